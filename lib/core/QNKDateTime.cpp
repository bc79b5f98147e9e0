#include "QNKDateTime.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "QNKBasic.h"

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

const int64_t kEpochDays = DaysFromCivil(1899, 12, 30);

// A decimal number padded with "0" in front to AWidth characters.
std::string Pad(int64_t AValue, int AWidth) {
  std::string s = std::to_string(AValue);
  if (static_cast<int>(s.size()) < AWidth) s.insert(0, static_cast<size_t>(AWidth) - s.size(), '0');
  return s;
}

int64_t TruncToInt64(double AValue) {
  if (!std::isfinite(AValue)) return 0;
  if (AValue >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (AValue <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::trunc(AValue));
}

int32_t IntOrZero(const std::string& AText) {
  int32_t v = 0;
  return TryStrToInt(AText, v) ? v : 0;
}

// The six digit groups of a compact text; false when it is longer than 14
// bytes or holds a byte other than a digit after padding with "0" at the end.
bool CompactParts(const std::string& AText, int32_t AParts[6]) {
  if (AText.size() > 14) return false;
  std::string s = AText;
  s.append(14 - s.size(), '0');
  for (char c : s)
    if (c < '0' || c > '9') return false;
  static const int kStart[6] = {0, 4, 6, 8, 10, 12};
  static const int kLen[6] = {4, 2, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) AParts[i] = std::stoi(s.substr(kStart[i], kLen[i]));
  return true;
}

}  // namespace

bool IsLeapYear(int32_t AYear) { return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0; }

bool IsValidDate(int32_t AYear, int32_t AMonth, int32_t ADay) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (AYear < 1 || AYear > 9999 || AMonth < 1 || AMonth > 12 || ADay < 1) return false;
  int dim = kDays[AMonth - 1] + ((AMonth == 2 && IsLeapYear(AYear)) ? 1 : 0);
  return ADay <= dim;
}

bool IsValidTime(int32_t AHour, int32_t AMinute, int32_t ASecond) {
  return AHour >= 0 && AHour <= 23 && AMinute >= 0 && AMinute <= 59 && ASecond >= 0 && ASecond <= 59;
}

bool TryEncodeDate(int32_t AYear, int32_t AMonth, int32_t ADay, TDateTime& AValue) {
  if (!IsValidDate(AYear, AMonth, ADay)) return false;
  AValue = static_cast<double>(DaysFromCivil(AYear, AMonth, ADay) - kEpochDays);
  return true;
}

bool TryEncodeTime(int32_t AHour, int32_t AMinute, int32_t ASecond, int32_t AMilliSecond, TDateTime& AValue) {
  if (!IsValidTime(AHour, AMinute, ASecond) || AMilliSecond < 0 || AMilliSecond > 999) return false;
  AValue = (((AHour * 60.0 + AMinute) * 60.0 + ASecond) * 1000.0 + AMilliSecond) / 86400000.0;
  return true;
}

TDateTime EncodeDateTime(int32_t AYear, int32_t AMonth, int32_t ADay, int32_t AHour, int32_t AMinute,
                         int32_t ASecond, int32_t AMilliSecond) {
  TDateTime d = 0, t = 0;
  if (!TryEncodeDate(AYear, AMonth, ADay, d) || !TryEncodeTime(AHour, AMinute, ASecond, AMilliSecond, t))
    return 0;
  return d + t;
}

bool DecodeDateTime(TDateTime AValue, int32_t& AYear, int32_t& AMonth, int32_t& ADay, int32_t& AHour,
                    int32_t& AMinute, int32_t& ASecond, int32_t& AMilliSecond) {
  if (!std::isfinite(AValue) || AValue < -700000.0 || AValue > 3000000.0) return false;
  double day = std::floor(AValue);
  int64_t ms = std::llround((AValue - day) * 86400000.0);
  int64_t days = static_cast<int64_t>(day);
  if (ms >= 86400000) {  // rounding reached the next midnight
    ms -= 86400000;
    ++days;
  }
  int32_t y, m, d;
  CivilFromDays(days + kEpochDays, y, m, d);
  if (y < 1 || y > 9999) return false;
  AYear = y;
  AMonth = m;
  ADay = d;
  AHour = static_cast<int32_t>(ms / 3600000);
  AMinute = static_cast<int32_t>(ms / 60000 % 60);
  ASecond = static_cast<int32_t>(ms / 1000 % 60);
  AMilliSecond = static_cast<int32_t>(ms % 1000);
  return true;
}

bool DateTimeToTm(TDateTime AValue, std::tm& ATm) {
  ATm = std::tm{};
  int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
  if (!DecodeDateTime(AValue, y, mo, d, h, mi, sec, ms)) return false;
  ATm.tm_year = y - 1900;
  ATm.tm_mon = mo - 1;
  ATm.tm_mday = d;
  ATm.tm_hour = h;
  ATm.tm_min = mi;
  ATm.tm_sec = sec;
  ATm.tm_isdst = -1;
  return true;
}

std::string DateTimeToCompactStr(TDateTime ADateTime) {
  int32_t y, m, d, h, n, s, ms;
  if (!DecodeDateTime(ADateTime, y, m, d, h, n, s, ms)) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", y, m, d, h, n, s);
  return buf;
}

TDateTime CompactStrToDateTime(const std::string& AText, TDateTime ADefault) {
  int32_t p[6];
  if (!CompactParts(AText, p)) return ADefault;
  if (!IsValidDate(p[0], p[1], p[2]) || !IsValidTime(p[3], p[4], p[5])) return ADefault;
  return EncodeDateTime(p[0], p[1], p[2], p[3], p[4], p[5]);
}

std::string CompactStrToDisplayStr(const std::string& AText) {
  int32_t p[6];
  if (!CompactParts(AText, p)) return "";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p[0], p[1], p[2], p[3], p[4], p[5]);
  return buf;
}

TDateTime ISOStrToDateTime(const std::string& AText) {
  const std::string s = Trim(AText);
  if (s.size() < 10) return 0;
  int32_t y, m, d;
  if (!TryStrToInt(s.substr(0, 4), y) || !TryStrToInt(s.substr(5, 2), m) || !TryStrToInt(s.substr(8, 2), d))
    return 0;
  TDateTime result = 0;
  TryEncodeDate(y, m, d, result);
  if (s.size() == 19) {
    int32_t h, n, sec;
    TDateTime t;
    if (TryStrToInt(s.substr(11, 2), h) && TryStrToInt(s.substr(14, 2), n) && TryStrToInt(s.substr(17, 2), sec) &&
        TryEncodeTime(h, n, sec, 0, t))
      result += t;
  }
  return result;
}

TDateTime StrToDateTimeByPattern(const std::string& AText, const std::string& APattern, TDateTime ADefault) {
  if (AText.empty() || APattern.empty()) return ADefault;
  std::string letters;
  for (char c : APattern) {
    if (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 'n' || c == 's') {
      if (letters.empty() || letters.back() != c) letters += c;
    }
  }
  TStrArray numbers;
  size_t i = 0;
  while (i < AText.size()) {
    if (AText[i] >= '0' && AText[i] <= '9') {
      size_t j = i;
      while (j < AText.size() && AText[j] >= '0' && AText[j] <= '9') ++j;
      numbers.push_back(AText.substr(i, j - i));
      i = j;
    } else {
      ++i;
    }
  }
  if (numbers.size() != letters.size()) return ADefault;
  int32_t y = 0, mo = 0, d = 0, h = 0, n = 0, s = 0;
  for (size_t k = 0; k < letters.size(); ++k) {
    int32_t v = IntOrZero(numbers[k]);
    switch (letters[k]) {
      case 'y': y = v; break;
      case 'm': mo = v; break;
      case 'd': d = v; break;
      case 'h': h = v; break;
      case 'n': n = v; break;
      case 's': s = v; break;
    }
  }
  if (!IsValidDate(y, mo, d) || !IsValidTime(h, n, s)) return ADefault;
  return EncodeDateTime(y, mo, d, h, n, s);
}

bool IsISODateStr(const std::string& AText, const std::string& ASeparator) {
  if (AText.size() != 10 || ASeparator.size() != 1) return false;
  if (AText[4] != ASeparator[0] || AText[7] != ASeparator[0]) return false;
  for (size_t i = 0; i < 10; ++i) {
    if (i == 4 || i == 7) continue;
    if (AText[i] < '0' || AText[i] > '9') return false;
  }
  return IsValidDate(std::stoi(AText.substr(0, 4)), std::stoi(AText.substr(5, 2)), std::stoi(AText.substr(8, 2)));
}

int32_t TimeStrToSeconds(const std::string& AText, const std::string& ASeparator) {
  TStrArray parts;
  Explode(parts, ASeparator, Trim(AText));
  if (parts.size() > 3) return 0;
  static const int64_t kFactor[3] = {1, 60, 3600};
  int64_t total = 0;
  size_t k = 0;
  for (size_t i = parts.size(); i-- > 0; ++k) total += static_cast<int64_t>(IntOrZero(parts[i])) * kFactor[k];
  // Too many hours for 32 bits give the largest count, not a count wrapped
  // around to a negative number of seconds.
  if (total > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (total < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(total);
}

namespace {

// Unit of a pattern byte: 0 day, 1 hour, 2 minute, 3 second, 4 millisecond,
// -1 literal.
int UnitOf(char c) {
  switch (c) {
    case 'D': case 'd': return 0;
    case 'H': case 'h': return 1;
    case 'M': case 'm': return 2;
    case 'S': case 's': return 3;
    case 'V': case 'v': return 4;
    default: return -1;
  }
}

std::string FormatDurationGeneral(const std::string& APattern, double ASeconds, int64_t T) {
  struct TToken {
    int Unit;  // -1 literal
    std::string Text;
  };
  std::vector<TToken> tokens;
  bool present[5] = {false, false, false, false, false};
  for (size_t i = 0; i < APattern.size(); ++i) {
    char c = APattern[i];
    int unit;
    if (c == '\'') {
      if (i + 1 >= APattern.size()) break;  // a trailing quote escapes nothing
      c = APattern[++i];
      unit = -1;
    } else {
      unit = UnitOf(c);
    }
    if (unit >= 0) present[unit] = true;
    if (!tokens.empty() && tokens.back().Unit == unit)
      tokens.back().Text += c;
    else
      tokens.push_back(TToken{unit, std::string(1, c)});
  }
  int64_t value[5] = {0, 0, 0, 0, 0};
  int64_t rest = T;
  static const int64_t kUnitSeconds[3] = {86400, 3600, 60};
  for (int u = 0; u < 3; ++u) {
    if (present[u]) {
      value[u] = rest / kUnitSeconds[u];
      rest -= value[u] * kUnitSeconds[u];
    }
  }
  if (present[3]) {
    value[3] = rest;
    rest = 0;
  }
  {
    double frac = std::isfinite(ASeconds) ? ASeconds - std::trunc(ASeconds) : 0.0;
    double ms = (static_cast<double>(rest) + frac) * 1000.0;
    value[4] = TruncToInt64(std::nearbyint(ms));  // default rounding: halves to even
  }
  std::string out;
  bool drop = false;
  for (const TToken& t : tokens) {
    if (t.Unit < 0) {
      if (!drop) out += t.Text;
      drop = false;
      continue;
    }
    int width;
    if (!out.empty()) {
      width = static_cast<int>(t.Text.size());
    } else {
      width = 0;
      for (char c : t.Text)
        if (c >= 'a' && c <= 'z') ++width;
    }
    const int64_t v = value[t.Unit];
    if (width >= 1) {
      out += Pad(v, width);
    } else if (v >= 1) {
      out += std::to_string(v);
    } else {
      drop = true;
    }
  }
  return out;
}

}  // namespace

std::string FormatDurationByPattern(const std::string& APattern, double ASeconds) {
  const int64_t T = TruncToInt64(ASeconds);
  const double frac = std::isfinite(ASeconds) ? ASeconds - std::trunc(ASeconds) : 0.0;
  const int64_t fracMs = TruncToInt64(frac * 1000.0);
  if (APattern == "v") return std::to_string(TruncToInt64(ASeconds * 1000.0));
  if (APattern == "s") return std::to_string(T);
  if (APattern == "mm:ss:vvv") return Pad(T / 60, 2) + ":" + Pad(T % 60, 2) + ":" + Pad(fracMs, 3);
  if (APattern == "mm:ss") return Pad(T / 60, 2) + ":" + Pad(T % 60, 2);
  if (APattern == "m:ss:vvv") return std::to_string(T / 60) + ":" + Pad(T % 60, 2) + ":" + Pad(fracMs, 3);
  if (APattern == "m:ss") return std::to_string(T / 60) + ":" + Pad(T % 60, 2);
  if (APattern == "m") return std::to_string(T / 60);
  const std::string mmss = Pad(T % 3600 / 60, 2) + ":" + Pad(T % 60, 2);
  if (APattern == "hh:mm:ss") return Pad(T / 3600, 2) + ":" + mmss;
  if (APattern == "h:mm:ss") return std::to_string(T / 3600) + ":" + mmss;
  if (APattern == "h:mm") return std::to_string(T / 3600) + ":" + Pad(T % 3600 / 60, 2);
  if (APattern == "H:mm:ss") return T / 3600 == 0 ? mmss : std::to_string(T / 3600) + ":" + mmss;
  if (APattern == "H:Mm:ss") {
    if (T / 3600 == 0) return std::to_string(T % 3600 / 60) + ":" + Pad(T % 60, 2);
    return std::to_string(T / 3600) + ":" + mmss;
  }
  return FormatDurationGeneral(APattern, ASeconds, T);
}

std::string SecondsToHMS(int64_t ASeconds, const std::string& ASeparator) {
  return Pad(ASeconds / 3600, 2) + ASeparator + Pad(ASeconds % 3600 / 60, 2) + ASeparator + Pad(ASeconds % 60, 2);
}

std::string SecondsToHMSShort(int64_t ASeconds, const std::string& ASeparator) {
  if (ASeconds / 3600 <= 0) return Pad(ASeconds % 3600 / 60, 2) + ASeparator + Pad(ASeconds % 60, 2);
  return SecondsToHMS(ASeconds, ASeparator);
}
