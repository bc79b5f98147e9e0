// Boxes and the splash screen beside a window manager (openbox): a start
// that fails while the splash is up shows its error box, which waits for
// its answer after the splash has closed, and the program ends with 1; a
// dialog that was given the splash as its parent outlives the splash.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include "QNKSplash.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxDialogDriver.h"
#include "../platform/VxModalDialogWatch.h"
#include "../platform/VxWindowManager.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The child's exit: "exit N" or "signal N", "running" while it runs.
std::string Outcome(pid_t APid, bool AWait) {
  int status = 0;
  const pid_t r = waitpid(APid, &status, AWait ? 0 : WNOHANG);
  if (r == 0) return "running";
  if (r != APid) return "lost";
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "other";
}

}  // namespace

// The start fails while the splash is up: RunApplication shows the error
// box; the splash closes after its time and the box stays, waiting; Return
// answers it and the program ends with 1.
TEST(SplashBoxes, AStartThatFailsUnderTheSplashWaitsForTheAnswerAndEndsWith1) {
  ASSERT_TRUE(VxWindowManagerRunning());
  const fs::path dir = fs::path(testing::TempDir()) / ("vx-failing-start-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path report = dir / "report.txt";
  const fs::path errors = dir / "stderr.txt";
  const std::string host = std::string(VX_BINARY_DIR) + "/tests/frame/vx_host_failing_start";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A fault found by the sanitizer aborts, as it does without one.
    setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen(errors.c_str(), "w", stderr);
    execl(host.c_str(), host.c_str(), "1500", report.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string outcome = "running";
  // The error box appears while the splash is up.
  unsigned long box = 0;
  EXPECT_TRUE(VxWaitFor(
      [&] {
        outcome = Outcome(pid, false);
        return outcome != "running" || (box = VxXFindWindowOfProcess(pid, "Error")) != 0;
      },
      30000))
      << "no error box";
  EXPECT_NE(box, 0u) << "the program ended with " << outcome << " before its error box: " << ReadFile(errors);
  EXPECT_EQ(ReadFile(report), "") << "the splash closed before the box was shown";
  // The splash closes after its time; the program keeps waiting for the
  // answer and its box stays on the screen.
  EXPECT_TRUE(VxWaitFor(
      [&] {
        outcome = Outcome(pid, false);
        return outcome != "running" || ReadFile(report) == "splash gone\n";
      },
      30000));
  VxRunPendingEvents(500);  // a while for the program to end, which it must not
  if (outcome == "running") outcome = Outcome(pid, false);
  ASSERT_EQ(outcome, "running") << "the program ended when the splash closed: " << ReadFile(errors);
  EXPECT_EQ(ReadFile(report), "splash gone\n");
  EXPECT_NE(VxXFindWindowOfProcess(pid, "Error"), 0u) << "the box went with the splash";
  // Return answers the box; the start ends with 1.
  VxDialogDriver answer("Error", {"key:Return"});
  EXPECT_TRUE(answer.Join()) << "the box did not take the answer";
  EXPECT_TRUE(VxWaitFor([&] { return (outcome = Outcome(pid, false)) != "running"; }, 30000));
  if (outcome == "running") {
    kill(pid, SIGKILL);
    outcome = Outcome(pid, true) + " (killed)";
  }
  EXPECT_EQ(outcome, "exit 1") << ReadFile(errors);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// A dialog that was given the splash as its parent (the toolkit never
// chooses it: it is marked as transient) is not destroyed with it: the
// splash closes after its time and hides, the dialog waits for its answer,
// and the splash is destroyed once the dialog is gone.
TEST(SplashBoxes, ADialogOverTheSplashOutlivesIt) {
  ASSERT_TRUE(VxWindowManagerRunning());
  wxImage picture(160, 100);
  picture.SetRGB(wxRect(0, 0, 160, 100), 200, 40, 40);
  ShowSplashScreenPicture(picture, 600, 0, 0);
  TSplashScreen* splash = CurrentSplashScreen();
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(VxWaitWindowSettled(splash)) << "the splash did not come on the screen";
  // The toolkit does not choose the splash as a dialog's parent, also where
  // it is the only window of the program.
  {
    wxDialog probe(nullptr, wxID_ANY, "probe");
    EXPECT_NE(probe.GetParentForModalDialog(nullptr, 0), splash);
  }
  bool shownAfterSplash = false;
  {
    wxDialog d(splash, wxID_ANY, "Over the splash");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(&d, wxID_OK);
    sizer->Add(ok, 0, wxALL, 20);
    d.SetSizerAndFit(sizer);
    ok->SetDefault();
    ok->SetFocus();
    VxModalDialogWatch watch([&](wxDialog* shown) {
      EXPECT_TRUE(VxWaitFor([] { return CurrentSplashScreen() == nullptr; }, 30000)) << "the splash did not close";
      VxRunPendingEvents(500);  // a while for the dialog to go with the splash, which it must not
      shownAfterSplash = shown->IsShownOnScreen();
      VxBoxKey(WXK_RETURN);
    });
    EXPECT_EQ(d.ShowModal(), wxID_OK);
    EXPECT_TRUE(watch.Closed());
  }
  EXPECT_TRUE(shownAfterSplash);
  // The splash window itself is gone once the dialog is.
  EXPECT_TRUE(VxWaitFor(
      [] {
        for (wxWindow* w : wxTopLevelWindows)
          if (w->GetName() == "SplashScreen") return false;
        return true;
      },
      30000));
}
