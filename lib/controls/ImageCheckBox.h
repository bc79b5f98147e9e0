// TImageCheckBox: a small self-painted marker with two states, drawn as an
// arrow (down when unchecked, up when checked), a square or a circle (filled
// when checked). A press of the left mouse button toggles it.
#pragma once
#include <vector>

#include <wx/window.h>

#include "VxInput.h"
#include "VxWinControl.h"

enum TImageCheckBoxIconType { itArrow, itSquare, itCircle };

// One drawing step of the marker: a line from (X1, Y1) to (X2, Y2), the end
// point excluded; or a rectangle or ellipse in the box (X1, Y1)-(X2, Y2),
// filled or as its outline.
struct TImageCheckBoxShape {
  enum TKind { skLine, skRectangle, skEllipse } Kind = skLine;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  bool Filled = false;
  bool operator==(const TImageCheckBoxShape&) const = default;
};

// What a marker of AWidth x AHeight draws: the part of its figure that lies
// inside the control, at most one line per row (for any icon size).
std::vector<TImageCheckBoxShape> ImageCheckBoxShapes(TImageCheckBoxIconType AType, bool AChecked, int AIconSize,
                                                     int AWidth, int AHeight);

class TImageCheckBox : public TWinControl<wxWindow> {
 public:
  TImageCheckBox(TComponent* AOwner, wxWindow* AParent);

  bool Checked() const { return FChecked; }
  void SetChecked(bool AValue);  // fires OnChange when it changes
  TImageCheckBoxIconType IconType() const { return FIconType; }
  void SetIconType(TImageCheckBoxIconType AValue);
  int IconSize() const { return FIconSize; }
  void SetIconSize(int AValue);
  // With AutoSize the marker is IconSize + 2 pixels square.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  void AdjustSize();

  // A press of a mouse button: the left one toggles, the others do nothing.
  void MouseDown(TMouseButton AButton);

  TNotifyEvent OnChange;

  bool AcceptsFocus() const override { return false; }

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void Paint();
  bool FChecked = false;
  TImageCheckBoxIconType FIconType = itArrow;
  int FIconSize = 11;
  bool FAutoSize = false;
};
