#include "IDComboBox.h"

#include "DropDownCount.h"
#include "QNKUtf8Chars.h"
#include "VxApplication.h"
#include "VxServices.h"

TIDComboBox::TIDComboBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxComboBox>(AOwner, AParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              0) {
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Change(GetSelection()); });
  // A drop-down list opens on a press anywhere in it, its text too.
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
    if (FAllowEditing || !IsEnabled()) return e.Skip();
    Popup();
  });
  ApplyDropDownCount(this, FDropDownCount);
}

void TIDComboBox::SetDropDownCount(int AValue) {
  FDropDownCount = AValue;
  ApplyDropDownCount(this, AValue);
}

TIDComboBox::~TIDComboBox() { FItems.clear(); }

TNotifyEvent* TIDComboBox::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

int TIDComboBox::Append1(const TIDComboBoxItem& AItem) {
  // Appending never sorts, whatever Sorted says.
  FItems.push_back(AItem);
  FItems.back().SortKey.clear();
  Append(StrToWx(AItem.Caption));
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
  if (AIndex < static_cast<int>(GetCount())) Delete(static_cast<unsigned>(AIndex));
  const int next = AIndex < Count() ? AIndex : AIndex - 1;
  if (next >= 0 && next < static_cast<int>(GetCount())) {
    SetSelection(next);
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
  wxComboBox::Clear();
  FSelectedIntId = -1;
  FSelectedStrId = NotGivenStr();
}

void TIDComboBox::BeginUpdate() {
  if (FUpdateDepth++ == 0) Freeze();
}

void TIDComboBox::EndUpdate() {
  if (FUpdateDepth == 0) return;
  if (--FUpdateDepth == 0) Thaw();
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
  if (AIndex < 0 || AIndex >= Count() || AIndex >= static_cast<int>(GetCount())) return;
  FItems[AIndex].Caption = ACaption;
  const int selected = GetSelection();
  SetString(static_cast<unsigned>(AIndex), StrToWx(ACaption));
  if (FItems[AIndex].IntId == FSelectedIntId) {
    if (selected >= 0) SetSelection(selected);
    if (FAllowEditing || selected == AIndex) ChangeValue(StrToWx(ACaption));
  }
}

void TIDComboBox::SetSelectedIntId(int32_t AValue) {
  if (AValue == FSelectedIntId) return;
  const int i = IndexOfIntId(AValue);
  if (i < 0 || i >= static_cast<int>(GetCount())) return;
  SetSelection(i);
  FSelectedIntId = AValue;
  FSelectedStrId = FItems[i].StrId;
}

void TIDComboBox::SetSelectedStrId(const std::string& AValue) {
  if (AValue == FSelectedStrId) return;
  const int i = IndexOfStrId(AValue);
  if (i < 0 || i >= static_cast<int>(GetCount())) return;
  SetSelection(i);
  FSelectedStrId = AValue;
  FSelectedIntId = FItems[i].IntId;
}

void TIDComboBox::SetAllowEditing(bool AValue) {
  FAllowEditing = AValue;
  SetEditable(AValue);
  // Without editing the box is a drop-down list: its text takes neither the
  // focus nor a caret (the focus stays on the box's button) and a click
  // anywhere on it opens the list (see the press handler). The toolkit's box
  // keeps its text field otherwise: it showed a caret, and a click on its
  // text opened nothing.
  using TGetChild = void* (*)(void*);
  using TSetCanFocus = void (*)(void*, int);
  static const auto getChild = ToolkitFunction<TGetChild>("gtk_bin_get_child");
  static const auto setCanFocus = ToolkitFunction<TSetCanFocus>("gtk_widget_set_can_focus");
  if (getChild && setCanFocus && GetHandle())
    if (void* entry = getChild(GetHandle())) setCanFocus(entry, AValue ? 1 : 0);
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
  if (n < 2 || n != static_cast<int>(GetCount())) return;
  std::vector<std::string> keys(n);
  for (int i = 0; i < n; ++i) {
    FItems[i].SortKey = WxToStr(GetString(static_cast<unsigned>(i)));
    keys[i] = KeyOf(FItems[i].SortKey);
  }
  QuickSort(keys, 0, n - 1);
  Freeze();
  for (int i = 0; i < n; ++i) SetString(static_cast<unsigned>(i), StrToWx(FItems[i].SortKey));
  const int sel = IndexOfIds(FSelectedIntId, FSelectedStrId);
  if (sel >= 0) SetSelection(sel);
  Thaw();
}

void TIDComboBox::Change(int AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  if (GetSelection() != AIndex && AIndex < static_cast<int>(GetCount())) SetSelection(AIndex);
  FSelectedIntId = FItems[AIndex].IntId;
  FSelectedStrId = FItems[AIndex].StrId;
  if (OnSelectionChange) OnSelectionChange(this, FItems[AIndex].StrId, FItems[AIndex].IntId);
  FireEvent(OnChange, this);
}
