// TFontSelectDialogSpr: the font selection dialog with its captions in the
// interface language, filled from the shared UI text table when it is made.
// "Serif" and "Sans Serif" keep their English words: the table has no
// entries for them.
#pragma once
#include "QNKFontSelectDialog.h"

class TFontSelectDialogSpr : public TFontSelectDialog {
 public:
  explicit TFontSelectDialogSpr(bool AShowAdvancedButton);
  // Sets the captions from the current UI texts; nothing while the table is
  // empty.
  void SetLanguage();
};
