// TSettingsContainer: the self-building settings panel. Its owner describes
// tabs and control records (see TSettingsContainerData); Arrange builds one
// control per record inside a vertical scroll box, and from then on every
// record's value follows its control and the other way round. Storage of
// the values lives in the data part and is shared with headless code.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/scrolwin.h>
#include <wx/weakref.h>

#include "QNKSettingsContainerData.h"
#include "VxClickLink.h"
#include "VxStdCtrls.h"
#include "VxWinControl.h"

class TRawPanel;
class TImageCheckBox;
class TMenuItem;
class TIDComboBox;
class TAdvancedMemo;
class TVirtualListView;
class TVirtualListViewRows;
class TExpandablePanel;
class TPaddingButton;
class TActionListObj;
class TActionListRowTable;
struct TVirtualListViewCellInfo;

using TSettingsContainerCustomTabValueChangeNotification =
    std::function<void(TComponent* Sender, int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt,
                       double ANewValueDouble)>;
using TSettingsContainerStandardTabValueChangeNotification =
    std::function<void(TComponent* Sender, int32_t ATabID, TSettingsContainerStandardTabType ATabType)>;
using TSettingsContainerTabActivationChangeNotification =
    std::function<void(TComponent* Sender, int32_t ATabID, bool ANewState)>;
using TSettingsContainerButtonClick = std::function<void(TComponent* Sender, int32_t AControlID)>;

class TSettingsContainer;

// Builds the views of an action-list record inside AParent and returns the
// panel that holds them (its height is the list's panel height). The
// action-list editing side provides it; without it an action-list record
// keeps its value but shows nothing.
using TSettingsContainerActionListBuilder =
    std::function<wxWindow*(TSettingsContainer* AContainer, int32_t AControlID, wxWindow* AParent)>;
// Builds the row view of a list-view record (kind 35); without it the
// record shows nothing.
using TSettingsContainerListViewBuilder =
    std::function<wxWindow*(TSettingsContainer* AContainer, int32_t AControlID, wxWindow* AParent)>;

// One tab's windows: a header (check box or label and its opener: an
// open/close marker, or an options button on check-box tabs while
// ShowOptionButtons is on) above a content panel that holds the controls.
struct TSettingsContainerTabWindows {
  TRawPanel* Panel = nullptr;
  TRawPanel* Header = nullptr;
  TCheckBox* HeaderCheckBox = nullptr;
  TLabel* HeaderLabel = nullptr;
  TImageCheckBox* Marker = nullptr;
  TPaddingButton* OptionsButton = nullptr;
  TRawPanel* Content = nullptr;
};

// The windows of one action-list control (its state is the matching entry
// of ActionLists).
struct TSettingsContainerActionListWrapper {
  int32_t ControlIndex = -1;
  TIDComboBox* ComboBox = nullptr;
  TAdvancedMemo* Memo = nullptr;
  TVirtualListView* ListView = nullptr;
  TExpandablePanel* Panel = nullptr;
  TRawPanel* ButtonRow = nullptr;
  TPaddingButton* ButtonAddAction = nullptr;   // tag 1
  TPaddingButton* ButtonNewList = nullptr;     // tag 2
  TPaddingButton* ButtonEditList = nullptr;    // tag 3
  TPaddingButton* ButtonDeleteList = nullptr;  // tag 4
};

// Tags of the action-list menu's items.
enum TSettingsContainerActionListMenuTag : int32_t {
  scalmAddAction = 1,
  scalmDeleteSelected = 5,
  scalmDeleteUnselected = 6,
  scalmDeleteAll = 7,
  scalmShowRows = 8,
  scalmShowText = 9,
  scalmCopy = 10,
  scalmPaste = 11,
  scalmSwapParameters = 12,
  scalmDiscardChanges = 13,
  scalmAddOption0 = 14,     // to 19
  scalmRemoveOption0 = 20,  // to 25
};

class TSettingsContainer : public TWinControl<TFocusContainer<wxWindow>>, public TSettingsContainerData {
 public:
  TSettingsContainer(TComponent* AOwner, wxWindow* AParent);
  ~TSettingsContainer() override;

  // Properties.
  bool FontMemoMonospace = false;
  std::string FontMonospaceName;
  int32_t FontMonospaceSize = 0;
  uint32_t ColorTabContentBackground = 0xFFFFFF;  // 0xBBGGRR
  uint32_t ColorLinks = 0xB57254;
  bool ShowOptionButtons = true;
  bool OpenWithCheckBox = true;
  bool ExecuteValueChangeOnlyIfTabActive = true;
  std::string URLAppendix, URLAppendixForURLPart;
  bool ShowNumberOfCheckedTabs() const { return FShowNumberOfCheckedTabs; }
  void SetShowNumberOfCheckedTabs(bool AValue);
  // Caption of every tab's options button; a new text re-captions them.
  const std::string& StrCaptionOptionButtons() const { return FStrCaptionOptionButtons; }
  void SetStrCaptionOptionButtons(const std::string& AValue);
  // An outside menu item that opens all or closes all tabs; the container
  // takes its OnClick.
  // The linked menu item; nullptr when none is linked or it was freed.
  TMenuItem* MenuItem() const;
  // Links AItem (nullptr: none): its click opens or closes all tabs and its
  // check mark shows whether a tab is open. The link holds while both exist:
  // a freed item is forgotten, and unlinking or freeing the container takes
  // back only its own handler from the item.
  void SetMenuItem(TMenuItem* AItem);
  void MenuItemClick();
  // A popup menu with two items (activate all, deactivate all tabs), made on
  // request and freed with the container.
  TMenuItem* TabsMenu() const { return FTabsMenu; }
  TMenuItem* CreateTabsMenu();
  // What its two items do: every check-box tab active, or none.
  void SetAllTabsActive(bool AActive);

  // The action-type table every action list of the container uses (not
  // owned; an action list without it shows its text but no rows).
  TActionListObj* ActionTypes = nullptr;
  // True while an action list is put into its views.
  bool ActionListUpdating = false;
  // Column definitions addressed by the Parameter of list-view columns.
  std::vector<TSettingsContainerVirtualListViewColumnDefinition> ColumnDefinitions;

  TSettingsContainerCustomTabValueChangeNotification OnCustomTabValueChange;
  TSettingsContainerStandardTabValueChangeNotification OnStandardTabValueChange;
  TSettingsContainerTabActivationChangeNotification OnTabActivationChange;
  TSettingsContainerButtonClick OnButtonClick;

  // Hooks filled by the language layer and the action-list side.
  std::function<std::string(int32_t AIndex)> OnGetTextByIndex;
  std::function<void(int32_t AControlID)> OnListItemsChanged;
  std::function<void(int32_t AControlID, const std::string& ACaption, const std::string& AText,
                     const std::string& AFontName, int32_t AFontSize)>
      OnEditMemo;
  std::function<bool(int32_t AControlID, int32_t AListType, const std::string& AListName)> OnLoadActionList;
  // Optional replacements of the built-in views of kinds 41 and 35.
  TSettingsContainerActionListBuilder ActionListBuilder;
  TSettingsContainerListViewBuilder ListViewBuilder;

  bool Arranged() const { return FArranged; }
  virtual void Arrange();
  void UpdateControls();
  // After a value was put into the box of control AID: for a value no row of
  // the box stands for the box shows no row; the record keeps the value.
  void ShowNoRowForForeignValue(int32_t AID);
  void ControlChange(TComponent* Sender);

  wxWindow* GetControl(int32_t AControlID) const;
  wxWindow* GetLabelControl(int32_t AControlID) const;
  const TSettingsContainerTabWindows* GetTabWindows(int32_t ATabID) const;
  wxScrolledWindow* ScrollBox() const { return FScrollBox; }

  void SetTabOpen(int32_t ATabID, bool AOpen);
  void SetTabActive(int32_t ATabID, bool AActive);
  void SetTabCaption(int32_t ATabID, const std::string& ACaption);
  void OpenAllTabs();
  void CloseAllTabs();
  void RefreshTabCaptions();
  void SetMemoText(int32_t AControlID, const std::string& AText);
  void MemoPanelExpand(int32_t AID);
  void FillListItems(int32_t AID);

  // --- list views (kinds 35, 37) --------------------------------------------
  // A button of a kind-37 row: 1 shows the row dialog, 3 deletes the
  // selected rows, 4 clears the list.
  void ListButtonClick(int32_t AButtonsRecord, int32_t AButtonTag);

  // --- action lists (kind 41) -----------------------------------------------
  const TSettingsContainerActionListWrapper* GetActionListWrapper(int32_t AWrapperIndex) const;
  // The visible view of an action-list record: its list view in row mode,
  // its memo in text mode; nullptr for anything else.
  wxWindow* GetActionListControl(int32_t AControlID) const;
  // Fills every list chooser with "Default List" and the list files of its
  // folder.
  void LoadActionListNames();
  // The shared popup menu of the action lists (made on first need).
  TMenuItem* ActionListMenu();
  TMenuItem* ActionListMenuItem(int32_t ATag) const;
  // Shows the items that apply to the action list of AControlID and makes it
  // the menu's target.
  void ActionListMenuPopup(int32_t AControlID);
  // A click on an item of the action-list menu (Sender is the item).
  void ActionListMenuClick(TComponent* Sender);
  // Whether a cell of an action-list row may be edited.
  void ActionListCellEditable(TVirtualListViewRows* Sender, const TVirtualListViewCellInfo& ACellInfo,
                              int32_t AIndex, int32_t AID, std::string& AValue, bool& ACanChange,
                              bool& AShowEditInput);
  // The rows of an action list's row view as a plain table and back.
  void ActionListRowsFromView(int32_t AWrapperIndex, TActionListRowTable& ARows) const;
  void ActionListRowsToView(int32_t AWrapperIndex, const TActionListRowTable& ARows);
  // Loads list AListName of type AListType (or converts between the views
  // with types 6 and 7) into the action list of AControlID. This is the
  // built-in loading; the OnLoadActionList hook may replace it.
  bool LoadActionListBuiltIn(int32_t AControlID, int32_t AListType, const std::string& AListName);
  // Why the last LoadActionListBuiltIn of a list file failed ("" when it did
  // not fail there).
  const std::string& ActionListLoadError() const { return FActionListLoadError; }
  // Why a pending edit of the list of AWrapperIndex was not written: its
  // file and the system's reason of the last failed save.
  std::string UnwrittenActionListText(int32_t AWrapperIndex) const;
  // The handlers of the action-list views; the language layer adds the
  // buttons and the dialogs.
  virtual void ActionListCopy(int32_t AControlID);
  virtual void ActionListPaste(int32_t AControlID);
  virtual void ActionListRowsChanged(int32_t AControlID);
  virtual void ActionListTextChanged(int32_t AControlID);
  virtual void ActionListButtonClick(TComponent* /*Sender*/) {}
  virtual void ActionListMenuAddAction(TComponent* /*Sender*/) {}
  // The record under the action-list menu, -1 before it was shown.
  int32_t ActionListMenuTarget() const { return FActionListMenuTarget; }

  // A dialog or editor opened for this container: it is closed when the
  // container goes, so that it never calls back into a freed container.
  void RegisterDialog(wxWindow* ADialog);

  // Lays the tabs out again (after tabs opened or closed).
  void Relayout();
  // Right-to-left reading: every tab header and the controls take the
  // direction (headers mirror their children).
  bool RightToLeft() const { return FRightToLeft; }
  void SetRightToLeft(bool AValue);

 protected:
  void ValuesChangedByStorage() override { UpdateControls(); }
  void TabStateChangedByStorage(int32_t ATabID) override;

 private:
  void BuildTab(int32_t ATabID);
  wxWindow* BuildControl(int32_t AID, wxWindow* AParent, wxWindow*& ALastRow);
  void Place(wxWindow* AControl, int32_t AID, bool ASpaceBefore, bool AIndent);
  void HookWheel(wxWindow* AControl);
  void Report(int32_t AID, const std::string& AText, int32_t AInt, double AFloat);
  void ListBoxChange(int32_t AID);
  void SyncTabWindows(int32_t ATabID);
  int FitHeight(wxWindow* AWindow);
  wxWindow* BuildListView(int32_t AID, wxWindow* AParent);
  wxWindow* BuildListViewButtons(int32_t AID, wxWindow* AParent);
  wxWindow* BuildActionList(int32_t AID, wxWindow* AParent);
  void ShowActionListMenu(int32_t AControlID, wxWindow* AWindow);
  void ApplyMonospace(TAdvancedMemo* AMemo);
  void ApplyReadingDirection();

  wxScrolledWindow* FScrollBox = nullptr;
  TRawPanel* FInner = nullptr;
  std::vector<TSettingsContainerTabWindows> FTabWindows;
  std::vector<wxWindow*> FControls, FLabels;
  std::vector<wxWeakRef<wxWindow>> FDialogs;
  std::vector<wxWindow*> FStacks;  // windows whose height is the sum of their children's
  std::vector<TSettingsContainerActionListWrapper> FActionListViews;
  std::string FActionListLoadError;
  TMenuItem* FActionListMenu = nullptr;
  TMenuItem* FTabsMenu = nullptr;
  TClickLink FMenuItemLink;
  int32_t FActionListMenuTarget = -1;
  std::string FStrCaptionOptionButtons = "Options";
  bool FArranged = false;
  bool FShowNumberOfCheckedTabs = true;
  bool FRightToLeft = false;
  int FMargin = 17;
  int FPlaceCounter = 0;
};
