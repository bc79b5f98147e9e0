/*
 * Turns the column records into a list of columns in display order, for the user's current choice
 * or for the defaults, through one shared helper.
 */
#include "QNKFileListDialogTypes.h"

namespace {

TFileListViewColumnVisInfoArray VisInfo(const TFileListViewColumnInfos& AInfos, bool ADefault) {
  const int32_t n = static_cast<int32_t>(AInfos.size());
  // Slot p holds the index of the record shown at place p, or -1. Three offered records with
  // positions 2, 0, 0 fill the slots with 2, -1, 0, and the result names records 2 and 0.
  std::vector<int32_t> order(static_cast<size_t>(n), -1);
  for (int32_t i = 0; i < n; ++i) {
    const TFileListViewColumnInfo& c = AInfos[static_cast<size_t>(i)];
    if (!c.Offered) continue;
    const int32_t pos = ADefault ? c.DefaultPosition : c.Position;
    if (pos >= 0 && pos < n) order[static_cast<size_t>(pos)] = i;
  }
  TFileListViewColumnVisInfoArray out;
  for (int32_t idx : order) {
    if (idx < 0) continue;
    const TFileListViewColumnInfo& c = AInfos[static_cast<size_t>(idx)];
    out.push_back({idx, ADefault ? c.DefaultVisible : c.Visible});
  }
  return out;
}

}  // namespace

TFileListViewColumnVisInfoArray FileListCurrentColumnVisInfo(const TFileListViewColumnInfos& AInfos) {
  return VisInfo(AInfos, false);
}

TFileListViewColumnVisInfoArray FileListDefaultColumnVisInfo(const TFileListViewColumnInfos& AInfos) {
  return VisInfo(AInfos, true);
}
