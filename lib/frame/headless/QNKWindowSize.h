// The "windowsize" section of a settings file: the main window's state,
// position and size, and the arithmetic that keeps a restored window on
// today's screen. No toolkit: the window and the screen are plain values.
#pragma once
#include <cstdint>
#include <string>

class TDocINI;

inline constexpr const char* WindowSizeSection = "windowsize";
// The keys of the section that ReadWindowSizeSection reads. A save leaves
// some of them out (maximized while the window is not and defaults are left
// out, the size of a single-border window), a load reads them all the same.
inline constexpr const char* WindowSizeKeys[] = {"maximized", "top", "left", "width", "height"};

enum TWindowState : int32_t { wsNormal, wsMinimized, wsMaximized };

// What the section is written from.
struct TWindowPlacement {
  TWindowState State = wsNormal;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // The window has a single border (a caption and a frame that cannot be
  // dragged): it keeps its designed size, so no size is written. Other
  // borders that cannot be dragged (none, dialog, tool window) write theirs.
  bool SingleBorder = false;
};

// The screen of today: the desktop that all monitors cover together, its
// pixels per inch and the number of monitors.
struct TScreenInfo {
  int32_t DesktopLeft = 0;
  int32_t DesktopTop = 0;
  int32_t Width = 0;   // of the desktop
  int32_t Height = 0;  // of the desktop
  int32_t PixelsPerInch = 96;
  int32_t MonitorCount = 1;
};

// What reading the section gives; each Has flag tells whether its value is
// to be applied.
struct TWindowSizeLoad {
  bool Maximized = false;
  bool HasLeft = false, HasTop = false, HasWidth = false, HasHeight = false;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  // A position or size was applied (the splash screen then centres on the window).
  bool Loaded() const { return HasLeft || HasTop || HasWidth || HasHeight; }
};

// Stored widths and heights above this (or not above 0) are not applied.
inline constexpr int32_t MaxStoredWindowExtent = 32767;

// Writes "maximized" (only when ASaveNoDefaultValues is off or the window is
// not in its normal state), "top", "left", and "width"/"height" unless the
// window has a single border.
void WriteWindowSizeSection(TDocINI& ADoc, const TWindowPlacement& AWindow, bool ASaveNoDefaultValues);

// Reads the section for today's screen. "maximized" "1" restores only that
// state. Otherwise a stored top (left) is applied while more than 50 pixels
// of the window stay on the screen, measured the same way at both sides:
// beyond the far side it is applied when the screen has more than one
// monitor, or top + 50 (left + 50) lies above the screen's height (width);
// before the desktop's near edge when top + height - 50 (left + width - 50)
// still lies below (right of) that edge, the window's height (width) being
// the stored one, else that of AWindow as it stands. A place that leaves
// less on the screen is dropped. On a single monitor an applied place is
// then moved towards the near edge as far as the window (stored size, else
// AWindow's) needs to end on the screen. Width and height from 1 to
// MaxStoredWindowExtent are taken as stored: they are the window's size in
// the screen's pixels, the size it is given, at every density.
TWindowSizeLoad ReadWindowSizeSection(const TDocINI& ADoc, const TScreenInfo& AScreen,
                                      const TWindowPlacement& AWindow);

// True when a stored coordinate AValue (the window's top or left) may be
// applied for a window AWindowExtent pixels high (wide) on a desktop whose
// near edge (top or left) is ANearEdge, AExtent pixels high (wide), with
// AMonitorCount monitors: see ReadWindowSizeSection.
bool WindowCoordinateOnScreen(int32_t AValue, int32_t AWindowExtent, int32_t ANearEdge, int32_t AExtent,
                              int32_t AMonitorCount);

// The window, AWidth x AHeight screen pixels, is too big for the screen
// (height + 50 * scale >= screen height or width + 25 * scale >= screen
// width, scale = ppi / 96): it comes up maximized.
bool WindowTooBigForScreen(int32_t AWidth, int32_t AHeight, const TScreenInfo& AScreen);
