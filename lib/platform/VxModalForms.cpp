#include "VxModalForms.h"

#include <wx/dialog.h>

#include "VxApplication.h"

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
