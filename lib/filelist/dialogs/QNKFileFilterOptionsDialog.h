// TFileFilterOptionsDialog: the dialog in which the user sets which files
// the file list accepts: a file-name filter (text or regular expression), an
// extension filter (free text, or check boxes for offered formats), a
// file-type filter and the adding options; a second page holds whether the
// filter also applies to single files and whether the list is updated after
// a filter change.
//
// A plain object: set the properties and texts, call Execute, read the
// properties back when it returned 1 (OK). The window is built on the first
// Execute and kept: a later Execute shows it as the user left it. Closing the
// window in any way copies the controls back into the properties (also on
// Cancel; the caller ignores them then).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "QNKDirSelectDialog.h"
#include "QNKTypes.h"
#include "VxModalForms.h"

class TOptionsPanel;
class TPageControl;
class TTabSheet;

class TFileFilterOptionsDialog : public TDialogShowHook<TFileFilterOptionsDialog> {
 public:
  TFileFilterOptionsDialog();
  ~TFileFilterOptionsDialog();
  TFileFilterOptionsDialog(const TFileFilterOptionsDialog&) = delete;
  TFileFilterOptionsDialog& operator=(const TFileFilterOptionsDialog&) = delete;

  // 1 from OK, 2 from Cancel or any other way of closing.
  int Execute();

  std::string FilterNameStr;
  bool FilterNameMatchCase = true;
  bool FilterNameMatchAll = false;
  bool FilterNameIsRegEx = false;
  std::string FilterExtensionGeneral;
  std::string FilterExtensionCurrent;
  std::string FilterFileType = "all";
  bool SearchSubDirs = true;
  bool ApplyFilterForSingleFiles = false;
  bool AddHiddenFiles = false;
  bool AddOnlyTextFiles = false;
  bool AddOnlyBinaryFiles = false;
  bool ShowOptionOnlyTextFiles = false;
  bool ShowOptionOnlyBinaryFiles = false;
  bool ShowFilterFileType = false;
  TAlwaysNeverAskOption UpdateFileListAfterFilterChange = anaOptAsk;
  TBiDiMode BidiMode = bdLeftToRight;

  std::string StrCaption;
  std::string StrOk = "OK";
  std::string StrCancel = "Cancel";
  std::string StrSearchSubDirs = "Search Subfolders";
  std::string StrOptionen = "Options";
  std::string StrName = "Name";
  std::string StrExtension = "Extension";
  std::string StrFormat = "Format";
  std::string StrFileType = "File Type";
  std::string StrFonts = "Fonts";
  std::string StrImages = "Images";
  std::string StrVideos = "Videos";
  std::string StrAudioFiles = "Audio Files";
  std::string StrTextFiles = "Text Files";
  std::string StrDocuments = "Documents";
  std::string StrArchives = "Archives";
  std::string StrOthers = "Others";
  std::string StrMatchCase = "Match Case";
  std::string StrMatchAll = "Match All";
  std::string StrMatchAllDesc = "Total File Name must match the Search Term";
  std::string StrInterpretAsRegex = "Interpret as Regular Expression";
  std::string StrIncludeHiddenFilesAndFolders = "Include Hidden Files and Folders";
  std::string StrOnlyTextFiles = "Only Text Files";
  std::string StrOnlyBinaryFiles = "Only Binary Files";
  std::string StrApplyFilterOnlyForFolderSearch;
  std::string StrApplyFilterAlsoForSingleFiles;
  std::string StrExtensionFilterDesc;
  std::string StrNameFilterDesc;
  std::string StrUpdateFileListAfterFilterChange = "Update File List after Filter Change";
  std::string StrAlways = "Always";
  std::string StrNever = "Never";
  std::string StrAsk = "Ask";
  std::string StrSettings = "Settings";
  std::string StrUpdateN = "Update";
  std::string StrApplicationApply = "Application";
  std::string StrActivateAll = "Activate All";
  std::string StrDeactivateAll = "Deactivate All";

  // The window and its controls (nullptr before the first Execute; the
  // controls of a section that is not shown stay nullptr).
  TDirSelectForm* Form = nullptr;
  TPageControl* PageControl = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;
  TEdit* NameEdit = nullptr;
  TCheckBoxML* MatchCaseCheckBox = nullptr;
  TCheckBoxML* RegExCheckBox = nullptr;
  TCheckBoxML* MatchAllCheckBox = nullptr;
  TEdit* ExtensionEdit = nullptr;
  TOptionsPanel* FormatPanel = nullptr;
  TOptionsPanel* FileTypePanel = nullptr;
  TCheckBoxML* SubDirsCheckBox = nullptr;
  TCheckBoxML* HiddenCheckBox = nullptr;
  TCheckBoxML* OnlyTextCheckBox = nullptr;
  TCheckBoxML* OnlyBinaryCheckBox = nullptr;
  TRadioButton* FolderSearchOnlyRadio = nullptr;
  TRadioButton* SingleFilesRadio = nullptr;
  TRadioButton* AlwaysRadio = nullptr;
  TRadioButton* NeverRadio = nullptr;
  TRadioButton* AskRadio = nullptr;

 private:
  void BuildForm();
  void ReadBack();
  void LayoutPages();
};

// The file-type check boxes of the filter: keys and captions in their order.
void FileFilterFileTypeOptions(const TFileFilterOptionsDialog& ADialog, TStrArray& AKeys, TStrArray& ACaptions);
