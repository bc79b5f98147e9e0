// TSaveSettingsContainer: the panel in which a user says where and how an
// output file is written: overwrite the original file or save a new one, the
// target folder, name and format as editable patterns with ready-made
// choices, and four options (save only in case of a change, keep the date of
// the original file, delete the original file, open the file after creating
// it). The state lives in properties and is stored in a section of an INI
// document. The panel expands no placeholder itself: its file-name creator
// (FileNameCreator) does that for the caller.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <wx/panel.h>

#include "CheckBoxML.h"
#include "ComboBoxLines.h"
#include "QNKFileNameCreator.h"
#include "QNKTypes.h"
#include "RawPanel.h"
#include "SwitchableComboBox.h"
#include "VxStdCtrls.h"
#include "VxWinControl.h"

class TDocINI;

enum TSaveSettingsContainerStorageProfile {
  spCustom = 0,
  spImgDefFromFile = 1,
  spImgDefNew = 2,
  spImgAllFromFile = 3,
  spImgAllNew = 4,
  spTextDefFromFile = 5,
  spTextDefNew = 6,
  spTextAndImgDefFromFile = 7,
  spTextAndImgDefNew = 8,
  spTextImgSpreadsheetDefFromFile = 9,
  spTextImgSpreadsheetDefNew = 10,
  spTextDocImgSpreadsheetDefFromFile = 11,
  spTextDocImgSpreadsheetDefNew = 12,
};

// The "<keep>" marker in the form of a library language (1 German
// "<beibehalten>", 4 Spanish "<preservar>", 6 French "<conserver>", else
// "<keep>"); a text without "<" is returned unchanged.
std::string LocalizeKeepPlaceholder(const std::string& AText, int ALanguage);
// A folder, name or format pattern in the form of a library language: the
// "<keep>" marker as above, the folder placeholders of every language in
// their English form ("%ordner%/neu" gives "%folder%/new"), the date
// placeholders in German form for language 1 and English for the others.
std::string LocalizeSavePlaceholders(const std::string& AText, int ALanguage);

// A pattern box: a combo box that reports each change of its text once.
// Without AllowEditing it is a pure drop-down list (TSwitchableComboBox);
// switching makes a new box that keeps the lines and the shown text and
// reports nothing.
class TSaveSettingsBox : public TSwitchableComboBox {
 public:
  TSaveSettingsBox(TComponent* AOwner, wxWindow* AParent);
  std::string Text() const { return WxToStr(GetValue()); }
  // The text the box stands for: what it shows, or in a list-only box the
  // text last given to it when no row shows that text as it is.
  std::string Value() const { return AllowEditing() ? Text() : FLast; }
  // Shows AText without reporting a change.
  void SetTextQuietly(const std::string& AText);
  // Shows AText and reports it when the text changed, as a text set by the
  // program does.
  void SetTextReported(const std::string& AText);
  // Replaces the choices and selects choice ASelect (none when out of
  // range), without reporting a change.
  void SetChoicesQuietly(const TStrArray& AItems, int ASelect);
  // Rewrites every choice and the text through AMap, keeping the selected
  // choice, without reporting a change.
  template <class F>
  void MapTextsQuietly(F AMap) {
    ++FQuiet;
    const int selected = GetSelection();
    const std::string text = AMap(Value());
    Freeze();
    for (unsigned i = 0; i < GetCount(); ++i) Box()->SetString(i, StrToWx(AMap(WxToStr(GetString(i)))));
    // The selected line shows its new text at once (a fixed list went on
    // showing the old language).
    ShowSelectedLineAgain(Box(), selected);
    Thaw();
    --FQuiet;
    SetTextQuietly(text);
  }
  TStrArray ItemsList() const;
  TNotifyEvent OnChange;
  // In a list-only box: the row that stands for a text no row shows as it
  // is (wxNOT_FOUND for none).
  std::function<int(const std::string&)> RowOfText;

 protected:
  // A choice from an editable box's list reports itself twice (the choice
  // and the new text); Report reports a text once.
  void BoxChosen(wxCommandEvent&) override { Report(); }
  void BoxTextChanged(wxCommandEvent&) override { Report(); }

 private:
  void Report();
  std::string FLast;
  int FQuiet = 0;
};

class TSaveSettingsContainer : public TWinControl<TFocusContainer<wxPanel>> {
 public:
  TSaveSettingsContainer(TComponent* AOwner, wxWindow* AParent);
  ~TSaveSettingsContainer() override;


  // ---- values
  const std::string& ValFolder() const { return FValFolder; }
  const std::string& ValName() const { return FValName; }
  const std::string& ValFormat() const { return FValFormat; }
  void SetValFolder(const std::string& AValue);
  void SetValName(const std::string& AValue);
  void SetValFormat(const std::string& AValue);

  bool OptOverwriteFile() const { return FOptOverwriteFile; }
  bool OptSaveOnlyInCaseOfChange() const { return FOptSaveOnlyInCaseOfChange; }
  bool OptKeepDateOfOriginalFile() const { return FOptKeepDateOfOriginalFile; }
  bool OptDeleteOriginalFile() const { return FOptDeleteOriginalFile; }
  bool OptOpenFileAfterCreating() const { return FOptOpenFileAfterCreating; }
  void SetOptOverwriteFile(bool AValue);
  void SetOptSaveOnlyInCaseOfChange(bool AValue);
  void SetOptKeepDateOfOriginalFile(bool AValue);
  void SetOptDeleteOriginalFile(bool AValue);
  void SetOptOpenFileAfterCreating(bool AValue);

  bool DefaultOptOverwriteFile = false;
  bool DefaultOptSaveOnlyInCaseOfChange = false;
  bool DefaultOptKeepDateOfOriginalFile = false;
  bool DefaultOptDeleteOriginalFile = false;
  bool DefaultOptOpenFileAfterCreating = false;

  // ---- which parts are shown (a hidden option is neither reset, loaded nor saved)
  bool ShowOverwriteFile() const { return FShowOverwriteFile; }
  bool ShowSaveOnlyInCaseOfChange() const { return FShowSaveOnly; }
  bool ShowKeepDateOfOriginalFile() const { return FShowKeepDate; }
  bool ShowDeleteOriginalFile() const { return FShowDelete; }
  bool ShowOpenFileAfterCreating() const { return FShowOpen; }
  void SetShowOverwriteFile(bool AValue);
  void SetShowSaveOnlyInCaseOfChange(bool AValue);
  void SetShowKeepDateOfOriginalFile(bool AValue);
  void SetShowDeleteOriginalFile(bool AValue);
  void SetShowOpenFileAfterCreating(bool AValue);

  bool AllowCustomFormat() const { return FAllowCustomFormat; }
  void SetAllowCustomFormat(bool AValue);
  TSaveSettingsContainerStorageProfile StorageProfile() const { return FStorageProfile; }
  void SetStorageProfile(TSaveSettingsContainerStorageProfile AValue);

  const std::string& CaptionFolder() const { return FCaptionFolder; }
  const std::string& CaptionName() const { return FCaptionName; }
  const std::string& CaptionFormat() const { return FCaptionFormat; }
  void SetCaptionFolder(const std::string& AValue);
  void SetCaptionName(const std::string& AValue);
  void SetCaptionFormat(const std::string& AValue);

  // Design pixels (96 ppi) around and below the rows; read at the next layout.
  int VerticalControlDistanceLarge = 8;
  int VerticalControlDistanceSmall = 3;

  // Held for the caller (the inputs of the file-name creator).
  bool OptKeepSubDirs = false;
  bool ShowOldFileNamePlaceholders = true;
  bool CreateFolderIfNotExists = true;
  int FileInfoFileNumber = 1;
  int FileInfoFileCount = 1;
  std::string FileInfoBaseDir;
  bool RemoveDisallowedChars = true;
  std::string RemovedDisallowedCharReplacement = "_";

  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // ---- operations
  // Folder, name and format from a path; false (nothing changed) for an
  // empty path or a bare name without extension.
  bool SetTargetFromPath(const std::string& APath);
  void ResetOptions();
  void LoadSettings(const TDocINI& AIni, const std::string& ASection, bool ALoadDefaultValueIfNoKey);
  void SaveSettings(TDocINI& AIni, const std::string& ASection, bool ASaveNoDefaultValues) const;
  // The creator filled from the panel's values and the given old file.
  TFileNameCreatorObj& FileNameCreator() { return *FCreator; }
  std::string CreateTargetFileName(const std::string& AOldFileName);

  bool RightToLeft() const { return FRightToLeft; }
  void SetRightToLeft(bool AValue);
  // Places the children now and, with AutoSize, takes their height.
  void ArrangeNow();
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  int Indent() const { return FIndent; }
  int LabelWidth() const { return FLabelWidth; }

  // ---- children
  TRadioButtonML* OverwriteRadio() const { return FRbOverwrite; }
  TRadioButtonML* NewFileRadio() const { return FRbNewFile; }
  TSaveSettingsBox* FolderBox() const { return FFolderBox; }
  TSaveSettingsBox* NameBox() const { return FNameBox; }
  TSaveSettingsBox* FormatBox() const { return FFormatBox; }
  TButton* FolderButton() const { return FFolderButton; }
  TLabel* FolderLabel() const { return FFolderLabel; }
  TLabel* NameLabel() const { return FNameLabel; }
  TLabel* FormatLabel() const { return FFormatLabel; }
  TCheckBoxML* SaveOnlyCheck() const { return FCbSaveOnly; }
  TCheckBoxML* KeepDateCheck() const { return FCbKeepDate; }
  TCheckBoxML* DeleteCheck() const { return FCbDelete; }
  TCheckBoxML* OpenCheck() const { return FCbOpen; }

 protected:
  // A click on the folder button (the language layer opens a folder dialog).
  virtual void FolderButtonClick() {}
  // Label widths and the indent for the current captions and font.
  void ComputeIndent();
  // The three values taken from what the boxes show (after the boxes were
  // rewritten, e.g. localised); reports nothing.
  void SyncValuesFromBoxes();
  wxSize DoGetBestSize() const override;

 private:
  void Changed();
  // A row caption changed: label widths and the indent measured anew.
  void CaptionChanged();
  void ArrangeRow(TRawPanel* ARow, TLabel* ALabel, TSaveSettingsBox* ABox, TButton* AButton, int AWidth);
  int ContentHeight() const;
  std::unique_ptr<TFileNameCreatorObj> FCreator;
  TRadioButtonML *FRbOverwrite = nullptr, *FRbNewFile = nullptr;
  TRawPanel *FFolderRow = nullptr, *FNameRow = nullptr, *FFormatRow = nullptr;
  TLabel *FFolderLabel = nullptr, *FNameLabel = nullptr, *FFormatLabel = nullptr;
  TSaveSettingsBox *FFolderBox = nullptr, *FNameBox = nullptr, *FFormatBox = nullptr;
  TButton* FFolderButton = nullptr;
  TCheckBoxML *FCbSaveOnly = nullptr, *FCbKeepDate = nullptr, *FCbDelete = nullptr, *FCbOpen = nullptr;

  std::string FValFolder = "<keep>", FValName = "%name%-1", FValFormat = "<keep>";
  bool FOptOverwriteFile = false, FOptSaveOnlyInCaseOfChange = false, FOptKeepDateOfOriginalFile = false,
       FOptDeleteOriginalFile = false, FOptOpenFileAfterCreating = false;
  bool FShowOverwriteFile = true, FShowSaveOnly = true, FShowKeepDate = true, FShowDelete = true, FShowOpen = true;
  bool FAllowCustomFormat = true;
  TSaveSettingsContainerStorageProfile FStorageProfile = spCustom;
  std::string FCaptionFolder = "Folder:", FCaptionName = "Name:", FCaptionFormat = "Format:";
  bool FRightToLeft = false;
  bool FAutoSize = false;
  bool FArranging = false;
  int FIndent = 0;
  int FLabelWidth = 0;
  int FBuilding = 0;
};
