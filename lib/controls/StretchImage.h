// TStretchImage: shows a picture at its own size and fills the rest of the
// control by drawing the picture's outermost pixel rows and columns out to
// the control's edges, so that a banner covers any size without scaling.
#pragma once
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/window.h>

#include "QNKTypes.h"
#include "VxWinControl.h"

class TStretchImage : public TWinControl<TNoFocusControl<wxWindow>> {
 public:
  TStretchImage(TComponent* AOwner, wxWindow* AParent);

  // Copies the picture (an invalid image clears it). Does not repaint.
  void SetPicture(const wxImage& APicture);
  const wxImage& Picture() const { return FPicture; }
  int OriginalImageWidth() const { return FPicture.IsOk() ? FPicture.GetWidth() : 0; }
  int OriginalImageHeight() const { return FPicture.IsOk() ? FPicture.GetHeight() : 0; }

  TOrientationHorizontal OrientationHorizontal = ohLeft;
  TOrientationVertical OrientationVertical = ovTop;
  bool DrawBorderTop = false;
  bool DrawBorderLeft = false;
  bool DrawBorderRight = false;
  bool DrawBorderBottom = false;
  wxColour BorderColor;  // the button-shadow colour at creation
  TNotifyEvent OnClick, OnDblClick;

  // What the control shows at AWidth x AHeight; an invalid image when there
  // is nothing to draw (no picture).
  wxImage Render(int AWidth, int AHeight) const;

  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  wxImage FPicture;
};
