// Filters that decide whether a file may be taken into a list: by extension
// and file-type category, by name (plain terms, "*"/"?" masks or regular
// expressions), and by size.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QNKHashTables.h"
#include "QNKTypes.h"

class TRegExprU;

// Makes the case-insensitive mode (modifier i) of ARe fold every letter with
// a simple case mapping, not only the ASCII letters the engine folds by
// itself; call it before the expression is compiled. So an expression is
// matched as written, without regard to case.
void SetUnicodeCaseFolding(TRegExprU& ARe);
// The case inversion SetUnicodeCaseFolding installs: the other case of a
// character (its upper case, else its lower case, else itself).
uint32_t InvertUnicodeCase(uint32_t AUnit);

class TFileExtensionFilterObj {
 public:
  // The three texts are lists of extensions separated by ",", "/" or ";".
  // A first text "-a,b" names a blacklist in place of the third.
  TFileExtensionFilterObj(const std::string& AFilterExtensions, const std::string& AGeneralExtensions,
                          const std::string& ABlacklistedExtensions);
  ~TFileExtensionFilterObj();
  TFileExtensionFilterObj(const TFileExtensionFilterObj&) = delete;
  TFileExtensionFilterObj& operator=(const TFileExtensionFilterObj&) = delete;

  void SetExtensionLists(const std::string& AFilterExtensions, const std::string& AGeneralExtensions,
                         const std::string& ABlacklistedExtensions);
  void ApplyExtensionLists(const std::string& AFilterExtensions, const std::string& AGeneralExtensions,
                           const std::string& ABlacklistedExtensions);
  void SetFilterExtensions(const std::string& AText);
  // Appends the raw pieces; the lookups are not rebuilt.
  void AddFilterExtensions(const std::string& AText, const std::string& ASeparator, bool AClearFirst);
  void AssignExtensionsFrom(const TFileExtensionFilterObj& ASource);
  void SetFilterFileType(const std::string& AValue);
  const std::string& FilterFileType() const { return FFilterFileType; }
  // AExtension upper case, without dot.
  bool IsExtensionAllowed(const std::string& AExtension, bool AGeneralOnly);
  void GetDialogFilter(std::string& AFilter) const;
  // The current list joined by ASeparator, or "-" and the blacklist when
  // only a blacklist exists (SetFilterExtensions reads it back).
  void GetFilterExtensionsStr(std::string& AText, const std::string& ASeparator) const;
  // The current list alone, joined by ASeparator (empty when it is empty).
  void GetCurrentExtensionsStr(std::string& AText, const std::string& ASeparator) const;
  void GetGeneralExtensionsStr(std::string& AText, const std::string& ASeparator) const;
  void GetBlacklistedExtensionsStr(std::string& AText, const std::string& ASeparator) const;
  void Reset();
  bool CurrentEqualsGeneral() const;
  // Every extension and every file type is allowed (the property AllowAll).
  bool AllowAll() const { return FAllowAllFileTypes && AllowAllExtensions; }
  bool GetAllowAll() const { return AllowAll(); }

  bool AllowAllFileTypes() const { return FAllowAllFileTypes; }
  bool ContainsGeneralAllowedExtensions() const { return FContainsGeneral; }
  bool ContainsCurrentAllowedExtensions() const { return FContainsCurrent; }
  bool ContainsBlacklistedExtensions() const { return FContainsBlacklisted; }

  bool AllowAllExtensions = true;
  bool GeneralHasMasks = false;
  bool CurrentHasMasks = false;
  bool BlacklistHasMasks = false;
  TStrArray CurrentExtensions;
  TStrArray GeneralExtensions;
  TStrArray BlacklistedExtensions;
  TStrIntHashTable AllowedLookup{117};
  TStrIntHashTable GeneralLookup{117};
  TStrIntHashTable BlacklistLookup{117};
  std::string InitialFilterExtensions;
  std::string InitialGeneralExtensions;
  std::string InitialBlacklistedExtensions;
  TIntArray AllowedFileTypes;
  TStrIntHashTable FileTypeVerdicts{117};

  std::string StrAllFiles = "All Files";
  std::string StrDocuments = "Documents";
  std::string StrFiles = "Files";
  std::string StrFonts = "Fonts";
  std::string StrImages = "Images";
  std::string StrVideos = "Videos";
  std::string StrAudioFiles = "Audio Files";
  std::string StrTextFiles = "Text Files";
  std::string StrArchives = "Archives";
  std::string StrOthers = "Others";

 private:
  void ParseExtensionList(const std::string& AText, TStrArray& AList, bool AOnlyIfGeneral);
  void RebuildLookups();
  bool FAllowAllFileTypes = true;
  bool FContainsGeneral = false;
  bool FContainsCurrent = false;
  bool FContainsBlacklisted = false;
  std::string FFilterFileType;
};

// The formats of AFormats (the offered formats, separated by "," or ";", as a
// format panel shows them) that the extension filter text AFilterText allows
// (the filter's own form: extensions separated by ",", "/" or ";", with or
// without dots, any case, masks, exclusions led by "-"), joined by ",", in
// the order of AFormats; "all" when it allows every offered format or is
// itself "all"; empty for an empty text. A panel of format boxes is checked
// with it, so that its boxes show what the filter allows: the filter's text
// handed to the panel as it was ("MP3/WAV") checked no box.
std::string CheckedFormatsOfFilter(const std::string& AFilterText, const std::string& AFormats);
// The same for a filter object: the formats its own list, general list and
// exclusions together allow ("all" for every one, so also for a filter
// without lists of its own).
std::string CheckedFormatsOfFilter(const TFileExtensionFilterObj& AFilter, const std::string& AFormats);

class TFileNameFilterObj {
 public:
  TFileNameFilterObj(const std::string& AFilterStr, bool AIsRegex, bool AMatchCase, bool AMatchAll);
  ~TFileNameFilterObj();
  TFileNameFilterObj(const TFileNameFilterObj&) = delete;
  TFileNameFilterObj& operator=(const TFileNameFilterObj&) = delete;

  void SetFilter(const std::string& AFilterStr, bool AIsRegex, bool AMatchCase, bool AMatchAll);
  void SetFilterStr(const std::string& AValue);
  const std::string& FilterStr() const { return FFilterStr; }
  void Assign(const TFileNameFilterObj& ASource);
  void Reset() {}
  // Tests the name without folder and without its last extension.
  // A regular expression that runs out of steps on the name decides
  // nothing: the name is allowed, and LastCallRanOut() and LastCallError()
  // (the engine's message) say so until the next call.
  bool IsFileNameAllowed(const std::string& AFileName) const;
  bool LastCallRanOut() const { return !FLastCallError.empty(); }
  const std::string& LastCallError() const { return FLastCallError; }

  bool AllowAllNames = true;
  TStrArray Terms;
  TStrArray UpperTerms;
  bool FilterStrIsRegex = false;
  bool FilterStrMatchCase = false;
  bool FilterStrMatchAll = false;
  std::vector<std::unique_ptr<TRegExprU>> Expressions;
  bool HasTerms = false;
  bool FilterInverse = false;

 private:
  void CompileExpressions(const std::string& AText);
  std::string FFilterStr;
  mutable std::string FLastCallError;
};

class TFileSizeFilterObj {
 public:
  // AMinSize < 1 and AMaxSize = -1 allow every size; an AMaxSize of -1 is no
  // maximum, any other negative one allows no size.
  TFileSizeFilterObj(int64_t AMinSize, int64_t AMaxSize);
  bool IsSizeAllowed(int64_t ASize) const;
  bool AllowAllSizes = true;
  int64_t MinSize() const { return FMinSize; }
  int64_t MaxSize() const { return FMaxSize; }

 private:
  int64_t FMinSize;
  int64_t FMaxSize;
};
