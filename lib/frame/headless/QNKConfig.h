// Where a program of the family keeps its configuration files, small
// configuration files in that folder or in the program folder, and the
// settings-file document TConfigSaver.
//
// The per-user folder of a program P is the parent of the per-user
// application configuration folder ($XDG_CONFIG_HOME, else $HOME/.config),
// then "Quendral", then P, with a trailing "/": with HOME=/home/u and
// XDG_CONFIG_HOME unset, P "Vorlix" gives /home/u/.config/Quendral/Vorlix/.
// The program folder is the folder of the executable (GetProgramFolder).
#pragma once
#include <string>

#include "QNKDocINI.h"

// The maker's folder inside the configuration folder.
inline constexpr const char* ConfigMakerFolder = "Quendral";

// ADir := the per-user configuration folder of AProgName (not created).
void GetUserConfigDir(std::string& ADir, const std::string& AProgName);
std::string GetUserConfigDir(const std::string& AProgName);

// Writes AText (code page 0: ASCII, every other byte becomes "?") as AFileName in the
// per-user folder, creating it when missing; the file is replaced through a
// temporary file. False when AProgName or AFileName is empty, the folder
// cannot be made or the write fails.
bool SaveUserConfigFile(const std::string& AProgName, const std::string& AFileName, const std::string& AText);
// The same in the program folder; also false for an empty AText.
bool SaveAppDirConfigFile(const std::string& AFileName, const std::string& AText);
// The file's text (code page detected), "" when an argument is empty or the
// file does not exist or cannot be read (nothing raises).
void LoadUserConfigFile(std::string& AText, const std::string& AProgName, const std::string& AFileName);
void LoadAppDirConfigFile(std::string& AText, const std::string& AFileName);
// The value of the first line that begins with AKey + "=" (the rest of the
// line after the first "="), "" when missing.
void ReadUserConfigValue(std::string& AValue, const std::string& AProgName, const std::string& AFileName,
                         const std::string& AKey);
void ReadAppDirConfigValue(std::string& AValue, const std::string& AFileName, const std::string& AKey);
// Both folders, the program folder first when AAppDirFirst; an empty value
// counts as not found.
void ReadConfigValue(std::string& AValue, const std::string& AProgName, const std::string& AFileName,
                     const std::string& AKey, bool AAppDirFirst);
// Deletes the per-user folder of AProgName with everything in it (links are
// removed, never followed). True when the folder is gone afterwards (also
// when it never existed). Refuses (false) an empty name, a name holding a
// folder separator, "." and "..": they would name the maker folder of every
// program of the family or a folder outside it.
bool DeleteUserConfigDir(const std::string& AProgName);

// The settings-file document: a TDocINI that saves itself to, and loads
// itself from, the per-user folder or the program folder.
class TConfigSaver : public TDocINI {
 public:
  TConfigSaver() = default;
  ~TConfigSaver() override = default;

  bool SaveToUserDir(const std::string& AFileName, const std::string& AProgName) const;
  bool SaveToAppDir(const std::string& AFileName) const;
  // False (and nothing loaded) when the file does not exist or cannot be
  // read; nothing raises.
  bool LoadFromUserDir(const std::string& AFileName, const std::string& AProgName);
  bool LoadFromAppDir(const std::string& AFileName);
  // The program folder first when AAppDirFirst, then the other one; the
  // result of the last load tried.
  bool LoadFromConfigDirs(const std::string& AFileName, const std::string& AProgName, bool AAppDirFirst);

  // The one reader of settings files: every load above, the settings
  // object's start file, profiles and chosen files go through it. True when
  // the file was read (an empty file gives an empty document and
  // LoadedEmptyFile). False, with nothing loaded and LoadError saying why,
  // when it does not exist, is a folder, a pipe, a socket or a device (a pipe
  // is never opened for reading: that waits for a writer), cannot be opened
  // or read, or is larger than MaxFileBytes; nothing raises. A file whose
  // stated size is 0 but that holds data (files of /proc) is read to its end.
  // A link is followed: a settings file may be a link to the user's own copy.
  bool LoadConfigFile(const std::string& APath);
  // Whether the last LoadConfigFile read an empty file.
  bool LoadedEmptyFile() const { return FLoadedEmpty; }
  // Whether the last LoadConfigFile found a file that exists but could not
  // be read (LoadError says why), as opposed to no file at all.
  bool LoadFoundUnreadable() const { return FUnreadable; }

 private:
  bool FLoadedEmpty = false;
  bool FUnreadable = false;
};
