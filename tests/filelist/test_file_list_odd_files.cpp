// The file list's import of a list file, given the files that show whether a
// reader reads what it can and says so when it cannot (VxOddFiles.h): a
// /proc file whose stated size is 0 but that holds data, a pipe without a
// writer (the import returns at once), a folder, a file that may not be read
// and a link out of its folder. Each list format's reader gets them under
// its extension. The link leads to a list of one file, which every format of
// lines of text reads (a spreadsheet, a page, a DIF table and an EMP list
// find no name in it); none of the others adds a row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FileListViewModel.h"
#include "VxHangGuard.h"
#include "VxOddFiles.h"

TEST(FileListImportReaders, OddFilesAreReadOrRefused) {
  VxHangGuard guard(300);
  namespace fs = std::filesystem;
  const fs::path named = fs::temp_directory_path() / ("vx_odd_filelist_named_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(named) << "x";
  ::chmod(named.c_str(), 0644);
  const VxReaderCase list{"TFileListViewModel::ImportFileList",
                          [](const std::string& p) {
                            TFileListViewModel m;
                            m.UseThreads = false;
                            const bool ok = m.ImportFileList(p, false, true);
                            std::string rows;
                            for (const auto& item : m.Items()) rows += item.FilePath + "\n";
                            return ok ? rows : std::string();
                          },
                          "", named.string()};
  for (const char* ext : {"txt", "filelist", "csv", "tsv", "m3u", "m3u8", "html", "emp", "dif", "xlsx", "ods"}) {
    const std::string e = ext;
    VxOddFiles odd(std::string("filelist_") + ext, "." + e, named.string() + "\n");
    VxReaderCase c = list;
    if (e == "xlsx" || e == "ods" || e == "emp" || e == "dif" || e == "html") c.FromLink.clear();
    for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "") << ext;
  }
  fs::remove(named);
}

// The "only text files" and "only binary files" filters look at what a
// regular file holds: the /proc file and the file behind the link are text,
// the pipe and the folder hold no content of their own and count as not
// binary without being read (the pipe returns at once), and a file that may
// not be read raises its read error instead of passing as text.
TEST(FileListContentFilter, OddFilesAreJudgedByWhatTheyHold) {
  VxHangGuard guard(300);
  VxOddFiles odd("filelist_content", "", "outside\n");
  for (const VxOddFile& f : odd.All()) {
    const auto check = [&](VxChildChecks& c) {
      for (const bool onlyText : {true, false}) {
        TFileListViewModel m;
        m.AddOnlyTextFiles = onlyText;
        m.AddOnlyBinaryFiles = !onlyText;
        const std::string what = std::string(f.Name) + (onlyText ? ", only text" : ", only binary");
        if (f.Kind == VxOdd::Locked) {
          bool raised = false;
          try {
            m.ContentFilterPasses(f.Path);
          } catch (const std::exception&) {
            raised = true;
          }
          c.Expect(raised, what + ": the read error is raised");
        } else {
          c.Expect(m.ContentFilterPasses(f.Path) == onlyText, what + (onlyText ? ": passes" : ": is refused"));
        }
      }
    };
    if (f.Unprivileged) {
      EXPECT_EQ(VxRunUnprivileged(check), "") << f.Name;
    } else {
      VxChildChecks c;
      check(c);
      EXPECT_EQ(c.Failures, "") << f.Name;
    }
  }
}

// Every way of adding a file to the list reads the file as the two readers
// above do and no more: a file whose name ends in the list's own extension
// is imported as a list, and with "only text files" the file's content is
// tested. So a file added by name, by a list of names, from the rows of a
// table, or found in a folder (the odd files' own folder, searched) gives
// the rows that import and test give the same file in a model of its own;
// the pipe returns at once; a read error of the test is raised or adds no
// row of the file.
TEST(FileListAddReaders, EveryWayOfAddingReadsAsImportAndContentTest) {
  VxHangGuard guard(300);
  namespace fs = std::filesystem;
  const fs::path named = fs::temp_directory_path() / ("vx_odd_filelist_add_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(named) << "x";
  ::chmod(named.c_str(), 0644);
  VxOddFiles odd("filelist_add", ".filelist", named.string() + "\n");
  const auto model = [](TFileListViewModel& m) {
    m.UseThreads = false;
    m.AddOnlyTextFiles = true;
    m.AllowFileListImport = true;
    m.FileListExportExt = "filelist";
  };
  const auto rows = [](const TFileListViewModel& m) {
    std::set<std::string> r;
    for (const auto& item : m.Items()) r.insert(item.FilePath);
    return r;
  };
  struct TWay {
    const char* Name;
    std::function<void(TFileListViewModel&, const std::string&)> Add;
  };
  const std::vector<TWay> ways = {
      {"AddFile", [](TFileListViewModel& m, const std::string& p) { m.AddFile(p, true); }},
      {"AddOneFile", [](TFileListViewModel& m, const std::string& p) { m.AddOneFile(p); }},
      {"AddFiles", [](TFileListViewModel& m, const std::string& p) { m.AddFiles({p}, true); }},
      {"ImportFileListFromTable", [](TFileListViewModel& m, const std::string& p) {
         m.ImportFileListFromTable({{p}}, false, true);
       }},
      {"ImportFileLists", [](TFileListViewModel& m, const std::string& p) { m.ImportFileLists({p}, false, true); }},
  };
  for (const VxOddFile& f : odd.All()) {
    if (f.Kind == VxOdd::Folder) continue;  // a folder is added by the folder searches below
    const auto check = [&](VxChildChecks& c) {
      // What the two readers give this file.
      TFileListViewModel alone;
      model(alone);
      bool raises = false;
      try {
        alone.ImportFileList(f.Path, false, true);
      } catch (const std::exception&) {
        raises = true;
      }
      std::set<std::string> want = rows(alone);
      try {
        if (alone.ContentFilterPasses(f.Path)) want.insert(f.Path);
      } catch (const std::exception&) {
        raises = true;
      }
      for (const TWay& w : ways) {
        TFileListViewModel m;
        model(m);
        bool raised = false;
        try {
          w.Add(m, f.Path);
        } catch (const std::exception&) {
          raised = true;
        }
        std::set<std::string> got = rows(m);
        const std::string what = std::string(w.Name) + " given " + f.Name;
        if (std::string(w.Name) == "ImportFileLists") {
          std::set<std::string> imported = rows(alone);
          imported.erase(f.Path);
          c.Expect(raises ? raised || got.empty() : got == imported, what + ": imports what the import gives");
        } else if (raises) {
          c.Expect(raised || !got.count(f.Path), what + ": the read error adds no row of the file");
        } else {
          c.Expect(!raised && got == want, what + ": " + std::to_string(got.size()) + " rows, not " +
                                               std::to_string(want.size()));
        }
      }
    };
    if (f.Unprivileged) {
      EXPECT_EQ(VxRunUnprivileged(check), "") << f.Name;
    } else {
      VxChildChecks c;
      check(c);
      EXPECT_EQ(c.Failures, "") << f.Name;
    }
  }
  // The folder of the odd files searched: every file found is admitted as
  // it is added by name (the pipe is no text file to test and returns at
  // once); the search ends.
  for (const bool viaAddFolder : {true, false}) {
    TFileListViewModel m;
    model(m);
    m.OptAddFiles = true;
    m.SearchSubDirectories = false;
    if (viaAddFolder)
      m.AddFolder(odd.Inside.string());
    else
      m.AddFilesFromFolder(odd.Inside.string(), false, true);
    const std::set<std::string> got = rows(m);
    EXPECT_TRUE(got.count((odd.Inside / "link.filelist").string())) << viaAddFolder;
    EXPECT_TRUE(got.count(named.string())) << "the list behind the link is imported";
  }
  fs::remove(named);
}
