#include "LineBreakComboBox.h"

#include <cctype>

#include "DropDownCount.h"
#include "QNKBasic.h"
#include "QNKTextFiles.h"
#include "VxApplication.h"

namespace {

std::string LowerTrim(const std::string& AText) {
  std::string s = Trim(AText);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Ids whose key is no parameter string of their own.
bool IsCustomId(int32_t AType) { return AType == 110 || AType == 111 || AType == 120 || AType == 121 || AType == 130; }

}  // namespace

void LineBreakComboBoxTypes(TIntArray& AList, bool AExtended) {
  AList.clear();
  GetLineBreakTypes(AList, AExtended);
}

std::string LineBreakComboBoxKey(int32_t AType) {
  // Binary files have a key for settings but no parameter string.
  if (AType == 4) return "binary";
  std::string key;
  if (IsCustomId(AType) || !BuildLineBreakParamStr(AType, std::string(), 0, key) || key.empty()) return "unknown";
  return key;
}

std::string LineBreakComboBoxCaption(int32_t AType, bool ALong) {
  // The pseudo kinds have short captions of their own ("AUTO", "NO
  // LINEBREAK"); the others have long ones whose short form ends before " - ".
  std::string c = IsCustomId(AType) ? std::string("UNKOWN") : LineBreakTypeDisplayName(AType, false);
  if (!ALong) {
    const size_t p = c.find(" - ");
    if (p != std::string::npos) c.resize(p);
  }
  return c;
}

int32_t LineBreakComboBoxTypeFromText(const std::string& AText) {
  const std::string s = LowerTrim(AText);
  // LineBreakAsIsoString writes "nochar" for 7, but the text library's key
  // lookup knows no "nochar" and gives 3 (system): read as a key only, the
  // control's own stored value 7 would come back as 3. So it is taken as 7.
  // A repair: the control's "no character" setting, saved and read again,
  // came back as the system's line break.
  if (s == "nochar") return 7;
  if (s == "binary") return 4;
  const int fromKey = LineBreakTypeFromKey(s);
  if (fromKey != 3 || s == "system") return fromKey;
  // A caption read back from LineBreakAsString is understood too.
  TLineBreakParamArray rows;
  GetLineBreakParamList(rows, true, true, true, true, true, true, false, false, false, false, false, true);
  for (const TLineBreakParamRec& r : rows) {
    const int32_t id = static_cast<int32_t>(r.LineBreakType);
    if (s == LowerTrim(LineBreakComboBoxCaption(id, true))) return id;
  }
  return 3;
}

TLineBreakComboBox::TLineBreakComboBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TDropDownList>(AOwner, AParent) {
  CaptionFunction = [](int32_t AType, bool ALong) { return LineBreakTypeDisplayName(AType, ALong); };
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Change(GetSelection()); });
  BuildItems();
}

TNotifyEvent* TLineBreakComboBox::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

void TLineBreakComboBox::BuildItems() {
  Freeze();
  wxComboBox::Clear();
  FRowIds.clear();
  auto caption = [this](int32_t AId) {
    return CaptionFunction ? CaptionFunction(AId, true) : LineBreakTypeDisplayName(AId, true);
  };
  auto add = [&](int32_t AId) {
    Append(StrToWx(caption(AId)));
    FRowIds.push_back(AId);
  };
  if (FShowAuto) add(1);
  if (FShowKeep) add(2);
  if (FShowSystem) add(3);
  TIntArray types;
  LineBreakComboBoxTypes(types, FShowExtended);
  int selected = -1;
  for (int32_t id : types) {
    add(id);
    if (id == FLineBreak && selected < 0) selected = static_cast<int>(FRowIds.size()) - 1;
  }
  FDropDownCount = static_cast<int>(FRowIds.size());
  ApplyDropDownCount(this, FDropDownCount);
  SetSelection(selected >= 0 ? selected : wxNOT_FOUND);
  Thaw();
}

void TLineBreakComboBox::UpdateItems() {
  const int index = GetSelection();
  BuildItems();
  SetSelection(index >= 0 && index < static_cast<int>(GetCount()) ? index : wxNOT_FOUND);
}

void TLineBreakComboBox::SetShowItemAutoDetect(bool AValue) {
  if (AValue == FShowAuto) return;
  FShowAuto = AValue;
  BuildItems();
}

void TLineBreakComboBox::SetShowItemKeep(bool AValue) {
  if (AValue == FShowKeep) return;
  FShowKeep = AValue;
  BuildItems();
}

void TLineBreakComboBox::SetShowItemSystem(bool AValue) {
  if (AValue == FShowSystem) return;
  FShowSystem = AValue;
  BuildItems();
}

void TLineBreakComboBox::SetShowExtendedItems(bool AValue) {
  if (AValue == FShowExtended) return;
  FShowExtended = AValue;
  BuildItems();
}

void TLineBreakComboBox::SetShowItems(bool AAutoDetect, bool AKeep, bool ASystem, bool AExtended) {
  FShowAuto = AAutoDetect;
  FShowKeep = AKeep;
  FShowSystem = ASystem;
  FShowExtended = AExtended;
  BuildItems();
}

void TLineBreakComboBox::SetLineBreak(int32_t AValue) {
  // Selected again when the box shows no row (an owner cleared it).
  if (AValue == FLineBreak && GetSelection() >= 0) return;
  for (size_t i = 0; i < FRowIds.size(); ++i) {
    if (FRowIds[i] != AValue) continue;
    SetSelection(static_cast<int>(i));
    FLineBreak = AValue;
    return;
  }
}

void TLineBreakComboBox::SetFromText(const std::string& AText) {
  // The parsed value is taken even without a row, and the shown row follows it
  // so that the box never shows one kind while holding another.
  FLineBreak = LineBreakComboBoxTypeFromText(AText);
  int row = wxNOT_FOUND;
  for (size_t i = 0; i < FRowIds.size(); ++i)
    if (FRowIds[i] == FLineBreak) {
      row = static_cast<int>(i);
      break;
    }
  SetSelection(row);
}

void TLineBreakComboBox::Change(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FRowIds.size())) return;
  if (GetSelection() != AIndex) SetSelection(AIndex);
  FLineBreak = FRowIds[AIndex];
  if (OnSelectionChange) OnSelectionChange(this, FLineBreak);
  FireEvent(OnChange, this);
}
