// TColorEdit: one colour as hexadecimal text ("#" and six digits, red
// first) in a one-line edit whose background shows the colour and whose text
// colour is chosen for contrast, with a small "..." button at its end that
// opens the toolkit's colour dialog.
//
// Writing the colour (either form) rewrites the edit, which raises OnChange.
// Text the user types or pastes is taken over when it is a complete colour
// (six hexadecimal digits, any "#" ignored) and rewritten in the normal form
// "#RRGGBB"; incomplete or invalid text changes nothing and raises nothing.
// Only hexadecimal digits can be typed (editing and Ctrl keys still work).
// The owner sets the width; the height follows the edit's preferred height.
#pragma once
#include <functional>
#include <string>

#include <wx/panel.h>

#include "QNKDocBaseDocument.h"
#include "VxStdCtrls.h"
#include "VxWinControl.h"

class TColorEdit : public TWinControl<TFocusContainer<wxPanel>> {
 public:
  TColorEdit(TComponent* AOwner, wxWindow* AParent);

  // The colour: red in the lowest byte, green in the second, blue in the third.
  TColor ColorAsTColor() const { return FColor; }
  // Always: stores the colour and shows it (text, background, text colour).
  void SetColorAsTColor(TColor AColor);
  // "RRGGBB", upper case, without "#".
  std::string ColorAsHexColor() const;
  // The trimmed text when it is a valid colour; otherwise nothing changes.
  void SetColorAsHexColor(const std::string& AText);

  TEdit* Edit() const { return FEdit; }
  TButton* Button() const { return FButton; }
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // The inner edit takes the focus.
  void SetFocus() override;
  bool Focused() const;

  // Whether a character typed into the edit (its code point) is let
  // through: backspace, the hexadecimal digits, any character with Ctrl
  // held, and the control characters of Tab, Return and Escape (which type
  // nothing and reach the dialog's buttons). Keys that type no character
  // (arrows, Delete, Home, End) never come here: they keep their work.
  static bool KeyAllowed(int AChar, bool ACtrl);

  // Asks for a colour starting from the current one; true with the chosen
  // colour in AColor, false when cancelled. Replaceable for tests; by default
  // the toolkit's colour dialog.
  using TColorAsker = std::function<bool(wxWindow* AParent, TColor& AColor)>;
  static TColorAsker SetColorAsker(TColorAsker AAsker);
  // What the "..." button does.
  void ButtonClick();

  // Puts the button at the left edge (right-to-left reading) or the right edge.
  void SetRightToLeft(bool ARightToLeft);
  bool RightToLeft() const { return FRightToLeft; }
  // The reading direction: any right-to-left mode puts the button at the left.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode AValue);
  // With AutoSize (the default) the height follows the edit's preferred
  // height whatever height the owner or a layout gives; without, the height
  // set by the owner stays.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  // The width the control asks for is 0: automatic sizing changes only the
  // height, so the owner's width stays.
  wxSize PreferredSize() const;

 protected:
  wxSize DoGetBestSize() const override;
  // With AutoSize any height given becomes the preferred height; the width
  // stays as given.
  void DoSetSize(int AX, int AY, int AWidth, int AHeight, int ASizeFlags) override;

 private:
  void EditChanged();
  void ArrangeChildren();
  TEdit* FEdit = nullptr;
  TButton* FButton = nullptr;
  TColor FColor = 0xFFFFFF;
  // False while the control writes the edit's text itself.
  bool FParseText = true;
  bool FRightToLeft = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FAutoSize = true;
};
