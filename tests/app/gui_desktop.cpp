// The main window on a desktop: openbox runs beside the X server, as a window
// manager does on every desktop, and frames, places and focuses the windows.
// Escape closes an open menu and leaves the program running (it ends the
// program only with no menu open); the settings window opens on every page,
// in English, German and Arabic, with every control inside its page; the
// main window dragged smaller keeps its least client area, and in every
// language, at its default and its least size, keeps every control of both
// tabs in its place, whole and without overlaps; Arabic chosen in the
// settings window turns the reading order of every control of the main and
// the settings window, and English turns it back (in Arabic every line of a
// memo or an edit starts at the right, whatever its script, with its caret);
// the settings window and the message and question boxes ask for the system
// menu alone; Escape, Alt+F4 and the close button on the question whether to
// discard a result keep the program and the result; the message boxes show
// long texts whole; and the window reopens where it was closed. With
// VX_SCREENSHOT_DIR set, pictures
// of the settings pages and of the main window in every language are
// written there.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxDialogChain.h"
#include "../platform/VxDialogDriver.h"
#include "../platform/VxLayoutCheck.h"
#include "../platform/VxModalDialogWatch.h"
#include "../platform/VxWindowManager.h"
#include "gui_program_fixture.h"
#include "gui_settings_window_driver.h"
#include "real_program.h"
#include "QNDProgObj.h"
#include "QNDProgObjMenus.h"
#include "QNKSettingsObject.h"
#include "QNKSettingsWindow.h"
#include "RawPanel.h"
#include "SprConsts.h"
#include "SprResGlobal.h"
#include "VxBiDi.h"
#include "VxServices.h"
#include "u_prog.h"
#include "u_prog_texts.h"

namespace fs = std::filesystem;

namespace {

// Counts the menus the frame reports open and closed.
class TMenuOpenings {
 public:
  explicit TMenuOpenings(wxWindow* AFrame) : FFrame(AFrame) {
    FFrame->Bind(wxEVT_MENU_OPEN, &TMenuOpenings::OnOpen, this);
    FFrame->Bind(wxEVT_MENU_CLOSE, &TMenuOpenings::OnClose, this);
  }
  ~TMenuOpenings() {
    FFrame->Unbind(wxEVT_MENU_OPEN, &TMenuOpenings::OnOpen, this);
    FFrame->Unbind(wxEVT_MENU_CLOSE, &TMenuOpenings::OnClose, this);
  }
  TMenuOpenings(const TMenuOpenings&) = delete;
  TMenuOpenings& operator=(const TMenuOpenings&) = delete;
  int Opened = 0, Closed = 0;

 private:
  void OnOpen(wxMenuEvent& e) {
    ++Opened;
    e.Skip();
  }
  void OnClose(wxMenuEvent& e) {
    ++Closed;
    e.Skip();
  }
  wxWindow* FFrame;
};

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(VxWindowManagerRunning()); }
  void TearDown() override { VxEndProgram(); }
};

// The File menu opened by a real click on its title in the menu bar, or by F10.
bool OpenFileMenu(bool AByClick, TMenuOpenings& AOpenings) {
  const int before = AOpenings.Opened;
  const size_t windowsBefore = VxXStackingOrder().size();
  wxMenuBar* bar = prog->GetMenuBar();
  if (!bar) {
    ADD_FAILURE() << "no menu bar";
    return false;
  }
  if (AByClick) {
    // The File menu's title is the first in the bar, at its left end.
    const wxRect r = bar->GetScreenRect();
    if (r.IsEmpty()) {
      ADD_FAILURE() << "the menu bar is not on the screen";
      return false;
    }
    wxUIActionSimulator sim;
    sim.MouseMove(r.x + 20, r.y + r.height / 2);
    VxRunPendingEvents();
    sim.MouseClick();
  } else {
    VxPressKey(WXK_F10);
  }
  if (!VxWaitFor([&] { return AOpenings.Opened > before; }, 30000)) {
    ADD_FAILURE() << (AByClick ? "the click on the menu bar" : "F10") << " opened no menu";
    return false;
  }
  // The menu takes the keys once the X server shows it.
  if (!VxWaitFor([&] { return VxXStackingOrder().size() > windowsBefore; })) {
    ADD_FAILURE() << "the opened menu is not on the screen";
    return false;
  }
  return true;
}

}  // namespace

TEST_F(Desktop, EscapeClosesAnOpenMenuAndLeavesTheProgramRunning) {
  ASSERT_NE(VxStartProgram(), nullptr);
  // Results that were neither saved nor copied, made by Create and by Count:
  // an Escape that reached the window would ask the discard question at once.
  ASSERT_TRUE(VxClickTab(prog->pc, 0));
  ASSERT_TRUE(VxClickOn(prog->bt_create));
  ASSERT_TRUE(VxClickTab(prog->pc, 1));
  ASSERT_TRUE(VxReplaceTextIn(prog->m_counter_in, "Bee Bee"));
  ASSERT_TRUE(VxClickOn(prog->bt_count));
  ASSERT_FALSE(prog->m_creator_out->Text().empty());
  ASSERT_FALSE(prog->m_counter_out->Text().empty());
  ASSERT_TRUE(prog->HasUnkeptResult());
  VxMessageBoxAnswerer boxes(mrNo);
  for (int tab = 0; tab < 2; ++tab) {
    ASSERT_TRUE(VxClickTab(prog->pc, tab));
    for (const bool byClick : {true, false}) {
      SCOPED_TRACE(std::string("tab ") + std::to_string(tab) + (byClick ? ", menu opened by a click" : ", by F10"));
      ASSERT_TRUE(VxFocus(tab == 0 ? static_cast<wxWindow*>(prog->m_silben) : prog->m_counter_in));
      TMenuOpenings openings(prog);
      ASSERT_TRUE(OpenFileMenu(byClick, openings));
      VxPressKey(WXK_ESCAPE);
      VxRunPendingEvents(300);
      ASSERT_NE(prog, nullptr) << "Escape ended the program";
      EXPECT_TRUE(prog->IsShown());
      EXPECT_TRUE(boxes.Requests.empty()) << "Escape asked: " << boxes.Requests.front().Text;
      boxes.Requests.clear();
      // The menu is closed: the next Escape goes to the window.
      EXPECT_TRUE(VxWaitFor([&] { return openings.Closed >= openings.Opened; }, 30000))
          << openings.Opened << " menus opened, " << openings.Closed << " closed";
    }
  }
  // With no menu open Escape still closes the window (after the question,
  // answered No here, and Yes once nothing is left to lose).
  ASSERT_TRUE(VxFocus(prog->m_counter_in));
  VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_counter_in);
  ASSERT_EQ(boxes.Requests.size(), 1u);
  ASSERT_NE(prog, nullptr);
  // Both results cleared by Ctrl+Delete, each on its own tab.
  ASSERT_TRUE(VxFocus(prog->m_counter_in));
  VxPressKey(WXK_DELETE, wxMOD_CONTROL, prog->m_counter_in);
  ASSERT_TRUE(VxClickTab(prog->pc, 0));
  ASSERT_TRUE(VxFocus(prog->m_silben));
  VxPressKey(WXK_DELETE, wxMOD_CONTROL, prog->m_silben);
  ASSERT_EQ(prog->m_creator_out->Text(), "");
  ASSERT_EQ(prog->m_counter_out->Text(), "");
  boxes.Requests.clear();
  VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_silben);
  EXPECT_TRUE(VxWaitFor(VxProgramEnded, 30000));
  EXPECT_TRUE(boxes.Requests.empty());
}

namespace {

// The place on the screen of the frame the window manager put around the
// main window (its top-left corner), as the X server has it.
wxPoint FramePlace() {
  int x = 0, y = 0, w = 0, h = 0;
  const unsigned long frame = prog ? VxXFrameOf(VxXWindowOf(prog->GetHandle())) : 0;
  if (!frame || !VxXWindowRect(frame, x, y, w, h)) {
    ADD_FAILURE() << "the main window's frame is not on the screen";
    return wxDefaultPosition;
  }
  return {x, y};
}

// Every place the program's top-level windows were told of (their move
// events), in order, between the marks the test sets: a place test that
// fails says what moved the window and after which step.
class TMoveRecorder : public wxEventFilter {
 public:
  TMoveRecorder() { wxEvtHandler::AddFilter(this); }
  ~TMoveRecorder() override { wxEvtHandler::RemoveFilter(this); }
  TMoveRecorder(const TMoveRecorder&) = delete;
  TMoveRecorder& operator=(const TMoveRecorder&) = delete;
  int FilterEvent(wxEvent& AEvent) override {
    if (AEvent.GetEventType() == wxEVT_MOVE)
      if (auto* w = dynamic_cast<wxTopLevelWindow*>(AEvent.GetEventObject())) {
        const wxPoint at = static_cast<wxMoveEvent&>(AEvent).GetPosition();
        Mark(WxToStr(w->GetName()) + " moved to (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
      }
    return Event_Skip;
  }
  void Mark(const std::string& AWhat) { FLog += std::to_string(++FCount) + ". " + AWhat + "\n"; }
  const std::string& Log() const { return FLog; }

 private:
  int FCount = 0;
  std::string FLog;
};

}  // namespace

TEST_F(Desktop, TheWindowOpensWhereItWasClosed) {
  fs::remove(VxProgramStartFile());
  TMoveRecorder moves;
  ASSERT_NE(VxStartProgram(), nullptr);
  moves.Mark("the program is started");
  prog->KQ->SetSettingsAutoSaveOnExit(true);
  ASSERT_TRUE(prog->KQ->Settings().GetSaveWindowSize());
  // The window made larger and moved to (600, 300), as a user drags its
  // border and its title bar.
  const wxSize clientBefore = prog->GetClientSize();
  prog->SetSize(640, 660);
  ASSERT_TRUE(VxWaitFor([&] {
    return prog->GetClientSize() != clientBefore && prog->pc->GetSize().x == prog->GetClientSize().x - 16;
  })) << "the window kept its size";
  moves.Mark("the test moves the window to (600, 300)");
  prog->Move(600, 300);
  // The server has the frame there, and the program has read that back: the
  // manager's answers to the resize and to the move arrive one after the
  // other, and a close between them would store the place of the first.
  EXPECT_TRUE(VxWaitFor([] { return FramePlace() == wxPoint(600, 300) && prog->GetPosition() == wxPoint(600, 300); },
                        30000))
      << "the frame is at (" << FramePlace().x << ", " << FramePlace().y << "), the program has it at ("
      << prog->GetPosition().x << ", " << prog->GetPosition().y << "); what moved the windows:\n"
      << moves.Log();
  moves.Mark("the test closes the program");
  VxCloseProgram();
  ASSERT_EQ(prog, nullptr);
  const std::string file = VxReadFileBytes(VxProgramStartFile());
  EXPECT_NE(file.find("top=300\n"), std::string::npos) << file << "what moved the windows:\n" << moves.Log();
  EXPECT_NE(file.find("left=600\n"), std::string::npos) << file << "what moved the windows:\n" << moves.Log();

  // The next start opens the window there, and so on.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("start " + std::to_string(run + 2));
    moves.Mark("start " + std::to_string(run + 2));
    ASSERT_NE(VxStartProgram(), nullptr);
    EXPECT_TRUE(VxWaitFor([] { return FramePlace() == wxPoint(600, 300); }, 30000))
        << "the frame is at (" << FramePlace().x << ", " << FramePlace().y << "); what moved the windows:\n"
        << moves.Log();
    EXPECT_EQ(prog->GetSize(), wxSize(640, 660));
    VxCloseProgram();
    const std::string again = VxReadFileBytes(VxProgramStartFile());
    EXPECT_NE(again.find("top=300\n"), std::string::npos) << again;
    EXPECT_NE(again.find("left=600\n"), std::string::npos) << again;
  }
}

namespace {

// Pairs of shown sibling controls below ARoot whose places overlap.
void CollectOverlaps(wxWindow* ARoot, std::vector<std::string>& AProblems) {
  std::vector<wxWindow*> shown;
  for (wxWindow* c : ARoot->GetChildren())
    if (c->IsShown() && !c->IsTopLevel() && c->GetSize().x > 0 && c->GetSize().y > 0) shown.push_back(c);
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      if (shown[i]->GetRect().Intersects(shown[j]->GetRect()))
        AProblems.push_back(vx_layout_detail::Describe(shown[i]) + " overlaps " +
                            vx_layout_detail::Describe(shown[j]));
  for (wxWindow* c : shown) CollectOverlaps(c, AProblems);
}

}  // namespace

namespace {

// The languages the program offers, as language numbers.
std::vector<SprLanguageId> OfferedLanguages() {
  std::vector<SprLanguageId> r;
  const TLanguageSet offered = prog->KQ->Settings().Languages;
  for (int m = 0; m <= static_cast<int>(langZHSIMP); ++m)
    if (LanguageSetContains(offered, static_cast<TLanguages>(m)))
      r.push_back(LanguagesToSprLanguageId(static_cast<TLanguages>(m)));
  return r;
}

// The main window made as small as it lets itself be made, as a user does:
// the corner of its frame dragged far up and to the left.
bool DragMainWindowSmallest() {
  int x = 0, y = 0, w = 0, h = 0;
  const unsigned long frame = VxXFrameOf(VxXWindowOf(prog->GetHandle()));
  if (!frame || !VxXWindowRect(frame, x, y, w, h)) {
    ADD_FAILURE() << "the main window's frame is not on the screen";
    return false;
  }
  return VxDragFrameCorner(prog, wxPoint(x + 40, y + 40));
}

}  // namespace

// The least size holds for the client area, the area below the menu bar,
// not for the frame: dragged smaller, the window keeps 450 x 480 pixels
// below its menu; dragged larger it grows again.
TEST_F(Desktop, DraggedSmallerTheWindowKeepsItsLeastClientArea) {
  fs::remove(VxProgramStartFile());
  ASSERT_NE(VxStartProgram(), nullptr);
  ASSERT_TRUE(VxWaitFor([] { return prog->GetClientSize() == wxSize(515, 590); }, 30000))
      << prog->GetClientSize().x << "x" << prog->GetClientSize().y;
  ASSERT_TRUE(DragMainWindowSmallest());
  EXPECT_TRUE(VxWaitFor([] { return prog->GetClientSize() == wxSize(450, 480); }, 30000))
      << "client area " << prog->GetClientSize().x << "x" << prog->GetClientSize().y;
  // The page control fills it with its 8 pixels around.
  EXPECT_EQ(prog->pc->GetSize(), wxSize(450 - 16, 480 - 16));
  // The X server agrees: the program's window is the client area and the
  // menu bar above it.
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(VxXWindowRect(VxXWindowOf(prog->GetHandle()), x, y, w, h));
  EXPECT_EQ(w, 450);
  EXPECT_EQ(h, 480 + prog->GetMenuBar()->GetSize().y);
  // Larger again.
  int fx = 0, fy = 0, fw = 0, fh = 0;
  ASSERT_TRUE(VxXWindowRect(VxXFrameOf(VxXWindowOf(prog->GetHandle())), fx, fy, fw, fh));
  ASSERT_TRUE(VxDragFrameCorner(prog, wxPoint(fx + fw + 100, fy + fh + 120)));
  EXPECT_TRUE(VxWaitFor(
      [] { return prog->GetClientSize().x >= 450 + 90 && prog->GetClientSize().y >= 480 + 110; }, 30000))
      << "client area " << prog->GetClientSize().x << "x" << prog->GetClientSize().y;
}

// In every language the program offers, both tabs show every control in its
// place and every caption whole (the layout check: each caption line fits
// its control, each control lies inside its parent), without overlaps and
// with the footer's link, Settings and Create/Count in one row: at the
// default size and at the least size the window lets a user drag it to.
TEST_F(Desktop, InEveryLanguageBothTabsShowEveryCaptionWholeAtTheDefaultAndTheLeastSize) {
  fs::remove(VxProgramStartFile());
  ASSERT_NE(VxStartProgram(), nullptr);
  const std::vector<SprLanguageId> languages = OfferedLanguages();
  ASSERT_EQ(languages.size(), 15u);
  for (const bool least : {false, true}) {
    SCOPED_TRACE(least ? "least size" : "default size");
    if (least) {
      ASSERT_TRUE(DragMainWindowSmallest());
      ASSERT_TRUE(VxWaitFor([] { return prog->GetClientSize() == wxSize(450, 480); }, 30000))
          << prog->GetClientSize().x << "x" << prog->GetClientSize().y;
    } else {
      ASSERT_EQ(prog->GetClientSize(), wxSize(515, 590));
    }
    for (const SprLanguageId language : languages) {
      SCOPED_TRACE("language " + std::to_string(language));
      prog->KQ->SettingsLanguageChange(language);
      VxRunPendingEvents();
      for (int tab = 0; tab < 2; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        ASSERT_TRUE(VxClickTab(prog->pc, tab));
        VxRunPendingEvents();
        wxWindow* page = prog->pc->GetPage(static_cast<size_t>(tab));
        EXPECT_EQ(VxLayoutProblems(page), std::vector<std::string>{});
        std::vector<std::string> overlaps;
        CollectOverlaps(page, overlaps);
        EXPECT_EQ(overlaps, std::vector<std::string>{});
        // The footer's controls stand in one row: the link at the start,
        // the two buttons at the end.
        TLabel* link = tab == 0 ? prog->la_donate1 : prog->la_donate2;
        TButton* settings = tab == 0 ? prog->bt_settings_creator : prog->bt_settings_counter;
        TButton* run = tab == 0 ? prog->bt_create : prog->bt_count;
        EXPECT_LT(link->GetRect().GetRight(), settings->GetRect().x);
        EXPECT_LT(settings->GetRect().GetRight(), run->GetRect().x);
        EXPECT_EQ(run->GetRect().GetRight() + 1 + 8, run->GetParent()->GetClientSize().x);
        VxScreenshotOf(prog, std::string(least ? "least_" : "default_") + std::to_string(language) + "_" +
                                 std::to_string(tab) + ".png");
      }
    }
  }
  prog->KQ->SettingsLanguageChange(0);
}

TEST_F(Desktop, SettingsWindowShowsEveryControlOfEveryPageAtItsOpeningSize) {
  fs::remove(VxProgramStartFile());
  ASSERT_NE(VxStartProgram(), nullptr);
  TSettingsObj& S = prog->KQ->Settings();
  std::vector<int32_t> pages;
  for (int32_t i = 0; i < S.GetCustomTabCount(); ++i) pages.push_back(i);
  for (int32_t standard : {SOTabCodePage, SOTabSystemIntegration, SOTabLanguage, SOTabSave}) pages.push_back(standard);
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(1), SprLanguageId(13)}) {
    prog->KQ->SettingsLanguageChange(language);
    VxRunPendingEvents();
    for (const int32_t page : pages) {
      SCOPED_TRACE("language " + std::to_string(language) + ", page " + std::to_string(page));
      // A window opened on the page: its opening size.
      S.ShowSettingsDialog(page);
      TSOWindow* w = nullptr;
      ASSERT_TRUE(VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr && VxXShown(w); }))
          << "the settings window did not open";
      if (w->ActivePageID() != page) continue;  // a standard page this program does not show
      wxWindow* sheet = w->pc->GetCurrentPage();
      ASSERT_NE(sheet, nullptr);
      // (The window manager may take a moment to give the window its size.)
      std::vector<std::string> problems;
      VxWaitFor([&] { return (problems = VxLayoutProblems(sheet)).empty(); }, 30000);
      EXPECT_EQ(problems, std::vector<std::string>{});
      // Every control lies inside the part of the page the screen shows (as
      // the screen shows them: mirrored in Arabic).
      const wxRect shown = VxScreenRectOf(sheet);
      for (wxWindow* c : sheet->GetChildren())
        if (c->IsShown()) {
          EXPECT_TRUE(shown.Contains(VxScreenRectOf(c))) << vx_layout_detail::Describe(c);
        }
      VxScreenshotOf(w, "settings_" + std::to_string(language) + "_" + std::to_string(page) + ".png");
      w->Close();
      ASSERT_TRUE(VxWaitFor([&] { return SettingsWindowOf(S) == nullptr; }, 30000));
      VxRunPendingEvents();
    }
  }
  prog->KQ->SettingsLanguageChange(0);
}

namespace {

// Windows below AControl that keep a reading order of their own.
void CollectOwnReadingOrders(wxWindow* AControl, std::vector<void*>& AWidgets) {
  for (wxWindow* c : AControl->GetChildren()) {
    if (c->IsTopLevel()) continue;
    if (!ParentBiDiMode(c))
      AWidgets.push_back(c->GetHandle());
    else
      CollectOwnReadingOrders(c, AWidgets);
  }
}

// The toolkit widgets inside AControl (those it is made of internally too)
// that do not read in ADirection (1 left to right, 2 right to left), each as
// its control's name, its type, the types it lies in and its direction.
// Windows inside with a reading order of their own (a memo's view of a large
// text mirrors itself) are left out.
std::vector<std::string> WidgetsNotReading(wxWindow* AControl, int ADirection) {
  std::vector<void*> own;
  CollectOwnReadingOrders(AControl, own);
  std::vector<std::string> wrong;
  for (void* w : VxWidgetTree(AControl->GetHandle(), own))
    if (VxWidgetDirection(w) != ADirection) {
      std::string path = VxWidgetTypeName(w);
      for (void* p = VxWidgetParent(w); p && p != VxWidgetParent(AControl->GetHandle()); p = VxWidgetParent(p))
        path += " in " + VxWidgetTypeName(p);
      wrong.push_back(AControl->GetName().utf8_string() + ": " + path + " reads " +
                      (VxWidgetDirection(w) == 2 ? "right to left" : "left to right"));
    }
  return wrong;
}


// The columns of the help line's panel that show link pixels (blue) and
// text pixels (dark), as the screen shows them: [first, last] of each.
struct TInkColumns {
  int LinkFirst = -1, LinkLast = -1, TextFirst = -1, TextLast = -1;
};

TInkColumns InkColumnsOf(wxWindow* APanel) {
  TInkColumns c;
  const wxRect r = VxScreenRectOf(APanel);
  const wxImage screen = VxGrabScreen();
  if (r.IsEmpty() || !screen.IsOk()) return c;
  for (int x = r.x; x < r.GetRight(); ++x)
    for (int y = r.y; y < r.GetBottom(); ++y) {
      const int red = screen.GetRed(x, y), green = screen.GetGreen(x, y), blue = screen.GetBlue(x, y);
      const bool link = blue > red + 60 && blue > green + 40;
      const bool text = !link && red < 110 && green < 110 && blue < 110;
      if (link) {
        if (c.LinkFirst < 0) c.LinkFirst = x - r.x;
        c.LinkLast = x - r.x;
      } else if (text) {
        if (c.TextFirst < 0) c.TextFirst = x - r.x;
        c.TextLast = x - r.x;
      }
    }
  return c;
}

}  // namespace

// Arabic chosen in the settings window turns the reading order of the whole
// main window, as the component library hands a form's reading order down to
// every control that inherits it: the tab strip lists the Creator at the
// right, every edit, memo and label reads right to left, the columns stand
// mirrored; the settings window's pages turn as well, and its help line
// reads in order, its text at the right, a blank, then the link. English
// chosen again turns everything back.
TEST_F(Desktop, ArabicTurnsTheReadingOrderOfEveryControlAndEnglishTurnsItBack) {
  fs::remove(VxProgramStartFile());
  ASSERT_NE(VxStartProgram(), nullptr);
  std::vector<wxWindow*> controls = {prog->pc,        prog->cb_laenge,         prog->cb_anzahl,
                                     prog->m_silben,  prog->m_creator_out,     prog->m_counter_in,
                                     prog->m_counter_out, prog->la_laenge,     prog->la_anzahl,
                                     prog->la_silben, prog->la_output_creator, prog->la_input_counter,
                                     prog->la_output_counter};
  for (const SprLanguageId language : {SprLanguageId(13), SprLanguageId(0)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    ChooseLanguageInTheSettingsWindow(language);
    const bool rtl = language == 13;
    // The settings window turns with the main window: its pages (the
    // Creator's page here) and the help line of its system-integration page,
    // which reads in order.
    TSOWindow* w = OpenSettingsWindow("");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WidgetsNotReading(w->pc, rtl ? 2 : 1), std::vector<std::string>{});
    VxScreenshotOf(w, "reading_settings_" + std::to_string(language) + "_creator.png");
    CloseSettingsWindow(w);
    w = OpenSettingsWindow("m_settings_systemintegeration");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WidgetsNotReading(w->pc, rtl ? 2 : 1), std::vector<std::string>{});
    VxScreenshotOf(w, "reading_settings_" + std::to_string(language) + "_systemintegration.png");
    auto* help = dynamic_cast<wxWindow*>(w->FindComponent("hp_systemintegration"));
    ASSERT_NE(help, nullptr);
    const TInkColumns ink = InkColumnsOf(help);
    EXPECT_GE(ink.LinkFirst, 0) << "no link shown";
    EXPECT_GE(ink.TextFirst, 0) << "no text shown";
    // The text first in reading order, then at least a blank's width (3
    // pixels in this font), then the link.
    const int gap = rtl ? ink.TextFirst - ink.LinkLast : ink.LinkFirst - ink.TextLast;
    EXPECT_GE(gap, 4) << "link " << ink.LinkFirst << "-" << ink.LinkLast << ", text " << ink.TextFirst << "-"
                      << ink.TextLast;
    CloseSettingsWindow(w);

    // The main window: the Creator's tab stands first in reading order, at
    // the right in Arabic; a real click on each tab's place selects its page.
    const wxRect creator = VxTabScreenRect(prog->pc, 0), counter = VxTabScreenRect(prog->pc, 1);
    ASSERT_FALSE(creator.IsEmpty());
    ASSERT_FALSE(counter.IsEmpty());
    if (rtl)
      EXPECT_GT(creator.x, counter.GetRight());
    else
      EXPECT_LT(creator.GetRight(), counter.x);
    for (const int tab : {1, 0}) {
      ASSERT_TRUE(VxClickTab(prog->pc, tab));
      VxScreenshotOf(prog, "reading_main_" + std::to_string(language) + "_" + std::to_string(tab) + ".png");
    }
    // Every edit, memo and label reads in the window's direction, down to
    // the widgets they are made of.
    for (wxWindow* c : controls) EXPECT_EQ(WidgetsNotReading(c, rtl ? 2 : 1), std::vector<std::string>{});
    // The syllable column stands at the reading side of the result column.
    const wxRect left = VxScreenRectOf(prog->pa_creator_left), right = VxScreenRectOf(prog->pa_creator_right);
    if (rtl)
      EXPECT_GT(left.x, right.GetRight());
    else
      EXPECT_LT(left.GetRight(), right.x);
    // The border between the Counter's columns follows the mouse that drags
    // it 40 pixels to the left.
    ASSERT_TRUE(VxClickTab(prog->pc, 1));
    const wxRect border = VxScreenRectOf(prog->splitter_counter);
    ASSERT_FALSE(border.IsEmpty());
    const wxPoint grip(border.x + border.width / 2, border.y + border.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(grip);
    VxRunPendingEvents(50);
    sim.MouseDown();
    for (int step = 1; step <= 8; ++step) {
      sim.MouseMove(grip.x - 5 * step, grip.y);
      VxRunPendingEvents(30);
    }
    const unsigned long releases = VxInputReleasesSeen();
    sim.MouseUp();
    VxWaitFor([&] {
      return VxInputReleasesSeen() > releases &&
             std::abs(VxScreenRectOf(prog->splitter_counter).x - (border.x - 40)) <= 2;
    });
    EXPECT_NEAR(VxScreenRectOf(prog->splitter_counter).x, border.x - 40, 2);
  }
}

namespace {

// The screen rectangle of the first toolkit widget of type AType inside
// AControl (the text view inside a memo, the entry inside a combo box).
wxRect WidgetScreenRectOfType(wxWindow* AControl, const std::string& AType) {
  for (void* w : VxWidgetTree(AControl->GetHandle()))
    if (VxWidgetTypeName(w) == AType) {
      int x = 0, y = 0, width = 0, height = 0;
      if (VxWidgetScreenRect(w, x, y, width, height)) return wxRect(x, y, width, height);
    }
  return wxRect();
}

// The first and last column (from ARect's left edge) with dark pixels
// inside ARect; with ANotIn given, only pixels that are not dark there.
struct TDarkColumns {
  int First = -1, Last = -1;
  bool Empty() const { return First < 0; }
};

TDarkColumns DarkColumns(const wxImage& AScreen, const wxRect& ARect, const wxImage* ANotIn = nullptr) {
  auto dark = [](const wxImage& i, int x, int y) {
    return i.GetRed(x, y) < 110 && i.GetGreen(x, y) < 110 && i.GetBlue(x, y) < 110;
  };
  TDarkColumns c;
  for (int x = ARect.x; x <= ARect.GetRight(); ++x)
    for (int y = ARect.y; y <= ARect.GetBottom(); ++y)
      if (dark(AScreen, x, y) && !(ANotIn && dark(*ANotIn, x, y))) {
        if (c.First < 0) c.First = x - ARect.x;
        c.Last = x - ARect.x;
        break;
      }
  return c;
}

// The rows of ARect holding dark pixels, grouped into runs that lie less than
// AGap rows apart: [first, last] screen row of each.
std::vector<std::pair<int, int>> DarkRowRuns(const wxImage& AScreen, const wxRect& ARect, int AGap) {
  std::vector<std::pair<int, int>> runs;
  for (int y = ARect.y; y <= ARect.GetBottom(); ++y) {
    bool dark = false;
    for (int x = ARect.x; x <= ARect.GetRight() && !dark; ++x)
      dark = AScreen.GetRed(x, y) < 110 && AScreen.GetGreen(x, y) < 110 && AScreen.GetBlue(x, y) < 110;
    if (!dark) continue;
    if (!runs.empty() && y - runs.back().second < AGap)
      runs.back().second = y;
    else
      runs.emplace_back(y, y);
  }
  return runs;
}

// The caret stays drawn while its control has the focus (no blinking), so
// that one picture shows it.
void KeepTheCaretSteady() {
  using TSettings = void* (*)();
  using TSet = void (*)(void*, const char*, ...);
  static const auto settings = ToolkitFunction<TSettings>("gtk_settings_get_default");
  static const auto set = ToolkitFunction<TSet>("g_object_set");
  ASSERT_TRUE(settings && set);
  set(settings(), "gtk-cursor-blink", 0, static_cast<const char*>(nullptr));
}

}  // namespace

// In Arabic a memo and an edit start every line at the right, whatever its
// script: the settings' line-break edit ("/nl") and the syllable list
// ("0834 A" …) as loaded, and "ABC" and "0500 OLD"
// typed with real keys stand at the right edge with the caret at their
// right, an emptied control has its caret at the right, and every line of
// several typed into the list stands at the right. English chosen again puts
// them back at the left.
TEST_F(Desktop, InArabicMemosAndEditsStartEveryLineAtTheRightAndEnglishTurnsThemBack) {
  fs::remove(VxProgramStartFile());
  ASSERT_NE(VxStartProgram(), nullptr);
  KeepTheCaretSteady();
  struct TControl {
    wxWindow* Control;
    const char* Widget;
  };
  const std::vector<TControl> controls = {{prog->m_silben, "GtkTextView"}, {prog->cb_laenge, "GtkEntry"}};
  const std::string list = prog->m_silben->Text();
  for (const SprLanguageId language : {SprLanguageId(13), SprLanguageId(0)}) {
    ChooseLanguageInTheSettingsWindow(language);
    const bool rtl = language == 13;
    ASSERT_TRUE(VxClickTab(prog->pc, 0));
    VxRunPendingEvents();
    // The gaps between the text and the control's edges: the reading side's
    // is small, the other one larger.
    auto atReadingSide = [&](const TDarkColumns& AInk, const wxRect& ARect) {
      const int leftGap = AInk.First, rightGap = ARect.width - 1 - AInk.Last;
      const int readingGap = rtl ? rightGap : leftGap, otherGap = rtl ? leftGap : rightGap;
      return !AInk.Empty() && readingGap <= 16 && otherGap > readingGap;
    };
    auto expectAtReadingSide = [&](const TDarkColumns& AInk, const wxRect& ARect, const std::string& AWhat) {
      ASSERT_FALSE(AInk.Empty()) << AWhat << ": nothing shown";
      const int leftGap = AInk.First, rightGap = ARect.width - 1 - AInk.Last;
      const int readingGap = rtl ? rightGap : leftGap, otherGap = rtl ? leftGap : rightGap;
      EXPECT_LE(readingGap, 16) << AWhat << ": columns " << AInk.First << "-" << AInk.Last << " of " << ARect.width;
      EXPECT_GT(otherGap, readingGap) << AWhat << ": columns " << AInk.First << "-" << AInk.Last << " of "
                                      << ARect.width;
    };
    {
      // The settings window's line-break edit on the Creator's page ("/nl").
      SCOPED_TRACE("language " + std::to_string(language) + ", the settings' \"/nl\"");
      TSOWindow* w = OpenSettingsWindow("");
      ASSERT_NE(w, nullptr);
      wxTextCtrl* edit = FindShownControl<wxTextCtrl>(w, [](wxTextCtrl* t) { return t->GetValue() == "/nl"; });
      ASSERT_NE(edit, nullptr) << "no edit shows /nl";
      const wxRect r = WidgetScreenRectOfType(edit, "GtkEntry");
      ASSERT_FALSE(r.IsEmpty());
      const wxImage screen = VxScreenWhen([&](const wxImage& s) { return atReadingSide(DarkColumns(s, r), r); });
      expectAtReadingSide(DarkColumns(screen, r), r, "/nl");
      CloseSettingsWindow(w);
    }
    {
      SCOPED_TRACE("language " + std::to_string(language) + ", the syllable list as loaded");
      const wxRect r = WidgetScreenRectOfType(prog->m_silben, "GtkTextView");
      ASSERT_FALSE(r.IsEmpty());
      prog->m_silben->SetText(list);
      ASSERT_FALSE(list.empty());
      const wxImage screen = VxScreenWhen([&](const wxImage& s) { return atReadingSide(DarkColumns(s, r), r); });
      expectAtReadingSide(DarkColumns(screen, r), r, "the list");
    }
    for (const TControl& c : controls)
      for (const std::string text : {"ABC", "0500 OLD", ""}) {
        const std::string what = "language " + std::to_string(language) + ", " + c.Widget + ", \"" + text + "\"";
        SCOPED_TRACE(what);
        const wxRect r = WidgetScreenRectOfType(c.Control, c.Widget);
        ASSERT_FALSE(r.IsEmpty());
        // Clicked into, emptied and typed into with real keys.
        ASSERT_TRUE(VxClickAtScreen(c.Control, r.GetPosition() + wxPoint(r.width / 2, r.height / 2)));
        ASSERT_TRUE(VxPressKey('a', wxMOD_CONTROL, c.Control));
        ASSERT_TRUE(VxPressKey(WXK_DELETE, wxMOD_NONE, c.Control));
        if (!text.empty()) {
          ASSERT_TRUE(VxTypeText(text));
        }
        // The text typed and the caret are on the screen once the control
        // has been drawn again.
        ASSERT_TRUE(VxWaitForDraw(c.Control)) << "the control was not drawn";
        const wxImage focused = VxGrabScreen();
        // The focus moves on (a click into the result box): the caret goes.
        ASSERT_TRUE(VxClickOn(prog->m_creator_out));
        ASSERT_TRUE(VxWaitForDraw(c.Control)) << "the control was not drawn";
        const wxImage unfocused = VxGrabScreen();
        const TDarkColumns ink = DarkColumns(unfocused, r), caret = DarkColumns(focused, r, &unfocused);
        ASSERT_FALSE(caret.Empty()) << "no caret shown";
        if (text.empty()) {
          EXPECT_TRUE(ink.Empty());
          expectAtReadingSide(caret, r, "the caret");
        } else {
          expectAtReadingSide(ink, r, "the text");
          // The caret stands after the text typed, at its right.
          EXPECT_GE(caret.First, ink.Last - 2) << "text " << ink.First << "-" << ink.Last << ", caret " << caret.First;
          EXPECT_LE(caret.Last, ink.Last + 6) << "text " << ink.First << "-" << ink.Last << ", caret " << caret.First;
        }
      }
    {
      // Several lines typed into the list, an empty one between each two,
      // then a letter typed in front of the first: every line stands at the
      // reading side (in Arabic also one that begins with an Arabic word).
      SCOPED_TRACE("language " + std::to_string(language) + ", lines of the list");
      const wxRect r = WidgetScreenRectOfType(prog->m_silben, "GtkTextView");
      ASSERT_TRUE(VxClickAtScreen(prog->m_silben, r.GetPosition() + wxPoint(r.width / 2, r.height / 2)));
      ASSERT_TRUE(VxPressKey('a', wxMOD_CONTROL, prog->m_silben));
      ASSERT_TRUE(VxPressKey(WXK_DELETE, wxMOD_NONE, prog->m_silben));
      std::vector<std::string> lines = {"ABC", "0834 A", "/nl"};
      if (rtl) lines.push_back("\u0645\u0631\u062D\u0628\u0627 ABC");
      for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
          ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, prog->m_silben));
          ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, prog->m_silben));
        }
        if (std::all_of(lines[i].begin(), lines[i].end(), [](unsigned char c) { return c < 0x80; })) {
          ASSERT_TRUE(VxTypeText(lines[i]));
        } else {
          // The Arabic line is pasted with Ctrl+V: typing it would have the
          // test's key tool remap spare key codes of the X server, after which
          // the window manager's focus and menu keys went astray at random.
          ASSERT_TRUE(wxTheClipboard->Open());
          wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(lines[i])));
          wxTheClipboard->Close();
          ASSERT_TRUE(VxPressKey('v', wxMOD_CONTROL, prog->m_silben));
        }
      }
      ASSERT_TRUE(VxPressKey(WXK_HOME, wxMOD_CONTROL, prog->m_silben));
      ASSERT_TRUE(VxTypeText("Z"));
      ASSERT_EQ(prog->m_silben->Lines().at(0), "ZABC");
      ASSERT_TRUE(VxClickOn(prog->m_creator_out));
      VxScreenshotOf(prog, "reading_lines_" + std::to_string(language) + ".png");
      const wxImage screen =
          VxScreenWhen([&](const wxImage& s) { return DarkRowRuns(s, r, 8).size() == lines.size(); });
      const auto runs = DarkRowRuns(screen, r, 8);
      ASSERT_EQ(runs.size(), lines.size());
      for (size_t i = 0; i < runs.size(); ++i) {
        const wxRect band(r.x, runs[i].first, r.width, runs[i].second - runs[i].first + 1);
        expectAtReadingSide(DarkColumns(screen, band), band, "line " + std::to_string(i + 1));
      }
      prog->m_silben->SetText(list);
    }
  }
}

namespace {

// The window manager hints (_MOTIF_WM_HINTS) in xprop's line for them: which
// functions and decorations the toolkit asked for the window.
struct TMotifHints {
  bool Found = false;
  unsigned long Flags = 0, Functions = 0, Decorations = 0;
};

TMotifHints ParseMotifHints(const std::string& AXpropLine) {
  TMotifHints h;
  const size_t eq = AXpropLine.find(" = ");
  if (eq == std::string::npos) return h;
  unsigned long v[3] = {};
  if (std::sscanf(AXpropLine.c_str() + eq + 3, "%lx, %lx, %lx", &v[0], &v[1], &v[2]) != 3) return h;
  h.Found = true;
  h.Flags = v[0];
  h.Functions = v[1];
  h.Decorations = v[2];
  return h;
}

std::string XpropOf(unsigned long AWindow, const char* AProperty) {
  std::string out;
  const std::string cmd = "xprop -id " + std::to_string(AWindow) + " " + AProperty + " 2>&1";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// The window's border icons are the system menu alone: the window manager
// is asked for a title with the window menu, for moving and closing, and for
// no minimise and no maximise button (nor function).
void ExpectSystemMenuAlone(const std::string& AXpropLine, const std::string& AWindow) {
  SCOPED_TRACE(AWindow + ": " + AXpropLine);
  enum : unsigned long { FlagFunctions = 1, FlagDecorations = 2 };
  enum : unsigned long { FuncAll = 1, FuncMove = 4, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32 };
  enum : unsigned long { DecorAll = 1, DecorTitle = 8, DecorMenu = 16, DecorMinimize = 32, DecorMaximize = 64 };
  const TMotifHints h = ParseMotifHints(AXpropLine);
  ASSERT_TRUE(h.Found) << "the window asks the window manager for nothing: every button";
  EXPECT_EQ(h.Flags & (FlagFunctions | FlagDecorations), FlagFunctions | FlagDecorations);
  EXPECT_EQ(h.Functions & (FuncAll | FuncMinimize | FuncMaximize), 0u);
  EXPECT_EQ(h.Functions & (FuncMove | FuncClose), FuncMove | FuncClose);
  EXPECT_EQ(h.Decorations & (DecorAll | DecorMinimize | DecorMaximize), 0u);
  EXPECT_EQ(h.Decorations & (DecorTitle | DecorMenu), DecorTitle | DecorMenu);
}

}  // namespace

// The settings window, the program's question box and its message box ask
// the window manager for the system menu alone (the close button with the
// window menu), not for minimise and maximise buttons. Each is opened as a
// user opens it; the hints are read from the X server.
TEST_F(Desktop, TheSettingsWindowAndTheMessageBoxesHaveTheSystemMenuAlone) {
  fs::remove(VxProgramStartFile());
  ASSERT_NE(VxStartProgram(), nullptr);
  TSOWindow* w = OpenSettingsWindow("");
  ASSERT_NE(w, nullptr);
  ExpectSystemMenuAlone(XpropOf(VxXWindowOf(w->GetHandle()), "_MOTIF_WM_HINTS"), "settings window");
  CloseSettingsWindow(w);

  // The question box: a result neither saved nor copied (a real click on
  // Create), then Escape in the window asks whether to discard it; Return
  // answers with the default button, No, and the program goes on.
  ASSERT_TRUE(VxClickOn(prog->bt_create));
  ASSERT_FALSE(prog->m_creator_out->Text().empty());
  ASSERT_TRUE(VxFocus(prog->m_silben));
  {
    VxDialogDriver drive(SprRes(2), {"read:_MOTIF_WM_HINTS", "key:Return"});
    VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_silben);
    EXPECT_TRUE(drive.Join()) << "no question box titled " << SprRes(2);
    ExpectSystemMenuAlone(drive.Read("_MOTIF_WM_HINTS"), "question box");
  }
  ASSERT_NE(prog, nullptr);

  // A message box: a length that is no number, typed, and Create.
  ASSERT_TRUE(VxReplaceTextIn(prog->cb_laenge, "x"));
  {
    VxDialogDriver drive(SprRes(8), {"read:_MOTIF_WM_HINTS", "key:Return"});
    VxClickOn(prog->bt_create);
    EXPECT_TRUE(drive.Join()) << "no message box titled " << SprRes(8);
    ExpectSystemMenuAlone(drive.Read("_MOTIF_WM_HINTS"), "message box");
  }
  ASSERT_NE(prog, nullptr);
}

// A Counter result neither saved nor copied, then the program closed: the
// question whether to discard it has No as its default (Return answers No),
// and Escape, Alt+F4 and the box's close button answer No as well: the
// program and the result
// stay. Each time the program is closed another way (Escape in the window,
// Alt+F4 on it). A click on Yes then ends the program.
TEST_F(Desktop, LeavingTheDiscardQuestionWithoutAButtonKeepsTheProgramAndTheResult) {
  fs::remove(VxProgramStartFile());
  ASSERT_NE(VxStartProgram(), nullptr);
  ASSERT_TRUE(VxClickTab(prog->pc, 1));
  ASSERT_TRUE(VxReplaceTextIn(prog->m_counter_in, "hello world"));
  ASSERT_TRUE(VxClickOn(prog->bt_count));
  const std::string result = prog->m_counter_out->Text();
  ASSERT_FALSE(result.empty());
  const std::string question = SprRes(ProgTextDiscardResult);
  struct TWay {
    const char* Name;
    bool CloseByAltF4;  // else Escape in the window
    int BoxKey;         // 0: a click on the box's close button
    int BoxModifiers;
  };
  const TWay ways[] = {{"Return on the box (No is the default)", false, WXK_RETURN, wxMOD_NONE},
                       {"Escape on the box", false, WXK_ESCAPE, wxMOD_NONE},
                       {"Alt+F4 on the box", true, WXK_F4, wxMOD_ALT},
                       {"the box's close button", false, 0, wxMOD_NONE},
                       {"Escape, the window closed by Alt+F4", true, WXK_ESCAPE, wxMOD_NONE}};
  // In English, German and Arabic (the box's buttons and their order follow
  // the language).
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(1), SprLanguageId(13)})
  for (const TWay& way : ways) {
    SCOPED_TRACE(std::string(way.Name) + ", language " + std::to_string(language));
    if (&way == &ways[0]) {
      ChooseLanguageInTheSettingsWindow(language);
      ASSERT_TRUE(VxClickTab(prog->pc, 1));
    }
    std::string asked;
    VxModalDialogWatch watch([&](wxDialog* d) {
      asked = VxLabelTexts(d);
      if (way.BoxKey)
        VxBoxKey(way.BoxKey, way.BoxModifiers);
      else
        VxClickBoxCloseButton(d);
    });
    ASSERT_TRUE(VxFocus(prog->m_counter_in));
    if (way.CloseByAltF4)
      VxPressKey(WXK_F4, wxMOD_ALT, prog->m_counter_in);
    else
      VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_counter_in);
    EXPECT_TRUE(VxWaitFor([&] { return watch.Seen(); }, 30000)) << "no question";
    EXPECT_TRUE(watch.Closed());
    EXPECT_EQ(watch.Title(), SprRes(2));
    if (language == 0) {
      EXPECT_NE(asked.find("Close the program"), std::string::npos) << asked;
    }
    VxRunPendingEvents(300);
    ASSERT_NE(prog, nullptr) << "the program ended and lost its result";
    EXPECT_TRUE(prog->IsShown());
    EXPECT_EQ(prog->m_counter_out->Text(), result);
  }
  // Yes, clicked, discards the result and ends the program.
  bool clicked = false;
  VxModalDialogWatch watch([&](wxDialog* d) { clicked = VxClickOn(d->FindWindow(wxID_YES)); });
  ASSERT_TRUE(VxFocus(prog->m_counter_in));
  VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_counter_in);
  EXPECT_TRUE(VxWaitFor(VxProgramEnded, 30000));
  EXPECT_TRUE(clicked);
}

// The Creator's refusal of a run that could outgrow the result box (length
// 1000, 10,000,000 words) is a long text: in English, German and Arabic the box
// lies on the screen, shows every line of it whole and holds all of it.
TEST_F(Desktop, TheMessageBoxShowsALongTextWholeOnTheScreen) {
  fs::remove(VxProgramStartFile());
  ASSERT_NE(VxStartProgram(), nullptr);
  const wxRect screen = wxDisplay(0u).GetGeometry();
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(1), SprLanguageId(13)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    prog->KQ->SettingsLanguageChange(language);
    VxRunPendingEvents();
    const std::string text = ProgExtraTextWithNumber(ProgTextCreateResultLimit,
                                                     static_cast<int64_t>(prog->Engine().CreateResultBytes));
    ASSERT_TRUE(VxClickTab(prog->pc, 0));
    ASSERT_TRUE(VxReplaceTextIn(prog->cb_laenge, "1000"));
    ASSERT_TRUE(VxReplaceTextIn(prog->cb_anzahl, "10000000"));
    auto strip = [](const std::string& AText) {
      std::string r;
      for (const char c : AText)
        if (c != ' ' && c != '\n') r += c;
      return r;
    };
    VxModalDialogWatch watch([&](wxDialog* d) {
      int fx = 0, fy = 0, fw = 0, fh = 0;
      ASSERT_TRUE(VxXWindowRect(VxXFrameOf(VxXWindowOf(d->GetHandle())), fx, fy, fw, fh));
      EXPECT_TRUE(screen.Contains(wxRect(fx, fy, fw, fh))) << "frame " << fx << "," << fy << " " << fw << "x" << fh;
      EXPECT_EQ(strip(VxLabelTexts(d)), strip(text));
      const wxRect client(d->GetClientAreaOrigin() + d->GetScreenPosition(), d->GetClientSize());
      for (wxWindow* c : d->GetChildren())
        if (auto* l = dynamic_cast<wxStaticText*>(c)) {
          EXPECT_GE(l->GetSize().x, l->GetBestSize().x);
          // (Where the screen shows it: mirrored in Arabic.)
          const wxRect shown = VxScreenRectOf(l);
          EXPECT_TRUE(client.Contains(shown))
              << "label at " << shown.x << " width " << shown.width << ", box client at "
              << client.x << " width " << client.width;
        }
      VxScreenshotOf(d, "create_refusal_" + std::to_string(language) + ".png");
      VxBoxKey(WXK_RETURN);
    });
    VxClickOn(prog->bt_create);
    EXPECT_TRUE(VxWaitFor([&] { return watch.Seen(); }, 30000)) << "no message box";
    EXPECT_TRUE(watch.Closed());
    EXPECT_EQ(watch.Title(), SprRes(8));
  }
  prog->KQ->SettingsLanguageChange(0);
}

// The program itself, started as a user starts it, with a settings file that
// holds another size and place than its own (or one of them): it is the
// first window of its process, which the toolkit shows only once the window
// manager has told it the size of its frame. The frame stands as stored, and
// the program reports nothing of the toolkit on its way there: given the
// stored outer size before the toolkit knew the frame, the window was laid
// out in 1x1 pixels when first shown ("gtk_distribute_natural_allocation:
// assertion 'extra_space >= 0' failed", from its menu bar).
TEST_F(Desktop, TheProgramStartsAtTheStoredPlaceAndSize) {
  struct TCase {
    const char* Name;
    const char* Section;
    int Left, Top, Width, Height;  // -1: not stored, not checked
  };
  const TCase cases[] = {
      {"place and size", "top=300\nleft=600\nwidth=640\nheight=660\n", 600, 300, 640, 660},
      {"size alone", "width=900\nheight=700\n", -1, -1, 900, 700},
      {"place alone", "top=200\nleft=100\n", 100, 200, -1, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path config = VxProgramTempRoot() / "real-config";
    fs::remove_all(config);
    fs::create_directories(config / "Quendral" / "Vorlix");
    std::ofstream(config / "Quendral" / "Vorlix" / "start.vxs", std::ios::binary) << "[windowsize]\n" << c.Section;
    const pid_t pid = VxStartRealProgram({{}, config, false, ""});
    ASSERT_GT(pid, 0);
    std::string where;
    EXPECT_TRUE(VxRealProgramFrameSettles(
        pid,
        [&c](int x, int y, int w, int h) {
          return (c.Left < 0 || x == c.Left) && (c.Top < 0 || y == c.Top) && (c.Width < 0 || w == c.Width) &&
                 (c.Height < 0 || h == c.Height);
        },
        where))
        << where;
    VxEndRealProgram(pid);
  }
}

// The program itself, started as a user starts it with its settings (a
// stored place and size, the language from its language file), in English,
// German and Arabic: once its window is active, Ctrl+O opens the file
// chooser, the path of a file that holds the character 0 is typed into it,
// and the warning that follows the chooser is answered with Return at once,
// as a user types, with no pause between the dialogs. The chooser and the
// warning stand over the main window, each gets the keys, the warning reads
// in the program's language, and the main window is active again after it.
TEST_F(Desktop, TheRealProgramsBoxAfterItsFileChooserTakesTheKeys) {
  for (const auto& [code, language] : {std::pair<const char*, SprLanguageId>{"en", SprLanguageId(0)},
                                       {"de", SprLanguageId(1)},
                                       {"ar", SprLanguageId(13)}}) {
    SCOPED_TRACE(code);
    const fs::path config = VxProgramTempRoot() / (std::string("real-box-") + code);
    fs::remove_all(config);
    fs::create_directories(config / "Quendral" / "Vorlix");
    std::ofstream(config / "Quendral" / "Vorlix" / "start.vxs", std::ios::binary)
        << "[windowsize]\ntop=100\nleft=200\nwidth=640\nheight=660\n";
    std::ofstream(config / "Quendral" / "Vorlix" / "lang.cfg", std::ios::binary) << "lang=" << code << "\n";
    const pid_t pid = VxStartRealProgram({{}, config, false, ""});
    ASSERT_GT(pid, 0);
    std::string where;
    EXPECT_TRUE(VxRealProgramFrameSettles(
        pid, [](int x, int y, int w, int h) { return x == 200 && y == 100 && w == 640 && h == 660; }, where))
        << where;
    const unsigned long main = VxXFindWindowOfProcess(pid, "Vorlix");
    ASSERT_NE(main, 0u);
    EXPECT_TRUE(VxWaitFor([&] { return VxXActiveWindow() == main; }, 30000)) << "the program's window is not active";
    {
      VxDialogChain chain(main, 0, {VxDialogChain::TypeLocation("/usr/bin/ls"), {"key:Return"}});
      EXPECT_EQ(std::system("xdotool key --clearmodifiers ctrl+o >/dev/null 2>&1"), 0) << "xdotool could not type";
      ASSERT_TRUE(VxWaitFor([&] { return chain.Done(); }, 120000));
      EXPECT_TRUE(chain.Ok()) << chain.Failure();
      ASSERT_EQ(chain.Count(), 2u);
      for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(chain.Result(i).TransientFor, main)
            << (i ? "the warning" : "the file chooser") << " stands over another window than the main window";
      // The warning's title in the program's language.
      SprSetLanguage(language);
      const std::string title = SprRes(3);
      SprSetLanguage(SprLanguageId(0));
      EXPECT_NE(chain.Result(1).Title.find("\"" + title + "\""), std::string::npos) << chain.Result(1).Title;
    }
    EXPECT_TRUE(VxWaitFor([&] { return VxXActiveWindow() == main; }, 30000))
        << "after the warning the program's window is not active";
    VxEndRealProgram(pid);
  }
}

// Restoring from the tray gives the window its normal state, also when it
// was maximized before it went to the tray.
TEST_F(Desktop, RestoringFromTheTrayGivesTheNormalState) {
  TForm* form = new TForm(nullptr, "TTrayTest");
  form->SetClientSize(300, 200);
  form->Show();
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(form); })) << "the window was not shown";
  {
    TProgObjTray tray(form);
    ASSERT_TRUE(tray.Create(wxIcon(), true));
    form->Maximize(true);
    ASSERT_TRUE(VxWaitFor([&] { return form->IsMaximized(); }, 30000)) << "the window manager did not maximize";
    // Minimized to the tray: the window is hidden.
    form->Iconize(true);
    ASSERT_TRUE(VxWaitFor([&] { return !form->IsShown(); }, 30000)) << "minimizing did not hide the window";
    tray.TrayRestoreClick();
    EXPECT_TRUE(VxWaitFor([&] { return form->IsShownOnScreen() && !form->IsIconized(); }, 30000));
    VxRunPendingEvents(300);
    EXPECT_FALSE(form->IsMaximized());
  }
  form->Destroy();
  VxRunPendingEvents();
}
