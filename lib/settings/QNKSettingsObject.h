// The settings registry: every option of the program as a numbered item on a
// settings page, the registered controls whose state the settings files keep,
// the state of the standard pages (code page, language, save options, system
// integration), and the settings files themselves (start file, profiles,
// chosen files, "lang.cfg", panel positions).
//
// Items are declared once by number with key, default and caption (a SprRes
// entry) and read back by that number. Values are kept as text (ValueStr,
// what the files store) and as an integer (ValueInt). The settings window and
// every dialog are reached through QNKSettingsInterfaces.h.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QNKConfig.h"
#include "QNKSettingsInterfaces.h"
#include "QNKTextFiles.h"
#include "QNKTypes.h"
#include "SprConsts.h"

// Item types.
enum TSOControlType : int32_t {
  ctHeading = 0,
  ctLabel = 1,
  ctHTML = 2,
  ctHTMLSection = 3,
  ctCheckBox = 4,
  ctRadioButton = 5,
  ctEdit = 6,
  ctEditTextTop = 7,
  ctEditTextRight = 8,
  ctComboBox = 9,
  ctComboBoxTextTop = 10,
  ctComboBoxTextRight = 11,
  ctTextDialogButton = 12,
  ctButton = 13,
  ctRadioGroup = 14,
  ctRadioGroupButton = 15,
  ctColorEditTextTop = 16,
  ctColorEditTextRight = 17,
  ctFontNameEditTextTop = 18,
  ctFontNameEditTextRight = 19,
  ctCodePageComboBoxTextTop = 20,
  ctCodePageComboBoxTextRight = 21,
  ctFontStyleComboBoxTextRight = 22,
  ctFontStyleComboBoxTextTop = 23,
  ctAlignmentComboBoxTextTop = 24,
  ctAlignmentComboBoxTextRight = 25,
  ctAlignmentVerticalComboBoxTextTop = 26,
  ctAlignmentVerticalComboBoxTextRight = 27,
  ctResetButton = 28,
  ctFileListButton = 29,
  ctCharacterSetCheckBox = 30
};

// Pseudo tabs: the standard pages of the settings window.
constexpr int32_t SOTabCodePage = 7000;
constexpr int32_t SOTabLanguage = 7001;
constexpr int32_t SOTabSave = 7002;
constexpr int32_t SOTabSystemIntegration = 7003;

struct TSOTabRec {
  int32_t CaptionTextIndex = 0;
  int32_t MenuCaptionTextIndex = 0;
  bool MenuDivider = false;
  std::string IniSection;
};

struct TSOItemRec {
  int32_t Tab = 0;
  int32_t ID = 0;
  std::string RadioKey;
  int32_t GroupIndex = 0;
  bool Stored = false;
  int32_t CaptionTextIndex = 0;
  int32_t DialogTextIndex = 0;
  TSOControlType ItemType = ctHeading;
  int32_t TargetIndex = 0;
  void* LinkedObject = nullptr;
  int32_t Indent = 0;
  int32_t ItemWidth = 0;
  std::string IniKey;
  int32_t ValueInt = 0;
  int32_t DefaultInt = 0;
  std::string ValueStr;
  std::string DefaultStr;
  bool AddBeside = false;
  void* Control = nullptr;       // the item's main control while the window exists
  void* CaptionLabel = nullptr;  // its caption label while the window exists
  TIntArray GroupMembers;
  TStrArray Choices;
  bool InUse = false;
};

struct TSOControlRec {
  ISORegisteredControl* Control = nullptr;  // not owned
  std::string IniSection;
  std::string IniKey;
  int32_t DefaultInt = 0;
  std::string DefaultStr;
  int32_t ControlType = 0;
  bool WithIDs = false;
  bool WithChecked = false;
};

struct TSOStoredPanelRec {
  ISORegisteredControl* Control = nullptr;
  int32_t ControlType = 0;
  int32_t Value = 0;
  std::string Text;
};

// What a control of the settings window reports when its value changes.
struct TSOControlValue {
  std::string Text;      // edits, combo boxes, colour/font/code-page/style texts
  bool Checked = false;  // check boxes and radio buttons
  int32_t Number = 0;    // colour number, code page, style index, alignment
};

class TSettingsObj;

using TSettingsObjChangeNotification = std::function<void()>;
using TSettingsButtonClickNotification = std::function<void(int32_t AControlID)>;
using TSettingsLoadOrSaveNotification = std::function<void(TConfigSaver& ASettings)>;
using TSettingsResetNotification = std::function<void(TSettingsObj& ASender)>;
using TTabCustomControlChangeNotification =
    std::function<void(int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt)>;
using TWindowSizeLoadOrSaveNotification =
    std::function<void(const std::string& APreferredSection, TConfigSaver& ASettings)>;

class TSettingsObj {
 public:
  // AOwner: the program object (not used by the registry itself).
  explicit TSettingsObj(void* AOwner = nullptr);
  ~TSettingsObj();
  TSettingsObj(const TSettingsObj&) = delete;
  TSettingsObj& operator=(const TSettingsObj&) = delete;

  void* Owner() const { return FOwner; }

  // ---- Identity and switches (plain fields unless noted) -----------------
  std::string ProgName;
  std::string ProgNameDE;
  std::string ProgID;
  std::string ProgVersionAsYYMMDD;
  std::string ProgURLRef;
  std::string ProgWebsiteDE, ProgWebsiteEN, ProgWebsiteES, ProgWebsiteFR;
  TLanguageSet Languages = 0;
  bool EnableParameterTray = false;
  bool EnableBatchProcessor = false;
  bool BatchMode = false;
  bool BatchLoadStartSettingsInBatchMode = false;
  bool IsInstalledInSystem = false;
  int32_t CodePage = 65001;
  bool CodePageWriteBOM = false;
  bool FileExtensionSettings = true;
  bool TabCodePage = false;
  bool TabLanguage = true;
  bool TabSaveSettings = true;
  bool TabFileAssociations = false;
  bool TabContextMenu = false;
  bool TabProgramShortCut = false;
  bool TabAutoStart = false;
  bool TabAlwaysOnTop = false;
  bool SaveNoDefaultValues = true;
  bool LoadDefaultValueIfNoKey = true;
  int32_t ControlArrangementStartPositionLeft = 12;
  int32_t ControlArrangementStartPositionTop = 16;
  int32_t ControlArrangementSpaceVertical = 12;
  int32_t ControlArrangementSpaceVerticalBetweenControls = 7;
  uint32_t ColorLinks = 0xB57254;
  bool ProgObjInitialized = false;

  const std::string& GetProgFileExtSettings() const { return FProgFileExtSettings; }
  // Stores the extension (without dot) and makes the start file "start." + it.
  void SetProgFileExtSettings(const std::string& AExt);
  const std::string& StartFileName() const { return FStartFileName; }

  SprLanguageId GetLanguage() const { return FLanguage; }
  // Switches the UI text table when the language really changes, then lets
  // an open settings window re-caption itself.
  void SetLanguage(SprLanguageId ALanguage);

  bool GetAlwaysOnTop() const { return FAlwaysOnTop; }
  void SetAlwaysOnTop(bool AValue);
  int32_t GetWindowFormStyle() const { return FWindowFormStyle; }
  void SetWindowFormStyle(int32_t AStyle);

  const TStrArray& GetFileExtensions() const { return FFileExtensions; }
  void SetFileExtensions(const TStrArray& ALines) { FFileExtensions = ALines; }

  bool GetSaveToAppDir() const { return FSaveToAppDir; }
  void SetSaveToAppDir(bool AValue);
  // A program installed in the system keeps its settings in the user's
  // folder: SaveToAppDir becomes false directly, without
  // OnSaveSettingsChange (nothing the user chose changed).
  void ForceSaveToSystemDirWhenInstalled() {
    if (IsInstalledInSystem) FSaveToAppDir = false;
  }
  bool GetSaveWindowSize() const { return FSaveWindowSize; }
  void SetSaveWindowSize(bool AValue);
  bool GetAutoSaveOnExit() const { return FAutoSaveOnExit; }
  void SetAutoSaveOnExit(bool AValue);
  int32_t GetCustomTabCount() const { return static_cast<int32_t>(FTabs.size()); }
  bool StartSettingsLoaded() const { return FStartSettingsLoaded; }

  // ---- Events ---------------------------------------------------------------
  TLanguageChangeNotification OnLanguageChange;
  TCodePageChangeNotification OnCodePageChange;
  TSettingsObjChangeNotification OnSaveSettingsChange;
  TSettingsObjChangeNotification OnProfilesChange;
  TSettingsButtonClickNotification OnButtonClick;
  TSettingsLoadOrSaveNotification OnSaveSettings;
  TSettingsLoadOrSaveNotification OnLoadSettings;
  // Names a key that OnLoadSettings reads although OnSaveSettings writes it
  // only at some values (a value other than its default): a file holding it
  // is one of this program's settings files, whatever the current value
  // (the keys a save writes at the current values are found by a save).
  void AddLoadHandlerKey(const std::string& ASection, const std::string& AKey) {
    FLoadHandlerKeys.emplace_back(ASection, AKey);
  }
  TSettingsResetNotification OnResetSettings;
  TTabCustomControlChangeNotification OnCustomControlChange;
  // Called by SetAlwaysOnTop so that the owner applies the window style;
  // also after a reset and after a load, whether the value changed or not,
  // so that the windows always follow the setting.
  std::function<void(bool)> OnApplyAlwaysOnTop;

  // ---- The windowing side ----------------------------------------------------
  // Dialogs and message boxes (not owned; none set: nothing is shown and
  // every dialog counts as cancelled).
  void SetDialogs(ISettingsDialogs* ADialogs) { FDialogs = ADialogs; }
  ISettingsDialogs* Dialogs() const { return FDialogs; }
  // The open settings window (owned); nullptr closes it.
  void SetWindow(std::unique_ptr<ISOWindow> AWindow) { FWindow = std::move(AWindow); }
  ISOWindow* Window() const { return FWindow.get(); }
  // Builds and shows the settings window at APageID (a custom page index or
  // 7000 to 7003) through the factory that the window module installs.
  using TWindowFactory = std::function<std::unique_ptr<ISOWindow>(TSettingsObj& ASettings, int32_t APageID)>;
  static TWindowFactory& WindowFactory();
  void ShowSettingsDialog(int32_t APageID);

  // ---- Declaring --------------------------------------------------------------
  int32_t AddTab(int32_t ACaptionTextIndex, const std::string& AIniSection);
  // Places an item (AID -1: appended) and fills its record. A number in use
  // throws std::runtime_error "SO-CONTROL-ID <id> ALREADY IN USE - LEN=<n> -
  // INIKEY=<key>".
  int32_t AddItem(int32_t ATab, int32_t ACaptionTextIndex, bool AStored, const std::string& AIniKey,
                  int32_t ADefaultInt, const std::string& ADefaultStr, int32_t AID, bool AAddBeside, int32_t AIndent,
                  int32_t AItemWidth);
  int32_t AddLabel(int32_t ATab, int32_t ACaptionTextIndex, bool AIsHeading, bool AAddBeside, int32_t AIndent,
                   int32_t AItemWidth, int32_t AID);
  int32_t AddCheckBox(int32_t ATab, int32_t ACaptionTextIndex, bool AAsRadioButton, const std::string& AIniKey,
                      bool ADefault, int32_t AID, bool AAddBeside, int32_t AIndent);
  int32_t AddEdit(int32_t ATab, int32_t ACaptionTextIndex, bool ACaptionRight, const std::string& AIniKey,
                  const std::string& ADefault, int32_t AID, bool AAddBeside, int32_t AIndent, int32_t AItemWidth);
  int32_t AddPlainEdit(int32_t ATab, const std::string& AIniKey, const std::string& ADefault, int32_t AID,
                       bool AAddBeside, int32_t AIndent, int32_t AItemWidth);
  int32_t AddFontNameEdit(int32_t ATab, int32_t ACaptionTextIndex, bool ACaptionRight, const std::string& AIniKey,
                          const std::string& ADefault, int32_t AID, bool AAddBeside, int32_t AIndent,
                          int32_t AItemWidth);
  int32_t AddCodePageComboBox(int32_t ATab, int32_t ACaptionTextIndex, bool ACaptionRight,
                              const std::string& AIniKey, int32_t ADefaultCodePage, int32_t AID, bool AAddBeside,
                              int32_t AIndent, int32_t AItemWidth);
  int32_t AddRadioGroup(int32_t ATab, const std::string& AIniKey, int32_t ADefault, int32_t AGroupID);
  int32_t AddRadioGroupButton(int32_t ATab, int32_t AGroupID, int32_t AValue, const std::string& AKey,
                              int32_t ACaptionTextIndex, bool AAddBeside, int32_t AIndent, int32_t AItemWidth,
                              int32_t AID);
  int32_t AddTextDialogButton(int32_t ATab, int32_t ACaptionTextIndex, const std::string& AIniKey,
                              const std::string& ADefault, int32_t AID, bool AAddBeside, int32_t AIndent);
  int32_t AddResetButton(int32_t ATab, int32_t ACaptionTextIndex, int32_t AItemID, bool AAddBeside, int32_t AIndent,
                         int32_t AID);
  int32_t AddCharacterSetCheckBox(int32_t ATab, int32_t ACaptionTextIndex, int32_t ATargetID,
                                  const std::string& ACharacters, bool AAddBeside, int32_t AIndent, int32_t AID);
  bool SetItemDialogText(int32_t AID, int32_t ATextIndex);
  int32_t RegisterControl(ISORegisteredControl* AControl, int32_t AControlType, const std::string& AIniSection,
                          const std::string& AIniKey, int32_t ADefaultInt, const std::string& ADefaultStr);
  // A raw panel (the settings object keeps the control that stands for it);
  // with AFollowWritingDirection its children are mirrored at every language
  // switch to match the language's writing direction.
  int32_t RegisterRawPanel(std::unique_ptr<ISORegisteredControl> APanel, bool AFollowWritingDirection);
  int32_t RegisterComboBox(ISORegisteredControl* ACombo, const std::string& AIniSection, const std::string& AIniKey,
                           const std::string& ADefault);

  // ---- Reading ---------------------------------------------------------------
  int32_t ItemCount() const { return static_cast<int32_t>(FItems.size()); }
  const TSOItemRec& Item(int32_t AID) const { return FItems.at(static_cast<size_t>(AID)); }
  TSOItemRec& ItemRef(int32_t AID) { return FItems.at(static_cast<size_t>(AID)); }
  const std::vector<TSOTabRec>& Tabs() const { return FTabs; }
  const std::vector<TSOControlRec>& Controls() const { return FControls; }
  TSOControlRec& ControlRef(int32_t AIndex) { return FControls.at(static_cast<size_t>(AIndex)); }
  const std::vector<TSOStoredPanelRec>& StoredPanels() const { return FStoredPanels; }

  std::string GetItemValueStr(int32_t AID, const std::string& ADefault) const;
  bool GetItemValueBool(int32_t AID, bool ADefault) const;
  int32_t GetItemValueInt(int32_t AID, int32_t ADefault) const;
  long double GetItemValueFloat(int32_t AID, long double ADefault) const;
  std::string GetTabCaption(int32_t AIndex) const;
  bool GetTabMenuDivider(int32_t AIndex) const;
  int32_t RadioGroupValueFromKey(int32_t AGroupIndex, const std::string& AKey, int32_t ADefault) const;
  std::string GetLocalProgName() const;

  // ---- Changing and resetting ---------------------------------------------
  void ResetStandardValues();
  // Hands the current AlwaysOnTop to OnApplyAlwaysOnTop.
  void ApplyAlwaysOnTop();
  void ResetSettings();
  void ResetItem(int32_t AIndex);
  void ArrangeRegisteredContainers();
  void UpdateRegisteredControlsLanguage(SprLanguageId ALanguage);
  void SetContainersURLAppendix(const std::string& AAppendix, const std::string& AAppendixForURLPart);
  // The value rules when a control of the settings window reports a change.
  void ItemControlChange(int32_t AID, const TSOControlValue& AValue);
  void TextDialogButtonClick(int32_t AID);
  void ResetButtonClick(int32_t AID);
  void CharacterSetCheckBoxChange(int32_t AID, bool AChecked);
  void ButtonClick(int32_t AID);

  // ---- Settings files ----------------------------------------------------------
  // ALocation: 0 program folder, 1 per-user folder, 2 AFileName as given.
  bool SaveSettings(int32_t ALocation, const std::string& AFileName, bool AShowMessage);
  bool LoadSettings(const std::string& AFileName, bool AShowMessage);
  bool LoadStartSettings();
  void SaveOnExit();
  // The location of the start file and profiles: 0 when SaveToAppDir and not
  // IsInstalledInSystem, else 1.
  int32_t DefaultSaveLocation() const;
  TStrArray GetProfileFiles(bool AInProgramFolder, bool AInUserFolder) const;
  TStrArray GetProfileList(bool AInProgramFolder, bool AInUserFolder) const;
  void SavePanelPositions(TConfigSaver& ASettings);
  void LoadPanelPositions(TConfigSaver& ASettings);
  void ApplyStoredPanelPositions();
  int32_t AddStoredPanelPosition(ISORegisteredControl* AControl, int32_t AControlType, int32_t AValue,
                                 const std::string& AText);

  // Handlers of the standard pages, told apart by the sender's name.
  void SaveButtonClick(const std::string& ASenderName);
  void LoadButtonClick(const std::string& ASenderName);
  void DeleteUserSettingsClick();
  void SaveLocationRadioChange(const std::string& ASenderName, bool AChecked);
  void AutoSaveCheckBoxChange(bool AChecked) { SetAutoSaveOnExit(AChecked); }
  void SaveWindowSizeCheckBoxChange(bool AChecked) { SetSaveWindowSize(AChecked); }
  // Writes "lang.cfg" ("lang=" + the lower-case language code); true on success.
  bool SaveLanguageButtonClick();
  void ContextMenuButtonClick();
  void AutostartButtonClick();
  void FileAssociationsButtonClick();
  void ProgramShortCutButtonClick();

 private:
  void* FOwner;
  std::string FProgFileExtSettings;
  std::string FStartFileName;
  SprLanguageId FLanguage = 0;
  bool FAlwaysOnTop = false;
  int32_t FWindowFormStyle = 0;
  TStrArray FFileExtensions;
  bool FSaveToAppDir = false;
  bool FSaveWindowSize = true;
  bool FAutoSaveOnExit = false;
  bool FStartSettingsLoaded = false;
  std::vector<TSOTabRec> FTabs;
  std::vector<TSOItemRec> FItems;
  std::vector<TSOControlRec> FControls;
  std::vector<std::pair<std::string, std::string>> FLoadHandlerKeys;  // see AddLoadHandlerKey
  std::vector<TSOStoredPanelRec> FStoredPanels;
  std::unique_ptr<ISOWindow> FWindow;
  std::vector<std::unique_ptr<ISORegisteredControl>> FOwnedControls;
  ISettingsDialogs* FDialogs = nullptr;

  bool ValidID(int32_t AID) const { return AID >= 0 && AID < ItemCount(); }
  void ShowMessage(int32_t ACaptionIndex, int32_t ATextIndex, TSOMessageKind AKind);
  void WriteItems(TConfigSaver& ADoc);
  void ReadItems(TConfigSaver& ADoc);
  // Finds and reads the settings file (see LoadSettings). AEmpty: the file
  // found is empty, as a save with every value at its default writes it;
  // APathRead: the path of the file read (empty when none was).
  bool ReadSettingsFile(TConfigSaver& ADoc, const std::string& AFileName, bool& AEmpty, std::string& AFailure,
                        std::string& APathRead);
  // True when ADoc holds a section that a save of these settings writes.
  bool HoldsOwnSetting(TConfigSaver& ADoc);
  void SaveProfile();
  void LoadProfile();
};

// The path a settings file named on the command line is read from: the name
// as given, taken against the working folder. LoadSettings reads an absolute
// path where it is and looks a bare name up in the settings folders only.
std::string CommandLineSettingsPath(const std::string& AName);

// Value text helpers shared with the settings window.
// True when the trimmed text is not empty and converts to a 32-bit integer;
// AValue then holds it.
bool SOIsIntegerText(const std::string& AText, int32_t& AValue);
