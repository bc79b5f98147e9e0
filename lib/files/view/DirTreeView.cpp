#include "DirTreeView.h"

#include <algorithm>
#include <sys/stat.h>

#include <wx/wupdlock.h>

#include "VxApplication.h"

#include "QNKFileFuncs.h"
#include "QNKFolderListing.h"

namespace {

bool IsExistingFolder(const std::string& APath) {
  struct stat st;
  return !APath.empty() && ::stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TDirTreeView::TDirTreeView(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxTreeCtrl>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE),
      Icons(std::make_unique<TSysIconsImageList>()),
      FRootPath("/") {
  SetImageList(Icons.get());
  Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& e) {
    if (!CanExpand(e.GetItem())) e.Veto();
  });
  Bind(wxEVT_TREE_SEL_CHANGING, [this](wxTreeEvent& e) {
    if (FIdle) e.Veto();
  });
  Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
    e.Skip();
    FireEvent(OnSelectionChanged, this);
  });
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    FireEvent(OnEnter, this);
  });
  // Page Up and Page Down move the current folder by the rows of a page, as
  // in every list; the toolkit's tree left them unused.
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    const bool down = key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEDOWN;
    if (e.GetModifiers() != wxMOD_NONE || !(down || key == WXK_PAGEUP || key == WXK_NUMPAD_PAGEUP)) {
      e.Skip();
      return;
    }
    MovePage(down);
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    FireEvent(OnExit, this);
  });
}

TDirTreeView::~TDirTreeView() {
  // No handler hears of the nodes going; they go before the image list
  // they point into.
  OnSelectionChanged = nullptr;
  OnExpanding = nullptr;
  OnEnter = nullptr;
  OnExit = nullptr;
  SetImageList(nullptr);
  DeleteAllItems();
}

void TDirTreeView::OnInternalIdle() {
  FIdle = true;
  TWinControl<wxTreeCtrl>::OnInternalIdle();
  FIdle = false;
}

std::string TDirTreeView::GetRootPath() const { return vx_folder_listing::WithDelimiter(FRootPath); }

wxTreeItemId TDirTreeView::AddTopNode(const std::string& ACaption) {
  const wxTreeItemId top = AddRoot(StrToWx(ACaption), -1, -1);
  if (FShowFileIcons) {
    const int icon = Icons->GetFolderIconIndex(FRootPath);
    SetItemImage(top, icon, wxTreeItemIcon_Normal);
    SetItemImage(top, icon, wxTreeItemIcon_Selected);
  }
  SetItemHasChildren(top, true);
  return top;
}

void TDirTreeView::Rebuild() {
  wxWindowUpdateLocker lock(this);
  DeleteAllItems();
  const wxTreeItemId top = AddTopNode("/");
  // Opening the top node lists the root folder.
  Expand(top);
}

void TDirTreeView::SetRoot(const std::string& AValue) {
  if (AValue == FRoot) return;
  // The root is kept as an absolute path ("~" stands for the home folder),
  // with the trailing delimiter it was given; the top node shows the value
  // as given.
  const std::string root = AValue.empty() ? "/" : AValue;
  FRootPath = ExpandFolderPath(root);
  FRoot = FRootPath != "/" && root.back() == '/' ? FRootPath + "/" : FRootPath;
  wxWindowUpdateLocker lock(this);
  DeleteAllItems();
  const wxTreeItemId top = AddTopNode(AValue);
  Expand(top);
}

bool TDirTreeView::AddSubFolders(const wxTreeItemId& AParentNode, const std::string& AFolder) {
  // The folders GetSubFolderInfos reports, in the order the system lists
  // them: no hidden folder and no symbolic link to a folder (so no link can
  // lead back to a folder above), nothing but folders.
  TDirInfoRecArr folders;
  GetSubFolderInfos(folders, AFolder);
  if (folders.empty()) return false;
  wxWindowUpdateLocker lock(this);
  for (const TDirInfoRec& f : folders) {
    // One shared folder picture.
    const int icon = FShowFileIcons ? Icons->GetFolderIconIndex(f.Path) : -1;
    wxTreeItemId node;
    if (AParentNode.IsOk())
      node = AppendItem(AParentNode, StrToWx(f.Name), icon, icon);
    else
      node = AddRoot(StrToWx(f.Name), icon, icon);
    if (f.HasSubFolders) SetItemHasChildren(node, true);
    if (!AParentNode.IsOk()) break;  // the tree holds one top node
  }
  return true;
}

bool TDirTreeView::CanExpand(const wxTreeItemId& ANode) {
  if (!ANode.IsOk()) return false;
  bool allow = true;
  if (OnExpanding) OnExpanding(this, ANode, allow);
  if (!allow) return false;
  // Every opening reads the folder again.
  wxWindowUpdateLocker lock(this);
  DeleteChildren(ANode);
  const bool found = AddSubFolders(ANode, GetNodePath(ANode));
  SetItemHasChildren(ANode, found);
  return found;
}

std::string TDirTreeView::GetNodePath(const wxTreeItemId& ANode) const {
  if (!ANode.IsOk()) return "";
  const wxTreeItemId top = GetRootItem();
  if (ANode == top) return GetRootPath();
  std::string rel;
  for (wxTreeItemId n = ANode; n.IsOk() && n != top; n = GetItemParent(n)) rel = "/" + Caption(n) + rel;
  return FRootPath == "/" ? rel : FRootPath + rel;
}

std::string TDirTreeView::Path() const {
  if (MultiSelect()) {
    wxArrayTreeItemIds sel;
    if (GetSelections(sel) == 0) return "";
    // The focused node is the one the user chose last.
    const wxTreeItemId focused = GetFocusedItem();
    if (focused.IsOk() && IsSelected(focused)) return GetNodePath(focused);
    return GetNodePath(sel[0]);
  }
  return GetNodePath(GetSelection());
}

TStrArray TDirTreeView::Paths() const {
  TStrArray result;
  wxArrayTreeItemIds sel;
  GetSelections(sel);
  for (wxTreeItemId n : sel) result.push_back(GetNodePath(n));
  return result;
}

void TDirTreeView::ClearSelection() {
  if (MultiSelect())
    UnselectAll();
  else if (GetSelection().IsOk())
    Unselect();
}

wxTreeItemId TDirTreeView::FindChild(const wxTreeItemId& ANode, const std::string& ACaption) const {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = GetFirstChild(ANode, cookie); c.IsOk(); c = GetNextChild(ANode, cookie))
    if (Caption(c) == ACaption) return c;
  return wxTreeItemId();
}

void TDirTreeView::SetPath(const std::string& APath) {
  std::string path = APath;
  if (path.empty()) return;
  // A path that is not absolute is taken from the root when that folder
  // exists, else from the current folder. "~" is a name like any other
  // here (only the root stands for the home folder with it): SetPath("~")
  // finds no folder of that name and does nothing.
  if (path[0] != '/') {
    const std::string fromRoot = ExpandFolderPath(GetRootPath() + path, false);
    path = IsExistingFolder(fromRoot) ? fromRoot : ExpandFolderPath(path, false);
  } else {
    path = ExpandFolderPath(path, false);
  }
  if (!IsExistingFolder(path)) return;
  std::vector<std::string> parts;
  if (!SplitPathBelowRoot(FRootPath, path, parts)) return;
  const wxTreeItemId top = GetRootItem();
  if (!top.IsOk()) return;
  wxWindowUpdateLocker lock(this);
  Expand(top);
  wxTreeItemId node = top;
  for (const std::string& part : parts) {
    // A folder the tree does not show (one made after its parent node was
    // opened) ends the walk: the folders matched so far stay open, and the
    // selection stays as it was.
    const wxTreeItemId child = FindChild(node, part);
    if (!child.IsOk()) return;
    node = child;
    Expand(node);
  }
  SelectItem(node);
  EnsureVisible(node);
}

void TDirTreeView::SetShowFileIcons(bool AValue) {
  FShowFileIcons = AValue;
  SetImageList(AValue ? Icons.get() : nullptr);
}

void TDirTreeView::SetMultiSelect(bool AValue) {
  if (AValue == MultiSelect()) return;
  long style = GetWindowStyleFlag();
  style &= ~(wxTR_MULTIPLE | wxTR_SINGLE);
  style |= AValue ? wxTR_MULTIPLE : wxTR_SINGLE;
  SetWindowStyleFlag(style);
}

// The node shown after ANode (the first child of an open node, else the
// next sibling of it or of its nearest ancestor); invalid after the last.
static wxTreeItemId NextShownNode(const wxTreeCtrl& ATree, wxTreeItemId ANode) {
  if (ATree.IsExpanded(ANode)) {
    wxTreeItemIdValue cookie;
    const wxTreeItemId child = ATree.GetFirstChild(ANode, cookie);
    if (child.IsOk()) return child;
  }
  for (wxTreeItemId n = ANode; n.IsOk(); n = ATree.GetItemParent(n)) {
    const wxTreeItemId next = ATree.GetNextSibling(n);
    if (next.IsOk()) return next;
  }
  return {};
}

// The node shown before ANode: the last open descendant of its previous
// sibling, else its parent; invalid before the first.
static wxTreeItemId PrevShownNode(const wxTreeCtrl& ATree, wxTreeItemId ANode) {
  wxTreeItemId prev = ATree.GetPrevSibling(ANode);
  if (!prev.IsOk()) return ATree.GetItemParent(ANode);
  while (ATree.IsExpanded(prev)) {
    const wxTreeItemId last = ATree.GetLastChild(prev);
    if (!last.IsOk()) break;
    prev = last;
  }
  return prev;
}

void TDirTreeView::MovePage(bool ADown) {
  wxTreeItemId from = GetFocusedItem();
  if (!from.IsOk()) from = GetRootItem();
  if (!from.IsOk()) return;
  // The rows of a page: as many whole rows as the tree shows, less one.
  wxRect band;
  const int rowHeight = GetBoundingRect(from, band) && band.height > 0 ? band.height : GetCharHeight() + 4;
  const int page = std::max(GetClientSize().y / rowHeight - 1, 1);
  wxTreeItemId to = from;
  for (int i = 0; i < page; ++i) {
    const wxTreeItemId n = ADown ? NextShownNode(*this, to) : PrevShownNode(*this, to);
    if (!n.IsOk()) break;
    to = n;
  }
  if (to == from) return;
  if (HasFlag(wxTR_MULTIPLE)) UnselectAll();
  SelectItem(to);
  SetFocusedItem(to);
  EnsureVisible(to);
}
