#include "CSVParamComboBox.h"

#include "QNKTextFiles.h"

TCSVParamComboBox::TCSVParamComboBox(TComponent* AOwner, wxWindow* AParent) : TIDComboBoxWithEdit(AOwner, AParent) {
  BuildItems();
  SelectFirstItem();
}

void TCSVParamComboBox::BuildItems() {
  TCSVParamArray rows;
  GetCSVParamList(rows, FShowItemAutoDetect, FShowItemKeep, FShowItemFieldSeparatorSystem,
                  FShowItemsFieldSeparators, FShowItemsQuotes, FShowItemCustomStr, FShowItemCustomStrs,
                  FShowItemCustomCP, FShowItemCustomCPs, FShowItemFixedLength, FShowItemNoChar);
  BeginUpdate();
  Clear();
  for (const TCSVParamRec& r : rows) {
    const int id = static_cast<int>(r.ParamType);
    std::string caption = CaptionFunction ? CaptionFunction(id) : std::string();
    if (caption.empty()) caption = r.Caption;
    // The character itself is shown, except for the blank and the tab,
    // which cannot be seen.
    if (!r.Chars.empty() && id != 15 && id != 16) caption += " " + r.Chars;
    if (r.NeedsValue) caption += ":";
    AddItem(caption, r.Key, id, r.NeedsValue);
  }
  EndUpdate();
}

// The rows are cleared and captioned anew. Only the line used to be chosen
// again: the control's ids were left "none" and the typed value was gone, so
// a language switch threw the chosen value away.
void TCSVParamComboBox::UpdateItems() {
  RebuildKeepingChoice([this] { BuildItems(); });
}
