// Waits for the effects GUI tests look at. Each returns as soon as its
// effect is there and gives up after 30 s (a loaded machine may take that
// long); a caller asserts on the result where the effect must come.
//
//   VxClickable(w)           a click in the middle of w would reach it now
//   VxWaitClickable(w)       ... waits until it would
//   VxXShown(top)            the X server shows the top-level window top
//   VxSizeApplied(top)       the size the program gave top is the one the
//                            X server and the toolkit have laid it out in
//   VxWaitShownTopLevel(n)   the shown top-level window named n, once it is
//                            mapped (nullptr when none came)
//   VxWaitGone(w)            the top-level window w was closed or hidden
//   VxScreenWhen(p)          the screen, once p holds for it
//   VxWaitForDraw(w)         the toolkit has drawn w anew
//   VxPaintCount n(w)        counts w's paints from now on (n.Count())
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxX11.h"
#include "VxServices.h"

// True when AWindow is shown, the toolkit has mapped it, and the X server
// shows its top-level window at its middle: a real click there reaches it.
// A window just shown, or a control on a page just chosen, is mapped some
// events later.
inline bool VxClickable(wxWindow* AWindow) {
  if (!AWindow || AWindow->IsBeingDeleted() || !AWindow->IsShownOnScreen()) return false;
  int x = 0, y = 0, w = 0, h = 0;
  if (!VxWidgetScreenRect(AWindow->GetHandle(), x, y, w, h) || w <= 0 || h <= 0) return false;
  wxWindow* top = wxGetTopLevelParent(AWindow);
  if (!top) return false;
  const wxRect r = VxScreenRectOf(AWindow);
  const wxPoint middle(r.x + r.width / 2, r.y + r.height / 2);
  const unsigned long frame = VxXFrameOf(VxXWindowOf(top->GetHandle()));
  return frame != 0 && VxTopLevelXWindowAt(middle.x, middle.y) == frame;
}

// True when the X server shows the top-level window AWindow (its frame
// beside a window manager) on the screen: it has been mapped, not only asked
// to be.
inline bool VxXShown(wxWindow* AWindow) {
  if (!AWindow || !AWindow->GetHandle()) return false;
  const unsigned long frame = VxXFrameOf(VxXWindowOf(AWindow->GetHandle()));
  if (frame == 0) return false;
  const std::vector<unsigned long> shown = VxXStackingOrder();
  return std::find(shown.begin(), shown.end(), frame) != shown.end();
}

// True when the size the program last gave the top-level window ATop (its
// client area; it has no menu bar) is the size of its X window and the size
// the toolkit has laid it out in: a window resized (by the program, or
// growing to a page) takes its new size some events later.
inline bool VxSizeApplied(wxWindow* ATop) {
  if (!ATop || !ATop->GetHandle()) return false;
  int x = 0, y = 0, w = 0, h = 0, xx = 0, xy = 0, xw = 0, xh = 0;
  if (!VxWidgetScreenRect(ATop->GetHandle(), x, y, w, h)) return false;
  if (!VxXWindowRect(VxXWindowOf(ATop->GetHandle()), xx, xy, xw, xh)) return false;
  const wxSize client = ATop->GetClientSize();
  return w == client.x && h == client.y && xw == w && xh == h;
}

inline bool VxWaitClickable(wxWindow* AWindow, int ATimeoutMs = 30000) {
  return VxWaitFor([AWindow] { return VxClickable(AWindow); }, ATimeoutMs);
}

// The shown top-level window named AName (the last one opened when there
// are several), once the toolkit has mapped it; nullptr when none is shown
// within the bound.
inline wxWindow* VxWaitShownTopLevel(const wxString& AName, int ATimeoutMs = 30000) {
  wxWindow* found = nullptr;
  VxWaitFor(
      [&] {
        found = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
          if (w->GetName() == AName && w->IsShown() && !w->IsBeingDeleted()) found = w;
        return found && VxXShown(found);
      },
      ATimeoutMs);
  return found && VxXShown(found) ? found : nullptr;
}

// True once the top-level window AWindow is no longer among the program's
// shown windows (closed, destroyed or hidden).
inline bool VxWaitGone(wxWindow* AWindow, int ATimeoutMs = 30000) {
  return VxWaitFor(
      [AWindow] {
        for (wxWindow* w : wxTopLevelWindows)
          if (w == AWindow) return !w->IsShown() || w->IsBeingDeleted();
        return true;
      },
      ATimeoutMs);
}

// The whole screen once AShown holds for it: the toolkit paints a change
// some events after it was made, so the screen is read again until the
// picture shows it (up to 30 s; the last picture read otherwise).
inline wxImage VxScreenWhen(const std::function<bool(const wxImage&)>& AShown, int ATimeoutMs = 30000) {
  wxImage screen;
  VxWaitFor(
      [&] {
        screen = VxGrabScreen();
        return screen.IsOk() && AShown(screen);
      },
      ATimeoutMs);
  return screen;
}

// Waits until the toolkit has drawn AWindow (and what lies in it) anew,
// asked for here: what the screen shows of it then is its present state,
// also of a native control that draws itself (a caret, typed text) without
// telling the program. False when no drawing came within the bound.
inline bool VxWaitForDraw(wxWindow* AWindow, int ATimeoutMs = 30000) {
  using P = void*;
  static const auto connect =
      ToolkitFunction<unsigned long (*)(P, const char*, P, P, P, int)>("g_signal_connect_data");
  static const auto disconnect = ToolkitFunction<void (*)(P, unsigned long)>("g_signal_handler_disconnect");
  static const auto queueDraw = ToolkitFunction<void (*)(P)>("gtk_widget_queue_draw");
  if (!AWindow || !AWindow->GetHandle() || !connect || !disconnect || !queueDraw) return false;
  int draws = 0;
  struct TDrawn {
    static int Handler(P, P, P AData) {
      ++*static_cast<int*>(AData);
      return 0;  // the drawing goes on
    }
  };
  const unsigned long id = connect(AWindow->GetHandle(), "draw", reinterpret_cast<P>(&TDrawn::Handler), &draws,
                                   nullptr, 1 /* after the widget's own drawing */);
  queueDraw(AWindow->GetHandle());
  const bool drawn = VxWaitFor([&] { return draws > 0; }, ATimeoutMs);
  disconnect(AWindow->GetHandle(), id);
  return drawn;
}

// Counts the paints of AWindow while it lives: a test that reads the screen
// after a change waits until the window has painted once since.
class VxPaintCount {
 public:
  explicit VxPaintCount(wxWindow* AWindow) : FWindow(AWindow) {
    FWindow->Bind(wxEVT_PAINT, &VxPaintCount::OnPaint, this);
  }
  ~VxPaintCount() { FWindow->Unbind(wxEVT_PAINT, &VxPaintCount::OnPaint, this); }
  VxPaintCount(const VxPaintCount&) = delete;
  VxPaintCount& operator=(const VxPaintCount&) = delete;
  int Count() const { return FCount; }
  // Waits until AWindow has painted again (Refresh asks for it).
  bool WaitForPaint(int ATimeoutMs = 30000) {
    const int before = FCount;
    FWindow->Refresh();
    return VxWaitFor([&] { return FCount > before; }, ATimeoutMs);
  }

 private:
  void OnPaint(wxPaintEvent& AEvent) {
    ++FCount;
    AEvent.Skip();
  }
  wxWindow* FWindow;
  int FCount = 0;
};
