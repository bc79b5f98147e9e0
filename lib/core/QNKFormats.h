// Byte sizes with a unit, spreadsheet cell names and aspect ratios.
#pragma once
#include <cstdint>
#include <string>

#include "QNKTypes.h"

// ASize with a unit chosen by its number of decimal characters (up to 3:
// " Byte", 4-6: " KB", 7-9: " MB", 10-12: " GB", more: " TB"); units other
// than bytes are written with 3 decimals and thousands separators.
std::string SizeToStrByDigits(int64_t ASize);
// ASize in the unit ASizeType (or the best unit by powers of 1024).
std::string FormatFileSize(int64_t ASize, TSizeType ASizeType, int32_t ADecimals, bool AAddUnit,
                           bool AThousandSeparators);
// Column letters of a 1-based column: 1 "A", 26 "Z", 27 "AA", 703 "AAA";
// "" for a column below 1.
std::string SpreadsheetColumnName(int32_t ACol);
// Column letters followed by the row number: (1, 1) gives "A1".
std::string SpreadsheetCellName(int32_t ACol, int32_t ARow);
// The ratio of AWidth to AHeight: mode 1 as a decimal ("1.78"), mode 2 as a
// reduced fraction joined by ASeparator, any other mode as the fraction unless
// both of its terms are 20 or more (then as a decimal).
std::string FormatAspectRatio(int32_t AWidth, int32_t AHeight, int32_t AMode, bool ALargerFirst,
                              const std::string& ASeparator);
// Euclid's greatest common divisor of the magnitudes of A and B; 0 only when
// both are 0.
int32_t GreatestCommonDivisor(int32_t A, int32_t B);

// AValue written with ADecimals (0 to 18) decimals and "." as the decimal
// point, no separators: the exact binary value rounded to the nearest, an
// exact half away from zero (2.5 "3", 1.625 "1.63", -0.125 "-0.13"); "" for
// a value that is not finite.
std::string FormatFixedHalfAway(double AValue, int32_t ADecimals);
// A number written with ADecimals decimals, rounded as FormatFixedHalfAway
// does, with the decimal separator of the process's number format and, when AThousandSeparators, its
// thousands separator between groups of three integer digits.
std::string FormatNumberWithDecimals(double AValue, int32_t ADecimals, bool AThousandSeparators);
