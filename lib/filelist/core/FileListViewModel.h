// The window-free model of the file list view: one item record per row, the
// result records of the file-information readers (audio, video, image,
// document, text, attributes, volume, checksums, folder statistics), the
// column records, adding with its admission checks and filters, folder
// searches, list-file import and export, opening files with the desktop,
// cell texts, sorting, the row filter and rearranging, and the reader threads.
//
// The model draws nothing and never includes the toolkit. A window shows it
// through the row count and the cell texts; results of the reader threads come
// back to the user-interface thread through a call-after seam
// (TFileListCallAfter) that the window implements with the toolkit's
// CallAfter and tests implement with a queue they drain.
#pragma once
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <type_traits>

#include <unordered_map>
#include <vector>

#include "QNKDateTime.h"
#include "QNKTypes.h"

class TFileExtensionFilterObj;
class TFileNameFilterObj;
class TFileSizeFilterObj;
struct TFileListWorkerHub;

enum TFileListViewColumnType {
  flvColNone, flvColName, flvColExt, flvColType, flvColSize, flvColDate, flvColPath, flvColFolder,
  flvColNumbering, flvColFileCountDirect, flvColFolderCountDirect, flvColFileCountAll,
  flvColFolderCountAll, flvColFolderSizeDirect, flvColPathLength, flvColFolderLevel,
  flvColFolderDeepness, flvColVolumeName, flvColDateModified, flvColDateAccessed,
  flvColDateAttrChanged, flvColTextEncoding, flvColTextBOM, flvColTextEncodingWithBOM,
  flvColTextLineBreakType, flvColTextLineCount, flvColTextCharCount, flvColTextWordCount,
  flvColTextFirstChars, flvColImageWidth, flvColImageHeight, flvColImageAspectRatio,
  flvColImageColorDepth, flvColImageColorSpace, flvColImageResHoriz, flvColImageResVert,
  flvColImageImgCount, flvColAudioArtist, flvColAudioTitle, flvColAudioAlbum, flvColAudioTrack,
  flvColAudioDiscNumber, flvColAudioDuration, flvColAudioYear, flvColAudioGenre,
  flvColAudioComment, flvColAudioSampleRate, flvColAudioBitRate, flvColAudioChannels,
  flvColVideoWidth, flvColVideoHeight, flvColVideoAspectRatio, flvColVideoDuration, flvColVideoFPS,
  flvColVideoBitrate, flvColDocumentAuthor, flvColDocumentTitle, flvColDocumentPageCount,
  flvColAttributeHidden, flvColAttributeLink, flvColCheckSumMD5, flvColCheckSumCRC32,
  flvColCheckSumCRC32B, flvColCheckSumSHA1, flvColCheckSumSHA2_224, flvColCheckSumSHA2_256,
  flvColCheckSumSHA2_384, flvColCheckSumSHA2_512, flvColCombinedWidth, flvColCombinedHeight,
  flvColCombinedAspectRatio, flvColCombinedDuration, flvColStatus, flvColCustomStr,
  flvColCustomInt, flvColCustomDynamicContent, flvColMax
};

enum TFileListViewFormatType {
  flvFormatDefault, flvFormatShowOption, flvFormatSecToHMS, flvFormatSecToMSorHMS,
  flvFormatBytesToBestUnit, flvFormatFileDate, flvFormatLeadingZeros2, flvFormatLeadingZeros3,
  flvFormatLeadingZeros4, flvFormatPercentFromInt
};
enum TFileListViewEditType { flvEditNone, flvEditText, flvEditDropDown, flvEditDropDownList };
enum TFileListViewSortType { flvSortTypeAlphabetical, flvSortTypeNatural, flvSortTypeSystem, flvSortTypeRandom };
enum TFileListViewAlignment { flvAlignLeft, flvAlignRight, flvAlignCenter };

struct TFileListViewItem {
  int32_t ID = 0;
  std::string FileName;
  std::string FilePath;
  std::string Extension;
  std::string BaseDir;
  std::string SortKeyText;
  int32_t PathLength = 0;
  int32_t FolderLevel = 0;
  int64_t Size = 0;
  int64_t SortKeyInt = 0;
  TDateTime Date = 0;
  double SortKeyFloat = 0;
  int32_t IconIndex = -1;
  TStrArray CustomStrings;
  TInt64Array CustomInts;
  int32_t FolderInfoIndex = -1;
  int32_t VolumeInfoIndex = -1;
  int32_t TextInfoIndex = -1;
  int32_t AudioInfoIndex = -1;
  int32_t VideoInfoIndex = -1;
  int32_t ImageInfoIndex = -1;
  int32_t DocumentInfoIndex = -1;
  int32_t AttributeInfoIndex = -1;
  int32_t CheckSumInfoIndex = -1;
  int32_t FileType = 0;
  bool Hidden = false;
  int32_t Status = 0;
  bool IsFolder = false;
  int32_t SortKeyRandom = 0;
  bool Checked = false;
  // Which item this is while it moves between rows (sorting, filtering,
  // removals and rearranging move the records): the window keeps the
  // selection on its items by it. Given once by the list, never reused; a
  // record copied over another (MoveItem) is a new item.
  uint64_t RowKey = 0;
};
using TFileListViewItems = std::vector<TFileListViewItem>;

struct TFileListViewAudioInfo {
  bool Read = false;
  std::string Artist, Title, Album, Track, DiscNumber, Year, Genre, Comment;
  int32_t Channels = 3;  // 0 mono, 1 stereo, 2 multichannel, 3 unknown
  int32_t SampleRate = 0;
  int32_t BitRate = 0;
  double DurationExact = 0;
  std::string FileName;
};
struct TFileListViewVideoInfo {
  bool Read = false;
  int32_t Width = 0, Height = 0;
  double DurationExact = 0, AspectRatioFactor = 0, FramesPerSecond = 0;
  int32_t Bitrate = 0;
  std::string FileName;
};
struct TFileListViewImageInfo {
  bool Read = false;
  int32_t Width = 0, Height = 0;
  double AspectRatioFactor = 0;
  int32_t ColorDepth = 0;
  std::string ColorSpace;
  int32_t ImageCount = 0;
  int32_t ResolutionHorizontal = 0, ResolutionVertical = 0, ResolutionUnit = 0;
  std::string FileName;
};
struct TFileListViewDocumentInfo {
  bool Read = false;
  int32_t PageCount = 0;
  std::string Author, Title;
  std::string FileName;
};
struct TFileListViewTextInfo {
  bool Read = false;
  uint32_t Encoding = 0;   // code-page id; 5 binary
  uint32_t LineBreak = 0;  // line-break id; 0 none, 4 binary
  int32_t Lines = 0, Chars = 0, Words = 0;
  bool BOM = false;
  std::string FirstChars;
  std::string FileName;
};
struct TFileListViewAttributeInfo {
  bool Read = false;
  std::string Link;  // target of an internet shortcut file
  TDateTime DateAccessed = 0, DateAttrChanged = 0, DateModified = 0;
  std::string FileName;
};
struct TFileListViewVolumeInfo {
  bool Read = false;
  std::string FileName;
  std::string VolumeName;
};
// Eight checksums in the order MD5, CRC32, CRC32B, SHA-1, SHA-224, SHA-256,
// SHA-384, SHA-512 (upper-case hexadecimal); empty: not computed.
struct TFileListViewCheckSumInfo {
  std::string Sums[8];
};
struct TFileListViewFolderInfo {
  int32_t FileCountAll = 0, FileCountDirect = 0, FolderCountAll = 0, FolderCountDirect = 0,
          FolderDeepness = 0;
  int64_t FolderSizeDirect = 0;
};

struct TFileListViewColumnInfo {
  int32_t ColumnID = 0;
  TFileListViewColumnType ColumnType = flvColNone;
  std::string Caption;
  int32_t Index = 0;
  int32_t DefaultWidth = 0;
  int32_t Width = 0;
  bool DefaultVisible = false;
  bool Visible = false;
  int32_t DefaultPosition = 0;
  int32_t Position = 0;
  TFileListViewAlignment Alignment = flvAlignLeft;
  TFileListViewFormatType FormatType = flvFormatDefault;
  TFileListViewEditType EditType = flvEditNone;
  TStrArray Options;
  bool Offered = false;
};
using TFileListViewColumnInfos = std::vector<TFileListViewColumnInfo>;

// One row filter: Operator 0 equal, 1 contains, 2 starts with, 3 regular
// expression matching the whole text; Kind 0 text (any other kind never
// matches).
struct TFileListViewFilterRec {
  TFileListViewColumnType ColumnType = flvColPath;
  std::string Value;
  int32_t Operator = 0;
  bool IgnoreCase = false;
  int32_t Kind = 0;
};

// How reader results reach the user-interface thread. Post may be called from
// any thread; the posted function must run later on the user-interface thread.
class TFileListCallAfter {
 public:
  virtual ~TFileListCallAfter() = default;
  virtual void Post(std::function<void()> AFunc) = 0;
};

// The reader kinds that run in threads, in the order in which their
// progress is reported.
enum TFileListReaderKind {
  flrAudio, flrVideo, flrImage, flrText, flrDocument, flrAttributes, flrVolume, flrCheckSums,
  flrKindCount
};

// One reader's progress (OnReadingOutStatus).
struct TFileListViewReadingOutStatusInfoRec {
  std::string Caption;
  int32_t Current = 0;
  int32_t Count = 0;
};

// One file of a reader's work list, copied from the model before the thread
// starts: the record it fills, the path, and for checksums the sums known.
struct TFileListReaderWork {
  int32_t Index = -1;
  std::string Path;
  TFileListViewCheckSumInfo Known;
};


// The algorithm id of GetFileHash and the slot of TFileListViewCheckSumInfo
// of a checksum column; false for other columns.
bool FileListCheckSumOfColumn(TFileListViewColumnType AType, int32_t& AAlgorithmID, int32_t& ASlot);
// Line-break id as the line-break column names it (lower case key).
std::string FileListLineBreakName(uint32_t ALineBreak);

// Caption, width and alignment of a built-in column; nullptr outside 1..72.
struct TFileListViewColumnDef {
  const char* Caption;
  int32_t Width;
  TFileListViewAlignment Alignment;
};
const TFileListViewColumnDef* FileListViewColumnDef(TFileListViewColumnType AType);

// The text of a date cell: AValue written along AFormat by the platform's
// date-time format rules (FormatDateTime of QNKFormatDateTime.h).
std::string FormatDateTimeSimple(const std::string& AFormat, TDateTime AValue);
// The platform's date-and-time text of AValue: the C library's date and time
// representations of the current locale ("%x %X").
std::string DateTimeToStr(TDateTime AValue);

// One file of a reader's work list; the lists the starters hand to a worker.
using TFileListViewThreadFileList = std::vector<TFileListReaderWork>;
// Appends AValue and returns its position (the old length).
int32_t AddIntToArray(TIntArray& AArray, int32_t AValue);
// Appends a work entry for AFileName and the record AIndex; its position.
int32_t AddThreadFile(TFileListViewThreadFileList& AList, const std::string& AFileName, int32_t AIndex);

class TFileListView;

// An event of the model. A window-free user of the model assigns its handler
// as to a std::function; the window that shows the model (TFileListView)
// keeps its own hook beside it, which nobody else can set or replace, so
// that what the window must do (row count, progress window, its own
// events) survives whatever a host assigns through the model. A call runs
// the window's hook first, then the handler.
template <typename... TArgs>
class TFileListModelEvent {
 public:
  using THandler = std::function<void(TArgs...)>;
  TFileListModelEvent() = default;
  template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, TFileListModelEvent> && std::is_constructible_v<THandler, F>)
  TFileListModelEvent& operator=(F&& AHandler) {
    FHandler = std::forward<F>(AHandler);
    return *this;
  }
  explicit operator bool() const { return FWindowHook || FHandler; }
  void operator()(TArgs... AArgs) const {
    if (FWindowHook) FWindowHook(AArgs...);
    if (FHandler) FHandler(AArgs...);
  }
  // The handler a user of the model assigned (empty when none).
  const THandler& Handler() const { return FHandler; }

 private:
  friend class TFileListView;
  THandler FWindowHook;
  THandler FHandler;
};

// The format options of the cell texts (and of the export, which writes the
// same texts), with the export caption of each column type; a host may set
// them, the list never changes them on its own.
struct TFileListViewExportFormatInfo {
  int32_t FolderNameLevel = -1;
  bool EncodingShowBOM = false;
  int32_t TextFirstCharsCount = 60;
  int32_t ImageAspectRatioMode = 0, ImageColorDepthMode = 0, ImageResHorizMode = 0, ImageResVertMode = 0,
          VideoAspectRatioMode = 0, CombinedAspectRatioMode = 0;
  bool ImageColorDepthAddUnit = false, ImageResHorizAddUnit = false, ImageResVertAddUnit = false,
       AudioTrackNumberOnly = false, VideoBitRateAddUnit = false;
  bool AudioSampleRateAddUnit = true, AudioBitRateAddUnit = true;
  std::string AudioDurationPattern = "H:Mm:ss", VideoDurationPattern = "H:Mm:ss",
              CombinedDurationPattern = "H:Mm:ss";
  // The export caption of each column type (by its number), the caption of
  // the built-in columns in English until the language layer sets them.
  std::string Captions[flvColMax + 1];
  TFileListViewExportFormatInfo();
};

class TFileListViewModel {
  // The window brackets its own sequences of starters as one reading run.
  friend class TFileListView;

 public:
  explicit TFileListViewModel(TFileListCallAfter* ACallAfter = nullptr);
  ~TFileListViewModel();
  TFileListViewModel(const TFileListViewModel&) = delete;
  TFileListViewModel& operator=(const TFileListViewModel&) = delete;
  // The model's alive token, for objects that keep the model without owning
  // it (TFileListViewModelRef): it expires when the model goes.
  std::weak_ptr<TFileListViewModel*> AliveToken() const { return FAlive; }

  // ---- adding switches and limits
  bool OptAddFiles = true;        // files become rows
  bool OptAddFolders = false;     // folders become rows
  bool AddHiddenFiles = false;
  bool AllowDublicates = true;   // the same path may be added twice
  int32_t FileLimit = 0;
  bool RemoveFilesToEnsureFileLimit = false;
  bool AutoItemIDs = false;
  bool ReadOutAudioInfo = false, ReadOutVideoInfo = false, ReadOutImageInfo = false,
       ReadOutDocumentInfo = false;
  bool ReadOutTextInfo = false, ReadOutAttributes = false, ReadOutVolumeInfo = false,
       ReadOutCheckSums = false;
  bool ReadOutFolderInfo = true;   // folder rows get folder statistics
  bool UseThreads = true;
  bool AddFilesFromFolders = true;  // adding a folder searches it for files
  bool SearchSubDirectories = true;
  bool SaveBaseDir = false;         // rows found by a search remember the folder in BaseDir
  // The folder of the running search (empty when none runs); rows found get
  // it as BaseDir while SaveBaseDir is set.
  const std::string& SearchBaseDir() const { return FSearchBaseDir; }
  bool AddOnlyTextFiles = false, AddOnlyBinaryFiles = false;
  // The "only text files" / "only binary files" test of one path, as adding
  // and re-applying the filters ask it: true when the path passes. Only a
  // regular file's content is looked at; a read error is raised.
  bool ContentFilterPasses(const std::string& APath) const;
  // Files added one by one pass the size and name filters and the current
  // extension list too; otherwise only the general extension list.
  bool ApplyFilterForSingleFiles = false;
  bool AllowFileListImport = true;  // an added file with FileListExportExt is imported
  std::string FileListExportExt = "filelist";
  bool AutoItemIDResetOnDeletion = false;
  // The automatic sort after adding and after reading (flvColNone: none).
  TFileListViewColumnType AutoSortColumn = flvColNone;
  int32_t AutoSortIndex = 0;
  TSortingOrderType AutoSortOrder = soAscending;
  // ---- display and sorting
  TSizeType FileSizeType = sizeTypeBestUnit;
  int32_t FileSizeDecimalPlaces = 3;
  bool FileSizeIncludeUnit = true;
  std::string DateFormat = "dd.mm.yyyy hh:nn:ss";
  // The format options of the cell texts.
  TFileListViewExportFormatInfo FormatInfo;
  bool ShowEncodingAlternatives = false;
  std::string StrYes = "Yes", StrNo = "No", StrColors = "Colors";
  TFileListViewSortType SortType = flvSortTypeNatural;
  bool SortStable = true;
  bool SortIgnoreCase = true;
  std::vector<TFileListViewFilterRec> Filters;
  // Shown when a regular expression of the row filter ran out of steps.
  std::string StrFilterRegexStopped =
      "The regular expression of the row filter is too complex: its search ran out of steps for some items. "
      "Those items are shown, as they could not be tested. Simplify the expression.";
  // Shown when the name filter's regular expression ran out of steps while
  // files were added from a folder.
  std::string StrNameFilterRanOut =
      "The regular expression of the name filter is too complex: its search ran out of steps for some names. "
      "Those files were added, as their names could not be tested. Simplify the expression.";

  // ---- events
  // (Each is a TFileListModelEvent: the window's own hook, which a user of
  // the model cannot replace, runs before the handler assigned here.)
  TFileListModelEvent<const std::string& /*AFileName*/, int32_t /*AExpectedIndex*/, bool /*AIsFolder*/,
                      bool& /*ACanAdd*/>
      OnCanAdd;
  TFileListModelEvent<const TIntArray& /*ARecentlyAddedItems*/> OnAddingDone;
  TFileListModelEvent<> OnSortingDone, OnRearrangingDone, OnDeletionDone;
  // Once per reading run, when every kind started in it has finished.
  TFileListModelEvent<> OnReadingOutDone;
  // After ApplyFilter, when a regular expression of the row filter ran out of
  // steps for some item: the message (StrFilterRegexStopped) and the engine's
  // own text.
  TFileListModelEvent<const std::string& /*AMessage*/, const std::string& /*AEngineText*/> OnFilterError;
  // Once per add (when adding finishes), when the name filter's regular
  // expression ran out of steps for some names of the folders searched in it:
  // the message (StrNameFilterRanOut), how many names could not be tested,
  // and the engine's own text.
  TFileListModelEvent<const std::string& /*AMessage*/, int32_t /*AUndecided*/, const std::string& /*AEngineText*/>
      OnNameFilterRanOut;
  // The row count changed; the window sets its row count and repaints.
  TFileListModelEvent<int32_t /*ARowCount*/> OnItemCountChanged;
  // Text of a dynamic column (AContent starts empty).
  TFileListModelEvent<int32_t /*AIndex*/, int32_t /*AFetchID*/, const std::string& /*AFileName*/, int32_t& /*AID*/,
                      std::string& /*AContent*/>
      OnFetchDynamicColumnContent;
  // Reader progress: the summed position and count, and one record per running kind.
  TFileListModelEvent<int32_t /*AFileCurrent*/, int32_t /*AFileCount*/,
                      const std::vector<TFileListViewReadingOutStatusInfoRec>& /*AStatus*/>
      OnReadingOutStatus;
  // A folder search entered a folder or found an entry; setting ACancel stops it.
  TFileListModelEvent<const std::string& /*APath*/, int32_t /*AFilesSearched*/, int32_t /*AFoldersSearched*/,
                      bool& /*ACancel*/>
      OnSearchProgress;
  // The two steps of a folder search apart (each before OnSearchProgress):
  // an entry the finder reported (admitted or not) and a folder it entered.
  // Setting ACancel stops the search.
  TFileListModelEvent<const std::string& /*AFileName*/, int32_t /*AFilesSearched*/, int32_t /*AFoldersSearched*/,
                      bool& /*ACancel*/>
      OnSearchFoundEntry;
  TFileListModelEvent<const std::string& /*AFolder*/, int32_t /*AFilesSearched*/, int32_t /*AFoldersSearched*/,
                      bool& /*ACancel*/>
      OnSearchFolderEntered;
  // A folder search is about to start: the window shows its progress
  // window; setting ACancel (the window of a search of several folders was
  // cancelled) leaves the search out, finishing included.
  TFileListModelEvent<const std::string& /*AFolder*/, bool& /*ACancel*/> OnSearchStart;
  // A folder search has ended (before its adding-done step): the window
  // closes the progress window it showed.
  TFileListModelEvent<> OnSearchDone;
  // Reads list formats other than plain text lines (tables, playlists) for
  // ImportFileList: hands each path it finds to AddFile (without finishing)
  // and returns the reader's result. Unset: every list is read as text lines.
  std::function<bool(const std::string& AFileName, const std::string& AUpperExt, bool ADirect)> OnImportFileListFormat;
  // Custom values of a new item: called while custom columns exist, with the
  // item's index, path and ID and its custom arrays (already sized), all to be
  // filled in place.
  TFileListModelEvent<int32_t /*AIndex*/, const std::string& /*AFileName*/, int32_t& /*AID*/,
                      TStrArray& /*ACustomStrColumns*/, TInt64Array& /*ACustomIntColumns*/>
      OnFetchCustomColumnContent;
  // Asked before an item is removed (except by RemoveAll and Clear), with the
  // row that shows it (-1 when the row filter hides it); clearing ACanDelete
  // keeps the item.
  TFileListModelEvent<int32_t /*ARow*/, int32_t /*AIndex*/, int32_t /*AID*/, bool& /*ACanDelete*/> OnDeleteItem;
  // Opens a file or folder with the desktop; OpenFileExternally (the attribute
  // reader's module) by default.
  std::function<bool(const std::string& APath)> OnOpenExternally;

  // ---- small services
  // Reading while adding, no threads (batch mode).
  void DisableThreads() { UseThreads = false; }
  // Stored; no effect.
  bool ReadOutDates = false;
  // The paths of the removed items are collected in FilesRemoved() until
  // OnDeletionDone has run.
  bool CollectFilesRemoved = false;
  const TStrArray& FilesRemoved() const { return FFilesRemoved; }
  // An item with exactly this FilePath exists.
  bool IsInList(const std::string& AFilePath) const;
  // Every item's Extension once, in item order, or sorted ignoring case.
  void GetDistinctExtensions(TStrArray& AList, bool ASort) const;
  // Every item's FileType once with its plural caption; AOthersLast sorts by
  // caption and puts the other files (13) last.
  void GetDistinctFileTypes(TIntStrArray& AList, bool AOthersLast) const;
  // Adding without the adding-done step until EndAddingLock, which updates the
  // row count and runs FinishAdding once.
  void BeginAddingLock() { FAddingLocked = true; }
  void EndAddingLock();
  bool AddingLocked() const { return FAddingLocked; }
  // Takes the current reading switches as the host's defaults (after the
  // host has set them up), to which shown columns can only add.
  void Loaded();
  // The folder the open and folder dialogs start in: the program's folder,
  // or HOME when the program runs from below /usr/bin/.
  static std::string DefaultInitialDir();
  std::string InitialDir = DefaultInitialDir();
  // The date format from a short date and a long time format (lower-cased,
  // "d", "m", "yy", "y" widened to "dd", "mm", "yyyy"), and from the locale.
  static std::string DateFormatFrom(const std::string& AShortDate, const std::string& ALongTime);
  static std::string DefaultDateFormat();
  // The option text of a column record: Options[AValue], else AValue as a number.
  std::string GetOptionText(int64_t AValue, int32_t AColumnIndex) const;
  // Position of the first option equal to AText, -1 when there is none.
  int32_t FindOption(const std::string& AText, int32_t AColumnIndex) const;
  // Gives an item a new path (after the file was renamed): FileName,
  // Extension, FileType, PathLength, FolderLevel and the duplicate map follow.
  // False for an index outside the items.
  bool RenameItem(int32_t AIndex, const std::string& ANewPath);
  // Characters of a path as the path length column counts them: code points,
  // a combining mark after a counted character not counted.
  static int32_t CountPathChars(const std::string& APath);

  // ---- items
  const TFileListViewItems& Items() const { return FItems; }
  int32_t ItemCount() const { return static_cast<int32_t>(FItems.size()); }
  int32_t RowCount() const;
  // The item shown in row ARow, -1 outside the rows.
  int32_t ItemIndexOfRow(int32_t ARow) const;
  // The row showing item AIndex, -1 when none does (filtered out, gone).
  int32_t RowOfItemIndex(int32_t AIndex) const;
  // The item whose RowKey is AKey (AHint, where it was, is tried first), -1
  // when it is gone. Keys stay with their items through every sort, move
  // and removal.
  int32_t IndexOfRowKey(uint64_t AKey, int32_t AHint = -1) const;
  const std::vector<TFileListViewAudioInfo>& AudioInfos() const { return FAudioInfos; }
  const std::vector<TFileListViewVideoInfo>& VideoInfos() const { return FVideoInfos; }
  const std::vector<TFileListViewImageInfo>& ImageInfos() const { return FImageInfos; }
  const std::vector<TFileListViewDocumentInfo>& DocumentInfos() const { return FDocumentInfos; }
  const std::vector<TFileListViewTextInfo>& TextInfos() const { return FTextInfos; }
  const std::vector<TFileListViewAttributeInfo>& AttributeInfos() const { return FAttributeInfos; }
  const std::vector<TFileListViewVolumeInfo>& VolumeInfos() const { return FVolumeInfos; }
  const std::vector<TFileListViewCheckSumInfo>& CheckSumInfos() const { return FCheckSumInfos; }
  const std::vector<TFileListViewFolderInfo>& FolderInfos() const { return FFolderInfos; }
  // Host changes of an item (status, check mark, ID, custom values).
  TFileListViewItem* ItemAt(int32_t AIndex) {
    return AIndex >= 0 && AIndex < ItemCount() ? &FItems[AIndex] : nullptr;
  }
  // Lengths of every item's custom value arrays (new items get empty values).
  int32_t CustomStrColumnCount = 0, CustomIntColumnCount = 0;
  // The adding filters.
  TFileExtensionFilterObj& FileExtensionFilter() { return *FFileExtensionFilter; }
  TFileNameFilterObj& FileNameFilter() { return *FFileNameFilter; }
  TFileSizeFilterObj& FileSizeFilter() { return *FFileSizeFilter; }
  void SetFileSizeFilter(int64_t AMinSize, int64_t AMaxSize);
  const TFileListViewColumnInfos& ColumnInfos() const { return FColumnInfos; }
  TFileListViewColumnInfos& ColumnInfos() { return FColumnInfos; }

  // ---- adding
  // Considers one path; the index of the new row or -1.
  int32_t AddFile(const std::string& AFileName, bool AFinish);
  // AddFile without finishing: the one place a single name becomes a row.
  int32_t AddOneFile(const std::string& AFileName);
  // AddFile for every path; an empty list does nothing at all.
  void AddFiles(const TStrArray& AFiles, bool AFinish);
  // The adding-done step: row count, OnAddingDone, reader threads.
  void FinishAdding();
  void UpdateItemCount();
  // AddFilesFromFolder with SearchSubDirectories, finishing.
  void AddFolder(const std::string& AFolder);
  // Searches AFolder (and its subfolders) and adds what passes the filters.
  // False when the folder does not exist or the search was cancelled. An
  // error raised in the search (by the finder or a handler) ends it, with
  // the search state restored, and reaches the caller.
  bool AddFilesFromFolder(const std::string& AFolder, bool ASubFolders, bool AFinish);
  int32_t AddFolderInfo(int32_t AFilesAll, int32_t AFilesDirect, int32_t AFoldersAll, int32_t AFoldersDirect,
                        int32_t ADepth, int64_t ASizeDirect);
  // Folder statistics for the folder rows that have none yet.
  void ReadMissingFolderInfos();
  // ---- list files
  // Imports one list file: ".filelist", ".txt" and any format that
  // OnImportFileListFormat does not read are read as one path per line. A list
  // that is already being imported (it lists itself, or two lists list each
  // other) is not read again. False when the file does not exist or was
  // refused; an error a reader raises reaches the caller.
  bool ImportFileList(const std::string& AFileName, bool ADirect, bool AFinish);
  // Imports the lists in order until one fails; finishing once at the end.
  bool ImportFileLists(const TStrArray& AFiles, bool ADirect, bool AFinish);
  // Every path that exists, one per line, trimmed, to AddFile.
  bool ImportTextFileList(const std::string& AFileName, bool AFinish);
  // The readers of the other list formats, chosen by ImportFileList from the
  // extension (without finishing). Tables (CSV, TSV, XLSX, ODS): every cell
  // that, trimmed, starts with "/" and a second character other than
  // < > | : ?. HTML: every element text that starts with "/", its character
  // references decoded. DIF (not read as DIF): the content of every string
  // in double quotes that starts with "/" and holds none of < > | : ? or a
  // quote, anywhere in the text. All three hand only paths that exist to
  // AddFile. M3U and M3U8: every line
  // that is no directive; EMP: the eighth "|" field of a line. In direct mode
  // the playlist entries are appended as they are (no admission checks), each
  // with an audio record as adding makes one (artist and title from the file
  // name, left for the audio reader) that takes the playlist's artist, title
  // and duration (EMP: an empty artist or title field keeps the record's).
  // The readers take ADirect and AFinish alike: ADirect counts only for the
  // playlists; AFinish runs the adding-done step once at the end. A missing
  // list file gives false.
  bool ImportFileListFromTable(const TStrArray2D& ARows, bool ADirect = false, bool AFinish = false);
  bool ImportTableFileList(const std::string& AFileName, const std::string& AUpperExt);
  // The table readers by format (CSV also reads TSV): false when the file is
  // missing; a spreadsheet that holds no sheet gives true (no paths), an
  // error raised while loading reaches the caller. ADirect has no effect on
  // tables; AFinish runs the adding-done step once at the end.
  bool ImportCSVFileList(const std::string& AFileName, bool ADirect, bool AFinish);
  bool ImportXLSXFileList(const std::string& AFileName, bool ADirect, bool AFinish);
  bool ImportODSFileList(const std::string& AFileName, bool ADirect, bool AFinish);
  bool ImportHTMLFileList(const std::string& AFileName, bool ADirect = false, bool AFinish = false);
  bool ImportDIFFileList(const std::string& AFileName, bool ADirect = false, bool AFinish = false);
  bool ImportM3UFileList(const std::string& AFileName, bool ADirect, bool AFinish = false);
  bool ImportEMPFileList(const std::string& AFileName, bool ADirect, bool AFinish = false);
  // Exports by the target's extension: the own format (also for TXT and no
  // extension), M3U and M3U8 (a header line, then the paths), or a table of
  // the given columns with a caption row (CSV, TSV, XLSX, ODS, DIF, HTML
  // titled ATitle). False for another extension or when writing fails.
  bool ExportFileListAs(const std::string& AFileName,
                        const std::vector<std::pair<TFileListViewColumnType, int32_t>>& AColumns,
                        const std::string& ATitle) const;
  // One FilePath per line, LF-terminated, UTF-8 without byte-order mark,
  // written to a temporary file beside the target and renamed over it.
  bool ExportFileList(const std::string& AFileName) const;
  // ---- opening
  // Opens each existing file or folder of the items (in the given order).
  void OpenFiles(const TIntArray& AItemIndexes);
  // Opens the folder that holds each item, each folder once.
  void OpenContainingFolders(const TIntArray& AItemIndexes);
  // The folder above a folder row, the folder part of a file row; empty
  // outside the items.
  std::string GetContainingFolder(int32_t AIndex) const;

  // ---- removal
  // Every removal asks OnDeleteItem for each item (RemoveAll and Clear do
  // not), collects the removed paths when CollectFilesRemoved is set, keeps
  // the order of the kept items, and ends in one tail: the row count, the
  // readers' restart (or, when the list became empty, the reset of the
  // results), OnDeletionDone. Running readers are never waited for.
  // Removes one item; false when the index is outside the items or the
  // removal was vetoed.
  bool RemoveItem(int32_t AIndex);
  // Removes the given items (any order, duplicates ignored) in one pass;
  // returns the number removed.
  int32_t RemoveItems(const TIntArray& AItemIndexes);
  // Removes the items for which APredicate (item index) holds, in one pass.
  int32_t RemoveItemsIf(const std::function<bool(int32_t AIndex)>& APredicate);
  // Removes every item without asking OnDeleteItem.
  void RemoveAll();
  // RemoveAll without the OnDeletionDone event and without collecting paths.
  void Clear();
  void RemoveNonexistentFiles();
  void RemoveFilesByStatus(int32_t AStatus, bool AEqual);
  // Removes the items the text reader found binary; nothing at all (not even
  // OnDeletionDone) when there are none.
  void RemoveBinaryFiles();
  bool ListHasBinaryFiles() const;
  // Stores the limit; a positive limit below the item count cuts the list to
  // its first AValue items.
  void SetFileLimit(int32_t AValue);

  // ---- columns
  int32_t AddColumn(TFileListViewColumnType AType, int32_t AIndex, const std::string& ACaption,
                    int32_t AWidth, int32_t AColumnID, TFileListViewAlignment AAlignment,
                    TFileListViewEditType AEditType, TFileListViewFormatType AFormatType,
                    const TStrArray& AOptions, bool AOffered, bool AVisible);
  int32_t GetColumnInfoIndex(TFileListViewColumnType AType, int32_t AIndex, bool ACreate);
  // Fills the record at APosition: Caption; DefaultWidth and Width both
  // AWidth; DefaultVisible and Visible both AVisible; ColumnID, Alignment,
  // FormatType, EditType, Options (a copy) and Offered. False, changing
  // nothing, for a position outside the records (-1 among them).
  bool SetColumnInfo(int32_t APosition, const std::string& ACaption, int32_t AWidth, int32_t AColumnID,
                     TFileListViewAlignment AAlignment, TFileListViewEditType AEditType,
                     TFileListViewFormatType AFormatType, const TStrArray& AOptions, bool AOffered, bool AVisible);

  // ---- cell texts
  // The single-cell text (the value an editor starts with): "?" for the
  // information columns without a record.
  std::string GetCellText(int32_t AItemIndex, TFileListViewColumnType AType, int32_t AIndex = 0) const;
  // The text a row shows: one blank for the information columns without a
  // record. ASubItem: the cell is not the row's first column.
  std::string GetRowCellText(int32_t AItemIndex, TFileListViewColumnType AType, int32_t AIndex = 0,
                             bool ASubItem = true) const;
  // The texts of one row for the given columns (type and custom index).
  void GetItemData(int32_t AItemIndex, const std::vector<std::pair<TFileListViewColumnType, int32_t>>& AColumns,
                   TStrArray& ATexts) const;
  // The caption of a file-type category (0 to 13): from FileTypeCaptions or
  // FileTypeCaptionsPlural, which the window fills with its translated texts;
  // the English caption where they hold none.
  std::string GetFileTypeName(int32_t AFileType, bool APlural) const;
  TStrArray FileTypeCaptions, FileTypeCaptionsPlural;
  // The status names by status number (the window hands in its translated
  // names); a status without a name shows "?".
  std::string GetStatusName(int32_t AStatus) const;
  const TStrArray& StatusNames() const { return FStatusNames; }
  TStrArray& StatusNames() { return FStatusNames; }
  void SetStatusNames(const TStrArray& ANames) { FStatusNames = ANames; }

  // ---- sorting, filter, rearranging
  void Sort(TFileListViewColumnType AColumnType, int32_t AIndex, bool ADescending);
  void SortAscending(TFileListViewColumnType AType, int32_t AIndex) { Sort(AType, AIndex, false); }
  void SortDescending(TFileListViewColumnType AType, int32_t AIndex) { Sort(AType, AIndex, true); }
  // Sorts by AutoSortColumn when it is set.
  void AutoSort();
  bool FilterOn() const { return FFilterOn; }
  void SetFilterOn(bool AValue);
  void ApplyFilter();
  // After ApplyFilter: StrFilterRegexStopped when a regular expression ran out
  // of steps for some item (that item is shown), else empty.
  const std::string& FilterError() const { return FFilterError; }
  // Moves the items AItemIndexes (any order) to the target index ATarget (the
  // number of items or -1: to the end); the rule of dropping dragged rows.
  void MoveItems(const TIntArray& AItemIndexes, int32_t ATarget);
  // Copies the item at ASource over the one at ADest: the item that was at
  // ADest is gone and ASource's item stands twice. Nothing when the two are
  // equal or either lies outside the items.
  void MoveItem(int32_t ASource, int32_t ADest);

  // ---- readers
  // The entry of AFileName in a kind's results: the entry AIndex when it
  // exists (made afresh), else a new one; filled at once when threads are
  // off and the kind is switched on, otherwise a placeholder for the kind's
  // reader (audio: artist and title from the file name; image: "Unknown"
  // colour space, one image). The entry's position. With threads off, an
  // error of the text or attribute reader (a file that cannot be opened)
  // reaches the caller; the entry then stays empty and unread.
  int32_t ReadAudioInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return RegisterEntry(flrAudio, AFileName, AIndex);
  }
  int32_t ReadVideoInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return RegisterEntry(flrVideo, AFileName, AIndex);
  }
  int32_t ReadImageInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return RegisterEntry(flrImage, AFileName, AIndex);
  }
  int32_t ReadDocumentInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return RegisterEntry(flrDocument, AFileName, AIndex);
  }
  int32_t ReadTextInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return RegisterEntry(flrText, AFileName, AIndex);
  }
  int32_t ReadAttributeInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return RegisterEntry(flrAttributes, AFileName, AIndex);
  }
  int32_t ReadVolumeInfo(const std::string& AFileName, int32_t AIndex = -1) {
    return RegisterEntry(flrVolume, AFileName, AIndex);
  }
  // Starts the reader of a kind for its entries not yet read (AFromStart:
  // every item, else only the unread items at the end of the list). While
  // the kind runs, the call marks it pending: the worker reads its list to
  // the end, and its done step starts the kind again from the first item,
  // which takes what was added meanwhile. The user-interface thread never
  // waits for a worker.
  void StartReader(TFileListReaderKind AKind, bool AFromStart = true);
  // The starters of the eight kinds.
  void StartAudioReaderThread(bool AFromStart) { StartReader(flrAudio, AFromStart); }
  void StartVideoInfoReaderThread(bool AFromStart) { StartReader(flrVideo, AFromStart); }
  void StartImageInfoReaderThread(bool AFromStart) { StartReader(flrImage, AFromStart); }
  void StartDocumentInfoReaderThread(bool AFromStart) { StartReader(flrDocument, AFromStart); }
  void StartTextInfoReaderThread(bool AFromStart) { StartReader(flrText, AFromStart); }
  void StartAttributeReaderThread(bool AFromStart) { StartReader(flrAttributes, AFromStart); }
  void StartVolumeInfoReaderThread(bool AFromStart) { StartReader(flrVolume, AFromStart); }
  void StartCheckSumReaderThread(bool AFromStart) { StartReader(flrCheckSums, AFromStart); }
  bool IsReading() const;
  // No reader kind has a worker running.
  bool AllReadersIdle() const { return !IsReading(); }
  // The time format of duration totals (the list statistics): the combined
  // pattern when the combined duration column or both duration columns are
  // shown, the audio or video pattern when only that column is, else the
  // combined pattern.
  void GetDurationPattern(std::string& APattern) const;
  // The kind has a worker whose done step has not arrived.
  bool IsReaderRunning(TFileListReaderKind AKind) const;
  // Files the workers of a kind have read so far (every run counted).
  int64_t ReaderFilesRead(TFileListReaderKind AKind) const;
  // Asks every worker to stop after its current file; their results are still
  // taken. Does not wait (the destructor waits).
  void StopReaders();
  // Reads the entry AInfoIndex of a kind now, on the calling thread.
  void ReadInfoNow(TFileListReaderKind AKind, int32_t AInfoIndex);
  // Milliseconds between two batches of a reader (1,500 by default).
  int32_t BatchIntervalMs = 1500;
  // Called on a reader's worker thread as it begins a file, before the file
  // is opened: a test holds the worker there, inside its run, to show that
  // the user-interface thread goes on meanwhile. A worker takes the handler
  // set when it starts; the handler must not touch the model. Empty in the
  // program.
  std::function<void(TFileListReaderKind AKind, const std::string& APath)> OnWorkerReadsFile;
  // Called on the checksum worker after each block of a file it hashes, with
  // the bytes read so far and the worker's stop flag (set once the list has
  // gone or was emptied; the hash is then given up before the next block):
  // a test holds the worker inside a read to show that deleting the list
  // does not wait for the whole file. The same rules as OnWorkerReadsFile.
  std::function<void(TFileListReaderKind AKind, const std::string& APath, int64_t ABytesRead,
                     const std::atomic<bool>& AStopped)>
      OnWorkerReadsBlock;
  // The column types the window shows, in display order: they choose the
  // checksums that are computed and, with UpdateReadOutFromColumns, the kinds
  // that are read. Setting them starts the checksum reader when it is on.
  void SetShownColumns(const std::vector<TFileListViewColumnType>& ATypes);
  const std::vector<TFileListViewColumnType>& ShownColumns() const { return FShownColumns; }
  // Switches on the reading of every kind a shown column needs; a kind falls
  // back to its value in ReadOutDefaults when no column needs it.
  void UpdateReadOutFromColumns();
  std::exception_ptr SwitchReadersFromColumns();
  // SetShownColumns (when they changed) and UpdateReadOutFromColumns as one
  // reading run: one reading-done step for the readers both start.
  void UpdateReadOutFromColumns(const std::vector<TFileListViewColumnType>& AShownColumns);
  bool ReadOutDefaults[flrKindCount + 1] = {};  // the eight kinds, then folder information
  // Writing a reading switch through these starts or schedules its reader.
  void SetReadOut(TFileListReaderKind AKind, bool AValue);
  // Captions of the reader progress records, by kind: English defaults; the
  // window puts its translated reader texts here on every language switch.
  std::string ReaderCaptions[flrKindCount] = {
      /* flrAudio */ "Audio Files", /* flrVideo */ "Videos",       /* flrImage */ "Images",
      /* flrText */ "Text Files",   /* flrDocument */ "Documents", /* flrAttributes */ "Attributes",
      /* flrVolume */ "Data Medium", /* flrCheckSums */ "Check Sums"};
  void SetReadOutFolderInfo(bool AValue);

 private:
  struct TReaderThread;
  struct TReaderResult;
  bool AdmissionChecks(const std::string& APath, bool AIsFolder, bool AHidden, int64_t ASize = 0);
  bool& ReadOutFlag(TFileListReaderKind AKind);
  // With AReadError, an error of the immediate read (threads off) is kept
  // there instead of raised, so that the caller can finish its bookkeeping
  // first.
  int32_t RegisterEntry(TFileListReaderKind AKind, const std::string& APath, int32_t AIndex = -1,
                        std::exception_ptr* AReadError = nullptr);
  void ClearResultArrays();
  std::string ColorDepthText(int32_t ABits) const;
  std::string CustomIntText(const TFileListViewItem& AItem, int32_t AIndex) const;
  std::string CellText(int32_t AItemIndex, TFileListViewColumnType AType, int32_t AIndex, int AMode) const;
  // The result records of an item, in this order; nullptr where it has none.
  struct TItemRecords {
    const TFileListViewAudioInfo* Audio;
    const TFileListViewImageInfo* Image;
    const TFileListViewVideoInfo* Video;
    const TFileListViewDocumentInfo* Document;
    const TFileListViewTextInfo* Text;
    const TFileListViewAttributeInfo* Attribute;
    const TFileListViewVolumeInfo* Volume;
    const TFileListViewFolderInfo* Folder;
    const TFileListViewCheckSumInfo* CheckSum;
  };
  TItemRecords RecordsOf(const TFileListViewItem& AItem) const;
  void ReportReadingStatus();
  void CollectWork(TFileListReaderKind AKind, bool AFromStart, TFileListViewThreadFileList& AWork);
  void CollectCheckSumWork(bool AFromStart, TFileListViewThreadFileList& AWork);
  void ReadingOutDone();
  // A reading run: the starters called one after the other (the adding-done
  // step, the switches set from the columns) make one run; the reading-done
  // step of a starter that found no work waits for the end of the run, when
  // it runs once if no kind is still reading.
  struct TReadingRun {
    TFileListViewModel& M;
    explicit TReadingRun(TFileListViewModel& AModel) : M(AModel) { ++M.FReadingRunDepth; }
    // A starter that raised (a worker that could not be created) ends the
    // run without its done step: the error goes to the caller.
    ~TReadingRun() {
      if (std::uncaught_exceptions() > 0) {
        --M.FReadingRunDepth;
        M.FReadingRunDone = false;
      } else {
        M.EndReadingRun();
      }
    }
  };
  void EndReadingRun();
  int32_t FReadingRunDepth = 0;
  bool FReadingRunDone = false;
  int32_t CreateRow(const std::string& APath, bool AIsFolder, const struct stat& ASt);
  void ApplyResult(TFileListReaderKind AKind, const TReaderResult& AResult);
  void ReaderDone(TFileListReaderKind AKind);
  // The model's own state after items went, without an event (the readers'
  // restart, or the reset of the results when the list became empty).
  void RemovalState();
  // The tail of a removal: RemovalState, then OnItemCountChanged and
  // OnDeletionDone.
  void RemovalDone();
  // RemovalState and OnDeletionDone (the tail without the row count).
  void ItemsRemoved();
  int32_t RemoveItemsWhere(const std::function<bool(int32_t AIndex)>& APredicate, bool ATailWhenNone);
  int32_t AppendDirect(const std::string& APath);
  // The rows change: the items move, are hidden or shown, or are removed.
  // The outermost change first calls FBeforeRowsChange (the window takes in
  // the selection input it has not reported yet), and every step that moves
  // rows raises FRowsGeneration (the window then finds the rows of its
  // selected items again). FItemsRemoving tells which items are about to go
  // (their records still in place).
  struct TRowsChange {
    TFileListViewModel& M;
    explicit TRowsChange(TFileListViewModel& AModel) : M(AModel) {
      if (M.FRowsChangeDepth++ == 0 && M.FBeforeRowsChange) M.FBeforeRowsChange();
    }
    ~TRowsChange() { --M.FRowsChangeDepth; }
  };
  void RowsMoved() { ++FRowsGeneration; }
  void ItemsRemoving(const std::function<bool(int32_t AIndex)>& ARemoved) {
    if (FItemsRemoving) FItemsRemoving(ARemoved);
  }
  std::function<void()> FBeforeRowsChange;
  std::function<void(const std::function<bool(int32_t AIndex)>& ARemoved)> FItemsRemoving;
  int32_t FRowsChangeDepth = 0;
  uint64_t FRowsGeneration = 0;
  uint64_t FNextRowKey = 1;
  void DropPath(const std::string& APath);

  TFileListCallAfter* FCallAfter;
  TFileListViewItems FItems;
  TIntArray FFilteredIndexes;
  std::string FFilterError;
  TIntArray FRecentlyAddedItems;
  std::vector<TFileListViewAudioInfo> FAudioInfos;
  std::vector<TFileListViewVideoInfo> FVideoInfos;
  std::vector<TFileListViewImageInfo> FImageInfos;
  std::vector<TFileListViewDocumentInfo> FDocumentInfos;
  std::vector<TFileListViewFolderInfo> FFolderInfos;
  std::vector<TFileListViewTextInfo> FTextInfos;
  std::vector<TFileListViewAttributeInfo> FAttributeInfos;
  std::vector<TFileListViewVolumeInfo> FVolumeInfos;
  std::vector<TFileListViewCheckSumInfo> FCheckSumInfos;
  std::unique_ptr<TFileExtensionFilterObj> FFileExtensionFilter;
  std::unique_ptr<TFileNameFilterObj> FFileNameFilter;
  std::unique_ptr<TFileSizeFilterObj> FFileSizeFilter;
  std::vector<TFileListViewColumnType> FShownColumns;
  TStrArray FFilesRemoved;
  bool FAddingLocked = false;
  // Names the name filter could not test in the folder searches of the add
  // under way, and the engine's first text; reported when adding finishes.
  int32_t FNameFilterUndecided = 0;
  std::string FNameFilterEngineText;
  // The list files read in the running import (device and inode, so that
  // every name of a file counts as the same list), each read once: an
  // import started by a caller or a user, with every list it names in turn.
  // A list named again (by itself, another list, a hard link or another
  // path) adds nothing more; read again, lists naming each other grew the
  // list without bound.
  struct TListImport;
  std::set<std::pair<uint64_t, uint64_t>> FListsRead;
  int32_t FImportDepth = 0;
  bool FSearchingFolder = false;
  std::string FSearchBaseDir;
  bool FRandomized = false;
  std::mt19937 FRandom;
  TFileListViewColumnInfos FColumnInfos;
  TStrArray FStatusNames;
  // Exact duplicate test: how many items hold each FilePath (several only while
  // AllowDublicates is set). Constant time per added or removed item.
  std::unordered_map<std::string, int32_t> FPathCounts;
  int32_t FNextItemID = 1;
  bool FFilterOn = false;
  // Alive token: posted batches hold a weak reference and are dropped once the
  // model is gone.
  std::shared_ptr<TFileListViewModel*> FAlive;
  std::unique_ptr<TReaderThread> FReaders[flrKindCount];
  std::shared_ptr<TFileListWorkerHub> FHub;
  uint64_t FGeneration = 1;  // raised by Clear: batches of an older generation are dropped
};

// A weak reference to a model, for an object that keeps a model it does not
// own (a dialog a host may keep after the list it was made for is gone):
// Get() is the model while it stands, nullptr once it has gone.
class TFileListViewModelRef {
 public:
  TFileListViewModelRef() = default;
  explicit TFileListViewModelRef(const TFileListViewModel& AModel) : FAlive(AModel.AliveToken()) {}
  TFileListViewModel* Get() const {
    const std::shared_ptr<TFileListViewModel*> p = FAlive.lock();
    return p ? *p : nullptr;
  }

 private:
  std::weak_ptr<TFileListViewModel*> FAlive;
};
