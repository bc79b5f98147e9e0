// The file and folder dialogs of the file list: adding files, searching
// folders with filter options, saving and opening list files, and the filter
// options. Each takes plain data (and the model where it adds files) and
// returns what the user chose; the list control applies the result to its
// filters and runs the searches and imports.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "FileListViewModel.h"
#include "QNKDirSelectDialog.h"
#include "QNKFileListDialogTypes.h"
#include "QNKTypes.h"

// The texts the dialogs show (English defaults; the list control fills them
// from its language layer).
struct TFileListDialogTexts {
  std::string StrOk = "OK";
  std::string StrCancel = "Cancel";
  std::string StrAddFilesDialogTitle = "Add Files";
  std::string StrFolderDialogCaption;  // overrides the folder dialog's caption when not empty
  std::string StrSearchFolder = "Search Folder";
  std::string StrAddFilesFromFolder = "Add Files from Folder";
  std::string StrError = "Error";
  std::string StrDirectoryNotFound = "Directory not found.";
  std::string StrExportFileList = "Export File List";
  std::string StrImportFileList = "Import File List";
  std::string StrFileListFileName = "File List";
  std::string StrFileListFilter = "File Lists";
  std::string StrTextFileFilter = "Text File";
  std::string StrTextFiles = "Text Files";
  std::string StrTablesFilter = "Tables";
  std::string StrAllFilesFilter = "All Files";
  std::string StrFilter = "Filter";
  std::string StrName = "Name";
  std::string StrNameFilterDesc;
  std::string StrExtension = "File Extension";
  std::string StrExtensionFilterDesc;
  std::string StrFormat = "Format";
  std::string StrInterpretAsRegex = "Interpret as Regular Expression";
  std::string StrOptions = "Options";
  std::string StrSearchSubDirs = "Search Subfolders";
  std::string StrIncludeHiddenFilesAndFolders = "Include Hidden Files and Folders";
  std::string StrApplyFilterOnlyForFolderSearch = "Apply Filter only when searching Folders";
  std::string StrApplyFilterAlsoForSingleFiles = "Apply Filter also when adding single Files";
  std::string StrMatchCase = "Match Case";
  std::string StrMatchAll = "Total Text must match";
  std::string StrMatchAllDesc = "Total File Name must match the Search Term";
  std::string StrOnlyTextFiles = "Only Text Files";
  std::string StrOnlyBinaryFiles = "Only Binary Files";
  std::string StrUpdateFileListAfterFilterChange = "Update File List after Filter Change";
  std::string StrAlways = "Always";
  std::string StrAsk = "Ask";
  std::string StrNever = "Never";
  std::string StrSettings = "Settings";
  std::string StrUpdate = "Update";
  std::string StrApplication = "Application";
  std::string StrFileType = "File Type";
  std::string StrActivateAll = "Activate all";
  std::string StrDeactivateAll = "Deactivate all";
  // Category captions of the extension filter.
  std::string StrDocuments = "Documents";
  std::string StrFonts = "Fonts";
  std::string StrImages = "Images";
  std::string StrVideos = "Videos";
  std::string StrAudioFiles = "Audio Files";
  std::string StrArchives = "Archives";
  std::string StrOthers = "Others";
  // The question after a filter change.
  std::string StrNote = "Note";
  std::string StrFilterMismatchQuestion =
      "Your file list contains files not matching your modified filter settings.";
  std::string StrFilterMismatchQuestion2 = "Do you want to remove those files?";
  std::string StrYes = "Yes";
  std::string StrNo = "No";
};

// The add-files dialog: an open dialog with multiple selection starting in
// AInitialDir (the current folder when empty). When the user chooses files,
// AInitialDir becomes their folder and, with a model, the files are added
// with finishing. Returns the chosen files (empty when cancelled).
TStrArray ShowFileListAddFilesDialog(TFileListViewModel* AModel, std::string& AInitialDir,
                                     const TFileListDialogTexts& ATexts, const std::string& AFilter);

// The folder dialog with multiple selection, in file-search mode (with the
// name, extension and type filters) or as a plain folder choice. On OK,
// AInitialDir and ASettings take the dialog's folder and options and
// AOnConfirmed (when given) runs, so that the caller takes them over; then,
// when a chosen folder does not exist, an error box says so and nothing is
// returned. Returns the chosen folders in the dialog's order (empty when
// cancelled); in file-search mode the caller searches them under one
// progress window.
TStrArray ShowFileListSearchFolderDialog(std::string& AInitialDir, TFileListFilterSettings& ASettings,
                                         int32_t AActiveFilters, bool AAddFiles, bool AAddFolders,
                                         TBiDiMode ABidi, const TFileListDialogTexts& ATexts,
                                         bool AFileSearch = true, const std::function<void()>& AOnConfirmed = {});

// The save dialog of a list file: the chosen name, "" when cancelled.
std::string ShowFileListExportDialog(const TFileListDialogTexts& ATexts, const std::string& AExportExt);
// The open dialog of list files: the chosen files when the first one
// exists, else nothing.
TStrArray ShowFileListImportDialog(const TFileListDialogTexts& ATexts, const std::string& AExportExt);

// The filter options dialog; true on OK, with ASettings updated.
bool ShowFileListFilterOptionsDialog(TFileListFilterSettings& ASettings, TBiDiMode ABidi,
                                     const TFileListDialogTexts& ATexts);

// Whether the rows that fail the changed filters are to be removed, by the
// list's option: always when a row fails; asked (Yes removes) when a row
// fails; never. No row failing asks nothing.
bool FileListRemoveAfterFilterChange(TAlwaysNeverAskOption AOption, bool AAnyItemFails,
                                     const TFileListDialogTexts& ATexts);

// The filter strings of the export and import dialogs.
std::string FileListExportDialogFilter(const TFileListDialogTexts& ATexts, const std::string& AExportExt);
std::string FileListImportDialogFilter(const TFileListDialogTexts& ATexts, const std::string& AExportExt);
// The folder dialog's caption for the adding switches; outside file-search
// mode always "Add Drive or Folder".
std::string FileListFolderDialogCaption(const TFileListDialogTexts& ATexts, bool AAddFiles, bool AAddFolders,
                                        bool AFileSearch = true);
