// Boxes and input dialogs stand over the window they were opened from, beside
// a window manager (openbox), as on every desktop: a box opened from the
// settings window names the settings window as the window it belongs to, the
// settings window stays in front of the main window while the box waits, and
// once the box is answered (Escape, Return, Alt+F4 or its close button) the
// settings window is in front and active again. A box opened from the main
// window stands over the main window and gives it back the focus. In English
// and in Arabic.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>

#include "../platform/VxGuiTestMain.h"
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
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(13)}) {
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
      VxRunPendingEvents(100);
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
    w->Move(screen.GetRight() - w->GetSize().x, screen.GetBottom() - w->GetSize().y);
    prog->Move(screen.x, screen.y);
    VxRunPendingEvents(200);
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
