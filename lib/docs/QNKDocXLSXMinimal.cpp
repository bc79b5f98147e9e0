#include "QNKDocXLSXMinimal.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "QNKBasic.h"
#include "QNKDocBaseDocument.h"
#include "QNKDocXML.h"
#include "QNKFormats.h"
#include "QNKTextFiles.h"
#include "QNKZIPObjects.h"

namespace {

const char* const kDeclA = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
const char* const kDeclB = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>";
const char* const kDeclC = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

const char* const kNsContentTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
const char* const kNsRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char* const kRelCoreProps =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
const char* const kRelExtendedProps =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
const char* const kRelWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const kRelStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char* const kRelHyperlink = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
const char* const kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kNsCp = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
const char* const kNsExtended = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
const char* const kNsVt = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
const char* const kNsDc = "http://purl.org/dc/elements/1.1/";
const char* const kNsDcTerms = "http://purl.org/dc/terms/";
const char* const kNsDcmiType = "http://purl.org/dc/dcmitype/";
const char* const kNsXsi = "http://www.w3.org/2001/XMLSchema-instance";

std::string Rel(const std::string& AId, const std::string& AType, const std::string& ATarget) {
  return "<Relationship Id=\"" + AId + "\" Type=\"" + AType + "\" Target=\"" + ATarget + "\"/>";
}

std::string CellRef(int32_t ACol, int32_t ARow) {
  return SpreadsheetColumnName(ACol + 1) + std::to_string(static_cast<int64_t>(ARow) + 1);
}

}  // namespace

bool SpreadsheetCellToColRow(const std::string& ACell, int32_t& ACol, int32_t& ARow) {
  ACol = 0;
  ARow = 0;
  if (ACell.size() < 2) return false;
  size_t digit = 0;
  while (digit < ACell.size() && !(ACell[digit] >= '0' && ACell[digit] <= '9')) ++digit;
  if (digit == 0 || digit >= ACell.size()) return false;
  const std::string L = ACell.substr(0, digit);
  const std::string D = ACell.substr(digit);
  if (!IsWholeNumberCell(D)) return false;
  // The whole-number test admits blanks, a sign and radix prefixes; a digit
  // starts D, so only plain decimal digits (or "0x.." hex) can remain.
  int64_t row = 0;
  try {
    size_t used = 0;
    const long long v = std::stoll(D, &used, 0 == D.rfind("0x", 0) || 0 == D.rfind("0X", 0) ? 16 : 10);
    if (used != D.size()) return false;
    row = v;
  } catch (...) {
    return false;
  }
  if (L.size() > 3) return false;
  // Lower-case letters count as capitals, and a reference with any other
  // byte before its number names no cell: taken by their byte codes, such
  // letters placed the text in an unrelated column (or one past the last,
  // failing the whole read).
  for (char x : L)
    if (!((x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z'))) return false;
  auto v = [](char x) {
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    return static_cast<int64_t>(static_cast<unsigned char>(x)) - 64;
  };
  int64_t col;
  if (L.size() == 1) col = v(L[0]) - 1;
  else if (L.size() == 2) col = v(L[0]) * 26 + v(L[1]) - 1;
  else col = v(L[0]) * 676 + v(L[1]) * 26 + v(L[2]) - 1;
  row -= 1;
  if (row < 0 || col < 0 || row > INT32_MAX || col > INT32_MAX) return false;
  ACol = static_cast<int32_t>(col);
  ARow = static_cast<int32_t>(row);
  return true;
}

bool TDocXLSXMinimal::NeedsStyles() const { return ColumnSpecifications().NeedsCellStyles(); }

void TDocXLSXMinimal::BuildStylesXML(std::string& AXML) const {
  AXML = std::string(kDeclB) + "<styleSheet xmlns=\"" + kNsMain + "\">" +
         "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.00%\"/></numFmts>"
         "<fonts count=\"1\"><font /> </fonts>"
         "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf /></cellStyleXfs>"
         "<cellXfs count=\"6\"><xf />"
         "<xf applyAlignment=\"1\"><alignment horizontal=\"left\"/></xf>"
         "<xf applyAlignment=\"1\"><alignment horizontal=\"center\"/></xf>"
         "<xf applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
         "<xf applyAlignment=\"1\"><alignment horizontal=\"justify\"/></xf>"
         "<xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs>"
         "</styleSheet>";
}

void TDocXLSXMinimal::BuildSheetXML(std::string& AXML) {
  FLinks.clear();
  std::string x;
  x += kDeclA;
  x += std::string("<worksheet xmlns=\"") + kNsMain + "\" xmlns:r=\"" + kNsR + "\">";
  const bool freeze = FreezePositionVertical >= 1 || FreezePositionHorizontal >= 1;
  if (freeze || Zoom >= 1) {
    const std::string z = std::to_string(Zoom);
    x += "<sheetViews><sheetView tabSelected=\"1\" zoomScale=\"" + z + "\" zoomScaleNormal=\"" + z +
         "\" workbookViewId=\"0\">";
    if (freeze) {
      x += "<pane xSplit=\"" + std::to_string(FreezePositionHorizontal) + "\" ySplit=\"" +
           std::to_string(FreezePositionVertical) + "\" topLeftCell=\"" +
           SpreadsheetCellName(FreezePositionHorizontal + 1, FreezePositionVertical + 1) +
           "\" activePane=\"bottomRight\" state=\"frozen\"/>";
    }
    x += "</sheetView></sheetViews>";
  }
  const int32_t cols = ColumnCount();
  const bool colSection = HasColumnSection();
  if (colSection) {
    x += "<cols>";
    for (int32_t i = 0; i < cols; ++i) {
      const std::string n = std::to_string(i + 1);
      x += "<col min=\"" + n + "\" max=\"" + n + "\"";
      TCSWidthType kind;
      double width;
      GetColumnWidthKind(i, kind, width);
      if (kind == csWidthDynamic) {
        int64_t w = static_cast<int64_t>(DynamicColumnTextLength(i)) * 11 / 10;
        if (w < 12) w = 12;
        x += " width=\"" + std::to_string(w) + "\" customWidth=\"1\"";
      } else if (kind == csWidthFixed) {
        const double w = std::trunc(width * 5.0);
        const int64_t wi = std::isfinite(w) && std::fabs(w) < 1e15 ? static_cast<int64_t>(w) : 0;
        x += " width=\"" + std::to_string(wi) + "\" customWidth=\"1\"";
      }
      x += "/>";
    }
    x += "</cols>";
  }
  TCSDataTypeArr types;
  TCSAlignmentArr aligns;
  GetColumnDataTypes(types);
  GetColumnAlignments(aligns);
  x += "<sheetData>";
  for (size_t r = 0; r < FData.size(); ++r) {
    const TStrArray& row = FData[r];
    if (colSection)
      x += "<row r=\"" + std::to_string(r + 1) + "\" spans=\"1:" + std::to_string(row.size()) + "\">";
    else
      x += "<row>";
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string ref = CellRef(static_cast<int32_t>(c), static_cast<int32_t>(r));
      std::string text = row[c];
      std::string type = "inlineStr";
      int style = -1;
      bool linked = false;
      if (CreateLinks && IsLinkCandidate(text)) {
        TSpreadsheetLink link;
        if (SplitLinkCell(text, link)) {
          linked = true;
          text = link.Before + link.LinkText + link.After;
          FLinks.push_back(TStrStrItem{ref, link.Target});
        }
      }
      if (!linked) {
        const TCSDataType dt = c < types.size() ? types[c] : csDataDefault;
        switch (dt) {
          case csDataDynamic:
            // A whole number with a radix prefix or blanks ("$1F", " 42") is
            // no number value the format can carry: as one, the file would
            // be invalid (Excel repairs it). It stays text.
            if (IsWholeNumberCell(text) && IsNumberLiteral(text)) type = "n";
            break;
          case csDataNumber:
            // A text that is no number literal would make the file invalid.
            if (IsNumberLiteral(text)) type = "n";
            break;
          case csDataPercentage: {
            std::string num;
            if (TryGetNumberText(text, num)) {
              type = "n";
              style = 5;
              text = num;
            }
            break;
          }
          case csDataBoolean: {
            std::string b = text == "true" ? "1" : text == "false" ? "0" : text;
            if (b == "1" || b == "0") {
              type = "b";
              text = b;
            }
            break;
          }
          case csDataFormula:
            type = "str";
            break;
          default:
            break;
        }
      }
      if (style < 0 && c < aligns.size()) {
        const TCSAlignment a = aligns[c];
        if (a >= csAlignLeft && a <= csAlignJustify) style = static_cast<int>(a);
      }
      x += "<c r=\"" + ref + "\" t=\"" + type + "\"";
      if (style >= 0) x += " s=\"" + std::to_string(style) + "\"";
      x += ">";
      const std::string esc = EscapeXML(text);
      if (type == "str") x += "<f>" + esc + "</f>";
      else if (type == "inlineStr") x += "<is><t>" + esc + "</t></is>";
      else x += "<v>" + esc + "</v>";
      x += "</c>";
    }
    x += "</row>";
  }
  x += "</sheetData>";
  if (CreateLinks && !FLinks.empty()) {
    x += "<hyperlinks>";
    for (size_t i = 0; i < FLinks.size(); ++i)
      x += "<hyperlink ref=\"" + FLinks[i].StrValue1 + "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
    x += "</hyperlinks>";
  }
  x += "</worksheet>";
  AXML.swap(x);
}

bool TDocXLSXMinimal::SaveToFile(const std::string& AFileName) {
  if (AFileName.empty()) return false;
  // The parts go into a new folder of the save's own; the old file is
  // replaced only by the complete package.
  TDocPackageParts parts(AFileName);
  if (!parts.Ready()) return false;
  for (const char* sub : {"_rels", "docProps", "xl", "xl/_rels", "xl/worksheets", "xl/worksheets/_rels"})
    if (!parts.AddFolder(sub)) return false;

  auto write = [&parts](const std::string& AEntry, const std::string& AText) { parts.Write(AEntry, AText); };
  const bool styles = NeedsStyles();
  std::string sheet;
  BuildSheetXML(sheet);

  std::string ct = std::string(kDeclA) + "<Types xmlns=\"" + kNsContentTypes + "\">" +
                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                   "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                   "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\" />"
                   "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                   "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
                   "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
  if (styles)
    ct += "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  ct += "</Types>";
  write("[Content_Types].xml", ct);

  write("_rels/.rels", std::string(kDeclB) + "<Relationships xmlns=\"" + kNsRelationships + "\">" +
                           Rel("rId1", kRelOfficeDocument, "xl/workbook.xml") +
                           Rel("rId2", kRelCoreProps, "docProps/core.xml") +
                           Rel("rId3", kRelExtendedProps, "docProps/app.xml") + "</Relationships>");
  write("docProps/core.xml", std::string(kDeclB) + "<cp:coreProperties xmlns:cp=\"" + kNsCp + "\" xmlns:dc=\"" +
                                 kNsDc + "\" xmlns:dcterms=\"" + kNsDcTerms + "\" xmlns:dcmitype=\"" + kNsDcmiType +
                                 "\" xmlns:xsi=\"" + kNsXsi + "\"></cp:coreProperties>");
  // The sheet name and the link targets are escaped: a name or target
  // holding "&", "<" or a quote written as it stands made the part malformed
  // and the file unreadable.
  write("docProps/app.xml", std::string(kDeclB) + "<Properties xmlns=\"" + kNsExtended + "\" xmlns:vt=\"" + kNsVt +
                                "\"><TotalTime>0</TotalTime><DocSecurity>0</DocSecurity><TitlesOfParts>"
                                "<vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>" +
                                EscapeXML(SheetName) + "</vt:lpstr></vt:vector></TitlesOfParts></Properties>");
  std::string wbRels = std::string(kDeclB) + "<Relationships xmlns=\"" + kNsRelationships + "\">" +
                       Rel("rId1", kRelWorksheet, "worksheets/sheet1.xml");
  if (styles) wbRels += Rel("rId2", kRelStyles, "styles.xml");
  wbRels += "</Relationships>";
  write("xl/_rels/workbook.xml.rels", wbRels);
  write("xl/workbook.xml", std::string(kDeclA) + "<workbook xmlns=\"" + kNsMain + "\" xmlns:r=\"" + kNsR +
                               "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"" + EscapeXML(SheetName) +
                               "\" sheetId=\"1\" r:id=\"rId1\" /></sheets></workbook>");
  if (styles) {
    std::string st;
    BuildStylesXML(st);
    write("xl/styles.xml", st);
  }
  write("xl/worksheets/sheet1.xml", sheet);
  if (CreateLinks && !FLinks.empty()) {
    std::string lr = std::string(kDeclC) + "<Relationships xmlns=\"" + kNsRelationships + "\">";
    for (size_t i = 0; i < FLinks.size(); ++i)
      lr += "<Relationship Id=\"rId" + std::to_string(i + 1) + "\" Type=\"" + kRelHyperlink + "\" Target=\"" +
            EscapeXML(StrReplace(FLinks[i].StrValue2, " ", "%20")) + "\" TargetMode=\"External\"/>";
    lr += "</Relationships>";
    write("xl/worksheets/_rels/sheet1.xml.rels", lr);
  }

  return parts.Pack(false);
}

// ---------------------------------------------------------------------------
// Reader

namespace {

// The shared strings of a workbook, held as one text and the end of each
// string in it: a string costs four bytes beside its text. (A string object
// each cost 32 bytes even when empty, so a part of millions of empty <si/>,
// a few KB packed, took over 600 MB.)
struct TSharedStrings {
  std::string Text;
  std::vector<uint32_t> Ends;
  size_t Count() const { return Ends.size(); }
  std::string_view Get(size_t AIndex) const {
    const uint32_t from = AIndex == 0 ? 0 : Ends[AIndex - 1];
    return std::string_view(Text).substr(from, Ends[AIndex] - from);
  }
  int64_t Memory() const {
    return static_cast<int64_t>(Text.capacity() + Ends.capacity() * sizeof(uint32_t));
  }
};

// Shared strings: the text of the <t> runs of every <si>, phonetic runs left
// out; at most AMaxCount are kept, and no more than fit into ABudget bytes
// (false then, and AList is emptied). ACount becomes the number of strings
// the part holds.
bool ReadSharedStrings(const std::string& AXML, TSharedStrings& AList, size_t AMaxCount, int64_t ABudget,
                       size_t& ACount) {
  // Room for every string at once: "<si" cannot occur more often.
  size_t marks = 0;
  for (size_t at = AXML.find("<si"); at != std::string::npos && marks < AMaxCount; at = AXML.find("<si", at + 3))
    ++marks;
  if (static_cast<int64_t>(marks * sizeof(uint32_t)) > ABudget) marks = 0;
  AList.Ends.reserve(marks);
  TSheetXMLScanner sc(AXML);
  bool inSi = false, inT = false;
  int phonetic = 0;
  ACount = 0;
  auto keep = [&]() {
    ++ACount;
    if (AList.Count() >= AMaxCount) return true;
    AList.Ends.push_back(static_cast<uint32_t>(AList.Text.size()));
    return AList.Memory() <= ABudget;
  };
  for (auto k = sc.Next(); k != TSheetXMLScanner::xkEOF; k = sc.Next()) {
    if (k == TSheetXMLScanner::xkStart) {
      const auto name = sc.Name();
      if (name == "si") {
        if (sc.SelfClosing()) {
          if (!keep()) return false;
        } else {
          inSi = true;
          inT = false;
          phonetic = 0;
        }
      } else if (inSi && name == "rPh" && !sc.SelfClosing()) {
        ++phonetic;
      } else if (inSi && name == "t" && !sc.SelfClosing()) {
        inT = true;
      }
    } else if (k == TSheetXMLScanner::xkEnd) {
      const auto name = sc.Name();
      if (name == "si" && inSi) {
        if (!keep()) return false;
        inSi = inT = false;
        phonetic = 0;
      } else if (name == "rPh" && phonetic > 0) {
        --phonetic;
      } else if (name == "t") {
        inT = false;
      }
    } else if (k == TSheetXMLScanner::xkText && inSi && inT && phonetic == 0 && AList.Count() < AMaxCount) {
      // The part is at most MaxReadPartSize (256 MiB) long, so its text's
      // ends fit into 32 bits.
      AList.Text += sc.Text();
    }
  }
  return true;
}

// A cell's value and text elements, named in either letter case (a cell's
// parts are found by selectors, which compare tag names ignoring case).
bool IsValueName(std::string_view AName) { return AName == "v" || AName == "V"; }
bool IsTextName(std::string_view AName) { return AName == "t" || AName == "T"; }

// A row element's number (from 1) as its r attribute gives it: decimal
// digits, blanks around them allowed; 0 when absent or not such a number.
// Numbers past the sheet's rows stay past them (capped, so they never wrap).
int64_t RowNumberAttribute(const std::string& AText) {
  const std::string t = Trim(AText);
  if (t.empty()) return 0;
  int64_t n = 0;
  for (const char ch : t) {
    if (ch < '0' || ch > '9') return 0;
    n = std::min<int64_t>(n * 10 + (ch - '0'), int64_t{1} << 40);
  }
  return n;
}

}  // namespace

bool TDocXLSXMinimal::LoadFromFile(const std::string& AFileName) {
  FData.clear();
  FReadError.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AFileName, ec)) return false;
  std::string sheetText, sharedText;
  {
    TZipFileExtractor ex(AFileName);
    ex.MaxEntrySize = MaxReadPartSize;
    sheetText = ex.GetFileContent("xl/worksheets/sheet1.xml");
    sharedText = ex.GetFileContent("xl/sharedStrings.xml");
  }
  return LoadFromParts(sheetText, sharedText);
}

bool TDocXLSXMinimal::LoadFromParts(const std::string& ASheetXML, const std::string& ASharedStringsXML) {
  FData.clear();
  FReadError.clear();
  if (ASheetXML.empty()) return false;
  // The rows, their cells, the cell texts and the shared strings may hold no
  // more memory than the budget; a far cell costs as many empty cells as the
  // rows it opens or lengthens.
  const int64_t budget = ReadMemoryBudget(ASheetXML.size() + ASharedStringsXML.size());
  TSharedStrings shared;
  size_t sharedCount = 0;
  if (!ASharedStringsXML.empty() &&
      !ReadSharedStrings(ASharedStringsXML, shared, static_cast<size_t>(std::max<int64_t>(MaxReadCells, 0)), budget,
                         sharedCount)) {
    FReadError = "the shared strings need more than the " + std::to_string(budget) +
                 " bytes of memory that a read may hold";
    return false;
  }

  TSheetXMLScanner sc(ASheetXML);
  bool foundSheetData = false, stop = false;
  int32_t M = 0;  // highest column index used so far
  // The rows [first, last) made since every row was last lengthened; they
  // have no cells yet. Every other row holds M + 1 cells.
  std::vector<std::pair<size_t, size_t>> gapRows;
  int64_t cells = 0;  // cells of all rows
  enum { capNone, capV, capT } capture = capNone;
  bool inSheetData = false, inRow = false, inCell = false, gotV = false;
  int phonetic = 0;
  std::string t, r, vText, tText;
  // The place of the cell being read (zero-based). A cell may leave out its
  // reference: it then follows the previous cell of its row, the first at
  // column A; a row may leave out its number: it then follows the previous
  // row, the first being row 1.
  int64_t rowIndex = -1;  // the row element's row
  int64_t colIndex = -1;  // the column of the row's previous cell
  int64_t cellCol = 0, cellRow = 0;
  bool cellPlaced = false;  // false: a reference that names no cell
  int64_t textMemory = shared.Memory();  // the cell texts' own buffers and the shared strings

  // A sheet whose cells with content do not all fit is not read at all: a
  // table cut short would look like the whole one.
  auto fail = [&](const std::string& AReason) {
    if (FReadError.empty()) FReadError = AReason;
    stop = true;
  };
  auto placeCell = [&]() {
    // The text is copied only once the cell has its place.
    std::string_view value;
    if (t == "s") {
      // The index as the whole-number test reads it (radix prefixes too).
      int64_t idx = -1;
      if (gotV && IsWholeNumberCell(vText) && TryStrToInt64(vText, idx)) {
        if (idx >= 0 && static_cast<uint64_t>(idx) < shared.Count())
          value = shared.Get(static_cast<size_t>(idx));
        else if (idx >= 0 && static_cast<uint64_t>(idx) < sharedCount)
          return fail("the shared-string part holds more than " + std::to_string(shared.Count()) + " strings");
      }
    } else if (t == "inlineStr") {
      value = tText;
    } else {
      // Untyped cells and the other types (number, Boolean, formula string,
      // error, date) keep their stored value text; left out, every number
      // and truth value of a sheet was lost.
      value = vText;
    }
    if (value.empty() || !cellPlaced) return;
    // The reference as written, or the one the cell's place gives.
    auto at = [&] {
      return " (cell " +
             (r.empty() ? SpreadsheetColumnName(static_cast<int32_t>(std::min<int64_t>(cellCol, INT32_MAX - 1) + 1)) +
                              std::to_string(cellRow + 1)
                        : r) +
             ")";
    };
    if (cellRow >= MaxReadRows) return fail("the table has more than " + std::to_string(MaxReadRows) + " rows" + at());
    if (cellCol >= MaxReadColumns)
      return fail("the table has more than " + std::to_string(MaxReadColumns) + " columns" + at());
    const int32_t C = static_cast<int32_t>(cellCol), W = static_cast<int32_t>(cellRow);
    // The cells the table holds once this one has its place: with a new
    // widest column (C >= M) every row, the empty ones too, is C + 1 cells
    // long; otherwise a new row W, or a row W without cells, gets M + 1.
    const int64_t rowsNow = static_cast<int64_t>(FData.size());
    const int64_t rowsAfter = std::max<int64_t>(rowsNow, static_cast<int64_t>(W) + 1);
    int64_t cellsAfter = cells;
    if (C >= M)
      cellsAfter = SaturatedMul(static_cast<int64_t>(C) + 1, rowsAfter);
    else if (W >= rowsNow || FData[W].empty())
      cellsAfter += static_cast<int64_t>(M) + 1;
    if (cellsAfter > MaxReadCells)
      return fail("the table has more than " + std::to_string(MaxReadCells) + " cells" + at());
    const int64_t text = CellMemory(value.size()) - static_cast<int64_t>(sizeof(std::string));
    const int64_t memory =
        SaturatedAdd(SaturatedAdd(SaturatedMul(rowsAfter, static_cast<int64_t>(sizeof(TStrArray))),
                                  SaturatedMul(cellsAfter, static_cast<int64_t>(sizeof(std::string)))),
                     SaturatedAdd(textMemory, text));
    if (memory > budget)
      return fail("the table needs more than the " + std::to_string(budget) + " bytes of memory that a read may hold" +
                  at());
    textMemory += text;
    cells = cellsAfter;
    if (W >= rowsNow) {
      if (W > rowsNow) gapRows.emplace_back(static_cast<size_t>(rowsNow), static_cast<size_t>(W));
      FData.resize(static_cast<size_t>(W) + 1);
      FData[W].resize(static_cast<size_t>(M) + 1);
    }
    // Every row is lengthened to C + 1 cells when C reaches the widest
    // column. All rows but the gap rows already hold M + 1 cells, so only a
    // new widest column needs a pass over all.
    if (C > M) {
      for (auto& row : FData)
        if (row.size() < static_cast<size_t>(C) + 1) row.resize(static_cast<size_t>(C) + 1);
      M = C;
      gapRows.clear();
    } else if (C == M) {
      for (const auto& gap : gapRows)
        for (size_t i = gap.first; i < gap.second; ++i)
          if (FData[i].size() < static_cast<size_t>(C) + 1) FData[i].resize(static_cast<size_t>(C) + 1);
      gapRows.clear();
    }
    if (FData[W].size() < static_cast<size_t>(C) + 1) FData[W].resize(static_cast<size_t>(M) + 1);
    FData[W][C] = value;
  };

  for (auto k = sc.Next(); k != TSheetXMLScanner::xkEOF && !stop; k = sc.Next()) {
    if (k == TSheetXMLScanner::xkStart) {
      const auto name = sc.Name();
      if (!inSheetData) {
        if (name == "sheetData" && !foundSheetData) {
          foundSheetData = true;
          inSheetData = !sc.SelfClosing();
        }
        continue;
      }
      if (name == "row") {
        inRow = !sc.SelfClosing();
        std::string number;
        sc.GetAttribute("r", number);
        const int64_t n = RowNumberAttribute(number);
        rowIndex = n > 0 ? n - 1 : rowIndex + 1;
        colIndex = -1;
      } else if (inRow && name == "c") {
        sc.GetAttribute("t", t);
        sc.GetAttribute("r", r);
        if (Trim(r).empty()) {
          r.clear();
          cellCol = ++colIndex;
          cellRow = rowIndex;
          cellPlaced = true;
        } else {
          int32_t C, W;
          cellPlaced = SpreadsheetCellToColRow(r, C, W);
          if (cellPlaced) {
            cellCol = colIndex = C;
            cellRow = W;
          }
        }
        vText.clear();
        tText.clear();
        gotV = false;
        phonetic = 0;
        capture = capNone;
        if (sc.SelfClosing()) placeCell();
        else inCell = true;
      } else if (inCell && IsValueName(name) && !gotV) {
        gotV = true;
        if (!sc.SelfClosing()) capture = capV;
      } else if (inCell && name == "rPh" && !sc.SelfClosing()) {
        ++phonetic;
      } else if (inCell && IsTextName(name) && phonetic == 0 && !sc.SelfClosing()) {
        // Every run of an inline rich text, as for shared strings (its first
        // run alone cut the text).
        capture = capT;
      }
    } else if (k == TSheetXMLScanner::xkEnd) {
      if (!inSheetData) continue;
      const auto name = sc.Name();
      if (name == "sheetData") {
        break;
      } else if (name == "row") {
        inRow = false;
      } else if (name == "c" && inCell) {
        placeCell();
        inCell = false;
        capture = capNone;
      } else if (name == "rPh" && phonetic > 0) {
        --phonetic;
      } else if ((IsValueName(name) && capture == capV) || (IsTextName(name) && capture == capT)) {
        capture = capNone;
      }
    } else if (k == TSheetXMLScanner::xkText && inCell) {
      if (capture == capV) vText += sc.Text();
      else if (capture == capT) tText += sc.Text();
    }
  }
  if (stop) {
    TStrArray2D().swap(FData);
    return false;
  }
  return foundSheetData;
}
