// Seeded sequences (sequences.h) over every control that shows rows and
// every window class that holds another object, under AddressSanitizer.
//
// The classes come from the scans when the check runs: the window classes
// of lib/ and app/ that row_controls.txt marks "case" (the controls that
// show rows and are filled by bench_rows), from
// tests/controls/scan_row_controls.py --list, and the window classes among
// the members that hold another object, from tests/app/links_from_code.py
// --members. A class of either list without a driver here fails
// EveryScannedClassHasADriver, so a control added to the library is run
// once someone writes its driver.
//
// Each driver makes its control with an owner of its own (a component, not
// the parent window) on a panel of a top window, wires the host's handlers
// to its events (each does what the sequence armed: add, remove or sort
// rows, close the top window, release the owner or the control), and
// checks after every step that what the control shows as chosen, checked or
// edited is the item the step acted on and the item the control reported.
// Users' steps go through real input (xdotool and the X server's test
// extension): clicks on rows and check boxes, keys, the wheel, drags, typed
// text. Hosts' steps are calls. The owner, the control or the top window
// also goes between steps at any step; the sequence then makes a new one
// and goes on.
//
// Replay: VX_SEQ_CLASS=<class> VX_SEQ_SEED=<seed> runs that sequence alone;
// VX_SEQ_STEPS sets the number of steps.
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "../platform/VxGuiTestMain.h"
#include "AdvancedComboBox.h"
#include "AdvancedMemo.h"
#include "ColumnLabel.h"
#include "DirTreeView.h"
#include "FileListView.h"
#include "FileListViewSpr.h"
#include "FontListBox.h"
#include "IDComboBox.h"
#include "IDComboBoxWithEdit.h"
#include "NumberComboBox.h"
#include "OptionsPanel.h"
#include "RawPanel.h"
#include "StyleSplitter.h"
#include "TextComboBox.h"
#include "VirtualListBox.h"
#include "VirtualListView.h"
#include "VxDropDownList.h"
#include "VxLineView.h"
#include "VxServices.h"
#include "VxStdCtrls.h"
#include "VxWxString.h"
#include "sequences.h"
#include "sequence_holders.h"
#include "vx_waits.h"

namespace fs = std::filesystem;
using namespace vxseq;

namespace {

// ---------------------------------------------------------------------------
// The classes to run, from the scans.

std::vector<std::string> Lines(const std::string& ACommand) {
  // Runs the command through a shell and returns what it printed, one entry per line without its
  // line end. A command that can't be started and one that ends with a nonzero status both give an
  // empty list, which Scanned turns into a Problem text. The buffer holds 4095 characters of a
  // line.
  std::vector<std::string> lines;
  FILE* p = ::popen(ACommand.c_str(), "r");
  if (!p) return lines;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) {
    std::string l(buf);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    lines.push_back(l);
  }
  // The exit status is known only once the pipe is closed. A script that prints some classes and
  // then fails would pass for a complete but shorter scan, so what it printed is dropped.
  if (::pclose(p) != 0) lines.clear();
  return lines;
}

// Extraction from a stream skips leading blanks and stops at the next one. A blank line gives an
// empty word, which Scanned passes over.
std::string FirstWord(const std::string& ALine) {
  std::istringstream in(ALine);
  std::string w;
  in >> w;
  return w;
}

// What the two scans found, as sets of class names. Rows and Holders are both filled from classes
// already in Windows, and one class may be in both. Problem is empty when each set got at least
// one class; the test that reads these sets asserts on it first.
struct TScanned {
  std::set<std::string> Windows;  // every window class
  std::set<std::string> Rows;     // window classes that show rows and have a fill
  std::set<std::string> Holders;  // window classes with a member that holds another object
  std::string Problem;
};

// The scripts run at the first call and the result stays for the life of the program. The
// parameter lists of the sequences are made from the driver maps, not from here, so running a
// single sequence needs no Python.
const TScanned& Scanned() {
  static const TScanned s = [] {
    TScanned r;
    const std::string src = VX_SOURCE_DIR;
    // "<class> [rows] <file> | <line of row_controls.txt>", the line either
    // "case" (a fill in bench_rows) or "reason <why> | case <the case that
    // shows the reason>".
    for (const std::string& l :
         Lines("/usr/bin/python3 '" + src + "/tests/controls/scan_row_controls.py' '" + src + "' --list")) {
      const std::string name = FirstWord(l);
      if (name.empty()) continue;
      r.Windows.insert(name);
      // The first bar parts the class from its line of row_controls.txt. With "TFoo rows a.h |
      // case", the text after the bar begins with "case" and TFoo goes into Rows. With "TFoo rows
      // a.h | reason why | case x" it begins with "reason", so TFoo stays a window class alone; a
      // search for the last bar would take it in.
      const size_t bar = l.find('|');
      if (bar == std::string::npos) continue;
      const size_t first = l.find_first_not_of(' ', bar + 1);
      if (first != std::string::npos && l.compare(first, 4, "case") == 0) r.Rows.insert(name);
    }
    // "<Class>::<member><TAB>kind<TAB>file:line"
    for (const std::string& l : Lines("/usr/bin/python3 '" + src + "/tests/app/links_from_code.py' '" + src + "' --members")) {
      // "TFoo::FBar" followed by a tab gives the class TFoo, the four characters before the first
      // "::". A line without "::", or one that starts with it, names no class. The result counts
      // only if the first scan listed it as a window class, so that loop has to run before this
      // one.
      const size_t colons = l.find("::");
      if (colons == std::string::npos || colons == 0) continue;
      const std::string cls = l.substr(0, colons);
      if (r.Windows.count(cls)) r.Holders.insert(cls);
    }
    // The order puts the cause first: Holders is filtered by Windows, so a first scan that gave
    // nothing leaves all three sets empty, and the message then names that scan and not the later
    // lists.
    if (r.Windows.empty()) r.Problem = "scan_row_controls.py --list gave no window class";
    else if (r.Rows.empty()) r.Problem = "scan_row_controls.py --list gave no class marked \"case\"";
    else if (r.Holders.empty()) r.Problem = "links_from_code.py --members gave no window class";
    return r;
  }();
  return s;
}

// ---------------------------------------------------------------------------
// Input helpers.

bool FocusIn(wxWindow* AWindow) {
  // Climbs from the focused window to its parents, so a control counts as focused when one of its
  // inner windows, such as the rows window of a list or the text field of a box, has the focus.
  // Without a focused window the answer is false.
  for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    if (w == AWindow) return true;
  return false;
}

// A real key press into AWindow (the focus is given to it first when it is
// elsewhere).
void KeyInto(wxWindow* AWindow, int AKey, int AModifiers = wxMOD_NONE) {
  // When the focus is elsewhere and can't be moved, the key is not pressed at all, since it would
  // land in some other window. The step then does nothing, and the check after it still runs.
  if (!FocusIn(AWindow) && !VxFocus(AWindow)) return;
  VxPressKey(AKey, AModifiers, AWindow);
}

// The steps index this array with Below(6), so a key added here also needs that number changed in
// each driver that draws from it. Such a change also alters what an existing seed plays.
const int kKeys[] = {WXK_UP, WXK_DOWN, WXK_HOME, WXK_END, WXK_PAGEUP, WXK_PAGEDOWN};
// The name goes into the action text of the step and from there into the log of a failure. Keys
// without a case, such as Left and Right in the folder tree, read as "key".
const char* KeyName(int AKey) {
  switch (AKey) {
    case WXK_UP: return "Up";
    case WXK_DOWN: return "Down";
    case WXK_HOME: return "Home";
    case WXK_END: return "End";
    case WXK_PAGEUP: return "Page Up";
    case WXK_PAGEDOWN: return "Page Down";
    case WXK_DELETE: return "Delete";
    case WXK_SPACE: return "Space";
    default: return "key";
  }
}

// The rows of a list that lie wholly inside AWindow's client area.
template <class FRect>
std::vector<int> ShownRows(wxWindow* AWindow, int ACount, FRect ARectOf) {
  // ARectOf gives a row's band in client coordinates, and an empty band for a row that isn't
  // shown. The bottom edge is tested strictly: in a client area 300 high, whose last pixel row is
  // 299, a band of 20 at y 279 ends at 298 and is kept, while one at 280 ends at 299 and is left
  // out. A click in the middle of a returned row thus lands inside the window.
  std::vector<int> rows;
  const wxRect client(wxPoint(0, 0), AWindow->GetClientSize());
  for (int r = 0; r < ACount; ++r) {
    const wxRect band = ARectOf(r);
    if (!band.IsEmpty() && band.y >= 0 && band.GetBottom() < client.GetBottom()) rows.push_back(r);
  }
  return rows;
}

// Gives the values as "{1,2,3}", and "{}" for none, for use in failure texts. The elements need an
// output operator; sets come out in their sorted order, so two of them compare easily by eye.
template <class T>
std::string Join(const T& AValues) {
  std::string s;
  for (const auto& v : AValues) {
    std::ostringstream o;
    o << v;
    s += (s.empty() ? "" : ",") + o.str();
  }
  return "{" + s + "}";
}

// The folder for files and directory trees of this run, made at the first call. The process number
// in its name keeps programs running side by side apart, and whatever an ended process with the
// same number left there is removed first.
fs::path Scratch() {
  static const fs::path p = [] {
    fs::path r = fs::path(testing::TempDir()) / ("vx_seq_" + std::to_string(::getpid()));
    fs::remove_all(r);
    fs::create_directories(r);
    // The exit handler builds the path again instead of using p. It is registered while p is still
    // being initialized, so at exit p's destructor runs before it and p can't be read any more.
    // The error code form of remove_all reports a failed removal there without throwing.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::path(testing::TempDir()) / ("vx_seq_" + std::to_string(::getpid())), ec);
    });
    return r;
  }();
  return p;
}

// ---------------------------------------------------------------------------
// The owner-data list view and the file list: rows of items with IDs, a
// selection the control reports item by item, check boxes, cell edits,
// header clicks and drags.

struct TListModel {
  // The list view driver keeps row numbers in this set, because that list's selection belongs to
  // its rows. The file list driver uses nothing of this struct but Expect and keeps its reports by
  // file path in containers of its own.
  std::set<int> Reported;          // IDs the list reported selected and not yet deselected
  std::vector<int> Checks;         // IDs of the check reports during the step
  std::map<int, bool> CheckState;  // what the reports say each item's mark is
  std::vector<int> Edits;          // IDs of the edit reports during the step
  std::string Expect;              // what the step expects, for the check
  int Acted = -1;                  // the item the step acted on
  std::string Typed;
  bool ActedRemoved = false;
};

// A step first calls begin to state the acted item and what is expected, then sends the input. The
// handlers write what the list reports into the model while the input is delivered, and Check
// compares the model with the list once the step is over.
struct TVirtualListDriver {
  static TSubject Make(THost& H) {
    auto* l = new TVirtualListView(H.Stage->Owner, H.Stage->Panel);
    l->SetSize(10, 10, 420, 300);
    l->AddColumn(vlvColCustomStr, 0, "Name", 200, 1, vlvAlignLeft, vlvEditText);
    l->AddColumn(vlvColCustomInt, 0, "Number", 100, 2);
    l->SetCheckboxes(true);
    // The model and the counters are shared pointers copied into the handlers and steps, because
    // Make returns before the first of them runs and its locals are gone by then. The host is
    // captured by reference and has to outlive the list; RunSequence keeps used hosts in
    // RetiredHosts for that.
    auto m = std::make_shared<TListModel>();
    auto next = std::make_shared<int>(100);
    // The 40 rows get the IDs 100 to 139 while their row numbers are 0 to 39, so an ID used as a
    // row number, or the other way round, shows up at once. The second column is the ID modulo 7
    // (2 for ID 100), which gives a sort by number many equal values.
    for (int i = 0; i < 40; ++i, ++*next) l->AddItem(*next, {"Row " + std::to_string(*next)}, {*next % 7});
    // The host's deletions remove the one item it names.
    auto victim = std::make_shared<int>(-1);
    // Answers for two kinds of deletion. With the victim at -1, as when the user presses Delete,
    // each item asked about may go. While removeId runs, the answer is yes for the named item
    // alone, so a call meant for many rows takes just that one.
    l->OnDeleteItem = [victim](TVirtualListViewRows*, int32_t, int32_t, int32_t AID, bool& ACanDelete, bool&) {
      ACanDelete = *victim < 0 || AID == *victim;
    };
    // The list view's selection belongs to its rows (a sort or an insertion
    // moves items under it): the reports name rows.
    l->OnSelectVirtualListItem = [&H, m](TVirtualListViewRows*, int32_t ARow, bool ASelected, int32_t, int32_t) {
      if (ASelected)
        m->Reported.insert(ARow);
      else
        m->Reported.erase(ARow);
      // The model is brought up to date before this call, since the action the sequence armed may
      // change the rows, the list or its owner as the report is made. The other handlers keep the
      // same order.
      H.Reported();
    };
    // Marks belong to items and not to rows, so they are kept by ID and stay valid when a sort or
    // an insertion moves the item. The list of IDs covers one step; the map of states lasts as
    // long as the control.
    l->OnCheckItem = [&H, m](TVirtualListViewRows*, int32_t, bool AChecked, int32_t, int32_t AID) {
      m->Checks.push_back(AID);
      m->CheckState[AID] = AChecked;
      H.Reported();
    };
    l->OnCellChange = [&H, m](TVirtualListViewRows*, const TVirtualListViewCellInfo&, int32_t, int32_t AID,
                              const std::string&, const std::string&, bool&) {
      m->Edits.push_back(AID);
      H.Reported();
    };
    // The selection isn't read anew here: a sort moves items under selected rows, and the row
    // numbers reported earlier still hold. Deleting and rearranging, below, differ in this.
    l->OnSortingDone = [&H](TVirtualListViewRows*) { H.Reported(); };
    // Deleting and rearranging clear the selection without a report of each
    // row: the host reads it anew when they are done.
    auto reread = [l, m] {
      m->Reported.clear();
      for (int r = 0; r < l->RowCount(); ++r)
        if (l->IsRowSelected(r)) m->Reported.insert(r);
    };
    l->OnRearrangingDone = [&H, reread](TVirtualListViewRows*) {
      reread();
      H.Reported();
    };
    l->OnDeletionDone = [&H, reread](TVirtualListViewRows*) {
      reread();
      H.Reported();
    };
    // Becomes null when the list is destroyed. The edit step needs it because it waits and types,
    // and a handler that runs meanwhile may free the list while the step still holds the plain
    // pointer.
    wxWeakRef<wxWindow> alive(l);
    // Goes from the row to the index of its item and from there to the ID, the one number that
    // stays with an item through sorts and moves. A row without an item gives -1, which is also
    // the value for "no acted item".
    auto idOfRow = [l](int ARow) {
      const int i = l->ItemIndexOfRow(ARow);
      return i < 0 ? -1 : l->ItemRecords[static_cast<size_t>(i)].ID;
    };
    auto shownRows = [l] {
      return ShownRows(l->RowsWindow(), l->RowCount(), [l](int r) { return l->GetCellRect(r, 0); });
    };
    // The host removes one item by ID with calls that work on whole groups. It picks the group the
    // item's row is in, selected or unselected, and the victim makes OnDeleteItem refuse the
    // others. If 105 is unselected among 40 items, DeleteUnselectedItems is called and the answer
    // is yes for 105 alone. An ID without a row does nothing.
    auto removeId = [l, victim, m](int AID) {
      const int row = [&] {
        const int i = l->IndexOfID(AID);
        return i < 0 ? -1 : l->RowOfItemIndex(i);
      }();
      if (row < 0) return;
      *victim = AID;
      if (l->IsRowSelected(row))
        l->DeleteSelectedItems();
      else
        l->DeleteUnselectedItems();
      *victim = -1;
      // Tells Check that the acted item went during the step, so nothing is expected of it any
      // more. begin clears the mark for the next step.
      if (AID == m->Acted) m->ActedRemoved = true;
      // A deletion clears the selection; the host reads it anew.
      m->Reported.clear();
      for (int r = 0; r < l->RowCount(); ++r)
        if (l->IsRowSelected(r)) m->Reported.insert(r);
    };
    TSubject s;
    s.Control = l;
    // The counter is raised before it is used. After the first 40 rows it stands at 140, so the
    // first added item has ID 141; an ID is not given twice within one control.
    s.Add = [l, next](bool AAtTop) {
      ++*next;
      l->AddItem(*next, {"Row " + std::to_string(*next)}, {*next % 7}, AAtTop);
    };
    // With AActed the item of the current step goes, however few rows are left. If the step has no
    // acted item, the call falls through to a random row. The random way keeps the list from
    // running empty by stopping below three rows, and it spares the acted item, so that only
    // RemoveActed takes that one.
    s.Remove = [&H, l, m, idOfRow, removeId](bool AActed) {
      if (AActed && m->Acted >= 0) return removeId(m->Acted);
      if (l->RowCount() < 3) return;
      const int id = idOfRow(H.R.Below(l->RowCount()));
      if (id != m->Acted) removeId(id);
    };
    // The two sorts differ in kind: the text column has distinct values, while the number column
    // holds 0 to 6 many times over and so leaves the order within equal values to the list.
    s.Sort = [&H, l] {
      if (H.R.Percent(50))
        l->SortDescending(vlvColCustomStr, 0);
      else
        l->SortAscending(vlvColCustomInt, 0);
    };
    // Has to run before the input of a step, because the handlers fill Checks and Edits while the
    // input is delivered. An acted ID of -1 with an empty expectation leaves the general checks of
    // selection and marks in force and turns off those about one item.
    auto begin = [m](int AActed, const std::string& AExpect) {
      m->Checks.clear();
      m->Edits.clear();
      m->Acted = AActed;
      m->ActedRemoved = false;
      m->Expect = AExpect;
    };
    // A plain click on a shown row's text: that item is the one selected.
    s.Steps.push_back({"click a row", 6, [&H, l, shownRows, idOfRow, begin] {
                         const auto rows = shownRows();
                         if (rows.empty()) return begin(-1, "");
                         const int r = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                         // The ID is read before the click. A handler armed to sort or add at the
                         // top can put another item on row r during the click, and a later reading
                         // would then hold the wrong item to the expectation.
                         begin(idOfRow(r), "selected");
                         const wxRect c = l->GetCellRect(r, 0);
                         // The point lies 30 pixels to the right of the check box area, on the
                         // text. Nearer to the left edge of the cell the click would toggle the
                         // mark instead, which is what the next step does on purpose.
                         VxClickAt(l->RowsWindow(), wxPoint(c.x + l->CheckboxAreaWidth() + 30, c.y + c.height / 2));
                       }});
    s.Steps.push_back({"click a row's check box", 5, [&H, l, shownRows, idOfRow, begin] {
                         const auto rows = shownRows();
                         if (rows.empty()) return begin(-1, "");
                         const int r = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                         begin(idOfRow(r), "toggled");
                         const wxRect c = l->GetCellRect(r, 0);
                         VxClickAt(l->RowsWindow(), wxPoint(c.x + l->CheckboxAreaWidth() / 2, c.y + c.height / 2));
                         VxRunPendingEvents(50);
                       }});
    s.Steps.push_back({"edit a row's name", 3, [&H, l, shownRows, idOfRow, begin, m, alive] {
                         const auto rows = shownRows();
                         if (rows.empty()) return begin(-1, "");
                         const int r = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                         begin(idOfRow(r), "edited");
                         // The step's number makes the text unique within the sequence: step 7
                         // types "e7". The rows made by this driver read "Row" and a number, so
                         // finding "e7" in another item means that the edit went astray.
                         m->Typed = "e" + std::to_string(CurrentStep().Step);
                         const wxRect c = l->GetCellRect(r, 0);
                         if (!VxDoubleClickAt(l->RowsWindow(),
                                              wxPoint(c.x + l->CheckboxAreaWidth() + 30, c.y + c.height / 2)))
                           return;
                         // The editor opens some time after the double click, so the step waits up
                         // to three seconds for it. The condition tests alive first and touches
                         // the list only if it is still there, because a handler can free it
                         // during the wait.
                         VxWaitFor([&] { return !alive || l->CellEditor() != nullptr || l->Editing(); }, 3000);
                         if (!alive || !l->CellEditor()) {
                           m->Expect = "";  // the handler's change took the row away before the editor opened
                           return;
                         }
                         VxReplaceTextIn(l->CellEditor(), m->Typed);
                         // Typing delivers events too, so both the list and its editor are looked
                         // at again before Return, which ends the edit, is pressed.
                         if (alive && l->CellEditor()) KeyInto(l->CellEditor(), WXK_RETURN);
                       }});
    s.Steps.push_back({"click the header", 2, [l, begin] {
                         begin(-1, "");
                         const wxRect c = l->GetCellRect(0, 1);
                         // The header lies above the rows window, so the point has a negative y
                         // there and is turned into screen coordinates. The x is taken from column
                         // 1, the numbers, 20 pixels into the cell.
                         VxClickAtScreen(l, l->RowsWindow()->ClientToScreen(wxPoint(c.x + 20, -8)));
                       }});
    s.Steps.push_back({"drag a row", 2, [&H, l, shownRows, idOfRow, begin] {
                         const auto rows = shownRows();
                         if (rows.size() < 3) return begin(-1, "");
                         const int a = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                         const int b = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                         // No expectation is set: the two rows are drawn separately and may be the
                         // same one, in which case nothing moves. The general checks still apply,
                         // and the dragged item is named so that a handler can remove it.
                         begin(idOfRow(a), "");
                         const wxRect ca = l->GetCellRect(a, 0), cb = l->GetCellRect(b, 0);
                         const int x = ca.x + l->CheckboxAreaWidth() + 30;
                         VxDragMouse(l->RowsWindow(), l->RowsWindow()->ClientToScreen(wxPoint(x, ca.y + ca.height / 2)),
                                     l->RowsWindow()->ClientToScreen(wxPoint(x, cb.y + cb.height / 2)));
                       }});
    s.Steps.push_back({"keys", 5, [&H, l, begin] {
                         begin(-1, "");
                         const int key = kKeys[H.R.Below(6)];
                         // The key drawn is added to the step's text, which RunSequence logs after
                         // the step. Without it a failure would show that keys were pressed but
                         // not which.
                         CurrentStep().Action += std::string(" (") + KeyName(key) + ")";
                         KeyInto(l, key);
                       }});
    s.Steps.push_back({"Delete", 1, [l, begin] {
                         begin(-1, "");
                         KeyInto(l, WXK_DELETE);
                       }});
    s.Steps.push_back({"wheel", 2, [&H, l, begin] {
                         begin(-1, "");
                         const wxSize c = l->RowsWindow()->GetClientSize();
                         VxWheelAt(l->RowsWindow(), wxPoint(c.x / 2, c.y / 2), H.R.Percent(50));
                       }});
    s.Check = [l, m] {
      // Runs after a step when the list still exists. It compares the whole selection and all
      // marks with what was reported, and then the one item the step was about. An empty string
      // means that all agree; any other text ends the sequence as its failure.
      std::set<int> ids;
      for (const auto& it : l->ItemRecords) ids.insert(it.ID);
      // Rows past the end can't be selected, and a shorter list brings no report for them. With 39
      // rows left, the numbers 0 to 38 stay and a reported 39 is dropped.
      for (auto it = m->Reported.begin(); it != m->Reported.end();)
        it = *it < l->RowCount() ? std::next(it) : m->Reported.erase(it);
      std::set<int> selected;
      for (int r = 0; r < l->RowCount(); ++r)
        if (l->IsRowSelected(r)) selected.insert(r);
      if (selected != m->Reported)
        return "the list selects rows " + Join(selected) + " but reported rows " + Join(m->Reported);
      for (const auto& it : l->ItemRecords) {
        // An item no report has named yet isn't in the map and must be unchecked, as it was when
        // added. This catches a mark that changed without a report as well as one that moved to
        // another item.
        const auto k = m->CheckState.find(it.ID);
        if (it.Checked != (k != m->CheckState.end() && k->second))
          return "item " + std::to_string(it.ID) + " is " + (it.Checked ? "" : "not ") +
                 "checked, which no check report said";
      }
      // Something can be expected of the item only if the step named one, its ID is still in the
      // list and no handler removed it during the step.
      const bool actedThere = m->Acted >= 0 && ids.count(m->Acted) && !m->ActedRemoved;
      if (m->Expect == "toggled") {
        const std::vector<int> want = actedThere ? std::vector<int>{m->Acted} : std::vector<int>{};
        if (m->Checks != want && !(m->Checks.empty() && !actedThere))
          return "a click on the check box of item " + std::to_string(m->Acted) + " reported checks of " +
                 Join(m->Checks);
        if (actedThere && m->Checks.empty()) return "a click on the check box of item " + std::to_string(m->Acted) +
                                                    " toggled nothing";
      }
      // An edit without a report isn't a failure, since a handler may have closed the editor by
      // changing the rows. If there is a report, there must be exactly one, for the acted item.
      if (m->Expect == "edited" && !m->Edits.empty()) {
        if (m->Edits != std::vector<int>{m->Acted})
          return "the edit of item " + std::to_string(m->Acted) + " was reported for " + Join(m->Edits);
        // The item may be gone again by now, and then there is no text to compare. IndexOfID is
        // asked anew because its index may have changed since the double click.
        const int i = l->IndexOfID(m->Acted);
        if (i >= 0 && l->ItemRecords[static_cast<size_t>(i)].StrCells[0] != m->Typed)
          return "the edit of item " + std::to_string(m->Acted) + " left \"" +
                 l->ItemRecords[static_cast<size_t>(i)].StrCells[0] + "\", not the typed \"" + m->Typed + "\"";
        for (const auto& it : l->ItemRecords)
          if (it.ID != m->Acted && it.StrCells[0] == m->Typed)
            return "the text typed into item " + std::to_string(m->Acted) + " went to item " + std::to_string(it.ID);
      }
      return std::string();
    };
    return s;
  }
};

// The file list: files of a folder of its own, a reader running in threads
// (checksums), rows removed and added through the model.
struct TFileListDriver {
  template <class TList>
  static TSubject Make(THost& H) {
    // A control made later in the program gets a folder with the next number, so files still being
    // read for an earlier control of the same class are not written again under its reader.
    static int made = 0;
    const fs::path dir = Scratch() / ("files" + std::to_string(++made));
    fs::create_directories(dir);
    auto next = std::make_shared<int>(0);
    // Writes a small file named f1000.txt, f1001.txt and so on; the equal length makes the order
    // by name the order of creation. The stream is a temporary that closes at the end of its
    // statement, so the file is complete on disk before its path is given to the list.
    auto newFile = [dir, next] {
      const fs::path p = dir / ("f" + std::to_string(1000 + (*next)++) + ".txt");
      std::ofstream(p) << "text " << p.filename().string() << "\n";
      return p.string();
    };
    auto* l = new TList(H.Stage->Owner, H.Stage->Panel);
    l->SetSize(10, 10, 420, 300);
    l->SetMultiSelect(true);
    l->SetCheckboxes(true);
    l->SetUseThreads(true);
    TStrArray files;
    for (int i = 0; i < 30; ++i) files.push_back(newFile());
    l->AddFiles(files, true);
    // The readers work beside the steps, so clicks, sorts and removals can meet files whose sums
    // aren't there yet, and the control can be freed with readings still to come.
    l->SetReadOutCheckSums(true);
    // Used as a set: an entry means selected, and a deselection erases it, so the value false
    // isn't stored. The key is the path, since both rows and item indexes shift when files are
    // sorted, moved or removed.
    auto m = std::make_shared<std::map<std::string, bool>>();  // reported selection by path
    auto lm = std::make_shared<TListModel>();
    auto acted = std::make_shared<std::string>();
    auto checks = std::make_shared<std::vector<std::string>>();
    auto checkState = std::make_shared<std::map<std::string, bool>>();
    auto removed = std::make_shared<bool>(false);
    l->OnSelectFileListItem = [&H, m](TFileListView*, int32_t, bool ASelected, int32_t, int32_t,
                                      const std::string& AFile) {
      if (ASelected)
        (*m)[AFile] = true;
      else
        m->erase(AFile);
      H.Reported();
    };
    l->OnCheckItem = [&H, checks, checkState](TFileListView*, int32_t, bool AChecked, int32_t, int32_t,
                                              const std::string& AFile) {
      checks->push_back(AFile);
      (*checkState)[AFile] = AChecked;
      H.Reported();
    };
    l->OnSortingDone = [&H](TFileListView*) { H.Reported(); };
    auto pathOfRow = [l](int ARow) {
      const int i = l->ItemIndexOfRow(ARow);
      return i < 0 ? std::string() : l->Model().Items()[static_cast<size_t>(i)].FilePath;
    };
    // The way back from a path to the item's index, by a search through the model, or -1 if the
    // file is no longer listed. It has to be asked anew after each change of the rows.
    auto indexOfPath = [l](const std::string& APath) {
      const auto& items = l->Model().Items();
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].FilePath == APath) return static_cast<int>(i);
      return -1;
    };
    auto shownRows = [l] {
      return ShownRows(l->RowsWindow(), l->RowCount(), [l](int r) { return l->GetCellRect(r, 0); });
    };
    TSubject s;
    s.Control = l;
    s.Add = [l, newFile](bool AAtTop) {
      const std::string f = newFile();
      l->AddFiles({f}, true);
      // Files are added at the end, so the one at the top is made by moving the last item to index
      // 0. A single item is there already.
      if (AAtTop && l->Model().ItemCount() > 1) l->Model().MoveItems({l->Model().ItemCount() - 1}, 0);
    };
    s.Remove = [&H, l, m, acted, removed, pathOfRow, indexOfPath](bool AActed) {
      // With AActed the file of the current step is taken; if there is none, the path is empty and
      // nothing goes. Otherwise a random row is drawn while more than two are left, and the acted
      // file is spared. The file itself stays on disk.
      std::string path = AActed ? *acted : (l->RowCount() > 2 ? pathOfRow(H.R.Below(l->RowCount())) : "");
      if (path.empty() || (!AActed && path == *acted)) return;
      const int i = indexOfPath(path);
      if (i >= 0 && l->Model().RemoveItem(i)) {
        // The host took the row out through the model, so it also forgets the reported selection
        // of that path; otherwise Check would wait for a row that no longer exists.
        m->erase(path);
        if (path == *acted) *removed = true;
      }
    };
    s.Sort = [&H, l] { l->Sort(flvColName, 0, H.R.Percent(50)); };
    // Plays the same part as begin in the list view driver, with a path in place of the ID: it
    // runs ahead of the input, and an empty path means that the step is about no file.
    auto begin = [lm, acted, checks, removed](const std::string& AActed, const std::string& AExpect) {
      *acted = AActed;
      checks->clear();
      *removed = false;
      lm->Expect = AExpect;
    };
    s.Steps.push_back({"click a row", 6, [&H, l, shownRows, pathOfRow, begin] {
                         const auto rows = shownRows();
                         if (rows.empty()) return begin("", "");
                         const int r = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                         begin(pathOfRow(r), "selected");
                         const wxRect c = l->GetCellRect(r, 0);
                         VxClickAt(l->RowsWindow(), wxPoint(c.x + 60, c.y + c.height / 2));
                       }});
    s.Steps.push_back({"Ctrl+click a row", 2, [&H, l, shownRows, pathOfRow, begin] {
                         const auto rows = shownRows();
                         if (rows.empty()) return begin("", "");
                         const int r = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                         // A click with Ctrl can select the file or take it out of the selection,
                         // so nothing is expected of this row alone. The comparison of the whole
                         // selection with the reports covers both results.
                         begin(pathOfRow(r), "");
                         const wxRect c = l->GetCellRect(r, 0);
                         VxClickAt(l->RowsWindow(), wxPoint(c.x + 60, c.y + c.height / 2), wxMOD_CONTROL);
                       }});
    s.Steps.push_back({"click a row's check box", 5, [&H, l, shownRows, pathOfRow, begin] {
                         const auto rows = shownRows();
                         if (rows.empty()) return begin("", "");
                         const int r = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                         begin(pathOfRow(r), "toggled");
                         const wxRect c = l->GetCellRect(r, 0);
                         // Eight pixels into the cell is on the check box; the other steps click
                         // at 60, on the name.
                         VxClickAt(l->RowsWindow(), wxPoint(c.x + 8, c.y + c.height / 2));
                         VxRunPendingEvents(50);
                       }});
    s.Steps.push_back({"click the header", 2, [l, begin] {
                         begin("", "");
                         const wxRect c = l->GetCellRect(0, 0);
                         VxClickAtScreen(l, l->RowsWindow()->ClientToScreen(wxPoint(c.x + 40, -8)));
                       }});
    s.Steps.push_back({"drag a row", 2, [&H, l, shownRows, pathOfRow, begin] {
                         const auto rows = shownRows();
                         if (rows.size() < 3) return begin("", "");
                         const int a = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                         const int b = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                         begin(pathOfRow(a), "");
                         const wxRect ca = l->GetCellRect(a, 0), cb = l->GetCellRect(b, 0);
                         VxDragMouse(l->RowsWindow(), l->RowsWindow()->ClientToScreen(wxPoint(ca.x + 60, ca.y + ca.height / 2)),
                                     l->RowsWindow()->ClientToScreen(wxPoint(ca.x + 60, cb.y + cb.height / 2)));
                       }});
    s.Steps.push_back({"keys", 5, [&H, l, begin] {
                         begin("", "");
                         const int key = kKeys[H.R.Below(6)];
                         CurrentStep().Action += std::string(" (") + KeyName(key) + ")";
                         KeyInto(l, key);
                       }});
    s.Steps.push_back({"wheel", 2, [&H, l, begin] {
                         begin("", "");
                         const wxSize c = l->RowsWindow()->GetClientSize();
                         VxWheelAt(l->RowsWindow(), wxPoint(c.x / 2, c.y / 2), H.R.Percent(50));
                       }});
    s.Steps.push_back({"read the files again", 1, [l, begin] {
                         begin("", "");
                         // Starts the reading over, possibly while an earlier one is still under
                         // way, and so tries the change from one reader to the next with rows
                         // coming and going.
                         l->StartCheckSumReaderThread(true);
                       }});
    s.Check = [l, m, lm, acted, checks, checkState, removed, pathOfRow, indexOfPath] {
      std::set<std::string> paths;
      for (const auto& it : l->Model().Items()) paths.insert(it.FilePath);
      // Drops reported paths whose file is no longer in the model, so that a removal doesn't count
      // as a selection without a row. The iterator goes on either past the kept entry or to the
      // one erase returns.
      for (auto it = m->begin(); it != m->end();) it = paths.count(it->first) ? std::next(it) : m->erase(it);
      std::set<std::string> selected, reported;
      // Sets of bare file names are compared, which keeps the message short. All files of one
      // control lie in one folder, so a name stands for one file.
      for (int r = 0; r < l->RowCount(); ++r)
        if (l->GetItemState(r, wxLIST_STATE_SELECTED)) selected.insert(fs::path(pathOfRow(r)).filename().string());
      for (const auto& [p, on] : *m) reported.insert(fs::path(p).filename().string());
      if (selected != reported) return "the list selects " + Join(selected) + " but reported " + Join(reported);
      const bool actedThere = !acted->empty() && paths.count(*acted) && !*removed;
      const std::string name = fs::path(*acted).filename().string();
      if (lm->Expect == "toggled") {
        if (actedThere && *checks != std::vector<std::string>{*acted})
          return "a click on the check box of " + name + " reported checks of " + Join(*checks);
        if (!actedThere && !checks->empty())
          return "a click on the check box of " + name + " (gone) reported checks of " + Join(*checks);
      }
      for (const auto& it : l->Model().Items()) {
        // As in the list view, a file without a check report must be unchecked. The states are
        // kept by path, so a mark that stayed on the row while the files were sorted is found
        // here.
        const auto k = checkState->find(it.FilePath);
        if (it.Checked != (k != checkState->end() && k->second))
          return fs::path(it.FilePath).filename().string() + " is " + (it.Checked ? "" : "not ") +
                 "checked, which no check report said";
      }
      if (lm->Expect == "selected" && actedThere) {
        // The row is looked up anew through the item, since a handler may have sorted or added
        // files after the click. A file that has no row now is passed over.
        const int i = indexOfPath(*acted);
        const int row = i < 0 ? -1 : l->Model().RowOfItemIndex(i);
        if (row >= 0 && !l->GetItemState(row, wxLIST_STATE_SELECTED)) return "the click on " + name + " left it unselected";
      }
      return std::string();
    };
    return s;
  }
};

// ---------------------------------------------------------------------------
// The virtual list box: lines with IDs; it reports a change of its
// selection without naming the line.

TSubject MakeVirtualListBox(THost& H) {
  auto* l = new TVirtualListBox(H.Stage->Owner, H.Stage->Panel);
  l->SetSize(10, 10, 360, 300);
  auto next = std::make_shared<int>(0);
  for (int i = 0; i < 40; ++i, ++*next) l->AddItem("Line " + std::to_string(*next), *next, "s", true, *next);
  auto reported = std::make_shared<std::set<int>>();
  auto acted = std::make_shared<int>(-1);
  auto expect = std::make_shared<std::string>();
  auto victim = std::make_shared<int>(-1);
  // Reads the selection line by line and gives it as IDs, which stay the same when lines move. The
  // handlers use it to note what was reported, and Check uses it to see what is selected.
  auto selectedIds = [l] {
    std::set<int> ids;
    for (int i = 0; i < l->Count(); ++i)
      if (l->IsSelected(static_cast<size_t>(i))) ids.insert(l->Items()[static_cast<size_t>(i)].IntId);
    return ids;
  };
  // The same filter as in the list view driver: -1 lets the user's Delete key take what it is
  // asked about, and an ID set by Remove protects the other selected lines.
  l->OnDeleteItem = [victim](TComponent*, int, int32_t AIntID, const std::string&, bool& ACanDelete) {
    ACanDelete = *victim < 0 || AIntID == *victim;
  };
  l->OnSelectionChange = [&H, reported, selectedIds](TComponent*) {
    *reported = selectedIds();
    H.Reported();
  };
  // The box's selection marks stay on their lines when items move or go:
  // the host reads the selection anew after rearranging, deleting and its
  // own changes.
  l->OnRearrangingDone = [&H, reported, selectedIds](TComponent*) {
    *reported = selectedIds();
    H.Reported();
  };
  l->OnDeletionDone = [&H, reported, selectedIds](TComponent*) {
    *reported = selectedIds();
    H.Reported();
  };
  TSubject s;
  s.Control = l;
  s.Add = [l, next](bool AAtTop) {
    const int id = (*next)++;
    l->AddItem("Line " + std::to_string(id), id, "s", true, id);
    if (AAtTop) {
      TIntArray ids;
      l->GetIntIdArray(ids);
      // The new line was added last and must come first. Rotating the reversed range by one does
      // that and keeps the others in order: 5, 6, 7 becomes 7, 5, 6.
      std::rotate(ids.rbegin(), ids.rbegin() + 1, ids.rend());
      l->SetOrderByIntIds(ids);
    }
  };
  s.Remove = [&H, l, acted, victim, reported, selectedIds](bool AActed) {
    if (l->Count() < 3) return;
    // With AActed the line of the latest click or drag goes; before the first of them the ID is -1
    // and nothing is removed. A random line is passed over if it is the acted one.
    const int id = AActed ? *acted : l->Items()[static_cast<size_t>(H.R.Below(l->Count()))].IntId;
    if (id < 0 || (!AActed && id == *acted)) return;
    // The box deletes its selected lines: the victim is selected for it
    // alone, and the other selected lines are selected again after. (The
    // box selects several lines underneath, so its single-selection read
    // is not used here.)
    const int i = l->IndexOfIntId(id);
    if (i < 0) return;
    const bool was = l->IsSelected(static_cast<size_t>(i));
    // Taken before the victim is selected, so it holds the user's lines alone. They are kept as
    // IDs, because the deletion shifts the indexes after the victim.
    const std::set<int> before = selectedIds();
    if (!was) l->Select(static_cast<size_t>(i));
    *victim = id;
    l->DeleteSelected();
    *victim = -1;
    // The victim is taken from the reported lines in either case. The whole selection is read anew
    // only if the victim had to be selected for its removal, because then the host itself changed
    // the selection.
    reported->erase(id);
    if (!was) {
      for (const int other : before)
        if (const int k = l->IndexOfIntId(other); k >= 0) l->Select(static_cast<size_t>(k));
      *reported = selectedIds();
    }
  };
  s.Sort = [&H, l] {
    TIntArray ids;
    l->GetIntIdArray(ids);
    if (H.R.Percent(50))
      std::reverse(ids.begin(), ids.end());
    else
      std::sort(ids.begin(), ids.end());
    l->SetOrderByIntIds(ids);
  };
  auto shownRows = [l] {
    return ShownRows(l, l->Count(), [l](int r) {
      // A line scrolled out of view gets an empty rectangle, which ShownRows leaves out; its item
      // rectangle is not asked for.
      return l->IsRowVisible(static_cast<size_t>(r)) ? l->GetItemRect(static_cast<size_t>(r)) : wxRect();
    });
  };
  s.Steps.push_back({"click a line", 6, [&H, l, shownRows, acted, expect] {
                       const auto rows = shownRows();
                       if (rows.empty()) return;
                       const int r = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                       *acted = l->Items()[static_cast<size_t>(r)].IntId;
                       *expect = "selected";
                       const wxRect c = l->GetItemRect(static_cast<size_t>(r));
                       VxClickAt(l, wxPoint(c.x + 40, c.y + c.height / 2));
                     }});
  s.Steps.push_back({"drag a line", 2, [&H, l, shownRows, acted, expect] {
                       const auto rows = shownRows();
                       if (rows.size() < 3) return;
                       const int a = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                       const int b = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                       *acted = l->Items()[static_cast<size_t>(a)].IntId;
                       *expect = "";
                       const wxRect ca = l->GetItemRect(static_cast<size_t>(a)), cb = l->GetItemRect(static_cast<size_t>(b));
                       VxDragMouse(l, l->ClientToScreen(wxPoint(ca.x + 40, ca.y + ca.height / 2)),
                                   l->ClientToScreen(wxPoint(ca.x + 40, cb.y + cb.height / 2)));
                     }});
  s.Steps.push_back({"keys", 5, [&H, l, expect] {
                       *expect = "";
                       const int key = kKeys[H.R.Below(6)];
                       CurrentStep().Action += std::string(" (") + KeyName(key) + ")";
                       KeyInto(l, key);
                     }});
  s.Steps.push_back({"Delete", 1, [l, expect] {
                       *expect = "";
                       KeyInto(l, WXK_DELETE);
                     }});
  s.Steps.push_back({"wheel", 2, [&H, l, expect] {
                       *expect = "";
                       VxWheelAt(l, wxPoint(l->GetClientSize().x / 2, l->GetClientSize().y / 2), H.R.Percent(50));
                     }});
  s.Check = [&H, l, reported, acted, expect, selectedIds] {
    // Selecting and deleting by the host within the step is its own doing, so the reported set is
    // replaced by the present one. In a step where the host changed nothing, the last report must
    // match by itself.
    if (H.Changed) *reported = selectedIds();
    const std::set<int> now = selectedIds();
    // The reported lines that still exist. A line that went can't be selected, and its absence is
    // no disagreement.
    std::set<int> still;
    for (int id : *reported)
      if (l->IndexOfIntId(id) >= 0) still.insert(id);
    if (now != still) return "the box selects " + Join(now) + " but its last report was of " + Join(still);
    // The click is held to its line only if the host did nothing in the step and the line is still
    // there; a handler's removal may rightly have changed what is selected.
    if (*expect == "selected" && !H.Changed && l->IndexOfIntId(*acted) >= 0 &&
        !l->IsSelected(static_cast<size_t>(l->IndexOfIntId(*acted))))
      return "the click on line " + std::to_string(*acted) + " selects " + Join(now);
    return std::string();
  };
  return s;
}

// ---------------------------------------------------------------------------
// The font list: rows the host gives by index (owner data).

TSubject MakeFontList(THost& H) {
  auto* l = new TFontListBox(H.Stage->Owner, H.Stage->Panel);
  l->SetSize(10, 10, 360, 300);
  l->OwnerData = true;
  auto names = std::make_shared<std::vector<std::string>>();
  for (int i = 0; i < 30; ++i) names->push_back("DejaVu Sans " + std::to_string(100 + i));
  auto next = std::make_shared<int>(130);
  l->OnData = [names](TComponent*, std::string& AName, std::string& AText, std::string& ASub, TFontStyles&, int AIndex) {
    // The list asks for a row by index, and the names can have become fewer than it last knew. An
    // index outside the vector gets "?" instead of a read past its end.
    AName = AIndex >= 0 && AIndex < static_cast<int>(names->size()) ? (*names)[static_cast<size_t>(AIndex)] : "?";
    AText = AName;
    ASub.clear();
  };
  auto reported = std::make_shared<std::string>();
  auto acted = std::make_shared<std::string>();
  auto expect = std::make_shared<std::string>();
  l->OnSelectFont = [&H, reported](TComponent*, const std::string& AName) {
    *reported = AName;
    H.Reported();
  };
  l->SetCount(static_cast<int>(names->size()));
  // A new count clears the list's choice (it rebuilds its rows).
  // (It reports a name other than the last one it reported only; that one
  // stays the host's after a new count.)
  auto recount = [l, names] {
    // A sort leaves the count as it was, say at 30, and a plain call with 30 would bring no new
    // count. Going through 0 gives the list a new count in each case, and it asks for the names
    // again.
    l->SetCount(0);
    l->SetCount(static_cast<int>(names->size()));
  };
  TSubject s;
  s.Control = l;
  s.Add = [names, next, recount](bool AAtTop) {
    const std::string n = "DejaVu Sans " + std::to_string((*next)++);
    names->insert(AAtTop ? names->begin() : names->end(), n);
    recount();
  };
  s.Remove = [&H, names, acted, recount](bool AActed) {
    if (names->size() < 3) return;
    // The acted name is searched for, since its index changes with each insertion and sort. A name
    // that is gone, or none at all before the first click, gives the end of the vector and removes
    // nothing.
    auto it = AActed ? std::find(names->begin(), names->end(), *acted)
                     : names->begin() + H.R.Below(static_cast<int>(names->size()));
    if (it == names->end() || (!AActed && *it == *acted)) return;
    names->erase(it);
    recount();
  };
  s.Sort = [&H, names, recount] {
    if (H.R.Percent(50))
      std::sort(names->begin(), names->end());
    else
      std::sort(names->rbegin(), names->rend());
    recount();
  };
  auto rowAt = [l](int ARow) {
    // The band of a shown row: rows from the top one down, each its height.
    int y = 0;
    // Adds up the heights from the top row on. With top row 5 and rows 20 high, row 7 begins at y
    // 40. A row above the top one isn't reached by the loop, and a height of 0 or less gives no
    // usable position; both give an empty rectangle.
    for (int r = l->TopIndex(); r < l->Count() && r <= ARow; ++r) {
      const int h = l->Rows()[static_cast<size_t>(r)].RowHeight;
      if (h <= 0) return wxRect();
      if (r == ARow) return wxRect(0, y, l->GetClientSize().x - 30, h);
      y += h;
    }
    return wxRect();
  };
  s.Steps.push_back({"click a row", 6, [&H, l, rowAt, names, acted, expect] {
                       const auto rows = ShownRows(l, l->Count(), rowAt);
                       if (rows.empty()) return;
                       const int r = rows[static_cast<size_t>(H.R.Below(static_cast<int>(rows.size())))];
                       *acted = (*names)[static_cast<size_t>(r)];
                       *expect = "selected";
                       const wxRect c = rowAt(r);
                       VxClickAt(l, wxPoint(c.x + 40, c.y + c.height / 2));
                     }});
  s.Steps.push_back({"keys", 5, [&H, l, expect] {
                       *expect = "";
                       const int key = kKeys[H.R.Below(6)];
                       CurrentStep().Action += std::string(" (") + KeyName(key) + ")";
                       KeyInto(l, key);
                     }});
  s.Steps.push_back({"wheel", 2, [&H, l, expect] {
                       *expect = "";
                       VxWheelAt(l, wxPoint(l->GetClientSize().x / 3, l->GetClientSize().y / 2), H.R.Percent(50));
                     }});
  s.Check = [l, names, reported, acted, expect] {
    // After a new count the list may have no chosen row; the index is then -1 and the comparison
    // is skipped, while the last reported name stays. With a chosen row, the name at that index in
    // the host's own vector must be the one reported.
    const int i = l->ItemIndex();
    const std::string shown = i >= 0 && i < static_cast<int>(names->size()) ? (*names)[static_cast<size_t>(i)] : "";
    if (i >= 0 && shown != *reported) return "the list shows \"" + shown + "\" chosen but reported \"" + *reported + "\"";
    // The clicked name is required only if it is still among the names and the list has reported
    // something. It compares names and not indexes, as a handler may have sorted them since.
    if (*expect == "selected" && std::find(names->begin(), names->end(), *acted) != names->end() && !reported->empty() &&
        *reported != *acted)
      return "the click on \"" + *acted + "\" reported \"" + *reported + "\"";
    return std::string();
  };
  return s;
}

// ---------------------------------------------------------------------------
// The folder tree: folders on disk; the host adds and removes folders and
// builds the tree again.

TSubject MakeFolderTree(THost& H) {
  static int made = 0;
  const fs::path root = Scratch() / ("tree" + std::to_string(++made));
  // The folders d100 to d124 each hold a folder "sub", so that each can be opened in the tree.
  // Folders added later count from d200 and don't meet these names.
  for (int i = 0; i < 25; ++i) fs::create_directories(root / ("d" + std::to_string(100 + i)) / "sub");
  auto* t = new TDirTreeView(H.Stage->Owner, H.Stage->Panel);
  t->SetSize(10, 10, 360, 300);
  t->SetRoot(root.string());
  auto reported = std::make_shared<std::string>();
  auto acted = std::make_shared<std::string>();
  auto expect = std::make_shared<std::string>();
  auto next = std::make_shared<int>(200);
  t->OnSelectionChanged = [&H, t, reported](TComponent*) {
    *reported = t->Path();
    H.Reported();
  };
  auto rows = [t] {
    std::vector<wxTreeItemId> out;
    // Goes through the tree from the top as it is shown, a folder before its children, and leaves
    // out the children of a closed folder since they have no row. The function calls itself
    // through the std::function it is stored in, which is why it is captured by reference.
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& ANode) {
      out.push_back(ANode);
      if (!t->IsExpanded(ANode)) return;
      wxTreeItemIdValue cookie;
      for (wxTreeItemId c = t->GetFirstChild(ANode, cookie); c.IsOk(); c = t->GetNextChild(ANode, cookie)) walk(c);
    };
    if (t->GetRootItem().IsOk()) walk(t->GetRootItem());
    return out;
  };
  TSubject s;
  s.Control = t;
  // A rebuild empties the tree: the host reads its selection anew.
  s.Add = [t, root, next, reported](bool) {
    fs::create_directories(root / ("d" + std::to_string((*next)++)));
    t->Rebuild();
    *reported = t->Path();
  };
  s.Remove = [&H, t, root, acted, reported](bool AActed) {
    std::vector<fs::path> dirs;
    for (const auto& e : fs::directory_iterator(root)) dirs.push_back(e.path());
    if (dirs.size() < 3) return;
    // A random folder is drawn first and gives way to the acted one if that is asked for, still
    // exists and isn't the root. The random way may still take the parent of the acted folder, so
    // Check asks the disk whether the acted one is there.
    fs::path p = dirs[static_cast<size_t>(H.R.Below(static_cast<int>(dirs.size())))];
    if (AActed && !acted->empty() && fs::exists(*acted) && fs::path(*acted) != root) p = *acted;
    if (!AActed && p.string() == *acted) return;
    // The error code form keeps a failed removal from throwing. The tree is rebuilt from what the
    // disk holds then, so the rows match the folders either way.
    std::error_code ec;
    fs::remove_all(p, ec);
    t->Rebuild();
    *reported = t->Path();
  };
  s.Sort = [t, reported] {
    t->Rebuild();
    *reported = t->Path();
  };
  s.Steps.push_back({"click a folder", 6, [&H, t, rows, acted, expect] {
                       const auto all = rows();
                       std::vector<int> shown;
                       for (size_t i = 0; i < all.size(); ++i) {
                         wxRect b;
                         // GetBoundingRect is false for an item out of view. The bounds are those
                         // of the label alone, and a label cut by the upper or lower edge is left
                         // out, so the click lands on the folder's name.
                         if (t->GetBoundingRect(all[i], b, true) && b.y >= 0 && b.GetBottom() < t->GetClientSize().y)
                           shown.push_back(static_cast<int>(i));
                       }
                       if (shown.empty()) return;
                       const wxTreeItemId node = all[static_cast<size_t>(shown[static_cast<size_t>(H.R.Below(static_cast<int>(shown.size())))])];
                       *acted = t->GetNodePath(node);
                       *expect = "selected";
                       wxRect b;
                       t->GetBoundingRect(node, b, true);
                       // Stays on the label however short it is: a width of 24 gives 12 pixels
                       // from its left edge, a width of 100 gives 20.
                       VxClickAt(t, wxPoint(b.x + std::min(b.width / 2, 20), b.y + b.height / 2));
                     }});
  s.Steps.push_back({"keys", 5, [&H, t, expect] {
                       *expect = "";
                       // Left and Right join the usual six here, since they close and open folders
                       // and so change which rows exist. The number 8 below is the length of this
                       // array.
                       const int keys[] = {WXK_UP, WXK_DOWN, WXK_HOME, WXK_END, WXK_PAGEUP, WXK_PAGEDOWN, WXK_RIGHT, WXK_LEFT};
                       const int key = keys[H.R.Below(8)];
                       CurrentStep().Action += std::string(" (") + KeyName(key) + ")";
                       KeyInto(t, key);
                     }});
  s.Steps.push_back({"wheel", 2, [&H, t, expect] {
                       *expect = "";
                       VxWheelAt(t, wxPoint(t->GetClientSize().x / 2, t->GetClientSize().y / 2), H.R.Percent(50));
                     }});
  s.Check = [&H, t, reported, acted, expect] {
    const wxTreeItemId sel = t->GetSelection();
    const std::string shown = sel.IsOk() ? t->GetNodePath(sel) : std::string();
    // Three readings must agree: the node the toolkit has selected, the path the control holds,
    // and the path of the last report. Each comparison needs a selected node, as a rebuilt tree
    // may have none.
    if (sel.IsOk() && shown != t->Path()) return "the tree selects " + shown + " but holds " + t->Path();
    if (sel.IsOk() && !reported->empty() && shown != *reported)
      return "the tree selects " + shown + " but reported " + *reported;
    // (A rebuild by the host's handler empties the tree.)
    if (*expect == "selected" && !H.Changed && fs::exists(*acted) && sel.IsOk() && shown != *acted)
      return "the click on " + *acted + " selects " + shown;
    return std::string();
  };
  return s;
}

// ---------------------------------------------------------------------------
// Boxes with a drop-down list: the row a box shows is the row it holds and
// the row it last reported.

struct TBoxView {
  // The makers of the boxes fill this in so that BoxSubject can drive them all alike. Focus is the
  // inner window for boxes that wrap one, and the box itself for the others.
  wxWindow* Focus = nullptr;                   // takes keys and the wheel
  std::function<std::string()> Shown;          // the text the box shows
  std::function<std::string()> Held;           // the caption of the row it holds, "" for none
  std::function<int()> Count;
  std::function<std::string(int)> Caption;
  std::function<void(int)> HostChoose;         // the host chooses a row (no report)
  bool Editable = false;
};

// Gives the steps and the check common to all boxes with a drop-down list; the caller then sets
// Add, Remove and Sort, which differ from box to box. V is copied into each step, since the
// caller's own is a local that ends with its function.
TSubject BoxSubject(THost& H, wxWindow* AControl, const TBoxView& V, std::shared_ptr<std::string> AReported) {
  auto expect = std::make_shared<std::string>();
  // The host chose or changed the rows after the last report: the box holds
  // what the host made it hold.
  auto sinceHost = std::make_shared<bool>(true);
  TSubject s;
  s.Control = AControl;
  s.Steps.push_back({"keys", 6, [&H, V, expect, sinceHost] {
                       *expect = "";
                       *sinceHost = false;
                       // Up and Down stand here twice, so four draws of six move by one row. An
                       // editable box draws from the first four, because Home and End move the
                       // caret in its text and not the chosen row.
                       const int keys[] = {WXK_UP, WXK_DOWN, WXK_UP, WXK_DOWN, WXK_HOME, WXK_END};
                       const int key = V.Editable ? keys[H.R.Below(4)] : keys[H.R.Below(6)];
                       CurrentStep().Action += std::string(" (") + KeyName(key) + ")";
                       KeyInto(V.Focus, key);
                     }});
  s.Steps.push_back({"wheel", 4, [&H, V, expect, sinceHost] {
                       *expect = "";
                       *sinceHost = false;
                       VxWheelAt(V.Focus, wxPoint(V.Focus->GetClientSize().x / 3, V.Focus->GetClientSize().y / 2),
                                 H.R.Percent(50));
                     }});
  s.Steps.push_back({"the host chooses a row", 2, [&H, V, sinceHost, AReported] {
                       if (V.Count() == 0) return;
                       // A choice by the host brings no report, so the host notes the held caption
                       // itself as the last one known. The mark set after it keeps Check from
                       // asking for a report until the user's next step.
                       V.HostChoose(H.R.Below(V.Count()));
                       *AReported = V.Held();
                       *sinceHost = true;
                     }});
  if (V.Editable)
    s.Steps.push_back({"type a row's text", 2, [&H, V, sinceHost] {
                         *sinceHost = false;
                         if (V.Count() == 0) return;
                         // Types the caption of an existing row, which gives an editable box the
                         // chance to take that row as its choice. An empty list has no caption to
                         // type.
                         const std::string text = V.Caption(H.R.Below(V.Count()));
                         if (VxReplaceTextIn(V.Focus, text)) VxRunPendingEvents(50);
                       }});
  s.Check = [V, AReported, sinceHost, &H] {
    // A handler that changed the rows in this step may have changed the held row too, and no
    // report is owed for that. The mark stays until a step by the user clears it.
    if (H.Changed) *sinceHost = true;
    const std::string shown = V.Shown(), held = V.Held();
    // A box with no chosen row may show any text, for instance one typed into it. If it holds a
    // row, its text must be that row's caption.
    if (!held.empty() && shown != held) return "the box shows \"" + shown + "\" but holds \"" + held + "\"";
    // Asked only after a step by the user with no change by the host since. An empty last report
    // means that nothing has been reported so far.
    if (!*sinceHost && !AReported->empty() && !held.empty() && held != *AReported)
      return "the box holds \"" + held + "\" but reported \"" + *AReported + "\"";
    return std::string();
  };
  return s;
}

TSubject MakeIDComboBox(THost& H) {
  auto* b = new TIDComboBox(H.Stage->Owner, H.Stage->Panel);
  b->SetSize(10, 10, 260, b->GetSize().y);
  auto next = std::make_shared<int>(0);
  for (int i = 0; i < 25; ++i, ++*next) b->AddItem("Choice " + std::to_string(100 + *next), "c" + std::to_string(*next), *next);
  b->SetSelectedIntId(0);
  auto reported = std::make_shared<std::string>();
  b->OnSelectionChange = [&H, b, reported](TComponent*, const std::string&, int32_t AIntId) {
    // The report carries an ID, and the shared check compares captions, so the ID is looked up. An
    // ID without a row gives a text that matches no caption and so fails the check with that ID in
    // it.
    const int i = b->IndexOfIntId(AIntId);
    *reported = i >= 0 ? b->GetItemCaption(i) : "id " + std::to_string(AIntId);
    H.Reported();
  };
  TBoxView v;
  v.Focus = b->Box();
  v.Shown = [b] { return WxToStr(b->Box()->GetValue()); };
  v.Held = [b] {
    const int i = b->IndexOfIntId(b->SelectedIntId());
    return i >= 0 ? b->GetItemCaption(i) : std::string();
  };
  v.Count = [b] { return b->Count(); };
  v.Caption = [b](int i) { return b->GetItemCaption(i); };
  v.HostChoose = [b](int i) { b->SetSelectedIntId(b->GetItemIntId(i)); };
  TSubject s = BoxSubject(H, b, v, reported);
  s.Add = [b, next](bool) {
    const int id = (*next)++;
    b->AddItem("Choice " + std::to_string(100 + id), "c" + std::to_string(id), id);
  };
  s.Remove = [&H, b](bool AActed) {
    if (b->Count() < 3) return;
    // The acted row of a box is the one it holds. With AActed that row goes, or a random one if
    // none is held; without it the held row is spared.
    const int held = b->IndexOfIntId(b->SelectedIntId());
    const int i = AActed && held >= 0 ? held : H.R.Below(b->Count());
    if (!AActed && i == held) return;
    b->DeleteItem(i);
  };
  s.Sort = [b] { b->SortItems(); };
  return s;
}

TSubject MakeIDComboBoxWithEdit(THost& H) {
  auto* b = new TIDComboBoxWithEdit(H.Stage->Owner, H.Stage->Panel);
  b->SetSize(10, 10, 300, b->GetSize().y);
  auto next = std::make_shared<int>(0);
  // The fourth row is made a custom one, so that both kinds are in the list; the rebuild in Remove
  // passes the flag on.
  for (int i = 0; i < 25; ++i, ++*next) b->AddItem("Choice " + std::to_string(100 + *next), "c" + std::to_string(*next), *next, i == 3);
  b->SetSelectedIntId(0);
  auto reported = std::make_shared<std::string>();
  b->OnChange = [&H, b, reported](TComponent*) {
    const int i = b->IndexOfIntId(b->SelectedIntId());
    *reported = i >= 0 ? b->Item(i)->Caption : "";
    H.Reported();
  };
  TBoxView v;
  v.Focus = b->List();
  v.Shown = [b] { return WxToStr(b->List()->GetValue()); };
  v.Held = [b] {
    const int i = b->IndexOfIntId(b->SelectedIntId());
    return i >= 0 ? b->Item(i)->Caption : std::string();
  };
  v.Count = [b] { return b->Count(); };
  v.Caption = [b](int i) { return b->Item(i)->Caption; };
  v.HostChoose = [b](int i) { b->SetSelectedIntId(b->Item(i)->IntId); };
  TSubject s = BoxSubject(H, b, v, reported);
  s.Add = [b, next](bool) {
    const int id = (*next)++;
    b->AddItem("Choice " + std::to_string(100 + id), "c" + std::to_string(id), id, false);
  };
  s.Remove = [&H, b](bool AActed) {
    // The box has no removal of one row: the host builds it again without.
    if (b->Count() < 3) return;
    const int held = b->IndexOfIntId(b->SelectedIntId());
    const int drop = AActed && held >= 0 ? held : H.R.Below(b->Count());
    if (!AActed && drop == held) return;
    // The rows are copied by value before Clear, since Item hands out pointers to the box's own
    // rows. The dropped one is left out, and the others go back in their old order with both IDs
    // and the custom flag.
    std::vector<TIDComboBoxWithEditItem> keep;
    for (int i = 0; i < b->Count(); ++i)
      if (i != drop) keep.push_back(*b->Item(i));
    const int32_t chosen = b->SelectedIntId();
    b->BeginUpdate();
    b->Clear();
    for (const auto& it : keep) b->AddItem(it.Caption, it.StrId, it.IntId, it.IsCustom);
    b->EndUpdate();
    // The choice is set again by ID after the rebuild, because the row numbers after the dropped
    // row have moved up by one.
    b->SetSelectedIntId(chosen);
  };
  s.Sort = [b] { b->SortItems(); };
  return s;
}

TSubject MakeNumberComboBox(THost& H) {
  auto* b = new TNumberComboBox(H.Stage->Owner, H.Stage->Panel);
  b->SetSize(10, 10, 260, b->GetSize().y);
  b->SetValueMin(0);
  b->SetValueMax(40);
  b->SetValue(3);
  auto reported = std::make_shared<std::string>();
  b->OnChange = [&H, b, reported](TComponent*) {
    *reported = std::to_string(b->Value());
    H.Reported();
  };
  TBoxView v;
  v.Focus = b->Box();
  v.Shown = [b] { return WxToStr(b->Box()->GetValue()); };
  v.Held = [b] { return std::to_string(b->Value()); };
  v.Count = [b] { return static_cast<int>(b->Box()->GetCount()); };
  v.Caption = [b](int i) { return WxToStr(b->Box()->GetString(static_cast<unsigned>(i))); };
  // Turns a row into the number it stands for. With a least value of 0 and an interval of 2, row 5
  // is the number 10.
  v.HostChoose = [b](int i) { b->SetValue(b->ValueMin() + i * b->ValueInterval()); };
  TSubject s = BoxSubject(H, b, v, reported);
  // Its rows are its range: the host widens, narrows and steps it.
  s.Add = [b](bool AAtTop) {
    if (AAtTop)
      b->SetValueMin(b->ValueMin() - 1);
    else
      b->SetValueMax(b->ValueMax() + 3);
  };
  s.Remove = [b](bool AActed) {
    // Keeps enough of a range to choose from. Taking away the held number sets the greatest value
    // just below it, but at least two above the least one: with least value 0, a held 10 gives 9,
    // and a held 1 gives 2. The other way raises the least value by one.
    if (b->ValueMax() - b->ValueMin() < 4) return;
    if (AActed)
      b->SetValueMax(std::max(b->ValueMin() + 2, b->Value() - 1));
    else
      b->SetValueMin(b->ValueMin() + 1);
  };
  // The order of numbers is fixed, so the sort of this box is a change of its interval between 1
  // and 2, which also makes its rows anew.
  s.Sort = [b] { b->SetValueInterval(b->ValueInterval() == 1 ? 2 : 1); };
  return s;
}

TSubject MakeTextComboBox(THost& H) {
  auto* b = new TTextComboBox(H.Stage->Owner, H.Stage->Panel);
  b->SetSize(10, 10, 260, b->GetSize().y);
  auto rows = std::make_shared<TStrArray>();
  auto next = std::make_shared<int>(0);
  for (int i = 0; i < 25; ++i) rows->push_back("text " + std::to_string(100 + (*next)++));
  b->SetItems(*rows);
  b->SetItemIndex(0);
  auto reported = std::make_shared<std::string>();
  b->OnChange = [&H, b, reported](TComponent*) {
    *reported = b->GetTextRaw();
    H.Reported();
  };
  TBoxView v;
  v.Focus = b;
  v.Editable = true;
  v.Shown = [b] { return WxToStr(b->GetValue()); };
  v.Held = [b] {
    const int i = b->GetSelection();
    return i >= 0 ? WxToStr(b->GetString(static_cast<unsigned>(i))) : std::string();
  };
  v.Count = [b] { return static_cast<int>(b->GetCount()); };
  v.Caption = [b](int i) { return WxToStr(b->GetString(static_cast<unsigned>(i))); };
  v.HostChoose = [b](int i) { b->SetItemIndex(i); };
  TSubject s = BoxSubject(H, b, v, reported);
  auto refill = [b, rows] {
    // The text is read before the rows are replaced and then looked for among the new ones, so the
    // choice follows its text and not its number. A text that is no row, typed or removed, leaves
    // the choice to what SetItems made of it.
    const std::string text = WxToStr(b->GetValue());
    b->SetItems(*rows);
    const auto it = std::find(rows->begin(), rows->end(), text);
    if (it != rows->end()) b->SetItemIndex(static_cast<int>(it - rows->begin()));
  };
  s.Add = [rows, next, refill](bool AAtTop) {
    const std::string t = "text " + std::to_string(100 + (*next)++);
    rows->insert(AAtTop ? rows->begin() : rows->end(), t);
    refill();
  };
  s.Remove = [&H, b, rows, refill](bool AActed) {
    if (rows->size() < 3) return;
    const int held = b->GetSelection();
    const int i = AActed && held >= 0 ? held : H.R.Below(static_cast<int>(rows->size()));
    if (!AActed && i == held) return;
    rows->erase(rows->begin() + i);
    refill();
  };
  s.Sort = [rows, refill] {
    std::reverse(rows->begin(), rows->end());
    refill();
  };
  return s;
}

// The library's combo box and the plain drop-down list of the toolkit
// layer: rows of text.
template <class TBox>
TSubject MakeTextRowsBox(THost& H, TBox* b, bool AEditable) {
  // The three boxes that use this share the toolkit's interface for lists of text, so one driver
  // does for them. The caller makes the box, as their constructors differ, and says whether its
  // text can be typed into.
  b->SetSize(10, 10, 260, b->GetSize().y);
  auto next = std::make_shared<int>(0);
  wxArrayString lines;
  for (int i = 0; i < 25; ++i) lines.push_back("line " + std::to_string(100 + (*next)++));
  // The cast calls Append as wxItemContainer declares it, with a whole array at once, whatever
  // functions of that name the box class has itself. The insertions below do the same.
  static_cast<wxItemContainer*>(b)->Append(lines);
  b->SetSelection(0);
  auto reported = std::make_shared<std::string>();
  b->Bind(wxEVT_COMBOBOX, [&H, b, reported](wxCommandEvent& AEvent) {
    // Skip lets the box's other handlers see the event too. It is called first, because the armed
    // action at the end of this handler may free the box.
    AEvent.Skip();
    const int i = b->GetSelection();
    *reported = i >= 0 ? WxToStr(b->GetString(static_cast<unsigned>(i))) : std::string();
    H.Reported();
  });
  TBoxView v;
  v.Focus = b;
  v.Editable = AEditable;
  v.Shown = [b] { return WxToStr(b->GetValue()); };
  v.Held = [b] {
    const int i = b->GetSelection();
    return i >= 0 ? WxToStr(b->GetString(static_cast<unsigned>(i))) : std::string();
  };
  v.Count = [b] { return static_cast<int>(b->GetCount()); };
  v.Caption = [b](int i) { return WxToStr(b->GetString(static_cast<unsigned>(i))); };
  v.HostChoose = [b](int i) { b->SetSelection(i); };
  TSubject s = BoxSubject(H, b, v, reported);
  s.Add = [b, next](bool AAtTop) {
    const wxString t = "line " + std::to_string(100 + (*next)++);
    if (AAtTop)
      static_cast<wxItemContainer*>(b)->Insert(t, 0);
    else
      static_cast<wxItemContainer*>(b)->Append(t);
  };
  s.Remove = [&H, b](bool AActed) {
    if (b->GetCount() < 3) return;
    const int held = b->GetSelection();
    const int i = AActed && held >= 0 ? held : H.R.Below(static_cast<int>(b->GetCount()));
    if (!AActed && i == held) return;
    b->Delete(static_cast<unsigned>(i));
  };
  s.Sort = [b] {
    wxArrayString all = b->GetStrings();
    // The held text is taken before Set replaces the rows, and the row is found again by that
    // text. With no row chosen before, none is set after.
    const wxString held = b->GetSelection() >= 0 ? b->GetString(static_cast<unsigned>(b->GetSelection())) : wxString();
    std::reverse(all.begin(), all.end());
    b->Set(all);
    // The search respects upper and lower case, so it finds the very row that was held.
    if (!held.empty()) b->SetSelection(b->FindString(held, true));
  };
  return s;
}

// ---------------------------------------------------------------------------
// Text shown as lines: a click puts the caret on the line clicked; a copy
// hands the host the text selected.

TSubject MakeLineView(THost& H) {
  auto* v = new TLineView(H.Stage->Owner, H.Stage->Panel);
  v->SetSize(10, 10, 400, 300);
  auto lines = std::make_shared<std::vector<std::string>>();
  auto next = std::make_shared<int>(0);
  for (int i = 0; i < 60; ++i) lines->push_back("line " + std::to_string(100 + (*next)++));
  // Each line ends with a line feed, the last one too, so the view's text has an empty line after
  // the last of these.
  auto text = [lines] {
    std::string t;
    for (const auto& l : *lines) t += l + "\n";
    return t;
  };
  v->SetText(text());
  auto copied = std::make_shared<std::vector<std::string>>();
  auto acted = std::make_shared<std::string>();
  auto expect = std::make_shared<std::string>();
  auto selectedThen = std::make_shared<std::string>();
  v->OnCopy = [&H, copied](std::string& AText, bool&) {
    copied->push_back(AText);
    H.Reported();
  };
  TSubject s;
  s.Control = v;
  s.Add = [v, lines, next, text](bool AAtTop) {
    lines->insert(AAtTop ? lines->begin() : lines->end(), "line " + std::to_string(100 + (*next)++));
    v->SetText(text());
  };
  s.Remove = [&H, v, lines, text](bool) {
    if (lines->size() < 3) return;
    lines->erase(lines->begin() + H.R.Below(static_cast<int>(lines->size())));
    v->SetText(text());
  };
  s.Sort = [v, lines, text] {
    std::reverse(lines->begin(), lines->end());
    v->SetText(text());
  };
  auto rowText = [v](size_t ARow) {
    const std::string& t = v->Text();
    size_t from = 0;
    for (size_t r = 0; r < ARow && from != std::string::npos; ++r) {
      from = t.find('\n', from);
      if (from != std::string::npos) ++from;
    }
    if (from == std::string::npos || from > t.size()) return std::string();
    const size_t end = t.find('\n', from);
    return t.substr(from, end == std::string::npos ? std::string::npos : end - from);
  };
  auto lineOfOffset = [v](size_t AOffset) {
    // (Text() gives a copy of the view's text.)
    const std::string t = v->Text();
    return static_cast<size_t>(std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(std::min(AOffset, t.size())), '\n'));
  };
  s.Steps.push_back({"click a line", 6, [&H, v, rowText, acted, expect] {
                       // The last visible row is left out, so that a click near the lower edge
                       // can't make the view scroll to a row shown in part. At least one row
                       // remains to draw from.
                       const int rows = std::max(1, v->VisibleRows() - 1);
                       const size_t row = v->TopRow() + static_cast<size_t>(H.R.Below(rows));
                       *acted = rowText(row);
                       *expect = "caret";
                       // The middle of the row counted from the top one: three rows down at a
                       // height of 16 gives 3 * 16 + 8, that is 56.
                       const int y = static_cast<int>(row - v->TopRow()) * v->RowHeight() + v->RowHeight() / 2;
                       VxClickAt(v, wxPoint(20, y));
                     }});
  s.Steps.push_back({"drag over lines and copy", 3, [&H, v, copied, selectedThen, expect] {
                       const int rows = std::max(2, v->VisibleRows() - 1);
                       const int a = H.R.Below(rows), b = H.R.Below(rows);
                       const int h = v->RowHeight();
                       VxDragMouse(v, v->ClientToScreen(wxPoint(10, a * h + h / 2)),
                                   v->ClientToScreen(wxPoint(60, b * h + h / 2)));
                       // Cleared after the drag and before the key, so that an entry found later
                       // comes from this key. The selected text is noted at the same point, since
                       // the copy handler may set another text and the selection would be lost
                       // with it.
                       copied->clear();
                       *selectedThen = v->SelectedText();
                       *expect = "copied";
                       // A known text in the clipboard tells a copy that did nothing from one that
                       // worked; the contents left by an earlier step could happen to equal the
                       // selection.
                       ClipboardSetText("(before the copy)");
                       KeyInto(v, 'C', wxMOD_CONTROL);
                     }});
  s.Steps.push_back({"keys", 5, [&H, v, expect] {
                       *expect = "";
                       const int key = kKeys[H.R.Below(6)];
                       CurrentStep().Action += std::string(" (") + KeyName(key) + ")";
                       KeyInto(v, key);
                     }});
  s.Steps.push_back({"wheel", 3, [&H, v, expect] {
                       *expect = "";
                       VxWheelAt(v, wxPoint(v->GetClientSize().x / 2, v->GetClientSize().y / 2), H.R.Percent(50));
                     }});
  s.Check = [&H, v, acted, expect, copied, selectedThen, lineOfOffset, rowText] {
    // Offsets equal to the size are allowed, as the caret can stand behind the last character.
    // This holds after each step, above all after the host has set a shorter text.
    if (v->Caret() > v->Text().size() || v->SelAnchor() > v->Text().size())
      return "the caret " + std::to_string(v->Caret()) + " lies past the text of " + std::to_string(v->Text().size()) +
             " bytes";
    // (A text the host set puts the caret at its start.)
    if (*expect == "caret" && !acted->empty() && !H.Changed) {
      // Compares the texts of the lines and not their numbers. The lines made by this driver are
      // all different, so an equal text means the same line.
      const std::string line = rowText(lineOfOffset(v->Caret()));
      if (line != *acted) return "the click on \"" + *acted + "\" put the caret on \"" + line + "\"";
    }
    // The copy hands the host an empty text to replace the selection's
    // with; the selection the key was pressed on is what goes to the
    // clipboard, whatever the host's handler did to the text meanwhile.
    if (*expect == "copied" && !selectedThen->empty() && !copied->empty() && ClipboardGetText() != *selectedThen)
      return "Ctrl+C copied \"" + ClipboardGetText() + "\", not the selected \"" + *selectedThen + "\"";
    return std::string();
  };
  return s;
}

TSubject MakeMemo(THost& H) {
  auto* m = new TAdvancedMemo(H.Stage->Owner, H.Stage->Panel, false);
  m->SetSize(10, 10, 400, 300);
  // The memo shows a large text in a view of its own: the host's changes
  // switch between the two.
  m->LargeTextLines = 200;
  auto lines = std::make_shared<TStrArray>();
  auto next = std::make_shared<int>(0);
  // 150 lines start below the limit of 200. Two additions at the bottom bring them to 190 and 230,
  // and removals of 50 take them below it again, so one sequence can pass the limit in both
  // directions.
  for (int i = 0; i < 150; ++i) lines->push_back("line " + std::to_string(1000 + (*next)++));
  m->SetLines(*lines);
  auto acted = std::make_shared<std::string>();
  auto expect = std::make_shared<std::string>();
  m->OnChange = [&H](TComponent*) { H.Reported(); };
  auto caretLine = std::make_shared<int>(-1);
  m->OnCaretChange = [&H, caretLine](TComponent*, int ALine, int) {
    *caretLine = ALine;
    H.Reported();
  };
  TSubject s;
  s.Control = m;
  s.Add = [m, lines, next](bool AAtTop) {
    const int k = AAtTop ? 1 : 40;
    for (int i = 0; i < k; ++i)
      lines->insert(AAtTop ? lines->begin() : lines->end(), "line " + std::to_string(1000 + (*next)++));
    m->SetLines(*lines);
  };
  s.Remove = [&H, m, lines](bool) {
    // At least 60 lines are needed, so a removal of 50 leaves ten or more and the click step still
    // has lines to point at.
    if (lines->size() < 60) return;
    const int k = H.R.Percent(50) ? 1 : 50;
    lines->erase(lines->begin(), lines->begin() + k);
    m->SetLines(*lines);
  };
  s.Sort = [m, lines] {
    std::reverse(lines->begin(), lines->end());
    m->SetLines(*lines);
  };
  // The window that shows the text: the memo, or its view of a large text.
  auto shownBy = [m]() -> wxWindow* { return m->IsLargeText() ? static_cast<wxWindow*>(m->LargeTextView()) : m; };
  s.Steps.push_back({"click a line", 6, [&H, m, shownBy, acted, expect, lines] {
                       wxWindow* w = shownBy();
                       // The view of a large text may not exist or may not be on the screen at
                       // that moment, and a real click needs a visible window.
                       if (!w || !w->IsShownOnScreen()) return;
                       // Keeps clear of the upper and lower edges: in a window 300 high, y lies
                       // between 8 and 277.
                       const int y = 8 + H.R.Below(std::max(1, w->GetClientSize().y - 30));
                       *expect = "caret";
                       *acted = "";
                       if (m->IsLargeText()) {
                         auto* v = m->LargeTextView();
                         const size_t off = v->OffsetAt(wxPoint(20, y));
                         const std::string& t = v->Text();
                         // Searches backwards from the character before the offset, so the line
                         // feed that ends the clicked line isn't taken for the one before it. In
                         // "ab\ncd", offset 2 finds none and starts at 0 for "ab"; offset 4 finds
                         // the one at 2 and starts at 3 for "cd". Without a line feed after the
                         // start, the length is larger than the rest and substr cuts it.
                         const size_t from = t.rfind('\n', off == 0 ? 0 : off - 1);
                         const size_t start = off == 0 || from == std::string::npos ? 0 : from + 1;
                         *acted = t.substr(start, t.find('\n', start) - start);
                       } else {
                         long col = 0, row = 0;
                         // Only a point on the text itself names a line. Beside or below the text,
                         // the acted line stays empty and Check expects nothing of the caret.
                         if (m->HitTest(wxPoint(20, y), &col, &row) == wxTE_HT_ON_TEXT && row >= 0)
                           *acted = WxToStr(m->GetLineText(row));
                       }
                       VxClickAt(w, wxPoint(20, y));
                     }});
  s.Steps.push_back({"type", 2, [m, shownBy, expect] {
                       *expect = "";
                       // The typed letter changes the memo but not the host's own lines, so the
                       // next change by the host, which sets all lines, drops it again. While the
                       // view of a large text is shown the step does nothing.
                       if (!m->IsLargeText()) VxTypeInto(m, "x");
                     }});
  s.Steps.push_back({"keys", 4, [&H, shownBy, expect] {
                       *expect = "";
                       const int key = kKeys[H.R.Below(6)];
                       CurrentStep().Action += std::string(" (") + KeyName(key) + ")";
                       // Three presses in ten are made with Ctrl, which turns Home and End into
                       // jumps over the whole text. The window is asked for at each press, since
                       // the host's changes switch it.
                       KeyInto(shownBy(), key, H.R.Percent(30) ? wxMOD_CONTROL : wxMOD_NONE);
                     }});
  s.Steps.push_back({"wheel", 3, [&H, shownBy, expect] {
                       *expect = "";
                       wxWindow* w = shownBy();
                       VxWheelAt(w, wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2), H.R.Percent(50));
                     }});
  s.Check = [m, acted, expect] {
    // In the memo itself the toolkit places the caret; the view of a large
    // text is ours.
    if (*expect != "caret" || acted->empty() || !m->IsLargeText()) return std::string();
    std::string line;
    if (m->IsLargeText()) {
      auto* v = m->LargeTextView();
      const std::string& t = v->Text();
      // The caret is cut to the text's size before the search. The line is then found as in the
      // click step, from the line feed before the caret to the next one.
      const size_t off = std::min(v->Caret(), t.size());
      const size_t from = off == 0 ? std::string::npos : t.rfind('\n', off - 1);
      const size_t start = from == std::string::npos ? 0 : from + 1;
      line = t.substr(start, t.find('\n', start) - start);
    } else {
      long col = 0, row = 0;
      m->PositionToXY(m->GetInsertionPoint(), &col, &row);
      line = WxToStr(m->GetLineText(row));
    }
    if (line != *acted) return "the click on \"" + *acted + "\" put the caret on \"" + line + "\"";
    return std::string();
  };
  return s;
}

// A label of columns: the host changes its text; clicks and the wheel do
// nothing to it.
TSubject MakeColumnLabel(THost& H) {
  auto* l = new TColumnLabel(H.Stage->Owner, H.Stage->Panel);
  l->SetSize(10, 10, 400, 300);
  auto rows = std::make_shared<std::vector<std::string>>();
  auto next = std::make_shared<int>(0);
  for (int i = 0; i < 12; ++i) rows->push_back("Row " + std::to_string((*next)++) + "\t" + std::to_string(i));
  // The rows are joined with a line feed between them and none at the end, so the label's number
  // of rows equals the host's.
  auto caption = [rows] {
    std::string c;
    for (const auto& r : *rows) c += (c.empty() ? "" : "\n") + r;
    return c;
  };
  l->SetCaption(caption());
  TSubject s;
  s.Control = l;
  s.Add = [l, rows, next, caption](bool AAtTop) {
    rows->insert(AAtTop ? rows->begin() : rows->end(), "Row " + std::to_string((*next)++) + "\tx");
    l->SetCaption(caption());
  };
  s.Remove = [&H, l, rows, caption](bool) {
    if (rows->size() < 2) return;
    rows->erase(rows->begin() + H.R.Below(static_cast<int>(rows->size())));
    l->SetCaption(caption());
  };
  s.Sort = [l, rows, caption] {
    std::reverse(rows->begin(), rows->end());
    l->SetCaption(caption());
  };
  s.Steps.push_back({"click", 2, [&H, l] {
                       VxClickAt(l, wxPoint(5 + H.R.Below(std::max(1, l->GetClientSize().x - 10)),
                                            5 + H.R.Below(std::max(1, l->GetClientSize().y - 10))));
                     }});
  s.Steps.push_back({"wheel", 1, [&H, l] {
                       VxWheelAt(l, wxPoint(l->GetClientSize().x / 2, l->GetClientSize().y / 2), H.R.Percent(50));
                     }});
  s.Check = [l, rows] {
    // The number of rows is compared first; the loop after it reads Cells with the indexes of the
    // host's rows and relies on the two being equal.
    if (l->Cells().size() != rows->size())
      return "the label holds " + std::to_string(l->Cells().size()) + " rows of its " + std::to_string(rows->size());
    // The first cell must be the beginning of the host's row: "Row 3" for a row of "Row 3", a tab
    // and "3". rfind with position 0 looks at the start alone and so works as a test for a prefix.
    for (size_t i = 0; i < rows->size(); ++i)
      if (l->Cells()[i].empty() || (*rows)[i].rfind(l->Cells()[i][0], 0) != 0)
        return "row " + std::to_string(i) + " reads \"" + (l->Cells()[i].empty() ? "" : l->Cells()[i][0]) + "\", not \"" +
               (*rows)[i] + "\"";
    (void)l->PaintLayout();
    return std::string();
  };
  return s;
}

// The options panel: a check box per option; the host's handler of a
// change may set other options, which makes its boxes anew.
TSubject MakeOptionsPanel(THost& H) {
  auto* o = new TOptionsPanel(H.Stage->Owner, H.Stage->Panel);
  o->SetSize(10, 10, 420, 300);
  o->SetColumns(2);
  auto values = std::make_shared<std::vector<std::string>>();
  auto next = std::make_shared<int>(0);
  for (int i = 0; i < 12; ++i) values->push_back("v" + std::to_string((*next)++));
  auto checked = std::make_shared<std::set<std::string>>();
  // Hands the panel three lists joined by commas: the checked values, all values and the captions
  // in the same order. With v0 and v1 and the second one checked, they are "v1", "v0,v1" and
  // "Option v0,Option v1". The values must hold no comma of their own.
  auto apply = [o, values, checked] {
    std::string vs, cs, ch;
    for (const auto& v : *values) {
      vs += (vs.empty() ? "" : ",") + v;
      cs += (cs.empty() ? "" : ",") + ("Option " + v);
      if (checked->count(v)) ch += (ch.empty() ? "" : ",") + v;
    }
    o->SetOptions(ch, vs, cs);
  };
  apply();
  auto acted = std::make_shared<std::string>();
  auto before = std::make_shared<bool>(false);
  auto expect = std::make_shared<std::string>();
  // What the host reads: the panel's checked values.
  auto state = [o] {
    // Splits the panel's answer at the commas. For "v1,v4" the first comma is at 2 and gives "v1";
    // from 3 on there is none, the end at 5 stands in for it and gives "v4", and the start then
    // moves to 6 and ends the loop. An empty answer gives an empty set rather than one empty
    // value.
    std::set<std::string> on;
    const std::string all = o->GetCheckedValues(",");
    for (size_t from = 0; !all.empty() && from <= all.size();) {
      const size_t comma = std::min(all.find(',', from), all.size());
      on.insert(all.substr(from, comma - from));
      from = comma + 1;
    }
    return on;
  };
  o->OnChange = [&H, checked, state](TComponent*) {
    *checked = state();
    H.Reported();
  };
  TSubject s;
  s.Control = o;
  s.Add = [values, next, checked, state, apply](bool AAtTop) {
    *checked = state();
    // The checked values were read from the panel just before this, since apply passes them on
    // with the new list. An older set would undo what the user has checked in the meantime.
    values->insert(AAtTop ? values->begin() : values->end(), "v" + std::to_string((*next)++));
    apply();
  };
  s.Remove = [&H, values, acted, checked, state, apply](bool AActed) {
    if (values->size() < 3) return;
    *checked = state();
    auto it = AActed ? std::find(values->begin(), values->end(), *acted)
                     : values->begin() + H.R.Below(static_cast<int>(values->size()));
    if (it == values->end() || (!AActed && *it == *acted)) return;
    // The value is taken out of the checked set first, while the iterator still points to it;
    // erasing from the vector makes the iterator invalid.
    checked->erase(*it);
    values->erase(it);
    apply();
  };
  s.Sort = [values, checked, state, apply] {
    *checked = state();
    std::reverse(values->begin(), values->end());
    apply();
  };
  s.Steps.push_back({"click an option", 6, [&H, o, acted, before, expect] {
                       std::vector<const TOptionsPanelItem*> shown;
                       for (const auto& it : o->Items())
                         if (it.CheckBox && it.CheckBox->IsShownOnScreen()) shown.push_back(&it);
                       if (shown.empty()) return;
                       const TOptionsPanelItem* it = shown[static_cast<size_t>(H.R.Below(static_cast<int>(shown.size())))];
                       *acted = it->Value;
                       *before = it->CheckBox->GetValue();
                       *expect = "toggled";
                       // The box is fetched before the click, and neither it nor the item is
                       // touched afterwards: a handler that sets new options frees both while the
                       // click is delivered.
                       wxWindow* box = it->CheckBox;
                       VxClickAt(box, wxPoint(8, box->GetClientSize().y / 2));
                     }});
  s.Steps.push_back({"wheel", 1, [&H, o, expect] {
                       *expect = "";
                       VxWheelAt(o, wxPoint(o->GetClientSize().x / 2, o->GetClientSize().y / 2), H.R.Percent(50));
                     }});
  s.Check = [o, acted, before, expect, checked, state] {
    std::set<std::string> on;
    // What the user sees, read from the boxes themselves. It must equal what the host was last
    // told and what the panel answers when asked for its checked values.
    for (const auto& it : o->Items())
      if (it.CheckBox && it.CheckBox->GetValue()) on.insert(it.Value);
    if (on != *checked) return "the panel checks " + Join(on) + " but reported " + Join(*checked);
    // Reads the panel's answer by itself in the same way as state does. It finds a panel whose
    // stored values and boxes have come apart.
    const std::set<std::string> reading = [&] {
      std::set<std::string> r;
      std::string all = o->GetCheckedValues(",");
      size_t from = 0;
      while (!all.empty() && from <= all.size()) {
        const size_t comma = std::min(all.find(',', from), all.size());
        r.insert(all.substr(from, comma - from));
        from = comma + 1;
      }
      return r;
    }();
    if (reading != on) return "its checked values read " + Join(reading) + " while its boxes show " + Join(on);
    if (*expect == "toggled") {
      bool present = false;
      for (const auto& it : o->Items()) present = present || it.Value == *acted;
      // A click must turn the option over. If it was checked, the count in the set has to be 0
      // now, and if not, 1; a count equal to the earlier state means that the click did nothing.
      // An option removed in the step is passed over.
      if (present && on.count(*acted) == static_cast<size_t>(*before))
        return "the click on option " + *acted + " left it " + (*before ? "checked" : "unchecked");
    }
    return std::string();
  };
  return s;
}

// ---------------------------------------------------------------------------
// The drivers, by class.

using TMake = std::function<TSubject(THost&)>;

// The names must be spelled as the scans give them, since EveryScannedClassHasADriver compares the
// two. They also choose the class in VX_SEQ_CLASS, feed the seed of the sequence and become part
// of the test's name, so a changed name plays another sequence.
const std::map<std::string, TMake>& RowDrivers() {
  static const std::map<std::string, TMake> d = {
      {"TVirtualListView", TVirtualListDriver::Make},
      {"TFileListView", TFileListDriver::Make<TFileListView>},
      {"TFileListViewSpr", TFileListDriver::Make<TFileListViewSpr>},
      {"TVirtualListBox", MakeVirtualListBox},
      {"TFontListBox", MakeFontList},
      {"TDirTreeView", MakeFolderTree},
      {"TIDComboBox", MakeIDComboBox},
      {"TIDComboBoxWithEdit", MakeIDComboBoxWithEdit},
      {"TNumberComboBox", MakeNumberComboBox},
      {"TTextComboBox", MakeTextComboBox},
      {"TComboBox", [](THost& H) { return MakeTextRowsBox(H, new TComboBox(H.Stage->Owner, H.Stage->Panel), true); }},
      {"TAdvancedComboBox",
       [](THost& H) { return MakeTextRowsBox(H, new TAdvancedComboBox(H.Stage->Owner, H.Stage->Panel), true); }},
      // The toolkit layer's list has no owner: the stage's owner frees it
      // all the same through a component that holds it.
      {"TDropDownList",
       [](THost& H) {
         // Made on the panel alone, so freeing the owner wouldn't reach it by itself. HoldWindow
         // ties it to the owner, and the sequence can then expect it to go with the owner as the
         // other controls do.
         auto* b = new TDropDownList(H.Stage->Panel);
         HoldWindow(H.Stage->Owner, b);
         return MakeTextRowsBox(H, b, false);
       }},
      {"TAdvancedMemo", MakeMemo},
      {"TLineView", MakeLineView},
      {"TColumnLabel", MakeColumnLabel},
      {"TOptionsPanel", MakeOptionsPanel},
  };
  return d;
}

// ---------------------------------------------------------------------------
// Running a sequence.

int StepsPerSequence(int ADefault) {
  // A value that is no number, is zero or is negative leaves the default in force, so a mistyped
  // setting can't turn the sequences into empty ones that pass.
  const char* e = std::getenv("VX_SEQ_STEPS");
  return e && std::atoi(e) > 0 ? std::atoi(e) : ADefault;
}

// The hosts whose controls are done with. Handlers hold their host by reference, and one that runs
// late must still find it; end disarms a host and takes its stage away before it is stored here.
std::vector<std::unique_ptr<THost>>& RetiredHosts() {
  static std::vector<std::unique_ptr<THost>> hosts;
  return hosts;
}

std::shared_ptr<TStage> NewStage(const std::string& AClass) {
  auto st = std::make_shared<TStage>();
  auto* f = new wxFrame(nullptr, wxID_ANY, "sequence " + AClass, wxPoint(40, 40), wxSize(520, 420));
  st->Top = f;
  st->Panel = new wxPanel(f);
  // The owner is a component apart from the frame and the panel, so the sequence can free the
  // owner with the windows still there, or close the window with the owner still there.
  st->Owner = new TComponent(nullptr);
  return st;
}

// Runs the sequence of ASeed over AMake's control; AHolder: the driver is a
// window class that holds others (its steps come from the window itself).
void RunSequence(const std::string& AClass, unsigned ASeed, int ASteps, const TMake& AMake) {
  // A reference to the one record of the present step. The drivers add to its action text,
  // failures describe themselves with it, and the death callback reads it, so it has to be kept up
  // to date before something is tried.
  TNow& now = CurrentStep();
  now = {AClass, ASeed, -1, "making the control"};
  // The one source of chance for the whole sequence: the loop, the drivers and the host's actions
  // all draw from it. A draw added, dropped or moved in any of them changes the rest of the
  // sequence, and a seed noted earlier then plays something else.
  TRandom R(ASeed);
  std::shared_ptr<TStage> stage;
  std::unique_ptr<THost> host;
  TSubject subject;
  std::vector<std::string> log;
  auto make = [&] {
    stage = NewStage(AClass);
    host = std::make_unique<THost>(R, stage);
    subject = AMake(*host);
    // The subject is filled by AMake's return value, so the host can point to it only now. It is a
    // local of this function; end takes the pointer back before the host is put away.
    host->Subject = &subject;
    stage->Control = subject.Control;
    stage->Top->Show();
    // The steps use the real pointer at screen positions, so the window must have its final place
    // and size before the first of them.
    VxWaitWindowSettled(stage->Top.get());
    VxRunPendingEvents(50);
  };
  // Closing the window, freeing the owner or freeing the control each lead here, and any one of
  // them makes the present stage useless for further steps.
  auto gone = [&] { return !stage->Top || !stage->Control; };
  auto end = [&] {
    // What the control left behind (posted calls, timers, threads' reports)
    // runs once more with nothing of it there.
    host->Subject = nullptr;
    if (stage->Top) stage->Top->Destroy();
    // A frame's Destroy only marks it; it is deleted when events are handled. The wait lets that
    // happen, and the control is looked at afterwards.
    VxRunPendingEvents(120);
    // Read before the stage is given up, since the answer can't be had from it any more. False
    // means that the window's end didn't take the control along, which the loop reports as a
    // failure.
    const bool controlGone = !stage->Control;
    stage.reset();
    // A handler of a control that outlived its window still finds its host
    // (it does nothing more): the hosts stay until the program ends.
    host->Armed = THandlerDoes::Nothing;
    host->Stage.reset();
    RetiredHosts().push_back(std::move(host));
    subject = TSubject();
    VxRunPendingEvents(30);
    return controlGone;
  };
  make();
  for (int step = 0; step < ASteps; ++step) {
    now.Step = step;
    // Builds a new control in the same step, which then goes on to its action. A sequence thus
    // keeps its number of steps however often its control goes.
    if (gone()) {
      now.Action = "making a new control";
      if (!end()) ADD_FAILURE() << now.Describe() << ": the control outlived its top window";
      make();
    }
    // The owner, the control or the top window goes now (a host's call).
    if (R.Percent(7)) {
      const unsigned long complaints = VxToolkitComplaints();
      const int which = R.Below(3);
      now.Action = which == 0 ? "the host frees the owner" : which == 1 ? "the host frees the control" : "the host closes the top window";
      log.push_back(now.Action);
      if (which == 0) {
        // The pointer is cleared at once so that the stage doesn't keep a freed owner. The control
        // is expected to go with its owner, which is checked below.
        delete stage->Owner;
        stage->Owner = nullptr;
      } else if (which == 1) {
        Free(stage->Control.get());
      } else if (stage->Top) {
        stage->Top->Destroy();
      }
      VxRunPendingEvents(100);
      // (A top window of its own has no owner among the stage's.)
      if (stage->Control && (which == 1 || (which == 0 && !stage->Control->IsTopLevel())))
        ADD_FAILURE() << now.Describe() << ": the control is still there";
      if (VxToolkitComplaints() != complaints)
        ADD_FAILURE() << now.Describe() << ": the toolkit complained: " << VxLastToolkitComplaint();
      // Neither an armed handler nor Check follows, as there is usually no control left to look
      // at. The next turn of the loop finds it gone and makes a new one.
      continue;
    }
    host->Changed = false;
    const unsigned long complaints = VxToolkitComplaints();
    // What the handlers do the next time the control reports something.
    const int h = R.Below(100);
    // Half of the steps arm nothing. Of a hundred draws, 12 add a row, 8 add one at the top, 8
    // remove one, 5 remove the acted one, 10 sort, 3 close the window, 2 free the owner and 2 free
    // the control. The rare ones end the control's life and cost a new one, so they are kept low.
    host->Armed = h < 50   ? THandlerDoes::Nothing
                  : h < 62 ? THandlerDoes::Add
                  : h < 70 ? THandlerDoes::AddTop
                  : h < 78 ? THandlerDoes::Remove
                  : h < 83 ? THandlerDoes::RemoveActed
                  : h < 93 ? THandlerDoes::Sort
                  : h < 96 ? THandlerDoes::CloseTop
                  : h < 98 ? THandlerDoes::ReleaseOwner
                           : THandlerDoes::ReleaseControl;
    const THandlerDoes armed = host->Armed;
    // A host's call now and then, else a user's step.
    int total = 0;
    // A subject without steps has a total of 0 and gets host calls alone; the draw below the total
    // is then not reached, as it would have no number to give.
    for (const TStep& s : subject.Steps) total += s.Weight;
    const bool hostStep = R.Percent(15) || total == 0;
    if (hostStep) {
      const int k = R.Below(4);
      now.Action = std::string("the host ") + (k == 0 ? "adds a row" : k == 1 ? "adds a row at the top" : k == 2 ? "removes a row" : "sorts");
      // The host's own call can bring reports too, such as the one after a sort. With nothing
      // armed, they are noted and set off no second change within the first.
      host->Armed = THandlerDoes::Nothing;
      host->Do(k == 0 ? THandlerDoes::Add : k == 1 ? THandlerDoes::AddTop : k == 2 ? THandlerDoes::Remove : THandlerDoes::Sort);
      VxRunPendingEvents(30);
    } else {
      // Picks a step in proportion to its weight by taking the weights off one after another. With
      // weights 6, 5 and 3, a draw of 7 isn't below 6, becomes 1, is below 5 and so chooses the
      // second step.
      int pick = R.Below(total);
      const TStep* chosen = &subject.Steps.front();
      for (const TStep& s : subject.Steps) {
        if (pick < s.Weight) {
          chosen = &s;
          break;
        }
        pick -= s.Weight;
      }
      now.Action = chosen->Name + "; the handler " + Name(armed);
      // A failure of the input driver names the sequence and the step too.
      const testing::ScopedTrace trace(__FILE__, __LINE__, now.Describe());
      chosen->Run();
      // Lets the events that the input left behind run while the handler is still armed, so a
      // report that comes a little late still counts as one of this step.
      VxRunPendingEvents(60);
    }
    // One entry is added for each turn of the loop, here or where the host frees something, so the
    // numbers in a failure's list are the numbers of the steps.
    log.push_back(now.Action);
    host->Armed = THandlerDoes::Nothing;
    // The toolkit complained of what a control asked of it (a widget used
    // after it went, a hidden child moved).
    std::string problem;
    // Complaints are looked at before the control is found gone, since it is often its going that
    // causes one. Check comes last and only with the control still there, because it reads the
    // control.
    if (VxToolkitComplaints() != complaints) problem = "the toolkit complained: " + VxLastToolkitComplaint();
    if (problem.empty() && gone()) continue;
    if (problem.empty() && subject.Check) problem = subject.Check();
    if (!problem.empty()) {
      std::string steps;
      for (size_t i = 0; i < log.size(); ++i) steps += "\n    " + std::to_string(i) + ": " + log[i];
      ADD_FAILURE() << now.Describe() << ": " << problem << "\n  steps:" << steps;
      // After a failure the control and the model disagree, and each later check would fail for
      // the same reason. The sequence still ends in the regular way below.
      break;
    }
  }
  now.Action = "the end of the sequence";
  end();
  // Empties the record, so that a crash in a later test isn't blamed on this sequence by
  // PrintNowOnDeath.
  now = TNow();
}

// The seeds: fixed, so that a failure repeats; VX_SEQ_SEED runs one.
std::vector<unsigned> Seeds(unsigned AFirst, int ACount) {
  // A seed from the environment replaces the whole list, whatever count was asked for. Without it
  // the seeds are a fixed distance apart: from 1000 on, the second would be 8919.
  if (const char* e = std::getenv("VX_SEQ_SEED")) return {static_cast<unsigned>(std::strtoul(e, nullptr, 10))};
  std::vector<unsigned> seeds;
  for (int i = 0; i < ACount; ++i) seeds.push_back(AFirst + 7919u * static_cast<unsigned>(i));
  return seeds;
}

// A number of a class's name, the same on every machine.
unsigned NameHash(const std::string& AName) {
  // Unsigned arithmetic wraps by the rules of the language, so the result is well defined for a
  // name of any length. The value of std::hash is left to each library and could give another seed
  // elsewhere.
  unsigned h = 2166136261u;
  for (unsigned char c : AName) h = (h ^ c) * 16777619u;
  return h;
}

bool Wanted(const std::string& AClass) {
  // Without the variable all classes run. With it the name must match exactly, so a name that
  // belongs to no driver leaves nothing to run.
  const char* e = std::getenv("VX_SEQ_CLASS");
  return !e || AClass == e;
}

// Runs when the sanitizer ends the program, where no test can report any more. It names the step
// under way and the two settings that replay it. With no sequence running the class is empty and
// nothing is printed.
void PrintNowOnDeath() {
  const TNow& now = CurrentStep();
  if (now.Class.empty()) return;
  std::fprintf(stderr, "\n*** the sequence of %s ended the program\n*** replay: VX_SEQ_CLASS=%s VX_SEQ_SEED=%u\n",
               now.Describe().c_str(), now.Class.c_str(), now.Seed);
}

// The constant exists for its initializer, which runs before main and so has the callback in place
// before the first test.
const int kRegistered = [] {
  __sanitizer_set_death_callback(PrintNowOnDeath);
  return 0;
}();

// ---------------------------------------------------------------------------
// The checks.

// Every control that shows rows and has a fill, and every window class that
// holds another object, has a driver.
TEST(Sequences, EveryScannedClassHasADriver) {
  const TScanned& s = Scanned();
  // Stops here if a scan gave nothing: the first two loops would pass over empty sets without a
  // word, and the last two would blame each driver instead of the scan.
  ASSERT_TRUE(s.Problem.empty()) << s.Problem;
  std::printf("%zu window classes; %zu show rows and have a fill, %zu hold another object\n", s.Windows.size(),
              s.Rows.size(), s.Holders.size());
  // The comparison goes both ways. A scanned class without a driver would stay untested, and a
  // driver without a scanned class points to a name that changed or a class that went. A class
  // that holds others may have its driver in either map.
  for (const std::string& c : s.Rows)
    EXPECT_TRUE(RowDrivers().count(c)) << c << " shows rows and has no driver of sequences";
  for (const std::string& c : s.Holders)
    EXPECT_TRUE(RowDrivers().count(c) || HolderDrivers().count(c))
        << c << " holds another object and has no driver of sequences";
  // A driver without its class in the scans' lists names a class that is gone.
  for (const auto& [c, make] : RowDrivers())
    EXPECT_TRUE(s.Rows.count(c) || s.Holders.count(c)) << c << ": a driver, but the scans list no such class";
  for (const auto& [c, make] : HolderDrivers())
    EXPECT_TRUE(s.Holders.count(c)) << c << ": a driver, but the links scan lists no member of it";
}

// Faults the sequences found, each as one case of its own.

// A host's handler of an option's change that sets the options anew frees
// the check box clicked inside its own event; the box then read its OnClick
// from freed memory.
TEST(SequenceFaults, AnOptionsHandlerThatSetsNewOptionsFreesTheClickedBoxSafely) {
  auto* f = new wxFrame(nullptr, wxID_ANY, "options", wxPoint(40, 40), wxSize(420, 300));
  auto* o = new TOptionsPanel(nullptr, f);
  o->SetSize(10, 10, 380, 240);
  o->SetOptions("", "a,b,c", "Option a,Option b,Option c");
  int changes = 0;
  o->OnChange = [&](TComponent*) {
    // Counted to see that setting options inside the handler doesn't report a change of its own; a
    // second report would call the handler again. The checked values are read as an argument,
    // before the old boxes are replaced.
    ++changes;
    o->SetOptions(o->GetCheckedValues(","), "a,b,c,d", "Option a,Option b,Option c,Option d");
  };
  f->Show();
  ASSERT_TRUE(VxWaitWindowSettled(f));
  // The second option, "b". The pointer serves up to the click and not after it, because the
  // handler replaces the boxes while the click is being handled.
  wxWindow* box = o->Items()[1].CheckBox;
  ASSERT_TRUE(VxClickAt(box, wxPoint(8, box->GetClientSize().y / 2)));
  VxRunPendingEvents(50);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(o->Items().size(), 4u);
  EXPECT_EQ(o->GetCheckedValues(","), "b") << "the click's option is the one checked in the new boxes";
  f->Destroy();
  VxRunPendingEvents();
}

// Ctrl+C in the view of a large text whose host's copy handler sets a new
// text: the selection the key was pressed on goes to the clipboard (the
// copy took the new text's empty selection and copied nothing).
TEST(SequenceFaults, ACopyWhoseHandlerSetsANewTextCopiesTheSelection) {
  auto* f = new wxFrame(nullptr, wxID_ANY, "copy", wxPoint(40, 40), wxSize(420, 300));
  auto* v = new TLineView(nullptr, f);
  v->SetSize(10, 10, 380, 240);
  v->SetText("first line\nsecond line\nthird line\n");
  // "first line" and its line feed take 11 bytes, so "second line", 11 characters long, lies from
  // 11 to 22. The assertion after it makes sure that the test starts from that selection.
  v->SetSelection(11, 22);
  ASSERT_EQ(v->SelectedText(), "second line");
  v->OnCopy = [v](std::string&, bool&) { v->SetText("another text\n"); };
  f->Show();
  ASSERT_TRUE(VxWaitWindowSettled(f));
  // Put there so that the wait below can't be satisfied by a text from before the key press, and
  // so that a copy that did nothing shows in the failure's text.
  ClipboardSetText("(before the copy)");
  ASSERT_TRUE(VxFocus(v));
  VxPressKey('C', wxMOD_CONTROL, v);
  // The key goes through the X server and arrives later, so the clipboard is polled rather than
  // read once.
  EXPECT_TRUE(VxWaitFor([] { return ClipboardGetText() == "second line"; }))
      << "the clipboard holds \"" << ClipboardGetText() << "\"";
  f->Destroy();
  VxRunPendingEvents();
}

// A drag with the real mouse whose window goes while the button is held
// (a host's handler closes the top window): each control that takes the
// mouse for a drag (a list's rows moved, a splitter, a text selection) gives
// it back as it goes. The toolkit keeps the window that took the mouse; one
// that went without giving it back was asserted about, and the next window
// that took and gave back the mouse had the freed one take it again.
TEST(SequenceFaults, ADragWhoseWindowGoesGivesTheMouseBack) {
  struct TCase {
    const char* Name;
    // Makes the control on APanel; gives the window to press on and the
    // press and release points in it.
    std::function<wxWindow*(wxPanel* APanel, wxPoint& AFrom, wxPoint& ATo)> Make;
  };
  const TCase cases[] = {
      {"TVirtualListView",
       [](wxPanel* p, wxPoint& a, wxPoint& b) -> wxWindow* {
         auto* l = new TVirtualListView(nullptr, p);
         l->SetSize(10, 10, 400, 300);
         l->AddColumn(vlvColCustomStr, 0, "Name", 200, 1);
         for (int i = 0; i < 20; ++i) l->AddItem(i, {"Row " + std::to_string(i)}, {});
         l->SetRowSelected(1, true);
         const wxRect r1 = l->GetCellRect(1, 0), r6 = l->GetCellRect(6, 0);
         a = wxPoint(r1.x + 40, r1.y + r1.height / 2);
         b = wxPoint(r6.x + 40, r6.y + r6.height / 2);
         return l->RowsWindow();
       }},
      {"TFileListView",
       [](wxPanel* p, wxPoint& a, wxPoint& b) -> wxWindow* {
         const fs::path dir = Scratch() / "drag";
         fs::create_directories(dir);
         TStrArray files;
         for (int i = 0; i < 12; ++i) {
           const fs::path f = dir / ("d" + std::to_string(10 + i) + ".txt");
           std::ofstream(f) << "x";
           files.push_back(f.string());
         }
         auto* l = new TFileListView(nullptr, p);
         l->SetSize(10, 10, 400, 300);
         l->AddFiles(files, true);
         // The positions of rows 1 and 6 are taken next, so all twelve files must have their rows
         // by then.
         VxWaitFor([l] { return l->RowCount() == 12; });
         l->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
         const wxRect r1 = l->GetCellRect(1, 0), r6 = l->GetCellRect(6, 0);
         a = wxPoint(r1.x + 40, r1.y + r1.height / 2);
         b = wxPoint(r6.x + 40, r6.y + r6.height / 2);
         return l->RowsWindow();
       }},
      {"TVirtualListBox",
       [](wxPanel* p, wxPoint& a, wxPoint& b) -> wxWindow* {
         auto* l = new TVirtualListBox(nullptr, p);
         l->SetSize(10, 10, 300, 300);
         for (int i = 0; i < 10; ++i) l->AddItem("Line " + std::to_string(i), i, "", true, 0);
         const int h = l->LineHeight();
         a = wxPoint(40, h + h / 2);
         b = wxPoint(40, 6 * h + h / 2);
         return l;
       }},
      {"TStyleSplitter",
       [](wxPanel* p, wxPoint& a, wxPoint& b) -> wxWindow* {
         auto* box = new TRawPanel(nullptr, p);
         box->SetSize(10, 10, 400, 300);
         // The bar stands between a panel aligned to the left and one that takes the remaining
         // room, so a drag of 80 pixels to the right has something to resize on both sides.
         auto* left = new TRawPanel(nullptr, box);
         left->SetWidth(100);
         left->SetAlign(alLeft);
         auto* bar = new TStyleSplitter(nullptr, box);
         auto* right = new TRawPanel(nullptr, box);
         right->SetAlign(alClient);
         a = wxPoint(bar->GetClientSize().x / 2, 40);
         b = wxPoint(a.x + 80, 60);
         return bar;
       }},
      {"TLineView",
       [](wxPanel* p, wxPoint& a, wxPoint& b) -> wxWindow* {
         auto* v = new TLineView(nullptr, p);
         v->SetSize(10, 10, 400, 300);
         std::string text;
         for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
         v->SetText(text);
         a = wxPoint(20, v->RowHeight() / 2);
         b = wxPoint(80, 5 * v->RowHeight() + v->RowHeight() / 2);
         return v;
       }},
  };
  // A window that stays: the pointer has a window of the program to go to,
  // and it takes the mouse once the drag's window has gone.
  auto* stays = new wxFrame(nullptr, wxID_ANY, "stays", wxPoint(600, 40), wxSize(300, 200));
  auto* staysPanel = new wxPanel(stays);
  stays->Show();
  ASSERT_TRUE(VxWaitWindowSettled(stays));
  for (const TCase& c : cases)
  for (const bool freeControl : {false, true}) {
    SCOPED_TRACE(std::string(c.Name) + (freeControl ? ", the control freed" : ", the top window closed"));
    auto* f = new wxFrame(nullptr, wxID_ANY, c.Name, wxPoint(40, 40), wxSize(520, 420));
    auto* panel = new wxPanel(f);
    wxPoint from, to;
    wxWindow* w = c.Make(panel, from, to);
    f->Show();
    ASSERT_TRUE(VxWaitWindowSettled(f));
    VxRunPendingEvents(50);
    const int asserts = VxToolkitAssertions;
    const unsigned long complaints = VxToolkitComplaints();
    // Follows the pressed window itself, which may be an inner window of the control, and tells
    // below when it has really gone.
    wxWeakRef<wxWindow> drags(w);
    ASSERT_TRUE(VxMovePointer(w->ClientToScreen(from)));
    VxMouseButton(true);
    // Moves in four equal parts, as a hand would, so that the control sees motion with the button
    // down and begins its drag. From y 30 to 130 the stops are 55, 80, 105 and 130; multiplying
    // before dividing makes the last one exact.
    for (int step = 1; step <= 4; ++step) VxMovePointer(w->ClientToScreen(from + (to - from) * step / 4), true);
    // If no window has the mouse here, the drag never began and the rest of the test would show
    // nothing about giving it back.
    EXPECT_TRUE(wxWindow::GetCapture() != nullptr) << "the drag did not take the mouse";
    // The host closes the top window, or frees the control, while the
    // button is held.
    if (freeControl) {
      // The pressed window can lie inside the control, as the rows window of a list does. Climbing
      // to the child of the panel finds the control as a whole; for the splitter that is the panel
      // holding the bar and its two neighbours.
      wxWindow* control = w;
      while (control->GetParent() != panel) control = control->GetParent();
      delete control;
    } else {
      f->Destroy();
    }
    // A closed frame is deleted later, while events are handled, so the test waits for the window
    // to go before it moves the pointer on.
    EXPECT_TRUE(VxWaitFor([&] { return !drags; }));
    // The pointer goes on to the window that stays; the button comes up there.
    ASSERT_TRUE(VxMovePointer(staysPanel->ClientToScreen(wxPoint(100, 80))));
    VxMouseButton(false);
    VxRunPendingEvents(50);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    // Another window takes the mouse and gives it back.
    staysPanel->CaptureMouse();
    // Taking and giving back the mouse once more shows whether the toolkit still remembers the
    // window that went: giving it back would hand the mouse to the window that had it before.
    staysPanel->ReleaseMouse();
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_EQ(VxToolkitAssertions, asserts);
    EXPECT_EQ(VxToolkitComplaints(), complaints) << VxLastToolkitComplaint();
    // Freeing the control left its frame standing, and it goes now. In the other case the frame
    // was destroyed above and must not be touched again.
    if (freeControl) f->Destroy();
    VxRunPendingEvents(30);
  }
  stays->Destroy();
  VxRunPendingEvents();
}

class RowSequences : public testing::TestWithParam<std::string> {};

TEST_P(RowSequences, TheItemActedOnIsTheItemPointedAt) {
  const std::string cls = GetParam();
  const auto it = RowDrivers().find(cls);
  // Keeps the test from reading through the end iterator if the name has no driver. The seed made
  // below lies between 1000 and 1999, fixed for each class, so a class plays the same sequence at
  // each run and different classes mostly play different ones.
  ASSERT_NE(it, RowDrivers().end());
  // One sequence of each class keeps the two entries within a few minutes
  // on two cores; VX_SEQ_SEED replays any other seed.
  for (unsigned seed : Seeds(1000u + NameHash(cls) % 1000u, 1))
    RunSequence(cls, seed, StepsPerSequence(24), it->second);
}

std::vector<std::string> RowClasses() {
  std::vector<std::string> names;
  // VX_SEQ_CLASS (a replay) makes the sequences of its class alone.
  for (const auto& [c, make] : RowDrivers())
    if (Wanted(c)) names.push_back(c);
  return names;
}

// The class name becomes the last part of the test's name, so a single class can be picked with a
// test filter. Such names may hold letters, digits and underscores, which the keys of the driver
// maps must keep to.
INSTANTIATE_TEST_SUITE_P(Classes, RowSequences, testing::ValuesIn(RowClasses()),
                         [](const testing::TestParamInfo<std::string>& AInfo) { return AInfo.param; });

class HolderSequences : public testing::TestWithParam<std::string> {};

// Runs the same loop as the row controls with the drivers of window classes that hold other
// objects. The seeds lie between 5000 and 5999, apart from those of the row sequences, and the
// default is 12 steps instead of 24.
TEST_P(HolderSequences, NothingHeldIsUsedAfterItWent) {
  const std::string cls = GetParam();
  const auto it = HolderDrivers().find(cls);
  ASSERT_NE(it, HolderDrivers().end());
  for (unsigned seed : Seeds(5000u + NameHash(cls) % 1000u, 1))
    RunSequence(cls, seed, StepsPerSequence(12), it->second);
}

std::vector<std::string> HolderClasses() {
  std::vector<std::string> names;
  for (const auto& [c, make] : HolderDrivers())
    if (Wanted(c)) names.push_back(c);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Classes, HolderSequences, testing::ValuesIn(HolderClasses()),
                         [](const testing::TestParamInfo<std::string>& AInfo) { return AInfo.param; });

}  // namespace
