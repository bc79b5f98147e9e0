#include "VirtualListViewRows.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iterator>
#include <numeric>
#include <random>

#include <locale.h>
#include <sys/mman.h>
#include <unistd.h>

#include "QNKBasic.h"
#include "QNKDateTime.h"
#include "QNKDocTXT.h"
#include "QNKFormats.h"
#include "QNKListSort.h"
#include "QNKNaturalSort.h"
#include "QNKUtf8Chars.h"

namespace {

// The date-and-time formats of the environment's locale (LC_ALL, else
// LC_TIME, else LANG), read again when those variables change. The C and
// POSIX locales carry no national form; there a date reads as
// "YYYY-MM-DD HH:MM:SS".
class TEnvironmentTimeLocale {
 public:
  ~TEnvironmentTimeLocale() {
    if (FLocale) freelocale(FLocale);
  }
  // Formats ATime with the locale's short date (%x) and long time (%X).
  std::string Format(const struct tm& ATime) {
    Refresh();
    char buf[256];
    size_t n = 0;
    if (FLocale) n = strftime_l(buf, sizeof buf, "%x %X", &ATime, FLocale);
    if (n == 0) n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &ATime);
    return std::string(buf, n);
  }

 private:
  static std::string Variable(const char* AName) {
    const char* v = std::getenv(AName);
    return v ? v : "";
  }
  void Refresh() {
    std::string name = Variable("LC_ALL");
    if (name.empty()) name = Variable("LC_TIME");
    if (name.empty()) name = Variable("LANG");
    if (FLoaded && name == FName) return;
    FLoaded = true;
    FName = name;
    if (FLocale) freelocale(FLocale);
    FLocale = static_cast<locale_t>(0);
    const std::string base = name.substr(0, name.find('.'));
    if (base.empty() || base == "C" || base == "POSIX") return;
    FLocale = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(0));
  }
  bool FLoaded = false;
  std::string FName;
  locale_t FLocale = static_cast<locale_t>(0);
};

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it
#endif

uint64_t PageSize() {
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<uint64_t>(page) : 4096;
}

// Physical memory in bytes, all of it or the part now free; 0 when unknown.
uint64_t PhysicalMemory(bool AFreeOnly) {
  const long pages = sysconf(AFreeOnly ? _SC_AVPHYS_PAGES : _SC_PHYS_PAGES);
  return pages > 0 ? static_cast<uint64_t>(pages) * PageSize() : 0;
}

// Maps in the whole pages of [ABegin, AEnd) ahead of use. Fresh memory is
// otherwise mapped one page at a time on first write, and on virtual
// machines each such fault is expensive; one call maps them all at about
// half the cost. The contents do not change. Kernels without the call
// refuse it, and then the pages come in as they are written.
void PrefaultForWriting(const void* ABegin, const void* AEnd) {
  const uintptr_t page = static_cast<uintptr_t>(PageSize());
  const uintptr_t b = (reinterpret_cast<uintptr_t>(ABegin) + page - 1) & ~(page - 1);
  const uintptr_t e = reinterpret_cast<uintptr_t>(AEnd) & ~(page - 1);
  if (e <= b || e - b < 16 * page) return;
  // Never more than half of the memory now free: the rest comes in as used.
  if (e - b > PhysicalMemory(true) / 2) return;
  madvise(reinterpret_cast<void*>(b), e - b, MADV_POPULATE_WRITE);
}

}  // namespace

namespace {

// The decimal text padded with zeros to AWidth characters; the zeros go
// after a minus sign, so that a negative number stays a number ("-05").
std::string PadWithZeros(int64_t AValue, int AWidth) {
  const std::string digits = std::to_string(AValue);
  if (AValue >= 0) return PadLeftUTF8(digits, '0', AWidth);
  return "-" + PadLeftUTF8(digits.substr(1), '0', AWidth - 1);
}

bool ContainsAny(const std::string& AText, const std::string& ASep) {
  return !ASep.empty() && AText.find(ASep) != std::string::npos;
}

}  // namespace

std::string VirtualListJoinTable(const TStrArray2D& AData, const std::string& ALineSeparator,
                                 const std::string& AFieldSeparator, char AQuote) {
  // ImplodeCSV2D joins the table; a cell holding a lone carriage return (and
  // nothing else that makes ImplodeCSV2D quote it) is quoted as well:
  // readers that end lines at CR, LF and CR LF alike (Python's csv module,
  // LibreOffice Calc reading or pasting the text) would split its row there.
  auto loneCR = [&](const std::string& e) {
    return e.find('\r') != std::string::npos && e.find(AQuote) == std::string::npos &&
           !ContainsAny(e, ALineSeparator) && !ContainsAny(e, AFieldSeparator);
  };
  bool any = false;
  for (const TStrArray& row : AData)
    any = any || std::any_of(row.begin(), row.end(), loneCR);
  if (!any) return ImplodeCSV2D(AData, ALineSeparator, AFieldSeparator, AQuote, false);
  // Cell by cell: ImplodeCSV2D quotes each one, the lone CR is quoted here;
  // rows without cells are left out as ImplodeCSV2D leaves them out.
  const std::string q(1, AQuote);
  std::string text;
  bool first = true;
  for (const TStrArray& row : AData) {
    if (row.empty()) continue;
    if (!first) text += ALineSeparator;
    first = false;
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += AFieldSeparator;
      text += loneCR(row[c]) ? q + row[c] + q : ImplodeCSV2D({{row[c]}}, ALineSeparator, AFieldSeparator, AQuote, false);
    }
  }
  return text;
}

// ===========================================================================
// Settings with behaviour

void TVirtualListViewRows::SetColumnAutoSize(bool AValue) {
  if (FColumnAutoSize == AValue) return;
  FColumnAutoSize = AValue;
  if (AValue) UpdateColumns(false, true);
}

void TVirtualListViewRows::SetItemLimit(int32_t AValue) {
  // A negative limit counts as 0; taken as a length it would make the list
  // grow to billions of items instead of being cut.
  if (AValue < 0) AValue = 0;
  FItemLimit = AValue;
  // The items beyond the new limit are cut (0 empties the list); adding
  // never checks the limit. No event and no row count update follow, except
  // that shown rows of a filtered list must not point at cut items.
  if (static_cast<int32_t>(ItemRecords.size()) <= AValue) return;
  TRowsChange change(*this);
  ItemRecords.resize(static_cast<size_t>(AValue));
  FVisibleStale = true;
  if (FFilterOn) ApplyFilter();
}

void TVirtualListViewRows::SetFilterOn(bool AValue) {
  if (FFilterOn == AValue) return;
  TRowsChange change(*this);
  FFilterOn = AValue;
  if (AValue)
    ApplyFilter();
  else
    UpdateItemCount();
}

// ===========================================================================
// Columns

int32_t TVirtualListViewRows::FindOrAddColumnInfo(TVirtualListViewColumnType AColumnType, int32_t ACellIndex,
                                                  bool AAdd) {
  for (size_t i = 0; i < FColumnInfos.size(); ++i)
    if (FColumnInfos[i].ColumnType == AColumnType && FColumnInfos[i].CellIndex == ACellIndex)
      return static_cast<int32_t>(i);
  if (!AAdd) return -1;
  TVirtualListViewColumnInfo c;
  c.ColumnType = AColumnType;
  c.CellIndex = ACellIndex;
  FColumnInfos.push_back(std::move(c));
  return static_cast<int32_t>(FColumnInfos.size()) - 1;
}

int32_t TVirtualListViewRows::SetColumnInfo(TVirtualListViewColumnType AColumnType, int32_t ACellIndex,
                                            int32_t AWidth, int32_t AColumnID, TVirtualListViewAlignment AAlignment,
                                            TVirtualListViewEditType AEditType,
                                            TVirtualListViewFormatType AFormatType, const TStrArray& ADropDownItems,
                                            const std::string& ACaption) {
  const int32_t idx = FindOrAddColumnInfo(AColumnType, ACellIndex, true);
  TVirtualListViewColumnInfo& c = FColumnInfos[static_cast<size_t>(idx)];
  c.ColumnType = AColumnType;
  c.Alignment = AAlignment;
  c.Caption = ACaption;
  c.Width = AWidth;
  c.ColumnID = AColumnID;
  c.CellIndex = ACellIndex;
  c.EditType = AEditType;
  c.FormatType = AFormatType;
  if (ADropDownItems.empty()) {
    c.DropDownItems.clear();
  } else if (AColumnType == vlvColCustomInt) {
    c.DropDownItems = ADropDownItems;
  } else if (AColumnType == vlvColCustomStr) {
    c.DropDownItems.clear();
    c.Options->Items.clear();
    for (const std::string& item : ADropDownItems) {
      const size_t eq = item.find('=');
      if (eq == std::string::npos) {
        c.DropDownItems.push_back(item);
        c.Options->Add(item, item);
      } else {
        const std::string key = Trim(std::string_view(item).substr(0, eq));
        const std::string value = Trim(std::string_view(item).substr(eq + 1));
        c.DropDownItems.push_back(value);
        c.Options->Add(key, value);
      }
    }
  }
  return idx;
}

int32_t TVirtualListViewRows::AddColumn(TVirtualListViewColumnType AColumnType, int32_t ACellIndex,
                                        const std::string& ACaption, int32_t AWidth, int32_t AColumnID,
                                        TVirtualListViewAlignment AAlignment, TVirtualListViewEditType AEditType,
                                        TVirtualListViewFormatType AFormatType, const TStrArray& ADropDownItems) {
  // A negative cell index would make every display and edit of the column
  // read and write before the start of the rows' cells: refused like
  // vlvColNone.
  if (AColumnType == vlvColNone || ACellIndex < 0) return -1;
  const int32_t info =
      SetColumnInfo(AColumnType, ACellIndex, AWidth, AColumnID, AAlignment, AEditType, AFormatType, ADropDownItems,
                    ACaption);
  FColumnMap.push_back(info);
  int32_t& count = AColumnType == vlvColCustomInt ? FIntCellCount : FStrCellCount;
  if (ACellIndex + 1 > count) {
    count = ACellIndex + 1;
    // Every row has exactly as many cells as the counts say: rows added
    // before the column would otherwise be read and written past the end of
    // their cells.
    for (TVirtualListViewItem& it : ItemRecords) {
      it.StrCells.resize(static_cast<size_t>(FStrCellCount));
      it.IntCells.resize(static_cast<size_t>(FIntCellCount));
    }
  }
  DoAppendColumn(ACaption, AWidth, AAlignment);
  return static_cast<int32_t>(FColumnMap.size()) - 1;
}

bool TVirtualListViewRows::GetColumnCell(int32_t AColumn, TVirtualListViewColumnType& AColumnType,
                                         int32_t& ACellIndex) const {
  if (AColumn < 0 || AColumn >= static_cast<int32_t>(FColumnMap.size())) {
    AColumnType = vlvColNone;
    ACellIndex = 0;
    return false;
  }
  const TVirtualListViewColumnInfo& c = FColumnInfos[static_cast<size_t>(FColumnMap[static_cast<size_t>(AColumn)])];
  AColumnType = c.ColumnType;
  ACellIndex = c.CellIndex;
  return true;
}

void TVirtualListViewRows::SetColumnCaption(TVirtualListViewColumnType AColumnType, int32_t ACellIndex,
                                            const std::string& ACaption) {
  const int32_t idx = FindOrAddColumnInfo(AColumnType, ACellIndex, false);
  if (idx < 0) return;
  FColumnInfos[static_cast<size_t>(idx)].Caption = ACaption;
  UpdateColumns(true, false);
}

TIntArray TVirtualListViewRows::ColumnWidthsFor(int32_t AControlWidth) const {
  TIntArray widths;
  int64_t sum = 0;
  for (int32_t info : FColumnMap) {
    widths.push_back(FColumnInfos[static_cast<size_t>(info)].Width);
    sum += widths.back();
  }
  const int64_t avail = static_cast<int64_t>(AControlWidth) - DoGetKeptBackWidth();
  // Nothing to share (no declared width, or no room): the declared widths.
  if (!FColumnAutoSize || sum <= 0 || avail <= 0) return widths;
  const double ratio = static_cast<double>(sum) / static_cast<double>(avail);
  for (int32_t& w : widths) w = static_cast<int32_t>(std::floor(w / ratio));
  return widths;
}

void TVirtualListViewRows::UpdateColumns(bool ACaptions, bool AWidths) {
  const int32_t controlWidth = AWidths ? DoGetControlWidth() : 0;
  const TIntArray widths = AWidths ? ColumnWidthsFor(controlWidth) : TIntArray();
  if (AWidths && FColumnAutoSize) {
    // Nothing to share: the columns keep the widths they have.
    int64_t sum = 0;
    for (int32_t info : FColumnMap) sum += FColumnInfos[static_cast<size_t>(info)].Width;
    if (sum <= 0 || controlWidth <= DoGetKeptBackWidth()) AWidths = false;
  }
  for (size_t i = 0; i < FColumnMap.size(); ++i) {
    const int32_t col = static_cast<int32_t>(i);
    if (ACaptions) DoSetColumnCaption(col, FColumnInfos[static_cast<size_t>(FColumnMap[i])].Caption);
    if (AWidths) DoSetColumnWidth(col, widths[i]);
  }
}

void TVirtualListViewRows::ClearColumnsAndItems() {
  TRowsChange change(*this);
  ItemRecords.clear();
  FVisibleItems.clear();
  FColumnMap.clear();
  FColumnInfos.clear();
  FStrCellCount = 0;
  FIntCellCount = 0;
  DoClearColumns();
  UpdateItemCount();
}

// ===========================================================================
// Items

void TVirtualListViewRows::FillNewItemCells(TVirtualListViewItem& AItem) const {
  AItem.StrCells.assign(static_cast<size_t>(FStrCellCount), std::string());
  AItem.IntCells.assign(static_cast<size_t>(FIntCellCount), 0);
}

void TVirtualListViewRows::AfterItemsChanged() {
  if (FUpdating) return;  // EndUpdate brings the rows up to date
  // The filter is applied when it is switched on and after sorting; a change
  // of the items rebuilds the shown rows only where they would point at
  // other or missing items (an item inserted before the end, items removed).
  if (FFilterOn && FVisibleStale)
    ApplyFilter();
  else
    UpdateItemCount();
}

void TVirtualListViewRows::ReserveItems(int32_t ACount) {
  if (ACount <= 0) return;
  const size_t want = ItemRecords.size() + static_cast<size_t>(ACount);
  if (want <= ItemRecords.capacity() || want > ItemRecords.max_size()) return;
  // A hint for more items than the machine's memory holds is not followed.
  const uint64_t physical = PhysicalMemory(false);
  if (physical > 0 && static_cast<uint64_t>(want) * sizeof(TVirtualListViewItem) > physical) return;
  // A new buffer, mapped in before the items move over, instead of
  // std::vector's reserve, which would fault its pages in one by one.
  TVirtualListViewItems grown;
  try {
    grown.reserve(want);
  } catch (const std::exception&) {
    return;  // only a hint: the items still come in one by one
  }
  PrefaultForWriting(grown.data(), grown.data() + want);
  grown.insert(grown.end(), std::make_move_iterator(ItemRecords.begin()), std::make_move_iterator(ItemRecords.end()));
  ItemRecords.swap(grown);
}

int32_t TVirtualListViewRows::NewItem(int32_t AID, bool AInsertAtTop) {
  // Under the update lock rows come in bulk: grow by doubling with the new
  // buffer mapped in at once.
  if (FUpdating && ItemRecords.size() == ItemRecords.capacity())
    ReserveItems(static_cast<int32_t>(std::min<size_t>(std::max<size_t>(ItemRecords.size(), 1024), INT32_MAX)));
  int32_t idx;
  if (AInsertAtTop) {
    TRowsChange change(*this);
    TVirtualListViewItem it;
    it.ID = AID;
    FillNewItemCells(it);
    ItemRecords.insert(ItemRecords.begin(), std::move(it));
    idx = 0;
    FVisibleStale = true;
  } else {
    // Built in place: adding a million rows should not move each twice.
    TVirtualListViewItem& it = ItemRecords.emplace_back();
    it.ID = AID;
    FillNewItemCells(it);
    idx = static_cast<int32_t>(ItemRecords.size()) - 1;
  }
  AfterItemsChanged();
  return idx;
}

int32_t TVirtualListViewRows::AddItem(int32_t AID, const TStrArray& AStrCells, const TIntArray& AIntCells,
                                      bool AInsertAtTop) {
  const bool wasUpdating = FUpdating;
  FUpdating = true;  // one row count update at the end
  const int32_t idx = NewItem(AID, AInsertAtTop);
  FUpdating = wasUpdating;
  TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(idx)];
  if (!AStrCells.empty() && AStrCells.size() <= it.StrCells.size())
    std::copy(AStrCells.begin(), AStrCells.end(), it.StrCells.begin());
  if (!AIntCells.empty() && AIntCells.size() <= it.IntCells.size())
    for (size_t i = 0; i < AIntCells.size(); ++i) it.IntCells[i] = AIntCells[i];
  if (!FUpdating) {
    AfterItemsChanged();
    if (OnAddingDone) OnAddingDone(this, TIntArray{idx});
    FireChange();
  }
  return idx;
}

int32_t TVirtualListViewRows::AddItemWithTag(int32_t AID, int32_t ATag, const TStrArray& AStrCells,
                                             const TIntArray& AIntCells, bool AInsertAtTop) {
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  const int32_t idx = AddItem(AID, AStrCells, AIntCells, AInsertAtTop);
  FUpdating = wasUpdating;
  ItemRecords[static_cast<size_t>(idx)].Tag = ATag;
  if (!FUpdating) {
    AfterItemsChanged();
    if (OnAddingDone) OnAddingDone(this, TIntArray{idx});
    FireChange();
  }
  return idx;
}

int32_t TVirtualListViewRows::AddItemInt64(int32_t AID, const TInt64Array& AIntCells, const TStrArray& AStrCells,
                                           bool AInsertAtTop) {
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  const int32_t idx = NewItem(AID, AInsertAtTop);
  FUpdating = wasUpdating;
  TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(idx)];
  std::copy_n(AStrCells.begin(), std::min(AStrCells.size(), it.StrCells.size()), it.StrCells.begin());
  std::copy_n(AIntCells.begin(), std::min(AIntCells.size(), it.IntCells.size()), it.IntCells.begin());
  if (!FUpdating) {
    AfterItemsChanged();
    if (OnAddingDone) OnAddingDone(this, TIntArray{idx});
    FireChange();
  }
  return idx;
}

int32_t TVirtualListViewRows::AddItemStr(bool AChecked, int32_t AID, const std::string& AStr1,
                                         const std::string& AStr2, const std::string& AStr3,
                                         const std::string& AStr4, const std::string& AStr5,
                                         const std::string& AStr6) {
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  const int32_t idx = NewItem(AID, false);
  FUpdating = wasUpdating;
  TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(idx)];
  it.Checked = AChecked;
  // A string beyond the row's cells is dropped: the caller is to give no
  // more strings than the row has cells, and written as given such a string
  // would land outside the row's cell array.
  auto set = [&](size_t ACell, const std::string& AValue) {
    if (!IsNotGiven(AValue) && ACell < it.StrCells.size()) it.StrCells[ACell] = AValue;
  };
  if (!it.StrCells.empty()) it.StrCells[0] = AStr1;
  set(1, AStr2);
  set(2, AStr3);
  set(3, AStr4);
  if (!IsNotGiven(AStr4)) {
    set(4, AStr5);
    set(5, AStr6);
  }
  AfterItemsChanged();
  return idx;
}

bool TVirtualListViewRows::ReplaceItemCells(int32_t AIndex, const TStrArray& AStrCells, const TIntArray& AIntCells) {
  if (AIndex < 0 || AIndex >= GetItemCount()) return false;
  TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(AIndex)];
  std::copy_n(AStrCells.begin(), std::min(AStrCells.size(), it.StrCells.size()), it.StrCells.begin());
  for (size_t i = 0; i < std::min(AIntCells.size(), it.IntCells.size()); ++i) it.IntCells[i] = AIntCells[i];
  if (!FUpdating) DoRepaint();
  if (OnReplacingDone) OnReplacingDone(this, AIndex);
  FireChange();
  return true;
}

int32_t TVirtualListViewRows::SetOrAddItem(int32_t AID, const TStrArray& AStrCells, const TIntArray& AIntCells,
                                           bool AAddIfMissing) {
  const int32_t idx = IndexOfID(AID);
  if (idx >= 0) {
    ReplaceItemCells(idx, AStrCells, AIntCells);
    return idx;
  }
  return AAddIfMissing ? AddItem(AID, AStrCells, AIntCells, false) : -1;
}

void TVirtualListViewRows::ClearSilent() {
  TRowsChange change(*this);
  ItemRecords.clear();
  FVisibleItems.clear();
  FVisibleStale = false;
  UpdateItemCount();
}

void TVirtualListViewRows::Clear() {
  TRowsChange change(*this);
  ClearSilent();
  Fire(OnDeletionDone);
  FireChange();
}

int32_t TVirtualListViewRows::IndexOfID(int32_t AID) const {
  for (size_t i = 0; i < ItemRecords.size(); ++i)
    if (ItemRecords[i].ID == AID) return static_cast<int32_t>(i);
  return -1;
}

int32_t TVirtualListViewRows::GetNextFreeID(int32_t AMinID) const {
  if (ItemRecords.empty()) return AMinID;
  int32_t maxID = ItemRecords[0].ID;
  for (const TVirtualListViewItem& it : ItemRecords) maxID = std::max(maxID, it.ID);
  // No larger ID exists: one more would overflow into the negative IDs.
  if (maxID == INT32_MAX) return AMinID;
  return maxID + 1 >= AMinID ? maxID + 1 : AMinID;
}

void TVirtualListViewRows::GetCellText(int32_t AItem, int32_t AColumn, std::string& AText) const {
  AText.clear();
  if (AItem < 0 || AItem >= GetItemCount() || AColumn < 0 || AColumn >= static_cast<int32_t>(FColumnMap.size()))
    return;
  const TVirtualListViewColumnInfo& c = FColumnInfos[static_cast<size_t>(FColumnMap[static_cast<size_t>(AColumn)])];
  const TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(AItem)];
  const size_t cell = static_cast<size_t>(c.CellIndex);
  if (c.ColumnType == vlvColCustomInt)
    AText = cell < it.IntCells.size() ? std::to_string(it.IntCells[cell]) : std::string();
  else if (cell < it.StrCells.size())
    AText = it.StrCells[cell];
}

bool TVirtualListViewRows::SetCellText(int32_t AItem, int32_t AColumn, const std::string& AText) {
  if (AItem < 0 || AItem >= GetItemCount() || AColumn < 0 || AColumn >= static_cast<int32_t>(FColumnMap.size()))
    return false;
  const TVirtualListViewColumnInfo& c = FColumnInfos[static_cast<size_t>(FColumnMap[static_cast<size_t>(AColumn)])];
  TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(AItem)];
  const size_t cell = static_cast<size_t>(c.CellIndex);
  switch (c.ColumnType) {
    case vlvColCustomStr:
    case vlvColCustomStrDynamic:
      if (cell >= it.StrCells.size()) return false;
      it.StrCells[cell] = AText;
      return true;
    case vlvColCustomInt: {
      const std::string t = Trim(AText);
      int32_t v = 0;
      if (t.empty() || cell >= it.IntCells.size() || !TryStrToInt(t, v)) return false;
      it.IntCells[cell] = v;
      return true;
    }
    default:
      return false;
  }
}

void TVirtualListViewRows::EndUpdate() {
  FUpdating = false;
  if (FFilterOn && FVisibleStale)
    ApplyFilter();
  else
    UpdateItemCount();
}

void TVirtualListViewRows::UpdateItemCount() {
  ++FRowsChanges;
  FRowCount = FFilterOn ? static_cast<int32_t>(FVisibleItems.size()) : GetItemCount();
  FSelection.resize(static_cast<size_t>(FRowCount), 0);
  DoSetRowCount(FRowCount);
  DoRepaint();
}

int32_t TVirtualListViewRows::ItemIndexOfRow(int32_t ARow) const {
  if (ARow < 0) return -1;
  if (FFilterOn) {
    if (ARow >= static_cast<int32_t>(FVisibleItems.size())) return -1;
    const int32_t item = FVisibleItems[static_cast<size_t>(ARow)];
    return item < GetItemCount() ? item : -1;
  }
  return ARow < GetItemCount() ? ARow : -1;
}

int32_t TVirtualListViewRows::RowOfItemIndex(int32_t AItem) const {
  if (AItem < 0 || AItem >= GetItemCount()) return -1;
  if (!FFilterOn) return AItem;
  const auto p = std::lower_bound(FVisibleItems.begin(), FVisibleItems.end(), AItem);
  return p != FVisibleItems.end() && *p == AItem ? static_cast<int32_t>(p - FVisibleItems.begin()) : -1;
}

void TVirtualListViewRows::ApplyFilter() {
  TRowsChange change(*this);
  FVisibleItems.clear();
  FVisibleStale = false;
  for (size_t i = 0; i < ItemRecords.size(); ++i) {
    const TVirtualListViewItem& it = ItemRecords[i];
    // Every applicable filter must hold; an item that no filter applies to
    // is hidden.
    bool any = false, match = true;
    for (const TVirtualListViewFilterRec& f : Filters) {
      bool result;
      if (f.ValueKind == 0 && f.ColumnType == 1 && f.CellIndex >= 0 &&
          f.CellIndex < static_cast<int32_t>(it.StrCells.size())) {
        const std::string& cell = it.StrCells[static_cast<size_t>(f.CellIndex)];
        switch (f.Operator) {
          case 0: result = cell == f.Text; break;
          case 1: result = cell != f.Text; break;
          case 2: result = !f.Text.empty() && cell.find(f.Text) != std::string::npos; break;
          case 3: result = !f.Text.empty() && cell.compare(0, f.Text.size(), f.Text) == 0; break;
          default: continue;
        }
      } else if (f.ValueKind == 1 && f.ColumnType == 2 && f.CellIndex >= 0 &&
                 f.CellIndex < static_cast<int32_t>(it.IntCells.size())) {
        const int64_t cell = it.IntCells[static_cast<size_t>(f.CellIndex)];
        if (f.Operator == 0)
          result = cell == static_cast<int64_t>(f.Value);
        else if (f.Operator == 1)
          result = cell != static_cast<int64_t>(f.Value);
        else
          continue;
      } else {
        continue;
      }
      any = true;
      match = match && result;
    }
    if (any && match) FVisibleItems.push_back(static_cast<int32_t>(i));
  }
  if (FFilterOn) UpdateItemCount();
}

// ===========================================================================
// Cell display

void TVirtualListViewRows::OptionText(std::string& AText, int32_t AValue, int32_t AColumnInfo) const {
  AText = std::to_string(AValue);
  if (AColumnInfo < 0 || AColumnInfo >= static_cast<int32_t>(FColumnInfos.size())) return;
  const TStrArray& items = FColumnInfos[static_cast<size_t>(AColumnInfo)].DropDownItems;
  if (AValue >= 0 && AValue < static_cast<int32_t>(items.size())) AText = items[static_cast<size_t>(AValue)];
}

void TVirtualListViewRows::OptionKeyToValue(std::string& AText, int32_t AColumnInfo, const std::string& AKey) const {
  AText = AKey;
  if (AColumnInfo < 0 || AColumnInfo >= static_cast<int32_t>(FColumnInfos.size())) return;
  for (const TKeyValueArrayObjItem& p : FColumnInfos[static_cast<size_t>(AColumnInfo)].Options->Items)
    if (p.Key == AKey) {
      AText = p.Value;
      return;
    }
}

std::string TVirtualListViewRows::OptionValueToKey(int32_t AColumnInfo, const std::string& AValue) const {
  if (AColumnInfo < 0 || AColumnInfo >= static_cast<int32_t>(FColumnInfos.size())) return {};
  for (const TKeyValueArrayObjItem& p : FColumnInfos[static_cast<size_t>(AColumnInfo)].Options->Items)
    if (p.Value == AValue) return p.Key;
  return {};
}

std::string TVirtualListViewRows::FormatIntValue(int64_t AValue, int32_t AColumnInfo) const {
  if (AColumnInfo < 0 || AColumnInfo >= static_cast<int32_t>(FColumnInfos.size())) return std::to_string(AValue);
  switch (FColumnInfos[static_cast<size_t>(AColumnInfo)].FormatType) {
    case vlvFormatShowOption: {
      std::string t;
      OptionText(t, static_cast<int32_t>(AValue), AColumnInfo);
      return t;
    }
    case vlvFormatSecToHMS: return SecondsToHMS(AValue, ":");
    case vlvFormatSecToMSorHMS: return SecondsToHMSShort(AValue, ":");
    case vlvFormatMsToTime: return FormatDurationByPattern(TimeFormat, static_cast<double>(AValue) / 1000.0);
    case vlvFormatBytesToBestUnit: return SizeToStrByDigits(AValue);
    case vlvFormatFileSize:
      return FormatFileSize(AValue, FileSizeType, FileSizeDecimalPlaces, FileSizeIncludeUnit, true);
    case vlvFormatFileDate: {
      // Seconds since 1970 taken as a 32-bit time stamp, in local time, in
      // the short date and long time forms of the environment's locale.
      const time_t t = static_cast<time_t>(static_cast<int32_t>(AValue));
      struct tm lt {};
      if (!localtime_r(&t, &lt)) return std::to_string(AValue);
      thread_local TEnvironmentTimeLocale timeLocale;
      return timeLocale.Format(lt);
    }
    case vlvFormat100To1Percent:
      return FormatNumberWithDecimals(static_cast<double>(AValue) / 100.0, 2, false) + " %";
    case vlvFormatLeadingZeros2: return PadWithZeros(AValue, 2);
    case vlvFormatLeadingZeros3: return PadWithZeros(AValue, 3);
    case vlvFormatLeadingZeros4: return PadWithZeros(AValue, 4);
    default: return std::to_string(AValue);
  }
}

void TVirtualListViewRows::FormatIntCell(std::string& AText, int32_t AItem, int32_t AColumnInfo) const {
  AText.clear();
  if (AItem < 0 || AItem >= GetItemCount() || AColumnInfo < 0 ||
      AColumnInfo >= static_cast<int32_t>(FColumnInfos.size()))
    return;
  const size_t cell = static_cast<size_t>(FColumnInfos[static_cast<size_t>(AColumnInfo)].CellIndex);
  const TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(AItem)];
  if (cell < it.IntCells.size()) AText = FormatIntValue(it.IntCells[cell], AColumnInfo);
}

std::string TVirtualListViewRows::CellDisplayText(int32_t AItem, int32_t AColumn) {
  if (AItem < 0 || AItem >= GetItemCount() || AColumn < 0 || AColumn >= static_cast<int32_t>(FColumnMap.size()))
    return {};
  const int32_t info = FColumnMap[static_cast<size_t>(AColumn)];
  const TVirtualListViewColumnInfo& c = FColumnInfos[static_cast<size_t>(info)];
  const size_t cell = static_cast<size_t>(c.CellIndex);
  std::string text;
  switch (c.ColumnType) {
    case vlvColCustomStr:
      if (cell < ItemRecords[static_cast<size_t>(AItem)].StrCells.size())
        text = ItemRecords[static_cast<size_t>(AItem)].StrCells[cell];
      if (c.FormatType == vlvFormatShowOption) OptionKeyToValue(text, info, std::string(text));
      return text;
    case vlvColCustomInt:
      FormatIntCell(text, AItem, info);
      return text;
    case vlvColCustomStrDynamic: {
      if (cell < ItemRecords[static_cast<size_t>(AItem)].StrCells.size())
        text = ItemRecords[static_cast<size_t>(AItem)].StrCells[cell];
      if (OnFetchDynamicStrColumnContent) {
        int32_t id = ItemRecords[static_cast<size_t>(AItem)].ID;
        OnFetchDynamicStrColumnContent(this, AItem, c.CellIndex, id, text);
        if (AItem < GetItemCount()) ItemRecords[static_cast<size_t>(AItem)].ID = id;
      }
      if (c.FormatType == vlvFormatShowOption) OptionKeyToValue(text, info, std::string(text));
      return text;
    }
    default: return {};
  }
}

TGraphicsColor TVirtualListViewRows::CellFontColor(int32_t AItem, int32_t AColumn) const {
  if (AItem < 0 || AItem >= GetItemCount()) return 0;
  const TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(AItem)];
  if (AColumn == 0) return it.CellFontColors.empty() ? it.FontColor : it.CellFontColors[0];
  if (AColumn > 0 && static_cast<size_t>(AColumn) < it.CellFontColors.size())
    return it.CellFontColors[static_cast<size_t>(AColumn)];
  return it.FontColor;
}

// ===========================================================================
// Sorting

void TVirtualListViewRows::WriteSortOrder() {
  if (!SortStable) return;
  for (size_t i = 0; i < ItemRecords.size(); ++i) ItemRecords[i].SortOrder = static_cast<int32_t>(i);
}

int TVirtualListViewRows::CompareSortKeys(const TVirtualListViewItem& AX, const TVirtualListViewItem& AY) const {
  switch (FSortMode) {
    case vlvSortModeNumeric:
      return AX.SortNumber < AY.SortNumber ? -1 : AX.SortNumber > AY.SortNumber ? 1 : 0;
    case vlvSortModeBytes: {
      // Bytes as unsigned numbers; a prefix first.
      const int c = AX.SortText.compare(AY.SortText);
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    case vlvSortModeNatural: return NaturalCompareView(AX.SortText, AY.SortText);
    case vlvSortModeLocale: return NaturalCompareStr(AX.SortText, AY.SortText, true, SortIgnoreCase);
    case vlvSortModeOrder: return AX.SortOrder < AY.SortOrder ? -1 : AX.SortOrder > AY.SortOrder ? 1 : 0;
  }
  return 0;
}

void TVirtualListViewRows::QuickSortRange(int32_t ALo, int32_t AHi, bool ADescending) {
  ALo = std::max(ALo, 0);
  AHi = std::min(AHi, GetItemCount() - 1);
  if (ALo >= AHi) return;
  // The quicksort runs on the items' indexes; the records then move once
  // into the order that exchanging whole records would give.
  std::vector<int32_t> perm(static_cast<size_t>(AHi - ALo + 1));
  std::iota(perm.begin(), perm.end(), ALo);
  ListQuickSort(
      perm, 0, AHi - ALo,
      [this](int32_t a, int32_t b) {
        return CompareSortKeys(ItemRecords[static_cast<size_t>(a)], ItemRecords[static_cast<size_t>(b)]);
      },
      ADescending);
  MoveItemsInto(perm, ALo);
}

void TVirtualListViewRows::MoveItemsInto(const std::vector<int32_t>& APerm, int32_t AFirst) {
  TVirtualListViewItems moved;
  moved.reserve(APerm.size());
  for (const int32_t i : APerm) moved.push_back(std::move(ItemRecords[static_cast<size_t>(i)]));
  for (size_t k = 0; k < moved.size(); ++k) ItemRecords[static_cast<size_t>(AFirst) + k] = std::move(moved[k]);
}

void TVirtualListViewRows::Sort(TVirtualListViewColumnType AColumnType, int32_t ACellIndex, bool ADescending) {
  const int32_t n = GetItemCount();
  if (n < 2) return;
  if (SortType == vlvSortTypeRandom) {
    // A random order draws every item, the fixed bottom rows included: each
    // item's SortOrder gets a random number from 0 to 999999 (the owner may
    // read it), and the items are sorted by it.
    if (!FRandomSeeded) {
      FRandomState = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     static_cast<uint64_t>(std::random_device{}());
      FRandomSeeded = true;
    }
    std::mt19937_64 gen(FRandomState);
    std::uniform_int_distribution<int32_t> dist(0, 999999);
    for (TVirtualListViewItem& it : ItemRecords) it.SortOrder = dist(gen);
    FRandomState = gen();
    FSortMode = vlvSortModeOrder;
    DoRowsChanging();
    QuickSortAscending(0, n - 1);
  } else {
    // The keys stay with the items (SortText or SortNumber, and SortOrder
    // the former index when the sort is stable), for the owner to read.
    if (AColumnType == vlvColCustomInt) {
      if (ACellIndex < 0 || ACellIndex >= FIntCellCount) return;
      for (TVirtualListViewItem& it : ItemRecords) it.SortNumber = it.IntCells[static_cast<size_t>(ACellIndex)];
      FSortMode = vlvSortModeNumeric;
    } else if (AColumnType == vlvColCustomStr) {
      if (ACellIndex < 0 || ACellIndex >= FStrCellCount) return;
      const bool upper = SortIgnoreCase && (SortType == vlvSortTypeAlphabetical || SortType == vlvSortTypeNatural);
      for (TVirtualListViewItem& it : ItemRecords) {
        const std::string& cell = it.StrCells[static_cast<size_t>(ACellIndex)];
        it.SortText = upper ? UTF8UpperCase(cell) : cell;
      }
      FSortMode = SortType == vlvSortTypeAlphabetical ? vlvSortModeBytes
                  : SortType == vlvSortTypeNatural    ? vlvSortModeNatural
                                                      : vlvSortModeLocale;
    } else {
      return;  // dynamic and unknown columns do not sort
    }
    if (SortStable) WriteSortOrder();
    DoRowsChanging();
    // The last FixedRowsBottom items (totals, say) keep their places.
    const int32_t last = n - 1 - std::max(0, FixedRowsBottom);
    if (ADescending)
      QuickSortDescending(0, last);
    else
      QuickSortAscending(0, last);
    if (SortStable) {
      // Runs of neighbours with equal keys (equal numbers, or byte-equal
      // texts whichever comparison sorted them), the fixed bottom rows
      // included, go back into their former order.
      const bool numeric = FSortMode == vlvSortModeNumeric;
      std::vector<int32_t> perm(static_cast<size_t>(n));
      std::iota(perm.begin(), perm.end(), 0);
      ListRestoreEqualRuns(
          perm, n - 1,
          [&](int32_t a, int32_t b) {
            const TVirtualListViewItem &x = ItemRecords[static_cast<size_t>(a)], &y = ItemRecords[static_cast<size_t>(b)];
            return numeric ? x.SortNumber == y.SortNumber : x.SortText == y.SortText;
          },
          [&](int32_t a, int32_t b) {
            const int32_t x = ItemRecords[static_cast<size_t>(a)].SortOrder, y = ItemRecords[static_cast<size_t>(b)].SortOrder;
            return x < y ? -1 : x > y ? 1 : 0;
          });
      MoveItemsInto(perm, 0);
    }
  }
  DoRowsChanged();
  if (FFilterOn)
    ApplyFilter();
  else
    DoRepaint();
  Fire(OnSortingDone);
  FireChange();
}

void TVirtualListViewRows::ColumnHeaderClicked(int32_t AColumn) {
  ClearSelection();
  TVirtualListViewColumnType type;
  int32_t cell;
  GetColumnCell(AColumn, type, cell);
  if (type == vlvColNone || !AllowSortingColumnHeaders) return;
  if (FNextSortAscending) {
    FNextSortAscending = false;
    SortAscending(type, cell);
  } else {
    FNextSortAscending = true;
    SortDescending(type, cell);
  }
}

// ===========================================================================
// Selection, deletion, rearranging

bool TVirtualListViewRows::IsRowSelected(int32_t ARow) const {
  return ARow >= 0 && static_cast<size_t>(ARow) < FSelection.size() && FSelection[static_cast<size_t>(ARow)] != 0;
}

void TVirtualListViewRows::SetRowSelected(int32_t ARow, bool ASelected) {
  if (ARow < 0 || ARow >= FRowCount) return;
  FSelection.resize(static_cast<size_t>(FRowCount), 0);
  FSelection[static_cast<size_t>(ARow)] = ASelected ? 1 : 0;
}

void TVirtualListViewRows::ClearSelection() { std::fill(FSelection.begin(), FSelection.end(), 0); }

bool TVirtualListViewRows::HasSelectedItems() const {
  for (int32_t r = 0; r < FRowCount; ++r)
    if (IsRowSelected(r)) return true;
  return false;
}

void TVirtualListViewRows::RowSelectionChanged(int32_t ARow, bool ASelected) {
  const int32_t item = ItemIndexOfRow(ARow);
  if (item >= 0 && OnSelectVirtualListItem)
    OnSelectVirtualListItem(this, ARow, ASelected, item, ItemRecords[static_cast<size_t>(item)].ID);
}

bool TVirtualListViewRows::ToggleRowChecked(int32_t ARow) {
  const int32_t item = ItemIndexOfRow(ARow);
  if (item < 0 || !ItemRecords[static_cast<size_t>(item)].Enabled) return false;
  TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(item)];
  it.Checked = !it.Checked;
  if (OnCheckItem) OnCheckItem(this, ARow, it.Checked, item, it.ID);
  DoRepaint();
  return true;
}

namespace {
constexpr uint8_t kMarkEdit = 1;     // the item under the open cell editor
constexpr uint8_t kMarkAsk = 2;      // a deletion is still to ask about it
constexpr uint8_t kMarkCurrent = 4;  // the item an owner's handler is asked about
constexpr uint8_t kMarkDrop = 8;     // a deletion removes it
constexpr uint8_t kMarkHeld = 16;    // the item of a cell to come back to after the owner's handlers
constexpr uint8_t kMarkTold = 32;          // the owner was last told the item is selected
constexpr uint8_t kMarkWasSelected = 64;  // the item's row was selected before the rows changed
constexpr uint8_t kMarkCheck = 128;  // the item whose check box a click toggles
}  // namespace

void TVirtualListViewRows::HoldCheckRow(int32_t ARow) {
  const int32_t item = ItemIndexOfRow(ARow);
  // A second click on the item before its first toggle ran (two quick
  // clicks, which the toolkit delivers together) is a second toggle, not
  // lost in the one mark.
  if (item >= 0 && FHeldCheckClicks > 0 && FindMarked(kMarkCheck, -1) == item) {
    ++FHeldCheckClicks;
    return;
  }
  for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= static_cast<uint8_t>(~kMarkCheck);
  FHeldCheckClicks = item >= 0 ? 1 : 0;
  if (item >= 0) ItemRecords[static_cast<size_t>(item)].ListMarks |= kMarkCheck;
}

bool TVirtualListViewRows::ToggleHeldChecked() {
  // The item clicked, wherever the owner's handlers have moved it: the row
  // number taken at the click named the item that showed there afterwards
  // (a selection handler that inserted an item at the top made the click
  // toggle and report the item above the one clicked).
  const int32_t item = FindMarked(kMarkCheck, -1);
  if (item >= 0 && FHeldCheckClicks > 1) {
    --FHeldCheckClicks;
  } else {
    for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= static_cast<uint8_t>(~kMarkCheck);
    FHeldCheckClicks = 0;
  }
  const int32_t row = item < 0 ? -1 : RowOfItemIndex(item);
  if (row < 0 || row >= FRowCount) return false;
  return ToggleRowChecked(row);
}

bool TVirtualListViewRows::ToldSelected(int32_t AItem) const {
  return AItem >= 0 && AItem < GetItemCount() && (ItemRecords[static_cast<size_t>(AItem)].ListMarks & kMarkTold);
}

void TVirtualListViewRows::SetToldSelected(int32_t AItem, bool ASelected) {
  if (AItem < 0 || AItem >= GetItemCount()) return;
  uint8_t& m = ItemRecords[static_cast<size_t>(AItem)].ListMarks;
  m = ASelected ? static_cast<uint8_t>(m | kMarkTold) : static_cast<uint8_t>(m & ~kMarkTold);
}

void TVirtualListViewRows::HoldSelectedItems(const TIntArray& ARows) {
  // (Marks of a hold that was never followed: a change that threw.)
  if (FHeldSelected > 0)
    for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= static_cast<uint8_t>(~kMarkWasSelected);
  FHeldSelected = 0;
  for (const int32_t r : ARows) {
    const int32_t item = ItemIndexOfRow(r);
    if (item < 0) continue;
    ItemRecords[static_cast<size_t>(item)].ListMarks |= kMarkWasSelected;
    ++FHeldSelected;
  }
}

void TVirtualListViewRows::FollowSelectedItems(const TIntArray& ARows) {
  size_t held = FHeldSelected;
  FHeldSelected = 0;
  for (const int32_t r : ARows) {
    const int32_t item = ItemIndexOfRow(r);
    if (item < 0) continue;
    uint8_t& m = ItemRecords[static_cast<size_t>(item)].ListMarks;
    if (m & kMarkWasSelected) {
      m &= static_cast<uint8_t>(~kMarkWasSelected);
      if (held > 0) --held;
    } else {
      m |= kMarkTold;
    }
  }
  // The held items that are selected no more (moved off the selected rows,
  // or deselected by the change); none left unless the selection moved.
  if (held == 0) return;
  for (TVirtualListViewItem& it : ItemRecords)
    if (it.ListMarks & kMarkWasSelected) it.ListMarks &= static_cast<uint8_t>(~(kMarkWasSelected | kMarkTold));
}

int32_t TVirtualListViewRows::FindMarked(uint8_t AMark, int32_t AHint) const {
  // The item where it was keeps the mark unless the rows moved: found at
  // once (adding rows one by one while an editor is open stays linear).
  if (AHint >= 0 && AHint < GetItemCount() && (ItemRecords[static_cast<size_t>(AHint)].ListMarks & AMark))
    return AHint;
  // Only the marked item carries the mark; a copy of its record that an
  // owner made would carry it too, and then the item cannot be told apart.
  int32_t result = -1;
  for (size_t i = 0; i < ItemRecords.size(); ++i) {
    if (!(ItemRecords[i].ListMarks & AMark)) continue;
    if (result >= 0) return -1;
    result = static_cast<int32_t>(i);
  }
  return result;
}

void TVirtualListViewRows::MarkEditItem(int32_t AItem) {
  for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= static_cast<uint8_t>(~kMarkEdit);
  if (AItem >= 0 && AItem < GetItemCount()) ItemRecords[static_cast<size_t>(AItem)].ListMarks |= kMarkEdit;
}

int32_t TVirtualListViewRows::EditItemIndex(int32_t AHint) const { return FindMarked(kMarkEdit, AHint); }

void TVirtualListViewRows::HoldCell(const TVirtualListViewCellInfo& ACellInfo) {
  for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= static_cast<uint8_t>(~kMarkHeld);
  if (ACellInfo.ItemIndex >= 0 && ACellInfo.ItemIndex < GetItemCount())
    ItemRecords[static_cast<size_t>(ACellInfo.ItemIndex)].ListMarks |= kMarkHeld;
}

TVirtualListViewCellInfo TVirtualListViewRows::TakeHeldCell(const TVirtualListViewCellInfo& ACellInfo) {
  const int32_t item = FindMarked(kMarkHeld, ACellInfo.ItemIndex);
  for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= static_cast<uint8_t>(~kMarkHeld);
  const int32_t row = item < 0 ? -1 : RowOfItemIndex(item);
  if (row < 0 || row >= FRowCount) return TVirtualListViewCellInfo();
  return CellInfoAt(row, ACellInfo.ColumnIndex);
}

bool TVirtualListViewRows::FollowEditItem(TVirtualListViewCellInfo& ACellInfo) const {
  const int32_t item = EditItemIndex(ACellInfo.ItemIndex);
  const int32_t row = item < 0 ? -1 : RowOfItemIndex(item);
  if (row < 0 || row >= FRowCount) return false;
  const TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(item)];
  ACellInfo.ItemIndex = item;
  ACellInfo.ListItem = row;
  ACellInfo.ID = it.ID;
  ACellInfo.Tag = it.Tag;
  return true;
}

void TVirtualListViewRows::DeleteItems(bool AUnselected) {
  // A handler of OnDeleteItem that deletes rows itself starts no second
  // deletion inside this one.
  if (FDeleting) return;
  TRowsChange change(*this);
  const int32_t rows = FRowCount;
  if (!OnDeleteItem) {
    int32_t selected = 0;
    for (int32_t r = 0; r < rows; ++r)
      if (IsRowSelected(r)) ++selected;
    if (selected == 0) {
      if (AUnselected) Clear();
      return;
    }
    if (selected == rows && rows == GetItemCount()) {
      if (!AUnselected) Clear();
      return;
    }
  }
  // The items to delete are marked first; the marks travel with the items,
  // so a handler that sorts, adds or removes rows while it is asked changes
  // which rows are asked about next, never which items are removed. (The
  // rows and item indexes taken before the first handler used to be used
  // after it: a sorting handler had other items removed, an adding one had
  // the new item dropped, a removing one read past the end.)
  const uint8_t clearMarks = static_cast<uint8_t>(~(kMarkAsk | kMarkCurrent | kMarkDrop));
  for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= clearMarks;
  for (int32_t r = 0; r < rows; ++r) {
    if (IsRowSelected(r) == AUnselected) continue;
    const int32_t item = ItemIndexOfRow(r);
    if (item >= 0) ItemRecords[static_cast<size_t>(item)].ListMarks |= kMarkAsk;
  }
  if (!OnDeleteItem) {
    for (TVirtualListViewItem& it : ItemRecords)
      if (it.ListMarks & kMarkAsk) it.ListMarks |= kMarkDrop;
  } else {
    FDeleting = true;
    bool applyAll = false, applyAllAnswer = true;
    int32_t r = 0;
    try {
      while (r < FRowCount) {
        const int32_t item = ItemIndexOfRow(r);
        if (item < 0 || !(ItemRecords[static_cast<size_t>(item)].ListMarks & kMarkAsk)) {
          ++r;
          continue;
        }
        TVirtualListViewItem& asked = ItemRecords[static_cast<size_t>(item)];
        asked.ListMarks = static_cast<uint8_t>((asked.ListMarks & ~kMarkAsk) | kMarkCurrent);
        bool canDelete = true;
        if (applyAll) {
          canDelete = applyAllAnswer;
        } else {
          bool toAll = false;
          const uint64_t changes = FRowsChanges;
          const size_t count = ItemRecords.size();
          OnDeleteItem(this, r, item, asked.ID, canDelete, toAll);
          if (toAll) {
            applyAll = true;
            applyAllAnswer = canDelete;
          }
          if (changes != FRowsChanges || count != ItemRecords.size() ||
              !(ItemRecords[static_cast<size_t>(item)].ListMarks & kMarkCurrent)) {
            // The handler changed the rows: the rows still to ask about
            // may lie anywhere now.
            const int32_t now = FindMarked(kMarkCurrent, -1);
            if (now >= 0) {
              TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(now)];
              it.ListMarks &= static_cast<uint8_t>(~kMarkCurrent);
              if (canDelete) it.ListMarks |= kMarkDrop;
            }
            r = 0;
            continue;
          }
        }
        TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(item)];
        it.ListMarks &= static_cast<uint8_t>(~kMarkCurrent);
        if (canDelete) it.ListMarks |= kMarkDrop;
        ++r;
      }
    } catch (...) {
      FDeleting = false;
      for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= clearMarks;
      throw;
    }
    FDeleting = false;
  }
  TVirtualListViewItems kept;
  kept.reserve(ItemRecords.size());
  for (TVirtualListViewItem& it : ItemRecords)
    if (!(it.ListMarks & kMarkDrop)) {
      it.ListMarks &= clearMarks;
      kept.push_back(std::move(it));
    }
  ItemRecords.swap(kept);
  ClearSelection();
  if (FFilterOn)
    ApplyFilter();
  else
    UpdateItemCount();
  Fire(OnDeletionDone);
  FireChange();
}

void TVirtualListViewRows::MoveSelectedRows(int32_t ATargetRow) {
  if (!FAllowItemRearranging) return;
  TRowsChange change(*this);
  const int32_t rows = FRowCount;
  const int32_t target = ATargetRow < 0 || ATargetRow >= rows ? rows : ATargetRow;
  // Work in row order; the items shown take the places of the rows' items.
  std::vector<int32_t> moved, kept;
  int32_t above = 0;
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t item = ItemIndexOfRow(r);
    if (item < 0) continue;
    if (IsRowSelected(r)) {
      moved.push_back(item);
      if (r < target) ++above;
    } else {
      kept.push_back(item);
    }
  }
  if (moved.empty()) return;
  // Rows dragged up land right before the target row, rows dragged down
  // right after it.
  size_t pos;
  if (target == rows)
    pos = kept.size();
  else if (above == 0)
    pos = static_cast<size_t>(target);
  else
    pos = static_cast<size_t>(target - above + 1);
  // Rows dropped on their own last row at the end of the list (rows 3 and 4
  // of five dropped on row 4) give an insert place beyond the rows that
  // stay (4 of 3): taken as it stands, the moved rows would be written past
  // the end of the item array. The place is clamped: they stay at the end.
  pos = std::min(pos, kept.size());
  std::vector<int32_t> order(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(pos));
  order.insert(order.end(), moved.begin(), moved.end());
  order.insert(order.end(), kept.begin() + static_cast<std::ptrdiff_t>(pos), kept.end());
  // The places these items held, in array order; hidden items stay put.
  std::vector<int32_t> places(order);
  std::sort(places.begin(), places.end());
  TVirtualListViewItems result(ItemRecords.size());
  std::vector<uint8_t> placed(ItemRecords.size(), 0);
  for (size_t k = 0; k < order.size(); ++k) {
    result[static_cast<size_t>(places[k])] = std::move(ItemRecords[static_cast<size_t>(order[k])]);
    placed[static_cast<size_t>(places[k])] = 1;
  }
  for (size_t i = 0; i < ItemRecords.size(); ++i)
    if (!placed[i]) result[i] = std::move(ItemRecords[i]);
  ItemRecords.swap(result);
  ClearSelection();
  if (FFilterOn)
    ApplyFilter();
  else
    UpdateItemCount();
  Fire(OnRearrangingDone);
  FireChange();
}

// ===========================================================================
// Cell editing

TVirtualListViewCellInfo TVirtualListViewRows::CellInfoAt(int32_t ARow, int32_t AColumn) const {
  TVirtualListViewCellInfo c;
  const int32_t item = ItemIndexOfRow(ARow);
  if (item < 0) return c;
  const TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(item)];
  c.ID = it.ID;
  c.Tag = it.Tag;
  c.ItemIndex = item;
  c.ListItem = ARow;
  if (AColumn < 0 || AColumn >= static_cast<int32_t>(FColumnMap.size())) return c;
  const int32_t info = FColumnMap[static_cast<size_t>(AColumn)];
  const TVirtualListViewColumnInfo& col = FColumnInfos[static_cast<size_t>(info)];
  c.ColumnIndex = AColumn;
  c.ColumnInfoIndex = info;
  c.ColumnID = col.ColumnID;
  c.ColumnType = col.ColumnType;
  c.EditType = col.EditType;
  c.FormatType = col.FormatType;
  GetCellText(item, AColumn, c.Text);
  return c;
}

void TVirtualListViewRows::CellInfoBelow(const TVirtualListViewCellInfo& ACellInfo,
                                         TVirtualListViewCellInfo& ANext) const {
  InitCellInfo(ANext);
  if (ACellInfo.ListItem < 0 || ACellInfo.ListItem + 1 >= FRowCount) return;
  ANext = CellInfoAt(ACellInfo.ListItem + 1, ACellInfo.ColumnIndex);
}

void TVirtualListViewRows::CellInfoRight(const TVirtualListViewCellInfo& ACellInfo,
                                         TVirtualListViewCellInfo& ANext) const {
  InitCellInfo(ANext);
  if (ACellInfo.ListItem < 0 || ACellInfo.ColumnIndex < 0 ||
      ACellInfo.ColumnIndex + 1 >= static_cast<int32_t>(FColumnMap.size()))
    return;
  ANext = CellInfoAt(ACellInfo.ListItem, ACellInfo.ColumnIndex + 1);
}

void TVirtualListViewRows::CellInfoLeft(const TVirtualListViewCellInfo& ACellInfo,
                                        TVirtualListViewCellInfo& ANext) const {
  InitCellInfo(ANext);
  if (ACellInfo.ListItem < 0 || ACellInfo.ColumnIndex < 1) return;
  ANext = CellInfoAt(ACellInfo.ListItem, ACellInfo.ColumnIndex - 1);
}

void TVirtualListViewRows::CellInfoFirstInRow(int32_t ARow, TVirtualListViewCellInfo& ACellInfo) const {
  InitCellInfo(ACellInfo);
  if (ItemIndexOfRow(ARow) < 0 || FColumnMap.empty()) return;
  ACellInfo = CellInfoAt(ARow, 0);
}

void TVirtualListViewRows::CellInfoLastInRow(int32_t ARow, TVirtualListViewCellInfo& ACellInfo) const {
  InitCellInfo(ACellInfo);
  if (ItemIndexOfRow(ARow) < 0 || FColumnMap.empty()) return;
  ACellInfo = CellInfoAt(ARow, static_cast<int32_t>(FColumnMap.size()) - 1);
}

TVirtualListViewCellInfo TVirtualListViewRows::NextEditableCell(const TVirtualListViewCellInfo& ACellInfo,
                                                                bool AForward) const {
  TVirtualListViewCellInfo c = ACellInfo, next;
  while (true) {
    if (AForward)
      CellInfoRight(c, next);
    else
      CellInfoLeft(c, next);
    if (next.ListItem < 0) break;
    if (next.EditType != vlvEditNone) return next;
    c = next;
  }
  // Nothing further in the row: the next or previous row only.
  const int32_t row = ACellInfo.ListItem + (AForward ? 1 : -1);
  if (ACellInfo.ListItem < 0 || row < 0 || row >= FRowCount) return {};
  if (AForward)
    CellInfoFirstInRow(row, c);
  else
    CellInfoLastInRow(row, c);
  while (c.ListItem >= 0) {
    if (c.EditType != vlvEditNone) return c;
    if (AForward)
      CellInfoRight(c, next);
    else
      CellInfoLeft(c, next);
    c = next;
  }
  return {};
}

bool TVirtualListViewRows::PrepareCellEdit(TVirtualListViewCellInfo& ACellInfo, std::string& AStartText) {
  AStartText.clear();
  if (ACellInfo.EditType == vlvEditNone || ACellInfo.ListItem < 0 || ACellInfo.ItemIndex < 0 ||
      ACellInfo.ItemIndex >= GetItemCount() || !ItemRecords[static_cast<size_t>(ACellInfo.ItemIndex)].Enabled)
    return false;
  std::string v;
  GetCellText(ACellInfo.ItemIndex, ACellInfo.ColumnIndex, v);
  bool canChange = true, showEditInput = true;
  if (OnCellChangeInit) {
    // The handler may sort, add or remove items: the cell is found again by
    // its item afterwards (its value went by the index taken before, to
    // whichever item held it then, and the editor opened on the old row).
    HoldCell(ACellInfo);
    try {
      OnCellChangeInit(this, ACellInfo, ACellInfo.ItemIndex, ACellInfo.ID, v, canChange, showEditInput);
    } catch (...) {
      for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= static_cast<uint8_t>(~kMarkHeld);
      throw;
    }
    const TVirtualListViewCellInfo before = ACellInfo;
    const int32_t item = FindMarked(kMarkHeld, before.ItemIndex);
    TVirtualListViewCellInfo now = TakeHeldCell(before);
    if (item < 0) return false;  // the item is gone
    if (now.ListItem < 0) {
      // Its row is hidden: no editor; a value the owner chose still goes to it.
      if (showEditInput) return false;
      now = before;
      now.ListItem = -1;
      now.ItemIndex = item;
      now.ID = ItemRecords[static_cast<size_t>(item)].ID;
      now.Tag = ItemRecords[static_cast<size_t>(item)].Tag;
    }
    now.Text = before.Text;
    ACellInfo = now;
  }
  if (IsNotGiven(v) || !canChange) return false;
  if (showEditInput) {
    if (ACellInfo.FormatType == vlvFormatShowOption) {
      if (ACellInfo.ColumnType == vlvColCustomInt)
        OptionText(AStartText, StrToIntDef(v, -1), ACellInfo.ColumnInfoIndex);
      else if (ACellInfo.ColumnType == vlvColCustomStr)
        OptionKeyToValue(AStartText, ACellInfo.ColumnInfoIndex, v);
    } else {
      AStartText = v;
    }
    return true;
  }
  // The owner supplied the value itself: store it without an editor.
  if (v == ACellInfo.Text) return false;
  canChange = true;
  const int32_t item = CallCellChange(ACellInfo, ACellInfo.Text, v, canChange);
  if (canChange) {
    if (item >= 0) SetCellText(item, ACellInfo.ColumnIndex, v);
    DoRepaint();
    Fire(OnCellChangeDone);
    FireChange();
  }
  return false;
}

int32_t TVirtualListViewRows::CallCellChange(const TVirtualListViewCellInfo& ACellInfo, const std::string& AOld,
                                             const std::string& ANew, bool& ACanChange) {
  const int32_t item = ACellInfo.ItemIndex;
  if (item < 0 || item >= GetItemCount()) return -1;
  if (!OnCellChange) return item;
  // The handler may sort, add or remove items: the item is marked and
  // found again afterwards, and the value goes to it or nowhere.
  ItemRecords[static_cast<size_t>(item)].ListMarks |= kMarkCurrent;
  try {
    OnCellChange(this, ACellInfo, item, ACellInfo.ID, AOld, ANew, ACanChange);
  } catch (...) {
    for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= static_cast<uint8_t>(~kMarkCurrent);
    throw;
  }
  const int32_t now = FindMarked(kMarkCurrent, item);
  for (TVirtualListViewItem& it : ItemRecords) it.ListMarks &= static_cast<uint8_t>(~kMarkCurrent);
  return now;
}

void TVirtualListViewRows::CommitCellEdit(const TVirtualListViewCellInfo& ACellInfo, const std::string& AEditorText) {
  std::string n = AEditorText;
  const std::string& o = ACellInfo.Text;
  bool canChange = true;
  if (ACellInfo.FormatType == vlvFormatShowOption) {
    if (ACellInfo.ColumnType == vlvColCustomInt) {
      std::string found = NotGivenStr();
      if (ACellInfo.ColumnInfoIndex >= 0 && ACellInfo.ColumnInfoIndex < static_cast<int32_t>(FColumnInfos.size())) {
        const TStrArray& items = FColumnInfos[static_cast<size_t>(ACellInfo.ColumnInfoIndex)].DropDownItems;
        const auto p = std::find(items.begin(), items.end(), n);
        if (p != items.end()) found = std::to_string(p - items.begin());
      }
      n = found;
    } else if (ACellInfo.ColumnType == vlvColCustomStr) {
      n = OptionValueToKey(ACellInfo.ColumnInfoIndex, n);
    }
  }
  if (!IsNotGiven(n) && n != o) {
    const int32_t item = CallCellChange(ACellInfo, o, n, canChange);
    if (canChange && item >= 0 && SetCellText(item, ACellInfo.ColumnIndex, n)) DoRepaint();
  }
  if (canChange) {
    Fire(OnCellChangeDone);
    FireChange();
  }
}

// ===========================================================================
// Export and import

void TVirtualListViewRows::GetItemsAsStrArray2D(TStrArray2D& AData, bool AWithIDs, bool AWithChecked,
                                                bool AWithHeader) const {
  const size_t a = (AWithIDs ? 2 : 0) + (AWithChecked ? 1 : 0);
  const size_t w = a + static_cast<size_t>(FStrCellCount) + static_cast<size_t>(FIntCellCount);
  AData.clear();
  AData.reserve(ItemRecords.size() + (AWithHeader ? 1 : 0));
  if (AWithHeader) {
    TStrArray h(w);
    for (size_t i = 0; i < FColumnMap.size() && a + i < w; ++i)
      h[a + i] = FColumnInfos[static_cast<size_t>(FColumnMap[i])].Caption;
    AData.push_back(std::move(h));
  }
  for (const TVirtualListViewItem& it : ItemRecords) {
    TStrArray row;
    row.reserve(w);
    if (AWithIDs) {
      row.push_back(std::to_string(it.ID));
      row.push_back(std::to_string(it.Tag));
    }
    if (AWithChecked) row.push_back(it.Checked ? "1" : "0");
    row.insert(row.end(), it.StrCells.begin(), it.StrCells.end());
    for (int64_t v : it.IntCells) row.push_back(std::to_string(v));
    row.resize(w);
    AData.push_back(std::move(row));
  }
}

void TVirtualListViewRows::SetItemsFromStrArray2D(const TStrArray2D& AData, bool AWithIDs, bool AWithChecked,
                                                  bool AClearFirst) {
  if (AClearFirst) {
    TRowsChange change(*this);
    ItemRecords.clear();
    FVisibleStale = true;
  }
  const size_t a = (AWithIDs ? 2 : 0) + (AWithChecked ? 1 : 0);
  const size_t w = a + static_cast<size_t>(FStrCellCount) + static_cast<size_t>(FIntCellCount);
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  for (const TStrArray& row : AData) {
    if (row.size() < w) continue;
    const int32_t idx = NewItem(0, false);
    TVirtualListViewItem& it = ItemRecords[static_cast<size_t>(idx)];
    size_t p = 0;
    if (AWithIDs) {
      it.ID = StrToIntDef(row[0], 0);
      it.Tag = StrToIntDef(row[1], 0);
      p = 2;
    }
    if (AWithChecked) it.Checked = row[p++] == "1";
    for (int32_t i = 0; i < FStrCellCount; ++i) it.StrCells[static_cast<size_t>(i)] = row[p++];
    // Integer cells hold 64 bits and are written so; they are read back so.
    // Read as 32-bit numbers, a stored value beyond that range (a file size
    // over 2 GiB, say) would come back as 0: the saved list would lose it.
    for (int32_t i = 0; i < FIntCellCount; ++i) it.IntCells[static_cast<size_t>(i)] = StrToInt64Def(row[p++], 0);
  }
  FUpdating = wasUpdating;
  if (!wasUpdating) {
    if (FFilterOn && FVisibleStale)
      ApplyFilter();
    else
      UpdateItemCount();
  }
}

std::string TVirtualListViewRows::CellTextForExport(const TVirtualListViewItem& AItem, int32_t AItemIndex,
                                                    int32_t AColumnInfo, bool AFormatted) const {
  const TVirtualListViewColumnInfo& c = FColumnInfos[static_cast<size_t>(AColumnInfo)];
  const size_t cell = static_cast<size_t>(c.CellIndex);
  switch (c.ColumnType) {
    case vlvColCustomStr: return cell < AItem.StrCells.size() ? AItem.StrCells[cell] : std::string();
    case vlvColCustomInt: {
      if (cell >= AItem.IntCells.size()) return {};
      if (AFormatted && c.FormatType != vlvFormatDefault) {
        std::string t;
        FormatIntCell(t, AItemIndex, AColumnInfo);
        return t;
      }
      return std::to_string(AItem.IntCells[cell]);
    }
    default: return {};
  }
}

void TVirtualListViewRows::GetContentAsStrArray2D(TStrArray2D& AData, bool AWithHeader, bool AFormatted) const {
  AData.clear();
  if (AWithHeader) {
    TStrArray h;
    for (int32_t info : FColumnMap) h.push_back(FColumnInfos[static_cast<size_t>(info)].Caption);
    AData.push_back(std::move(h));
  }
  for (size_t i = 0; i < ItemRecords.size(); ++i) {
    TStrArray row;
    row.reserve(FColumnMap.size());
    for (int32_t info : FColumnMap)
      row.push_back(CellTextForExport(ItemRecords[i], static_cast<int32_t>(i), info, AFormatted));
    AData.push_back(std::move(row));
  }
}

void TVirtualListViewRows::GetContentAsTSV(std::string& AText, bool AWithHeader, bool AFormatted) const {
  TStrArray2D data;
  GetContentAsStrArray2D(data, AWithHeader, AFormatted);
  AText = VirtualListJoinTable(data, "\n", "\t", '"');
}

void TVirtualListViewRows::GetContentAsCSV(std::string& AText, bool AWithHeader, bool AFormatted) const {
  TStrArray2D data;
  GetContentAsStrArray2D(data, AWithHeader, AFormatted);
  AText = VirtualListJoinTable(data, "\n", DefaultFormatSettings().DecimalSeparator == ',' ? ";" : ",", '"');
}

void TVirtualListViewRows::GetContentAsAlignedText(std::string& AText, bool AWithHeader, bool AFormatted) const {
  TStrArray2D data;
  GetContentAsStrArray2D(data, AWithHeader, AFormatted);
  TDocTXT doc;
  for (size_t i = 0; i < FColumnMap.size(); ++i)
    doc.SetColumnAlignment(static_cast<int32_t>(i), FColumnInfos[static_cast<size_t>(FColumnMap[i])].Alignment);
  TIntArray dividers;
  if (AWithHeader) dividers.push_back(1);
  const int32_t bottom = static_cast<int32_t>(data.size()) - FixedRowsBottom;
  if (FixedRowsBottom > 0 && bottom > 0 && (dividers.empty() || bottom > dividers.back())) dividers.push_back(bottom);
  doc.SetDividerLines(dividers);
  doc.AddTable(data);
  AText = doc.AsText;
}
