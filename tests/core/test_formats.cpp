#include <gtest/gtest.h>

#include "QNKBasic.h"
#include "QNKFormats.h"

namespace {

TEST(Formats, SpreadsheetNames) {
  const std::pair<int, const char*> cols[] = {{1, "A"},   {26, "Z"},    {27, "AA"},  {52, "AZ"},
                                              {53, "BA"}, {702, "ZZ"},  {703, "AAA"}, {16384, "XFD"},
                                              {0, ""},    {-3, ""}};
  for (const auto& [col, name] : cols) EXPECT_EQ(SpreadsheetColumnName(col), name) << col;
  EXPECT_EQ(SpreadsheetCellName(28, 5), "AB5");
  EXPECT_EQ(SpreadsheetCellName(1, 1), "A1");
  // Bijective base 26 round trip over a range.
  for (int c = 1; c < 20000; ++c) {
    std::string s = SpreadsheetColumnName(c);
    int back = 0;
    for (char ch : s) back = back * 26 + (ch - 'A' + 1);
    ASSERT_EQ(back, c);
  }
  EXPECT_EQ(SpreadsheetColumnName(2147483647), "FXSHRXW");
}

TEST(Formats, FormatFileSize) {
  struct C {
    int64_t size;
    TSizeType type;
    int decimals;
    bool unit, thousands;
    const char* expected;
  };
  const C cases[] = {
      {1536, sizeTypeBestUnit, 2, true, false, "1.50 KB"},
      {1536, sizeTypeBestUnit, 0, true, false, "1 KB"},
      {5000000000LL, sizeTypeMB, 1, true, true, "4,768.4 MB"},
      {512, sizeTypeMB, 0, true, false, "0 MB"},
      {1023, sizeTypeBestUnit, 0, true, false, "1023 Byte"},
      {1023, sizeTypeBestUnit, 0, false, false, "1023"},
      {1024, sizeTypeBestUnit, 0, true, false, "1 KB"},
      {1048575, sizeTypeBestUnit, 0, true, false, "1023 KB"},
      {1048576, sizeTypeBestUnit, 0, true, false, "1 MB"},
      {100, sizeTypeBestUnit, 2, true, false, "100 Byte"},
      {123456, sizeTypeByte, 2, true, true, "123,456 Byte"},
      {1099511627776LL, sizeTypeBestUnit, 0, true, false, "1 TB"},
      {1099511627775LL, sizeTypeBestUnit, 3, true, false, "1024.000 GB"},
      {-2048, sizeTypeKB, 0, true, false, "-2 KB"},
      {-1234567, sizeTypeByte, 0, false, true, "-1,234,567"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFileSize(c.size, c.type, c.decimals, c.unit, c.thousands), c.expected) << c.size;
}

TEST(Formats, SizeToStrByDigits) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 Byte"},          {999, "999 Byte"},        {1000, "0.977 KB"},
      {999999, "976.562 KB"}, {1000000, "0.954 MB"},    {1234567, "1.177 MB"},
      {-99, "-99 Byte"},      {-100, "-0.098 KB"},      {1000000000000LL, "0.909 TB"},
      {5000000000000000LL, "4,547.474 TB"},
  };
  for (const auto& [size, expected] : cases) EXPECT_EQ(SizeToStrByDigits(size), expected) << size;
}

TEST(Formats, NumberFormatFollowsTheProcessSeparators) {
  TFormatSettings saved = DefaultFormatSettings();
  DefaultFormatSettings().DecimalSeparator = ',';
  DefaultFormatSettings().ThousandSeparator = '.';
  EXPECT_EQ(FormatFileSize(5000000000LL, sizeTypeMB, 1, true, true), "4.768,4 MB");
  EXPECT_EQ(FormatNumberWithDecimals(1.5, 2, false), "1,50");
  DefaultFormatSettings() = saved;
  EXPECT_EQ(FormatNumberWithDecimals(1234567.891, 2, true), "1,234,567.89");
  EXPECT_EQ(FormatNumberWithDecimals(999.996, 2, true), "1,000.00");
  EXPECT_EQ(FormatNumberWithDecimals(-0.5, 0, false), "-1");
}

// An exact half is rounded away from zero, as the process's number formats
// do; everything else goes to the nearest by the exact binary value, so a
// decimal that binary holds just below a half (1.005, 0.285) rounds down.
TEST(Formats, ExactHalvesRoundAwayFromZero) {
  // The sizes and ratios of the formats.
  EXPECT_EQ(FormatFileSize(1664, sizeTypeBestUnit, 2, true, false), "1.63 KB");  // 1.625
  EXPECT_EQ(FormatFileSize(2560, sizeTypeKB, 0, true, true), "3 KB");            // 2.5
  EXPECT_EQ(FormatFileSize(3584, sizeTypeKB, 0, true, true), "4 KB");            // 3.5
  EXPECT_EQ(FormatFileSize(1088, sizeTypeKB, 3, true, false), "1.063 KB");      // 1.0625
  EXPECT_EQ(SizeToStrByDigits(1088), "1.063 KB");
  EXPECT_EQ(SizeToStrByDigits(-1088), "-1.063 KB");
  EXPECT_EQ(SizeToStrByDigits(1024 * 1024 + 2560), "1.002 MB");  // 1.00244140625
  EXPECT_EQ(FormatAspectRatio(1125, 1000, 1, false, ":"), "1.13");  // 1.125
  EXPECT_EQ(FormatAspectRatio(1000, 1125, 1, true, ":"), "1.13");
  EXPECT_EQ(FormatAspectRatio(2250, 2000, 0, false, ":"), "9:8");  // terms below 20: a fraction
  EXPECT_EQ(FormatAspectRatio(225, 200, 3, false, ":"), "9:8");
  const struct {
    double Value;
    int Decimals;
    const char* Text;
  } cases[] = {
      {0.5, 0, "1"},       {1.5, 0, "2"},          {2.5, 0, "3"},          {-2.5, 0, "-3"},
      {0.125, 2, "0.13"},  {-0.125, 2, "-0.13"},   {0.375, 2, "0.38"},     {1.0625, 3, "1.063"},
      {9.5, 0, "10"},      {99.995, 2, "100.00"},  {-9.5, 0, "-10"},       {0.05, 1, "0.1"},
      {1.005, 2, "1.00"},  {0.285, 2, "0.28"},     {2.675, 2, "2.67"},     {1.45, 1, "1.4"},
      {1.25, 1, "1.3"},    {1.35, 1, "1.4"},       {0.0625, 3, "0.063"},   {1e-320, 2, "0.00"},
      {1.4999999999999998, 0, "1"}, {4503599627370495.5, 0, "4503599627370496"},
      {0.5, 3, "0.500"},   {1.625, 4, "1.6250"},   {123456.5, 0, "123457"}, {0, 2, "0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixedHalfAway(c.Value, c.Decimals), c.Text) << c.Value;
  EXPECT_EQ(FormatNumberWithDecimals(1234.5, 0, true), "1,235");
  EXPECT_EQ(FormatNumberWithDecimals(999999.5, 0, true), "1,000,000");
  EXPECT_EQ(FormatNumberWithDecimals(-1234.125, 2, true), "-1,234.13");
}

TEST(Formats, AspectRatio) {
  struct C {
    int w, h, mode;
    bool larger;
    const char* expected;
  };
  const C cases[] = {
      {1920, 1080, 0, false, "16:9"}, {1080, 1920, 2, true, "16:9"}, {1080, 1920, 2, false, "9:16"},
      {1366, 768, 0, false, "1.78"},  {1366, 768, 2, false, "683:384"}, {1920, 1080, 1, false, "1.78"},
      {1080, 1920, 1, true, "1.78"},  {1080, 1920, 1, false, "0.56"}, {0, 1080, 2, false, ""},
      {1080, 0, 1, false, ""},        {500, 500, 2, false, "1:1"},    {500, 500, 1, false, "1.00"},
      {500, 500, 0, false, "1:1"},    {640, 480, 3, false, "4:3"},    {768, 1366, 0, true, "1.78"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatAspectRatio(c.w, c.h, c.mode, c.larger, ":"), c.expected) << c.w << "x" << c.h << " " << c.mode;
  EXPECT_EQ(FormatAspectRatio(1920, 1080, 2, false, " / "), "16 / 9");
  EXPECT_EQ(GreatestCommonDivisor(1080, 1920), 120);
  EXPECT_EQ(GreatestCommonDivisor(17, 5), 1);
  EXPECT_EQ(GreatestCommonDivisor(-12, 18), 6);
}

}  // namespace
