// Helpers of the file list model tests: running an outside program, and the
// user-interface side of the call-after seam as a queue the test drains.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "FileListViewModel.h"

namespace fltest {

// Runs a shell command; a failing or missing program fails the test. The
// output without its last line breaks.
inline std::string Shell(const std::string& ACmd) {
  std::string Out;
  FILE* P = popen((ACmd + " 2>/dev/null").c_str(), "r");
  if (!P) {
    ADD_FAILURE() << "cannot run " << ACmd;
    return Out;
  }
  char Buf[4096];
  size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, P)) > 0) Out.append(Buf, N);
  int Rc = pclose(P);
  EXPECT_EQ(Rc, 0) << ACmd;
  while (!Out.empty() && (Out.back() == '\n' || Out.back() == '\r')) Out.pop_back();
  return Out;
}

class TQueueCallAfter : public TFileListCallAfter {
 public:
  void Post(std::function<void()> AFunc) override {
    std::lock_guard<std::mutex> L(FMutex);
    FQueue.push_back(std::move(AFunc));
  }
  void Drain() {
    for (;;) {
      std::function<void()> F;
      {
        std::lock_guard<std::mutex> L(FMutex);
        if (FQueue.empty()) return;
        F = std::move(FQueue.front());
        FQueue.pop_front();
      }
      F();
    }
  }
  // Drains until APred holds; false after 30 s (a generous bound for a
  // loaded machine; the test fails then).
  bool DrainUntil(const std::function<bool()>& APred) {
    auto End = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < End) {
      Drain();
      if (APred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

 private:
  std::mutex FMutex;
  std::deque<std::function<void()>> FQueue;
};

// Holds a reader's worker as it begins one file (the model's
// OnWorkerReadsFile) until the test opens the gate. "The user-interface
// thread never waits for a reader" is shown by an order of events: each call
// of that thread returns while the worker is still held. A call that waits
// for the worker cannot return before the gate opens; the gate's hang guard
// opens it after a minute (far above any sound run, it measures nothing) and
// marks that, so such a call returns late and the test's check of the order
// fails with a message. A call that still does not return ends the program a
// minute later, with a message.
class TReaderGate {
 public:
  explicit TReaderGate(std::string APath) : FState(std::make_shared<TState>()) {
    FState->Path = std::move(APath);
    FGuard = std::thread([S = FState] {
      std::unique_lock<std::mutex> L(S->Mutex);
      if (S->Cond.wait_for(L, std::chrono::minutes(1), [&] { return S->Open; })) return;
      S->Open = S->OpenedByGuard = true;
      S->Cond.notify_all();
      std::fprintf(stderr, "hang guard: the reader held at %s was let go after a minute: a call of the "
                           "user-interface thread waited for it\n", S->Path.c_str());
      if (S->Cond.wait_for(L, std::chrono::minutes(1), [&] { return S->Done; })) return;
      std::fprintf(stderr, "hang guard: the test did not end a minute after its reader was let go; "
                           "a call of the user-interface thread hangs\n");
      std::_Exit(1);
    });
  }
  ~TReaderGate() {
    {
      std::lock_guard<std::mutex> L(FState->Mutex);
      FState->Open = FState->Done = true;
      FState->Cond.notify_all();
    }
    FGuard.join();
  }
  TReaderGate(const TReaderGate&) = delete;
  TReaderGate& operator=(const TReaderGate&) = delete;
  // For the model's OnWorkerReadsFile: holds the first worker that begins
  // the gate's file. It keeps the gate's state alive by itself.
  std::function<void(TFileListReaderKind, const std::string&)> Handler() const {
    return [S = FState](TFileListReaderKind, const std::string& APath) {
      std::unique_lock<std::mutex> L(S->Mutex);
      if (APath != S->Path || S->Held) return;
      S->Held = true;
      S->Cond.notify_all();
      S->Cond.wait(L, [&] { return S->Open; });
    };
  }
  // Waits until a worker is held at the gate; false after 30 s.
  bool WaitHeld() {
    std::unique_lock<std::mutex> L(FState->Mutex);
    return FState->Cond.wait_for(L, std::chrono::seconds(30), [&] { return FState->Held; });
  }
  // True while the worker is held and nobody has opened the gate: a call
  // that returned before this is seen true did not wait for the worker.
  bool StillHeld() const {
    std::lock_guard<std::mutex> L(FState->Mutex);
    return FState->Held && !FState->Open;
  }
  void Open() {
    std::lock_guard<std::mutex> L(FState->Mutex);
    FState->Open = true;
    FState->Cond.notify_all();
  }
  bool OpenedByGuard() const {
    std::lock_guard<std::mutex> L(FState->Mutex);
    return FState->OpenedByGuard;
  }

 private:
  struct TState {
    std::mutex Mutex;
    std::condition_variable Cond;
    std::string Path;
    bool Held = false, Open = false, OpenedByGuard = false, Done = false;
  };
  std::shared_ptr<TState> FState;
  std::thread FGuard;
};

}  // namespace fltest

// The model tests get the toolkit's defines too but do not link the toolkit:
// this part is compiled only after the GUI test main (which includes
// <wx/app.h>, the header of wxTheApp). A program that starts the toolkit
// itself (through RunApplication) defines VX_FILELIST_OWN_TOOLKIT_START and
// gets only the helpers above.
#if defined(__WXGTK__) && defined(wxTheApp) && !defined(VX_FILELIST_OWN_TOOLKIT_START)
// ---- GUI tests only: what a window on the screen must show ----------------
#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "../platform/VxGuiTestMain.h"

namespace fltest {

inline std::string WindowName(const wxWindow* AWindow) {
  std::string s = AWindow->GetClassInfo() ? wxString(AWindow->GetClassInfo()->GetClassName()).utf8_string() : "";
  const wxString label = AWindow->GetLabel();
  if (!label.empty()) s += " \"" + label.utf8_string() + "\"";
  if (!AWindow->GetName().empty()) s += " '" + AWindow->GetName().utf8_string() + "'";
  return s;
}

// Fails the test for every shown control of ATop (a top-level window) that
// lies outside the client area of its parent, and for every caption that
// does not fit its control (buttons, check boxes and radio buttons need their
// best size; a static text's widest line must fit). The top-level window
// itself must lie on the screen. Scrolled contents and the insides of lists,
// combo boxes and spin controls, and the places of a book's pages, are the
// toolkit's own and are not looked at.
// Returns the number of faults found.
inline int ExpectLaidOut(wxWindow* ATop, const std::string& AWhat) {
  int faults = 0;
  const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
  if (!screen.Contains(ATop->GetScreenRect())) {
    ++faults;
    ADD_FAILURE() << AWhat << ": the window lies partly off the screen";
  }
  const std::function<void(wxWindow*)> visit = [&](wxWindow* AParent) {
    const wxRect room(wxPoint(0, 0), AParent->GetClientSize());
    for (wxWindow* w : AParent->GetChildren()) {
      if (!w->IsShown() || w->IsTopLevel()) continue;
      wxRect r = w->GetRect();
      if (AParent->GetLayoutDirection() == wxLayout_RightToLeft) r.x = room.width - r.x - r.width;
      // A book places its pages below its tabs itself.
      const bool page = dynamic_cast<wxBookCtrlBase*>(AParent) != nullptr;
      if (!page && (r.x < -1 || r.y < -1 || r.GetRight() > room.GetRight() + 1 || r.GetBottom() > room.GetBottom() + 1)) {
        ++faults;
        ADD_FAILURE() << AWhat << ": " << WindowName(w) << " at " << r.x << "," << r.y << " " << r.width << "x"
                      << r.height << " lies outside " << WindowName(AParent) << " (" << room.width << "x"
                      << room.height << ")";
      }
      const wxString label = w->GetLabel();
      if (!label.empty()) {
        int need = 0;
        if (dynamic_cast<wxButton*>(w) || dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w)) {
          need = w->GetBestSize().x;
        } else if (dynamic_cast<wxStaticText*>(w)) {
          wxStringTokenizer lines(label, "\n");
          while (lines.HasMoreTokens()) need = std::max(need, w->GetTextExtent(lines.GetNextToken()).x);
        }
        if (need > w->GetSize().x + 1) {
          ++faults;
          ADD_FAILURE() << AWhat << ": the caption of " << WindowName(w) << " needs " << need << " pixels, it has "
                        << w->GetSize().x;
        }
      }
      if (dynamic_cast<wxListCtrl*>(w) || dynamic_cast<wxComboBox*>(w) || dynamic_cast<wxSpinCtrl*>(w) ||
          dynamic_cast<wxScrolledWindow*>(w))
        continue;
      visit(w);
    }
  };
  visit(ATop);
  return faults;
}

// ---- real input, through the one shared driver ----------------------------
// Each fails the test when its input cannot reach its control. A test file
// takes them (and Screenshot) with `using namespace fltest::input;`.
namespace input {

// A click at a point of the screen, on the control that shows there.
inline bool ClickAt(const wxPoint& AScreen) {
  wxWindow* w = wxFindWindowAtPoint(AScreen);
  if (!w) {
    ADD_FAILURE() << "click: no window of the program at " << AScreen.x << "," << AScreen.y;
    return false;
  }
  return VxClickAt(w, w->ScreenToClient(AScreen));
}
inline bool Click(const wxPoint& AScreen) { return ClickAt(AScreen); }
// A click in the middle of a control.
inline bool Click(wxWindow* AWindow) { return VxClickOn(AWindow); }
// A click on the mark of a check box or radio button (its leading end).
inline bool ClickMark(wxWindow* AWindow) {
  const wxSize s = AWindow->GetSize();
  const int x = AWindow->GetLayoutDirection() == wxLayout_RightToLeft ? s.x - 8 : 8;
  return ClickAt(AWindow->GetScreenPosition() + wxPoint(x, s.y / 2));
}
inline bool Key(int AKey, int AModifiers = wxMOD_NONE) { return VxPressKey(AKey, AModifiers); }
inline bool TypeText(const std::string& AText) { return VxTypeText(AText); }
inline bool FocusOn(wxWindow* AWindow) { return VxFocus(AWindow); }

// A picture of a window for a look by eye (VX_SCREENSHOT_DIR keeps it).
inline void Screenshot(wxWindow* AWindow, const std::string& AName) {
  static const std::string dir = VxScreenshotDir();
  EXPECT_TRUE(VxRaiseAndWait(AWindow)) << "screenshot " << AName << ": the window did not come to the front";
  AWindow->Refresh();
  VxPaintAndSync();
  const wxRect r = AWindow->GetScreenRect();
  const std::string file = dir + "/" + AName;
  std::remove(file.c_str());
  wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s", r.width, r.height, r.x, r.y,
                             wxString::FromUTF8(file)),
            wxEXEC_SYNC);
  FILE* f = std::fopen(file.c_str(), "rb");
  EXPECT_NE(f, nullptr) << "ImageMagick's import did not write " << file;
  if (f) std::fclose(f);
}

}  // namespace input
}  // namespace fltest
#endif
