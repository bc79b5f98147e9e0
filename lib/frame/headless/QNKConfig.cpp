#include "QNKConfig.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "QNKBasic.h"
#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"

namespace fs = std::filesystem;

namespace {

std::string EnvOrEmpty(const char* AName) {
  const char* v = std::getenv(AName);
  return v ? std::string(v) : std::string();
}

std::string WithTrailingSlash(std::string APath) {
  if (APath.empty() || APath.back() != '/') APath.push_back('/');
  return APath;
}

// The parent of the per-user application configuration folder, with "/".
std::string UserConfigBase() {
  const std::string xdg = EnvOrEmpty("XDG_CONFIG_HOME");
  if (!xdg.empty()) return WithTrailingSlash(xdg);
  return WithTrailingSlash(EnvOrEmpty("HOME")) + ".config/";
}

bool IsRegularFile(const std::string& APath) {
  std::error_code ec;
  return fs::is_regular_file(APath, ec);
}

bool WriteConfigText(const std::string& APath, const std::string& AText) {
  const bool ok = SaveTextFile(AText, APath, 0, false, false, NotGivenStr());
  return ok && IsRegularFile(APath);
}

// The text of a configuration file, "" when it does not exist or cannot be
// read. Every loader and reader of the configuration folders goes through
// here: a file without read permission (or a read error) raised the stream
// error up through every caller, and only the start-up language caught it.
std::string LoadConfigText(const std::string& APath) {
  if (!IsRegularFile(APath)) return std::string();
  try {
    return LoadTextFile(APath);
  } catch (const EStreamError&) {
    return std::string();
  }
}

void ValueFromText(std::string& AValue, const std::string& AText, const std::string& AKey) {
  AValue.clear();
  if (AText.empty()) return;
  TStrArray lines;
  ExplodeByDetectedLineBreak(lines, AText);
  const std::string head = AKey + "=";
  for (const auto& line : lines)
    if (line.compare(0, head.size(), head) == 0) {
      AValue = line.substr(head.size());
      return;
    }
}

}  // namespace

void GetUserConfigDir(std::string& ADir, const std::string& AProgName) {
  ADir = UserConfigBase() + ConfigMakerFolder + "/" + AProgName + "/";
}

std::string GetUserConfigDir(const std::string& AProgName) {
  std::string d;
  GetUserConfigDir(d, AProgName);
  return d;
}

bool SaveUserConfigFile(const std::string& AProgName, const std::string& AFileName, const std::string& AText) {
  if (AProgName.empty() || AFileName.empty()) return false;
  const std::string dir = GetUserConfigDir(AProgName);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return false;
  }
  return WriteConfigText(dir + AFileName, AText);
}

bool SaveAppDirConfigFile(const std::string& AFileName, const std::string& AText) {
  if (AFileName.empty() || AText.empty()) return false;
  return WriteConfigText(GetProgramFolder() + AFileName, AText);
}

void LoadUserConfigFile(std::string& AText, const std::string& AProgName, const std::string& AFileName) {
  AText.clear();
  if (AProgName.empty() || AFileName.empty()) return;
  AText = LoadConfigText(GetUserConfigDir(AProgName) + AFileName);
}

void LoadAppDirConfigFile(std::string& AText, const std::string& AFileName) {
  AText.clear();
  if (AFileName.empty()) return;
  AText = LoadConfigText(GetProgramFolder() + AFileName);
}

void ReadUserConfigValue(std::string& AValue, const std::string& AProgName, const std::string& AFileName,
                         const std::string& AKey) {
  AValue.clear();
  if (AProgName.empty() || AFileName.empty() || AKey.empty()) return;
  std::string text;
  LoadUserConfigFile(text, AProgName, AFileName);
  ValueFromText(AValue, text, AKey);
}

void ReadAppDirConfigValue(std::string& AValue, const std::string& AFileName, const std::string& AKey) {
  AValue.clear();
  if (AFileName.empty() || AKey.empty()) return;
  std::string text;
  LoadAppDirConfigFile(text, AFileName);
  ValueFromText(AValue, text, AKey);
}

void ReadConfigValue(std::string& AValue, const std::string& AProgName, const std::string& AFileName,
                     const std::string& AKey, bool AAppDirFirst) {
  if (AAppDirFirst) {
    ReadAppDirConfigValue(AValue, AFileName, AKey);
    if (AValue.empty()) ReadUserConfigValue(AValue, AProgName, AFileName, AKey);
  } else {
    ReadUserConfigValue(AValue, AProgName, AFileName, AKey);
    if (AValue.empty()) ReadAppDirConfigValue(AValue, AFileName, AKey);
  }
}

bool DeleteUserConfigDir(const std::string& AProgName) {
  // A name that is no single folder name ("", ".", "..", one holding "/")
  // would name the maker's folder or one outside it, and the deletion would
  // take other programs' settings (or more) along: it deletes nothing.
  if (AProgName.empty() || AProgName == "." || AProgName == ".." ||
      AProgName.find('/') != std::string::npos || AProgName.find('\0') != std::string::npos)
    return false;
  std::string dir = GetUserConfigDir(AProgName);
  dir.pop_back();  // the folder itself, not "folder/." (a link is removed, not followed)
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(dir, ec);
  if (!fs::exists(st)) return true;
  // remove_all never follows symbolic links: a link inside the folder, or the
  // folder itself being a link, is removed as a link.
  fs::remove_all(dir, ec);
  return !fs::exists(fs::symlink_status(dir, ec));
}

bool TConfigSaver::SaveToUserDir(const std::string& AFileName, const std::string& AProgName) const {
  return SaveToFile(GetUserConfigDir(AProgName) + AFileName);
}

bool TConfigSaver::SaveToAppDir(const std::string& AFileName) const {
  return SaveToFile(GetProgramFolder() + AFileName);
}

// Reads the file's text through the text loader, which opens without
// waiting (a pipe is refused before anything is read from it), refuses
// folders and devices, and reads a file whose stated size is 0 to its end.
// The INI document's own file reader read pipes and waited for a writer: a
// pipe named start.vxs kept the program from ever showing its window.
bool TConfigSaver::LoadConfigFile(const std::string& APath) {
  FLoadError.clear();
  FLoadedEmpty = false;
  FUnreadable = false;
  struct stat st {};
  if (APath.empty() || ::stat(APath.c_str(), &st) != 0) {
    FLoadError = "The file does not exist: " + APath;
    return false;
  }
  std::string text;
  try {
    // One byte over the limit tells a file over it from one that fills it.
    LoadTextFileInCodePage(text, APath, 65001, 0, MaxFileBytes + 1);
  } catch (const EStreamError& e) {
    FLoadError = e.what();
    FUnreadable = true;
    return false;
  }
  if (static_cast<int64_t>(text.size()) > MaxFileBytes) {
    FLoadError = "The file is larger than 256 MiB: " + APath;
    FUnreadable = true;
    return false;
  }
  if (text.empty()) {
    FLoadedEmpty = true;
    return true;
  }
  return LoadFromString(text);
}

bool TConfigSaver::LoadFromUserDir(const std::string& AFileName, const std::string& AProgName) {
  return LoadConfigFile(GetUserConfigDir(AProgName) + AFileName);
}

bool TConfigSaver::LoadFromAppDir(const std::string& AFileName) { return LoadConfigFile(GetProgramFolder() + AFileName); }

bool TConfigSaver::LoadFromConfigDirs(const std::string& AFileName, const std::string& AProgName,
                                      bool AAppDirFirst) {
  if (AAppDirFirst) {
    if (LoadFromAppDir(AFileName)) return true;
    return LoadFromUserDir(AFileName, AProgName);
  }
  if (LoadFromUserDir(AFileName, AProgName)) return true;
  return LoadFromAppDir(AFileName);
}
