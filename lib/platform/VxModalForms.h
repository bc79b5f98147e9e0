// Modal forms built at run time: the hook that a dialog class runs with each
// of its dialogs right before the dialog's form is shown modally, so that a
// test can work the form (through Form->CallAfter, typically) and close it
// with a button (one hook per class); how such a form ends on Escape and on
// its close box; and freeing a form that may still be shown.
#pragma once
#include <functional>
#include <utility>

class wxDialog;

// Escape ends the modal form with *AEscapeResult (cancel when nullptr; the
// value is read at the key press), the close box with cancel. Outside a modal
// loop both do what the toolkit does.
void BindModalCancel(wxDialog& AForm, const int* AEscapeResult = nullptr);

template <class TDialog>
class TDialogShowHook {
 public:
  using TShowHook = std::function<void(TDialog* ADialog)>;
  // Sets the hook; returns the previous one.
  static TShowHook SetShowHook(TShowHook AHook) {
    TShowHook previous = std::move(Hook());
    Hook() = std::move(AHook);
    return previous;
  }

 protected:
  static void RunShowHook(TDialog* ADialog) {
    if (Hook()) Hook()(ADialog);
  }

 private:
  static TShowHook& Hook() {
    static TShowHook hook;
    return hook;
  }
};

// Ends a modal form with ACancelResult and frees it; AForm becomes nullptr.
template <class TForm>
void FreeModalForm(TForm*& AForm, int ACancelResult) {
  if (!AForm) return;
  if (AForm->IsModal()) AForm->EndModal(ACancelResult);
  delete AForm;
  AForm = nullptr;
}
