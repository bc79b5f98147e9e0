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
  // Digits only (acOnlyDigits) or every character (acAllowAll).
  bool NumbersOnly() const { return FAllowedCharacters == acOnlyDigits; }
  void SetNumbersOnly(bool AValue) { SetAllowedCharacters(AValue ? acOnlyDigits : acAllowAll); }

  // Raised for every typed character (0 when the filter refused it). The
  // handler may replace the character: what it leaves is typed (0 types
  // nothing; 8 and 127 act as backspace and delete).
  std::function<void(TComponent* Sender, char32_t& Key)> OnKeyPress;
  // The filter for one typed character: the character, or 0 when refused.
  char32_t KeyPress(char32_t AKey) const;

 private:
  // Types AKey in place of the key the user pressed.
  void TypeKey(char32_t AKey);
  TAllowedChars FAllowedCharacters = acAllowAll;
};
