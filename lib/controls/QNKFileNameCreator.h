// TFileNameCreatorObj: the inputs from which the target file name of an
// output file is made (the old file's full name split into folder, name and
// extension; the new folder, name and extension patterns; the number of the
// file within a run and the number of files; the keep-subfolders switch with
// its base folder; the extension's case and the replacement of characters a
// file name may not hold), and CreateFileName, which makes the name.
//
// Placeholders understood by CreateFileName (case-sensitive, between "%"):
//   %folder%        the old file's folder (full path, no trailing "/")
//   %folderN%       the name of the N-th folder above the old file, counted
//                   from 1 (its own folder) upwards; empty when there is none
//   %name%          the old file's name without extension
//   %ext%           the old file's extension
//   %num%           FileNumber;  %abs% FileCount
//   %abs0num%       FileNumber padded with zeros to the digits of FileCount
//   %yyyy% %yy% %mm% %dd% %d% %hh% %ii% %ss%   parts of DateTime
//                   (the German forms %jjjj% %jj% %tt% %t% as well)
//   %date%          yyyy-mm-dd;  %time%  hh-ii-ss
// The marker "<keep>" (or its German, Spanish and French forms) and an empty
// pattern keep the old file's folder, name or extension. Unknown placeholders
// stay as written.
#pragma once
#include <cstdint>
#include <string>

#include "QNKDateTime.h"

class TFileNameCreatorObj {
 public:
  TFileNameCreatorObj();
  virtual ~TFileNameCreatorObj();

  // Empties the seven file-name texts, FileNumber and FileCount 1, KeepSubDirs
  // off, no base folder. The lower-case switch and the replacement stay.
  void Clear();

  const std::string& FileNameOld() const { return FFileNameOld; }
  // Stored, then split into FolderOld, NameOld and ExtensionOld.
  void SetFileNameOld(const std::string& AValue);
  std::string FolderOld;
  std::string NameOld;
  std::string ExtensionOld;

  const std::string& FolderNew() const { return FFolderNew; }
  const std::string& NameNew() const { return FNameNew; }
  const std::string& ExtensionNew() const { return FExtensionNew; }
  // Trimmed (codes up to 32) and stored.
  void SetFolderNew(const std::string& AValue);
  void SetNameNew(const std::string& AValue);
  void SetExtensionNew(const std::string& AValue);

  int32_t FileNumber = 1;
  int32_t FileCount = 1;
  bool ExtensionAlwaysLowerCase = true;
  bool KeepSubDirs = false;
  const std::string& KeepSubDirsBaseDir() const { return FKeepSubDirsBaseDir; }
  // Stored with a trailing "/" ("/" for an empty folder).
  void SetKeepSubDirsBaseDir(const std::string& AValue);
  bool RemoveDisallowedChars = true;
  std::string DisallowedCharReplacement = "_";
  // The moment the date and time placeholders show; 0: the current time.
  TDateTime DateTime = 0;

  // The target file name made from the inputs: folder "/" name ["." ext].
  // With KeepSubDirs the old file's sub-folders below KeepSubDirsBaseDir
  // are kept below the new folder. Empty when neither a new nor an old
  // name gives a name.
  std::string CreateFileName() const;
  // The three parts on their own (the folder without a trailing "/").
  std::string CreateFolder() const;
  std::string CreateName() const;
  std::string CreateExtension() const;

  // AText with its placeholders expanded; values inserted for placeholders
  // (not the text around them) lose disallowed characters when
  // RemoveDisallowedChars is on, and never bring in a "/" in names.
  std::string ExpandPlaceholders(const std::string& AText, bool AInName) const;

 private:
  std::string Clean(const std::string& AValue, bool AInName) const;
  std::string FFileNameOld, FFolderNew, FNameNew, FExtensionNew, FKeepSubDirsBaseDir;
};

// True for "<keep>" and its localized forms (and for an empty text).
bool IsKeepPlaceholder(const std::string& AText);
