// The folder tree on a temporary folder tree: lazy children, hidden
// folders and a link loop left out, a pipe, an unreadable folder and 10,000 folders in
// one parent; opening the tree down to a path, relative paths, roots and
// multiple selection.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <wx/frame.h>

#include "../platform/VxGuiTestMain.h"
#include "DirTreeView.h"

namespace fs = std::filesystem;

namespace {

class FolderTreeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::path(testing::TempDir()) / ("vx_foldertree_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "alpha");
    fs::create_directories(root_ / "beta" / "inner" / "core");
    fs::create_directories(root_ / ".hidden" / "x");
    fs::create_directories(root_ / "loopy");
    fs::create_directory_symlink(root_, root_ / "loopy" / "back");
    fs::create_directories(root_ / "locked" / "kid");
    fs::permissions(root_ / "locked", fs::perms::none);
    fs::create_directories(root_ / "many");
    for (int i = 0; i < 10000; ++i) fs::create_directory(root_ / "many" / ("d" + std::to_string(i)));
    ::mkfifo((root_ / "alpha" / "pipe").c_str(), 0600);
    fs::create_directories(root_ / "shrink" / "last");
  }
  static void TearDownTestSuite() {
    fs::permissions(root_ / "locked", fs::perms::owner_all);
    fs::remove_all(root_);
  }
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 500));
    tree_ = new TDirTreeView(nullptr, frame_);
    tree_->SetSize(frame_->GetClientSize());
    frame_->Show();
    ASSERT_TRUE(VxWaitWindowSettled(frame_)) << "the tree's window did not come on the screen";
  }
  void TearDown() override {
    frame_->Destroy();
    VxRunPendingEvents();
  }
  static std::string P(const std::string& ARel = "") { return ARel.empty() ? root_.string() : (root_ / ARel).string(); }
  std::vector<std::string> Children(const wxTreeItemId& ANode) {
    std::vector<std::string> out;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree_->GetFirstChild(ANode, cookie); c.IsOk(); c = tree_->GetNextChild(ANode, cookie))
      out.push_back(tree_->Caption(c));
    return out;
  }
  static fs::path root_;
  wxFrame* frame_ = nullptr;
  TDirTreeView* tree_ = nullptr;
};
fs::path FolderTreeTest::root_;

TEST_F(FolderTreeTest, RootShowsVisibleFoldersLazily) {
  tree_->SetRoot(P());
  const wxTreeItemId top = tree_->GetRootItem();
  ASSERT_TRUE(top.IsOk());
  EXPECT_EQ(tree_->Caption(top), P());
  EXPECT_TRUE(tree_->IsExpanded(top));
  // Every folder but the hidden one, in the order the system lists them.
  std::vector<std::string> listed;
  for (DIR* d = ::opendir(P().c_str()); d != nullptr; d = nullptr) {
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n[0] != '.' && fs::is_directory(fs::symlink_status(root_ / n))) listed.push_back(n);
    }
    ::closedir(d);
  }
  EXPECT_EQ(Children(top), listed);
  std::vector<std::string> sorted = Children(top);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"alpha", "beta", "locked", "loopy", "many", "shrink"}));
  EXPECT_FALSE(tree_->FindChild(top, ".hidden").IsOk());
  // Children are read only when a node opens; the expander shows before.
  const wxTreeItemId many = tree_->FindChild(top, "many");
  EXPECT_TRUE(tree_->ItemHasChildren(many));
  EXPECT_EQ(tree_->GetChildrenCount(many, false), 0u);
  tree_->Expand(many);
  EXPECT_EQ(tree_->GetChildrenCount(many, false), 10000u);
  // A folder holding only a pipe has no expander and does not open.
  const wxTreeItemId alpha = tree_->FindChild(top, "alpha");
  EXPECT_FALSE(tree_->ItemHasChildren(alpha));
  tree_->Expand(alpha);
  EXPECT_FALSE(tree_->IsExpanded(alpha));
  // Every node carries the one folder picture.
  EXPECT_GE(tree_->GetItemImage(many), 0);
  EXPECT_EQ(tree_->GetItemImage(alpha), tree_->GetItemImage(many));
  // The locked folder opens for a reader with the rights (the tests may run
  // as root) and shows nothing otherwise; it never fails.
  const wxTreeItemId locked = tree_->FindChild(top, "locked");
  tree_->Expand(locked);
  EXPECT_EQ(tree_->IsExpanded(locked), ::getuid() == 0);
}

// A symbolic link to a folder is no node (here one back to the root, which
// would otherwise open without end): a folder holding only such a link has
// no expander and does not open.
TEST_F(FolderTreeTest, LinksToFoldersAreNoNodes) {
  tree_->SetRoot(P());
  const wxTreeItemId loopy = tree_->FindChild(tree_->GetRootItem(), "loopy");
  ASSERT_TRUE(loopy.IsOk());
  EXPECT_FALSE(tree_->ItemHasChildren(loopy));
  tree_->Expand(loopy);
  EXPECT_FALSE(tree_->IsExpanded(loopy));
  EXPECT_EQ(tree_->GetChildrenCount(loopy, false), 0u);
  // Nor can a path through the link be selected.
  tree_->SetPath(P("alpha"));
  tree_->SetPath(P("loopy/back/beta"));
  EXPECT_EQ(tree_->Path(), P("alpha"));
}

TEST_F(FolderTreeTest, SetPathOpensAndSelectsOnlyReachableFolders) {
  tree_->SetRoot(P());
  tree_->SetPath(P("beta/inner"));
  EXPECT_EQ(tree_->Path(), P("beta/inner"));
  const wxTreeItemId beta = tree_->FindChild(tree_->GetRootItem(), "beta");
  EXPECT_TRUE(tree_->IsExpanded(beta));
  // A relative path is taken from the root.
  tree_->SetPath("beta/inner/core");
  EXPECT_EQ(tree_->Path(), P("beta/inner/core"));
  // Not selectable: missing, outside the root.
  for (const std::string& p : {P("nothere"), std::string("/usr")}) {
    tree_->SetPath(p);
    EXPECT_EQ(tree_->Path(), P("beta/inner/core")) << p;
  }
  // Hidden folders are not in the tree.
  tree_->SetPath(P(".hidden/x"));
  EXPECT_EQ(tree_->Path(), P("beta/inner/core"));
  // "~" is no home folder here: nothing happens, also with the home folder
  // inside the root.
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", P().c_str(), 1);
  for (const std::string p : {"~", "~/beta", "~/"}) {
    tree_->SetPath(p);
    EXPECT_EQ(tree_->Path(), P("beta/inner/core")) << p;
  }
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
  // A step the tree does not show (a folder made after its parent node was
  // opened, which SetPath does not read again): the walk stops there, and
  // the selection stays where it was.
  fs::create_directories(P("beta/later/x"));
  fs::create_directories(P("beta/inner/later"));
  for (const std::string& p : {P("beta/later/x"), P("beta/inner/later")}) {
    tree_->SetPath(P("alpha"));
    ASSERT_EQ(tree_->Path(), P("alpha"));
    tree_->SetPath(p);
    EXPECT_EQ(tree_->Path(), P("alpha")) << p;
  }
  EXPECT_TRUE(tree_->IsExpanded(tree_->FindChild(tree_->FindChild(tree_->GetRootItem(), "beta"), "inner")));
  fs::remove_all(P("beta/later"));
  fs::remove_all(P("beta/inner/later"));
  // The root itself is the top node, read with a trailing "/".
  tree_->SetPath(P());
  EXPECT_EQ(tree_->Path(), P() + "/");
}

TEST_F(FolderTreeTest, DefaultRootIsTheWholeFileSystem) {
  tree_->Rebuild();
  const wxTreeItemId top = tree_->GetRootItem();
  EXPECT_EQ(tree_->Caption(top), "/");
  EXPECT_TRUE(tree_->IsExpanded(top));
  const std::vector<std::string> kids = Children(top);
  EXPECT_NE(std::find(kids.begin(), kids.end(), "usr"), kids.end());
  tree_->SetPath("/usr/share");
  EXPECT_EQ(tree_->Path(), "/usr/share");
  EXPECT_EQ(tree_->Caption(tree_->GetSelection()), "share");
  tree_->SetPath("/");
  EXPECT_EQ(tree_->Path(), "/");
  tree_->SetPath(P("beta"));
  EXPECT_EQ(tree_->Path(), P("beta"));
  // An empty root on a tree with another root: "/" with an empty caption.
  tree_->SetRoot(P());
  tree_->SetRoot("");
  EXPECT_EQ(tree_->Root(), "/");
  EXPECT_EQ(tree_->Caption(tree_->GetRootItem()), "");
  EXPECT_EQ(tree_->GetRootPath(), "/");
}

// A root given relative to the home folder (or with "." and "..") is kept as
// the absolute path; the top node shows the value as given.
TEST_F(FolderTreeTest, RootIsKeptAsAnAbsolutePath) {
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", P().c_str(), 1);
  tree_->SetRoot("~/beta");
  EXPECT_EQ(tree_->Root(), P("beta"));
  EXPECT_EQ(tree_->Caption(tree_->GetRootItem()), "~/beta");
  EXPECT_EQ(tree_->GetRootPath(), P("beta") + "/");
  tree_->SetRoot(P("beta") + "/../alpha/");
  EXPECT_EQ(tree_->Root(), P("alpha") + "/");
  EXPECT_EQ(tree_->GetRootPath(), P("alpha") + "/");
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(FolderTreeTest, EveryOpeningReadsTheFolderAgain) {
  tree_->SetRoot(P());
  const wxTreeItemId shrink = tree_->FindChild(tree_->GetRootItem(), "shrink");
  ASSERT_TRUE(tree_->ItemHasChildren(shrink));
  fs::remove(root_ / "shrink" / "last");
  tree_->Expand(shrink);
  EXPECT_FALSE(tree_->IsExpanded(shrink));
  EXPECT_FALSE(tree_->ItemHasChildren(shrink));
  fs::create_directory(root_ / "shrink" / "last");
}

TEST_F(FolderTreeTest, ExpandingEventMayKeepANodeClosed) {
  tree_->SetRoot(P());
  int asked = 0;
  tree_->OnExpanding = [&](TDirTreeView*, wxTreeItemId, bool& AAllow) {
    ++asked;
    AAllow = false;
  };
  const wxTreeItemId beta = tree_->FindChild(tree_->GetRootItem(), "beta");
  tree_->Expand(beta);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(tree_->IsExpanded(beta));
}

TEST_F(FolderTreeTest, MultiSelectListsPathsInTreeOrder) {
  tree_->SetMultiSelect(true);
  tree_->SetRoot(P());
  int changes = 0;
  tree_->OnSelectionChanged = [&](TComponent*) { ++changes; };
  tree_->SetPath(P("many"));
  tree_->SetPath(P("alpha"));
  tree_->SetPath(P("beta/inner"));
  // Tree order: the top node's folders in the order the tree shows them.
  const std::vector<std::string> top = Children(tree_->GetRootItem());
  TStrArray expected = {P("alpha"), P("beta/inner"), P("many")};
  auto place = [&](const std::string& APath) {
    const std::string first = fs::relative(APath, root_).begin()->string();
    return std::find(top.begin(), top.end(), first) - top.begin();
  };
  std::sort(expected.begin(), expected.end(), [&](const std::string& A, const std::string& B) { return place(A) < place(B); });
  EXPECT_EQ(tree_->Paths(), expected);
  EXPECT_GE(changes, 3);
  tree_->ClearSelection();
  EXPECT_TRUE(tree_->Paths().empty());
  EXPECT_EQ(tree_->Path(), "");
}

TEST_F(FolderTreeTest, IconsCanBeSwitchedOff) {
  tree_->SetShowFileIcons(false);
  tree_->SetRoot(P());
  EXPECT_EQ(tree_->GetImageList(), nullptr);
  EXPECT_EQ(tree_->GetItemImage(tree_->FindChild(tree_->GetRootItem(), "beta")), -1);
  tree_->SetShowFileIcons(true);
  EXPECT_EQ(tree_->GetImageList(), tree_->Icons.get());
}

}  // namespace
