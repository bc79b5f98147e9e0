// Ogg files with Vorbis, Opus, Speex or Theora: identification headers,
// Vorbis-comment fields, the last granule position and the duration and bit
// rate derived from it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QNKAudioInfoConsts.h"
#include "QNKMediaInfoBaseStreams.h"

namespace ogg {
// Reads Ogg pages from a source stream (not owned).
class TOGGStream {
 public:
  explicit TOGGStream(TStream* ASource);
  // Appends the next page's payload to ADestination at its position.
  bool ReadPagePayload(TStream& ADestination);
  // Reads one page (false without "OggS", the position kept then); copies the
  // whole page to ADestination when given, else skips it. AHeader receives
  // the 27 header bytes.
  bool ReadPage(uint8_t* AHeader, TStream* ADestination);
  const uint8_t* FirstPage() const { return FFirstPage; }
  int64_t PagesRead = 0;
  // The lacing values of the page ReadPagePayload read last: a value below
  // 255 ends a packet.
  uint8_t LastLacing[255] = {};
  int32_t LastLacingCount = 0;

 private:
  TStream* FSource;
  uint8_t FFirstPage[282] = {};
};
}  // namespace ogg

class TVorbisTagFrame {
 public:
  std::string GetAsText();
  std::string Name;
  int32_t Format = 0;  // 0 none, 1 text, 2 cover art, 3 binary
  TMemoryStream Stream;
  int32_t Index = 0;
};

// A byte size with a unit: "1023 Byte", "1.00 KB", "1.95 KB", ...
std::string FormatByteSize(int64_t ASize);

// Sets the eight descriptive texts of a Vorbis-comment reader (the Ogg and
// the FLAC reader) from its fields of the standard names.
template <class TReader>
void SetVorbisDescriptiveTexts(TReader& AReader) {
  AReader.Album = AReader.GetFieldText("ALBUM");
  AReader.Artist = AReader.GetFieldText("ARTIST");
  AReader.Comment = AReader.GetFieldText("COMMENT");
  AReader.Genre = AReader.GetFieldText("GENRE");
  AReader.Title = AReader.GetFieldText("TITLE");
  AReader.Date = AReader.GetFieldText("DATE");
  AReader.TrackNumber = AReader.GetFieldText("TRACKNUMBER");
  AReader.DiscNumber = AReader.GetFieldText("DISCNUMBER");
}

class TMediaInfoOGG {
 public:
  TMediaInfoOGG() { Clear(); }
  TMediaInfoOGG(const TMediaInfoOGG&) = delete;
  TMediaInfoOGG& operator=(const TMediaInfoOGG&) = delete;

  void Clear();
  bool ReadFromFile(const std::string& AFileName);
  // 0 read, 65535 not read.
  int32_t ReadFromStream(TStream& AStream);
  double Duration() const;
  int32_t BitRate() const { return BitRateValue; }
  int32_t SampleRate() const;
  TAudioInfoChannels Channels() const;
  int32_t Width() const;
  int32_t Height() const;
  double FramesPerSecond() const;
  std::string GetFieldText(const std::string& AName) const;
  TVorbisTagFrame* AddFrame(const std::string& AName);

  std::string FileName;
  int64_t FileSize = 0;
  bool Valid = false;
  int32_t StreamKind = 0;  // 0 none, 1 Vorbis, 2 Opus, 3 Theora, 4 Speex
  std::string Album, Artist, Comment, Genre, Title, TrackNumber, Date, DiscNumber;
  std::string Vendor;
  std::vector<std::unique_ptr<TVorbisTagFrame>> Frames;
  int32_t CommentCount = 0;
  int64_t StreamSize32 = 0;
  int64_t ID3Size = 0;
  int64_t HeaderEnd = 0;
  int64_t LastGranule = 0;
  int32_t BitRateValue = 0;
  TMemoryStream FirstPacket;
  TMemoryStream SetupData;
  bool ReadPlayTime = true;
  bool ExactBitRate = false;

  uint8_t OpusHeader[19] = {};
  uint8_t SpeexHeader[80] = {};
  uint8_t VorbisHeader[30] = {};
  uint8_t TheoraHeader[42] = {};
  uint32_t TheoraSerial = 0;  // serial number of the Theora stream's pages

 private:
  bool ReadHeaders(TStream& AStream);
  void ReadIdentHeader(TStream& AStream, uint8_t* AHeader, int32_t ASize);
  void ReadCommentHeader(TMemoryStream& AMem, ogg::TOGGStream& AOgg, TStream& ASource, bool AVorbis);
  int64_t FindLastGranule(TStream& AStream);
  int64_t FindLastGranuleOf(TStream& AStream, uint32_t ASerial);
};

// The 64 characters of the standard Base64 alphabet.
const std::string& OggBase64Alphabet();
