// TFileListViewColumnsDialog: the dialog in which the user chooses which
// columns the file list shows and in which order (a list with check boxes
// whose rows can be dragged), which sort algorithm the list uses and which
// column it sorts by automatically.
//
// A plain object over the model's column records: create it with the three
// permissions, load the current column choice (LoadColumns) and sort
// settings, call Execute, and on 1 (OK) take the column choice
// (GetColumnStates) and the sort settings back. The window is built on the
// first Execute and kept; closing it in any way copies the sort controls
// back into the properties.
//
// The list control fills the seams: the category caption of a column type,
// the column key table and the default column choice; without them the
// dialog uses an empty category, its own keys and the records' defaults.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FileListViewModel.h"
#include "QNKByteArrays.h"
#include "QNKDirSelectDialog.h"
#include "QNKFileListDialogTypes.h"
#include "VxModalForms.h"

class TVirtualListView;
class TFileListView;
class TIDComboBox;
class TPageControl;
class TTabSheet;
using TRadioButtonML = TMultiLineButton<TRadioButton>;

struct TFileListViewColumnsDialogColInfoRec {
  int32_t InfoIndex = 0;
  int32_t Index = 0;
  TFileListViewColumnType ColumnType = flvColNone;
  std::string Caption;
  std::string Category;
  bool Visible = false;
};
using TFileListViewColumnsDialogColInfoArr = std::vector<TFileListViewColumnsDialogColInfoRec>;

class TFileListViewColumnsDialog : public TDialogShowHook<TFileListViewColumnsDialog> {
 public:
  TFileListViewColumnsDialog(TFileListViewModel& AModel, bool AAllowColumnCustomization,
                             bool AAllowColumnSortAlgoSettings, bool AAllowColumnAutoSortSettings);
  // The columns dialog of a file list control: its column records, in its
  // language and reading direction, with its column categories, keys and
  // default columns. Defined with the control (its library).
  TFileListViewColumnsDialog(TFileListView& AFileListView, bool AAllowColumnCustomization,
                             bool AAllowColumnSortAlgoSettings, bool AAllowColumnAutoSortSettings);
  ~TFileListViewColumnsDialog();
  TFileListViewColumnsDialog(const TFileListViewColumnsDialog&) = delete;
  TFileListViewColumnsDialog& operator=(const TFileListViewColumnsDialog&) = delete;

  // Replaces the entries from the column choice (indexes into the model's
  // column records; elements naming no record are skipped) and refreshes the
  // column list and the automatic-sorting box.
  void LoadColumns(const TFileListViewColumnVisInfoArray& AInfo);
  int32_t AddColumnEntry(int32_t AInfoIndex, TFileListViewColumnType AColumnType, int32_t AIndex, bool AVisible,
                         const std::string& ACaption, const std::string& ACategory);
  // One element per row of the column list, in the row order the user left.
  void GetColumnStates(TFileListViewColumnVisInfoArray& AInfo) const;
  // 1 from OK, 2 from Cancel or any other way of closing. A dialog whose
  // list (model) has gone shows nothing and gives 2: there is no list to
  // apply its choice to.
  int Execute();

  const TFileListViewColumnsDialogColInfoArr& Entries() const { return FEntries; }
  bool AllowColumnCustomization() const { return FAllowCustomization; }
  bool AllowColumnSortAlgoSettings() const { return FAllowSortAlgo; }
  bool AllowColumnAutoSortSettings() const { return FAllowAutoSort; }

  TFileListViewSortType SortType = flvSortTypeNatural;
  bool SortIgnoreCase = true;
  bool SortStable = true;
  TFileListViewColumnType AutoSortColumn = flvColNone;
  int32_t AutoSortIndex = 0;
  TSortingOrderType AutoSortOrder = soAscending;
  TBiDiMode BidiMode = bdLeftToRight;

  std::string StrColumns = "Columns";
  std::string StrVisibilityAndOrder = "Visibility and Order";
  std::string StrColumn = "Column";
  std::string StrCategory = "Category";
  std::string StrSorting = "Sorting";
  std::string StrSortingAlgorithm = "Sorting Algorithm";
  std::string StrSortAlphabetical = "Alphabetical";
  std::string StrSortNatural = "Natural";
  std::string StrSortSystem = "System Algorithm";
  std::string StrSortRandom = "Randomly Mixed";
  std::string StrIgnoreCase = "Ignore Case";
  std::string StrSortStable = "Maintain Order of other Columns";
  std::string StrAutoSort = "Automatic Sorting";
  std::string StrInactive = "Inactive";
  std::string StrAscending = "Ascending";
  std::string StrDescending = "Descending";
  std::string StrOk = "OK";
  std::string StrCancel = "Cancel";
  std::string StrReset = "Reset";
  std::string StrResetToDefault = "Reset to Default";

  // Seams filled by the list control (which keeps only a weak reference to
  // itself in them: they answer nothing once it has gone).
  std::function<std::string(TFileListViewColumnType AType)> ColumnCategoryCaption;
  std::function<std::string(TFileListViewColumnType AType, int32_t AIndex)> ColumnTypeToKey;
  std::function<bool(const std::string& AKey, TFileListViewColumnType& AType, int32_t& AIndex)> KeyToColumnType;
  std::function<TFileListViewColumnVisInfoArray()> DefaultColumnVisInfo;

  // The window and its controls (nullptr before the first Execute and for
  // parts that are not offered).
  TDirSelectFormRef Form;  // nullptr once the form is gone
  TPageControl* PageControl = nullptr;
  TTabSheet* ColumnsPage = nullptr;
  TTabSheet* SortingPage = nullptr;
  TVirtualListView* ColumnList = nullptr;
  TRadioButtonML* SortRadios[4] = {nullptr, nullptr, nullptr, nullptr};
  TCheckBoxML* IgnoreCaseCheckBox = nullptr;
  TCheckBoxML* StableCheckBox = nullptr;
  TIDComboBox* AutoSortColumnBox = nullptr;
  TIDComboBox* AutoSortOrderBox = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;
  TButton* ResetButton = nullptr;

  // What the Reset button does (for the page in front).
  void ResetButtonClick();

 private:
  void BuildForm();
  void RefreshColumnList();
  void RefreshAutoSortBox();
  void ReadBack();
  std::string KeyOf(TFileListViewColumnType AType, int32_t AIndex) const;
  bool TypeOfKey(const std::string& AKey, TFileListViewColumnType& AType, int32_t& AIndex) const;

  // The model the dialog was made for, which it does not own: a caller may
  // keep the dialog after the list (and its model) went. It held a plain
  // reference, and the dialog used freed memory then.
  TFileListViewModelRef FModel;
  bool FAllowCustomization, FAllowSortAlgo, FAllowAutoSort;
  TFileListViewColumnsDialogColInfoArr FEntries;
};
