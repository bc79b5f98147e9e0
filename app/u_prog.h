// The main window Tprog: the Creator and Counter tabs, the menus and popup
// menus, and the window's part in the program object's settings, language and
// window-size handling. The window comes from its stored form description
// (u_prog_form.cpp); the creator and counter work is done by the toolkit-free
// engine (app/engine), which the handlers here feed with the memo texts and
// the settings and whose results they show.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "AdvancedMemo.h"
#include "StyleSplitter.h"
#include "VxDialogs.h"
#include "VxForms.h"
#include "VxMenus.h"
#include "VxStdCtrls.h"
#include "u_prog_engine.h"

class TQNDProgObj;
class TConfigSaver;
class TRawPanel;

class Tprog : public TForm {
 public:
  explicit Tprog(TComponent* AOwner);
  ~Tprog() override;

  // ---- Components (set from the stored description) ----
  TQNDProgObj* KQ = nullptr;
  TPageControl* pc = nullptr;
  TTabSheet *tab_creator = nullptr, *tab_counter = nullptr;
  TRawPanel *pa_creator_left = nullptr, *pa_creator_right = nullptr;
  TRawPanel *pa_counter_left = nullptr, *pa_counter_right = nullptr;
  TStyleSplitter *splitter_creator = nullptr, *splitter_counter = nullptr;
  TLabel *la_donate1 = nullptr, *la_donate2 = nullptr;
  TLabel *la_laenge = nullptr, *la_anzahl = nullptr, *la_silben = nullptr;
  TLabel *la_output_creator = nullptr, *la_output_counter = nullptr, *la_input_counter = nullptr;
  TButton *bt_create = nullptr, *bt_count = nullptr, *bt_settings_creator = nullptr, *bt_settings_counter = nullptr;
  TComboBox *cb_laenge = nullptr, *cb_anzahl = nullptr;
  TAdvancedMemo *m_silben = nullptr, *m_creator_out = nullptr, *m_counter_in = nullptr, *m_counter_out = nullptr;
  TMainMenu* MainMenu = nullptr;
  TOpenDialog* od = nullptr;
  TSaveDialog* sd = nullptr;

  // A menu item of the window by name (nullptr when there is none).
  TMenuItem* MenuItem(const std::string& AName) const;

  // ---- Handlers of the window ----
  void FormCreate(TComponent* Sender);
  void FormDestroy(TComponent* Sender);
  void FormResize(TComponent*) {}
  void FormShow(TComponent*) {}
  void pcChange(TComponent* Sender);
  void pcResize(TComponent* Sender);
  void splitter_creatorMoved(TComponent* Sender);
  void splitter_counterMoved(TComponent* Sender);
  void cb_laengeChange(TComponent*) {}
  void cb_anzahlChange(TComponent*) {}
  // A key released in the syllable list: asks for the list's width, which
  // changes nothing (the memo takes the width its panel gives it).
  void m_silbenKeyUp(TComponent* Sender, int AKey);
  void SetRequiredWidthForMemo() {}
  void SetSilbenMemoWidth() {}
  void m_create_countClick(TComponent* Sender);
  void m_copy_result_to_clipboard_textClick(TComponent* Sender);
  void bt_createClick(TComponent* Sender);
  void bt_countClick(TComponent* Sender);
  void pm_counter_resetcounterClick(TComponent* Sender);
  void ChangeSilbenlistFrequencies(TComponent* Sender);
  void ShowSettingsClick(TComponent* Sender);
  void m_setlist(TComponent* Sender);
  void m_clear(TComponent* Sender);
  void m_closeClick(TComponent* Sender);
  // The window's close query (the program object calls it after its own):
  // while a result would be lost, the user is asked first (default No).
  void FormCloseQuery(TComponent* Sender, bool& CanClose);
  // True when the Creator's or the Counter's result holds text that was
  // neither saved nor copied since it was made.
  bool HasUnkeptResult() const;
  // Loading, saving, the clipboard commands of the popup menus and dropped
  // files (u_prog_files.cpp).
  void m_load(TComponent* Sender);
  void m_save(TComponent* Sender);
  void m_clipboard(TComponent* Sender);
  void FormDropFiles(TComponent* Sender, const TStrArray& AFileNames);

  // ---- The program object's events ----
  void KQLanguageChange(int32_t ANewLanguage);
  void KQSettingsCustomInputChange(int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt);
  void KQWindowSizeSave(const std::string& APreferredSection, TConfigSaver& ASettings);
  void KQWindowSizeLoad(const std::string& APreferredSection, TConfigSaver& ASettings);
  void KQSettingsSave(TConfigSaver& ASettings);
  void KQSettingsLoad(TConfigSaver& ASettings);
  void KQSettingsReset(TComponent* Sender);

  // ---- Layout, captions, fonts, lists ----
  void ResizeAll(bool AFirst);
  void SetFontSettings();
  void RefreshTabDependingCaptions();
  void SetLanguage(int32_t ALanguage);
  void RefreshMenuSilbenlistenSprachen(int32_t ALanguage);
  void LoadDefaultSyllableList();

  // The settings as the engine reads them (through KQ).
  const IProgSettings& Settings() const { return *FSettings; }
  TProgEngine& Engine() { return FEngine; }
  const std::string& InitialDir() const { return FInitialDir; }
  const std::string& RandNumbers() const { return FEngine.FRandNumbers; }
  // False when the program object's start-up ended the program (the window
  // is then not shown).
  bool Started() const { return FStarted; }

  // Page indexes of the settings window kept for the settings buttons.
  int32_t SettingsPageCreator = -1;
  int32_t SettingsPageSyllableList = -1;
  int32_t SettingsPageCounter = -1;
  int32_t SettingsPageCounterOutput = -1;

 private:
  void FindComponents();
  void BindProgObjEvents();
  void DeclareSettings(const std::string& AFontName, int32_t AFontSize);
  void ShowEngineMessage(const TProgMessage& AMessage);
  // The text of AMemo (a result memo) is now saved or copied.
  void MarkResultKept(const TAdvancedMemo* AMemo);
  void WriteSyllableMemo(const TSetListResult& AResult);
  // The donation link of a tab's footer keeps to the room left of the
  // buttons: it breaks into two lines where one line would reach under them.
  void FitDonateLink(TLabel* ALink, TButton* ASettings, TButton* ARun);
  void FitDonateLinks();
  void PlaceSplitter(TStyleSplitter* ASplitter, TRawPanel* ALeft, TRawPanel* ARight, bool AFirst, int ADefault);
  int PcClientWidth() const;

  TProgEngine FEngine;
  std::unique_ptr<IProgSettings> FSettings;
  // The folder last used by the save dialog.
  std::string FInitialDir;
  // Digests of the two results as last saved or copied; a result whose text
  // has another digest (and is not empty) would be lost by closing.
  size_t FKeptCreatorOut = 0, FKeptCounterOut = 0;
  bool FCreated = false;
  bool FStarted = true;
};

// The main window of the running program.
extern Tprog* prog;

// Installs the program's texts as the change hook of the UI text table and
// registers the component classes and the main window's description.
void UProgRegister();
// Creates the main window `prog` (its creation handler runs the program
// object's start-up) and shows it; false with AError set when the window
// cannot be created. When the program object ends the program at start-up,
// the window is destroyed unshown.
bool CreateAndShowMainWindow(std::string& AError);
// True while the main window, just shown, may still be moved to its start-up
// place (centred once its frame has stood still); false once that is done
// or not needed.
bool MainWindowPlacementPending();

// Registers the main window's stored form description (and what it needs:
// the component classes of the controls and of the program object).
void RegisterTprogFormDescription();
// The program object's entry of the description (identity, languages,
// link colour), appended by RegisterTprogFormDescription.
void AppendProgObjDescription(TFormDescription& ADescription);
void RegisterProgObjComponentClass();
// The settings reader over the program object.
std::unique_ptr<IProgSettings> MakeProgObjSettings(Tprog* AForm);
// The window's program object KQ (nullptr when the description has none).
TQNDProgObj* FindProgObj(const Tprog* AForm);
// False when the program object asks for a hidden start.
bool ShowMainFormAtStart(const Tprog* AForm);
// The program object's interface language (0 without a program object).
int32_t ProgObjLanguage(const Tprog* AForm);

// The module's initialisation does nothing; its finalisation empties the
// creator's syllable array.
void UProgInitialization();
void UProgFinalization();
