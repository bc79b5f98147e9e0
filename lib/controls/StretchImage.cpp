/*
 * Composes what the control shows as a new image each time it is painted, from the stored picture,
 * the two orientations and the border settings. SetPicture keeps a private copy of the picture,
 * and the paint handler passes the client size to Render, which does all the drawing in memory.
 * Nothing composed is kept between paints, and changing a setting asks for no repaint, so a change
 * shows when the control is next painted. FindNotifyEvent and SetProperty reach the same events
 * and settings by name, with values given as text.
 */
#include "StretchImage.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "VxApplication.h"
#include "VxForms.h"
#include "VxLayout.h"
#include "VxServices.h"

TStretchImage::TStretchImage(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TNoFocusControl<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(100)), wxBORDER_NONE),
      BorderColor(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)) {
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize sz = GetClientSize();
    const wxImage img = Render(sz.x, sz.y);
    if (img.IsOk()) dc.DrawBitmap(wxBitmap(img), 0, 0);
  });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
    FireEvent(OnClick, this);
    e.Skip();
  });
  // The toolkit reports a double click as down, up, double click, up, so OnClick fires both before
  // and after OnDblClick.
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
    FireEvent(OnDblClick, this);
    e.Skip();
  });
}

void TStretchImage::SetPicture(const wxImage& APicture) {
  // Picture() returns a reference to FPicture, so a caller may hand the control its own picture
  // back.
  if (&APicture == &FPicture) return;
  // wxImage copies share their pixels; Copy() detaches them, so writes through the caller's
  // GetData() pointer do not reach this picture.
  FPicture = APicture.IsOk() ? APicture.Copy() : wxImage();
}

wxImage TStretchImage::Render(int W, int H) const {
  if (!FPicture.IsOk() || W < 1 || H < 1) return wxImage();
  const int PW = FPicture.GetWidth(), PH = FPicture.GetHeight();
  if (PW < 1 || PH < 1) return wxImage();
  // The new image is left uncleared because the loop below writes every pixel.
  wxImage out(W, H, false);
  const unsigned char* src = FPicture.GetData();
  unsigned char* dst = out.GetData();
  // The offset is negative for a picture wider than the control: W = 100 and PW = 300 centred give
  // X = -100, so column 0 shows picture column 100.
  const int X = OrientationHorizontal == ohLeft ? 0 : OrientationHorizontal == ohCenter ? (W - PW) / 2 : W - PW;
  const int Y = OrientationVertical == ovTop ? 0 : OrientationVertical == ovMiddle ? (H - PH) / 2 : H - PH;
  // Every pixel of the control takes the colour of the picture pixel nearest
  // to it: inside the picture itself, beside it its edge rows and columns,
  // in the corners its corner pixels; a picture larger than the control is
  // clipped.
  // The picture itself is drawn with its transparency over the control's
  // background (a transparent pixel shows the background, not the colour
  // stored under it); the edges and corners are lines and fills in the
  // colour of a picture pixel, which has none.
  const unsigned char* alpha = FPicture.HasAlpha() ? FPicture.GetAlpha() : nullptr;
  const wxColour bg = GetBackgroundColour();
  const unsigned char back[3] = {bg.Red(), bg.Green(), bg.Blue()};
  for (int y = 0; y < H; ++y) {
    // With H = 50, PH = 20 and ovMiddle, Y is 15: rows 0 to 14 repeat picture row 0 and rows 35 to
    // 49 repeat row 19.
    const int sy = std::clamp(y - Y, 0, PH - 1);
    for (int x = 0; x < W; ++x) {
      const int sx = std::clamp(x - X, 0, PW - 1);
      const size_t si = static_cast<size_t>(sy) * PW + sx;
      const unsigned char* s = src + si * 3;
      unsigned char* d = dst + (static_cast<size_t>(y) * W + x) * 3;
      const bool inPicture = x - X == sx && y - Y == sy;
      if (alpha && inPicture) {
        const int a = alpha[si];
        // Adding 127 rounds to the nearest value: s = 200 over back = 100 at a = 128 gives 38427 /
        // 255 = 150.
        for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((s[c] * a + back[c] * (255 - a) + 127) / 255);
      } else {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
  auto hline = [&](int y) {
    for (int x = 0; x < W; ++x) out.SetRGB(x, y, BorderColor.Red(), BorderColor.Green(), BorderColor.Blue());
  };
  auto vline = [&](int x) {
    for (int y = 0; y < H; ++y) out.SetRGB(x, y, BorderColor.Red(), BorderColor.Green(), BorderColor.Blue());
  };
  // Drawn last so that the lines cover the picture; the size check at the top keeps W - 1 and H -
  // 1 valid.
  if (DrawBorderTop) hline(0);
  if (DrawBorderLeft) vline(0);
  if (DrawBorderRight) vline(W - 1);
  if (DrawBorderBottom) hline(H - 1);
  return out;
}

TNotifyEvent* TStretchImage::FindNotifyEvent(const std::string& AName) {
  if (AName == "OnClick") return &OnClick;
  if (AName == "OnDblClick") return &OnDblClick;
  return nullptr;
}

bool TStretchImage::SetProperty(const std::string& AName, const std::string& AValue) {
  bool b = false;
  if (AName == "Picture") {
    wxImage img;
    // A failed load leaves the current picture in place.
    if (!LoadPictureResource(AValue, img)) return false;
    SetPicture(img);
    return true;
  }
  // A value that does not parse matches no later name either and ends at the final return false,
  // with the setting unchanged.
  if (AName == "DrawBorderTop" && ParseFormBool(AValue, b)) return DrawBorderTop = b, true;
  if (AName == "DrawBorderLeft" && ParseFormBool(AValue, b)) return DrawBorderLeft = b, true;
  if (AName == "DrawBorderRight" && ParseFormBool(AValue, b)) return DrawBorderRight = b, true;
  if (AName == "DrawBorderBottom" && ParseFormBool(AValue, b)) return DrawBorderBottom = b, true;
  if (AName == "OrientationHorizontal") {
    if (AValue == "ohLeft") return OrientationHorizontal = ohLeft, true;
    if (AValue == "ohCenter") return OrientationHorizontal = ohCenter, true;
    if (AValue == "ohRight") return OrientationHorizontal = ohRight, true;
    return false;
  }
  if (AName == "OrientationVertical") {
    if (AValue == "ovTop") return OrientationVertical = ovTop, true;
    if (AValue == "ovMiddle") return OrientationVertical = ovMiddle, true;
    if (AValue == "ovBottom") return OrientationVertical = ovBottom, true;
    return false;
  }
  return false;
}
