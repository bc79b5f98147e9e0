#include "CollapsiblePanel.h"

#include <algorithm>

#include <wx/stattext.h>

#include "VxApplication.h"
#include "VxLayout.h"
#include "VxMenus.h"

void ArrangeHeaderBar(TRawPanel* AHeader, wxWindow* ACaption, bool ACaptionFills, TImageCheckBox* AMarker,
                      const THeaderSpacing& S) {
  if (!AHeader) return;
  wxSize cap = ACaption ? ACaption->GetBestSize() : wxSize(0, 0);
  // A label's cached best size can lag behind a new text or font: measure.
  if (auto* label = dynamic_cast<wxStaticText*>(ACaption)) {
    const wxSize ext = label->GetTextExtent(label->GetLabel());
    cap.x = std::max(cap.x, ext.x + 2);
    cap.y = std::max(cap.y, ext.y);
  }
  const wxSize mark = AMarker ? AMarker->GetSize() : wxSize(0, 0);
  const int H = std::max(cap.y, mark.y) + S.Top + S.Bottom;
  const int W = AHeader->GetClientSize().x;
  if (AHeader->GetSize().y != H) {
    const wxRect r = AHeader->GetRect();
    ::SetBounds(AHeader, r.x, r.y, r.width, H);
  }
  const int inner = H - S.Top - S.Bottom;
  int markerLeft = W;
  if (AMarker) {
    markerLeft = W - S.MarkerLeftRight - mark.x;
    AMarker->SetSize(markerLeft, S.Top + (inner - mark.y) / 2, mark.x, mark.y);
    markerLeft -= S.MarkerLeftRight;
  }
  if (ACaption) {
    const int x = S.CaptionLeftRight;
    const int w = ACaptionFills ? std::max(0, markerLeft - S.CaptionLeftRight - x) : cap.x;
    ACaption->SetSize(x, S.Top + (inner - cap.y) / 2, w, cap.y);
  }
}

// ---- TCollapsiblePanel ------------------------------------------------------------

TCollapsiblePanel::TCollapsiblePanel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(150), ScaleDesign(100)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL) {
  FHeader = new TRawPanel(this, this);
  ::SetAlign(FHeader, alTop);
  FMarker = new TImageCheckBox(this, FHeader);
  FMarker->SetIconSize(ScaleDesign(10));
  FMarker->SetAutoSize(true);
  FMarker->SetChecked(true);
  FLabel = new TLabel(this, FHeader);
  FLabel->SetCaption(FCaption);
  FLabel->SetFont(FLabel->GetFont().Bold());
  FHeader->OnClick = [this](TComponent*) { SetOpen(!FOpen); };
  FLabel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { SetOpen(!FOpen); });
  FMarker->OnChange = [this](TComponent*) { SetOpen(FMarker->Checked()); };
  FHeader->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    Arrange();
    e.Skip();
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
    FireEvent(OnClick, this);
    e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
  Arrange();
  CreateContent();
}

TCollapsiblePanel::~TCollapsiblePanel() {
  FDestroying = true;
  if (FContent && FContent->CreatedByPanel) {
    TCollapsiblePanelTab* c = FContent;
    FContent = nullptr;
    delete c;
  }
}

void TCollapsiblePanel::CreateContent() {
  if (FDestroying || FContent) return;
  auto* c = new TCollapsiblePanelTab(Owner(), this);
  c->CreatedByPanel = true;
}

void TCollapsiblePanel::Arrange() {
  ArrangeHeaderBar(FHeader, FLabel, false, FMarker, {FSpacingLeft, FSpacingRight, FSpacingTop, FCurrentBottom});
}

void TCollapsiblePanel::SetOpen(bool AValue) {
  if (AValue == FOpen) return;
  FOpen = AValue;
  FCurrentBottom = (AValue || FCollapseBehavior != cbcbsShrink) ? FSpacingBottom : 0;
  Arrange();
  FMarker->SetChecked(AValue);
  if (FContent) {
    FContent->Show(AValue);
    Realign(this);
  }
  FireEvent(OnChange, this);
  if (FMenuItem) FMenuItem->Checked = AValue;
}

void TCollapsiblePanel::SetCaption(const std::string& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  FLabel->SetCaption(AValue);
  Arrange();
}

void TCollapsiblePanel::SetCaptionBold(bool AValue) {
  if (AValue == FCaptionBold) return;
  FCaptionBold = AValue;
  wxFont f = FLabel->GetFont();
  f.SetWeight(AValue ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  FLabel->SetFont(f);
  FLabel->InvalidateBestSize();
  Arrange();
}

void TCollapsiblePanel::SetCaptionBorderSpacingLeft(int AValue) {
  if (AValue == FSpacingLeft) return;
  FSpacingLeft = AValue;
  Arrange();
}

void TCollapsiblePanel::SetCaptionBorderSpacingRight(int AValue) {
  if (AValue == FSpacingRight) return;
  FSpacingRight = AValue;
  Arrange();
}

void TCollapsiblePanel::SetCaptionBorderSpacingTop(int AValue) {
  if (AValue == FSpacingTop) return;
  FSpacingTop = AValue;
  Arrange();
}

void TCollapsiblePanel::SetCaptionBorderSpacingBottom(int AValue) {
  if (AValue == FSpacingBottom) return;
  FSpacingBottom = AValue;
  FCurrentBottom = AValue;  // at once, whatever the open state
  Arrange();
}

void TCollapsiblePanel::SetMenuItem(TMenuItem* AItem) {
  if (AItem == FMenuItem) return;
  FMenuItem = AItem;
  if (AItem) AItem->OnClick = [this](TComponent*) { SetOpen(!FOpen); };
}

// ---- TCollapsiblePanelTab -----------------------------------------------------------

TCollapsiblePanelTab::TCollapsiblePanelTab(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(50)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL) {
  ::SetAlign(this, alClient);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
  if (auto* p = dynamic_cast<TCollapsiblePanel*>(AParent))
    if (!p->FContent) {
      p->FContent = this;
      Show(p->FOpen);
    }
}

TCollapsiblePanelTab::~TCollapsiblePanelTab() {
  if (auto* p = dynamic_cast<TCollapsiblePanel*>(GetParent()))
    if (p->FContent == this) p->FContent = nullptr;
}

bool TCollapsiblePanelTab::Reparent(wxWindowBase* ANewParent) {
  wxWindow* old = GetParent();
  if (ANewParent == old) return false;
  auto* oldPanel = dynamic_cast<TCollapsiblePanel*>(old);
  if (oldPanel && oldPanel->FContent == this) oldPanel->FContent = nullptr;
  const bool r = TWinControl<wxWindow>::Reparent(ANewParent);
  if (oldPanel && oldPanel->FDestroying) return r;
  if (auto* p = dynamic_cast<TCollapsiblePanel*>(static_cast<wxWindow*>(ANewParent)))
    if (!p->FContent) p->FContent = this;
  return r;
}
