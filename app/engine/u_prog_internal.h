// Helpers shared by the engine's source files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "QNKTypes.h"

// A whole number: optional leading blanks, an optional sign and decimal
// digits, within the 32-bit signed range.
bool IsWholeNumber(std::string_view AText, int32_t& AValue);
// A memo's lines: CR LF, LF and CR each end a line; a final line break does
// not start another line.
TStrArray SplitMemoLines(const std::string& AText);
// The same lines handed to AEach one by one, as views into AText (no copy
// of the text: a list of millions of lines is walked without building them).
template <class F>
void ForEachMemoLine(std::string_view AText, F&& AEach) {
  size_t start = 0;
  const size_t n = AText.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = AText[i];
    if (c != '\n' && c != '\r') continue;
    AEach(AText.substr(start, i - start));
    if (c == '\r' && i + 1 < n && AText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) AEach(AText.substr(start));
}
// The frequency specification of a syllable-list line (the text before its
// first blank): frequency, position type and position value.
bool ParseSyllableSpecification(const std::string& ASpec, int32_t& AFrequency, int32_t& APositionType,
                                int32_t& APositionValue);
