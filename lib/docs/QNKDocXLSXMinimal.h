// One-sheet XLSX (Office Open XML SpreadsheetML) writer and reader.
// The writer builds a minimal package: inline strings, no shared-string
// table, no metadata, a fixed table of six cell formats (written only when a
// column needs alignment or a percentage/date format). The reader takes the
// cell texts of xl/worksheets/sheet1.xml with their positions; a cell
// without reference follows the previous cell of its row (the first at
// column A), a row without number the previous row (the first is row 1).
#pragma once
#include <cstdint>
#include <string>

#include "QNKDocBaseSpreadsheetMinimal.h"
#include "QNKTypes.h"

// "B12" -> column 1, row 11 (zero-based). One to three letters, then a
// whole number of at least 1.
bool SpreadsheetCellToColRow(const std::string& ACell, int32_t& ACol, int32_t& ARow);

class TDocXLSXMinimal : public TDocBaseSpreadsheetMinimal {
 public:
  TDocXLSXMinimal() = default;

  // Writes the package into a scratch folder of its own beside the target
  // and renames the complete archive over the target. False when a part
  // cannot be written or the archive cannot be put in place; an existing
  // file then stays as it was. Exceptions of the ZIP layer (EZipError) pass
  // to the caller, after the scratch folder has been removed.
  bool SaveToFile(const std::string& AFileName);
  // Reads the first sheet's cell texts. False when the file is missing, holds
  // no xl/worksheets/sheet1.xml or that part has no sheetData, and when the
  // sheet's cells with content do not all fit into the reader limits
  // (ReadError says which); the table is empty then. Throws EZipError for a
  // file that is not a readable ZIP archive.
  bool LoadFromFile(const std::string& AFileName);
  // The same from the texts of the sheet part and the shared-string part
  // (either may be empty).
  bool LoadFromParts(const std::string& ASheetXML, const std::string& ASharedStringsXML);

  bool NeedsStyles() const;
  void BuildStylesXML(std::string& AXML) const;
  // Also refills the list of hyperlinks (cell reference, target).
  void BuildSheetXML(std::string& AXML);
  const TStrStrArray& Links() const { return FLinks; }

 private:
  TStrStrArray FLinks;
};
