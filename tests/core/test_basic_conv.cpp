// The UTF-8 base, integer and float syntax, and the number, Boolean and
// size-keyword conversions.
#include <gtest/gtest.h>

#include "QNKBasic.h"

TEST(Utf8Base, LaxDecoding) {
  struct Case {
    std::string bytes;
    uint32_t cp;
    size_t len;
  };
  const Case cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA4", 0xE4, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xC3", 0xC3, 1},               // truncated: the byte stands for itself
      {"\xC3" "A", 0xC3, 1},
      {"\x80", 0x80, 1},               // lone continuation byte
      {"\xFF", 0xFF, 1},
      {"\xC0\x80", 0, 2},              // over-long forms decode to 0
      {"\xC1\xBF", 0, 2},
      {"\xE0\x80\xAF", 0, 3},
      {"\xF0\x80\x80\xAF", 0, 4},
      {"\xED\xA0\x80", 0xD800, 3},     // a surrogate as it stands
      {"\xF4\x90\x80\x80", 0x110000, 4},
      {"\xF7\xBF\xBF\xBF", 0x1FFFFF, 4},
      {std::string("\0", 1), 0, 1},
  };
  for (const Case& c : cases) {
    size_t len;
    EXPECT_EQ(UTF8CodepointAt(c.bytes, 0, len), c.cp);
    EXPECT_EQ(len, c.len);
  }
  size_t len;
  EXPECT_EQ(UTF8CodepointAt("ab", 2, len), 0u);
  EXPECT_EQ(len, 0u);
}

TEST(Utf8Base, EncodeCountCopy) {
  for (uint32_t cp : {0x41u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    const std::string s = UnicodeToUTF8(cp);
    size_t len;
    EXPECT_EQ(UTF8CodepointAt(s, 0, len), cp);
    EXPECT_EQ(len, s.size());
  }
  EXPECT_EQ(UnicodeToUTF8(0x200000), "");
  EXPECT_EQ(UTF8Length("a\xC3\xA4\xE2\x82\xAC\xC3"), 4u);
  EXPECT_EQ(UTF8Copy("a\xC3\xA4\xE2\x82\xAC" "b", 1, 2), "\xC3\xA4\xE2\x82\xAC");
  EXPECT_EQ(UTF8Copy("ab", 5, 2), "");
}

TEST(IntegerSyntax, AcceptsTheRunTimeLibraryForms) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"0", true, 0},         {"-17", true, -17},   {"+5", true, 5},      {"  \t12", true, 12},
      {"$ff", true, 255},     {"x1F", true, 31},    {"X1f", true, 31},    {"0x10", true, 16},
      {"0X10", true, 16},     {"%101", true, 5},    {"&17", true, 15},    {"-$10", true, -16},
      {"2147483647", true, 2147483647},  {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"$80000000", false, 0}, {"12 ", false, 0}, {"", false, 0},
      {"-", false, 0},        {"$", false, 0},      {"0x", false, 0},     {"%102", false, 0},
      {"&8", false, 0},       {"1e3", false, 0},    {"1.0", false, 0},    {"--1", false, 0},
      {"99999999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 123;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  EXPECT_EQ(StrToIntDef("x", -9), -9);
  int64_t w;
  EXPECT_TRUE(TryStrToInt64("-9223372036854775808", w));
  EXPECT_EQ(w, INT64_MIN);
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", w));
}

// A number as a user types it: a sign and decimal digits, and "$"
// hexadecimal only where asked; no other prefix of the syntax above.
TEST(IntegerSyntax, PlainNumbersTakeNoOtherPrefix) {
  struct Case {
    const char* text;
    int32_t decimal;  // -1: refused
    int32_t dollar;   // with "$" hexadecimal; -1: refused
  };
  const Case cases[] = {
      {"0", 0, 0},        {"+12", 12, 12},   {" \t7", 7, 7},     {"007", 7, 7},      {"$10", -1, 16},
      {"$fF", -1, 255},   {"+$A", -1, 10},   {"0x10", -1, -1},    {"0X10", -1, -1},   {"x10", -1, -1},
      {"X1F", -1, -1},    {"%101", -1, -1},  {"&17", -1, -1},     {"$", -1, -1},      {"", -1, -1},
      {"-", -1, -1},      {"1e3", -1, -1},   {"12 ", -1, -1},     {"$1g", -1, -1},    {"1a", -1, -1},
      {"2147483647", 2147483647, 2147483647}, {"2147483648", -1, -1}, {"$80000000", -1, -1},
  };
  for (const Case& c : cases) {
    int32_t v = 123;
    EXPECT_EQ(TryStrToIntPlain(c.text, v, false), c.decimal >= 0) << c.text;
    EXPECT_EQ(v, c.decimal >= 0 ? c.decimal : 0) << c.text;
    EXPECT_EQ(TryStrToIntPlain(c.text, v, true), c.dollar >= 0) << c.text;
    EXPECT_EQ(v, c.dollar >= 0 ? c.dollar : 0) << c.text;
  }
  int32_t v = 0;
  EXPECT_TRUE(TryStrToIntPlain("-2147483648", v, false));
  EXPECT_EQ(v, INT32_MIN);
  EXPECT_TRUE(TryStrToIntPlain("-$10", v, true));
  EXPECT_EQ(v, -16);
}

TEST(FloatSyntax, DecimalPointNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"2.5", true, 2.5}, {"-3", true, -3}, {"+.5", true, 0.5}, {"5.", true, 5}, {"1e3", true, 1000},
      {"1.5E-2", true, 0.015}, {" 7 ", true, 7}, {"", false, 0}, {".", false, 0}, {"1e", false, 0},
      {"2,5", false, 0}, {"1,000.5", false, 0}, {"inf", false, 0}, {"nan", false, 0}, {"0x10", false, 0},
      {"1e999", false, 0},
  };
  for (const Case& c : cases) {
    double v = 123;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
}

TEST(StrToFloatTolerant, EitherSeparatorAndFractions) {
  for (char sep : {'.', ','}) {
    DefaultFormatSettings().DecimalSeparator = sep;
    EXPECT_DOUBLE_EQ(StrToFloatTolerant(" 2,5 ", false, -1), 2.5);
    EXPECT_DOUBLE_EQ(StrToFloatTolerant("2.5", false, -1), 2.5);
    EXPECT_DOUBLE_EQ(StrToFloatTolerant("1.000,5", false, -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloatTolerant("1/4", false, -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloatTolerant("1/4", true, -1), 0.25);
    EXPECT_DOUBLE_EQ(StrToFloatTolerant(" -3 / 4 ", true, -1), -0.75);
    EXPECT_DOUBLE_EQ(StrToFloatTolerant("1/0", true, -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloatTolerant("abc", true, -1), -1);
    double v = 9;
    EXPECT_FALSE(TryStrToFloatTolerant("x", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(TryStrToFloatTolerant("-3", v));
    EXPECT_EQ(v, -3);
    EXPECT_FALSE(TryStrToFloatTolerant("1/4", v));
  }
  DefaultFormatSettings().DecimalSeparator = '.';
}

TEST(Keywords, BooleansAndSizeTypes) {
  EXPECT_EQ(BoolToInt(true), 1);
  EXPECT_EQ(BoolToInt(false), 0);
  EXPECT_EQ(BoolToIntStr(true), "1");
  EXPECT_EQ(BoolToIntStr(false), "0");
  const char* names[] = {"BestUnit", "Byte", "KB", "MB", "GB", "TB"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(SizeTypeToStr(static_cast<TSizeType>(i)), names[i]);
    EXPECT_EQ(StrToSizeType(names[i], sizeTypeTB), static_cast<TSizeType>(i));
  }
  EXPECT_EQ(StrToSizeType("kb", sizeTypeMB), sizeTypeMB);
  EXPECT_EQ(StrToSizeType("", sizeTypeGB), sizeTypeGB);
  EXPECT_EQ(StrToSizeType(" KB", sizeTypeGB), sizeTypeGB);
}
