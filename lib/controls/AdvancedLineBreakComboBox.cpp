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

// The rows are cleared and captioned anew. Only the line used to be chosen
// again: the control's ids were left "none" and the typed value was gone, so
// a language switch threw the chosen value away.
void TAdvancedLineBreakComboBox::UpdateItems() {
  RebuildKeepingChoice([this] { BuildItems(); });
}
