/*
 * Sorts program arguments in one pass, then derives two sets of batch options from the result.
 * SortCommandLineParams starts from the caller's defaults and overlays the given keys, remembering
 * separately which keys were given. BatchFileListOptions needs only the merged values, while
 * BatchSaveOptions takes the whole sort result, because a loaded settings file must not be
 * overridden by mere defaults. Sorting therefore comes first, and no state is kept here between
 * calls.
 */
#include "QNKCommandLine.h"

#include <filesystem>
#include <system_error>

#include "QNKBasic.h"
#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"

namespace fs = std::filesystem;

namespace {

// Anything that exists and is no directory counts, so pipes and devices pass too. The error_code
// overloads turn a failed lookup into false instead of an exception.
bool IsExistingFile(const std::string& APath) {
  if (APath.empty()) return false;
  std::error_code ec;
  return fs::exists(fs::u8path(APath), ec) && !fs::is_directory(fs::u8path(APath), ec);
}

// The size check keeps the root folder: "/tmp//" becomes "/tmp", but "/" stays "/".
std::string WithoutTrailingSlashes(std::string APath) {
  while (APath.size() > 1 && APath.back() == '/') APath.pop_back();
  return APath;
}

std::string KeepOr(const std::string& AValue) {
  const std::string t = Trim(AValue);
  return (t.empty() || t == "keep") ? std::string("<keep>") : t;
}

std::string Commas(std::string AText) {
  for (char& c : AText)
    if (c == '-' || c == '/' || c == ';') c = ',';
  return AText;
}

}  // namespace

// "date", "filter-type", "add-files" and "add-folders" have no entry here; the functions below
// pass their own fallback when reading them.
TKeyValueArrayObj BatchKeyDefaults() {
  TKeyValueArrayObj d;
  d.Add("save", "");
  d.Add("save-folder", "keep");
  d.Add("save-name", "keep");
  d.Add("save-ext", "keep");
  d.Add("save-format", "keep");
  d.Add("search-subdirs", "1");
  d.Add("keep-subdirs", "0");
  d.Add("filter-ext", "");
  d.Add("filter-name", "");
  d.Add("filter-name-matchcase", "0");
  d.Add("filter-name-matchall", "0");
  d.Add("filter-name-regex", "0");
  d.Add("filter-hiddenfiles", "0");
  d.Add("filter-onlytextfiles", "0");
  d.Add("filter-onlybinaryfiles", "0");
  d.Add("openfile", "0");
  d.Add("delfile", "0");
  return d;
}

bool IsNumberedTextKey(const std::string& AKey, const std::string& ABase) {
  return AKey == ABase || RemoveDigits(AKey) == ABase;
}

void SortCommandLineParams(const TStrArray& AParams, const std::string& ASettingsExt,
                           const TKeyValueArrayObj& ADefaults, const TLoadSettingsFileProc& ALoadSettings,
                           TCommandLineSort& AResult) {
  // Clears what an earlier call left in a reused result, since the lists and the batch text are
  // only appended to below.
  AResult = TCommandLineSort();
  AResult.KeyValues = ADefaults;
  for (const std::string& a : AParams) {
    // A settings file that fails to load leaves SettingsLoaded false and
    // says nothing here; the settings object itself reports a file that
    // holds none of the program's settings (it would reset them all).
    if (!ASettingsExt.empty() && FileExtIs(a, ASettingsExt)) {
      // Assigned, not accumulated: a later settings file that fails to load turns the flag false
      // again.
      AResult.SettingsLoaded = ALoadSettings ? ALoadSettings(a) : false;
      continue;
    }
    if (!a.empty() && IsFolder(a)) {
      AResult.Folders.push_back(WithoutTrailingSlashes(a));
      continue;
    }
    // Paths are tested before switches and keys, so an existing file named "x=1" is collected as a
    // file and never read as a key.
    if (IsExistingFile(a)) {
      AResult.Files.push_back(a);
      continue;
    }
    if (a == "-batch" || a == "-cl") continue;
    // Only the first "=" splits: "filter-name=a=b" gives the key "filter-name" and the value
    // "a=b".
    const size_t eq = a.find('=');
    if (eq != std::string::npos) {
      const std::string key = a.substr(0, eq);
      const std::string value = a.substr(eq + 1);
      AResult.KeyValues.AddOrSet(key, value);
      AResult.GivenKeys.AddOrAppend(key, value);
      if (key.rfind("al", 0) == 0) {
        if (IsNumberedTextKey(key, "al") && IsExistingFile(value)) {
          // A file that cannot be read (no permission, a pipe, a device)
          // adds nothing, as a missing or empty one: the start goes on.
          std::string text;
          try {
            text = LoadTextFile(value);
          } catch (const EStreamError&) {
          }
          if (!text.empty()) AResult.BatchText += text + "\n";
        }
      } else if (key.rfind("a", 0) == 0 && IsNumberedTextKey(key, "a")) {
        // An empty value still adds its line break, so "a=" yields a blank line, unlike an empty
        // file named by "al".
        AResult.BatchText += value + "\n";
      }
      continue;
    }
    AResult.Parameters.push_back(a);
  }
}

TBatchFileListOptions BatchFileListOptions(const TKeyValueArrayObj& AKeyValues) {
  TBatchFileListOptions o;
  // Only the exact text "1" switches an option on; "true" or " 1" counts as off.
  auto on = [&](const char* AKey) { return AKeyValues.GetValue(AKey, "") == "1"; };
  o.FilterName = Trim(AKeyValues.GetValue("filter-name", ""));
  o.FilterExt = Commas(Trim(AKeyValues.GetValue("filter-ext", "")));
  o.FilterType = Commas(Trim(AKeyValues.GetValue("filter-type", "")));
  o.AddFiles = Trim(AKeyValues.GetValue("add-files", ""));
  o.AddFolders = Trim(AKeyValues.GetValue("add-folders", ""));
  o.FilterStrIsRegex = on("filter-name-regex");
  o.FilterStrMatchCase = on("filter-name-matchcase");
  o.FilterStrMatchAll = on("filter-name-matchall");
  o.SearchSubDirectories = on("search-subdirs");
  o.AddHiddenFiles = on("filter-hiddenfiles");
  o.AddOnlyTextFiles = on("filter-onlytextfiles");
  o.AddOnlyBinaryFiles = on("filter-onlybinaryfiles");
  o.SaveBaseDir = on("keep-subdirs");
  return o;
}

TBatchSaveOptions BatchSaveOptions(const TCommandLineSort& ASort) {
  TBatchSaveOptions o;
  const TKeyValueArrayObj& kv = ASort.KeyValues;
  // With settings loaded and only "delfile=1" given, just SetDeleteFile becomes true and the other
  // loaded settings stand.
  auto applies = [&](const char* AKey) { return !ASort.SettingsLoaded || ASort.GivenKeys.HasKey(AKey); };
  if (applies("save-folder")) {
    o.SetFolder = true;
    o.Folder = KeepOr(kv.GetValue("save-folder", ""));
  }
  if (applies("save-name")) {
    o.SetName = true;
    o.Name = KeepOr(kv.GetValue("save-name", ""));
  }
  // Either key triggers the format, and the one not given is read from the defaults.
  if (applies("save-ext") || applies("save-format")) {
    const std::string ext = KeepOr(kv.GetValue("save-ext", ""));
    std::string format = KeepOr(kv.GetValue("save-format", ""));
    // A real format wins over the extension: "save-ext=txt" alone gives "txt", adding
    // "save-format=csv" gives "csv", and both at "keep" leave "<keep>".
    if (format == "<keep>") format = ext;
    o.SetFormat = true;
    o.Format = format;
  }
  if (applies("date")) {
    o.SetKeepDate = true;
    o.KeepDate = kv.GetValue("date", "auto") == "keep";
  }
  if (applies("openfile")) {
    o.SetOpenFile = true;
    o.OpenFile = kv.GetValue("openfile", "0") == "1";
  }
  if (applies("delfile")) {
    o.SetDeleteFile = true;
    o.DeleteFile = kv.GetValue("delfile", "0") == "1";
  }
  if (applies("keep-subdirs")) {
    o.SetKeepSubDirs = true;
    o.KeepSubDirs = kv.GetValue("keep-subdirs", "0") == "1";
  }
  if (applies("save")) o.Target = Trim(kv.GetValue("save", ""));
  return o;
}
