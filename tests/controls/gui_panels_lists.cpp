// The tab strip and tab panel, the multi-caption label, the options panel and
// the virtual list box on a real toolkit window at 96 ppi, driven by real
// mouse clicks and key presses where the user would act.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "MultiLabel.h"
#include "OptionsPanel.h"
#include "TabPanel.h"
#include "TabbedLabel.h"
#include "VirtualListBox.h"
#include "VxLayout.h"
#include "VxMenus.h"

namespace {

struct Host {
  wxFrame* Frame;
  wxPanel* Panel;
  Host(int w = 900, int h = 700) {
    SetScreenPPIOverride(96);
    Frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0));
    Panel = new wxPanel(Frame);
    Frame->SetClientSize(w, h);
    Frame->Show();
    Frame->Raise();
    EXPECT_TRUE(VxWaitWindowSettled(Frame)) << "the host window was not shown";
  }
  ~Host() {
    Frame->Destroy();
    VxRunPendingEvents();
    SetScreenPPIOverride(0);
  }
};

// A real click at the client point (x, y) of w; returns once the program
// has read the button's release.
void ClickAt(wxWindow* w, int x, int y, int modifiers = 0, int button = wxMOUSE_BTN_LEFT) {
  EXPECT_TRUE(VxClickAt(w, wxPoint(x, y), modifiers, button));
}

int TextX(TTabbedLabel* t, int i) {
  int k = t->Caption().empty() ? i : i + 1;
  return t->Drawing().Texts[k].X;
}

}  // namespace

// ---- tabbed label and tab panel ---------------------------------------------------

TEST(TabbedLabel, ClicksCursorAndCaptions) {
  Host h;
  auto* t = new TTabbedLabel(nullptr, h.Panel);
  SetBounds(t, 10, 10, 400, 25);
  EXPECT_EQ(t->TabIndex(), -1);
  t->SetTabs({"One", "Two", "Three"});
  EXPECT_EQ(t->TabIndex(), 0);  // a non-empty list selects the first tab
  std::vector<int> clicks;
  t->OnTabClick = [&](TComponent*, int ATab) { clicks.push_back(ATab); };
  ASSERT_TRUE(VxWaitClickable(t));
  ClickAt(t, TextX(t, 2) + 3, 12);
  ClickAt(t, TextX(t, 2) + 3, 12);  // the selected tab reports too
  ClickAt(t, t->Drawing().LastTabRight + 20, 12);  // right of the last tab: nothing
  EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
  EXPECT_EQ(t->TabIndex(), 2);
  EXPECT_EQ(t->CurrentCursor(), wxCURSOR_ARROW);
  // The caption is no tab.
  t->SetCaption("Show:");
  VxRunPendingEvents();
  ClickAt(t, 3, 12);
  EXPECT_EQ(clicks.size(), 2u);
  // One tab: the default cursor after painting, the hand over the tab.
  t->SetTabs({"Only"});
  t->Relayout();
  EXPECT_EQ(t->CurrentCursor(), wxCURSOR_ARROW);
  t->MouseMove(TextX(t, 0) + 2, 5);
  EXPECT_EQ(t->CurrentCursor(), wxCURSOR_HAND);
  // Padding with empty captions.
  t->SetTabCaption(3, "Four");
  EXPECT_EQ(t->Tabs(), (TStrArray{"Only", "", "", "Four"}));
  t->SetTabCaption(-1, "x");
  EXPECT_EQ(t->TabCount(), 4);
  // Auto size: one and a half text lines high, as wide as the tabs.
  t->SetAutoSize(true);
  const TFontTextMeasurer m(t->GetFont());
  EXPECT_EQ(t->GetSize().y, 3 * m.TextHeight("Wg") / 2);
  EXPECT_EQ(t->GetSize().x, m.TextWidth("Only") + m.TextWidth("Four") + 2 * 15 * 4 - 15);
}

TEST(TabPanel, PagesEventsAndIndex) {
  Host h;
  auto* p = new TTabPanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 500, 300);
  std::vector<int> changes;
  p->OnTabChange = [&](TComponent*, int i) { changes.push_back(i); };
  TTabPanelTab* a = p->AddTab("General");
  TTabPanelTab* b = p->AddTab("Files");
  TTabPanelTab* c = p->AddTab("");
  EXPECT_EQ(c->Caption(), "Tab3");
  EXPECT_EQ(changes, (std::vector<int>{0}));  // only the first AddTab shows its page
  EXPECT_TRUE(a->IsShown());
  EXPECT_FALSE(b->IsShown());
  EXPECT_EQ(c->Index(), 2);
  EXPECT_EQ(p->Strip()->Tabs(), (TStrArray{"General", "Files", "Tab3"}));
  // The page fills the panel below the strip.
  EXPECT_EQ(a->GetPosition().y, p->Strip()->GetSize().y);
  EXPECT_EQ(a->GetSize().y, 300 - p->Strip()->GetSize().y);
  // A real click on the second tab.
  TTabbedLabel* s = p->Strip();
  ASSERT_TRUE(VxWaitClickable(s));
  ClickAt(s, TextX(s, 1) + 3, s->GetSize().y / 2);
  EXPECT_EQ(changes, (std::vector<int>{0, 1}));
  EXPECT_TRUE(b->IsShown());
  EXPECT_FALSE(a->IsShown());
  ClickAt(s, TextX(s, 1) + 3, s->GetSize().y / 2);  // the shown tab: nothing
  EXPECT_EQ(changes.size(), 2u);
  // Out of range: nothing; -1 hides the page but keeps the strip's choice.
  for (int bad : {3, -2}) {
    p->SetTabIndex(bad);
    EXPECT_EQ(p->TabIndex(), 1);
  }
  p->SetTabIndex(-1);
  EXPECT_FALSE(b->IsShown());
  EXPECT_EQ(s->TabIndex(), 1);
  EXPECT_EQ(changes.size(), 2u);
  p->ShowControl(c);
  EXPECT_EQ(p->TabIndex(), 2);
  EXPECT_EQ(changes.back(), 2);
  // Renaming a page renames its tab.
  c->SetCaption("Extra");
  EXPECT_EQ(s->Tabs()[2], "Extra");
  EXPECT_EQ(p->GetTab(3), nullptr);
  // Strip position: tpLeft after tpBottom leaves the strip at the bottom.
  p->SetTabsPosition(tpBottom);
  p->SetTabsPosition(tpLeft);
  EXPECT_EQ(s->GetPosition().y + s->GetSize().y, 300);
  EXPECT_EQ(c->GetPosition().y, 0);
  // A page freed by its owner leaves the panel.
  delete b;
  EXPECT_EQ(p->TabCount(), 2);
  EXPECT_EQ(s->Tabs(), (TStrArray{"General", "Extra"}));
  EXPECT_EQ(p->GetTab(p->TabIndex()), c);
}

// A right or middle press on a tab picks it as a left press does.
TEST(TabbedLabel, EveryButtonPicksATab) {
  Host h;
  auto* p = new TTabPanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 500, 300);
  p->AddTab("One");
  p->AddTab("Two");
  p->AddTab("Three");
  std::vector<int> changes;
  p->OnTabChange = [&](TComponent*, int i) { changes.push_back(i); };
  TTabbedLabel* s = p->Strip();
  ASSERT_TRUE(VxWaitClickable(s));
  ClickAt(s, TextX(s, 2) + 3, s->GetSize().y / 2, 0, wxMOUSE_BTN_RIGHT);
  EXPECT_EQ(p->TabIndex(), 2);
  ClickAt(s, TextX(s, 1) + 3, s->GetSize().y / 2, 0, wxMOUSE_BTN_MIDDLE);
  EXPECT_EQ(p->TabIndex(), 1);
  EXPECT_EQ(changes, (std::vector<int>{2, 1}));
}

// The host's handler of a tab change runs inside the click on the strip: it
// may turn back to another page or free a page, so that the tabs move. What
// it chose stands, and the strip marks the page the panel shows.
TEST(TabPanel, AHandlerThatChangesTheTabsIsNotUndoneByTheClick) {
  struct Case {
    const char* Name;
    int Shown;  // the page shown after the click on the third tab
    int Tabs;
  };
  const std::vector<Case> cases = {{"turns back to the first page", 0, 3}, {"frees the first page", 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Host h;
    auto* p = new TTabPanel(nullptr, h.Panel);
    SetBounds(p, 10, 10, 500, 300);
    TTabPanelTab* first = p->AddTab("One");
    p->AddTab("Two");
    TTabPanelTab* third = p->AddTab("Three");
    p->OnTabChange = [&](TComponent*, int i) {
      if (i != 2) return;
      if (c.Tabs == 3)
        p->SetTabIndex(0);
      else
        delete first;
    };
    TTabbedLabel* s = p->Strip();
    ASSERT_TRUE(VxWaitClickable(s));
    ClickAt(s, TextX(s, 2) + 3, s->GetSize().y / 2);
    EXPECT_EQ(p->TabCount(), c.Tabs);
    EXPECT_EQ(p->TabIndex(), c.Shown);
    EXPECT_EQ(s->TabIndex(), c.Shown);
    EXPECT_EQ(p->GetTab(s->TabIndex()) == third, c.Tabs == 2);
    p->OnTabChange = nullptr;
  }
}

// A page made elsewhere and then moved onto a tab panel joins its pages with
// a tab; moved on, it keeps its tab in the panel it left.
TEST(TabPanel, PageMovedOntoThePanelGetsATab) {
  Host h;
  auto* p = new TTabPanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 500, 300);
  std::vector<int> changes;
  p->OnTabChange = [&](TComponent*, int i) { changes.push_back(i); };
  auto* a = new TTabPanelTab(nullptr, h.Panel, "Moved");
  auto* b = new TTabPanelTab(nullptr, h.Panel, "Second");
  EXPECT_EQ(a->Index(), -1);
  a->Reparent(p);
  b->Reparent(p);
  EXPECT_EQ(p->TabCount(), 2);
  EXPECT_EQ(p->Strip()->Tabs(), (TStrArray{"Moved", "Second"}));
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(changes, (std::vector<int>{0}));  // the first page is shown
  EXPECT_TRUE(a->IsShown());
  // The user clicks the moved page's tab.
  TTabbedLabel* s = p->Strip();
  ASSERT_TRUE(VxWaitClickable(s));
  ClickAt(s, TextX(s, 1) + 3, s->GetSize().y / 2);
  EXPECT_EQ(p->TabIndex(), 1);
  EXPECT_TRUE(b->IsShown());
  // Moving on to another panel: a tab there, the old panel keeps its own.
  auto* q = new TTabPanel(nullptr, h.Panel);
  SetBounds(q, 10, 320, 500, 300);
  b->Reparent(q);
  EXPECT_EQ(q->TabCount(), 1);
  EXPECT_EQ(b->Index(), 0);
  EXPECT_EQ(p->TabCount(), 2);
  // Freed, the page leaves both.
  delete b;
  EXPECT_EQ(q->TabCount(), 0);
  EXPECT_EQ(p->TabCount(), 1);
  EXPECT_EQ(p->Strip()->Tabs(), (TStrArray{"Moved"}));
}

// ---- multi-caption label ----------------------------------------------------------

TEST(MultiLabel, DefaultsSizeAndRepaints) {
  Host h;
  auto* l = new TMultiLabel(nullptr, h.Panel);
  EXPECT_EQ(l->GetSize().x, 200);
  EXPECT_EQ(l->GetSize().y, TFontTextMeasurer(l->GetFont()).TextHeight("Wg"));
  const TMultiLabelDrawing d = l->Drawing();
  EXPECT_EQ(d.First.Text, "Left");
  EXPECT_EQ(d.Second.Text, "Right");
  EXPECT_EQ(d.Center.Text, "Center");
  const int n = l->Invalidations();
  l->SetCaptionLeft("Left");
  l->SetWordWrapCenter(mwtNone);
  EXPECT_EQ(l->Invalidations(), n);
  l->SetCaptionLeft("Other");
  l->SetWordWrapCenter(mwtDotsRight);  // stored and repainted; the centre is never shortened
  EXPECT_EQ(l->Invalidations(), n + 2);
  // Right to left: the right caption comes first, at the left edge.
  h.Frame->SetLayoutDirection(wxLayout_RightToLeft);
  l->SetLayoutDirection(wxLayout_RightToLeft);
  EXPECT_EQ(l->Drawing().First.Text, "Right");
}

// An auto-sized label takes the height of a line in each new font (it kept
// the height of its first font: 19 pixels at three times the size); one
// without AutoSize keeps its height.
TEST(MultiLabel, AutoSizeFollowsAFontChange) {
  Host h;
  auto* l = new TMultiLabel(nullptr, h.Panel);
  const wxFont base = l->GetFont();
  const auto lineHeight = [](const wxFont& F) { return TFontTextMeasurer(F).TextHeight("Wg"); };
  const int n = l->Invalidations();
  for (const double scale : {3.0, 0.75, 1.0}) {
    const wxFont f = base.Scaled(static_cast<float>(scale));
    l->SetFont(f);
    EXPECT_EQ(l->GetSize().y, lineHeight(f)) << "font scaled by " << scale;
    EXPECT_EQ(l->GetSize().x, 200) << "the width is left alone";
  }
  EXPECT_GT(lineHeight(base.Scaled(3.0f)), 2 * lineHeight(base));
  EXPECT_EQ(l->Invalidations(), n + 3) << "each new font repaints the label";
  l->SetAutoSize(false);
  l->SetFont(base.Scaled(3.0f));
  EXPECT_EQ(l->GetSize().y, lineHeight(base));
}

// ---- options panel ------------------------------------------------------------------

TEST(OptionsPanel, BuildsChecksAndReports) {
  Host h;
  auto* p = new TOptionsPanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 400, 50);
  p->SetOptions("b", "a;b,c", "Alpha");
  ASSERT_EQ(p->Items().size(), 3u);
  EXPECT_EQ(p->Items()[0].CheckBox->Caption(), "Alpha");
  EXPECT_EQ(p->GetCheckedValues(","), "b");
  // One column: one box per line, in order; the panel is as high as they are.
  const wxRect r0 = p->Items()[0].CheckBox->GetRect(), r2 = p->Items()[2].CheckBox->GetRect();
  EXPECT_EQ(r0.y, 2);
  EXPECT_GT(r2.y, r0.y);
  EXPECT_EQ(p->GetSize().y, r2.y + r2.height + 2);
  // A real click on a box.
  int changes = 0;
  p->OnChange = [&](TComponent*) { ++changes; };
  ASSERT_TRUE(VxWaitClickable(p->Items()[2].CheckBox));
  ClickAt(p->Items()[2].CheckBox, 8, r2.height / 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(p->GetCheckedValues(";"), "b;c");
  EXPECT_EQ(p->GetCheckedValues(""), "bc");

  // "all" in both directions.
  p->UseValueStrAll = true;
  p->SetOptions("all", "x,y,z", "");
  EXPECT_EQ(p->GetCheckedValues(","), "all");
  p->Items()[1].CheckBox->SetChecked(false);
  EXPECT_EQ(p->GetCheckedValues(","), "x,z");
  // The second SetOptions removed the first set of boxes.
  int boxes = 0;
  for (wxWindow* w : p->GetChildren())
    if (dynamic_cast<TCheckBox*>(w)) ++boxes;
  EXPECT_EQ(boxes, 3);
}

// On a panel already shown, a box that starts checked is as wide as an
// unchecked box of the same caption made with it: in one row every box keeps
// its own width, with the equal widths of the folder dialog every box is at
// least that wide. (Measured right after it was checked, a box came out 8
// pixels too narrow: "Gamma" showed as "Gamm".)
TEST(OptionsPanel, BoxesThatStartCheckedAreMeasuredWhole) {
  Host h;
  struct Case {
    int Columns;
    int FixedControlWidth;
  };
  for (const Case c : {Case{0, 0}, Case{3, 1}}) {
    SCOPED_TRACE("columns " + std::to_string(c.Columns));
    auto* p = new TOptionsPanel(nullptr, h.Panel);
    SetBounds(p, 10, 10, 600, 50);
    p->SetColumns(c.Columns);
    p->FixedControlWidth = c.FixedControlWidth;
    p->SetOptions("", "a", "");
    ASSERT_TRUE(VxWaitFor([&] { return p->IsShownOnScreen(); }));
    VxRunPendingEvents(100);
    p->SetOptions("g,b", "a,g,b", "Alpha,Gamma,Beta");
    ASSERT_TRUE(p->Items()[1].CheckBox->Checked());
    VxScreenshotOf(h.Frame, "options_panel_checked_" + std::to_string(c.Columns) + ".png");
    for (const TOptionsPanelItem& it : p->Items()) {
      auto* twin = new wxCheckBox(h.Panel, wxID_ANY, StrToWx(it.Caption));
      const int whole = twin->GetBestSize().x;
      twin->Destroy();
      if (c.Columns == 0)
        EXPECT_EQ(it.CheckBox->GetSize().x, whole) << it.Caption;
      else
        EXPECT_GE(it.CheckBox->GetSize().x, whole) << it.Caption;
    }
    p->Destroy();
  }
}

// A panel of many lines (rows of boxes, or boxes in one column) stacks them
// as a panel of a few does: every box below the line before, the boxes of a
// row side by side, the panel as high as its lines; a real click on a box
// far down ticks that box.
TEST(OptionsPanel, ManyLinesStackAsFewDo) {
  Host h;
  for (const int columns : {4, 1}) {
    SCOPED_TRACE("columns " + std::to_string(columns));
    auto* p = new TOptionsPanel(nullptr, h.Panel);
    SetBounds(p, 10, 10, 500, 50);
    p->SetColumns(columns);
    std::string values;
    const int n = columns * 150;
    for (int i = 0; i < n; ++i) values += (i ? "," : "") + std::to_string(i);
    p->SetOptions("", values, "");
    ASSERT_EQ(p->Items().size(), static_cast<size_t>(n));
    // Places in the panel's own coordinates, wherever a box's parent is.
    auto placeOf = [p](const wxWindow* AWindow) {
      return wxRect(p->ScreenToClient(AWindow->GetScreenPosition()), AWindow->GetSize());
    };
    int bottom = 0;
    for (int i = 0; i < n; ++i) {
      const wxRect r = placeOf(p->Items()[i].CheckBox);
      if (i % columns == 0) {
        EXPECT_GE(r.y, bottom) << i;
      } else {
        const wxRect left = placeOf(p->Items()[i - 1].CheckBox);
        EXPECT_EQ(r.y, left.y) << i;
        EXPECT_GT(r.x, left.x) << i;
      }
      bottom = std::max(bottom, r.GetBottom() + 1);
    }
    EXPECT_GE(p->GetSize().y, bottom);
    EXPECT_LE(p->GetSize().y, bottom + 4 * columns);
    p->Destroy();
  }
  // A box of a late line, clicked.
  auto* p = new TOptionsPanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 300, 50);
  std::string values;
  for (int i = 0; i < 100; ++i) values += (i ? "," : "") + std::to_string(i);
  p->SetOptions("", values, "");
  TCheckBox* box = p->Items()[90].CheckBox;
  box->SetFocus();  // brings it into view
  const int y = p->ScreenToClient(box->GetScreenPosition()).y;
  p->Move(10, 10 - y + 20);
  ASSERT_TRUE(VxWaitClickable(box));
  ClickAt(box, 8, box->GetSize().y / 2);
  EXPECT_EQ(p->GetCheckedValues(","), "90");
  p->Destroy();
}

// The toolkit does work for every sibling of a window that is made, moved or
// goes, so a panel whose lines were all children of one window did about
// R * R / 2 steps for R lines while it was built. Counted here without a
// clock: the largest group of sibling windows in the panel (the panel, its
// blocks, its rows) stays the same from R lines to 4R, where lines that were
// all siblings made it four times as large.
TEST(OptionsPanel, TheLargestGroupOfSiblingsDoesNotGrowWithTheLines) {
  Host h;
  std::function<size_t(const wxWindow*)> largest = [&](const wxWindow* AWindow) {
    size_t n = AWindow->GetChildren().size();
    for (const wxWindow* c : AWindow->GetChildren()) n = std::max(n, largest(c));
    return n;
  };
  for (const int columns : {1, 4}) {
    size_t sizes[2] = {0, 0};
    for (const int k : {0, 1}) {
      const int lines = 80 << (2 * k);  // 80, then 320
      SCOPED_TRACE("columns " + std::to_string(columns) + ", lines " + std::to_string(lines));
      auto* p = new TOptionsPanel(nullptr, h.Panel);
      SetBounds(p, 10, 10, 500, 50);
      p->SetColumns(columns);
      std::string values;
      for (int i = 0; i < lines * columns; ++i) values += (i ? "," : "") + std::to_string(i);
      p->SetOptions("", values, "");
      ASSERT_EQ(p->Items().size(), static_cast<size_t>(lines * columns));
      sizes[k] = largest(p);
      p->Destroy();
      VxRunPendingEvents();
    }
    EXPECT_EQ(sizes[1], sizes[0]) << "columns " << columns << ": the largest group of siblings at 80 and 320 lines";
  }
}

TEST(OptionsPanel, ColumnsRows) {
  Host h;
  struct Case {
    int Columns;
    int Rows;
    std::vector<size_t> PerRow;
  };
  const Case cases[] = {{3, 3, {3, 3, 1}}, {-1, 7, {1, 1, 1, 1, 1, 1, 1}}, {0, 0, {}}, {1, 0, {}}};
  for (const Case& c : cases) {
    auto* p = new TOptionsPanel(nullptr, h.Panel);
    SetBounds(p, 10, 10, 600, 50);
    p->SetColumns(c.Columns);
    p->FixedControlWidth = 1;  // equal widths: also with Columns 0 or below
    p->SetOptions("", "a,b,c,d,e,f,g", "");
    ASSERT_EQ(p->RowPanels().size(), static_cast<size_t>(c.Rows)) << c.Columns;
    for (size_t i = 0; i < c.PerRow.size(); ++i)
      EXPECT_EQ(p->RowPanels()[i]->GetChildren().size(), c.PerRow[i]) << c.Columns;
    const wxRect a = p->Items()[0].CheckBox->GetRect(), b = p->Items()[1].CheckBox->GetRect();
    EXPECT_EQ(a.width, b.width) << c.Columns;
    if (c.Columns == 0) {
      EXPECT_EQ(a.y, b.y);  // one row
    }
    if (c.Columns == 3) {
      // The second box of a row stands 10 pixels off the first.
      EXPECT_EQ(b.x, a.x + a.width + 10);
      EXPECT_EQ(p->GetSize().y, 3 * p->RowPanels()[0]->GetSize().y);
    }
    p->Destroy();
  }
  // Sharing the width: Width div Columns - Columns.
  auto* p = new TOptionsPanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 600, 50);
  p->SetColumns(3);
  p->SetOptions("", "a,b,c", "");
  EXPECT_EQ(p->Items()[0].CheckBox->GetSize().x, 197);
}

TEST(OptionsPanel, PopupMenu) {
  Host h;
  auto* p = new TOptionsPanel(nullptr, h.Panel);
  p->SetOptions("a,b", "a,b", "");
  EXPECT_EQ(p->PopupMenu(), nullptr);
  p->SetShowPopUpMenuSelectAll(true);
  TMenuItem* m = p->PopupMenu();
  ASSERT_NE(m, nullptr);
  p->PreparePopup();
  EXPECT_FALSE(m->Items(0)->Visible);  // all checked: only "Deselect All"
  EXPECT_TRUE(m->Items(1)->Visible);
  EXPECT_EQ(m->Items(1)->Caption, "Deselect All");
  int changes = 0;
  p->OnChange = [&](TComponent*) { ++changes; };
  m->Items(1)->Click();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(p->GetCheckedValues(","), "");
  p->PreparePopup();
  EXPECT_TRUE(m->Items(0)->Visible);
  EXPECT_FALSE(m->Items(1)->Visible);
  p->SetPopupMenuCaptions("Alle", "Keine");
  EXPECT_EQ(m->Items(0)->Caption, "Alle");
  m->Items(0)->Click();
  EXPECT_EQ(p->GetCheckedValues(","), "a,b");
  p->SetShowPopUpMenuSelectAll(false);
  EXPECT_EQ(p->PopupMenu(), nullptr);
}

// ---- virtual list box -----------------------------------------------------------------

namespace {

TVirtualListBox* MakeList(Host& h, int n, int w = 300, int ht = 400) {
  auto* l = new TVirtualListBox(nullptr, h.Panel);
  SetBounds(l, 10, 10, w, ht);
  l->BeginUpdate();
  for (int i = 0; i < n; ++i) l->AddItem("Item " + std::to_string(i), i, "s" + std::to_string(i), i % 7 != 3, i);
  l->EndUpdate();
  EXPECT_TRUE(VxWaitClickable(l)) << "the list was not shown";
  return l;
}

TIntArray Ids(TVirtualListBox* l) {
  TIntArray r;
  l->GetIntIdArray(r);
  return r;
}

void ClickLine(TVirtualListBox* l, int line, int modifiers = 0) {
  const int y = (line - static_cast<int>(l->GetVisibleRowsBegin())) * l->LineHeight() + l->LineHeight() / 2;
  ClickAt(l, 30, y, modifiers);
}

void Key(int key, int modifiers = 0) { EXPECT_TRUE(VxPressKey(key, modifiers)); }

}  // namespace

TEST(VirtualListBox, AMillionRowsAskOnlyForTheVisibleOnes) {
  Host h;
  auto* l = MakeList(h, 1000000);
  EXPECT_EQ(l->GetItemCount(), 1000000u);
  l->Refresh();
  l->Update();
  ASSERT_TRUE(VxWaitFor([&] { return l->DrawnLines() > 0; })) << "the list was not painted";
  const int visible = 400 / l->LineHeight() + 1;
  EXPECT_GT(l->DrawnLines(), 0);
  EXPECT_EQ(l->FirstDrawnLine(), 0);
  EXPECT_LE(l->LastDrawnLine(), visible);  // the visible lines only, never the million
  // Scrolling to the end draws only the lines there.
  l->ResetDrawnLines();
  l->ScrollToRow(999990);
  l->Update();
  EXPECT_TRUE(VxWaitFor([&] { return l->LastDrawnLine() == 999999; })) << "the end of the list was not painted";
  EXPECT_GE(l->FirstDrawnLine(), 999990 - visible);
  EXPECT_EQ(l->LastDrawnLine(), 999999);
  // Selection, Ctrl+A and Delete with real input.
  l->ScrollToRow(0);
  VxRunPendingEvents();
  std::vector<std::string> events;
  l->OnSelectionChange = [&](TComponent*) { events.push_back("sel"); };
  l->OnDeletionDone = [&](TComponent*) { events.push_back("done"); };
  l->MultiSelect = true;
  ClickLine(l, 2);
  ClickLine(l, 4, wxMOD_SHIFT);
  EXPECT_EQ(l->GetSelectedCount(), 3u);
  EXPECT_GE(events.size(), 2u);
  events.clear();
  Key(WXK_DELETE);
  EXPECT_EQ(l->Count(), 999997);
  EXPECT_EQ(l->Items()[2].IntId, 5);
  EXPECT_EQ(l->GetSelectedCount(), 0u);
  EXPECT_EQ(events, (std::vector<std::string>{"done"}));
  Key('A', wxMOD_CONTROL);
  EXPECT_EQ(l->GetSelectedCount(), 999997u);
  events.clear();
  Key(WXK_DELETE);  // all selected, no handler: Clear
  EXPECT_EQ(l->Count(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"done"}));
}

// On the screen a disabled item is grey on a selected line as on any other,
// an enabled one black. (A disabled item on a selected line was drawn white.)
TEST(VirtualListBox, DisabledItemsAreGreyOnSelectedLinesToo) {
  Host h;
  auto* l = MakeList(h, 8);  // item 3 is disabled
  l->MultiSelect = true;
  ClickLine(l, 3);
  ClickLine(l, 2, wxMOD_CONTROL);
  ASSERT_TRUE(l->IsSelected(3));
  ASSERT_TRUE(l->IsSelected(2));
  l->ResetDrawnLines();
  l->Refresh();
  l->Update();
  ASSERT_TRUE(VxWaitFor([&] { return l->DrawnLines() > 0; })) << "the list was not painted";
  const wxImage screen = VxGrabScreen();
  const wxRect r = VxScreenRectOf(l);
  const int lh = l->LineHeight();
  // The text pixels of a line: those that differ from the line's background
  // (its left edge); their darkest and lightest grey level.
  auto ink = [&](int ALine, int& ADarkest, int& ALightest, int& ACount) {
    const int y0 = r.y + ALine * lh;
    const int bgR = screen.GetRed(r.x + 1, y0 + 1), bgG = screen.GetGreen(r.x + 1, y0 + 1),
              bgB = screen.GetBlue(r.x + 1, y0 + 1);
    ADarkest = 999, ALightest = -1, ACount = 0;
    for (int y = y0 + 1; y < y0 + lh - 1; ++y)
      for (int x = r.x + 2; x < r.x + r.width / 2; ++x) {
        const int R = screen.GetRed(x, y), G = screen.GetGreen(x, y), B = screen.GetBlue(x, y);
        if (std::max({std::abs(R - bgR), std::abs(G - bgG), std::abs(B - bgB)}) < 40) continue;
        ++ACount;
        if (std::abs(R - G) < 12 && std::abs(G - B) < 12) {
          ADarkest = std::min(ADarkest, R);
          ALightest = std::max(ALightest, R);
        }
      }
  };
  int dark = 0, light = 0, n = 0;
  VxScreenshotOf(h.Frame, "virtual_list_box_selected_disabled.png");
  ink(3, dark, light, n);  // disabled, selected
  EXPECT_GT(n, 10);
  EXPECT_GE(dark, 0x80 - 12);
  EXPECT_LE(light, 0x80 + 12) << "a disabled item on a selected line is not grey";
  ink(4, dark, light, n);  // enabled, not selected
  EXPECT_GT(n, 10);
  EXPECT_LT(dark, 0x40);
  ink(10, dark, light, n);  // below the last item: nothing
  EXPECT_EQ(n, 0);
}

// Every line as the screen shows it, left to right and right to left: the
// text is black for an enabled item and grey for a disabled one, selected or
// not (an enabled item on a selected line was drawn in the theme's highlight
// text colour, white); a selected line lies on the highlight colour; the text
// starts a quarter line from the reading side.
TEST(VirtualListBox, TextColoursAndPlaceOnEveryKindOfLine) {
  Host h;
  auto* l = MakeList(h, 12);  // items 3 and 10 are disabled
  l->MultiSelect = true;
  ClickLine(l, 2);
  ClickLine(l, 3, wxMOD_CONTROL);
  ASSERT_TRUE(l->IsSelected(2) && l->IsSelected(3));
  struct Case {
    int Line;
    bool Selected, Enabled;
  };
  const Case cases[] = {{2, true, true}, {3, true, false}, {4, false, true}, {10, false, false}};
  for (const bool rtl : {false, true}) {
    l->SetLayoutDirection(rtl ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    l->Refresh();
    l->Update();
    // What the screen shows against what it must show, as a list of the
    // differences; the screen is read again until there are none.
    std::string problems;
    auto look = [&] {
      problems.clear();
      const wxImage screen = VxGrabScreen();
      const wxRect r = VxScreenRectOf(l);
      const int lh = l->LineHeight();
      for (const Case& c : cases) {
        const std::string where = std::string(rtl ? "right to left" : "left to right") + ", line " +
                                  std::to_string(c.Line) + ": ";
        const int y0 = r.y + c.Line * lh;
        // The line's background, beside the text on the side it does not start from.
        const int bx = rtl ? r.x + 2 : r.GetRight() - 2;
        const wxColour bg(screen.GetRed(bx, y0 + lh / 2), screen.GetGreen(bx, y0 + lh / 2),
                          screen.GetBlue(bx, y0 + lh / 2));
        const wxColour want = c.Selected ? l->ColorHighlight : l->GetBackgroundColour();
        if (std::max({std::abs(bg.Red() - want.Red()), std::abs(bg.Green() - want.Green()),
                      std::abs(bg.Blue() - want.Blue())}) > 2)
          problems += where + "background " + bg.GetAsString(wxC2S_HTML_SYNTAX).utf8_string() + "; ";
        // The text's pixels: those that differ from the background; among the
        // grey ones the darkest and the lightest; and where the text begins
        // and ends.
        int darkest = 999, lightest = -1, count = 0, first = 99999, last = -1;
        for (int y = y0 + 1; y < y0 + lh - 1; ++y)
          for (int x = r.x + 2; x < r.GetRight() - 2; ++x) {
            const int R = screen.GetRed(x, y), G = screen.GetGreen(x, y), B = screen.GetBlue(x, y);
            if (std::max({std::abs(R - bg.Red()), std::abs(G - bg.Green()), std::abs(B - bg.Blue())}) < 40) continue;
            ++count;
            first = std::min(first, x - r.x);
            last = std::max(last, x - r.x);
            if (std::abs(R - G) < 12 && std::abs(G - B) < 12) {
              darkest = std::min(darkest, R);
              lightest = std::max(lightest, R);
            }
          }
        if (count <= 10) {
          problems += where + "no text; ";
          continue;
        }
        // Black on the highlight colour blends into no light grey; white text would.
        if (c.Enabled && (darkest >= 0x40 || (c.Selected && lightest >= 0x60)))
          problems += where + "an enabled item is not black; ";
        if (!c.Enabled && (darkest < 0x80 - 12 || (c.Selected && lightest > 0x80 + 12)))
          problems += where + "a disabled item is not grey; ";
        // A quarter line from the reading side, give or take the first letter's own margin.
        const int margin = rtl ? r.width - 1 - last : first;
        if (margin < lh / 4 || margin > lh / 4 + 3)
          problems += where + "the text starts " + std::to_string(margin) + " pixels from the reading side; ";
      }
      return problems.empty();
    };
    EXPECT_TRUE(VxWaitFor(look, 30000)) << problems;
    VxScreenshotOf(h.Frame, rtl ? "virtual_list_box_lines_rtl.png" : "virtual_list_box_lines.png");
  }
}

TEST(VirtualListBox, DeletionUnderTheOwnersVeto) {
  Host h;
  auto* l = MakeList(h, 5);
  l->Select(1);
  l->Select(3);
  std::vector<std::string> asked;
  l->OnDeleteItem = [&](TComponent*, int AIndex, int32_t AId, const std::string& AStr, bool& ACan) {
    asked.push_back(std::to_string(AIndex) + ":" + std::to_string(AId) + ":" + AStr);
    if (AId == 3) ACan = false;
  };
  int done = 0;
  l->OnDeletionDone = [&](TComponent*) { ++done; };
  l->DeleteSelected();
  EXPECT_EQ(asked, (std::vector<std::string>{"1:1:s1", "3:3:s3"}));
  EXPECT_EQ(Ids(l), (TIntArray{0, 2, 3, 4}));
  EXPECT_EQ(l->GetSelectedCount(), 0u);
  EXPECT_EQ(done, 1);
  l->DeleteSelected();  // nothing selected: no event
  EXPECT_EQ(done, 1);
  // The Delete key is off: nothing.
  l->AllowDelKey = false;
  l->Select(0);
  l->KeyDown(WXK_DELETE, 0);
  EXPECT_EQ(l->Count(), 4);
  // Three items ask for four lines.
  auto* s = MakeList(h, 3);
  EXPECT_EQ(s->PreferredHeight(), 4 * s->LineHeight());
  EXPECT_GE(s->GetBestSize().y, 4 * s->LineHeight());
}

TEST(VirtualListBox, DraggingTheSelection) {
  Host h;
  auto* l = MakeList(h, 6);
  std::vector<TIntArray> proposals;
  int done = 0;
  l->OnRearrangingInit = [&](TComponent*, const TIntArray& AOrder, bool&) { proposals.push_back(AOrder); };
  l->OnRearrangingDone = [&](TComponent*) { ++done; };
  // By default one line at most: a Ctrl-click moves the selection.
  EXPECT_FALSE(l->MultiSelect);
  ClickLine(l, 2);
  ClickLine(l, 4, wxMOD_CONTROL);
  EXPECT_EQ(l->SelectedLines(), (std::vector<bool>{false, false, false, false, true, false}));
  ClickLine(l, 1, wxMOD_SHIFT);
  EXPECT_EQ(l->SelectedLines(), (std::vector<bool>{false, true, false, false, false, false}));
  l->KeyDown('A', ssCtrl);  // no select-all either
  EXPECT_EQ(l->GetSelectedCount(), 1u);
  // Select lines 3 and 4 with the mouse, then drag them onto line 1.
  l->MultiSelect = true;
  ClickLine(l, 3);
  ClickLine(l, 4, wxMOD_CONTROL);
  ASSERT_EQ(l->GetSelectedCount(), 2u);
  const int lh = l->LineHeight();
  wxUIActionSimulator sim;
  const wxPoint from = l->GetScreenPosition() + wxPoint(30, 3 * lh + lh / 2);
  sim.MouseMove(from);
  VxRunPendingEvents(20);
  sim.MouseDown();
  VxRunPendingEvents(20);
  for (int y = 3 * lh + lh / 2; y >= lh + lh / 2; y -= 4) {
    sim.MouseMove(l->GetScreenPosition() + wxPoint(30, y));
    VxRunPendingEvents(10);
  }
  sim.MouseMove(l->GetScreenPosition() + wxPoint(30, lh + lh / 2));
  VxRunPendingEvents(10);
  sim.MouseUp();
  EXPECT_TRUE(VxWaitFor([&] { return done > 0; })) << "the drop did not arrive";
  EXPECT_EQ(Ids(l), (TIntArray{0, 3, 4, 1, 2, 5}));
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0], (TIntArray{0, 3, 4, 1, 2, 5}));
  EXPECT_EQ(done, 1);
  // The selection marks stay on their lines.
  EXPECT_EQ(l->SelectedLines(), (std::vector<bool>{false, false, false, true, true, false}));
  // Below the last line: to the end.
  l->DragDrop(10, 20 * lh);
  EXPECT_EQ(Ids(l), (TIntArray{0, 3, 4, 5, 1, 2}));
  // A veto keeps the order.
  l->OnRearrangingInit = [&](TComponent*, const TIntArray&, bool& ACan) { ACan = false; };
  l->DragDrop(10, lh / 2);
  EXPECT_EQ(Ids(l), (TIntArray{0, 3, 4, 5, 1, 2}));
  EXPECT_EQ(done, 2);
  // Restoring a saved order.
  TIntArray saved{5, 4, 3, 2, 1, 0};
  EXPECT_TRUE(l->SetOrderByIntIds(saved));
  EXPECT_EQ(Ids(l), saved);
  EXPECT_EQ(l->IndexOfIntId(1), 4);
  EXPECT_EQ(l->IndexOfIntId(77), -1);
}

// A drag that ends outside the list, or that Escape ended, drops nothing:
// the order stays, no rearranging is asked for, and the drag is over (the
// next real drag onto line 1 drops as usual). Released beside the
// 700-pixel window, or above it where its title bar is, the selection was
// dropped at the line of the same height; after Escape the release still
// dropped it.
TEST(VirtualListBox, ADragEndingOutsideTheListOrByEscapeDropsNothing) {
  Host h(700, 500);
  h.Frame->Move(0, 120);
  ASSERT_TRUE(VxWaitWindowSettled(h.Frame));
  enum TEnd { BesideTheWindow, AboveTheWindow, EscapeThenOverLine0 };
  for (const TEnd end : {BesideTheWindow, AboveTheWindow, EscapeThenOverLine0}) {
    SCOPED_TRACE(end == BesideTheWindow ? "released at x 900" : end == AboveTheWindow ? "released above the window"
                                                                                       : "Escape, then released over line 0");
    auto* l = MakeList(h, 6);
    l->MultiSelect = true;
    int asked = 0, done = 0;
    l->OnRearrangingInit = [&](TComponent*, const TIntArray&, bool&) { ++asked; };
    l->OnRearrangingDone = [&](TComponent*) { ++done; };
    ClickLine(l, 3);
    ClickLine(l, 4, wxMOD_CONTROL);
    ASSERT_EQ(l->GetSelectedCount(), 2u);
    const int lh = l->LineHeight();
    const wxPoint from = l->GetScreenPosition() + wxPoint(30, 3 * lh + lh / 2);
    ASSERT_TRUE(VxMovePointer(from));
    VxMouseButton(true);
    // Up to line 1, read step by step: the drag has begun.
    for (int y = 3 * lh + lh / 2; y >= lh + lh / 2; y -= lh / 2)
      ASSERT_TRUE(VxMovePointer(l->GetScreenPosition() + wxPoint(30, y), true));
    wxPoint release = l->GetScreenPosition() + wxPoint(30, lh + lh / 2);
    if (end == BesideTheWindow) {
      release.x = 900;
      ASSERT_GT(release.x, h.Frame->GetScreenRect().GetRight());
    } else if (end == AboveTheWindow) {
      release.y = h.Frame->GetScreenPosition().y - 10;
    } else {
      EXPECT_TRUE(VxPressKey(WXK_ESCAPE, wxMOD_NONE, l));
      release = l->GetScreenPosition() + wxPoint(30, lh / 2);
    }
    ASSERT_TRUE(VxMovePointer(release, end != AboveTheWindow));
    VxMouseButton(false);
    VxRunPendingEvents(50);
    EXPECT_EQ(Ids(l), (TIntArray{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(l->HasCapture()) << "the drag did not end";
    // The drag is over: a new one onto line 1 drops there.
    ClickLine(l, 3);
    ClickLine(l, 4, wxMOD_CONTROL);
    ASSERT_TRUE(VxDragMouse(from, l->GetScreenPosition() + wxPoint(30, lh + lh / 2)));
    EXPECT_TRUE(VxWaitFor([&] { return done > 0; })) << "the drop did not arrive";
    EXPECT_EQ(Ids(l), (TIntArray{0, 3, 4, 1, 2, 5}));
    l->Destroy();
    VxRunPendingEvents();
  }
}

TEST(TabbedLabel, RightToLeftClicksHitTheTabUnderTheMouse) {
  Host h;
  h.Frame->SetLayoutDirection(wxLayout_RightToLeft);
  auto* t = new TTabbedLabel(nullptr, h.Panel);
  t->SetLayoutDirection(wxLayout_RightToLeft);
  SetBounds(t, 10, 10, 400, 25);
  t->SetTabs({"One", "Two", "Three"});
  std::vector<int> clicks;
  t->OnTabClick = [&](TComponent*, int ATab) { clicks.push_back(ATab); };
  // The screen places below are read from the label where the toolkit has
  // placed it (some events after it was made on a shown window).
  ASSERT_TRUE(VxWaitControlPlaced(t));
  ASSERT_TRUE(VxWaitClickable(t));
  // The toolkit mirrors the strip: it runs from the right edge, and the
  // window's client coordinates are mirrored the same way.
  const int w = TFontTextMeasurer(t->GetFont()).TextWidth("Two");
  const wxPoint p = t->ClientToScreen(wxPoint(TextX(t, 1) + w / 2, 12));
  EXPECT_GT(p.x, t->ClientToScreen(wxPoint(TextX(t, 2) + 5, 12)).x);  // tab 1 is seen right of tab 2
  ASSERT_TRUE(VxClickAtScreen(t, p));
  EXPECT_EQ(clicks, (std::vector<int>{1}));
}

