#include "QNKAudioInfoMONKEY.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

std::string MonkeysCompressionModeToStr(int32_t AMode) {
  switch (AMode) {
    case 0: return "Unknown";
    case 1000: return "Fast";
    case 2000: return "Normal";
    case 3000: return "High";
    case 4000: return "Extra High";
    case 5000: return "Insane";
    case 6000: return "BrainDead";
    default: return std::to_string(AMode);
  }
}

TMonkeysAudioTag::TMonkeysAudioTag(const std::string& AFileName) {
  if (!AFileName.empty()) ReadFromFile(AFileName);
}

void TMonkeysAudioTag::ResetStream() {
  Version = 0;
  VersionStr.clear();
  PeakLevel = 0;
  PeakLevelRatio = 0;
  TotalSamples = 0;
  CompressionMode = 0;
  CompressionModeStr.clear();
  FormatFlags = 0;
  HasPeakLevel = HasSeekElements = WavNotStored = false;
  Bits = 0;
  SampleRate = 0;
  Bitrate = 0;
  ChannelCount = 0;
}

bool TMonkeysAudioTag::ReadFromFile(const std::string& AFileName) {
  Clear();
  ResetStream();
  return ReadTagAndStream(AFileName, [this](TStream& AStream) { return ReadStreamInfo(AStream); });
}

bool TMonkeysAudioTag::ReadStreamInfo(TStream& AStream) {
  FileSize = AStream.GetSize();
  AStream.SetPosition(0);
  uint8_t h[6];
  if (AStream.Read(h, 6) < 6 || std::memcmp(h, "MAC ", 4) != 0) return false;
  Version = GetWordLE(h + 4);
  char vs[32];
  std::snprintf(vs, sizeof vs, "%4.2f", Version / 1000.0);
  VersionStr = vs;
  uint32_t blocksPerFrame = 9216, finalBlocks = 0, totalFrames = 0;
  if (Version < 3980) {
    uint8_t o[30];
    if (AStream.Read(o, 30) < 30) return false;
    CompressionMode = GetWordLE(o);
    FormatFlags = GetWordLE(o + 2);
    ChannelCount = GetWordLE(o + 4);
    SampleRate = GetDWordLE(o + 6);
    totalFrames = GetDWordLE(o + 18);
    finalBlocks = GetDWordLE(o + 22);
    Bits = (FormatFlags & 1) ? 8 : (FormatFlags & 8) ? 24 : 16;
    HasSeekElements = FormatFlags & 4;
    WavNotStored = FormatFlags & 16;
    HasPeakLevel = FormatFlags & 32;
    if (HasPeakLevel) {
      PeakLevel = GetDWordLE(o + 26);
      PeakLevelRatio = PeakLevel / std::pow(2.0, Bits) * 0.5 * 100;
    }
    if (Version >= 3950)
      blocksPerFrame = 294912;
    else if (Version >= 3900 || (Version >= 3800 && CompressionMode == 4000))
      blocksPerFrame = 73728;
  } else {
    uint8_t d[46];
    if (AStream.Read(d, 46) < 46) return false;
    uint32_t descSize = GetDWordLE(d + 2);
    uint32_t headerSize = GetDWordLE(d + 6);
    if (descSize != 52) AStream.Seek(int64_t(descSize) - 52, soFromCurrent);
    uint8_t hd[24] = {};
    int64_t want = headerSize < 24 ? headerSize : 24;
    if (AStream.Read(hd, want) < want) return false;
    CompressionMode = GetWordLE(hd);
    FormatFlags = GetWordLE(hd + 2);
    blocksPerFrame = GetDWordLE(hd + 4);
    finalBlocks = GetDWordLE(hd + 8);
    totalFrames = GetDWordLE(hd + 12);
    Bits = GetWordLE(hd + 16);
    ChannelCount = GetWordLE(hd + 18);
    SampleRate = GetDWordLE(hd + 20);
  }
  if (totalFrames > 0) {
    // Unsigned: two 32-bit header fields multiplied cannot overflow 64 bits.
    uint64_t t = uint64_t(totalFrames - 1) * blocksPerFrame + finalBlocks;
    TotalSamples = t > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(t);
  }
  CompressionModeStr = MonkeysCompressionModeToStr(CompressionMode);
  if (SampleRate != 0) Duration = double(TotalSamples) / SampleRate;
  if (TotalSamples > 0)
    Bitrate = MediaBitRate(float(double(SampleRate) * double(FileSize) * 8 / double(TotalSamples)), 1);
  return Bits > 0 && SampleRate > 0 && TotalSamples > 0 && ChannelCount > 0;
}
