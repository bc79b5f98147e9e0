// One-sheet ODS (OpenDocument 1.2 spreadsheet) writer and reader.
// The writer builds mimetype (first, stored), content.xml, the manifest and,
// when a view setting applies, settings.xml; column widths and alignments
// are automatic styles inside content.xml. The reader takes the text of each
// cell of the first table.
#pragma once
#include <cstdint>
#include <string>

#include "QNKDocBaseSpreadsheetMinimal.h"

class TDocODSMinimal : public TDocBaseSpreadsheetMinimal {
 public:
  TDocODSMinimal() = default;

  // Writes the package into a scratch folder of its own beside the target
  // and renames the complete archive over the target. False when a part
  // cannot be written or the archive cannot be put in place; an existing
  // file then stays as it was. Exceptions of the ZIP layer (EZipError) pass
  // to the caller, after the scratch folder has been removed.
  bool SaveToFile(const std::string& AFileName);
  // Reads the first table's cell texts. False when the file is missing, has
  // no content.xml or no table at office:document-content/office:body/
  // office:spreadsheet/table:table, and when the table's cells with content
  // do not all fit into the reader limits (ReadError says which); the table
  // is empty then. Repeated rows and cells are read as often as they repeat,
  // except empty rows after the last row with content and empty cells after
  // the last cell with content in a row, which are kept once per element.
  // Throws EZipError for a file that is not a readable ZIP archive.
  bool LoadFromFile(const std::string& AFileName);
  // The same from the text of content.xml.
  bool LoadFromContentXML(const std::string& AContentXML);

  // Zoom or a freeze is set.
  bool NeedsSettings() const;
  void BuildContentXML(std::string& AXML) const;
  void BuildManifestXML(std::string& AXML) const;
  void BuildSettingsXML(std::string& AXML) const;
};
