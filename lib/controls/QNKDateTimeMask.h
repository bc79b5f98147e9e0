// The window-free part of the date-time edit: the display pattern built from
// the locale's date and time formats, the edit mask derived from it, the
// formatting of a value by the pattern, and a small mask engine that lets
// digits be typed only into the mask's digit places.
//
// Pattern letters (one run per field): yyyy or yy year, mm month, dd day,
// hh hour (24-hour clock), nn minute, ss second; every other character is a
// literal. Mask texts follow the form "!<mask>;1;_": "9" is a digit place,
// every other character a literal kept in the text; "_" marks an empty place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "QNKDateTime.h"

// The current local date and time, to the second.
TDateTime DateTimeNow();

// The locale's date format (D_FMT) and time format (T_FMT) as strftime texts.
// ALocaleName "" reads the locale of LC_TIME from the environment (LC_ALL,
// LC_TIME, LANG); a locale that does not exist gives the "C" formats.
void LocaleDateTimeFormats(const std::string& ALocaleName, std::string& ADateFormat, std::string& ATimeFormat);
// A strftime format as a pattern of the letters above: %d %e -> dd / d,
// %m -> mm, %Y -> yyyy, %y -> yy, %H %I %k %l -> hh, %M -> nn, %S -> ss,
// %T -> hh:nn:ss, %R -> hh:nn, %D -> mm/dd/yy, %F -> yyyy-mm-dd, %% -> %.
// The digit places cannot hold a.m. or p.m., so %p and %P are dropped with
// the blank before them and the hours are shown on the 24-hour clock;
// other conversions are dropped.
std::string StrftimeToDateTimePattern(const std::string& AFormat);

// The display pattern: AShortDate + " " + ALongTime, upper-case field
// letters lowered and every field forced to two digits (four for the year).
std::string BuildDateTimePattern(const std::string& AShortDate, const std::string& ALongTime);
// "!" + the pattern with its field letters as "9" + ";1;_".
std::string DateTimePatternToMask(const std::string& APattern);
// AValue written along APattern; "" for a value that cannot be decoded.
std::string FormatDateTimeByPattern(TDateTime AValue, const std::string& APattern);
// The value in the locale's usual date-and-time form (for hints).
std::string DateTimeToDisplayStr(TDateTime AValue, const std::string& APattern);
// The value in the locale's own date and time form (its date format, a
// blank and its time format, as the C library writes them; "" takes the
// program's locale): en_US gives "02/29/2024 03:30:00 PM".
std::string DateTimeToLocaleStr(TDateTime AValue, const std::string& ALocaleName);

// A mask over a text of code points. Positions count code points.
class TMaskEngine {
 public:
  TMaskEngine() = default;
  explicit TMaskEngine(const std::string& AEditMask) { SetEditMask(AEditMask); }
  // Takes a mask text such as "!99.99.9999 99:99:99;1;_"; all places empty.
  void SetEditMask(const std::string& AEditMask);
  const std::string& EditMask() const { return FEditMask; }
  int Length() const { return static_cast<int>(FSlots.size()); }
  bool IsDigitPlace(int APos) const { return APos >= 0 && APos < Length() && FSlots[APos].Digit; }

  // The shown text: literals, digits and "_" for empty places.
  std::string Text() const;
  // Puts a text into the places: a text that fits the mask character by
  // character is taken as it is (non-digits in digit places become empty);
  // any other text gives its digits to the digit places in order.
  void SetText(const std::string& AText);

  // Typing ACodePoint with the caret at APos (and ASelLength places
  // selected, which are emptied first). A digit goes into the first digit
  // place at or after APos; the caret lands behind it and behind the
  // literals that follow. A literal that comes next in the mask moves the
  // caret past it. Anything else is refused. Returns the new caret
  // position, -1 when the key was refused (nothing changed).
  int TypeChar(int APos, int ASelLength, char32_t ACodePoint);
  // Backspace: empties the selection, or else the last digit place before APos.
  int Backspace(int APos, int ASelLength);
  // Delete: empties the selection, or else the first digit place at or after APos.
  int Delete(int APos, int ASelLength);
  // Pastes the digits of AText from APos on (other characters are skipped).
  int Paste(int APos, int ASelLength, const std::string& AText);
  // The first digit place at or after APos (Length() when none).
  int NextDigitPlace(int APos) const;

 private:
  struct TSlot {
    bool Digit = false;
    char32_t Literal = 0;
    char32_t Value = 0;  // 0: empty (digit places only)
  };
  void ClearRange(int APos, int ALength);
  int SkipLiterals(int APos) const;
  std::string FEditMask;
  std::vector<TSlot> FSlots;
  char32_t FBlank = U'_';
};

// UTF-8 and code points (invalid bytes become U+FFFD).
std::u32string Utf8ToCodePoints(const std::string& AText);
std::string CodePointsToUtf8(const std::u32string& AText);
