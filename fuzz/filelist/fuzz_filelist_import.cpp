// Feeds arbitrary list files to the file list's import. The first byte
// chooses the list's kind (its extension, or an XLSX or ODS package made of
// the input as its sheet part), direct mode, folder rows and the extension
// of the lists that adding imports; the rest is the list. "$D" in the input
// stands for the run's folder, which holds a few files, a folder, a list
// naming them, and the input itself under every extension, so that a list
// names files, folders and lists (itself among them), which adding imports
// in turn. The import must never crash, never make a row whose path holds a
// NUL byte, and outside direct mode make rows only of paths that exist; what
// it made must read back from every table format the export writes (a name
// with a line break, quotes or references included).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FileListViewModel.h"
#include "QNKDocODSMinimal.h"
#include "QNKDocXLSXMinimal.h"
#include "QNKZIPObjects.h"
#include "../fuzz_file_names.h"

namespace {

const char* const kKinds[] = {"filelist", "txt", "log", "csv", "tsv", "dif", "html",
                              "htm",      "m3u", "m3u8", "emp", "xlsx", "ods"};
constexpr size_t kKindCount = sizeof kKinds / sizeof kKinds[0];
// The extensions that adding imports as lists.
const char* const kListExts[] = {"filelist", "csv", "html", "m3u"};

const TFuzzFileNames& Files() {
  static const TFuzzFileNames files("vx_fuzz_filelist_", [] {
    std::vector<std::string> names;
    for (const char* k : kKinds) names.push_back(std::string("in.") + k);
    return names;
  }());
  return files;
}

std::string Folder() {
  const std::string& p = Files().Path(0);
  return p.substr(0, p.find_last_of('/'));
}

// The files a list can name, made once.
void MakeFixedFiles(const std::string& AFolder) {
  static bool made = false;
  if (made) return;
  made = true;
  mkdir((AFolder + "/sub").c_str(), 0755);
  std::ofstream(AFolder + "/a.txt") << "a";
  std::ofstream(AFolder + "/b c.mp3") << "b";
  std::ofstream(AFolder + "/sub/two\nlines.txt") << "c";
  std::ofstream(AFolder + "/named.filelist") << AFolder << "/a.txt\n" << AFolder << "/in.csv\n";
}

std::string Replace(std::string AText, const std::string& AFrom, const std::string& ATo) {
  for (size_t p = AText.find(AFrom); p != std::string::npos; p = AText.find(AFrom, p + ATo.size()))
    AText.replace(p, AFrom.size(), ATo);
  return AText;
}

// A package of one part (the input) under APartName.
bool Pack(const std::string& AFolder, const std::string& APartName, const std::string& APart,
          const std::string& APackage) {
  const std::string work = AFolder + "/pack";
  const std::string part = work + "/" + APartName;
  std::filesystem::create_directories(part.substr(0, part.find_last_of('/')));
  std::ofstream(part, std::ios::binary).write(APart.data(), static_cast<std::streamsize>(APart.size()));
  unlink(APackage.c_str());
  try {
    TZipperFilelist zip({part}, APackage);
    zip.SetBaseFolder(work);
    return zip.ZipFiles();
  } catch (const EZipError&) {
    return false;
  }
}

// Whether the spreadsheet AList (kind 11 or 13 XLSX, 12 or 14 ODS) holds a
// small table. The import reads with the documents' full limits (a sheet of
// a million rows takes many seconds in this build); how the readers keep
// their limits is the documents' own fuzz target's work, so inputs that ask
// for more than a small table are left out here.
bool SmallTable(size_t AKind, const std::string& AList) {
  auto Limit = [](TDocBaseSpreadsheetMinimal& ADoc) {
    ADoc.MaxReadRows = 2000;
    ADoc.MaxReadColumns = 200;
    ADoc.MaxReadCells = 20000;
    ADoc.MaxReadPartSize = 1024 * 1024;
    ADoc.MinReadMemoryBudget = 64 * 1024;
  };
  try {
    if (AKind == 11 || AKind == 13) {
      TDocXLSXMinimal doc;
      Limit(doc);
      doc.LoadFromFile(AList);
      return doc.ReadError().empty();
    }
    TDocODSMinimal doc;
    Limit(doc);
    doc.LoadFromFile(AList);
    return doc.ReadError().empty();
  } catch (...) {
    return true;  // a file that is no package: the import fails on it at once
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string folder = Folder();
  MakeFixedFiles(folder);
  const uint8_t mode = data[0];
  // Kinds 0..12 read the input as the list file; 13 and 14 pack it as an
  // XLSX sheet part or an ODS content part.
  const size_t kind = mode % (kKindCount + 2);
  const bool direct = (mode >> 4) & 1;
  const std::string text =
      Replace(std::string(reinterpret_cast<const char*>(data + 1), size - 1), "$D", folder);
  Files().Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::string list;
  if (kind < kKindCount) {
    list = Files().Path(kind);
  } else if (kind == kKindCount) {
    list = folder + "/pack.xlsx";
    if (!Pack(folder, "xl/worksheets/sheet1.xml", text, list)) return 0;
  } else {
    list = folder + "/pack.ods";
    if (!Pack(folder, "content.xml", text, list)) return 0;
  }
  if (kind >= 11 && !SmallTable(kind, list)) return 0;

  auto Setup = [mode](TFileListViewModel& AModel) {
    AModel.UseThreads = false;
    AModel.ReadOutFolderInfo = false;
    AModel.AddFilesFromFolders = false;  // a list naming "/" must not search the disk
    AModel.OptAddFolders = (mode >> 5) & 1;
    AModel.FileListExportExt = kListExts[(mode >> 6) & 3];
  };
  TFileListViewModel model;
  Setup(model);
  // An error raised while a list is loaded reaches the caller; the rows
  // added before it must still hold.
  try {
    model.ImportFileLists({list, folder + "/named.filelist"}, direct, true);
  } catch (const std::exception&) {
  }

  for (const auto& item : model.Items()) {
    if (item.FilePath.find('\0') != std::string::npos) abort();
    struct stat st {};
    if (!direct && stat(item.FilePath.c_str(), &st) != 0) abort();
  }

  // The rows read back from the export in each table format: those whose
  // paths a table cell can give (a "/" first, a second character other than
  // < > | : ?, no blank or control character at either end).
  if (direct || model.ItemCount() > 200) return 0;
  TStrArray want;
  for (const auto& item : model.Items()) {
    const std::string& p = item.FilePath;
    if (p.size() >= 2 && p[0] == '/' && std::string("<>|:?").find(p[1]) == std::string::npos &&
        static_cast<unsigned char>(p.back()) > 32)
      want.push_back(p);
  }
  // One format per input (each further model costs as much as the import).
  static const char* const kBack[] = {"dif", "csv", "tsv", "html"};
  const char* ext = kBack[size % 4];
  if (model.FileListExportExt == ext) return 0;  // the export writes its own list format under that name
  const std::string out = folder + "/back." + ext;
  if (!model.ExportFileListAs(out, {{flvColName, 0}, {flvColPath, 0}}, "Back")) abort();
  TFileListViewModel back;
  Setup(back);
  back.AllowFileListImport = false;  // the lists among the rows come back as rows
  if (!back.ImportFileList(out, false, false)) abort();
  TStrArray got;
  for (const auto& item : back.Items()) got.push_back(item.FilePath);
  // A DIF list gives only the quoted strings without < > | : ? or a quote.
  if (std::string(ext) == "dif")
    std::erase_if(want, [](const std::string& p) { return p.find_first_of("<>|:?\"") != std::string::npos; });
  if (got != want) abort();
  return 0;
}
