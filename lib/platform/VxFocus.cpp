// Focus details of the toolkit's widgets that wx does not reach.
#include "VxWinControl.h"

#include <wx/combobox.h>
#include <wx/toplevel.h>

// The few GTK 3 calls used here (its headers are not part of the build; the
// toolkit links the library).
extern "C" {
struct _GtkWidget;
void gtk_container_forall(_GtkWidget* container, void (*callback)(_GtkWidget* widget, void* data), void* data);
unsigned long gtk_container_get_type();
unsigned long gtk_toggle_button_get_type();
int g_type_check_instance_is_a(void* instance, unsigned long type);
void gtk_widget_set_can_focus(_GtkWidget* widget, int can_focus);
}

namespace {

void DropButtonFocus(_GtkWidget* AWidget, void*) {
  if (g_type_check_instance_is_a(AWidget, gtk_toggle_button_get_type()))
    gtk_widget_set_can_focus(AWidget, 0);
  else if (g_type_check_instance_is_a(AWidget, gtk_container_get_type()))
    gtk_container_forall(AWidget, DropButtonFocus, nullptr);
}

}  // namespace

void KeepDropDownButtonOutOfTabOrder(wxWindow* ABox) {
  // A box without an edit (read-only) takes the focus on its button.
  if (ABox && ABox->GetHandle() && !ABox->HasFlag(wxCB_READONLY)) DropButtonFocus(reinterpret_cast<_GtkWidget*>(ABox->GetHandle()), nullptr);
}

void MoveFocusFromGoing(wxWindow* AWindow) {
  if (!AWindow || AWindow->IsTopLevel() || !AWindow->IsShown() || !AWindow->IsEnabled()) return;
  auto inside = [AWindow](const wxWindow* W) {
    for (; W; W = W->GetParent())
      if (W == AWindow) return true;
    return false;
  };
  if (!inside(wxWindow::FindFocus())) return;
  // The next stop after the window, found while the window still stands in
  // its parent's focus chain.
  AWindow->Navigate(wxNavigationKeyEvent::IsForward);
  if (!inside(wxWindow::FindFocus())) return;
  // No other stop: the top-level window keeps the keys.
  if (wxWindow* top = wxGetTopLevelParent(AWindow)) top->SetFocus();
}
