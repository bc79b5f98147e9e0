#include "ImageCheckBox.h"

#include <cstdlib>

#include <wx/dcclient.h>

#include "VxApplication.h"
#include "VxLayout.h"

std::vector<TImageCheckBoxShape> ImageCheckBoxShapes(TImageCheckBoxIconType AType, bool AChecked, int AIconSize,
                                                     int AWidth, int AHeight) {
  using S = TImageCheckBoxShape;
  std::vector<S> r;
  int s = AIconSize;
  int x0 = (AWidth - s) / 2;
  switch (AType) {
    case itArrow: {
      // A filled triangle of horizontal lines, each two pixels shorter.
      const int y0 = AHeight / 2 - s / 4;
      int y = AChecked ? y0 + s / 2 : y0;
      const int step = AChecked ? -1 : 1;
      while (s > 0) {
        r.push_back({S::skLine, x0, y, x0 + s, y, false});
        x0 += 1;
        y += step;
        s -= 2;
      }
      break;
    }
    case itSquare: {
      const int y0 = (AHeight - s) / 2;
      if (AChecked) {
        r.push_back({S::skRectangle, x0, y0, x0 + s, y0 + s, true});
      } else {
        r.push_back({S::skLine, x0, y0, x0, y0 + s, false});
        r.push_back({S::skLine, x0, y0, x0 + s, y0, false});
        r.push_back({S::skLine, x0 + s, y0, x0 + s, y0 + s, false});
        r.push_back({S::skLine, x0, y0 + s, x0 + s, y0 + s, false});
      }
      break;
    }
    case itCircle: {
      const int y0 = (AHeight - s) / 2;
      r.push_back({S::skEllipse, x0, y0, x0 + s, y0 + s, AChecked});
      break;
    }
  }
  return r;
}

TImageCheckBox::TImageCheckBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(25), ScaleDesign(25)),
                            wxBORDER_NONE) {
  // The marker's size is a screen size; its default is 11 design pixels.
  FIconSize = ScaleDesign(11);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
  // The press is handled here only: no further handling of it. The second
  // press of a quick double click toggles again.
  BindMousePresses(this, [this](TMouseButton b, wxMouseEvent&) { MouseDown(b); });
}

void TImageCheckBox::SetChecked(bool AValue) {
  if (AValue == FChecked) return;
  FChecked = AValue;
  FireEvent(OnChange, this);
  Refresh();
  Update();
}

void TImageCheckBox::SetIconType(TImageCheckBoxIconType AValue) {
  if (AValue == FIconType) return;
  FIconType = AValue;
  Refresh();
  Update();
}

void TImageCheckBox::SetIconSize(int AValue) {
  if (AValue == FIconSize) return;
  FIconSize = AValue;
  AdjustSize();
  Refresh();
  Update();
}

void TImageCheckBox::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  AdjustSize();
}

wxSize TImageCheckBox::DoGetBestSize() const { return {FIconSize + 2, FIconSize + 2}; }

void TImageCheckBox::AdjustSize() {
  if (!FAutoSize) return;
  const wxRect r = GetRect();
  ::SetBounds(this, r.x, r.y, FIconSize + 2, FIconSize + 2);
}

void TImageCheckBox::MouseDown(TMouseButton AButton) {
  if (AButton == mbLeft) SetChecked(!FChecked);
}

void TImageCheckBox::Paint() {
  wxPaintDC dc(this);
  const wxColour ink = *wxBLACK;
  const wxSize size = GetClientSize();
  for (const TImageCheckBoxShape& s : ImageCheckBoxShapes(FIconType, FChecked, FIconSize, size.x, size.y)) {
    switch (s.Kind) {
      case TImageCheckBoxShape::skLine:
        // A line covers the pixels from its start point up to its end
        // point, which stays unpainted: the arrow of icon size 11 is made of
        // lines of 11, 9, 7, 5, 3 and 1 pixels. The toolkit's own lines
        // paint both ends (each line came out a pixel too long), so the
        // straight lines are filled in as one-pixel-wide rectangles.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ink));
        if (s.Y1 == s.Y2) {
          if (s.X1 != s.X2) dc.DrawRectangle(s.X2 > s.X1 ? s.X1 : s.X2 + 1, s.Y1, std::abs(s.X2 - s.X1), 1);
        } else if (s.X1 == s.X2) {
          dc.DrawRectangle(s.X1, s.Y2 > s.Y1 ? s.Y1 : s.Y2 + 1, 1, std::abs(s.Y2 - s.Y1));
        } else {
          dc.SetPen(wxPen(ink));
          dc.DrawLine(s.X1, s.Y1, s.X2, s.Y2);
        }
        break;
      case TImageCheckBoxShape::skRectangle:
        // The pixels from the top-left corner up to, not including, the
        // bottom-right one.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(s.Filled ? wxBrush(ink) : *wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(s.X1, s.Y1, s.X2 - s.X1, s.Y2 - s.Y1);
        break;
      case TImageCheckBoxShape::skEllipse:
        dc.SetPen(wxPen(ink));
        dc.SetBrush(s.Filled ? wxBrush(ink) : *wxTRANSPARENT_BRUSH);
        dc.DrawEllipse(s.X1, s.Y1, s.X2 - s.X1, s.Y2 - s.Y1);
        break;
    }
  }
}
