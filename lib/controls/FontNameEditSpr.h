// TFontNameEditSpr: a one-line edit for a font family name with a small "..."
// button at its end that opens the font selection dialog (in the interface
// language, with its Advanced button). Any text is a valid name. The owner
// sets the width; the height follows the edit's preferred height. The inner
// edit takes the focus.
#pragma once
#include <functional>
#include <string>

#include <wx/panel.h>

#include "VxStdCtrls.h"
#include "VxWinControl.h"

class TFontNameEditSpr : public TWinControl<TFocusContainer<wxPanel>> {
 public:
  TFontNameEditSpr(TComponent* AOwner, wxWindow* AParent);

  const std::string& FontName() const { return FFontName; }
  // When the name differs: shows it in the edit (which raises OnChange) and
  // makes it the edit's hint.
  void SetFontName(const std::string& AValue);

  TEdit* Edit() const { return FEdit; }
  TButton* Button() const { return FButton; }
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // Asks for a font starting from the current name; returns the chosen
  // family name or "" when cancelled. Replaceable for tests; by default the
  // font selection dialog (TFontSelectDialogSpr).
  using TFontAsker = std::function<std::string(wxWindow* AParent, const std::string& AInitial)>;
  static TFontAsker SetFontAsker(TFontAsker AAsker);

  // Puts the button at the left edge (right-to-left reading) or the right edge.
  void SetRightToLeft(bool ARightToLeft);
  bool RightToLeft() const { return FRightToLeft; }
  // The reading direction: any right-to-left mode puts the button at the left.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode AValue);
  // With AutoSize (the default) the height follows the edit's preferred
  // height whatever height the owner gives; without, the owner's height
  // stays.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  void ButtonClick();

  void SetFocus() override;
  bool Focused() const;
  // The width the control asks for is 0: automatic sizing changes only the
  // height, so the owner's width stays.
  wxSize PreferredSize() const;

 protected:
  wxSize DoGetBestSize() const override;
  // With AutoSize any height given (by the owner or a layout) becomes the
  // preferred height; the width stays as given.
  void DoSetSize(int AX, int AY, int AWidth, int AHeight, int ASizeFlags) override;

 private:
  void ArrangeChildren();
  TEdit* FEdit;
  TButton* FButton;
  std::string FFontName;
  bool FRightToLeft = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FAutoSize = true;
};
