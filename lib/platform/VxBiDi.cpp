#include "VxBiDi.h"

#include <unordered_map>
#include <unordered_set>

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

void SetWidgetDirection(void* AWidget, TWidgetWalk& AWalk);

void SetChildWidgetDirection(void* AWidget, void* AWalk) {
  SetWidgetDirection(AWidget, *static_cast<TWidgetWalk*>(AWalk));
}

// The direction of AWidget and of every widget inside it (also the ones a
// control is made of internally), except those of child windows. GTK hands a
// direction to no child by itself: a widget without one of its own reads
// in the direction of the whole program.
void SetWidgetDirection(void* AWidget, TWidgetWalk& AWalk) {
  using TSetDirection = void (*)(void* AWidget, int ADirection);
  using TForAll = void (*)(void* AContainer, void (*ACallback)(void* AWidget, void* AData), void* AData);
  using TContainerType = unsigned long (*)();
  using TIsA = int (*)(void* AInstance, unsigned long AType);
  static const auto setDirection = ToolkitFunction<TSetDirection>("gtk_widget_set_direction");
  static const auto forAll = ToolkitFunction<TForAll>("gtk_container_forall");
  static const auto containerType = ToolkitFunction<TContainerType>("gtk_container_get_type");
  static const auto isA = ToolkitFunction<TIsA>("g_type_check_instance_is_a");
  if (!AWidget || !setDirection || AWalk.ChildWindows.count(AWidget)) return;
  setDirection(AWidget, AWalk.Direction);
  if (forAll && containerType && isA && isA(AWidget, containerType())) forAll(AWidget, SetChildWidgetDirection, &AWalk);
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
