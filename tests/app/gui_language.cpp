// The program's main window keeps what the user chose in it through language
// switches: the page shown, the texts of its boxes (length and number of
// words, the syllable list, the Creator's result, the Counter's input and
// result), the number range last asked for and the place of the splitter.
// Each is given with real keys and clicks, the language is chosen in the
// settings window as a user chooses it, English -> German -> Arabic ->
// English, and after every switch the value the program reads and what the
// window shows are the chosen ones. (The window has no checked menu item and
// keeps no chosen list language: the list-language items are captioned in
// place, none is checked; the list chosen with one is the syllable list's
// text.)
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxWindowManager.h"
#include "gui_program_fixture.h"
#include "gui_settings_window_driver.h"
#include "QNDProgObj.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "u_prog.h"
#include "u_prog_files.h"
#include "u_prog_settings.h"

namespace fs = std::filesystem;

namespace {

// "on the screen" when the screen shows AWindow at its middle (a click there
// would reach it), "hidden" when its page is not the one shown.
std::string OnScreen(wxWindow* AWindow) {
  if (!AWindow->IsShownOnScreen()) return "hidden";
  return VxClickable(AWindow) ? "on the screen" : "covered";
}

// What a text box shows: the text its toolkit widget holds, and whether the
// screen shows the box.
std::string ShownText(wxTextEntry* AText, wxWindow* AWindow) {
  return WxToStr(AText->GetValue()) + " | " + OnScreen(AWindow);
}

// The number range the random-number list asks for next: the text its input
// dialog offers, read from the dialog opened through the menu with real keys
// and left with Cancel.
std::string OfferedNumberRange() {
  std::string offered = "(no dialog)";
  {
    VxRunTimeDialogAnswer answer(
        [&](wxDialog*, TComponent* AForm) {
          auto* e = AForm ? dynamic_cast<wxTextCtrl*>(AForm->FindComponent("ed_input")) : nullptr;
          offered = e ? WxToStr(e->GetValue()) : std::string("(no input box)");
        },
        "bt_cancel");
    if (!VxChooseProgramMenuItem("m_silbenliste_zufall_zahlen")) return "(no menu)";
    EXPECT_TRUE(VxWaitFor([&] { return answer.Clicked; })) << "the number range dialog was not answered";
  }
  VxRunPendingEvents();
  return offered;
}

struct TValue {
  std::string Name;
  // The value the program works with.
  std::function<std::string()> Reported;
  // What the window shows of it, and what it must show in the language in use.
  std::function<std::string()> Shows;
  std::function<std::string()> Expected;
  // False for what a dialog shows, read when it opens: no layout to wait for.
  bool AfterLayout = true;
};

class LanguageSwitch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(VxWindowManagerRunning()); }
  void TearDown() override { VxEndProgram(); }
};

}  // namespace

TEST_F(LanguageSwitch, TheMainWindowKeepsTheChosenValues) {
  // A message box (an error of Create or Count, a question) would be
  // recorded here instead of waiting for an answer.
  VxMessageBoxAnswerer boxes;
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->KQ->Language(), 0);

  // The values, given as a user gives them. A number range other than the
  // first offered ("1-20"), typed into its dialog.
  {
    VxRunTimeDialogAnswer answer([](wxDialog*, TComponent* AForm) {
      auto* e = AForm ? dynamic_cast<wxTextCtrl*>(AForm->FindComponent("ed_input")) : nullptr;
      ASSERT_NE(e, nullptr);
      EXPECT_TRUE(VxReplaceTextIn(e, "5-9"));
    });
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_zahlen"));
    ASSERT_TRUE(VxWaitFor([&] { return answer.Clicked; })) << "the number range dialog was not answered";
  }
  ASSERT_EQ(p->RandNumbers(), "5-9");
  // The Creator's boxes typed into (a list of syllables that start and end
  // with vowels and with consonants, from which readable words are made),
  // and a Create click.
  ASSERT_TRUE(VxClickTab(p->pc, 0));
  ASSERT_TRUE(VxWaitClickable(p->cb_laenge));
  ASSERT_TRUE(VxReplaceTextIn(p->cb_laenge, "2-5"));
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "25"));
  ASSERT_TRUE(VxReplaceTextIn(p->m_silben, "0100 ka"));
  ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, p->m_silben));
  ASSERT_TRUE(VxTypeText("0200 lo"));
  ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, p->m_silben));
  ASSERT_TRUE(VxTypeText("0300 en"));
  ASSERT_EQ(p->m_silben->Text(), "0100 ka\n0200 lo\n0300 en");
  ASSERT_TRUE(VxClickOn(p->bt_create));
  ASSERT_TRUE(VxWaitFor([&] { return !p->m_creator_out->Text().empty(); }))
      << "Create wrote no words" << (boxes.Requests.empty() ? std::string() : ": " + boxes.Requests[0].Text);
  // The Counter's page chosen by a click on its tab, its input typed, a
  // Count click.
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  ASSERT_TRUE(VxWaitClickable(p->m_counter_in));
  ASSERT_TRUE(VxReplaceTextIn(p->m_counter_in, "Bee bee bo"));
  ASSERT_TRUE(VxClickOn(p->bt_count));
  ASSERT_TRUE(VxWaitFor([&] { return !p->m_counter_out->Text().empty(); })) << "Count wrote no table";
  // The Counter's splitter dragged 60 pixels to the left.
  const intptr_t ratioBefore = p->splitter_counter->Tag();
  {
    const wxRect bar = vx_input_detail::SettledScreenRect(p->splitter_counter);
    const wxPoint from(bar.x + bar.width / 2, bar.y + bar.height / 2);
    ASSERT_TRUE(VxScreenClickTarget(p->splitter_counter, from));
    ASSERT_TRUE(VxDragMouse(from, from - wxPoint(60, 0)));
  }
  ASSERT_TRUE(VxWaitFor([&] { return p->splitter_counter->Tag() != ratioBefore; })) << "the drag moved no splitter";
  const intptr_t ratio = p->splitter_counter->Tag();
  ASSERT_LT(ratio, ratioBefore);
  ASSERT_TRUE(boxes.Requests.empty()) << boxes.Requests[0].Text;

  // The left panel's width on the screen at the chosen ratio (to a pixel:
  // the ratio is kept in ten-thousandths of the page's width).
  auto splitterShown = [p, ratio] {
    const int cw = p->pc->GetClientSize().x;
    const int left = vx_input_detail::SettledScreenRect(p->pa_counter_left).width;
    const int right = vx_input_detail::SettledScreenRect(p->pa_counter_right).width;
    const int at = static_cast<int>(std::trunc(static_cast<double>(cw) * static_cast<double>(ratio) / 10000.0));
    // The left panel starts at the page's edge (its margin is 0).
    if (std::abs(left - at) <= 1 && right > 0) return std::string("at the chosen ratio");
    return "left panel " + std::to_string(left) + ", right panel " + std::to_string(right) + " of " +
           std::to_string(cw) + " (the ratio places the bar at " + std::to_string(at) + ")";
  };
  ASSERT_EQ(splitterShown(), "at the chosen ratio");

  auto memo = [](const std::string& AName, TAdvancedMemo* AMemo, bool AOnPageShown) {
    auto chosen = std::make_shared<std::string>(AMemo->Text());
    // A box whose line view stands in its place shows the view's text.
    auto shows = [AMemo] {
      if (!AMemo->IsLargeText()) return ShownText(AMemo, AMemo);
      return AMemo->LargeTextView()->Text() + " | " + OnScreen(AMemo->LargeTextView());
    };
    return TValue{AName, [AMemo] { return AMemo->Text(); }, shows,
                  [chosen, AOnPageShown] { return *chosen + " | " + (AOnPageShown ? "on the screen" : "hidden"); }};
  };
  auto combo = [](const std::string& AName, TComboBox* ABox) {
    auto chosen = std::make_shared<std::string>(ABox->Text());
    return TValue{AName, [ABox] { return ABox->Text(); }, [ABox] { return ShownText(ABox, ABox); },
                  [chosen] { return *chosen + " | hidden"; }};
  };
  std::vector<TValue> values = {
      {"page shown", [p] { return std::to_string(p->pc->ActivePageIndex()); },
       [p] {
         // The caption of the tab the page control shows, and which page's
         // boxes the screen shows.
         const int shown = p->pc->GetSelection();
         return (shown < 0 ? std::string("(no page)") : WxToStr(p->pc->GetPageText(static_cast<size_t>(shown)))) +
                " | counter " + OnScreen(p->m_counter_in) + ", creator " + OnScreen(p->m_silben);
       },
       [] { return SprRes(975) + " | counter on the screen, creator hidden"; }},
      combo("length of words", p->cb_laenge),
      combo("number of words", p->cb_anzahl),
      memo("syllable list", p->m_silben, false),
      memo("Creator's result", p->m_creator_out, false),
      memo("Counter's input", p->m_counter_in, true),
      memo("Counter's result", p->m_counter_out, true),
      {"Counter's splitter", [p] { return std::to_string(p->splitter_counter->Tag()); }, splitterShown,
       [] { return std::string("at the chosen ratio"); }},
      {"number range", [p] { return p->RandNumbers(); }, OfferedNumberRange, [] { return std::string("5-9"); },
       false},
  };
  std::vector<std::string> chosen;
  for (const TValue& v : values) chosen.push_back(v.Reported());
  ASSERT_EQ(chosen[0], "1");

  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(1), SprLanguageId(13), SprLanguageId(0)}) {
    ChooseLanguageInTheSettingsWindow(language);
    ASSERT_EQ(p->KQ->Language(), language);
    // What the window shows is read once it has laid itself out anew after
    // the switch (Arabic mirrors it), or once that wait is over.
    VxWaitFor([&] {
      for (const TValue& v : values)
        if (v.AfterLayout && v.Shows() != v.Expected()) return false;
      return true;
    });
    for (size_t i = 0; i < values.size(); ++i) {
      const TValue& v = values[i];
      SCOPED_TRACE(v.Name + ", language " + std::to_string(language));
      EXPECT_EQ(v.Reported(), chosen[i]) << "reported";
      EXPECT_EQ(v.Shows(), v.Expected()) << "shown";
    }
    EXPECT_TRUE(boxes.Requests.empty()) << boxes.Requests[0].Text;
  }
}

namespace {

// The locale of the environment while this lives: LANG set, LC_ALL and
// LC_NUMERIC taken away (they come before LANG).
class TLocaleEnvironment {
 public:
  explicit TLocaleEnvironment(const char* ALang) {
    for (const char* name : {"LANG", "LC_ALL", "LC_NUMERIC"}) {
      const char* v = std::getenv(name);
      FSaved.push_back({name, v ? v : "", v != nullptr});
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_NUMERIC");
    ::setenv("LANG", ALang, 1);
  }
  ~TLocaleEnvironment() {
    for (const auto& s : FSaved) {
      if (s.Set)
        ::setenv(s.Name.c_str(), s.Value.c_str(), 1);
      else
        ::unsetenv(s.Name.c_str());
    }
  }

 private:
  struct TSaved {
    std::string Name, Value;
    bool Set;
  };
  std::vector<TSaved> FSaved;
};

// The text an edit of the settings window shows, read from the window
// opened on the edit's page.
std::string SettingsEditShows(int32_t APage, const std::string& AEdit) {
  TSettingsObj& S = prog->KQ->Settings();
  S.ShowSettingsDialog(APage);
  TSOWindow* w = nullptr;
  if (!VxWaitFor([&] { return SettingsWindowSettled(w = SettingsWindowOf(S)); }, 30000)) return "(no window)";
  auto* e = dynamic_cast<wxTextCtrl*>(w->FindComponent(AEdit));
  const std::string shown = e ? WxToStr(e->GetValue()) + " | " + OnScreen(e) : "(no edit)";
  CloseSettingsWindow(w);
  return shown;
}

}  // namespace

// A fresh start on a system whose decimal separator is a comma
// (LANG=de_DE.UTF-8): the settings window shows the CSV field separator ";"
// and the minimum frequency "0,00" (it showed "," and "0.00", the system's
// separator was never read). A start file saved there with the minimum
// frequency typed as "12,5" loads under C with that value, read as 12.5, and
// C's own defaults are "," and "0.00".
TEST(SystemDecimalSeparator, DefaultsFollowItAndTheStartFileReadsInEveryLocale) {
  std::error_code ec;
  fs::remove(VxProgramStartFile(), ec);
  {
    TLocaleEnvironment locale("de_DE.UTF-8");
    ASSERT_NE(VxStartProgram(), nullptr);
    EXPECT_EQ(SettingsEditShows(6, "ed" + std::to_string(psiFileFieldSeparator)), "; | on the screen");
    EXPECT_EQ(SettingsEditShows(5, "ed" + std::to_string(psiMinFrequence)), "0,00 | on the screen");
    VxChangeSettings({{psiMinFrequence, "12,5"}});
    TSettingsObj& S = prog->KQ->Settings();
    ASSERT_TRUE(S.SaveSettings(S.DefaultSaveLocation(), S.StartFileName(), false));
    VxEndProgram();
  }
  {
    TLocaleEnvironment locale("C");
    ASSERT_NE(VxStartProgram(), nullptr);
    EXPECT_EQ(SettingsEditShows(5, "ed" + std::to_string(psiMinFrequence)), "12,5 | on the screen");
    EXPECT_EQ(prog->KQ->GetSettingsItemValueFloat(psiMinFrequence, -1), 12.5);
    EXPECT_EQ(SettingsEditShows(6, "ed" + std::to_string(psiFileFieldSeparator)), ", | on the screen");
    VxEndProgram();
  }
  fs::remove(VxProgramStartFile(), ec);
  {
    TLocaleEnvironment locale("C");
    ASSERT_NE(VxStartProgram(), nullptr);
    EXPECT_EQ(SettingsEditShows(5, "ed" + std::to_string(psiMinFrequence)), "0.00 | on the screen");
    VxEndProgram();
  }
}
