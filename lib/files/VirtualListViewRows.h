// The row store of the owner-data list view: typed columns, item records with
// string and 64-bit integer cells, the row filter, sorting by one cell (a
// stable sort of an index permutation), cell texts, cell editing rules,
// deletion and rearranging of selected rows, and export and import of rows as
// string tables, TSV, CSV and padded text.
//
// It draws nothing. A list control shows it through a few virtual hooks (the
// number of rows, a repaint, the column headers, the selection), so the same
// store serves the list window and headless code and tests. A "row" is a line
// the control shows; an "item" is a record of ItemRecords. Without the filter
// row i shows item i; with FilterOn row i shows item VisibleItems[i].
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QNKArrayObjects.h"
#include "QNKTypes.h"

enum TVirtualListViewColumnType { vlvColNone, vlvColCustomStr, vlvColCustomInt, vlvColCustomStrDynamic };
enum TVirtualListViewFormatType {
  vlvFormatDefault,
  vlvFormatShowOption,
  vlvFormatSecToHMS,
  vlvFormatSecToMSorHMS,
  vlvFormatMsToTime,
  vlvFormatBytesToBestUnit,
  vlvFormatFileSize,
  vlvFormatFileDate,
  vlvFormat100To1Percent,
  vlvFormatLeadingZeros2,
  vlvFormatLeadingZeros3,
  vlvFormatLeadingZeros4
};
enum TVirtualListViewEditType { vlvEditNone, vlvEditText, vlvEditDropDown, vlvEditDropDownList };
enum TVirtualListViewSortType { vlvSortTypeAlphabetical, vlvSortTypeNatural, vlvSortTypeSystem, vlvSortTypeRandom };
// Horizontal alignment of a column; the ordinals of the controls' TAlignment
// (left, right, centred), which are also those of the padded-text writer.
enum TVirtualListViewAlignment { vlvAlignLeft, vlvAlignRight, vlvAlignCenter };

// Colours as the toolkit-neutral $00BBGGRR value (red in the low byte); values
// with the top bit set name a system colour.
using TGraphicsColor = uint32_t;
constexpr TGraphicsColor vlvClHighlight = 0x8000000D;
// Font style bits of a row.
enum TVirtualListViewFontStyleBit : uint8_t { vlvFsBold = 1, vlvFsItalic = 2, vlvFsUnderline = 4, vlvFsStrikeOut = 8 };
using TVirtualListViewFontStyles = uint8_t;

// The fields are ordered so that the record has no padding holes (144 bytes
// on 64-bit systems): a million rows are a million of these.
struct TVirtualListViewItem {
  int32_t ImageIndex = -1;
  int32_t ID = 0;
  int32_t Tag = 0;
  int32_t SortOrder = 0;
  TStrArray StrCells;    // always StrCellCount long
  TInt64Array IntCells;  // always IntCellCount long
  // Kept for code that stores its own keys here; sorting keeps its keys apart.
  std::string SortText;
  int64_t SortNumber = 0;
  TGraphicsColor FontColor = 0;
  TGraphicsColor BackColor = 0xFFFFFF;
  std::vector<TGraphicsColor> CellFontColors;  // per visible column, may be shorter
  TVirtualListViewFontStyles FontStyle = 0;
  bool Enabled = true;  // a disabled row can neither be checked nor edited
  bool Checked = false;
  // Marks the list puts on items while it works over them (the item under
  // an open cell editor, the items a deletion asks about and drops). They
  // move with the item, so an item is found again after an event handler
  // sorted, added or removed rows. Owners leave them alone; a new item has
  // none. (They fill padding: the record keeps its size.)
  uint8_t ListMarks = 0;
};
using TVirtualListViewItems = std::vector<TVirtualListViewItem>;

struct TVirtualListViewColumnInfo {
  int32_t ColumnID = 0;
  TVirtualListViewColumnType ColumnType = vlvColNone;
  std::string Caption;
  int32_t CellIndex = 0;
  int32_t Width = 0;
  TVirtualListViewAlignment Alignment = vlvAlignLeft;
  TVirtualListViewFormatType FormatType = vlvFormatDefault;
  TVirtualListViewEditType EditType = vlvEditNone;
  TStrArray DropDownItems;
  // For string columns: the option keys and their display values.
  std::shared_ptr<TKeyValueArrayObj> Options = std::make_shared<TKeyValueArrayObj>();
};
using TVirtualListViewColumnInfos = std::vector<TVirtualListViewColumnInfo>;

// One row filter. ColumnType 1 string, 2 integer; Operator 0 equal, 1 not
// equal, 2 contains, 3 starts with (2 and 3 for strings only); ValueKind 0
// compares Text, 1 compares Value.
struct TVirtualListViewFilterRec {
  int32_t ColumnType = 1;
  int32_t CellIndex = 0;
  std::string Text;
  int32_t Value = 0;
  int32_t Operator = 0;
  int32_t Reserved = 0;
  int32_t ValueKind = 0;
};
using TVirtualListViewFilterArray = std::vector<TVirtualListViewFilterRec>;

// The description of one cell handed to the owner. ListItem is the row the
// control shows the cell in, -1 for none.
struct TVirtualListViewCellInfo {
  int32_t ID = -1;
  int32_t ColumnID = -1;
  int32_t Tag = 0;
  int32_t ItemIndex = -1;
  int32_t ColumnIndex = -1;
  int32_t ColumnInfoIndex = -1;
  int32_t ListItem = -1;
  TVirtualListViewColumnType ColumnType = vlvColNone;
  TVirtualListViewEditType EditType = vlvEditNone;
  TVirtualListViewFormatType FormatType = vlvFormatDefault;
  std::string Text;
};

class TVirtualListViewRows;
// Events. Sender is the store (for a list window: the window, which is one);
// AItem is the row shown, AIndex the item index and AID the item's ID.
using TVirtualListViewNotifyEvent = std::function<void(TVirtualListViewRows* Sender)>;
using TVirtualListViewSelectItemProc =
    std::function<void(TVirtualListViewRows* Sender, int32_t AItem, bool ASelected, int32_t AIndex, int32_t AID)>;
using TVirtualListViewCellChangeInitProc =
    std::function<void(TVirtualListViewRows* Sender, const TVirtualListViewCellInfo& ACellInfo, int32_t AIndex,
                       int32_t AID, std::string& AValue, bool& ACanChange, bool& AShowEditInput)>;
using TVirtualListViewCellChangeProc =
    std::function<void(TVirtualListViewRows* Sender, const TVirtualListViewCellInfo& ACellInfo, int32_t AIndex,
                       int32_t AID, const std::string& AOldContent, const std::string& ANewContent, bool& ACanChange)>;
using TVirtualListViewDeleteItemProc = std::function<void(TVirtualListViewRows* Sender, int32_t AItem, int32_t AIndex,
                                                          int32_t AID, bool& ACanDelete, bool& AApplyToAll)>;
using TVirtualListViewCheckItemProc =
    std::function<void(TVirtualListViewRows* Sender, int32_t AItem, bool AChecked, int32_t AIndex, int32_t AID)>;
using TVirtualListViewAddingDoneProc =
    std::function<void(TVirtualListViewRows* Sender, const TIntArray& ARecentlyAddedItems)>;
using TVirtualListViewReplacingDoneProc = std::function<void(TVirtualListViewRows* Sender, int32_t AItemIndexReplaced)>;
using TVirtualListViewFetchDynamicStrColumnContentProc = std::function<void(
    TVirtualListViewRows* Sender, int32_t AItemIndex, int32_t AStrColumnIndex, int32_t& AID, std::string& AContent)>;

class TVirtualListViewRows {
 public:
  TVirtualListViewRows() = default;
  virtual ~TVirtualListViewRows() = default;
  TVirtualListViewRows(const TVirtualListViewRows&) = delete;
  TVirtualListViewRows& operator=(const TVirtualListViewRows&) = delete;

  // ---- Published settings ------------------------------------------------
  bool AllowDublicates = false;  // kept for the owner; IDs are never checked
  bool AllowDelKey = true;
  bool AllowSortingColumnHeaders = true;
  bool CheckboxViaRow = false;
  bool DefaultDraw = false;
  TSizeType FileSizeType = sizeTypeBestUnit;
  int32_t FileSizeDecimalPlaces = 3;
  bool FileSizeIncludeUnit = true;
  std::string TimeFormat = "H:Mm:ss";
  TGraphicsColor ColorHighlight = vlvClHighlight;
  bool SortStable = true;  // equal keys keep their order
  TVirtualListViewSortType SortType = vlvSortTypeNatural;
  bool SortIgnoreCase = true;
  int32_t FixedRowsBottom = 0;  // last items kept out of sorting

  bool AllowItemRearranging() const { return FAllowItemRearranging; }
  virtual void SetAllowItemRearranging(bool AValue) { FAllowItemRearranging = AValue; }
  bool ColumnAutoSize() const { return FColumnAutoSize; }
  void SetColumnAutoSize(bool AValue);
  // Writing the limit cuts the items beyond it (0 empties the list), without
  // an event or a row count update; adding never checks it.
  int32_t ItemLimit() const { return FItemLimit; }
  void SetItemLimit(int32_t AValue);
  bool FilterOn() const { return FFilterOn; }
  void SetFilterOn(bool AValue);
  bool Checkboxes() const { return FCheckboxes; }
  // Switching the check boxes on shows the pictures (the check marks take
  // their place); switching them off hides the pictures.
  virtual void SetCheckboxes(bool AValue) {
    if (FCheckboxes == AValue) return;
    FCheckboxes = AValue;
    FShowIcons = AValue;
  }
  bool ShowIcons() const { return FShowIcons; }
  virtual void SetShowIcons(bool AValue) { FShowIcons = AValue; }

  // ---- Data --------------------------------------------------------------
  TVirtualListViewItems ItemRecords;
  TVirtualListViewFilterArray Filters;  // filled by the owner
  const TVirtualListViewColumnInfos& ColumnInfos() const { return FColumnInfos; }
  const TIntArray& ColumnMap() const { return FColumnMap; }  // visible column -> record
  const TIntArray& VisibleItems() const { return FVisibleItems; }
  int32_t StrCellCount() const { return FStrCellCount; }
  int32_t IntCellCount() const { return FIntCellCount; }
  bool Updating() const { return FUpdating; }
  bool NextSortAscending() const { return FNextSortAscending; }

  // ---- Events ------------------------------------------------------------
  TVirtualListViewNotifyEvent OnChange;
  TVirtualListViewAddingDoneProc OnAddingDone;
  TVirtualListViewReplacingDoneProc OnReplacingDone;
  TVirtualListViewNotifyEvent OnDeletionDone;
  TVirtualListViewDeleteItemProc OnDeleteItem;
  TVirtualListViewNotifyEvent OnRearrangingDone;
  TVirtualListViewSelectItemProc OnSelectVirtualListItem;
  TVirtualListViewCheckItemProc OnCheckItem;
  TVirtualListViewNotifyEvent OnCopy;
  TVirtualListViewNotifyEvent OnPaste;
  TVirtualListViewNotifyEvent OnSortingDone;
  TVirtualListViewCellChangeInitProc OnCellChangeInit;
  TVirtualListViewCellChangeProc OnCellChange;
  TVirtualListViewNotifyEvent OnCellChangeDone;
  TVirtualListViewFetchDynamicStrColumnContentProc OnFetchDynamicStrColumnContent;

  // ---- Columns -----------------------------------------------------------
  // Declares a visible column; the index of the new visible column, -1 for
  // vlvColNone. A record of the same type and cell index is reused.
  int32_t AddColumn(TVirtualListViewColumnType AColumnType, int32_t ACellIndex, const std::string& ACaption,
                    int32_t AWidth, int32_t AColumnID, TVirtualListViewAlignment AAlignment = vlvAlignLeft,
                    TVirtualListViewEditType AEditType = vlvEditNone,
                    TVirtualListViewFormatType AFormatType = vlvFormatDefault, const TStrArray& ADropDownItems = {});
  int32_t SetColumnInfo(TVirtualListViewColumnType AColumnType, int32_t ACellIndex, int32_t AWidth, int32_t AColumnID,
                        TVirtualListViewAlignment AAlignment, TVirtualListViewEditType AEditType,
                        TVirtualListViewFormatType AFormatType, const TStrArray& ADropDownItems,
                        const std::string& ACaption = {});
  int32_t FindOrAddColumnInfo(TVirtualListViewColumnType AColumnType, int32_t ACellIndex, bool AAdd);
  bool GetColumnCell(int32_t AColumn, TVirtualListViewColumnType& AColumnType, int32_t& ACellIndex) const;
  void SetColumnCaption(TVirtualListViewColumnType AColumnType, int32_t ACellIndex, const std::string& ACaption);
  // Copies captions and/or widths from the records to the control's columns.
  void UpdateColumns(bool ACaptions, bool AWidths);
  // The widths the visible columns get in a control AControlWidth wide: the
  // declared ones, or with ColumnAutoSize the control width less the kept-back
  // width (DoGetKeptBackWidth, 30 design pixels) shared in
  // their ratio (the declared ones when nothing is left to share).
  TIntArray ColumnWidthsFor(int32_t AControlWidth) const;
  void ClearColumnsAndItems();

  // ---- Items -------------------------------------------------------------
  int32_t NewItem(int32_t AID, bool AInsertAtTop);
  int32_t AddItem(int32_t AID, const TStrArray& AStrCells, const TIntArray& AIntCells, bool AInsertAtTop = false);
  int32_t AddItemWithTag(int32_t AID, int32_t ATag, const TStrArray& AStrCells, const TIntArray& AIntCells,
                         bool AInsertAtTop = false);
  int32_t AddItemInt64(int32_t AID, const TInt64Array& AIntCells, const TStrArray& AStrCells,
                       bool AInsertAtTop = false);
  // Strings left as NotGivenStr() are not set (5 and 6 only when 4 is given);
  // strings beyond the row's cells are dropped (storing them would write past the
  // end of the row's cells).
  int32_t AddItemStr(bool AChecked, int32_t AID, const std::string& AStr1, const std::string& AStr2 = NotGivenStr(),
                     const std::string& AStr3 = NotGivenStr(), const std::string& AStr4 = NotGivenStr(),
                     const std::string& AStr5 = NotGivenStr(), const std::string& AStr6 = NotGivenStr());
  bool ReplaceItemCells(int32_t AIndex, const TStrArray& AStrCells, const TIntArray& AIntCells);
  int32_t SetOrAddItem(int32_t AID, const TStrArray& AStrCells, const TIntArray& AIntCells, bool AAddIfMissing);
  void Clear();
  void ClearSilent();
  int32_t GetItemCount() const { return static_cast<int32_t>(ItemRecords.size()); }
  int32_t IndexOfID(int32_t AID) const;
  int32_t GetNextFreeID(int32_t AMinID) const;
  // The raw text of item AItem's cell under visible column AColumn ("" when
  // either does not exist).
  void GetCellText(int32_t AItem, int32_t AColumn, std::string& AText) const;
  bool SetCellText(int32_t AItem, int32_t AColumn, const std::string& AText);
  // Makes room for ACount more items at once, so that adding them moves no
  // item and the memory is mapped in one step instead of page by page. Worth
  // calling before adding many rows whose number is known. While the update
  // lock is held the store also grows this way by itself (doubling).
  void ReserveItems(int32_t ACount);
  // The lock is a flag, not a counter: one EndUpdate ends any number of
  // BeginUpdate calls.
  virtual void BeginUpdate() { FUpdating = true; }
  virtual void EndUpdate();
  void UpdateItemCount();
  // Rows the control shows.
  int32_t RowCount() const { return FRowCount; }
  // The item of a row, -1 for none.
  int32_t ItemIndexOfRow(int32_t ARow) const;
  int32_t ItemIndexOfListItem(int32_t ARow) const { return ItemIndexOfRow(ARow); }
  // The row showing an item, -1 when it is not shown.
  int32_t RowOfItemIndex(int32_t AItem) const;
  void ApplyFilter();

  // ---- Cell display ------------------------------------------------------
  // The text shown in the cell of item AItem under visible column AColumn.
  std::string CellDisplayText(int32_t AItem, int32_t AColumn);
  void FormatIntCell(std::string& AText, int32_t AItem, int32_t AColumnInfo) const;
  std::string FormatIntValue(int64_t AValue, int32_t AColumnInfo) const;
  void OptionText(std::string& AText, int32_t AValue, int32_t AColumnInfo) const;
  void OptionKeyToValue(std::string& AText, int32_t AColumnInfo, const std::string& AKey) const;
  // The key of the first option whose display value is AValue, "" for none.
  std::string OptionValueToKey(int32_t AColumnInfo, const std::string& AValue) const;
  // The text colour of a cell: its own, else the row's.
  TGraphicsColor CellFontColor(int32_t AItem, int32_t AColumn) const;

  // ---- Sorting -----------------------------------------------------------
  void SortAscending(TVirtualListViewColumnType AColumnType, int32_t ACellIndex) {
    Sort(AColumnType, ACellIndex, false);
  }
  void SortDescending(TVirtualListViewColumnType AColumnType, int32_t ACellIndex) {
    Sort(AColumnType, ACellIndex, true);
  }
  void Sort(TVirtualListViewColumnType AColumnType, int32_t ACellIndex, bool ADescending);
  // With SortStable, every item's SortOrder := its index before the sort.
  void WriteSortOrder();
  // Sort the items ALo to AHi in place by the key of the current comparison
  // mode (that of the last sort): the classic quicksort, not stable.
  void QuickSortAscending(int32_t ALo, int32_t AHi) { QuickSortRange(ALo, AHi, false); }
  void QuickSortDescending(int32_t ALo, int32_t AHi) { QuickSortRange(ALo, AHi, true); }
  // A click on the header of visible column AColumn: clears the selection
  // and sorts ascending and descending in turn.
  void ColumnHeaderClicked(int32_t AColumn);

  // ---- Selection, keys, deletion, rearranging -----------------------------
  virtual bool IsRowSelected(int32_t ARow) const;
  virtual void SetRowSelected(int32_t ARow, bool ASelected);
  virtual void ClearSelection();
  virtual bool HasSelectedItems() const;
  // Fires OnSelectVirtualListItem for the row's item.
  void RowSelectionChanged(int32_t ARow, bool ASelected);
  // What a control that reports its selection row by row last told the
  // owner of each item: a mark on every item reported selected and not yet
  // reported deselected. It moves with the item, so that after a handler
  // sorted, added or removed rows the control still knows which items the
  // owner takes as selected, besides the rows it was told of.
  bool ToldSelected(int32_t AItem) const;
  void SetToldSelected(int32_t AItem, bool ASelected);
  // Around a change that moves items to other rows: HoldSelectedItems marks
  // the items of the selected rows ARows before it; FollowSelectedItems,
  // with the rows selected after it, takes what the change itself did to the
  // selection as told (the owner learns of a change of the rows by its own
  // event): an item the change took out of the selection is no longer taken
  // as selected, an item it brought under a selected row is.
  void HoldSelectedItems(const TIntArray& ARows);
  void FollowSelectedItems(const TIntArray& ARows);
  // Inverts the check state of a row's item (not for a disabled one) and
  // fires OnCheckItem; false when nothing changed.
  bool ToggleRowChecked(int32_t ARow);
  // A click on a row's check box is toggled once the control has handled the
  // click, and the owner's selection handler that this handling runs may
  // sort, add or remove items: HoldCheckRow marks the row's item when the
  // click comes, ToggleHeldChecked toggles that item where it then shows
  // (nothing when it is gone or hidden) and removes the mark. Clicks on the
  // same item before its toggle runs are each toggled.
  void HoldCheckRow(int32_t ARow);
  bool ToggleHeldChecked();
  void DeleteSelectedItems() { DeleteItems(false); }
  void DeleteUnselectedItems() { DeleteItems(true); }
  void DeleteItems(bool AUnselected);
  // Moves the selected rows onto row ATargetRow (-1 or past the rows: to the
  // end): rows dragged down land right after the target, rows dragged up
  // right before it.
  void MoveSelectedRows(int32_t ATargetRow);

  // ---- Cell editing (the rules; the control places the editors) ----------
  static void InitCellInfo(TVirtualListViewCellInfo& ACellInfo) { ACellInfo = TVirtualListViewCellInfo(); }
  // The description of the cell in row ARow, visible column AColumn (empty
  // when the row does not exist; the column fields empty when the column
  // does not).
  TVirtualListViewCellInfo CellInfoAt(int32_t ARow, int32_t AColumn) const;
  void CellInfoBelow(const TVirtualListViewCellInfo& ACellInfo, TVirtualListViewCellInfo& ANext) const;
  void CellInfoRight(const TVirtualListViewCellInfo& ACellInfo, TVirtualListViewCellInfo& ANext) const;
  void CellInfoLeft(const TVirtualListViewCellInfo& ACellInfo, TVirtualListViewCellInfo& ANext) const;
  void CellInfoFirstInRow(int32_t ARow, TVirtualListViewCellInfo& ACellInfo) const;
  void CellInfoLastInRow(int32_t ARow, TVirtualListViewCellInfo& ACellInfo) const;
  // The next (AForward) or previous editable cell after ACellInfo for Tab:
  // along its row, then in the next or previous row only; empty for none.
  TVirtualListViewCellInfo NextEditableCell(const TVirtualListViewCellInfo& ACellInfo, bool AForward) const;
  // Start of editing: asks OnCellChangeInit. True when an editor is to open,
  // with AStartText its text; false when the edit was refused or the owner's
  // value was stored at once.
  // ACellInfo follows its item when the handler moves it (its row is -1
  // when the item is no longer shown).
  bool PrepareCellEdit(TVirtualListViewCellInfo& ACellInfo, std::string& AStartText);
  bool PrepareCellEdit(const TVirtualListViewCellInfo& ACellInfo, std::string& AStartText) {
    TVirtualListViewCellInfo cell = ACellInfo;
    return PrepareCellEdit(cell, AStartText);
  }
  // Stores an editor's text (an option label becomes its key or number),
  // asking OnCellChange; then OnCellChangeDone and OnChange unless refused.
  // The text goes to the item ACellInfo names; a handler of OnCellChange
  // that moves or removes items does not send it to another item (it goes
  // to the same item at its new place, or nowhere when the item is gone).
  void CommitCellEdit(const TVirtualListViewCellInfo& ACellInfo, const std::string& AEditorText);
  // The item an open cell editor belongs to: MarkEditItem marks it (-1
  // removes the mark), EditItemIndex finds it wherever sorting, inserting,
  // deleting, rearranging or filtering has moved it (AHint: where it was);
  // -1 when it is gone (or the mark is not on exactly one item).
  void MarkEditItem(int32_t AItem);
  int32_t EditItemIndex(int32_t AHint) const;
  // Brings a cell description up to date with where its item now is (the
  // item marked by MarkEditItem): item index, row, ID and tag. False when
  // the item is gone or no row shows it.
  bool FollowEditItem(TVirtualListViewCellInfo& ACellInfo) const;
  // A cell to come back to after the owner's handlers ran (they may sort,
  // add or remove items): HoldCell marks its item, TakeHeldCell gives the
  // cell of that item in the same column where it now shows (cleared when
  // it is gone or hidden) and removes the mark.
  void HoldCell(const TVirtualListViewCellInfo& ACellInfo);
  TVirtualListViewCellInfo TakeHeldCell(const TVirtualListViewCellInfo& ACellInfo);

  // ---- Export and import -------------------------------------------------
  void GetItemsAsStrArray2D(TStrArray2D& AData, bool AWithIDs, bool AWithChecked, bool AWithHeader) const;
  void SetItemsFromStrArray2D(const TStrArray2D& AData, bool AWithIDs, bool AWithChecked, bool AClearFirst);
  void GetContentAsStrArray2D(TStrArray2D& AData, bool AWithHeader, bool AFormatted) const;
  void GetContentAsTSV(std::string& AText, bool AWithHeader, bool AFormatted) const;
  // "," between cells, ";" when the decimal separator is ",".
  void GetContentAsCSV(std::string& AText, bool AWithHeader, bool AFormatted) const;
  void GetContentAsAlignedText(std::string& AText, bool AWithHeader, bool AFormatted) const;

 protected:
  // Hooks for the control. The store calls them; their defaults do nothing
  // (headless use).
  // Around every change that moves items to other rows or removes them
  // (a sort, a deletion, rearranging, clearing, an insertion at the top, the
  // filter): a control reports the selection input it has not reported yet
  // before, and takes the selection as it then stands after.
  virtual void DoRowsChanging() {}
  virtual void DoRowsChanged() {}
  struct TRowsChange {
    explicit TRowsChange(TVirtualListViewRows& ARows) : Rows(ARows) {
      ++Rows.FRowsChanges;
      Rows.DoRowsChanging();
    }
    ~TRowsChange() { Rows.DoRowsChanged(); }
    TRowsChange(const TRowsChange&) = delete;
    TRowsChange& operator=(const TRowsChange&) = delete;
    TVirtualListViewRows& Rows;
  };
  virtual void DoSetRowCount(int32_t /*ACount*/) {}
  virtual void DoRepaint() {}
  virtual void DoAppendColumn(const std::string& /*ACaption*/, int32_t /*AWidth*/,
                              TVirtualListViewAlignment /*AAlignment*/) {}
  virtual void DoSetColumnCaption(int32_t /*AColumn*/, const std::string& /*ACaption*/) {}
  virtual void DoSetColumnWidth(int32_t /*AColumn*/, int32_t /*AWidth*/) {}
  virtual void DoClearColumns() {}
  virtual int32_t DoGetControlWidth() const { return 0; }  // border included
  // The width kept back from the control's when ColumnAutoSize shares it out
  // (room for the border and a vertical scroll bar): 30 design pixels, in
  // the units DoGetControlWidth gives.
  virtual int32_t DoGetKeptBackWidth() const { return 30; }

  void FireChange() {
    if (OnChange) OnChange(this);
  }
  void Fire(const TVirtualListViewNotifyEvent& AEvent) {
    if (AEvent) AEvent(this);
  }

 private:
  void FillNewItemCells(TVirtualListViewItem& AItem) const;
  void AfterItemsChanged();  // rebuilds the filtered view when on
  std::string CellTextForExport(const TVirtualListViewItem& AItem, int32_t AItemIndex, int32_t AColumnInfo,
                                bool AFormatted) const;

  TVirtualListViewColumnInfos FColumnInfos;
  TIntArray FColumnMap;
  TIntArray FVisibleItems;
  // The shown rows would point at other or missing items (an item was
  // inserted before the end or items were removed): the next update of the
  // rows applies the filter again.
  bool FVisibleStale = false;
  std::vector<uint8_t> FSelection;  // headless selection, one flag per row
  int32_t FStrCellCount = 0;
  int32_t FIntCellCount = 0;
  int32_t FRowCount = 0;
  int32_t FHeldCheckClicks = 0;  // clicks on the item marked for a toggle
  int32_t FItemLimit = 0;
  bool FUpdating = false;
  bool FFilterOn = false;
  bool FColumnAutoSize = false;
  bool FAllowItemRearranging = true;
  bool FCheckboxes = false;
  bool FShowIcons = false;
  bool FNextSortAscending = true;
  // The comparison of the last sort: numeric (SortNumber), byte order,
  // natural, locale (SortText) or order (SortOrder).
  enum TSortMode { vlvSortModeNumeric, vlvSortModeBytes, vlvSortModeNatural, vlvSortModeLocale, vlvSortModeOrder };
  TSortMode FSortMode = vlvSortModeNatural;
  int CompareSortKeys(const TVirtualListViewItem& AX, const TVirtualListViewItem& AY) const;
  void QuickSortRange(int32_t ALo, int32_t AHi, bool ADescending);
  // Puts the items APerm names, in that order, at AFirst and after.
  void MoveItemsInto(const std::vector<int32_t>& APerm, int32_t AFirst);
  bool FRandomSeeded = false;
  uint64_t FRandomState = 0;
  // Counts the changes that move items to other rows (see TRowsChange) and
  // row count updates: a loop that calls an owner's handler per item sees
  // by it whether the handler changed the rows.
  uint64_t FRowsChanges = 0;
  bool FDeleting = false;  // DeleteItems is asking its handler
  size_t FHeldSelected = 0;  // items HoldSelectedItems marked
  // Calls OnCellChange for the item ACellInfo names; the item's index
  // afterwards (the handler may have moved it), -1 when it is gone.
  int32_t CallCellChange(const TVirtualListViewCellInfo& ACellInfo, const std::string& AOld, const std::string& ANew,
                         bool& ACanChange);
  // The item carrying AMark: AHint when it does, else the one item that
  // does; -1 for none or several.
  int32_t FindMarked(uint8_t AMark, int32_t AHint) const;
};

// Joins a table the way the list's text export does: ImplodeCSV2D (rows by
// ALineSeparator, cells by AFieldSeparator, rows without cells left out, a
// cell holding the quote or a separator quoted, empty cells unquoted), and a
// cell holding a lone CR quoted too.
std::string VirtualListJoinTable(const TStrArray2D& AData, const std::string& ALineSeparator,
                                 const std::string& AFieldSeparator, char AQuote);

