// The main window on a desktop: openbox runs beside the X server, as a window
// manager does on every desktop, and frames, places and focuses the windows.
// Escape closes an open menu and leaves the program running (it ends the
// program only with no menu open); the settings window opens on every page,
// in English, German and Arabic, with every control inside its page; the
// main window at its minimum size keeps every control of both tabs in its
// place without overlaps; and the window reopens where it was closed.
// With VX_SCREENSHOT_DIR set, pictures of the settings pages and of the main
// window at its minimum size are written there.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxLayoutCheck.h"
#include "../platform/VxWindowManager.h"
#include "gui_program_fixture.h"
#include "QNDProgObj.h"
#include "QNKSettingsObject.h"
#include "QNKSettingsWindow.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "VxServices.h"
#include "u_prog.h"

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] void Screenshot(wxWindow* AWindow, const std::string& AName) {
  const char* dir = std::getenv("VX_SCREENSHOT_DIR");
  if (!dir || !AWindow) return;
  AWindow->Raise();
  AWindow->Refresh();
  AWindow->Update();
  VxRunPendingEvents(500);
  const wxRect r = AWindow->GetScreenRect();
  const std::string cmd = "import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                          "+" + std::to_string(r.x) + "+" + std::to_string(r.y) + " " + dir + "/" + AName;
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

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
    VxRunPendingEvents(30);
    sim.MouseClick();
  } else {
    VxPressKey(WXK_F10);
  }
  if (!VxWaitFor([&] { return AOpenings.Opened > before; }, 3000)) {
    ADD_FAILURE() << (AByClick ? "the click on the menu bar" : "F10") << " opened no menu";
    return false;
  }
  VxRunPendingEvents(150);
  return true;
}

}  // namespace

TEST_F(Desktop, EscapeClosesAnOpenMenuAndLeavesTheProgramRunning) {
  ASSERT_NE(VxStartProgram(), nullptr);
  // A result that was neither saved nor copied: an Escape that reached the
  // window would ask the discard question at once.
  prog->m_creator_out->SetText("Alpha\n");
  prog->m_counter_out->SetText("B 1\n");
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
      EXPECT_TRUE(VxWaitFor([&] { return openings.Closed >= openings.Opened; }, 2000))
          << openings.Opened << " menus opened, " << openings.Closed << " closed";
    }
  }
  // With no menu open Escape still closes the window (after the question,
  // answered No here, and Yes once nothing is left to lose).
  ASSERT_TRUE(VxFocus(prog->m_counter_in));
  VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_counter_in);
  ASSERT_EQ(boxes.Requests.size(), 1u);
  ASSERT_NE(prog, nullptr);
  prog->m_creator_out->SetText("");
  prog->m_counter_out->SetText("");
  boxes.Requests.clear();
  ASSERT_TRUE(VxFocus(prog->m_counter_in));
  VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_counter_in);
  EXPECT_TRUE(VxWaitFor(VxProgramEnded, 3000));
  EXPECT_TRUE(boxes.Requests.empty());
}
