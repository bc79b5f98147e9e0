// Plain data shared by the file list's dialogs and the list control: the
// column choice in display order, and the filter and adding options that the
// filter and folder dialogs show and give back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FileListViewModel.h"
#include "QNKTypes.h"

// One column of the column choice: Index is the position of the column's
// record in the column records, Visible whether it is shown.
struct TFileListViewColumnVisInfo {
  int32_t Index = 0;
  bool Visible = false;
};
using TFileListViewColumnVisInfoArray = std::vector<TFileListViewColumnVisInfo>;

// The offered records in the order of their Position (current choice) or
// DefaultPosition (default choice). A position outside the record count is
// skipped; of two records on one place the later one wins.
TFileListViewColumnVisInfoArray FileListCurrentColumnVisInfo(const TFileListViewColumnInfos& AInfos);
TFileListViewColumnVisInfoArray FileListDefaultColumnVisInfo(const TFileListViewColumnInfos& AInfos);

// The options of the filter options dialog and the folder dialog.
struct TFileListFilterSettings {
  std::string FilterNameStr;
  bool FilterNameMatchCase = true;
  bool FilterNameMatchAll = false;
  bool FilterNameIsRegEx = false;
  // Offered extensions ("," or ";" separated); when empty, the extension
  // filter is typed as free text.
  std::string FilterExtensionGeneral;
  // The extension filter as its text form (exclusions led by "-").
  std::string FilterExtensionCurrent;
  // "all" or file-type keys joined by ",".
  std::string FilterFileType = "all";
  bool SearchSubDirectories = true;
  bool AddHiddenFiles = false;
  bool AddOnlyTextFiles = false;
  bool AddOnlyBinaryFiles = false;
  bool ApplyFilterForSingleFiles = false;
  TAlwaysNeverAskOption UpdateFileListAfterFilterChange = anaOptAsk;
  bool ShowFilterOptOnlyTextFiles = false;
  bool ShowFilterOptOnlyBinaryFiles = false;
  bool ShowFilterFileType = false;
};
