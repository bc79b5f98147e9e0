// The program object: creation, properties, start-up, the window hooks, the
// command line, the window-size section and the web links. The interface
// language is in QNDProgObjCoreLanguage.cpp, the settings wrappers and the
// settings events in QNDProgObjCoreSettings.cpp.
#include "QNDProgObjCore.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "QNKBasic.h"
#include "QNKConfig.h"
#include "SprResGlobal.h"

namespace {

// __DATE__ ("Aug 12 2024") as "2024/08/12".
std::string DateFromCompiler(const char* ADate) {
  static const char* const kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  if (std::strlen(ADate) != 11) return "2024/08/12";
  int month = 1;
  for (int i = 0; i < 12; ++i)
    if (std::strncmp(kMonths + 3 * i, ADate, 3) == 0) month = i + 1;
  std::string day(ADate + 4, 2);
  if (day[0] == ' ') day[0] = '0';
  const std::string mm = (month < 10 ? "0" : "") + std::to_string(month);
  return std::string(ADate + 7, 4) + "/" + mm + "/" + day;
}

}  // namespace

std::string QNDBuildDate() {
#ifdef VX_BUILD_DATE
  return VX_BUILD_DATE;
#else
  return DateFromCompiler(__DATE__);
#endif
}

// ---------------------------------------------------------------------------
// Creation and destruction

TQNDProgObjCore::TQNDProgObjCore()
    : FSettings(std::make_unique<TSettingsObj>(this)), FFrameWindows(std::make_unique<IQNDFrameWindows>()) {
  FProgCompilationDate = QNDBuildDate();
  FIsInstalledInSystem = GetProgramFolder().rfind("/usr/bin/", 0) == 0;

  TSettingsObj& s = *FSettings;
  s.OnLanguageChange = [this](SprLanguageId ALanguage) { SettingsLanguageChange(ALanguage); };
  s.OnCodePageChange = [this](int32_t ACodePage, bool ABOM) { SettingsCodePageChange(ACodePage, ABOM); };
  s.OnSaveSettingsChange = [this] { SettingsSaveSettingsChange(); };
  s.OnProfilesChange = [this] { SettingsProfilesChange(); };
  s.OnCustomControlChange = [this](int32_t AID, const std::string& AValue, int32_t AValueInt) {
    SettingsCustomControlChange(AID, AValue, AValueInt);
  };
  s.OnLoadSettings = [this](TConfigSaver& ADoc) { SettingsLoad(ADoc); };
  s.OnSaveSettings = [this](TConfigSaver& ADoc) { SettingsSave(ADoc); };
  // A file holding only a window-size key that the save writes at some
  // values only (the maximized state, a single-border window's size) is one
  // of the program's settings files.
  for (const char* key : WindowSizeKeys) s.AddLoadHandlerKey(WindowSizeSection, key);
  s.OnResetSettings = [this](TSettingsObj&) { SettingsReset(); };
  s.OnButtonClick = [this](int32_t AID) { SettingsButtonClick(AID); };
  s.OnApplyAlwaysOnTop = [this](bool AValue) { SetAlwaysOnTop(AValue); };
  s.IsInstalledInSystem = FIsInstalledInSystem;

  FBatchKeyDefaults = BatchKeyDefaults();
  // From here on the shared text table holds the texts of the start language (English).
  SprSetLanguage(FLanguage);
  FInfoDialogSetup.ColorLinks = ColorLinks;
}

TQNDProgObjCore::~TQNDProgObjCore() {
  // The settings object's events point back here: silence them first.
  FSettings->OnLanguageChange = nullptr;
  FSettings->OnLoadSettings = nullptr;
  FSettings->OnSaveSettings = nullptr;
  FSettings->OnApplyAlwaysOnTop = nullptr;
  FInstanceManager.reset();
  FSettings.reset();
  FFrameWindows.reset();
}

void TQNDProgObjCore::SetFrameWindows(std::unique_ptr<IQNDFrameWindows> AWindows) {
  FFrameWindows = AWindows ? std::move(AWindows) : std::make_unique<IQNDFrameWindows>();
}

void TQNDProgObjCore::SleepMilliseconds(int32_t AMilliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(AMilliseconds));
}

// ---------------------------------------------------------------------------
// Properties that reach the settings object

void TQNDProgObjCore::SetProgName(const std::string& AValue) {
  if (AValue == FProgName) return;
  FProgName = AValue;
  FSettings->ProgName = AValue;
}

void TQNDProgObjCore::SetProgFileExtSettings(const std::string& AValue) {
  if (AValue == FProgFileExtSettings) return;
  FProgFileExtSettings = AValue;
  FSettings->SetProgFileExtSettings(AValue);
}

void TQNDProgObjCore::SetLanguages(TLanguageSet AValue) {
  if (AValue == FLanguages) return;
  FLanguages = AValue;
  FSettings->Languages = AValue;
}

void TQNDProgObjCore::SetEnableParameterTray(bool AValue) {
  if (AValue == FEnableParameterTray) return;
  FEnableParameterTray = AValue;
  FSettings->EnableParameterTray = AValue;
}

void TQNDProgObjCore::SetSettingsTabCodePage(bool AValue) {
  if (AValue == FSettingsTabCodePage) return;
  FSettingsTabCodePage = AValue;
  FSettings->TabCodePage = AValue;
}

void TQNDProgObjCore::SetSettingsTabLanguage(bool AValue) {
  if (AValue == FSettingsTabLanguage) return;
  FSettingsTabLanguage = AValue;
  FSettings->TabLanguage = AValue;
}

void TQNDProgObjCore::SetSettingsTabSaveSettings(bool AValue) {
  if (AValue == FSettingsTabSaveSettings) return;
  FSettingsTabSaveSettings = AValue;
  FSettings->TabSaveSettings = AValue;
}

void TQNDProgObjCore::SetSettingsSaveToAppDir(bool AValue) {
  if (AValue == FSettingsSaveToAppDir) return;
  FSettingsSaveToAppDir = AValue;
  FSettings->SetSaveToAppDir(AValue);
}

void TQNDProgObjCore::SetSettingsAutoSaveOnExit(bool AValue) {
  if (AValue == FSettingsAutoSaveOnExit) return;
  FSettingsAutoSaveOnExit = AValue;
  FSettings->SetAutoSaveOnExit(AValue);
}

void TQNDProgObjCore::SetSettingsSaveWindowSize(bool AValue) {
  if (AValue == FSettingsSaveWindowSize) return;
  FSettingsSaveWindowSize = AValue;
  FSettings->SetSaveWindowSize(AValue);
}

void TQNDProgObjCore::SetSettingsSaveNoDefaultValues(bool AValue) {
  if (AValue == FSettingsSaveNoDefaultValues) return;
  FSettingsSaveNoDefaultValues = AValue;
  FSettings->SaveNoDefaultValues = AValue;
}

void TQNDProgObjCore::SetSettingsLoadDefaultValueIfNoKey(bool AValue) {
  if (AValue == FSettingsLoadDefaultValueIfNoKey) return;
  FSettingsLoadDefaultValueIfNoKey = AValue;
  FSettings->LoadDefaultValueIfNoKey = AValue;
}

void TQNDProgObjCore::SetInfoThanks(const TStrArray& ALines) {
  FInfoDialogSetup.InfoThanks = ALines;
  InfoDialogChanged();
}

void TQNDProgObjCore::SetFileExtensions(const TStrArray& ALines) {
  FFileExtensions = ALines;
  FSettings->SetFileExtensions(ALines);
}

void TQNDProgObjCore::SetFileExtensionSettings(bool AValue) {
  if (AValue == FFileExtensionSettings) return;
  FFileExtensionSettings = AValue;
  FSettings->FileExtensionSettings = AValue;
}

// ---------------------------------------------------------------------------
// Start-up

bool TQNDProgObjCore::Initialize() {
  if (FInitialized) return true;  // the sequence runs once
  TSettingsObj& s = *FSettings;
  // 1. Batch mode only where the program enables it.
  BatchMode = EnableBatchProcessor && (HasCommandLineSwitch("-cl") || HasCommandLineSwitch("-batch"));
  s.BatchMode = BatchMode;
  s.BatchLoadStartSettingsInBatchMode = BatchLoadStartSettingsInBatchMode;

  // 2. Close-query and show hooks.
  if (FForm) InstallFormHooks();

  // 3. The system-integration pages stay off whatever the form set.
  SettingsTabFileAssociations = false;
  SettingsTabAutoStart = false;
  SettingsTabContextMenu = false;
  SettingsTabProgramShortCut = false;

  // 4. Single-instance rule.
  if (!AllowMultipleInstances) {
    if (HasCommandLineSwitch("-wait750")) SleepMilliseconds(750);
    FInstanceManager = std::make_unique<TInstanceManager>(ProgID, FForm ? FForm->WindowHandle() : 0);
    FInstanceManager->SendParamsToFistInstanceAutomatically = true;
    FInstanceManager->SetFirstInstanceToForeground = false;
    FInstanceManager->EnableNewInstanceNotifyProc = true;
    FInstanceManager->DisableNewInstanceNotifyProcForBatchVersion = true;
    if (FInstanceManager->IsAnotherInstanceRunning()) {
      InstanceWillBeClosed = true;
      SetShowMainForm(false);
      TerminateApplication();
      return false;
    }
    FInstanceManager->OnNewInstanceNotification = [this] { InstanceNotification(); };
    FInstanceManager->OnNewInstanceParams = [this](const TStrArray& AParams, bool ABatch) {
      InstanceNewParams(AParams, ABatch);
    };
  }

  // 5. Interface language and caption.
  LoadLanguage();
  UpdateCaption();

  // 6. A program started from inside a ZIP archive may not work fully.
  if (ShowWarningIfAppIsNotExtracted && IsRunningFromZipFolder()) ShowWarningBox(SprRes(3), SprRes(883));

  // 7. Start-up switches.
  if ((EnableParameterHide && HasCommandLineSwitch("-hide")) ||
      (FEnableParameterTray && HasCommandLineSwitch("-tray")) || BatchMode) {
    SetShowMainForm(false);
    SplashScreenAutoShow = false;
  }
  if (BatchMode && FBatchFileList) FBatchFileList->DisableThreads();

  // 8. The configuration of the settings object, then the start settings.
  s.SetLanguage(FLanguage);
  s.Languages = FLanguages;
  s.TabCodePage = FSettingsTabCodePage;
  s.TabLanguage = FSettingsTabLanguage;
  s.TabSaveSettings = FSettingsTabSaveSettings;
  s.TabAutoStart = SettingsTabAutoStart;
  s.TabContextMenu = SettingsTabContextMenu;
  s.TabFileAssociations = SettingsTabFileAssociations;
  s.TabProgramShortCut = SettingsTabProgramShortCut;
  s.TabAlwaysOnTop = SettingsTabAlwaysOnTop;
  s.ProgName = FProgName;
  s.ProgNameDE = ProgNameDE;
  s.ProgID = ProgID;
  s.ProgURLRef = GetURLRef("e");
  s.ProgVersionAsYYMMDD = GetProgVersionAsYYMMDD();
  s.SetProgFileExtSettings(FProgFileExtSettings);
  s.ProgWebsiteDE = ProgWebsiteDE;
  s.ProgWebsiteEN = ProgWebsiteEN;
  s.ProgWebsiteES = ProgWebsiteES;
  s.ProgWebsiteFR = ProgWebsiteFR;
  s.CodePage = FCodePage;
  s.CodePageWriteBOM = FCodePageWriteBOM;
  s.EnableParameterTray = FEnableParameterTray;
  s.EnableBatchProcessor = EnableBatchProcessor;
  s.FileExtensionSettings = FFileExtensionSettings;
  s.SetFileExtensions(FFileExtensions);
  s.ColorLinks = ColorLinks;
  s.SaveNoDefaultValues = FSettingsSaveNoDefaultValues;
  s.LoadDefaultValueIfNoKey = FSettingsLoadDefaultValueIfNoKey;
  s.SetSaveToAppDir(FSettingsSaveToAppDir);
  s.SetSaveWindowSize(FSettingsSaveWindowSize);
  s.SetAutoSaveOnExit(FSettingsAutoSaveOnExit);
  s.LoadStartSettings();
  s.ArrangeRegisteredContainers();

  // 9. Splash screen.
  if (SplashScreenAutoShow && FWindowFormStyle != fsSystemStayOnTop) ShowSplashScreen();

  // 10. Information dialog.
  FInfoDialogSetup.Language = FLanguage;
  FInfoDialogSetup.ProgCompilationYear = GetProgCompilationYear();
  FInfoDialogSetup.ProgYear = ProgYear;
  FInfoDialogSetup.ProgID = ProgID;
  FInfoDialogSetup.ProgURLRef = GetURLRef("h");
  FInfoDialogSetup.ProgWebsite = ProgWebsiteEN;
  FInfoDialogSetup.ProgVersion = GetProgVersion();
  FInfoDialogSetup.ProgVersionAsYYMMDD = GetProgVersionAsYYMMDD();
  FInfoDialogSetup.HasBatchVersion = EnableBatchProcessor;
  FInfoDialogSetup.ColorLinks = ColorLinks;
  InfoDialogChanged();

  // 11. The command line.
  const int count = ParamCount();
  if (count > 0) {
    TStrArray params;
    for (int i = 1; i <= count; ++i) params.push_back(ParamStr(i));
    FStartParams = true;
    ProcessParams(params, BatchMode);
    FStartParams = false;
  }

  // 12. A batch run never shows the window.
  if (BatchMode) {
    TerminateApplication();
    return false;
  }

  // 13. Menus, tray icon, size, captions.
  FFrameWindows->CreateMenus();
  UpdateProfilesMenu();
  if (TrayMinimizeToTrayIcon || TrayCloseToTrayIcon || FEnableParameterTray || TrayIconAlwaysVisible)
    CreateTrayIcon();
  if (EnableAutoMaximizeIfProgIsTooBigForScreen) AutoMaximize();
  SetLanguage(FLanguage);
  FInitialized = true;
  s.ProgObjInitialized = true;
  return true;
}

void TQNDProgObjCore::CreateTrayIcon() {
  if (FTrayIconCreated) return;
  FTrayIconCreated = FFrameWindows->CreateTrayIcon();
  if (FTrayIconCreated && (TrayIconAlwaysVisible || (FEnableParameterTray && HasCommandLineSwitch("-tray"))))
    FFrameWindows->SetTrayIconVisible(true);
}

void TQNDProgObjCore::DoFormCloseQuery(bool& CanClose) {
  FSettings->SaveOnExit();
  if (TrayCloseToTrayIcon && FTrayIconCreated && FForm) {
    if (FTrayExitRequested) {
      CanClose = true;
    } else {
      CanClose = false;
      FForm->Hide();
      FFrameWindows->SetTrayIconVisible(true);
    }
  }
}

void TQNDProgObjCore::DoFormShow() { FSettings->ApplyStoredPanelPositions(); }

void TQNDProgObjCore::SetAlwaysOnTop(bool AValue) {
  FWindowFormStyle = AValue ? fsSystemStayOnTop : fsNormal;
  if (FForm) FForm->SetFormStyle(FWindowFormStyle);
  FInfoDialogSetup.WindowFormStyle = FWindowFormStyle;
  InfoDialogChanged();
  if (OnFormStyleChange) OnFormStyleChange(FWindowFormStyle);
  FSettings->SetWindowFormStyle(FWindowFormStyle);
}

void TQNDProgObjCore::AutoMaximize() {
  if (!FForm) return;
  const TWindowPlacement p = FForm->GetPlacement();
  if (WindowTooBigForScreen(p.Width, p.Height, FForm->Screen())) FForm->SetWindowState(wsMaximized);
}

void TQNDProgObjCore::ShowSplashScreen() {
  int32_t cx = 0, cy = 0;
  if (FWindowSizeLoaded && FForm) {
    const TWindowPlacement p = FForm->GetPlacement();
    cx = p.Left + p.Width / 2;
    cy = p.Top + p.Height / 2;
  }
  if (FLanguage == 1 && HasPicture(popSplashDE))
    FFrameWindows->ShowSplashScreen(true, SplashScreenDuration, cx, cy);
  else if (HasPicture(popSplashEN))
    FFrameWindows->ShowSplashScreen(false, SplashScreenDuration, cx, cy);
}

std::string TQNDProgObjCore::CaptionText() const {
  return (FLanguage == 1 && !ProgNameDE.empty()) ? ProgNameDE : FProgName;
}

void TQNDProgObjCore::UpdateCaption() {
  const std::string caption = CaptionText();
  SetApplicationTitle(caption);
  if (FForm) FForm->SetCaption(caption);
}

void TQNDProgObjCore::MenuInfoClick(int32_t ATag) {
  if (ATag != 0) FFrameWindows->ShowInfoDialogPage(ATag);
}

// ---------------------------------------------------------------------------
// Command line

void TQNDProgObjCore::ProcessParams(const TStrArray& AParams, bool ABatch) {
  TCommandLineSort sort;
  SortCommandLineParams(
      AParams, FProgFileExtSettings, FBatchKeyDefaults,
      [this](const std::string& AFileName) {
        // At start the settings object has loaded every settings file of the
        // command line already, after the start file (step 8), and the last
        // of them gave its result: loading each a second time showed a file
        // that cannot be read twice, the second box under the splash screen.
        if (FStartParams) return FSettings->StartSettingsLoaded();
        return FSettings->LoadSettings(CommandLineSettingsPath(AFileName), false);
      },
      sort);
  FBatchText += sort.BatchText;
  if (ABatch) {
    if (FBatchFileList) {
      FBatchFileList->PrepareForBatch();
      for (const std::string& f : sort.Files) FBatchFileList->AddFile(f);
      if (!sort.Folders.empty()) {
        FBatchFileList->ApplyOptions(BatchFileListOptions(sort.KeyValues));
        for (const std::string& d : sort.Folders) FBatchFileList->AddFolder(d);
      }
    }
    if (FBatchSaveContainer) FBatchSaveContainer->ApplyOptions(BatchSaveOptions(sort));
    if (OnBatchProcess) {
      try {
        OnBatchProcess(sort.Files, sort.Folders, sort.Parameters, sort.KeyValues);
      } catch (...) {
        // A failing batch run ends like any other: the program terminates.
      }
    }
  } else if (OnOpenFiles && (!sort.Files.empty() || !sort.Folders.empty())) {
    OnOpenFiles(sort.Files, sort.Folders);
  }
}

void TQNDProgObjCore::InstanceNewParams(const TStrArray& AParams, bool ABatch) {
  if (OnNewInstance) OnNewInstance(AParams, ABatch && EnableBatchProcessor);
}

void TQNDProgObjCore::InstanceNotification() {
  if (!FForm || BatchMode) return;
  if (FForm->IsVisible()) {
    if (FInstanceManager) FInstanceManager->BringFirstInstanceToFront();
    FForm->ShowAndFocus();
    return;
  }
  FForm->SetWindowState(wsNormal);
  FForm->ShowAndFocus();
  if (FTrayIconCreated && !TrayIconAlwaysVisible) FFrameWindows->SetTrayIconVisible(false);
}

// ---------------------------------------------------------------------------
// Window size

void TQNDProgObjCore::SaveWindowSize(TConfigSaver& ASettings) {
  if (!FForm) return;
  WriteWindowSizeSection(ASettings, FForm->GetPlacement(), FSettingsSaveNoDefaultValues);
  FSettings->SavePanelPositions(ASettings);
  if (OnWindowSizeSave) OnWindowSizeSave(WindowSizeSection, ASettings);
}

void TQNDProgObjCore::LoadWindowSize(TConfigSaver& ASettings) {
  if (!FForm || !FSettingsSaveWindowSize) return;
  const TWindowSizeLoad r = ReadWindowSizeSection(ASettings, FForm->Desktop(), FForm->GetPlacement());
  if (r.Maximized) {
    FForm->SetWindowState(wsMaximized);
  } else {
    FForm->SetPositionDesigned();
    FForm->ApplyStoredBounds(r);
    if (r.Loaded()) FWindowSizeLoaded = true;
  }
  FSettings->LoadPanelPositions(ASettings);
  if (OnWindowSizeLoad) OnWindowSizeLoad(WindowSizeSection, ASettings);
}

// ---------------------------------------------------------------------------
// Web links

std::string TQNDProgObjCore::GetWebLink(int32_t AKind) const {
  return GetWebLinkAddress(AKind, FLanguage, TProgWebsites{ProgWebsiteEN, ProgWebsiteDE, ProgWebsiteES, ProgWebsiteFR});
}

std::string TQNDProgObjCore::GetURLRef(const std::string& AKind) const {
  return MakeURLRef(ProgID, AKind, FLanguage, GetProgVersionAsYYMMDD());
}

std::string TQNDProgObjCore::CompletedURL(const std::string& AURL, const std::string& AKind) const {
  return CompleteURL(AURL, AKind.empty() ? std::string() : GetURLRef(AKind));
}

bool TQNDProgObjCore::OpenURL(const std::string& AURL, const std::string& AKind) {
  const std::string url = CompletedURL(AURL, AKind);
  if (!IsOpenableWebURL(url)) return false;
  return LaunchURL(url);
}

std::string TQNDProgObjCore::ProfileFileName(const std::string& AProfile) const {
  const std::string file = AProfile + "." + FSettings->GetProgFileExtSettings();
  const std::string programFolder = GetProgramFolder();  // ends in "/"
  std::string found;
  for (const std::string& path : FSettings->GetProfileFiles(true, true)) {
    const size_t slash = path.find_last_of('/');
    if (path.compare(slash + 1, std::string::npos, file) != 0) continue;
    if (path.compare(0, slash + 1, programFolder) == 0) return path;
    if (found.empty()) found = path;
  }
  return found;
}

// A profile entry loads the profile's own file: the one in the program folder
// when there is one, else the one in the user folder (the load never looks in
// the folder the program was started from).
bool TQNDProgObjCore::MenuProfileClick(const std::string& AProfile) {
  const std::string path = ProfileFileName(AProfile);
  // A profile whose file went since the menu was built: the load of its file
  // in the user folder fails and says so.
  return FSettings->LoadSettings(path.empty() ? GetUserConfigDir(ProgName()) + AProfile + "." +
                                                    FSettings->GetProgFileExtSettings()
                                              : path,
                                 true);
}
