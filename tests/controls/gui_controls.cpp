/*
 * Drives the custom controls in a live window and checks their hooks, geometry and pixels, along
 * with a few font helpers. The control tests build a Host, put controls into its box and then feed
 * them input in one of two ways. Synthetic events go straight to a control's handlers and return
 * at once, while simulated mouse and key input travels through the display server and has to be
 * waited for. Hooks append to local logs or counters, so expected values build up through a test
 * and its steps depend on their order. Drawing is checked on off-screen images or on a screen
 * capture.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedMemo.h"
#include "QNKFontManager.h"
#include "RawPanel.h"
#include "StretchImage.h"
#include "StyleSplitter.h"
#include "VxServices.h"

namespace {

// A shown frame whose box is the parent for the controls under test. The box has exactly the
// requested size, so tests can compare absolute rectangles. Controls are created without an owner
// and go away with their parent window.
struct Host {
  wxFrame* frame;
  wxWindow* box;
  explicit Host(int w = 400, int h = 300) {
    frame = new wxFrame(nullptr, wxID_ANY, "host");
    box = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(w, h));
    // A wxFrame with a single child stretches that child over its whole client area. This second
    // small window prevents it, so the box keeps its w by h size.
    new wxWindow(frame, wxID_ANY, wxPoint(w + 10, 0), wxSize(5, 5));
    frame->SetClientSize(w + 50, h + 50);
    frame->Show();
    EXPECT_TRUE(VxWaitFor([this] { return VxXShown(frame); })) << "the host window was not shown";
  }
  ~Host() { frame->Destroy(); }
};

// Returns true when a handler consumed the event, and false when it was skipped or not handled,
// which is what leaves the wheel to the toolkit's own scrolling.
bool SendWheel(wxWindow* w, int rotation, bool ctrl) {
  wxMouseEvent e(wxEVT_MOUSEWHEEL);
  e.SetEventObject(w);
  e.m_wheelRotation = rotation;
  // One wheel notch is 120, so a rotation of 360 stands for three notches.
  e.m_wheelDelta = 120;
  e.SetControlDown(ctrl);
  return w->ProcessWindowEvent(e);
}

// Runs the memo's key-up handlers without moving the caret: the event does not pass through the
// native text widget. Tests therefore place the caret or scroll first and then call this to
// trigger the report.
void SendKeyUp(wxWindow* w) {
  wxKeyEvent e(wxEVT_KEY_UP);
  e.SetEventObject(w);
  e.m_keyCode = WXK_DOWN;
  w->ProcessWindowEvent(e);
}

wxColour Px(const wxImage& img, int x, int y) { return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)); }

}  // namespace

TEST(AdvancedMemo, CtrlWheelZoomsOnePointPerEventAndNeverScrolls) {
  Host h;
  auto* memo = new TAdvancedMemo(nullptr, h.box);
  EXPECT_TRUE(memo->AllowFontSizeChangeWithMouseWheel);
  EXPECT_EQ(memo->FontSize(), 0);  // the toolkit's default so far
  // FontSize() is still 0 here, so the starting size has to be read from the font itself. With a
  // base of 10 the two turns below report 11 and then 10.
  const int base = FontPointSize(memo->GetFont());
  std::vector<int> zooms;
  int plainWheel = 0;
  memo->OnZoom = [&](TComponent* s, int size) {
    EXPECT_EQ(s, memo);
    zooms.push_back(size);
  };
  // Skip passes the event on, so the memo's own wheel handling still runs after this counter.
  memo->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent& e) {
    ++plainWheel;
    e.Skip();
  });
  EXPECT_TRUE(SendWheel(memo, 360, true));  // a large delta is still one point
  EXPECT_EQ(memo->FontSize(), base + 1);
  EXPECT_EQ(FontPointSize(memo->GetFont()), base + 1);
  EXPECT_TRUE(SendWheel(memo, -120, true));
  EXPECT_EQ(zooms, (std::vector<int>{base + 1, base}));

  // At 1 point the size stays, nothing fires, and the wheel still does not scroll.
  memo->SetFontSize(1);
  zooms.clear();
  EXPECT_TRUE(SendWheel(memo, -120, true));
  EXPECT_EQ(memo->FontSize(), 1);
  EXPECT_TRUE(zooms.empty());

  // Without Ctrl, or with zooming off, the wheel scrolls as in a plain memo.
  const int before = plainWheel;
  // False means the memo skipped the event. The counter is compared with its value just before, so
  // turns counted earlier in the test do not matter.
  EXPECT_FALSE(SendWheel(memo, 120, false));
  memo->AllowFontSizeChangeWithMouseWheel = false;
  EXPECT_FALSE(SendWheel(memo, 120, true));
  EXPECT_EQ(memo->FontSize(), 1);
  EXPECT_EQ(plainWheel, before + 2);
  EXPECT_TRUE(zooms.empty());
}

TEST(AdvancedMemo, CaretLineAndColumn) {
  struct Case {
    const char* text;
    long selStart;
    int line, pos;
  } cases[] = {
      {"ab\ncd", 0, 0, 0},  {"ab\ncd", 4, 1, 1},   {"ab\r\ncd", 5, 1, 1}, {"\xC3\xA4x", 1, 0, 1},
      {"a\rb\rc", 5, 2, 1}, {"ab\n", 3, 1, 0},     {"abc", 99, 0, 3},     {"x\n\ny", 3, 2, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1, which no case expects, shows up a call that leaves its results unset.
    int line = -1, pos = -1;
    TAdvancedMemo::CaretLineAndPos(StrToWx(c.text), c.selStart, line, pos);
    EXPECT_EQ(line, c.line) << c.text << " @" << c.selStart;
    EXPECT_EQ(pos, c.pos) << c.text << " @" << c.selStart;
  }

  Host h;
  auto* memo = new TAdvancedMemo(nullptr, h.box);
  int line = -1, pos = -1, calls = 0;
  memo->OnCaretChange = [&](TComponent*, int l, int p) {
    line = l;
    pos = p;
    ++calls;
  };
  memo->SetText("Gr\xC3\xBC\xC3\x9F" "e\nzwei");
  memo->SetSelStart(8);
  SendKeyUp(memo);
  // A count of exactly one also shows that setting the text and the selection reported nothing by
  // themselves.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(pos, 2);

  // A mouse press reports once the toolkit has placed the caret.
  memo->SetSelStart(3);
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  press.SetEventObject(memo);
  memo->ProcessWindowEvent(press);
  EXPECT_TRUE(VxWaitFor([&] { return calls == 2; }, 30000));
  EXPECT_EQ(line, 0);
  EXPECT_EQ(pos, 3);
}

TEST(AdvancedMemo, FirstVisibleLineIsReportedOnlyWhenItChanges) {
  Host h;
  auto* memo = new TAdvancedMemo(nullptr, h.box);
  // Small enough that 200 lines cannot fit, so the memo has somewhere to scroll to.
  memo->SetSize(200, 80);
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\n";
  memo->SetText(text);
  VxRunPendingEvents(50);
  std::vector<int> reports;
  memo->OnFirstVisibleLineChange = [&](TComponent*, int l) { reports.push_back(l); };
  SendKeyUp(memo);  // the first test always reports
  SendKeyUp(memo);  // unchanged: nothing
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], 0);
  memo->ShowPosition(memo->GetLastPosition());
  // The result is not checked here: if the memo did not scroll, the comparison with 0 at the end
  // fails.
  VxWaitFor([&] {
    return memo->GetFirstVisibleLine() > 0;
  });
  // With the flag off, a key-up neither reports the new line nor marks it as reported. Switching
  // the flag on again therefore still yields the second report.
  memo->DoFirstVisibleLineChangeNotificationOnKeyUp = false;
  SendKeyUp(memo);
  EXPECT_EQ(reports.size(), 1u);
  memo->DoFirstVisibleLineChangeNotificationOnKeyUp = true;
  SendKeyUp(memo);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_GT(reports[1], 0);
  EXPECT_EQ(reports[1], memo->GetFirstVisibleLine());
}

TEST(AdvancedMemo, CopyHookVetoesOrSuppliesTheClipboardText) {
  Host h;
  auto* memo = new TAdvancedMemo(nullptr, h.box);
  memo->SetText("hello world");
  // The hook answers in three ways: Veto clears canCopy, Supply fills in the text, and Native
  // leaves both arguments alone so that the memo copies its own selection.
  enum { Veto, Supply, Native } mode = Veto;
  int asked = 0;
  memo->OnCopyToClipboard = [&](TComponent*, std::string& text, bool& canCopy) {
    ++asked;
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(canCopy);
    if (mode == Veto) canCopy = false;
    if (mode == Supply) text = "\xC3\xA4 from the hook";
  };
  ASSERT_TRUE(ClipboardSetText("before"));
  memo->SetSelection(0, 5);
  memo->Copy();
  // A vetoed cut must also leave the selected text in the memo, or it would be lost without having
  // reached the clipboard.
  memo->Cut();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(ClipboardGetText(), "before");
  EXPECT_EQ(memo->Text(), "hello world");

  mode = Supply;
  memo->SetSelection(0, 5);
  memo->Copy();
  EXPECT_EQ(ClipboardGetText(), "\xC3\xA4 from the hook");
  // Puts a different text on the clipboard first. Otherwise the hook's text left by the Copy above
  // would satisfy the next check even if Cut wrote nothing.
  ClipboardSetText("before");
  memo->SetSelection(0, 6);
  memo->Cut();  // the hook's text stays on the clipboard; the selection goes
  EXPECT_EQ(ClipboardGetText(), "\xC3\xA4 from the hook");
  EXPECT_EQ(memo->Text(), "world");

  mode = Native;
  memo->SetSelection(0, 3);
  memo->Copy();
  EXPECT_EQ(ClipboardGetText(), "wor");
  // The hook was asked once per operation: two vetoed, two supplied and one native.
  EXPECT_EQ(asked, 5);
}

TEST(AdvancedMemo, TextIsLosslessAndSettingItFiresOnChange) {
  Host h;
  auto* memo = new TAdvancedMemo(nullptr, h.box);
  int changes = 0;
  memo->OnChange = [&](TComponent*) { ++changes; };
  // The bytes FF and FE cannot occur in valid UTF-8. Text() has to return them unchanged, and the
  // displayed value must not end up empty, as it could after a failed conversion.
  const std::string bad = "ok \xFF\xFE \xC3\xA4";
  memo->SetText(bad);
  EXPECT_EQ(memo->Text(), bad);
  EXPECT_FALSE(memo->GetValue().empty());
  // Setting the same text again is not a change, so two calls give one OnChange.
  memo->SetText(bad);
  EXPECT_EQ(changes, 1);
}

TEST(StyleSplitter, ResizesItsControlWithinLimitsAndReportsMoves) {
  Host h(400, 300);
  // Creation order matters: the bar docks left after this panel and takes it as the control to
  // resize. The widths add up to the box: 100 + 5 + 295 = 400.
  auto* left = new TRawPanel(nullptr, h.box);
  left->SetWidth(100);
  left->SetAlign(alLeft);
  auto* bar = new TStyleSplitter(nullptr, h.box);
  EXPECT_EQ(bar->Align(), alLeft);
  EXPECT_EQ(bar->Style(), ssStyleNone);
  EXPECT_EQ(bar->MinSize, 30);
  auto* right = new TRawPanel(nullptr, h.box);
  right->SetAlign(alClient);
  EXPECT_EQ(bar->GetRect(), wxRect(100, 0, 5, 300));
  EXPECT_EQ(right->GetRect(), wxRect(105, 0, 295, 300));
  EXPECT_EQ(bar->ResizeControl(), left);

  int moved = 0;
  bar->OnMoved = [&](TComponent*) { ++moved; };
  // Setting a position resizes the control without firing OnMoved, whereas MoveSplitter takes an
  // offset and does fire it. That is why moved reaches 2 below after two MoveSplitter calls and
  // several position changes.
  bar->SetSplitterPosition(200);
  EXPECT_EQ(left->Width(), 200);
  EXPECT_EQ(bar->GetSplitterPosition(), 200);
  EXPECT_EQ(moved, 0);
  // The left panel can grow to 400 - 5 - 30 = 365 at most, so the larger request is cut to that.
  bar->MoveSplitter(1000);  // the far side keeps MinSize
  EXPECT_EQ(right->Width(), 30);
  bar->SetSplitterPosition(29);  // below MinSize: snaps shut
  EXPECT_EQ(left->Width(), 0);
  bar->SetSplitterPosition(30);
  EXPECT_EQ(left->Width(), 30);
  bar->MoveSplitter(-1000);
  EXPECT_EQ(left->Width(), 0);
  EXPECT_EQ(moved, 2);
  // Without snapping, a size below MinSize is raised to it instead of collapsing to 0: a request
  // for 10 gives 30.
  bar->AutoSnap = false;
  bar->SetSplitterPosition(10);
  EXPECT_EQ(left->Width(), 30);
  // The hook sees the proposed size and can refuse it. 250 is not below 150, so the width stays at
  // 30.
  bar->OnCanResize = [](TComponent*, int& size, bool& accept) { accept = size < 150; };
  bar->SetSplitterPosition(250);
  EXPECT_EQ(left->Width(), 30);

  // A drag with the mouse.
  bar->OnCanResize = nullptr;
  // Positions are relative to the bar. Going from x 2 to x 52 is an offset of 50, which takes the
  // panel from 30 to 80. The release at 52 adds nothing further, and the whole drag counts as one
  // move.
  auto mouse = [&](wxEventType t, int x) {
    wxMouseEvent e(t);
    e.SetEventObject(bar);
    e.SetPosition(wxPoint(x, 10));
    bar->ProcessWindowEvent(e);
  };
  mouse(wxEVT_LEFT_DOWN, 2);
  mouse(wxEVT_MOTION, 52);
  mouse(wxEVT_LEFT_UP, 52);
  EXPECT_EQ(left->Width(), 80);
  EXPECT_EQ(moved, 3);
  // In this order the panel is destroyed while the splitter that resizes it still exists.
  delete left;
  delete bar;
  delete right;
}

// A new style waits for the next repaint; a drag asks OnCanOffset, and with
// a style other than rsUpdate the control is resized once, at the release.
TEST(StyleSplitter, StyleWaitsForARepaintAndDragsAskForTheOffset) {
  Host h(400, 300);
  auto* left = new TRawPanel(nullptr, h.box);
  left->SetWidth(100);
  left->SetAlign(alLeft);
  auto* bar = new TStyleSplitter(nullptr, h.box);
  auto* right = new TRawPanel(nullptr, h.box);
  right->SetAlign(alClient);
  EXPECT_EQ(bar->ResizeStyle, rsUpdate);
  EXPECT_EQ(bar->ResizeAnchor, akLeft);
  int paints = 0;
  bar->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
    ++paints;
    e.Skip();
  });
  // Gets the bar's first painting over with. Without this, a late initial paint could be mistaken
  // for one requested by SetStyle.
  bar->Refresh();
  VxWaitFor([&] { return paints > 0; });
  ASSERT_GT(paints, 0);
  paints = 0;
  bar->SetStyle(ssStyleDots);
  VxRunPendingEvents(100);
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(bar->Style(), ssStyleDots);

  // A real drag of 40 pixels, halved by the owner.
  std::vector<int> offsets;
  bar->OnCanOffset = [&](TComponent*, int& AOffset, bool&) {
    offsets.push_back(AOffset);
    AOffset /= 2;
  };
  // Drags the bar with real mouse input in steps of 4 pixels, letting events run between them so
  // that the moves are seen one by one. Returns the left panel's width either just before the
  // release or after it.
  auto drag = [&](int ADx, bool ACheckMidway) {
    wxUIActionSimulator sim;
    const wxPoint from = bar->GetScreenPosition() + wxPoint(2, 50);
    sim.MouseMove(from);
    VxRunPendingEvents(30);
    sim.MouseDown();
    VxRunPendingEvents(30);
    for (int dx = 4; dx <= ADx; dx += 4) {
      sim.MouseMove(from + wxPoint(dx, 0));
      VxRunPendingEvents(10);
    }
    const int midway = left->Width();
    // Read before the button goes up, so that the wait below cannot miss a release that arrives
    // quickly.
    const unsigned long releases = VxInputReleasesSeen();
    sim.MouseUp();
    EXPECT_TRUE(VxWaitFor([&] { return VxInputReleasesSeen() > releases; })) << "the release did not arrive";
    VxRunPendingEvents();
    return ACheckMidway ? midway : left->Width();
  };
  // The offset is measured from the press, not from the previous step, so the last one is 40.
  // Halved to 20, it takes the width from 100 to 120.
  EXPECT_EQ(drag(40, false), 120);
  ASSERT_FALSE(offsets.empty());
  EXPECT_EQ(offsets.back(), 40);
  // rsLine: nothing moves while dragging, the release applies the size.
  bar->ResizeStyle = rsLine;
  bar->OnCanOffset = nullptr;
  // Just before the release the width is still 120. The release then applies the full 40, as the
  // halving hook is gone, and gives 160.
  EXPECT_EQ(drag(40, true), 120);
  EXPECT_EQ(left->Width(), 160);
}

TEST(StyleSplitter, PaintsItsStyles) {
  Host h;
  auto* bar = new TStyleSplitter(nullptr, h.box);
  bar->SetBackgroundColour(*wxWHITE);
  const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  // Paints the bar onto a red canvas of its own size. Red left in the result marks pixels the bar
  // did not touch, white is its background and shadow its marks.
  auto paint = [&](int w, int hgt) {
    bar->SetSize(w, hgt);
    wxBitmap bmp(w, hgt, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    bar->PaintTo(dc);
    // The bitmap has to be released from the DC before it is converted, so that the drawing is
    // complete and the bitmap is free to be read.
    dc.SelectObject(wxNullBitmap);
    return bmp.ConvertToImage();
  };
  // ssStyleNone paints nothing at all.
  wxImage img = paint(10, 100);
  EXPECT_EQ(Px(img, 5, 50), *wxRED);

  // Dots go down a vertical bar and across any other (alNone included).
  bar->SetStyle(ssStyleDots);
  img = paint(10, 100);
  // Five dots, 3 pixels apart around the middle: rows 44, 47, 50, 53 and 56. The white neighbours
  // checked next show that a dot is one pixel in size.
  for (int off : {-6, -3, 0, 3, 6}) EXPECT_EQ(Px(img, 5, 50 + off), shadow) << off;
  EXPECT_EQ(Px(img, 6, 50), *wxWHITE);
  EXPECT_EQ(Px(img, 5, 51), *wxWHITE);
  EXPECT_EQ(Px(img, 0, 0), *wxWHITE);
  SetAlign(bar, alNone);
  img = paint(100, 10);
  for (int off : {-6, -3, 0, 3, 6}) EXPECT_EQ(Px(img, 50 + off, 5), shadow) << off;
  EXPECT_EQ(Px(img, 50, 8), *wxWHITE);

  // The orthogonal line lies 45 pixels from the start, on no background.
  bar->SetStyle(ssStyleOrthLine);
  img = paint(100, 10);
  EXPECT_EQ(Px(img, 45, 0), shadow);
  EXPECT_EQ(Px(img, 45, 9), shadow);
  EXPECT_EQ(Px(img, 44, 5), *wxRED);
  SetAlign(bar, alLeft);
  img = paint(10, 100);
  EXPECT_EQ(Px(img, 9, 45), shadow);
  EXPECT_EQ(Px(img, 5, 46), *wxRED);
}

TEST(StretchImage, DrawsEdgesOutwardWithoutScaling) {
  Host h;
  auto* si = new TStretchImage(nullptr, h.box);
  EXPECT_EQ(si->OriginalImageWidth(), 0);
  EXPECT_EQ(si->OriginalImageHeight(), 0);
  EXPECT_FALSE(si->Render(20, 20).IsOk());  // nothing, not even borders
  EXPECT_EQ(si->GetSize(), wxSize(100, 100));

  // The colours encode the source position: red is 1, 11, 21 or 31 for columns 0 to 3, and green
  // is 100 or 101 for the row. A rendered pixel thus tells which picture pixel it came from.
  wxImage pic(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) pic.SetRGB(x, y, static_cast<unsigned char>(10 * x + 1), static_cast<unsigned char>(100 + y), 7);
  si->SetPicture(pic);
  pic.SetRGB(0, 0, 0, 0, 0);  // the control keeps its own copy
  EXPECT_EQ(si->OriginalImageWidth(), 4);
  EXPECT_EQ(si->OriginalImageHeight(), 2);

  // As wide as the control, shorter, at the top: columns continue downwards.
  wxImage r = si->Render(4, 5);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(Px(r, x, 0), wxColour(10 * x + 1, 100, 7));
    for (int y = 1; y < 5; ++y) EXPECT_EQ(Px(r, x, y), wxColour(10 * x + 1, 101, 7)) << x << "," << y;
  }
  // Centred in a control wider by an odd number: one column left, two right.
  si->OrientationHorizontal = ohCenter;
  // Three columns are spare and 3 / 2 rounds down to 1, so the picture covers columns 1 to 4.
  // Column 0 repeats its left edge, and columns 5 and 6 repeat its right edge.
  r = si->Render(7, 2);
  EXPECT_EQ(Px(r, 0, 0), wxColour(1, 100, 7));
  EXPECT_EQ(Px(r, 1, 0), wxColour(1, 100, 7));
  EXPECT_EQ(Px(r, 2, 0), wxColour(11, 100, 7));
  EXPECT_EQ(Px(r, 5, 1), wxColour(31, 101, 7));
  EXPECT_EQ(Px(r, 6, 1), wxColour(31, 101, 7));
  // Centred both ways: the corners take the corner pixels.
  si->OrientationVertical = ovMiddle;
  r = si->Render(6, 4);
  EXPECT_EQ(Px(r, 0, 0), wxColour(1, 100, 7));
  EXPECT_EQ(Px(r, 5, 0), wxColour(31, 100, 7));
  EXPECT_EQ(Px(r, 0, 3), wxColour(1, 101, 7));
  EXPECT_EQ(Px(r, 5, 3), wxColour(31, 101, 7));
  // Larger than the control: clipped; right-aligned shows the right part.
  si->OrientationHorizontal = ohRight;
  si->OrientationVertical = ovBottom;
  // The picture starts at x = 2 - 4 = -2 and y = 1 - 2 = -1, which leaves source columns 2 and 3
  // of the lower row visible.
  r = si->Render(2, 1);
  EXPECT_EQ(Px(r, 0, 0), wxColour(21, 101, 7));
  EXPECT_EQ(Px(r, 1, 0), wxColour(31, 101, 7));
  // Borders in BorderColor over the picture.
  si->OrientationHorizontal = ohLeft;
  si->OrientationVertical = ovTop;
  si->DrawBorderBottom = true;
  si->DrawBorderRight = true;
  si->BorderColor = *wxBLUE;
  // The borders take the last row, 5, and the last column, 7. The pixel at 6,4 still has the
  // extended corner colour, so they are one pixel thick.
  r = si->Render(8, 6);
  EXPECT_EQ(Px(r, 3, 5), *wxBLUE);
  EXPECT_EQ(Px(r, 7, 0), *wxBLUE);
  EXPECT_EQ(Px(r, 6, 4), wxColour(31, 101, 7));
  si->SetPicture(wxImage());
  EXPECT_EQ(si->OriginalImageWidth(), 0);
}

// The picture is drawn with its transparency: on the screen a fully
// transparent pixel shows the control's background, a half transparent one
// the mix, an opaque one its colour (a transparent black pixel was drawn
// black). The control is as large as the picture, so no edge is drawn out.
TEST(StretchImage, DrawsThePictureWithItsTransparency) {
  Host h;
  auto* si = new TStretchImage(nullptr, h.box);
  const wxColour back(0, 160, 0);
  si->SetBackgroundColour(back);
  wxImage pic(60, 20);
  pic.InitAlpha();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      // Thirds: transparent black, half transparent blue, opaque red.
      const int third = x / 20;
      pic.SetRGB(x, y, third == 2 ? 255 : 0, 0, third == 1 ? 255 : 0);
      pic.SetAlpha(x, y, third == 0 ? 0 : third == 1 ? 128 : 255);
    }
  si->SetPicture(pic);
  si->SetSize(10, 10, 60, 20);
  si->Refresh();
  ASSERT_TRUE(VxWaitControlPlaced(si));
  const wxPoint at = si->GetScreenPosition();
  // Allows a difference of 3 per channel for rounding in blending and in the screen's colours.
  auto near = [](const wxColour& A, const wxColour& B) {
    return std::abs(A.Red() - B.Red()) <= 3 && std::abs(A.Green() - B.Green()) <= 3 && std::abs(A.Blue() - B.Blue()) <= 3;
  };
  // Waits for the opaque red third, which the green background cannot imitate, then reads all
  // three samples from that same capture.
  const wxImage screen =
      VxScreenWhen([&](const wxImage& S) { return near(Px(S, at.x + 50, at.y + 10), wxColour(255, 0, 0)); });
  ASSERT_TRUE(screen.IsOk());
  EXPECT_TRUE(near(Px(screen, at.x + 50, at.y + 10), wxColour(255, 0, 0))) << "the opaque part was not drawn";
  EXPECT_TRUE(near(Px(screen, at.x + 10, at.y + 10), back))
      << "a transparent pixel shows " << Px(screen, at.x + 10, at.y + 10).GetAsString(wxC2S_HTML_SYNTAX);
  // Alpha 128 of 255 is about one half: blue is 255 * 128 / 255 = 128, and the green background
  // contributes 160 * 127 / 255, close to 80.
  EXPECT_TRUE(near(Px(screen, at.x + 30, at.y + 10), wxColour(0, 80, 128)))
      << "a half transparent pixel shows " << Px(screen, at.x + 30, at.y + 10).GetAsString(wxC2S_HTML_SYNTAX);
}

TEST(RawPanel, AnyPressIsOneClickRightAfterMouseDown) {
  Host h;
  auto* p = new TRawPanel(nullptr, h.box);
  EXPECT_EQ(p->GetSize(), wxSize(100, 100));
  EXPECT_FALSE(p->AcceptsFocus());
  std::vector<std::string> log;
  // Both hooks write to one log, so their relative order is checked too. The number is the
  // button's enum value: 0 left, 1 right, 2 middle.
  p->OnMouseDown = [&](TComponent*, TMouseButton b, TShiftState, int x, int y) {
    log.push_back("down" + std::to_string(b) + "@" + std::to_string(x) + "," + std::to_string(y));
  };
  p->OnClick = [&](TComponent*) { log.push_back("click"); };
  auto send = [&](wxEventType t) {
    wxMouseEvent e(t);
    e.SetEventObject(p);
    e.SetPosition(wxPoint(3, 4));
    p->ProcessWindowEvent(e);
  };
  send(wxEVT_RIGHT_DOWN);
  send(wxEVT_LEFT_DOWN);
  send(wxEVT_LEFT_UP);
  send(wxEVT_LEFT_DCLICK);
  send(wxEVT_MIDDLE_DOWN);
  // The toolkit's double click stands for the second press of a double click.
  EXPECT_EQ(log, (std::vector<std::string>{"down1@3,4", "click", "down0@3,4", "click", "down0@3,4", "click",
                                           "down2@3,4", "click"}));
  // Real presses: a double click is two clicks, right and middle one each.
  log.clear();
  std::vector<TMouseButton> buttons;
  // Replaces the logging hook while OnClick keeps writing to the log, so the log now holds clicks
  // alone: two from the double click and one for each of the other buttons.
  p->OnMouseDown = [&](TComponent*, TMouseButton b, TShiftState, int, int) { buttons.push_back(b); };
  ASSERT_TRUE(VxDoubleClickAt(p, wxPoint(10, 10)));
  ASSERT_TRUE(VxClickAt(p, wxPoint(10, 10), wxMOD_NONE, wxMOUSE_BTN_RIGHT));
  ASSERT_TRUE(VxClickAt(p, wxPoint(10, 10), wxMOD_NONE, wxMOUSE_BTN_MIDDLE));
  EXPECT_EQ(buttons, (std::vector<TMouseButton>{mbLeft, mbLeft, mbRight, mbMiddle}));
  EXPECT_EQ(log.size(), 4u);

  p->SetAutoSize(true);
  EXPECT_EQ(p->GetSize(), wxSize(0, 0));
  auto* child = new TRawPanel(nullptr, p);
  // The panel reaches to the child's far corner, counted from its own origin: 5 + 20 = 25 wide and
  // 6 + 10 = 16 high.
  SetBounds(child, 5, 6, 20, 10);
  p->AdjustSize();
  EXPECT_EQ(p->GetSize(), wxSize(25, 16));
}

// An auto-sized panel follows its children: it grows and shrinks with their
// sizes and with children shown or hidden, without being asked again.
TEST(RawPanel, AutoSizeFollowsTheChildren) {
  Host h;
  auto* p = new TRawPanel(nullptr, h.box);
  auto* a = new TRawPanel(nullptr, p);
  auto* b = new TRawPanel(nullptr, p);
  SetBounds(a, 5, 6, 20, 10);
  SetBounds(b, 0, 30, 10, 10);
  p->SetAutoSize(true);
  ASSERT_EQ(p->GetSize(), wxSize(25, 40));
  // The steps build on one another, and the panel is the larger extent of the shown children.
  // After a shrinks it reaches 13 x 10 while b reaches 10 x 40, giving 13 x 40. Hiding b leaves 13
  // x 10.
  struct Step {
    const char* What;
    std::function<void()> Do;
    wxSize Panel;
  };
  const Step steps[] = {
      {"child a grows", [a] { a->SetSize(60, 50); }, wxSize(65, 56)},
      {"child a shrinks", [a] { a->SetSize(8, 4); }, wxSize(13, 40)},
      {"child b hidden", [b] { b->Hide(); }, wxSize(13, 10)},
      {"child b shown", [b] { b->Show(); }, wxSize(13, 40)},
      {"child b grows", [b] { SetBounds(b, 0, 30, 90, 70); }, wxSize(90, 100)},
  };
  for (const Step& s : steps) {
    s.Do();
    // The panel may follow a child's change only once events have run, so the size is waited for.
    EXPECT_TRUE(VxWaitFor([&] { return p->GetSize() == s.Panel; })) << s.What << ": " << p->GetSize().x << " x "
                                                                    << p->GetSize().y;
  }
  // Without AutoSize a child's change leaves the panel as it is.
  p->SetAutoSize(false);
  a->SetSize(200, 200);
  // Lets a delayed resize happen, if there is one, before the size is checked. Following the child
  // would give 205 x 206.
  VxRunPendingEvents();
  EXPECT_EQ(p->GetSize(), wxSize(90, 100));
}

TEST(FontManager, MonospaceNameAndSizeForHeight) {
  // Replaces the list of installed fonts, so the choice does not depend on the machine. Consolas
  // wins although Courier New comes first in the list.
  SetScreenFontsOverride({"Courier New", "Consolas", "DejaVu Sans"});
  EXPECT_EQ(GetMonospaceFontName("x"), "Consolas");
  SetScreenFontsOverride({"courier new", "Liberation Mono"});
  EXPECT_EQ(GetMonospaceFontName("x"), "Liberation Mono");
  SetScreenFontsOverride({"DejaVu Sans"});
  // With no known monospace font the argument comes back unchanged. The one-character string is
  // built by count because a "\0" literal would convert to an empty string.
  EXPECT_EQ(GetMonospaceFontName(std::string(1, '\0')), std::string(1, '\0'));
  SetScreenFontsOverride({});
  EXPECT_EQ(GetFontSizeForTextHeight("DejaVu Sans Mono", 1), 1);
  EXPECT_EQ(GetFontSizeForTextHeight("DejaVu Sans Mono", -5), 1);
  // The result is the smallest point size whose text is at least 30 high: s reaches the height and
  // s - 1 does not. Heights of 1 and below give size 1.
  const int s = GetFontSizeForTextHeight("DejaVu Sans Mono", 30);
  const wxFont at(wxFontInfo(s).FaceName("DejaVu Sans Mono"));
  const wxFont below(wxFontInfo(s - 1).FaceName("DejaVu Sans Mono"));
  EXPECT_GE(CanvasTextHeight(at, "Wg"), 30);
  EXPECT_LT(CanvasTextHeight(below, "Wg"), 30);
  EXPECT_GT(GetTextWidthForFont("DejaVu Sans Mono", 12, "WWWW"), GetTextWidthForFont("DejaVu Sans Mono", 12, "W"));
}

// Real key presses through the X server: Ctrl+C and Ctrl+X reach the hook.
TEST(AdvancedMemo, CtrlCAndCtrlXFromTheKeyboardPassTheHook) {
  Host h;
  auto* memo = new TAdvancedMemo(nullptr, h.box);
  memo->SetSize(200, 100);
  memo->SetText("keyboard text");
  h.frame->Raise();
  memo->SetFocus();
  // Key presses go to the focused window, and focus arrives asynchronously. The assertion after
  // the wait stops the test before any keys are sent elsewhere.
  VxWaitFor([&] { return wxWindow::FindFocus() == memo; });
  ASSERT_EQ(wxWindow::FindFocus(), memo) << "the memo did not get the keyboard focus";
  bool veto = true;
  int asked = 0;
  memo->OnCopyToClipboard = [&](TComponent*, std::string&, bool& canCopy) {
    ++asked;
    canCopy = !veto;
  };
  ClipboardSetText("before");
  memo->SetSelection(0, 8);
  wxUIActionSimulator sim;
  sim.Char('c', wxMOD_CONTROL);
  // Another program on the same X server may hold the input focus.
  ASSERT_TRUE(VxWaitFor([&] { return asked == 1; }, 30000)) << "the key press went to another window";
  sim.Char('x', wxMOD_CONTROL);
  // The wait result is left to the next line, where a failure shows the actual count.
  VxWaitFor([&] { return asked == 2; }, 30000);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(memo->Text(), "keyboard text");
  EXPECT_EQ(ClipboardGetText(), "before");
  veto = false;
  // Selects "keyboard", the first eight characters. With the veto lifted, the hook supplies no
  // text, so the cut places the selection itself on the clipboard and leaves " text".
  memo->SetSelection(0, 8);
  sim.Char('x', wxMOD_CONTROL);
  VxWaitFor([&] { return memo->Text() == " text"; }, 30000);
  EXPECT_EQ(memo->Text(), " text");
  EXPECT_EQ(ClipboardGetText(), "keyboard");
}
