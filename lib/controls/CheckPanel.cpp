#include "CheckPanel.h"

#include "VxApplication.h"
#include "VxLayout.h"

TCheckPanel::TCheckPanel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(150), ScaleDesign(100)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL) {
  FHeader = new TRawPanel(this, this);
  ::SetAlign(FHeader, alTop);
  FMarker = new TImageCheckBox(this, FHeader);
  FMarker->SetIconSize(ScaleDesign(10));
  FMarker->SetAutoSize(true);
  FMarker->SetChecked(true);
  FCheckBox = new TCheckBoxML(this, FHeader);
  FCheckBox->SetCaption(FCaption);
  FHeader->OnClick = [this](TComponent*) { SetOpen(!FOpen); };
  FMarker->OnChange = [this](TComponent*) { SetOpen(FMarker->Checked()); };
  FCheckBox->OnChange = [this](TComponent*) { CheckBoxChanged(); };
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

TCheckPanel::~TCheckPanel() {
  FDestroying = true;
  if (FContent && FContent->CreatedByPanel) {
    TCheckPanelTab* c = FContent;
    FContent = nullptr;
    delete c;
  }
}

void TCheckPanel::CreateContent() {
  if (FDestroying || FContent) return;
  auto* c = new TCheckPanelTab(Owner(), this);
  c->CreatedByPanel = true;
}

void TCheckPanel::Arrange() { ArrangeHeaderBar(FHeader, FCheckBox, true, FMarker, FSpacing); }

void TCheckPanel::SetOpen(bool AValue) {
  if (AValue == FOpen) return;
  FOpen = AValue;
  FMarker->SetChecked(AValue);
  if (FContent) {
    FContent->Show(AValue);
    Realign(this);
  }
  FireEvent(OnChange, this);
}

void TCheckPanel::SetChecked(bool AValue) {
  if (AValue == FChecked) return;
  FChecked = AValue;
  FCheckBox->SetChecked(AValue);  // reports its change like a click
}

void TCheckPanel::CheckBoxChanged() {
  FChecked = FCheckBox->Checked();
  SetOpen(FChecked);
  FireEvent(OnChange, this);
}

void TCheckPanel::SetCaption(const std::string& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  FCheckBox->SetCaption(AValue);
  Arrange();
}

void TCheckPanel::SetCaptionBorderSpacingLeft(int AValue) {
  if (AValue == FSpacing.CaptionLeftRight) return;
  FSpacing.CaptionLeftRight = AValue;
  Arrange();
}

void TCheckPanel::SetCaptionBorderSpacingRight(int AValue) {
  if (AValue == FSpacing.MarkerLeftRight) return;
  FSpacing.MarkerLeftRight = AValue;
  Arrange();
}

void TCheckPanel::SetCaptionBorderSpacingTop(int AValue) {
  if (AValue == FSpacing.Top) return;
  FSpacing.Top = AValue;
  Arrange();
}

void TCheckPanel::SetCaptionBorderSpacingBottom(int AValue) {
  if (AValue == FSpacing.Bottom) return;
  FSpacing.Bottom = AValue;
  Arrange();
}

TCheckPanelTab::TCheckPanelTab(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(50)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL) {
  ::SetAlign(this, alClient);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
  if (auto* p = dynamic_cast<TCheckPanel*>(AParent))
    if (!p->FContent) {
      p->FContent = this;
      Show(p->FOpen);
    }
}

TCheckPanelTab::~TCheckPanelTab() {
  if (auto* p = dynamic_cast<TCheckPanel*>(GetParent()))
    if (p->FContent == this) p->FContent = nullptr;
}

bool TCheckPanelTab::Reparent(wxWindowBase* ANewParent) {
  wxWindow* old = GetParent();
  if (ANewParent == old) return false;
  auto* oldPanel = dynamic_cast<TCheckPanel*>(old);
  if (oldPanel && oldPanel->FContent == this) oldPanel->FContent = nullptr;
  const bool r = TWinControl<wxWindow>::Reparent(ANewParent);
  if (oldPanel && oldPanel->FDestroying) return r;
  if (auto* p = dynamic_cast<TCheckPanel*>(static_cast<wxWindow*>(ANewParent)))
    if (!p->FContent) p->FContent = this;
  return r;
}
