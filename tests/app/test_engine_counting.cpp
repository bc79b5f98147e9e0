// The counting routines, and a word count checked against coreutils.
#include <cstdio>
#include <fstream>
#include <map>

#include "QNKBasic.h"
#include "engine_test_util.h"
#include "u_prog_counting.h"

namespace {

using Pairs = std::vector<std::pair<std::string, int>>;

Pairs Items(const TIntStrArrayObj& A) {
  Pairs r;
  for (const auto& it : A.Items) r.emplace_back(it.StrValue, it.IntValue);
  return r;
}

}  // namespace

TEST(Counting, CharGroups) {
  const std::string exclude = DefaultCountExcludeChars();
  const struct {
    const char* Text;
    int Length;
    const char *Exclude, *Only;
    bool Blanks;
    Pairs Expected;
  } cases[] = {
      {"ABAB", 2, "", "", false, {{"AB", 2}, {"BA", 1}}},
      {"ABAB", 2, "B", "", false, {}},
      {"AB CD", 2, "", "", false, {{"AB", 1}, {"CD", 1}}},
      {"AB CD", 2, "", "", true, {{"AB", 1}, {"B ", 1}, {" C", 1}, {"CD", 1}}},
      {"A\tB\nA", 1, "", "", true, {{"A", 2}, {"B", 1}}},
      {"AB", 3, "", "", false, {}},
      {"e\xCC\x81x e\xCC\x81", 1, "", "", false, {{"e\xCC\x81", 2}, {"x", 1}}},
      {"ÄBC ÄB", 2, "", "ÄB", false, {{"ÄB", 2}}},
      {"HELLO, WORLD!", 1, ",!", "", false, {{"H", 1}, {"E", 1}, {"L", 3}, {"O", 2}, {"W", 1}, {"R", 1}, {"D", 1}}},
      {"abcabc", 3, "", "", false, {{"abc", 2}, {"bca", 1}, {"cab", 1}}},
      {"abcabc", 0, "", "", false, {}},
  };
  for (const auto& c : cases) {
    auto r = CountCharGroups(c.Text, c.Length, c.Exclude, c.Only, c.Blanks, false);
    EXPECT_EQ(Items(*r), c.Expected) << c.Text;
  }
  // A NUL byte ends the text (also when the text goes on behind it).
  const std::string withNul("AB\0CD", 5);
  EXPECT_EQ(Items(*CountCharGroups(withNul, 1, "", "", false, false)), (Pairs{{"A", 1}, {"B", 1}}));
  // Presets from the counted characters stand first.
  EXPECT_EQ(Items(*CountCharGroups("BAX", 2, "", "AB", false, true)),
            (Pairs{{"AA", 0}, {"AB", 0}, {"BA", 1}, {"BB", 0}}));
  EXPECT_EQ(Items(*CountCharGroups("", 1, "", "AB", false, true)), (Pairs{{"A", 0}, {"B", 0}}));
  EXPECT_EQ(Items(*CountCharGroups("ABAB", 4, "", "AB", false, true)), (Pairs{{"ABAB", 1}}));
  // Hash index sizes.
  EXPECT_FALSE(CountCharGroups(std::string(999, 'a'), 2, "", "", false, false)->UseHashTable());
  auto big = CountCharGroups(std::string(1000, 'a'), 2, "", "", false, false);
  ASSERT_TRUE(big->UseHashTable());
  EXPECT_EQ(big->HashTable()->HashSize(), 4027);
  EXPECT_EQ(CharGroupsHashSize(1000, 1), 521);
  EXPECT_EQ(CharGroupsHashSize(1000, 3), 8039);
  EXPECT_EQ(CharGroupsHashSize(1000, 6), 16097);
  EXPECT_EQ(WordsHashSize(5000), 0);
  EXPECT_EQ(WordsHashSize(5001), 32971);
}

TEST(Counting, CharGroupsWithPositions) {
  EXPECT_EQ(Items(*CountCharGroupsWithPositions("ABC DE", 1, "", "", false, 0)),
            (Pairs{{"A_1", 1}, {"B_2", 1}, {"C_3", 1}, {"D_1", 1}, {"E_2", 1}}));
  EXPECT_EQ(Items(*CountCharGroupsWithPositions("ABC DE ABX", 2, "", "", false, 0)),
            (Pairs{{"AB_1", 2}, {"BC_2", 1}, {"DE_1", 1}, {"BX_2", 1}}));
  EXPECT_EQ(Items(*CountCharGroupsWithPositions("ABC DE ABX", 2, "", "", false, 2)),
            (Pairs{{"BC_2", 1}, {"BX_2", 1}}));
  EXPECT_EQ(Items(*CountCharGroupsWithPositions("A.B", 1, ".", "", false, 0)), (Pairs{{"A_1", 1}, {"B_1", 1}}));
}

TEST(Counting, PairsAgreeWithPairsByPosition) {
  // Pairs of plain ASCII characters are counted through a table: the list must
  // be the one the counting by position gives once the positions are taken
  // off and the counts of a pair added up (in the order of first appearance),
  // with non-ASCII letters, combining marks, blanks and excluded characters
  // breaking and joining the runs.
  static const char* const kChars[] = {"a", "b", "C", " ", ".", "\u00E4", "e\u0301", "\u0301", "\n", "x"};
  RandSeed(77);
  for (int round = 0; round < 60; ++round) {
    std::string text;
    const int n = 1 + Random(300);
    for (int i = 0; i < n; ++i) text += kChars[Random(10)];
    const bool blanks = round % 2 == 1;
    const std::string exclude = round % 3 == 0 ? "." : "";
    const std::string only = round % 5 == 4 ? "abC\u00E4" : "";
    const auto pairs = CountCharGroups(text, 2, exclude, only, blanks, false);
    const auto byPos = CountCharGroupsWithPositions(text, 2, exclude, only, blanks, 0);
    TIntStrArrayObj expected;
    for (const auto& it : byPos->Items) expected.AddOrInc(it.StrValue.substr(0, it.StrValue.rfind('_')), it.IntValue);
    ASSERT_EQ(pairs->Items.size(), expected.Items.size()) << "round " << round;
    for (size_t i = 0; i < expected.Items.size(); ++i) {
      EXPECT_EQ(pairs->Items[i].StrValue, expected.Items[i].StrValue) << "round " << round << " item " << i;
      EXPECT_EQ(pairs->Items[i].IntValue, expected.Items[i].IntValue) << "round " << round << " item " << i;
    }
  }
}

TEST(Counting, Words) {
  const struct {
    const char* Text;
    const char *Exclude, *Only;
    Pairs Expected;
  } cases[] = {
      {"Co-op stop, co-op!", "", "", {{"Co", 1}, {"op", 2}, {"stop", 1}, {"co", 1}}},
      {"abc123def 漢字 x", "", "", {{"abc", 1}, {"def", 1}, {"x", 1}}},
      {"cafe\xCC\x81 cafe", "", "", {{"cafe\xCC\x81", 1}, {"cafe", 1}}},
      {"Straße straße", "", "", {{"Straße", 1}, {"straße", 1}}},
      {"Привет мир, мир", "", "", {{"Привет", 1}, {"мир", 2}}},
      {"Hello world", "w", "", {{"Hello", 1}}},
      {"HELLO WORLD HE", "", "HELO", {{"HELLO", 1}, {"HE", 1}}},
      {"", "", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Items(*CountWords(c.Text, c.Exclude, c.Only)), c.Expected) << c.Text;
  const std::string withNul("ab cd\0ef", 8);
  EXPECT_EQ(Items(*CountWords(withNul, "", "")), (Pairs{{"ab", 1}, {"cd", 1}}));
}

TEST(Counting, Syllables) {
  const struct {
    const char* Text;
    Pairs Expected;
  } cases[] = {
      {"A", {{"A", 1}}},
      {" a", {{"A", 1}}},
      {"ABA", {{"ABA", 1}}},
      {"AABA", {{"AA", 1}, {"BA", 1}}},
      {"TASCHE", {{"TA", 1}, {"SCHE", 1}}},
      {"ta,sche.", {{"TA", 1}, {"SCHE", 1}}},
      {"DIE STRASSE", {{"DIE", 1}, {"S", 1}, {"TRAS", 1}, {"SE", 1}}},
      {"ba\r\nba\tba", {{"BA", 3}}},
      {"XYZ", {{"XYZ", 1}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Items(*CountSyllables(c.Text)), c.Expected) << c.Text;
  EXPECT_EQ(Items(*CountSyllables("mama papa")), Items(*CountSyllables("MAMA PAPA")));
  // Vowels beyond ASCII, one with a combining mark.
  EXPECT_EQ(Items(*CountSyllables("бибИ щэ")), (Pairs{{"БИ", 2}, {"ЩЭ", 1}}));
  EXPECT_EQ(Items(*CountSyllables("ẹ́tẹ́tẹ́")), (Pairs{{"Ẹ́TẸ́", 1}, {"TẸ́", 1}}));
  TStrArray vowels;
  ExplodeGraphemes(vowels, SyllableVowelString());
  EXPECT_EQ(vowels.size(), 114u);
}

TEST(Counting, Combinations) {
  TStrArrayObj ab;
  ab.Items = {"A", "B"};
  EXPECT_EQ(CombineStrArrayObjItems(ab, 0)->Items, ab.Items);
  EXPECT_EQ(CombineStrArrayObjItems(ab, 2)->Items, (TStrArray{"AA", "AB", "BA", "BB"}));
  EXPECT_EQ(CombineStrArrayObjItems(ab, 3)->Items.size(), 8u);
  EXPECT_EQ(CombineStrArrayObjItems(ab, 3)->Items[3], "ABB");
  EXPECT_TRUE(CombineStrArrayObjItems(ab, 4)->Items.empty());
  EXPECT_EQ(CreateCharCombinationList("Äe\xCC\x81", 1)->Items, (TStrArray{"Ä", "e\xCC\x81"}));
  EXPECT_TRUE(IsInSeparatedList("AB", "\x1F" "A\x1F" "AB\x1F"));
  EXPECT_FALSE(IsInSeparatedList("B", "\x1F" "A\x1F" "AB\x1F"));
}

// The words of a generated text against tr | sort | uniq -c.
TEST(Counting, WordsAgreeWithCoreutils) {
  RandSeed(99);
  const char* kPieces[] = {"ka", "lo", "Mi", "ta", "RE", "su", "no"};
  const char* kGaps[] = {" ", "  ", ", ", ".\n", "-", "42", "\t", "'", "!? "};
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    const int n = 1 + Random(3);
    for (int k = 0; k < n; ++k) text += kPieces[Random(7)];
    text += kGaps[Random(9)];
  }
  const std::string path = ::testing::TempDir() + "vx_words.txt";
  {
    std::ofstream f(path, std::ios::binary);
    f << text;
  }
  const std::string cmd = "LC_ALL=C tr -cs '[:alpha:]' '\\n' < '" + path + "' | LC_ALL=C sort | LC_ALL=C uniq -c";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::map<std::string, int> expected;
  char line[512];
  while (fgets(line, sizeof line, p)) {
    int count;
    char word[400] = "";
    if (sscanf(line, "%d %399s", &count, word) == 2) expected[word] = count;
  }
  pclose(p);
  std::remove(path.c_str());
  ASSERT_GT(expected.size(), 100u);

  auto r = CountWords(text, "", "");
  std::map<std::string, int> got;
  for (const auto& it : r->Items) got[it.StrValue] = it.IntValue;
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(r->UseHashTable());
}

// Arbitrary bytes (malformed UTF-8, NUL, lone combining marks) never break a
// routine, and the counts stay consistent with the text.
TEST(Counting, ArbitraryBytes) {
  RandSeed(5);
  const char* kPieces[] = {"\xCC\x81", "\xC3", "\x80", "\xF4\x90\x80\x80", "\xE2\x82", "a", "B", " ", "\n", "ß",
                           "\xC0\x80", "-", "Ä"};
  for (int round = 0; round < 20; ++round) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
      if (Random(4) == 0)
        text += static_cast<char>(1 + Random(255));
      else
        text += kPieces[Random(13)];
    }
    for (int len = 1; len <= 6; ++len) {
      auto g = CountCharGroups(text, len, "", "", true, false);
      auto p = CountCharGroupsWithPositions(text, len, "-", "", false, 0);
      EXPECT_LE(g->GetSum(), static_cast<int64_t>(text.size()));
      EXPECT_LE(p->GetSum(), g->GetSum());
    }
    EXPECT_LE(CountWords(text, "", "")->GetSum(), static_cast<int64_t>(text.size()));
    EXPECT_LE(CountSyllables(text)->GetSum(), static_cast<int64_t>(text.size()));
  }
}
