// Saves that never lose the old file: every writer saves onto an existing
// file while a file-size limit makes its writes fail part-way (in a forked
// child, with SIGXFSZ ignored, so the write calls fail with EFBIG as on a
// full disk). Whatever step the limit hits - a part, the archive, the final
// file - the save must report failure, the old file must stay byte for byte,
// and no scratch file or folder may be left; a folder that merely has the
// name of an old scratch folder is the user's and stays untouched.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <set>

#include "office_writers.h"

using namespace office_test;

namespace {

// Names (hidden ones included) of everything below AFolder, with sizes.
std::set<std::string> Listing(const fs::path& AFolder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(AFolder)) {
    std::string n = fs::relative(e.path(), AFolder).string();
    if (e.is_regular_file()) n += ":" + std::to_string(e.file_size());
    names.insert(n);
  }
  return names;
}

enum TChildResult { crSaved = 0, crFalse = 1, crThrew = 2, crCrashed = 3 };

// Runs ASave in a child process whose files may not grow beyond ALimit bytes.
TChildResult SaveWithLimit(const TWriter& AWriter, const std::string& AFileName, rlim_t ALimit) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = ALimit;
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(crCrashed);
    int code = crFalse;
    try {
      code = AWriter.Save(AFileName) ? crSaved : crFalse;
    } catch (...) {
      code = crThrew;
    }
    _exit(code);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return crCrashed;
  return static_cast<TChildResult>(WEXITSTATUS(status));
}

}  // namespace

TEST(SaveSafety, AWriteThatFailsPartWayKeepsTheOldFile) {
  const fs::path dir = TempDir("safety");
  // Large enough that the parts, the archive and the final file each pass
  // several of the limits below.
  for (const TWriter& w : Writers(400)) {
    SCOPED_TRACE(w.Name);
    const fs::path folder = dir / w.Ext;
    fs::create_directories(folder);
    // The size the complete file has.
    const fs::path probe = dir / ("probe." + w.Ext);
    ASSERT_TRUE(w.Save(probe.string()));
    const auto full = static_cast<rlim_t>(fs::file_size(probe));
    ASSERT_GT(full, 4096u);

    const fs::path target = folder / ("result." + w.Ext);
    const std::string old = "last week's file\n" + std::string(3000, 'x');
    std::ofstream(target, std::ios::binary) << old;
    // A scratch folder "<name>.temp" left by an earlier save.
    fs::create_directories(target.string() + ".temp");
    std::ofstream(target.string() + ".temp/mine.txt") << "keep me";
    const std::set<std::string> before = Listing(folder);

    int failures = 0;
    for (rlim_t limit = 1; limit < full; limit = limit * 2 + 37) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      const TChildResult r = SaveWithLimit(w, target.string(), limit);
      ASSERT_NE(r, crCrashed);
      if (r == crSaved) {
        // Only a complete file may be reported as saved (the packages hold
        // the time of the save, so their size may differ by a few bytes).
        EXPECT_NEAR(static_cast<double>(fs::file_size(target)), static_cast<double>(full), 32.0);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << old;
        continue;
      }
      ++failures;
      EXPECT_EQ(ReadFile(target), old);
      EXPECT_EQ(Listing(folder), before);
    }
    // Every writer's complete file is larger than most of the limits.
    EXPECT_GE(failures, 8);

    // Without a limit the save replaces the old file. A folder "<name>.temp"
    // beside it is a neighbour's: no writer makes one, and none removes it.
    ASSERT_EQ(SaveWithLimit(w, target.string(), RLIM_INFINITY), crSaved);
    EXPECT_NEAR(static_cast<double>(fs::file_size(target)), static_cast<double>(full), 32.0);
    EXPECT_EQ(ReadFile(target.string() + ".temp/mine.txt"), "keep me");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  }
  fs::remove_all(dir);
}

// The permissions of the replaced file stay; a target that is a folder is
// refused without touching it; a symbolic link stays a link to the new file.
TEST(SaveSafety, ReplacedFilesKeepModeAndLinks) {
  const fs::path dir = TempDir("modes");
  for (const TWriter& w : Writers()) {
    SCOPED_TRACE(w.Name);
    const fs::path file = dir / ("mode." + w.Ext);
    std::ofstream(file) << "old";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(w.Save(file.string()));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const fs::path real = dir / ("real." + w.Ext);
    const fs::path link = dir / ("link." + w.Ext);
    std::ofstream(real) << "old";
    fs::create_symlink(real.filename(), link);
    ASSERT_TRUE(w.Save(link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(ReadFile(real), "old");
    EXPECT_GT(fs::file_size(real), 40u);
    // A link whose file does not exist yet: the save makes that file and the
    // link stays (it used to be replaced by the new file).
    const fs::path named = dir / ("named." + w.Ext);
    const fs::path dangling = dir / ("dangling." + w.Ext);
    fs::create_symlink(named.filename(), dangling);
    ASSERT_TRUE(w.Save(dangling.string()));
    EXPECT_TRUE(fs::is_symlink(dangling));
    ASSERT_TRUE(fs::is_regular_file(named));
    EXPECT_GT(fs::file_size(named), 40u);

    const fs::path folder = dir / ("folder." + w.Ext);
    fs::create_directories(folder / "inside");
    EXPECT_FALSE(w.Save(folder.string()));
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
  }
  // Nothing but the files above.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 8 * 6);
  fs::remove_all(dir);
}
