#include "IDComboBoxWithEdit.h"

#include <algorithm>

#include "DropDownCount.h"
#include "VxDropDownList.h"
#include "QNKUtf8Chars.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxServices.h"

TIDComboBoxWithEditList::TIDComboBoxWithEditList(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TDropDownList>(AOwner, AParent) {
  // The toolkit's list box sizes the row it shows to fit every row it
  // holds: whenever its size is asked after rows came (each time it is laid
  // out), it measured the text of every row, about 25 times per row from a
  // fill to the first paint. The list is as wide as the control and as high
  // as its row without rows (DoGetBestSize): the row shown is measured
  // alone. (The ID combo box shows its row in a text field, which measures
  // no row either.)
  using P = void*;
  const auto child = ToolkitFunction<P (*)(P)>("gtk_bin_get_child");
  const auto cellViewType = ToolkitFunction<unsigned long (*)()>("gtk_cell_view_get_type");
  const auto isA = ToolkitFunction<int (*)(P, unsigned long)>("g_type_check_instance_is_a");
  const auto fitModel = ToolkitFunction<void (*)(P, int)>("gtk_cell_view_set_fit_model");
  P shown = child && GetHandle() ? child(GetHandle()) : nullptr;
  if (shown && cellViewType && isA && fitModel && isA(shown, cellViewType())) fitModel(shown, 0);
  // Made without rows: its size now is the size without rows.
  FRowlessSize = TWinControl<TDropDownList>::DoGetBestSize();
  FRowlessFont = GetFont();
}

wxSize TIDComboBoxWithEditList::DoGetBestSize() const {
  // Measured once without rows, as the ID combo box takes its size once
  // when it is made: asked at every layout after rows were added, the
  // toolkit's best size measured every row's text anew, and a fill of
  // 10,000 rows took 20 times as long as the ID combo box's. A font set
  // after the rows came is measured once by the toolkit alone (the size of
  // its box around a text of no width), without a text measure per row.
  const wxFont font = GetFont();
  if (font == FRowlessFont) return FRowlessSize;
  FRowlessSize = GetCount() == 0 ? TWinControl<TDropDownList>::DoGetBestSize() : GetSizeFromTextSize(0);
  FRowlessFont = font;
  return FRowlessSize;
}

TIDComboBoxWithEdit::TIDComboBoxWithEdit(TComponent* AOwner, wxWindow* AParent) : TCompositeControl(AOwner, AParent) {
  // The spacing is a screen size; its default is 5 design pixels.
  FControlSpacing = ScaleDesign(5);
  FList = new TIDComboBoxWithEditList(this, this);
  FList->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Changed(false); });
  ApplyDropDownCount(FList, FDropDownCount);
  FEdit = new TEdit(this, this);
  FEdit->Hide();
  FEdit->OnChange = [this](TComponent*) {
    if (FQuiet == 0) Changed(true);
  };
  SetSize(ScaleDesign(100), ContentHeight());
  ArrangeNow();
}

TIDComboBoxWithEdit::~TIDComboBoxWithEdit() { FItems.clear(); }

TNotifyEvent* TIDComboBoxWithEdit::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

int TIDComboBoxWithEdit::ContentHeight() const {
  if (!FList || !FEdit) return 0;
  int h = FList->GetBestSize().y;
  if (FEdit->IsShown()) h += FControlSpacing + FEdit->GetBestSize().y;
  return h;
}

void TIDComboBoxWithEdit::ArrangeChildren(int AWidth, int AHeight) {
  if (!FList || !FEdit) return;
  const int lh = FList->GetBestSize().y;
  FList->SetSize(0, 0, AWidth, lh);
  if (FEdit->IsShown()) {
    const int top = lh + FControlSpacing;
    FEdit->SetSize(0, top, AWidth, std::max(AHeight - top, 1));
  }
}

void TIDComboBoxWithEdit::ShowEdit(bool AShow) {
  if (FEdit->IsShown() == AShow) return;
  FEdit->Show(AShow);
  ArrangeNow();
}

void TIDComboBoxWithEdit::SetEditTextQuietly(const std::string& AText) {
  ++FQuiet;
  FEdit->ChangeValue(StrToWx(AText));
  --FQuiet;
}

void TIDComboBoxWithEdit::SetControlSpacing(int AValue) {
  if (AValue == FControlSpacing) return;
  FControlSpacing = AValue;
  ArrangeNow();
}

void TIDComboBoxWithEdit::SetDropDownCount(int AValue) {
  FDropDownCount = AValue;
  ApplyDropDownCount(FList, AValue);
}

int TIDComboBoxWithEdit::AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId,
                                 bool AIsCustom) {
  TIDComboBoxWithEditItem item;
  item.StrId = AStrId;
  item.IntId = AIntId;
  item.Caption = ACaption;
  item.IsCustom = AIsCustom;
  FItems.push_back(item);
  FList->Append(StrToWx(ACaption));
  return Count() - 1;
}

void TIDComboBoxWithEdit::Clear() {
  FItems.clear();
  FList->Clear();
  FSelectedIntId = -1;
  FSelectedStrId = NotGivenStr();
}

void TIDComboBoxWithEdit::BeginUpdate() {
  // The rows added until the end of the update are laid out in the list
  // once, not once for every row added (see HoldComboRows).
  if (FUpdateDepth++ == 0) {
    FList->Freeze();
    HoldComboRows(FList, true);
  }
}

void TIDComboBoxWithEdit::EndUpdate() {
  if (FUpdateDepth == 0) return;
  if (--FUpdateDepth == 0) {
    HoldComboRows(FList, false);
    FList->Thaw();
  }
  Refresh();
}

int32_t TIDComboBoxWithEdit::SelectFirstItem() {
  if (FItems.empty()) return -1;
  const int32_t id = FItems[0].IntId;
  SetSelectedIntId(id);
  return id;
}

bool TIDComboBoxWithEdit::Matches(const TIDComboBoxWithEditItem& AItem, const std::string& AStrId) const {
  const std::string id = CaseSensitiveStrIds ? AItem.StrId : UTF8LowerCase(AItem.StrId);
  const std::string s = CaseSensitiveStrIds ? AStrId : UTF8LowerCase(AStrId);
  // A custom row matches when its key is found at the start of the id; an
  // empty key is found nowhere (it used to match every id).
  if (AItem.IsCustom) return !id.empty() && s.compare(0, id.size(), id) == 0;
  return s == id;
}

int TIDComboBoxWithEdit::IndexOfIntId(int32_t AIntId) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].IntId == AIntId) return static_cast<int>(i);
  return -1;
}

int TIDComboBoxWithEdit::IndexOfStrId(const std::string& AStrId) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (Matches(FItems[i], AStrId)) return static_cast<int>(i);
  return -1;
}

int TIDComboBoxWithEdit::IndexOfIds(int32_t AIntId, const std::string& AStrId) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].IntId == AIntId && Matches(FItems[i], AStrId)) return static_cast<int>(i);
  return -1;
}

void TIDComboBoxWithEdit::ChooseRow(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FList->GetCount())) return;
  FList->SetSelection(AIndex);
  Changed(false);
}

void TIDComboBoxWithEdit::Changed(bool AFromEdit) {
  const int i = FList->GetSelection();
  if (i < 0 || i >= Count()) return;
  TIDComboBoxWithEditItem& row = FItems[static_cast<size_t>(i)];
  FSelectedIntId = row.IntId;
  if (row.IsCustom) {
    if (AFromEdit)
      row.CustomText = FEdit->Text();
    else
      SetEditTextQuietly(row.CustomText);
    FSelectedStrId = row.StrId + row.CustomText;
  } else {
    FSelectedStrId = row.StrId;
  }
  ShowEdit(row.IsCustom);
  FireEvent(OnChange, this);
}

void TIDComboBoxWithEdit::SetSelectedStrId(const std::string& AValue) {
  // Selected again when the list shows no row (see TIDComboBox).
  if (AValue == FSelectedStrId && FList->GetSelection() >= 0) return;
  const int i = IndexOfStrId(AValue);
  if (i < 0 || i >= static_cast<int>(FList->GetCount())) return;
  TIDComboBoxWithEditItem& row = FItems[static_cast<size_t>(i)];
  FList->SetSelection(i);
  FSelectedIntId = row.IntId;
  FSelectedStrId = AValue;
  ShowEdit(row.IsCustom);
  if (row.IsCustom) {
    // The id matched the row's id at its start (in any case when ids are
    // compared without case): the rest is the custom text.
    const std::string rest = AValue.substr(std::min(AValue.size(), row.StrId.size()));
    // The row remembers the text, so choosing it again from the list brings
    // back this value rather than an older typed one.
    row.CustomText = rest;
    SetEditTextQuietly(rest);
  }
}

void TIDComboBoxWithEdit::SetSelectedIntId(int32_t AValue) {
  if (AValue == FSelectedIntId) return;
  const int i = IndexOfIntId(AValue);
  if (i < 0 || i >= static_cast<int>(FList->GetCount())) return;
  FList->SetSelection(i);
  FSelectedIntId = AValue;
  FSelectedStrId = FItems[static_cast<size_t>(i)].StrId;
}

void TIDComboBoxWithEdit::SortItems() {
  const int n = Count();
  if (n < 2 || n != static_cast<int>(FList->GetCount())) return;
  std::vector<std::pair<std::string, TIDComboBoxWithEditItem>> rows;
  for (int i = 0; i < n; ++i) {
    FItems[static_cast<size_t>(i)].SortKey = WxToStr(FList->GetString(static_cast<unsigned>(i)));
    rows.emplace_back(TransliterateToASCII(UTF8UpperCase(FItems[static_cast<size_t>(i)].SortKey)),
                      FItems[static_cast<size_t>(i)]);
  }
  // Quicksort, middle pivot, the same order as the ID combo box.
  auto sort = [&](auto&& self, int lo, int hi) -> void {
    while (lo < hi) {
      int i = lo, j = hi;
      const std::string pivot = rows[static_cast<size_t>((lo + hi) / 2)].first;
      do {
        while (rows[static_cast<size_t>(i)].first < pivot) ++i;
        while (rows[static_cast<size_t>(j)].first > pivot) --j;
        if (i <= j) {
          std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
          ++i;
          --j;
        }
      } while (i <= j);
      if (lo < j) self(self, lo, j);
      lo = i;
    }
  };
  sort(sort, 0, n - 1);
  FList->Freeze();
  TComboRowsHeld held(FList);
  for (int i = 0; i < n; ++i) {
    FItems[static_cast<size_t>(i)] = rows[static_cast<size_t>(i)].second;
    FList->SetString(static_cast<unsigned>(i), StrToWx(FItems[static_cast<size_t>(i)].SortKey));
  }
  const int sel = IndexOfIds(FSelectedIntId, FSelectedStrId);
  if (sel >= 0) FList->SetSelection(sel);
  FList->Thaw();
}

void TIDComboBoxWithEdit::SetSorted(bool AValue) {
  if (AValue) SortItems();
  FSorted = AValue;
}

void TIDComboBoxWithEdit::RebuildKeepingChoice(const std::function<void()>& ABuild) {
  const std::string strId = FSelectedStrId;
  const int32_t intId = FSelectedIntId;
  std::vector<std::pair<std::string, std::string>> typed;  // row id, its text
  for (const TIDComboBoxWithEditItem& r : FItems)
    if (r.IsCustom && !r.CustomText.empty()) typed.emplace_back(r.StrId, r.CustomText);
  ABuild();
  for (const auto& [id, text] : typed)
    for (TIDComboBoxWithEditItem& r : FItems)
      if (r.IsCustom && r.StrId == id) r.CustomText = text;
  if (!IsNotGiven(strId))
    SetSelectedStrId(strId);
  else if (intId != -1)
    SetSelectedIntId(intId);
}
