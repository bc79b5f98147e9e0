#include "SaveSettingsContainerSpr.h"

#include <wx/dirdlg.h>

#include "QNKBasic.h"
#include "SprResGlobal.h"
#include "VxApplication.h"

namespace {

TSaveSettingsContainerSpr::TFolderChooser& Chooser() {
  static TSaveSettingsContainerSpr::TFolderChooser c;
  return c;
}

std::optional<std::string> AskWithDirDialog(wxWindow* AParent, const std::string& AInitialDir) {
  wxDirDialog dlg(AParent, wxDirSelectorPromptStr, StrToWx(AInitialDir), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  return WxToStr(dlg.GetPath());
}

// Entry ANumber of the UI text table; AEnglish before the table is filled.
std::string Res(int32_t ANumber, const char* AEnglish) {
  if (ANumber < SprResCount()) {
    const std::string& s = SprRes(ANumber);
    if (!s.empty()) return s;
  }
  return AEnglish;
}

}  // namespace

TSaveSettingsContainerSpr::TFolderChooser TSaveSettingsContainerSpr::SetFolderChooser(TFolderChooser AChooser) {
  TFolderChooser old = std::move(Chooser());
  Chooser() = std::move(AChooser);
  return old;
}

TSaveSettingsContainerSpr::TSaveSettingsContainerSpr(TComponent* AOwner, wxWindow* AParent)
    : TSaveSettingsContainer(AOwner, AParent) {}

std::string TSaveSettingsContainerSpr::LocalizePlaceholders(const std::string& AText, int ALanguage) {
  return LocalizeSavePlaceholders(AText, ALanguage);
}

void TSaveSettingsContainerSpr::LocalizeBox(TSaveSettingsBox* ABox, int ALanguage) {
  // A language switch is no edit: the boxes change quietly and the panel's
  // values stay as they are (they follow the boxes only through the boxes'
  // change notifications). Copying the boxes' texts into the values here
  // rewrote them on every switch and reset: a new image profile's "<keep>",
  // "%name%-1" and "<keep>" became "", "" and "JPG", and a stored profile
  // lost its folder and name at the next save.
  ABox->MapTextsQuietly([ALanguage](const std::string& AText) { return LocalizePlaceholders(AText, ALanguage); });
}

void TSaveSettingsContainerSpr::SetLanguage(int ALanguage) {
  FLanguage = ALanguage;
  OverwriteRadio()->SetCaption(Res(532, "Overwrite original File"));
  NewFileRadio()->SetCaption(Res(530, "Save as new File") + ":");
  SetCaptionFolder(Res(263, "Folder") + ":");
  SetCaptionName(Res(249, "Name") + ":");
  std::string ext = Res(316, "File Extension");
  // Longer than 17 characters: the short form. Counted in characters: by
  // bytes, "Расширение файла" (16 characters, 31 bytes) and the Arabic,
  // Hungarian, Japanese and Chinese texts took the short form they do not
  // need.
  if (UTF8Length(ext) > 17) ext = Res(317, "Extension");
  switch (FCaptionFormatSpr) {
    case capFileExtension:
      SetCaptionFormat(ext + ":");
      break;
    case capFormatAndFileExt:
      SetCaptionFormat(Res(313, "Format") + "/" + ext + ":");
      break;
    default:
      SetCaptionFormat(Res(313, "Format") + ":");
      break;
  }
  OpenCheck()->SetCaption(Res(193, "Open file after creating"));
  DeleteCheck()->SetCaption(Res(533, "Delete original File"));
  SaveOnlyCheck()->SetCaption(Res(196, "Save only in case of a change"));
  KeepDateCheck()->SetCaption(Res(534, "Keep date of the original file"));
  LocalizeBox(FolderBox(), ALanguage);
  LocalizeBox(NameBox(), ALanguage);
  LocalizeBox(FormatBox(), ALanguage);
  ComputeIndent();
}

void TSaveSettingsContainerSpr::ResetToDefaults() {
  ResetOptions();
  LocalizeBox(FolderBox(), FLanguage);
  LocalizeBox(NameBox(), FLanguage);
  LocalizeBox(FormatBox(), FLanguage);
}

void TSaveSettingsContainerSpr::FolderButtonClick() {
  const std::string initial = IsFolder(ValFolder()) ? ValFolder() : std::string();
  std::optional<std::string> chosen;
  try {
    chosen = Chooser() ? Chooser()(this, initial) : AskWithDirDialog(this, initial);
  } catch (...) {
    // A failing chooser leaves the folder as it was; the user learns why.
    ShowExceptionMessage(std::current_exception());
    return;
  }
  // OK takes the dialog's folder as it is, an empty one too; Cancel nothing.
  if (chosen) SetValFolder(*chosen);
}
