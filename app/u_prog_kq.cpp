// The main window and its program object KQ: KQ's entry of the stored form
// description, the binding of KQ's events to the window's handlers, the
// declaration of every setting (items 0 to 103) in the window's creation
// handler, and the settings reader that the creator and counter engine uses.
#include "QNDProgObj.h"
#include "QNDProgObjMenus.h"
#include "QNKBasic.h"
#include "QNKSettingsWindow.h"
#include "QNKTextFiles.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "u_prog.h"

namespace {

// The engine reads the settings by number through the program object.
class TProgObjSettings : public IProgSettings {
 public:
  // The form pointer is kept as it is and not owned, so the form has to outlive this object. The
  // getters look up FForm->KQ at each call instead of keeping it, which lets the object be made
  // while the form has no program object yet: until then each getter answers with the default it
  // was given.
  explicit TProgObjSettings(Tprog* AForm) : FForm(AForm) {}
  bool GetSettingsItemValueBool(int32_t AID, bool ADefault) const override {
    return FForm->KQ ? FForm->KQ->GetSettingsItemValueBool(AID, ADefault) : ADefault;
  }
  int32_t GetSettingsItemValueInt(int32_t AID, int32_t ADefault) const override {
    return FForm->KQ ? FForm->KQ->GetSettingsItemValueInt(AID, ADefault) : ADefault;
  }
  std::string GetSettingsItemValueStr(int32_t AID, const std::string& ADefault) const override {
    return FForm->KQ ? FForm->KQ->GetSettingsItemValueStr(AID, ADefault) : ADefault;
  }
  double GetSettingsItemValueFloat(int32_t AID, double ADefault) const override {
    // The cast gives both arms of the conditional the type double, whatever floating type the
    // program object's getter returns.
    return FForm->KQ ? static_cast<double>(FForm->KQ->GetSettingsItemValueFloat(AID, ADefault)) : ADefault;
  }

 private:
  Tprog* FForm;
};

}  // namespace

// The caller owns the returned reader but not the form behind it, and works with it through the
// IProgSettings interface.
std::unique_ptr<IProgSettings> MakeProgObjSettings(Tprog* AForm) { return std::make_unique<TProgObjSettings>(AForm); }

void RegisterProgObjComponentClass() { RegisterQNDProgObjClass(); }

void AppendProgObjDescription(TFormDescription& ADescription) {
  // The component name "KQ" is the one FindProgObj searches for; renamed here alone, that search
  // would return null. The property values are text throughout, "True" for a switch and a $ number
  // for a colour. The entry is added behind whatever the description already holds.
  ADescription.push_back({1,
                          "TQNDProgObj",
                          "KQ",
                          {{"ProgID", "VX"},
                           {"ProgName", "Vorlix"},
                           {"ProgNameDE", "Vorlix"},
                           {"ProgYear", "2002"},
                           {"ProgWebsiteDE", "www.example.org/de/software/vorlix"},
                           {"ProgWebsiteEN", "www.example.org/en/software/vorlix"},
                           {"ProgWebsiteES", "es.example.org/software/vorlix"},
                           {"ProgWebsiteFR", "fr.example.org/logiciels/vorlix"},
                           {"ProgFileExtSettings", "vxs"},
                           {"Languages",
                            "langEN,langDE,langDA,langES,langFR,langIT,langNL,langPL,langPTBR,langRU,langSR,langBG,"
                            "langAR,langJA,langZHSIMP"},
                           // The link colour of the program object's own
                           // configuration: red 0x31, green 0x62, blue 0xFF.
                           // The window's list of the program object's values
                           // names green 0x61; the program object's
                           // configuration ($FF6231) is the one kept.
                           {"ColorLinks", "$FF6231"},
                           {"InfoThanks",
                            "Vorlix translators [Deutsch]\nVorlix translators [Dansk]\nVorlix translators [Español]\n"
                            "Vorlix translators [Français]\nVorlix translators [Italiano]\n"
                            "Vorlix translators [Nederlands]\nVorlix translators [Polski]\n"
                            "Vorlix translators [Português (Brasil)]\nVorlix translators [Русский]\n"
                            "Vorlix translators [Српски]\nVorlix translators [Български]\n"
                            "Vorlix translators [العربية]\nVorlix translators [日本語]\n"
                            "Vorlix translators [简体中文]"},
                           {"SettingsTabAutoStart", "True"},
                           // The program's pictures, registered by UProgRegister.
                           {"ImgSplashScreenEN", "splash_en"},
                           {"ImgSplashScreenDE", "splash_de"},
                           {"ImgHeaderEN", "header_en"},
                           {"ImgHeaderDE", "header_de"}}});
}

// DeclareSettings calls this before it declares anything and before K.Initialize(), so the
// handlers are attached by the time the start-up runs. The lambdas hold the bare form pointer, so
// the form must stay alive as long as KQ can raise events.
void Tprog::BindProgObjEvents() {
  if (!KQ) return;
  KQ->OnLanguageChange = [this](SprLanguageId L) { KQLanguageChange(L); };
  KQ->OnSettingsCustomInputChange = [this](int32_t AID, const std::string& V, int32_t I) {
    KQSettingsCustomInputChange(AID, V, I);
  };
  KQ->OnSettingsSave = [this](TConfigSaver& S) { KQSettingsSave(S); };
  KQ->OnSettingsLoad = [this](TConfigSaver& S) { KQSettingsLoad(S); };
  // The number range is saved only when it differs from its default, and
  // read back whatever it is.
  KQ->Settings().AddLoadHandlerKey("syllablelist", "rand_numbers");
  // The object handed in by the event is dropped and KQ passed on in its place; KQSettingsReset
  // ignores its argument.
  KQ->OnSettingsReset = [this](TQNDProgObjCore*) { KQSettingsReset(KQ); };
  KQ->OnWindowSizeSave = [this](const std::string& ASection, TConfigSaver& S) { KQWindowSizeSave(ASection, S); };
  KQ->OnWindowSizeLoad = [this](const std::string& ASection, TConfigSaver& S) { KQWindowSizeLoad(ASection, S); };
}

// The clicked control is told apart by its component name, so a renamed button or menu item would
// no longer open its page, and a sender with another name does nothing. The page numbers are those
// that DeclareSettings stored when it added the tabs.
void Tprog::ShowSettingsClick(TComponent* Sender) {
  if (!KQ || !Sender) return;
  const std::string& n = Sender->Name();
  if (n == "bt_settings_counter")
    KQ->ShowSettingsDialog(SettingsPageCounter);
  else if (n == "bt_settings_creator")
    KQ->ShowSettingsDialog(SettingsPageCreator);
  else if (n == "m_silbenliste_einst")
    KQ->ShowSettingsDialog(SettingsPageSyllableList);
}

// Part of the creation handler: the stored combo boxes, the settings pages
// and items by number, the link labels, the program object's start-up and
// the help texts.
void Tprog::DeclareSettings(const std::string& AFontName, int32_t AFontSize) {
  // Without the program object no item is declared and FStarted keeps the value it had.
  if (!KQ) return;
  BindProgObjEvents();
  TQNDProgObj& K = *KQ;

  // The texts of the two combo boxes are kept with the settings.
  K.RegisterSettingsComboBox(cb_laenge, "creator", "length", "3-6");
  K.RegisterSettingsComboBox(cb_anzahl, "creator", "number", "6");

  // Captions of 975 and above are the program's own texts.
  constexpr int32_t P = SprResProgBase;
  // A caption number is split at P: with P at 975, caption 1019 goes out as program text 44, while
  // 619 stays a number of the shared texts. The cast to uint16_t loses nothing for the captions
  // used here, because that branch takes numbers below P. The four lambdas after this one split
  // their captions in the same way.
  auto heading = [&K](int32_t APage, int32_t ACaption) {
    if (ACaption >= P)
      K.AddSettingsLabelProgText(APage, ACaption - P, true, false, 0, 0, -1);
    else
      K.AddSettingsLabel(APage, static_cast<uint16_t>(ACaption), true, false, 0, 0, -1);
  };
  // AID is the number by which the settings reader finds the item again, so it has to match what
  // the engine asks for. ALeft indents an option that depends on the one above it, as the 18 of
  // the bracket option does.
  auto check = [&K](int32_t APage, int32_t ACaption, const char* AKey, bool ADefault, int32_t AID,
                    int32_t ALeft = 0) {
    if (ACaption >= P)
      K.AddSettingsCheckBoxProgText(APage, ACaption - P, false, AKey, ADefault, AID, false, ALeft);
    else
      K.AddSettingsCheckBox(APage, static_cast<uint16_t>(ACaption), false, AKey, ADefault, AID, false, ALeft);
  };
  // The default is passed as text even where the setting is a number, such as "1" for min_length
  // or "2" for percent_decimalplaces.
  auto edit = [&K](int32_t APage, int32_t ACaption, bool ALayout, const char* AKey, const std::string& ADefault,
                   int32_t AID, int32_t ALeft = 0, int32_t AWidth = 0) {
    if (ACaption >= P)
      K.AddSettingsEditProgText(APage, ACaption - P, ALayout, AKey, ADefault, AID, false, ALeft, AWidth);
    else
      K.AddSettingsEdit(APage, static_cast<uint16_t>(ACaption), ALayout, AKey, ADefault, AID, false, ALeft, AWidth);
  };
  // AGroup is the item number given to AddSettingsRadioGroup, and AValue is what the button stands
  // for within that group. In the calls below, the first button of a row has ASameRow false and
  // stands at 0; the others follow at 225 and 450, which makes up to three columns.
  auto radio = [&K](int32_t APage, int32_t AGroup, int32_t AValue, const char* AKey, int32_t ACaption,
                    bool ASameRow, int32_t ALeft) {
    if (ACaption >= P)
      K.AddSettingsRadioGroupButtonProgText(APage, AGroup, AValue, AKey, ACaption - P, ASameRow, ALeft, 0);
    else
      K.AddSettingsRadioGroupButton(APage, AGroup, AValue, AKey, static_cast<uint16_t>(ACaption), ASameRow, ALeft,
                                    0);
  };
  // The fixed 50 is the item number of the count_only_chars field. If that field is renumbered,
  // both calls in this lambda have to follow.
  auto charset = [&K](int32_t APage, int32_t ACaption, const char* AChars, bool ASameRow, int32_t ALeft) {
    if (ACaption >= P)
      K.AddSettingsCharacterSetCheckBoxProgText(APage, ACaption - P, 50, AChars, ASameRow, ALeft, -1);
    else
      K.AddSettingsCharacterSetCheckBox(APage, static_cast<uint16_t>(ACaption), 50, AChars, ASameRow, ALeft, -1);
  };

  // Page "general".
  const int32_t general = K.AddSettingsTab(15, "general");
  // The item numbers run in step with the calls, headings and buttons included: this heading falls
  // on 0, the font on 1, the size on 2, the next heading on 3, the radio group on 4, its five
  // buttons on 5 to 9, a heading on 10 and the first check box on 11. Tabs take no number. An item
  // put in between would leave this step or shift the later numbers, by which the settings are
  // read.
  heading(general, 619);
  K.AddSettingsFontNameEdit(general, 619, true, "font", AFontName, 1, false, 0, 120);
  K.AddSettingsEdit(general, 622, true, "fontsize", std::to_string(AFontSize), 2, false, 0, 120);

  // Page "creator".
  const int32_t creator = K.AddSettingsTabProgText(976 - P, "creator");
  SettingsPageCreator = creator;
  heading(creator, 1019);
  // After the key come the default value and the item number: "likelist" with value 0 is the
  // default, and the buttons name group 4 to belong to it.
  K.AddSettingsRadioGroup(creator, "writing", 0, 4);
  radio(creator, 4, 0, "likelist", 1020, false, 0);
  radio(creator, 4, 1, "uppercase", 429, true, 225);
  radio(creator, 4, 2, "random", 435, true, 450);
  radio(creator, 4, 3, "firstuppercase", 428, false, 0);
  radio(creator, 4, 4, "lowercase", 430, true, 225);
  heading(creator, 687);
  check(creator, 1021, "wordsbeside", false, 11);
  // The indent of 18 puts the field under its check box, and the default is a single blank.
  edit(creator, 1023, true, "wordsbeside_betweenchar", " ", 12, 18);
  check(creator, 1022, "insert_linebreak_betweencreations", false, 13);
  check(creator, 1024, "use_linebreakchar", false, 14);
  edit(creator, 1025, true, "linebreakchar", "/nl", 15, 18);
  check(creator, 1026, "clearlist_beforecreation", false, 16);
  heading(creator, 983);
  check(creator, 1027, "readable_words", true, 18);
  check(creator, 1029, "readable_ifnorule", true, 19);
  check(creator, 1028, "syllableonceperword", false, 20);
  K.AddSettingsTextDialogButtonProgText(creator, 1031 - P, "readabilityrules", DefaultReadabilityRules(), 21, false,
                                        0);
  // The dialog text is attached by item number, and so is the reset button below. A new number for
  // the rules item has to be entered in all three calls.
  K.SetSettingsItemDialogTextProgText(21, 1030 - P);
  K.AddSettingsResetButtonProgText(creator, 1032 - P, 21, true, 0, -1);

  // Page "syllablelist".
  const int32_t syllables = K.AddSettingsTabProgText(989 - P, "syllablelist");
  SettingsPageSyllableList = syllables;
  heading(syllables, 989);
  check(syllables, 1034, "add_single", true, 24);
  check(syllables, 1035, "add_digrams", false, 25);
  check(syllables, 1036, "add_trigrams", false, 26);
  check(syllables, 1037, "add_deleteold", true, 27);
  heading(syllables, 1038);
  edit(syllables, 1039, false, "userdefinedlist", "ABCDEF", 29, 0, -1);
  heading(syllables, 239);
  check(syllables, 1040, "savewithsettings", false, 31);

  // Page "counter".
  const int32_t counter = K.AddSettingsTabProgText(975 - P, "counter");
  SettingsPageCounter = counter;
  heading(counter, 1041);
  // The default is 1, letters, and not 0, which stands for words. From 1 to 6 the value equals the
  // length of the letter group; 7 is syllables. The buttons are declared row by row but read
  // column by column, so the values come in the order 1, 4, 7, then 2, 5, 0, then 3, 6.
  K.AddSettingsRadioGroup(counter, "count_type", 1, 33);
  radio(counter, 33, 1, "letters", 418, false, 0);
  radio(counter, 33, 4, "quadgrams", 1044, true, 225);
  radio(counter, 33, 7, "syllables", 1047, true, 450);
  radio(counter, 33, 2, "digrams", 1042, false, 0);
  radio(counter, 33, 5, "quintgrams", 1045, true, 225);
  radio(counter, 33, 0, "words", 425, true, 450);
  radio(counter, 33, 3, "trigrams", 1043, false, 0);
  radio(counter, 33, 6, "hexagrams", 1046, true, 225);
  heading(counter, 27);
  check(counter, 1056, "count_blanks", false, 43);
  check(counter, 1057, "count_positions", false, 44);
  check(counter, 1061, "count_resetcounter", true, 45);

  // Page "countercharacters".
  const int32_t chars = K.AddSettingsTabProgText(1095 - P, "countercharacters");
  heading(chars, 1075);
  check(chars, 1058, "count_exclude", true, 47);
  K.AddSettingsPlainEdit(chars, "count_exclude_chars", DefaultCountExcludeChars(), 48, false, 18, -1);
  check(chars, 1059, "count_only", false, 49);
  K.AddSettingsPlainEdit(chars, "count_only_chars", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 50, false, 18, -1);
  // The boxes stand in five columns 135 apart, at 18, 153, 288, 423 and 558, with capitals in the
  // first row and small letters in the second.
  charset(chars, 1064, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", false, 18);
  // The letters stand unescaped in the source, so the compiler has to read this file in the
  // encoding it is saved in, or the sets would hold other characters. The same goes for the keys
  // with ß further down.
  charset(chars, 1065, "ÄÖÜ", true, 153);
  charset(chars, 1066, "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", true, 288);
  charset(chars, 1067, "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ", true, 423);
  // Georgian has one box, since its everyday alphabet makes no difference between capitals and
  // small letters; the place below it is used for the digits.
  charset(chars, 1072, "აბგდევზთიკლმნოპჟრსტუფქღყშჩცძწჭხჯჰ", true, 558);
  charset(chars, 1068, "abcdefghijklmnopqrstuvwxyz", false, 18);
  charset(chars, 1069, "äöü", true, 153);
  charset(chars, 1070, "абвгдеёжзийклмнопрстуфхцчшщъыьэюя", true, 288);
  // This set has 25 letters against 24 capitals, because sigma has a second small form for the end
  // of a word.
  charset(chars, 1071, "αβγδεζηθικλμνξοπρσςτυφχψω", true, 423);
  charset(chars, 414, "0123456789", true, 558);
  check(chars, 1060, "count_regex", false, 61);
  K.AddSettingsPlainEdit(chars, "count_regex_expr", "", 62, false, 18, -1);
  check(chars, 1063, "count_regex_brackets", true, 63, 18);
  check(chars, 93, "count_regex_showmatches", false, 64, 18);
  heading(chars, 1050);
  check(chars, 1051, "combinelowup", true, 66);
  check(chars, 1052, "replaceumlauts", false, 67);
  check(chars, 1053, "replaceaccents", false, 68);
  check(chars, 1054, "replacecapitalß", false, 69);
  check(chars, 1055, "alwayscountsmallß", false, 70);

  // Page "counteroutput".
  const int32_t output = K.AddSettingsTabProgText(1096 - P, "counteroutput");
  SettingsPageCounterOutput = output;
  heading(output, 693);
  // An even value and the odd one after it belong together: 0 and 1 sort by character, 2 and 3 by
  // frequency, upwards and downwards. They stand one above the other, hence the order 0, 2, 4 and
  // then 1, 3, 5.
  K.AddSettingsRadioGroup(output, "sorting", 0, 72);
  radio(output, 72, 0, "char_up", 1091, false, 0);
  radio(output, 72, 2, "freq_up", 1093, true, 225);
  radio(output, 72, 4, "occurence", 410, true, 450);
  radio(output, 72, 1, "char_down", 1092, false, 0);
  radio(output, 72, 3, "freq_down", 1094, true, 225);
  radio(output, 72, 5, "char_list", 1074, true, 450);
  heading(output, 1049);
  check(output, 392, "show_number", true, 80);
  check(output, 407, "show_frequency", true, 81);
  check(output, 1073, "show_total", true, 82);
  check(output, 1081, "add_all_counted_chars", false, 83);
  heading(output, 1076);
  edit(output, 1080, true, "min_length", "1", 85);
  edit(output, 1077, true, "min_frequence", DefaultMinFrequence(), 86);
  check(output, 1078, "min_is_percent", true, 87);
  edit(output, 1082, true, "only_elements_starting_with", "", 88);
  edit(output, 1083, true, "only_elements_ending_with", "", 89);
  edit(output, 1084, true, "only_elements_containing", "", 90);
  check(output, 113, "only_elements_case", true, 91);
  check(output, 115, "only_elements_regex", false, 92);
  heading(output, 411);
  check(output, 1079, "old_basis", true, 94);
  edit(output, 412, true, "percent_decimalplaces", "2", 95);

  // Page "storageformat".
  const int32_t storage = K.AddSettingsTab(240, "storageformat");
  heading(storage, 595);
  K.AddSettingsCodePageComboBox(storage, 314, true, "encoding", 65001, 97, false, 0, 200);
  check(storage, 330, "bom", false, 98);
  heading(storage, 1090);
  // ";" beside the system's decimal comma (the locale's, read at start).
  const bool commaDecimal = SystemDecimalSeparator() == ',';
  edit(storage, 711, true, "fieldseparator", commaDecimal ? ";" : ",", 100, 0, 200);
  edit(storage, 713, true, "quotecharacter", "\"", 101, 0, 200);
  // This label takes the place of item 102, between the quote character at 101 and the check box
  // at 103.
  K.AddSettingsLabel(storage, 712, false, false, 0, 0, -1);
  check(storage, 714, "quoteonlyifnecessary", true, 103);

  // The program object's menus, tray icon, splash screen and
  // information dialog live on this window.
  K.SetFrameWindows(std::make_unique<TQNDFrameWindows>(K, this));
  InstallSettingsWindow(K.Settings());
  K.AddDonateLabel(la_donate1);
  K.AddDonateLabel(la_donate2);
  // Comes after the pages, items and handlers, so that the start-up finds the complete set. The
  // result is kept in FStarted.
  FStarted = K.Initialize();
  K.SetHelpTexts(110, 111, 112, 113, 114);
}

// A window without a program object is shown, as nothing is there to ask for hiding it.
bool ShowMainFormAtStart(const Tprog* AForm) { return !AForm->KQ || AForm->KQ->ShowMainForm(); }

// Searches the form's components by name and does not use the KQ member. The result is null both
// when no component has the name and when the one found is of another class.
TQNDProgObj* FindProgObj(const Tprog* AForm) { return dynamic_cast<TQNDProgObj*>(AForm->FindComponent("KQ")); }

// Without a program object the answer is 0, which is English in the text tables.
int32_t ProgObjLanguage(const Tprog* AForm) { return AForm->KQ ? AForm->KQ->Language() : 0; }
