// TDirSelectDialogSpr: the folder selection dialog speaking the interface
// language: its captions come from the shared UI text table.
#pragma once
#include "QNKDirSelectDialog.h"

class TDirSelectDialogSpr : public TDirSelectDialog {
 public:
  explicit TDirSelectDialogSpr(bool AFileSearchDialog);
  // Copies the texts of the current language into the caption properties;
  // nothing while the text table is still empty. Captions set here show at
  // the next Execute.
  void SetLanguage();
};
