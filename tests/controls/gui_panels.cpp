// The splitter panels, the collapsible, check and expandable panels: their
// layout on a real toolkit window at 96 ppi, their states and events.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <set>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "CheckPanel.h"
#include "CollapsiblePanel.h"
#include "CollapsibleSplitterPanel.h"
#include "ExpandablePanel.h"
#include "SplitterPanel.h"
#include "VxLayout.h"
#include "VxMenus.h"

namespace {

struct Host {
  wxFrame* Frame;
  wxPanel* Panel;
  Host(int w = 1100, int h = 700) {
    SetScreenPPIOverride(96);
    Frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0));
    Panel = new wxPanel(Frame);
    Frame->SetClientSize(w, h);
    Frame->Show();
    EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the host window was not shown";
  }
  ~Host() {
    Frame->Destroy();
    VxRunPendingEvents();
    SetScreenPPIOverride(0);
  }
};

// A splitter panel of the given client size at (0, 0) of the host.
template <class T>
T* MakeSplitter(Host& h, int w, int ht) {
  auto* p = new T(nullptr, h.Panel);
  SetBounds(p, 0, 0, w, ht);
  return p;
}

}  // namespace

// ---- splitter panel ---------------------------------------------------------

TEST(SplitterPanel, PerTenThousandRoundsHalvesToEven) {
  Host h;
  auto* p = new TSplitterPanel(nullptr, h.Panel);
  ASSERT_NE(p->Splitter(), nullptr);
  EXPECT_EQ(p->SplitterThickness(), 5);
  EXPECT_EQ(p->GetSize(), wxSize(200, 200));
  EXPECT_EQ(p->SplitterPosition(), 98);  // the position at creation
  SetBounds(p, 0, 0, 1000, 300);
  EXPECT_TRUE(p->SetSplitterPositionPerTenThousand(5000));
  // Round(1000 * 0.5 - 2.5) = Round(497.5) = 498, halves to even.
  EXPECT_EQ(p->GetSide(0)->GetSize().x, 498);
  EXPECT_EQ(p->SplitterPosition(), 498);
  EXPECT_EQ(p->GetSplitterPositionPerTenThousand(), 5005);
  // The splitter stands right after side A, side B fills the rest.
  EXPECT_EQ(p->Splitter()->GetPosition().x, 498);
  EXPECT_EQ(p->GetSide(1)->GetPosition().x, 503);
  EXPECT_EQ(p->GetSide(1)->GetSize().x, 1000 - 503);
  // Out of range: refused, nothing changes.
  for (int bad : {10000, -1, 12000}) {
    EXPECT_FALSE(p->SetSplitterPositionPerTenThousand(bad)) << bad;
    EXPECT_EQ(p->SplitterPosition(), 498);
  }
  EXPECT_EQ(p->GetSide(2), nullptr);
  EXPECT_EQ(p->GetSide(-1), nullptr);
}

// A position given while the panel still has the size it was created with
// (200 x 200) waits for the size the owner gives it; at the provisional size
// it would be clamped and the ratio or size given lost.
TEST(SplitterPanel, PositionGivenBeforeTheFinalSizeWaitsForIt) {
  Host h;
  struct Case {
    TSplitterPanelResizeBehavior B;
    int PerTenThousand;  // given as a ratio, or
    int Pixels;          // as side A's size
    int SideA;           // side A at the final size of 1000
  };
  const Case cases[] = {
      {rbProportional, 9000, -1, 898},  // Round(900 - 2.5), halves to even
      {rbFixedSideB, 9000, -1, 898},
      {rbFixedSideA, -1, 700, 700},
      {rbProportional, -1, 700, 700},
  };
  for (const TSplitterPanelOrientation o : {soHorizontal, soVertical}) {
    const auto along = [o](const wxSize& s) { return o == soHorizontal ? s.x : s.y; };
    for (const Case& c : cases) {
      const std::string what = "orientation " + std::to_string(o) + ", behaviour " + std::to_string(c.B);
      auto* p = new TSplitterPanel(nullptr, h.Panel);
      ASSERT_EQ(p->GetSize(), wxSize(200, 200));
      p->SetSplitterOrientation(o);
      p->SetResizeBehavior(c.B);
      if (c.PerTenThousand >= 0) {
        p->SetSplitterPositionPerTenThousand(c.PerTenThousand);
        EXPECT_EQ(p->GetSplitterPositionPerTenThousand(), c.PerTenThousand) << what;
      } else {
        p->SetSplitterPosition(c.Pixels);
      }
      if (o == soHorizontal)
        SetBounds(p, 0, 0, 1000, 300);
      else
        SetBounds(p, 0, 0, 300, 1000);
      VxRunPendingEvents();
      EXPECT_EQ(along(p->GetSide(0)->GetSize()), c.SideA) << what;
      EXPECT_EQ(p->SplitterPosition(), c.SideA) << what;
      EXPECT_EQ(along(p->GetSide(0)->GetSize()) + 5 + along(p->GetSide(1)->GetSize()), 1000) << what;
      // The position is kept from there on as the behaviour says.
      if (o == soHorizontal)
        SetBounds(p, 0, 0, 1200, 300);
      else
        SetBounds(p, 0, 0, 300, 1200);
      VxRunPendingEvents();
      const int expected = c.B == rbFixedSideA   ? c.SideA
                           : c.B == rbFixedSideB ? 1200 - (1000 - c.SideA - 5) - 5
                                                 : RoundHalfEven(1200 * ((c.SideA + 2.5) / 1000) - 2.5);
      EXPECT_EQ(along(p->GetSide(0)->GetSize()), expected) << what;
      p->Destroy();
      VxRunPendingEvents();
    }
  }
}

TEST(SplitterPanel, MinimumSizesClampThePosition) {
  Host h;
  auto* p = MakeSplitter<TSplitterPanel>(h, 400, 200);
  EXPECT_TRUE(p->SetSplitterPositionRelative(0.01));
  EXPECT_EQ(p->SplitterPosition(), 50);
  EXPECT_TRUE(p->SetSplitterPositionRelative(0.999));
  EXPECT_EQ(p->SplitterPosition(), 350);  // side B keeps its 50
  // Too small for both minimums: stored, not applied, false.
  SetBounds(p, 0, 0, 90, 200);
  VxRunPendingEvents();
  const int before = p->GetSide(0)->GetSize().x;
  EXPECT_FALSE(p->SetSplitterPositionRelative(0.3));
  EXPECT_EQ(p->GetSide(0)->GetSize().x, before);
}

TEST(SplitterPanel, ResizeBehaviours) {
  Host h;
  struct Case {
    TSplitterPanelResizeBehavior B;
    int WidthAfter;
    int SideAAfter;
  };
  // Start: 600 wide, side A 200. Then the panel becomes 900 wide.
  const Case cases[] = {
      {rbProportional, 900, RoundHalfEven(900 * (202.5 / 600) - 2.5)},
      {rbFixedSideA, 900, 200},
      {rbFixedSideB, 900, 900 - (600 - 205) - 5},
      {rbMiddle, 900, RoundHalfEven(450 - 2.5)},
      {rbThirdOne, 900, RoundHalfEven(300 - 2.5)},
      {rbThirdTwo, 900, RoundHalfEven(600 - 2.5)},
  };
  for (const Case& c : cases) {
    auto* p = MakeSplitter<TSplitterPanel>(h, 600, 200);
    p->SetSplitterPosition(200);
    p->SetResizeBehavior(c.B);
    SetBounds(p, 0, 0, c.WidthAfter, 200);
    VxRunPendingEvents();
    EXPECT_EQ(p->GetSide(0)->GetSize().x, c.SideAAfter) << c.B;
    EXPECT_EQ(p->GetSide(0)->GetSize().x + 5 + p->GetSide(1)->GetSize().x, c.WidthAfter) << c.B;
    p->Destroy();
  }
}

TEST(SplitterPanel, DraggingTheSplitterIsKeptOnResize) {
  Host h;
  auto* p = MakeSplitter<TSplitterPanel>(h, 800, 200);
  p->SetSplitterPositionPerTenThousand(5000);
  ASSERT_TRUE(VxWaitClickable(p->Splitter()));
  // A real drag with the mouse: 100 pixels to the left.
  wxUIActionSimulator sim;
  const wxPoint c = p->Splitter()->GetScreenRect().GetPosition() + wxPoint(2, 50);
  sim.MouseMove(c);
  VxRunPendingEvents(30);
  sim.MouseDown();
  VxRunPendingEvents(30);
  for (int dx = -20; dx >= -100; dx -= 20) {
    sim.MouseMove(c + wxPoint(dx, 0));
    VxRunPendingEvents(20);
  }
  const unsigned long releases = VxInputReleasesSeen();
  sim.MouseUp();
  VxWaitFor([&] { return VxInputReleasesSeen() > releases && p->SplitterPosition() == 398 - 100; });
  VxRunPendingEvents();
  const int dragged = p->SplitterPosition();
  EXPECT_EQ(dragged, 398 - 100);
  // Proportional: the dragged ratio survives a resize.
  SetBounds(p, 0, 0, 400, 200);
  VxRunPendingEvents();
  EXPECT_EQ(p->SplitterPosition(), RoundHalfEven(400 * ((dragged + 2.5) / 800) - 2.5));
}

TEST(SplitterPanel, VerticalOrientationAndThirdSide) {
  Host h;
  auto* p = MakeSplitter<TSplitterPanel>(h, 300, 1000);
  p->SetSplitterOrientation(soVertical);
  EXPECT_TRUE(p->SetSplitterPositionPerTenThousand(5000));
  EXPECT_EQ(p->GetSide(0)->GetSize().y, 498);
  EXPECT_EQ(p->GetSide(0)->GetSize().x, 300);
  EXPECT_EQ(p->Splitter()->GetPosition().y, 498);
  EXPECT_EQ(p->GetSide(1)->GetPosition().y, 503);
  // A third side finds no slot: it stays hidden and unplaced.
  auto* third = new TSplitterPanelSide(nullptr, p);
  EXPECT_FALSE(third->IsShown());
  EXPECT_EQ(p->GetSide(0)->GetSize().y, 498);
}

// A side A freed and made again after the splitter exists stands left of
// the splitter, which stays where it was and can be moved. (It was placed
// right of the splitter, which then stood at the left edge.)
TEST(SplitterPanel, SideAMadeAgainStandsLeftOfTheSplitter) {
  Host h;
  for (const TSplitterPanelOrientation o : {soHorizontal, soVertical}) {
    SCOPED_TRACE(o == soHorizontal ? "horizontal" : "vertical");
    auto* p = MakeSplitter<TSplitterPanel>(h, 1000, 1000);
    p->SetSplitterOrientation(o);
    ASSERT_TRUE(p->SetSplitterPositionPerTenThousand(4000));
    const auto along = [o](const wxPoint& APoint) { return o == soHorizontal ? APoint.x : APoint.y; };
    const int splitterAt = along(p->Splitter()->GetPosition());
    delete p->GetSide(0);
    auto* side = new TSplitterPanelSide(nullptr, p);
    ASSERT_EQ(p->GetSide(0), side);
    EXPECT_EQ(along(side->GetPosition()), 0);
    EXPECT_EQ(along(p->Splitter()->GetPosition()), splitterAt);
    EXPECT_LT(along(side->GetPosition()), along(p->Splitter()->GetPosition()));
    EXPECT_GT(along(p->GetSide(1)->GetPosition()), along(p->Splitter()->GetPosition()));
    EXPECT_TRUE(p->SetSplitterPositionPerTenThousand(6000));
    EXPECT_GT(along(p->Splitter()->GetPosition()), splitterAt);
    p->Destroy();
  }
}

// A position given is the position shown, also while the panel keeps its
// creation size of 200 x 200 (it read back 120 while side A stood 98 wide);
// and a hidden side moved onto a panel is laid out when it is shown, side
// A before the splitter, side B after it (it stood at -1 under side B until
// the next resize), in both orientations.
TEST(SplitterPanel, AGivenPositionAndAShownSideAreLaidOutAtOnce) {
  Host h;
  for (const TSplitterPanelOrientation o : {soHorizontal, soVertical}) {
    SCOPED_TRACE(o == soHorizontal ? "horizontal" : "vertical");
    const auto along = [o](const wxRect& r) { return o == soHorizontal ? std::pair(r.x, r.width) : std::pair(r.y, r.height); };
    auto expectLaidOut = [&](TSplitterPanel* p, int ASideA, const std::string& AWhen) {
      SCOPED_TRACE(AWhen);
      const auto [ax, aw] = along(p->GetSide(0)->GetRect());
      const auto [sx, sw] = along(p->Splitter()->GetRect());
      const auto [bx, bw] = along(p->GetSide(1)->GetRect());
      EXPECT_EQ(ax, 0);
      EXPECT_EQ(aw, ASideA);
      EXPECT_EQ(sx, ax + aw) << "the splitter does not follow side A";
      EXPECT_EQ(bx, sx + sw) << "side B does not follow the splitter";
      EXPECT_EQ(bx + bw, o == soHorizontal ? p->GetClientSize().x : p->GetClientSize().y);
      EXPECT_EQ(p->SplitterPosition(), ASideA);
    };
    // At the creation size.
    auto* p = new TSplitterPanel(nullptr, h.Panel);
    p->SetSplitterOrientation(o);
    ASSERT_EQ(p->GetSize(), wxSize(200, 200));
    expectLaidOut(p, 98, "new");
    p->SetSplitterPosition(120);
    VxRunPendingEvents();
    expectLaidOut(p, 120, "position 120 at the creation size");
    // The position still holds at the final size.
    SetBounds(p, 0, 0, 600, 600);
    VxRunPendingEvents();
    expectLaidOut(p, 120, "at the final size");
    // A hidden side moved onto the panel in side A's place, then shown.
    delete p->GetSide(0);
    auto* side = new TSplitterPanelSide(nullptr, h.Panel);
    side->Hide();
    side->Move(300, 300);
    side->Reparent(p);
    ASSERT_EQ(p->GetSide(0), side);
    ASSERT_TRUE(side->IsShown());
    expectLaidOut(p, 120, "a hidden side A moved onto the panel");
    // The same for side B.
    delete p->GetSide(1);
    auto* sideB = new TSplitterPanelSide(nullptr, h.Panel);
    sideB->Hide();
    sideB->Reparent(p);
    ASSERT_EQ(p->GetSide(1), sideB);
    expectLaidOut(p, 120, "a hidden side B moved onto the panel");
    // A side hidden on the panel and shown again.
    side->Hide();
    side->Show();
    expectLaidOut(p, 120, "side A hidden and shown");
    p->Destroy();
    VxRunPendingEvents();
  }
}

// ---- collapsible splitter panel --------------------------------------------------

namespace {

struct Events {
  std::vector<std::string> Fired;
  void Watch(TCollapsibleSplitterPanel* p) {
    p->OnChange = [this](TComponent*) { Fired.push_back("panel"); };
    p->GetSide(0)->OnChange = [this](TComponent*) { Fired.push_back("A"); };
    p->GetSide(1)->OnChange = [this](TComponent*) { Fired.push_back("B"); };
  }
};

// A real click at offset in w (its middle by default); returns once the
// program has read the button's release.
void Click(wxWindow* w, wxPoint offset = wxPoint(-1, -1)) {
  EXPECT_TRUE(VxWaitClickable(w));
  const wxRect r = w->GetScreenRect();
  if (offset.x < 0) offset = wxPoint(r.width / 2, r.height / 2);
  EXPECT_TRUE(VxClickAtScreen(w, r.GetPosition() + offset));
}

}  // namespace

TEST(CollapsibleSplitterPanel, ClosingSideBStacksAndReopeningRestores) {
  Host h;
  auto* p = MakeSplitter<TCollapsibleSplitterPanel>(h, 800, 400);
  ASSERT_EQ(p->GetOpenState(), 1);
  EXPECT_TRUE(p->SetSplitterPositionPerTenThousand(3000));
  const int before = p->GetSplitterPositionPerTenThousand();
  const int sideA = p->SplitterPosition();
  Events ev;
  ev.Watch(p);
  // A real click on side B's top bar.
  Click(p->GetSide(1)->TopBar(), wxPoint(200, 5));
  EXPECT_EQ(p->GetOpenState(), 2);
  EXPECT_EQ(ev.Fired, (std::vector<std::string>{"B", "A", "panel"}));
  EXPECT_EQ(p->SplitterOrientation(), soVertical);
  EXPECT_FALSE(p->Splitter()->IsShown());
  EXPECT_FALSE(p->GetSide(1)->GetContent()->IsShown());
  EXPECT_FALSE(p->GetSide(1)->Marker()->Checked());
  // Side B is its top bar, docked at the bottom; side A fills the rest.
  const wxRect b = p->GetSide(1)->GetRect(), a = p->GetSide(0)->GetRect();
  EXPECT_EQ(b.height, p->GetSide(1)->TopBarHeight());
  EXPECT_EQ(b.y + b.height, 400);
  EXPECT_EQ(b.width, 800);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.height, 400 - b.height);
  // The position from before the collapse is still reported.
  EXPECT_EQ(p->GetSplitterPositionPerTenThousand(), before);
  // Opening again: side by side, splitter back at its place.
  p->GetSide(1)->SetOpen(true);
  EXPECT_EQ(p->GetOpenState(), 1);
  EXPECT_EQ(p->SplitterOrientation(), soHorizontal);
  EXPECT_TRUE(p->Splitter()->IsShown());
  EXPECT_EQ(p->SplitterPosition(), sideA);
  EXPECT_EQ(p->GetSplitterPositionPerTenThousand(), before);
  EXPECT_EQ(p->GetSide(1)->GetPosition().x, sideA + 5);
}

// In the reversed arrangement (side B docked at the far edge, side A
// filling) a position is side A's size: side B takes the rest less the
// splitter and one pixel side by side, the full rest in a stack.
TEST(CollapsibleSplitterPanel, ReversedSidesTakeTheRestOfThePosition) {
  Host h;
  for (const bool stacked : {false, true}) {
    SCOPED_TRACE(stacked ? "stacked" : "side by side");
    auto* p = MakeSplitter<TCollapsibleSplitterPanel>(h, 800, 400);
    if (stacked) p->SetSplitterOrientation(soVertical);
    p->SetAutoSizeSide(cspSideB);
    ASSERT_TRUE(p->SidesReversed());
    const int S = stacked ? 400 : 800;
    p->SetSplitterPosition(S / 2);
    const wxRect b = p->GetSide(1)->GetRect();
    EXPECT_EQ(stacked ? b.height : b.width, S - S / 2 - 5 - (stacked ? 0 : 1));
    p->Destroy();
  }
}

TEST(CollapsibleSplitterPanel, OpenStates) {
  Host h;
  struct Case {
    bool OpenOther;
    TCollapsibleSplitterPanelCollapseBehaviorHorizontal Behaviour;
    int Set;
    int Expected;
    TSplitterPanelOrientation Orientation;
  };
  const Case cases[] = {
      {true, cbhHorizontal, 0, 2, soVertical},  // closing the last open side opens the other
      {true, cbhHorizontal, 1, 1, soHorizontal},
      {true, cbhHorizontal, 2, 2, soVertical},
      {true, cbhHorizontal, 3, 3, soVertical},
      {true, cbhHorizontal, 7, 1, soHorizontal},  // unknown: ignored
      {true, cbhHorizontal, -1, 1, soHorizontal},
      {false, cbhHorizontal, 0, 0, soHorizontal},  // two half-width headers side by side
      {false, cbhHorizontal, 3, 3, soVertical},
      {false, cbhVertical, 0, 0, soVertical},
      {false, cbhVertical, 2, 2, soVertical},
  };
  for (const Case& c : cases) {
    auto* p = MakeSplitter<TCollapsibleSplitterPanel>(h, 600, 300);
    p->OpenSideOnCollapsingOtherSide = c.OpenOther;
    p->CollapseBehaviorHorizontal = c.Behaviour;
    p->SetOpenState(c.Set);
    const std::string what = std::to_string(c.OpenOther) + "/" + std::to_string(c.Behaviour) + "/" +
                             std::to_string(c.Set);
    EXPECT_EQ(p->GetOpenState(), c.Expected) << what;
    EXPECT_EQ(p->SplitterOrientation(), c.Orientation) << what;
    EXPECT_EQ(p->Splitter()->IsShown(), c.Expected == 1) << what;
    for (int i : {0, 1}) EXPECT_EQ(p->GetSide(i)->GetContent()->IsShown(), p->GetSide(i)->Open()) << what;
    // Back to both open, side by side, from every state.
    p->SetOpenState(1);
    EXPECT_EQ(p->GetOpenState(), 1) << what;
    EXPECT_EQ(p->SplitterOrientation(), soHorizontal) << what;
    EXPECT_TRUE(p->Splitter()->IsShown()) << what;
    p->Destroy();
  }
}

TEST(CollapsibleSplitterPanel, BothClosedSideBySideKeepHalfTheWidth) {
  Host h;
  auto* p = MakeSplitter<TCollapsibleSplitterPanel>(h, 600, 300);
  p->OpenSideOnCollapsingOtherSide = false;
  p->SetOpenState(0);
  ASSERT_TRUE(p->BothCollapsedSideBySide());
  EXPECT_EQ(p->GetSide(0)->GetSize().x, 300);
  EXPECT_EQ(p->GetSide(1)->GetPosition().x, 300);
  SetBounds(p, 0, 0, 801, 300);
  VxRunPendingEvents();
  EXPECT_EQ(p->GetSide(0)->GetSize().x, 400);
  // Opening side A: a stack again, side B docked at the bottom.
  p->GetSide(0)->SetOpen(true);
  EXPECT_EQ(p->GetOpenState(), 2);
  EXPECT_EQ(p->SplitterOrientation(), soVertical);
  EXPECT_EQ(p->GetSide(1)->GetSize().y, p->GetSide(1)->TopBarHeight());
}

TEST(CollapsibleSplitterPanel, VetoLeavesEverythingAsItWas) {
  Host h;
  auto* p = MakeSplitter<TCollapsibleSplitterPanel>(h, 600, 300);
  std::vector<std::pair<int, bool>> asked;
  p->OnCanCollapse = [&](TComponent*, int ASide, bool AOpen, bool& ACan) {
    asked.push_back({ASide, AOpen});
    ACan = false;
  };
  Events ev;
  ev.Watch(p);
  // A real click on side A's marker.
  Click(p->GetSide(0)->Marker());
  EXPECT_EQ(asked, (std::vector<std::pair<int, bool>>{{0, false}}));
  EXPECT_EQ(p->GetOpenState(), 1);
  EXPECT_TRUE(p->GetSide(0)->Marker()->Checked());
  EXPECT_TRUE(p->GetSide(0)->GetContent()->IsShown());
  EXPECT_TRUE(ev.Fired.empty());
}

TEST(CollapsibleSplitterPanel, PositionSetWhileClosedIsAppliedOnReopening) {
  Host h;
  auto* p = MakeSplitter<TCollapsibleSplitterPanel>(h, 1000, 300);
  p->SetSplitterPositionPerTenThousand(2000);
  p->SetOpenState(2);
  // As settings restore a closed panel: the state first, then the position.
  p->SetSplitterPositionPerTenThousand(5000);
  EXPECT_EQ(p->GetSplitterPositionPerTenThousand(), 5000);
  p->SetOpenState(1);
  EXPECT_EQ(p->SplitterPosition(), 498);
  EXPECT_EQ(p->GetSplitterPositionPerTenThousand(), 5005);
}

TEST(CollapsibleSplitterPanel, MenuItemsAndLooseSides) {
  Host h;
  auto* p = MakeSplitter<TCollapsibleSplitterPanel>(h, 600, 300);
  TMenuItem item;
  item.Checked = true;
  p->GetSide(0)->SetMenuItem(&item);
  item.Click();
  EXPECT_EQ(p->GetOpenState(), 3);
  EXPECT_FALSE(item.Checked);
  item.Click();
  EXPECT_EQ(p->GetOpenState(), 1);
  EXPECT_TRUE(item.Checked);
  // A side on no collapsible splitter panel keeps its value.
  auto* loose = new TCollapsibleSplitterPanelSide(nullptr, h.Panel);
  loose->SetOpen(false);
  EXPECT_TRUE(loose->Open());
  EXPECT_TRUE(loose->Marker()->Checked());
}

TEST(CollapsibleSplitterPanel, ShrinkSpacingAroundClosedSides) {
  Host h;
  auto* p = MakeSplitter<TCollapsibleSplitterPanel>(h, 600, 300);
  p->CollapseBehaviorCaptionBorderSpacing = cbcbsShrink;
  auto *A = p->GetSide(0), *B = p->GetSide(1);
  for (auto* s : {A, B}) {
    s->SetCaptionBorderSpacingTop(8);
    s->SetCaptionBorderSpacingBottom(6);
  }
  const int openBar = B->TopBarHeight();
  p->SetOpenState(2);  // B closed
  EXPECT_EQ(A->CurrentBottomSpacing(), 6);
  EXPECT_EQ(B->CurrentTopSpacing(), 8);
  EXPECT_EQ(B->CurrentBottomSpacing(), 0);
  EXPECT_EQ(B->TopBarHeight(), openBar - 6);
  p->SetOpenState(3);  // A closed: half its top spacing around the seam
  EXPECT_EQ(A->CurrentBottomSpacing(), 4);
  EXPECT_EQ(B->CurrentTopSpacing(), 4);
  EXPECT_EQ(B->CurrentBottomSpacing(), 6);
}

// ---- collapsible panel ------------------------------------------------------------

TEST(CollapsiblePanel, HeaderClickClosesAndMenuItemFollows) {
  Host h;
  auto* p = new TCollapsiblePanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 300, 200);
  TMenuItem item;
  item.Checked = true;
  p->SetMenuItem(&item);
  int changes = 0;
  p->OnChange = [&](TComponent*) { ++changes; };
  ASSERT_NE(p->GetContent(), nullptr);  // made at once at run time
  // A real click on the caption text, then one on the header's free area.
  Click(p->CaptionLabel());
  EXPECT_FALSE(p->Open());
  EXPECT_FALSE(p->Marker()->Checked());
  EXPECT_FALSE(p->GetContent()->IsShown());
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(item.Checked);
  Click(p->Header(), wxPoint(200, 3));
  EXPECT_TRUE(p->Open());
  EXPECT_TRUE(p->GetContent()->IsShown());
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(item.Checked);
  p->SetOpen(true);  // unchanged: nothing
  EXPECT_EQ(changes, 2);
  item.Click();
  EXPECT_FALSE(p->IsOpen());
  // Only 1 opens.
  for (int v : {2, 0, -1}) {
    p->SetOpenAsInt(1);
    p->SetOpenAsInt(v);
    EXPECT_FALSE(p->IsOpen()) << v;
  }
  p->SetOpenAsInt(1);
  EXPECT_TRUE(p->IsOpen());
}

// A quick second click on the header is a second toggle: a double click on
// the bar, the caption or the marker closes and opens again. The panel's own
// surface reports a press of any button as one click.
TEST(CollapsiblePanel, DoubleClicksToggleTwiceAndEveryButtonClicks) {
  Host h;
  auto* p = new TCollapsiblePanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 300, 200);
  ASSERT_TRUE(VxWaitClickable(p->Header()));
  int changes = 0;
  p->OnChange = [&](TComponent*) { ++changes; };
  const struct {
    const char* Name;
    wxWindow* Target;
    wxPoint At;
  } places[] = {{"bar", p->Header(), wxPoint(200, 3)},
                {"caption", p->CaptionLabel(), wxPoint(3, 3)},
                {"marker", p->Marker(), wxPoint(3, 3)}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.Name);
    changes = 0;
    ASSERT_TRUE(VxDoubleClickAt(place.Target, place.At));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(p->Open());
  }
  // The panel's own surface below the closed header.
  p->SetOpen(false);
  int clicks = 0;
  p->OnClick = [&](TComponent*) { ++clicks; };
  const wxPoint below(150, p->Header()->GetSize().y + 40);
  ASSERT_TRUE(VxClickAt(p, below));
  EXPECT_EQ(clicks, 1);  // one click for one press and release
  ASSERT_TRUE(VxClickAt(p, below, wxMOD_NONE, wxMOUSE_BTN_RIGHT));
  ASSERT_TRUE(VxClickAt(p, below, wxMOD_NONE, wxMOUSE_BTN_MIDDLE));
  EXPECT_EQ(clicks, 3);
  EXPECT_FALSE(p->Open());
  // A host whose click handler toggles the panel: one left click opens it
  // and leaves it open (a second click on the release would close it again).
  p->OnClick = [&](TComponent*) { p->SetOpen(!p->Open()); };
  changes = 0;
  ASSERT_TRUE(VxClickAt(p, below));
  VxRunPendingEvents(50);
  EXPECT_TRUE(p->Open());
  EXPECT_EQ(changes, 1);
}

TEST(CollapsiblePanel, ShrinkTakesTheBottomSpacingWhileClosed) {
  Host h;
  auto* p = new TCollapsiblePanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 300, 200);
  p->SetCollapseBehaviorCaptionBorderSpacing(cbcbsShrink);
  p->SetCaptionBorderSpacingBottom(6);
  const int open = p->Header()->GetSize().y;
  EXPECT_EQ(p->CurrentBottomSpacing(), 6);
  p->SetOpen(false);
  EXPECT_EQ(p->CurrentBottomSpacing(), 0);
  EXPECT_EQ(p->Header()->GetSize().y, open - 6);
  p->SetOpen(true);
  EXPECT_EQ(p->Header()->GetSize().y, open);
  // Without shrinking the spacing stays.
  p->SetCollapseBehaviorCaptionBorderSpacing(cbcbsNoChange);
  p->SetOpen(false);
  EXPECT_EQ(p->CurrentBottomSpacing(), 6);
}

// ---- check panel --------------------------------------------------------------------

TEST(CheckPanel, CheckBoxOpensMarkerAndHeaderOnlyToggle) {
  Host h;
  auto* p = new TCheckPanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 300, 200);
  int changes = 0;
  p->OnChange = [&](TComponent*) { ++changes; };
  p->SetOpen(false);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(p->GetContent()->IsShown());
  changes = 0;
  // A real click on the check box of the closed panel: opens, twice.
  Click(p->CheckBox(), wxPoint(8, p->CheckBox()->GetSize().y / 2));
  EXPECT_TRUE(p->Checked());
  EXPECT_TRUE(p->Open());
  EXPECT_TRUE(p->Marker()->Checked());
  EXPECT_TRUE(p->GetContent()->IsShown());
  EXPECT_EQ(changes, 2);
  // The marker toggles Open only.
  changes = 0;
  Click(p->Marker());
  EXPECT_FALSE(p->Open());
  EXPECT_TRUE(p->Checked());
  EXPECT_EQ(changes, 1);
  // Unchecking an already closed panel changes Checked only: once.
  changes = 0;
  p->SetChecked(false);
  EXPECT_FALSE(p->Open());
  EXPECT_EQ(changes, 1);
  // Checking in code opens, as a click does.
  p->SetChecked(true);
  EXPECT_TRUE(p->Open());
  EXPECT_TRUE(p->CheckBox()->Checked());
}

// ---- expandable panel -------------------------------------------------------------

TEST(ExpandablePanel, HitTests) {
  struct Case {
    bool Plus;
    int Area, X, Y;
    bool OnPlus, InStrip;
  };
  // A panel of 150 x 150.
  const Case cases[] = {
      {true, 10, 145, 145, true, true},  {true, 10, 138, 145, false, true}, {false, 10, 145, 145, false, true},
      {true, 10, 10, 139, false, false}, {true, 0, 10, 149, false, false},  {true, 10, 139, 139, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandablePanelOnPlus(c.Plus, 150, 150, c.X, c.Y), c.OnPlus) << c.X << "," << c.Y;
    EXPECT_EQ(ExpandablePanelInStrip(c.Area, 150, c.Y), c.InStrip) << c.X << "," << c.Y;
  }
}

// The plus button, pixel by pixel: its box and the two-pixel plus, each line
// solid from its start up to its end point, which stays unpainted (the plus
// from H - 8 to H - 3 and W - 8 to W - 3); nothing else is touched. (The
// lines were smoothed, with a grey pixel too many at both ends.)
TEST(ExpandablePanel, PlusButtonIsDrawnPixelExact) {
  const int W = 40, H = 30;
  wxBitmap bmp(W, H, 24);
  {
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DrawExpandablePanelPlus(dc, W, H);
  }
  const wxImage img = bmp.ConvertToImage();
  std::set<std::pair<int, int>> painted;
  const int lines[][4] = {{W - 10, H - 10, W - 1, H - 10}, {W - 10, H - 10, W - 10, H - 1},
                          {W - 10, H - 1, W, H - 1},       {W - 1, H - 10, W - 1, H - 1},
                          {W - 6, H - 8, W - 6, H - 2},    {W - 5, H - 8, W - 5, H - 2},
                          {W - 8, H - 6, W - 2, H - 6},    {W - 8, H - 5, W - 2, H - 5}};
  for (const auto& l : lines)
    for (int x = l[0], y = l[1]; x != l[2] || y != l[3]; x += (l[2] > x), y += (l[3] > y)) painted.insert({x, y});
  EXPECT_TRUE(painted.count({W - 6, H - 3}) && !painted.count({W - 6, H - 2}));
  int wrong = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int want = painted.count({x, y}) ? 0x70 : 0xff;
      const bool ok = img.GetRed(x, y) == want && img.GetGreen(x, y) == want && img.GetBlue(x, y) == want;
      if (!ok && ++wrong <= 10)
        ADD_FAILURE() << "pixel (W" << x - W << ", H" << y - H << ") is " << int(img.GetRed(x, y)) << ", not " << want;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(ExpandablePanel, DraggingTheBottomStrip) {
  Host h;
  auto* p = new TExpandablePanel(nullptr, h.Panel);
  SetBounds(p, 10, 10, 200, 150);
  SetConstraints(p, {0, 100, 0, 0});
  ASSERT_TRUE(VxWaitClickable(p));
  // A real drag: 30 pixels down, then back up past the minimum.
  wxUIActionSimulator sim;
  const wxPoint start = p->GetScreenPosition() + wxPoint(50, 145);
  sim.MouseMove(start);
  VxWaitFor([&] { return p->CurrentCursor() == wxCURSOR_SIZENS; });
  EXPECT_EQ(p->CurrentCursor(), wxCURSOR_SIZENS);
  sim.MouseDown();
  EXPECT_TRUE(VxWaitFor([&] { return p->Dragging(); })) << "the press started no drag";
  // Small steps, as a hand moves: the edge follows before the mouse leaves.
  for (int dy = 2; dy <= 30; dy += 2) {
    sim.MouseMove(start + wxPoint(0, dy));
    VxRunPendingEvents(10);
  }
  VxWaitFor([&] { return p->GetSize().y == 180; });
  EXPECT_EQ(p->GetSize().y, 180);
  for (int dy = 28; dy >= -80; dy -= 4) {
    sim.MouseMove(start + wxPoint(0, dy));
    VxRunPendingEvents(5);
  }
  // The last move lies 80 pixels above the start: the edge stops at the
  // constraint.
  VxWaitFor([&] { return p->GetSize().y == 100; });
  EXPECT_EQ(p->GetSize().y, 100);  // the constraint holds
  const unsigned long releases = VxInputReleasesSeen();
  sim.MouseUp();
  VxWaitFor([&] { return VxInputReleasesSeen() > releases && !p->Dragging(); });
  EXPECT_FALSE(p->Dragging());

  // Leaving ends the drag; coming back does not resume it.
  p->MouseDown(mbLeft, 50, p->GetSize().y - 2);
  EXPECT_TRUE(p->Dragging());
  p->MouseLeave();
  EXPECT_FALSE(p->Dragging());
  const int hgt = p->GetSize().y;
  p->MouseMove(50, hgt + 40);
  EXPECT_EQ(p->GetSize().y, hgt);
  // No strip: no drag, no resize cursor.
  p->ResizeAreaBottom = 0;
  p->MouseMove(50, hgt - 1);
  EXPECT_EQ(p->CurrentCursor(), wxCURSOR_ARROW);
  p->MouseDown(mbLeft, 50, hgt - 1);
  EXPECT_FALSE(p->Dragging());
  // The plus button wins over the strip.
  p->ResizeAreaBottom = 10;
  int plus = 0;
  p->OnButtonPlusClick = [&](TComponent*) { ++plus; };
  p->SetShowButtonPlus(true);
  p->MouseDown(mbLeft, p->GetSize().x - 3, hgt - 3);
  EXPECT_EQ(plus, 1);
  EXPECT_FALSE(p->Dragging());
  p->MouseMove(p->GetSize().x - 3, hgt - 3);
  EXPECT_EQ(p->CurrentCursor(), wxCURSOR_HAND);
  p->SetShowButtonPlus(false);
  p->MouseDown(mbLeft, p->GetSize().x - 3, hgt - 3);
  EXPECT_TRUE(p->Dragging());
  EXPECT_EQ(plus, 1);
  p->MouseUp();
  // Real presses on the plus button: right and middle press it too, and a
  // double click presses it twice.
  p->SetShowButtonPlus(true);
  VxRunPendingEvents();
  const wxPoint corner(p->GetClientSize().x - 4, p->GetClientSize().y - 4);
  ASSERT_TRUE(VxClickAt(p, corner, wxMOD_NONE, wxMOUSE_BTN_RIGHT));
  EXPECT_EQ(plus, 2);
  ASSERT_TRUE(VxClickAt(p, corner, wxMOD_NONE, wxMOUSE_BTN_MIDDLE));
  EXPECT_EQ(plus, 3);
  ASSERT_TRUE(VxDoubleClickAt(p, corner));
  EXPECT_EQ(plus, 5);
  EXPECT_FALSE(p->Dragging());
}
