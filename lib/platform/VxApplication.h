// The application object, the message-box service and the guard that turns
// an exception escaping an event handler into an error message box.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include <wx/app.h>

// ---- message boxes --------------------------------------------------------

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : uint32_t {
  mbYes = 1 << 0,
  mbNo = 1 << 1,
  mbOK = 1 << 2,
  mbCancel = 1 << 3,
  mbAbort = 1 << 4,
  mbRetry = 1 << 5,
  mbIgnore = 1 << 6,
};
using TMsgDlgButtons = uint32_t;  // a set of TMsgDlgBtn bits

// Modal results.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
};

struct TMessageDlgRequest {
  std::string Caption;
  std::string Text;
  TMsgDlgType Kind = mtInformation;
  TMsgDlgButtons Buttons = mbOK;
  TMsgDlgBtn DefaultButton = mbOK;
};

// Answers a message box; returns a TModalResult.
using TMessageDlgHandler = std::function<int(const TMessageDlgRequest&)>;

// Shows a modal message box (or asks the installed handler) and returns the
// button chosen as a modal result. Escape and closing the box without a
// button give the declining answer: mrCancel when Cancel is offered, else
// mrAbort, else mrNo when No is offered, else mrIgnore, else mrOk.
int MessageDlg(const std::string& ACaption, const std::string& AText, TMsgDlgType AKind,
               TMsgDlgButtons AButtons, TMsgDlgBtn ADefault = mbOK);
// Installs a handler in place of the modal dialog (an empty one restores the
// dialog); returns the previous handler.
TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler AHandler);
// The modal dialog itself (what MessageDlg shows without a handler;
// TMessageBoxForm in VxDialogs.h).
int ShowModalMessageDlg(const TMessageDlgRequest& ARequest);

// ---- exceptions in event handlers -------------------------------------------

// Shows an error message box for the exception currently being handled (call
// it inside a catch block). The caption is "Error".
void ShowExceptionMessage(std::exception_ptr AError);

// Runs a handler; an exception it raises becomes an error message box.
// Returns false when it raised.
bool GuardedCall(const std::function<void()>& AHandler);

// Fires an event member (a std::function) when it is assigned.
template <class F, class... A>
void FireEvent(const F& AEvent, A&&... AArgs) {
  if (AEvent) AEvent(std::forward<A>(AArgs)...);
}

// ---- toolkit assertions ----------------------------------------------------

// The line a toolkit assertion is reported with: "file(line): in func():
// assertion "cond" failed: msg" (parts that the toolkit leaves empty are left
// out).
std::string ToolkitAssertText(const std::string& AFile, int ALine, const std::string& AFunc,
                              const std::string& ACond, const std::string& AMessage);
// Makes every assertion of the toolkit a line on standard error: the
// toolkit's own box (whose Stop button ends the program) is never shown.
// RunApplication installs it before the toolkit starts.
void InstallToolkitAssertHandler();

// ---- the application object -------------------------------------------------

// Every window event handler runs through this object, which catches what an
// event handler throws and shows it as an error message box, so that the
// program never ends because of it, and which names the window whose action
// the handler runs, so that the dialogs it opens stand over that window
// (TDialogOwnerScope, VxModalForms.h).
class TApplication : public wxApp {
 public:
  // Installs the toolkit's document opener as the open-document service
  // (QNKLaunch.h); OnExit removes it.
  bool OnInit() override;
  int OnExit() override;
  void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
  bool OnExceptionInMainLoop() override;
  void OnUnhandledException() override;
};

// The program's run: starts the toolkit with a TApplication, lets
// ACreateMainWindow create and show the main window (false, with an error
// text, ends the run with that text in an error box and status 1), runs the
// event loop until the last window closes, shuts the toolkit down and
// returns the exit code. Once the toolkit has started, the C library's time
// category (dates and times) follows the user's locale; numbers stay "C".
int RunApplication(int argc, char** argv, const std::function<bool(std::string& AError)>& ACreateMainWindow);

// Runs the pending events of the event loop (the idle and the queued ones).
void ProcessMessages();

// The program runs on one thread and installs no thread support: starting a
// worker thread fails with this error text.
inline constexpr const char* ThreadsNotSupportedText = "Threads not supported";
// Always false; AError receives ThreadsNotSupportedText.
bool StartThread(const std::function<void()>& AWork, std::string& AError);
