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

// ---- the header bar and the section panel -------------------------------------------

TSectionHeader CreateSectionHeader(TComponent* AOwner, wxWindow* APanel) {
  TSectionHeader h;
  h.Bar = new TRawPanel(AOwner, APanel);
  ::SetAlign(h.Bar, alTop);
  h.Marker = new TImageCheckBox(AOwner, h.Bar);
  h.Marker->SetIconSize(ScaleDesign(10));
  h.Marker->SetAutoSize(true);
  h.Marker->SetChecked(true);
  return h;
}

void BindSectionHeader(const TSectionHeader& AHeader, std::function<void()> AToggle,
                       std::function<void(bool)> ASetOpen, std::function<void()> AArrange) {
  AHeader.Bar->OnClick = [AToggle](TComponent*) { AToggle(); };
  TImageCheckBox* marker = AHeader.Marker;
  marker->OnChange = [marker, ASetOpen](TComponent*) { ASetOpen(marker->Checked()); };
  AHeader.Bar->Bind(wxEVT_SIZE, [AArrange](wxSizeEvent& e) {
    AArrange();
    e.Skip();
  });
}

TLabel* CreateHeaderLabel(TComponent* AOwner, TRawPanel* ABar, const std::string& ACaption,
                          std::function<void()> AToggle) {
  auto* label = new TLabel(AOwner, ABar);
  label->SetCaption(ACaption);
  label->SetFont(label->GetFont().Bold());
  // Any press on the caption toggles, as a press on the bar around it does;
  // a quick second press (a double click) toggles again.
  BindMousePresses(label, [AToggle](TMouseButton, wxMouseEvent&) { AToggle(); });
  return label;
}

void SetHeaderLabelBold(TLabel* ALabel, bool ABold) {
  wxFont f = ALabel->GetFont();
  f.SetWeight(ABold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  ALabel->SetFont(f);
  ALabel->InvalidateBestSize();
}

TSectionPanel::TSectionPanel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(150), ScaleDesign(100)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL),
      FHeader(CreateSectionHeader(this, this)) {
  // A press of any button on the panel's own surface is its click, once per
  // press. The release of a left click reports no second click: a host's
  // handler would otherwise run twice for one left click (a handler that
  // toggles something would undo itself) and once for any other button.
  BindMousePresses(this, [this](TMouseButton, wxMouseEvent& e) {
    FireEvent(OnClick, this);
    e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
}

TSectionPanel::~TSectionPanel() { FreeContent(); }

void TSectionPanel::FreeContent() {
  FDestroying = true;
  if (FContentArea && FContentArea->CreatedByPanel) {
    TSectionTabBase* c = FContentArea;
    FContentArea = nullptr;
    delete c;
  }
}

TSectionTabBase::TSectionTabBase(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(50)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL) {
  ::SetAlign(this, alClient);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
}

void TLabelHeaderProperties::SetCaption(const std::string& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  FLabel->SetCaption(AValue);
  HeaderChanged();
}

void TLabelHeaderProperties::SetCaptionBold(bool AValue) {
  if (AValue == FCaptionBold) return;
  FCaptionBold = AValue;
  SetHeaderLabelBold(FLabel, AValue);
  HeaderChanged();
}

void TLabelHeaderProperties::SetCaptionBorderSpacingLeft(int AValue) {
  if (AValue == FSpacingLeft) return;
  FSpacingLeft = AValue;
  HeaderChanged();
}

void TLabelHeaderProperties::SetCaptionBorderSpacingRight(int AValue) {
  if (AValue == FSpacingRight) return;
  FSpacingRight = AValue;
  HeaderChanged();
}

// A linked menu item used to keep the panel's toggle handler after it was
// unlinked and after the panel was freed, and the panel kept a freed item:
// a click on the item then, or a change of the open state after the item
// was freed, used freed memory. The link (shared with every other object that
// puts a click handler on a control it does not own) forgets a freed item
// and takes back only its own handler.
TLabelHeaderProperties::~TLabelHeaderProperties() = default;

TMenuItem* TLabelHeaderProperties::MenuItem() const { return dynamic_cast<TMenuItem*>(FMenuItemLink.Control()); }

void TLabelHeaderProperties::SetMenuItem(TMenuItem* AItem) {
  if (AItem == MenuItem() && AItem) return;
  if (!AItem) {
    FMenuItemLink.Unlink();
    return;
  }
  FMenuItemLink.Link(AItem, &AItem->OnClick, [this](TComponent*) { ToggleOpen(); });
}

// ---- TCollapsiblePanel ------------------------------------------------------------

TCollapsiblePanel::TCollapsiblePanel(TComponent* AOwner, wxWindow* AParent)
    : TSectionPanel(AOwner, AParent), TLabelHeaderProperties("CollapsiblePanel") {
  FLabel = CreateHeaderLabel(this, FHeader.Bar, FCaption, [this] { SetOpen(!FOpen); });
  BindSectionHeader(
      FHeader, [this] { SetOpen(!FOpen); }, [this](bool AOpen) { SetOpen(AOpen); }, [this] { Arrange(); });
  Arrange();
  CreateContent<TCollapsiblePanelTab>();
}

TCollapsiblePanel::~TCollapsiblePanel() { FreeContent(); }

void TCollapsiblePanel::Arrange() {
  ArrangeHeaderBar(FHeader.Bar, FLabel, false, FHeader.Marker,
                   {FSpacingLeft, FSpacingRight, FSpacingTop, FCurrentBottom});
}

void TCollapsiblePanel::SetOpen(bool AValue) {
  if (AValue == FOpen) return;
  FOpen = AValue;
  FCurrentBottom = (AValue || FCollapseBehavior != cbcbsShrink) ? FSpacingBottom : 0;
  Arrange();
  FHeader.Marker->SetChecked(AValue);
  if (FContentArea) {
    FContentArea->Show(AValue);
    Realign(this);
  }
  FireEvent(OnChange, this);
  if (TMenuItem* item = MenuItem()) item->Checked = AValue;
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

