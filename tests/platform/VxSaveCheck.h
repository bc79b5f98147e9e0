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
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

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
