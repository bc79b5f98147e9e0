// Byte arrays: texts, hexadecimal notation, streams; decoding of texts that
// start with a byte-order mark; keywords of the font-style and sorting-order
// enumerations.
#include "QNKByteArrays.h"

#include "QNKBasic.h"

void HexStrToBytes(TByteArr& ABytes, const std::string& AHex, const std::string& ASeparator) {
  ABytes.clear();
  auto hexByte = [](const std::string& piece) {
    return static_cast<uint8_t>(StrToIntDef("$" + piece, 0) & 0xFF);
  };
  if (!ASeparator.empty()) {
    TStrArray pieces;
    Explode(pieces, ASeparator, AHex);
    ABytes.reserve(pieces.size());
    for (const std::string& p : pieces) ABytes.push_back(hexByte(p));
    return;
  }
  const size_t count = AHex.size() / 2;
  ABytes.reserve(count);
  for (size_t i = 0; i < count; ++i) ABytes.push_back(hexByte(AHex.substr(2 * i, 2)));
}

void StrToBytes(TByteArr& ABytes, const std::string& AText) { ABytes.assign(AText.begin(), AText.end()); }

std::string BytesToStr(const TByteArr& ABytes) { return std::string(ABytes.begin(), ABytes.end()); }

int DetectBOMCodePage(const TByteArr& ABytes) {
  if (ABytes.size() >= 2) {
    if (ABytes[0] == 0xFF && ABytes[1] == 0xFE) return 1200;
    if (ABytes[0] == 0xFE && ABytes[1] == 0xFF) return 1201;
  }
  if (ABytes.size() >= 3 && ABytes[0] == 0xEF && ABytes[1] == 0xBB && ABytes[2] == 0xBF) return 65001;
  return 0;
}

std::string BytesToUTF8Str(const TByteArr& ABytes) {
  const int cp = DetectBOMCodePage(ABytes);
  if (cp != 1200 && cp != 1201) return BytesToStr(ABytes);
  if (ABytes.size() == 2) return std::string();
  // Every unit of a big-endian text is read in its byte order, also behind a
  // U+0000 unit: a swap that stopped at the first zero unit would garble the
  // rest of the text.
  const bool bigEndian = cp == 1201;
  const size_t units = ABytes.size() / 2;  // an odd last byte belongs to no unit
  auto unitAt = [&](size_t i) -> uint32_t {
    const uint8_t a = ABytes[2 * i], b = ABytes[2 * i + 1];
    return bigEndian ? (uint32_t{a} << 8 | b) : (uint32_t{b} << 8 | a);
  };
  std::string result;
  result.reserve(units * 2);
  for (size_t i = 0; i < units; ++i) {
    const uint32_t u = unitAt(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const uint32_t lo = unitAt(i + 1);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        AppendUTF8(result, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        ++i;
        continue;
      }
    }
    // An unpaired surrogate becomes the replacement character.
    AppendUTF8(result, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
  return result;
}

void StreamToBytes(TByteArr& ABytes, std::istream& AStream) {
  ABytes.clear();
  AStream.clear();
  AStream.seekg(0, std::ios::end);
  const std::streamoff size = AStream.tellg();
  AStream.seekg(0, std::ios::beg);
  if (size <= 0 || !AStream) {
    AStream.clear();
    AStream.seekg(0, std::ios::beg);
    return;
  }
  ABytes.assign(static_cast<size_t>(size), 0);
  AStream.read(reinterpret_cast<char*>(ABytes.data()), static_cast<std::streamsize>(size));
  AStream.clear();
  AStream.seekg(0, std::ios::beg);
}

std::string FontStyleTypeToStr(TFontStyleType AValue) {
  switch (static_cast<int>(AValue)) {
    case fstBold: return "bold";
    case fstItalic: return "italic";
    case fstBoldItalic: return "bold-italic";
    default: return "regular";
  }
}

TFontStyleType StrToFontStyleType(const std::string& AText) {
  if (AText == "bold") return fstBold;
  if (AText == "italic") return fstItalic;
  if (AText == "bold-italic") return fstBoldItalic;
  return fstRegular;
}

int FontStyleTypeToIndex(TFontStyleType AValue) {
  const int i = static_cast<int>(AValue);
  return (i >= 0 && i <= 3) ? i : -1;
}

TSortingOrderType IndexToSortingOrderType(int AIndex) {
  if (AIndex == 0) return soKeep;
  if (AIndex == 2) return soDescending;
  return soAscending;
}

TSortingOrderType StrToSortingOrderType(const std::string& AText, TSortingOrderType ADefault) {
  if (AText == "keep") return soKeep;
  if (AText == "desc") return soDescending;
  if (AText == "asc") return soAscending;
  return ADefault;
}

std::string SortingOrderTypeToStr(TSortingOrderType AValue) {
  switch (static_cast<int>(AValue)) {
    case soKeep: return "keep";
    case soDescending: return "desc";
    default: return "asc";
  }
}
