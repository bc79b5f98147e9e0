// Writing a date and time along a format text, by the platform's date-time
// format rules (the date cells of the file list), and along the plain field
// patterns of the date-time edit. Both write the numeric fields with the same
// code; names of days and months and the AM/PM texts come from the current
// locale (LC_TIME).
#pragma once
#include <string>

#include "QNKDateTime.h"

// AValue written along AFormat (letters are read case-insensitively, except
// that the case of "am/pm" and "a/p" is kept in their output):
//   c          the short date ("%x" of the locale), and when the time is not
//              midnight a blank and the long time ("%X")
//   d, dd      day of the month without / with a leading zero
//   ddd, dddd  short / long day name
//   ddddd      the short date ("%x"); dddddd the long date (weekday, day,
//              month name and year)
//   m, mm      month without / with a leading zero; minutes instead when it
//              follows an h or hh (any other letter in between ends that)
//   mmm, mmmm  short / long month name
//   y, yy      two-digit year; yyy, yyyy four-digit year
//   h, hh      hour without / with a leading zero; counted 1 to 12 when an
//              "am/pm", "a/p" or "ampm" follows before the next h
//   n, nn      minutes; s, ss seconds; z milliseconds, zzz with leading zeros
//   t          the short time (hours and minutes); tt the long time ("%X")
//   am/pm      "am" or "pm" in the case written ("AM/PM" gives "AM"/"PM")
//   a/p        "a" or "p" in the case written
//   ampm       the locale's AM or PM text
//   /          the locale's date separator ("." in de_DE)
//   "…", '…'   text copied without the quotes
// Every other character is copied. Empty for a value that cannot be decoded.
std::string FormatDateTime(const std::string& AFormat, TDateTime AValue);

// AValue written along a field pattern of the date-time edit: a run of y
// (three or more: four digits, else two), and runs of m (month), d, h (24
// hours), n, s (two or more letters: two digits); every other character is
// copied. Empty for a value that cannot be decoded.
std::string FormatDateTimeFields(const std::string& APattern, TDateTime AValue);
