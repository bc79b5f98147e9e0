// Small UTF-8 / UTF-16 / UTF-32 converters private to the regular-expression engines
// (which depend on no other library of the project).
//
// Invalid input never throws. On the way to code points (UTF-32) a byte that
// does not start a well-formed UTF-8 sequence becomes a unit of its own
// beyond Unicode (RawByteUnit), which equals no character and no other byte,
// and goes back to that same byte on the way to UTF-8: a text's stray bytes
// (a Latin-1 0xE9, a 0xFF) are matched only by the same byte of a pattern and
// come out of a match as they went in. Every stray byte used to become
// U+FFFD, so that a pattern's 0xE9 matched a text's 0xFF and "$1" of a group
// holding 0xFF wrote EF BF BD. UTF-16 cannot hold such a unit: there a stray
// byte still becomes U+FFFD, as does an unpaired surrogate on the way back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "QNKUtf8Codec.h"

namespace qnkre {

// Decodes one UTF-8 sequence at s[i]; returns its length (0: no well-formed
// sequence of a scalar value starts there) and the code point in cp.
inline size_t DecodeUtf8(const std::string& s, size_t i, uint32_t& cp) {
  const vx_utf8::TDecoded d = vx_utf8::DecodeAt(s, i);
  if (d.Kind != vx_utf8::TKind::Ok) return 0;
  cp = d.Cp;
  return d.Len;
}

// The unit that stands for a byte that does not start a well-formed UTF-8
// sequence (always 0x80 or above). It lies beyond U+10FFFF, where no
// character and no "\x{...}" of a pattern can reach it.
constexpr uint32_t RawByteBase = 0x110000;
inline uint32_t RawByteUnit(unsigned char b) { return RawByteBase + b; }
inline bool IsRawByteUnit(uint32_t u) { return u >= RawByteBase + 0x80 && u <= RawByteBase + 0xFF; }

// Walks s one character at a time and calls AEach(cp, start) with the
// character's code point and the byte position where it starts; a byte that
// does not start a well-formed sequence is one character RawByteUnit(byte).
template <class TEach>
inline void EachUtf8Char(const std::string& s, TEach&& AEach) {
  size_t i = 0;
  while (i < s.size()) {
    uint32_t cp = 0;
    size_t len = DecodeUtf8(s, i, cp);
    if (len == 0) {
      cp = RawByteUnit(static_cast<unsigned char>(s[i]));
      len = 1;
    }
    AEach(cp, i);
    i += len;
  }
}

// UTF-8 to the units of TString: APut(r, cp) appends the units of one
// character to r and gives how many it appended. When offsets is given it
// receives, for every unit, the byte position in s where the unit's
// character starts, plus s.size() at the end.
template <class TString, class TPut>
inline TString Utf8ToUnits(const std::string& s, std::vector<int64_t>* offsets, TPut&& APut) {
  TString r;
  r.reserve(s.size());
  if (offsets) {
    offsets->clear();
    offsets->reserve(s.size() + 1);
  }
  EachUtf8Char(s, [&](uint32_t cp, size_t i) {
    const size_t units = APut(r, cp);
    if (offsets) offsets->insert(offsets->end(), units, static_cast<int64_t>(i));
  });
  if (offsets) offsets->push_back(static_cast<int64_t>(s.size()));
  return r;
}

// UTF-8 to UTF-16 (a character beyond U+FFFF becomes a surrogate pair, both
// units with the character's byte position in offsets; see Utf8ToUnits; a
// stray byte becomes U+FFFD).
inline std::u16string Utf8ToUtf16(const std::string& s, std::vector<int64_t>* offsets = nullptr) {
  return Utf8ToUnits<std::u16string>(s, offsets, [](std::u16string& r, uint32_t cp) -> size_t {
    if (IsRawByteUnit(cp)) cp = 0xFFFD;
    if (cp < 0x10000) {
      r.push_back(static_cast<char16_t>(cp));
      return 1;
    }
    cp -= 0x10000;
    r.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    r.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    return 2;
  });
}

inline void AppendUtf8(std::string& out, uint32_t cp) { vx_utf8::Append(out, cp); }

// UTF-16 units [from, from + count) to UTF-8.
inline std::string Utf16ToUtf8(const char16_t* p, size_t count) {
  std::string r;
  r.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t u = p[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
      AppendUtf8(r, 0x10000 + ((u - 0xD800) << 10) + (p[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(r, 0xFFFD);
    } else {
      AppendUtf8(r, u);
    }
  }
  return r;
}
inline std::string Utf16ToUtf8(const std::u16string& s) { return Utf16ToUtf8(s.data(), s.size()); }

// UTF-8 to code points, one unit per character (a stray byte becomes
// RawByteUnit(byte)); offsets as for Utf8ToUnits.
inline std::u32string Utf8ToUtf32(const std::string& s, std::vector<int64_t>* offsets = nullptr) {
  return Utf8ToUnits<std::u32string>(s, offsets, [](std::u32string& r, uint32_t cp) -> size_t {
    r.push_back(static_cast<char32_t>(cp));
    return 1;
  });
}

// Code points [from, from + count) to UTF-8: RawByteUnit(b) gives back the
// byte b itself, any other surrogate or value beyond U+10FFFF becomes U+FFFD.
// The output is valid UTF-8 whenever the units came from valid UTF-8.
inline std::string Utf32ToUtf8(const char32_t* p, size_t count) {
  std::string r;
  r.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t u = p[i];
    if (IsRawByteUnit(u))
      r.push_back(static_cast<char>(u - RawByteBase));
    else
      AppendUtf8(r, (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF ? 0xFFFD : u);
  }
  return r;
}
inline std::string Utf32ToUtf8(const std::u32string& s) { return Utf32ToUtf8(s.data(), s.size()); }

// UTF-8 text of code points below 256 to single bytes (ISO-8859-1).
inline std::string Utf8ToLatin1(const std::string& s) {
  std::string r;
  // A stray byte comes as RawByteUnit, beyond 255: a '?' too.
  EachUtf8Char(s, [&](uint32_t cp, size_t) { r.push_back(static_cast<char>(cp < 256 ? cp : '?')); });
  return r;
}

}  // namespace qnkre
