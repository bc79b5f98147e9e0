// The readers of TImageInfo for icons (ICO, CUR, ICNS), box-structured
// formats (JPEG 2000, JPEG XL, and HEIF, HEIC, AVIF and CR3 through the ISO
// base media reader) and text formats (XBM, XPM).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "QNKBasic.h"
#include "QNKImageInfo.h"
#include "QNKImageInfoIntern.h"
#include "QNKMediaInfoMP4.h"

using namespace imageinfo_detail;

namespace {

// Largest text that the XBM reader loads: the reader takes the whole file as
// text, and any file named .xbm (a disk image, say) would be loaded whole
// into memory. The defines stand at the top of real files; defines beyond
// the first 32 MiB are not seen.
constexpr int64_t kMaxXBMBytes = 32 << 20;
// Elements of an ICNS file walked at most.
constexpr size_t kMaxICNSElements = 100000;
// Boxes walked at most by the JPEG 2000 and JPEG XL readers.
constexpr int kMaxBoxes = 100000;

// Bits of a pixel format: the depths that a pixel format can name; any other
// depth counts as a custom format (0).
int32_t PixelFormatBits(int32_t ABits) {
  switch (ABits) {
    case 1: case 4: case 8: case 15: case 16: case 24: case 32: return ABits;
    default: return 0;
  }
}

// Bits per pixel of a PNG image of the given depth and colour type.
int32_t PNGBits(int32_t ADepth, int32_t AType) {
  switch (AType) {
    case 2: return ADepth * 3;
    case 4: return ADepth * 2;
    case 6: return ADepth * 4;
    default: return ADepth;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// ICO, CUR: the icon directory and the header of each image's data.

namespace {
bool ReadICODirectory(TImageInfo& AInfo, const std::string& AFileName, TImageInfoFormat ADetected);
}  // namespace

bool TImageInfo::ReadICO(const std::string& AFileName) {
  const TImageInfoFormat detected = DetectImageFormat(AFileName);
  if (detected != iifICO && detected != iifCUR) return false;
  // Any failure while loading the icon counts as "not an icon".
  try {
    return ReadICODirectory(*this, AFileName, detected);
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

bool ReadICODirectory(TImageInfo& AInfo, const std::string& AFileName, TImageInfoFormat ADetected) {
  TFileStream fs(AFileName);
  const int64_t fileSize = fs.GetSize();
  uint8_t h[6];
  if (!fs.ReadExact(h, 6)) return false;
  const int32_t count = GetWordLE(h + 4);
  if (count == 0 || int64_t(count) * 16 + 6 > fileSize) return false;
  std::vector<uint8_t> dir(size_t(count) * 16);
  if (!fs.ReadExact(dir.data(), int64_t(dir.size()))) return false;
  int best = -1, bestW = -1, bestH = 0, bestBits = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = dir.data() + i * 16;
    const uint32_t size = GetDWordLE(e + 8), offset = GetDWordLE(e + 12);
    // Every image must lie inside the file, as loading the icon needs it.
    if (size < 8 || uint64_t(offset) + size > uint64_t(fileSize)) return false;
    int32_t w = e[0] == 0 ? 256 : e[0];
    int32_t hgt = e[1] == 0 ? 256 : e[1];
    int32_t bits = 0;
    uint8_t d[26];
    fs.SetPosition(offset);
    const int64_t got = fs.Read(d, 26);
    if (got >= 26 && std::memcmp(d, "\x89PNG\x0D\x0A\x1A\x0A", 8) == 0) {
      w = MediaFitInt32(GetDWordBE(d + 16));
      hgt = MediaFitInt32(GetDWordBE(d + 20));
      bits = PNGBits(d[24], d[25]);
    } else if (got >= 16 && GetDWordLE(d) >= 12) {
      // A device-independent bitmap header: the colour and mask halves
      // stand one above the other, so the size is the directory's.
      bits = GetWordLE(d + 14);
    } else {
      return false;
    }
    if (w > bestW) {
      best = i;
      bestW = w;
      bestH = hgt;
      bestBits = bits;
    }
  }
  if (best < 0) return false;
  AInfo.Width = bestW;
  AInfo.Height = bestH;
  AInfo.ColorDepth = PixelFormatBits(bestBits);
  AInfo.Format = ADetected;
  AInfo.ImageCount = count;
  AInfo.Quality = 100;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// ICNS

namespace {

struct TChunkICNS {
  std::string ChunkType;
  int64_t Offset = 0;
};
using TChunkListICNS = std::vector<TChunkICNS>;

struct TICNSType {
  const char* Type;
  int32_t W, H, Bits;
  bool Embedded;
};

const TICNSType kICNSTypes[] = {
    {"ICON", 32, 32, 1, false},    {"ICN#", 32, 32, 1, false},    {"icm#", 16, 12, 1, false},
    {"icm4", 16, 12, 4, false},    {"icm8", 16, 12, 8, false},    {"ics#", 16, 16, 1, false},
    {"ics4", 16, 16, 4, false},    {"ics8", 16, 16, 8, false},    {"icl4", 32, 32, 4, false},
    {"icl8", 32, 32, 8, false},    {"ich#", 48, 48, 1, false},    {"ich4", 48, 48, 4, false},
    {"ich8", 48, 48, 8, false},    {"is32", 16, 16, 24, false},   {"il32", 32, 32, 24, false},
    {"ih32", 48, 48, 24, false},   {"it32", 128, 128, 24, false}, {"s8mk", 16, 16, 8, false},
    {"l8mk", 32, 32, 8, false},    {"h8mk", 48, 48, 8, false},    {"t8mk", 128, 128, 8, false},
    {"icp4", 16, 16, 0, true},     {"icp5", 32, 32, 0, true},     {"icp6", 48, 48, 0, true},
    {"ic04", 16, 16, 0, true},     {"ic05", 32, 32, 0, true},     {"ic07", 128, 128, 0, true},
    {"ic08", 256, 256, 0, true},   {"ic09", 512, 512, 0, true},   {"ic10", 1024, 1024, 0, true},
    {"ic11", 32, 32, 0, true},     {"ic12", 64, 64, 0, true},     {"ic13", 256, 256, 0, true},
    {"ic14", 512, 512, 0, true},   {"icsb", 18, 18, 0, true},     {"icsB", 36, 36, 0, true},
    {"sb24", 24, 24, 0, true},     {"SB24", 48, 48, 0, true},
};

}  // namespace

bool TImageInfo::ReadICNS(const std::string& AFileName) {
  if (!IsRegularFile(AFileName)) return false;
  TFileStream fs(AFileName);
  const int64_t fileSize = fs.GetSize();
  if (fileSize < 16) return false;
  uint8_t h[16];
  if (!fs.ReadExact(h, 16) || std::memcmp(h, "icns", 4) != 0) return false;
  TChunkListICNS chunks;
  if (std::memcmp(h + 8, "TOC ", 4) == 0) {
    const uint32_t tocLen = GetDWordBE(h + 12);
    const int64_t n = tocLen >= 8 ? (int64_t(tocLen) - 8) / 8 : 0;
    int64_t elementOffset = 8 + int64_t(tocLen);
    fs.SetPosition(16);
    for (int64_t i = 0; chunks.size() < kMaxICNSElements; ++i) {
      uint8_t e[8];
      if (!fs.ReadExact(e, 8)) break;
      chunks.push_back({std::string(reinterpret_cast<const char*>(e), 4), elementOffset});
      elementOffset += GetDWordBE(e + 4);
      if (i + 1 >= n || fs.Remaining() < 8) break;
    }
  } else {
    int64_t pos = 8;
    while (chunks.size() < kMaxICNSElements) {
      fs.SetPosition(pos);
      uint8_t e[8];
      if (!fs.ReadExact(e, 8)) break;
      chunks.push_back({std::string(reinterpret_cast<const char*>(e), 4), pos});
      const uint32_t len = GetDWordBE(e + 4);
      // An element shorter than its own header would be met again.
      if (len < 8) break;
      pos += len;
      if (pos >= fileSize) break;
    }
  }
  for (const TChunkICNS& c : chunks) {
    const TICNSType* t = nullptr;
    for (const TICNSType& k : kICNSTypes)
      if (c.ChunkType == k.Type) t = &k;
    if (!t) continue;
    int32_t bits = t->Bits;
    if (t->Embedded && t->W > 0 && c.Offset + 40 < fileSize) {
      uint8_t d[31];
      fs.SetPosition(c.Offset + 8);
      if (fs.ReadExact(d, 31) && std::memcmp(d, "\x89PNG\x0D\x0A\x1A\x0A", 8) == 0) {
        const int32_t type = d[25];
        bits = PNGBits(d[24], type);
        if (type == 0 || type == 4) ColorModel = 7;
        else if (type == 2 || type == 3 || type == 6) ColorModel = 1;
      }
    }
    Width = std::max(Width, t->W);
    Height = std::max(Height, t->H);
    ColorDepth = std::max(ColorDepth, bits);
    if (t->W > 0 && t->H > 0) ++ImageCount;
  }
  Format = iifICNS;
  return true;
}

// ---------------------------------------------------------------------------
// JPEG 2000

bool TImageInfo::ReadJPEG2000(const std::string& AFileName) {
  TFileStream fs(AFileName);
  const int64_t fileSize = fs.GetSize();
  if (fileSize < 20) return false;
  uint8_t sig[12];
  if (!fs.ReadExact(sig, 12) ||
      std::memcmp(sig, "\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A", 12) != 0)
    return false;
  int brand = 0;
  int boxes = 0;
  // Reads the resolution of a "res " box whose content starts at the
  // current position (its first inner box is used).
  auto readRes = [&]() -> bool {
    uint8_t r[18];
    if (!fs.ReadExact(r, 18)) return false;
    const double vn = GetWordBE(r + 8), vd = GetWordBE(r + 10), hn = GetWordBE(r + 12), hd = GetWordBE(r + 14);
    const int ve = r[16], he = r[17];
    // A denominator of 0 gives no resolution (0), not the division by zero
    // that an infinite or undefined number of dots per inch would be.
    ResolutionX = hd == 0 ? 0 : RoundI(std::pow(10.0, he) * hn / hd / 39.3701);
    ResolutionY = vd == 0 ? 0 : RoundI(std::pow(10.0, ve) * vn / vd / 39.3701);
    ResolutionUnit = resolutionUnitInch;
    return true;
  };
  // Walks the boxes from the current position on (not bounded by the
  // parent box); AMode 0 "jp2h", 1 "mhdr", 2 "page".
  auto walk = [&](int AMode) -> bool {
    int64_t t = fs.GetPosition();
    while (++boxes < kMaxBoxes) {
      fs.SetPosition(t);
      uint8_t b[14];
      if (!fs.ReadExact(b, 8)) return false;
      const uint32_t len = GetDWordBE(b);
      const std::string type(reinterpret_cast<const char*>(b + 4), 4);
      if (type == "res " && AMode != 1) {
        if (!readRes()) return false;
      } else if (type == "ihdr" && AMode != 2) {
        if (!fs.ReadExact(b, 14)) return false;
        Height = MediaFitInt32(GetDWordBE(b));
        Width = MediaFitInt32(GetDWordBE(b + 4));
        if (b[10] != 0xFF) ColorDepth = (b[10] & 0x7F) + 1;
      } else if (type == "colr" && AMode == 0) {
        if (!fs.ReadExact(b, 7)) return false;
        if (b[0] == 1) {
          switch (GetDWordBE(b + 3)) {
            case 16: ColorModel = 1; break;
            case 17: ColorModel = 7; break;
            case 18: ColorModel = 6; break;
            default: break;
          }
        }
      } else if (type == "phdr" && AMode == 2) {
        if (!fs.ReadExact(b, 14)) return false;
        Height = MediaFitInt32(GetDWordBE(b + 2));
        Width = MediaFitInt32(GetDWordBE(b + 6));
      }
      // Only a length of 0 ends the walk: a length of 1 to 7 still moves it
      // on, so no box is met twice.
      if (len == 0 || fileSize < t + int64_t(len) + 8) break;
      t += len;
    }
    return true;
  };
  int64_t s = 12;
  while (++boxes < kMaxBoxes) {
    fs.SetPosition(s);
    uint8_t b[12];
    if (!fs.ReadExact(b, 8)) return false;
    const uint32_t len = GetDWordBE(b);
    const std::string type(reinterpret_cast<const char*>(b + 4), 4);
    if (type == "ftyp") {
      if (!fs.ReadExact(b, 12)) return false;
      if (std::memcmp(b, "jp2 ", 4) == 0) brand = 1;
      else if (std::memcmp(b, "jpx ", 4) == 0) brand = 2;
      else if (std::memcmp(b, "jpm ", 4) == 0) brand = 6;
      else return false;
    } else if (type == "jp2h") {
      if (!walk(0)) return false;
    } else if (type == "mhdr") {
      if (!fs.ReadExact(b, 4)) return false;
      ImageCount = MediaFitInt32(GetDWordBE(b));
      // The boxes behind the page-collection header hold the image header.
      if (len > 0 && fileSize >= s + int64_t(len) + 8) {
        fs.SetPosition(s + len);
        if (!walk(1)) return false;
      }
    } else if (type == "page") {
      if (!walk(2)) return false;
    }
    if (len == 0 || fileSize < s + int64_t(len) + 8) break;
    s += len;
  }
  if (Width >= 1 && Height >= 1) {
    if (brand == 1 || brand == 2) ImageCount = 1;
    Quality = 100;
    Format = iifJ2K;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// JPEG XL

namespace {

// Bits of a JPEG XL code stream, least significant bit first.
class TJXLBits {
 public:
  explicit TJXLBits(const std::vector<uint8_t>& AData) : FData(AData) {}
  bool Ok() const { return FOk; }
  uint32_t Read(int ACount) {
    uint32_t v = 0;
    for (int i = 0; i < ACount; ++i) {
      const size_t byte = FPos >> 3;
      if (byte >= FData.size()) {
        FOk = false;
        return 0;
      }
      v |= uint32_t((FData[byte] >> (FPos & 7)) & 1) << i;
      ++FPos;
    }
    return v;
  }
  // The size coding of the size header: a 2-bit selector chooses 9, 13, 18
  // or 30 bits.
  uint32_t ReadSizeU32() {
    static const int kBits[4] = {9, 13, 18, 30};
    return Read(kBits[Read(2)]) + 1;
  }

 private:
  const std::vector<uint8_t>& FData;
  size_t FPos = 0;
  bool FOk = true;
};

// Width and height from the size header that follows the signature 0xFF 0x0A.
bool DecodeJXLSize(const std::vector<uint8_t>& AHeader, int32_t& AWidth, int32_t& AHeight) {
  TJXLBits b(AHeader);
  uint64_t h, w = 0;
  const bool small = b.Read(1) != 0;
  if (small)
    h = (uint64_t(b.Read(5)) + 1) * 8;
  else
    h = b.ReadSizeU32();
  const uint32_t ratio = b.Read(3);
  if (ratio == 0) {
    if (small)
      w = (uint64_t(b.Read(5)) + 1) * 8;
    else
      w = b.ReadSizeU32();
  } else {
    static const uint32_t kNum[8] = {0, 1, 12, 4, 3, 16, 5, 2};
    static const uint32_t kDen[8] = {1, 1, 10, 3, 2, 9, 4, 1};
    w = h * kNum[ratio] / kDen[ratio];
  }
  if (!b.Ok() || w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  AWidth = static_cast<int32_t>(w);
  AHeight = static_cast<int32_t>(h);
  return true;
}

}  // namespace

bool TImageInfo::ReadJXL(const std::string& AFileName) {
  TFileStream fs(AFileName);
  const int64_t fileSize = fs.GetSize();
  if (fileSize <= 9) return false;
  const uint8_t first = fs.ReadByte();
  int64_t codeStream = -1;
  if (first == 0xFF) {
    codeStream = 0;
  } else if (first == 0x00) {
    int64_t s = 0;
    for (int n = 0; n < kMaxBoxes && codeStream < 0; ++n) {
      fs.SetPosition(s);
      uint8_t b[12];
      if (!fs.ReadExact(b, 8)) return false;
      const uint32_t len = GetDWordBE(b);
      if (std::memcmp(b + 4, "ftyp", 4) == 0) {
        if (!fs.ReadExact(b, 12) || std::memcmp(b, "jxl ", 4) != 0) return false;
      } else if (std::memcmp(b + 4, "jxlc", 4) == 0) {
        codeStream = fs.GetPosition();
        break;
      } else if (std::memcmp(b + 4, "jxlp", 4) == 0) {
        // A partial code stream box: a 4-byte index precedes the data; the
        // first one holds the start of the code stream. Without it a JPEG XL
        // file whose code stream is split into parts (as cjxl writes files
        // with metadata) was not recognised.
        codeStream = fs.GetPosition() + 4;
        break;
      }
      // Only a length of 0 ends the walk (a length of 1 to 7 still moves on).
      if (len > 0 && fileSize >= s + int64_t(len) + 8)
        s += len;
      else
        return false;
    }
    if (codeStream < 0) return false;
  } else {
    return false;
  }
  fs.SetPosition(codeStream);
  uint8_t sig[2];
  if (!fs.ReadExact(sig, 2) || sig[0] != 0xFF || sig[1] != 0x0A) return false;
  std::vector<uint8_t> header(16, 0);
  const int64_t got = fs.Read(header.data(), 16);
  header.resize(static_cast<size_t>(got > 0 ? got : 0));
  int32_t w = 0, h = 0;
  if (DecodeJXLSize(header, w, h)) {
    Width = w;
    Height = h;
  }
  if (Width > 0 && Height > 0) {
    ImageCount = 1;
    Format = iifJXL;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// XBM, XPM

bool TImageInfo::ReadXBM(const std::string& AFileName) {
  TFileStream fs(AFileName);
  const std::string text = fs.ReadStr(kMaxXBMBytes);
  TStrArray lines;
  ExplodeLines(lines, text);
  if (lines.size() < 3) return false;
  for (const std::string& raw : lines) {
    const std::string line = Trim(raw);
    if (line.rfind("#define ", 0) != 0) continue;
    const std::string rest = line.substr(8);
    const size_t blank = rest.find(' ');
    if (blank == std::string::npos) continue;
    const std::string name = rest.substr(0, blank);
    int32_t value;
    if (!TryStrToInt(rest.substr(blank + 1), value)) continue;
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, "width") == 0) {
      if (Width == 0) Width = value;
      ++ImageCount;
    } else if (name.size() >= 6 && name.compare(name.size() - 6, 6, "height") == 0) {
      if (Height == 0) Height = value;
    }
  }
  if (ImageCount > 0 && Height > 0) {
    ColorDepth = 1;
    ColorModel = 8;
    Quality = 100;
    Format = iifXBM;
    return true;
  }
  return false;
}

bool TImageInfo::ReadXPM(const std::string& AFileName) {
  TFileStream fs(AFileName);
  const std::string text = fs.ReadStr(7500);
  TStrArray lines;
  ExplodeLines(lines, text);
  if (lines.size() < 3) return false;
  int32_t w = 0, h = 0, n = 0;
  bool hexColor = false, hsvColor = false, transparency = false;
  auto toInt = [](const std::string& AText, int32_t& AValue) { return TryStrToInt(AText, AValue); };
  if (lines[0].rfind("#define ", 0) == 0) {
    for (const std::string& line : lines) {
      if (line.rfind("#define ", 0) != 0) continue;
      const size_t b1 = line.find(' ');
      const size_t b2 = line.find(' ', b1 + 1);
      if (b2 == std::string::npos) continue;
      const std::string name = Trim(line.substr(b1 + 1, b2 - b1 - 1));
      int32_t v;
      if (!toInt(Trim(line.substr(b2 + 1)), v)) continue;
      if (name == "XFACE_width") w = v;
      else if (name == "XFACE_ncolors") n = v;
      else if (name == "XFACE_height") h = v;
    }
    hexColor = text.find("\"#") != std::string::npos;
  } else if (lines[0] == "! XPM2") {
    TStrArray p;
    Explode(p, " ", lines[1]);
    if (p.size() < 4) return false;
    int32_t v;
    if (toInt(p[0], v)) w = v;
    if (toInt(p[1], v)) h = v;
    if (toInt(p[2], v)) n = v;
    for (int64_t i = 2; i < int64_t(n) + 2 && i < int64_t(lines.size()); ++i) {
      TStrArray c;
      Explode(c, " ", lines[size_t(i)]);
      if (c.size() > 2 && !c[2].empty() && c[2][0] == '#') hexColor = true;
    }
  } else if (lines[0] == "/* XPM */") {
    const TCharSet trimSet(" \",");
    size_t header = 0;
    for (size_t i = 1; i < lines.size() && header == 0; ++i) {
      if (lines[i].empty() || lines[i][0] != '"') continue;
      TStrArray p;
      Explode(p, " ", TrimCharSet(lines[i], trimSet));
      if (p.size() > 3) {
        header = i;
        int32_t v;
        if (toInt(p[0], v)) w = v;
        if (toInt(p[1], v)) h = v;
        if (toInt(p[2], v)) n = v;
      }
    }
    if (header == 0) return false;
    int32_t counted = 0;
    for (size_t i = header + 1; i < lines.size() && counted < n; ++i) {
      std::string line = lines[i];
      if (line.size() <= 2 || line[0] == '/') continue;  // extends the walk
      if (line[1] == ' ' && line[2] == ' ') line[1] = 'x';
      TStrArray p;
      Explode(p, " ", RemoveDoubleSpaces(line.substr(1)));
      if (p.size() <= 2 || p[2].size() <= 1) break;
      const std::string& c = p[2];
      if (c[0] == '#') hexColor = true;
      else if (c[0] == '%') hsvColor = true;
      else if (c.size() >= 4) {
        std::string head = c.substr(0, 4);
        for (char& ch : head)
          if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
        if (head == "NONE") transparency = true;
      }
      ++counted;
    }
  }
  if (w > 0 && h > 0) {
    Width = w;
    Height = h;
    ColorModel = hsvColor ? 3 : (hexColor ? 1 : 9);
    if (hsvColor || hexColor) ColorDepth = transparency ? 32 : 24;
    ImageCount = 1;
    Quality = 100;
    Format = iifXPM;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// HEIF, HEIC, AVIF, CR3

bool TImageInfo::ReadHEIF(const std::string& AFileName) {
  if (!IsRegularFile(AFileName)) return false;
  TMediaInfoMP4 mp4;
  mp4.ReadMetaData = false;
  if (!mp4.ReadFromFile(AFileName)) return false;
  const std::string& b = mp4.MajorBrand;
  // The program's formats name the brands this way round: the HEVC brands
  // ("heic" and its kin) are its HEIF format, the general image brands
  // ("mif1", "msf1") its HEIC format. The names are the program's, kept as
  // its users and its saved lists know them.
  TImageInfoFormat format = iifUnknow;
  if (b == "msf1" || b == "mif1")
    format = iifHEIC;
  else if (b == "hevx" || b == "hevs" || b == "hevm" || b == "hevc" || b == "heix" || b == "heis" || b == "heim" ||
           b == "heic")
    format = iifHEIF;
  else if (b == "crx ") format = iifCR3;
  else if (b == "avif") format = iifAVIF;
  // Any other brand is no image of these formats: an MP4 or MOV film named
  // x.heic was reported as an image read successfully with no format, and
  // then, refused, still kept the film's size, an inch and its aspect ratio.
  // The brand is tested before anything is taken.
  if (format == iifUnknow) return false;
  Format = format;
  Width = mp4.Width;
  Height = mp4.Height;
  ImageCount = mp4.ImageCount;
  ColorDepth = mp4.ColorDepth;
  ResolutionX = mp4.ResolutionX;
  ResolutionY = mp4.ResolutionY;
  ResolutionUnit = resolutionUnitInch;
  return true;
}
