// Menus as components: items with Caption ("-" for a separator), Visible,
// Enabled, Checked, ShortCut, Tag, Name and OnClick, nested to any depth.
// wx menus cannot hide an item, so the wx menu is built from the visible
// items; Rebuild refreshes a main menu after items changed.
#pragma once
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/weakref.h>

#include "VxComponent.h"
#include "VxLayout.h"

class wxMenu;
class wxFrame;
class wxWindow;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner = nullptr);
  ~TMenuItem() override;

  std::string Caption;
  std::string ShortCut;  // e.g. "Ctrl+N", "Ctrl+Shift+C", "Esc"
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  // The reading direction of the menu shown from this item's children (its
  // submenus read the same way); set on the menu's root before it opens.
  // Left to right, a popup menu reads as the window it opens over, and the
  // menus of a window's menu bar read as the window.
  TBiDiMode BiDiMode = bdLeftToRight;
  TNotifyEvent OnClick;

  bool IsSeparator() const { return Caption == "-"; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int AIndex) const;
  TMenuItem* Parent() const { return FParent; }
  // Adds a child item (which keeps its owner); an item has one parent.
  void Add(TMenuItem* AItem);
  void Insert(int AIndex, TMenuItem* AItem);
  // Takes a child out without freeing it.
  void Remove(TMenuItem* AItem);
  // Runs OnClick as a click on the item would (guarded).
  void Click();

  // A fresh wx menu of the visible children; its commands reach the items'
  // OnClick when the menu is shown through PopupMenuAt or a TMainMenu.
  wxMenu* BuildWxMenu();

 private:
  friend class TMainMenu;
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;
  int FCommandId = 0;
};

// The items of a window's menu bar: each child item is a top-level menu.
//
// The shortcuts of the items reach the menu before the control that has the
// focus sees the key: a text box would otherwise take keys such as
// Ctrl+Delete (delete the next word) or Escape for itself, so that the menu
// command never ran and the text under the caret was edited instead.
class TMainMenu : public TMenuItem {
 public:
  explicit TMainMenu(TComponent* AOwner = nullptr) : TMenuItem(AOwner) {}
  ~TMainMenu() override;
  // Builds the menu bar of AFrame from the items (again after changes).
  void Apply(wxFrame* AFrame);
  void Rebuild();
  // The visible, enabled item (in a visible, enabled menu) whose ShortCut is
  // the key AKeyCode (a wx key code; letters in upper case) with the
  // modifier keys AModifiers (wxMOD_CONTROL, wxMOD_ALT, wxMOD_SHIFT);
  // nullptr when there is none.
  TMenuItem* FindShortCutItem(int AKeyCode, int AModifiers) const;

 private:
  // The frame the menu was applied to; it may go before the menu (it owns
  // the menu only when the menu's owner is the frame), and the reference
  // then reads nullptr (with the bare pointer Rebuild read the freed frame).
  wxWeakRef<wxFrame> FFrame;
  // The bar the menu built last. The frame frees it; once the host put a bar
  // of its own on the frame, the menu's bar is no longer the frame's and the
  // menu frees it, and the host's bar stays the host's.
  wxWeakRef<wxMenuBar> FBar;
};

// Shows a popup menu of AMenu's children at the mouse position (modal),
// reading in AMenu's BiDiMode (in AWindow's reading direction while that
// is left to right), and runs the chosen item's OnClick.
void PopupMenuAt(wxWindow* AWindow, TMenuItem* AMenu);
// Shows AMenu's items as the context menu of AWindow (right click or the
// menu key); nullptr removes it. The menu must outlive the window or be
// removed first.
void SetPopupMenu(wxWindow* AWindow, TMenuItem* AMenu);
TMenuItem* GetPopupMenu(const wxWindow* AWindow);
// Parses a shortcut text ("Ctrl+N", "Ctrl+Shift+C", "Esc", "Ctrl+Delete",
// "F1") into a wx key code and wxMOD_* modifiers; false when it names no key.
bool ParseShortCut(const std::string& AShortCut, int& AKeyCode, int& AModifiers);
// The item behind a menu command id of a built wx menu, nullptr when none.
TMenuItem* FindMenuItemByCommand(int ACommandId);
