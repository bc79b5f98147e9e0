// A window manager beside the X server for GUI tests where menus, focus or
// window placement matter, as on every desktop: include this header in one
// source file of a test program (after VxGuiTestMain.h). Before the first
// test it starts openbox on the test's display and waits until openbox
// manages the screen; a manager that cannot start fails every test. After
// the last test it ends the manager it started.
//
// Under a window manager a top-level window is framed: its place on the
// screen (GetScreenPosition) is that of its client area, the frame's
// decorations lie around it. VxDragFrameCorner resizes a window as a user
// does, by dragging its frame's corner with the mouse.
#pragma once
#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "VxGuiTestMain.h"
#include "VxX11.h"

class VxWindowManagerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_FALSE(VxWindowManagerRunning()) << "another window manager already runs on this display";
    FPid = fork();
    ASSERT_GE(FPid, 0) << "no process for the window manager";
    if (FPid == 0) {
      // The manager's own messages are not the test's.
      std::freopen("/dev/null", "w", stdout);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    const bool running = VxWaitFor(
        [this] {
          int status = 0;
          if (waitpid(FPid, &status, WNOHANG) == FPid) {
            FPid = -1;
            return true;  // ended: reported below
          }
          return VxWindowManagerRunning();
        },
        30000);
    ASSERT_TRUE(running && FPid > 0 && VxWindowManagerRunning())
        << "openbox could not start on the test's display (is it installed?)";
    // The manager names its check window early in its start; the work area
    // (which tests read as the screen's client area) comes once it manages
    // the screen.
    ASSERT_TRUE(VxWaitFor([] { return VxXHasProperty(0, "_NET_WORKAREA"); }, 30000))
        << "openbox did not set up the screen's work area";
    VxRunPendingEvents();
  }
  void TearDown() override {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    int status = 0;
    waitpid(FPid, &status, 0);
    FPid = -1;
  }

 private:
  pid_t FPid = -1;
};

inline ::testing::Environment* const VxWindowManagerInstance =
    ::testing::AddGlobalTestEnvironment(new VxWindowManagerEnvironment);

// Drags the bottom-right corner of the frame the window manager put around
// AWindow to the screen point ATo with the real mouse: the pointer goes to
// the frame's corner, the manager is asked for its resize from that corner
// (as a press on a program's own resize grip asks it) and takes the
// pointer, the button goes down, the pointer moves to ATo in steps while the
// button is held, and the button comes up, which ends the resize. The window manager asks the program for
// each new size within the window's size hints. The drag goes on only once
// the manager holds the pointer, and once the frame has followed the first
// step: a manager reads the press and the moves in its own time, and moves
// it has not yet taken for a resize would go by unseen. False (with a
// failure) when the frame is not on the screen or the manager never took
// the drag.
inline bool VxDragFrameCorner(wxWindow* AWindow, wxPoint ATo) {
  const unsigned long client = AWindow ? VxXWindowOf(AWindow->GetHandle()) : 0;
  const unsigned long frame = client ? VxXFrameOf(client) : 0;
  int x = 0, y = 0, w = 0, h = 0;
  if (!frame || !VxXWindowRect(frame, x, y, w, h)) {
    ADD_FAILURE() << "drag: the window's frame is not on the screen";
    return false;
  }
  const wxPoint from(x + w - 2, y + h - 2);
  wxUIActionSimulator sim;
  if (!VxMovePointer(from)) return false;
  if (!VxXRequestCornerResize(client, frame, from.x, from.y)) {
    int nx = 0, ny = 0, nw = 0, nh = 0;
    VxXWindowRect(frame, nx, ny, nw, nh);
    ADD_FAILURE() << "drag: the window manager did not take the pointer for the resize (frame at " << x << ","
                  << y << " " << w << "x" << h << " when measured, now " << nx << "," << ny << " " << nw << "x" << nh
                  << ")";
    return false;
  }
  sim.MouseDown();
  const int steps = 12;
  bool moved = true;
  for (int i = 1; i <= steps && moved; ++i) {
    moved = VxMovePointer(wxPoint(from.x + (ATo.x - from.x) * i / steps, from.y + (ATo.y - from.y) * i / steps));
    if (moved && i == 1)
      moved = VxWaitFor([&] {
        int fx = 0, fy = 0, fw = 0, fh = 0;
        return VxXWindowRect(frame, fx, fy, fw, fh) && (fw != w || fh != h);
      });
  }
  sim.MouseUp();
  const bool ended = VxXWaitResizeEnded();
  VxRunPendingEvents();
  if (!moved) ADD_FAILURE() << "drag: the frame did not follow the pointer";
  if (!ended) ADD_FAILURE() << "drag: the window manager did not end the resize";
  return moved && ended;
}

// A fixture with a shown, active main window beside the window manager, for
// boxes and dialogs to stand over, as a program has.
class VxMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(VxWindowManagerRunning());
    FMain = new wxFrame(nullptr, wxID_ANY, "main window");
    FMain->SetClientSize(500, 400);
    FMain->Show();
    wxTheApp->SetTopWindow(FMain);
    ASSERT_TRUE(VxWaitWindowSettled(FMain)) << "the main window did not come on the screen";
    ASSERT_TRUE(VxWaitFor([this] { return FMain->IsActive(); }, 30000)) << "the main window did not become active";
  }
  void TearDown() override {
    wxTheApp->SetTopWindow(nullptr);
    FMain->Destroy();
    VxRunPendingEvents();
  }
  wxFrame* FMain = nullptr;
};
