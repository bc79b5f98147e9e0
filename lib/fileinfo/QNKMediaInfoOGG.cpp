#include "QNKMediaInfoOGG.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "QNKAudioInfoFLAC.h"
#include "QNKBasic.h"
#include "QNKMediaInfoBaseText.h"

const std::string& OggBase64Alphabet() {
  static const std::string a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  return a;
}

namespace ogg {
TOGGStream::TOGGStream(TStream* ASource) : FSource(ASource) {
  if (!FSource) return;
  try {
    int64_t pos = FSource->GetPosition();
    ReadBytes(*FSource, FFirstPage, sizeof FFirstPage);
    FSource->SetPosition(pos);
  } catch (...) {
  }
}

bool TOGGStream::ReadPagePayload(TStream& ADestination) {
  if (!FSource) return false;
  try {
    uint8_t buf[282] = {};
    if (FSource->Read(buf, 27) < 27) return false;
    if (FSource->Read(buf + 27, buf[26]) < buf[26]) return false;
    int64_t payload = 0;
    for (int i = 0; i < buf[26]; ++i) payload += buf[27 + i];
    LastLacingCount = buf[26];
    std::memcpy(LastLacing, buf + 27, buf[26]);
    if (ADestination.CopyFrom(*FSource, payload) < payload) return false;
    ++PagesRead;
    return true;
  } catch (...) {
    return false;
  }
}

bool TOGGStream::ReadPage(uint8_t* AHeader, TStream* ADestination) {
  if (!FSource) return false;
  try {
    int64_t start = FSource->GetPosition();
    uint8_t h[27];
    if (FSource->Read(h, 27) < 27 || std::memcmp(h, "OggS", 4) != 0) {
      FSource->SetPosition(start);
      return false;
    }
    if (AHeader) std::memcpy(AHeader, h, 27);
    uint8_t seg[255];
    if (FSource->Read(seg, h[26]) < h[26]) return false;
    int64_t payload = 0;
    for (int i = 0; i < h[26]; ++i) payload += seg[i];
    int64_t pageSize = 27 + h[26] + payload;
    FSource->SetPosition(start);
    if (ADestination) {
      if (ADestination->CopyFrom(*FSource, pageSize) < pageSize) return false;
    } else {
      if (start + pageSize > FSource->GetSize()) return false;
      FSource->SetPosition(start + pageSize);
    }
    ++PagesRead;
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace ogg

std::string FormatByteSize(int64_t ASize) {
  if (ASize < 1024) return std::to_string(ASize) + " Byte";
  static const char* const kUnits[] = {" KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
  double unit = 1024.0;
  int u = 0;
  while (u < 7 && double(ASize) >= unit * 1024.0) {
    unit *= 1024.0;
    ++u;
  }
  double v = double(ASize) / unit;
  int digits = v > 0 ? int(std::floor(std::log10(v))) + 1 : 1;
  double scale = std::pow(10.0, 4 - digits);
  v = std::round(v * scale) / scale;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  char sep = DefaultFormatSettings().DecimalSeparator;
  for (char& c : s)
    if (c == '.') c = sep;
  return s + kUnits[u];
}

// Vorbis comments are UTF-8. A comment with one malformed byte stays UTF-8,
// the byte standing for its own code point: reading the whole comment as
// Windows-1252 then turned every other accented letter into two ("CafÃ©").
std::string TVorbisTagFrame::GetAsText() {
  std::string r;
  switch (Format) {
    case 1: r = MediaUTF8ToUTF8Lax(Stream.Data()); break;
    case 2: r = "COVER ART BINARY " + FormatByteSize(Stream.GetSize()); break;
    case 3: r = "BINARY " + FormatByteSize(Stream.GetSize()); break;
    default: break;
  }
  Stream.SetPosition(0);
  return r;
}

void TMediaInfoOGG::Clear() {
  Frames.clear();
  FileName.clear();
  Vendor.clear();
  Valid = false;
  FileSize = 0;
}

TVorbisTagFrame* TMediaInfoOGG::AddFrame(const std::string& AName) {
  auto f = std::make_unique<TVorbisTagFrame>();
  f->Name = AName;
  f->Index = static_cast<int32_t>(Frames.size());
  Frames.push_back(std::move(f));
  return Frames.back().get();
}

std::string TMediaInfoOGG::GetFieldText(const std::string& AName) const {
  std::string n = MediaUpperASCII(AName);
  for (const auto& f : Frames)
    if (MediaUpperASCII(f->Name) == n) return f->GetAsText();
  return "";
}

bool TMediaInfoOGG::ReadFromFile(const std::string& AFileName) {
  Clear();
  Valid = false;
  StreamKind = 0;
  if (!MediaFileExists(AFileName)) return false;
  std::unique_ptr<TFileStream> fs;
  try {
    fs = std::make_unique<TFileStream>(AFileName);
  } catch (const std::exception&) {
    return false;
  }
  if (ReadFromStream(*fs) != 0) return false;
  FileName = AFileName;
  return true;
}

int32_t TMediaInfoOGG::ReadFromStream(TStream& AStream) {
  Valid = false;
  StreamKind = 0;
  Clear();
  try {
    FileSize = AStream.GetSize();
    int64_t saved = AStream.GetPosition();
    AStream.SetPosition(0);
    Valid = ReadHeaders(AStream);
    AStream.SetPosition(saved);
    return Valid ? 0 : 65535;
  } catch (const std::exception&) {
    return 65535;
  }
}

void TMediaInfoOGG::ReadIdentHeader(TStream& AStream, uint8_t* AHeader, int32_t ASize) {
  int64_t pos = AStream.GetPosition();
  AStream.SetPosition(ID3Size + 28);
  ReadBytes(AStream, AHeader, ASize);
  AStream.SetPosition(pos);
}

void TMediaInfoOGG::ReadCommentHeader(TMemoryStream& M, ogg::TOGGStream& AOgg, TStream& ASource, bool AVorbis) {
  bool more = true;
  // The comment header is one packet, from the start of AMem (the payload of
  // its first page) to the first lacing value below 255; -1 while the pages
  // read so far continue it. A length read from the packet counts only the
  // bytes up to its end: a field whose length ran past it took the next
  // page's audio bytes as its text.
  int64_t packetEnd = -1;
  auto notePage = [&](int64_t AStart) {
    for (int32_t i = 0; i < AOgg.LastLacingCount && packetEnd < 0; ++i) {
      AStart += AOgg.LastLacing[i];
      if (AOgg.LastLacing[i] < 255) packetEnd = AStart;
    }
  };
  notePage(0);
  // Makes sure ACount bytes of the packet follow the read position,
  // appending pages while the packet goes on and there are any.
  auto need = [&](int64_t ACount) {
    while (more && packetEnd < 0 && M.GetSize() - M.GetPosition() < ACount) {
      int64_t pos = M.GetPosition();
      const int64_t start = M.GetSize();
      M.Seek(0, soFromEnd);
      more = AOgg.ReadPagePayload(M);
      if (more) notePage(start);
      M.SetPosition(pos);
    }
    const int64_t end = packetEnd < 0 ? M.GetSize() : std::min(packetEnd, M.GetSize());
    return end - M.GetPosition() >= ACount;
  };
  Frames.clear();
  // Where the comment header's first page ends. A length that does not fit
  // has the walk append the pages after it (the audio) while it looks for
  // the bytes; the header then ends here, not after the audio read in vain
  // (which left no bytes to compute the bit rate from).
  const int64_t firstPageEnd = ASource.GetPosition();
  bool whole = false;
  if (need(4)) {
    uint32_t vlen = M.ReadDWordLE();
    // A length that runs past the end of the stream names no text: the rest
    // of the file was kept as the text (a title of 11,498 bytes of audio
    // data for a length of 0xFFFFFFFF). Such a vendor or comment is dropped,
    // and the comments read before it are kept.
    const bool vendorFits = need(vlen);
    if (vendorFits) Vendor = MediaUTF8ToUTF8Lax(M.ReadStr(vlen));
    if (vendorFits && need(4)) {
      uint32_t count = M.ReadDWordLE();
      CommentCount = static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
      bool fits = true;
      for (uint32_t i = 0; i < count && fits; ++i) {
        fits = need(4);
        if (!fits) break;
        uint32_t len = M.ReadDWordLE();
        fits = need(len);
        if (!fits) break;
        std::string field = M.ReadStr(len);
        size_t eq = field.find('=');
        if (eq != std::string::npos) {
          std::string name = MediaUpperASCII(field.substr(0, eq));
          TVorbisTagFrame* f = AddFrame(name);
          std::string value = field.substr(eq + 1);
          f->Stream.Write(value.data(), static_cast<int64_t>(value.size()));
          f->Stream.SetPosition(0);
          f->Format = name == "METADATA_BLOCK_PICTURE" ? 2 : 1;
        }
      }
      whole = fits;
      if (fits && AVorbis && need(1)) {
        M.Seek(1, soFromCurrent);  // framing bit
        uint8_t b = 0;
        while (M.Read(&b, 1) == 1 && b == 0) {
        }
        if (b != 0) {
          M.Seek(-1, soFromCurrent);
          SetupData.Clear();
          SetupData.CopyFrom(M, M.Remaining());
        }
      }
    }
  }
  HeaderEnd = whole ? ASource.GetPosition() : firstPageEnd;
  SetVorbisDescriptiveTexts(*this);
}

// The granule position of the last page of one logical stream that ends a
// packet (a page without one holds -1). Video pages are large, so up to 4 MiB
// at the end of the file are searched, from the end backwards.
int64_t TMediaInfoOGG::FindLastGranuleOf(TStream& AStream, uint32_t ASerial) {
  const int64_t size = AStream.GetSize();
  constexpr int64_t kBlock = 65536, kLimit = 4 << 20;
  int64_t end = size;
  while (end > 0 && size - end < kLimit) {
    const int64_t from = std::max<int64_t>(0, end - kBlock);
    // A page header of 27 bytes may cross the block's end: read them too.
    const int64_t to = std::min<int64_t>(size, end + 26);
    AStream.SetPosition(from);
    const std::string block = AStream.ReadStr(to - from);
    for (int64_t p = std::min<int64_t>(end, static_cast<int64_t>(block.size()) + from) - 1; p >= from; --p) {
      const size_t i = static_cast<size_t>(p - from);
      if (i + 27 > block.size() || std::memcmp(block.data() + i, "OggS", 4) != 0 || block[i + 4] != 0) continue;
      const uint8_t* h = reinterpret_cast<const uint8_t*>(block.data() + i);
      if (GetDWordLE(h + 14) != ASerial) continue;
      const uint64_t granule = GetQWordLE(h + 6);
      if (granule != UINT64_MAX) return static_cast<int64_t>(granule & INT64_MAX);
    }
    end = from;
  }
  return 0;
}

// The granule position of the last page within the last 40,964 bytes. Only
// a page whose whole header lies in the file counts, with the version 0 and
// a position (a page that ends no packet holds -1): the header of a page
// that a download cut short was taken, its missing bytes read as zeros,
// and a file of ten seconds followed by 8 bytes of the next header had a
// duration of 0.077 s. The page before such a header is used instead, as
// the search for a Theora stream's last page does.
int64_t TMediaInfoOGG::FindLastGranule(TStream& AStream) {
  const int64_t size = AStream.GetSize();
  if (size < 4) return 0;
  // The last 40,964 bytes hold every position that is tried.
  int64_t from = std::max<int64_t>(0, size - 40964);
  AStream.SetPosition(from);
  std::string tail = AStream.ReadStr(size - from);
  for (int64_t i = 0; i <= 40960; ++i) {
    int64_t p = size - 4 - i;
    if (p < from) break;
    const char* h = tail.data() + (p - from);
    if (std::memcmp(h, "OggS", 4) != 0 || p + 27 > size || h[4] != 0) continue;
    const uint64_t granule = GetQWordLE(reinterpret_cast<const uint8_t*>(h) + 6);
    if (granule != UINT64_MAX) return static_cast<int64_t>(granule);
  }
  return 0;
}

bool TMediaInfoOGG::ReadHeaders(TStream& AStream) {
  ID3Size = GetID3v2Size(AStream);
  StreamSize32 = AStream.GetSize();
  AStream.SetPosition(ID3Size);
  ogg::TOGGStream og(&AStream);
  if (std::memcmp(og.FirstPage(), "OggS", 4) != 0) return false;
  FirstPacket.Clear();
  og.ReadPagePayload(FirstPacket);
  HeaderEnd = AStream.GetPosition();
  TMemoryStream tmp;
  og.ReadPagePayload(tmp);
  tmp.SetPosition(0);
  const std::string& t = tmp.Data();
  const std::string& first = FirstPacket.Data();
  if (t.compare(0, 8, "OpusTags") == 0 && t.size() >= 8) {
    StreamKind = 2;
    ReadIdentHeader(AStream, OpusHeader, 19);
    tmp.SetPosition(8);
    ReadCommentHeader(tmp, og, AStream, false);
  } else if (t.size() >= 7 && t.compare(0, 7, "\x03vorbis") == 0) {
    StreamKind = 1;
    ReadIdentHeader(AStream, VorbisHeader, 30);
    tmp.SetPosition(7);
    ReadCommentHeader(tmp, og, AStream, true);
  } else if (first.size() >= 7 && first.compare(0, 7, "Speex  ") == 0) {
    StreamKind = 4;
    ReadIdentHeader(AStream, SpeexHeader, 80);
    tmp.SetPosition(0);
    ReadCommentHeader(tmp, og, AStream, false);
  } else {
    AStream.SetPosition(ID3Size);
    for (int i = 0; i < 17; ++i) {
      TMemoryStream page;
      const int64_t pageStart = AStream.GetPosition();
      og.ReadPagePayload(page);
      const std::string& d = page.Data();
      if (d.size() >= 7 && d.compare(0, 7, "\x80theora") == 0) {
        StreamKind = 3;
        std::memset(TheoraHeader, 0, sizeof TheoraHeader);
        std::memcpy(TheoraHeader, d.data(), std::min<size_t>(d.size(), 42));
        // The stream's serial number picks its pages among those of the
        // audio streams at the end of the file.
        const int64_t after = AStream.GetPosition();
        uint8_t serial[4] = {0, 0, 0, 0};
        AStream.SetPosition(pageStart + 14);
        if (AStream.Read(serial, 4) == 4) TheoraSerial = GetDWordLE(serial);
        AStream.SetPosition(after);
      }
    }
  }
  if (StreamKind == 0) return false;
  if (ReadPlayTime) {
    LastGranule = StreamKind == 3 ? FindLastGranuleOf(AStream, TheoraSerial) : FindLastGranule(AStream);
    // The bit rate is that of an audio stream; a Theora stream has none.
    if (StreamKind != 3) {
      int32_t nominal = static_cast<int32_t>(GetDWordLE(VorbisHeader + 20));
      if (StreamKind == 1 && nominal != 0) {
        BitRateValue = MediaBitRate(nominal / 1000, 1000);
      } else {
        double d = Duration();
        double bytes = double(StreamSize32 - HeaderEnd);
        if (ExactBitRate) {
          bytes = 0;
          AStream.SetPosition(HeaderEnd);
          ogg::TOGGStream pages(&AStream);
          uint8_t h[27];
          int64_t before = AStream.GetPosition();
          while (pages.ReadPage(h, nullptr)) {
            int64_t after = AStream.GetPosition();
            bytes += double(after - before - 27 - h[26]);
            before = after;
          }
        }
        // Without a duration there is no bit rate to show (dividing by a
        // duration of 0 would fail the whole read of the file).
        BitRateValue = d > 0 ? MediaBitRate(bytes / d / 125.0, 1000) : 0;
      }
    }
  }
  return true;
}

double TMediaInfoOGG::Duration() const {
  switch (StreamKind) {
    case 1: {
      uint32_t rate = GetDWordLE(VorbisHeader + 12);
      // Without a last granule position the duration is not known: 0.
      return LastGranule > 0 && rate > 0 ? double(LastGranule) / rate : 0;
    }
    case 2: return LastGranule > 0 ? double(LastGranule) / 48000.0 : 0;
    case 4: {
      int32_t rate = MediaFitInt32(GetDWordLE(SpeexHeader + 36));
      return LastGranule > 0 && rate > 0 ? double(LastGranule) / rate : 0;
    }
    case 3: {
      // A Theora granule position is the last keyframe's number shifted by
      // the header's keyframe shift, plus the frames since that keyframe.
      // (Without this every Theora video had a duration of 0.)
      // From version 3.2.1 on it counts frames from 1, before from 0.
      const double fps = FramesPerSecond();
      if (LastGranule <= 0 || fps <= 0) return 0;
      const int shift = ((TheoraHeader[40] & 0x03) << 3) | (TheoraHeader[41] >> 5);
      const uint64_t g = static_cast<uint64_t>(LastGranule);
      const uint64_t frames = shift >= 63 ? g : (g >> shift) + (g & ((uint64_t{1} << shift) - 1));
      const bool countsFromOne =
          TheoraHeader[7] > 3 || (TheoraHeader[7] == 3 && (TheoraHeader[8] > 2 || (TheoraHeader[8] == 2 && TheoraHeader[9] >= 1)));
      return (double(frames) + (countsFromOne ? 0 : 1)) / fps;
    }
    default: return 0;
  }
}

int32_t TMediaInfoOGG::SampleRate() const {
  switch (StreamKind) {
    case 1: return MediaFitInt32(GetDWordLE(VorbisHeader + 12));
    case 2: return MediaFitInt32(GetDWordLE(OpusHeader + 12));
    case 4: return MediaFitInt32(GetDWordLE(SpeexHeader + 36));
    default: return 0;
  }
}

TAudioInfoChannels TMediaInfoOGG::Channels() const {
  int n = 0;
  switch (StreamKind) {
    case 1: n = VorbisHeader[11]; break;
    case 2: n = OpusHeader[9]; break;
    case 4: n = SpeexHeader[48]; break;
    default: return aicUnknown;
  }
  return n == 0 ? aicUnknown : n == 1 ? aicMono : n == 2 ? aicStereo : aicMultiChannel;
}

// The picture size (24-bit each); the frame is rounded up to whole 16-pixel
// macroblocks and is only the fallback of a header without a picture size.
// The frame less the picture offset is not the picture either: the offset
// places the picture in the frame and says nothing of the width left over on
// the other side, so a video 1366 pixels wide (86 macroblocks, offset 0)
// showed as 1376 wide.
int32_t TMediaInfoOGG::Width() const {
  const int32_t w = (int32_t(TheoraHeader[14]) << 16) | (int32_t(TheoraHeader[15]) << 8) | TheoraHeader[16];
  return w > 0 ? w : int32_t(GetWordBE(TheoraHeader + 10)) * 16 - TheoraHeader[20];
}
int32_t TMediaInfoOGG::Height() const {
  const int32_t h = (int32_t(TheoraHeader[17]) << 16) | (int32_t(TheoraHeader[18]) << 8) | TheoraHeader[19];
  return h > 0 ? h : int32_t(GetWordBE(TheoraHeader + 12)) * 16 - TheoraHeader[21];
}

double TMediaInfoOGG::FramesPerSecond() const {
  uint32_t num = GetDWordBE(TheoraHeader + 22), den = GetDWordBE(TheoraHeader + 26);
  return num > 0 && den > 0 ? double(num) / den : 0;
}
