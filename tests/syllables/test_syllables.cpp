// Built-in syllable lists, the look-up by code and tag, and random lists.
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QNKRandom.h"
#include "syllables_expected.h"
#include "u_syllables.h"

namespace {

uint64_t Fnv1a64(const TStrArray& ALines) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (std::size_t i = 0; i < ALines.size(); ++i) {
    std::string s = (i ? "\n" : "") + ALines[i];
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
  }
  return h;
}

std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

bool IsCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

// Letters of a syllable: a combining mark belongs to the letter before it;
// in the Devanagari list every code point counts (signs stand alone there).
std::vector<std::u32string> Letters(const std::string& ASyllable, bool ACountCodePoints) {
  std::vector<std::u32string> out;
  for (char32_t c : CodePoints(ASyllable)) {
    if (!ACountCodePoints && IsCombiningMark(c) && !out.empty())
      out.back() += c;
    else
      out.push_back(std::u32string(1, c));
  }
  return out;
}

int Frequency(const std::string& ALine) { return std::stoi(ALine.substr(0, 4)); }
std::string Syllable(const std::string& ALine) { return ALine.substr(5); }

enum class Script { Latin, Cyrillic, Greek, Hebrew, Devanagari };
Script ScriptOf(const std::string& ACode) {
  static const std::set<std::string> cyr = {"be", "bg", "kk", "ky", "mk", "mn", "ru", "sr", "uk"};
  if (cyr.count(ACode)) return Script::Cyrillic;
  if (ACode == "el") return Script::Greek;
  if (ACode == "he") return Script::Hebrew;
  if (ACode == "hi") return Script::Devanagari;
  return Script::Latin;
}
bool InScript(char32_t c, Script s) {
  switch (s) {
    case Script::Cyrillic: return c >= 0x400 && c <= 0x4FF;
    case Script::Greek: return c >= 0x386 && c <= 0x3A9;
    case Script::Hebrew: return c >= 0x5D0 && c <= 0x5EA;
    case Script::Devanagari: return c >= 0x901 && c <= 0x94D;
    case Script::Latin:
      return (c >= 'A' && c <= 'Z') || c == 0xDF || (c >= 0xC0 && c <= 0x24F && c != 0xD7) ||
             (c >= 0x1E00 && c <= 0x1EFF) || IsCombiningMark(c);
  }
  return false;
}

// --------------------------------------------------------------------------
// One row per language: block sizes, frequency sums, first and last line and
// a digest of each block, and all blocks together in block order.

TEST(SyllableLists, EveryLanguageHasItsBlocks) {
  ASSERT_EQ(std::size(kSyllableListExpect), 58u);
  for (const SyllableListExpect& row : kSyllableListExpect) {
    SCOPED_TRACE(row.code);
    TStrArray all;
    for (int b = 0; b < 3; ++b) {
      SCOPED_TRACE(b);
      const SyllableBlockExpect& e = row.blocks[b];
      TStrArray lines = GetSyllableListByCode(row.code, b == 0, b == 1, b == 2);
      ASSERT_EQ(static_cast<int>(lines.size()), e.count);
      int sum = 0;
      for (const std::string& l : lines) sum += Frequency(l);
      EXPECT_EQ(sum, e.sum);
      EXPECT_EQ(lines.front(), e.first);
      EXPECT_EQ(lines.back(), e.last);
      EXPECT_EQ(Fnv1a64(lines), e.digest);
      all.insert(all.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(GetSyllableListByCode(row.code, true, true, true), all);
    // Every pair of flags gives its blocks in block order, nothing between them.
    const std::size_t n0 = row.blocks[0].count, n1 = row.blocks[1].count;
    TStrArray st = GetSyllableListByCode(row.code, true, false, true);
    TStrArray want(all.begin(), all.begin() + n0);
    want.insert(want.end(), all.begin() + n0 + n1, all.end());
    EXPECT_EQ(st, want);
    EXPECT_EQ(GetSyllableListByCode(row.code, false, true, true), TStrArray(all.begin() + n0, all.end()));
    EXPECT_EQ(GetSyllableListByCode(row.code, true, true, false), TStrArray(all.begin(), all.begin() + n0 + n1));
    EXPECT_TRUE(GetSyllableListByCode(row.code, false, false, false).empty());
  }
}

// The form every line has: four digits, one blank, a syllable of one, two or
// three letters of the list's script, in normalization form C; the letters of
// digrams and trigrams are single letters of the same list; no block repeats
// a syllable.
TEST(SyllableLists, LinesHaveTheListForm) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  ASSERT_TRUE(U_SUCCESS(status));
  for (const SyllableListExpect& row : kSyllableListExpect) {
    const std::string code = row.code;
    SCOPED_TRACE(code);
    const Script script = ScriptOf(code);
    std::set<std::u32string> singles;
    for (int b = 0; b < 3; ++b) {
      std::set<std::string> seen;
      for (const std::string& line : GetSyllableListByCode(code, b == 0, b == 1, b == 2)) {
        SCOPED_TRACE(line);
        ASSERT_GE(line.size(), 6u);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(line[i] >= '0' && line[i] <= '9');
        EXPECT_EQ(line[4], ' ');
        const std::string syl = Syllable(line);
        EXPECT_TRUE(seen.insert(syl).second) << "repeated";
        EXPECT_TRUE(nfc->isNormalized(icu::UnicodeString::fromUTF8(line), status));
        for (char32_t c : CodePoints(syl)) EXPECT_TRUE(InScript(c, script)) << std::hex << uint32_t(c);
        auto letters = Letters(syl, script == Script::Devanagari);
        EXPECT_EQ(static_cast<int>(letters.size()), b + 1);
        if (b == 0) {
          singles.insert(letters[0]);
          // Only the Yoruba list has letters made of a base and a mark.
          if (code != "yo") {
            EXPECT_EQ(letters[0].size(), 1u);
          }
        } else {
          for (const auto& l : letters) EXPECT_TRUE(singles.count(l)) << "letter not among the single letters";
        }
      }
    }
  }
}

// Statements about single lines, checked against the texts as written here
// (independently of the data files).
TEST(SyllableLists, SpotChecks) {
  TStrArray de = GetSyllableListByCode("de", true, true, true);
  ASSERT_GE(de.size(), 3u);
  EXPECT_EQ(TStrArray(de.begin(), de.begin() + 3), (TStrArray{"0558 A", "0196 B", "0316 C"}));

  TStrArray pl = GetSyllableListPL(true, true, true);
  ASSERT_EQ(pl.size(), 95u);
  EXPECT_EQ(pl[0], "0837 A");
  EXPECT_EQ(pl[31], "0093 \u017B");
  EXPECT_EQ(pl[32], "0093 AN");
  EXPECT_EQ(pl[94], "0046 ZIE");
  EXPECT_EQ(GetSyllableListPL(true, false, true)[32], "0036 ACH");
  EXPECT_EQ(GetSyllableListPL(false, true, true)[59], "0036 \u015ACI");

  TStrArray ro = GetSyllableListRO(true, false, false);
  EXPECT_EQ(ro[22], "0106 \u0218");  // comma below, not cedilla
  EXPECT_EQ(ro[24], "0108 \u021A");

  TStrArray tr = GetSyllableListTR(true, false, false);
  EXPECT_EQ(tr[11], "0384 I");
  EXPECT_EQ(tr[12], "0861 \u0130");
  EXPECT_EQ(tr[13], "0001 \u00CE");

  TStrArray vi = GetSyllableListVI(true, false, false);
  EXPECT_EQ(vi[21], "0310 \u0110");
  EXPECT_EQ(vi[91], "0000 \u1EF4");
  EXPECT_EQ(vi.back(), "0004 Z");
  EXPECT_NE(std::find(vi.begin(), vi.end(), "0032 \u1EAC"), vi.end());  // precomposed

  TStrArray yo = GetSyllableListYO(true, false, false);
  EXPECT_NE(std::find(yo.begin(), yo.end(), "0112 \u1EB8\u0301"), yo.end());
  EXPECT_EQ(std::string("0112 \u1EB8\u0301").size(), 10u);

  EXPECT_EQ(GetSyllableListMK(true, false, false)[11], "0181 \u0408");
  TStrArray kk = GetSyllableListKK(true, false, false);
  EXPECT_EQ(kk[36], "0533 \u0406");
  TStrArray he = GetSyllableListHE(false, true, false);
  EXPECT_EQ(he[13], "0202 \u05D9\u05DD");  // logical order
  TStrArray hi = GetSyllableListHI(true, true, true);
  EXPECT_EQ(hi.front(), "0030 \u0901");
  EXPECT_EQ(hi[48], "0822 \u093E");
  EXPECT_EQ(hi.back(), "0056 \u094D\u092F\u093E");
  EXPECT_EQ(GetSyllableListJV(false, false, true)[2], "0027 AK\u00C9");
  EXPECT_EQ(GetSyllableListHU(true, false, false)[22], "0000 Q");
  EXPECT_EQ(GetSyllableListLT(true, false, false)[22], "0000 Q");
  EXPECT_EQ(GetSyllableListDE(true, false, false).back(), "0037 \u00DF");
  TStrArray el = GetSyllableListEL(false, true, false);
  auto ei = std::find(el.begin(), el.end(), "0127 \u0395\u038A");
  ASSERT_NE(ei, el.end());
  EXPECT_EQ(*(ei + 1), "0115 \u0395\u0399");
}

// --------------------------------------------------------------------------
// Look-up

TEST(SyllableLookup, ByCodeIsExact) {
  EXPECT_FALSE(GetSyllableListByCode("de", true, false, false).empty());
  for (const char* bad : {"DE", "de ", " de", "", "d", "deu", "xx"})
    EXPECT_TRUE(GetSyllableListByCode(bad, true, true, true).empty()) << bad;
  EXPECT_TRUE(GetSyllableListByCode(std::string("de\0", 3), true, true, true).empty());
}

TEST(SyllableLookup, ByTagDecodesTheCode) {
  EXPECT_EQ(GetSyllableListByTag(100101, true, true, true), GetSyllableListByCode("de", true, true, true));
  EXPECT_EQ(GetSyllableListByTag(117107, true, false, true), GetSyllableListUK(true, false, true));
  for (const SyllableListExpect& row : kSyllableListExpect) {
    const int32_t tag = row.code[0] * 1000 + row.code[1];
    EXPECT_EQ(GetSyllableListByTag(tag, true, true, true), GetSyllableListByCode(row.code, true, true, true))
        << row.code;
  }
  // Each half keeps its lowest 8 bits: 256 + 'd' and 256 + 'e' still mean "de".
  EXPECT_EQ(GetSyllableListByTag((256 + 'd') * 1000 + ('e'), true, false, false),
            GetSyllableListDE(true, false, false));
  EXPECT_TRUE(GetSyllableListByTag(0, true, true, true).empty());
  EXPECT_TRUE(GetSyllableListByTag(-100101, true, true, true).empty());
  EXPECT_TRUE(GetSyllableListByTag(INT32_MIN, true, true, true).empty());
  EXPECT_TRUE(GetSyllableListByTag(INT32_MAX, true, true, true).empty());
}

TEST(SyllableLookup, OutFormReplacesTheList) {
  TStrArray list(100, "old");
  GetSyllableListHR(list, true, false, false);
  EXPECT_EQ(list.size(), 30u);
  EXPECT_EQ(list.front(), "1127 A");
  GetSyllableListByCode(list, "hr", false, false, false);
  EXPECT_TRUE(list.empty());
  list.assign(5, "old");
  GetSyllableListByTag(list, 0, true, true, true);
  EXPECT_TRUE(list.empty());
  list.assign(5, "old");
  GetSyllableListByCode(list, "pl", true, false, false);
  EXPECT_EQ(list, GetSyllableListPL(true, false, false));
  list.assign(5, "old");
  CreateRandomSyllableList(list, "", true, true, true);
  EXPECT_TRUE(list.empty());
}

// --------------------------------------------------------------------------
// Random lists. The expected list is replayed from the same seed following
// the documented order of draws; the number after the call must also be the
// replay's next number, so the call took exactly the documented draws.

std::string Pad(int64_t f, const std::string& s) {
  std::string n = std::to_string(f);
  if (n.size() < 4) n.insert(0, 4 - n.size(), '0');
  return n + " " + s;
}

std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// Replays the draws for characters AChars (already split) and returns the list.
TStrArray Replay(const std::vector<std::string>& AChars, bool ASingle, int APairDraws, int ATripleDraws) {
  const int n = static_cast<int>(AChars.size());
  TStrArray out;
  if (ASingle)
    for (const auto& c : AChars) out.push_back(Pad(Random(1000), c));
  auto flush = [&](std::vector<std::pair<std::string, int64_t>>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return AsciiUpper(a.first) < AsciiUpper(b.first); });
    for (auto& [s, f] : items) out.push_back(Pad(f, s));
  };
  auto addOrInc = [](std::vector<std::pair<std::string, int64_t>>& items, const std::string& s, int f) {
    for (auto& it : items)
      if (it.first == s) {
        it.second += f;
        return;
      }
    items.push_back({s, f});
  };
  if (APairDraws > 0) {
    std::vector<std::pair<std::string, int64_t>> items;
    for (int k = 0; k < APairDraws; ++k) {
      int f = Random(1000), i1 = Random(n), i2 = Random(n);
      addOrInc(items, AChars[i2] + AChars[i1], f);
    }
    flush(items);
  }
  if (ATripleDraws > 0) {
    std::vector<std::pair<std::string, int64_t>> items;
    for (int k = 0; k < ATripleDraws; ++k) {
      int i1 = Random(n), i2 = Random(n), i3 = Random(n), f = Random(1000);
      addOrInc(items, AChars[i1] + AChars[i2] + AChars[i3], f);
    }
    flush(items);
  }
  return out;
}

struct RandomCase {
  std::string text;                 // the alphabet passed
  std::vector<std::string> chars;   // its characters
  bool single, digrams, trigrams;
  int pairDraws, tripleDraws;       // as documented
};

// Groups whose texts differ only in case may stand in either order: such
// neighbours (after the single letters) are put in one order for comparing.
TStrArray Canon(TStrArray AList, std::size_t AFrom) {
  for (std::size_t i = AFrom; i < AList.size();) {
    std::size_t j = i + 1;
    const std::string key = AsciiUpper(Syllable(AList[i]));
    while (j < AList.size() && AsciiUpper(Syllable(AList[j])) == key) ++j;
    std::sort(AList.begin() + i, AList.begin() + j);
    i = j;
  }
  return AList;
}

void CheckAgainstReplay(const RandomCase& c, uint32_t seed) {
  RandSeed(seed);
  TStrArray got = CreateRandomSyllableList(c.text, c.single, c.digrams, c.trigrams);
  const int32_t nextGot = Random(1 << 30);
  RandSeed(seed);
  TStrArray want = Replay(c.chars, c.single, c.digrams ? c.pairDraws : 0, c.trigrams ? c.tripleDraws : 0);
  const int32_t nextWant = Random(1 << 30);
  const std::size_t singles = c.single ? c.chars.size() : 0;
  EXPECT_EQ(Canon(got, singles), Canon(want, singles));
  EXPECT_EQ(nextGot, nextWant) << "a different number of draws";
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  for (char32_t cp : CodePoints(s)) {
    std::string one;
    if (cp < 0x80) one += char(cp);
    else if (cp < 0x800) one += {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
    else one += {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
    out.push_back(one);
  }
  return out;
}

TEST(RandomSyllableList, DrawCountsForTheMainWindowAlphabets) {
  const std::vector<std::pair<std::string, std::pair<int, int>>> alphabets = {
      {"0123456789", {14, 19}},
      {"\u0391\u0392\u0393\u0394\u0395\u0396\u0397\u0398\u0399\u039A\u039B\u039C\u039D\u039E\u039F\u03A0"
       "\u03A1\u03A3\u03A4\u03A5\u03A6\u03A7\u03A8\u03A9",
       {32, 44}},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {34, 47}},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C4\u00D6\u00DC\u00DF", {40, 55}},
      {"\u10D0\u10D1\u10D2\u10D3\u10D4\u10D5\u10D6\u10D7\u10D8\u10D9\u10DA\u10DB\u10DC\u10DD\u10DE\u10DF"
       "\u10E0\u10E1\u10E2\u10E3\u10E4\u10E5\u10E6\u10E7\u10E8\u10E9\u10EA\u10EB\u10EC\u10ED\u10EE\u10EF\u10F0",
       {43, 60}},
  };
  uint32_t seed = 11;
  for (const auto& [text, draws] : alphabets) {
    SCOPED_TRACE(text);
    const auto chars = Split(text);
    for (int mask = 1; mask < 8; ++mask)
      CheckAgainstReplay({text, chars, bool(mask & 1), bool(mask & 2), bool(mask & 4), draws.first, draws.second},
                         seed++);
  }
}

TEST(RandomSyllableList, DrawCountsFollowExtendedPrecision) {
  // 90 characters: 117 pair draws (Trunc(90 * 1.3) is 116 in extended
  // precision) and 163 triple draws.
  std::string text;
  for (int i = 0; i < 90; ++i) text += std::string(1, char('!' + i));
  CheckAgainstReplay({text, Split(text), false, true, true, 117, 163}, 5);
  // Every size up to 100, and every multiple of 10 up to 300, agrees with
  // the 80-bit product.
#if defined(__x86_64__) && LDBL_MANT_DIG == 64
  for (int n = 1; n <= 300; n += (n < 100 ? 1 : 10)) {
    std::vector<std::string> chars;
    std::string t;
    for (int i = 0; i < n; ++i) {
      chars.push_back(std::string(1, char('!' + i % 90)));
      t += chars.back();
    }
    const int pairs = static_cast<int>(std::trunc(static_cast<long double>(n) * 1.3L)) + 1;
    const int triples = static_cast<int>(std::trunc(static_cast<long double>(n) * 1.8L)) + 1;
    if (n < 90) {
      EXPECT_EQ(pairs, (13 * n) / 10 + 1);
    }
    if (n == 90) {
      EXPECT_EQ(pairs, 117);
    }
    EXPECT_EQ(triples, (9 * n) / 5 + 1);
    SCOPED_TRACE(n);
    CheckAgainstReplay({t, chars, false, true, true, pairs, triples}, 1000 + n);
  }
#endif
}

TEST(RandomSyllableList, Characters) {
  RandSeed(1);
  TStrArray ab = CreateRandomSyllableList("A B", true, false, false);
  ASSERT_EQ(ab.size(), 2u);
  EXPECT_EQ(Syllable(ab[0]), "A");
  EXPECT_EQ(Syllable(ab[1]), "B");
  TStrArray aab = CreateRandomSyllableList("A\tA\r\nB", true, false, false);
  ASSERT_EQ(aab.size(), 3u);
  EXPECT_EQ(Syllable(aab[0]) + Syllable(aab[1]) + Syllable(aab[2]), "AAB");
  EXPECT_EQ(CreateRandomSyllableList("A\u00A0", true, false, false).size(), 2u);  // no-break space counts
  EXPECT_EQ(CreateRandomSyllableList("\x7F", true, false, false).size(), 1u);
  // A combining mark is a character of its own.
  TStrArray marks = CreateRandomSyllableList("E\u0301", true, false, false);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(Syllable(marks[1]), "\u0301");
  for (const std::string& l : CreateRandomSyllableList("0123456789", true, false, false)) {
    ASSERT_EQ(l.size(), 6u);
    EXPECT_LT(Frequency(l), 1000);
  }
}

TEST(RandomSyllableList, MalformedText) {
  // A byte that begins no sequence is the code point of its value.
  TStrArray lone = CreateRandomSyllableList("\xE9x\x80", true, false, false);
  ASSERT_EQ(lone.size(), 3u);
  EXPECT_EQ(Syllable(lone[0]), "\u00E9");
  EXPECT_EQ(Syllable(lone[1]), "x");
  EXPECT_EQ(Syllable(lone[2]), "\u0080");
  EXPECT_EQ(Syllable(CreateRandomSyllableList("\xC3", true, false, false).at(0)), "\u00C3");
  // An over-long form reads as code point 0 and ends the scan, as does NUL.
  EXPECT_EQ(CreateRandomSyllableList("A\xC1\x81" "B", true, false, false).size(), 1u);
  EXPECT_EQ(CreateRandomSyllableList("A\xE0\x80\x81" "B", true, false, false).size(), 1u);
  EXPECT_EQ(CreateRandomSyllableList(std::string("A\0B", 3), true, true, true).size(), 3u);
  // Four-byte characters survive whole.
  TStrArray astral = CreateRandomSyllableList("\U0001F600", true, false, false);
  ASSERT_EQ(astral.size(), 1u);
  EXPECT_EQ(Syllable(astral[0]), "\U0001F600");
}

TEST(RandomSyllableList, GroupsAndSums) {
  // One letter: a single line, then the doubled and the tripled letter, each
  // the sum of two draws.
  RandSeed(3);
  TStrArray one = CreateRandomSyllableList("Q", true, true, true);
  ASSERT_EQ(one.size(), 3u);
  EXPECT_EQ(Syllable(one[0]), "Q");
  EXPECT_EQ(Syllable(one[1]), "QQ");
  EXPECT_EQ(Syllable(one[2]), "QQQ");
  EXPECT_LE(Frequency(one[1]), 1998);
  CheckAgainstReplay({"Q", {"Q"}, true, true, true, 2, 2}, 3);

  // Sums above 9999 keep all their digits.
  std::string many(20, 'A');
  RandSeed(8);
  TStrArray big = CreateRandomSyllableList(many, false, true, false);
  ASSERT_EQ(big.size(), 1u);
  EXPECT_GT(big[0].find(' '), 4u);
  CheckAgainstReplay({many, std::vector<std::string>(20, "A"), false, true, false, 27, 37}, 8);

  // Digits: at most 14 pair lines, distinct, ascending.
  RandSeed(21);
  TStrArray digits = CreateRandomSyllableList("0123456789", false, true, false);
  EXPECT_LE(digits.size(), 14u);
  for (std::size_t i = 1; i < digits.size(); ++i) EXPECT_LT(Syllable(digits[i - 1]), Syllable(digits[i]));

  // Sorted by the upper-case text; groups differing only in case stay apart.
  for (uint32_t seed = 30; seed < 40; ++seed)
    CheckAgainstReplay({"aBcD", {"a", "B", "c", "D"}, false, true, true, 6, 8}, seed);
  RandSeed(31);
  TStrArray mixed = CreateRandomSyllableList("aA", false, true, true);
  std::set<std::string> syls;
  for (const auto& l : mixed) syls.insert(Syllable(l));
  EXPECT_EQ(syls.size(), mixed.size());
}

TEST(RandomSyllableList, EmptyAndAbsurdAlphabets) {
  RandSeed(4);
  EXPECT_TRUE(CreateRandomSyllableList(" \t\r\n", true, true, true).empty());
  EXPECT_TRUE(CreateRandomSyllableList("", true, true, true).empty());
  EXPECT_TRUE(CreateRandomSyllableList("ABC", false, false, false).empty());
  const int32_t afterEmpty = Random(1 << 30);
  RandSeed(4);
  EXPECT_EQ(afterEmpty, Random(1 << 30)) << "no draws without characters";

  // RandomSyllableListChars counts what the list takes, up to one past the bound.
  EXPECT_EQ(RandomSyllableListChars(" a\tb\n\xC3\xA4 "), 3);
  EXPECT_EQ(RandomSyllableListChars(std::string(cMaxRandomSyllableChars + 50, 'x')), cMaxRandomSyllableChars + 1);

  // Beyond the bound the list is refused whole, without drawing.
  std::string huge(cMaxRandomSyllableChars + 1, 'x');
  RandSeed(6);
  EXPECT_TRUE(CreateRandomSyllableList(huge, true, true, true).empty());
  const int32_t afterHuge = Random(1 << 30);
  RandSeed(6);
  EXPECT_EQ(afterHuge, Random(1 << 30));
  // Blanks do not count towards the bound; the bound itself is accepted.
  std::string atBound(cMaxRandomSyllableChars, 'x');
  atBound += "   \n";
  TStrArray ok = CreateRandomSyllableList(atBound, true, true, true);
  EXPECT_GE(ok.size(), static_cast<std::size_t>(cMaxRandomSyllableChars) + 2);
  EXPECT_LE(ok.size(), static_cast<std::size_t>(cMaxSyllableListLines));
}

}  // namespace
