// Plain-text table, column specification, measure and colour functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "QNKColumnSpecificationObj.h"
#include "QNKDocBaseDocument.h"
#include "QNKDocTXT.h"
#include "QNKBasic.h"
#include "QNKTextFiles.h"

namespace {

std::string Render(const TStrArray2D& ARows, const TIntArray& ADividers = {}, const std::string& ADivider = "=") {
  TDocTXT t;
  t.SetColumnAlignment(1, 1);
  t.SetColumnAlignment(2, 1);
  t.SetDividerLines(ADividers);
  t.DividerChar = ADivider;
  t.AddTable(ARows);
  return t.AsText;
}

}  // namespace

TEST(DocTXT, PadsAndAlignsColumns) {
  EXPECT_EQ(Render({{"a", "10", "5"}, {"bbb", "2", "12"}}), "a    10   5\nbbb   2  12\n");
  EXPECT_EQ(Render({}), "");
  // A row with no cells is an empty line; a short row gives a short line.
  EXPECT_EQ(Render({{"ab", "1"}, {}, {"c"}}), "ab  1\n\nc \n");
}

TEST(DocTXT, CountsCharactersNotBytes) {
  // e + combining acute is one character; a leading combining mark counts.
  const std::string eAcute = "e\xCC\x81";
  EXPECT_EQ(Render({{eAcute, "1"}, {"xy", "1"}}), eAcute + "   1\nxy  1\n");
  const std::string mark = "\xCC\x81";
  EXPECT_EQ(Render({{mark}, {"ab"}}), mark + " \nab\n");
  EXPECT_EQ(Render({{"\xC3\xA4\xC3\xB6"}, {"abc"}}), "\xC3\xA4\xC3\xB6 \nabc\n");
}

// Every script pads by characters: ä, €, 😀, 选 and a no-break space are
// one character each (two, three, four, three and two bytes), in every
// alignment, also doubled and mixed; each line then has the same number of
// characters, and every cell starts at the same character.
TEST(DocTXT, PadsByCharactersInEveryScript) {
  const TStrArray chars = {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"};
  TStrArray2D rows = {{"abcdef", "abcdef", "abcdef"}};
  for (const std::string& c : chars) rows.push_back({c, c + c, "x" + c + "y"});
  rows.push_back({chars[0] + chars[1] + chars[2], chars[3] + chars[4], chars[2] + chars[2] + chars[2]});
  for (int32_t align : {0, 1, 2}) {
    TDocTXT t;
    for (int32_t c = 0; c < 3; ++c) t.SetColumnAlignment(c, align);
    t.AddTable(rows);
    TStrArray lines;
    ExplodeByDetectedLineBreak(lines, t.AsText);
    ASSERT_GE(lines.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(UTF8Length(lines[r]), 22u) << "alignment " << align << ": [" << lines[r] << "]";
      // Each cell sits in its own six characters, two blanks apart.
      for (size_t c = 0; c < 3; ++c) {
        const std::string cell = UTF8Copy(lines[r], c * 8, 6);
        EXPECT_NE(cell.find(rows[r][c]), std::string::npos) << "alignment " << align << ": [" << lines[r] << "]";
      }
    }
  }
}

TEST(DocTXT, CentresWithOddBlankAfter) {
  TDocTXT t;
  t.SetColumnAlignment(0, 2);
  t.AddTable({{"x"}, {"wxyz"}});
  EXPECT_EQ(t.AsText, " x  \nwxyz\n");
}

TEST(DocTXT, DividerLines) {
  const TStrArray2D rows = {{"a", "10", "5"}, {"bbb", "2", "12"}, {"c", "3", "4"}};
  // widths 3, 2, 2 -> 11 characters
  EXPECT_EQ(Render(rows, {1}), "a    10   5\n===========\nbbb   2  12\nc     3   4\n");
  EXPECT_EQ(Render(rows, {5}), Render(rows));
  EXPECT_EQ(Render(rows, {2, 1}), "a    10   5\nbbb   2  12\n===========\nc     3   4\n");
  EXPECT_EQ(Render(rows, {-1, 1}), Render(rows));
  EXPECT_EQ(Render(rows, {1}, "-+"), "a    10   5\n-+-+-+-+-+-\nbbb   2  12\nc     3   4\n");
  EXPECT_EQ(Render(rows, {1}, "\xE2\x94\x80"), "a    10   5\n" + [] {
    std::string s;
    for (int i = 0; i < 11; ++i) s += "\xE2\x94\x80";
    return s;
  }() + "\nbbb   2  12\nc     3   4\n");
  EXPECT_EQ(Render(rows, {1}, ""), "a    10   5\n\nbbb   2  12\nc     3   4\n");
}

TEST(DocTXT, AlignmentListAndGrowingWidths) {
  TDocTXT t;
  t.SetColumnAlignment(0, 3);
  EXPECT_EQ(t.GetColumnAlignment(0), 0);
  t.SetColumnAlignment(5, 1);
  EXPECT_EQ(t.GetColumnAlignment(4), 0);
  EXPECT_EQ(t.GetColumnAlignment(5), 1);
  EXPECT_EQ(t.GetColumnAlignment(99), 0);

  TDocTXT u;
  u.LineEndingChar = "\r\n";
  u.AddTable({{"long", "x"}});
  u.AddTable({{"a", "b"}});
  EXPECT_EQ(u.AsText, "long  x\r\na     b\r\n");
}

TEST(ColumnSpecification, StoresAndAnswers) {
  TColumnSpecificationObj s;
  EXPECT_EQ(s.Count(), 0);
  EXPECT_FALSE(s.HasWidthSettings() || s.HasAlignmentSettings() || s.NeedsCellStyles());
  EXPECT_EQ(s.AddColumn(csDataStr, csWidthDynamic, csAlignDefault, 0), 0);
  EXPECT_EQ(s.AddColumn(csDataNumber, csWidthFixed, csAlignRight, 2.5), 1);
  EXPECT_EQ(s.AddColumn(csDataPercentage, csWidthDefault, csAlignDefault, 0), 2);
  EXPECT_EQ(s.Columns()[1].WidthType, csWidthFixed);
  EXPECT_EQ(s.Columns()[1].Width, 2.5);
  EXPECT_EQ(s.Columns()[1].DataType, csDataNumber);

  TCSWidthType wt = csWidthFixed;
  double w = 9;
  EXPECT_TRUE(s.GetColumnWidth(1, wt, w));
  EXPECT_EQ(wt, csWidthFixed);
  EXPECT_EQ(w, 2.5);
  EXPECT_FALSE(s.GetColumnWidth(3, wt, w));
  EXPECT_EQ(wt, csWidthDefault);
  EXPECT_EQ(w, 0.0);
  EXPECT_FALSE(s.GetColumnWidth(-1, wt, w));
  EXPECT_EQ(s.GetColumnAlignment(0, csAlignCenter), csAlignDefault);
  EXPECT_EQ(s.GetColumnAlignment(1, csAlignCenter), csAlignRight);
  EXPECT_EQ(s.GetColumnAlignment(3, csAlignCenter), csAlignCenter);

  TColumnSpecificationObj date;
  date.AddColumn(csDataDate, csWidthDefault, csAlignDefault, 0);
  EXPECT_TRUE(date.NeedsCellStyles());
  EXPECT_FALSE(date.HasWidthSettings());
  EXPECT_FALSE(date.HasAlignmentSettings());

  TColumnSpecificationObj copy;
  copy.Assign(s);
  s.Clear();
  EXPECT_EQ(copy.Count(), 3);
  copy.Assign(s);
  EXPECT_EQ(copy.Count(), 0);
}

TEST(Measure, NumbersAndTwips) {
  EXPECT_EQ(FloatToStrWithUnit(12, "pt", '.'), "12pt");
  EXPECT_EQ(FloatToStrWithUnit(0.7, "cm", '.'), "0.7cm");
  EXPECT_EQ(FloatToStrWithUnit(29.7, "cm", '.'), "29.7cm");
  EXPECT_EQ(FloatToStrWithUnit(12.25, "cm", ','), "12,25cm");
  EXPECT_EQ(FloatToStrWithUnit(-0.0, "cm", '.'), "0cm");
  EXPECT_EQ(FloatToStrWithUnit(123456789012.5, "pt", '.'), "123456789012.5pt");
  EXPECT_EQ(FloatToStrWithUnit(static_cast<double>(0.7f), "cm", '.'), "0.699999988079071cm");
  const struct {
    double cm;
    int32_t twips;
  } cases[] = {{0, 0}, {2, 1134}, {0.7, 397}, {21, 11905}, {29.7, 16838}, {-2, -1134}};
  for (const auto& c : cases) {
    EXPECT_EQ(CmToTwips(c.cm), c.twips) << c.cm;
    EXPECT_EQ(CmToTwipsStr(c.cm), std::to_string(c.twips)) << c.cm;
  }
  // 0.5 twips exactly: ties go to the even neighbour.
  EXPECT_EQ(CmToTwips(0.5 / 566.928), 0);
}

// Numbers with a count of significant digits round an exact half away from
// zero, as the platform's number formatting does (printf rounds such a
// half to the even neighbour); python's decimal module with ROUND_HALF_UP is
// the check. Every other value keeps its nearest digits.
TEST(Measure, ExactHalvesRoundAwayFromZero) {
  const struct {
    double value;
    int digits;
  } cases[] = {
      {450359962737048.5, 15}, {-450359962737048.5, 15}, {450359962737049.5, 15}, {123456.78125, 10},
      {-123456.78125, 10},     {0.7, 15},                 {2.5, 1},                {0.125, 2},
      {1234567.25, 8},         {1e20, 15},                {0.1, 15},               {1.0 / 3.0, 15},
  };
  std::string script = "from decimal import Decimal, ROUND_HALF_UP\n";
  for (const auto& c : cases) {
    char exact[80];
    std::snprintf(exact, sizeof exact, "%.40g", c.value);
    script += "d = Decimal('" + std::string(exact) + "')\n";
    script += "q = d.quantize(Decimal(1).scaleb(d.adjusted() - " + std::to_string(c.digits - 1) +
              "), rounding=ROUND_HALF_UP)\n";
    script += "print(float(q))\n";
  }
  const std::string file = ::testing::TempDir() + "halves.py";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(script.c_str(), f);
  std::fclose(f);
  std::string got;
  if (FILE* p = popen(("/usr/bin/python3 " + file).c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) {
      // python prints the rounded value; ours is compared after the same
      // reading, so only the chosen neighbour counts.
      got += GeneralNumberText(std::strtod(buf, nullptr), 17) + "\n";
    }
    ASSERT_EQ(pclose(p), 0);
  }
  std::string ours;
  for (const auto& c : cases) ours += GeneralNumberText(std::strtod(GeneralNumberText(c.value, c.digits).c_str(), nullptr), 17) + "\n";
  EXPECT_EQ(ours, got);
  EXPECT_EQ(FloatToStrWithUnit(450359962737048.5, "cm", '.'), "450359962737049cm");
  EXPECT_EQ(FloatToStrWithUnit(-450359962737048.5, "cm", '.'), "-450359962737049cm");
  EXPECT_EQ(GeneralNumberText(123456.78125, 10), "123456.7813");
  EXPECT_EQ(GeneralNumberText(0.125, 2), "0.13");
}

TEST(Colours, HexTextAndShades) {
  for (const char* ok : {"a0B1c2", "#FFFFFF", "12#34#56", "##000000"}) EXPECT_TRUE(IsValidHexColor(ok)) << ok;
  for (const char* bad : {"", "12345", "1234567", "GG0000", "#"}) EXPECT_FALSE(IsValidHexColor(bad)) << bad;
  EXPECT_EQ(ColorToHexColor(0x030201), "010203");
  EXPECT_EQ(ColorToHexColor(0xFF), "FF0000");
  EXPECT_EQ(ColorToHexColor(0xAB123456), "563412");
  EXPECT_EQ(HexColorToColor("#010203"), 1u + 2u * 256u + 3u * 65536u);
  EXPECT_EQ(HexColorToColor("ff000012"), 0xFFu);
  EXPECT_THROW(HexColorToColor("zz"), std::invalid_argument);
  EXPECT_EQ(HexColorToColorDef("nope", 0x123456), 0x123456u);
  EXPECT_EQ(GetContrastColor(0xFFFFFF), 0u);
  EXPECT_EQ(GetContrastColor(0), 0xFFFFFFu);
  EXPECT_EQ(GetContrastColor(0x00FF00), 0u);
  EXPECT_EQ(GetContrastColor(0x0000FF), 0xFFFFFFu);
  EXPECT_EQ(GetContrastColor(0xFF0000), 0xFFFFFFu);
  EXPECT_EQ(GetContrastColor(0x808080), 0xFFFFFFu);  // L = 128 exactly gives white
  EXPECT_EQ(GetShiftedColor(0), 0x323232u);
  EXPECT_EQ(GetShiftedColor(0xFFFFFF), 0xCDCDCDu);
  EXPECT_EQ(GetShiftedColor(0x333200), 0x016432u);
  uint8_t r, g, b;
  ColorToRGBBytes(0x030201, r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 3);
}
