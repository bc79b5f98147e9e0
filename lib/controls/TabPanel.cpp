/*
 * Keeps a tab strip and a row of pages in step and shows one page at a time. A page enters through
 * RegisterPage, whether it is constructed on the panel or moved onto it later, and its position in
 * FPages matches its tab in the strip. A click on the strip runs SetTabIndex, which swaps the
 * visible page, tells the strip and then fires OnTabChange. Panels and pages point at each other
 * through FPages and FHeldBy, and each destructor takes its own object out of the other side's
 * list.
 */
#include "TabPanel.h"

#include <algorithm>

#include "VxApplication.h"
#include "VxLayout.h"

TTabPanel::TTabPanel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(300), ScaleDesign(150)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL) {
  FStrip = new TTabbedLabel(this, this);
  FStrip->OnTabClick = [this](TComponent*, int ATab) { SetTabIndex(ATab); };
  ::SetAlign(FStrip, alTop);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
}

// Pages may be freed after the panel. Each one forgets the panel here, so that its own destructor
// does not follow a pointer to it.
TTabPanel::~TTabPanel() {
  FDestroying = true;
  for (TTabPanelTab* p : FPages) {
    if (p->FPanel == this) p->FPanel = nullptr;
    std::erase(p->FHeldBy, this);
  }
  FPages.clear();
}

TTabPanelTab* TTabPanel::AddTab(const std::string& ACaption) {
  const std::string caption = ACaption.empty() ? "Tab" + std::to_string(TabCount() + 1) : ACaption;
  // The page's constructor registers it with the panel, so nothing is added to FPages here.
  auto* page = new TTabPanelTab(Owner(), this, caption);
  Refresh();
  return page;
}

void TTabPanel::RegisterPage(TTabPanelTab* APage) {
  APage->Hide();
  APage->FPanel = this;
  // A page that left and comes back is still in FHeldBy, which names a panel once, while FPages
  // gets a further entry.
  if (std::find(APage->FHeldBy.begin(), APage->FHeldBy.end(), this) == APage->FHeldBy.end())
    APage->FHeldBy.push_back(this);
  FPages.push_back(APage);
  FStrip->SetTabCaption(TabCount() - 1, APage->Caption());
  if (FTabIndex == -1) SetTabIndex(TabCount() - 1);
}

TTabPanelTab* TTabPanel::GetTab(int AIndex) const {
  if (AIndex < 0 || AIndex >= TabCount()) return nullptr;
  return FPages[AIndex];
}

// FTabIndex is set before the strip and OnTabChange hear of the change, so a handler that reads
// TabIndex() gets the new value. For -1 the shown page is hidden and the method ends there,
// without OnTabChange.
void TTabPanel::SetTabIndex(int AValue) {
  if (AValue == FTabIndex || AValue < -1 || AValue >= TabCount()) return;
  if (TTabPanelTab* old = GetTab(FTabIndex)) old->Hide();
  FTabIndex = AValue;
  if (AValue == -1) return;
  TTabPanelTab* page = FPages[AValue];
  ::SetAlign(page, alClient);
  page->Show();
  Realign(this);
  FStrip->SetTabIndex(AValue);
  FireEvent(OnTabChange, this, AValue);
}

void TTabPanel::ShowControl(wxWindow* AControl) {
  for (int i = 0; i < TabCount(); ++i)
    if (FPages[i] == AControl) {
      if (i != FTabIndex) SetTabIndex(i);
      return;
    }
}

void TTabPanel::SetCaption(const std::string& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  FStrip->SetCaption(AValue);
  Refresh();
}

void TTabPanel::SetTabsPosition(TTabPosition AValue) {
  if (AValue == FTabsPosition) return;
  FTabsPosition = AValue;
  if (AValue == tpTop) ::SetAlign(FStrip, alTop);
  if (AValue == tpBottom) ::SetAlign(FStrip, alBottom);
  Refresh();
}

void TTabPanel::SetTabsAlignment(wxAlignment AValue) { FStrip->SetTabAlignment(AValue); }
void TTabPanel::SetTabsBorderColor(const wxColour& AValue) { FStrip->SetTabBorderColor(AValue); }
void TTabPanel::SetTabsDrawBorders(bool AValue) { FStrip->SetDrawTabBorders(AValue); }
void TTabPanel::SetTabsDrawRects(bool AValue) { FStrip->SetDrawTabRects(AValue); }
void TTabPanel::SetTabsSpacing(int AValue) { FStrip->SetTabSpacing(AValue); }
void TTabPanel::SetTabsSpacingSidewards(bool AValue) { FStrip->SetTabSpacingSidewards(AValue); }
void TTabPanel::SetTabsStartPosition(int AValue) { FStrip->SetTabStartPosition(AValue); }

// ---- TTabPanelTab -----------------------------------------------------------------

TTabPanelTab::TTabPanelTab(TComponent* AOwner, wxWindow* AParent, const std::string& ACaption)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxBORDER_NONE | wxTAB_TRAVERSAL),
      FCaption(ACaption) {
  Hide();
  ::SetAlign(this, alClient);
  if (auto* p = dynamic_cast<TTabPanel*>(AParent)) p->RegisterPage(this);
}

TTabPanelTab::~TTabPanelTab() {
  // A page freed by its owner leaves the pages and strips of its panels:
  // kept there, the panel would show, hide or hand out a freed page.
  const std::vector<TTabPanel*> panels = FHeldBy;
  for (TTabPanel* panel : panels) {
    if (panel->FDestroying) continue;
    auto& v = panel->FPages;
    // The page may be listed more than once after leaving and returning, so the search repeats
    // until it finds none.
    for (auto it = std::find(v.begin(), v.end(), this); it != v.end(); it = std::find(v.begin(), v.end(), this)) {
      const int i = static_cast<int>(it - v.begin());
      v.erase(it);
      TStrArray tabs = panel->FStrip->Tabs();
      if (i < static_cast<int>(tabs.size())) tabs.erase(tabs.begin() + i);
      const int shown = panel->FTabIndex;
      // With -1 set first, SetTabIndex below neither returns early nor hides a page by an index
      // that has shifted.
      panel->FTabIndex = -1;
      panel->FStrip->SetTabs(tabs);
      // With page 2 shown, removing page 0 gives 1, the same page at its new place. Removing the
      // shown page 2 of three gives min(2, 1) = 1, the new last page.
      if (shown >= 0 && !v.empty()) panel->SetTabIndex(std::min(shown > i ? shown - 1 : shown, (int)v.size() - 1));
    }
  }
}

bool TTabPanelTab::Reparent(wxWindowBase* ANewParent) {
  if (ANewParent == GetParent()) return false;
  const bool r = TWinControl<TFocusContainer<wxWindow>>::Reparent(ANewParent);
  // The panel left keeps the page in its pages and strip.
  FPanel = nullptr;
  if (auto* p = dynamic_cast<TTabPanel*>(static_cast<wxWindow*>(ANewParent))) p->RegisterPage(this);
  return r;
}

int TTabPanelTab::Index() const {
  if (!FPanel) return -1;
  const auto& v = FPanel->FPages;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TTabPanelTab::SetCaption(const std::string& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  if (FPanel) {
    // SetTabCaption ignores a negative index, so an Index() of -1 changes no tab.
    FPanel->FStrip->SetTabCaption(Index(), AValue);
    FPanel->Refresh();
  }
}
