// Modal forms built at run time: the hook that a dialog class runs with each
// of its dialogs right before the dialog's form is shown modally, so that a
// test can work the form (through Form->CallAfter, typically) and close it
// with a button (one hook per class); how such a form ends on Escape and on
// its close box; and freeing a form that may still be shown.
#pragma once
#include <functional>
#include <utility>

class wxDialog;
class wxEvent;
class wxEvtHandler;
class wxWindow;
class wxTopLevelWindow;

// ---- the window a dialog stands over ----------------------------------------
//
// A dialog or box stands over the window whose action opened it. Every event
// handler of the program runs through TApplication::CallEventHandler, which
// opens a TDialogOwnerScope naming the event's window (ActingWindowOf) for as
// long as the handler runs; a dialog that the handler opens stands over that
// window. The window a dialog stood over is handed on (HandOnDialogOwner,
// which ShowModalOver and the file dialogs call): the next dialog that the
// same handler opens - the refusal box after a file chooser, the box after an
// input dialog, a question after a question - stands over it too. Nothing is
// guessed from the window that happens to be active: right after a modal
// dialog closes no window is active yet (the window manager gives the focus
// back a moment later), and a box that looked for the active window then
// fell back to the main window, which the window manager raised over the
// settings window and left active after the answer.

// The top-level window whose action AEvent is (handled by AHandler): the
// window of the event's control, of the menu's window for a menu command,
// else AHandler when it is a window; a popup stands for the window it
// belongs to. nullptr when the event comes from no window (a timer of no
// window, a queued call).
wxWindow* ActingWindowOf(wxEvtHandler* AHandler, wxEvent& AEvent);

// Names AWindow's top-level window as the window whose action runs while
// the scope lives (scopes nest as handlers do); nullptr keeps the enclosing
// scope's window.
class TDialogOwnerScope {
 public:
  explicit TDialogOwnerScope(wxWindow* AWindow);
  ~TDialogOwnerScope();
  TDialogOwnerScope(const TDialogOwnerScope&) = delete;
  TDialogOwnerScope& operator=(const TDialogOwnerScope&) = delete;
};

// The window a dialog opened now stands over: the window of the innermost
// action that is still shown (see above); outside every event handler (the
// start-up, before the event loop runs) the program's active window, else
// the window that holds the keyboard focus, else the program's main window.
// nullptr when none of them is shown. Never a window marked as transient
// (the splash screen) nor one that is being destroyed.
wxWindow* DialogOwnerWindow();

// Records that a dialog stood over AOwner: the following dialogs of the
// running action stand over AOwner too (nothing when no action runs or
// AOwner is nullptr).
void HandOnDialogOwner(wxWindow* AOwner);

// Shows AForm modally over AOwner (DialogOwnerWindow() when nullptr), hands
// that window on (HandOnDialogOwner) and returns its modal result. The window manager is told that the form belongs
// to AOwner, so it keeps the form and AOwner in front together and gives
// AOwner the focus back when the form is answered. AForm needs no parent
// window for this: a form with none cannot be destroyed by its owner while
// it waits for the answer. (The toolkit, left alone, makes a form without a
// parent belong to the window that holds the keyboard focus, else the main
// window: a box opened from the settings window, whose buttons take no
// focus, then raised the main window over the settings window and left the
// main window active.) While a window of the program that stays above all
// others is shown (the splash, a main window kept on top), the form stays
// on top too for as long as it waits, so that it stands in front of it.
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
