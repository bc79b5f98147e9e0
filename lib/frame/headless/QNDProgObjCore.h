// The program object without the toolkit: the identity of a program of the
// family, its settings object, the start-up sequence, the command line, the
// interface language, the window-size section, the settings wrappers and
// events, and the web links. The main window is reached through the small
// interface IProgObjForm, the windows built elsewhere (menus, tray icon,
// splash screen, information dialog) through IQNDFrameWindows; both have
// no-op defaults, so the whole sequence runs headless in tests.
// TQNDProgObj (QNDProgObj.h) is this object as a component of a wx form.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "QNKArrayObjects.h"
#include "QNKCommandLine.h"
#include "QNKInstanceManager.h"
#include "QNKSettingsObject.h"
#include "QNKTypes.h"
#include "QNKWebLinks.h"
#include "QNKWindowSize.h"
#include "SprConsts.h"

class TQNDProgObjCore;

// Form styles of the program's windows.
enum TFormStyle : int32_t { fsNormal = 0, fsStayOnTop = 1, fsSystemStayOnTop = 2 };

// A program text number as the declaring code passes it: only a whole or
// floating-point number counts; a text, a Boolean or nothing gives no text.
class TVariant {
 public:
  enum TKind { vkEmpty, vkInteger, vkFloat, vkString, vkBoolean };
  TVariant() = default;
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  TVariant(T AValue)
      : FKind(vkInteger),
        FInt(static_cast<int64_t>(AValue)),
        FAboveInt64(std::is_unsigned_v<T> && static_cast<uint64_t>(AValue) > uint64_t(INT64_MAX)) {}
  template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  TVariant(T AValue) : FKind(vkFloat), FFloat(static_cast<double>(AValue)) {}
  TVariant(bool AValue) : FKind(vkBoolean), FInt(AValue ? 1 : 0) {}
  TVariant(const char* AValue) : FKind(vkString), FStr(AValue ? AValue : "") {}
  TVariant(std::string AValue) : FKind(vkString), FStr(std::move(AValue)) {}
  TKind Kind() const { return FKind; }
  int64_t AsInt64() const { return FInt; }
  // An unsigned 64-bit number above the signed range: AsInt64 wraps it.
  bool AboveInt64() const { return FAboveInt64; }
  double AsDouble() const { return FFloat; }
  const std::string& AsString() const { return FStr; }

 private:
  TKind FKind = vkEmpty;
  int64_t FInt = 0;
  bool FAboveInt64 = false;
  double FFloat = 0;
  std::string FStr;
};

// What the information dialog is configured with (it is built elsewhere).
struct TInfoDialogSetup {
  SprLanguageId Language = 0;
  std::string ProgCompilationYear;
  std::string ProgYear;
  std::string ProgID;
  std::string ProgURLRef;
  std::string ProgWebsite;
  std::string ProgVersion;
  std::string ProgVersionAsYYMMDD;
  bool HasBatchVersion = false;
  TStrArray InfoThanks;
  uint32_t ColorLinks = 0;
  TFormStyle WindowFormStyle = fsNormal;
  TIntArray HelpTexts;
};

// The main window as the program object drives it.
class IProgObjForm {
 public:
  virtual ~IProgObjForm() = default;
  virtual TWindowPlacement GetPlacement() const = 0;
  virtual void SetWindowState(TWindowState AState) = 0;
  // The stored position counts from now on (no centring).
  virtual void SetPositionDesigned() {}
  // Applies the values whose Has flag is set.
  virtual void ApplyStoredBounds(const TWindowSizeLoad& ABounds) = 0;
  // The desktop of all monitors (for restoring a position) and the screen
  // the window is on (for the too-big check).
  virtual TScreenInfo Desktop() const = 0;
  virtual TScreenInfo Screen() const { return Desktop(); }
  virtual void SetCaption(const std::string& ACaption) = 0;
  virtual void SetRightToLeft(bool /*ARightToLeft*/) {}
  virtual void DisableAutoSizing() {}
  virtual void EnableAutoSizing() {}
  virtual void SetFormStyle(TFormStyle /*AStyle*/) {}
  virtual intptr_t WindowHandle() const { return 0; }
  virtual bool IsVisible() const { return true; }
  virtual void Hide() {}
  // Shows the window (when hidden) and gives it the focus.
  virtual void ShowAndFocus() {}
  // Calls AVisit with the name of every component of the window, in
  // component order; when AVisit returns true, the component's caption
  // becomes ACaption and its visibility AVisible (components without a
  // caption ignore it). Menus are refreshed afterwards.
  using TCaptionVisitor = std::function<bool(const std::string& AName, std::string& ACaption, bool& AVisible)>;
  virtual void CaptionComponents(const TCaptionVisitor& /*AVisit*/) {}
};

// The windows that other parts of the frame build: menus (settings,
// software, information), tray icon, splash screen, information dialog.
// Every operation does nothing until an implementation is installed.
class IQNDFrameWindows {
 public:
  virtual ~IQNDFrameWindows() = default;
  virtual void CreateMenus() {}
  virtual void UpdateProfilesMenu() {}
  // Creates the tray icon; false when none could be made.
  virtual bool CreateTrayIcon() { return false; }
  virtual void SetTrayIconVisible(bool /*AVisible*/) {}
  virtual void TrayLanguageChanged(const std::string& /*AHint*/, const std::string& /*AOpenCaption*/,
                                   const std::string& /*AExitCaption*/) {}
  // Shows the splash picture (German one when AGerman) for ADuration ms,
  // centred on (ACenterX, ACenterY), or on the screen for (0, 0).
  virtual void ShowSplashScreen(bool /*AGerman*/, int32_t /*ADuration*/, int32_t /*ACenterX*/,
                                int32_t /*ACenterY*/) {}
  // The information dialog's configuration changed (start-up, language,
  // form style, help texts).
  virtual void InfoDialogChanged(const TInfoDialogSetup& /*ASetup*/) {}
  virtual void ShowInfoDialogPage(int32_t /*APage*/) {}
};

using TProgObjOpenFilesNotification = std::function<void(const TStrArray& AFiles, const TStrArray& AFolders)>;
using TProgObjBatchProcessProc = std::function<void(const TStrArray& AFiles, const TStrArray& AFolders,
                                                    const TStrArray& AParameters, TKeyValueArrayObj& AKeyValues)>;
using TProgObjNewInstanceProc = std::function<void(const TStrArray& AParams, bool ABatchProcess)>;
using TProgObjFormStyleChangeNotification = std::function<void(TFormStyle ANewFormStyle)>;
using TProgObjNotifyEvent = std::function<void(TQNDProgObjCore* ASender)>;

// Pictures that the toolkit side holds.
enum TProgObjPicture { popSplashEN, popSplashDE, popHeaderEN, popHeaderDE };

class TQNDProgObjCore {
 public:
  TQNDProgObjCore();
  virtual ~TQNDProgObjCore();
  TQNDProgObjCore(const TQNDProgObjCore&) = delete;
  TQNDProgObjCore& operator=(const TQNDProgObjCore&) = delete;

  // ---- Identity ---------------------------------------------------------------
  std::string ProgID = "XX";
  const std::string& ProgName() const { return FProgName; }
  void SetProgName(const std::string& AValue);
  std::string ProgNameDE;
  std::string ProgWebsiteDE = "www.example.org/de/software";
  std::string ProgWebsiteEN = "www.example.org/en/software";
  std::string ProgWebsiteES = "es.example.org/software";
  std::string ProgWebsiteFR = "fr.example.org/logiciels";
  std::string ProgYear = "2008";
  // The build date as "yyyy/mm/dd", fixed when the program is built.
  const std::string& ProgCompilationDate() const { return FProgCompilationDate; }
  std::string GetProgCompilationYear() const { return ProgCompilationYearFromDate(FProgCompilationDate); }
  std::string GetProgVersion() const { return ProgVersionFromDate(FProgCompilationDate); }
  std::string GetProgVersionAsYYMMDD() const { return ProgVersionYYMMDDFromDate(FProgCompilationDate); }
  const std::string& ProgFileExtSettings() const { return FProgFileExtSettings; }
  void SetProgFileExtSettings(const std::string& AValue);
  bool IsInstalledInSystem() const { return FIsInstalledInSystem; }
  bool ShowWarningIfAppIsNotExtracted = true;

  // ---- Mirrors of the settings object ----------------------------------------
  int32_t CodePage() const { return FCodePage; }
  bool CodePageWriteBOM() const { return FCodePageWriteBOM; }
  SprLanguageId Language() const { return FLanguage; }
  TLanguageSet Languages() const { return FLanguages; }
  void SetLanguages(TLanguageSet AValue);
  TFormStyle WindowFormStyle() const { return FWindowFormStyle; }

  // ---- Start-up options ---------------------------------------------------------
  bool SplashScreenAutoShow = true;
  int32_t SplashScreenDuration = 2500;
  uint32_t ColorLinks = 0xB57254;
  bool AllowMultipleInstances = true;
  bool EnableParameterHide = false;
  bool EnableParameterTray() const { return FEnableParameterTray; }
  void SetEnableParameterTray(bool AValue);
  bool EnableBatchProcessor = false;
  bool EnableAutoMaximizeIfProgIsTooBigForScreen = true;
  bool BatchMode = false;
  bool BatchLoadStartSettingsInBatchMode = false;
  bool InstanceWillBeClosed = false;

  // ---- Settings pages and menus -------------------------------------------------
  bool SettingsTabCodePage() const { return FSettingsTabCodePage; }
  void SetSettingsTabCodePage(bool AValue);
  bool SettingsTabLanguage() const { return FSettingsTabLanguage; }
  void SetSettingsTabLanguage(bool AValue);
  bool SettingsTabSaveSettings() const { return FSettingsTabSaveSettings; }
  void SetSettingsTabSaveSettings(bool AValue);
  bool SettingsTabFileAssociations = true;
  bool SettingsTabContextMenu = false;
  bool SettingsTabProgramShortCut = false;
  bool SettingsTabAutoStart = false;
  bool SettingsTabAlwaysOnTop = true;
  bool MenuSettings = true;
  bool MenuSettingsShowReset = true;
  bool MenuSoftware = true;
  bool MenuInfo = true;

  // ---- Settings storage (forwarded to the settings object on change) --------------
  bool SettingsSaveToAppDir() const { return FSettingsSaveToAppDir; }
  void SetSettingsSaveToAppDir(bool AValue);
  bool SettingsAutoSaveOnExit() const { return FSettingsAutoSaveOnExit; }
  void SetSettingsAutoSaveOnExit(bool AValue);
  bool SettingsSaveWindowSize() const { return FSettingsSaveWindowSize; }
  void SetSettingsSaveWindowSize(bool AValue);
  bool SettingsSaveNoDefaultValues() const { return FSettingsSaveNoDefaultValues; }
  void SetSettingsSaveNoDefaultValues(bool AValue);
  bool SettingsLoadDefaultValueIfNoKey() const { return FSettingsLoadDefaultValueIfNoKey; }
  void SetSettingsLoadDefaultValueIfNoKey(bool AValue);

  // ---- Tray ---------------------------------------------------------------------------
  bool TrayMinimizeToTrayIcon = false;
  bool TrayCloseToTrayIcon = false;
  bool TrayIconAlwaysVisible = false;
  bool TrayIconCreated() const { return FTrayIconCreated; }
  // The tray's exit entry was used: the next close really closes.
  void SetTrayExitRequested(bool AValue) { FTrayExitRequested = AValue; }
  bool TrayExitRequested() const { return FTrayExitRequested; }

  // ---- Lists --------------------------------------------------------------------------
  const TStrArray& InfoThanks() const { return FInfoDialogSetup.InfoThanks; }
  void SetInfoThanks(const TStrArray& ALines);
  const TStrArray& FileExtensions() const { return FFileExtensions; }
  void SetFileExtensions(const TStrArray& ALines);
  bool FileExtensionSettings() const { return FFileExtensionSettings; }
  void SetFileExtensionSettings(bool AValue);

  // ---- Events -----------------------------------------------------------------------
  TProgObjOpenFilesNotification OnOpenFiles;
  TProgObjBatchProcessProc OnBatchProcess;
  TProgObjNewInstanceProc OnNewInstance;
  TLanguageChangeNotification OnLanguageChange;
  TCodePageChangeNotification OnCodePageChange;
  TProgObjFormStyleChangeNotification OnFormStyleChange;
  TTabCustomControlChangeNotification OnSettingsCustomInputChange;
  TSettingsLoadOrSaveNotification OnSettingsSave;
  TSettingsLoadOrSaveNotification OnSettingsLoad;
  TProgObjNotifyEvent OnSettingsReset;
  TSettingsButtonClickNotification OnSettingsButtonClick;
  TWindowSizeLoadOrSaveNotification OnWindowSizeSave;
  TWindowSizeLoadOrSaveNotification OnWindowSizeLoad;

  // ---- Collaborators ------------------------------------------------------------------
  TSettingsObj& Settings() { return *FSettings; }
  const TSettingsObj& Settings() const { return *FSettings; }
  // The main window (not owned); nullptr: no owner form.
  void SetOwnerForm(IProgObjForm* AForm) { FForm = AForm; }
  IProgObjForm* OwnerForm() const { return FForm; }
  // The menus, tray icon, splash screen and information dialog (owned).
  void SetFrameWindows(std::unique_ptr<IQNDFrameWindows> AWindows);
  IQNDFrameWindows& FrameWindows() { return *FFrameWindows; }
  const TInfoDialogSetup& InfoDialogSetup() const { return FInfoDialogSetup; }
  // A file list and a save-settings panel for batch runs (not owned; none
  // in this program); attach them before Initialize.
  void AttachBatchTargets(IBatchFileList* AFileList, IBatchSaveContainer* ASaveContainer) {
    FBatchFileList = AFileList;
    FBatchSaveContainer = ASaveContainer;
  }
  // Text of the batch keys "a" and "al" collected so far.
  const std::string& BatchText() const { return FBatchText; }
  const TKeyValueArrayObj& BatchKeyDefaultsList() const { return FBatchKeyDefaults; }
  TInstanceManager* InstanceManager() const { return FInstanceManager.get(); }
  bool Initialized() const { return FInitialized; }
  bool WindowSizeLoaded() const { return FWindowSizeLoaded; }

  // ---- Start-up and the window hooks ----------------------------------------------------
  // Runs the start-up sequence once; false when the program ends itself
  // (another instance took over, or a batch run).
  bool Initialize();
  // Close request of the main window: saves the start file when automatic
  // saving is on, then turns the close into hiding to the tray when so set.
  void DoFormCloseQuery(bool& CanClose);
  // The main window is shown: stored splitter positions are applied.
  void DoFormShow();
  void SetAlwaysOnTop(bool AValue);
  void AutoMaximize();
  void ShowSplashScreen();
  void UpdateCaption();
  // The caption of the window and the application title.
  std::string CaptionText() const;
  void ShowSettingsDialog(int32_t APage) { FSettings->ShowSettingsDialog(APage); }

  // ---- Command line ------------------------------------------------------------------------
  void ProcessParams(const TStrArray& AParams, bool ABatch);
  void InstanceNewParams(const TStrArray& AParams, bool ABatch);
  void InstanceNotification();

  // ---- Interface language --------------------------------------------------------------------
  // The start language from "lang.cfg", else LC_ALL / LC_MESSAGES / LANG.
  SprLanguageId StartLanguage() const;
  void LoadLanguage();
  void SetLanguage(SprLanguageId ALanguage);
  void SettingsLanguageChange(SprLanguageId ANewLanguage);
  std::string PickLanguageText(const std::string& AEN, const std::string& ADE, const std::string& AES,
                               const std::string& AFR, const std::string& AIT) const;
  // The caption of a component by its name after a language switch; false
  // for a name that is not captioned.
  bool ComponentCaption(const std::string& AName, std::string& ACaption, bool& AVisible) const;
  // Caption of the registered link labels: donation link + " - " + "Thank you".
  std::string DonateLabelCaption() const;

  // ---- Window size ---------------------------------------------------------------------------------
  void SaveWindowSize(TConfigSaver& ASettings);
  void LoadWindowSize(TConfigSaver& ASettings);

  // ---- Web links -----------------------------------------------------------------------------------
  std::string GetWebLink(int32_t AKind) const;
  std::string GetURLRef(const std::string& AKind) const;
  // Completes the address and opens it in the browser; false when the
  // address is not an http(s) address or nothing opened it.
  bool OpenURL(const std::string& AURL, const std::string& AKind);
  // The address OpenURL would open.
  std::string CompletedURL(const std::string& AURL, const std::string& AKind) const;
  // Opens the donation page from a link label.
  bool DonateLabelClick() { return OpenURL(GetWebLink(0), "s"); }

  // ---- Menu commands --------------------------------------------------------------------------------
  void MenuSettingsClick(int32_t ATag) { FSettings->ShowSettingsDialog(ATag); }
  void MenuInfoClick(int32_t ATag);
  // Loads the profile AProfile (a name of the settings menu) from its own file.
  bool MenuProfileClick(const std::string& AProfile);
  // The file of the profile AProfile: the one a load by name reads (the
  // program folder's before the user folder's); empty when there is none.
  std::string ProfileFileName(const std::string& AProfile) const;
  void MenuResetClick() { FSettings->ResetSettings(); }
  void UpdateProfilesMenu() { FFrameWindows->UpdateProfilesMenu(); }

  // ---- Settings wrappers ---------------------------------------------------------------------------
  static int32_t VariantToTextId(const TVariant& AValue);
  void SetHelpTexts(const TVariant& AText1, const TVariant& AText2, const TVariant& AText3, const TVariant& AText4,
                    const TVariant& AText5);

  int32_t AddSettingsTab(uint16_t ACaptionTextIndex, const std::string& AIniSection);
  int32_t AddSettingsTabProgText(const TVariant& AProgText, const std::string& AIniSection);
  void AddSettingsLabel(int32_t APage, uint16_t ACaptionTextIndex, bool AIsHeading, bool ASameRow, int32_t ALeft,
                        int32_t AWidth, int32_t AID);
  void AddSettingsLabelProgText(int32_t APage, const TVariant& AProgText, bool AIsHeading, bool ASameRow,
                                int32_t ALeft, int32_t AWidth, int32_t AID);
  int32_t AddSettingsCheckBox(int32_t APage, uint16_t ACaptionTextIndex, bool AAsRadioButton,
                              const std::string& AIniKey, bool ADefault, int32_t AID, bool ASameRow, int32_t ALeft);
  int32_t AddSettingsCheckBoxProgText(int32_t APage, const TVariant& AProgText, bool AAsRadioButton,
                                      const std::string& AIniKey, bool ADefault, int32_t AID, bool ASameRow,
                                      int32_t ALeft);
  int32_t AddSettingsPlainCheckBox(int32_t APage, uint16_t ACaptionTextIndex, const std::string& AIniKey,
                                   bool ADefault, int32_t AID, bool ASameRow, int32_t ALeft);
  int32_t AddSettingsRadioGroup(int32_t APage, const std::string& AIniKey, int32_t ADefault, int32_t AGroupID);
  int32_t AddSettingsRadioGroupButton(int32_t APage, int32_t AGroupID, int32_t AValue, const std::string& AIniKey,
                                      uint16_t ACaptionTextIndex, bool ASameRow, int32_t ALeft, int32_t AWidth);
  int32_t AddSettingsRadioGroupButtonProgText(int32_t APage, int32_t AGroupID, int32_t AValue,
                                              const std::string& AIniKey, const TVariant& AProgText, bool ASameRow,
                                              int32_t ALeft, int32_t AWidth);
  int32_t AddSettingsEdit(int32_t APage, uint16_t ACaptionTextIndex, bool ALayout, const std::string& AIniKey,
                          const std::string& ADefault, int32_t AID, bool ASameRow, int32_t ALeft, int32_t AWidth);
  int32_t AddSettingsEditProgText(int32_t APage, const TVariant& AProgText, bool ALayout, const std::string& AIniKey,
                                  const std::string& ADefault, int32_t AID, bool ASameRow, int32_t ALeft,
                                  int32_t AWidth);
  int32_t AddSettingsPlainEdit(int32_t APage, const std::string& AIniKey, const std::string& ADefault, int32_t AID,
                               bool ASameRow, int32_t ALeft, int32_t AWidth);
  int32_t AddSettingsFontNameEdit(int32_t APage, uint16_t ACaptionTextIndex, bool ALayout,
                                  const std::string& AIniKey, const std::string& ADefault, int32_t AID, bool ASameRow,
                                  int32_t ALeft, int32_t AWidth);
  int32_t AddSettingsCodePageComboBox(int32_t APage, uint16_t ACaptionTextIndex, bool ALayout,
                                      const std::string& AIniKey, int32_t ADefault, int32_t AID, bool ASameRow,
                                      int32_t ALeft, int32_t AWidth);
  int32_t AddSettingsTextDialogButtonProgText(int32_t APage, const TVariant& AProgText, const std::string& AIniKey,
                                              const std::string& ADefault, int32_t AID, bool ASameRow,
                                              int32_t ALeft);
  int32_t AddSettingsResetButtonProgText(int32_t APage, const TVariant& AProgText, int32_t AResetID, bool ASameRow,
                                         int32_t ALeft, int32_t AID);
  int32_t AddSettingsCharacterSetCheckBox(int32_t APage, uint16_t ACaptionTextIndex, int32_t ATargetID,
                                          const std::string& ACharacters, bool ASameRow, int32_t ALeft, int32_t AID);
  int32_t AddSettingsCharacterSetCheckBoxProgText(int32_t APage, const TVariant& AProgText, int32_t ATargetID,
                                                  const std::string& ACharacters, bool ASameRow, int32_t ALeft,
                                                  int32_t AID);
  bool SetSettingsItemDialogTextProgText(int32_t AID, const TVariant& AProgText);
  std::string GetSettingsItemValueStr(int32_t AID, const std::string& ADefault) const;
  bool GetSettingsItemValueBool(int32_t AID, bool ADefault) const;
  int32_t GetSettingsItemValueInt(int32_t AID, int32_t ADefault) const;
  long double GetSettingsItemValueFloat(int32_t AID, long double ADefault) const;
  int32_t RegisterSettingsComboBox(ISORegisteredControl* ACombo, const std::string& AIniSection,
                                   const std::string& AIniKey, const std::string& ADefault);

  // ---- Handlers of the settings object's events -----------------------------------------------------
  void SettingsCodePageChange(int32_t ANewCodePage, bool AWriteBOM);
  void SettingsSaveSettingsChange();
  void SettingsProfilesChange() { UpdateProfilesMenu(); }
  void SettingsCustomControlChange(int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt);
  void SettingsButtonClick(int32_t AControlID);
  void FollowSettingsCodePage();
  void SettingsLoad(TConfigSaver& ASettings);
  void SettingsSave(TConfigSaver& ASettings);
  void SettingsReset();

 protected:
  // ---- What the toolkit side does (no-op defaults) ----------------------------------------------------
  // Installs the close-query and show hooks on the owner form.
  virtual void InstallFormHooks() {}
  virtual void ShowWarningBox(const std::string& /*ACaption*/, const std::string& /*AText*/) {}
  // The application's ShowMainForm and Terminate.
  virtual void SetShowMainForm(bool /*AShow*/) {}
  virtual void TerminateApplication() {}
  virtual void SetApplicationTitle(const std::string& /*ATitle*/) {}
  virtual void SleepMilliseconds(int32_t AMilliseconds);
  virtual bool HasPicture(TProgObjPicture /*APicture*/) const { return false; }
  // Hands an http(s) address to the default browser (never to a shell).
  virtual bool LaunchURL(const std::string& /*AURL*/) { return false; }
  // Captions the registered link labels.
  virtual void DonateLabelsChanged(const std::string& /*ACaption*/) {}
  // The build date ("yyyy/mm/dd"); the build sets it.
  void SetProgCompilationDate(const std::string& ADate) { FProgCompilationDate = ADate; }

 private:
  void CreateTrayIcon();
  void InfoDialogChanged() { FFrameWindows->InfoDialogChanged(FInfoDialogSetup); }
  static constexpr int32_t NoProgTextIndex = std::numeric_limits<int32_t>::min();
  int32_t ProgTextIndex(const TVariant& AProgText) const;

  std::unique_ptr<TSettingsObj> FSettings;
  std::unique_ptr<IQNDFrameWindows> FFrameWindows;
  std::unique_ptr<TInstanceManager> FInstanceManager;
  IProgObjForm* FForm = nullptr;
  IBatchFileList* FBatchFileList = nullptr;
  IBatchSaveContainer* FBatchSaveContainer = nullptr;
  TKeyValueArrayObj FBatchKeyDefaults;
  std::string FBatchText;
  TInfoDialogSetup FInfoDialogSetup;

  std::string FProgName = "ProgName";
  std::string FProgCompilationDate;
  std::string FProgFileExtSettings = "cfg";
  bool FIsInstalledInSystem = false;
  int32_t FCodePage = 65001;
  bool FCodePageWriteBOM = false;
  SprLanguageId FLanguage = 0;
  TLanguageSet FLanguages = LanguageSetOf({langEN, langDE});
  TFormStyle FWindowFormStyle = fsNormal;
  bool FEnableParameterTray = false;
  bool FSettingsTabCodePage = false;
  bool FSettingsTabLanguage = true;
  bool FSettingsTabSaveSettings = true;
  bool FSettingsSaveToAppDir = false;
  bool FSettingsAutoSaveOnExit = false;
  bool FSettingsSaveWindowSize = true;
  bool FSettingsSaveNoDefaultValues = true;
  bool FSettingsLoadDefaultValueIfNoKey = true;
  TStrArray FFileExtensions;
  bool FFileExtensionSettings = true;
  bool FTrayIconCreated = false;
  bool FTrayExitRequested = false;
  bool FInitialized = false;
  bool FStartParams = false;  // ProcessParams runs for the process's own command line at start
  bool FWindowSizeLoaded = false;
};

// The build date of this library as "yyyy/mm/dd".
std::string QNDBuildDate();
