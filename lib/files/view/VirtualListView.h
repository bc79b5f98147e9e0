// TVirtualListView: the owner-data list view. A report-style list control in
// virtual mode over the row store TVirtualListViewRows: the control asks for
// the texts of the rows it paints and holds no items of its own, so a million
// rows cost nothing until they are seen.
//
// Besides the store's operations (columns, items, filter, sorting, export and
// import) the window supplies: the cell texts, icons, check marks, row fonts
// and colours on demand; header clicks that sort; in-place editors over a
// cell (double click; Enter stores and moves down, Tab and Shift+Tab move to
// the next or previous editable cell, Esc cancels; scrolling or dragging a
// column border closes them); text colours of single cells (the toolkit's
// list draws one colour per row: cells with a colour of their own are left
// blank by it and drawn here right after it); Ctrl+A, Ctrl+C, Ctrl+V and
// Del; check boxes toggled by a click on their picture (or anywhere in the
// row with CheckboxViaRow); and rows moved by dragging them.
#pragma once
#include <memory>
#include <string>

#include <wx/listctrl.h>
#include <wx/weakref.h>

#include "VirtualListViewRows.h"
#include "ListSelectionSync.h"
#include "VxListCellEditor.h"
#include "VxWinControl.h"

class wxImageList;
class wxTextCtrl;
class wxComboBox;

class TVirtualListView : public TWinControl<wxListCtrl>, public TVirtualListViewRows {
 public:
  TVirtualListView(TComponent* AOwner, wxWindow* AParent);
  ~TVirtualListView() override;

  using TVirtualListViewRows::GetItemCount;

  bool MultiSelect() const { return !HasFlag(wxLC_SINGLE_SEL); }
  void SetMultiSelect(bool AValue);
  void SetCheckboxes(bool AValue) override;
  void SetShowIcons(bool AValue) override;
  // Attaches the image list when icons are on and the owner has given it a
  // picture size since; true when it attached it.
  bool AttachImagesWhenSized();
  wxImageList* Images() const { return FImages.get(); }

  void BeginUpdate() override;
  void EndUpdate() override;

  bool IsRowSelected(int32_t ARow) const override;
  void SetRowSelected(int32_t ARow, bool ASelected) override;
  void ClearSelection() override;
  bool HasSelectedItems() const override;
  void SelectAll();

  // Cell editing.
  bool Editing() const { return FEditing; }
  const TVirtualListViewCellInfo& EditCell() const { return FEditCell; }
  wxWindow* CellEditor() const;
  void GetCellInfoAt(int X, int Y, TVirtualListViewCellInfo& ACellInfo) const;  // RowsWindow() coordinates
  wxRect GetCellRect(int32_t ARow, int32_t AColumn) const;  // in RowsWindow() coordinates
  void BeginEdit(const TVirtualListViewCellInfo& ACellInfo);
  void EndEdit();     // stores the editor's text; the editor stays open
  void HideEditor();  // closes the editor without storing

  // The number of cell texts the control asked for since the last reset
  // (to see that painting asks only for the rows shown).
  long TextRequests() const { return FTextRequests; }
  void ResetTextRequests() { FTextRequests = 0; }

  // The picture index a row shows (its check state with Checkboxes).
  int RowImageIndex(int32_t ARow) const { return OnGetItemImage(ARow); }

  // The window the rows are drawn in and the mouse acts on.
  wxWindow* RowsWindow() const;
  // The width of the check-box area at the left of each row.
  int CheckboxAreaWidth() const;

 protected:
  wxString OnGetItemText(long AItem, long AColumn) const override;
  int OnGetItemImage(long AItem) const override;
  wxItemAttr* OnGetItemAttr(long AItem) const override;
  wxItemAttr* OnGetItemColumnAttr(long AItem, long AColumn) const override;

  void DoRowsChanging() override;
  void DoRowsChanged() override;
  void DoSetRowCount(int32_t ACount) override;
  void DoRepaint() override;
  void DoAppendColumn(const std::string& ACaption, int32_t AWidth, TVirtualListViewAlignment AAlignment) override;
  void DoSetColumnCaption(int32_t AColumn, const std::string& ACaption) override;
  void DoSetColumnWidth(int32_t AColumn, int32_t AWidth) override;
  void DoClearColumns() override;
  int32_t DoGetControlWidth() const override;
  int32_t DoGetKeptBackWidth() const override;

 private:
  void MouseDown(wxMouseEvent& AEvent);
  void MouseUp(wxMouseEvent& AEvent);
  void DoubleClick(wxMouseEvent& AEvent);
  void KeyDown(wxKeyEvent& AEvent);
  void EditorKey(wxKeyEvent& AEvent);
  void EditorFocusLost(wxFocusEvent& AEvent);
  // The rows changed under an open editor: it moves to where its item now
  // shows, or closes without storing when the item is gone, hidden or out
  // of view.
  void FollowEditItem();
  void EndDrag(bool ADrop, const wxPoint& APoint);
  std::string EditorText() const;
  wxItemAttr* AttrFor(long AItem, long AColumn) const;
  // True when the cell has a text colour of its own that the row's colour
  // does not give (and the row is not selected: selected rows keep the
  // selection's colours): such cells are drawn by PaintCellColours.
  bool DrawsCellItself(long ARow, long AColumn) const;
  void PaintCellColours(wxWindow* ARows);
  // The selected rows, in row order.
  TIntArray SelectedRows() const;
  // A selection report to make: the row, its state and its item.
  struct TSelectionReport {
    int32_t Row = 0;
    bool Selected = false;
    int32_t Item = -1;
  };
  // The reports that tell the owner the selection as it stands: the rows
  // and the items it was told of that are selected no more, then the
  // selected rows it was not told of, or whose item it was not told of.
  std::vector<TSelectionReport> SelectionReports();
  // Reports every row whose selection changed since the last report with
  // OnSelectVirtualListItem (the toolkit's list tells of single rows only: a
  // range that Shift+click or Ctrl+A selects, and the rows a click clears,
  // come without an event of its own).
  void SyncSelection();
  // The same once the toolkit has handled the input in hand.
  void SyncSelectionLater();

  std::unique_ptr<wxImageList> FImages;
  mutable wxItemAttr FAttr;
  mutable long FTextRequests = 0;
  // Pushed onto the rows window: runs the list's own painting, then draws
  // the cells with colours of their own over it.
  wxEvtHandler* FPaintHook = nullptr;
  bool FListPainting = false;  // the list's own painting is running
  bool FFrozen = false;
  bool FEditing = false;
  TListRowDrag FDrag;
  TVirtualListViewCellInfo FEditCell;
  TListCellEditor FEditor;
  TIntArray FReportedSelection;  // the selected rows as last reported
  TListSelectionSync FSelectionSync;
  int FRowsChanging = 0;  // items are moving to other rows: nothing is reported
  TIntArray FSelectionBefore;  // the selected rows when the rows began to change
  uint64_t FRowsGeneration = 0;  // counts the changes of the rows and their count
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
