#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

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

    const auto t0 = std::chrono::steady_clock::now();
    c.Expect(!CopyFileWithFlags(P("locked.txt"), P("open/dst.txt"), false, 0), "an unreadable source fails");
    c.Expect(std::chrono::steady_clock::now() - t0 >= std::chrono::milliseconds(29),
             "the source is tried three times, 10 ms apart");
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
  EXPECT_EQ(infos[0].Name, "a");
  EXPECT_EQ(infos[0].Path, P("top/a"));
  EXPECT_FALSE(infos[0].HasSubFolders);
  EXPECT_EQ(infos[1].Name, "b");
  EXPECT_TRUE(infos[1].HasSubFolders);
  GetSubFolderInfos(infos, P("nothing"));
  EXPECT_TRUE(infos.empty());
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

}  // namespace
