#include "AdvancedComboBox.h"

#include "DropDownCount.h"
#include "VxForms.h"

TAdvancedComboBox::TAdvancedComboBox(TComponent* AOwner, wxWindow* AParent) : TComboBox(AOwner, AParent) {
  ApplyDropDownCount(this, FDropDownCount);
}

void TAdvancedComboBox::SetDropDownCount(int AValue) {
  FDropDownCount = AValue;
  ApplyDropDownCount(this, AValue);
}

bool TAdvancedComboBox::SetProperty(const std::string& AName, const std::string& AValue) {
  if (AName == "DropDownCount") {
    int v = 0;
    if (!ParseFormInt(AValue, v)) return false;
    SetDropDownCount(v);
    return true;
  }
  return TComboBox::SetProperty(AName, AValue);
}
