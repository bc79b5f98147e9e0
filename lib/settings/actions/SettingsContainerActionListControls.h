// The two controls that build one action of an action list: the action-type
// chooser (a drop-down list or one radio button per type of the action-list
// object) and the action panel (exactly the inputs the chosen type defines:
// parameters, options, scopes), which shows a stored action, checks what the
// user entered and reads it back as cells of a row, a row of a list view or
// a line of the text form.
//
// Both keep a reference to the action-list object and never free it. Their
// children are stacked top to bottom with a box sizer, so hidden sections
// take no room; the window that holds them is told through
// OnContentSizeChange when their height may have changed.
#pragma once
#include <map>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QNKActionLists.h"
#include "RawPanel.h"
#include "VxStdCtrls.h"

#include "CheckBoxML.h"
#include "VirtualListViewRows.h"

class TIDComboBox;
class TAdvancedMemo;
class TAdvancedEdit;
class wxBoxSizer;

using TSettingsContainerActionListDialogsSprIntChangeNotification =
    std::function<void(TComponent* Sender, int32_t ANewValue)>;

// The rows of an action list view as the plain row table of the action-list
// data layer (cells, tag, ID and selection), and back. Rows are taken in the
// order the view shows them.
void ActionListViewToRows(TVirtualListViewRows& AView, TActionListRowTable& ARows);
// Replaces the view's items by the rows (keeping their selection); fires no
// change event.
void ActionListRowsToView(const TActionListRowTable& ARows, TVirtualListViewRows& AView);

class TSettingsContainerActionListDialogActionTypeContainer : public TRawPanel {
 public:
  TSettingsContainerActionListDialogActionTypeContainer(TComponent* AOwner, wxWindow* AParent, int ATop,
                                                        int ASpacingLeft, int ASpacingRight,
                                                        TSettingsContainerActionListDialogsSprIntChangeNotification
                                                            AOnChange);

  TActionListObj* ActionList = nullptr;
  int32_t Group = 0;
  int32_t Mode = 0;  // 0 not filled, 1 drop-down list, 2 radio buttons
  int32_t CurrentLanguage = 0;
  TIDComboBox* TypeCombo = nullptr;
  int SpacingLeft = 0, SpacingRight = 0;
  TSettingsContainerActionListDialogsSprIntChangeNotification OnChange;
  // Told after the children changed in number or size.
  TNotifyEvent OnContentSizeChange;

  void FillActionTypes(TActionListObj* AActionList, int32_t AGroup);
  std::string GetActionTypeCaption(int32_t AActionType) const;
  int32_t SelectedAction() const { return FSelectedAction; }
  // Selects without firing OnChange.
  void SetSelectedAction(int32_t AValue);
  void SetLanguage(int32_t ALanguage);
  // The radio buttons of mode 2, in table order.
  const std::vector<TRadioButtonML*>& RadioButtons() const { return FRadios; }

 private:
  void Choose(int32_t AActionType);
  void ContentChanged();
  wxBoxSizer* FSizer = nullptr;
  std::vector<TRadioButtonML*> FRadios;
  int32_t FSelectedAction = -1;
  bool FSilent = false;
};

class TSettingsContainerActionListDialogActionConfigContainer : public TRawPanel {
 public:
  TSettingsContainerActionListDialogActionConfigContainer(TComponent* AOwner, wxWindow* AParent, int ATop,
                                                          int ASpacingLeft, int ASpacingRight);

  TActionListObj* ActionList = nullptr;
  int32_t Group = 0;
  int32_t CurrentLanguage = 0;
  int SpacingLeft = 0, SpacingRight = 0;

  TRawPanel *ScopesPanel = nullptr, *Scope1Panel = nullptr, *Scope2Panel = nullptr;
  TRawPanel *ParamsPanel = nullptr, *Param1Panel = nullptr, *Param2Panel = nullptr;
  TRawPanel* OptionsPanel = nullptr;
  TLabel *Scope1Label = nullptr, *Scope2Label = nullptr, *Param1Label = nullptr, *Param2Label = nullptr,
         *OptionsLabel = nullptr;
  TAdvancedMemo *Param1Memo = nullptr, *Param2Memo = nullptr;
  TAdvancedEdit *Scope1Edit = nullptr, *Scope2Edit = nullptr, *Param1Edit = nullptr, *Param2Edit = nullptr;
  TIDComboBox *Param1Choice = nullptr, *Param2Choice = nullptr;
  TCheckBoxML *Scope1AllBox = nullptr, *Scope2AllBox = nullptr, *Scope1SelectedBox = nullptr,
              *Scope2SelectedBox = nullptr;
  TCheckBoxML *RegexBox = nullptr, *MatchAllBox = nullptr, *CaseBox = nullptr, *RepeatBox = nullptr,
              *IncludeBox = nullptr, *ExcludeBox = nullptr;
  TNotifyEvent OnContentSizeChange;

  void SetData(TActionListObj* AActionList, int32_t AGroup, int32_t AActionType);
  int32_t ActionType() const { return FActionType; }
  void SetActionType(int32_t AValue);
  void SetAction(int32_t AActionType, const std::string& AScope, const std::string& AParam1,
                 const std::string& AParam2, const std::string& AOptions);
  bool GetAction(int32_t& AActionType, std::string& AScope, std::string& AParam1, std::string& AParam2,
                 std::string& AOptions, bool AShowMessage);
  bool GetActionCells(int32_t& AActionType, TStrArray& ACells);
  bool GetActionLine(std::string& ALine);
  bool AddActionToMemo(TAdvancedMemo* AMemo);
  bool AddActionToList(TVirtualListViewRows* AList);
  bool PutActionIntoList(TVirtualListViewRows* AList, int32_t AID);
  void SetLanguage(int32_t ALanguage);
  // The option box of option 0 to 5 (case, regex, match all, repeat,
  // include, exclude), nullptr otherwise.
  TCheckBoxML* OptionBox(int32_t AOption) const;

 private:
  void ApplyChoice(int AParam);
  void ScopeBoxClick(TComponent* Sender);
  void SetScopePart(int APart, const std::string& AText);
  std::string GetScopePart(int APart) const;
  void ShowParam(int AParam, int32_t AKind);
  void OrderSections(int32_t AOrder);
  void ContentChanged();
  // Wraps the check boxes' captions to the panel's width.
  void WrapBoxes();
  const TActionListActionTypeRecord* Type() const;

  wxBoxSizer* FSizer = nullptr;
  // The row of each section panel in FSizer (its left and right spacing).
  std::map<wxWindow*, wxSizer*> FRows;
  int32_t FActionType = -1;
  // The width the boxes were last wrapped for.
  int FWrapWidth = -1;
};
