/*
 * Runs the file list's dialogs as single calls: a show function fills a dialog from the texts and
 * settings, runs it modally and writes settings and start folder back only after the user
 * confirmed. Cancelling gives an empty result or false. The folder dialog and the filter options
 * dialog share their copying through the common base TFileFilterFields, and choosing files to add
 * or to import goes through one helper for multiple selection. The remaining functions build
 * captions and filter strings and decide whether items that fail a changed filter are removed.
 */
#include "QNKFileListViewDialogs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/filedlg.h>

#include "QNKBasic.h"
#include "QNKDialogs.h"
#include "QNKFileFilterOptionsDialog.h"
#include "VxApplication.h"
#include "VxDialogs.h"
#include "VxWxString.h"

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder. An empty path, or one
// that cannot be examined, gives false.
bool IsDir(const std::string& APath) {
  struct stat st {};
  return !APath.empty() && stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Accepts whatever exists and is not a folder, which includes devices and pipes as well as regular
// files.
bool FileExists(const std::string& APath) {
  struct stat st {};
  return !APath.empty() && stat(APath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string CurrentDir() {
  char buf[4096];
  // getcwd returns null when the path does not fit the buffer or cannot be determined; the result
  // is then empty.
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// "/a/b.txt" gives "/a", "/b.txt" gives "/" and "b.txt" gives an empty string. The root case needs
// its own branch, since cutting at position 0 would leave nothing.
std::string FolderOf(const std::string& APath) {
  const size_t slash = APath.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : APath.substr(0, slash);
}

// An open dialog with multiple selection. An installed file-dialog handler
// (tests) answers in place of the modal dialog; it may give several names,
// one per line.
bool OpenMultiple(const std::string& ATitle, const std::string& AFilter, const std::string& AInitialDir,
                  TStrArray& AFiles) {
  AFiles.clear();
  // The setter returns the handler it replaces, so the installed one is read by swapping in an
  // empty one and is put back at once. Without the second call the handler would be lost for later
  // dialogs.
  TFileDialogHandler handler = SetFileDialogHandler({});
  SetFileDialogHandler(handler);
  if (handler) {
    TOpenDialog d;
    d.Title = ATitle;
    d.Filter = AFilter;
    d.InitialDir = AInitialDir;
    d.FileMustExist = true;
    if (!d.Execute()) return false;
    TStrArray lines;
    // The handler's answer is one string: "/a\n/b\n" gives two names, and the empty piece after
    // the last line break is dropped.
    ExplodeByChar(lines, '\n', d.FileName);
    for (const std::string& l : lines)
      if (!l.empty()) AFiles.push_back(l);
    return !AFiles.empty();
  }
  wxWindow* owner = DialogOwnerWindow();
  HandOnDialogOwner(owner);
  // An empty filter becomes "*", which shows files of every name.
  wxFileDialog dlg(owner, StrToWx(ATitle), StrToWx(AInitialDir), "",
                   StrToWx(AFilter.empty() ? std::string("*") : AFilter),
                   wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW);
  if (dlg.ShowModal() != wxID_OK) return false;
  wxArrayString paths;
  dlg.GetPaths(paths);
  for (const wxString& p : paths) AFiles.push_back(WxToStr(p));
  return !AFiles.empty();
}

// The texts the folder dialog and the filter options dialog share: buttons,
// name and extension filters, options, formats and file types.
void AssignFilterTexts(TFileFilterFields& d, const TFileListDialogTexts& T) {
  // A shared text has to be copied here to reach both dialogs; texts that only one of them has are
  // set by its own show function.
  d.StrOk = T.StrOk;
  d.StrCancel = T.StrCancel;
  d.StrName = T.StrName;
  d.StrNameFilterDesc = T.StrNameFilterDesc;
  d.StrExtension = T.StrExtension;
  d.StrExtensionFilterDesc = T.StrExtensionFilterDesc;
  d.StrInterpretAsRegex = T.StrInterpretAsRegex;
  d.StrOptionen = T.StrOptions;
  d.StrSearchSubDirs = T.StrSearchSubDirs;
  d.StrIncludeHiddenFilesAndFolders = T.StrIncludeHiddenFilesAndFolders;
  d.StrFormat = T.StrFormat;
  d.StrMatchCase = T.StrMatchCase;
  d.StrMatchAll = T.StrMatchAll;
  d.StrMatchAllDesc = T.StrMatchAllDesc;
  d.StrOnlyTextFiles = T.StrOnlyTextFiles;
  d.StrOnlyBinaryFiles = T.StrOnlyBinaryFiles;
  d.StrFileType = T.StrFileType;
  d.StrActivateAll = T.StrActivateAll;
  d.StrDeactivateAll = T.StrDeactivateAll;
  d.StrDocuments = T.StrDocuments;
  d.StrFonts = T.StrFonts;
  d.StrImages = T.StrImages;
  d.StrVideos = T.StrVideos;
  d.StrTextFiles = T.StrTextFiles;
  d.StrAudioFiles = T.StrAudioFiles;
  d.StrArchives = T.StrArchives;
  d.StrOthers = T.StrOthers;
}

// The filter settings both dialogs show, and what they give back.
void LoadFilterSettings(TFileFilterFields& d, const TFileListFilterSettings& S) {
  d.SearchSubDirs = S.SearchSubDirectories;
  d.AddHiddenFiles = S.AddHiddenFiles;
  d.AddOnlyTextFiles = S.AddOnlyTextFiles;
  d.AddOnlyBinaryFiles = S.AddOnlyBinaryFiles;
  // The three Show flags go only into the dialog. StoreFilterSettings does not copy them back, as
  // they say what is offered and not what the user chose.
  d.ShowOptionOnlyTextFiles = S.ShowFilterOptOnlyTextFiles;
  d.ShowOptionOnlyBinaryFiles = S.ShowFilterOptOnlyBinaryFiles;
  d.ShowFilterFileType = S.ShowFilterFileType;
  d.FilterNameStr = S.FilterNameStr;
  d.FilterNameIsRegEx = S.FilterNameIsRegEx;
  d.FilterNameMatchCase = S.FilterNameMatchCase;
  d.FilterNameMatchAll = S.FilterNameMatchAll;
  d.FilterExtensionCurrent = S.FilterExtensionCurrent;
  d.FilterExtensionGeneral = S.FilterExtensionGeneral;
  d.FilterFileType = S.FilterFileType;
}
// Leaves ApplyFilterForSingleFiles and UpdateFileListAfterFilterChange alone: they are not among
// the shared fields, and the filter options function copies them itself.
void StoreFilterSettings(const TFileFilterFields& d, TFileListFilterSettings& S) {
  S.SearchSubDirectories = d.SearchSubDirs;
  S.AddHiddenFiles = d.AddHiddenFiles;
  S.AddOnlyTextFiles = d.AddOnlyTextFiles;
  S.AddOnlyBinaryFiles = d.AddOnlyBinaryFiles;
  S.FilterNameStr = d.FilterNameStr;
  S.FilterNameIsRegEx = d.FilterNameIsRegEx;
  S.FilterNameMatchCase = d.FilterNameMatchCase;
  S.FilterNameMatchAll = d.FilterNameMatchAll;
  S.FilterExtensionCurrent = d.FilterExtensionCurrent;
  // Where the file-type filter was not offered, the stored value stays instead of being replaced
  // by the dialog's.
  if (S.ShowFilterFileType) S.FilterFileType = d.FilterFileType;
}

}  // namespace

std::string FileListFolderDialogCaption(const TFileListDialogTexts& T, bool AAddFiles, bool AAddFolders,
                                        bool AFileSearch) {
  // This fixed caption takes precedence over a caption set in the texts, which counts only for a
  // file search.
  if (!AFileSearch) return "Add Drive or Folder";
  if (!T.StrFolderDialogCaption.empty()) return T.StrFolderDialogCaption;
  // Adding files without folders gives StrAddFilesFromFolder; folders alone, both or neither give
  // StrSearchFolder.
  return AAddFolders || !AAddFiles ? T.StrSearchFolder : T.StrAddFilesFromFolder;
}

std::string FileListExportDialogFilter(const TFileListDialogTexts& T, const std::string& AExportExt) {
  // Pairs of description and pattern, joined by "|". With the texts "List" and "Text" and the
  // extension "abc" the result is "List|*.abc|Text|*.txt". The extension is expected without its
  // dot.
  return T.StrFileListFileName + "|*." + AExportExt + "|" + T.StrTextFileFilter + "|*.txt";
}

std::string FileListImportDialogFilter(const TFileListDialogTexts& T, const std::string& AExportExt) {
  return T.StrFileListFilter + "|*." + AExportExt + "|" + T.StrTextFiles + "|*.txt|" + T.StrTablesFilter +
         "|*.xlsx;*.ods;*.csv;*.tsv;*.htm;*.html;*.dif|" + T.StrAllFilesFilter + "|*.*";
}

TStrArray ShowFileListAddFilesDialog(TFileListViewModel* AModel, std::string& AInitialDir,
                                     const TFileListDialogTexts& T, const std::string& AFilter) {
  TStrArray files;
  // The current directory stands in for an empty start folder only in this call; AInitialDir
  // itself changes after a successful choice.
  const std::string start = AInitialDir.empty() ? CurrentDir() : AInitialDir;
  if (!OpenMultiple(T.StrAddFilesDialogTitle, AFilter, start, files)) return {};
  // files[0] exists here, because OpenMultiple returns true only with at least one name. Its
  // folder becomes the start of the next call.
  AInitialDir = FolderOf(files[0]);
  // Without a model nothing is added and the caller just gets the names.
  if (AModel) AModel->AddFiles(files, true);
  return files;
}

TStrArray ShowFileListSearchFolderDialog(std::string& AInitialDir, TFileListFilterSettings& S,
                                         int32_t AActiveFilters, bool AAddFiles, bool AAddFolders,
                                         TBiDiMode ABidi, const TFileListDialogTexts& T, bool AFileSearch,
                                         const std::function<void()>& AOnConfirmed) {
  TDirSelectDialog d(AFileSearch);
  d.StrFilter = T.StrFilter;
  AssignFilterTexts(d, T);

  d.SetInitialDir(AInitialDir);
  LoadFilterSettings(d, S);
  d.MultiSelect = true;
  d.BiDiMode = ABidi;
  d.NumberOfFilters = AActiveFilters;
  d.StrCaption = FileListFolderDialogCaption(T, AAddFiles, AAddFolders, AFileSearch);

  if (!d.Execute()) return {};
  // From here on the choice counts as confirmed: start folder and settings stay changed even if
  // the folder turns out to be missing below. An empty result therefore does not prove a cancel,
  // while AOnConfirmed runs only after OK.
  AInitialDir = d.SelectedDir;
  StoreFilterSettings(d, S);
  // The options are the user's whatever the folder: they are taken over
  // (and the filter change reported) before a missing folder is named.
  if (AOnConfirmed) AOnConfirmed();

  // The chosen folder (the dialog's SelectedDir) must exist; of several
  // chosen folders each is searched, and one that does not exist adds
  // nothing (the search of a missing folder finds nothing). One missing
  // folder among them used to refuse the whole choice.
  if (!IsDir(d.SelectedDir)) {
    MessageDlg(T.StrError, T.StrDirectoryNotFound, mtError, mbOK);
    return {};
  }
  TStrArray dirs = d.SelectedDirs();
  // Falls back to the single chosen folder, so a confirmed choice of an existing folder gives at
  // least one element.
  if (dirs.empty()) dirs.push_back(d.SelectedDir);
  return dirs;
}

std::string ShowFileListExportDialog(const TFileListDialogTexts& T, const std::string& AExportExt) {
  TSaveDialog d;
  d.Title = T.StrExportFileList;
  d.FileName = T.StrFileListFileName;
  d.Filter = FileListExportDialogFilter(T, AExportExt);
  // The dot is added here, as the extension comes without it; the filter string supplies its own
  // in "*.".
  d.DefaultExt = "." + AExportExt;
  return d.Execute() ? d.FileName : std::string();
}

TStrArray ShowFileListImportDialog(const TFileListDialogTexts& T, const std::string& AExportExt) {
  TStrArray files;
  if (!OpenMultiple(T.StrImportFileList, FileListImportDialogFilter(T, AExportExt), "", files)) return {};
  // If the first name is missing or is a folder, the whole choice is refused. The later names are
  // returned without this test.
  if (!FileExists(files[0])) return {};
  return files;
}

bool ShowFileListFilterOptionsDialog(TFileListFilterSettings& S, TBiDiMode ABidi, const TFileListDialogTexts& T) {
  TFileFilterOptionsDialog d;
  d.StrCaption = T.StrFilter;
  d.StrApplyFilterOnlyForFolderSearch = T.StrApplyFilterOnlyForFolderSearch;
  d.StrApplyFilterAlsoForSingleFiles = T.StrApplyFilterAlsoForSingleFiles;
  d.StrUpdateFileListAfterFilterChange = T.StrUpdateFileListAfterFilterChange;
  d.StrAlways = T.StrAlways;
  d.StrAsk = T.StrAsk;
  d.StrNever = T.StrNever;
  d.StrSettings = T.StrSettings;
  d.StrUpdateN = T.StrUpdate;
  d.StrApplicationApply = T.StrApplication;
  AssignFilterTexts(d, T);

  LoadFilterSettings(d, S);
  d.ApplyFilterForSingleFiles = S.ApplyFilterForSingleFiles;
  d.UpdateFileListAfterFilterChange = S.UpdateFileListAfterFilterChange;
  d.BidiMode = ABidi;
  // The dialog copies its controls into its properties on Cancel too, so the result must be tested
  // before anything is stored.
  if (d.Execute() != mrOk) return false;
  StoreFilterSettings(d, S);
  S.ApplyFilterForSingleFiles = d.ApplyFilterForSingleFiles;
  S.UpdateFileListAfterFilterChange = d.UpdateFileListAfterFilterChange;
  return true;
}

bool FileListRemoveAfterFilterChange(TAlwaysNeverAskOption AOption, bool AAnyItemFails,
                                     const TFileListDialogTexts& T) {
  // With no failing item there is nothing to remove, and the user is not asked even when the
  // option is to ask.
  if (!AAnyItemFails) return false;
  switch (AOption) {
    case anaOptAlways: return true;
    case anaOptAsk:
      return AskYesNo(T.StrNote, T.StrFilterMismatchQuestion + "\n\n" + T.StrFilterMismatchQuestion2, T.StrYes,
                      T.StrNo, false);
    // Never, like any value not listed above, keeps the items.
    default: return false;
  }
}
