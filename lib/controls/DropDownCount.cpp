#include "DropDownCount.h"

#include <algorithm>
#include <map>
#include <set>

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/weakref.h>

#include "VxDropDownList.h"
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
  void (*ObjectSet)(P, const char*, ...) = nullptr;                  // g_object_set
  void (*MoveResize)(P, int, int, int, int) = nullptr;               // gdk_window_move_resize
  void (*SelectItem)(P, P) = nullptr;                                // gtk_menu_shell_select_item
  P (*SelectedItem)(P) = nullptr;                                    // gtk_menu_shell_get_selected_item
  int (*EventKeyval)(P, unsigned*) = nullptr;                        // gdk_event_get_keyval
  P (*MenuShellType)() = nullptr;                                    // gtk_menu_shell_get_type
  void (*GetAllocation)(P, int*) = nullptr;                          // gtk_widget_get_allocation
  P (*WindowChildren)(P) = nullptr;                                  // gdk_window_peek_children (a GList)
  void (*WindowGeometry)(P, int*, int*, int*, int*) = nullptr;       // gdk_window_get_geometry
  void (*WindowPosition)(P, int*, int*) = nullptr;                   // gdk_window_get_position
  void (*EmitByName)(P, const char*, ...) = nullptr;                 // g_signal_emit_by_name
  // A box whose list is a scrolled list shows its rows in a tree view.
  P (*TreeViewType)() = nullptr;                                     // gtk_tree_view_get_type
  P (*TreeModel)(P) = nullptr;                                       // gtk_tree_view_get_model
  int (*ModelRows)(P, P) = nullptr;                                  // gtk_tree_model_iter_n_children
  void (*VisibleRect)(P, int*) = nullptr;                            // gtk_tree_view_get_visible_rect
  void (*BackgroundArea)(P, P, P, int*) = nullptr;                   // gtk_tree_view_get_background_area
  P (*FirstPath)() = nullptr;                                        // gtk_tree_path_new_first
  void (*FreePath)(P) = nullptr;                                     // gtk_tree_path_free
  void (*ScrollToPoint)(P, int, int) = nullptr;                      // gtk_tree_view_scroll_to_point
  bool TreeOk = false;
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
    Load(t.ObjectSet, "g_object_set");
    Load(t.MoveResize, "gdk_window_move_resize");
    Load(t.SelectItem, "gtk_menu_shell_select_item");
    Load(t.SelectedItem, "gtk_menu_shell_get_selected_item");
    Load(t.EventKeyval, "gdk_event_get_keyval");
    Load(t.MenuShellType, "gtk_menu_shell_get_type");
    Load(t.GetAllocation, "gtk_widget_get_allocation");
    Load(t.WindowChildren, "gdk_window_peek_children");
    Load(t.WindowGeometry, "gdk_window_get_geometry");
    Load(t.WindowPosition, "gdk_window_get_position");
    Load(t.EmitByName, "g_signal_emit_by_name");
    Load(t.TreeViewType, "gtk_tree_view_get_type");
    Load(t.TreeModel, "gtk_tree_view_get_model");
    Load(t.ModelRows, "gtk_tree_model_iter_n_children");
    Load(t.VisibleRect, "gtk_tree_view_get_visible_rect");
    Load(t.BackgroundArea, "gtk_tree_view_get_background_area");
    Load(t.FirstPath, "gtk_tree_path_new_first");
    Load(t.FreePath, "gtk_tree_path_free");
    Load(t.ScrollToPoint, "gtk_tree_view_scroll_to_point");
    t.TreeOk = t.TreeViewType && t.TreeModel && t.ModelRows && t.VisibleRect && t.BackgroundArea && t.FirstPath &&
               t.FreePath && t.ScrollToPoint;
    t.Ok = t.GetPopupAccessible && t.AccessibleGetWidget && t.GetToplevel && t.GetWindow && t.AllocatedHeight &&
           t.AllocatedWidth && t.PreferredHeight && t.GetChildren && t.ListFree && t.ContainerType &&
           t.InstanceIsA && t.Connect && t.ObjectGet && t.ObjectSet && t.MoveResize && t.SelectItem && t.MenuShellType &&
           t.SelectedItem && t.EventKeyval && t.GetAllocation && t.WindowChildren && t.WindowGeometry &&
           t.WindowPosition && t.EmitByName;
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

// Whether the list is a scrolled list (a tree view), not a menu.
bool IsTree(P AList) {
  const TGtk& g = Gtk();
  return g.TreeOk && AList && g.InstanceIsA(AList, g.TreeViewType());
}

// Row height and row count of the list (0 when it is no container of rows).
void RowsOf(P AMenu, int& ARowHeight, int& ARows) {
  const TGtk& g = Gtk();
  ARowHeight = 0;
  ARows = 0;
  if (IsTree(AMenu)) {
    // The rows of a scrolled list are drawn, not made: all as high as the
    // first.
    P model = g.TreeModel(AMenu);
    ARows = model ? g.ModelRows(model, nullptr) : 0;
    if (ARows > 0) {
      P first = g.FirstPath();
      int area[4] = {0, 0, 0, 0};  // GdkRectangle: x, y, width, height
      g.BackgroundArea(AMenu, first, nullptr, area);
      g.FreePath(first);
      ARowHeight = area[3];
    }
    return;
  }
  if (!g.InstanceIsA(AMenu, g.ContainerType())) return;
  auto* list = static_cast<TListNode*>(g.GetChildren(AMenu));
  for (TListNode* n = list; n; n = n->Next) {
    ++ARows;
    if (ARowHeight == 0 && n->Data) ARowHeight = g.AllocatedHeight(n->Data);
  }
  g.ListFree(list);
}

// The part of the rows that the list shows, in the rows' own coordinates:
// the rows lie on a window that scrolls inside a view window, which leaves
// room for the scroll arrows of a list cut shorter than its rows. False when
// the list's windows are not there (yet).
bool ShownPart(P AMenu, int& ATop, int& ABottom) {
  const TGtk& g = Gtk();
  if (IsTree(AMenu)) {
    int r[4] = {0, 0, 0, 0};  // GdkRectangle, in the rows' coordinates
    g.VisibleRect(AMenu, r);
    ATop = r[1];
    ABottom = r[1] + r[3];
    return r[3] > 0;
  }
  P win = g.GetWindow(AMenu);
  auto* views = win ? static_cast<TListNode*>(g.WindowChildren(win)) : nullptr;
  if (!views || !views->Data) return false;
  auto* bins = static_cast<TListNode*>(g.WindowChildren(views->Data));
  if (!bins || !bins->Data) return false;
  int vx = 0, vy = 0, vw = 0, vh = 0, bx = 0, by = 0;
  g.WindowGeometry(views->Data, &vx, &vy, &vw, &vh);
  g.WindowPosition(bins->Data, &bx, &by);
  ATop = -by;
  ABottom = -by + vh;
  return vh > 0;
}

// The number of rows the list shows whole (-1 when it cannot be told).
int WholeRowsOf(P AMenu) {
  const TGtk& g = Gtk();
  int top = 0, bottom = 0;
  if (!g.InstanceIsA(AMenu, g.ContainerType()) || !ShownPart(AMenu, top, bottom)) return -1;
  if (IsTree(AMenu)) {
    int rowH = 0, rows = 0;
    RowsOf(AMenu, rowH, rows);
    if (rowH <= 0) return -1;
    const int first = (top + rowH - 1) / rowH;
    const int last = std::min(bottom / rowH, rows);
    return std::max(last - first, 0);
  }
  int whole = 0;
  auto* list = static_cast<TListNode*>(g.GetChildren(AMenu));
  for (TListNode* n = list; n; n = n->Next) {
    int a[4] = {0, 0, 0, 0};  // GtkAllocation: x, y, width, height
    if (!n->Data) continue;
    g.GetAllocation(n->Data, a);
    if (a[3] > 1 && a[1] >= top && a[1] + a[3] <= bottom) ++whole;
  }
  g.ListFree(list);
  return whole;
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

// Lists whose allocations are watched.
std::set<const wxComboBox*>& AllocationWatched() {
  static std::set<const wxComboBox*> m;
  return m;
}

// Once the fitted list stands: a list the toolkit scrolled by part of a
// row is scrolled to its first row, from where it scrolls by whole rows;
// and the selected row is marked where no row is, so that it shows where
// the keys go on from (a row the user marked meanwhile keeps its mark).
void SettleList(wxComboBox* ABox) {
  const TGtk& g = Gtk();
  P menu = PopupWidget(ABox);
  if (IsTree(menu)) {
    // A scrolled list opens at its selected row, perhaps scrolled by part
    // of a row: it is scrolled to whole rows, the selected one still shown.
    const int count = AppliedDropDownCount(ABox);
    int rowH = 0, rows = 0, top = 0, bottom = 0;
    RowsOf(menu, rowH, rows);
    if (count < 1 || rowH <= 0 || rows <= count || !ShownPart(menu, top, bottom) || top % rowH == 0) return;
    int first = top / rowH;
    const int selected = ABox->GetSelection();
    if (selected >= first + count) first = selected - count + 1;
    g.ScrollToPoint(menu, -1, first * rowH);
    return;
  }
  if (!menu || !g.InstanceIsA(menu, g.MenuShellType())) return;
  const int count = AppliedDropDownCount(ABox);
  int rowH = 0, rows = 0;
  RowsOf(menu, rowH, rows);
  const int expected = count > 0 ? std::min(count, rows) : rows;
  if (count > 0 && WholeRowsOf(menu) != expected) {
    constexpr int kScrollStart = 14;  // GTK_SCROLL_START
    g.EmitByName(menu, "move-scroll", kScrollStart);
    MarkSelectedRow(ABox);
    return;
  }
  if (!g.SelectedItem(menu)) MarkSelectedRow(ABox);
}

// Fits the popped-up list to its count of rows: the list's window is made as
// tall as the count of rows whole needs, beside the list's frame and, when
// the list has more rows than its count, its two scroll arrows; it stands
// right under the box, or above it where the screen ends. True when the
// list already had that place and size.
//
// The arrows' height is known only once the toolkit has laid the cut list
// out, so the list is fitted again after each layout until the part it
// shows holds the count of rows exactly. (The list was cut to the rows'
// height and its frame, and the arrows then took two rows of it.)
bool FitList(wxComboBox* ABox) {
  const auto it = Counts().find(ABox);
  if (it == Counts().end() || it->second < 1) return true;
  const TGtk& g = Gtk();
  P menu = PopupWidget(ABox);
  if (!menu) return true;
  int rowH = 0, rows = 0;
  RowsOf(menu, rowH, rows);
  if (rowH <= 0 || rows == 0) return true;
  P top = g.GetToplevel(menu);
  P win = top ? g.GetWindow(top) : nullptr;
  if (!win) return true;
  const int topH = g.AllocatedHeight(top);
  int h = 0;
  int shownTop = 0, shownBottom = 0;
  const bool known = ShownPart(menu, shownTop, shownBottom);
  if (rows <= it->second) {
    // Every row, without arrows: the list's own height.
    int minH = 0, natH = 0;
    g.PreferredHeight(menu, &minH, &natH);
    h = natH;
  } else if (known) {
    // What the window holds beside the part it shows: frame and arrows.
    h = it->second * rowH + (topH - (shownBottom - shownTop));
  } else {
    int minH = 0, natH = 0;
    g.PreferredHeight(menu, &minH, &natH);
    h = it->second * rowH + std::max(natH - rows * rowH, 0);
  }
  // Under the box, or above it where the screen ends.
  const wxRect box = ABox->GetScreenRect();
  int d = wxDisplay::GetFromWindow(ABox);
  const wxRect screen = wxDisplay(d == wxNOT_FOUND ? 0u : static_cast<unsigned>(d)).GetGeometry();
  h = std::min(h, screen.height);
  int x0 = 0, y0 = 0;
  g.WindowPosition(win, &x0, &y0);
  // The toolkit puts the list under the box (above it where the screen
  // ends); it keeps that place when it still fits there.
  const bool under = y0 > box.GetTop();
  // At least as wide as the box (and a scrolled list as its widest row),
  // within the screen.
  const int w = std::max({g.AllocatedWidth(top), box.GetWidth(), std::min(ListWidth(ABox), screen.width)});
  if (h == topH && w == g.AllocatedWidth(top)) return true;
  const int x = std::max(screen.x, std::min(x0, screen.GetRight() + 1 - w));
  int y = under ? y0 : y0 + topH - h;
  if (y + h > screen.GetBottom() + 1 || y < screen.GetTop()) {
    y = box.GetBottom() + 1;
    if (y + h > screen.GetBottom() + 1) y = std::max(box.GetTop() - h, screen.GetTop());
  }
  g.MoveResize(win, x, y, w, h);
  return false;
}

// Lists that stand fitted since they popped up.
std::set<const wxComboBox*>& Settled() {
  static std::set<const wxComboBox*> m;
  return m;
}

void MenuAllocated(P, P, P AData) {
  // Fitted again once the toolkit has laid the list out at its new size;
  // when it first stands, the rows are scrolled to whole rows and the
  // selected one is marked (once: the keys move the mark from there).
  auto* box = static_cast<wxComboBox*>(AData);
  wxWeakRef<wxComboBox> alive(box);
  box->CallAfter([alive] {
    if (alive && PopupWidget(alive.get()) && FitList(alive.get()) && Settled().insert(alive.get()).second)
      SettleList(alive.get());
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
  // Only a menu is asked for its selected item: a scrolled list is no menu,
  // and the toolkit reported each key in one as a failed call.
  if (!menu || !g.InstanceIsA(menu, g.MenuShellType()) || !g.EventKeyval(AEvent, &key) || g.SelectedItem(menu))
    return 0;
  constexpr unsigned kUp = 0xff52, kDown = 0xff54, kKpUp = 0xff97, kKpDown = 0xff99;  // GDK_KEY_*
  if (key == kUp || key == kDown || key == kKpUp || key == kKpDown) MarkSelectedRow(box);
  return 0;
}

void DropDownShownChanged(P, P, P AData) {
  // The popup's size is known only after it is shown: cut it then.
  auto* box = static_cast<wxComboBox*>(AData);
  Settled().erase(box);
  P menu = PopupWidget(box);
  if (!Counts().count(box) || !menu) return;
  // The combo box takes the list's key presses first and stops them there:
  // the keys are seen as the list's events, before that.
  if (KeyWatched().insert(box).second)
    Gtk().Connect(menu, "event", reinterpret_cast<P>(&MenuKey), box, nullptr, 0);
  if (AllocationWatched().insert(box).second)
    Gtk().Connect(menu, "size-allocate", reinterpret_cast<P>(&MenuAllocated), box, nullptr, 1 /* after */);
  FitList(box);
  // A list without a text field pops up with its selected row under the
  // pointer, which marks that row; moved from under the pointer (by the fit
  // above, or by the scroll arrows of a list at the top of the screen) the
  // row is no longer marked and Down would start from the first row. It is
  // marked once the list stands, so that it shows where the keys go on
  // from; MenuKey sees to the keys where the toolkit took the mark off
  // again.
  MenuAllocated(nullptr, nullptr, box);
}

}  // namespace

void ApplyDropDownCount(wxComboBox* ABox, int ACount) {
  if (!ABox) return;
  const bool known = Counts().count(ABox) != 0;
  Counts()[ABox] = ACount;
  if (known) return;
  ABox->Bind(wxEVT_DESTROY, [ABox](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == ABox) {
      // The list's handlers hold the box as their data; the toolkit's box
      // and list may outlive it.
      DisconnectFromBox(ABox);
      Counts().erase(ABox);
      KeyWatched().erase(ABox);
      AllocationWatched().erase(ABox);
      Settled().erase(ABox);
    }
    e.Skip();
  });
  const TGtk& g = Gtk();
  // The list opens under the box (above it where the screen ends) and
  // scrolled to its first row, as a list of one column: the toolkit's own
  // way put the selected row over the box, slid the list at the screen's
  // edge and scrolled it by parts of rows, and moved it back there after it
  // was fitted.
  if (g.Ok && ABox->GetHandle() && !RowsShownAsList(ABox)) g.ObjectSet(ABox->GetHandle(), "wrap-width", 1, nullptr);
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

int DropDownWholeRows(wxComboBox* ABox) {
  P menu = PopupWidget(ABox);
  return menu ? WholeRowsOf(menu) : 0;
}
