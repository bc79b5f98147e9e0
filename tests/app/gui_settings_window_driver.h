// The settings window of the real program (gui_program_fixture.h) driven as
// a user drives it: opened on a page, closed, a language chosen in it, and
// settings items given values through their controls.
// Include after gui_program_fixture.h in a test program that links the
// settings window.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "CodePageComboBox.h"
#include "QNDProgObj.h"
#include "QNKSettingsObject.h"
#include "QNKSettingsWindow.h"
#include "VxStdCtrls.h"
#include "gui_program_fixture.h"

// True once the settings window AWindow is shown by the X server in the size
// it took for its page: the window is shown first and grows to its page
// afterwards, and until the X server and the toolkit have applied that size
// its controls are not yet where a click will find them.
inline bool SettingsWindowSettled(TSOWindow* AWindow) {
  return AWindow && VxXShown(AWindow) && VxSizeApplied(AWindow);
}

// Brings AWindow's top-level window to the front, as the user's click on it
// would with a window manager, and waits until a click on AWindow would
// reach it: the raise is a request the X server carries out later.
inline bool RaiseForClick(wxWindow* AWindow) {
  wxWindow* top = AWindow ? wxGetTopLevelParent(AWindow) : nullptr;
  if (!top) {
    ADD_FAILURE() << "raise: no window";
    return false;
  }
  top->Raise();
  if (VxWaitClickable(AWindow)) return true;
  ADD_FAILURE() << "raise: " << top->GetName().utf8_string() << " did not come to the front";
  return false;
}

// The settings window opened as a user opens it on a page (by a menu item of
// the Settings menu, or by the Settings button of the Creator tab), once it
// is shown in its size.
inline TSOWindow* OpenSettingsWindow(const std::string& AMenuItem) {
  TSettingsObj& S = prog->KQ->Settings();
  if (AMenuItem.empty()) {
    if (!VxClickTab(prog->pc, 0) || !VxClickOn(prog->bt_settings_creator)) return nullptr;
  } else if (!VxChooseProgramMenuItem(AMenuItem)) {
    return nullptr;
  }
  TSOWindow* w = nullptr;
  if (!VxWaitFor([&] { return SettingsWindowSettled(w = SettingsWindowOf(S)); }, 30000)) {
    ADD_FAILURE() << "the settings window did not open in its size";
    return nullptr;
  }
  VxRunPendingEvents();
  return w;
}

inline void CloseSettingsWindow(TSOWindow* AWindow) {
  TSettingsObj& S = prog->KQ->Settings();
  AWindow->Close();
  EXPECT_TRUE(VxWaitFor([&] { return SettingsWindowOf(S) == nullptr; }, 30000));
  VxRunPendingEvents();
}

// The language chosen as a user chooses it: the settings window opened on
// its language page from the Settings menu, the language's button clicked.
inline void ChooseLanguageInTheSettingsWindow(SprLanguageId ALanguage) {
  TSOWindow* w = OpenSettingsWindow("m_settings_language");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ActivePageID(), SOTabLanguage);
  auto* button = dynamic_cast<wxWindow*>(w->FindComponent("rb_language_" + std::to_string(ALanguage)));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(VxClickOn(button));
  EXPECT_TRUE(VxWaitFor([&] { return prog->KQ->Language() == ALanguage; }, 30000));
  VxRunPendingEvents();
  CloseSettingsWindow(w);
}

// Settings items given their values as a user gives them, in the settings
// window opened on the items' page from the Settings menu (one "Settings →
// page" choice per page), and the window closed again:
//
//   VxChangeSettings({{psiAddDeleteOld, true}, {psiOnlyElementsContaining, "ß"}});
//   VxChangeSettings({VxSettingsRadio("digrams")});
//   VxChangeSettings({{psiFileEncoding, VxCodePage{1251}}});
//
// A check box or radio button is clicked when it does not show the value
// yet; an edit gets the text typed over its own (Ctrl+A, then the keys); a
// code-page box gets the arrow keys, with its list closed, until it shows
// the code page.
struct VxCodePage {
  int32_t Id = 0;
};
struct VxSettingChange {
  VxSettingChange(int32_t AItem, bool AChecked) : Item(AItem), Kind(Check), Checked(AChecked) {}
  VxSettingChange(int32_t AItem, const char* AText) : Item(AItem), Kind(Text), Value(AText) {}
  VxSettingChange(int32_t AItem, std::string AText) : Item(AItem), Kind(Text), Value(std::move(AText)) {}
  VxSettingChange(int32_t AItem, VxCodePage ACodePage) : Item(AItem), Kind(CodePage), Number(ACodePage.Id) {}
  int32_t Item;
  enum { Check, Text, CodePage } Kind;
  bool Checked = false;
  std::string Value;
  int32_t Number = 0;
};

// The radio button of the settings' radio groups whose key is AKey, to be
// checked.
inline VxSettingChange VxSettingsRadio(const std::string& AKey) {
  const TSettingsObj& S = prog->KQ->Settings();
  for (int32_t i = 0; i < S.ItemCount(); ++i)
    if (S.Item(i).ItemType == ctRadioGroupButton && S.Item(i).RadioKey == AKey) return {i, true};
  ADD_FAILURE() << "no radio button " << AKey;
  return {-1, true};
}

inline bool VxSettingsItemExists(int32_t AItem) {
  return AItem >= 0 && AItem < prog->KQ->Settings().ItemCount();
}

inline bool VxChangeSetting(const VxSettingChange& AChange) {
  TSettingsObj& S = prog->KQ->Settings();
  if (!VxSettingsItemExists(AChange.Item)) {
    ADD_FAILURE() << "settings: no item " << AChange.Item;
    return false;
  }
  auto* control = static_cast<wxWindow*>(S.Item(AChange.Item).Control);
  if (!control || !control->IsShownOnScreen()) {
    ADD_FAILURE() << "settings: item " << AChange.Item << " shows no control";
    return false;
  }
  SCOPED_TRACE("settings item " + std::to_string(AChange.Item));
  switch (AChange.Kind) {
    case VxSettingChange::Check: {
      auto* check = dynamic_cast<wxCheckBox*>(control);
      auto* radio = dynamic_cast<wxRadioButton*>(control);
      if (!check && !radio) {
        ADD_FAILURE() << "settings: item " << AChange.Item << " is no check box or radio button";
        return false;
      }
      auto shown = [&] { return check ? check->GetValue() : radio->GetValue(); };
      if (shown() != AChange.Checked && !VxClickOn(control)) return false;
      if (!VxWaitFor([&] { return shown() == AChange.Checked; }, 30000)) {
        ADD_FAILURE() << "settings: the click left item " << AChange.Item << " as it was";
        return false;
      }
      return true;
    }
    case VxSettingChange::Text: {
      auto* edit = dynamic_cast<wxTextCtrl*>(control);
      if (!edit) {
        ADD_FAILURE() << "settings: item " << AChange.Item << " is no edit";
        return false;
      }
      if (!VxReplaceTextIn(edit, AChange.Value)) return false;
      if (!VxWaitFor([&] { return edit->GetValue().utf8_string() == AChange.Value; }, 30000)) {
        ADD_FAILURE() << "settings: item " << AChange.Item << " shows \"" << edit->GetValue().utf8_string() << "\"";
        return false;
      }
      return true;
    }
    case VxSettingChange::CodePage: {
      auto* box = dynamic_cast<TCodePageComboBox*>(control);
      if (!box) {
        ADD_FAILURE() << "settings: item " << AChange.Item << " is no code-page box";
        return false;
      }
      const TIntArray& rows = box->RowIds();
      const auto want = std::find(rows.begin(), rows.end(), AChange.Number);
      const auto now = std::find(rows.begin(), rows.end(), box->CodePage());
      if (want == rows.end()) {
        ADD_FAILURE() << "settings: no row of code page " << AChange.Number;
        return false;
      }
      if (!VxFocus(box)) return false;
      // Down or Up, one row a key, as often as the rows lie apart.
      const int key = want > now ? WXK_DOWN : WXK_UP;
      for (auto i = want > now ? want - now : now - want; i > 0; --i)
        if (!VxPressKey(key, wxMOD_NONE, box)) return false;
      if (!VxWaitFor([&] { return box->CodePage() == AChange.Number; }, 30000)) {
        ADD_FAILURE() << "settings: the keys chose code page " << box->CodePage() << ", not " << AChange.Number;
        return false;
      }
      return true;
    }
  }
  return false;
}

inline void VxChangeSettings(const std::vector<VxSettingChange>& AChanges) {
  const TSettingsObj& S = prog->KQ->Settings();
  for (size_t first = 0; first < AChanges.size();) {
    if (!VxSettingsItemExists(AChanges[first].Item)) {
      ADD_FAILURE() << "settings: no item " << AChanges[first].Item;
      return;
    }
    const int32_t page = S.Item(AChanges[first].Item).Tab;
    TSOWindow* w = OpenSettingsWindow("m_settings_tab" + std::to_string(page));
    ASSERT_NE(w, nullptr);
    size_t next = first;
    for (; next < AChanges.size() && VxSettingsItemExists(AChanges[next].Item) && S.Item(AChanges[next].Item).Tab == page; ++next)
      EXPECT_TRUE(VxChangeSetting(AChanges[next]));
    CloseSettingsWindow(w);
    first = next;
  }
}

// The first control of type T inside AWindow that is shown on the screen and
// satisfies APredicate (nullptr when there is none).
template <class T>
T* FindShownControl(wxWindow* AWindow, const std::function<bool(T*)>& APredicate = nullptr) {
  std::vector<wxWindow*> pending(AWindow->GetChildren().begin(), AWindow->GetChildren().end());
  while (!pending.empty()) {
    wxWindow* c = pending.back();
    pending.pop_back();
    if (auto* t = dynamic_cast<T*>(c); t && t->IsShownOnScreen() && (!APredicate || APredicate(t))) return t;
    pending.insert(pending.end(), c->GetChildren().begin(), c->GetChildren().end());
  }
  return nullptr;
}
