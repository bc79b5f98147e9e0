// Every save, export and file writer of the program changes the file it saves
// and nothing else: saved onto a symbolic link, the link stays and the file
// it names gets the content; saved onto a file of mode 600, the mode stays;
// saved beside a neighbour's folder "<name>.temp", backup and hidden file,
// those stay as they were and nothing is left behind (VxSaveCheck.h). As the
// user nobody, each save onto a read-only file is refused with "Permission
// denied" and changes nothing, and each save onto a writable file in a
// folder that takes no new file writes it in place (VxPermissionProblems).
//
// tests/core/scan_file_writers.py lists every function of lib/ and app/ that
// writes, renames or deletes a file; tests/core/file_writers.txt names the
// case below that runs each one (or why it needs none), and the scan's entry
// fails for a writer that has neither.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FileListViewModel.h"
#include "QNKActionLists.h"
#include "QNKColumnSpecificationObj.h"
#include "QNKConfig.h"
#include "QNKDocCSV.h"
#include "QNKDocDIF.h"
#include "QNKDocDOCX.h"
#include "QNKDocHTML.h"
#include "QNKDocINI.h"
#include "QNKDocODSMinimal.h"
#include "QNKDocODT.h"
#include "QNKDocRTF.h"
#include "QNKDocXLSXMinimal.h"
#include "QNKFileFuncs.h"
#include "QNKSettingsObject.h"
#include "QNKTextFiles.h"
#include "VxSaveCheck.h"
#include "engine_test_util.h"
#include "u_prog_files.h"

namespace fs = std::filesystem;

namespace {

struct TSaveCase {
  std::string Name;
  std::string Ext;
  std::function<bool(const std::string&)> Save;
};

fs::path Scratch() { return fs::temp_directory_path() / ("vx_save_neighbours_" + std::to_string(::getpid())); }

// Runs every case (in AFolder, else a scratch folder per extension); the
// problems of all of them, each line led by its case.
std::string Problems(const std::vector<TSaveCase>& ACases, const std::string& AFolder = "") {
  std::string all;
  for (const TSaveCase& c : ACases) {
    std::string p = VxSaveProblems(AFolder.empty() ? Scratch() / c.Ext : fs::path(AFolder), c.Ext, c.Save);
    p += VxPermissionProblems(AFolder.empty() ? Scratch() / (c.Ext + "-permissions") : fs::path(AFolder), c.Ext,
                              c.Save, !AFolder.empty());
    if (!p.empty()) all += "[" + c.Name + "]\n" + p;
  }
  std::error_code ec;
  fs::remove_all(Scratch(), ec);
  return all;
}

const TStrArray2D& Table() {
  static const TStrArray2D rows = {{"Ülo", "12", "40"}, {"a & b", "9", "30"}, {"😀 选", "1", "3.5"}};
  return rows;
}

// The table saved by a table document of type TDoc.
template <class TDoc>
bool SaveTableAs(const std::string& AFileName) {
  TDoc doc;
  doc.SetData(Table());
  return doc.SaveToFile(AFileName);
}

template <class TDoc>
bool Paragraphs(const std::string& AFileName) {
  TDoc doc;
  for (const char* line : {"Ärmä", "€ 😀 选", "a\xC2\xA0" "b"}) doc.Page().AddParagraph(line, -1);
  return doc.SaveToFile(AFileName);
}

bool CSVFamily(const std::string& AExt, const std::string& AFileName) {
  TDocCSV doc;
  doc.AddData(Table());
  doc.SpreadSheetColumnSpecifications().AddColumn(csDataStr, csWidthDynamic, csAlignDefault, 0);
  if (AExt == "csv") return doc.SaveToFile(AFileName);
  if (AExt == "xlsx") return doc.SaveAsXLSX(AFileName);
  if (AExt == "ods") return doc.SaveAsODS(AFileName);
  return doc.SaveAsDIF(AFileName);
}

}  // namespace

// The shared helpers every writer goes through.
TEST(SaveNeighbours, FileHelpers) {
  const fs::path source = Scratch().string() + "-source.txt";
  std::ofstream(source) << "copied content";
  EXPECT_EQ(Problems({
                {"SaveFileBytes", "bin",
                 [](const std::string& f) {
                   int error = 0;
                   return SaveFileBytes(f, "new bytes", error);
                 }},
                {"SaveFileThroughTemporary", "dat",
                 [](const std::string& f) {
                   return SaveFileThroughTemporary(f, [](const std::string& ATemp) {
                     std::ofstream out(ATemp, std::ios::binary | std::ios::trunc);
                     out << "written by the writer";
                     return static_cast<bool>(out.flush());
                   });
                 }},
                {"CopyFileWithFlags", "cpy",
                 [&](const std::string& f) { return CopyFileWithFlags(source.string(), f, false, cfOverwrite); }},
                {"SaveTextFile", "txt",
                 [](const std::string& f) { return SaveTextFile("ä € 😀 选", f, 65001, true, false, NotGivenStr()); }},
                {"SaveTextFile appending", "log",
                 [](const std::string& f) { return SaveTextFile(" more", f, 65001, false, true, NotGivenStr()); }},
                {"SaveActionListFile", "al", [](const std::string& f) { return SaveActionListFile(f, "list"); }},
            }),
            "");
  fs::remove(source);
}

// Every document writer, each the way its callers save it.
TEST(SaveNeighbours, DocumentWriters) {
  EXPECT_EQ(Problems({
                {"DOCX", "docx", Paragraphs<TDocDOCX>},
                {"ODT", "odt", Paragraphs<TDocODT>},
                {"ODT with thumbnail and manifest.rdf", "odt",
                 [](const std::string& f) {
                   TDocODT doc;
                   doc.AddThumbnailImage = true;
                   doc.AddManifestRDF = true;
                   doc.Page().AddParagraph("x", -1);
                   return doc.SaveToFile(f);
                 }},
                {"RTF", "rtf", Paragraphs<TDocRTF>},
                {"HTML", "html",
                 [](const std::string& f) {
                   TDocHTML doc;
                   doc.Page().Tables().AddTable(Table());
                   return doc.SaveToFile(f);
                 }},
                {"CSV", "csv", [](const std::string& f) { return CSVFamily("csv", f); }},
                {"CSV as XLSX", "xlsx", [](const std::string& f) { return CSVFamily("xlsx", f); }},
                {"CSV as ODS", "ods", [](const std::string& f) { return CSVFamily("ods", f); }},
                {"CSV as DIF", "dif", [](const std::string& f) { return CSVFamily("dif", f); }},
                {"DIF", "dif", SaveTableAs<TDocDIF>},
                {"XLSX", "xlsx", SaveTableAs<TDocXLSXMinimal>},
                {"ODS", "ods", SaveTableAs<TDocODSMinimal>},
                {"INI", "ini",
                 [](const std::string& f) {
                   TDocINI doc;
                   doc.WriteString("section", "key", "ä € 😀");
                   return doc.SaveToFile(f);
                 }},
                {"settings file", "vxs",
                 [](const std::string& f) {
                   TSettingsObj settings;
                   settings.ProgName = "Vorlix";
                   return settings.SaveSettings(2, f, false);
                 }},
                // An entry that deflating would not shrink makes the packer
                // rewrite its archive with the entry stored.
                {"package with an entry that does not shrink", "zip",
                 [](const std::string& f) {
                   const fs::path parts = Scratch().string() + "-parts";
                   const fs::path scratch = Scratch().string() + "-pack";
                   fs::create_directories(parts);
                   fs::create_directories(scratch);
                   std::string noise(20000, '\0');
                   uint32_t x = 50;
                   for (char& c : noise) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
                   std::ofstream(parts / "noise.bin", std::ios::binary) << noise;
                   std::ofstream(parts / "text.xml") << "<t>" + std::string(5000, 'x') + "</t>";
                   const bool ok = DocPackFiles({(parts / "noise.bin").string(), (parts / "text.xml").string()},
                                                parts.string() + "/", f, false, scratch.string());
                   std::error_code ec;
                   fs::remove_all(parts, ec);
                   fs::remove_all(scratch, ec);
                   return ok;
                 }},
            }),
            "");
}

// The file list's exports: its own list, the playlist and every table format
// (the tables went through a temporary file that replaced a link by a new
// file and gave a private file the mode 644).
TEST(SaveNeighbours, FileListExports) {
  const fs::path files = Scratch().string() + "-files";
  fs::create_directories(files);
  TStrArray paths;
  for (const char* n : {"ä.txt", "€ 选.txt", "😀.txt"}) {
    std::ofstream(files / n) << n;
    paths.push_back((files / n).string());
  }
  TFileListViewModel model;
  model.AddFiles(paths, true);
  ASSERT_EQ(model.ItemCount(), 3);
  std::vector<TSaveCase> cases = {
      {"ExportFileList", "filelist", [&](const std::string& f) { return model.ExportFileList(f); }}};
  for (const char* ext : {"txt", "m3u", "csv", "tsv", "html", "xlsx", "ods", "dif"})
    cases.push_back({std::string("ExportFileListAs ") + ext, ext, [&](const std::string& f) {
                       return model.ExportFileListAs(f, {{flvColName, 0}, {flvColPath, 0}}, "Files");
                     }});
  EXPECT_EQ(Problems(cases), "");
  fs::remove_all(files);
}

// The files of the user's configuration folder (a start file or "lang.cfg"
// kept as a link into a folder of dotfiles is common).
TEST(SaveNeighbours, ConfigurationFolderFiles) {
  const std::string xdg = (Scratch().string() + "-xdg");
  ASSERT_EQ(::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1), 0);
  std::string dir = GetUserConfigDir("VxSaveCheck");
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  auto name = [](const std::string& f) { return fs::path(f).filename().string(); };
  EXPECT_EQ(Problems({{"SaveUserConfigFile", "cfg",
                       [&](const std::string& f) { return SaveUserConfigFile("VxSaveCheck", name(f), "lang=de\n"); }},
                      {"TConfigSaver::SaveToUserDir", "vxs",
                       [&](const std::string& f) {
                         TConfigSaver doc;
                         doc.WriteString("general", "lang", "de");
                         return doc.SaveToUserDir(name(f), "VxSaveCheck");
                       }}},
                     dir),
            "");
  ::unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(xdg);
}

// The main window's save command for every content and format.
class SaveNeighboursMain : public EngineTest {};

TEST_F(SaveNeighboursMain, EveryFormatOfTheSaveCommand) {
  Engine.GlobalErg = TIntStrArrayObj::Create();
  ASSERT_TRUE(Engine.RunCount("ÄÄB € 😀 选", Settings).Ran);
  std::vector<TSaveCase> cases;
  const std::vector<std::pair<TProgFileContent, std::vector<std::string>>> contents = {
      {pfcSyllableList, {"txt"}},
      {pfcCreatorResult, {"txt", "docx", "odt", "rtf"}},
      {pfcCounterResult, {"txt", "csv", "xlsx", "ods", "dif", "html"}},
  };
  for (const auto& [content, exts] : contents)
    for (const std::string& ext : exts)
      cases.push_back({"content " + std::to_string(content) + " as " + ext, ext, [&, content = content](const std::string& f) {
                         return SaveProgFile(content, f, "Ärmä\n€ 😀 选\n", Engine, Settings).Written;
                       }});
  EXPECT_EQ(Problems(cases), "");
}
