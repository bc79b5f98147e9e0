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
// AWindow to the screen point ATo with the real mouse: the button goes down
// on the frame's corner grip, the pointer moves there in steps while the
// button is held, and the button comes up. The window manager then asks the
// program for the new size within the window's size hints. False (with a
// failure) when the frame is not on the screen.
inline bool VxDragFrameCorner(wxWindow* AWindow, wxPoint ATo) {
  const unsigned long frame = AWindow ? VxXFrameOf(VxXWindowOf(AWindow->GetHandle())) : 0;
  int x = 0, y = 0, w = 0, h = 0;
  if (!frame || !VxXWindowRect(frame, x, y, w, h)) {
    ADD_FAILURE() << "drag: the window's frame is not on the screen";
    return false;
  }
  const wxPoint from(x + w - 2, y + h - 2);
  // The window manager reads these moves, not the program: each waits until
  // the X server has the pointer there, and the manager reads them in turn.
  wxUIActionSimulator sim;
  if (!VxMovePointer(from)) return false;
  sim.MouseDown();
  const int steps = 12;
  bool moved = true;
  for (int i = 1; i <= steps && moved; ++i)
    moved = VxMovePointer(wxPoint(from.x + (ATo.x - from.x) * i / steps, from.y + (ATo.y - from.y) * i / steps));
  sim.MouseUp();
  VxRunPendingEvents();
  if (!moved) return false;
  return true;
}
