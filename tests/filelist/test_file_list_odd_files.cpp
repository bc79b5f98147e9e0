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
#include <string>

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
