// The lax UTF-8 base, the integer and float syntax, trimming, StrReplace and
// the character count that every padding and counting routine follows.
#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cstring>
#include <limits>

#include "QNKBasic.h"
#include "QNKUtf8Codec.h"

// ---------------------------------------------------------------------------
// UTF-8

uint32_t UTF8CodepointAt(std::string_view AText, size_t APos, size_t& ALen) {
  if (APos >= AText.size()) {
    ALen = 0;
    return 0;
  }
  // A byte that starts no sequence stands for itself, an over-long form
  // decodes to 0, and surrogates and values above U+10FFFF pass as they are.
  const vx_utf8::TDecoded d =
      vx_utf8::Decode(reinterpret_cast<const unsigned char*>(AText.data()) + APos, AText.size() - APos);
  ALen = d.Len;
  return d.Cp;
}

size_t UTF8CharLenAt(std::string_view AText, size_t APos) {
  size_t len;
  UTF8CodepointAt(AText, APos, len);
  return len;
}

void AppendUTF8(std::string& AOut, uint32_t c) {
  if (c < 0x200000) vx_utf8::Append(AOut, c);  // larger values have no UTF-8 form: nothing
}

std::string UnicodeToUTF8(uint32_t ACodePoint) {
  std::string s;
  AppendUTF8(s, ACodePoint);
  return s;
}

size_t UTF8Length(std::string_view AText) {
  size_t count = 0;
  size_t pos = 0;
  while (pos < AText.size()) {
    pos += UTF8CharLenAt(AText, pos);
    ++count;
  }
  return count;
}

size_t UTF8CharToByteIndex(std::string_view AText, size_t AIndex) {
  size_t pos = 0;
  while (AIndex > 0 && pos < AText.size()) {
    pos += UTF8CharLenAt(AText, pos);
    --AIndex;
  }
  return pos;
}

std::string UTF8Copy(std::string_view AText, size_t AStart, size_t ACount) {
  const size_t from = UTF8CharToByteIndex(AText, AStart);
  size_t to = from;
  while (ACount > 0 && to < AText.size()) {
    to += UTF8CharLenAt(AText, to);
    --ACount;
  }
  return std::string(AText.substr(from, to - from));
}

bool IsCombiningMark(uint32_t c) {
  if (c < 0x0300) return false;
  return (c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0x2DE0 && c <= 0x2DFF) || (c >= 0xFE20 && c <= 0xFE2F) ||
         c == 0x3099 || c == 0x309A;
}

int CountCharacters(std::string_view AText) {
  int count = 0;
  size_t pos = 0;
  while (pos < AText.size()) {
    size_t len;
    const uint32_t cp = UTF8CodepointAt(AText, pos, len);
    if (cp == 0) break;
    if (count == 0 || !IsCombiningMark(cp)) ++count;
    pos += len;
  }
  return count;
}

// ---------------------------------------------------------------------------
// Integer syntax

bool TryStrToInt64(std::string_view s, int64_t& AValue) {
  AValue = 0;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < n) {
    if (s[i] == '$' || s[i] == 'x' || s[i] == 'X') {
      base = 16;
      ++i;
    } else if (s[i] == '%') {
      base = 2;
      ++i;
    } else if (s[i] == '&') {
      base = 8;
      ++i;
    } else if (s[i] == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
      base = 16;
      i += 2;
    }
  }
  if (i >= n) return false;
  // Magnitude limit: 2^63 for a negative value, 2^63 - 1 otherwise.
  const uint64_t limit = neg ? (uint64_t{1} << 63) : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  uint64_t v = 0;
  for (; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    if (d >= base) return false;
    if (v > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  AValue = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

int64_t StrToInt64Def(std::string_view AText, int64_t ADefault) {
  int64_t v;
  return TryStrToInt64(AText, v) ? v : ADefault;
}

bool TryStrToInt(std::string_view AText, int32_t& AValue) {
  AValue = 0;
  int64_t v;
  if (!TryStrToInt64(AText, v)) return false;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  AValue = static_cast<int32_t>(v);
  return true;
}

int32_t StrToIntDef(std::string_view AText, int32_t ADefault) {
  int32_t v;
  return TryStrToInt(AText, v) ? v : ADefault;
}

bool TryStrToIntPlain(std::string_view AText, int32_t& AValue, bool ADollarHex) {
  AValue = 0;
  size_t i = 0;
  while (i < AText.size() && (AText[i] == ' ' || AText[i] == '\t')) ++i;
  if (i < AText.size() && (AText[i] == '+' || AText[i] == '-')) ++i;
  const bool hex = ADollarHex && i < AText.size() && AText[i] == '$';
  if (hex) ++i;
  if (i == AText.size()) return false;
  for (; i < AText.size(); ++i) {
    const char c = AText[i];
    const bool digit = (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    if (!digit) return false;
  }
  return TryStrToInt(AText, AValue);
}

bool IsValidInt(std::string_view AText) {
  int32_t v;
  return TryStrToInt(AText, v);
}

// ---------------------------------------------------------------------------
// Float syntax

TFormatSettings& DefaultFormatSettings() {
  static TFormatSettings settings;
  return settings;
}

char SystemDecimalSeparator() {
  // The locale of the environment, asked without changing the process's
  // own (the C library stays in the "C" locale for its numbers).
  const locale_t loc = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return '.';
  const char* radix = ::nl_langinfo_l(RADIXCHAR, loc);
  const char sep = radix && radix[0] == ',' && radix[1] == '\0' ? ',' : '.';
  ::freelocale(loc);
  return sep;
}

bool TryStrToFloat(std::string_view s, double& AValue, const TFormatSettings& AFormat) {
  AValue = 0;
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  s = s.substr(b, e - b);
  // Build a canonical form ("-123.45e6") that std::from_chars reads.
  std::string canon;
  canon.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') canon.push_back('-');
    ++i;
  }
  size_t digits = 0;
  while (i < n && s[i] >= '0' && s[i] <= '9') {
    canon.push_back(s[i++]);
    ++digits;
  }
  if (i < n && s[i] == AFormat.DecimalSeparator) {
    canon.push_back('.');
    ++i;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
      canon.push_back(s[i++]);
      ++digits;
    }
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    canon.push_back('e');
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) canon.push_back(s[i++]);
    size_t expDigits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
      canon.push_back(s[i++]);
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  double v = 0;
  const auto res = std::from_chars(canon.data(), canon.data() + canon.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // Overflow or underflow: the value is not representable as a number.
    return false;
  }
  if (res.ec != std::errc() || res.ptr != canon.data() + canon.size()) return false;
  AValue = v;
  return true;
}

bool TryStrToFloat(std::string_view AText, double& AValue) {
  return TryStrToFloat(AText, AValue, DefaultFormatSettings());
}

double StrToFloatDef(std::string_view AText, double ADefault) {
  double v;
  return TryStrToFloat(AText, v) ? v : ADefault;
}

// ---------------------------------------------------------------------------
// Trimming

std::string AsciiLowerCase(std::string AText) {
  for (char& c : AText)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return AText;
}

std::string AsciiUpperCase(std::string AText) {
  for (char& c : AText)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return AText;
}

std::string Trim(std::string_view AText) {
  size_t b = 0, e = AText.size();
  while (b < e && static_cast<unsigned char>(AText[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(AText[e - 1]) <= 32) --e;
  return std::string(AText.substr(b, e - b));
}

std::string TrimLeft(std::string_view AText) {
  size_t b = 0;
  while (b < AText.size() && static_cast<unsigned char>(AText[b]) <= 32) ++b;
  return std::string(AText.substr(b));
}

std::string TrimRight(std::string_view AText) {
  size_t e = AText.size();
  while (e > 0 && static_cast<unsigned char>(AText[e - 1]) <= 32) --e;
  return std::string(AText.substr(0, e));
}

// ---------------------------------------------------------------------------
// StrReplace: occurrences left to right without overlap; inserted text is
// never examined again.

std::string StrReplace(const std::string& AText, const std::string& AOld, const std::string& ANew) {
  if (AOld.empty() || AText.size() < AOld.size()) return AText;
  if (AOld.size() == ANew.size()) {
    std::string result = AText;
    if (AOld.size() == 1) {
      const char o = AOld[0], nw = ANew[0];
      for (char& c : result)
        if (c == o) c = nw;
      return result;
    }
    size_t pos = result.find(AOld);
    while (pos != std::string::npos) {
      std::memcpy(&result[pos], ANew.data(), ANew.size());
      pos = result.find(AOld, pos + AOld.size());
    }
    return result;
  }
  std::string result;
  if (AOld.size() == 1) {
    const char o = AOld[0];
    result.reserve(AText.size());
    for (char c : AText) {
      if (c == o) result += ANew;
      else result.push_back(c);
    }
    return result;
  }
  size_t from = 0;
  size_t pos = AText.find(AOld);
  if (pos == std::string::npos) return AText;
  result.reserve(AText.size());
  while (pos != std::string::npos) {
    result.append(AText, from, pos - from);
    result += ANew;
    from = pos + AOld.size();
    pos = AText.find(AOld, from);
  }
  result.append(AText, from, std::string::npos);
  return result;
}
