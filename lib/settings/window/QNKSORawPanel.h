// A raw panel as a control of the settings object: registered with its first
// flag set, it follows the writing direction of every language switch.
#pragma once
#include <memory>

#include "QNKSettingsInterfaces.h"

class wxWindow;

// The returned control refers to APanel without owning it; a panel freed
// first is forgotten (the control then does nothing).
std::unique_ptr<ISORegisteredControl> MakeSORawPanelControl(wxWindow* APanel);
