#include "DropDownCount.h"

#include <algorithm>
#include <map>
#include <set>

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/weakref.h>

#include "VxServices.h"

namespace {

// The toolkit's C functions, looked up in the running program. Types are
// opaque pointers: only pointers and integers cross this boundary.
using P = void*;
struct TGtk {
  P (*GetPopupAccessible)(P) = nullptr;   // gtk_combo_box_get_popup_accessible
  P (*AccessibleGetWidget)(P) = nullptr;  // gtk_accessible_get_widget
  P (*GetToplevel)(P) = nullptr;          // gtk_widget_get_toplevel
  P (*GetWindow)(P) = nullptr;            // gtk_widget_get_window
  int (*AllocatedHeight)(P) = nullptr;    // gtk_widget_get_allocated_height
  int (*AllocatedWidth)(P) = nullptr;     // gtk_widget_get_allocated_width
  void (*PreferredHeight)(P, int*, int*) = nullptr;  // gtk_widget_get_preferred_height
  P (*GetChildren)(P) = nullptr;          // gtk_container_get_children (a GList)
  void (*ListFree)(P) = nullptr;          // g_list_free
  P (*ContainerType)() = nullptr;         // gtk_container_get_type
  int (*InstanceIsA)(P, P) = nullptr;     // g_type_check_instance_is_a
  unsigned long (*Connect)(P, const char*, P, P, P, int) = nullptr;  // g_signal_connect_data
  void (*ObjectGet)(P, const char*, ...) = nullptr;                  // g_object_get
  void (*MoveResize)(P, int, int, int, int) = nullptr;               // gdk_window_move_resize
  void (*SelectItem)(P, P) = nullptr;                                // gtk_menu_shell_select_item
  P (*SelectedItem)(P) = nullptr;                                    // gtk_menu_shell_get_selected_item
  int (*EventKeyval)(P, unsigned*) = nullptr;                        // gdk_event_get_keyval
  P (*MenuShellType)() = nullptr;                                    // gtk_menu_shell_get_type
  bool Ok = false;
};

template <class F>
void Load(F& AFn, const char* AName) {
  AFn = ToolkitFunction<F>(AName);
}

const TGtk& Gtk() {
  static const TGtk g = [] {
    TGtk t;
    Load(t.GetPopupAccessible, "gtk_combo_box_get_popup_accessible");
    Load(t.AccessibleGetWidget, "gtk_accessible_get_widget");
    Load(t.GetToplevel, "gtk_widget_get_toplevel");
    Load(t.GetWindow, "gtk_widget_get_window");
    Load(t.AllocatedHeight, "gtk_widget_get_allocated_height");
    Load(t.AllocatedWidth, "gtk_widget_get_allocated_width");
    Load(t.PreferredHeight, "gtk_widget_get_preferred_height");
    Load(t.GetChildren, "gtk_container_get_children");
    Load(t.ListFree, "g_list_free");
    Load(t.ContainerType, "gtk_container_get_type");
    Load(t.InstanceIsA, "g_type_check_instance_is_a");
    Load(t.Connect, "g_signal_connect_data");
    Load(t.ObjectGet, "g_object_get");
    Load(t.MoveResize, "gdk_window_move_resize");
    Load(t.SelectItem, "gtk_menu_shell_select_item");
    Load(t.SelectedItem, "gtk_menu_shell_get_selected_item");
    Load(t.EventKeyval, "gdk_event_get_keyval");
    Load(t.MenuShellType, "gtk_menu_shell_get_type");
    t.Ok = t.GetPopupAccessible && t.AccessibleGetWidget && t.GetToplevel && t.GetWindow && t.AllocatedHeight &&
           t.AllocatedWidth && t.PreferredHeight && t.GetChildren && t.ListFree && t.ContainerType &&
           t.InstanceIsA && t.Connect && t.ObjectGet && t.MoveResize && t.SelectItem && t.MenuShellType &&
           t.SelectedItem && t.EventKeyval;
    return t;
  }();
  return g;
}

struct TListNode {  // the layout of a GList node
  P Data;
  TListNode* Next;
  TListNode* Prev;
};

std::map<const wxComboBox*, int>& Counts() {
  static std::map<const wxComboBox*, int> m;
  return m;
}

// The popped-up list widget of a combo box (the menu), nullptr when none.
P PopupWidget(wxComboBox* ABox) {
  const TGtk& g = Gtk();
  if (!g.Ok || !ABox || !ABox->GetHandle()) return nullptr;
  int shown = 0;
  g.ObjectGet(ABox->GetHandle(), "popup-shown", &shown, nullptr);
  if (!shown) return nullptr;
  P acc = g.GetPopupAccessible(ABox->GetHandle());
  return acc ? g.AccessibleGetWidget(acc) : nullptr;
}

// Row height and row count of the list (0 when it is no container of rows).
void RowsOf(P AMenu, int& ARowHeight, int& ARows) {
  const TGtk& g = Gtk();
  ARowHeight = 0;
  ARows = 0;
  if (!g.InstanceIsA(AMenu, g.ContainerType())) return;
  auto* list = static_cast<TListNode*>(g.GetChildren(AMenu));
  for (TListNode* n = list; n; n = n->Next) {
    ++ARows;
    if (ARowHeight == 0 && n->Data) ARowHeight = g.AllocatedHeight(n->Data);
  }
  g.ListFree(list);
}

// Marks the selected row of ABox's popped-up list, as the keys go on from it.
void MarkSelectedRow(wxComboBox* ABox) {
  const TGtk& g = Gtk();
  P menu = PopupWidget(ABox);
  const int selected = ABox->GetSelection();
  if (!menu || selected < 0 || !g.InstanceIsA(menu, g.MenuShellType())) return;
  auto* list = static_cast<TListNode*>(g.GetChildren(menu));
  int i = 0;
  for (TListNode* n = list; n; n = n->Next, ++i)
    if (i == selected && n->Data) g.SelectItem(menu, n->Data);
  g.ListFree(list);
}

void Shorten(wxComboBox* ABox) {
  const auto it = Counts().find(ABox);
  if (it == Counts().end() || it->second < 1) return;
  const TGtk& g = Gtk();
  P menu = PopupWidget(ABox);
  if (!menu) return;
  int rowH = 0, rows = 0;
  RowsOf(menu, rowH, rows);
  if (rowH <= 0 || rows <= it->second) return;
  int minH = 0, natH = 0;
  g.PreferredHeight(menu, &minH, &natH);
  const int frame = std::max(natH - rows * rowH, 0);  // the list's own padding and border
  const int h = it->second * rowH + frame;
  P top = g.GetToplevel(menu);
  P win = top ? g.GetWindow(top) : nullptr;
  if (!win || g.AllocatedHeight(top) <= h) return;
  // Under the box, or above it where the screen ends.
  const wxRect box = ABox->GetScreenRect();
  int d = wxDisplay::GetFromWindow(ABox);
  const wxRect screen = wxDisplay(d == wxNOT_FOUND ? 0u : static_cast<unsigned>(d)).GetGeometry();
  int y = box.GetBottom() + 1;
  if (y + h > screen.GetBottom() + 1) y = std::max(box.GetTop() - h, screen.GetTop());
  g.MoveResize(win, box.GetLeft(), y, std::max(g.AllocatedWidth(top), box.GetWidth()), h);
}

void MarkSelectedRowSoon(wxComboBox* ABox) {
  wxWeakRef<wxComboBox> alive(ABox);
  ABox->CallAfter([alive] {
    if (alive) MarkSelectedRow(alive.get());
  });
}

// Lists whose key presses are watched.
std::set<const wxComboBox*>& KeyWatched() {
  static std::set<const wxComboBox*> m;
  return m;
}

int MenuKey(P, P AEvent, P AData) {
  // An arrow key in a list with no row marked (the pointer took the mark
  // off, or the list was moved from under it) goes on from the box's
  // selected row, not from the first row.
  const TGtk& g = Gtk();
  auto* box = static_cast<wxComboBox*>(AData);
  P menu = PopupWidget(box);
  unsigned key = 0;
  if (!menu || !g.EventKeyval(AEvent, &key) || g.SelectedItem(menu)) return 0;
  constexpr unsigned kUp = 0xff52, kDown = 0xff54, kKpUp = 0xff97, kKpDown = 0xff99;  // GDK_KEY_*
  if (key == kUp || key == kDown || key == kKpUp || key == kKpDown) MarkSelectedRow(box);
  return 0;
}

void DropDownShownChanged(P, P, P AData) {
  // The popup's size is known only after it is shown: cut it then.
  auto* box = static_cast<wxComboBox*>(AData);
  P menu = PopupWidget(box);
  if (!Counts().count(box) || !menu) return;
  // The combo box takes the list's key presses first and stops them there:
  // the keys are seen as the list's events, before that.
  if (KeyWatched().insert(box).second)
    Gtk().Connect(menu, "event", reinterpret_cast<P>(&MenuKey), box, nullptr, 0);
  Shorten(box);
  // A list without a text field pops up with its selected row under the
  // pointer, which marks that row; moved from under the pointer (by the cut
  // above, or by the scroll arrows of a list at the top of the screen) the
  // row is no longer marked and Down would start from the first row. It is
  // marked once the list stands, so that it shows where the keys go on
  // from; MenuKey sees to the keys where the toolkit took the mark off
  // again.
  MarkSelectedRowSoon(box);
}

}  // namespace

void ApplyDropDownCount(wxComboBox* ABox, int ACount) {
  if (!ABox) return;
  const bool known = Counts().count(ABox) != 0;
  Counts()[ABox] = ACount;
  if (known) return;
  ABox->Bind(wxEVT_DESTROY, [ABox](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == ABox) {
      Counts().erase(ABox);
      KeyWatched().erase(ABox);
    }
    e.Skip();
  });
  const TGtk& g = Gtk();
  if (g.Ok && ABox->GetHandle())
    g.Connect(ABox->GetHandle(), "notify::popup-shown", reinterpret_cast<P>(&DropDownShownChanged), ABox, nullptr,
              1 /* G_CONNECT_AFTER */);
}

int AppliedDropDownCount(const wxComboBox* ABox) {
  const auto it = Counts().find(ABox);
  return it == Counts().end() ? 0 : it->second;
}

int DropDownListHeight(wxComboBox* ABox) {
  P menu = PopupWidget(ABox);
  if (!menu) return 0;
  P top = Gtk().GetToplevel(menu);
  return top ? Gtk().AllocatedHeight(top) : 0;
}

int DropDownRowHeight(wxComboBox* ABox) {
  P menu = PopupWidget(ABox);
  if (!menu) return 0;
  int rowH = 0, rows = 0;
  RowsOf(menu, rowH, rows);
  return rowH;
}
