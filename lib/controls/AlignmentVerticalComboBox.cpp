/*
 * Instantiates the vertical alignment box and converts stored texts and integers to alignment
 * values.
 */
#include "AlignmentVerticalComboBox.h"

// The combo box itself lives in AlignmentComboBoxBase.h.
template class TAlignmentComboBoxBase<TVerticalAlignmentRows>;

int AlignmentVerticalFromText(const std::string& AText, int ADefault) {
  // Indexed by value, not by row: "bottom" gives 2.
  for (int v = 0; v < 3; ++v)
    if (AText == TVerticalAlignmentRows::kTexts[v]) return v;
  return ADefault;
}

TAlignmentVertical AlignmentVerticalFromInt(int AValue) {
  if (AValue == 1) return tavCenter;
  if (AValue == 2) return tavBottom;
  return tavTop;
}
