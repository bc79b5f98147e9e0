// Advanced Systems Format (Windows Media audio and video) header reader: the
// duration, the audio stream's channels, sample rate and bit rate, the video
// stream's picture size and frame rate and the tags of the (extended) content
// description. The objects of the ASF header are walked; of the data packets
// only the payload headers are read (for the frames' presentation times), the
// media data never.
#pragma once
#include <cstdint>
#include <string>

#include "QNKAudioInfoConsts.h"

class TMediaInfoASF {
 public:
  TMediaInfoASF();

  // True when the file could be read without an error (also a file that is no
  // ASF file); the results are filled only when Valid becomes True.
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
  // Frames per second of the video stream, from the presentation times of
  // its frames in the data packets; 0 without a video stream.
  double VideoFramesPerSecond = 0;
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
    int32_t VideoStream = 0;      // stream number of the video stream
    uint32_t MinPacketSize = 0;   // data packets have a fixed size
    uint32_t MaxPacketSize = 0;
    int64_t DataStart = -1;       // first data packet
    int64_t DataEnd = -1;
    std::string TagData[10];  // UTF-8, entries 1..9
  };
  void ResetResults();
  bool ReadHeader(const std::string& AFileName, TFileData& AData);
  static double CountVideoFrameRate(const std::string& AFileName, const TFileData& AData);
};
