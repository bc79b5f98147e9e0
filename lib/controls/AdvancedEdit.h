// TAdvancedEdit: a one-line edit that can refuse typed characters other
// than digits. Only typed characters are filtered: text set by the program
// or pasted stays as it is, and switching the filter on leaves the text alone.
#pragma once
#include <functional>

#include "VxStdCtrls.h"

enum TAllowedChars { acAllowAll = 0, acOnlyDigits = 1 };

class TAdvancedEdit : public TEdit {
 public:
  TAdvancedEdit(TComponent* AOwner, wxWindow* AParent);

  TAllowedChars AllowedCharacters() const { return FAllowedCharacters; }
  void SetAllowedCharacters(TAllowedChars AValue) {
    if (AValue != FAllowedCharacters) FAllowedCharacters = AValue;
  }

  // Raised for every typed character (0 when the filter refused it).
  std::function<void(TComponent* Sender, char32_t& Key)> OnKeyPress;
  // The filter for one typed character: the character, or 0 when refused.
  char32_t KeyPress(char32_t AKey) const;

 private:
  TAllowedChars FAllowedCharacters = acAllowAll;
};
