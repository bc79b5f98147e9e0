// The padding button, column label, image check box and the multi-line
// check box and radio button. Layout rules run against a fixed-width
// measurer (10 pixels per code point, 15 high); the controls themselves
// against the real toolkit.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxLayoutCheck.h"
#include "CheckBoxML.h"
#include "ColumnLabel.h"
#include "ImageCheckBox.h"
#include "PaddingButton.h"
#include "TextFitting.h"
#include "VxLayout.h"

namespace {

class TFixed : public TTextMeasurer {
 public:
  int TextWidth(const std::string& s) const override {
    int n = 0;
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) ++n;
    return 10 * n;
  }
  int TextHeight(const std::string&) const override { return 15; }
};

struct Host {
  wxFrame* Frame;
  wxPanel* Panel;
  Host() {
    Frame = new wxFrame(nullptr, wxID_ANY, "host");
    Panel = new wxPanel(Frame);
    Frame->SetClientSize(600, 400);
    Frame->Show();
  }
  ~Host() { Frame->Destroy(); }
};

int LineHeight(wxWindow* w) { return TFontTextMeasurer(w->GetFont()).TextHeight("Wg"); }
int Width(wxWindow* w, const std::string& s) { return TFontTextMeasurer(w->GetFont()).TextWidth(s); }

}  // namespace

TEST(PaddingButton, SizesItselfToItsCaption) {
  Host h;
  auto* b = new TPaddingButton(nullptr, h.Panel);
  EXPECT_TRUE(b->AutoSize());
  EXPECT_EQ(b->PaddingHorizontal(), 12);
  EXPECT_EQ(b->PaddingVertical(), 3);
  EXPECT_EQ(b->GetSize(), wxSize(24, LineHeight(b) + 6));  // the empty caption
  b->SetCaption("Install");
  EXPECT_EQ(b->GetSize().x, Width(b, "Install") + 24);
  const int computed = b->SizeComputations();
  b->SetPaddingHorizontal(12);  // unchanged: no new sizing
  EXPECT_EQ(b->SizeComputations(), computed);
  b->SetPaddingVertical(10);
  EXPECT_EQ(b->GetSize().y, LineHeight(b) + 20);
  EXPECT_GT(b->SizeComputations(), computed);

  b->SetAutoSize(false);
  b->SetPaddingHorizontal(30);  // no effect while the button does not size itself
  b->SetCaption("Install now");
  EXPECT_EQ(b->GetSize().x, Width(b, "Install") + 24);
  b->SetAutoSize(true);
  EXPECT_EQ(b->GetSize().x, Width(b, "Install now") + 60);
}

TEST(ColumnLabel, LayoutOfRowsAndColumns) {
  const TFixed m;
  using C = TColumnLabelCell;
  // Column 1 starts at the wider first cell + 20.
  TStrArray2D cells{{"Name", "Value"}, {"Alpha", "1"}};
  TBooleanArray2D none{{0, 0}, {0, 0}};
  EXPECT_EQ(LayoutColumnLabel(cells, none, 0, false, m),
            (std::vector<C>{{"Name", 0, 0}, {"Value", 70, 0}, {"Alpha", 0, 15}, {"1", 70, 15}}));
  // A skipped heading spans without widening its column.
  TStrArray2D spanned{{"A very long heading", ""}, {"ab", "x"}};
  TBooleanArray2D skip{{1, 0}, {0, 0}};
  EXPECT_EQ(LayoutColumnLabel(spanned, skip, 0, false, m)[3].X, 40);
  // Fixed width: cell j at 150 x j.
  TStrArray2D three{{"a", "b", "c"}};
  const auto fixed = LayoutColumnLabel(three, {{0, 0, 0}}, 150, false, m);
  EXPECT_EQ(fixed[1].X, 150);
  EXPECT_EQ(fixed[2].X, 300);
  // Formatting codes: bold and a colour, the text after the first blank.
  TStrArray2D fmt{{"\\b\\cFF0000 Warning", "\\cZZZZZZ grey", "\\b-no-blank", "\\x plain"}};
  const auto on = LayoutColumnLabel(fmt, {{0, 0, 0, 0}}, 100, true, m);
  EXPECT_EQ(on[0], (C{"Warning", 0, 0, true, 0xFF0000}));
  EXPECT_EQ(on[1], (C{"grey", 100, 0, false, 0}));  // not hexadecimal: black
  EXPECT_EQ(on[2], (C{"\\b-no-blank", 200, 0, false, 0}));  // no blank: drawn with its codes
  EXPECT_EQ(on[3], (C{"plain", 300, 0, false, 0}));  // unknown codes are ignored
  const auto off = LayoutColumnLabel(fmt, {{0, 0, 0, 0}}, 100, false, m);
  EXPECT_EQ(off[0], (C{"\\b\\cFF0000 Warning", 0, 0, false, 0}));
}

// The room after a column's widest cell and the height of a label without
// rows are design pixels, scaled to the screen once.
TEST(ColumnLabel, ColumnGapAndEmptyHeightAreDesignSizes) {
  Host h;
  const TFixed m;
  for (const int ppi : {96, 144}) {
    SetScreenPPIOverride(ppi);
    SCOPED_TRACE(std::to_string(ppi) + " ppi");
    const TStrArray2D cells{{"Name", "Value"}, {"Alpha", "1"}};
    EXPECT_EQ(LayoutColumnLabel(cells, {{0, 0}, {0, 0}}, 0, false, m)[1].X, 50 + ScaleDesign(20));
    auto* l = new TColumnLabel(nullptr, h.Panel);
    EXPECT_EQ(l->GetSize().y, ScaleDesign(21));
    l->Destroy();
  }
  SetScreenPPIOverride(0);
}

TEST(ColumnLabel, CaptionCellsAndHeight) {
  Host h;
  auto* l = new TColumnLabel(nullptr, h.Panel);
  EXPECT_TRUE(l->AutoSize());
  EXPECT_EQ(l->GetSize().y, 21);  // no rows
  EXPECT_TRUE(l->PaintLayout().empty());
  l->SetCaption("#CLS#Heading\t\nName\tValue\nAlpha\t1");
  EXPECT_EQ(l->Cells(), (TStrArray2D{{"Heading", ""}, {"Name", "Value"}, {"Alpha", "1"}}));
  EXPECT_EQ(l->SkipFlags(), (TBooleanArray2D{{1, 0}, {0, 0}, {0, 0}}));
  EXPECT_EQ(l->GetSize().y, 3 * LineHeight(l));
  const auto cells = l->PaintLayout();
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[3].X, std::max(Width(l, "Name"), Width(l, "Alpha")) + 20);
  l->SetFixedColumnWidth(-5);  // taken as 0
  EXPECT_EQ(l->FixedColumnWidth(), 0);
  l->Update();  // paints without trouble
  VxRunPendingEvents();
}

TEST(ImageCheckBox, ArrowSquareAndCircle) {
  using S = TImageCheckBoxShape;
  const auto down = ImageCheckBoxShapes(itArrow, false, 11, 25, 25);
  ASSERT_EQ(down.size(), 6u);
  const int lengths[] = {11, 9, 7, 5, 3, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(down[i].X2 - down[i].X1, lengths[i]);
    EXPECT_EQ(down[i].X1, 7 + i);
    EXPECT_EQ(down[i].Y1, 25 / 2 - 11 / 4 + i);  // pointing down
  }
  const auto up = ImageCheckBoxShapes(itArrow, true, 11, 25, 25);
  EXPECT_EQ(up[0].Y1, 10 + 5);
  EXPECT_EQ(up[5].Y1, 15 - 5);  // pointing up
  EXPECT_EQ(ImageCheckBoxShapes(itSquare, true, 11, 25, 25), (std::vector<S>{{S::skRectangle, 7, 7, 18, 18, true}}));
  EXPECT_EQ(ImageCheckBoxShapes(itSquare, false, 11, 25, 25).size(), 4u);
  EXPECT_EQ(ImageCheckBoxShapes(itCircle, false, 11, 25, 25), (std::vector<S>{{S::skEllipse, 7, 7, 18, 18, false}}));
}

namespace {

// The pixels a list of shapes paints, as the marker's paint handler paints
// them: lines without their end point, rectangles from the first corner up
// to, not including, the second.
std::set<std::pair<long long, long long>> PixelsOf(const std::vector<TImageCheckBoxShape>& AShapes) {
  std::set<std::pair<long long, long long>> px;
  for (const TImageCheckBoxShape& s : AShapes) {
    if (s.Kind == TImageCheckBoxShape::skEllipse) continue;
    const bool line = s.Kind == TImageCheckBoxShape::skLine;
    const long long x1 = std::min(s.X1, s.X2), x2 = std::max(s.X1, s.X2);
    const long long y1 = std::min(s.Y1, s.Y2), y2 = std::max(s.Y1, s.Y2);
    for (long long y = y1; y < (line && y1 == y2 ? y1 + 1 : y2); ++y)
      for (long long x = x1; x < (line && x1 == x2 ? x1 + 1 : x2); ++x) px.insert({x, y});
  }
  return px;
}

// The pixels of the marker's figure, each pixel of the whole figure drawn
// by its definition (the arrow's lines one by one, the square's outline or
// its filling) and kept when it lies inside AWidth x AHeight.
std::set<std::pair<long long, long long>> FigurePixels(TImageCheckBoxIconType AType, bool AChecked, long long ASize,
                                                       long long AWidth, long long AHeight) {
  std::set<std::pair<long long, long long>> px;
  auto put = [&](long long x, long long y) {
    if (x >= 0 && x < AWidth && y >= 0 && y < AHeight) px.insert({x, y});
  };
  const long long x0 = (AWidth - ASize) / 2;
  if (AType == itArrow) {
    long long y = AChecked ? AHeight / 2 - ASize / 4 + ASize / 2 : AHeight / 2 - ASize / 4;
    for (long long k = 0, len = ASize; len > 0; ++k, len -= 2, y += AChecked ? -1 : 1)
      for (long long x = x0 + k; x < x0 + k + len; ++x) put(x, y);
  } else {
    const long long y0 = (AHeight - ASize) / 2;
    for (long long y = y0; y <= y0 + ASize; ++y)
      for (long long x = x0; x <= x0 + ASize; ++x) {
        const bool inside = x < x0 + ASize && y < y0 + ASize;
        const bool outline = (x == x0 || x == x0 + ASize) && y < y0 + ASize ? true
                             : (y == y0 || y == y0 + ASize) && x < x0 + ASize;
        if (AChecked ? inside : outline) put(x, y);
      }
  }
  return px;
}

}  // namespace

// What the marker paints is the part of its figure inside the control, at
// most one shape per row of the control, whatever the icon size: from the
// control's size up to 20,000,000 and the largest size there is, where the
// arrow used to be built line by line for its whole height first (seconds
// per paint, and more memory than there is at the largest size).
TEST(ImageCheckBox, PaintsOnlyWhatLiesInsideTheControl) {
  struct TArea {
    int Width, Height;
  };
  for (const TArea a : {TArea{25, 25}, TArea{12, 30}, TArea{40, 9}})
    for (const TImageCheckBoxIconType t : {itArrow, itSquare})
      for (const bool checked : {false, true})
        for (const int size : {1, 10, 11, 24, 25, 26, 40, 61, 101}) {
          const auto shapes = ImageCheckBoxShapes(t, checked, size, a.Width, a.Height);
          EXPECT_EQ(PixelsOf(shapes), FigurePixels(t, checked, size, a.Width, a.Height))
              << "type " << t << (checked ? ", checked" : "") << ", size " << size << " in " << a.Width << "x"
              << a.Height;
        }
  for (const TImageCheckBoxIconType t : {itArrow, itSquare, itCircle})
    for (const bool checked : {false, true})
      for (const int size : {104, 1000, 20000000, 2147483647}) {
        const std::string what = "type " + std::to_string(t) + (checked ? ", checked" : "") + ", size " +
                                 std::to_string(size);
        const auto shapes = ImageCheckBoxShapes(t, checked, size, 25, 25);
        if (shapes.size() > 25u) {
          ADD_FAILURE() << what << ": " << shapes.size() << " shapes for a control of 25 rows";
          continue;
        }
        for (const TImageCheckBoxShape& s : shapes) {
          if (s.Kind == TImageCheckBoxShape::skEllipse) {
            EXPECT_LE(s.X2 - s.X1, 104) << what << ": the ellipse is drawn by the toolkit";
            continue;
          }
          EXPECT_GE(std::min(s.X1, s.X2), 0) << what;
          EXPECT_GE(std::min(s.Y1, s.Y2), 0) << what;
          EXPECT_LE(std::max(s.X1, s.X2), 25) << what;
          EXPECT_LE(std::max(s.Y1, s.Y2), 25) << what;
        }
        // A figure this large covers the control (arrow, filled square and
        // circle) or leaves it empty (the outlines).
        if (size >= 1000) {
          const size_t covered = PixelsOf(shapes).size();
          EXPECT_EQ(covered, t == itArrow || checked ? 25u * 25u : 0u) << what;
        }
      }
}

TEST(ImageCheckBox, ClicksAndSize) {
  Host h;
  auto* c = new TImageCheckBox(nullptr, h.Panel);
  EXPECT_EQ(c->GetSize(), wxSize(25, 25));
  EXPECT_EQ(c->IconSize(), 11);
  int changes = 0;
  c->OnChange = [&](TComponent* s) {
    EXPECT_EQ(s, c);
    ++changes;
  };
  c->MouseDown(mbRight);
  EXPECT_FALSE(c->Checked());
  c->MouseDown(mbLeft);
  EXPECT_TRUE(c->Checked());
  EXPECT_EQ(changes, 1);
  c->SetChecked(true);  // unchanged: nothing fires
  EXPECT_EQ(changes, 1);
  // A real press of the left button toggles too.
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  press.SetEventObject(c);
  c->ProcessWindowEvent(press);
  EXPECT_FALSE(c->Checked());
  EXPECT_EQ(changes, 2);
  c->SetAutoSize(true);
  c->SetIconSize(10);
  EXPECT_EQ(c->GetSize(), wxSize(12, 12));
  c->SetIconType(itCircle);
  c->Update();
  VxRunPendingEvents();
}

// What the screen shows of a marker: per row of its client area, the dark
// pixels, as the first column and the count ({-1, 0} for an empty row).
std::vector<std::pair<int, int>> DarkRows(TImageCheckBox* AMarker) {
  VxPaintCount paints(AMarker);
  EXPECT_TRUE(paints.WaitForPaint()) << "the marker was not painted";
  const wxImage screen = VxGrabScreen();
  const wxRect r = VxScreenRectOf(AMarker);
  std::vector<std::pair<int, int>> rows;
  for (int y = 0; y < r.height; ++y) {
    int first = -1, count = 0;
    for (int x = 0; x < r.width; ++x) {
      const int sx = r.x + x, sy = r.y + y;
      if (screen.GetRed(sx, sy) + screen.GetGreen(sx, sy) + screen.GetBlue(sx, sy) < 3 * 64) {
        if (first < 0) first = x;
        ++count;
      }
    }
    rows.push_back({first, count});
  }
  return rows;
}

// On the screen the arrow of icon size 11 is six lines of 11, 9, 7, 5, 3 and
// 1 pixels, each line one pixel in from the last, its end point unpainted;
// the filled square is 11 by 11 pixels. (The lines were a pixel longer.)
TEST(ImageCheckBox, ArrowLinesOnTheScreen) {
  Host h;
  h.Frame->Show();
  h.Frame->Raise();
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(h.Frame); })) << "the window was not shown";
  auto* c = new TImageCheckBox(nullptr, h.Panel);
  c->SetPosition(wxPoint(20, 20));
  c->SetBackgroundColour(*wxWHITE);
  ASSERT_TRUE(VxWaitClickable(c));
  const int y0 = 25 / 2 - 11 / 4;
  for (const bool checked : {false, true}) {
    c->SetChecked(checked);
    const auto rows = DarkRows(c);
    ASSERT_EQ(rows.size(), 25u);
    for (int i = 0; i < 6; ++i) {
      const int y = checked ? y0 + 11 / 2 - i : y0 + i;
      EXPECT_EQ(rows[y], std::make_pair(7 + i, 11 - 2 * i)) << (checked ? "up" : "down") << ", line " << i;
    }
    int dark = 0;
    for (const auto& r : rows) dark += r.second;
    EXPECT_EQ(dark, 11 + 9 + 7 + 5 + 3 + 1) << (checked ? "up" : "down");
  }
  c->SetIconType(itSquare);
  const auto rows = DarkRows(c);
  int dark = 0;
  for (int y = 0; y < 25; ++y) {
    dark += rows[y].second;
    if (y >= 7 && y < 18) {
      EXPECT_EQ(rows[y], std::make_pair(7, 11)) << "square, row " << y;
    }
  }
  EXPECT_EQ(dark, 11 * 11);
}

// On the screen a marker of the largest icon sizes paints the control dark
// where its figure covers it, and its paint returns (it threw bad_alloc from
// the paint handler at the largest size); with AutoSize it stops at the
// largest side a window has.
TEST(ImageCheckBox, TheLargestIconSizesPaintTheControl) {
  Host h;
  h.Frame->Show();
  h.Frame->Raise();
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(h.Frame); })) << "the window was not shown";
  auto* c = new TImageCheckBox(nullptr, h.Panel);
  c->SetPosition(wxPoint(20, 20));
  c->SetBackgroundColour(*wxWHITE);
  ASSERT_TRUE(VxWaitClickable(c));
  for (const int size : {20000000, 2147483647})
    for (const TImageCheckBoxIconType t : {itArrow, itSquare, itCircle})
      for (const bool checked : {false, true}) {
        c->SetIconType(t);
        c->SetChecked(checked);
        c->SetIconSize(size);
        int dark = 0;
        for (const auto& r : DarkRows(c)) dark += r.second;
        EXPECT_EQ(dark, t == itArrow || checked ? 25 * 25 : 0)
            << "type " << t << (checked ? ", checked" : "") << ", size " << size;
      }
  c->SetAutoSize(true);
  EXPECT_EQ(c->GetSize(), wxSize(32767, 32767));
  c->SetIconSize(10);
  EXPECT_EQ(c->GetSize(), wxSize(12, 12));
}

TEST(CheckBoxML, WrapCaptionToWidth) {
  const TFixed m;  // "ww" takes 20 pixels
  TWrappedCaption w = WrapCaptionToWidth("short text", 200, m);
  EXPECT_EQ(w.Caption, "short text");
  EXPECT_FALSE(w.Wrapped);
  w = WrapCaptionToWidth("short text", 120, m);  // 100 is not below 100: one wrapped line
  EXPECT_EQ(w.Caption, "short text");
  EXPECT_TRUE(w.Wrapped);
  EXPECT_EQ(w.Height, 17);
  w = WrapCaptionToWidth("short text", 110, m);
  EXPECT_EQ(w.Caption, "short\ntext");
  EXPECT_EQ(w.Height, 2 * 17);
  w = WrapCaptionToWidth("one two three four five", 110, m);
  EXPECT_EQ(w.Caption, "one two\nthree\nfour five");
  EXPECT_EQ(w.Height, 3 * 17);
  // Earlier wrapping is undone first; blanks that meet become one.
  EXPECT_EQ(WrapCaptionToWidth("one two\nthree\r\nfour", 1000, m).Caption, "one two three four");
  EXPECT_EQ(WrapCaptionToWidth("a\r\n b", 1000, m).Caption, "a  b");  // one pass only
  EXPECT_EQ(WrapCaptionToWidth("", 10, m).Caption, "");
}

TEST(CheckBoxML, ControlsWrapToTheirWidth) {
  Host h;
  auto* c = new TCheckBoxML(nullptr, h.Panel);
  auto* r = new TRadioButtonML(nullptr, h.Panel);
  EXPECT_TRUE(c->WordWrap());
  EXPECT_TRUE(c->AutoSize());
  const std::string text = "Keep the date of the original file for every new file";
  for (wxWindow* w : {static_cast<wxWindow*>(c), static_cast<wxWindow*>(r)}) SetBounds(w, 10, 10, 150, 20);
  c->SetCaption(text);
  r->SetCaption(text);
  for (std::string cap : {c->Caption(), r->Caption()}) {
    EXPECT_NE(cap.find('\n'), std::string::npos) << cap;
    for (char& ch : cap)
      if (ch == '\n') ch = ' ';
    EXPECT_EQ(cap, text);
  }
  const std::string wrapped = c->Caption();
  const int lines = static_cast<int>(std::count(wrapped.begin(), wrapped.end(), '\n')) + 1;
  EXPECT_EQ(c->GetSize().y, lines * (LineHeight(c) + 2));
  // Wide enough again: one line.
  SetBounds(c, 10, 10, 560, 20);
  VxRunPendingEvents();
  EXPECT_EQ(c->Caption(), text);
  // Without word wrap the caption is never changed: its own line break
  // stays, and a width that would wrap it otherwise leaves it as it is. (The
  // width still holds the longer line: a check box narrower than its caption
  // is more than the toolkit can lay out.)
  c->SetWordWrap(false);
  SetBounds(c, 10, 10, 560, 60);
  c->SetCaption("a b c d e f g h\ni j k l m n o p");
  EXPECT_EQ(c->Caption(), "a b c d e f g h\ni j k l m n o p");
  SetBounds(c, 10, 10, c->GetBestSize().x + 2, 60);
  VxRunPendingEvents();
  EXPECT_EQ(c->Caption(), "a b c d e f g h\ni j k l m n o p");
}

// With VX_SCREENSHOT_DIR set, saves a picture of the controls side by side.
TEST(SmallControls, Screenshot) {
  const std::string shotDir = VxScreenshotDir();
  const char* dir = shotDir.c_str();
  Host h;
  h.Frame->SetPosition(wxPoint(0, 0));
  auto* b = new TPaddingButton(nullptr, h.Panel);
  b->SetCaption("Padding button");
  SetBounds(b, 10, 10, 0, 0);
  b->AdjustSize();
  auto* l = new TColumnLabel(nullptr, h.Panel);
  SetBounds(l, 10, 60, 400, 10);
  l->SetFormattingEnabled(true);
  l->SetCaption("#CLS#\\b A heading that spans\t\nName\tValue\n\\b\\cFF0000 Warning\tred and bold\nAlpha\t1");
  int x = 10;
  for (TImageCheckBoxIconType t : {itArrow, itSquare, itCircle})
    for (bool checked : {false, true}) {
      auto* c = new TImageCheckBox(nullptr, h.Panel);
      c->SetIconType(t);
      c->SetChecked(checked);
      SetBounds(c, x, 150, 25, 25);
      x += 35;
    }
  auto* cb = new TCheckBoxML(nullptr, h.Panel);
  SetBounds(cb, 10, 190, 220, 20);
  cb->SetCaption("A long option text that wraps onto several lines to fit the width");
  auto* rb = new TRadioButtonML(nullptr, h.Panel);
  SetBounds(rb, 260, 190, 300, 20);
  rb->SetCaption("A radio button whose caption fits");
  h.Frame->Refresh();
  VxRunPendingEvents(400);
  const wxRect r = h.Frame->GetScreenRect();
  EXPECT_EQ(wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s/small-controls.png", r.width,
                                       r.height, r.x, r.y, dir),
                      wxEXEC_SYNC),
            0)
      << "ImageMagick's import could not capture the controls";
  // What the picture must show: every control inside the panel, the
  // button's caption and the wrapped lines of the check box whole, the
  // column label's lines within its width and height.
  EXPECT_EQ(VxLayoutProblems(h.Frame), std::vector<std::string>{});
  EXPECT_TRUE(cb->Caption().find('\n') != std::string::npos) << "the long caption did not wrap";
  EXPECT_GE(l->GetSize().y, 4 * l->GetCharHeight()) << "the column label cuts its four lines";
  EXPECT_GT(b->GetSize().x, b->GetTextExtent(StrToWx(b->Caption())).x);
}

// The layout check itself finds a control outside its parent and a caption
// wider than its control: a screenshot check that cannot fail is no check.
TEST(SmallControls, LayoutCheckFindsCutCaptionsAndControlsOutside) {
  Host h;
  auto* inside = new wxButton(h.Panel, wxID_ANY, "OK", wxPoint(10, 10));
  inside->SetSize(inside->GetBestSize());
  h.Frame->Show();
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(h.Frame); })) << "the window was not shown";
  EXPECT_EQ(VxLayoutProblems(h.Frame), std::vector<std::string>{});
  auto* cut = new wxCheckBox(h.Panel, wxID_ANY, "A caption far wider than its box", wxPoint(10, 60), wxSize(60, -1));
  auto* outside = new wxButton(h.Panel, wxID_ANY, "Far", wxPoint(580, 380), wxSize(80, 40));
  auto* wrapped = new wxStaticText(h.Panel, wxID_ANY, "one\ntwo\nthree", wxPoint(10, 100), wxSize(200, 12));
  VxWaitFor([&] { return VxLayoutProblems(h.Frame).size() == 3; });
  const std::vector<std::string> problems = VxLayoutProblems(h.Frame);
  ASSERT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("A caption far wider"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("lies outside"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("3 caption lines"), std::string::npos) << problems[2];
  cut->Destroy();
  outside->Destroy();
  wrapped->Destroy();
}
