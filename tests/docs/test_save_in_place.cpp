// Every writer refuses to save into a folder that takes no new file (no
// temporary file can be made beside the target): the save fails with the
// system's reason, also for a file the user may write, and the old file stays
// as it was; the file is never written in place, where a save that broke off
// would leave neither the old nor the new content. Permissions do not bind
// root, so the saves run in a child that has given up root for "nobody".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "QNKFileFuncs.h"
#include "VxUnprivileged.h"
#include "office_writers.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveInPlace, EveryWriterFailsInAFolderThatTakesNoNewFile) {
  std::string tmpl = (fs::temp_directory_path() / "vx-inplace-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path root = tmpl, ro = root / "ro";
  fs::create_directories(ro);
  const std::vector<office_test::TWriter> writers = office_test::Writers();
  for (const auto& w : writers) {
    std::ofstream(ro / ("mine." + w.Ext), std::ios::binary) << "old";
    fs::permissions(ro / ("mine." + w.Ext), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                 fs::perms::group_write | fs::perms::others_read |
                                                 fs::perms::others_write);
    std::ofstream(ro / ("locked." + w.Ext), std::ios::binary) << "old";
  }
  const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(ro, rx);
  fs::permissions(root, rx | fs::perms::owner_write);
  for (const auto& w : writers) {
    SCOPED_TRACE(w.Name);
    EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
                if (!c.Expect(access(ro.c_str(), W_OK) != 0, "the folder refuses new files")) return;
                for (const char* name : {"mine.", "locked."}) {
                  ClearFileSaveError();
                  bool saved = true;
                  try {
                    saved = w.Save((ro / (name + w.Ext)).string());
                  } catch (...) {
                    saved = false;
                  }
                  c.Expect(!saved, std::string(name) + ": the save reports failure");
                  c.Expect(LastFileSaveError() == EACCES, std::string(name) + ": the reason is EACCES, not " +
                                                              std::to_string(LastFileSaveError()));
                }
              }),
              "");
    EXPECT_EQ(office_test::ReadFile(ro / ("mine." + w.Ext)), "old");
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
