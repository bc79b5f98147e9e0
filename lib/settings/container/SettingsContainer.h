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
#include "VxStdCtrls.h"
#include "VxWinControl.h"

class TRawPanel;
class TImageCheckBox;
class TMenuItem;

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

// One tab's windows: a header (check box or label and an open/close marker)
// above a content panel that holds the tab's controls.
struct TSettingsContainerTabWindows {
  TRawPanel* Panel = nullptr;
  TRawPanel* Header = nullptr;
  TCheckBox* HeaderCheckBox = nullptr;
  TLabel* HeaderLabel = nullptr;
  TImageCheckBox* Marker = nullptr;
  TRawPanel* Content = nullptr;
};

class TSettingsContainer : public TWinControl<wxWindow>, public TSettingsContainerData {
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
  TSettingsContainerActionListBuilder ActionListBuilder;
  TSettingsContainerListViewBuilder ListViewBuilder;

  bool Arranged() const { return FArranged; }
  void Arrange();
  void UpdateControls();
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

  // A dialog or editor opened for this container: it is closed when the
  // container goes, so that it never calls back into a freed container.
  void RegisterDialog(wxWindow* ADialog);

  // Lays the tabs out again (after tabs opened or closed).
  void Relayout();

 protected:
  void ValuesChangedByStorage() override { UpdateControls(); }
  void TabStateChangedByStorage(int32_t ATabID) override;

 private:
  void BuildTab(int32_t ATabID);
  wxWindow* BuildControl(int32_t AID, wxWindow* AParent, wxWindow*& ALastRow);
  void Place(wxWindow* AControl, int32_t AID, bool ASpaceBefore, bool AIndent);
  void HookWheel(wxWindow* AControl);
  void Report(int32_t AID, const std::string& AText, int32_t AInt, double AFloat);
  void MemoPanelExpand(int32_t AID);
  void ListBoxChange(int32_t AID);
  void FillListItems(int32_t AID);
  void SyncTabWindows(int32_t ATabID);
  int FitHeight(wxWindow* AWindow);

  wxScrolledWindow* FScrollBox = nullptr;
  TRawPanel* FInner = nullptr;
  std::vector<TSettingsContainerTabWindows> FTabWindows;
  std::vector<wxWindow*> FControls, FLabels;
  std::vector<wxWeakRef<wxWindow>> FDialogs;
  std::vector<wxWindow*> FStacks;  // windows whose height is the sum of their children's
  bool FArranged = false;
  bool FShowNumberOfCheckedTabs = true;
  int FMargin = 17;
  int FPlaceCounter = 0;
};
