// FLAC metadata (native and in Ogg): stream information and Vorbis comments.
// Also the size of an ID3v2 block at the start of a stream and a buffered
// stream for the parser's many small reads.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QNKAudioInfoConsts.h"
#include "QNKMediaInfoBaseStreams.h"

// Fills ABuffer with zeros, then reads up to ACount bytes; result the count read.
int64_t ReadBytes(TStream& AStream, void* ABuffer, int64_t ACount);
// ACount bytes of 7 bits each, most significant first.
uint32_t SyncsafeToInt(const uint8_t* ABytes, int ACount);
// The size of an ID3v2 block at position 0 (header size + 10), 0 when there
// is none or it is larger than the stream. Leaves the stream after the 10
// bytes read.
int64_t GetID3v2Size(TStream& AStream);

// A 1024-byte buffer in front of another stream (not owned).
class TBufferedStream : public TStream {
 public:
  explicit TBufferedStream(TStream& ASource);
  ~TBufferedStream() override;
  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override;
  int64_t GetSize() override { return FSize; }
  void SetSize(int64_t ASize) override;

 private:
  void FlushBuffer();
  static constexpr int32_t kBufferSize = 1024;
  uint8_t FBuffer[kBufferSize] = {};
  int32_t FBufferPos = 0;
  int32_t FBufferCount = 0;
  TStream& FSource;
  int64_t FBufferStart = 0;
  int64_t FSize = 0;
  bool FDirty = false;
};

class TFlacTag;

class TVorbisComment {
 public:
  explicit TVorbisComment(TFlacTag* AOwner) : Owner(AOwner) {}
  // The value with control bytes other than LF and CR as blanks.
  std::string GetAsText();
  std::string Name;
  int32_t Format = 0;  // 0 none, 1 text
  TMemoryStream Data;
  int32_t Index = 0;
  TFlacTag* Owner;
};

struct TMetaData {
  uint8_t Header[4] = {};
  std::unique_ptr<TMemoryStream> Data;
  int32_t BlockType = 0;
};

constexpr int32_t FLAC_RESULT_OK = 0;
constexpr int32_t FLAC_RESULT_ONLY_STREAMINFO = 1;
constexpr int32_t FLAC_RESULT_EMPTY = 4;
constexpr int32_t FLAC_RESULT_OGG_NOT_FLAC = 7;
constexpr int32_t FLAC_RESULT_INVALID = 8;
constexpr int32_t FLAC_RESULT_START = 65535;

class TFlacTag {
 public:
  TFlacTag() { Clear(); }
  TFlacTag(const TFlacTag&) = delete;
  TFlacTag& operator=(const TFlacTag&) = delete;

  void Clear();  // everything, tags included
  bool ReadFromFile(const std::string& AFileName);
  int32_t ReadFromStream(TStream& AStream, bool ABuffered, bool AParseTags);
  bool IsValid() const;
  double Duration() const;
  TAudioInfoChannels Channels() const;
  std::string GetFieldText(const std::string& AName) const;
  TVorbisComment* AddComment(const std::string& AName);

  int32_t Kind = 0;  // 0 nothing, 1 native, 2 Ogg FLAC
  uint8_t ChannelCount = 0;
  int32_t SampleRate = 0;
  uint8_t BitsPerSample = 0;
  int64_t Samples = 0;
  int64_t FileSize = 0;
  int64_t AudioDataOffset = 0;
  int64_t AudioDataSize = 0;
  int32_t BitRate = 0;  // kbit/s
  int64_t VorbisCommentOffset = 0;
  int32_t VorbisCommentSize = 0;
  int32_t VorbisCommentIndex = 0;
  int32_t PaddingSize = 0;
  int32_t PaddingIndex = 0;
  bool PaddingLast = false;
  bool MultiplePadding = false;
  int32_t MetaDataSize = 0;
  bool HasFields = false;
  bool LastBlockSeen = false;
  std::string Vendor;
  std::string Album, Artist, Comment, Genre, Title, Date, TrackNumber, DiscNumber;
  std::vector<std::unique_ptr<TVorbisComment>> Comments;
  std::vector<TMetaData> Blocks;

 private:
  void ClearStreamData();
  int32_t DoReadFromStream(TStream& AStream, bool ABuffered, bool AParseTags);
  void DecodeStreamInfo(const uint8_t* AInfo);
  // ARefill (may be empty) makes sure ACount bytes follow the position.
  int32_t ReadBlocks(TStream& AStream, bool AParseTags, const std::function<void(int64_t)>& ARefill);
  // AEnd: the position where the comment block ends; a text whose length
  // runs past it is dropped with every field after it.
  void ReadComments(TStream& AStream, bool AParseTags, const std::function<void(int64_t)>& ARefill, int64_t AEnd);

  uint8_t FMarker[4] = {};
  uint8_t FInfoHeader[4] = {};
  uint8_t FInfo[34] = {};
  uint8_t FOggHeader[51] = {};
};
