// TOptionsPanel: a set of options shown as a grid of check boxes, built from
// two comma- or semicolon-separated lists (values and captions); reports the
// checked values as one separated text. It can offer a popup menu with
// "Select All" and "Deselect All", and can stand for the whole set with the
// keyword "all".
#pragma once
#include <string>
#include <vector>

#include <wx/window.h>

#include "RawPanel.h"
#include "VxStdCtrls.h"
#include "VxWinControl.h"

class TMenuItem;

struct TOptionsPanelItem {
  int Kind = 0;  // 0: a check box
  std::string Caption;
  std::string Value;
  int Tag = 0;
  bool Checked = false;
  TCheckBox* CheckBox = nullptr;
};

// The items SetOptions makes of its three texts (without check boxes).
std::vector<TOptionsPanelItem> ParseOptions(const std::string& AChecked, const std::string& AValues,
                                            const std::string& ACaptions, bool AUseValueStrAll);

class TOptionsPanel : public TWinControl<TFocusContainer<wxWindow>> {
 public:
  TOptionsPanel(TComponent* AOwner, wxWindow* AParent);
  ~TOptionsPanel() override;

  // Fills the items and builds their check boxes; check boxes and rows of
  // an earlier call are removed first.
  void SetOptions(const std::string& AChecked, const std::string& AValues, const std::string& ACaptions);
  std::string GetCheckedValues(const std::string& ASeparator) const;
  void SetPopupMenuCaptions(const std::string& ASelectAll, const std::string& ADeselectAll);

  // Check boxes per row at the next build: 1 one column, 0 one row, n >= 2
  // rows of n, a negative number a row of its own for every box.
  int Columns() const { return FColumns; }
  void SetColumns(int AValue) { FColumns = AValue; }
  // Width rule: below 0 nothing, 0 the panel's width shared by the columns,
  // 1 every box as wide as the widest, above 1 that minimum width.
  int FixedControlWidth = 0;
  bool UseValueStrAll = false;
  bool ShowPopUpMenuSelectAll() const { return FShowPopup; }
  void SetShowPopUpMenuSelectAll(bool AValue);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  void AdjustSize();

  TNotifyEvent OnChange;

  const std::vector<TOptionsPanelItem>& Items() const { return FItems; }
  const std::vector<TRawPanel*>& RowPanels() const { return FRows; }
  // Places the boxes of each row side by side in item order and realigns
  // the rows: a row lays out its boxes by their positions, and boxes
  // created on one spot can come out of order.
  void PlaceBoxesInItemOrder();
  // The attached popup menu, nullptr when none is attached.
  TMenuItem* PopupMenu() const { return FShowPopup ? FMenu : nullptr; }
  // Prepares the popup menu for showing (its items' visibility) and runs a
  // click on the item with ATag (1 select all, 2 deselect all).
  void PreparePopup();
  void PopupClick(int ATag);

 private:
  void BuildCheckBoxes();
  void ClearCheckBoxes();
  void ApplyWidthRule();
  std::vector<TOptionsPanelItem> FItems;
  std::vector<TRawPanel*> FRows;
  // Panels that each hold up to kLinesPerBlock lines (rows, or boxes of one
  // column) of a panel of many lines; none for fewer.
  std::vector<TRawPanel*> FBlocks;
  int FColumns = 1;
  bool FShowPopup = false;
  bool FAutoSize = true;
  bool FInResize = false;
  TMenuItem* FMenu = nullptr;
};
