// Real input for GUI tests: mouse clicks on a control's place on the screen
// and key presses into the focused control, sent through the X server's test
// extension (XTest) exactly as a user's devices would send them.
//
// Every helper checks that its input can reach its target before sending it
// and fails the running test (ADD_FAILURE) when it cannot: a click whose
// point is not on the control (hidden, covered by another of our windows,
// off the screen), a key press while the focus is not where the test says it
// must be. They return false then, so a test may stop early; it fails either
// way. A click, a wheel notch or the start of a drag follows its control
// when the window moves while the pointer goes there, and fails the test
// when its press still landed beside it.
//
//   VxClickOn(button);                       left click in the middle
//   VxClickAt(list, {12, 40}, wxMOD_CONTROL); Ctrl+click at a client point
//   VxDoubleClickAt(list, {30, 40});
//   VxRightClickOn(memo);
//   VxFocus(edit);                           give the focus, check it is there
//   VxTypeInto(edit, "abc");                 focus, then type (any Unicode text)
//   VxReplaceTextIn(edit, "abc");            focus, Ctrl+A, type over the text
//   VxPressKey(WXK_DELETE, wxMOD_CONTROL, memo);  the focus must be in memo
//   VxScreenRectOf(control)                  where the screen shows it
//   VxClickTab(book, 1), VxTabScreenRect(book, 1)  a page control's tab
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "VxApplication.h"
#include "VxX11.h"

// Where the screen shows AWindow. A window that reads right to left, or
// lies in a parent that does, is shown mirrored, and the toolkit's own
// screen place of it is its mirrored left edge: the place is taken from the
// widget then.
inline wxRect VxScreenRectOf(wxWindow* AWindow) {
  const wxWindow* parent = AWindow->IsTopLevel() ? nullptr : AWindow->GetParent();
  if (parent && (parent->GetLayoutDirection() == wxLayout_RightToLeft ||
                 AWindow->GetLayoutDirection() == wxLayout_RightToLeft)) {
    int x = 0, y = 0, w = 0, h = 0;
    if (VxWidgetScreenRect(AWindow->GetHandle(), x, y, w, h)) return wxRect(x, y, w, h);
  }
  return AWindow->GetScreenRect();
}

namespace vx_input_detail {

inline void Pump(int AMilliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMilliseconds);
  do {
    ProcessMessages();
    if (AMilliseconds > 0) wxMilliSleep(2);
  } while (std::chrono::steady_clock::now() < end);
}

// A double click of the wx button AButton where the pointer is, both clicks
// sent at once (see VxXDoubleClick).
inline void DoubleClick(int AButton = wxMOUSE_BTN_LEFT) {
  VxXDoubleClick(AButton == wxMOUSE_BTN_RIGHT ? 3 : AButton == wxMOUSE_BTN_MIDDLE ? 2 : 1);
}

inline std::string Describe(const wxWindow* AWindow) {
  if (!AWindow) return "(none)";
  std::string s = AWindow->GetClassInfo() ? wxString(AWindow->GetClassInfo()->GetClassName()).utf8_string() : "window";
  const std::string name = AWindow->GetName().utf8_string();
  if (!name.empty()) s += " '" + name + "'";
  return s;
}

inline bool IsSelfOrChild(const wxWindow* AWindow, const wxWindow* AOf) {
  for (const wxWindow* w = AWindow; w; w = w->GetParent())
    if (w == AOf) return true;
  return false;
}

// A window that was just shown, resized or laid out again reaches its place
// on the screen a few events later: wait until two looks agree.
inline wxRect SettledScreenRect(wxWindow* AWindow) {
  wxRect r = VxScreenRectOf(AWindow);
  for (int i = 0; i < 25; ++i) {
    Pump(40);
    const wxRect now = VxScreenRectOf(AWindow);
    if (now == r) break;
    r = now;
  }
  return r;
}

// The innermost shown child of AWindow (AWindow itself when none) whose
// place on the screen holds APoint; later children lie over earlier ones.
inline wxWindow* ChildAt(wxWindow* AWindow, wxPoint APoint) {
  const wxWindowList& children = AWindow->GetChildren();
  for (auto node = children.GetLast(); node; node = node->GetPrevious()) {
    wxWindow* c = node->GetData();
    if (!c->IsTopLevel() && c->IsShown() && VxScreenRectOf(c).Contains(APoint)) return ChildAt(c, APoint);
  }
  return AWindow;
}

// Waits until the program has read ACount more key or button releases
// than ABefore (VxInputReleasesSeen): the input has arrived, however long
// the X server took on a loaded machine; a release that never comes (a key
// the window manager takes for itself) ends the wait after 30 s.
inline void WaitForReleases(unsigned long ABefore, unsigned long ACount) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (VxInputReleasesSeen() < ABefore + ACount && std::chrono::steady_clock::now() < end) Pump(2);
}

// Called by VxClickAtScreen after its last look at the control, right
// before the press: a test of the driver moves the window there, as only
// another X client (a window manager) could.
inline std::function<void()>& BeforePress() {
  static std::function<void()> hook;
  return hook;
}

// The keys held for a click with modifiers.
inline void Modifiers(wxUIActionSimulator& ASim, int AModifiers, bool ADown) {
  const int keys[] = {WXK_CONTROL, WXK_SHIFT, WXK_ALT};
  const int mods[] = {wxMOD_CONTROL, wxMOD_SHIFT, wxMOD_ALT};
  for (int i = 0; i < 3; ++i)
    if (AModifiers & mods[i]) {
      if (ADown)
        ASim.KeyDown(keys[i]);
      else
        ASim.KeyUp(keys[i]);
    }
}

}  // namespace vx_input_detail

// Checks that a click at the screen point AScreen lands on AWindow (or one of
// its children); fails the test and gives false otherwise.
inline bool VxScreenClickTarget(wxWindow* AWindow, wxPoint AScreen) {
  using namespace vx_input_detail;
  if (!AWindow) {
    ADD_FAILURE() << "click: no window";
    return false;
  }
  if (!AWindow->IsShownOnScreen()) {
    ADD_FAILURE() << "click: " << Describe(AWindow) << " is not shown on the screen";
    return false;
  }
  const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
  if (!screen.Contains(AScreen)) {
    ADD_FAILURE() << "click: the point (" << AScreen.x << "," << AScreen.y << ") of " << Describe(AWindow)
                  << " lies off the screen";
    return false;
  }
  // The X server's stacking order tells which top-level window shows the
  // point (another of the program's windows may lie over the control's).
  wxWindow* top = wxGetTopLevelParent(AWindow);
  const unsigned long shown = VxTopLevelXWindowAt(AScreen.x, AScreen.y);
  // (Under a window manager the server shows the manager's frame around it.)
  if (!top || shown != VxXFrameOf(VxXWindowOf(top->GetHandle()))) {
    wxWindow* over = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (VxXFrameOf(VxXWindowOf(w->GetHandle())) == shown) over = w;
    ADD_FAILURE() << "click: the point (" << AScreen.x << "," << AScreen.y << ") of " << Describe(AWindow)
                  << " is covered by " << (over ? Describe(over) : std::string("a window not of this program"));
    return false;
  }
  wxWindow* hit = ChildAt(top, AScreen);
  if (!IsSelfOrChild(hit, AWindow)) {
    ADD_FAILURE() << "click: the point (" << AScreen.x << "," << AScreen.y << ") of " << Describe(AWindow)
                  << " shows " << Describe(hit) << ", not the control";
    return false;
  }
  return true;
}

// Checks that a click at the client point APoint of AWindow lands on AWindow
// (or one of its children) and returns the screen point; fails the test and
// gives false otherwise. (A window that reads right to left shows its client
// area mirrored: its client point maps to the mirrored screen point.)
inline bool VxClickTarget(wxWindow* AWindow, wxPoint APoint, wxPoint& AScreen) {
  if (!AWindow) {
    ADD_FAILURE() << "click: no window";
    return false;
  }
  if (AWindow->IsShownOnScreen()) vx_input_detail::SettledScreenRect(AWindow);
  AScreen = AWindow->ClientToScreen(APoint);
  return VxScreenClickTarget(AWindow, AScreen);
}

namespace vx_input_detail {

// Where the pointer stands on a control before a press: the screen point,
// and for judging the press afterwards, the control's top-level X window,
// the control's place and the point in that window's own coordinates.
struct TPointerOnControl {
  wxPoint Screen;
  unsigned long TopWindow = 0;
  bool Known = false;
  wxRect InTop;
  wxPoint PointInTop;
  unsigned long PressesBefore = 0;
};

// Moves the pointer onto the screen point AScreen, which must show AWindow,
// and confirms the control is still there; every press of the driver on a
// control (click, double click, wheel, the start of a drag) comes here
// first. AWhat names the action in failures.
//
// The window may move while the pointer goes there: the program's start-up
// centring, or a window manager's placement, moves a window just shown, and
// a press at the point checked before would land beside the control (on a
// neighbour, or on nothing). So the point goes with the control: once the
// pointer is there and the program has handled what came meanwhile, the
// control is looked up again, and when it moved, the point is taken to the
// same place on it, checked again and the pointer moves there again. The
// caller then presses at once: from the last look to the press nothing runs
// the program's events, so the program cannot move the window in between.
inline bool PointerOnto(wxUIActionSimulator& ASim, wxWindow* AWindow, wxPoint AScreen, const char* AWhat,
                        TPointerOnControl& AOn) {
  if (!VxScreenClickTarget(AWindow, AScreen)) return false;
  wxRect place = VxScreenRectOf(AWindow);
  const wxPoint onControl = AScreen - place.GetPosition();
  for (int move = 1;; ++move) {
    // The simulator runs the program's pending events after each move.
    ASim.MouseMove(AScreen);
    Pump(30);
    // The moves the program asked for meanwhile are done in the X server.
    VxSyncToolkitDisplay();
    const wxRect now = VxScreenRectOf(AWindow);
    if (now == place && wxGetMousePosition() == AScreen) break;
    if (move == 5) {
      ADD_FAILURE() << AWhat << ": " << Describe(AWindow) << " moved away each time the pointer came (last at "
                    << now.x << "," << now.y << "); no press was sent";
      return false;
    }
    place = now;
    AScreen = place.GetPosition() + onControl;
    if (!VxScreenClickTarget(AWindow, AScreen)) return false;
  }
  AOn.Screen = AScreen;
  // Where the control lies in its top-level X window, whose own coordinates
  // the press will carry.
  AOn.TopWindow = VxXWindowOf(wxGetTopLevelParent(AWindow)->GetHandle());
  int tx = 0, ty = 0, tw = 0, th = 0;
  AOn.Known = VxXWindowRect(AOn.TopWindow, tx, ty, tw, th);
  AOn.InTop = wxRect(place.x - tx, place.y - ty, place.width, place.height);
  AOn.PointInTop = AScreen - wxPoint(tx, ty);
  if (BeforePress()) BeforePress()();
  AOn.PressesBefore = VxButtonPressesSeen();
  return true;
}

// After the press: fails the test when the press went to the control's
// window beside the control (the window moved from under the pointer after
// the last look; a press that another window took, one that grabbed the
// pointer, is not judged here).
inline bool PressLandedOn(const TPointerOnControl& AOn, wxWindow* AWindow, const char* AWhat) {
  const VxXButtonPress press = VxLastButtonPress();
  if (AOn.Known && VxButtonPressesSeen() != AOn.PressesBefore && press.Window == AOn.TopWindow &&
      !AOn.InTop.Contains(press.X, press.Y)) {
    ADD_FAILURE() << AWhat << ": the press meant for (" << AOn.PointInTop.x << "," << AOn.PointInTop.y
                  << ") of the window of " << Describe(AWindow) << " reached it at (" << press.X << "," << press.Y
                  << "), beside the control: the window moved after the last look";
    return false;
  }
  return true;
}

}  // namespace vx_input_detail

// A real click at the screen point AScreen, which must show AWindow; the
// pointer follows the control when its window moves (PointerOnto). The
// click is sent once; the test fails when its press still reached its
// window beside the control.
inline bool VxClickAtScreen(wxWindow* AWindow, wxPoint AScreen, int AModifiers = wxMOD_NONE,
                            int AButton = wxMOUSE_BTN_LEFT, bool ADouble = false) {
  using namespace vx_input_detail;
  // The simulator runs the program's pending events when it is made.
  wxUIActionSimulator sim;
  TPointerOnControl on;
  if (!PointerOnto(sim, AWindow, AScreen, "click", on)) return false;
  const unsigned long before = VxInputReleasesSeen();
  Modifiers(sim, AModifiers, true);
  if (ADouble)
    DoubleClick(AButton);
  else
    sim.MouseClick(AButton);
  Modifiers(sim, AModifiers, false);
  WaitForReleases(before, ADouble ? 2 : 1);
  const bool landed = PressLandedOn(on, AWindow, "click");
  Pump(80);
  return landed;
}

// A real click at the client point APoint of AWindow, with modifier keys held.
inline bool VxClickAt(wxWindow* AWindow, wxPoint APoint, int AModifiers = wxMOD_NONE,
                      int AButton = wxMOUSE_BTN_LEFT, bool ADouble = false) {
  wxPoint screen;
  if (!VxClickTarget(AWindow, APoint, screen)) return false;
  return VxClickAtScreen(AWindow, screen, AModifiers, AButton, ADouble);
}

// A real left click in the middle of AWindow.
inline bool VxClickOn(wxWindow* AWindow, int AModifiers = wxMOD_NONE) {
  if (!AWindow) {
    ADD_FAILURE() << "click: no window";
    return false;
  }
  vx_input_detail::SettledScreenRect(AWindow);
  const wxSize s = AWindow->GetClientSize();
  return VxClickAt(AWindow, wxPoint(s.x / 2, s.y / 2), AModifiers);
}

inline bool VxRightClickOn(wxWindow* AWindow, wxPoint APoint = wxDefaultPosition) {
  if (APoint == wxDefaultPosition) {
    const wxSize s = AWindow ? AWindow->GetClientSize() : wxSize();
    APoint = wxPoint(s.x / 2, s.y / 2);
  }
  return VxClickAt(AWindow, APoint, wxMOD_NONE, wxMOUSE_BTN_RIGHT);
}

inline bool VxDoubleClickAt(wxWindow* AWindow, wxPoint APoint) {
  return VxClickAt(AWindow, APoint, wxMOD_NONE, wxMOUSE_BTN_LEFT, true);
}

// The place on the screen of the tab of page AIndex of ABook (empty when the
// tab is not shown): the tabs stand where the toolkit draws them, from the
// right in a page control that reads right to left.
inline wxRect VxTabScreenRect(wxNotebook* ABook, int AIndex) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!ABook || !VxWidgetScreenRect(VxNotebookTabWidget(ABook->GetHandle(), AIndex), x, y, w, h)) return {};
  return {x, y, w, h};
}

// A real click in the middle of the tab of page AIndex of ABook; fails the
// test when the tab cannot be found or the click does not select its page.
inline bool VxClickTab(wxNotebook* ABook, int AIndex) {
  using namespace vx_input_detail;
  if (!ABook || AIndex < 0 || AIndex >= static_cast<int>(ABook->GetPageCount())) {
    ADD_FAILURE() << "tab: no page " << AIndex;
    return false;
  }
  // A click that lands while the window is still being moved or sized (its
  // tab strip not yet where the toolkit reports it) selects nothing; the tab
  // is then found and clicked again. A second click on the tab of the page
  // already chosen changes nothing.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The first click is always made: a click on the tab of the page already
  // chosen still brings its window to the front.
  for (int attempt = 0; attempt < 3 && (attempt == 0 || ABook->GetSelection() != AIndex); ++attempt) {
    SettledScreenRect(ABook);
    const wxRect tab = VxTabScreenRect(ABook, AIndex);
    if (tab.IsEmpty()) {
      ADD_FAILURE() << "tab: the tab of page " << AIndex << " is not in the tab strip";
      return false;
    }
    if (!VxClickAtScreen(ABook, wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2))) return false;
    const auto attemptEnd = attempt == 2 ? end : std::min(end, std::chrono::steady_clock::now() + std::chrono::seconds(10));
    while (ABook->GetSelection() != AIndex && std::chrono::steady_clock::now() < attemptEnd) Pump(20);
  }
  if (ABook->GetSelection() == AIndex) return true;
  ADD_FAILURE() << "tab: the click on tab " << AIndex << " left page " << ABook->GetSelection() << " selected";
  return false;
}

// True when the keyboard focus is in AWindow or one of its children; fails
// the test otherwise.
inline bool VxExpectFocusIn(wxWindow* AWindow) {
  using namespace vx_input_detail;
  wxWindow* focus = nullptr;
  // Up to 30 seconds: on a loaded machine the window manager may take a
  // while to give the window back its activation (after another top-level
  // window closed), and the focus arrives only then; the wait ends as soon
  // as it is there.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    focus = wxWindow::FindFocus();
    if (IsSelfOrChild(focus, AWindow)) return true;
    if (std::chrono::steady_clock::now() >= end) break;
    Pump(20);
  }
  ADD_FAILURE() << "keys: the focus is in " << Describe(focus) << ", not in " << Describe(AWindow);
  return false;
}

// Gives AWindow the keyboard focus (raising its top-level window first, as a
// user's click on the window would) and checks that it arrived.
inline bool VxFocus(wxWindow* AWindow) {
  using namespace vx_input_detail;
  if (!AWindow || !AWindow->IsShownOnScreen()) {
    ADD_FAILURE() << "focus: " << Describe(AWindow) << " is not shown on the screen";
    return false;
  }
  if (wxWindow* top = wxGetTopLevelParent(AWindow)) top->Raise();
  AWindow->SetFocus();
  Pump(60);
  return VxExpectFocusIn(AWindow);
}

// Presses AKey (a wx key code or a character) with AModifiers. With
// AFocusIn given, the focus must be in that window first.
inline bool VxPressKey(int AKey, int AModifiers = wxMOD_NONE, wxWindow* AFocusIn = nullptr) {
  if (AFocusIn && !VxExpectFocusIn(AFocusIn)) return false;
  wxUIActionSimulator sim;
  const unsigned long before = VxInputReleasesSeen();
  sim.Char(AKey, AModifiers);
  // The key's release (or, where the window manager takes the key, a
  // modifier's) tells that the press has arrived.
  vx_input_detail::WaitForReleases(before, 1);
  vx_input_detail::Pump(100);
  return true;
}

// Types AText (UTF-8, any script) into the control that has the focus.
// ASCII goes through the toolkit's simulator, a line break as Return. Any
// other character is typed as a keyboard layout that has it gives it: its
// key symbol is put on a spare key, the key is pressed once the program's
// toolkit has taken the new map (a key pressed before gave nothing, and the
// character was lost), and the symbol comes off once the program has read
// the key's release.
inline bool VxTypeText(const std::string& AText) {
  using namespace vx_input_detail;
  for (size_t i = 0; i < AText.size();) {
    const auto c = static_cast<unsigned char>(AText[i]);
    if (c == '\n') {
      const unsigned long before = VxInputReleasesSeen();
      wxUIActionSimulator().Char(WXK_RETURN);
      WaitForReleases(before, 1);
      ++i;
      continue;
    }
    if (c < 0x80) {
      size_t end = i;
      while (end < AText.size() && static_cast<unsigned char>(AText[end]) < 0x80 && AText[end] != '\n') ++end;
      const unsigned long before = VxInputReleasesSeen();
      wxUIActionSimulator().Text(AText.substr(i, end - i).c_str());
      WaitForReleases(before, static_cast<unsigned long>(end - i));
      i = end;
      continue;
    }
    // One character of two to four bytes.
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    unsigned codePoint = c & (c >= 0xF0 ? 0x07 : c >= 0xE0 ? 0x0F : 0x1F);
    for (size_t k = 1; k < length && i + k < AText.size(); ++k)
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(AText[i + k]) & 0x3F);
    const int key = VxXMapSpareKey(codePoint);
    if (!key) {
      ADD_FAILURE() << "keys: no spare key code for U+" << std::hex << codePoint;
      return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!VxToolkitKnowsKey(key, codePoint) && std::chrono::steady_clock::now() < end) Pump(2);
    if (!VxToolkitKnowsKey(key, codePoint)) {
      VxXUnmapSpareKey(key);
      ADD_FAILURE() << "keys: the program did not take the key map for U+" << std::hex << codePoint;
      return false;
    }
    const unsigned long before = VxInputReleasesSeen();
    VxXPressKeyCode(key);
    WaitForReleases(before, 1);
    Pump(0);
    VxXUnmapSpareKey(key);
    i += length;
  }
  Pump(120);
  return true;
}

// Focuses AWindow, then types AText into it.
inline bool VxTypeInto(wxWindow* AWindow, const std::string& AText) {
  return VxFocus(AWindow) && VxTypeText(AText);
}

// Replaces the text of AWindow as a user does: focus, Ctrl+A, then type
// AText over the selection (Delete when AText is empty).
inline bool VxReplaceTextIn(wxWindow* AWindow, const std::string& AText) {
  if (!VxFocus(AWindow) || !VxPressKey('a', wxMOD_CONTROL, AWindow)) return false;
  return AText.empty() ? VxPressKey(WXK_DELETE, wxMOD_NONE, AWindow) : VxTypeText(AText);
}

// A real notch of the mouse wheel over the client point APoint of AWindow
// (away from the user when AUp, as the X server's buttons 4 and 5 send it),
// with modifier keys held: the pointer moves there, the keys go down, the
// wheel turns, the keys come up. Fails the test when the point does not show
// the control or xdotool cannot send the notch.
inline bool VxWheelAt(wxWindow* AWindow, wxPoint APoint, bool AUp, int AModifiers = wxMOD_NONE) {
  using namespace vx_input_detail;
  wxPoint screen;
  if (!VxClickTarget(AWindow, APoint, screen)) return false;
  wxUIActionSimulator sim;
  TPointerOnControl on;
  if (!PointerOnto(sim, AWindow, screen, "wheel", on)) return false;
  Modifiers(sim, AModifiers, true);
  // The keys are down in the X server before xdotool's notch comes (the
  // program's events wait: they could move the window under the pointer).
  VxSyncToolkitDisplay();
  std::atomic<bool> done{false};
  int status = 0;
  std::thread t([&] {
    status = std::system(AUp ? "xdotool click 4 >/dev/null 2>&1" : "xdotool click 5 >/dev/null 2>&1");
    done = true;
  });
  while (!done) Pump(10);
  t.join();
  Pump(40);
  Modifiers(sim, AModifiers, false);
  const bool landed = PressLandedOn(on, AWindow, "wheel");
  Pump(80);
  if (status != 0) {
    ADD_FAILURE() << "wheel: xdotool could not turn the wheel (is it installed?)";
    return false;
  }
  return landed;
}

// Moves the real pointer to the screen point AScreen and waits until the X
// server has it there (no move when it is there already). With
// AReadByProgram, also until the program has read the move: a move while a
// button is held goes to the window that took the press.
inline bool VxMovePointer(wxPoint AScreen, bool AReadByProgram = false) {
  using namespace vx_input_detail;
  if (wxGetMousePosition() == AScreen) return true;
  const unsigned long before = VxInputEventsSeen();
  wxUIActionSimulator sim;
  sim.MouseMove(AScreen);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end &&
         (wxGetMousePosition() != AScreen || (AReadByProgram && VxInputEventsSeen() == before)))
    Pump(2);
  Pump(0);
  if (wxGetMousePosition() == AScreen && (!AReadByProgram || VxInputEventsSeen() != before)) return true;
  ADD_FAILURE() << "pointer: the move to (" << AScreen.x << "," << AScreen.y << ") did not arrive";
  return false;
}

// Presses (ADown) or releases the real left mouse button where the pointer
// is and waits until the program has read it.
inline void VxMouseButton(bool ADown) {
  using namespace vx_input_detail;
  const unsigned long before = VxInputEventsSeen();
  wxUIActionSimulator sim;
  if (ADown)
    sim.MouseDown();
  else
    sim.MouseUp();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (VxInputEventsSeen() == before && std::chrono::steady_clock::now() < end) Pump(2);
  Pump(0);
}

// A real drag with the left button from the screen point AFrom, which must
// show AWindow, to ATo: the pointer goes to AFrom and follows the control
// when its window moves meanwhile (PointerOnto; ATo then moves as much),
// the button goes down, the pointer moves to ATo in ASteps steps, each read
// by the program before the next (the toolkit would merge moves that arrive
// together into one), and the button comes up. Fails the test when the
// press landed beside the control.
inline bool VxDragMouse(wxWindow* AWindow, wxPoint AFrom, wxPoint ATo, int ASteps = 8) {
  using namespace vx_input_detail;
  // The control's window may go during the drag (a handler of the program
  // closed it at the press or a move): the drag stops there and the button
  // comes up, without a wait for the program to read it (no window of it
  // may be under the pointer). Moving on would ask the toolkit about a
  // window that is gone.
  const wxWeakRef<wxWindow> target(AWindow);
  const auto gone = [&] {
    Pump(0);
    wxWindow* top = target ? wxGetTopLevelParent(target.get()) : nullptr;
    return !target || !top || top->IsBeingDeleted() || wxPendingDelete.Member(top) || !target->IsShownOnScreen();
  };
  const auto letGo = [] {
    wxUIActionSimulator().MouseUp();
    Pump(0);
    return false;
  };
  wxUIActionSimulator sim;
  TPointerOnControl on;
  if (!PointerOnto(sim, AWindow, AFrom, "drag", on)) return false;
  ATo += on.Screen - AFrom;
  AFrom = on.Screen;
  const unsigned long before = VxInputEventsSeen();
  sim.MouseDown();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (VxInputEventsSeen() == before && std::chrono::steady_clock::now() < end) Pump(2);
  Pump(0);
  if (gone()) return letGo();
  bool moved = PressLandedOn(on, AWindow, "drag");
  for (int step = 1; step <= ASteps && moved; ++step) {
    if (gone()) return letGo();
    moved = VxMovePointer(AFrom + (ATo - AFrom) * step / ASteps, true);
  }
  VxMouseButton(false);
  return moved;
}

// The same drag from the control that the screen point AFrom shows (the
// innermost of this program's windows there); fails the test when the
// point shows none of them.
inline bool VxDragMouse(wxPoint AFrom, wxPoint ATo, int ASteps = 8) {
  using namespace vx_input_detail;
  const unsigned long shown = VxTopLevelXWindowAt(AFrom.x, AFrom.y);
  for (wxWindow* top : wxTopLevelWindows)
    if (top->IsShownOnScreen() && VxXFrameOf(VxXWindowOf(top->GetHandle())) == shown)
      return VxDragMouse(ChildAt(top, AFrom), AFrom, ATo, ASteps);
  ADD_FAILURE() << "drag: the point (" << AFrom.x << "," << AFrom.y << ") shows no window of this program";
  return false;
}
