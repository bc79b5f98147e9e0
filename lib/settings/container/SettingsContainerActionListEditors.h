// Plugs the action-list editor and the new-action dialog (vx_settings_actions)
// into a settings container: the container asks for them through
// OnOpenActionListEditor and OnOpenNewActionDialog, and they reach the
// container only through their host and events.
//
// Header only: include it where vx_settings_actions is linked (the program,
// or a test); the container library itself does not depend on the editors.
#pragma once
#include <wx/toplevel.h>

#include "SettingsContainerActionListEditor.h"
#include "SettingsContainerSpr.h"

inline TActionListEditorHost SettingsContainerEditorHost(TSettingsContainerSpr* AContainer) {
  TActionListEditorHost h;
  h.GetActionListControl = [AContainer](int32_t AID) { return AContainer->GetActionListControl(AID); };
  h.GetListComboBox = [AContainer](int32_t AID) -> TIDComboBox* {
    const TSettingsContainerActionListWrapper* w = AContainer->GetActionListWrapper(AContainer->ActionListOfControl(AID));
    return w ? w->ComboBox : nullptr;
  };
  h.LoadActionList = [AContainer](int32_t AID, int32_t AListType, const std::string& AListName) {
    return AContainer->LoadActionList(AID, AListType, AListName);
  };
  return h;
}

inline void InstallActionListEditors(TSettingsContainerSpr* AContainer) {
  if (!AContainer) return;
  AContainer->OnOpenActionListEditor = [](TSettingsContainerSpr* C,
                                          const TSettingsContainerEditorRequest& R) -> wxWindow* {
    TSettingsContainerActionListEditorSpr* e = OpenActionListEditor(
        wxGetTopLevelParent(C), SettingsContainerEditorHost(C), R.Slot, R.ControlID, R.ActionTypes, R.Folder,
        R.Extension, R.ListType, R.Source, R.ListKind, R.EditorSetting, R.Language);
    if (!e) return nullptr;
    e->OnSettingsChange = [e, report = R.SettingChanged](TComponent*, int32_t) {
      if (report) report(e->DialogMode());
    };
    e->OnActionListChange = [report = R.ListChanged](TComponent*, int32_t, bool ANameChange) {
      if (report) report(ANameChange);
    };
    e->OnDefaultActionListChange = [report = R.DefaultListSaved](TComponent*, int32_t, const std::string& AText) {
      if (report) report(AText);
    };
    e->OnUnregister = [report = R.Closed](TComponent*, int32_t) {
      if (report) report();
    };
    return e;
  };
  AContainer->OnOpenNewActionDialog = [](TSettingsContainerSpr* C,
                                         const TSettingsContainerEditorRequest& R) -> wxWindow* {
    TSettingsContainerActionListNewActionDialogSpr* d = OpenNewActionDialog(
        wxGetTopLevelParent(C), SettingsContainerEditorHost(C), R.Slot, R.ControlID, R.ActionTypes, R.ListKind,
        R.Language);
    if (!d) return nullptr;
    d->OnUnregister = [report = R.Closed](TComponent*, int32_t) {
      if (report) report();
    };
    return d;
  };
  AContainer->OnEditorLanguage = [](wxWindow* AWindow, int32_t ALanguage) {
    if (auto* e = dynamic_cast<TSettingsContainerActionListEditorSpr*>(AWindow))
      e->SetLanguage(ALanguage);
    else if (auto* d = dynamic_cast<TSettingsContainerActionListNewActionDialogSpr*>(AWindow))
      d->SetLanguage(ALanguage);
  };
}
