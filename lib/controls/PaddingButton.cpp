#include "PaddingButton.h"

#include "TextFitting.h"
#include "VxLayout.h"

TPaddingButton::TPaddingButton(TComponent* AOwner, wxWindow* AParent) : TButton(AOwner, AParent) {
  // The paddings are screen sizes; their defaults are 12 and 3 design
  // pixels.
  FPaddingHorizontal = ScaleDesign(12);
  FPaddingVertical = ScaleDesign(3);
  AdjustSize();
}

void TPaddingButton::SetAutoSize(bool AAutoSize) {
  if (AAutoSize == FAutoSize) return;
  FAutoSize = AAutoSize;
  AdjustSize();
}

void TPaddingButton::SetPaddingHorizontal(int AValue) {
  if (AValue == FPaddingHorizontal) return;
  FPaddingHorizontal = AValue;
  // Off and on again: the size is computed anew (a button that does not
  // size itself keeps its size).
  if (FAutoSize) {
    SetAutoSize(false);
    SetAutoSize(true);
  }
}

void TPaddingButton::SetPaddingVertical(int AValue) {
  if (AValue == FPaddingVertical) return;
  FPaddingVertical = AValue;
  // Off and on again: the size is computed anew (a button that does not
  // size itself keeps its size).
  if (FAutoSize) {
    SetAutoSize(false);
    SetAutoSize(true);
  }
}

wxSize TPaddingButton::PreferredSize() const {
  const TFontTextMeasurer m(GetFont());
  const std::string caption = WxToStr(wxControl::RemoveMnemonics(GetLabel()));
  // The height of an empty caption is that of a line of the font.
  const int h = m.TextHeight(caption.empty() ? "Wg" : caption);
  return {m.TextWidth(caption) + 2 * FPaddingHorizontal, h + 2 * FPaddingVertical};
}

wxSize TPaddingButton::DoGetBestSize() const { return FAutoSize ? PreferredSize() : TButton::DoGetBestSize(); }

void TPaddingButton::AdjustSize() {
  if (!FAutoSize) return;
  ++FSizeComputations;
  const wxSize s = PreferredSize();
  const wxRect r = GetRect();
  InvalidateBestSize();
  SetMinSize(wxDefaultSize);
  ::SetBounds(this, r.x, r.y, s.x, s.y);
}

void TPaddingButton::SetLabel(const wxString& ALabel) {
  const bool changed = ALabel != GetLabel();
  TButton::SetLabel(ALabel);
  if (changed) AdjustSize();
}

bool TPaddingButton::SetFont(const wxFont& AFont) {
  const bool r = TButton::SetFont(AFont);
  AdjustSize();
  return r;
}
