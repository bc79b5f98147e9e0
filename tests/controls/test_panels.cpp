// The geometry and ordering rules behind the panels: the splitter's resize
// behaviours, the tab strip's layout and hit test, the caption fitting of the
// multi-caption label, the options parser and the list box's reordering.
// Text is measured by a fixed-width stand-in (10 pixels per code point, 15
// high; bold 12 per code point).
#include <gtest/gtest.h>

#include "MultiLabel.h"
#include "OptionsPanel.h"
#include "SplitterPanel.h"
#include "TabbedLabel.h"
#include "VirtualListBox.h"
#include "VxLayout.h"

namespace {

class TFixed : public TTextMeasurer {
 public:
  explicit TFixed(int APerChar = 10) : FPer(APerChar) {}
  int TextWidth(const std::string& s) const override {
    int n = 0;
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) ++n;
    return FPer * n;
  }
  int TextHeight(const std::string&) const override { return 15; }

 private:
  int FPer;
};

const TFixed Regular(10), Bold(12);

}  // namespace

TEST(SplitterGeometry, SideASizeByBehaviour) {
  // 1000 pixels, a 5-pixel splitter, halves to even.
  EXPECT_EQ(SplitterSideASize(rbProportional, 1000, 5, 0.5, -1), 498);
  EXPECT_EQ(SplitterSideASize(rbProportional, 1000, 5, 0.5015, -1), 499);  // 499, no half
  EXPECT_EQ(SplitterSideASize(rbMiddle, 1000, 5, -1, -1), 498);
  EXPECT_EQ(SplitterSideASize(rbMiddle, 1001, 5, -1, -1), 498);  // 498.0
  EXPECT_EQ(SplitterSideASize(rbThirdOne, 900, 5, -1, -1), 298);  // 297.5 -> 298
  EXPECT_EQ(SplitterSideASize(rbThirdTwo, 900, 5, -1, -1), 598);  // 597.5 -> 598
  EXPECT_EQ(SplitterSideASize(rbFixedSideA, 900, 5, -1, 120), 120);
  EXPECT_EQ(SplitterSideASize(rbFixedSideB, 900, 5, -1, 120), 775);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
}

TEST(TabbedLabelLayout, TextsSeparatorsAndHitTest) {
  TTabbedLabelSettings s;
  s.Tabs = {"abc", "de", "fghi"};  // widths 30, 20, 40
  s.TabIndex = 1;
  const TTabbedLabelDrawing d = TabbedLabelLayout(s, 300, 25, Regular, Bold);
  ASSERT_EQ(d.Texts.size(), 3u);
  EXPECT_EQ(d.Texts[0].X, 0);
  // The bold selected tab stays centred on its regular width: 60 - (24-20)/2.
  EXPECT_EQ(d.Texts[1].X, 58);
  EXPECT_TRUE(d.Texts[1].Bold);
  EXPECT_EQ(d.Texts[2].X, 30 + 20 + 60);
  EXPECT_EQ(d.Texts[0].Y, 5);
  // Separators at A + 15 and A + B + 45, none after the last tab.
  EXPECT_EQ(d.Lines, (std::vector<TTabbedLabelLine>{{45, 0, 45, 25}, {95, 0, 95, 25}}));
  EXPECT_EQ(d.TabRights, (TIntArray{45, 95, 165}));
  EXPECT_EQ(TabbedLabelTabAt(d, 0), 0);
  EXPECT_EQ(TabbedLabelTabAt(d, 45), 1);
  EXPECT_EQ(TabbedLabelTabAt(d, 164), 2);
  EXPECT_EQ(TabbedLabelTabAt(d, 165), -1);
  EXPECT_EQ(TabbedLabelTabAt(d, -1), -1);
  EXPECT_EQ(TabbedLabelPreferredWidth(s, Regular), 90 + 2 * 15 * 3 - 15);

  // A caption: drawn bold first; a press on it hits no tab.
  s.Caption = "Cap";  // bold width 36
  const TTabbedLabelDrawing c = TabbedLabelLayout(s, 300, 25, Regular, Bold);
  EXPECT_TRUE(c.Texts[0].Bold);
  EXPECT_EQ(c.Texts[1].X, 51);
  EXPECT_EQ(c.FirstTabLeft, 36);
  EXPECT_EQ(TabbedLabelTabAt(c, 20), -1);
  EXPECT_EQ(TabbedLabelTabAt(c, 40), 0);
}

TEST(TabbedLabelLayout, BoxOutlinesOpenAtTheSelectedTab) {
  TTabbedLabelSettings s;
  s.Tabs = {"ab", "cd"};  // 20, 20
  s.TabIndex = 0;
  s.DrawTabRects = true;
  const TTabbedLabelDrawing d = TabbedLabelLayout(s, 200, 20, Regular, Bold);
  const std::vector<TTabbedLabelLine> want = {
      {35, 0, 35, 20},  {0, 0, 0, 20},    {0, 0, 35, 0},  // tab 0: separator, left edge, top; no bottom
      {85, 0, 85, 20},  {35, 0, 85, 0},   {35, 19, 85, 19},  // tab 1: separator after the last one too
      {85, 19, 200, 19}};
  EXPECT_EQ(d.Lines, want);

  // Fixed widths lay the tabs out from 0, centred.
  s.DrawTabRects = false;
  s.FixedTabWidth = 50;
  s.TabStartPosition = 7;
  const TTabbedLabelDrawing f = TabbedLabelLayout(s, 200, 20, Regular, Bold);
  EXPECT_EQ(f.Texts[1].X, 50 + 15);
  EXPECT_EQ(f.TabRights, (TIntArray{50, 100}));
  EXPECT_EQ(TabbedLabelPreferredWidth(s, Regular), 107);
}

// The gap a caption keeps to the others is 10 design pixels, scaled to the
// screen: at 144 pixels per inch a caption that fits with a 10-pixel gap but
// not with a 15-pixel one is cut, or hides the others. Each place that keeps
// the gap has a pair of widths one pixel apart on either side of its edge:
// the gap beside the other caption and beside the centre one, the least room
// for a cut caption, and the gap that makes either caption hide the others.
TEST(MultiLabelLayout, TheGapToTheOtherCaptionsIsADesignSize) {
  const std::string L = "abcdefghijklmnopqrst";  // 200 pixels (20 narrow)
  const std::string Cut = "abcdefghijklmnop...";  // L in 199 pixels
  const TFixed Narrow(1);
  struct Case {
    const char* Name;
    int Width, Gaps;  // the label's width is Width + Gaps gaps
    std::string Left, Center, Right;
    TMultiLabelWordWrapType WL, WR;
    const TFixed& M;
    std::string First, Second;
  };
  const auto D = mwtDotsRight, H = mwtDotsRightAndHideOthers, N = mwtNone;
  const Case cases[] = {
      // Cut with dots: the room is the width less the other caption ("r", 10) and the gap.
      {"fits beside the other", 210, 1, L, "", "r", D, N, Regular, L, "r"},
      {"cut beside the other", 209, 1, L, "", "r", D, N, Regular, Cut, "r"},
      // Beside a centre caption ("mid", 30): half the width less half the centre and the gap.
      {"fits beside the centre", 430, 2, L, "mid", "r", D, N, Regular, L, "r"},
      {"cut beside the centre", 429, 2, L, "mid", "r", D, N, Regular, Cut, "r"},
      // A room no wider than the gap shows the dots alone.
      {"room of the gap", 1, 2, L, "", "r", D, N, Narrow, "...", "r"},
      // Hiding the others: the caption and the gap beside the other caption.
      {"the left keeps the right", 210, 1, L, "", "r", H, N, Regular, L, "r"},
      {"the left hides the right", 209, 1, L, "", "r", H, N, Regular, L, ""},
      {"the right keeps the left", 210, 1, "l", "", L, N, H, Regular, "l", L},
      {"the right hides the left", 209, 1, "l", "", L, N, H, Regular, "", L},
  };
  for (const int ppi : {96, 144}) {
    SetScreenPPIOverride(ppi);
    const int gap = ScaleDesign(10);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(ppi) + " ppi");
      const TMultiLabelDrawing d =
          MultiLabelLayout(c.Width + c.Gaps * gap, c.Left, c.Center, c.Right, c.WL, c.WR, false, c.M);
      EXPECT_EQ(d.First.Text, c.First);
      EXPECT_EQ(d.Second.Text, c.Second);
    }
  }
  SetScreenPPIOverride(0);
}

TEST(MultiLabelLayout, FittingAndHiding) {
  const std::string L = "abcdefghijklmnopqrst";  // 200 pixels
  struct Case {
    const char* Name;
    int Width;
    std::string Left, Center, Right;
    TMultiLabelWordWrapType WL, WR;
    bool Rtl;
    std::string First, Second, Centre;
  };
  const Case cases[] = {
      {"defaults", 200, "Left", "Center", "Right", mwtNone, mwtNone, false, "Left", "Right", "Center"},
      {"rtl swaps", 200, "Left", "Center", "Right", mwtNone, mwtNone, true, "Right", "Left", "Center"},
      // With a centre caption: room = 300/2 - 30/2 - 10 = 125.
      {"dots beside centre", 300, L, "mid", "r", mwtDotsRight, mwtNone, false, "abcdefghi...", "r", "mid"},
      // Without: room = 300 - 10 - 10 = 280, fits.
      {"dots without centre", 300, L, " ", "r", mwtDotsRight, mwtNone, false, L, "r", " "},
      {"no room", 100, L, "", "abcdefghi", mwtDotsRight, mwtNone, false, "...", "abcdefghi", ""},
      {"hide others", 250, L, "mid", "right", mwtDotsRightAndHideOthers, mwtNone, false, L, "", ""},
      {"hide from the right", 240, "left", "mid", L, mwtNone, mwtDotsRightAndHideOthers, false, "", L, ""},
      {"middle cut", 150, "abcdefghijklmnopqrstuvwxyz", "", "", mwtMinimizeFileName, mwtNone, false,
       "abcde...vwxyz", "", ""},
  };
  for (const Case& c : cases) {
    const TMultiLabelDrawing d = MultiLabelLayout(c.Width, c.Left, c.Center, c.Right, c.WL, c.WR, c.Rtl, Regular);
    EXPECT_EQ(d.First.Text, c.First) << c.Name;
    EXPECT_EQ(d.Second.Text, c.Second) << c.Name;
    EXPECT_EQ(d.Center.Text, c.Centre) << c.Name;
    EXPECT_EQ(d.First.X, 0) << c.Name;
    if (!d.Second.Text.empty()) {
      EXPECT_EQ(d.Second.X, c.Width - Regular.TextWidth(d.Second.Text)) << c.Name;
    }
  }
  // A path loses folders from the front and keeps its file name.
  const TMultiLabelDrawing p = MultiLabelLayout(250, "/home/user/documents/reports/report.txt", "", "",
                                                mwtMinimizeFileName, mwtNone, false, Regular);
  EXPECT_LE(Regular.TextWidth(p.First.Text), 240);
  EXPECT_NE(p.First.Text.find("report.txt"), std::string::npos) << p.First.Text;
  EXPECT_NE(p.First.Text.find("..."), std::string::npos) << p.First.Text;
  // The centre caption is centred, truncating towards zero.
  EXPECT_EQ(MultiLabelLayout(201, "", "abc", "", mwtNone, mwtNone, false, Regular).Center.X, 85);
}

TEST(OptionsParsing, ValuesCaptionsAndChecks) {
  const auto items = ParseOptions("b", "a;b,c", "Alpha", false);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Caption, "Alpha");
  EXPECT_EQ(items[1].Caption, "b");
  EXPECT_EQ(items[2].Caption, "c");
  EXPECT_FALSE(items[0].Checked);
  EXPECT_TRUE(items[1].Checked);
  EXPECT_FALSE(items[2].Checked);
  // Blanks around values and empty pieces.
  const auto t = ParseOptions(" x ,  y ; ", "  one , ,two;;  three ", "", false);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].Value, "one");
  EXPECT_EQ(t[2].Value, "three");
  // "all": every option only with UseValueStrAll, else just an option named all.
  for (const auto& it : ParseOptions("all", "a,all,b", "", true)) EXPECT_TRUE(it.Checked);
  const auto n = ParseOptions("all", "a,all,b", "", false);
  EXPECT_FALSE(n[0].Checked);
  EXPECT_TRUE(n[1].Checked);
  // Case matters.
  EXPECT_FALSE(ParseOptions("B", "b", "", false)[0].Checked);
}

TEST(VirtualListBoxOrder, DropOrder) {
  const std::vector<bool> sel = {false, false, false, true, true, false};
  EXPECT_EQ(VirtualListBoxDropOrder(sel, 1), (TIntArray{0, 3, 4, 1, 2, 5}));
  EXPECT_EQ(VirtualListBoxDropOrder(sel, -1), (TIntArray{0, 1, 2, 5, 3, 4}));
  EXPECT_EQ(VirtualListBoxDropOrder(sel, 4), (TIntArray{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(VirtualListBoxDropOrder({}, -1), TIntArray{});
}

TEST(VirtualListBoxOrder, SetOrderByIntIds) {
  auto make = [] {
    TVirtualListBoxItems v;
    for (int id : {10, 20, 30}) v.push_back({0, "", id, "item" + std::to_string(id), true});
    return v;
  };
  auto ids = [](const TVirtualListBoxItems& v) {
    TIntArray r;
    for (const auto& it : v) r.push_back(it.IntId);
    return r;
  };
  struct Case {
    TIntArray In;
    bool Result;
    TIntArray Order;
    TIntArray After;
  };
  const Case cases[] = {
      {{30, 10, 20}, true, {30, 10, 20}, {30, 10, 20}},
      {{30, 99, 10, 20}, true, {30, 10, 20}, {30, 10, 20}},
      {{30}, true, {30, 10, 20}, {30, 10, 20}},
      {{10, 10, 20}, false, {10, 20, 30}, {10, 10, 20}},
      {{10, 99, 98, 97}, false, {10, 20, 30}, {10}},
      {{10, 99, 20}, false, {10, 20, 30}, {10, 99, 20}},
  };
  for (const Case& c : cases) {
    TVirtualListBoxItems v = make();
    TIntArray a = c.In;
    EXPECT_EQ(SetItemOrderByIntIds(v, a), c.Result);
    EXPECT_EQ(ids(v), c.Order);
    EXPECT_EQ(a, c.After);
    EXPECT_EQ(v[0].Caption, "item" + std::to_string(c.Order[0]));
  }
  // Two items with the same id cannot both be placed.
  TVirtualListBoxItems twins = make();
  twins[2].IntId = 10;
  TIntArray a{10, 20, 10};
  EXPECT_FALSE(SetItemOrderByIntIds(twins, a));
}
