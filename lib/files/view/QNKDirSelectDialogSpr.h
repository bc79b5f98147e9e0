// TDirSelectDialogSpr: the folder selection dialog speaking the interface
// language: its captions come from the shared UI text table.
#pragma once
#include <optional>
#include <string>

#include "QNKDirSelectDialog.h"

class TDirSelectDialogSpr : public TDirSelectDialog {
 public:
  explicit TDirSelectDialogSpr(bool AFileSearchDialog);
  // Copies the texts of the current language into the caption properties;
  // nothing while the text table is still empty. Captions set here show at
  // the next Execute.
  void SetLanguage();
};

// The folder button of the save-settings panel (TSaveSettingsContainerSpr)
// asks this dialog for a folder: the plain variant with the captions of the
// interface language, opened at AInitialDir when that folder exists; the
// folder chosen with OK (empty when the dialog gave none), nothing when
// cancelled. Linking this library installs it as the panel's folder
// chooser; calling the function again installs it anew.
std::optional<std::string> ChooseFolderWithDirSelectDialogSpr(wxWindow* AParent, const std::string& AInitialDir);
extern "C" void VxInstallDirSelectFolderChooser();
