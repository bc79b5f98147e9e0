// TAdvancedComboBox: the standard combo box with a drop-down count that the
// native list follows. Owners fill Items themselves.
#pragma once
#include "VxStdCtrls.h"

class TAdvancedComboBox : public TComboBox {
 public:
  TAdvancedComboBox(TComponent* AOwner, wxWindow* AParent);
  int DropDownCount() const { return FDropDownCount; }
  // The drop-down list shows that many rows at a time (8 at creation).
  void SetDropDownCount(int AValue);
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  int FDropDownCount = 8;
};
