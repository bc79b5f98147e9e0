#include "QNKDocINI.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "QNKBasic.h"
#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"

namespace {

constexpr size_t kIndexThreshold = 12;  // sections up to this size are scanned

bool IsLineBreakLetter(char c) { return c == 'r' || c == 'n'; }

bool HasBackslashLetter(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '\\' && IsLineBreakLetter(s[i + 1])) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// TDocINISection

int32_t TDocINISection::FindKey(const std::string& AKey) const {
  if (Entries.size() <= kIndexThreshold) {
    for (size_t i = 0; i < Entries.size(); ++i)
      if (Entries[i].Key == AKey) return static_cast<int32_t>(i);
    return -1;
  }
  if (!FKeyIndexValid) {
    FKeyIndex.clear();
    FKeyIndex.reserve(Entries.size());
    for (size_t i = 0; i < Entries.size(); ++i) FKeyIndex.emplace(Entries[i].Key, static_cast<int32_t>(i));
    FKeyIndexValid = true;
  }
  auto it = FKeyIndex.find(AKey);
  return it == FKeyIndex.end() ? -1 : it->second;
}

void TDocINISection::Appended() {
  if (FKeyIndexValid) FKeyIndex.emplace(Entries.back().Key, static_cast<int32_t>(Entries.size()) - 1);
}

// ---------------------------------------------------------------------------
// Escaping

bool TDocINI::NeedsEscaping(const std::string& AValue) {
  if (AValue.empty()) return false;
  if (AValue.find_first_of("\r\n") != std::string::npos) return true;
  return HasBackslashLetter(AValue);
}

// A value is stored in the file's long-standing form: every backslash + "r"
// or "n" gets one more backslash in front, CR becomes "\r" and LF "\n". In
// that form a run of k backslashes before a letter is stored as k + 1
// backslashes, and a line break is a single backslash + letter, so a reader
// takes a run of one as the line break and drops one backslash from a longer
// run.
//
// One value cannot be stored in that form: a backslash directly before a line
// break (a LaTeX line ending in "\\", a folder list whose lines end in "\")
// came back as backslash + the letter "n", the break lost. Such a value is
// stored with one blank put between its backslashes and the break, and the
// reader takes that blank out again: "a\" + LF is stored as "a\ \n". Any
// backslash + blanks before a line break gets the one blank more, so values
// that really hold blanks there come back as they were. Every other value,
// and every run of backslashes before "r" or "n" ("\\nas\share" is stored as
// "\\\nas\share"), keeps the long-standing form, so files of either side read
// the same on the other; the only stored text read differently is a
// backslash and blanks before an escaped line break, which loses one blank.
namespace {

// True when the line break at AValue[APos] follows a backslash and nothing but
// blanks.
bool BreakFollowsBackslash(const std::string& AValue, size_t APos) {
  size_t p = APos;
  while (p > 0 && AValue[p - 1] == ' ') --p;
  return p > 0 && AValue[p - 1] == '\\';
}

}  // namespace

std::string TDocINI::EscapeValue(const std::string& AValue) {
  if (!NeedsEscaping(AValue)) return AValue;
  std::string out;
  out.reserve(AValue.size() + AValue.size() / 8 + 4);
  for (size_t i = 0; i < AValue.size(); ++i) {
    const char c = AValue[i];
    if (c == '\r' || c == '\n') {
      if (BreakFollowsBackslash(AValue, i)) out.push_back(' ');
      out += c == '\r' ? "\\r" : "\\n";
    } else if (c == '\\' && i + 1 < AValue.size() && IsLineBreakLetter(AValue[i + 1])) {
      out += "\\\\";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string TDocINI::UnescapeValue(const std::string& AStored) {
  if (AStored.empty() || !HasBackslashLetter(AStored)) return AStored;
  std::string out;
  out.reserve(AStored.size());
  size_t i = 0;
  const size_t n = AStored.size();
  while (i < n) {
    size_t run = 0;
    while (i + run < n && AStored[i + run] == '\\') ++run;
    const size_t next = i + run;
    if (next < n && run > 0 && IsLineBreakLetter(AStored[next])) {
      if (run == 1) {
        // The blank the writer put between backslashes and a break.
        if (!out.empty() && out.back() == ' ' && BreakFollowsBackslash(out, out.size())) out.pop_back();
        out.push_back(AStored[next] == 'r' ? '\r' : '\n');
      } else {
        out.append(run - 1, '\\');
        out.push_back(AStored[next]);
      }
    } else {
      out.append(run, '\\');
      if (next < n) out.push_back(AStored[next]);
    }
    i = next + 1;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Life cycle

TDocINI::TDocINI() {
  // Kept lines are stored sparsely: a missing cell reads as empty.
  FOtherLines.ExpandLinesToSameLength = false;
}

TDocINI::~TDocINI() {
  FSections.clear();
  FSectionGroups.clear();
}

std::unique_ptr<TDocINI> TDocINI::CreateFromFile(const std::string& AFileName) {
  auto doc = std::make_unique<TDocINI>();
  if (!doc->LoadFromFile(AFileName)) {
    // A failed load leaves an empty document.
    doc = std::make_unique<TDocINI>();
  }
  return doc;
}

// ---------------------------------------------------------------------------
// Sections

int32_t TDocINI::IndexOfSection(const std::string& AName) const {
  auto it = FSectionIndex.find(AName);
  return it == FSectionIndex.end() || it->second.empty() ? -1 : it->second.front();
}

int32_t TDocINI::AppendSection(const std::string& AName) {
  const int32_t idx = static_cast<int32_t>(FSections.size());
  FSections.push_back(TDocINISection{});
  FSections.back().Name = AName;
  FSectionIndex[AName].push_back(idx);
  return idx;
}

void TDocINI::AddSection(const std::string& AName, bool AAlwaysNew) {
  if (!AAlwaysNew && IndexOfSection(AName) >= 0) return;
  AppendSection(AName);
  const size_t bar = AName.find('|');
  if (bar != std::string::npos) AddToSectionGroup(AName.substr(0, bar), AName.substr(bar + 1));
}

void TDocINI::AddToSectionGroup(const std::string& AGroupName, const std::string& ARest) {
  int32_t g = IndexOfSectionGroup(AGroupName);
  if (g < 0) {
    FSectionGroups.push_back(TDocINISectionGroup{AGroupName, {}});
    g = static_cast<int32_t>(FSectionGroups.size()) - 1;
  }
  const int32_t s = IndexOfSection(AGroupName + "|" + ARest);
  auto& idx = FSectionGroups[g].SectionIndexes;
  for (int32_t x : idx)
    if (x == s) return;
  idx.push_back(s);
}

int32_t TDocINI::IndexOfSectionGroup(const std::string& AName) const {
  for (size_t i = 0; i < FSectionGroups.size(); ++i)
    if (FSectionGroups[i].Name == AName) return static_cast<int32_t>(i);
  return -1;
}

int32_t TDocINI::SetSectionEntries(const std::string& AName, std::vector<TDocINIEntry>&& AEntries, bool AAlwaysNew) {
  int32_t idx;
  if (AAlwaysNew) {
    AddSection(AName, true);
    idx = static_cast<int32_t>(FSections.size()) - 1;
  } else {
    idx = IndexOfSection(AName);
    if (idx < 0) {
      AddSection(AName, false);
      idx = static_cast<int32_t>(FSections.size()) - 1;
    }
  }
  FSections[idx].Entries = std::move(AEntries);
  FSections[idx].Changed();
  return idx;
}

int32_t TDocINI::SetSectionFromList(const std::string& AName, const TKeyValueArrayObj& AList, bool AAlwaysNew) {
  std::vector<TDocINIEntry> entries;
  entries.reserve(AList.Items.size());
  for (const auto& it : AList.Items) entries.push_back(TDocINIEntry{it.Key, it.Value});
  return SetSectionEntries(AName, std::move(entries), AAlwaysNew);
}

int32_t TDocINI::IndexOfKey(const std::string& ASection, const std::string& AKey) const {
  const int32_t s = IndexOfSection(ASection);
  if (s < 0) return -1;
  return FSections[s].FindKey(AKey);
}

// ---------------------------------------------------------------------------
// Writing

void TDocINI::WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue) {
  int32_t s = IndexOfSection(ASection);
  if (s < 0) {
    AddSection(ASection, false);
    s = IndexOfSection(ASection);
  }
  TDocINISection& sec = FSections[s];
  const int32_t e = sec.FindKey(AKey);
  if (e >= 0) {
    sec.Entries[e].Value = EscapeValue(AValue);
  } else {
    sec.Entries.push_back(TDocINIEntry{AKey, EscapeValue(AValue)});
    sec.Appended();
  }
}

void TDocINI::WriteBool(const std::string& ASection, const std::string& AKey, bool AValue) {
  WriteString(ASection, AKey, AValue ? "1" : "0");
}

void TDocINI::WriteInteger(const std::string& ASection, const std::string& AKey, int32_t AValue) {
  WriteString(ASection, AKey, std::to_string(AValue));
}

void TDocINI::WriteStringArray2D(const std::string& ASection, const std::string& AKeyPrefix,
                                 const TStrArray2D& AValues) {
  DeleteKeysStartingWith(ASection, AKeyPrefix + "|");
  for (size_t r = 0; r < AValues.size(); ++r)
    for (size_t c = 0; c < AValues[r].size(); ++c)
      WriteString(ASection, AKeyPrefix + "|" + std::to_string(r) + "|" + std::to_string(c), AValues[r][c]);
}

// ---------------------------------------------------------------------------
// Reading

const TDocINIEntry* TDocINI::FindFirst(const std::string& ASection, const std::string& AKey) const {
  auto it = FSectionIndex.find(ASection);
  if (it == FSectionIndex.end()) return nullptr;
  for (int32_t s : it->second) {
    const int32_t e = FSections[s].FindKey(AKey);
    if (e >= 0) return &FSections[s].Entries[e];
  }
  return nullptr;
}

bool TDocINI::TryReadString(const std::string& ASection, const std::string& AKey, std::string& AValue) const {
  const TDocINIEntry* e = FindFirst(ASection, AKey);
  if (!e) {
    AValue.clear();
    return false;
  }
  AValue = UnescapeValue(e->Value);
  return true;
}

std::string TDocINI::ReadString(const std::string& ASection, const std::string& AKey,
                                const std::string& ADefault) const {
  const TDocINIEntry* e = FindFirst(ASection, AKey);
  return e ? UnescapeValue(e->Value) : ADefault;
}

bool TDocINI::ReadBool(const std::string& ASection, const std::string& AKey, bool ADefault) const {
  auto it = FSectionIndex.find(ASection);
  if (it == FSectionIndex.end()) return ADefault;
  for (auto s = it->second.rbegin(); s != it->second.rend(); ++s) {
    const int32_t e = FSections[*s].FindKey(AKey);
    if (e < 0) continue;
    const std::string& v = FSections[*s].Entries[e].Value;
    if (v == "1") return true;
    if (v == "0") return false;
    return ADefault;
  }
  return ADefault;
}

bool TDocINI::TryReadBool(const std::string& ASection, const std::string& AKey, bool& AValue) const {
  std::string v;
  if (!TryReadString(ASection, AKey, v)) {
    AValue = false;
    return false;
  }
  AValue = v == "1";
  return true;
}

bool TDocINI::TryReadInteger(const std::string& ASection, const std::string& AKey, int32_t& AValue) const {
  std::string v;
  int32_t x = 0;
  if (TryReadString(ASection, AKey, v) && !v.empty() && TryStrToInt(v, x)) {
    AValue = x;
    return true;
  }
  AValue = 0;
  return false;
}

void TDocINI::ReadStringArray2D(TStrArray2D& AValues, const std::string& ASection,
                                const std::string& AKeyPrefix) const {
  for (size_t r = 0;; ++r) {
    TStrArray row;
    for (size_t c = 0;; ++c) {
      const std::string v =
          ReadString(ASection, AKeyPrefix + "|" + std::to_string(r) + "|" + std::to_string(c), NotGivenStr());
      if (IsNotGiven(v)) break;
      row.push_back(v);
    }
    if (row.empty()) break;
    AValues.push_back(std::move(row));
  }
}

bool TDocINI::TryReadStringArray2D(const std::string& ASection, const std::string& AKeyPrefix,
                                   TStrArray2D& AValues) const {
  AValues.clear();
  ReadStringArray2D(AValues, ASection, AKeyPrefix);
  return !AValues.empty();
}

// ---------------------------------------------------------------------------
// Deleting

void TDocINI::DeleteEntryAt(int32_t ASectionIndex, int32_t AEntryIndex) {
  auto& entries = FSections[ASectionIndex].Entries;
  entries.erase(entries.begin() + AEntryIndex);
  FSections[ASectionIndex].Changed();
  DropOtherLinesOfEntry(ASectionIndex, AEntryIndex);
}

// The kept lines after each entry stand in the cell of that entry; when an
// entry goes, the lines after it stay where they stood in the file (after the
// entry before it, or after the header), and the cells of the entries after
// it move down with their entries, so that every comment keeps following the
// key it followed.
void TDocINI::DropOtherLinesOfEntry(int32_t ASectionIndex, int32_t AEntryIndex) {
  auto& L = FOtherLines.Lines;
  const size_t r = static_cast<size_t>(ASectionIndex) + 1, c = static_cast<size_t>(AEntryIndex) + 1;
  if (r >= L.size() || c >= L[r].size()) return;
  auto& row = L[r];
  if (!row[c].empty()) {
    std::string& before = row[c - 1];
    if (!before.empty()) before += '\n';
    before += row[c];
  }
  row.erase(row.begin() + static_cast<std::ptrdiff_t>(c));
}

void TDocINI::RenumberListKeys(int32_t ASectionIndex) {
  if (ASectionIndex < 0 || ASectionIndex >= static_cast<int32_t>(FSections.size())) return;
  // Keys of the form prefix|index become contiguous lists again. Keys with
  // more than one "|" are cells of two-dimensional arrays and keep their
  // names.
  std::unordered_map<std::string, int32_t> counters;
  bool changed = false;
  for (auto& e : FSections[ASectionIndex].Entries) {
    const size_t bar = e.Key.find('|');
    if (bar == std::string::npos || e.Key.find('|', bar + 1) != std::string::npos) continue;
    std::string prefix = e.Key.substr(0, bar);
    int32_t& n = counters[prefix];
    std::string key = prefix + "|" + std::to_string(n++);
    if (key != e.Key) {
      e.Key = std::move(key);
      changed = true;
    }
  }
  if (changed) FSections[ASectionIndex].Changed();
}

bool TDocINI::DeleteKey(const std::string& ASection, const std::string& AKey) {
  const int32_t s = IndexOfSection(ASection);
  if (s < 0) return false;
  const int32_t e = FSections[s].FindKey(AKey);
  if (e < 0) return false;
  DeleteEntryAt(s, e);
  if (AKey.find('|') != std::string::npos) RenumberListKeys(s);
  return true;
}

bool TDocINI::DeleteKeysStartingWith(const std::string& ASection, const std::string& APrefix) {
  const int32_t s = IndexOfSection(ASection);
  if (s < 0) return false;
  auto starts = [&](const std::string& k) { return k.compare(0, APrefix.size(), APrefix) == 0; };
  auto& entries = FSections[s].Entries;
  if (!APrefix.empty() && APrefix.back() == '|') {
    // Renumbering never moves a key into or out of such a prefix, so all
    // matching entries go in one pass and the lists are renumbered once.
    size_t w = 0;
    bool any = false;
    for (size_t r = 0, n = entries.size(); r < n; ++r) {
      if (starts(entries[r].Key)) {
        any = true;
        // Its kept lines join those of the entry kept before it; the lines
        // of the entries after it move with them.
        DropOtherLinesOfEntry(s, static_cast<int32_t>(w));
        continue;
      }
      if (w != r) entries[w] = std::move(entries[r]);
      ++w;
    }
    if (any) {
      entries.resize(w);
      FSections[s].Changed();
      RenumberListKeys(s);
    }
    return true;
  }
  for (int32_t i = static_cast<int32_t>(entries.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int32_t>(entries.size())) continue;
    if (starts(entries[i].Key)) {
      const std::string key = entries[i].Key;
      DeleteKey(ASection, key);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Saving

void TDocINI::SaveToString(std::string& AText) const {
  AText.clear();
  size_t total = 0;
  for (const auto& sec : FSections) {
    total += sec.Name.size() + 3;
    for (const auto& e : sec.Entries) total += e.Key.size() + e.Value.size() + 2;
  }
  AText.reserve(total);
  const bool withLines = FKeepOtherLines && FOtherLines.CountFilledCells() > 0;
  auto cell = [this](size_t r, size_t c) -> const std::string* {
    const auto& L = FOtherLines.Lines;
    if (r >= L.size() || c >= L[r].size() || L[r][c].empty()) return nullptr;
    return &L[r][c];
  };
  if (withLines) {
    if (const std::string* p = cell(0, 0)) {
      AText += *p;
      AText += '\n';
    }
  }
  for (size_t i = 0; i < FSections.size(); ++i) {
    const auto& sec = FSections[i];
    AText += '[';
    AText += sec.Name;
    AText += "]\n";
    if (withLines)
      if (const std::string* p = cell(i + 1, 0)) {
        AText += *p;
        AText += '\n';
      }
    for (size_t j = 0; j < sec.Entries.size(); ++j) {
      AText += sec.Entries[j].Key;
      AText += '=';
      AText += sec.Entries[j].Value;
      AText += '\n';
      if (withLines)
        if (const std::string* p = cell(i + 1, j + 1)) {
          AText += *p;
          AText += '\n';
        }
    }
  }
}

bool TDocINI::SaveToFile(const std::string& AFileName) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const size_t sep = AFileName.find_last_of('/');
  if (sep != std::string::npos && sep > 0) {
    const std::string folder = AFileName.substr(0, sep);
    if (!fs::is_directory(folder, ec)) {
      fs::create_directories(folder, ec);
      if (!fs::is_directory(folder, ec)) return false;
    }
  }
  std::string text;
  SaveToString(text);
  const bool written = SaveTextFile(text, AFileName, 65001, false, false, NotGivenStr());
  return written && fs::is_regular_file(AFileName, ec);
}

// ---------------------------------------------------------------------------
// Loading

bool TDocINI::LoadFromString(const std::string& AText) {
  if (AText.empty()) return false;
  const bool appendMode = FSections.empty();
  TStrArray lines;
  ExplodeByDetectedLineBreak(lines, AText);

  std::string curName;
  std::vector<TDocINIEntry> list;
  int32_t sectionPos = -1;
  int32_t entryPos = -1;
  bool headerSeen = false;
  bool storedAny = false;

  for (auto& line : lines) {
    if (line.size() < 2) continue;
    size_t b = 0, e = line.size();
    while (b < e && static_cast<unsigned char>(line[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(line[e - 1]) <= 32) --e;
    if (b == e) continue;
    const size_t tlen = e - b;
    if (line[b] == '[' && tlen > 2 && line[e - 1] == ']' && line.find(']', b) == e - 1) {
      if (!list.empty()) {
        const int32_t idx = SetSectionEntries(curName, std::move(list), appendMode);
        list = {};
        sectionPos = idx + 1;
        entryPos = -1;
        storedAny = true;
      } else if (!storedAny) {
        sectionPos = 0;
      }
      curName.assign(line, b + 1, tlen - 2);
      headerSeen = true;
      continue;
    }
    const size_t eq = line.find('=');
    if (eq != std::string::npos && eq >= 1 && headerSeen && line[0] != FCommentChar) {
      list.push_back(TDocINIEntry{line.substr(0, eq), line.substr(eq + 1)});
      entryPos = static_cast<int32_t>(list.size()) - 1;
      continue;
    }
    if (FKeepOtherLines) {
      const int32_t row = sectionPos + 1, col = entryPos + 1;
      FOtherLines.EnsureCell(row, col);
      std::string& c = FOtherLines.Lines[row][col];
      if (c.empty())
        c = std::move(line);
      else {
        c += '\n';
        c += line;
      }
    }
  }
  if (!list.empty()) SetSectionEntries(curName, std::move(list), appendMode);
  return true;
}

namespace {

// The bytes of a file that is no regular file, read to its end; false when
// there are more than TDocINI::MaxFileBytes. An error of opening or reading
// raises EFOpenError or EStreamError with the system's reason, as the text
// loader does.
// The file is opened without waiting: a pipe that no program writes to is
// empty at once (a blocking open waited for a writer that might never come,
// and held the caller with it). Once the first read finds a writer there
// (nothing to read yet, but no end either), the reads wait for its data up
// to its end.
bool ReadSpecialFile(const std::string& AFileName, std::string& ABytes) {
  ABytes.clear();
  const int fd = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw EFOpenError("Unable to open file \"" + AFileName + "\": " + std::strerror(errno));
  bool tooLarge = false;
  const int err = ReadToEnd(fd, [&](const char* ABytesRead, size_t ACount) {
    if (static_cast<int64_t>(ABytes.size() + ACount) > TDocINI::MaxFileBytes) {
      tooLarge = true;
      return false;
    }
    ABytes.append(ABytesRead, ACount);
    return true;
  });
  ::close(fd);
  if (err != 0) throw EStreamError("Read error in file \"" + AFileName + "\": " + std::strerror(err));
  return !tooLarge;
}

}  // namespace

bool TDocINI::LoadFromFile(const std::string& AFileName) {
  FLoadError.clear();
  std::error_code ec;
  const auto status = std::filesystem::status(AFileName, ec);
  if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
    FLoadError = "The file does not exist: " + AFileName;
    return false;
  }
  // Any file that exists is read: a pipe or a device too, to its end (a
  // writer that never closes holds the load, as it would hold any reader).
  // They used to be refused as files that do not exist. The text loader
  // takes regular files only, so their bytes are read here.
  if (!std::filesystem::is_regular_file(status)) {
    std::string bytes;
    if (!ReadSpecialFile(AFileName, bytes)) {
      FLoadError = "The file is larger than 256 MiB: " + AFileName;
      return false;
    }
    const std::string text = TextBytesToUTF8(bytes, 65001);
    if (text.empty()) {
      FLoadError = "The file is empty: " + AFileName;
      return false;
    }
    return LoadFromString(text);
  }
  // A file over the limit is refused as a whole: reading its first 256 MiB
  // and reporting success would hand the caller a settings document with
  // its later sections and keys silently missing.
  auto tooLarge = [&]() {
    const auto size = std::filesystem::file_size(AFileName, ec);
    if (ec || size <= static_cast<uintmax_t>(MaxFileBytes)) return false;
    FLoadError = "The file is larger than 256 MiB (" + std::to_string(size) + " bytes): " + AFileName;
    return true;
  };
  if (tooLarge()) return false;
  std::string text;
  LoadTextFileInCodePage(text, AFileName, 65001, 0, MaxFileBytes);
  if (tooLarge()) return false;  // it grew while it was read
  if (text.empty()) {
    FLoadError = "The file is empty: " + AFileName;
    return false;
  }
  return LoadFromString(text);
}
