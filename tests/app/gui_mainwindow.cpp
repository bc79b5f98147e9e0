// The main window under Xvfb: it starts into its window with both tabs, the
// syllable-list menu fills the list, Create writes the words, Count writes
// the table, the tab decides the File menu, the splitters keep their ratios,
// and settings, syllable list, number range and ratios survive a restart in
// a temporary configuration folder. With VX_SCREENSHOT_DIR set, a picture of
// each tab is written there (creator.png, counter.png).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>
#include <wx/notebook.h>
#include <wx/timer.h>

#include "../platform/VxGuiTestMain.h"
#include "gui_program_fixture.h"
#include "DropDownCount.h"
#include "QNDProgObj.h"
#include "QNDProgObjMenus.h"
#include "QNKInfoDialogObj.h"
#include "QNKSettingsWindow.h"
#include "QNKSplash.h"
#include "QNKBasic.h"
#include "QNKDialogs.h"
#include "QNKUtf8Chars.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "StyleSplitter.h"
#include "VxLayout.h"
#include "VxServices.h"
#include "u_prog.h"
#include "u_syllables.h"

namespace fs = std::filesystem;

namespace {

fs::path StartFile() { return VxProgramStartFile(); }

// Answers the input dialogs of the run-time dialog module as a user does: the
// text typed over the field's text and OK clicked (Cancel clicked when the
// text is "not given").
class TInputAnswer {
 public:
  explicit TInputAnswer(std::string AText)
      : FAnswer(
            [this, AText](wxDialog*, TComponent* f) {
              ++Shown;
              if (auto* e = dynamic_cast<wxTextCtrl*>(f->FindComponent("ed_input"))) {
                Default = WxToStr(e->GetValue());
                if (!IsNotGiven(AText)) {
                  EXPECT_TRUE(VxReplaceTextIn(e, AText));
                }
              }
            },
            IsNotGiven(AText) ? "bt_cancel" : "bt_ok") {}
  ~TInputAnswer() {
    if (Shown > 0) {
      EXPECT_TRUE(FAnswer.Clicked) << "the input dialog stayed open";
    }
  }
  int Shown = 0;
  std::string Default;

 private:
  VxRunTimeDialogAnswer FAnswer;
};

class MainWindow : public ::testing::Test {
 protected:
  void TearDown() override { VxEndProgram(); }
  Tprog* Start() { return VxStartProgram(); }
  // Closes the window the user's way (the program object saves on close).
  void CloseWindow() { VxCloseProgram(); }
  static TMenuItem* Menu(const std::string& AName) {
    TMenuItem* m = prog->MenuItem(AName);
    EXPECT_NE(m, nullptr) << AName;
    return m;
  }
  static TStrArray Lines(const std::string& AText) {
    TStrArray r;
    std::istringstream in(AText);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
  }
  // The window has taken the client size ASize, and its page control (all
  // of the client area but a margin of 8) has been laid out in it: the
  // toolkit resizes the window some events after it was asked to.
  static bool ResizedTo(Tprog* p, wxSize ASize) {
    return p->GetClientSize() == ASize && p->pc->GetSize().x == ASize.x - 16;
  }
  static void Screenshot(const char* AName) {
    const char* dir = std::getenv("VX_SCREENSHOT_DIR");
    if (!dir) return;
    prog->Raise();
    VxRunPendingEvents(700);
    const std::string cmd = std::string("import -window root ") + dir + "/" + AName;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
};

TEST_F(MainWindow, StartsWithBothTabsCaptionsSettingsAndTheEnglishList) {
  fs::remove(StartFile());
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsShown());
  ASSERT_NE(p->KQ, nullptr);
  EXPECT_EQ(p->KQ->ProgID, "VX");
  EXPECT_EQ(p->KQ->ProgFileExtSettings(), "vxs");
  EXPECT_EQ(p->pc->GetPageCount(), 2u);
  EXPECT_EQ(p->pc->ActivePageIndex(), 0);
  EXPECT_EQ(p->tab_creator->Caption(), "Creator");
  EXPECT_EQ(p->tab_counter->Caption(), "Counter");
  EXPECT_EQ(p->bt_create->Caption(), "Create");
  EXPECT_EQ(p->la_laenge->Caption(), "Length of Words");
  EXPECT_EQ(p->cb_laenge->Text(), "3-6");
  EXPECT_EQ(p->cb_anzahl->Text(), "6");
  EXPECT_EQ(p->cb_laenge->Items().size(), 12u);
  EXPECT_EQ(Menu("m_save_result")->Caption, "Save Result as...");
  EXPECT_EQ(Menu("m_creator_out_save_docx")->Caption, "DOCX Document...");
  EXPECT_EQ(Menu("pm_counter_out_save_dif")->Caption, "Save as DIF Data Interchange Format...");
  EXPECT_EQ(Menu("m_create_count")->ShortCut, "Ctrl+N");
  // The program object fills the settings menu where the window placed it.
  EXPECT_GT(Menu("m_settings")->Count(), 0);
  EXPECT_EQ(p->MainMenu->Items(1), Menu("m_settings"));

  // The 104 settings items, numbered 0 to 103 in declaration order.
  const TSettingsObj& s = p->KQ->Settings();
  ASSERT_EQ(s.ItemCount(), 104);
  const std::map<int, std::string> keys = {{1, "font"},          {4, "writing"},           {21, "readabilityrules"},
                                           {31, "savewithsettings"}, {33, "count_type"}, {48, "count_exclude_chars"},
                                           {72, "sorting"},      {86, "min_frequence"},    {97, "encoding"},
                                           {103, "quoteonlyifnecessary"}};
  for (const auto& [id, key] : keys) EXPECT_EQ(s.Item(id).IniKey, key) << id;
  EXPECT_EQ(p->Settings().GetSettingsItemValueInt(psiCountType, -1), 1);
  EXPECT_EQ(p->Settings().GetSettingsItemValueStr(psiCountExcludeChars, ""), DefaultCountExcludeChars());
  EXPECT_GE(p->SettingsPageCreator, 0);
  EXPECT_EQ(p->SettingsPageSyllableList, p->SettingsPageCreator + 1);
  EXPECT_EQ(p->SettingsPageCounter, p->SettingsPageCreator + 2);
  EXPECT_EQ(p->SettingsPageCounterOutput, p->SettingsPageCreator + 4);

  // The English list at start, and the language menu sorted by English name.
  const TStrArray silben = Lines(p->m_silben->Text());
  ASSERT_FALSE(silben.empty());
  EXPECT_EQ(p->m_silben->Text(), Implode(GetSyllableListByCode("en", true, false, false), "\n"));
  TMenuItem* langs = Menu("m_silbenliste_sprachen_neu");
  ASSERT_EQ(langs->Count(), 58);
  EXPECT_EQ(langs->Items(0)->Caption, "Afrikaans");
  EXPECT_EQ(langs->Items(1)->Caption, "Albanian (Shqip)");
  EXPECT_EQ(langs->Items(57)->Caption, "Zulu");
  EXPECT_EQ(langs->Items(0)->Name(), "m_silben_int_0");
  EXPECT_EQ(langs->Items(1)->Tag(), 's' * 1000 + 'q');

  // First start: the counter splitter in the middle, the creator one at a third.
  const int cw = p->pc->GetClientSize().x;
  EXPECT_NEAR(p->splitter_counter->Left(), cw / 2 - 2, 1);
  EXPECT_NEAR(p->splitter_creator->Left(), cw / 3, 1);
  EXPECT_NEAR(p->splitter_creator->Tag(), 3333, 30);
}

// The splitters between the halves of both tabs are drawn without dots:
// the bar shows one colour from edge to edge.
// Without a stored place the program centres its window once it has been
// framed, a moment after it is shown; the start returns only after that, so
// a drag or a picture at once sees the window where it stays (with the
// splash left open the start returns soonest).
TEST_F(MainWindow, StartReturnsOnceTheWindowHasItsStartPlace) {
  for (const bool closeSplash : {false, true}) {
    SCOPED_TRACE(closeSplash ? "splash closed" : "splash left open");
    fs::remove(StartFile());
    Tprog* p = VxStartProgram(closeSplash);
    ASSERT_NE(p, nullptr);
    const wxRect atStart = VxScreenRectOf(p);
    EXPECT_TRUE(VxWaitFor([] { return !MainWindowPlacementPending(); })) << "the window was never placed";
    VxSyncToolkitDisplay();
    VxRunPendingEvents(200);
    const wxRect placed = VxScreenRectOf(p);
    EXPECT_EQ(atStart, placed) << "the window moved after the start returned, from " << atStart.x << ","
                               << atStart.y << " to " << placed.x << "," << placed.y;
    VxEndProgram();
  }
}

TEST_F(MainWindow, SplittersShowNoDots) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  struct Case {
    int Tab;
    TStyleSplitter* Splitter;
  };
  for (const Case c : {Case{0, p->splitter_creator}, Case{1, p->splitter_counter}}) {
    SCOPED_TRACE(c.Splitter->GetName().utf8_string());
    if (c.Tab != p->pc->GetSelection()) {
      ASSERT_TRUE(VxClickTab(p->pc, c.Tab));
    }
    ASSERT_TRUE(VxWaitClickable(c.Splitter));
    ASSERT_TRUE(VxWaitForDraw(c.Splitter));
    const wxImage screen = VxGrabScreen();
    ASSERT_TRUE(screen.IsOk());
    const wxRect r = VxScreenRectOf(c.Splitter);
    ASSERT_GE(r.height, 20);
    // Where the dots would be: around the bar's centre, 6 pixels up and down.
    const int x0 = r.x, y0 = r.y + r.height / 2 - 8;
    const unsigned char red = screen.GetRed(x0, y0), green = screen.GetGreen(x0, y0), blue = screen.GetBlue(x0, y0);
    int other = 0;
    for (int y = y0; y < y0 + 18; ++y)
      for (int x = r.x; x < r.x + r.width; ++x)
        if (screen.GetRed(x, y) != red || screen.GetGreen(x, y) != green || screen.GetBlue(x, y) != blue) ++other;
    EXPECT_EQ(other, 0) << "pixels unlike the bar's colour";
    VxScreenshotOf(p, "main_window_splitter_" + std::to_string(c.Tab) + ".png");
  }
}

TEST_F(MainWindow, MenuListThenCreateWritesTheWords) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  VxMessageBoxAnswerer boxes;

  // A random Latin list from the menu: 26 letters, each "dddd X".
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_latein"));
  EXPECT_EQ(p->pc->ActivePageIndex(), 0);
  TStrArray lines = Lines(p->m_silben->Text());
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0].substr(4), " A");
  EXPECT_EQ(p->m_silben->SelStart(), 0);

  // The German list from its language item (found by its tag).
  TMenuItem* langs = Menu("m_silbenliste_sprachen_neu");
  TMenuItem* de = nullptr;
  for (int i = 0; i < langs->Count(); ++i)
    if (langs->Items(i)->Caption == "German (Deutsch)") de = langs->Items(i);
  ASSERT_NE(de, nullptr);
  EXPECT_EQ(de->Tag(), 100101);
  ASSERT_TRUE(VxChooseProgramMenuItem(de));
  EXPECT_EQ(p->m_silben->Text(), Implode(GetSyllableListByCode("de", true, false, false), "\n") + "\n");

  // Create: N words of 3 to 6 syllables, one per line, caret at the end.
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "25"));
  ASSERT_TRUE(VxClickOn(p->bt_create));
  EXPECT_TRUE(boxes.Requests.empty()) << boxes.Requests[0].Text;
  lines = Lines(p->m_creator_out->Text());
  ASSERT_EQ(lines.size(), 25u);
  for (const auto& w : lines) EXPECT_FALSE(w.empty());
  EXPECT_EQ(p->m_creator_out->SelStart(), static_cast<int>(MemoCharCount(p->m_creator_out->Text())));
  Screenshot("creator.png");
  // Ctrl+N on the Creator tab adds another run.
  ASSERT_TRUE(VxChooseProgramMenuItem("m_create_count"));
  EXPECT_EQ(Lines(p->m_creator_out->Text()).size(), 50u);

  // Equal frequencies from the popup menu.
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_silben_change_freq_equal"));
  for (const auto& l : Lines(p->m_silben->Text())) EXPECT_EQ(l.substr(0, 5), "0001 ");

  // A bad number and an empty list give their messages and change nothing.
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "x"));
  ASSERT_TRUE(VxClickOn(p->bt_create));
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Caption, "Error");
  EXPECT_EQ(boxes.Requests[0].Text, SprRes(SprResProgBase + 39));
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "3"));
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_silben_clear"));
  EXPECT_EQ(p->m_silben->Text(), "");
  ASSERT_TRUE(VxClickOn(p->bt_create));
  ASSERT_EQ(boxes.Requests.size(), 2u);
  EXPECT_EQ(boxes.Requests[1].Kind, mtError);
  EXPECT_EQ(Lines(p->m_creator_out->Text()).size(), 50u);
  ASSERT_TRUE(VxChooseProgramMenuItem("m_clear_result"));
  EXPECT_EQ(p->m_creator_out->Text(), "");
}

TEST_F(MainWindow, NumberRangeAndCustomCharactersAskFirst) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  {
    TInputAnswer a(" 10 - 12 ");
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_zahlen"));
    EXPECT_EQ(a.Shown, 1);
  }
  TStrArray lines = Lines(p->m_silben->Text());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(4), " 10");
  EXPECT_EQ(lines[2].substr(4), " 12");
  EXPECT_EQ(p->RandNumbers(), " 10 - 12 ");
  {
    // The next dialog opens with the range last typed; a bad one changes nothing.
    TInputAnswer a("a-3");
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_zahlen"));
    EXPECT_EQ(a.Shown, 1);
  }
  EXPECT_EQ(Lines(p->m_silben->Text()).size(), 3u);
  EXPECT_EQ(p->RandNumbers(), " 10 - 12 ");
  {
    TInputAnswer a(NotGivenStr());  // cancelled
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_benutzer"));
    EXPECT_EQ(a.Shown, 1);
    EXPECT_EQ(a.Default, "ABCDEF");
  }
  EXPECT_EQ(Lines(p->m_silben->Text()).size(), 3u);
  {
    TInputAnswer a("XYZ");
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_benutzer"));
  }
  lines = Lines(p->m_silben->Text());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(4), " X");
}

TEST_F(MainWindow, EachClearCommandEmptiesItsOwnMemo) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  struct TCase {
    const char* Item;
    int Page;
    TAdvancedMemo* Tprog::*Memo;
  };
  const TCase cases[] = {
      {"pm_silben_clear", 0, &Tprog::m_silben},          {"m_silbenliste_del", 1, &Tprog::m_silben},
      {"pm_creator_out_clear", 1, &Tprog::m_creator_out}, {"pm_counter_out_clear", 0, &Tprog::m_counter_out},
      {"pm_counter_in_clear", 0, &Tprog::m_counter_in},   {"m_clear_input", 1, &Tprog::m_counter_in},
      {"m_clear_result", 0, &Tprog::m_creator_out},       {"m_clear_result", 1, &Tprog::m_counter_out},
  };
  TAdvancedMemo* Tprog::*const all[] = {&Tprog::m_silben, &Tprog::m_creator_out, &Tprog::m_counter_in,
                                        &Tprog::m_counter_out};
  for (const TCase& c : cases) {
    for (auto m : all) (p->*m)->SetText("text");
    if (p->pc->ActivePageIndex() != c.Page) {
      ASSERT_TRUE(VxClickTab(p->pc, c.Page));
    }
    ASSERT_TRUE(VxChooseProgramMenuItem(c.Item));
    for (auto m : all) EXPECT_EQ((p->*m)->Text(), m == c.Memo ? "" : "text") << c.Item << " on page " << c.Page;
  }
}

TEST_F(MainWindow, ResetBringsBackTheDefaultRangeAndFolder) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  {
    TInputAnswer a("3-4");
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_zahlen"));
  }
  ASSERT_EQ(p->RandNumbers(), "3-4");
  // The two stored boxes of the Creator go back to their defaults as well.
  p->pc->SetActivePageIndex(0);
  ASSERT_TRUE(VxWaitClickable(p->cb_laenge));
  ASSERT_TRUE(VxReplaceTextIn(p->cb_laenge, "2-9"));
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "44"));
  p->KQ->MenuResetClick();
  EXPECT_EQ(p->RandNumbers(), "1-20");
  EXPECT_EQ(p->InitialDir(), fs::current_path().string());
  EXPECT_EQ(p->cb_laenge->GetValue().utf8_string(), "3-6");
  EXPECT_EQ(p->cb_anzahl->GetValue().utf8_string(), "6");
}

TEST_F(MainWindow, FontSettingsReachEveryMemoAsRead) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  TSettingsObj& s = p->KQ->Settings();
  const std::vector<TAdvancedMemo*> memos{p->m_silben, p->m_creator_out, p->m_counter_out, p->m_counter_in};
  // The toolkit's size: what a memo has before any size is set.
  auto* fresh = new TAdvancedMemo(nullptr, p);
  const int toolkitSize = FontPointSize(fresh->GetFont());
  fresh->Destroy();
  // Any size above 0 is applied as read, large ones included; 0 is the
  // toolkit's size; below 0 is no size and leaves the memos as they are.
  struct Case {
    std::string Text;
    int FontSize;  // as the memo reports it
    int Points;    // of its font
  };
  for (const Case& c : std::vector<Case>{{"13", 13, 13},
                                         {"500", 500, 500},
                                         {"1200", 1200, 1200},
                                         {"0", 0, toolkitSize},
                                         {"9", 9, 9},
                                         {"-4", 9, 9},
                                         {"0", 0, toolkitSize}}) {
    s.ItemControlChange(psiFontSize, TSOControlValue{c.Text, false, 0});
    VxRunPendingEvents(10);
    for (TAdvancedMemo* m : memos) {
      EXPECT_EQ(m->FontSize(), c.FontSize) << c.Text << " " << m->Name();
      EXPECT_EQ(m->GetFont().GetPointSize(), c.Points) << c.Text << " " << m->Name();
    }
  }
  // The name is set as read, the empty one included (the toolkit then
  // names the family it takes for none).
  auto* unnamed = new TAdvancedMemo(nullptr, p);
  wxFont f = unnamed->GetFont();
  f.SetFaceName("DejaVu Serif");
  unnamed->SetFont(f);
  f.SetFaceName(wxString());
  unnamed->SetFont(f);
  const std::string noName = WxToStr(unnamed->GetFont().GetFaceName());
  unnamed->Destroy();
  ASSERT_NE(noName, "DejaVu Serif");
  for (const auto& [name, face] : std::vector<std::pair<std::string, std::string>>{
           {"DejaVu Serif", "DejaVu Serif"}, {"", noName}, {"DejaVu Sans Mono", "DejaVu Sans Mono"}}) {
    s.ItemControlChange(psiFont, TSOControlValue{name, false, 0});
    VxRunPendingEvents(10);
    for (TAdvancedMemo* m : memos) EXPECT_EQ(WxToStr(m->GetFont().GetFaceName()), face) << name << " " << m->Name();
  }
}

TEST_F(MainWindow, CountWritesTheTableAndTheResultBecomesAList) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  VxMessageBoxAnswerer boxes;
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  // The File menu follows the tab.
  EXPECT_EQ(Menu("m_create_count")->Caption, "Count");
  EXPECT_TRUE(Menu("m_counter_out_save_csv")->Visible);
  EXPECT_FALSE(Menu("m_creator_out_save_docx")->Visible);
  EXPECT_TRUE(Menu("m_use_result_as_list")->Visible);

  // An empty input only says so.
  ASSERT_TRUE(VxChooseProgramMenuItem("m_create_count"));
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Caption, "Information");

  // Letters (the default) of a text pasted from the clipboard, checked
  // against a plain count.
  const std::string text = "The cat and the dog, 42 times!";
  ASSERT_TRUE(ClipboardSetText(text));
  ASSERT_TRUE(VxFocus(p->m_counter_in));
  ASSERT_TRUE(VxPressKey('v', wxMOD_CONTROL, p->m_counter_in));
  ASSERT_TRUE(VxWaitFor([&] { return p->m_counter_in->Text() == text; }));
  ASSERT_TRUE(VxChooseProgramMenuItem("m_create_count"));
  ASSERT_EQ(boxes.Requests.size(), 1u);
  std::map<std::string, int> expected;
  int total = 0;
  for (char c : text)
    if (std::isalpha(static_cast<unsigned char>(c))) {
      ++expected[std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))))];
      ++total;
    }
  std::map<std::string, int> shown;
  std::string totalRow;
  for (const auto& row : Lines(p->m_counter_out->Text())) {
    std::istringstream in(row);
    std::string element, percent;
    int count = 0;
    in >> element >> count >> percent;
    if (element == "Total")
      totalRow = std::to_string(count);
    else
      shown[element] = count;
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(totalRow, std::to_string(total));
  Screenshot("counter.png");

  // Ctrl+Shift+C copies the result memo.
  ASSERT_TRUE(VxChooseProgramMenuItem("m_copy_result_to_clipboard_text"));
  EXPECT_EQ(ClipboardGetText(), p->m_counter_out->Text());

  // The result as a syllable list: frequency per ten thousand, element.
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_out_aslist"));
  EXPECT_EQ(p->pc->ActivePageIndex(), 0);
  const TStrArray lines = Lines(p->m_silben->Text());
  ASSERT_EQ(lines.size(), expected.size());
  EXPECT_EQ(lines[0], PadLeftUTF8(std::to_string(std::lround(expected["A"] * 10000.0 / total)), '0', 4) + " A");

  // Counting only the matches of an expression shows them first (OK only).
  TSettingsObj& s = p->KQ->Settings();
  s.ItemControlChange(psiCountRegex, TSOControlValue{"", true, 0});
  s.ItemControlChange(psiCountRegexExpr, TSOControlValue{"(\\w+) dog", false, 0});
  s.ItemControlChange(psiCountRegexShowMatches, TSOControlValue{"", true, 0});
  std::string shownMatches;
  bool hadCancel = true;
  {
    // The user reads the matches and clicks OK; the count goes on.
    VxRunTimeDialogAnswer answer([&](wxDialog*, TComponent* f) {
      hadCancel = f->FindComponent("bt_cancel") != nullptr;
      if (auto* m = dynamic_cast<wxTextCtrl*>(f->FindComponent("m_input"))) shownMatches = WxToStr(m->GetValue());
    });
    // Back on the Counter's tab, the user clicks Count.
    ASSERT_TRUE(VxClickTab(p->pc, 1));
    ASSERT_TRUE(VxClickOn(p->bt_count));
    EXPECT_TRUE(VxWaitFor([&] { return answer.Clicked; })) << "the matches were not shown or not answered";
  }
  EXPECT_EQ(shownMatches, "the");
  EXPECT_FALSE(hadCancel);
  EXPECT_EQ(Lines(p->m_counter_out->Text()).size(), 4u);  // E, H, T and the total
  s.ItemControlChange(psiCountRegex, TSOControlValue{"", false, 0});

  // Reset empties the result and the memo; the list command then writes nothing.
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_resetcounter"));
  EXPECT_EQ(p->m_counter_out->Text(), "");
  EXPECT_EQ(p->Engine().GlobalErg->Items.size(), 0u);
}

TEST_F(MainWindow, LanguageSwitchRebuildsTheLanguageMenuCaptions) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  TMenuItem* langs = Menu("m_silbenliste_sprachen_neu");
  auto indexOf = [&](const std::string& ACaption) {
    for (int i = 0; i < langs->Count(); ++i)
      if (langs->Items(i)->Caption == ACaption) return i;
    return -1;
  };
  // German: sorted by the German names, upper case compared byte by byte.
  p->KQ->SettingsLanguageChange(1);
  ASSERT_EQ(langs->Count(), 58);
  EXPECT_GE(indexOf("Deutsch"), 0);
  EXPECT_LT(indexOf("Deutsch"), indexOf("Dänisch (Dansk)"));
  // Russian: table order, native names with the English one in brackets.
  p->KQ->SettingsLanguageChange(7);
  ASSERT_EQ(langs->Count(), 58);
  EXPECT_EQ(langs->Items(8)->Caption, "Deutsch (German)");
  EXPECT_EQ(langs->Items(8)->Tag(), 100101);
  EXPECT_EQ(langs->Items(11)->Caption, "English");
  EXPECT_EQ(langs->Items(43)->Caption, "Русский (Russian)");
  ASSERT_TRUE(VxChooseProgramMenuItem(langs->Items(8)));
  EXPECT_EQ(p->m_silben->Text(), Implode(GetSyllableListByCode("de", true, false, false), "\n") + "\n");
  p->KQ->SettingsLanguageChange(0);
  EXPECT_EQ(langs->Items(0)->Caption, "Afrikaans");
  EXPECT_EQ(p->tab_creator->Caption(), "Creator");

  // A switch on the Counter tab captions the tab-dependent File items for
  // that tab, and leaves what the user typed in the boxes as it was.
  ASSERT_TRUE(VxClickTab(p->pc, 0));
  ASSERT_TRUE(VxWaitClickable(p->cb_laenge));
  ASSERT_TRUE(VxReplaceTextIn(p->cb_laenge, "2-5 "));
  const std::string lengthText = p->cb_laenge->GetValue().utf8_string();
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  VxRunPendingEvents();
  p->KQ->SettingsLanguageChange(1);
  EXPECT_EQ(Menu("m_create_count")->Caption, SprRes(692));
  EXPECT_EQ(Menu("m_load_general")->Caption, SprRes(994) + "...");
  EXPECT_EQ(Menu("m_copy_result_to_clipboard_table")->Caption, SprRes(980));
  EXPECT_TRUE(Menu("m_copy_result_to_clipboard_table")->Visible);
  EXPECT_NE(SprRes(692), "Count");
  EXPECT_EQ(p->cb_laenge->GetValue().utf8_string(), lengthText);
  EXPECT_EQ(p->cb_anzahl->GetValue().utf8_string(), "6");
  p->KQ->SettingsLanguageChange(0);
  EXPECT_EQ(Menu("m_create_count")->Caption, "Count");
}

TEST_F(MainWindow, SplittersKeepTheirRatioAndTheirLimits) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  p->splitter_creator->SetTag(5000);
  p->SetClientSize(900, 600);
  ASSERT_TRUE(VxWaitFor([&] { return ResizedTo(p, {900, 600}); })) << "the window kept its size";
  int cw = p->pc->GetClientSize().x;
  EXPECT_NEAR(p->splitter_creator->Left(), cw / 2, 1);
  EXPECT_EQ(p->splitter_creator->Tag(), 5000);

  // Far to the right: the right panel keeps its minimum plus 40 pixels.
  p->splitter_creator->SetTag(9900);
  p->ResizeAll(false);
  const int rightMin = GetLayout(p->pa_creator_right)->Constraints.MinWidth;
  EXPECT_EQ(p->splitter_creator->Left(), cw - rightMin - 40);
  // Far to the left: the splitter stands at the left panel's minimum (150),
  // on both tabs, and the panel is no narrower than that; the controls in
  // it keep their margin of 8 to the tab's edge.
  ASSERT_EQ(GetLayout(p->pa_creator_left)->Constraints.MinWidth, 150);
  ASSERT_EQ(GetLayout(p->pa_counter_left)->Constraints.MinWidth, 150);
  p->splitter_creator->SetTag(1);
  p->splitter_counter->SetTag(1);
  p->ResizeAll(false);
  EXPECT_EQ(p->splitter_creator->Left(), 150);
  EXPECT_EQ(p->splitter_counter->Left(), 150);
  EXPECT_EQ(p->pa_creator_left->GetSize().x, 150);
  EXPECT_EQ(p->pa_counter_left->GetSize().x, 150);
  for (wxWindow* c : {static_cast<wxWindow*>(p->cb_laenge), static_cast<wxWindow*>(p->m_silben)}) {
    EXPECT_EQ(c->GetPosition().x, 8);
    EXPECT_EQ(c->GetSize().x, 142);
  }
  EXPECT_EQ(p->m_counter_in->GetPosition().x, 8);

  // Dragging stores the new ratio.
  p->splitter_counter->SetTag(5000);
  p->ResizeAll(false);
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  VxRunPendingEvents();
  p->splitter_counter->MoveSplitter(-40);
  cw = p->pc->GetClientSize().x;
  EXPECT_EQ(p->splitter_counter->Tag(),
            static_cast<intptr_t>(std::trunc(static_cast<double>(p->splitter_counter->Left()) / cw * 10000.0)));
  EXPECT_LT(p->splitter_counter->Tag(), 5000);
}

// The counter's splitter dragged with the mouse, in 10-pixel drags, in one
// drag of 10-pixel moves and at once, to the right and to the left: each
// side keeps its least width of 150 and stays whole inside the tab, and the
// result's caption is not cut. (Drags in small steps took the room from
// the result panel's current width: it shrank to a few pixels and its
// caption read "Re".)
TEST_F(MainWindow, DraggingTheSplitterKeepsEachSideAtItsLeastWidth) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  p->SetClientSize(700, 500);
  ASSERT_TRUE(VxWaitFor([&] { return ResizedTo(p, {700, 500}); })) << "the window kept its size";
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  VxRunPendingEvents();
  TStyleSplitter* bar = p->splitter_counter;
  wxWindow* left = p->pa_counter_left;
  wxWindow* right = p->pa_counter_right;
  const int leftMin = GetLayout(left)->Constraints.MinWidth;
  const int rightMin = GetLayout(right)->Constraints.MinWidth;
  ASSERT_EQ(leftMin, 150);
  ASSERT_EQ(rightMin, 150);
  auto barCentre = [&] {
    const wxRect r = VxScreenRectOf(bar);
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
  };
  auto sidesWhole = [&](const std::string& AWhen) {
    SCOPED_TRACE(AWhen);
    VxRunPendingEvents();
    const int inner = right->GetParent()->GetClientSize().x;
    EXPECT_GE(left->GetSize().x, leftMin);
    EXPECT_GE(right->GetSize().x, rightMin);
    EXPECT_GE(left->GetPosition().x, 0);
    EXPECT_LE(right->GetRect().GetRight(), inner - 1) << "the result panel runs out of the tab";
    EXPECT_LE(bar->GetRect().GetRight(), right->GetPosition().x) << "the splitter covers the result panel";
    EXPECT_GE(p->la_output_counter->GetSize().x, p->la_output_counter->GetBestSize().x)
        << "the result's caption is cut: " << p->la_output_counter->GetSize().x;
  };
  ASSERT_TRUE(VxWaitClickable(bar));
  sidesWhole("before dragging");
  const int span = p->pc->GetClientSize().x;
  const wxRect tab = VxScreenRectOf(p->pc);
  for (const int dir : {+1, -1}) {
    const std::string way = dir > 0 ? "right" : "left";
    // Drags of 10 pixels each, until the splitter has stood still for three.
    int still = 0;
    for (int i = 0; i < span / 10 + 5 && still < 3; ++i) {
      const wxPoint from = barCentre();
      ASSERT_TRUE(VxDragMouse(from, from + wxPoint(dir * 10, 0), 1)) << "the drag could not be delivered";
      still = barCentre() == from ? still + 1 : 0;
    }
    EXPECT_EQ(still, 3) << "the splitter did not stop";
    sidesWhole("10-pixel drags to the " + way);
    // From the middle, one drag of 10-pixel moves up to the tab's far edge.
    const int edge = dir > 0 ? tab.GetRight() - 2 : tab.x + 2;
    bar->SetSplitterPosition(span / 2);
    VxRunPendingEvents();
    {
      const wxPoint from = barCentre();
      ASSERT_TRUE(VxDragMouse(from, wxPoint(edge, from.y), std::abs(edge - from.x) / 10));
    }
    sidesWhole("one drag in 10-pixel moves to the " + way);
    // And at once.
    bar->SetSplitterPosition(span / 2);
    VxRunPendingEvents();
    {
      const wxPoint from = barCentre();
      ASSERT_TRUE(VxDragMouse(from, wxPoint(edge, from.y), 1));
    }
    sidesWhole("one move to the " + way);
  }
}

TEST_F(MainWindow, SettingsListRangeAndRatiosSurviveARestart) {
  fs::remove(StartFile());
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  p->KQ->SetSettingsAutoSaveOnExit(true);
  TSettingsObj& s = p->KQ->Settings();
  s.ItemControlChange(psiSaveWithSettings, TSOControlValue{"", true, 0});
  ASSERT_TRUE(p->Settings().GetSettingsItemValueBool(psiSaveWithSettings, false));
  p->cb_laenge->SetText("2-5");
  p->m_silben->SetText("0100 ka\n0200 lo\n0300 mi");
  {
    TInputAnswer a("5-9");
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_zahlen"));
  }
  p->m_silben->SetText("0100 ka\n0200 lo\n0300 mi");
  p->splitter_creator->SetTag(4200);
  p->splitter_counter->SetTag(6100);
  CloseWindow();
  ASSERT_EQ(prog, nullptr);
  ASSERT_TRUE(fs::exists(StartFile()));

  p = Start();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->cb_laenge->Text(), "2-5");
  EXPECT_TRUE(p->Settings().GetSettingsItemValueBool(psiSaveWithSettings, false));
  EXPECT_EQ(p->m_silben->Text(), "0100 ka\n0200 lo\n0300 mi");
  EXPECT_EQ(p->RandNumbers(), "5-9");
  EXPECT_EQ(p->splitter_creator->Tag(), 4200);
  EXPECT_EQ(p->splitter_counter->Tag(), 6100);
  const int cw = p->pc->GetClientSize().x;
  EXPECT_NEAR(p->splitter_creator->Left(), cw * 42 / 100, 1);

  // With the list no longer saved, the next start shows the built-in list
  // even when the file holds a stored one.
  p->KQ->Settings().ItemControlChange(psiSaveWithSettings, TSOControlValue{"", false, 0});
  CloseWindow();
  {
    // A stored list that is not to be used, and a ratio that is no number.
    std::ifstream in(StartFile());
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = file.find("ratio_counter=6100");
    ASSERT_NE(at, std::string::npos) << file;
    file.replace(at, 18, "ratio_counter=abc");
    std::ofstream out(StartFile(), std::ios::trunc);
    out << file << "\n[mainform]\nsyllables=0100 zu\n";
  }
  p = Start();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_silben->Text(), Implode(GetSyllableListByCode("en", true, false, false), "\n"));
  EXPECT_EQ(p->RandNumbers(), "5-9");
  EXPECT_EQ(p->splitter_creator->Tag(), 4200);
  EXPECT_NEAR(p->splitter_counter->Left(), p->pc->GetClientSize().x / 2 - 2, 1);
}

}  // namespace

TEST_F(MainWindow, SettingsWindowTakesThePageSizeWhicheverWayThePageIsChosen) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  auto settingsWindow = [] {
    for (wxWindow* w : wxTopLevelWindows)
      if (w->GetName() == "SettingsWindow" && w->IsShown() && !w->IsBeingDeleted()) return w;
    return static_cast<wxWindow*>(nullptr);
  };
  // The Creator page ends with the rules buttons; they must lie inside the
  // page, not below the window's edge.
  auto creatorButtonsFit = [](wxWindow* AWindow) {
    wxWindow* rules = wxWindow::FindWindowByName("bt21", AWindow);
    wxWindow* page = rules ? rules->GetParent() : nullptr;
    if (!rules || !page || !rules->IsShownOnScreen()) return false;
    return rules->GetScreenRect().GetBottom() <= page->GetScreenRect().GetBottom();
  };
  const std::string shortPage = "m_settings_tab" + std::to_string(p->SettingsPageSyllableList);
  const std::string creatorPage = "m_settings_tab" + std::to_string(p->SettingsPageCreator);

  // Through the Settings menu while the window is open on a short page.
  ASSERT_TRUE(VxChooseProgramMenuItem(shortPage));
  wxWindow* w = VxWaitShownTopLevel("SettingsWindow");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(settingsWindow(), w);
  const int shortHeight = w->GetSize().y;
  ASSERT_TRUE(VxChooseProgramMenuItem(creatorPage));
  EXPECT_TRUE(VxWaitFor([&] { return creatorButtonsFit(w) && w->GetSize().y > shortHeight; }))
      << "the window did not grow to the Creator page";
  ASSERT_EQ(settingsWindow(), w);
  const int menuHeight = w->GetSize().y;
  EXPECT_GT(menuHeight, shortHeight);
  if (const char* dir = std::getenv("VX_SCREENSHOT_DIR")) {
    w->Raise();
    VxRunPendingEvents(700);
    EXPECT_EQ(std::system((std::string("import -window root ") + dir + "/settings_creator_menu.png").c_str()), 0);
  }
  w->Close();
  VxWaitFor([&] { return settingsWindow() == nullptr; }, 30000);

  // The same page chosen by clicking its tab gives the same size; so does
  // the Creator's settings button.
  ASSERT_TRUE(VxChooseProgramMenuItem(shortPage));
  w = VxWaitShownTopLevel("SettingsWindow");
  ASSERT_NE(w, nullptr);
  auto* pc = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("pc", w));
  ASSERT_NE(pc, nullptr);
  ASSERT_TRUE(VxClickTab(pc, p->SettingsPageCreator));
  VxWaitFor([&] { return creatorButtonsFit(w) && w->GetSize().y == menuHeight; });
  EXPECT_TRUE(creatorButtonsFit(w));
  EXPECT_EQ(w->GetSize().y, menuHeight);
  w->Close();
  VxWaitFor([&] { return settingsWindow() == nullptr; }, 30000);
  ASSERT_TRUE(VxChooseProgramMenuItem(shortPage));
  ASSERT_NE(VxWaitShownTopLevel("SettingsWindow"), nullptr);
  ASSERT_TRUE(VxClickOn(p->bt_settings_creator));
  VxWaitFor([&] { return (w = settingsWindow()) && creatorButtonsFit(w) && w->GetSize().y == menuHeight; });
  w = settingsWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(creatorButtonsFit(w));
  EXPECT_EQ(w->GetSize().y, menuHeight);
  w->Close();
  VxWaitFor([&] { return settingsWindow() == nullptr; }, 30000);
}

TEST_F(MainWindow, NonLatinListsAndInterfaceLanguagesAreShown) {
  // With VX_SCREENSHOT_DIR set, pictures of the Hindi list, the Japanese
  // and Korean interfaces and the settings window's language page are
  // written there, to be looked at for missing glyphs.
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  TMenuItem* langs = Menu("m_silbenliste_sprachen_neu");
  TMenuItem* hindi = nullptr;
  for (int i = 0; i < langs->Count(); ++i)
    if (langs->Items(i)->Caption.rfind("Hindi", 0) == 0) hindi = langs->Items(i);
  ASSERT_NE(hindi, nullptr);
  ASSERT_TRUE(VxChooseProgramMenuItem(hindi));
  EXPECT_EQ(p->m_silben->Text(), Implode(GetSyllableListByCode("hi", true, false, false), "\n") + "\n");
  EXPECT_NE(p->m_silben->Text().find("\xE0\xA4"), std::string::npos);  // Devanagari
  Screenshot("list_hindi.png");
  // The File menu's caption comes from the library's texts, which both
  // languages translate.
  p->KQ->SettingsLanguageChange(LanguagesToSprLanguageId(langJA));
  EXPECT_EQ(Menu("m_file")->Caption, SprRes(10));
  EXPECT_NE(Menu("m_file")->Caption, "File");
  Screenshot("interface_japanese.png");
  p->KQ->SettingsLanguageChange(LanguagesToSprLanguageId(langKO));
  EXPECT_NE(Menu("m_file")->Caption, "File");
  Screenshot("interface_korean.png");
  p->KQ->SettingsLanguageChange(LanguagesToSprLanguageId(langEN));
  ASSERT_TRUE(VxChooseProgramMenuItem("m_settings_language"));
  wxWindow* settings = VxWaitShownTopLevel("SettingsWindow");
  ASSERT_NE(settings, nullptr);
  if (const char* dir = std::getenv("VX_SCREENSHOT_DIR")) {
    settings->Raise();
    VxRunPendingEvents(700);
    EXPECT_EQ(std::system((std::string("import -window root ") + dir + "/settings_languages.png").c_str()), 0);
  }
  settings->Close();
  EXPECT_TRUE(VxWaitGone(settings));
}

TEST_F(MainWindow, SplashAndInformationHeaderShowTheProgramsOwnPictures) {
  Tprog* p = VxStartProgram(false);
  ASSERT_NE(p, nullptr);
  // The program's pictures are found by the names its configuration gives
  // (the start registers them: read after it, so the test also runs alone).
  wxImage splashPicture, headerPicture;
  ASSERT_TRUE(LoadPictureResource("splash_en", splashPicture));
  ASSERT_TRUE(LoadPictureResource("header_en", headerPicture));
  EXPECT_EQ(p->KQ->ImgSplashScreenEN().GetSize(), splashPicture.GetSize());
  EXPECT_TRUE(p->KQ->ImgSplashScreenDE().IsOk());
  EXPECT_EQ(p->KQ->ImgHeaderEN().GetSize(), headerPicture.GetSize());
  EXPECT_TRUE(p->KQ->ImgHeaderDE().IsOk());

  // The splash is shown at start, centred on the screen, its picture on the
  // screen at its place; a real click on it closes it.
  TSplashScreen* s = CurrentSplashScreen();
  ASSERT_NE(s, nullptr) << "no splash screen at start";
  // The splash also closes by itself when its time is up (its own tests try
  // that). On a busy machine the time could pass before the click below and
  // leave s pointing at a window that is gone, so its clock stops here: this
  // case tries the click.
  s->SplashTimer->SetEnabled(false);
  const wxWeakRef<TSplashScreen> splashAlive(s);
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(s); })) << "the splash was not shown";
  EXPECT_EQ(s->GetClientSize(), splashPicture.GetSize());
  const wxRect display = wxGetClientDisplayRect();
  const wxRect sr = s->GetScreenRect();
  EXPECT_NEAR(sr.x + sr.width / 2, display.x + display.width / 2, 2);
  // The picture is on the screen once the splash has been painted.
  wxImage screen;
  VxWaitFor([&] {
    screen = VxGrabScreen();
    return VxPictureShownShare(screen, splashPicture, s->SplashImage->GetScreenPosition()) >= 0.95;
  });
  ASSERT_TRUE(screen.IsOk());
  EXPECT_GE(VxPictureShownShare(screen, splashPicture, s->SplashImage->GetScreenPosition()), 0.95);
  screen.GetSubImage(sr.Intersect(wxRect(screen.GetSize())))
      .SaveFile(wxString::FromUTF8(VxScreenshotDir() + "/program_splash.png"), wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(splashAlive) << "the splash closed before the click";
  ASSERT_TRUE(VxClickOn(s->SplashImage));
  EXPECT_TRUE(VxWaitFor([] { return CurrentSplashScreen() == nullptr; }, 30000));

  // F1 opens the information dialog; its header shows the program's picture
  // at the top of the window.
  ASSERT_TRUE(VxFocus(p->m_silben));
  VxPressKey(WXK_F1, wxMOD_NONE, p->m_silben);
  auto* windows = dynamic_cast<TQNDFrameWindows*>(&p->KQ->FrameWindows());
  ASSERT_NE(windows, nullptr);
  TInfoDialogForm* info = nullptr;
  ASSERT_TRUE(VxWaitFor([&] { return (info = windows->InfoDialog().Window()) != nullptr && VxXShown(info); }))
      << "F1 did not open the information dialog";
  info->Raise();
  auto* header = dynamic_cast<wxWindow*>(info->FindComponent("headerimg"));
  ASSERT_NE(header, nullptr);
  ASSERT_TRUE(header->IsShown());
  EXPECT_EQ(header->GetPosition(), wxPoint(0, 0));
  EXPECT_EQ(header->GetSize().y, headerPicture.GetHeight() + 1);
  const int shown = std::min(headerPicture.GetWidth(), header->GetSize().x);
  const wxImage headerShown = headerPicture.GetSubImage(wxRect(0, 0, shown, headerPicture.GetHeight()));
  // The header is on the screen once the raised dialog has been painted.
  VxWaitFor([&] {
    screen = VxGrabScreen();
    return VxPictureShownShare(screen, headerShown, header->GetScreenPosition()) >= 0.95;
  });
  EXPECT_GE(VxPictureShownShare(screen, headerShown, header->GetScreenPosition()), 0.95);
  screen.GetSubImage(info->GetScreenRect().Intersect(wxRect(screen.GetSize())))
      .SaveFile(wxString::FromUTF8(VxScreenshotDir() + "/program_infodialog.png"), wxBITMAP_TYPE_PNG);
  info->Close();
  EXPECT_TRUE(VxWaitGone(info));
}

namespace {

// What a control shows, read from the toolkit: a check box or radio button
// its state, a text box or combo box its text, a choice its chosen row; a
// panel (a radio group) what the controls in it show. "" for a control that
// shows no value (a button).
std::string ShownValue(wxWindow* AControl) {
  if (!AControl) return "?";
  if (auto* c = dynamic_cast<wxCheckBox*>(AControl)) return c->GetValue() ? "1" : "0";
  if (auto* r = dynamic_cast<wxRadioButton*>(AControl)) return r->GetValue() ? "1" : "0";
  if (auto* t = dynamic_cast<wxTextEntry*>(AControl)) return t->GetValue().utf8_string();
  if (auto* c = dynamic_cast<wxChoice*>(AControl)) return c->GetStringSelection().utf8_string();
  std::string all;
  for (wxWindow* child : AControl->GetChildren()) all += ShownValue(child);
  return all;
}

// Every item of the settings window (the items the program declares), as
// the open window shows it, each read with its page shown (a page lays out
// and fills its controls when it is shown). A radio
// group shows itself through its buttons.
std::map<int32_t, std::string> ShownItems(TSOWindow* AWindow, const TSettingsObj& S) {
  std::map<int32_t, std::string> shown;
  std::map<int32_t, std::vector<int32_t>> byPage;
  for (int32_t id = 0; id < S.ItemCount(); ++id) byPage[S.Item(id).Tab].push_back(id);
  for (const auto& [page, ids] : byPage) {
    // The page chosen as a click on its tab chooses it (the window's page
    // change lays the page out); a click is not used because the strip of
    // seven tabs scrolls and the later tabs are out of its sight.
    if (!AWindow->SelectPage(page)) continue;
    AWindow->PageControlChange(AWindow->pc);
    VxRunPendingEvents();
    for (int32_t id : ids) {
      const TSOItemRec& r = S.Item(id);
      if (r.ItemType == ctRadioGroup) {
        std::string all;
        for (int32_t m : r.GroupMembers)
          if (m >= 0 && m < S.ItemCount() && S.Item(m).Control)
            all += ShownValue(static_cast<wxWindow*>(S.Item(m).Control));
        if (!all.empty()) shown[id] = all;
      } else if (r.Control) {
        shown[id] = ShownValue(static_cast<wxWindow*>(r.Control));
      }
    }
  }
  return shown;
}

TSOWindow* OpenSettings(TSettingsObj& S) {
  S.ShowSettingsDialog(0);
  TSOWindow* w = nullptr;
  if (!VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr && VxXShown(w); }, 30000)) return nullptr;
  VxRunPendingEvents();
  return w;
}

bool CloseSettings(TSettingsObj& S, TSOWindow* w) {
  w->Close();
  const bool gone = VxWaitFor([&] { return SettingsWindowOf(S) == nullptr; }, 30000);
  VxRunPendingEvents();
  return gone;
}

// A value of the item other than its default, in the item's own form.
std::string OtherValue(const TSettingsObj& S, const TSOItemRec& r) {
  switch (r.ItemType) {
    case ctRadioGroup:
      for (int32_t m : r.GroupMembers)
        if (m >= 0 && m < S.ItemCount() && S.Item(m).ID != r.DefaultInt) return S.Item(m).RadioKey;
      return r.DefaultStr;
    case ctCodePageComboBoxTextTop:
    case ctCodePageComboBoxTextRight:
      return r.DefaultStr == "latin-1" ? "utf-8" : "latin-1";
    case ctFontNameEditTextTop:
    case ctFontNameEditTextRight:
      return r.DefaultStr == "DejaVu Serif" ? "DejaVu Sans" : "DejaVu Serif";
    default:
      if (r.DefaultStr == "1") return "0";
      if (r.DefaultStr == "0" || r.DefaultStr.empty()) return "1";
      return r.DefaultStr.size() < 40 ? r.DefaultStr + "7" : "AB";
  }
}

}  // namespace

// Every item the program declares, loaded while the program runs with the
// settings window open and then reset, is shown at once as a window opened
// afterwards shows it: the open window's controls are read from the toolkit
// after the load and after the reset and compared with a window opened
// anew, and a stored item whose loaded value differs from its default must
// show something else than before.
TEST_F(MainWindow, EveryDeclaredItemShowsWhatALoadOrAResetSetAtOnce) {
  fs::remove(VxProgramStartFile());
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  TSettingsObj& S = p->KQ->Settings();
  TSOWindow* w = OpenSettings(S);
  ASSERT_NE(w, nullptr) << "the settings window did not open";
  const std::map<int32_t, std::string> before = ShownItems(w, S);
  // The file: every stored item of the custom pages and of the save page,
  // at a value other than its default.
  std::map<std::string, std::string> sections;
  std::vector<int32_t> stored;
  for (int32_t id = 0; id < S.ItemCount(); ++id) {
    const TSOItemRec& r = S.Item(id);
    if (!r.Stored || r.IniKey.empty()) continue;
    std::string section;
    if (r.Tab == SOTabSave)
      section = "settings";
    else if (r.Tab >= 0 && r.Tab < S.GetCustomTabCount())
      section = S.Tabs()[static_cast<size_t>(r.Tab)].IniSection;
    else
      continue;
    sections[section] += r.IniKey + "=" + TDocINI::EscapeValue(OtherValue(S, r)) + "\n";
    stored.push_back(id);
  }
  ASSERT_GT(stored.size(), 20u) << "the program declares its stored items";
  for (int32_t id : stored)
    EXPECT_TRUE(before.count(id)) << "item " << id << " (" << S.Item(id).IniKey << ") has no control in the window";
  const fs::path profile = VxProgramTempRoot() / "every_item.vxs";
  {
    std::ofstream f(profile, std::ios::binary);
    for (const auto& [name, lines] : sections) f << "[" << name << "]\n" << lines;
  }
  ASSERT_TRUE(S.LoadSettings(profile.string(), false));
  VxRunPendingEvents();
  const std::map<int32_t, std::string> loaded = ShownItems(w, S);
  for (int32_t id : stored) {
    const TSOItemRec& r = S.Item(id);
    if (OtherValue(S, r) == r.DefaultStr || !before.count(id) || before.at(id).empty()) continue;
    EXPECT_NE(loaded.at(id), before.at(id)) << "item " << id << " (" << r.IniKey << ") shows its old value";
  }
  ASSERT_TRUE(CloseSettings(S, w));
  w = OpenSettings(S);
  ASSERT_NE(w, nullptr);
  const std::map<int32_t, std::string> reopened = ShownItems(w, S);
  for (const auto& [id, value] : reopened)
    EXPECT_EQ(loaded.at(id), value) << "after the load, item " << id << " (" << S.Item(id).IniKey << ", type "
                                    << S.Item(id).ItemType << ", target " << S.Item(id).TargetIndex << ")";

  S.ResetSettings();
  VxRunPendingEvents();
  const std::map<int32_t, std::string> reset = ShownItems(w, S);
  ASSERT_TRUE(CloseSettings(S, w));
  w = OpenSettings(S);
  ASSERT_NE(w, nullptr);
  const std::map<int32_t, std::string> reopenedReset = ShownItems(w, S);
  for (const auto& [id, value] : reopenedReset) {
    EXPECT_EQ(reset.at(id), value) << "after the reset, item " << id << " (" << S.Item(id).IniKey << ")";
    EXPECT_EQ(before.at(id), value) << "the reset gives item " << id << " (" << S.Item(id).IniKey
                                    << ") another value than the start";
  }
  CloseSettings(S, w);
}

// The program started from a folder that holds a "start.vxs" and a
// "work.vxs" of other values takes its start file and its profile "work"
// from the settings folder: at start-up, by the start file's Load and by the
// profile menu; each says that the settings were loaded.
TEST_F(MainWindow, StartFileAndProfilesNeverComeFromTheWorkingFolder) {
  const fs::path cwd = VxProgramTempRoot() / "cwd";
  fs::create_directories(cwd);
  for (const char* name : {"start.vxs", "work.vxs", "work"})
    std::ofstream(cwd / name, std::ios::binary) << "[creator]\nnumber=99\nlength=9\n";
  fs::create_directories(VxProgramStartFile().parent_path());
  std::ofstream(VxProgramStartFile(), std::ios::binary) << "[creator]\nnumber=8\nlength=3-5\n";
  const fs::path profile = VxProgramStartFile().parent_path() / "work.vxs";
  std::ofstream(profile, std::ios::binary) << "[creator]\nnumber=7\nlength=2-4\n";
  const fs::path before = fs::current_path();
  fs::current_path(cwd);
  struct Restore {
    fs::path Dir, Profile;
    ~Restore() {
      fs::current_path(Dir);
      fs::remove(Profile);
      fs::remove(VxProgramStartFile());
    }
  } restore{before, profile};
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->cb_anzahl->Text(), "8") << "the start-up load";
  EXPECT_EQ(p->cb_laenge->Text(), "3-5") << "the start-up load";
  VxMessageBoxAnswerer boxes;
  EXPECT_TRUE(p->KQ->MenuProfileClick("work"));
  EXPECT_EQ(p->cb_anzahl->Text(), "7") << "the profile menu";
  EXPECT_EQ(p->cb_laenge->Text(), "2-4") << "the profile menu";
  p->KQ->Settings().LoadButtonClick("bt_save_load_start");
  EXPECT_EQ(p->cb_anzahl->Text(), "8") << "the start file's Load";
  EXPECT_EQ(p->cb_laenge->Text(), "3-5") << "the start file's Load";
  ASSERT_EQ(boxes.Requests.size(), 2u);
  for (const auto& r : boxes.Requests) EXPECT_EQ(r.Text, "The settings have been loaded successfully.");
}

// Every key the program's own load handlers read (listed by what its save
// handlers write: the window size, the splitters, the syllable list, the
// last folder and the number range) is taken by a load while the program
// runs and shown at once; a key without a reader here fails the check.
TEST_F(MainWindow, EveryKeyOfTheLoadHandlersIsTakenAtOnce) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  p->SetClientSize(900, 600);
  ASSERT_TRUE(VxWaitFor([&] { return ResizedTo(p, {900, 600}); })) << "the window kept its size";
  TSettingsObj& S = p->KQ->Settings();
  // The syllable list is written only when the option to keep it is on.
  const TSOItemRec& keep = S.Item(psiSaveWithSettings);
  const std::string keepSection = S.Tabs()[static_cast<size_t>(keep.Tab)].IniSection;
  {
    const fs::path f = VxProgramTempRoot() / "keep.vxs";
    std::ofstream(f, std::ios::binary) << "[" << keepSection << "]\n" << keep.IniKey << "=1\n";
    ASSERT_TRUE(S.LoadSettings(f.string(), false));
  }
  TConfigSaver written;
  S.SaveNoDefaultValues = false;
  ASSERT_TRUE(S.OnSaveSettings);
  S.OnSaveSettings(written);
  const fs::path folder = VxProgramTempRoot() / "loaded_folder";
  fs::create_directories(folder);
  struct TKey {
    std::string Value;
    std::function<std::string()> Shown;
    std::string Want;
    bool WrittenAtDefault = true;  // false: a save writes it only at another value
  };
  auto creatorRatio = [p] {
    return std::to_string(static_cast<int>(std::lround(10.0 * p->splitter_creator->Left() / p->pc->GetClientSize().x)));
  };
  auto counterRatio = [p] {
    return std::to_string(static_cast<int>(std::lround(10.0 * p->splitter_counter->Left() / p->pc->GetClientSize().x)));
  };
  const std::map<std::string, TKey> readers = {
      {"windowsize/width", {"1000", [p] { return std::to_string(p->GetSize().x); }, "1000"}},
      {"windowsize/height", {"700", [p] { return std::to_string(p->GetSize().y); }, "700"}},
      {"windowsize/maximized", {"0", [p] { return std::string(p->IsMaximized() ? "1" : "0"); }, "0", false}},
      // The place is the window manager's to honour; the size above is read.
      {"windowsize/left", {"20", [] { return std::string("20"); }, "20"}},
      {"windowsize/top", {"20", [] { return std::string("20"); }, "20"}},
      {"windowsize/ratio_creator", {"7000", creatorRatio, "7"}},
      {"windowsize/ratio_counter", {"2000", counterRatio, "2"}},
      {"mainform/syllables", {"0100 ka\n0100 lo", [p] { return p->m_silben->Text(); }, "0100 ka\n0100 lo"}},
      // The last folder is where the next file chooser opens; the number
      // range is the random list's "from-to" box.
      {"main/initial_dir", {folder.string(), [p] { return p->InitialDir(); }, folder.string()}},
      {"syllablelist/rand_numbers", {"5-9", [p] { return p->RandNumbers(); }, "5-9", false}},
  };
  // The option that keeps the syllable list stays on in the loaded file.
  std::string file = "[" + keepSection + "]\n" + keep.IniKey + "=1\n";
  std::vector<std::string> keys;
  for (const auto& section : written.Sections()) {
    file += "[" + section.Name + "]\n";
    for (const auto& e : section.Entries) {
      const std::string key = section.Name + "/" + e.Key;
      keys.push_back(key);
      const auto it = readers.find(key);
      if (it == readers.end()) {
        ADD_FAILURE() << key << " is read by a load handler but has no reader in this check";
        continue;
      }
      file += e.Key + "=" + TDocINI::EscapeValue(it->second.Value) + "\n";
    }
  }
  for (const auto& r : readers) {
    if (std::find(keys.begin(), keys.end(), r.first) != keys.end()) continue;
    if (r.second.WrittenAtDefault) {
      ADD_FAILURE() << r.first << " is no longer written";
      continue;
    }
    // Written only at another value: loaded all the same.
    file += "[" + r.first.substr(0, r.first.find('/')) + "]\n" + r.first.substr(r.first.find('/') + 1) + "=" +
            TDocINI::EscapeValue(r.second.Value) + "\n";
    keys.push_back(r.first);
  }
  const fs::path loaded = VxProgramTempRoot() / "handler_keys.vxs";
  std::ofstream(loaded, std::ios::binary) << file;
  ASSERT_TRUE(S.LoadSettings(loaded.string(), false));
  VxWaitFor([&] { return p->GetSize() == wxSize(1000, 700); }, 30000);
  VxRunPendingEvents(50);
  for (const std::string& key : keys) {
    const auto it = readers.find(key);
    if (it != readers.end()) {
      EXPECT_EQ(it->second.Shown(), it->second.Want) << key;
    }
  }
}

// A file holding only a key that the program's save leaves out as things
// stand is one of its settings files: the number range (written only away
// from its default) and every key that a save with the defaults written
// adds (the window's maximized state). Each was refused as holding none of
// the program's settings.
TEST_F(MainWindow, AKeySavedOnlyAtSomeValuesLoadsOnItsOwn) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->RandNumbers(), "1-20");
  TSettingsObj& S = p->KQ->Settings();
  const auto saved = [&] {
    TConfigSaver d;
    S.OnSaveSettings(d);
    std::set<std::string> keys;
    for (const auto& section : d.Sections())
      for (const auto& e : section.Entries) keys.insert(section.Name + "/" + e.Key + "=" + e.Value);
    return keys;
  };
  const std::set<std::string> now = saved();
  p->KQ->SetSettingsSaveNoDefaultValues(false);
  std::set<std::string> alone{"syllablelist/rand_numbers=5-9"};
  for (const std::string& k : saved())
    if (!now.count(k)) alone.insert(k);
  p->KQ->SetSettingsSaveNoDefaultValues(true);
  EXPECT_TRUE(alone.count("windowsize/maximized=0")) << ::testing::PrintToString(alone);
  for (const std::string& k : alone) {
    SCOPED_TRACE(k);
    const size_t slash = k.find('/');
    const fs::path f = VxProgramTempRoot() / "one_key.vxs";
    std::ofstream(f, std::ios::binary | std::ios::trunc) << "[" << k.substr(0, slash) << "]\n" << k.substr(slash + 1) << "\n";
    VxMessageBoxAnswerer boxes;
    EXPECT_TRUE(S.LoadSettings(f.string(), false));
    for (const auto& r : boxes.Requests) ADD_FAILURE() << "a message: " << r.Text;
  }
  EXPECT_EQ(p->RandNumbers(), "5-9");
}

// A profile loaded while the program runs places the splitters by its
// ratios at once, whether the load changes the window's size or not, and
// they keep the ratios through the next resize.
TEST_F(MainWindow, ALoadedProfileMovesTheSplittersAtOnce) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  p->SetClientSize(900, 600);
  ASSERT_TRUE(VxWaitFor([&] { return ResizedTo(p, {900, 600}); })) << "the window kept its size";
  const fs::path profile = VxProgramTempRoot() / "ratios.vxs";
  std::ofstream(profile, std::ios::binary) << "[windowsize]\nratio_creator=2000\nratio_counter=7000\n";
  ASSERT_TRUE(p->KQ->Settings().LoadSettings(profile.string(), false));
  VxRunPendingEvents(50);
  EXPECT_EQ(p->splitter_creator->Tag(), 2000);
  EXPECT_EQ(p->splitter_counter->Tag(), 7000);
  int cw = p->pc->GetClientSize().x;
  EXPECT_NEAR(p->splitter_creator->Left(), cw * 20 / 100, 1) << "the Creator's splitter waits for a resize";
  EXPECT_NEAR(p->splitter_counter->Left(), cw * 70 / 100, 1) << "the Counter's splitter waits for a resize";
  p->SetClientSize(960, 600);
  ASSERT_TRUE(VxWaitFor([&] { return ResizedTo(p, {960, 600}); })) << "the window kept its size";
  cw = p->pc->GetClientSize().x;
  EXPECT_NEAR(p->splitter_creator->Left(), cw * 20 / 100, 1);
  EXPECT_NEAR(p->splitter_counter->Left(), cw * 70 / 100, 1);
}

TEST_F(MainWindow, SyllableListKeysAndTheLengthList) {
  Tprog* p = Start();
  ASSERT_NE(p, nullptr);
  // The length box drops down up to 15 rows: all of its 12 at once.
  EXPECT_EQ(AppliedDropDownCount(p->cb_laenge), 15);
  EXPECT_EQ(p->cb_laenge->Items().size(), 12u);
  // Keys released in the syllable list ask for its width, which changes
  // nothing: the list keeps the width of its panel.
  const wxSize size = p->m_silben->GetSize();
  ASSERT_TRUE(VxReplaceTextIn(p->m_silben, "0100 averyveryveryveryverylongsyllable"));
  EXPECT_EQ(p->m_silben->Text(), "0100 averyveryveryveryverylongsyllable");
  EXPECT_EQ(p->m_silben->GetSize(), size);
  p->m_silbenKeyUp(p->m_silben, 'a');
  p->SetRequiredWidthForMemo();
  p->SetSilbenMemoWidth();
  VxRunPendingEvents(20);
  EXPECT_EQ(p->m_silben->GetSize(), size);
}
