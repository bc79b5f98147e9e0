/*
 * Lays out two sides with a draggable splitter between them and decides how side A's size follows
 * the panel's. Side A and the splitter are aligned to the left or top edge, and side B fills the
 * rest, so setting side A's size moves everything. The position is held as pixels, as a ratio and,
 * for the fixed behaviors, as the size of the fixed side; after a change the others are derived
 * from the measured windows. A position given while the panel still has its creation size is
 * applied at once and replayed at the first different size.
 */
#include "SplitterPanel.h"

#include <cmath>

#include "VxApplication.h"
#include "VxLayout.h"

namespace {
constexpr int DefaultThickness = 5;  // design pixels
}

// Rounds by the current floating-point mode, by default ties to the even number: 97.5 gives 98,
// and so does 98.5.
int RoundHalfEven(double AValue) { return static_cast<int>(std::nearbyint(AValue)); }

// Gives side A's size for a panel of APanelSize pixels. A ratio names the middle of the splitter,
// so half the thickness comes off: 200 pixels, ratio 0.5 and thickness 5 give 97.5, rounded to 98.
// With side B fixed at 60 the same panel gives 200 - 60 - 5 = 135.
int SplitterSideASize(TSplitterPanelResizeBehavior ABehavior, int APanelSize, int AThickness, double ARelative,
                      int AFixedSize) {
  const double S = APanelSize, T = AThickness;
  switch (ABehavior) {
    case rbProportional: return RoundHalfEven(S * ARelative - T * 0.5);
    case rbFixedSideA: return AFixedSize;
    case rbFixedSideB: return APanelSize - AFixedSize - AThickness;
    case rbMiddle: return RoundHalfEven(S * 0.5 - T * 0.5);
    case rbThirdOne: return RoundHalfEven(S / 3 - T * 0.5);
    case rbThirdTwo: return RoundHalfEven(S / 3 * 2 - T * 0.5);
  }
  return 0;
}

// ---- TSplitterPanelCore ------------------------------------------------------

TSplitterPanelCore::TSplitterPanelCore(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition,
                            wxSize(ScaleDesign(200), ScaleDesign(200)), wxBORDER_NONE | wxTAB_TRAVERSAL) {
  FSplitterPosition = ScaleDesign(98);
  FProvisionalSize = GetSize();
  // The order matters: Realign brings the children to the new size, a waiting position is replayed
  // next, and DoResize then works from the ratio or fixed size that the replay left. Until
  // FCreated is set, size events only realign and notify.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    Realign(this);
    if (FCreated && !FDestroying) {
      AwaitingFinalSize();  // the first size after the provisional one applies what waits
      DoResize();
    }
    FireEvent(OnResize, this);
    e.Skip();
  });
}

TSplitterPanelCore::~TSplitterPanelCore() { FDestroying = true; }

int TSplitterPanelCore::SizeOf(const wxWindow* AControl) const {
  if (!AControl) return 0;
  return FOrientation == soHorizontal ? AControl->GetSize().x : AControl->GetSize().y;
}

int TSplitterPanelCore::MinSizeOf(const wxWindow* AControl) const {
  const TLayoutInfo* L = AControl ? GetLayout(AControl) : nullptr;
  if (!L) return 0;
  return FOrientation == soHorizontal ? L->Constraints.MinWidth : L->Constraints.MinHeight;
}

int TSplitterPanelCore::PanelSize() const {
  return FOrientation == soHorizontal ? GetClientSize().x : GetClientSize().y;
}

int TSplitterPanelCore::SplitterThickness() const {
  return FSplitter ? SizeOf(FSplitter) : ScaleDesign(DefaultThickness);
}

void TSplitterPanelCore::SetSideASize(int ASize) {
  wxWindow* a = FSides[0];
  if (!a) return;
  const wxRect r = a->GetRect();
  if (FOrientation == soHorizontal)
    ::SetBounds(a, r.x, r.y, ASize, r.height);
  else
    ::SetBounds(a, r.x, r.y, r.width, ASize);
}

// Sets places that serve as sort keys: AFirst goes just beyond the aligned edge and ASecond onto
// it, so AFirst comes out nearer that edge. The callers run Realign afterwards, which gives both
// their real places.
void TSplitterPanelCore::KeepOrder(wxWindow* AFirst, wxWindow* ASecond) {
  const TLayoutInfo* L = GetLayout(AFirst);
  if (!L || !ASecond) return;
  const wxSize cs = GetClientSize();
  // The layout orders equally aligned controls by their places. (A plain
  // move to -1 is read by the toolkit as "keep the place": a side A added
  // after the splitter stayed right of it.)
  const auto moveTo = [](wxWindow* AWindow, int x, int y) {
    const wxSize s = AWindow->GetSize();
    AWindow->SetSize(x, y, s.x, s.y, wxSIZE_ALLOW_MINUS_ONE);
  };
  switch (L->Align) {
    case alLeft: moveTo(AFirst, -1, AFirst->GetPosition().y); ASecond->Move(0, ASecond->GetPosition().y); break;
    case alTop: moveTo(AFirst, AFirst->GetPosition().x, -1); ASecond->Move(ASecond->GetPosition().x, 0); break;
    case alRight:
      AFirst->Move(cs.x + 1, AFirst->GetPosition().y);
      ASecond->Move(cs.x - ASecond->GetSize().x, ASecond->GetPosition().y);
      break;
    case alBottom:
      AFirst->Move(AFirst->GetPosition().x, cs.y + 1);
      ASecond->Move(ASecond->GetPosition().x, cs.y - ASecond->GetSize().y);
      break;
    default: break;
  }
}

// Takes the first free slot; a side already held counts as success, and a third one is refused,
// which makes the callers hide it. Before FinishCreation the side is only noted, and its placing
// is left to that method.
bool TSplitterPanelCore::RegisterSide(wxWindow* ASide) {
  if (SlotOf(ASide) >= 0) return true;
  for (int i = 0; i < 2; ++i)
    if (!FSides[i]) {
      FSides[i] = ASide;
      if (FCreated) {
        PlaceSide(ASide, i);
        if (FWaitingPosition != wpNone && AwaitingFinalSize()) return true;
        int p = FSplitterPosition;
        ApplySplitterPosition(p, true, false);
      }
      return true;
    }
  return false;
}

void TSplitterPanelCore::UnregisterSide(wxWindow* ASide) {
  for (wxWindow*& s : FSides)
    if (s == ASide) s = nullptr;
}

int TSplitterPanelCore::SlotOf(const wxWindow* ASide) const {
  for (int i = 0; i < 2; ++i)
    if (ASide && FSides[i] == ASide) return i;
  return -1;
}

// Slot 0 becomes side A, slot 1 side B. The splitter is made when side B is first placed, so a
// panel with side A alone has none, and the methods that need a splitter return early.
void TSplitterPanelCore::PlaceSide(wxWindow* ASide, int AIndex) {
  const TAlign sideAAlign = FOrientation == soHorizontal ? alLeft : alTop;
  if (AIndex == 0) {
    ::SetAlign(ASide, sideAAlign);
    if (FSplitter) KeepOrder(ASide, FSplitter);
    Realign(this);
    return;
  }
  if (AIndex != 1) return;
  if (!FSplitter) {
    FSplitter = new TStyleSplitter(this, this);
    FSplitter->AutoSnap = false;
    FSplitter->MinSize = 1;
    FSplitter->SetStyle(FSplitterStyle);
    FSplitter->OnCanResize = [this](TComponent*, int& ANewSize, bool&) {
      // Set for the length of a drag so that ApplyResizeBehavior does not pull the splitter back;
      // OnMoved takes over the new ratio and fixed size before clearing it.
      FSplitterMoving = true;
      // A drag never pushes a side below its minimum size.
      ClampSplitterPosition(ANewSize);
    };
    FSplitter->OnMoved = [this](TComponent*) {
      UpdateRelativePosition();
      UpdateFixedSideSize();
      FSplitterMoving = false;
    };
  }
  const wxSize cs = GetClientSize();
  if (FOrientation == soHorizontal) {
    FSplitter->SetSize(ScaleDesign(DefaultThickness), cs.y);
    FSplitter->SetCursor(wxCursor(wxCURSOR_SIZEWE));
  } else {
    FSplitter->SetSize(cs.x, ScaleDesign(DefaultThickness));
    FSplitter->SetCursor(wxCursor(wxCURSOR_SIZENS));
  }
  ::SetAlign(FSplitter, sideAAlign);
  if (FSides[0]) KeepOrder(FSides[0], FSplitter);
  ::SetAlign(ASide, alClient);
  Realign(this);
}

// Must run after the sides are registered. ApplySplitterPosition hands back side A's measured
// size, which becomes the stored position. A negative ratio or fixed size means none is known yet,
// so it is taken from the layout just made.
void TSplitterPanelCore::FinishCreation() {
  for (int i = 0; i < 2; ++i)
    if (FSides[i]) PlaceSide(FSides[i], i);
  FCreated = true;
  int p = FSplitterPosition;
  ApplySplitterPosition(p, false, false);
  FSplitterPosition = p;
  if (FRelativePosition < 0) UpdateRelativePosition();
  if (FFixedSize < 0) UpdateFixedSideSize();
}

void TSplitterPanelCore::SetSplitterOrientation(TSplitterPanelOrientation AValue) {
  if (AValue == FOrientation) return;
  FOrientation = AValue;
  if (!FCreated) return;
  // The sides are placed anew, as on a new window, with the stored position.
  DisableAlign(this);
  for (int i = 0; i < 2; ++i)
    if (FSides[i]) {
      ::SetAlign(FSides[i], alNone);
    }
  if (FSplitter) ::SetAlign(FSplitter, alNone);
  EnableAlign(this);
  for (int i = 0; i < 2; ++i)
    if (FSides[i]) PlaceSide(FSides[i], i);
  if (FWaitingPosition != wpNone && AwaitingFinalSize()) return;
  int p = FSplitterPosition;
  ApplySplitterPosition(p, false, false);
  FSplitterPosition = p;
}

// True while the panel still has its creation size. The first call that finds another size ends
// the waiting for good and replays the position given meanwhile, so even a plain query can move
// the splitter.
bool TSplitterPanelCore::AwaitingFinalSize() {
  if (!FAwaitingSize) return false;
  if (GetSize() == FProvisionalSize) return true;
  // Both fields are reset before the replay because SetSplitterPositionRelative calls this method
  // again; it must then get false at once and take its normal path.
  FAwaitingSize = false;
  const TWaitingPosition given = FWaitingPosition;
  FWaitingPosition = wpNone;
  // Applied as if given now.
  if (given == wpPixels) {
    int p = FSplitterPosition;
    if (ApplySplitterPosition(p, true, true)) FSplitterPosition = p;
  } else if (given == wpRelative) {
    SetSplitterPositionRelative(FRelativePosition);
  }
  return false;
}

int TSplitterPanelCore::SplitterPosition() {
  if (FCreated && !AwaitingFinalSize()) {
    // -1 fails the range test in ApplySplitterPosition, so nothing is resized: side A is only
    // measured, and the stored position and ratio are brought up to date.
    int p = -1;
    if (ApplySplitterPosition(p, true, false)) FSplitterPosition = p;
  }
  return FSplitterPosition;
}

void TSplitterPanelCore::SetSplitterPosition(int AValue) {
  if (AValue == FSplitterPosition) return;
  FSplitterPosition = AValue < 0 ? 0 : AValue;
  if (FCreated && AwaitingFinalSize()) {
    // Shown at once, and given again at the final size (a panel that kept
    // its creation size showed side A at 98 while reporting the position
    // given).
    FWaitingPosition = wpPixels;
    int p = FSplitterPosition;
    ApplySplitterPosition(p, false, false);
  } else if (FCreated) {
    int p = FSplitterPosition;
    if (ApplySplitterPosition(p, true, true)) FSplitterPosition = p;
  }
}

void TSplitterPanelCore::SetSplitterStyle(TStyleSplitterStyle AValue) {
  FSplitterStyle = AValue;
  if (FSplitter) FSplitter->SetStyle(AValue);
}

void TSplitterPanelCore::SetResizeBehavior(TSplitterPanelResizeBehavior AValue) {
  if (AValue == FResizeBehavior) return;
  FResizeBehavior = AValue;
  // Runs after the new behavior is stored, because it looks at FResizeBehavior to pick the side
  // whose present size is to be held.
  UpdateFixedSideSize();
  if (AValue == rbMiddle) FRelativePosition = 0.5;
  if (AValue == rbThirdOne) FRelativePosition = 1.0 / 3;
  if (AValue == rbThirdTwo) FRelativePosition = 2.0 / 3;
  ApplyResizeBehavior();
}

// Resizes side A only for a position strictly between 0 and the panel size, then returns the
// measured size in APos, whatever was asked. Without a splitter and both sides it returns false
// and leaves APos alone.
bool TSplitterPanelCore::ApplySplitterPosition(int& APos, bool AUpdateRelative, bool AUpdateFixed) {
  if (!FSplitter || !FSides[0] || !FSides[1]) return false;
  // Keeps a size event that arrives during this change from running ApplyResizeBehavior, which
  // would work from a ratio or fixed size not yet updated.
  FApplyOnResize = false;
  if (APos > 0 && APos < PanelSize()) SetSideASize(APos);
  APos = SizeOf(FSides[0]);
  if (AUpdateRelative || FResizeBehavior == rbFixedSideA || FResizeBehavior == rbFixedSideB)
    UpdateRelativePosition();
  if (AUpdateFixed) UpdateFixedSideSize();
  FApplyOnResize = true;
  return true;
}

// With minimum sizes of 50 on both sides, a panel of 200 turns 180 into 150 and 20 into 50. The
// result is false when no range is left, as at a panel size of 80 (50 to 30); callers then leave
// the splitter where it is.
bool TSplitterPanelCore::ClampSplitterPosition(int& APos) const {
  if (!FSides[0] || !FSides[1]) return false;
  const int lo = MinSizeOf(FSides[0]);
  const int hi = PanelSize() - MinSizeOf(FSides[1]);
  if (APos < lo) APos = lo;
  if (APos > hi) APos = hi;
  return lo < hi;
}

void TSplitterPanelCore::UpdateRelativePosition() {
  if (!FSplitter || !FSides[0]) return;
  const int S = PanelSize(), A = SizeOf(FSides[0]);
  // The inverse of the proportional case in SplitterSideASize: 98 pixels with thickness 5 in a
  // panel of 200 give 100.5 / 200 = 0.5025. An empty panel or side keeps the last ratio.
  if (S > 0 && A > 0) FRelativePosition = (A + SplitterThickness() * 0.5) / S;
}

void TSplitterPanelCore::UpdateFixedSideSize() {
  if (!FSplitter) return;
  if (FResizeBehavior == rbFixedSideA && FSides[0]) FFixedSize = SizeOf(FSides[0]);
  if (FResizeBehavior == rbFixedSideB && FSides[1]) FFixedSize = SizeOf(FSides[1]);
}

void TSplitterPanelCore::ApplyResizeBehavior() {
  if (!CanApplyResizeBehavior()) return;
  if (FResizeBehavior == rbProportional && FRelativePosition < 0) return;
  if ((FResizeBehavior == rbFixedSideA || FResizeBehavior == rbFixedSideB) && FFixedSize < 0) return;
  if (FSplitterMoving) return;
  if (FWaitingPosition != wpNone && AwaitingFinalSize()) return;
  int target =
      SplitterSideASize(FResizeBehavior, PanelSize(), SplitterThickness(), FRelativePosition, FFixedSize);
  if (ClampSplitterPosition(target) && target != FSplitterPosition && FCreated) {
    FSplitterPosition = target;
    int p = target;
    // The ratio is not asked to be recomputed from the rounded pixels, so rounding errors do not
    // add up over many proportional resizes.
    ApplySplitterPosition(p, false, false);
  }
}

void TSplitterPanelCore::DoResize() {
  const int S = PanelSize(), T = SplitterThickness();
  // A ratio given to a fixed-side panel before it had a splitter is turned into pixels here, once:
  // at size 205, thickness 5 and ratio 0.25, a fixed side A gets 50 and a fixed side B 150.
  if (FPendingRelativePosition > 0 && FSplitter) {
    FRelativePosition = FPendingRelativePosition;
    if (FResizeBehavior == rbFixedSideA) FFixedSize = RoundHalfEven((S - T) * FRelativePosition);
    if (FResizeBehavior == rbFixedSideB) FFixedSize = RoundHalfEven((1 - FRelativePosition) * (S - T));
    FPendingRelativePosition = -1.0;
  }
  if (FApplyOnResize) ApplyResizeBehavior();
}

bool TSplitterPanelCore::SetSplitterPositionPerTenThousand(int AValue) {
  return SetSplitterPositionRelative(AValue / 10000.0);
}

int TSplitterPanelCore::GetSplitterPositionPerTenThousand() {
  return RoundHalfEven(GetSplitterPositionRelative() * 10000);
}

// Accepts 0 up to but not including 1. False does not always mean refused: it is also returned
// when the ratio is only stored for a later splitter or final size.
bool TSplitterPanelCore::SetSplitterPositionRelative(double AValue) {
  if (AValue < 0 || AValue >= 1) return false;
  FRelativePosition = AValue;
  if (!FSplitter) {
    if (FResizeBehavior == rbFixedSideA || FResizeBehavior == rbFixedSideB) FPendingRelativePosition = AValue;
    return false;
  }
  if (FCreated && AwaitingFinalSize()) {
    // Shown at once at the creation size, and given again at the final size.
    FWaitingPosition = wpRelative;
    int pos = RoundHalfEven(PanelSize() * AValue - SplitterThickness() * 0.5);
    if (ClampSplitterPosition(pos)) {
      FApplyOnResize = false;
      SetSideASize(pos);
      FApplyOnResize = true;
    }
    return false;
  }
  FApplyOnResize = false;
  int pos = RoundHalfEven(PanelSize() * AValue - SplitterThickness() * 0.5);
  const bool ok = ClampSplitterPosition(pos);
  if (ok && pos != FSplitterPosition && FCreated) {
    FSplitterPosition = pos;
    int p = pos;
    // The ratio is then taken from the real size. Asking for 0.25 of 200 with thickness 5 gives
    // 47.5, rounded to 48 and raised to a minimum of 50, so 0.2625 is kept.
    if (ApplySplitterPosition(p, true, true)) FSplitterPosition = p;
  }
  FApplyOnResize = true;
  return ok;
}

double TSplitterPanelCore::GetSplitterPositionRelative() {
  if (!FSides[0] || !FSplitter) return FRelativePosition;
  // Side A may be clamped at the creation size, so the ratio given is reported instead of a
  // measured one.
  if (FWaitingPosition == wpRelative && AwaitingFinalSize()) return FRelativePosition;
  const int S = PanelSize();
  if (S <= 0) return FRelativePosition;
  return (SizeOf(FSides[0]) + SplitterThickness() * 0.5) / S;
}

// ---- TSplitterPanelSide --------------------------------------------------------

TSplitterPanelSide::TSplitterPanelSide(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(100)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL) {
  ::SetConstraints(this, {ScaleDesign(50), ScaleDesign(50), 0, 0});
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
  if (auto* p = dynamic_cast<TSplitterPanel*>(AParent))
    if (!p->RegisterSide(this)) Hide();
}

TSplitterPanelSide::~TSplitterPanelSide() {
  if (auto* p = dynamic_cast<TSplitterPanel*>(GetParent())) p->UnregisterSide(this);
}

bool TSplitterPanelSide::Show(bool AShow) {
  const bool changed = TWinControl<TFocusContainer<wxWindow>>::Show(AShow);
  // A side placed while hidden is left where it was (the layout passes over
  // hidden windows): it is laid out when it is shown. (A hidden side moved
  // onto a panel stood at x -1 under side B until the next resize.)
  auto* p = dynamic_cast<TSplitterPanel*>(GetParent());
  if (!changed || !AShow || !p || p->FDestroying || p->SlotOf(this) < 0) return changed;
  if (p->SlotOf(this) == 0 && p->FSplitter) p->KeepOrder(this, p->FSplitter);
  Realign(p);
  // Sets side A to the stored position again, unless a waiting position still stands or has just
  // been replayed by AwaitingFinalSize.
  if (p->FCreated && !(p->FWaitingPosition != TSplitterPanel::wpNone && p->AwaitingFinalSize())) {
    int pos = p->FSplitterPosition;
    p->ApplySplitterPosition(pos, true, false);
  }
  return changed;
}

bool TSplitterPanelSide::Reparent(wxWindowBase* ANewParent) {
  wxWindow* old = GetParent();
  if (ANewParent == old) return false;
  auto* oldPanel = dynamic_cast<TSplitterPanel*>(old);
  // The old slot is freed before the move, so two panels never hold the same side. If the new
  // panel has no free slot, the side is hidden there.
  if (oldPanel) oldPanel->UnregisterSide(this);
  const bool r = TWinControl<TFocusContainer<wxWindow>>::Reparent(ANewParent);
  if (oldPanel && oldPanel->FDestroying) return r;
  if (auto* p = dynamic_cast<TSplitterPanel*>(static_cast<wxWindow*>(ANewParent))) {
    if (p->RegisterSide(this))
      Show();
    else
      Hide();
  }
  return r;
}

// ---- TSplitterPanel ---------------------------------------------------------------

TSplitterPanel::TSplitterPanel(TComponent* AOwner, wxWindow* AParent) : TSplitterPanelCore(AOwner, AParent) {
  // The sides register through a dynamic_cast of their parent to TSplitterPanel, which succeeds
  // only once this constructor body runs; from the base constructor they would stay unregistered.
  CreateSides();
  FinishCreation();
}

TSplitterPanel::~TSplitterPanel() {
  FDestroying = true;
  for (wxWindow*& s : FSides) {
    auto* side = dynamic_cast<TSplitterPanelSide*>(s);
    if (side && side->CreatedByPanel) {
      // The slot is emptied first, so no pointer to a side being deleted remains. Sides made
      // elsewhere are not deleted here.
      s = nullptr;
      delete side;
    }
  }
}

void TSplitterPanel::CreateSides() {
  if (FDestroying) return;
  for (int i = 0; i < 2; ++i)
    if (!FSides[i]) {
      // The pointer is not stored here: the side's constructor fills the free slot through
      // RegisterSide, slot 0 in the first round and slot 1 in the second.
      auto* s = new TSplitterPanelSide(Owner(), this);
      s->CreatedByPanel = true;
    }
}

TSplitterPanelSide* TSplitterPanel::GetSide(int AIndex) const {
  if (AIndex < 0 || AIndex > 1) return nullptr;
  // The unchecked cast relies on the slots holding TSplitterPanelSide windows only, although
  // RegisterSide takes a plain wxWindow. An empty slot gives null.
  return static_cast<TSplitterPanelSide*>(FSides[AIndex]);
}
