#include "QNKMediaInfoBaseText.h"

#include "QNKUtf8Codec.h"

namespace {
using vx_utf8::Append;

const uint16_t kCP1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

std::string MediaLatin1ToUTF8(const std::string& ABytes) {
  std::string s;
  s.reserve(ABytes.size());
  for (unsigned char c : ABytes) Append(s, c);
  return s;
}

std::string MediaCP1252ToUTF8(const std::string& ABytes) {
  std::string s;
  s.reserve(ABytes.size());
  for (unsigned char c : ABytes) Append(s, c >= 0x80 && c <= 0x9F ? kCP1252High[c - 0x80] : c);
  return s;
}

std::string MediaUTF16ToUTF8(const uint8_t* AData, size_t ASize, bool ABigEndian) {
  std::string s;
  size_t n = ASize / 2;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = AData + 2 * i;
    uint32_t u = ABigEndian ? uint32_t((p[0] << 8) | p[1]) : uint32_t(p[0] | (p[1] << 8));
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
      const uint8_t* q = p + 2;
      uint32_t v = ABigEndian ? uint32_t((q[0] << 8) | q[1]) : uint32_t(q[0] | (q[1] << 8));
      if (v >= 0xDC00 && v <= 0xDFFF) {
        Append(s, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        ++i;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
    Append(s, u);
  }
  return s;
}

bool MediaIsValidUTF8(const std::string& ABytes) { return vx_utf8::IsValid(ABytes); }

std::string MediaTrim(const std::string& AText) {
  size_t b = 0, e = AText.size();
  while (b < e && static_cast<unsigned char>(AText[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(AText[e - 1]) <= 32) --e;
  return AText.substr(b, e - b);
}

std::string MediaSystemToUTF8(const std::string& ABytes) {
  return MediaIsValidUTF8(ABytes) ? ABytes : MediaCP1252ToUTF8(ABytes);
}

std::string MediaUpperASCII(std::string AText) {
  for (char& c : AText)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return AText;
}

std::string MediaUTF8ToUTF8Lax(const std::string& ABytes) {
  if (MediaIsValidUTF8(ABytes)) return ABytes;
  std::string s;
  s.reserve(ABytes.size() + ABytes.size() / 2);
  size_t i = 0;
  while (i < ABytes.size()) {
    const vx_utf8::TDecoded d = vx_utf8::DecodeAt(ABytes, i);
    if (d.Kind == vx_utf8::TKind::Ok) {
      s.append(ABytes, i, d.Len);
      i += d.Len;
    } else {
      // A byte that starts no well-formed sequence stands for the code point
      // of its own value (0x80 for the byte 0x80); the bytes behind it are
      // decoded afresh.
      Append(s, static_cast<unsigned char>(ABytes[i]));
      ++i;
    }
  }
  return s;
}
