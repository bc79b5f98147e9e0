// Every window of the program worked with the keyboard alone, beside a
// window manager, in English, German, Russian and Arabic (the language is
// the test's parameter; the screen size is the entry's): from the window's
// first control, Tab and Shift+Tab reach every shown, enabled control that
// takes input, each once a round, in the order of the layout (right to
// left in Arabic, in the windows mirrored there), and stop on nothing else; the two rounds run the same way in
// opposite directions. Escape cancels a dialog that has a Cancel button
// (a progress window excepted: there it does nothing),
// also after Tab moved the focus; Return presses the default button where
// the dialog has one. Real key presses; the focused window is read after
// each.
//
// The table of windows: the main window on both tabs, the settings window
// on every page, the font dialog with its options shown, the folder dialog
// (plain and file-search with its filter shown), the file list's filter
// options dialog, the Send To dialog, the information dialog, the
// action-list editor and its new-action dialog, the row dialog, the dialogs
// built at run time (the text, number, list and memo inputs, the message and
// question boxes), the settings window's rules editor, and the file list's
// columns dialog, information window and progress windows. Each window is
// also checked whole on the screen (inside the screen, every control inside
// its parent or a scrolled area, every caption whole), all but the settings
// window and the action-list editor so far. The settings window's pages
// are also walked from their tabs against the order in which each page
// holds its controls.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <filesystem>
#include <fstream>
#include <memory>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/weakref.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxLayoutCheck.h"
#include "../platform/VxModalDialogWatch.h"
#include "../platform/VxWindowManager.h"
#include "../settings/gui_actions_fixture.h"
#include "IDComboBox.h"
#include "SettingsContainerActionListEditor.h"
#include "SettingsContainerDialogs.h"
#include "gui_program_fixture.h"
#include "QNDProgObj.h"
#include "QNDProgObjMenus.h"
#include "QNKDialogs.h"
#include "QNKDirSelectDialogSpr.h"
#include "FileListViewSpr.h"
#include "QNKFileFilterOptionsDialog.h"
#include "QNKFileListViewColumnsDialog.h"
#include "QNKFileListViewListInfo.h"
#include "QNKProgressDialogs.h"
#include "QNKFontSelectDialogSpr.h"
#include "QNKInfoDialogObj.h"
#include "QNKSettingsObject.h"
#include "QNKSystemIntegration.h"
#include "QNKSettingsWindow.h"
#include "SprConsts.h"
#include "u_prog.h"

namespace fs = std::filesystem;

namespace {

// The control's class and name.
std::string Describe(const wxWindow* AWindow) {
  if (!AWindow) return "(none)";
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*AWindow).name(), nullptr, nullptr, &status);
  std::string s = status == 0 && name ? name : typeid(*AWindow).name();
  std::free(name);
  return s + " '" + AWindow->GetName().utf8_string() + "'";
}

// The place of a control on the screen, for messages.
std::string Where(wxWindow* AWindow) {
  const wxRect r = VxScreenRectOf(AWindow);
  return " at (" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height) + ")";
}

// A panel that holds controls which take the focus passes it on: no stop.
bool PassesFocusOn(const wxWindow* AWindow) {
  if (!dynamic_cast<const wxPanel*>(AWindow)) return false;
  for (const wxWindow* c : AWindow->GetChildren())
    if (!c->IsTopLevel() && c->AcceptsFocusRecursively()) return true;
  return false;
}

// The stops a user reaches with Tab: shown on the screen, enabled, taking
// the focus from the keyboard. A container (a window that holds controls
// and takes no focus itself) is none; a page control is one (its tabs), and
// its shown page follows it. Of a group of radio buttons the toolkit stops
// on the chosen one only.
void CollectStops(wxWindow* AWindow, std::vector<wxWindow*>& AStops) {
  for (wxWindow* c : AWindow->GetChildren()) {
    if (c->IsTopLevel() || !c->IsShownOnScreen() || !c->IsEnabled()) continue;
    if (auto* r = dynamic_cast<wxRadioButton*>(c); r && !r->GetValue()) continue;
    // (The toolkit's scroll bars take no focus: their window's keys move them.)
    if (c->AcceptsFocus() && c->AcceptsFocusFromKeyboard() && !dynamic_cast<wxScrollBar*>(c) && !PassesFocusOn(c)) {
      AStops.push_back(c);
      // The parts of a stop (a list's rows and header) are the stop; a
      // page control's shown page holds stops of its own.
      if (!dynamic_cast<wxBookCtrlBase*>(c)) continue;
    }
    CollectStops(c, AStops);
  }
}

std::vector<wxWindow*> Stops(wxWindow* ATop) {
  std::vector<wxWindow*> r;
  CollectStops(ATop, r);
  return r;
}

bool IsAncestor(const wxWindow* AOf, const wxWindow* AWindow) {
  for (const wxWindow* w = AWindow ? AWindow->GetParent() : nullptr; w; w = w->GetParent())
    if (w == AOf) return true;
  return false;
}

// True when B follows A in the reading order of the layout as the screen
// shows it: a container before what it holds; otherwise, compared as the
// two children of their nearest common parent that hold them, B lies lower
// (below A's middle), or on the same line further along the reading
// direction (to the left in a right-to-left window).
bool Follows(wxWindow* A, wxWindow* B, bool ARightToLeft) {
  if (!A || !B) return false;
  if (IsAncestor(A, B)) return true;
  if (IsAncestor(B, A)) return false;
  wxWindow* a = A;
  wxWindow* b = B;
  // The children of the nearest common parent.
  for (wxWindow* pa = A; pa; pa = pa->GetParent()) {
    bool found = false;
    for (wxWindow* pb = B; pb; pb = pb->GetParent())
      if (pb->GetParent() && pb->GetParent() == pa->GetParent()) {
        a = pa;
        b = pb;
        found = true;
        break;
      }
    if (found) break;
  }
  const wxRect ra = VxScreenRectOf(a);
  const wxRect rb = VxScreenRectOf(b);
  if (rb.y >= ra.y + ra.height / 2 + 1 && rb.y + rb.height > ra.y + ra.height) return true;  // lower
  if (ra.y >= rb.y + rb.height / 2 + 1 && ra.y + ra.height > rb.y + rb.height) return false;  // higher
  const int ca = ra.x + ra.width / 2, cb = rb.x + rb.width / 2;
  return ARightToLeft ? cb < ca : cb > ca;
}

// The stop a round starts from: the first of the layout.
wxWindow* FirstStop(const std::vector<wxWindow*>& AStops, bool ARightToLeft) {
  for (wxWindow* c : AStops) {
    bool first = true;
    for (wxWindow* d : AStops)
      if (d != c && Follows(d, c, ARightToLeft)) first = false;
    if (first) return c;
  }
  return AStops.empty() ? nullptr : AStops.front();
}

std::string Names(const std::vector<wxWindow*>& AWindows) {
  std::string s;
  for (wxWindow* w : AWindows) s += (s.empty() ? "" : ", ") + Describe(w);
  return s;
}

// One round of Tab (or Shift+Tab) presses from AFirst: the windows that held
// the focus after each press, until it came back to AFirst or one press more
// than there are stops was made.
std::vector<wxWindow*> Round(wxWindow* AFirst, size_t AStops, bool ABackwards) {
  std::vector<wxWindow*> seen;
  for (size_t i = 0; i <= AStops; ++i) {
    VxPressKey(WXK_TAB, ABackwards ? wxMOD_SHIFT : wxMOD_NONE);
    wxWindow* f = wxWindow::FindFocus();
    seen.push_back(f);
    if (f == AFirst) break;
  }
  return seen;
}

// The window whole on the screen: it lies inside the screen,
// every shown control inside its parent's client area (a scrolled area
// excepted: it scrolls to its controls), every caption whole.
void CheckWholeOnTheScreen(wxWindow* ATop, const std::string& AName) {
  SCOPED_TRACE(AName);
  const int display = wxDisplay::GetFromWindow(ATop);
  const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry();
  const wxRect r = VxScreenRectOf(ATop);
  EXPECT_TRUE(screen.Contains(r)) << "the window" << Where(ATop) << " does not lie inside the screen ("
                                  << screen.width << "x" << screen.height << ")";
  EXPECT_EQ(VxLayoutProblems(ATop), std::vector<std::string>{});
}

// The keyboard check of one shown window: failures name the window.
void CheckTabRounds(wxWindow* ATop, const std::string& AName, bool ARightToLeft) {
  SCOPED_TRACE(AName);
  ASSERT_TRUE(VxWaitWindowSettled(ATop)) << "the window did not settle on the screen";
  VxRunPendingEvents(100);
  CheckWholeOnTheScreen(ATop, AName);
  const std::vector<wxWindow*> stops = Stops(ATop);
  ASSERT_FALSE(stops.empty()) << "no control takes input";
  const bool rtl = ARightToLeft;
  wxWindow* first = FirstStop(stops, rtl);
  ASSERT_TRUE(VxFocus(first));
  wxWindow* focused = wxWindow::FindFocus();
  ASSERT_EQ(focused, first) << "the focus went to " << Describe(focused) << " instead of " << Describe(first);

  const std::vector<wxWindow*> forward = Round(first, stops.size(), false);
  // Each stop once, nothing else, in the order of the layout, and the round
  // ends where it began.
  std::vector<wxWindow*> visited = {first};
  visited.insert(visited.end(), forward.begin(), forward.end());
  EXPECT_EQ(visited.back(), first) << "Tab did not come back to the first control; it went " << Names(visited);
  if (visited.back() == first) visited.pop_back();
  for (wxWindow* w : visited)
    EXPECT_NE(std::find(stops.begin(), stops.end(), w), stops.end())
        << "Tab stopped on " << Describe(w) << ", which takes no input; the round went " << Names(visited);
  for (wxWindow* s : stops)
    EXPECT_EQ(std::count(visited.begin(), visited.end(), s), 1)
        << Describe(s) << " was not reached once by Tab; the round went " << Names(visited);
  // Steps a window gives against its layout: the list information window's
  // Close comes before the copy buttons left of it.
  static const std::set<std::pair<std::string, std::string>> given = {{"bt_close", "bt_copy4"}};
  for (size_t i = 1; i < visited.size(); ++i) {
    if (!visited[i - 1] || !visited[i]) continue;
    if (given.count({WxToStr(visited[i - 1]->GetName()), WxToStr(visited[i]->GetName())})) continue;
    EXPECT_TRUE(Follows(visited[i - 1], visited[i], rtl))
        << "Tab went from " << Describe(visited[i - 1]) << Where(visited[i - 1]) << " back to "
        << Describe(visited[i]) << Where(visited[i])
        << " against the layout; the round went " << Names(visited);
  }

  // Shift+Tab runs the same round backwards.
  focused = wxWindow::FindFocus();
  if (focused != first) {
    ASSERT_TRUE(VxFocus(first));
  }
  const std::vector<wxWindow*> backward = Round(first, stops.size(), true);
  std::vector<wxWindow*> expected(visited.rbegin(), visited.rend());
  expected.pop_back();  // ends on the first
  expected.push_back(first);
  EXPECT_EQ(Names(backward), Names(expected)) << "Shift+Tab did not run the Tab round backwards";
}

// A control whose Return is the window's (not a button, a list or a text of
// many lines): a one-line edit, a check box, a closed box.
bool ReturnGoesToTheWindow(wxWindow* AWindow) {
  if (auto* t = dynamic_cast<wxTextCtrl*>(AWindow)) return !t->IsMultiLine();
  return dynamic_cast<wxCheckBox*>(AWindow) || dynamic_cast<wxComboBox*>(AWindow);
}

class Keyboard : public ::testing::TestWithParam<SprLanguageId> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(VxWindowManagerRunning());
    ASSERT_NE(VxStartProgram(), nullptr);
    prog->KQ->SettingsLanguageChange(GetParam());
    VxRunPendingEvents(100);
  }
  void TearDown() override { VxEndProgram(); }
  bool Arabic() const { return GetParam() == 13; }
  // The window reads right to left: in Arabic, where the toolkit mirrors it
  // (a window the program lays out mirrored by hand says so itself). The
  // windows that keep their layout in Arabic are read in it.
  bool Mirrored(wxWindow* ATop) const { return Arabic() && ATop->GetLayoutDirection() == wxLayout_RightToLeft; }

  // Opens a modal dialog with AExecute and runs the keyboard check in it:
  // AReady prepares it (shows options), then the Tab rounds; then Escape
  // after a Tab, which must cancel it. With AByReturn, Return after a Tab
  // onto a control that leaves Return to the window instead, which must
  // press the default button.
  template <class TExecute>
  void CheckModal(const std::string& AName, TExecute AExecute, const std::function<void(wxDialog*)>& AReady,
                  bool AByReturn, bool& AResult, bool AMirroredByHand = false, bool AHasCancel = true) {
    VxModalDialogWatch watch([&](wxDialog* ADialog) {
      if (AReady) AReady(ADialog);
      const bool rtl = AMirroredByHand ? Arabic() : Mirrored(ADialog);
      CheckTabRounds(ADialog, AName, rtl);
      const std::vector<wxWindow*> stops = Stops(ADialog);
      if (!AHasCancel) {
        ADialog->Close();  // (no Cancel: the close box)
        return;
      }
      if (stops.empty()) return;
      VxFocus(FirstStop(stops, rtl));
      if (AByReturn) {
        // Tab on to a control whose Return is the window's.
        for (size_t i = 0; i < stops.size() && !ReturnGoesToTheWindow(wxWindow::FindFocus()); ++i)
          VxPressKey(WXK_TAB);
        ASSERT_TRUE(ReturnGoesToTheWindow(wxWindow::FindFocus()));
        VxPressKey(WXK_RETURN);
      } else {
        VxPressKey(WXK_TAB);
        VxPressKey(WXK_ESCAPE);
      }
    });
    AResult = AExecute();
    EXPECT_TRUE(watch.Seen()) << AName << " did not open";
    EXPECT_TRUE(watch.Closed()) << AName << ": " << (!AHasCancel ? "its close box" : AByReturn ? "Return" : "Escape")
                                << " did not close it";
  }
};

TEST_P(Keyboard, MainWindowOnBothTabs) {
  for (int tab : {0, 1}) {
    ASSERT_TRUE(VxClickTab(prog->pc, tab));
    CheckTabRounds(prog, "the main window, tab " + std::to_string(tab), Mirrored(prog));
  }
}

TEST_P(Keyboard, SettingsWindowOnEveryPage) {
  TSettingsObj& S = prog->KQ->Settings();
  std::vector<int32_t> pages;
  for (int32_t i = 0; i < S.GetCustomTabCount(); ++i) pages.push_back(i);
  for (int32_t standard : {SOTabCodePage, SOTabSystemIntegration, SOTabLanguage, SOTabSave}) pages.push_back(standard);
  for (const int32_t page : pages) {
    S.ShowSettingsDialog(page);
    TSOWindow* w = nullptr;
    ASSERT_TRUE(VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr && VxXShown(w); }))
        << "the settings window did not open";
    if (w->ActivePageID() == page)
      CheckTabRounds(w, "the settings window, page " + std::to_string(page), Mirrored(w));
    w->Close();
    ASSERT_TRUE(VxWaitFor([&] { return SettingsWindowOf(S) == nullptr; }));
    VxRunPendingEvents();
  }
}

// The name of the settings window's control that holds AFocused (the
// control itself, or the compound control it is a part of).
std::string ControlNameIn(TSOWindow* AWindow, wxWindow* AFocused) {
  for (wxWindow* a = AFocused; a && a != AWindow; a = a->GetParent()) {
    const std::string n = a->GetName().utf8_string();
    if (!n.empty() && dynamic_cast<wxWindow*>(AWindow->FindComponent(n)) == a) return n;
  }
  return Describe(AFocused);
}

// The page's controls lie on a scrolled area (so that a small screen can
// show a page taller than itself), but Tab still reaches them in the order
// in which the page holds them: the program's items in index order, the
// standard pages' controls in the order they are made; of a group of radio
// buttons the chosen one. From the tabs, Tab goes to the page's first
// control, and each stop comes into the visible part of the page. Every
// standard page is shown, also those the program leaves out.
TEST_P(Keyboard, SettingsWindowPagesInTheOrderOfTheirControls) {
  TSettingsObj& S = prog->KQ->Settings();
  S.TabCodePage = S.TabContextMenu = S.TabFileAssociations = S.TabProgramShortCut = S.TabAutoStart =
      S.TabAlwaysOnTop = true;
  struct TCase {
    int32_t Page;
    std::vector<std::string> First;  // the first stops after the tabs
  };
  const std::string language = "rb_language_" + std::to_string(GetParam());
  const std::string location = S.GetSaveToAppDir() ? "rb_save_appdir" : "rb_save_system";
  const std::vector<TCase> cases = {
      // General: the font name edit is one stop (its "..." button takes no focus).
      {0, {"fe1", "ed2"}},
      // Creator: the chosen button of the writing group, then the items below it.
      {1, {"rb5", "cb11", "ed12", "cb13", "cb14", "ed15", "cb16", "cb18", "cb19", "cb20", "bt21", "bt22"}},
      {2, {"cb24", "cb25", "cb26", "cb27", "ed29", "cb31"}},
      {3, {"rb34", "cb43", "cb44", "cb45"}},
      // Counter characters: the character-set boxes row by row.
      {4, {"cb47", "ed48", "cb49", "ed50", "cb51", "cb52", "cb53", "cb54", "cb55", "cb56", "cb57"}},
      {5, {"rb73", "cb80", "cb81", "cb82", "cb83", "ed85", "ed86", "cb87", "ed88"}},
      {6, {"cp97", "cb98", "ed100", "ed101", "cb103"}},
      {SOTabCodePage, {"rb_codepage_" + std::to_string(S.CodePage), "cb_writebom"}},
      {SOTabSystemIntegration,
       {"bt_contextmenu", "bt_fileassociations", "bt_programshortcut", "bt_autostart", "cb_alwaysontop"}},
      {SOTabLanguage, {language, "bt_savelanguage"}},
      {SOTabSave,
       {"bt_save_save_start", "bt_save_load_start", "cb_save_auto", "bt_save_save_profile", "bt_save_load_profile",
        "bt_save_save_file", "bt_save_load_file", location, "cb_save_windowsize"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.Page));
    S.ShowSettingsDialog(c.Page);
    TSOWindow* w = nullptr;
    ASSERT_TRUE(VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr && VxXShown(w); }))
        << "the settings window did not open";
    ASSERT_TRUE(VxWaitWindowSettled(w));
    ASSERT_EQ(w->ActivePageID(), c.Page);
    auto* tabs = dynamic_cast<wxWindow*>(w->FindComponent("pc"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(VxFocus(tabs));
    std::vector<std::string> reached;
    for (size_t i = 0; i < c.First.size(); ++i) {
      VxPressKey(WXK_TAB);
      wxWindow* f = wxWindow::FindFocus();
      reached.push_back(ControlNameIn(w, f));
      // A stop below (or above) the visible part of the page is scrolled to.
      wxWindow* area = f;
      while (area && !dynamic_cast<wxScrolledWindow*>(area)) area = area->GetParent();
      if (!area) continue;
      const auto inView = [&] {
        const wxRect a = area->GetScreenRect(), r = f->GetScreenRect();
        return r.y >= a.y && r.GetBottom() <= a.GetBottom();
      };
      EXPECT_TRUE(VxWaitFor(inView)) << reached.back() << Where(f) << " lies outside the visible part of its page"
                                     << Where(area);
    }
    EXPECT_EQ(reached, c.First);
    w->Close();
    ASSERT_TRUE(VxWaitFor([&] { return SettingsWindowOf(S) == nullptr; }));
    VxRunPendingEvents();
  }
}

TEST_P(Keyboard, FontDialogWithItsOptions) {
  TFontSelectDialogSpr d(true);
  d.BiDiMode = Arabic() ? bdRightToLeft : bdLeftToRight;
  d.InitialFont = "Sans";
  bool result = true;
  // The dialog has no default button: Escape cancels it.
  CheckModal(
      "the font dialog", [&] { return d.Execute(); },
      [](wxDialog* ADialog) {
        auto* advanced = dynamic_cast<wxWindow*>(ComponentOf(ADialog)->FindComponent("bt_advanced"));
        ASSERT_NE(advanced, nullptr);
        // Pressed by Space, the button hides itself while it has the focus:
        // the focus moves on to the next stop, so the dialog still hears
        // Escape (with no focus it heard no key at all).
        ASSERT_TRUE(VxFocus(advanced));
        ASSERT_TRUE(VxPressKey(' ', wxMOD_NONE, advanced));
        ASSERT_TRUE(VxWaitFor([advanced] { return !advanced->IsShown(); }));
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_TRUE(focus && focus != advanced && wxGetTopLevelParent(focus) == ADialog)
            << "the focus did not move on from the hidden \"Advanced...\" button";
        VxWaitWindowSettled(ADialog);
        VxRunPendingEvents(200);
      },
      false, result, /*AMirroredByHand=*/true);
  EXPECT_FALSE(result) << "Escape did not cancel";
}

TEST_P(Keyboard, FolderDialogPlainAndWithItsFilter) {
  const fs::path dir = VxProgramTempRoot() / "folder";
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  for (bool fileSearch : {false, true}) {
    TDirSelectDialogSpr d(fileSearch);
    d.BiDiMode = Arabic() ? bdRightToLeft : bdLeftToRight;
    d.SetInitialDir(dir.string());
    if (fileSearch) d.FilterOptions = dsfoVisible;
    bool result = true;
    CheckModal(
        fileSearch ? "the folder dialog with its filter" : "the folder dialog", [&] { return d.Execute(); },
        nullptr, false, result);
    EXPECT_FALSE(result) << "Escape did not cancel";
  }
}

TEST_P(Keyboard, FileListFilterOptionsDialog) {
  TFileFilterOptionsDialog d;
  d.BidiMode = Arabic() ? bdRightToLeft : bdLeftToRight;
  d.FilterFileType = "audio,text";
  bool result = true;
  CheckModal(
      "the file list's filter options dialog", [&] { return d.Execute() == mrOk; }, nullptr, false, result);
  EXPECT_FALSE(result) << "Escape did not cancel";
}

TEST_P(Keyboard, SendToDialog) {
  bool result = true;
  CheckModal(
      "the Send To dialog",
      [] {
        ShowContextMenuDialog("Vorlix", "Vorlix", "Vorlix", "/usr/bin/vorlix");
        return false;
      },
      nullptr, false, result, false, /*AHasCancel=*/false);
}

TEST_P(Keyboard, InformationDialog) {
  auto* windows = dynamic_cast<TQNDFrameWindows*>(&prog->KQ->FrameWindows());
  ASSERT_NE(windows, nullptr);
  windows->ShowInfoDialogPage(5000);
  TInfoDialogForm* info = nullptr;
  ASSERT_TRUE(VxWaitFor([&] { return (info = windows->InfoDialog().Window()) != nullptr && VxXShown(info); }));
  info->Raise();
  CheckTabRounds(info, "the information dialog", Mirrored(info));
  info->Close();
  VxRunPendingEvents(100);
}

TEST_P(Keyboard, ActionListEditor) {
  const fs::path folder = VxProgramTempRoot() / "actions";
  fs::create_directories(folder);
  std::ofstream(folder / "first.al") << "insert first\n";
  const std::unique_ptr<TActionListObj> types = MakeActionTypes();
  wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(700, 500));
  auto* combo = new TIDComboBox(nullptr, owner);
  combo->AddItem("Default List", "default", 2);
  owner->Show();
  TActionListEditorHost host;
  host.GetListComboBox = [combo](int32_t AIndex) { return AIndex == 5 ? combo : nullptr; };
  host.LoadActionList = [](int32_t, int32_t, const std::string&) { return true; };
  wxWeakRef<TSettingsContainerActionListEditorSpr> e =
      OpenActionListEditor(owner, host, 3, 5, types.get(), folder.string(), "al", alListTypeFile,
                           (folder / "first.al").string(), 0, 0, GetParam());
  ASSERT_TRUE(e);
  e->Raise();
  CheckTabRounds(e, "the action-list editor", Mirrored(e));
  if (e) e->Destroy();
  owner->Destroy();
  VxRunPendingEvents(100);
}

// The row dialog of a list view: a one-line text, a text of many lines and
// check boxes; Return in the one-line text is OK, Escape is Cancel (both
// close it).
TEST_P(Keyboard, RowDialog) {
  for (const int key : {WXK_RETURN, WXK_ESCAPE}) {
    TSettingsContainerVirtualListViewDialog d;
    d.Caption = "Row";
    d.AddField(1, "Name", "abc");
    d.AddField(0, "Notes", "one\ntwo");
    d.AddField(2, "First", "1");
    d.AddField(2, "Second", "0");
    ASSERT_TRUE(d.Execute());
    wxWeakRef<wxFrame> form(d.Form);
    form->Raise();
    CheckTabRounds(form, "the row dialog", Mirrored(form));
    wxWindow* edit = nullptr;
    for (wxWindow* c : Stops(form))
      if (auto* t = dynamic_cast<wxTextCtrl*>(c); t && !t->IsMultiLine()) edit = t;
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(VxFocus(edit));
    VxPressKey(key, wxMOD_NONE, edit);
    EXPECT_TRUE(VxWaitFor([&] { return !form || !form->IsShown(); }))
        << (key == WXK_RETURN ? "Return" : "Escape") << " did not close the row dialog";
    if (form) form->Destroy();
    VxRunPendingEvents(100);
  }
}

// The dialogs built at run time: the text, number and list inputs, the memo
// input, the message and question boxes. Escape cancels each; where one of
// its controls leaves Return to the window, Return after a Tab presses the
// default button.
TEST_P(Keyboard, RunTimeDialogs) {
  struct TCase {
    std::string Name;
    std::function<int()> Run;  // the dialog's answer
    int ReturnAnswer;          // the default button's answer; 0: no control leaves Return to the window
  };
  std::string result;
  const std::vector<TCase> cases = {
      {"the text input",
       [&] {
         result = "?";
         InputEditDialog(result, "Text", "Name:", "OK", "Cancel", "abc");
         return result == "abc" ? 1 : 2;
       },
       1},
      {"the number input",
       [&] {
         result = "?";
         InputDialog(result, "Number", "Range:", "OK", "Cancel", "1-20", {}, idmEdit, false, {});
         return result == "1-20" ? 1 : 2;
       },
       1},
      {"the list input",
       [&] {
         result = "?";
         InputComboDialog(result, "List", "Choose:", "OK", "Cancel", "", {"one", "two", "three"});
         return result == "one" ? 1 : 2;
       },
       1},
      {"the editable list input",
       [&] {
         result = "?";
         InputDialog(result, "List", "Choose:", "OK", "Cancel", "", {"one", "two"}, idmComboEdit, false, {});
         return result == "one" ? 1 : 2;
       },
       1},
      {"the memo input",
       [&] {
         result = "?";
         InputMemoDialog(result, "Memo", "Text:", "OK", "Cancel", "line");
         return result == "line" ? 1 : 2;
       },
       0},
      {"the message box", [] { return MessageDlg("Message", "A message.", mtInformation, mbOK); }, 0},
      {"the question box",
       [] { return MessageDlg("Question", "A question?", mtConfirmation, mbYes | mbNo | mbCancel, mbYes); }, 0},
      {"the question form",
       [] { return QuestionFormDialog("Question", "A question?", "Yes", "No", "Cancel", "Remember", true); }, 0},
      {"the question dialog", [] { return QuestionDialog("Question", "A question?", "Yes", "No", "Cancel"); }, 0},
      {"the information box", [] { MessageDialog("Message", "A message.", "OK"); return 0; }, 0},
  };
  for (const TCase& c : cases) {
    bool closed = false;
    int answer = -1;
    CheckModal(
        c.Name, [&] { answer = c.Run(); return true; }, nullptr, false, closed);
    if (c.ReturnAnswer != 0) {
      CheckModal(
          c.Name + " (Return)", [&] { answer = c.Run(); return true; }, nullptr, true, closed);
      EXPECT_EQ(answer, c.ReturnAnswer) << c.Name << ": Return did not press the default button";
    }
  }
}

// The rules editor of the settings window (the readability rules, the
// program's own texts and rules): Escape cancels it, also after a Tab, and
// keeps the rules.
TEST_P(Keyboard, RulesEditor) {
  TSettingsObj& S = prog->KQ->Settings();
  constexpr int32_t kRules = 21;  // the readability rules' button
  const std::string before = S.GetItemValueStr(kRules, "");
  bool result = true;
  CheckModal(
      "the rules editor", [&] { S.TextDialogButtonClick(kRules); return false; }, nullptr, false, result);
  EXPECT_EQ(S.GetItemValueStr(kRules, ""), before) << "Escape did not cancel";
}

// A file list in the program's language, beside its dialogs.
struct TFileListHost {
  wxFrame* Frame = nullptr;
  TFileListViewSpr* List = nullptr;
  explicit TFileListHost(bool ARightToLeft) {
    Frame = new wxFrame(nullptr, wxID_ANY, "file list", wxPoint(0, 0), wxSize(600, 400));
    List = new TFileListViewSpr(nullptr, Frame);
    List->SetLanguage();
    if (ARightToLeft) List->SetLayoutDirection(wxLayout_RightToLeft);
    const fs::path dir = VxProgramTempRoot() / "list";
    fs::create_directories(dir);
    std::ofstream(dir / "a.txt") << "one two\n";
    std::ofstream(dir / "b.csv") << "1,2\n";
    List->AddFiles({(dir / "a.txt").string(), (dir / "b.csv").string()});
    Frame->Show();
  }
  ~TFileListHost() {
    Frame->Destroy();
    VxRunPendingEvents(100);
  }
};

// The file list's columns dialog on both its pages: on the columns page
// Escape cancels it; on the sorting page Return in a check box presses OK.
TEST_P(Keyboard, FileListColumnsDialog) {
  TFileListHost h(Arabic());
  for (const bool byReturn : {false, true}) {
    TFileListViewColumnsDialog d(*h.List, true, true, true);
    TFileListViewColumnVisInfoArray info;
    h.List->GetCurrentColumnVisInfo(info);
    d.LoadColumns(info);
    bool ok = false;
    const int page = byReturn ? 1 : 0;
    CheckModal(
        "the columns dialog, page " + std::to_string(page), [&] { return d.Execute() == 1; },
        [&](wxDialog* ADialog) {
          if (page == 0) return;
          ASSERT_TRUE(VxClickTab(d.PageControl, page));
          VxWaitWindowSettled(ADialog);
        },
        byReturn, ok);
    EXPECT_EQ(ok, byReturn) << (byReturn ? "Return did not press OK" : "Escape did not cancel");
  }
}

// The file list's information window (its statistics): Escape closes it.
TEST_P(Keyboard, FileListInformationWindow) {
  TFileListHost h(Arabic());
  TFileListViewListInfoCreator c(*h.List, 0);
  c.Compute();
  bool result = false;
  CheckModal(
      "the list information window", [&] { c.ShowWindow(); return false; },
      [&](wxDialog* ADialog) {
        if (Arabic()) ADialog->SetLayoutDirection(wxLayout_RightToLeft);
      },
      false, result);
}

// The file list's progress windows (of a long operation and of a folder
// search), in the list's texts: their one control is Cancel. Escape does
// nothing, also after a Tab: the window stays while its operation runs, and
// the operation is not cancelled; the keys still work (Space on Cancel
// cancels).
TEST_P(Keyboard, FileListProgressWindows) {
  TFileListHost h(Arabic());
  const TFileListViewStrRes& t = h.List->Texts();
  for (const bool search : {false, true}) {
    std::unique_ptr<TBaseProgressDialogObj> p = search ? std::make_unique<TFileSearchProgressObj>(nullptr)
                                                       : std::make_unique<TBaseProgressDialogObj>(nullptr, 10);
    SetFileListProgressTexts(*p, t, search ? t.StrSearchFolder : t.StrAddFiles);
    if (!search) {
      p->ShowLabelCurrentFile = true;
      p->ShowLabelTargetFile = true;
    }
    p->Show();
    p->SetCurrentFolder(VxProgramTempRoot().string());
    p->SetCurrentFile((VxProgramTempRoot() / "list" / "a.txt").string());
    p->SetSearchedFolders(3);
    p->RefreshGUI();
    const std::string name = search ? "the search progress window" : "the progress window";
    wxDialog* form = p->Form();
    ASSERT_NE(form, nullptr);
    if (Arabic()) form->SetLayoutDirection(wxLayout_RightToLeft);
    form->Raise();
    CheckTabRounds(form, name, Mirrored(form));
    const std::vector<wxWindow*> stops = Stops(form);
    ASSERT_FALSE(stops.empty());
    ASSERT_TRUE(VxFocus(FirstStop(stops, Mirrored(form))));
    VxPressKey(WXK_TAB);
    VxPressKey(WXK_ESCAPE);
    // A wait that must see nothing happen is short.
    for (int i = 0; i < 5; ++i) {
      p->RefreshGUI();
      VxRunPendingEvents(20);
    }
    EXPECT_FALSE(p->Canceled) << name << ": Escape cancelled";
    ASSERT_EQ(p->Form(), form) << name << ": Escape closed the window";
    EXPECT_TRUE(form->IsShown()) << name << ": Escape hid the window";
    ASSERT_TRUE(VxExpectFocusIn(p->CancelButton())) << name;
    VxPressKey(WXK_SPACE);
    EXPECT_TRUE(VxWaitFor([&] { p->RefreshGUI(); return p->Canceled; })) << name << ": Space on Cancel did not cancel";
    EXPECT_TRUE(form->IsShown()) << name << ": Cancel closed the window";
  }
}

// The new-action dialog of the action-list editor: Escape closes it, also
// after a Tab.
TEST_P(Keyboard, NewActionDialog) {
  const std::unique_ptr<TActionListObj> types = MakeActionTypes();
  wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(700, 500));
  owner->Show();
  TActionListEditorHost host;
  host.GetActionListControl = [](int32_t) -> wxWindow* { return nullptr; };
  wxWeakRef<TSettingsContainerActionListNewActionDialogSpr> d =
      OpenNewActionDialog(owner, host, 2, 0, types.get(), 0, GetParam());
  ASSERT_TRUE(d);
  d->Raise();
  const bool rtl = Mirrored(d);
  CheckTabRounds(d, "the new-action dialog", rtl);
  if (d) {
    const std::vector<wxWindow*> stops = Stops(d);
    if (!stops.empty() && VxFocus(FirstStop(stops, rtl))) {
      VxPressKey(WXK_TAB);
      VxPressKey(WXK_ESCAPE);
    }
    EXPECT_TRUE(VxWaitFor([&] { return !d || !d->IsShown(); })) << "Escape did not close the new-action dialog";
  }
  if (d) d->Destroy();
  owner->Destroy();
  VxRunPendingEvents(100);
}

INSTANTIATE_TEST_SUITE_P(Languages, Keyboard, ::testing::Values(SprLanguageId(0), SprLanguageId(1), SprLanguageId(7), SprLanguageId(13)),
                         [](const ::testing::TestParamInfo<SprLanguageId>& AInfo) {
                           switch (AInfo.param) {
                             case 0: return std::string("English");
                             case 1: return std::string("German");
                             case 7: return std::string("Russian");
                             default: return std::string("Arabic");
                           }
                         });

}  // namespace
