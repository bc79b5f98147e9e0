#include "VxListCellEditor.h"

// The one GTK 3 call used here (its headers are not part of the build; the
// toolkit links the library).
extern "C" {
struct _GtkWidget;
void gtk_widget_set_child_visible(_GtkWidget* widget, int child_visible);
}

#include <memory>

#include <wx/cursor.h>

#include "QNKBasic.h"
#include "VxDropDownList.h"
#include "VxWinControl.h"
#include "VxWxString.h"

wxWindow* ListRowsWindow(const wxListCtrl& AList) {
  wxWindow* first = nullptr;
  for (wxWindow* w : AList.GetChildren()) {
    if (w->GetClassInfo() && wxString(w->GetClassInfo()->GetClassName()) == "wxListMainWindow") return w;
    if (!first) first = w;
  }
  return first;
}

namespace {

// The client point of AWindow that the screen shows at AScreen: the inverse
// of AWindow.ClientToScreen. The toolkit's own ScreenToClient is not that
// inverse for a window that reads right to left: it subtracts the window's
// screen place where ClientToScreen added it, so the point came back twice
// the window's distance from the screen's left edge off (2 pixels under a
// window manager's 1-pixel border, hundreds for a window further right),
// and the cells of a right-to-left list were painted, edited and hit beside
// their places. The mapping is measured instead: where the client origin
// lies on the screen and which way the client's x runs there.
wxPoint ClientPointAt(const wxWindow& AWindow, const wxPoint& AScreen) {
  const wxPoint origin = AWindow.ClientToScreen(wxPoint(0, 0));
  const int xStep = AWindow.ClientToScreen(wxPoint(1, 0)).x - origin.x;  // 1, or -1 when mirrored
  return wxPoint(xStep < 0 ? origin.x - AScreen.x : AScreen.x - origin.x, AScreen.y - origin.y);
}

}  // namespace

wxRect ListCellRect(const wxListCtrl& AList, int ARow, int AColumn) {
  wxRect r;
  if (!AList.GetSubItemRect(ARow, AColumn, r, wxLIST_RECT_BOUNDS)) return wxRect();
  // The list gives its own client coordinates; the rows window lies under
  // the header.
  if (wxWindow* rows = ListRowsWindow(AList)) r.SetPosition(ClientPointAt(*rows, AList.ClientToScreen(r.GetPosition())));
  return r;
}

bool ListCellAt(const wxListCtrl& AList, const wxPoint& APoint, int& ARow, int& AColumn) {
  int flags = 0;
  const long row = AList.HitTest(APoint, flags);
  ARow = -1;
  AColumn = -1;
  if (row == wxNOT_FOUND) return false;
  ARow = static_cast<int>(row);
  // The cells follow the horizontal scroll position; right of the last
  // column there is none.
  for (int c = 0; c < AList.GetColumnCount(); ++c)
    if (ListCellRect(AList, ARow, c).Contains(APoint)) {
      AColumn = c;
      break;
    }
  return true;
}

wxWindow* TListCellEditor::Open(wxListCtrl& AList, int ARow, int AColumn, TKind AKind, TAlign AAlign,
                                const std::string& AText, const std::vector<std::string>& AItems) {
  Close(AList);
  wxWindow* rows = ListRowsWindow(AList);
  if (!rows) rows = &AList;
  const wxRect r = ListCellRect(AList, ARow, AColumn);
  wxWindow* editor = nullptr;
  if (AKind == ceText) {
    long style = wxTE_PROCESS_ENTER;
    if (AAlign == caRight) style |= wxTE_RIGHT;
    if (AAlign == caCenter) style |= wxTE_CENTRE;
    auto* e = new wxTextCtrl(rows, wxID_ANY, StrToWx(AText), r.GetPosition(), r.GetSize(), style);
    FEdit = e;
    editor = e;
  } else {
    wxArrayString items;
    for (const std::string& s : AItems) items.Add(StrToWx(s));
    // A list of fixed options is a drop-down list without a text field: a
    // click anywhere on it opens the list, and nothing can be typed.
    wxComboBox* c =
        AKind == ceDropDownList
            ? static_cast<wxComboBox*>(new TDropDownList(rows, wxID_ANY, wxString(), r.GetPosition(), r.GetSize(), items))
            : new TComboRowsHeldOnFill<wxComboBox>(rows, wxID_ANY, wxString(), r.GetPosition(), r.GetSize(), items,
                                                    wxCB_DROPDOWN);
    const int idx = c->FindString(StrToWx(AText), true);
    if (idx != wxNOT_FOUND)
      c->SetSelection(idx);
    else if (AKind == ceDropDown)
      c->SetValue(StrToWx(AText));
    // Tab leaves the box's text field for the next stop, not for the
    // toolkit's arrow button inside the box.
    KeepDropDownButtonOutOfTabOrder(c);
    FComboBox = c;
    FListOnly = AKind == ceDropDownList;
    FStartText = AText;
    editor = c;
    // The list that a click on the arrow opens takes the focus into a
    // pop-up of its own; the edit goes on while it is open, and the box has
    // the focus again when it closes.
    FListShown = false;
    c->Bind(wxEVT_COMBOBOX_DROPDOWN, [this, c](wxCommandEvent& e) {
      if (FComboBox.get() == c) FListShown = true;
      e.Skip();
    });
    c->Bind(wxEVT_COMBOBOX_CLOSEUP, [this, c](wxCommandEvent& e) {
      e.Skip();
      if (FComboBox.get() != c) return;
      FListShown = false;
      if (c->IsShown() && !c->HasFocus()) c->SetFocus();
    });
  }
  FViewStart = AList.GetViewStart();
  editor->SetFocus();
  return editor;
}

bool TListCellEditor::Place(wxListCtrl& AList, int ARow, int AColumn) {
  wxWindow* editor = Window();
  wxWindow* rows = ListRowsWindow(AList);
  if (!editor || !rows) return false;
  const wxRect r = ListCellRect(AList, ARow, AColumn);
  if (r.IsEmpty() || !wxRect(rows->GetClientSize()).Contains(r.GetTopLeft()) ||
      r.GetBottom() >= rows->GetClientSize().y)
    return false;
  if (editor->GetRect() != r) editor->SetSize(r);
  return true;
}

wxWindow* TListCellEditor::Window() const {
  if (FEdit) return FEdit.get();
  if (FComboBox) return FComboBox.get();
  return nullptr;
}

std::string TListCellEditor::Text() const {
  if (FEdit) return WxToStr(FEdit->GetValue());
  if (FComboBox) {
    // A list-only box cannot show a text that is none of its options: it
    // shows no row, and its empty value replaced the cell's text on Return
    // although nobody chose anything. Until an option is chosen the cell's
    // own text stays.
    if (FListOnly && FComboBox->GetSelection() == wxNOT_FOUND) return FStartText;
    return WxToStr(FComboBox->GetValue());
  }
  return NotGivenStr();
}

void TListCellEditor::Close(wxListCtrl& AList) {
  wxWindow* editor = Window();
  FEdit = nullptr;
  FComboBox = nullptr;
  FListShown = false;
  if (!editor) return;
  wxWindow* focus = wxWindow::FindFocus();
  const bool hadFocus = editor->HasFocus() || (focus && editor->IsDescendant(focus));
  if (wxWindow* rows = ListRowsWindow(AList); hadFocus && rows) rows->SetFocus();
  // Until it is freed the closed editor stays a shown child of the rows,
  // but unmapped and disabled: nothing shows it and it takes no input. The
  // toolkit moves every child of the rows when they scroll and complains
  // about a hidden one ("gtk_widget_set_allocation: assertion ... visible"):
  // a Return that opened the cell below the last row shown, and the wheel
  // or a scroll bar that closed the editor, scrolled with the hidden editor
  // still there.
  editor->Disable();
  if (editor->GetHandle())
    gtk_widget_set_child_visible(reinterpret_cast<_GtkWidget*>(editor->GetHandle()), 0);
  else
    editor->Hide();
  wxWeakRef<wxWindow> weak(editor);
  AList.CallAfter([weak] {
    if (weak) weak->Destroy();
  });
}

bool TListCellEditor::KeepsFocus(const wxWindow* ATo) const {
  wxWindow* editor = Window();
  if (ListShown()) return true;
  return editor && ATo && (ATo == editor || editor->IsDescendant(const_cast<wxWindow*>(ATo)));
}

void TListCellEditor::FocusLost(wxFocusEvent& AEvent, wxEvtHandler& AOwner, std::function<void(bool AAtOnce)> ALeft) {
  AEvent.Skip();
  if (KeepsFocus(AEvent.GetWindow())) return;
  if (!AEvent.GetWindow() && FComboBox) {
    wxWeakRef<wxWindow> editor(Window());
    // (A call still queued when the owner goes is dropped with it.)
    AOwner.CallAfter([this, editor, ALeft = std::move(ALeft)] {
      if (!editor || Window() != editor.get()) return;
      if (KeepsFocus(wxWindow::FindFocus())) return;
      ALeft(false);
    });
    return;
  }
  ALeft(true);
}

void TListCellEditor::BindClosing(wxListCtrl& AList, std::function<void()> AClose) {
  auto close = std::make_shared<std::function<void()>>(std::move(AClose));
  AList.Bind(wxEVT_LIST_COL_BEGIN_DRAG, [close](wxListEvent& e) {
    (*close)();
    e.Skip();
  });
  wxWindow* rows = ListRowsWindow(AList);
  if (!rows) return;
  for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                    wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                    wxEVT_SCROLLWIN_THUMBRELEASE})
    rows->Bind(type, [close](wxScrollWinEvent& e) {
      (*close)();
      e.Skip();
    });
  rows->Bind(wxEVT_MOUSEWHEEL, [close](wxMouseEvent& e) {
    (*close)();
    e.Skip();
  });
  wxListCtrl* list = &AList;
  rows->Bind(wxEVT_PAINT, [this, list, close](wxPaintEvent& e) {
    e.Skip();
    if (IsOpen() && list->GetViewStart() != FViewStart) list->CallAfter([close] { (*close)(); });
  });
}

void TListRowDrag::Begin(wxListCtrl& AList) {
  wxWindow* rows = ListRowsWindow(AList);
  if (!rows) return;
  FActive = true;
  rows->SetCursor(wxCursor(wxCURSOR_HAND));
  if (!rows->HasCapture()) rows->CaptureMouse();
}

bool TListRowDrag::End(wxListCtrl& AList, bool ADrop, const wxPoint& APoint, int& ARow) {
  ARow = -1;
  if (!FActive) return false;
  FActive = false;
  wxWindow* rows = ListRowsWindow(AList);
  if (!rows) return false;
  rows->SetCursor(wxNullCursor);
  if (rows->HasCapture()) rows->ReleaseMouse();
  if (!ADrop || !wxRect(rows->GetClientSize()).Contains(APoint)) return false;
  int flags = 0;
  const long row = AList.HitTest(APoint, flags);
  ARow = row == wxNOT_FOUND ? -1 : static_cast<int>(row);
  return true;
}

void TListRowDrag::Cancel(wxListCtrl& AList) {
  FActive = false;
  if (wxWindow* rows = ListRowsWindow(AList); rows && rows->HasCapture()) rows->ReleaseMouse();
}
