#include "QNKWindowSize.h"

#include <algorithm>

#include "QNKDocINI.h"

void WriteWindowSizeSection(TDocINI& ADoc, const TWindowPlacement& AWindow, bool ASaveNoDefaultValues) {
  if (!ASaveNoDefaultValues || AWindow.State != wsNormal)
    ADoc.WriteBool(WindowSizeSection, "maximized", AWindow.State == wsMaximized);
  ADoc.WriteInteger(WindowSizeSection, "top", AWindow.Top);
  ADoc.WriteInteger(WindowSizeSection, "left", AWindow.Left);
  if (!AWindow.SingleBorder) {
    ADoc.WriteInteger(WindowSizeSection, "width", AWindow.Width);
    ADoc.WriteInteger(WindowSizeSection, "height", AWindow.Height);
  }
}

bool WindowCoordinateOnScreen(int32_t AValue, int32_t AWindowExtent, int32_t ANearEdge, int32_t AExtent,
                              int32_t AMonitorCount) {
  // Before the desktop's near edge (left of or above every screen, e.g. a
  // screen that stood left of the main one is gone) the place is kept while
  // the window reaches more than 50 pixels onto the screen, the measure of
  // the far side: a window 5 pixels left of the screen is almost whole on
  // it and stays where the user put it; one that would show less, its title
  // bar out of reach, is dropped like a place beyond the far edge.
  if (AValue < ANearEdge && int64_t(AValue) + int64_t(AWindowExtent) - 50 <= int64_t(ANearEdge)) return false;
  return AMonitorCount > 1 || int64_t(AValue) + 50 < AExtent;
}

namespace {

// A coordinate of a window AExtent pixels wide (high) moved towards the near
// edge of a screen that reaches from ANearEdge over ASize pixels until the
// window ends on the screen, but not before the near edge.
int32_t EndOnScreen(int32_t AValue, int32_t AExtent, int32_t ANearEdge, int32_t ASize) {
  const int64_t farEdge = int64_t(ANearEdge) + ASize;
  if (int64_t(AValue) + AExtent <= farEdge) return AValue;
  return static_cast<int32_t>(std::max<int64_t>(ANearEdge, farEdge - AExtent));
}

}  // namespace

TWindowSizeLoad ReadWindowSizeSection(const TDocINI& ADoc, const TScreenInfo& AScreen,
                                      const TWindowPlacement& AWindow) {
  TWindowSizeLoad r;
  if (ADoc.ReadBool(WindowSizeSection, "maximized", false)) {
    r.Maximized = true;
    return r;
  }
  int32_t v = 0;
  // A size that no window can have (damaged or edited file) is dropped.
  // A stored size is the window's size in the screen's pixels and is given
  // back as it is, also while the program starts on a screen that is not at
  // 96 pixels per inch: the window is scaled from its design when it is
  // made, before the settings are read, so a size divided by the scale here
  // (to be scaled up again later) came back smaller at every start, down to
  // the window's least size.
  // The stored sizes are read first: they tell how far a window placed
  // before the screen's near edge reaches onto it (in the screen's pixels,
  // as they were stored).
  int32_t width = AWindow.Width, height = AWindow.Height;
  if (ADoc.TryReadInteger(WindowSizeSection, "width", v) && v > 0 && v <= MaxStoredWindowExtent) {
    r.HasWidth = true;
    r.Width = v;
    width = v;
  }
  if (ADoc.TryReadInteger(WindowSizeSection, "height", v) && v > 0 && v <= MaxStoredWindowExtent) {
    r.HasHeight = true;
    r.Height = v;
    height = v;
  }
  if (ADoc.TryReadInteger(WindowSizeSection, "top", v) &&
      WindowCoordinateOnScreen(v, height, AScreen.DesktopTop, AScreen.Height, AScreen.MonitorCount)) {
    r.HasTop = true;
    r.Top = v;
  }
  if (ADoc.TryReadInteger(WindowSizeSection, "left", v) &&
      WindowCoordinateOnScreen(v, width, AScreen.DesktopLeft, AScreen.Width, AScreen.MonitorCount)) {
    r.HasLeft = true;
    r.Left = v;
  }
  // On one monitor the restored window stands whole on the screen: a place
  // stored on a larger screen, or at a smaller scale (the same monitor at
  // scale 2 has half as many pixels), kept 50 pixels of the window on the
  // screen and the rest beyond its far edge. It moves in as far as its size
  // needs; a window larger than the screen comes up maximized at start-up.
  if (AScreen.MonitorCount <= 1) {
    if (r.HasTop) r.Top = EndOnScreen(r.Top, height, AScreen.DesktopTop, AScreen.Height);
    if (r.HasLeft) r.Left = EndOnScreen(r.Left, width, AScreen.DesktopLeft, AScreen.Width);
  }
  return r;
}

bool WindowTooBigForScreen(int32_t AWidth, int32_t AHeight, const TScreenInfo& AScreen) {
  // The window's size is in screen pixels already (the form was scaled from
  // its design when it was made); only the room kept for the frame and the
  // desktop's panels is a design size. Scaling the window's size again made
  // a main window that fits a 1920 x 1200 screen at 144 ppi come up
  // maximized.
  const float s = AScreen.PixelsPerInch > 0 ? static_cast<float>(AScreen.PixelsPerInch) / 96.0f : 1.0f;
  if (static_cast<float>(AHeight) + 50.0f * s >= static_cast<float>(AScreen.Height)) return true;
  return static_cast<float>(AWidth) + 25.0f * s >= static_cast<float>(AScreen.Width);
}
