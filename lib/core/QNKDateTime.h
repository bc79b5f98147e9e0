// Dates, times and durations: the compact 14-digit date-time text, ISO dates,
// dates read along a letter pattern, time texts and durations written by a
// pattern. Nothing here throws; failures are results.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

// Days since 30 December 1899; the fractional part is the time of day.
using TDateTime = double;

// Year 1..9999, month 1..12, a day that exists in that month.
bool IsValidDate(int32_t AYear, int32_t AMonth, int32_t ADay);
// Hour 0..23, minute and second 0..59.
bool IsValidTime(int32_t AHour, int32_t AMinute, int32_t ASecond);
bool IsLeapYear(int32_t AYear);
// False (and AValue unchanged) for an invalid date or time.
bool TryEncodeDate(int32_t AYear, int32_t AMonth, int32_t ADay, TDateTime& AValue);
bool TryEncodeTime(int32_t AHour, int32_t AMinute, int32_t ASecond, int32_t AMilliSecond, TDateTime& AValue);
// The date's value plus the time's value; 0 when either is invalid.
TDateTime EncodeDateTime(int32_t AYear, int32_t AMonth, int32_t ADay, int32_t AHour, int32_t AMinute,
                         int32_t ASecond, int32_t AMilliSecond = 0);
// The parts of a value (the time rounded to milliseconds); false for a value
// outside the years 1..9999 or not a number.
bool DecodeDateTime(TDateTime AValue, int32_t& AYear, int32_t& AMonth, int32_t& ADay, int32_t& AHour,
                    int32_t& AMinute, int32_t& ASecond, int32_t& AMilliSecond);
// The value as a broken-down local time for the C library (date and time of
// day; tm_isdst -1, so that mktime decides); false, and ATm all zero, for a
// value that DecodeDateTime refuses.
bool DateTimeToTm(TDateTime AValue, std::tm& ATm);

// "yyyymmddhhnnss"; "" for a value that DecodeDateTime refuses.
std::string DateTimeToCompactStr(TDateTime ADateTime);
TDateTime CompactStrToDateTime(const std::string& AText, TDateTime ADefault);
// "yyyy-mm-dd hh:nn:ss" from a compact text (not checked for validity); "".
std::string CompactStrToDisplayStr(const std::string& AText);
// The value of "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss" (any bytes between the
// parts); 0 when there is none.
TDateTime ISOStrToDateTime(const std::string& AText);
// AText read along the letters y, m (month), d, h, n (minute), s of APattern.
TDateTime StrToDateTimeByPattern(const std::string& AText, const std::string& APattern, TDateTime ADefault);
bool IsISODateStr(const std::string& AText, const std::string& ASeparator);
// Seconds of "h:m:s", "m:s" or "s" (pieces that are no integer count 0).
int32_t TimeStrToSeconds(const std::string& AText, const std::string& ASeparator);
std::string FormatDurationByPattern(const std::string& APattern, double ASeconds);
std::string SecondsToHMS(int64_t ASeconds, const std::string& ASeparator);
std::string SecondsToHMSShort(int64_t ASeconds, const std::string& ASeparator);
