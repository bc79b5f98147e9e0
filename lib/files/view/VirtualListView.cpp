#include "VirtualListView.h"

#include "DropDownCount.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "QNKCheckMarkImages.h"
#include "VxApplication.h"
#include "VxInput.h"
#include "VxLayout.h"

namespace {

wxColour ToWxColour(TGraphicsColor AColor) {
  if (AColor == vlvClHighlight) return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  return wxColour(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
}

wxFont RowFont(wxFont AFont, TVirtualListViewFontStyles AStyle) {
  if (AStyle & vlvFsBold) AFont.MakeBold();
  if (AStyle & vlvFsItalic) AFont.MakeItalic();
  if (AStyle & vlvFsUnderline) AFont.MakeUnderlined();
  if (AStyle & vlvFsStrikeOut) AFont.MakeStrikethrough();
  return AFont;
}

int ListFormat(TVirtualListViewAlignment A) {
  return A == vlvAlignRight ? wxLIST_FORMAT_RIGHT : A == vlvAlignCenter ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT;
}

}  // namespace

TVirtualListView::TVirtualListView(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxListCtrl>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      FImages(std::make_unique<wxImageList>()) {
  SetItemCount(0);
  wxWindow* rows = RowsWindow();
  // Every row that gains or loses the selection is reported, once the
  // toolkit has handled the click or key that changed it (see SyncSelection).
  for (auto type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED})
    Bind(type, [this](wxListEvent& e) {
      e.Skip();
      SyncSelectionLater();
    });
  Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
    // A header click ends an open cell edit as leaving the editor does: the
    // text is stored in the edited item, then the editor closes before the
    // sort moves the items. (It used to close without storing, and what the
    // user had typed was lost.)
    if (FEditing) {
      EndEdit();
      HideEditor();
    }
    GuardedCall([&] { ColumnHeaderClicked(static_cast<int32_t>(e.GetColumn())); });
    e.Skip();
  });
  Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent& e) {
    if (AllowItemRearranging() && HasSelectedItems()) FDrag.Begin(*this);
    e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    if (ColumnAutoSize()) CallAfter([this] { UpdateColumns(false, true); });
  });
  if (rows) {
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
      rows->Bind(type, &TVirtualListView::MouseDown, this);
    rows->Bind(wxEVT_LEFT_UP, &TVirtualListView::MouseUp, this);
    rows->Bind(wxEVT_LEFT_DCLICK, &TVirtualListView::DoubleClick, this);
    rows->Bind(wxEVT_KEY_DOWN, &TVirtualListView::KeyDown, this);
    rows->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(false, wxPoint()); });
    // Scrolling or a column border drag moves the cells under an open
    // editor: it closes without storing.
    FEditor.BindClosing(*this, [this] { HideEditor(); });
    // The list paints one text colour per row. A handler pushed in front of
    // the rows window lets it paint (cells with a colour of their own left
    // blank) and then draws those cells in their colours.
    FPaintHook = new wxEvtHandler;
    FPaintHook->Bind(wxEVT_PAINT, [this, rows](wxPaintEvent& e) {
      AttachImagesWhenSized();
      FListPainting = true;
      if (wxEvtHandler* list = FPaintHook->GetNextHandler()) list->ProcessEventLocally(e);
      FListPainting = false;
      GuardedCall([&] { PaintCellColours(rows); });
      e.Skip(false);  // painted: the window must not paint a second time
    });
    rows->PushEventHandler(FPaintHook);
  }
}

TVirtualListView::~TVirtualListView() {
  FAlive.reset();  // a selection report still posted finds nothing to do
  // The editors are children of the rows window; they go with it. Nothing
  // of the store may be asked for while the window is taken down.
  FEditing = false;
  FDrag.Cancel(*this);
  SetImageList(nullptr, wxIMAGE_LIST_SMALL);
  if (FPaintHook) {
    if (wxWindow* rows = RowsWindow()) rows->RemoveEventHandler(FPaintHook);
    delete FPaintHook;
    FPaintHook = nullptr;
  }
  // The rows window's handlers call into the store: take the child windows
  // down while it still exists.
  DestroyChildren();
}

wxWindow* TVirtualListView::RowsWindow() const { return ListRowsWindow(*this); }

void TVirtualListView::SetMultiSelect(bool AValue) {
  if (AValue == MultiSelect()) return;
  SetSingleStyle(wxLC_SINGLE_SEL, !AValue);
}

void TVirtualListView::SetCheckboxes(bool AValue) {
  if (AValue == Checkboxes()) return;
  // The pictures are hidden, the list emptied, refilled with the two check
  // marks and shown (on), or left empty and hidden (off).
  // The list stays the same object: it used to be freed and made anew, and a
  // caller that kept Images() used freed memory.
  TVirtualListViewRows::SetCheckboxes(AValue);
  SetImageList(nullptr, wxIMAGE_LIST_SMALL);
  FImages->RemoveAll();
  FImages->Create(0, 0, false);  // the check marks bring their own size
  if (AValue) FillCheckMarkImageList(*FImages, this);
  SetShowIcons(AValue);
}

void TVirtualListView::SetShowIcons(bool AValue) {
  TVirtualListViewRows::SetShowIcons(AValue);
  // The owner fills the list; one never given a picture size has nothing to
  // show and is not attached yet: AttachImagesWhenSized attaches it as soon as
  // it has a size (it used to stay detached until ShowIcons was switched off
  // and on again).
  SetImageList(AValue && FImages->GetSize() != wxSize(0, 0) ? FImages.get() : nullptr, wxIMAGE_LIST_SMALL);
  Refresh();
}

bool TVirtualListView::AttachImagesWhenSized() {
  if (!ShowIcons() || GetImageList(wxIMAGE_LIST_SMALL) == FImages.get() || FImages->GetSize() == wxSize(0, 0))
    return false;
  SetImageList(FImages.get(), wxIMAGE_LIST_SMALL);
  Refresh();
  return true;
}

// A click toggles the check box when it lies at most 17 pixels (of a 96-ppi
// design) from the list's leading edge.
int TVirtualListView::CheckboxAreaWidth() const { return ScaleDesign(17); }

void TVirtualListView::BeginUpdate() {
  if (!FFrozen) {
    Freeze();
    FFrozen = true;
  }
  TVirtualListViewRows::BeginUpdate();
}

void TVirtualListView::EndUpdate() {
  TVirtualListViewRows::EndUpdate();
  if (FFrozen) {
    FFrozen = false;
    Thaw();
  }
}

// ---------------------------------------------------------------------------
// What the control asks for

wxString TVirtualListView::OnGetItemText(long AItem, long AColumn) const {
  ++FTextRequests;
  const int32_t item = ItemIndexOfRow(static_cast<int32_t>(AItem));
  if (item < 0) return wxString();
  if (FListPainting && DrawsCellItself(AItem, AColumn)) return wxString();
  // The owner's display-time texts may change the item's ID.
  auto* self = const_cast<TVirtualListView*>(this);
  return StrToWx(self->CellDisplayText(item, static_cast<int32_t>(AColumn)));
}

int TVirtualListView::OnGetItemImage(long AItem) const {
  const int32_t item = ItemIndexOfRow(static_cast<int32_t>(AItem));
  if (item < 0) return -1;
  const TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(item)];
  if (Checkboxes()) return it.Checked ? 1 : 0;
  return ShowIcons() ? it.ImageIndex : -1;
}

wxItemAttr* TVirtualListView::AttrFor(long AItem, long AColumn) const {
  if (DefaultDraw) return nullptr;
  const int32_t item = ItemIndexOfRow(static_cast<int32_t>(AItem));
  if (item < 0) return nullptr;
  const TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(item)];
  // The row's colour for the row; a cell's own where the list asks per cell.
  // Colour 0 is black, as every other colour value is the colour it names
  // (selected rows keep the selection's text colour).
  const TGraphicsColor colour = AColumn < 0 ? it.FontColor : CellFontColor(item, static_cast<int32_t>(AColumn));
  FAttr = wxItemAttr();
  FAttr.SetTextColour(ToWxColour(colour));
  if (it.FontStyle != 0) FAttr.SetFont(RowFont(GetFont(), it.FontStyle));
  return &FAttr;
}

wxItemAttr* TVirtualListView::OnGetItemAttr(long AItem) const { return AttrFor(AItem, -1); }

wxItemAttr* TVirtualListView::OnGetItemColumnAttr(long AItem, long AColumn) const { return AttrFor(AItem, AColumn); }

bool TVirtualListView::DrawsCellItself(long ARow, long AColumn) const {
  if (DefaultDraw || AColumn < 0) return false;
  const int32_t item = ItemIndexOfRow(static_cast<int32_t>(ARow));
  if (item < 0) return false;
  const TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(item)];
  if (it.CellFontColors.empty()) return false;
  return CellFontColor(item, static_cast<int32_t>(AColumn)) != it.FontColor &&
         !IsRowSelected(static_cast<int32_t>(ARow));
}

void TVirtualListView::PaintCellColours(wxWindow* ARows) {
  const long rowCount = wxListCtrl::GetItemCount();
  const int columns = GetColumnCount();
  if (DefaultDraw || rowCount == 0 || columns == 0) return;
  const long first = std::max(0L, GetTopItem());
  const long last = std::min(rowCount - 1, first + GetCountPerPage() + 1);
  const wxRegion update = ARows->GetUpdateRegion();
  std::unique_ptr<wxPaintDC> dc;  // only when a cell is to be drawn
  // Empty cells after the first of a selected row are filled with
  // ColorHighlight while the list has the keyboard focus, so that they do
  // not break the selection bar whatever colour the owner chose.
  const wxWindow* focus = wxWindow::FindFocus();
  const bool focused = focus == ARows || focus == this;
  for (long row = first; row <= last; ++row) {
    if (focused && IsRowSelected(static_cast<int32_t>(row))) {
      const int32_t item = ItemIndexOfRow(static_cast<int32_t>(row));
      for (int col = 1; item >= 0 && col < columns; ++col) {
        const wxRect cell = GetCellRect(static_cast<int32_t>(row), col);
        if (cell.IsEmpty() || update.Contains(cell) == wxOutRegion) continue;
        if (!CellDisplayText(item, col).empty()) continue;
        if (!dc) {
          dc = std::make_unique<wxPaintDC>(ARows);
          dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        }
        dc->SetPen(*wxTRANSPARENT_PEN);
        dc->SetBrush(wxBrush(ToWxColour(ColorHighlight)));
        dc->DrawRectangle(cell);
      }
    }
    for (int col = 0; col < columns; ++col) {
      if (!DrawsCellItself(row, col)) continue;
      const wxRect cell = GetCellRect(static_cast<int32_t>(row), col);
      if (cell.IsEmpty() || update.Contains(cell) == wxOutRegion) continue;
      if (!dc) {
        dc = std::make_unique<wxPaintDC>(ARows);
        dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      }
      const int32_t item = ItemIndexOfRow(static_cast<int32_t>(row));
      const TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(item)];
      const TGraphicsColor colour = CellFontColor(item, col);
      dc->SetTextForeground(ToWxColour(colour));
      dc->SetFont(it.FontStyle != 0 ? RowFont(GetFont(), it.FontStyle) : GetFont());
      // Where the list puts a cell's text: 2 pixels in, 8 pixels less wide,
      // after the row's picture in the first column.
      int x = cell.x + 2, width = cell.width - 8;
      const int image = col == 0 ? OnGetItemImage(row) : -1;
      if (image >= 0 && GetImageList(wxIMAGE_LIST_SMALL)) {
        int iw = 0, ih = 0;
        GetImageList(wxIMAGE_LIST_SMALL)->GetSize(image, iw, ih);
        x += iw + 5;
        width -= iw + 5;
      }
      if (width <= 0) continue;
      wxString text = StrToWx(CellDisplayText(item, col));
      text.Replace("\n", " ");
      text.Replace("\r", " ");
      text = wxControl::Ellipsize(text, *dc, wxELLIPSIZE_END, width, wxELLIPSIZE_FLAGS_NONE);
      wxCoord w = 0, h = 0;
      dc->GetTextExtent(text, &w, &h);
      TVirtualListViewAlignment align = vlvAlignLeft;
      if (static_cast<size_t>(col) < ColumnMap().size())
        align = ColumnInfos()[static_cast<size_t>(ColumnMap()[static_cast<size_t>(col)])].Alignment;
      if (w < width && align == vlvAlignRight) x += width - w;
      if (w < width && align == vlvAlignCenter) x += (width - w) / 2;
      const int y = cell.y + cell.height / 2 - (h + 1) / 2;
      wxDCClipper clip(*dc, wxRect(cell.x + 2, cell.y, cell.width - 8, cell.height));
      dc->DrawText(text, x, y);
    }
  }
}

// ---------------------------------------------------------------------------
// Hooks of the store

void TVirtualListView::DoSetRowCount(int32_t ACount) {
  SetItemCount(ACount);
  ++FRowsGeneration;
  if (FRowsChanging == 0) FollowEditItem();
}

void TVirtualListView::DoRepaint() { Refresh(); }

// Items move to other rows or go: the input in hand is reported first (it
// names rows as they were). What the change itself does to the selection
// is no report: the rows that keep their selection over other items (a
// sort without a header click, an insertion at the top) report nothing, and
// the rows a deletion or rearranging deselects are taken as told. Reports
// still to come when the change runs (a handler of an earlier report made
// it) stay to come, for the rows as they are afterwards.
void TVirtualListView::DoRowsChanging() {
  if (FSelectionSync.Posted()) SyncSelection();
  if (FRowsChanging++ > 0) return;
  FSelectionBefore = SelectedRows();
  HoldSelectedItems(FSelectionBefore);
}

void TVirtualListView::DoRowsChanged() {
  if (--FRowsChanging > 0) return;
  FRowsChanging = 0;
  ++FRowsGeneration;
  const TIntArray after = SelectedRows();
  const auto& before = FSelectionBefore;
  const auto has = [](const TIntArray& A, int32_t ARow) { return std::binary_search(A.begin(), A.end(), ARow); };
  TIntArray told;
  for (const int32_t r : FReportedSelection)
    if (has(after, r) || !has(before, r)) told.push_back(r);
  for (const int32_t r : after)
    if (!has(before, r) && !has(FReportedSelection, r)) told.push_back(r);
  std::sort(told.begin(), told.end());
  FReportedSelection = std::move(told);
  FollowSelectedItems(after);
  FSelectionBefore.clear();
  FollowEditItem();
}

// The editor belongs to an item, not to a row: a sort, an insertion above
// it, a deletion, rearranging or the filter moves the item, and a value
// stored at the row the editor opened on went to whichever item showed there
// then. The item carries a mark (MarkEditItem) that moves with it.
void TVirtualListView::FollowEditItem() {
  if (!FEditing) return;
  TVirtualListViewCellInfo cell = FEditCell;
  if (!TVirtualListViewRows::FollowEditItem(cell) || !FEditor.Place(*this, cell.ListItem, cell.ColumnIndex)) {
    HideEditor();
    return;
  }
  FEditCell = cell;
}

void TVirtualListView::DoAppendColumn(const std::string& ACaption, int32_t AWidth,
                                      TVirtualListViewAlignment AAlignment) {
  AppendColumn(StrToWx(ACaption), static_cast<wxListColumnFormat>(ListFormat(AAlignment)),
               ColumnAutoSize() ? AWidth : ScaleDesign(AWidth));
}

void TVirtualListView::DoSetColumnCaption(int32_t AColumn, const std::string& ACaption) {
  if (AColumn < 0 || AColumn >= GetColumnCount()) return;
  wxListItem col;
  col.SetMask(wxLIST_MASK_TEXT);
  col.SetText(StrToWx(ACaption));
  SetColumn(AColumn, col);
}

void TVirtualListView::DoSetColumnWidth(int32_t AColumn, int32_t AWidth) {
  if (AColumn < 0 || AColumn >= GetColumnCount()) return;
  // Declared widths are design pixels; shared-out widths are already the
  // screen's.
  SetColumnWidth(AColumn, ColumnAutoSize() ? AWidth : ScaleDesign(AWidth));
}

void TVirtualListView::DoClearColumns() {
  HideEditor();
  DeleteAllColumns();
}

// The whole width of the control, border and scroll bar included: the 30
// design pixels kept back when widths are shared out make room for those.
int32_t TVirtualListView::DoGetControlWidth() const { return GetSize().x; }
// The control's width is the screen's, so the kept-back width is scaled to it.
int32_t TVirtualListView::DoGetKeptBackWidth() const { return ScaleDesign(30); }

// ---------------------------------------------------------------------------
// Selection

bool TVirtualListView::IsRowSelected(int32_t ARow) const {
  return ARow >= 0 && ARow < wxListCtrl::GetItemCount() &&
         GetItemState(ARow, wxLIST_STATE_SELECTED) != 0;
}

void TVirtualListView::SetRowSelected(int32_t ARow, bool ASelected) {
  if (ARow < 0 || ARow >= wxListCtrl::GetItemCount()) return;
  SetItemState(ARow, ASelected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
  SyncSelection();
}

void TVirtualListView::ClearSelection() {
  if (wxListCtrl::GetItemCount() > 0 && GetSelectedItemCount() > 0) SetItemState(-1, 0, wxLIST_STATE_SELECTED);
  SyncSelection();
}

bool TVirtualListView::HasSelectedItems() const { return GetSelectedItemCount() > 0; }

void TVirtualListView::SelectAll() {
  if (!MultiSelect() || wxListCtrl::GetItemCount() == 0) return;
  SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  SyncSelection();
}

TIntArray TVirtualListView::SelectedRows() const {
  TIntArray rows;
  if (GetSelectedItemCount() <= 0) return rows;
  for (long r = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); r != -1;
       r = GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    rows.push_back(static_cast<int32_t>(r));
  return rows;
}

std::vector<TVirtualListView::TSelectionReport> TVirtualListView::SelectionReports() {
  const int32_t rows = static_cast<int32_t>(wxListCtrl::GetItemCount());
  const TIntArray now = SelectedRows();
  const auto has = [](const TIntArray& A, int32_t ARow) { return std::binary_search(A.begin(), A.end(), ARow); };
  // Rows told of that are gone went with their items: nothing to report.
  std::erase_if(FReportedSelection, [rows](int32_t r) { return r >= rows; });
  std::vector<TSelectionReport> reports;
  for (const int32_t r : FReportedSelection)
    if (!has(now, r)) reports.push_back({r, false, ItemIndexOfRow(r)});
  // Items the owner takes as selected that a handler's change moved off
  // the selected rows.
  for (int32_t item = 0; item < GetItemCount(); ++item) {
    if (!ToldSelected(item)) continue;
    const int32_t r = RowOfItemIndex(item);
    if (r < 0 || r >= rows) {
      SetToldSelected(item, false);  // hidden by the filter: no row to report
      continue;
    }
    if (!has(now, r) && !has(FReportedSelection, r)) reports.push_back({r, false, item});
  }
  std::sort(reports.begin(), reports.end(),
            [](const TSelectionReport& A, const TSelectionReport& B) { return A.Row < B.Row; });
  for (const int32_t r : now) {
    const int32_t item = ItemIndexOfRow(r);
    if (item >= 0 && (!has(FReportedSelection, r) || !ToldSelected(item))) reports.push_back({r, true, item});
  }
  return reports;
}

void TVirtualListView::SyncSelection() {
  if (FRowsChanging > 0) return;
  // The owner is told until what it was told, row by row and item by item,
  // is the selection as it stands. A handler may sort, add or remove rows
  // or change the selection: a report is made only while it still holds
  // (its row holds that item in that state), and what remains is worked out
  // again from the list as it then is. (The reports used to be worked out
  // once: after a handler had sorted, an item was reported with the state
  // it had before, at its new row, and a row selected then was never
  // reported; after a deletion had cleared the selection, a row was
  // reported selected.)
  FSelectionSync.Run([this] {
    for (;;) {
      const std::vector<TSelectionReport> reports = SelectionReports();
      if (reports.empty()) return;
      const uint64_t generation = FRowsGeneration;
      for (const TSelectionReport& p : reports) {
        if (generation != FRowsGeneration) break;
        if (p.Row >= wxListCtrl::GetItemCount() || ItemIndexOfRow(p.Row) != p.Item ||
            IsRowSelected(p.Row) != p.Selected)
          continue;
        const auto at = std::lower_bound(FReportedSelection.begin(), FReportedSelection.end(), p.Row);
        const bool listed = at != FReportedSelection.end() && *at == p.Row;
        if (p.Selected && !listed) FReportedSelection.insert(at, p.Row);
        if (!p.Selected && listed) FReportedSelection.erase(at);
        SetToldSelected(p.Item, p.Selected);
        GuardedCall([&] { RowSelectionChanged(p.Row, p.Selected); });
      }
    }
  });
}

void TVirtualListView::SyncSelectionLater() { FSelectionSync.RunLater(*this, FAlive, [this] { SyncSelection(); }); }

// ---------------------------------------------------------------------------
// Mouse and keys

void TVirtualListView::MouseDown(wxMouseEvent& AEvent) {
  // A click in the list ends an open edit the way leaving the editor does.
  if (FEditing) {
    EndEdit();
    HideEditor();
  }
  AEvent.Skip();  // the control selects first
  SyncSelectionLater();
  if (!Checkboxes()) return;
  const wxPoint pt = AEvent.GetPosition();
  // The check-box area is measured from the rows' left edge, not the
  // scrolled text.
  if (!CheckboxViaRow && pt.x > CheckboxAreaWidth()) return;
  int flags = 0;
  const long row = HitTest(pt, flags);
  if (row == wxNOT_FOUND) return;
  // The toggle follows the control's handling of the click, whose selection
  // report runs the owner's handler first: the item clicked is marked now
  // and toggled wherever that handler has put it.
  HoldCheckRow(static_cast<int32_t>(row));
  CallAfter([this] { GuardedCall([&] { ToggleHeldChecked(); }); });
}

void TVirtualListView::EndDrag(bool ADrop, const wxPoint& APoint) {
  int row = -1;
  if (FDrag.End(*this, ADrop, APoint, row)) GuardedCall([&] { MoveSelectedRows(row); });
}

void TVirtualListView::MouseUp(wxMouseEvent& AEvent) {
  AEvent.Skip();
  SyncSelectionLater();
  if (FDrag.Active()) EndDrag(true, AEvent.GetPosition());
}

void TVirtualListView::DoubleClick(wxMouseEvent& AEvent) {
  HideEditor();
  // The toolkit gives the second of two quick clicks as the double click
  // alone, with no press of its own: on a check box it toggles as the press
  // does, and opens no editor. (Two quick clicks on a check box toggled it
  // once, and a handler's second click on a box just clicked went unseen.)
  if (Checkboxes()) {
    const wxPoint pt = AEvent.GetPosition();
    int flags = 0;
    const long row = pt.x <= CheckboxAreaWidth() ? HitTest(pt, flags) : wxNOT_FOUND;
    if (row != wxNOT_FOUND) {
      HoldCheckRow(static_cast<int32_t>(row));
      CallAfter([this] { GuardedCall([&] { ToggleHeldChecked(); }); });
      AEvent.Skip();
      return;
    }
  }
  TVirtualListViewCellInfo c;
  GetCellInfoAt(AEvent.GetPosition().x, AEvent.GetPosition().y, c);
  // After the control's own handling of the click, on the item clicked
  // wherever the owner's handlers of that handling have moved it.
  if (c.EditType != vlvEditNone && c.ListItem >= 0) {
    HoldCell(c);
    CallAfter([this, c] {
      const TVirtualListViewCellInfo now = TakeHeldCell(c);
      if (now.ListItem >= 0) BeginEdit(now);
    });
  }
  AEvent.Skip();
}

void TVirtualListView::KeyDown(wxKeyEvent& AEvent) {
  const TShiftState shift = ShiftStateOf(static_cast<const wxKeyboardState&>(AEvent));
  const int key = AEvent.GetKeyCode();
  GuardedCall([&] {
    if (shift == ssCtrl) {
      if (key == 'A')
        SelectAll();
      else if (key == 'C')
        Fire(OnCopy);
      else if (key == 'V')
        Fire(OnPaste);
    }
    if (key == WXK_DELETE && AllowDelKey) DeleteSelectedItems();
  });
  AEvent.Skip();
  // The toolkit moves the selection with the arrow keys after this handler.
  SyncSelectionLater();
}

// ---------------------------------------------------------------------------
// Cell editing

wxWindow* TVirtualListView::CellEditor() const { return FEditor.Window(); }

void TVirtualListView::GetCellInfoAt(int X, int Y, TVirtualListViewCellInfo& ACellInfo) const {
  InitCellInfo(ACellInfo);
  int row = -1, column = -1;
  if (ListCellAt(*this, wxPoint(X, Y), row, column)) ACellInfo = CellInfoAt(static_cast<int32_t>(row), column);
}

wxRect TVirtualListView::GetCellRect(int32_t ARow, int32_t AColumn) const {
  return ListCellRect(*this, ARow, AColumn);
}

void TVirtualListView::BeginEdit(const TVirtualListViewCellInfo& ACell) {
  if (ACell.ListItem < 0 || ACell.ListItem >= wxListCtrl::GetItemCount()) return;
  std::string start;
  bool open = false;
  // An owner's handler that fails opens no editor. The cell follows its item
  // when OnCellChangeInit moves it.
  TVirtualListViewCellInfo ACellInfo = ACell;
  if (!GuardedCall([&] { open = PrepareCellEdit(ACellInfo, start); }) || !open) return;
  if (ACellInfo.ListItem < 0 || ACellInfo.ListItem >= wxListCtrl::GetItemCount()) return;
  HideEditor();
  const TVirtualListViewColumnInfo& col = ColumnInfos()[static_cast<size_t>(ACellInfo.ColumnInfoIndex)];
  const TListCellEditor::TKind kind = ACellInfo.EditType == vlvEditText           ? TListCellEditor::ceText
                                      : ACellInfo.EditType == vlvEditDropDownList ? TListCellEditor::ceDropDownList
                                                                                  : TListCellEditor::ceDropDown;
  const TListCellEditor::TAlign align = col.Alignment == vlvAlignRight    ? TListCellEditor::caRight
                                        : col.Alignment == vlvAlignCenter ? TListCellEditor::caCenter
                                                                          : TListCellEditor::caLeft;
  wxWindow* editor = FEditor.Open(*this, ACellInfo.ListItem, ACellInfo.ColumnIndex, kind, align, start,
                                  col.DropDownItems);
  // A drop-down editor shows 16 options before its list scrolls.
  if (auto* box = dynamic_cast<wxComboBox*>(editor)) ApplyDropDownCount(box, 16);
  editor->Bind(wxEVT_CHAR_HOOK, &TVirtualListView::EditorKey, this);
  editor->Bind(wxEVT_KILL_FOCUS, &TVirtualListView::EditorFocusLost, this);
  FEditCell = ACellInfo;
  MarkEditItem(ACellInfo.ItemIndex);
  FEditing = true;
}

std::string TVirtualListView::EditorText() const { return FEditor.Text(); }

void TVirtualListView::EndEdit() {
  if (!FEditing) return;
  const std::string text = EditorText();
  if (IsNotGiven(text)) return;
  // The rows may have changed without a notice to the control (an owner
  // that rearranged ItemRecords itself): the cell is found by its item.
  if (!TVirtualListViewRows::FollowEditItem(FEditCell)) {
    HideEditor();
    return;
  }
  GuardedCall([&] { CommitCellEdit(FEditCell, text); });
  if (!FEditing) return;  // a handler closed the editor
  // A handler may have moved the item: the stored text is now the cell's,
  // and leaving the editor again stores nothing twice.
  if (!TVirtualListViewRows::FollowEditItem(FEditCell)) return;
  GetCellText(FEditCell.ItemIndex, FEditCell.ColumnIndex, FEditCell.Text);
}

void TVirtualListView::HideEditor() {
  if (!FEditing) return;
  FEditing = false;
  FEditCell = TVirtualListViewCellInfo();
  MarkEditItem(-1);
  if (wxWindow* editor = FEditor.Window()) {
    editor->Unbind(wxEVT_CHAR_HOOK, &TVirtualListView::EditorKey, this);
    editor->Unbind(wxEVT_KILL_FOCUS, &TVirtualListView::EditorFocusLost, this);
  }
  FEditor.Close(*this);
  Refresh();
}

void TVirtualListView::EditorFocusLost(wxFocusEvent& AEvent) {
  // The focus left the editor: its text is stored; the editor stays until
  // Enter, Tab, Escape, a click in the list or scrolling closes it. The
  // focus going into a drop-down's own list stays in the editor.
  FEditor.FocusLost(AEvent, *this, [this](bool) { EndEdit(); });
}

void TVirtualListView::EditorKey(wxKeyEvent& AEvent) {
  const int key = AEvent.GetKeyCode();
  if (key == WXK_ESCAPE) {
    HideEditor();
    return;
  }
  // Storing runs the owner's OnCellChange and OnCellChangeDone, which may
  // sort, add or remove items: the next cell is that of the item that was
  // next when the key was pressed (or, for Tab, is found from the edited
  // item), where it is after the handlers. Taken by its row number, the next
  // editor opened on whichever item then showed in that row.
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_TAB) &&
      !TVirtualListViewRows::FollowEditItem(FEditCell)) {
    HideEditor();
    return;
  }
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    TVirtualListViewCellInfo below;
    CellInfoBelow(FEditCell, below);
    if (below.ListItem >= 0) HoldCell(below);
    EndEdit();
    HideEditor();
    if (below.ListItem >= 0) {
      below = TakeHeldCell(below);
      if (below.ListItem < 0) return;
      const long next = below.ListItem + 1 < wxListCtrl::GetItemCount() ? below.ListItem + 1 : below.ListItem;
      EnsureVisible(next);
      BeginEdit(below);
    }
    return;
  }
  if (key == WXK_TAB) {
    const bool forward = !AEvent.ShiftDown();
    HoldCell(FEditCell);
    const TVirtualListViewCellInfo edited = FEditCell;
    EndEdit();
    HideEditor();
    const TVirtualListViewCellInfo from = TakeHeldCell(edited);
    if (from.ListItem < 0) return;
    const TVirtualListViewCellInfo next = NextEditableCell(from, forward);
    if (next.ListItem >= 0) {
      EnsureVisible(next.ListItem);
      BeginEdit(next);
    }
    return;
  }
  AEvent.Skip();
}
