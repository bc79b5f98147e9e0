// The progress windows of long operations that run on the user-interface
// thread: a title, an optional progress bar, rows with the current file,
// the target file, the current folder and two counters, and a Cancel
// button. The operation sets the properties as it goes; the window repaints
// at most every RefreshGUIInterval milliseconds and processes pending
// user-interface events at each repaint, which is where a Cancel click
// arrives; the operation polls Canceled.
//
// TFileSearchProgressObj is the variant of a folder search: no file count,
// the rows "Found:" and "Last found:", the current folder and both counters.
//
// The window also holds a hidden question area (title, two descriptions, a
// remember check box, Yes / Yes to all / No / No to all) for the overwrite
// and lossy-encoding questions; nothing here fills or shows it.
#pragma once
#include <cstdint>
#include <string>

#include <wx/dialog.h>
#include <wx/weakref.h>

#include "VxComponent.h"

class wxGauge;
class wxStaticText;
class wxCheckBox;
class wxButton;

class TBaseProgressDialogObj : public TComponent {
 public:
  TBaseProgressDialogObj(TComponent* AOwner, int32_t AFileCount);
  ~TBaseProgressDialogObj() override;

  // Builds the window on the first call and shows it without blocking.
  void Show();
  // Brings the window up to date (at most once per RefreshGUIInterval) and
  // processes pending user-interface events.
  void RefreshGUI();

  const std::string& CurrentFile() const { return FCurrentFile; }
  void SetCurrentFile(const std::string& AValue);  // also counts CurrentFileNumber
  const std::string& TargetFile() const { return FTargetFile; }
  void SetTargetFile(const std::string& AValue);
  const std::string& CurrentFolder() const { return FCurrentFolder; }
  void SetCurrentFolder(const std::string& AValue);
  int32_t SearchedFiles() const { return FSearchedFiles; }
  void SetSearchedFiles(int32_t AValue);
  int32_t SearchedFolders() const { return FSearchedFolders; }
  void SetSearchedFolders(int32_t AValue);
  int32_t FileCount() const { return FFileCount; }
  int32_t CurrentFileNumber() const { return FCurrentFileNumber; }

  bool Canceled = false;
  // Which rows the window has; read when the window is built.
  bool ShowLabelStatus = false;
  bool ShowLabelCurrentFile = false;
  bool ShowLabelTargetFile = false;
  bool ShowLabelCurrentFolder = false;
  bool ShowLabelSearchedFiles = false;
  bool ShowLabelSearchedFolders = false;
  bool AutoRefreshGUIOnValueChange = true;
  int32_t RefreshGUIInterval = 200;  // milliseconds

  std::string StrCancel = "Cancel";
  std::string StrCaption = "Caption";
  std::string StrStatus = "Status:";
  std::string StrCurrentFile = "Current File:";
  std::string StrSourceFile = "Source File:";
  std::string StrTargetFile = "Target File:";
  std::string StrCurrentFolder = "Current Folder:";
  std::string StrSearchedFiles = "Searched Files:";
  std::string StrSearchedFolders = "Searched Folders:";
  std::string StrYes = "Yes";
  std::string StrYesToAll = "Yes to all";
  std::string StrNo = "No";
  std::string StrNoToAll = "No to all";
  std::string StrRememberDecisionForFurtherConflicts = "Remember decision for further conflicts";
  std::string StrCanOverwriteFileDialogTitle = "File already exists";
  std::string StrCanOverwriteFileQuestionTitle = "Do you want to overwrite this file?";
  std::string StrCanOverwriteFileQuestionDesc;
  std::string StrCanStoreLosslessDialogTitle = "Encoding does not support all required characters";
  std::string StrCanStoreLosslessQuestionTitle = "Do you nevertheless want to save in this encoding?";
  std::string StrCanStoreLosslessQuestionDescSingle;
  std::string StrCanStoreLosslessQuestionDescList;
  std::string StrCanStoreLosslessQuestionDescAndOthers;

  // The window (nullptr before Show) and its parts, for tests.
  wxDialog* Form() const { return FForm; }
  wxGauge* ProgressBar() const { return FProgressBar; }
  wxButton* CancelButton() const { return FCancelButton; }
  // The value label of a row (0 status, 1 current file, 2 target file,
  // 3 searched files, 4 current folder, 5 searched folders); nullptr when
  // the row is not shown.
  wxStaticText* ValueLabel(int ARow) const { return ARow >= 0 && ARow < 6 ? FValues[ARow] : nullptr; }
  // How often the rows were repainted.
  int32_t RefreshCount() const { return FRefreshCount; }

 private:
  void BuildWindow();
  void Changed();

  std::string FCurrentFile, FTargetFile, FCurrentFolder;
  int32_t FSearchedFiles = 0, FSearchedFolders = 0;
  int32_t FFileCount = 0, FCurrentFileNumber = 0;
  uint32_t FLastRefresh = 0;
  int32_t FRefreshCount = 0;
  bool FInRefresh = false;
  // The window stands over the program's top window, which destroys it
  // when it goes first: the reference then reads nullptr (with the bare
  // pointer a setter or the destructor touched the freed window). Its parts
  // below are its children and are only used while it exists.
  wxWeakRef<wxDialog> FForm;
  wxGauge* FProgressBar = nullptr;
  wxButton* FCancelButton = nullptr;
  wxStaticText* FValues[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

class TFileSearchProgressObj : public TBaseProgressDialogObj {
 public:
  explicit TFileSearchProgressObj(TComponent* AOwner);
};

// The millisecond tick count the refresh interval is measured with (it wraps
// after 2^32 ms).
uint32_t ProgressTickCount();
