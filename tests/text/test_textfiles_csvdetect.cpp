// Guessing the separators and the quote character of CSV texts.
#include <gtest/gtest.h>

#include "QNKBasic.h"
#include "QNKTextFiles.h"

namespace {

class CSVDetect : public ::testing::Test {
 protected:
  void SetUp() override {
    FSaved = DefaultFormatSettings();
    DefaultFormatSettings().DecimalSeparator = '.';
  }
  void TearDown() override { DefaultFormatSettings() = FSaved; }

  // Detects all three; returns line, field and quote.
  static std::tuple<std::string, std::string, std::string> Auto(const std::string& AText) {
    std::string l, f, q;
    DetectCSVSeparators(AText, true, true, true, l, f, q, {}, {});
    return {l, f, q};
  }
  TFormatSettings FSaved;
};

// Fields quoted with "'" and separated by ",", exactly ABoundaries times the
// sequence "','", total length ALength.
std::string SingleQuoted(int ABoundaries, size_t ALength) {
  const size_t fields = static_cast<size_t>(ABoundaries) + 1;
  const size_t inner = ALength - fields * 2 - static_cast<size_t>(ABoundaries);
  std::string s;
  for (size_t k = 0; k < fields; ++k) {
    if (k > 0) s += ",";
    const size_t len = inner / fields + (k + 1 == fields ? inner % fields : 0);
    s += "'" + std::string(len, 'x') + "'";
  }
  return s;
}

TEST_F(CSVDetect, EmptyTextFillsDefaultsAndFails) {
  std::string l, f, q;
  EXPECT_FALSE(DetectCSVSeparators("", true, true, true, l, f, q, {}, {}));
  EXPECT_EQ(l, "\n");
  EXPECT_EQ(f, ",");
  EXPECT_EQ(q, "\"");
  DefaultFormatSettings().DecimalSeparator = ',';
  f.clear();
  EXPECT_FALSE(DetectCSVSeparators("", false, true, false, l, f, q, {}, {}));
  EXPECT_EQ(f, ";");
  l = "keep";
  EXPECT_FALSE(DetectCSVSeparators("", true, false, false, l, f, q, {}, {}));
  EXPECT_EQ(l, "keep");
}

TEST_F(CSVDetect, FieldSeparatorTable) {
  struct TCase {
    std::string Text;
    std::string Field;
  };
  const std::vector<TCase> cases = {
      {"a;b;c\na;b;c\na;b;c", ";"},
      {"a;b;c\na;b;c\na;b;c\n", ";"},  // empty last row: nothing present, ";" wins by total
      {"a\tb\tc\nd\te\tf\n", "\t"},
      {"a|b|c\nd|e|f", "|"},
      {"\"a,b\";c\n\"d,e\";f", ";"},  // commas inside quotes do not count
      {"x,y;z\nx,y;z\nx,y,z;w", ","},
      {"a,b\tc", ","},        // tie of "," and TAB: the system separator
      {"nothing here", ","},  // all scores tied
      {"a|b\tc", "\t"},       // tie without "," or ";": TAB
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(std::get<1>(Auto(c.Text)), c.Field);
  }
  DefaultFormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(std::get<1>(Auto("a,b\tc")), ";");
}

TEST_F(CSVDetect, LineSeparatorTable) {
  struct TCase {
    std::string Text;
    std::string Line;
  };
  const std::vector<TCase> cases = {
      {"a,b\r\n\"x\ny\",c\r\n", "\r\n"},  // a lone LF inside quotes is data
      {"a\rb\rc", "\r"},
      {"a\nb\r\n", "\r\n"},
      {"a\nb", "\n"},
      {"single", "\n"},
      {"\"a\rb\"", "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(std::get<0>(Auto(c.Text)), c.Line);
  }
}

TEST_F(CSVDetect, QuoteCharacter) {
  const std::string hundred = SingleQuoted(6, 100);
  ASSERT_EQ(hundred.size(), 100u);
  EXPECT_TRUE(LooksLikeQuotedCSV(hundred, '\'', ""));
  EXPECT_FALSE(LooksLikeQuotedCSV(SingleQuoted(5, 100), '\'', ""));  // threshold 5
  EXPECT_FALSE(LooksLikeQuotedCSV(hundred, '\'', ";"));
  EXPECT_TRUE(LooksLikeQuotedCSV(hundred, '\'', ","));
  EXPECT_FALSE(LooksLikeQuotedCSV(hundred, '"', ""));
  EXPECT_FALSE(LooksLikeQuotedCSV("'a','b'", '\'', ""));  // not longer than 6... 7 bytes but one triple
  EXPECT_FALSE(LooksLikeQuotedCSV("'','", '\'', ""));
  // Above 500 bytes the threshold is 25.
  EXPECT_FALSE(LooksLikeQuotedCSV(SingleQuoted(25, 1000), '\'', ""));
  EXPECT_TRUE(LooksLikeQuotedCSV(SingleQuoted(26, 1000), '\'', ""));
  EXPECT_EQ(std::get<2>(Auto(hundred)), "'");
  EXPECT_EQ(std::get<1>(Auto(hundred)), ",");

  // Boundary counting when the whole text does not look quoted.
  EXPECT_EQ(std::get<2>(Auto("'a','b'\n'c','d'\nx")), "'");
  EXPECT_EQ(std::get<2>(Auto("it's, don't\nok")), "\"");
  EXPECT_EQ(std::get<2>(Auto("\"a\",'b'\n\"c\",'d'")), "\"");  // tied counts, no tie breaker applies
  // Without the auto flag the quote stays as passed.
  std::string l, f, q = "'";
  DetectCSVSeparators("\"a\",\"b\"", true, true, false, l, f, q, {}, {});
  EXPECT_EQ(q, "'");
}

TEST_F(CSVDetect, ListsAndFixedChoices) {
  std::string l = "x", f = "y", q = "\"";
  // One-element lists become the separators; nothing is guessed.
  EXPECT_TRUE(DetectCSVSeparators("a;b\nc;d", false, false, false, l, f, q, {"\r\n"}, {"|"}));
  EXPECT_EQ(l, "\r\n");
  EXPECT_EQ(f, "|");
  // Several line separators in force end rows for the field count.
  l.clear();
  f.clear();
  EXPECT_TRUE(DetectCSVSeparators("a;b#c;d@e;f", false, true, true, l, f, q, {"#", "@"}, {}));
  EXPECT_EQ(f, ";");
}

// The early stops are tested at the positions 500, 1000, ... counted from 1,
// that is before the byte at offset 499 is looked at.
TEST_F(CSVDetect, EarlyStopsCountPositionsFromOne) {
  // 249 LF lines, then a CR LF at offsets 499 and 500: the line scan stops
  // before the CR (more than 25 lines by then), so the text reads as LF. One
  // byte earlier the CR LF is counted before the stop.
  std::string lf;
  for (int i = 0; i < 249; ++i) lf += "a\n";
  ASSERT_EQ(lf.size(), 498u);
  EXPECT_EQ(std::get<0>(Auto(lf + "b\r\nc")), "\n");
  EXPECT_EQ(std::get<0>(Auto(lf + "\r\nc")), "\r\n");
  // The quote count: 62 fields quoted with '"' and 62 with "'" by turns,
  // the last separator at offset 499; more than 100 boundary quotes by then,
  // so the count ends at that separator and the tied counts keep '"'. The
  // field quoted with "'" behind it is not counted.
  std::string quoted = "xyz,";
  for (int i = 0; i < 62; ++i) quoted += "\"a\",'a',";
  ASSERT_EQ(quoted.size(), 500u);
  ASSERT_EQ(quoted[499], ',');
  EXPECT_EQ(std::get<2>(Auto(quoted + "'b',z")), "\"");
  // The same field counted before the stop gives "'" the lead.
  EXPECT_EQ(std::get<2>(Auto("'b'," + quoted.substr(4) + "z")), "'");
}

TEST_F(CSVDetect, LongTextsStopEarly) {
  // 25 rows are looked at: later rows do not change the guess.
  std::string text;
  for (int i = 0; i < 30; ++i) text += "a;b;c\n";
  for (int i = 0; i < 20000; ++i) text += "a,b,c,d,e,f,g\n";
  auto [l, f, q] = Auto(text);
  EXPECT_EQ(l, "\n");
  EXPECT_EQ(f, ";");
  EXPECT_EQ(q, "\"");
}

}  // namespace
