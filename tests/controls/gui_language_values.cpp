// Every control whose rows or texts a language switch rewrites keeps the value
// the user chose: each is given a value other than its first, the language
// goes English -> German -> Arabic -> English, and after every switch the
// value the control reports and the text it shows are the chosen ones.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../platform/VxGuiTestMain.h"
#include "AdvancedLineBreakComboBox.h"
#include "AlignmentComboBox.h"
#include "AlignmentVerticalComboBox.h"
#include "CSVParamComboBox.h"
#include "CodePageComboBox.h"
#include "FileFormatComboBox.h"
#include "FileListViewSpr.h"
#include "FontStyleComboBoxSpr.h"
#include "LineBreakComboBox.h"
#include "QNKBasic.h"
#include "SaveSettingsContainerSpr.h"
#include "SizeTypeComboBox.h"
#include "SprResGlobal.h"
#include "TextComboBox.h"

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
