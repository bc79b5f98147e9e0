// The one UTF-8 decoder and encoder of the program, header-only so that the
// regular-expression engines (which link nothing), the core string functions
// and the text-file layer all use it. Each caller turns the outcome into its
// own policy: the lax core functions let a stray byte stand for itself, the
// text-file layer reports malformed input, the regex engines accept only
// well-formed scalar values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx_utf8 {

enum class TKind : uint8_t {
  Ok,         // a well-formed sequence of a scalar value
  Malformed,  // no sequence starts here: a continuation byte, F8..FF, a cut or broken sequence
  Overlong,   // a well-formed sequence in more bytes than its value needs
  NoScalar,   // well-formed, but a surrogate or a value above U+10FFFF
};

struct TDecoded {
  uint32_t Cp;   // Ok, NoScalar: the value; Malformed: the byte itself; Overlong: 0
  uint32_t Len;  // bytes taken: 1 when Malformed, the sequence's length otherwise
  TKind Kind;
};

// Decodes the sequence at P, of which ARest >= 1 bytes are readable. Lead
// bytes C0..DF, E0..EF and F0..F7 start sequences of two, three and four
// bytes; an ASCII byte returns at once.
inline TDecoded Decode(const unsigned char* P, size_t ARest) {
  const unsigned char b = P[0];
  if (b < 0x80) return {b, 1, TKind::Ok};
  size_t need;
  uint32_t cp;
  uint32_t minValue;
  if (b >= 0xC0 && b <= 0xDF) {
    need = 1;
    cp = b & 0x1F;
    minValue = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    cp = b & 0x0F;
    minValue = 0x800;
  } else if (b >= 0xF0 && b <= 0xF7) {
    need = 3;
    cp = b & 0x07;
    minValue = 0x10000;
  } else {
    return {b, 1, TKind::Malformed};
  }
  if (ARest < need + 1) return {b, 1, TKind::Malformed};
  for (size_t i = 1; i <= need; ++i) {
    const unsigned char c = P[i];
    if ((c & 0xC0) != 0x80) return {b, 1, TKind::Malformed};
    cp = (cp << 6) | (c & 0x3F);
  }
  const auto len = static_cast<uint32_t>(need + 1);
  if (cp < minValue) return {0, len, TKind::Overlong};
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {cp, len, TKind::NoScalar};
  return {cp, len, TKind::Ok};
}

// The sequence at AText[APos] (APos < AText.size()).
inline TDecoded DecodeAt(const std::string& AText, size_t APos) {
  return Decode(reinterpret_cast<const unsigned char*>(AText.data()) + APos, AText.size() - APos);
}

// True when AText is well-formed UTF-8 throughout: no stray or cut bytes, no
// over-long forms, no surrogates, nothing above U+10FFFF.
inline bool IsValid(std::string_view AText) {
  const auto* p = reinterpret_cast<const unsigned char*>(AText.data());
  const size_t n = AText.size();
  size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const TDecoded d = Decode(p + i, n - i);
    if (d.Kind != TKind::Ok) return false;
    i += d.Len;
  }
  return true;
}

// Writes ACp as UTF-8 at P (room for four bytes); returns the bytes written.
// Values from U+10000 up take the four-byte form: callers pass values below
// 0x200000 (surrogates are written as given).
inline size_t Put(char* P, uint32_t ACp) {
  if (ACp < 0x80) {
    P[0] = static_cast<char>(ACp);
    return 1;
  }
  if (ACp < 0x800) {
    P[0] = static_cast<char>(0xC0 | (ACp >> 6));
    P[1] = static_cast<char>(0x80 | (ACp & 0x3F));
    return 2;
  }
  if (ACp < 0x10000) {
    P[0] = static_cast<char>(0xE0 | (ACp >> 12));
    P[1] = static_cast<char>(0x80 | ((ACp >> 6) & 0x3F));
    P[2] = static_cast<char>(0x80 | (ACp & 0x3F));
    return 3;
  }
  P[0] = static_cast<char>(0xF0 | (ACp >> 18));
  P[1] = static_cast<char>(0x80 | ((ACp >> 12) & 0x3F));
  P[2] = static_cast<char>(0x80 | ((ACp >> 6) & 0x3F));
  P[3] = static_cast<char>(0x80 | (ACp & 0x3F));
  return 4;
}

// Appends ACp as UTF-8 (as Put); an ASCII value is one push_back.
inline void Append(std::string& AOut, uint32_t ACp) {
  if (ACp < 0x80) {
    AOut.push_back(static_cast<char>(ACp));
    return;
  }
  char buf[4];
  AOut.append(buf, Put(buf, ACp));
}

// Any bytes in well-formed UTF-8, as the program's controls show them: every
// byte that starts no well-formed sequence becomes the character U+EF00 plus
// the byte (U+EF80..U+EFFF, a private-use range), and so does each byte of a
// well-formed character of that range, which keeps the way back unambiguous.
// Text that is valid UTF-8 without such characters stays as it is. Formats
// that hold only UTF-8 (XML, spreadsheets, pages) keep a Linux file name that
// is no UTF-8 this way, and give its bytes back.
constexpr uint32_t kStrayByteBase = 0xEF00;
inline bool IsStrayByteChar(uint32_t ACp) { return ACp >= kStrayByteBase + 0x80 && ACp <= kStrayByteBase + 0xFF; }

inline std::string EscapeStrayBytes(std::string_view AText) {
  const auto* p = reinterpret_cast<const unsigned char*>(AText.data());
  const size_t n = AText.size();
  std::string out;
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      out.push_back(static_cast<char>(p[i++]));
      continue;
    }
    const TDecoded d = Decode(p + i, n - i);
    if (d.Kind == TKind::Ok && !IsStrayByteChar(d.Cp)) {
      out.append(AText.substr(i, d.Len));
      i += d.Len;
      continue;
    }
    // A stray byte alone (what follows is looked at again), or every byte of
    // a character of the escape range.
    const size_t take = d.Kind == TKind::Ok ? d.Len : 1;
    for (size_t k = 0; k < take; ++k) Append(out, kStrayByteBase + p[i + k]);
    i += take;
  }
  return out;
}

// The way back: every character U+EF80..U+EFFF becomes its byte. False (and
// AOut untouched) when AText holds no such character.
inline bool UnescapeStrayBytes(std::string_view AText, std::string& AOut) {
  const auto* p = reinterpret_cast<const unsigned char*>(AText.data());
  const size_t n = AText.size();
  std::string out;
  bool any = false;
  size_t i = 0;
  while (i < n) {
    const TDecoded d = Decode(p + i, n - i);
    if (d.Kind == TKind::Ok && IsStrayByteChar(d.Cp)) {
      out.push_back(static_cast<char>(d.Cp - kStrayByteBase));
      any = true;
    } else {
      out.append(AText.substr(i, d.Len));
    }
    i += d.Len;
  }
  if (any) AOut = std::move(out);
  return any;
}

}  // namespace vx_utf8
