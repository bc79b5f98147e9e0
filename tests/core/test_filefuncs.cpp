#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "QNKFileFuncs.h"
#include "VxUnprivileged.h"

namespace fs = std::filesystem;

namespace {

class FileFuncs : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vx_filefuncs_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  std::string P(const std::string& rel) const { return root_ + "/" + rel; }
  void Write(const std::string& rel, const std::string& content) {
    fs::create_directories(fs::path(P(rel)).parent_path());
    std::ofstream(P(rel), std::ios::binary) << content;
  }
  std::string Read(const std::string& rel) {
    std::ifstream f(P(rel), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // Entries of a folder other than the given ones (temporary files left over).
  size_t CountEntries(const std::string& rel) {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(P(rel))) (void)e, ++n;
    return n;
  }
  std::string root_;
};

TEST_F(FileFuncs, CopyNewAndOverwrite) {
  std::mt19937 rng(3);
  std::string big(100000, '\0');
  for (auto& c : big) c = static_cast<char>(rng());
  Write("src.bin", big);
  ASSERT_TRUE(CopyFileWithFlags(P("src.bin"), P("dst.bin"), false, 0));
  EXPECT_EQ(std::system(("cmp -s " + P("src.bin") + " " + P("dst.bin")).c_str()), 0);

  Write("small.txt", "new");
  Write("old.txt", "old content");
  chmod(P("old.txt").c_str(), 0640);
  EXPECT_FALSE(CopyFileWithFlags(P("small.txt"), P("old.txt"), true, 0));  // no overwrite flag: no exception
  EXPECT_EQ(Read("old.txt"), "old content");
  EXPECT_TRUE(CopyFileWithFlags(P("small.txt"), P("old.txt"), false, cfOverwrite));
  EXPECT_EQ(Read("old.txt"), "new");
  struct stat st;
  ASSERT_EQ(stat(P("old.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
  // A copy onto itself leaves the content as it was.
  EXPECT_TRUE(CopyFileWithFlags(P("old.txt"), P("old.txt"), false, cfOverwrite));
  EXPECT_EQ(Read("old.txt"), "new");

  Write("empty", "");
  EXPECT_TRUE(CopyFileWithFlags(P("empty"), P("empty2"), false, 0));
  EXPECT_EQ(fs::file_size(P("empty2")), 0u);
  EXPECT_EQ(CountEntries(""), 6u);  // no temporary file left behind
}

TEST_F(FileFuncs, CopyFolderCreationAndPreconditions) {
  Write("a.txt", "abc");
  EXPECT_FALSE(CopyFileWithFlags(P("a.txt"), P("x/y/a.txt"), false, 0));
  try {
    CopyFileWithFlags(P("a.txt"), P("x/y/a.txt"), true, 0);
    ADD_FAILURE() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + P("x/y/a.txt") + "\"");
  }
  EXPECT_TRUE(CopyFileWithFlags(P("a.txt"), P("x/y/a.txt"), false, cfCreateFolder));
  EXPECT_EQ(Read("x/y/a.txt"), "abc");
  EXPECT_FALSE(CopyFileWithFlags(P("missing"), P("b.txt"), true, 0));
  EXPECT_FALSE(fs::exists(P("b.txt")));
  EXPECT_FALSE(CopyFileWithFlags(P("x"), P("c"), false, 0));  // a folder is no source
  EXPECT_FALSE(CopyFileWithFlags("", P("c"), false, 0));
}

TEST_F(FileFuncs, CopyKeepsModificationTimeOnRequest) {
  Write("t.txt", "t");
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 123}};
  ASSERT_EQ(utimensat(AT_FDCWD, P("t.txt").c_str(), times, 0), 0);
  ASSERT_TRUE(CopyFileWithFlags(P("t.txt"), P("kept.txt"), false, cfKeepModifiedTime));
  ASSERT_TRUE(CopyFileWithFlags(P("t.txt"), P("fresh.txt"), false, 0));
  struct stat a, b;
  stat(P("kept.txt").c_str(), &a);
  stat(P("fresh.txt").c_str(), &b);
  EXPECT_EQ(a.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(a.st_mtim.tv_nsec, 123);
  EXPECT_GT(b.st_mtim.tv_sec, 1000000000);
}

TEST_F(FileFuncs, FailedWriteLeavesTheOldTarget) {
  // A file-size limit makes the write fail, also for the super-user.
  std::string big(10000, 'n');
  Write("big.txt", big);
  Write("target.txt", "old");
  auto old = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit lim = saved;
  lim.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
  const bool quiet = CopyFileWithFlags(P("big.txt"), P("target.txt"), false, cfOverwrite);
  bool thrown = false;
  try {
    CopyFileWithFlags(P("big.txt"), P("target.txt"), true, cfOverwrite);
  } catch (const EWriteError& e) {
    thrown = std::string(e.what()) == "Unable to write to file \"" + P("target.txt") + "\"";
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old);
  EXPECT_FALSE(quiet);
  EXPECT_TRUE(thrown);
  EXPECT_EQ(Read("target.txt"), "old");
  EXPECT_EQ(CountEntries(""), 2u);  // the temporary file is gone
}

TEST_F(FileFuncs, CopyFailuresLeaveTheOldTarget) {
  // Permissions do not bind the super-user, so the copies run in a child
  // that is an unprivileged user.
  Write("src.txt", "new");
  Write("locked.txt", "secret");
  Write("ro/target.txt", "old");
  fs::create_directories(P("open"));
  chmod(P("locked.txt").c_str(), 0);
  chmod(P("ro").c_str(), 0555);
  chmod(P("open").c_str(), 0777);
  VxOpenForOthers(root_);
  const std::string failures = VxRunUnprivileged([&](VxChildChecks& c) {
    // The control: a readable source copies into a writable folder.
    c.Expect(CopyFileWithFlags(P("src.txt"), P("open/copy.txt"), false, 0), "a readable file copies");
    c.Expect(Read("open/copy.txt") == "new", "the copy holds the source");

    // The source is tried three times, with a pause between two tries.
    static int pauses;
    static std::function<void()> atPause;
    CopySourceRetryPause = [] {
      ++pauses;
      if (atPause) atPause();
    };
    pauses = 0;
    c.Expect(!CopyFileWithFlags(P("locked.txt"), P("open/dst.txt"), false, 0), "an unreadable source fails");
    c.Expect(pauses == 2, "an unreadable source is tried three times");
    // A source that becomes readable while the copy waits is copied.
    const std::string late = P("open/late.txt");
    {
      std::ofstream(late) << "late";
    }
    ::chmod(late.c_str(), 0);
    pauses = 0;
    atPause = [&] { ::chmod(late.c_str(), 0644); };
    c.Expect(CopyFileWithFlags(late, P("open/late-copy.txt"), false, 0), "a source readable at the second try copies");
    c.Expect(pauses == 1 && Read("open/late-copy.txt") == "late", "the second try read the source");
    atPause = nullptr;
    c.ExpectThrow<EFOpenError>([&] { CopyFileWithFlags(P("locked.txt"), P("open/dst.txt"), true, 0); },
                               "an unreadable source raises EFOpenError");
    c.Expect(!fs::exists(P("open/dst.txt")), "no target is made from an unreadable source");

    c.Expect(!CopyFileWithFlags(P("src.txt"), P("ro/target.txt"), false, cfOverwrite),
             "a target in a read-only folder fails");
    c.ExpectThrow<EFCreateError>([&] { CopyFileWithFlags(P("src.txt"), P("ro/target.txt"), true, cfOverwrite); },
                                 "a target in a read-only folder raises EFCreateError");
  });
  EXPECT_EQ(failures, "");
  chmod(P("ro").c_str(), 0755);
  EXPECT_EQ(Read("ro/target.txt"), "old");
  EXPECT_EQ(CountEntries("ro"), 1u);  // no temporary file is left
}

// An existing target is written the way a user sees it: through a symbolic
// link (the link stays a link, its file gets the copy), into the file a hard
// link shares (both names see the copy), keeping owner, group and
// permissions; a target the user may not write is refused.
TEST_F(FileFuncs, CopyWritesThroughLinksAndKeepsTheOwner) {
  Write("src.txt", "new content");
  Write("real.txt", "old");
  ASSERT_EQ(symlink("real.txt", P("link.txt").c_str()), 0);
  ASSERT_TRUE(CopyFileWithFlags(P("src.txt"), P("link.txt"), false, cfOverwrite));
  struct stat st;
  ASSERT_EQ(lstat(P("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Read("real.txt"), "new content");
  // A link whose file does not exist yet: the file is made, the link stays.
  ASSERT_EQ(symlink("sub/made.txt", P("dangling.txt").c_str()), 0);
  fs::create_directories(P("sub"));
  ASSERT_TRUE(CopyFileWithFlags(P("src.txt"), P("dangling.txt"), false, cfOverwrite));
  ASSERT_EQ(lstat(P("dangling.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Read("sub/made.txt"), "new content");

  Write("shared.txt", "old shared content");
  ASSERT_EQ(link(P("shared.txt").c_str(), P("second.txt").c_str()), 0);
  ASSERT_TRUE(CopyFileWithFlags(P("src.txt"), P("second.txt"), false, cfOverwrite));
  EXPECT_EQ(Read("shared.txt"), "new content");
  EXPECT_EQ(Read("second.txt"), "new content");
  ASSERT_EQ(stat(P("shared.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
  // A hard link of the source itself as target: the content stays.
  ASSERT_TRUE(CopyFileWithFlags(P("shared.txt"), P("second.txt"), false, cfOverwrite));
  EXPECT_EQ(Read("shared.txt"), "new content");

  // Owner and group of another user stay (the test runs as root, which may
  // give the fresh file the old owner).
  Write("theirs.txt", "old");
  ASSERT_EQ(chown(P("theirs.txt").c_str(), kVxNobodyId, kVxNobodyId), 0);
  chmod(P("theirs.txt").c_str(), 0664);
  ASSERT_TRUE(CopyFileWithFlags(P("src.txt"), P("theirs.txt"), false, cfOverwrite));
  ASSERT_EQ(stat(P("theirs.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kVxNobodyId);
  EXPECT_EQ(st.st_gid, kVxNobodyId);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
  EXPECT_EQ(Read("theirs.txt"), "new content");
  EXPECT_EQ(CountEntries(""), 8u);  // no temporary file left behind
}

// As an unprivileged user: a writable file in a read-only folder is written
// in place; a file of another user that the group may write keeps its owner;
// a read-only file is refused and stays; a copy that cannot complete leaves
// the old content of a file written in place.
TEST_F(FileFuncs, CopyIntoAWritableFileOfAReadOnlyFolder) {
  Write("src.txt", "new content");
  Write("big.txt", std::string(100000, 'b'));
  Write("ro/mine.txt", "old content that is longer");
  Write("ro/locked.txt", "locked");
  Write("rw/group.txt", "old");
  Write("rw/readonly.txt", "keep");
  struct timespec past[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, P("src.txt").c_str(), past, 0), 0);
  chown(P("ro/mine.txt").c_str(), kVxNobodyId, kVxNobodyId);
  chmod(P("ro/locked.txt").c_str(), 0444);
  chmod(P("ro").c_str(), 0555);
  chmod(P("rw").c_str(), 0777);
  chown(P("rw/group.txt").c_str(), 0, kVxNobodyId);
  chmod(P("rw/group.txt").c_str(), 0664);
  chown(P("rw/readonly.txt").c_str(), kVxNobodyId, kVxNobodyId);
  chmod(P("rw/readonly.txt").c_str(), 0444);
  VxOpenForOthers(root_);
  const std::string failures = VxRunUnprivileged([&](VxChildChecks& c) {
    c.Expect(access(P("ro").c_str(), W_OK) != 0, "the folder refuses new files");
    c.Expect(CopyFileWithFlags(P("src.txt"), P("ro/mine.txt"), false, cfOverwrite | cfKeepModifiedTime),
             "the writable file in the read-only folder is written");
    c.Expect(Read("ro/mine.txt") == "new content", "the file holds the copy, cut to its length");
    struct stat st {};
    c.Expect(stat(P("ro/mine.txt").c_str(), &st) == 0 && st.st_mtim.tv_sec == 1000000000,
             "the file took the source's modification time");
    c.Expect(!CopyFileWithFlags(P("src.txt"), P("ro/locked.txt"), false, cfOverwrite), "a locked file fails");
    c.ExpectThrow<EFCreateError>([&] { CopyFileWithFlags(P("src.txt"), P("ro/locked.txt"), true, cfOverwrite); },
                                 "a locked file raises EFCreateError");
    c.Expect(CopyFileWithFlags(P("src.txt"), P("rw/group.txt"), false, cfOverwrite),
             "a file the group may write is written");
    c.Expect(!CopyFileWithFlags(P("src.txt"), P("rw/readonly.txt"), false, cfOverwrite),
             "an own read-only file is refused");
    // A file-size limit below the source: the in-place copy fails before
    // anything of the old content is touched.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = 4096;
    c.Expect(setrlimit(RLIMIT_FSIZE, &lim) == 0, "the limit is set");
    c.ExpectThrow<EWriteError>([&] { CopyFileWithFlags(P("big.txt"), P("ro/mine.txt"), true, cfOverwrite); },
                               "a copy over the limit raises EWriteError");
    c.Expect(Read("ro/mine.txt") == "new content", "the failed copy left the old content");
  });
  EXPECT_EQ(failures, "");
  struct stat st;
  EXPECT_EQ(Read("ro/locked.txt"), "locked");
  EXPECT_EQ(Read("rw/group.txt"), "new content");
  ASSERT_EQ(stat(P("rw/group.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);  // the owner stays root, though nobody wrote it
  EXPECT_EQ(Read("rw/readonly.txt"), "keep");
  chmod(P("ro").c_str(), 0755);
  EXPECT_EQ(CountEntries("ro"), 2u);
  EXPECT_EQ(CountEntries("rw"), 2u);
}

TEST_F(FileFuncs, SubFolders) {
  fs::create_directories(P("top/.hidden"));
  Write("top/file.txt", "x");
  EXPECT_FALSE(HasSubFolders(P("top")));
  EXPECT_FALSE(HasSubFolders(P("nothing")));
  fs::create_directory_symlink(P("top/.hidden"), P("top/link"));
  EXPECT_FALSE(HasSubFolders(P("top")));  // links are not listed
  fs::create_directories(P("top/b/inner"));
  fs::create_directories(P("top/a"));
  EXPECT_TRUE(HasSubFolders(P("top")));
  EXPECT_TRUE(HasSubFolders(P("top/")));

  TDirInfoRecArr infos(3);
  GetSubFolderInfos(infos, P("top"));
  ASSERT_EQ(infos.size(), 2u);
  const size_t a = infos[0].Name == "a" ? 0 : 1;
  EXPECT_EQ(infos[a].Name, "a");
  EXPECT_EQ(infos[a].Path, P("top/a"));
  EXPECT_FALSE(infos[a].HasSubFolders);
  EXPECT_EQ(infos[1 - a].Name, "b");
  EXPECT_TRUE(infos[1 - a].HasSubFolders);
  GetSubFolderInfos(infos, P("nothing"));
  EXPECT_TRUE(infos.empty());
}

// The sub-folders come in the order the directory listing gives them, which
// on most file systems is not the order of the names: ls -U (unsorted)
// reads the same listing.
TEST_F(FileFuncs, SubFolderInfosKeepTheListingOrder) {
  const std::vector<std::string> names = {"kiwi", "Apple", "mango", "10", "2", "banana", "cherry",
                                          "zeta", "alpha", "Zulu", "delta", "echo", "foxtrot"};
  for (const std::string& n : names) fs::create_directories(P("top/" + n));
  fs::create_directories(P("top/.hidden"));
  Write("top/file.txt", "x");
  fs::create_directory_symlink(P("top/kiwi"), P("top/link"));

  std::vector<std::string> listed;
  FILE* ls = popen(("ls -U -A '" + P("top") + "'").c_str(), "r");
  ASSERT_NE(ls, nullptr);
  char line[512];
  while (fgets(line, sizeof line, ls)) {
    std::string n(line);
    if (!n.empty() && n.back() == '\n') n.pop_back();
    if (n[0] == '.' || fs::is_symlink(P("top/" + n)) || !fs::is_directory(P("top/" + n))) continue;
    listed.push_back(n);
  }
  ASSERT_EQ(pclose(ls), 0);
  ASSERT_EQ(listed.size(), names.size());
  std::vector<std::string> sorted = listed;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_NE(listed, sorted) << "this file system lists the folders by name; the test cannot tell the orders apart";

  TDirInfoRecArr infos;
  GetSubFolderInfos(infos, P("top"));
  std::vector<std::string> got;
  for (const TDirInfoRec& r : infos) {
    got.push_back(r.Name);
    EXPECT_EQ(r.Path, P("top/" + r.Name));
  }
  EXPECT_EQ(got, listed);
}

TEST_F(FileFuncs, FolderStatistics) {
  int32_t files = -1, folders = -1, depth = -1;
  int64_t size = -1;
  fs::create_directories(P("empty"));
  EXPECT_TRUE(GetFolderStats(P("empty"), files, folders, size, depth, true, false));
  EXPECT_EQ(files + folders + depth, 0);
  EXPECT_EQ(size, 0);
  EXPECT_FALSE(GetFolderStats(P("missing"), files, folders, size, depth, true, true));
  EXPECT_EQ(files + folders + depth, 0);

  Write("one/ten.txt", "0123456789");
  fs::create_directories(P("one/sub"));
  for (bool rec : {false, true}) {
    EXPECT_TRUE(GetFolderStats(P("one"), files, folders, size, depth, rec, false));
    EXPECT_EQ(files, 1);
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(depth, 1);
  }

  // tree: t/{f1(3), .h/{g(4)}, a/{b/{c/{f(5)}}}, link -> a}
  Write("t/f1", "abc");
  Write("t/.h/g", "abcd");
  Write("t/a/b/c/f", "abcde");
  fs::create_directory_symlink(P("t/a"), P("t/link"));
  fs::create_symlink(P("t/f1"), P("t/flink"));
  EXPECT_TRUE(GetFolderStats(P("t"), files, folders, size, depth, true, false));
  EXPECT_EQ(files, 2);
  EXPECT_EQ(folders, 3);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(depth, 3);
  EXPECT_TRUE(GetFolderStats(P("t"), files, folders, size, depth, true, true));
  EXPECT_EQ(files, 3);
  EXPECT_EQ(folders, 4);
  EXPECT_EQ(size, 12);
  EXPECT_TRUE(GetFolderStats(P("t"), files, folders, size, depth, false, true));
  EXPECT_EQ(files, 1);
  EXPECT_EQ(folders, 2);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(depth, 1);

  int32_t filesAll, filesTop, foldersAll, foldersTop;
  int64_t sizeAll, sizeTop;
  EXPECT_TRUE(GetFolderStatsEx(P("t"), filesAll, filesTop, foldersAll, foldersTop, sizeAll, sizeTop, depth, true));
  EXPECT_EQ(filesAll, 3);
  EXPECT_EQ(filesTop, 1);
  EXPECT_EQ(foldersAll, 4);
  EXPECT_EQ(foldersTop, 2);
  EXPECT_EQ(sizeAll, 12);
  EXPECT_EQ(sizeTop, 3);
  EXPECT_EQ(depth, 3);
  EXPECT_FALSE(GetFolderStatsEx(P("missing"), filesAll, filesTop, foldersAll, foldersTop, sizeAll, sizeTop, depth,
                                true));
  EXPECT_EQ(filesAll + filesTop + foldersAll + foldersTop + depth, 0);
}


// Runs ABody in a forked child and gives its exit code (-1 when it did not
// end normally). The child leaves with _exit, so nothing of the test runner
// runs twice.
int RunInChild(const std::function<int()>& ABody) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(ABody());
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A child that gives up root for the unprivileged user 65534 first, so that
// file permissions bind it (CI runs as root). 100 + errno when the switch fails.
int RunUnprivileged(const std::function<int()>& ABody) {
  return RunInChild([&ABody] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 100;
    return ABody();
  });
}

// A real folder is counted once however many ways reach it. Symbolic links
// are not followed, so only a bind mount reaches a folder twice: in a child
// with a private mount namespace (root, as CI runs), the folder "shared" is
// mounted at two places, and the top folder is mounted inside itself (a
// loop). Each folder is counted once: without the record of visited folders
// the file of "shared" counted twice and the loop was walked a thousand
// levels deep.
TEST_F(FileFuncs, FolderStatisticsCountAFolderReachedByBindMountsOnce) {
  Write("top/one.txt", "123");
  Write("shared/s.txt", "12345");
  for (const char* d : {"top/a", "top/b", "top/loop"}) fs::create_directories(P(d));
  const int code = RunInChild([&] {
    alarm(30);
    if (unshare(CLONE_NEWNS) != 0) return 80;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 81;
    if (mount(P("shared").c_str(), P("top/a").c_str(), nullptr, MS_BIND, nullptr) != 0) return 82;
    if (mount(P("shared").c_str(), P("top/b").c_str(), nullptr, MS_BIND, nullptr) != 0) return 82;
    if (mount(P("top").c_str(), P("top/loop").c_str(), nullptr, MS_BIND, nullptr) != 0) return 82;
    int32_t files = -1, folders = -1, depth = -1;
    int64_t size = -1;
    if (!GetFolderStats(P("top"), files, folders, size, depth, true, false)) return 83;
    // one.txt and s.txt; "a" (or "b", whichever is listed first); the loop
    // is the top folder itself and not entered.
    if (files != 2 || size != 8) return 84;
    if (folders != 1 || depth != 1) return 85;
    int32_t filesAll, filesTop, foldersAll, foldersTop;
    int64_t sizeAll, sizeTop;
    if (!GetFolderStatsEx(P("top"), filesAll, filesTop, foldersAll, foldersTop, sizeAll, sizeTop, depth, false))
      return 83;
    if (filesAll != 2 || sizeAll != 8 || foldersAll != 1 || foldersTop != 3) return 86;
    return 0;
  });
  EXPECT_EQ(code, 0) << "-1: the child hung or crashed; 80-82: no private bind mounts (needs root); 83: the "
                        "statistics failed; 84: files or size counted twice; 85: a folder counted twice or the "
                        "loop walked; 86: the same in the detailed statistics";
}

// A source that is no regular file is refused with its reason, without
// waiting for a pipe's writer or reading a device without end. Each copy runs
// in a child with a 30 s alarm (a hang ends there) that writes into a small
// private file system (an endless copy ends there).
TEST_F(FileFuncs, CopyRefusesASourceThatIsNoRegularFile) {
  ASSERT_EQ(mkfifo(P("pipe").c_str(), 0600), 0);
  const std::string mnt = P("small");
  fs::create_directories(mnt);
  for (const std::string& source : {P("pipe"), std::string("/dev/null"), std::string("/dev/zero")}) {
    SCOPED_TRACE(source);
    const int code = RunInChild([&] {
      alarm(30);
      if (unshare(CLONE_NEWNS) != 0) return 80;
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 81;
      if (mount("vxsmall", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) return 82;
      if (CopyFileWithFlags(source, mnt + "/quiet", false, 0)) return 83;
      try {
        CopyFileWithFlags(source, mnt + "/raised", true, 0);
        return 84;
      } catch (const EFOpenError& e) {
        if (std::string(e.what()) != "Unable to open file \"" + source + "\": Not a regular file") return 85;
      } catch (...) {
        return 86;
      }
      if (fs::exists(mnt + "/quiet") || fs::exists(mnt + "/raised")) return 87;
      return 0;
    });
    EXPECT_EQ(code, 0) << "-1: the child hung or crashed; 80-82: no private tmpfs (needs root); 83: the copy "
                          "claimed success; 84: nothing raised; 85: another message; 86: another exception; "
                          "87: a target was made";
  }
}

TEST_F(FileFuncs, SaveFileBytesReplacesTheFileAndKeepsItsPermissions) {
  Write("t.txt", "old content");
  fs::permissions(P("t.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  int error = -1;
  ClearFileSaveError();
  ASSERT_TRUE(SaveFileBytes(P("t.txt"), "new", error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(LastFileSaveError(), 0);
  EXPECT_EQ(Read("t.txt"), "new");
  EXPECT_EQ(fs::status(P("t.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(CountEntries(""), 1u);
  // A new file in new folders; a folder as target is refused as a folder.
  ASSERT_TRUE(SaveFileBytes(P("a/b/new.txt"), "x", error));
  EXPECT_EQ(Read("a/b/new.txt"), "x");
  EXPECT_FALSE(SaveFileBytes(P("a"), "x", error));
  EXPECT_EQ(error, EISDIR);
  EXPECT_EQ(LastFileSaveError(), EISDIR);
  // Reading: missing, a folder, a readable file.
  EXPECT_EQ(FileReadError(P("missing.txt")), ENOENT);
  EXPECT_EQ(FileReadError(P("a")), EISDIR);
  EXPECT_EQ(FileReadError(P("t.txt")), 0);
  EXPECT_EQ(SystemErrorText(ENOSPC), std::string(strerror(ENOSPC)));
}

// A file-size limit (as a full disk) fails the save with the system's reason
// before anything of the old file is touched; no temporary file is left. The
// limit is set in a child, so that it binds nothing else of the test.
TEST_F(FileFuncs, SaveUnderAFileSizeLimitGivesTheSystemsReason) {
  Write("t.txt", "old");
  const std::string big(100000, 'n');
  const int code = RunInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = 4096;
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 90;
    int error = 0;
    if (SaveFileBytes(P("t.txt"), big, error)) return 91;
    return error == EFBIG && LastFileSaveError() == EFBIG ? 0 : 92;
  });
  EXPECT_EQ(code, 0) << "91: the save claimed success; 92: another reason than EFBIG";
  EXPECT_EQ(Read("t.txt"), "old");
  EXPECT_EQ(CountEntries(""), 1u);
}

// A full file system: a small tmpfs mounted in a child with its own mount
// namespace (needs root, which CI has). The save fails with "No space left on
// device" and the old file stays whole.
TEST_F(FileFuncs, SaveOntoAFullFileSystemGivesTheSystemsReason) {
  const std::string mnt = P("small");
  fs::create_directories(mnt);
  const int code = RunInChild([&] {
    if (unshare(CLONE_NEWNS) != 0) return 80;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 81;
    if (mount("vxsmall", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) return 82;
    { std::ofstream(mnt + "/t.txt", std::ios::binary) << "old"; }
    // Fill the rest of the file system.
    { std::ofstream fill(mnt + "/fill", std::ios::binary);
      const std::string chunk(4096, 'f');
      for (int i = 0; i < 64 && fill; ++i) fill << chunk << std::flush; }
    int error = 0;
    const bool saved = SaveFileBytes(mnt + "/t.txt", std::string(32768, 'n'), error);
    std::ifstream in(mnt + "/t.txt", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int entries = 0;
    for (auto& e : fs::directory_iterator(mnt)) (void)e, ++entries;
    if (saved) return 83;
    if (error != ENOSPC) return 84;
    if (kept != "old") return 85;
    return entries == 2 ? 0 : 86;
  });
  EXPECT_EQ(code, 0) << "80-82: no private tmpfs (needs root); 83: the save claimed success; "
                        "84: another reason than ENOSPC; 85: the old file changed; 86: a file was left";
}

// A writable file in a folder the user cannot write to: no temporary file can
// be made beside it, so the file is written in place, and the result is real,
// also when a writer makes the file under a name of its own
// (SaveFileThroughTemporary, which used to fail there). A file the user
// cannot write fails with "Permission denied". As root, in a child that has
// given up root.
TEST_F(FileFuncs, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
  Write("ro/mine.txt", "old content that is longer");
  Write("ro/export.csv", "old content that is longer");
  Write("ro/locked.txt", "locked");
  for (const char* f : {"ro/mine.txt", "ro/export.csv"})
    fs::permissions(P(f), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
  fs::permissions(P("ro/locked.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(P("ro"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const int code = RunUnprivileged([&] {
    if (access(P("ro").c_str(), W_OK) == 0) return 70;  // the folder must refuse
    int error = 0;
    if (!SaveFileBytes(P("ro/mine.txt"), "new", error)) return 71;
    if (SaveFileBytes(P("ro/locked.txt"), "new", error)) return 72;
    if (error != EACCES) return 73;
    std::string scratchExt;
    const auto writeTable = [&](const std::string& ATemp) {
      scratchExt = fs::path(ATemp).extension().string();
      std::ofstream out(ATemp, std::ios::binary | std::ios::trunc);
      out << "a,b\n";
      return static_cast<bool>(out.flush());
    };
    if (!SaveFileThroughTemporary(P("ro/export.csv"), writeTable)) return 74;
    if (scratchExt != ".csv") return 75;
    ClearFileSaveError();
    if (SaveFileThroughTemporary(P("ro/locked.txt"), writeTable)) return 76;
    return LastFileSaveError() == EACCES ? 0 : 77;
  });
  EXPECT_EQ(code, 0) << "70: the folder is writable; 71: the in-place save failed; 72: the locked file was "
                        "written; 73: another reason than EACCES; 74: the save through a temporary file failed; "
                        "75: the writer's file lost the extension; 76: the locked file was written through a "
                        "temporary file; 77: another reason than EACCES; 100+: could not give up root";
  EXPECT_EQ(Read("ro/mine.txt"), "new");
  EXPECT_EQ(Read("ro/export.csv"), "a,b\n");
  EXPECT_EQ(Read("ro/locked.txt"), "locked");
  EXPECT_EQ(CountEntries("ro"), 3u);

  // A write in place that cannot be finished (a file-size limit, as a full
  // disk) fails before the old content is touched: the space for the new
  // content is reserved first. Also for a writer's file copied in place.
  const std::string old = "old content that is longer";
  Write("ro/mine.txt", old);
  Write("ro/export.csv", old);
  const int limited = RunUnprivileged([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = 4096;
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 80;
    int error = 0;
    if (SaveFileBytes(P("ro/mine.txt"), std::string(100000, 'n'), error)) return 81;
    if (error != EFBIG) return 82;
    ClearFileSaveError();
    const bool copied = SaveFileThroughTemporary(P("ro/export.csv"), [](const std::string& ATemp) {
      std::ofstream out(ATemp, std::ios::binary | std::ios::trunc);
      out << std::string(3000, 'a') << std::string(3000, 'b');
      return static_cast<bool>(out.flush());
    });
    return copied ? 83 : 0;
  });
  EXPECT_EQ(limited, 0) << "80: no limit; 81: the save claimed success; 82: another reason than EFBIG; 83: the "
                           "writer's file was put in place";
  EXPECT_EQ(Read("ro/mine.txt"), old);
  EXPECT_EQ(Read("ro/export.csv"), old);
  EXPECT_EQ(CountEntries("ro"), 3u);
}

}  // namespace
