// In-place cell editing and row dragging for report lists (wxListCtrl): the
// rows window under the header, a cell's rectangle in it, the column under a
// point, one text or drop-down editor laid over a cell, and a drag of the
// selected rows. The lists keep their own rules (which cell may be edited,
// what a commit or a drop does, the keys); these classes own the editor
// window and the mouse capture and handle them the same way for all lists.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

// The window that shows the rows (below the header); nullptr while the list
// has no child window.
wxWindow* ListRowsWindow(const wxListCtrl& AList);
// The cell (ARow, AColumn) in ListRowsWindow coordinates; empty when the row
// or column does not exist.
wxRect ListCellRect(const wxListCtrl& AList, int ARow, int AColumn);
// The row at APoint (ListRowsWindow coordinates, as its mouse events give
// them) and the column of that row whose cell holds it (-1 right of the last
// column); false when no row is there.
bool ListCellAt(const wxListCtrl& AList, const wxPoint& APoint, int& ARow, int& AColumn);

class TListCellEditor {
 public:
  enum TKind { ceText, ceDropDown, ceDropDownList };
  enum TAlign { caLeft, caRight, caCenter };

  // Opens an editor over the cell with AText; a drop-down shows AItems and
  // selects the one equal to AText (a free drop-down shows AText anyway).
  // Closes an open editor first (without anything to commit: the caller
  // commits before). Returns the editor window; it has the focus.
  wxWindow* Open(wxListCtrl& AList, int ARow, int AColumn, TKind AKind, TAlign AAlign, const std::string& AText,
                 const std::vector<std::string>& AItems);
  // Lays the open editor over the cell (ARow, AColumn), where its item now
  // shows; false (and the editor left where it was) when that cell is not
  // on the rows window's visible part.
  bool Place(wxListCtrl& AList, int ARow, int AColumn);
  wxWindow* Window() const;
  bool IsOpen() const { return Window() != nullptr; }
  // The editor's text; NotGivenStr() when none is open. A drop-down list
  // opened on a text that is none of its options shows no row; while no
  // option has been chosen its text is the text it opened with.
  std::string Text() const;
  // Hides the editor, gives the focus back to the rows when the editor had
  // it, and frees it after the event that closed it has finished with it.
  void Close(wxListCtrl& AList);
  // True when focus going to ATo stays inside the editor (a drop-down's own
  // pop-up, for example).
  bool KeepsFocus(const wxWindow* ATo) const;
  // The drop-down editor's list is open: the focus is in the list's pop-up,
  // which belongs to the editor.
  bool ListShown() const { return FComboBox && FListShown; }
  // Decides whether a focus loss of the open editor (its wxEVT_KILL_FOCUS,
  // which this lets pass on) takes the focus out of the editor, and runs
  // ALeft when it does: at once (AAtOnce true), or one event later (false)
  // when the focus went to no window of the program while a drop-down
  // editor is open. A click on the drop-down's arrow moves the focus into
  // the list's pop-up, which is no window of ours, and the box reports its
  // list as open only afterwards: ending the edit at the loss itself closed
  // the editor (or stored its text) under the click that opened the list.
  // AOwner (the list that owns this editor) carries the later call.
  void FocusLost(wxFocusEvent& AEvent, wxEvtHandler& AOwner, std::function<void(bool AAtOnce)> ALeft);
  // Runs AClose after every event that moves the cells under an open editor:
  // a column border drag, the scroll bars, the wheel, and the first paint
  // after the rows scrolled by any other means (keys, code). Call once, after
  // the list has its rows window; AList owns this editor.
  void BindClosing(wxListCtrl& AList, std::function<void()> AClose);

 private:
  wxWeakRef<wxTextCtrl> FEdit;
  wxWeakRef<wxComboBox> FComboBox;
  bool FListShown = false;
  bool FListOnly = false;   // the open editor is a drop-down list
  std::string FStartText;   // the text the editor opened with
  wxPoint FViewStart;  // the list's scroll position when the editor opened
};

// Dragging the selected rows of a report list to another place: while a drag
// runs, the rows window shows the hand and keeps the mouse.
class TListRowDrag {
 public:
  bool Active() const { return FActive; }
  void Begin(wxListCtrl& AList);
  // Ends a running drag (nothing when none runs). True when it was a drop at
  // APoint inside the rows window (ListRowsWindow coordinates); ARow is then
  // the row under the point, -1 below the last row.
  bool End(wxListCtrl& AList, bool ADrop, const wxPoint& APoint, int& ARow);
  // Forgets a running drag and gives the mouse back (a list going away).
  void Cancel(wxListCtrl& AList);

 private:
  bool FActive = false;
};
