#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "QNKFileFinderObjects.h"
#include "QNKFileFuncs.h"
#include "QNKRegExprFuncs.h"
#include "VxUnprivileged.h"

namespace fs = std::filesystem;

namespace {

class FileFinderTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("vx_finder_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "sub" / "deep");
    fs::create_directories(root_ / ".hiddendir");
    Write("a.txt", "hello\n");
    Write("b.JPG", std::string(300, 'x'));
    Write("c.bin", std::string("ab\0\1cd", 6));
    Write("report.doc", "r");
    Write(".hidden.txt", "h");
    Write("sub/d.txt", "1234567890");
    Write("sub/deep/e.jpg", "jj");
    Write(".hiddendir/f.txt", "f");
  }
  // rm also removes folders nested beyond what a path reaches.
  void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + root_.string() + "'").c_str()), 0); }
  void Write(const std::string& ARel, const std::string& AData) {
    std::ofstream(root_ / ARel, std::ios::binary) << AData;
  }
  std::string R(const std::string& ARel = "") const { return (root_ / ARel).string(); }
  fs::path root_;
};

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST_F(FileFinderTest, MissingRootIsFalseWithoutEvents) {
  TFileFinderObj f(R("nope"), true);
  int events = 0;
  f.OnSearchFolder = [&](TFileFinderObj*, const std::string&, int, int, int, int) { ++events; };
  EXPECT_FALSE(f.Search());
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(f.FoundFiles.empty());
}

// What cannot be read is reported, not passed over (run as the user nobody,
// as root reads everything): a file the content test cannot read ends the
// search with its reason (it used to pass as text), and so does a root
// folder that cannot be listed (it used to give true with nothing found). A
// sub-folder that cannot be listed gives no entries and the walk goes on.
TEST_F(FileFinderTest, UnreadableContentAndRootAreReported) {
  Write("locked.txt", "text");
  ::chmod(R("locked.txt").c_str(), 0);
  fs::create_directories(root_ / "closed");
  Write("closed/inner.txt", "x");
  ::chmod(R("closed").c_str(), 0);
  VxOpenForOthers(root_);
  for (const std::string sub : {"", "sub", "sub/deep"}) VxOpenForOthers(root_ / sub);
  auto reason = [](const std::string& AWhat, const std::string& AMessage) {
    return AMessage.find("Permission denied") != std::string::npos && AMessage.find(AWhat) != std::string::npos;
  };
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              for (const bool text : {true, false}) {
                TFileFinderObj f(R(), true);
                f.OnlyTextFiles = text;
                f.OnlyBinaryFiles = !text;
                try {
                  f.Search();
                  c.Expect(false, "a content test of an unreadable file raised nothing");
                } catch (const EFOpenError& e) {
                  c.Expect(reason("locked.txt", e.what()), std::string("the reason is given: ") + e.what());
                }
                for (const auto& p : f.FoundFiles)
                  c.Expect(p.find("locked") == std::string::npos, "the unreadable file was admitted");
              }
              // Without the content test the walk ends normally; the closed
              // sub-folder adds nothing.
              TFileFinderObj all(R(), true);
              c.Expect(all.Search(), "a search without content test succeeds");
              bool inner = false, locked = false;
              for (const auto& p : all.FoundFiles) {
                inner |= p.find("inner.txt") != std::string::npos;
                locked |= p.find("locked.txt") != std::string::npos;
              }
              c.Expect(!inner && locked, "the closed folder gives nothing, the locked file is listed");
              // The closed folder as root: the search fails with its reason,
              // before any event.
              TFileFinderObj closed(R("closed"), true);
              int events = 0;
              closed.OnSearchFolder = [&](TFileFinderObj*, const std::string&, int, int, int, int) { ++events; };
              try {
                closed.Search();
                c.Expect(false, "a root folder that cannot be listed raised nothing");
              } catch (const EFOpenError& e) {
                c.Expect(reason("closed", e.what()), std::string("the reason is given: ") + e.what());
              }
              c.Expect(events == 0, "no event for a root that cannot be listed");
            }),
            "");
  ::chmod(R("closed").c_str(), 0755);
}

TEST_F(FileFinderTest, FindsAllVisibleFilesRecursively) {
  TFileFinderObj f(R(), true);
  ASSERT_TRUE(f.Search());
  EXPECT_EQ(Sorted(f.FoundFiles), Sorted({R("a.txt"), R("b.JPG"), R("c.bin"), R("report.doc"), R("sub/d.txt"),
                                          R("sub/deep/e.jpg")}));
  EXPECT_EQ(f.TotalSize, 6 + 300 + 6 + 1 + 10 + 2);
  ASSERT_EQ(f.FoundFileRecs.size(), 6u);
  for (const auto& r : f.FoundFileRecs) {
    EXPECT_EQ(r.Folder + fs::path(r.FullPath).filename().string(), r.FullPath);
    EXPECT_EQ(r.BaseName, fs::path(r.FullPath).stem().string());
    EXPECT_GT(r.DateTime, 40000.0);  // after the year 2009
  }
  // Hits add up over several searches.
  f.SearchSubFolders = false;
  f.RootFolder = R("sub");
  ASSERT_TRUE(f.Search());
  EXPECT_EQ(f.FoundFiles.size(), 7u);

  TFileFinderObj h(R(), true);
  h.IncludeHidden = true;
  h.StoreRecords = false;
  ASSERT_TRUE(h.Search());
  EXPECT_EQ(h.FoundFiles.size(), 8u);
  EXPECT_TRUE(h.FoundFileRecs.empty());
}

// A name the filter's expression cannot test in its steps is found (it could
// not be tested) and reported with the engine's message; the other names are
// still tested.
TEST_F(FileFinderTest, NameFilterThatRunsOutOfStepsReportsTheName) {
  const std::string slow = std::string(30, 'a') + ".txt";
  Write(slow, "s");
  SetRegExCallStepBudget(2000);
  TFileFinderObj f(R(), false);
  f.NameFilter->SetFilter("^(a|aa)*[0-9]$|^rep", true, true, false);
  std::vector<std::string> reported;
  f.OnNameFilterRanOut = [&](TFileFinderObj*, const std::string& APath, const std::string& AText) {
    reported.push_back(APath);
    EXPECT_FALSE(AText.empty());
  };
  ASSERT_TRUE(f.Search());
  SetRegExCallStepBudget(0);
  EXPECT_EQ(Sorted(f.FoundFiles), Sorted({R(slow), R("report.doc")}));
  EXPECT_EQ(reported, (std::vector<std::string>{R(slow)}));
  EXPECT_EQ(f.NameFilterUndecided, 1);
  EXPECT_FALSE(f.NameFilterError.empty());
  // The next search starts without the old report.
  f.NameFilter->SetFilter("^rep", true, true, false);
  ASSERT_TRUE(f.Search());
  EXPECT_EQ(f.NameFilterUndecided, 0);
  EXPECT_TRUE(f.NameFilterError.empty());
  // The filter alone: the name is allowed, and the call says it ran out.
  SetRegExCallStepBudget(2000);
  TFileNameFilterObj n("^(a|aa)*[0-9]$", true, true, false);
  EXPECT_TRUE(n.IsFileNameAllowed(slow));
  EXPECT_TRUE(n.LastCallRanOut());
  EXPECT_FALSE(n.IsFileNameAllowed("bbb.txt"));
  EXPECT_FALSE(n.LastCallRanOut());
  n.FilterInverse = true;
  EXPECT_TRUE(n.IsFileNameAllowed(slow));
  EXPECT_TRUE(n.LastCallRanOut());
  SetRegExCallStepBudget(0);
}

TEST_F(FileFinderTest, FiltersAndContentTests) {
  TFileFinderObj f(R(), true);
  f.ExtensionFilter->SetFilterExtensions("jpg");
  ASSERT_TRUE(f.Search());
  EXPECT_EQ(Sorted(f.FoundFiles), Sorted({R("b.JPG"), R("sub/deep/e.jpg")}));

  TFileFinderObj n(R(), true);
  n.NameFilter->SetFilterStr("rep*");
  ASSERT_TRUE(n.Search());
  EXPECT_EQ(n.FoundFiles, (TStrArray{R("report.doc")}));

  TFileFinderObj t(R(), false);
  t.OnlyBinaryFiles = true;
  ASSERT_TRUE(t.Search());
  EXPECT_EQ(t.FoundFiles, (TStrArray{R("c.bin")}));
  TFileFinderObj both(R(), false);
  both.OnlyBinaryFiles = both.OnlyTextFiles = true;
  ASSERT_TRUE(both.Search());
  EXPECT_TRUE(both.FoundFiles.empty());

  // A category filter alone has no effect: the extension test is skipped
  // while the filter has no list.
  TFileFinderObj c(R(), true);
  c.ExtensionFilter->SetFilterFileType("image");
  ASSERT_TRUE(c.Search());
  EXPECT_EQ(c.FoundFiles.size(), 6u);
  TFileFinderObj c2(R(), true);
  c2.ExtensionFilter->SetFilterFileType("image");
  c2.ExtensionFilter->SetFilterExtensions("-doc");
  ASSERT_TRUE(c2.Search());
  EXPECT_EQ(Sorted(c2.FoundFiles), Sorted({R("b.JPG"), R("sub/deep/e.jpg")}));
}

TEST_F(FileFinderTest, EventOrderFoldersAndCancel) {
  TFileFinderObj f(R(), true);
  f.AddFolders = true;
  std::vector<std::string> log;
  f.OnSearchFolder = [&](TFileFinderObj*, const std::string& d, int, int, int, int) { log.push_back("S " + d); };
  f.OnFound = [&](TFileFinderObj*, const std::string& p, int, int, int, int, bool dir) {
    log.push_back(std::string(dir ? "D " : "F ") + p);
  };
  int infos = 0, recs = 0;
  f.OnFoundInfo = [&](TFileFinderObj*, const std::string&, int64_t, TDateTime, int, int, int, int, int, bool) {
    ++infos;
  };
  f.OnFoundSearchRec = [&](TFileFinderObj*, const std::string&, TFileFinderSearchRec& r, int, int, int, int, int,
                           bool) { ++recs; EXPECT_FALSE(r.Name.empty()); };
  f.OnEntryDone = [&](TFileFinderObj*, const std::string&, const std::string& p, int, int, int, int) {
    log.push_back("E " + p);
  };
  ASSERT_TRUE(f.Search());
  EXPECT_EQ(Sorted(f.FoundFolders), Sorted({R("sub"), R("sub/deep")}));
  EXPECT_EQ(infos, 8);
  EXPECT_EQ(recs, 8);
  auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
  EXPECT_EQ(pos("S " + R()), 0);
  EXPECT_LT(pos("D " + R("sub")), pos("S " + R("sub") + "/"));
  EXPECT_LT(pos("S " + R("sub") + "/"), pos("F " + R("sub/d.txt")));
  EXPECT_GT(pos("E " + R("sub")), pos("E " + R("sub/deep/e.jpg")));

  TFileFinderObj c(R(), true);
  int hits = 0;
  c.OnFound = [&](TFileFinderObj* s, const std::string&, int, int, int, int, bool) {
    ++hits;
    s->Cancel = true;
  };
  ASSERT_TRUE(c.Search());
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(c.FoundFiles.size(), 1u);
}

TEST_F(FileFinderTest, SortingAndSelectionByFolderAndExt) {
  TFileFinderObj f(R(), true);
  f.SortBySize = true;
  f.SortByFolder = false;
  f.SortAscending = false;
  ASSERT_TRUE(f.Search());
  ASSERT_EQ(f.FoundFiles.size(), 6u);
  EXPECT_EQ(f.FoundFiles[0], R("b.JPG"));
  EXPECT_EQ(f.FoundFiles[1], R("sub/d.txt"));
  EXPECT_EQ(f.FoundFiles.back(), R("report.doc"));

  TFileFinderObj g(R(), true);
  g.SortByName = true;  // folder first, then base name, upper-cased
  ASSERT_TRUE(g.Search());
  EXPECT_EQ(g.FoundFiles, (TStrArray{R("a.txt"), R("b.JPG"), R("c.bin"), R("report.doc"), R("sub/d.txt"),
                                     R("sub/deep/e.jpg")}));
  TStrArray sel;
  g.GetFoundFilesByFolderAndExt(sel, R("sub"), "txt");
  EXPECT_EQ(sel, (TStrArray{R("sub/d.txt")}));
  g.GetFoundFilesByFolderAndExt(sel, R(), "jpg");
  EXPECT_EQ(sel, (TStrArray{R("sub/deep/e.jpg")}));  // exact, case-sensitive
  g.GetFoundFilesByFolderAndExt(sel, "", "txt");
  EXPECT_TRUE(sel.empty());
}

TEST_F(FileFinderTest, SpecialFilesAreFoundButNeverOpenedAndLinkCyclesEnd) {
  fs::create_directory_symlink(root_, root_ / "sub" / "loop");
  ASSERT_EQ(::mkfifo((root_ / "pipe.txt").c_str(), 0600), 0);
  fs::create_symlink(root_ / "gone.txt", root_ / "broken.txt");
  fs::create_symlink("/dev/null", root_ / "device.txt");
  const std::vector<std::string> special = {R("pipe.txt"), R("broken.txt"), R("device.txt")};
  // Without a content test, FIFOs, devices and dangling links are files like
  // any other: counted, found, reported.
  {
    TFileFinderObj f(R(), false);
    std::vector<std::string> reported;
    f.OnFound = [&](TFileFinderObj*, const std::string& p, int, int, int, int, bool folder) {
      if (!folder) reported.push_back(p);
    };
    int searched = 0;
    f.OnEntryDone = [&](TFileFinderObj*, const std::string&, const std::string&, int, int s, int, int) {
      searched = s;
    };
    ASSERT_TRUE(f.Search());
    EXPECT_EQ(Sorted(f.FoundFiles),
              Sorted({R("a.txt"), R("b.JPG"), R("c.bin"), R("report.doc"), special[0], special[1], special[2]}));
    EXPECT_EQ(Sorted(reported), Sorted(f.FoundFiles));
    EXPECT_EQ(searched, 7);
    EXPECT_EQ(f.FoundFileRecs.size(), 7u);
  }
  // With a content test they are never opened (the pipe has no writer: a
  // read would block the walk) and pass neither test; the walk ends in
  // spite of the link cycle.
  for (bool text : {true, false}) {
    TFileFinderObj f(R(), true);
    (text ? f.OnlyTextFiles : f.OnlyBinaryFiles) = true;
    ASSERT_TRUE(f.Search());
    if (text)
      EXPECT_EQ(f.FoundFiles.size(), 5u);  // every regular file but c.bin
    else
      EXPECT_EQ(f.FoundFiles, (TStrArray{R("c.bin")}));
  }
}

// Folders that link to each other: each real folder is entered once and each
// file found once, its size counted once, by the finder and by the folder
// statistics. The walk used to stop only at a folder of the current path:
// 6 such folders were entered 1,957 times, and a file reached through two
// links was found three times.
TEST_F(FileFinderTest, FoldersLinkedToEachOtherAreWalkedOnce) {
  const int n = 6;
  const fs::path top = root_ / "linked";
  for (int i = 0; i < n; ++i) {
    fs::create_directories(top / ("f" + std::to_string(i)));
    std::ofstream(top / ("f" + std::to_string(i)) / "x.txt") << std::string(10 + i, 'x');
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) fs::create_directory_symlink(top / ("f" + std::to_string(j)), top / ("f" + std::to_string(i)) / ("to" + std::to_string(j)));
  for (const bool folders : {false, true}) {
    SCOPED_TRACE(folders ? "files and folders" : "files");
    TFileFinderObj f(top.string(), true);
    f.AddFolders = folders;
    int entered = 0;
    f.OnSearchFolder = [&](TFileFinderObj*, const std::string&, int, int, int, int) { ++entered; };
    ASSERT_TRUE(f.Search());
    EXPECT_EQ(entered, n + 1) << "the top folder and each linked folder once";
    ASSERT_EQ(f.FoundFiles.size(), size_t(n)) << "each file once";
    std::set<std::string> real;
    for (const auto& p : f.FoundFiles) real.insert(fs::canonical(p).string());
    EXPECT_EQ(real.size(), size_t(n)) << "no file twice under another name";
    EXPECT_EQ(f.TotalSize, int64_t(n * 10 + n * (n - 1) / 2));
    EXPECT_EQ(f.FoundFolders.size(), folders ? size_t(n) : 0u);
  }
  int32_t filesAll = 0, filesTop = 0, foldersAll = 0, foldersTop = 0, depth = 0;
  int64_t sizeAll = 0, sizeTop = 0;
  ASSERT_TRUE(GetFolderStatsEx(top.string(), filesAll, filesTop, foldersAll, foldersTop, sizeAll, sizeTop, depth, false));
  EXPECT_EQ(filesAll, n);
  EXPECT_EQ(foldersAll, n);
  EXPECT_EQ(sizeAll, int64_t(n * 10 + n * (n - 1) / 2));
}

// Links to folders beside the folders they name, and to folders elsewhere:
// each file is found once, under its real path where the real path lies in
// the searched tree, under a link's path where only a link reaches it. The
// walk entered a folder by whichever path the listing gave first: a link
// listed before its folder hid the folder, whose files came under the
// link's path only. (Ten link-and-folder pairs are made, half of the links
// before their folders, so that in any listing order some link comes first.)
TEST_F(FileFinderTest, LinksToFoldersNeverHideTheRealFolders) {
  const fs::path top = root_ / "links";
  const fs::path outside = root_ / "outside";
  fs::create_directories(top);
  std::vector<std::string> want;
  for (int i = 0; i < 10; ++i) {
    const std::string n = "docs" + std::to_string(i);
    const auto folder = [&] {
      fs::create_directories(top / n);
      std::ofstream(top / n / "f.txt") << "f";
    };
    if (i % 2 == 0) {
      fs::create_directory_symlink(top / n, top / (n + "-link"));
      folder();
    } else {
      folder();
      fs::create_directory_symlink(top / n, top / (n + "-link"));
    }
    want.push_back((top / n / "f.txt").string());
  }
  // A link to a folder deeper down, listed beside its real path's first folder.
  fs::create_directories(top / "z" / "deep");
  std::ofstream(top / "z" / "deep" / "g.txt") << "g";
  fs::create_directory_symlink(top / "z" / "deep", top / "a-link");
  want.push_back((top / "z" / "deep" / "g.txt").string());
  // A link to a folder outside the tree: only the link reaches it.
  fs::create_directories(outside / "x" / "y");
  std::ofstream(outside / "x" / "h.txt") << "h";
  std::ofstream(outside / "x" / "y" / "k.txt") << "k";
  fs::create_directory_symlink(outside / "x", top / "out-link");
  // A second link to a folder inside the first one's: its files once.
  fs::create_directory_symlink(outside / "x" / "y", top / "out-y-link");
  for (const bool folders : {false, true}) {
    SCOPED_TRACE(folders ? "files and folders" : "files");
    TFileFinderObj f(top.string(), true);
    f.AddFolders = folders;
    std::vector<std::string> entered;
    f.OnSearchFolder = [&](TFileFinderObj*, const std::string& AFolder, int, int, int, int) { entered.push_back(AFolder); };
    ASSERT_TRUE(f.Search());
    std::vector<std::string> inside, fromOutside;
    for (const auto& p : f.FoundFiles) (p.find("/out-") != std::string::npos ? fromOutside : inside).push_back(p);
    EXPECT_EQ(Sorted(inside), Sorted(want));
    // h.txt under the one link that reaches it; k.txt once, under either link.
    std::set<std::string> real;
    for (const auto& p : fromOutside) real.insert(fs::canonical(p).string());
    EXPECT_EQ(fromOutside.size(), 2u) << testing::PrintToString(fromOutside);
    EXPECT_EQ(real, (std::set<std::string>{fs::canonical(outside / "x" / "h.txt").string(),
                                           fs::canonical(outside / "x" / "y" / "k.txt").string()}));
    EXPECT_TRUE(std::count(f.FoundFiles.begin(), f.FoundFiles.end(), (top / "out-link" / "h.txt").string()));
    // Each real folder entered once, by its real path where it has one.
    std::set<std::string> seen;
    for (const auto& e : entered) EXPECT_TRUE(seen.insert(fs::canonical(e).string()).second) << e << " entered again";
    for (int i = 0; i < 10; ++i)
      EXPECT_TRUE(std::count(entered.begin(), entered.end(), (top / ("docs" + std::to_string(i))).string() + "/"))
          << "docs" << i << " was not entered by its own path";
    if (folders) {
      std::vector<std::string> linkFolders;
      for (const auto& p : f.FoundFolders)
        if (p.find("-link") != std::string::npos && p.find("out-") == std::string::npos) linkFolders.push_back(p);
      EXPECT_TRUE(linkFolders.empty()) << "folders found under a link beside their real path: "
                                       << testing::PrintToString(linkFolders);
    }
  }
}

// The walk goes as deep as the tree: a file 400 folders down is found. A
// chain deeper than any path the system takes (2,500 levels, made with
// paths relative to each folder) ends the walk where the paths stop,
// without running out of stack.
// A walk holds no open listing per level: with the process's limit of open
// files far below the tree's depth (as a user's limit of 1,024 lies below the
// 2,000 levels a path can reach), the file at the bottom is still found.
TEST_F(FileFinderTest, DeepTreesAreWalkedWithFewOpenFiles) {
  fs::path deep = root_ / "deep300";
  for (int i = 0; i < 300; ++i) deep /= "d";
  fs::create_directories(deep);
  std::ofstream(deep / "bottom.txt") << "b";
  int open = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) open += e.is_symlink() ? 1 : 0;
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  struct rlimit low = old;
  low.rlim_cur = static_cast<rlim_t>(open + 32);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  TFileFinderObj f(R("deep300"), true);
  const bool ok = f.Search();
  ::setrlimit(RLIMIT_NOFILE, &old);
  ASSERT_TRUE(ok);
  EXPECT_EQ(f.FoundFiles, std::vector<std::string>{(deep / "bottom.txt").string()});
}

TEST_F(FileFinderTest, DeepTreesAreWalkedToTheEndOfWhatPathsReach) {
  fs::path deep = root_ / "deep400";
  for (int i = 0; i < 400; ++i) deep /= "d";
  fs::create_directories(deep);
  std::ofstream(deep / "bottom.txt") << "b";
  TFileFinderObj f(R("deep400"), true);
  ASSERT_TRUE(f.Search());
  EXPECT_EQ(f.FoundFiles, std::vector<std::string>{(deep / "bottom.txt").string()});

  const std::string chainRoot = R("chain");
  fs::create_directories(chainRoot);
  int dir = ::open(chainRoot.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  for (int i = 0; i < 2500; ++i) {
    ASSERT_EQ(::mkdirat(dir, "c", 0700), 0);
    const int next = ::openat(dir, "c", O_RDONLY | O_DIRECTORY);
    ::close(dir);
    ASSERT_GE(next, 0);
    if (i % 100 == 0) {
      const int fd = ::openat(next, "f.txt", O_WRONLY | O_CREAT, 0600);
      ::close(fd);
    }
    dir = next;
  }
  ::close(dir);
  TFileFinderObj chain(chainRoot, true);
  ASSERT_TRUE(chain.Search());
  // Every file whose path the system takes is found: levels 1, 101, ...
  size_t reachable = 0;
  for (int level = 1; level <= 2500; level += 100)
    if (chainRoot.size() + 2 * static_cast<size_t>(level) + 6 < PATH_MAX) ++reachable;
  EXPECT_EQ(chain.FoundFiles.size(), reachable);
  EXPECT_GT(reachable, 10u);
}
