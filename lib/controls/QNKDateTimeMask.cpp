#include "QNKDateTimeMask.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <ctime>

#include "QNKBasic.h"
#include "QNKDateTime.h"
#include "QNKFormatDateTime.h"

// ---- UTF-8 and code points ---------------------------------------------------------

std::u32string Utf8ToCodePoints(const std::string& AText) {
  std::u32string out;
  size_t i = 0;
  const size_t n = AText.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(AText[i]);
    int len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      len = 1;
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    }
    bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(AText[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string CodePointsToUtf8(const std::u32string& AText) {
  std::string out;
  for (char32_t cp : AText) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    AppendUTF8(out, cp);
  }
  return out;
}

// ---- patterns ----------------------------------------------------------------------

TDateTime DateTimeNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

void LocaleDateTimeFormats(const std::string& ALocaleName, std::string& ADateFormat, std::string& ATimeFormat) {
  locale_t loc = newlocale(LC_TIME_MASK, ALocaleName.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) {
    ADateFormat = "%m/%d/%y";
    ATimeFormat = "%H:%M:%S";
    return;
  }
  const char* d = nl_langinfo_l(D_FMT, loc);
  const char* t = nl_langinfo_l(T_FMT, loc);
  ADateFormat = d ? d : "";
  ATimeFormat = t ? t : "";
  // Some locales leave the 24-hour time format empty and keep only a.m./p.m.
  if (ATimeFormat.empty()) {
    const char* ampm = nl_langinfo_l(T_FMT_AMPM, loc);
    ATimeFormat = ampm && *ampm ? ampm : "%H:%M:%S";
  }
  if (ADateFormat.empty()) ADateFormat = "%m/%d/%y";
  freelocale(loc);
}

std::string StrftimeToDateTimePattern(const std::string& AFormat) {
  std::string out;
  const size_t n = AFormat.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = AFormat[i];
    if (c != '%' || i + 1 >= n) {
      out.push_back(c);
      continue;
    }
    size_t k = i + 1;
    // Flags, widths and the E / O modifiers change nothing here.
    while (k < n && (AFormat[k] == '-' || AFormat[k] == '_' || AFormat[k] == '0' || AFormat[k] == '^' ||
                     AFormat[k] == '#' || (AFormat[k] >= '1' && AFormat[k] <= '9') || AFormat[k] == 'E' ||
                     AFormat[k] == 'O'))
      ++k;
    if (k >= n) break;
    i = k;
    switch (AFormat[k]) {
      case 'd':
        out += "dd";
        break;
      case 'e':
        out += "d";
        break;
      case 'm':
        out += "mm";
        break;
      case 'Y':
        out += "yyyy";
        break;
      case 'y':
        out += "yy";
        break;
      case 'H':
      case 'I':
      case 'k':
      case 'l':
        out += "hh";
        break;
      case 'M':
        out += "nn";
        break;
      case 'S':
        out += "ss";
        break;
      case 'T':
      case 'r':
        out += "hh:nn:ss";
        break;
      case 'R':
        out += "hh:nn";
        break;
      case 'D':
      case 'x':
        out += "mm/dd/yy";
        break;
      case 'F':
        out += "yyyy-mm-dd";
        break;
      case 'X':
        out += "hh:nn:ss";
        break;
      case 'p':
      case 'P':
        while (!out.empty() && out.back() == ' ') out.pop_back();
        break;
      case '%':
        out.push_back('%');
        break;
      case 'n':
      case 't':
        out.push_back(' ');
        break;
      default:
        break;  // names of days and months, time zones: no digit places for them
    }
  }
  // A dropped a.m./p.m. may leave blanks at either end.
  return Trim(out);
}

std::string BuildDateTimePattern(const std::string& AShortDate, const std::string& ALongTime) {
  std::string p = AShortDate + " " + ALongTime;
  for (const auto& [up, low] : {std::pair{"M", "m"}, {"D", "d"}, {"Y", "y"}, {"H", "h"}, {"N", "n"}, {"S", "s"}})
    if (p.find(up) != std::string::npos) p = StrReplace(p, up, low);
  auto has = [&](const char* s) { return p.find(s) != std::string::npos; };
  if (!has("dd")) p = StrReplace(p, "d", "dd");
  if (!has("mm")) p = StrReplace(p, "m", "mm");
  if (!has("yyyy")) p = StrReplace(p, "yy", "yyyy");
  if (!has("yyyy")) p = StrReplace(p, "y", "yyyy");
  if (!has("hh")) p = StrReplace(p, "h", "hh");
  if (!has("nn")) p = StrReplace(p, "n", "nn");
  if (!has("ss")) p = StrReplace(p, "s", "ss");
  return p;
}

std::string DateTimePatternToMask(const std::string& APattern) {
  std::string m = APattern;
  for (char& c : m) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == 'd' || c == 'h' || c == 's' || c == 'y' || c == 'm' || c == 'n') c = '9';
  }
  return "!" + m + ";1;_";
}

std::string FormatDateTimeByPattern(TDateTime AValue, const std::string& APattern) {
  // The fields are written as the file list's date cells write them.
  return FormatDateTimeFields(APattern, AValue);
}

std::string DateTimeToLocaleStr(TDateTime AValue, const std::string& ALocaleName) {
  std::string d, t;
  LocaleDateTimeFormats(ALocaleName, d, t);
  std::tm tm{};
  if (!DateTimeToTm(AValue, tm)) return std::string();
  std::tm normal = tm;  // the weekday and the day of the year, for formats that name them
  if (std::mktime(&normal) != static_cast<std::time_t>(-1)) {
    tm.tm_wday = normal.tm_wday;
    tm.tm_yday = normal.tm_yday;
  }
  locale_t loc = newlocale(LC_TIME_MASK, ALocaleName.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return std::string();
  char buf[256];
  const size_t n = strftime_l(buf, sizeof buf, (d + " " + t).c_str(), &tm, loc);
  freelocale(loc);
  return std::string(buf, n);
}

std::string DateTimeToDisplayStr(TDateTime AValue, const std::string& APattern) {
  return FormatDateTimeByPattern(AValue, APattern);
}

// ---- mask engine -------------------------------------------------------------------

void TMaskEngine::SetEditMask(const std::string& AEditMask) {
  FEditMask = AEditMask;
  FSlots.clear();
  FBlank = U'_';
  std::u32string m = Utf8ToCodePoints(AEditMask);
  // The last two ";"-separated fields: keep literals (ignored: they are always
  // kept) and the blank character.
  const size_t last = m.rfind(U';');
  if (last != std::u32string::npos && last > 0) {
    const size_t prev = m.rfind(U';', last - 1);
    if (prev != std::u32string::npos) {
      if (last + 1 < m.size()) FBlank = m[last + 1];
      m.resize(prev);
    }
  }
  size_t i = 0;
  if (!m.empty() && m[0] == U'!') i = 1;
  for (; i < m.size(); ++i) {
    TSlot slot;
    if (m[i] == U'\\' && i + 1 < m.size()) {
      slot.Literal = m[++i];
    } else if (m[i] == U'9' || m[i] == U'0' || m[i] == U'#') {
      slot.Digit = true;
    } else {
      slot.Literal = m[i];
    }
    FSlots.push_back(slot);
  }
}

std::string TMaskEngine::Text() const {
  std::u32string t;
  for (const TSlot& s : FSlots) t.push_back(s.Digit ? (s.Value ? s.Value : FBlank) : s.Literal);
  return CodePointsToUtf8(t);
}

void TMaskEngine::SetText(const std::string& AText) {
  const std::u32string t = Utf8ToCodePoints(AText);
  auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  bool fits = t.size() == FSlots.size();
  for (size_t i = 0; fits && i < t.size(); ++i)
    if (!FSlots[i].Digit && FSlots[i].Literal != t[i]) fits = false;
  if (fits) {
    for (size_t i = 0; i < t.size(); ++i)
      if (FSlots[i].Digit) FSlots[i].Value = isDigit(t[i]) ? t[i] : 0;
    return;
  }
  ClearRange(0, Length());
  int p = NextDigitPlace(0);
  for (char32_t c : t) {
    if (!isDigit(c)) continue;
    if (p >= Length()) break;
    FSlots[static_cast<size_t>(p)].Value = c;
    p = NextDigitPlace(p + 1);
  }
}

int TMaskEngine::NextDigitPlace(int APos) const {
  if (APos < 0) APos = 0;
  while (APos < Length() && !FSlots[static_cast<size_t>(APos)].Digit) ++APos;
  return APos;
}

int TMaskEngine::SkipLiterals(int APos) const {
  while (APos < Length() && !FSlots[static_cast<size_t>(APos)].Digit) ++APos;
  return APos;
}

void TMaskEngine::ClearRange(int APos, int ALength) {
  if (APos < 0) {
    ALength += APos;
    APos = 0;
  }
  for (int i = APos; i < APos + ALength && i < Length(); ++i) FSlots[static_cast<size_t>(i)].Value = 0;
}

int TMaskEngine::TypeChar(int APos, int ASelLength, char32_t ACodePoint) {
  if (APos < 0) APos = 0;
  if (APos > Length()) APos = Length();
  if (ACodePoint >= U'0' && ACodePoint <= U'9') {
    const int p = NextDigitPlace(APos);
    if (p >= Length()) {
      if (ASelLength <= 0) return -1;
      ClearRange(APos, ASelLength);
      return APos;
    }
    ClearRange(APos, ASelLength);
    FSlots[static_cast<size_t>(p)].Value = ACodePoint;
    return SkipLiterals(p + 1);
  }
  if (APos < Length() && !FSlots[static_cast<size_t>(APos)].Digit &&
      FSlots[static_cast<size_t>(APos)].Literal == ACodePoint)
    return SkipLiterals(APos + 1);
  return -1;
}

int TMaskEngine::Backspace(int APos, int ASelLength) {
  if (ASelLength > 0) {
    ClearRange(APos, ASelLength);
    return APos;
  }
  for (int p = (APos > Length() ? Length() : APos) - 1; p >= 0; --p) {
    if (!FSlots[static_cast<size_t>(p)].Digit) continue;
    FSlots[static_cast<size_t>(p)].Value = 0;
    return p;
  }
  return -1;
}

int TMaskEngine::Delete(int APos, int ASelLength) {
  if (ASelLength > 0) {
    ClearRange(APos, ASelLength);
    return APos;
  }
  const int p = NextDigitPlace(APos);
  if (p >= Length()) return -1;
  FSlots[static_cast<size_t>(p)].Value = 0;
  return APos;
}

int TMaskEngine::Paste(int APos, int ASelLength, const std::string& AText) {
  if (APos < 0) APos = 0;
  ClearRange(APos, ASelLength);
  int cur = APos;
  for (char32_t c : Utf8ToCodePoints(AText)) {
    if (c < U'0' || c > U'9') continue;
    const int p = NextDigitPlace(cur);
    if (p >= Length()) break;
    FSlots[static_cast<size_t>(p)].Value = c;
    cur = p + 1;
  }
  return SkipLiterals(cur);
}
