// The open and save dialogs as components. Execute shows the modal dialog
// or, when a handler is installed (tests), asks the handler instead.
//
// An open dialog returns the chosen path as it is (a file without extension
// stays without one). A save dialog gives a name typed without extension the
// extension of the filter chosen in the dialog (DefaultExt when that filter
// names no single extension), so that the format follows the filter; a name
// with an extension is kept.
#pragma once
#include <functional>
#include <string>

#include "QNKTypes.h"
#include "VxComponent.h"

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
