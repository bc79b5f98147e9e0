// The windows of the program object that live in the main window and on
// the desktop: the settings menu (settings pages, profiles, reset), the
// software menu and the information menu in the main window's menu bar, and
// the tray icon with its popup menu. TQNDFrameWindows joins them, the
// splash screen and the information dialog to the program object
// (TQNDProgObjCore) as its IQNDFrameWindows.
//
// Menu items are created with their component names as captions; the
// program object's language switch captions them by name.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <wx/icon.h>
#include <wx/image.h>

#include "QNDProgObjCore.h"
#include "QNKTypes.h"
#include "VxMenus.h"
#include "VxStdCtrls.h"

class TInfoDialogObj;
class wxTaskBarIcon;

// Page tags of the settings menu entries.
inline constexpr int32_t SettingsPageCodePage = 7000;
inline constexpr int32_t SettingsPageLanguage = 7001;
inline constexpr int32_t SettingsPageSaveLoad = 7002;
inline constexpr int32_t SettingsPageSystemIntegration = 7003;

// What the menus are built from; read when CreateMenus and
// UpdateProfilesMenu run.
struct TProgObjMenuConfig {
  bool MenuSettings = true;
  bool MenuSettingsShowReset = true;
  bool MenuSoftware = true;
  bool MenuInfo = true;
  bool SettingsTabCodePage = false;
  bool SettingsTabLanguage = true;
  bool SettingsTabSaveSettings = true;
  bool SettingsTabFileAssociations = false;
  bool SettingsTabAutoStart = false;
  bool SettingsTabContextMenu = false;
  bool SettingsTabProgramShortCut = false;
  bool SettingsTabAlwaysOnTop = true;
  // Custom settings pages: their number and whether a divider follows page i.
  int32_t CustomTabCount = 0;
  std::function<bool(int32_t APage)> TabMenuDivider;
  // The sorted profile names.
  std::function<TStrArray()> ProfileList;
};

class TProgObjMenus {
 public:
  // AOwnerForm owns the items; without a form every operation does nothing.
  explicit TProgObjMenus(TForm* AOwnerForm);

  TProgObjMenuConfig Config;
  // What the entries do: the settings window at a page, the information
  // dialog at a page, a web link from a caption, a profile by name, reset.
  std::function<void(int32_t APage)> OnSettingsPage;
  std::function<void(int32_t APage)> OnInfoPage;
  std::function<void(const std::string& ACaption)> OnLink;
  std::function<void(const std::string& AProfile)> OnProfile;
  std::function<void()> OnReset;

  // Builds the settings, software and information menus (each only when
  // enabled and not present yet) and refreshes the menu bar.
  void CreateMenus();
  // Rebuilds the profile entries at the end of the settings menu.
  void UpdateProfilesMenu();
  // A new item owned by AOwner named and captioned AName with ATag; with
  // AWithClick its click opens the settings page of its tag.
  TMenuItem* NewMenuItem(const std::string& AName, TComponent* AOwner, int32_t ATag, bool AWithClick);
  TMenuItem* NewNamedMenuItem(const std::string& AName, const std::string& ACaption, TComponent* AOwner);
  // The form's main menu (nullptr before CreateMenus found or made one).
  TMainMenu* MainMenu() const { return FMainMenu; }
  // Rebuilds the menu bar after captions or items changed.
  void RefreshMenuBar();

  // Click handlers (Sender: a menu item).
  void MenuSettingsClick(TComponent* Sender);
  void MenuInfoClick(TComponent* Sender);
  void MenuLinkClick(TComponent* Sender);
  void MenuProfileClick(TComponent* Sender);
  void MenuResetClick(TComponent* Sender);

 private:
  // A click handler for the window's entries that runs AClick while the
  // menus exist.
  TNotifyEvent Handler(void (TProgObjMenus::*AClick)(TComponent*));
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  TMenuItem* FindItem(const std::string& AName) const;
  void FillSettingsMenu(TMenuItem* AMenu);
  TForm* FForm;
  TMainMenu* FMainMenu = nullptr;
};

// The tray icon: an icon in the desktop's notification area with a popup
// menu of two entries (open, exit) and a divider between them.
class TProgObjTray {
 public:
  explicit TProgObjTray(TForm* AOwnerForm);
  ~TProgObjTray();
  TProgObjTray(const TProgObjTray&) = delete;
  TProgObjTray& operator=(const TProgObjTray&) = delete;

  bool TrayIconAlwaysVisible = false;
  // Called by the exit entry before the window is closed (the program
  // object then lets the close through).
  std::function<void()> OnExitRequested;

  // Creates the icon once (AIcon, or a plain one when it is not valid),
  // hidden; with AMinimizeToTray minimizing the window hides it to the
  // tray. False when it exists already.
  bool Create(const wxIcon& AIcon, bool AMinimizeToTray);
  bool Created() const { return FCreated; }
  void SetVisible(bool AVisible);
  bool Visible() const { return FVisible; }
  // Hint and the captions of the two entries.
  void SetLanguage(const std::string& AHint, const std::string& AOpenCaption, const std::string& AExitCaption);
  const std::string& Hint() const { return FHint; }
  TMenuItem* Menu() const { return FMenu.get(); }
  TMenuItem* RestoreItem() const { return FRestoreItem; }
  TMenuItem* ExitItem() const { return FExitItem; }

  // Double click on the icon and the open entry: the window comes back.
  void TrayRestoreClick();
  // The exit entry: the window is closed for real.
  void TrayExitClick();
  // The window was minimized or restored.
  void FormWindowStateChange(bool AMinimized);

 private:
  void ApplyIcon();
  TForm* FForm;
  wxTaskBarIcon* FTaskBarIcon = nullptr;
  wxIcon FIcon;
  std::unique_ptr<TMenuItem> FMenu;
  TMenuItem* FRestoreItem = nullptr;
  TMenuItem* FExitItem = nullptr;
  std::string FHint;
  bool FCreated = false;
  bool FVisible = false;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The program object's windows on the toolkit: menus, tray icon, splash
// screen and information dialog.
class TQNDFrameWindows : public IQNDFrameWindows {
 public:
  // AOwnerForm may be nullptr (no menus, no tray icon).
  TQNDFrameWindows(TQNDProgObjCore& AProgObj, TForm* AOwnerForm);
  ~TQNDFrameWindows() override;

  // The splash and header pictures (an invalid image: none); set from the
  // program object when it is a TQNDProgObj.
  std::function<wxImage(TProgObjPicture APicture)> Pictures;

  TProgObjMenus& Menus() { return FMenus; }
  TProgObjTray& Tray() { return FTray; }
  TInfoDialogObj& InfoDialog() { return *FInfoDialog; }

  void CreateMenus() override;
  void UpdateProfilesMenu() override;
  bool CreateTrayIcon() override;
  void SetTrayIconVisible(bool AVisible) override;
  void TrayLanguageChanged(const std::string& AHint, const std::string& AOpenCaption,
                           const std::string& AExitCaption) override;
  void ShowSplashScreen(bool AGerman, int32_t ADuration, int32_t ACenterX, int32_t ACenterY) override;
  void InfoDialogChanged(const TInfoDialogSetup& ASetup) override;
  void ShowInfoDialogPage(int32_t APage) override;

 private:
  void ReadConfig();
  TQNDProgObjCore& FProgObj;
  TForm* FForm;
  TProgObjMenus FMenus;
  TProgObjTray FTray;
  std::unique_ptr<TInfoDialogObj> FInfoDialog;
};
