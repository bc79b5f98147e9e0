/*
 * Turns mouse events into either a click on a corner button or a drag that changes the panel's
 * height. Two free hit tests tell which zone a point lies in; the press and the move handler ask
 * them in the same order, so the cursor matches what a press there would do. A press in the strip
 * stores a start position and height, and moves resize from that pair until a release or the
 * pointer leaving ends the drag.
 */
#include "ExpandablePanel.h"

#include <wx/dcclient.h>

#include "VxApplication.h"
#include "VxLayout.h"

bool ExpandablePanelOnPlus(bool AShowButtonPlus, int AWidth, int AHeight, int X, int Y) {
  // Both comparisons are strict: in a 150 x 150 panel the button is hit from 139 on, across and
  // down.
  return AShowButtonPlus && X > AWidth - 12 && Y > AHeight - 12;
}

bool ExpandablePanelInStrip(int AResizeAreaBottom, int AHeight, int Y) {
  return AResizeAreaBottom > 0 && Y > AHeight - AResizeAreaBottom;
}

TExpandablePanel::TExpandablePanel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(150), ScaleDesign(150)),
                            wxBORDER_NONE) {
  ResizeAreaBottom = ScaleDesign(10);
  FStartHeight = ScaleDesign(150);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
  // A press of any button (the second press of a double click included).
  BindMousePresses(this, [this](TMouseButton b, wxMouseEvent& e) {
    MouseDown(b, e.GetX(), e.GetY());
    e.Skip();
  });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
    MouseMove(e.GetX(), e.GetY());
    e.Skip();
  });
  for (const wxEventTypeTag<wxMouseEvent>& up : {wxEVT_LEFT_UP, wxEVT_RIGHT_UP, wxEVT_MIDDLE_UP})
    Bind(up, [this](wxMouseEvent& e) {
      MouseUp();
      e.Skip();
    });
  Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
    MouseLeave();
    e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    // The button is placed from the bottom-right corner, so a partial repaint could leave its old
    // drawing behind.
    Refresh();
    FireEvent(OnResize, this);
    e.Skip();
  });
}

void TExpandablePanel::SetShowButtonPlus(bool AValue) {
  if (AValue == FShowButtonPlus) return;
  FShowButtonPlus = AValue;
  Refresh();
}

void TExpandablePanel::SetCursorKind(wxStockCursor ACursor) {
  if (ACursor == FCursor) return;
  FCursor = ACursor;
  SetCursor(wxCursor(ACursor));
}

void TExpandablePanel::MouseDown(TMouseButton /*AButton: any button*/, int X, int Y) {
  const wxSize s = GetClientSize();
  // Tested before the strip because the two overlap: with a strip of 10 in a 150 x 150 panel,
  // (145, 145) lies in both and counts as a click, not a drag.
  if (ExpandablePanelOnPlus(FShowButtonPlus, s.x, s.y, X, Y)) {
    FireEvent(OnButtonPlusClick, this);
    return;
  }
  if (ExpandablePanelInStrip(ResizeAreaBottom, s.y, Y)) {
    FStartY = Y;
    FStartHeight = GetSize().y;
    FDragging = true;
  }
}

void TExpandablePanel::MouseMove(int X, int Y) {
  const wxSize s = GetClientSize();
  if (ExpandablePanelOnPlus(FShowButtonPlus, s.x, s.y, X, Y)) {
    SetCursorKind(wxCURSOR_HAND);
    if (!HintButtonPlus.empty()) SetToolTip(StrToWx(HintButtonPlus));
  } else {
    SetCursorKind(ExpandablePanelInStrip(ResizeAreaBottom, s.y, Y) ? wxCURSOR_SIZENS : wxCURSOR_ARROW);
    if (!HintButtonPlus.empty()) UnsetToolTip();
  }
  if (FDragging) {
    const wxRect r = GetRect();
    // The height follows the mouse; the constraints keep their limits.
    ::SetBounds(this, r.x, r.y, r.width, std::max(0, Y + FStartHeight - FStartY));
  }
}

void TExpandablePanel::MouseUp() { FDragging = false; }

void TExpandablePanel::MouseLeave() {
  // A release outside the panel may not arrive here, and the drag would then go on when the
  // pointer returns.
  FDragging = false;
  SetCursorKind(wxCURSOR_ARROW);
}

void DrawExpandablePanelPlus(wxDC& ADC, int W, int H) {
  // Each line as one-pixel rectangles without its end point, exactly: the
  // toolkit's lines were smoothed and ran a grey pixel too long at both
  // ends.
  ADC.SetPen(*wxTRANSPARENT_PEN);
  ADC.SetBrush(wxBrush(wxColour(0x70, 0x70, 0x70)));
  const int lines[][4] = {{W - 10, H - 10, W - 1, H - 10}, {W - 10, H - 10, W - 10, H - 1},
                          {W - 10, H - 1, W, H - 1},       {W - 1, H - 10, W - 1, H - 1},
                          {W - 6, H - 8, W - 6, H - 2},    {W - 5, H - 8, W - 5, H - 2},
                          {W - 8, H - 6, W - 2, H - 6},    {W - 8, H - 5, W - 2, H - 5}};
  for (const auto& l : lines) {
    if (l[1] == l[3])
      ADC.DrawRectangle(l[0], l[1], l[2] - l[0], 1);
    else
      ADC.DrawRectangle(l[0], l[1], 1, l[3] - l[1]);
  }
}

void TExpandablePanel::Paint() {
  wxPaintDC dc(this);
  if (!FShowButtonPlus) return;
  const wxSize s = GetClientSize();
  DrawExpandablePanelPlus(dc, s.x, s.y);
}
