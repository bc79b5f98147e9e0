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
#include <utility>
#include <vector>

#include "QNKDirSelectDialog.h"
#include "QNKTypes.h"
#include "VxModalForms.h"

class TOptionsPanel;
class wxScrolledWindow;
class wxWindow;
class TPageControl;
class TTabSheet;
using TRadioButtonML = TMultiLineButton<TRadioButton>;

class TFileFilterOptionsDialog : public TDialogShowHook<TFileFilterOptionsDialog>, public TFileFilterFields {
 public:
  TFileFilterOptionsDialog();
  ~TFileFilterOptionsDialog();
  TFileFilterOptionsDialog(const TFileFilterOptionsDialog&) = delete;
  TFileFilterOptionsDialog& operator=(const TFileFilterOptionsDialog&) = delete;

  // 1 from OK, 2 from Cancel or any other way of closing.
  int Execute();

  bool ApplyFilterForSingleFiles = false;
  TAlwaysNeverAskOption UpdateFileListAfterFilterChange = anaOptAsk;
  TBiDiMode BidiMode = bdLeftToRight;

  std::string StrCaption;
  std::string StrApplyFilterOnlyForFolderSearch;
  std::string StrApplyFilterAlsoForSingleFiles;
  std::string StrUpdateFileListAfterFilterChange = "Update File List after Filter Change";
  std::string StrAlways = "Always";
  std::string StrNever = "Never";
  std::string StrAsk = "Ask";
  std::string StrSettings = "Settings";
  std::string StrUpdateN = "Update";
  std::string StrApplicationApply = "Application";

  // The window and its controls (nullptr before the first Execute; the
  // controls of a section that is not shown stay nullptr).
  TDirSelectFormRef Form;  // nullptr once the form is gone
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
  TRadioButtonML* FolderSearchOnlyRadio = nullptr;
  TRadioButtonML* SingleFilesRadio = nullptr;
  TRadioButtonML* AlwaysRadio = nullptr;
  TRadioButtonML* NeverRadio = nullptr;
  TRadioButtonML* AskRadio = nullptr;
  // Each page's scrolled area and the panel in it that holds the page's
  // controls.
  std::vector<std::pair<wxScrolledWindow*, wxWindow*>> PageAreas;

 private:
  void BuildForm();
  void ReadBack();
  void LayoutPages();
};
