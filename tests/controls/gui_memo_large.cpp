// The memo with a large text: the line view takes the memo's place, shows and
// returns the text unchanged, selects and copies with real keys and the mouse,
// scrolls, zooms and mirrors. With VX_SCREENSHOT_DIR set, pictures of a
// million-line text (top, middle, end, a selection, 144 ppi, right to left)
// are kept there.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedMemo.h"
#include "VxLayout.h"
#include "VxServices.h"

namespace {

std::string Numbered(int ACount, const char* ABreak = "\n") {
  std::string t;
  for (int i = 0; i < ACount; ++i) t += "line " + std::to_string(i) + (i + 1 < ACount ? ABreak : "");
  return t;
}

struct MemoHost : ::testing::Test {
  wxFrame* Frame = nullptr;
  TAdvancedMemo* Memo = nullptr;
  void SetUp() override {
    Frame = new wxFrame(nullptr, wxID_ANY, "memo");
    Frame->SetClientSize(500, 300);
    Memo = new TAdvancedMemo(nullptr, Frame);
    Memo->SetAlign(alClient);
    Memo->LargeTextLines = 100;
    Memo->LargeLineBytes = 10000;
    Frame->Show();
    Frame->Raise();
    EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the window was not shown";
  }
  void TearDown() override {
    Frame->Destroy();
    VxRunPendingEvents();
  }
  TLineView* View() { return Memo->LargeTextView(); }
  // Clicks into the view at a client point and waits until it has the focus.
  bool ClickInView(wxPoint AAt, int AModifiers = 0) {
    return VxClickAt(View(), AAt, AModifiers ? wxMOD_SHIFT : wxMOD_NONE) &&
           VxWaitFor([this] { return View()->HasFocus(); }, 30000);
  }
  void Key(int AKey, int AModifiers = wxMOD_NONE) { EXPECT_TRUE(VxPressKey(AKey, AModifiers)); }
};

TEST_F(MemoHost, LargeTextsGoToTheLineViewAndComeBackUnchanged) {
  int changes = 0;
  Memo->OnChange = [&](TComponent*) { ++changes; };
  const struct {
    std::string Text;
    bool Large;
  } cases[] = {
      {"small\ntext", false},
      {Numbered(150), true},                       // over the line limit
      {Numbered(150, "\r\n"), true},               // CR LF kept as it is
      {Numbered(150, "\r") + "\xE2\x82\xAC\xF0\x9F\x98\x80", true},  // CR, multi-byte characters at the end
      {std::string(2u << 20, 'x'), true},          // over the byte limit: one line, cut into rows
      // A line longer than the line limit, alone or among short lines: the
      // toolkit would lay it out as a whole (minutes for some hundred
      // thousand characters).
      {std::string(10001, '7'), true},
      {Numbered(20) + "\n" + std::string(10001, '7') + "\r\n" + Numbered(20), true},
      {std::string(5000, '7') + "\xE2\x82\xAC" + std::string(5000, '7'), true},
      {std::string(10000, '7') + "\n" + std::string(10000, '7'), false},
      {"", false},
      {Numbered(99), false},
  };
  for (const auto& c : cases) {
    const int before = changes;
    Memo->SetText(c.Text);
    VxRunPendingEvents();
    EXPECT_EQ(Memo->IsLargeText(), c.Large) << c.Text.substr(0, 20);
    EXPECT_EQ(Memo->Text(), c.Text);
    EXPECT_EQ(changes, before + 1);
    // Exactly one of the two is shown, in the memo's place.
    EXPECT_EQ(Memo->IsShown(), !c.Large);
    EXPECT_EQ(View()->IsShown(), c.Large);
    if (c.Large) {
      EXPECT_EQ(View()->GetRect(), wxRect(wxPoint(0, 0), Frame->GetClientSize()));
      // The toolkit's text view holds none of it; the view draws rows of a
      // bounded size.
      EXPECT_TRUE(Memo->GetValue().empty());
      EXPECT_LE(View()->Lines().LongestRowBytes(), TLineText::MaxRowBytes);
    }
  }
  // The same large text again is no change.
  Memo->SetText(Numbered(150));
  const int before = changes;
  Memo->SetText(Numbered(150));
  EXPECT_EQ(changes, before);
  // A NUL is replaced there as well, and counted.
  EXPECT_EQ(Memo->SetText(Numbered(150) + std::string("\0a\0", 3)), 2u);
  EXPECT_EQ(Memo->Text(), Numbered(150) + "\xEF\xBF\xBD" "a\xEF\xBF\xBD");
  // Hiding the memo hides the view; showing it again shows the view, not the toolkit's memo.
  Memo->Hide();
  EXPECT_FALSE(View()->IsShown());
  Memo->Show();
  EXPECT_TRUE(View()->IsShown());
  EXPECT_FALSE(Memo->IsShown());
  // Focus and enabling reach the view.
  Memo->SetFocus();
  EXPECT_TRUE(VxWaitFor([this] { return View()->HasFocus(); }, 30000)) << "another window holds the focus";
  Memo->Disable();
  EXPECT_FALSE(View()->IsEnabled());
  Memo->Enable();
  EXPECT_TRUE(View()->IsEnabled());
}

TEST_F(MemoHost, APasteThatMakesTheTextLargeGoesToTheLineView) {
  Memo->SetText("a<>b");
  ASSERT_TRUE(ClipboardSetText(Numbered(150)));
  Memo->SetFocus();
  Memo->SetSelection(1, 3);  // the paste replaces "<>"
  Memo->Paste();
  ASSERT_TRUE(VxWaitFor([this] { return Memo->IsLargeText(); }));
  EXPECT_EQ(Memo->Text(), "a" + Numbered(150) + "b");
  EXPECT_EQ(View()->Caret(), 1 + Numbered(150).size());
  // So does a paste of one long line, by Ctrl+V.
  Memo->SetText("ab");
  const std::string line(300000, '5');
  ASSERT_TRUE(ClipboardSetText(line));
  Memo->SetInsertionPoint(1);
  ASSERT_TRUE(VxFocus(Memo));
  ASSERT_TRUE(VxPressKey('v', wxMOD_CONTROL, Memo));
  ASSERT_TRUE(VxWaitFor([this] { return Memo->IsLargeText(); }));
  EXPECT_EQ(Memo->Text(), "a" + line + "b");
  EXPECT_TRUE(Memo->GetValue().empty());
  // A small paste stays in the toolkit's memo.
  Memo->SetText("xy");
  ASSERT_TRUE(ClipboardSetText("12\n34"));
  Memo->SetInsertionPoint(1);
  Memo->Paste();
  ASSERT_TRUE(VxWaitFor([this] { return Memo->Text() == "x12\n34y"; }));
  EXPECT_FALSE(Memo->IsLargeText());
}

TEST_F(MemoHost, CaretSelectionAndLinesFollowTheView) {
  Memo->SetText(Numbered(1000));
  ASSERT_TRUE(Memo->IsLargeText());
  // Character positions: "line 0\n" is 7 characters, so 7 + 5 is "line 1" after "line ".
  Memo->SetSelStart(12);
  EXPECT_EQ(Memo->SelStart(), 12);
  EXPECT_EQ(View()->Caret(), 12u);
  EXPECT_EQ(Memo->Lines().size(), 1000u);
  EXPECT_EQ(Memo->Lines()[999], "line 999");
  // The end: the last row is at the bottom, the caret stays.
  Memo->ScrollToEnd();
  EXPECT_EQ(View()->TopRow(), 1000u - static_cast<size_t>(View()->VisibleRows()));
  EXPECT_EQ(Memo->GetFirstVisibleLine(), static_cast<int>(View()->TopRow()));
  EXPECT_EQ(Memo->SelStart(), 12);
  Memo->ScrollToStart();
  EXPECT_EQ(View()->TopRow(), 0u);
  EXPECT_EQ(Memo->SelStart(), 0);
  // Rows are one line height apart, whatever the font.
  for (int size : {9, 20}) {
    Memo->SetFontSize(size);
    EXPECT_EQ(View()->GetFont().GetPointSize(), size);
    EXPECT_EQ(View()->PointOf(View()->Lines().RowStart(3)).y - View()->PointOf(0).y, 3 * View()->RowHeight());
    EXPECT_GE(View()->RowHeight(), View()->GetCharHeight());
  }
}

// As in the toolkit's memo, the caret and the first visible line are
// reported after a key release or a mouse press, never when the program
// sets the caret or the view is scrolled.
TEST_F(MemoHost, TheViewReportsCaretAndTopLineAfterKeysAndPressesOnly) {
  Memo->SetText(Numbered(1000));
  ASSERT_TRUE(Memo->IsLargeText());
  std::vector<std::pair<int, int>> carets;
  std::vector<int> tops;
  Memo->OnCaretChange = [&](TComponent*, int L, int P) { carets.emplace_back(L, P); };
  Memo->OnFirstVisibleLineChange = [&](TComponent*, int L) { tops.push_back(L); };
  Memo->SetSelStart(12);
  Memo->ScrollToEnd();
  View()->SetTopRow(5);
  VxRunPendingEvents(50);
  EXPECT_TRUE(carets.empty());
  EXPECT_TRUE(tops.empty());

  // A real press on the top row: the caret at its start, the top line 5.
  ASSERT_TRUE(ClickInView(wxPoint(2, View()->RowHeight() / 2))) << "the click went to another window";
  ASSERT_TRUE(VxWaitFor([&] { return !carets.empty(); }, 30000));
  EXPECT_EQ(carets.back(), std::make_pair(5, 0));
  EXPECT_EQ(tops, std::vector<int>{5});
  // Real keys: each release reports the caret; the top line stays.
  Key(WXK_RIGHT);
  Key(WXK_DOWN);
  ASSERT_TRUE(VxWaitFor([&] { return carets.size() >= 3; }, 30000));
  EXPECT_EQ(carets.back(), std::make_pair(6, 1));
  EXPECT_EQ(tops, std::vector<int>{5});
}

TEST_F(MemoHost, KeysAndMouseSelectCopyAndScroll) {
  Memo->SetText(Numbered(1000));
  std::string hooked;
  bool veto = false;
  Memo->OnCopyToClipboard = [&](TComponent*, std::string& AText, bool& ACanCopy) {
    if (veto) ACanCopy = false;
    if (!hooked.empty()) AText = hooked;
  };
  ASSERT_TRUE(ClickInView(wxPoint(2, View()->RowHeight() / 2))) << "the click went to another window";
  EXPECT_EQ(View()->Caret(), 0u);
  // Shift + Down twice and Shift + End: the first three lines.
  Key(WXK_DOWN, wxMOD_SHIFT);
  Key(WXK_DOWN, wxMOD_SHIFT);
  Key(WXK_END, wxMOD_SHIFT);
  EXPECT_EQ(View()->SelectedText(), "line 0\nline 1\nline 2");
  ClipboardSetText("old");
  Key('C', wxMOD_CONTROL);
  EXPECT_EQ(ClipboardGetText(), "line 0\nline 1\nline 2");
  // The hook can veto the copy or give the clipboard its own text.
  veto = true;
  ClipboardSetText("old");
  Key('C', wxMOD_CONTROL);
  EXPECT_EQ(ClipboardGetText(), "old");
  veto = false;
  hooked = "from the hook";
  Key('C', wxMOD_CONTROL);
  EXPECT_EQ(ClipboardGetText(), "from the hook");
  hooked.clear();
  // Ctrl+A and Ctrl+C copy the whole text.
  Key('A', wxMOD_CONTROL);
  Key('C', wxMOD_CONTROL);
  EXPECT_EQ(ClipboardGetText(), Memo->Text());
  // Right goes to the selection's end; Left from there one character back.
  Key(WXK_RIGHT);
  EXPECT_EQ(View()->Caret(), Memo->Text().size());
  Key(WXK_LEFT);
  EXPECT_EQ(View()->Caret(), Memo->Text().size() - 1);
  // Ctrl+Home, then Page Down scrolls a page; Ctrl+End shows the end.
  Key(WXK_HOME, wxMOD_CONTROL);
  EXPECT_EQ(View()->TopRow(), 0u);
  Key(WXK_PAGEDOWN);
  EXPECT_EQ(View()->TopRow(), static_cast<size_t>(View()->VisibleRows() - 1));
  Key(WXK_END, wxMOD_CONTROL);
  EXPECT_EQ(View()->Caret(), Memo->Text().size());
  EXPECT_EQ(View()->TopRow() + View()->VisibleRows(), 1000u);
  // A mouse drag from the start of a row into the next row selects across the break.
  Key(WXK_HOME, wxMOD_CONTROL);
  const int h = View()->RowHeight();
  wxUIActionSimulator sim;
  sim.MouseMove(View()->ClientToScreen(wxPoint(1, h / 2)));
  VxRunPendingEvents(30);
  sim.MouseDown();
  VxRunPendingEvents(30);
  sim.MouseMove(View()->ClientToScreen(View()->PointOf(View()->Lines().RowStart(1) + 4) + wxPoint(0, h / 2)));
  VxRunPendingEvents(30);
  sim.MouseUp();
  VxWaitFor([&] { return View()->SelectedText() == "line 0\nline"; });
  EXPECT_EQ(View()->SelectedText(), "line 0\nline");
  // Shift + click extends the selection to the click.
  ASSERT_TRUE(ClickInView(View()->PointOf(View()->Lines().RowStart(2) + 6) + wxPoint(1, h / 2), wxMOD_SHIFT));
  EXPECT_EQ(View()->SelectedText(), "line 0\nline 1\nline 2");
}

TEST_F(MemoHost, WheelScrollsAndCtrlWheelZooms) {
  Memo->SetText(Numbered(1000));
  int zoomed = 0;
  Memo->OnZoom = [&](TComponent*, int ASize) { zoomed = ASize; };
  auto wheel = [this](int ARotation, bool ACtrl) {
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.SetEventObject(View());
    e.m_wheelRotation = ARotation;
    e.m_wheelDelta = 120;
    e.SetControlDown(ACtrl);
    View()->ProcessWindowEvent(e);
  };
  wheel(-120, false);
  EXPECT_EQ(View()->TopRow(), 3u);
  wheel(120, false);
  EXPECT_EQ(View()->TopRow(), 0u);
  Memo->SetFontSize(10);
  wheel(120, true);
  EXPECT_EQ(zoomed, 11);
  EXPECT_EQ(View()->GetFont().GetPointSize(), 11);
  EXPECT_EQ(View()->TopRow(), 0u);
  Memo->AllowFontSizeChangeWithMouseWheel = false;
  wheel(-120, true);
  EXPECT_EQ(View()->TopRow(), 3u);
}

TEST_F(MemoHost, RightToLeftRowsEndAtTheRightEdge) {
  Memo->SetText(Numbered(1000));
  const wxPoint ltr = View()->PointOf(0);
  // The view follows its window's direction (set by a language switch).
  Frame->SetLayoutDirection(wxLayout_RightToLeft);
  View()->Refresh();
  ASSERT_TRUE(VxWaitFor([this] { return View()->RightToLeft(); }));
  const int textRight = View()->GetClientSize().x - View()->GetChildren()[0]->GetSize().x;
  // The start of a row is at its right end, the end of the row to its left.
  const wxPoint start = View()->PointOf(0);
  const wxPoint end = View()->PointOf(View()->Lines().RowEnd(0));
  EXPECT_LT(ltr.x, 10);
  EXPECT_GT(start.x, textRight - 10);
  EXPECT_LT(end.x, start.x);
  // A click maps back to the character under it.
  EXPECT_EQ(View()->OffsetAt(View()->PointOf(3) + wxPoint(-1, 2)), 3u);
  Frame->SetLayoutDirection(wxLayout_LeftToRight);
  View()->Refresh();
  EXPECT_TRUE(VxWaitFor([this] { return !View()->RightToLeft(); }));
}

TEST(MemoScreenshots, MillionLines) {
  const std::string dir = VxScreenshotDir();
  for (const int ppi : {96, 144}) {
    for (const bool rtl : {false, true}) {
      if (ppi == 144 && rtl) continue;
      SetScreenPPIOverride(ppi);
      auto* f = new wxFrame(nullptr, wxID_ANY, "memo");
      f->SetClientSize(ScaleDesign(420), ScaleDesign(300));
      if (rtl) f->SetLayoutDirection(wxLayout_RightToLeft);
      auto* m = new TAdvancedMemo(nullptr, f);
      m->SetAlign(alClient);
      m->SetFontSize(ppi == 144 ? 15 : 10);
      std::string text;
      for (int i = 0; i < 1000000; ++i)
        text += (rtl ? "\xD9\x83\xD9\x84\xD9\x85\xD8\xA9 " : "word ") + std::to_string(i) + (i % 7 == 0 ? " a longer line" : "") + "\n";
      m->SetText(text);
      ASSERT_TRUE(m->IsLargeText());
      f->Show();
      f->Raise();
      ASSERT_TRUE(VxWaitFor([&] { return VxXShown(f); })) << "the window was not shown";
      auto shot = [&](const std::string& AName) {
        VxRunPendingEvents(200);
        const wxRect r = f->GetScreenRect();
        const std::string file = dir + "/memo-" + AName + "-" + std::to_string(ppi) + (rtl ? "-rtl" : "") + ".png";
        const std::string cmd = "import -window root -crop " + std::to_string(r.width) + "x" +
                                std::to_string(r.height) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y) +
                                " " + file;
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
      };
      TLineView* v = m->LargeTextView();
      v->SetFocus();
      shot("top");
      v->SetTopRow(500000);
      v->SetSelection(v->Lines().RowStart(500002) + 2, v->Lines().RowStart(500005) + 4);
      shot("middle-selection");
      m->ScrollToEnd();
      shot("end");
      f->Destroy();
      VxRunPendingEvents();
      SetScreenPPIOverride(0);
    }
  }
}

}  // namespace
