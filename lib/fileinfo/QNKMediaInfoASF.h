// Advanced Systems Format (Windows Media audio and video) header reader: the
// duration, the audio stream's channels, sample rate and bit rate, the video
// stream's picture size and the tags of the (extended) content description.
// Only the objects of the ASF header are read, never the data packets.
#pragma once
#include <cstdint>
#include <string>

#include "QNKAudioInfoConsts.h"

class TMediaInfoASF {
 public:
  TMediaInfoASF();

  // True when the file starts with an ASF header object and its objects could
  // be read without an error; a file that is no ASF file gives false. The
  // results are filled only when Valid becomes True.
  bool ReadFromFile(const std::string& AFileName);
  TAudioInfoChannels AudioChannels() const;

  bool Valid = false;
  int32_t FileSize = 0;
  double DurationExact = 0;
  uint8_t ChannelModeID = 0;
  int32_t AudioSampleRate = 0;
  int32_t Bitrate = 0;  // kbit/s (1000 bits)
  int32_t Height = 0;
  int32_t Width = 0;
  std::string Title, Artist, Album;
  int32_t Track = 0;
  std::string Year, Genre, Comment, DiscNumber;

 private:
  struct TFileData {
    int64_t FileSize = 0;
    uint32_t MaxBitRate = 0;
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint32_t ByteRate = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint64_t PlayDuration = 0;
    uint64_t SendDuration = 0;
    uint64_t Preroll = 0;
    bool AudioSeen = false;
    bool VideoSeen = false;
    std::string TagData[10];  // UTF-8, entries 1..9
  };
  void ResetResults();
  bool ReadHeader(const std::string& AFileName, TFileData& AData);
};
