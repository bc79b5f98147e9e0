#include "QNKAudioInfoWAVPACK.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

TWavePackTag::TWavePackTag(const std::string& AFileName) {
  if (!AFileName.empty()) ReadFromFile(AFileName);
}

void TWavePackTag::ResetStream() {
  FormatTag = Version = 0;
  ChannelMode.clear();
  Samples = BSamples = 0;
  Ratio = 0;
  Encoder.clear();
  Bits = SampleRate = Bitrate = ChannelCount = 0;
  StreamFound = false;
}

TAudioInfoChannels TWavePackTag::GetChannels() const {
  return ChannelCount == 1 ? aicMono : ChannelCount == 2 ? aicStereo : aicMultiChannel;
}

bool TWavePackTag::ReadFromFile(const std::string& AFileName) {
  Clear();
  ResetStream();
  return ReadTagAndStream(AFileName, [this](TStream& AStream) { return ReadStreamInfo(AStream); });
}

bool TWavePackTag::ReadStreamInfo(TStream& AStream) {
  FileSize = AStream.GetSize();
  AStream.SetPosition(0);
  char magic[4] = {0, 0, 0, 0};
  if (AStream.Read(magic, 4) < 4) return false;
  if (std::memcmp(magic, "RIFF", 4) == 0) return ReadV3(AStream);
  if (std::memcmp(magic, "wvpk", 4) == 0) return ReadV4(AStream);
  return false;
}

bool TWavePackTag::ReadV3(TStream& AStream) {
  AStream.SetPosition(0);
  uint8_t h[12];
  if (AStream.Read(h, 12) < 12 || std::memcmp(h + 8, "WAVE", 4) != 0) return false;
  bool haveFmt = false;
  // A version 3 file is a WAVE file whose data chunk starts with a WavPack
  // header; the format chunk alone is that of any WAVE file. Taken as enough,
  // every WAV named x.wv read as WavPack, and the WAV reader never ran.
  bool blockFound = false;
  const int64_t size = AStream.GetSize();
  while (AStream.GetPosition() < size) {
    uint8_t ch[8];
    if (AStream.Read(ch, 8) < 8) break;
    uint32_t csize = GetDWordLE(ch + 4);
    if (csize == 0) break;
    if (std::memcmp(ch, "fmt ", 4) == 0 && csize >= 16) {
      int64_t start = AStream.GetPosition();
      uint8_t f[16];
      if (AStream.Read(f, 16) < 16) return false;
      FormatTag = GetWordLE(f);
      ChannelCount = GetWordLE(f + 2);
      SampleRate = MediaFitInt32(GetDWordLE(f + 4));
      uint32_t bytesPerSec = GetDWordLE(f + 8);
      Bits = GetWordLE(f + 14);
      Bitrate = MediaBitRate(bytesPerSec / 125.0, 1000);
      StreamFound = haveFmt = true;
      AStream.SetPosition(start + csize);
    } else if (std::memcmp(ch, "data", 4) == 0 && haveFmt) {
      uint8_t w[36];
      if (AStream.Read(w, 36) < 36 || std::memcmp(w, "wvpk", 4) != 0) return false;
      blockFound = true;
      uint32_t blockSize = GetDWordLE(w + 4);
      Version = GetWordLE(w + 8);
      uint16_t b = GetWordLE(w + 10);
      uint16_t fl = GetWordLE(w + 12);
      ChannelCount = 2 - (fl & 1);
      Samples = GetDWordLE(w + 16);
      if (b > 0 && (fl & 0x400)) {
        Encoder = std::string("hybrid") + ((fl & 0x80) ? " lossless" : " lossy") + ((fl & 0x8000) ? " (high)" : "");
      } else if (b > 0 && !(fl & 0x12)) {
        Encoder = std::to_string(b + 3) + "-bit lossy";
      } else if (b > 0) {
        Encoder = std::to_string(b + 3) + "-bit lossy" + ((fl & 0x10) ? " high" : " fast");
      } else {
        Encoder = !(fl & 0x10) ? "lossless (fast mode)" : (fl & 0x8000) ? "lossless (high mode)" : "lossless";
      }
      if (SampleRate < 1) SampleRate = 44100;
      Duration = double(Samples) / SampleRate;
      // A block size beyond the file gave a negative rate (-2,097,152 kbit/s
      // for 0xFFFFFFF0): the shared bound gives no rate instead.
      if (Duration > 0) Bitrate = MediaBitRate(float((FileSize - int64_t(blockSize)) * 8 / Duration), 1);
      break;
    } else {
      break;
    }
  }
  return StreamFound && blockFound;
}

bool TWavePackTag::ReadV4(TStream& AStream) {
  static const int32_t kRates[15] = {6000,  8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                     32000, 44100, 48000, 64000, 88200, 96000, 192000};
  AStream.SetPosition(0);
  uint8_t h[32];
  if (AStream.Read(h, 32) < 32) return false;
  uint16_t ver = GetWordLE(h + 8);
  uint32_t total = GetDWordLE(h + 12);
  uint32_t blockSamples = GetDWordLE(h + 20);
  uint32_t flags = GetDWordLE(h + 24);
  Version = ver >> 8;
  ChannelCount = 2 - int32_t((flags >> 2) & 1);
  Bits = int32_t((flags & 3) + 1) * 8;
  Samples = total;
  BSamples = blockSamples;
  uint32_t ri = (flags >> 23) & 0x1F;
  SampleRate = ri < 15 ? kRates[ri] : 44100;
  Encoder = (flags & 8) ? "hybrid lossy" : "lossless";
  StreamFound = true;
  const int64_t size = AStream.GetSize();
  if (total == 0 || total == 0xFFFFFFFFu) {
    int64_t saved = AStream.GetPosition();
    int64_t sum = 0, pos = 0;
    for (;;) {
      AStream.SetPosition(pos);
      uint8_t b[32];
      if (AStream.Read(b, 32) < 32 || std::memcmp(b, "wvpk", 4) != 0) break;
      sum += GetDWordLE(b + 20);
      int64_t next = pos + int64_t(GetDWordLE(b + 4)) + 8;
      if (next >= size) break;
      pos = next;
    }
    Samples = sum;
    AStream.SetPosition(saved);
  }
  Duration = Samples > 0 && SampleRate > 0 ? double(Samples) / SampleRate : 0;
  // One sample in a large file gives a rate no file has (it showed as
  // 2,097,152 kbit/s): the shared bound gives no rate.
  if (Samples > 0) Bitrate = MediaBitRate(double(SampleRate) * double(size) * 8 / double(Samples), 1);
  std::vector<uint8_t> buf(4096);
  AStream.SetPosition(32);
  size_t n = static_cast<size_t>(AStream.Read(buf.data(), 4096));
  for (size_t i = 1; i + 2 < n; ++i) {
    if (buf[i] == 0x65 && buf[i + 1] == 2) {
      switch (buf[i + 2]) {
        case 8: Encoder += " (high)"; break;
        case 0: Encoder += " (normal)"; break;
        case 2: Encoder += " (fast)"; break;
        case 6: Encoder += " (very fast)"; break;
        default: break;
      }
      break;
    }
  }
  return true;
}
