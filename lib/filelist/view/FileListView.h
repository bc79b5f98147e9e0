// TFileListView: the file list control. An owner-data report list over the
// window-free model TFileListViewModel: the control holds only the row count
// and asks the model for the texts of the rows it paints. On top of the model
// it adds the column layout (which columns are shown, in which order and how
// wide), header clicks that sort, check boxes, keys, in-place editing (custom
// columns store their values; a host stores others in OnCellChange), dragging
// rows to rearrange them, the
// standard popup menu (rebuilt each time it opens), links of host menu items
// and buttons, export and import of file lists, and its settings section.
//
// Reader results arrive on the user-interface thread through the toolkit's
// CallAfter (TFileListWxCallAfter); the rows repaint after each batch.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/weakref.h>

#include "FileListViewModel.h"
#include "ListSelectionSync.h"
#include "QNKDirSelectDialog.h"
#include "QNKFileListDialogTypes.h"
#include "QNKFileFilterObjects.h"
#include "QNKTypes.h"
#include "VxMenus.h"
#include "VxListCellEditor.h"
#include "VxWinControl.h"

class wxTextCtrl;
class wxComboBox;
class wxImageList;
class TSysIconsImageList;
class TDocINI;
class TButton;
class TFileListView;
class TFileSearchProgressObj;
class TBaseProgressDialogObj;
struct TFileListDialogTexts;

// Every text the control shows, English by default; the language layer
// (TFileListViewSpr) refills them.
struct TFileListViewStrRes {
  std::string StrOk = "OK", StrCancel = "Cancel", StrClose, StrYes = "Yes", StrNo = "No", StrReset = "Reset",
              StrResetToDefault = "Reset to Default", StrActivateAll, StrDeactivateAll, StrFileSingular,
              StrFilePlural, StrFileListFileName, StrFileListFilter, StrFileType = "File Type", StrFileTypes,
              StrFileFormats, StrText, StrLine, StrLines, StrCharacter = "Character", StrCharacters = "Characters",
              StrWord = "Word", StrWords = "Words", StrSearchSubDirs = "Search Subfolders",
              StrSearchFolder = "Search Folder", StrAddFilesFromFolder = "Add Files from Folder",
              StrAddFiles = "Add Files", StrError = "Error", StrDirectoryNotFound = "Directory not found.",
              StrCurrentFile = "Current File", StrCurrentFolder = "Current Folder",
              StrSearchedFiles = "Searched Files", StrSearchedFolders = "Searched Folders",
              StrTargetFile = "Target File", StrFound = "Found", StrLastFound = "Last Found", StrNumber, StrTotal,
              StrPercentage, StrNote = "Note", StrFilterMismatchQuestion, StrFilterMismatchQuestion2,
              StrOpen = "Open", StrOpenContainingFolder = "Open containing Folder",
              StrImportFileList = "Import File List", StrExportFileList = "Export File List",
              StrRemoveAll = "Remove all", StrRemoveSelected = "Remove selected",
              StrRemoveNotSelected = "Remove not selected", StrRemoveNonexistentFiles = "Remove nonexistent Files",
              StrRemoveBinaryFiles = "Remove Binary Files", StrRemoveFilesWithStatus = "Remove Files with Status",
              StrRemoveFilesWithNotStatus = "Remove Files with not Status",
              StrCopyFilesToClipboard = "Copy Files to Clipboard",
              StrCopyFilePathsToClipboard = "Copy File Paths to Clipboard", StrCopyAs, StrFilter, StrName,
              StrExtension, StrFormat, StrOptions, StrFileProperties = "File Properties",
              StrListProperties = "List Properties", StrInterpretAsRegex, StrNameFilterDesc,
              StrExtensionFilterDesc, StrIncludeHiddenFilesAndFolders, StrApplyFilterOnlyForFolderSearch,
              StrApplyFilterAlsoForSingleFiles, StrAddFilesDialogTitle = "Add Files", StrFolderDialogCaption,
              StrMatchCase, StrMatchAll, StrMatchAllDesc, StrAllowedFormats = "Allowed Formats", StrOnlyTextFiles,
              StrOnlyBinaryFiles, StrUpdateFileListAfterFilterChange = "Update File List after Filter Change",
              StrAlways = "Always", StrAsk = "Ask", StrNever = "Never", StrSettings = "Settings",
              StrUpdate = "Update", StrApplication = "Application",
              StrNotAllFilesAdded = "It was not possible to add all Files to the List.", StrFileIs = "File is ",
              StrFilesAre = "Files are ", StrAlreadyInList = "already in the List.", StrFileHas = "File has ",
              StrFilesHave = "Files have ", StrFormatNotAllowed = "a Format that is not allowed.",
              StrColors = "Colors", StrColumn, StrColumns = "Columns", StrCategory, StrVisibilityAndOrder,
              StrSorting, StrSortingAlgorithm, StrSortAlphabetical, StrSortNatural, StrSortSystem, StrSortRandom,
              StrIgnoreCase, StrSortStable, StrAutoSort, StrInactive, StrAscending, StrDescending,
              StrReadingDocuments, StrReadingImages, StrReadingCheckSums, StrDataMedium = "Data Medium",
              StrTextFileFilter, StrTextFiles, StrReadingVideos, StrReadingAudioFiles, StrAllFilesFilter,
              StrReadingAttributes, StrTablesFilter;
  // Messages of export and import (not part of the shared table).
  std::string StrExportFailed = "The file list could not be saved.";
  TStrArray FileTypeCaptions, FileTypeCaptionsPlural;  // 14 each, by file-type category
};

// Which scroll bars the list shows: none, always the horizontal, the
// vertical or both, or each when the rows need it.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth, ssAutoHorizontal, ssAutoVertical, ssAutoBoth };

// One cell of the list.
struct TFileListViewCellInfo {
  int32_t ID = -1;
  int32_t Tag = -1;
  int32_t ItemIndex = -1;
  int32_t VisibleColumn = -1;
  int32_t ColumnIndex = -1;
  int32_t ListItem = -1;
  TFileListViewColumnType ColumnType = flvColNone;
  TFileListViewEditType EditType = flvEditNone;
  TFileListViewFormatType FormatType = flvFormatDefault;
  std::string Text;
};

struct TFileListViewColumnTypeIndexRec {
  TFileListViewColumnType ColumnType = flvColNone;
  int32_t Index = 0;
};
using TFileListViewColumnTypeIndexRecArr = std::vector<TFileListViewColumnTypeIndexRec>;

// One entry of the column choice (a column record and whether it is shown):
// the type the dialogs use, under its older name.
using TFileListViewColumnVisInfoRec = TFileListViewColumnVisInfo;

// A host entry of the popup menu (Group 0 above the standard items, 1 below).
struct TFileListViewPopUpCustomItemRec {
  int32_t ID = 0;
  std::string Caption;
  int32_t Group = 0;
  bool NeedsSelection = false;
  bool NeedsItems = false;
  int32_t TextIndex = 0;  // entry of the shared text table the language layer takes the caption from (0: none)
};
using TFileListViewPopUpCustomItemArray = std::vector<TFileListViewPopUpCustomItemRec>;

// Replacements of the dialogs the control opens (the filter options, the
// columns dialog, the list statistics, the folder search). An empty hook opens
// the control's own dialog; a filled one is called instead.
struct TFileListViewDialogHooks {
  std::function<void(TFileListView&)> ShowSearchFolderDialog;
  std::function<void(TFileListView&)> ShowFilterOptionsDialog;
  std::function<void(TFileListView&)> ShowColumnsDialog;
  std::function<void(TFileListView&)> ShowListProperties;
};

// The call-after seam of the model on the toolkit: posted functions run on
// the user-interface thread; AAfter runs after each of them (the control
// repaints). Functions posted after the owner is gone are dropped.
class TFileListWxCallAfter : public TFileListCallAfter {
 public:
  explicit TFileListWxCallAfter(std::function<void()> AAfter);
  ~TFileListWxCallAfter() override;
  void Post(std::function<void()> AFunc) override;

 private:
  std::shared_ptr<std::function<void()>> FAfter;
};

// The category of a column type as the columns dialog shows it. The base
// list answers "NOT IMPLEMENTED" for every type; the language layer installs
// its own function with the captions of the interface language.
using TFileListViewColumnCategoryCaptionFunc = void (*)(std::string& ACaption, TFileListViewColumnType AType);
void DefaultColumnCategoryCaption(std::string& ACaption, TFileListViewColumnType AType);

// Places files on the desktop's clipboard: a file list (text/uri-list) for
// file managers and the paths as text beside it. AFlag is not used.
void PlaceFilesOnClipboard(const TStrArray& AFiles, bool AFlag);

// Gives a progress window of the list the list's texts ATexts (an empty one
// stays empty), its row captions followed by a colon, and ACaption as its
// title.
void SetFileListProgressTexts(TBaseProgressDialogObj& AProgress, const TFileListViewStrRes& ATexts,
                              const std::string& ACaption);

class TFileListView : public TWinControl<wxListCtrl> {
  // The window-free model holds the items and every switch that adding,
  // sorting and reading use; the control keeps no copy of them. It comes
  // first so that the switches below, which are the model's own fields, are
  // bound to it.
  std::unique_ptr<TFileListWxCallAfter> FCallAfter;
  std::unique_ptr<TFileListViewModel> FModel;

 public:
  TFileListView(TComponent* AOwner, wxWindow* AParent);
  ~TFileListView() override;

  TFileListViewModel& Model() { return *FModel; }
  const TFileListViewModel& Model() const { return *FModel; }
  TFileListViewStrRes& Texts() { return FTexts; }
  const TFileListViewStrRes& Texts() const { return FTexts; }
  TFileListViewDialogHooks Dialogs;

  // ---- published switches that only store their value
  bool AllowSortingColumnHeaders = true;
  bool AllowDelKey = true;
  bool AllowColumnCustomization = false;
  bool AllowColumnSortAlgoSettings = true;
  bool AllowColumnAutoSortSettings = true;
  bool AllowFileListExport = true;
  bool OpenFileOnDoubleClick = true;
  bool ShowPopUpMenuFileAddingOptions = true;
  bool ShowPopUpMenuOpenFile = true;
  bool ShowPopUpMenuRemoveBinaryFiles = false;
  bool ShowFilterOptOnlyTextFiles = false, ShowFilterOptOnlyBinaryFiles = false, ShowFilterFileType = false;
  // Folder searches show a progress window with a Cancel button.
  bool ShowFileSearchProgressDialog = true;
  bool AddOnlyTextFilesDefault = false;
  bool AddOnlyBinaryFilesDefault = false;
  TAlwaysNeverAskOption UpdateFileListAfterFilterChange = anaOptAsk;
  TFileListViewColumnTypeIndexRecArr ExportColumns;
  TFileListViewPopUpCustomItemArray PopUpCustomItems;

  // ---- switches of adding, sorting and display: the model's fields, read
  // and written through these names (one value for the control and the model)
  // Files may be added (a property named as the adding operation, hence a
  // reader and a writer).
  bool AddFiles() const { return FModel->OptAddFiles; }
  void SetAddFiles(bool AValue) { FModel->OptAddFiles = AValue; }
  bool& AddFolders = FModel->OptAddFolders;
  bool& AddFilesFromFolders = FModel->AddFilesFromFolders;
  bool& AddHiddenFiles = FModel->AddHiddenFiles;
  bool& AddOnlyTextFiles = FModel->AddOnlyTextFiles;
  bool& AddOnlyBinaryFiles = FModel->AddOnlyBinaryFiles;
  bool& ApplyFilterForSingleFiles = FModel->ApplyFilterForSingleFiles;
  bool& AllowDublicates = FModel->AllowDublicates;
  bool& AllowFileListImport = FModel->AllowFileListImport;
  bool& RemoveFilesToEnsureFileLimit = FModel->RemoveFilesToEnsureFileLimit;
  bool& AutoItemIDs = FModel->AutoItemIDs;
  bool& AutoItemIDResetOnDeletion = FModel->AutoItemIDResetOnDeletion;
  bool& SearchSubDirectories = FModel->SearchSubDirectories;
  bool& SaveBaseDir = FModel->SaveBaseDir;
  std::string& FileListExportExt = FModel->FileListExportExt;
  std::string& InitialDir = FModel->InitialDir;
  TFileListViewColumnType& AutoSortColumn = FModel->AutoSortColumn;
  int32_t& AutoSortIndex = FModel->AutoSortIndex;
  TSortingOrderType& AutoSortOrder = FModel->AutoSortOrder;
  TFileListViewSortType& SortType = FModel->SortType;
  bool& SortStable = FModel->SortStable;
  bool& SortIgnoreCase = FModel->SortIgnoreCase;
  TSizeType& FileSizeType = FModel->FileSizeType;
  int32_t& FileSizeDecimalPlaces = FModel->FileSizeDecimalPlaces;
  bool& FileSizeIncludeUnit = FModel->FileSizeIncludeUnit;
  std::string& DateFormat = FModel->DateFormat;
  bool& ShowEncodingAlternatives = FModel->ShowEncodingAlternatives;

  // The adding filters are the model's: what the dialogs set is what adding applies.
  TFileExtensionFilterObj& FileExtensionFilter() { return FModel->FileExtensionFilter(); }
  TFileNameFilterObj& FileNameFilter() { return FModel->FileNameFilter(); }
  TFileSizeFilterObj& FileSizeFilter() { return FModel->FileSizeFilter(); }
  // The column records (the records themselves may be changed).
  TFileListViewColumnInfos& ColumnInfos() { return FModel->ColumnInfos(); }
  const TFileListViewColumnInfos& ColumnInfos() const { return FModel->ColumnInfos(); }

  // ---- properties with effects
  bool ShowStandardPopUpMenu() const { return FPopupMenu != nullptr; }
  void SetShowStandardPopUpMenu(bool AValue);
  bool AllowItemRearranging() const { return FAllowItemRearranging; }
  void SetAllowItemRearranging(bool AValue) { FAllowItemRearranging = AValue; }
  bool ShowFileIcons() const { return FShowFileIcons; }
  void SetShowFileIcons(bool AValue);
  bool Checkboxes() const { return FCheckboxes; }
  void SetCheckboxes(bool AValue);
  bool ColumnAutoSize() const { return FColumnAutoSize; }
  void SetColumnAutoSize(bool AValue);
  bool MultiSelect() const { return !HasFlag(wxLC_SINGLE_SEL); }
  void SetMultiSelect(bool AValue);
  bool FilterOn() const { return FModel->FilterOn(); }
  void SetFilterOn(bool AValue) { FModel->SetFilterOn(AValue); }
  // The scroll bars (automatic in both directions by default): the value is
  // kept and handed to the toolkit's list.
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle AValue);

  // ---- row filter: the filters a host fills (an item is shown while
  // FilterOn is set when one of them accepts it), and their application.
  std::vector<TFileListViewFilterRec>& Filters() { return FModel->Filters; }
  const std::vector<TFileListViewFilterRec>& Filters() const { return FModel->Filters; }
  // Rebuilds the shown rows from the filters (while FilterOn is set).
  void ApplyFilter() { FModel->ApplyFilter(); }

  // ---- format options of the cell texts and the export (a host may set them;
  // the rows show a change at their next repaint)
  TFileListViewExportFormatInfo& FormatInfo() { return FModel->FormatInfo; }
  const TFileListViewExportFormatInfo& FormatInfo() const { return FModel->FormatInfo; }

  // ---- reading switches, threads and the file limit (stored in the model)
  // Switched on, a kind's reader starts over all items; switched off, a
  // running reader is not stopped. The volume reader starts, and the folder
  // statistics are read, on every write of True.
  bool ReadOutAudioInfo() const { return FModel->ReadOutAudioInfo; }
  bool ReadOutVideoInfo() const { return FModel->ReadOutVideoInfo; }
  bool ReadOutImageInfo() const { return FModel->ReadOutImageInfo; }
  bool ReadOutDocumentInfo() const { return FModel->ReadOutDocumentInfo; }
  bool ReadOutTextInfo() const { return FModel->ReadOutTextInfo; }
  bool ReadOutAttributes() const { return FModel->ReadOutAttributes; }
  bool ReadOutCheckSums() const { return FModel->ReadOutCheckSums; }
  bool ReadOutVolumeInfo() const { return FModel->ReadOutVolumeInfo; }
  bool ReadOutFolderInfo() const { return FModel->ReadOutFolderInfo; }
  bool ReadOutDates() const { return FModel->ReadOutDates; }
  void SetReadOutAudioInfo(bool AValue) { FModel->SetReadOut(flrAudio, AValue); }
  void SetReadOutVideoInfo(bool AValue) { FModel->SetReadOut(flrVideo, AValue); }
  void SetReadOutImageInfo(bool AValue) { FModel->SetReadOut(flrImage, AValue); }
  void SetReadOutDocumentInfo(bool AValue) { FModel->SetReadOut(flrDocument, AValue); }
  void SetReadOutTextInfo(bool AValue) { FModel->SetReadOut(flrText, AValue); }
  void SetReadOutAttributes(bool AValue) { FModel->SetReadOut(flrAttributes, AValue); }
  void SetReadOutCheckSums(bool AValue) { FModel->SetReadOut(flrCheckSums, AValue); }
  void SetReadOutVolumeInfo(bool AValue);
  void SetReadOutFolderInfo(bool AValue) { FModel->SetReadOutFolderInfo(AValue); }
  void SetReadOutDates(bool AValue) { FModel->ReadOutDates = AValue; }
  bool UseThreads() const { return FModel->UseThreads; }
  void SetUseThreads(bool AValue) { FModel->UseThreads = AValue; }
  // Reading while adding, without threads (batch mode).
  void DisableThreads() { FModel->DisableThreads(); }
  // The starters of the reader kinds: read the items of the kind not yet
  // read (AFromStart: from the first item, else only the unread items at the
  // end of the list); while the kind reads, the call marks it pending.
  void StartAudioReaderThread(bool AFromStart) { FModel->StartAudioReaderThread(AFromStart); }
  void StartImageInfoReaderThread(bool AFromStart) { FModel->StartImageInfoReaderThread(AFromStart); }
  void StartVideoInfoReaderThread(bool AFromStart) { FModel->StartVideoInfoReaderThread(AFromStart); }
  void StartDocumentInfoReaderThread(bool AFromStart) { FModel->StartDocumentInfoReaderThread(AFromStart); }
  void StartTextInfoReaderThread(bool AFromStart) { FModel->StartTextInfoReaderThread(AFromStart); }
  void StartAttributeReaderThread(bool AFromStart) { FModel->StartAttributeReaderThread(AFromStart); }
  void StartVolumeInfoReaderThread(bool AFromStart) { FModel->StartVolumeInfoReaderThread(AFromStart); }
  // The shown columns are handed over first (they choose the sums); both
  // starts are one reading run, with one OnReadingOutDone.
  void StartCheckSumReaderThread(bool AFromStart);
  // Folder statistics for the folder rows that have none yet.
  void ReadMissingFolderInfos() { FModel->ReadMissingFolderInfos(); }
  // Appends a folder statistics record; its position.
  int32_t AddFolderInfo(int32_t AFilesAll, int32_t AFilesDirect, int32_t AFoldersAll, int32_t AFoldersDirect,
                        int32_t ADepth, int64_t ASizeDirect) {
    return FModel->AddFolderInfo(AFilesAll, AFilesDirect, AFoldersAll, AFoldersDirect, ADepth, ASizeDirect);
  }
  int32_t FileLimit() const { return FModel->FileLimit; }
  // A positive limit below the item count cuts the list to its first
  // AValue items (one removal: OnDeletionDone follows); 0 cuts nothing.
  void SetFileLimit(int32_t AValue);
  // Takes the reading switches as set now as the host's fixed choice, to
  // which shown columns can only add (call once the host has set them up).
  void Loaded() { FModel->Loaded(); }
  // Switches on the reading of every kind a shown column needs; a kind falls
  // back to its value at Loaded when no shown column needs it.
  void UpdateReadOutFromColumns();
  // The paths of the removed items, collected while CollectFilesRemoved is
  // set and readable in OnDeletionDone.
  bool CollectFilesRemoved() const { return FModel->CollectFilesRemoved; }
  void SetCollectFilesRemoved(bool AValue) { FModel->CollectFilesRemoved = AValue; }
  const TStrArray& FilesRemoved() const { return FModel->FilesRemoved(); }

  // ---- events
  // Once for every file that gains or loses the selection (losses first,
  // then gains, each in row order), whatever changed it. The selection stays
  // on its files when rows move; a file that the row filter hides or a
  // removal takes loses it (AItem: the row it had).
  std::function<void(TFileListView* Sender, int32_t AItem, bool ASelected, int32_t AIndex, int32_t AID,
                     const std::string& AFileName)>
      OnSelectFileListItem;
  std::function<void(TFileListView* Sender, int32_t AItem, bool AChecked, int32_t AIndex, int32_t AID,
                     const std::string& AFileName)>
      OnCheckItem;
  std::function<void(TFileListView* Sender, int32_t AItem, int32_t AIndex, int32_t AID, const std::string& AFileName)>
      OnDblClickItem;
  // Sender: the clicked menu item.
  std::function<void(TComponent* Sender, int32_t APopUpItemID, int32_t AItem, int32_t AIndex, int32_t AID,
                     const std::string& AFileName)>
      OnPopUpClick;
  std::function<void(TFileListView* Sender, const TFileListViewCellInfo& ACellInfo, int32_t AIndex, int32_t AID,
                     std::string& AValue, bool& ACanChange, bool& AShowEditInput)>
      OnCellChangeInit;
  std::function<void(TFileListView* Sender, const TFileListViewCellInfo& ACellInfo, int32_t AIndex, int32_t AID,
                     const std::string& AOldContent, const std::string& ANewContent, bool& ACanChange)>
      OnCellChange;
  std::function<void(TFileListView* Sender)> OnCellChangeDone;
  std::function<void(TFileListView* Sender)> OnSortingDone, OnRearrangingDone, OnDeletionDone;
  // Asked before an item is removed (RemoveAll does not ask); clearing
  // ACanDelete keeps it. AItem is its row (-1 when a filter hides it).
  std::function<void(TFileListView* Sender, int32_t AItem, int32_t AIndex, int32_t AID, bool& ACanDelete)>
      OnDeleteItem;
  std::function<void(TFileListView* Sender, int32_t ANumberOfFilters)> OnFilterChange;
  // Asked before each candidate of an adding operation is checked; clearing
  // ACanAdd refuses it.
  std::function<void(TFileListView* Sender, const std::string& AFileName, int32_t AExpectedIndex, bool AIsFolder,
                     bool& ACanAdd)>
      OnCanAdd;
  // Once per adding operation, after the automatic sort, with the items added.
  std::function<void(TFileListView* Sender, const TIntArray& ARecentlyAddedItems)> OnAddingDone;
  // The custom values of a new item (while custom columns exist), filled in place.
  std::function<void(TFileListView* Sender, int32_t AIndex, const std::string& AFileName, int32_t& AID,
                     TStrArray& ACustomStrColumns, TInt64Array& ACustomIntColumns)>
      OnFetchCustomColumnContent;
  // The text of a dynamic column's cell (AContent starts empty); unassigned,
  // such a cell shows "?".
  std::function<void(TFileListView* Sender, int32_t AIndex, int32_t AFetchID, const std::string& AFileName,
                     int32_t& AID, std::string& AContent)>
      OnFetchDynamicColumnContent;
  // Reader progress: the summed position and count and one record per
  // running kind (audio, video, image, text, document, attributes, volume,
  // checksums).
  std::function<void(TFileListView* Sender, int32_t AFileCurrent, int32_t AFileCount,
                     const std::vector<TFileListViewReadingOutStatusInfoRec>& AStatusInfoArr)>
      OnReadingOutStatus;
  // The last running reader has finished; the automatic sort after reading
  // has run before.
  std::function<void(TFileListView* Sender)> OnReadingOutDone;

  // ---- columns
  const TIntArray& ColumnIndexes() const { return FColumnIndexes; }
  const TIntArray& ColumnOrder() const { return FColumnOrder; }
  int32_t AddColumn(TFileListViewColumnType AType, int32_t AIndex, const std::string& ACaption, int32_t AWidth,
                    int32_t AColumnID, TFileListViewAlignment AAlignment, TFileListViewEditType AEditType,
                    TFileListViewFormatType AFormatType, const TStrArray& AOptions, bool AOffered, bool AVisible);
  int32_t GetColumnInfoIndex(TFileListViewColumnType AType, int32_t AIndex, bool ACreate) {
    return FModel->GetColumnInfoIndex(AType, AIndex, ACreate);
  }
  // Fills the column record at APosition (caption, both widths, both
  // visibilities, ID, alignment, format and edit type, options, offered);
  // false, changing nothing, for a position outside the records.
  bool SetColumnInfo(int32_t APosition, const std::string& ACaption, int32_t AWidth, int32_t AColumnID,
                     TFileListViewAlignment AAlignment, TFileListViewEditType AEditType,
                     TFileListViewFormatType AFormatType, const TStrArray& AOptions, bool AOffered, bool AVisible) {
    return FModel->SetColumnInfo(APosition, ACaption, AWidth, AColumnID, AAlignment, AEditType, AFormatType,
                                 AOptions, AOffered, AVisible);
  }
  void SetColumns(std::initializer_list<TFileListViewColumnType> ATypes);
  void SetColumnsFromArray(const std::vector<TFileListViewColumnType>& ATypes);
  bool IsColumnVisible(TFileListViewColumnType AType) const;
  bool IsColumnTypeVisible(TFileListViewColumnType AType) const { return IsColumnVisible(AType); }
  bool GetListColumnInfo(int32_t AListColumn, TFileListViewColumnType& AType, int32_t& AIndex) const;
  void GetDefaultColumnVisInfo(TFileListViewColumnVisInfoArray& AInfo) const;
  void GetCurrentColumnVisInfo(TFileListViewColumnVisInfoArray& AInfo) const;
  void ApplyColumnVisInfo(const TFileListViewColumnVisInfoArray& AInfo, bool ARefresh, bool ANotify);
  void UpdateListColumns(bool ACaptions, bool AWidths, bool AColumns);
  void SetColumnCaption(TFileListViewColumnType AType, const std::string& ACaption) {
    SetColumnCaptionEx(AType, 0, ACaption);
  }
  void SetColumnCaptionEx(TFileListViewColumnType AType, int32_t AIndex, const std::string& ACaption);
  void StoreColumnWidths();
  void MarkShownColumns();
  // Gives the offered column records distinct places when they share one
  // (records start on place 0): shown columns first in their order, then the
  // other offered records.
  void NormalizeColumnPositions();
  // Locks the renewal of the list columns (the language layer re-captions many columns at once).
  void SetColumnsLocked(bool AValue) { FColumnsLocked = AValue; }
  // The widths ColumnAutoSize gives the shown columns in a list AListWidth
  // (screen pixels) wide, less 25 design pixels; the record widths when
  // there is nothing to share.
  TIntArray AutoSizedWidths(int32_t AListWidth) const;

  // ---- sorting (the model sorts; the rows show the new order at once)
  void Sort(TFileListViewColumnType AType, int32_t AIndex, bool ADescending) {
    FModel->Sort(AType, AIndex, ADescending);
  }
  void SortAscending(TFileListViewColumnType AType, int32_t AIndex) { Sort(AType, AIndex, false); }
  void SortDescending(TFileListViewColumnType AType, int32_t AIndex) { Sort(AType, AIndex, true); }
  // Sorts by AutoSortColumn, AutoSortIndex and AutoSortOrder when a column is set.
  void AutoSort() { FModel->AutoSort(); }
  // A click on the header of list column AListColumn.
  void ColumnClicked(int32_t AListColumn);

  // ---- items, rows, selection, removal
  // The number of items (with a row filter on, more than the rows shown).
  int32_t GetItemCount() const { return FModel->ItemCount(); }
  // The number of rows the list shows.
  int32_t RowCount() const { return static_cast<int32_t>(wxListCtrl::GetItemCount()); }
  int32_t ItemIndexOfRow(int32_t ARow) const { return FModel->ItemIndexOfRow(ARow); }
  TIntArray SelectedItemIndexes() const;  // in item order
  void GetSelectedFilePaths(TStrArray& AList) const;
  bool GetSelectedItemInfo(std::string& AFilePath, int32_t& AID, int32_t& AIndex, int32_t& AItem) const;
  void SelectAll();
  void ClearSelection();
  void RemoveAll();
  // Removes one item (OnDeleteItem may keep it); nothing outside the items.
  void RemoveItem(int32_t AIndex);
  void RemoveSelected();
  void RemoveNotSelected();
  void RemoveNonexistentFiles();
  void RemoveFilesByStatus(int32_t AStatus, bool AEqual);
  // Removes the items the text reader found to be binary.
  void RemoveBinaryFiles();
  bool ListHasBinaryFiles() const;
  bool ItemIsBinary(int32_t AItemIndex) const;
  // The selected paths, joined by LF, as the clipboard text; nothing
  // selected empties it.
  void CopyFilePathsToClipboard();
  // The selected files onto the clipboard (PlaceFilesOnClipboard).
  void CopyFilesToClipboard();
  // Each selected row's item that exists: a folder with the desktop's opener
  // (OpenFileExternally), a file with the desktop's program for it.
  void OpenSelectedFiles();
  // The folder of each selected row's item, each once, with the desktop's opener.
  void OpenContainingFolders();
  // The folder above a folder row, the folder part of a file row; empty
  // outside the items.
  std::string GetContainingFolder(int32_t AIndex) const { return FModel->GetContainingFolder(AIndex); }
  // Hands the item's path to the file manager (OpenFolderInFileManager, which
  // opens nothing on this desktop); for every selected row's item.
  void OpenFolderOfItem(int32_t AIndex);
  void OpenFoldersOfSelection();
  // Moves the selected rows onto row ATargetRow (-1: to the end).
  void MoveSelectedRows(int32_t ATargetRow);
  // Copies the item at ASource over the one at ADest (nothing when they are
  // equal or either lies outside the items).
  void MoveItem(int32_t ASource, int32_t ADest) { FModel->MoveItem(ASource, ADest); }
  void SetItemChecked(int32_t AItemIndex, bool AChecked);
  // The captions of the status values (the model's, which every text of the
  // list uses).
  const TStrArray& StatusNames() const { return FModel->StatusNames(); }
  TStrArray& StatusNames() { return FModel->StatusNames(); }
  // Hands the control's file-type and reader captions to the model, whose
  // texts (export, sort keys, single-cell values, the readers' progress
  // records) then speak the list's language.
  // Called after every change of language and before an export.
  void HandCaptionsToModel();
  // The status caption of AStatus, "?" for a status without a name.
  std::string GetStatusName(int32_t AStatus) const;
  // The caption of a file-type category (0 to 13), singular or plural, in
  // the list's language.
  std::string GetFileTypeName(int32_t AFileType, bool APlural) const;
  // The option text of a column record at AValue, else AValue as a number;
  // the position of the first option equal to AText, -1 when none.
  std::string GetOptionText(int64_t AValue, int32_t AColumnIndex) const {
    return FModel->GetOptionText(AValue, AColumnIndex);
  }
  int32_t FindOption(const std::string& AText, int32_t AColumnIndex) const {
    return FModel->FindOption(AText, AColumnIndex);
  }
  // Every item's Extension once (sorted ignoring case with ASort); every
  // FileType once with its plural caption (the other files last with
  // AOthersLast).
  void GetDistinctExtensions(TStrArray& AList, bool ASort) const { FModel->GetDistinctExtensions(AList, ASort); }
  void GetDistinctFileTypes(TIntStrArray& AList, bool AOthersLast) const {
    FModel->GetDistinctFileTypes(AList, AOthersLast);
  }
  // The entry of AFileName in a kind's results (the entry AIndex reused when
  // it exists): read at once without threads, else left for the reader.
  int32_t ReadAudioInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return FModel->ReadAudioInfo(AFileName, AIndex);
  }
  int32_t ReadVideoInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return FModel->ReadVideoInfo(AFileName, AIndex);
  }
  int32_t ReadImageInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return FModel->ReadImageInfo(AFileName, AIndex);
  }
  int32_t ReadDocumentInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return FModel->ReadDocumentInfo(AFileName, AIndex);
  }
  int32_t ReadTextInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return FModel->ReadTextInfo(AFileName, AIndex);
  }
  int32_t ReadAttributeInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return FModel->ReadAttributeInfo(AFileName, AIndex);
  }
  int32_t ReadVolumeInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return FModel->ReadVolumeInfo(AFileName, AIndex);
  }

  // ---- cells and editing
  static void ClearCellInfo(TFileListViewCellInfo& ACellInfo) { ACellInfo = TFileListViewCellInfo(); }
  // The single-cell value (what an editor starts with; "?" where a reader
  // found nothing) or, with ARowText, what the row shows in that cell.
  std::string CellText(int32_t AItemIndex, int32_t AColumnRecord, bool ARowText = false,
                       bool ASubItem = true) const;
  // The single-cell value of the item in visible column AVisibleColumn; empty
  // when that column does not exist.
  std::string GetCellText(int32_t AItemIndex, int32_t AVisibleColumn) const;
  TFileListViewCellInfo CellInfoAt(int32_t ARow, int32_t AVisibleColumn) const;
  // The cell of the item with the row key in the visible column, where the
  // item shows now; a cleared record when it is gone or hidden.
  TFileListViewCellInfo CellOfRowKey(uint64_t AKey, int32_t AHint, int32_t AVisibleColumn) const;
  TFileListViewCellInfo GetCellInfoAt(int X, int Y) const;  // RowsWindow() coordinates
  wxRect GetCellRect(int32_t ARow, int32_t AVisibleColumn) const;  // RowsWindow() coordinates
  // The neighbour cells the editor's Enter and Tab move to: a cleared record
  // when there is none (no row below, column 0 or the last column reached, a
  // row outside the list). ARow is the row in the list.
  TFileListViewCellInfo GetNextCellDown(const TFileListViewCellInfo& ACellInfo) const;
  TFileListViewCellInfo GetNextCellLeft(const TFileListViewCellInfo& ACellInfo) const;
  TFileListViewCellInfo GetNextCellRight(const TFileListViewCellInfo& ACellInfo) const;
  TFileListViewCellInfo GetFirstCellOfRow(int32_t ARow) const;
  TFileListViewCellInfo GetLastCellOfRow(int32_t ARow) const;
  void StartCellEdit(const TFileListViewCellInfo& ACellInfo);
  void CommitCellEdit();
  void EndCellEdit();
  bool Editing() const { return FEditing; }
  // The cell of the open edit (a cleared record when none is open).
  const TFileListViewCellInfo& EditCellInfo() const { return FEditCellInfo; }
  wxWindow* CellEditor() const;
  // Stores a value into a custom text or number column of the item (a number
  // only when it is a valid 32-bit integer); false for every other column.
  bool SetCellValue(int32_t AItemIndex, int32_t AVisibleColumn, const std::string& AValue);
  wxWindow* RowsWindow() const;

  // ---- popup menu
  TMenuItem* PopupMenu() const { return FPopupMenu; }
  void CreateStandardPopupMenu();
  void SetPopupMenuCaptions();
  // Decides which items are shown (called each time the menu opens).
  void PopupMenuPopup();
  // ASender: the clicked menu item (handed to OnPopUpClick).
  void PopupMenuClick(int32_t ATag, TComponent* ASender = nullptr);

  // ---- adding (the model adds; a folder search shows its progress window
  // while it runs)
  // Considers one path with every admission check: the index of the new row,
  // or -1. AFinish runs the adding-done step (row count, automatic sort,
  // OnAddingDone, the readers).
  int32_t AddFile(const std::string& AFileName, bool AFinish) { return FModel->AddFile(AFileName, AFinish); }
  // AddFile for every path, finishing once; an empty list does nothing.
  void AddFiles(const TStrArray& AFiles, bool AFinish = true) { FModel->AddFiles(AFiles, AFinish); }
  // Searches AFolder (and its subfolders) and adds what passes the filters.
  bool AddFilesFromFolder(const std::string& AFolder, bool ASubFolders, bool AFinish) {
    return FModel->AddFilesFromFolder(AFolder, ASubFolders, AFinish);
  }
  // The adding-done step, and the row count with a repaint.
  void FinishAdding() { FModel->FinishAdding(); }
  void UpdateItemCount() { FModel->UpdateItemCount(); }
  // Adding without the adding-done step until EndAddingLock, which runs it once.
  void BeginAddingLock() { FModel->BeginAddingLock(); }
  void EndAddingLock() { FModel->EndAddingLock(); }
  // An item with exactly this path exists.
  bool IsInList(const std::string& AFilePath) const { return FModel->IsInList(AFilePath); }
  // Searches one folder (with the progress window when switched on).
  void AddFolder(const std::string& AFolder);
  // Searches the folders in order under one progress window; a Cancel skips the rest.
  void SearchFolders(const TStrArray& AFolders);
  void BeginMultiFolderSearch();
  void EndMultiFolderSearch();
  // The progress window of the running folder search (nullptr when none).
  TFileSearchProgressObj* SearchProgress() const { return FSearchProgress.get(); }

  // ---- filters
  TFileListFilterSettings GetFilterSettings() const;
  // Takes the options and filters back from a dialog (AFilterOptions: the
  // filter dialog's two extra options too) and reports the filter change.
  void SetFilterSettings(const TFileListFilterSettings& ASettings, bool AFilterOptions);
  int32_t CountActiveFilters() const;
  void NotifyFilterChange();
  bool ItemMatchesFilters(int32_t AIndex) const;
  bool AnyItemFailsFilters() const;
  void RemoveNonMatchingItems();
  void AskRemoveNonMatching();
  TFileListDialogTexts DialogTexts() const;
  TBiDiMode BidiMode() const;

  // ---- dialogs
  void ShowAddFilesDialog();
  // The folder dialog; with AFileSearch (as the control itself always calls
  // it) the chosen folders are searched, without it only the folder and the
  // options are taken over.
  void ShowSearchFolderDialog(bool AFileSearch);
  void ShowExportDialog();
  void ShowImportDialog();
  void ShowFilterOptionsDialog();
  void ShowColumnsDialog();
  void ShowListProperties();
  // The time format of the statistics window's durations (the model's rule
  // over the shown columns).
  void GetDurationPattern(std::string& APattern) const { FModel->GetDurationPattern(APattern); }
  bool AllReadersIdle() const { return FModel->AllReadersIdle(); }
  // The readers' progress (OnReadingOutStatus, when a reader runs); the end
  // of reading (when no reader runs: the automatic sort by a reader column,
  // then OnReadingOutDone); the common tail of every removal (the readers'
  // restart, or the reset when the list became empty; OnDeletionDone).
  void ReportReadingStatus() { FModel->ReportReadingStatus(); }
  void ReadingOutDone() { FModel->ReadingOutDone(); }
  void ItemsRemoved() { FModel->ItemsRemoved(); }
  // Calls the installed category-caption function.
  void GetColumnCategoryCaption(std::string& ACaption, TFileListViewColumnType AType) const;
  TFileListViewColumnCategoryCaptionFunc ColumnCategoryCaptionFunc = DefaultColumnCategoryCaption;

  // ---- links of host menu items and buttons
  TMenuItem* MenuItemExport() const { return LinkedMenuItem(lnkExport); }
  TMenuItem* MenuItemImport() const { return LinkedMenuItem(lnkImport); }
  TMenuItem* MenuItemAddFiles() const { return LinkedMenuItem(lnkAddFiles); }
  TMenuItem* MenuItemSearchFolder() const { return LinkedMenuItem(lnkSearchFolder); }
  TMenuItem* MenuItemRemoveAll() const { return LinkedMenuItem(lnkRemoveAll); }
  TMenuItem* MenuItemRemoveSelected() const { return LinkedMenuItem(lnkRemoveSelected); }
  TMenuItem* MenuItemRemoveNotSelected() const { return LinkedMenuItem(lnkRemoveNotSelected); }
  void SetMenuItemExport(TMenuItem* A) { LinkMenuItem(lnkExport, A); }
  void SetMenuItemImport(TMenuItem* A) { LinkMenuItem(lnkImport, A); }
  void SetMenuItemAddFiles(TMenuItem* A) { LinkMenuItem(lnkAddFiles, A); }
  void SetMenuItemSearchFolder(TMenuItem* A) { LinkMenuItem(lnkSearchFolder, A); }
  void SetMenuItemRemoveAll(TMenuItem* A) { LinkMenuItem(lnkRemoveAll, A); }
  void SetMenuItemRemoveSelected(TMenuItem* A) { LinkMenuItem(lnkRemoveSelected, A); }
  void SetMenuItemRemoveNotSelected(TMenuItem* A) { LinkMenuItem(lnkRemoveNotSelected, A); }
  TButton* ButtonAddFiles() const { return LinkedButton(lnkButtonAddFiles); }
  TButton* ButtonSearchFolder() const { return LinkedButton(lnkButtonSearchFolder); }
  TButton* ButtonRemoveAll() const { return LinkedButton(lnkButtonRemoveAll); }
  TButton* ButtonFilter() const { return LinkedButton(lnkButtonFilter); }
  void SetButtonAddFiles(TButton* A) { LinkButton(lnkButtonAddFiles, A); }
  void SetButtonSearchFolder(TButton* A) { LinkButton(lnkButtonSearchFolder, A); }
  void SetButtonRemoveAll(TButton* A) { LinkButton(lnkButtonRemoveAll, A); }
  void SetButtonFilter(TButton* A) { LinkButton(lnkButtonFilter, A); }

  // The click handlers of the linked menu items and buttons (Sender ignored).
  void MenuItemExportClick(TComponent* Sender);
  void MenuItemImportClick(TComponent* Sender);
  void AddFilesClick(TComponent* Sender);
  void SearchFolderClick(TComponent* Sender);
  void RemoveAllClick(TComponent* Sender);
  void RemoveSelectedClick(TComponent* Sender);
  void RemoveNotSelectedClick(TComponent* Sender);
  void FilterClick(TComponent* Sender);

  // ---- export and import
  // Writes the own list format (one full path and LF per item, UTF-8).
  bool ExportFileList(const std::string& AFileName);
  // Writes the list in the format its extension names: filelist and txt as
  // the own format, csv, tsv, xlsx, ods, dif, html/htm (a table of the
  // export columns) and m3u/m3u8 (a playlist). Always through a temporary
  // file beside the target renamed over it; the result is the real outcome.
  bool ExportFileListAs(const std::string& AFileName);
  // Imports list files in order; stops at the first that fails. A file that
  // cannot be read (missing, broken, a spreadsheet beyond what its reader
  // takes) gives false and leaves the list as it was; no message is shown.
  bool ImportFileLists(const TStrArray& AFiles, bool ADirect, bool AFinish);
  bool ImportFileList(const std::string& AFileName, bool ADirect, bool AFinish);
  // The readers by format (ADirect counts for the playlists only; AFinish
  // runs the adding-done step once at the end); false for a missing file.
  bool ImportTextFileList(const std::string& AFileName, bool AFinish) {
    return FModel->ImportTextFileList(AFileName, AFinish);
  }
  bool ImportCSVFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
    return FModel->ImportCSVFileList(AFileName, ADirect, AFinish);
  }
  bool ImportXLSXFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
    return FModel->ImportXLSXFileList(AFileName, ADirect, AFinish);
  }
  bool ImportODSFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
    return FModel->ImportODSFileList(AFileName, ADirect, AFinish);
  }
  bool ImportDIFFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
    return FModel->ImportDIFFileList(AFileName, ADirect, AFinish);
  }
  bool ImportHTMLFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
    return FModel->ImportHTMLFileList(AFileName, ADirect, AFinish);
  }
  bool ImportM3UFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
    return FModel->ImportM3UFileList(AFileName, ADirect, AFinish);
  }
  bool ImportEMPFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
    return FModel->ImportEMPFileList(AFileName, ADirect, AFinish);
  }
  // The table rule over rows already read.
  bool ImportFileListFromTable(const TStrArray2D& ARows, bool ADirect, bool AFinish) {
    return FModel->ImportFileListFromTable(ARows, ADirect, AFinish);
  }

  // ---- settings
  void SaveSettings(TDocINI& AIni, bool AWithColumnWidths, const std::string& ASection, bool AOnlyChanged);
  void LoadSettings(TDocINI& AIni, const std::string& ASection, bool AMissingToDefault, bool AScaleWidths);
  void ResetSettings();
  static std::string ColumnTypeToKey(TFileListViewColumnType AType, int32_t AIndex);
  static bool KeyToColumnType(const std::string& AKey, TFileListViewColumnType& AType, int32_t& AIndex);
  static std::string SortTypeToKey(TFileListViewSortType AType);
  static TFileListViewSortType KeyToSortType(const std::string& AKey);

  // The number of cell texts the control asked for (tests: painting asks only for shown rows).
  long TextRequests() const { return FTextRequests; }

 protected:
  wxString OnGetItemText(long AItem, long AColumn) const override;
  int OnGetItemImage(long AItem) const override;

 private:
  enum TLinkKind {
    lnkExport, lnkImport, lnkAddFiles, lnkSearchFolder, lnkRemoveAll, lnkRemoveSelected, lnkRemoveNotSelected,
    lnkButtonAddFiles, lnkButtonSearchFolder, lnkButtonRemoveAll, lnkButtonFilter, lnkCount
  };
  class TLinkGuard;
  friend class TLinkGuard;
  struct TLinkHandler;
  friend struct TLinkHandler;
  friend class TFileListViewListInfoCreator;  // hands its shown columns over before it reads their pattern
  TMenuItem* LinkedMenuItem(TLinkKind AKind) const;
  TButton* LinkedButton(TLinkKind AKind) const;
  void LinkMenuItem(TLinkKind AKind, TMenuItem* AItem);
  void LinkButton(TLinkKind AKind, TButton* AButton);
  void Unlink(TLinkKind AKind, bool AClearClick = false);
  void RunLink(TLinkKind AKind, TComponent* ASender);

  void RowCountChanged(int32_t ACount);
  // The row filter's regular expression ran out of steps: the user is told
  // once per filter (ApplyFilter runs again on every sort, add and edit).
  void FilterRanOut(const std::string& AMessage);
  std::string FFilterRanOutShownFor;  // the filter last reported, empty when none
  // The name filter's regular expression ran out of steps in the folder
  // searches of an add: the user is told once per add.
  void NameFilterRanOut(const std::string& AMessage);
  std::string FNameFilterRanOutPending;  // to tell when a search of several folders ends
  // Compares the selected rows with those last reported and reports each
  // row that gained or lost the selection, once (whatever changed it: a
  // click, a key, a range the toolkit selected without telling, the
  // control's own operations).
  void SyncSelection();
  void SyncSelectionLater();
  // The selection stays on its items when the rows change (a sort, adding
  // with the automatic sort, the row filter, removals, rearranging): the
  // selected items are found in their new rows and selected there, the
  // focus follows its item, and an item that a filter hides or a removal
  // takes loses its selection, which the host is told. Without this the
  // selected rows stayed where they were and silently named other files
  // (a Delete then removed a file the user never chose).
  void FollowSelection();
  // The selected items that a removal is about to take (their records still in place).
  void SelectedItemsRemoving(const std::function<bool(int32_t AIndex)>& ARemoved);
  uint64_t RowKeyOfRow(int32_t ARow) const;
  long FocusedRow() const { return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED); }
  TIntArray FReportedSelection;        // rows, ascending
  std::vector<uint64_t> FReportedKeys;  // the items of those rows
  uint64_t FSelectionGeneration = 0;   // the model's rows the two above refer to
  uint64_t FFocusKey = 0;              // the item of the focused row (0: none)
  struct TLostSelection {
    int32_t Row, Index, ID;
    std::string Path;
    uint64_t Key;
    bool Taken = false;  // a removal took the item before any report
  };
  std::vector<TLostSelection> FRemovedSelection;
  // Reports each lost selection, finding its item again after every host
  // handler (a handler may sort, add or remove files).
  void ReportLostSelection(const std::vector<TLostSelection>& ALost);
  // RemoveSelected and RemoveNotSelected clear the selection of the rows they keep.
  bool FClearSelectionOnRemoval = false;
  TListSelectionSync FSelectionSync;
  int32_t FLastSelectedIndex = -1;
  TScrollStyle FScrollBars = ssAutoBoth;
  // The removals run in the model; the open editor and the selection go first.
  void BeforeRemoval();
  void RemoveItems(const TIntArray& AItemIndexes);
  // Hands the types of the shown columns to the model when they changed (the
  // checksum reader then computes the sums of newly shown checksum columns).
  void SyncShownColumns();
  // The number an option column's cell value stands for: the value itself
  // when it is a number, else -1.
  int64_t OptionNumberOf(const std::string& AValue) const;
  bool IsOptionColumn(const TFileListViewCellInfo& ACell) const;
  void MouseDown(wxMouseEvent& AEvent);
  void MouseUp(wxMouseEvent& AEvent);
  void DoubleClick(wxMouseEvent& AEvent);
  // Opens the item with the desktop (nothing when it no longer exists).
  void OpenItem(int32_t AIndex);
  void KeyDown(wxKeyEvent& AEvent);
  void EditorKey(wxKeyEvent& AEvent);
  void EditorFocusLost(wxFocusEvent& AEvent);
  void EndDrag(bool ADrop, const wxPoint& APoint);
  void ShowPopupAt(const wxPoint& AScreenPoint);

  TFileListViewStrRes FTexts;
  TIntArray FColumnIndexes;
  TIntArray FColumnOrder;
  std::unique_ptr<TFileSearchProgressObj> FSearchProgress;
  bool FKeepSearchProgress = false;
  void SearchStarts(const std::string& AFolder, bool& ACancel);
  void ShowSearchProgress();
  void SearchProgressStep(const std::string& APath, bool AFolderEntered, int32_t AFiles, int32_t AFolders,
                          bool& ACancel);
  void FreeSearchProgress();
  std::unique_ptr<TSysIconsImageList> FSysIcons;
  std::unique_ptr<wxImageList> FCheckImages;
  // With check boxes and file icons both shown, a row's picture is its check
  // box with the file's icon beside it (the list draws one picture per row):
  // one picture per pair of check state and icon, made when first shown.
  mutable std::unique_ptr<wxImageList> FCheckIconImages;
  // (key: check state, icon index; an icon index of a right-to-left picture
  // is kept as -2 - index)
  mutable std::map<std::pair<int, int>, int> FCheckIconIndexes;
  int CheckIconImage(bool AChecked, int AIconIndex) const;
  // The row pictures that the check box and file icon settings ask for.
  void ApplyRowImages();
  TMenuItem* FPopupMenu = nullptr;
  TLinkGuard* FLinks[lnkCount] = {};
  bool FAllowItemRearranging = true;
  bool FShowFileIcons = false;
  bool FCheckboxes = false;
  bool FColumnAutoSize = false;
  bool FColumnsLocked = false;
  bool FSortAscendingNext = true;
  bool FEditing = false;
  TListRowDrag FDrag;
  bool FInUpdate = false;
  TFileListViewCellInfo FEditCellInfo;
  uint64_t FEditRowKey = 0;  // the item being edited, wherever it moves
  TListCellEditor FEditor;
  // The rows changed under an open editor: it moves to where its item now
  // shows, or the edit ends without storing when the item is gone, hidden
  // or out of view.
  void FollowEditItem();
  // FEditCellInfo brought up to date with where its item now is; false when
  // the item is gone or no row shows it.
  bool LocateEditItem();
  mutable long FTextRequests = 0;
  std::shared_ptr<bool> FAlive;
};

// The types of the control's events.
using TFileListViewCanAddProc = decltype(TFileListView::OnCanAdd);
using TFileListViewAddingDoneProc = decltype(TFileListView::OnAddingDone);
using TFileListViewFetchCustomColumnContentProc = decltype(TFileListView::OnFetchCustomColumnContent);
using TFileListViewFetchDynamicColumnContentProc = decltype(TFileListView::OnFetchDynamicColumnContent);
using TFileListViewDeleteItemProc = decltype(TFileListView::OnDeleteItem);
using TFileListViewReadingOutStatusProc = decltype(TFileListView::OnReadingOutStatus);
using TFileListViewSelectItemProc = decltype(TFileListView::OnSelectFileListItem);
using TFileListViewCheckItemProc = decltype(TFileListView::OnCheckItem);
using TFileListViewDblClickItemProc = decltype(TFileListView::OnDblClickItem);
using TFileListViewPopUpClickProc = decltype(TFileListView::OnPopUpClick);
using TFileListViewFilterChangeProc = decltype(TFileListView::OnFilterChange);
using TFileListViewCellChangeInitProc = decltype(TFileListView::OnCellChangeInit);
using TFileListViewCellChangeProc = decltype(TFileListView::OnCellChange);
