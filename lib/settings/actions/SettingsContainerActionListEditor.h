// The action-list editor and the new-action dialog.
//
// The editor edits one whole action list — the default list kept in the
// settings, a list file, or a new list — as rows or as text, builds actions
// with the action-type chooser and the action panel, and saves the list. The
// new-action dialog builds single actions and appends them to the view of an
// action-list control. Both are modeless, stay on top and free themselves
// when closed.
//
// They reach the settings container that opened them only through
// TActionListEditorHost and their On… events, so they do not depend on the
// container's code. DetachContainer clears the host and every event: a
// container that goes away first calls it (or simply deletes the window — a
// plain delete fires no event), so no call ever reaches a freed container.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <wx/frame.h>

#include "QNKActionLists.h"
#include "VxWinControl.h"

class TAdvancedEdit;
class TAdvancedMemo;
class TButton;
class TCollapsiblePanel;
class TIDComboBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TRawPanel;
class TSplitterPanel;
class TTabPanel;
class TTabPanelTab;
class TVirtualListView;
class TVirtualListViewRows;
class wxScrolledWindow;
class TSettingsContainerActionListDialogActionTypeContainer;
class TSettingsContainerActionListDialogActionConfigContainer;

// What the editor and the new-action dialog ask of the container that opened
// them. Every member may be empty; a host without members is no container:
// Save does nothing and the dialog's Add does nothing.
struct TActionListEditorHost {
  // The view of action-list control AControlIndex that shows the list now:
  // a TVirtualListView (rows) or a TAdvancedMemo (text); nullptr for none.
  std::function<wxWindow*(int32_t AControlIndex)> GetActionListControl;
  // The list chooser of the control, nullptr for none.
  std::function<TIDComboBox*(int32_t AControlIndex)> GetListComboBox;
  // Loads a saved list into the control: list type 2 (the default list,
  // name "default") or 3 (a list file, name relative to the list folder,
  // with its extension).
  std::function<bool(int32_t AControlIndex, int32_t AListType, const std::string& AListName)> LoadActionList;

  bool Attached() const { return GetActionListControl || GetListComboBox || LoadActionList; }
};

using TSettingsContainerActionListDialogsSprActionListChangeNotification =
    std::function<void(TComponent* Sender, int32_t AControlIndex, bool AActionListNameChange)>;
using TSettingsContainerActionListDialogsSprChangeNotification =
    std::function<void(TComponent* Sender, int32_t AControlIndex)>;
using TSettingsContainerActionListDialogsSprStringTransfer =
    std::function<void(TComponent* Sender, int32_t AControlIndex, const std::string& AString)>;

// List types.
constexpr int32_t alListTypeNew = 1;
constexpr int32_t alListTypeDefault = 2;
constexpr int32_t alListTypeFile = 3;

class TSettingsContainerActionListEditorSpr : public TWinControl<wxFrame> {
 public:
  // AParent (may be nullptr) centres the editor; destroying it destroys the
  // editor without events.
  explicit TSettingsContainerActionListEditorSpr(TComponent* AOwner, wxWindow* AParent = nullptr);
  ~TSettingsContainerActionListEditorSpr() override;

  // Layout.
  TRawPanel* BottomPanel = nullptr;
  TSplitterPanel* SplitterPanel = nullptr;
  TCollapsiblePanel *NamePanel = nullptr, *NewActionPanel = nullptr;
  wxScrolledWindow* ScrollBox = nullptr;
  TSettingsContainerActionListDialogActionTypeContainer* TypeChooser = nullptr;
  TSettingsContainerActionListDialogActionConfigContainer* ActionPanel = nullptr;
  TRawPanel* ButtonPanel = nullptr;
  TTabPanel* TabPanel = nullptr;
  TTabPanelTab *TextTab = nullptr, *ListTab = nullptr;
  TVirtualListView* ListView = nullptr;
  TAdvancedMemo* Memo = nullptr;
  TAdvancedEdit* NameEdit = nullptr;
  TButton *SaveButton = nullptr, *DiscardButton = nullptr, *AddButton = nullptr, *UpdateButton = nullptr;
  // Menus.
  TMainMenu* MainMenu = nullptr;
  TMenuItem *FileMenu = nullptr, *SaveItem = nullptr, *SaveAsNewItem = nullptr, *CloseItem = nullptr;
  TMenuItem *ViewMenu = nullptr, *ListItem = nullptr, *TextItem = nullptr;
  TMenuItem* PopupMenu = nullptr;
  TMenuItem *RemoveSelectedItem = nullptr, *RemoveUnselectedItem = nullptr, *RemoveAllItem = nullptr;
  TMenuItem *CopyItem = nullptr, *PasteItem = nullptr, *SwapItem = nullptr;
  TMenuItem* AddOptionItems[6] = {};
  TMenuItem* RemoveOptionItems[6] = {};

  TActionListObj* ActionList = nullptr;
  int32_t Group = 0;
  int32_t EditorID = -1;
  int32_t ControlIndex = -1;
  bool Modified = false;
  bool IsNew = true;
  int32_t EditedRowID = -1;
  // The list folder (absolute, or relative to the program folder) and the
  // extension of list files, without dot.
  std::string Folder = ActionListDefaultFolder;
  std::string Extension = ActionListDefaultExt;

  TSettingsContainerActionListDialogsSprActionListChangeNotification OnActionListChange;
  TSettingsContainerActionListDialogsSprChangeNotification OnSettingsChange;
  TSettingsContainerActionListDialogsSprChangeNotification OnUnregister;
  TSettingsContainerActionListDialogsSprStringTransfer OnDefaultActionListChange;

  const std::string& ActionListFile() const { return FActionListFile; }
  int32_t ActionListType() const { return FActionListType; }
  int32_t DialogMode() const { return FDialogMode; }

  void SetContainer(const TActionListEditorHost& AHost) { FHost = AHost; }
  const TActionListEditorHost& Container() const { return FHost; }
  // Forgets the container: the host and every On… event are cleared.
  void DetachContainer();

  // Sets the editor up for a list and shows it. AListType 1 new list, 2 the
  // default list (AText: its text), 3 a list file (AText: its full path).
  void ShowEditor(int32_t AEditorID, int32_t AControlIndex, TActionListObj* AActionList, const std::string& AFolder,
                  const std::string& AExtension, int32_t AListType, const std::string& AText, int32_t AGroup,
                  int32_t ADialogMode, int32_t ALanguage);
  bool Save();
  void NewList();
  bool ApplyAction(int32_t AID);
  void SetDialogMode(int32_t AMode);
  bool LoadFile(const std::string& AFileName);
  void SetText(const std::string& AText);
  void UpdateCaption();
  void SetLanguage(int32_t ALanguage);

  // Runs the command of a button or menu item by its Tag.
  void CommandClick(TComponent* Sender);
  void ExecuteCommand(int32_t ATag);
  // Sets which popup items show for the rows, the selection and the
  // clipboard now; false when the menu would be empty (it is not shown).
  bool UpdatePopupMenu();
  // The full folder of list files.
  std::string ListFolder() const;
  // The list as text (rows or memo, as shown now).
  std::string CurrentText() const;

 private:
  void Build();
  void RowChosen(int32_t AIndex, int32_t AID);
  void TypeChosen(int32_t AType);
  void CopyRows();
  void PasteRows();
  void CellEditable(const struct TVirtualListViewCellInfo& ACellInfo, bool& ACanChange);
  void RowOperation(const std::function<void(TActionListRowTable&)>& AOperation);
  void FitScrollBox();
  void FitNamePanel();
  void CloseWindow(wxCloseEvent& AEvent);
  void ShowUpdateButton(bool AShow);
  std::string RelativeName(const std::string& APath) const;
  std::string ListNameInFolder(const std::string& APath) const;

  TActionListEditorHost FHost;
  std::string FActionListFile;
  int32_t FActionListType = alListTypeDefault;
  int32_t FDialogMode = 0;
  int32_t FLanguage = 0;
  bool FUpdating = false;
  bool FSplitterSet = false;
  bool FClosing = false;
};

class TSettingsContainerActionListNewActionDialogSpr : public TWinControl<wxFrame> {
 public:
  explicit TSettingsContainerActionListNewActionDialogSpr(TComponent* AOwner, wxWindow* AParent = nullptr);
  ~TSettingsContainerActionListNewActionDialogSpr() override;

  int32_t ControlIndex = -1;
  int32_t DialogID = -1;
  TActionListObj* ActionList = nullptr;
  int32_t Group = 0;
  TSettingsContainerActionListDialogsSprChangeNotification OnUnregister;
  TRawPanel *ButtonPanel = nullptr, *TopPanel = nullptr;
  TSettingsContainerActionListDialogActionTypeContainer* TypeChooser = nullptr;
  TSettingsContainerActionListDialogActionConfigContainer* ActionPanel = nullptr;
  TLabel* TypeLabel = nullptr;
  TButton *AddButton = nullptr, *CancelButton = nullptr;

  void SetContainer(const TActionListEditorHost& AHost) { FHost = AHost; }
  const TActionListEditorHost& Container() const { return FHost; }
  void DetachContainer();
  void ShowDialog(int32_t ADialogID, int32_t AControlIndex, TActionListObj* AActionList, int32_t AGroup,
                  int32_t ALanguage);
  void SetLanguage(int32_t ALanguage);
  void CommandClick(TComponent* Sender);
  // Tag 20: adds the panel's action to the control's view; false when
  // nothing was added.
  bool AddAction();

 private:
  void FitToContent();
  TActionListEditorHost FHost;
};

// Creates an editor, gives it the host and shows it (ShowEditor).
TSettingsContainerActionListEditorSpr* OpenActionListEditor(
    wxWindow* AParent, const TActionListEditorHost& AHost, int32_t AEditorID, int32_t AControlIndex,
    TActionListObj* AActionList, const std::string& AFolder, const std::string& AExtension, int32_t AListType,
    const std::string& AText, int32_t AListKind, int32_t ADialogMode, int32_t ALanguage);

// Creates a new-action dialog, gives it the host and shows it (ShowDialog).
TSettingsContainerActionListNewActionDialogSpr* OpenNewActionDialog(wxWindow* AParent,
                                                                     const TActionListEditorHost& AHost,
                                                                     int32_t ADialogID, int32_t AControlIndex,
                                                                     TActionListObj* AActionList, int32_t AGroup,
                                                                     int32_t ALanguage);
