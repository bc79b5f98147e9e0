#include "VxModalForms.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "VxApplication.h"
#include "VxServices.h"

namespace {

// AWindow's top-level window when a dialog may stand over it.
wxWindow* UsableOwner(wxWindow* AWindow) {
  wxWindow* w = AWindow ? wxGetTopLevelParent(AWindow) : nullptr;
  if (!w || w->IsBeingDeleted() || wxPendingDelete.Member(w) || w->HasExtraStyle(wxWS_EX_TRANSIENT) ||
      !w->IsShownOnScreen())
    return nullptr;
  return w;
}

}  // namespace

wxWindow* DialogOwnerWindow() {
  if (!wxTheApp) return nullptr;
  for (wxWindow* w : wxTopLevelWindows) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(w);
    if (top && top->IsActive() && UsableOwner(top)) return top;
  }
  if (wxWindow* w = UsableOwner(wxWindow::FindFocus())) return w;
  return UsableOwner(wxTheApp->GetTopWindow());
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
  // The toolkit would choose the owner itself unless told that the form has
  // none; the owner is then named to the window manager directly.
  AForm.SetWindowStyleFlag(AForm.GetWindowStyleFlag() | wxDIALOG_NO_PARENT);
  using TSetTransientFor = void (*)(void*, void*);
  static const auto setTransientFor = ToolkitFunction<TSetTransientFor>("gtk_window_set_transient_for");
  if (setTransientFor && AForm.GetHandle()) setTransientFor(AForm.GetHandle(), owner ? owner->GetHandle() : nullptr);
  // The toolkit's own modal run (a form whose ShowModal calls this comes
  // here once).
  return AForm.wxDialog::ShowModal();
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
