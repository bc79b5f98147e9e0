// TDropDownList: the toolkit's combo box without a text field, for every box
// whose lines can only be chosen, never typed. It looks like a button showing
// the selected line; a click anywhere on it opens the list; with the list
// closed the arrow keys choose the line above or below, a typed letter
// jumps to the next line that begins with it, and Return presses the
// window's default button. A choice by the user, by mouse
// or by key, comes as the toolkit's wxEVT_COMBOBOX; setting the selection in
// code sends nothing.
//
// It is a wxComboBox (with wxCB_READONLY always set), so code written for
// the toolkit's combo box works with it unchanged. The plain combo box keeps
// a text field with a caret even when it is made read-only, which looks
// editable; this one has none.
#pragma once
#include <wx/bmpcbox.h>

class wxComboBox;

// Rows inserted into or cleared from a toolkit combo box many at a time.
// The toolkit's drop-down list follows the box's rows one by one: each row
// added or removed updates every row the list holds (and a list laid out as
// a column, as the boxes with a count of rows lay theirs, is built anew), so
// a fill of R rows one by one does about R * R / 2 steps. Between a hold
// and its release the list leaves the rows alone; it is built once, from
// all the rows, when the outermost hold ends. Holds nest; a release without
// a hold does nothing.
void HoldComboRows(wxComboBox* ABox, bool AHold);

// Holds ABox's rows for as long as it lives (nothing for nullptr).
class TComboRowsHeld {
 public:
  explicit TComboRowsHeld(wxComboBox* ABox) : FBox(ABox) { HoldComboRows(FBox, true); }
  ~TComboRowsHeld() { HoldComboRows(FBox, false); }
  TComboRowsHeld(const TComboRowsHeld&) = delete;
  TComboRowsHeld& operator=(const TComboRowsHeld&) = delete;

 private:
  wxComboBox* FBox;
};

// A toolkit combo box (TBase) whose rows inserted many at a time (the
// toolkit's Append or Set of a list of rows) or cleared are taken into its
// drop-down list once (HoldComboRows).
template <class TBase>
class TComboRowsHeldOnFill : public TBase {
 public:
  using TBase::TBase;

 protected:
  int DoInsertItems(const wxArrayStringsAdapter& AItems, unsigned APos, void** AData,
                    wxClientDataType AType) override {
    TComboRowsHeld held(AItems.GetCount() > 1 ? this : nullptr);
    return TBase::DoInsertItems(AItems, APos, AData, AType);
  }
  void DoClear() override {
    TComboRowsHeld held(this);
    TBase::DoClear();
  }
};

class TDropDownList : public TComboRowsHeldOnFill<wxBitmapComboBox> {
 public:
  // The toolkit combo box's own constructor arguments; the style always
  // gains wxCB_READONLY.
  TDropDownList(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxString& AValue = wxString(),
                const wxPoint& APos = wxDefaultPosition, const wxSize& ASize = wxDefaultSize, int ACount = 0,
                const wxString AChoices[] = nullptr, long AStyle = 0);
  TDropDownList(wxWindow* AParent, wxWindowID AId, const wxString& AValue, const wxPoint& APos, const wxSize& ASize,
                const wxArrayString& ALines, long AStyle = 0);
  ~TDropDownList() override;

 protected:
  // Its key presses go to the input method of the window, not of a text
  // field it does not have.
  int GTKIMFilterKeypress(GdkEventKey* AEvent) const override { return wxWindow::GTKIMFilterKeypress(AEvent); }

 private:
  void Init();
  // A typed letter: the next line that begins with it.
  void OnLetter(wxKeyEvent& AEvent);
  // Return or Enter: the window's default button.
  void OnEnter(wxKeyEvent& AEvent);
  static void WatchChild(void* AChild, void* ASelf);
  static int FocusIn(void*, void*, void* ASelf);
  static int FocusOut(void*, void*, void* ASelf);

  void* FButton = nullptr;  // the inner button that holds the focus
  unsigned long FFocusIn = 0, FFocusOut = 0;
};
