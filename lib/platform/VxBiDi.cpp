#include "VxBiDi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <wx/menu.h>
#include <wx/window.h>

#include "VxServices.h"

namespace {

// A window whose mode was set by the program (its ParentBiDiMode is off).
// Windows without a record take their parent's mode.
struct TOwnMode {
  TBiDiMode Mode = bdLeftToRight;
};

std::unordered_map<const wxWindow*, TOwnMode>& OwnModes() {
  static std::unordered_map<const wxWindow*, TOwnMode> m;
  return m;
}

int& ApplyingDepth() {
  static int depth = 0;
  return depth;
}

bool IsRightToLeft(TBiDiMode AMode) { return AMode != bdLeftToRight; }

void ForgetWhenDestroyed(wxWindow* AControl) {
  AControl->Bind(wxEVT_DESTROY, [AControl](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == AControl) OwnModes().erase(AControl);
    e.Skip();
  });
}

// ---- the toolkit's widgets ---------------------------------------------------------

// GTK's text directions (GtkTextDirection).
constexpr int GtkTextDirLtr = 1;
constexpr int GtkTextDirRtl = 2;

struct TWidgetWalk {
  int Direction = GtkTextDirLtr;
  // Widgets of child windows: they take the mode by their own rule.
  std::unordered_set<void*> ChildWindows;
};

// True when AWidget is an instance of the type AGetType gives. The type
// functions are looked up once: these tests run on every text change.
using TGetType = unsigned long (*)();
bool IsInstanceOf(void* AWidget, TGetType AGetType) {
  using TIsA = int (*)(void* AInstance, unsigned long AType);
  static const auto isA = ToolkitFunction<TIsA>("g_type_check_instance_is_a");
  return AWidget && isA && AGetType && isA(AWidget, AGetType());
}
bool IsContainer(void* AWidget) {
  static const auto type = ToolkitFunction<TGetType>("gtk_container_get_type");
  return IsInstanceOf(AWidget, type);
}
bool IsEntry(void* AWidget) {
  static const auto type = ToolkitFunction<TGetType>("gtk_entry_get_type");
  return IsInstanceOf(AWidget, type);
}
bool IsTextView(void* AWidget) {
  static const auto type = ToolkitFunction<TGetType>("gtk_text_view_get_type");
  return IsInstanceOf(AWidget, type);
}

void SetWidgetDirection(void* AWidget, TWidgetWalk& AWalk);
void FollowReadingSide(void* AWidget);
void AlignText(void* AWidget);

void SetChildWidgetDirection(void* AWidget, void* AWalk) {
  SetWidgetDirection(AWidget, *static_cast<TWidgetWalk*>(AWalk));
}

bool IsMenuItem(void* AWidget) {
  static const auto type = ToolkitFunction<TGetType>("gtk_menu_item_get_type");
  return IsInstanceOf(AWidget, type);
}

// The direction of AWidget and of every widget inside it (also the ones a
// control is made of internally), except those of child windows. GTK hands a
// direction to no child by itself: a widget without one of its own reads
// in the direction of the whole program.
//
// The menu that a menu item opens (a menu of a window's menu bar, a
// submenu) is no child of the item: it is walked from its item, so that
// every menu reads as the menu bar does. Right to left, a menu's rows stand
// at its right edge and its submenus open to its left; without the walk the
// menus of a mirrored menu bar read left to right, their submenus opening to
// the right.
void SetWidgetDirection(void* AWidget, TWidgetWalk& AWalk) {
  using TSetDirection = void (*)(void* AWidget, int ADirection);
  using TForAll = void (*)(void* AContainer, void (*ACallback)(void* AWidget, void* AData), void* AData);
  static const auto setDirection = ToolkitFunction<TSetDirection>("gtk_widget_set_direction");
  static const auto forAll = ToolkitFunction<TForAll>("gtk_container_forall");
  static const auto submenu = ToolkitFunction<void* (*)(void* AItem)>("gtk_menu_item_get_submenu");
  if (!AWidget || !setDirection || AWalk.ChildWindows.count(AWidget)) return;
  setDirection(AWidget, AWalk.Direction);
  if (AWalk.Direction == GtkTextDirRtl) FollowReadingSide(AWidget);
  AlignText(AWidget);
  if (forAll && IsContainer(AWidget)) forAll(AWidget, SetChildWidgetDirection, &AWalk);
  if (submenu && IsMenuItem(AWidget))
    if (void* menu = submenu(AWidget)) SetWidgetDirection(menu, AWalk);
}

// A widget that a control makes later (a button makes a new label for each
// caption) or a window that a container takes later would read in the
// program's direction: each one takes its new parent's direction when it
// gets its parent. Installed with the first right-to-left mode; before that
// every widget reads left to right anyway.
int TakeParentDirection(void* /*AHint*/, unsigned /*ACount*/, const void* AParams, void* /*AData*/) {
  using TGetObject = void* (*)(const void* AValue);
  using TGetParent = void* (*)(void* AWidget);
  using TGetDirection = int (*)(void* AWidget);
  static const auto getObject = ToolkitFunction<TGetObject>("g_value_get_object");
  static const auto getParent = ToolkitFunction<TGetParent>("gtk_widget_get_parent");
  static const auto getDirection = ToolkitFunction<TGetDirection>("gtk_widget_get_direction");
  void* widget = getObject ? getObject(AParams) : nullptr;
  void* parent = widget && getParent ? getParent(widget) : nullptr;
  if (parent && getDirection && getDirection(parent) != getDirection(widget)) {
    TWidgetWalk walk;
    walk.Direction = getDirection(parent);
    SetWidgetDirection(widget, walk);
  }
  return 1;  // stay installed
}

void WatchNewWidgets() {
  static bool installed = false;
  if (installed) return;
  using TWidgetType = unsigned long (*)();
  using TLookup = unsigned (*)(const char* AName, unsigned long AType);
  using THook = int (*)(void*, unsigned, const void*, void*);
  using TAddHook = unsigned long (*)(unsigned ASignal, unsigned ADetail, THook AHook, void* AData, void* ADestroy);
  static const auto widgetType = ToolkitFunction<TWidgetType>("gtk_widget_get_type");
  static const auto lookup = ToolkitFunction<TLookup>("g_signal_lookup");
  static const auto addHook = ToolkitFunction<TAddHook>("g_signal_add_emission_hook");
  if (!widgetType || !lookup || !addHook) return;
  const unsigned signal = lookup("parent-set", widgetType());
  if (signal == 0) return;
  addHook(signal, 0, TakeParentDirection, nullptr, nullptr);
  installed = true;
}

// ---- text at the reading side ---------------------------------------------------------

// GTK gives each line of an entry or a text view the direction of its first
// strong letter and aligns it at that direction's start: in a right-to-left
// control a line that begins with a Latin letter or a digit ("ABC ...",
// "0500 OLD") would stand at the left with its caret. A control that reads
// right to left starts every line at the right: an entry's alignment and a
// text view's paragraph justification are chosen per line from the
// direction GTK resolves for it (and chosen again whenever the text, the
// caret's line, the focus or the keyboard's direction changes); a control
// that reads left to right again gets back the toolkit's own alignment,
// unless its lines are to start at its reading side in both directions
// (SetLinesAtReadingSide): then a right-to-left line starts at the left.

// PangoDirection values.
constexpr int PangoDirLtr = 0;
constexpr int PangoDirRtl = 1;
// GtkJustification values: left is a line's start, right its end.
constexpr int GtkJustifyStart = 0;
constexpr int GtkJustifyEnd = 1;
constexpr int GConnectAfter = 1;

using TCallback = void (*)();
using TConnectObject = unsigned long (*)(void* AInstance, const char* ASignal, TCallback AHandler, void* AObject,
                                         int AFlags);

// Marks an entry whose text follows its reading side; holds the toolkit's own
// alignment of the entry (0 start … 1 end) as thousandths plus one.
const char* const kReadingSideKey = "vx-text-reading-side";
// A text view: its own justification plus one, and what its lines were given
// (TTextViewLines).
const char* const kTextViewJustificationKey = "vx-text-view-justification";
const char* const kTextViewLinesKey = "vx-text-view-lines";
// A widget whose lines start at its reading side in either direction.
const char* const kBothDirectionsKey = "vx-text-reading-side-always";
const char* const kStartTagName = "vx-reading-side-start";
const char* const kEndTagName = "vx-reading-side-end";

void* ObjectData(void* AObject, const char* AKey) {
  static const auto get = ToolkitFunction<void* (*)(void*, const char*)>("g_object_get_data");
  return get ? get(AObject, AKey) : nullptr;
}

void SetObjectData(void* AObject, const char* AKey, void* AValue) {
  static const auto set = ToolkitFunction<void (*)(void*, const char*, void*)>("g_object_set_data");
  if (set) set(AObject, AKey, AValue);
}

int WidgetDirection(void* AWidget) {
  static const auto get = ToolkitFunction<int (*)(void*)>("gtk_widget_get_direction");
  return get ? get(AWidget) : GtkTextDirLtr;
}

void* KeymapOf(void* AWidget) {
  static const auto display = ToolkitFunction<void* (*)(void*)>("gtk_widget_get_display");
  static const auto keymap = ToolkitFunction<void* (*)(void*)>("gdk_keymap_get_for_display");
  void* d = display ? display(AWidget) : nullptr;
  return d && keymap ? keymap(d) : nullptr;
}

// The direction of the keyboard layout (a line without a strong letter that
// holds the caret takes it).
int KeyboardDirection(void* AWidget) {
  static const auto direction = ToolkitFunction<int (*)(void*)>("gdk_keymap_get_direction");
  void* keymap = KeymapOf(AWidget);
  return keymap && direction && direction(keymap) == PangoDirRtl ? PangoDirRtl : PangoDirLtr;
}

// PangoDirLtr or PangoDirRtl by the first strong letter of AText, -1 when it
// has none.
int StrongDirection(const char* AText, int ALength) {
  static const auto find = ToolkitFunction<int (*)(const char*, int)>("pango_find_base_dir");
  if (!find || !AText) return -1;
  const int d = find(AText, ALength);
  return d == PangoDirLtr || d == PangoDirRtl ? d : -1;
}

// An entry: GTK places its text by the alignment, counted from the start of
// the direction it resolves for the text (the first strong letter; without
// one the keyboard's while it has the focus, else the widget's).
void AlignEntryText(void* AEntry) {
  static const auto getText = ToolkitFunction<const char* (*)(void*)>("gtk_entry_get_text");
  static const auto visible = ToolkitFunction<int (*)(void*)>("gtk_entry_get_visibility");
  static const auto hasFocus = ToolkitFunction<int (*)(void*)>("gtk_widget_has_focus");
  static const auto getAlignment = ToolkitFunction<float (*)(void*)>("gtk_entry_get_alignment");
  static const auto setAlignment = ToolkitFunction<void (*)(void*, float)>("gtk_entry_set_alignment");
  const auto own = reinterpret_cast<std::intptr_t>(ObjectData(AEntry, kReadingSideKey));
  if (own == 0 || !getText || !getAlignment || !setAlignment) return;
  const float start = static_cast<float>(own - 1) / 1000.0f;
  float wanted = start;
  const bool rtl = WidgetDirection(AEntry) == GtkTextDirRtl;
  if (rtl || ObjectData(AEntry, kBothDirectionsKey) != nullptr) {
    const int side = rtl ? PangoDirRtl : PangoDirLtr;
    int dir = visible && !visible(AEntry) ? -1 : StrongDirection(getText(AEntry), -1);
    if (dir < 0) dir = hasFocus && hasFocus(AEntry) ? KeyboardDirection(AEntry) : side;
    // The control's start is at its reading side: for text GTK lays out in
    // the other direction that is the far end.
    wanted = dir != side ? 1.0f - start : start;
  }
  if (getAlignment(AEntry) != wanted) setAlignment(AEntry, wanted);
}

// A GtkTextIter, opaque here (80 bytes in GTK 3), with room to spare.
struct TTextIter {
  alignas(8) unsigned char Bytes[128];
};

void* TextTag(void* ABuffer, const char* AName, int AJustification) {
  static const auto table = ToolkitFunction<void* (*)(void*)>("gtk_text_buffer_get_tag_table");
  static const auto lookup = ToolkitFunction<void* (*)(void*, const char*)>("gtk_text_tag_table_lookup");
  static const auto create = ToolkitFunction<void* (*)(void*, const char*, const char*, ...)>("gtk_text_buffer_create_tag");
  if (!table || !lookup || !create) return nullptr;
  if (void* tag = lookup(table(ABuffer), AName)) return tag;
  return create(ABuffer, AName, "justification", AJustification, static_cast<const char*>(nullptr));
}

// What a text view's lines were given: per line the justification applied
// to its first character (-1 none yet), and the lines changed since
// (their first character may be new). Lives as long as the view.
struct TTextViewLines {
  std::vector<signed char> Applied;
  int DirtyFrom = 0, DirtyTo = -1;
  int CursorLine = -1;
  bool Placed = false;  // the lines carry this layer's justification
  void MarkDirty(int AFrom, int ATo) {
    if (DirtyFrom > DirtyTo) {
      DirtyFrom = AFrom;
      DirtyTo = ATo;
    } else {
      DirtyFrom = std::min(DirtyFrom, AFrom);
      DirtyTo = std::max(DirtyTo, ATo);
    }
  }
};

TTextViewLines* LinesOf(void* AView) { return static_cast<TTextViewLines*>(ObjectData(AView, kTextViewLinesKey)); }

// The lines of AText as GTK breaks them (at LF, CR, CR LF and U+2029): the
// start and the length of each, the last one after the last break.
void SplitLines(const char* AText, std::vector<std::pair<size_t, size_t>>& ALines) {
  ALines.clear();
  size_t start = 0, i = 0;
  for (; AText[i] != 0;) {
    size_t brk = 0;
    if (AText[i] == '\n')
      brk = 1;
    else if (AText[i] == '\r')
      brk = AText[i + 1] == '\n' ? 2 : 1;
    else if (static_cast<unsigned char>(AText[i]) == 0xE2 && static_cast<unsigned char>(AText[i + 1]) == 0x80 &&
             static_cast<unsigned char>(AText[i + 2]) == 0xA9)
      brk = 3;
    if (brk == 0) {
      ++i;
      continue;
    }
    ALines.emplace_back(start, i - start);
    i += brk;
    start = i;
  }
  ALines.emplace_back(start, i - start);
}

// A text view: each line (paragraph) takes GTK's direction for it: that of
// its first strong letter, else that of the nearest line above with one, else
// below; a line without a strong letter that holds the caret takes the
// keyboard's; without any, the widget's. Its first character then carries a
// tag that justifies it at the line's start (right-to-left lines) or end
// (left-to-right lines). The last line, when it is empty, has no character:
// the view's own justification places it. Only lines whose justification
// changes, or whose text changed, are tagged again.
void AlignTextViewText(void* AView) {
  using TIterFn = int (*)(TTextIter*);
  static const auto getBuffer = ToolkitFunction<void* (*)(void*)>("gtk_text_view_get_buffer");
  static const auto setJustification = ToolkitFunction<void (*)(void*, int)>("gtk_text_view_set_justification");
  static const auto getJustification = ToolkitFunction<int (*)(void*)>("gtk_text_view_get_justification");
  static const auto lineCount = ToolkitFunction<int (*)(void*)>("gtk_text_buffer_get_line_count");
  static const auto iterAtLine = ToolkitFunction<void (*)(void*, TTextIter*, int)>("gtk_text_buffer_get_iter_at_line");
  static const auto startIter = ToolkitFunction<void (*)(void*, TTextIter*)>("gtk_text_buffer_get_start_iter");
  static const auto endIter = ToolkitFunction<void (*)(void*, TTextIter*)>("gtk_text_buffer_get_end_iter");
  static const auto getInsert = ToolkitFunction<void* (*)(void*)>("gtk_text_buffer_get_insert");
  static const auto iterAtMark = ToolkitFunction<void (*)(void*, TTextIter*, void*)>("gtk_text_buffer_get_iter_at_mark");
  static const auto iterLine = ToolkitFunction<int (*)(const TTextIter*)>("gtk_text_iter_get_line");
  static const auto forwardChar = ToolkitFunction<TIterFn>("gtk_text_iter_forward_char");
  static const auto isEnd = ToolkitFunction<int (*)(const TTextIter*)>("gtk_text_iter_is_end");
  static const auto getText = ToolkitFunction<char* (*)(void*, const TTextIter*, const TTextIter*, int)>("gtk_text_buffer_get_text");
  static const auto gFree = ToolkitFunction<void (*)(void*)>("g_free");
  static const auto hasTag = ToolkitFunction<int (*)(const TTextIter*, void*)>("gtk_text_iter_has_tag");
  static const auto applyTag = ToolkitFunction<void (*)(void*, void*, const TTextIter*, const TTextIter*)>("gtk_text_buffer_apply_tag");
  static const auto removeTag =
      ToolkitFunction<void (*)(void*, void*, const TTextIter*, const TTextIter*)>("gtk_text_buffer_remove_tag");
  if (!getBuffer || !setJustification || !getJustification || !lineCount || !iterAtLine || !startIter || !endIter ||
      !getInsert || !iterAtMark || !iterLine || !forwardChar || !isEnd || !getText || !gFree || !hasTag || !applyTag ||
      !removeTag)
    return;
  void* buffer = getBuffer(AView);
  TTextViewLines* state = LinesOf(AView);
  const auto own = reinterpret_cast<std::intptr_t>(ObjectData(AView, kTextViewJustificationKey));
  if (!buffer || !state || own == 0) return;
  void* startTag = TextTag(buffer, kStartTagName, GtkJustifyStart);
  void* endTag = TextTag(buffer, kEndTagName, GtkJustifyEnd);
  if (!startTag || !endTag) return;
  TTextIter cursor;
  iterAtMark(buffer, &cursor, getInsert(buffer));
  state->CursorLine = iterLine(&cursor);
  const int side = WidgetDirection(AView) == GtkTextDirRtl ? PangoDirRtl : PangoDirLtr;
  if (side == PangoDirLtr && ObjectData(AView, kBothDirectionsKey) == nullptr) {
    // Left to right: the toolkit's own placing again, once.
    if (state->Placed) {
      TTextIter a, b;
      startIter(buffer, &a);
      endIter(buffer, &b);
      removeTag(buffer, startTag, &a, &b);
      removeTag(buffer, endTag, &a, &b);
      setJustification(AView, static_cast<int>(own - 1));
      state->Placed = false;
      state->Applied.clear();
    }
    return;
  }
  state->Placed = true;
  const int n = lineCount(buffer);
  std::vector<signed char> strong(static_cast<size_t>(n), -1);
  {
    TTextIter a, b;
    startIter(buffer, &a);
    endIter(buffer, &b);
    char* text = getText(buffer, &a, &b, 1);
    std::vector<std::pair<size_t, size_t>> lines;
    SplitLines(text ? text : "", lines);
    if (static_cast<int>(lines.size()) == n)
      for (int i = 0; i < n; ++i) {
        const auto& line = lines[static_cast<size_t>(i)];
        if (line.second > 0)
          strong[static_cast<size_t>(i)] =
              static_cast<signed char>(StrongDirection(text + line.first, static_cast<int>(line.second)));
      }
    else
      state->Applied.clear();  // lines GTK breaks otherwise: every line is tagged again
    gFree(text);
  }
  std::vector<signed char> below(static_cast<size_t>(n), -1);
  for (int i = n - 1, last = -1; i >= 0; --i) {
    if (strong[static_cast<size_t>(i)] >= 0) last = strong[static_cast<size_t>(i)];
    below[static_cast<size_t>(i)] = static_cast<signed char>(last);
  }
  const bool whole = static_cast<int>(state->Applied.size()) != n;
  if (whole) state->Applied.assign(static_cast<size_t>(n), -1);
  const int keyboard = KeyboardDirection(AView);
  for (int i = 0, above = -1; i < n; ++i) {
    const int ownDir = strong[static_cast<size_t>(i)];
    if (ownDir >= 0) above = ownDir;
    int dir = above >= 0 ? above : below[static_cast<size_t>(i)];
    if (ownDir < 0 && i == state->CursorLine) dir = keyboard;
    if (dir < 0) dir = side;
    const int justification = dir != side ? GtkJustifyEnd : GtkJustifyStart;
    const bool dirty = i >= state->DirtyFrom && i <= state->DirtyTo;
    if (!whole && !dirty && state->Applied[static_cast<size_t>(i)] == justification) continue;
    state->Applied[static_cast<size_t>(i)] = static_cast<signed char>(justification);
    TTextIter a, b;
    iterAtLine(buffer, &a, i);
    if (isEnd(&a)) {
      // The last line without a character: the view's own justification.
      if (getJustification(AView) != justification) setJustification(AView, justification);
      continue;
    }
    void* wanted = justification == GtkJustifyEnd ? endTag : startTag;
    void* other = justification == GtkJustifyEnd ? startTag : endTag;
    if (hasTag(&a, wanted) && !hasTag(&a, other)) continue;
    b = a;
    forwardChar(&b);
    removeTag(buffer, other, &a, &b);
    applyTag(buffer, wanted, &a, &b);
  }
  state->DirtyFrom = 0;
  state->DirtyTo = -1;
}

// Text goes in (before the buffer takes it): the lines it lands on.
void OnInsertText(void* /*ABuffer*/, const TTextIter* ALocation, const char* AText, int ALength, void* AView) {
  static const auto iterLine = ToolkitFunction<int (*)(const TTextIter*)>("gtk_text_iter_get_line");
  TTextViewLines* state = LinesOf(AView);
  if (!state || !iterLine || !AText) return;
  const int line = iterLine(ALocation);
  int breaks = 0;
  const size_t length = ALength < 0 ? std::strlen(AText) : static_cast<size_t>(ALength);
  for (size_t i = 0; i < length; ++i)
    if (AText[i] == '\n' || AText[i] == '\r') ++breaks;
  state->MarkDirty(line, line + breaks);
}

// Text goes out (before the buffer removes it): the line the rest joins.
void OnDeleteRange(void* /*ABuffer*/, const TTextIter* AStart, const TTextIter* /*AEnd*/, void* AView) {
  static const auto iterLine = ToolkitFunction<int (*)(const TTextIter*)>("gtk_text_iter_get_line");
  TTextViewLines* state = LinesOf(AView);
  if (!state || !iterLine) return;
  const int line = iterLine(AStart);
  state->MarkDirty(line, line);
}

void AlignText(void* AWidget) {
  if (IsEntry(AWidget))
    AlignEntryText(AWidget);
  else if (IsTextView(AWidget))
    AlignTextViewText(AWidget);
}

void OnTextChanged(void* /*AEditable*/, void* AWidget) { AlignText(AWidget); }

// The text of a text view's buffer changed. A memo that is filled while
// frozen shows another, empty buffer meanwhile (the toolkit's memo swaps its
// buffer out to fill it faster): the lines of the buffer that changed were
// then placed through the view's empty one, and a filled syllable list stood
// at the wrong side until each line was typed in. Such a change waits for
// the buffer to come back (OnViewBufferSwapped).
void OnBufferChanged(void* ABuffer, void* AView) {
  static const auto getBuffer = ToolkitFunction<void* (*)(void*)>("gtk_text_view_get_buffer");
  if (getBuffer && getBuffer(AView) == ABuffer) AlignText(AView);
}

// A text view was given another buffer (a frozen memo swaps its own out and
// back): every line is placed anew.
void OnViewBufferSwapped(void* AView, void* /*ASpec*/, void* /*AData*/) {
  if (TTextViewLines* state = LinesOf(AView)) state->Applied.clear();
  AlignText(AView);
}
int OnFocusChanged(void* /*AWidget*/, void* /*AEvent*/, void* AWidget) {
  AlignText(AWidget);
  return 0;  // the event goes on
}
void OnDirectionChanged(void* /*AWidget*/, int /*APrevious*/, void* AWidget) { AlignText(AWidget); }
void OnKeymapChanged(void* /*AKeymap*/, void* AWidget) { AlignText(AWidget); }

// The caret moved: a line without a strong letter reads in the keyboard's
// direction while it holds the caret, so when the caret leaves a line or
// enters one, both lines are placed again.
void OnMarkSet(void* ABuffer, const void* /*ALocation*/, void* AMark, void* AView) {
  static const auto getBuffer = ToolkitFunction<void* (*)(void*)>("gtk_text_view_get_buffer");
  if (!getBuffer || getBuffer(AView) != ABuffer) return;  // the view shows another buffer meanwhile
  static const auto getInsert = ToolkitFunction<void* (*)(void*)>("gtk_text_buffer_get_insert");
  static const auto iterAtMark = ToolkitFunction<void (*)(void*, TTextIter*, void*)>("gtk_text_buffer_get_iter_at_mark");
  static const auto iterLine = ToolkitFunction<int (*)(const TTextIter*)>("gtk_text_iter_get_line");
  TTextViewLines* state = LinesOf(AView);
  if (!getInsert || !iterAtMark || !iterLine || AMark != getInsert(ABuffer) || !state || !state->Placed) return;
  TTextIter cursor;
  iterAtMark(ABuffer, &cursor, AMark);
  const int line = iterLine(&cursor);
  if (line != state->CursorLine) AlignTextViewText(AView);
}

// Lets the text of an entry or a text view follow its reading side from now
// on (once per widget).
void FollowReadingSide(void* AWidget) {
  static const auto connect = ToolkitFunction<TConnectObject>("g_signal_connect_object");
  static const auto getAlignment = ToolkitFunction<float (*)(void*)>("gtk_entry_get_alignment");
  static const auto getBuffer = ToolkitFunction<void* (*)(void*)>("gtk_text_view_get_buffer");
  static const auto getJustification = ToolkitFunction<int (*)(void*)>("gtk_text_view_get_justification");
  if (!connect) return;
  const bool entry = IsEntry(AWidget);
  const bool view = !entry && IsTextView(AWidget);
  if (!entry && !view) return;
  if (entry ? ObjectData(AWidget, kReadingSideKey) != nullptr
            : ObjectData(AWidget, kTextViewJustificationKey) != nullptr)
    return;
  if (entry) {
    if (!getAlignment) return;
    const auto thousandths = static_cast<std::intptr_t>(getAlignment(AWidget) * 1000.0f + 0.5f);
    SetObjectData(AWidget, kReadingSideKey, reinterpret_cast<void*>(thousandths + 1));
    connect(AWidget, "changed", reinterpret_cast<TCallback>(OnTextChanged), AWidget, GConnectAfter);
    connect(AWidget, "focus-in-event", reinterpret_cast<TCallback>(OnFocusChanged), AWidget, GConnectAfter);
    connect(AWidget, "focus-out-event", reinterpret_cast<TCallback>(OnFocusChanged), AWidget, GConnectAfter);
  } else {
    void* buffer = getBuffer ? getBuffer(AWidget) : nullptr;
    if (!buffer || !getJustification) return;
    static const auto setDataFull = ToolkitFunction<void (*)(void*, const char*, void*, void (*)(void*))>("g_object_set_data_full");
    if (!setDataFull) return;
    SetObjectData(AWidget, kTextViewJustificationKey,
                  reinterpret_cast<void*>(static_cast<std::intptr_t>(getJustification(AWidget)) + 1));
    setDataFull(AWidget, kTextViewLinesKey, new TTextViewLines,
                [](void* ALines) { delete static_cast<TTextViewLines*>(ALines); });
    connect(buffer, "insert-text", reinterpret_cast<TCallback>(OnInsertText), AWidget, 0);
    connect(buffer, "delete-range", reinterpret_cast<TCallback>(OnDeleteRange), AWidget, 0);
    connect(buffer, "changed", reinterpret_cast<TCallback>(OnBufferChanged), AWidget, GConnectAfter);
    connect(buffer, "mark-set", reinterpret_cast<TCallback>(OnMarkSet), AWidget, GConnectAfter);
    connect(AWidget, "notify::buffer", reinterpret_cast<TCallback>(OnViewBufferSwapped), AWidget, GConnectAfter);
  }
  connect(AWidget, "direction-changed", reinterpret_cast<TCallback>(OnDirectionChanged), AWidget, GConnectAfter);
  if (void* keymap = KeymapOf(AWidget))
    connect(keymap, "direction-changed", reinterpret_cast<TCallback>(OnKeymapChanged), AWidget, GConnectAfter);
}

// ---- handing the mode down ----------------------------------------------------------

void Apply(wxWindow* AControl, TBiDiMode AMode) {
  const bool rtl = IsRightToLeft(AMode);
  if (rtl) WatchNewWidgets();
  ++ApplyingDepth();
  AControl->SetLayoutDirection(rtl ? wxLayout_RightToLeft : wxLayout_LeftToRight);
  --ApplyingDepth();
  TWidgetWalk walk;
  walk.Direction = rtl ? GtkTextDirRtl : GtkTextDirLtr;
  for (wxWindow* c : AControl->GetChildren())
    if (c->GetHandle()) walk.ChildWindows.insert(c->GetHandle());
  SetWidgetDirection(AControl->GetHandle(), walk);
  // Top-level windows (dialogs owned by this one) have a mode of their own.
  for (wxWindow* c : AControl->GetChildren())
    if (!c->IsTopLevel() && ParentBiDiMode(c)) Apply(c, AMode);
}

}  // namespace

void SetBiDiMode(wxWindow* AControl, TBiDiMode AMode) {
  if (!AControl) return;
  auto it = OwnModes().find(AControl);
  if (it == OwnModes().end()) {
    it = OwnModes().emplace(AControl, TOwnMode{}).first;
    ForgetWhenDestroyed(AControl);
  }
  it->second.Mode = AMode;
  Apply(AControl, AMode);
}

TBiDiMode BiDiMode(const wxWindow* AControl) {
  if (!AControl) return bdLeftToRight;
  auto it = OwnModes().find(AControl);
  if (it != OwnModes().end()) return it->second.Mode;
  return AControl->GetLayoutDirection() == wxLayout_RightToLeft ? bdRightToLeft : bdLeftToRight;
}

void SetParentBiDiMode(wxWindow* AControl, bool AValue) {
  if (!AControl || AValue == ParentBiDiMode(AControl)) return;
  if (!AValue) {
    SetBiDiMode(AControl, BiDiMode(AControl));
    return;
  }
  OwnModes().erase(AControl);
  if (wxWindow* parent = AControl->GetParent(); parent && !AControl->IsTopLevel()) Apply(AControl, BiDiMode(parent));
}

bool ParentBiDiMode(const wxWindow* AControl) { return AControl && OwnModes().count(AControl) == 0; }

bool BiDiModeApplying() { return ApplyingDepth() > 0; }

namespace {

// AWidget and the widgets inside it, also those a control is made of.
void ReadingSideAlways(void* AWidget, void* /*AData*/) {
  using TForAll = void (*)(void* AContainer, void (*ACallback)(void* AWidget, void* AData), void* AData);
  static const auto forAll = ToolkitFunction<TForAll>("gtk_container_forall");
  if (!AWidget) return;
  if (IsEntry(AWidget) || IsTextView(AWidget)) {
    SetObjectData(AWidget, kBothDirectionsKey, reinterpret_cast<void*>(1));
    FollowReadingSide(AWidget);
    AlignText(AWidget);
  }
  if (forAll && IsContainer(AWidget)) forAll(AWidget, ReadingSideAlways, nullptr);
}

}  // namespace

void SetLinesAtReadingSide(wxWindow* AControl) {
  if (AControl) ReadingSideAlways(AControl->GetHandle(), nullptr);
}

void SetMenuBiDiMode(wxMenu* AMenu, TBiDiMode AMode) {
#ifdef __WXGTK__
  if (!AMenu) return;
  if (IsRightToLeft(AMode)) WatchNewWidgets();
  TWidgetWalk walk;
  walk.Direction = IsRightToLeft(AMode) ? GtkTextDirRtl : GtkTextDirLtr;
  // The menu widget with its rows; a submenu hangs on its row but is no
  // child of it, so it is walked on its own.
  SetWidgetDirection(AMenu->m_menu, walk);
  for (wxMenuItem* item : AMenu->GetMenuItems())
    if (item->IsSubMenu()) SetMenuBiDiMode(item->GetSubMenu(), AMode);
#else
  (void)AMenu;
  (void)AMode;
#endif
}
