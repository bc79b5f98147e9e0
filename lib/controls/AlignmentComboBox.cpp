#include "AlignmentComboBox.h"

// The combo box itself lives in AlignmentComboBoxBase.h.
template class TAlignmentComboBoxBase<THorizontalAlignmentRows>;
