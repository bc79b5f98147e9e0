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

// Depth-first statistics. A real folder (device and inode) is entered once a
// walk, however many links or bind mounts reach it, and is counted once;
// trees deeper than kMaxDepth are not entered. Stopping only at a folder of
// the current path walked folders linked to each other in factorial time and
// counted a file reached through two links three times.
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
  if (AAncestors.count(self)) return false;  // entered before: not counted again
  if (ALevel > kMaxDepth) return true;       // counted as empty
  AAncestors.insert(self);
  std::vector<TEntry> entries;
  if (!ListFolder(AFolder, AIncludeHidden, entries)) return true;
  const std::string base = WithDelimiter(AFolder);
  bool hasSub = false;
  int32_t subDepth = 0;
  for (const TEntry& e : entries) {
    if (e.Kind == TEntryKind::Folder) {
      if (ARecursive) {
        TStats sub;
        if (!WalkFolder(base + e.Name, true, AIncludeHidden, ALevel + 1, AAncestors, sub)) continue;
        ++AStats.Folders;
        hasSub = true;
        {
          AStats.Files += sub.Files;
          AStats.Folders += sub.Folders;
          AStats.Size += sub.Size;
          subDepth = std::max(subDepth, sub.Depth);
        }
      } else {
        ++AStats.Folders;
        hasSub = true;
      }
    } else {
      ++AStats.Files;
      AStats.Size += e.Size;
    }
  }
  AStats.Depth = subDepth + (hasSub ? 1 : 0);
  return true;
}

int ReserveSpace(int AFd, size_t ALength);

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

std::string FollowLinks(const std::string& APath) {
  std::filesystem::path p(APath);
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) return p.string();
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return APath;
}

int ReadToEnd(int AFd, const std::function<bool(const char* ABytes, size_t ACount)>& AChunk) {
  char buf[65536];
  for (;;) {
    const ssize_t r = ::read(AFd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Opened without waiting and a writer is there with nothing written
      // yet: from here on the reads wait for its data.
      ::fcntl(AFd, F_SETFL, ::fcntl(AFd, F_GETFL) & ~O_NONBLOCK);
      continue;
    }
    if (r < 0) return errno;
    if (r == 0 || !AChunk(buf, static_cast<size_t>(r))) return 0;
  }
}

namespace {

// Copies the rest of AFrom into ATo from ATo's current position; 0, or -1
// for a read error, or -2 for a write error.
int CopyBlocks(int AFrom, int ATo) {
  char buf[4096];
  for (;;) {
    ssize_t r = ::read(AFrom, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) return 0;
    if (!WriteAll(ATo, buf, static_cast<size_t>(r))) return -2;
  }
}

// An unnamed scratch file holding a copy of ASource's content, read from its
// start, or -1. It lives beside ATarget where that folder takes files (the
// same file system), otherwise in the temporary folder.
int StageCopy(int ASource, const std::string& ATarget, bool& AReadFailed) {
  AReadFailed = false;
  const std::string besides = std::filesystem::path(ATarget).parent_path().string();
  int fd = ::open(besides.empty() ? "." : besides.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::error_code ec;
    const std::string tmp = std::filesystem::temp_directory_path(ec).string();
    fd = ::open(ec ? "/tmp" : tmp.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  }
  if (fd < 0) return -1;
  const int r = CopyBlocks(ASource, fd);
  if (r != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
    AReadFailed = r == -1;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void (*CopySourceRetryPause)() = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };

bool CopyFileWithFlags(const std::string& ASource, const std::string& ATarget, bool ARaiseErrors, int32_t AFlags) {
  struct stat srcStat;
  if (ASource.empty() || ATarget.empty()) return false;
  if (::stat(ASource.c_str(), &srcStat) != 0 || S_ISDIR(srcStat.st_mode)) return false;
  struct stat tgtStat;
  if (::lstat(ATarget.c_str(), &tgtStat) == 0 && !(AFlags & cfOverwrite)) return false;
  if (AFlags & cfCreateFolder) {
    const std::filesystem::path folder = std::filesystem::path(ATarget).parent_path();
    if (!folder.empty() && !IsDirectory(folder.string())) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      if (!IsDirectory(folder.string())) return false;
    }
  }
  // A symbolic link is written through: the file it points to gets the copy.
  const std::string target = FollowLinks(ATarget);
  const bool targetExists = ::stat(target.c_str(), &tgtStat) == 0;

  // A source that is no regular file (a named pipe, a device, a socket) is
  // refused with its reason: a pipe used to block the copy until a writer
  // came, and a device such as /dev/zero was copied without end.
  auto noRegularFile = [&] {
    if (ARaiseErrors) throw EFOpenError(Quoted("Unable to open file", ASource) + ": Not a regular file");
    return false;
  };
  if (!S_ISREG(srcStat.st_mode)) return noRegularFile();

  TCopyGuard g;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) CopySourceRetryPause();
    // O_NONBLOCK: should the name have become a pipe since, opening it must
    // not wait for a writer (it is refused below).
    g.Source = ::open(ASource.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (g.Source >= 0) break;
  }
  if (g.Source < 0) {
    if (ARaiseErrors) throw EFOpenError(Quoted("Unable to open file", ASource));
    return false;
  }
  if (::fstat(g.Source, &srcStat) != 0 || !S_ISREG(srcStat.st_mode)) return noRegularFile();
  auto createFailed = [&] {
    if (ARaiseErrors) throw EFCreateError(Quoted("Unable to create file", ATarget));
    return false;
  };
  auto writeFailed = [&] {
    if (ARaiseErrors) throw EWriteError(Quoted("Unable to write to file", ATarget));
    return false;
  };
  // An existing target must be a file this process may write, as when it is
  // opened for writing.
  if (const int refused = targetExists ? FileWriteRefusal(target) : 0) {
    NoteFileSaveError(refused);
    return createFailed();
  }

  // A fresh file that replaces the target when complete, so that a failed
  // copy leaves the old one intact. The old file must be the only name of its
  // content (a hard link would be cut off) and the fresh file must take its
  // owner and group; otherwise, and when the folder takes no new file (a
  // writable file in a read-only folder), the target is written in place.
  bool inPlace = targetExists && tgtStat.st_nlink > 1;
  if (!inPlace) {
    g.Temp = CreateTempBeside(target, g.TempPath);
    if (g.Temp < 0) {
      if (!targetExists || (errno != EACCES && errno != EPERM && errno != EROFS)) return createFailed();
      inPlace = true;
    } else if (targetExists) {
      struct stat tmpStat;
      bool sameOwner = ::fstat(g.Temp, &tmpStat) == 0 && tmpStat.st_uid == tgtStat.st_uid &&
                       tmpStat.st_gid == tgtStat.st_gid;
      if (!sameOwner) sameOwner = ::fchown(g.Temp, tgtStat.st_uid, tgtStat.st_gid) == 0;
      if (sameOwner) {
        ::fchmod(g.Temp, tgtStat.st_mode & 07777);
      } else {
        ::close(g.Temp);
        g.Temp = -1;
        ::unlink(g.TempPath.c_str());
        g.TempPath.clear();
        inPlace = true;
      }
    }
  }

  int out = g.Temp;
  int staged = -1;
  if (inPlace) {
    // The whole source is read before the target is touched, and the space
    // for it is reserved, so that a failing read or a full disk leaves the
    // old content.
    bool readFailed = false;
    staged = StageCopy(g.Source, target, readFailed);
    if (staged < 0 && readFailed) return false;
    if (staged >= 0) {
      ::close(g.Source);
      g.Source = staged;
    } else if (::lseek(g.Source, 0, SEEK_SET) != 0) {
      return false;
    }
    g.Temp = out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) return createFailed();
    struct stat from;
    if (::fstat(g.Source, &from) != 0) return false;
    if (ReserveSpace(out, static_cast<size_t>(from.st_size)) != 0) return writeFailed();
  }
  const int copied = CopyBlocks(g.Source, out);
  if (copied == -1) return false;  // a read error: the copy is incomplete
  if (copied == -2) return writeFailed();
  if (inPlace) {
    const off_t end = ::lseek(out, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(out, end) != 0) return writeFailed();
  }
  if (AFlags & cfKeepModifiedTime) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = srcStat.st_mtim;
    ::futimens(out, times);
  }
  const bool flushed = ::fsync(out) == 0;
  const bool closed = ::close(out) == 0;
  g.Temp = -1;
  if (!flushed || !closed) return writeFailed();
  if (!inPlace) {
    if (::rename(g.TempPath.c_str(), target.c_str()) != 0) return createFailed();
    g.TempPath.clear();  // renamed: nothing to remove
  }

  struct stat after, srcAfter;
  if (::stat(target.c_str(), &after) != 0 || ::fstat(g.Source, &srcAfter) != 0) return false;
  // A file whose stated size is 0 before and after the copy but that held
  // data (a /proc or /sys file: the system states no size for it) was read
  // to its end; its copy used to be reported as failed, with the data
  // written.
  if (srcStat.st_size == 0 && srcAfter.st_size == 0) return true;
  return after.st_size == srcAfter.st_size;
}

void GetSubFolderInfos(TDirInfoRecArr& AInfos, const std::string& AFolder) {
  AInfos.clear();
  std::vector<TEntry> entries;
  if (!IsDirectory(AFolder) || !ListFolder(AFolder, false, entries)) return;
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
      ++AFoldersTop;  // every entry of the folder itself
      TStats sub;
      if (WalkFolder(base + e.Name, true, AIncludeHidden, 1, ancestors, sub)) {
        ++AFoldersAll;  // each real folder once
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
  // A symbolic link is written through, also one whose file does not exist
  // yet: that file is made and the link stays (a dangling link used to be
  // replaced by the new file, as the link could not be resolved).
  const std::string target = FollowLinks(AFileName);
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  // A file the user may not write is not replaced: renaming a new file over
  // it needs only the folder's permission, and a read-only file (mode 0444)
  // used to be replaced by the save, which reported success.
  if (exists) {
    if (const int refused = FileWriteRefusal(target)) return refused;
  }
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
    // The folder takes no new file; a writable existing file is written in
    // place (it used to fail with "Permission denied" though the user may
    // write the file). The space is reserved before the first byte is
    // written, so that a full disk or a size limit leaves the old content.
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

int AppendFileBytesError(const std::string& AFileName, const std::string& ABytes) {
  if (AFileName.empty()) return ENOENT;
  const std::string target = FollowLinks(AFileName);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return SaveFileBytesError(target, ABytes);
  if (const int refused = FileWriteRefusal(target)) return refused;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat at {};
  if (::fstat(fd, &at) != 0 || !S_ISREG(at.st_mode)) {
    const int e = S_ISREG(at.st_mode) ? errno : EINVAL;
    ::close(fd);
    return e;
  }
  const off_t end = at.st_size;
  // Only the new bytes are written, after the old ones: appending used to
  // write the whole file anew, which took the time and the free space of
  // the whole file for every line added.
  int r = 0;
  if (!ABytes.empty()) {
    const int f = ::posix_fallocate(fd, end, static_cast<off_t>(ABytes.size()));
    if (f != 0 && f != EOPNOTSUPP && f != ENOSYS) r = f;
  }
  size_t done = 0;
  while (r == 0 && done < ABytes.size()) {
    const ssize_t w = ::pwrite(fd, ABytes.data() + done, ABytes.size() - done, end + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) r = w < 0 ? errno : EIO;
    else done += static_cast<size_t>(w);
  }
  if (r == 0 && ::fsync(fd) != 0) r = errno;
  // A failed append leaves the old content as it was, without a part of the
  // new bytes or the space reserved for them.
  if (r != 0) ::ftruncate(fd, end);
  if (::close(fd) != 0 && r == 0) r = errno;
  return r;
}

// The save of SaveFileThroughTemporary onto ATarget, an existing file in a
// folder that takes no new file: AWrite writes a scratch file of the
// temporary folder (with the target's extension AExt), whose bytes are then
// written into the target in place. False, with the error noted, when the
// writer fails or the target cannot be written; the scratch file is gone.
bool SaveThroughScratchInPlace(const std::string& ATarget, const std::string& AExt,
                               const std::function<bool(const std::string& ATempFile)>& AWrite) {
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  std::string scratch = (ec ? std::string("/tmp") : tmp.string()) + "/.vx" + std::to_string(::getpid()) +
                        "-XXXXXX" + AExt;
  const int fd = ::mkstemps(scratch.data(), static_cast<int>(AExt.size()));
  if (fd < 0) {
    NoteFileSaveError(errno);
    return false;
  }
  ::close(fd);
  bool ok = false;
  try {
    ok = AWrite(scratch);
  } catch (...) {
    ok = false;
  }
  std::string bytes;
  int error = ok ? 0 : EIO;
  if (ok) {
    const int in = ::open(scratch.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
      error = errno;
    } else {
      error = ReadToEnd(in, [&](const char* ABytes, size_t ACount) {
        bytes.append(ABytes, ACount);
        return true;
      });
      ::close(in);
    }
  }
  ::unlink(scratch.c_str());
  if (error != 0) {
    NoteFileSaveError(error);
    return false;
  }
  return SaveFileBytes(ATarget, bytes, error);
}

}  // namespace

bool SaveFileBytes(const std::string& ATarget, const std::string& ABytes, int& AError) {
  AError = SaveFileBytesError(ATarget, ABytes);
  if (AError != 0) NoteFileSaveError(AError);
  return AError == 0;
}

bool AppendFileBytes(const std::string& ATarget, const std::string& ABytes, int& AError) {
  AError = AppendFileBytesError(ATarget, ABytes);
  if (AError != 0) NoteFileSaveError(AError);
  return AError == 0;
}

int FileWriteRefusal(const std::string& ATarget) {
  struct stat st {};
  if (::stat(ATarget.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  // The effective user's right, as an open for writing would check it.
  if (::faccessat(AT_FDCWD, ATarget.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

bool SaveFileThroughTemporary(const std::string& AFileName,
                              const std::function<bool(const std::string& ATempFile)>& AWrite) {
  auto fail = [](int AError) {
    NoteFileSaveError(AError);
    return false;
  };
  if (AFileName.empty()) return fail(ENOENT);
  // The file a link names is replaced, so that the link stays and the
  // user's real file gets the new content (renaming over the link replaced
  // the link by a new file and left the real one stale).
  const std::string target = FollowLinks(AFileName);
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return fail(EISDIR);
  if (exists && !S_ISREG(st.st_mode)) return fail(EINVAL);
  // A file the user may not write is not replaced (the rename needs only the
  // folder's permission: a read-only file used to be replaced).
  if (exists) {
    if (const int refused = FileWriteRefusal(target)) return fail(refused);
  }
  // A missing folder fails the save (the temporary file cannot be made).
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  // A short hidden name that keeps the extension (a writer may choose its
  // format by it); a very long extension is left off.
  const std::string name = std::filesystem::path(target).filename().string();
  const size_t dot = name.find_last_of('.');
  std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  if (ext.size() > 16) ext.clear();
  std::string temp = (folder.empty() ? std::string() : folder.string() + "/") + ".vx" +
                     std::to_string(::getpid()) + "-XXXXXX" + ext;
  const int fd = ::mkstemps(temp.data(), static_cast<int>(ext.size()));
  if (fd < 0) {
    const int refused = errno;
    // The folder takes no new file: a writable existing file is written in
    // place, as SaveFileBytes writes it. The writer makes the file in the
    // temporary folder, and its bytes then go into the target.
    if (!exists || (refused != EACCES && refused != EPERM)) return fail(refused);
    return SaveThroughScratchInPlace(target, ext, AWrite);
  }
  ::close(fd);
  // The mode the file ends with: the replaced file's (a new mode could open a
  // private file to others), else that of a new file (0666 less the umask).
  mode_t mode = exists ? (st.st_mode & 07777) : 0;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = false;
  try {
    ok = AWrite(temp);
  } catch (...) {
    ok = false;
  }
  int error = ok ? 0 : EIO;
  if (ok) {
    const int wfd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat written {};
    if (wfd < 0 || ::fstat(wfd, &written) != 0 || !S_ISREG(written.st_mode))
      error = wfd < 0 ? errno : EIO;
    else if (::fchmod(wfd, mode) != 0 || ::fsync(wfd) != 0)
      error = errno;
    if (wfd >= 0) ::close(wfd);
  }
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return fail(error);
  }
  // The rename itself reaches the disk with the folder.
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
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
