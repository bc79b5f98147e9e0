// CSV quoting engine and CSV table document; python's csv module reads what
// we write.
#include <gtest/gtest.h>

#include "QNKDocCSV.h"
#include "QNKQuoteObj.h"
#include "test_zip_helpers.h"

using namespace docs_test;

namespace {

std::string Join(const TStrArray2D& AData, bool AAll = false, bool AShorten = false,
                 const std::string& AFieldSep = ";", const std::string& AQuote = "'") {
  TQuoteObj q("\n", AFieldSep, AQuote, AAll);
  q.ShortenDataSets = AShorten;
  std::string s = "garbage";
  q.Implode2D(s, AData);
  return s;
}

}  // namespace

TEST(QuoteObj, CellRuleAndRows) {
  EXPECT_EQ(Join({}), "");
  EXPECT_EQ(Join({{"a", "b"}, {"c", "d"}}), "a;b\nc;d");
  EXPECT_EQ(Join({{"it's"}}), "'it''s'");
  EXPECT_EQ(Join({{"x;y", "l\nm"}}), "'x;y';'l\nm'");
  EXPECT_EQ(Join({{"x;y"}}, false, false, ";;"), "x;y");  // only the first byte of a 2-byte separator
  EXPECT_EQ(Join({{"", "a"}}), ";a");
  EXPECT_EQ(Join({{"", "a"}}, true), "'';'a'");
  EXPECT_EQ(Join({{"a'b;c"}}, false, false, ";", ""), "a'b;c");  // empty quote: never enclosed
  EXPECT_EQ(Join({{"a"}, {}, {"b"}}), "a\n\nb");
  EXPECT_EQ(Join({{"a"}, {}}), "a\n\n");  // separator after "a", and one for the empty row
  // Multi-byte quote, doubled without overlap.
  EXPECT_EQ(Join({{"a**b"}}, false, false, ";", "**"), "**a****b**");
}

TEST(QuoteObj, ShortenedDataSets) {
  EXPECT_EQ(Join({{"x", "1"}, {"x", "2"}, {"x", "2"}}, false, true), "x;1\n;2\n;");
  EXPECT_EQ(Join({{"x", "1"}, {"x", "2"}}, true, true), "'x';'1'\n'';'2'");
}

TEST(QuoteObj, StoredSeparators) {
  TQuoteObj q("", "", "\"", false);
  std::string s;
  q.Implode2DStoredSeparators(s, {{"a", "b", "c"}, {"d", "e", "f"}}, {"\r\n", "\n"}, {{",", ";"}, {",", ";"}});
  EXPECT_EQ(s, "a,b;c\r\nd,e;f");
  // Recorded separators force quoting.
  TQuoteObj q2("", "", "\"", false);
  q2.Implode2DStoredSeparators(s, {{"a;", "b"}, {"c", "d"}, {"e", "f"}}, {"\r\n", "\n"}, {{","}, {";"}});
  EXPECT_EQ(s, "\"a;\",b\r\nc;d\ne,f");
  // The field pointer runs on across rows (it is not reset at a new row):
  // one recorded row ",", ";" gives "," in the first row, then ";" and ","
  // in the second.
  TQuoteObj qRun("", "", "\"", false);
  qRun.Implode2DStoredSeparators(s, {{"a", "b"}, {"c", "d", "e"}}, {"\r\n", "\n"}, {{",", ";"}});
  EXPECT_EQ(s, "a,b\r\nc;d,e");
  // One recorded line break and no field separators: cells run together.
  TQuoteObj q3("", "", "\"", false);
  q3.Implode2DStoredSeparators(s, {{"a", "b"}, {"c", "d"}}, {"\n"}, {});
  EXPECT_EQ(s, "ab\ncd");
  // Only line breaks recorded.
  TQuoteObj q4("x", "|", "\"", false);
  q4.Implode2DStoredLineBreaks(s, {{"a", "b"}, {"c"}, {"d"}}, {"\r\n", "\n"});
  EXPECT_EQ(s, "a|b\r\nc\nd");
  // Only field separators recorded, first recorded row without entries: absent.
  TQuoteObj q5("\n", "|", "\"", false);
  q5.Implode2DStoredFieldSeparators(s, {{"a", "b"}}, {{}, {","}});
  EXPECT_EQ(s, "ab");
}

TEST(DocCSV, AddDataKeepsTableRectangular) {
  TDocCSV doc;
  doc.AddData({{"a"}, {"b", "c", "d"}});
  doc.AddData({{"e"}});
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"a", "", ""}, {"b", "c", "d"}, {"e", "", ""}}));
  doc.AddData({{"1", "2", "3", "4"}});
  EXPECT_EQ(doc.ColumnCount(), 4);
  EXPECT_EQ(doc.Data()[0].size(), 4u);

  TDocCSV grid;
  grid.SetColumnCount(3);
  grid.SetLineCount(2);
  EXPECT_EQ(grid.Data(), (TStrArray2D{{"", "", ""}, {"", "", ""}}));
  grid.SetColumnCount(0);
  std::string text;
  grid.GetText(text);
  EXPECT_EQ(text, "\n\n");  // rows without cells: one line separator each
  EXPECT_TRUE(grid.QuoteOnlyIfNecessary());
  grid.SetQuoteOnlyIfNecessary(false);
  EXPECT_TRUE(grid.QuoteAllFields);
}

TEST(DocCSV, ShortenedDataSetsReadAndWrite) {
  TDocCSV doc;
  doc.ShortenedDataSetRead = true;
  doc.AddData({{"x", "1"}, {"", "2"}});
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"x", "1"}, {"x", "2"}}));
  doc.ShortenedDataSetWrite = true;
  TStrArray2D rows;
  doc.GetData(rows);
  EXPECT_EQ(rows, (TStrArray2D{{"x", "1"}, {"", "2"}}));
  std::string text;
  doc.GetText(text);
  EXPECT_EQ(text, "x,1\n,2");
}

TEST(DocCSV, LoadDetectsAndKeepsSeparators) {
  TDocCSV doc;
  doc.LoadFromText("a;\"b;1\"\r\nc;d\r\n");
  // The text ends with the line separator: a last row of one empty cell,
  // padded to the width.
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"a", "b;1"}, {"c", "d"}, {"", ""}}));
  std::string text;
  doc.GetText(text);
  EXPECT_EQ(text, "a;\"b;1\"\r\nc;d\r\n;");

  // Loading appends; an empty text gives one row of one empty cell.
  TDocCSV e;
  e.LoadFromText("");
  EXPECT_EQ(e.Data(), (TStrArray2D{{""}}));

  TempDir d;
  EXPECT_FALSE(doc.LoadFromFile(d / "missing.csv"));
  WriteFile(d / "in.csv", "x;y\r\n");
  EXPECT_TRUE(doc.LoadFromFile(d / "in.csv"));
  EXPECT_EQ(doc.LineCount(), 5);
  EXPECT_EQ(doc.Data()[3], (TStrArray{"x", "y"}));
}

TEST(DocCSV, PythonReadsWhatWeWrite) {
  TempDir d;
  const TStrArray2D rows{{"word", "count", "frequency"},
                         {"a,b", "12", "3.5%"},
                         {"say \"hi\"", "", "line\nbreak"},
                         {"\xC3\xA4\xC3\xB6\xC3\xBC", "7", " lead"}};
  for (bool all : {false, true}) {
    TDocCSV doc;
    doc.SeparatorFields().Write().SetFromChars(",");
    doc.QuoteCharacter().Write().SetFromChars("\"");
    doc.QuoteAllFields = all;
    doc.WriteBOM = true;
    doc.AddData(rows);
    ASSERT_TRUE(doc.SaveToFile(d / "out.csv"));
    int status = 0;
    const std::string out = RunPython(d, R"(
import sys, csv, json
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    print(json.dumps(list(csv.reader(f)), ensure_ascii=False))
)", Quote(d / "out.csv"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out,
              "[[\"word\", \"count\", \"frequency\"], [\"a,b\", \"12\", \"3.5%\"], "
              "[\"say \\\"hi\\\"\", \"\", \"line\\nbreak\"], [\"\xC3\xA4\xC3\xB6\xC3\xBC\", \"7\", \" lead\"]]\n");
    // And we read it back to the same table.
    TDocCSV back;
    ASSERT_TRUE(back.LoadFromFile(d / "out.csv"));
    EXPECT_EQ(back.Data(), rows);
  }
}

TEST(DocCSV, WritesInOtherCodePages) {
  TempDir d;
  TDocCSV doc;
  doc.Encoding = 1200;
  doc.AddData({{"a", "\xC3\xA4"}});
  ASSERT_TRUE(doc.SaveToFile(d / "u16.csv"));
  EXPECT_EQ(ReadFile(d / "u16.csv"), std::string("a\0,\0\xE4\0", 6));
}

TEST(DocCSV, KeepsMixedSeparatorsOfTheFileRead) {
  TDocCSV doc;
  doc.SeparatorFields().Read().ParamType = 31;
  doc.SeparatorFields().Read().CustomStrings = {",", ";"};
  doc.SeparatorLines().Read().LineBreakType = 111;
  doc.SeparatorLines().Read().CustomStrings = {"\r\n", "\n"};
  const std::string text = "a,b;c\r\nd,\"e;1\";f\ng,h;i";
  doc.LoadFromText(text);
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"a", "b", "c"}, {"d", "e;1", "f"}, {"g", "h", "i"}}));
  ASSERT_TRUE(doc.StoredMixedCSVSeparatorsObj().HasSeparators());
  std::string out;
  doc.GetText(out);
  EXPECT_EQ(out, text);

  // Only the field separators mixed: lines written with the write side's
  // line break (keep: the one detected).
  TDocCSV fields;
  fields.SeparatorFields().Read().ParamType = 31;
  fields.SeparatorFields().Read().CustomStrings = {",", ";"};
  fields.LoadFromText("a,b;c\r\nd,e;f");
  fields.GetText(out);
  EXPECT_EQ(out, "a,b;c\r\nd,e;f");
}
