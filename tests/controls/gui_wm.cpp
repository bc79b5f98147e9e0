// Controls driven with real input beside a window manager (openbox), as on
// a desktop: the memo zoomed with Ctrl + the mouse wheel, menu items linked
// to collapsible panels chosen from a menu bar after one of the two was
// freed, and the font selection dialog at rest and with its options shown.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxMenuDriver.h"
#include "../platform/VxWindowManager.h"
#include "AdvancedMemo.h"
#include "CollapsiblePanel.h"
#include "CollapsibleSplitterPanel.h"
#include "FontListBox.h"
#include "QNKFontSelectDialogSpr.h"
#include "SprResGlobal.h"
#include "VxStdCtrls.h"
#include "VxLayout.h"
#include "VxMenus.h"
#include "VxServices.h"

namespace {

struct Host {
  wxFrame* Frame;
  wxPanel* Panel;
  explicit Host(wxSize AClient = wxSize(500, 400)) {
    Frame = new wxFrame(nullptr, wxID_ANY, "host");
    Panel = new wxPanel(Frame);
    Frame->SetClientSize(AClient);
    Frame->Show();
    Frame->Raise();
    EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the host window was not shown";
  }
  ~Host() { Frame->Destroy(); }
};

// What the user sees of a memo: its text, the selection, the caret and the
// first visible line.
struct MemoView {
  std::string Text;
  long SelFrom = -1, SelTo = -1, Caret = -1;
  int FirstLine = -1;
  bool operator==(const MemoView&) const = default;
};

MemoView ViewOf(TAdvancedMemo* AMemo) {
  MemoView v;
  v.Text = AMemo->Text();
  AMemo->GetSelection(&v.SelFrom, &v.SelTo);
  v.Caret = AMemo->GetInsertionPoint();
  v.FirstLine = AMemo->GetFirstVisibleLine();
  return v;
}

template <class T>
T* Named(wxWindow* AForm, const std::string& AName) {
  TComponent* f = ComponentOf(AForm);
  T* c = f ? dynamic_cast<T*>(f->FindComponent(AName)) : nullptr;
  EXPECT_NE(c, nullptr) << AName;
  return c;
}

// Works the font dialog inside its modal loop: AWork runs once the form is
// on the screen; the loop ends when the work is done, whatever it did.
class FontDialogDriver {
 public:
  explicit FontDialogDriver(std::function<void(wxDialog*)> AWork) {
    FPrevious = TFontSelectDialog::SetShowHook([AWork](TFontSelectDialog&, wxDialog* F) {
      F->CallAfter([AWork, F] {
        // The form on the screen where the window manager put it: framed by
        // the manager and the frame inside the screen. (Shown alone is not
        // enough on a busy machine: the manager had not placed the form yet,
        // its buttons reported places off the screen and a click failed.)
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const bool placed = VxWaitFor(
            [F, screen] {
              const unsigned long window = F->IsShownOnScreen() ? VxXWindowOf(F->GetHandle()) : 0;
              const unsigned long frame = VxXFrameOf(window);
              int x = 0, y = 0, w = 0, h = 0;
              return window && frame != window && VxXShown(F) && VxXWindowRect(frame, x, y, w, h) &&
                     screen.Contains(wxRect(x, y, w, h));
            },
            30000);
        EXPECT_TRUE(placed) << "the font dialog did not come on the screen";
        VxRunPendingEvents();
        AWork(F);
        if (F->IsModal()) F->EndModal(wxID_CANCEL);
      });
    });
  }
  ~FontDialogDriver() { TFontSelectDialog::SetShowHook(std::move(FPrevious)); }

 private:
  TFontSelectDialog::THook FPrevious;
};

std::ostream& operator<<(std::ostream& AOut, const MemoView& AView) {
  return AOut << "{" << AView.Text.size() << " bytes, selection " << AView.SelFrom << "-" << AView.SelTo << ", caret "
              << AView.Caret << ", first line " << AView.FirstLine << "}";
}

}  // namespace

// Ctrl + the wheel over a memo with lines selected in the middle of a long
// text changes only the font size: the text, the selection, the caret and
// the first visible line stay, and no change of the text is reported.
// (The toolkit's memo takes a new font by setting its text again: the
// selection was gone, the caret and the view at the end, and OnChange fired.)
TEST(MemoZoom, CtrlWheelKeepsTextSelectionCaretAndFirstLine) {
  Host h;
  auto* memo = new TAdvancedMemo(nullptr, h.Panel, false);
  memo->SetSize(10, 10, 400, 300);
  std::string text;
  for (int i = 0; i < 300; ++i) text += "syllable " + std::to_string(i) + "\n";
  memo->SetText(text);
  ASSERT_TRUE(VxWaitClickable(memo));
  int changes = 0;
  std::vector<int> zooms;
  memo->OnChange = [&](TComponent*) { ++changes; };
  memo->OnZoom = [&](TComponent*, int ASize) { zooms.push_back(ASize); };
  ASSERT_TRUE(VxFocus(memo));
  // Lines 120 to 122 selected, the caret at their end, the view scrolled
  // down to them (far from both ends of the text).
  const long from = memo->XYToPosition(0, 120), to = memo->XYToPosition(0, 123);
  memo->SetSelection(from, to);
  memo->ShowPosition(to);
  ASSERT_TRUE(VxWaitFor([memo] { return memo->GetFirstVisibleLine() > 80; }, 30000))
      << memo->GetFirstVisibleLine();
  VxRunPendingEvents(300);
  const MemoView before = ViewOf(memo);
  ASSERT_EQ(before.SelFrom, from);
  ASSERT_EQ(before.SelTo, to);
  const int size0 = FontPointSize(memo->GetFont());

  const wxPoint at(memo->GetClientSize().x / 2, memo->GetClientSize().y / 2);
  ASSERT_TRUE(VxWheelAt(memo, at, true, wxMOD_CONTROL));
  ASSERT_TRUE(VxWaitFor([&] { return zooms.size() == 1; }, 30000)) << "the wheel did not reach the memo";
  EXPECT_EQ(zooms[0], size0 + 1);
  EXPECT_EQ(memo->FontSize(), size0 + 1);
  VxRunPendingEvents(300);  // the view lays the text out in the new size
  EXPECT_EQ(ViewOf(memo), before);

  ASSERT_TRUE(VxWheelAt(memo, at, false, wxMOD_CONTROL));
  ASSERT_TRUE(VxWheelAt(memo, at, false, wxMOD_CONTROL));
  ASSERT_TRUE(VxWaitFor([&] { return zooms.size() == 3; }, 30000));
  EXPECT_EQ(zooms, (std::vector<int>{size0 + 1, size0, size0 - 1}));
  VxRunPendingEvents(300);
  EXPECT_EQ(ViewOf(memo), before);
  EXPECT_EQ(changes, 0);

  // The wheel without Ctrl still scrolls, and typing still reports a change.
  ASSERT_TRUE(VxWheelAt(memo, at, false));
  EXPECT_TRUE(VxWaitFor([&] { return memo->GetFirstVisibleLine() > before.FirstLine; }, 30000));
  EXPECT_EQ(zooms.size(), 3u);
  ASSERT_TRUE(VxPressKey('x', wxMOD_NONE, memo));
  EXPECT_TRUE(VxWaitFor([&] { return changes == 1; }, 30000));
  memo->Destroy();
}

// A menu item linked to a collapsible panel (or to a side of a collapsible
// splitter panel) toggles it only while both exist. Freeing the panel or
// unlinking the item takes the panel's handler back from the item (a
// handler the item's owner set since stays), and a freed item is forgotten
// by the panel. The items are chosen from the frame's menu bar with real
// keys. (The item used to keep the handler: choosing it after the panel was
// freed, or opening the panel after the item was freed, used freed memory.)
TEST(LinkedMenuItems, OutliveNeitherPanelNorSide) {
  Host h(wxSize(600, 400));
  auto* bar = new TMainMenu(nullptr);
  auto* view = new TMenuItem(bar);
  view->Caption = "View";
  bar->Add(view);
  auto item = [&](const char* ACaption) {
    auto* i = new TMenuItem(bar);
    i->Caption = ACaption;
    view->Add(i);
    return i;
  };
  TMenuItem* section = item("Section");
  TMenuItem* side = item("Side");
  TMenuItem* other = item("Other");
  bar->Apply(h.Frame);
  VxRunPendingEvents();
  ASSERT_TRUE(VxFocus(h.Panel));

  // Linked: the item toggles the panel and follows its state.
  auto* p = new TCollapsiblePanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 250, 150);
  p->SetMenuItem(section);
  section->Checked = true;
  ASSERT_TRUE(VxChooseMenuBarItem(h.Frame, bar, section));
  EXPECT_FALSE(p->Open());
  EXPECT_FALSE(section->Checked);

  // The panel freed: the item runs nothing of it.
  delete p;
  EXPECT_FALSE(section->OnClick);
  ASSERT_TRUE(VxFocus(h.Panel));
  ASSERT_TRUE(VxChooseMenuBarItem(h.Frame, bar, section));

  // Unlinked, or another item linked: the old item no longer toggles.
  p = new TCollapsiblePanel(nullptr, h.Panel);
  p->SetMenuItem(section);
  p->SetMenuItem(nullptr);
  EXPECT_FALSE(section->OnClick);
  p->SetMenuItem(section);
  p->SetMenuItem(other);
  EXPECT_FALSE(section->OnClick);
  ASSERT_TRUE(VxFocus(h.Panel));
  ASSERT_TRUE(VxChooseMenuBarItem(h.Frame, bar, section));
  EXPECT_TRUE(p->Open());
  ASSERT_TRUE(VxChooseMenuBarItem(h.Frame, bar, other));
  EXPECT_FALSE(p->Open());

  // A handler the owner gave the item after linking it stays when the panel goes.
  int ownClicks = 0;
  other->OnClick = [&](TComponent*) { ++ownClicks; };
  delete p;
  ASSERT_TRUE(VxFocus(h.Panel));
  ASSERT_TRUE(VxChooseMenuBarItem(h.Frame, bar, other));
  EXPECT_EQ(ownClicks, 1);

  // The item freed first: the panel forgets it and opens and closes as before.
  p = new TCollapsiblePanel(nullptr, h.Panel);
  p->SetMenuItem(section);
  view->Remove(section);
  delete section;
  bar->Rebuild();
  EXPECT_EQ(p->MenuItem(), nullptr);
  p->SetOpen(false);
  p->SetOpen(true);
  EXPECT_TRUE(p->Open());
  delete p;

  // The same for a side of a collapsible splitter panel.
  auto* sp = new TCollapsibleSplitterPanel(nullptr, h.Panel);
  SetBounds(sp, 10, 10, 400, 300);
  sp->GetSide(0)->SetMenuItem(side);
  ASSERT_TRUE(VxFocus(h.Panel));
  ASSERT_TRUE(VxChooseMenuBarItem(h.Frame, bar, side));
  EXPECT_EQ(sp->GetOpenState(), 3);
  delete sp;
  EXPECT_FALSE(side->OnClick);
  ASSERT_TRUE(VxFocus(h.Panel));
  ASSERT_TRUE(VxChooseMenuBarItem(h.Frame, bar, side));
  sp = new TCollapsibleSplitterPanel(nullptr, h.Panel);
  SetBounds(sp, 10, 10, 400, 300);
  sp->GetSide(1)->SetMenuItem(side);
  view->Remove(side);
  delete side;
  bar->Rebuild();
  EXPECT_EQ(sp->GetSide(1)->MenuItem(), nullptr);
  sp->SetOpenState(2);
  sp->SetOpenState(1);
  EXPECT_EQ(sp->GetOpenState(), 1);
  delete sp;
  delete bar;
}

// A window forgets its popup menu when the menu is freed: a real right
// click then opens nothing. (The window kept the freed menu and the right
// click used freed memory.)
TEST(LinkedMenuItems, AFreedPopupMenuIsForgotten) {
  Host h(wxSize(400, 300));
  auto* memo = new TAdvancedMemo(nullptr, h.Panel);
  memo->SetSize(10, 10, 300, 200);
  auto* menu = new TMenuItem(nullptr);
  auto* item = new TMenuItem(menu);
  item->Caption = "Do it";
  menu->Add(item);
  int clicks = 0;
  item->OnClick = [&](TComponent*) { ++clicks; };
  SetPopupMenu(memo, menu);
  ASSERT_TRUE(VxChoosePopupItem(memo, menu, item));
  EXPECT_EQ(clicks, 1);
  delete menu;
  EXPECT_EQ(GetPopupMenu(memo), nullptr);
  ASSERT_TRUE(VxRightClickOn(memo));
  VxRunPendingEvents(300);
  VxPressKey(WXK_ESCAPE);  // closes the text box's own menu, if it showed one
  VxRunPendingEvents(100);
  memo->Destroy();
}

// The font dialog at rest paints nothing and asks the list for nothing:
// the list sets its scroll bar only when the bar changes. (Every paint set
// it again, which on this toolkit brought two more paints: about 60 paints
// a second, each asking OnData for every visible row, about 15 % of a core
// while the dialog stood open.)
TEST(FontDialog, IdleListNeitherPaintsNorAsks) {
  SprSetLanguage(0);
  TFontSelectDialogSpr d(true);
  int paints = -1, asked = -1;
  FontDialogDriver drive([&](wxDialog* F) {
    auto* list = Named<TFontListBox>(F, "lb_fonts");
    ASSERT_TRUE(list);
    ASSERT_GT(list->Count(), 20);  // more rows than fit: the scroll bar is in use
    int p = 0, a = 0;
    list->Bind(wxEVT_PAINT, [&p](wxPaintEvent& e) {
      ++p;
      e.Skip();
    });
    auto data = list->OnData;
    list->OnData = [&a, data](TComponent* S, std::string& N, std::string& T, std::string& U, TFontStyles& St, int I) {
      ++a;
      data(S, N, T, U, St, I);
    };
    // Shown and drawn.
    ASSERT_TRUE(VxWaitFor([&] { return list->Rows()[0].RowHeight > 0; }, 30000));
    VxRunPendingEvents(500);
    p = 0;
    a = 0;
    VxRunPendingEvents(1500);  // nothing happens: a short wait
    paints = p;
    asked = a;
    // A change still paints.
    list->Refresh();
    EXPECT_TRUE(VxWaitFor([&] { return p > 0; }, 30000));
    VxClickOn(Named<wxWindow>(F, "bt_cancel"));
  });
  d.Execute();
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(asked, 0);
}

// A real click on Advanced shows the options whole in every language: the
// panel is as wide as its widest control (at least 200 pixels) and as high
// as its controls, and the form grows to hold it; every caption has the
// width it needs. (The panel stayed 200 pixels wide and as high as the
// form made it: "Average" and "Thick" lay below its edge, and the Russian
// "Fixed Width" was cut.) With VX_SCREENSHOT_DIR set, a picture of each
// language's dialog is written there.
TEST(FontDialog, AdvancedShowsEveryOptionWholeInEveryLanguage) {
  TFontSelectDialogSpr d(true);
  for (int language = 0; language < SprLanguageCount; ++language) {
    SCOPED_TRACE("language " + std::to_string(language));
    SprSetLanguage(language);
    d.SetLanguage();
    FontDialogDriver drive([&](wxDialog* F) {
      auto* options = Named<wxWindow>(F, "pa_options");
      auto* client = Named<wxWindow>(F, "pa_client");
      auto* list = Named<wxWindow>(F, "pa_list");
      ASSERT_TRUE(options && client && list);
      const wxSize before = F->GetSize();
      ASSERT_TRUE(VxClickOn(Named<wxWindow>(F, "bt_advanced")));
      ASSERT_TRUE(VxWaitFor([&] { return options->IsShownOnScreen(); }, 30000));
      // The window manager gives the form its new size a little later.
      VxWaitFor(
          [&] {
            return F->GetSize() != before && client->GetSize().y >= options->GetSize().y &&
                   options->GetSize().x >= ScaleDesign(200) && F->GetSize().x >= before.x + options->GetSize().x &&
                   F->GetSize().y >= before.y && list->GetSize().x > ScaleDesign(100) &&
                   wxRect(wxPoint(0, 0), client->GetClientSize()).Contains(options->GetRect());
          },
          30000);
      EXPECT_GE(options->GetSize().x, ScaleDesign(200));
      EXPECT_GE(F->GetSize().x, before.x + options->GetSize().x);
      EXPECT_GE(F->GetSize().y, before.y);
      EXPECT_GT(list->GetSize().x, ScaleDesign(100));
      const wxRect shown(wxPoint(0, 0), client->GetClientSize());
      EXPECT_TRUE(shown.Contains(options->GetRect())) << "options " << options->GetRect().y << "+"
                                                       << options->GetRect().height << " in " << shown.height;
      const wxRect inside(wxPoint(0, 0), options->GetClientSize());
      for (wxWindow* c : options->GetChildren()) {
        const std::string what = WxToStr(c->GetName()) + " '" + WxToStr(c->GetLabel()) + "'";
        EXPECT_TRUE(inside.Contains(c->GetRect()))
            << what << " at " << c->GetRect().x << "," << c->GetRect().y << " " << c->GetRect().width << "x"
            << c->GetRect().height << " outside " << inside.width << "x" << inside.height;
        if (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TLabel*>(c)) {
          EXPECT_GE(c->GetSize().x, c->GetBestSize().x) << what << " is cut";
        }
      }
      VxScreenshotOf(F, "font_dialog_advanced_" + std::to_string(language) + ".png");
      VxClickOn(Named<wxWindow>(F, "bt_cancel"));
    });
    EXPECT_FALSE(d.Execute());
  }
  SprSetLanguage(0);
}
