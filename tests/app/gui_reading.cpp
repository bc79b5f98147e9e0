// The program beside a window manager, started as a user starts it: where
// its window opens on a first start.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/display.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxWindowManager.h"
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
  unsigned long window = 0;
  EXPECT_TRUE(VxWaitFor([&] { return (window = VxXFindWindowOfProcess(pid, "Vorlix")) != 0; }, 30000))
      << "the program's window did not appear";
  int x = 0, y = 0, w = 0, h = 0;
  auto centred = [&] {
    if (!window || !VxXWindowRect(VxXFrameOf(window), x, y, w, h) || w <= 0 || h <= 0) return false;
    const int left = x - screen.x, right = screen.GetRight() + 1 - (x + w);
    const int top = y - screen.y, bottom = screen.GetBottom() + 1 - (y + h);
    return std::abs(left - right) <= 1 && std::abs(top - bottom) <= 1;
  };
  EXPECT_TRUE(VxWaitFor(centred, 30000)) << "the frame is at (" << x << ", " << y << ") " << w << "x" << h
                                         << " on a screen of " << screen.width << "x" << screen.height;
  // It stays there.
  VxRunPendingEvents(500);
  EXPECT_TRUE(centred()) << "the frame is at (" << x << ", " << y << ") " << w << "x" << h;
  VxEndRealProgram(pid);
  std::error_code ec;
  fs::remove_all(config, ec);
}
