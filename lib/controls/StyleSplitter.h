// TStyleSplitter: a splitter bar between aligned controls that paints itself
// in one of four styles. Dragging it resizes the control aligned on the same
// side right before it (the left one for a bar aligned alLeft).
#pragma once
#include <functional>

#include <wx/window.h>

#include "VxWinControl.h"

class wxDC;

enum TStyleSplitterStyle { ssStyleNone, ssStyleDots, ssStyleOrthLine, ssStyleDefault };

using TCanResizeEvent = std::function<void(TComponent* Sender, int& ANewSize, bool& AAccept)>;
// Asked during a drag with the offset from the drag's start (pixels towards
// the far side); the handler may change it or refuse it.
using TCanOffsetEvent = std::function<void(TComponent* Sender, int& ANewOffset, bool& AAccept)>;
// How a drag shows itself: rsUpdate resizes the control while the mouse
// moves; the other styles resize it once, when the button is released.
enum TResizeStyle { rsLine, rsNone, rsPattern, rsUpdate };

class TStyleSplitter : public TWinControl<TNoFocusControl<wxWindow>> {
 public:
  TStyleSplitter(TComponent* AOwner, wxWindow* AParent);

  TStyleSplitterStyle Style() const { return FStyle; }
  // Stores the style; the bar shows it from its next repaint on.
  void SetStyle(TStyleSplitterStyle AStyle);
  int MinSize = 30;
  bool AutoSnap = true;
  bool Beveled = false;
  // The side of the resized control that stays where it is; kept for the
  // owner, the bar's alignment decides which control it resizes.
  TAnchorKind ResizeAnchor = akLeft;
  TResizeStyle ResizeStyle = rsUpdate;
  TNotifyEvent OnMoved;
  TCanOffsetEvent OnCanOffset;
  TCanResizeEvent OnCanResize;

  // A vertical bar (aligned alLeft or alRight) moves across, every other
  // alignment (alNone included) is a horizontal bar.
  bool IsVerticalBar() const;
  // The control the bar resizes, nullptr when there is none.
  wxWindow* ResizeControl() const;
  // The bar's position: its Left for a vertical bar, else its Top.
  int GetSplitterPosition() const;
  // Moves the bar to APosition by resizing its control (within the limits of
  // a drag); fires nothing.
  void SetSplitterPosition(int APosition);
  // Setting Left (Top) of a vertical (horizontal) bar moves it as
  // SetSplitterPosition does; the other coordinate is left to the layout.
  void SetLeft(int ALeft) {
    if (IsVerticalBar()) SetSplitterPosition(ALeft);
  }
  void SetTop(int ATop) {
    if (!IsVerticalBar()) SetSplitterPosition(ATop);
  }
  // Moves the bar by ADelta pixels as a drag does, then fires OnMoved.
  void MoveSplitter(int ADelta);

  // Paints the bar into any device context (the paint handler uses it).
  void PaintTo(wxDC& ADC);

  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  int ClampSize(wxWindow* ACtrl, int ASize) const;
  bool ApplySize(int ANewSize);
  TStyleSplitterStyle FStyle = ssStyleNone;
  bool FDragging = false;
  int FDragStart = 0;
  int FStartSize = 0;
  int FPendingSize = -1;  // the size a drag asks for, applied at the release unless rsUpdate
};
