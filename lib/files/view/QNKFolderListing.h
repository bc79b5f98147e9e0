// The window-free part of the folder tree: listing the sub-folders of one
// folder for a tree node, and the path arithmetic that opens the tree down
// to a folder.
//
// Listing rules (the same as the file finder's):
// - "." and ".." are never listed; hidden folders (a name that begins with a
//   dot) only when asked for;
// - links are followed, so a link to a folder shows as a folder; but a
//   folder that is the listed folder itself or lies above it in the tree
//   (a link loop) is listed as a leaf that is never opened, so expanding
//   the tree can never run in a circle;
// - entries that are neither folders nor links (files, sockets, pipes,
//   devices) are skipped by their directory-entry type without touching
//   them, and nothing is ever opened but folders, so a pipe cannot block;
// - a folder that cannot be read lists nothing.
//
// Header-only so that the headless tests use it without the window library.
#pragma once
#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

struct TFolderId {
  dev_t Dev = 0;
  ino_t Ino = 0;
  bool operator==(const TFolderId& O) const { return Dev == O.Dev && Ino == O.Ino; }
};
using TFolderIds = std::vector<TFolderId>;

struct TTreeFolderRec {
  std::string Name;            // the folder's own name (the node caption)
  std::string Path;            // its full path
  bool HasSubFolders = false;  // it may be opened (an expander is shown)
  bool IsLoop = false;         // it leads back to the listed folder or above
};
using TTreeFolderRecArr = std::vector<TTreeFolderRec>;

namespace vx_folder_listing {

inline std::string WithDelimiter(const std::string& AFolder) {
  if (!AFolder.empty() && AFolder.back() == '/') return AFolder;
  return AFolder + "/";
}

inline bool IsHiddenName(const std::string& AName) { return AName.size() > 1 && AName[0] == '.'; }

// Decides from the directory entry alone whether an entry can be a folder:
// real folders, links and entries of unknown type need a look with stat;
// everything else is skipped untouched.
inline bool MayBeFolder(const dirent* AEntry) {
#ifdef _DIRENT_HAVE_D_TYPE
  return AEntry->d_type == DT_DIR || AEntry->d_type == DT_LNK || AEntry->d_type == DT_UNKNOWN;
#else
  (void)AEntry;
  return true;
#endif
}

// Closes a directory stream on every way out.
struct TDirHandle {
  DIR* D = nullptr;
  explicit TDirHandle(const std::string& APath) : D(::opendir(APath.c_str())) {}
  ~TDirHandle() {
    if (D) ::closedir(D);
  }
  TDirHandle(const TDirHandle&) = delete;
  TDirHandle& operator=(const TDirHandle&) = delete;
};

}  // namespace vx_folder_listing

// The identity of a folder (links followed); false when it is none.
inline bool GetFolderId(const std::string& APath, TFolderId& AId) {
  struct stat st;
  if (::stat(APath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  AId = TFolderId{st.st_dev, st.st_ino};
  return true;
}

// The identities of an absolute folder path and of every folder above it,
// from "/" down ("/a/b" gives "/", "/a", "/a/b"); prefixes that are no
// folder are left out.
inline TFolderIds FolderIdsOfPath(const std::string& APath) {
  TFolderIds ids;
  TFolderId id;
  if (GetFolderId("/", id)) ids.push_back(id);
  std::string prefix;
  size_t pos = 0;
  while (pos < APath.size()) {
    size_t next = APath.find('/', pos);
    if (next == std::string::npos) next = APath.size();
    if (next > pos) {
      prefix += "/" + APath.substr(pos, next - pos);
      if (GetFolderId(prefix, id)) ids.push_back(id);
    }
    pos = next + 1;
  }
  return ids;
}

// True when AFolder holds at least one folder (links to folders count,
// hidden ones only with AIncludeHidden). Stops at the first one found.
inline bool FolderHasSubFolder(const std::string& AFolder, bool AIncludeHidden) {
  using namespace vx_folder_listing;
  TDirHandle dir(AFolder);
  if (!dir.D) return false;
  const std::string base = WithDelimiter(AFolder);
  while (dirent* de = ::readdir(dir.D)) {
    const char* n = de->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    if (!AIncludeHidden && n[0] == '.') continue;
    if (!MayBeFolder(de)) continue;
#ifdef _DIRENT_HAVE_D_TYPE
    if (de->d_type == DT_DIR) return true;
#endif
    struct stat st;
    if (::stat((base + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  }
  return false;
}

// The sub-folders of AFolder for one tree node, in the order the system
// lists them (not sorted).
// AAbove are the identities of AFolder and of the folders above it in the
// tree (FolderIdsOfPath of the node's path); a sub-folder that is one of
// them is listed with IsLoop and without sub-folders.
inline TTreeFolderRecArr ListTreeSubFolders(const std::string& AFolder, const TFolderIds& AAbove,
                                            bool AIncludeHidden) {
  using namespace vx_folder_listing;
  TTreeFolderRecArr result;
  {
    TDirHandle dir(AFolder);
    if (!dir.D) return result;
    const std::string base = WithDelimiter(AFolder);
    while (dirent* de = ::readdir(dir.D)) {
      std::string name = de->d_name;
      if (name == "." || name == "..") continue;
      if (!AIncludeHidden && IsHiddenName(name)) continue;
      if (!MayBeFolder(de)) continue;
      TTreeFolderRec rec;
      rec.Path = base + name;
      struct stat st;
      if (::stat(rec.Path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
      const TFolderId id{st.st_dev, st.st_ino};
      rec.IsLoop = std::find(AAbove.begin(), AAbove.end(), id) != AAbove.end();
      rec.Name = std::move(name);
      result.push_back(std::move(rec));
    }
  }
  for (TTreeFolderRec& rec : result)
    if (!rec.IsLoop) rec.HasSubFolders = FolderHasSubFolder(rec.Path, AIncludeHidden);
  return result;
}

// The absolute, lexically normal form of a path: a leading "~" stands for
// the home folder (with AHome), a relative path is taken from the current
// folder, "." and empty parts are dropped and ".." removes the part before
// it. Links are not resolved (the tree shows the path as the user walked
// it). No trailing delimiter except for "/" itself.
inline std::string ExpandFolderPath(const std::string& APath, bool AHome = true) {
  std::string p = APath;
  if (AHome && !p.empty() && p[0] == '~' && (p.size() == 1 || p[1] == '/')) {
    const char* home = std::getenv("HOME");
    p = std::string(home ? home : "") + p.substr(1);
  }
  if (p.empty() || p[0] != '/') {
    char* cwd = ::getcwd(nullptr, 0);
    std::string base = cwd ? cwd : "/";
    std::free(cwd);
    p = base + "/" + p;
  }
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= p.size()) {
    size_t next = p.find('/', pos);
    if (next == std::string::npos) next = p.size();
    const std::string part = p.substr(pos, next - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = next + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// The captions from below the top node down to the folder APath, when APath
// is ARoot or lies below it (both expanded first): ARoot itself gives an
// empty list. False when APath lies outside ARoot.
inline bool SplitPathBelowRoot(const std::string& ARoot, const std::string& APath, std::vector<std::string>& AParts) {
  AParts.clear();
  const std::string root = ExpandFolderPath(ARoot);
  const std::string path = ExpandFolderPath(APath);
  std::string rest;
  if (root == "/") {
    rest = path.substr(1);
  } else if (path == root) {
    rest.clear();
  } else if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/') {
    rest = path.substr(root.size() + 1);
  } else {
    return false;
  }
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t next = rest.find('/', pos);
    if (next == std::string::npos) next = rest.size();
    if (next > pos) AParts.push_back(rest.substr(pos, next - pos));
    pos = next + 1;
  }
  return true;
}
