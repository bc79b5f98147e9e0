#include "EditWithButton.h"

#include <algorithm>

#include "VxApplication.h"
#include "VxLayout.h"

namespace {
// Design pixels between the edit and the button.
constexpr int kButtonGap = 3;
}

TEditWithButton::TEditWithButton(TComponent* AOwner, wxWindow* AParent) : TCompositeControl(AOwner, AParent) {
  FButton = new TButton(this, this);
  MakeSpeedButton(FButton);  // clicked only: the edit is the Tab stop
  FButton->SetCaption("...");
  FButton->SetWindowStyleFlag(FButton->GetWindowStyleFlag() | wxBU_EXACTFIT);
  FButton->OnClick = [this](TComponent*) { ButtonClick(); };
  FEdit = new TEdit(this, this);
  FEdit->OnChange = [this](TComponent*) { EditChanged(); };
  SetSize(ScaleDesign(100), ContentHeight());
  ArrangeNow();
}

TNotifyEvent* TEditWithButton::FindNotifyEvent(const std::string& AName) {
  if (AName == "OnChange") return &OnChange;
  if (AName == "OnButtonClick") return &OnButtonClick;
  return nullptr;
}

void TEditWithButton::SetValue(const std::string& AValue) {
  if (AValue == FValue) return;
  FValue = AValue;
  FEdit->SetToolTip(StrToWx(AValue));
  FEdit->SetText(AValue);  // the edit reports the change: EditChanged runs
}

void TEditWithButton::EditChanged() {
  FValue = FEdit->Text();
  // A text too long for the box stays readable as the hint.
  FEdit->SetToolTip(StrToWx(FValue));
  FireEvent(OnChange, this);
}

void TEditWithButton::ButtonClick() { FireEvent(OnButtonClick, this); }

int TEditWithButton::ContentHeight() const { return FEdit ? FEdit->GetBestSize().y : 0; }

void TEditWithButton::ArrangeChildren(int AWidth, int AHeight) {
  if (!FEdit || !FButton) return;
  const int bw = std::max(AHeight, FButton->GetBestSize().x);
  const int gap = ScaleDesign(kButtonGap);
  const int ew = std::max(AWidth - bw - gap, 1);
  if (Flipped()) {
    FButton->SetSize(0, 0, bw, AHeight);
    FEdit->SetSize(bw + gap, 0, ew, AHeight);
  } else {
    FEdit->SetSize(0, 0, ew, AHeight);
    FButton->SetSize(AWidth - bw, 0, bw, AHeight);
  }
}
