// The main window driven by real key presses and clicks under Xvfb: every
// menu shortcut reaches its menu item whichever kind of control has the
// focus and edits no text under the caret; Ctrl+Delete clears the result and
// leaves the syllable list as it is; Escape ends the program at once when
// nothing would be lost, and asks first (default No) while a result was
// neither saved nor copied; the main jobs (create, count, save, load, copy,
// clear) by keys and clicks.
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "../platform/VxDialogDriver.h"
#include "../platform/VxGuiTestMain.h"
#include "gui_program_fixture.h"
#include "QNDProgObj.h"
#include "SprResGlobal.h"
#include "VxLineView.h"
#include "VxServices.h"
#include "u_prog.h"
#include "u_prog_texts.h"

namespace fs = std::filesystem;

namespace {

size_t LineCount(const std::string& AText) {
  std::istringstream in(AText);
  size_t n = 0;
  for (std::string l; std::getline(in, l);) ++n;
  return n;
}

// The keys of the menu's shortcuts as a user presses them.
struct TKey {
  int Key;
  int Modifiers;
};
const std::map<std::string, TKey>& KeyOfShortCut() {
  static const std::map<std::string, TKey> m = {
      {"Ctrl+N", {'n', wxMOD_CONTROL}},
      {"Ctrl+O", {'o', wxMOD_CONTROL}},
      {"Ctrl+S", {'s', wxMOD_CONTROL}},
      {"Ctrl+Shift+C", {'c', wxMOD_CONTROL | wxMOD_SHIFT}},
      {"Ctrl+Alt+C", {'c', wxMOD_CONTROL | wxMOD_ALT}},
      {"Ctrl+Shift+L", {'l', wxMOD_CONTROL | wxMOD_SHIFT}},
      {"Ctrl+W", {'w', wxMOD_CONTROL}},
      {"Ctrl+Delete", {WXK_DELETE, wxMOD_CONTROL}},
      {"Esc", {WXK_ESCAPE, wxMOD_NONE}},
      {"F1", {WXK_F1, wxMOD_NONE}},
  };
  return m;
}

void CollectShortCutItems(TMenuItem* AMenu, std::vector<TMenuItem*>& AItems) {
  for (int i = 0; i < AMenu->Count(); ++i) {
    TMenuItem* item = AMenu->Items(i);
    if (!item->ShortCut.empty()) AItems.push_back(item);
    CollectShortCutItems(item, AItems);
  }
}

// The item and every menu above it are shown.
bool ShownInMenu(const TMenuItem* AItem) {
  for (const TMenuItem* m = AItem; m; m = m->Parent())
    if (!m->Visible || !m->Enabled) return false;
  return true;
}

// The syllable list of the report: a Ctrl+Delete at the end of its first
// line used to delete the line break and the next word ("0414 D E").
const char* const kList = "0414 D\n1260 E\n0310 F\n";

class Keys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(VxStartProgram(), nullptr); }
  void TearDown() override { VxEndProgram(); }
  static void Tab(int AIndex) {
    prog->pc->SetActivePageIndex(AIndex);
    prog->pcChange(prog->pc);
    EXPECT_TRUE(VxWaitClickable(prog->pc->GetPage(static_cast<size_t>(AIndex)))) << "tab " << AIndex;
  }
  // Each kind of control of each tab, where the focus may be.
  struct TFocus {
    int Tab;
    const char* Kind;
    wxWindow* Control;
  };
  // A text box is worked where it shows its text: in its line view while
  // that stands in its place (the counter's table always).
  static wxWindow* Shown(TAdvancedMemo* AMemo) {
    return AMemo->IsLargeText() ? static_cast<wxWindow*>(AMemo->LargeTextView()) : static_cast<wxWindow*>(AMemo);
  }
  static TAdvancedMemo* MemoOf(wxWindow* AControl) {
    for (TAdvancedMemo* m : {prog->m_silben, prog->m_creator_out, prog->m_counter_in, prog->m_counter_out})
      if (AControl == m || AControl == m->LargeTextView()) return m;
    return nullptr;
  }
  static std::vector<TFocus> Places() {
    return {{0, "result box", Shown(prog->m_creator_out)}, {0, "syllable list", Shown(prog->m_silben)},
            {0, "input box", prog->cb_anzahl},             {0, "button", prog->bt_create},
            {1, "result box", Shown(prog->m_counter_out)}, {1, "input box", Shown(prog->m_counter_in)},
            {1, "button", prog->bt_count}};
  }
  // The texts of every text control of the window.
  static std::vector<std::string> Texts() {
    return {prog->m_silben->Text(),    prog->m_creator_out->Text(), prog->m_counter_in->Text(),
            prog->m_counter_out->Text(), prog->cb_laenge->Text(),    prog->cb_anzahl->Text()};
  }
};

}  // namespace

TEST_F(Keys, EveryShortCutReachesItsItemFromEveryKindOfControl) {
  std::vector<TMenuItem*> items;
  CollectShortCutItems(prog->MainMenu, items);
  ASSERT_GE(items.size(), 10u);
  // Each item counts its runs instead of doing its work, so that only the
  // way of the key is tested here.
  std::map<TMenuItem*, int> runs;
  std::map<TMenuItem*, TNotifyEvent> saved;
  for (TMenuItem* item : items) {
    ASSERT_TRUE(KeyOfShortCut().count(item->ShortCut)) << item->Name() << ": " << item->ShortCut;
    saved[item] = item->OnClick;
    item->OnClick = [&runs, item](TComponent*) { ++runs[item]; };
  }
  prog->m_silben->SetText(kList);
  prog->m_creator_out->SetText("Alpha\nBeta\n");
  prog->m_counter_in->SetText("Gamma delta\n");
  prog->m_counter_out->SetText("A 1\n");
  for (const TFocus& f : Places()) {
    Tab(f.Tab);
    for (TMenuItem* item : items) {
      if (!ShownInMenu(item)) continue;
      SCOPED_TRACE(item->Name() + " (" + item->ShortCut + ") with the focus in the " + f.Kind + " of tab " +
                   std::to_string(f.Tab));
      if (!VxFocus(f.Control)) continue;
      if (TAdvancedMemo* memo = MemoOf(f.Control)) memo->SetSelStart(6);
      const std::vector<std::string> before = Texts();
      const int runsBefore = runs[item];
      const TKey k = KeyOfShortCut().at(item->ShortCut);
      VxPressKey(k.Key, k.Modifiers, f.Control);
      VxWaitFor([&] { return runs[item] == runsBefore + 1; });
      EXPECT_EQ(runs[item], runsBefore + 1);
      EXPECT_EQ(Texts(), before);
    }
  }
  for (TMenuItem* item : items) item->OnClick = saved[item];
  ASSERT_NE(prog, nullptr);
}

TEST_F(Keys, CtrlDeleteClearsTheResultAndLeavesTheListAsItIs) {
  const std::string input = "Gamma delta\nepsilon\n";
  for (const TFocus& f : Places()) {
    SCOPED_TRACE(std::string("focus in the ") + f.Kind + " of tab " + std::to_string(f.Tab));
    Tab(f.Tab);
    prog->m_silben->SetText(kList);
    prog->m_counter_in->SetText(input);
    TAdvancedMemo* result = f.Tab == 0 ? prog->m_creator_out : prog->m_counter_out;
    result->SetText("Alpha\nBeta\nGamma\n");
    ASSERT_TRUE(VxFocus(f.Control));
    // The caret at the end of a line: the place where the text view's own
    // Ctrl+Delete removed the line break and the next word.
    if (TAdvancedMemo* memo = MemoOf(f.Control)) memo->SetSelStart(6);
    VxPressKey(WXK_DELETE, wxMOD_CONTROL, f.Control);
    EXPECT_EQ(result->Text(), "");
    EXPECT_EQ(prog->m_silben->Text(), kList);
    EXPECT_EQ(prog->m_counter_in->Text(), input);
    // Nothing is left to lose: Escape now ends the program without a question.
  }
  VxMessageBoxAnswerer boxes;
  VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->bt_count);
  EXPECT_TRUE(VxWaitFor(VxProgramEnded, 30000));
  EXPECT_TRUE(boxes.Requests.empty());
}

TEST_F(Keys, EscapeWithNothingToLoseEndsTheProgram) {
  // A fresh window: no result at all.
  ASSERT_TRUE(VxFocus(prog->m_silben));
  VxMessageBoxAnswerer boxes;
  VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_silben);
  EXPECT_TRUE(VxWaitFor(VxProgramEnded, 30000));
  EXPECT_TRUE(boxes.Requests.empty());
}

TEST_F(Keys, EscapeWithAnUnkeptResultAsksAndNoKeepsTheProgramAndTheResult) {
  ASSERT_TRUE(VxReplaceTextIn(prog->cb_anzahl, "40"));
  ASSERT_TRUE(VxClickOn(prog->bt_create));
  const std::string words = prog->m_creator_out->Text();
  ASSERT_EQ(LineCount(words), 40u);
  ASSERT_TRUE(prog->HasUnkeptResult());
  ASSERT_TRUE(VxFocus(prog->m_creator_out));

  // The real question box: its default button is No, so Return keeps the
  // program and the result.
  {
    VxDialogDriver answer(SprRes(2), {"key:Return"});
    VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_creator_out);
    EXPECT_TRUE(answer.Join());
  }
  VxRunPendingEvents(100);
  ASSERT_NE(prog, nullptr);
  EXPECT_EQ(prog->m_creator_out->Text(), words);

  // The question itself, and the close box of the window asks the same way.
  {
    VxMessageBoxAnswerer boxes(mrNo);
    prog->Close();
    VxWaitFor([&] { return !boxes.Requests.empty(); });
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Caption, "Confirmation");
    EXPECT_EQ(boxes.Requests[0].Text, ProgDiscardResultText(0));
    EXPECT_EQ(boxes.Requests[0].Buttons, static_cast<TMsgDlgButtons>(mbYes | mbNo));
    EXPECT_EQ(boxes.Requests[0].DefaultButton, mbNo);
    ASSERT_NE(prog, nullptr);
  }

  // Copied by its shortcut: nothing is left to lose, Escape ends at once.
  ASSERT_TRUE(VxFocus(prog->m_creator_out));
  VxPressKey('c', wxMOD_CONTROL | wxMOD_SHIFT, prog->m_creator_out);
  EXPECT_EQ(ClipboardGetText(), words);
  EXPECT_FALSE(prog->HasUnkeptResult());
  // A new run makes a new result that is kept nowhere.
  VxPressKey('n', wxMOD_CONTROL, prog->m_creator_out);
  EXPECT_EQ(LineCount(prog->m_creator_out->Text()), 80u);
  EXPECT_TRUE(prog->HasUnkeptResult());
  {
    // Yes (its mnemonic) ends the program.
    VxDialogDriver answer(SprRes(2), {"key:alt+y"});
    VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_creator_out);
    EXPECT_TRUE(answer.Join());
  }
  EXPECT_TRUE(VxWaitFor(VxProgramEnded, 30000));
}

// A copy inside a result box by its keys (Ctrl+C, Ctrl+Insert), a cut
// (Ctrl+X) and the box's popup menu count as a copy: the result is kept and
// closing asks nothing. After Ctrl+C the close question still said the
// result was "neither saved nor copied". A copy of nothing (no selection)
// keeps nothing. Also in the line view of a large result (over 20,000
// lines), which is edited and cut as the memo is.
TEST_F(Keys, ACopyInsideTheResultBoxCountsAsACopy) {
  TAdvancedMemo* out = prog->m_creator_out;
  // The box the user types into: the memo, or its line view for a large text.
  const auto box = [&]() -> wxWindow* {
    return out->IsLargeText() ? static_cast<wxWindow*>(out->LargeTextView()) : out;
  };
  const auto selectFirstLine = [&] {
    VxPressKey(WXK_HOME, wxMOD_CONTROL, box());
    VxPressKey(WXK_END, wxMOD_SHIFT, box());
  };
  const struct {
    const char* Name;
    std::function<void()> Copy;
    bool Counts;
  } cases[] = {
      {"Ctrl+C without a selection", [&] { VxPressKey('c', wxMOD_CONTROL, box()); }, false},
      {"Ctrl+A, Ctrl+C",
       [&] {
         VxPressKey('a', wxMOD_CONTROL, box());
         VxPressKey('c', wxMOD_CONTROL, box());
       },
       true},
      {"Shift+End, Ctrl+C",
       [&] {
         selectFirstLine();
         VxPressKey('c', wxMOD_CONTROL, box());
       },
       true},
      {"Shift+End, Ctrl+Insert",
       [&] {
         selectFirstLine();
         VxPressKey(WXK_INSERT, wxMOD_CONTROL, box());
       },
       true},
      {"Shift+End, Ctrl+X",
       [&] {
         selectFirstLine();
         VxPressKey('x', wxMOD_CONTROL, box());
       },
       true},
      {"the popup menu's Copy", [&] { ASSERT_TRUE(VxChooseProgramMenuItem("pm_creator_out_clipboard")); }, true},
  };
  for (const std::string number : {"40", "25000"}) {
    ASSERT_TRUE(VxReplaceTextIn(prog->cb_anzahl, number));
    for (const auto& c : cases) {
      SCOPED_TRACE(number + " words, " + c.Name);
      ClipboardSetText("(nothing copied)");
      ASSERT_TRUE(VxClickOn(prog->bt_create));
      ASSERT_TRUE(VxWaitFor([&] { return prog->HasUnkeptResult(); }));
      EXPECT_EQ(out->IsLargeText(), number == "25000");
      ASSERT_TRUE(VxFocus(box()));
      VxPressKey(WXK_HOME, wxMOD_CONTROL, box());
      c.Copy();
      VxRunPendingEvents(100);
      const bool counts = c.Counts;
      EXPECT_EQ(ClipboardGetText() != "(nothing copied)", counts);
      EXPECT_EQ(prog->HasUnkeptResult(), !counts);
      if (counts) {
        // Closing asks nothing now.
        VxMessageBoxAnswerer boxes(mrNo);
        EXPECT_FALSE(prog->HasUnkeptResult());
        EXPECT_TRUE(boxes.Requests.empty());
      }
      out->SetText("");  // the next case makes a result anew
      VxRunPendingEvents(50);
    }
  }
  // The Counter's result box the same way.
  Tab(1);
  ASSERT_TRUE(VxTypeInto(prog->m_counter_in, "abba cab"));
  ASSERT_TRUE(VxClickOn(prog->bt_count));
  ASSERT_TRUE(prog->HasUnkeptResult());
  ASSERT_TRUE(VxFocus(Shown(prog->m_counter_out)));
  VxPressKey(WXK_HOME, wxMOD_CONTROL, Shown(prog->m_counter_out));
  VxPressKey(WXK_END, wxMOD_SHIFT, Shown(prog->m_counter_out));
  VxPressKey('c', wxMOD_CONTROL, Shown(prog->m_counter_out));
  VxRunPendingEvents(100);
  EXPECT_FALSE(prog->HasUnkeptResult());
  Tab(0);
  // Copied by its keys, the result lets Escape end the program at once.
  ASSERT_TRUE(VxReplaceTextIn(prog->cb_anzahl, "40"));
  ASSERT_TRUE(VxClickOn(prog->bt_create));
  ASSERT_TRUE(VxFocus(box()));
  VxPressKey('a', wxMOD_CONTROL, box());
  VxPressKey('c', wxMOD_CONTROL, box());
  VxRunPendingEvents(100);
  VxMessageBoxAnswerer boxes(mrNo);
  VxPressKey(WXK_ESCAPE, wxMOD_NONE, box());
  EXPECT_TRUE(VxWaitFor(VxProgramEnded, 30000));
  EXPECT_TRUE(boxes.Requests.empty());
}

TEST_F(Keys, CounterResultAsksUntilItIsSaved) {
  Tab(1);
  ASSERT_TRUE(VxTypeInto(prog->m_counter_in, "abba cab"));
  ASSERT_TRUE(VxClickOn(prog->bt_count));
  const std::string table = prog->m_counter_out->Text();
  ASSERT_NE(table.find("B"), std::string::npos) << table;
  EXPECT_TRUE(prog->HasUnkeptResult());
  ASSERT_TRUE(VxFocus(prog->m_counter_in));
  {
    VxMessageBoxAnswerer boxes(mrNo);
    VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_counter_in);
    EXPECT_EQ(boxes.Requests.size(), 1u);
    ASSERT_NE(prog, nullptr);
  }
  // Saved through Ctrl+S and the real save dialog: nothing to lose.
  const fs::path file = VxProgramTempRoot() / "count.txt";
  {
    VxDialogDriver save(SprRes(688), VxDialogDriver::TypeSaveName(file.string()));
    VxPressKey('s', wxMOD_CONTROL, prog->m_counter_in);
    EXPECT_TRUE(save.Join());
  }
  EXPECT_EQ(VxReadFileBytes(file), table);
  EXPECT_FALSE(prog->HasUnkeptResult());
  VxMessageBoxAnswerer boxes;
  VxPressKey(WXK_ESCAPE, wxMOD_NONE, prog->m_counter_in);
  EXPECT_TRUE(VxWaitFor(VxProgramEnded, 30000));
  EXPECT_TRUE(boxes.Requests.empty());
}

TEST_F(Keys, MainJobsByKeysAndClicks) {
  VxMessageBoxAnswerer boxes;
  // Load a syllable list through Ctrl+O and the real open dialog.
  const fs::path list = VxProgramTempRoot() / "list.txt";
  std::ofstream(list, std::ios::binary) << "0500 ka\n0500 ro\n";
  {
    VxDialogDriver open(SprRes(529), VxDialogDriver::TypeLocation(list.string()));
    ASSERT_TRUE(VxFocus(prog->m_silben));
    VxPressKey('o', wxMOD_CONTROL, prog->m_silben);
    EXPECT_TRUE(open.Join());
  }
  EXPECT_EQ(prog->m_silben->Text(), "0500 ka\n0500 ro\n");

  // Create by a click on the button and by Ctrl+N (any word of the two
  // syllables, readable or not).
  prog->KQ->Settings().ItemControlChange(psiReadableWords, TSOControlValue{"", false, 0});
  ASSERT_TRUE(VxReplaceTextIn(prog->cb_anzahl, "5"));
  ASSERT_TRUE(VxClickOn(prog->bt_create));
  EXPECT_EQ(LineCount(prog->m_creator_out->Text()), 5u);
  VxPressKey('n', wxMOD_CONTROL, prog->bt_create);
  EXPECT_EQ(LineCount(prog->m_creator_out->Text()), 10u);
  std::istringstream words(prog->m_creator_out->Text());
  for (std::string w; std::getline(words, w);) {
    EXPECT_FALSE(w.empty());
    EXPECT_EQ(w.find_first_not_of("karoKARO"), std::string::npos) << w;
  }

  // Save the words through Ctrl+S and the real save dialog.
  const fs::path saved = VxProgramTempRoot() / "words.txt";
  {
    VxDialogDriver save(SprRes(688), VxDialogDriver::TypeSaveName(saved.string()));
    ASSERT_TRUE(VxFocus(prog->m_creator_out));
    VxPressKey('s', wxMOD_CONTROL, prog->m_creator_out);
    EXPECT_TRUE(save.Join());
  }
  EXPECT_EQ(VxReadFileBytes(saved), prog->m_creator_out->Text());

  // Count typed text by Ctrl+N on the Counter tab, copy the table by
  // Ctrl+Alt+C, clear input and result by Ctrl+W and Ctrl+Delete.
  Tab(1);
  ASSERT_TRUE(VxTypeInto(prog->m_counter_in, "Aha"));
  VxPressKey('n', wxMOD_CONTROL, prog->m_counter_in);
  const std::string table = prog->m_counter_out->Text();
  EXPECT_EQ(LineCount(table), 3u) << table;  // A, H and the total
  EXPECT_EQ(table.substr(0, 1), "A") << table;
  VxPressKey('c', wxMOD_CONTROL | wxMOD_ALT, prog->m_counter_in);
  EXPECT_NE(ClipboardGetText().find("A\t2"), std::string::npos) << ClipboardGetText();
  VxPressKey('w', wxMOD_CONTROL, prog->m_counter_in);
  EXPECT_EQ(prog->m_counter_in->Text(), "");
  VxPressKey(WXK_DELETE, wxMOD_CONTROL, prog->m_counter_in);
  EXPECT_EQ(prog->m_counter_out->Text(), "");
  EXPECT_TRUE(boxes.Requests.empty()) << boxes.Requests[0].Text;
}

TEST_F(Keys, TheQuestionSpeaksEveryInterfaceLanguage) {
  // Every language of the text table has its own wording; a language switch
  // puts it into the table where the question reads it.
  std::set<std::string> texts;
  for (SprLanguageId l = 0; l < SprLanguageCount; ++l) {
    SprSetLanguage(l);
    EXPECT_EQ(SprRes(ProgTextDiscardResult), ProgDiscardResultText(l)) << l;
    EXPECT_FALSE(ProgDiscardResultText(l).empty()) << l;
    texts.insert(ProgDiscardResultText(l));
  }
  EXPECT_EQ(texts.size(), static_cast<size_t>(SprLanguageCount));
  SprSetLanguage(0);
  EXPECT_EQ(SprRes(ProgTextDiscardResult), ProgDiscardResultText(0));
}
