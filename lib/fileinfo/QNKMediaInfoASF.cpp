#include "QNKMediaInfoASF.h"

#include <cstring>
#include <memory>
#include <vector>

#include "QNKBasic.h"
#include "QNKMediaInfoBaseStreams.h"
#include "QNKVideoInfoCommon.h"

namespace {

using TGuid = uint8_t[16];

const TGuid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const TGuid kFilePropertiesObject = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                     0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const TGuid kStreamPropertiesObject = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                       0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const TGuid kAudioMedia = {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                           0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
const TGuid kVideoMedia = {0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11,
                           0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
const TGuid kContentDescriptionObject = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                         0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const TGuid kExtendedContentDescriptionObject = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                                 0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};

// Tag keys by their index in the tag data.
const char* const kTagKeys[10] = {"",          "WM/TITLE", "WM/AUTHOR",      "WM/ALBUMTITLE",
                                  "WM/TRACK",  "WM/YEAR",  "WM/GENRE",       "WM/DESCRIPTION",
                                  "WM/PARTOFSET", "WM/TRACKNUMBER"};

bool SameGuid(const uint8_t* a, const TGuid& b) { return std::memcmp(a, b, 16) == 0; }

// Every read must deliver all of its bytes; a short read raises.
class TAsfReader {
 public:
  explicit TAsfReader(TStream& AStream) : S(AStream) {}
  void Need(void* ABuf, int64_t ACount) {
    if (ACount < 0 || S.Read(ABuf, ACount) != ACount) throw EReadError("Stream read error");
  }
  void SeekTo(int64_t APos) {
    // A position beyond the end is not an error by itself; the next read
    // comes up short and raises.
    if (APos < 0) throw EStreamError("Stream seek error");
    S.Seek(APos, soFromBeginning);
  }
  void Skip(int64_t ACount) { SeekTo(S.GetPosition() + ACount); }
  uint16_t Word() {
    uint8_t b[2];
    Need(b, 2);
    return GetWordLE(b);
  }
  uint32_t DWord() {
    uint8_t b[4];
    Need(b, 4);
    return GetDWordLE(b);
  }
  uint64_t QWord() {
    uint8_t b[8];
    Need(b, 8);
    return GetQWordLE(b);
  }
  // A UTF-16LE text field of L bytes: at most 250 units are read, the rest
  // is skipped.
  std::string TextField(uint32_t L) {
    uint32_t n = L / 2;
    if (n > 250) n = 250;
    uint8_t buf[500];
    Need(buf, 2 * n);
    Skip(static_cast<int64_t>(L) - 2 * n);
    return UTF16LEBytesToUTF8(buf, n);
  }
  TStream& S;
};

}  // namespace

TMediaInfoASF::TMediaInfoASF() { ResetResults(); }

void TMediaInfoASF::ResetResults() {
  Valid = false;
  FileSize = 0;
  DurationExact = 0;
  ChannelModeID = 0;
  AudioSampleRate = Bitrate = Height = Width = Track = 0;
  Title.clear();
  Artist.clear();
  Album.clear();
  Year.clear();
  Genre.clear();
  Comment.clear();
  DiscNumber.clear();
}

TAudioInfoChannels TMediaInfoASF::AudioChannels() const {
  switch (ChannelModeID) {
    case 1: return aicMono;
    case 2: return aicStereo;
    case 6: return aicMultiChannel;
    default: return aicUnknown;
  }
}

bool TMediaInfoASF::ReadHeader(const std::string& AFileName, TFileData& AData) {
  try {
    TFileStream stream(AFileName);
    TAsfReader r(stream);
    AData.FileSize = stream.GetSize();
    uint8_t guid[16];
    r.Need(guid, 16);
    // A file that does not start with the header object is no ASF file: that
    // is a failure, so that a caller's detection by content runs (an MPEG
    // stream named x.wmv was reported as an empty WMV, and its own reader
    // never ran).
    if (!SameGuid(guid, kHeaderObject)) return false;
    r.Skip(8);
    const int32_t count = static_cast<int32_t>(r.DWord());
    r.Skip(2);
    for (int32_t i = 1; i <= count; ++i) {
      const int64_t p = stream.GetPosition();
      r.Need(guid, 16);
      const int64_t z = static_cast<int32_t>(r.DWord());
      if (SameGuid(guid, kFilePropertiesObject)) {
        r.SeekTo(p + 64);
        AData.PlayDuration = r.QWord();
        AData.SendDuration = r.QWord();
        AData.Preroll = r.QWord();
        r.SeekTo(p + 104);
        AData.MaxBitRate = r.DWord();
      } else if (SameGuid(guid, kStreamPropertiesObject)) {
        r.SeekTo(p + 24);
        r.Need(guid, 16);
        if (SameGuid(guid, kAudioMedia)) {
          r.SeekTo(p + 80);
          AData.Channels = r.Word();
          AData.SampleRate = r.DWord();
          AData.ByteRate = r.DWord();
          AData.AudioSeen = true;
        } else if (SameGuid(guid, kVideoMedia)) {
          r.SeekTo(p + 78);
          AData.Width = r.DWord();
          AData.Height = r.DWord();
          AData.VideoSeen = true;
        }
      } else if (SameGuid(guid, kContentDescriptionObject)) {
        r.SeekTo(p + 24);
        uint16_t len[5];
        for (uint16_t& l : len) l = r.Word();
        for (int k = 0; k < 5; ++k) {
          if (len[k] == 0) continue;
          std::string text = r.TextField(len[k]);
          if (k == 0) AData.TagData[1] = text;
          else if (k == 1) AData.TagData[2] = text;
          else if (k == 3) AData.TagData[7] = text;
        }
      } else if (SameGuid(guid, kExtendedContentDescriptionObject)) {
        r.SeekTo(p + 24);
        const uint16_t descriptors = r.Word();
        for (uint16_t d = 0; d < descriptors; ++d) {
          const uint16_t nameLen = r.Word();
          std::string name = r.TextField(nameLen);
          const uint16_t valueType = r.Word();
          const uint16_t valueLen = r.Word();
          bool hasValue = true;
          std::string value;
          if (valueType == 0) {
            value = r.TextField(valueLen);
          } else if (valueType == 3) {
            if (valueLen == 4) {
              uint8_t b[4] = {0, 0, 0, 0};
              stream.Read(b, 4);
              value = std::to_string(GetDWordLE(b));
            } else {
              r.Skip(valueLen);
            }
          } else {
            r.Skip(valueLen);
            hasValue = false;
          }
          // A descriptor without a value leaves its tag text as it was.
          if (!hasValue) continue;
          const std::string key = UTF8UpperCase(Trim(name));
          for (int k = 1; k <= 9; ++k)
            if (key == kTagKeys[k]) AData.TagData[k] = value;
        }
      }
      // An object smaller than its own 24-byte header would make the walk
      // read the same bytes again: the header ends there.
      if (z < 24) break;
      r.SeekTo(p + z);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TMediaInfoASF::ReadFromFile(const std::string& AFileName) {
  ResetResults();
  TFileData data;
  const bool r = ReadHeader(AFileName, data);
  const bool audio = (data.Channels == 1 || data.Channels == 2 || data.Channels == 6) && data.SampleRate >= 8000 &&
                     data.SampleRate <= 96000;
  // Kept on purpose: a file with a video stream and no audio stream at all
  // is valid and has its size, duration and picture size. Read as invalid
  // with nothing filled, every video without sound (a screen recording, a
  // silent clip) showed no picture size and no duration although the file is
  // sound. A file whose audio stream fails the test stays invalid (nothing
  // filled), video or not.
  if (r && (audio || (data.VideoSeen && !data.AudioSeen))) {
    Valid = true;
    FileSize = static_cast<int32_t>(static_cast<uint32_t>(data.FileSize));
    ChannelModeID = static_cast<uint8_t>(data.Channels);
    AudioSampleRate = static_cast<int32_t>(data.SampleRate);
    Bitrate = MediaBitRate(static_cast<double>(static_cast<uint64_t>(data.ByteRate) * 8 / 1000), 1000);
    Width = MediaFitInt32(data.Width);
    Height = MediaFitInt32(data.Height);
    // Play duration (100-nanosecond units) minus preroll (milliseconds),
    // subtracted as whole numbers so that an exact length stays exact (2.128 s
    // minus 0.128 s is 2 s, not a hair less); never below 0.
    const unsigned __int128 PrerollUnits = static_cast<unsigned __int128>(data.Preroll) * 10000u;
    const uint64_t Units = PrerollUnits >= data.PlayDuration
                               ? 0
                               : data.PlayDuration - static_cast<uint64_t>(PrerollUnits);
    DurationExact = static_cast<double>(Units / 10000000u) + static_cast<double>(Units % 10000000u) / 10000000.0;
    // The tags of every valid file, with or without an audio stream: read
    // only beside an audio stream, a video without sound showed no title
    // (and, named .wma, the file name in its place).
    {
      Title = Trim(data.TagData[1]);
      Artist = Trim(data.TagData[2]);
      Album = Trim(data.TagData[3]);
      Year = Trim(data.TagData[5]);
      Genre = Trim(data.TagData[6]);
      Comment = Trim(data.TagData[7]);
      DiscNumber = Trim(data.TagData[8]);
      int32_t track = 0;
      if (!TryStrToInt(Trim(data.TagData[9]), track)) track = 0;
      if (track == 0 && !TryStrToInt(Trim(data.TagData[4]), track)) track = 0;
      Track = track;
    }
  }
  return r;
}
