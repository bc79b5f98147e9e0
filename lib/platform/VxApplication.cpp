#include "VxApplication.h"

#include <clocale>
#include <cstdio>
#include <stdexcept>

#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "QNKLaunch.h"
#include "VxModalForms.h"
#include "VxWxString.h"

namespace {

TMessageDlgHandler& MessageDlgHandler() {
  static TMessageDlgHandler h;
  return h;
}

}  // namespace

int MessageDlg(const std::string& ACaption, const std::string& AText, TMsgDlgType AKind, TMsgDlgButtons AButtons,
               TMsgDlgBtn ADefault) {
  TMessageDlgRequest r{ACaption, AText, AKind, AButtons == 0 ? mbOK : AButtons, ADefault};
  if (MessageDlgHandler()) return MessageDlgHandler()(r);
  return ShowModalMessageDlg(r);
}

TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler AHandler) {
  TMessageDlgHandler old = std::move(MessageDlgHandler());
  MessageDlgHandler() = std::move(AHandler);
  return old;
}

void ShowExceptionMessage(std::exception_ptr AError) {
  std::string text = "Unknown error";
  try {
    if (AError) std::rethrow_exception(AError);
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  try {
    MessageDlg("Error", text, mtError, mbOK);
  } catch (...) {
    // A failing message box must not end the program either.
  }
}

bool GuardedCall(const std::function<void()>& AHandler) {
  try {
    if (AHandler) AHandler();
    return true;
  } catch (...) {
    ShowExceptionMessage(std::current_exception());
    return false;
  }
}

bool TApplication::OnInit() {
  // Documents are opened through the toolkit's service: it starts the
  // desktop's opener without waiting for it, and the event loop reaps it.
  SetOpenDocumentService([](const std::string& APath) {
    return wxTheApp && wxLaunchDefaultApplication(StrToWx(APath));
  });
  return true;
}

int TApplication::OnExit() {
  SetOpenDocumentService(nullptr);
  return wxApp::OnExit();
}

void TApplication::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const {
  // The dialogs that the handler opens stand over the window whose action
  // this is (VxModalForms.h).
  const TDialogOwnerScope acting(ActingWindowOf(handler, event));
  try {
    wxApp::CallEventHandler(handler, functor, event);
  } catch (...) {
    ShowExceptionMessage(std::current_exception());
  }
}

bool TApplication::OnExceptionInMainLoop() {
  ShowExceptionMessage(std::current_exception());
  return true;  // keep running
}

void TApplication::OnUnhandledException() { ShowExceptionMessage(std::current_exception()); }

void ProcessMessages() {
  if (!wxTheApp) return;
  // Queued calls do not pass CallEventHandler: guard each step here.
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop) {
    GuardedCall([loop] {
      while (loop->Pending()) loop->Dispatch();
    });
  }
  GuardedCall([] { wxTheApp->ProcessPendingEvents(); });
  if (loop) {
    GuardedCall([loop] { loop->YieldFor(wxEVT_CATEGORY_ALL); });
    GuardedCall([loop] { loop->ProcessIdle(); });
  }
}

std::string ToolkitAssertText(const std::string& AFile, int ALine, const std::string& AFunc,
                              const std::string& ACond, const std::string& AMessage) {
  std::string s = AFile.empty() ? std::string("?") : AFile;
  s += "(" + std::to_string(ALine) + "):";
  if (!AFunc.empty()) s += " in " + AFunc + "():";
  if (!ACond.empty()) s += " assertion \"" + ACond + "\" failed";
  if (!AMessage.empty()) s += (ACond.empty() ? " " : ": ") + AMessage;
  return s;
}

namespace {
void ToolkitAssertToStderr(const wxString& AFile, int ALine, const wxString& AFunc, const wxString& ACond,
                           const wxString& AMessage) {
  const std::string line =
      "Toolkit assertion: " + ToolkitAssertText(WxToStr(AFile), ALine, WxToStr(AFunc), WxToStr(ACond),
                                                WxToStr(AMessage)) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
}  // namespace

void InstallToolkitAssertHandler() { wxSetAssertHandler(ToolkitAssertToStderr); }

int RunApplication(int argc, char** argv, const std::function<bool(std::string& AError)>& ACreateMainWindow) {
  // An assertion inside the toolkit (a widget reporting a state the toolkit
  // did not expect) must not stop the program with unsaved work.
  InstallToolkitAssertHandler();
  wxApp::SetInstance(new TApplication);
  if (!wxEntryStart(argc, argv)) return 1;
  // Dates and times, and the order of texts sorted by the system's
  // collation, follow the user's locale (LC_ALL, LC_TIME / LC_COLLATE or
  // LANG), as every program of the desktop shows them; the toolkit leaves
  // the C library in the "C" locale. Only these two categories: numbers are
  // read and written with "." in every language, and a locale that is not
  // installed leaves the "C" dates and order.
  std::setlocale(LC_TIME, "");
  std::setlocale(LC_COLLATE, "");
  int code = 1;
  if (wxTheApp->CallOnInit()) {
    wxInitAllImageHandlers();
    std::string error;
    bool created = false;
    try {
      created = ACreateMainWindow && ACreateMainWindow(error);
    } catch (...) {
      ShowExceptionMessage(std::current_exception());
    }
    if (created) {
      code = wxTheApp->OnRun();
    } else if (!error.empty()) {
      MessageDlg("Error", error, mtError, mbOK);
    }
    wxTheApp->OnExit();
  }
  wxEntryCleanup();
  return code;
}

bool StartThread(const std::function<void()>&, std::string& AError) {
  AError = ThreadsNotSupportedText;
  return false;
}
