// Roundings and number forms of the syllable-list commands and of the
// counter's table that no other test holds: the sides of a number range are
// read as the integer conversion reads them ("$" hexadecimal, a sign), the
// counter's result as a list rounds its shares with halves to the even
// neighbour, and the table's percentages round halves away from zero.
#include "QNKBasic.h"
#include "engine_test_util.h"

namespace {

class ReadingTest : public EngineTest {
 protected:
  TSetListResult Numbers(const std::string& AInput) {
    return Engine.m_setlist("m_silbenliste_zufall_zahlen", 0, true, AInput, "old", Settings);
  }
  // The numbers of the lines of a numbers list (the text after the blank).
  static std::vector<std::string> NumbersOf(const std::string& AText) {
    std::vector<std::string> r;
    TStrArray lines;
    Explode(lines, "\n", AText);
    for (const auto& l : lines)
      if (!l.empty()) r.push_back(l.substr(l.find(' ') + 1));
    return r;
  }
};

}  // namespace

TEST_F(ReadingTest, NumberRangeSidesAreReadAsIntegers) {
  struct {
    const char* Input;
    std::vector<std::string> Numbers;
  } const cases[] = {
      {"$A-$C", {"10", "11", "12"}},
      {"+1-+2", {"1", "2"}},
      {"\t2 -\t3 ", {"2", "3"}},
      {"5--3", {}},  // the first "-" separates: 5 to -3 is no number
  };
  for (const auto& c : cases) {
    const TSetListResult r = Numbers(c.Input);
    ASSERT_TRUE(r.Write) << c.Input;
    EXPECT_EQ(NumbersOf(r.MemoText), c.Numbers) << c.Input;
    EXPECT_EQ(Engine.FRandNumbers, c.Input);
  }
}

TEST_F(ReadingTest, ResultListHalvesGoToEvenAndTablePercentagesAwayFromZero) {
  // 1 and 31 of 32: 312.5 and 9687.5 ten-thousandths.
  Engine.GlobalErg = TIntStrArrayObj::Create();  // a result, as a count leaves one
  Engine.GlobalErg->Add(1, "A");
  Engine.GlobalErg->Add(31, "B");
  EXPECT_EQ(Engine.m_setlist("pm_counter_out_aslist", 0, true, "", "", Settings).MemoText, "0312 A\n9688 B\n");
  Engine.GlobalErg->Clear();
  Engine.GlobalErg->Add(3, "A");
  Engine.GlobalErg->Add(29, "B");
  EXPECT_EQ(Engine.m_setlist("pm_counter_out_aslist", 0, true, "", "", Settings).MemoText, "0938 A\n9062 B\n");

  // 1, 3 and 4 of 8 without decimals: 12.5 %, 37.5 % and 50 %.
  Engine.GlobalErg->Clear();
  Engine.GlobalErg->Add(1, "A");
  Engine.GlobalErg->Add(3, "B");
  Engine.GlobalErg->Add(4, "C");
  Engine.GlobalErgTotal = 8;
  Settings.SetInt(psiPercentDecimalPlaces, 0);
  TStrArray2D t;
  Engine.GlobalErgAsStrArray2D(t, Settings);
  EXPECT_EQ(t, (TStrArray2D{{"A", "1", "13%"}, {"B", "3", "38%"}, {"C", "4", "50%"}}));
  // 1 of 16 with one decimal: 6.25 %.
  Engine.GlobalErgTotal = 16;
  Settings.SetInt(psiPercentDecimalPlaces, 1);
  Engine.GlobalErgAsStrArray2D(t, Settings);
  EXPECT_EQ(t[0][2], "6.3%");
}
