// Whole numbers typed into the edits and boxes whose value is a 32-bit
// integer: which texts the value takes, and which it can never hold.
#pragma once
#include <cstdint>
#include <string>

#include "QNKBasic.h"

// A whole number the value holds: converting the text with two different
// defaults gives the same number (any form the number syntax reads).
inline bool IsInt32Text(const std::string& AText) {
  return !AText.empty() && StrToIntDef(AText, 0) == StrToIntDef(AText, 1);
}

// A whole number that the value cannot hold: an integer beyond the 32-bit
// range, in any form the number syntax reads, or a run of decimal digits
// (after blanks and a sign) too long for any integer. Such a text is refused
// as it is typed, where any other text that is no number yet ("", "-",
// "12x") may stand while the user types.
inline bool IsNumberBeyondInt32(const std::string& AText) {
  if (IsInt32Text(AText)) return false;
  int64_t v = 0;
  if (TryStrToInt64(AText, v)) return true;
  size_t i = AText.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  if (AText[i] == '+' || AText[i] == '-') ++i;
  return i < AText.size() && AText.find_first_not_of("0123456789", i) == std::string::npos;
}
