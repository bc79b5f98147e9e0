// TAdvancedLineBreakComboBox: the line-break parameters (standard and
// extended kinds, auto detect, keep, system, tab, no line break, and custom
// rows taking a string, strings, code points or a fixed line length) as an ID
// combo box with edit. The chosen row's string id is the parameter string
// that ParseLineBreakParamStr reads: a key such as "crlf", or a custom key
// followed by the typed text.
#pragma once
#include <functional>
#include <string>

#include "IDComboBoxWithEdit.h"

class TAdvancedLineBreakComboBox : public TIDComboBoxWithEdit {
 public:
  TAdvancedLineBreakComboBox(TComponent* AOwner, wxWindow* AParent);

  // Captions the rows (called with ALong true); an empty result or no
  // function gives the list's own English caption.
  std::function<std::string(int AType, bool ALong)> CaptionFunction;
  // Rebuilds the rows and keeps the chosen line (after CaptionFunction or
  // the language changed).
  void UpdateItems();

// Showing or hiding rows rebuilds them. Repair of a lost value: the rebuild
// used to drop the chosen id and the typed text; the choice is kept now
// (when its row is still shown).
#define VX_FLAG(Name)                           \
  bool Name() const { return F##Name; }         \
  void Set##Name(bool AValue) {                 \
    if (AValue == F##Name) return;              \
    F##Name = AValue;                           \
    RebuildKeepingChoice([this] { BuildItems(); }); \
  }
  VX_FLAG(ShowItemAutoDetect)
  VX_FLAG(ShowItemKeep)
  VX_FLAG(ShowItemSystem)
  VX_FLAG(ShowItemsStandard)
  VX_FLAG(ShowItemsExtended)
  VX_FLAG(ShowItemTab)
  VX_FLAG(ShowItemCustomStr)
  VX_FLAG(ShowItemCustomStrs)
  VX_FLAG(ShowItemCustomCP)
  VX_FLAG(ShowItemCustomCPs)
  VX_FLAG(ShowItemFixedLineLength)
  VX_FLAG(ShowItemNoChar)
#undef VX_FLAG

 private:
  void BuildItems();
  bool FShowItemAutoDetect = false, FShowItemKeep = false, FShowItemSystem = false, FShowItemsStandard = true,
       FShowItemsExtended = true, FShowItemTab = false, FShowItemCustomStr = false, FShowItemCustomStrs = false,
       FShowItemCustomCP = false, FShowItemCustomCPs = false, FShowItemFixedLineLength = false,
       FShowItemNoChar = false;
};
