// ODS writer and reader: content and settings parts for the rules that
// matter, odfpy reading our files, and our reader on files written by odfpy
// and on small hand-made tables.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <utility>
#include <vector>

#include "QNKBasic.h"
#include "QNKDocCSV.h"
#include "QNKDocODSMinimal.h"
#include "QNKZIPObjects.h"
#include "crafted_sheets.h"
#include "test_zip_helpers.h"

using namespace docs_test;

namespace {

std::string Content(const TDocODSMinimal& ADoc) {
  std::string x;
  ADoc.BuildContentXML(x);
  return x;
}

// AManifest: with the manifest that office programs need to open the file.
void MakeODS(const TempDir& ADir, const std::string& AFile, const std::string& ATableBody, bool AManifest = false) {
  const std::string base = ADir / "odssrc";
  std::filesystem::remove_all(base);
  WriteFile(base + "/mimetype", "application/vnd.oasis.opendocument.spreadsheet");
  std::vector<std::string> files = {base + "/mimetype", base + "/content.xml"};
  if (AManifest) {
    std::filesystem::create_directories(base + "/META-INF");
    TDocODSMinimal manifest;
    std::string x;
    manifest.Zoom = 0;  // no settings part to name
    manifest.BuildManifestXML(x);
    WriteFile(base + "/META-INF/manifest.xml", x);
    files.push_back(base + "/META-INF/manifest.xml");
  }
  WriteFile(base + "/content.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">\n"
            "  <office:body>\n    <office:spreadsheet>" + ATableBody +
            "</office:spreadsheet>\n  </office:body>\n</office:document-content>");
  std::filesystem::remove(AFile);
  TZipperFilelist z(files, AFile);
  z.SetBaseFolder(base);
  z.StoreFirstEntryUncompressed = true;
  ASSERT_TRUE(z.ZipFiles());
}

// Runs ARead in a forked child; true when it answered true. A read that
// crashes fails the case without ending the program, and one that hangs is
// ended after ten minutes. How fast a read is belongs to the benchmark
// (bench_docs), not here: on a busy machine a sound read of a large crafted
// file takes many seconds under the sanitizers.
bool ReadsInChild(const std::function<bool()>& ARead) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(600);
    _exit(ARead() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(ODSWriter, ContentManifestSettings) {
  TDocODSMinimal doc;
  doc.SetData({{"a&b", "  x\ty"}});
  std::string x = Content(doc);
  EXPECT_EQ(x.find("automatic-styles"), std::string::npos);
  EXPECT_EQ(x.find("table:table-column"), std::string::npos);
  // Text cells carry their paragraph too, whose blanks and tabs survive as
  // ODF markup (the attribute keeps the tab as a character reference).
  EXPECT_NE(x.find("<table:table table:name=\"Sheet\"><table:table-row><table:table-cell office:value-type=\"string\" "
                   "office:string-value=\"a&amp;b\"><text:p>a&amp;b</text:p></table:table-cell>"
                   "<table:table-cell office:value-type=\"string\" office:string-value=\"  x&#9;y\">"
                   "<text:p><text:s text:c=\"2\" />x<text:tab />y</text:p></table:table-cell>"
                   "</table:table-row></table:table>"),
            std::string::npos)
      << x;
  std::string s;
  ASSERT_TRUE(doc.NeedsSettings());
  doc.BuildSettingsXML(s);
  EXPECT_NE(s.find("<config:config-item config:name=\"HorizontalSplitMode\" config:type=\"short\">0</config:config-item>"
                   "<config:config-item config:name=\"VerticalSplitMode\" config:type=\"short\">0</config:config-item>"),
            std::string::npos);
  EXPECT_NE(s.find("<config:config-item config:name=\"ZoomValue\" config:type=\"int\">100</config:config-item>"),
            std::string::npos);
  doc.BuildManifestXML(s);
  EXPECT_NE(s.find("full-path=\"settings.xml\""), std::string::npos);
  doc.Zoom = 0;
  EXPECT_FALSE(doc.NeedsSettings());
  doc.BuildManifestXML(s);
  EXPECT_EQ(s.find("settings.xml"), std::string::npos);

  TempDir d;
  ASSERT_TRUE(doc.SaveToFile(d / "z.ods"));
  EXPECT_EQ(ZipEntryNames(d / "z.ods"), (TStrArray{"mimetype", "content.xml", "META-INF/manifest.xml"}));
  EXPECT_FALSE(std::filesystem::exists(d / "z.ods.temp"));
}

TEST(ODSWriter, ColumnsTypesAndLinks) {
  TDocODSMinimal doc;
  doc.SetData({{"abcde", "1", "2024-02-29", "See <a href=\"C:\\x\\y.txt\">file</a>", "=A1"},
               {std::string(20, 'w'), "false", "29.02.2024", "", ""},
               {"", "yes", "", "", ""}});
  doc.DynamicColumnWidth = true;
  doc.ColumnSpecifications().AddColumn(csDataStr, csWidthDynamic, csAlignRight, 0);
  doc.ColumnSpecifications().AddColumn(csDataBoolean, csWidthFixed, csAlignDefault, 2.54);
  doc.ColumnSpecifications().AddColumn(csDataDate, csWidthDefault, csAlignDefault, 0);
  doc.ColumnSpecifications().AddColumn(csDataStr, csWidthDynamic, csAlignDefault, 0);
  doc.ColumnSpecifications().AddColumn(csDataFormula, csWidthDynamic, csAlignDefault, 0);
  doc.CreateLinks = true;
  const std::string x = Content(doc);
  EXPECT_NE(x.find("xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:fo="), std::string::npos);
  EXPECT_NE(x.find("<style:style style:name=\"col1\" style:family=\"table-column\"><style:table-column-properties "
                   "style:column-width=\"4cm\" style:use-optimal-column-width=\"true\"/></style:style>"
                   "<style:style style:name=\"col2\" style:family=\"table-column\"><style:table-column-properties "
                   "style:column-width=\"2.54cm\"/></style:style>"
                   "<style:style style:name=\"col3\" style:family=\"table-column\"><style:table-column-properties/>"
                   "</style:style>"),
            std::string::npos);
  // Link text "See file" has 8 characters: 1.6 cm, raised to 2.5 cm.
  EXPECT_NE(x.find("style:name=\"col4\" style:family=\"table-column\"><style:table-column-properties "
                   "style:column-width=\"2.5cm\""),
            std::string::npos);
  EXPECT_NE(x.find("<table:table-column table:style-name=\"col1\" table:default-cell-style-name=\"cellalright\"/>"
                   "<table:table-column table:style-name=\"col2\"/>"),
            std::string::npos);
  EXPECT_NE(x.find("fo:text-align=\"end\""), std::string::npos);
  EXPECT_NE(x.find("office:value-type=\"boolean\" office:boolean-value=\"true\"/>"), std::string::npos);
  EXPECT_NE(x.find("office:value-type=\"boolean\" office:boolean-value=\"false\"/>"), std::string::npos);
  EXPECT_NE(x.find("office:value-type=\"string\" office:string-value=\"yes\"><text:p>yes</text:p>"), std::string::npos);
  EXPECT_NE(x.find("office:value-type=\"date\" office:date-value=\"2024-02-29\"/>"), std::string::npos);
  EXPECT_NE(x.find("office:value-type=\"string\" office:string-value=\"29.02.2024\"><text:p>29.02.2024</text:p>"),
            std::string::npos);
  EXPECT_NE(x.find("<table:table-cell office:value-type=\"string\"><text:p>See <text:a xlink:href=\"C:/x/y.txt\">"
                   "file</text:a></text:p></table:table-cell>"),
            std::string::npos);
  // A link target is an attribute value: "&" and quotes are escaped.
  doc.SetData({{"<a href=\"http://x.org/?a=1&b='2'\">q</a>"}});
  EXPECT_NE(Content(doc).find("<text:a xlink:href=\"http://x.org/?a=1&amp;b=&apos;2&apos;\">q</text:a>"),
            std::string::npos);
}

TEST(ODSWriter, OdfpyReadsOurFile) {
  TempDir d;
  TDocCSV csv;
  csv.AddData({{"the & <b>", "1234", "12.5%"}, {"\xC3\xA4pfel", "x", "0,5 %"}});
  csv.SpreadSheetColumnSpecifications().AddColumn(csDataStr, csWidthDynamic, csAlignDefault, 0);
  csv.SpreadSheetColumnSpecifications().AddColumn(csDataNumber, csWidthDynamic, csAlignDefault, 0);
  csv.SpreadSheetColumnSpecifications().AddColumn(csDataPercentage, csWidthDynamic, csAlignDefault, 0);
  csv.SpreadSheetExportDynamicCellFormat = true;
  ASSERT_TRUE(csv.SaveAsODS(d / "r.ods"));
  int status = 0;
  const std::string out = RunPython(d, R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
from lxml import etree
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    if i.filename != "mimetype":
        etree.fromstring(zipfile.ZipFile(sys.argv[1]).read(i.filename))  # every part well-formed
assert z.infolist()[0].filename == "mimetype" and z.infolist()[0].compress_type == 0
from odf.opendocument import load
from odf.table import Table, TableRow, TableCell
doc = load(sys.argv[1])
assert doc.mimetype == "application/vnd.oasis.opendocument.spreadsheet"
t = doc.spreadsheet.getElementsByType(Table)[0]
print(t.getAttribute("name"))
for row in t.getElementsByType(TableRow):
    cells = []
    for c in row.getElementsByType(TableCell):
        vt = c.getAttribute("valuetype")
        v = c.getAttribute("stringvalue") if vt == "string" else c.getAttribute("value")
        cells.append(vt + ":" + v)
    print("|".join(cells))
)", Quote(d / "r.ods"), status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out,
            "Sheet\n"
            "string:the & <b>|float:1234|percentage:0.125\n"
            "string:\xC3\xA4pfel|string:x|percentage:0.005\n");
  // Our reader reads our own file back, numbers included.
  TDocODSMinimal back;
  ASSERT_TRUE(back.LoadFromFile(d / "r.ods"));
  EXPECT_EQ(back.Data(), (TStrArray2D{{"the & <b>", "1234", "0.125"}, {"\xC3\xA4pfel", "x", "0.005"}}));
}

TEST(ODSReader, ReadsOdfpyFile) {
  TempDir d;
  int status = 0;
  const std::string out = RunPython(d, R"(
import sys
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableRow, TableCell
from odf.text import P, Span, S
doc = OpenDocumentSpreadsheet()
t = Table(name="Data")
r = TableRow()
c = TableCell(valuetype="string"); c.addElement(P(text="a & b")); r.addElement(c)
c = TableCell(valuetype="string", numbercolumnsrepeated=3); c.addElement(P(text="rep")); r.addElement(c)
c = TableCell(valuetype="percentage", value="0.125"); c.addElement(P(text="12.5%")); r.addElement(c)
c = TableCell(valuetype="string"); p = P(text="x"); p.addElement(S(c=2)); sp = Span(text="bold"); p.addElement(sp); c.addElement(p); r.addElement(c)
r.addElement(TableCell(numbercolumnsrepeated=1000))
t.addElement(r)
r = TableRow(numberrowsrepeated=2)
c = TableCell(valuetype="float", value="7"); c.addElement(P(text="7")); r.addElement(c)
t.addElement(r)
r = TableRow(numberrowsrepeated=1000000); r.addElement(TableCell()); t.addElement(r)
doc.spreadsheet.addElement(t)
t2 = Table(name="Second"); r = TableRow(); c = TableCell(); c.addElement(P(text="no")); r.addElement(c); t2.addElement(r)
doc.spreadsheet.addElement(t2)
doc.save(sys.argv[1])
)", Quote(d / "o.ods"), status);
  ASSERT_EQ(status, 0) << out;
  TDocODSMinimal doc;
  ASSERT_TRUE(doc.LoadFromFile(d / "o.ods"));
  ASSERT_EQ(doc.Data().size(), 4u);  // two repeated rows, one trailing empty row; the second table ignored
  const TStrArray& r0 = doc.Data()[0];
  // The empty cell repeated 1000 times after the last content is 1000 cells.
  ASSERT_EQ(r0.size(), 1006u);
  EXPECT_EQ((TStrArray{r0.begin(), r0.begin() + 6}),
            (TStrArray{"a & b", "rep", "rep", "rep", "12.5%", "x  bold"}));
  EXPECT_EQ((TStrArray{r0.begin() + 6, r0.end()}), TStrArray(1000, ""));
  EXPECT_EQ(doc.Data()[1], (TStrArray{"7"}));
  EXPECT_EQ(doc.Data()[2], (TStrArray{"7"}));
  EXPECT_EQ(doc.Data()[3], (TStrArray{""}));
}

// A row has as many cells as the repeat counts of its cells add up to,
// trailing empty cells included (they used to be kept once per cell element:
// "a" and an empty cell repeated twice read as two cells). Only empty cells
// after the last content that reach the last column are dropped, with the
// rest of the row.
TEST(ODSReader, TrailingEmptyCellsAreKeptAsOftenAsTheyRepeat) {
  auto cell = [](const std::string& AText, int ARepeat = 1) {
    const std::string rep =
        ARepeat > 1 ? " table:number-columns-repeated=\"" + std::to_string(ARepeat) + "\"" : std::string();
    return AText.empty() ? "<table:table-cell" + rep + "/>"
                         : "<table:table-cell" + rep + "><text:p>" + AText + "</text:p></table:table-cell>";
  };
  auto row = [](const std::string& ACells) { return "<table:table-row>" + ACells + "</table:table-row>"; };
  auto cells = [](std::initializer_list<std::pair<const char*, size_t>> ARuns) {
    TStrArray r;
    for (const auto& [text, n] : ARuns) r.insert(r.end(), n, text);
    return r;
  };
  const struct {
    const char* Name;
    std::string Body;
    TStrArray2D Rows;
  } cases[] = {
      {"two empty cells as one element", row(cell("a") + cell("", 2)), {{"a", "", ""}}},
      {"two empty cell elements", row(cell("a") + cell("") + cell("")), {{"a", "", ""}}},
      {"an empty cell repeated 1000 times", row(cell("t") + cell("", 1000)), {cells({{"t", 1}, {"", 1000}})}},
      {"empty cells before and after content", row(cell("", 3) + cell("b") + cell("", 2)),
       {cells({{"", 3}, {"b", 1}, {"", 2}})}},
      {"an empty row between rows", row(cell("a")) + row(cell("", 4)) + row(cell("b")), {{"a"}, {"", "", "", ""}, {"b"}}},
      {"a repeat past the last column", row(cell("a", 2) + cell("", 20000) + cell("")) + row(cell("b")),
       {{"a", "a"}, {"b"}}},
      {"empty cells to the last column", row(cell("a") + cell("", 16383)) + row(cell("", 16384)) + row(cell("b")),
       {{"a"}, {}, {"b"}}},
      {"empty cells one short of it", row(cell("a") + cell("", 16382)), {cells({{"a", 1}, {"", 16382}})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDocODSMinimal doc;
    ASSERT_TRUE(doc.LoadFromContentXML(crafted_sheets::OdsContent(c.Body))) << doc.ReadError();
    EXPECT_EQ(doc.Data(), c.Rows);
  }
}

TEST(ODSReader, EdgeCasesAndFailures) {
  TempDir d;
  // Rows inside header-row groups, covered cells keeping their place, a
  // comment that is not the cell's text, string-value without paragraph, and
  // empty cells repeated past the column limit, which are left out.
  MakeODS(d, d / "a.ods",
          "<table:table table:name=\"T\">"
          "<table:table-header-rows><table:table-row><table:table-cell><text:p>h</text:p></table:table-cell>"
          "</table:table-row></table:table-header-rows>"
          "<table:table-row><table:table-cell table:number-columns-spanned=\"2\"><text:p>m</text:p></table:table-cell>"
          "<table:covered-table-cell/><table:table-cell><office:annotation><text:p>note</text:p></office:annotation>"
          "<text:p>v</text:p></table:table-cell></table:table-row>"
          "<table:table-row><table:table-cell office:string-value=\"sv\"/><table:table-cell/></table:table-row>"
          "<table:table-row><table:table-cell table:number-columns-repeated=\"100\"><text:p>z</text:p>"
          "</table:table-cell><table:table-cell table:number-columns-repeated=\"2000000000\"/><table:table-cell/>"
          "</table:table-row>"
          "</table:table>");
  TDocODSMinimal doc;
  doc.MaxReadColumns = 100;
  ASSERT_TRUE(doc.LoadFromFile(d / "a.ods")) << doc.ReadError();
  ASSERT_EQ(doc.Data().size(), 4u);
  EXPECT_EQ(doc.Data()[0], (TStrArray{"h"}));
  EXPECT_EQ(doc.Data()[1], (TStrArray{"m", "", "v"}));
  EXPECT_EQ(doc.Data()[2], (TStrArray{"sv", ""}));
  EXPECT_EQ(doc.Data()[3], TStrArray(100, "z"));

  MakeODS(d, d / "b.ods", "<table:tablex/>");
  EXPECT_FALSE(doc.LoadFromFile(d / "b.ods"));
  EXPECT_TRUE(doc.Data().empty());
  // The table is the first of the first spreadsheet of the first body: a
  // second spreadsheet is not searched, nor a table below another element.
  for (const char* body : {"</office:spreadsheet><office:spreadsheet><table:table table:name=\"T\"><table:table-row>"
                           "<table:table-cell><text:p>x</text:p></table:table-cell></table:table-row></table:table>",
                           "<x><table:table table:name=\"T\"><table:table-row><table:table-cell><text:p>x</text:p>"
                           "</table:table-cell></table:table-row></table:table></x>"}) {
    MakeODS(d, d / "b.ods", body);
    EXPECT_FALSE(doc.LoadFromFile(d / "b.ods")) << body;
    EXPECT_TRUE(doc.Data().empty());
  }
  EXPECT_FALSE(doc.LoadFromFile(d / "missing.ods"));
  WriteFile(d / "c.ods", "PK not really");
  EXPECT_THROW(doc.LoadFromFile(d / "c.ods"), EZipError);
}

// A table whose cells with content do not all fit into the reader's limits
// is not read as the rows that fitted: the read fails and says why.
TEST(ODSReader, ATableBeyondTheLimitsFailsWithItsReason) {
  TempDir d;
  MakeODS(d, d / "many.ods",
          "<table:table table:name=\"T\"><table:table-row table:number-rows-repeated=\"300000\">"
          "<table:table-cell><text:p>x</text:p></table:table-cell></table:table-row>"
          "<table:table-row><table:table-cell><text:p>last</text:p></table:table-cell></table:table-row>"
          "</table:table>");
  // The default budget holds the 300,001 rows, "last" included.
  TDocODSMinimal doc;
  ASSERT_TRUE(doc.LoadFromFile(d / "many.ods")) << doc.ReadError();
  EXPECT_EQ(doc.ReadError(), "");
  ASSERT_EQ(doc.Data().size(), 300001u);
  EXPECT_EQ(doc.Data().back(), (TStrArray{"last"}));
  // Within 8 MiB it fails and keeps nothing; so do cells with content past
  // the last column and a cell text past 16 MiB, whatever the budget.
  doc.MinReadMemoryBudget = int64_t{8} << 20;
  const std::vector<std::pair<std::string, std::string>> failing = {
      {"many.ods", "the table needs more than the 8388608 bytes of memory that a read may hold (row 1)"},
      {"wide.ods", "the table has more than 16384 columns (row 2)"},
      {"long.ods", "a cell holds more than 16777216 bytes of text (row 2)"},
  };
  MakeODS(d, d / "wide.ods",
          "<table:table table:name=\"T\"><table:table-row><table:table-cell><text:p>a</text:p></table:table-cell>"
          "</table:table-row><table:table-row><table:table-cell table:number-columns-repeated=\"16384\"/>"
          "<table:table-cell><text:p>/far/path</text:p></table:table-cell></table:table-row></table:table>");
  MakeODS(d, d / "long.ods",
          "<table:table table:name=\"T\"><table:table-row><table:table-cell><text:p>a<text:s text:c=\"3000\"/>b"
          "</text:p></table:table-cell></table:table-row><table:table-row><table:table-cell><text:p>x<text:s "
          "text:c=\"2000000000\"/></text:p></table:table-cell></table:table-row></table:table>");
  for (const auto& [file, reason] : failing) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(doc.LoadFromFile(d / file));
    EXPECT_TRUE(doc.Data().empty());
    EXPECT_EQ(doc.ReadError(), reason);
  }
  MakeODS(d, d / "spaces.ods",
          "<table:table table:name=\"T\"><table:table-row><table:table-cell><text:p>a<text:s text:c=\"3000\"/>b"
          "</text:p></table:table-cell></table:table-row></table:table>");
  ASSERT_TRUE(doc.LoadFromFile(d / "spaces.ods"));
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"a" + std::string(3000, ' ') + "b"}}));

  // The row and cell limits: each named as the reason.
  const std::string five =
      "<table:table table:name=\"T\"><table:table-row table:number-rows-repeated=\"5\">"
      "<table:table-cell table:number-columns-repeated=\"3\"><text:p>c</text:p></table:table-cell>"
      "</table:table-row></table:table>";
  MakeODS(d, d / "five.ods", five);
  TDocODSMinimal rows;
  rows.MaxReadRows = 4;
  EXPECT_FALSE(rows.LoadFromFile(d / "five.ods"));
  EXPECT_EQ(rows.ReadError(), "the table has more than 4 rows (row 1)");
  rows.MaxReadRows = 5;
  EXPECT_TRUE(rows.LoadFromFile(d / "five.ods"));
  EXPECT_EQ(rows.Data().size(), 5u);
  TDocODSMinimal cells;
  cells.MaxReadCells = 14;
  EXPECT_FALSE(cells.LoadFromFile(d / "five.ods"));
  EXPECT_EQ(cells.ReadError(), "the table has more than 14 cells (row 1)");
  EXPECT_TRUE(cells.Data().empty());
  // Trailing empty rows repeated without end are no content: the read holds.
  MakeODS(d, d / "tail.ods",
          "<table:table table:name=\"T\"><table:table-row><table:table-cell><text:p>a</text:p></table:table-cell>"
          "</table:table-row><table:table-row table:number-rows-repeated=\"1048575\"><table:table-cell/>"
          "</table:table-row></table:table>");
  EXPECT_TRUE(cells.LoadFromFile(d / "tail.ods"));
  EXPECT_EQ(cells.Data(), (TStrArray2D{{"a"}, {""}}));
}

// End tags are matched to the nearest open start tag of their name; an end
// tag that names no open element is dropped, and one that names an outer
// element closes everything opened inside it. Stray end tags cost no walk
// through the open elements, and the open elements are bounded.
TEST(ODSReader, EndTagsCloseTheirNearestOpenElement) {
  TempDir d;
  MakeODS(d, d / "tags.ods",
          "<table:table table:name=\"T\">"
          "<table:table-row>"
          "<table:table-cell><text:p>a<text:span>b</text:p></table:table-cell>"  // span closed by the paragraph
          "<table:table-cell><text:p>c</table:table-cell>"                       // paragraph closed by the cell
          "<table:table-cell><text:p>d</x>e</text:p></table:table-cell>"        // stray end tag dropped
          "</table:table-row>"
          "<table:table-row><table:table-cell><text:p>f</table:table-row>"       // cell closed by the row
          "<table:table-row></table:table-cell><table:table-cell><text:p>g</text:p></table:table-cell>"
          "</table:table-row>"
          "</table:table>");
  TDocODSMinimal doc;
  ASSERT_TRUE(doc.LoadFromFile(d / "tags.ods")) << doc.ReadError();
  EXPECT_EQ(doc.Data(), (TStrArray2D{{"ab", "c", "de"}, {"f"}, {"g"}}));

  // 990 start tags that never close, then 2,000,000 end tags that name no
  // open element (about 8 MB, a few KB packed): each stray end tag is
  // dropped and the cells read as written. (That each is dropped at once,
  // in time linear in the input, is measured by bench_docs.)
  auto repeat = [](const char* ATag, int ACount) {
    std::string s;
    for (int i = 0; i < ACount; ++i) s += ATag;
    return s;
  };
  MakeODS(d, d / "stray.ods",
          "<table:table table:name=\"T\"><table:table-row><table:table-cell><text:p>x" + repeat("<a>", 990) +
              repeat("</b>", 2000000) +
              "</text:p></table:table-cell><table:table-cell><text:p>y</text:p></table:table-cell>"
              "</table:table-row><table:table-row><table:table-cell><text:p>z</text:p></table:table-cell>"
              "</table:table-row></table:table>");
  EXPECT_LT(std::filesystem::file_size(d / "stray.ods"), 20000u);
  EXPECT_TRUE(ReadsInChild([&] {
    TDocODSMinimal child;
    return child.LoadFromFile(d / "stray.ods") && child.Data() == TStrArray2D{{"x", "y"}, {"z"}};
  }));
  // Start tags that never close end with the table. The reader follows 1,000
  // open elements (seven of them the path to the paragraph); deeper mark-up,
  // far beyond any real sheet, fails the read.
  for (const int open : {993, 994, 100000}) {
    SCOPED_TRACE(open);
    MakeODS(d, d / "open.ods",
            "<table:table table:name=\"T\"><table:table-row><table:table-cell><text:p>x" + repeat("<a>", open) +
                "</text:p><text:p>w</text:p></table:table-cell></table:table-row></table:table>");
    EXPECT_TRUE(ReadsInChild([&] {
      TDocODSMinimal child;
      const bool read = child.LoadFromFile(d / "open.ods");
      return open == 993 ? read && child.Data() == TStrArray2D{{"x\nw"}}
                         : !read && child.Data().empty() &&
                               child.ReadError() == "the content is nested deeper than 1000 elements (row 1)";
    }));
  }
}

// A cell of several paragraphs reads as its paragraphs joined by a line
// break, and a text cell as its stored string where it has one, which keeps
// CR LF: LibreOffice reads both so (its CSV export of each sheet gives the
// same cells). Our own file keeps CR, LF and CR LF apart, and LibreOffice
// shows the texts that were saved.
TEST(ODSReader, ParagraphsAndStoredStringsReadAsLibreOfficeReadsThem) {
  TempDir d;
  auto cell = [](const std::string& AInner, const std::string& AAttributes = std::string()) {
    return "<table:table-row><table:table-cell office:value-type=\"string\"" + AAttributes + ">" + AInner +
           "</table:table-cell></table:table-row>";
  };
  MakeODS(d, d / "paragraphs.ods",
          "<table:table table:name=\"T\">" + cell("<text:p>D/two</text:p><text:p>lines.txt</text:p>") +
              cell("<text:p>a</text:p><text:p/><text:p>b</text:p>") + cell("<text:p/><text:p>c</text:p>") +
              cell("<text:p>p<text:span>1</text:span></text:p><office:annotation><text:p>note</text:p>"
                   "</office:annotation><text:p>p2</text:p>") +
              cell("<text:p>shown</text:p>", " office:string-value=\"stored\"") + "</table:table>",
          true);
  const TStrArray2D paragraphs = {{"D/two\nlines.txt"}, {"a\n\nb"}, {"\nc"}, {"p1\np2"}, {"stored"}};
  const TStrArray2D texts = {{"D/two\r\nlines.txt"}, {"a\rb"}, {"c\nd"}, {"e\r\n\r\nf\n"}};
  {
    TDocODSMinimal doc;
    doc.SetData(texts);
    ASSERT_TRUE(doc.SaveToFile(d / "ours.ods"));
  }
  std::string want;
  for (const auto& [file, rows] : {std::pair{"paragraphs", paragraphs}, std::pair{"ours", texts}}) {
    TDocODSMinimal doc;
    ASSERT_TRUE(doc.LoadFromFile(d / (std::string(file) + ".ods"))) << doc.ReadError();
    EXPECT_EQ(doc.Data(), rows) << file;
    want += std::string(file) + "\n";
    for (const auto& row : rows) want += StrReplace(StrReplace(row[0], "\r", "\\r"), "\n", "\\n") + "\n";
  }
  int status = 0;
  const std::string out = RunPython(d, R"(
import csv, os, subprocess, sys
d = sys.argv[1]
r = subprocess.run(["soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + d + "/profile",
                    "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", d + "/csv",
                    d + "/paragraphs.ods", d + "/ours.ods"], capture_output=True, timeout=600)
for name in ("paragraphs", "ours"):
    print(name)
    path = os.path.join(d, "csv", name + ".csv")
    if not os.path.exists(path):
        sys.exit("LibreOffice wrote no " + name + ".csv: " + r.stdout.decode() + r.stderr.decode())
    with open(path, encoding="utf-8", newline="") as f:
        for row in csv.reader(f):
            print("|".join(c.replace("\r", "\\r").replace("\n", "\\n") for c in row))
)", Quote(d.Path), status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out, want);
}

// Repeat counts are read as the run-time library reads integers: trimmed, with
// a sign or a base prefix; anything else counts once.
TEST(ODSReader, RepeatCountsAreReadAsIntegers) {
  TempDir d;
  const std::vector<std::pair<std::string, size_t>> counts = {
      {" 3 ", 3}, {"$3", 3}, {"0x2", 2}, {"+2", 2}, {"3a", 1}, {"", 1}, {"-4", 1}, {"99999999999", 1}};
  for (const auto& [count, cells] : counts) {
    SCOPED_TRACE(count);
    MakeODS(d, d / "r.ods",
            "<table:table table:name=\"T\"><table:table-row><table:table-cell table:number-columns-repeated=\"" +
                count + "\"><text:p>c</text:p></table:table-cell></table:table-row></table:table>");
    TDocODSMinimal doc;
    ASSERT_TRUE(doc.LoadFromFile(d / "r.ods")) << doc.ReadError();
    EXPECT_EQ(doc.Data(), TStrArray2D{TStrArray(cells, "c")});
  }
}

// Cells holding characters of two, three and four bytes and a no-break space,
// alone, beside digits, "&", "<", repeated blanks and spans, in repeated
// cells and rows (odfpy's file): every cell reads whole, as written.
TEST(ODSReader, ByteCutTableCharactersInEveryCell) {
  const std::pair<const char*, const char*> kChars[] = {{"\xC3\xA4", "\\u00e4"},
                                                        {"\xE2\x82\xAC", "\\u20ac"},
                                                        {"\xF0\x9F\x98\x80", "\\U0001F600"},
                                                        {"\xE9\x80\x89", "\\u9009"},
                                                        {"\xC2\xA0", "\\u00a0"}};
  for (const auto& [X, py] : kChars) {
    SCOPED_TRACE(X);
    const std::string x(X);
    TempDir d;
    int status = 0;
    const std::string out = RunPython(d, "import sys\nx = \"" + std::string(py) + "\"\n" + R"(
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableRow, TableCell
from odf.text import P, Span, S
doc = OpenDocumentSpreadsheet()
t = Table(name=x)
r = TableRow()
c = TableCell(valuetype="string"); c.addElement(P(text=x + "&<" + x)); r.addElement(c)
c = TableCell(valuetype="string", numbercolumnsrepeated=2); c.addElement(P(text="12" + x)); r.addElement(c)
c = TableCell(valuetype="string"); p = P(text=x); p.addElement(S(c=2)); p.addElement(Span(text=x * 3)); c.addElement(p); r.addElement(c)
t.addElement(r)
r = TableRow(numberrowsrepeated=2)
c = TableCell(valuetype="float", value="7"); c.addElement(P(text="7")); r.addElement(c)
c = TableCell(valuetype="string"); c.addElement(P(text=x * 200)); r.addElement(c)
t.addElement(r)
doc.spreadsheet.addElement(t)
doc.save(sys.argv[1])
)", Quote(d / "o.ods"), status);
    ASSERT_EQ(status, 0) << out;
    TDocODSMinimal doc;
    ASSERT_TRUE(doc.LoadFromFile(d / "o.ods"));
    std::string many;
    for (int i = 0; i < 200; ++i) many += x;
    EXPECT_EQ(doc.Data(), (TStrArray2D{{x + "&<" + x, "12" + x, "12" + x, x + "  " + x + x + x}, {"7", many}, {"7", many}}));
  }
}
