#include "VirtualListBox.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/settings.h>

#include "TextFitting.h"
#include "VxApplication.h"
#include "VxInput.h"
#include "VxLayout.h"

TIntArray VirtualListBoxDropOrder(const std::vector<bool>& ASelected, int ATarget) {
  TIntArray before, selected, after;
  for (int i = 0; i < static_cast<int>(ASelected.size()); ++i) {
    if (ASelected[i])
      selected.push_back(i);
    else if (ATarget == -1 || i < ATarget)
      before.push_back(i);
    else
      after.push_back(i);
  }
  TIntArray r = before;
  r.insert(r.end(), selected.begin(), selected.end());
  r.insert(r.end(), after.begin(), after.end());
  return r;
}

void ApplyItemOrder(TVirtualListBoxItems& AItems, const TIntArray& ANewOrder) {
  if (ANewOrder.size() != AItems.size()) return;
  TVirtualListBoxItems r;
  r.reserve(AItems.size());
  for (int32_t i : ANewOrder) {
    if (i < 0 || i >= static_cast<int32_t>(AItems.size())) return;
    r.push_back(AItems[i]);
  }
  AItems = std::move(r);
}

int IndexOfIntId(const TVirtualListBoxItems& AItems, int32_t AIntId) {
  for (size_t i = 0; i < AItems.size(); ++i)
    if (AItems[i].IntId == AIntId) return static_cast<int>(i);
  return -1;
}

bool SetItemOrderByIntIds(TVirtualListBoxItems& AItems, TIntArray& AIds) {
  if (AIds.size() != AItems.size()) {
    if (AIds.size() > AItems.size()) {
      for (size_t k = AIds.size(); k-- > 0;)
        if (IndexOfIntId(AItems, AIds[k]) < 0) AIds.erase(AIds.begin() + static_cast<long>(k));
    } else {
      for (const TVirtualListBoxItem& it : AItems)
        if (std::find(AIds.begin(), AIds.end(), it.IntId) == AIds.end()) AIds.push_back(it.IntId);
    }
    if (AIds.size() != AItems.size()) return false;
  }
  TIntArray order;
  std::vector<bool> taken(AItems.size(), false);
  for (int32_t id : AIds) {
    const int p = IndexOfIntId(AItems, id);
    if (p < 0 || taken[p]) return false;
    taken[p] = true;
    order.push_back(p);
  }
  ApplyItemOrder(AItems, order);
  return true;
}

// ---- TVirtualListBox --------------------------------------------------------------

TVirtualListBox::TVirtualListBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxVListBox>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLB_MULTIPLE) {
  ColorHighlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  ColorFontEnabled = *wxBLACK;
  ColorFontDisabled = wxColour(0x80, 0x80, 0x80);
  ColorFontHighlightEnabled = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  ColorFontHighlightDisabled = ColorFontHighlightEnabled;
  ItemHeight = TFontTextMeasurer(GetFont()).TextHeight("Wg") + ScaleDesign(4);
  auto focusChanged = [this](wxFocusEvent& e) {
    Refresh();
    e.Skip();
  };
  Bind(wxEVT_SET_FOCUS, focusChanged);
  Bind(wxEVT_KILL_FOCUS, focusChanged);
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    // Escape during a drag ends it without a drop.
    if (e.GetKeyCode() == WXK_ESCAPE && FDragging) {
      EndDrag(false, 0, 0);
      return;
    }
    int key = e.GetKeyCode();
    const uint32_t shift = ShiftStateOf(e);
    KeyDown(key, shift);
    FireEvent(OnKeyDown, this, key, shift);
    if (key != 0 && !(key == 'A' && shift == ssCtrl)) e.Skip();
  });
  Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
    if (!MultiSelect) {
      // One line at most: the current one.
      const int cur = e.GetInt();
      if (GetSelectedCount() > 1) {
        DeselectAll();
        if (cur >= 0) Select(cur);
      }
    }
    FireEvent(OnSelectionChange, this);
    e.Skip();
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
    SetFocus();
    FPressed = true;
    FDragging = false;
    FPressPoint = e.GetPosition();
    FPressItem = VirtualHitTest(e.GetY());
    FPendingSingleSelect = false;
    // Without MultiSelect, Ctrl and Shift clicks select the one line only.
    if (!MultiSelect) {
      e.SetControlDown(false);
      e.SetRawControlDown(false);
      e.SetShiftDown(false);
    }
    // A press on a line of a selection of several keeps the selection, so
    // that it can be dragged; without a drag the release selects the line.
    if (AllowItemRearranging && FPressItem >= 0 && IsSelected(FPressItem) && GetSelectedCount() > 1 &&
        !e.ControlDown() && !e.ShiftDown()) {
      FPendingSingleSelect = true;
      return;
    }
    e.Skip();
  });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
    e.Skip();
    if (!FPressed || !e.LeftIsDown() || !AllowItemRearranging || FPressItem < 0) return;
    const int d = ScaleDesign(5);
    if (!FDragging && (std::abs(e.GetX() - FPressPoint.x) > d || std::abs(e.GetY() - FPressPoint.y) > d)) {
      FDragging = true;
      if (!HasCapture()) CaptureMouse();
      SetCursor(wxCursor(wxCURSOR_HAND));
    }
  });
  // The drop runs only over the list: a drag released outside it (beside
  // the window, on its title bar) leaves the order as it was. The captured
  // mouse reported the release at the line of the same height, so a drag let
  // go far beside the list still reordered the items.
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
    EndDrag(GetClientRect().Contains(e.GetPosition()), e.GetX(), e.GetY());
    e.Skip();
  });
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(false, 0, 0); });
}

TVirtualListBox::~TVirtualListBox() { FItems.clear(); }

void TVirtualListBox::EndDrag(bool ADrop, int X, int Y) {
  const bool dragging = FDragging, single = FPendingSingleSelect;
  FPressed = FDragging = FPendingSingleSelect = false;
  if (HasCapture()) ReleaseMouse();
  SetCursor(wxNullCursor);
  if (dragging) {
    if (ADrop) DragDrop(X, Y);
  } else if (single && FPressItem >= 0) {
    DeselectAll();
    DoSetCurrent(FPressItem);
    Select(FPressItem);
    wxCommandEvent ev(wxEVT_LISTBOX, GetId());
    ev.SetEventObject(this);
    ev.SetInt(FPressItem);
    ProcessWindowEvent(ev);
  }
}

int TVirtualListBox::LineHeight() const {
  return ItemHeight > 0 ? ItemHeight : TFontTextMeasurer(GetFont()).TextHeight("Wg");
}

wxCoord TVirtualListBox::OnMeasureItem(size_t) const { return LineHeight(); }

void TVirtualListBox::OnDrawBackground(wxDC& ADC, const wxRect& ARect, size_t AIndex) const {
  ADC.SetPen(*wxTRANSPARENT_PEN);
  ADC.SetBrush(wxBrush(IsSelected(AIndex) ? ColorHighlight : GetBackgroundColour()));
  ADC.DrawRectangle(ARect);
  // The focus mark: a dotted frame on the outermost pixels of the current
  // line while the list has the focus (the lines are drawn here in full, so
  // the toolkit's own mark was never drawn and the focus did not show).
  if (HasFocus() && IsCurrent(AIndex)) {
    ADC.SetBrush(*wxTRANSPARENT_BRUSH);
    ADC.SetPen(wxPen(ColorFontEnabled, 1, wxPENSTYLE_DOT));
    ADC.DrawRectangle(ARect);
    ADC.SetPen(*wxTRANSPARENT_PEN);
  }
}

void TVirtualListBox::OnDrawItem(wxDC& ADC, const wxRect& ARect, size_t AIndex) const {
  ++FDrawnLines;
  const long long i = static_cast<long long>(AIndex);
  if (FFirstDrawn < 0 || i < FFirstDrawn) FFirstDrawn = i;
  if (i > FLastDrawn) FLastDrawn = i;
  if (AIndex >= FItems.size()) return;
  const TVirtualListBoxItem& it = FItems[AIndex];
  const wxString text = StrToWx(it.Caption);
  const int H = ARect.height;
  ADC.SetFont(GetFont());
  const wxSize ts = ADC.GetTextExtent(text);
  // In a right-to-left window the toolkit mirrors the canvas, so the text
  // starts a quarter line from the right edge as the user sees it.
  const int x = ARect.x + H / 4;
  const int y = (H - ts.y) / 2;
  // The text colour tells enabled from disabled items only: black for an
  // enabled item and grey for a disabled one, on a selected line as on any
  // other (the highlight text colours are not used for drawing).
  ADC.SetTextForeground(it.Enabled ? ColorFontEnabled : ColorFontDisabled);
  ADC.DrawText(text, x, ARect.y + y);
}

void TVirtualListBox::PaintVisibleTo(wxDC& ADC) const {
  const int width = GetClientSize().x;
  int y = 0;
  for (size_t i = GetVisibleRowsBegin(); i < GetVisibleRowsEnd(); ++i) {
    const wxRect r(0, y, width, OnMeasureItem(i));
    OnDrawBackground(ADC, r, i);
    OnDrawItem(ADC, r, i);
    y += r.height;
  }
}

wxSize TVirtualListBox::DoGetBestClientSize() const {
  return {ScaleDesign(150), PreferredHeight()};
}

void TVirtualListBox::AdjustLineCount() {
  if (FUpdateCount > 0) return;
  if (GetItemCount() == FItems.size()) return;
  SetItemCount(FItems.size());
  InvalidateBestSize();
  Refresh();
}

void TVirtualListBox::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) AdjustLineCount();
}

int TVirtualListBox::AddItem(const std::string& ACaption, int32_t AIntId, const std::string& AStrId, bool AEnabled,
                             int32_t AData) {
  FItems.push_back({AData, AStrId, AIntId, ACaption, AEnabled, ++FNextKey});
  ++FChanges;
  AdjustLineCount();
  return Count() - 1;
}

void TVirtualListBox::Clear() {
  FItems.clear();
  ++FChanges;
  AdjustLineCount();
  FireEvent(OnDeletionDone, this);
}

std::vector<bool> TVirtualListBox::SelectedLines() const {
  std::vector<bool> r(GetItemCount(), false);
  unsigned long cookie = 0;
  for (int i = GetFirstSelected(cookie); i != wxNOT_FOUND; i = GetNextSelected(cookie)) r[i] = true;
  return r;
}

void TVirtualListBox::ClearSelectionMarks() { DeselectAll(); }

void TVirtualListBox::DeleteSelected() {
  const size_t selected = GetSelectedCount();
  if (selected == 0) return;
  if (selected == GetItemCount() && !OnDeleteItem) {
    ClearSelectionMarks();
    Clear();
    return;
  }
  // The selected items are taken by their keys and OnDeleteItem is asked
  // about each where it stands then: a handler that adds, removes or moves
  // items changes neither which items go nor the items it added. (The lines
  // were once walked by index while a handler changed them, and the list
  // was then replaced by a copy taken before: a removed item came back, an
  // added one was lost, other items were deleted.)
  const std::vector<bool> sel = SelectedLines();
  std::vector<uint64_t> asked;
  for (size_t i = 0; i < FItems.size() && i < sel.size(); ++i)
    if (sel[i]) asked.push_back(FItems[i].Key);
  std::vector<uint64_t> drop;
  for (size_t k = 0; k < asked.size(); ++k) {
    const auto at = std::find_if(FItems.begin(), FItems.end(),
                                 [&](const TVirtualListBoxItem& it) { return it.Key == asked[k]; });
    if (at == FItems.end()) continue;  // a handler removed it already
    bool del = true;
    if (OnDeleteItem) {
      const TVirtualListBoxItem item = *at;
      OnDeleteItem(this, static_cast<int>(at - FItems.begin()), item.IntId, item.StrId, del);
    }
    if (del) drop.push_back(asked[k]);
  }
  ClearSelectionMarks();
  std::sort(drop.begin(), drop.end());
  std::erase_if(FItems, [&](const TVirtualListBoxItem& it) { return std::binary_search(drop.begin(), drop.end(), it.Key); });
  ++FChanges;
  AdjustLineCount();
  Refresh();
  FireEvent(OnDeletionDone, this);
}

void TVirtualListBox::GetIntIdArray(TIntArray& AIds) const {
  AIds.clear();
  for (const TVirtualListBoxItem& it : FItems) AIds.push_back(it.IntId);
}

bool TVirtualListBox::SetOrderByIntIds(TIntArray& AIds) {
  if (!SetItemOrderByIntIds(FItems, AIds)) return false;
  ++FChanges;
  Refresh();
  return true;
}

void TVirtualListBox::KeyDown(int AKey, uint32_t AShift) {
  if ((AKey == 'A' || AKey == 'a') && AShift == ssCtrl && MultiSelect) SelectAll();
  if (AKey == WXK_DELETE && AllowDelKey) DeleteSelected();
}

void TVirtualListBox::DragDrop(int, int Y) {
  if (!AllowItemRearranging) return;
  const int target = VirtualHitTest(Y);
  TIntArray order = VirtualListBoxDropOrder(SelectedLines(), target);
  bool can = true;
  const uint64_t changes = FChanges;
  FireEvent(OnRearrangingInit, this, order, can);
  // A handler that changed the items leaves an order that no longer fits
  // them: nothing is moved.
  if (!can || changes != FChanges || order.size() != FItems.size()) return;
  ApplyItemOrder(FItems, order);
  ++FChanges;
  Refresh();
  FireEvent(OnRearrangingDone, this);
}
