// The audio information reader: descriptive tags and stream data of one audio
// file (MPEG audio, FLAC, Ogg, WMA, WAV, Monkey's Audio, WavPack, MIDI,
// Matroska audio, MPEG-4 audio, ADTS AAC, AC-3, RealAudio). The format comes
// from the file-name extension and, when that reader fails, from the file's
// leading bytes.
#pragma once
#include <cstdint>
#include <string>

#include "QNKAudioInfoConsts.h"

enum TAudioInfoFormat {
  aifUnknow,
  aifMP3,
  aifFLAC,
  aifOGG,
  aifOPUS,
  aifSPX,
  aifWMA,
  aifWAV,
  aifAPE,
  aifWV,
  aifMIDI,
  aifMKA,
  aifM4A,
  aifAAC,
  aifRM,
  aifAC3
};

// The format by the file's first bytes; aifUnknow for a missing file or one
// shorter than 20 bytes. Errors of opening or reading pass to the caller.
TAudioInfoFormat DetectAudioFormat(const std::string& AFileName);

class TAudioInfo {
 public:
  explicit TAudioInfo(const std::string& AFileName = "");

  // Reads one file; raises nothing. The result is that of the format reader
  // that ran last.
  bool ReadFromFile(const std::string& AFileName);
  // Every field equal (the check that a refused read leaves a new object's values).
  bool operator==(const TAudioInfo&) const = default;
  void Clear();
  std::string GetTrackNumber() const { return AudioTrackToStr(Track, true); }

  std::string FileName;
  TAudioInfoFormat Format = aifUnknow;
  std::string Artist, Title, Album, Year, Genre, Track, DiscNumber, Comment;
  int32_t Duration = 0;
  double DurationExact = 0;
  int32_t BitRate = 0;  // kbit/s
  int32_t SampleRate = 0;
  TAudioInfoChannels Channels = aicUnknown;
  std::string Codec = "Unknown";
  std::string Error;
  int32_t Tag = 0;
  bool RemoveLineBreaks = false;

 private:
  bool ReadFromFileName(const std::string& AFileName);
  bool ReadMP3(const std::string& AFileName);
  bool ReadFLAC(const std::string& AFileName);
  bool ReadOGG(const std::string& AFileName);
  bool ReadWMA(const std::string& AFileName);
  bool ReadWAV(const std::string& AFileName);
  bool ReadWavPack(const std::string& AFileName);
  bool ReadMonkeysAudio(const std::string& AFileName);
  bool ReadMKA(const std::string& AFileName);
  bool ReadM4A(const std::string& AFileName);
  bool ReadRA(const std::string& AFileName);
  bool ReadMIDI(const std::string& AFileName);
  bool ReadAAC(const std::string& AFileName);
  bool ReadAC3(const std::string& AFileName);
  bool ReadByFormat(TAudioInfoFormat AFormat, const std::string& AFileName);
  void SetDuration(double ASeconds);
  void FinishTexts(const std::string& AFileName, bool ATrimTitle = true);
  void CleanTexts();
};
