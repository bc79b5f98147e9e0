#include "IDComboBox.h"

#include "ComboBoxLines.h"
#include "DropDownCount.h"
#include "VxDropDownList.h"
#include "QNKUtf8Chars.h"
#include "VxApplication.h"

TIDComboBox::TIDComboBox(TComponent* AOwner, wxWindow* AParent) : TSwitchableComboBox(AOwner, AParent, true) {
  SetDropDownCount(16);
}

void TIDComboBox::BoxChosen(wxCommandEvent&) { Change(Box()->GetSelection()); }

void TIDComboBox::BoxTextChanged(wxCommandEvent&) {
  // A choice from the list writes the text too; BoxChosen reports it.
  if (!AllowEditing() || Box()->GetSelection() != wxNOT_FOUND) return;
  // A typed caption chooses its line (the first of two with one caption):
  // typing "Row 2" showed that row while the ids held another. The line is
  // not selected in the toolkit's box, which would write the text anew and
  // put the caret at its start; the ids and the events follow the text. The
  // caption of the line held is no new choice.
  const wxString typed = Box()->GetValue();
  const int held = IndexOfIds(FSelectedIntId, FSelectedStrId);
  if (held >= 0 && held < static_cast<int>(Box()->GetCount()) && Box()->GetString(static_cast<unsigned>(held)) == typed)
    return;
  const int line = Box()->FindString(typed, true);
  if (line >= 0 && line < Count()) TakeChoice(line);
}

int TIDComboBox::HeldLine() const {
  const int held = IndexOfIds(FSelectedIntId, FSelectedStrId);
  return held >= 0 && held < static_cast<int>(GetCount()) ? held : GetSelection();
}

TIDComboBox::~TIDComboBox() { FItems.clear(); }

TNotifyEvent* TIDComboBox::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

int TIDComboBox::Append1(const TIDComboBoxItem& AItem) {
  // Appending never sorts, whatever Sorted says.
  FItems.push_back(AItem);
  FItems.back().SortKey.clear();
  Box()->Append(StrToWx(AItem.Caption));
  return static_cast<int>(FItems.size()) - 1;
}

int TIDComboBox::AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId) {
  TIDComboBoxItem item;
  item.TextIndex = -1;
  item.StrId = AStrId;
  item.IntId = AIntId;
  item.Caption = ACaption;
  return Append1(item);
}

int TIDComboBox::AddItemByTextIndex(int32_t ATextIndex, const std::string& AStrId, int32_t AIntId) {
  TIDComboBoxItem item;
  item.TextIndex = ATextIndex;
  item.StrId = AStrId;
  item.IntId = AIntId;
  return Append1(item);
}

bool TIDComboBox::DeleteItem(int AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return false;
  FItems.erase(FItems.begin() + AIndex);
  if (AIndex < static_cast<int>(Box()->GetCount())) Box()->Delete(static_cast<unsigned>(AIndex));
  const int next = AIndex < Count() ? AIndex : AIndex - 1;
  if (next >= 0 && next < static_cast<int>(Box()->GetCount())) {
    Box()->SetSelection(next);
    Change(next);
  }
  return true;
}

bool TIDComboBox::DeleteItemById(const std::string& AStrId, int32_t AIntId) {
  bool deleted = false;
  for (int i = Count() - 1; i >= 0; --i) {
    if (i >= Count()) continue;
    if (FItems[i].StrId == AStrId && FItems[i].IntId == AIntId) deleted = DeleteItem(i) || deleted;
  }
  return deleted;
}

void TIDComboBox::Clear() {
  FItems.clear();
  Box()->Clear();
  FSelectedIntId = -1;
  FSelectedStrId = NotGivenStr();
}

void TIDComboBox::BeginUpdate() {
  // The rows added until the end of the update are laid out in the list
  // once, not once for every row added (see HoldComboRows).
  if (FUpdateDepth++ == 0) {
    FShowedNoRow = Box()->GetSelection() == wxNOT_FOUND;
    Freeze();
    HoldComboRows(Box(), true);
  }
}

void TIDComboBox::EndUpdate() {
  if (FUpdateDepth == 0) return;
  if (--FUpdateDepth == 0) {
    HoldComboRows(Box(), false);
    Thaw();
    // A box that showed no row (its owner's value is none of the rows) shows
    // none after the update either, unless the update chose a row: thawing
    // the toolkit's list put back the row it had last shown, so that after a
    // language switch the box showed a row its owner's value is not.
    if (FShowedNoRow && Box()->GetSelection() != wxNOT_FOUND) Box()->SetSelection(wxNOT_FOUND);
  }
  Refresh();
}

int32_t TIDComboBox::SelectFirstItem() {
  if (FItems.empty()) return -1;
  const int32_t id = FItems[0].IntId;
  SetSelectedIntId(id);
  return id;
}

int TIDComboBox::IndexOfIntId(int32_t AIntId) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].IntId == AIntId) return static_cast<int>(i);
  return -1;
}

int TIDComboBox::IndexOfStrId(const std::string& AStrId) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].StrId == AStrId) return static_cast<int>(i);
  return -1;
}

int TIDComboBox::IndexOfIds(int32_t AIntId, const std::string& AStrId) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].IntId == AIntId && FItems[i].StrId == AStrId) return static_cast<int>(i);
  return -1;
}

int32_t TIDComboBox::GetItemTextIndex(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FItems[AIndex].TextIndex : -1;
}

std::string TIDComboBox::GetItemCaption(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FItems[AIndex].Caption : std::string();
}

int32_t TIDComboBox::GetItemIntId(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FItems[AIndex].IntId : -1;
}

std::string TIDComboBox::GetItemStrId(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FItems[AIndex].StrId : std::string();
}

void TIDComboBox::SetItemCaption(int AIndex, const std::string& ACaption) {
  if (AIndex < 0 || AIndex >= Count() || AIndex >= static_cast<int>(Box()->GetCount())) return;
  FItems[AIndex].Caption = ACaption;
  const int selected = Box()->GetSelection();
  Box()->SetString(static_cast<unsigned>(AIndex), StrToWx(ACaption));
  if (!AllowEditing()) {
    // A drop-down list shows its selected line: the same selection, shown anew.
    ShowSelectedLineAgain(Box(), selected);
  } else if (FItems[AIndex].IntId == FSelectedIntId) {
    if (selected >= 0) Box()->SetSelection(selected);
    Box()->ChangeValue(StrToWx(ACaption));
  } else if (selected >= 0 && Box()->GetSelection() != selected) {
    Box()->SetSelection(selected);
  }
}

void TIDComboBox::SetSelectedIntId(int32_t AValue) {
  if (AValue == FSelectedIntId && Box()->GetSelection() >= 0) return;
  const int i = IndexOfIntId(AValue);
  if (i < 0 || i >= static_cast<int>(Box()->GetCount())) return;
  Box()->SetSelection(i);
  FShowedNoRow = false;
  FSelectedIntId = AValue;
  FSelectedStrId = FItems[i].StrId;
}

void TIDComboBox::SetSelectedStrId(const std::string& AValue) {
  // The value held is selected again when the box shows no row (an owner
  // cleared it for a value none of the rows stands for).
  if (AValue == FSelectedStrId && Box()->GetSelection() >= 0) return;
  const int i = IndexOfStrId(AValue);
  if (i < 0 || i >= static_cast<int>(Box()->GetCount())) return;
  Box()->SetSelection(i);
  FShowedNoRow = false;
  FSelectedStrId = AValue;
  FSelectedIntId = FItems[i].IntId;
}

void TIDComboBox::SetSorted(bool AValue) {
  // The toolkit's own sorting stays off: it would break the record-to-line pairing.
  if (AValue) SortItems();
  FSorted = AValue;
}

std::string TIDComboBox::KeyOf(const std::string& AText) { return TransliterateToASCII(UTF8UpperCase(AText)); }

void TIDComboBox::QuickSort(std::vector<std::string>& AKeys, int ALo, int AHi) {
  while (ALo < AHi) {
    int i = ALo, j = AHi;
    const std::string pivot = AKeys[(ALo + AHi) / 2];
    do {
      while (AKeys[i] < pivot) ++i;
      while (AKeys[j] > pivot) --j;
      if (i <= j) {
        std::swap(AKeys[i], AKeys[j]);
        std::swap(FItems[i], FItems[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (ALo < j) QuickSort(AKeys, ALo, j);
    ALo = i;
  }
}

void TIDComboBox::SortItems() {
  const int n = Count();
  if (n < 2 || n != static_cast<int>(Box()->GetCount())) return;
  std::vector<std::string> keys(n);
  for (int i = 0; i < n; ++i) {
    FItems[i].SortKey = WxToStr(Box()->GetString(static_cast<unsigned>(i)));
    keys[i] = KeyOf(FItems[i].SortKey);
  }
  QuickSort(keys, 0, n - 1);
  Freeze();
  TComboRowsHeld held(Box());
  for (int i = 0; i < n; ++i) Box()->SetString(static_cast<unsigned>(i), StrToWx(FItems[i].SortKey));
  const int sel = IndexOfIds(FSelectedIntId, FSelectedStrId);
  if (sel >= 0) ShowSelectedLineAgain(Box(), sel);
  Thaw();
}

void TIDComboBox::Change(int AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  if (Box()->GetSelection() != AIndex && AIndex < static_cast<int>(Box()->GetCount())) Box()->SetSelection(AIndex);
  TakeChoice(AIndex);
}

void TIDComboBox::TakeChoice(int AIndex) {
  FShowedNoRow = false;
  FSelectedIntId = FItems[AIndex].IntId;
  FSelectedStrId = FItems[AIndex].StrId;
  if (OnSelectionChange) OnSelectionChange(this, FItems[AIndex].StrId, FItems[AIndex].IntId);
  FireEvent(OnChange, this);
}
