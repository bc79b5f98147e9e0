// The open and save dialogs as components, and the modal message box that
// MessageDlg shows. Execute shows the modal dialog or, when a handler is
// installed (tests), asks the handler instead.
//
// An open dialog returns the chosen path as it is (a file without extension
// stays without one). A save dialog gives a name typed without extension the
// extension of the filter chosen in the dialog (DefaultExt when that filter
// names no single extension), so that the format follows the filter; a name
// with an extension is kept.
#pragma once
#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/weakref.h>

#include "QNKTypes.h"
#include "VxApplication.h"
#include "VxComponent.h"
#include "VxModalForms.h"

class wxStaticText;

class TFileDialog : public TComponent {
 public:
  TFileDialog(TComponent* AOwner, bool ASave) : TComponent(AOwner), FSave(ASave) {}
  bool IsSaveDialog() const { return FSave; }

  std::string Title;
  // "Text files|*.txt|All files|*"
  std::string Filter;
  int FilterIndex = 1;  // from 1, as chosen last
  std::string DefaultExt;  // ".txt": save dialogs, when the chosen filter names no extension
  std::string InitialDir;
  std::string FileName;  // in: proposed name; out: the chosen path
  bool FileMustExist = false;  // open dialogs
  bool OverwritePrompt = true;  // save dialogs

  // True when the user chose a file (FileName and FilterIndex are set).
  bool Execute();
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  bool FSave;
};

class TOpenDialog : public TFileDialog {
 public:
  explicit TOpenDialog(TComponent* AOwner = nullptr) : TFileDialog(AOwner, false) {}
};

class TSaveDialog : public TFileDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner = nullptr) : TFileDialog(AOwner, true) {}
};

// Answers file dialogs in place of the modal one: the handler may change the
// dialog's FileName and FilterIndex and returns whether a file was chosen.
// An empty handler restores the modal dialog; the previous one is returned.
using TFileDialogHandler = std::function<bool(TFileDialog& ADialog)>;
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler AHandler);

// ADefaultExt (".txt" or "txt") added when AFileName has no extension.
std::string AddDefaultExtension(const std::string& AFileName, const std::string& ADefaultExt);
// The filter as the toolkit's file chooser takes it: the pattern "*.*" of
// an "All files" filter becomes "*", since GTK matches "*.*" only against
// names that hold a dot and would hide every file without an extension.
// Descriptions and all other patterns stay as they are.
std::string ToolkitFileFilter(const std::string& AFilter);
// The extension named by the pattern of filter AIndex (from 1) of AFilter
// ("Text|*.txt|CSV|*.csv;*.CSV"): "csv" for index 2; "" when there is no
// such filter or its first pattern is no plain "*.ext" ("*", "*.*", "*.tx?").
std::string FilterExtension(const std::string& AFilter, int AIndex);
// What a save dialog returns for the typed AFileName: unchanged when it has
// an extension, else with the extension of the chosen filter, else with
// ADefaultExt.
std::string SaveDialogFileName(const std::string& AFileName, const std::string& AFilter, int AFilterIndex,
                               const std::string& ADefaultExt);
// The name a save dialog proposes: AName with the extension of the
// preselected filter in place of its own (a name from an earlier save in
// another format would otherwise choose that format again).
std::string ProposedSaveName(const std::string& AName, const std::string& AFilter, int AFilterIndex,
                             const std::string& ADefaultExt);

// ---- the message box --------------------------------------------------------

// The lines of AText as a message box shows them: broken at its line
// breaks (LF, CR LF or CR), each paragraph broken at blanks so that no line
// is wider than AMaxWidth by ATextWidth, and a word wider than that on its
// own broken between its characters. Every character of AText but the
// blanks and line breaks where lines are broken is kept, in order.
TStrArray WrapMessageLines(const std::string& AText, int AMaxWidth,
                           const std::function<int(const std::string&)>& ATextWidth);

// The caption of AButton in a message box: the UI text table's entry for
// the answer in the interface language (197 OK, 198 Yes, 199 No, 205
// Cancel; English before the table is filled). Abort, Retry and Ignore,
// which the table has no texts for, read in English.
std::string MessageBoxButtonCaption(TMsgDlgBtn AButton);

// The modal message or question box of MessageDlg, built by the program
// (not the desktop's box) so that it asks the window manager for a title
// with the close button and the window menu alone. Its text is wrapped to a
// readable width (about 60 average characters, less on a narrow screen), a
// text taller than the screen allows scrolls, and the box lies inside the
// screen's work area, centred on the window it was opened from
// (DialogOwnerWindow) or on the screen.
//
// The box has no parent window, so that no window that closes meanwhile can
// destroy it while it waits for the answer; it stands over the window it was
// opened from (DialogOwnerWindow, never the splash screen) through
// ShowModalOver.
//
// Escape, the window manager's close (the close button, Alt+F4) give
// EscapeResult(): the answer that declines.
class TMessageBoxForm : public wxDialog, public TDialogShowHook<TMessageBoxForm> {
 public:
  explicit TMessageBoxForm(const TMessageDlgRequest& ARequest);
  // Shows the box modally (after the show hook has seen it) and returns the
  // chosen answer as a TModalResult.
  int Execute();
  const TMessageDlgRequest& Request() const { return FRequest; }
  // The label that shows the (wrapped) text; named "lb_message".
  wxStaticText* MessageLabel() const { return FLabel; }
  // The answer of Escape and of closing the box without a button: Cancel
  // when offered, else Abort, else No, else Ignore, else OK, else the
  // first button offered.
  static int EscapeResult(TMsgDlgButtons AButtons);

 private:
  void Answer(int AResult);
  TMessageDlgRequest FRequest;
  wxStaticText* FLabel = nullptr;
  wxWindowRef FOwner;  // the window the box stands over
};
