#include "SprResGlobal.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "SprTextData.h"
#include "VxEmbedded.h"

TSprLanguageChangeHook SprLanguageChangeHook = nullptr;

namespace {

std::vector<std::string>& Table() {
  static std::vector<std::string> table;
  return table;
}

SprLanguageId gCurrentLanguage = 0;

// Entries that only SprResFillCommon writes.
bool IsCommonEntry(int32_t n) { return n == 0 || (n >= 950 && n <= 955) || n == 962 || n == 963; }
// Entries that only SprResFillDerived writes.
bool IsDerivedEntry(int32_t n) {
  return (n >= 439 && n <= 445) || (n >= 512 && n <= 520) || n == 550 || (n >= 956 && n <= 961);
}

// The entry numbers of the English base, from its data file.
std::unordered_set<int32_t> EnglishEntries() {
  std::unordered_set<int32_t> numbers;
  std::vector<TSprTextDataEntry> entries;
  std::string error;
  if (const VxEmbeddedFile* f = SprFindTextDataFile("lib_en.txt"))
    if (SprParseTextData(f->view(), 0, SprResLibraryCount - 1, entries, error))
      for (const TSprTextDataEntry& e : entries) numbers.insert(e.Index);
  return numbers;
}

std::string LowerCode(SprLanguageId ALanguage) {
  std::string code = SprLanguageIdToCode(ALanguage);
  for (char& c : code)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return code;
}

bool ReportFill(bool AOk, [[maybe_unused]] const std::string& AError) {
  // An embedded file that does not load is a build-data fault; tests check
  // every file, so debug builds name it and stop here.
#ifndef NDEBUG
  if (!AOk) std::fprintf(stderr, "%s\n", AError.c_str());
#endif
  assert(AOk && "embedded text data file rejected");
  return AOk;
}

}  // namespace

const std::string& SprRes(int32_t AIndex) {
  static const std::string empty;
  const std::vector<std::string>& table = Table();
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= table.size()) {
    assert(false && "SprRes: entry number outside the table");
    return empty;
  }
  return table[static_cast<size_t>(AIndex)];
}

int32_t SprResCount() { return static_cast<int32_t>(Table().size()); }

SprLanguageId SprCurrentLanguage() { return gCurrentLanguage; }

void SprResSetLength(int32_t ALength) { Table().resize(static_cast<size_t>(std::max(ALength, 0))); }

void SprResSet(int32_t AIndex, std::string AText) {
  std::vector<std::string>& table = Table();
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= table.size()) {
    assert(false && "SprResSet: entry number outside the table");
    return;
  }
  table[static_cast<size_t>(AIndex)] = std::move(AText);
}

namespace {

struct TDataFileRules {
  int32_t MinIndex = 0;
  int32_t MaxIndex = 0;
  std::function<bool(int32_t)> Allowed;
};

// The rules of a data file, from its name.
bool RulesFor(const std::string& AFileName, TDataFileRules& ARules, std::string& AError) {
  const bool lib = AFileName.rfind("lib_", 0) == 0;
  const bool prog = AFileName.rfind("prog_", 0) == 0;
  const std::string rest = AFileName.substr(lib ? 4 : prog ? 5 : 0);
  if ((!lib && !prog) || rest.size() < 5 || rest.compare(rest.size() - 4, 4, ".txt") != 0) {
    AError = AFileName + ": unknown kind of data file";
    return false;
  }
  const std::string code = rest.substr(0, rest.size() - 4);
  const bool language = code != "common" && code != "en";
  if (language) {
    SprLanguageId id = -1;
    for (SprLanguageId i = 1; i < SprLanguageCount; ++i)
      if (LowerCode(i) == code) id = i;
    // Program texts are looked up for 1 to 15 only, and Korean has no slot.
    if (id < 0 || (prog && (id == 14 || id > 15))) {
      AError = AFileName + ": no fill of this kind for this language";
      return false;
    }
  }
  if (lib) {
    ARules.MinIndex = code == "common" ? 0 : 1;
    ARules.MaxIndex = SprResLibraryCount - 1;
    if (code == "common")
      ARules.Allowed = IsCommonEntry;
    else if (code == "en")
      ARules.Allowed = [](int32_t n) { return !IsCommonEntry(n) && !IsDerivedEntry(n); };
    else
      ARules.Allowed = [english = EnglishEntries()](int32_t n) { return english.count(n) != 0; };
  } else {
    // Program texts: 0-114 are language texts, 115 is language-independent,
    // 116-122 are derived.
    ARules.MinIndex = 0;
    ARules.MaxIndex = 122;
    if (code == "common")
      ARules.Allowed = [](int32_t n) { return n == 115; };
    else
      ARules.Allowed = [](int32_t n) { return n <= 114; };
  }
  return true;
}

bool ParseByRules(const std::string& AFileName, std::vector<TSprTextDataEntry>& AEntries,
                  std::string& AError) {
  TDataFileRules rules;
  if (!RulesFor(AFileName, rules, AError)) return false;
  const VxEmbeddedFile* file = SprFindTextDataFile(AFileName);
  if (!file) {
    AError = AFileName + ": no such data file";
    return false;
  }
  if (!SprParseTextData(file->view(), rules.MinIndex, rules.MaxIndex, AEntries, AError)) {
    AError = AFileName + ": " + AError;
    return false;
  }
  for (const TSprTextDataEntry& e : AEntries)
    if (!rules.Allowed(e.Index)) {
      AError = AFileName + ": entry " + std::to_string(e.Index) + " may not be written by this file";
      AEntries.clear();
      return false;
    }
  return true;
}

}  // namespace

bool SprCheckDataFile(const std::string& AFileName, std::string& AError) {
  std::vector<TSprTextDataEntry> entries;
  return ParseByRules(AFileName, entries, AError);
}

bool SprResFillFromDataFile(const std::string& AFileName, int32_t ABase, std::string& AError) {
  std::vector<TSprTextDataEntry> entries;
  if (!ParseByRules(AFileName, entries, AError)) return false;
  const int64_t length = SprResCount();
  for (const TSprTextDataEntry& e : entries)
    if (int64_t(ABase) + e.Index < 0 || int64_t(ABase) + e.Index >= length) {
      AError = AFileName + ": entry " + std::to_string(e.Index) + " lies outside the table";
      return false;
    }
  for (TSprTextDataEntry& e : entries) SprResSet(ABase + e.Index, std::move(e.Text));
  return true;
}

void SprResFillCommon() {
  std::string error;
  ReportFill(SprResFillFromDataFile("lib_common.txt", 0, error), error);
}

void SprResFillEN() {
  std::string error;
  ReportFill(SprResFillFromDataFile("lib_en.txt", 0, error), error);
}

namespace {

// A language's library fill: its data file over the English base.
void FillLanguageFile(const char* AFileName) {
  if (!SprFindTextDataFile(AFileName)) return;  // not translated: stays English
  std::string error;
  ReportFill(SprResFillFromDataFile(AFileName, 0, error), error);
}

}  // namespace

void SprResFillDE() { FillLanguageFile("lib_de.txt"); }
void SprResFillDA() { FillLanguageFile("lib_da.txt"); }
void SprResFillPTBR() { FillLanguageFile("lib_ptbr.txt"); }
void SprResFillES() { FillLanguageFile("lib_es.txt"); }
void SprResFillZHSIMP() { FillLanguageFile("lib_zhsimp.txt"); }
void SprResFillFR() { FillLanguageFile("lib_fr.txt"); }
void SprResFillRU() { FillLanguageFile("lib_ru.txt"); }
void SprResFillNL() { FillLanguageFile("lib_nl.txt"); }
void SprResFillIT() { FillLanguageFile("lib_it.txt"); }
void SprResFillJA() { FillLanguageFile("lib_ja.txt"); }
void SprResFillSR() { FillLanguageFile("lib_sr.txt"); }
void SprResFillPL() { FillLanguageFile("lib_pl.txt"); }
void SprResFillAR() { FillLanguageFile("lib_ar.txt"); }
void SprResFillKO() { FillLanguageFile("lib_ko.txt"); }
void SprResFillBG() { FillLanguageFile("lib_bg.txt"); }
void SprResFillHU() { FillLanguageFile("lib_hu.txt"); }

void SprResFillDerived() {
  // Texts built from other entries, so that they follow the current language.
  struct TSuffix {
    int32_t Target, Source;
    const char* Suffix;
  };
  static const TSuffix kSuffixes[] = {
      {439, 427, " (Abc)"},
      {440, 428, " (Abc)"},
      {441, 429, " (ABC)"},
      {442, 430, " (abc)"},
      {443, 431, " (ABC)"},
      {444, 432, " (abc)"},
      {445, 435, " (aBc)"},
      {512, 414, " (0-9)"},
      {513, 468, " (A-Z)"},
      {514, 469, " (a-z)"},
      {515, 470, " (\u00C4\u00C1\u00C5...)"},
      {516, 471, " (\u00E4\u00E1\u00E5...)"},
      {517, 472, " (\u0410-\u042F)"},
      {518, 473, " (\u0430-\u044F)"},
      {519, 474, " (\u0391-\u03A9)"},
      {520, 475, " (\u03B1-\u03C9)"},
      {550, 549, "..."},
  };
  for (const TSuffix& s : kSuffixes) SprResSet(s.Target, SprRes(s.Source) + s.Suffix);

  // A native language name with that language's name in the interface
  // language, or the native name alone where both are the same.
  struct TNamePair {
    int32_t Target, Native, Local;
  };
  static const TNamePair kNames[] = {
      {956, 950, 487}, {957, 951, 479}, {958, 952, 486},
      {959, 953, 489}, {960, 954, 488}, {961, 955, 490},
  };
  for (const TNamePair& p : kNames) {
    const std::string& native = SprRes(p.Native);
    const std::string& local = SprRes(p.Local);
    SprResSet(p.Target, native == local ? native : native + " (" + local + ")");
  }
}

void SprSetLanguage(SprLanguageId ALanguage) {
  SprResSetLength(SprResLibraryCount);
  gCurrentLanguage = ALanguage;
  SprResFillCommon();
  SprResFillEN();
  // The language's own fill, by language number 1 to 16; 0 and every other
  // number keep the English base.
  using TFill = void (*)();
  static constexpr TFill kFills[] = {SprResFillDE, SprResFillDA, SprResFillPTBR, SprResFillES,
                                     SprResFillZHSIMP, SprResFillFR, SprResFillRU, SprResFillNL,
                                     SprResFillIT, SprResFillJA, SprResFillSR, SprResFillPL,
                                     SprResFillAR, SprResFillKO, SprResFillBG, SprResFillHU};
  if (ALanguage >= 1 && ALanguage <= 16) kFills[ALanguage - 1]();
  SprResFillDerived();
  if (SprLanguageChangeHook) SprLanguageChangeHook(ALanguage);
}
