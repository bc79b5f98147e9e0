// Inputs at their limits, as a user gives them:
// - the command line's "al" key naming a file the program cannot read (a
//   device, a pipe, a file without read permission): the real program is
//   started with it and its window opens, with no error box;
// - a Create run whose words could not be held by the result box, typed into
//   the two boxes and started by a click: the message names the bound and
//   the result box keeps its text;
// - a blank typed after the length or the number: the box's own
//   message, not that of a number beyond its limit;
// - an own alphabet pasted into the random-list dialog beyond what its edit
//   holds: the limit message, and the syllable list stays as it was;
// - a word length of a million that the list cannot fill: the message box
//   names the first missing positions and lies on the screen;
// - one word of 100,000 syllables: the result box shows, scrolls and copies
//   it without handing its line to the toolkit's layout.
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../platform/VxGuiTestMain.h"
#include <wx/display.h>
#include <wx/textctrl.h>

#include "../platform/VxHangGuard.h"
#include "../platform/VxModalDialogWatch.h"

#include "../platform/VxUnprivileged.h"
#include "real_program.h"
#include "QNDProgObj.h"
#include "QNKDialogs.h"
#include "QNKSettingsObject.h"
#include "SprResGlobal.h"
#include "VxServices.h"
#include "gui_program_fixture.h"
#include "gui_settings_window_driver.h"
#include "u_prog.h"
#include "u_prog_engine.h"
#include "u_prog_settings.h"
#include "u_prog_texts.h"
#include "VxLineText.h"

namespace fs = std::filesystem;

namespace {

// The X server's key of this display copied into ADir where the user nobody
// may read it ("" when the display needs no key).
std::string XAuthorityForOthers(const fs::path& ADir) {
  const char* x = std::getenv("XAUTHORITY");
  if (!x || !*x) return "";
  const std::string copy = (ADir / "Xauthority").string();
  fs::copy_file(x, copy, fs::copy_options::overwrite_existing);
  EXPECT_EQ(chmod(copy.c_str(), 0644), 0);
  return copy;
}

// The started program opens its window, shows no error box and keeps
// running; then it is ended.
void ExpectWindowWithoutErrorBox(pid_t APid) {
  EXPECT_TRUE(VxWaitFor([&] { return VxXFindWindowOfProcess(APid, "Vorlix") != 0; }, kVxProcessStartWaitMs))
      << "the program's window did not appear";
  VxRunPendingEvents(500);
  EXPECT_EQ(VxXFindWindowOfProcess(APid, "Error"), 0ul) << "an error box came";
  EXPECT_EQ(waitpid(APid, nullptr, WNOHANG), 0) << "the program ended";
  VxEndRealProgram(APid);
}

}  // namespace


// "al=<file>" with a file that exists but cannot be read adds nothing, as a
// missing or empty one: the start goes on and opens the window; no error
// box comes. A pipe without a writer must not hold the start either. The
// file without read permission is tried as the user nobody (root reads it).
TEST(CommandLine, AnAlFileThatCannotBeReadAddsNothingAndTheWindowOpens) {
  const fs::path root = VxProgramTempRoot() / "al-files";
  fs::create_directories(root);
  VxOpenForOthers(VxProgramTempRoot());
  VxOpenForOthers(root);
  const fs::path fifo = root / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const fs::path secret = root / "secret.txt";
  std::ofstream(secret) << "text only its owner may read\n";
  ASSERT_EQ(chmod(secret.c_str(), 0200), 0);
  const std::string xauthority = XAuthorityForOthers(root);
  const struct {
    std::string Value;
    bool AsNobody;
  } cases[] = {{"/dev/null", false}, {fifo.string(), false}, {secret.string(), true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("al=" + c.Value + (c.AsNobody ? " as nobody" : ""));
    const fs::path config = root / ("config" + std::to_string(++n));
    fs::create_directories(config);
    ASSERT_EQ(chmod(config.c_str(), 0777), 0);
    const pid_t pid = VxStartRealProgram({{"al=" + c.Value}, config, c.AsNobody, xauthority});
    ASSERT_GT(pid, 0);
    ExpectWindowWithoutErrorBox(pid);
  }
}

// The program folder holds a start file that cannot be read (a pipe; one
// without read permission, tried as the user nobody) and the user's folder
// holds the user's start file: the program starts, opens its window, takes
// the user's file and says nothing. A pipe held the start for ever (no
// window came); the file without permission was reported and hid the user's
// settings. (The program runs from a copy of itself in a folder of its own,
// the program folder of this test.)
TEST(StartFile, AProgramFolderStartFileThatCannotBeReadGivesWayToTheUsers) {
  const fs::path root = VxProgramTempRoot() / "start-file";
  fs::remove_all(root);
  const fs::path programDir = root / "program";
  fs::create_directories(programDir);
  const fs::path program = programDir / "vorlix";
  std::error_code ec;
  fs::create_hard_link(std::string(VX_BINARY_DIR) + "/app/vorlix", program, ec);
  if (ec) fs::copy_file(std::string(VX_BINARY_DIR) + "/app/vorlix", program, ec);
  ASSERT_FALSE(ec) << ec.message();
  VxOpenForOthers(VxProgramTempRoot());
  VxOpenForOthers(root);
  VxOpenForOthers(programDir);
  const std::string xauthority = XAuthorityForOthers(root);
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a pipe" : "no read permission");
    const fs::path start = programDir / "start.vxs";
    fs::remove(start);
    if (pipe) {
      ASSERT_EQ(mkfifo(start.c_str(), 0666), 0);
    } else {
      std::ofstream(start) << "[creator]\nlength=2-2\nnumber=2\n";
      ASSERT_EQ(chmod(start.c_str(), 0), 0);
    }
    const fs::path config = root / (pipe ? "config-pipe" : "config-locked");
    fs::create_directories(config / "Quendral" / "Vorlix");
    std::ofstream(config / "Quendral" / "Vorlix" / "start.vxs") << "[creator]\nlength=4-5\nnumber=7\n";
    for (const fs::path& d : {config, config / "Quendral", config / "Quendral" / "Vorlix"})
      ASSERT_EQ(chmod(d.c_str(), 0777), 0);
    const pid_t pid = VxStartRealProgram({{}, config, !pipe, xauthority}, program.string());
    ASSERT_GT(pid, 0);
    ExpectWindowWithoutErrorBox(pid);
  }
  fs::remove_all(root, ec);
}

class Inputs : public ::testing::Test {
 protected:
  void TearDown() override { VxEndProgram(); }
  // The program started, its Creator tab clicked, and AList (when given)
  // typed over the syllable list.
  static Tprog* StartOnCreator(const std::string& AList = "") {
    Tprog* p = VxStartProgram();
    if (!p) return nullptr;
    EXPECT_TRUE(VxClickTab(p->pc, 0));
    EXPECT_TRUE(VxWaitClickable(p->cb_laenge));
    if (!AList.empty()) {
      EXPECT_TRUE(VxTypeLinesOver(p->m_silben, AList));
      EXPECT_EQ(p->m_silben->Text(), AList);
    }
    return p;
  }
  // AText typed over the result box, as the words a run left there.
  static void TypeResult(const std::string& AText) {
    ASSERT_TRUE(VxTypeLinesOver(prog->m_creator_out, AText));
    ASSERT_EQ(prog->m_creator_out->Text(), AText);
  }
};

// The words of a run could not be held by the result box (1,000 words of
// 1,000 syllables, and the list has a syllable of 300 bytes: 300 MB at the
// most): the run is refused before it starts with the message that names the
// bound, and the result box keeps its text, also with "clear the result
// before creating" on. The length message names syllables.
TEST_F(Inputs, CreateRefusesARunWhoseWordsCouldNotBeHeld) {
  std::string longSyllable;
  for (int i = 0; i < 150; ++i) longSyllable += "ba";
  Tprog* p = StartOnCreator("1000 ba\n1000 an\n0001 " + longSyllable);
  ASSERT_NE(p, nullptr);
  const std::string old = "0500 OLD words\n";
  for (const bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "cleared before creating" : "added to");
    VxChangeSettings({{psiClearListBeforeCreation, clear}});
    ASSERT_EQ(p->Settings().GetSettingsItemValueBool(psiClearListBeforeCreation, !clear), clear);
    TypeResult(old);
    ASSERT_TRUE(VxReplaceTextIn(p->cb_laenge, "1000"));
    ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "1000"));
    VxMessageBoxAnswerer boxes;
    ASSERT_TRUE(VxClickOn(p->bt_create));
    VxWaitFor([&] { return !boxes.Requests.empty(); });
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtError);
    EXPECT_EQ(boxes.Requests[0].Text, ProgExtraTextWithNumber(ProgTextCreateResultLimit, 268435456));
    EXPECT_EQ(boxes.Requests[0].Text.rfind("This run could make more text than the result box can hold: at most "
                                           "268,435,456 bytes",
                                           0),
              0u);
    EXPECT_EQ(p->m_creator_out->Text(), old);
  }
  // A length beyond its limit (the 32-bit range), also where no word is
  // made (the number of words is 0): the message counts syllables. Within
  // it, the result box's size bounds the length, as above.
  VxChangeSettings({{psiClearListBeforeCreation, false}});
  ASSERT_TRUE(VxReplaceTextIn(p->cb_laenge, "2147483648"));
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "0"));
  VxMessageBoxAnswerer boxes;
  ASSERT_TRUE(VxClickOn(p->bt_create));
  VxWaitFor([&] { return !boxes.Requests.empty(); });
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Text,
            "The word length can be at most 2,147,483,647 syllables. Enter a number or a range such as \"3-7\".");
  EXPECT_EQ(p->m_creator_out->Text(), old);
}

// A blank typed after the length or the number makes a text that is
// no whole number: the box's own message comes (length 1015, number 1014),
// never the message of a number beyond its limit, and a "-5 " typed as the
// number is no silent run of no words. The result box keeps its text.
TEST_F(Inputs, ATrailingBlankInLengthOrNumberIsNoNumber) {
  Tprog* p = StartOnCreator("0010 ba\n0010 an\n");
  ASSERT_NE(p, nullptr);
  const std::string old = "old words\n";
  TypeResult(old);
  const std::string lengthText = SprRes(SprResProgBase + 40);
  const std::string numberText = SprRes(SprResProgBase + 39);
  ASSERT_EQ(lengthText,
            "Please enter a number or a range in the form \"1-3\" into the field \"Length of created words\".");
  ASSERT_EQ(numberText, "Please enter a number into the field \"Number of created words\".");
  const struct {
    const char *Length, *Number;
    const std::string& Text;
  } cases[] = {{"3 ", "6", lengthText}, {"-5 ", "6", lengthText}, {"3", "6 ", numberText}, {"3", "-5 ", numberText}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("length \"") + c.Length + "\", number \"" + c.Number + "\"");
    ASSERT_TRUE(VxReplaceTextIn(p->cb_laenge, c.Length));
    ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, c.Number));
    ASSERT_EQ(p->cb_laenge->GetValue().utf8_string(), c.Length);
    ASSERT_EQ(p->cb_anzahl->GetValue().utf8_string(), c.Number);
    VxMessageBoxAnswerer boxes;
    ASSERT_TRUE(VxClickOn(p->bt_create));
    ASSERT_TRUE(VxWaitFor([&] { return !boxes.Requests.empty(); }, 30000)) << "no message came";
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtError);
    EXPECT_EQ(boxes.Requests[0].Text, c.Text);
    EXPECT_EQ(p->m_creator_out->Text(), old);
  }
}

// An alphabet of 100,001 characters pasted (clipboard, Ctrl+V) into the
// dialog of the own random list is more than its edit holds: the edit keeps
// what it can, and OK brings the limit message instead of a list made from
// the cut text; the syllable list stays as it was. A shorter alphabet pasted
// the same way becomes the list.
TEST_F(Inputs, APastedAlphabetBeyondWhatTheEditHoldsIsNotCutInSilence) {
  Tprog* p = StartOnCreator();
  ASSERT_NE(p, nullptr);
  std::string alphabet;
  for (int i = 0; i < 100001; ++i) alphabet += static_cast<char>('A' + i % 26);
  for (const size_t length : {alphabet.size(), size_t{40}}) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(VxTypeLinesOver(p->m_silben, "0500 OLD"));
    ASSERT_TRUE(ClipboardSetText(alphabet.substr(0, length)));
    std::string inEdit;
    VxRunTimeDialogAnswer paste([&](wxDialog*, TComponent* AForm) {
      auto* edit = dynamic_cast<wxTextCtrl*>(AForm ? AForm->FindComponent("ed_input") : nullptr);
      ASSERT_NE(edit, nullptr);
      ASSERT_TRUE(VxFocus(edit));
      ASSERT_TRUE(VxPressKey('a', wxMOD_CONTROL, edit));
      ASSERT_TRUE(VxPressKey('v', wxMOD_CONTROL, edit));
      VxWaitFor([&] { return edit->GetValue() != "ABCDEF"; }, 30000);
      VxRunPendingEvents();
      inEdit = WxToStr(edit->GetValue());
    });
    VxMessageBoxAnswerer boxes;
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_benutzer"));
    VxWaitFor([&] { return paste.Clicked; });
    EXPECT_TRUE(paste.Clicked) << "the dialog stayed open";
    if (length > 65534) {
      // The edit held less than was pasted: its text is the start of the
      // alphabet, and the program says so.
      EXPECT_LT(inEdit.size(), length);
      EXPECT_EQ(inEdit, alphabet.substr(0, inEdit.size()));
      ASSERT_EQ(boxes.Requests.size(), 1u);
      EXPECT_EQ(boxes.Requests[0].Kind, mtError);
      EXPECT_EQ(boxes.Requests[0].Text,
                "A random syllable list can be made from at most 65,530 characters. Enter fewer characters.");
      EXPECT_EQ(p->m_silben->Text(), "0500 OLD");
    } else {
      EXPECT_EQ(inEdit, alphabet.substr(0, length));
      EXPECT_TRUE(boxes.Requests.empty());
      // One line for each character, in the order of the alphabet.
      const std::string list = p->m_silben->Text();
      EXPECT_EQ(list.substr(4, 3), " A\n");
      EXPECT_EQ(list.find("OLD"), std::string::npos);
    }
  }
}

// A word length the list cannot fill (a syllable for the first and one for
// the last position only): the message names the first 100 missing
// positions and how many more there are, and its box, laid out, lies on the
// screen with a few lines of text. It named every position before: 108,894
// bytes for a length of 20,000, and for 1,000,000 the toolkit never finished
// laying out the box (the hang guard ends such a run).
TEST_F(Inputs, TheMissingPositionsOfALongWordAreNamedInABoxOnTheScreen) {
  VxHangGuard guard(600);
  Tprog* p = StartOnCreator("10B BA\n10E AB");
  ASSERT_NE(p, nullptr);
  const wxRect screen = wxDisplay(0u).GetGeometry();
  std::string named;
  for (int i = 2; i <= 101; ++i) named += std::to_string(i) + " ";
  auto strip = [](const std::string& AText) {
    std::string r;
    for (const char c : AText)
      if (c != ' ' && c != '\n') r += c;
    return r;
  };
  for (const int length : {20000, 1000000}) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(VxReplaceTextIn(p->cb_laenge, std::to_string(length)));
    ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "1"));
    std::string shown;
    wxRect frame;
    VxModalDialogWatch watch([&](wxDialog* d) {
      shown = VxLabelTexts(d);
      int fx = 0, fy = 0, fw = 0, fh = 0;
      EXPECT_TRUE(VxXWindowRect(VxXFrameOf(VxXWindowOf(d->GetHandle())), fx, fy, fw, fh));
      frame = wxRect(fx, fy, fw, fh);
      VxBoxKey(WXK_RETURN);
    });
    ASSERT_TRUE(VxClickOn(p->bt_create));
    ASSERT_TRUE(VxWaitFor([&] { return watch.Seen(); }, 30000)) << "no message box";
    EXPECT_TRUE(watch.Closed());
    EXPECT_EQ(watch.Title(), SprRes(8));
    const std::string text = SprRes(SprResProgBase + 34) + named +
                             ProgExtraTextWithNumber(ProgTextMorePositions, length - 2 - 100) + "\n\n" +
                             SprRes(SprResProgBase + 122);
    EXPECT_EQ(strip(shown), strip(text));
    EXPECT_LT(std::count(shown.begin(), shown.end(), '\n'), 40) << shown;
    EXPECT_TRUE(screen.Contains(frame)) << "frame " << frame.x << "," << frame.y << " " << frame.width << "x"
                                        << frame.height;
    EXPECT_TRUE(p->m_creator_out->Text().empty());
  }
}

// One word of 100,000 syllables from the numbers 1 to 100,000 (the random
// list of numbers): a line of
// about 490,000 digits. The result box shows it in its line view, which lays
// out only the piece on the screen: the toolkit's own text view gets none of
// it (it laid the line out as a whole for more than five minutes, and again
// on every return to the tab and on Ctrl+End; the hang guard ends such a
// run). Ctrl+End and Ctrl+Home reach both ends, the other tab and back shows
// it again, and the copy command copies the whole word.
TEST_F(Inputs, ALongWordIsShownAndScrolledWithoutLayingOutItsWholeLine) {
  VxHangGuard guard(600);
  Tprog* p = StartOnCreator();
  ASSERT_NE(p, nullptr);
  // Syllable Lists → Random List Numbers, the range typed into its dialog.
  VxRunTimeDialogAnswer range([](wxDialog*, TComponent* AForm) {
    auto* edit = dynamic_cast<wxTextCtrl*>(AForm ? AForm->FindComponent("ed_input") : nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(VxReplaceTextIn(edit, "1-100000"));
  });
  ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_zahlen"));
  ASSERT_TRUE(VxWaitFor([&] { return range.Clicked; }, 30000)) << "the range dialog stayed open";
  ASSERT_TRUE(VxWaitFor([&] { return p->m_silben->Text().find(" 100000\n") != std::string::npos; }, 30000))
      << "no list of the numbers";
  ASSERT_TRUE(p->m_creator_out->Text().empty());
  ASSERT_TRUE(VxReplaceTextIn(p->cb_laenge, "100000"));
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "1"));
  VxMessageBoxAnswerer boxes;
  ASSERT_TRUE(VxClickOn(p->bt_create));
  ASSERT_TRUE(VxWaitFor([&] { return !p->m_creator_out->Text().empty(); }, 30000)) << "no word came";
  EXPECT_TRUE(boxes.Requests.empty()) << boxes.Requests[0].Text;
  const std::string text = p->m_creator_out->Text();
  ASSERT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find_first_not_of("0123456789"), text.size() - 1) << "one line of digits";
  EXPECT_GE(text.size(), 100001u);
  TAdvancedMemo* box = p->m_creator_out;
  EXPECT_TRUE(box->IsLargeText());
  EXPECT_TRUE(box->GetValue().empty()) << "the toolkit's text view holds the word";
  TLineView* view = box->LargeTextView();
  // The word is one row, laid out piece by piece.
  EXPECT_EQ(view->Lines().RowCount(), 2u);
  EXPECT_LE(view->LongestLayoutBytes(), TLineView::LongRowBytes);
  ASSERT_TRUE(VxWaitClickable(view));
  ASSERT_TRUE(VxFocus(view));
  ASSERT_TRUE(VxPressKey(WXK_HOME, wxMOD_CONTROL, view));
  EXPECT_TRUE(VxWaitFor([&] { return view->Caret() == 0 && view->TopRow() == 0; }, 30000));
  ASSERT_TRUE(VxPressKey(WXK_END, wxMOD_CONTROL, view));
  EXPECT_TRUE(VxWaitFor([&] { return view->Caret() == text.size(); }, 30000));
  // End on the word's row scrolls sideways to its end, which is then in view.
  ASSERT_TRUE(VxPressKey(WXK_UP, wxMOD_NONE, view));
  ASSERT_TRUE(VxPressKey(WXK_END, wxMOD_NONE, view));
  EXPECT_TRUE(VxWaitFor([&] { return view->Caret() == text.size() - 1 && view->HorizontalOffset() > 0; }, 30000));
  EXPECT_TRUE(view->TextArea().Contains(view->PointOf(view->Caret())));
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  ASSERT_TRUE(VxClickTab(p->pc, 0));
  EXPECT_TRUE(VxWaitClickable(view));
  EXPECT_EQ(box->Text(), text);
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_creator_out_clipboard"));
  EXPECT_TRUE(VxWaitFor([&] { return ClipboardGetText() == text; }, 30000)) << "the copy is not the whole word";
}
