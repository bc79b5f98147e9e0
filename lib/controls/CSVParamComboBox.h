// TCSVParamComboBox: the CSV field-separator and quote parameters (comma,
// semicolon, pipe, hyphen, space, tab, the two quotes, auto detect, keep, the
// system's separator, no character, and custom rows) as an ID combo box with
// edit. The chosen row's string id is the parameter string that
// ParseCSVParamStr reads.
#pragma once
#include <functional>
#include <string>

#include "IDComboBoxWithEdit.h"

class TCSVParamComboBox : public TIDComboBoxWithEdit {
 public:
  TCSVParamComboBox(TComponent* AOwner, wxWindow* AParent);

  // Captions the rows; an empty result or no function gives the list's own
  // English caption.
  std::function<std::string(int AType)> CaptionFunction;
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
  VX_FLAG(ShowItemFieldSeparatorSystem)
  VX_FLAG(ShowItemsFieldSeparators)
  VX_FLAG(ShowItemsQuotes)
  VX_FLAG(ShowItemCustomStr)
  VX_FLAG(ShowItemCustomStrs)
  VX_FLAG(ShowItemCustomCP)
  VX_FLAG(ShowItemCustomCPs)
  VX_FLAG(ShowItemFixedLength)
  VX_FLAG(ShowItemNoChar)
#undef VX_FLAG

 private:
  void BuildItems();
  bool FShowItemAutoDetect = false, FShowItemKeep = false, FShowItemFieldSeparatorSystem = false,
       FShowItemsFieldSeparators = true, FShowItemsQuotes = false, FShowItemCustomStr = false,
       FShowItemCustomStrs = false, FShowItemCustomCP = false, FShowItemCustomCPs = false,
       FShowItemFixedLength = false, FShowItemNoChar = false;
};
