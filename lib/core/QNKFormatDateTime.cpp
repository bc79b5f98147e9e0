#include "QNKFormatDateTime.h"

#include <langinfo.h>

#include <cctype>
#include <cstring>
#include <ctime>

namespace {

struct TParts {
  int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
  std::tm Tm{};  // with the weekday, for the locale's names and formats
};

bool Decode(TDateTime AValue, TParts& AParts) {
  if (!DecodeDateTime(AValue, AParts.Year, AParts.Month, AParts.Day, AParts.Hour, AParts.Minute, AParts.Second,
                      AParts.MilliSecond))
    return false;
  if (!DateTimeToTm(AValue, AParts.Tm)) return false;
  std::tm norm = AParts.Tm;
  timegm(&norm);
  AParts.Tm.tm_wday = norm.tm_wday;
  AParts.Tm.tm_yday = norm.tm_yday;
  return true;
}

// A number with at least AWidth digits.
std::string Number(int32_t AValue, size_t AWidth) {
  std::string t = std::to_string(AValue);
  while (t.size() < AWidth) t.insert(t.begin(), '0');
  return t;
}

// One numeric field of a run of ACount letters (lower case): the rule the
// date-time edit's patterns and the full format share.
std::string NumericField(char ALetter, size_t ACount, const TParts& AParts, int32_t AHour) {
  const size_t w = ACount >= 2 ? 2 : 1;
  switch (ALetter) {
    case 'y': return ACount >= 3 ? Number(AParts.Year, 4) : Number(AParts.Year % 100, 2);
    case 'm': return Number(AParts.Month, w);
    case 'd': return Number(AParts.Day, w);
    case 'h': return Number(AHour, w);
    case 'n': return Number(AParts.Minute, w);
    case 's': return Number(AParts.Second, w);
    default: return std::string();
  }
}

std::string Strftime(const char* AFormat, const std::tm& ATm) {
  char buf[256];
  const size_t n = std::strftime(buf, sizeof buf, AFormat, &ATm);
  return std::string(buf, n);
}

std::string LangInfo(nl_item AItem, const char* AFallback) {
  const char* s = nl_langinfo(AItem);
  return s && *s ? std::string(s) : std::string(AFallback);
}

char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

bool StartsNoCase(const std::string& AText, size_t APos, const char* AWord) {
  const size_t n = std::strlen(AWord);
  if (APos + n > AText.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (Lower(AText[APos + i]) != AWord[i]) return false;
  return true;
}

// Whether the hour written at APos (behind its run) counts 1 to 12: an
// AM/PM marker follows before the next hour.
bool TwelveHourClock(const std::string& AFormat, size_t APos) {
  char quote = 0;
  for (size_t i = APos; i < AFormat.size(); ++i) {
    const char c = AFormat[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    const char l = Lower(c);
    if (l == 'h') return false;
    if (l == 'a') return StartsNoCase(AFormat, i, "am/pm") || StartsNoCase(AFormat, i, "a/p") ||
                         StartsNoCase(AFormat, i, "ampm");
  }
  return false;
}

bool LocaleUsesTwelveHours() {
  const std::string t = LangInfo(T_FMT, "%H:%M:%S");
  return t.find("%p") != std::string::npos || t.find("%r") != std::string::npos ||
         t.find("%I") != std::string::npos || t.find("%l") != std::string::npos;
}

// The locale's date separator: the character between the first two fields of
// its date format ("." for "%d.%m.%Y"); "/" where the format shows none.
char DateSeparator() {
  const std::string f = LangInfo(D_FMT, "%m/%d/%y");
  for (size_t i = 0; i + 1 < f.size(); ++i) {
    if (f[i] != '%') continue;
    size_t k = i + 1;
    while (k < f.size() && (f[k] == '-' || f[k] == '_' || f[k] == '0' || f[k] == '^' || f[k] == '#' || f[k] == 'E' ||
                            f[k] == 'O'))
      ++k;
    if (k >= f.size()) break;
    if (f[k] == 'D') return '/';
    if (f[k] == 'F') return '-';
    if (f[k] == '%') {
      i = k;
      continue;
    }
    const char next = k + 1 < f.size() ? f[k + 1] : 0;
    const auto u = static_cast<unsigned char>(next);
    if (next && next != '%' && u < 0x80 && !std::isalnum(u)) return next;
    break;
  }
  return '/';
}

std::string Format(const std::string& AFormat, const TParts& AParts, int ADepth) {
  std::string out;
  char last = 0;  // the last letter read outside quotes (lower case)
  const size_t n = AFormat.size();
  for (size_t i = 0; i < n;) {
    const char c = AFormat[i];
    if (c == '"' || c == '\'') {
      size_t e = AFormat.find(c, i + 1);
      if (e == std::string::npos) e = n;
      out += AFormat.substr(i + 1, e - i - 1);
      i = e + 1;
      continue;
    }
    // "/" is the locale's date separator, as the platform's rules say; it
    // used to be copied as written ("07/03/2024" where the locale writes
    // "07.03.2024").
    if (c == '/') {
      out += DateSeparator();
      ++i;
      continue;
    }
    const char l = Lower(c);
    if (l < 'a' || l > 'z') {
      out += c;
      ++i;
      continue;
    }
    // The markers keep the case they are written in.
    if (StartsNoCase(AFormat, i, "am/pm")) {
      out += AFormat.substr(AParts.Hour >= 12 ? i + 3 : i, 2);
      i += 5;
      last = 'a';
      continue;
    }
    if (StartsNoCase(AFormat, i, "a/p")) {
      out += AFormat[AParts.Hour >= 12 ? i + 2 : i];
      i += 3;
      last = 'a';
      continue;
    }
    if (StartsNoCase(AFormat, i, "ampm")) {
      // The locale's texts, empty where the locale has none (the C locale: AM, PM).
      const char* marker = nl_langinfo(AParts.Hour >= 12 ? PM_STR : AM_STR);
      if (marker) out += marker;
      i += 4;
      last = 'a';
      continue;
    }
    size_t run = 1;
    while (i + run < n && Lower(AFormat[i + run]) == l) ++run;
    char token = l;
    // m right after an hour is the minute.
    if (token == 'm' && last == 'h') token = 'n';
    switch (token) {
      case 'y':
      case 'n':
      case 's':
        out += NumericField(token, run, AParts, AParts.Hour);
        break;
      case 'h': {
        int32_t hour = AParts.Hour;
        if (TwelveHourClock(AFormat, i + run)) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += NumericField('h', run, AParts, hour);
        break;
      }
      case 'd':
        if (run <= 2) out += NumericField('d', run, AParts, AParts.Hour);
        else if (run == 3) out += LangInfo(static_cast<nl_item>(ABDAY_1 + AParts.Tm.tm_wday), "");
        else if (run == 4) out += LangInfo(static_cast<nl_item>(DAY_1 + AParts.Tm.tm_wday), "");
        else if (run == 5) out += Strftime("%x", AParts.Tm);
        // The long date names the weekday, as promised; it used to give only
        // day, month name and year.
        else if (ADepth < 2) out += Format("dddd, dd mmmm yyyy", AParts, ADepth + 1);
        break;
      case 'm':
        if (run <= 2) out += NumericField('m', run, AParts, AParts.Hour);
        else if (run == 3) out += LangInfo(static_cast<nl_item>(ABMON_1 + AParts.Month - 1), "");
        else out += LangInfo(static_cast<nl_item>(MON_1 + AParts.Month - 1), "");
        break;
      case 'z':
        out += Number(AParts.MilliSecond, run >= 3 ? 3 : 1);
        break;
      case 't':
        if (run >= 2) out += Strftime("%X", AParts.Tm);
        else out += Strftime(LocaleUsesTwelveHours() ? "%I:%M %p" : "%H:%M", AParts.Tm);
        break;
      case 'c':
        out += Strftime("%x", AParts.Tm);
        if (AParts.Hour || AParts.Minute || AParts.Second || AParts.MilliSecond) out += " " + Strftime("%X", AParts.Tm);
        break;
      default:
        out.append(AFormat, i, run);
        break;
    }
    last = token;
    i += run;
  }
  return out;
}

}  // namespace

std::string FormatDateTime(const std::string& AFormat, TDateTime AValue) {
  TParts parts;
  if (!Decode(AValue, parts)) return std::string();
  return Format(AFormat, parts, 0);
}

std::string FormatDateTimeFields(const std::string& APattern, TDateTime AValue) {
  TParts parts;
  if (!Decode(AValue, parts)) return std::string();
  std::string out;
  const size_t n = APattern.size();
  for (size_t i = 0; i < n;) {
    const char c = APattern[i];
    size_t run = 1;
    while (i + run < n && APattern[i + run] == c) ++run;
    if (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 'n' || c == 's')
      out += NumericField(c, run, parts, parts.Hour);
    else
      out.append(run, c);
    i += run;
  }
  return out;
}
