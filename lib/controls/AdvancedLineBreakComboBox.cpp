#include "AdvancedLineBreakComboBox.h"

#include "DropDownCount.h"
#include "QNKTextFiles.h"
#include "QNKBasic.h"

namespace {
}  // namespace

TAdvancedLineBreakComboBox::TAdvancedLineBreakComboBox(TComponent* AOwner, wxWindow* AParent)
    : TIDComboBoxWithEdit(AOwner, AParent) {
  BuildItems();
  SelectFirstItem();
}

void TAdvancedLineBreakComboBox::BuildItems() {
  TLineBreakParamArray rows;
  GetLineBreakParamList(rows, FShowItemAutoDetect, FShowItemKeep, FShowItemSystem, FShowItemsStandard,
                        FShowItemsExtended, FShowItemTab, FShowItemCustomStr, FShowItemCustomStrs,
                        FShowItemCustomCP, FShowItemCustomCPs, FShowItemFixedLineLength, FShowItemNoChar);
  BeginUpdate();
  Clear();
  for (const TLineBreakParamRec& r : rows) {
    const int id = static_cast<int>(r.LineBreakType);
    std::string caption = CaptionFunction ? CaptionFunction(id, true) : std::string();
    if (caption.empty()) caption = r.Caption;
    if (r.NeedsValue) caption += ":";
    AddItem(caption, AsciiLowerCase(r.Key), id, r.NeedsValue);
  }
  EndUpdate();
  SetDropDownCount(Count());
}

void TAdvancedLineBreakComboBox::UpdateItems() {
  const int index = List()->GetSelection();
  BuildItems();
  if (index >= 0 && index < static_cast<int>(List()->GetCount())) List()->SetSelection(index);
}
