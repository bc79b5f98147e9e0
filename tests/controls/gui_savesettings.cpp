// The save-settings panel and its language layer: children and values,
// storage profiles, the INI section (read back by Python's configparser),
// language switches, and screenshots at 96 and 144 ppi.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxInputDriver.h"
#include "EditWithButton.h"
#include "QNKBasic.h"
#include "QNKDocINI.h"
#include "SaveSettingsContainerSpr.h"
#include "SprResGlobal.h"
#include "TimeShiftEdit.h"
#include "DateTimeEdit.h"
#include "VxLayout.h"

namespace {

struct Host {
  wxFrame* Frame;
  wxPanel* Panel;
  explicit Host(bool AShow = false) {
    Frame = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(520, 520));
    Panel = new wxPanel(Frame);
    if (AShow) {
      Frame->Show();
      EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the host window was not shown";
    }
  }
  ~Host() { Frame->Destroy(); }
};

std::string RunShell(const std::string& ACommand) {
  FILE* f = popen(ACommand.c_str(), "r");
  if (!f) return std::string();
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, f)) out += buf;
  pclose(f);
  return out;
}

// A caption as set, before the control wrapped it to its width.
std::string Unwrapped(const std::string& ACaption) { return StrReplace(ACaption, "\n", " "); }

std::string Saved(const TSaveSettingsContainer& AP, bool ANoDefaults) {
  TDocINI ini;
  AP.SaveSettings(ini, "save", ANoDefaults);
  return ini.SaveToString();
}

}  // namespace

TEST(SaveSettingsContainer, NewPanel) {
  Host h;
  auto* p = new TSaveSettingsContainer(nullptr, h.Panel);
  EXPECT_EQ(p->GetSize(), wxSize(ScaleDesign(150), ScaleDesign(250)));
  EXPECT_EQ(Unwrapped(p->OverwriteRadio()->Caption()), "Overwrite File");
  EXPECT_FALSE(p->OverwriteRadio()->Checked());
  EXPECT_TRUE(p->NewFileRadio()->Checked());
  EXPECT_EQ(p->FolderButton()->Caption(), "...");
  for (TSaveSettingsBox* b : {p->FolderBox(), p->FormatBox()}) {
    EXPECT_EQ(b->Text(), "<keep>");
    EXPECT_EQ(b->ItemsList(), (TStrArray{"<keep>"}));
  }
  // Every box shows "<keep>"; the name's value is "%name%-1" all the same.
  EXPECT_EQ(p->NameBox()->Text(), "<keep>");
  EXPECT_EQ(p->NameBox()->ItemsList(), (TStrArray{"<keep>"}));
  EXPECT_EQ(p->ValName(), "%name%-1");
  EXPECT_EQ(p->ValFolder(), "<keep>");
  EXPECT_EQ(p->ValFormat(), "<keep>");
  for (TCheckBoxML* c : {p->SaveOnlyCheck(), p->KeepDateCheck(), p->DeleteCheck(), p->OpenCheck()})
    EXPECT_FALSE(c->Checked());
  // Top to bottom: radio buttons, the three rows, the four options.
  p->SetSize(400, 300);
  VxRunPendingEvents();
  std::vector<wxWindow*> order = {p->OverwriteRadio(), p->NewFileRadio(), p->FolderBox()->GetParent(),
                                  p->NameBox()->GetParent(), p->FormatBox()->GetParent(), p->SaveOnlyCheck(),
                                  p->KeepDateCheck(), p->DeleteCheck(), p->OpenCheck()};
  for (size_t i = 1; i < order.size(); ++i) EXPECT_GT(order[i]->GetPosition().y, order[i - 1]->GetPosition().y) << i;
  // The rows stand under the radio buttons' captions; the button ends the folder row.
  EXPECT_EQ(p->FolderBox()->GetParent()->GetPosition().x, p->Indent());
  EXPECT_GT(p->Indent(), 0);
  EXPECT_EQ(p->FolderBox()->GetPosition().x, p->NameBox()->GetPosition().x);
  EXPECT_GT(p->FolderButton()->GetPosition().x, p->FolderBox()->GetPosition().x);
  // Right-to-left: labels at the right, the folder button at the left.
  p->SetRightToLeft(true);
  EXPECT_GT(p->NameLabel()->GetPosition().x, p->NameBox()->GetPosition().x);
  EXPECT_LT(p->FolderButton()->GetPosition().x, p->FolderBox()->GetPosition().x);
  EXPECT_EQ(p->FolderBox()->GetParent()->GetPosition().x, 0);
  p->SetRightToLeft(false);
  EXPECT_LT(p->NameLabel()->GetPosition().x, p->NameBox()->GetPosition().x);
  p->SetShowOverwriteFile(false);
  EXPECT_EQ(p->Indent(), 0);
  EXPECT_FALSE(p->OverwriteRadio()->IsShown());
  // Without the radio buttons the folder row keeps its top spacing of 8 and
  // a spacing of 3 below it; an auto-sized panel ends below the last option.
  VxRunPendingEvents();
  EXPECT_EQ(p->FolderBox()->GetParent()->GetPosition().y, ScaleDesign(8));
  EXPECT_EQ(p->NameBox()->GetParent()->GetPosition().y,
            p->FolderBox()->GetParent()->GetRect().GetBottom() + 1 + ScaleDesign(3) + ScaleDesign(8));
  p->SetAutoSize(true);
  EXPECT_EQ(p->GetSize().y, p->OpenCheck()->GetRect().GetBottom() + 1);
}

// A row caption set at any time, by the host or a language switch, in
// either reading direction: every caption is drawn whole before its box
// (measured in the label's font), and the three boxes start at one place.
// (A caption the host set after the panel was made lay under its box: the
// label "Name of the new file:" was 132 pixels wide, its box began at 75.)
TEST(SaveSettingsContainer, ACaptionSetAtAnyTimePushesItsBoxAside) {
  Host h(true);
  SprSetLanguage(0);
  auto* p = new TSaveSettingsContainerSpr(nullptr, h.Panel);
  p->SetSize(420, 300);
  struct TCase {
    const char* What;
    std::function<void()> Set;
  };
  const TCase cases[] = {
      {"the name's caption", [p] { p->SetCaptionName("Name of the new file:"); }},
      {"the folder's caption", [p] { p->SetCaptionFolder("Folder of every new file:"); }},
      {"the format's caption", [p] { p->SetCaptionFormat("Format written (extension):"); }},
      {"a language switch", [p] {
         SprSetLanguage(1);
         p->SetLanguage(1);
       }},
      {"a short caption after the switch", [p] { p->SetCaptionName("N:"); }},
  };
  for (const bool rtl : {false, true}) {
    p->SetRightToLeft(rtl);
    for (const TCase& c : cases) {
      const std::string what = std::string(c.What) + (rtl ? ", right to left" : "");
      c.Set();
      VxRunPendingEvents();
      for (auto [label, box] : {std::pair{p->FolderLabel(), p->FolderBox()}, std::pair{p->NameLabel(), p->NameBox()},
                                std::pair{p->FormatLabel(), p->FormatBox()}}) {
        const int text = label->GetTextExtent(label->GetLabel()).x;
        const wxRect l = label->GetRect(), b = box->GetRect();
        if (!rtl) {
          EXPECT_LE(l.x + text, b.x) << what << ": \"" << label->Caption() << "\" reaches under its box";
        } else {
          EXPECT_LE(b.GetRight() + 1, l.GetRight() + 1 - text)
              << what << ": \"" << label->Caption() << "\" reaches under its box";
        }
        EXPECT_GE(l.width, text) << what << ": \"" << label->Caption() << "\" is cut";
      }
      // The boxes start at one place in the reading direction (the folder
      // button ends its row).
      auto start = [rtl](wxWindow* ABox) { return rtl ? ABox->GetRect().GetRight() : ABox->GetPosition().x; };
      EXPECT_EQ(start(p->FolderBox()), start(p->NameBox())) << what;
      EXPECT_EQ(start(p->FormatBox()), start(p->NameBox())) << what;
    }
    SprSetLanguage(0);
    p->SetLanguage(0);
  }
}

TEST(SaveSettingsContainer, UserChangesAndWrites) {
  Host h;
  auto* p = new TSaveSettingsContainer(nullptr, h.Panel);
  int changes = 0;
  p->OnChange = [&](TComponent*) { ++changes; };
  p->SetStorageProfile(spImgAllFromFile);
  EXPECT_EQ(changes, 0);
  // A choice from the list: the extension before " - ".
  const int tiff = p->FormatBox()->FindString("TIFF - Tagged Image File Format");
  ASSERT_GE(tiff, 0);
  p->FormatBox()->SetSelection(tiff);
  wxCommandEvent ev(wxEVT_COMBOBOX, p->FormatBox()->Box()->GetId());
  ev.SetEventObject(p->FormatBox()->Box());
  p->FormatBox()->Box()->ProcessWindowEvent(ev);
  EXPECT_EQ(p->ValFormat(), "TIFF");
  EXPECT_EQ(changes, 1);
  // Typed text is trimmed.
  p->SetStorageProfile(spTextDefFromFile);
  p->FormatBox()->Box()->SetValue("txt ");
  EXPECT_EQ(p->ValFormat(), "txt");
  EXPECT_EQ(changes, 2);
  // Check boxes and radio buttons clicked by the user: a switch of the radio
  // buttons changes both of them, and each reports.
  h.Frame->Show();
  h.Frame->Raise();
  SetBounds(p, 0, 0, 400, 400);
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(h.Frame) && VxClickable(p->DeleteCheck()); }))
      << "the options were not shown";
  auto clickBox = [](wxWindow* AControl) { return VxClickAt(AControl, wxPoint(8, AControl->GetSize().y / 2)); };
  ASSERT_TRUE(clickBox(p->DeleteCheck()));
  EXPECT_TRUE(p->OptDeleteOriginalFile());
  EXPECT_EQ(changes, 3);
  ASSERT_TRUE(clickBox(p->OverwriteRadio()));
  EXPECT_TRUE(p->OptOverwriteFile());
  EXPECT_EQ(changes, 5);
  // Writes by the program show in the children, which report them.
  p->SetOptOverwriteFile(false);
  EXPECT_TRUE(p->NewFileRadio()->Checked());
  EXPECT_EQ(changes, 7);
  p->SetValFolder("/tmp/out");
  EXPECT_EQ(p->FolderBox()->Text(), "/tmp/out");
  EXPECT_EQ(changes, 8);
  p->SetOptKeepDateOfOriginalFile(true);
  EXPECT_TRUE(p->KeepDateCheck()->Checked());
  EXPECT_EQ(changes, 9);
  p->SetOptKeepDateOfOriginalFile(true);  // unchanged: nothing
  p->SetValFolder("/tmp/out");
  EXPECT_EQ(changes, 9);
  // ResetOptions: delete and keep-date go back to their defaults.
  p->ResetOptions();
  EXPECT_FALSE(p->OptDeleteOriginalFile());
  EXPECT_EQ(changes, 11);
  // LoadSettings: a new name and the overwrite option.
  TDocINI ini;
  ini.WriteString("s", "name", "loaded");
  ini.WriteBool("s", "overwrite_file", true);
  p->LoadSettings(ini, "s", false);
  EXPECT_EQ(p->ValName(), "loaded");
  EXPECT_TRUE(p->OptOverwriteFile());
  EXPECT_EQ(changes, 14);
}

// Tab and Shift+Tab walk the panel with real keys, with the format box as a
// pure list and with a text field: each box is a stop of its own, and after
// every key a control of the panel holds the focus (a key never lands where
// no control of the program hears it).
TEST(SaveSettingsContainer, TabWalksEveryBoxAndTheFocusStaysWithAControl) {
  for (const bool customFormat : {false, true}) {
    Host h(true);
    auto* p = new TSaveSettingsContainer(nullptr, h.Panel);
    p->SetSize(400, 300);
    p->SetAllowCustomFormat(customFormat);
    const std::vector<std::pair<const char*, TSaveSettingsBox*>> boxes = {
        {"folder", p->FolderBox()}, {"name", p->NameBox()}, {"format", p->FormatBox()}};
    auto inside = [](const wxWindow* AWindow, const wxWindow* AOf) {
      for (; AWindow; AWindow = AWindow->GetParent())
        if (AWindow == AOf) return true;
      return false;
    };
    // The box that holds the focus, -1 for none.
    auto boxWithFocus = [&] {
      for (size_t i = 0; i < boxes.size(); ++i)
        if (inside(wxWindow::FindFocus(), boxes[i].second)) return static_cast<int>(i);
      return -1;
    };
    for (const int modifiers : {wxMOD_NONE, wxMOD_SHIFT}) {
      ASSERT_TRUE(VxFocus(p->NewFileRadio()));
      std::vector<int> visited;
      for (int step = 0; step < 14; ++step) {
        VxPressKey(WXK_TAB, modifiers);
        const std::string where = std::string(customFormat ? "editable" : "list-only") + " format box, " +
                                  (modifiers ? "Shift+Tab " : "Tab ") + std::to_string(step + 1);
        ASSERT_TRUE(VxWaitFor([&] { return inside(wxWindow::FindFocus(), p); }))
            << where << ": no control of the panel has the focus";
        const int box = boxWithFocus();
        if (box >= 0 && (visited.empty() || visited.back() != box)) visited.push_back(box);
      }
      const std::vector<int> expected = modifiers ? std::vector<int>{2, 1, 0} : std::vector<int>{0, 1, 2};
      // The walk passes the boxes in their order, each once per round.
      std::vector<int> firstRound(visited.begin(), visited.begin() + std::min<size_t>(visited.size(), 3));
      EXPECT_EQ(firstRound, expected) << (customFormat ? "editable" : "list-only") << " format box";
    }
  }
}

TEST(SaveSettingsContainer, StorageProfiles) {
  Host h;
  auto* p = new TSaveSettingsContainer(nullptr, h.Panel);
  p->SetStorageProfile(spImgAllNew);
  EXPECT_TRUE(p->FolderBox()->ItemsList().empty());
  EXPECT_EQ(p->NameBox()->ItemsList(), (TStrArray{"%yyyy%-%mm%-%tt%", "%hh%-%ii%-%ss%", "%date% %time%"}));
  EXPECT_EQ(p->NameBox()->GetSelection(), wxNOT_FOUND);
  ASSERT_EQ(p->FormatBox()->GetCount(), 29u);
  // The fixed list has no row for the value "<keep>": it shows none rather
  // than a format the panel does not hold.
  EXPECT_EQ(p->FormatBox()->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(p->FormatBox()->ItemsList()[16], "MNG - Multiple-Image Network Graphics");
  EXPECT_FALSE(p->AllowCustomFormat());
  EXPECT_FALSE(p->FormatBox()->AllowEditing());
  EXPECT_EQ(p->ValFolder(), "<keep>");  // the profile writes no value

  p->SetStorageProfile(spTextDocImgSpreadsheetDefFromFile);
  EXPECT_EQ(p->FormatBox()->ItemsList(),
            (TStrArray{"<keep>", "TXT", "DAT", "DOCX", "ODT", "XLSX", "ODS", "JPG", "PNG", "BMP"}));
  EXPECT_EQ(p->FolderBox()->Text(), "<keep>");
  EXPECT_EQ(p->NameBox()->Text(), "%name%-1");
  EXPECT_TRUE(p->AllowCustomFormat());
  // The same profile again changes nothing, also after an edit.
  p->NameBox()->Box()->SetValue("mine");
  p->SetStorageProfile(spTextDocImgSpreadsheetDefFromFile);
  EXPECT_EQ(p->NameBox()->Text(), "mine");
  EXPECT_EQ(p->ValName(), "mine");
}

TEST(SaveSettingsContainer, TargetFromPathAndCreator) {
  Host h;
  auto* p = new TSaveSettingsContainer(nullptr, h.Panel);
  EXPECT_FALSE(p->SetTargetFromPath(""));
  EXPECT_TRUE(p->SetTargetFromPath("/data/out/report.txt"));
  EXPECT_EQ(p->ValFolder(), "/data/out");
  EXPECT_EQ(p->ValName(), "report");
  EXPECT_EQ(p->ValFormat(), "txt");
  EXPECT_TRUE(p->SetTargetFromPath("summary.csv"));
  EXPECT_EQ(p->ValFolder(), "/data/out");
  EXPECT_EQ(p->ValName(), "summary");
  EXPECT_FALSE(p->SetTargetFromPath("bare"));
  EXPECT_EQ(p->ValName(), "summary");

  p->SetValFolder("%folder%/new");
  p->SetValName("%name%-%num%");
  p->SetValFormat("PNG - Portable Network Graphics");
  p->FileInfoFileNumber = 3;
  EXPECT_EQ(p->CreateTargetFileName("/pics/cat.jpg"), "/pics/new/cat-3.png");
}

TEST(SaveSettingsContainer, IniSection) {
  Host h;
  auto* p = new TSaveSettingsContainer(nullptr, h.Panel);
  // Defaults skipped: only the three texts.
  EXPECT_EQ(Saved(*p, true), "[save]\nfolder=<keep>\nname=%name%-1\nformat=<keep>\n");

  p->SetShowDeleteOriginalFile(false);
  p->SetOptDeleteOriginalFile(true);
  p->SetOptOverwriteFile(true);
  p->SetOptKeepDateOfOriginalFile(true);
  p->SetValFolder("/home/u/Bilder & Fotos");
  const std::string text = Saved(*p, false);
  EXPECT_EQ(text.find("delete_original_file"), std::string::npos);

  // Python's configparser reads the same keys and values.
  const std::string file = std::string(VX_BINARY_DIR) + "/gui_savesettings.ini";
  {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  const std::string py = RunShell(
      "/usr/bin/python3 -c \"import configparser,sys; c=configparser.ConfigParser(interpolation=None); "
      "c.read(sys.argv[1], encoding='utf-8'); s=c['save']; "
      "print('|'.join(k+'='+s[k] for k in s))\" " +
      file);
  ASSERT_FALSE(py.empty()) << "python3 could not read the section";
  EXPECT_EQ(py, "folder=/home/u/Bilder & Fotos|name=%name%-1|format=<keep>|overwrite_file=1|"
                "open_file_after_creating=0|save_only_in_case_of_change=0|keep_file_date=1\n");

  // Round trip: a second panel loads the section and writes the same bytes.
  TDocINI ini;
  ASSERT_TRUE(ini.LoadFromString(text));
  auto* q = new TSaveSettingsContainer(nullptr, h.Panel);
  q->SetShowDeleteOriginalFile(false);
  q->LoadSettings(ini, "save", true);
  EXPECT_EQ(Saved(*q, false), text);
  EXPECT_TRUE(q->OverwriteRadio()->Checked());
  EXPECT_FALSE(q->OptDeleteOriginalFile());  // hidden: not read

  // Missing keys: defaults only when asked for; bad values count as false.
  TDocINI sparse;
  sparse.LoadFromString("[save]\nkeep_file_date=yes\n");
  q->DefaultOptOpenFileAfterCreating = true;
  q->LoadSettings(sparse, "save", false);
  EXPECT_TRUE(q->OptOverwriteFile());
  EXPECT_FALSE(q->OptKeepDateOfOriginalFile());
  q->LoadSettings(sparse, "save", true);
  EXPECT_FALSE(q->OptOverwriteFile());
  EXPECT_TRUE(q->OptOpenFileAfterCreating());
  EXPECT_EQ(q->ValFolder(), "/home/u/Bilder & Fotos");  // no key: kept

  q->SetOptDeleteOriginalFile(true);
  q->ResetOptions();
  EXPECT_TRUE(q->OptDeleteOriginalFile());  // hidden: left alone
  EXPECT_TRUE(q->OptOpenFileAfterCreating());
  EXPECT_FALSE(q->OptKeepDateOfOriginalFile());
}

TEST(SaveSettingsContainer, KeepPlaceholderForms) {
  EXPECT_EQ(LocalizeKeepPlaceholder("<preservar>", 1), "<beibehalten>");
  EXPECT_EQ(LocalizeKeepPlaceholder("<preservar>", 0), "<keep>");
  EXPECT_EQ(LocalizeKeepPlaceholder("<keep>", 6), "<conserver>");
  EXPECT_EQ(LocalizeKeepPlaceholder("keep", 1), "keep");
  struct Case {
    std::string Text;
    int Language;
    std::string Expected;
  };
  for (const Case& c : std::vector<Case>{{"%yyyy%-%mm%-%tt%", 1, "%jjjj%-%mm%-%tt%"},
                                         {"%jjjj%-%mm%-%tt%", 0, "%yyyy%-%mm%-%dd%"},
                                         {"%ordner%/neu", 4, "%folder%/new"},
                                         {"%dossier%/nouveau", 1, "%folder%/new"},
                                         {"%carpeta1%-%num%", 6, "%folder1%-%num%"},
                                         {"%t%.%jj%", 0, "%d%.%yy%"},
                                         {"<keep>", 4, "<preservar>"},
                                         {"", 1, ""},
                                         {"plain", 1, "plain"}})
    EXPECT_EQ(TSaveSettingsContainerSpr::LocalizePlaceholders(c.Text, c.Language), c.Expected)
        << c.Text << " " << c.Language;
}

TEST(SaveSettingsContainerSpr, LanguageSwitchKeepsChoicesAndRoundTrips) {
  SprSetLanguage(1);
  Host h;
  auto* p = new TSaveSettingsContainerSpr(nullptr, h.Panel);
  p->SetStorageProfile(spImgDefFromFile);
  p->NameBox()->SetSelection(7);  // "%yyyy%-%mm%-%tt%"
  p->NameBox()->SetTextQuietly(p->NameBox()->Text());
  p->SetLanguage(1);
  EXPECT_EQ(p->NameBox()->Text(), "%jjjj%-%mm%-%tt%");
  EXPECT_EQ(p->NameBox()->GetSelection(), 7);
  EXPECT_EQ(p->FolderBox()->Text(), "<beibehalten>");
  EXPECT_EQ(p->FolderBox()->GetSelection(), 0);
  EXPECT_EQ(p->FormatBox()->Text(), "<beibehalten>");  // a fixed list shows it at once too
  EXPECT_EQ(p->FormatBox()->GetSelection(), 0);
  // The switch changes the boxes only; the values follow the user's edits.
  EXPECT_EQ(p->ValFolder(), "<keep>");
  EXPECT_EQ(p->ValName(), "%name%-1");
  EXPECT_EQ(p->CaptionFolder(), SprRes(263) + ":");
  EXPECT_EQ(Unwrapped(p->NewFileRadio()->Caption()), SprRes(530) + ":");

  // The German section round-trips byte for byte through a German panel.
  const std::string german = Saved(*p, false);
  TDocINI ini;
  ASSERT_TRUE(ini.LoadFromString(german));
  auto* q = new TSaveSettingsContainerSpr(nullptr, h.Panel);
  q->SetLanguage(1);
  q->LoadSettings(ini, "save", true);
  EXPECT_EQ(Saved(*q, false), german);

  SprSetLanguage(0);
  p->SetLanguage(0);
  EXPECT_EQ(p->NameBox()->Text(), "%yyyy%-%mm%-%dd%");
  EXPECT_EQ(p->FolderBox()->Text(), "<keep>");
  EXPECT_EQ(p->NameBox()->GetSelection(), 7);
  EXPECT_EQ(p->CaptionFolder(), "Folder:");
  EXPECT_EQ(Unwrapped(p->OverwriteRadio()->Caption()), "Overwrite original File");
  // Both forms make the same file name.
  p->FileInfoFileNumber = 1;
  p->SetValName("%yyyy%-%mm%-%dd%");
  const std::string english = p->CreateTargetFileName("/in/a.png");
  q->SetValName("%jjjj%-%mm%-%tt%");
  q->SetValFolder("<beibehalten>");
  q->SetValFormat("<beibehalten>");
  EXPECT_EQ(q->CreateTargetFileName("/in/a.png"), english);

  p->SetCaptionFormatSpr(capFormatAndFileExt);
  p->SetLanguage(0);
  EXPECT_EQ(p->CaptionFormat(), "Format/File Extension:");
  p->SetCaptionFormatSpr(capFileExtension);
  p->SetLanguage(0);
  EXPECT_EQ(p->CaptionFormat(), "File Extension:");
  // The short form only for a text longer than 17 characters, in every
  // language (Russian, Japanese, Chinese, Arabic and Hungarian are longer
  // than 17 bytes but not characters).
  for (SprLanguageId l = 0; l < SprLanguageCount; ++l) {
    SprSetLanguage(l);
    p->SetLanguage(l);
    const std::string full = SprRes(316).empty() ? "File Extension" : SprRes(316);
    const std::string brief = SprRes(317).empty() ? "Extension" : SprRes(317);
    EXPECT_EQ(p->CaptionFormat(), (UTF8Length(full) <= 17 ? full : brief) + ":") << "language " << l;
  }
  SprSetLanguage(0);
  p->SetLanguage(0);
}

TEST(SaveSettingsContainerSpr, FolderButton) {
  Host h;
  auto* p = new TSaveSettingsContainerSpr(nullptr, h.Panel);
  std::string askedWith = "unset";
  auto old = TSaveSettingsContainerSpr::SetFolderChooser(
      [&](wxWindow*, const std::string& AInitial) -> std::optional<std::string> {
        askedWith = AInitial;
        return std::nullopt;  // cancelled
      });
  p->SetValFolder("/no/such/folder/here");
  p->FolderButton()->Click();
  EXPECT_EQ(askedWith, "");
  EXPECT_EQ(p->ValFolder(), "/no/such/folder/here");
  TSaveSettingsContainerSpr::SetFolderChooser([&](wxWindow*, const std::string& AInitial) {
    askedWith = AInitial;
    return std::string("/tmp");
  });
  p->SetValFolder("/");
  p->FolderButton()->Click();
  EXPECT_EQ(askedWith, "/");
  EXPECT_EQ(p->ValFolder(), "/tmp");
  EXPECT_EQ(p->FolderBox()->Text(), "/tmp");
  // OK with no folder: the folder is empty.
  int changes = 0;
  p->OnChange = [&](TComponent*) { ++changes; };
  TSaveSettingsContainerSpr::SetFolderChooser([&](wxWindow*, const std::string&) { return std::string(); });
  p->FolderButton()->Click();
  EXPECT_EQ(p->ValFolder(), "");
  EXPECT_EQ(p->FolderBox()->Text(), "");
  EXPECT_EQ(changes, 1);
  TSaveSettingsContainerSpr::SetFolderChooser(std::move(old));
}

// A language switch and a reset to defaults change the boxes' texts quietly
// and never the values: for every profile and language the values of a new
// panel stay "<keep>", "%name%-1" and "<keep>", and SaveSettings writes them.
// The values follow what the user does in the boxes (typed here with real
// keys) and the folder dialog (a real click on "...", OK with no folder).
// (The switch used to copy the boxes' texts into the values: a new image
// profile's values became "", "" and "JPG".)
TEST(SaveSettingsContainerSpr, LanguageSwitchAndResetLeaveTheValues) {
  Host h(true);
  for (TSaveSettingsContainerStorageProfile profile : {spCustom, spImgDefNew, spImgDefFromFile, spImgAllNew,
                                                       spTextDefFromFile, spTextDocImgSpreadsheetDefNew})
    for (int language : {0, 1, 4, 6}) {
      auto* p = new TSaveSettingsContainerSpr(nullptr, h.Panel);
      p->SetStorageProfile(profile);
      p->SetLanguage(language);
      p->ResetToDefaults();
      p->SetLanguage(language == 1 ? 0 : 1);
      p->ResetToDefaults();
      EXPECT_EQ(Saved(*p, true), "[save]\nfolder=<keep>\nname=%name%-1\nformat=<keep>\n")
          << "profile " << profile << ", language " << language;
      p->Destroy();
    }
  VxRunPendingEvents();

  auto* p = new TSaveSettingsContainerSpr(nullptr, h.Panel);
  p->SetSize(ScaleDesign(420), ScaleDesign(300));
  p->SetStorageProfile(spImgDefFromFile);
  p->SetLanguage(1);
  ASSERT_TRUE(VxWaitClickable(p->NameBox()));
  ASSERT_TRUE(VxReplaceTextIn(p->NameBox(), "bild-%num%"));
  EXPECT_TRUE(VxWaitFor([p] { return p->ValName() == "bild-%num%"; }, 30000)) << p->ValName();
  p->SetLanguage(0);
  EXPECT_EQ(p->ValName(), "bild-%num%");
  EXPECT_EQ(p->ValFolder(), "<keep>");
  auto old = TSaveSettingsContainerSpr::SetFolderChooser([](wxWindow*, const std::string&) { return std::string(); });
  ASSERT_TRUE(VxClickOn(p->FolderButton()));
  EXPECT_TRUE(VxWaitFor([p] { return p->ValFolder().empty(); }, 30000)) << p->ValFolder();
  TSaveSettingsContainerSpr::SetFolderChooser(std::move(old));
  EXPECT_EQ(Saved(*p, true), "[save]\nfolder=\nname=bild-%num%\nformat=<keep>\n");
}

// A chooser that fails leaves the folder as it was and tells the user why in
// a message box, as an error in any handler does.
TEST(SaveSettingsContainerSpr, FailingFolderChooserIsReported) {
  Host h(true);
  auto* p = new TSaveSettingsContainerSpr(nullptr, h.Panel);
  p->SetSize(ScaleDesign(420), ScaleDesign(300));
  ASSERT_TRUE(VxWaitClickable(p->FolderButton()));
  auto old = TSaveSettingsContainerSpr::SetFolderChooser([](wxWindow*, const std::string&) -> std::string {
    throw std::runtime_error("no folder view here");
  });
  p->SetValFolder("/");
  VxMessageBoxAnswerer answers;
  EXPECT_TRUE(VxClickOn(p->FolderButton()));
  VxWaitFor([&] { return !answers.Requests.empty(); }, 30000);
  ASSERT_EQ(answers.Requests.size(), 1u);
  EXPECT_EQ(answers.Requests[0].Text, "no folder view here");
  EXPECT_EQ(answers.Requests[0].Kind, mtError);
  EXPECT_EQ(p->ValFolder(), "/");
  TSaveSettingsContainerSpr::SetFolderChooser(std::move(old));
}

// Screenshots of the panel and the edits for looking at (not compared).
TEST(SaveSettingsContainerSpr, Screenshots) {
  for (int ppi : {96, 144}) {
    SetScreenPPIOverride(ppi);
    Host h(true);
    h.Frame->SetSize(ScaleDesign(420), ScaleDesign(460));
    wxFont f = h.Panel->GetFont();
    f.SetPointSize(f.GetPointSize() * ppi / 96);
    h.Panel->SetFont(f);
    auto* p = new TSaveSettingsContainerSpr(nullptr, h.Panel);
    p->SetFont(f);
    p->SetStorageProfile(spImgAllFromFile);
    p->SetLanguage(0);
    p->SetPosition(wxPoint(ScaleDesign(8), ScaleDesign(8)));
    p->SetSize(ScaleDesign(400), ScaleDesign(260));
    p->SetAutoSize(true);
    int y = p->GetPosition().y + p->GetSize().y + ScaleDesign(8);
    auto* eb = new TEditWithButton(nullptr, h.Panel);
    eb->SetFont(f);
    eb->SetValue("/home/user/Documents");
    eb->SetSize(ScaleDesign(8), y, ScaleDesign(300), -1);
    eb->ArrangeNow();
    y += eb->GetSize().y + ScaleDesign(6);
    auto* ts = new TTimeShiftEdit(nullptr, h.Panel);
    ts->SetFont(f);
    ts->SetValue("-3d");
    ts->SetSize(ScaleDesign(8), y, ScaleDesign(300), -1);
    ts->ArrangeNow();
    y += ts->GetSize().y + ScaleDesign(6);
    auto* dt = new TDateTimeEdit(nullptr, h.Panel, "de_DE.UTF-8");
    dt->SetFont(f);
    dt->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20240229153000");
    dt->SetSize(ScaleDesign(8), y, ScaleDesign(300), -1);
    VxRunPendingEvents(300);
    const std::string png = std::string(VX_BINARY_DIR) + "/gui_savesettings_" + std::to_string(ppi) + ".png";
    const int rc = std::system(("import -window root " + png + " 2>/dev/null").c_str());
    EXPECT_EQ(rc, 0) << "ImageMagick's import could not capture the screen";
  }
  SetScreenPPIOverride(0);
}

// What a box shows is what the panel holds and what makes the target file
// name: a pattern in another language's form, loaded or set and then shown
// in the interface language, makes the file the box shows; and a storage
// profile's boxes show the values the panel keeps. (A loaded
// "%ordner%/neu" showed "%folder%/new" but made a folder named "%ordner%";
// a "New" profile showed an empty folder and name and "TXT" while it wrote
// /in/a-1.png.)
TEST(SaveSettingsContainerSpr, TheBoxesShowWhatMakesTheTarget) {
  Host h;
  struct Case {
    const char* Name;
    std::function<void(TSaveSettingsContainerSpr*)> Set;
    int Language;
    const char* Shown;
    const char* Target;
  };
  const Case cases[] = {
      {"loaded", [](TSaveSettingsContainerSpr* p) {
         TDocINI ini;
         ASSERT_TRUE(ini.LoadFromString("[save]\nfolder=%ordner%/neu\n"));
         p->LoadSettings(ini, "save", true);
       }, 0, "%folder%/new", "/in/new/a-1.txt"},
      {"set", [](TSaveSettingsContainerSpr* p) { p->SetValFolder("%ordner%/neu"); }, 4, "%folder%/new",
       "/in/new/a-1.txt"},
      {"a sub-folder named in French", [](TSaveSettingsContainerSpr* p) { p->SetValFolder("%dossier%/x"); }, 1,
       "%folder%/x", "/in/x/a-1.txt"},
  };
  for (const Case& c : cases) {
    auto* p = new TSaveSettingsContainerSpr(nullptr, h.Panel);
    c.Set(p);
    p->SetLanguage(c.Language);
    EXPECT_EQ(p->FolderBox()->Text(), c.Shown) << c.Name;
    EXPECT_EQ(p->CreateTargetFileName("/in/a.txt"), c.Target) << c.Name;
    p->Destroy();
  }

  for (int profile = spImgDefFromFile; profile <= spTextDocImgSpreadsheetDefNew; ++profile)
    for (int language : {0, 1}) {
      const std::string what = "profile " + std::to_string(profile) + ", language " + std::to_string(language);
      auto* p = new TSaveSettingsContainerSpr(nullptr, h.Panel);
      p->SetStorageProfile(static_cast<TSaveSettingsContainerStorageProfile>(profile));
      p->SetLanguage(language);
      EXPECT_EQ(p->CreateTargetFileName("/in/a.png"), "/in/a-1.png") << what;
      for (TSaveSettingsBox* box : {p->FolderBox(), p->NameBox(), p->FormatBox()}) {
        const std::string held = box == p->FolderBox() ? p->ValFolder()
                                 : box == p->NameBox() ? p->ValName()
                                                       : p->ValFormat();
        const std::string shown = TSaveSettingsContainerSpr::LocalizePlaceholders(held, language);
        if (box->AllowEditing())
          EXPECT_EQ(box->Text(), shown) << what;
        else  // a fixed list without a row for the value shows none
          EXPECT_EQ(box->GetSelection(), box->FindString(StrToWx(shown), true)) << what;
      }
      p->Destroy();
    }
  VxRunPendingEvents();
}
