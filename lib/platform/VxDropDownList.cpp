#include "VxDropDownList.h"

#include "VxServices.h"

#include <algorithm>
#include <map>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

// The toolkit's functions for the focus of the list's button, looked up when
// the program runs. Only pointers and integers cross.
using P = void*;
struct TListGtk {
  void (*Forall)(P, void (*)(P, P), P) = nullptr;                    // gtk_container_forall
  unsigned long (*ToggleButtonType)() = nullptr;                     // gtk_toggle_button_get_type
  unsigned long (*ContainerType)() = nullptr;                        // gtk_container_get_type
  int (*IsA)(P, unsigned long) = nullptr;                            // g_type_check_instance_is_a
  unsigned long (*Connect)(P, const char*, P, P, P, int) = nullptr;  // g_signal_connect_data
  P (*GetCells)(P) = nullptr;                                        // gtk_cell_layout_get_cells (a GList)
  unsigned long (*TextRendererType)() = nullptr;                     // gtk_cell_renderer_text_get_type
  void (*ObjectSet)(P, const char*, ...) = nullptr;                  // g_object_set
  void (*ListFree)(P) = nullptr;                                     // g_list_free
  P (*GetPopupAccessible)(P) = nullptr;                              // gtk_combo_box_get_popup_accessible
  P (*AccessibleGetWidget)(P) = nullptr;                             // gtk_accessible_get_widget
  P (*GetModel)(P) = nullptr;                                        // gtk_combo_box_get_model
  void (*ObjectGet)(P, const char*, ...) = nullptr;                  // g_object_get
  int (*EventType)(P) = nullptr;                                     // gdk_event_get_event_type
  int (*EventButton)(P, unsigned*) = nullptr;                        // gdk_event_get_button
  P (*GetArea)(P) = nullptr;                                         // gtk_cell_layout_get_area
  unsigned (*BlockMatched)(P, int, unsigned, unsigned, P, P, P) = nullptr;  // g_signal_handlers_block_matched
  unsigned (*DisconnectMatched)(P, int, unsigned, unsigned, P, P, P) = nullptr;  // g_signal_handlers_disconnect_matched
  P (*CssProviderNew)() = nullptr;                                   // gtk_css_provider_new
  int (*CssLoad)(P, const char*, long, P) = nullptr;                 // gtk_css_provider_load_from_data
  P (*StyleContext)(P) = nullptr;                                    // gtk_widget_get_style_context
  void (*AddProvider)(P, P, unsigned) = nullptr;                     // gtk_style_context_add_provider
  P (*Toplevel)(P) = nullptr;                                        // gtk_widget_get_toplevel
  P (*Window)(P) = nullptr;                                          // gtk_widget_get_window
  int (*AllocatedWidth)(P) = nullptr;                                // gtk_widget_get_allocated_width
  int (*AllocatedHeight)(P) = nullptr;                               // gtk_widget_get_allocated_height
  void (*WindowPosition)(P, int*, int*) = nullptr;                   // gdk_window_get_position
  void (*GetSizeRequest)(P, int*, int*) = nullptr;                   // gtk_widget_get_size_request
  void (*SetSizeRequest)(P, int, int) = nullptr;                     // gtk_widget_set_size_request
  void (*MoveWindow)(P, int, int) = nullptr;                         // gtk_window_move
  P (*Parent)(P) = nullptr;                                          // gtk_widget_get_parent
  // Where an open list stands: the row it highlights and goes on from.
  unsigned long (*TreeViewType)() = nullptr;                         // gtk_tree_view_get_type
  unsigned long (*MenuShellType)() = nullptr;                        // gtk_menu_shell_get_type
  P (*SelectedItem)(P) = nullptr;                                    // gtk_menu_shell_get_selected_item
  void (*Deselect)(P) = nullptr;                                     // gtk_menu_shell_deselect
  P (*TreeSelection)(P) = nullptr;                                   // gtk_tree_view_get_selection
  int (*SelectedRows)(P) = nullptr;                                  // gtk_tree_selection_count_selected_rows
  void (*UnselectAll)(P) = nullptr;                                  // gtk_tree_selection_unselect_all
  void (*SelectPath)(P, P) = nullptr;                                // gtk_tree_selection_select_path
  void (*GetCursor)(P, P*, P*) = nullptr;                            // gtk_tree_view_get_cursor
  void (*BackgroundArea)(P, P, P, int*) = nullptr;                   // gtk_tree_view_get_background_area
  void (*VisibleRect)(P, int*) = nullptr;                            // gtk_tree_view_get_visible_rect
  void (*ScrollToPoint)(P, int, int) = nullptr;                      // gtk_tree_view_scroll_to_point
  int* (*PathIndices)(P) = nullptr;                                  // gtk_tree_path_get_indices
  void (*FreePath)(P) = nullptr;                                     // gtk_tree_path_free
  int (*EventKeyval)(P, unsigned*) = nullptr;                        // gdk_event_get_keyval
  void (*Popdown)(P) = nullptr;                                      // gtk_combo_box_popdown
  P (*GetData)(P, const char*) = nullptr;                            // g_object_get_data
  void (*SetData)(P, const char*, P) = nullptr;                      // g_object_set_data
  bool Ok = false;
  bool HoldOk = false;  // the calls HoldComboRows makes
  bool RowOk = false;   // the calls that place an open list on its row
};

const TListGtk& ListGtk() {
  static const TListGtk g = [] {
    TListGtk t;
    t.Forall = ToolkitFunction<decltype(t.Forall)>("gtk_container_forall");
    t.ToggleButtonType = ToolkitFunction<decltype(t.ToggleButtonType)>("gtk_toggle_button_get_type");
    t.ContainerType = ToolkitFunction<decltype(t.ContainerType)>("gtk_container_get_type");
    t.IsA = ToolkitFunction<decltype(t.IsA)>("g_type_check_instance_is_a");
    t.Connect = ToolkitFunction<decltype(t.Connect)>("g_signal_connect_data");
    t.GetCells = ToolkitFunction<decltype(t.GetCells)>("gtk_cell_layout_get_cells");
    t.TextRendererType = ToolkitFunction<decltype(t.TextRendererType)>("gtk_cell_renderer_text_get_type");
    t.ObjectSet = ToolkitFunction<decltype(t.ObjectSet)>("g_object_set");
    t.ListFree = ToolkitFunction<decltype(t.ListFree)>("g_list_free");
    t.GetPopupAccessible = ToolkitFunction<decltype(t.GetPopupAccessible)>("gtk_combo_box_get_popup_accessible");
    t.AccessibleGetWidget = ToolkitFunction<decltype(t.AccessibleGetWidget)>("gtk_accessible_get_widget");
    t.GetModel = ToolkitFunction<decltype(t.GetModel)>("gtk_combo_box_get_model");
    t.ObjectGet = ToolkitFunction<decltype(t.ObjectGet)>("g_object_get");
    t.EventType = ToolkitFunction<decltype(t.EventType)>("gdk_event_get_event_type");
    t.EventButton = ToolkitFunction<decltype(t.EventButton)>("gdk_event_get_button");
    t.GetArea = ToolkitFunction<decltype(t.GetArea)>("gtk_cell_layout_get_area");
    t.BlockMatched = ToolkitFunction<decltype(t.BlockMatched)>("g_signal_handlers_block_matched");
    t.DisconnectMatched = ToolkitFunction<decltype(t.DisconnectMatched)>("g_signal_handlers_disconnect_matched");
    t.CssProviderNew = ToolkitFunction<decltype(t.CssProviderNew)>("gtk_css_provider_new");
    t.CssLoad = ToolkitFunction<decltype(t.CssLoad)>("gtk_css_provider_load_from_data");
    t.StyleContext = ToolkitFunction<decltype(t.StyleContext)>("gtk_widget_get_style_context");
    t.AddProvider = ToolkitFunction<decltype(t.AddProvider)>("gtk_style_context_add_provider");
    t.Toplevel = ToolkitFunction<decltype(t.Toplevel)>("gtk_widget_get_toplevel");
    t.Window = ToolkitFunction<decltype(t.Window)>("gtk_widget_get_window");
    t.AllocatedWidth = ToolkitFunction<decltype(t.AllocatedWidth)>("gtk_widget_get_allocated_width");
    t.AllocatedHeight = ToolkitFunction<decltype(t.AllocatedHeight)>("gtk_widget_get_allocated_height");
    t.WindowPosition = ToolkitFunction<decltype(t.WindowPosition)>("gdk_window_get_position");
    t.GetSizeRequest = ToolkitFunction<decltype(t.GetSizeRequest)>("gtk_widget_get_size_request");
    t.SetSizeRequest = ToolkitFunction<decltype(t.SetSizeRequest)>("gtk_widget_set_size_request");
    t.MoveWindow = ToolkitFunction<decltype(t.MoveWindow)>("gtk_window_move");
    t.Parent = ToolkitFunction<decltype(t.Parent)>("gtk_widget_get_parent");
    t.TreeViewType = ToolkitFunction<decltype(t.TreeViewType)>("gtk_tree_view_get_type");
    t.MenuShellType = ToolkitFunction<decltype(t.MenuShellType)>("gtk_menu_shell_get_type");
    t.SelectedItem = ToolkitFunction<decltype(t.SelectedItem)>("gtk_menu_shell_get_selected_item");
    t.Deselect = ToolkitFunction<decltype(t.Deselect)>("gtk_menu_shell_deselect");
    t.TreeSelection = ToolkitFunction<decltype(t.TreeSelection)>("gtk_tree_view_get_selection");
    t.SelectedRows = ToolkitFunction<decltype(t.SelectedRows)>("gtk_tree_selection_count_selected_rows");
    t.UnselectAll = ToolkitFunction<decltype(t.UnselectAll)>("gtk_tree_selection_unselect_all");
    t.SelectPath = ToolkitFunction<decltype(t.SelectPath)>("gtk_tree_selection_select_path");
    t.GetCursor = ToolkitFunction<decltype(t.GetCursor)>("gtk_tree_view_get_cursor");
    t.BackgroundArea = ToolkitFunction<decltype(t.BackgroundArea)>("gtk_tree_view_get_background_area");
    t.VisibleRect = ToolkitFunction<decltype(t.VisibleRect)>("gtk_tree_view_get_visible_rect");
    t.ScrollToPoint = ToolkitFunction<decltype(t.ScrollToPoint)>("gtk_tree_view_scroll_to_point");
    t.PathIndices = ToolkitFunction<decltype(t.PathIndices)>("gtk_tree_path_get_indices");
    t.FreePath = ToolkitFunction<decltype(t.FreePath)>("gtk_tree_path_free");
    t.EventKeyval = ToolkitFunction<decltype(t.EventKeyval)>("gdk_event_get_keyval");
    t.Popdown = ToolkitFunction<decltype(t.Popdown)>("gtk_combo_box_popdown");
    t.GetData = ToolkitFunction<decltype(t.GetData)>("g_object_get_data");
    t.SetData = ToolkitFunction<decltype(t.SetData)>("g_object_set_data");
    t.Ok = t.Forall && t.ToggleButtonType && t.ContainerType && t.IsA && t.Connect && t.DisconnectMatched && t.GetCells &&
           t.TextRendererType && t.ObjectSet && t.ListFree;
    t.HoldOk = t.GetPopupAccessible && t.AccessibleGetWidget && t.GetModel && t.ObjectSet;
    t.RowOk = t.TreeViewType && t.MenuShellType && t.SelectedItem && t.Deselect && t.TreeSelection &&
              t.SelectedRows && t.UnselectAll && t.SelectPath && t.GetCursor && t.BackgroundArea && t.VisibleRect &&
              t.ScrollToPoint && t.PathIndices && t.FreePath && t.EventKeyval && t.Popdown && t.GetData && t.SetData;
    return t;
  }();
  return g;
}

// What a box's drop-down list holds: the holds its rows are under
// (HoldComboRows), whether it is built only for as long as it is open
// (ListOnlyWhenOpen) and open now, and whether it holds the box's rows.
struct TListState {
  int Holds = 0;
  bool OnlyWhenOpen = false;
  bool Open = false;
  bool Built = true;  // a toolkit box's list follows its rows from the start
  bool AsList = false;  // the list is a scrolled list, not a menu
  int Width = 0;        // the scrolled list's width for its widest row, as it opened
  int RowHeight = 0;    // the height of the scrolled list's rows, once it has shown one
  bool HeightAsked = false;  // the list's scroller asks for the rows' height (AskListHeight)
};

std::map<const wxComboBox*, TListState>& ListStates() {
  static std::map<const wxComboBox*, TListState> m;
  return m;
}

// The state of ABox's list, known from the first call until the box goes.
TListState& ListState(wxComboBox* ABox) {
  auto it = ListStates().find(ABox);
  if (it != ListStates().end()) return it->second;
  ABox->Bind(wxEVT_DESTROY, [ABox](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == ABox) ListStates().erase(ABox);
    e.Skip();
  });
  return ListStates().emplace(ABox, TListState()).first->second;
}

// The box's drop-down list (the toolkit's menu, which stands whether popped
// up or not); nullptr when there is none.
P ListOf(wxComboBox* ABox) {
  const TListGtk& g = ListGtk();
  P acc = g.HoldOk && ABox->GetHandle() ? g.GetPopupAccessible(ABox->GetHandle()) : nullptr;
  return acc ? g.AccessibleGetWidget(acc) : nullptr;
}

// Gives ABox's list the box's rows, or takes them away, as its state asks.
// The list without the rows leaves them alone (nothing happens in it for a
// row inserted or deleted); given them, it builds itself from all of them
// at once. It is changed only when it has to be: each change of the rows it
// is given builds or empties it anew.
//
// A scrolled list keeps the rows while it is closed too: it makes nothing for
// a row and follows a row inserted or deleted at little cost, while a
// scrolled list given its rows anew as it opened came up before it had
// measured them, only a pixel high or scrolled to its first row, its chosen
// row out of sight (in most of its openings after the first).
void UpdateList(wxComboBox* ABox, TListState& AState) {
  const bool build = AState.Holds == 0 && (!AState.OnlyWhenOpen || AState.Open || AState.AsList);
  if (build == AState.Built) return;
  P list = ListOf(ABox);
  if (!list) return;
  AState.Built = build;
  ListGtk().ObjectSet(list, "model", build ? ListGtk().GetModel(ABox->GetHandle()) : nullptr, nullptr);
}

bool PopupShown(wxComboBox* ABox) {
  int shown = 0;
  if (ListGtk().ObjectGet && ABox->GetHandle()) ListGtk().ObjectGet(ABox->GetHandle(), "popup-shown", &shown, nullptr);
  return shown != 0;
}

void TakeBackListHeight(wxComboBox* ABox);

// Once the toolkit is done with the list: a list not shown (closed, or not
// opened after all) lets its rows go. A row chosen by a click is reported
// by its row after the list has closed, so not at once.
void LetRowsGoWhenClosed(wxComboBox* ABox) {
  wxWeakRef<wxComboBox> alive(ABox);
  ABox->CallAfter([alive] {
    if (!alive || PopupShown(alive.get())) return;
    TakeBackListHeight(alive.get());
    auto it = ListStates().find(alive.get());
    if (it == ListStates().end()) return;
    it->second.Open = false;
    UpdateList(alive.get(), it->second);
  });
}

bool IsScrolledList(P AList) {
  const TListGtk& g = ListGtk();
  return g.RowOk && AList && g.IsA(AList, g.TreeViewType());
}

bool IsMenuList(P AList) {
  const TListGtk& g = ListGtk();
  return g.RowOk && AList && g.IsA(AList, g.MenuShellType());
}

// Whether the open list AList draws a row highlighted (the row Return takes).
bool HighlightsARow(P AList) {
  const TListGtk& g = ListGtk();
  if (IsScrolledList(AList)) return g.SelectedRows(g.TreeSelection(AList)) > 0;
  if (IsMenuList(AList)) return g.SelectedItem(AList) != nullptr;
  return false;
}

// An editable box about to open its list: the row that equals its text
// becomes the chosen row (without an event), so that the list opens on it.
// The toolkit's box forgets its chosen row whenever its text changes (set by
// the owner or typed, even to the text of a row): its menu then opened with
// its first row highlighted, and Return put that row's text in place of the
// box's own ("3-6" became "1"). A text that no row equals leaves the box
// without a chosen row; its list then opens with no row highlighted.
void ChooseRowOfText(wxComboBox* ABox) {
  if (ABox->HasFlag(wxCB_READONLY)) return;
  const int row = ABox->FindString(ABox->GetValue(), true);
  if (row != wxNOT_FOUND && row != ABox->GetSelection()) ABox->SetSelection(row);
}

// The scrolled list AList shows the row its keys go on from (the chosen
// row) whole. It came up scrolled to its first row, its chosen row out of
// sight, while its keys went on from the chosen row: Down and Return chose
// a row the user had not seen.
void ShowCursorRow(P AList) {
  const TListGtk& g = ListGtk();
  if (!IsScrolledList(AList)) return;
  P path = nullptr, column = nullptr;
  g.GetCursor(AList, &path, &column);
  if (!path) return;
  int area[4] = {0, 0, 0, 0};     // GdkRectangle of the row, where the list shows it
  int visible[4] = {0, 0, 0, 0};  // the part of the rows the list shows
  g.BackgroundArea(AList, path, nullptr, area);
  g.VisibleRect(AList, visible);
  const int rowHeight = area[3];
  const int row = g.PathIndices(path) ? g.PathIndices(path)[0] : -1;
  g.FreePath(path);
  if (rowHeight <= 0 || row < 0 || visible[3] <= 0) return;  // not laid out yet
  if (area[1] >= 0 && area[1] + rowHeight <= visible[3]) return;
  // In the middle, scrolled by whole rows (all rows are as high), as the
  // list scrolls by whole rows from there.
  const int first = std::max(0, row - visible[3] / rowHeight / 2);
  g.ScrollToPoint(AList, -1, first * rowHeight);
}

// The scrolled window around ABox's scrolled list; nullptr when the list is
// a menu.
P ScrollerOf(wxComboBox* ABox) {
  const TListGtk& g = ListGtk();
  P list = ListOf(ABox);
  return g.Parent && IsScrolledList(list) ? g.Parent(list) : nullptr;
}

// The height of a row of the open scrolled list AList (0 before it has laid
// out the row its keys go on from).
int ShownRowHeight(P AList) {
  const TListGtk& g = ListGtk();
  if (!IsScrolledList(AList)) return 0;
  P path = nullptr, column = nullptr;
  g.GetCursor(AList, &path, &column);
  if (!path) return 0;
  int area[4] = {0, 0, 0, 0};
  g.BackgroundArea(AList, path, nullptr, area);
  g.FreePath(path);
  return std::max(0, area[3]);
}

// The toolkit sizes and places a scrolled list by the height its rows ask
// for as it opens it, and lets it scroll only when that height does not fit
// beside the box. A list that has not measured its rows (never shown yet)
// asks for no height at all: the toolkit took it for a list that fits, let
// it open without scrolling, and the window, once shown, took the height of
// every row (125,000 pixels for 5,001 rows: more than the window system
// takes, and a list far taller than the screen). So while the toolkit sizes
// the list, its scroller asks for the height of all its rows, but never for
// more than a pixel beyond the screen's height: the toolkit then gives it
// the room beside the box and a scroll bar. The ask is taken back as soon as
// the toolkit has chosen (TakeBackListHeight), so that the list's window
// keeps the height it was given.
void AskListHeight(wxComboBox* ABox, TListState& AState) {
  const TListGtk& g = ListGtk();
  P scroller = g.SetSizeRequest ? ScrollerOf(ABox) : nullptr;
  if (!scroller) return;
  // A row as high as the text with the row's padding until the list has
  // shown one.
  const long row = AState.RowHeight > 0 ? AState.RowHeight : ABox->GetCharHeight() + 8;
  const int d = wxDisplay::GetFromWindow(ABox);
  const wxRect screen = wxDisplay(d == wxNOT_FOUND ? 0u : static_cast<unsigned>(d)).GetGeometry();
  const long frame = 2;
  const long want = std::min(static_cast<long>(ABox->GetCount()) * row + frame, static_cast<long>(screen.height) + 1);
  g.SetSizeRequest(scroller, -1, static_cast<int>(want));
  AState.HeightAsked = true;
}

void TakeBackListHeight(wxComboBox* ABox) {
  auto it = ListStates().find(ABox);
  if (it == ListStates().end() || !it->second.HeightAsked) return;
  it->second.HeightAsked = false;
  if (P scroller = ScrollerOf(ABox)) ListGtk().SetSizeRequest(scroller, -1, -1);
}

// The scroller's vertical scroll bar set: the toolkit turns it on once it
// has chosen the list's height.
void ScrollPolicyChanged(P AScroller, P, P ABox) {
  constexpr int kPolicyAlways = 0;  // GTK_POLICY_ALWAYS
  int policy = -1;
  ListGtk().ObjectGet(AScroller, "vscrollbar-policy", &policy, nullptr);
  if (policy == kPolicyAlways) TakeBackListHeight(static_cast<wxComboBox*>(ABox));
}

// The list of ABox stands open: a box without a chosen row shows no row
// highlighted (the toolkit marked the first row, for the keys of a menu and
// as the focus came into a scrolled list); a scrolled list shows its chosen
// row.
void PlaceOpenList(wxComboBox* ABox) {
  const TListGtk& g = ListGtk();
  if (!g.RowOk || !PopupShown(ABox)) return;
  P list = ListOf(ABox);
  auto it = ListStates().find(ABox);
  if (it != ListStates().end() && ShownRowHeight(list) > 0) it->second.RowHeight = ShownRowHeight(list);
  if (ABox->GetSelection() < 0) {
    if (IsScrolledList(list)) g.UnselectAll(g.TreeSelection(list));
    if (IsMenuList(list)) g.Deselect(list);
    return;
  }
  ShowCursorRow(list);
}

// A key in the open list, before the list's own handling.
int ListKey(P, P AEvent, P ABox) {
  const TListGtk& g = ListGtk();
  constexpr int kKeyPress = 8;  // GDK_KEY_PRESS
  unsigned key = 0;
  if (g.EventType(AEvent) != kKeyPress || !g.EventKeyval(AEvent, &key)) return 0;
  auto* box = static_cast<wxComboBox*>(ABox);
  P list = ListOf(box);
  if (!list || HighlightsARow(list)) return 0;
  constexpr unsigned kReturn = 0xff0d, kKpEnter = 0xff8d, kIsoEnter = 0xfe34;  // GDK_KEY_*
  constexpr unsigned kUp = 0xff52, kDown = 0xff54, kKpUp = 0xff97, kKpDown = 0xff99;
  if (key == kReturn || key == kKpEnter || key == kIsoEnter) {
    // Return with no row highlighted closes the list and keeps the box's
    // text: the menu stayed open, and the scrolled list took its first row.
    g.Popdown(box->GetHandle());
    return 1;
  }
  if (IsScrolledList(list) && (key == kUp || key == kDown || key == kKpUp || key == kKpDown)) {
    // An arrow highlights the row the keys go on from first, as a menu
    // highlights its first row, instead of passing over it.
    P path = nullptr, column = nullptr;
    g.GetCursor(list, &path, &column);
    if (!path) return 0;
    g.SelectPath(g.TreeSelection(list), path);
    g.FreePath(path);
    return 1;
  }
  return 0;
}

// Watches the keys of ABox's list (once for each list the box has had).
void WatchListKeys(wxComboBox* ABox) {
  const TListGtk& g = ListGtk();
  P list = g.RowOk ? ListOf(ABox) : nullptr;
  if (!list || g.GetData(list, "vx-list-keys")) return;
  g.SetData(list, "vx-list-keys", list);
  g.Connect(list, "event", reinterpret_cast<P>(&ListKey), ABox, nullptr, 0);
}

// Before the toolkit opens the list: it is built from the rows, so that it
// opens with all of them.
void ListOpening(wxComboBox* ABox) {
  auto it = ListStates().find(ABox);
  if (it == ListStates().end()) return;
  if (it->second.AsList) {
    // The width its widest row needs, measured once as it opens.
    int widest = 0;
    const unsigned n = ABox->GetCount();
    for (unsigned i = 0; i < n; ++i) widest = std::max(widest, ABox->GetTextExtent(ABox->GetString(i)).x);
    // Beside the text: the row's padding, the list's frame and its scroll bar.
    it->second.Width = widest + 3 * ABox->GetCharWidth();
    AskListHeight(ABox, it->second);
  }
  it->second.Open = true;
  UpdateList(ABox, it->second);
  ChooseRowOfText(ABox);
  WatchListKeys(ABox);
  LetRowsGoWhenClosed(ABox);
}

// The box's "popup" (a key or code opens the list).
void PopupAsked(P, P ABox) { ListOpening(static_cast<wxComboBox*>(ABox)); }

// An event of the box's button, before the button sees it: a press of the
// first mouse button opens the list there and then, without the box's
// "popup".
int ButtonEvent(P, P AEvent, P ABox) {
  const TListGtk& g = ListGtk();
  constexpr int kButtonPress = 4;  // GDK_BUTTON_PRESS
  unsigned button = 0;
  if (g.EventType(AEvent) == kButtonPress && g.EventButton(AEvent, &button) && button == 1)
    ListOpening(static_cast<wxComboBox*>(ABox));
  return 0;
}

// Watches every button inside the box (the toolkit's box has one).
void WatchButtons(P AChild, P ABox) {
  const TListGtk& g = ListGtk();
  if (g.IsA(AChild, g.ToggleButtonType()))
    g.Connect(AChild, "event", reinterpret_cast<P>(&ButtonEvent), ABox, nullptr, 0);
  else if (g.IsA(AChild, g.ContainerType()))
    g.Forall(AChild, &WatchButtons, ABox);
}

// Disconnects the handlers connected with ABox as their data from AWidget
// and every widget inside it.
void DisconnectFrom(P AWidget, P ABox) {
  const TListGtk& g = ListGtk();
  constexpr int kMatchData = 1 << 4;  // G_SIGNAL_MATCH_DATA
  g.DisconnectMatched(AWidget, kMatchData, 0, 0, nullptr, nullptr, ABox);
  if (g.IsA(AWidget, g.ContainerType())) g.Forall(AWidget, &DisconnectFrom, ABox);
}

// A scrolled list opens as wide as the box, where its rows would be cut at
// their ends: it is widened to its widest row, within the screen. The
// toolkit asks for the list's size and place as it opens it and again as it
// lays the box out, so it is widened after each time the list is laid out:
// the width asked for is changed, the height kept.
void WidenList(wxComboBox* ABox) {
  const TListGtk& g = ListGtk();
  const int want = ListWidth(ABox);
  P list = want > 0 && PopupShown(ABox) && g.Toplevel && g.Window && g.AllocatedWidth && g.WindowPosition &&
                   g.GetSizeRequest && g.SetSizeRequest && g.MoveWindow
               ? ListOf(ABox)
               : nullptr;
  P top = list ? g.Toplevel(list) : nullptr;
  P win = top ? g.Window(top) : nullptr;
  if (!win) return;
  int x = 0, y = 0, rw = 0, rh = 0;
  g.WindowPosition(win, &x, &y);
  g.GetSizeRequest(top, &rw, &rh);
  const int d = wxDisplay::GetFromWindow(ABox);
  const wxRect screen = wxDisplay(d == wxNOT_FOUND ? 0u : static_cast<unsigned>(d)).GetGeometry();
  const int w = std::min(want, screen.width);
  const int have = g.AllocatedWidth(top);
  if (have < w && rw != w) g.SetSizeRequest(top, w, rh);
  // The toolkit places the list for the box's width, also when the list
  // already stands wider: its end is kept on the screen for the width it
  // has or is given (a list wide enough was left running off the screen).
  const int nx = std::max(screen.x, std::min(x, screen.GetRight() + 1 - std::max(have, w)));
  if (nx != x) g.MoveWindow(top, nx, y);
}

// The scrolled list laid out: widened once the toolkit is done with it.
void ListAllocated(P, P, P ABox) {
  wxWeakRef<wxComboBox> alive(static_cast<wxComboBox*>(ABox));
  alive->CallAfter([alive] {
    if (!alive) return;
    WidenList(alive.get());
    if (alive->GetSelection() >= 0 && PopupShown(alive.get())) ShowCursorRow(ListOf(alive.get()));
  });
}

// The list shown or hidden.
void ListShownChanged(P, P, P ABox) {
  auto* box = static_cast<wxComboBox*>(ABox);
  TakeBackListHeight(box);
  if (!PopupShown(box)) {
    LetRowsGoWhenClosed(box);
    return;
  }
  WidenList(box);
  // Once the toolkit is done opening it.
  wxWeakRef<wxComboBox> alive(box);
  box->CallAfter([alive] {
    if (alive) PlaceOpenList(alive.get());
  });
}

}  // namespace

int ListWidth(wxComboBox* ABox) {
  const auto it = ListStates().find(ABox);
  return it != ListStates().end() && it->second.AsList ? it->second.Width : 0;
}

void HoldComboRows(wxComboBox* ABox, bool AHold) {
  if (!ABox || !ListGtk().HoldOk || !ABox->GetHandle()) return;
  if (!AHold && !ListStates().count(ABox)) return;
  TListState& s = ListState(ABox);
  if (AHold)
    ++s.Holds;
  else if (s.Holds > 0)
    --s.Holds;
  else
    return;
  UpdateList(ABox, s);
}

void ShowRowsAsList(wxComboBox* ABox, unsigned long ARows) {
  const TListGtk& g = ListGtk();
  if (ARows < kRowsForAList || !ABox || !g.HoldOk || !g.ObjectGet || !g.CssProviderNew || !g.CssLoad ||
      !g.StyleContext || !g.AddProvider || !ABox->GetHandle())
    return;
  TListState& s = ListState(ABox);
  if (s.AsList) return;
  static const P provider = [&g] {
    P p = g.CssProviderNew();
    if (p) g.CssLoad(p, "combobox { -GtkComboBox-appears-as-list: 1; }", -1, nullptr);
    return p;
  }();
  P context = g.StyleContext(ABox->GetHandle());
  if (!provider || !context) return;
  constexpr unsigned kPriorityApplication = 600;  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION
  g.AddProvider(context, provider, kPriorityApplication);
  s.AsList = true;
  // The toolkit's box reads which kind of list it has when its wrap width
  // changes; a width of 0 lets it take the list its style asks for (a list
  // laid out as a column, as the boxes with a count of rows lay theirs, has
  // a width of 1).
  int wrap = 0;
  g.ObjectGet(ABox->GetHandle(), "wrap-width", &wrap, nullptr);
  if (wrap == 0) g.ObjectSet(ABox->GetHandle(), "wrap-width", 1, nullptr);
  g.ObjectSet(ABox->GetHandle(), "wrap-width", 0, nullptr);
  // The new list came with the box's rows.
  s.Built = true;
  // Widened after each layout of the list's window: the toolkit sets the
  // window back to the box's width and place as it lays the box out, and
  // the list inside, whose size stays, is then not laid out again (the
  // list stayed as wide as the box).
  if (P list = ListOf(ABox)) {
    P top = g.Toplevel ? g.Toplevel(list) : nullptr;
    g.Connect(top ? top : list, "size-allocate", reinterpret_cast<P>(&ListAllocated), ABox, nullptr, 1 /* after */);
  }
  if (P scroller = ScrollerOf(ABox))
    g.Connect(scroller, "notify::vscrollbar-policy", reinterpret_cast<P>(&ScrollPolicyChanged), ABox, nullptr,
              1 /* after */);
  UpdateList(ABox, s);
}

bool RowsShownAsList(const wxComboBox* ABox) {
  const auto it = ListStates().find(ABox);
  return it != ListStates().end() && it->second.AsList;
}

void ListOnlyWhenOpen(wxComboBox* ABox) {
  const TListGtk& g = ListGtk();
  if (!ABox || !g.HoldOk || !g.Ok || !g.ObjectGet || !g.EventType || !g.EventButton || !ABox->GetHandle()) return;
  TListState& s = ListState(ABox);
  if (s.OnlyWhenOpen) return;
  s.OnlyWhenOpen = true;
  s.Open = PopupShown(ABox);
  g.Connect(ABox->GetHandle(), "popup", reinterpret_cast<P>(&PopupAsked), ABox, nullptr, 0);
  g.Forall(ABox->GetHandle(), &WatchButtons, ABox);
  // The list looks up the row of every cell it measures or draws by walking
  // all its rows, to set the row's sensitivity: an opening list of R rows,
  // measured row by row, walked R * R rows. Every row of these boxes can be
  // chosen, and the toolkit sets each row's sensitivity anyway when the
  // list opens, so the list's lookup is left out.
  constexpr int kMatchData = 1 << 4;  // G_SIGNAL_MATCH_DATA
  P area = g.GetArea && g.BlockMatched ? g.GetArea(ABox->GetHandle()) : nullptr;
  P list = ListOf(ABox);
  if (area && list) g.BlockMatched(area, kMatchData, 0, 0, nullptr, nullptr, list);
  g.Connect(ABox->GetHandle(), "notify::popup-shown", reinterpret_cast<P>(&ListShownChanged), ABox, nullptr,
            1 /* after */);
  UpdateList(ABox, s);
}

void DisconnectFromBox(wxComboBox* ABox) {
  const TListGtk& g = ListGtk();
  if (!ABox || !g.Ok || !ABox->GetHandle()) return;
  DisconnectFrom(ABox->GetHandle(), ABox);
  // The list's window and everything in it, the list among them.
  if (P list = ListOf(ABox)) DisconnectFrom(g.Toplevel ? g.Toplevel(list) : list, ABox);
}

void DropComboList(wxComboBox* ABox) {
  if (!ABox || !ListGtk().HoldOk || !ABox->GetHandle()) return;
  // The toolkit's box may outlive this one (held by another part of the
  // toolkit) and close its list as it goes: nothing of it reaches this box
  // any more.
  DisconnectFromBox(ABox);
  auto it = ListStates().find(ABox);
  const bool built = it == ListStates().end() || it->second.Built;
  if (it != ListStates().end()) ListStates().erase(it);
  P list = built ? ListOf(ABox) : nullptr;
  if (list) ListGtk().ObjectSet(list, "model", nullptr, nullptr);
}

TDropDownList::TDropDownList(wxWindow* AParent, wxWindowID AId, const wxString& AValue, const wxPoint& APos,
                             const wxSize& ASize, int ACount, const wxString AChoices[], long AStyle)
    : TComboRowsHeldOnFill(AParent, AId, AValue, APos, ASize, ACount, AChoices, AStyle | wxCB_READONLY) {
  Init();
}

TDropDownList::TDropDownList(wxWindow* AParent, wxWindowID AId, const wxString& AValue, const wxPoint& APos,
                             const wxSize& ASize, const wxArrayString& ALines, long AStyle)
    : TComboRowsHeldOnFill(AParent, AId, AValue, APos, ASize, ALines, AStyle | wxCB_READONLY) {
  Init();
}

void TDropDownList::Init() {
  // The focus of such a box lies on its inner button, which the toolkit's
  // window layer does not watch: the box watches it, so that the program
  // knows where the focus is.
  const TListGtk& g = ListGtk();
  if (g.Ok && GetHandle()) g.Forall(GetHandle(), &TDropDownList::WatchChild, this);
  // A box narrower than its chosen row shows the row's start, cut at its
  // end. The toolkit's box asks for room for its whole longest row; given
  // less (as the windows lay their boxes out), it drew the row from
  // somewhere in its middle and lost its left frame ("F-8" for UTF-8,
  // "147483000" for -2147483000, nothing at all for a long row). Its text
  // may now be shortened at its end, so that the box asks for no more room
  // than a few letters; its list still shows every row whole. The text's
  // own padding is one pixel: a narrow box keeps room for a first letter
  // before its ellipsis, and a letter whose shape reaches before its start
  // (the hook of a "J") is still drawn whole.
  if (g.Ok && GetHandle()) {
    struct TNode {
      P Data;
      TNode* Next;
      TNode* Prev;
    };
    auto* cells = static_cast<TNode*>(g.GetCells(GetHandle()));
    constexpr int kEllipsizeEnd = 3;  // PANGO_ELLIPSIZE_END
    for (TNode* n = cells; n; n = n->Next)
      if (n->Data && g.IsA(n->Data, g.TextRendererType())) g.ObjectSet(n->Data, "ellipsize", kEllipsizeEnd, "xpad", 1u, nullptr);
    g.ListFree(cells);
  }
  Bind(wxEVT_CHAR, &TDropDownList::OnLetter, this);
  Bind(wxEVT_KEY_DOWN, &TDropDownList::OnEnter, this);
}

void TDropDownList::OnEnter(wxKeyEvent& AEvent) {
  const int key = AEvent.GetKeyCode();
  if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || AEvent.HasAnyModifiers()) {
    AEvent.Skip();
    return;
  }
  // Return in a closed list confirms the window, as it does in a text field:
  // the toolkit's own inner button would open the list instead, and a user
  // who chose the line with the arrow keys or a letter could not end a dialog
  // with the key. The list is opened by a click, Alt+Down or Space.
  auto* top = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow);
  auto* button = top ? wxDynamicCast(top->GetDefaultItem(), wxButton) : nullptr;
  if (!button || !button->IsShownOnScreen() || !button->IsEnabled()) {
    AEvent.Skip();
    return;
  }
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

TDropDownList::~TDropDownList() {
  // The button's focus handlers with the rest (a box with a count of rows
  // has had them disconnected when it was told it goes).
  DisconnectFromBox(this);
}

void TDropDownList::OnLetter(wxKeyEvent& AEvent) {
  const wxChar c = AEvent.GetUnicodeKey();
  const int mods = AEvent.GetModifiers() & ~wxMOD_SHIFT;
  if (c == WXK_NONE || c <= 32 || mods != wxMOD_NONE || GetCount() == 0) {
    AEvent.Skip();
    return;
  }
  // As in the drop-down lists of the desktop: the next line after the
  // selected one that begins with the letter, from the top again after the
  // last line.
  const wxString key = wxString(c).Lower();
  const int n = static_cast<int>(GetCount());
  const int from = GetSelection();
  for (int k = 1; k <= n; ++k) {
    const int i = ((from < 0 ? -1 : from) + k) % n;
    if (!GetString(static_cast<unsigned>(i)).Lower().StartsWith(key)) continue;
    if (i != from) {
      SetSelection(i);
      // A choice by the user, as a click on the line would report it.
      wxCommandEvent chosen(wxEVT_COMBOBOX, GetId());
      chosen.SetEventObject(this);
      chosen.SetInt(i);
      chosen.SetString(GetString(static_cast<unsigned>(i)));
      ProcessWindowEvent(chosen);
    }
    return;
  }
}

void TDropDownList::WatchChild(void* AChild, void* ASelf) {
  const TListGtk& g = ListGtk();
  auto* self = static_cast<TDropDownList*>(ASelf);
  if (self->FButton) return;
  if (!g.IsA(AChild, g.ToggleButtonType())) {
    if (g.IsA(AChild, g.ContainerType())) g.Forall(AChild, &TDropDownList::WatchChild, ASelf);
    return;
  }
  self->FButton = AChild;
  g.Connect(AChild, "focus-in-event", reinterpret_cast<P>(&TDropDownList::FocusIn), ASelf, nullptr, 0);
  g.Connect(AChild, "focus-out-event", reinterpret_cast<P>(&TDropDownList::FocusOut), ASelf, nullptr, 0);
}

int TDropDownList::FocusIn(void*, void*, void* ASelf) {
  static_cast<TDropDownList*>(ASelf)->GTKHandleFocusIn();
  return 0;
}

int TDropDownList::FocusOut(void*, void*, void* ASelf) {
  static_cast<TDropDownList*>(ASelf)->GTKHandleFocusOut();
  return 0;
}
