// A window manager beside the X server for GUI tests where menus, focus or
// window placement matter, as on every desktop: include this header in one
// source file of a test program (after VxGuiTestMain.h). Before the first
// test it starts openbox on the test's display and waits until openbox
// manages the screen; a manager that cannot start fails every test. After
// the last test it ends the manager it started.
//
// Under a window manager a top-level window is framed: its place on the
// screen (GetScreenPosition) is that of its client area, the frame's
// decorations lie around it.
#pragma once
#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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
        10000);
    ASSERT_TRUE(running && FPid > 0 && VxWindowManagerRunning())
        << "openbox could not start on the test's display (is it installed?)";
    VxRunPendingEvents(100);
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
