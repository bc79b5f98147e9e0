// Boxes and input dialogs stand over the window they were opened from, beside
// a window manager (openbox), as on every desktop: a box opened from the
// settings window names the settings window as the window it belongs to, the
// settings window stays in front of the main window while the box waits, and
// once the box is answered (Escape, Return, Alt+F4 or its close button) the
// settings window is in front and active again (in German too). A box opened from the main
// window stands over the main window and gives it back the focus. A box that
// follows another dialog (a file chooser, an input dialog), typed through as
// a user types, with no pause between the dialogs, stands over the window
// the first dialog came from too. Always on Top, beside the same window
// manager, follows its setting after Reset Settings and after a load. In
// English and in Arabic.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxDialogChain.h"
#include "../platform/VxModalDialogWatch.h"
#include "../platform/VxWindowManager.h"
#include "../app/gui_program_fixture.h"
#include "../app/gui_settings_window_driver.h"
#include "FontNameEditSpr.h"
#include "QNDProgObj.h"
#include "QNKSettingsObject.h"
#include "QNKSettingsWindow.h"
#include "SprResGlobal.h"
#include "u_prog.h"

namespace fs = std::filesystem;

namespace {

class DialogOwners : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(VxWindowManagerRunning()); }
  void TearDown() override { VxEndProgram(); }
};

unsigned long XOf(wxWindow* AWindow) { return AWindow ? VxXWindowOf(AWindow->GetHandle()) : 0; }

// The place of AWindow's frame in the server's stacking order (higher is
// further in front), -1 when it is not shown.
int StackPlace(wxWindow* AWindow) {
  const unsigned long frame = VxXFrameOf(XOf(AWindow));
  const std::vector<unsigned long> order = VxXStackingOrder();
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == frame) return static_cast<int>(i);
  return -1;
}

bool InFrontOf(wxWindow* AFront, wxWindow* ABehind) {
  const int front = StackPlace(AFront), behind = StackPlace(ABehind);
  return front >= 0 && behind >= 0 && front > behind;
}

// AWindow in front of AOther and active, for the window manager and for the
// program.
bool FrontAndActive(wxWindow* AWindow, wxWindow* AOther) {
  return InFrontOf(AWindow, AOther) && VxXActiveWindow() == XOf(AWindow) &&
         static_cast<wxTopLevelWindow*>(AWindow)->IsActive();
}

std::string Describe(wxWindow* AWindow, wxWindow* AOther) {
  return "stack place " + std::to_string(StackPlace(AWindow)) + " against " + std::to_string(StackPlace(AOther)) +
         ", active X window " + std::to_string(VxXActiveWindow()) + " (the window's " +
         std::to_string(XOf(AWindow)) + ")";
}

// How a box is left.
enum TLeave { lvEscape, lvReturn, lvAltF4, lvCloseButton };

void Leave(wxDialog* ADialog, TLeave AHow) {
  switch (AHow) {
    case lvEscape: VxBoxKey(WXK_ESCAPE); break;
    case lvReturn: VxBoxKey(WXK_RETURN); break;
    case lvAltF4: VxBoxKey(WXK_F4, wxMOD_ALT); break;
    case lvCloseButton: VxClickBoxCloseButton(ADialog); break;
  }
}

// The box is shown over AOwner: the window manager is told it belongs to
// AOwner, and AOwner stands in front of AOther.
void ExpectOver(wxDialog* ABox, wxWindow* AOwner, wxWindow* AOther) {
  EXPECT_EQ(VxXTransientFor(XOf(ABox)), XOf(AOwner)) << "the box '" << ABox->GetTitle().utf8_string()
                                                     << "' belongs to another window";
  EXPECT_TRUE(VxWaitFor([&] { return InFrontOf(AOwner, AOther); }, 30000))
      << "while the box waits: " << Describe(AOwner, AOther);
  EXPECT_TRUE(VxWaitFor([&] { return InFrontOf(ABox, AOwner); }, 30000))
      << "the box is behind the window it was opened from: " << Describe(ABox, AOwner);
}

// A click on AButton opens a box over AOwner, which is left as AHow says;
// afterwards AOwner is in front of AOther and active again.
void OpenOverAndLeave(wxWindow* AButton, wxWindow* AOwner, wxWindow* AOther, TLeave AHow) {
  VxModalDialogWatch watch([&](wxDialog* d) {
    ExpectOver(d, AOwner, AOther);
    Leave(d, AHow);
  });
  ASSERT_TRUE(VxClickOn(AButton));
  EXPECT_TRUE(VxWaitFor([&] { return watch.Seen(); }, 30000)) << "no box";
  EXPECT_TRUE(watch.Closed());
  EXPECT_TRUE(VxWaitFor([&] { return FrontAndActive(AOwner, AOther); }, 30000))
      << "after the answer: " << Describe(AOwner, AOther);
}

// The window manager keeps AWindow above all others (_NET_WM_STATE_ABOVE).
bool Above(wxWindow* AWindow) {
  std::string out;
  if (FILE* p = popen(("xprop -id " + std::to_string(XOf(AWindow)) + " _NET_WM_STATE 2>/dev/null").c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out.find("_NET_WM_STATE_ABOVE") != std::string::npos;
}

}  // namespace

// Boxes of the settings window: the error box of Load Profile... without a
// profile, the input dialog of Save as Profile..., the error box of a profile
// name that holds "/" (after its input dialog), the box of Delete, and the
// box of Save Language.
TEST_F(DialogOwners, ABoxOfTheSettingsWindowStandsOverItAndGivesItBackTheFocus) {
  fs::remove_all(VxProgramConfigHome());
  ASSERT_NE(VxStartProgram(), nullptr);
  struct TCase {
    const char* Page;  // the settings menu's item of the button's page
    const char* Button;
    const char* Typed;  // into the input dialog, then Return; nullptr: the first box is left as below
    TLeave How;
  };
  const TCase cases[] = {
      {"m_settings_save", "bt_save_load_profile", nullptr, lvEscape},
      {"m_settings_save", "bt_save_load_profile", nullptr, lvReturn},
      {"m_settings_save", "bt_save_load_profile", nullptr, lvAltF4},
      {"m_settings_save", "bt_save_load_profile", nullptr, lvCloseButton},
      {"m_settings_save", "bt_save_save_profile", nullptr, lvEscape},
      {"m_settings_save", "bt_save_save_profile", nullptr, lvAltF4},
      {"m_settings_save", "bt_save_save_profile", "a/b", lvReturn},
      {"m_settings_save", "bt_save_delete", nullptr, lvReturn},
      {"m_settings_language", "bt_savelanguage", nullptr, lvEscape},
  };
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(1), SprLanguageId(13)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    ChooseLanguageInTheSettingsWindow(language);
    std::string page = cases[0].Page;
    TSOWindow* w = OpenSettingsWindow(page);
    ASSERT_NE(w, nullptr);
    for (const TCase& c : cases) {
      if (c.Page != page) {
        CloseSettingsWindow(w);
        page = c.Page;
        w = OpenSettingsWindow(page);
        ASSERT_NE(w, nullptr);
      }
      SCOPED_TRACE(std::string(c.Button) + (c.Typed ? std::string(" typed ") + c.Typed : "") + " leave " +
                   std::to_string(c.How));
      ASSERT_TRUE(VxWaitFor([&] { return FrontAndActive(w, prog); }, 30000)) << Describe(w, prog);
      auto* button = dynamic_cast<wxWindow*>(w->FindComponent(c.Button));
      ASSERT_NE(button, nullptr);
      std::unique_ptr<VxModalDialogWatch> second;
      VxModalDialogWatch first([&](wxDialog* d) {
        ExpectOver(d, w, prog);
        if (!c.Typed) {
          Leave(d, c.How);
          return;
        }
        VxTypeText(c.Typed);
        VxBoxKey(WXK_RETURN);
        ASSERT_TRUE(VxWaitFor([d] { return !d->IsModal(); }, 30000));
        second = std::make_unique<VxModalDialogWatch>([&](wxDialog* box) {
          ExpectOver(box, w, prog);
          Leave(box, c.How);
        });
      });
      ASSERT_TRUE(VxClickOn(button));
      EXPECT_TRUE(VxWaitFor([&] { return first.Seen(); }, 30000)) << "no box";
      EXPECT_TRUE(first.Closed());
      if (c.Typed) {
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(VxWaitFor([&] { return second->Seen(); }, 30000)) << "no second box";
        EXPECT_TRUE(second->Closed());
      }
      EXPECT_TRUE(VxWaitFor([&] { return FrontAndActive(w, prog); }, 30000))
          << "after the answer: " << Describe(w, prog);
      VxRunPendingEvents();
    }
    CloseSettingsWindow(w);
  }
}

// A box opened from the main window while the settings window is open stands
// over the main window, and the main window is in front and active after it.
TEST_F(DialogOwners, ABoxOfTheMainWindowStandsOverItWhileTheSettingsWindowIsOpen) {
  fs::remove_all(VxProgramConfigHome());
  ASSERT_NE(VxStartProgram(), nullptr);
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(13)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    ChooseLanguageInTheSettingsWindow(language);
    TSOWindow* w = OpenSettingsWindow("m_settings_save");
    ASSERT_NE(w, nullptr);
    // The settings window aside, so that the main window's tabs can be
    // clicked.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxPoint aside(screen.GetRight() - w->GetSize().x, screen.GetBottom() - w->GetSize().y);
    w->Move(aside);
    prog->Move(screen.GetTopLeft());
    ASSERT_TRUE(VxWaitFor(
        [&] {
          return w->GetPosition() == aside && prog->GetPosition() == screen.GetTopLeft() && VxWindowSettled(w) &&
                 VxWindowSettled(prog);
        },
        30000))
        << "the windows did not move: settings window at " << w->GetPosition().x << "," << w->GetPosition().y
        << ", main window at " << prog->GetPosition().x << "," << prog->GetPosition().y;
    for (const TLeave how : {lvEscape, lvAltF4}) {
      ASSERT_TRUE(VxClickTab(prog->pc, 0));
      ASSERT_TRUE(VxWaitFor([&] { return FrontAndActive(prog, w); }, 30000)) << Describe(prog, w);
      ASSERT_TRUE(VxReplaceTextIn(prog->cb_laenge, "1000"));
      ASSERT_TRUE(VxReplaceTextIn(prog->cb_anzahl, "10000000"));
      OpenOverAndLeave(prog->bt_create, prog, w, how);
    }
    CloseSettingsWindow(w);
  }
}

// The main window's close question, in the Russian interface under the C
// library's own locale for messages: its buttons read the interface's
// "Да" and "Нет" on the screen (the toolkit's captions read "No" "Yes"),
// and a click on "Нет" keeps the window and its result.
TEST_F(DialogOwners, TheCloseQuestionsButtonsReadInTheInterfaceLanguage) {
  fs::remove_all(VxProgramConfigHome());
  ASSERT_NE(VxStartProgram(), nullptr);
  ChooseLanguageInTheSettingsWindow(SprLanguageId(7));
  ASSERT_TRUE(VxClickTab(prog->pc, 0));
  ASSERT_TRUE(VxClickOn(prog->bt_create));  // a result that was neither saved nor copied
  ASSERT_TRUE(VxWaitFor([] { return !prog->m_creator_out->Text().empty(); }, 30000)) << "no result";
  const std::string result = prog->m_creator_out->Text();
  std::vector<std::string> shown;
  bool clicked = false;
  VxModalDialogWatch watch([&](wxDialog* d) {
    wxButton* no = nullptr;
    for (const auto& [caption, button] : VxShownButtons(d)) {
      shown.push_back(caption);
      if (caption == "Нет") no = button;
    }
    if (no) {
      clicked = VxClickOn(no);
    } else {
      Leave(d, lvEscape);
    }
  });
  ASSERT_TRUE(VxFocus(prog->m_creator_out));
  VxPressKey(WXK_ESCAPE);
  EXPECT_TRUE(VxWaitFor([&] { return watch.Seen(); }, 30000)) << "no question";
  EXPECT_TRUE(watch.Closed());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"Да", "Нет"}));
  EXPECT_TRUE(clicked);
  VxRunPendingEvents(300);
  ASSERT_NE(prog, nullptr) << "the window closed";
  EXPECT_EQ(prog->m_creator_out->Text(), result);
  ChooseLanguageInTheSettingsWindow(SprLanguageId(0));
}

// The font dialog of the settings window's font field (General page) stands
// over the settings window and gives it back the focus, as the boxes do.
TEST_F(DialogOwners, TheFontDialogOfTheSettingsWindowStandsOverIt) {
  fs::remove_all(VxProgramConfigHome());
  ASSERT_NE(VxStartProgram(), nullptr);
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(13)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    ChooseLanguageInTheSettingsWindow(language);
    TSOWindow* w = OpenSettingsWindow("m_settings_tab0");
    ASSERT_NE(w, nullptr);
    TFontNameEditSpr* field = FindShownControl<TFontNameEditSpr>(w);
    ASSERT_NE(field, nullptr) << "no font field on the page";
    for (const TLeave how : {lvEscape, lvAltF4}) {
      ASSERT_TRUE(VxWaitFor([&] { return FrontAndActive(w, prog); }, 30000)) << Describe(w, prog);
      OpenOverAndLeave(field->Button(), w, prog, how);
    }
    CloseSettingsWindow(w);
  }
}

// A box that follows another dialog of the settings window's save page - the
// file chooser of Load File... and Save as File..., the input dialogs of
// Save as Profile... and Load Profile... - stands over the settings window,
// which stays in front of the main window, and the settings window is in
// front and active again once the box is answered. The dialogs are typed
// through with real keys as a user types them: the box's Return follows the
// chooser's at once, with no events run by the test in between (right after
// the chooser closes no window of the program is active yet).
TEST_F(DialogOwners, ABoxThatFollowsADialogOfTheSettingsWindowStandsOverIt) {
  fs::remove_all(VxProgramConfigHome());
  ASSERT_NE(VxStartProgram(), nullptr);
  using TSteps = VxDialogChain::TSteps;
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(13)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    ChooseLanguageInTheSettingsWindow(language);
    const fs::path file = VxProgramTempRoot() / ("chain" + std::to_string(language) + ".vxs");
    fs::remove(file);
    const fs::path profile = VxProgramConfigHome() / "Quendral" / "Vorlix" / "work.vxs";
    struct TCase {
      const char* Button;
      std::vector<TSteps> Steps;  // the first dialog's keys, then the box's
      std::function<bool()> Done;  // the outcome the box reported
    };
    const TCase cases[] = {
        // A file that holds no settings: refused.
        {"bt_save_load_file", {VxDialogChain::TypeLocation("/usr/bin/ls"), {"key:Return"}}, nullptr},
        {"bt_save_save_file", {VxDialogChain::TypeSaveName(file.string()), {"key:Return"}},
         [&] { return fs::exists(file); }},
        {"bt_save_load_file", {VxDialogChain::TypeLocation(file.string()), {"key:Return"}}, nullptr},
        {"bt_save_save_profile", {{"type:work", "key:Return"}, {"key:Return"}}, [&] { return fs::exists(profile); }},
        // The start file's name and a name with a folder: refused.
        {"bt_save_save_profile", {{"type:start", "key:Return"}, {"key:Return"}}, nullptr},
        {"bt_save_save_profile", {{"type:a/b", "key:Return"}, {"key:Return"}}, nullptr},
        {"bt_save_load_profile", {{"key:Return"}, {"key:Return"}}, nullptr},
    };
    TSOWindow* w = OpenSettingsWindow("m_settings_save");
    ASSERT_NE(w, nullptr);
    for (const TCase& c : cases) {
      std::string keys;
      for (const std::string& k : c.Steps[0]) keys += " " + k;
      SCOPED_TRACE(std::string(c.Button) + keys);
      ASSERT_TRUE(VxWaitFor([&] { return FrontAndActive(w, prog); }, 30000)) << Describe(w, prog);
      auto* button = dynamic_cast<wxWindow*>(w->FindComponent(c.Button));
      ASSERT_NE(button, nullptr);
      VxDialogChain chain(XOf(w), XOf(prog), c.Steps);
      ASSERT_TRUE(VxClickOn(button));
      ASSERT_TRUE(VxWaitFor([&] { return chain.Done(); }, 120000));
      ASSERT_TRUE(chain.Ok()) << chain.Failure();
      ASSERT_EQ(chain.Count(), 2u);
      for (size_t i = 0; i < chain.Count(); ++i) {
        const VxDialogChain::TResult r = chain.Result(i);
        EXPECT_EQ(r.TransientFor, XOf(w)) << (i ? "the box" : "the first dialog")
                                          << " stands over another window than the settings window (the main "
                                             "window is "
                                          << XOf(prog) << ")";
        EXPECT_TRUE(r.OverInFront) << (i ? "while the box waits" : "while the first dialog waits")
                                   << ", the main window stands in front of the settings window";
      }
      if (c.Done) {
        EXPECT_TRUE(c.Done());
      }
      EXPECT_TRUE(VxWaitFor([&] { return FrontAndActive(w, prog); }, 30000))
          << "after the answer: " << Describe(w, prog);
    }
    CloseSettingsWindow(w);
  }
}

// Always on Top switched on, then Reset Settings from the main window's
// Settings menu: the switch reads off and neither the main window nor the
// open settings window (nor one opened later) stays above all others. Load
// File... with a file that has no such key keeps the setting, and the
// windows follow it: off stays off, on stays on.
TEST_F(DialogOwners, AlwaysOnTopFollowsTheSettingAfterAResetAndALoad) {
  fs::remove_all(VxProgramConfigHome());
  ASSERT_NE(VxStartProgram(), nullptr);
  const fs::path file = VxProgramTempRoot() / "without-alwaysontop.vxs";
  std::ofstream(file) << "[creator]\nlength=2-5\n";
  auto both = [](wxWindow* AWindow, bool AAbove) {
    return VxWaitFor([&] { return Above(prog) == AAbove && Above(AWindow) == AAbove; }, 30000);
  };
  // The switch on the system-integration page, clicked until it shows AOn.
  auto switchTo = [&](bool AOn) {
    TSOWindow* w = OpenSettingsWindow("m_settings_systemintegeration");
    EXPECT_NE(w, nullptr);
    if (!w) return w;
    auto* box = dynamic_cast<TCheckBox*>(w->FindComponent("cb_alwaysontop"));
    EXPECT_NE(box, nullptr);
    if (box && box->Checked() != AOn) {
      EXPECT_TRUE(VxClickOn(box));
    }
    EXPECT_TRUE(box && VxWaitFor([&] { return box->Checked() == AOn; }, 30000));
    EXPECT_TRUE(both(w, AOn)) << "the switch " << AOn << ": main window above " << Above(prog)
                              << ", settings window above " << Above(w);
    return w;
  };
  auto loadFile = [&](TSOWindow* w) {
    ASSERT_TRUE(VxWaitFor([&] { return FrontAndActive(w, prog); }, 30000)) << Describe(w, prog);
    VxDialogChain chain(XOf(w), XOf(prog), {VxDialogChain::TypeLocation(file.string()), {"key:Return"}});
    ASSERT_TRUE(VxClickOn(dynamic_cast<wxWindow*>(w->FindComponent("bt_save_load_file"))));
    ASSERT_TRUE(VxWaitFor([&] { return chain.Done(); }, 120000));
    ASSERT_TRUE(chain.Ok()) << chain.Failure();
  };
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(13)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    ChooseLanguageInTheSettingsWindow(language);
    TSOWindow* w = switchTo(true);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(VxChooseProgramMenuItem("m_settings_reset"));
    auto* box = dynamic_cast<TCheckBox*>(w->FindComponent("cb_alwaysontop"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(VxWaitFor([&] { return !box->Checked(); }, 30000));
    EXPECT_FALSE(prog->KQ->Settings().GetAlwaysOnTop());
    EXPECT_TRUE(both(w, false)) << "after the reset: main window above " << Above(prog) << ", settings window above "
                                << Above(w);
    CloseSettingsWindow(w);
    w = OpenSettingsWindow("m_settings_save");
    ASSERT_NE(w, nullptr);
    // The window manager sets the window's state when it takes the window on.
    ASSERT_TRUE(VxWaitWindowSettled(w));
    EXPECT_FALSE(Above(w)) << "a settings window opened after the reset";
    loadFile(w);
    EXPECT_FALSE(prog->KQ->Settings().GetAlwaysOnTop());
    EXPECT_TRUE(both(w, false)) << "after the load";
    CloseSettingsWindow(w);
    // On, then the same file: the setting stays on, and so do the windows.
    w = switchTo(true);
    ASSERT_NE(w, nullptr);
    CloseSettingsWindow(w);
    w = OpenSettingsWindow("m_settings_save");
    ASSERT_NE(w, nullptr);
    loadFile(w);
    EXPECT_TRUE(prog->KQ->Settings().GetAlwaysOnTop());
    EXPECT_TRUE(both(w, true)) << "after the load with the setting on";
    CloseSettingsWindow(w);
    w = switchTo(false);
    ASSERT_NE(w, nullptr);
    CloseSettingsWindow(w);
  }
}
