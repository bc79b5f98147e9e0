#include "QNKMediaInfoRM.h"

#include <cstring>
#include <string>

#include "QNKTextFiles.h"
#include "QNKVideoInfoCommon.h"

TMediaInfoRM::TMediaInfoRM() {
  ReadMetaData = true;
  Tag = 0;
  Clear();
}

TMediaInfoRM::~TMediaInfoRM() = default;

void TMediaInfoRM::Clear() {
  Stream.reset();
  Valid = false;
  MediaKind = 2;
  AudioChannels = aicUnknown;
  Duration = Width = Height = AudioSampleRate = Bitrate = 0;
  DurationExact = VideoFramesPerSecond = 0;
  AudioMimeType.clear();
  VideoMimeType.clear();
  Artist.clear();
  Title.clear();
  Album.clear();
  Track.clear();
  Year.clear();
  Genre.clear();
  DiscNumber.clear();
  Comment.clear();
  Copyright.clear();
}

bool TMediaInfoRM::Open(const std::string& AFileName) {
  if (Valid) Clear();
  if (!MediaFileExists(AFileName)) return false;
  Stream = std::make_unique<TFileStream>(AFileName);
  if (Stream->GetSize() < 18) return false;
  uint8_t h[18];
  ReadAtZeroFilled(*Stream, 0, h, 18);
  if (std::memcmp(h, ".RMF", 4) != 0) return false;
  Valid = true;
  return true;
}

bool TMediaInfoRM::ReadFromFile(const std::string& AFileName) {
  Clear();
  if (!Open(AFileName)) return false;
  ReadChunks();
  return true;
}

void TMediaInfoRM::ReadChunks() {
  TStream& s = *Stream;
  const int64_t size = s.GetSize();
  int64_t c = 18;
  for (;;) {
    if (size - c < 10) break;
    uint8_t h[10];
    ReadAtZeroFilled(s, c, h, 10);
    const uint32_t chunkSize = GetDWordBE(h + 4);
    if (std::memcmp(h, "PROP", 4) == 0) ReadPROP(c);
    else if (std::memcmp(h, "MDPR", 4) == 0) ReadMDPR(c);
    else if (std::memcmp(h, "CONT", 4) == 0) ReadCONT(c);
    // A chunk smaller than its own header would bring the walk back to the
    // same chunk or an earlier one.
    if (chunkSize < 10) break;
    const int64_t next = c + static_cast<int64_t>(chunkSize);
    if (size < next + 10) break;
    c = next;
  }
}

void TMediaInfoRM::ReadPROP(int64_t C) {
  if (Stream->GetSize() < C + 50) return;
  uint8_t b[50];
  ReadAtZeroFilled(*Stream, C, b, 50);
  DurationExact = static_cast<double>(GetDWordBE(b + 30)) / 1000.0;
  Duration = RoundHalfEvenInt32(DurationExact);
  Bitrate = MediaBitRate(static_cast<double>(GetDWordBE(b + 14)) / 1000.0, 1000);
}

std::string TMediaInfoRM::ReadText(int ALengthBytes) {
  uint8_t l[2] = {0, 0};
  Stream->Read(l, ALengthBytes);
  const int len = ALengthBytes == 1 ? l[0] : GetWordBE(l);
  if (len == 0) return {};
  std::string buf(static_cast<size_t>(len), '\0');
  Stream->Read(buf.data(), len);  // missing bytes stay 0 and are skipped
  std::string text;
  CP1252BufferToUTF8(text, buf.data(), len - 1);
  return text;
}

void TMediaInfoRM::ReadMDPR(int64_t C) {
  TStream& s = *Stream;
  const int64_t size = s.GetSize();
  if (size < C + 40) return;
  uint8_t fixed[40];
  ReadAtZeroFilled(s, C, fixed, 40);
  s.Seek(C + 40, soFromBeginning);
  ReadText(1);  // stream name
  const std::string mime = ReadText(1);
  const int64_t p = s.GetPosition();
  if (mime.rfind("audio/", 0) == 0) {
    AudioMimeType = mime;
    if (MediaKind == 2) MediaKind = 1;
    if ((mime == "audio/x-pn-realaudio" || mime == "audio/x-pn-multirate-realaudio") && size >= p + 10) {
      uint8_t h[10];
      ReadAtZeroFilled(s, p, h, 10);
      const uint16_t version = GetWordBE(h + 8);
      if (std::memcmp(h + 4, "\x2E\x72\x61\xFD", 4) != 0 || version < 3 || version > 5) return;
      uint8_t d[56];
      int32_t rate = 0, channels = 0;
      if (version == 4) {
        if (size < p + 50) return;
        ReadAtZeroFilled(s, p + 10, d, 50);
        rate = GetWordBE(d + 42);      // P + 52
        channels = GetWordBE(d + 48);  // P + 58
      } else if (version == 5) {
        if (size < p + 56) return;
        ReadAtZeroFilled(s, p + 10, d, 56);
        rate = GetWordBE(d + 48);      // P + 58
        channels = GetWordBE(d + 54);  // P + 64
      } else {
        return;
      }
      AudioSampleRate = rate;
      AudioChannels = ChannelCountToAudioChannels(channels);
    }
  } else if (mime.rfind("video/", 0) == 0) {
    VideoMimeType = mime;
    MediaKind = 0;
    if (mime == "video/x-pn-realvideo" && size >= p + 28) {
      uint8_t v[28];
      ReadAtZeroFilled(s, p, v, 28);
      Width = GetWordBE(v + 16);
      Height = GetWordBE(v + 18);
      VideoFramesPerSecond = GetWordBE(v + 26);
    }
  }
}

void TMediaInfoRM::ReadCONT(int64_t C) {
  if (!ReadMetaData) return;
  TStream& s = *Stream;
  if (s.GetSize() < C + 10) return;
  uint8_t h[10];
  ReadAtZeroFilled(s, C, h, 10);
  if (s.GetSize() < C + 10 + static_cast<int64_t>(GetDWordBE(h + 4))) return;
  s.Seek(C + 10, soFromBeginning);
  Title = ReadText(2);
  Artist = ReadText(2);
  Copyright = ReadText(2);
  Comment = ReadText(2);
}
