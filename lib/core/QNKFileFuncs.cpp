#include "QNKFileFuncs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>
#include <utility>

namespace {

std::string WithDelimiter(const std::string& AFolder) {
  if (!AFolder.empty() && AFolder.back() == '/') return AFolder;
  return AFolder + "/";
}

bool IsDirectory(const std::string& APath) {
  struct stat st;
  return ::stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

enum class TEntryKind { Folder, File };

struct TEntry {
  std::string Name;
  TEntryKind Kind;
  int64_t Size;
};

// The entries of a folder that the directory search reports: no "." and "..",
// no symbolic links or special files, hidden entries only when asked for.
// False when the folder cannot be read.
bool ListFolder(const std::string& AFolder, bool AIncludeHidden, std::vector<TEntry>& AEntries) {
  AEntries.clear();
  DIR* dir = ::opendir(AFolder.c_str());
  if (!dir) return false;
  const std::string base = WithDelimiter(AFolder);
  while (dirent* de = ::readdir(dir)) {
    std::string name = de->d_name;
    if (name == "." || name == "..") continue;
    if (!AIncludeHidden && name.size() > 1 && name[0] == '.') continue;
    struct stat st;
    if (::lstat((base + name).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      AEntries.push_back(TEntry{std::move(name), TEntryKind::Folder, 0});
    else if (S_ISREG(st.st_mode))
      AEntries.push_back(TEntry{std::move(name), TEntryKind::File, static_cast<int64_t>(st.st_size)});
  }
  ::closedir(dir);
  return true;
}

// Depth-first statistics. Sub-folders already on the current path (reached
// again through a bind mount) and trees deeper than kMaxDepth are not entered.
constexpr int kMaxDepth = 1000;

struct TStats {
  int32_t Files = 0, Folders = 0, Depth = 0;
  int64_t Size = 0;
};

using TDevIno = std::pair<dev_t, ino_t>;

bool WalkFolder(const std::string& AFolder, bool ARecursive, bool AIncludeHidden, int ALevel,
                std::set<TDevIno>& AAncestors, TStats& AStats) {
  AStats = TStats{};
  struct stat st;
  if (::stat(AFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const TDevIno self{st.st_dev, st.st_ino};
  if (AAncestors.count(self) || ALevel > kMaxDepth) return true;  // counted as empty
  std::vector<TEntry> entries;
  if (!ListFolder(AFolder, AIncludeHidden, entries)) return true;
  AAncestors.insert(self);
  const std::string base = WithDelimiter(AFolder);
  bool hasSub = false;
  int32_t subDepth = 0;
  for (const TEntry& e : entries) {
    if (e.Kind == TEntryKind::Folder) {
      ++AStats.Folders;
      hasSub = true;
      if (ARecursive) {
        TStats sub;
        if (WalkFolder(base + e.Name, true, AIncludeHidden, ALevel + 1, AAncestors, sub)) {
          AStats.Files += sub.Files;
          AStats.Folders += sub.Folders;
          AStats.Size += sub.Size;
          subDepth = std::max(subDepth, sub.Depth);
        }
      }
    } else {
      ++AStats.Files;
      AStats.Size += e.Size;
    }
  }
  AAncestors.erase(self);
  AStats.Depth = subDepth + (hasSub ? 1 : 0);
  return true;
}

// Closes a descriptor and removes a temporary file on every way out.
struct TCopyGuard {
  int Source = -1;
  int Temp = -1;
  std::string TempPath;
  ~TCopyGuard() {
    if (Source >= 0) ::close(Source);
    if (Temp >= 0) ::close(Temp);
    if (!TempPath.empty()) ::unlink(TempPath.c_str());
  }
};

bool WriteAll(int AFd, const char* AData, size_t ALen) {
  while (ALen > 0) {
    ssize_t w = ::write(AFd, AData, ALen);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    AData += w;
    ALen -= static_cast<size_t>(w);
  }
  return true;
}

std::string Quoted(const std::string& AText, const std::string& APath) { return AText + " \"" + APath + "\""; }

// A fresh file beside ATarget, created exclusively with the usual permissions.
// The name is short and hidden: a target name of the longest allowed length
// must not make it too long.
int CreateTempBeside(const std::string& ATarget, std::string& ATempPath) {
  static std::atomic<uint32_t> counter{0};
  const std::filesystem::path target(ATarget);
  std::filesystem::path folder = target.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto tick = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint64_t tag = tick ^ (static_cast<uint64_t>(::getpid()) << 20) ^ counter.fetch_add(1);
    char name[48];
    std::snprintf(name, sizeof name, ".vx%d-%08x.tmp", static_cast<int>(::getpid()),
                  static_cast<unsigned>(tag & 0xFFFFFFFFu));
    std::filesystem::path p = folder / name;
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ATempPath = p.string();
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

bool HasSubFolders(const std::string& AFolder) {
  std::vector<TEntry> entries;
  if (!ListFolder(AFolder, false, entries)) return false;
  return std::any_of(entries.begin(), entries.end(), [](const TEntry& e) { return e.Kind == TEntryKind::Folder; });
}

bool CopyFileWithFlags(const std::string& ASource, const std::string& ATarget, bool ARaiseErrors, int32_t AFlags) {
  struct stat srcStat;
  if (ASource.empty() || ATarget.empty()) return false;
  if (::stat(ASource.c_str(), &srcStat) != 0 || S_ISDIR(srcStat.st_mode)) return false;
  struct stat tgtStat;
  const bool targetExists = ::lstat(ATarget.c_str(), &tgtStat) == 0;
  if (targetExists && !(AFlags & cfOverwrite)) return false;
  if (AFlags & cfCreateFolder) {
    const std::filesystem::path folder = std::filesystem::path(ATarget).parent_path();
    if (!folder.empty() && !IsDirectory(folder.string())) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      if (!IsDirectory(folder.string())) return false;
    }
  }

  TCopyGuard g;
  for (int attempt = 0; attempt < 3; ++attempt) {
    g.Source = ::open(ASource.c_str(), O_RDONLY | O_CLOEXEC);
    if (g.Source >= 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (g.Source < 0) {
    if (ARaiseErrors) throw EFOpenError(Quoted("Unable to open file", ASource));
    return false;
  }

  g.Temp = CreateTempBeside(ATarget, g.TempPath);
  if (g.Temp < 0) {
    if (ARaiseErrors) throw EFCreateError(Quoted("Unable to create file", ATarget));
    return false;
  }
  if (targetExists && S_ISREG(tgtStat.st_mode)) ::fchmod(g.Temp, tgtStat.st_mode & 07777);

  char buf[4096];
  for (;;) {
    ssize_t r = ::read(g.Source, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;  // a read error: the copy is incomplete
    if (r == 0) break;
    if (!WriteAll(g.Temp, buf, static_cast<size_t>(r))) {
      if (ARaiseErrors) throw EWriteError(Quoted("Unable to write to file", ATarget));
      return false;
    }
  }
  if (AFlags & cfKeepModifiedTime) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = srcStat.st_mtim;
    ::futimens(g.Temp, times);
  }
  const bool flushed = ::fsync(g.Temp) == 0;
  const bool closed = ::close(g.Temp) == 0;
  g.Temp = -1;
  if (!flushed || !closed) {
    if (ARaiseErrors) throw EWriteError(Quoted("Unable to write to file", ATarget));
    return false;
  }
  if (::rename(g.TempPath.c_str(), ATarget.c_str()) != 0) {
    if (ARaiseErrors) throw EFCreateError(Quoted("Unable to create file", ATarget));
    return false;
  }
  g.TempPath.clear();  // renamed: nothing to remove

  struct stat after, srcAfter;
  if (::stat(ATarget.c_str(), &after) != 0 || ::fstat(g.Source, &srcAfter) != 0) return false;
  return after.st_size == srcAfter.st_size;
}

void GetSubFolderInfos(TDirInfoRecArr& AInfos, const std::string& AFolder) {
  AInfos.clear();
  std::vector<TEntry> entries;
  if (!IsDirectory(AFolder) || !ListFolder(AFolder, false, entries)) return;
  std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.Name < b.Name; });
  const std::string base = WithDelimiter(AFolder);
  for (const TEntry& e : entries) {
    if (e.Kind != TEntryKind::Folder) continue;
    TDirInfoRec rec;
    rec.Name = e.Name;
    rec.Path = base + e.Name;
    rec.HasSubFolders = HasSubFolders(rec.Path);
    AInfos.push_back(std::move(rec));
  }
}

bool GetFolderStats(const std::string& AFolder, int32_t& AFiles, int32_t& AFolders, int64_t& ASize,
                    int32_t& ADepth, bool ARecursive, bool AIncludeHidden) {
  std::set<TDevIno> ancestors;
  TStats s;
  const bool ok = WalkFolder(AFolder, ARecursive, AIncludeHidden, 0, ancestors, s);
  AFiles = s.Files;
  AFolders = s.Folders;
  ASize = s.Size;
  ADepth = s.Depth;
  return ok;
}

bool GetFolderStatsEx(const std::string& AFolder, int32_t& AFilesAll, int32_t& AFilesTop, int32_t& AFoldersAll,
                      int32_t& AFoldersTop, int64_t& ASizeAll, int64_t& ASizeTop, int32_t& ADepth,
                      bool AIncludeHidden) {
  AFilesAll = AFilesTop = AFoldersAll = AFoldersTop = ADepth = 0;
  ASizeAll = ASizeTop = 0;
  if (!IsDirectory(AFolder)) return false;
  std::vector<TEntry> entries;
  if (!ListFolder(AFolder, AIncludeHidden, entries)) return true;
  struct stat st;
  std::set<TDevIno> ancestors;
  if (::stat(AFolder.c_str(), &st) == 0) ancestors.insert({st.st_dev, st.st_ino});
  const std::string base = WithDelimiter(AFolder);
  int32_t subDepth = 0;
  bool hasSub = false;
  for (const TEntry& e : entries) {
    if (e.Kind == TEntryKind::Folder) {
      hasSub = true;
      ++AFoldersAll;
      ++AFoldersTop;
      TStats sub;
      if (WalkFolder(base + e.Name, true, AIncludeHidden, 1, ancestors, sub)) {
        AFilesAll += sub.Files;
        AFoldersAll += sub.Folders;
        ASizeAll += sub.Size;
        subDepth = std::max(subDepth, sub.Depth);
      }
    } else {
      ++AFilesAll;
      ++AFilesTop;
      ASizeAll += e.Size;
      ASizeTop += e.Size;
    }
  }
  ADepth = subDepth + (hasSub ? 1 : 0);
  return true;
}

// ---- Saving a file safely -----------------------------------------------------

namespace {

thread_local int tLastSaveError = 0;

// Reserves ALength bytes of AFd from the start, so that writing them cannot
// run out of space. A file system without reservation (EOPNOTSUPP) is written
// without it.
int ReserveSpace(int AFd, size_t ALength) {
  if (ALength == 0) return 0;
  const int r = ::posix_fallocate(AFd, 0, static_cast<off_t>(ALength));
  return r == EOPNOTSUPP || r == ENOSYS ? 0 : r;
}

// Writes the whole of ABytes at the start of AFd, cuts the file to its
// length and flushes it; 0 or the error number.
int WriteWholeFile(int AFd, const std::string& ABytes) {
  if (const int r = ReserveSpace(AFd, ABytes.size())) return r;
  size_t done = 0;
  while (done < ABytes.size()) {
    const ssize_t w = ::pwrite(AFd, ABytes.data() + done, ABytes.size() - done, static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return w < 0 ? errno : EIO;
    done += static_cast<size_t>(w);
  }
  if (::ftruncate(AFd, static_cast<off_t>(ABytes.size())) != 0) return errno;
  if (::fsync(AFd) != 0) return errno;
  return 0;
}

int SaveFileBytesError(const std::string& AFileName, const std::string& ABytes) {
  if (AFileName.empty()) return ENOENT;
  std::string target = AFileName;
  struct stat lst {};
  if (::lstat(AFileName.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(AFileName.c_str(), resolved) != nullptr) target = resolved;
  }
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  if (exists && !S_ISREG(st.st_mode)) return EINVAL;
  if (!exists) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (!folder.empty() && !IsDirectory(folder.string())) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      if (!IsDirectory(folder.string())) return ec ? ec.value() : ENOENT;
    }
  }

  std::string tempPath;
  const int fd = CreateTempBeside(target, tempPath);
  if (fd < 0) {
    const int refused = errno;
    // The folder takes no new file; a writable existing file is written in place.
    if (!exists || (refused != EACCES && refused != EPERM)) return refused;
    const int in = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (in < 0) return errno;
    int r = WriteWholeFile(in, ABytes);
    if (::close(in) != 0 && r == 0) r = errno;
    return r;
  }
  if (exists) ::fchmod(fd, st.st_mode & 07777);
  int r = WriteWholeFile(fd, ABytes);
  if (::close(fd) != 0 && r == 0) r = errno;
  if (r == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0) r = errno;
  if (r != 0) ::unlink(tempPath.c_str());
  return r;
}

}  // namespace

bool SaveFileBytes(const std::string& ATarget, const std::string& ABytes, int& AError) {
  AError = SaveFileBytesError(ATarget, ABytes);
  if (AError != 0) NoteFileSaveError(AError);
  return AError == 0;
}

int LastFileSaveError() { return tLastSaveError; }
void NoteFileSaveError(int AError) { tLastSaveError = AError; }
void ClearFileSaveError() { tLastSaveError = 0; }

int FileReadError(const std::string& AFileName) {
  struct stat st {};
  if (AFileName.empty()) return ENOENT;
  if (::stat(AFileName.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  const int fd = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  char b;
  const ssize_t r = ::read(fd, &b, 1);
  const int e = r < 0 ? errno : 0;
  ::close(fd);
  return e;
}

std::string SystemErrorText(int AError) {
  char buf[256] = {};
  // The GNU form returns the text, which may or may not be in buf.
  const char* text = ::strerror_r(AError, buf, sizeof buf);
  return text ? text : "";
}
