// What a save may change: the file it saves, and nothing else. VxSaveProblems
// runs one save three times in a folder that also holds a neighbour's files
// (a folder "<name>.temp" holding a file, a file "<name>.bak", a hidden file
// and an unrelated file):
//   - onto a symbolic link: the link stays a link to the same name, and the
//     file it names gets the new content;
//   - onto a file of mode 600: the mode stays;
//   - onto a plain file beside the neighbours.
// Before and after each save every entry below the folder is recorded (kind,
// mode, content or link target); the only change allowed is the new content
// of the file saved, and nothing may be left behind. The result lists the
// problems, one a line; empty when there are none.
//
// VxPermissionProblems runs the same save as the user nobody (VxUnprivileged.h),
// whom permissions bind:
//   - onto a read-only file (mode 444) in a folder the user may write, and in
//     one the user may not write: the save is refused with EACCES and nothing
//     in the folder changes;
//   - onto a writable file (mode 666) in a folder that takes no new file
//     (mode 555): the save succeeds in place (the same inode, the same mode)
//     and nothing is left behind.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "QNKFileFuncs.h"
#include "VxUnprivileged.h"

namespace vx_save_check {

namespace fs = std::filesystem;

inline std::map<std::string, std::string> Snapshot(const fs::path& AFolder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(AFolder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path p = it->path();
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) continue;
    std::string d = "mode " + std::to_string(st.st_mode & 07777) + " ";
    if (S_ISLNK(st.st_mode)) {
      d += "link to " + fs::read_symlink(p, ec).string();
    } else if (S_ISDIR(st.st_mode)) {
      d += "folder";
    } else {
      std::ifstream in(p, std::ios::binary);
      d += "file " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // lexically: relative() would follow the link to the file it names.
    out[p.lexically_relative(AFolder).string()] = d;
  }
  return out;
}

inline void Write(const fs::path& AFile, const std::string& AText) {
  std::ofstream(AFile, std::ios::binary | std::ios::trunc) << AText;
}

// Runs ASave on AName (a name in AFolder; ASaved is the file that is to get
// the content) and compares the folder before and after.
inline std::string OneSave(const fs::path& AFolder, const std::string& ACase, const std::string& AName,
                           const std::string& ASaved, const std::function<bool(const std::string&)>& ASave) {
  std::string problems;
  const auto before = Snapshot(AFolder);
  bool ok = false;
  try {
    ok = ASave((AFolder / AName).string());
  } catch (const std::exception& e) {
    problems += ACase + ": the save threw " + e.what() + "\n";
  }
  if (!ok) problems += ACase + ": the save reported failure\n";
  const auto after = Snapshot(AFolder);
  for (const auto& [name, d] : before) {
    const auto it = after.find(name);
    if (it == after.end()) {
      problems += ACase + ": " + name + " is gone\n";
    } else if (name == ASaved) {
      if (it->second == d) problems += ACase + ": " + name + " did not get the new content\n";
      if (it->second.substr(0, it->second.find(" file")) != d.substr(0, d.find(" file")) ||
          it->second.find(" file ") == std::string::npos)
        problems += ACase + ": " + name + " was '" + d.substr(0, 20) + "', is '" + it->second.substr(0, 20) + "'\n";
    } else if (it->second != d) {
      problems += ACase + ": " + name + " changed from '" + d.substr(0, 40) + "' to '" + it->second.substr(0, 40) +
                  "'\n";
    }
  }
  for (const auto& [name, d] : after)
    if (!before.count(name)) problems += ACase + ": " + name + " was left behind\n";
  return problems;
}

}  // namespace vx_save_check

// AFolder is made afresh (and removed afterwards); AExt is the extension the
// saved names get (without the dot).
inline std::string VxSaveProblems(const std::filesystem::path& AFolder, const std::string& AExt,
                                  const std::function<bool(const std::string&)>& ASave) {
  namespace fs = std::filesystem;
  using namespace vx_save_check;
  std::error_code ec;
  fs::remove_all(AFolder, ec);
  fs::create_directories(AFolder);
  const std::string ext = AExt.empty() ? std::string() : "." + AExt;
  // The neighbour's files.
  fs::create_directories(AFolder / ("plain" + ext + ".temp"));
  Write(AFolder / ("plain" + ext + ".temp") / "keep.txt", "a neighbour's file");
  Write(AFolder / ("plain" + ext + ".bak"), "a neighbour's backup");
  Write(AFolder / (".plain" + ext + ".swp"), "a neighbour's hidden file");
  Write(AFolder / "other.txt", "another file");
  // The files the saves replace.
  Write(AFolder / ("plain" + ext), "old");
  Write(AFolder / ("private" + ext), "old");
  fs::permissions(AFolder / ("private" + ext), fs::perms::owner_read | fs::perms::owner_write);
  Write(AFolder / ("real" + ext), "old");
  fs::create_symlink("real" + ext, AFolder / ("link" + ext));
  std::string problems;
  problems += OneSave(AFolder, "beside a neighbour's files", "plain" + ext, "plain" + ext, ASave);
  problems += OneSave(AFolder, "onto a file of mode 600", "private" + ext, "private" + ext, ASave);
  problems += OneSave(AFolder, "onto a symbolic link", "link" + ext, "real" + ext, ASave);
  fs::remove_all(AFolder, ec);
  return problems;
}

// AFolder is made afresh for the user nobody (removed afterwards unless
// AKeepFolder: a folder the save itself names, such as the configuration
// folder, is only emptied); AExt as for VxSaveProblems.
inline std::string VxPermissionProblems(const std::filesystem::path& AFolder, const std::string& AExt,
                                        const std::function<bool(const std::string&)>& ASave,
                                        bool AKeepFolder = false) {
  namespace fs = std::filesystem;
  using namespace vx_save_check;
  std::error_code ec;
  if (AKeepFolder) {
    for (const auto& e : fs::directory_iterator(AFolder, ec)) fs::remove_all(e.path(), ec);
  } else {
    fs::remove_all(AFolder, ec);
  }
  fs::create_directories(AFolder);
  VxOpenForOthers(AFolder.parent_path());
  // The folder belongs to the user who saves, as the user's own folders do.
  if (::geteuid() == 0 && ::chown(AFolder.c_str(), kVxNobodyId, kVxNobodyId) != 0) return "chown failed\n";
  const std::string ext = AExt.empty() ? std::string() : "." + AExt;
  std::string problems = VxRunUnprivileged([&](VxChildChecks& c) {
    const fs::path ro = AFolder / ("readonly" + ext), rw = AFolder / ("writable" + ext);
    Write(ro, "old");
    Write(rw, "old");
    ::chmod(ro.c_str(), 0444);
    ::chmod(rw.c_str(), 0666);
    auto refused = [&](const std::string& AWhere) {
      const auto before = Snapshot(AFolder);
      ClearFileSaveError();
      bool saved = true;
      try {
        saved = ASave(ro.string());
      } catch (...) {
        saved = false;
      }
      c.Expect(!saved, AWhere + ": the save onto a read-only file reports failure");
      c.Expect(LastFileSaveError() == EACCES,
               AWhere + ": the reason is EACCES, not " + std::to_string(LastFileSaveError()));
      c.Expect(Snapshot(AFolder) == before, AWhere + ": the folder changed");
    };
    refused("in a writable folder");
    ::chmod(AFolder.c_str(), 0555);
    refused("in a folder that takes no new file");
    struct stat was {};
    ::stat(rw.c_str(), &was);
    const auto before = Snapshot(AFolder);
    bool saved = false;
    try {
      saved = ASave(rw.string());
    } catch (const std::exception& e) {
      c.Expect(false, std::string("the in-place save threw ") + e.what());
    }
    c.Expect(saved, "a writable file in a folder that takes no new file is saved");
    struct stat is {};
    ::stat(rw.c_str(), &is);
    c.Expect(is.st_ino == was.st_ino, "the file was written in place (same inode)");
    c.Expect((is.st_mode & 07777) == 0666, "the file keeps its mode");
    const auto after = Snapshot(AFolder);
    c.Expect(after.size() == before.size(), "nothing is left behind and nothing is gone");
    for (const auto& [name, d] : before) {
      const auto it = after.find(name);
      if (it == after.end()) continue;
      if (name == "writable" + ext)
        c.Expect(it->second != d, "the file got the new content");
      else
        c.Expect(it->second == d, name + " changed");
    }
    ::chmod(AFolder.c_str(), 0755);
  });
  ::chmod(AFolder.c_str(), 0755);
  if (!AKeepFolder) fs::remove_all(AFolder, ec);
  return problems;
}
