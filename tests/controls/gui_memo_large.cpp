// The memo with a large text: the line view takes the memo's place, shows and
// returns the text unchanged, selects and copies with real keys and the mouse,
// is edited with the memo's keys and an input method's text, scrolls, zooms
// and mirrors; its rows stand at their side in their own reading order, and
// table rows show their columns in the view's order. With VX_SCREENSHOT_DIR set, pictures of a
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
#include "VxLineView.h"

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
      // The toolkit's text view holds none of it; the view lays out pieces
      // of a bounded size.
      EXPECT_TRUE(Memo->GetValue().empty());
      VxRunPendingEvents(50);
      EXPECT_LE(View()->LongestLayoutBytes(), TLineView::LongRowBytes);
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

// In a view that reads right to left every row stands whole at the right
// edge, a row of Latin letters in its own order (its start to the left of
// its end), a row of Hebrew from the right; a click maps back to the
// character under it. (The view drew a Latin row from the left but put the
// caret and took clicks as if it ran from the right.)
TEST_F(MemoHost, RightToLeftRowsEndAtTheRightEdge) {
  const std::string hebrew = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";  // four letters
  Memo->SetText(Numbered(998) + "\n" + hebrew + " abc");
  const wxPoint ltr = View()->PointOf(0);
  // The view follows its window's direction (set by a language switch).
  Frame->SetLayoutDirection(wxLayout_RightToLeft);
  View()->Refresh();
  ASSERT_TRUE(VxWaitFor([this] { return View()->RightToLeft(); }));
  const wxRect area = View()->TextArea();
  const int right = area.GetRight() + 1 - View()->Margin();
  for (const size_t row : {size_t{0}, size_t{998}}) {
    int left = 0, end = 0;
    ASSERT_TRUE(View()->SpanOf(View()->Lines().RowStart(row), View()->Lines().RowEnd(row), left, end));
    EXPECT_NEAR(end, right, 1) << row;
    EXPECT_GE(left, area.GetLeft()) << row;
  }
  const wxPoint start = View()->PointOf(0);
  const wxPoint rowEnd = View()->PointOf(View()->Lines().RowEnd(0));
  EXPECT_LT(ltr.x, 10);
  EXPECT_LT(start.x, rowEnd.x);
  EXPECT_NEAR(rowEnd.x, right, 1);
  // The Hebrew row reads from the right: its first letter right of its last.
  const size_t heb = View()->Lines().RowStart(998);
  EXPECT_GT(View()->PointOf(heb).x, View()->PointOf(heb + 6).x);
  // A click maps back to the character under it.
  EXPECT_EQ(View()->OffsetAt(View()->PointOf(3) + wxPoint(1, 2)), 3u);
  Frame->SetLayoutDirection(wxLayout_LeftToRight);
  View()->Refresh();
  EXPECT_TRUE(VxWaitFor([this] { return !View()->RightToLeft(); }));
}

// In a view that reads left to right a row stands at the side its first
// letter reads from (as in the toolkit's memo), or at the left for every
// row when the memo's lines start at its reading side.
TEST_F(MemoHost, RowsStandAtTheSideTheyReadFrom) {
  const std::string hebrew = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
  Memo->SetText(Numbered(200) + "\n0833 " + hebrew + "\nabc " + hebrew);
  ASSERT_TRUE(Memo->IsLargeText());
  const wxRect area = View()->TextArea();
  auto span = [this](size_t ARow) {
    int l = 0, r = 0;
    EXPECT_TRUE(View()->SpanOf(View()->Lines().RowStart(ARow), View()->Lines().RowEnd(ARow), l, r));
    return std::make_pair(l, r);
  };
  auto show = [this](size_t ARow) {
    View()->SetTopRow(ARow);
    VxRunPendingEvents(30);
  };
  show(195);
  EXPECT_NEAR(span(200).second, area.GetRight() + 1 - View()->Margin(), 1) << "a Hebrew row at the right";
  EXPECT_NEAR(span(201).first, area.GetLeft() + View()->Margin(), 1) << "a row that begins in Latin at the left";
  EXPECT_NEAR(span(0).first, area.GetLeft() + View()->Margin(), 1);
  Memo->SetLinesAtReadingSide();
  EXPECT_NEAR(span(200).first, area.GetLeft() + View()->Margin(), 1) << "every row at the reading side";
}

// The line view is edited as the memo is: typed text, Return, Backspace,
// Delete, cut and paste by keys, Ctrl+Z and its redo, each a change of the
// memo's text that OnChange, the caret report and OnKeyUp hear. (The view
// took none of these keys: a large text could not be edited at all.)
TEST_F(MemoHost, TheLineViewIsEditedWithTheMemosKeys) {
  const std::string text = Numbered(1000);
  Memo->SetText(text);
  ASSERT_TRUE(Memo->IsLargeText());
  int changes = 0, keyUps = 0;
  std::pair<int, int> caret{-1, -1};
  Memo->OnChange = [&](TComponent*) { ++changes; };
  Memo->OnKeyUp = [&](TComponent*, int, TShiftState) { ++keyUps; };
  Memo->OnCaretChange = [&](TComponent*, int L, int P) { caret = {L, P}; };
  ASSERT_TRUE(ClickInView(wxPoint(2, View()->RowHeight() / 2))) << "the click went to another window";
  Key(WXK_END, wxMOD_CONTROL);
  Key(WXK_RETURN);
  ASSERT_TRUE(VxTypeText("25B ST"));
  EXPECT_EQ(Memo->Text(), text + "\n25B ST");
  EXPECT_EQ(changes, 7);  // Return and six characters
  EXPECT_TRUE(VxWaitFor([&] { return caret == std::make_pair(1000, 6); })) << caret.first << " " << caret.second;
  EXPECT_GE(keyUps, 8);
  EXPECT_GE(View()->TopRow() + View()->VisibleRows(), 1001u) << "the new line is in view";
  Key(WXK_BACK);
  Key(WXK_BACK);
  EXPECT_EQ(Memo->Text(), text + "\n25B ");
  Key(WXK_HOME, wxMOD_CONTROL);
  Key(WXK_DELETE);
  EXPECT_EQ(Memo->Text(), text.substr(1) + "\n25B ");
  // Shift+End and Ctrl+X cut the rest of the first line; Ctrl+V puts it at the end.
  Key(WXK_END, wxMOD_SHIFT);
  ClipboardSetText("old");
  Key('x', wxMOD_CONTROL);
  EXPECT_EQ(ClipboardGetText(), "ine 0");
  EXPECT_EQ(Memo->Text(), text.substr(6) + "\n25B ");
  Key(WXK_END, wxMOD_CONTROL);
  Key('v', wxMOD_CONTROL);
  EXPECT_EQ(Memo->Text(), text.substr(6) + "\n25B ine 0");
  // Each Ctrl+Z takes back one step: the paste, the cut, the Delete, both
  // Backspaces, the typed run, the Return.
  const std::string steps[] = {text.substr(6) + "\n25B ", text.substr(1) + "\n25B ", text + "\n25B ",
                               text + "\n25B ST", text + "\n", text};
  for (const std::string& step : steps) {
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(Memo->Text(), step);
  }
  Key('z', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(Memo->Text(), text + "\n");
  Key('y', wxMOD_CONTROL);
  EXPECT_EQ(Memo->Text(), text + "\n25B ST");
  // A letter with Ctrl or Alt alone is no text.
  Key('q', wxMOD_ALT);
  Key('q', wxMOD_CONTROL);
  EXPECT_EQ(Memo->Text(), text + "\n25B ST");
  // A hook that vetoes: Ctrl+X cuts nothing. A read-only memo takes no keys.
  Memo->OnCopyToClipboard = [](TComponent*, std::string&, bool& ACanCopy) { ACanCopy = false; };
  Key('a', wxMOD_CONTROL);
  Key('x', wxMOD_CONTROL);
  EXPECT_EQ(Memo->Text(), text + "\n25B ST");
  Memo->OnCopyToClipboard = nullptr;
  Memo->SetEditable(false);
  Key(WXK_END, wxMOD_CONTROL);
  ASSERT_TRUE(VxTypeText("q"));
  Key(WXK_BACK);
  Key('v', wxMOD_CONTROL);
  EXPECT_EQ(Memo->Text(), text + "\n25B ST");
  Memo->SetEditable(true);
}

// Text that an input method commits arrives at the caret: the three
// characters a Japanese input method commits at once, one step for Ctrl+Z.
TEST_F(MemoHost, TextAnInputMethodCommitsArrives) {
  Memo->SetText(Numbered(1000));
  int changes = 0;
  Memo->OnChange = [&](TComponent*) { ++changes; };
  ASSERT_TRUE(ClickInView(wxPoint(2, View()->RowHeight() / 2))) << "the click went to another window";
  Key(WXK_END);
  // The toolkit's input-method context of the view hands over what the
  // input method committed, as GTK's input methods do.
  using TEmit = void (*)(void*, const char*, ...);
  const auto emit = ToolkitFunction<TEmit>("g_signal_emit_by_name");
  ASSERT_NE(emit, nullptr);
  ASSERT_NE(View()->m_imContext, nullptr);
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
  emit(View()->m_imContext, "commit", japanese.c_str());
  VxRunPendingEvents(50);
  EXPECT_EQ(Memo->Text(), "line 0" + japanese + Numbered(1000).substr(6));
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(View()->Caret(), 6 + japanese.size());
  Key('z', wxMOD_CONTROL);
  EXPECT_EQ(Memo->Text(), Numbered(1000));
}

// Ctrl+Z and its redo (Ctrl+Shift+Z, Ctrl+Y) work alike at every size: in
// the toolkit's memo that holds a small text and in the line view that holds
// a large one. A run of typed characters is one step, as is a run of
// Backspaces or of Deletes; a move of the caret, Return, a paste and a
// typed character that replaces a selection each start a step of their
// own; each step taken back or done again is one change; a text set by the
// program leaves nothing to take back; a read-only memo takes nothing back.
// Runs of characters of several bytes are runs as well; a cut whose text a
// hook gives is taken back as any cut.
// (Ctrl+Z did nothing in the small memo: "abc def" stayed.)
TEST_F(MemoHost, CtrlZTakesBackTheSameStepsAtEverySize) {
  struct TStep {
    int Key;            // a key pressed (0: none)
    int Modifiers;
    const char* Typed;  // then these characters typed
    const char* Text;   // the text after it, "%" standing for the text set first
    int Changes;        // OnChange heard, or -1: not counted
  };
  const int ctrl = wxMOD_CONTROL, shift = wxMOD_SHIFT;
  const TStep steps[] = {
      {0, 0, "abc def", "%abc def", -1},
      {'z', ctrl, "", "%", 1},
      {'z', ctrl | shift, "", "%abc def", 1},
      {'z', ctrl, "", "%", 1},
      {'y', ctrl, "", "%abc def", 1},
      {WXK_BACK, 0, "", "%abc de", -1},
      {WXK_BACK, 0, "", "%abc d", -1},
      {WXK_HOME, 0, "", "%abc d", 0},
      {WXK_DELETE, 0, "", "%bc d", -1},
      {WXK_DELETE, 0, "", "%c d", -1},
      {'z', ctrl, "", "%abc d", 1},    // both Deletes
      {'z', ctrl, "", "%abc def", 1},  // both Backspaces
      {WXK_END, 0, "x", "%abc defx", -1},
      {WXK_LEFT, 0, "", "%abc defx", 0},
      {WXK_RIGHT, 0, "y", "%abc defxy", -1},
      {'z', ctrl, "", "%abc defx", 1},
      {'z', ctrl, "", "%abc def", 1},
      {WXK_RETURN, 0, "b", "%abc def\nb", -1},
      {'z', ctrl, "", "%abc def\n", 1},
      {'z', ctrl, "", "%abc def", 1},
      {'v', ctrl, "", "%abc defPASTE", -1},
      {'z', ctrl, "", "%abc def", 1},
      {WXK_HOME, shift, "Q", "%Q", -1},
      {'z', ctrl, "", "%abc def", 1},
      {'z', ctrl, "", "%", 1},
      {'z', ctrl, "", "%", 0},  // nothing left to take back
      {'y', ctrl, "", "%abc def", 1},
      // Characters of two, three and four bytes: one run of typing, one run
      // of Backspaces.
      {0, 0, "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "%abc def\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", -1},
      {WXK_BACK, 0, "", "%abc def\xC3\xA4\xE2\x82\xAC", -1},
      {WXK_BACK, 0, "", "%abc def\xC3\xA4", -1},
      {'z', ctrl, "", "%abc def\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", 1},
      {'z', ctrl, "", "%abc def", 1},
      // A cut whose text a hook gives (see below) is a step too.
      {WXK_HOME, shift, "", "%abc def", 0},
      {'x', ctrl, "", "%", -1},
      {'z', ctrl, "", "%abc def", 1},
  };
  struct TSize {
    const char* Name;
    std::string Text;
    bool Large;
  };
  const TSize sizes[] = {{"small", Numbered(10) + "\n", false}, {"large", Numbered(1000) + "\n", true}};
  auto expand = [](const char* AText, const std::string& AFirst) {
    std::string r;
    for (const char* p = AText; *p; ++p) r += *p == '%' ? AFirst : std::string(1, *p);
    return r;
  };
  int changes = 0;
  Memo->OnChange = [&](TComponent*) { ++changes; };
  Memo->OnCopyToClipboard = [](TComponent*, std::string& AText, bool&) { AText = "HOOK"; };
  for (const TSize& size : sizes) {
    SCOPED_TRACE(size.Name);
    Memo->SetEditable(true);
    Memo->SetText(size.Text);
    ASSERT_EQ(Memo->IsLargeText(), size.Large);
    wxWindow* editor = size.Large ? static_cast<wxWindow*>(View()) : Memo;
    ASSERT_TRUE(VxFocus(editor));
    ASSERT_TRUE(VxPressKey(WXK_END, ctrl, editor));
    ASSERT_TRUE(ClipboardSetText("PASTE"));
    for (size_t i = 0; i < std::size(steps); ++i) {
      const TStep& s = steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      changes = 0;
      if (s.Key) {
        ASSERT_TRUE(VxPressKey(s.Key, s.Modifiers, editor));
      }
      if (*s.Typed) {
        ASSERT_TRUE(VxTypeText(s.Typed));
      }
      // A paste arrives once the toolkit has read the clipboard.
      const std::string want = expand(s.Text, size.Text);
      EXPECT_TRUE(VxWaitFor([&] { return Memo->Text() == want; }))
          << "the text ends in \"" << Memo->Text().substr(size.Text.size() - 1) << "\"";
      if (s.Changes >= 0) {
        EXPECT_EQ(changes, s.Changes);
      }
    }
    EXPECT_EQ(ClipboardGetText(), "HOOK");
    // A text the program sets leaves nothing to take back.
    Memo->SetText(size.Text + "set");
    ASSERT_TRUE(VxPressKey('z', ctrl, editor));
    EXPECT_EQ(Memo->Text(), size.Text + "set");
    // A read-only memo takes nothing back.
    ASSERT_TRUE(VxPressKey(WXK_END, ctrl, editor));
    ASSERT_TRUE(VxTypeText("r"));
    ASSERT_EQ(Memo->Text(), size.Text + "setr");
    Memo->SetEditable(false);
    ASSERT_TRUE(VxPressKey('z', ctrl, editor));
    EXPECT_EQ(Memo->Text(), size.Text + "setr");
    Memo->SetEditable(true);
    ASSERT_TRUE(VxPressKey('z', ctrl, editor));
    EXPECT_EQ(Memo->Text(), size.Text + "set");
  }
}

// A line of 300,000 characters is one row, laid out piece by piece (cut
// between words where it has blanks), and edited at its end.
TEST_F(MemoHost, ALongLineIsOneRowDrawnInPieces) {
  std::string words;
  for (int i = 0; words.size() < 300000; ++i) words += "word" + std::to_string(i % 97) + " ";
  const std::string digits(300000, '7');
  for (const std::string& line : {words, digits}) {
    Memo->SetText(line + "\nend");
    ASSERT_TRUE(Memo->IsLargeText());
    EXPECT_EQ(View()->Lines().RowCount(), 2u);
    const TLineView::TRow& row = View()->RowLayout(0);
    ASSERT_GT(row.Pieces.size(), 100u);
    for (size_t i = 0; i + 1 < row.Pieces.size(); ++i)
      if (&line == &words) {
        ASSERT_EQ(line[row.Pieces[i].To - 1], ' ') << "piece " << i << " ends inside a word";
      }
    ASSERT_TRUE(ClickInView(wxPoint(View()->Margin() + 1, View()->RowHeight() / 2)));
    Key(WXK_END);
    EXPECT_EQ(View()->Caret(), line.size());
    ASSERT_TRUE(VxTypeText("x"));
    EXPECT_EQ(Memo->Text(), line + "x\nend");
    const wxPoint at = View()->PointOf(View()->Caret());
    EXPECT_TRUE(View()->TextArea().Contains(at)) << "the caret is scrolled into view";
    VxRunPendingEvents(50);
    EXPECT_LE(View()->LongestLayoutBytes(), TLineView::LongRowBytes);
  }
}

// Rows of a table show their columns in the view's order, each cell in its
// own reading order: a row that begins with a Hebrew or an Arabic word
// reads as the Latin rows do, in both directions. The text holds no marks.
TEST_F(MemoHost, TableRowsShowTheirColumnsInTheViewsOrder) {
  const std::string hebrew = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", arabic = "\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85";
  const std::vector<std::vector<std::string>> rows = {
      {"HELLO", "2", "15.38%"}, {hebrew, "3", "25.00%"}, {arabic, "1", "8.33%"}, {"Total", "12", ""}};
  // Padded as the counter pads: the element left, the numbers right.
  std::string text;
  std::vector<std::vector<std::pair<size_t, size_t>>> cells;
  for (const auto& r : rows) {
    cells.emplace_back();
    const size_t chars0 = r[0] == "HELLO" || r[0] == "Total" ? 5 : 4;
    std::string line = r[0] + std::string(5 - chars0, ' ') + "  " + std::string(2 - r[1].size(), ' ') + r[1] + "  ";
    cells.back().emplace_back(0, r[0].size());
    cells.back().emplace_back(line.size() - 2 - r[1].size(), line.size() - 2);
    const std::string pct = std::string(6 - r[2].size(), ' ') + r[2];
    cells.back().emplace_back(line.size() + 6 - r[2].size(), line.size() + 6);
    line += pct;
    text += line + "\n";
  }
  // The program's memos show tables in a font of one width for every
  // character (the Hebrew and Arabic letters come from other fonts).
  Memo->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
  Memo->SetTableRows(true);
  Memo->SetText(text);
  EXPECT_TRUE(Memo->IsLargeText()) << "a table is shown by the line view at any size";
  EXPECT_EQ(Memo->Text(), text);
  for (const bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    Frame->SetLayoutDirection(rtl ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    View()->Refresh();
    ASSERT_TRUE(VxWaitFor([&] { return View()->RightToLeft() == rtl; }));
    std::vector<int> countRight, pctRight;
    for (size_t r = 0; r < rows.size(); ++r) {
      SCOPED_TRACE(r);
      const size_t start = View()->Lines().RowStart(r);
      int l[3] = {}, e[3] = {};
      for (size_t c = 0; c < 3; ++c)
        if (cells[r][c].first < cells[r][c].second) {
          ASSERT_TRUE(View()->SpanOf(start + cells[r][c].first, start + cells[r][c].second, l[c], e[c]));
        }
      if (!rtl) {
        EXPECT_LT(e[0], l[1]);
        if (!rows[r][2].empty()) {
          EXPECT_LT(e[1], l[2]);
        }
      } else {
        EXPECT_LT(e[1], l[0]);
        if (!rows[r][2].empty()) {
          EXPECT_LT(e[2], l[1]);
        }
      }
      countRight.push_back(rtl ? l[1] : e[1]);
      if (!rows[r][2].empty()) pctRight.push_back(rtl ? l[2] : e[2]);
      // The word in its own order: in a Hebrew or Arabic word the place after
      // the first letter stands right of the place after the third.
      if (r == 1 || r == 2) {
        EXPECT_GT(View()->PointOf(start + 2).x, View()->PointOf(start + 6).x);
      }
    }
    // The count and percentage columns each stand at one place in every row
    // (the Latin rows give it; a different script may take other widths).
    for (size_t r = 1; r < countRight.size(); ++r) EXPECT_NEAR(countRight[r], countRight[0], 1) << r;
    for (size_t r = 1; r < pctRight.size(); ++r) EXPECT_NEAR(pctRight[r], pctRight[0], 1) << r;
  }
  Frame->SetLayoutDirection(wxLayout_LeftToRight);
  // What a user copies is the text as it is.
  ASSERT_TRUE(ClickInView(wxPoint(View()->Margin() + 1, View()->RowHeight() / 2)));
  Key('a', wxMOD_CONTROL);
  Key('c', wxMOD_CONTROL);
  EXPECT_EQ(ClipboardGetText(), text);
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
