// Re-captioning lines of the toolkit's combo box.
#pragma once
#include <wx/combobox.h>

// Shows the selected line's text in the closed box again after lines were
// re-captioned, keeping the selection; fires no event. The closed box
// shows the text the selected line had when it was selected: the toolkit
// does not take a new text of that line, nor when the same line is
// selected again, so the line is deselected and selected once more.
inline void ShowSelectedLineAgain(wxComboBox* ABox, int ASelected) {
  if (!ABox || ASelected < 0 || ASelected >= static_cast<int>(ABox->GetCount())) return;
  ABox->SetSelection(wxNOT_FOUND);
  ABox->SetSelection(ASelected);
}
