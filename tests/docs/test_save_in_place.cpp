// In a folder that takes no new file (no temporary file can be made beside
// the target) every writer writes a file the user may write in place: the
// file keeps its inode and mode, gets the whole new document, and nothing is
// left in the folder. A file the user may not write is refused with the
// system's reason and stays as it was. Permissions do not bind root, so the
// saves run in a child that has given up root for "nobody".
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <regex>

#include "QNKFileFuncs.h"
#include "VxUnprivileged.h"
#include "office_writers.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveInPlace, EveryWriterWritesInPlaceInAFolderThatTakesNoNewFile) {
  std::string tmpl = (fs::temp_directory_path() / "vx-inplace-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path root = tmpl, ro = root / "ro", reference = root / "reference";
  fs::create_directories(ro);
  fs::create_directories(reference);
  const std::vector<office_test::TWriter> writers = office_test::Writers();
  for (const auto& w : writers) {
    std::ofstream(ro / ("mine." + w.Ext), std::ios::binary) << "old";
    fs::permissions(ro / ("mine." + w.Ext), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                 fs::perms::group_write | fs::perms::others_read |
                                                 fs::perms::others_write);
    std::ofstream(ro / ("locked." + w.Ext), std::ios::binary) << "old";
    // The same document saved the ordinary way, to compare with.
    ASSERT_TRUE(w.Save((reference / ("mine." + w.Ext)).string())) << w.Name;
  }
  const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(ro, rx);
  fs::permissions(root, rx | fs::perms::owner_write);
  for (const auto& w : writers) {
    SCOPED_TRACE(w.Name);
    struct stat before {};
    ASSERT_EQ(stat((ro / ("mine." + w.Ext)).c_str(), &before), 0);
    EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
                if (!c.Expect(access(ro.c_str(), W_OK) != 0, "the folder refuses new files")) return;
                ClearFileSaveError();
                bool saved = false;
                try {
                  saved = w.Save((ro / ("mine." + w.Ext)).string());
                } catch (...) {
                  saved = false;
                }
                c.Expect(saved, "mine: the save of a writable file succeeds");
                ClearFileSaveError();
                saved = true;
                try {
                  saved = w.Save((ro / ("locked." + w.Ext)).string());
                } catch (...) {
                  saved = false;
                }
                c.Expect(!saved, "locked: the save of a file the user may not write reports failure");
                c.Expect(LastFileSaveError() == EACCES,
                         "locked: the reason is EACCES, not " + std::to_string(LastFileSaveError()));
              }),
              "");
    struct stat after {};
    ASSERT_EQ(stat((ro / ("mine." + w.Ext)).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not written in place";
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    const std::string written = office_test::ReadFile(ro / ("mine." + w.Ext));
    const std::string wanted = office_test::ReadFile(reference / ("mine." + w.Ext));
    // The packages hold the time of the save: Python's zipfile reads every
    // entry of both (checking each entry's CRC) and lists the same names;
    // the text formats are the same byte for byte.
    if (wanted.rfind("PK", 0) == 0) {
      const auto entries = [](const fs::path& AFile) {
        return office_test::RunCommand("/usr/bin/python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                       "print(z.testzip(), z.namelist())' '" + AFile.string() + "' 2>&1");
      };
      const std::string got = entries(ro / ("mine." + w.Ext));
      EXPECT_EQ(got.rfind("None [", 0), 0u) << got;
      EXPECT_EQ(got, entries(reference / ("mine." + w.Ext)));
    } else {
      // RTF keeps the time of the save in its information group.
      const std::regex times(R"(\\(creatim|revtim)[^}]*)");
      EXPECT_EQ(std::regex_replace(written, times, ""), std::regex_replace(wanted, times, ""));
    }
    EXPECT_EQ(office_test::ReadFile(ro / ("locked." + w.Ext)), "old");
  }
  // Nothing but the files themselves in the folder.
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(ro)) (void)e, ++entries;
  EXPECT_EQ(entries, 2 * writers.size());
  fs::permissions(ro, fs::perms::owner_all);
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
