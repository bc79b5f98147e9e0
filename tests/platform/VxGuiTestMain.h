// Shared set-up for GUI test programs: include this header in exactly one
// source file of a test program (it registers a GoogleTest environment).
// The environment starts the toolkit once with a TApplication and an active
// event loop, and shuts it down after the last test. Helpers:
//   VxRunPendingEvents(ms)  runs the event loop's pending work for ms (at
//                           least one round);
//   VxWaitFor(condition)    runs it until the condition holds (30 s bound);
//   VxWaitWindowSettled,    wait until a window is on the screen in its
//   VxRaiseAndWait          final size (and above the program's others);
//   VxMessageBoxAnswerer    answers message boxes without a modal loop and
//                           records what was asked;
//   VxClickOn, VxClickAt,   real clicks and key presses (VxInputDriver.h):
//   VxTypeInto, VxPressKey  each fails the test when its input cannot reach
//                           its control.
// An assertion of the toolkit (or of our own code through the toolkit's
// assertion macros) fails the running test with its text instead of showing
// the toolkit's modal box; VxToolkitAssertions counts them.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "VxApplication.h"
#include "VxInputDriver.h"
#include "VxX11.h"

inline void VxRunPendingEvents(int AMilliseconds = 0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMilliseconds);
  do {
    ProcessMessages();
    if (AMilliseconds > 0) wxMilliSleep(2);
  } while (std::chrono::steady_clock::now() < end);
}

// Runs the event loop until ACondition holds or ATimeoutMs passed. A wait
// for an effect that must come returns as soon as it is there, so its bound
// is long (30 s, for a loaded machine); only a wait that must see nothing
// happen gives a short bound of its own.
template <class F>
bool VxWaitFor(F ACondition, int ATimeoutMs = 30000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  while (!ACondition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ProcessMessages();
    wxMilliSleep(2);
  }
  return true;
}

// The bound of a wait for a program started as a process of its own to show
// a window: a whole start with the sanitizers on a loaded machine takes many
// times its usual few seconds. The wait ends as soon as the window is there.
constexpr int kVxProcessStartWaitMs = 180000;

// The X window that stands for AWindow's top-level window on the screen:
// the frame a window manager put around it, or the window itself where
// none did (0 while it has no X window).
inline unsigned long VxScreenFrameOf(wxWindow* AWindow) {
  wxWindow* top = AWindow ? wxGetTopLevelParent(AWindow) : nullptr;
  const unsigned long x = top ? VxXWindowOf(top->GetHandle()) : 0;
  return x ? VxXFrameOf(x) : 0;
}

// True when the top-level window of AWindow is on the screen and settled:
// shown, framed by the window manager where one runs (unless it places
// itself, as a popup does), and laid out in the size the X server gives it
// (the toolkit lays a window out again when the server's answer to its size
// arrives, which comes late on a loaded machine).
inline bool VxWindowSettled(wxWindow* AWindow) {
  wxWindow* top = AWindow ? wxGetTopLevelParent(AWindow) : nullptr;
  if (!top || !top->IsShownOnScreen()) return false;
  const unsigned long x = VxXWindowOf(top->GetHandle());
  if (!x) return false;
  const unsigned long frame = VxXFrameOf(x);
  if (VxWindowManagerRunning() && frame == x && !VxXOverrideRedirect(x)) return false;  // not managed yet
  const std::vector<unsigned long> shown = VxXStackingOrder();
  if (std::find(shown.begin(), shown.end(), frame) == shown.end()) return false;
  int sx = 0, sy = 0, sw = 0, sh = 0, tx = 0, ty = 0, tw = 0, th = 0;
  return VxXWindowRect(x, sx, sy, sw, sh) && VxWidgetScreenRect(top->GetHandle(), tx, ty, tw, th) && sw == tw &&
         sh == th;
}

// Waits until the top-level window of AWindow is on the screen and settled
// (VxWindowSettled), then runs what that queued; false when it did not get
// there within ATimeoutMs.
inline bool VxWaitWindowSettled(wxWindow* AWindow, int ATimeoutMs = 30000) {
  const bool settled = VxWaitFor([AWindow] { return VxWindowSettled(AWindow); }, ATimeoutMs);
  VxRunPendingEvents();
  return settled;
}

// Waits until the toolkit shows the control AControl at the size the
// program gave it (a control made, moved or resized on a shown window is
// placed at the toolkit's next layout); false when it did not within
// ATimeoutMs. For plain controls, whose toolkit widget is as large as the
// control.
inline bool VxWaitControlPlaced(wxWindow* AControl, int ATimeoutMs = 30000) {
  const bool placed = VxWaitFor(
      [AControl] {
        int x = 0, y = 0, w = 0, h = 0;
        return AControl && AControl->IsShownOnScreen() && VxWidgetScreenRect(AControl->GetHandle(), x, y, w, h) &&
               wxSize(w, h) == AControl->GetSize();
      },
      ATimeoutMs);
  VxRunPendingEvents();
  return placed;
}

// True when the top-level window of AWindow lies above every other shown
// top-level window of the program in the X server's stacking order.
inline bool VxWindowOnTop(wxWindow* AWindow) {
  const unsigned long frame = VxScreenFrameOf(AWindow);
  if (!frame) return false;
  const std::vector<unsigned long> order = VxXStackingOrder();
  const auto at = std::find(order.begin(), order.end(), frame);
  if (at == order.end()) return false;
  wxWindow* top = wxGetTopLevelParent(AWindow);
  for (wxWindow* w : wxTopLevelWindows) {
    if (w == top || !w->IsShownOnScreen()) continue;
    if (std::find(at, order.end(), VxScreenFrameOf(w)) != order.end()) return false;
  }
  return true;
}

// Raises the top-level window of AWindow and waits until it is settled on
// the screen above the program's other windows; false when it did not get
// there within 30 s.
inline bool VxRaiseAndWait(wxWindow* AWindow) {
  wxWindow* top = AWindow ? wxGetTopLevelParent(AWindow) : nullptr;
  if (!top) return false;
  top->Raise();
  const bool up = VxWaitFor([top] { return VxWindowSettled(top) && VxWindowOnTop(top); }, 30000);
  VxRunPendingEvents();
  return up;
}

// Folder for screenshots: VX_SCREENSHOT_DIR when set (to keep them for a look
// by eye), else one temporary folder per test program, removed when the
// program ends, so that the screenshot code runs in every test run without
// filling the temporary folder.
inline std::string VxScreenshotDir() {
  const char* d = std::getenv("VX_SCREENSHOT_DIR");
  if (d && *d) return d;
  static const std::string made = [] {
    std::string t = testing::TempDir() + "vx_shots_XXXXXX";
    if (!mkdtemp(t.data())) return testing::TempDir();
    static std::string removeAtExit;
    removeAtExit = t;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return t;
  }();
  return made;
}

// Paints what waits to be painted in the program's shown windows and waits
// until the X server has drawn it: the screen then shows the windows as
// they are now.
inline void VxPaintAndSync() {
  VxRunPendingEvents();
  for (wxWindow* w : wxTopLevelWindows)
    if (w->IsShownOnScreen()) w->Update();
  VxSyncToolkitDisplay();
}

// The whole screen as the X server shows it, read with ImageMagick's
// import (the toolkit's screen canvas repeats its first picture within one
// run); an empty image and a failed test when it cannot be read.
inline wxImage VxGrabScreen() {
  VxPaintAndSync();
  const std::string file = VxScreenshotDir() + "/vx_grab_" + std::to_string(getpid()) + ".png";
  if (std::system(("import -window root " + file + " 2>/dev/null").c_str()) != 0) {
    ADD_FAILURE() << "the screen could not be read (is ImageMagick's import installed?)";
    return wxImage();
  }
  wxImage img;
  if (!img.LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG)) ADD_FAILURE() << "unreadable screen picture " << file;
  std::remove(file.c_str());
  return img;
}

// With VX_SCREENSHOT_DIR set, writes the part of the screen that shows
// AWindow (raised and repainted first) there as AName, to be looked at.
inline void VxScreenshotOf(wxWindow* AWindow, const std::string& AName) {
  const char* dir = std::getenv("VX_SCREENSHOT_DIR");
  if (!dir || !*dir || !AWindow) return;
  EXPECT_TRUE(VxRaiseAndWait(AWindow)) << "screenshot " << AName << ": the window did not come to the front";
  AWindow->Refresh();
  VxPaintAndSync();
  const wxRect r = AWindow->GetScreenRect();
  const std::string cmd = "import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                          "+" + std::to_string(r.x) + "+" + std::to_string(r.y) + " " + dir + "/" + AName;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// The share (0 to 1) of the pixels of APicture that AScreen shows at
// ATopLeft, each colour channel within ATolerance (every third pixel of
// each third row is compared); 0 when the picture lies off the screen.
inline double VxPictureShownShare(const wxImage& AScreen, const wxImage& APicture, wxPoint ATopLeft,
                                  int ATolerance = 24) {
  if (!AScreen.IsOk() || !APicture.IsOk()) return 0;
  if (ATopLeft.x < 0 || ATopLeft.y < 0 || ATopLeft.x + APicture.GetWidth() > AScreen.GetWidth() ||
      ATopLeft.y + APicture.GetHeight() > AScreen.GetHeight())
    return 0;
  int same = 0, all = 0;
  for (int y = 0; y < APicture.GetHeight(); y += 3)
    for (int x = 0; x < APicture.GetWidth(); x += 3) {
      ++all;
      const int sx = ATopLeft.x + x, sy = ATopLeft.y + y;
      if (std::abs(AScreen.GetRed(sx, sy) - APicture.GetRed(x, y)) <= ATolerance &&
          std::abs(AScreen.GetGreen(sx, sy) - APicture.GetGreen(x, y)) <= ATolerance &&
          std::abs(AScreen.GetBlue(sx, sy) - APicture.GetBlue(x, y)) <= ATolerance)
        ++same;
    }
  return all ? static_cast<double>(same) / all : 0;
}

class VxMessageBoxAnswerer {
 public:
  explicit VxMessageBoxAnswerer(int AAnswer = mrOk) : FAnswer(AAnswer) {
    FPrevious = SetMessageDlgHandler([this](const TMessageDlgRequest& r) {
      Requests.push_back(r);
      return FAnswer;
    });
  }
  ~VxMessageBoxAnswerer() { SetMessageDlgHandler(std::move(FPrevious)); }
  void SetAnswer(int AAnswer) { FAnswer = AAnswer; }
  std::vector<TMessageDlgRequest> Requests;

 private:
  int FAnswer;
  TMessageDlgHandler FPrevious;
};

inline int VxToolkitAssertions = 0;

inline void VxFailOnToolkitAssert(const wxString& AFile, int ALine, const wxString& AFunc, const wxString& ACond,
                                  const wxString& AMessage) {
  ++VxToolkitAssertions;
  ADD_FAILURE() << "Toolkit assertion: "
                << ToolkitAssertText(AFile.utf8_string(), ALine, AFunc.utf8_string(), ACond.utf8_string(),
                                     AMessage.utf8_string());
}

// The modal dialogs that are open now, innermost last: every dialog the
// toolkit runs modally, also its own file choosers, which are not among its
// top-level windows (wxTopLevelWindows) and so were not found by a look
// there.
class VxModalDialogRegistry : public wxModalDialogHook {
 public:
  VxModalDialogRegistry() { Register(); }
  std::vector<wxDialog*> Open() const {
    std::vector<wxDialog*> open;
    for (wxDialog* d : FEntered)
      if (std::find(open.begin(), open.end(), d) == open.end()) open.push_back(d);
    return open;
  }

 protected:
  int Enter(wxDialog* ADialog) override {
    FEntered.push_back(ADialog);
    return wxID_NONE;
  }
  // A file chooser enters twice (its own modal run, then the dialog's).
  void Exit(wxDialog* ADialog) override {
    for (auto i = FEntered.rbegin(); i != FEntered.rend(); ++i)
      if (*i == ADialog) {
        FEntered.erase(std::next(i).base());
        return;
      }
  }

 private:
  std::vector<wxDialog*> FEntered;
};

inline VxModalDialogRegistry& VxModalDialogs() {
  static VxModalDialogRegistry registry;
  return registry;
}

inline std::vector<wxDialog*> VxOpenModalDialogs() { return VxModalDialogs().Open(); }

// ADialog's title (a file chooser's is its message).
inline std::string VxDialogTitle(wxDialog* ADialog) {
  if (auto* chooser = dynamic_cast<wxFileDialogBase*>(ADialog)) return chooser->GetMessage().utf8_string();
  return ADialog->GetTitle().utf8_string();
}

// Ends ADialog's modal run with cancel (a file chooser too).
inline void VxEndModalDialog(wxDialog* ADialog) {
  if (ADialog->IsModal()) ADialog->EndModal(wxID_CANCEL);
}

// A modal dialog that nothing answers holds the program in its modal loop:
// no wait of the test can end it, and the test command's time limit later
// ends the whole program without a word of the case or the dialog. Every GUI
// test program therefore watches the modal dialogs: one that has stayed open
// for VxModalDialogLimitMs while the program read no key or button release
// fails the running test with its title and is ended with cancel, so the
// case ends and the program goes on. (The helpers that answer dialogs give
// up after 30 s; a dialog being driven reads input.)
inline int VxModalDialogLimitMs = 120000;

class VxModalDialogGuard : public wxTimer {
 public:
  VxModalDialogGuard() { Start(1000); }
  void Notify() override {
    using clock = std::chrono::steady_clock;
    const clock::time_point now = clock::now();
    const unsigned long input = VxInputReleasesSeen();
    if (input != FInput) {
      FInput = input;
      FInputAt = now;
    }
    const auto limit = std::chrono::milliseconds(VxModalDialogLimitMs);
    std::vector<TOpen> still;
    for (wxDialog* d : VxOpenModalDialogs()) {
      clock::time_point since = now;
      for (const TOpen& o : FOpen)
        if (o.Dialog.get() == d) since = o.Since;
      if (now - since >= limit && now - FInputAt >= limit) {
        ADD_FAILURE() << "the modal dialog '" << VxDialogTitle(d) << "' stayed open "
                      << VxModalDialogLimitMs / 1000 << " s with no input and nothing to answer it: ended";
        VxEndModalDialog(d);
        continue;
      }
      still.push_back({wxWeakRef<wxDialog>(d), since});
    }
    FOpen = std::move(still);
  }

 private:
  struct TOpen {
    wxWeakRef<wxDialog> Dialog;  // null once the dialog is gone
    std::chrono::steady_clock::time_point Since;
  };
  std::vector<TOpen> FOpen;
  unsigned long FInput = 0;
  std::chrono::steady_clock::time_point FInputAt = std::chrono::steady_clock::now();
};

class VxGuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    wxApp::SetInstance(new TApplication);
    static int argc = 1;
    static char arg0[] = "vx-gui-test";
    static char* argv[] = {arg0, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "the toolkit could not start (is DISPLAY set?)";
    ASSERT_TRUE(wxTheApp->CallOnInit());
    ASSERT_TRUE(VxTurnOffKeyRepeat()) << "the X server's key repeat could not be turned off";
    wxSetAssertHandler(VxFailOnToolkitAssert);
    wxInitAllImageHandlers();
    FLoop = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(FLoop);
    VxModalDialogs();
    FGuard = new VxModalDialogGuard;
  }
  void TearDown() override {
    delete FGuard;
    FGuard = nullptr;
    for (wxWindow* w : wxTopLevelWindows) w->Destroy();
    VxRunPendingEvents();
    wxEventLoopBase::SetActive(nullptr);
    delete FLoop;
    if (wxTheApp) wxTheApp->OnExit();
    wxEntryCleanup();
  }

 private:
  wxEventLoopBase* FLoop = nullptr;
  VxModalDialogGuard* FGuard = nullptr;
};

inline ::testing::Environment* const VxGuiEnvironmentInstance =
    ::testing::AddGlobalTestEnvironment(new VxGuiEnvironment);
