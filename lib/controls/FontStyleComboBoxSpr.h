// TFontStyleComboBoxSpr: the font style combo box with its row texts in the
// interface language (from the shared UI text table). It shows the English
// texts until SetLanguage is called.
#pragma once
#include "FontStyleComboBox.h"

class TFontStyleComboBoxSpr : public TFontStyleComboBox {
 public:
  TFontStyleComboBoxSpr(TComponent* AOwner, wxWindow* AParent) : TFontStyleComboBox(AOwner, AParent) {}
  // Regular, Bold, Italic, and Bold and Italic joined by a blank, from the
  // current UI texts; the selected row stays.
  void SetLanguage();
};
