// The syllable-list menu: language items, built-in and random lists, the
// numbers list, the user's characters, the counter's result as a list and
// the list loaded at start.
#include <set>

#include "QNKBasic.h"
#include "QNKUtf8Chars.h"
#include "engine_test_util.h"
#include "u_syllables.h"
#include "../../app/u_prog_texts.h"

class ListsTest : public EngineTest {
 protected:
  TSetListResult Set(const std::string& AName, const std::string& AInput = "", const std::string& AMemo = "old",
                     int32_t ATag = 0, bool AMenuItem = true) {
    return Engine.m_setlist(AName, ATag, AMenuItem, AInput, AMemo, Settings);
  }
  static TStrArray Lines(const std::string& AText) {
    TStrArray r;
    Explode(r, "\n", AText);
    if (!r.empty() && r.back().empty()) r.pop_back();
    return r;
  }
};

TEST_F(ListsTest, LanguageMenuCaptionsOrderAndTags) {
  auto en = TProgEngine::RefreshMenuSilbenlistenSprachen(0);
  ASSERT_EQ(en.size(), 58u);
  const char* first[] = {"Afrikaans", "Albanian (Shqip)", "Basque (Euskara)", "Belorussian (Беларуская)",
                         "Bulgarian (Български)", "Catalan (Català)"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(en[i].Caption, first[i]);
  EXPECT_EQ(en[55].Caption, "Wolof");
  EXPECT_EQ(en[56].Caption, "Yoruba (Yorùbá)");
  EXPECT_EQ(en[57].Caption, "Zulu");
  std::set<int32_t> tags;
  for (const auto& it : en) {
    tags.insert(it.Tag);
    if (it.Code == "en") {
      EXPECT_EQ(it.Caption, "English");
    }
    if (it.Code == "de") {
      EXPECT_EQ(it.Caption, "German (Deutsch)");
    }
    if (it.Code == "eo") {
      EXPECT_EQ(it.Caption, "Esperanto");
    }
    // Every tag leads to a built-in list.
    EXPECT_FALSE(GetSyllableListByTag(it.Tag, true, false, false).empty()) << it.Code;
  }
  EXPECT_EQ(tags.size(), 58u);
  EXPECT_EQ(LanguageCodeToTag("de"), 100101);
  EXPECT_EQ(LanguageCodeToTag("zu"), 122117);

  auto captionIndex = [](const std::vector<TLanguageMenuItem>& AItems, const std::string& ACaption) {
    for (size_t i = 0; i < AItems.size(); ++i)
      if (AItems[i].Caption == ACaption) return static_cast<int>(i);
    return -1;
  };
  auto de = TProgEngine::RefreshMenuSilbenlistenSprachen(1);
  EXPECT_GE(captionIndex(de, "Deutsch"), 0);
  EXPECT_LT(captionIndex(de, "Deutsch"), captionIndex(de, "Dänisch (Dansk)"));
  auto es = TProgEngine::RefreshMenuSilbenlistenSprachen(4);
  EXPECT_LT(captionIndex(es, "Bielorruso (Беларуская)"), captionIndex(es, "Búlgaro (Български)"));
  auto fr = TProgEngine::RefreshMenuSilbenlistenSprachen(6);
  EXPECT_GE(captionIndex(fr, "Français"), 0);
  EXPECT_GE(captionIndex(fr, "Estonien (Eesti)"), 0);

  for (int lang : {7, 10, -1}) {
    auto ru = TProgEngine::RefreshMenuSilbenlistenSprachen(lang);
    EXPECT_EQ(ru[0].Caption, "Afrikaans");
    EXPECT_EQ(ru[1].Caption, "Bahasa Indonesia (Indonesian)");
    EXPECT_EQ(ru[2].Caption, "Беларуская (Belorussian)");
    EXPECT_EQ(ru[8].Tag, 100101);
    EXPECT_EQ(ru[11].Caption, "English");
    EXPECT_EQ(ru[43].Caption, "Русский (Russian)");
  }
}

TEST_F(ListsTest, BuiltInListByTag) {
  const TStrArray german = GetSyllableListByCode("de", true, false, false);
  auto r = Set("m_silben_int_8", "", "old", 100101);
  ASSERT_TRUE(r.Write);
  EXPECT_EQ(Lines(r.MemoText), german);
  EXPECT_EQ(r.MemoText.back(), '\n');
  // Not a menu item, or an unknown name: nothing happens.
  EXPECT_FALSE(Set("m_silben_int_8", "", "old", 100101, false).Write);
  EXPECT_FALSE(Set("m_something_else").Write);
  // Without "add_deleteold" the lines follow the old ones; the block flags choose the blocks.
  Settings.SetBool(psiAddDeleteOld, false);
  Settings.SetBool(psiAddDigrams, true);
  auto r2 = Set("m_silben_int_8", "", "0001 X", 100101);
  TStrArray expected = {"0001 X"};
  for (const auto& l : GetSyllableListByCode("de", true, true, false)) expected.push_back(l);
  EXPECT_EQ(Lines(r2.MemoText), expected);
}

TEST_F(ListsTest, RandomAlphabets) {
  const std::pair<const char*, size_t> cases[] = {
      {"m_silbenliste_zufall_latein", 26},  {"m_silbenliste_zufall_lateinumlaut", 30},
      {"m_silbenliste_zufall_kyrill", 33},  {"m_silbenliste_zufall_griech", 24},
      {"m_silbenliste_zufall_georg", 33},   {"m_silbenliste_zufall_ziffern", 10},
  };
  for (const auto& [name, n] : cases) {
    auto r = Set(name);
    ASSERT_TRUE(r.Write) << name;
    EXPECT_EQ(Lines(r.MemoText).size(), n) << name;
  }
  const std::string cyr = Set("m_silbenliste_zufall_kyrill").MemoText;
  EXPECT_NE(cyr.find(" Ё\n"), std::string::npos);
  EXPECT_EQ(cyr.find(" ё\n"), std::string::npos);
  EXPECT_NE(Set("m_silbenliste_zufall_griech").MemoText.find(" Ω\n"), std::string::npos);
}

TEST_F(ListsTest, UserCharactersAndDialogs) {
  EXPECT_EQ(TProgEngine::SetListInputKind("m_silbenliste_zufall_benutzer"), silUserChars);
  EXPECT_EQ(TProgEngine::SetListInputKind("m_silbenliste_zufall_zahlen"), silNumberRange);
  EXPECT_EQ(TProgEngine::SetListInputKind("m_silbenliste_zufall_latein"), silNone);
  auto d = Engine.SetListDialog(silUserChars, Settings);
  EXPECT_EQ(d.Caption, "Custom Syllable List");
  EXPECT_EQ(d.Label, P(10));
  EXPECT_EQ(d.DefaultText, "ABCDEF");
  EXPECT_EQ(d.OkButton, SprRes(197));
  EXPECT_EQ(d.CancelButton, SprRes(205));
  auto dn = Engine.SetListDialog(silNumberRange, Settings);
  EXPECT_EQ(dn.Caption, P(22));
  EXPECT_EQ(dn.Label, SprRes(416) + ":");
  EXPECT_EQ(dn.DefaultText, "1-20");

  auto r = Set("m_silbenliste_zufall_benutzer", "XYZ");
  ASSERT_TRUE(r.Write);
  EXPECT_EQ(Lines(r.MemoText).size(), 3u);
  EXPECT_FALSE(Set("m_silbenliste_zufall_benutzer", NotGivenStr()).Write);
  EXPECT_FALSE(Set("m_silbenliste_zufall_benutzer", "").Write);
  // Characters with no block chosen give the empty list, written like any
  // other: the old lines go when "add_deleteold" is on (as with a built-in list).
  Settings.SetBool(psiAddSingle, false);
  Settings.SetBool(psiAddDigrams, false);
  Settings.SetBool(psiAddTrigrams, false);
  for (const char* name : {"m_silbenliste_zufall_benutzer", "m_silben_int_8"}) {
    auto none = Set(name, "XYZ", "0500 OLD", 100101);
    EXPECT_TRUE(none.Write) << name;
    EXPECT_EQ(none.MemoText, "") << name;
  }
}

// A large own alphabet gives its list (with every block) instead of an empty
// one; an alphabet beyond the bound is named and the user's list stays as it
// was, also with "delete the old list" on. One of blanks and control
// characters only makes the empty list, written like any other: with
// "delete the old list" on the old lines go, with it off they stay.
TEST_F(ListsTest, LargeOwnAlphabetsNeverWipeTheListInSilence) {
  Settings.SetBool(psiAddDeleteOld, true);
  Settings.SetBool(psiAddSingle, true);
  Settings.SetBool(psiAddDigrams, true);
  Settings.SetBool(psiAddTrigrams, true);
  auto cjk = [](int32_t ACount) {
    std::string t;
    for (int32_t i = 0; i < ACount; ++i) t += UnicodeToUTF8(0x4E00 + static_cast<uint32_t>(i % 20000));
    return t;
  };
  auto r = Set("m_silbenliste_zufall_benutzer", cjk(10001), "0500 OLD");
  ASSERT_TRUE(r.Write);
  EXPECT_TRUE(r.Messages.empty());
  const TStrArray lines = Lines(r.MemoText);
  EXPECT_GT(lines.size(), 10001u + 10000u);
  EXPECT_LE(lines.size(), 10001u + 13002u + 18003u);
  EXPECT_EQ(lines[0].substr(4), " \u4E00");
  EXPECT_EQ(lines[10000].substr(4), " " + UnicodeToUTF8(0x4E00 + 10000));  // the 10,001st character
  EXPECT_EQ(lines.back().size(), 4u + 1 + 9);   // a triple of three-byte characters
  auto big = Set("m_silbenliste_zufall_benutzer", cjk(cMaxRandomSyllableChars + 1), "0500 OLD");
  EXPECT_FALSE(big.Write);
  ASSERT_EQ(big.Messages.size(), 1u);
  EXPECT_EQ(big.Messages[0].Kind, pmkError);
  EXPECT_EQ(big.Messages[0].Text,
            "A random syllable list can be made from at most 100,000 characters. Enter fewer characters.");
  for (const bool deleteOld : {true, false}) {
    Settings.SetBool(psiAddDeleteOld, deleteOld);
    for (const std::string input : {" ", " \t \n ", "\x01\x1F"}) {
      auto blanks = Set("m_silbenliste_zufall_benutzer", input, "0500 OLD\n");
      EXPECT_TRUE(blanks.Write) << deleteOld;
      EXPECT_TRUE(blanks.Messages.empty());
      EXPECT_EQ(blanks.MemoText, deleteOld ? "" : "0500 OLD\n");
    }
    // As a number range that holds no number does.
    auto range = Set("m_silbenliste_zufall_zahlen", "5-3", "0500 OLD\n");
    EXPECT_TRUE(range.Write);
    EXPECT_EQ(range.MemoText, deleteOld ? "" : "0500 OLD\n");
  }
}

// An own alphabet that fills the dialog's edit (65,534 bytes) up to its last
// character may have been cut there by the edit: it is refused with the limit
// message, naming how many of its characters the edit takes in whole, and
// the list stays as it was. One character less goes through.
TEST_F(ListsTest, AnAlphabetThatFillsTheEditIsTakenAsCut) {
  Engine.InputEditBytes = 65534;
  auto repeat = [](const char* AChar, size_t ACount) {
    std::string t;
    for (size_t i = 0; i < ACount; ++i) t += AChar;
    return t;
  };
  const struct {
    const char* Char;
    size_t Filled;  // characters in a full edit (a paste cut there)
    size_t Named;   // the most characters the edit takes in whole
  } cases[] = {
      {"A", 65534, 65530},        // one byte each
      {"\u0416", 32767, 32765},   // two bytes each
      {"\u4E00", 21844, 21843},   // three bytes each
      {"\U0001F600", 16383, 16382},  // four bytes each
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Char);
    auto cut = Set("m_silbenliste_zufall_benutzer", repeat(c.Char, c.Filled), "0500 OLD");
    EXPECT_FALSE(cut.Write);
    ASSERT_EQ(cut.Messages.size(), 1u);
    EXPECT_EQ(cut.Messages[0].Kind, pmkError);
    EXPECT_EQ(cut.Messages[0].Text, "A random syllable list can be made from at most " +
                                        ProgGroupedNumber(static_cast<int64_t>(c.Named), 0) +
                                        " characters. Enter fewer characters.");
    auto whole = Set("m_silbenliste_zufall_benutzer", repeat(c.Char, c.Named), "0500 OLD");
    EXPECT_TRUE(whole.Write);
    EXPECT_TRUE(whole.Messages.empty());
  }
  // Without an edit's limit (text from elsewhere) the same text is a list.
  Engine.InputEditBytes = 0;
  EXPECT_TRUE(Set("m_silbenliste_zufall_benutzer", repeat("A", 65534), "0500 OLD").Write);
}

TEST_F(ListsTest, NumbersList) {
  auto r = Set("m_silbenliste_zufall_zahlen", "1-3");
  ASSERT_TRUE(r.Write);
  const TStrArray l = Lines(r.MemoText);
  ASSERT_EQ(l.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(l[static_cast<size_t>(i)].size(), 6u);
    EXPECT_EQ(l[static_cast<size_t>(i)].substr(4), " " + std::to_string(i + 1));
  }
  EXPECT_EQ(Engine.FRandNumbers, "1-3");
  EXPECT_EQ(Lines(Set("m_silbenliste_zufall_zahlen", " 10 - 12 ").MemoText).size(), 3u);
  EXPECT_EQ(Engine.FRandNumbers, " 10 - 12 ");
  // A side is a sign and decimal digits or "$" and hexadecimal digits: the
  // other prefixes of the run-time library's integer syntax are no number.
  for (const char* bad : {"12", "a-3", "-5-3", "1-", "", "1-20000000", "0x1-0x3", "x1-x3", "X1-3", "%1-%11",
                          "&1-&3", "1-0x3", "$-$3", "1e1-12", "1 -1 2"}) {
    EXPECT_FALSE(Set("m_silbenliste_zufall_zahlen", bad).Write) << bad;
    EXPECT_EQ(Engine.FRandNumbers, " 10 - 12 ");
  }
  EXPECT_FALSE(Set("m_silbenliste_zufall_zahlen", NotGivenStr()).Write);
  auto e = Set("m_silbenliste_zufall_zahlen", "5-3", "old");
  EXPECT_TRUE(e.Write);
  EXPECT_EQ(e.MemoText, "");
  EXPECT_EQ(Engine.FRandNumbers, "5-3");
  auto neg = Set("m_silbenliste_zufall_zahlen", "1--1");
  EXPECT_EQ(neg.MemoText, "");
}

// A number range holds at most as many numbers as Create can draw from:
// each line gets a frequency of up to 999, and the frequencies of a list may
// add up to at most 2,147,483,647. The largest range is accepted and the
// list it makes creates words; one more number is refused with the limit
// named, and the list stays as it was. "1-10000000" was accepted, and Create
// then refused that list every time (its frequencies add up to some
// 5,000,000,000). The limit is tight: a list of the largest range's length
// whose every frequency is 999 creates, one line more is refused by Create.
TEST_F(ListsTest, ANumberRangeHoldsNoMoreThanCreateCanDraw) {
  constexpr int64_t kMost = 2149633;
  static_assert(kMost * 999 <= INT32_MAX && (kMost + 1) * 999 > INT32_MAX);
  EXPECT_EQ(cMaxNumberRangeLines, kMost);
  for (const char* tooLong : {"1-10000000", "1-2149634", "0-2149633"}) {
    SCOPED_TRACE(tooLong);
    auto r = Set("m_silbenliste_zufall_zahlen", tooLong, "0500 OLD\n");
    EXPECT_FALSE(r.Write);
    ASSERT_EQ(r.Messages.size(), 1u);
    EXPECT_EQ(r.Messages[0].Kind, pmkError);
    EXPECT_EQ(r.Messages[0].Text, "A number range can hold at most 2,149,633 numbers.");
  }
  auto r = Set("m_silbenliste_zufall_zahlen", "1-2149633");
  ASSERT_TRUE(r.Write);
  EXPECT_TRUE(r.Messages.empty());
  EXPECT_EQ(std::count(r.MemoText.begin(), r.MemoText.end(), '\n'), kMost);
  TCreateResult c = Engine.RunCreate("3", "5", r.MemoText, "", Settings);
  EXPECT_TRUE(c.Success);
  EXPECT_EQ(c.WordsCreated, 5);
  EXPECT_TRUE(c.Messages.empty()) << c.Messages[0].Text;

  std::string heaviest;
  heaviest.reserve(static_cast<size_t>(kMost + 1) * 13);
  for (int64_t n = 1; n <= kMost; ++n) heaviest += "0999 " + std::to_string(n) + "\n";
  c = Engine.RunCreate("3", "5", heaviest, "", Settings);
  EXPECT_TRUE(c.Success);
  EXPECT_TRUE(c.Messages.empty()) << c.Messages[0].Text;
  heaviest += "0999 x\n";
  c = Engine.RunCreate("3", "5", heaviest, "", Settings);
  EXPECT_FALSE(c.Success);
  ASSERT_EQ(c.Messages.size(), 1u);
  EXPECT_EQ(c.Messages[0].Text.rfind("The frequencies of the syllable list add up to more than 2,147,483,647.", 0), 0u);
}

TEST_F(ListsTest, CounterResultAsList) {
  Engine.GlobalErg = TIntStrArrayObj::Create();  // a result, as a count leaves one
  Engine.GlobalErg->Add(3, "A");
  Engine.GlobalErg->Add(1, "B");
  auto r = Set("pm_counter_out_aslist");
  EXPECT_EQ(r.MemoText, "7500 A\n2500 B\n");
  EXPECT_EQ(Set("m_use_result_as_list").MemoText, r.MemoText);

  Engine.GlobalErg->Clear();
  Engine.GlobalErg->Add(1, "AB_1");
  Engine.GlobalErg->Add(7, "C_12");
  Engine.GlobalErg->Add(0, "X");
  Settings.SetBool(psiCountPositions, true);
  EXPECT_EQ(Set("pm_counter_out_aslist").MemoText, "01250P1 AB\n8750P12 C\n0000 X\n");
  Settings.SetBool(psiCountPositions, false);
  EXPECT_EQ(Set("pm_counter_out_aslist").MemoText, "1250 AB_1\n8750 C_12\n0000 X\n");

  Engine.GlobalErg->Clear();
  Engine.GlobalErg->Add(5, "A");
  EXPECT_EQ(Set("pm_counter_out_aslist").MemoText, "10000 A\n");
  // Counts that add up to 0: no change; no elements: an empty list is written.
  Engine.GlobalErg->Clear();
  Engine.GlobalErg->Add(0, "A");
  EXPECT_FALSE(Set("pm_counter_out_aslist").Write);
  Engine.GlobalErg->Clear();
  auto empty = Set("pm_counter_out_aslist");
  EXPECT_TRUE(empty.Write);
  EXPECT_EQ(empty.MemoText, "");
  Settings.SetBool(psiAddDeleteOld, false);
  EXPECT_EQ(Set("pm_counter_out_aslist", "", "old\n").MemoText, "old\n");

  // The run's result goes straight into a list.
  Settings.SetBool(psiAddDeleteOld, true);
  Settings.SetInt(psiSorting, 4);
  Engine.RunCount("aaab", Settings);
  EXPECT_EQ(Set("m_use_result_as_list").MemoText, "7500 A\n2500 B\n");

  Engine.GlobalErg.reset();
  auto err = Set("m_use_result_as_list");
  EXPECT_FALSE(err.Write);
  ASSERT_EQ(err.Messages.size(), 1u);
  EXPECT_EQ(err.Messages[0].Caption, SprRes(8));
  EXPECT_EQ(err.Messages[0].Text, "To be able to use this function, you have to count a text before.");
}

TEST_F(ListsTest, DefaultListAtStart) {
  std::string memo = "kept";
  EXPECT_TRUE(TProgEngine::LoadDefaultSyllableList(15, Settings, memo));
  EXPECT_EQ(memo, Implode(GetSyllableListByCode("bg", true, false, false), "\n"));
  EXPECT_TRUE(TProgEngine::LoadDefaultSyllableList(0, Settings, memo));
  EXPECT_EQ(memo, Implode(GetSyllableListByCode("en", true, false, false), "\n"));
  for (int lang : {5, 10, 13, 14, 17, -1}) {
    memo = "kept";
    EXPECT_FALSE(TProgEngine::LoadDefaultSyllableList(lang, Settings, memo));
    EXPECT_EQ(memo, "kept");
  }
  const std::pair<int, const char*> codes[] = {{1, "de"}, {2, "da"}, {3, "pt"}, {4, "es"}, {6, "fr"},
                                               {7, "ru"}, {8, "nl"}, {9, "it"}, {11, "sr"}, {12, "pl"},
                                               {16, "hu"}};
  for (const auto& [lang, code] : codes) EXPECT_EQ(DefaultSyllableListCode(lang), code);
}
