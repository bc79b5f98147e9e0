// Boxes and the splash screen beside a window manager (openbox): a start
// that fails while the splash is up shows its error box, which waits for
// its answer after the splash has closed, and the program ends with 1; a
// dialog that was given the splash as its parent outlives the splash; a
// message or question box shown while the splash is up stands in front of
// it, has the keyboard focus and takes its answer from real keys, as does
// the error box of the failing start while its splash is still up.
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
#include "VxApplication.h"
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

// The host program whose start fails, run in a child: its splash shows for
// ASplashMs milliseconds ("0": until it is closed), and it writes what it
// sees to the report file when AReport is set. Its standard error goes to a
// file of the test's own folder, which goes with the object.
class TFailingStart {
 public:
  TFailingStart(const std::string& AName, const char* ASplashMs, bool AReport)
      : Dir(fs::path(testing::TempDir()) / (AName + "-" + std::to_string(getpid()))),
        Report(AReport ? Dir / "report.txt" : fs::path()),
        Errors(Dir / "stderr.txt") {
    fs::create_directories(Dir);
    const std::string host = std::string(VX_BINARY_DIR) + "/tests/frame/vx_host_failing_start";
    Pid = fork();
    if (Pid == 0) {
      // A fault found by the sanitizer aborts, as it does without one.
      setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
      std::freopen("/dev/null", "w", stdout);
      std::freopen(Errors.c_str(), "w", stderr);
      execl(host.c_str(), host.c_str(), ASplashMs, Report.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TFailingStart() {
    if (Pid > 0 && Outcome == "running") {
      kill(Pid, SIGKILL);
      ::Outcome(Pid, true);
    }
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  // Waits for the start's error box (a process start's bound) and gives its window; 0,
  // with a failure, when the program ended or showed none.
  unsigned long WaitForErrorBox() {
    unsigned long box = 0;
    EXPECT_TRUE(VxWaitFor(
        [&] {
          Outcome = ::Outcome(Pid, false);
          return Outcome != "running" || (box = VxXFindWindowOfProcess(Pid, "Error")) != 0;
        },
        kVxProcessStartWaitMs))
        << "no error box";
    EXPECT_NE(box, 0u) << "the program ended with " << Outcome << " before its error box: " << ReadFile(Errors);
    return box;
  }
  // Waits for the program's end (30 s bound; killed after that) and gives
  // how it ended.
  std::string End() {
    if (VxWaitFor([&] { return (Outcome = ::Outcome(Pid, false)) != "running"; }, 30000)) return Outcome;
    kill(Pid, SIGKILL);
    Outcome = ::Outcome(Pid, true) + " (killed)";
    return Outcome;
  }

  const fs::path Dir, Report, Errors;
  pid_t Pid = -1;
  std::string Outcome = "running";
};

// The screen shows the window AWindow at its middle: the frame the window
// manager put around it is the top-most window there.
bool ShownInFront(unsigned long AWindow) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!AWindow || !VxXWindowRect(AWindow, x, y, w, h)) return false;
  return VxTopLevelXWindowAt(x + w / 2, y + h / 2) == VxXFrameOf(AWindow);
}

}  // namespace

// A box shown while the splash is up (a large splash, centred on the
// screen as the box is): the box stands in front of the splash where they
// overlap, the window manager gives it the focus, and the real keys typed
// there answer it: Return with its default button, Escape and Alt+F4 with
// the answer that declines. The splash stays up meanwhile.
TEST(SplashBoxes, ABoxShownWhileTheSplashIsUpStandsInFrontAndTakesTheKeys) {
  ASSERT_TRUE(VxWindowManagerRunning());
  wxImage picture(700, 500);
  picture.SetRGB(wxRect(0, 0, 700, 500), 40, 160, 40);
  // A duration below 5: the splash stays until it is closed.
  ShowSplashScreenPicture(picture, 0, 0, 0);
  TSplashScreen* splash = CurrentSplashScreen();
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(VxWaitWindowSettled(splash)) << "the splash did not come on the screen";
  struct TCase {
    TMsgDlgButtons Buttons;
    TMsgDlgBtn Default;
    int Key, Modifiers;
    int Expected;
  };
  const TCase cases[] = {
      {mbOK, mbOK, WXK_RETURN, wxMOD_NONE, mrOk},
      {mbYes | mbNo, mbYes, WXK_RETURN, wxMOD_NONE, mrYes},
      {mbYes | mbNo, mbYes, WXK_ESCAPE, wxMOD_NONE, mrNo},
      {mbYes | mbNo | mbCancel, mbYes, WXK_F4, wxMOD_ALT, mrCancel},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("buttons " + std::to_string(c.Buttons) + ", key " + std::to_string(c.Key));
    bool inFront = false;
    VxModalDialogWatch watch([&](wxDialog* d) {
      // (The watch has waited for the box to be active: the keys go to it.)
      const unsigned long box = VxXWindowOf(d->GetHandle());
      inFront = VxWaitFor([box] { return ShownInFront(box); }, 30000);
      EXPECT_TRUE(inFront) << "the splash covers the box";
      EXPECT_EQ(VxXActiveWindow(), box) << "the box does not have the focus";
      VxScreenshotOf(d, "box_over_splash.png");
      VxBoxKey(c.Key, c.Modifiers);
    });
    EXPECT_EQ(MessageDlg("Question", "Discard the result?", mtConfirmation, c.Buttons, c.Default), c.Expected);
    EXPECT_TRUE(watch.Seen());
    EXPECT_TRUE(watch.Closed());
    EXPECT_EQ(CurrentSplashScreen(), splash) << "the splash went with the box";
  }
  if (TSplashScreen* s = CurrentSplashScreen()) s->Close();
  EXPECT_TRUE(VxWaitFor(
      [] {
        for (wxWindow* w : wxTopLevelWindows)
          if (w->GetName() == "SplashScreen") return false;
        return true;
      },
      30000));
}

// The start fails while the splash is up: RunApplication shows the error
// box; the splash closes after its time and the box stays, waiting; Return
// answers it and the program ends with 1.
TEST(SplashBoxes, AStartThatFailsUnderTheSplashWaitsForTheAnswerAndEndsWith1) {
  ASSERT_TRUE(VxWindowManagerRunning());
  TFailingStart start("vx-failing-start", "1500", true);
  ASSERT_GT(start.Pid, 0);
  // The error box appears while the splash is up.
  start.WaitForErrorBox();
  EXPECT_EQ(ReadFile(start.Report), "") << "the splash closed before the box was shown";
  // The splash closes after its time; the program keeps waiting for the
  // answer and its box stays on the screen.
  EXPECT_TRUE(VxWaitFor(
      [&] {
        start.Outcome = Outcome(start.Pid, false);
        return start.Outcome != "running" || ReadFile(start.Report) == "splash gone\n";
      },
      30000));
  VxRunPendingEvents(500);  // a while for the program to end, which it must not
  if (start.Outcome == "running") start.Outcome = Outcome(start.Pid, false);
  ASSERT_EQ(start.Outcome, "running") << "the program ended when the splash closed: " << ReadFile(start.Errors);
  EXPECT_EQ(ReadFile(start.Report), "splash gone\n");
  EXPECT_NE(VxXFindWindowOfProcess(start.Pid, "Error"), 0u) << "the box went with the splash";
  // Return answers the box; the start ends with 1.
  VxDialogDriver answer("Error", {"key:Return"});
  EXPECT_TRUE(answer.Join()) << "the box did not take the answer";
  EXPECT_EQ(start.End(), "exit 1") << ReadFile(start.Errors);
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

// The start fails while the splash is up and the splash stays (a duration
// below 5): the error box stands in front of the splash, the window manager
// gives it the focus without help, and a real Return typed where the focus
// is answers it; the start ends with 1.
TEST(SplashBoxes, TheErrorBoxOfAFailingStartTakesTheKeysWhileTheSplashIsUp) {
  ASSERT_TRUE(VxWindowManagerRunning());
  TFailingStart start("vx-failing-start-up", "0", false);
  ASSERT_GT(start.Pid, 0);
  const unsigned long box = start.WaitForErrorBox();
  if (box) {
    EXPECT_TRUE(VxWaitFor([&] { return VxXActiveWindow() == box; }, 30000))
        << "the box did not get the focus (active: " << VxXActiveWindow() << ", the box: " << box << ")";
    EXPECT_TRUE(VxWaitFor([&] { return ShownInFront(box); }, 30000)) << "the splash covers the box";
    // The key goes where the focus is, as a user's does.
    EXPECT_EQ(std::system("xdotool key --clearmodifiers Return >/dev/null 2>&1"), 0) << "xdotool could not type";
  }
  EXPECT_EQ(start.End(), "exit 1") << "the box did not take the answer: " << ReadFile(start.Errors);
}
