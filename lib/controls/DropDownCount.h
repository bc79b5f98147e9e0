// The number of rows a combo box's drop-down list shows before it scrolls.
//
// The toolkit's combo box has no such setting: its list pops up as tall as
// it can, and scrolled where the screen ends. Once a box has a count, each
// time its list pops up it shows exactly that many rows whole (every row
// when it has fewer), with room for its scroll arrows when it scrolls, right
// under the box, or above it where the screen ends. The toolkit functions needed are looked up when the program runs; a
// toolkit without them leaves the list at its natural height.
#pragma once

class wxComboBox;

// A count below 1 leaves the list at its natural height.
void ApplyDropDownCount(wxComboBox* ABox, int ACount);
// The count last applied to ABox (0 when none).
int AppliedDropDownCount(const wxComboBox* ABox);
// The height in pixels of ABox's list while it is popped up (0 otherwise).
int DropDownListHeight(wxComboBox* ABox);
// The height of one row of ABox's popped-up list (0 when not popped up).
int DropDownRowHeight(wxComboBox* ABox);
// The number of rows of ABox's popped-up list that are shown whole (0 when
// not popped up, -1 when it cannot be told).
int DropDownWholeRows(wxComboBox* ABox);
