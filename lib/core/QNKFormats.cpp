#include "QNKFormats.h"

#include "QNKBasic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kUnitNames[] = {" Byte", " KB", " MB", " GB", " TB"};

double UnitPower(int AUnit) {  // AUnit 0 Byte .. 4 TB
  double p = 1;
  for (int i = 0; i < AUnit; ++i) p *= 1024.0;
  return p;
}

}  // namespace

std::string FormatFixedHalfAway(double AValue, int32_t ADecimals) {
  if (ADecimals < 0) ADecimals = 0;
  if (ADecimals > 18) ADecimals = 18;
  if (!std::isfinite(AValue)) return "";
  // printf rounds the exact binary value correctly but sends an exact half
  // to the even neighbour. A value lies exactly halfway at ADecimals
  // decimals when its exact decimal expansion has ADecimals + 1 fractional
  // digits: a double M * 2^-k with M odd and k > 0 has exactly k of them, the
  // last one a 5. Only then is the result moved away from zero by hand, so
  // 1.625 gives "1.63" while 1.005 (just below 1.005 in binary) gives "1.00".
  bool tie = false;
  if (AValue != 0) {
    int e = 0;
    const double f = std::frexp(std::fabs(AValue), &e);  // |v| = f * 2^e, 0.5 <= f < 1
    uint64_t m = static_cast<uint64_t>(std::ldexp(f, 53));  // |v| = m * 2^(e - 53)
    int k = 53 - e;
    while (m != 0 && (m & 1) == 0 && k > 0) {
      m >>= 1;
      --k;
    }
    tie = k == ADecimals + 1;
  }
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(tie ? ADecimals + 1 : ADecimals), AValue);
  std::string s = buf;
  if (!tie) return s;
  // Exact text with one digit more, ending in 5: drop it and raise the
  // magnitude by one unit of the last kept place.
  s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  size_t i = s.size();
  for (;;) {
    if (i == 0 || s[i - 1] == '-') {
      s.insert(i, 1, '1');
      break;
    }
    --i;
    if (s[i] == '.') continue;
    if (s[i] == '9') {
      s[i] = '0';
      continue;
    }
    ++s[i];
    break;
  }
  return s;
}

std::string FormatNumberWithDecimals(double AValue, int32_t ADecimals, bool AThousandSeparators) {
  // Halves are rounded away from zero, as the number formats of the process
  // write them ("1.625" with 2 decimals is "1.63", 2.5 with none is "3").
  std::string s = FormatFixedHalfAway(AValue, ADecimals);
  if (s.empty()) return s;
  const TFormatSettings& fs = DefaultFormatSettings();
  if (!AThousandSeparators) {
    size_t dot = s.find('.');
    if (dot != std::string::npos) s[dot] = fs.DecimalSeparator;
    return s;
  }
  size_t start = (s[0] == '-') ? 1 : 0;
  size_t dot = s.find('.');
  size_t intEnd = (dot == std::string::npos) ? s.size() : dot;
  std::string out = s.substr(0, start);
  for (size_t i = start; i < intEnd; ++i) {
    out += s[i];
    size_t left = intEnd - i - 1;
    if (left > 0 && left % 3 == 0) out += fs.ThousandSeparator;
  }
  if (intEnd < s.size()) {
    out += fs.DecimalSeparator;
    out += s.substr(intEnd + 1);
  }
  return out;
}

std::string SizeToStrByDigits(int64_t ASize) {
  size_t n = std::to_string(ASize).size();
  if (n <= 3) return FormatNumberWithDecimals(static_cast<double>(ASize), 0, true) + kUnitNames[0];
  int unit = n <= 6 ? 1 : n <= 9 ? 2 : n <= 12 ? 3 : 4;
  return FormatNumberWithDecimals(static_cast<double>(ASize) / UnitPower(unit), 3, true) +
         kUnitNames[unit];
}

std::string FormatFileSize(int64_t ASize, TSizeType ASizeType, int32_t ADecimals, bool AAddUnit,
                           bool AThousandSeparators) {
  int unit;
  switch (ASizeType) {
    case sizeTypeByte: unit = 0; break;
    case sizeTypeKB: unit = 1; break;
    case sizeTypeMB: unit = 2; break;
    case sizeTypeGB: unit = 3; break;
    case sizeTypeTB: unit = 4; break;
    default:
      unit = ASize < 1024LL                ? 0
             : ASize < 1048576LL          ? 1
             : ASize < 1073741824LL       ? 2
             : ASize < 1099511627776LL    ? 3
                                          : 4;
  }
  std::string s;
  if (ADecimals > 0 || AThousandSeparators) {
    if (unit == 0)
      s = FormatNumberWithDecimals(static_cast<double>(ASize), 0, AThousandSeparators);
    else
      s = FormatNumberWithDecimals(static_cast<double>(ASize) / UnitPower(unit), ADecimals, AThousandSeparators);
  } else {
    s = std::to_string(ASize / static_cast<int64_t>(UnitPower(unit)));
  }
  if (AAddUnit) s += kUnitNames[unit];
  return s;
}

std::string SpreadsheetColumnName(int32_t ACol) {
  std::string s;
  int64_t c = ACol;
  while (c > 0) {
    --c;
    s.insert(s.begin(), static_cast<char>('A' + c % 26));
    c /= 26;
  }
  return s;
}

std::string SpreadsheetCellName(int32_t ACol, int32_t ARow) {
  return SpreadsheetColumnName(ACol) + std::to_string(ARow);
}

int32_t GreatestCommonDivisor(int32_t A, int32_t B) {
  int64_t a = std::llabs(static_cast<int64_t>(A)), b = std::llabs(static_cast<int64_t>(B));
  if (a < b) std::swap(a, b);
  while (b != 0) {
    int64_t r = a % b;
    a = b;
    b = r;
  }
  return static_cast<int32_t>(a > INT32_MAX ? INT32_MAX : a);
}

std::string FormatAspectRatio(int32_t AWidth, int32_t AHeight, int32_t AMode, bool ALargerFirst,
                              const std::string& ASeparator) {
  if (AWidth == 0 || AHeight == 0) return "";
  if (AWidth == AHeight) return AMode == 1 ? std::string("1.00") : "1" + ASeparator + "1";
  if (AMode == 1) {
    double r = (ALargerFirst && AHeight > AWidth) ? static_cast<double>(AHeight) / AWidth
                                                  : static_cast<double>(AWidth) / AHeight;
    return FormatNumberWithDecimals(r, 2, false);
  }
  int64_t g = GreatestCommonDivisor(AWidth, AHeight);
  int64_t w = AWidth / g, h = AHeight / g;
  int64_t first = w, second = h;
  if (ALargerFirst && h >= w) {
    first = h;
    second = w;
  }
  if (AMode != 2 && w >= 20 && h >= 20)
    return FormatNumberWithDecimals(static_cast<double>(first) / second, 2, false);
  return std::to_string(first) + ASeparator + std::to_string(second);
}
