// The settings window of the real program (gui_program_fixture.h) driven as
// a user drives it: opened on a page, closed, and a language chosen in it.
// Include after gui_program_fixture.h in a test program that links the
// settings window.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QNDProgObj.h"
#include "QNKSettingsObject.h"
#include "QNKSettingsWindow.h"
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
