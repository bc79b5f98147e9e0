// TExpandablePanel: a container whose height the user changes by dragging a
// strip along its bottom edge; it can show a small plus button in its
// bottom-right corner.
#pragma once
#include <wx/dc.h>
#include <string>

#include <wx/window.h>

#include "VxInput.h"
#include "VxWinControl.h"

// Hit tests of the panel for a point (X, Y) in a panel of AWidth x AHeight.
// Draws the plus button (its box and its two-pixel plus) into the corner of
// a W x H area.
void DrawExpandablePanelPlus(wxDC& ADC, int W, int H);
bool ExpandablePanelOnPlus(bool AShowButtonPlus, int AWidth, int AHeight, int X, int Y);
bool ExpandablePanelInStrip(int AResizeAreaBottom, int AHeight, int Y);

class TExpandablePanel : public TWinControl<TFocusContainer<wxWindow>> {
 public:
  TExpandablePanel(TComponent* AOwner, wxWindow* AParent);

  int ResizeAreaBottom = 10;
  bool ShowButtonPlus() const { return FShowButtonPlus; }
  void SetShowButtonPlus(bool AValue);
  std::string HintButtonPlus;
  TNotifyEvent OnButtonPlusClick;
  TNotifyEvent OnResize;

  // What the mouse does (the toolkit's mouse events call these).
  void MouseDown(TMouseButton AButton, int X, int Y);
  void MouseMove(int X, int Y);
  void MouseUp();
  void MouseLeave();
  bool Dragging() const { return FDragging; }
  // The cursor the panel shows now.
  wxStockCursor CurrentCursor() const { return FCursor; }


 private:
  void Paint();
  void SetCursorKind(wxStockCursor ACursor);
  bool FShowButtonPlus = false;
  bool FDragging = false;
  int FStartY = 0;
  int FStartHeight = 150;
  wxStockCursor FCursor = wxCURSOR_ARROW;
};
