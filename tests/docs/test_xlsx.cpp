// XLSX writer and reader: part texts for the rules that matter, openpyxl
// reading our files, and our reader on files written by openpyxl and on
// small hand-made sheets.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "QNKDocCSV.h"
#include "QNKDocXLSXMinimal.h"
#include "QNKZIPObjects.h"
#include "test_zip_helpers.h"

using namespace docs_test;

namespace {

// Returns the sheet part as text, so the tests can check the markup without packing a file.
// BuildSheetXML also fills the document's link list when CreateLinks is on, so a test that looks
// at Links() must call this first.
std::string Sheet(TDocXLSXMinimal& ADoc) {
  std::string x;
  ADoc.BuildSheetXML(x);
  return x;
}

// Packs the given (entry, text) pairs into AZip with our own zipper.
void MakeZip(const TempDir& ADir, const std::string& AZip,
             const std::vector<std::pair<std::string, std::string>>& AEntries) {
  // The zipper packs files from disk, so each entry is first written below this folder under its
  // entry name. Several calls share one TempDir; clearing the folder lets each call start empty.
  const std::string base = ADir / "zipsrc";
  std::filesystem::remove_all(base);
  TStrArray files;
  for (const auto& e : AEntries) {
    WriteFile(base + "/" + e.first, e.second);
    files.push_back(base + "/" + e.first);
  }
  // Loops reuse one archive name, such as s.xlsx, so an archive from an earlier call is deleted
  // before the new one is made.
  std::filesystem::remove(AZip);
  TZipperFilelist z(files, AZip);
  // The base folder is cut from the stored names: base + "/xl/worksheets/sheet1.xml" becomes the
  // entry "xl/worksheets/sheet1.xml", which is the name the reader looks up.
  z.SetBaseFolder(base);
  // A failed ASSERT leaves this helper but not the calling test, which goes on to its next line.
  // The macro also requires that the helper returns void.
  ASSERT_TRUE(z.ZipFiles());
}

// ARows goes in as it is, without escaping, so callers pass finished markup and write "&" as
// "&amp;" themselves.
std::string SheetXML(const std::string& ARows) {
  return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" + ARows + "</sheetData></worksheet>";
}

}  // namespace

// Checks how column settings are settled when the rows have different lengths and there are fewer
// specifications than columns.
TEST(SpreadsheetBase, ColumnDecisions) {
  TDocXLSXMinimal doc;
  EXPECT_EQ(doc.ColumnCount(), 0);
  TStrArray2D rows{{"a"}, {"b", "c", "d"}, {"e", "f"}};
  doc.SetData(rows);
  // SetData pads each row to the widest one: rows of 1, 3 and 2 cells all become 3 cells wide.
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"a", "", ""}, {"b", "c", "d"}, {"e", "f", ""}}));
  // The padding is done in the document's own copy; the caller's first row still has its one cell.
  EXPECT_EQ(rows[0].size(), 1u);
  // Two specifications for three columns: the third column has none, so the results below show
  // what such a column gets.
  doc.ColumnSpecifications().AddColumn(csDataStr, csWidthDefault, csAlignDefault, 0);
  doc.ColumnSpecifications().AddColumn(csDataDefault, csWidthDefault, csAlignRight, 0);
  TCSDataTypeArr types;
  doc.DynamicCellFormat = true;
  doc.GetColumnDataTypes(types);
  // The dynamic format replaces csDataDefault, both where it was specified (column 2) and where no
  // specification exists (column 3). The explicit csDataStr in column 1 stays.
  EXPECT_EQ(types, (TCSDataTypeArr{csDataStr, csDataDynamic, csDataDynamic}));
  doc.DynamicCellFormat = false;
  doc.GetColumnDataTypes(types);
  EXPECT_EQ(types, (TCSDataTypeArr{csDataStr, csDataDefault, csDataDefault}));
  TCSAlignmentArr aligns;
  doc.GetColumnAlignments(aligns);
  // Column 3 has no specification and falls back to csAlignDefault.
  EXPECT_EQ(aligns, (TCSAlignmentArr{csAlignDefault, csAlignRight, csAlignDefault}));
}

TEST(SpreadsheetBase, CellTests) {
  // Leading blanks, a sign and a radix prefix are accepted, a trailing blank is not. Decimal text
  // must fit a signed 64-bit number, so 9223372036854775807 is the largest value and one more
  // fails. Hexadecimal text may fill all 64 bits: sixteen F digits pass, while
  // "$10000000000000000" needs a 65th bit. "%2" fails because 2 is not a binary digit.
  struct {
    const char* text;
    bool whole;
  } cases[] = {{" 42", true}, {"+7", true}, {"007", true}, {"$1F", true}, {"0xff", true}, {"%101", true},
               {"&17", true}, {"-9223372036854775808", true}, {"9223372036854775808", false},
               {"$FFFFFFFFFFFFFFFF", true}, {"$10000000000000000", false}, {"42 ", false}, {"-", false},
               {"1.5", false}, {"1e3", false}, {"", false}, {"%2", false}, {"x", false}};
  for (const auto& c : cases) EXPECT_EQ(IsWholeNumberCell(c.text), c.whole) << c.text;

  TDocXLSXMinimal doc;
  std::string n;
  // A percent text is divided by 100 and a decimal comma becomes a point, with a blank allowed
  // before the sign: "12,5 %" gives 12.5 / 100 = "0.125". Text without a percent sign keeps its
  // value, and a percent sign needs a number in front of it.
  EXPECT_TRUE(doc.TryGetNumberText("50%", n));
  EXPECT_EQ(n, "0.5");
  EXPECT_TRUE(doc.TryGetNumberText("12,5 %", n));
  EXPECT_EQ(n, "0.125");
  EXPECT_TRUE(doc.TryGetNumberText("0.25", n));
  EXPECT_EQ(n, "0.25");
  EXPECT_FALSE(doc.TryGetNumberText("%", n));
  EXPECT_FALSE(doc.TryGetNumberText("abc%", n));

  EXPECT_EQ(StripMarkupTags("a<b>c</b>d"), "acd");
  // A ">" without an opening "<" is not a tag and stays in the text.
  EXPECT_EQ(StripMarkupTags("x > y"), "x > y");
  // The length counts characters, not bytes, and leaves tags out: the first cell is 2 characters
  // in 4 bytes, "<b>Total</b>" counts as 5, and the row without a cell in this column adds
  // nothing. The maximum is 5.
  EXPECT_EQ(MaxCellLengthInColumn({{"\xC3\xA4\xC3\xBC"}, {"<b>Total</b>"}, {}}, 0), 5);
  EXPECT_EQ(MaxCellLengthInColumn({{"\xC3\xA4\xC3\xBC"}}, 0), 2);
}

TEST(XLSXWriter, SheetPart) {
  TDocXLSXMinimal doc;
  // The whole text is compared, so a changed attribute or element order shows here. Without data
  // there is an empty sheetData and no cols, pane or hyperlinks element.
  EXPECT_EQ(Sheet(doc),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><worksheet "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheetViews><sheetView tabSelected=\"1\" zoomScale=\"100\" zoomScaleNormal=\"100\" "
            "workbookViewId=\"0\"></sheetView></sheetViews><sheetData></sheetData></worksheet>");

  // The cells hold 20, 5 and 0 characters, to show the dynamic width of a long, a short and an
  // empty column.
  doc.SetData({{std::string(20, 'w'), "abcde", ""}});
  doc.DynamicColumnWidth = true;
  doc.FreezePositionVertical = 1;
  std::string x = Sheet(doc);
  // Freezing one row puts the split at 1, so the part that scrolls starts at A2.
  EXPECT_NE(x.find("<pane xSplit=\"0\" ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomRight\" state=\"frozen\"/>"),
            std::string::npos);
  // The 20 characters give width 22, two more than the text; the columns with 5 and 0 characters
  // both get 12, so a short text does not make a narrow column.
  EXPECT_NE(x.find("<cols><col min=\"1\" max=\"1\" width=\"22\" customWidth=\"1\"/>"
                   "<col min=\"2\" max=\"2\" width=\"12\" customWidth=\"1\"/>"
                   "<col min=\"3\" max=\"3\" width=\"12\" customWidth=\"1\"/></cols>"),
            std::string::npos);
  // The span runs to column 3 although the third cell is empty, because the row is counted by its
  // cells and not by its texts.
  EXPECT_NE(x.find("<row r=\"1\" spans=\"1:3\"><c r=\"A1\" t=\"inlineStr\"><is><t>wwwwwwwwwwwwwwwwwwww</t></is></c>"),
            std::string::npos);

  // A new document, so the frozen pane and the dynamic width set above do not take part in the
  // fixed-width check.
  TDocXLSXMinimal fixed;
  fixed.SetData({{"a", "b"}});
  fixed.ColumnSpecifications().AddColumn(csDataDefault, csWidthFixed, csAlignDefault, 2.5);
  fixed.ColumnSpecifications().AddColumn(csDataDefault, csWidthFixed, csAlignDefault, 3.3);
  x = Sheet(fixed);
  // Fixed widths come from the specification and not from the text: both cells hold one letter,
  // yet 2.5 is written as 12 and 3.3 as 16.
  EXPECT_NE(x.find("<col min=\"1\" max=\"1\" width=\"12\" customWidth=\"1\"/>"
                   "<col min=\"2\" max=\"2\" width=\"16\" customWidth=\"1\"/>"),
            std::string::npos);
}

TEST(XLSXWriter, CellTypesAndLinks) {
  TDocXLSXMinimal doc;
  // Each column gets one data type below, and its rows mix values that fit the type with values
  // that do not, so the fallback to text is covered too.
  doc.SetData({{"true", "12,5%", "See <a href=\"http://x.org/a b\">here</a>", "=1+1"},
               {"0", "n/a", "plain", "x"},
               {"yes", "25%", "", ""}});
  doc.ColumnSpecifications().AddColumn(csDataBoolean, csWidthDefault, csAlignDefault, 0);
  doc.ColumnSpecifications().AddColumn(csDataPercentage, csWidthDefault, csAlignCenter, 0);
  doc.ColumnSpecifications().AddColumn(csDataStr, csWidthDefault, csAlignDefault, 0);
  doc.ColumnSpecifications().AddColumn(csDataFormula, csWidthDefault, csAlignDefault, 0);
  std::string x = Sheet(doc);
  // In a boolean column "true" becomes 1 and "0" stays 0. "yes" is not taken as a boolean, so it
  // is written as an inline string and its text is not lost.
  EXPECT_NE(x.find("<c r=\"A1\" t=\"b\"><v>1</v></c>"), std::string::npos);
  EXPECT_NE(x.find("<c r=\"A2\" t=\"b\"><v>0</v></c>"), std::string::npos);
  EXPECT_NE(x.find("<c r=\"A3\" t=\"inlineStr\"><is><t>yes</t></is></c>"), std::string::npos);
  // The style index depends on the alignment and on how the cell was written: in the same centred
  // column the percentage gets style 5 and the text "n/a" gets style 2. The cells of the
  // default-aligned columns checked here carry no style attribute.
  EXPECT_NE(x.find("<c r=\"B1\" t=\"n\" s=\"5\"><v>0.125</v></c>"), std::string::npos);
  EXPECT_NE(x.find("<c r=\"B2\" t=\"inlineStr\" s=\"2\"><is><t>n/a</t></is></c>"), std::string::npos);
  // The formula text is written with its leading "=".
  EXPECT_NE(x.find("<c r=\"D1\" t=\"str\"><f>=1+1</f></c>"), std::string::npos);
  // Links off: the mark-up is an escaped inline string.
  EXPECT_NE(x.find("<t>See &lt;a href=&quot;http://x.org/a b&quot;&gt;here&lt;/a&gt;</t>"), std::string::npos);
  // With CreateLinks off, building the sheet records no link, in step with the escaped markup in
  // the cell.
  EXPECT_TRUE(doc.Links().empty());

  doc.CreateLinks = true;
  x = Sheet(doc);
  // With links on, the anchor's tags are taken out, so the cell shows "See here", and the target
  // moves to the link list.
  EXPECT_NE(x.find("<c r=\"C1\" t=\"inlineStr\"><is><t>See here</t></is></c>"), std::string::npos);
  ASSERT_EQ(doc.Links().size(), 1u);
  EXPECT_EQ(doc.Links()[0].StrValue1, "C1");
  // The sheet names the link only by cell and relationship id; the address is in the sheet's .rels
  // part, checked below. The hyperlinks element must come after sheetData.
  EXPECT_NE(x.find("<hyperlinks><hyperlink ref=\"C1\" r:id=\"rId1\"/></hyperlinks></worksheet>"), std::string::npos);

  TempDir d;
  ASSERT_TRUE(doc.SaveToFile(d / "l.xlsx"));
  TZipFileExtractor ex(d / "l.xlsx");
  // The blank in the target is percent-encoded: "a b" is written as "a%20b".
  EXPECT_NE(ex.GetFileContent("xl/worksheets/_rels/sheet1.xml.rels").find("Target=\"http://x.org/a%20b\" TargetMode=\"External\""),
            std::string::npos);
  // A link target is an attribute value: "&" and quotes are escaped.
  doc.SetData({{"<a href=\"http://x.org/?a=1&b='2'\">q</a>"}});
  ASSERT_TRUE(doc.SaveToFile(d / "l.xlsx"));
  EXPECT_NE(TZipFileExtractor(d / "l.xlsx")
                .GetFileContent("xl/worksheets/_rels/sheet1.xml.rels")
                .find("Target=\"http://x.org/?a=1&amp;b=&apos;2&apos;\" TargetMode"),
            std::string::npos);
  EXPECT_FALSE(ex.GetFileContent("xl/styles.xml").empty());
  // A save leaves no "<name>.temp" folder beside the file.
  EXPECT_FALSE(std::filesystem::exists(d / "l.xlsx.temp"));
}

// Takes a table from CSV data through SaveAsXLSX, then reads the file with openpyxl and with the
// project's own reader, so an error that writer and reader share would still show.
TEST(XLSXWriter, OpenpyxlReadsOurFile) {
  TempDir d;
  TDocCSV csv;
  csv.AddData({{"word", "count", "frequency"},
               {"the & <b>", "1234", "12.5%"},
               {"\xC3\xA4pfel \"q\"", "7", "0,5 %"},
               {"", "0", ""}});
  // The specifications cover the header row too. "count" and "frequency" are no numbers, so they
  // must come out as texts in typed columns.
  csv.SpreadSheetColumnSpecifications().AddColumn(csDataStr, csWidthDynamic, csAlignDefault, 0);
  csv.SpreadSheetColumnSpecifications().AddColumn(csDataNumber, csWidthDynamic, csAlignDefault, 0);
  csv.SpreadSheetColumnSpecifications().AddColumn(csDataPercentage, csWidthDynamic, csAlignDefault, 0);
  csv.SpreadSheetExportDynamicCellFormat = true;
  ASSERT_TRUE(csv.SaveAsXLSX(d / "r.xlsx"));
  int status = 0;
  // The script checks the archive's CRCs and parses every part but "mimetype", which is not XML.
  // It prints the rows as JSON, where the number 1234 and the text "1234" look different. A failed
  // assert ends it with a non-zero status.
  const std::string out = RunPython(d, R"(
import sys, json, zipfile
assert zipfile.ZipFile(sys.argv[1]).testzip() is None
from lxml import etree
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    if i.filename != "mimetype":
        etree.fromstring(zipfile.ZipFile(sys.argv[1]).read(i.filename))  # every part well-formed
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
print(ws.title)
for row in ws.iter_rows(values_only=True):
    print(json.dumps(list(row), ensure_ascii=False))
print(ws["C2"].number_format, ws.column_dimensions["A"].width)
)", Quote(d / "r.xlsx"), status);
  EXPECT_EQ(status, 0) << out;
  // The percentages are stored as fractions, "12.5%" as 0.125 and "0,5 %" as 0.005; the percent
  // look is left to the cell's number format 0.00%. The texts of column A are short, so it gets
  // the same width of 12 as the short columns in SheetPart.
  EXPECT_EQ(out,
            "Sheet\n"
            "[\"word\", \"count\", \"frequency\"]\n"  // texts in number columns stay texts
            "[\"the & <b>\", 1234, 0.125]\n"
            "[\"\xC3\xA4pfel \\\"q\\\"\", 7, 0.005]\n"
            "[\"\", 0, \"\"]\n"
            "0.00% 12.0\n");
  // And our reader reads our own file (numbers included).
  TDocXLSXMinimal back;
  ASSERT_TRUE(back.LoadFromFile(d / "r.xlsx"));
  // The reader returns the stored value and does not apply the number format, so "12.5%" comes
  // back as "0.125". A round trip keeps the value but not the spelling.
  EXPECT_EQ(back.Data(), (TStrArray2D{{"word", "count", "frequency"},
                                      {"the & <b>", "1234", "0.125"},
                                      {"\xC3\xA4pfel \"q\"", "7", "0.005"},
                                      {"", "0", ""}}));
}

TEST(XLSXReader, ReadsOpenpyxlFile) {
  TempDir d;
  int status = 0;
  // The cells are spread on purpose: C3 is the only one in the widest column, and row 4 gets no
  // cell at all.
  const std::string out = RunPython(d, R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws["A1"] = "Name & <co>"
ws["B1"] = "\u00e4\u00f6\u00fc"
ws["A2"] = 5
ws["B2"] = 2.5
ws["C3"] = True
ws["A5"] = "last"
wb.save(sys.argv[1])
)", Quote(d / "o.xlsx"), status);
  ASSERT_EQ(status, 0) << out;
  TDocXLSXMinimal doc;
  ASSERT_TRUE(doc.LoadFromFile(d / "o.xlsx"));
  // C3 sets the width to three, so the two shorter rows read before it are lengthened afterwards.
  // A5 lies in column A and does not reach the widest column, so row 4 stays without cells. True
  // is stored as 1 and read as "1".
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"Name & <co>", "\xC3\xA4\xC3\xB6\xC3\xBC", ""},
                                     {"5", "2.5", ""},
                                     {"", "", "1"},
                                     {},  // a row without cells in the sheet
                                     {"last", "", ""}}));
}

// Begins with the parsing of cell references and goes on to whole files. One document object is
// used for all the loads, so each load must also replace or clear what the one before left.
TEST(XLSXReader, PositionsSharedStringsAndFailures) {
  int32_t c, r;
  // Columns and rows come back counted from zero: B12 is column 1, row 11.
  EXPECT_TRUE(SpreadsheetCellToColRow("B12", c, r));
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 11);
  EXPECT_TRUE(SpreadsheetCellToColRow("AA3", c, r));
  EXPECT_EQ(c, 26);
  EXPECT_EQ(r, 2);
  // The last cell of a sheet: X, F and D count 24, 6 and 4, so 24 * 676 + 6 * 26 + 4 = 16384,
  // which is 16383 counted from zero.
  EXPECT_TRUE(SpreadsheetCellToColRow("XFD1048576", c, r));
  EXPECT_EQ(c, 16383);
  // Refused are row 0, a missing letter or digit part, digits before letters, four letters, and
  // other characters between or after the two parts.
  for (const char* bad : {"A0", "1A", "A", "", "ABCD1", "A-1", "A_1", "A1.5", "AB"}) EXPECT_FALSE(SpreadsheetCellToColRow(bad, c, r)) << bad;

  TempDir d;
  // The second string is split into two runs that must be joined to "Hello"; the text in rPh is
  // not part of it.
  const std::string shared =
      "<sst><si><t>Name</t></si><si><r><t>Hel</t></r><r><t>lo</t></r><rPh><t>ignored</t></rPh></si></sst>";
  MakeZip(d, d / "a.xlsx",
          {{"xl/worksheets/sheet1.xml",
            SheetXML("<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><r><t>in&amp;</t></r><r><t>line</t></r></is></c>"
                     "<c r=\"C1\" t=\"s\"><v>1</v></c><c r=\"D1\" t=\"s\"><v>7</v></c><c r=\"E1\" t=\"s\"><v>-1</v></c></row>"
                     "<row><c r=\"A2\"><v>5</v></c><c r=\"B2\" t=\"n\"><v>7</v></c><c r=\"Z\"><v>x</v></c></row>")},
           {"xl/sharedStrings.xml", shared}});
  TDocXLSXMinimal doc;
  ASSERT_TRUE(doc.LoadFromFile(d / "a.xlsx"));
  // D1 and E1 point to strings 7 and -1, but there are only strings 0 and 1. They are dropped
  // without failing the read and do not widen the table, which stays at three columns. The cell
  // with the reference "Z" has no row and is dropped as well.
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"Name", "in&line", "Hello"}, {"5", "7", ""}}));

  // A shared-string index is read as the whole-number test reads it: with
  // leading blanks, a sign or a radix prefix.
  MakeZip(d, d / "h.xlsx",
          {{"xl/worksheets/sheet1.xml",
            SheetXML("<row><c r=\"A1\" t=\"s\"><v>$1</v></c><c r=\"B1\" t=\"s\"><v>0x0</v></c>"
                     "<c r=\"C1\" t=\"s\"><v> +1</v></c><c r=\"D1\" t=\"s\"><v>1 </v></c></row>")},
           {"xl/sharedStrings.xml", shared}});
  ASSERT_TRUE(doc.LoadFromFile(d / "h.xlsx"));
  // "$1" and " +1" give index 1, "0x0" gives index 0. "1 " ends in a blank and is no whole number,
  // so D1 is dropped and adds no column.
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"Hello", "Name", "Hello"}}));

  // A1, B1, C1 then only A3: the middle row has no cells.
  MakeZip(d, d / "b.xlsx",
          {{"xl/worksheets/sheet1.xml",
            SheetXML("<row><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c><c r=\"C1\"><v>3</v></c></row>"
                     "<row><c r=\"A3\"><v>4</v></c></row>")}});
  ASSERT_TRUE(doc.LoadFromFile(d / "b.xlsx"));
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"1", "2", "3"}, {}, {"4", "", ""}}));
  // A later cell in the widest column lengthens every row, the empty one too.
  MakeZip(d, d / "b2.xlsx",
          {{"xl/worksheets/sheet1.xml",
            SheetXML("<row><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v>3</v></c></row>"
                     "<row><c r=\"A3\"><v>4</v></c><c r=\"C3\"><v>5</v></c></row>")}});
  ASSERT_TRUE(doc.LoadFromFile(d / "b2.xlsx"));
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"1", "", "3"}, {"", "", ""}, {"4", "", "5"}}));

  // A cell's value and text elements are found by selectors, which compare
  // tag names ignoring case.
  MakeZip(d, d / "v.xlsx",
          {{"xl/worksheets/sheet1.xml",
            SheetXML("<row><c r=\"A1\"><V>9</V></c><c r=\"B1\" t=\"inlineStr\"><is><T>up</T></is></c></row>")}});
  ASSERT_TRUE(doc.LoadFromFile(d / "v.xlsx"));
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"9", "up"}}));

  // A reference beyond the sheet's last row fails the read: its cell cannot
  // be kept.
  MakeZip(d, d / "c.xlsx",
          {{"xl/worksheets/sheet1.xml",
            SheetXML("<row><c r=\"A1\"><v>1</v></c><c r=\"ZZZ2000000000\"><v>2</v></c></row>")}});
  EXPECT_FALSE(doc.LoadFromFile(d / "c.xlsx"));
  // The document still held the rows of v.xlsx; a failed read must clear them, or a caller could
  // take the old table for the new one.
  EXPECT_TRUE(doc.Data().empty());
  EXPECT_EQ(doc.ReadError(), "the table has more than 1048576 rows (cell ZZZ2000000000)");

  // A file that does not exist, a package without sheet1.xml and a sheet without sheetData all
  // return false. A file that is no zip archive throws instead, so callers have to handle both
  // ways of failing.
  EXPECT_FALSE(doc.LoadFromFile(d / "missing.xlsx"));
  MakeZip(d, d / "e.xlsx", {{"xl/worksheets/sheet2.xml", SheetXML("")}});
  EXPECT_FALSE(doc.LoadFromFile(d / "e.xlsx"));
  MakeZip(d, d / "f.xlsx", {{"xl/worksheets/sheet1.xml", "<worksheet></worksheet>"}});
  EXPECT_FALSE(doc.LoadFromFile(d / "f.xlsx"));
  EXPECT_TRUE(doc.Data().empty());
  WriteFile(d / "g.xlsx", "not a zip");
  EXPECT_THROW(doc.LoadFromFile(d / "g.xlsx"), EZipError);
}

// Far cells, wide rows and long gaps: every cell with content is read, in
// its place, or the read fails, keeps nothing and says why. The old reader
// dropped the far cells and reported success.
TEST(XLSXReader, EveryCellWithContentIsKeptOrTheReadFails) {
  // Builds an inline-string cell. Neither argument is escaped, so the texts used here must hold no
  // markup characters.
  auto cell = [](const std::string& ARef, const std::string& AText) {
    return "<c r=\"" + ARef + "\" t=\"inlineStr\"><is><t>" + AText + "</t></is></c>";
  };
  std::string paths;
  for (int i = 1; i <= 3000; ++i)
    paths += "<row r=\"" + std::to_string(i) + "\">" + cell("A" + std::to_string(i), "/p/" + std::to_string(i)) +
             "</row>";
  // A RowCount of 0 marks a case whose read must fail; then only Reason is compared, as the whole
  // message, and Cells and LastRowCells play no part.
  struct TCase {
    const char* Name;
    std::string Rows;
    int64_t MaxCells;  // 0: the default
    size_t RowCount;   // 0: the read fails
    std::vector<std::tuple<size_t, size_t, std::string>> Cells;  // row, column, text
    size_t LastRowCells;
    std::string Reason;
  };
  // The limit counts the cells the table really holds. In "A1, XFD1, A2000" the rows between stay
  // empty, so it holds 2 * 16384 = 32768 cells and reads. XFD1048576 lies in the widest column and
  // would lengthen all 1048576 rows, so it fails. With a limit of 5, A1 and C1 make a row of 3
  // cells and A2 would add another 3, which makes 6.
  const std::vector<TCase> cases = {
      {"far cells", "<row r=\"1\"><c r=\"P1\"><v>1</v></c></row><row r=\"1048576\"><c r=\"A1048576\"><v>2</v></c></row>",
       0, 1048576, {{0, 15, "1"}, {1048575, 0, "2"}}, 16, ""},
      {"A1, XFD1, A2000", "<row>" + cell("A1", "a") + cell("XFD1", "z") + "</row><row>" + cell("A2000", "/last") + "</row>",
       0, 2000, {{0, 0, "a"}, {0, 16383, "z"}, {1999, 0, "/last"}}, 16384, ""},
      {"3,000 paths, Z3001, A200000", paths + "<row>" + cell("Z3001", "z") + "</row><row>" + cell("A200000", "/last") + "</row>",
       0, 200000, {{0, 0, "/p/1"}, {2999, 0, "/p/3000"}, {3000, 25, "z"}, {199999, 0, "/last"}}, 26, ""},
      {"A1 and XFD1048576", "<row>" + cell("A1", "a") + "</row><row>" + cell("XFD1048576", "b") + "</row>", 0, 0, {}, 0,
       "the table has more than 16777216 cells (cell XFD1048576)"},
      {"beyond the last row", "<row>" + cell("A1", "a") + cell("A1048577", "b") + "</row>", 0, 0, {}, 0,
       "the table has more than 1048576 rows (cell A1048577)"},
      {"beyond the last column", "<row>" + cell("A1", "a") + cell("XFE1", "b") + "</row>", 0, 0, {}, 0,
       "the table has more than 16384 columns (cell XFE1)"},
      {"beyond the cell limit", "<row>" + cell("A1", "a") + cell("C1", "c") + "</row><row>" + cell("A2", "b") + "</row>",
       5, 0, {}, 0, "the table has more than 5 cells (cell A2)"},
  };
  TempDir d;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeZip(d, d / "s.xlsx", {{"xl/worksheets/sheet1.xml", SheetXML(c.Rows)}});
    TDocXLSXMinimal doc;
    // The limit has to be set before the load, which is where it is checked.
    if (c.MaxCells > 0) doc.MaxReadCells = c.MaxCells;
    const bool read = doc.LoadFromFile(d / "s.xlsx");
    if (c.RowCount == 0) {
      EXPECT_FALSE(read);
      EXPECT_TRUE(doc.Data().empty());
      EXPECT_EQ(doc.ReadError(), c.Reason);
      continue;
    }
    ASSERT_TRUE(read) << doc.ReadError();
    EXPECT_EQ(doc.ReadError(), "");
    ASSERT_EQ(doc.Data().size(), c.RowCount);
    for (const auto& [row, col, text] : c.Cells) {
      // Stops the test before the next line would index past the end of a row that is too short.
      ASSERT_LT(col, doc.Data()[row].size()) << row;
      EXPECT_EQ(doc.Data()[row][col], text) << row << "/" << col;
    }
    // The last row is padded to the widest column reached so far: P1 is column 16, so the row that
    // holds just A1048576 has 16 cells.
    EXPECT_EQ(doc.Data().back().size(), c.LastRowCells);
  }

  // A shared string past the ones the reader keeps cannot be kept either.
  MakeZip(d, d / "t.xlsx",
          {{"xl/worksheets/sheet1.xml", SheetXML("<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>2</v></c></row>")},
           {"xl/sharedStrings.xml", "<sst><si><t>a</t></si><si><t>b</t></si><si><t>c</t></si></sst>"}});
  TDocXLSXMinimal doc;
  ASSERT_TRUE(doc.LoadFromFile(d / "t.xlsx"));
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"a", "c"}}));
  // The same file now fails on its shared strings: it has three, one more than the limit, although
  // the table's two cells would fit.
  doc.MaxReadCells = 2;
  EXPECT_FALSE(doc.LoadFromFile(d / "t.xlsx"));
  EXPECT_EQ(doc.ReadError(), "the shared-string part holds more than 2 strings");
  EXPECT_TRUE(doc.Data().empty());
}

namespace {

// A workbook package around one hand-made sheet part, as LibreOffice and
// openpyxl need it to find the sheet.
void MakeWorkbook(const TempDir& ADir, const std::string& AZip, const std::string& ASheetXML) {
  // An outside program finds the sheet step by step: _rels/.rels leads to xl/workbook.xml, whose
  // sheet entry names rId1, which xl/_rels/workbook.xml.rels resolves to sheet1.xml. The ids must
  // agree in both places. The project's reader does not need this chain, as the packages with a
  // bare sheet part above show.
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
  const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string xlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  MakeZip(ADir, AZip,
          {{"[Content_Types].xml",
            decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                   "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                   "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + xlsxType + "sheet.main+xml\"/>"
                   "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + xlsxType + "worksheet+xml\"/>"
                   "</Types>"},
           {"_rels/.rels",
            decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"" + rels + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                   "</Relationships>"},
           {"xl/workbook.xml",
            decl + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rels +
                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
           {"xl/_rels/workbook.xml.rels",
            decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"" + rels + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                   "</Relationships>"},
           {"xl/worksheets/sheet1.xml", ASheetXML}});
}

// An empty ARef leaves the r attribute out altogether, so the cell's place follows from its
// neighbours. AText is not escaped.
std::string Inline(const std::string& AText, const std::string& ARef = std::string()) {
  return "<c" + (ARef.empty() ? std::string() : " r=\"" + ARef + "\"") + " t=\"inlineStr\"><is><t>" + AText +
         "</t></is></c>";
}

// The rows as CSV lines without quoting, as the outside readers print them.
std::string AsLines(const TStrArray2D& ARows) {
  // Commas stand only between cells, so a row of three empty cells gives ",," and a row without
  // cells gives an empty line. The texts must hold no comma or quote, since none is quoted.
  std::string s;
  for (const TStrArray& row : ARows) {
    for (size_t i = 0; i < row.size(); ++i) s += (i ? "," : "") + row[i];
    s += "\n";
  }
  return s;
}

}  // namespace

// A cell may leave out its reference and a row its number: the cell follows
// the previous cell of its row (the first at column A), the row the previous
// row (the first is row 1). openpyxl and LibreOffice read the same files; the
// old reader dropped such cells and reported success.
TEST(XLSXReader, CellsAndRowsWithoutReferenceFollowTheirNeighbours) {
  // In "mixed", y follows A1 and takes B1, while w follows the written D1 and takes E1, so C1
  // stays empty. In "after", the first row is row 2 and q follows B2 into C2; the next row becomes
  // row 3 and its s starts again at column A.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"norefs", "<row>" + Inline("a") + Inline("b") + "</row><row>" + Inline("c") + "<c><v>5</v></c></row>"},
      {"mixed", "<row r=\"1\">" + Inline("x", "A1") + Inline("y") + Inline("z", "D1") + Inline("w") + "</row>"},
      {"after", "<row r=\"2\">" + Inline("p", "B2") + Inline("q") + "</row><row>" + Inline("s") + "</row>"},
  };
  // Matched to the cases by index. The ",," at the start of the third text is row 1, which has no
  // cells in the file and is lengthened to three.
  const std::vector<std::string> expected = {"a,b\nc,5\n", "x,y,,z,w\n", ",,\n,p,q\ns,,\n"};
  TempDir d;
  std::string files;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    const std::string file = d / (cases[i].first + ".xlsx");
    MakeWorkbook(d, file, SheetXML(cases[i].second));
    files += " " + Quote(file);
    TDocXLSXMinimal doc;
    ASSERT_TRUE(doc.LoadFromFile(file)) << doc.ReadError();
    EXPECT_EQ(AsLines(doc.Data()), expected[i]);
  }

  // openpyxl reads each file, LibreOffice (headless, a private profile)
  // converts each to CSV; both must give what our reader gives.
  int status = 0;
  // One LibreOffice run converts all the files. Its result is judged by whether each CSV file
  // exists, and a missing one ends the script with an error status and the program's own output.
  // Empty openpyxl cells are None and are printed as nothing, to match the CSV.
  const std::string out = RunPython(d, R"(
import os, subprocess, sys
import openpyxl
d = sys.argv[1]
files = sys.argv[2:]
r = subprocess.run(["soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + d + "/profile",
                    "--convert-to", "csv", "--outdir", d + "/csv"] + files, capture_output=True, timeout=600)
for f in files:
    name = os.path.splitext(os.path.basename(f))[0]
    print("openpyxl " + name)
    for row in openpyxl.load_workbook(f).active.iter_rows(values_only=True):
        print(",".join("" if v is None else str(v) for v in row))
    print("soffice " + name)
    csv = os.path.join(d, "csv", name + ".csv")
    if not os.path.exists(csv):
        sys.exit("LibreOffice wrote no " + name + ".csv: " + r.stdout.decode() + r.stderr.decode())
    with open(csv, encoding="utf-8") as c:
        sys.stdout.write(c.read())
)", Quote(d.Path) + files, status);
  ASSERT_EQ(status, 0) << out;
  // The script prints the openpyxl block and then the soffice block for each file in the order
  // given, so the expected text is put together in that same order.
  std::string want;
  for (size_t i = 0; i < cases.size(); ++i)
    want += "openpyxl " + cases[i].first + "\n" + expected[i] + "soffice " + cases[i].first + "\n" + expected[i];
  EXPECT_EQ(out, want);
}

// The places of cells without reference keep to the sheet's bounds and the
// reader's limits as written references do: the read fails, keeps nothing
// and names the cell by the place it would take.
TEST(XLSXReader, PlacesWithoutReferenceKeepToTheLimits) {
  // 16384 empty cells take the places A to XFD, so whatever cell follows them stands at XFE, one
  // past the last column.
  std::string wide;
  for (int i = 0; i < 16384; ++i) wide += "<c/>";
  struct TCase {
    const char* Name;
    std::string Rows;
    int64_t MaxCells;  // 0: the default
    std::string Reason;
  };
  // In the last case each "<c/>" is four characters, so the substr call keeps 16382 of them. With
  // the one written before it, 16383 places are taken and "b" lands in column 16384, XFD. Row
  // number 99999999999 does not fit 32 bits and must still appear unchanged in the message.
  const std::vector<TCase> cases = {
      {"past the last column", "<row>" + Inline("a") + "</row><row>" + wide + Inline("b") + "</row>", 0,
       "the table has more than 16384 columns (cell XFE2)"},
      {"past the last row", "<row r=\"1048576\">" + Inline("a") + "</row><row>" + Inline("b") + "</row>", 0,
       "the table has more than 1048576 rows (cell A1048577)"},
      {"a row number past the last row", "<row r=\"99999999999\">" + Inline("b") + "</row>", 0,
       "the table has more than 1048576 rows (cell A99999999999)"},
      {"past the cell limit", "<row>" + Inline("a") + Inline("b") + Inline("c") + "</row><row>" + Inline("d") + "</row>",
       5, "the table has more than 5 cells (cell A2)"},
      {"the whole widest table", "<row>" + Inline("a") + "</row><row r=\"1048576\"><c/>" + wide.substr(0, 16382 * 4) +
       Inline("b") + "</row>", 0, "the table has more than 16777216 cells (cell XFD1048576)"},
  };
  TempDir d;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeZip(d, d / "s.xlsx", {{"xl/worksheets/sheet1.xml", SheetXML(c.Rows)}});
    TDocXLSXMinimal doc;
    if (c.MaxCells > 0) doc.MaxReadCells = c.MaxCells;
    EXPECT_FALSE(doc.LoadFromFile(d / "s.xlsx"));
    EXPECT_TRUE(doc.Data().empty());
    EXPECT_EQ(doc.ReadError(), c.Reason);
  }
  // Empty cells past the last column are no content: the read holds.
  MakeZip(d, d / "e.xlsx", {{"xl/worksheets/sheet1.xml", SheetXML("<row>" + Inline("a") + wide + "<c/></row>")}});
  TDocXLSXMinimal doc;
  ASSERT_TRUE(doc.LoadFromFile(d / "e.xlsx")) << doc.ReadError();
  // The empty cells take places but do not widen the table: after 16385 of them the row still has
  // its one cell.
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"a"}}));
}

// The shared strings count in the read's memory budget beside the table:
// eight cells that copy a shared string of 1,000,000 letters need as much as
// the budget (eight bytes a byte of XML) allows, with the string itself over
// it; six fit.
TEST(XLSXReader, SharedStringsCountInTheBudget) {
  // The XML is a little over 1,000,000 bytes, so the budget is a little over 8,000,000. Six copies
  // and the string itself need about 7,000,000 and fit; eight copies and the string need about
  // 9,000,000 and do not.
  const std::string shared = "<sst><si><t>" + std::string(1000000, 'y') + "</t></si></sst>";
  for (const int cells : {6, 8}) {
    SCOPED_TRACE(cells);
    std::string rows;
    for (int i = 1; i <= cells; ++i) rows += "<row><c r=\"A" + std::to_string(i) + "\" t=\"s\"><v>0</v></c></row>";
    TDocXLSXMinimal doc;
    // Set to 1 MiB, this floor lies below the eight million bytes that follow from the XML's size,
    // so the size decides. A higher floor could let the eight cells through.
    doc.MinReadMemoryBudget = 1 << 20;
    const bool read = doc.LoadFromParts(SheetXML(rows), shared);
    if (cells == 6) {
      EXPECT_TRUE(read) << doc.ReadError();
      EXPECT_EQ(doc.Data().size(), 6u);
    } else {
      EXPECT_FALSE(read);
      EXPECT_TRUE(doc.Data().empty());
      // Seven copies and the string come to 8,000,000 bytes, still within the budget, so the
      // eighth copy is the one refused and the message names A8.
      EXPECT_NE(doc.ReadError().find("bytes of memory that a read may hold (cell A8)"), std::string::npos)
          << doc.ReadError();
    }
  }
}

// GetData hands a copy: the document keeps its rows, so a sheet read, handed
// out and then saved is the whole sheet again (moving the rows out left an
// empty sheet to save). The same for the ODS document, which shares the base.
TEST(SpreadsheetBase, GetDataKeepsTheRows) {
  TempDir d;
  const TStrArray2D rows = {{"Name", "Count"}, {"a & b", "3"}, {"\xC3\xA4", "1.5"}};
  TDocXLSXMinimal written;
  written.SetData(rows);
  ASSERT_TRUE(written.SaveToFile(d / "in.xlsx"));
  TDocXLSXMinimal doc;
  ASSERT_TRUE(doc.LoadFromFile(d / "in.xlsx"));
  // A copy and not a reference, because the check after GetData would otherwise compare the
  // document's rows with themselves.
  const TStrArray2D read = doc.Data();
  TStrArray2D handed;
  doc.GetData(handed);
  EXPECT_EQ(handed, read);
  EXPECT_EQ(doc.Data(), read);
  ASSERT_TRUE(doc.SaveToFile(d / "out.xlsx"));
  TDocXLSXMinimal back;
  ASSERT_TRUE(back.LoadFromFile(d / "out.xlsx"));
  // Reading the second file back shows that the rows were still there to be saved after GetData.
  EXPECT_EQ(back.Data(), read);
  EXPECT_EQ(read.size(), rows.size());
}

// Cells holding characters of two, three and four bytes and a no-break space,
// alone, beside digits, "&" and "<": as openpyxl writes them, and in a
// hand-made sheet as character references, beside a comment, in CDATA and as
// shared strings in runs. Every cell reads whole, as written.
TEST(XLSXReader, ByteCutTableCharactersInEveryCell) {
  // Each pair gives one character twice: as UTF-8 bytes for the comparison and as a Python escape
  // for the script.
  const std::pair<const char*, const char*> kChars[] = {{"\xC3\xA4", "\\u00e4"},
                                                        {"\xE2\x82\xAC", "\\u20ac"},
                                                        {"\xF0\x9F\x98\x80", "\\U0001F600"},
                                                        {"\xE9\x80\x89", "\\u9009"},
                                                        {"\xC2\xA0", "\\u00a0"}};
  for (const auto& [X, py] : kChars) {
    SCOPED_TRACE(X);
    const std::string x(X), p(py);
    TempDir d;
    int status = 0;
    // The first lines are an ordinary literal so that the escape can be joined in; the rest is
    // raw. B2 repeats the character 300 times, which puts it at many different byte offsets, and
    // D3 has blanks at both ends that must be kept.
    const std::string out = RunPython(d, "import sys, openpyxl\nx = \"" + p + "\"\n" + R"(
wb = openpyxl.Workbook()
ws = wb.active
ws["A1"] = x
ws["B1"] = "12" + x
ws["C1"] = x + "&<" + x
ws["A2"] = 7
ws["B2"] = x * 300
ws["D3"] = " " + x + " "
wb.save(sys.argv[1])
)", Quote(d / "o.xlsx"), status);
    ASSERT_EQ(status, 0) << out;
    TDocXLSXMinimal doc;
    ASSERT_TRUE(doc.LoadFromFile(d / "o.xlsx"));
    std::string many;
    for (int i = 0; i < 300; ++i) many += x;
    // D3 is in the widest column, so the first two rows are filled to four cells and the third
    // gets three empty cells before it.
    EXPECT_EQ(doc.Data(), (TStrArray2D{{x, "12" + x, x + "&<" + x, ""}, {"7", many, "", ""}, {"", "", "", " " + x + " "}}));

    // Inline strings with the character written as a reference and raw.
    char ref[16];
    // Decodes the UTF-8 bytes to the code point: the lead byte gives its low bits and each
    // following byte six more. For C3 A4 that is (0x03 << 6) | 0x24 = 0xE4, written as "&#xE4;".
    // The mask 0x3F also removes the sign bits of a negative char.
    uint32_t cp = 0;
    const unsigned char c0 = static_cast<unsigned char>(x[0]);
    if (x.size() == 2) cp = ((c0 & 0x1F) << 6) | (x[1] & 0x3F);
    if (x.size() == 3) cp = ((c0 & 0x0F) << 12) | ((x[1] & 0x3F) << 6) | (x[2] & 0x3F);
    if (x.size() == 4) cp = ((c0 & 0x07) << 18) | ((x[1] & 0x3F) << 12) | ((x[2] & 0x3F) << 6) | (x[3] & 0x3F);
    std::snprintf(ref, sizeof ref, "&#x%X;", cp);
    MakeZip(d, d / "h.xlsx",
            {{"xl/worksheets/sheet1.xml",
              SheetXML("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(ref) + x +
                       "&amp;</t></is></c><!-- " + x + " --><c r=\"B1\" t=\"inlineStr\"><is><t>1" + x +
                       "</t></is></c><c r=\"C1\"><v>3</v></c><c r=\"D1\" t=\"inlineStr\"><is><t><![CDATA[" + x +
                       "<]]></t></is></c><c r=\"E1\" t=\"s\"><v>1</v></c><c r=\"F1\" t=\"s\"><v>0</v></c></row>")},
             {"xl/sharedStrings.xml", "<sst><si><t>" + x + "</t></si><si><r><t>" + x + "</t></r><r><t>&amp;" + x +
                                          "</t></r><rPh><t>" + x + "</t></rPh></si></sst>"}});
    TDocXLSXMinimal hand;
    ASSERT_TRUE(hand.LoadFromFile(d / "h.xlsx"));
    // The reference and the raw character give the same text, the comment between the cells adds
    // nothing, and CDATA keeps its "<" as it is. E1 takes shared string 1, whose two runs are
    // joined without the rPh text, and F1 takes string 0.
    EXPECT_EQ(hand.Data(), (TStrArray2D{{x + x + "&", "1" + x, "3", x + "<", x + "&" + x, x}}));
    int32_t col, row;
    // The character is tried after the letters, before the digit, at the end and between letter
    // and digit; a reference that holds it in any of these places is refused.
    for (const std::string& bad : {"A" + x, x + "1", "A1" + x, "B" + x + "2"})
      EXPECT_FALSE(SpreadsheetCellToColRow(bad, col, row)) << bad;
  }
}
