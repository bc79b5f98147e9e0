// TFileFinderObj: walks a folder tree depth first and collects the files
// (and, when asked, the folders) that pass its extension, name, hidden and
// text-or-binary tests; reports progress and hits through events.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "QNKDateTime.h"
#include "QNKFileFilterObjects.h"
#include "QNKTypes.h"

struct TAdvandedFileRec {
  std::string FullPath;
  std::string Folder;    // with trailing delimiter
  std::string BaseName;  // without folder and last extension
  int64_t Size = 0;
  TDateTime DateTime = 0;
};
using TAdvancedFileRecArr = std::vector<TAdvandedFileRec>;

// The directory entry of a hit as the listing produced it.
struct TFileFinderSearchRec {
  std::string Name;
  struct stat Stat {};
  bool IsFolder = false;
};

class TFileFinderObj;
using TFileFinderFolderEvent = std::function<void(TFileFinderObj* Sender, const std::string& AFolder,
                                                  int32_t AFilesFound, int32_t AFilesSearched,
                                                  int32_t AFoldersFound, int32_t AFoldersSearched)>;
using TFileFinderFoundEvent =
    std::function<void(TFileFinderObj* Sender, const std::string& APath, int32_t AFilesFound,
                       int32_t AFilesSearched, int32_t AFoldersFound, int32_t AFoldersSearched, bool AIsFolder)>;
using TFileFinderFoundInfoEvent = std::function<void(
    TFileFinderObj* Sender, const std::string& APath, int64_t ASize, TDateTime ADateTime, int32_t ATotalSize,
    int32_t AFilesFound, int32_t AFilesSearched, int32_t AFoldersFound, int32_t AFoldersSearched, bool AIsFolder)>;
using TFileFinderSearchRecEvent = std::function<void(
    TFileFinderObj* Sender, const std::string& APath, TFileFinderSearchRec& ASearchRec, int32_t ATotalSize,
    int32_t AFilesFound, int32_t AFilesSearched, int32_t AFoldersFound, int32_t AFoldersSearched, bool AIsFolder)>;
using TFileFinderEntryEvent =
    std::function<void(TFileFinderObj* Sender, const std::string& AFolder, const std::string& APath,
                       int32_t AFilesFound, int32_t AFilesSearched, int32_t AFoldersFound, int32_t AFoldersSearched)>;

class TFileFinderObj {
 public:
  TFileFinderObj();
  TFileFinderObj(const std::string& ARootFolder, bool ASearchSubFolders);  // CreateWithFolder
  ~TFileFinderObj();
  TFileFinderObj(const TFileFinderObj&) = delete;
  TFileFinderObj& operator=(const TFileFinderObj&) = delete;

  // False when RootFolder is no existing folder. Raises EFOpenError with the
  // system's reason when RootFolder cannot be listed, and the read error of a
  // file whose content the text-or-binary test cannot read.
  bool Search();
  // AFiles := the found files below AFolder (exact prefix) ending in "." + AExtension.
  void GetFoundFilesByFolderAndExt(TStrArray& AFiles, const std::string& AFolder,
                                   const std::string& AExtension) const;

  std::string RootFolder;
  bool Cancel = false;
  TStrArray FoundFolders;
  TAdvancedFileRecArr FoundFolderRecs;
  bool StoreResults = true;
  bool OnlyTextFiles = false;
  bool OnlyBinaryFiles = false;
  TFileFinderFoundInfoEvent OnFoundInfo;
  TFileFinderSearchRecEvent OnFoundSearchRec;
  bool AddFiles = true;
  bool AddFolders = false;
  bool SearchSubFolders = true;
  bool ExtensionsToUpperCase = true;
  bool IncludeHidden = false;
  std::unique_ptr<TFileExtensionFilterObj> ExtensionFilter;
  std::unique_ptr<TFileNameFilterObj> NameFilter;
  TStrArray FoundFiles;
  TAdvancedFileRecArr FoundFileRecs;
  int64_t TotalSize = 0;
  TFileFinderFoundEvent OnFound;
  TFileFinderEntryEvent OnEntryDone;
  TFileFinderFolderEvent OnSearchFolder;
  bool SortAscending = true;
  bool SortByDate = false;
  bool SortByFolder = true;
  bool SortByName = false;
  bool StoreRecords = true;
  bool SortBySize = false;
  // Names the name filter's regular expression could not test (it ran out of
  // steps) during the last Search: they are found, counted here, and each is
  // reported to OnNameFilterRanOut with the engine's message. NameFilterError
  // is the first such message, empty when every name was tested.
  int32_t NameFilterUndecided = 0;
  std::string NameFilterError;
  std::function<void(TFileFinderObj* Sender, const std::string& APath, const std::string& AEngineText)>
      OnNameFilterRanOut;

 private:
  // The real folders (device and inode) a search has entered.
  using TDevIno = std::pair<dev_t, ino_t>;
  // A folder being walked: its names, read when it was entered, the next
  // one to look at, and the sub-folder entry whose walk is under way.
  struct TFolderWalkFrame {
    std::string Folder;
    std::vector<std::string> Names;
    size_t Next = 0;
    std::string Pending;
    // A link to a folder put off to the end of the walk, taken up now: its
    // one name is walked, not put off again.
    bool LinkTakenUp = false;
  };
  void SearchFolder(const std::string& AFolder, std::set<TDevIno>& AEntered);
  // Enters AFolder once a search: pushes its frame onto AWalk and gives true,
  // or gives false for a folder already entered, gone or not listable.
  bool EnterFolder(const std::string& AFolder, std::set<TDevIno>& AEntered, std::vector<TFolderWalkFrame>& AWalk);
  void SortFoundFiles();
  int CompareRecs(const TAdvandedFileRec& A, const TAdvandedFileRec& B) const;
  void QuickSort(int L, int R);
  bool FUseExtensionTest = false;
  bool FUseNameTest = false;
  int32_t FFilesFound = 0, FFilesSearched = 0, FFoldersFound = 0, FFoldersSearched = 0;
};
