#include "QNKFileFinderObjects.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "QNKBasic.h"
#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"

namespace {

TDateTime FileTimeToDateTime(const struct stat& ASt) {
  const time_t t = ASt.st_mtime;
  struct tm lt {};
  if (!localtime_r(&t, &lt)) return 0;
  return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, 0);
}

TAdvandedFileRec MakeRec(const std::string& APath, const struct stat& ASt) {
  TAdvandedFileRec r;
  r.FullPath = APath;
  const size_t sep = APath.rfind('/');
  r.Folder = sep == std::string::npos ? std::string() : APath.substr(0, sep + 1);
  r.BaseName = GetFileNameWithoutExt(APath);
  r.Size = static_cast<int64_t>(ASt.st_size);
  r.DateTime = FileTimeToDateTime(ASt);
  return r;
}

// Closes the listing also when an event handler throws.
struct TDirCloser {
  DIR* D;
  ~TDirCloser() {
    if (D) closedir(D);
  }
};

// Whether the link APath (an entry of AFolder, with its delimiter) names a
// folder, its target resolved from AFolder's real path.
bool IsLinkToFolder(const std::string& AFolder, const std::string& APath) {
  char target[4096];
  const ssize_t n = ::readlink(APath.c_str(), target, sizeof target - 1);
  if (n <= 0) return false;
  std::string t(target, static_cast<size_t>(n));
  if (t[0] != '/') {
    char* real = ::realpath(AFolder.c_str(), nullptr);
    if (!real) return false;
    t = std::string(real) + "/" + t;
    std::free(real);
  }
  struct stat st {};
  return ::stat(t.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TFileFinderObj::TFileFinderObj()
    : ExtensionFilter(std::make_unique<TFileExtensionFilterObj>("", "", "")),
      NameFilter(std::make_unique<TFileNameFilterObj>("", false, false, false)) {}

TFileFinderObj::TFileFinderObj(const std::string& ARootFolder, bool ASearchSubFolders) : TFileFinderObj() {
  RootFolder = ARootFolder;
  SearchSubFolders = ASearchSubFolders;
}

TFileFinderObj::~TFileFinderObj() = default;

bool TFileFinderObj::Search() {
  Cancel = false;
  FFilesFound = FFilesSearched = FFoldersFound = FFoldersSearched = 0;
  NameFilterError.clear();
  NameFilterUndecided = 0;
  if (RootFolder.empty() || !IsFolder(RootFolder)) return false;
  // A root folder that exists but cannot be listed fails the search with the
  // system's reason. It used to give true with nothing read, which the file
  // list reported as a successful add. (A sub-folder that cannot be listed
  // still gives no entries: the walk goes on past it.)
  if (DIR* probe = opendir(RootFolder.c_str()))
    closedir(probe);
  else
    throw EFOpenError("Unable to list folder \"" + RootFolder + "\": " + std::strerror(errno));
  FUseExtensionTest = !ExtensionFilter->AllowAllExtensions;
  FUseNameTest = !NameFilter->AllowAllNames;
  std::set<TDevIno> entered;
  SearchFolder(RootFolder, entered);
  SortFoundFiles();
  return true;
}

bool TFileFinderObj::EnterFolder(const std::string& AFolder, std::set<TDevIno>& AEntered,
                                 std::vector<TFolderWalkFrame>& AWalk) {
  if (Cancel) return false;
  const std::string f = (!AFolder.empty() && AFolder.back() == '/') ? AFolder : AFolder + "/";
  // Each real folder (device and inode) is entered once a search, whatever
  // links lead to it: a cycle ends, and folders linked to each other are not
  // walked again along every order of links. Stopping only at a folder of
  // the current path walked n folders that link to each other in factorial
  // time and found a file reached through two links three times.
  struct stat self {};
  if (::stat(f.c_str(), &self) != 0) return false;
  if (!AEntered.insert({self.st_dev, self.st_ino}).second) return false;
  if (OnSearchFolder) OnSearchFolder(this, f, FFilesFound, FFilesSearched, FFoldersFound, FFoldersSearched);
  // The folder's names are read at once and the listing closed, so that a
  // deep tree holds no open listing per level (the process's limit of open
  // files would end the walk there).
  TDirCloser dir{opendir(f.c_str())};
  if (!dir.D) return false;
  TFolderWalkFrame frame;
  frame.Folder = f;
  while (dirent* de = readdir(dir.D)) {
    const char* n = de->d_name;
    if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) continue;
    frame.Names.emplace_back(n);
  }
  AWalk.push_back(std::move(frame));
  return true;
}

void TFileFinderObj::SearchFolder(const std::string& AFolder, std::set<TDevIno>& AEntered) {
  // The walk keeps its own stack of folders instead of calling itself per
  // level: a tree as deep as the longest path the system takes (about 2,000
  // levels) overflowed the thread's stack in the optimised build, where each
  // level took several kilobytes. The order of entries and events is that
  // of a depth-first walk: a sub-folder's entries follow its own entry, and
  // OnEntryDone for a sub-folder comes after them.
  // The walk goes as deep as the tree: a folder whose path is longer than
  // the system takes (PATH_MAX) cannot be listed and ends it there.
  //
  // Each real folder is entered once, and a folder that its real path
  // reaches is walked by that path: links to folders are put off to the end
  // of the walk, and one whose folder the walk has entered by then is passed
  // over. (Taken in the listing's order, a link such as "docs-link" listed
  // before "docs" entered the folder by the link; the real folder was then
  // passed over as entered, and its files were found under the link's path
  // only.) A link to a folder the real paths do not reach (outside the root)
  // is walked when its turn comes, after every real path.
  std::vector<TFolderWalkFrame> walk;
  std::vector<std::pair<std::string, std::string>> links;  // folder (with delimiter), name
  size_t nextLink = 0;
  EnterFolder(AFolder, AEntered, walk);
  while (!walk.empty() || (nextLink < links.size() && !Cancel)) {
    if (walk.empty()) {
      TFolderWalkFrame frame;
      frame.Folder = links[nextLink].first;
      frame.Names = {links[nextLink].second};
      frame.LinkTakenUp = true;
      ++nextLink;
      walk.push_back(std::move(frame));
      continue;
    }
    if (walk.back().Next == walk.back().Names.size()) {
      walk.pop_back();
      if (!walk.empty() && OnEntryDone)
        OnEntryDone(this, walk.back().Folder, walk.back().Pending, FFilesFound, FFilesSearched, FFoldersFound,
                    FFoldersSearched);
      continue;
    }
    TFolderWalkFrame& frame = walk.back();
    const std::string f = frame.Folder;
    const std::string name = frame.Names[frame.Next++];
    if (Cancel) continue;
    if (!IncludeHidden && name[0] == '.') continue;
    const std::string p = f + name;
    TFileFinderSearchRec rec;
    rec.Name = name;
    // Links are followed. Every entry that is no folder is a file: sockets,
    // pipes, devices and dangling links (with the link's own entry) too. Only
    // regular files are ever opened for the text-or-binary test: reading a
    // pipe would block the walk, a device might never end.
    if (::stat(p.c_str(), &rec.Stat) != 0) {
      // A link at the end of more links than the system follows in one path
      // (ELOOP) is no dangling link: its target is looked at from the link's
      // own folder. A folder it names is reached through a shorter path (or
      // was already entered), so it is skipped here rather than found as a
      // file.
      if (errno == ELOOP && IsLinkToFolder(f, p)) continue;
      if (::lstat(p.c_str(), &rec.Stat) != 0) continue;
    }
    rec.IsFolder = S_ISDIR(rec.Stat.st_mode);
    const bool regular = S_ISREG(rec.Stat.st_mode);
    if (rec.IsFolder && SearchSubFolders && !frame.LinkTakenUp) {
      struct stat own {};
      if (::lstat(p.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
        links.emplace_back(f, name);  // its turn comes after the real paths
        continue;
      }
    }
    if (rec.IsFolder) {
      // A folder already entered (reached again through a link) is neither
      // counted, found nor walked again.
      if (SearchSubFolders && AEntered.count({rec.Stat.st_dev, rec.Stat.st_ino})) continue;
      ++FFoldersSearched;
      if (AddFolders) {
        ++FFoldersFound;
        if (StoreResults) {
          FoundFolders.push_back(p);
          if (StoreRecords) FoundFolderRecs.push_back(MakeRec(p, rec.Stat));
        }
        if (OnFound) OnFound(this, p, FFilesFound, FFilesSearched, FFoldersFound, FFoldersSearched, true);
        if (OnFoundInfo)
          OnFoundInfo(this, p, rec.Stat.st_size, FileTimeToDateTime(rec.Stat), static_cast<int32_t>(TotalSize),
                      FFilesFound, FFilesSearched, FFoldersFound, FFoldersSearched, true);
        if (OnFoundSearchRec)
          OnFoundSearchRec(this, p, rec, static_cast<int32_t>(TotalSize), FFilesFound, FFilesSearched,
                           FFoldersFound, FFoldersSearched, true);
      }
      // The sub-folder's entries come next; this entry is done when they
      // are.
      if (SearchSubFolders) {
        walk.back().Pending = p;
        if (EnterFolder(p, AEntered, walk)) continue;
      }
    } else {
      ++FFilesSearched;
      if (AddFiles) {
        bool ok = true;
        if (FUseExtensionTest) {
          std::string e = GetFileExtension(name);
          if (ExtensionsToUpperCase) e = UTF8UpperCase(e);
          ok = ExtensionFilter->IsExtensionAllowed(e, false);
        }
        if (ok && FUseNameTest) {
          ok = NameFilter->IsFileNameAllowed(name);
          // An expression that ran out of steps could not test the name: it
          // is found, and the search says so (it used to be left out in
          // silence).
          if (NameFilter->LastCallRanOut()) {
            ++NameFilterUndecided;
            if (NameFilterError.empty()) NameFilterError = NameFilter->LastCallError();
            if (OnNameFilterRanOut) OnNameFilterRanOut(this, p, NameFilter->LastCallError());
          }
        }
        // A special file has no content to test: it passes neither test.
        if (ok && (OnlyTextFiles || OnlyBinaryFiles) && !regular) ok = false;
        // A file that cannot be read raises its read error here, which ends
        // the search and reaches the caller (the listing is closed first). The
        // test used to answer "not binary" for it, so an unreadable file was
        // admitted as text.
        if (ok && OnlyTextFiles) ok = !IsBinaryFile(p, 10000, 100000);
        if (ok && OnlyBinaryFiles) ok = IsBinaryFile(p, 10000, 100000);
        if (ok) {
          ++FFilesFound;
          TotalSize += rec.Stat.st_size;
          if (StoreResults) {
            FoundFiles.push_back(p);
            if (StoreRecords) FoundFileRecs.push_back(MakeRec(p, rec.Stat));
          }
          if (OnFound) OnFound(this, p, FFilesFound, FFilesSearched, FFoldersFound, FFoldersSearched, false);
          if (OnFoundInfo)
            OnFoundInfo(this, p, rec.Stat.st_size, FileTimeToDateTime(rec.Stat),
                        static_cast<int32_t>(TotalSize), FFilesFound, FFilesSearched, FFoldersFound,
                        FFoldersSearched, false);
          if (OnFoundSearchRec)
            OnFoundSearchRec(this, p, rec, static_cast<int32_t>(TotalSize), FFilesFound, FFilesSearched,
                             FFoldersFound, FFoldersSearched, false);
        }
      }
    }
    if (OnEntryDone) OnEntryDone(this, f, p, FFilesFound, FFilesSearched, FFoldersFound, FFoldersSearched);
  }
}

int TFileFinderObj::CompareRecs(const TAdvandedFileRec& A, const TAdvandedFileRec& B) const {
  int c = 0;
  if (SortByFolder) {
    const std::string fa = UTF8UpperCase(A.Folder), fb = UTF8UpperCase(B.Folder);
    c = fa < fb ? -1 : (fa > fb ? 1 : 0);
  }
  if (c == 0) {
    if (SortByName) {
      const std::string na = UTF8UpperCase(A.BaseName), nb = UTF8UpperCase(B.BaseName);
      c = na < nb ? -1 : (na > nb ? 1 : 0);
    } else if (SortByDate) {
      c = A.DateTime < B.DateTime ? -1 : (A.DateTime > B.DateTime ? 1 : 0);
    } else if (SortBySize) {
      c = A.Size < B.Size ? -1 : (A.Size > B.Size ? 1 : 0);
    }
  }
  return SortAscending ? c : -c;
}

void TFileFinderObj::QuickSort(int L, int R) {
  auto& a = FoundFileRecs;
  int I;
  do {
    I = L;
    int J = R;
    const TAdvandedFileRec pivot = a[static_cast<size_t>((L + R) / 2)];
    do {
      while (CompareRecs(a[I], pivot) < 0) ++I;
      while (CompareRecs(a[J], pivot) > 0) --J;
      if (I <= J) {
        if (I != J) std::swap(a[I], a[J]);
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) QuickSort(L, J);
    L = I;
  } while (I < R);
}

void TFileFinderObj::SortFoundFiles() {
  if (!(SortByName || SortByDate || SortBySize) || FoundFileRecs.size() < 2) return;
  QuickSort(0, static_cast<int>(FoundFileRecs.size()) - 1);
  FoundFiles.clear();
  for (const auto& r : FoundFileRecs) FoundFiles.push_back(r.FullPath);
}

void TFileFinderObj::GetFoundFilesByFolderAndExt(TStrArray& AFiles, const std::string& AFolder,
                                                 const std::string& AExtension) const {
  AFiles.clear();
  if (AFolder.empty()) return;
  const std::string suffix = "." + AExtension;
  for (const std::string& f : FoundFiles)
    if (f.size() >= AFolder.size() && f.compare(0, AFolder.size(), AFolder) == 0 && f.size() >= suffix.size() &&
        f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0)
      AFiles.push_back(f);
}
