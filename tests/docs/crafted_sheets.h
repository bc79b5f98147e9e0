// Small spreadsheet parts whose repeat counts and cell positions ask for far
// more cells than they hold, and sparse sheets that reach far rows and
// columns with a few cells. A read keeps every cell with content or fails
// with its reason: the sparse sheets read whole; a table that cannot be held
// fails before its grid is made. Shared by the reader tests and the reader
// benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace crafted_sheets {

struct TCrafted {
  const char* Name;
  std::string Content;  // ODS: content.xml; XLSX: the sheet part
  std::string Shared;   // XLSX: the shared-string part (may be empty)
  bool Ods;
  // The rows a whole read gives, or -1 when the read must fail.
  long Rows;
  // Failing reads: a part of the reason.
  const char* Reason;
  // Whole reads: the last row with content, its number of cells and its
  // cells with content joined.
  long LastRow;
  long LastRowCells;
  const char* LastText;
  // The peak memory the read may add (in the sanitizer build too), in MiB.
  long PeakMiB;
  // The benchmark's time target (Release build), in seconds: 1, and 2 for
  // the reads that make 1,048,576 rows. Their time goes to the first touch
  // of 25 to 75 MB of new memory; with memory the process already holds the
  // ODS read of a million rows takes 0.03 s.
  double Seconds;
  // The reader's memory budget; 0 keeps the default.
  int64_t Budget = 0;
  // A part of many megabytes that packs into a few KB (the other parts are
  // small as they stand).
  bool Large = false;
};

inline std::string OdsContent(const std::string& ATableBody) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
         "<table:table table:name=\"T\">" +
         ATableBody + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

inline std::string XlsxSheet(const std::string& ARows) {
  return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" + ARows + "</sheetData></worksheet>";
}

inline std::string XlsxCell(const std::string& ARef, const std::string& AText) {
  return "<c r=\"" + ARef + "\" t=\"inlineStr\"><is><t>" + AText + "</t></is></c>";
}

// AFullSize false: the shared-string part of xlsx_empty_shared_strings holds
// a quarter of its strings (4,194,304), which an unoptimised sanitizer build
// reads in seconds; the old cost (32 bytes a string) still misses its bound.
inline std::vector<TCrafted> CraftedSheets(bool AFullSize = true) {
  std::vector<TCrafted> v;
  // 16 cells with text in a row repeated 1,048,576 times: 16 million cells,
  // 560 MB.
  v.push_back({"ods_repeated_text",
               OdsContent("<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell "
                          "table:number-columns-repeated=\"16\"><text:p>x</text:p></table:table-cell></table:table-row>"),
               "", true, -1, "more than the 536870912 bytes of memory that a read may hold (row 1)", 0, 0, "", 64, 1});
  // 16,383 empty cells before one with text, in a row repeated a million
  // times: a dense grid to the last column.
  v.push_back({"ods_empty_run_before_text",
               OdsContent("<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell "
                          "table:number-columns-repeated=\"16383\"/><table:table-cell><text:p>x</text:p>"
                          "</table:table-cell></table:table-row>"),
               "", true, -1, "more than 16777216 cells", 0, 0, "", 64, 1});
  // A million empty rows before a row with text: the sheet reaches its last
  // row and reads whole, four empty cells in each empty row (4,194,301
  // cells, 128 MiB of empty texts).
  v.push_back({"ods_empty_rows_before_text",
               OdsContent("<table:table-row table:number-rows-repeated=\"1048575\"><table:table-cell "
                          "table:number-columns-repeated=\"4\"/></table:table-row><table:table-row>"
                          "<table:table-cell><text:p>x</text:p></table:table-cell></table:table-row>"),
               "", true, 1048576, "", 1048575, 1, "x", 320, 2});
  // "a" in A1 and "b" in A150000, the gap one repeated empty row.
  v.push_back({"ods_a1_a150000",
               OdsContent("<table:table-row><table:table-cell><text:p>a</text:p></table:table-cell></table:table-row>"
                          "<table:table-row table:number-rows-repeated=\"149998\"><table:table-cell/></table:table-row>"
                          "<table:table-row><table:table-cell><text:p>b</text:p></table:table-cell></table:table-row>"),
               "", true, 150000, "", 149999, 1, "b", 64, 1});
  // "a" in A1 and "b" in XFD1048576, as a spreadsheet program writes them:
  // the rows in between are empty (their cells fill them to the last column
  // and are dropped), the last row holds its 16,384.
  v.push_back({"ods_a1_xfd1048576",
               OdsContent("<table:table-row><table:table-cell><text:p>a</text:p></table:table-cell>"
                          "<table:table-cell table:number-columns-repeated=\"16383\"/></table:table-row>"
                          "<table:table-row table:number-rows-repeated=\"1048574\"><table:table-cell "
                          "table:number-columns-repeated=\"16384\"/></table:table-row><table:table-row>"
                          "<table:table-cell table:number-columns-repeated=\"16383\"/><table:table-cell>"
                          "<text:p>b</text:p></table:table-cell></table:table-row>"),
               "", true, 1048576, "", 1048575, 16384, "b", 160, 2});
  // Two cells far apart: 1,048,576 rows, the first and the last 16 cells
  // long, the rows between without cells.
  v.push_back({"xlsx_far_cells",
               XlsxSheet("<row r=\"1\"><c r=\"P1\"><v>1</v></c></row><row r=\"1048576\"><c r=\"A1048576\"><v>2</v>"
                         "</c></row>"),
               "", false, 1048576, "", 1048575, 16, "2", 64, 2});
  // "a" in A1, "b" in A150000: 150,000 rows of one cell.
  v.push_back({"xlsx_a1_a150000",
               XlsxSheet("<row r=\"1\">" + XlsxCell("A1", "a") + "</row><row r=\"150000\">" + XlsxCell("A150000", "b") +
                         "</row>"),
               "", false, 150000, "", 149999, 1, "b", 64, 1});
  // A1, XFD1, A2000: two rows of 16,384 cells, the rows between without.
  v.push_back({"xlsx_a1_xfd1_a2000",
               XlsxSheet("<row r=\"1\">" + XlsxCell("A1", "a") + XlsxCell("XFD1", "z") + "</row><row r=\"2000\">" +
                         XlsxCell("A2000", "last") + "</row>"),
               "", false, 2000, "", 1999, 16384, "last", 64, 1});
  // 3,000 paths in column A, then Z3001, then A200000.
  {
    std::string rows;
    for (int i = 1; i <= 3000; ++i)
      rows += "<row r=\"" + std::to_string(i) + "\">" +
              XlsxCell("A" + std::to_string(i), "/home/user/files/file" + std::to_string(i) + ".txt") + "</row>";
    rows += "<row r=\"3001\">" + XlsxCell("Z3001", "z") + "</row><row r=\"200000\">" +
            XlsxCell("A200000", "/home/user/files/last.txt") + "</row>";
    v.push_back({"xlsx_paths_z3001_a200000", XlsxSheet(rows), "", false, 200000, "", 199999, 26,
                 "/home/user/files/last.txt", 64, 1});
  }
  // "a" in A1 and "b" in XFD1048576: the new widest column lengthens every
  // one of the 1,048,576 rows to 16,384 cells - 17 billion cells. Refused
  // before they are made.
  v.push_back({"xlsx_a1_xfd1048576",
               XlsxSheet("<row r=\"1\">" + XlsxCell("A1", "a") + "</row><row r=\"1048576\">" +
                         XlsxCell("XFD1048576", "b") + "</row>"),
               "", false, -1, "more than 16777216 cells (cell XFD1048576)", 0, 0, "", 64, 1});
  // One shared string of 100,000 letters named by 2,000 cells, read with a
  // budget of 32 MiB: the cell texts alone need 200 MB.
  std::string rows;
  for (int i = 1; i <= 2000; ++i) rows += "<row><c r=\"A" + std::to_string(i) + "\" t=\"s\"><v>0</v></c></row>";
  v.push_back({"xlsx_one_long_shared_string", XlsxSheet(rows),
               "<sst><si><t>" + std::string(100000, 'y') + "</t></si></sst>", false, -1,
               "more than the 33554432 bytes of memory", 0, 0, "", 64, 1, int64_t{32} << 20});

  // Shapes that cost time or memory out of all proportion to their packed
  // size (4 to 130 KB each).
  // A cell of "/" and 4,000,000 bare "&": each "&" may open a reference, but
  // only the next 12 bytes can close one.
  const std::string ampersands = "/" + std::string(4000000, '&');
  static const std::string ampersandsShown = ampersands.substr(0, 99);  // what the test keeps of the text
  v.push_back({"ods_bare_ampersands",
               OdsContent("<table:table-row><table:table-cell><text:p>" + ampersands +
                          "</text:p></table:table-cell></table:table-row>"),
               "", true, 1, "", 0, 1, ampersandsShown.c_str(), 64, 1, 0, true});
  v.push_back({"xlsx_bare_ampersands", XlsxSheet("<row>" + XlsxCell("A1", ampersands) + "</row>"), "", false, 1, "",
               0, 1, ampersandsShown.c_str(), 64, 1, 0, true});
  // 22,000,000 start tags that never close, inside a cell: no real sheet
  // nests deeper than a few dozen elements.
  {
    std::string open;
    open.reserve(66000000);
    for (int i = 0; i < 22000000; ++i) open += "<a>";
    v.push_back({"ods_unclosed_elements",
                 OdsContent("<table:table-row><table:table-cell><text:p>x" + open +
                            "</text:p></table:table-cell></table:table-row>"),
                 "", true, -1, "nested deeper than 1000 elements (row 1)", 0, 0, "", 64, 1, 0, true});
  }
  // 16,777,216 shared strings, all but the first and the last empty, and a
  // sheet that names those two: 84 MB of XML, read in under 2 s (Release).
  {
    const int count = AFullSize ? 16777216 : 4194304;
    std::string sst = "<sst><si><t>/first</t></si>";
    sst.reserve(static_cast<size_t>(count) * 5 + 64);
    for (int i = 2; i < count; ++i) sst += "<si/>";
    sst += "<si><t>/last</t></si></sst>";
    v.push_back({"xlsx_empty_shared_strings",
                 XlsxSheet("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row><row><c r=\"A2\" t=\"s\"><v>" +
                           std::to_string(count - 1) + "</v></c></row>"),
                 sst, false, 2, "", 1, 1, "/last", AFullSize ? 96 : 64, AFullSize ? 2.0 : 1.0, 0, true});
  }
  return v;
}

}  // namespace crafted_sheets
