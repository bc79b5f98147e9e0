/*
 * Lets the two sides of a splitter panel open and close by their header bars and lays out the
 * panel again after each change. A header click or marker change goes to the side's SetOpen, which
 * leaves the decision to the panel's SetSideOpen; that sets the open flags, alignment, orientation
 * and splitter, then fires the events. A closed side is sized to its header while the other side
 * fills the rest. The splitter position from before a collapse waits in FRememberedPosition until
 * both sides are open again. FBusy and FChangingAutoSizeSide keep DoResize from acting on
 * half-finished layouts.
 */
#include "CollapsibleSplitterPanel.h"

#include <algorithm>

#include "VxApplication.h"
#include "VxLayout.h"
#include "VxMenus.h"

// ---- TCollapsibleSplitterPanel -----------------------------------------------------

TCollapsibleSplitterPanel::TCollapsibleSplitterPanel(TComponent* AOwner, wxWindow* AParent)
    : TSplitterPanelCore(AOwner, AParent) {
  CreateSides();
  FinishCreation();
}

TCollapsibleSplitterPanel::~TCollapsibleSplitterPanel() {
  // Set first, so that CreateSides makes no new side from here on.
  FDestroying = true;
  for (wxWindow*& s : FSides) {
    auto* side = dynamic_cast<TCollapsibleSplitterPanelSide*>(s);
    if (side && side->CreatedByPanel) {
      // s refers to the array slot, so GetSide stops handing out the side before its destructor
      // runs.
      s = nullptr;
      delete side;
    }
  }
}

void TCollapsibleSplitterPanel::CreateSides() {
  if (FDestroying) return;
  for (int i = 0; i < 2; ++i)
    if (!FSides[i]) {
      // The side's constructor registers itself with this panel, so the pointer is needed here
      // just to mark who created it.
      auto* s = new TCollapsibleSplitterPanelSide(Owner(), this);
      s->CreatedByPanel = true;
    }
}

TCollapsibleSplitterPanelSide* TCollapsibleSplitterPanel::GetSide(int AIndex) const {
  if (AIndex < 0 || AIndex > 1) return nullptr;
  return static_cast<TCollapsibleSplitterPanelSide*>(FSides[AIndex]);
}

// 1 means both open, 2 side 0 alone, 3 side 1 alone, 0 both closed, and -1 that a side is missing.
int TCollapsibleSplitterPanel::GetOpenState() const {
  TCollapsibleSplitterPanelSide *a = GetSide(0), *b = GetSide(1);
  if (!a || !b) return -1;
  if (a->Open() && b->Open()) return 1;
  if (a->Open()) return 2;
  if (b->Open()) return 3;
  return 0;
}

void TCollapsibleSplitterPanel::SetOpenState(int AState) {
  TCollapsibleSplitterPanelSide *a = GetSide(0), *b = GetSide(1);
  if (!a || !b) return;
  switch (AState) {
    // With OpenSideOnCollapsingOtherSide set and both sides open, closing a keeps b open, then
    // closing b opens a again, so the panel ends in state 2.
    case 0: a->SetOpen(false); b->SetOpen(false); break;
    case 1: a->SetOpen(true); b->SetOpen(true); break;
    case 2: b->SetOpen(false); a->SetOpen(true); break;
    case 3: a->SetOpen(false); b->SetOpen(true); break;
    default: break;
  }
}

// Finds the side of an enclosing splitter panel that holds this one. It gives nullptr unless this
// panel sits directly on a side's tab and that side holds a slot in its own panel.
TCollapsibleSplitterPanelSide* TCollapsibleSplitterPanel::OuterSide() const {
  auto* tab = dynamic_cast<TCollapsibleSplitterPanelSideTab*>(GetParent());
  if (!tab) return nullptr;
  auto* side = dynamic_cast<TCollapsibleSplitterPanelSide*>(tab->GetParent());
  return side && side->Panel() ? side : nullptr;
}

// Shows a state without storing it: the caller sets FOpen and passes both states in. The shrink
// branch recomputes the spacings of both sides, because side A's bottom and side B's top depend on
// each other.
void TCollapsibleSplitterPanel::ApplyOpenVisuals(TCollapsibleSplitterPanelSide* ASide, bool AOpen, bool AOtherOpen) {
  ASide->FMarker->SetChecked(AOpen);
  if (ASide->FContent) ASide->FContent->Show(AOpen);
  if (CollapseBehaviorCaptionBorderSpacing == cbcbsShrink) {
    TCollapsibleSplitterPanelSide *A = GetSide(0), *B = GetSide(1);
    const bool aOpen = ASide->FIndex == 0 ? AOpen : AOtherOpen;
    const bool bOpen = ASide->FIndex == 0 ? AOtherOpen : AOpen;
    if (FBothCollapsedSideBySide) {
      for (TCollapsibleSplitterPanelSide* s : {A, B}) {
        s->FCurTop = s->FSpacingTop;
        s->FCurBottom = 0;
      }
    } else {
      if (aOpen) {
        A->FCurBottom = A->FSpacingBottom;
        B->FCurTop = B->FSpacingTop;
      } else {
        // With A closed, its header and B's share A's top spacing at their common edge: 8 gives 4
        // and 4.
        A->FCurBottom = B->FCurTop = A->FSpacingTop / 2;
      }
      B->FCurBottom = bOpen ? B->FSpacingBottom : 0;
    }
    A->Arrange();
    B->Arrange();
  }
  if (TMenuItem* item = ASide->MenuItem()) item->Checked = AOpen;
}

// In normal order A is docked left or top with the splitter next to it and B fills the rest;
// reversed, B is docked right or bottom and A fills. SetSideOpen picks the order in which the open
// side is the filling one.
void TCollapsibleSplitterPanel::AlignSides(bool AReversed) {
  TCollapsibleSplitterPanelSide *A = GetSide(0), *B = GetSide(1);
  if (!A || !B || !FSplitter) return;
  const bool horizontal = FOrientation == soHorizontal;
  const wxSize cs = GetClientSize();
  DisableAlign(this);
  if (horizontal)
    FSplitter->SetSize(ScaleDesign(5), cs.y);
  else
    FSplitter->SetSize(cs.x, ScaleDesign(5));
  FSplitter->SetCursor(wxCursor(horizontal ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
  // Clear the alignments first so that every control joins its group anew.
  ::SetAlign(A, alNone);
  ::SetAlign(B, alNone);
  ::SetAlign(FSplitter, alNone);
  if (!AReversed) {
    ::SetAlign(A, horizontal ? alLeft : alTop);
    ::SetAlign(FSplitter, horizontal ? alLeft : alTop);
    KeepOrder(A, FSplitter);
    ::SetAlign(B, alClient);
  } else {
    ::SetAlign(B, horizontal ? alRight : alBottom);
    ::SetAlign(FSplitter, horizontal ? alRight : alBottom);
    KeepOrder(B, FSplitter);
    ::SetAlign(A, alClient);
  }
  FSidesReversed = AReversed;
  EnableAlign(this);
  // An auto-sized side takes its height first, so that the Realign after it can give the filling
  // side what remains.
  A->AdjustSize();
  B->AdjustSize();
  Realign(this);
}

void TCollapsibleSplitterPanel::SwitchOrientation(TSplitterPanelOrientation AValue) {
  if (AValue == FOrientation) return;
  FOrientation = AValue;
  AlignSides(FSidesReversed);
}

void TCollapsibleSplitterPanel::SetSideOpen(int AIndex, bool AOpen) {
  // FBusy turns away a nested call while the flags and the layout are being changed.
  if (FBusy || AIndex < 0 || AIndex > 1 || !GetSide(0) || !GetSide(1)) return;
  TCollapsibleSplitterPanelSide* side = GetSide(AIndex);
  TCollapsibleSplitterPanelSide* other = GetSide(1 - AIndex);
  bool can = true;
  FireEvent(OnCanCollapse, this, AIndex, AOpen, can);
  // Nothing has changed up to here, so after a refusal SetOpen has just the marker to put back.
  if (!can) return;
  // An auto-sized side that holds a collapsible splitter panel opens it
  // before the other side goes.
  if (!AOpen && other->FAutoSize && other->FContent && other->FContent->GetChildren().size() == 1)
    if (auto* inner = dynamic_cast<TCollapsibleSplitterPanel*>(other->FContent->GetChildren().front())) {
      if (inner->GetSide(0)) inner->GetSide(0)->SetOpen(true);
      if (inner->GetSide(1)) inner->GetSide(1)->SetOpen(true);
    }
  // Leaves the panel-wide auto size before the sides get their own auto-size flags below.
  if (FAutoSizeSide != cspNoSide) SetAutoSizeSide(cspNoSide);
  TCollapsibleSplitterPanelSide* outer = OuterSide();
  // Closing the last open side of a nested panel leaves nothing but headers, so the outer panel's
  // other side is opened to take the room.
  if (!OpenSideOnCollapsingOtherSide && !AOpen && !other->FOpen && outer)
    if (TCollapsibleSplitterPanelSide* sibling = outer->Panel()->GetSide(1 - outer->FIndex)) sibling->SetOpen(true);

  FBusy = true;
  // Kept at the first collapse only: if the splitter stood at 0.3 when A closed, closing B later
  // does not overwrite it. A value of 0 or less means none is kept.
  if (!AOpen && FRememberedPosition <= 0) FRememberedPosition = GetSplitterPositionRelative();
  // Set before the marker changes, so that a change reported by the marker finds SetOpen with
  // nothing to do.
  side->FOpen = AOpen;
  ApplyOpenVisuals(side, AOpen, other->FOpen);
  bool otherOpened = false;
  if (AOpen) {
    side->SetAutoSize(false);
  } else {
    // With its content hidden, an auto-sized side shrinks to its top bar.
    side->SetAutoSize(true);
    if (OpenSideOnCollapsingOtherSide) {
      other->SetAutoSize(false);
      other->FOpen = true;
      otherOpened = true;
      ApplyOpenVisuals(other, true, false);
    }
  }
  const bool aOpen = GetSide(0)->FOpen, bOpen = GetSide(1)->FOpen;
  const int closed = (aOpen ? 0 : 1) + (bOpen ? 0 : 1);
  if (FOrientation == soHorizontal) {
    // cbhVertical stacks the sides as soon as one is closed; cbhHorizontal does so while exactly
    // one is closed and puts them side by side again when both are.
    if ((CollapseBehaviorHorizontal == cbhVertical && closed >= 1) ||
        (CollapseBehaviorHorizontal == cbhHorizontal && closed == 1)) {
      // Marks the vertical orientation as temporary, so that a panel set to vertical by its owner
      // is not turned horizontal below.
      FOrientationSwitched = true;
      // Sides collapsed side by side had their auto size switched off; the one that stays closed
      // needs it again when stacked.
      if (FBothCollapsedSideBySide && AOpen && !other->FOpen) other->SetAutoSize(true);
      FBothCollapsedSideBySide = false;
      SwitchOrientation(soVertical);
    }
    FBothCollapsedSideBySide = false;
  }
  // One side closed: the open one must fill. With B closed the order is reversed; with A closed it
  // is the normal one.
  if (closed == 1)
    AlignSides(!bOpen);
  else if (FSidesReversed)
    AlignSides(false);
  if (FOrientationSwitched && ((CollapseBehaviorHorizontal == cbhVertical && closed == 0) ||
                               (CollapseBehaviorHorizontal == cbhHorizontal && aOpen == bOpen))) {
    FOrientationSwitched = false;
    SwitchOrientation(soHorizontal);
    if (CollapseBehaviorHorizontal == cbhHorizontal && closed == 2) {
      FBothCollapsedSideBySide = true;
      // Side by side the two headers split the width, and auto size governs height alone, so it is
      // switched off. A gets half, 200 of 400, and B fills the rest.
      GetSide(0)->SetAutoSize(false);
      GetSide(1)->SetAutoSize(false);
      const wxRect r = GetSide(0)->GetRect();
      ::SetBounds(GetSide(0), r.x, r.y, GetClientSize().x / 2, r.height);
      // The spacings were computed before FBothCollapsedSideBySide became true, and that flag
      // selects other ones.
      if (CollapseBehaviorCaptionBorderSpacing == cbcbsShrink) ApplyOpenVisuals(GetSide(0), false, false);
    }
  }
  // Constraints depend on the final FOpen and FAutoSize, so they follow all the switching above.
  for (int i : {0, 1}) {
    GetSide(i)->UpdateSideConstraints();
    GetSide(i)->AdjustSize();
  }
  FSplitter->Show(closed == 0);
  Realign(this);
  // DoResize was held off by FBusy, so the position is read from where the layout left the
  // splitter.
  FSplitterPosition = FOrientation == soHorizontal ? FSplitter->GetPosition().x : FSplitter->GetPosition().y;
  FBusy = false;
  if (closed == 0 && FRememberedPosition > 0) {
    const double p = FRememberedPosition;
    // Cleared before the call, or SetSplitterPositionRelative would take the position as still
    // waiting and store it again.
    FRememberedPosition = -1.0;
    SetSplitterPositionRelative(p);
  }
  if (!OpenSideOnCollapsingOtherSide && outer) {
    TCollapsibleSplitterPanel* op = outer->Panel();
    // With both sides closed, the outer side shrinks to this panel's headers. FOuterSideAutoSized
    // makes sure that only an auto size set from here is taken back.
    if (closed == 2) {
      op->SetAutoSizeSide(outer->FIndex == 0 ? cspSideA : cspSideB);
      FOuterSideAutoSized = true;
    } else if (FOuterSideAutoSized) {
      op->SetAutoSizeSide(cspNoSide);
      FOuterSideAutoSized = false;
    }
  }
  // Events come after FBusy is cleared and the layout is done, so a handler sees the new state and
  // may open or close a side itself.
  FireEvent(side->OnChange, side);
  if (otherOpened) FireEvent(other->OnChange, other);
  FireEvent(OnChange, this);
  if (wxWindow* p = GetParent()) Realign(p);
  // DoGetBestSize depends on the open states, so a cached size is out of date now.
  InvalidateBestSize();
}

// Sizes the chosen side to its content and lets the other fill, with the splitter hidden;
// cspNoSide returns to the split layout. The choice is stored even when the sides do not exist
// yet.
void TCollapsibleSplitterPanel::SetAutoSizeSide(TCollapsibleSplitterPanelSideSelector AValue) {
  if (AValue == FAutoSizeSide) return;
  const TCollapsibleSplitterPanelSideSelector old = FAutoSizeSide;
  FAutoSizeSide = AValue;
  TCollapsibleSplitterPanelSide *A = GetSide(0), *B = GetSide(1);
  if (!A || !B || !FSplitter) return;
  FChangingAutoSizeSide = true;
  if (old == cspNoSide && FRememberedPosition <= 0) FRememberedPosition = GetSplitterPositionRelative();
  if (AValue == cspSideA) {
    FSplitter->Hide();
    AlignSides(false);
    B->SetAutoSize(false);
    A->SetAutoSize(true);
    A->UpdateSideConstraints();
    B->UpdateSideConstraints();
  } else if (AValue == cspSideB) {
    FSplitter->Hide();
    AlignSides(true);
    A->SetAutoSize(false);
    B->SetAutoSize(true);
    B->UpdateSideConstraints();
    A->UpdateSideConstraints();
  } else {
    AlignSides(false);
    A->SetAutoSize(false);
    B->SetAutoSize(false);
    A->UpdateSideConstraints();
    B->UpdateSideConstraints();
    FSplitter->Show(A->FOpen && B->FOpen);
  }
  A->AdjustSize();
  B->AdjustSize();
  Realign(this);
  FChangingAutoSizeSide = false;
  // If a side is still closed, the position stays kept and SetSideOpen restores it later.
  if (AValue == cspNoSide && A->FOpen && B->FOpen && FRememberedPosition > 0) {
    const double p = FRememberedPosition;
    FRememberedPosition = -1.0;
    SetSplitterPositionRelative(p);
  }
}

bool TCollapsibleSplitterPanel::ApplySplitterPosition(int& APos, bool AUpdateRelative, bool AUpdateFixed) {
  TCollapsibleSplitterPanelSide *A = GetSide(0), *B = GetSide(1);
  // With a side closed there is no splitter position to apply. Both open but reversed comes about
  // when side B is the auto-size side.
  if (!FSplitter || !A || !B || !A->FOpen || !B->FOpen) return false;
  const int edge = FOrientation == soHorizontal ? FSplitter->GetPosition().x : FSplitter->GetPosition().y;
  if (!FSidesReversed) {
    if (edge == APos) return false;
    return TSplitterPanelCore::ApplySplitterPosition(APos, AUpdateRelative, AUpdateFixed);
  }
  // Reversed: side A fills, so side B gets the rest of the requested size;
  // side by side, one pixel less (side A ends one pixel past the position).
  FApplyOnResize = false;
  const int S = PanelSize(), T = SplitterThickness();
  // With S 400, T 5 and APos 150, B becomes 244 wide side by side, or 245 high when stacked.
  if (APos > 0 && APos < S) {
    const wxRect r = B->GetRect();
    if (FOrientation == soHorizontal)
      ::SetBounds(B, r.x, r.y, S - APos - T - 1, r.height);
    else
      ::SetBounds(B, r.x, r.y, r.width, S - APos - T);
  }
  // Hands the caller the size side A really has, which may differ from the one requested.
  APos = SizeOf(A);
  if (AUpdateRelative || FResizeBehavior == rbFixedSideA || FResizeBehavior == rbFixedSideB)
    UpdateRelativePosition();
  if (AUpdateFixed) UpdateFixedSideSize();
  FApplyOnResize = true;
  return true;
}

void TCollapsibleSplitterPanel::DoResize() {
  if (FBusy || FChangingAutoSizeSide) return;
  // The two collapsed headers keep sharing the width equally when the panel is resized.
  if (FBothCollapsedSideBySide) {
    if (TCollapsibleSplitterPanelSide* A = GetSide(0)) {
      const wxRect r = A->GetRect();
      ::SetBounds(A, r.x, r.y, GetClientSize().x / 2, r.height);
    }
    return;
  }
  if (!FSplitter || !FSplitter->IsShown()) return;
  TSplitterPanelCore::DoResize();
}

int TCollapsibleSplitterPanel::GetSplitterPositionPerTenThousand() {
  // While a position is kept it is the one reported, so 0.3 reads as 3000 even with a side closed.
  if (FRememberedPosition > 0) return RoundHalfEven(FRememberedPosition * 10000);
  return TSplitterPanelCore::GetSplitterPositionPerTenThousand();
}

bool TCollapsibleSplitterPanel::SetSplitterPositionRelative(double AValue) {
  // While a side is closed the position waits for both sides to be open; it
  // replaces the one kept from before the collapse, so that it is not lost.
  // A repair: reopening the side put back the position from before the
  // collapse, and a position set meanwhile (a restored setting) was lost.
  if (FRememberedPosition > 0 && AValue >= 0 && AValue < 1) FRememberedPosition = AValue;
  return TSplitterPanelCore::SetSplitterPositionRelative(AValue);
}

wxSize TCollapsibleSplitterPanel::DoGetBestSize() const {
  const wxSize cur = GetSize();
  TCollapsibleSplitterPanelSide *A = GetSide(0), *B = GetSide(1);
  if (!A || !B || A->Open() || B->Open()) return cur;
  // Both sides closed: the top bars.
  if (FBothCollapsedSideBySide) return {cur.x, std::max(A->TopBarHeight(), B->TopBarHeight())};
  // Stacked headers add up, 24 and 24 giving 48, while side by side the taller one counts. An
  // enclosing auto-sized side gets this height through PreferredHeight when the panel fills its
  // tab.
  return {cur.x, A->TopBarHeight() + B->TopBarHeight()};
}

// ---- TCollapsibleSplitterPanelSide ---------------------------------------------------

TCollapsibleSplitterPanelSide::TCollapsibleSplitterPanelSide(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(100)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL),
      TLabelHeaderProperties("Caption") {
  const TSectionHeader header = CreateSectionHeader(this, this);
  FTopBar = header.Bar;
  FMarker = header.Marker;
  FLabel = CreateHeaderLabel(this, FTopBar, FCaption, [this] { SetOpen(!FOpen); });
  BindSectionHeader(
      header, [this] { SetOpen(!FOpen); }, [this](bool AOpen) { SetOpen(AOpen); }, [this] { Arrange(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
  Arrange();
  // The tab's constructor enters itself as FContent, which UpdateSideConstraints below needs.
  auto* c = new TCollapsibleSplitterPanelSideTab(AOwner, this);
  c->CreatedBySide = true;
  if (auto* p = dynamic_cast<TCollapsibleSplitterPanel*>(AParent)) {
    // A side the panel does not accept stays hidden.
    if (p->RegisterSide(this))
      FIndex = p->SlotOf(this);
    else
      Hide();
  }
  UpdateSideConstraints();
}

// The content is deleted in this body, while the object still counts as a side for dynamic_cast.
// FContent is emptied first, so the tab's destructor finds nothing to clear.
TCollapsibleSplitterPanelSide::~TCollapsibleSplitterPanelSide() {
  FDestroying = true;
  if (FContent && FContent->CreatedBySide) {
    auto* c = FContent;
    FContent = nullptr;
    delete c;
  }
  if (TCollapsibleSplitterPanel* p = Panel()) p->UnregisterSide(this);
}

// Being a child of the panel is not enough: the side must also hold one of its slots.
TCollapsibleSplitterPanel* TCollapsibleSplitterPanelSide::Panel() const {
  auto* p = dynamic_cast<TCollapsibleSplitterPanel*>(GetParent());
  return p && p->SlotOf(this) >= 0 ? p : nullptr;
}

void TCollapsibleSplitterPanelSide::Arrange() {
  // Uses the current spacings, which collapsing may have shrunk, not the configured ones.
  ArrangeHeaderBar(FTopBar, FLabel, false, FMarker, {FSpacingLeft, FSpacingRight, FCurTop, FCurBottom});
  AdjustSize();
}

int TCollapsibleSplitterPanelSide::TopBarHeight() const { return FShowTopBar ? FTopBar->GetSize().y : 0; }

void TCollapsibleSplitterPanelSide::SetOpen(bool AValue) {
  if (AValue == FOpen) return;
  // FOpen is written by SetSideOpen, not here, so a side without a panel keeps its state.
  if (TCollapsibleSplitterPanel* p = Panel()) p->SetSideOpen(FIndex, AValue);
  // A refused change leaves the marker as it was.
  if (FMarker->Checked() != FOpen) FMarker->SetChecked(FOpen);
}

void TCollapsibleSplitterPanelSide::SetAutoSize(bool AValue) {
  if (AValue == FAutoSize) return;
  FAutoSize = AValue;
  AdjustSize();
}

// Adjusts the height alone; the width is left as it is. A 24 high top bar over visible content of
// 100 gives 124, and 24 once the content is hidden.
void TCollapsibleSplitterPanelSide::AdjustSize() {
  if (!FAutoSize) return;
  int h = TopBarHeight();
  if (FContent && FContent->IsShown()) h += FContent->PreferredHeight();
  const wxRect r = GetRect();
  if (r.height != h) ::SetBounds(this, r.x, r.y, r.width, h);
}

// Carries the content's minimum size over to the side while it is open, and lowers it to the top
// bar when the side is closed or auto-sized. Call it after a change of FOpen, FAutoSize or the
// header's height.
void TCollapsibleSplitterPanelSide::UpdateSideConstraints() {
  if (!FContent) return;
  const int H = TopBarHeight();
  const TLayoutInfo* cl = GetLayout(FContent);
  TSizeConstraints content = cl ? cl->Constraints : TSizeConstraints{};
  const TLayoutInfo* sl = GetLayout(this);
  TSizeConstraints mine = sl ? sl->Constraints : TSizeConstraints{};
  if (FOpen && !FAutoSize) {
    if (FParkedMinHeight >= 0) {
      content.MinHeight = FParkedMinHeight;
      FParkedMinHeight = -1;
      ::SetConstraints(FContent, content);
    }
    // A content minimum of 50 under a 24 high top bar gives 74.
    mine.MinHeight = content.MinHeight + H;
    mine.MinWidth = content.MinWidth;
  } else {
    // The content's own minimum is set aside so that it cannot hold up the shrinking. It is parked
    // once, since a second pass would store the 0 set here; -1 means nothing is parked, so a
    // minimum of 0 can be parked too.
    if (FAutoSize && FParkedMinHeight < 0) {
      FParkedMinHeight = content.MinHeight;
      content.MinHeight = 0;
      ::SetConstraints(FContent, content);
    }
    mine.MinHeight = H;
    mine.MinWidth = 0;
  }
  ::SetConstraints(this, mine);
}

void TCollapsibleSplitterPanelSide::SetCaptionBorderSpacingTop(int AValue) {
  if (AValue == FSpacingTop) return;
  // Takes effect at once, even on a shrunk header, until ApplyOpenVisuals next computes the
  // current spacings.
  FSpacingTop = FCurTop = AValue;
  Arrange();
  UpdateSideConstraints();
}

void TCollapsibleSplitterPanelSide::SetCaptionBorderSpacingBottom(int AValue) {
  if (AValue == FSpacingBottom) return;
  FSpacingBottom = FCurBottom = AValue;
  Arrange();
  UpdateSideConstraints();
}

void TCollapsibleSplitterPanelSide::SetShowTopBar(bool AValue) {
  if (AValue == FShowTopBar) return;
  FShowTopBar = AValue;
  FTopBar->Show(AValue);
  Realign(this);
  // A hidden bar counts as height 0, so the minimum height and an auto-sized side's height both
  // change.
  UpdateSideConstraints();
  AdjustSize();
}

void TCollapsibleSplitterPanelSide::SetColor(const wxColour& AColour) {
  SetBackgroundColour(AColour);
  FTopBar->SetBackgroundColour(AColour);
  Refresh();
}

// ---- TCollapsibleSplitterPanelSideTab ------------------------------------------------

TCollapsibleSplitterPanelSideTab::TCollapsibleSplitterPanelSideTab(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(100)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL) {
  ::SetConstraints(this, {ScaleDesign(50), ScaleDesign(50), 0, 0});
  ::SetAlign(this, alClient);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
  // The first tab placed on a side becomes its content and takes over the open state; a further
  // one is left out of the slot.
  if (auto* side = dynamic_cast<TCollapsibleSplitterPanelSide*>(AParent))
    if (!side->FContent) {
      side->FContent = this;
      Show(side->FOpen);
    }
}

TCollapsibleSplitterPanelSideTab::~TCollapsibleSplitterPanelSideTab() {
  if (auto* side = dynamic_cast<TCollapsibleSplitterPanelSide*>(GetParent()))
    if (side->FContent == this) side->FContent = nullptr;
}

// The height that an auto-sized side gives its content: the lowest need among the visible
// children, 0 without any.
int TCollapsibleSplitterPanelSideTab::PreferredHeight() const {
  int h = 0;
  for (wxWindow* c : GetChildren()) {
    if (!c->IsShown()) continue;
    const TLayoutInfo* L = GetLayout(c);
    // A child that fills the tab has just the height the tab gave it, so its best size is asked
    // instead. Others count to their bottom edge: at 10 with height 30, 40.
    const int ch = (L && L->Align == alClient) ? c->GetBestSize().y : c->GetPosition().y + c->GetSize().y;
    h = std::max(h, ch);
  }
  return h;
}
