// Container objects: the counted string list with its hash index, string,
// integer and 2-D string lists, the key/value list and the key-to-strings map,
// and the MurmurHash2 function that the hash indices use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QNKTypes.h"

// 32-bit MurmurHash2 (multiplier 0x5BD1E995, shift 24) of the bytes of AText
// with the fixed seed 0x9747B28C.
uint32_t MurmurHash2(std::string_view AText);
// The same with another seed.
uint32_t MurmurHash2Seeded(std::string_view AText, uint32_t ASeed);

// ---------------------------------------------------------------------------
// A fixed number of buckets, each a chain of (key, item index) entries in
// insertion order. The table never grows or rehashes.
class TArrayObjHashTable {
 public:
  struct TEntry {
    std::string Key;
    int32_t Index = 0;
    uint32_t Hash = 0;  // MurmurHash2 of Key, kept to skip most key comparisons
  };
  using TBucket = std::vector<TEntry>;

  // AHashSize must be positive; a smaller value is raised to 1.
  explicit TArrayObjHashTable(int32_t AHashSize);
  ~TArrayObjHashTable();

  // Registers AKey with AIndex; an entry holding AKey already gets AIndex.
  void Add(const std::string& AKey, int32_t AIndex);
  // The index of AKey, ADefault when it is not registered.
  int32_t Lookup(std::string_view AKey, int32_t ADefault) const;
  // Empties every bucket; the bucket count stays.
  void Clear();

  // The same with a hash computed by the caller (MurmurHash2 of the key).
  void AddHashed(const std::string& AKey, uint32_t AHash, int32_t AIndex);
  int32_t LookupHashed(std::string_view AKey, uint32_t AHash, int32_t ADefault) const;

  int32_t HashSize() const { return FHashSize; }
  const std::vector<TBucket>& Buckets() const { return FBuckets; }

 private:
  friend class TIntStrArrayObj;
  // Appends an entry for a key the table does not hold (no search).
  void AppendHashed(const std::string& AKey, uint32_t AHash, int32_t AIndex) {
    FBuckets[BucketOf(AHash)].push_back(TEntry{AKey, AIndex, AHash});
  }
  size_t BucketOf(uint32_t AHash) const { return AHash % static_cast<uint32_t>(FHashSize); }
  int32_t FHashSize;
  std::vector<TBucket> FBuckets;
};

// ---------------------------------------------------------------------------
// The pattern tests of the counted list's filters: the 1-based byte position
// of the first match of APattern in AText (0 for none), and whether a match
// ends at the end of AText. By default the one-call regular-expression
// functions; SetIntStrPatternMatcher exchanges them (nullptr members restore
// the defaults). Without ACaseSensitive the pattern is matched as written
// without regard to case (Unicode case folding).
struct TIntStrPatternMatcher {
  int32_t (*Pos)(const std::string& AText, const std::string& APattern, bool ACaseSensitive) = nullptr;
  bool (*MatchEndsText)(const std::string& AText, const std::string& APattern, bool ACaseSensitive) = nullptr;
};
void SetIntStrPatternMatcher(const TIntStrPatternMatcher& AMatcher);
TIntStrPatternMatcher GetIntStrPatternMatcher();

class TStrArrayObj;

// ---------------------------------------------------------------------------
// A list of (count, string) items, optionally indexed by a hash table so that
// counting a long text finds each string without a linear search.
//
// Items is public for reading. Code that changes a string or the length of
// Items directly must call RebuildIndex before the next lookup.
class TIntStrArrayObj {
 public:
  TIntStrArrayObj();
  // A list with an index of AHashSize buckets; no index for AHashSize <= 0.
  explicit TIntStrArrayObj(int32_t AHashSize);
  static std::unique_ptr<TIntStrArrayObj> Create() { return std::make_unique<TIntStrArrayObj>(); }
  static std::unique_ptr<TIntStrArrayObj> CreateWithHash(int32_t AHashSize) {
    return std::make_unique<TIntStrArrayObj>(AHashSize);
  }
  ~TIntStrArrayObj();
  TIntStrArrayObj(const TIntStrArrayObj&) = delete;
  TIntStrArrayObj& operator=(const TIntStrArrayObj&) = delete;
  TIntStrArrayObj(TIntStrArrayObj&&) noexcept = default;
  TIntStrArrayObj& operator=(TIntStrArrayObj&&) noexcept = default;

  TIntStrArray Items;

  bool UseHashTable() const { return FHashSize > 0; }
  // The list's bucket index of the size given at construction (null without
  // an index): one table for the list's life, kept up to date by every
  // change of the list from the first call on, so a caller may keep it and
  // look up in it later. (The list finds its own strings through a faster
  // slot table beside it.)
  TArrayObjHashTable* HashTable();

  int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
  int32_t Count() const { return GetCount(); }
  int32_t GetInt(int32_t AIndex) const;
  std::string GetStr(int32_t AIndex) const;
  std::string GetIntAsStr(int32_t AIndex) const;
  int32_t GetIntByStr(const std::string& AStr, int32_t ADefault);
  // Sum of all counts, in 64 bits so that the total of a large text stays
  // right (the counts themselves are 32-bit).
  int64_t GetSum() const;
  int32_t IndexOfStr(const std::string& AStr);

  int32_t Add(int32_t AInt, const std::string& AStr);
  void AddStrArrayObj(int32_t AInt, const TStrArrayObj& AStrs);
  void AddIfNew(int32_t AInt, const std::string& AStr);
  void AddStrArrayObjIfNew(int32_t AInt, const TStrArrayObj& AStrs);
  // The counting step: adds AStr with ADelta, or adds ADelta to its count.
  void AddOrInc(const std::string& AStr, int32_t ADelta);
  void IncInt(int32_t AIndex, int32_t ADelta);
  void MergeAdd(const TIntStrArrayObj& AOther);
  void Clear();
  void Insert(int32_t AIndex, int32_t AInt, const std::string& AStr);
  void Delete(int32_t AIndex);
  void Exchange(int32_t AIndex1, int32_t AIndex2);

  void DeleteIntBelow(int32_t AMin);
  void DeleteShorterThan(int32_t AMinChars);
  void KeepStartingWith(const std::string& APrefix, bool ACaseSensitive, bool ARegEx);
  void KeepEndingWith(const std::string& ASuffix, bool ACaseSensitive, bool ARegEx);
  void KeepContaining(const std::string& AText, bool ACaseSensitive, bool ARegEx);

  void SortByIntAsc();
  void SortByIntDesc();
  void SortByStrAsc();
  void SortByStrDesc();

  // Registers every item anew (the last item wins for a repeated string).
  void RebuildIndex();

 private:
  enum class TFilterKind { Start, End, Contain };
  void Filter(TFilterKind AKind, const std::string& AText, bool ACaseSensitive, bool ARegEx);
  void EnsureIndex();
  int32_t FindHashed(const std::string& AStr, uint32_t AHash);
  void SortByInt(bool AAscending);
  void SortByStr(bool AAscending);

  // True when no item held the string before.
  bool IndexInsert(uint32_t AHash, int32_t AIndex);
  void IndexGrow(size_t ACapacity);
  // Items moved or were removed: the slot table is rebuilt before the next
  // lookup, or at once (with the bucket index) when the bucket index was
  // handed out.
  void IndexMoved();
  // Fills the bucket index from the items (the last of equal strings wins).
  void RefillHashTable();

  // The index: open addressing with linear probing over a power-of-two number
  // of slots, each (hash << 32) | (item index + 1), 0 for empty. It refers to
  // the items' own strings (each string is stored once) and doubles before it
  // is half full, so probes stay short however many distinct strings come.
  // Its starting size follows the bucket count given at construction.
  int32_t FHashSize = 0;
  std::vector<uint64_t> FSlots;
  size_t FSlotsUsed = 0;
  std::unique_ptr<TArrayObjHashTable> FHashTable;  // the bucket index, from the first HashTable() on
  bool FIndexStale = false;   // items moved or removed since the index was built
  size_t FIndexedCount = 0;   // Items.size() as the index knows it
};

// ---------------------------------------------------------------------------
class TStrArrayObj {
 public:
  TStrArrayObj() = default;
  ~TStrArrayObj() = default;

  TStrArray Items;

  int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
  int32_t Count() const { return GetCount(); }
  // One item per character of AText; a combining mark joins the item before
  // it (also an item that was in the list before the call).
  void AddCharacters(const std::string& AText);
  int32_t IndexOf(const std::string& AText, bool AIgnoreCase) const;
};

class TIntArrayObj {
 public:
  TIntArrayObj() = default;
  ~TIntArrayObj() = default;

  TIntArray Items;

  int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
  int32_t Count() const { return GetCount(); }
  // Sum of all items, in 64 bits: a 32-bit sum would wrap around and give a
  // wrong (even negative) total for large counts.
  int64_t GetSum() const;
  int64_t Sum() const { return GetSum(); }
  // Keeps the largest value given for a position; a stored 0 counts as unset.
  void SetMax(int32_t AIndex, int32_t AValue);
};

class TStrArray2DObj {
 public:
  TStrArray2DObj() = default;
  ~TStrArray2DObj() { Clear(); }

  TStrArray2D Lines;
  bool ExpandLinesToSameLength = true;

  void Clear();
  void EnsureCell(int32_t ARow, int32_t ACol);
  int32_t GetLineCount() const { return static_cast<int32_t>(Lines.size()); }
  int32_t LineCount() const { return GetLineCount(); }
  int32_t CountFilledCells() const;
};

// ---------------------------------------------------------------------------
struct TKeyValueArrayObjItem {
  std::string Key;
  std::string Value;
  bool operator==(const TKeyValueArrayObjItem&) const = default;
};
using TKeyValueArrayObjItems = std::vector<TKeyValueArrayObjItem>;

// Ordered key/value pairs, keys may repeat, lookups are linear from the first
// pair.
class TKeyValueArrayObj {
 public:
  TKeyValueArrayObj() = default;
  ~TKeyValueArrayObj() = default;

  TKeyValueArrayObjItems Items;

  int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
  int32_t Count() const { return GetCount(); }
  int32_t Add(const std::string& AKey, const std::string& AValue);
  int32_t AddInt(const std::string& AKey, int32_t AValue);
  void AddAll(const TKeyValueArrayObj& AOther);
  int32_t AddOrSet(const std::string& AKey, const std::string& AValue);
  int32_t AddOrSetIgnoreCase(const std::string& AKey, const std::string& AValue);
  int32_t AddOrAppend(const std::string& AKey, const std::string& AValue);
  int32_t SetValue(const std::string& AKey, const std::string& AValue);
  std::string GetKeyAt(int32_t AIndex) const;
  std::string GetValueAt(int32_t AIndex) const;
  std::string GetValue(const std::string& AKey, const std::string& ADefault) const;
  bool TryGetValue(const std::string& AKey, std::string& AValue, const std::string& ADefault) const;
  bool TryGetValueIgnoreCase(const std::string& AKey, std::string& AValue, const std::string& ADefault) const;
  std::string GetKeyOfValue(const std::string& AValue, const std::string& ADefault) const;
  int32_t IndexOfKey(const std::string& AKey) const;
  int32_t IndexOfKeyIgnoreCase(const std::string& AKey) const;
  bool HasKey(const std::string& AKey) const;
  bool HasKeyValue(const std::string& AKey, const std::string& AValue) const;
  // Appends the pairs of a mark-up attribute text (name="value" name='value').
  void AddFromAttributeStr(const std::string& AText);
  // The pairs as name="value", separated by one blank; nothing is escaped.
  std::string ToAttributeStr() const;
};

struct TKeyStrArrayItem {
  std::string Key;
  TStrArray Values;
};

// A map from unique keys (kept in the order of their first appearance) to
// lists of strings.
class TKeyStrArrayArrayObj {
 public:
  TKeyStrArrayArrayObj() = default;
  ~TKeyStrArrayArrayObj() = default;

  std::vector<TKeyStrArrayItem> Items;

  void Clear() { Items.clear(); }
  int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
  int32_t Count() const { return GetCount(); }
  int32_t IndexOfKey(const std::string& AKey) const;
  int32_t AddKey(const std::string& AKey);
  int32_t AddValues(const std::string& AKey, const TStrArray& AValues);
  int32_t GetValueCount(int32_t AIndex) const;
  // "" when an index lies out of range.
  std::string GetValue(int32_t AIndex, int32_t AValueIndex) const;
};
