#include "VxMenus.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "VxApplication.h"
#include "VxBiDi.h"
#include "VxServices.h"
#include "VxWxString.h"

namespace {
std::unordered_map<int, TMenuItem*>& Commands() {
  static std::unordered_map<int, TMenuItem*> m;
  return m;
}
}  // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  if (FCommandId) {
    Commands().erase(FCommandId);
    wxWindow::UnreserveControlId(FCommandId);
  }
  for (TMenuItem* i : FItems) i->FParent = nullptr;
  if (FParent) FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FItems[static_cast<size_t>(AIndex)];
}

void TMenuItem::Add(TMenuItem* AItem) { Insert(Count(), AItem); }

void TMenuItem::Insert(int AIndex, TMenuItem* AItem) {
  if (!AItem || AItem == this) return;
  for (TMenuItem* p = this; p; p = p->FParent)
    if (p == AItem) return;  // no cycles
  if (AItem->FParent) AItem->FParent->Remove(AItem);
  AIndex = std::clamp(AIndex, 0, Count());
  FItems.insert(FItems.begin() + AIndex, AItem);
  AItem->FParent = this;
}

void TMenuItem::Remove(TMenuItem* AItem) {
  auto it = std::find(FItems.begin(), FItems.end(), AItem);
  if (it == FItems.end()) return;
  FItems.erase(it);
  AItem->FParent = nullptr;
}

void TMenuItem::Click() {
  if (!Enabled) return;
  GuardedCall([this] { FireEvent(OnClick, this); });
}

wxMenu* TMenuItem::BuildWxMenu() {
  auto* menu = new wxMenu;
  for (TMenuItem* item : FItems) {
    if (!item->Visible) continue;
    if (item->IsSeparator()) {
      menu->AppendSeparator();
      continue;
    }
    if (!item->FCommandId) {
      item->FCommandId = wxWindow::NewControlId();
      Commands()[item->FCommandId] = item;
    }
    wxString label = StrToWx(item->Caption);
    if (!item->ShortCut.empty()) label += "\t" + StrToWx(item->ShortCut);
    wxMenuItem* mi;
    if (item->Count() > 0) {
      mi = menu->AppendSubMenu(item->BuildWxMenu(), label);
      mi->SetId(item->FCommandId);
    } else {
      mi = menu->Append(item->FCommandId, label, wxEmptyString, item->Checked ? wxITEM_CHECK : wxITEM_NORMAL);
      if (item->Checked) mi->Check(true);
    }
    mi->Enable(item->Enabled);
  }
  return menu;
}

TMenuItem* FindMenuItemByCommand(int ACommandId) {
  auto it = Commands().find(ACommandId);
  return it == Commands().end() ? nullptr : it->second;
}

namespace {
void BindCommands(wxWindow* AWindow) {
  static std::unordered_map<wxWindow*, bool> bound;
  if (bound[AWindow]) return;
  bound[AWindow] = true;
  AWindow->Bind(wxEVT_MENU, [](wxCommandEvent& e) {
    if (TMenuItem* item = FindMenuItemByCommand(e.GetId()))
      item->Click();
    else
      e.Skip();
  });
  AWindow->Bind(wxEVT_DESTROY, [AWindow](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == AWindow) bound.erase(AWindow);
    e.Skip();
  });
}
}  // namespace

bool ParseShortCut(const std::string& AShortCut, int& AKeyCode, int& AModifiers) {
  wxAcceleratorEntry entry;
  if (AShortCut.empty() || !entry.FromString(StrToWx(AShortCut)) || entry.GetKeyCode() == 0) return false;
  AKeyCode = entry.GetKeyCode();
  if (AKeyCode >= 'a' && AKeyCode <= 'z') AKeyCode += 'A' - 'a';
  AModifiers = 0;
  if (entry.GetFlags() & wxACCEL_CTRL) AModifiers |= wxMOD_CONTROL;
  if (entry.GetFlags() & wxACCEL_ALT) AModifiers |= wxMOD_ALT;
  if (entry.GetFlags() & wxACCEL_SHIFT) AModifiers |= wxMOD_SHIFT;
  return true;
}

namespace {

// The main menu of each frame whose key presses are matched against it.
std::unordered_map<wxFrame*, TMainMenu*>& MenuOfFrame() {
  static std::unordered_map<wxFrame*, TMainMenu*> m;
  return m;
}
// The frames whose key presses are bound (once each).
std::unordered_map<wxFrame*, bool>& ShortCutFrames() {
  static std::unordered_map<wxFrame*, bool> m;
  return m;
}
// The menus of each frame that are open on the screen now.
std::unordered_map<wxFrame*, std::set<wxMenu*>>& OpenMenusOfFrame() {
  static std::unordered_map<wxFrame*, std::set<wxMenu*>> m;
  return m;
}

TMenuItem* FindShortCutIn(const TMenuItem* AMenu, int AKeyCode, int AModifiers) {
  for (int i = 0; i < AMenu->Count(); ++i) {
    TMenuItem* item = AMenu->Items(i);
    if (!item->Visible || !item->Enabled || item->IsSeparator()) continue;
    if (item->Count() > 0) {
      if (TMenuItem* found = FindShortCutIn(item, AKeyCode, AModifiers)) return found;
      continue;
    }
    int key = 0, modifiers = 0;
    if (ParseShortCut(item->ShortCut, key, modifiers) && key == AKeyCode && modifiers == AModifiers) return item;
  }
  return nullptr;
}

// The key press reaches the frame's hook before the focused control: a key
// that is a menu shortcut runs the item and goes no further. While one of
// the frame's menus is open, the keys are the menu's (under a window manager
// they pass this hook first): Escape closes the menu and no shortcut runs,
// so Escape never reaches the window's Close item then.
void BindShortCuts(wxFrame* AFrame) {
  if (ShortCutFrames()[AFrame]) return;
  ShortCutFrames()[AFrame] = true;
  AFrame->Bind(wxEVT_MENU_OPEN, [AFrame](wxMenuEvent& e) {
    if (e.GetMenu()) OpenMenusOfFrame()[AFrame].insert(e.GetMenu());
    e.Skip();
  });
  AFrame->Bind(wxEVT_MENU_CLOSE, [AFrame](wxMenuEvent& e) {
    auto open = OpenMenusOfFrame().find(AFrame);
    if (open != OpenMenusOfFrame().end()) {
      if (e.GetMenu())
        open->second.erase(e.GetMenu());
      else
        open->second.clear();
    }
    e.Skip();
  });
  AFrame->Bind(wxEVT_CHAR_HOOK, [AFrame](wxKeyEvent& e) {
    auto open = OpenMenusOfFrame().find(AFrame);
    if (open != OpenMenusOfFrame().end() && !open->second.empty()) {
      e.Skip();
      return;
    }
    auto it = MenuOfFrame().find(AFrame);
    int key = e.GetKeyCode();
    if (key == WXK_NUMPAD_DELETE) key = WXK_DELETE;
    if (key >= 'a' && key <= 'z') key += 'A' - 'a';
    const int modifiers = e.GetModifiers() & (wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT);
    TMenuItem* item = it == MenuOfFrame().end() ? nullptr : it->second->FindShortCutItem(key, modifiers);
    if (!item) {
      e.Skip();
      return;
    }
    item->Click();
  });
  AFrame->Bind(wxEVT_DESTROY, [AFrame](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == AFrame) {
      MenuOfFrame().erase(AFrame);
      ShortCutFrames().erase(AFrame);
      OpenMenusOfFrame().erase(AFrame);
    }
    e.Skip();
  });
}

}  // namespace

TMainMenu::~TMainMenu() {
  // A bar of the menu that no frame shows any more (the host replaced it).
  if (FBar && !FBar->GetFrame()) delete FBar.get();
  for (auto it = MenuOfFrame().begin(); it != MenuOfFrame().end();)
    it = it->second == this ? MenuOfFrame().erase(it) : std::next(it);
}

TMenuItem* TMainMenu::FindShortCutItem(int AKeyCode, int AModifiers) const {
  return FindShortCutIn(this, AKeyCode, AModifiers);
}

void TMainMenu::Apply(wxFrame* AFrame) {
  FFrame = AFrame;
  if (AFrame) {
    MenuOfFrame()[AFrame] = this;
    BindShortCuts(AFrame);
  }
  Rebuild();
}

void TMainMenu::Rebuild() {
  if (!FFrame) return;
  auto* bar = new wxMenuBar;
  for (int i = 0; i < Count(); ++i) {
    TMenuItem* top = Items(i);
    if (!top->Visible || top->IsSeparator()) continue;
    bar->Append(top->BuildWxMenu(), StrToWx(top->Caption));
  }
  FFrame->SetMenuBar(bar);  // detaches the bar shown so far
  // The menus read as the window: a window that reads right to left shows
  // its menu bar mirrored, and its menus and their submenus read right to
  // left too (rows at the right edge, submenus opening to the left); a
  // language switch builds the bar anew.
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) SetMenuBiDiMode(bar->GetMenu(i), ::BiDiMode(FFrame.get()));
  // Only the menu's own bar goes (no frame shows it now, whether it was
  // shown until now or the host had replaced it); a bar the host put on the
  // frame is handed back to it (it may hold it still).
  if (FBar && !FBar->GetFrame()) delete FBar.get();
  FBar = bar;
  // The old bar's menus are gone, open or not.
  OpenMenusOfFrame().erase(FFrame);
  BindCommands(FFrame);
}

void PopupMenuAt(wxWindow* AWindow, TMenuItem* AMenu) {
  if (!AWindow || !AMenu) return;
  // One input event opens one menu. A menu opened by a right button's press
  // runs while the toolkit is still handing that press on; once the menu
  // closed, the press went on to the window under the rows of a list, which
  // asked for its menu again: a menu closed with Escape came straight back.
  // (The time is 0 when no input event is being handled.)
  static unsigned lastEventTime = 0;
  static const auto currentEventTime = ToolkitFunction<unsigned (*)()>("gtk_get_current_event_time");
  const unsigned eventTime = currentEventTime ? currentEventTime() : 0;
  if (eventTime != 0 && eventTime == lastEventTime) return;
  lastEventTime = eventTime;
  wxMenu* m = AMenu->BuildWxMenu();
  // A menu without a mode of its own reads as the window it opens over: a
  // window's menu opened left to right in a right-to-left window.
  SetMenuBiDiMode(m, AMenu->BiDiMode != bdLeftToRight ? AMenu->BiDiMode : BiDiMode(AWindow));
  const int id = AWindow->GetPopupMenuSelectionFromUser(*m);
  delete m;
  if (id != wxID_NONE)
    if (TMenuItem* item = FindMenuItemByCommand(id)) item->Click();
}

namespace {
// (Never destroyed: a menu freed while the program ends still finds it.)
std::unordered_map<const wxWindow*, TMenuItem*>& Popups() {
  static auto* m = new std::unordered_map<const wxWindow*, TMenuItem*>;
  return *m;
}

// Lives on a menu that windows show as their popup menu (owned by the
// menu): when the menu is freed, those windows forget it. They used to
// keep it, and a right click on such a window then used freed memory.
class TPopupMenuGuard : public TComponent {
 public:
  explicit TPopupMenuGuard(TMenuItem* AMenu) : TComponent(AMenu), FMenu(AMenu) {}
  ~TPopupMenuGuard() override {
    for (auto& entry : Popups())
      if (entry.second == FMenu) entry.second = nullptr;
  }

 private:
  TMenuItem* FMenu;
};
}  // namespace

void SetPopupMenu(wxWindow* AWindow, TMenuItem* AMenu) {
  if (!AWindow) return;
  // The window keeps its entry (nullptr when removed) so that it is bound once.
  const bool known = Popups().count(AWindow) != 0;
  Popups()[AWindow] = AMenu;
  if (AMenu) {
    bool guarded = false;
    for (int i = 0; i < AMenu->ComponentCount() && !guarded; ++i)
      guarded = dynamic_cast<TPopupMenuGuard*>(AMenu->Components(i)) != nullptr;
    if (!guarded) new TPopupMenuGuard(AMenu);
  }
  if (known) return;
  AWindow->Bind(wxEVT_CONTEXT_MENU, [AWindow](wxContextMenuEvent& e) {
    auto it = Popups().find(AWindow);
    if (it == Popups().end() || !it->second) {
      e.Skip();
      return;
    }
    PopupMenuAt(AWindow, it->second);
  });
  AWindow->Bind(wxEVT_DESTROY, [AWindow](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == AWindow) Popups().erase(AWindow);
    e.Skip();
  });
}

TMenuItem* GetPopupMenu(const wxWindow* AWindow) {
  auto it = Popups().find(AWindow);
  return it == Popups().end() ? nullptr : it->second;
}
