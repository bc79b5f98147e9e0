// TSaveSettingsContainerSpr: the language layer of the save-settings panel.
// It takes every caption from the UI text table, shows the placeholders of
// the folder, name and format choices in the form of the interface language,
// and lets the folder button open a folder chooser.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "SaveSettingsContainer.h"

enum TCaptionFormatSpr { capFormat = 0, capFileExtension = 1, capFormatAndFileExt = 2 };

class TSaveSettingsContainerSpr : public TSaveSettingsContainer {
 public:
  TSaveSettingsContainerSpr(TComponent* AOwner, wxWindow* AParent);

  TCaptionFormatSpr CaptionFormatSpr() const { return FCaptionFormatSpr; }
  // Takes effect at the next SetLanguage.
  void SetCaptionFormatSpr(TCaptionFormatSpr AValue) { FCaptionFormatSpr = AValue; }
  // Library language number (1 German, 4 Spanish, 6 French, others English).
  void SetLanguage(int ALanguage);
  int Language() const { return FLanguage; }
  // The shown options back to their defaults, the boxes localised again.
  void ResetToDefaults();
  static std::string LocalizePlaceholders(const std::string& AText, int ALanguage);

  // Asks for a folder, starting at AInitialDir ("" when the current folder
  // does not exist); returns the folder chosen with OK (which may be
  // empty), nothing when cancelled. The folder selection dialog of the file
  // views installs itself here in every program that links it; without it
  // the toolkit's folder dialog is used. An exception from the chooser is
  // shown in a message box.
  using TFolderChooser =
      std::function<std::optional<std::string>(wxWindow* AParent, const std::string& AInitialDir)>;
  static TFolderChooser SetFolderChooser(TFolderChooser AChooser);

 protected:
  void FolderButtonClick() override;

 private:
  void LocalizeBox(TSaveSettingsBox* ABox, int ALanguage);
  TCaptionFormatSpr FCaptionFormatSpr = capFormat;
  int FLanguage = 0;
};
