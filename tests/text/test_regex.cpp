// Case tables for the two regular-expression engines and the one-call functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QNKRegExprA.h"
#include "QNKRegExprFuncs.h"
#include "QNKRegExprW.h"
#include "VxHangGuard.h"

namespace {

// ASCII (or \u-escaped) literal as the engine's unit string.
template <typename E>
typename E::Str S(const char16_t* s) {
  typename E::Str r;
  for (; *s; ++s) r.push_back(static_cast<typename E::Str::value_type>(*s));
  return r;
}

template <typename E>
class RegexBoth : public ::testing::Test {};
using Engines = ::testing::Types<TRegExprA, TRegExprW>;
TYPED_TEST_SUITE(RegexBoth, Engines);

// First match of pattern in text: {pos, len}, {-1,-1} when none.
template <typename E>
std::pair<int, int> First(const char16_t* pattern, const char16_t* text, E* keep = nullptr) {
  E local;
  E& re = keep ? *keep : local;
  re.SetExpression(S<E>(pattern));
  if (!re.Exec(S<E>(text))) return {-1, -1};
  return {re.GetMatchPos(0), re.GetMatchLen(0)};
}

using PL = std::pair<int, int>;

TYPED_TEST(RegexBoth, MatchTable) {
  using E = TypeParam;
  struct Case {
    const char16_t* pattern;
    const char16_t* text;
    int pos, len;
  };
  const Case cases[] = {
      {u"abc", u"xxabcx", 3, 3},
      {u"a|ab", u"ab", 1, 1},
      {u"(a|ab)(c|bcd)", u"abcd", 1, 4},
      {u"a*", u"", 1, 0},
      {u"a*", u"baaa", 1, 0},
      {u"a+", u"baaa", 2, 3},
      {u"a+?", u"baaa", 2, 1},
      {u"a*?b", u"aaab", 1, 4},
      {u"(ab)+", u"xababab", 2, 6},
      {u"(ab)+?", u"xababab", 2, 2},
      {u"(ab)*c", u"ababc", 1, 5},
      {u"(ab)*?c", u"ababc", 1, 5},
      {u"(ab){2}", u"abababab", 1, 4},
      {u"(ab){2,}", u"abababab", 1, 8},
      {u"(ab){1,3}?", u"ababab", 1, 2},
      {u"a{2,3}", u"aaaa", 1, 3},
      {u"a{2,3}?", u"aaaa", 1, 2},
      {u"a??b", u"ab", 1, 2},
      {u"(a)?b", u"b", 1, 1},
      {u"(a|b)*c", u"xxababc", 3, 5},
      {u"x(a|b)*?c", u"xababc", 1, 6},
      {u"(a)(b)\\2\\1", u"xabba", 2, 4},
      {u"(a+)b\\1", u"aaabaa", 2, 5},
      {u"^abc", u"abcabc", 1, 3},
      {u"^bc", u"abc", -1, -1},
      {u"bc$", u"bcbc", 3, 2},
      {u"\\Abc", u"bc", 1, 2},
      {u"c\\Z", u"cc", 2, 1},
      {u"\\d+", u"ab123c", 3, 3},
      {u"\\D+", u"12ab3", 3, 2},
      {u"\\s+", u"a \t\r\nb", 2, 4},
      {u"\\S+", u"  ab ", 3, 2},
      {u"\\bab", u"cab ab", 5, 2},
      {u"\\Bab", u"cab ab", 2, 2},
      {u"[]a]+", u"x]a]", 2, 3},
      {u"[a-]+", u"x-a-", 2, 3},
      {u"[-a]+", u"x-a-", 2, 3},
      {u"[a-\\d]+", u"xa-5b", 2, 3},
      {u"[a-c-e]+", u"xabc-ed", 2, 5},
      {u"[^a-c]+", u"abxyc", 3, 2},
      {u"[\\D]", u"aD", 2, 1},
      {u"[\\b]", u"ab", 2, 1},
      {u"\\x41\\x{42}", u"zAB", 2, 2},
      {u"\\t\\n", u"a\t\n", 2, 2},
      {u"\\.\\*", u"a.*", 2, 2},
      {u"a{,3}", u"a{,3}", 1, 5},
      {u"a{2", u"aa{2", 2, 3},
      {u"x{}", u"x{}", 1, 3},
      {u"a}", u"a}", 1, 2},
      {u"(?i)abc", u"xABC", 2, 3},
      {u"(a(?i)b)c", u"aBc", 1, 3},
      {u"(a(?i)b)c", u"aBC", -1, -1},
      {u"(?#note)a", u"ba", 2, 1},
      {u"(?i)[a-c]+", u"xAbC", 2, 3},
      {u"(?i)(a)\\1", u"aA", 1, 2},
      {u"(?x) a b # comment\n c", u"abc", 1, 3},
      {u"(?x)[ ]", u"a b", 2, 1},
      {u"(?s-s).", u"\r\na", 3, 1},
      {u"a\\x00b", u"ab", -1, -1},
      {u"x", u"ab\u0000x", -1, -1},  // the input ends at its first 0 unit
  };
  for (const Case& c : cases) {
    std::u16string label(c.pattern);
    SCOPED_TRACE(std::string(label.begin(), label.end()));
    EXPECT_EQ(First<E>(c.pattern, c.text), PL(c.pos, c.len));
  }
}

TYPED_TEST(RegexBoth, ExecNextWalk) {
  using E = TypeParam;
  E re;
  re.SetExpression(S<E>(u"a*"));
  ASSERT_TRUE(re.Exec(S<E>(u"baaa")));
  EXPECT_EQ(PL(re.GetMatchPos(0), re.GetMatchLen(0)), PL(1, 0));
  ASSERT_TRUE(re.ExecNext());
  EXPECT_EQ(PL(re.GetMatchPos(0), re.GetMatchLen(0)), PL(2, 3));
  ASSERT_TRUE(re.ExecNext());
  EXPECT_EQ(PL(re.GetMatchPos(0), re.GetMatchLen(0)), PL(5, 0));
  EXPECT_FALSE(re.ExecNext());

  ASSERT_TRUE(re.Exec(S<E>(u"")));
  EXPECT_FALSE(re.ExecNext());

  E x;
  x.SetExpression(S<E>(u"x"));
  ASSERT_TRUE(x.Exec(S<E>(u"axbx")));
  EXPECT_EQ(x.GetMatchPos(0), 2);
  ASSERT_TRUE(x.ExecNext());
  EXPECT_EQ(x.GetMatchPos(0), 4);
  EXPECT_TRUE(x.Ok);
  EXPECT_FALSE(x.ExecNext());
  EXPECT_TRUE(x.Ok);
  EXPECT_FALSE(x.ExecNext());  // error 1007
  EXPECT_FALSE(x.Ok);
  EXPECT_EQ(x.LastErrorText, "Unknown Error");
  EXPECT_EQ(x.LastErrorPos, 0);

  // Offsets of ExecFrom.
  ASSERT_TRUE(x.Exec(S<E>(u"axbx")));
  EXPECT_TRUE(x.ExecFrom(3));
  EXPECT_EQ(x.GetMatchPos(0), 4);
  EXPECT_FALSE(x.ExecFrom(6));
}

TYPED_TEST(RegexBoth, GroupsAndSubstitute) {
  using E = TypeParam;
  E re;
  re.SetExpression(S<E>(u"(a)?b"));
  ASSERT_TRUE(re.Exec(S<E>(u"b")));
  EXPECT_EQ(re.GetMatchPos(1), -1);
  EXPECT_EQ(re.GetMatchLen(1), -1);
  EXPECT_EQ(re.GetMatchPos(15), -1);
  EXPECT_EQ(re.GetMatchPos(-1), -1);

  re.SetExpression(S<E>(u"(\\d+)"));
  ASSERT_TRUE(re.Exec(S<E>(u"x42y")));
  struct Sub {
    const char16_t* templ;
    const char16_t* result;
  };
  const Sub subs[] = {
      {u"<$1>", u"<42>"}, {u"$15", u""},     {u"$x", u"$x"},   {u"${1", u"${1"},
      {u"\\$1", u"$1"},   {u"${0}", u"42"},  {u"$&", u"42"},   {u"${&}", u"42"},
      {u"${1}0", u"420"}, {u"a\\\\b", u"a\\b"}, {u"x\\", u"x\\"}, {u"$2", u""},
      {u"", u""},         {u"$", u"$"},
  };
  for (const Sub& s : subs) EXPECT_EQ(re.Substitute(S<E>(s.templ)), S<E>(s.result));

  // Groups of a repeated group keep their last iteration.
  re.SetExpression(S<E>(u"(a|b)+"));
  ASSERT_TRUE(re.Exec(S<E>(u"xabb")));
  EXPECT_EQ(PL(re.GetMatchPos(1), re.GetMatchLen(1)), PL(4, 1));
}

TYPED_TEST(RegexBoth, Multiline) {
  using E = TypeParam;
  E re;
  re.SetModifier(5, true);
  EXPECT_EQ(First<E>(u"^b", u"a\r\nb", &re), PL(4, 1));
  EXPECT_EQ(First<E>(u"a$", u"a\r\nb", &re), PL(1, 1));
  EXPECT_EQ(First<E>(u"\r$", u"a\r\nb", &re), PL(-1, -1));  // never between CR and LF
  EXPECT_EQ(First<E>(u"^\n", u"a\r\nb", &re), PL(-1, -1));
  EXPECT_EQ(First<E>(u"^x", u"a\nx", &re), PL(3, 1));
  re.SetModifier(5, false);
  EXPECT_EQ(First<E>(u"^b", u"a\r\nb", &re), PL(-1, -1));
  // m switched on inside the pattern: the line ends are starts the search
  // must try, as with the object's modifier.
  EXPECT_EQ(First<E>(u"(?m)^$", u"a\n\nb", &re), PL(3, 0));
  EXPECT_EQ(First<E>(u"(?m)$", u"a\nb", &re), PL(2, 0));
  EXPECT_EQ(First<E>(u"(?m)$\n", u"a\nb", &re), PL(2, 1));
  EXPECT_EQ(First<E>(u"x|(?m)$", u"a\rb", &re), PL(2, 0));
  EXPECT_EQ(First<E>(u"(b(?m)$|a$)", u"ab\nb", &re), PL(2, 1));
  // "." without modifier s
  re.SetModifier(3, false);
  EXPECT_EQ(First<E>(u".", u"\r\n\u000Bx", &re), E::IsByte ? PL(3, 1) : PL(4, 1));
}

TYPED_TEST(RegexBoth, CompileErrors) {
  using E = TypeParam;
  struct Case {
    const char16_t* pattern;
    const char* text;  // LastErrorText after Compile
    bool program;      // a program remains
  };
  const Case cases[] = {
      {u"a{3,2}", "Brace Min Param Greater then Max", true},
      {u"(a*)*", "Meta Character ?+*{ without reference", false},
      {u"a**", "Meta Character ?+*{ without reference", false},
      {u"a*??", "Meta Character ?+*{ without reference", false},
      {u"a*{2}", "Nested *?+", true},
      {u"(?:x)", "Urecognized Modifier", false},
      {u"(?i", "Urecognized Modifier", false},
      {u"(?#x", "Unclosed (?#Comment)", false},
      {u"[z-a]", "Invalid [] Range", false},
      {u"[ab", "Unmatched []", false},
      {u"[a\\", "Trailing \\", false},
      {u"a\\", "Trailing \\", false},
      {u"(ab", "Unmatched Bracket ()", false},
      {u"ab)", "Unmatched Bracket ()", false},
      {u"*a", "Meta Character ?+*{ without reference", false},
      {u"\\xg1", "Bad Hex Digit", true},
      {u"\\x4", "No Hex Code After \\x", false},
      {u"a{123456789}", "Braces Argument Too Big", true},
  };
  for (const Case& c : cases) {
    std::u16string label(c.pattern);
    SCOPED_TRACE(std::string(label.begin(), label.end()));
    E re;
    re.SetExpression(S<E>(c.pattern));
    re.Compile();
    EXPECT_FALSE(re.Ok);
    EXPECT_EQ(re.LastErrorText, c.text);
    EXPECT_EQ(re.IsCompiled(), c.program);
  }
  // A brace repeat whose maximum is above 0 may stand inside "*" and "+"
  // (it was refused with error 106): the loop ends at an iteration that
  // matches nothing. The matches are checked against PCRE2 in
  // RegexPcre.LoopsOverPiecesThatCanMatchNothing.
  for (const char16_t* p : {u"(a{0,2})*", u"(a{0,2})+", u"(\\s*\\d{0,3})+", u"(x{0,1}){2,}"}) {
    E ok;
    ok.SetExpression(S<E>(p));
    ok.Compile();
    EXPECT_TRUE(ok.Ok) << ok.LastErrorText;
    EXPECT_TRUE(ok.IsCompiled());
  }
  EXPECT_EQ(First<E>(u"(a{0,2})*", u"aaab"), PL(1, 3));
  EXPECT_EQ(First<E>(u"(a{0,2})+b", u"xaaab"), PL(2, 4));
  // What the remaining programs match.
  EXPECT_EQ(First<E>(u"a{3,2}", u"xa}"), PL(2, 2));
  EXPECT_EQ(First<E>(u"a*{2}", u"aa{2}"), PL(1, 5));

  // A 15th group: error position just after its "(".
  E re;
  re.SetExpression(S<E>(u"()()()()()()()()()()()()()()(x)"));
  re.Compile();
  EXPECT_EQ(re.LastErrorText, "Too Many Brackets ()");
  EXPECT_EQ(re.LastErrorPos, 29);
  // 14 groups are fine.
  E ok14;
  EXPECT_EQ(First<E>(u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)", u"abcdefghijklmn", &ok14), PL(1, 14));
  EXPECT_EQ(ok14.GetMatchPos(14), 14);

  // German texts.
  E de;
  de.MessageLanguage = 1;
  de.SetExpression(S<E>(u"a{123456789}"));
  de.Compile();
  if constexpr (E::IsByte)
    EXPECT_EQ(de.LastErrorText, "Quantor {} zu gro\xDF");
  else
    EXPECT_EQ(de.LastErrorText, "Quantor {} zu gro\xC3\x9F");

  // Failed compilations fail every Exec; modifier index errors stick.
  E bad;
  bad.SetExpression(S<E>(u"(a"));
  EXPECT_FALSE(bad.Exec(S<E>(u"a")));
  E mod;
  mod.SetModifier(7, true);
  EXPECT_FALSE(mod.Ok);
  EXPECT_EQ(First<E>(u"a", u"a", &mod), PL(1, 1));
  EXPECT_FALSE(mod.Ok);
  // No expression.
  E none;
  none.Compile();
  EXPECT_EQ(none.LastErrorText, "Unknown Error");
}

TYPED_TEST(RegexBoth, OptimisationData) {
  using E = TypeParam;
  E re;
  auto compile = [&](const char16_t* p) {
    re.SetExpression(S<E>(p));
    re.Compile();
  };
  compile(u"ab|cd");
  EXPECT_EQ(re.GetFirstChar(), 0u);
  compile(u"abc");
  EXPECT_EQ(re.GetFirstChar(), static_cast<uint32_t>('a'));
  compile(u"^abc");
  EXPECT_TRUE(re.GetAnchoredAtStart());
  compile(u"a*bc");
  EXPECT_EQ(re.GetMustContain(), S<E>(u"bc"));
  re.SetModifier(4, false);
  compile(u"a*");
  EXPECT_EQ(re.ProgramUnits()[1 + E::Hdr], qnkre::opStarNG);
}

TEST(RegexA, ClassNodes) {
  struct Case {
    const char* pattern;
    uint32_t op;
    std::string operand;  // TinySet bytes
  };
  const Case cases[] = {
      {"[abc]", qnkre::opAnyOfTinySet, "abc"},
      {"[ab]", qnkre::opAnyOfTinySet, "abb"},
      {"[^ab]", qnkre::opAnyButTinySet, "abb"},
      {"[cba]", qnkre::opAnyOfTinySet, "abc"},
      {"[a-d]", qnkre::opAnyOfFullSet, ""},
      {"[^a-d]", qnkre::opAnyOfFullSet, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    TRegExprA re;
    re.SetExpression(c.pattern);
    re.Compile();
    const auto& p = re.ProgramUnits();
    ASSERT_GT(p.size(), 1u + 2 * TRegExprA::Hdr + 3);
    int32_t node = 1 + TRegExprA::Hdr;  // first node inside the top-level branch
    EXPECT_EQ(p[node], c.op);
    if (!c.operand.empty()) {
      EXPECT_EQ(std::string(p.begin() + node + TRegExprA::Hdr, p.begin() + node + TRegExprA::Hdr + 3), c.operand);
    }
  }
  TRegExprA re;
  re.SetExpression("[^a-d]");
  re.Compile();
  const auto& p = re.ProgramUnits();
  int bits = 0;
  for (int k = 0; k < 32; ++k) bits += __builtin_popcount(p[1 + 2 * TRegExprA::Hdr + k]);
  EXPECT_EQ(bits, 252);
  // Under i a class holds both cases; "\w" stays case-sensitive.
  EXPECT_EQ(First<TRegExprA>(u"(?i)[ab]+", u"xAbB"), PL(2, 3));
  EXPECT_EQ(First<TRegExprA>(u"\\w+", u"a_b"), PL(1, 1));  // no "_" in the byte engine's word set
  EXPECT_EQ(First<TRegExprA>(u"[\\w]+", u"a_b"), PL(1, 1));
  // First-byte set
  re.SetExpression("(x|y)z*");
  re.Compile();
  EXPECT_TRUE(re.FirstCharSetHas('x'));
  EXPECT_TRUE(re.FirstCharSetHas('y'));
  EXPECT_FALSE(re.FirstCharSetHas('z'));
  TRegExprA g;
  EXPECT_TRUE(g.GetModifier(4));
  EXPECT_FALSE(g.GetModifier(1));
  EXPECT_FALSE(g.GetModifier(0));
  EXPECT_FALSE(g.Ok);
}

TEST(RegexA, RussianRangesCp1251) {
  // Small letters 224..255 include 184 (yo) under modifier r.
  TRegExprA re;
  re.SetExpression("[\xE0-\xFF]");
  ASSERT_TRUE(re.Exec("\xB8"));
  re.SetModifier(2, false);
  EXPECT_FALSE(re.Exec("\xB8"));
  re.SetModifier(2, true);
  re.SetExpression("[\xE0-\xDF]+");
  ASSERT_TRUE(re.Exec("\xA8\xC0\xE0"));
  EXPECT_EQ(re.GetMatchLen(0), 3);
}

TEST(RegexW, UnitSpecifics) {
  EXPECT_EQ(First<TRegExprW>(u"(?i)\u00E9", u"\u00C9"), PL(-1, -1));  // only ASCII folds
  EXPECT_EQ(First<TRegExprW>(u"(?i)E", u"e"), PL(1, 1));
  EXPECT_EQ(First<TRegExprW>(u"\\w+", u"-\u00E4b_\u00DF-"), PL(2, 4));
  EXPECT_EQ(First<TRegExprW>(u"[\u0430-\u044F]+", u"x\u0451\u0430"), PL(2, 2));
  EXPECT_EQ(First<TRegExprW>(u"[\u0430-\u042F]+", u"\u0401\u0451"), PL(1, 2));
  EXPECT_EQ(First<TRegExprW>(u"\\x{20AC}", u"a\u20AC"), PL(2, 1));
  EXPECT_EQ(First<TRegExprW>(u"[^\\x{0}]", u"a"), PL(1, 1));
  // Start positions at units from 256 on are not skipped.
  EXPECT_EQ(First<TRegExprW>(u"\u20AC|x", u"a\u20AC"), PL(2, 1));
  EXPECT_EQ(First<TRegExprW>(u"(?i)[\u0400-\u04FF]|q", u"a\u0416"), PL(2, 1));
  EXPECT_EQ(First<TRegExprW>(u"b*\u2028", u"a\u2028"), PL(2, 1));
  TRegExprW re;
  re.SetModifier(3, false);
  for (char16_t sep : {u'\r', u'\n', u'\u000B', u'\u000C', u'\u2028', u'\u2029', u'\u0085'}) {
    std::u16string t(1, sep);
    re.SetExpression(u".");
    EXPECT_FALSE(re.Exec(t)) << static_cast<int>(sep);
  }
  // Empty matches step over a whole surrogate pair.
  re.SetModifier(3, true);
  re.SetExpression(u"x*");
  ASSERT_TRUE(re.Exec(u"\U0001F600"));
  ASSERT_TRUE(re.ExecNext());
  EXPECT_EQ(re.GetMatchPos(0), 3);
}

TEST(RegexLimits, RunawaySearchesEnd) {
  // Exponential backtracking stops at the step budget.
  {
    TRegExprA re;
    re.SetStepBudget(1000000);
    re.SetExpression("(a|aa)*\\d");
    EXPECT_FALSE(re.Exec(std::string(60, 'a')));
    EXPECT_FALSE(re.Ok);
    EXPECT_EQ(re.LastErrorText, "Search Stopped: Too Many Steps");
  }
  // Quadratic sweeps of simple repeats count too.
  {
    TRegExprW re;
    re.SetStepBudget(1000000);
    re.SetExpression(u"a*b");
    EXPECT_FALSE(re.Exec(std::u16string(200000, u'a') + u"cb"));
    EXPECT_FALSE(re.Ok);
  }
}

// A search whose work is linear in its text finishes however long the text:
// the budget grows with every position tried (in the engine both kinds
// share), so a budget far below the search's steps still lets it through,
// while the runaway searches above still stop. (The counter's test runs the
// same search over 10,000,000 characters with the default budget.)
TEST(RegexLimits, LinearSearchesOfLongTextsFinish) {
  const std::string text = std::string(1000000, 'a') + "ac";
  TRegExprA a;
  a.SetStepBudget(100000);
  a.SetExpression("(a|b)c");
  ASSERT_TRUE(a.Exec(text)) << a.LastErrorText;
  EXPECT_EQ(a.GetMatchPos(0), 1000001);
  // A budget of 0 (an exhausted caller) leaves no room at all.
  a.SetStepBudget(0);
  EXPECT_FALSE(a.Exec(text));
  EXPECT_EQ(a.LastErrorText, "Search Stopped: Too Many Steps");
}

// A pattern that names a character above 0x7F by a hex escape runs on the
// engine that can match it, in every one-call function; an escaped backslash
// before an "x" names no character.
TEST(RegexEngineChoice, HexEscapesAboveAsciiMatchTheirCharacter) {
  const std::string text = "x\xC3\xA4y \xC3\x84z";  // "xäy Äz"
  for (const char* p : {"\\x{e4}", "\\x{E4}", "\\xe4", "\\xE4", "[\\xe0-\\xef]"}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(RegExPos(text, p), 2);
    EXPECT_EQ(RegExPosCaseless(text, p, nullptr), 2);
    EXPECT_EQ(RegExFindJoined(text, std::string(p) + ".", false, false, "|"), "\xC3\xA4y");
    EXPECT_EQ(RegExReplace(text, p, "a"), "xay \xC3\x84z");
  }
  EXPECT_EQ(RegExPos("a\\xe4", "\\\\xe4"), 2);  // a backslash, then "xe4"
  EXPECT_EQ(RegExPos("x\xC3\xA4y", "\\x41"), 0);
}

TEST(RegexLimits, DeepStacksEnd) {
  VxHangGuard guard(600);  // a search that never ends is ended here
  // Deep choice stacks stop at the backtrack limit, long before memory runs out.
  {
    TRegExprW re;
    re.SetExpression(u"(a|aa)*\\d");
    EXPECT_FALSE(re.Exec(std::u16string(1000000, u'a')));
    EXPECT_FALSE(re.Ok);
  }
  {
    // The engine's error call records which limit ended the search.
    struct TRecordingRegExprA : TRegExprA {
      int32_t ErrorID = 0;
      void Error(int32_t AErrorID) override {
        ErrorID = AErrorID;
        TRegExprA::Error(AErrorID);
      }
    } re;
    re.SetExpression("(a|b)*");
    std::string text(10 * 1024 * 1024, 'a');
    for (size_t i = 0; i < text.size(); i += 3) text[i] = 'b';
    // Every letter is a pending choice: the backtrack limit ends the search
    // (and the hang guard ends a search that never ends).
    EXPECT_FALSE(re.Exec(text));
    EXPECT_FALSE(re.Ok);
    EXPECT_EQ(re.ErrorID, qnkre::ErrBacktrackLimit);
    EXPECT_EQ(re.LastErrorText, re.ErrorMsg(qnkre::ErrBacktrackLimit));
    EXPECT_EQ(re.GetMatchPos(0), -1);
  }
}

TEST(RegexLimits, LongLoopsAndNesting) {
  // Below the limits the same loop matches.
  {
    TRegExprA re;
    re.SetExpression("(a|b)*c");
    std::string text(100000, 'a');
    text += 'c';
    ASSERT_TRUE(re.Exec(text));
    EXPECT_EQ(re.GetMatchLen(0), 100001);
    EXPECT_TRUE(re.Ok);
  }
  // More than 10 complex loops active at once.
  {
    TRegExprA re;
    std::string p = "^";
    for (int k = 0; k < 11; ++k) p += "(a";
    for (int k = 0; k < 11; ++k) p += ")*?";
    p += "b";
    re.SetExpression(p);
    EXPECT_FALSE(re.Exec(std::string(12, 'a') + "xb"));
    EXPECT_FALSE(re.Ok);
  }
  // Lazy loops one after another are never active at once: each leaves its
  // depth before the rest of the pattern runs.
  {
    TRegExprA a;
    TRegExprW w;
    std::string p;
    for (int k = 0; k < 11; ++k) p += "(a)*?";
    p += "b";
    a.SetExpression(p);
    w.SetExpression(std::u16string(p.begin(), p.end()));
    ASSERT_TRUE(a.Exec("xaaab"));
    ASSERT_TRUE(w.Exec(u"xaaab"));
    EXPECT_EQ(PL(a.GetMatchPos(0), a.GetMatchLen(0)), PL(2, 4));
    EXPECT_EQ(PL(w.GetMatchPos(0), w.GetMatchLen(0)), PL(2, 4));
    EXPECT_TRUE(a.Ok) << a.LastErrorText;
    EXPECT_TRUE(w.Ok) << w.LastErrorText;
  }
}

// ---------------------------------------------------------------------------
// One-call functions

TEST(RegexFuncs, NeedsWide) {
  EXPECT_TRUE(NeedsWideRegExpr("\xC3\xA4"));
  EXPECT_FALSE(NeedsWideRegExpr("\xC3"));
  EXPECT_FALSE(NeedsWideRegExpr("a\t"));
  EXPECT_TRUE(NeedsWideRegExpr(std::string("a\x01" "b")));
  EXPECT_FALSE(NeedsWideRegExpr(std::string("ab\x01")));
  EXPECT_FALSE(NeedsWideRegExpr(""));
}

TEST(RegexFuncs, Replace) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* repl;
    const char* result;
  };
  const Case cases[] = {
      {"a1b22", "\\d+", "<$&>", "a<1>b<22>"},
      {"abc", "x*", "-", "-a-b-c-"},
      {"abc", "[", "x", "abc"},
      {"abc", "a[", "x", "abc"},
      {"abc", "", "x", "abc"},
      {"abc", "(", "x", "abc"},
      {"john smith", "(\\w+) (\\w+)", "$2, $1", "smith, john"},
      {"\xC3\xA4x\xC3\xA4", "x", "\xE2\x82\xAC", "\xC3\xA4\xE2\x82\xAC\xC3\xA4"},
      {"\xC3\xA4\xC3\xB6", "x*", "-", "-\xC3\xA4-\xC3\xB6-"},
      {"\xF0\x9F\x98\x80", "x*", "-", "-\xF0\x9F\x98\x80-"},
      {"a\xC3\xA4", "\xC3\xA4", "[$&]", "a[\xC3\xA4]"},
      // Bytes that are no UTF-8 (0xFF, a Latin-1 0xE9) outside the matches
      // stay as they are, whichever engine the pattern takes; they used to
      // come back as U+FFFD (EF BF BD) from the character engine.
      {"a\xFF" "b \xC3\xA4 cx \xE9z", "\xC3\xA4", "[$&]", "a\xFF" "b [\xC3\xA4] cx \xE9z"},
      {"a\xFF" "b \xC3\xA4 cx \xE9z", ".x", "[$&]", "a\xFF" "b \xC3\xA4 [cx] \xE9z"},
      {"a\xFF" "b \xC3\xA4 cx \xE9z", "[^a]x", "[$&]", "a\xFF" "b \xC3\xA4 [cx] \xE9z"},
      {"a\xFF" "b \xC3\xA4 cx \xE9z", "cx", "[$&]", "a\xFF" "b \xC3\xA4 [cx] \xE9z"},
      {"\xE9\xF0\x9F\x98\x80x\xFF", "\\S$", "!", "\xE9\xF0\x9F\x98\x80x!"},
      // Inside a match too: a group holding such a byte gives that byte
      // (it gave EF BF BD).
      {"a\xFFx \xE9x", "(.)x", "[$1]", "a[\xFF] [\xE9]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(RegExReplace(c.text, c.pattern, c.repl), c.result);
  }
}

TEST(RegexFuncs, FindAllAndGroups) {
  std::vector<std::string> v{"stale"};
  RegExFindAll(v, "one, two", "\\w+");
  EXPECT_EQ(v, (std::vector<std::string>{"one", "two"}));
  RegExFindAll(v, "---", "\\w+");
  EXPECT_TRUE(v.empty());
  // A plain pattern runs on the byte engine, on the UTF-8 bytes as they are
  // ("\w" holds no byte of "ü"); its empty matches never fall inside "ä".
  RegExFindAll(v, "a\xC3\xA4", "x*");
  EXPECT_EQ(v, (std::vector<std::string>{"", "", ""}));
  RegExFindAll(v, "gr\xC3\xBC\xC3\x9F dich", "\\w+");
  EXPECT_EQ(v, (std::vector<std::string>{"gr", "dich"}));
  // A pattern that needs the UTF-16 engine works on characters.
  RegExFindAll(v, "a\xC3\xA4", "x*|\xC3\xB6");
  EXPECT_EQ(v, (std::vector<std::string>{"", "", ""}));

  RegExFindGroups(v, "1-2 3-", "(\\d)-(\\d)?", false);
  EXPECT_EQ(v, (std::vector<std::string>{"1", "2", "3"}));
  RegExFindGroups(v, "1-2 3-", "(\\d)-(\\d)?", true);
  EXPECT_EQ(v, (std::vector<std::string>{"1", "3"}));
  RegExFindGroups(v, "x", "(y)?x", true);
  EXPECT_EQ(v, (std::vector<std::string>{""}));
  RegExFindGroups(v, "abc", "(", false);
  EXPECT_TRUE(v.empty());
}

TEST(RegexFuncs, FindJoinedIsTheJoinedList) {
  // Byte and UTF-16 engines, empty matches, groups, a broken pattern.
  struct TCase {
    const char* Text;
    const char* Pattern;
  };
  const TCase cases[] = {{"one, two", "\\w+"},           {"---", "\\w+"},
                         {"a\xC3\xA4", "x*"},             {"gr\xC3\xBC\xC3\x9F dich", "\\w+"},
                         {"1-2 3-", "(\\d)-(\\d)?"},     {"x", "(y)?x"},
                         {"abc", "("},                    {"\xE2\x82\xAC" "1 \xE2\x82\xAC" "22", "\xE2\x82\xAC(\\d+)"}};
  for (const TCase& c : cases) {
    std::vector<std::string> v;
    RegExFindAll(v, c.Text, c.Pattern);
    std::string joined;
    for (size_t i = 0; i < v.size(); ++i) joined += (i ? "\n" : "") + v[i];
    EXPECT_EQ(RegExFindJoined(c.Text, c.Pattern, false, false, "\n"), joined) << c.Pattern;
    for (const bool firstOnly : {false, true}) {
      RegExFindGroups(v, c.Text, c.Pattern, firstOnly);
      joined.clear();
      for (size_t i = 0; i < v.size(); ++i) joined += (i ? "|" : "") + v[i];
      EXPECT_EQ(RegExFindJoined(c.Text, c.Pattern, true, firstOnly, "|"), joined) << c.Pattern;
    }
  }
}

TEST(RegexFuncs, EuroSignBeforeDigits) {
  // Three bytes of the euro sign, then digits (the literal is split so that
  // the digits do not continue the hex escape).
  const std::string text = "\xE2\x82\xAC" "1 \xE2\x82\xAC" "22";
  ASSERT_EQ(text.size(), 10u);
  std::vector<std::string> v;
  RegExFindAll(v, text, "\xE2\x82\xAC(\\d+)");
  EXPECT_EQ(v, (std::vector<std::string>{"\xE2\x82\xAC" "1", "\xE2\x82\xAC" "22"}));
  RegExFindGroups(v, text, "\xE2\x82\xAC(\\d+)", true);
  EXPECT_EQ(v, (std::vector<std::string>{"1", "22"}));
  EXPECT_EQ(RegExFindJoined(text, "\xE2\x82\xAC(\\d+)", true, true, "|"), "1|22");
}

TEST(RegexFuncs, PosWholeEnds) {
  EXPECT_EQ(RegExPos("abc", "x*"), 1);
  EXPECT_EQ(RegExPos("abc", "c"), 3);
  EXPECT_EQ(RegExPos("abc", "d"), 0);
  EXPECT_EQ(RegExPos("abc", "("), 0);
  // The position of the match itself, in bytes.
  EXPECT_EQ(RegExPos("x\xC3\xA4" "b \xC3\xA4" "b", "\\b\xC3\xA4" "b"), 6);
  EXPECT_EQ(RegExPos("\xC3\xA4" "bc", "x*"), 1);
  EXPECT_EQ(RegExPos("\xC3\xA4" "bc", "c"), 4);
  EXPECT_EQ(RegExPos("\xF0\x9F\x98\x80" "a", "a"), 5);

  EXPECT_FALSE(RegExMatchesWhole("ab", "a|ab", true));
  EXPECT_TRUE(RegExMatchesWhole("ABC", "abc", false));
  EXPECT_FALSE(RegExMatchesWhole("ABC", "abc", true));
  EXPECT_FALSE(RegExMatchesWhole("\xC3\x84" "BC", "\xC3\xA4" "bc", false));
  EXPECT_TRUE(RegExMatchesWhole("\xC3\xA4" "BC", "\xC3\xA4" "bc", false));
  EXPECT_TRUE(RegExMatchesWhole("abc", "abc", true));  // after the case-insensitive calls

  EXPECT_TRUE(RegExMatchEndsText("abcabc", "abc"));
  EXPECT_FALSE(RegExMatchEndsText("abcab", "abc"));
  EXPECT_FALSE(RegExMatchEndsText("", "x*"));
  EXPECT_TRUE(RegExMatchEndsText("x\xC3\xA4", "\xC3\xA4$"));
  EXPECT_TRUE(RegExMatchEndsText("x\xC3\xA4", "[\xC3\xA4\xC3\xB6]$"));
  EXPECT_FALSE(RegExMatchEndsText("x\xC3\xBC", "[\xC3\xA4\xC3\xB6]$"));
  EXPECT_TRUE(RegExMatchEndsText("a\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"));
  EXPECT_TRUE(RegExMatchEndsText("a\xF0\x9F\x98\x80", "."));
}

// The engine is chosen by the pattern alone: what a pattern matches in a text
// does not depend on other characters of the text. A plain pattern runs on
// the byte engine, whose "\w" is an ASCII letter or digit (no "_").
TEST(RegexFuncs, EngineIsChosenByThePattern) {
  std::vector<std::string> v;
  for (const std::string& text : {std::string("foo_bar"), std::string("foo_bar \xC3\xA4")}) {
    SCOPED_TRACE(text);
    RegExFindAll(v, text, "\\w+");
    EXPECT_EQ(v, (std::vector<std::string>{"foo", "bar"}));
    EXPECT_EQ(RegExFindJoined(text, "\\w+", false, false, "|"), "foo|bar");
    EXPECT_EQ(RegExPos(text, "_"), 4);
    EXPECT_FALSE(RegExMatchesWhole(text.substr(0, 7), "\\w+", true));
    EXPECT_EQ(RegExReplace(text, "\\w+", "<$&>").substr(0, 11), "<foo>_<bar>");
  }
  for (const std::string& text : {std::string("john_doe@example.org"), std::string("john_doe@example.org \xC3\xA4")}) {
    SCOPED_TRACE(text);
    RegExFindGroups(v, text, "(\\w+)@(\\w+)\\.(\\w+)", false);
    EXPECT_EQ(v, (std::vector<std::string>{"doe", "example", "org"}));
  }
  // A pattern that needs the UTF-16 engine: "\w" holds "_" and the German
  // letters, whatever the text.
  RegExFindAll(v, "foo_bar", "\\w+|\xC3\xA4");
  EXPECT_EQ(v, (std::vector<std::string>{"foo_bar"}));
  RegExFindAll(v, "foo_bar \xC3\xB6", "\\w+|\xC3\xA4");
  EXPECT_EQ(v, (std::vector<std::string>{"foo_bar", "\xC3\xB6"}));
  // The replacement takes part in the choice: "\w" of the UTF-16 engine.
  EXPECT_EQ(RegExReplace("a_b", "\\w+", "\xC3\xA4"), "\xC3\xA4");
  EXPECT_EQ(RegExReplace("a_b", "\\w+", "x"), "x_x");
}

// Two choices that differ from the one-call functions' plain rule, because
// the plain rule gives wrong results there.
TEST(RegexFuncs, EndsTextAndPosOfTheMatchItself) {
  // RegExMatchEndsText runs on the UTF-16 engine also for a pattern with
  // "ä", where "." is one character ("é"); on the byte engine "." is one
  // byte and "ä.$" could never end at "é".
  EXPECT_TRUE(RegExMatchEndsText("x\xC3\xA4\xC3\xA9", "\xC3\xA4.$"));
  EXPECT_FALSE(RegExMatchEndsTextA("x\xC3\xA4\xC3\xA9", "\xC3\xA4.$"));
  // RegExPos gives the byte position of the match, not of the first text
  // equal to it: the second "äb" here (the first has no word boundary before it).
  EXPECT_EQ(RegExPos("x\xC3\xA4" "b \xC3\xA4" "b", "\\b\xC3\xA4" "b"), 6);
  EXPECT_EQ(RegExPosW("x\xC3\xA4" "b \xC3\xA4" "b", "\\b\xC3\xA4" "b"), 6);
}

// RegExMatchEndsText asks of characters whatever the pattern: plain patterns
// run on the UTF-16 engine too, where "." is one character and "\w" holds
// "_" and the German letters.
TEST(RegexFuncs, EndsTextRunsOnTheUtf16EngineForEveryPattern) {
  const struct {
    const char* Text;
    const char* Pattern;
    bool Ends;
  } cases[] = {
      {"Fu\xC3\x9F", "u.$", true},
      {"B\xC3\xA4", "\\w$", true},
      {"a_", "\\w$", true},
      {"caf\xC3\xA9", "f.$", true},
      {"caf\xC3\xA9", "\\w$", false},  // "é" is no word character of the engine
      {"chef", "\\w$", true},
      {"x\xC3\xA4\xC3\xA9", "\xC3\xA4.$", true},  // a wide pattern stays there
      {"x\xC3\xA4", "[\xC3\xA4\xC3\xB6]$", true},
      {"x\xC3\xBC", "[\xC3\xA4\xC3\xB6]$", false},
      {"Fu\xC3\x9F", "u..$", false},  // "ß" is one character, not two bytes
      {"a-", "\\w$", false},
      {"abcabc", "abc", true},
      {"", "x*", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RegExMatchEndsText(c.Text, c.Pattern), c.Ends) << c.Text << " with " << c.Pattern;
    EXPECT_EQ(RegExMatchEndsTextW(c.Text, c.Pattern), c.Ends) << c.Text << " with " << c.Pattern;
  }
}

TEST(RegexFuncs, OutputIsValidUtf8) {
  // A character beyond U+FFFF is one character: no part of it can be
  // matched (half of its surrogate pair used to come back as U+FFFD).
  std::vector<std::string> v;
  RegExFindAllW(v, "\xF0\x9F\x98\x80", "\\x{D83D}");
  EXPECT_TRUE(v.empty());
  RegExFindAllW(v, "\xF0\x9F\x98\x80", ".");
  EXPECT_EQ(v, (std::vector<std::string>{"\xF0\x9F\x98\x80"}));
  // Invalid input bytes do not break the search.
  EXPECT_EQ(RegExPos("\xFF\xC3\xA4z", "z"), 4);
}

// Restores the one-call budget of this thread at the end of a test.
struct CallBudgetGuard {
  explicit CallBudgetGuard(int64_t ASteps) { SetRegExCallStepBudget(ASteps); }
  ~CallBudgetGuard() { SetRegExCallStepBudget(0); }
};

// Segments whose search backtracks a few ten thousand steps before "!" matches.
std::string CostlySegments(int n, const std::string& tail = "") {
  std::string t;
  for (int i = 0; i < n; ++i) t += std::string(16, 'a') + "!";
  return t + tail;
}

TEST(RegexLimits, OneCallSharesOneBudget) {
  // A plain pattern (byte engine) and one with a "ü" (UTF-16 engine) that
  // never matches here; the text has an "ä" at its end in the second round.
  for (const std::string& tail : {std::string(), std::string("\xC3\xA4")}) {
    SCOPED_TRACE(tail.empty() ? "byte engine" : "UTF-16 engine");
    const std::string wide = tail.empty() ? "" : "|\xC3\xBC";
    const std::string pat = "(a|aa)*c|!" + wide;
    std::vector<std::string> v;
    {
      // Each search fits a budget of a million steps, the forty together do not:
      // the call ends early, says so, and gives no partial result (the first
      // matches used to come back as if they were all of them).
      CallBudgetGuard g(1000000);
      const std::string text = CostlySegments(40, tail);
      v = {"stale"};
      RegExFindAll(v, text, pat);
      EXPECT_EQ(v, std::vector<std::string>{});
      EXPECT_TRUE(RegExLastCallRanOut());
      EXPECT_EQ(RegExLastCallError(), "Search Stopped: Too Many Steps");
      RegExFindGroups(v, text, "((a|aa)*c|!" + wide + ")", true);
      EXPECT_EQ(v, std::vector<std::string>{});
      EXPECT_TRUE(RegExLastCallRanOut());
      EXPECT_EQ(RegExFindJoined(text, pat, false, false, "\n"), "");
      EXPECT_TRUE(RegExLastCallRanOut());
      EXPECT_EQ(RegExReplace(text, pat, "?"), text);  // not its first matches replaced
      EXPECT_TRUE(RegExLastCallRanOut());
      EXPECT_EQ(RegExLastCallError(), "Search Stopped: Too Many Steps");
      // The last "!" ends the text, but the search runs out before it.
      EXPECT_FALSE(RegExMatchEndsText(CostlySegments(40), pat));
      EXPECT_TRUE(RegExLastCallRanOut());
      // A call that runs to its end clears the report.
      EXPECT_EQ(RegExPos(CostlySegments(2, tail), pat), 17);
      EXPECT_FALSE(RegExLastCallRanOut());
      EXPECT_EQ(RegExLastCallError(), "");
    }
    // With room enough every match is found and nothing is reported.
    CallBudgetGuard g(1000000000);
    RegExFindAll(v, CostlySegments(40, tail), pat);
    EXPECT_EQ(v.size(), 40u);
    EXPECT_EQ(RegExLastCallError(), "");
    EXPECT_EQ(RegExReplace(CostlySegments(40, tail), pat, "?").find('!'), std::string::npos);
    EXPECT_TRUE(RegExMatchEndsText(CostlySegments(40), pat));
    EXPECT_FALSE(RegExLastCallRanOut());
  }
}

// The step budget (error 1016) and the backtrack limit (error 1017) keep a
// search from running for minutes or taking gigabytes; a one-call function
// that one of them ends says so through RegExLastCallError, with the engine's
// message, on both engines.
TEST(RegexLimits, BothLimitsAreReportedByTheOneCallFunctions) {
  TRegExprA messages;
  EXPECT_EQ(messages.ErrorMsg(qnkre::ErrStepBudget), "Search Stopped: Too Many Steps");
  EXPECT_EQ(messages.ErrorMsg(qnkre::ErrBacktrackLimit), "Search Stopped: Too Much Backtracking");
  struct TCase {
    const char* What;
    std::string Text, Pattern;
  };
  // Every letter of the long text is a pending choice of "(a|b)*".
  std::string choices(2200000, 'a');
  for (size_t i = 0; i < choices.size(); i += 3) choices[i] = 'b';
  const std::string steps = "Search Stopped: Too Many Steps", backtrack = "Search Stopped: Too Much Backtracking";
  const TCase cases[] = {
      {"step budget, byte engine", std::string(40, 'a'), "(a|aa)*c|!"},
      {"step budget, UTF-16 engine", std::string(40, 'a'), "(a|aa)*c|\xC3\xA4"},
      {"backtrack limit, byte engine", choices, "(a|b)*"},
      {"backtrack limit, UTF-16 engine", choices, "(a|b)*|\xC3\xA4"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::string> v{"stale"};
    RegExFindAll(v, c.Text, c.Pattern);
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(RegExLastCallRanOut());
    EXPECT_EQ(RegExLastCallError(), c.Text.size() == 40 ? steps : backtrack);
    // The next call that runs to its end clears the report.
    EXPECT_EQ(RegExPos(c.Text, "[ab]"), 1);
    EXPECT_EQ(RegExLastCallError(), "");
  }
}

TEST(RegexLimits, ScopeBoundsARunOfCalls) {
  CallBudgetGuard g(1000000);
  const std::string text = CostlySegments(3), pat = "(a|aa)*c|!";
  std::vector<std::string> v;
  // Alone, every call fits its budget.
  for (int i = 0; i < 40; ++i) {
    RegExFindAll(v, text, pat);
    ASSERT_EQ(v.size(), 3u);
  }
  // Within a scope the calls draw on one budget: it runs out, the scope keeps
  // the message, and every later call ends at once.
  TRegExStepScope scope;
  int full = 0;
  for (int i = 0; i < 40 && !scope.Exhausted(); ++i) {
    RegExFindAll(v, text, pat);
    if (v.size() == 3u) ++full;
  }
  EXPECT_TRUE(scope.Exhausted());
  EXPECT_LT(full, 40);
  EXPECT_EQ(scope.ErrorText(), "Search Stopped: Too Many Steps");
  RegExFindAll(v, text, pat);
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(RegExPos(text, "!"), 0);
}

TEST(RegexLimits, FuzzFoundGroupsInputEnds) {
  VxHangGuard guard(600);  // minutes without the shared budget: ended here
  // A 149-byte input that once kept RegExFindGroupsW busy for minutes, because
  // every match restarted the budget: byte 0 holds modifiers, then the pattern
  // up to 0xFF, then the text.
  const unsigned char raw[] = {
      0x96, 0xa4, 0xc8, 0x2a, 0xc8, 0xc8, 0xc8, 0x2b, 0xc8, 0xc8, 0xc8, 0x2a, 0xc8, 0xc8, 0xc8, 0x2b,
      0xc8, 0xc8, 0xc8, 0x24, 0xc8, 0x24, 0xff, 0x78, 0xc3, 0x5b, 0xa4, 0x2a, 0xc8, 0xff};
  std::string pattern(reinterpret_cast<const char*>(raw + 1), 21);
  std::string text = std::string("x\xC3[\xA4*\xC8\xFF") + std::string(106, '\xFB') +
                     "\xC8\xC9\xC8\xFF\xFF\xFF\xFF:\xFFx\x83\xC3" "5";
  // None of the bytes from 0x80 on starts a character here. They were all
  // one unit, U+FFFD, to the character engine then; now a stray byte is
  // matched only by the same byte, so each is written as 0xC8 to keep the
  // search the input made.
  for (std::string* s : {&pattern, &text})
    for (char& c : *s)
      if (static_cast<unsigned char>(c) >= 0x80) c = '\xC8';
  CallBudgetGuard g(2000000);
  std::vector<std::string> v;
  // The shared budget ends each call before its first match: no results,
  // and the message of the limit that ended it.
  TRegExprA messages;
  const std::string budget = messages.ErrorMsg(qnkre::ErrStepBudget);
  const std::string backtrack = messages.ErrorMsg(qnkre::ErrBacktrackLimit);
  auto endedByALimit = [&] {
    const std::string& e = RegExLastCallError();
    return !e.empty() && (e == budget || e == backtrack);
  };
  RegExFindGroupsW(v, text, pattern, false);
  EXPECT_TRUE(v.empty());
  EXPECT_TRUE(endedByALimit()) << RegExLastCallError();
  RegExFindGroupsW(v, text, pattern, true);
  EXPECT_TRUE(v.empty());
  EXPECT_TRUE(endedByALimit()) << RegExLastCallError();
  RegExFindAllW(v, text, pattern);
  EXPECT_TRUE(v.empty());
  EXPECT_TRUE(endedByALimit()) << RegExLastCallError();
}

}  // namespace
