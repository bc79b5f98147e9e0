// The command line of a program of the family: sorting the arguments into
// settings files, folders, files, switches, key=value batch keys and plain
// parameters, the batch keys with their defaults, and what the keys mean for
// a file list and a save-settings panel attached for a batch run.
// Arguments are data: nothing here runs or interprets them beyond this.
#pragma once
#include <functional>
#include <string>

#include "QNKArrayObjects.h"
#include "QNKTypes.h"

// The 17 batch keys with their defaults, in their fixed order.
TKeyValueArrayObj BatchKeyDefaults();

// What sorting the arguments gives.
struct TCommandLineSort {
  TStrArray Files;       // existing files, in argument order
  TStrArray Folders;     // existing folders, without a trailing "/"
  TStrArray Parameters;  // everything else that is no key=value pair
  // The defaults with every given key set to its last value (new keys appended).
  TKeyValueArrayObj KeyValues;
  // The keys given on the command line; a repeated key's values joined.
  TKeyValueArrayObj GivenKeys;
  // The result of loading the last settings file named (false when none).
  bool SettingsLoaded = false;
  // Text of the keys "a", "a1", ... (the value) and "al", "al1", ... (the
  // text of the file named), each followed by LF, in argument order. A file
  // that is missing, empty or cannot be read adds nothing.
  std::string BatchText;
};

// Loads a settings file named on the command line; true on success.
using TLoadSettingsFileProc = std::function<bool(const std::string& AFileName)>;

// Sorts AParams (the arguments without the program's path), in order. An
// argument with the settings extension ASettingsExt (compared without dot
// and ASCII case) is loaded through ALoadSettings; an existing folder or file
// is collected; "-batch" and "-cl" are skipped; text holding "=" is a key
// (before the first "=") with its value; anything else is a parameter.
void SortCommandLineParams(const TStrArray& AParams, const std::string& ASettingsExt,
                           const TKeyValueArrayObj& ADefaults, const TLoadSettingsFileProc& ALoadSettings,
                           TCommandLineSort& AResult);

// True when AKey is ABase or becomes ABase once its digits are removed
// ("a", "a1", "a22" for "a").
bool IsNumberedTextKey(const std::string& AKey, const std::string& ABase);

// ---- Targets of the batch keys ------------------------------------------------

// The file list's options from the keys (used only when folders are given).
struct TBatchFileListOptions {
  bool FilterStrIsRegex = false;
  bool FilterStrMatchCase = false;
  bool FilterStrMatchAll = false;
  bool SearchSubDirectories = false;
  bool AddHiddenFiles = false;
  bool AddOnlyTextFiles = false;
  bool AddOnlyBinaryFiles = false;
  bool SaveBaseDir = false;
  // Each applied only when not empty. In the extension and type lists every
  // "-", "/" and ";" became ",".
  std::string FilterName;
  std::string FilterExt;
  std::string FilterType;
  std::string AddFiles;    // "1" true, anything else false
  std::string AddFolders;  // "1" true, anything else false
};
TBatchFileListOptions BatchFileListOptions(const TKeyValueArrayObj& AKeyValues);

// A file list attached for a batch run (none in this program).
class IBatchFileList {
 public:
  virtual ~IBatchFileList() = default;
  // No progress dialog, no file icons, no reader threads.
  virtual void PrepareForBatch() {}
  virtual void DisableThreads() {}
  virtual void AddFile(const std::string& /*AFileName*/) {}
  virtual void AddFolder(const std::string& /*AFolder*/) {}
  virtual void ApplyOptions(const TBatchFileListOptions& /*AOptions*/) {}
};

// The save-settings panel's values from the keys. Each Set flag tells
// whether the value is applied: always when no settings file was loaded,
// else only when one of its keys was given on the command line.
struct TBatchSaveOptions {
  bool SetFolder = false;
  std::string Folder;  // "<keep>" for an empty value or "keep"
  bool SetName = false;
  std::string Name;
  bool SetFormat = false;
  std::string Format;
  bool SetKeepDate = false;
  bool KeepDate = false;  // "date" is "keep"
  bool SetOpenFile = false;
  bool OpenFile = false;
  bool SetDeleteFile = false;
  bool DeleteFile = false;
  bool SetKeepSubDirs = false;
  bool KeepSubDirs = false;
  // The first "save" value, trimmed; applied when not empty (and its Set rule holds).
  std::string Target;
};
TBatchSaveOptions BatchSaveOptions(const TCommandLineSort& ASort);

// A save-settings panel attached for a batch run (none in this program).
class IBatchSaveContainer {
 public:
  virtual ~IBatchSaveContainer() = default;
  virtual void ApplyOptions(const TBatchSaveOptions& /*AOptions*/) {}
};
