#include "CheckBoxML.h"

#include <algorithm>

#include <wx/arrstr.h>

#include "TextFitting.h"
#include "VxLayout.h"

namespace {

std::string ReplaceAll(std::string AText, const std::string& AOld, const std::string& ANew) {
  size_t p = 0;
  while ((p = AText.find(AOld, p)) != std::string::npos) {
    AText.replace(p, AOld.size(), ANew);
    p += ANew.size();
  }
  return AText;
}

}  // namespace

TWrappedCaption WrapCaptionToWidth(const std::string& ACaption, int AWidth, const TTextMeasurer& AMeasurer) {
  TWrappedCaption r;
  r.Caption = ACaption;
  if (ACaption.empty()) return r;
  const int available = AWidth - AMeasurer.TextWidth("ww");
  if (r.Caption.find_first_of("\r\n") != std::string::npos) {
    for (char& c : r.Caption)
      if (c == '\r' || c == '\n') c = ' ';
    r.Caption = ReplaceAll(r.Caption, "  ", " ");
  }
  if (AMeasurer.TextWidth(r.Caption) < available) return r;
  const TStrArray lines = WrapTextToWidth(r.Caption, available, AMeasurer);
  r.Wrapped = true;
  r.Height = static_cast<int>(lines.size()) * (AMeasurer.TextHeight(r.Caption) + 2);
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
  r.Caption = joined;
  return r;
}

template <class TBase>
TMultiLineButton<TBase>::TMultiLineButton(TComponent* AOwner, wxWindow* AParent) : TBase(AOwner, AParent) {
  this->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    const wxSize s = this->GetSize();
    if (s.x != FLastWidth) AdjustSize();  // a new width wraps anew
    FLastWidth = this->GetSize().x;
    FLastHeight = this->GetSize().y;
    e.Skip();
  });
}

template <class TBase>
void TMultiLineButton<TBase>::SetWordWrap(bool AValue) {
  if (AValue == FWordWrap) return;
  FWordWrap = AValue;
  AdjustSize();
  this->Refresh();
}

template <class TBase>
void TMultiLineButton<TBase>::SetAutoSize(bool AValue) {
  if (AValue == FAutoSize) return;
  FAutoSize = AValue;
  AdjustSize();
}

template <class TBase>
void TMultiLineButton<TBase>::SetLabel(const wxString& ALabel) {
  TBase::SetLabel(ALabel);
  if (!FBusy) AdjustSize();
}

template <class TBase>
TWrappedCaption TMultiLineButton<TBase>::WrapForWidth(int AWidth) {
  const TFontTextMeasurer measurer(this->GetFont());
  // The caption wraps with the room of "ww" kept free for the mark; where
  // the toolkit's mark with its spacing and padding takes more (what the
  // best size adds to the caption's widest line), the lines wrap that much
  // narrower, so that no line runs past the control's right edge.
  this->InvalidateBestSize();
  int widest = 0;
  for (const wxString& line : wxSplit(this->GetLabel(), '\n', '\0'))
    widest = std::max(widest, measurer.TextWidth(WxToStr(line)));
  const int markRoom = this->GetBestSize().x - widest;
  const int extra = std::max(0, markRoom - measurer.TextWidth("ww"));
  TWrappedCaption w = WrapCaptionToWidth(WxToStr(this->GetLabel()), AWidth - extra, measurer);
  if (StrToWx(w.Caption) != this->GetLabel()) TBase::SetLabel(StrToWx(w.Caption));
  this->InvalidateBestSize();
  if (!w.Wrapped) w.Height = this->GetBestSize().y;
  return w;
}

template <class TBase>
void TMultiLineButton<TBase>::AdjustSize() {
  if (FBusy || !FAutoSize || !FWordWrap) return;
  FBusy = true;
  const wxRect bounds = this->GetRect();
  const int h = WrapForWidth(bounds.width).Height;
  if (h != bounds.height) ::SetBounds(this, bounds.x, bounds.y, bounds.width, h);
  FLastWidth = this->GetSize().x;
  FLastHeight = this->GetSize().y;
  FBusy = false;
}

template <class TBase>
void TMultiLineButton<TBase>::DoSetSize(int AX, int AY, int AWidth, int AHeight, int ASizeFlags) {
  // A new width wraps the caption (and takes its height) before the toolkit
  // lays the control out at that width. Wrapped only on the size event that
  // follows, the lines of the wider width were first placed in the narrower
  // one, and the toolkit reported the check button's layout.
  if (AWidth > 0 && AWidth != this->GetSize().x && !FBusy && FAutoSize && FWordWrap) {
    FBusy = true;
    AHeight = WrapForWidth(AWidth).Height;
    FBusy = false;
  }
  TBase::DoSetSize(AX, AY, AWidth, AHeight, ASizeFlags);
}

template class TMultiLineButton<TCheckBox>;
template class TMultiLineButton<TRadioButton>;  // TRadioButtonML (RadioButtonML.h)
