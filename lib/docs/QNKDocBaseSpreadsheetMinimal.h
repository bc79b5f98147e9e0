// The one-sheet table shared by the XLSX and ODS documents, with the
// sheet-level settings and the per-column and per-cell decisions both writers
// make: column data types and alignments, dynamic column widths, the
// whole-number test, percentage rewriting and link mark-up in cells.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QNKColumnSpecificationObj.h"
#include "QNKTypes.h"

// AText with every "<...>" tag removed; an unclosed tag drops the rest.
std::string StripMarkupTags(const std::string& AText);
// The largest character count of cell ACol over the rows that have it; a
// cell holding "<" and ">" is measured without its tags.
int32_t MaxCellLengthInColumn(const TStrArray2D& ARows, int32_t ACol);
// Characters of a UTF-8 text for column widths: a lead byte with its
// continuation bytes counts one, every other byte one.
int32_t SpreadsheetCharCount(const std::string& AText);
// A cell that counts as a whole number for automatic cell types: optional
// blanks/tabs, sign, radix prefix ($ x X 0x 0X hex, % binary, & octal), then
// digits only, within the signed (with a prefix: unsigned) 64-bit range;
// shorter than 256 bytes.
bool IsWholeNumberCell(const std::string& AText);
// A number as the file formats store it: optional sign, digits with an
// optional "." fraction, optional exponent; nothing else, no blanks.
bool IsNumberLiteral(const std::string& AText);
// A floating-point value in the general format with 15 significant digits
// and "." as decimal separator.
std::string FormatGeneralFloat(double AValue);

// The parts of the first link of a cell (<a href="target">text</a>).
struct TSpreadsheetLink {
  std::string Before, Target, LinkText, After;
};
// True when the cell holds the three link markers.
bool IsLinkCandidate(const std::string& AText);
// Splits the first link of a candidate; false when the markers do not line up.
bool SplitLinkCell(const std::string& AText, TSpreadsheetLink& ALink);

// A forward-only scanner over the XML parts that the spreadsheet readers
// take apart. Tolerant (no validation, unbalanced tags are simply reported as
// met), non-recursive, and bounded by its input: comments, processing
// instructions and declarations are skipped, CDATA sections are text.
class TSheetXMLScanner {
 public:
  enum TKind { xkStart, xkEnd, xkText, xkEOF };
  explicit TSheetXMLScanner(std::string_view AText) : FText(AText) {}

  // The next token. For xkStart, Name() and the attributes are those of the
  // start tag and SelfClosing() tells whether it was <x/> (no xkEnd follows);
  // for xkEnd, Name(); for xkText, Text() (entities decoded).
  TKind Next();
  std::string_view Name() const { return FName; }
  bool SelfClosing() const { return FSelfClosing; }
  std::string Text() const;
  // The attribute's value with entities decoded; false when absent.
  bool GetAttribute(std::string_view AName, std::string& AValue) const;

 private:
  std::string_view FText;
  size_t FPos = 0;
  std::string_view FName;
  std::string_view FRawText;
  bool FCData = false;
  bool FSelfClosing = false;
  std::vector<std::pair<std::string_view, std::string_view>> FAttrs;
};

// Decodes the predefined XML entities and numeric character references;
// unknown or malformed references stay as written. The readers decode cell
// texts: kept as written, a name with "&", "<", ">" or a quote read back as
// "&amp;" and the like and matched no file.
std::string DecodeXMLEntities(std::string_view AText);

class TDocBaseSpreadsheetMinimal {
 public:
  TDocBaseSpreadsheetMinimal() = default;
  virtual ~TDocBaseSpreadsheetMinimal() = default;
  TDocBaseSpreadsheetMinimal(const TDocBaseSpreadsheetMinimal&) = delete;
  TDocBaseSpreadsheetMinimal& operator=(const TDocBaseSpreadsheetMinimal&) = delete;

  bool DynamicCellFormat = false;   // columns without explicit type: whole numbers become numbers
  bool DynamicColumnWidth = false;  // columns without a record get a measured width
  bool CreateLinks = false;         // <a href="..">..</a> in a cell becomes a hyperlink
  int32_t FreezePositionVertical = 0;
  int32_t FreezePositionHorizontal = 0;
  int32_t Zoom = 100;
  std::string SheetName = "Sheet";  // written unescaped: pass plain names
  // Readers of outside files keep every cell with content or fail: a table
  // that does not fit into the limits below is not read at all (false, an
  // empty table, and ReadError says why), since a table cut short would look
  // like the whole one. Cells without content beyond a limit are left out.
  // Rows and columns: the format's own bounds (row 1,048,576, column XFD).
  int32_t MaxReadRows = 1048576;
  int32_t MaxReadColumns = 16384;
  // Cells of the whole table, empty cells included.
  int64_t MaxReadCells = 16 * 1024 * 1024;
  // The largest package part inflated (protects against zip bombs).
  uint64_t MaxReadPartSize = 256ull * 1024 * 1024;
  // The memory a table read may hold at least, whatever the size of its XML
  // (see ReadMemoryBudget): 512 MiB. A sparse sheet that reaches the last
  // row holds 1,048,576 rows, each of a few cells (about 24 bytes a row and
  // 32 a cell); a cell whose place would widen every one of them to 16,384
  // cells (17 billion) is refused before anything is allocated.
  int64_t MinReadMemoryBudget = int64_t{512} << 20;
  // Why the last read failed on a limit ("the table has more than 1048576
  // rows"); empty after any other outcome.
  const std::string& ReadError() const { return FReadError; }
  TColumnSpecificationObj& ColumnSpecifications() { return FColumnSpecifications; }
  const TColumnSpecificationObj& ColumnSpecifications() const { return FColumnSpecifications; }

  void SetData(const TStrArray2D& ARows);
  void AddData(const TStrArray2D& ARows);
  // ARows becomes a copy of the table; the document keeps its rows, so a
  // caller that saves after it writes the whole sheet. (A caller that only
  // reads a large table reads it through Data(), without a copy.)
  void GetData(TStrArray2D& ARows) const { ARows = FData; }
  const TStrArray2D& Data() const { return FData; }
  // Cells of row 0; 0 without rows.
  int32_t ColumnCount() const { return FData.empty() ? 0 : static_cast<int32_t>(FData[0].size()); }

  void GetColumnDataTypes(TCSDataTypeArr& ATypes) const;
  void GetColumnAlignments(TCSAlignmentArr& AAligns) const;
  // A number or percentage text rewritten for the file ("50%" -> "0.5").
  bool TryGetNumberText(const std::string& AText, std::string& ANumberText) const;

 protected:
  // Width kind and width (cm, for csWidthFixed) of column ACol.
  void GetColumnWidthKind(int32_t ACol, TCSWidthType& AType, double& AWidth) const;
  // Text length of a dynamic column.
  int32_t DynamicColumnTextLength(int32_t ACol) const;
  // Whether the writers emit column widths/styles at all.
  bool HasColumnSection() const;

  TStrArray2D FData;
  std::string FReadError;

  // What a table read from outside input may hold in memory: eight bytes
  // per byte of the parts it is read from, and at least MinReadMemoryBudget.
  // Repeat counts and far cell positions cost memory that the file does not
  // back; a read that needs more fails.
  int64_t ReadMemoryBudget(uint64_t AInputBytes) const;
  // The memory a cell text takes in a row (the string and its own buffer).
  static int64_t CellMemory(size_t ASize) {
    static const size_t kInPlace = std::string().capacity();
    return static_cast<int64_t>(sizeof(std::string) + (ASize > kInPlace ? ASize + 1 : 0));
  }
  static int64_t CellMemory(const std::string& ACell) { return CellMemory(ACell.size()); }
  // AA * AB and AA + AB for counts that are not negative, held at INT64_MAX
  // instead of overflowing (repeat counts of outside files multiply).
  static int64_t SaturatedMul(int64_t AA, int64_t AB) {
    return AA != 0 && AB > INT64_MAX / AA ? INT64_MAX : AA * AB;
  }
  static int64_t SaturatedAdd(int64_t AA, int64_t AB) { return AB > INT64_MAX - AA ? INT64_MAX : AA + AB; }

 private:
  TColumnSpecificationObj FColumnSpecifications;
};
