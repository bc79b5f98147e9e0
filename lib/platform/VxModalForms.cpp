#include "VxModalForms.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "VxApplication.h"
#include "VxServices.h"

namespace {

// The windows of the running actions, innermost last; nullptr keeps the
// enclosing one. Only top-level windows are named, so a window that has
// been destroyed meanwhile is recognised by its absence from the toolkit's
// list of top-level windows.
std::vector<wxWindow*>& ActingWindows() {
  static std::vector<wxWindow*> windows;
  return windows;
}

// AWindow's top-level window when a dialog may stand over it.
wxWindow* UsableOwner(wxWindow* AWindow) {
  wxWindow* w = AWindow ? wxGetTopLevelParent(AWindow) : nullptr;
  if (!w || w->IsBeingDeleted() || wxPendingDelete.Member(w) || w->HasExtraStyle(wxWS_EX_TRANSIENT) ||
      !w->IsShownOnScreen())
    return nullptr;
  return w;
}

// AWindow (a top-level window named by an action) when it still exists.
bool StillThere(wxWindow* AWindow) { return AWindow && wxTopLevelWindows.Find(AWindow) != nullptr; }

// The guess for dialogs opened outside every event handler.
wxWindow* GuessedOwnerWindow() {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(w);
    if (top && top->IsActive() && UsableOwner(top)) return top;
  }
  if (wxWindow* w = UsableOwner(wxWindow::FindFocus())) return w;
  return UsableOwner(wxTheApp->GetTopWindow());
}

}  // namespace

wxWindow* ActingWindowOf(wxEvtHandler* AHandler, wxEvent& AEvent) {
  // A window that is being destroyed names no action (its parents may be
  // half gone).
  if (AEvent.GetEventType() == wxEVT_DESTROY) return nullptr;
  wxObject* object = AEvent.GetEventObject();
  wxWindow* w = dynamic_cast<wxWindow*>(object);
  if (!w)
    if (auto* menu = dynamic_cast<wxMenu*>(object)) w = menu->GetWindow();
  if (!w) w = dynamic_cast<wxWindow*>(AHandler);
  // Up to a top-level window of its own: a popup (a list that drops down)
  // is not one, the window it belongs to is.
  while (w) {
    wxWindow* top = wxGetTopLevelParent(w);
    if (!top) return nullptr;
    if (dynamic_cast<wxTopLevelWindow*>(top)) return top;
    w = top->GetParent();
  }
  return nullptr;
}

TDialogOwnerScope::TDialogOwnerScope(wxWindow* AWindow) {
  wxWindow* top = AWindow ? wxGetTopLevelParent(AWindow) : nullptr;
  ActingWindows().push_back(top);
}

TDialogOwnerScope::~TDialogOwnerScope() {
  if (!ActingWindows().empty()) ActingWindows().pop_back();
}

wxWindow* DialogOwnerWindow() {
  if (!wxTheApp) return nullptr;
  bool named = false;
  const std::vector<wxWindow*>& acting = ActingWindows();
  for (auto it = acting.rbegin(); it != acting.rend(); ++it) {
    if (!*it) continue;
    named = true;
    if (StillThere(*it))
      if (wxWindow* w = UsableOwner(*it)) return w;
  }
  // No action of a window runs (the start-up, a timer of no window).
  if (!named) return GuessedOwnerWindow();
  // The actions' windows are gone or hidden (a window that closed itself
  // and then reports something): the main window.
  return UsableOwner(wxTheApp->GetTopWindow());
}

void HandOnDialogOwner(wxWindow* AOwner) {
  wxWindow* top = AOwner ? wxGetTopLevelParent(AOwner) : nullptr;
  if (top && !ActingWindows().empty()) ActingWindows().back() = top;
}

void CentreOnMainWindow(wxTopLevelWindow& AForm) {
  wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (main && main != &AForm && main->IsShown()) {
    const wxRect m = main->GetScreenRect();
    const wxSize s = AForm.GetSize();
    AForm.Move(m.x + (m.width - s.x) / 2, m.y + (m.height - s.y) / 2);
  } else {
    AForm.CentreOnScreen();
  }
}

int ShowModalOver(wxDialog& AForm, wxWindow* AOwner) {
  wxWindow* owner = UsableOwner(AOwner ? AOwner : DialogOwnerWindow());
  if (owner == &AForm) owner = nullptr;
  HandOnDialogOwner(owner);
  // The toolkit would choose the owner itself unless told that the form has
  // none; the owner is then named to the window manager directly.
  AForm.SetWindowStyleFlag(AForm.GetWindowStyleFlag() | wxDIALOG_NO_PARENT);
  using TSetTransientFor = void (*)(void*, void*);
  static const auto setTransientFor = ToolkitFunction<TSetTransientFor>("gtk_window_set_transient_for");
  if (setTransientFor && AForm.GetHandle()) setTransientFor(AForm.GetHandle(), owner ? owner->GetHandle() : nullptr);
  // A window of the program that stays above all others (the splash, a main
  // window kept on top) would cover the form, which the window manager
  // stacks in the layer below: the form then stays on top as well while it
  // waits, and so stands in front of it.
  const bool raised = !AForm.HasFlag(wxSTAY_ON_TOP) &&
                      std::any_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [&](const wxWindow* w) {
                        return w != &AForm && w->IsShown() && w->HasFlag(wxSTAY_ON_TOP);
                      });
  if (raised) AForm.SetWindowStyleFlag(AForm.GetWindowStyleFlag() | wxSTAY_ON_TOP);
  // The toolkit's own modal run (a form whose ShowModal calls this comes
  // here once).
  const int r = AForm.wxDialog::ShowModal();
  if (raised) AForm.SetWindowStyleFlag(AForm.GetWindowStyleFlag() & ~wxSTAY_ON_TOP);
  return r;
}

void BindModalCancel(wxDialog& AForm, const int* AEscapeResult) {
  wxDialog* form = &AForm;
  form->Bind(wxEVT_CHAR_HOOK, [form, AEscapeResult](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE && form->IsModal()) {
      form->EndModal(AEscapeResult ? *AEscapeResult : mrCancel);
      return;
    }
    e.Skip();
  });
  form->Bind(wxEVT_CLOSE_WINDOW, [form](wxCloseEvent& e) {
    if (form->IsModal()) {
      form->EndModal(mrCancel);
      return;
    }
    e.Skip();
  });
}
