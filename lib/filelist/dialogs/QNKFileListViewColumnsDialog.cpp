/*
 * Runs the column and sorting dialog over a list model that it may outlive. LoadColumns turns a
 * column choice into entries, and these fill both the column list and the box for the automatic
 * sort column; the window itself is built only when it is first shown. After the modal run
 * ReadBack copies the sort controls into the properties, while the column rows stay in the list
 * control until GetColumnStates reads them. Sections left out by the permissions have no controls,
 * so access to them depends on the same permission or on a null check.
 */
#include "QNKFileListViewColumnsDialog.h"

#include <algorithm>

#include "CheckBoxML.h"
#include "IDComboBox.h"
#include "QNKBasic.h"
#include "QNKFileListDialogForm.h"
#include "RawPanel.h"
#include "VirtualListView.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxStdCtrls.h"

namespace {

// A bold heading that wraps onto more lines where the page is too narrow.
TLabel* Heading(TComponent* AOwner, wxWindow* APage, const std::string& ACaption, bool AFirst) {
  auto* l = new TLabel(AOwner, APage);
  l->SetCaption(ACaption);
  wxFont f = l->GetFont();
  f.SetWeight(wxFONTWEIGHT_BOLD);
  l->SetFont(f);
  l->SetWordWrap(true);
  l->SetSize(l->GetBestSize());
  SetAlign(l, alTop);
  // The first heading of a page has 10 design units above it, a later one 15, which sets its
  // section apart from the controls before it.
  SetDesignBorderSpacing(l, 10, AFirst ? 10 : 15, 10, 5);
  return l;
}

// Returns the control with its own type, so that a new control can be laid out and stored in one
// statement, as the sort radio buttons are.
template <class T>
T* Stack(T* AControl) {
  AControl->SetSize(AControl->GetBestSize());
  SetAlign(AControl, alTop);
  SetDesignBorderSpacing(AControl, 10, 0, 10, 5);
  return AControl;
}

}  // namespace

TFileListViewColumnsDialog::TFileListViewColumnsDialog(TFileListViewModel& AModel, bool AAllowColumnCustomization,
                                                       bool AAllowColumnSortAlgoSettings,
                                                       bool AAllowColumnAutoSortSettings)
    : FModel(AModel),
      FAllowCustomization(AAllowColumnCustomization),
      FAllowSortAlgo(AAllowColumnSortAlgoSettings),
      FAllowAutoSort(AAllowColumnAutoSortSettings) {}

TFileListViewColumnsDialog::~TFileListViewColumnsDialog() {
  FreeModalForm(Form, mrCancel);
}

std::string TFileListViewColumnsDialog::KeyOf(TFileListViewColumnType AType, int32_t AIndex) const {
  if (ColumnTypeToKey) return ColumnTypeToKey(AType, AIndex);
  // Without the list's key table: a key of its own that reads back.
  if (AType == flvColNone) return "none";
  // Type number 3 with index 2 gives "col3_2", the form that TypeOfKey takes apart again. A change
  // here needs the same change there.
  return "col" + std::to_string(static_cast<int>(AType)) + "_" + std::to_string(AIndex);
}

bool TFileListViewColumnsDialog::TypeOfKey(const std::string& AKey, TFileListViewColumnType& AType,
                                           int32_t& AIndex) const {
  if (KeyToColumnType) return KeyToColumnType(AKey, AType, AIndex);
  // Set before any parsing, so that a key that is refused below leaves "no column" in the results.
  AType = flvColNone;
  AIndex = 0;
  if (AKey == "none") return true;
  if (AKey.rfind("col", 0) != 0) return false;
  const size_t us = AKey.find('_');
  if (us == std::string::npos) return false;
  try {
    // In "col3_2" the underscore is at 4: one character from 3 on gives the type 3, and the text
    // from 5 on gives the index 2. std::stoi throws when there is no number or it does not fit an
    // int; the catch turns both into false.
    const int t = std::stoi(AKey.substr(3, us - 3));
    const int i = std::stoi(AKey.substr(us + 1));
    // Checked before the cast, so that only numbers strictly between flvColNone and flvColMax
    // become a column type.
    if (t <= flvColNone || t >= flvColMax) return false;
    AType = static_cast<TFileListViewColumnType>(t);
    AIndex = i;
    return true;
  } catch (...) {
    return false;
  }
}

// Appends the entry and returns its place in the entries. The controls are not touched:
// LoadColumns refreshes them once after its last entry, and an entry added on its own shows up
// with the next refresh, such as the one in BuildForm.
int32_t TFileListViewColumnsDialog::AddColumnEntry(int32_t AInfoIndex, TFileListViewColumnType AColumnType,
                                                   int32_t AIndex, bool AVisible, const std::string& ACaption,
                                                   const std::string& ACategory) {
  TFileListViewColumnsDialogColInfoRec r;
  r.InfoIndex = AInfoIndex;
  r.ColumnType = AColumnType;
  r.Index = AIndex;
  r.Visible = AVisible;
  r.Caption = ACaption;
  r.Category = ACategory;
  FEntries.push_back(r);
  return static_cast<int32_t>(FEntries.size()) - 1;
}

void TFileListViewColumnsDialog::LoadColumns(const TFileListViewColumnVisInfoArray& AInfo) {
  // The column records are the model's: without it the entries stay.
  const TFileListViewModel* model = FModel.Get();
  if (!model) return;
  FEntries.clear();
  const TFileListViewColumnInfos& infos = model->ColumnInfos();
  for (const TFileListViewColumnVisInfo& e : AInfo) {
    if (e.Index < 0 || e.Index >= static_cast<int32_t>(infos.size())) continue;  // names no record
    const TFileListViewColumnInfo& c = infos[static_cast<size_t>(e.Index)];
    AddColumnEntry(e.Index, c.ColumnType, c.Index, e.Visible, c.Caption,
                   ColumnCategoryCaption ? ColumnCategoryCaption(c.ColumnType) : std::string());
  }
  RefreshColumnList();
  RefreshAutoSortBox();
}

// The controls are the form's: they went with it when it went with the
// window it stood over (the form reads nullptr then, the control pointers
// are stale), and are made anew with the next form.
void TFileListViewColumnsDialog::RefreshColumnList() {
  if (!Form || !ColumnList) return;
  ColumnList->BeginUpdate();
  ColumnList->ClearSilent();
  for (const TFileListViewColumnsDialogColInfoRec& e : FEntries)
    ColumnList->AddItemStr(e.Visible, e.InfoIndex, e.Caption, e.Category);
  ColumnList->EndUpdate();
}

void TFileListViewColumnsDialog::RefreshAutoSortBox() {
  if (!Form || !AutoSortColumnBox) return;
  AutoSortColumnBox->BeginUpdate();
  AutoSortColumnBox->Clear();
  // The integer id 0 can also belong to the column of record 0, so the selection is set and read
  // by the string key, where "none" stands for no automatic sorting.
  AutoSortColumnBox->AddItem(StrInactive, "none", 0);
  // The numbering column is not offered as a column to sort by.
  for (const TFileListViewColumnsDialogColInfoRec& e : FEntries)
    if (e.ColumnType != flvColNumbering) AutoSortColumnBox->AddItem(e.Caption, KeyOf(e.ColumnType, e.Index), e.InfoIndex);
  AutoSortColumnBox->EndUpdate();
  // The box was emptied above, so its selection is set again, from the properties.
  AutoSortColumnBox->SetSelectedStrId(AutoSortColumn == flvColNone ? "none" : KeyOf(AutoSortColumn, AutoSortIndex));
}

void TFileListViewColumnsDialog::GetColumnStates(TFileListViewColumnVisInfoArray& AInfo) const {
  AInfo.clear();
  if (!Form || !ColumnList) {
    // No window (yet, or any more): the entries as loaded. The rows of a
    // form that went with its window were read through a stale pointer.
    for (const TFileListViewColumnsDialogColInfoRec& e : FEntries) AInfo.push_back({e.InfoIndex, e.Visible});
    return;
  }
  // Walks the rows as displayed and maps each to its item record, so the result follows the order
  // left by dragging. The ID of an item is the InfoIndex that RefreshColumnList gave it, which
  // makes the result fit for LoadColumns again.
  for (int32_t r = 0; r < ColumnList->RowCount(); ++r) {
    const int32_t i = ColumnList->ItemIndexOfRow(r);
    if (i < 0) continue;
    const TVirtualListViewItem& it = ColumnList->ItemRecords[static_cast<size_t>(i)];
    AInfo.push_back({it.ID, it.Checked});
  }
}

int TFileListViewColumnsDialog::Execute() {
  // A call that arrives while the window is up, for example from a handler running inside the
  // modal loop, must not start a second modal run on the same form.
  if (Form && Form->IsShown()) return mrCancel;
  if (!FModel.Get()) return mrCancel;
  // The sort algorithm, its two options and the sort order go from the properties into the
  // controls only while the form is built. A kept form shows these controls as they were left.
  if (!Form) BuildForm();
  // The form comes first, as its layout gives the pages the size in which their own contents are
  // then arranged.
  Realign(Form);
  for (size_t i = 0; i < PageControl->GetPageCount(); ++i) Realign(PageControl->GetPage(i));
  const int result = ShowFileListTabbedForm(Form, OkButton, [this] { RunShowHook(this); });
  // Runs after any way of closing. ReadBack tests Form itself, because the form may have gone
  // during the modal run.
  ReadBack();
  return result;
}

void TFileListViewColumnsDialog::BuildForm() {
  TRawPanel* buttons = BuildFileListTabbedForm(Form, PageControl, BidiMode, StrColumns, ScaleDesign(450),
                                               ScaleDesign(480), ScaleDesign(350), ScaleDesign(380), false);
  // Gives the page control its size before pages are added, since AddFileListDialogPage sizes a
  // page to the client area it finds.
  Realign(Form);

  if (FAllowCustomization) {
    ColumnsPage = AddFileListDialogPage(Form, PageControl, StrColumns);
    Heading(Form, ColumnsPage, StrVisibilityAndOrder, true);
    ColumnList = new TVirtualListView(Form, ColumnsPage);
    ColumnList->SetName("ColumnList");
    ColumnList->SetCheckboxes(true);
    ColumnList->CheckboxViaRow = false;
    ColumnList->AllowSortingColumnHeaders = false;
    ColumnList->AllowDelKey = false;
    ColumnList->SetAllowItemRearranging(true);
    ColumnList->SetMultiSelect(false);
    ColumnList->AddColumn(vlvColCustomStr, 0, StrColumn, 185, 1);
    ColumnList->AddColumn(vlvColCustomStr, 1, StrCategory, 190, 2);
    SetAlign(ColumnList, alClient);
    SetDesignBorderSpacing(ColumnList, 10, 5, 10, 10);
  }
  if (FAllowSortAlgo || FAllowAutoSort) {
    SortingPage = AddFileListDialogPage(Form, PageControl, StrSorting);
    // Passed to the headings: automatic sorting is the first section of the page only when the
    // algorithm section is not offered.
    bool first = true;
    if (FAllowSortAlgo) {
      Heading(Form, SortingPage, StrSortingAlgorithm, first);
      first = false;
      // The order must match the values of TFileListViewSortType: the button index is compared
      // with SortType here and cast back to it in ReadBack. The numbers in the first two captions
      // show how each algorithm orders 1, 5 and 10.
      const std::string captions[4] = {StrSortAlphabetical + " (1-10-5)", StrSortNatural + " (1-5-10)",
                                       StrSortSystem, StrSortRandom};
      for (int i = 0; i < 4; ++i) {
        auto* r = new TRadioButtonML(Form, SortingPage);
        // wxRB_GROUP starts a new group, which the following radio buttons without the flag join,
        // so that checking one clears the other three.
        if (i == 0) r->SetWindowStyleFlag(r->GetWindowStyleFlag() | wxRB_GROUP);
        r->SetName("SortRadio" + std::to_string(i));
        r->SetCaption(captions[i]);
        r->SetValue(static_cast<int>(SortType) == i);
        SortRadios[i] = Stack(r);
      }
      IgnoreCaseCheckBox = new TCheckBoxML(Form, SortingPage);
      IgnoreCaseCheckBox->SetName("IgnoreCaseCheckBox");
      IgnoreCaseCheckBox->SetLabel(StrToWx(StrIgnoreCase));
      IgnoreCaseCheckBox->SetValue(SortIgnoreCase);
      Stack(IgnoreCaseCheckBox);
      StableCheckBox = new TCheckBoxML(Form, SortingPage);
      StableCheckBox->SetName("StableCheckBox");
      StableCheckBox->SetLabel(StrToWx(StrSortStable));
      StableCheckBox->SetValue(SortStable);
      Stack(StableCheckBox);
    }
    if (FAllowAutoSort) {
      Heading(Form, SortingPage, StrAutoSort, first);
      AutoSortColumnBox = new TIDComboBox(Form, SortingPage);
      AutoSortColumnBox->SetName("AutoSortColumnBox");
      AutoSortColumnBox->SetAllowEditing(false);
      Stack(AutoSortColumnBox);
      AutoSortOrderBox = new TIDComboBox(Form, SortingPage);
      AutoSortOrderBox->SetName("AutoSortOrderBox");
      AutoSortOrderBox->SetAllowEditing(false);
      // ReadBack hands the integer ids 1 and 2 to IndexToSortingOrderType, so they have to stay in
      // step with that function. If AutoSortOrder is neither ascending nor descending, nothing is
      // selected.
      AutoSortOrderBox->AddItem(StrAscending, SortingOrderTypeToStr(soAscending), 1);
      AutoSortOrderBox->AddItem(StrDescending, SortingOrderTypeToStr(soDescending), 2);
      if (AutoSortOrder == soAscending) AutoSortOrderBox->SetSelectedIntId(1);
      if (AutoSortOrder == soDescending) AutoSortOrderBox->SetSelectedIntId(2);
      Stack(AutoSortOrderBox);
    }
    // Without the columns page the sorting page has index 0 and is brought to the front.
    if (!FAllowCustomization) PageControl->SetActivePageIndex(0);
  }
  // Entries loaded before the window existed are only in FEntries, as both refreshes return early
  // without a form. They reach the new controls here.
  RefreshColumnList();
  RefreshAutoSortBox();

  // The lambda may capture by reference because it is called inside AddFileListDialogButtons, not
  // kept. ResetButton is therefore set when the call returns, which the OnClick line below relies
  // on.
  AddFileListDialogButtons(Form, buttons, StrOk, StrCancel, OkButton, CancelButton, [&] {
    ResetButton = new TButton(Form, buttons);
    ResetButton->SetName("bt_reset");
    ResetButton->SetCaption(StrReset);
    ResetButton->SetToolTip(StrToWx(StrResetToDefault));
    return ResetButton;
  });
  ResetButton->OnClick = [this](TComponent*) { ResetButtonClick(); };
}

void TFileListViewColumnsDialog::ResetButtonClick() {
  if (!Form) return;
  wxWindow* front = PageControl->GetCurrentPage();
  // A page that is not offered is nullptr; testing front first keeps a missing front page from
  // matching it.
  if (front && front == ColumnsPage) {
    const TFileListViewModel* model = FModel.Get();
    if (!model) return;
    // LoadColumns replaces the entries and refreshes the controls, so the defaults are visible at
    // once. The caller's column choice changes only when it reads GetColumnStates.
    LoadColumns(DefaultColumnVisInfo ? DefaultColumnVisInfo() : FileListDefaultColumnVisInfo(model->ColumnInfos()));
  } else if (front && front == SortingPage) {
    if (FAllowSortAlgo) {
      // The enum value serves as the button index here too. Only controls are set; the properties
      // follow in ReadBack when the window closes.
      SortRadios[flvSortTypeNatural]->SetValue(true);
      IgnoreCaseCheckBox->SetValue(true);
      StableCheckBox->SetValue(true);
    }
    if (FAllowAutoSort) {
      AutoSortColumnBox->SetSelectedStrId("none");
      AutoSortOrderBox->SetSelectedIntId(1);
    }
  }
}

void TFileListViewColumnsDialog::ReadBack() {
  if (!Form) return;
  if (FAllowSortAlgo) {
    SortIgnoreCase = IgnoreCaseCheckBox->Checked();
    SortStable = StableCheckBox->Checked();
    // The index of the checked button is the sort type. With none checked SortType keeps its
    // value.
    for (int i = 0; i < 4; ++i)
      if (SortRadios[i]->Checked()) SortType = static_cast<TFileListViewSortType>(i);
  }
  if (FAllowAutoSort) {
    TFileListViewColumnType t = flvColNone;
    int32_t idx = 0;
    // The key "none" is read successfully as flvColNone with index 0. A key that cannot be read
    // ends in the same state through the else branch.
    if (TypeOfKey(AutoSortColumnBox->SelectedStrId(), t, idx)) {
      AutoSortColumn = t;
      AutoSortIndex = idx;
    } else {
      AutoSortColumn = flvColNone;
      AutoSortIndex = 0;
    }
    AutoSortOrder = IndexToSortingOrderType(AutoSortOrderBox->SelectedIntId());
  }
}
