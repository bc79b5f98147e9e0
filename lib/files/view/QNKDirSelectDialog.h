// TDirSelectDialog: the folder selection dialog, built at run time in two
// variants chosen at creation:
// - the plain variant ("Select Directory"): a path edit, a folder tree and
//   OK and Cancel;
// - the file-search variant ("Add Files from Folder"): in addition a
//   sub-folder check box and a filter panel (name, extension or format, file
//   type, options) that a third button opens.
// The caller sets the properties, calls Execute and reads the same
// properties back. The properties follow the controls while the dialog is
// open, also when it ends with Cancel: read them only after Execute
// returned true.
//
// The dialog shows no list of files; callers that search the chosen folder
// for files show their result in their own list.
#pragma once
#include <functional>
#include <string>

#include <vector>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include "QNKBasic.h"
#include "QNKFileExtensions.h"
#include "OptionsPanel.h"
#include "QNKTypes.h"
#include "RawPanel.h"
#include "VxApplication.h"
#include "VxStdCtrls.h"
#include "VxModalForms.h"

template <class TBase>
class TMultiLineButton;
using TCheckBoxML = TMultiLineButton<TCheckBox>;
class TDirTreeView;
class wxScrolledWindow;

// ---- the form -----------------------------------------------------------------------

// The dialog's window: Escape and the close box end it with Cancel.
class TDirSelectForm : public TWinControl<wxDialog> {
 public:
  TDirSelectForm()
      : TWinControl<wxDialog>(nullptr, wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, "",
                              wxDefaultPosition, wxDefaultSize,
                              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER) {
    BindModalCancel(*this);
  }
};

enum TDirSelectDialogFilterOptions { dsfoNone = 0, dsfoCollapsible = 1, dsfoVisible = 2 };

// Text direction of a form: TBiDiMode (VxLayout.h).

// The text typed into the path edit as folders: with AMultiSelect and the
// separator in the text, the pieces between separators whose trimmed text
// is not empty (kept untrimmed), the first one as ASelectedDir ("" and no
// folders when none is left); otherwise the whole text as the one folder.
void SplitSelectedDirs(const std::string& AText, bool AMultiSelect, char ASeparator, std::string& ASelectedDir,
                       TStrArray& ASelectedDirs);

// The filter of a file search and the texts of its controls: the name,
// extension or format and file-type filters and the adding options. The
// folder dialog's filter panel and the file list's filter options dialog
// both show it, and their callers fill and read it in one way.
struct TFileFilterFields {
  bool SearchSubDirs = true;
  bool AddHiddenFiles = false;
  bool AddOnlyTextFiles = false;
  bool AddOnlyBinaryFiles = false;
  bool ShowOptionOnlyTextFiles = false;
  bool ShowOptionOnlyBinaryFiles = false;
  bool ShowFilterFileType = false;
  std::string FilterNameStr;
  bool FilterNameMatchCase = true;
  bool FilterNameMatchAll = false;
  bool FilterNameIsRegEx = false;
  std::string FilterExtensionCurrent;
  std::string FilterExtensionGeneral;
  std::string FilterFileType = "all";

  std::string StrOk = "OK";
  std::string StrCancel = "Cancel";
  std::string StrSearchSubDirs = "Search Subfolders";
  std::string StrName = "Name";
  std::string StrExtension = "Extension";
  std::string StrFormat = "Format";
  std::string StrFileType = "File Type";
  std::string StrOptionen = "Options";
  std::string StrNameFilterDesc;
  std::string StrExtensionFilterDesc;
  std::string StrMatchCase = "Match Case";
  std::string StrMatchAll = "Match All";
  std::string StrMatchAllDesc = "Total File Name must match the Search Term";
  std::string StrInterpretAsRegex = "Interpret as Regular Expression";
  std::string StrIncludeHiddenFilesAndFolders = "Include Hidden Files and Folders";
  std::string StrOnlyTextFiles = "Only Text Files";
  std::string StrOnlyBinaryFiles = "Only Binary Files";
  std::string StrActivateAll = "Activate All";
  std::string StrDeactivateAll = "Deactivate All";
  std::string StrTextFiles = "Text Files";
  std::string StrImages = "Images";
  std::string StrAudioFiles = "Audio Files";
  std::string StrVideos = "Videos";
  std::string StrDocuments = "Documents";
  std::string StrFonts = "Fonts";
  std::string StrArchives = "Archives";
  std::string StrOthers = "Others";
};

// The file-type check boxes of a filter: keys and captions in their order.
inline void FileFilterFileTypeOptions(const TFileFilterFields& D, TStrArray& AKeys, TStrArray& ACaptions) {
  AKeys = {FileTypeToKey(fileTypeAudio),      FileTypeToKey(fileTypeText),     FileTypeToKey(fileTypeArchive),
           FileTypeToKey(fileTypeVideo),      FileTypeToKey(fileTypeDocument), FileTypeToKey(fileTypeExecutable),
           FileTypeToKey(fileTypeImage),      FileTypeToKey(fileTypeSpreadsheet),
           FileTypeToKey(fileTypeSourceCode), FileTypeToKey(fileTypeFont),     FileTypeToKey(fileTypeWebsite),
           FileTypeToKey(fileTypePlaylist),   FileTypeToKey(fileTypeOther)};
  ACaptions = {D.StrAudioFiles, D.StrTextFiles, D.StrArchives,    D.StrVideos,      D.StrDocuments,
               "Executables",   D.StrImages,    "Spreadsheets",   "Source Codes",   D.StrFonts,
               "Websites",      "Playlists",    D.StrOthers};
}
// The form a dialog object holds. The form stands over the program's top
// window, which destroys it when it goes; the reference then reads nullptr,
// so that an object kept by its caller and freed after the main window
// neither frees the form twice nor touches it (it used to keep the bare
// pointer and crash). The next Execute builds the form anew.
using TDirSelectFormRef = wxWeakRef<TDirSelectForm>;

// Ends the form with ACancelResult and frees it, when it still exists.
inline void FreeModalForm(TDirSelectFormRef& AForm, int ACancelResult) {
  TDirSelectForm* form = AForm;
  AForm = nullptr;
  FreeModalForm(form, ACancelResult);
}


class TDirSelectDialog : public TDialogShowHook<TDirSelectDialog>, public TFileFilterFields {
 public:
  explicit TDirSelectDialog(bool AFileSearchDialog);
  virtual ~TDirSelectDialog();
  TDirSelectDialog(const TDirSelectDialog&) = delete;
  TDirSelectDialog& operator=(const TDirSelectDialog&) = delete;

  // Builds the form, shows it modally and returns true when it was closed
  // with OK. Each call builds a new form, so properties and captions
  // changed between calls take effect.
  bool Execute();

  // The folder shown at start; the same field as SelectedDir.
  const std::string& InitialDir() const { return SelectedDir; }
  void SetInitialDir(const std::string& ADir) { SelectedDir = ADir; }
  const TStrArray& SelectedDirs() const { return FSelectedDirs; }

  bool FileSearchDialog;
  bool MultiSelect = false;
  char MultiSelectSeparator = '|';
  std::string SelectedDir;
  TDirSelectDialogFilterOptions FilterOptions;
  int NumberOfFilters = 0;
  TBiDiMode BiDiMode = bdLeftToRight;

  std::string StrCaption;
  std::string StrFilter = "Filter";

  // Fired after a control of the open dialog changed a property.
  std::function<void(TDirSelectDialog* Sender)> OnChange;

  // The open form and its controls (nullptr while no form exists; the
  // filter controls also while their section is not offered).
  TDirSelectFormRef Form;
  TRawPanel* ButtonPanel = nullptr;
  TRawPanel* TopPanel = nullptr;
  TRawPanel* MainPanel = nullptr;
  TRawPanel* TreePanel = nullptr;
  TRawPanel* FilterPanel = nullptr;
  // The filter controls lie on FilterContent, in a scrolled area filling
  // FilterPanel: every option can be reached on a screen too low for them.
  wxScrolledWindow* FilterArea = nullptr;
  wxWindow* FilterContent = nullptr;
  TEdit* PathEdit = nullptr;
  TCheckBoxML* SubFoldersCheckBox = nullptr;
  TDirTreeView* TreeView = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;
  TButton* FilterButton = nullptr;
  TEdit* NameEdit = nullptr;
  TCheckBoxML* MatchCaseCheckBox = nullptr;
  TCheckBoxML* RegExCheckBox = nullptr;
  TCheckBoxML* MatchAllCheckBox = nullptr;
  TEdit* ExtensionEdit = nullptr;
  TOptionsPanel* FormatPanel = nullptr;    // the library's options panel
  TOptionsPanel* FileTypePanel = nullptr;
  TCheckBoxML* SubFoldersCheckBox2 = nullptr;
  TCheckBoxML* HiddenCheckBox = nullptr;
  TCheckBoxML* OnlyTextCheckBox = nullptr;
  TCheckBoxML* OnlyBinaryCheckBox = nullptr;

  // Opens the filter panel (what the filter button does).
  void FilterButtonClick();
  // Selects the folder(s) of APath in the tree.
  void SelectPathInTree(const std::string& APath);

 private:
  void BuildForm();
  void BuildFilterPanel();
  // The form and its least size grow by the filter panel's width.
  void WidenForFilterPanel();
  void FormShow();
  void ControlChange(TComponent* Sender);
  void TreeSelectionChanged();
  void LayoutPanels();
  void ShowChosenFolder();
  TLabel* AddHeading(const std::string& ACaption, bool AFirst);
  TCheckBoxML* AddFilterCheckBox(const std::string& ACaption, bool AChecked, const std::string& AHint);
  TOptionsPanel* AddOptionsPanel(const std::string& AName, const std::string& AChecked, const TStrArray& AValues,
                                 const TStrArray& ACaptions, int AFixedControlWidth);

  TStrArray FSelectedDirs;
  bool FQuietPathEdit = false;   // the path edit's change is not followed
  bool FQuietTree = false;       // the tree's selection change is not followed
  bool FInPathEditChange = false;  // the tree follows the path edit (typing, Enter)
  bool FQuietCheckBoxes = false;
  bool FChosenFolderToShow = false;  // the chosen folder is scrolled into view once the tree is on screen
};
