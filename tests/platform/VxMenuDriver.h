// Chooses menu items as a user does, with real key presses and clicks:
//
//   VxChooseMenuBarItem(frame, item);     F10 opens the menu bar, Right moves
//                                         to the item's menu, Down (and Right
//                                         into a submenu) to the item, Return
//   VxChoosePopupItem(memo, menu, item);  a right click opens the control's
//                                         popup menu, then Down / Right /
//                                         Return as above
//
// Each step waits until the toolkit reports which menu is open and which item
// is highlighted (the events the menus send while they are on the screen), so
// the keys follow what the screen shows rather than a count made in advance;
// a menu bar item's command has run when VxChooseMenuBarItem returns, a popup
// item's when VxChoosePopupItem returns.
// An item that is hidden, disabled or in a disabled menu cannot be reached,
// as for a user; the helpers fail the running test then, and when the menu
// does not open or the highlight never reaches the item. They return true
// once Return was pressed on the item.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "VxGuiTestMain.h"
#include "VxInputDriver.h"
#include "VxMenus.h"

namespace vx_menu_detail {

// The items from the menu's top (excluded) down to AItem.
inline std::vector<TMenuItem*> PathTo(TMenuItem* AItem, const TMenuItem* ATop) {
  std::vector<TMenuItem*> path;
  for (TMenuItem* i = AItem; i && i != ATop; i = i->Parent()) path.insert(path.begin(), i);
  return path;
}

inline std::string Describe(const std::vector<TMenuItem*>& APath) {
  std::string s;
  for (TMenuItem* i : APath) s += (s.empty() ? "" : " > ") + i->Caption;
  return s;
}

inline bool Reachable(const std::vector<TMenuItem*>& APath) {
  for (TMenuItem* i : APath)
    if (!i->Visible || !i->Enabled || i->IsSeparator()) {
      ADD_FAILURE() << "menu: " << Describe(APath) << " cannot be chosen: '" << i->Caption
                    << (i->Visible ? "' is disabled" : "' is hidden");
      return false;
    }
  return true;
}

// What the open menus report through AWindow (the frame of a menu bar, the
// control of a popup menu).
class MenuWatch {
 public:
  explicit MenuWatch(wxWindow* AWindow) : FWindow(AWindow) {
    FWindow->Bind(wxEVT_MENU_HIGHLIGHT, &MenuWatch::OnHighlight, this);
    FWindow->Bind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
    FWindow->Bind(wxEVT_MENU, &MenuWatch::OnCommand, this);
  }
  ~MenuWatch() {
    FWindow->Unbind(wxEVT_MENU_HIGHLIGHT, &MenuWatch::OnHighlight, this);
    FWindow->Unbind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
    FWindow->Unbind(wxEVT_MENU, &MenuWatch::OnCommand, this);
  }
  MenuWatch(const MenuWatch&) = delete;
  MenuWatch& operator=(const MenuWatch&) = delete;

  TMenuItem* Highlighted() const { return FindMenuItemByCommand(FHighlighted); }
  wxMenu* Opened() const { return FOpened; }
  int OpenCount() const { return FOpenCount; }
  // The command ids the window received since the watch began.
  const std::vector<int>& Commands() const { return FCommands; }

  // Walks APath from the open menu of its first item: Down until the
  // highlight is on the path's item of this level, Right (Left in a
  // right-to-left window) into a submenu, Return on the last item.
  bool Walk(const std::vector<TMenuItem*>& APath, size_t AFrom) {
    wxUIActionSimulator sim;
    for (size_t level = AFrom; level < APath.size(); ++level) {
      TMenuItem* want = APath[level];
      const int rows = want->Parent() ? want->Parent()->Count() : 0;
      int steps = 0;
      while (Highlighted() != want) {
        if (++steps > rows + 2) {
          ADD_FAILURE() << "menu: the highlight never reached '" << want->Caption << "' of "
                        << Describe(APath) << " (it stays on '"
                        << (Highlighted() ? Highlighted()->Caption : std::string("nothing")) << "')";
          sim.Char(WXK_ESCAPE);
          return false;
        }
        const int before = FHighlightCount;
        sim.Char(WXK_DOWN);
        VxWaitFor([&] { return FHighlightCount > before; }, 30000);
      }
      if (level + 1 < APath.size()) {
        // A submenu opens towards the reading direction: Left in a
        // right-to-left window, whose menus are mirrored.
        sim.Char(FWindow->GetLayoutDirection() == wxLayout_RightToLeft ? WXK_LEFT : WXK_RIGHT);
        // A submenu opened from the keyboard highlights its first row.
        VxWaitFor([&] { return Highlighted() && Highlighted()->Parent() == want; }, 30000);
      }
    }
    sim.Char(WXK_RETURN);
    return true;
  }

 private:
  void OnHighlight(wxMenuEvent& e) {
    if (e.GetMenuId() != wxID_NONE && e.GetMenuId() != wxID_SEPARATOR) {
      FHighlighted = e.GetMenuId();
      ++FHighlightCount;
    }
    e.Skip();
  }
  // Handlers bound later run first, so this one sees the command before the
  // program's handler takes it.
  void OnCommand(wxCommandEvent& e) {
    FCommands.push_back(e.GetId());
    e.Skip();
  }
  void OnOpen(wxMenuEvent& e) {
    FOpened = e.GetMenu();
    ++FOpenCount;
    e.Skip();
  }

  wxWindow* FWindow;
  int FHighlighted = wxID_NONE;
  int FHighlightCount = 0;
  wxMenu* FOpened = nullptr;
  int FOpenCount = 0;
  std::vector<int> FCommands;
};

}  // namespace vx_menu_detail

// Chooses AItem of AFrame's menu bar (built from AMenu, the frame's
// TMainMenu) by keys: F10, Right to its menu, Down/Right to the item, Return.
inline bool VxChooseMenuBarItem(wxFrame* AFrame, TMainMenu* AMenu, TMenuItem* AItem) {
  using namespace vx_menu_detail;
  const std::vector<TMenuItem*> path = PathTo(AItem, AMenu);
  if (!AFrame || !AFrame->GetMenuBar() || path.empty() || path.front()->Parent() != AMenu) {
    ADD_FAILURE() << "menu: the item is not in the frame's menu bar";
    return false;
  }
  if (!Reachable(path)) return false;
  // The menu bar's index of the item's menu: its visible menus in order.
  int index = 0;
  for (int i = 0; i < AMenu->Count() && AMenu->Items(i) != path.front(); ++i)
    if (AMenu->Items(i)->Visible && !AMenu->Items(i)->IsSeparator()) ++index;
  wxMenu* target = AFrame->GetMenuBar()->GetMenu(static_cast<size_t>(index));
  MenuWatch watch(AFrame);
  wxWindow* focus = wxWindow::FindFocus();
  if (!focus || wxGetTopLevelParent(focus) != AFrame) {
    ADD_FAILURE() << "menu: the keyboard focus is not in the frame";
    return false;
  }
  // F10 goes where the X server has the keyboard focus: beside a window
  // manager, to the frame once the manager has made it active, which after
  // a dialog or window closed comes a moment later (on a busy machine the
  // key went nowhere and no menu opened).
  if (VxWindowManagerRunning() &&
      !VxWaitFor([&] { return VxXActiveWindow() == VxXWindowOf(AFrame->GetHandle()); }, 30000)) {
    ADD_FAILURE() << "menu: the window manager did not make the frame active";
    return false;
  }
  wxUIActionSimulator sim;
  sim.Char(WXK_F10);
  if (!VxWaitFor([&] { return watch.OpenCount() > 0; }, 30000)) {
    ADD_FAILURE() << "menu: F10 opened no menu";
    return false;
  }
  for (int moves = 0; watch.Opened() != target; ++moves) {
    if (moves > static_cast<int>(AFrame->GetMenuBar()->GetMenuCount())) {
      ADD_FAILURE() << "menu: Right never opened the menu '" << path.front()->Caption << "'";
      sim.Char(WXK_ESCAPE);
      return false;
    }
    const int before = watch.OpenCount();
    sim.Char(WXK_RIGHT);
    VxWaitFor([&] { return watch.OpenCount() > before; }, 30000);
  }
  if (!watch.Walk(path, 1)) return false;
  // The menu runs its item once it has closed, after the key press was
  // handled; the item's command (and whatever it opens) runs within this wait.
  if (!VxWaitFor([&] { return !watch.Commands().empty(); }, 30000)) {
    ADD_FAILURE() << "menu: Return on '" << AItem->Caption << "' ran no command";
    return false;
  }
  if (FindMenuItemByCommand(watch.Commands().front()) != AItem) {
    ADD_FAILURE() << "menu: Return ran another command than '" << AItem->Caption << "'";
    return false;
  }
  return true;
}

// Chooses AItem of the popup menu ARoot that AWindow shows: a real right
// click at APoint (the middle by default) opens it, keys choose the item. The
// menu runs a loop of its own, so the keys are sent from inside it once it
// reports being open.
inline bool VxChoosePopupItem(wxWindow* AWindow, TMenuItem* ARoot, TMenuItem* AItem,
                              wxPoint APoint = wxDefaultPosition) {
  using namespace vx_menu_detail;
  const std::vector<TMenuItem*> path = PathTo(AItem, ARoot);
  if (!ARoot || path.empty() || path.front()->Parent() != ARoot) {
    ADD_FAILURE() << "menu: the item is not in the control's popup menu";
    return false;
  }
  if (!Reachable(path)) return false;
  // Shared with the call queued inside the menu's loop, which may run after
  // a failed wait here has returned.
  struct State {
    explicit State(wxWindow* AWindow) : Watch(AWindow) {}
    MenuWatch Watch;
    bool Armed = true, Walked = false, Done = false;
  };
  auto state = std::make_shared<State>(AWindow);
  auto onOpen = [state, path, AWindow](wxMenuEvent& e) {
    e.Skip();
    if (!state->Armed) return;
    state->Armed = false;
    AWindow->CallAfter([state, path] {
      state->Walked = state->Watch.Walk(path, 0);
      state->Done = true;
    });
  };
  AWindow->Bind(wxEVT_MENU_OPEN, onOpen);
  const bool clicked = VxRightClickOn(AWindow, APoint);
  VxWaitFor([&] { return !state->Armed; }, 30000);
  VxWaitFor([&] { return state->Done; }, 30000);
  AWindow->Unbind(wxEVT_MENU_OPEN, onOpen);
  if (clicked && state->Armed) ADD_FAILURE() << "menu: the right click opened no popup menu";
  if (!state->Armed && !state->Done) ADD_FAILURE() << "menu: the keys were not sent inside the popup menu";
  return clicked && state->Walked;
}
