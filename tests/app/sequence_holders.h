// Drivers of sequences (sequences.h) for the window classes that hold other
// objects: the controls and windows they are made of, handlers they put on
// them, a host's objects. One driver works them all: real clicks on the
// check boxes, radio buttons, tabs, headers and (where they open no dialog)
// buttons they hold, typed text in their edits, Tab, Escape and the wheel;
// the host hides and shows their parts and resizes the window; the handlers
// bound on their command events do what the sequence armed. After each step
// the event a click raised came from the control clicked, and a check box
// or radio button clicked shows the state the click gave it. Each class has
// a maker: how a host makes it.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "../settings/gui_actions_fixture.h"
#include "CheckPanel.h"
#include "CollapsiblePanel.h"
#include "CollapsibleSplitterPanel.h"
#include "ColorEdit.h"
#include "EditWithButton.h"
#include "FontNameEditSpr.h"
#include "QNDProgObj.h"
#include "QNKSettingsObject.h"
#include "QNKSettingsWindow.h"
#include "QNKSplash.h"
#include "QNKSystemIntegration.h"
#include "RawPanel.h"
#include "SaveSettingsContainer.h"
#include "SettingsContainer.h"
#include "SettingsContainerActionListControls.h"
#include "SettingsContainerActionListEditor.h"
#include "SettingsContainerDialogs.h"
#include "SettingsContainerSpr.h"
#include "SplitterPanel.h"
#include "SwitchableComboBox.h"
#include "TabPanel.h"
#include "TimeShiftEdit.h"
#include "VxDialogs.h"
#include "VxStdCtrls.h"
#include "gui_program_fixture.h"
#include "sequences.h"

namespace vxseq {

// A component that frees a window it does not own otherwise (a class of
// the toolkit layer made without an owner): the stage's owner frees it.
class TWindowHolder : public TComponent {
 public:
  TWindowHolder(TComponent* AOwner, wxWindow* AWindow) : TComponent(AOwner), FWindow(AWindow) {}
  ~TWindowHolder() override {
    if (FWindow) delete FWindow.get();
  }

 private:
  wxWeakRef<wxWindow> FWindow;
};

inline void HoldWindow(TComponent* AOwner, wxWindow* AWindow) {
  if (AOwner) new TWindowHolder(AOwner, AWindow);
}

// The shown, enabled windows under ARoot (ARoot too) that APick takes.
template <class F>
std::vector<wxWindow*> WindowsUnder(wxWindow* ARoot, F APick) {
  std::vector<wxWindow*> out;
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    if (!w->IsShownOnScreen() || !w->IsEnabled()) return;
    if (APick(w)) out.push_back(w);
    for (wxWindow* c : w->GetChildren())
      if (!c->IsTopLevel()) walk(c);
  };
  walk(ARoot);
  return out;
}

inline bool IsUnder(const wxWindow* AWindow, const wxWindow* ARoot) {
  for (const wxWindow* w = AWindow; w; w = w->GetParent())
    if (w == ARoot) return true;
  return false;
}

// The window shows at its client point APoint (the middle when not given)
// on the screen: a click there reaches it. A part that lies beyond its top
// window's edge, or under another window, does not.
inline bool OnScreen(wxWindow* AWindow, wxPoint APoint = wxDefaultPosition) {
  const wxRect r = VxScreenRectOf(AWindow);
  if (r.width <= 4 || r.height <= 4) return false;
  const wxPoint at = APoint == wxDefaultPosition ? wxPoint(r.x + r.width / 2, r.y + r.height / 2)
                                                 : AWindow->ClientToScreen(APoint);
  const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
  if (!screen.Contains(at)) return false;
  wxWindow* top = wxGetTopLevelParent(AWindow);
  if (!top) return false;
  // Each window clips its children (a scrolled area shows a part of them).
  for (wxWindow* w = AWindow; w; w = w->IsTopLevel() ? nullptr : w->GetParent())
    if (!VxScreenRectOf(w).Contains(at)) return false;
  if (VxTopLevelXWindowAt(at.x, at.y) != VxXFrameOf(VxXWindowOf(top->GetHandle()))) return false;
  return vx_input_detail::IsSelfOrChild(vx_input_detail::ChildAt(top, at), AWindow);
}

// Where the driver clicks a check box, a radio button or a button.
inline wxPoint PartClickPoint(wxWindow* AWindow) {
  return wxPoint(std::min(8, AWindow->GetClientSize().x / 2), AWindow->GetClientSize().y / 2);
}

struct THolderOptions {
  bool Buttons = false;  // its buttons open no dialog: they are clicked too
  bool TopLevel = false;  // the holder is a top window of its own
};

inline TSubject HolderSubject(THost& H, wxWindow* W, THolderOptions AOptions) {
  struct TState {
    wxWeakRef<wxWindow> Acted;
    int Before = -1;  // a check box's or radio button's value before the click
    std::vector<wxWeakRef<wxWindow>> From;  // where the command events came from
    std::vector<wxWindow*> Hidden;
    int Clicks = 0;
  };
  auto st = std::make_shared<TState>();
  wxWeakRef<wxWindow> holder(W);
  // The host's handler sees every command the holder's parts raise (they
  // come up to the holder from the part).
  auto seen = [&H, st](wxCommandEvent& AEvent) {
    AEvent.Skip();
    st->From.emplace_back(dynamic_cast<wxWindow*>(AEvent.GetEventObject()));
    H.Reported();
  };
  W->Bind(wxEVT_CHECKBOX, seen);
  W->Bind(wxEVT_RADIOBUTTON, seen);
  W->Bind(wxEVT_BUTTON, seen);
  auto clickable = [AOptions](wxWindow* w) {
    if (dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w)) return true;
    if (dynamic_cast<wxButton*>(w)) return AOptions.Buttons;
    return false;
  };
  TSubject s;
  s.Control = W;
  s.Add = [st](bool) {
    for (wxWindow* w : st->Hidden) w->Show();
    st->Hidden.clear();
  };
  s.Remove = [&H, W, st](bool) {
    // A part the host hides (the focus may be in it).
    auto parts = WindowsUnder(W, [W](wxWindow* w) { return w != W && !w->IsTopLevel(); });
    if (parts.empty()) return;
    wxWindow* p = parts[static_cast<size_t>(H.R.Below(static_cast<int>(parts.size())))];
    p->Hide();
    st->Hidden.push_back(p);
  };
  s.Sort = [&H, W] {
    wxWindow* top = wxGetTopLevelParent(W);
    if (top) top->SetSize(top->GetSize() + wxSize(H.R.Percent(50) ? 24 : -24, H.R.Percent(50) ? 16 : -16));
  };
  s.Steps.push_back({"click a part", 6, [&H, W, st, clickable] {
                       st->From.clear();
                       st->Acted = nullptr;
                       auto parts = WindowsUnder(W, clickable);
                       parts.erase(std::remove_if(parts.begin(), parts.end(), [](wxWindow* w) { return !OnScreen(w, PartClickPoint(w)); }),
                                   parts.end());
                       if (parts.empty()) return;
                       wxWindow* p = parts[static_cast<size_t>(H.R.Below(static_cast<int>(parts.size())))];
                       st->Acted = p;
                       st->Before = dynamic_cast<wxCheckBox*>(p)      ? static_cast<wxCheckBox*>(p)->GetValue()
                                    : dynamic_cast<wxRadioButton*>(p) ? static_cast<wxRadioButton*>(p)->GetValue()
                                                                      : -1;
                       Now().Action += " (" + vx_input_detail::Describe(p) + ")";
                       ++st->Clicks;
                       // A click the driver could not deliver (it failed the test) is judged no further.
                       if (!VxClickAt(p, PartClickPoint(p)))
                         st->Acted = nullptr;
                     }});
  // A click on the holder where none of its parts lies (a click on a part
  // that opens a dialog would wait for the dialog).
  s.Steps.push_back({"click the holder", 2, [W, st] {
                       st->From.clear();
                       st->Acted = nullptr;
                       if (!OnScreen(W)) return;
                       const wxPoint p(W->GetClientSize().x / 2, W->GetClientSize().y / 2);
                       if (vx_input_detail::ChildAt(W, W->ClientToScreen(p)) == W) VxClickAt(W, p);
                     }});
  s.Steps.push_back({"type into an edit", 2, [&H, W, st] {
                       st->From.clear();
                       st->Acted = nullptr;
                       auto edits = WindowsUnder(W, [](wxWindow* w) {
                         auto* t = dynamic_cast<wxTextCtrl*>(w);
                         return t && t->IsEditable() && OnScreen(w);
                       });
                       if (edits.empty()) return;
                       VxTypeInto(edits[static_cast<size_t>(H.R.Below(static_cast<int>(edits.size())))], "ab");
                     }});
  s.Steps.push_back({"Tab", 2, [&H, W, st] {
                       st->From.clear();
                       st->Acted = nullptr;
                       if (!IsUnder(wxWindow::FindFocus(), W)) {
                         auto focusable = WindowsUnder(W, [](wxWindow* w) { return w->AcceptsFocus() && OnScreen(w); });
                         if (focusable.empty() || !VxFocus(focusable.front())) return;
                       }
                       VxPressKey(WXK_TAB, H.R.Percent(30) ? wxMOD_SHIFT : wxMOD_NONE);
                     }});
  if (AOptions.TopLevel)
    s.Steps.push_back({"Escape", 1, [W, st] {
                         st->From.clear();
                         st->Acted = nullptr;
                         if (W->IsShownOnScreen() && VxRaiseAndWait(W)) VxPressKey(WXK_ESCAPE);
                       }});
  s.Steps.push_back({"wheel", 1, [&H, W, st] {
                       st->From.clear();
                       st->Acted = nullptr;
                       if (OnScreen(W)) VxWheelAt(W, wxPoint(W->GetClientSize().x / 2, W->GetClientSize().y / 2), H.R.Percent(50));
                     }});
  s.Check = [st, holder] {
    if (!holder) return std::string();
    wxWindow* acted = st->Acted.get();
    for (const auto& from : st->From)
      if (from && acted && from.get() != acted && !IsUnder(from.get(), acted) &&
          (dynamic_cast<wxCheckBox*>(from.get()) || dynamic_cast<wxRadioButton*>(from.get())))
        return "a click on " + vx_input_detail::Describe(acted) + " raised the command of " +
               vx_input_detail::Describe(from.get());
    if (acted && acted->IsEnabled()) {
      if (auto* c = dynamic_cast<wxCheckBox*>(acted); c && !c->Is3State() && st->Before >= 0 && c->GetValue() == (st->Before != 0))
        return "the click on " + vx_input_detail::Describe(acted) + " left it " + (st->Before ? "checked" : "unchecked");
      if (auto* r = dynamic_cast<wxRadioButton*>(acted); r && !r->GetValue())
        return "the click on " + vx_input_detail::Describe(acted) + " left it off";
    }
    return std::string();
  };
  return s;
}

// A top window made for a sequence takes the stage's place.
inline void TakeStage(THost& H, wxTopLevelWindow* ATop) {
  if (H.Stage->Top && H.Stage->Top.get() != ATop) H.Stage->Top->Destroy();
  H.Stage->Top = ATop;
  H.Stage->Panel = nullptr;
}

template <class T>
TSubject Plain(THost& H, THolderOptions AOptions = {}) {
  auto* w = new T(H.Stage->Owner, H.Stage->Panel);
  w->SetSize(10, 10, 420, 300);
  return HolderSubject(H, w, AOptions);
}

// The settings container of a settings page, with a record of every kind.
template <class T>
TSubject Container(THost& H) {
  static TActionListObj types;
  if (types.GetActionTypeCount() == 0) {
    TActionListActionTypeRecord t;
    t.Name = "Sort";
    t.Param1Kind = alParamInt;
    types.AddActionType(t);
  }
  const std::filesystem::path base = VxProgramTempRoot() / "container";
  std::filesystem::create_directories(base / "actionlists");
  auto* c = new T(H.Stage->Owner, H.Stage->Panel);
  c->SetSize(0, 0, 500, 380);
  c->ActionTypes = &types;
  if constexpr (std::is_same_v<T, TSettingsContainerSpr>) c->ActionListBaseFolder = base.string();
  const int32_t tab = c->AddTab("Checks", "chk", scTabTypeCheckBox, true);
  const int32_t list = c->AddListData({{1, "one", -1, "One"}, {2, "two", -1, "Two"}});
  for (int32_t k = 0; k < sckKindCount; ++k) {
    if (k == sckRadioGroupButton || k == sckActionList || k == sckListViewButtons) continue;
    const int32_t id = c->AddControl(tab, k, "k" + std::to_string(k), "Kind " + std::to_string(k), "", 0);
    if (k == sckIDCombo || k == sckIDComboLabel || k == sckTextCombo) c->Controls[id].ListDataIndex = list;
    if (k == sckNumberCombo || k == sckNumberComboLabel) c->Controls[id].IntValues = {0, 100, 10};
    if (k == sckMemo || k == sckMemoLabel) c->Controls[id].IntValues = {70};
    if (k == sckRadioGroup) c->AddRadioButton(id, "Choice A", "a", 1);
    if (k == sckListBox || k == sckListBox2) c->AddListChild(id, "Item x", "x");
    if (k == sckListView) c->AddListChild(id, "Column p", "p");
  }
  for (auto& t : c->Tabs) t.Open = t.DefaultOpen = true;
  c->Arrange();
  if constexpr (std::is_same_v<T, TSettingsContainerSpr>) c->SetLanguage(0);
  return HolderSubject(H, c, {});
}

// The program's main window: one program at a time, started for the
// sequence and ended with it.
inline TSubject Program(THost& H, bool AKeepSplash) {
  if (prog) VxEndProgram();
  Tprog* p = VxStartProgram(!AKeepSplash);
  if (!p) return {};
  if (AKeepSplash) {
    TSplashScreen* splash = CurrentSplashScreen();
    if (!splash) return HolderSubject(H, p, {false, true});
    TakeStage(H, splash);
    return HolderSubject(H, splash, {false, true});
  }
  TakeStage(H, p);
  return HolderSubject(H, p, {false, true});
}

inline const std::map<std::string, std::function<TSubject(THost&)>>& HolderDrivers() {
  using TMake = std::function<TSubject(THost&)>;
  static const std::map<std::string, TMake> d = {
      {"TCheckPanel", [](THost& H) { return Plain<TCheckPanel>(H); }},
      {"TCollapsibleSplitterPanelSide",
       [](THost& H) {
         auto* p = new TCollapsibleSplitterPanel(H.Stage->Owner, H.Stage->Panel);
         p->SetSize(10, 10, 420, 300);
         return HolderSubject(H, p->GetSide(H.R.Below(2)), {});
       }},
      // Its button opens the colour dialog: not clicked.
      {"TColorEdit", [](THost& H) { return Plain<TColorEdit>(H); }},
      {"TEditWithButton", [](THost& H) { return Plain<TEditWithButton>(H, {true, false}); }},
      // Its button opens the font dialog: not clicked.
      {"TFontNameEditSpr", [](THost& H) { return Plain<TFontNameEditSpr>(H); }},
      {"TRadioButton",
       [](THost& H) {
         auto* a = new TRadioButton(H.Stage->Owner, H.Stage->Panel, wxRB_GROUP);
         a->SetLabel("First");
         a->SetSize(10, 10, 200, 30);
         auto* b = new TRadioButton(H.Stage->Owner, H.Stage->Panel);
         b->SetLabel("Second");
         b->SetSize(10, 50, 200, 30);
         return HolderSubject(H, H.Stage->Panel, {});
       }},
      {"TRawPanel",
       [](THost& H) {
         auto* p = new TRawPanel(H.Stage->Owner, H.Stage->Panel);
         p->SetSize(10, 10, 420, 300);
         for (int i = 0; i < 4; ++i) {
           auto* c = new TCheckBox(H.Stage->Owner, p);
           c->SetCaption("Box " + std::to_string(i));
           c->SetSize(10, 10 + 34 * i, 200, 28);
         }
         return HolderSubject(H, p, {});
       }},
      {"TSaveSettingsContainer", [](THost& H) { return Plain<TSaveSettingsContainer>(H); }},
      // A section is made as one of its kinds: the collapsible panel.
      {"TSectionPanel", [](THost& H) { return Plain<TCollapsiblePanel>(H); }},
      {"TSettingsContainer", [](THost& H) { return Container<TSettingsContainer>(H); }},
      {"TSettingsContainerSpr", [](THost& H) { return Container<TSettingsContainerSpr>(H); }},
      {"TSettingsContainerActionListDialogActionConfigContainer",
       [](THost& H) {
         static auto types = MakeActionTypes();
         auto* p = new TSettingsContainerActionListDialogActionConfigContainer(H.Stage->Owner, H.Stage->Panel, 0, 10, 10);
         p->ActionList = types.get();
         return HolderSubject(H, p, {});
       }},
      {"TSettingsContainerActionListDialogActionTypeContainer",
       [](THost& H) {
         static auto types = MakeActionTypes();
         auto* p = new TSettingsContainerActionListDialogActionTypeContainer(H.Stage->Owner, H.Stage->Panel, 0, 5, 0,
                                                                             nullptr);
         p->ActionList = types.get();
         return HolderSubject(H, p, {});
       }},
      {"TSplitterPanelCore", [](THost& H) { return Plain<TSplitterPanelCore>(H); }},
      {"TSwitchableComboBox",
       [](THost& H) {
         auto* b = new TSwitchableComboBox(H.Stage->Owner, H.Stage->Panel, H.R.Percent(50));
         b->SetSize(10, 10, 260, b->GetSize().y);
         return HolderSubject(H, b, {});
       }},
      {"TTabPanel",
       [](THost& H) {
         auto* p = new TTabPanel(H.Stage->Owner, H.Stage->Panel);
         p->SetSize(10, 10, 420, 300);
         for (int i = 0; i < 3; ++i) {
           TTabPanelTab* t = p->AddTab("Page " + std::to_string(i));
           auto* c = new TCheckBox(H.Stage->Owner, t);
           c->SetCaption("On page " + std::to_string(i));
           c->SetSize(10, 10, 200, 28);
         }
         return HolderSubject(H, p, {});
       }},
      {"TTabPanelTab",
       [](THost& H) {
         auto* p = new TTabPanel(H.Stage->Owner, H.Stage->Panel);
         p->SetSize(10, 10, 420, 300);
         TTabPanelTab* t = p->AddTab("Page");
         p->AddTab("Other");
         auto* c = new TCheckBox(H.Stage->Owner, t);
         c->SetCaption("On the page");
         c->SetSize(10, 10, 200, 28);
         return HolderSubject(H, t, {});
       }},
      {"TTimeShiftEdit", [](THost& H) { return Plain<TTimeShiftEdit>(H); }},
      // Top windows.
      {"TMessageBoxForm",
       [](THost& H) {
         TMessageDlgRequest r;
         r.Caption = "Question";
         r.Text = "Go on?";
         r.Kind = mtConfirmation;
         r.Buttons = mbYes | mbNo | mbCancel;
         auto* f = new TMessageBoxForm(r);
         TakeStage(H, f);
         return HolderSubject(H, f, {true, true});
       }},
      {"TSystemIntegrationAutostartDialog",
       [](THost& H) {
         auto* d = new TSystemIntegrationAutostartDialog(7, siAutoStartOff, false);
         TakeStage(H, d);
         return HolderSubject(H, d, {false, true});
       }},
      {"TSystemIntegrationContextMenuDialog",
       [](THost& H) {
         auto* d = new TSystemIntegrationContextMenuDialog("Context menu", "Vorlix", "Vorlix", "vorlix");
         TakeStage(H, d);
         return HolderSubject(H, d, {false, true});
       }},
      {"TSystemIntegrationFileAssociationsDialog",
       [](THost& H) {
         TKeyValueArrayObj ext;
         ext.Add("vxs", "Vorlix settings");
         auto* d = new TSystemIntegrationFileAssociationsDialog("Vorlix", "vorlix", ext);
         TakeStage(H, d);
         return HolderSubject(H, d, {false, true});
       }},
      {"TSettingsContainerMemoDialogSpr",
       [](THost& H) {
         auto* d = ShowMemoDialog(1, "Memo", "one\ntwo", "", 0, nullptr);
         TakeStage(H, d);
         return HolderSubject(H, d, {true, true});
       }},
      {"TSettingsContainerActionListEditorSpr",
       [](THost& H) {
         static auto types = MakeActionTypes();
         const std::filesystem::path lists = VxProgramTempRoot() / "actions";
         std::filesystem::create_directories(lists);
         std::ofstream(lists / "first.al") << "insert first\n";
         TActionListEditorHost host;
         host.LoadActionList = [](int32_t, int32_t, const std::string&) { return true; };
         auto* e = OpenActionListEditor(nullptr, host, 3, 5, types.get(), lists.string(), "al", alListTypeFile,
                                        (lists / "first.al").string(), 0, 0, 0);
         TakeStage(H, e);
         return HolderSubject(H, e, {false, true});
       }},
      {"TSettingsContainerActionListNewActionDialogSpr",
       [](THost& H) {
         static auto types = MakeActionTypes();
         TActionListEditorHost host;
         auto* d = OpenNewActionDialog(nullptr, host, 4, 5, types.get(), 0, 0);
         TakeStage(H, d);
         return HolderSubject(H, d, {false, true});
       }},
      {"TSOWindow",
       [](THost& H) {
         if (!prog) VxStartProgram(true);
         TSettingsObj& S = prog->KQ->Settings();
         S.ShowSettingsDialog(SOTabLanguage);
         TSOWindow* w = nullptr;
         VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr; });
         if (!w) return TSubject();
         TakeStage(H, w);
         return HolderSubject(H, w, {false, true});
       }},
      {"TSplashScreen", [](THost& H) { return Program(H, true); }},
      {"Tprog", [](THost& H) { return Program(H, false); }},
  };
  return d;
}

}  // namespace vxseq
