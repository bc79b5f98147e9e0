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

  // Raised for every typed character, Backspace, Return and Escape included
  // (8, 13, 27; 0 when the filter refused the character). The handler may
  // replace the character: what it leaves is typed (0 types nothing; 8 and
  // 127 act as backspace and delete: the selection, else the character
  // before / after the caret). Return and Escape keep their key's own action
  // (a dialog's default or cancel button) whatever the handler leaves.
  std::function<void(TComponent* Sender, char32_t& Key)> OnKeyPress;
  // The filter for one typed character: the character, or 0 when refused.
  char32_t KeyPress(char32_t AKey) const;

 private:
  // Types AKey in place of the key the user pressed.
  void TypeKey(char32_t AKey);
  // True when the toolkit removed the selection of the key-down for the
  // character now typed; ARestore puts it back and selects it again.
  bool TakeBackRemovedSelection(bool ARestore);
  TAllowedChars FAllowedCharacters = acAllowAll;
  wxString FKeyDownText;
  long FKeyDownFrom = 0, FKeyDownTo = 0;
};
