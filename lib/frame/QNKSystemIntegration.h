// System integration: three small modal dialogs that tie the program into
// the desktop — an entry in the "Send To" menu, starting with the system, and
// file associations — and the back end that performs the changes. On Linux
// the back end does nothing: its queries find nothing, its changes fail and
// the program never runs with administrator rights. So the Send-To dialog
// shows "Inactive", and the other two dialogs are not shown, because they
// ask for administrator rights first.
//
// The back end is an interface so that other platforms (and tests) can put
// their own in place; the free functions forward to the installed one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "QNKArrayObjects.h"
#include "VxWinControl.h"

class TRawPanel;
class TButton;
class TColumnLabel;
class TRadioButton;

enum TSystemIntegrationAutoStartOption : int32_t { siAutoStartOff = 0, siAutoStartNormal = 1, siAutoStartTray = 2 };

// Folder kinds of the shortcut operations.
inline constexpr int32_t siFolderStartupUser = 1;
inline constexpr int32_t siFolderStartupAllUsers = 3;
inline constexpr int32_t siFolderSendTo = 4;

class ISystemIntegrationBackend {
 public:
  virtual ~ISystemIntegrationBackend() = default;
  virtual bool IsRunningAsAdministrator() { return false; }
  virtual void RestartAsAdministrator(const std::string& /*AParams*/) {}
  virtual bool SetAutostartEntry(const std::string& /*AName*/, const std::string& /*AExeName*/,
                                 const std::string& /*AParams*/, bool /*AForAllUsers*/, bool /*ADelete*/) {
    return false;
  }
  virtual bool GetAutostartEntry(const std::string& /*AName*/, const std::string& /*AExeName*/,
                                 bool /*AForAllUsers*/, std::string& AParams) {
    AParams.clear();
    return false;
  }
  virtual bool CreateShortcut(const std::string& /*ATarget*/, const std::string& /*AParams*/,
                              const std::string& /*AName*/, int32_t /*AFolder*/, const std::string& /*AExtra1*/,
                              const std::string& /*AExtra2*/) {
    return false;
  }
  virtual bool ShortcutExists(const std::string& /*AName*/, int32_t /*AFolder*/) { return false; }
  virtual bool DeleteShortcut(const std::string& /*AName*/, int32_t /*AFolder*/) { return false; }
  virtual bool AssociateFileType(const std::string& /*AExtension*/, const std::string& /*ADescription*/,
                                 const std::string& /*AExeName*/, const std::string& /*AIcon*/,
                                 const std::string& /*AParams*/, const std::string& /*AExtra*/, bool /*AFlag*/) {
    return false;
  }
  virtual bool RemoveFileAssociation(const std::string& /*AExtension*/, bool /*AFlag*/) { return false; }
  // The program opening that extension, or the "not given" string for none.
  virtual std::string GetAssociatedProgram(const std::string& AExtension);
};

// Installs a back end (nullptr: the platform's own, which on Linux is the
// one above); returns the previous one.
std::unique_ptr<ISystemIntegrationBackend> SetSystemIntegrationBackend(
    std::unique_ptr<ISystemIntegrationBackend> ABackend);
ISystemIntegrationBackend& SystemIntegrationBackend();

// The back end's functions.
bool IsRunningAsAdministrator();
void RestartAsAdministrator(const std::string& AParams);
bool SetAutostartEntry(const std::string& AName, const std::string& AExeName, const std::string& AParams,
                       bool AForAllUsers, bool ADelete);
bool GetAutostartEntry(const std::string& AName, const std::string& AExeName, bool AForAllUsers,
                       std::string& AParams);
bool CreateShortcut(const std::string& ATarget, const std::string& AParams, const std::string& AName,
                    int32_t AFolder, const std::string& AExtra1 = "", const std::string& AExtra2 = "");
bool ShortcutExists(const std::string& AName, int32_t AFolder);
bool DeleteShortcut(const std::string& AName, int32_t AFolder);
bool AssociateFileType(const std::string& AExtension, const std::string& ADescription, const std::string& AExeName,
                       const std::string& AIcon, const std::string& AParams, const std::string& AExtra, bool AFlag);
bool RemoveFileAssociation(const std::string& AExtension, bool AFlag);
std::string GetAssociatedProgram(const std::string& AExtension);

// Called with every dialog of this module right before it is shown modally
// (tests answer it there); returns the previous hook.
using TSystemIntegrationDialogHook = std::function<void(wxDialog* ADialog)>;
TSystemIntegrationDialogHook SetSystemIntegrationDialogHook(TSystemIntegrationDialogHook AHook);

// ---- the dialogs -----------------------------------------------------------------------

// The form of the three dialogs: centred on the main window, a close icon
// only, sized to its content.
class TSystemIntegrationDialog : public TWinControl<wxDialog> {
 public:
  TSystemIntegrationDialog(const std::string& ACaption, int AMinWidth);
  int MinWidth() const { return FMinWidth; }
  // Sets the client size from the panels' contents.
  virtual void FormShowProc() {}
  int ShowModal() override;
  // The panels keep the places they were built at: the toolkit would
  // stretch a dialog's only child over its whole client area, margins and
  // all.
  bool Layout() override { return true; }

 private:
  int FMinWidth;
};

class TSystemIntegrationContextMenuDialog : public TSystemIntegrationDialog {
 public:
  TSystemIntegrationContextMenuDialog(const std::string& ATitle, const std::string& AProgName,
                                      const std::string& AProgNameDE, const std::string& AExeName);
  TRawPanel* pa_client = nullptr;
  TRawPanel* pa_sendto_buttons = nullptr;
  TButton* bt_sendto_add = nullptr;
  TButton* bt_sendto_remove = nullptr;
  TColumnLabel* cl_sendto = nullptr;
  void ButtonSendToMenuAddClick();
  void ButtonSendToMenuRemoveClick();
  void RefreshStatusInGUI();

 private:
  std::string FTitle, FProgName, FProgNameDE, FExeName;
};

class TSystemIntegrationAutostartDialog : public TSystemIntegrationDialog {
 public:
  TSystemIntegrationAutostartDialog(int32_t AOptions, TSystemIntegrationAutoStartOption AOption, bool AForAllUsers);
  TRadioButton* rb_autostart_off = nullptr;
  TRadioButton* rb_autostart_normal = nullptr;
  TRadioButton* rb_autostart_tray = nullptr;
  TRadioButton* rb_allusers = nullptr;
  TRadioButton* rb_currentuser = nullptr;
  TRawPanel* pa_client = nullptr;
  TRawPanel* pa_options = nullptr;
  TRawPanel* pa_bottom = nullptr;
  TSystemIntegrationAutoStartOption SelectedAutoStartOption() const;
  bool ForAllUsers() const;
  void FormShowProc() override;
};

struct TSystemIntegrationFileAssociationsRec {
  std::string Extension;
  std::string Description;
  TButton* AssociateButton = nullptr;
  TButton* DeleteButton = nullptr;
  TColumnLabel* StatusLabel = nullptr;
};
using TSystemIntegrationFileAssociationsRecArray = std::vector<TSystemIntegrationFileAssociationsRec>;

class TSystemIntegrationFileAssociationsDialog : public TSystemIntegrationDialog {
 public:
  TSystemIntegrationFileAssociationsDialog(const std::string& AProgName, const std::string& AExeName,
                                           const TKeyValueArrayObj& AExtensions);
  ~TSystemIntegrationFileAssociationsDialog() override;
  TRawPanel* pa_client = nullptr;
  TButton* bt_close = nullptr;
  const TSystemIntegrationFileAssociationsRecArray& Rows() const { return FRows; }
  void FormShowProc() override;
  void FormDestroyProc() { FRows.clear(); }
  void AssociateButtonClick(TButton* ASender);
  void RefreshRow(size_t ARow);

 private:
  // Stacks the rows again from the heights their controls have now (a
  // status label grows with its lines) and fits the dialog to them.
  void ArrangeRows();
  std::string FProgName, FExeName;
  TSystemIntegrationFileAssociationsRecArray FRows;
  struct TRowWindows {
    wxWindow* Heading = nullptr;
    wxWindow* Buttons = nullptr;
  };
  std::vector<TRowWindows> FRowWindows;
};

// ---- entry points (the settings window calls them) ----------------------------------

void ShowContextMenuDialog(const std::string& ATitle, const std::string& AProgName, const std::string& AProgNameDE,
                           const std::string& AExeName);
void ShowAutostartDialog(const std::string& AProgName, const std::string& AExeName, int32_t AOptions,
                         int32_t AStartupFolder);
void ShowFileAssociationsDialog(const std::string& AProgName, const std::string& AExeName,
                                const TKeyValueArrayObj& AExtensions);

struct TAutostartState {
  TSystemIntegrationAutoStartOption Option = siAutoStartOff;
  bool ForAllUsers = false;
};
TAutostartState GetAutostartState(const std::string& AProgName, const std::string& AExeName, int32_t AStartupFolder);
// True when the program runs with administrator rights; otherwise asks
// whether to restart it so and, on Yes, asks the back end to; still false.
bool EnsureAdministrator(const std::string& AParams);
// The entry name of a product name: blanks removed, trimmed.
std::string AutostartEntryName(const std::string& AProgName);
