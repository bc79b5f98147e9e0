// The stored form description of the main window: the page control with the
// Creator and Counter tabs, the four memos, the splitters, the main menu, the
// four popup menus, the open and save dialogs and the program object KQ.
// Sizes are design pixels at 96 ppi. Captions are placeholders: SetLanguage
// captions everything from the UI text table once the window exists.
// Controls aligned to one side stack in the order of their design places,
// so the Creator's left column gives each control a Top of its own. The
// labels above the boxes break their captions into as many lines as the
// column's width needs (a caption may be longer in another language), and
// the Settings buttons widen for a longer caption.
// The left column of each tab starts at the tab's edge, so that the
// splitter's lower bound (the column's least width, 150) is the place where
// the splitter then stands; the 8-pixel margin to the tab's edge lies inside
// the column, on each of its controls.
#include "u_prog.h"

#include "VxForms.h"

namespace {

using P = std::vector<TFormProp>;

// A menu item at ADepth with a handler, optionally a shortcut and a tag.
TFormItem Item(int ADepth, const char* AName, const char* AHandler, const char* AShortCut = nullptr,
               const char* ATag = nullptr) {
  // The name does more than identify the item. m_load, m_save and m_clipboard are each shared by
  // several items and choose the memo or file format from Sender->Name(), so renaming an item here
  // can change what a click does unless the engine's name lookups are changed with it. The caption
  // starts out as the same text. An item that needs another starting property, such as
  // m_silbenliste_sprachen with its Visible set to False, cannot be built by this helper and is
  // written out in the list.
  TFormItem it{ADepth, "TMenuItem", AName, {{"Caption", AName}}};
  // The handler is stored as text, so the compiler does not notice when a method of Tprog is
  // renamed and its name here is not. A null handler leaves the property out altogether, as for
  // m_file, m_save_result and m_silbenliste, which only open the items listed one level below
  // them.
  if (AHandler) it.Props.push_back({"OnClick", AHandler});
  // Only main menu items pass a shortcut, and no two of them share one. The popup items that run
  // the same handlers go without, so a key combination belongs to one item: Ctrl+S is held by
  // m_save_result_general and not by pm_creator_out_save_txt, though both lead to m_save.
  if (AShortCut) it.Props.push_back({"ShortCut", AShortCut});
  // Property values are text, numbers included, hence "1" and not 1. The two frequency items of
  // pm_silben use the tag: they share the handler ChangeSilbenlistFrequencies and carry 1 and 2.
  // They have no shortcut, so they pass nullptr in its place to reach this last parameter.
  if (ATag) it.Props.push_back({"Tag", ATag});
  // The properties stand in the order Caption, OnClick, ShortCut, Tag, with the absent ones
  // skipped. Item(3, "m_create_count", "m_create_countClick", "Ctrl+N") thus gives a TMenuItem at
  // depth 3 with three properties and no Tag, while Item(2, "m_file", nullptr) gives one with the
  // Caption alone.
  return it;
}

// Separators get names of their own (component names must be unique).
TFormItem Sep(int ADepth, const char* AName) { return {ADepth, "TMenuItem", AName, {{"Caption", "-"}}}; }

// The window's tree is written as a flat list: an entry belongs to the nearest entry above it
// whose depth is one less. cb_laenge at depth 4 lies in pa_creator_left (3), that in tab_creator
// (2), that in pc (1) and that in the form prog (0). An entry inserted between a parent and its
// children can therefore take the children over. Entries also refer to each other by name,
// sometimes ahead of the entry meant: m_silben names pm_silben, which comes much later, so both
// places must be renamed together.
TFormDescription TprogDescription() {
  // The order of the two tabs matters: tab_creator comes first and is page 0, tab_counter is page
  // 1, and m_load, m_save and FormDropFiles test these indexes. The widths must fit the window's
  // minimum of 450: two columns of at least 150, the splitter's 10 and the right margin of 8 need
  // 318, and the page control's border takes 16 more. In a footer the two buttons with their
  // margins take 90+8+90+6 = 194, and the donation link gets what is left. m_save sets the save
  // dialog's filter anew before showing it, while m_load sets none on the open dialog.
  TFormDescription d = {
      {0,
       "TForm",
       "prog",
       {{"ClientWidth", "515"},
        {"ClientHeight", "590"},
        {"Constraints.MinWidth", "450"},
        {"Constraints.MinHeight", "480"},
        {"Position", "poScreenCenter"},
        {"Caption", "Vorlix"},
        {"AllowDropFiles", "True"},
        {"OnCreate", "FormCreate"},
        {"OnDestroy", "FormDestroy"},
        {"OnResize", "FormResize"},
        {"OnShow", "FormShow"}}},
      {1, "TPageControl", "pc", {{"Align", "alClient"}, {"BorderSpacing.Around", "8"}, {"OnChange", "pcChange"}}},

      // ---- Creator tab ----
      {2, "TTabSheet", "tab_creator", {{"Caption", "Creator"}}},
      {3, "TRawPanel", "pa_creator_footer", {{"Align", "alBottom"}, {"Height", "40"}}},
      {4, "TButton", "bt_create",
       {{"Align", "alRight"}, {"Width", "90"}, {"Constraints.MinWidth", "80"}, {"BorderSpacing.Right", "8"},
        {"BorderSpacing.Top", "6"}, {"BorderSpacing.Bottom", "6"}, {"Caption", "Create"},
        {"OnClick", "bt_createClick"}}},
      {4, "TButton", "bt_settings_creator",
       {{"Align", "alRight"}, {"Width", "90"}, {"Constraints.MinWidth", "90"}, {"AutoSize", "True"},
        {"BorderSpacing.Right", "6"}, {"BorderSpacing.Top", "6"}, {"BorderSpacing.Bottom", "6"},
        {"Caption", "Settings"}, {"OnClick", "ShowSettingsClick"}}},
      {4, "TLabel", "la_donate1",
       {{"Align", "alLeft"}, {"BorderSpacing.Left", "8"}, {"BorderSpacing.Top", "13"}, {"Caption", ""}}},
      {3, "TRawPanel", "pa_creator_left",
       {{"Align", "alLeft"}, {"Width", "160"}, {"Constraints.MinWidth", "150"}, {"BorderSpacing.Top", "8"}}},
      {4, "TLabel", "la_laenge",
       {{"BorderSpacing.Left", "8"}, {"Align", "alTop"}, {"WordWrap", "True"}, {"Top", "0"},
        {"Caption", "Length of Words"}}},
      {4, "TComboBox", "cb_laenge",
       {{"BorderSpacing.Left", "8"}, {"Align", "alTop"},
        {"Top", "100"},
        {"Items", "1\n2\n3\n4\n5\n10\n15\n25\n1-3\n2-5\n3-6\n3-10"},
        {"Text", "3-6"},
        {"OnChange", "cb_laengeChange"}}},
      {4, "TLabel", "la_anzahl",
       {{"BorderSpacing.Left", "8"}, {"Align", "alTop"}, {"WordWrap", "True"},
        {"Top", "200"},
        {"BorderSpacing.Top", "6"},
        {"Caption", "Number of Words"}}},
      {4, "TComboBox", "cb_anzahl",
       {{"BorderSpacing.Left", "8"}, {"Align", "alTop"},
        {"Top", "300"},
        {"Items", "1\n2\n3\n4\n5\n10\n15\n25\n50\n100\n500\n1000"},
        {"Text", "6"},
        {"OnChange", "cb_anzahlChange"}}},
      {4, "TLabel", "la_silben",
       {{"BorderSpacing.Left", "8"}, {"Align", "alTop"}, {"WordWrap", "True"},
        {"Top", "400"},
        {"BorderSpacing.Top", "6"},
        {"Caption", "Used Syllables"}}},
      {4, "TAdvancedMemo", "m_silben",
       {{"BorderSpacing.Left", "8"}, {"Align", "alClient"}, {"WordWrap", "False"}, {"Lines", "0100 a\n0100 b"},
        {"PopupMenu", "pm_silben"}}},
      {3, "TStyleSplitter", "splitter_creator",
       {{"Align", "alLeft"}, {"Width", "10"}, {"Style", "ssStyleNone"}, {"OnMoved", "splitter_creatorMoved"}}},
      {3, "TRawPanel", "pa_creator_right",
       {{"Align", "alClient"}, {"Constraints.MinWidth", "150"}, {"BorderSpacing.Right", "8"},
        {"BorderSpacing.Top", "8"}}},
      {4, "TLabel", "la_output_creator", {{"Align", "alTop"}, {"WordWrap", "True"}, {"Caption", "Result"}}},
      {4, "TAdvancedMemo", "m_creator_out", {{"Align", "alClient"}, {"PopupMenu", "pm_creator_out"}}},

      // ---- Counter tab ----
      {2, "TTabSheet", "tab_counter", {{"Caption", "Counter"}}},
      {3, "TRawPanel", "pa_counter_footer", {{"Align", "alBottom"}, {"Height", "40"}}},
      {4, "TButton", "bt_count",
       {{"Align", "alRight"}, {"Width", "90"}, {"Constraints.MinWidth", "80"}, {"BorderSpacing.Right", "8"},
        {"BorderSpacing.Top", "6"}, {"BorderSpacing.Bottom", "6"}, {"Caption", "Count"},
        {"OnClick", "bt_countClick"}}},
      {4, "TButton", "bt_settings_counter",
       {{"Align", "alRight"}, {"Width", "90"}, {"Constraints.MinWidth", "90"}, {"AutoSize", "True"},
        {"BorderSpacing.Right", "6"}, {"BorderSpacing.Top", "6"}, {"BorderSpacing.Bottom", "6"},
        {"Caption", "Settings"}, {"OnClick", "ShowSettingsClick"}}},
      {4, "TLabel", "la_donate2",
       {{"Align", "alLeft"}, {"BorderSpacing.Left", "8"}, {"BorderSpacing.Top", "13"}, {"Caption", ""}}},
      {3, "TRawPanel", "pa_counter_left",
       {{"Align", "alLeft"}, {"Width", "250"}, {"Constraints.MinWidth", "150"}, {"BorderSpacing.Top", "8"}}},
      {4, "TLabel", "la_input_counter", {{"BorderSpacing.Left", "8"}, {"Align", "alTop"}, {"WordWrap", "True"}, {"Caption", "Input"}}},
      {4, "TAdvancedMemo", "m_counter_in", {{"BorderSpacing.Left", "8"}, {"Align", "alClient"}, {"PopupMenu", "pm_counter_in"}}},
      {3, "TStyleSplitter", "splitter_counter",
       {{"Align", "alLeft"}, {"Width", "10"}, {"Style", "ssStyleNone"}, {"OnMoved", "splitter_counterMoved"}}},
      {3, "TRawPanel", "pa_counter_right",
       {{"Align", "alClient"}, {"Constraints.MinWidth", "150"}, {"BorderSpacing.Right", "8"},
        {"BorderSpacing.Top", "8"}}},
      {4, "TLabel", "la_output_counter", {{"Align", "alTop"}, {"WordWrap", "True"}, {"Caption", "Result"}}},
      {4, "TAdvancedMemo", "m_counter_out",
       {{"Align", "alClient"}, {"WordWrap", "False"}, {"PopupMenu", "pm_counter_out"}}},

      // ---- Dialogs ----
      {1, "TOpenDialog", "od", {{"DefaultExt", ".txt"}, {"Filter", "Text Files|*.txt"}, {"FileMustExist", "True"}}},
      {1, "TSaveDialog", "sd", {{"DefaultExt", ".txt"}, {"Filter", "Text Files|*.txt"}}},

      // ---- Main menu ----
      {1, "TMainMenu", "MainMenu", {}},
      Item(2, "m_file", nullptr),
      Item(3, "m_create_count", "m_create_countClick", "Ctrl+N"),
      Sep(3, "m_file_sep1"),
      Item(3, "m_load_general", "m_load", "Ctrl+O"),
      Sep(3, "m_file_sep2"),
      Item(3, "m_save_result", nullptr),
      Item(4, "m_save_result_general", "m_save", "Ctrl+S"),
      Item(4, "m_creator_out_save_docx", "m_save"),
      Item(4, "m_creator_out_save_odt", "m_save"),
      Item(4, "m_creator_out_save_rtf", "m_save"),
      Item(4, "m_counter_out_save_csv", "m_save"),
      Item(4, "m_counter_out_save_xlsx", "m_save"),
      Item(4, "m_counter_out_save_ods", "m_save"),
      Item(4, "m_counter_out_save_html", "m_save"),
      Item(4, "m_counter_out_save_dif", "m_save"),
      Item(3, "m_copy_result_to_clipboard_text", "m_copy_result_to_clipboard_textClick", "Ctrl+Shift+C"),
      Item(3, "m_copy_result_to_clipboard_table", "m_clipboard", "Ctrl+Alt+C"),
      Item(3, "m_use_result_as_list", "m_setlist", "Ctrl+Shift+L"),
      Sep(3, "m_file_sep3"),
      Item(3, "m_clear_input", "m_clear", "Ctrl+W"),
      Item(3, "m_clear_result", "m_clear", "Ctrl+Delete"),
      Sep(3, "m_file_sep4"),
      Item(3, "m_close", "m_closeClick", "Esc"),
      {2, "TMenuItem", "m_settings", {{"Caption", "Settings"}}},
      Item(2, "m_silbenliste", nullptr),
      Item(3, "m_silbenliste_load", "m_load"),
      Item(3, "m_silbenliste_save", "m_save"),
      Item(3, "m_silbenliste_del", "m_clear"),
      Sep(3, "m_silbenliste_sep1"),
      {3, "TMenuItem", "m_silbenliste_sprachen", {{"Caption", "m_silbenliste_sprachen"}, {"Visible", "False"}}},
      Item(3, "m_silbenliste_sprachen_neu", nullptr),
      Sep(3, "m_silbenliste_sep2"),
      Item(3, "m_silbenliste_zufall_latein", "m_setlist"),
      Item(3, "m_silbenliste_zufall_lateinumlaut", "m_setlist"),
      Item(3, "m_silbenliste_zufall_kyrill", "m_setlist"),
      Item(3, "m_silbenliste_zufall_griech", "m_setlist"),
      Item(3, "m_silbenliste_zufall_georg", "m_setlist"),
      Item(3, "m_silbenliste_zufall_ziffern", "m_setlist"),
      Item(3, "m_silbenliste_zufall_zahlen", "m_setlist"),
      Item(3, "m_silbenliste_zufall_benutzer", "m_setlist"),
      Sep(3, "m_silbenliste_sep3"),
      Item(3, "m_silbenliste_einst", "ShowSettingsClick"),

      // ---- Popup menus ----
      {1, "TPopupMenu", "pm_silben", {}},
      Item(2, "pm_silben_load", "m_load"),
      Sep(2, "pm_silben_sep1"),
      Item(2, "pm_silben_save", "m_save"),
      Item(2, "pm_silben_clipboard", "m_clipboard"),
      Sep(2, "pm_silben_sep2"),
      Item(2, "pm_silben_change_freq_equal", "ChangeSilbenlistFrequencies", nullptr, "1"),
      Item(2, "pm_silben_change_freq_rand", "ChangeSilbenlistFrequencies", nullptr, "2"),
      Sep(2, "pm_silben_sep3"),
      Item(2, "pm_silben_clear", "m_clear"),

      {1, "TPopupMenu", "pm_creator_out", {}},
      Item(2, "pm_creator_out_save_txt", "m_save"),
      Item(2, "pm_creator_out_save_docx", "m_save"),
      Item(2, "pm_creator_out_save_odt", "m_save"),
      Item(2, "pm_creator_out_save_rtf", "m_save"),
      Item(2, "pm_creator_out_clipboard", "m_clipboard"),
      Sep(2, "pm_creator_out_sep1"),
      Item(2, "pm_creator_out_clear", "m_clear"),

      {1, "TPopupMenu", "pm_counter_in", {}},
      Item(2, "pm_counter_in_load", "m_load"),
      Item(2, "pm_counter_in_clipboard", "m_clipboard"),
      Sep(2, "pm_counter_in_sep1"),
      Item(2, "pm_counter_in_clear", "m_clear"),

      {1, "TPopupMenu", "pm_counter_out", {}},
      Item(2, "pm_counter_out_aslist", "m_setlist"),
      Sep(2, "pm_counter_out_sep1"),
      Item(2, "pm_counter_resetcounter", "pm_counter_resetcounterClick"),
      Sep(2, "pm_counter_out_sep2"),
      Item(2, "pm_counter_out_save_txt", "m_save"),
      Item(2, "pm_counter_out_save_csv", "m_save"),
      Item(2, "pm_counter_out_save_xlsx", "m_save"),
      Item(2, "pm_counter_out_save_ods", "m_save"),
      Item(2, "pm_counter_out_save_dif", "m_save"),
      Item(2, "pm_counter_out_save_html", "m_save"),
      Sep(2, "pm_counter_out_sep3"),
      Item(2, "pm_counter_out_clipboard_text", "m_clipboard"),
      Item(2, "pm_counter_out_clipboard_table", "m_clipboard"),
      Sep(2, "pm_counter_out_sep4"),
      Item(2, "pm_counter_out_clear", "m_clear"),
  };
  // The program object: identity, offered languages and link colour.
  AppendProgObjDescription(d);
  // The program object's entry now stands at the end, behind the last popup menu. New controls and
  // menu items belong in the list above, next to their parent, because an entry pushed after the
  // call would follow the program object and its depth would be counted from there. The
  // description is a local returned by value, so each call builds a fresh one and a caller may
  // change its copy freely.
  return d;
}

}  // namespace

// The key is the class name "Tprog", not the component name "prog" that the form's own entry
// carries. The description is built during this call, including the part from
// AppendProgObjDescription, and not at static initialisation. The call has to come before the
// first Tprog is created, since the window takes its controls, menus and dialogs from what is
// registered here.
void RegisterTprogFormDescription() { RegisterFormDescription("Tprog", TprogDescription()); }
