// Every kind of file the program writes, made the way the main window makes
// it (creator lines as paragraphs of DOCX, ODT and RTF; the counter's table as
// CSV, XLSX, ODS, DIF and HTML), with texts that have broken office files
// before: non-ASCII letters, a tab separator, leading and repeated blanks,
// braces and a backslash, an emoji, "&" and "<".
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "QNKColumnSpecificationObj.h"
#include "QNKDocCSV.h"
#include "QNKDocDOCX.h"
#include "QNKDocHTML.h"
#include "QNKDocODT.h"
#include "QNKDocRTF.h"

namespace office_test {

namespace fs = std::filesystem;

// The creator's result: one paragraph per line.
inline const std::vector<std::string>& CreatorLines() {
  static const std::vector<std::string> lines = {
      "Ülo Ärmä Čapek Øre",       // non-ASCII letters
      "Karubo\tTiranu\tLasobe",   // the creator's tab separator
      "   leading  and double",   // leading and repeated blanks
      "{brace} back\\slash",      // RTF's special characters
      "emoji 😀 and 中文",        // beyond U+FFFF, and CJK
      "Tom & Jerry <tag>",        // XML's special characters
  };
  return lines;
}

// The counter's table: element, count, percentage, as the main window fills
// it (all cells text; the spreadsheet writers make numbers of the last two).
inline const TStrArray2D& CounterTable() {
  static const TStrArray2D rows = {
      {"Ülo", "12", "40"},
      {"a & b", "9", "30"},
      {"   lead", "6", "20"},
      {"{x}\ty", "2", "6.5"},
      {"😀 <z>", "1", "3.5"},
  };
  return rows;
}

// One writer: a name, the file extension and the save (true when written;
// exceptions of the packer pass).
struct TWriter {
  std::string Name;
  std::string Ext;
  std::function<bool(const std::string&)> Save;
};

template <class TDoc>
bool SaveLines(const std::string& AFileName, int ARepeat) {
  TDoc doc;
  for (int i = 0; i < ARepeat; ++i)
    for (const std::string& line : CreatorLines())
      doc.Page().AddParagraph(ARepeat > 1 ? line + " " + std::to_string(i) : line, -1);
  return doc.SaveToFile(AFileName);
}

inline TStrArray2D RepeatedTable(int ARepeat) {
  TStrArray2D rows;
  for (int i = 0; i < ARepeat; ++i)
    for (const auto& row : CounterTable()) {
      rows.push_back(row);
      if (ARepeat > 1) rows.back()[0] += " " + std::to_string(i * 7919 % 10007);
    }
  return rows;
}

// The table as the main window hands it to the CSV family: storage format
// UTF-8, "," and '"', dynamic cell formats for the spreadsheets.
inline bool SaveTable(const std::string& AExt, const std::string& AFileName, int ARepeat) {
  TDocCSV doc;
  doc.Encoding = 65001;
  doc.SeparatorFields().Write().SetFromChars(",");
  doc.QuoteCharacter().Write().SetFromChars("\"");
  doc.AddData(RepeatedTable(ARepeat));
  TColumnSpecificationObj& columns = doc.SpreadSheetColumnSpecifications();
  columns.AddColumn(csDataStr, csWidthDynamic, csAlignDefault, 0);
  columns.AddColumn(csDataNumber, csWidthDynamic, csAlignDefault, 0);
  columns.AddColumn(csDataNumber, csWidthDynamic, csAlignDefault, 0);
  if (AExt == "csv") return doc.SaveToFile(AFileName);
  doc.SpreadSheetExportDynamicCellFormat = true;
  if (AExt == "xlsx") return doc.SaveAsXLSX(AFileName);
  if (AExt == "ods") return doc.SaveAsODS(AFileName);
  return doc.SaveAsDIF(AFileName);
}

inline bool SaveHTML(const std::string& AFileName, int ARepeat) {
  TDocHTML doc;
  doc.DocumentTitle = "Vorlix & <friends>";
  doc.Page().Tables().AddTable(RepeatedTable(ARepeat));
  return doc.SaveToFile(AFileName);
}

// Every writer; ARepeat > 1 makes the content that many times larger.
inline std::vector<TWriter> Writers(int ARepeat = 1) {
  return {
      {"DOCX", "docx", [=](const std::string& f) { return SaveLines<TDocDOCX>(f, ARepeat); }},
      {"ODT", "odt", [=](const std::string& f) { return SaveLines<TDocODT>(f, ARepeat); }},
      {"RTF", "rtf", [=](const std::string& f) { return SaveLines<TDocRTF>(f, ARepeat); }},
      {"HTML", "html", [=](const std::string& f) { return SaveHTML(f, ARepeat); }},
      {"CSV", "csv", [=](const std::string& f) { return SaveTable("csv", f, ARepeat); }},
      {"XLSX", "xlsx", [=](const std::string& f) { return SaveTable("xlsx", f, ARepeat); }},
      {"ODS", "ods", [=](const std::string& f) { return SaveTable("ods", f, ARepeat); }},
      {"DIF", "dif", [=](const std::string& f) { return SaveTable("dif", f, ARepeat); }},
  };
}

inline fs::path TempDir(const std::string& AName) {
  fs::path p = fs::temp_directory_path() / ("vx_office_" + std::to_string(getpid()) + "_" + AName);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

inline std::string ReadFile(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Output and exit status of a shell command.
inline std::string RunCommand(const std::string& ACommand, int* AStatus = nullptr) {
  std::string out;
  int status = -1;
  if (FILE* p = popen(ACommand.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    status = pclose(p);
  }
  if (AStatus) *AStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

}  // namespace office_test
