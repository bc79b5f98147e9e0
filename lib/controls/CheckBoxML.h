// TCheckBoxML (and the template shared with TRadioButtonML of the module
// RadioButtonML): the check box and radio button with a
// caption that wraps onto several lines to fit the control's width. The
// caption always holds the wrapped form (lines joined by line feeds) that
// fits the current width; a change of width wraps it anew.
#pragma once
#include <string>

#include "QNKTypes.h"
#include "VxStdCtrls.h"

class TTextMeasurer;

// The caption for a control of AWidth pixels: line breaks of an earlier
// wrapping become blanks (and double blanks one, in one pass); a text that is
// narrower than AWidth less the width of "ww" stays one line, otherwise it is
// broken at blanks. Height is lines x (text height + 2) for a wrapped
// caption, 0 (the control's own height) for one line.
struct TWrappedCaption {
  std::string Caption;
  bool Wrapped = false;
  int Height = 0;
};
TWrappedCaption WrapCaptionToWidth(const std::string& ACaption, int AWidth, const TTextMeasurer& AMeasurer);

template <class TBase>
class TMultiLineButton : public TBase {
 public:
  TMultiLineButton(TComponent* AOwner, wxWindow* AParent);

  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  // Wraps the caption for the current width and takes the matching height.
  void AdjustSize();
  // The caption as set by the program or by the last wrapping.
  std::string Caption() const { return WxToStr(this->GetLabel()); }

  void SetLabel(const wxString& ALabel) override;

 protected:
  void DoSetSize(int AX, int AY, int AWidth, int AHeight, int ASizeFlags) override;

 private:
  // Wraps the caption for AWidth; the result's height is the one the
  // control takes at that width.
  TWrappedCaption WrapForWidth(int AWidth);

  bool FWordWrap = true;
  bool FAutoSize = true;
  bool FBusy = false;
  int FLastWidth = 0;
  int FLastHeight = 0;
};

using TCheckBoxML = TMultiLineButton<TCheckBox>;

extern template class TMultiLineButton<TCheckBox>;

// The radio button of the same kind has its own module.
#include "RadioButtonML.h"
