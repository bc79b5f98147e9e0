// The program beside a window manager: where its window opens on a first
// start (the program started as a user starts it), and where the syllable
// list stands after its frequencies were set from its popup menu.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/display.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxWindowManager.h"
#include "gui_program_fixture.h"
#include "real_program.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshConfigFolder() {
  std::string tmpl = (fs::temp_directory_path() / "vx-reading-XXXXXX").string();
  const char* made = mkdtemp(tmpl.data());
  return made ? fs::path(made) : fs::path();
}

}  // namespace

// Without a stored place the window opens centred on the screen: its frame,
// with the title bar and the menu bar, stands as far from the top of the
// screen as from its bottom, and as far from the left as from the right.
TEST(FirstStart, TheWindowOpensCentredOnTheScreen) {
  ASSERT_TRUE(VxWindowManagerRunning());
  const fs::path config = FreshConfigFolder();
  ASSERT_FALSE(config.empty());
  const wxRect screen = wxDisplay(0u).GetGeometry();
  const pid_t pid = VxStartRealProgram({{}, config, false, ""});
  ASSERT_GT(pid, 0);
  std::string where;
  EXPECT_TRUE(VxRealProgramFrameSettles(
      pid,
      [&](int x, int y, int w, int h) {
        const int left = x - screen.x, right = screen.GetRight() + 1 - (x + w);
        const int top = y - screen.y, bottom = screen.GetBottom() + 1 - (y + h);
        return std::abs(left - right) <= 1 && std::abs(top - bottom) <= 1;
      },
      where))
      << where << " on a screen of " << screen.width << "x" << screen.height;
  VxEndRealProgram(pid);
  std::error_code ec;
  fs::remove_all(config, ec);
}

// Setting all frequencies rewrites the lines in place: the list keeps the
// part of it that was in view, and the caret its place.
TEST(SyllableList, SettingTheFrequenciesKeepsThePlaceInTheList) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  std::string list;
  for (int i = 0; i < 300; ++i) list += "0100 S" + std::to_string(i) + "\n";
  p->m_silben->SetText(list);
  VxRunPendingEvents(100);
  // The user is at line 150 in the middle of the view.
  const long at = static_cast<long>(list.find("S150"));
  p->m_silben->SetSelStart(static_cast<int>(at));
  p->m_silben->ShowPosition(at);
  ASSERT_TRUE(VxWaitFor([&] { return p->m_silben->GetFirstVisibleLine() > 100; }, 30000));
  VxRunPendingEvents(200);
  const int top = p->m_silben->GetFirstVisibleLine();
  const int caret = p->m_silben->SelStart();
  for (const char* item : {"pm_silben_change_freq_equal", "pm_silben_change_freq_rand"}) {
    SCOPED_TRACE(item);
    const std::string before = p->m_silben->Text();
    ASSERT_TRUE(VxChooseProgramMenuItem(item));
    ASSERT_TRUE(VxWaitFor([&] { return p->m_silben->Text() != before; }, 30000));
    auto kept = [&] { return p->m_silben->GetFirstVisibleLine() == top && p->m_silben->SelStart() == caret; };
    EXPECT_TRUE(VxWaitFor(kept, 30000)) << "top line " << p->m_silben->GetFirstVisibleLine() << " (was " << top
                                        << "), caret " << p->m_silben->SelStart() << " (was " << caret << ")";
    VxRunPendingEvents(300);
    EXPECT_TRUE(kept()) << "top line " << p->m_silben->GetFirstVisibleLine() << ", caret " << p->m_silben->SelStart();
  }
  EXPECT_EQ(p->m_silben->Text().substr(0, 8), p->m_silben->Text().substr(0, 4) + " S0\n");
  VxEndProgram();
}
