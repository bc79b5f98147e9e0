// The in-memory INI document through which every settings file is read and
// written.
//
// A document keeps its sections in order, the entries of a section in order,
// and (unless switched off) the lines of a loaded file that are neither
// headers nor entries, so that a loaded file is written back with those lines
// in place. Names and keys compare byte for byte. Several sections may share
// a name and several entries of a section a key (only loading, or AddSection
// with AAlwaysNew, makes them); lookups take the first.
//
// Values are held escaped. A value that holds CR, LF, or a backslash followed
// by "r" or "n" is escaped on writing: the backslash of every "\r"/"\n" pair
// is doubled, CR becomes "\r" and LF "\n"; reading undoes it (a run of one
// backslash before "r"/"n" is a line break, a longer run loses one
// backslash). A backslash directly before a line break, which that form
// cannot tell from backslash + letter, is kept apart from the break by one
// blank that reading takes out again (see EscapeValue).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "QNKArrayObjects.h"
#include "QNKTypes.h"

struct TDocINIEntry {
  std::string Key;
  std::string Value;  // escaped form, as it stands in the file
};

class TDocINISection {
 public:
  std::string Name;
  std::vector<TDocINIEntry> Entries;

 private:
  friend class TDocINI;
  // Key -> index of its first entry; built on demand for larger sections.
  mutable std::unordered_map<std::string, int32_t> FKeyIndex;
  mutable bool FKeyIndexValid = false;
  int32_t FindKey(const std::string& AKey) const;
  void Appended();
  void Changed() {
    FKeyIndexValid = false;
    FKeyIndex.clear();
  }
};

struct TDocINISectionGroup {
  std::string Name;
  TIntArray SectionIndexes;
};

class TDocINI {
 public:
  TDocINI();
  virtual ~TDocINI();
  TDocINI(const TDocINI&) = delete;
  TDocINI& operator=(const TDocINI&) = delete;

  // A new document loaded from AFileName (empty when the load fails).
  static std::unique_ptr<TDocINI> CreateFromFile(const std::string& AFileName);

  void WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue);
  void WriteBool(const std::string& ASection, const std::string& AKey, bool AValue);
  void WriteInteger(const std::string& ASection, const std::string& AKey, int32_t AValue);
  // One key per cell: AKeyPrefix + "|" + row + "|" + column.
  void WriteStringArray2D(const std::string& ASection, const std::string& AKeyPrefix, const TStrArray2D& AValues);

  std::string ReadString(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const;
  bool TryReadString(const std::string& ASection, const std::string& AKey, std::string& AValue) const;
  // "1" true, "0" false, anything else ADefault; taken from the last section
  // of that name that holds the key.
  bool ReadBool(const std::string& ASection, const std::string& AKey, bool ADefault) const;
  bool TryReadBool(const std::string& ASection, const std::string& AKey, bool& AValue) const;
  bool TryReadInteger(const std::string& ASection, const std::string& AKey, int32_t& AValue) const;
  bool TryReadStringArray2D(const std::string& ASection, const std::string& AKeyPrefix, TStrArray2D& AValues) const;

  bool DeleteKey(const std::string& ASection, const std::string& AKey);
  bool DeleteKeysStartingWith(const std::string& ASection, const std::string& APrefix);

  void SaveToString(std::string& AText) const;
  std::string SaveToString() const {
    std::string s;
    SaveToString(s);
    return s;
  }
  // Writes the file (UTF-8, no byte-order mark) through a temporary file
  // that replaces the target; creates missing folders. True when the write
  // succeeded and the file exists.
  bool SaveToFile(const std::string& AFileName) const;
  bool LoadFromString(const std::string& AText);
  // False when the file does not exist (or is a folder), is empty or is
  // larger than MaxFileBytes. Any other file is read, a pipe or a device too.
  // An error of opening or reading reaches the caller.
  bool LoadFromFile(const std::string& AFileName);

  // Inner operations, public for the frame and the tests.
  int32_t IndexOfSection(const std::string& AName) const;
  bool SectionExists(const std::string& AName) const { return IndexOfSection(AName) >= 0; }
  int32_t IndexOfKey(const std::string& ASection, const std::string& AKey) const;
  void AddSection(const std::string& AName, bool AAlwaysNew);
  void AddToSectionGroup(const std::string& AGroupName, const std::string& ARest);
  int32_t IndexOfSectionGroup(const std::string& AName) const;
  int32_t SetSectionFromList(const std::string& AName, const TKeyValueArrayObj& AList, bool AAlwaysNew);
  void ReadStringArray2D(TStrArray2D& AValues, const std::string& ASection, const std::string& AKeyPrefix) const;
  void RenumberListKeys(int32_t ASectionIndex);

  const std::vector<TDocINISection>& Sections() const { return FSections; }
  const std::vector<TDocINISectionGroup>& SectionGroups() const { return FSectionGroups; }
  const TStrArray2DObj& OtherLines() const { return FOtherLines; }

  // The value forms of the file (see the top of this header).
  static bool NeedsEscaping(const std::string& AValue);
  static std::string EscapeValue(const std::string& AValue);
  static std::string UnescapeValue(const std::string& AStored);

  // Largest file LoadFromFile reads; a bigger file is not loaded at all.
  static constexpr int64_t MaxFileBytes = int64_t{256} << 20;
  // Why the last LoadFromFile gave false ("" after a successful load).
  const std::string& LoadError() const { return FLoadError; }

 protected:
  std::vector<TDocINISection> FSections;
  std::vector<TDocINISectionGroup> FSectionGroups;
  bool FKeepOtherLines = true;
  TStrArray2DObj FOtherLines;
  char FCommentChar = '#';
  std::string FLoadError;

 private:
  // Section name -> indexes of all sections of that name, in order.
  std::unordered_map<std::string, TIntArray> FSectionIndex;

  int32_t AppendSection(const std::string& AName);
  int32_t SetSectionEntries(const std::string& AName, std::vector<TDocINIEntry>&& AEntries, bool AAlwaysNew);
  const TDocINIEntry* FindFirst(const std::string& ASection, const std::string& AKey) const;
  void DeleteEntryAt(int32_t ASectionIndex, int32_t AEntryIndex);
  void DropOtherLinesOfEntry(int32_t ASectionIndex, int32_t AEntryIndex);
};
