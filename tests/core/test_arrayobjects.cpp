/*
 * Exercises the hash function, the string-and-count list with its optional hash index, and the
 * string, integer, 2D, key/value and key-to-strings containers of QNKArrayObjects.h. The count
 * list gets the closest look: its index must name the right item after each kind of change, so
 * tests compare it with a linear scan, with a std::map or with a second list built without an
 * index. Random tests use fixed seeds, so a failing sequence can be repeated. The helpers MakeList
 * and Strs build a list from texts and read the texts back, and the fake matcher functions stand
 * in for the regular expressions through a setting that lives outside the lists and has to be put
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <cctype>

#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "QNKArrayObjects.h"

namespace {

// Takes two bytes in UTF-8 but is no character of its own after a letter, so "e" + kAcute has
// three bytes, two code points and one character. The length and character tests rely on that
// difference.
const std::string kAcute = "\xCC\x81";  // U+0301 combining acute accent

// ---------------------------------------------------------------------------
// MurmurHash2 with seed 0x9747B28C: the vectors published with Apache Kafka's
// murmur2 (which uses that seed), given there as signed 32-bit values.
TEST(MurmurHash2, PublishedVectors) {
  struct V {
    const char* text;
    int32_t hash;
  };
  const V vectors[] = {
      {"21", -973932308},
      {"foobar", -790332482},
      {"a-little-bit-long-string", -985981536},
      {"a-little-bit-longer-string", -1486304829},
      {"lkjh234lh9fiuh90y23oiuhsafujhadof229phr9h19h89h8", -58897971},
      {"abc", 479470107},
  };
  // The hash is unsigned while the vectors are signed, hence the cast: "foobar" hashes to
  // 3504634814, which is -790332482 as a signed 32-bit value.
  for (const auto& v : vectors) EXPECT_EQ(static_cast<int32_t>(MurmurHash2(v.text)), v.hash) << v.text;
  EXPECT_EQ(MurmurHash2(""), 275646681u);  // the final mix of the seed alone
  // The explicit length 3 keeps the NUL inside the string; built from the bare literal it would
  // end after "a". The next check then shows that the hash does not stop at the NUL.
  EXPECT_EQ(MurmurHash2(std::string("a\0b", 3)), MurmurHash2Seeded(std::string("a\0b", 3), 0x9747B28Cu));
  EXPECT_NE(MurmurHash2(std::string("a\0b", 3)), MurmurHash2("a"));
}

TEST(ArrayObjHashTable, AddOverwritesLookupAndClearKeepsBuckets) {
  TArrayObjHashTable t(3);
  t.Add("a", 0);
  t.Add("b", 1);
  t.Add("a", 5);
  EXPECT_EQ(t.Lookup("a", -1), 5);
  EXPECT_EQ(t.Lookup("b", -1), 1);
  EXPECT_EQ(t.Lookup("c", -7), -7);
  // Counting the entries over the buckets shows that the second Add of "a" replaced its entry:
  // three calls leave two entries. A lookup alone could not tell this from an older entry left
  // behind.
  size_t entries = 0;
  for (const auto& b : t.Buckets()) entries += b.size();
  EXPECT_EQ(entries, 2u);
  t.Clear();
  EXPECT_EQ(t.HashSize(), 3);
  EXPECT_EQ(t.Buckets().size(), 3u);
  EXPECT_EQ(t.Lookup("a", -1), -1);
  // The bucket of a key is the unsigned hash modulo the bucket count.
  t.Add("foobar", 9);
  // 3504634814 % 3 is 2. Taken as signed, the same hash would give -2, which is no bucket, so the
  // modulo has to be done unsigned.
  EXPECT_EQ(t.Buckets()[3504634814u % 3].size(), 1u);
}

// ---------------------------------------------------------------------------
// TIntStrArrayObj

TEST(IntStrArrayObj, CountingHashedAndPlainAlike) {
  // 0 builds a list without an index, 1 the smallest index and 32971 a large one. The visible
  // results have to be the same for each.
  for (int hash : {0, 1, 32971}) {
    TIntStrArrayObj l(hash);
    EXPECT_EQ(l.UseHashTable(), hash > 0);
    l.AddOrInc("a", 1);
    l.AddOrInc("a", 2);
    l.AddOrInc("b", 4);
    ASSERT_EQ(l.GetCount(), 2);
    EXPECT_EQ(l.GetInt(0), 3);
    EXPECT_EQ(l.GetIntByStr("b", -1), 4);
    EXPECT_EQ(l.GetIntByStr("zz", -1), -1);
    EXPECT_EQ(l.GetSum(), 7);
    // reads outside the list
    EXPECT_EQ(l.GetInt(2), 0);
    EXPECT_EQ(l.GetStr(2), "");
    EXPECT_EQ(l.GetIntAsStr(2), "");
    EXPECT_EQ(l.GetInt(-1), 0);
    // Clear has to empty the index too. With a leftover entry for "a", the AddOrInc below would
    // look for an item that is gone instead of starting again at 1.
    l.Clear();
    EXPECT_EQ(l.IndexOfStr("a"), -1);
    l.AddOrInc("a", 1);
    EXPECT_EQ(l.GetInt(0), 1);
    EXPECT_EQ(l.GetIntAsStr(0), "1");
  }
  // A negative bucket count means the same as 0: no index, and HashTable() returns null.
  TIntStrArrayObj neg(-5);
  EXPECT_FALSE(neg.UseHashTable());
  EXPECT_EQ(neg.HashTable(), nullptr);
}

TEST(IntStrArrayObj, IndexGrowsPastTheGivenBucketCount) {
  // Three buckets to start with and 50,000 distinct strings: every count and
  // every lookup agrees with std::map, also after sorting and deleting (the
  // index is rebuilt) and after clearing.
  TIntStrArrayObj l(3);
  // The reference for the counts. Its order differs from the list's, so the two are compared by
  // lookup and by size, not item by item.
  std::map<std::string, int32_t> model;
  std::mt19937 rng(3);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 150000; ++i) {
      // 150,000 draws from 50,000 words give about three per word, so the later cut at 3 removes
      // many items and keeps many, and both outcomes are tested.
      const std::string w = "w" + std::to_string(rng() % 50000);
      l.AddOrInc(w, 1);
      ++model[w];
    }
    ASSERT_EQ(static_cast<size_t>(l.GetCount()), model.size());
    for (const auto& [w, n] : model) ASSERT_EQ(l.GetIntByStr(w, -1), n) << w;
    l.SortByIntDesc();
    l.DeleteIntBelow(3);
    // The same cut on the model: counts of 1 and 2 go, 3 stays. erase returns the following
    // iterator, which keeps the loop valid while it removes elements.
    for (auto it = model.begin(); it != model.end();) it = it->second < 3 ? model.erase(it) : std::next(it);
    ASSERT_EQ(static_cast<size_t>(l.GetCount()), model.size());
    // The words are distinct here, so the lookup must return exactly the position i and not just
    // some item with the same text.
    for (int32_t i = 0; i < l.GetCount(); ++i) ASSERT_EQ(l.IndexOfStr(l.GetStr(i)), i);
    // The words run from w0 to w49999, so this one cannot have been added.
    EXPECT_EQ(l.IndexOfStr("w50001"), -1);
    // The inspection table keeps the size given at construction.
    EXPECT_EQ(l.HashTable()->HashSize(), 3);
    EXPECT_EQ(l.HashTable()->Lookup(l.GetStr(0), -1), 0);
    // Cleared after the first round only: the second round refills a cleared list, and its items
    // are then still there for the move below.
    if (round == 0) {
      l.Clear();
      model.clear();
    }
  }
  // Moving hands the index over; the emptied list can be filled again.
  TIntStrArrayObj moved = std::move(l);
  EXPECT_EQ(moved.GetIntByStr(moved.GetStr(0), -1), moved.GetInt(0));
  // Clear brings the moved-from list into a known state before it is used again.
  l.Clear();
  l.AddOrInc("x", 2);
  EXPECT_EQ(l.GetIntByStr("x", -1), 2);
}

// HashTable() is the list's own index: the same table at every call, kept up
// to date by every change (it was a fresh copy per call, so a kept one went
// stale). Every step checks the kept table against the items.
TEST(IntStrArrayObj, KeptHashTableFollowsEveryChange) {
  TIntStrArrayObj l(5);
  l.Add(1, "a");
  l.Add(2, "b");
  // Fetched once before the changes and used through all the steps, so it must stay valid and
  // current while the list grows, is sorted and is cleared.
  TArrayObjHashTable* kept = l.HashTable();
  ASSERT_NE(kept, nullptr);
  // Looks up through the kept table alone (asking the list for its table
  // again could refresh a copy).
  auto agrees = [&](const std::string& AStep) {
    SCOPED_TRACE(AStep);
    size_t entries = 0;
    for (const auto& b : kept->Buckets()) entries += b.size();
    std::set<std::string> distinct;
    for (const auto& it : l.Items) distinct.insert(it.StrValue);
    // Items with the same text share one entry, so the entries are compared with the distinct
    // strings and not with GetCount().
    EXPECT_EQ(entries, distinct.size());
    for (int32_t i = 0; i < l.GetCount(); ++i) {
      const int32_t found = kept->Lookup(l.GetStr(i), -1);
      // A failed ASSERT leaves the lambda, not the test, so the remaining steps still run.
      ASSERT_GE(found, 0) << l.GetStr(i);
      EXPECT_EQ(l.GetStr(found), l.GetStr(i));
      EXPECT_EQ(found, l.IndexOfStr(l.GetStr(i)));
    }
  };
  // Each step works on what the one before left, so their order matters. From a1 b2 the list
  // becomes a2 b2 c3 d5 after "add or inc", z9 a2 b2 c3 d5 after "insert", c3 b2 z9 d5 after
  // "exchange", b2 c3 d5 z9 after "sort by text", c3 e1 after "filter" and c7 after "delete
  // below".
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"add", [&] { l.Add(3, "c"); }},
      {"add or inc", [&] { l.AddOrInc("d", 5); l.AddOrInc("a", 1); }},
      {"insert", [&] { l.Insert(0, 9, "z"); }},
      {"delete", [&] { l.Delete(1); }},
      {"exchange", [&] { l.Exchange(0, 2); }},
      {"sort by count", [&] { l.SortByIntDesc(); }},
      {"sort by text", [&] { l.SortByStrAsc(); }},
      {"filter", [&] { l.KeepContaining("c", true, false); l.Add(1, "e"); }},
      {"delete below", [&] { l.AddOrInc("c", 4); l.DeleteIntBelow(2); }},
      {"clear", [&] { l.Clear(); }},
      {"refill", [&] { l.Add(1, "q"); l.Add(2, "r"); }},
  };
  agrees("start");
  for (const auto& [name, step] : steps) {
    step();
    agrees(name);
  }
  // After "clear" and "refill" the list holds q at 0 and r at 1, so "a" from the start must be
  // gone.
  EXPECT_EQ(kept->Lookup("a", -1), -1);
  EXPECT_EQ(kept->Lookup("r", -1), 1);
  // The table must also be the same object as at the start, not an equal one in another place.
  EXPECT_EQ(l.HashTable(), kept);
}

TEST(IntStrArrayObj, DuplicateAppendsIndexNamesTheLast) {
  // Add does not look for an existing text, so both lists hold "x" twice. Each Add overwrites the
  // index entry, which ends at 1, while the plain list searches from the front and stops at 0.
  // Code that needs both kinds to agree must keep the strings unique.
  TIntStrArrayObj hashed(7), plain;
  for (auto* l : {&hashed, &plain}) {
    l->Add(1, "x");
    l->Add(2, "x");
    EXPECT_EQ(l->GetCount(), 2);
  }
  EXPECT_EQ(hashed.IndexOfStr("x"), 1);
  EXPECT_EQ(plain.IndexOfStr("x"), 0);
}

// The items hold 32-bit counts, but two of 2,000,000,000 add up to more than 2,147,483,647, so the
// sum has to be built in 64 bits.
TEST(IntStrArrayObj, SumIs64Bit) {
  TIntStrArrayObj l;
  l.Add(2000000000, "a");
  l.Add(2000000000, "b");
  EXPECT_EQ(l.GetSum(), 4000000000LL);
}

TEST(IntStrArrayObj, MergeIntoSortedHashedList) {
  TIntStrArrayObj l(11), other;
  l.Add(1, "a");
  l.Add(5, "b");
  // The sort moves "a" from 0 to 1. If the index still said 0, the merge below would add the 2 to
  // "b" and give 7 and 1 instead of 5 and 3.
  l.SortByIntDesc();
  other.Add(2, "a");
  l.MergeAdd(other);
  ASSERT_EQ(l.GetCount(), 2);
  EXPECT_EQ(l.Items[0], (TIntStrItem{5, "b"}));
  EXPECT_EQ(l.Items[1], (TIntStrItem{3, "a"}));

  TIntStrArrayObj m, o2;
  m.Add(5, "a");
  o2.Add(2, "b");
  o2.Add(1, "a");
  // Known strings are increased in place and new ones are appended, so "a" stays first with 5 + 1
  // = 6 although "b" comes first in the merged list.
  m.MergeAdd(o2);
  EXPECT_EQ(m.Items, (TIntStrArray{{6, "a"}, {2, "b"}}));
  // Each string is found in the list itself, so nothing is appended while the list is being read:
  // 6 and 2 become 12 and 4.
  m.MergeAdd(m);  // merging a list into itself doubles its counts
  EXPECT_EQ(m.Items, (TIntStrArray{{12, "a"}, {4, "b"}}));
}

TEST(IntStrArrayObj, InsertDeleteExchangeIncInt) {
  TIntStrArrayObj l(5);
  l.Add(1, "a");
  l.Insert(0, 2, "b");      // b a
  // The list has two items, so position 4 lies past its end: positions 2 and 3 are filled with (0,
  // "") before "c" is placed.
  l.Insert(4, 3, "c");      // b a (0,"") (0,"") c
  ASSERT_EQ(l.GetCount(), 5);
  EXPECT_EQ(l.Items[2], (TIntStrItem{0, ""}));
  EXPECT_EQ(l.IndexOfStr("c"), 4);
  EXPECT_EQ(l.IndexOfStr("a"), 1);
  l.Delete(2);              // b a "" c
  l.Delete(99);             // ignored
  EXPECT_EQ(l.IndexOfStr("c"), 3);
  l.Exchange(0, 3);         // c a "" b
  EXPECT_EQ(l.IndexOfStr("b"), 3);
  EXPECT_EQ(l.IndexOfStr("c"), 0);
  l.IncInt(1, 10);
  EXPECT_EQ(l.GetInt(1), 11);
  // With four items in the list, positions 4 and 5 are padded first, which makes seven items in
  // all.
  l.IncInt(6, 4);           // beyond the end: inserts (4, "") at 6
  ASSERT_EQ(l.GetCount(), 7);
  EXPECT_EQ(l.Items[6], (TIntStrItem{4, ""}));
  // "a" is already in the list, so neither the count of items nor its number changes; "d" below is
  // new and goes to the end at 7.
  l.AddIfNew(9, "a");
  EXPECT_EQ(l.GetCount(), 7);
  l.AddIfNew(9, "d");
  EXPECT_EQ(l.IndexOfStr("d"), 7);
}

TEST(IntStrArrayObj, DirectChangesToItemsAreNoticedOrRebuilt) {
  TIntStrArrayObj l(3);
  l.Add(1, "a");
  // The list has one more item than its index knows of, and the next lookup must notice this
  // without a call to RebuildIndex.
  l.Items.push_back({2, "b"});  // appended behind the list's back
  EXPECT_EQ(l.IndexOfStr("b"), 1);
  // Overwriting a text leaves the number of items as it was, so the test calls RebuildIndex before
  // the next lookup. Code that edits Items in place should do the same.
  l.Items[0].StrValue = "z";
  l.RebuildIndex();
  EXPECT_EQ(l.IndexOfStr("z"), 0);
  EXPECT_EQ(l.IndexOfStr("a"), -1);
}

TEST(IntStrArrayObj, StrArrayObjAdds) {
  TStrArrayObj s;
  s.Items = {"p", "q", "p"};
  TIntStrArrayObj l(3);
  // The second "p" is skipped because the first one was added by this same call, so the check has
  // to see items added a moment before.
  l.AddStrArrayObjIfNew(7, s);
  EXPECT_EQ(l.Items, (TIntStrArray{{7, "p"}, {7, "q"}}));
  // Appends all three without a check, which makes 2 + 3 = 5 items; the index then names the last
  // "p", at 4.
  l.AddStrArrayObj(1, s);
  EXPECT_EQ(l.GetCount(), 5);
  EXPECT_EQ(l.IndexOfStr("p"), 4);
}

TEST(IntStrArrayObj, LengthAndCountFilters) {
  TIntStrArrayObj l(3);
  for (const char* s : {"ab", "c", "de"}) l.Add(static_cast<int32_t>(std::string(s).size()), s);
  // Length is counted in characters: "e" with its accent is one, although it takes three bytes,
  // and so falls below 2 together with "c". At the start of a text the mark has no letter to join,
  // so the next item has length 2 and stays.
  l.Add(1, "e" + kAcute);
  l.Add(5, kAcute + "x");  // a mark at the start counts
  l.DeleteShorterThan(2);
  EXPECT_EQ(l.Items, (TIntStrArray{{2, "ab"}, {2, "de"}, {5, kAcute + "x"}}));
  l.DeleteIntBelow(3);
  EXPECT_EQ(l.Items, (TIntStrArray{{5, kAcute + "x"}}));
  EXPECT_EQ(l.IndexOfStr(kAcute + "x"), 0);
  EXPECT_EQ(l.IndexOfStr("ab"), -1);
}

// Numbers the items 1, 2, 3 and so on in the order given. The caller owns the list; the tests hand
// it to a unique_ptr.
TIntStrArrayObj* MakeList(std::initializer_list<const char*> AStrs, int AHash = 13) {
  auto* l = new TIntStrArrayObj(AHash);
  int i = 0;
  for (const char* s : AStrs) l->Add(++i, s);
  return l;
}

TIntStrArrayObj* MakeList(const std::vector<std::string>& AStrs) {
  auto* l = new TIntStrArrayObj(13);
  int i = 0;
  for (const std::string& s : AStrs) l->Add(++i, s);
  return l;
}

// Returns the texts in list order without the counts, so a comparison checks both which items
// stayed and their order.
std::vector<std::string> Strs(const TIntStrArrayObj& l) {
  std::vector<std::string> r;
  for (const auto& it : l.Items) r.push_back(it.StrValue);
  return r;
}

TEST(IntStrArrayObj, TextFilters) {
  using V = std::vector<std::string>;
  std::unique_ptr<TIntStrArrayObj> l(MakeList({"a", "b", "ab", "ba", "cab"}));
  // The second argument says whether case counts, the third whether the text is a pattern. "ba"
  // contains both letters but does not end with "ab", so it goes.
  l->KeepEndingWith("ab", true, false);
  EXPECT_EQ(Strs(*l), (V{"ab", "cab"}));
  EXPECT_EQ(l->IndexOfStr("cab"), 1);
  // An empty text keeps nothing, although each string could be said to end with it.
  l->KeepEndingWith("", true, false);
  EXPECT_EQ(l->GetCount(), 0);

  l.reset(MakeList({"\xC3\x84pfel", "\xC3\xA4pfel", "apfel", "Xa\xC3\xA4"}));  // Äpfel äpfel apfel Xaä
  // Ignoring case has to work on whole UTF-8 letters: "ä" also keeps "Äpfel". "Xaä" has the letter
  // at its end, so the starting filter drops it.
  l->KeepStartingWith("\xC3\xA4", false, false);
  EXPECT_EQ(Strs(*l), (V{"\xC3\x84pfel", "\xC3\xA4pfel"}));
  l->KeepStartingWith("\xC3\xA4", true, false);
  EXPECT_EQ(Strs(*l), (V{"\xC3\xA4pfel"}));

  l.reset(MakeList({"Haus", "maus", "HAUT", "x"}));
  l->KeepContaining("au", false, false);
  EXPECT_EQ(Strs(*l), (V{"Haus", "maus", "HAUT"}));
  l->KeepContaining("au", true, false);
  EXPECT_EQ(Strs(*l), (V{"Haus", "maus"}));
  l->KeepStartingWith("", false, false);
  EXPECT_EQ(l->GetCount(), 0);

  // Without regard to case the small and the capital sharp s are one letter
  // (the counter writes "ß" as "ẞ" when it folds case), in all three filters.
  const V sharp = {"A\u1E9E", "\u1E9EE", "U\u00DF", "\u00DFe", "ST", "SS"};
  // Blind lists what stays when case is ignored, Exact what stays when it counts. "ST" and "SS"
  // stand in neither, so the sharp s must not be matched as a double s.
  struct {
    void (TIntStrArrayObj::*Keep)(const std::string&, bool, bool);
    const char* Text;
    V Blind, Exact;
  } const cases[] = {
      {&TIntStrArrayObj::KeepContaining, "\u00DF", {"A\u1E9E", "\u1E9EE", "U\u00DF", "\u00DFe"}, {"U\u00DF", "\u00DFe"}},
      {&TIntStrArrayObj::KeepContaining, "\u1E9E", {"A\u1E9E", "\u1E9EE", "U\u00DF", "\u00DFe"}, {"A\u1E9E", "\u1E9EE"}},
      {&TIntStrArrayObj::KeepStartingWith, "\u00DF", {"\u1E9EE", "\u00DFe"}, {"\u00DFe"}},
      {&TIntStrArrayObj::KeepEndingWith, "\u00DF", {"A\u1E9E", "U\u00DF"}, {"U\u00DF"}},
      {&TIntStrArrayObj::KeepEndingWith, "u\u1E9E", {"U\u00DF"}, {}},
  };
  for (const auto& c : cases) {
    for (const bool exact : {false, true}) {
      // A filter deletes from the list it works on, so each run needs a fresh one.
      l.reset(MakeList(sharp));
      ((*l).*c.Keep)(c.Text, exact, false);
      EXPECT_EQ(Strs(*l), exact ? c.Exact : c.Blind) << c.Text << (exact ? " exact" : " blind");
    }
  }
}

// A stand-in for the regular-expression functions that records the pattern
// and treats it as a plain text (ASCII case ignored when asked).
std::string gLastPattern;
// Both globals hold the arguments of the latest matcher call, so a test can see what a filter
// passed on.
bool gLastCaseSensitive = true;
// Folds by upper-casing, applied to text and pattern alike. The cast to unsigned char is needed
// because toupper is undefined for the negative values that bytes of UTF-8 letters can have as
// char.
std::string FakeFold(const std::string& AText, bool ACaseSensitive) {
  std::string s = AText;
  if (!ACaseSensitive)
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// Returns a position counted from 1, with 0 for no match: "ab" gives 1 in "abc", 2 in "xab" and 0
// in "q". This lets a caller tell a match at the start from one further on.
int32_t FakePos(const std::string& AText, const std::string& APattern, bool ACaseSensitive) {
  gLastPattern = APattern;
  gLastCaseSensitive = ACaseSensitive;
  size_t p = FakeFold(AText, ACaseSensitive).find(FakeFold(APattern, ACaseSensitive));
  return p == std::string::npos ? 0 : static_cast<int32_t>(p + 1);
}
bool FakeEnds(const std::string& AText, const std::string& APattern, bool ACaseSensitive) {
  gLastPattern = APattern;
  gLastCaseSensitive = ACaseSensitive;
  const std::string t = FakeFold(AText, ACaseSensitive), p = FakeFold(APattern, ACaseSensitive);
  // The length is tested first, because t.size() - p.size() would wrap round to a huge value for a
  // pattern longer than the text.
  return t.size() >= p.size() && t.compare(t.size() - p.size(), p.size(), p) == 0;
}

TEST(IntStrArrayObj, PatternFiltersGoThroughTheMatcher) {
  using V = std::vector<std::string>;
  // The matcher is shared by all lists, so it is saved here and restored at the end; otherwise
  // later tests would run on the fakes. The checks in between are EXPECTs, which do not leave the
  // test early.
  const TIntStrPatternMatcher saved = GetIntStrPatternMatcher();
  SetIntStrPatternMatcher({&FakePos, &FakeEnds});
  std::unique_ptr<TIntStrArrayObj> l(MakeList({"abc", "xab", "ABX", "q"}));
  l->KeepContaining("ab", true, true);
  EXPECT_EQ(Strs(*l), (V{"abc", "xab"}));
  EXPECT_TRUE(gLastCaseSensitive);
  l.reset(MakeList({"abc", "xab", "ABX", "q"}));
  l->KeepStartingWith("ab", false, true);
  EXPECT_EQ(Strs(*l), (V{"abc", "ABX"}));
  EXPECT_FALSE(gLastCaseSensitive);
  l.reset(MakeList({"abc", "xab", "ABX", "q"}));
  l->KeepEndingWith("ab", false, true);
  EXPECT_EQ(Strs(*l), (V{"xab"}));
  // The pattern goes to the matcher as written, case ignored by the matcher:
  // no letter of it is upper-cased (\d would turn into \D, \x{e4} into
  // \X{E4}).
  l->KeepContaining("\\d\\w\\x{e4}[a-z]\xC3\xA4", false, true);
  EXPECT_EQ(gLastPattern, "\\d\\w\\x{e4}[a-z]\xC3\xA4");
  SetIntStrPatternMatcher({});  // back to the regular-expression functions
  // An empty matcher must select the default functions, not leave the fakes in place.
  EXPECT_NE(GetIntStrPatternMatcher().Pos, &FakePos);
  SetIntStrPatternMatcher(saved);
}

// With case ignored a filter never refuses an item it keeps with case
// matched, and escapes keep their meaning. The engine is chosen by the
// pattern (ASCII patterns run on the byte engine, which has no \x{e4} of
// its own; "|ü" makes a pattern wide); ends are always tested on the UTF-16
// engine.
TEST(IntStrArrayObj, PatternFiltersWithTheRegularExpressionFunctions) {
  using V = std::vector<std::string>;
  const std::string ae = "\xC3\xA4", AE = "\xC3\x84";
  struct TCase {
    std::string Pattern;
    int Kind;  // 0 starting, 1 ending, 2 containing
    V Sensitive, Insensitive;
  };
  const V items{"ab1", "xab", "Ab2", "b", ae + "x9", AE + "pfel", ae + "pfel", "apfel", "a_", "A-"};
  // In each row the second list contains the first. For "a.\\d" at the start, "ab1" fits either
  // way and "Ab2" only when case is ignored; "\\w$" drops just "A-", because a hyphen is no word
  // character.
  const TCase cases[] = {
      {"\\d", 2, {"ab1", "Ab2", ae + "x9"}, {"ab1", "Ab2", ae + "x9"}},
      {"\\d|\xC3\xBC", 2, {"ab1", "Ab2", ae + "x9"}, {"ab1", "Ab2", ae + "x9"}},
      {"a.\\d", 0, {"ab1"}, {"ab1", "Ab2"}},
      {"[0-1]", 1, {"ab1"}, {"ab1"}},
      {"a\\w", 0, {"ab1", "apfel"}, {"ab1", "Ab2", "apfel"}},
      {"\\w$", 1, {"ab1", "xab", "Ab2", "b", ae + "x9", AE + "pfel", ae + "pfel", "apfel", "a_"},
       {"ab1", "xab", "Ab2", "b", ae + "x9", AE + "pfel", ae + "pfel", "apfel", "a_"}},
      {"\\x{e4}|\xC3\xBC", 0, {ae + "x9", ae + "pfel"}, {ae + "x9", AE + "pfel", ae + "pfel"}},
      {"\\x{c4}p|\xC3\xBC", 0, {AE + "pfel"}, {AE + "pfel", ae + "pfel"}},
      {"\\x{e4}pfel", 1, {ae + "pfel"}, {AE + "pfel", ae + "pfel"}},
      {"\\w\\d$", 1, {"ab1", "Ab2", ae + "x9"}, {"ab1", "Ab2", ae + "x9"}},
      {ae + "p", 0, {ae + "pfel"}, {AE + "pfel", ae + "pfel"}},
      {AE + "PFEL", 2, {}, {AE + "pfel", ae + "pfel"}},
      // "." and a negated class take a whole character: "äpfel" starts with
      // one before its "p" (on the byte engine "." was the first byte of "ä").
      {".p", 0, {AE + "pfel", ae + "pfel", "apfel"}, {AE + "pfel", ae + "pfel", "apfel"}},
      {"[^a]p", 0, {AE + "pfel", ae + "pfel"}, {AE + "pfel", ae + "pfel"}},
  };
  // A letter beyond U+FFFF folds as well: Deseret capital and small long I.
  const std::string capital = "\xF0\x90\x90\x80", small = "\xF0\x90\x90\xA8";
  // The same letter as an escape, as itself and after a dot. It takes four bytes in UTF-8 and two
  // units in UTF-16, so folding unit by unit would miss the capital. The "x" before it in the
  // items gives the dot a character to match.
  for (const std::string& pattern : {std::string("\\x{10428}"), small, "." + small}) {
    SCOPED_TRACE(pattern);
    std::unique_ptr<TIntStrArrayObj> l(MakeList({"x" + capital, "x" + small, "xy"}));
    l->KeepContaining(pattern, false, true);
    EXPECT_EQ(Strs(*l), (V{"x" + capital, "x" + small}));
    l.reset(MakeList({"x" + capital, "x" + small, "xy"}));
    l->KeepEndingWith(pattern, false, true);
    EXPECT_EQ(Strs(*l), (V{"x" + capital, "x" + small}));
  }
  for (const TCase& c : cases)
    for (bool sensitive : {true, false}) {
      SCOPED_TRACE(c.Pattern + (sensitive ? " matching case" : " ignoring case"));
      // Built anew for each case and setting, since the filters delete what they do not keep.
      std::unique_ptr<TIntStrArrayObj> l(MakeList(items));
      if (c.Kind == 0) l->KeepStartingWith(c.Pattern, sensitive, true);
      if (c.Kind == 1) l->KeepEndingWith(c.Pattern, sensitive, true);
      if (c.Kind == 2) l->KeepContaining(c.Pattern, sensitive, true);
      EXPECT_EQ(Strs(*l), sensitive ? c.Sensitive : c.Insensitive);
    }
}

TEST(IntStrArrayObj, Sorts) {
  std::unique_ptr<TIntStrArrayObj> l(MakeList({"Z", "apfel", "b", "Apfel", "a"}));
  l->SortByStrAsc();
  auto s = Strs(*l);
  EXPECT_EQ(s[0], "a");
  // The two differ in case alone and count as equal in this order, so either may come first. In
  // plain byte order "Z" and "Apfel" would come before "a".
  EXPECT_TRUE((s[1] == "apfel" && s[2] == "Apfel") || (s[1] == "Apfel" && s[2] == "apfel"));
  EXPECT_EQ(s[3], "b");
  EXPECT_EQ(s[4], "Z");
  EXPECT_EQ(l->IndexOfStr("Z"), 4);
  l->SortByStrDesc();
  EXPECT_EQ(Strs(*l).front(), "Z");
  EXPECT_EQ(l->IndexOfStr("Z"), 0);

  TIntStrArrayObj n(3);
  n.Add(1, "x");
  n.Add(3, "y");
  n.Add(2, "z");
  n.SortByIntDesc();
  EXPECT_EQ(n.Items, (TIntStrArray{{3, "y"}, {2, "z"}, {1, "x"}}));
  n.SortByIntAsc();
  EXPECT_EQ(n.Items, (TIntStrArray{{1, "x"}, {2, "z"}, {3, "y"}}));
  EXPECT_EQ(n.IndexOfStr("y"), 2);
  // code-point order of the upper case: "ä" (U+00C4 upper) after "Z"
  std::unique_ptr<TIntStrArrayObj> u(MakeList({"\xC3\xA4", "z", "A"}));
  u->SortByStrAsc();
  EXPECT_EQ(Strs(*u), (std::vector<std::string>{"A", "z", "\xC3\xA4"}));
}

TEST(IntStrArrayObj, LargeSortsStayCorrect) {
  // Many equal keys and an already sorted list: the recursion stays shallow
  // and the result is ordered.
  TIntStrArrayObj l(32971);
  // Gives the counts 0, 1 and 2 about 33,333 times each, while the texts stay distinct.
  for (int i = 0; i < 100000; ++i) l.Add(i % 3, std::to_string(i));
  l.SortByIntAsc();
  for (int i = 1; i < l.GetCount(); ++i) ASSERT_LE(l.GetInt(i - 1), l.GetInt(i));
  // Sorts a list that is already in order; the next call then has to turn it round.
  l.SortByIntAsc();
  l.SortByIntDesc();
  for (int i = 1; i < l.GetCount(); ++i) ASSERT_GE(l.GetInt(i - 1), l.GetInt(i));
  // If the index had lost the string, IndexOfStr would return -1 and GetStr would return "", so
  // the comparison would fail.
  EXPECT_EQ(l.GetStr(l.IndexOfStr("12345")), "12345");
}

// The hashed and the plain list agree on every result for random sequences of
// operations that keep the strings unique.
TEST(IntStrArrayObj, HashedAndPlainAgreeOnRandomOperations) {
  std::mt19937 rng(7);
  // Six letters with 40 numbers make 240 possible words, few enough that the operations often meet
  // a string already in the list.
  auto word = [&] { return std::string(1, static_cast<char>('a' + rng() % 6)) + std::to_string(rng() % 40); };
  for (int round = 0; round < 20; ++round) {
    TIntStrArrayObj hashed(static_cast<int32_t>(1 + rng() % 17)), plain;
    for (int step = 0; step < 400; ++step) {
      const std::string w = word();
      // Runs from -2 to 6, so counts also reach zero and below.
      const int32_t n = static_cast<int32_t>(rng() % 9) - 2;
      switch (rng() % 15) {
        case 0: case 1: case 2: case 3:
          hashed.AddOrInc(w, n);
          plain.AddOrInc(w, n);
          break;
        case 4:
          hashed.AddIfNew(n, w);
          plain.AddIfNew(n, w);
          break;
        case 5:
          // Insert does not check for duplicates, and with a repeated string the indexed list
          // names another item than the plain one. Strings already present are therefore left out.
          if (plain.IndexOfStr(w) < 0) {
            int32_t at = plain.GetCount() ? static_cast<int32_t>(rng() % plain.GetCount()) : 0;
            hashed.Insert(at, n, w);
            plain.Insert(at, n, w);
          }
          break;
        case 6:
          // Skips an empty list, where the modulo below would divide by zero.
          if (plain.GetCount()) {
            int32_t at = static_cast<int32_t>(rng() % plain.GetCount());
            hashed.Delete(at);
            plain.Delete(at);
          }
          break;
        case 7:
          if (plain.GetCount()) {
            int32_t a = static_cast<int32_t>(rng() % plain.GetCount()), b = static_cast<int32_t>(rng() % plain.GetCount());
            hashed.Exchange(a, b);
            plain.Exchange(a, b);
          }
          break;
        case 8:
          switch (rng() % 4) {
            // Equal counts are common here, so both lists must order ties alike. A sort whose ties
            // depended on the index would fail the comparison of the items after this step.
            case 0: hashed.SortByIntAsc(); plain.SortByIntAsc(); break;
            case 1: hashed.SortByIntDesc(); plain.SortByIntDesc(); break;
            case 2: hashed.SortByStrAsc(); plain.SortByStrAsc(); break;
            default: hashed.SortByStrDesc(); plain.SortByStrDesc(); break;
          }
          break;
        case 9:
          if (rng() % 4 == 0) {
            hashed.DeleteIntBelow(n);
            plain.DeleteIntBelow(n);
          } else {
            const std::string t(1, static_cast<char>('a' + rng() % 6));
            // No word contains "|", so this empties the list by way of the filter. The plain list
            // is emptied by Clear or by the same filter, and both lists must work on as equals
            // from there.
            hashed.KeepContaining(t + "|", true, false);  // removes all but keeps the index test honest
            if (rng() % 2) {
              hashed.Clear();
              plain.Clear();
            } else {
              plain.KeepContaining(t + "|", true, false);
            }
          }
          break;
        case 10: {
          TIntStrArrayObj other(3);
          for (int k = 0; k < 5; ++k) other.AddOrInc(word(), 1);
          hashed.MergeAdd(other);
          plain.MergeAdd(other);
          break;
        }
        case 11:
          if (plain.GetCount()) {
            int32_t at = static_cast<int32_t>(rng() % plain.GetCount());
            hashed.IncInt(at, n);
            plain.IncInt(at, n);
          }
          break;
        default:
          // The word may be absent, in which case both must return -1 and the default -99.
          EXPECT_EQ(hashed.IndexOfStr(w), plain.IndexOfStr(w));
          EXPECT_EQ(hashed.GetIntByStr(w, -99), plain.GetIntByStr(w, -99));
      }
      // Compares texts, counts and order after each step and stops at the first difference, so the
      // message names the operation that caused it.
      ASSERT_EQ(hashed.Items, plain.Items) << "round " << round << " step " << step;
    }
    for (const auto& it : plain.Items) ASSERT_EQ(hashed.IndexOfStr(it.StrValue), plain.IndexOfStr(it.StrValue));
  }
}

// With repeated strings the index may name another item than the linear
// search, but always one that holds the string.
TEST(IntStrArrayObj, IndexAlwaysNamesAnItemHoldingTheString) {
  std::mt19937 rng(11);
  TIntStrArrayObj l(5);
  for (int step = 0; step < 2000; ++step) {
    // With eight possible strings, repeats appear after a few steps.
    const std::string w(1, static_cast<char>('a' + rng() % 8));
    switch (rng() % 6) {
      case 0: l.Add(1, w); break;
      case 1: if (l.GetCount()) l.Delete(static_cast<int32_t>(rng() % l.GetCount())); break;
      case 2: l.SortByStrAsc(); break;
      // The + 1 allows inserting at the end and keeps the modulo valid for an empty list.
      case 3: l.Insert(static_cast<int32_t>(rng() % (l.GetCount() + 1)), 2, w); break;
      default: {
        int32_t i = l.IndexOfStr(w);
        bool present = false;
        // A scan over the items decides whether the string is there. The index may name any item
        // that holds it, so the text is compared and not the position.
        for (const auto& it : l.Items) present |= it.StrValue == w;
        if (present) {
          ASSERT_GE(i, 0);
          ASSERT_EQ(l.GetStr(i), w);
        } else {
          ASSERT_EQ(i, -1);
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// List objects

TEST(StrArrayObj, AddCharactersAndIndexOf) {
  TStrArrayObj s;
  s.AddCharacters("");
  EXPECT_EQ(s.GetCount(), 0);
  s.AddCharacters("a\xC3\xA4");
  EXPECT_EQ(s.Items, (TStrArray{"a", "\xC3\xA4"}));
  s.Items = {"x"};
  // The list is not empty, so a mark at the start joins the last item already there: "x" becomes
  // "x" + kAcute. The second mark joins the "e" before it.
  s.AddCharacters(kAcute + "e" + kAcute + "b");
  EXPECT_EQ(s.Items, (TStrArray{"x" + kAcute, "e" + kAcute, "b"}));
  TStrArrayObj t;
  t.AddCharacters(kAcute + "q");  // empty list: the mark is an item of its own
  EXPECT_EQ(t.Items, (TStrArray{kAcute, "q"}));
  TStrArrayObj u;
  u.AddCharacters(std::string("a\xE4z\0y", 5));  // a stray byte is re-encoded; NUL ends
  EXPECT_EQ(u.Items, (TStrArray{"a", "\xC3\xA4", "z"}));

  TStrArrayObj k;
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // escape.
  k.Items = {"x", "\xC3\xA4" "b"};
  EXPECT_EQ(k.IndexOf("\xC3\x84" "B", true), 1);
  EXPECT_EQ(k.IndexOf("\xC3\x84" "B", false), -1);
  EXPECT_EQ(k.IndexOf("x", false), 0);
}

TEST(IntArrayObj, SetMaxAndSum) {
  TIntArrayObj a;
  EXPECT_EQ(a.GetSum(), 0);
  // Grows the list to four items, filled with 0, before setting the last one.
  a.SetMax(3, 7);
  EXPECT_EQ(a.Items, (TIntArray{0, 0, 0, 7}));
  a.SetMax(3, 5);
  EXPECT_EQ(a.Items[3], 7);
  // An item holding 0 takes the new value even though -2 is smaller. From then on the larger one
  // stays, so -5 does not replace -2. The sum below is -2 + 0 + 0 + 7 = 5.
  a.SetMax(0, -2);
  EXPECT_EQ(a.Items[0], -2);
  a.SetMax(0, -5);
  EXPECT_EQ(a.Items[0], -2);
  a.SetMax(-1, 9);  // ignored
  EXPECT_EQ(a.GetCount(), 4);
  EXPECT_EQ(a.GetSum(), 5);
  a.Items = {2147483647, 2147483647};
  EXPECT_EQ(a.GetSum(), 4294967294LL);
}

TEST(StrArray2DObj, EnsureCellAndCount) {
  TStrArray2DObj g;
  EXPECT_TRUE(g.ExpandLinesToSameLength);
  g.EnsureCell(2, 1);
  ASSERT_EQ(g.GetLineCount(), 3);
  for (const auto& line : g.Lines) EXPECT_EQ(line.size(), 2u);
  EXPECT_EQ(g.CountFilledCells(), 0);
  g.Lines[1][0] = "v";
  EXPECT_EQ(g.CountFilledCells(), 1);
  g.Clear();
  EXPECT_EQ(g.GetLineCount(), 0);

  TStrArray2DObj h;
  // Without expansion, only the line asked for gets cells; the lines before it are created empty.
  h.ExpandLinesToSameLength = false;
  h.EnsureCell(2, 1);
  ASSERT_EQ(h.GetLineCount(), 3);
  EXPECT_EQ(h.Lines[0].size(), 0u);
  EXPECT_EQ(h.Lines[1].size(), 0u);
  EXPECT_EQ(h.Lines[2].size(), 2u);
  h.EnsureCell(0, 0);
  EXPECT_EQ(h.Lines[2].size(), 2u);  // nothing shortened
}

// ---------------------------------------------------------------------------
// Key/value list and key-to-strings map

TEST(KeyValueArrayObj, AddSetAndLookups) {
  TKeyValueArrayObj kv;
  EXPECT_FALSE(kv.HasKeyValue("a", "1"));
  EXPECT_EQ(kv.Add("k", "1"), 0);
  // Add allows a key twice and returns the position of the new item. Lookups and AddOrSet take the
  // first match, so the "2" at position 1 stays untouched below.
  EXPECT_EQ(kv.Add("k", "2"), 1);
  EXPECT_EQ(kv.GetValue("k", ""), "1");
  EXPECT_EQ(kv.AddOrSet("k", "3"), 0);
  EXPECT_EQ(kv.GetValueAt(0), "3");
  EXPECT_EQ(kv.GetValueAt(1), "2");
  EXPECT_EQ(kv.AddOrAppend("k", "x"), 0);
  EXPECT_EQ(kv.GetValueAt(0), "3x");
  EXPECT_EQ(kv.AddOrAppend("n", "y"), 2);
  // SetValue does not add an absent key, unlike AddOrSet and AddOrAppend, and reports it with -1.
  EXPECT_EQ(kv.SetValue("absent", "v"), -1);
  EXPECT_EQ(kv.GetCount(), 3);
  EXPECT_EQ(kv.SetValue("n", "z"), 2);
  EXPECT_EQ(kv.AddInt("i", -12), 3);
  EXPECT_EQ(kv.GetValue("i", ""), "-12");
  EXPECT_EQ(kv.GetKeyAt(3), "i");
  EXPECT_EQ(kv.GetKeyAt(4), "");
  EXPECT_EQ(kv.GetValueAt(-1), "");
  EXPECT_EQ(kv.GetKeyOfValue("z", "none"), "n");
  EXPECT_EQ(kv.GetKeyOfValue("Z", "none"), "none");
  std::string v;
  EXPECT_TRUE(kv.TryGetValue("n", v, "d"));
  EXPECT_EQ(v, "z");
  // On a miss the output variable is overwritten with the default, so an earlier value does not
  // survive a failed call.
  EXPECT_FALSE(kv.TryGetValue("N", v, "d"));
  EXPECT_EQ(v, "d");
  EXPECT_TRUE(kv.TryGetValueIgnoreCase("N", v, "d"));
  EXPECT_EQ(v, "z");

  TKeyValueArrayObj p;
  p.Add("a", "1");
  p.Add("b", "2");
  // Key and value must belong to the same item: "a" and "2" both occur, but in different pairs.
  EXPECT_FALSE(p.HasKeyValue("a", "2"));
  EXPECT_TRUE(p.HasKeyValue("b", "2"));
  EXPECT_TRUE(p.HasKey("a"));
  // Adding the list to itself must copy the two items it had at the start and not follow its own
  // growth.
  p.AddAll(p);
  EXPECT_EQ(p.GetCount(), 4);
  EXPECT_EQ(p.GetKeyAt(2), "a");
}

TEST(KeyValueArrayObj, IgnoreCaseUsesUTF8LowerCase) {
  TKeyValueArrayObj kv;
  kv.Add("x", "0");
  kv.Add("\xC3\xA4" "b", "1");  // äb
  EXPECT_EQ(kv.IndexOfKeyIgnoreCase("\xC3\x84" "B"), 1);
  EXPECT_EQ(kv.IndexOfKey("\xC3\x84" "B"), -1);
  // The letters differ in case and lie outside ASCII, yet the existing item has to be found and
  // changed. A byte-wise or ASCII-only comparison would add a third item instead.
  EXPECT_EQ(kv.AddOrSetIgnoreCase("\xC3\x84" "B", "2"), 1);
  EXPECT_EQ(kv.GetKeyAt(1), "\xC3\xA4" "b");  // the stored key stays
  EXPECT_EQ(kv.GetValueAt(1), "2");
  EXPECT_EQ(kv.AddOrSetIgnoreCase("new", "3"), 2);
}

TEST(KeyValueArrayObj, AttributeStrings) {
  struct Case {
    std::string text;
    std::vector<TKeyValueArrayObjItem> pairs;
  };
  // A value needs quotes of either kind and ends at the quote that opened it, so the other kind
  // and "=" may stand inside. A missing closing quote takes the rest of the text. The key stays in
  // force until a new one is read: a="1" "2" gives "a" twice, and a value with no key before it
  // gets an empty one.
  const Case cases[] = {
      {"x = '1'  y='2'", {{"x", "1"}, {"y", "2"}}},
      {"a='open", {{"a", "open"}}},
      {"a=1 b=2", {}},
      {"a=\"1\" b='x\"y'", {{"a", "1"}, {"b", "x\"y"}}},
      {"a=\"x=y\"", {{"a", "x=y"}}},
      {"\"v\" w", {{"", "v"}}},
      {"a=\"1\" \"2\"", {{"a", "1"}, {"a", "2"}}},
      {"stray a=\"1\"", {{"stray a", "1"}}},
      {"a=\"", {{"a", ""}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    TKeyValueArrayObj kv;
    kv.AddFromAttributeStr(c.text);
    EXPECT_EQ(kv.Items, c.pairs) << c.text;
  }
  TKeyValueArrayObj w;
  EXPECT_EQ(w.ToAttributeStr(), "");
  w.Add("a", "1");
  w.Add("b", "");
  EXPECT_EQ(w.ToAttributeStr(), "a=\"1\" b=\"\"");
  TKeyValueArrayObj back;
  // Reading back what was written must give the same pairs, including the one with an empty value.
  back.AddFromAttributeStr(w.ToAttributeStr());
  EXPECT_EQ(back.Items, w.Items);
}

TEST(KeyStrArrayArrayObj, KeysAndValues) {
  TKeyStrArrayArrayObj m;
  EXPECT_EQ(m.AddValues("A", {"B", "C"}), 0);
  // A known key gets the values appended, repeats included, so "A" ends with B, C, B. The result
  // is the position of the key, not the number of values.
  EXPECT_EQ(m.AddValues("A", {"B"}), 0);
  EXPECT_EQ(m.AddKey("D"), 1);
  EXPECT_EQ(m.GetCount(), 2);
  EXPECT_EQ(m.GetValueCount(0), 3);
  EXPECT_EQ(m.GetValue(0, 2), "B");
  EXPECT_EQ(m.GetValueCount(1), 0);
  EXPECT_EQ(m.GetValueCount(2), 0);
  EXPECT_EQ(m.GetValue(5, 0), "");
  EXPECT_EQ(m.GetValue(0, 3), "");
  EXPECT_EQ(m.IndexOfKey("a"), -1);
  // The values passed in belong to an item of the same object, so they have to be read correctly
  // while that object is being changed.
  m.AddValues("D", m.Items[0].Values);
  EXPECT_EQ(m.GetValueCount(1), 3);
  m.Clear();
  EXPECT_EQ(m.GetCount(), 0);
}

}  // namespace
