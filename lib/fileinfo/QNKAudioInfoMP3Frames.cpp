// The search for the first MPEG audio frame (part of the QNKAudioInfoMP3
// module).
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "QNKAudioInfoMP3.h"

namespace {
// kbit/s by [table][index]; tables: MPEG-1 layer I, II, III; MPEG-2/2.5
// layer I; MPEG-2/2.5 layers II and III.
const int16_t kBitRates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1}};
const int32_t kSampleRates[4][3] = {{0, 0, 0}, {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
constexpr size_t kWindow = 512;
}  // namespace

int32_t TMpegInfo::CalcFrameLength(int32_t AVersion, int32_t ALayer, int32_t ABitRate, int32_t ASampleRate,
                                   bool APadding) {
  // Bit rate 0 is free format: the formulas give the padding alone, so a
  // padded free-format header is valid with that length (its real length is
  // the distance to the next sync, which the stream search does not take).
  if (ASampleRate <= 0 || ABitRate < 0) return 0;
  int64_t pad = APadding ? 1 : 0;
  int64_t br = int64_t(ABitRate) * 1000;
  if (ALayer == 1) return static_cast<int32_t>(((12 * br) / ASampleRate + pad) * 4);
  if (ALayer == 2 || AVersion == 1) return static_cast<int32_t>((144 * br) / ASampleRate + pad);
  return static_cast<int32_t>((72 * br) / ASampleRate + pad);
}

TMpegFrameHeader TMpegInfo::DecodeFrameHeader(const uint8_t* ABuffer, size_t ABufferSize, size_t APos) {
  TMpegFrameHeader h;
  if (APos + 4 > ABufferSize) return h;
  const uint8_t* b = ABuffer + APos;
  if (b[0] != 0xFF || b[1] < 0xE0) return h;
  static const uint8_t kVersion[4] = {3, 0, 2, 1};
  h.Version = kVersion[(b[1] >> 3) & 3];
  h.Layer = static_cast<uint8_t>(4 - ((b[1] >> 1) & 3));
  h.Protection = (b[1] & 1) == 0;
  if (h.Version == 0 || h.Layer == 4) return h;
  int table = h.Version == 1 ? h.Layer - 1 : (h.Layer == 1 ? 3 : 4);
  int idx = b[2] >> 4;
  if (idx == 15) return h;
  h.BitRate = kBitRates[table][idx];
  int sr = (b[2] >> 2) & 3;
  h.SampleRate = sr == 3 ? 0 : kSampleRates[h.Version][sr];
  h.Padding = (b[2] >> 1) & 1;
  h.ChannelMode = b[3] >> 6;
  h.ModeExtension = (b[3] >> 4) & 3;
  h.FlagBit3 = (b[3] >> 3) & 1;
  h.FlagBit2 = (b[3] >> 2) & 1;
  h.Emphasis = b[3] & 3;
  if (sr == 3) return h;
  if (h.Layer == 2) {
    bool mono = h.ChannelMode == 3;
    int r = h.BitRate;
    if (((r == 32 || r == 48 || r == 56 || r == 80) && !mono) || ((r == 224 || r == 256 || r == 320 || r == 384) && mono))
      return h;
  }
  int32_t len = CalcFrameLength(h.Version, h.Layer, h.BitRate, h.SampleRate, h.Padding);
  h.FrameLength = static_cast<uint16_t>(std::clamp<int32_t>(len, 0, 65535));
  h.Valid = h.FrameLength > 0;
  return h;
}

bool TMpegInfo::FindXingHeader(const uint8_t* ABuffer, size_t ABufferSize, size_t APos,
                               const TMpegFrameHeader& AHeader, uint32_t& AFrameCount) {
  AFrameCount = 0;
  bool mono = AHeader.ChannelMode == 3;
  size_t off = AHeader.Version == 1 ? (mono ? 21 : 36) : (mono ? 13 : 21);
  size_t at = APos + off;
  if (at + 12 > ABufferSize) return false;
  if (std::memcmp(ABuffer + at, "Xing", 4) != 0) return false;
  if (ABuffer[at + 7] & 1) AFrameCount = GetDWordBE(ABuffer + at + 8);
  return true;
}

int32_t TMpegInfo::ReadFromStream(TStream& AStream) {
  Found = false;
  FramePosition = -1;
  FileSize = AStream.GetSize();
  int64_t start = AStream.GetPosition();
  std::vector<uint8_t> win(kWindow);
  int64_t winStart = -1;
  size_t winCount = 0;
  std::vector<uint8_t> frame;
  for (int64_t p = start; p + 3 < FileSize; ++p) {
    if (winStart < 0 || p + 4 > winStart + int64_t(winCount)) {
      AStream.SetPosition(p);
      winStart = p;
      winCount = static_cast<size_t>(AStream.Read(win.data(), kWindow));
      if (winCount < 4) break;
    }
    size_t wp = static_cast<size_t>(p - winStart);
    if (win[wp] != 0xFF) continue;
    TMpegFrameHeader h1 = DecodeFrameHeader(win.data(), winCount, wp);
    if (!h1.Valid) continue;
    int64_t l1 = h1.FrameLength;
    if (p + l1 + 3 >= FileSize) continue;
    // The first frame and the next header: from the window when it holds
    // them, else from the file.
    const uint8_t* fb;
    size_t fbSize;
    size_t need = static_cast<size_t>(l1 + 4);
    if (wp + need <= winCount) {
      fb = win.data() + wp;
      fbSize = need;
    } else {
      frame.assign(need, 0);
      try {
        AStream.SetPosition(p);
        fbSize = static_cast<size_t>(AStream.Read(frame.data(), static_cast<int64_t>(need)));
      } catch (const std::exception&) {
        fbSize = 0;
      }
      fb = frame.data();
    }
    TMpegFrameHeader h2 = DecodeFrameHeader(fb, fbSize, static_cast<size_t>(l1));
    uint32_t xingFrames = 0;
    bool xing = FindXingHeader(fb, fbSize, 0, h1, xingFrames);
    if (!h2.Valid) continue;
    int64_t l2 = h2.FrameLength;
    int64_t third = p + l1 + l2;
    if (third + 3 > FileSize) continue;
    uint8_t sync[2] = {0, 0};
    AStream.SetPosition(third);
    if (AStream.Read(sync, 2) != 2 || sync[0] != 0xFF || sync[1] < 0xE0) continue;
    Version = h1.Version;
    Layer = h1.Layer;
    Protection = h1.Protection;
    SampleRate = h1.SampleRate;
    ChannelMode = h1.ChannelMode;
    ModeExtension = h1.ModeExtension;
    FlagBit3 = h1.FlagBit3;
    FlagBit2 = h1.FlagBit2;
    Emphasis = h1.Emphasis;
    Duration = 0;
    if (xing && xingFrames > 0) {
      double f = Version == 1 ? 144.0 : 72.0;
      double br = double(FileSize - p - l1) * (double(SampleRate) / 1000.0) / (double(xingFrames) * f);
      // The field holds 16 bits: larger values are capped rather than wrapped.
      BitRate = static_cast<uint16_t>(std::clamp(br, 0.0, 65535.0));
      VBR = true;
      // The duration divides by the truncated mean bit rate, the whole kbit/s
      // shown as BitRate, so that the two shown values agree.
      if (BitRate > 0) Duration = double(FileSize - p - l1) * 8.0 / (double(BitRate) * 1000.0);
      FrameCount = static_cast<int32_t>(std::min<uint32_t>(xingFrames, std::numeric_limits<int32_t>::max()));
    } else {
      FrameCount = static_cast<int32_t>((FileSize - p) / l1);
      BitRate = static_cast<uint16_t>(xing && h1.BitRate > 0 ? h1.BitRate : h2.BitRate);
      VBR = false;
      if (BitRate > 0) Duration = double(FileSize - p) * 8.0 / (double(BitRate) * 1000.0);
    }
    Found = true;
    FramePosition = p;
    return MPEG_RESULT_OK;
  }
  return MPEG_RESULT_NOT_FOUND;
}
