// TSettingsContainerSpr: the settings container as an application places
// it. It reads every caption from the shared UI text table (and re-captions
// all controls on a language switch), edits memo settings in the memo
// dialog, chooses folders, and runs the buttons of the action lists: new
// action, new list, edit list, delete list.
//
// The action-list editor and the new-action dialog are separate windows that
// the program plugs in through OnOpenActionListEditor and
// OnOpenNewActionDialog; the container keeps the open ones, shows an open
// editor again instead of a second one for the same list, and closes them
// all when it goes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/weakref.h>

#include "SettingsContainer.h"

class TSettingsContainerSpr;

// What an editor (or new-action dialog) is opened with, and how it reports
// back to the container.
struct TSettingsContainerEditorRequest {
  int32_t Slot = -1;  // its place among the container's open editors (dialogs)
  int32_t ControlID = -1;
  TActionListObj* ActionTypes = nullptr;
  std::string Folder;     // the list folder, absolute, with a trailing "/"
  std::string Extension;  // of list files, without the dot
  int32_t ListType = 0;   // 1 a new list, 2 the default list, 3 a list file
  std::string Source;     // the default list's text (2) or the file's path (3)
  int32_t ListKind = 0;   // the group of action types to offer
  int32_t EditorSetting = 0;  // the dialog mode the last editor reported
  int32_t Language = 0;
  // The editor's dialog mode changed.
  std::function<void(int32_t ASetting)> SettingChanged;
  // The list was saved; AReload: under another name (the choice is reloaded).
  std::function<void(bool AReload)> ListChanged;
  // The default list was saved with this text.
  std::function<void(const std::string& AText)> DefaultListSaved;
  // The window closed.
  std::function<void()> Closed;
};
// Opens the window for ARequest and returns it (nullptr: none opened).
using TSettingsContainerOpenEditorProc =
    std::function<wxWindow*(TSettingsContainerSpr* AContainer, const TSettingsContainerEditorRequest& ARequest)>;

class TSettingsContainerSpr : public TSettingsContainer {
 public:
  TSettingsContainerSpr(TComponent* AOwner, wxWindow* AParent);
  ~TSettingsContainerSpr() override;

  int32_t Language = 0;
  int32_t EditorSetting = 0;

  struct TOpenEditor {
    wxWeakRef<wxWindow> Window;
    int32_t ListType = 0;
    std::string Source;
  };
  std::vector<TOpenEditor> OpenEditors;
  std::vector<TOpenEditor> OpenNewActionDialogs;

  TSettingsContainerOpenEditorProc OnOpenActionListEditor;
  TSettingsContainerOpenEditorProc OnOpenNewActionDialog;
  // Hands a language to an open editor or new-action dialog.
  std::function<void(wxWindow* AWindow, int32_t ALanguage)> OnEditorLanguage;

  void Arrange() override;
  void ResetToDefaults() override;
  void SetLanguage(int32_t ALanguage);

  bool LoadActionList(int32_t AControlID, int32_t AListType, const std::string& AListName);
  std::string SprTextByIndex(int32_t AIndex) const;
  void SprListItemsChanged(int32_t AControlID);
  void SprEditMemo(int32_t AControlID, const std::string& ACaption, const std::string& AText,
                   const std::string& AFontName, int32_t AFontSize);
  // The folder chooser of a folder edit (kind 34).
  void ChooseFolder(int32_t AControlID);

  void ActionListButtonClick(TComponent* Sender) override;
  void ActionListMenuAddAction(TComponent* Sender) override;
  // What a button of an action list does (1 new action, 2 new list, 3 edit
  // the list, 4 delete it).
  void ActionListButton(int32_t AControlID, int32_t ATag);
  void OpenActionListEditor(int32_t AControlID, TActionListObj* AActionTypes, const std::string& AFolder,
                            const std::string& AExtension, int32_t AListType, const std::string& ASource,
                            int32_t AListKind, int32_t AEditorSetting);
  void OpenNewActionDialog(int32_t AControlID, TActionListObj* AActionTypes, int32_t AListKind);
  // The open editor showing list AListType (for a list file: ASource), -1
  // when none does.
  int32_t FindOpenEditor(int32_t AListType, const std::string& ASource) const;

 private:
  void RecaptionListBox(int32_t AControlID);
  void ApplyActionListTexts(int32_t AControlID);
  void ApplyMenuTexts();
  static void ClearSlot(std::vector<TOpenEditor>& AList, int32_t ASlot);
};
