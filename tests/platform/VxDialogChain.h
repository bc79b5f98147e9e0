// A user's way through dialogs that follow one another (a file chooser, then
// the box that reports how the load went; a question, then the next one),
// typed with real keys from a thread of its own while the test's thread sits
// in the program's modal loops. Each step waits until a window that was not
// there before is the active one (the window manager gave it the focus) and
// is shown with the X server's keyboard focus in it,
// notes which window it stands over (WM_TRANSIENT_FOR) and whether the
// window AOver then stands in front of ABehind, and types the step's keys
// into it at once; the next step starts as soon as they are typed. So the
// program gets no pause between the dialogs that a user's Return would not
// give it: the test runs no events of its own in between.
//
//   VxDialogChain chain(settingsX, mainX, {VxDialogChain::TypeLocation("/usr/bin/ls"), {"key:Return"}});
//   ASSERT_TRUE(VxClickOn(button));
//   ASSERT_TRUE(VxWaitFor([&] { return chain.Done(); }, 120000));
//   EXPECT_EQ(chain.Result(1).TransientFor, settingsX);
//
// A step's window that keeps the focus after its keys (GTK's file chooser,
// busy with the path just typed, sometimes lets the Return after it go by)
// gets the step's last key once more, as a user presses Return again when
// nothing happens. A step whose window does not come, or a chain that leaves
// a dialog open, ends the program's modal dialogs from the event loop
// (Failure() says why), so a failing test ends instead of hanging in a modal
// loop. Key steps as in VxDialogDriver: "key:<xdotool keys>", "type:<text>".
#pragma once
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "VxGuiTestMain.h"

class VxDialogChain {
 public:
  using TSteps = std::vector<std::string>;
  struct TResult {
    unsigned long Window = 0;        // the step's window
    unsigned long TransientFor = 0;  // the window it stands over, 0 for none
    bool OverInFront = false;        // AOver stood in front of ABehind then
    std::string Title;               // its title (xprop's _NET_WM_NAME line)
  };

  // Open dialogs: Ctrl+L opens the location field; the path, then Enter.
  static TSteps TypeLocation(const std::string& APath) { return {"key:ctrl+l", "type:" + APath, "key:Return"}; }
  // Save dialogs: the name field has the focus; its text is replaced.
  static TSteps TypeSaveName(const std::string& APath) { return {"key:ctrl+a", "type:" + APath, "key:Return"}; }

  // AOver and ABehind: X windows of the program (the window the dialogs
  // should stand over, the one it should stand in front of); both count as
  // known, as every window of an earlier step does.
  //
  // The window that is active now counts as known too. It is read here, in
  // the test's thread, before the test's click: read by the chain's own
  // thread, on a busy machine its first answer came after the click, when
  // the first dialog already was the active window; the dialog then counted
  // as known, and the chain waited for another one that never came.
  VxDialogChain(unsigned long AOver, unsigned long ABehind, std::vector<TSteps> ASteps)
      : FOver(AOver), FBehind(ABehind), FActiveBefore(VxXActiveWindow()), FSteps(std::move(ASteps)) {
    FThread = std::thread([this] { Run(); });
  }
  ~VxDialogChain() {
    if (FThread.joinable()) FThread.join();
  }
  VxDialogChain(const VxDialogChain&) = delete;
  VxDialogChain& operator=(const VxDialogChain&) = delete;

  bool Done() const { return FDone; }
  // Every step found its window and typed its keys, and the last window
  // closed.
  bool Ok() {
    if (FThread.joinable()) FThread.join();
    return FOk;
  }
  std::string Failure() {
    if (FThread.joinable()) FThread.join();
    return FFailure;
  }
  size_t Count() {
    if (FThread.joinable()) FThread.join();
    return FResults.size();
  }
  TResult Result(size_t AStep) {
    if (FThread.joinable()) FThread.join();
    return AStep < FResults.size() ? FResults[AStep] : TResult{};
  }

 private:
  static std::string Quote(const std::string& AText) {
    std::string q = "'";
    for (const char c : AText) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  static std::string Output(const std::string& ACommand) {
    std::string out;
    if (FILE* p = popen(ACommand.c_str(), "r")) {
      char buf[512];
      while (fgets(buf, sizeof buf, p)) out += buf;
      pclose(p);
    }
    return out;
  }
  // The window ids of an xprop line ("NAME(WINDOW): window id # 0x1, 0x2").
  static std::vector<unsigned long> Windows(const std::string& ALine) {
    std::vector<unsigned long> ids;
    const size_t hash = ALine.find('#');
    if (hash == std::string::npos) return ids;
    const char* p = ALine.c_str() + hash + 1;
    while (*p) {
      char* end = nullptr;
      const unsigned long v = std::strtoul(p, &end, 16);
      if (end == p) {
        ++p;
        continue;
      }
      ids.push_back(v);
      p = end;
    }
    return ids;
  }
  static unsigned long ActiveWindow() {
    const std::vector<unsigned long> ids = Windows(Output("xprop -root _NET_ACTIVE_WINDOW 2>/dev/null"));
    return ids.empty() ? 0 : ids[0];
  }
  static unsigned long TransientForOf(unsigned long AWindow) {
    const std::vector<unsigned long> ids =
        Windows(Output("xprop -id " + std::to_string(AWindow) + " WM_TRANSIENT_FOR 2>/dev/null"));
    return ids.empty() ? 0 : ids[0];
  }
  // AFront after ABehind in the window manager's stacking order (bottom first).
  static bool StackedInFront(unsigned long AFront, unsigned long ABehind) {
    const std::vector<unsigned long> order = Windows(Output("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null"));
    int front = -1, behind = -1;
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i] == AFront) front = static_cast<int>(i);
      if (order[i] == ABehind) behind = static_cast<int>(i);
    }
    return front >= 0 && behind >= 0 && front > behind;
  }
  // AWindow is shown on the screen. A query that gave no answer (the X
  // server or the process table too busy to run it) counts as shown: only
  // the X server's word that the window is gone or not viewable counts as
  // closed, so that a missed answer does not pass for the keys' effect.
  static bool Shown(unsigned long AWindow) {
    const std::string info = Output("xwininfo -id " + std::to_string(AWindow) + " 2>&1");
    if (info.find("IsViewable") != std::string::npos) return true;
    return info.find("No such window") == std::string::npos && info.find("BadWindow") == std::string::npos &&
           info.find("Map State:") == std::string::npos;
  }
  // The window that holds the keyboard focus, as the X server delivers the
  // keys (the client window around the focused one, as xdotool reports it).
  static unsigned long FocusWindow() {
    const std::string out = Output("xdotool getwindowfocus 2>/dev/null");
    return out.empty() ? 0 : std::strtoul(out.c_str(), nullptr, 10);
  }
  // AWindow is ready for a user's keys: the window manager made it the
  // active one, the X server shows it and sends the keys to it.
  static bool Ready(unsigned long AWindow) {
    const std::string info = Output("xwininfo -id " + std::to_string(AWindow) + " 2>/dev/null");
    return ActiveWindow() == AWindow && FocusWindow() == AWindow && info.find("IsViewable") != std::string::npos;
  }
  static void Sh(const std::string& ACommand) {
    if (std::system(ACommand.c_str()) != 0) {
      // The keys are checked by their effect: the next step's window.
    }
  }
  static void Send(const std::string& AStep) {
    if (AStep.rfind("key:", 0) == 0)
      Sh("xdotool key --clearmodifiers --delay 30 " + Quote(AStep.substr(4)) + " >/dev/null 2>&1");
    else if (AStep.rfind("type:", 0) == 0)
      Sh("xdotool type --clearmodifiers --delay 8 " + Quote(AStep.substr(5)) + " >/dev/null 2>&1");
  }
  // AWindow took its keys: it closed, or another window has the focus.
  static bool Left(unsigned long AWindow) {
    const unsigned long a = ActiveWindow();
    return (a && a != AWindow) || !Shown(AWindow);
  }

  void Run() {
    std::set<unsigned long> known{FOver, FBehind, FActiveBefore};
    using clock = std::chrono::steady_clock;
    for (size_t i = 0; i < FSteps.size() && FFailure.empty(); ++i) {
      // The step's window: the next one the window manager makes active.
      unsigned long w = 0;
      const auto end = clock::now() + std::chrono::seconds(30);
      while (clock::now() < end) {
        const unsigned long a = ActiveWindow();
        if (a && !known.count(a)) {
          w = a;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (!w) {
        // Which windows the window manager shows now, for the message: a
        // new one that is shown but was not given the focus differs from
        // none at all.
        std::string shown;
        for (const unsigned long c : Windows(Output("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null")))
          shown += (shown.empty() ? "" : ", ") + std::to_string(c) + (known.count(c) ? "" : " (new)");
        // The previous step's window still shown means its keys were not
        // taken; gone, the program did not bring up the next one.
        const std::string before =
            i == 0 ? std::string()
                   : "; step " + std::to_string(i - 1) + "'s window " + std::to_string(FResults.back().Window) +
                         (Shown(FResults.back().Window) ? " is still shown" : " is closed");
        FFailure = "step " + std::to_string(i) + ": no new window became active in 30 s (active: " +
                   std::to_string(ActiveWindow()) + ", focus: " + std::to_string(FocusWindow()) +
                   "; shown, bottom first: " + shown + before + ")";
        break;
      }
      known.insert(w);
      // The keys go out once the window shows and holds the keyboard focus:
      // the window manager names the active window as it hands over the
      // focus, and keys typed into a window before the X server maps it or
      // sends it the keys go to the window behind it.
      const auto ready_end = clock::now() + std::chrono::seconds(30);
      while (clock::now() < ready_end && !Ready(w)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (!Ready(w)) {
        FFailure = "step " + std::to_string(i) + ": window " + std::to_string(w) +
                   " became active but did not show with the keyboard focus in 30 s (active: " +
                   std::to_string(ActiveWindow()) + ", focus: " + std::to_string(FocusWindow()) + ")";
        break;
      }
      TResult r;
      r.Window = w;
      r.TransientFor = TransientForOf(w);
      r.OverInFront = StackedInFront(FOver, FBehind);
      r.Title = Output("LC_ALL=C.UTF-8 xprop -id " + std::to_string(w) + " _NET_WM_NAME 2>/dev/null");
      FResults.push_back(r);
      // For a look by eye: the screen as the step's window waits.
      if (const char* dir = std::getenv("VX_SCREENSHOT_DIR"); dir && *dir)
        Sh("import -window root " + Quote(std::string(dir) + "/vx_chain_" + std::to_string(++FShots) + ".png") +
           " >/dev/null 2>&1");
      for (const std::string& step : FSteps[i]) Send(step);
      // The keys' effect. A window that still has the focus well after its
      // keys did not take the last one: it is pressed again, once (a key
      // typed twice into a window that was only slow is harmless: the
      // second finds the window gone or answers it again).
      auto until = clock::now() + std::chrono::seconds(15);
      while (clock::now() < until && !Left(w)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (!Left(w) && !FSteps[i].empty() && FSteps[i].back().rfind("key:", 0) == 0) {
        std::fprintf(stderr, "dialog chain: step %zu's window kept the focus 15 s after its keys; %s again\n", i,
                     FSteps[i].back().substr(4).c_str());
        Send(FSteps[i].back());
      }
    }
    // The last window closes on its keys.
    if (FFailure.empty() && !FResults.empty()) {
      const unsigned long last = FResults.back().Window;
      const auto end = clock::now() + std::chrono::seconds(30);
      while (clock::now() < end && Shown(last)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (Shown(last)) FFailure = "the last window stayed open";
    }
    FOk = FFailure.empty();
    // The open modal dialogs are asked for: the toolkit's file choosers are
    // not among its top-level windows, and a chooser left open held the test
    // in its modal loop until the test command's time limit.
    if (!FOk && wxTheApp)
      wxTheApp->CallAfter([] {
        for (wxDialog* d : VxOpenModalDialogs()) VxEndModalDialog(d);
      });
    FDone = true;
  }

  unsigned long FOver, FBehind, FActiveBefore;
  std::vector<TSteps> FSteps;
  std::thread FThread;
  std::atomic<bool> FDone{false};
  bool FOk = false;
  std::string FFailure;
  std::vector<TResult> FResults;
  static inline int FShots = 0;
};
