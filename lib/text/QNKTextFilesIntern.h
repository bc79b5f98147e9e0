// Helpers shared by the text-file reading and writing code (not part of the
// public interface).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "QNKUtf8Codec.h"

namespace vx_textfiles {

// Writes one code point as UTF-8 at P; returns the number of bytes written.
inline size_t PutUTF8(char* P, uint32_t ACp) { return vx_utf8::Put(P, ACp); }

// Outcome of decoding one UTF-8 character.
enum class TUtf8Kind { Ok, Malformed, Overlong };

// Decodes the character at AText[APos]. Well-formed: its code point. A byte
// that starts no well-formed sequence: Malformed, the byte's own value, length
// 1. An over-long form (well-formed otherwise): Overlong, code point 0.
// Encoded surrogates and values above U+10FFFF count as malformed.
inline uint32_t DecodeUTF8At(const std::string& AText, size_t APos, size_t& ALen, TUtf8Kind& AKind) {
  const vx_utf8::TDecoded d = vx_utf8::DecodeAt(AText, APos);
  switch (d.Kind) {
    case vx_utf8::TKind::Ok:
      AKind = TUtf8Kind::Ok;
      break;
    case vx_utf8::TKind::Overlong:
      AKind = TUtf8Kind::Overlong;
      break;
    case vx_utf8::TKind::Malformed:
    case vx_utf8::TKind::NoScalar:
      AKind = TUtf8Kind::Malformed;
      ALen = 1;
      return static_cast<unsigned char>(AText[APos]);
  }
  ALen = d.Len;
  return d.Cp;
}

// The single-byte table of a code page (byte -> code point), or nullptr.
const uint16_t* SingleByteTable(int ACodePage);

}  // namespace vx_textfiles
