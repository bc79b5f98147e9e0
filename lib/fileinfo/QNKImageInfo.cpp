#include "QNKImageInfo.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <set>

#include "QNKBasic.h"
#include "QNKExifReader.h"
#include "QNKFileFuncs.h"
#include "QNKFormats.h"
#include "QNKImageInfoIntern.h"
#include "QNKMediaInfoMP4.h"

using namespace imageinfo_detail;

namespace imageinfo_detail {

bool IsRegularFile(const std::string& AFileName) {
  struct stat st;
  return !AFileName.empty() && ::stat(AFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int32_t RoundI(double AValue) { return RoundHalfEvenToInt32(AValue); }

}  // namespace imageinfo_detail

namespace {

// The class name that the error text shows for an exception.
std::string ExceptionClassName(const std::exception& E) {
  if (dynamic_cast<const EFOpenError*>(&E)) return "EFOpenError";
  if (dynamic_cast<const EFCreateError*>(&E)) return "EFCreateError";
  if (dynamic_cast<const EWriteError*>(&E)) return "EWriteError";
  if (dynamic_cast<const EStreamError*>(&E)) return "EStreamError";
  if (dynamic_cast<const std::bad_alloc*>(&E)) return "EOutOfMemory";
  return "Exception";
}

const char* const kColorModels[18] = {
    "RGB",           "CMYK",     "HSV",          "Lab",      "YCbCr",         "YCC",
    "GrayScale",     "BlackAndWhite", "Palette", "TransparencyMask", "Bitmap", "Indexed",
    "MultiChannel",  "Duotone",  "CalibratedRGB", "WindowsColorSpace", "ProfileLinked", "ProfileEmbedded"};

}  // namespace

std::string ColorModelToStr(int32_t AColorModel) {
  if (AColorModel >= 1 && AColorModel <= 18) return kColorModels[AColorModel - 1];
  return "Unknown";
}

TImageInfo::TImageInfo(const std::string& AFileName) {
  Tag = 0;
  Clear();
  if (!AFileName.empty()) ReadFromFile(AFileName);
}

void TImageInfo::Clear() {
  FileName.clear();
  ResolutionUnit = resolutionUnitUnknown;
  Width = Height = 0;
  AspectRatioFactor = 0;
  AspectRatioStr.clear();
  ColorDepth = ColorModel = 0;
  Format = iifUnknow;
  ResolutionX = ResolutionY = 0;
  ImageCount = 0;
  Quality = 0;
  Error.clear();
}

bool TImageInfo::ReadByFormat(TImageInfoFormat AFormat, const std::string& AFileName) {
  switch (AFormat) {
    case iifJPG: return ReadJPEG(AFileName);
    case iifPNG: return ReadPNG(AFileName);
    case iifBMP: return ReadBMP(AFileName);
    case iifGIF: return ReadGIF(AFileName);
    case iifTIFF: return ReadTIFF(AFileName);
    case iifICO:
    case iifCUR: return ReadICO(AFileName);
    case iifPSD: return ReadPSD(AFileName);
    case iifTGA: return ReadTGA(AFileName);
    case iifWEBP: return ReadWEBP(AFileName);
    case iifPBM:
    case iifPGM:
    case iifPPM:
    case iifPAM:
    case iifPFM: return ReadPNM(AFileName);
    case iifICNS: return ReadICNS(AFileName);
    case iifMNG: return ReadMNG(AFileName);
    case iifJNG: return ReadJNG(AFileName);
    case iifJ2K: return ReadJPEG2000(AFileName);
    case iifJXL: return ReadJXL(AFileName);
    case iifXPM: return ReadXPM(AFileName);
    case iifXBM: return ReadXBM(AFileName);
    case iifAVIF:
    case iifHEIC:
    case iifHEIF:
    case iifCR3: return ReadHEIF(AFileName);
    default: return false;
  }
}

bool TImageInfo::ReadFromFile(const std::string& AFileName) {
  Clear();
  std::string ext = GetFileExtension(AFileName);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  // Only regular files are read: opening a FIFO blocks for ever, and the
  // readers that load a whole file (GIF, XBM) would never end on a device.
  if (!IsRegularFile(AFileName)) return false;
  FileName = AFileName;
  bool result = false;
  try {
    bool ran = true;
    if (ext == "JPG" || ext == "JPEG" || ext == "JPE" || ext == "JIF" || ext == "JFIF")
      result = ReadJPEG(AFileName);
    else if (ext == "PNG") result = ReadPNG(AFileName);
    else if (ext == "MNG") result = ReadMNG(AFileName);
    else if (ext == "JNG") result = ReadJNG(AFileName);
    else if (ext == "BMP" || ext == "DIP") result = ReadBMP(AFileName);
    else if (ext == "GIF") result = ReadGIF(AFileName);
    else if (ext == "TIFF" || ext == "TIF" || ext == "DNG" || ext == "CR2") result = ReadTIFF(AFileName);
    else if (ext == "ICO" || ext == "CUR") result = ReadICO(AFileName);
    else if (ext == "PSD" || ext == "PDD") result = ReadPSD(AFileName);
    else if (ext == "PBM" || ext == "PGM" || ext == "PPM" || ext == "PNM" || ext == "PAM" || ext == "PFM")
      result = ReadPNM(AFileName);
    else if (ext == "WEBP") result = ReadWEBP(AFileName);
    else if (ext == "ICNS") result = ReadICNS(AFileName);
    else if (ext == "TGA") result = ReadTGA(AFileName);
    else if (ext == "JP2" || ext == "J2K" || ext == "J2C" || ext == "JPC" || ext == "JPX" || ext == "JPM")
      result = ReadJPEG2000(AFileName);
    else if (ext == "JXL") result = ReadJXL(AFileName);
    else if (ext == "XBM") result = ReadXBM(AFileName);
    else if (ext == "XPM") result = ReadXPM(AFileName);
    else if (ext == "HEIF" || ext == "HEIC" || ext == "AVIF" || ext == "CR3") result = ReadHEIF(AFileName);
    else ran = false;
    TImageInfoFormat detected = iifUnknow;
    if (!ran || !result) {
      detected = DetectImageFormat(AFileName);
      if (detected != iifUnknow) result = ReadByFormat(detected, AFileName);
    }
    // A file that is no image (its first bytes name no format, no reader
    // recognised it) keeps nothing a reader copied before it refused the
    // file: an MP4 named x.heic kept the film's size, an inch and 4:3. A
    // damaged image of a known format keeps what its reader found before it
    // gave up (the size of a BMP whose extended header is cut short, the
    // first directory of a TIFF whose chain loops).
    if (!result && Format == iifUnknow && detected == iifUnknow) {
      Clear();
      FileName = AFileName;
    }
    if (Width >= 1 && Height >= 1) {
      AspectRatioFactor = double(std::max(Width, Height)) / double(std::min(Width, Height));
      AspectRatioStr = FormatAspectRatio(Width, Height, 2, true, ":");
    }
  } catch (const std::exception& E) {
    Error = "Error [" + ExceptionClassName(E) + "]: " + E.what();
  }
  return result;
}

TImageInfoFormat DetectImageFormat(const std::string& AFileName) {
  TFileStream fs(AFileName);
  if (fs.GetSize() < 15) return iifUnknow;
  uint8_t b[15];
  if (!fs.ReadExact(b, 15)) return iifUnknow;
  // Compares bytes from AFrom on with AText.
  auto eq = [&](size_t AFrom, const char* AText, size_t ALen) {
    return AFrom + ALen <= 15 && std::memcmp(b + AFrom, AText, ALen) == 0;
  };
  switch (b[0]) {
    case 0x00: {
      TImageInfoFormat r = iifUnknow;
      if (b[2] == 0x01) {
        if (eq(0, "\x00\x00\x01\x00", 4)) r = iifICO; else return r;
      } else if (b[2] == 0x02) {
        if (eq(0, "\x00\x00\x02\x00", 4)) r = iifCUR; else return r;
      }
      if (b[4] == 'j') {
        if (eq(0, "\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A", 12)) r = iifJ2K; else return r;
      } else if (b[4] == 'J') {
        if (eq(0, "\x00\x00\x00\x0C" "JXL \x0D\x0A\x87\x0A", 12)) r = iifJXL; else return r;
      }
      switch (b[8]) {
        case 'a': if (eq(4, "ftypavif", 8)) r = iifAVIF; break;
        case 'c': if (eq(4, "ftypcrx ", 8)) r = iifCR3; break;
        // As ReadHEIF names them: "heic" the HEIF format, "mif1" HEIC.
        case 'h': if (eq(4, "ftypheic", 8)) r = iifHEIF; break;
        case 'm': if (eq(4, "ftypmif1", 8)) r = iifHEIC; break;
        default: break;
      }
      return r;
    }
    case '!': return eq(0, "! XPM2", 6) ? iifXPM : iifUnknow;
    case '/': return eq(0, "/* XPM */", 9) ? iifXPM : iifUnknow;
    case '8': return eq(0, "8BPS", 4) ? iifPSD : iifUnknow;
    case 'B': return eq(0, "BM", 2) ? iifBMP : iifUnknow;
    case 'G': return (eq(0, "GIF8", 4) && (b[4] == '7' || b[4] == '9') && b[5] == 'a') ? iifGIF : iifUnknow;
    case 'I': return eq(0, "\x49\x49\x2A\x00", 4) ? iifTIFF : iifUnknow;
    case 'M': return eq(0, "\x4D\x4D\x00\x2A", 4) ? iifTIFF : iifUnknow;
    case 'P':
      switch (b[1]) {
        case '1': case '4': return iifPBM;
        case '2': case '5': return iifPGM;
        case '3': case '6': return iifPPM;
        case '7': return iifPAM;
        case 'F': case 'f': return iifPFM;
        default: return iifUnknow;
      }
    case 'R': return (eq(0, "RIFF", 4) && eq(8, "WEBP", 4)) ? iifWEBP : iifUnknow;
    case 'i': return eq(0, "icns", 4) ? iifICNS : iifUnknow;
    case 0x89: return eq(0, "\x89PNG\x0D\x0A\x1A\x0A", 8) ? iifPNG : iifUnknow;
    case 0x8A: return eq(0, "\x8AMNG\x0D\x0A\x1A\x0A", 8) ? iifMNG : iifUnknow;
    case 0x8B: return eq(0, "\x8BJNG\x0D\x0A\x1A\x0A", 8) ? iifJNG : iifUnknow;
    case 0xFF:
      if (b[1] == 0xD8) return iifJPG;
      if (b[1] == 0x0A) return iifJXL;
      return iifUnknow;
    default: return iifUnknow;
  }
}

// ---------------------------------------------------------------------------
// JPEG, JFIF, Exif

bool TImageInfo::ReadJPEG(const std::string& AFileName) {
  TFileStream fs(AFileName);
  const int64_t fileSize = fs.GetSize();
  const int64_t limit = fileSize - 8;
  fs.SetPosition(0);
  if (limit <= 0) return false;
  if (fs.ReadByte() != 0xFF || fs.ReadByte() != 0xD8) return false;
  uint8_t prefix = fs.ReadByte();
  // Skips N bytes forward; a length too small for its own segment header
  // never moves backwards, so the scan always advances.
  auto skip = [&](int64_t N) {
    if (N > 0) fs.Seek(N, soFromCurrent);
  };
  while (fs.GetPosition() < limit && prefix == 0xFF) {
    uint8_t marker = fs.ReadByte();
    // Fill bytes: the byte after a 0xFF is taken as the marker.
    while (marker == 0xFF && fs.GetPosition() < limit) marker = fs.ReadByte();
    if (marker >= 0xC0 && marker <= 0xC3) {
      skip(3);
      Height = fs.ReadWordBE();
      Width = fs.ReadWordBE();
      const int32_t components = fs.ReadByte();
      ColorDepth = components * 8;
      Format = iifJPG;
      ImageCount = 1;
      // A frame without pixels gives no estimate.
      if (Width > 0 && Height > 0)
        Quality = RoundI(double(fileSize) / (double(Width) * double(Height) / 1.7) * 100);
      return true;
    } else if (marker == 0xE0) {
      const int32_t len = fs.ReadWordBE();
      skip(7);
      const uint8_t unit = fs.ReadByte();
      if (ResolutionUnit == resolutionUnitUnknown) {
        if (unit == 1) ResolutionUnit = resolutionUnitInch;
        else if (unit == 2) ResolutionUnit = resolutionUnitCentimeter;
      }
      const int32_t xd = fs.ReadWordBE();
      if (ResolutionX == 0) ResolutionX = xd;
      const int32_t yd = fs.ReadWordBE();
      if (ResolutionY == 0) ResolutionY = yd;
      skip(len - 14);
      prefix = fs.ReadByte();
    } else if (marker == 0xE1) {
      const int64_t p = fs.GetPosition();
      const bool known = (ResolutionUnit == resolutionUnitInch || ResolutionUnit == resolutionUnitCentimeter) &&
                         ResolutionX != 0 && ResolutionX != 1;
      if (!known) {
        TExifReader exif;
        exif.ReadFromStream(fs, p + 2);
        if (exif.XResolution > 0) ResolutionX = RoundI(exif.XResolution);
        if (exif.YResolution > 0) ResolutionY = RoundI(exif.YResolution);
        if (exif.XResolution > 0 || exif.YResolution > 0) ResolutionUnit = exif.ResolutionUnitAsTResolutionUnit();
      }
      fs.SetPosition(p);
      const int32_t len = fs.ReadWordBE();
      skip(len - 2);
      prefix = fs.ReadByte();
    } else if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
      skip(1);
      prefix = fs.ReadByte();
    } else {
      const int32_t len = fs.ReadWordBE();
      skip(len - 2);
      prefix = fs.ReadByte();
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// PNG, MNG, JNG

bool TImageInfo::ReadPNG(const std::string& AFileName) {
  TFileStream fs(AFileName);
  const int64_t fileSize = fs.GetSize();
  if (fileSize < 20) return false;
  uint8_t sig[8];
  if (!fs.ReadExact(sig, 8) || std::memcmp(sig, "\x89PNG\x0D\x0A\x1A\x0A", 8) != 0) return false;
  int64_t pos = 8;
  for (;;) {
    fs.SetPosition(pos);
    uint8_t h[13];
    if (!fs.ReadExact(h, 8)) break;
    const uint32_t len = GetDWordBE(h);
    if (std::memcmp(h + 4, "IHDR", 4) == 0) {
      if (!fs.ReadExact(h, 13)) break;
      Width = MediaFitInt32(GetDWordBE(h));
      Height = MediaFitInt32(GetDWordBE(h + 4));
      const int32_t depth = h[8], type = h[9];
      switch (type) {
        case 0: ColorDepth = depth; ColorModel = 7; break;
        case 2: ColorDepth = depth * 3; ColorModel = 1; break;
        case 3: ColorDepth = depth; ColorModel = 9; break;
        case 4: ColorDepth = depth * 2; ColorModel = 7; break;
        case 6: ColorDepth = depth * 4; ColorModel = 1; break;
        default: ColorDepth = depth; break;
      }
    } else if (std::memcmp(h + 4, "pHYs", 4) == 0) {
      if (!fs.ReadExact(h, 9)) break;
      if (h[8] == 1) {
        ResolutionUnit = resolutionUnitInch;
        ResolutionX = RoundI(GetDWordBE(h) * 0.0254);
        ResolutionY = RoundI(GetDWordBE(h + 4) * 0.0254);
      }
    }
    const int64_t next = pos + int64_t(len) + 12;
    if (fileSize < next) break;
    pos = next;
  }
  if (Width >= 1 && Height >= 1) {
    ImageCount = 1;
    Format = iifPNG;
    return true;
  }
  return false;
}

bool TImageInfo::ReadMNG(const std::string& AFileName) {
  TFileStream fs(AFileName);
  uint8_t sig[8];
  if (!fs.ReadExact(sig, 8) || std::memcmp(sig, "\x8AMNG\x0D\x0A\x1A\x0A", 8) != 0) return false;
  fs.SetPosition(18);
  Width = fs.ReadWordBE();
  fs.SetPosition(22);
  Height = fs.ReadWordBE();
  fs.SetPosition(34);
  ImageCount = fs.ReadWordBE();
  if (Width > 0 && Height > 0) {
    Format = iifMNG;
    return true;
  }
  return false;
}

bool TImageInfo::ReadJNG(const std::string& AFileName) {
  TFileStream fs(AFileName);
  uint8_t sig[8];
  if (!fs.ReadExact(sig, 8) || std::memcmp(sig, "\x8BJNG\x0D\x0A\x1A\x0A", 8) != 0) return false;
  uint8_t d[24];  // offsets 8 to 31
  if (!fs.ReadExact(d, 24) || std::memcmp(d + 4, "JHDR", 4) != 0) return false;
  Width = MediaFitInt32(GetDWordBE(d + 8));
  Height = MediaFitInt32(GetDWordBE(d + 12));
  ColorDepth = d[17];
  switch (d[16]) {
    case 8: case 12: ColorModel = 7; break;
    case 10: case 14: ColorModel = 5; break;
    default: break;
  }
  ImageCount = 1;
  Quality = 100;
  if (Width > 0 && Height > 0) {
    Format = iifJNG;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// BMP, GIF

bool TImageInfo::ReadBMP(const std::string& AFileName) {
  TFileStream fs(AFileName);
  uint8_t fh[14];
  if (!fs.ReadExact(fh, 14) || GetWordLE(fh) != 0x4D42) return false;
  uint8_t ih[60];
  if (!fs.ReadExact(ih, 40)) return false;
  const uint32_t headerSize = GetDWordLE(ih);
  const int32_t w = static_cast<int32_t>(GetDWordLE(ih + 4));
  const int64_t h = static_cast<int32_t>(GetDWordLE(ih + 8));
  Width = w;
  Height = static_cast<int32_t>(static_cast<uint32_t>(h < 0 ? -h : h));
  ColorDepth = GetWordLE(ih + 14);
  Format = iifBMP;
  ImageCount = 1;
  Quality = 100;
  if (headerSize > 16) {
    const int32_t xppm = static_cast<int32_t>(GetDWordLE(ih + 24));
    const int32_t yppm = static_cast<int32_t>(GetDWordLE(ih + 28));
    if (xppm > 0) {
      ResolutionX = RoundI(xppm / 39.3701);
      ResolutionUnit = resolutionUnitInch;
    }
    if (yppm > 0) {
      ResolutionY = RoundI(yppm / 39.3701);
      ResolutionUnit = resolutionUnitInch;
    }
  }
  if (headerSize <= 40) {
    ColorModel = 1;
    return true;
  }
  if (!fs.ReadExact(ih + 40, 20)) return false;
  switch (GetDWordLE(ih + 56)) {
    case 0: ColorModel = 15; break;
    case 0x73524742: ColorModel = 1; break;
    case 0x57696E20: ColorModel = 16; break;
    case 0x4C494E4B: ColorModel = 17; break;
    case 0x4D424544: ColorModel = 18; break;
    default: break;
  }
  return true;
}

bool TImageInfo::ReadGIF(const std::string& AFileName) {
  TFileStream fs(AFileName);
  uint8_t h[13];
  if (!fs.ReadExact(h, 13)) return false;
  if (std::memcmp(h, "GIF89a", 6) != 0 && std::memcmp(h, "GIF87a", 6) != 0) return false;
  Width = GetWordLE(h + 6);
  Height = GetWordLE(h + 8);
  const uint8_t packed = h[10];
  ColorDepth = (packed & 7) + 1;
  if (packed & 0x80) fs.Seek(3 * (int64_t(1) << ((packed & 7) + 1)), soFromCurrent);
  // Counts image separators followed by a left position of 0 in the rest of
  // the file, read in blocks (the two last bytes of a block are carried over
  // so that a separator across a block boundary is seen).
  int32_t count = 0;
  std::string carry;
  std::vector<char> block(1 << 16);
  for (;;) {
    const int64_t got = fs.Read(block.data(), static_cast<int64_t>(block.size()));
    if (got <= 0) break;
    std::string buf = carry;
    buf.append(block.data(), static_cast<size_t>(got));
    for (size_t i = 0; i + 2 < buf.size(); ++i)
      if (buf[i] == 0x2C && buf[i + 1] == 0 && buf[i + 2] == 0) ++count;
    carry = buf.size() >= 2 ? buf.substr(buf.size() - 2) : buf;
  }
  ColorModel = 1;
  Quality = 100;
  ImageCount = count;
  if (Width > 0 && Height > 0) {
    Format = iifGIF;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// TIFF, DNG, CR2

namespace {

struct TTiffContext {
  TStream& S;
  bool BigEndian;
  std::set<int64_t> Visited;  // directories already read (SubIFDs may loop)
  int Depth = 0;
  uint16_t W16(const uint8_t* p) const { return BigEndian ? GetWordBE(p) : GetWordLE(p); }
  uint32_t W32(const uint8_t* p) const { return BigEndian ? GetDWordBE(p) : GetDWordLE(p); }
  uint16_t Read16() {
    uint8_t b[2] = {0, 0};
    S.Read(b, 2);
    return W16(b);
  }
  uint32_t Read32() {
    uint8_t b[4] = {0, 0, 0, 0};
    S.Read(b, 4);
    return W32(b);
  }
};

}  // namespace

static void ReadTIFFDirectory(TImageInfo& AInfo, TTiffContext& C, int64_t AOffset) {
  // A directory already read, or a chain of sub-directories deeper than
  // any real file has, is not read again.
  if (!C.Visited.insert(AOffset).second || C.Depth > 16) return;
  ++C.Depth;
  C.S.SetPosition(AOffset);
  const uint16_t count = C.Read16();
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t e[12];
    if (!C.S.ReadExact(e, 12)) break;
    const uint16_t tag = C.W16(e), type = C.W16(e + 2);
    const uint32_t cnt = C.W32(e + 4);
    const uint8_t* field = e + 8;
    int64_t value = 0;
    if (type == 3) {
      value = C.W16(field);
    } else if (type == 4) {
      value = C.W32(field);
    } else if (type == 5) {
      const int64_t keep = C.S.GetPosition();
      C.S.SetPosition(C.W32(field));
      const uint32_t num = C.Read32(), den = C.Read32();
      C.S.SetPosition(keep);
      value = den == 0 ? 0 : RoundI(double(num) / double(den));
    }
    switch (tag) {
      case 256: AInfo.Width = MediaFitInt32(uint64_t(value)); break;
      case 257: AInfo.Height = MediaFitInt32(uint64_t(value)); break;
      case 258:
        if (cnt == 1) {
          AInfo.ColorDepth = MediaFitInt32(uint64_t(value));
        } else {
          const uint64_t bytes = uint64_t(cnt) * ExifTypeSize(type);
          // Per-channel depths: a handful of 16-bit values; more than 256
          // channels are not counted.
          const uint32_t n = cnt > 256 ? 256 : cnt;
          uint8_t buf[512] = {0};
          if (bytes <= 4) {
            std::memcpy(buf, field, 4);
          } else {
            const int64_t keep = C.S.GetPosition();
            C.S.SetPosition(C.W32(field));
            C.S.Read(buf, int64_t(n) * 2);
            C.S.SetPosition(keep);
          }
          int32_t sum = 0;
          for (uint32_t k = 0; k < n; ++k) sum += C.W16(buf + 2 * k) & 0xFF;
          AInfo.ColorDepth += sum;
        }
        break;
      case 262:
        switch (value) {
          case 0: case 1: AInfo.ColorModel = 8; break;
          case 2: AInfo.ColorModel = 1; break;
          case 3: AInfo.ColorModel = 9; break;
          case 4: AInfo.ColorModel = 10; break;
          case 5: AInfo.ColorModel = 2; break;
          case 6: AInfo.ColorModel = 5; break;
          case 8: case 9: case 10: AInfo.ColorModel = 4; break;
          default: break;
        }
        break;
      case 282: AInfo.ResolutionX = MediaFitInt32(uint64_t(value)); break;
      case 283: AInfo.ResolutionY = MediaFitInt32(uint64_t(value)); break;
      case 296:
        if (value == 2) AInfo.ResolutionUnit = resolutionUnitInch;
        else if (value == 3) AInfo.ResolutionUnit = resolutionUnitCentimeter;
        break;
      case 330:
        // Only an offset that a SHORT, LONG or IFD entry gives is followed;
        // other types would point at the file header.
        if (type == 13) value = C.W32(field);
        if (cnt == 1 && value != 0 && (type == 3 || type == 4 || type == 13)) {
          const int64_t keep = C.S.GetPosition();
          ReadTIFFDirectory(AInfo, C, value);
          C.S.SetPosition(keep);
        }
        break;
      default: break;
    }
  }
  --C.Depth;
}

bool TImageInfo::ReadTIFF(const std::string& AFileName) {
  Width = Height = ColorDepth = ResolutionX = ResolutionY = 0;
  ResolutionUnit = resolutionUnitUnknown;
  TFileStream fs(AFileName);
  uint8_t h[8];
  if (!fs.ReadExact(h, 8)) return false;
  TTiffContext c{fs, false, {}, 0};
  if (std::memcmp(h, "\x49\x49\x2A\x00", 4) == 0)
    c.BigEndian = false;
  else if (std::memcmp(h, "\x4D\x4D\x00\x2A", 4) == 0)
    c.BigEndian = true;
  else
    return false;
  const uint32_t first = c.W32(h + 4);
  ReadTIFFDirectory(*this, c, first);
  // The chain of further directories follows the first directory's entries.
  fs.SetPosition(first);
  const uint16_t firstCount = c.Read16();
  fs.SetPosition(int64_t(first) + 2 + int64_t(firstCount) * 12);
  uint32_t next = c.Read32();
  ImageCount = 1;
  // A chain whose next offset leads back to a directory already counted
  // loops: the file is damaged, so the read fails (as after 100000
  // directories), but it stops at the repeated directory rather than walking
  // the loop 100000 times. The fields of the first directory stay.
  std::set<int64_t> chain{int64_t(first)};
  while (next != 0) {
    if (!chain.insert(next).second) return false;
    fs.SetPosition(next);
    const uint16_t count = c.Read16();
    fs.Seek(int64_t(count) * 12, soFromCurrent);
    next = c.Read32();
    ++ImageCount;
    if (ImageCount > 100000) return false;
  }
  if (Width >= 1 && Height >= 1) {
    Format = iifTIFF;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// PSD, PNM family, WEBP, TGA

bool TImageInfo::ReadPSD(const std::string& AFileName) {
  TFileStream fs(AFileName);
  if (fs.GetSize() < 26) return false;
  uint8_t h[26];
  if (!fs.ReadExact(h, 26) || std::memcmp(h, "8BPS", 4) != 0) return false;
  Height = MediaFitInt32(GetDWordBE(h + 14));
  Width = MediaFitInt32(GetDWordBE(h + 18));
  ColorDepth = GetWordBE(h + 22);
  switch (GetWordBE(h + 24)) {
    case 0: ColorModel = 11; break;
    case 1: ColorModel = 7; break;
    case 2: ColorModel = 12; break;
    case 3: ColorModel = 1; break;
    case 4: ColorModel = 2; break;
    case 7: ColorModel = 13; break;
    case 8: ColorModel = 14; break;
    case 9: ColorModel = 4; break;
    default: break;
  }
  ImageCount = 1;
  Format = iifPSD;
  return true;
}

bool TImageInfo::ReadPNM(const std::string& AFileName) {
  TFileStream fs(AFileName);
  if (fs.GetSize() < 8) return false;
  uint8_t m[2];
  if (!fs.ReadExact(m, 2) || m[0] != 'P') return false;
  TImageInfoFormat fmt;
  switch (m[1]) {
    case '1': case '4': fmt = iifPBM; break;
    case '2': case '5': fmt = iifPGM; break;
    case '3': case '6': fmt = iifPPM; break;
    case '7': fmt = iifPAM; break;
    case 'F': case 'f': fmt = iifPFM; break;
    default: return false;
  }
  std::string text = fs.ReadStr(257);
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  if (text.find('#') != std::string::npos) {
    TStrArray lines;
    ExplodeLines(lines, text);
    for (std::string& l : lines) {
      const size_t hash = l.find('#');
      if (hash != std::string::npos) l = Trim(l.substr(0, hash));
    }
    text = Implode(lines, " ");
  }
  text = Trim(text);
  text = StrReplace(text, "\t", " ");
  text = StrReplace(text, "\n", " ");
  text = StrReplace(text, "\r", " ");
  text = StrReplace(text, "  ", " ");
  TStrArray pieces;
  Explode(pieces, " ", text);
  int32_t w0 = 0;
  std::string prev;
  for (const std::string& p : pieces) {
    const bool isNum = !p.empty() && StrToIntDef(p, 0) == StrToIntDef(p, 1);
    const int32_t v = isNum ? StrToIntDef(p, 0) : 0;
    if (isNum) {
      if (prev == "WIDTH") Width = v;
      else if (prev == "HEIGHT") Height = v;
      else if (prev == "DEPTH") ColorDepth = v;
      if (Width == 0) Width = v;
      else if (Height == 0) Height = v;
      else if (w0 == 0) w0 = v;
    }
    prev = p;
  }
  if (ColorDepth == 0) {
    switch (fmt) {
      case iifPBM: ColorDepth = 1; break;
      case iifPGM: ColorDepth = w0 >= 256 ? 16 : 8; break;
      case iifPPM: ColorDepth = w0 >= 256 ? 32 : 24; break;
      case iifPAM: ColorDepth = 32; break;
      default: ColorDepth = m[1] == 'F' ? 24 : 1; break;
    }
  }
  switch (fmt) {
    case iifPBM: ColorModel = 8; break;
    case iifPGM: ColorModel = 7; break;
    case iifPPM: ColorModel = 1; break;
    case iifPFM: ColorModel = m[1] == 'F' ? 1 : 7; break;
    default: break;
  }
  Format = fmt;
  ImageCount = 1;
  Quality = 100;
  return true;
}

bool TImageInfo::ReadWEBP(const std::string& AFileName) {
  TFileStream fs(AFileName);
  if (fs.GetSize() < 32) return false;
  uint8_t h[32];
  if (!fs.ReadExact(h, 32)) return false;
  if (std::memcmp(h, "RIFF", 4) != 0 || GetDWordLE(h + 4) == 0 || std::memcmp(h + 8, "WEBP", 4) != 0)
    return false;
  if (std::memcmp(h + 12, "VP8X", 4) == 0) {
    Width = int32_t(h[24] | (h[25] << 8) | (h[26] << 16)) + 1;
    Height = int32_t(h[27] | (h[28] << 8) | (h[29] << 16)) + 1;
  } else if (std::memcmp(h + 12, "VP8 ", 4) == 0) {
    Width = GetWordLE(h + 26) & 0x3FFF;
    Height = GetWordLE(h + 28) & 0x3FFF;
    ColorModel = 5;
  } else if (std::memcmp(h + 12, "VP8L", 4) == 0) {
    const uint32_t bits = GetDWordLE(h + 21);
    Width = int32_t(bits & 0x3FFF) + 1;
    Height = int32_t((bits >> 14) & 0x3FFF) + 1;
    ColorModel = 1;
  } else {
    return false;
  }
  ColorDepth = 24;
  Quality = 100;
  Format = iifWEBP;
  ImageCount = 1;
  return true;
}

bool TImageInfo::ReadTGA(const std::string& AFileName) {
  TFileStream fs(AFileName);
  uint8_t h[18];
  if (!fs.ReadExact(h, 18)) return false;
  // The format has no signature, but its header allows few values: a colour
  // map type of 0 or 1, a known image type, a colour map entry size and a
  // pixel depth the format defines, and a picture of at least one pixel.
  // Without these checks every file named x.tga read as a TGA (a PNG as one
  // of 18505 x 21060 pixels), and the detection by content never ran.
  const uint8_t mapEntryBits = h[7];
  const uint8_t depth = h[16];
  const bool knownType = h[2] == 1 || h[2] == 2 || h[2] == 3 || h[2] == 9 || h[2] == 10 || h[2] == 11 ||
                         h[2] == 32 || h[2] == 33;
  const bool knownMapEntry = mapEntryBits == 0 || mapEntryBits == 15 || mapEntryBits == 16 ||
                             mapEntryBits == 24 || mapEntryBits == 32;
  const bool knownDepth = depth == 1 || depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  if (h[1] > 1 || !knownType || !knownMapEntry || !knownDepth || GetWordLE(h + 12) == 0 || GetWordLE(h + 14) == 0)
    return false;
  Width = GetWordLE(h + 12);
  Height = GetWordLE(h + 14);
  ColorDepth = h[16];
  Format = iifTGA;
  ImageCount = 1;
  Quality = 100;
  switch (h[2]) {
    case 1: case 9: case 32: case 33: ColorModel = 9; break;
    case 2: case 10: ColorModel = 1; break;
    case 3: case 11: ColorModel = 7; break;
    default: break;
  }
  return true;
}
