// Every control whose rows or texts a language switch rewrites keeps the value
// the user chose: each is given a value other than its first, the language
// goes English -> German -> Arabic -> English, and after every switch the
// value the control reports and the text it shows are the chosen ones.
//
// The table holds every control, panel, dialog and window of the library
// that has a language step (SetLanguage, UpdateItems, or one that captions
// its rows anew) and keeps a value the user chooses: the file-format, text,
// code-page, line-break, advanced line-break, CSV-parameter, font-style,
// size-type and both alignment boxes; the save panel; the file list; the
// folder dialog; the font dialog; the settings container (with a record of
// each kind whose value its step touches: id combo, radio group, edit with
// a default text, check box, check panel, alignment, code page, time shift,
// list box, action list, check-box tab); the action-type chooser in both of
// its forms; the action panel; the action-list editor; the new-action
// dialog; the information window.
//
// Left out, each with its reason:
// - TSettingsObj::SetLanguage holds no value a user chooses: it switches the
//   text table and hands the switch to the settings window and, through
//   UpdateRegisteredControlsLanguage, to the registered controls; every
//   registered kind with a language step (settings container, file list,
//   save panel, text combo box) has its row here. The settings window's
//   values through a switch are checked item type by item type in
//   SettingsWindow.EveryItemTypeGetsItsControl (it needs the program's
//   settings and texts).
// - TQNDProgObjCore::SetLanguage holds no value a user chooses: it stores
//   the language and the link referrers, captions the main form's
//   components, the donation labels and the tray, and hands the switch to
//   the settings object.
// - TProgObjTray::SetLanguage (QNDProgObjMenus) holds no value a user
//   chooses: the tray icon's hint and the captions of its two menu items.
// - Tprog::SetLanguage (the program's main window) has its check where the
//   whole program is started: LanguageSwitch.TheMainWindowKeepsTheChosenValues
//   (tests/app/gui_language.cpp) gives the window's values with real input
//   (the page shown, the length and number boxes, the syllable list, both
//   results, the Counter's input, the number range, the splitter) and
//   switches the language in the settings window.
// - ISORegisteredControl::SetLanguage (the settings object's interface) is
//   a step that does nothing but in the controls above; its two adapters
//   (a plain combo box, a raw panel) hold no rows to caption.
// - The language steps of the text table itself (SprSetLanguage and the
//   program's extra texts) hold no value a user chooses.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxInputDriver.h"
#include "../settings/gui_actions_fixture.h"
#include "AdvancedEdit.h"
#include "AdvancedLineBreakComboBox.h"
#include "AlignmentComboBox.h"
#include "AlignmentVerticalComboBox.h"
#include "CSVParamComboBox.h"
#include "CheckBoxML.h"
#include "CheckPanel.h"
#include "CodePageComboBox.h"
#include "FileFormatComboBox.h"
#include "FileListViewSpr.h"
#include "FontStyleComboBoxSpr.h"
#include "IDComboBox.h"
#include "LineBreakComboBox.h"
#include "QNKBasic.h"
#include "QNKDirSelectDialogSpr.h"
#include "QNKFontSelectDialogSpr.h"
#include "QNKInfoDialogObj.h"
#include "SaveSettingsContainerSpr.h"
#include "SettingsContainerActionListControls.h"
#include "SettingsContainerActionListEditor.h"
#include "SettingsContainerSpr.h"
#include "SizeTypeComboBox.h"
#include "SprResGlobal.h"
#include "TextComboBox.h"
#include "TimeShiftEdit.h"
#include "VirtualListView.h"
#include "VirtualListBox.h"

namespace {

// A caption of row AId in language ALanguage, as a language layer gives it.
std::string Tagged(int ALanguage, const std::string& AWhat) {
  return "[" + std::to_string(ALanguage) + "] " + AWhat;
}

std::string Shown(wxComboBox* ABox) { return WxToStr(ABox->GetValue()); }

// The first row of an ID combo box with edit that takes a typed value.
int FirstCustomRow(const TIDComboBoxWithEdit* ABox) {
  for (int i = 0; i < ABox->Count(); ++i)
    if (ABox->Item(i)->IsCustom) return i;
  return -1;
}

struct TCase {
  std::string Name;
  // Makes the control on APanel, gives it a value other than its first.
  std::function<void(wxWindow* APanel)> Make;
  // Switches the control to the language.
  std::function<void(int ALanguage)> Switch;
  // The value the control reports, and the one expected.
  std::function<std::string()> Reported;
  std::string Chosen;
  // The text the control shows, and the one expected in the language.
  std::function<std::string()> Shows;
  std::function<std::string(int ALanguage)> Expected;
};

// A file-format box of profile AProfile given the extension AExtension.
template <class TProfile>
TCase FileFormatCase(const std::string& AName, TProfile AProfile, const std::string& AExtension,
                     const std::string& AReported, std::function<std::string(int)> AShows) {
  auto c = std::make_shared<TFileFormatComboBox*>();
  return {AName,
          [c, AProfile, AExtension](wxWindow* p) {
            *c = new TFileFormatComboBox(nullptr, p);
            (*c)->SetProfile(AProfile);
            (*c)->SetExtension(AExtension);
          },
          [c](int l) { (*c)->SetLanguage(l); },
          [c] { return (*c)->Extension(); }, AReported,
          [c] { return Shown((*c)->Box()); },
          std::move(AShows)};
}

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  cases.push_back(FileFormatCase("file format, image profile", ffpImgDefNew, "png", "PNG",
                                 [](int) { return std::string("PNG - Portable Network Graphics"); }));
  cases.push_back(FileFormatCase("file format, text profile with a typed extension", ffpTextDefNew, "md", "md",
                                 [](int) { return std::string("md"); }));
  cases.push_back(FileFormatCase("file format, all images, a JPEG row", ffpImgAllNew, "jpeg", "JPEG", [](int l) {
    return std::string(l == 1 ? "JPEG - JPEG-Bild" : "JPEG - JPEG-Image");
  }));
  {
    auto c = std::make_shared<TTextComboBox*>();
    cases.push_back({"text combo box",
                     [c](wxWindow* p) {
                       *c = new TTextComboBox(nullptr, p);
                       (*c)->SetItems({"<tab>", "<space>", "x"});
                       (*c)->SetItemIndex(1);
                     },
                     [c](int l) { (*c)->SetLanguage(l); },
                     [c] { return (*c)->GetTextReplaced(); }, " ",
                     [c] { return (*c)->GetTextRaw(); },
                     [](int l) { return std::string(l == 1 ? "<leerzeichen>" : "<space>"); }});
  }
  {
    auto c = std::make_shared<TCodePageComboBox*>();
    auto chosen = std::make_shared<int32_t>(0);
    cases.push_back({"code page",
                     [c, chosen](wxWindow* p) {
                       *c = new TCodePageComboBox(nullptr, p);
                       *chosen = (*c)->RowIds().at(2);
                       (*c)->SetCodePage(*chosen);
                     },
                     [c](int l) {
                       (*c)->CaptionFunction = [l](int32_t id, bool) { return Tagged(l, std::to_string(id)); };
                       (*c)->UpdateItems();
                     },
                     [c] { return std::to_string((*c)->CodePage()); }, "",
                     [c] { return Shown(*c); },
                     [chosen](int l) { return Tagged(l, std::to_string(*chosen)); }});
  }
  {
    auto c = std::make_shared<TLineBreakComboBox*>();
    auto chosen = std::make_shared<int32_t>(0);
    cases.push_back({"line break",
                     [c, chosen](wxWindow* p) {
                       *c = new TLineBreakComboBox(nullptr, p);
                       *chosen = (*c)->RowIds().at(2);
                       (*c)->SetLineBreak(*chosen);
                     },
                     [c](int l) {
                       (*c)->CaptionFunction = [l](int32_t id, bool) { return Tagged(l, std::to_string(id)); };
                       (*c)->UpdateItems();
                     },
                     [c] { return std::to_string((*c)->LineBreak()); }, "",
                     [c] { return Shown(*c); },
                     [chosen](int l) { return Tagged(l, std::to_string(*chosen)); }});
  }
  {
    // A row that takes a typed value, with the value typed.
    auto c = std::make_shared<TAdvancedLineBreakComboBox*>();
    auto chosen = std::make_shared<std::string>();
    cases.push_back({"advanced line break, a typed separator",
                     [c, chosen](wxWindow* p) {
                       *c = new TAdvancedLineBreakComboBox(nullptr, p);
                       (*c)->SetShowItemCustomStr(true);
                       const int row = FirstCustomRow(*c);
                       ASSERT_GT(row, 0);
                       *chosen = (*c)->Item(row)->StrId + ";;";
                       (*c)->SetSelectedStrId(*chosen);
                     },
                     [c](int l) {
                       (*c)->CaptionFunction = [l](int id, bool) { return Tagged(l, std::to_string(id)); };
                       (*c)->UpdateItems();
                     },
                     [c] { return (*c)->SelectedStrId() + " edit " + WxToStr((*c)->Edit()->GetValue()); }, "",
                     [c] { return Shown((*c)->List()); },
                     [c, chosen](int l) {
                       const int row = (*c)->IndexOfStrId(*chosen);
                       return row < 0 ? std::string("?") : Tagged(l, std::to_string((*c)->Item(row)->IntId)) + ":";
                     }});
  }
  {
    auto c = std::make_shared<TCSVParamComboBox*>();
    auto chosen = std::make_shared<std::string>();
    cases.push_back({"CSV parameter, a typed separator",
                     [c, chosen](wxWindow* p) {
                       *c = new TCSVParamComboBox(nullptr, p);
                       (*c)->SetShowItemCustomStr(true);
                       const int row = FirstCustomRow(*c);
                       ASSERT_GT(row, 0);
                       *chosen = (*c)->Item(row)->StrId + "#";
                       (*c)->SetSelectedStrId(*chosen);
                     },
                     [c](int l) {
                       (*c)->CaptionFunction = [l](int id) { return Tagged(l, std::to_string(id)); };
                       (*c)->UpdateItems();
                     },
                     [c] { return (*c)->SelectedStrId() + " edit " + WxToStr((*c)->Edit()->GetValue()); }, "",
                     [c] { return Shown((*c)->List()); },
                     [c, chosen](int l) {
                       const int row = (*c)->IndexOfStrId(*chosen);
                       return row < 0 ? std::string("?") : Tagged(l, std::to_string((*c)->Item(row)->IntId)) + ":";
                     }});
  }
  {
    auto c = std::make_shared<TFontStyleComboBoxSpr*>();
    cases.push_back({"font style",
                     [c](wxWindow* p) {
                       *c = new TFontStyleComboBoxSpr(nullptr, p);
                       (*c)->SetFontStyleType(fstItalic);
                     },
                     [c](int l) {
                       SprSetLanguage(l);
                       (*c)->SetLanguage();
                     },
                     [c] { return (*c)->FontStyleTypeAsString(); }, "",
                     [c] { return Shown(*c); },
                     [c](int) { return WxToStr((*c)->GetString(static_cast<unsigned>(fstItalic))); }});
  }
  {
    auto c = std::make_shared<TSizeTypeComboBox*>();
    cases.push_back({"size type",
                     [c](wxWindow* p) {
                       *c = new TSizeTypeComboBox(nullptr, p);
                       (*c)->SetSizeType(sizeTypeMB);
                     },
                     [c](int l) { (*c)->SetStrBestUnit(Tagged(l, "best")); },
                     [c] { return (*c)->SizeTypeAsString(); }, "",
                     [c] { return Shown(*c); },
                     [c](int) { return WxToStr((*c)->GetString(static_cast<unsigned>(sizeTypeMB))); }});
  }
  {
    auto c = std::make_shared<TAlignmentComboBox*>();
    cases.push_back({"horizontal alignment",
                     [c](wxWindow* p) {
                       *c = new TAlignmentComboBox(nullptr, p);
                       (*c)->SetAlignment(taCenter);
                     },
                     [c](int l) {
                       (*c)->SetStrAlignLeft(Tagged(l, "left"));
                       (*c)->SetStrAlignRight(Tagged(l, "right"));
                       (*c)->SetStrAlignCenter(Tagged(l, "center"));
                     },
                     [c] { return (*c)->AlignmentAsText(); }, "",
                     [c] { return Shown(*c); },
                     [](int l) { return Tagged(l, "center"); }});
  }
  {
    auto c = std::make_shared<TAlignmentVerticalComboBox*>();
    cases.push_back({"vertical alignment",
                     [c](wxWindow* p) {
                       *c = new TAlignmentVerticalComboBox(nullptr, p);
                       (*c)->SetAlignment(tavBottom);
                     },
                     [c](int l) {
                       (*c)->SetStrAlignTop(Tagged(l, "top"));
                       (*c)->SetStrAlignBottom(Tagged(l, "bottom"));
                       (*c)->SetStrAlignCenter(Tagged(l, "center"));
                     },
                     [c] { return (*c)->AlignmentAsText(); }, "",
                     [c] { return Shown(*c); },
                     [](int l) { return Tagged(l, "bottom"); }});
  }
  {
    auto c = std::make_shared<TSaveSettingsContainerSpr*>();
    cases.push_back({"save panel",
                     [c](wxWindow* p) {
                       *c = new TSaveSettingsContainerSpr(nullptr, p);
                       (*c)->SetValFolder("/tmp/out");
                       (*c)->SetValName("report");
                       (*c)->SetValFormat("csv");
                     },
                     [c](int l) { (*c)->SetLanguage(l); },
                     [c] { return (*c)->ValFolder() + "|" + (*c)->ValName() + "|" + (*c)->ValFormat(); },
                     "/tmp/out|report|csv",
                     [c] {
                       return (*c)->FolderBox()->Text() + "|" + (*c)->NameBox()->Text() + "|" + (*c)->FormatBox()->Text();
                     },
                     [](int) { return std::string("/tmp/out|report|csv"); }});
  }
  {
    // The file list's language layer: the rows, their order, the selected
    // row and the columns stay; the headings follow the language.
    auto c = std::make_shared<TFileListViewSpr*>();
    cases.push_back({"file list",
                     [c](wxWindow* p) {
                       *c = new TFileListViewSpr(nullptr, p);
                       (*c)->SetMultiSelect(true);
                       const std::string dir = testing::TempDir() + "vx_lang_values";
                       std::filesystem::create_directories(dir);
                       TStrArray files;
                       for (const char* n : {"c.txt", "a.txt", "b.txt"}) {
                         files.push_back(dir + "/" + n);
                         std::ofstream(files.back()) << n;
                       }
                       (*c)->SetColumns({flvColSize, flvColName, flvColPath});
                       (*c)->Model().AddFiles(files, true);
                       (*c)->Model().Sort(flvColName, 1, false);
                       (*c)->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                     },
                     [c](int l) {
                       SprSetLanguage(l);
                       (*c)->SetLanguage();
                     },
                     [c] {
                       std::string r;
                       for (const auto& it : (*c)->Model().Items())
                         r += std::filesystem::path(it.FilePath).filename().string() + " ";
                       r += "selected " + std::to_string((*c)->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
                       r += " columns " + std::to_string((*c)->GetColumnCount());
                       return r;
                     },
                     "a.txt b.txt c.txt selected 2 columns 3",
                     [c] {
                       wxListItem item;
                       item.SetMask(wxLIST_MASK_TEXT);
                       (*c)->GetColumn(1, item);
                       return WxToStr(item.GetText());
                     },
                     [](int) { return SprRes(249); }});
  }

  {
    // The folder dialog's language layer: the folder and the filter the
    // caller set stay, in the properties and on the form the next Execute
    // builds; the form's title follows the language.
    auto d = std::make_shared<std::unique_ptr<TDirSelectDialogSpr>>();
    cases.push_back({"folder dialog",
                     [d](wxWindow*) {
                       const std::string dir = testing::TempDir() + "vx_lang_values_dir";
                       std::filesystem::create_directories(dir);
                       *d = std::make_unique<TDirSelectDialogSpr>(true);
                       (*d)->SetInitialDir(dir);
                       (*d)->SearchSubDirs = false;
                       (*d)->AddHiddenFiles = true;
                       (*d)->FilterNameStr = "abc";
                       (*d)->FilterNameMatchCase = false;
                     },
                     [d](int l) {
                       SprSetLanguage(l);
                       (*d)->SetLanguage();
                     },
                     [d] {
                       const TDirSelectDialog& x = **d;
                       return x.SelectedDir + "|" + std::to_string(x.SearchSubDirs) + std::to_string(x.AddHiddenFiles) +
                              std::to_string(x.FilterNameMatchCase) + "|" + x.FilterNameStr;
                     },
                     "",
                     [d] {
                       std::string shown;
                       auto previous = TDirSelectDialog::SetShowHook([&shown](TDirSelectDialog* x) {
                         x->Form->CallAfter([x, &shown] {
                           shown = WxToStr(x->Form->GetTitle()) + "|" + WxToStr(x->PathEdit->GetValue()) + "|" +
                                   std::to_string(x->SubFoldersCheckBox->GetValue()) +
                                   std::to_string(x->HiddenCheckBox->GetValue()) +
                                   std::to_string(x->MatchCaseCheckBox->GetValue()) + "|" +
                                   WxToStr(x->NameEdit->GetValue());
                           x->Form->EndModal(wxID_CANCEL);
                         });
                       });
                       (*d)->Execute();
                       TDirSelectDialog::SetShowHook(std::move(previous));
                       return shown;
                     },
                     [d](int) {
                       return SprRes(547) + "|" + (*d)->SelectedDir + "|010|abc";
                     }});
  }
  {
    // The font dialog's language layer: the font and the name filter stay.
    auto d = std::make_shared<std::unique_ptr<TFontSelectDialogSpr>>();
    cases.push_back({"font dialog",
                     [d](wxWindow*) {
                       *d = std::make_unique<TFontSelectDialogSpr>(true);
                       (*d)->InitialFont = "Vx Chosen Mono";
                       (*d)->FilterNameStr = "Mono";
                     },
                     [d](int l) {
                       SprSetLanguage(l);
                       (*d)->SetLanguage();
                     },
                     [d] { return (*d)->InitialFont + "|" + (*d)->FilterNameStr; }, "Vx Chosen Mono|Mono",
                     [d] {
                       std::string shown;
                       auto previous = TFontSelectDialog::SetShowHook([&shown](TFontSelectDialog&, wxDialog* f) {
                         f->CallAfter([f, &shown] {
                           TComponent* c = ComponentOf(f);
                           auto text = [c](const char* AName) {
                             auto* e = c ? dynamic_cast<wxTextCtrl*>(c->FindComponent(AName)) : nullptr;
                             return e ? WxToStr(e->GetValue()) : std::string("?");
                           };
                           shown = WxToStr(f->GetTitle()) + "|" + text("ed_fontname") + "|" + text("ed_filter");
                           f->EndModal(wxID_CANCEL);
                         });
                       });
                       (*d)->Execute();
                       TFontSelectDialog::SetShowHook(std::move(previous));
                       return shown;
                     },
                     [](int) { return SprRes(621) + "|Vx Chosen Mono|Mono"; }});
  }
  {
    // The settings container: a record of every kind whose value a switch
    // could touch, each at a value other than its first.
    struct TIds {
      int32_t Combo = -1, Radio = -1, Edit = -1, Check = -1, Align = -1, CodePage = -1, List = -1;
      int32_t CheckPanel = -1, TimeShift = -1, Actions = -1, CheckTab = -1;
      int32_t ChosenCodePage = 0;
      std::shared_ptr<TActionListObj> Types;
    };
    auto c = std::make_shared<TSettingsContainerSpr*>();
    auto ids = std::make_shared<TIds>();
    cases.push_back(
        {"settings container",
         [c, ids](wxWindow* p) {
           *c = new TSettingsContainerSpr(nullptr, p);
           TSettingsContainerSpr& D = **c;
           D.SetSize(wxSize(500, 900));
           ids->Types = std::shared_ptr<TActionListObj>(MakeActionTypes());
           D.ActionTypes = ids->Types.get();
           D.ActionListBaseFolder = testing::TempDir() + "vx_lang_values_al";
           const int32_t tab = D.AddTab("", "t", scTabTypeLabel);
           D.Tabs[tab].CaptionTextIndex = 15;
           ids->CheckTab = D.AddTab("", "c", scTabTypeCheckBox, false);
           D.Tabs[ids->CheckTab].CaptionTextIndex = 16;
           const int32_t list = D.AddListData({{1, "one", 10, ""}, {2, "two", 12, ""}, {3, "three", 13, ""}});
           ids->Combo = D.AddControl(tab, sckIDComboLabel, "combo", "", "one", 1);
           D.Controls[ids->Combo].CaptionTextIndex = 13;
           D.Controls[ids->Combo].ListDataIndex = list;
           ids->Radio = D.AddControl(tab, sckRadioGroup, "radio", "", "", 0);
           D.Controls[ids->Radio].CaptionTextIndex = 13;
           for (int32_t v : {1, 2}) {
             const int32_t r = D.AddRadioButton(ids->Radio, "", "r" + std::to_string(v), v);
             D.Controls[r].CaptionTextIndex = v == 1 ? 44 : 38;
           }
           D.SetDefault(ids->Radio, "r1", 1);
           ids->Edit = D.AddControl(tab, sckEdit, "edit", "", "", 0);
           D.Controls[ids->Edit].DefaultTextIndex = 12;
           ids->Check = D.AddControl(tab, sckCheckBox, "check", "", "", 0);
           D.Controls[ids->Check].CaptionTextIndex = 16;
           ids->Align = D.AddControl(tab, sckAlignmentCombo, "align", "", "", 0);
           D.Controls[ids->Align].CaptionTextIndex = 13;
           ids->CodePage = D.AddControl(tab, sckCodePageCombo, "codepage", "", "", 0);
           D.Controls[ids->CodePage].CaptionTextIndex = 13;
           ids->List = D.AddControl(tab, sckListBox, "list", "", "", 0);
           for (int32_t t : {10, 12, 13}) D.Controls[D.AddListChild(ids->List, "", "i")].CaptionTextIndex = t;
           ids->CheckPanel = D.AddControl(tab, sckCheckPanel, "checkpanel", "", "", 0);
           D.Controls[ids->CheckPanel].CaptionTextIndex = 16;
           ids->TimeShift = D.AddControl(tab, sckTimeShiftEditLabel, "shift", "", "0s", 0);
           D.Controls[ids->TimeShift].CaptionTextIndex = 13;
           ids->Actions = D.AddControl(ids->CheckTab, sckActionList, "actions", "", "default", kActionListTypeDefault);
           D.ActionLists[0].DefaultText = "replace 3 from to -cr\nreplace 1 a b -c\n";
           for (auto& t : D.Tabs) t.Open = t.DefaultOpen = true;
           D.Arrange();
           D.SetLanguage(0);
           // The values the user chose.
           auto* cp = dynamic_cast<TCodePageComboBox*>(D.GetControl(ids->CodePage));
           ASSERT_NE(cp, nullptr);
           ids->ChosenCodePage = cp->RowIds().at(2);
           D.Controls[ids->Combo].ValueStr = "two";
           D.Controls[ids->Radio].ValueInt = 2;
           D.Controls[ids->Radio].ValueStr = "r2";
           D.Controls[ids->Check].ValueInt = 1;
           D.Controls[ids->Align].ValueStr = "center";
           D.Controls[ids->CodePage].ValueInt = ids->ChosenCodePage;
           // Its text with it: a record whose text names no row shows none.
           D.Controls[ids->CodePage].ValueStr = std::to_string(ids->ChosenCodePage);
           D.Controls[ids->CheckPanel].ValueInt = 1;
           D.Controls[ids->TimeShift].ValueStr = "-3d";
           D.Controls[ids->List].IntValues = D.Controls[ids->List].Children;
           std::reverse(D.Controls[ids->List].IntValues.begin(), D.Controls[ids->List].IntValues.end());
           D.UpdateControls();
           // The edit is typed into, as a user types: its default no longer
           // follows the language.
           wxWindow* top = wxGetTopLevelParent(p);
           top->SetClientSize(520, 920);
           ASSERT_TRUE(VxWaitWindowSettled(top));
           ASSERT_TRUE(VxReplaceTextIn(D.GetControl(ids->Edit), "mine"));
           D.SetTabActive(ids->CheckTab, true);
           // A row added to the action list, cells with blanks at their ends,
           // and the second row selected.
           TVirtualListView* lv = D.GetActionListWrapper(0)->ListView;
           ASSERT_NE(lv, nullptr);
           ASSERT_EQ(lv->GetItemCount(), 2);
           lv->AddItemWithTag(9, tReplace, {"replace", "2", " lead", "trail ", "-c"}, {});
           lv->SetRowSelected(1, true);
         },
         [c](int l) {
           SprSetLanguage(l);
           (*c)->SetLanguage(l);
         },
         [c, ids] {
           const auto& C = (*c)->Controls;
           std::string order;
           for (int32_t i : C[ids->List].IntValues) order += std::to_string(i) + ",";
           return std::to_string((*c)->Tabs[ids->CheckTab].Active) + "|" + std::to_string(C[ids->CheckPanel].ValueInt) +
                  "|" + C[ids->TimeShift].ValueStr + "|" + C[ids->Actions].ValueStr + "|" + C[ids->Combo].ValueStr + "/" + std::to_string(C[ids->Combo].ValueInt) + "|" +
                  std::to_string(C[ids->Radio].ValueInt) + "|" + C[ids->Edit].ValueStr + "|" +
                  std::to_string(C[ids->Check].ValueInt) + "|" + C[ids->Align].ValueStr + "|" +
                  std::to_string(C[ids->CodePage].ValueInt) + "|" + order;
         },
         "",
         [c, ids] {
           TSettingsContainerSpr& D = **c;
           std::string radio;
           for (int32_t r : D.Controls[ids->Radio].Children)
             if (auto* b = dynamic_cast<TRadioButtonML*>(D.GetControl(r)); b && b->GetValue())
               radio += std::to_string(D.Controls[r].RadioValue);
           TIntArray order;
           if (auto* lb = dynamic_cast<TVirtualListBox*>(D.GetControl(ids->List))) lb->GetIntIdArray(order);
           std::string orderText;
           for (int32_t i : order) orderText += std::to_string(i) + ",";
           auto* cp = dynamic_cast<TCodePageComboBox*>(D.GetControl(ids->CodePage));
           // The action list's rows, but for the scope cells, which name the
           // scope in words of the language.
           std::string rows;
           TActionListRowTable table;
           D.ActionListRowsFromView(0, table);
           for (const TActionListRow& r : table.Items) {
             for (size_t k : {0u, 2u, 3u, 4u}) rows += "[" + r.Cells[k] + "]";
             rows += r.Selected ? "* " : " ";
           }
           auto* shift = dynamic_cast<TTimeShiftEdit*>(D.GetControl(ids->TimeShift));
           return std::to_string(D.GetTabWindows(ids->CheckTab)->HeaderCheckBox->GetValue()) + "|" +
                  std::to_string(dynamic_cast<TCheckPanel*>(D.GetControl(ids->CheckPanel))->Checked()) + "|" +
                  WxToStr(shift->NumberEdit()->GetValue()) + " " +
                  (Shown(shift->UnitBox()->Box()) == shift->UnitBox()->GetItemCaption(3) ? "days"
                                                                                         : Shown(shift->UnitBox()->Box())) +
                  "|" + rows +
                  "|" + Shown(dynamic_cast<TIDComboBox*>(D.GetControl(ids->Combo))->Box()) + "|" + radio + "|" +
                  WxToStr(dynamic_cast<TEdit*>(D.GetControl(ids->Edit))->GetValue()) + "|" +
                  std::to_string(dynamic_cast<TCheckBoxML*>(D.GetControl(ids->Check))->GetValue()) + "|" +
                  Shown(dynamic_cast<TAlignmentComboBox*>(D.GetControl(ids->Align))) + "|" +
                  (Shown(cp) == WxToStr(cp->GetString(2)) ? "row 2" : Shown(cp)) + "|" + orderText;
         },
         [c, ids](int) {
           const auto& ch = (*c)->Controls[ids->List].Children;
           return "1|1|-3 days"
                  "|[replace][from][to][-cr] [replace][a][b][-c]* [replace][ lead][trail ][-c] |" + SprRes(12) + "|2|mine|1|" + SprRes(651) + "|row 2|" + std::to_string(ch[2]) + "," +
                  std::to_string(ch[1]) + "," + std::to_string(ch[0]) + ",";
         }});
  }
  {
    // The action-type chooser, as a drop-down list (group 0) and as radio
    // buttons (group 1), with a type other than the first chosen.
    for (int32_t group : {0, 1}) {
      auto types = std::shared_ptr<TActionListObj>(MakeActionTypes());
      auto c = std::make_shared<TSettingsContainerActionListDialogActionTypeContainer*>();
      cases.push_back({group == 0 ? "action-type chooser, a drop-down list" : "action-type chooser, radio buttons",
                       [c, types, group](wxWindow* p) {
                         *c = new TSettingsContainerActionListDialogActionTypeContainer(nullptr, p, 0, 0, 0, nullptr);
                         (*c)->FillActionTypes(types.get(), group);
                         (*c)->SetSelectedAction(tMode);
                       },
                       [c](int l) {
                         SprSetLanguage(l);
                         (*c)->SetLanguage(l);
                       },
                       [c] { return std::to_string((*c)->SelectedAction()); }, std::to_string(tMode),
                       [c] {
                         if ((*c)->Mode == 1) return Shown((*c)->TypeCombo->Box());
                         std::string checked;
                         for (TRadioButtonML* r : (*c)->RadioButtons())
                           if (r->GetValue()) checked += WxToStr(r->GetLabel());
                         return checked;
                       },
                       [c](int) { return (*c)->GetActionTypeCaption(tMode); }});
    }
  }
  {
    // The action panel showing an action with its parameters, options and
    // scope.
    auto types = std::shared_ptr<TActionListObj>(MakeActionTypes());
    auto c = std::make_shared<TSettingsContainerActionListDialogActionConfigContainer*>();
    cases.push_back({"action panel",
                     [c, types](wxWindow* p) {
                       *c = new TSettingsContainerActionListDialogActionConfigContainer(nullptr, p, 0, 0, 0);
                       (*c)->SetData(types.get(), 0, tReplace);
                       (*c)->SetAction(tReplace, "3", "from", "to", "-c -r");
                     },
                     [c](int l) {
                       SprSetLanguage(l);
                       (*c)->SetLanguage(l);
                     },
                     [c] {
                       std::string line;
                       (*c)->GetActionLine(line);
                       return std::to_string((*c)->ActionType()) + "|" + line;
                     },
                     "",
                     [c] {
                       // The box wraps its caption to the panel's width: the
                       // lines it shows, read as one text.
                       std::string caption = WxToStr((*c)->CaseBox->GetLabel());
                       std::replace(caption.begin(), caption.end(), '\n', ' ');
                       return WxToStr((*c)->Param1Edit->GetValue()) + "|" + WxToStr((*c)->Param2Edit->GetValue()) +
                              "|" + WxToStr((*c)->Scope1Edit->GetValue()) + "|" +
                              std::to_string((*c)->CaseBox->GetValue()) + std::to_string((*c)->RegexBox->GetValue()) +
                              "|" + caption;
                     },
                     [](int) { return "from|to|3|11|" + SprRes(112) + " (-c)"; }});
  }

  {
    // The action-list editor with its rows edited: a row added, the second
    // one selected, a name typed for the list and a type chosen for the next
    // action.
    auto types = std::shared_ptr<TActionListObj>(MakeActionTypes());
    auto e = std::make_shared<TSettingsContainerActionListEditorSpr*>();
    auto rows = [e](bool ACellsOnly) {
      std::string r;
      for (int32_t i = 0; i < (*e)->ListView->GetItemCount(); ++i) {
        const TStrArray& cells = (*e)->ListView->ItemRecords[static_cast<size_t>(i)].StrCells;
        for (size_t k : {0u, 2u, 3u, 4u}) r += "[" + (k < cells.size() ? cells[k] : std::string()) + "]";
        r += (*e)->ListView->IsRowSelected((*e)->ListView->RowOfItemIndex(i)) ? "* " : " ";
      }
      if (ACellsOnly) return r;
      std::string text;
      TActionListRowTable table;
      ActionListViewToRows(*(*e)->ListView, table);
      ActionListRowsToText(text, table, *(*e)->ActionList, false);
      return r + "| " + text;
    };
    cases.push_back({"action-list editor",
                     [e, types](wxWindow* p) {
                       const std::string dir = testing::TempDir() + "vx_lang_values_al";
                       std::filesystem::create_directories(dir);
                       *e = OpenActionListEditor(wxGetTopLevelParent(p), TActionListEditorHost{}, 3, 5, types.get(),
                                                 dir, "al", alListTypeDefault, "replace 3 from to -cr\ninsert x -w\n", 0,
                                                 0, 0);
                       ASSERT_NE(*e, nullptr);
                       ASSERT_EQ((*e)->ListView->GetItemCount(), 2);
                       (*e)->ListView->AddItemWithTag(9, tReplace, {"replace", "2", " lead", "trail ", "-c"}, {});
                       (*e)->ListView->SetRowSelected(1, true);
                       (*e)->NameEdit->SetValue("mine");
                       (*e)->TypeChooser->SetSelectedAction(tMode);
                     },
                     [e](int l) {
                       SprSetLanguage(l);
                       (*e)->SetLanguage(l);
                     },
                     [e, rows] {
                       return rows(false) + "|" + WxToStr((*e)->NameEdit->GetValue()) + "|" +
                              std::to_string((*e)->TypeChooser->SelectedAction()) + "|" +
                              std::to_string((*e)->DialogMode());
                     },
                     "",
                     [e, rows] {
                       return rows(true) + "|" + WxToStr((*e)->NameEdit->GetValue()) + "|" +
                              Shown((*e)->TypeChooser->TypeCombo->Box());
                     },
                     [e](int) {
                       return "[replace][from][to][-cr] [insert][x][][-w]* [replace][ lead][trail ][-c] |mine|" +
                              (*e)->TypeChooser->GetActionTypeCaption(tMode);
                     }});
  }
  {
    // The new-action dialog with a type other than the first chosen and the
    // action entered.
    auto types = std::shared_ptr<TActionListObj>(MakeActionTypes());
    auto d = std::make_shared<TSettingsContainerActionListNewActionDialogSpr*>();
    cases.push_back({"new-action dialog",
                     [d, types](wxWindow* p) {
                       *d = OpenNewActionDialog(wxGetTopLevelParent(p), TActionListEditorHost{}, 4, 5, types.get(), 0,
                                                0);
                       ASSERT_NE(*d, nullptr);
                       (*d)->TypeChooser->SetSelectedAction(tReplace);
                       (*d)->ActionPanel->SetData(types.get(), 0, tReplace);
                       (*d)->ActionPanel->SetAction(tReplace, "3", "from", "to", "-c");
                     },
                     [d](int l) {
                       SprSetLanguage(l);
                       (*d)->SetLanguage(l);
                     },
                     [d] {
                       std::string line;
                       (*d)->ActionPanel->GetActionLine(line);
                       return std::to_string((*d)->TypeChooser->SelectedAction()) + "|" + line;
                     },
                     "",
                     [d] {
                       return Shown((*d)->TypeChooser->TypeCombo->Box()) + "|" +
                              WxToStr((*d)->ActionPanel->Param1Edit->GetValue()) + "|" +
                              WxToStr((*d)->ActionPanel->Param2Edit->GetValue()) + "|" +
                              std::to_string((*d)->ActionPanel->CaseBox->GetValue());
                     },
                     [d](int) { return (*d)->TypeChooser->GetActionTypeCaption(tReplace) + "|from|to|1"; }});
  }

  {
    // The information window with another page than the one it opened at
    // chosen by the user.
    auto d = std::make_shared<std::unique_ptr<TInfoDialogObj>>();
    auto page = [d]() -> std::string {
      auto* pc = dynamic_cast<TPageControl*>((*d)->Window()->FindComponent("pc"));
      auto* tab = pc ? dynamic_cast<TTabSheet*>(pc->GetPage(pc->GetSelection())) : nullptr;
      return tab ? tab->Name() : std::string("?");
    };
    cases.push_back({"information window",
                     [d](wxWindow*) {
                       *d = std::make_unique<TInfoDialogObj>();
                       (*d)->ProgName = "Vorlix";
                       (*d)->ShowDialog(InfoPageIntroduction);
                       ASSERT_NE((*d)->Window(), nullptr);
                       auto* pc = dynamic_cast<TPageControl*>((*d)->Window()->FindComponent("pc"));
                       auto* tab = dynamic_cast<TTabSheet*>((*d)->Window()->FindComponent("tab5004"));
                       ASSERT_NE(pc, nullptr);
                       pc->SetSelection(static_cast<size_t>(pc->FindPage(tab)));
                     },
                     [d](int l) {
                       SprSetLanguage(l);
                       (*d)->SetLanguage(l);
                     },
                     page, "tab5004",
                     [d] {
                       auto* pc = dynamic_cast<TPageControl*>((*d)->Window()->FindComponent("pc"));
                       return WxToStr((*d)->Window()->GetTitle()) + "|" + WxToStr(pc->GetPageText(pc->GetSelection()));
                     },
                     [d](int) {
                       auto* tab = dynamic_cast<TTabSheet*>((*d)->Window()->FindComponent("tab5004"));
                       return SprRes(844) + "|" + tab->Caption();
                     }});
  }
  return cases;
}

}  // namespace

TEST(LanguageSwitch, EveryControlKeepsTheChosenValue) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "language switch");
  wxPanel* panel = new wxPanel(frame);
  frame->Show();
  const int languages[] = {0, 1, 13, 0};  // English, German, Arabic, English
  for (TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    SprSetLanguage(0);
    c.Make(panel);
    if (::testing::Test::HasFatalFailure()) continue;
    // A value fixed by the chosen one (when the case names none, the one the
    // control reports after the choice).
    const std::string chosen = c.Chosen.empty() ? c.Reported() : c.Chosen;
    ASSERT_EQ(c.Reported(), chosen);
    for (int l : languages) {
      c.Switch(l);
      EXPECT_EQ(c.Reported(), chosen) << "reported after the switch to language " << l;
      EXPECT_EQ(c.Shows(), c.Expected(l)) << "shown after the switch to language " << l;
    }
  }
  SprSetLanguage(0);
  frame->Destroy();
}

// Showing or hiding rows rebuilds them: the chosen row, its typed value and
// the text shown stay as they were.
TEST(LanguageSwitch, ShowingRowsKeepsTheChosenValue) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "rows shown");
  wxPanel* panel = new wxPanel(frame);
  frame->Show();
  struct TBox {
    std::string Name;
    TIDComboBoxWithEdit* Box;
    std::function<void(bool)> ShowMore;
  };
  auto* lb = new TAdvancedLineBreakComboBox(nullptr, panel);
  lb->SetShowItemCustomStr(true);
  auto* csv = new TCSVParamComboBox(nullptr, panel);
  csv->SetShowItemCustomStr(true);
  const TBox boxes[] = {
      {"advanced line break", lb,
       [lb](bool on) {
         lb->SetShowItemAutoDetect(on);
         lb->SetShowItemTab(on);
         lb->SetShowItemNoChar(on);
       }},
      {"CSV parameter", csv,
       [csv](bool on) {
         csv->SetShowItemAutoDetect(on);
         csv->SetShowItemsQuotes(on);
         csv->SetShowItemNoChar(on);
       }},
  };
  for (const TBox& b : boxes) {
    SCOPED_TRACE(b.Name);
    const int row = FirstCustomRow(b.Box);
    ASSERT_GT(row, 0);
    const std::string chosen = b.Box->Item(row)->StrId + ";;";
    const std::string caption = b.Box->Item(row)->Caption;
    b.Box->SetSelectedStrId(chosen);
    ASSERT_EQ(b.Box->SelectedStrId(), chosen);
    for (bool on : {true, false}) {
      b.ShowMore(on);
      EXPECT_EQ(b.Box->SelectedStrId(), chosen) << "rows shown: " << on;
      EXPECT_EQ(WxToStr(b.Box->Edit()->GetValue()), ";;") << "rows shown: " << on;
      EXPECT_EQ(Shown(b.Box->List()), caption) << "rows shown: " << on;
    }
  }
  frame->Destroy();
}
