#include "ImageCheckBox.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <wx/dcclient.h>

#include "VxApplication.h"
#include "VxLayout.h"

namespace {

// The largest side a window has on X (coordinates are 16-bit): the marker's
// automatic size stops there, whatever its icon size.
constexpr int64_t kLargestSide = 32767;

// A line along a row or a column, its end point excluded, cut to the
// visible range [0, ALimit) along its length; false when nothing of it is
// left.
bool ClipSpan(int64_t& AFrom, int64_t& ATo, int64_t ALimit) {
  AFrom = std::max<int64_t>(AFrom, 0);
  ATo = std::min<int64_t>(ATo, ALimit);
  return AFrom < ATo;
}

}  // namespace

std::vector<TImageCheckBoxShape> ImageCheckBoxShapes(TImageCheckBoxIconType AType, bool AChecked, int AIconSize,
                                                     int AWidth, int AHeight) {
  // Only what lies inside the control is made: a figure larger than the
  // control (an icon size of 20,000,000) gives at most one line per row of
  // the control. (The arrow was built line by line for its whole height
  // before the toolkit clipped it: seconds per paint, and for the largest
  // sizes more memory than there is.) Positions are reckoned in 64 bits,
  // so no size overflows.
  using S = TImageCheckBoxShape;
  std::vector<S> r;
  const int64_t s = AIconSize, w = std::max(AWidth, 0), h = std::max(AHeight, 0);
  const int64_t x0 = (w - s) / 2;
  auto line = [&r, w, h](int64_t AX1, int64_t AY1, int64_t AX2, int64_t AY2) {
    if (AY1 == AY2) {
      if (AY1 < 0 || AY1 >= h || !ClipSpan(AX1, AX2, w)) return;
    } else {
      if (AX1 < 0 || AX1 >= w || !ClipSpan(AY1, AY2, h)) return;
    }
    r.push_back({S::skLine, static_cast<int>(AX1), static_cast<int>(AY1), static_cast<int>(AX2),
                 static_cast<int>(AY2), false});
  };
  switch (AType) {
    case itArrow: {
      // A filled triangle of horizontal lines, each two pixels shorter and
      // one pixel in: line k runs along row yk from x0 + k to x0 + s - k,
      // for k from 0 while s - 2k is above 0. Only the lines on the
      // control's rows are made.
      const int64_t lines = s > 0 ? (s + 1) / 2 : 0;
      const int64_t y0 = h / 2 - s / 4;
      const int64_t first = AChecked ? y0 + s / 2 : y0;
      const int64_t step = AChecked ? -1 : 1;
      // Row of line k: first + step * k; rows 0 .. h - 1 are on the control.
      int64_t kFrom = step > 0 ? -first : first - (h - 1);
      int64_t kTo = step > 0 ? h - 1 - first : first;
      kFrom = std::max<int64_t>(kFrom, 0);
      kTo = std::min<int64_t>(kTo, lines - 1);
      for (int64_t k = kFrom; k <= kTo; ++k) line(x0 + k, first + step * k, x0 + s - k, first + step * k);
      break;
    }
    case itSquare: {
      const int64_t y0 = (h - s) / 2;
      if (AChecked) {
        int64_t x1 = x0, x2 = x0 + s, y1 = y0, y2 = y0 + s;
        if (ClipSpan(x1, x2, w) && ClipSpan(y1, y2, h))
          r.push_back({S::skRectangle, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                       static_cast<int>(y2), true});
      } else {
        line(x0, y0, x0, y0 + s);
        line(x0, y0, x0 + s, y0);
        line(x0 + s, y0, x0 + s, y0 + s);
        line(x0, y0 + s, x0 + s, y0 + s);
      }
      break;
    }
    case itCircle: {
      const int64_t y0 = (h - s) / 2;
      // A circle far larger than the control holds all of it: the control
      // is filled (checked) or shows nothing of the outline (unchecked). The
      // toolkit's drawing does not reach such sizes.
      if (s > 4 * std::max(w, h) + 4) {
        if (AChecked && w > 0 && h > 0)
          r.push_back({S::skRectangle, 0, 0, static_cast<int>(w), static_cast<int>(h), true});
        break;
      }
      r.push_back({S::skEllipse, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0 + s),
                   static_cast<int>(y0 + s), AChecked});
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

wxSize TImageCheckBox::DoGetBestSize() const {
  // The icon and a pixel on each side, up to the largest side a window has
  // (the sum overflowed for the largest icon sizes).
  const int64_t iconSize = FIconSize;
  const int side = static_cast<int>(std::clamp<int64_t>(iconSize + 2, 0, kLargestSide));
  return {side, side};
}

void TImageCheckBox::AdjustSize() {
  if (!FAutoSize) return;
  const wxRect r = GetRect();
  const wxSize side = DoGetBestSize();
  ::SetBounds(this, r.x, r.y, side.x, side.y);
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
