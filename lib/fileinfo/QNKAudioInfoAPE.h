// APE tags (versions 1 and 2) at the end of a file: the items and the eight
// descriptive texts taken from them. Base of the WavPack and Monkey's Audio
// readers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QNKMediaInfoBaseStreams.h"

class TAPEv2Tag;

class TAPEv2Frame {
 public:
  explicit TAPEv2Frame(TAPEv2Tag* AOwner) : Owner(AOwner) {}
  // The value as UTF-8 (binary values as "BINARY " and their size), right-trimmed.
  std::string GetAsText();
  // The value read in the system code page.
  std::string GetAsAnsiText();
  bool SetAsText(const std::string& AText);

  std::string Name;
  int32_t Format = 0;  // 0 none, 1 text, 2 binary
  TMemoryStream Data;
  int32_t Index = 0;
  TAPEv2Tag* Owner = nullptr;
};

constexpr int32_t APE_RESULT_OK = 0;
constexpr int32_t APE_RESULT_NO_TAG = 1;
constexpr int32_t APE_RESULT_BAD_ITEM = 7;
constexpr int32_t APE_RESULT_BAD_VERSION = 8;
constexpr int32_t APE_RESULT_SHORT_FOOTER = 9;
constexpr int32_t APE_RESULT_EXCEPTION = 65535;

class TAPEv2Tag {
 public:
  TAPEv2Tag() { Clear(); }
  virtual ~TAPEv2Tag() = default;
  TAPEv2Tag(const TAPEv2Tag&) = delete;
  TAPEv2Tag& operator=(const TAPEv2Tag&) = delete;

  void Clear();
  // 0 read, 1 no tag, 7 an item larger than the tag, 8 unknown version,
  // 9 short footer, 65535 an exception. The stream position is kept.
  int32_t ReadFromStream(TStream& AStream);
  TAPEv2Frame* AddFrame(const std::string& AName);
  int32_t FrameCount() const { return static_cast<int32_t>(Frames.size()); }
  static bool CheckPreamble(TStream& AStream);

  int64_t FileSize = 0;
  std::string Genre, Title, Track, DiscNumber, Year, Album, Artist, Comment;
  double Duration = 0;
  std::string FileName;
  bool Exists = false;
  int32_t Version = 0;
  int32_t Flags = 0;
  int32_t Size = 0;
  std::vector<std::unique_ptr<TAPEv2Frame>> Frames;

 protected:
  // For the readers of formats that carry an APE tag: opens AFileName, reads
  // the tag, then the stream data through AReadStreamInfo. True when the
  // stream data were read, whatever became of the tag: the stream data make
  // the file, a missing, unknown or damaged tag only leaves the tag fields
  // empty. FileName is set then.
  bool ReadTagAndStream(const std::string& AFileName, const std::function<bool(TStream&)>& AReadStreamInfo);
};

// "BINARY " and the size with its unit (decimal-digit thresholds).
std::string APEBinaryText(int64_t ASize);
