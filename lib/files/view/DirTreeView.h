// TDirTreeView: a tree of folders. One top node stands for the root folder;
// the sub-folders of a node are read each time the node is expanded (a node
// shows an expander while its folder holds sub-folders); every node shows
// the folder picture of the icon theme. Path reads the folder of the
// selected node and, when written, opens the tree down to a folder and
// selects it.
//
// A node's children are the folders GetSubFolderInfos reports, in the order
// the system lists them: hidden folders and symbolic links to folders are
// not shown, special files are never touched, and a folder that cannot be
// read has no children.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <wx/treectrl.h>

#include "QNKSysIcons.h"
#include "QNKTypes.h"
#include "VxWinControl.h"

class TDirTreeView;
// Fired before a node opens; clearing AAllowExpansion keeps it closed.
using TTreeExpandingEvent = std::function<void(TDirTreeView* Sender, wxTreeItemId ANode, bool& AAllowExpansion)>;

class TDirTreeView : public TWinControl<wxTreeCtrl> {
 public:
  TDirTreeView(TComponent* AOwner, wxWindow* AParent);
  ~TDirTreeView() override;

  // Empties the tree and fills it with the top node "/" (opened).
  void Rebuild();

  // The folder shown as the top node; empty means "/". Writing it stores the
  // value as an absolute path ("~" for the home folder) and rebuilds the
  // tree with one top node captioned with the value as given.
  const std::string& Root() const { return FRoot; }
  void SetRoot(const std::string& AValue);

  // The folder of the selected node ("" when none); the top node reads as
  // the root path with a trailing "/".
  std::string Path() const;
  // Opens the tree down to an existing folder at or below the root and
  // selects it (with MultiSelect the node joins the selection). A relative
  // path is taken from the root when that folder exists there. A path that
  // does not exist or lies outside the root leaves the selection as it was;
  // so does one that passes through a folder the tree does not show (one
  // made after its parent node was opened): the folders matched on the way
  // stay open.
  void SetPath(const std::string& APath);
  // The folders of all selected nodes, in tree order.
  TStrArray Paths() const;

  bool ShowFileIcons() const { return FShowFileIcons; }
  void SetShowFileIcons(bool AValue);
  bool MultiSelect() const { return HasFlag(wxTR_MULTIPLE); }
  void SetMultiSelect(bool AValue);

  // The folder of a node ("" for none).
  std::string GetNodePath(const wxTreeItemId& ANode) const;
  // The root folder, expanded, with a trailing "/".
  std::string GetRootPath() const;
  // Appends a node per sub-folder of AFolder below AParentNode (as the top
  // node when AParentNode is not ok); true when there was at least one.
  bool AddSubFolders(const wxTreeItemId& AParentNode, const std::string& AFolder);
  // Clears the selection (single and multiple).
  void ClearSelection();
  // The first child of ANode with that caption (not ok when none).
  wxTreeItemId FindChild(const wxTreeItemId& ANode, const std::string& ACaption) const;
  std::string Caption(const wxTreeItemId& ANode) const { return WxToStr(GetItemText(ANode)); }

  std::unique_ptr<TSysIconsImageList> Icons;

  TNotifyEvent OnSelectionChanged;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TTreeExpandingEvent OnExpanding;

 protected:
  // Whether ANode may open; reloads its children when it may.
  virtual bool CanExpand(const wxTreeItemId& ANode);
  // The toolkit's tree selects its top node when idle and nothing is
  // selected; that would overwrite a selection left empty on purpose (a
  // typed folder that is not in the tree), so it is refused.
  void OnInternalIdle() override;

 private:
  // Page Up (false) or Page Down (true): the current node moves by a page.
  void MovePage(bool ADown);
  wxTreeItemId AddTopNode(const std::string& ACaption);
  std::string FRoot;
  std::string FRootPath;  // FRoot expanded ("/" when empty), no trailing "/" except for "/"
  bool FShowFileIcons = true;
  bool FIdle = false;
};
