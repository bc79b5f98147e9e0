// The date-time edit's window-free part: the display pattern and mask from
// the locale's formats (checked against the system's own locale data and
// date(1)), formatting by the pattern, and the mask engine's typing rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QNKDateTimeMask.h"

namespace {

// The first line a shell command prints (without its line feed); "" when it fails.
std::string RunShell(const std::string& ACommand) {
  FILE* f = popen(ACommand.c_str(), "r");
  if (!f) return std::string();
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, f)) out += buf;
  pclose(f);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string PatternOf(const std::string& ALocale) {
  std::string d, t;
  LocaleDateTimeFormats(ALocale, d, t);
  return BuildDateTimePattern(StrftimeToDateTimePattern(d), StrftimeToDateTimePattern(t));
}

struct LocaleCase {
  std::string Locale, Pattern, Mask;
  bool SameAsDateX;  // the shown text equals `date +'%x %X'` (24-hour locales)
};

const std::vector<LocaleCase> kLocales = {
    {"de_DE.UTF-8", "dd.mm.yyyy hh:nn:ss", "!99.99.9999 99:99:99;1;_", true},
    {"en_US.UTF-8", "mm/dd/yyyy hh:nn:ss", "!99/99/9999 99:99:99;1;_", false},
    {"ja_JP.UTF-8", "yyyy\xE5\xB9\xB4mm\xE6\x9C\x88" "dd\xE6\x97\xA5 hh\xE6\x99\x82nn\xE5\x88\x86ss\xE7\xA7\x92",
     "!9999\xE5\xB9\xB4" "99\xE6\x9C\x88" "99\xE6\x97\xA5 99\xE6\x99\x82" "99\xE5\x88\x86" "99\xE7\xA7\x92;1;_", true},
};

}  // namespace

TEST(DateTimeMask, LocaleFormatsMatchTheSystemsLocaleData) {
  for (const LocaleCase& c : kLocales) {
    std::string d, t;
    LocaleDateTimeFormats(c.Locale, d, t);
    // locale(1) reads the same locale data: the two must agree.
    const std::string sys = RunShell("LC_ALL=" + c.Locale + " locale d_fmt t_fmt 2>/dev/null | tr '\\n' '|'");
    ASSERT_FALSE(sys.empty()) << "locale(1) gave nothing for " << c.Locale;
    EXPECT_EQ(d + "|" + t + "|", sys) << c.Locale;
    EXPECT_EQ(PatternOf(c.Locale), c.Pattern) << c.Locale;
    EXPECT_EQ(DateTimePatternToMask(c.Pattern), c.Mask) << c.Locale;
  }
  // A locale that does not exist falls back to the C formats.
  EXPECT_EQ(PatternOf("xx_NOWHERE.UTF-8"), "mm/dd/yyyy hh:nn:ss");
}

TEST(DateTimeMask, ShownTextAgreesWithDateCommand) {
  const TDateTime v = EncodeDateTime(2024, 2, 29, 15, 30, 0);
  for (const LocaleCase& c : kLocales) {
    const std::string shown = FormatDateTimeByPattern(v, c.Pattern);
    TMaskEngine m(c.Mask);
    m.SetText(shown);
    EXPECT_EQ(m.Text(), shown) << c.Locale << ": the shown text fits its own mask";
    EXPECT_EQ(StrToDateTimeByPattern(shown, c.Pattern, 0), v) << c.Locale;
    if (c.SameAsDateX) {
      const std::string sys =
          RunShell("LC_ALL=" + c.Locale + " TZ=UTC date -d '2024-02-29 15:30:00' '+%x %X' 2>/dev/null");
      ASSERT_FALSE(sys.empty()) << "date(1) gave nothing for " << c.Locale;
      EXPECT_EQ(shown, sys) << c.Locale;
    }
  }
  // The 12-hour locale is shown on the 24-hour clock: digit places hold no "PM".
  EXPECT_EQ(FormatDateTimeByPattern(v, kLocales[1].Pattern), "02/29/2024 15:30:00");
}

TEST(DateTimeMask, PatternBuilding) {
  struct Case {
    std::string Date, Time, Pattern;
  };
  for (const Case& c : std::vector<Case>{
           {"d/m/y", "hh:nn:ss", "dd/mm/yyyy hh:nn:ss"},
           {"dd.mm.yyyy", "hh:nn:ss", "dd.mm.yyyy hh:nn:ss"},  // already complete: only lowered
           {"DD.MM.YYYY", "HH:NN:SS", "dd.mm.yyyy hh:nn:ss"},
           {"yy-m-d", "h:n:s", "yyyy-mm-dd hh:nn:ss"},
       })
    EXPECT_EQ(BuildDateTimePattern(c.Date, c.Time), c.Pattern) << c.Date << " " << c.Time;
  EXPECT_EQ(DateTimePatternToMask("dd/mm/yyyy hh:nn:ss"), "!99/99/9999 99:99:99;1;_");

  struct Conv {
    std::string Strftime, Pattern;
  };
  for (const Conv& c : std::vector<Conv>{{"%d.%m.%Y", "dd.mm.yyyy"},
                                         {"%T", "hh:nn:ss"},
                                         {"%I:%M:%S %p", "hh:nn:ss"},
                                         {"%r", "hh:nn:ss"},
                                         {"%Y-%m-%d", "yyyy-mm-dd"},
                                         {"%e/%m/%y", "d/mm/yy"},
                                         {"%Ey %Od %%", "yy dd %"}})
    EXPECT_EQ(StrftimeToDateTimePattern(c.Strftime), c.Pattern) << c.Strftime;
}

TEST(DateTimeMask, TypingIntoTheMask) {
  TMaskEngine m("!99.99.9999 99:99:99;1;_");
  EXPECT_EQ(m.Text(), "__.__.____ __:__:__");
  // Digits fill the places in order; the caret jumps over literals.
  int pos = 0;
  for (char c : std::string("31")) pos = m.TypeChar(pos, 0, static_cast<char32_t>(c));
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(m.Text(), "31.__.____ __:__:__");
  // Letters are refused and change nothing; the literal that comes next is typed over.
  EXPECT_EQ(m.TypeChar(pos, 0, U'a'), -1);
  EXPECT_EQ(m.TypeChar(2, 0, U'.'), 3);
  EXPECT_EQ(m.TypeChar(2, 0, U':'), -1);
  pos = m.Paste(3, 0, "02/2024 x 1530");
  EXPECT_EQ(m.Text(), "31.02.2024 15:30:__");
  // Backspace empties the last digit place before the caret, across a literal.
  EXPECT_EQ(m.Backspace(11, 0), 9);
  EXPECT_EQ(m.Text(), "31.02.202_ 15:30:__");
  // Delete empties the next place and keeps the caret; a selection is emptied whole.
  EXPECT_EQ(m.Delete(0, 0), 0);
  EXPECT_EQ(m.Text(), "_1.02.202_ 15:30:__");
  EXPECT_EQ(m.TypeChar(0, 5, U'7'), 1);
  EXPECT_EQ(m.Text(), "7_.__.202_ 15:30:__");
  // Typing past the last place is refused.
  EXPECT_EQ(m.TypeChar(m.Length(), 0, U'1'), -1);

  // Program text that does not fit the mask gives its digits in order.
  m.SetText("2024");
  EXPECT_EQ(m.Text(), "20.24.____ __:__:__");
  // An impossible date typed in full does not parse: the old value stays.
  m.SetText("31.02.2024 10:00:00");
  EXPECT_EQ(StrToDateTimeByPattern(m.Text(), "dd.mm.yyyy hh:nn:ss", 42.0), 42.0);

  // Literals of several bytes count as one place.
  TMaskEngine j(kLocales[2].Mask);
  EXPECT_EQ(j.Length(), 21);
  EXPECT_EQ(j.Paste(0, 0, "20240229153000"), j.Length());
  EXPECT_EQ(j.Text(), FormatDateTimeByPattern(EncodeDateTime(2024, 2, 29, 15, 30, 0), kLocales[2].Pattern));
}

TEST(DateTimeMask, CompactTexts) {
  const TDateTime v = EncodeDateTime(2024, 2, 29, 15, 30, 0);
  EXPECT_EQ(CompactStrToDateTime("20240229153000", 1.0), v);
  EXPECT_EQ(CompactStrToDateTime("2024", 1.0), 1.0);  // month 0 is no date
  EXPECT_EQ(CompactStrToDateTime("2024022915300x", 1.0), 1.0);
  EXPECT_EQ(DateTimeToCompactStr(v), "20240229153000");
}
