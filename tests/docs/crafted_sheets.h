// Small spreadsheet parts whose repeat counts and cell positions ask for far
// more cells than they hold: the readers must stay bounded by what the bytes
// back. Shared by the reader tests and the reader benchmark.
#pragma once

#include <string>
#include <vector>

namespace crafted_sheets {

struct TCrafted {
  const char* Name;
  std::string Content;  // ODS: content.xml; XLSX: the sheet part
  std::string Shared;   // XLSX: the shared-string part (may be empty)
  bool Ods;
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

inline std::vector<TCrafted> CraftedSheets() {
  std::vector<TCrafted> v;
  // 16 cells with text in a row repeated 1,048,576 times: 16 million cells.
  v.push_back({"ods_repeated_text",
               OdsContent("<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell "
                          "table:number-columns-repeated=\"16\"><text:p>x</text:p></table:table-cell></table:table-row>"),
               "", true});
  // 16,383 empty cells before one with text, in a row repeated a million times.
  v.push_back({"ods_empty_run_before_text",
               OdsContent("<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell "
                          "table:number-columns-repeated=\"16383\"/><table:table-cell><text:p>x</text:p>"
                          "</table:table-cell></table:table-row>"),
               "", true});
  // A million empty rows before a row with text.
  v.push_back({"ods_empty_rows_before_text",
               OdsContent("<table:table-row table:number-rows-repeated=\"1048575\"><table:table-cell "
                          "table:number-columns-repeated=\"4\"/></table:table-row><table:table-row>"
                          "<table:table-cell><text:p>x</text:p></table:table-cell></table:table-row>"),
               "", true});
  // Two cells far apart open a grid of 16 million cells.
  v.push_back({"xlsx_far_cells",
               XlsxSheet("<row r=\"1\"><c r=\"P1\"><v>1</v></c></row><row r=\"1048576\"><c r=\"A1048576\"><v>2</v>"
                         "</c></row>"),
               "", false});
  // One shared string of 100,000 letters named by 2,000 cells.
  std::string rows;
  for (int i = 1; i <= 2000; ++i) rows += "<row><c r=\"A" + std::to_string(i) + "\" t=\"s\"><v>0</v></c></row>";
  v.push_back({"xlsx_one_long_shared_string", XlsxSheet(rows),
               "<sst><si><t>" + std::string(100000, 'y') + "</t></si></sst>", false});
  return v;
}

}  // namespace crafted_sheets
