// Video file information: container format, picture size, aspect ratio,
// duration, frame rate and overall bit rate, read from the headers without
// decoding a picture.
//
// AVI (RIFF), Flash video, MPEG program streams and Matroska/WebM are parsed
// here; ISO base media files, Windows Media, Ogg video and RealMedia are
// handed to their container readers. The reader is chosen by the extension;
// when it fails, the format is detected from the first bytes and the reader
// of that format is tried.
#pragma once
#include <cstdint>
#include <string>

enum TVideoInfoFormat { vifUnknown, vifAVI, vifMP4, vifFLV, vifMKV, vifWMV, vifOGV, vifRM, vifMPG };

// Classifies a file by its first 16 bytes (vifUnknown below 20 bytes). A file
// that cannot be opened raises EFOpenError.
TVideoInfoFormat DetectVideoFormat(const std::string& AFileName);

class TVideoInfo {
 public:
  explicit TVideoInfo(const std::string& AFileName = "");
  ~TVideoInfo() = default;

  // Results to 0 / empty / vifUnknown; Tag and ReadFramesPerSecondMKV stay.
  // Every field equal (the check that a refused read leaves a new object's values).
  bool operator==(const TVideoInfo&) const = default;
  void Clear();
  // True when a container reader succeeded. Exceptions of reading become the
  // Error text.
  bool ReadFromFile(const std::string& AFileName);

  TVideoInfoFormat Format = vifUnknown;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Duration = 0;        // DurationExact rounded, halves to even
  double DurationExact = 0;    // seconds
  double FramesPerSecond = 0;
  int32_t Tag = 0;             // free for the caller
  double AspectRatioFactor = 0;  // larger side / smaller side
  std::string AspectRatioStr;    // "16:9", width first
  // Matroska: count the blocks of every cluster to derive a frame rate.
  bool ReadFramesPerSecondMKV = false;
  int32_t Bitrate = 0;         // kbit/s (1024 bits), from the file size
  std::string Error;

 private:
  bool ReadByFormat(TVideoInfoFormat AFormat, const std::string& AFileName);
  bool ReadAVI(const std::string& AFileName);
  bool ReadFLV(const std::string& AFileName);
  bool ReadMP4(const std::string& AFileName);
  bool ReadMKV(const std::string& AFileName);
  bool ReadWMV(const std::string& AFileName);
  bool ReadOGV(const std::string& AFileName);
  bool ReadRM(const std::string& AFileName);
  bool ReadMPEG(const std::string& AFileName);
};
