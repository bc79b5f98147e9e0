#include "QNKMediaInfoMP4.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Box texts larger than this are not taken over as tags.
constexpr int64_t kMaxTagTextBytes = 1 << 20;
// Boxes walked per level at most; a damaged file cannot make the walk long.
constexpr int kMaxBoxesPerLevel = 1000000;

bool IsRegularFile(const std::string& AFileName) {
  struct stat st;
  return ::stat(AFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const char* const kGenres[80] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop",
    "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
    "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial",
    "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40",
    "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave",
    "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock"};

}  // namespace

int32_t RoundHalfEvenToInt32(double AValue) {
  if (std::isnan(AValue)) return 0;
  double r = std::nearbyint(AValue);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

std::string GenreCodeToName(int32_t ACode) {
  if (ACode >= 1 && ACode <= 80) return kGenres[ACode - 1];
  return "";
}

TMediaInfoMP4::TMediaInfoMP4() { Clear(); }

TMediaInfoMP4::~TMediaInfoMP4() = default;

void TMediaInfoMP4::Clear() {
  Stream.reset();
  Opened = false;
  MediaKind = 3;
  TrackKind = 3;
  AudioChannels = aicUnknown;
  MajorBrand.clear();
  Artist.clear();
  Title.clear();
  Album.clear();
  Track.clear();
  Year.clear();
  Genre.clear();
  DiscNumber.clear();
  Comment.clear();
  Duration = 0;
  DurationExact = 0;
  Width = Height = 0;
  Rotated = false;
  VideoFrameCount = 0;
  VideoFramesPerSecond = 0;
  AudioSampleCount = 0;
  AudioSampleRate = 0;
  ImageCount = 0;
  Bitrate = 0;
  ColorDepth = 0;
  ResolutionX = ResolutionY = 0;
  MediaDataSize = 0;
}

bool TMediaInfoMP4::ReadFromFile(const std::string& AFileName) {
  Clear();
  if (!OpenFile(AFileName)) return false;
  EvaluateBoxes();
  return true;
}

bool TMediaInfoMP4::OpenFile(const std::string& AFileName) {
  if (Opened) Clear();
  if (!IsRegularFile(AFileName)) return false;
  Stream = std::make_unique<TFileStream>(AFileName);
  if (Stream->GetSize() < 24) return false;
  Stream->SetPosition(0);
  char hdr[12];
  if (!Stream->ReadExact(hdr, 12)) return false;
  if (std::memcmp(hdr + 4, "ftyp", 4) != 0) return false;
  MajorBrand.assign(hdr + 8, 4);
  const std::string& b = MajorBrand;
  const std::string b3 = b.substr(0, 3), b2 = b.substr(0, 2);
  if (b == "qt  ") MediaKind = 0;
  else if (b == "msf1") MediaKind = 2;
  else if (b == "mp4v" || b == "mp42") MediaKind = 0;
  else if (b == "mif1") MediaKind = 2;
  else if (b == "hevx" || b == "hevs" || b == "hevm" || b == "hevc" || b == "heix" || b == "heis" ||
           b == "heim" || b == "heic")
    MediaKind = 2;
  else if (b == "dash") MediaKind = 1;
  else if (b == "crx " || b == "avif") MediaKind = 2;
  else if (b == "MSNV" || b == "M4V ") MediaKind = 0;
  else if (b == "M4A ") MediaKind = 1;
  else if (b3 == "mp4" || b3 == "iso" || b3 == "M4V") MediaKind = 0;
  else if (b3 == "M4A") MediaKind = 1;
  else if (b2 == "qt" || b2 == "3g" || b2 == "3G") MediaKind = 0;
  if (MediaKind == 3) return false;
  Opened = true;
  return true;
}

void TMediaInfoMP4::EvaluateBoxes() {
  WalkBoxes(0, 0, "file", -1);
  if (VideoFrameCount != 0 && DurationExact > 0) VideoFramesPerSecond = VideoFrameCount / DurationExact;
  if (Rotated) std::swap(Width, Height);
  if (MediaDataSize != 0 && DurationExact > 0) {
    const double kbit = double(MediaDataSize) / DurationExact / 125 + 0.5;
    Bitrate = MediaBitRate(std::floor(kbit), 1000);
  }
  if (MediaKind == 0 && Duration > 0 && Width == 0 && Height == 0) MediaKind = 1;
}

void TMediaInfoMP4::WalkBoxes(int64_t AStart, int32_t ALevel, const std::string& APath, int64_t AEnd) {
  TStream& s = *Stream;
  // The boxes of a level lie inside their parent box (the file for the top
  // level); the walk of a level ends there. A level that walked on to the
  // end of the file would make every nested box walk the rest of the file
  // again: a small damaged file of many tracks would take hours.
  const int64_t fileSize = s.GetSize();
  const int64_t levelEnd = AEnd < 0 ? fileSize : std::min(AEnd, fileSize);
  int64_t pos = AStart;
  for (int n = 0; n < kMaxBoxesPerLevel && pos < levelEnd; ++n) {
    s.SetPosition(pos);
    if (fileSize - pos < 24) return;
    const int64_t b = pos;
    uint64_t size = s.ReadDWordBE();
    char type[4];
    if (!s.ReadExact(type, 4)) return;
    int64_t headerLen = 8;
    if (size == 1) {
      size = s.ReadQWordBE();
      headerLen = 16;
    }
    // A box smaller than its own header cannot be walked past safely.
    if (size != 0 && size < uint64_t(headerLen)) return;
    const std::string p = APath + " > " + std::string(type, 4);
    const int64_t content = b + headerLen;
    // A box reaching past the end of the file (or to it, size 0) holds
    // children up to the end of the file.
    const int64_t childEnd = (size == 0 || size > uint64_t(fileSize - b)) ? -1 : b + int64_t(size);
    auto atContent = [&] { s.SetPosition(content); };
    if (p == "file > moov > udta > meta") {
      atContent();
      ReadItemList();
    } else if (p == "file > moov > trak > tkhd") {
      atContent();
      ReadTKHD();
    } else if (p == "file > moov > trak > mdia > minf > stbl > stz2") {
      atContent();
      ReadSTZ2();
    } else if (p == "file > moov > trak > mdia > minf > stbl > stsz") {
      atContent();
      ReadSTSZ();
    } else if (p == "file > moov > trak > mdia > minf > stbl > stsd") {
      atContent();
      ReadSTSD();
    } else if (p == "file > moov > mvhd") {
      atContent();
      ReadMVHD();
    } else if (p == "file > meta > iprp > ipco > pixi") {
      atContent();
      ReadPIXI();
    } else if (p == "file > meta > iprp > ipco > ispe") {
      atContent();
      ReadISPE();
    } else if (p == "file > moov > udta" || p == "file > moov > trak > mdia > minf > stbl" ||
               p == "file > moov > trak > mdia > minf" || p == "file > moov > trak > mdia" ||
               p == "file > moov > trak" || p == "file > moov" || p == "file > meta > iprp > ipco" ||
               p == "file > meta > iprp") {
      // Children start behind the whole header: after a 64-bit size that is
      // B + 16. Starting at B + 8 read the size's own bytes as a box, and a
      // "moov" with a 64-bit size lost every child (no duration at all).
      WalkBoxes(content, ALevel + 1, p, childEnd);
    } else if (p == "file > meta") {
      WalkBoxes(content + 4, ALevel + 1, p, childEnd);
    } else if (p == "file > mdat") {
      // The payload is the size less the whole header (16 bytes after a
      // 64-bit size, not 8); a size of 0 reaches to the end of the file.
      // A box that runs past the end of the file (a download cut short)
      // counts its declared size: with the movie header at the front the
      // duration is the whole stream's, and the declared payload over it is
      // the stream's rate. Counting only the bytes present showed a partly
      // downloaded video at a fraction of its rate (13 for 1000 kbit/s).
      if (size == 0)
        MediaDataSize += uint64_t(std::max<int64_t>(0, fileSize - content));
      else
        MediaDataSize += size - uint64_t(headerLen);
    }
    if (size == 0) return;
    if (size > uint64_t(fileSize - b)) return;
    pos = b + int64_t(size);
  }
}

void TMediaInfoMP4::ReadMVHD() {
  TStream& s = *Stream;
  if (s.Remaining() < 84) return;
  const uint8_t version = s.ReadByte();
  uint8_t flags[3];
  s.ReadExact(flags, 3);
  uint8_t d[80];
  uint32_t timeScale = 0;
  uint64_t duration = 0;
  uint8_t rotation = 0;
  if (version == 1) {
    if (!s.ReadExact(d, 80)) return;
    timeScale = GetDWordBE(d + 16);
    duration = GetQWordBE(d + 20);
    rotation = d[57];
  } else if (version == 0) {
    if (!s.ReadExact(d, 68)) return;
    timeScale = GetDWordBE(d + 8);
    duration = GetDWordBE(d + 12);
    rotation = d[45];
  } else {
    return;
  }
  if (timeScale != 0 && duration != 0) {
    DurationExact = double(duration) / double(timeScale);
    Duration = RoundHalfEvenToInt32(DurationExact);
  }
  if (rotation != 0) Rotated = true;
}

void TMediaInfoMP4::ReadTKHD() {
  TStream& s = *Stream;
  if (s.Remaining() < 96) return;
  const uint8_t version = s.ReadByte();
  uint8_t flags[3];
  s.ReadExact(flags, 3);
  uint8_t d[92];
  int32_t w, h, volume;
  uint8_t rotation;
  if (version == 1) {
    if (!s.ReadExact(d, 92)) return;
    w = GetWordBE(d + 84);
    h = GetWordBE(d + 88);
    volume = GetWordBE(d + 44);
    rotation = d[61];
  } else if (version == 0) {
    if (!s.ReadExact(d, 80)) return;
    w = GetWordBE(d + 72);
    h = GetWordBE(d + 76);
    volume = GetWordBE(d + 32);
    rotation = d[49];
  } else {
    return;
  }
  if (w > 0) Width = w;
  if (h > 0) Height = h;
  if (MediaKind == 2 && MajorBrand == "crx " && w > 0 && h > 0) ++ImageCount;
  if (w > 0 && h > 0 && rotation != 0) Rotated = true;
  if (w > 0 && h > 0)
    TrackKind = 0;
  else if (volume != 0)
    TrackKind = 1;
  else
    TrackKind = 3;
}

void TMediaInfoMP4::ReadSTSD() {
  TStream& s = *Stream;
  if (s.Remaining() < 42) return;
  uint8_t head[16];
  if (!s.ReadExact(head, 16)) return;
  const std::string format(reinterpret_cast<const char*>(head + 12), 4);
  const int64_t entry = s.GetPosition();
  uint8_t d[82];
  if (TrackKind == 1 || (TrackKind == 3 && format == "mp4a")) {
    s.SetPosition(entry);
    if (s.ReadExact(d, 26)) {
      const int32_t channels = GetWordBE(d + 16), sampleSize = GetWordBE(d + 18),
                    sampleRate = GetWordBE(d + 24);
      if (sampleSize != 0) AudioSampleRate = sampleRate;
      if (channels != 0) AudioChannels = ChannelCountToAudioChannels(channels);
    }
    if (TrackKind == 3) TrackKind = 1;
  }
  if (TrackKind == 0 && MajorBrand != "crx ") {
    s.SetPosition(entry);
    if (s.ReadExact(d, 36)) {
      const int32_t w = GetWordBE(d + 24), h = GetWordBE(d + 26);
      if (w != 0 && h != 0) {
        Width = w;
        Height = h;
      }
    }
  }
  if (format == "CRAW") {
    s.SetPosition(entry);
    if (s.ReadExact(d, 82)) {
      ResolutionX = GetWordBE(d + 28);
      ResolutionY = GetWordBE(d + 32);
      ColorDepth = GetWordBE(d + 74);
    }
  }
}

void TMediaInfoMP4::ReadSTSZ() {
  TStream& s = *Stream;
  if (s.Remaining() < 12) return;
  uint8_t d[12];
  if (!s.ReadExact(d, 12)) return;
  const int32_t count = MediaFitInt32(GetDWordBE(d + 8));
  if (TrackKind == 0)
    VideoFrameCount = count;
  else if (TrackKind == 1)
    AudioSampleCount = count;
  if (MediaKind == 2 && MajorBrand != "crx ") ImageCount = count;
}

void TMediaInfoMP4::ReadSTZ2() { ReadSTSZ(); }

void TMediaInfoMP4::ReadISPE() {
  TStream& s = *Stream;
  if (s.Remaining() < 12) return;
  uint8_t d[12];
  if (!s.ReadExact(d, 12)) return;
  const uint32_t w = GetDWordBE(d + 4), h = GetDWordBE(d + 8);
  if (int64_t(Width) < int64_t(w) || int64_t(Height) < int64_t(h)) {
    Width = MediaFitInt32(w);
    Height = MediaFitInt32(h);
  }
  ++ImageCount;
}

void TMediaInfoMP4::ReadPIXI() {
  TStream& s = *Stream;
  uint8_t vf[4];
  if (!s.ReadExact(vf, 4)) return;
  if (s.Remaining() < 1) return;
  const int n = s.ReadByte();
  uint8_t bits[255];
  const int64_t got = s.Read(bits, n);  // bounded by what remains
  int32_t sum = 0;
  for (int64_t i = 0; i < got; ++i) sum += bits[i];
  ColorDepth = sum;
}

void TMediaInfoMP4::ReadItemList() {
  if (!ReadMetaData) return;
  TStream& s = *Stream;
  const int64_t fileSize = s.GetSize();
  const int64_t m = s.GetPosition();
  if (s.Remaining() < 24) return;
  uint8_t d[24];
  if (!s.ReadExact(d, 24)) return;
  const int64_t h = GetDWordBE(d + 4);
  if (fileSize < m + h + 12) return;
  const int64_t ilstPos = m + h + 4;
  s.SetPosition(ilstPos);
  const int64_t ilstSize = s.ReadDWordBE();
  char type[4];
  if (!s.ReadExact(type, 4) || std::memcmp(type, "ilst", 4) != 0) return;
  const int64_t ilstEnd = ilstPos + ilstSize;
  int64_t q = ilstPos + 8;
  while (q < ilstEnd && q < fileSize) {
    s.SetPosition(q);
    if (s.Remaining() < 24) break;
    if (!s.ReadExact(d, 24)) break;
    const int64_t n = GetDWordBE(d);
    // An item of size 0 would lead back to itself: the walk ends there.
    if (n == 0) break;
    const uint32_t indicator = GetDWordBE(d + 16);
    if (n >= 25) {
      const int64_t payload = n - 24;
      if (s.Remaining() < payload) break;
      std::string key;
      if (d[4] == 0xA9)
        key = "\xC2\xA9" + std::string(reinterpret_cast<const char*>(d + 5), 3);
      else
        key.assign(reinterpret_cast<const char*>(d + 4), 4);
      if (indicator == 0) {
        if (key == "trkn" || key == "disk") {
          uint8_t t[6];
          if (s.ReadExact(t, 6)) {
            const uint16_t num = GetWordBE(t + 2), total = GetWordBE(t + 4);
            std::string text = std::to_string(num);
            if (total != 0) text += "/" + std::to_string(total);
            (key == "trkn" ? Track : DiscNumber) = text;
          }
        } else if (key == "gnre") {
          uint8_t t[2];
          if (s.ReadExact(t, 2)) Genre = GenreCodeToName(GetWordBE(t));
        }
      } else if (indicator == 1) {
        std::string* target = nullptr;
        if (key == "\xC2\xA9" "nam") target = &Title;
        else if (key == "\xC2\xA9" "gen") target = &Genre;
        else if (key == "\xC2\xA9" "day") target = &Year;
        else if (key == "\xC2\xA9" "cmt") target = &Comment;
        else if (key == "\xC2\xA9" "alb") target = &Album;
        else if (key == "\xC2\xA9" "ART") target = &Artist;
        if (target && payload <= kMaxTagTextBytes) *target = s.ReadStr(payload);
      }
    }
    if (n > fileSize - q) break;
    q += n;
  }
}
