/*
 * Checks the natural string comparison, which orders digit runs by value, against fixed tables and
 * against the order that coreutils' sort -V gives. In the calls here the third argument of
 * NaturalCompareStr turns on locale collation and the fourth ignores case. The tests against sort
 * write the names to a temporary file, read the sorted lines back through a pipe and compare them
 * with std::sort using the function under test. They therefore need a POSIX shell and a sort that
 * knows -V.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

#include "QNKNaturalSort.h"

TEST(NaturalSort, ByteOrderTable) {
  struct Case {
    const char* A;
    const char* B;
    int Expected;
  };
  // Equal values are decided by leading zeros, the longer run first: "a007" comes before "a07" and
  // "a7". Bytes count as unsigned, so 0xC3 sorts after 'z' (0x7A). In the last row both numbers
  // round to the double 12345678901234568, hence 0.
  const Case cases[] = {
      {"", "", 0},          {"", "a", -1},           {"a", "", 1},           {"file2", "file10", -1},
      {"file10", "file9", 1}, {"a7", "a007", 1},     {"a07", "a007", 1},     {"a007", "a007", 0},
      {" 12", "12", -1},    {"12 b", "12b", 1},      {"x1y", "x1z", -1},     {"x1", "x1y", -1},
      {"banana", "Apple", 1}, {"apple", "Banana", 1}, {"1abc", "abc", -1},   {"abc", "abc1", -1},
      {"a b2", "a b10", -1}, {"v1.10", "v1.9", 1},   {"\xC3\xA4", "z", 1},   {"2", "10", -1},
      // More than 15 digits: the values are compared as rounded doubles.
      {"12345678901234567", "12345678901234568", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NaturalCompareStr(c.A, c.B, false, false), c.Expected) << c.A << " | " << c.B;
    // Swapping the arguments must exactly negate the result, and equal strings must stay 0.
    EXPECT_EQ(NaturalCompareStr(c.B, c.A, false, false), c.Expected == 0 ? 0 : -c.Expected)
        << c.B << " | " << c.A;
  }
}

TEST(NaturalSort, IgnoreCase) {
  EXPECT_EQ(NaturalCompareStr("Apple", "banana", false, true), -1);
  EXPECT_EQ(NaturalCompareStr("apple", "Banana", false, true), -1);
  // Case folding must reach beyond ASCII: ä and Ä become equal and x < y decides. By bytes alone,
  // 0xA4 > 0x84 would give 1.
  EXPECT_EQ(NaturalCompareStr("\xC3\xA4x", "\xC3\x84y", false, true), -1);  // äx < Äy
  // Runs that differ only in case compare greater both ways.
  EXPECT_EQ(NaturalCompareStr("abc", "ABC", false, true), 1);
  // A sort predicate testing for < 0 sees such a pair as equivalent, whereas one testing for > 0
  // would put each before the other and break the strict weak order std::sort requires.
  EXPECT_EQ(NaturalCompareStr("ABC", "abc", false, true), 1);
}

TEST(NaturalSort, LocaleCollationInCLocale) {
  // In the C locale strcoll and wcscoll order by byte / code point.
  std::setlocale(LC_COLLATE, "C");
  // Only signs are checked in this test, since strcoll and wcscoll promise no particular
  // magnitude.
  EXPECT_LT(NaturalCompareStr("file2", "file10", true, false), 0);
  EXPECT_GT(NaturalCompareStr("b", "a", true, false), 0);
  EXPECT_LT(NaturalCompareStr("B", "a", true, false), 0);
  EXPECT_GT(NaturalCompareStr("\xC3\xA9", "e", true, false), 0);      // é after e
  EXPECT_LT(NaturalCompareStr("\xC3\xA9", "\xC4\x9B", true, false), 0);  // U+00E9 before U+011B
  EXPECT_GT(NaturalCompareStr("x\xFF", "x", true, false), 0);          // malformed UTF-8 does not crash
}

TEST(NaturalSort, SortsFileNamesLikeSortV) {
  // Names without leading zeros or blanks: coreutils' version sort agrees.
  std::vector<std::string> names = {"img12.png", "img10.png", "img2.png", "img1.png", "img3.png",
                                    "a100b7",    "a100b10",   "a99",      "b",        "track 9",
                                    "track 10",  "x1y2",      "x1y10"};
  std::string input;
  for (const std::string& n : names) input += n + "\n";
  std::string path = testing::TempDir() + "natural_names.txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(input.data(), 1, input.size(), f);
  // Closing flushes the names to disk, so it must come before sort opens the file.
  std::fclose(f);
  FILE* p = popen(("LC_ALL=C sort -V '" + path + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<std::string> expected;
  char line[256];
  while (std::fgets(line, sizeof line, p)) {
    std::string l = line;
    if (!l.empty() && l.back() == '\n') l.pop_back();
    expected.push_back(l);
  }
  pclose(p);
  std::remove(path.c_str());
  // No two names compare equal, so std::sort has just one possible result although it is not
  // stable.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalCompareStr(a, b, false, false) < 0; });
  EXPECT_EQ(names, expected);
}

TEST(NaturalSort, ReadDigitRun) {
  std::string s = "ab0123x";
  size_t pos = 2;
  // Starts above zero to show that the run's length is added: 5 plus the four digits of "0123"
  // gives 9, the leading zero included. The position likewise moves from 2 to 6, onto the 'x'.
  int count = 5;
  EXPECT_EQ(ReadDigitRun(s, pos, count), 123.0);
  EXPECT_EQ(pos, 6u);
  EXPECT_EQ(count, 9);
  EXPECT_TRUE(IsDigitChar('0'));
  EXPECT_FALSE(IsDigitChar('a'));
}

// Names whose text runs hold characters of two, three and four bytes and a
// no-break space between and around their numbers: sorted as coreutils'
// version sort sorts them (in the C locale, by code point).
TEST(NaturalSort, ByteCutTableCharactersBetweenNumbers) {
  // The explicit std::string matters: with auto, x would be a char pointer and x + "10" would not
  // compile.
  for (const std::string x : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"}) {
    SCOPED_TRACE(x);
    std::vector<std::string> names = {x + "10",        x + "9",        "a" + x + "2",  "a" + x + "10",
                                      x + "1" + x + "2", x + "1" + x + "10", x + x + "3", x,
                                      "a10" + x,       "a9" + x,       "b" + x + "b", "b" + x + "a"};
    std::string input;
    for (const std::string& n : names) input += n + "\n";
    const std::string path = testing::TempDir() + "natural_chars.txt";
    // Each round reuses the same path; "wb" empties any earlier content.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(input.data(), 1, input.size(), f);
    std::fclose(f);
    FILE* p = popen(("LC_ALL=C sort -V '" + path + "'").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<std::string> expected;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
      std::string l = line;
      if (!l.empty() && l.back() == '\n') l.pop_back();
      expected.push_back(l);
    }
    // A failed sort command stops the test here instead of showing up as a wrong order.
    ASSERT_EQ(pclose(p), 0);
    std::remove(path.c_str());
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NaturalCompareStr(a, b, false, false) < 0; });
    EXPECT_EQ(names, expected);
  }
}
