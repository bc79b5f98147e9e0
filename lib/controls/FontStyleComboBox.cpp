/*
 * Fills a drop-down list with four font styles and keeps one style value in step with the row
 * shown. Writes by number or keyword end in SetFontStyleType, which moves the row; a user's choice
 * runs the other way, through Change, which takes the value from the row.
 */
#include "FontStyleComboBox.h"

#include "QNKByteArrays.h"
#include "VxApplication.h"

TFontStyleComboBox::TFontStyleComboBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TDropDownList>(AOwner, AParent) {
  Freeze();
  Clear();
  for (const char* c : {"Regular", "Bold", "Italic", "Bold Italic"}) Append(wxString::FromUTF8(c));
  // Matches the initial fstRegular, so value and row agree from the start.
  SetSelection(0);
  Thaw();
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Change(GetSelection()); });
}

TNotifyEvent* TFontStyleComboBox::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

void TFontStyleComboBox::SetFontStyleType(TFontStyleType AValue) {
  // Selected again when the box shows no row (an owner cleared it).
  if (AValue == FFontStyleType && GetSelection() >= 0) return;
  // Stored before the row is checked: with an emptied list the value still changes, and the box
  // shows no row.
  FFontStyleType = AValue;
  const int row = FontStyleTypeToIndex(AValue);
  if (row >= 0 && static_cast<unsigned>(row) < GetCount()) SetSelection(row);
  else SetSelection(wxNOT_FOUND);
}

void TFontStyleComboBox::SetFontStyleTypeAsInt(int AValue) {
  switch (AValue) {
    case 1: SetFontStyleType(fstBold); break;
    case 2: SetFontStyleType(fstItalic); break;
    case 3: SetFontStyleType(fstBoldItalic); break;
    default: SetFontStyleType(fstRegular); break;
  }
}

std::string TFontStyleComboBox::FontStyleTypeAsString() const { return FontStyleTypeToStr(FFontStyleType); }

void TFontStyleComboBox::SetFontStyleTypeAsString(const std::string& AText) {
  SetFontStyleType(StrToFontStyleType(AText));
}

void TFontStyleComboBox::Change(int AIndex) {
  if (AIndex < 0 || static_cast<unsigned>(AIndex) >= GetCount()) return;
  if (GetSelection() != AIndex) SetSelection(AIndex);
  switch (AIndex) {
    case 1: FFontStyleType = fstBold; break;
    case 2: FFontStyleType = fstItalic; break;
    case 3: FFontStyleType = fstBoldItalic; break;
    // Row 0, and any row past the fourth, counts as regular.
    default: FFontStyleType = fstRegular; break;
  }
  // The old value is not compared, so Change(2) twice fires twice; the handler already reads the
  // new style.
  FireEvent(OnChange, this);
}
