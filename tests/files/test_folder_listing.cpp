// The folder listing under the folder tree: hidden folders, links back up
// the tree, special files, unreadable folders, and the path arithmetic that
// opens the tree down to a folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "VxUnprivileged.h"
#include "QNKBasic.h"
#include "view/QNKFolderListing.h"

namespace fs = std::filesystem;

namespace {

class FolderListingTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("vx_folderlist_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "alpha");
    fs::create_directories(root_ / "beta" / "inner");
    fs::create_directories(root_ / "beta" / ".secret");
    fs::create_directories(root_ / ".hidden" / "x");
    fs::create_directories(root_ / "deep" / "down");
    fs::create_directories(root_ / "locked" / "kid");
    fs::create_directories(root_ / "onlyhidden" / ".h");
    std::ofstream(root_ / "file.txt") << "x";
    // A link to a sibling is an ordinary folder; links back to the root or
    // to the listed folder itself are loops.
    fs::create_directory_symlink(root_ / "beta", root_ / "tobeta");
    fs::create_directory_symlink(root_, root_ / "deep" / "down" / "up");
    fs::create_directory_symlink(root_ / "deep", root_ / "deep" / "self");
    fs::create_symlink(root_ / "missing", root_ / "dangling");
    ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((root_ / "alpha" / "pipe").c_str(), 0600), 0);
    fs::permissions(root_ / "locked", fs::perms::none);
  }
  void TearDown() override {
    fs::permissions(root_ / "locked", fs::perms::owner_all);
    fs::remove_all(root_);
  }
  std::string P(const std::string& ARel = "") const { return ARel.empty() ? root_.string() : (root_ / ARel).string(); }
  fs::path root_;
};

std::vector<std::string> Names(const TTreeFolderRecArr& A) {
  std::vector<std::string> n;
  for (const auto& r : A) n.push_back(r.Name);
  return n;
}

const TTreeFolderRec* Find(const TTreeFolderRecArr& A, const std::string& AName) {
  for (const auto& r : A)
    if (r.Name == AName) return &r;
  return nullptr;
}

// The folders (links to folders too) in the order the system lists them, as
// Python's os.listdir gives them (both read the directory in its order).
std::vector<std::string> PythonListedFolders(const std::string& AFolder, bool AHidden) {
  const std::string out = testing::TempDir() + "vx_listdir.txt";
  const std::string cmd = "/usr/bin/python3 -c \"import os,sys; p=sys.argv[1]; "
                          "print('\\n'.join(n for n in os.listdir(p) if os.path.isdir(os.path.join(p,n)) and "
                          "(sys.argv[2]=='1' or not n.startswith('.'))))\" '" +
                          AFolder + "' " + (AHidden ? "1" : "0") + " > '" + out + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(out);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.push_back(line);
  std::remove(out.c_str());
  return names;
}

TEST_F(FolderListingTest, ListsFoldersAndLinksInTheSystemsOrderWithoutFilesOrPipes) {
  const TTreeFolderRecArr list = ListTreeSubFolders(P(), FolderIdsOfPath(P()), false);
  std::vector<std::string> names = Names(list);
  EXPECT_EQ(names, PythonListedFolders(P(), false)) << "not sorted: the order of the listing";
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta", "deep", "locked", "onlyhidden", "tobeta"}));
  EXPECT_EQ(Names(ListTreeSubFolders(P(), FolderIdsOfPath(P()), true)), PythonListedFolders(P(), true));
  EXPECT_FALSE(Find(list, "alpha")->HasSubFolders);  // a pipe is no folder
  EXPECT_TRUE(Find(list, "beta")->HasSubFolders);
  EXPECT_TRUE(Find(list, "tobeta")->HasSubFolders);  // followed
  EXPECT_FALSE(Find(list, "tobeta")->IsLoop);
  EXPECT_FALSE(Find(list, "onlyhidden")->HasSubFolders);  // its only sub-folder is hidden
  EXPECT_EQ(Find(list, "beta")->Path, P("beta"));

  const TTreeFolderRecArr all = ListTreeSubFolders(P(), FolderIdsOfPath(P()), true);
  ASSERT_NE(Find(all, ".hidden"), nullptr);
  EXPECT_TRUE(Find(all, ".hidden")->HasSubFolders);
  EXPECT_TRUE(Find(all, "onlyhidden")->HasSubFolders);
}

TEST_F(FolderListingTest, LinksBackUpTheTreeAreLeavesThatNeverOpen) {
  // deep/down/up points at the root, deep/self at deep itself.
  const TTreeFolderRecArr down = ListTreeSubFolders(P("deep/down"), FolderIdsOfPath(P("deep/down")), false);
  ASSERT_EQ(Names(down), (std::vector<std::string>{"up"}));
  EXPECT_TRUE(down[0].IsLoop);
  EXPECT_FALSE(down[0].HasSubFolders);

  const TTreeFolderRecArr deep = ListTreeSubFolders(P("deep"), FolderIdsOfPath(P("deep")), false);
  ASSERT_NE(Find(deep, "self"), nullptr);
  EXPECT_TRUE(Find(deep, "self")->IsLoop);
  EXPECT_FALSE(Find(deep, "down")->IsLoop);
  EXPECT_TRUE(Find(deep, "down")->HasSubFolders);  // "up" is a folder entry

  // Walking the links by hand goes no deeper than one round: the root seen
  // again through deep/down/up lists deep/down/up as a loop once more.
  const std::string again = P("deep/down/up/deep/down");
  const TTreeFolderRecArr second = ListTreeSubFolders(again, FolderIdsOfPath(again), false);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_TRUE(second[0].IsLoop);
}

TEST_F(FolderListingTest, UnreadableFolderListsNothing) {
  // Root reads every folder, so the listing runs in a child that gave up
  // its rights.
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              c.Expect(!ListTreeSubFolders(P(), FolderIdsOfPath(P()), false).empty(), "the open root lists");
              c.Expect(ListTreeSubFolders(P("locked"), FolderIdsOfPath(P("locked")), false).empty(),
                       "the locked folder lists nothing");
              c.Expect(!FolderHasSubFolder(P("locked"), false), "the locked folder has no sub-folder");
            }),
            "");
}

TEST_F(FolderListingTest, MissingFolderAndFileListNothing) {
  EXPECT_TRUE(ListTreeSubFolders(P("nothere"), {}, false).empty());
  EXPECT_TRUE(ListTreeSubFolders(P("file.txt"), {}, false).empty());
  EXPECT_TRUE(ListTreeSubFolders(P("pipe"), {}, false).empty());
  EXPECT_FALSE(FolderHasSubFolder(P("pipe"), false));
}

TEST(FolderPaths, ExpandFolderPath) {
  ::setenv("HOME", "/home/tester", 1);
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/", "/"},           {"/usr/", "/usr"},         {"//usr//share/", "/usr/share"},
      {"/a/./b/../c", "/a/c"}, {"/..", "/"},          {"~", "/home/tester"},
      {"~/docs", "/home/tester/docs"}, {"/x/~y", "/x/~y"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandFolderPath(c.in), c.out) << c.in;
  char* cwd = ::getcwd(nullptr, 0);
  EXPECT_EQ(ExpandFolderPath("rel"), ExpandFolderPath(std::string(cwd) + "/rel"));
  std::free(cwd);
}

TEST(FolderPaths, SplitPathBelowRoot) {
  using V = std::vector<std::string>;
  const struct {
    const char* root;
    const char* path;
    bool ok;
    V parts;
  } cases[] = {
      {"/", "/", true, {}},
      {"/", "/usr/share", true, {"usr", "share"}},
      {"/", "/usr/share/", true, {"usr", "share"}},
      {"/usr", "/usr", true, {}},
      {"/usr/", "/usr/share/doc", true, {"share", "doc"}},
      {"/usr", "/usrx/share", false, {}},
      {"/usr", "/", false, {}},
      {"/usr", "/usr/../etc", false, {}},
  };
  for (const auto& c : cases) {
    V parts{"stale"};
    EXPECT_EQ(SplitPathBelowRoot(c.root, c.path, parts), c.ok) << c.root << " " << c.path;
    if (c.ok) {
      EXPECT_EQ(parts, c.parts) << c.root << " " << c.path;
    }
  }
}

}  // namespace

// Folder names of characters of two, three and four bytes and a no-break
// space, as whole names, next to ASCII, after "~" and around "." and "..":
// the paths expand and split below a root as the same paths with an ASCII
// letter in their place (one that neither the home nor the working folder
// holds), and give the identity of each real folder.
TEST_F(FolderListingTest, ByteCutTableCharactersInEveryFolderName) {
  const std::vector<std::string> paths = {"/Q/QQ/Q", "Q/../QQ/./Q", "~/Q", "~Q/Q", "/Q//QQ/", "/Qa/Q"};
  for (const std::string x : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"}) {
    SCOPED_TRACE(x);
    const auto q = [&](const std::string& s) { return StrReplace(s, "Q", x); };
    for (const std::string& p : paths) EXPECT_EQ(ExpandFolderPath(q(p)), q(ExpandFolderPath(p))) << p;

    std::vector<std::string> parts, asciiParts;
    for (const auto& [rootText, pathText] : {std::pair{"/Q", "/Q/QQ/Q"}, std::pair{"/Q", "/QQ/Q"},
                                             std::pair{"/Q/QQ", "/Q/QQ"}, std::pair{"/", "/Q/Q"},
                                             std::pair{"/Q", "/Qa"}}) {
      const bool asciiInside = SplitPathBelowRoot(rootText, pathText, asciiParts);
      EXPECT_EQ(SplitPathBelowRoot(q(rootText), q(pathText), parts), asciiInside) << pathText;
      for (std::string& a : asciiParts) a = q(a);
      EXPECT_EQ(parts, asciiParts) << pathText;
    }

    const fs::path folder = root_ / x / (x + x) / ("a" + x);
    fs::create_directories(folder);
    const TFolderIds ids = FolderIdsOfPath(folder.string());
    const TFolderIds rootIds = FolderIdsOfPath(root_.string());
    ASSERT_EQ(ids.size(), rootIds.size() + 3);
    TFolderId last;
    ASSERT_TRUE(GetFolderId(folder.string(), last));
    EXPECT_TRUE(ids.back() == last);
  }
}
