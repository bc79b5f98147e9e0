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
// all the rows, when the outermost hold ends (and the list is open, for a
// box whose list is built only then). Holds nest; a release without a hold
// does nothing.
void HoldComboRows(wxComboBox* ABox, bool AHold);

// ABox's drop-down list holds the box's rows only while it is open: it is
// built from all of them when it opens (by a click, a key or code) and let
// go once it has closed. A closed box then does no work in its list for a
// row inserted or deleted (one by one, at a clear, or when the box goes),
// which the toolkit's list does for every row it holds; what the box shows
// and its keys, which work on the rows, not on the list, stay the same. (A
// scrolled list, ShowRowsAsList, makes nothing for a row and keeps them.)
//
// The list opens on the box's chosen row, highlighted and (in a scrolled
// list) in sight. An editable box chooses the row that equals its text as
// the list opens; a box without a chosen row opens its list with no row
// highlighted, and Return there closes the list and keeps the box's text.
void ListOnlyWhenOpen(wxComboBox* ABox);

// A box of this many rows or more shows its drop-down list as a scrolled
// list (the toolkit's list popup) instead of a menu. The toolkit's menu
// makes a menu item for every row and lays them all out, and its work grows
// with the square of the rows (about 7 s for 10,000 rows, 4 minutes for
// 40,000); the list draws only the rows it shows.
constexpr unsigned long kRowsForAList = 1000;

// ABox, about to hold ARows rows, shows its list as a scrolled list from
// now on when ARows reaches kRowsForAList (nothing below that, or when it
// does already).
void ShowRowsAsList(wxComboBox* ABox, unsigned long ARows);
// Whether ABox shows its list as a scrolled list.
bool RowsShownAsList(const wxComboBox* ABox);
// The width that shows every row of ABox's scrolled list whole (0 for a
// box whose list is a menu, which is as wide as its rows itself).
int ListWidth(wxComboBox* ABox);

// Lets ABox's list go, open or not, for good: for a box about to go, whose
// rows the toolkit then deletes one by one. Disconnects the box as
// DisconnectFromBox does.
void DropComboList(wxComboBox* ABox);

// Disconnects every toolkit handler that was connected with ABox as its
// data, on the toolkit's box, every widget inside it and its drop-down
// list: for a box about to go, whose toolkit widgets may outlive it (another
// part of the toolkit holds them, or the list closes as they go).
void DisconnectFromBox(wxComboBox* ABox);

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

// A toolkit combo box (TBase) whose drop-down list holds its rows only while
// it is open (ListOnlyWhenOpen), and whose rows inserted many at a time (the
// toolkit's Append or Set of a list of rows) or cleared are taken into an
// open list once (HoldComboRows).
template <class TBase>
class TComboRowsHeldOnFill : public TBase {
 public:
  using TBase::TBase;
  ~TComboRowsHeldOnFill() override { DropComboList(this); }

  // The toolkit's box counts its rows by walking them all, and asks for the
  // count at every row appended: a fill of R rows one by one walked about
  // R * R / 2 rows. The count is kept here, from the first time it is
  // asked, as rows come and go (while they change, the toolkit's box counts
  // them itself).
  unsigned int GetCount() const override {
    if (FChanging) return TBase::GetCount();
    if (FCount < 0) FCount = static_cast<long>(TBase::GetCount());
    return static_cast<unsigned int>(FCount);
  }

 protected:
  int DoInsertItems(const wxArrayStringsAdapter& AItems, unsigned APos, void** AData,
                    wxClientDataType AType) override {
    ShowRowsAsList(this, GetCount() + AItems.GetCount());
    TComboRowsHeld held(AItems.GetCount() > 1 ? this : nullptr);
    const long before = Changing();
    const int r = TBase::DoInsertItems(AItems, APos, AData, AType);
    Changed(before < 0 || r == wxNOT_FOUND ? -1 : before + static_cast<long>(AItems.GetCount()));
    return r;
  }
  void DoDeleteOneItem(unsigned int AIndex) override {
    const long before = Changing();
    TBase::DoDeleteOneItem(AIndex);
    Changed(before > 0 ? before - 1 : -1);
  }
  void DoClear() override {
    TComboRowsHeld held(this);
    Changing();
    TBase::DoClear();
    Changed(-1);
  }

 private:
  // Rows about to change: the count known before (-1 when none); the count
  // after, should the toolkit fail half-way, is counted anew.
  long Changing() {
    const long before = FCount;
    FCount = -1;
    FChanging = true;
    return before;
  }
  void Changed(long ACount) {
    FChanging = false;
    FCount = ACount;
  }

  mutable bool FChanging = false;
  mutable long FCount = -1;  // the rows, -1 when not known
  // Set up once the toolkit's box stands (members are made after the base),
  // with the rows its constructor was given.
  bool FListOnlyWhenOpen = (ShowRowsAsList(this, TBase::GetCount()), ListOnlyWhenOpen(this), true);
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
};
