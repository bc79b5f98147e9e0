#include "QNKDocODSMinimal.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "QNKBasic.h"
#include "QNKDocBaseDocument.h"
#include "QNKDocXML.h"
#include "QNKTextFiles.h"
#include "QNKZIPObjects.h"
#include "QNKDateTime.h"

namespace {

const char* const kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const char* const kNsXLink = "http://www.w3.org/1999/xlink";
const char* const kNsFo = "http://www.w3.org/1999/XSL/Format";
const char* const kNsOoo = "http://openoffice.org/2004/office";
const char* const kMimeType = "application/vnd.oasis.opendocument.spreadsheet";

std::string ColStyleName(int32_t i) { return "col" + std::to_string(static_cast<int64_t>(i) + 1); }

std::string ConfigItem(const std::string& AName, const std::string& AType, const std::string& AValue) {
  return "<config:config-item config:name=\"" + AName + "\" config:type=\"" + AType + "\">" + AValue +
         "</config:config-item>";
}

// A text cell: the value as attribute and as the cell's paragraph, whose
// blanks and tabs survive as ODF readers read them (they show the paragraph).
std::string StringCell(const std::string& AText) {
  return "<table:table-cell office:value-type=\"string\" office:string-value=\"" + EscapeXMLAttribute(AText) +
         "\"><text:p>" + EscapeODFText(AText) + "</text:p></table:table-cell>";
}

}  // namespace

bool TDocODSMinimal::NeedsSettings() const {
  return FreezePositionVertical > 0 || FreezePositionHorizontal > 0 || Zoom > 0;
}

void TDocODSMinimal::BuildContentXML(std::string& AXML) const {
  std::string x = kDecl;
  x += "<office:document-content office:version=\"1.2\" "
       "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
       "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" ";
  if (CreateLinks) x += std::string("xmlns:xlink=\"") + kNsXLink + "\" ";
  x += std::string("xmlns:fo=\"") + kNsFo + "\">";

  const int32_t cols = ColumnCount();
  std::string columnElements;
  if (HasColumnSection()) {
    x += "<office:automatic-styles>";
    for (int32_t i = 0; i < cols; ++i) {
      const std::string name = ColStyleName(i);
      TCSWidthType kind;
      double width;
      GetColumnWidthKind(i, kind, width);
      x += "<style:style style:name=\"" + name +
           "\" style:family=\"table-column\"><style:table-column-properties";
      if (kind != csWidthDefault) {
        double cm = width;
        if (kind == csWidthDynamic) cm = std::max(2.5, DynamicColumnTextLength(i) * 0.2);
        x += " style:column-width=\"" + FormatGeneralFloat(cm) + "cm\"";
        if (kind == csWidthDynamic) x += " style:use-optimal-column-width=\"true\"";
      }
      x += "/></style:style>";
      columnElements += "<table:table-column table:style-name=\"" + name + "\"";
      switch (ColumnSpecifications().GetColumnAlignment(i, csAlignDefault)) {
        case csAlignLeft: columnElements += " table:default-cell-style-name=\"cellalleft\""; break;
        case csAlignCenter: columnElements += " table:default-cell-style-name=\"cellalcenter\""; break;
        case csAlignRight: columnElements += " table:default-cell-style-name=\"cellalright\""; break;
        case csAlignJustify: columnElements += " table:default-cell-style-name=\"cellaljustify\""; break;
        default: break;
      }
      columnElements += "/>";
    }
    if (ColumnSpecifications().HasAlignmentSettings()) {
      x += "<style:style style:name=\"cellalleft\" style:family=\"table-cell\"><style:paragraph-properties fo:text-align=\"start\"/></style:style>"
           "<style:style style:name=\"cellalcenter\" style:family=\"table-cell\"><style:paragraph-properties fo:text-align=\"center\"/></style:style>"
           "<style:style style:name=\"cellalright\" style:family=\"table-cell\"><style:paragraph-properties fo:text-align=\"end\"/></style:style>"
           "<style:style style:name=\"cellaljustify\" style:family=\"table-cell\"><style:paragraph-properties fo:text-align=\"justify\"/></style:style>";
    }
    x += "</office:automatic-styles>";
  }
  // The sheet name and link targets are escaped wherever they are written: a
  // name or target holding "&", "<" or a quote as it stands made the part
  // malformed and the file unreadable.
  x += "<office:body><office:spreadsheet><table:table table:name=\"" + EscapeXML(SheetName) + "\">";
  x += columnElements;

  TCSDataTypeArr types;
  GetColumnDataTypes(types);
  for (const TStrArray& row : FData) {
    x += "<table:table-row>";
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string& text = row[c];
      if (CreateLinks && IsLinkCandidate(text)) {
        TSpreadsheetLink link;
        if (SplitLinkCell(text, link)) {
          std::replace(link.Target.begin(), link.Target.end(), '\\', '/');
          x += "<table:table-cell office:value-type=\"string\"><text:p>" + EscapeXML(link.Before) +
               "<text:a xlink:href=\"" + EscapeXML(link.Target) + "\">" + EscapeXML(link.LinkText) + "</text:a>" +
               EscapeXML(link.After) + "</text:p></table:table-cell>";
        } else {
          x += StringCell(text);
        }
        continue;
      }
      std::string Y = "string";
      std::string V = text;
      switch (c < types.size() ? types[c] : csDataDefault) {
        case csDataDynamic:
          // A whole number with a radix prefix or blanks ("$1F", " 42") is
          // no float value: as one, the file would be invalid. It stays text.
          if (IsWholeNumberCell(text) && IsNumberLiteral(text)) Y = "float";
          break;
        case csDataNumber:
          // A text that is no number literal would make the file invalid.
          if (IsNumberLiteral(text)) Y = "float";
          break;
        case csDataPercentage: {
          std::string num;
          if (TryGetNumberText(text, num)) {
            Y = "percentage";
            V = num;
          }
          break;
        }
        case csDataDate:
          if (IsISODateStr(text, "-")) Y = "date";
          break;
        case csDataBoolean: {
          const std::string b = text == "1" ? "true" : text == "0" ? "false" : text;
          if (b == "true" || b == "false") {
            Y = "boolean";
            V = b;
          }
          break;
        }
        default:  // text, and formulas (written as their text)
          break;
      }
      if (Y == "string") {
        x += StringCell(V);
        continue;
      }
      std::string A;
      if (Y == "date") A = "office:date-value=\"";
      else if (Y == "boolean") A = "office:boolean-value=\"";
      else A = "office:value=\"";
      x += "<table:table-cell office:value-type=\"" + Y + "\" " + A + EscapeXML(V) + "\"/>";
    }
    x += "</table:table-row>";
  }
  x += "</table:table></office:spreadsheet></office:body></office:document-content>";
  AXML.swap(x);
}

void TDocODSMinimal::BuildManifestXML(std::string& AXML) const {
  AXML = std::string(kDecl) +
         "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
         "<manifest:file-entry manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\" "
         "manifest:version=\"1.2\" manifest:full-path=\"/\"/>"
         "<manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"content.xml\"/>";
  if (NeedsSettings())
    AXML += "<manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"settings.xml\"/>";
  AXML += "</manifest:manifest>";
}

void TDocODSMinimal::BuildSettingsXML(std::string& AXML) const {
  const int32_t H = FreezePositionHorizontal, V = FreezePositionVertical;
  std::string x = std::string(kDecl) +
                  "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                  "xmlns:xlink=\"" + kNsXLink +
                  "\" xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" xmlns:ooo=\"" + kNsOoo +
                  "\" office:version=\"1.2\">"
                  "<office:settings><config:config-item-set config:name=\"ooo:view-settings\">"
                  "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>"
                  "<config:config-item-map-named config:name=\"Tables\"><config:config-item-map-entry config:name=\"" +
                  EscapeXML(SheetName) + "\">";
  x += ConfigItem("CursorPositionX", "int", "0");
  x += ConfigItem("CursorPositionY", "int", "0");
  x += ConfigItem("HorizontalSplitMode", "short", H > 0 ? "2" : "0");
  x += ConfigItem("VerticalSplitMode", "short", V > 0 ? "2" : "0");
  x += ConfigItem("HorizontalSplitPosition", "int", std::to_string(H));
  x += ConfigItem("VerticalSplitPosition", "int", std::to_string(V));
  x += ConfigItem("PositionLeft", "int", "0");
  x += ConfigItem("PositionRight", "int", std::to_string(H));
  x += ConfigItem("PositionTop", "int", "0");
  x += ConfigItem("PositionBottom", "int", std::to_string(V));
  x += ConfigItem("ZoomType", "short", "0");
  x += ConfigItem("ZoomValue", "int", std::to_string(Zoom));
  x += "</config:config-item-map-entry></config:config-item-map-named>";
  x += ConfigItem("ActiveTable", "string", EscapeXML(SheetName));
  x += "</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>"
       "</office:settings></office:document-settings>";
  AXML.swap(x);
}

bool TDocODSMinimal::SaveToFile(const std::string& AFileName) {
  if (AFileName.empty()) return false;
  // The parts go into a new folder of the save's own; the old file is
  // replaced only by the complete package.
  TDocPackageParts parts(AFileName);
  if (!parts.Ready()) return false;
  if (!parts.AddFolder("META-INF")) return false;
  auto write = [&parts](const std::string& AEntry, const std::string& AText) { parts.Write(AEntry, AText); };
  std::string part;
  write("mimetype", kMimeType);
  BuildContentXML(part);
  write("content.xml", part);
  BuildManifestXML(part);
  write("META-INF/manifest.xml", part);
  if (NeedsSettings()) {
    BuildSettingsXML(part);
    write("settings.xml", part);
  }
  return parts.Pack(true);
}

// ---------------------------------------------------------------------------
// Reader

namespace {

// The attribute, trimmed, as a 32-bit integer in the run-time library's
// syntax (a sign, "$"/"0x" hexadecimal and the other base prefixes); ADefault
// when it is missing or not such a number.
int64_t AttributeAsInteger(const TSheetXMLScanner& ASc, std::string_view AName, int64_t ADefault) {
  std::string v;
  if (!ASc.GetAttribute(AName, v)) return ADefault;
  int32_t n = 0;
  return TryStrToInt(Trim(v), n) ? n : ADefault;
}

}  // namespace

bool TDocODSMinimal::LoadFromFile(const std::string& AFileName) {
  FData.clear();
  FReadError.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AFileName, ec)) return false;
  std::string content;
  {
    TZipFileExtractor ex(AFileName);
    ex.MaxEntrySize = MaxReadPartSize;
    content = ex.GetFileContent("content.xml");
  }
  return LoadFromContentXML(content);
}

bool TDocODSMinimal::LoadFromContentXML(const std::string& AContentXML) {
  FData.clear();
  FReadError.clear();
  const std::string& content = AContentXML;
  if (content.empty()) return false;

  // The table is found by its path from the root: at each step the first
  // element of that name among the children of the step before, so only the
  // first table of the first spreadsheet is read.
  static const std::string_view kPath[] = {"office:document-content", "office:body", "office:spreadsheet",
                                           "table:table"};
  size_t pathOpen = 0;     // the open steps of the path (the bottom of the stack)
  bool stepTaken[4] = {};  // the step's first element has been met
  TSheetXMLScanner sc(content);
  // The open elements, and how many of each name are open: an end tag whose
  // name is not open is dropped at once, without a walk through the open
  // elements, so a file of many unclosed start tags followed by many stray
  // end tags reads in time linear in its size.
  std::vector<std::string_view> stack;
  std::unordered_map<std::string_view, size_t> openCount;
  bool tableFound = false, inTable = false, stop = false;
  size_t tableDepth = 0;

  // Row state.
  bool inRow = false;
  int64_t rowRepeat = 1;
  TStrArray row;
  // Cell state.
  bool inCell = false, gotParagraph = false, capturing = false;
  size_t captureDepth = 0, cellDepth = 0, rowDepth = 0;
  int annotation = 0;
  int64_t cellRepeat = 1;
  bool hasStringValue = false, hasOtherValue = false;
  std::string stringValue, otherValue, paragraph;
  // Empty rows are held back until a row with content follows: a spreadsheet
  // program writes its trailing empty rows as one row repeated a million
  // times, which must not become a million rows. Each is held once, with its
  // repeat count and its memory.
  struct TEmptyRow {
    TStrArray Cells;
    int64_t Repeat;
    int64_t Cost;
  };
  std::vector<TEmptyRow> pendingEmpty;
  // Empty cells are held back until the row ends or a cell with content
  // follows; then they become cells, as often as they repeat, trailing ones
  // too (a text cell and an empty cell repeated 1,000 times are 1,001 cells).
  // The bound on the repeats: empty cells after the last content that reach
  // the sheet's last column (MaxReadColumns) are a producer's filler to the
  // edge of the sheet (LibreOffice ends an empty row with 16,384 of them) and
  // are dropped with the rest of the row; a million such rows would
  // otherwise ask for 17 billion cells. And the table as a whole holds no
  // more memory than the budget.
  const int64_t budget = ReadMemoryBudget(content.size());
  int64_t used = 0;        // memory of the rows read and of the held-back rows (once each)
  int64_t totalCells = 0;  // their cells
  int64_t rowCost = 0;     // memory of the row being read
  int64_t heldCells = 0;
  // The text of one cell.
  constexpr size_t kMaxCellText = size_t{1} << 24;
  // The open elements the reader follows.
  constexpr size_t kMaxDepth = 1000;

  // A table that does not fit into the limits is not read at all: a table
  // cut short would look like the whole one. Every limit is checked before
  // the rows or cells it is about are made.
  auto fail = [&](const std::string& AReason) {
    if (FReadError.empty()) FReadError = AReason;
    stop = true;
  };
  // The sheet row (from 1) of the row element being read, for the reasons.
  int64_t sheetRow = 1, nextSheetRow = 1;
  auto at = [&] { return " (row " + std::to_string(sheetRow) + ")"; };
  auto overBudget = [&] {
    fail("the table needs more than the " + std::to_string(budget) + " bytes of memory that a read may hold" + at());
  };
  auto tooManyCells = [&] { fail("the table has more than " + std::to_string(MaxReadCells) + " cells" + at()); };
  // ACount times AChar, or AText, added to the paragraph being read.
  auto addText = [&](size_t ACount, char AChar, const std::string& AText = std::string()) {
    const size_t n = AText.empty() ? ACount : AText.size();
    if (n > kMaxCellText - paragraph.size())
      return fail("a cell holds more than " + std::to_string(kMaxCellText) + " bytes of text" + at());
    if (AText.empty()) paragraph.append(n, AChar);
    else paragraph += AText;
  };

  auto beginCell = [&]() {
    cellRepeat = AttributeAsInteger(sc, "table:number-columns-repeated", 1);
    if (cellRepeat < 1) cellRepeat = 1;
    hasStringValue = sc.GetAttribute("office:string-value", stringValue);
    hasOtherValue = false;
    otherValue.clear();
    for (const char* a : {"office:value", "office:date-value", "office:time-value", "office:boolean-value"})
      if (sc.GetAttribute(a, otherValue)) {
        hasOtherValue = true;
        break;
      }
    paragraph.clear();
    gotParagraph = capturing = false;
    annotation = 0;
  };
  auto endCell = [&]() {
    if (stop) return;
    // A text cell's stored string, as LibreOffice reads it too: it holds the
    // text exactly, CR LF included, where the paragraphs hold a line break of
    // one kind (a name with CR LF read back from the paragraph came back with
    // LF alone, the name of another file). Otherwise the shown text of the
    // paragraphs, and without a paragraph the stored value.
    const std::string& X = hasStringValue ? stringValue
                           : gotParagraph ? paragraph
                           : hasOtherValue ? otherValue
                                           : paragraph;
    if (X.empty()) {
      heldCells = SaturatedAdd(heldCells, cellRepeat);
      return;
    }
    // The held-back empty cells and this one, as often as it repeats.
    const int64_t width = SaturatedAdd(static_cast<int64_t>(row.size()), SaturatedAdd(heldCells, cellRepeat));
    if (width > MaxReadColumns)
      return fail("the table has more than " + std::to_string(MaxReadColumns) + " columns" + at());
    const int64_t cost = SaturatedAdd(SaturatedMul(heldCells, static_cast<int64_t>(sizeof(std::string))),
                                      SaturatedMul(cellRepeat, CellMemory(X)));
    if (SaturatedAdd(used, SaturatedAdd(rowCost, cost)) > budget) return overBudget();
    row.insert(row.end(), static_cast<size_t>(heldCells), std::string());
    row.insert(row.end(), static_cast<size_t>(cellRepeat), X);
    rowCost += cost;
    heldCells = 0;
  };
  auto beginRow = [&]() {
    // A repeated row is read as often as it repeats: read once, the rows
    // after it moved up and the sheet's rows lost their numbers.
    rowRepeat = AttributeAsInteger(sc, "table:number-rows-repeated", 1);
    if (rowRepeat < 1) rowRepeat = 1;
    sheetRow = nextSheetRow;
    nextSheetRow = SaturatedAdd(nextSheetRow, rowRepeat);
    row.clear();
    rowCost = static_cast<int64_t>(sizeof(TStrArray));
    heldCells = 0;
  };
  auto endRow = [&]() {
    if (stop) return;
    // The empty cells after the last content, as often as they repeat, unless
    // they reach the last column (see above). They used to be kept once per
    // cell element, so a row's trailing empty cells collapsed ("a" and two
    // empty cells written as one repeated element read as two cells).
    const int64_t trailing =
        SaturatedAdd(static_cast<int64_t>(row.size()), heldCells) >= MaxReadColumns ? 0 : heldCells;
    if (trailing > 0) {
      const int64_t cost = trailing * static_cast<int64_t>(sizeof(std::string));
      if (used + rowCost + cost > budget) return overBudget();
      row.resize(row.size() + static_cast<size_t>(trailing));
      rowCost += cost;
    }
    heldCells = 0;
    const bool empty = std::all_of(row.begin(), row.end(), [](const std::string& s) { return s.empty(); });
    const int64_t rowCells = static_cast<int64_t>(row.size());
    if (empty) {
      if (totalCells + rowCells > MaxReadCells) return tooManyCells();
      if (used + rowCost > budget) return overBudget();
      totalCells += rowCells;
      used += rowCost;
      pendingEmpty.push_back({row, rowRepeat, rowCost});
      return;
    }
    // The held-back empty rows and this one, each as often as it repeats.
    int64_t rows = static_cast<int64_t>(FData.size()), cells = totalCells, memory = used;
    auto count = [&](int64_t ACells, int64_t ACost, int64_t ARepeat) {
      rows = SaturatedAdd(rows, ARepeat);
      cells = SaturatedAdd(cells, SaturatedMul(ACells, ARepeat));
      memory = SaturatedAdd(memory, SaturatedMul(ACost, ARepeat));
    };
    for (const TEmptyRow& p : pendingEmpty) {
      cells -= static_cast<int64_t>(p.Cells.size());  // held once so far
      memory -= p.Cost;
      count(static_cast<int64_t>(p.Cells.size()), p.Cost, p.Repeat);
    }
    count(rowCells, rowCost, rowRepeat);
    if (rows > MaxReadRows) return fail("the table has more than " + std::to_string(MaxReadRows) + " rows" + at());
    if (cells > MaxReadCells) return tooManyCells();
    if (memory > budget) return overBudget();
    // Room for all of them at once, not in doubling steps.
    if (static_cast<size_t>(rows) > FData.capacity()) FData.reserve(static_cast<size_t>(rows));
    for (const TEmptyRow& p : pendingEmpty)
      for (int64_t k = 0; k < p.Repeat; ++k) FData.push_back(p.Cells);
    pendingEmpty.clear();
    for (int64_t k = 0; k < rowRepeat; ++k) FData.push_back(row);
    totalCells = cells;
    used = memory;
  };

  for (auto k = sc.Next(); k != TSheetXMLScanner::xkEOF && !stop; k = sc.Next()) {
    if (k == TSheetXMLScanner::xkStart) {
      const auto name = sc.Name();
      const bool selfClosing = sc.SelfClosing();
      if (!tableFound) {
        const size_t depth = stack.size();
        if (depth == pathOpen && depth < 4 && !stepTaken[depth] && name == kPath[depth]) {
          stepTaken[depth] = true;
          if (depth == 3) {
            tableFound = true;
            inTable = !selfClosing;
            tableDepth = depth;
          } else if (!selfClosing) {
            pathOpen = depth + 1;
          }
        }
      } else if (inTable) {
        if (!inRow && name == "table:table-row") {
          beginRow();
          if (selfClosing) {
            endRow();
          } else {
            inRow = true;
            rowDepth = stack.size();
          }
        } else if (inRow && !inCell && (name == "table:table-cell" || name == "table:covered-table-cell")) {
          // Covered cells (hidden by a merged area) keep their positions;
          // left out, the cells after a merged area moved left.
          beginCell();
          if (selfClosing) {
            endCell();
          } else {
            inCell = true;
            cellDepth = stack.size();
          }
        } else if (inCell) {
          // A comment's paragraphs are not the cell's text.
          if (name == "office:annotation" && !selfClosing) {
            ++annotation;
          } else if (capturing) {
            if (name == "text:s") {
              const int64_t c = AttributeAsInteger(sc, "text:c", 1);
              addText(static_cast<size_t>(std::max<int64_t>(c, 1)), ' ');
            } else if (name == "text:tab") {
              addText(1, '\t');
            } else if (name == "text:line-break") {
              addText(1, '\n');
            }
          } else if (annotation == 0 && name == "text:p") {
            // Every paragraph of the cell, joined by a line break, as
            // LibreOffice reads such a cell (its CSV export gives the same):
            // the first paragraph alone lost the rest of the text, and a
            // path written over two lines read as another file.
            if (gotParagraph) addText(1, '\n');
            gotParagraph = true;
            if (!selfClosing) {
              capturing = true;
              captureDepth = stack.size();
            }
          }
        }
      }
      if (!selfClosing) {
        // Real sheets nest a few dozen elements deep; every open element is
        // held until it closes, so a part of millions of unclosed tags (a few
        // KB packed) took seconds and hundreds of MB. Deeper mark-up fails.
        if (stack.size() >= kMaxDepth) {
          fail("the content is nested deeper than " + std::to_string(kMaxDepth) + " elements" + at());
          break;
        }
        stack.push_back(name);
        ++openCount[name];
      }
    } else if (k == TSheetXMLScanner::xkEnd) {
      const auto name = sc.Name();
      // Pop to the matching start tag; an end tag without one is ignored.
      // Every element walked past is closed here, so each open element is
      // walked past at most once.
      const auto open = openCount.find(name);
      if (open == openCount.end() || open->second == 0) continue;
      while (stack.back() != name) {
        --openCount[stack.back()];
        stack.pop_back();
      }
      --open->second;
      stack.pop_back();
      const size_t newSize = stack.size();
      pathOpen = std::min(pathOpen, newSize);
      if (capturing && newSize <= captureDepth) capturing = false;
      if (annotation > 0 && name == "office:annotation") --annotation;
      if (inCell && newSize <= cellDepth) {
        inCell = false;
        endCell();
      }
      if (inRow && newSize <= rowDepth) {
        inRow = false;
        endRow();
      }
      if (inTable && newSize <= tableDepth) break;
    } else if (k == TSheetXMLScanner::xkText && capturing) {
      addText(0, ' ', sc.Text());
    }
  }
  if (inCell) endCell();
  if (inRow) endRow();
  if (!tableFound || stop) {
    TStrArray2D().swap(FData);
    return false;
  }
  // Trailing empty rows are kept once each, however often they repeat; they
  // were counted against the limits when they were read. Those past the last
  // row are left out.
  for (auto& p : pendingEmpty) {
    if (static_cast<int64_t>(FData.size()) >= MaxReadRows) break;
    FData.push_back(std::move(p.Cells));
  }
  return true;
}
