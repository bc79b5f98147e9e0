// The arranger's cursor rules on stand-in controls (no toolkit needed):
// controls are plain records, captions are 6 pixels per byte.
#include <deque>

#include <gtest/gtest.h>

#include "ControlArranger.h"
#include "TextFitting.h"

namespace {

struct Fake {
  int L = 0, T = 0, W = 0, H = 0;
  std::string Caption;
  TArrangerControlKind Kind = ackOther;
  int ParentWidth = 400;
  TAnchors Anchors = DefaultAnchors;
  TAnchors AnchorsWhenSized = 0;
};

class TFakeAccess : public TControlArrangerAccess {
 public:
  static Fake& F(TControl* C) { return *reinterpret_cast<Fake*>(C); }
  void GetBounds(TControl* C, int& l, int& t, int& w, int& h) override {
    l = F(C).L, t = F(C).T, w = F(C).W, h = F(C).H;
  }
  void SetBounds(TControl* C, int l, int t, int w, int h) override {
    F(C).L = l, F(C).T = t, F(C).W = w, F(C).H = h;
    F(C).AnchorsWhenSized = F(C).Anchors;
  }
  std::string Caption(TControl* C) override { return F(C).Caption; }
  TArrangerControlKind Kind(TControl* C) override { return F(C).Kind; }
  int ParentWidth(TControl* C) override { return F(C).ParentWidth; }
  TAnchors Anchors(TControl* C) override { return F(C).Anchors; }
  void SetAnchors(TControl* C, TAnchors A) override { F(C).Anchors = A; }
};

class TSixPixels : public TTextMeasurer {
 public:
  int TextWidth(const std::string& s) const override { return 6 * static_cast<int>(s.size()); }
  int TextHeight(const std::string&) const override { return 15; }
};

class Arranger : public ::testing::Test {
 protected:
  Arranger() {
    A.Access = &Access;
    A.MeasureBitmap = std::make_unique<TSixPixels>();
  }
  TControl* Make(int w, int h, const std::string& caption = "", TArrangerControlKind kind = ackOther) {
    Fake& f = Store.emplace_back();
    f.W = w, f.H = h, f.Caption = caption, f.Kind = kind;
    return reinterpret_cast<TControl*>(&f);
  }
  static Fake& F(TControl* c) { return TFakeAccess::F(c); }
  static std::pair<int, int> Pos(TControl* c) { return {F(c).L, F(c).T}; }

  TFakeAccess Access;
  TControlArranger A;
  std::deque<Fake> Store;
};

using P = std::pair<int, int>;

}  // namespace

TEST_F(Arranger, DefaultsAndCursorOperations) {
  TControlArranger fresh;
  EXPECT_EQ(fresh.SpaceVertical, 7);
  EXPECT_EQ(fresh.SpaceHorizontal, 7);
  EXPECT_EQ(fresh.SpaceSection, 18);
  EXPECT_EQ(fresh.ButtonMinWidth, 75);
  EXPECT_EQ(fresh.ButtonPadding, 13);
  EXPECT_EQ(fresh.CursorLeft + fresh.CursorTop + fresh.LastWidth + fresh.LastHeight, 0);

  A.SetStartPosition(12, 16);
  EXPECT_EQ(P(A.CursorLeft, A.CursorTop), P(0, 0));  // the cursor waits for ResetCursor
  A.ResetCursor();
  EXPECT_EQ(P(A.CursorLeft, A.CursorTop), P(12, 16));
  EXPECT_EQ(A.GetNextTop(), 16 + 7);  // also with nothing placed yet
  A.SetCursor(3, 4);
  EXPECT_EQ(P(A.CursorLeft, A.CursorTop), P(3, 4));
}

TEST_F(Arranger, LinesRightOfAndBelowEachOther) {
  A.SetStartPosition(12, 16);
  A.ResetCursor();
  TControl* label = Make(80, 15);
  TControl* edit = Make(120, 24);
  TControl* unit = Make(40, 21);
  TControl* next = Make(80, 15);
  A.AddBelow(label);  // the first one: at the cursor itself
  A.AddRight(edit);
  A.AddRight(unit);
  EXPECT_EQ(Pos(label), P(12, 16));
  EXPECT_EQ(Pos(edit), P(12 + 80 + 7, 16));  // aligned with the line's top
  EXPECT_EQ(Pos(unit), P(99 + 120 + 7, 16));
  // Without ReturnToStartLeft the next line starts under the moved cursor,
  // below what was placed last (21 high).
  A.AddBelow(next);
  EXPECT_EQ(Pos(next), P(226, 16 + 21 + 7));
  A.ReturnToStartLeft();
  TControl* again = Make(50, 15);
  A.AddRight(again);  // nothing left of the cursor: no gap
  EXPECT_EQ(Pos(again), P(12, 44));
}

TEST_F(Arranger, SectionSpacesAndZeroHeight) {
  A.ResetCursor();
  TControl* a = Make(10, 15);
  TControl* b = Make(10, 15);
  TControl* c = Make(10, 0);
  TControl* d = Make(10, 15);
  A.AddSectionSpace();  // before the first control: the section gap only
  A.AddBelow(a);
  EXPECT_EQ(F(a).T, 18);
  A.AddSectionSpace();
  A.AddBelow(b);
  EXPECT_EQ(F(b).T - F(a).T, 15 + 7 + 18);
  A.AddBelow(c);  // 0 high: the next one comes at the same top
  A.AddBelow(d);
  EXPECT_EQ(F(c).T, F(b).T + 22);
  EXPECT_EQ(F(d).T, F(c).T);
  const int before = A.CursorTop;
  A.AddHalfSectionSpace();
  A.AddThirdSectionSpace();
  EXPECT_EQ(A.CursorTop, before + 9 + 6);
  A.SpaceSection = 5;  // divisions truncate
  A.AddHalfSectionSpace();
  A.AddThirdSectionSpace();
  EXPECT_EQ(A.CursorTop, before + 15 + 2 + 1);
}

TEST_F(Arranger, RowsAreCentredOnTheTallest) {
  A.SetStartPosition(10, 10);
  A.ResetCursor();
  TControl* x = Make(100, 24);
  TControl* y = Make(60, 21);
  TControl* z = Make(30, 10);
  A.AddRowBelow(x, y, nullptr, z);
  EXPECT_EQ(Pos(x), P(10, 10));
  EXPECT_EQ(Pos(y), P(117, 11));  // (24 - 21) div 2
  EXPECT_EQ(Pos(z), P(184, 17));  // nil arguments are skipped
  EXPECT_EQ(A.LastHeight, 24);
  EXPECT_EQ(A.LastWidth, 214 - 10);
  EXPECT_EQ(A.CursorLeft, 10);
  TControl* below = Make(50, 15);
  A.AddBelow(below);  // under the tallest, at the row's left
  EXPECT_EQ(Pos(below), P(10, 10 + 24 + 7));

  // A row continuing the line: centred on its own tallest from the line's top.
  TControl* r1 = Make(20, 10);
  TControl* r2 = Make(20, 30);
  A.AddRowRight(r1, r2);
  EXPECT_EQ(Pos(r1), P(10 + 50 + 7, 41 + 10));
  EXPECT_EQ(Pos(r2), P(67 + 27, 41));
  EXPECT_EQ(A.CursorLeft, 67);
}

TEST_F(Arranger, ButtonWidthsFollowTheirCaptions) {
  TControl* empty = Make(10, 25, "", ackButton);
  TControl* wide = Make(10, 25, "A rather long caption", ackButton);  // 21 bytes: 126 px
  TControl* other = Make(10, 25, "Edit", ackOther);
  TControl* check = Make(33, 20, "A check box with a long caption", ackCheckBox);
  for (TControl* c : {empty, wide, other, check}) A.FitButtonWidth(c);
  EXPECT_EQ(F(empty).W, 75);
  EXPECT_EQ(F(wide).W, 126 + 26);
  EXPECT_EQ(F(other).W, 75);
  EXPECT_EQ(F(check).W, 33);

  A.ResetCursor();
  TControl* ok = Make(10, 25, "OK", ackButton);
  TControl* cancel = Make(10, 25, "Cancel the whole thing", ackButton);  // 132 px
  A.AddButtonRowBelow(ok, cancel);
  EXPECT_EQ(Pos(cancel), P(75 + 7, 0));
  EXPECT_EQ(F(cancel).W, 132 + 26);
}

TEST_F(Arranger, FitButtonsInRow) {
  EXPECT_EQ(A.FitButtonsInRow(), -1);
  TControl* b1 = Make(10, 25, "One", ackButton);
  TControl* b2 = Make(10, 25, "Two", ackButton);
  TControl* b3 = Make(10, 25, "A third button", ackButton);  // 84 px
  F(b1).L = 5, F(b1).T = 3;
  F(b2).L = 40, F(b2).T = 50;
  F(b3).T = 60;
  const int lastH = A.LastHeight, cursor = A.CursorTop;
  // From the second argument on: the second keeps its Left, the third follows.
  EXPECT_EQ(A.FitButtonsInRow(nullptr, b2, b3), 40 + 75 + 7 + 110 + 7);
  EXPECT_EQ(Pos(b2), P(40, 50));
  EXPECT_EQ(Pos(b3), P(122, 60));  // Top untouched
  EXPECT_EQ(A.FitButtonsInRow(b1, b2), 5 + 75 + 7 + 75 + 7);
  EXPECT_EQ(Pos(b2), P(87, 50));
  EXPECT_EQ(A.LastHeight, lastH);
  EXPECT_EQ(A.CursorTop, cursor);
}

TEST_F(Arranger, StretchToParentWidth) {
  TControl* c = Make(50, 20);
  F(c).T = 33;
  F(c).Anchors = akLeft | akRight | akTop;
  A.SetCursor(12, 0);
  A.StretchToParentWidth(c, true);
  EXPECT_EQ(F(c).L, 12);
  EXPECT_EQ(F(c).W, 376);
  EXPECT_EQ(F(c).T, 33);
  EXPECT_EQ(F(c).AnchorsWhenSized, akTop | akLeft);  // anchoring does not fight the width
  EXPECT_EQ(F(c).Anchors, akLeft | akRight | akTop);  // and comes back
  A.StretchToParentWidth(c, false);
  EXPECT_EQ(P(F(c).L, F(c).W), P(0, 400));
}

TEST_F(Arranger, AddBelowManySkipsNil) {
  A.ResetCursor();
  TControl* a = Make(10, 10);
  TControl* b = Make(10, 20);
  A.AddBelowMany(nullptr, a, nullptr, b);
  EXPECT_EQ(F(a).T, 0);
  EXPECT_EQ(F(b).T, 17);
  A.AddButtonBelow(nullptr);  // a caller's error is tolerated
  A.AddBelow(nullptr);
  EXPECT_EQ(A.LastHeight, 20);
}

// An arranger made on a screen at 144 ppi keeps the design's gaps and
// button sizes 1.5 times as large (they stayed 7, 18, 75 and 13 pixels).
TEST(ArrangerAt144, GapsAndButtonSizesAreScaled) {
  SetScreenPPIOverride(144);
  TFakeAccess access;
  TControlArranger A;
  A.Access = &access;
  A.MeasureBitmap = std::make_unique<TSixPixels>();
  std::deque<Fake> store;
  auto make = [&](int w, int h, const std::string& caption) {
    Fake& f = store.emplace_back();
    f.W = w, f.H = h, f.Caption = caption;
    return reinterpret_cast<TControl*>(&f);
  };
  TControl* a = make(50, 20, "");
  TControl* b = make(50, 20, "");
  TControl* ok = make(10, 20, "OK");
  TControl* wide = make(10, 20, std::string(30, 'x'));
  A.AddBelow(a);
  A.AddRight(b);
  EXPECT_EQ(TFakeAccess::F(b).L, 50 + ScaleDesign(7));
  A.AddSectionSpace();
  A.AddButtonBelow(ok);
  EXPECT_EQ(TFakeAccess::F(ok).T, 20 + ScaleDesign(7) + ScaleDesign(18));
  EXPECT_EQ(TFakeAccess::F(ok).W, ScaleDesign(75));
  A.FitButtonWidth(wide);
  EXPECT_EQ(TFakeAccess::F(wide).W, 6 * 30 + 2 * ScaleDesign(13));
  SetScreenPPIOverride(0);
}

TEST(PathHelpers, CutFirstPathPart) {
  const std::pair<std::string, std::string> cases[] = {{"a/b/c", "b/c"}, {"/a", "a"}, {"a", "a"}, {"", ""}, {"a/", ""}};
  for (const auto& [in, out] : cases) {
    std::string p = in;
    CutFirstPathPart(p);
    EXPECT_EQ(p, out) << in;
  }
}

TEST(PathHelpers, MinimizeFileName) {
  const TSixPixels m;  // 6 px per byte
  const std::string abs = "/home/user/docs/report.txt";  // 26 bytes: 156 px
  const struct {
    std::string Name;
    int Max;
    std::string Expected;
  } cases[] = {
      {abs, 156, abs},                              // exactly as wide: unchanged
      {abs, 155, "/.../user/docs/report.txt"},      // 25 bytes
      {abs, 120, "/.../docs/report.txt"},           // 20 bytes
      {abs, 90, "/.../report.txt"},                 // 15 bytes
      {abs, 89, "report.txt"},                      // nothing fits: the name alone
      {"aaaaaaaa/b/c.txt", 66, ".../b/c.txt"},
      {"aaaaaaaa/b/c.txt", 65, ".../c.txt"},
      {"aaaaaaaa/b/c.txt", 53, "c.txt"},
      {"no-delimiter-at-all.txt", 1, "no-delimiter-at-all.txt"},
      {"//host/share/directory/x.txt", 132, "//host/share/.../x.txt"},
      {"/file.txt", 1, "file.txt"},
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MinimizeFileName(c.Name, m, c.Max), c.Expected) << c.Name << " @" << c.Max;
  OpenFolderInFileManager("  /tmp/  ");  // nothing to see
}

// A backslash is an ordinary character of a file name here. At every width
// from the full one down to 0 the call ends and keeps the whole name after
// the last "/" (backslashes included); from the width of the shortest
// shortened form up its result fits, below it the bare name is left.
TEST(PathHelpers, MinimizeFileNameWithBackslashes) {
  const TSixPixels m;
  const struct {
    std::string Path;
    std::string Name;      // after the last "/"
    std::string Shortest;  // the last shortened form tried
  } cases[] = {
      {"/home/user/report\\v2.txt", "report\\v2.txt", "/.../report\\v2.txt"},
      {"/home/us\\er/docs\\/x", "x", "/.../x"},
      {"/a\\b\\c/d\\e\\f\\", "d\\e\\f\\", "/.../d\\e\\f\\"},
      {"rel\\dir/sub/name\\", "name\\", ".../name\\"},
      {"//host/share/dir\\x/y\\z.txt", "y\\z.txt", "//host/share/.../y\\z.txt"},
      {"\\\\host\\share/dir/file.txt", "file.txt", ".../file.txt"},
      {"/ab\\/cd\\/ef\\/\\", "\\", "/.../\\"},
      {"/xx/yy/zz/\\\\\\\\\\\\\\\\\\\\", "\\\\\\\\\\\\\\\\\\\\", "/.../\\\\\\\\\\\\\\\\\\\\"},
  };
  for (const auto& c : cases) {
    const int full = m.TextWidth(c.Path);
    for (int max = full; max >= 0; --max) {
      const std::string r = MinimizeFileName(c.Path, m, max);
      SCOPED_TRACE(c.Path + " @" + std::to_string(max) + " -> " + r);
      if (max == full)
        EXPECT_EQ(r, c.Path);
      else if (max >= m.TextWidth(c.Shortest))
        EXPECT_LE(m.TextWidth(r), max);
      else
        EXPECT_EQ(r, c.Name);
      ASSERT_GE(r.size(), c.Name.size());
      EXPECT_EQ(r.substr(r.size() - c.Name.size()), c.Name);
    }
    EXPECT_EQ(MinimizeFileName(c.Path, m, m.TextWidth(c.Shortest)), c.Shortest);
  }
  // The case from the progress dialog: shortened from the front, the name whole.
  EXPECT_EQ(MinimizeFileName("/home/user/report\\v2.txt", m, 6 * 18), "/.../report\\v2.txt");
  EXPECT_EQ(MinimizeFileName("/home/user/report\\v2.txt", m, 6 * 18 - 1), "report\\v2.txt");
}
