// TCompositeControl: the frame of the controls made of a main child and a
// button or box at one end (edit with button, time-shift edit, ID combo box
// with edit). The frame itself never takes the focus: Focused and SetFocus go
// to the main child. With AutoSize the height follows the children; the width
// is always the one the owner lays out (the preferred width is 0). A sizer
// gives it at least the height of its children.
//
// Right-to-left reading puts the button or box at the left end, unless
// BiDiModeReverseFlip reverses that.
#pragma once
#include <wx/panel.h>

#include "VxWinControl.h"

class TCompositeControl : public TWinControl<TFocusContainer<wxPanel>> {
 public:
  TCompositeControl(TComponent* AOwner, wxWindow* AParent);

  // True when the main child has the focus.
  bool Focused() const;
  void SetFocus() override;

  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool AValue);
  bool RightToLeft() const { return FRightToLeft; }
  // The reading direction changed: the children are placed anew.
  void SetRightToLeft(bool AValue);
  bool BiDiModeReverseFlip() const { return FReverseFlip; }
  void SetBiDiModeReverseFlip(bool AValue);
  // True when the button or box stands at the left end.
  bool Flipped() const { return FRightToLeft != FReverseFlip; }
  // Places the children for the current size and, with AutoSize, takes the
  // height of the children.
  void ArrangeNow();

 protected:
  virtual wxWindow* MainChild() const = 0;
  // Places the children inside AWidth x AHeight.
  virtual void ArrangeChildren(int AWidth, int AHeight) = 0;
  // The height the children need.
  virtual int ContentHeight() const = 0;
  wxSize DoGetBestSize() const override { return wxSize(0, ContentHeight()); }

 private:
  bool FAutoSize = true;
  bool FRightToLeft = false;
  bool FReverseFlip = false;
  bool FArranging = false;
};

// Places an edit and its "..." button side by side in ASize: the button at
// least as wide as it is high and wide enough for its three dots, the edit in
// the rest, ASpacing pixels apart; right to left puts the button first.
void ArrangeEditAndDotsButton(wxWindow* AEdit, wxWindow* AButton, const wxSize& ASize, int ASpacing,
                              bool ARightToLeft);
