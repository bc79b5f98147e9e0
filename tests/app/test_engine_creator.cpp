// The creator: syllable-list parser, draw, readability rules, positions and
// word creation with its messages.
#include <map>
#include <set>

#include "QNKBasic.h"
#include "engine_test_util.h"
#include "../../app/u_prog_texts.h"

namespace {

struct ParsedItem {
  std::string Syllable;
  int32_t Frequency, PositionType, PositionValue;
};

TStrArray Lines(const std::string& AText) {
  TStrArray r;
  std::string cur;
  for (char c : AText) {
    if (c == '\n') {
      r.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) r.push_back(cur);
  return r;
}

}  // namespace

class CreatorTest : public EngineTest {};

TEST_F(CreatorTest, ParserReadsEveryFormAndSkipsTheRest) {
  const struct {
    const char* Line;
    bool Item;
    ParsedItem Expected;
  } cases[] = {
      {"0570 L", true, {"L", 570, 0, 0}},
      {"25B ST", true, {"ST", 25, 10, 0}},
      {"2B5 X", true, {"X", 25, 10, 0}},
      {"25E NG", true, {"NG", 25, 11, 0}},
      {"25M A", true, {"A", 25, 20, 0}},
      {"25L2 K", true, {"K", 25, 30, 2}},
      {"25R2 K", true, {"K", 25, 31, 2}},
      {"25P3 K", true, {"K", 25, 40, 3}},
      {"12 A B", true, {"A B", 12, 0, 0}},
      {"-3 Q", true, {"Q", -3, 0, 0}},
      {"12", false, {}},
      {"12 ", false, {}},
      {" 12 A", false, {}},
      {"#0001 A", false, {}},
      {"x1 A", false, {}},
      {"25Q2 K", false, {}},
      {"L2 K", false, {}},
  };
  for (const auto& c : cases) {
    Engine.CreateSilbenFrequencyArray(c.Line, Settings);
    if (!c.Item) {
      EXPECT_TRUE(Engine.GlobalSFA.empty()) << c.Line;
      continue;
    }
    ASSERT_EQ(Engine.GlobalSFA.size(), 1u) << c.Line;
    const auto& it = Engine.GlobalSFA[0];
    EXPECT_EQ(it.Syllable, c.Expected.Syllable) << c.Line;
    EXPECT_EQ(it.Frequency, c.Expected.Frequency) << c.Line;
    EXPECT_EQ(it.PositionType, c.Expected.PositionType) << c.Line;
    EXPECT_EQ(it.PositionValue, c.Expected.PositionValue) << c.Line;
  }
}

TEST_F(CreatorTest, RunningSumsLineBreakMarkerAndLookup) {
  Engine.CreateSilbenFrequencyArray("0001 A\r\n0003 B\r\n", Settings);
  ASSERT_EQ(Engine.GlobalSFA.size(), 2u);
  EXPECT_EQ(Engine.GlobalSFATotal, 4);
  EXPECT_EQ(Engine.GlobalSFA[1].FrequencySum, 4);
  EXPECT_EQ(Engine.GetSyllablePositionFromGlobalSFA(0), 0);
  EXPECT_EQ(Engine.GetSyllablePositionFromGlobalSFA(1), 0);
  EXPECT_EQ(Engine.GetSyllablePositionFromGlobalSFA(2), 1);
  EXPECT_EQ(Engine.GetSyllablePositionFromGlobalSFA(4), 1);
  EXPECT_EQ(Engine.GetSyllablePositionFromGlobalSFA(5), -1);

  // An empty list keeps the previous total.
  Engine.CreateSilbenFrequencyArray("", Settings);
  EXPECT_EQ(Engine.GlobalSFATotal, 4);

  Engine.CreateSilbenFrequencyArray("0001 ab/nlcd", Settings);
  EXPECT_EQ(Engine.GlobalSFA[0].Syllable, "ab/nlcd");
  Settings.SetBool(psiUseLineBreakChar, true);
  Engine.CreateSilbenFrequencyArray("0001 ab/nlcd/nl", Settings);
  EXPECT_EQ(Engine.GlobalSFA[0].Syllable, "ab\ncd\n");

  EXPECT_EQ(Engine.AddToSyllableList("Z", 7, 0, 0), 1);
  EXPECT_EQ(Engine.GlobalSFA[1].FrequencySum, 8);
}

TEST_F(CreatorTest, FrequencyCheck) {
  const std::pair<const char*, int> cases[] = {
      {"", 1},       {"# a list\n\n   \n#0001 A", 1}, {"A\nB", 2},
      {"0005 A\nB", 3}, {"0005 A\n25B ST", 0},           {"  0005 A  \n\t25L2 K", 0},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(TProgEngine::CheckSyllableListForFrequencies(text), expected) << text;
}

TEST_F(CreatorTest, PositionCheckListsMissingPositions) {
  std::string missing;
  Engine.CreateSilbenFrequencyArray("25B A\n25E B", Settings);
  EXPECT_FALSE(Engine.CheckSyllableListForPositions(3, missing));
  EXPECT_EQ(missing, "2 ");
  EXPECT_TRUE(Engine.CheckSyllableListForPositions(2, missing));
  EXPECT_EQ(missing, "");
  EXPECT_TRUE(Engine.CheckSyllableListForPositions(0, missing));

  Engine.CreateSilbenFrequencyArray("25L2 K\n25P9 X\n25P0 Y", Settings);
  EXPECT_FALSE(Engine.CheckSyllableListForPositions(4, missing));
  EXPECT_EQ(missing, "3 4 ");
  Engine.CreateSilbenFrequencyArray("25R2 K\n25M Z\n25B Q", Settings);
  EXPECT_TRUE(Engine.CheckSyllableListForPositions(5, missing));
  Engine.CreateSilbenFrequencyArray("25R2 K\n25B Q", Settings);
  EXPECT_FALSE(Engine.CheckSyllableListForPositions(5, missing));
  EXPECT_EQ(missing, "2 3 ");
}

// A long word: the first 100 missing positions are named, each followed by a
// blank, then how many more there are; the message's size does not grow
// with the length (a length of 1,000,000 named every position: a box of
// megabytes that the toolkit never finished laying out).
TEST_F(CreatorTest, PositionCheckNamesTheFirstMissingPositionsAndCountsTheRest) {
  auto positions = [](int64_t AFrom, int64_t ATo) {
    std::string r;
    for (int64_t p = AFrom; p <= ATo; ++p) r += std::to_string(p) + " ";
    return r;
  };
  auto more = [](int64_t ACount) { return ProgExtraTextWithNumber(ProgTextMorePositions, ACount); };
  ASSERT_EQ(more(19898), "(and 19,898 more)");
  const struct {
    const char* List;
    int32_t Length;
    std::string Missing;
  } cases[] = {
      {"10B BA\n10E AB", 101, positions(2, 100)},
      {"10B BA\n10E AB", 102, positions(2, 101)},  // exactly 100: nothing more
      {"10B BA\n10E AB", 103, positions(2, 101) + more(1)},
      {"10B BA\n10E AB", 20000, positions(2, 101) + more(19898)},
      {"10B BA\n10E AB", 1000000, positions(2, 101) + more(999898)},
      // Gaps between the positions the items fill, and ranges that overlap.
      {"10B A\n10E B\n10P5 C\n10L3 D\n10L2 E\n10R3 F", 1000, "4 " + positions(6, 104) + more(893)},
      {"10M A\n10P0 B\n10P9999 C", 50, "1 50 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.List) + ", length " + std::to_string(c.Length));
    Engine.CreateSilbenFrequencyArray(c.List, Settings);
    std::string missing;
    EXPECT_FALSE(Engine.CheckSyllableListForPositions(c.Length, missing));
    EXPECT_EQ(missing, c.Missing);
  }
  // Through a Create run: the message keeps its wording around the list.
  auto r = Engine.RunCreate("1000000", "1", "10B BA\n10E AB", "", Settings);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Text, P(34) + positions(2, 101) + more(999898) + More());
  EXPECT_LT(r.Messages[0].Text.size(), 1500u);
  // The longest length: the check does not grow with it.
  r = Engine.RunCreate("2147483647", "0", "10B BA\n10E AB", "", Settings);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Text, P(34) + positions(2, 101) + more(2147483545) + More());
}

TEST_F(CreatorTest, ChangeFrequencies) {
  EXPECT_EQ(TProgEngine::ChangeSilbenlistFrequencies("0570 L\nL\n25B ST\n\nx", 1),
            "0001 L\n0001 L\n0001 25B ST\n0001 \n0001 x");
  EXPECT_EQ(TProgEngine::ChangeSilbenlistFrequencies("0570 L\r\n", 1), "0001 L\r\n");
  EXPECT_EQ(TProgEngine::ChangeSilbenlistFrequencies("0570 L", 3), "0570 L");
  const std::string r = TProgEngine::ChangeSilbenlistFrequencies("0570 L\nM\n12 N", 2);
  const TStrArray l = Lines(r);
  ASSERT_EQ(l.size(), 3u);
  const char* syl[] = {"L", "M", "N"};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(l[i].size(), 6u) << l[i];
    int32_t f;
    EXPECT_TRUE(TryStrToInt(l[i].substr(0, 4), f));
    EXPECT_TRUE(f >= 0 && f <= 999);
    EXPECT_EQ(l[i].substr(4), std::string(" ") + syl[i]);
  }
}

TEST_F(CreatorTest, RulesParseMergeAndCheck) {
  Settings.Set(psiReadabilityRules, "  A|E>B|C|D \nA| E>F\nno rule here\nX|>Y");
  Engine.CreateGlobalLesbarRegeln(Settings);
  const auto& r = Engine.GlobalLesbarRegeln;
  ASSERT_EQ(r.Count(), 5);
  EXPECT_EQ(r.Items[0].Key, "A");
  EXPECT_EQ(r.Items[0].Values, (TStrArray{"B", "C", "D", "F"}));
  EXPECT_EQ(r.Items[1].Key, "E");
  EXPECT_EQ(r.Items[2].Key, " E");
  EXPECT_EQ(r.Items[3].Key, "X");
  EXPECT_EQ(r.Items[4].Key, "");

  EXPECT_TRUE(Engine.ReadabilityCheck("QA", "BX", false));
  EXPECT_TRUE(Engine.ReadabilityCheck("", "ZZ", false));
  EXPECT_TRUE(Engine.ReadabilityCheck("Q E", "F", false));  // the key " E"
  EXPECT_TRUE(Engine.ReadabilityCheck("QQ", "Y", false));   // the empty key matches every word
  EXPECT_FALSE(Engine.ReadabilityCheck("QQ", "Z", false));
  EXPECT_FALSE(Engine.ReadabilityCheck("QE", "F", false));

  // Default rules.
  Settings.LoadDeclaredDefaults();
  EXPECT_EQ(UTF8Length(DefaultReadabilityRules()), 736u);
  Engine.CreateGlobalLesbarRegeln(Settings);
  EXPECT_EQ(Engine.GlobalLesbarRegeln.Count(), 76 - 3 + 108);
  EXPECT_TRUE(Engine.ReadabilityCheck("BA", "NE", false));
  EXPECT_FALSE(Engine.ReadabilityCheck("BA", "AN", false));
  EXPECT_FALSE(Engine.ReadabilityCheck("BA", "ne", false));
  EXPECT_FALSE(Engine.ReadabilityCheck("BA", "AN", true));
  EXPECT_TRUE(Engine.ReadabilityCheck("BA", "1X", true));
  EXPECT_TRUE(Engine.ReadabilityCheck("BA", "ne", true));
  EXPECT_TRUE(Engine.ReadabilityCheck("B1", "AN", true));
  EXPECT_TRUE(Engine.ReadabilityCheck("БА", "НЕ", false));

  // No rules at all.
  Settings.Set(psiReadabilityRules, "");
  Engine.CreateGlobalLesbarRegeln(Settings);
  EXPECT_FALSE(Engine.ReadabilityCheck("A", "B", false));
  EXPECT_TRUE(Engine.ReadabilityCheck("A", "B", true));
}

TEST_F(CreatorTest, ReadableListCheck) {
  const std::pair<const char*, bool> cases[] = {
      {"0001 BA\n0001 AB", true}, {"0001 BA", false}, {"0001 1", true}, {"0001 ÄB\n0001 BÖ", true}};
  for (const auto& [list, expected] : cases) {
    Engine.CreateSilbenFrequencyArray(list, Settings);
    EXPECT_EQ(Engine.CheckSyllableListIfLesbar(), expected) << list;
  }
}

TEST_F(CreatorTest, DrawRespectsPositionsAndOncePerWord) {
  Engine.CreateSilbenFrequencyArray("0010 A\n25B X\n25E Y\n25P2 Z", Settings);
  std::map<std::string, int> seen[4];
  for (int i = 0; i < 400; ++i)
    for (int p = 1; p <= 3; ++p) {
      const int32_t c = Engine.FindSyllablePosInGlobalSFA(p, 3, false);
      ASSERT_GE(c, 0);
      ++seen[p][Engine.GlobalSFA[static_cast<size_t>(c)].Syllable];
    }
  EXPECT_EQ(seen[1].count("Y") + seen[1].count("Z"), 0u);
  EXPECT_EQ(seen[2].count("X") + seen[2].count("Y"), 0u);
  EXPECT_EQ(seen[3].count("X") + seen[3].count("Z"), 0u);
  EXPECT_GT(seen[1]["X"], 0);
  EXPECT_GT(seen[2]["Z"], 0);
  EXPECT_GT(seen[3]["Y"], 0);

  Engine.CreateSilbenFrequencyArray("0010 A\n0010 B", Settings);
  Engine.GlobalSFA[0].Used = Engine.GlobalSFA[1].Used = true;
  EXPECT_EQ(Engine.FindSyllablePosInGlobalSFA(1, 1, true), -1);
  EXPECT_GE(Engine.FindSyllablePosInGlobalSFA(1, 1, false), 0);
  // Frequency 0 is drawn only for the first item.
  Engine.CreateSilbenFrequencyArray("0000 A\n0000 B", Settings);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Engine.FindSyllablePosInGlobalSFA(1, 1, false), 0);
}

// The words' distribution: each syllable by its frequency among those that
// fit and are readable, the first list item with one chance more.
TEST_F(CreatorTest, ChiSquareOfSeededRuns) {
  Settings.SetBool(psiReadableWords, false);
  {
    const int n = 22000;
    auto r = Engine.RunCreate("1", std::to_string(n), "0001 A\n0003 B\n0006 C", "", Settings);
    ASSERT_TRUE(r.Success);
    std::map<std::string, int> counts;
    for (const auto& w : Lines(r.OutputText)) ++counts[w];
    const std::map<std::string, double> p = {{"A", 2.0 / 11}, {"B", 3.0 / 11}, {"C", 6.0 / 11}};
    double chi = 0;
    for (const auto& [w, pw] : p) {
      const double e = pw * n;
      chi += (counts[w] - e) * (counts[w] - e) / e;
    }
    EXPECT_LT(chi, 13.82);  // 2 degrees of freedom, p = 0.001
  }
  Settings.SetBool(psiReadableWords, true);
  Settings.SetBool(psiReadableIfNoRule, false);
  {
    // First syllable: AN 5, BA 2, NE 3, KO 1 (of 11). After AN only AN
    // (a vowel must follow N); after BA, NE or KO: BA 2, NE 3, KO 1 (of 6).
    const int n = 30000;
    auto r = Engine.RunCreate("2", std::to_string(n), "0004 AN\n0002 BA\n0003 NE\n0001 KO", "", Settings);
    ASSERT_TRUE(r.Success);
    std::map<std::string, int> counts;
    for (const auto& w : Lines(r.OutputText)) ++counts[w];
    std::map<std::string, double> p;
    p["ANAN"] = 5.0 / 11;
    const std::pair<const char*, double> first[] = {{"BA", 2.0 / 11}, {"NE", 3.0 / 11}, {"KO", 1.0 / 11}};
    const std::pair<const char*, double> second[] = {{"BA", 2.0 / 6}, {"NE", 3.0 / 6}, {"KO", 1.0 / 6}};
    for (const auto& [a, pa] : first)
      for (const auto& [b, pb] : second) p[std::string(a) + b] = pa * pb;
    double chi = 0;
    int total = 0;
    for (const auto& [w, pw] : p) {
      const double e = pw * n;
      chi += (counts[w] - e) * (counts[w] - e) / e;
      total += counts[w];
    }
    EXPECT_EQ(total, n);  // no other word occurs
    EXPECT_LT(chi, 27.88);  // 9 degrees of freedom, p = 0.001
  }
}

TEST_F(CreatorTest, CreatesReadableWordsIntoTheOutput) {
  auto r = Engine.RunCreate("3", "5", "0010 BA\n0010 AN", "", Settings);
  ASSERT_TRUE(r.Success);
  EXPECT_TRUE(r.Messages.empty());
  const TStrArray words = Lines(r.OutputText);
  ASSERT_EQ(words.size(), 5u);
  for (const auto& w : words) EXPECT_TRUE(w == "BABABA" || w == "ANANAN") << w;
  EXPECT_EQ(r.OutputText.back(), '\n');
  EXPECT_TRUE(r.CaretSet);
  EXPECT_EQ(r.CaretPos, static_cast<int64_t>(r.OutputText.size()));

  // A second run with setting 13 starts after an empty line.
  Settings.SetBool(psiInsertLineBreakBetweenCreations, true);
  Settings.SetBool(psiReadableWords, false);
  auto r2 = Engine.RunCreate("1", "2", "0010 BA", r.OutputText, Settings);
  ASSERT_TRUE(r2.Success);
  EXPECT_EQ(r2.OutputText, r.OutputText + "\nBA\nBA\n");
}

TEST_F(CreatorTest, LengthRangeIsDrawnPerWord) {
  Settings.SetBool(psiReadableWords, false);
  auto r = Engine.RunCreate(" 2 - 4 ", "300", "0010 A", "", Settings);
  ASSERT_TRUE(r.Success);
  std::map<size_t, int> lengths;
  for (const auto& w : Lines(r.OutputText)) ++lengths[w.size()];
  EXPECT_EQ(lengths.size(), 3u);
  EXPECT_GT(lengths[2], 0);
  EXPECT_GT(lengths[4], 0);
  // The position check uses the upper bound.
  auto r2 = Engine.RunCreate("2-4", "3", "0010B A\n0010E B\n0010M C\n0010P2 D", "", Settings);
  EXPECT_TRUE(r2.Success);
  auto r3 = Engine.RunCreate("2-4", "3", "0010B A\n0010E B\n0010P2 D", "", Settings);
  ASSERT_EQ(r3.Messages.size(), 1u);
  EXPECT_EQ(r3.Messages[0].Text, P(34) + "3 " + More());
}

TEST_F(CreatorTest, BadInputsGiveTheirMessages) {
  const std::string list = "0010 BA\n0010 AN";
  struct Case {
    const char *Length, *Number, *List;
    TProgMessageKind Kind;
    std::string Text;
  };
  const std::string freqHelp = "\n\n" + P(37) + "\n\n" + P(38) + More();
  const std::string lengthLimit =
      "The word length can be at most 2,147,483,647 syllables. Enter a number or a range such as \"3-7\".";
  const std::string resultLimit =
      "This run could make more text than the result box can hold: at most 268,435,456 bytes (the number of words "
      "\u00D7 the longest word length \u00D7 the longest syllable of the list, with the text already in the box). "
      "Create fewer or shorter words, or clear the result box.";
  const std::string sumLimit = "The frequencies of the syllable list add up to more than 2,147,483,647. Make them smaller.";
  const Case cases[] = {
      {"abc", "5", list.c_str(), pmkError, P(40)},
      {"3-", "5", list.c_str(), pmkError, P(40)},
      {"-", "5", list.c_str(), pmkError, P(40)},
      // The whole text must be a whole number (blanks before it are read,
      // blanks after it are not); only the two sides of a "-" are trimmed.
      // A trailing blank or tab makes a text that is no number, never one
      // beyond the limit, and a "-" first leaves an empty lower bound.
      {"3 ", "5", list.c_str(), pmkError, P(40)},
      {"3\t", "5", list.c_str(), pmkError, P(40)},
      {"-5 ", "5", list.c_str(), pmkError, P(40)},
      {"-5-3", "5", list.c_str(), pmkError, P(40)},
      {"99999999999 ", "5", list.c_str(), pmkError, P(40)},
      {"3", "6 ", list.c_str(), pmkError, P(39)},
      {"3", "6\t", list.c_str(), pmkError, P(39)},
      {"3", "-5 ", list.c_str(), pmkError, P(39)},
      {"3", "99999999999 ", list.c_str(), pmkError, P(39)},
      // Limits and impossible numbers are named as what they are: the
      // length's limit is its 32-bit range, with words to make or without.
      {"2147483648", "0", list.c_str(), pmkError, lengthLimit},
      {"2-2147483648", "-3", list.c_str(), pmkError, lengthLimit},
      {"99999999999", "5", list.c_str(), pmkError, lengthLimit},
      {" -99999999999", "5", list.c_str(), pmkError, lengthLimit},
      {" 2 - 99999999999 ", "5", list.c_str(), pmkError, lengthLimit},
      {"3", "", list.c_str(), pmkError, P(39)},
      {"3", "x", list.c_str(), pmkError, P(39)},
      {"3", "10000001", list.c_str(), pmkError, "At most 10,000,000 words can be created at once."},
      {"3", "99999999999", list.c_str(), pmkError, "At most 10,000,000 words can be created at once."},
      {"3", "5", "", pmkError, P(42) + More()},
      {"3", "5", "# only a comment\n\n", pmkError, P(42) + More()},
      {"3", "5", "A\nB", pmkError, P(35) + freqHelp},
      {"3", "5", "2000000000 BA\n2000000000 AN", pmkError, sumLimit + freqHelp},
      {"3", "5", "0010 BA\n0010 NE", pmkError, P(32) + More()},
      {"3", "5", "25B BA\n25E AN", pmkError, P(34) + "2 " + More()},
      // Words that could not be held in the result box (256 MiB): 200,000
      // words of 1,000 syllables of 2 bytes, also as the top of a range;
      // 10,000,000 words of 3 syllables of up to 9 bytes.
      {"1000", "200000", list.c_str(), pmkError, resultLimit},
      {"2-1000", "200000", list.c_str(), pmkError, resultLimit},
      {"3", "10000000", "0010 BAAAAAAAA\n0010 AN", pmkError, resultLimit},
  };
  for (const auto& c : cases) {
    auto r = Engine.RunCreate(c.Length, c.Number, c.List, "old\n", Settings);
    EXPECT_FALSE(r.Success) << c.Length << "/" << c.Number << "/" << c.List;
    ASSERT_EQ(r.Messages.size(), 1u) << c.Length << "/" << c.Number << "/" << c.List;
    EXPECT_EQ(r.Messages[0].Kind, c.Kind);
    EXPECT_EQ(r.Messages[0].Caption, SprRes(8));
    EXPECT_EQ(r.Messages[0].Text, c.Text) << c.Length << "/" << c.Number << "/" << c.List;
    EXPECT_FALSE(r.OutputChanged);
    EXPECT_EQ(r.OutputText, "old\n");
  }
  // A positive number of words takes any length whose words fit into the
  // result box: 3 words of 5,000 syllables, a range up to 1,500.
  // A range whose span lies beyond the 32-bit range is drawn from without
  // an overflow (the sanitizer stopped there): its lengths lie within it, and
  // a length of 0 or less gives an empty word.
  const std::pair<const char*, std::set<size_t>> lengths[] = {
      {"5000", {10000}},      {"1499-1500", {2998, 3000}},           {"-4000", {0}},
      {"5--2147483648", {0, 2, 4, 6, 8, 10}}, {"0--2147483648", {0}}, {"1--2147483647", {0, 2}}};
  for (const auto& [length, bytes] : lengths) {
    auto ok = Engine.RunCreate(length, "3", list, "", Settings);
    ASSERT_TRUE(ok.Success) << length << ": " << (ok.Messages.empty() ? "" : ok.Messages[0].Text);
    EXPECT_EQ(ok.WordsCreated, 3);
    const TStrArray words = Lines(ok.OutputText);
    EXPECT_EQ(words.size(), 3u) << length;
    for (const auto& w : words) EXPECT_EQ(bytes.count(w.size()), 1u) << length << ": " << w.size();
  }
  // The length's limit is named where it holds: the greatest length it
  // names is no length beyond it (a run without words checks only the
  // positions, whatever the length), and one more is; with words to make,
  // the size of the result bounds the length with its own message.
  ASSERT_EQ(cMaxWordLength, INT32_MAX);
  for (const char* number : {"0", "-1"}) {
    auto ok = Engine.RunCreate(std::to_string(cMaxWordLength), number, list, "", Settings);
    EXPECT_TRUE(ok.Success) << (ok.Messages.empty() ? "" : ok.Messages[0].Text);
    ok = Engine.RunCreate("1-" + std::to_string(cMaxWordLength), number, list, "", Settings);
    EXPECT_TRUE(ok.Success) << (ok.Messages.empty() ? "" : ok.Messages[0].Text);
    auto no = Engine.RunCreate(std::to_string(int64_t{cMaxWordLength} + 1), number, list, "", Settings);
    ASSERT_EQ(no.Messages.size(), 1u);
    EXPECT_EQ(no.Messages[0].Text, lengthLimit);
  }
  auto big = Engine.RunCreate(std::to_string(cMaxWordLength), "1", list, "", Settings);
  ASSERT_EQ(big.Messages.size(), 1u);
  EXPECT_EQ(big.Messages[0].Text, resultLimit);
  // The English texts themselves, as shown to the user.
  EXPECT_EQ(P(40), "Please enter a number or a range in the form \"1-3\" into the field \"Length of created words\".");
  EXPECT_EQ(P(34).substr(P(34).size() - 19), "Missing Positions: ");

  // Setting 16 clears the output even when a check stops the run.
  Settings.SetBool(psiClearListBeforeCreation, true);
  auto r = Engine.RunCreate("abc", "5", list, "old\n", Settings);
  EXPECT_TRUE(r.OutputChanged);
  EXPECT_EQ(r.OutputText, "");
  // A run refused for its size changes nothing.
  r = Engine.RunCreate("1000", "200000", list, "old\n", Settings);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Text, resultLimit);
  EXPECT_FALSE(r.OutputChanged);
  EXPECT_EQ(r.OutputText, "old\n");
}

// The size a run could reach is reckoned before the first word: the number of
// words × (the longest length × the longest syllable + a line break or the
// separator), with the text already in the box unless it is cleared first. A
// run up to the bound goes on (its text stays within it); one byte more is
// refused and changes nothing.
TEST_F(CreatorTest, RunsBeyondWhatTheResultBoxHoldsAreRefusedBeforeTheyStart) {
  Engine.CreateResultBytes = 100;
  Settings.SetBool(psiReadableWords, false);
  const std::string list = "0010 AB\n0010 CD\n0010 E";  // longest syllable: 2 bytes
  const std::string limit = "This run could make more text than the result box can hold: at most 100 bytes";
  const struct {
    const char *Length, *Number, *Box;
    bool Clear, Beside;
    const char* Separator;
    bool Refused;
  } cases[] = {
      {"3", "14", "", false, false, "", false},  // 14 × 7 = 98
      {"3", "15", "", false, false, "", true},   // 15 × 7 = 105
      {"1-3", "15", "", false, false, "", true},
      {"3", "13", "xyz\n", false, false, "", false},  // 4 + 91
      {"3", "14", "xyz\n", false, false, "", true},   // 4 + 98
      {"3", "14", "xyz\n", true, false, "", false},   // cleared first
      {"10", "5", "", false, false, "", true},         // 5 × 21 = 105 (the line breaks count)
      {"10", "5", "", false, true, "", false},         // side by side, nothing between: 100
      {"10", "5", "", false, true, "--", true},        // 5 × 22 = 110
      {"0", "1000", "", false, false, "", true},       // 1000 empty lines
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Length) + " / " + c.Number + " / box " + c.Box + (c.Clear ? " / cleared" : "") +
                 (c.Beside ? " / beside" : ""));
    Settings.SetBool(psiClearListBeforeCreation, c.Clear);
    Settings.SetBool(psiWordsBeside, c.Beside);
    Settings.Set(psiWordsBesideBetweenChar, c.Separator);
    auto r = Engine.RunCreate(c.Length, c.Number, list, c.Box, Settings);
    if (c.Refused) {
      EXPECT_FALSE(r.Success);
      ASSERT_EQ(r.Messages.size(), 1u);
      EXPECT_EQ(r.Messages[0].Kind, pmkError);
      EXPECT_EQ(r.Messages[0].Text.rfind(limit, 0), 0u) << r.Messages[0].Text;
      EXPECT_EQ(r.WordsCreated, 0);
      EXPECT_FALSE(r.OutputChanged);
      EXPECT_EQ(r.OutputText, c.Box);
    } else {
      EXPECT_TRUE(r.Success);
      EXPECT_TRUE(r.Messages.empty());
      EXPECT_EQ(r.WordsCreated, std::stoi(c.Number));
      EXPECT_LE(r.OutputText.size(), 100u);
    }
  }
}

// A number of words of 0 or less creates nothing and the run ends as a run
// does (caret at the end, no message); a frequency beyond the 32-bit range
// makes its line one without frequency (the information, and the run goes
// on); a negative frequency weighs nothing in the draw.
TEST_F(CreatorTest, OddNumbersAndFrequenciesLetTheRunGoOn) {
  const std::string freqHelp = "\n\n" + P(37) + "\n\n" + P(38) + More();
  for (const char* number : {"0", "-4", "-99999999999"}) {
    auto r = Engine.RunCreate("3", number, "0010 BA\n0010 AN", "old\n", Settings);
    EXPECT_TRUE(r.Success) << number;
    EXPECT_TRUE(r.Messages.empty()) << number;
    EXPECT_EQ(r.WordsCreated, 0) << number;
    EXPECT_FALSE(r.OutputChanged) << number;
    EXPECT_TRUE(r.CaretSet) << number;
    EXPECT_EQ(r.CaretPos, 4) << number;
  }
  Settings.SetBool(psiReadableWords, false);
  const struct {
    const char* List;
    const char* Word;  // every word of the run
    bool Informed;
  } cases[] = {
      {"0010 BA\n3000000000 AN", "BABA", true},
      {"0010 BA\n99999999999999999999 AN", "BABA", true},
      {"0010 BA\n-0005 AN", "BABA", false},
      {"-0005 AN\n0010 BA\n-2147483648 NE", "BABA", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.List);
    auto r = Engine.RunCreate("2", "5", c.List, "", Settings);
    EXPECT_TRUE(r.Success);
    ASSERT_EQ(r.Messages.size(), c.Informed ? 1u : 0u);
    if (c.Informed) {
      EXPECT_EQ(r.Messages[0].Kind, pmkInformation);
      EXPECT_EQ(r.Messages[0].Text, P(36) + freqHelp);
    }
    EXPECT_EQ(Lines(r.OutputText), std::vector<std::string>(5, c.Word));
  }
  // Only negative frequencies: no syllable can be drawn.
  auto r = Engine.RunCreate("2", "5", "-0005 BA\n-0005 AN", "", Settings);
  EXPECT_FALSE(r.Success);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Text, P(33) + More());
}

TEST_F(CreatorTest, SomeLinesWithoutFrequencyInformFirst) {
  int shown = 0;
  Engine.OnMessage = [&](const TProgMessage& m) {
    ++shown;
    EXPECT_EQ(m.Kind, pmkInformation);
  };
  auto r = Engine.RunCreate("2", "4", "0010 BA\nAN\n0010 AN", "", Settings);
  EXPECT_TRUE(r.Success);
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Caption, SprRes(1));
  EXPECT_EQ(r.Messages[0].Text, P(36) + "\n\n" + P(37) + "\n\n" + P(38) + More());
  EXPECT_EQ(Lines(r.OutputText).size(), 4u);
}

TEST_F(CreatorTest, HopelessRunsFailAtOnce) {
  const std::string failed = P(33) + More();
  // Once per word from two items for three positions.
  Settings.SetBool(psiReadableWords, false);
  Settings.SetBool(psiSyllableOncePerWord, true);
  auto r = Engine.RunCreate("3", "5", "0010 A\n0010 B", "kept\n", Settings);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Text, failed);
  EXPECT_EQ(r.OutputText, "kept\n");
  // Once per word with enough items works and never repeats an item.
  auto ok = Engine.RunCreate("3", "50", "0010 A\n0010 B\n0010 C", "", Settings);
  ASSERT_TRUE(ok.Success);
  for (const auto& w : Lines(ok.OutputText)) EXPECT_TRUE(w[0] != w[1] && w[1] != w[2] && w[0] != w[2]) << w;

  // Rules that let nothing follow.
  Settings.SetBool(psiReadableWords, true);
  Settings.SetBool(psiReadableIfNoRule, false);
  Settings.SetBool(psiSyllableOncePerWord, false);
  Settings.Set(psiReadabilityRules, "A|B>X");
  auto r2 = Engine.RunCreate("2", "1000", "0010 A\n0010 B", "", Settings);
  ASSERT_EQ(r2.Messages.size(), 1u);
  EXPECT_EQ(r2.Messages[0].Text, failed);
  // Words written before the failure stay.
  Settings.Set(psiReadabilityRules, "A>B");
  Settings.SetBool(psiReadableIfNoRule, true);
  auto r3 = Engine.RunCreate("1-3", "200", "0010 A\n0000 B", "", Settings);
  EXPECT_FALSE(r3.Success);
  EXPECT_EQ(static_cast<int>(Lines(r3.OutputText).size()), r3.WordsCreated);
}

TEST_F(CreatorTest, WordsSideBySideAndWritingStyles) {
  Settings.SetBool(psiReadableWords, false);
  Settings.SetBool(psiWordsBeside, true);
  Settings.Set(psiWordsBesideBetweenChar, "-");
  auto r = Engine.RunCreate("2", "3", "0010 ab", "", Settings);
  EXPECT_EQ(r.OutputText, "abab-abab-abab");
  auto r2 = Engine.RunCreate("1", "2", "0010 ab", r.OutputText, Settings);
  EXPECT_EQ(r2.OutputText, "abab-abab-abab-ab-ab");
  auto r3 = Engine.RunCreate("1", "1", "0010 ab", "x\n", Settings);
  EXPECT_EQ(r3.OutputText, "x\nab\n");
  Settings.SetBool(psiInsertLineBreakBetweenCreations, true);
  auto r4 = Engine.RunCreate("1", "2", "0010 ab", r.OutputText, Settings);
  EXPECT_EQ(r4.OutputText, "abab-abab-abab\n\nab-ab\n");
  Settings.SetBool(psiInsertLineBreakBetweenCreations, false);
  Settings.SetBool(psiWordsBeside, false);

  const std::pair<int, const char*> styles[] = {{0, "aBc"}, {1, "ABC"}, {3, "Abc"}, {4, "abc"}};
  for (const auto& [style, expected] : styles) {
    Settings.SetInt(psiWriting, style);
    auto s = Engine.RunCreate("1", "1", "0010 aBc", "", Settings);
    EXPECT_EQ(s.OutputText, std::string(expected) + "\n") << style;
  }
  Settings.SetInt(psiWriting, 2);
  auto s = Engine.RunCreate("1", "1", "0010 abcdefghijklmnopqrstuvwxyz", "", Settings);
  EXPECT_EQ(UTF8UpperCase(s.OutputText), "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
  EXPECT_NE(s.OutputText, "abcdefghijklmnopqrstuvwxyz\n");
}

namespace {

// True for text that is whole UTF-8: every lead byte is followed by exactly
// the continuation bytes it announces.
bool WholeUTF8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

}  // namespace

// Syllable lists, created words, frequency changes and every way of counting
// fed characters of two, three and four bytes and a no-break space in each
// field: the characters stay whole, and a list reads as the same list
// written with an ASCII letter in their place.
TEST_F(CreatorTest, ByteCutTableEveryCharacterStaysWhole) {
  const char* kChars[] = {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"};
  for (const std::string X : kChars) {
    SCOPED_TRACE(X);
    const std::string ascii = "0005 qa\n25B qq\n0003 bq\n  0002 q  \n25L2 q";
    const std::string list = StrReplace(ascii, "q", X);
    EXPECT_EQ(TProgEngine::CheckSyllableListForFrequencies(list),
              TProgEngine::CheckSyllableListForFrequencies(ascii));
    for (int tag = 0; tag <= 3; ++tag) {
      RandSeed(7);  // the same random frequencies for both lists
      const std::string changed = TProgEngine::ChangeSilbenlistFrequencies(list, tag);
      RandSeed(7);
      EXPECT_TRUE(WholeUTF8(changed)) << tag;
      EXPECT_EQ(changed, StrReplace(TProgEngine::ChangeSilbenlistFrequencies(ascii, tag), "q", X)) << tag;
    }
    Settings.SetBool(psiReadableWords, false);
    for (const std::string& l : {std::string("0005 qa\n0003 qq\n0001 bq"), std::string("25B qa\n25E qq\n0001 bq")}) {
      const std::string withX = StrReplace(l, "q", X);
      auto r = Engine.RunCreate("4", "20", withX, "", Settings);
      EXPECT_TRUE(WholeUTF8(r.OutputText)) << r.OutputText;
      EXPECT_NE(r.OutputText.find(X), std::string::npos) << r.OutputText << (r.Messages.empty() ? "" : r.Messages[0].Text);
      std::string word;
      Engine.CreateSilbenFrequencyArray(withX, Settings);
      Engine.CreateWord(word, 4, false, false, false);
      EXPECT_TRUE(WholeUTF8(word)) << word;
    }
    const std::string text = X + "a " + X + X + " b" + X + "c. " + X + "-" + X + "\n" + X + "a";
    for (int type = 0; type <= 7; ++type) {
      Settings.SetInt(psiCountType, type);
      auto r = Engine.RunCount(text, Settings);
      EXPECT_TRUE(r.Ran) << type;
      EXPECT_TRUE(WholeUTF8(r.OutputText)) << type << ": " << r.OutputText;
    }
  }
}
