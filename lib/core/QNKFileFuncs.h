// File and folder functions: sub-folder test and list, a file copy with
// option flags, and folder statistics.
//
// Listings follow the directory search of the platform: "." and "..",
// symbolic links and special files (sockets, devices, pipes) are never
// reported; hidden entries (a name that begins with a dot) are reported only
// where a function says so.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

struct TDirInfoRec {
  std::string Name;  // the folder's own name
  std::string Path;  // its full path
  bool HasSubFolders = false;
};
using TDirInfoRecArr = std::vector<TDirInfoRec>;

// Errors of CopyFileWithFlags when asked to raise them.
class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// Copy flags.
constexpr int32_t cfOverwrite = 1;        // replace an existing target
constexpr int32_t cfCreateFolder = 2;     // create the target's folder when missing
constexpr int32_t cfKeepModifiedTime = 4; // give the target the source's modification time

// The file a path names once symbolic links are followed, also a link whose
// file does not exist yet (the file a save through the link makes). Links
// that loop or chain too deeply leave the path as it is.
std::string FollowLinks(const std::string& APath);

// True when AFolder holds a (not hidden) sub-folder.
bool HasSubFolders(const std::string& AFolder);
// Copies ASource to ATarget. A symbolic link as target is written through (the
// link stays), an existing target keeps its permissions, owner and group, and
// a failed copy leaves an existing target intact: the copy goes into a
// temporary file beside the target that is renamed over it; where that would
// cut a hard link, change the owner, or where the folder takes no new file
// (a writable file in a read-only folder), the target is written in place
// after the whole source was read and the space reserved. A target that
// exists but may not be written is refused, as a file that cannot be created.
// A source that is no regular file (a pipe, a device) is refused, with
// ARaiseErrors as EFOpenError "Unable to open file "…": Not a regular file".
// True when the target exists afterwards with the source's size (any size
// for a source whose stated size is 0, a /proc file, read to its end). With
// ARaiseErrors, failures to open, create or write raise EFOpenError,
// EFCreateError or EWriteError; otherwise they give false.
bool CopyFileWithFlags(const std::string& ASource, const std::string& ATarget, bool ARaiseErrors, int32_t AFlags);

// The pause between two tries to open a copy's source that could not be
// opened (a file being written by another program often is, for a moment):
// 10 ms. Tests put one in its place that counts the tries instead of
// waiting.
extern void (*CopySourceRetryPause)();
// AInfos <- the direct (not hidden) sub-folders of AFolder, in the order the
// system lists them (not sorted).
void GetSubFolderInfos(TDirInfoRecArr& AInfos, const std::string& AFolder);
// Files, folders, bytes and depth of the folder tree below AFolder (depth 0
// without sub-folders). False, and all outputs 0, when AFolder does not exist.
bool GetFolderStats(const std::string& AFolder, int32_t& AFiles, int32_t& AFolders, int64_t& ASize,
                    int32_t& ADepth, bool ARecursive, bool AIncludeHidden);
// The same walk, always recursive, with the top level counted apart.
bool GetFolderStatsEx(const std::string& AFolder, int32_t& AFilesAll, int32_t& AFilesTop, int32_t& AFoldersAll,
                      int32_t& AFoldersTop, int64_t& ASizeAll, int64_t& ASizeTop, int32_t& ADepth,
                      bool AIncludeHidden);

// ---- Saving a file safely -----------------------------------------------------

// Writes ABytes as the whole content of ATarget (a symbolic link is followed,
// so that the link stays). The bytes go into a temporary file beside the
// target that is flushed and renamed over it, with the old file's
// permissions: a failed save leaves the old file as it was. When the folder
// refuses the temporary file but the target is an existing regular file this
// process may write (a writable file in a folder the user cannot write to),
// the target is written in place: the space for the new content is reserved
// first, so that a full disk or a size limit fails before the old content is
// touched. An existing file this process may not write (a read-only file) is
// refused with EACCES and stays as it was, as it is refused by a desktop
// editor. Missing folders of a new target are created. False on any failure,
// with the system's error number in AError (0 on success).
bool SaveFileBytes(const std::string& ATarget, const std::string& ABytes, int& AError);

// Appends ABytes to the end of ATarget in place (a symbolic link is
// followed): only the new bytes are written, the file keeps its inode, links
// and mode. The space for them is reserved first; a write that fails all the
// same is cut off again, so that the file keeps its old content. A missing
// file is made as SaveFileBytes makes it; a file this process may not write
// is refused with EACCES. False on any failure, with the system's error
// number in AError (0 on success).
bool AppendFileBytes(const std::string& ATarget, const std::string& ABytes, int& AError);

// Why an existing ATarget (links already followed) may not be replaced or
// written by this process: EACCES for a file without write permission for
// it, EROFS on a read-only file system, EISDIR for a folder, EINVAL for
// something that is no regular file; 0 when it may be written or does not
// exist.
int FileWriteRefusal(const std::string& ATarget);

// Saves a file that a writer makes under a name of its own: AWrite is given
// the name of a fresh, empty file beside the target (the file a symbolic
// link names), hidden, with the target's extension, and writes the whole new
// file there; the file is then flushed and renamed over the target. The
// target is replaced as SaveFileBytes replaces it: a symbolic link stays a
// link and the file it names gets the new content (a dangling link's file is
// made), an existing file keeps its permissions (a new one gets those of a
// new file), and nothing but the target changes beside it; a missing folder
// fails the save. In a folder that takes no new file, a writable existing
// target is written in place (the writer's file is then made in the
// temporary folder). False when AWrite reports failure or throws,
// or when the target is a folder, no regular file or a file this process may
// not write (EACCES), or the file cannot be put in place; the old file then
// stays as it was and the temporary file is gone.
bool SaveFileThroughTemporary(const std::string& AFileName,
                              const std::function<bool(const std::string& ATempFile)>& AWrite);

// The system's error number of the last failed save of this thread (see
// NoteFileSaveError), 0 when none was noted since ClearFileSaveError.
int LastFileSaveError();
void NoteFileSaveError(int AError);
void ClearFileSaveError();

// Why AFileName cannot be read as a file: ENOENT, EISDIR, EACCES, … from the
// system, EINVAL for something that is no regular file (a pipe, a device); 0
// when it can be opened for reading.
int FileReadError(const std::string& AFileName);

// The system's text for an error number ("No space left on device").
std::string SystemErrorText(int AError);

// Reads the open file AFd from where it stands to its end in chunks of up to
// 64 KiB, handing each to AChunk (bytes, count); when AChunk gives false the
// read stops there. An interrupted read is tried again; a file opened without
// waiting whose read would wait (a pipe whose writer has written nothing yet)
// is switched to waiting reads. 0, or the system's
// error number of a read that failed. The file stays open.
int ReadToEnd(int AFd, const std::function<bool(const char* ABytes, size_t ACount)>& AChunk);
