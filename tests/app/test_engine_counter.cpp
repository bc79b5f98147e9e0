// The counter run: preparation, counting modes, accumulation, sorting,
// filters, and the result table.
#include <algorithm>

#include "QNKBasic.h"
#include "QNKDocTXT.h"
#include "QNKRegExprFuncs.h"
#include "QNKUtf8Chars.h"
#include "engine_test_util.h"

namespace {

using Pairs = std::vector<std::pair<std::string, int>>;

Pairs Items(const TIntStrArrayObj& A) {
  Pairs r;
  for (const auto& it : A.Items) r.emplace_back(it.StrValue, it.IntValue);
  return r;
}

// The folds of the Count run done on the whole text at once, as the fold
// functions are written.
std::string WholeTextFold(std::string t, bool umlauts, bool accents, bool lowUp, bool capitalSS, bool always) {
  if (umlauts) t = ExpandUmlauts(t, true);
  if (accents) t = TransliterateToASCII(t);
  if (lowUp) {
    static const std::string kSmall = "\u00DF", kCapital = "\u1E9E";
    bool noted = false;
    if (t.find(kSmall) != std::string::npos) {
      if (capitalSS) {
        t = StrReplace(t, kSmall, "SS");
      } else {
        t = StrReplace(t, kSmall, kCapital);
        noted = true;
      }
    }
    t = UTF8UpperCase(t);
    if (noted && always) t = StrReplace(t, kCapital, kSmall);
  }
  return t;
}

}  // namespace

class CounterTest : public EngineTest {
 protected:
  Pairs Count(const std::string& AText) {
    auto r = Engine.RunCount(AText, Settings);
    EXPECT_TRUE(r.Ran);
    return Items(*Engine.GlobalErg);
  }
};

TEST_F(CounterTest, EmptyInputOnlyInforms) {
  Engine.GlobalErg = TIntStrArrayObj::Create();  // a result, as a count leaves one
  Engine.GlobalErg->Add(3, "X");
  auto r = Engine.RunCount("", Settings);
  EXPECT_FALSE(r.Ran);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Kind, pmkInformation);
  EXPECT_EQ(r.Messages[0].Caption, SprRes(1));
  EXPECT_EQ(r.Messages[0].Text, "Please copy or load a text into the field \"Input\" first.");
  EXPECT_EQ(Engine.GlobalErg->Count(), 1);
}

TEST_F(CounterTest, LettersWithDefaultsAndTheTable) {
  auto r = Engine.RunCount("Aa aA", Settings);
  EXPECT_EQ(Items(*Engine.GlobalErg), (Pairs{{"A", 4}}));
  EXPECT_EQ(Engine.GlobalErgTotal, 4);
  EXPECT_EQ(r.OutputText,
            "A      4  100.00%\n"
            "Total  4         \n");
}

TEST_F(CounterTest, SharpSAndFolding) {
  Settings.SetInt(psiSorting, 4);
  EXPECT_EQ(Count("Straße"), (Pairs{{"S", 1}, {"T", 1}, {"R", 1}, {"A", 1}, {"ẞ", 1}, {"E", 1}}));
  Settings.SetBool(psiAlwaysCountSmallSharpS, true);
  EXPECT_EQ(Count("Straße")[4], (std::pair<std::string, int>{"ß", 1}));
  Settings.SetBool(psiReplaceCapitalSharpS, true);
  EXPECT_EQ(Count("Straße")[0], (std::pair<std::string, int>{"S", 3}));

  Settings.SetInt(psiCountType, 0);
  Settings.SetBool(psiReplaceUmlauts, true);
  EXPECT_EQ(Count("Ärger über"), (Pairs{{"AERGER", 1}, {"UEBER", 1}}));
  Settings.SetBool(psiReplaceUmlauts, false);
  Settings.SetBool(psiReplaceAccents, true);
  EXPECT_EQ(Count("Café"), (Pairs{{"CAFE", 1}}));
  Settings.SetBool(psiReplaceAccents, false);
  Settings.SetBool(psiCombineLowUp, false);
  EXPECT_EQ(Count("Ab ab"), (Pairs{{"Ab", 1}, {"ab", 1}}));
}

TEST_F(CounterTest, CharacterListOrder) {
  Settings.SetBool(psiCountOnly, true);
  Settings.Set(psiCountOnlyChars, "ABC");
  Settings.SetInt(psiSorting, 5);
  EXPECT_EQ(Count("CAB BAD"), (Pairs{{"A", 2}, {"B", 2}, {"C", 1}}));
  Settings.SetBool(psiAddAllCountedChars, true);
  EXPECT_EQ(Count("AAA"), (Pairs{{"A", 3}, {"B", 0}, {"C", 0}}));
  // Folding upper-cases the list of counted characters too.
  Settings.Set(psiCountOnlyChars, "abc");
  Settings.SetBool(psiAddAllCountedChars, false);
  EXPECT_EQ(Count("cab"), (Pairs{{"A", 1}, {"B", 1}, {"C", 1}}));
}

TEST_F(CounterTest, ListedCharactersAddedWithZero) {
  Settings.SetBool(psiAddAllCountedChars, true);
  Settings.Set(psiCountOnlyChars, "AB");
  Settings.SetInt(psiCountType, 2);
  Settings.SetInt(psiSorting, 4);
  EXPECT_EQ(Count("ab"), (Pairs{{"AB", 1}, {"AA", 0}, {"BA", 0}, {"BB", 0}}));
  Settings.SetInt(psiCountType, 4);
  EXPECT_EQ(Count("abab"), (Pairs{{"ABAB", 1}}));
}

TEST_F(CounterTest, MinimumFrequencyAndLength) {
  Settings.SetInt(psiSorting, 4);
  Settings.Set(psiMinFrequence, "10");
  EXPECT_EQ(Count("AAAAABBBCD").size(), 4u);
  Settings.Set(psiMinFrequence, "11");
  EXPECT_EQ(Count("AAAAABBBCD"), (Pairs{{"A", 5}, {"B", 3}}));
  Settings.Set(psiMinFrequence, "0,07");  // decimal comma; 7 of 10000 items is exactly 7
  EXPECT_EQ(Count(std::string(7, 'A') + std::string(9993, 'B')).size(), 2u);
  // The percentage is read as the settings object reads a number: a
  // fraction, either separator, blanks around it. 10.5 % of 10 is 1.05, so
  // the threshold is 2.
  for (const char* p : {"21/2", " 21/2 ", "10,5", "10.5"}) {
    Settings.Set(psiMinFrequence, p);
    EXPECT_EQ(Count("AAAAABBBCD"), (Pairs{{"A", 5}, {"B", 3}})) << p;
  }
  Settings.SetBool(psiMinIsPercent, false);
  Settings.Set(psiMinFrequence, "3");
  EXPECT_EQ(Count("AAAAABBBCD"), (Pairs{{"A", 5}, {"B", 3}}));
  Settings.Set(psiMinFrequence, "0.00");
  Settings.SetInt(psiCountType, 0);
  Settings.SetInt(psiMinLength, 3);
  EXPECT_EQ(Count("ab abc abcd e\xCC\x81" "b"), (Pairs{{"ABC", 1}, {"ABCD", 1}}));
}

// A filter without regard to case folds as the count folds: the count writes
// "ß" as "ẞ" (or as "SS"), and the filter's "ß" finds those elements.
TEST_F(CounterTest, CaseBlindFiltersFindTheFoldedSharpS) {
  Settings.SetInt(psiCountType, 2);
  Settings.SetInt(psiSorting, 4);
  Settings.SetBool(psiOnlyElementsCase, false);
  const std::string text = "Stra\u00DFe Fu\u00DF Gr\u00FC\u00DFe";
  struct {
    int32_t Filter;
    const char* Text;
    bool CapitalSS;
    Pairs Want;
  } const cases[] = {
      {psiOnlyElementsContaining, "\u00DF", false,
       {{"A\u1E9E", 1}, {"\u1E9EE", 2}, {"U\u1E9E", 1}, {"\u00DC\u1E9E", 1}}},
      {psiOnlyElementsContaining, "\u1E9E", false,
       {{"A\u1E9E", 1}, {"\u1E9EE", 2}, {"U\u1E9E", 1}, {"\u00DC\u1E9E", 1}}},
      {psiOnlyElementsStartingWith, "\u00DF", false, {{"\u1E9EE", 2}}},
      {psiOnlyElementsEndingWith, "\u00DF", false, {{"A\u1E9E", 1}, {"U\u1E9E", 1}, {"\u00DC\u1E9E", 1}}},
      {psiOnlyElementsEndingWith, "\u00FC\u00DF", false, {{"\u00DC\u1E9E", 1}}},
      {psiOnlyElementsContaining, "\u00F6", false, {}},
      {psiOnlyElementsContaining, "\u00DF", true, {{"SS", 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    Settings.SetBool(psiReplaceCapitalSharpS, c.CapitalSS);
    Settings.Set(c.Filter, c.Text);
    EXPECT_EQ(Count(text), c.Want);
    Settings.Set(c.Filter, "");
  }
  // A regular expression without regard to case finds them too.
  Settings.SetBool(psiReplaceCapitalSharpS, false);
  Settings.SetBool(psiOnlyElementsRegex, true);
  Settings.Set(psiOnlyElementsContaining, "\u00DF");
  EXPECT_EQ(Count(text), (Pairs{{"A\u1E9E", 1}, {"\u1E9EE", 2}, {"U\u1E9E", 1}, {"\u00DC\u1E9E", 1}}));
  Settings.Set(psiOnlyElementsContaining, "");
  Settings.Set(psiOnlyElementsStartingWith, "\u00DF");
  EXPECT_EQ(Count(text), (Pairs{{"\u1E9EE", 2}}));
  Settings.Set(psiOnlyElementsStartingWith, "");
  Settings.Set(psiOnlyElementsEndingWith, "\u00DF");
  EXPECT_EQ(Count(text), (Pairs{{"A\u1E9E", 1}, {"U\u1E9E", 1}, {"\u00DC\u1E9E", 1}}));
}

TEST_F(CounterTest, ElementFiltersInOrder) {
  Settings.SetInt(psiCountType, 0);
  Settings.SetInt(psiSorting, 4);
  Settings.Set(psiOnlyElementsStartingWith, "B");
  Settings.Set(psiOnlyElementsEndingWith, "D");
  EXPECT_EQ(Count("bad bed bet aid"), (Pairs{{"BAD", 1}, {"BED", 1}}));
  Settings.Set(psiOnlyElementsContaining, "E");
  EXPECT_EQ(Count("bad bed bet aid"), (Pairs{{"BED", 1}}));
  Settings.Set(psiOnlyElementsContaining, "e");
  Settings.SetBool(psiOnlyElementsCase, false);
  EXPECT_EQ(Count("bad bed bet aid"), (Pairs{{"BED", 1}}));
  Settings.Set(psiOnlyElementsContaining, "");
  Settings.Set(psiOnlyElementsStartingWith, "");
  Settings.Set(psiOnlyElementsEndingWith, "[TD]");
  Settings.SetBool(psiOnlyElementsRegex, true);
  EXPECT_EQ(Count("bad bed bet aim"), (Pairs{{"BAD", 1}, {"BED", 1}, {"BET", 1}}));
  // Position keys are filtered as whole keys.
  Settings.SetBool(psiOnlyElementsRegex, false);
  Settings.Set(psiOnlyElementsEndingWith, "_1");
  Settings.SetInt(psiCountType, 1);
  Settings.SetBool(psiCountPositions, true);
  EXPECT_EQ(Count("ab ba"), (Pairs{{"A_1", 1}, {"B_1", 1}}));
  // A regular expression for the end asks of whole characters: "\\w$" ends
  // the words on "ß" and "ä" as well as on "f" (not "é": no word character
  // of the engine).
  Settings.SetInt(psiCountType, 0);
  Settings.SetBool(psiCountPositions, false);
  Settings.SetBool(psiCombineLowUp, false);
  Settings.SetBool(psiOnlyElementsRegex, true);
  Settings.Set(psiOnlyElementsEndingWith, "\\w$");
  EXPECT_EQ(Count("caf\u00E9 Fu\u00DF chef B\u00E4"),
            (Pairs{{"Fu\u00DF", 1}, {"chef", 1}, {"B\u00E4", 1}}));
  // A hex escape of a character above 0x7F finds that character, with and
  // without regard to case, in the element filters and in the pre-filter.
  Settings.Set(psiOnlyElementsEndingWith, "");
  Settings.Set(psiOnlyElementsContaining, "\\x{e4}");
  Settings.SetBool(psiOnlyElementsCase, false);
  EXPECT_EQ(Count("\u00E4x \u00C4y bz"), (Pairs{{"\u00E4x", 1}, {"\u00C4y", 1}}));
  Settings.SetBool(psiOnlyElementsCase, true);
  EXPECT_EQ(Count("\u00E4x \u00C4y bz"), (Pairs{{"\u00E4x", 1}}));
  Settings.Set(psiOnlyElementsContaining, "");
  Settings.SetBool(psiCountRegex, true);
  Settings.SetBool(psiCountRegexBrackets, false);
  Settings.Set(psiCountRegexExpr, "\\xE4\\w");
  EXPECT_EQ(Count("\u00E4x \u00C4y bz"), (Pairs{{"\u00E4x", 1}}));
}

TEST_F(CounterTest, SortOrders) {
  Settings.SetInt(psiCountType, 0);
  const std::string text = "beta alpha Beta gamma beta";
  Settings.SetBool(psiCombineLowUp, false);
  Settings.SetInt(psiSorting, 0);
  auto asc = Count(text);
  ASSERT_EQ(asc.size(), 4u);
  EXPECT_EQ(asc[0].first, "alpha");
  EXPECT_EQ(asc[3].first, "gamma");
  Settings.SetInt(psiSorting, 1);
  EXPECT_EQ(Count(text)[0].first, "gamma");
  Settings.SetInt(psiSorting, 3);
  EXPECT_EQ(Count(text)[0], (std::pair<std::string, int>{"beta", 2}));
  Settings.SetInt(psiSorting, 2);
  EXPECT_EQ(Count(text)[3], (std::pair<std::string, int>{"beta", 2}));
  Settings.SetInt(psiSorting, 4);
  EXPECT_EQ(Count(text), (Pairs{{"beta", 2}, {"alpha", 1}, {"Beta", 1}, {"gamma", 1}}));
}

TEST_F(CounterTest, RegularExpressionFilter) {
  Settings.SetBool(psiCountRegex, true);
  Settings.Set(psiCountRegexExpr, "[A-Z]+");
  auto r = Engine.RunCount("AB cd EF", Settings);
  EXPECT_TRUE(Engine.GlobalErg->Items.empty());  // no group: nothing
  EXPECT_EQ(r.OutputText, "");

  std::string shown, caption;
  Engine.OnShowMatches = [&](const std::string& ACaption, const std::string& AText, const std::string&) {
    caption = ACaption;
    shown = AText;
  };
  Settings.SetBool(psiCountRegexShowMatches, true);
  Settings.Set(psiCountRegexExpr, "([A-Z])([a-z])?");
  Settings.SetInt(psiSorting, 4);
  Settings.SetBool(psiCombineLowUp, false);
  Count("Ab C xD");
  EXPECT_EQ(shown, "A\nb\nC\nD");
  EXPECT_EQ(caption, SprRes(92));
  EXPECT_EQ(Items(*Engine.GlobalErg), (Pairs{{"A", 1}, {"b", 1}, {"C", 1}, {"D", 1}}));
  Settings.SetBool(psiCountRegexBrackets, false);
  Count("Ab C xD");
  EXPECT_EQ(shown, "Ab\nC\nD");
}

// A pre-filter whose loop holds a brace repeat that may match nothing
// ("(\s*\d{0,3})+", as for numbers with blanks) takes its matches and
// counts them; it was refused with a compile error and gave an empty table.
TEST_F(CounterTest, RegularExpressionFilterWithALoopOverABraceRepeat) {
  std::string shown = "(not shown)";
  Engine.OnShowMatches = [&](const std::string&, const std::string& AText, const std::string&) { shown = AText; };
  Settings.SetBool(psiCountRegex, true);
  Settings.SetBool(psiCountRegexShowMatches, true);
  Settings.SetBool(psiCountRegexBrackets, false);
  Settings.Set(psiCountRegexExpr, "x(\\s*\\d{0,3})+");
  Settings.SetInt(psiCountType, 1);
  Engine.RunCount("x 12 x34 y x", Settings);
  EXPECT_EQ(shown, "x 12 \nx34 \nx");
  Settings.Set(psiCountRegexExpr, "(ab{0,2})+");
  Engine.RunCount("abbab a c", Settings);
  EXPECT_EQ(shown, "abbab\na");
}

// The filter finds the same matches in a piece of text wherever it stands:
// the engine is chosen by the pattern, so the characters around a piece
// (umlauts, Cyrillic, characters beyond U+FFFF, or plain ASCII only) do not
// change what a pattern matches in it. A plain pattern runs on the byte
// engine ("\w" an ASCII letter or digit), one with a non-ASCII character on
// the UTF-16 engine ("\w" with "_" and the German letters).
TEST_F(CounterTest, RegularExpressionMatchesDoNotDependOnTheRestOfTheText) {
  std::string shown;
  Engine.OnShowMatches = [&](const std::string&, const std::string& AText, const std::string&) { shown = AText; };
  Settings.SetBool(psiCountRegex, true);
  Settings.SetBool(psiCountRegexShowMatches, true);
  Settings.SetInt(psiCountType, 1);
  auto filter = [&](const std::string& AText) {
    shown = "(not shown)";
    Engine.RunCount(AText, Settings);
    return shown;
  };
  auto join = [](const std::string& A, const std::string& B) { return A.empty() || B.empty() ? A + B : A + "\n" + B; };
  const struct {
    const char* Pattern;
    bool Groups;
    const char* Piece;
    const char* Matches;  // in the piece alone
  } cases[] = {
      {"\\w+", false, "foo_bar baz", "foo\nbar\nbaz"},
      {"(\\w+)@(\\w+)\\.(\\w+)", true, "john_doe@example.org", "doe\nexample\norg"},
      {"[a-z_]+", false, "foo_bar-baz", "foo_bar\nbaz"},
      {"\\w\\w", false, "a_b9", "b9"},
      {"\\bba\\w*", false, "foo_bar bar", "bar\nbar"},
      {"\\w+|\u00FC", false, "foo_bar baz", "foo_bar\nbaz"},
      {"\\w+|\u00FC", false, "K\u00E4se, Stra\u00DFe", "K\u00E4se\nStra\u00DFe"},
      {"(\\w+)_(\\w+)|\u00FC", true, "snake_case x_y", "snake\ncase\nx\ny"},
      {"o\\b|\u00FC", false, "foo_o foo", "o\no"},
      {"\\S+|\u00FC", false, "a\u00E4 \u043C\u0438\u0440", "a\u00E4\n\u043C\u0438\u0440"},
  };
  const char* kContexts[] = {"plain ascii text", "\u00E4", "Gr\u00FC\u00DFe", "\u041F\u0440\u0438\u0432\u0435\u0442",
                             "\U0001F600", "x_y"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pattern + std::string(" on ") + c.Piece);
    Settings.Set(psiCountRegexExpr, c.Pattern);
    Settings.SetBool(psiCountRegexBrackets, c.Groups);
    EXPECT_EQ(filter(c.Piece), c.Matches);
    for (const char* context : kContexts) {
      SCOPED_TRACE(context);
      const std::string around = filter(context);
      EXPECT_EQ(filter(std::string(c.Piece) + "\n" + context), join(c.Matches, around));
      EXPECT_EQ(filter(std::string(context) + "\n" + c.Piece), join(around, c.Matches));
    }
  }
}

// A pattern that can take part of a character ("." here) runs where a
// character is one unit: "u." takes "u" and the whole "ß" of "Fuß", and the
// result counts "ß", never half of its two bytes.
TEST_F(CounterTest, RegularExpressionKeepsCharactersWhole) {
  std::string shown;
  Engine.OnShowMatches = [&](const std::string&, const std::string& AText, const std::string&) { shown = AText; };
  Settings.SetInt(psiCountType, 1);
  Settings.SetBool(psiCountRegex, true);
  Settings.SetBool(psiCountRegexBrackets, false);
  Settings.SetBool(psiCountRegexShowMatches, true);
  Settings.SetBool(psiAlwaysCountSmallSharpS, true);
  const struct {
    const char* Pattern;
    const char* Text;
    const char* Shown;
    Pairs Counted;
  } cases[] = {
      {"u.", "Fu\u00DF Fu\u00DF", "u\u00DF\nu\u00DF", {{"U", 2}, {"\u00DF", 2}}},
      {"[^a ]", "a\u00E4 \U0001F600", "\u00E4\n\U0001F600", {{"\u00C4", 1}, {"\U0001F600", 1}}},
      {"x\\D", "x\u20AC x\u9009", "x\u20AC\nx\u9009", {{"X", 2}, {"\u9009", 1}}},  // "€" is no letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pattern);
    Settings.Set(psiCountRegexExpr, c.Pattern);
    shown = "(not shown)";
    Pairs counted = Count(c.Text);
    EXPECT_EQ(shown, c.Shown);
    std::sort(counted.begin(), counted.end());
    Pairs expected = c.Counted;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(counted, expected);
  }
}

// The element filters in regular-expression mode choose the engine by the
// pattern as well: "^\w+$" (byte engine) keeps neither "äb_1" nor "ab_1".
TEST_F(CounterTest, RegularExpressionElementFiltersChooseByThePattern) {
  Settings.SetInt(psiCountType, 1);
  Settings.SetBool(psiCountPositions, true);
  Settings.SetBool(psiCombineLowUp, false);
  Settings.SetInt(psiSorting, 4);
  Settings.SetBool(psiOnlyElementsRegex, true);
  Settings.Set(psiOnlyElementsContaining, "^\\w+$");
  EXPECT_EQ(Count("\u00E4b ab"), (Pairs{}));
  Settings.Set(psiOnlyElementsContaining, "^[a-z]+_1$");
  EXPECT_EQ(Count("\u00E4b ab"), (Pairs{{"a_1", 1}}));
  Settings.Set(psiOnlyElementsContaining, "^\\w+$|\u00FC");
  EXPECT_EQ(Count("\u00E4b ab"), (Pairs{{"\u00E4_1", 1}, {"b_2", 2}, {"a_1", 1}}));
}

// A regular-expression element filter that runs out of the run's budget
// leaves the result, its total and the shown table as they were before the
// run, whether the run replaces the result or adds to it.
TEST_F(CounterTest, ElementFilterOutOfBudgetKeepsThePreviousResult) {
  Settings.SetInt(psiCountType, 0);
  Settings.SetInt(psiSorting, 4);
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "replacing" : "accumulating");
    Settings.SetBool(psiCountResetCounter, true);
    Settings.SetBool(psiOnlyElementsRegex, false);
    Settings.Set(psiOnlyElementsContaining, "");
    Count("beta gamma beta");
    const Pairs before = Items(*Engine.GlobalErg);
    ASSERT_EQ(before, (Pairs{{"BETA", 2}, {"GAMMA", 1}}));
    ASSERT_EQ(Engine.GlobalErgTotal, 3);
    Settings.SetBool(psiCountResetCounter, reset);
    Settings.SetBool(psiOnlyElementsRegex, true);
    Settings.Set(psiOnlyElementsContaining, "(A|AA)*C|!");
    SetRegExCallStepBudget(1000000);
    auto r = Engine.RunCount(std::string(40, 'a') + " beta delta", Settings);
    SetRegExCallStepBudget(0);
    EXPECT_FALSE(r.Ran);  // the table shown stays
    ASSERT_EQ(r.Messages.size(), 1u);
    EXPECT_EQ(r.Messages[0].Text.rfind("The regular expression is too complex for this text", 0), 0u);
    EXPECT_EQ(Items(*Engine.GlobalErg), before);
    EXPECT_EQ(Engine.GlobalErgTotal, 3);
    // The list still finds its items: a later run adds to them.
    Settings.SetBool(psiCountResetCounter, false);
    Settings.SetBool(psiOnlyElementsRegex, false);
    Settings.Set(psiOnlyElementsContaining, "");
    EXPECT_EQ(Count("gamma"), (Pairs{{"BETA", 2}, {"GAMMA", 2}}));
  }
}

TEST_F(CounterTest, RegularExpressionRunIsBoundedAsAWhole) {
  // Each search fits the budget, all of them together do not: the run stops
  // with the engine's message and the previous result stays.
  SetRegExCallStepBudget(1000000);
  Engine.GlobalErg = TIntStrArrayObj::Create();  // a result, as a count leaves one
  Engine.GlobalErg->Add(3, "X");
  Settings.SetBool(psiCountRegex, true);
  Settings.SetBool(psiCountRegexBrackets, false);
  Settings.Set(psiCountRegexExpr, "(a|aa)*c|!");
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string(16, 'a') + "!";
  auto r = Engine.RunCount(text, Settings);
  SetRegExCallStepBudget(0);
  EXPECT_FALSE(r.Ran);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Kind, pmkError);
  EXPECT_EQ(r.Messages[0].Text,
            "The regular expression is too complex for this text: its search ran out of steps before it could finish. "
            "Simplify the expression or count a shorter text.");
  EXPECT_EQ(Items(*Engine.GlobalErg), (Pairs{{"X", 3}}));
  // The same text in a few pieces counts normally.
  auto r2 = Engine.RunCount(text.substr(0, 34), Settings);
  EXPECT_TRUE(r2.Ran);
  EXPECT_TRUE(r2.Messages.empty());
}

// A search whose work is linear in its text does not run out of steps on a
// long text: the pre-filter "(a|b)c" finds its one match at the end of
// 10,000,000 "a", and the letters of that match are counted.
TEST_F(CounterTest, APlainPreFilterFindsItsMatchInALongText) {
  Settings.SetBool(psiCountRegex, true);
  Settings.Set(psiCountRegexExpr, "(a|b)c");
  // The pre-filter takes the match's group, as it does by default: "a".
  auto r = Engine.RunCount(std::string(10000000, 'a') + "ac", Settings);
  EXPECT_TRUE(r.Ran);
  EXPECT_TRUE(r.Messages.empty()) << r.Messages[0].Text;
  EXPECT_EQ(Engine.GlobalErgTotal, 1);
}

// More characters to count than the letter groups of the character-list
// order (or the groups added with count 0) can be built for: the run names
// the limit and changes nothing, never an empty list in silence.
TEST_F(CounterTest, TooManyCombinationsOfTheCountedCharactersAreNamed) {
  auto chars = [](uint32_t ACount) {
    std::string t;
    for (uint32_t i = 0; i < ACount; ++i) t += UnicodeToUTF8(0x4E00 + i);
    return t;
  };
  const std::string limit = "At most 10,000,000 letter groups can be made from the characters to count. "
                            "List fewer characters or count shorter groups.";
  const struct {
    int32_t Type, Sorting;
    uint32_t Chars;
    bool Only, AddAll, Positions, Refused;
  } cases[] = {
      {3, 5, 216, true, false, false, true},   // presets of the character-list order
      {2, 5, 3163, true, false, false, true},
      {3, 0, 216, false, true, false, true},   // groups added with count 0
      {3, 0, 216, false, true, true, true},
      {3, 5, 216, false, false, false, false},  // no list in use
      {3, 5, 216, true, false, true, false},    // positions: no presets
      {4, 5, 5000, true, false, false, false},  // no groups of four are listed
      {3, 0, 216, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.Type << ", sorting " << c.Sorting << ", " << c.Chars);
    Engine.GlobalErg = TIntStrArrayObj::Create();
    Engine.GlobalErg->Add(3, "X");
    Engine.GlobalErgTotal = 3;
    Settings.SetInt(psiCountType, c.Type);
    Settings.SetInt(psiSorting, c.Sorting);
    Settings.Set(psiCountOnlyChars, chars(c.Chars));
    Settings.SetBool(psiCountOnly, c.Only);
    Settings.SetBool(psiAddAllCountedChars, c.AddAll);
    Settings.SetBool(psiCountPositions, c.Positions);
    auto r = Engine.RunCount("\u4E00\u4E01\u4E02\u4E03", Settings);
    if (c.Refused) {
      EXPECT_FALSE(r.Ran);
      ASSERT_EQ(r.Messages.size(), 1u);
      EXPECT_EQ(r.Messages[0].Kind, pmkError);
      EXPECT_EQ(r.Messages[0].Text, limit);
      EXPECT_EQ(Items(*Engine.GlobalErg), (Pairs{{"X", 3}}));
      EXPECT_EQ(Engine.GlobalErgTotal, 3);
    } else {
      EXPECT_TRUE(r.Ran);
      EXPECT_TRUE(r.Messages.empty());
      EXPECT_NE(Items(*Engine.GlobalErg), (Pairs{{"X", 3}}));
    }
  }
}

TEST_F(CounterTest, AccumulationAndReset) {
  Settings.SetInt(psiCountType, 0);
  Settings.SetInt(psiSorting, 3);
  std::string long_text;
  for (int i = 0; i < 600; ++i) long_text += (i % 3 ? "alpha " : "beta gamma ");
  Count(long_text);
  Settings.SetBool(psiCountResetCounter, false);
  auto acc = Count("beta beta delta");
  EXPECT_EQ(acc[0], (std::pair<std::string, int>{"ALPHA", 400}));
  EXPECT_EQ(acc[1], (std::pair<std::string, int>{"BETA", 202}));
  EXPECT_EQ(acc.back(), (std::pair<std::string, int>{"DELTA", 1}));
  EXPECT_EQ(Engine.GlobalErgTotal, 400 + 202 + 200 + 1);

  Engine.pm_counter_resetcounterClick();
  EXPECT_EQ(Engine.GlobalErg->Count(), 0);
  EXPECT_EQ(Count("beta"), (Pairs{{"BETA", 1}}));
}

TEST_F(CounterTest, OtherCountingModes) {
  Settings.SetInt(psiSorting, 4);
  Settings.SetInt(psiCountType, 7);
  EXPECT_EQ(Count("Tasche"), (Pairs{{"TA", 1}, {"SCHE", 1}}));
  Settings.SetInt(psiCountType, 3);
  EXPECT_EQ(Count("abcd"), (Pairs{{"ABC", 1}, {"BCD", 1}}));
  Settings.SetBool(psiCountBlanks, true);
  Settings.SetInt(psiCountType, 2);
  EXPECT_EQ(Count("a b"), (Pairs{{"A ", 1}, {" B", 1}}));
  Settings.SetBool(psiCountPositions, true);
  EXPECT_EQ(Count("abc"), (Pairs{{"AB_1", 1}, {"BC_2", 1}}));
}

TEST_F(CounterTest, TableColumnsPercentagesAndTotal) {
  Settings.SetInt(psiSorting, 4);
  Count("AAAB");
  TStrArray2D t;
  Engine.GlobalErgAsStrArray2D(t, Settings);
  EXPECT_EQ(t, (TStrArray2D{{"A", "3", "75.00%"}, {"B", "1", "25.00%"}}));
  Settings.SetInt(psiPercentDecimalPlaces, 0);
  Engine.GlobalErgAsStrArray2D(t, Settings);
  EXPECT_EQ(t, (TStrArray2D{{"A", "3", "75%"}, {"B", "1", "25%"}}));
  Settings.SetBool(psiShowNumber, false);
  EXPECT_EQ(Engine.CountAusgabe(Settings),
            "A      75%\n"
            "B      25%\n"
            "Total    4  \n");
  Settings.SetBool(psiShowFrequency, false);
  Engine.GlobalErgAsStrArray2D(t, Settings);
  EXPECT_EQ(t, (TStrArray2D{{"A"}, {"B"}}));
  Settings.SetBool(psiShowTotal, false);
  EXPECT_EQ(Engine.CountAusgabe(Settings), "A\nB\n");

  // Percentages on the basis of all counted elements, or of those shown.
  Settings.LoadDeclaredDefaults();
  Settings.SetInt(psiSorting, 4);
  Settings.Set(psiMinFrequence, "30");
  Count("AAAB");
  Engine.GlobalErgAsStrArray2D(t, Settings);
  EXPECT_EQ(t, (TStrArray2D{{"A", "3", "75.00%"}}));
  Settings.SetBool(psiOldBasis, false);
  Engine.GlobalErgAsStrArray2D(t, Settings);
  EXPECT_EQ(t, (TStrArray2D{{"A", "3", "100.00%"}}));
  EXPECT_EQ(Engine.CountAusgabe(Settings), "A      3  100.00%\nTotal  3         \n");

  // A base of 0 and an empty result.
  Engine.GlobalErg->Clear();
  Engine.GlobalErg->Add(0, "Z");
  Engine.GlobalErgTotal = 0;
  Engine.GlobalErgAsStrArray2D(t, Settings);
  EXPECT_EQ(t, (TStrArray2D{{"Z", "0", "0.00%"}}));
  Engine.GlobalErg->Clear();
  EXPECT_EQ(Engine.CountAusgabe(Settings), "");
}

TEST(PercentFormat, RoundsToTenDigitsThenToDecimals) {
  EXPECT_EQ(FormatPercentValue(100.0 / 3, 15), "33.333333330000000");
  EXPECT_EQ(FormatPercentValue(100, 2), "100.00");
  EXPECT_EQ(FormatPercentValue(0, 3), "0.000");
  EXPECT_EQ(FormatPercentValue(0.005, 2), "0.01");
  EXPECT_EQ(FormatPercentValue(0.004, 2), "0.00");
  EXPECT_EQ(FormatPercentValue(200.0 / 3, 0), "67");
  EXPECT_EQ(FormatPercentValue(99.995, 2), "100.00");
  EXPECT_EQ(FormatPercentValue(12.5, 1), "12.5");
  EXPECT_EQ(FormatPercentValue(12.5, 40), FormatPercentValue(12.5, 18));
  DefaultFormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(FormatPercentValue(12.5, 2), "12,50");
  DefaultFormatSettings().DecimalSeparator = '.';
}

// The folds of a large text run piece by piece; the counts must be those of
// the whole text folded at once (as the folds are written), also where a
// capital umlaut ends a piece, with malformed bytes, and with a NUL or an
// over-long sequence that ends the walking folds. The folded text itself is
// compared through a count of single characters without folds.
TEST_F(CounterTest, FoldsOfLargeTextsMatchWholeTextFolds) {
  const auto wholeFold = WholeTextFold;
  static const char* const kTokens[] = {"a", "b ", "\u00C4", "\u00E4", "\u00DF", "\u1E9E", "\u00E9", "\u00D6x",
                                        "\u00DCB", "\xC3", "\xFF", "\x80", "\u0131", "  "};
  RandSeed(3);
  std::string base;
  while (base.size() < (1u << 20) + 200000) base += kTokens[Random(14)];
  // A capital umlaut just before the first piece's end.
  base.replace((1u << 20) - 3, 4, "a\u00C4\u00E4");
  const std::string enders[] = {"", std::string(1, '\0'), "\xE0\x80\x80"};
  struct TCase {
    bool Umlauts, Accents, LowUp, CapitalSS, Always;
  };
  const TCase cases[] = {{true, false, false, false, false},
                         {false, true, false, false, false},
                         {false, false, true, false, true},
                         {true, true, true, true, false}};
  for (const std::string& ender : enders) {
    std::string text = base;
    if (!ender.empty()) text.insert(500000, ender);
    for (const TCase& c : cases) {
      SCOPED_TRACE("ender " + std::to_string(ender.size()) + " folds " + std::to_string(c.Umlauts) +
                   std::to_string(c.Accents) + std::to_string(c.LowUp) + std::to_string(c.CapitalSS) +
                   std::to_string(c.Always));
      Settings.SetBool(psiReplaceUmlauts, c.Umlauts);
      Settings.SetBool(psiReplaceAccents, c.Accents);
      Settings.SetBool(psiCombineLowUp, c.LowUp);
      Settings.SetBool(psiReplaceCapitalSharpS, c.CapitalSS);
      Settings.SetBool(psiAlwaysCountSmallSharpS, c.Always);
      const Pairs folded = Count(text);
      Settings.SetBool(psiReplaceUmlauts, false);
      Settings.SetBool(psiReplaceAccents, false);
      Settings.SetBool(psiCombineLowUp, false);
      EXPECT_EQ(folded, Count(wholeFold(text, c.Umlauts, c.Accents, c.LowUp, c.CapitalSS, c.Always)));
    }
  }
}

// The folds and the count run on small pieces (64 bytes): for every count
// type and fold combination the result and the output text must be those of
// counting the whole text folded at once, with words and letter groups
// across piece edges, multibyte and malformed characters, combining marks,
// a NUL or an over-long sequence that ends the text, and a word filter.
TEST_F(CounterTest, PieceWiseFoldAndCountEqualWholeText) {
  static const char* const kTokens[] = {"Wort",  "stra\u00DFe", "\u00C4rger", "\u00D6l",    "\u00DCBER", "\u00E9t\u00E9",
                                        "x\u0301", "\u0131",      "\u043F\u0440\u0438", "\u65E5\u672C", "\u1E9E",
                                        " ",     " ",           ",",           "\n",          "'",          "\xC3",
                                        "\xFF",  "\x80",        "ab",          "\u00E4",      "Z"};
  constexpr int kTokenCount = sizeof(kTokens) / sizeof(kTokens[0]);
  RandSeed(11);
  std::string base;
  while (base.size() < 4000) base += kTokens[Random(kTokenCount)];
  // A long word across many pieces.
  base.insert(1000, std::string(300, 'q'));
  const std::string enders[] = {"", std::string(1, '\0'), "\xE0\x80\x80"};
  struct TFolds {
    bool Umlauts, Accents, LowUp, CapitalSS, Always;
  };
  std::vector<TFolds> folds;
  for (int m = 1; m < 8; ++m) folds.push_back({(m & 1) != 0, (m & 2) != 0, (m & 4) != 0, false, true});
  folds.push_back({false, false, true, true, false});
  Settings.SetInt(psiSorting, 4);
  Settings.SetBool(psiMinIsPercent, false);
  for (const std::string& ender : enders) {
    std::string text = base;
    if (!ender.empty()) text.insert(2500, ender);
    for (int type = 0; type <= 7; ++type)
      for (const TFolds& f : folds)
        for (const bool exclude : {false, true}) {
          if (exclude && type != 0 && type != 2) continue;
          SCOPED_TRACE("ender " + std::to_string(ender.size()) + " type " + std::to_string(type) + " folds " +
                       std::to_string(f.Umlauts) + std::to_string(f.Accents) + std::to_string(f.LowUp) +
                       std::to_string(f.CapitalSS) + " exclude " + std::to_string(exclude));
          Settings.SetInt(psiCountType, type);
          Settings.SetBool(psiCountExclude, exclude);
          Settings.Set(psiCountExcludeChars, "z\u00E9");
          Engine.CountPieceBytes = 64;
          Settings.SetBool(psiReplaceUmlauts, f.Umlauts);
          Settings.SetBool(psiReplaceAccents, f.Accents);
          Settings.SetBool(psiCombineLowUp, f.LowUp);
          Settings.SetBool(psiReplaceCapitalSharpS, f.CapitalSS);
          Settings.SetBool(psiAlwaysCountSmallSharpS, f.Always);
          const TCountResult pieces = Engine.RunCount(text, Settings);
          const Pairs pieceItems = Items(*Engine.GlobalErg);
          const int64_t pieceTotal = Engine.GlobalErgTotal;
          Settings.SetBool(psiReplaceUmlauts, false);
          Settings.SetBool(psiReplaceAccents, false);
          Settings.SetBool(psiCombineLowUp, false);
          // The case fold also folds the filter lists.
          if (f.LowUp) Settings.Set(psiCountExcludeChars, UTF8UpperCase("z\u00E9"));
          const TCountResult whole =
              Engine.RunCount(WholeTextFold(text, f.Umlauts, f.Accents, f.LowUp, f.CapitalSS, f.Always), Settings);
          EXPECT_EQ(pieceItems, Items(*Engine.GlobalErg));
          EXPECT_EQ(pieceTotal, Engine.GlobalErgTotal);
          EXPECT_EQ(pieces.OutputText, whole.OutputText);
          EXPECT_GT(pieceItems.size(), 3u);
        }
  }
}

// The result text of a long list (built in slices of rows) is the table of
// GlobalErgAsStrArray2D with the total line rendered at once, also where the
// widest element, count or share comes late in the list.
TEST_F(CounterTest, ResultTextOfLongListsEqualsWholeTable) {
  struct TCase {
    bool Number, Frequency, Total;
  };
  const TCase cases[] = {{true, true, true}, {false, true, true}, {true, false, false}, {false, false, true}};
  Engine.GlobalErg = TIntStrArrayObj::Create();  // a result, as a count leaves one
  for (const size_t n : {size_t{1}, size_t{4096}, size_t{4097}, size_t{10000}}) {
    Engine.GlobalErg->Clear();
    for (size_t i = 0; i < n; ++i) {
      std::string word = "w" + std::to_string(i);
      if (i == n - 2) word = "\u00E4\u0301\u65E5long-element-late";
      Engine.GlobalErg->Add(i + 1 == n ? 1234567 : static_cast<int32_t>(i % 97 + 1), word);
    }
    Engine.GlobalErgTotal = Engine.GlobalErg->GetSum() + 5;
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::to_string(n) + " items, case " + std::to_string(c.Number) + std::to_string(c.Frequency) +
                   std::to_string(c.Total));
      Settings.SetBool(psiShowNumber, c.Number);
      Settings.SetBool(psiShowFrequency, c.Frequency);
      Settings.SetBool(psiShowTotal, c.Total);
      Settings.SetBool(psiOldBasis, true);
      TStrArray2D table;
      Engine.GlobalErgAsStrArray2D(table, Settings);
      if (c.Total) table.push_back({SprRes(390), std::to_string(Engine.GlobalErg->GetSum()), ""});
      TDocTXT doc;
      doc.SetColumnAlignment(1, 1);
      doc.SetColumnAlignment(2, 1);
      doc.AddTable(table);
      EXPECT_EQ(Engine.CountAusgabe(Settings), doc.AsText);
    }
  }
  Engine.GlobalErg->Clear();
  EXPECT_EQ(Engine.CountAusgabe(Settings), "");
}
