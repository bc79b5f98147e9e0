// The main window's part in the program object's settings and language
// handling: its own values in the settings file (syllable list, last folder,
// number range, splitter ratios), the memo fonts, and every caption.
#include <filesystem>
#include <system_error>

#include "QNKConfig.h"
#include "QNKTextFiles.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "u_prog.h"

namespace {

// Used in two places that have to agree: a reset puts this range in, and saving leaves the range
// out while it equals this text.
const char* const cDefaultRandNumbers = "1-20";

// The error_code overload reports a failure without throwing, for instance when the current folder
// has been deleted. The caller then gets an empty string.
std::string CurrentDirectory() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::current_path(ec);
  return ec ? std::string() : p.string();
}

}  // namespace

// ---- Events of the program object ------------------------------------------------

void Tprog::KQLanguageChange(int32_t ANewLanguage) { SetLanguage(ANewLanguage); }

// The new value is not taken from the arguments: SetFontSettings reads both font items again, so
// it relies on the settings holding the new value by then. Changes to other items need nothing
// here.
void Tprog::KQSettingsCustomInputChange(int32_t AControlID, const std::string&, int32_t) {
  if (AControlID == psiFont || AControlID == psiFontSize) SetFontSettings();
}

// Each splitter carries its ratio in its Tag. The caller chooses the section, and KQWindowSizeLoad
// has to read the same two key names.
void Tprog::KQWindowSizeSave(const std::string& APreferredSection, TConfigSaver& ASettings) {
  ASettings.WriteString(APreferredSection, "ratio_creator", std::to_string(splitter_creator->Tag()));
  ASettings.WriteString(APreferredSection, "ratio_counter", std::to_string(splitter_counter->Tag()));
}

void Tprog::KQWindowSizeLoad(const std::string& APreferredSection, TConfigSaver& ASettings) {
  // Shared by both reads, which is possible because it is used only after a read that succeeded. A
  // ratio that is missing from the file leaves the Tag of its splitter as it was.
  int32_t v = 0;
  if (ASettings.TryReadInteger(APreferredSection, "ratio_creator", v)) splitter_creator->SetTag(v);
  if (ASettings.TryReadInteger(APreferredSection, "ratio_counter", v)) splitter_counter->SetTag(v);
  // A load while the program runs places the splitters by the loaded ratios
  // at once: they used to wait for the next resize of the page control, which
  // had already run for the window size of the same load (or never came when
  // the size stayed), so the Creator's splitter stayed at a third. At
  // start-up FormCreate places them at its end.
  if (FCreated) ResizeAll(false);
}

// The syllable list is written only if the user chose to save it with the settings, the last
// folder in every case.
void Tprog::KQSettingsSave(TConfigSaver& ASettings) {
  if (Settings().GetSettingsItemValueBool(psiSaveWithSettings, false))
    ASettings.WriteString("mainform", "syllables", m_silben->Text());
  ASettings.WriteString("main", "initial_dir", FInitialDir);
  if (FEngine.FRandNumbers != cDefaultRandNumbers)
    ASettings.WriteString("syllablelist", "rand_numbers", FEngine.FRandNumbers);
}

// Each ReadString gets the present value as its default, so a missing key changes nothing. The
// fonts come last and are taken from the settings items, not from ASettings.
void Tprog::KQSettingsLoad(TConfigSaver& ASettings) {
  if (Settings().GetSettingsItemValueBool(psiSaveWithSettings, false)) {
    const std::string text = ASettings.ReadString("mainform", "syllables", m_silben->Text());
    // An equal text is not set again, which spares the memo a replacement of its whole contents.
    if (text != m_silben->Text()) m_silben->SetText(text);
  }
  FEngine.FRandNumbers = ASettings.ReadString("syllablelist", "rand_numbers", FEngine.FRandNumbers);
  FInitialDir = ASettings.ReadString("main", "initial_dir", FInitialDir);
  SetFontSettings();
}

// Puts back the values that are kept outside the numbered items. The syllable list in the memo and
// the splitter ratios are left alone.
void Tprog::KQSettingsReset(TComponent*) {
  SetFontSettings();
  // The folder is the one current at the moment of the reset, or an empty text if it cannot be
  // found out.
  FInitialDir = CurrentDirectory();
  FEngine.FRandNumbers = cDefaultRandNumbers;
}

// ---- Fonts -------------------------------------------------------------------------------

void Tprog::SetFontSettings() {
  const std::string name = Settings().GetSettingsItemValueStr(psiFont, "");
  const int32_t size = Settings().GetSettingsItemValueInt(psiFontSize, 0);
  // The same font goes to all four memos. One that does not exist yet is passed over, so a call is
  // possible while the window is still being built.
  for (TAdvancedMemo* memo : {m_silben, m_creator_out, m_counter_out, m_counter_in}) {
    if (!memo) continue;
    // No monospaced font installed leaves the name "not given": keep the
    // memo's font. Any other name is set as read, the empty one included.
    if (!IsNotGiven(name)) {
      // GetFont gives a copy to work on: changing the face name there keeps size and style, and
      // nothing shows until SetFont hands the copy back. The size is set afterwards, on the new
      // font.
      wxFont f = memo->GetFont();
      f.SetFaceName(StrToWx(name));
      memo->SetFont(f);
    }
    // 0 is the toolkit's default size.
    if (size >= 0) memo->SetFontSize(size);
  }
}

// ---- Captions -----------------------------------------------------------------------------

void Tprog::RefreshTabDependingCaptions() {
  // Called for a change of language too, since SetLanguage would otherwise leave captions that fit
  // no particular page.
  if (!pc || !MainMenu) return;
  // Page 0 is the Creator; any other index is treated as the Counter.
  const bool creator = pc->ActivePageIndex() == 0;
  // A null caption leaves the text of the item alone and changes its visibility only. Names
  // without a menu item are skipped.
  auto set = [this](const char* AName, const std::string* ACaption, bool AVisible) {
    if (TMenuItem* m = MenuItem(AName)) {
      if (ACaption) m->Caption = *ACaption;
      m->Visible = AVisible;
    }
  };
  const std::string create = SprRes(creator ? 207 : 692);
  const std::string load = SprRes(creator ? 993 : 994) + "...";
  const std::string copy = SprRes(creator ? 578 : 979);
  const std::string table = SprRes(980);
  set("m_create_count", &create, true);
  set("m_load_general", &load, true);
  set("m_use_result_as_list", nullptr, !creator);
  set("m_copy_result_to_clipboard_text", &copy, true);
  set("m_copy_result_to_clipboard_table", creator ? nullptr : &table, !creator);
  set("m_clear_input", nullptr, !creator);
  for (const char* n : {"m_creator_out_save_docx", "m_creator_out_save_odt", "m_creator_out_save_rtf"})
    set(n, nullptr, creator);
  for (const char* n : {"m_counter_out_save_csv", "m_counter_out_save_xlsx", "m_counter_out_save_ods",
                        "m_counter_out_save_html", "m_counter_out_save_dif"})
    set(n, nullptr, !creator);
  // The loops and calls above change fields of the item objects; the rebuild carries them over
  // into the menu.
  MainMenu->Rebuild();
}

void Tprog::SetLanguage(int32_t ALanguage) {
  if (!pc) return;
  // The order of noun and format name depends on the language, so the two are joined by
  // JoinModifierAndNoun instead of being strung together. SprRes is not told the language, so the
  // text table must already be switched to ALanguage when this method runs.
  auto J = [ALanguage](int32_t ANoun, const char* AFormat) {
    std::string r;
    JoinModifierAndNoun(r, SprRes(ANoun), AFormat, ALanguage);
    return r;
  };
  auto menu = [this](const char* AName, const std::string& ACaption) {
    if (TMenuItem* m = MenuItem(AName)) m->Caption = ACaption;
  };
  const std::string dots = "...";
  const std::string saveAs = SprRes(210) + " ";

  // Main menu, buttons, tabs and labels.
  menu("m_file", SprRes(10));
  menu("m_save_result", SprRes(212) + dots);
  menu("m_close", SprRes(236));
  menu("m_silbenliste_save", SprRes(209) + dots);
  menu("m_silbenliste_load", SprRes(232) + dots);
  menu("m_silbenliste_del", SprRes(49));
  bt_settings_creator->SetCaption(SprRes(12));
  bt_settings_counter->SetCaption(SprRes(12));
  menu("m_save_result_general", SprRes(594) + dots);
  menu("m_creator_out_save_docx", J(608, "DOCX") + dots);
  menu("m_creator_out_save_odt", J(608, "ODT") + dots);
  menu("m_creator_out_save_rtf", J(608, "RTF") + dots);
  menu("m_counter_out_save_csv", J(604, "CSV") + dots);
  menu("m_counter_out_save_html", J(603, "HTML") + dots);
  menu("m_counter_out_save_xlsx", J(610, "XLSX") + dots);
  menu("m_counter_out_save_ods", J(610, "ODS") + dots);
  menu("m_counter_out_save_dif", "Data Interchange Format (DIF)...");
  menu("m_use_result_as_list", SprRes(978));
  menu("m_clear_input", SprRes(995));
  menu("m_clear_result", SprRes(50));
  tab_creator->SetCaption(SprRes(976));
  tab_counter->SetCaption(SprRes(975));
  la_output_creator->SetCaption(SprRes(688));
  la_output_counter->SetCaption(SprRes(688));
  bt_create->SetCaption(SprRes(207));
  la_input_counter->SetCaption(SprRes(686));
  bt_count->SetCaption(SprRes(692));

  // Popup menus.
  for (const char* n : {"pm_counter_out_clear", "pm_counter_in_clear", "pm_creator_out_clear", "pm_silben_clear"})
    menu(n, SprRes(49));
  menu("pm_counter_in_load", SprRes(232) + dots);
  menu("pm_silben_load", SprRes(232) + dots);
  menu("pm_silben_change_freq_equal", SprRes(986));
  menu("pm_silben_change_freq_rand", SprRes(987));
  menu("pm_counter_out_clipboard_text", SprRes(981));
  menu("pm_counter_out_clipboard_table", SprRes(982));
  // RefreshTabDependingCaptions sets this caption on the Counter page only. On the Creator page it
  // hides the item, and the caption comes from here.
  menu("m_copy_result_to_clipboard_table", SprRes(980));
  for (const char* n : {"pm_counter_in_clipboard", "pm_creator_out_clipboard", "pm_silben_clipboard"})
    menu(n, SprRes(570));
  menu("pm_creator_out_save_txt", saveAs + SprRes(594) + dots);
  menu("pm_counter_out_save_txt", saveAs + SprRes(594) + dots);
  menu("pm_creator_out_save_docx", saveAs + J(608, "DOCX") + dots);
  menu("pm_creator_out_save_odt", saveAs + J(608, "ODT") + dots);
  menu("pm_creator_out_save_rtf", saveAs + J(608, "RTF") + dots);
  menu("pm_silben_save", SprRes(209) + dots);
  menu("pm_counter_out_save_csv", saveAs + J(604, "CSV") + dots);
  menu("pm_counter_out_save_html", saveAs + SprRes(598) + dots);
  menu("pm_counter_out_save_xlsx", saveAs + J(610, "XLSX") + dots);
  menu("pm_counter_out_save_ods", saveAs + J(610, "ODS") + dots);
  menu("pm_counter_out_save_dif", SprRes(210) + " DIF Data Interchange Format" + dots);
  menu("pm_counter_out_aslist", SprRes(977));
  menu("pm_counter_resetcounter", SprRes(1062));

  RefreshTabDependingCaptions();
  RefreshMenuSilbenlistenSprachen(ALanguage);

  // Syllable-list menu, Creator labels and dialogs.
  menu("m_silbenliste", SprRes(990));
  menu("m_silbenliste_sprachen", SprRes(992));
  menu("m_silbenliste_sprachen_neu", SprRes(992));
  menu("m_silbenliste_zufall_latein", SprRes(998));
  menu("m_silbenliste_zufall_lateinumlaut", SprRes(999));
  menu("m_silbenliste_zufall_kyrill", SprRes(1000));
  menu("m_silbenliste_zufall_griech", SprRes(1001));
  menu("m_silbenliste_zufall_georg", SprRes(1002));
  menu("m_silbenliste_zufall_ziffern", SprRes(996));
  menu("m_silbenliste_zufall_zahlen", SprRes(997) + dots);
  menu("m_silbenliste_zufall_benutzer", SprRes(1003) + dots);
  menu("m_silbenliste_einst", SprRes(991));
  la_laenge->SetCaption(SprRes(1004));
  la_anzahl->SetCaption(SprRes(1005));
  la_silben->SetCaption(SprRes(1006));
  if (od) {
    od->Title = SprRes(529);
    // The filter is a list of pairs, description and pattern, parted by upright bars: first the
    // text files, then all files.
    od->Filter = SprRes(595) + " (*.txt)|*.txt|" + SprRes(616) + " (*.*)|*.*";
  }
  if (sd) {
    sd->Title = SprRes(528);
    sd->Filter = SprRes(593) + " (*.txt)|*.txt";
    // Puts the translated standard name into the save dialog, in place of the name it held.
    sd->FileName = SprRes(593);
  }
  // The rebuild at the end of RefreshTabDependingCaptions came before the captions of the
  // syllable-list menu were set, so a second one is needed to show them.
  MainMenu->Rebuild();
  Refresh();
  // The program object captions the donation links after this: they are
  // fitted to their footers once that is done.
  CallAfter([this] { FitDonateLinks(); });
}
