/*
 * Builds the main window's settings, software and information menus and the tray icon, and joins
 * them, the splash screen and the information dialog to the program object. The program object's
 * switches are copied into the menu configuration before a build. A click travels back through the
 * item's handler and a callback to a method of TQNDProgObjCore, with the item's tag or caption
 * saying which page, link or profile is meant. The settings menu must exist before
 * UpdateProfilesMenu has an effect, and the tray icon must be created before it can be shown.
 * Handlers stored in the window test an alive flag, since the window may live longer.
 */
#include "QNDProgObjMenus.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/taskbar.h>

#include "QNDProgObj.h"
#include "QNKInfoDialogObj.h"
#include "QNKSplash.h"
#include "VxApplication.h"
#include "VxWxString.h"

// ---- menus ---------------------------------------------------------------------------

TProgObjMenus::TProgObjMenus(TForm* AOwnerForm) : FForm(AOwnerForm) {}

// The entries belong to the window and may outlive the program object: a
// click on one after it was freed used freed memory. The handler does
// nothing once the menus are gone.
TNotifyEvent TProgObjMenus::Handler(void (TProgObjMenus::*AClick)(TComponent*)) {
  // Held weakly on purpose: a shared copy stored in the menu item would itself keep the flag
  // alive, and the test in the handler would pass even after the menus were destroyed.
  std::weak_ptr<bool> alive = FAlive;
  return [this, alive, AClick](TComponent* ASender) {
    if (alive.lock()) (this->*AClick)(ASender);
  };
}

// Returns nullptr both when the form has no component of that name and when the component is not a
// menu item, so callers treat the two cases alike.
TMenuItem* TProgObjMenus::FindItem(const std::string& AName) const {
  if (!FForm) return nullptr;
  auto* item = dynamic_cast<TMenuItem*>(FForm->FindComponent(AName));
  // A main menu of that name is no menu entry.
  if (item && dynamic_cast<TMainMenu*>(item)) return nullptr;
  return item;
}

TMenuItem* TProgObjMenus::NewMenuItem(const std::string& AName, TComponent* AOwner, int32_t ATag, bool AWithClick) {
  auto* item = new TMenuItem(AOwner);
  item->SetName(AName);
  item->Caption = AName;
  item->SetTag(ATag);
  if (AWithClick) item->OnClick = Handler(&TProgObjMenus::MenuSettingsClick);
  return item;
}

TMenuItem* TProgObjMenus::NewNamedMenuItem(const std::string& AName, const std::string& ACaption,
                                           TComponent* AOwner) {
  auto* item = new TMenuItem(AOwner);
  item->SetName(AName);
  item->Caption = ACaption;
  return item;
}

// Adds the entries in a fixed order and puts a divider before a group only if something stands
// above it. With the default configuration and no custom pages the result is: system integration,
// divider2, language, divider3, save, reset. Divider1 is left out there because count is still 0
// when it is tested.
void TProgObjMenus::FillSettingsMenu(TMenuItem* AMenu) {
  const TProgObjMenuConfig& c = Config;
  auto add = [&](const std::string& AName, int32_t ATag, bool AClick) {
    TMenuItem* item = NewMenuItem(AName, FForm, ATag, AClick);
    AMenu->Add(item);
    return item;
  };
  auto divider = [&](const std::string& AName) { add(AName, 0, false)->Caption = "-"; };
  // "count" tells whether anything stands since the last divider.
  int count = 0;
  for (int32_t i = 0; i < c.CustomTabCount; ++i) {
    // The tag of a custom page is its index, starting at 0, while the built-in pages use 7000 to
    // 7003. The number of custom pages must stay at or below 7000 for the tags to remain distinct.
    add("m_settings_tab" + std::to_string(i), i, true);
    ++count;
    if (c.TabMenuDivider && c.TabMenuDivider(i)) {
      divider("m_settings_tab" + std::to_string(i) + "_divider");
      ++count;
    }
  }
  if (c.SettingsTabCodePage) {
    add("m_settings_codepage", SettingsPageCodePage, true);
    ++count;
  }
  if (count > 0 && c.SettingsTabLanguage) {
    divider("m_settings_divider1");
    count = 0;
  }
  // One entry stands for these five switches, as they share a single settings page; it appears as
  // soon as one of them is on.
  if (c.SettingsTabFileAssociations || c.SettingsTabAutoStart || c.SettingsTabContextMenu ||
      c.SettingsTabProgramShortCut || c.SettingsTabAlwaysOnTop) {
    add("m_settings_systemintegeration", SettingsPageSystemIntegration, true);
    ++count;
    // File associations get a second entry that leads to the same page. Its name, and with it the
    // caption, depends on whether the context menu switch is on too; the context menu switch alone
    // adds no second entry.
    if (c.SettingsTabFileAssociations && c.SettingsTabContextMenu)
      add("m_settings_filefolderassociations", SettingsPageSystemIntegration, true);
    if (c.SettingsTabFileAssociations && !c.SettingsTabContextMenu)
      add("m_settings_fileassociations", SettingsPageSystemIntegration, true);
  }
  if (count > 0 && c.SettingsTabLanguage) {
    divider("m_settings_divider2");
    count = 0;
  }
  if (c.SettingsTabLanguage) {
    add("m_settings_language", SettingsPageLanguage, true);
    ++count;
  }
  if (count > 0 && (c.SettingsTabSaveSettings || c.MenuSettingsShowReset)) {
    divider("m_settings_divider3");
    count = 0;
  }
  if (c.SettingsTabSaveSettings) {
    add("m_settings_save", SettingsPageSaveLoad, true);
    ++count;
  }
  if (c.MenuSettingsShowReset) {
    // Created without the settings click, because reset opens no page and its tag of 0 would
    // otherwise select the first custom page.
    add("m_settings_reset", 0, false)->OnClick = Handler(&TProgObjMenus::MenuResetClick);
    ++count;
  }
}

void TProgObjMenus::CreateMenus() {
  if (!FForm) return;
  FMainMenu = nullptr;
  // The first main menu among the form's components is reused, so a menu from the form's stored
  // description is extended instead of being joined by a second one.
  for (int i = 0; i < FForm->ComponentCount() && !FMainMenu; ++i)
    FMainMenu = dynamic_cast<TMainMenu*>(FForm->Components(i));
  if (!FMainMenu) {
    FMainMenu = new TMainMenu(FForm);
    FMainMenu->SetName("MainMenu");
  }
  if (Config.MenuSettings) {
    TMenuItem* settings = FindItem("m_settings");
    const bool made = settings == nullptr;
    if (made) settings = NewMenuItem("m_settings", FForm, 0, false);
    // An existing settings menu is filled only while it is empty. A repeated call therefore adds
    // no duplicates, but it also does not apply changed switches to a menu that already has
    // entries.
    if (settings->Count() == 0) {
      settings->Caption = "m_settings";
      FillSettingsMenu(settings);
    }
    // A settings menu that was already on the form keeps its place; adding it here would insert it
    // a second time.
    if (made) FMainMenu->Add(settings);
  }
  if (Config.MenuSoftware && !FindItem("m_software")) {
    TMenuItem* software = NewMenuItem("m_software", FForm, 0, false);
    // Entries 0 to 23 open links, except 20, which opens the information dialog at its software
    // page, and 21, which is a divider.
    for (int i = 0; i < 24; ++i) {
      TMenuItem* item = NewMenuItem("m_software" + std::to_string(i), FForm, 0, false);
      if (i == 20) {
        // Replaces the tag of 0 given at creation, which MenuInfoClick would ignore.
        item->SetTag(InfoPageSoftware);
        item->OnClick = Handler(&TProgObjMenus::MenuInfoClick);
      } else if (i == 21) {
        item->Caption = "-";
      } else {
        item->OnClick = Handler(&TProgObjMenus::MenuLinkClick);
      }
      software->Add(item);
    }
    FMainMenu->Add(software);
  }
  if (Config.MenuInfo && !FindItem("m_info")) {
    TMenuItem* info = NewMenuItem("m_info", FForm, 0, false);
    for (int i = 0; i <= 5; ++i) {
      // The tag is the first page plus the index, so entry 3 opens InfoPageIntroduction + 3. The
      // six page constants must stay consecutive and in the order of the entries.
      TMenuItem* item = NewMenuItem("m_info" + std::to_string(i), FForm, InfoPageIntroduction + i, false);
      item->OnClick = Handler(&TProgObjMenus::MenuInfoClick);
      if (i == 0) item->ShortCut = "F1";
      info->Add(item);
    }
    TMenuItem* divider = NewMenuItem("m_info6", FForm, 0, false);
    divider->Caption = "-";
    info->Add(divider);
    // The names continue at 9 after the divider m_info6. Captions are assigned by name, so
    // renumbering these entries would detach them from their texts.
    for (int i = 9; i <= 17; ++i) {
      TMenuItem* item = NewMenuItem("m_info" + std::to_string(i), FForm, 0, false);
      item->OnClick = Handler(&TProgObjMenus::MenuLinkClick);
      info->Add(item);
    }
    FMainMenu->Add(info);
  }
  RefreshMenuBar();
}

// Removes the old profile entries and appends the current ones. For two profiles it adds a
// divider, m_settings_profiles_0 and m_settings_profiles_1; for none it adds nothing, not even the
// divider.
void TProgObjMenus::UpdateProfilesMenu() {
  TMenuItem* settings = FindItem("m_settings");
  if (!settings) return;
  static const std::string kPrefix = "m_settings_profiles_";
  // Runs backwards because removing an item moves the later ones down by one; counting upwards
  // would skip the neighbour of a removed item. The divider's name has the same prefix, so it goes
  // too.
  for (int i = settings->Count() - 1; i >= 0; --i) {
    TMenuItem* item = settings->Items(i);
    if (item->Name().compare(0, kPrefix.size(), kPrefix) != 0) continue;
    settings->Remove(item);
    delete item;
  }
  const TStrArray profiles = Config.ProfileList ? Config.ProfileList() : TStrArray();
  if (!profiles.empty()) {
    TMenuItem* divider = NewNamedMenuItem(kPrefix + "divider", "-", FForm);
    settings->Add(divider);
    for (size_t n = 0; n < profiles.size(); ++n) {
      // The name carries just the position, while the caption carries the profile name that
      // MenuProfileClick passes on. The caption must therefore stay the exact profile name.
      TMenuItem* item = NewNamedMenuItem(kPrefix + std::to_string(n), profiles[n], FForm);
      item->OnClick = Handler(&TProgObjMenus::MenuProfileClick);
      settings->Add(item);
    }
  }
  RefreshMenuBar();
}

void TProgObjMenus::RefreshMenuBar() {
  if (FForm && FMainMenu) FMainMenu->Apply(FForm);
}

// A tag of 0 is passed on, since it is the first custom page.
void TProgObjMenus::MenuSettingsClick(TComponent* Sender) {
  if (Sender && OnSettingsPage) OnSettingsPage(static_cast<int32_t>(Sender->Tag()));
}

// Unlike in the settings menu, a tag of 0 means that the item has no page, and the click is
// ignored.
void TProgObjMenus::MenuInfoClick(TComponent* Sender) {
  if (Sender && Sender->Tag() != 0 && OnInfoPage) OnInfoPage(static_cast<int32_t>(Sender->Tag()));
}

// The caption is read at the time of the click, so the text the entry shows at that moment decides
// which link is opened.
void TProgObjMenus::MenuLinkClick(TComponent* Sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(Sender); item && OnLink) OnLink(item->Caption);
}

void TProgObjMenus::MenuProfileClick(TComponent* Sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(Sender); item && OnProfile) OnProfile(item->Caption);
}

void TProgObjMenus::MenuResetClick(TComponent*) {
  if (OnReset) OnReset();
}

// ---- tray icon -----------------------------------------------------------------------

namespace {

// The icon in the notification area. Clicks in its popup menu arrive here as command events, not
// at the main window, and are led back by their id to the TMenuItem that the wx entry was built
// from.
class TTrayTaskBarIcon : public wxTaskBarIcon {
 public:
  explicit TTrayTaskBarIcon(TProgObjTray& ATray) : FTray(ATray) {
    Bind(wxEVT_TASKBAR_LEFT_DCLICK, [this](wxTaskBarIconEvent&) { FTray.TrayRestoreClick(); });
    Bind(wxEVT_MENU, [](wxCommandEvent& e) {
      if (TMenuItem* item = FindMenuItemByCommand(e.GetId())) item->Click();
    });
  }

 protected:
  // wxWidgets deletes the returned menu after use, so a new one is built for each popup. This also
  // makes changed captions show up without further work.
  wxMenu* CreatePopupMenu() override { return FTray.Menu() ? FTray.Menu()->BuildWxMenu() : nullptr; }

 private:
  TProgObjTray& FTray;
};

// A plain icon for a window that has none.
wxIcon PlainIcon() {
  wxBitmap bmp(16, 16, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(wxBrush(wxColour(59, 111, 216)));
  dc.Clear();
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxTRANSPARENT_PEN);
  // The white square leaves a margin of 4 pixels on each side: 4 + 8 + 4 = 16.
  dc.DrawRectangle(4, 4, 8, 8);
  // The bitmap must be released from the drawing context before the icon is copied from it.
  dc.SelectObject(wxNullBitmap);
  wxIcon icon;
  icon.CopyFromBitmap(bmp);
  return icon;
}

}  // namespace

TProgObjTray::TProgObjTray(TForm* AOwnerForm) : FForm(AOwnerForm) {}

TProgObjTray::~TProgObjTray() {
  // The icon goes first, while the menu still exists, because it holds a reference to this object
  // and asks it for the popup menu.
  if (FTaskBarIcon) {
    FTaskBarIcon->RemoveIcon();
    delete FTaskBarIcon;
  }
}

bool TProgObjTray::Create(const wxIcon& AIcon, bool AMinimizeToTray) {
  if (FCreated) return false;
  FIcon = AIcon.IsOk() ? AIcon : PlainIcon();
  FTaskBarIcon = new TTrayTaskBarIcon(*this);
  // An invisible root item that owns the three entries. FRestoreItem and FExitItem are plain
  // pointers into it and are valid as long as FMenu is.
  FMenu = std::make_unique<TMenuItem>();
  FRestoreItem = new TMenuItem(FMenu.get());
  FRestoreItem->SetName("tray_restore");
  FRestoreItem->Caption = "Open";
  // No alive flag is needed here, as these entries belong to the tray object itself and not to the
  // window.
  FRestoreItem->OnClick = [this](TComponent*) { TrayRestoreClick(); };
  auto* divider = new TMenuItem(FMenu.get());
  divider->Caption = "-";
  FExitItem = new TMenuItem(FMenu.get());
  FExitItem->SetName("tray_exit");
  FExitItem->Caption = "Exit";
  FExitItem->OnClick = [this](TComponent*) { TrayExitClick(); };
  FMenu->Add(FRestoreItem);
  FMenu->Add(divider);
  FMenu->Add(FExitItem);
  if (AMinimizeToTray && FForm) {
    // The window may outlive the tray icon: the handler checks that it lives.
    std::weak_ptr<bool> alive = FAlive;
    FForm->Bind(wxEVT_ICONIZE, [this, alive](wxIconizeEvent& e) {
      // Lets other handlers of the window see the event as well.
      e.Skip();
      if (!alive.expired()) FormWindowStateChange(e.IsIconized());
    });
  }
  FCreated = true;
  return true;
}

void TProgObjTray::ApplyIcon() {
  if (!FTaskBarIcon) return;
  // SetIcon both installs the icon and updates one already shown, so this branch also serves a
  // changed hint.
  if (FVisible)
    FTaskBarIcon->SetIcon(wxBitmapBundle(FIcon), StrToWx(FHint));
  else if (FTaskBarIcon->IsIconInstalled())
    FTaskBarIcon->RemoveIcon();
}

void TProgObjTray::SetVisible(bool AVisible) {
  // A request made before Create is dropped, not remembered; the caller has to repeat it
  // afterwards.
  if (!FCreated) return;
  FVisible = AVisible;
  ApplyIcon();
}

void TProgObjTray::SetLanguage(const std::string& AHint, const std::string& AOpenCaption,
                               const std::string& AExitCaption) {
  // The hint is kept even before Create and used when the icon is first shown. The captions need
  // existing entries, so this must be called after Create for them to take effect.
  FHint = AHint;
  if (FRestoreItem) FRestoreItem->Caption = AOpenCaption;
  if (FExitItem) FExitItem->Caption = AExitCaption;
  if (FVisible) ApplyIcon();
}

void TProgObjTray::TrayRestoreClick() {
  if (!FForm || !FCreated) return;
  // The window comes back in its normal state, also when it was maximized.
  FForm->Iconize(false);
  FForm->Show();
  FForm->Maximize(false);
  FForm->Raise();
  FForm->SetFocus();
  // Undoes the SetVisible(true) made on minimizing, unless the icon is meant to stay.
  if (!TrayIconAlwaysVisible) SetVisible(false);
}

void TProgObjTray::TrayExitClick() {
  if (!FForm) return;
  // Must come before Close, which runs the window's close handling immediately; the program object
  // has to know by then that this is a real exit.
  if (OnExitRequested) OnExitRequested();
  FForm->Close();
}

void TProgObjTray::FormWindowStateChange(bool AMinimized) {
  // A restored window needs nothing here, because TrayRestoreClick handles the way back, including
  // the icon.
  if (!FForm || !FCreated || !AMinimized) return;
  // The icon is shown before the window is hidden, so that there is a way to bring the window
  // back.
  SetVisible(true);
  FForm->Hide();
}

// ---- the program object's windows -----------------------------------------------------

TQNDFrameWindows::TQNDFrameWindows(TQNDProgObjCore& AProgObj, TForm* AOwnerForm)
    : FProgObj(AProgObj), FForm(AOwnerForm), FMenus(AOwnerForm), FTray(AOwnerForm),
      FInfoDialog(std::make_unique<TInfoDialogObj>()) {
  // The callbacks capture this object and use the program object by reference, so the program
  // object must outlive the menus and the tray.
  FMenus.OnSettingsPage = [this](int32_t APage) { FProgObj.MenuSettingsClick(APage); };
  FMenus.OnInfoPage = [this](int32_t APage) { FProgObj.MenuInfoClick(APage); };
  FMenus.OnLink = [this](const std::string& ACaption) { FProgObj.OpenURL(ACaption, "m"); };
  FMenus.OnProfile = [this](const std::string& AProfile) { FProgObj.MenuProfileClick(AProfile); };
  FMenus.OnReset = [this] { FProgObj.MenuResetClick(); };
  FTray.OnExitRequested = [this] { FProgObj.SetTrayExitRequested(true); };
  // The program object as a component holds the pictures itself.
  if (auto* component = dynamic_cast<TQNDProgObj*>(&AProgObj))
    Pictures = [component](TProgObjPicture APicture) { return component->Picture(APicture); };
  // For German (language 1) the German header is taken, and if that is invalid the English one.
  // For other languages a valid image that was passed in is kept, and the English header fills in
  // only for an invalid one. Pictures is tested at each call, so it may be set after construction.
  FInfoDialog->OnFetchHeaderImage = [this](SprLanguageId ALanguage, wxImage& AImage) {
    if (!Pictures) return;
    if (ALanguage == 1) AImage = Pictures(popHeaderDE);
    if (!AImage.IsOk()) AImage = Pictures(popHeaderEN);
  };
}

// Defined here and not in the header, where TInfoDialogObj is only declared: unique_ptr needs the
// complete type to delete it.
TQNDFrameWindows::~TQNDFrameWindows() = default;

// Takes a snapshot of the switches, so a change in the program object reaches the menus at the
// next build. Dividers and profiles are callbacks instead and are asked for while the menus are
// being built.
void TQNDFrameWindows::ReadConfig() {
  TProgObjMenuConfig& c = FMenus.Config;
  const TQNDProgObjCore& p = FProgObj;
  c.MenuSettings = p.MenuSettings;
  c.MenuSettingsShowReset = p.MenuSettingsShowReset;
  c.MenuSoftware = p.MenuSoftware;
  c.MenuInfo = p.MenuInfo;
  c.SettingsTabCodePage = p.SettingsTabCodePage();
  c.SettingsTabLanguage = p.SettingsTabLanguage();
  c.SettingsTabSaveSettings = p.SettingsTabSaveSettings();
  c.SettingsTabFileAssociations = p.SettingsTabFileAssociations;
  c.SettingsTabAutoStart = p.SettingsTabAutoStart;
  c.SettingsTabContextMenu = p.SettingsTabContextMenu;
  c.SettingsTabProgramShortCut = p.SettingsTabProgramShortCut;
  c.SettingsTabAlwaysOnTop = p.SettingsTabAlwaysOnTop;
  c.CustomTabCount = p.Settings().GetCustomTabCount();
  c.TabMenuDivider = [this](int32_t APage) { return FProgObj.Settings().GetTabMenuDivider(APage); };
  c.ProfileList = [this] { return FProgObj.Settings().GetProfileList(true, true); };
}

void TQNDFrameWindows::CreateMenus() {
  ReadConfig();
  FMenus.CreateMenus();
}

void TQNDFrameWindows::UpdateProfilesMenu() {
  ReadConfig();
  FMenus.UpdateProfilesMenu();
}

bool TQNDFrameWindows::CreateTrayIcon() {
  if (!FForm) return false;
  // The tray keeps its own copy of this switch, so a later change in the program object does not
  // reach it by itself. A repeated call returns false but still refreshes the copy.
  FTray.TrayIconAlwaysVisible = FProgObj.TrayIconAlwaysVisible;
  return FTray.Create(FForm->GetIcon(), FProgObj.TrayMinimizeToTrayIcon);
}

void TQNDFrameWindows::SetTrayIconVisible(bool AVisible) { FTray.SetVisible(AVisible); }

void TQNDFrameWindows::TrayLanguageChanged(const std::string& AHint, const std::string& AOpenCaption,
                                           const std::string& AExitCaption) {
  FTray.SetLanguage(AHint, AOpenCaption, AExitCaption);
}

void TQNDFrameWindows::ShowSplashScreen(bool AGerman, int32_t ADuration, int32_t ACenterX, int32_t ACenterY) {
  if (!Pictures) return;
  ShowSplashScreenPicture(Pictures(AGerman ? popSplashDE : popSplashEN), ADuration, ACenterY, ACenterX);
}

// The dialog object lives as long as this one and is set up again on a change, not created anew.
// The program name comes from the program object, the other values from ASetup.
void TQNDFrameWindows::InfoDialogChanged(const TInfoDialogSetup& ASetup) {
  TInfoDialogObj& d = *FInfoDialog;
  d.ProgName = FProgObj.ProgName();
  d.ProgCompilationYear = ASetup.ProgCompilationYear;
  d.ProgYear = ASetup.ProgYear;
  d.ProgID = ASetup.ProgID;
  d.ProgURLRef = ASetup.ProgURLRef;
  d.ProgWebsite = ASetup.ProgWebsite;
  d.ProgVersion = ASetup.ProgVersion;
  d.ProgVersionAsYYMMDD = ASetup.ProgVersionAsYYMMDD;
  d.HasBatchVersion = ASetup.HasBatchVersion;
  d.SetInfoThanks(ASetup.InfoThanks);
  d.ColorLinks = ASetup.ColorLinks;
  d.HelpTexts = ASetup.HelpTexts;
  d.SetWindowFormStyle(static_cast<int32_t>(ASetup.WindowFormStyle));
  d.SetLanguage(ASetup.Language);
}

void TQNDFrameWindows::ShowInfoDialogPage(int32_t APage) { FInfoDialog->ShowDialog(APage); }
