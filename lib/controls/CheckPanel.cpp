/*
 * Couples a section's open state to a check box in its header. A changed check box arrives in
 * CheckBoxChanged, which copies its state and opens or closes the content through SetOpen; SetOpen
 * moves the marker and the content but never the check box. Caption and spacing changes lay the
 * header out again through Arrange.
 */
#include "CheckPanel.h"

#include "VxApplication.h"
#include "VxLayout.h"

TCheckPanel::TCheckPanel(TComponent* AOwner, wxWindow* AParent) : TSectionPanel(AOwner, AParent) {
  FCheckBox = new TCheckBoxML(this, FHeader.Bar);
  FCheckBox->SetCaption(FCaption);
  BindSectionHeader(
      FHeader, [this] { SetOpen(!FOpen); }, [this](bool AOpen) { SetOpen(AOpen); }, [this] { Arrange(); });
  FCheckBox->OnChange = [this](TComponent*) { CheckBoxChanged(); };
  Arrange();
  CreateContent<TCheckPanelTab>();
}

TCheckPanel::~TCheckPanel() { FreeContent(); }

void TCheckPanel::Arrange() { ArrangeHeaderBar(FHeader.Bar, FCheckBox, true, FHeader.Marker, FSpacing); }

void TCheckPanel::SetOpen(bool AValue) {
  if (AValue == FOpen) return;
  // Stored before the marker is set: should the marker report the change back into SetOpen, the
  // test above ends that call.
  FOpen = AValue;
  FHeader.Marker->SetChecked(AValue);
  if (FContentArea) {
    FContentArea->Show(AValue);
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
  // The right spacing goes to the marker's field, the left one to the caption's.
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
