/*
 * Keeps lists in memory: numbers paired with strings, plain strings and numbers, a grid of cells,
 * keys with values and keys with lists of values. These are searched item by item, except that the
 * number-and-string list can keep an open-addressed index from a string's hash to its position.
 * Appending extends that index, while moving or removing items marks it stale, to be rebuilt
 * before it is next read. A bucket table handed out to callers mirrors the index and is refilled
 * with it. Filters compact the items in one pass and sorts move them along with keys computed
 * beforehand; both then report that positions have moved.
 */
#include "QNKArrayObjects.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "QNKBasic.h"
#include "QNKRegExprFuncs.h"
#include <unicode/uchar.h>

// ---------------------------------------------------------------------------
// MurmurHash2

uint32_t MurmurHash2Seeded(std::string_view AText, uint32_t ASeed) {
  const uint32_t m = 0x5BD1E995u;
  const int r = 24;
  const auto* data = reinterpret_cast<const unsigned char*>(AText.data());
  size_t len = AText.size();
  // The length goes into the starting state, so an empty text hashes from the seed alone.
  uint32_t h = ASeed ^ static_cast<uint32_t>(len);
  while (len >= 4) {
    // The four bytes are put together one by one, lowest first, so the hash does not depend on the
    // machine's byte order or on how the text is aligned.
    uint32_t k = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                 (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    data += 4;
    len -= 4;
  }
  // Takes the one to three bytes left after the blocks: of "abcde", "abcd" went through the loop
  // and "e" is mixed in here. The cases fall through on purpose, so that the multiplication
  // happens once; a length divisible by four skips the switch.
  switch (len) {
    case 3: h ^= static_cast<uint32_t>(data[2]) << 16; [[fallthrough]];
    case 2: h ^= static_cast<uint32_t>(data[1]) << 8; [[fallthrough]];
    case 1:
      h ^= data[0];
      h *= m;
  }
  // The closing shifts let the last bytes read also affect the low bits, which the slot index uses
  // as its starting position.
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

// Hashes are stored in slots and buckets and compared later, so whoever fills them and whoever
// looks them up must use this one seed.
uint32_t MurmurHash2(std::string_view AText) { return MurmurHash2Seeded(AText, 0x9747B28Cu); }

// ---------------------------------------------------------------------------
// TArrayObjHashTable

TArrayObjHashTable::TArrayObjHashTable(int32_t AHashSize)
    : FHashSize(AHashSize > 0 ? AHashSize : 1), FBuckets(static_cast<size_t>(FHashSize)) {}

TArrayObjHashTable::~TArrayObjHashTable() = default;

// AHash must be the MurmurHash2 of AKey, as Lookup computes it; an entry filed under another hash
// would not be found. A key already present keeps its place in the bucket and takes the new index,
// so this path leaves one entry per key.
void TArrayObjHashTable::AddHashed(const std::string& AKey, uint32_t AHash, int32_t AIndex) {
  TBucket& b = FBuckets[BucketOf(AHash)];
  for (TEntry& e : b) {
    if (e.Hash == AHash && e.Key == AKey) {
      e.Index = AIndex;
      return;
    }
  }
  b.push_back(TEntry{AKey, AIndex, AHash});
}

// Comparing the stored hashes first spares the text comparison for nearly all other keys in the
// bucket; the text still decides, since different keys can share a hash.
int32_t TArrayObjHashTable::LookupHashed(std::string_view AKey, uint32_t AHash, int32_t ADefault) const {
  const TBucket& b = FBuckets[BucketOf(AHash)];
  for (const TEntry& e : b)
    if (e.Hash == AHash && e.Key == AKey) return e.Index;
  return ADefault;
}

void TArrayObjHashTable::Add(const std::string& AKey, int32_t AIndex) { AddHashed(AKey, MurmurHash2(AKey), AIndex); }

int32_t TArrayObjHashTable::Lookup(std::string_view AKey, int32_t ADefault) const {
  return LookupHashed(AKey, MurmurHash2(AKey), ADefault);
}

void TArrayObjHashTable::Clear() {
  for (TBucket& b : FBuckets) b.clear();
}

// ---------------------------------------------------------------------------
// Pattern tests of the filters

namespace {

// The other case of a character (the patterns run where a character is one
// unit, also beyond U+FFFF): its upper case, or its lower case when it has
// none; itself when it has neither.
uint32_t InvertUnicodeCase(uint32_t AUnit) {
  const UChar32 c = static_cast<UChar32>(AUnit);
  const UChar32 upper = u_toupper(c);
  // One-to-one mapping: "a" gives "A", while "A" is its own upper case and so goes on to the lower
  // case, giving "a".
  if (upper != c) return static_cast<uint32_t>(upper);
  return static_cast<uint32_t>(u_tolower(c));
}

int32_t DefaultPatternPos(const std::string& AText, const std::string& APattern, bool ACaseSensitive) {
  return ACaseSensitive ? RegExPos(AText, APattern) : RegExPosCaseless(AText, APattern, &InvertUnicodeCase);
}
bool DefaultPatternEnds(const std::string& AText, const std::string& APattern, bool ACaseSensitive) {
  return ACaseSensitive ? RegExMatchEndsText(AText, APattern)
                        : RegExMatchEndsTextCaseless(AText, APattern, &InvertUnicodeCase);
}

// One matcher pair shared by all lists, created at the first call, so it can also be used while
// other static objects are being built.
TIntStrPatternMatcher& Matcher() {
  static TIntStrPatternMatcher m{&DefaultPatternPos, &DefaultPatternEnds};
  return m;
}

// Adds as unsigned numbers, because overflow of signed ones is undefined: 2147483647 plus 1
// becomes -2147483648.
int32_t AddWrapped(int32_t A, int32_t B) {
  return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B));
}

}  // namespace

// Each missing function falls back to its default separately, so Filter can call both without
// testing them. Passing an empty pair restores the defaults.
void SetIntStrPatternMatcher(const TIntStrPatternMatcher& AMatcher) {
  Matcher().Pos = AMatcher.Pos ? AMatcher.Pos : &DefaultPatternPos;
  Matcher().MatchEndsText = AMatcher.MatchEndsText ? AMatcher.MatchEndsText : &DefaultPatternEnds;
}

// Returns a copy, which a caller can keep and pass to SetIntStrPatternMatcher later to restore the
// present pair.
TIntStrPatternMatcher GetIntStrPatternMatcher() { return Matcher(); }

// ---------------------------------------------------------------------------
// TIntStrArrayObj

TIntStrArrayObj::TIntStrArrayObj() = default;

// A positive AHashSize turns the index on and reserves slots for that many different strings: 1000
// needs at least 2002 slots and gets 2048. It is a starting size, not a limit, as IndexInsert
// grows the slots.
TIntStrArrayObj::TIntStrArrayObj(int32_t AHashSize) {
  if (AHashSize > 0) {
    FHashSize = AHashSize;
    IndexGrow(static_cast<size_t>(AHashSize));
  }
}

TIntStrArrayObj::~TIntStrArrayObj() = default;

// The list owns the returned table. Without hashing there is none and the result is null.
TArrayObjHashTable* TIntStrArrayObj::HashTable() {
  if (FHashSize <= 0) return nullptr;
  // One table, kept current by every change from now on: it used to be a
  // fresh copy filled at each call, so that a caller who kept it looked up
  // in a stale table after the list changed.
  if (!FHashTable) {
    FHashTable = std::make_unique<TArrayObjHashTable>(FHashSize);
    RefillHashTable();
  } else if (FIndexStale || FIndexedCount != Items.size()) {
    RebuildIndex();  // Items was changed directly
  }
  return FHashTable.get();
}

void TIntStrArrayObj::RefillHashTable() {
  // Must stay ahead of the staleness test: most lists have no bucket table, and RebuildIndex ends
  // by calling this method.
  if (!FHashTable) return;
  // The slot table names, for every string, the item the index names.
  if (FIndexStale || FIndexedCount != Items.size()) {
    RebuildIndex();  // refills through here again
    return;
  }
  FHashTable->Clear();
  for (size_t i = 0; i < Items.size(); ++i) {
    const std::string& key = Items[i].StrValue;
    const uint32_t h = MurmurHash2(key);
    // The check leaves out earlier copies of a string: for "a", "b", "a" the items 1 and 2 are
    // entered and item 0 is not. That also makes each key new to the cleared table, so it can be
    // appended.
    if (FindHashed(key, h) == static_cast<int32_t>(i)) FHashTable->AppendHashed(key, h, static_cast<int32_t>(i));
  }
}

// For every change that shifts, removes or reorders items. Without a bucket table the rebuild
// waits for the next lookup, so a run of deletions costs one rebuild. With one it is done at once,
// because a caller holding that table reads it without passing through EnsureIndex.
void TIntStrArrayObj::IndexMoved() {
  FIndexStale = true;
  if (FHashTable) RebuildIndex();
}

// Room for at least AEntries entries below half load; existing entries move
// along (their hashes are kept in the slots).
void TIntStrArrayObj::IndexGrow(size_t AEntries) {
  // The size stays a power of two so that a mask can stand in for the remainder. Ten entries need
  // 22 slots and get 32. Slots are not reduced, so a smaller request returns with nothing changed.
  size_t cap = 16;
  while (cap < 2 * AEntries + 2) cap <<= 1;
  if (cap <= FSlots.size()) return;
  std::vector<uint64_t> old;
  old.swap(FSlots);
  FSlots.assign(cap, 0);
  const size_t mask = cap - 1;
  // Each entry is placed anew from the hash in its upper half, because the wider mask changes its
  // starting slot. The strings are not read.
  for (uint64_t v : old) {
    if (v == 0) continue;
    size_t k = static_cast<size_t>(v >> 32) & mask;
    while (FSlots[k] != 0) k = (k + 1) & mask;
    FSlots[k] = v;
  }
}

// Registers item AIndex under AHash; a slot holding the same string already
// takes the new index (the last of equal strings is the one found).
bool TIntStrArrayObj::IndexInsert(uint32_t AHash, int32_t AIndex) {
  // Grows before probing, so that a free slot remains and the loop below must end. With 16 slots
  // the eighth different string triggers it: 2 * 8 + 2 is 18, and the request for 16 entries gives
  // 64 slots. Empty slots of a new list are handled the same way.
  if (2 * (FSlotsUsed + 1) + 2 > FSlots.size()) IndexGrow(2 * FSlotsUsed + 2);
  // The item must already be in Items when it is registered, as its string is read from there.
  const std::string& key = Items[static_cast<size_t>(AIndex)].StrValue;
  const size_t mask = FSlots.size() - 1;
  // The upper half holds the hash, the lower half the index plus one. Item 0 with hash 0 is thus
  // stored as 1, which keeps the value 0 free to mean an empty slot.
  const uint64_t tagged = (static_cast<uint64_t>(AHash) << 32) | (static_cast<uint32_t>(AIndex) + 1u);
  for (size_t k = AHash & mask;; k = (k + 1) & mask) {
    const uint64_t v = FSlots[k];
    if (v == 0) {
      FSlots[k] = tagged;
      ++FSlotsUsed;
      return true;
    }
    // Equal hashes do not prove equal strings; if the texts differ, probing goes on to the next
    // slot.
    if (static_cast<uint32_t>(v >> 32) == AHash) {
      const size_t i = static_cast<uint32_t>(v) - 1u;
      if (i < Items.size() && Items[i].StrValue == key) {
        FSlots[k] = tagged;
        return false;
      }
    }
  }
}

// Builds the index from the items in their order, so later copies of a string replace earlier
// ones. Room for all items is made first, so no insertion in the loop has to grow the slots again.
void TIntStrArrayObj::RebuildIndex() {
  if (FHashSize <= 0) return;
  std::fill(FSlots.begin(), FSlots.end(), 0);
  FSlotsUsed = 0;
  IndexGrow(Items.size());
  for (size_t i = 0; i < Items.size(); ++i) IndexInsert(MurmurHash2(Items[i].StrValue), static_cast<int32_t>(i));
  // Both marks must be set before RefillHashTable, which tests them and would otherwise call back
  // here without end.
  FIndexStale = false;
  FIndexedCount = Items.size();
  RefillHashTable();
}

// Called before the index is read or extended. Besides the stale mark it compares the counts,
// which reveals items added to or removed from Items directly.
void TIntStrArrayObj::EnsureIndex() {
  if (FHashSize > 0 && (FIndexStale || FIndexedCount != Items.size())) RebuildIndex();
}

// Expects a current index; callers run EnsureIndex first. Probing starts at the same slot as in
// IndexInsert and stops at the first empty one, since an insertion would have used that slot.
int32_t TIntStrArrayObj::FindHashed(const std::string& AStr, uint32_t AHash) {
  if (FSlots.empty()) return -1;
  const size_t mask = FSlots.size() - 1;
  for (size_t k = AHash & mask;; k = (k + 1) & mask) {
    const uint64_t v = FSlots[k];
    if (v == 0) return -1;
    if (static_cast<uint32_t>(v >> 32) != AHash) continue;
    const size_t i = static_cast<uint32_t>(v) - 1u;
    if (i < Items.size() && Items[i].StrValue == AStr) return static_cast<int32_t>(i);
  }
}

int32_t TIntStrArrayObj::GetInt(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return 0;
  return Items[static_cast<size_t>(AIndex)].IntValue;
}

std::string TIntStrArrayObj::GetStr(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return "";
  return Items[static_cast<size_t>(AIndex)].StrValue;
}

// An index outside the list gives an empty text, which a caller can tell from a stored zero, given
// as "0".
std::string TIntStrArrayObj::GetIntAsStr(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return "";
  return std::to_string(Items[static_cast<size_t>(AIndex)].IntValue);
}

int32_t TIntStrArrayObj::GetIntByStr(const std::string& AStr, int32_t ADefault) {
  int32_t i = IndexOfStr(AStr);
  return i < 0 ? ADefault : Items[static_cast<size_t>(i)].IntValue;
}

// The sum is kept in 64 bits, so it can exceed the range of the single values.
int64_t TIntStrArrayObj::GetSum() const {
  int64_t s = 0;
  for (const auto& it : Items) s += it.IntValue;
  return s;
}

// With equal strings the two ways differ: for "a", "b", "a" the index gives 2, the last one, while
// the plain search gives 0, the first.
int32_t TIntStrArrayObj::IndexOfStr(const std::string& AStr) {
  if (FHashSize > 0) {
    EnsureIndex();
    return FindHashed(AStr, MurmurHash2(AStr));
  }
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].StrValue == AStr) return static_cast<int32_t>(i);
  return -1;
}

// Appends even when the string is present; AddIfNew and AddOrInc are the ones that test. The index
// is brought up to date before the push, because afterwards the changed count would look like a
// direct change of Items.
int32_t TIntStrArrayObj::Add(int32_t AInt, const std::string& AStr) {
  EnsureIndex();
  int32_t pos = GetCount();
  Items.push_back(TIntStrItem{AInt, AStr});
  if (FHashSize > 0) {
    const uint32_t h = MurmurHash2(AStr);
    const bool isNew = IndexInsert(h, pos);
    FIndexedCount = Items.size();
    if (FHashTable) {
      // A string new to the index is appended to the bucket table without a search; a repeated one
      // has to replace the position stored under its key.
      if (isNew)
        FHashTable->AppendHashed(AStr, h, pos);
      else
        FHashTable->AddHashed(AStr, h, pos);
    }
  }
  return pos;
}

void TIntStrArrayObj::AddStrArrayObj(int32_t AInt, const TStrArrayObj& AStrs) {
  // A copy guards against AStrs being changed while we append.
  const TStrArray strs = AStrs.Items;
  for (const auto& s : strs) Add(AInt, s);
}

void TIntStrArrayObj::AddIfNew(int32_t AInt, const std::string& AStr) {
  if (IndexOfStr(AStr) < 0) Add(AInt, AStr);
}

// Each string is tested against the list as it stands by then, so one that occurs twice in AStrs
// is added once.
void TIntStrArrayObj::AddStrArrayObjIfNew(int32_t AInt, const TStrArrayObj& AStrs) {
  const TStrArray strs = AStrs.Items;
  for (const auto& s : strs) AddIfNew(AInt, s);
}

// Counts up the number of a string, or appends the string with ADelta as its first number. The
// hash is computed once and serves the search, the slot and the bucket table. Changing only a
// number leaves the index valid, as it maps strings to positions.
void TIntStrArrayObj::AddOrInc(const std::string& AStr, int32_t ADelta) {
  if (FHashSize > 0) {
    EnsureIndex();
    uint32_t h = MurmurHash2(AStr);
    int32_t i = FindHashed(AStr, h);
    if (i >= 0) {
      auto& v = Items[static_cast<size_t>(i)].IntValue;
      v = AddWrapped(v, ADelta);
      return;
    }
    int32_t pos = GetCount();
    Items.push_back(TIntStrItem{ADelta, AStr});
    IndexInsert(h, pos);
    FIndexedCount = Items.size();
    if (FHashTable) FHashTable->AppendHashed(AStr, h, pos);
    return;
  }
  int32_t i = IndexOfStr(AStr);
  if (i >= 0) {
    auto& v = Items[static_cast<size_t>(i)].IntValue;
    v = AddWrapped(v, ADelta);
  } else {
    Items.push_back(TIntStrItem{ADelta, AStr});
  }
}

// An index past the end extends the list: on three items, index 5 with a delta of 2 gives six
// items, the last with number 2 and an empty string. Negative indexes are ignored.
void TIntStrArrayObj::IncInt(int32_t AIndex, int32_t ADelta) {
  if (AIndex < 0) return;
  if (AIndex < GetCount()) {
    auto& v = Items[static_cast<size_t>(AIndex)].IntValue;
    v = AddWrapped(v, ADelta);
  } else {
    Insert(AIndex, ADelta, "");
  }
}

void TIntStrArrayObj::MergeAdd(const TIntStrArrayObj& AOther) {
  // Merging a list into itself works from a copy, so that the amounts read are not the ones being
  // changed. With different strings each number doubles: 3 and 5 become 6 and 10.
  if (&AOther == this) {
    const TIntStrArray copy = Items;
    for (const auto& it : copy) AddOrInc(it.StrValue, it.IntValue);
    return;
  }
  for (const auto& it : AOther.Items) AddOrInc(it.StrValue, it.IntValue);
}

// The slots are emptied but keep their size for the next filling. An empty index is right for an
// empty list, so no rebuild is due.
void TIntStrArrayObj::Clear() {
  Items.clear();
  if (FHashTable) FHashTable->Clear();
  std::fill(FSlots.begin(), FSlots.end(), 0);
  FSlotsUsed = 0;
  FIndexStale = false;
  FIndexedCount = 0;
}

// Below the count the later items move up by one; at the count this appends; beyond it the gap is
// filled with default items.
void TIntStrArrayObj::Insert(int32_t AIndex, int32_t AInt, const std::string& AStr) {
  if (AIndex < 0) return;
  if (AIndex < GetCount()) {
    Items.insert(Items.begin() + AIndex, TIntStrItem{AInt, AStr});
  } else {
    Items.resize(static_cast<size_t>(AIndex) + 1);
    Items[static_cast<size_t>(AIndex)] = TIntStrItem{AInt, AStr};
  }
  IndexMoved();
}

void TIntStrArrayObj::Delete(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= GetCount()) return;
  Items.erase(Items.begin() + AIndex);
  IndexMoved();
}

// The order matters to the index even for two equal strings, since it names the later one.
void TIntStrArrayObj::Exchange(int32_t AIndex1, int32_t AIndex2) {
  if (AIndex1 < 0 || AIndex2 < 0 || AIndex1 >= GetCount() || AIndex2 >= GetCount()) return;
  if (AIndex1 == AIndex2) return;
  std::swap(Items[static_cast<size_t>(AIndex1)], Items[static_cast<size_t>(AIndex2)]);
  IndexMoved();
}

// The filters delete every failing item; deleting from the last item to the
// first one at a time keeps the survivors in order, which is what one stable
// compaction pass does in linear time.
template <class Pred>
static bool CompactKeeping(TIntStrArray& AItems, Pred AKeep) {
  size_t w = 0;
  for (size_t r = 0; r < AItems.size(); ++r) {
    if (AKeep(AItems[r])) {
      // The test for w != r avoids moving an item onto itself, which could lose its string. With a
      // minimum of 5, the numbers 5, 1, 7 keep 5 in place, move 7 to the second position and cut
      // the list to two.
      if (w != r) AItems[w] = std::move(AItems[r]);
      ++w;
    }
  }
  bool changed = w != AItems.size();
  AItems.resize(w);
  // True when something was removed; callers use it to leave the index alone when all items
  // stayed.
  return changed;
}

void TIntStrArrayObj::DeleteIntBelow(int32_t AMin) {
  if (CompactKeeping(Items, [&](const TIntStrItem& it) { return it.IntValue >= AMin; })) IndexMoved();
}

// Measures in characters rather than bytes, so letters of several bytes do not count as longer. An
// item of exactly AMinChars stays.
void TIntStrArrayObj::DeleteShorterThan(int32_t AMinChars) {
  if (CompactKeeping(Items, [&](const TIntStrItem& it) { return CountCharacters(it.StrValue) >= AMinChars; }))
    IndexMoved();
}

void TIntStrArrayObj::Filter(TFilterKind AKind, const std::string& AText, bool ACaseSensitive, bool ARegEx) {
  // A pattern is matched as written, without regard to case when asked
  // (Unicode case folding in the engine). Items and pattern used to be
  // upper-cased, so that an escaped letter such as \x{e4} matched neither
  // "ä" nor "Ä" and \d turned into \D. Plain texts are still compared in
  // upper case.
  // Without regard to case, the small and the capital sharp s are one
  // letter, as the counter writes "ß" as "ẞ" when it folds its text: upper
  // case and the engine's case folding both keep them apart, so "ß" found
  // none of the counted elements (and "ẞ" missed an element that kept "ß").
  // A pattern and its subjects take the small one (a word character of the
  // engine), plain texts the capital one after the upper case.
  auto sharpS = [](std::string A, const char* AFrom, const char* ATo) {
    if (A.find(AFrom) != std::string::npos) A = StrReplace(A, AFrom, ATo);
    return A;
  };
  static const char* const kSmall = "\u00DF";
  static const char* const kCapital = "\u1E9E";
  // The copy keeps the same pair of functions for the whole pass.
  const TIntStrPatternMatcher m = Matcher();
  if (ARegEx) {
    const std::string pattern = ACaseSensitive ? AText : sharpS(AText, kCapital, kSmall);
    // Declared outside the lambda because the subject may refer to it; an item without the capital
    // letter is matched directly, with no copy made.
    std::string folded;
    auto keepMatch = [&](const TIntStrItem& it) {
      const bool fold = !ACaseSensitive && it.StrValue.find(kCapital) != std::string::npos;
      if (fold) folded = sharpS(it.StrValue, kCapital, kSmall);
      const std::string& s = fold ? folded : it.StrValue;
      switch (AKind) {
        // Positions count from 1, so 1 means that the match found begins the text, and anything
        // above 0 that there is one.
        case TFilterKind::Start: return m.Pos(s, pattern, ACaseSensitive) == 1;
        case TFilterKind::End: return m.MatchEndsText(s, pattern, ACaseSensitive);
        case TFilterKind::Contain: return m.Pos(s, pattern, ACaseSensitive) > 0;
      }
      return false;
    };
    if (CompactKeeping(Items, keepMatch)) IndexMoved();
    return;
  }
  auto fold = [&](const std::string& A) { return sharpS(UTF8UpperCase(A), kSmall, kCapital); };
  const std::string text = ACaseSensitive ? AText : fold(AText);
  auto keep = [&](const TIntStrItem& it) {
    std::string s = ACaseSensitive ? it.StrValue : fold(it.StrValue);
    // An empty plain text therefore removes every item, whichever kind of filter is used.
    if (text.empty()) return false;  // an empty text occurs nowhere
    switch (AKind) {
      case TFilterKind::Start: return s.compare(0, text.size(), text) == 0 && s.size() >= text.size();
      case TFilterKind::End:
        // The length is tested first: for a shorter item the subtraction would wrap round to a
        // huge position and compare would throw.
        return s.size() >= text.size() && s.compare(s.size() - text.size(), text.size(), text) == 0;
      case TFilterKind::Contain: return s.find(text) != std::string::npos;
    }
    return false;
  };
  if (CompactKeeping(Items, keep)) IndexMoved();
}

void TIntStrArrayObj::KeepStartingWith(const std::string& APrefix, bool ACaseSensitive, bool ARegEx) {
  Filter(TFilterKind::Start, APrefix, ACaseSensitive, ARegEx);
}

void TIntStrArrayObj::KeepEndingWith(const std::string& ASuffix, bool ACaseSensitive, bool ARegEx) {
  Filter(TFilterKind::End, ASuffix, ACaseSensitive, ARegEx);
}

void TIntStrArrayObj::KeepContaining(const std::string& AText, bool ACaseSensitive, bool ARegEx) {
  Filter(TFilterKind::Contain, AText, ACaseSensitive, ARegEx);
}

namespace {

// The quicksort of the counted list: middle element as pivot (copied once),
// Hoare-style partition. The sub-ranges of one partition are disjoint, so the
// order in which they are sorted does not change the result; the smaller one
// is sorted by recursion and the larger one in the loop, which bounds the
// recursion depth by log2 of the count.
template <class Key, class Less, class Swap>
void QuickSortRange(std::vector<Key>& AKeys, int64_t ALo, int64_t AHi, Less ALess, Swap ASwap) {
  while (ALo < AHi) {
    // Signed positions are needed because j can step below the range: for 1, 2 the pivot is 1, j
    // stops at 0, and after the swap it becomes -1.
    int64_t i = ALo, j = AHi;
    // A copy is required, as the swaps can move another key into the middle. For 3, 1, 2 the pivot
    // is 1: the first pass swaps 3 and 1, and the second, over 3 and 2, puts those in order.
    const Key pivot = AKeys[static_cast<size_t>((ALo + AHi) / 2)];
    // The comparison must be strict. Both scans then stop at a key equal to the pivot, which keeps
    // them inside the range without a bounds test; one that is true for equal keys could run off
    // the end.
    do {
      while (ALess(AKeys[static_cast<size_t>(i)], pivot)) ++i;
      while (ALess(pivot, AKeys[static_cast<size_t>(j)])) --j;
      if (i <= j) {
        ASwap(static_cast<size_t>(i), static_cast<size_t>(j));
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - ALo < AHi - i) {
      if (ALo < j) QuickSortRange(AKeys, ALo, j, ALess, ASwap);
      ALo = i;
    } else {
      if (i < AHi) QuickSortRange(AKeys, i, AHi, ALess, ASwap);
      AHi = j;
    }
  }
}

}  // namespace

// Each swap is applied to the numbers and the items alike, so both stay parallel. Items with equal
// numbers do not keep their order: three equal ones come out reversed, in either direction.
void TIntStrArrayObj::SortByInt(bool AAscending) {
  if (Items.size() < 2) return;
  std::vector<int32_t> keys(Items.size());
  for (size_t k = 0; k < Items.size(); ++k) keys[k] = Items[k].IntValue;
  auto swap = [&](size_t a, size_t b) {
    std::swap(keys[a], keys[b]);
    std::swap(Items[a], Items[b]);
  };
  if (AAscending)
    QuickSortRange(keys, 0, static_cast<int64_t>(keys.size()) - 1, [](int32_t a, int32_t b) { return a < b; }, swap);
  else
    QuickSortRange(keys, 0, static_cast<int64_t>(keys.size()) - 1, [](int32_t a, int32_t b) { return a > b; }, swap);
  IndexMoved();
}

// Compares the upper-case forms byte by byte, which for UTF-8 is the order of the code points and
// not that of a language: "Ä" comes after "Z". Strings that differ only in case count as equal and
// may change places.
void TIntStrArrayObj::SortByStr(bool AAscending) {
  if (Items.size() < 2) return;
  // The upper-case keys are computed once and moved along with their items.
  std::vector<std::string> keys(Items.size());
  for (size_t k = 0; k < Items.size(); ++k) keys[k] = UTF8UpperCase(Items[k].StrValue);
  auto swap = [&](size_t a, size_t b) {
    std::swap(keys[a], keys[b]);
    std::swap(Items[a], Items[b]);
  };
  auto less = [](const std::string& a, const std::string& b) { return a.compare(b) < 0; };
  auto greater = [](const std::string& a, const std::string& b) { return a.compare(b) > 0; };
  if (AAscending)
    QuickSortRange(keys, 0, static_cast<int64_t>(keys.size()) - 1, less, swap);
  else
    QuickSortRange(keys, 0, static_cast<int64_t>(keys.size()) - 1, greater, swap);
  IndexMoved();
}

void TIntStrArrayObj::SortByIntAsc() { SortByInt(true); }
void TIntStrArrayObj::SortByIntDesc() { SortByInt(false); }
void TIntStrArrayObj::SortByStrAsc() { SortByStr(true); }
void TIntStrArrayObj::SortByStrDesc() { SortByStr(false); }

// ---------------------------------------------------------------------------
// TStrArrayObj, TIntArrayObj, TStrArray2DObj

void TStrArrayObj::AddCharacters(const std::string& AText) {
  size_t pos = 0;
  while (pos < AText.size()) {
    size_t len = 0;
    uint32_t cp = UTF8CodepointAt(AText, pos, len);
    if (len == 0 || cp == 0) break;
    pos += len;
    std::string ch = UnicodeToUTF8(cp);
    if (IsCombiningMark(cp) && !Items.empty())
      Items.back() += ch;
    else
      Items.push_back(std::move(ch));
  }
}

// Returns the first match. The searched text is converted to upper case once, the items one at a
// time until one matches.
int32_t TStrArrayObj::IndexOf(const std::string& AText, bool AIgnoreCase) const {
  if (!AIgnoreCase) {
    for (size_t i = 0; i < Items.size(); ++i)
      if (Items[i] == AText) return static_cast<int32_t>(i);
    return -1;
  }
  const std::string up = UTF8UpperCase(AText);
  for (size_t i = 0; i < Items.size(); ++i)
    if (UTF8UpperCase(Items[i]) == up) return static_cast<int32_t>(i);
  return -1;
}

int64_t TIntArrayObj::GetSum() const {
  int64_t s = 0;
  for (int32_t v : Items) s += v;
  return s;
}

// A stored 0 counts as not yet set, so any value replaces it: -5 turns 0 into -5, and a later -7
// leaves it there. An index past the end extends the list with zeros.
void TIntArrayObj::SetMax(int32_t AIndex, int32_t AValue) {
  if (AIndex < 0) return;
  const size_t idx = static_cast<size_t>(AIndex);
  int32_t present = idx < Items.size() ? Items[idx] : 0;
  if (idx >= Items.size()) Items.resize(idx + 1, 0);
  Items[idx] = (present == 0) ? AValue : std::max(present, AValue);
}

void TStrArray2DObj::Clear() {
  for (auto& line : Lines) line.clear();
  Lines.clear();
}

// Existing cells are kept. On an empty grid, row 2 and column 3 create three rows; only row 2 gets
// four cells, or all three do when ExpandLinesToSameLength is set.
void TStrArray2DObj::EnsureCell(int32_t ARow, int32_t ACol) {
  if (ARow < 0 || ACol < 0) return;
  const size_t row = static_cast<size_t>(ARow), cols = static_cast<size_t>(ACol) + 1;
  if (row >= Lines.size()) Lines.resize(row + 1);
  if (ExpandLinesToSameLength) {
    for (auto& line : Lines)
      if (line.size() < cols) line.resize(cols);
  } else if (Lines[row].size() < cols) {
    Lines[row].resize(cols);
  }
}

int32_t TStrArray2DObj::CountFilledCells() const {
  int32_t n = 0;
  for (const auto& line : Lines)
    for (const auto& cell : line)
      if (!cell.empty()) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// TKeyValueArrayObj

int32_t TKeyValueArrayObj::Add(const std::string& AKey, const std::string& AValue) {
  Items.push_back(TKeyValueArrayObjItem{AKey, AValue});
  return GetCount() - 1;
}

int32_t TKeyValueArrayObj::AddInt(const std::string& AKey, int32_t AValue) {
  return Add(AKey, std::to_string(AValue));
}

void TKeyValueArrayObj::AddAll(const TKeyValueArrayObj& AOther) {
  // Copied first because inserting a vector's own range into itself is not allowed, and AOther may
  // be this list.
  const TKeyValueArrayObjItems copy = AOther.Items;
  Items.insert(Items.end(), copy.begin(), copy.end());
}

// Keys may repeat, since Add does not test for them; this changes the first match and leaves later
// ones as they are.
int32_t TKeyValueArrayObj::AddOrSet(const std::string& AKey, const std::string& AValue) {
  int32_t i = IndexOfKey(AKey);
  if (i < 0) return Add(AKey, AValue);
  Items[static_cast<size_t>(i)].Value = AValue;
  return i;
}

int32_t TKeyValueArrayObj::AddOrSetIgnoreCase(const std::string& AKey, const std::string& AValue) {
  int32_t i = IndexOfKeyIgnoreCase(AKey);
  if (i < 0) return Add(AKey, AValue);
  Items[static_cast<size_t>(i)].Value = AValue;
  return i;
}

// The new text follows the old one directly; a separator has to be part of AValue.
int32_t TKeyValueArrayObj::AddOrAppend(const std::string& AKey, const std::string& AValue) {
  int32_t i = IndexOfKey(AKey);
  if (i < 0) return Add(AKey, AValue);
  Items[static_cast<size_t>(i)].Value += AValue;
  return i;
}

// Does not create the key: for an unknown one nothing changes and the result is -1.
int32_t TKeyValueArrayObj::SetValue(const std::string& AKey, const std::string& AValue) {
  int32_t i = IndexOfKey(AKey);
  if (i >= 0) Items[static_cast<size_t>(i)].Value = AValue;
  return i;
}

std::string TKeyValueArrayObj::GetKeyAt(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return "";
  return Items[static_cast<size_t>(AIndex)].Key;
}

std::string TKeyValueArrayObj::GetValueAt(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return "";
  return Items[static_cast<size_t>(AIndex)].Value;
}

std::string TKeyValueArrayObj::GetValue(const std::string& AKey, const std::string& ADefault) const {
  int32_t i = IndexOfKey(AKey);
  return i < 0 ? ADefault : Items[static_cast<size_t>(i)].Value;
}

// AValue is written in both cases, with ADefault when the key is missing; the result tells a
// stored value from the default.
bool TKeyValueArrayObj::TryGetValue(const std::string& AKey, std::string& AValue,
                                    const std::string& ADefault) const {
  int32_t i = IndexOfKey(AKey);
  AValue = i < 0 ? ADefault : Items[static_cast<size_t>(i)].Value;
  return i >= 0;
}

bool TKeyValueArrayObj::TryGetValueIgnoreCase(const std::string& AKey, std::string& AValue,
                                              const std::string& ADefault) const {
  int32_t i = IndexOfKeyIgnoreCase(AKey);
  AValue = i < 0 ? ADefault : Items[static_cast<size_t>(i)].Value;
  return i >= 0;
}

std::string TKeyValueArrayObj::GetKeyOfValue(const std::string& AValue, const std::string& ADefault) const {
  for (const auto& it : Items)
    if (it.Value == AValue) return it.Key;
  return ADefault;
}

int32_t TKeyValueArrayObj::IndexOfKey(const std::string& AKey) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Key == AKey) return static_cast<int32_t>(i);
  return -1;
}

int32_t TKeyValueArrayObj::IndexOfKeyIgnoreCase(const std::string& AKey) const {
  const std::string low = UTF8LowerCase(AKey);
  for (size_t i = 0; i < Items.size(); ++i)
    if (UTF8LowerCase(Items[i].Key) == low) return static_cast<int32_t>(i);
  return -1;
}

bool TKeyValueArrayObj::HasKey(const std::string& AKey) const { return IndexOfKey(AKey) >= 0; }

bool TKeyValueArrayObj::HasKeyValue(const std::string& AKey, const std::string& AValue) const {
  for (const auto& it : Items)
    if (it.Key == AKey && it.Value == AValue) return true;
  return false;
}

// Walks the text once, switching between collecting a name and reading a quoted value. For a="1"
// b='x' the equals sign fixes the key "a", the opening quote marks where the value starts, and the
// closing one adds the pair and begins the next name. Values are taken as written and repeated
// names are added again.
void TKeyValueArrayObj::AddFromAttributeStr(const std::string& AText) {
  bool inDouble = false, inSingle = false;
  bool collectingName = true;
  size_t nameStart = 0, valueStart = 0;
  std::string key;
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == '"' || c == '\'') {
      bool& own = (c == '"') ? inDouble : inSingle;
      const bool other = (c == '"') ? inSingle : inDouble;
      // A quote of the other kind inside a value is part of it, as the apostrophe in "it's".
      if (other) continue;
      if (!own) {
        valueStart = i + 1;
      } else {
        Add(key, AText.substr(valueStart, i - valueStart));
        nameStart = i + 1;
        collectingName = true;
      }
      own = !own;
    } else if (c == '=') {
      // An equals sign inside quotes belongs to the value, and one after the name has ended must
      // not start it again.
      if (inDouble || inSingle || !collectingName) continue;
      key = TrimCharSet(AText.substr(nameStart, i - nameStart), CharSetControlAndBlank());
      collectingName = false;
    }
  }
  // A value still open at the end of the text is kept: a="12 gives "a" with 12.
  if (inDouble || inSingle) Add(key, AText.substr(std::min(valueStart, AText.size())));
}

std::string TKeyValueArrayObj::ToAttributeStr() const {
  std::string s;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i > 0) s += ' ';
    s += Items[i].Key;
    s += "=\"";
    s += Items[i].Value;
    s += '"';
  }
  return s;
}

// ---------------------------------------------------------------------------
// TKeyStrArrayArrayObj

int32_t TKeyStrArrayArrayObj::IndexOfKey(const std::string& AKey) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Key == AKey) return static_cast<int32_t>(i);
  return -1;
}

// Keeps keys unique: a known key returns its present position and its values stay untouched.
int32_t TKeyStrArrayArrayObj::AddKey(const std::string& AKey) {
  int32_t i = IndexOfKey(AKey);
  if (i >= 0) return i;
  Items.push_back(TKeyStrArrayItem{AKey, {}});
  return GetCount() - 1;
}

// Extends the key's list, so "x" with 1, 2 and then "x" with 2 holds 1, 2, 2. An unknown key is
// created even when AValues is empty.
int32_t TKeyStrArrayArrayObj::AddValues(const std::string& AKey, const TStrArray& AValues) {
  int32_t i = AddKey(AKey);
  const TStrArray copy = AValues;  // AValues may be one of our own lists
  TStrArray& vals = Items[static_cast<size_t>(i)].Values;
  vals.insert(vals.end(), copy.begin(), copy.end());
  return i;
}

int32_t TKeyStrArrayArrayObj::GetValueCount(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return 0;
  return static_cast<int32_t>(Items[static_cast<size_t>(AIndex)].Values.size());
}

// Both indexes are checked, and an invalid one gives an empty text, the same as a stored empty
// value; GetValueCount tells the two apart.
std::string TKeyStrArrayArrayObj::GetValue(int32_t AIndex, int32_t AValueIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return "";
  const TStrArray& vals = Items[static_cast<size_t>(AIndex)].Values;
  if (AValueIndex < 0 || static_cast<size_t>(AValueIndex) >= vals.size()) return "";
  return vals[static_cast<size_t>(AValueIndex)];
}
