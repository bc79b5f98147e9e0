// The statistics of a whole file list: per file type, and per file format
// (extension), the number of files, their total size, playing time and
// text counts (lines, characters, words) and the group's share of all items,
// with a total row. TFileListViewListInfoCreator computes them from the
// model's items and information records and shows them in a window with two
// tables that can be copied as TSV, CSV or an aligned text table.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FileListViewModel.h"
#include "VxModalForms.h"

class TVirtualListView;
class TFileListView;
class TPageControl;
class wxDialog;
class wxWindow;

struct TFileListViewListInfoDataRec {
  int32_t Count = 0;
  int64_t Size = 0;
  double Duration = 0;  // seconds
  int64_t Lines = 0;
  int64_t Chars = 0;
  int64_t Words = 0;
};
using TFileListViewListInfoDataArr = std::vector<TFileListViewListInfoDataRec>;

struct TFileListViewListInfoGroup {
  int32_t Id = 0;    // file-type category
  std::string Name;  // extension
};
using TFileListViewListInfoIndex = std::vector<TFileListViewListInfoGroup>;

class TFileListViewListInfoCreator : public TDialogShowHook<TFileListViewListInfoCreator> {
 public:
  // AGroupBy 0 chooses the grouping from the items; any other value is
  // used as given (2 by file type, 3 by extension, 1 counts as 2).
  TFileListViewListInfoCreator(const TFileListViewModel& AModel, int32_t AGroupBy);
  // The statistics of a file list control: its items, in its language (the
  // captions, the file-type names and the duration pattern of its shown
  // columns). Defined with the control (its library).
  TFileListViewListInfoCreator(TFileListView& AFileListView, int32_t AGroupBy);

  void Clear();
  int32_t AddGroup(int32_t AId, const std::string& AName);
  // Counts every item (also those hidden by the row filter) into the groups.
  void Compute();
  // Builds the window, shows it modally and frees it (nothing once the
  // list's model has gone).
  void ShowWindow();

  int32_t GroupBy() const { return FGroupBy; }
  void SetGroupBy(int32_t AValue) { FGroupBy = AValue; }
  bool PresetGroups = true;
  const TFileListViewListInfoIndex& Groups() const { return FGroups; }
  const TFileListViewListInfoDataArr& GroupData() const { return FGroupData; }
  const TFileListViewListInfoDataRec& Total() const { return FTotal; }
  // 2 while the file types page is in front, 3 for the formats page.
  int32_t ActivePage() const { return FActivePage; }

  // Seams of the list control. The text counts of an item (false: none);
  // when not set, the model's text records are counted.
  std::function<bool(int32_t AItemIndex, int64_t& ALines, int64_t& AChars, int64_t& AWords)> GetTextCounts;
  // The plural caption of a file-type category (default: the built-in ones).
  std::function<std::string(int32_t AFileType)> FileTypePluralName;
  // The time format of the duration column.
  std::string DurationPattern = "H:Mm:ss";

  std::string StrListProperties = "List Properties";
  std::string StrClose = "Close";
  std::string StrCopyAs = "Copy as <X>";
  std::string StrText = "Text";
  std::string StrFileTypes = "File Types";
  std::string StrFileFormats = "File Formats";
  std::string StrNumber = "Number";
  std::string StrTotal = "Total";
  std::string StrPercentage = "Percentage";
  // Export captions of the columns type, format, size, duration, lines,
  // characters and words.
  std::string StrColType = "Type";
  std::string StrColExt = "Format";
  std::string StrColSize = "Size";
  std::string StrColDuration = "Duration";
  std::string StrColLines = "Lines";
  std::string StrColChars = "Characters";
  std::string StrColWords = "Words";

  // The window while it is shown (tests work it from the show hook).
  wxDialog* Form = nullptr;
  TPageControl* PageControl = nullptr;
  TVirtualListView* ListByType = nullptr;
  TVirtualListView* ListByFormat = nullptr;
  // What the buttons do: 1 closes, 2 / 3 / 4 copy the table in front as
  // TSV / CSV / aligned text.
  void ButtonClick(int ATag);

 private:
  TVirtualListView* BuildTable(wxWindow* APage, int32_t AGroupBy, int& AFormWidth);
  std::string GroupCaption(int32_t AFileType) const;

  // The model counted, which the creator does not own: a caller may keep
  // the creator after the list went (it held a plain reference, and a
  // later Compute or ShowWindow read freed memory). Nothing is counted or
  // shown once it has gone.
  TFileListViewModelRef FModel;
  int32_t FGroupBy = 2;
  int32_t FActivePage = 0;
  TFileListViewListInfoIndex FGroups;
  TFileListViewListInfoDataArr FGroupData;
  TFileListViewListInfoDataRec FTotal;
};

// The grouping chosen for a list: 1 with one item (or none), 2 when two items
// differ in file type, else 3 when two differ in extension, else 1.
int32_t FileListInfoAutoGroupBy(const TFileListViewModel& AModel);
