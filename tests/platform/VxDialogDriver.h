// Drives a real GTK file dialog with real key presses (xdotool through the
// X server's test extension) while the test's own thread sits in the
// dialog's modal loop. Start the driver, then show the dialog; Join() waits
// for the driver and tells whether it found the dialog and typed everything.
//
//   VxDialogDriver drive("Load File", VxDialogDriver::TypeLocation("/tmp/a"));
//   bool chosen = od.Execute();
//   EXPECT_TRUE(drive.Join());
//
// A dialog that the keys did not close is ended from the event loop, so a
// failing test ends instead of hanging in the modal loop. The driver's waits
// are measured by the clock and end well within the time after which the
// modal-dialog guard (VxModalDialogLimitMs) would end the dialog: on a busy
// machine each turn of a wait takes much longer than its pause, and a wait
// counted in turns outlasted the guard, which then ended the dialog before
// the driver's second try or its own cancel.
//
// A step may also read a property of the dialog's window from the X server
// (what the toolkit asked of the window manager), e.g. "read:_MOTIF_WM_HINTS";
// Read() gives xprop's line for it after Join().
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "VxGuiTestMain.h"

class VxDialogDriver {
 public:
  // The key steps: "key:<keys>" presses a key combination (xdotool names,
  // e.g. "ctrl+l", "Return"), "type:<text>" types text; "read:<property>"
  // reads a window property.
  using TSteps = std::vector<std::string>;

  // Open dialogs: Ctrl+L opens the location field; the path, then Enter.
  static TSteps TypeLocation(const std::string& APath) { return {"key:ctrl+l", "type:" + APath, "key:Return"}; }
  // Save dialogs: the name field has the focus; its text is replaced.
  static TSteps TypeSaveName(const std::string& APath) { return {"key:ctrl+a", "type:" + APath, "key:Return"}; }
  static TSteps Cancel() { return {"key:Escape"}; }

  VxDialogDriver(const std::string& ATitle, TSteps ASteps) {
    FThread = std::thread([this, ATitle, steps = std::move(ASteps)] { FOk = Run(ATitle, steps); });
  }
  ~VxDialogDriver() {
    if (FThread.joinable()) FThread.join();
  }
  bool Join() {
    if (FThread.joinable()) FThread.join();
    return FOk;
  }
  // What a "read:" step read (xprop's line), "" when it did not run.
  std::string Read(const std::string& AProperty) const {
    auto it = FRead.find(AProperty);
    return it == FRead.end() ? std::string() : it->second;
  }

 private:
  static std::string Quote(const std::string& AText) {
    std::string q = "'";
    for (const char c : AText) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  static bool Sh(const std::string& ACommand) { return std::system(ACommand.c_str()) == 0; }

  static std::string Output(const std::string& ACommand) {
    std::string out;
    if (FILE* p = popen(ACommand.c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, p)) out += buf;
      pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }

  static std::string FindWindow(const std::string& ATitle) {
    const std::string find =
        "xdotool search --onlyvisible --name " + Quote("^" + ATitle + "$") + " 2>/dev/null | head -n 1";
    std::string id;
    if (FILE* p = popen(find.c_str(), "r")) {
      char buf[64] = {};
      if (fgets(buf, sizeof buf, p)) id = buf;
      pclose(p);
    }
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
  }

  // The window that holds the keyboard focus (the client window around the
  // focused one, as xdotool reports it).
  static std::string FocusWindow() { return Output("xdotool getwindowfocus 2>/dev/null"); }
  // Keys go where the X server has the focus: a window of the program that
  // took it back after the dialog got it (a raise of the window behind it
  // that the program carries out late) would get the dialog's keys. The
  // focus is given back to the dialog, as a user clicks into it, and the
  // step waits until the X server has it there.
  static void KeepFocusOn(const std::string& AId) {
    if (FocusWindow() == AId) return;
    std::fprintf(stderr, "dialog driver: the keyboard focus left the dialog (now %s); given back\n",
                 FocusWindow().c_str());
    Focus(AId);
  }
  // Gives the keyboard focus to the window AId and waits until the X server
  // has it there, for a few seconds at most: xdotool's own wait for it has
  // no end, and a program that takes the focus back at once would hold the
  // driver in it.
  static void Focus(const std::string& AId) {
    const long ms = std::max(1000, VxModalDialogLimitMs / 12);
    Sh("timeout " + std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " xdotool windowfocus --sync " +
       AId + " >/dev/null 2>&1");
  }

  bool Run(const std::string& ATitle, const TSteps& ASteps) {
    // The driver's waits are bounded by the clock, within the guard's limit
    // (VxModalDialogLimitMs): the window is looked for as long as that
    // limit, since the guard's time starts only with the dialog; from the
    // moment the window is found, each of the two tries waits for it to
    // close until the end of its third of the limit, and the last third is
    // left to the driver's own cancel.
    using clock = std::chrono::steady_clock;
    const auto third = std::chrono::milliseconds(VxModalDialogLimitMs / 3);
    // The dialog's window, found by its exact title.
    std::string id;
    for (const clock::time_point end = clock::now() + 3 * third; id.empty() && clock::now() < end;) {
      id = FindWindow(ATitle);
      if (id.empty()) Sh("sleep 0.2");
    }
    const clock::time_point found = clock::now();
    bool ok = !id.empty();
    // Two tries: without a window manager the focus is given by hand, and
    // the dialog needs a moment to build its widgets before it takes keys.
    for (int attempt = 0; ok && attempt < 2; ++attempt) {
      if (attempt > 0 && FindWindow(ATitle).empty()) break;
      const clock::time_point end = found + third * (1 + attempt);
      Focus(id);
      Sh("sleep 0.4");
      for (const std::string& step : ASteps) {
        if (clock::now() >= end) break;
        if (step.rfind("read:", 0) != 0) KeepFocusOn(id);
        if (step.rfind("key:", 0) == 0)
          Sh("xdotool key --clearmodifiers --delay 40 " + Quote(step.substr(4)) + " >/dev/null 2>&1");
        else if (step.rfind("type:", 0) == 0)
          Sh("xdotool type --clearmodifiers --delay 8 " + Quote(step.substr(5)) + " >/dev/null 2>&1");
        else if (step.rfind("read:", 0) == 0)
          FRead[step.substr(5)] = Output("xprop -id " + id + " " + Quote(step.substr(5)) + " 2>&1");
        Sh("sleep 0.25");
      }
      // The program may be busy right after the dialog closed (saving) and
      // unmap the window only when it is back in its event loop.
      do {
        if (FindWindow(ATitle).empty()) return true;
        Sh("sleep 0.2");
      } while (clock::now() < end);
    }
    // The keys went astray: the dialog is cancelled with Escape, as a user
    // would, and ended from the event loop as well, so that the test goes on
    // (and fails) instead of hanging in the modal loop.
    if (!id.empty() && !FindWindow(ATitle).empty()) {
      Focus(id);
      Sh("xdotool key --clearmodifiers Escape >/dev/null 2>&1");
    }
    // (The toolkit's file choosers are not among its top-level windows: the
    // open modal dialogs are asked for.)
    if (wxTheApp)
      wxTheApp->CallAfter([] {
        for (wxDialog* d : VxOpenModalDialogs()) VxEndModalDialog(d);
      });
    return false;
  }

  std::thread FThread;
  bool FOk = false;
  std::map<std::string, std::string> FRead;
};
