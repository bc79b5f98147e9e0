// Every writer saves a writable file that lies in a folder the user cannot
// write to (no temporary file can be made beside it): the file is written in
// place and the save reports success; a file the user cannot write is
// refused with the system's reason. Permissions do not bind root, so the
// saves run in a child that has given up root for an unprivileged user.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "QNKFileFuncs.h"
#include "office_writers.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveInPlace, EveryWriterWritesAWritableFileInAReadOnlyFolder) {
  std::string tmpl = (fs::temp_directory_path() / "vx-inplace-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path root = tmpl, ro = root / "ro";
  fs::create_directories(ro);
  const std::vector<office_test::TWriter> writers = office_test::Writers();
  for (const auto& w : writers) {
    std::ofstream(ro / ("mine" + w.Ext), std::ios::binary) << "old";
    fs::permissions(ro / ("mine" + w.Ext), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                fs::perms::group_write | fs::perms::others_read |
                                                fs::perms::others_write);
    std::ofstream(ro / ("locked" + w.Ext), std::ios::binary) << "old";
  }
  const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(ro, rx);
  fs::permissions(root, rx | fs::perms::owner_write);
  for (const auto& w : writers) {
    SCOPED_TRACE(w.Name);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
      if (access(ro.c_str(), W_OK) == 0) _exit(11);
      bool saved = false;
      try {
        saved = w.Save((ro / ("mine" + w.Ext)).string());
      } catch (...) {
        _exit(12);
      }
      if (!saved) _exit(13);
      ClearFileSaveError();
      bool locked = true;
      try {
        locked = w.Save((ro / ("locked" + w.Ext)).string());
      } catch (...) {
        locked = false;
      }
      if (locked) _exit(14);
      _exit(LastFileSaveError() == EACCES ? 0 : 15);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not give up root; 11: the folder is writable; 12: an "
                                         "exception; 13: the in-place save failed; 14: the locked file was "
                                         "written; 15: another reason than EACCES";
    EXPECT_NE(office_test::ReadFile(ro / ("mine" + w.Ext)), "old");
    EXPECT_EQ(office_test::ReadFile(ro / ("locked" + w.Ext)), "old");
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
