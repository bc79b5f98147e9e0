/*
 * Keeps a drop-down of six rows in step with a stored unit. Row numbers and enum values are turned
 * into each other by plain casts, so the order of the appended rows must match TSizeType. The
 * setters move the row without firing; Change, run by the selection event or called directly,
 * stores the unit first and then notifies.
 */
#include "SizeTypeComboBox.h"

#include "ComboBoxLines.h"
#include "QNKBasic.h"
#include "VxApplication.h"

TSizeTypeComboBox::TSizeTypeComboBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TDropDownList>(AOwner, AParent) {
  for (const char* c : {FStrBestUnit.c_str(), "Byte", "KB", "MB", "GB", "TB"}) Append(StrToWx(c));
  SetSizeType(sizeTypeBestUnit);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Change(GetSelection()); });
}

TNotifyEvent* TSizeTypeComboBox::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

void TSizeTypeComboBox::SetSizeType(TSizeType AValue) {
  if (AValue < sizeTypeBestUnit || AValue > sizeTypeTB) return;
  FSizeType = AValue;
  SetSelection(static_cast<int>(AValue));
}

std::string TSizeTypeComboBox::SizeTypeAsString() const { return SizeTypeToStr(FSizeType); }

void TSizeTypeComboBox::SetSizeTypeAsString(const std::string& AText) {
  SetSizeType(StrToSizeType(AText, sizeTypeBestUnit));
}

void TSizeTypeComboBox::SetStrBestUnit(const std::string& AValue) {
  if (AValue == FStrBestUnit) return;
  FStrBestUnit = AValue;
  // Read before row 0 gets its new text, so the same row can be selected again afterwards.
  const int sel = GetSelection();
  SetString(0, StrToWx(AValue));
  // A selected row shows its new caption at once.
  if (sel == 0)
    ShowSelectedLineAgain(this, sel);
  else if (sel >= 0)
    SetSelection(sel);
}

void TSizeTypeComboBox::Change(int AIndex) {
  // Also drops -1, the toolkit's index for no selection.
  if (AIndex < 0 || AIndex > 5) return;
  if (GetSelection() != AIndex) SetSelection(AIndex);
  FSizeType = static_cast<TSizeType>(AIndex);
  if (OnSelectionChange) OnSelectionChange(this, FSizeType);
  FireEvent(OnChange, this);
}
