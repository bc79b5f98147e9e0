// The program's settings window on a 1024x768 screen beside a window manager
// (the entry gui_settings_settingswindow_desktop_1024): on every page the
// framed window stays inside the screen's work area, and a page taller than
// the window (Counter Output) scrolls, so that its last control is reached
// by the mouse wheel and takes a real click.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/display.h>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxWindowManager.h"
#include "../app/gui_program_fixture.h"
#include "QNDProgObj.h"
#include "QNKSettingsWindow.h"
#include "SprResGlobal.h"
#include "u_prog.h"

namespace {

// The window's frame on the screen (the window manager's decorations
// included); the window itself when it has no frame.
wxRect FrameRect(wxWindow* AWindow) {
  const unsigned long frame = VxXFrameOf(VxXWindowOf(AWindow->GetHandle()));
  int x = 0, y = 0, w = 0, h = 0;
  if (frame && VxXWindowRect(frame, x, y, w, h)) return wxRect(x, y, w, h);
  return AWindow->GetScreenRect();
}

class SettingsWindowDesktop : public ::testing::Test {
 protected:
  void TearDown() override { VxEndProgram(); }
};

TEST_F(SettingsWindowDesktop, EveryPageStaysOnTheScreenAndTheTallestScrolls) {
  ASSERT_EQ(wxDisplay(static_cast<unsigned>(0)).GetGeometry().GetSize(), wxSize(1024, 768))
      << "this case runs on a 1024x768 screen";
  const wxRect area = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  TSettingsObj& S = p->KQ->Settings();
  // English, Arabic (right to left) and Japanese (the tallest Counter Output
  // page); the Counter Output page first, as a fresh window shows it.
  TSOWindow* w = nullptr;
  for (const int32_t lang : {0, 13, 10}) {
    if (w) {
      w->Close();
      VxWaitFor([&] { return SettingsWindowOf(S) == nullptr; }, 30000);
    }
    p->KQ->SetLanguage(lang);
    VxRunPendingEvents();
    for (const int32_t page : {5, 0, 1, 2, 3, 4, 6, SOTabLanguage, SOTabSave}) {
      const std::string item = page == SOTabLanguage ? "m_settings_language"
                               : page == SOTabSave   ? "m_settings_save"
                                                     : "m_settings_tab" + std::to_string(page);
      if (w) p->Raise();
      ASSERT_TRUE(VxChooseProgramMenuItem(item)) << item;
      ASSERT_TRUE(VxWaitFor([&] {
        return (w = SettingsWindowOf(S)) != nullptr && VxXShown(w) && w->ActivePageID() == page;
      })) << "the settings window did not show page " << page;
      EXPECT_EQ(w->ActivePageID(), page);
      VxWaitFor([&] { return FrameRect(w).GetBottom() <= area.GetBottom(); }, 30000);
      const wxRect r = FrameRect(w);
      EXPECT_GE(r.y, area.y) << "language " << lang << ", page " << page;
      EXPECT_LE(r.GetBottom(), area.GetBottom())
          << "language " << lang << ", page " << page << ": " << r.y << " + " << r.height;
    }
  }
  p->KQ->SetLanguage(0);
}


// A page that needs more room than the screen gives scrolls: the window
// keeps to the work area, and the page's last check box is reached by the
// mouse wheel and takes a real click.
TEST(SettingsWindowTallPage, ScrollsInsideTheScreen) {
  const wxRect area = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
  SprSetLanguage(0);
  SetScreenPPIOverride(96);
  TSettingsObj S;
  InstallSettingsWindow(S);
  const int32_t tab = S.AddTab(15, "tall");
  int32_t lastID = -1;
  for (int i = 0; i < 40; ++i) lastID = S.AddCheckBox(tab, 12, false, "box" + std::to_string(i), false, -1, false, 0);
  S.ShowSettingsDialog(tab);
  TSOWindow* w = nullptr;
  ASSERT_TRUE(VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr && VxXShown(w); }))
      << "the settings window did not open";
  VxWaitFor([&] { return FrameRect(w).GetBottom() <= area.GetBottom(); }, 30000);
  const wxRect r = FrameRect(w);
  EXPECT_GE(r.y, area.y);
  EXPECT_LE(r.GetBottom(), area.GetBottom()) << r.y << " + " << r.height;
  auto* last = dynamic_cast<TCheckBox*>(w->FindComponent("cb" + std::to_string(lastID)));
  auto* panel = dynamic_cast<wxWindow*>(w->FindComponent("tab0_panel"));
  ASSERT_TRUE(last && panel);
  // The toolkit lays the page out again once the window manager's answer to
  // the window's size has arrived, which on a loaded machine comes after the
  // frame is already in place.
  VxWaitFor([&] { return VxScreenRectOf(panel->GetParent()).GetBottom() <= area.GetBottom(); }, 30000);
  const wxRect shown = VxScreenRectOf(panel->GetParent());
  EXPECT_LE(shown.GetBottom(), area.GetBottom());
  EXPECT_GT(VxScreenRectOf(last).GetBottom(), shown.GetBottom()) << "the page needs more room than it has";
  // The mouse wheel over the page scrolls it, a notch at a time, until its
  // last box is shown whole: each notch is sent once the one before has been
  // handled, however long that takes on a loaded machine.
  wxWindow* page = panel->GetParent();
  auto lastShown = [&] {
    const wxRect now = VxScreenRectOf(page), box = VxScreenRectOf(last);
    return box.GetBottom() <= now.GetBottom() && box.y >= now.y;
  };
  const wxPoint over(page->GetClientSize().x - 4, page->GetClientSize().y / 2);
  EXPECT_TRUE(VxWaitFor([&] { return lastShown() || (VxWheelAt(page, over, false) && lastShown()); }, 30000))
      << VxScreenRectOf(last).GetBottom() << " against " << VxScreenRectOf(page).GetBottom();
  ASSERT_TRUE(VxClickOn(last));
  EXPECT_TRUE(VxWaitFor([&] { return S.Item(lastID).ValueInt == 1; }, 30000));
  w->Close();
  VxWaitFor([&] { return SettingsWindowOf(S) == nullptr; });
  SetScreenPPIOverride(0);
}

}  // namespace
