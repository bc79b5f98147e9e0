// Modal forms built at run time: the hook that a dialog class runs with each
// of its dialogs right before the dialog's form is shown modally, so that a
// test can work the form (through Form->CallAfter, typically) and close it
// with a button (one hook per class); how such a form ends on Escape and on
// its close box; and freeing a form that may still be shown.
#pragma once
#include <functional>
#include <utility>

class wxDialog;
class wxWindow;
class wxTopLevelWindow;

// The window a dialog opened now stands over: the program's active window
// (the settings window when the dialog was opened from it, a dialog when
// from that), else the window that holds the keyboard focus, else the
// program's main window; nullptr when none of them is shown. Never a window
// marked as transient (the splash screen) nor one that is being destroyed.
wxWindow* DialogOwnerWindow();

// Shows AForm modally over AOwner (DialogOwnerWindow() when nullptr) and
// returns its modal result. The window manager is told that the form belongs
// to AOwner, so it keeps the form and AOwner in front together and gives
// AOwner the focus back when the form is answered. AForm needs no parent
// window for this: a form with none cannot be destroyed by its owner while
// it waits for the answer. (The toolkit, left alone, makes a form without a
// parent belong to the window that holds the keyboard focus, else the main
// window: a box opened from the settings window, whose buttons take no
// focus, then raised the main window over the settings window and left the
// main window active.)
int ShowModalOver(wxDialog& AForm, wxWindow* AOwner = nullptr);

// Centres AForm on the program's main window while that is shown, else on
// the screen.
void CentreOnMainWindow(wxTopLevelWindow& AForm);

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
