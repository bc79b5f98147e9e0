// Natural-order comparison of UTF-8 strings: digit runs compare by their
// value (file2 before file10), the text between them by bytes, by upper case,
// or by the C library's locale collation.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Negative, 0 or positive (-1/0/1, except that the C library's collation
// value is returned unchanged where it decides).
int NaturalCompareStr(const std::string& AStr1, const std::string& AStr2, bool ALocaleCollation,
                      bool AIgnoreCase);
bool IsDigitChar(char AChar);
// Reads the digits of AText from APos (0-based), advancing APos past them and
// adding their number to ACount; the value is built in a double.
double ReadDigitRun(const std::string& AText, size_t& APos, int& ACount);

// NaturalCompareStr(A, B, false, false) on string views: the same runs and
// the same decisions, without copying the runs (a sort compares each key
// many times).
int NaturalCompareView(std::string_view A, std::string_view B);
