// Every save of the main window that fails shows an error box and loses
// nothing: each save command writes onto an existing file while a file-size
// limit makes every write fail (as a full disk does); the old file must stay
// byte for byte, no scratch file may be left, and one error box must name
// the file. Without the limit the same saves succeed silently.
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "../platform/VxGuiTestMain.h"
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "QNDProgObj.h"
#include "QNKDialogs.h"
#include "QNKRegExprFuncs.h"
#include "QNKSettingsWindow.h"
#include "../platform/VxUnprivileged.h"
#include "SprResGlobal.h"
#include "gui_program_fixture.h"
#include "VxDialogs.h"
#include "VxLayout.h"
#include "VxServices.h"
#include "u_prog.h"
#include "u_prog_texts.h"

namespace fs = std::filesystem;

namespace {

fs::path TempRoot() { return VxProgramTempRoot(); }

std::set<std::string> Listing(const fs::path& AFolder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(AFolder)) names.insert(e.path().string());
  return names;
}

// Files of this process may not grow beyond ABytes while it lives; writes
// beyond fail with EFBIG instead of raising SIGXFSZ.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t ABytes) {
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FSaved);
    struct rlimit lim = FSaved;
    lim.rlim_cur = ABytes;
    Active = setrlimit(RLIMIT_FSIZE, &lim) == 0;
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FSaved);
    std::signal(SIGXFSZ, FOldHandler);
  }
  bool Active = false;

 private:
  struct rlimit FSaved {};
  void (*FOldHandler)(int) = nullptr;
};

}  // namespace

TEST(SaveErrors, EverySaveCommandShowsItsFailureAndKeepsTheOldFile) {
  ASSERT_NE(VxStartProgram(), nullptr);
  const fs::path dir = TempRoot() / "saves";
  fs::create_directories(dir);

  prog->m_silben->SetText("0570 ka\n0300 ru\n0200 bo");
  prog->m_creator_out->SetText("Karubo\tTiranu\n  Ülo & {x} 😀\n");
  ASSERT_TRUE(VxClickTab(prog->pc, 1));
  prog->m_counter_in->SetText("Karubo Tiranu Lasobe Karubo Ülo");
  ASSERT_TRUE(VxClickOn(prog->bt_count));
  ASSERT_TRUE(VxWaitFor([] { return !prog->m_counter_out->Text().empty(); })) << "Count wrote no table";

  struct Case {
    const char* item;
    const char* file;
  } cases[] = {
      {"pm_silben_save", "list.txt"},          {"pm_creator_out_save_txt", "words.txt"},
      {"pm_creator_out_save_docx", "w.docx"},  {"pm_creator_out_save_odt", "w.odt"},
      {"pm_creator_out_save_rtf", "w.rtf"},    {"pm_counter_out_save_txt", "count.txt"},
      {"pm_counter_out_save_csv", "c.csv"},    {"pm_counter_out_save_xlsx", "c.xlsx"},
      {"pm_counter_out_save_ods", "c.ods"},    {"pm_counter_out_save_dif", "c.dif"},
      {"pm_counter_out_save_html", "c.html"},
  };
  const std::string old = "last week's file\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const fs::path file = dir / c.file;
    std::ofstream(file, std::ios::binary) << old;
    TMenuItem* item = prog->MenuItem(c.item);
    ASSERT_NE(item, nullptr);
    const std::set<std::string> before = Listing(dir);
    {
      VxMessageBoxAnswerer boxes;
      TSaveAnswer answer(file);
      {
        TFileSizeLimit limit(8);
        ASSERT_TRUE(limit.Active);
        ASSERT_TRUE(VxChooseProgramMenuItem(c.item));
      }
      ASSERT_EQ(boxes.Requests.size(), 1u);
      EXPECT_EQ(boxes.Requests[0].Kind, mtError);
      EXPECT_EQ(boxes.Requests[0].Caption, "Error");
      EXPECT_NE(boxes.Requests[0].Text.find(file.string()), std::string::npos) << boxes.Requests[0].Text;
    }
    EXPECT_EQ(VxReadFileBytes(file), old);
    EXPECT_EQ(Listing(dir), before);
    // Without the limit the same command writes the file and says nothing.
    {
      VxMessageBoxAnswerer boxes;
      TSaveAnswer answer(file);
      ASSERT_TRUE(VxChooseProgramMenuItem(c.item));
      EXPECT_TRUE(boxes.Requests.empty());
    }
    EXPECT_NE(VxReadFileBytes(file), old);
    EXPECT_EQ(Listing(dir), before);
  }

  VxEndProgram();
}

// ---- Saves onto a read-only file and into a folder that takes no new file ---------------

namespace {

// The program acts as the user nobody while this lives: permissions do not
// bind root, who runs the test. Only the effective ids change, so that root
// comes back at the end; the display's connections are open already.
// The input helper opens a connection to the display for each key and
// click, with the display's key, which is made readable for nobody here.
class TActAsNobody {
 public:
  TActAsNobody() {
    if (const char* x = std::getenv("XAUTHORITY"); x && *x) {
      FKey = x;
      const fs::path copy = TempRoot() / "Xauthority-for-nobody";
      std::error_code ec;
      fs::copy_file(x, copy, fs::copy_options::overwrite_existing, ec);
      ::chmod(copy.c_str(), 0644);
      ::setenv("XAUTHORITY", copy.c_str(), 1);
    }
    Active = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
  }
  ~TActAsNobody() {
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
    if (!FKey.empty()) ::setenv("XAUTHORITY", FKey.c_str(), 1);
  }
  bool Active = false;

 private:
  std::string FKey;
};

void OwnedByNobody(const fs::path& APath, mode_t AMode) {
  EXPECT_EQ(::chown(APath.c_str(), 65534, 65534), 0) << APath;
  EXPECT_EQ(::chmod(APath.c_str(), AMode), 0) << APath;
}

}  // namespace

// A user's read-only file (mode 444, as a user makes a file he wants to
// keep) is refused by the save command with the system's reason and stays
// as it was; so is the start file by the settings window's "Save" (which
// used to replace it and say "saved successfully"). A writable file in a
// folder that takes no new file (mode 555) is written in place, silently
// (that save used to fail with "Permission denied").
TEST(SaveErrors, AReadOnlyFileIsRefusedAndAFileInAClosedFolderIsWrittenInPlace) {
  ASSERT_NE(VxStartProgram(), nullptr);
  const fs::path dir = TempRoot() / "permissions";
  fs::create_directories(dir / "closed");
  VxOpenForOthers(TempRoot());
  const fs::path readonly = dir / "words.txt", inClosed = dir / "closed" / "words.txt";
  std::ofstream(readonly, std::ios::binary) << "old\n";
  std::ofstream(inClosed, std::ios::binary) << "old\n";
  OwnedByNobody(readonly, 0444);
  OwnedByNobody(inClosed, 0666);
  OwnedByNobody(dir / "closed", 0555);
  OwnedByNobody(dir, 0755);

  prog->pc->SetActivePageIndex(0);
  prog->m_creator_out->SetText("Karubo\nTiranu\n");
  ASSERT_TRUE(VxWaitClickable(prog->m_creator_out));
  ASSERT_TRUE(VxFocus(prog->m_creator_out));
  const std::set<std::string> before = Listing(dir);
  {
    VxMessageBoxAnswerer boxes;
    TSaveAnswer answer(readonly);
    {
      TActAsNobody nobody;
      ASSERT_TRUE(nobody.Active);
      EXPECT_TRUE(VxPressKey('s', wxMOD_CONTROL, prog->m_creator_out));
    }
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtError);
    EXPECT_NE(boxes.Requests[0].Text.find(readonly.string()), std::string::npos) << boxes.Requests[0].Text;
    EXPECT_NE(boxes.Requests[0].Text.find(strerror(EACCES)), std::string::npos) << boxes.Requests[0].Text;
  }
  EXPECT_EQ(VxReadFileBytes(readonly), "old\n");
  EXPECT_EQ(Listing(dir), before);

  struct stat was {}, is {};
  ASSERT_EQ(::stat(inClosed.c_str(), &was), 0);
  {
    VxMessageBoxAnswerer boxes;
    TSaveAnswer answer(inClosed);
    {
      TActAsNobody nobody;
      ASSERT_TRUE(nobody.Active);
      EXPECT_TRUE(VxPressKey('s', wxMOD_CONTROL, prog->m_creator_out));
    }
    EXPECT_TRUE(boxes.Requests.empty()) << boxes.Requests[0].Text;
  }
  EXPECT_EQ(VxReadFileBytes(inClosed), "Karubo\nTiranu\n");
  ASSERT_EQ(::stat(inClosed.c_str(), &is), 0);
  EXPECT_EQ(is.st_ino, was.st_ino);
  EXPECT_EQ(Listing(dir), before);

  // The start file, made read-only by its user, and "Save" on the settings
  // window's save page clicked.
  const fs::path start = VxProgramStartFile();
  fs::create_directories(start.parent_path());
  std::ofstream(start, std::ios::binary) << "[creator]\nlength=2-2\n";
  for (fs::path p = start.parent_path(); p != VxProgramConfigHome().parent_path(); p = p.parent_path())
    OwnedByNobody(p, 0755);
  OwnedByNobody(start, 0444);
  TSettingsObj& S = prog->KQ->Settings();
  S.ShowSettingsDialog(SOTabSave);
  TSOWindow* w = nullptr;
  ASSERT_TRUE(VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr && VxXShown(w); }));
  ASSERT_TRUE(VxWaitWindowSettled(w));
  auto* save = dynamic_cast<wxWindow*>(w->FindComponent("bt_save_save_start"));
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(VxWaitClickable(save));
  {
    VxMessageBoxAnswerer boxes;
    {
      TActAsNobody nobody;
      ASSERT_TRUE(nobody.Active);
      EXPECT_TRUE(VxClickOn(save));
      VxWaitFor([&] { return !boxes.Requests.empty(); });
    }
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtError) << boxes.Requests[0].Text;
    EXPECT_NE(boxes.Requests[0].Text.find(strerror(EACCES)), std::string::npos) << boxes.Requests[0].Text;
  }
  EXPECT_EQ(VxReadFileBytes(start), "[creator]\nlength=2-2\n");
  w->Close();
  VxWaitFor([&] { return SettingsWindowOf(S) == nullptr; }, 30000);
  fs::remove(start);
  VxEndProgram();
}

// ---- Messages that name a limit or the real problem -----------------------------------

namespace {

// The main window, as the user starts it, in English.
class TMainWindowRun {
 public:
  TMainWindowRun() {
    UProgRegister();
    SetScreenPPIOverride(96);
    std::string err;
    Created = CreateAndShowMainWindow(err);
    // The splash closed as a click on it closes it, so that it covers
    // nothing the test clicks.
    if (TSplashScreen* splash = CurrentSplashScreen()) splash->ImageClick();
    EXPECT_TRUE(VxWaitFor([] { return CurrentSplashScreen() == nullptr; })) << "the splash stayed";
    EXPECT_TRUE(VxWaitFor([] { return prog && VxXShown(prog); })) << "the main window was not shown";
  }
  ~TMainWindowRun() {
    if (prog) {
      prog->KQ->SettingsLanguageChange(0);
      prog->Destroy();
      VxWaitFor([] { return prog == nullptr; }, 30000);
    }
    VxRunPendingEvents();
    SetScreenPPIOverride(0);
  }
  bool Created = false;
};

// Types ALength and ANumber into the Creator's fields with real keys and
// clicks "Create"; the message box texts shown.
std::vector<std::string> CreateWith(const std::string& ALength, const std::string& ANumber,
                                    const std::string& AList) {
  prog->pc->SetActivePageIndex(0);
  prog->m_silben->SetText(AList);
  EXPECT_TRUE(VxWaitClickable(prog->cb_laenge));
  EXPECT_TRUE(VxReplaceTextIn(prog->cb_laenge, ALength));
  EXPECT_TRUE(VxReplaceTextIn(prog->cb_anzahl, ANumber));
  EXPECT_EQ(prog->cb_laenge->Text(), ALength);
  EXPECT_EQ(prog->cb_anzahl->Text(), ANumber);
  VxMessageBoxAnswerer boxes;
  EXPECT_TRUE(VxClickOn(prog->bt_create));
  VxWaitFor([&] { return !boxes.Requests.empty(); });
  std::vector<std::string> texts;
  for (const auto& r : boxes.Requests) {
    EXPECT_EQ(r.Kind, mtError);
    texts.push_back(r.Text);
  }
  return texts;
}

std::string FirstParagraph(const std::string& AText) { return AText.substr(0, AText.find("\n\n")); }

}  // namespace

TEST(HonestMessages, LimitsAndImpossibleInputsAreNamedInTheInterfaceLanguage) {
  TMainWindowRun run;
  ASSERT_TRUE(run.Created);
  ASSERT_NE(prog, nullptr);
  const std::string list = "0010 ka\n0010 ru\n0010 bo";
  struct Case {
    const char *Length, *Number, *List;
    const char* English;  // the first paragraph of the message
  } cases[] = {
      // The word length is bounded by its 32-bit range, also where no word
      // is made.
      {"2147483648", "0", nullptr,
       "The word length can be at most 2,147,483,647 syllables. Enter a number or a range such as \"3-7\"."},
      {"2-99999999999", "-5", nullptr,
       "The word length can be at most 2,147,483,647 syllables. Enter a number or a range such as \"3-7\"."},
      {"3", "10000001", nullptr, "At most 10,000,000 words can be created at once."},
      {"3", "5", "2000000000 ka\n2000000000 ru",
       "The frequencies of the syllable list add up to more than 2,147,483,647. Make them smaller."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Length) + " / " + c.Number);
    const std::vector<std::string> texts = CreateWith(c.Length, c.Number, c.List ? c.List : list);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(FirstParagraph(texts[0]), c.English);
    EXPECT_EQ(prog->m_creator_out->Text(), "");
  }
  // The same in French and Arabic: the language's own text, its numbers
  // grouped as that language writes them.
  prog->KQ->SettingsLanguageChange(6);
  VxRunPendingEvents();
  std::vector<std::string> texts = CreateWith("3", "10000001", list.c_str());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Au plus 10\u00A0000\u00A0000 mots peuvent être créés à la fois.");
  EXPECT_EQ(texts[0], ProgExtraTextWithNumber(ProgTextWordCountLimit, 10000000));
  prog->KQ->SettingsLanguageChange(13);
  VxRunPendingEvents();
  texts = CreateWith("3", "10000001", list.c_str());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("يمكن إنشاء ", 0), 0u);
  EXPECT_EQ(texts[0], ProgExtraTextWithNumber(ProgTextWordCountLimit, 10000000));
  prog->KQ->SettingsLanguageChange(0);
  VxRunPendingEvents();

  // A number range of more lines than Create can draw from (each line's
  // frequency up to 999, their sum at most 2,147,483,647): the range dialog
  // is answered, the list stays as it was and the message names the limit.
  // "1-10000000" was taken, and Create then refused that list every time.
  prog->m_silben->SetText(list);
  {
    // The range is typed over the field's text and confirmed by a click on OK.
    bool typed = false;
    VxRunTimeDialogAnswer answer([&](wxDialog* d, TComponent*) {
      wxTextCtrl* field = nullptr;
      for (wxWindow* w : d->GetChildren())
        if (auto* e = dynamic_cast<wxTextCtrl*>(w); e && !field) field = e;
      typed = field && VxReplaceTextIn(field, "1-10000000") && field->GetValue().utf8_string() == "1-10000000";
    });
    VxMessageBoxAnswerer boxes;
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_zahlen"));
    VxWaitFor([&] { return answer.Clicked && !boxes.Requests.empty(); });
    EXPECT_TRUE(typed);
    EXPECT_TRUE(answer.Clicked);
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtError);
    EXPECT_EQ(boxes.Requests[0].Text, "A number range can hold at most 2,149,633 numbers.");
  }
  EXPECT_EQ(prog->m_silben->Text(), list);

  // A regular expression that runs out of its steps on this text.
  TSettingsObj& s = prog->KQ->Settings();
  s.ItemControlChange(psiCountRegex, TSOControlValue{"", true, 0});
  s.ItemControlChange(psiCountRegexBrackets, TSOControlValue{"", false, 0});
  s.ItemControlChange(psiCountRegexExpr, TSOControlValue{"(a|aa)*c|!", false, 0});
  SetRegExCallStepBudget(20000);
  prog->pc->SetActivePageIndex(1);
  ASSERT_TRUE(VxWaitClickable(prog->m_counter_in));
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string(16, 'a') + "!";
  ASSERT_TRUE(VxReplaceTextIn(prog->m_counter_in, text));
  EXPECT_EQ(prog->m_counter_in->Text(), text);
  {
    VxMessageBoxAnswerer boxes;
    EXPECT_TRUE(VxClickOn(prog->bt_count));
    VxWaitFor([&] { return !boxes.Requests.empty(); });
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Text,
              "The regular expression is too complex for this text: its search ran out of steps before it could "
              "finish. Simplify the expression or count a shorter text.");
  }
  SetRegExCallStepBudget(0);
  s.ItemControlChange(psiCountRegex, TSOControlValue{"", false, 0});
}

// Failed saves and loads name the system's reason: a file-size limit (as a
// full disk), a really full file system (a small tmpfs mounted in a mount
// namespace of this test process), and loading a folder.
TEST(HonestMessages, FailedSavesAndLoadsNameTheSystemsReason) {
  TMainWindowRun run;
  ASSERT_TRUE(run.Created);
  ASSERT_NE(prog, nullptr);
  const fs::path dir = TempRoot() / "reasons";
  fs::create_directories(dir);
  // Some 60 KB in short lines (one long line keeps the text view busy
  // shaping it at every redraw).
  std::string words;
  for (int i = 0; i < 4000; ++i) words += "Karubo Tiranu\n";
  prog->m_creator_out->SetText(words);
  // The user's way: Ctrl+S in the Creator's result saves it (the file
  // dialog is answered by the test).
  prog->pc->SetActivePageIndex(0);
  ASSERT_TRUE(VxWaitClickable(prog->m_creator_out));
  ASSERT_TRUE(VxFocus(prog->m_creator_out));
  const auto save = [] { return VxPressKey('s', wxMOD_CONTROL, prog->m_creator_out); };

  // A file-size limit: "File too large".
  const fs::path file = dir / "words.txt";
  std::ofstream(file, std::ios::binary) << "old\n";
  {
    VxMessageBoxAnswerer boxes;
    TSaveAnswer answer(file);
    {
      TFileSizeLimit limit(4096);
      ASSERT_TRUE(limit.Active);
      EXPECT_TRUE(save());
    }
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_NE(boxes.Requests[0].Text.find(file.string()), std::string::npos);
    EXPECT_NE(boxes.Requests[0].Text.find(strerror(EFBIG)), std::string::npos) << boxes.Requests[0].Text;
    // Not a matter of write access: the hint about it is not given.
    EXPECT_EQ(boxes.Requests[0].Text.find(SprRes(177)), std::string::npos) << boxes.Requests[0].Text;
  }
  EXPECT_EQ(VxReadFileBytes(file), "old\n");

  // A full file system: "No space left on device".
  const fs::path small = dir / "small";
  fs::create_directories(small);
  ASSERT_EQ(unshare(CLONE_NEWNS), 0) << "a private mount namespace needs root: " << strerror(errno);
  ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << strerror(errno);
  ASSERT_EQ(mount("vxsmall", small.c_str(), "tmpfs", 0, "size=32k"), 0) << strerror(errno);
  std::ofstream(small / "words.txt", std::ios::binary) << "old\n";
  {
    std::ofstream fill(small / "fill", std::ios::binary);
    for (int i = 0; i < 32 && fill; ++i) fill << std::string(4096, 'f') << std::flush;
  }
  {
    VxMessageBoxAnswerer boxes;
    TSaveAnswer answer(small / "words.txt");
    EXPECT_TRUE(save());
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_NE(boxes.Requests[0].Text.find(strerror(ENOSPC)), std::string::npos) << boxes.Requests[0].Text;
  }
  EXPECT_EQ(VxReadFileBytes(small / "words.txt"), "old\n");
  umount2(small.c_str(), MNT_DETACH);

  // Loading a folder: "Is a directory".
  prog->pc->SetActivePageIndex(1);
  ASSERT_TRUE(VxWaitClickable(prog->m_counter_in));
  prog->m_counter_in->SetText("kept");
  ASSERT_TRUE(VxFocus(prog->m_counter_in));
  {
    VxMessageBoxAnswerer boxes;
    TSaveAnswer answer(dir);  // answers the open dialog the same way
    // Ctrl+O in the Counter loads its input.
    EXPECT_TRUE(VxPressKey('o', wxMOD_CONTROL, prog->m_counter_in));
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Text,
              SprRes(159) + "\n\n" + dir.string() + "\n\n" + std::string(strerror(EISDIR)) + ".");
  }
  EXPECT_EQ(prog->m_counter_in->Text(), "kept");
}

// A regular expression that runs out of its steps in the counter's pre-filter,
// switched on as a user does it: the Counter's settings button, the page of
// the counted characters, a click on the box and the expression typed; then
// the text typed and Count clicked. The message says the expression is too
// complex for this text, and the result box keeps the table it showed.
TEST(HonestMessages, TooComplexPreFilterLeavesTheResultBoxAsItWas) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  // A first count fills the result box.
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  ASSERT_TRUE(VxReplaceTextIn(p->m_counter_in, "abc abc"));
  ASSERT_TRUE(VxClickOn(p->bt_count));
  VxWaitFor([&] { return p->m_counter_out->Text().find("A") != std::string::npos; });
  const std::string before = p->m_counter_out->Text();
  ASSERT_NE(before.find("A"), std::string::npos) << before;

  ASSERT_TRUE(VxClickOn(p->bt_settings_counter));
  TSettingsObj& s = p->KQ->Settings();
  TSOWindow* w = nullptr;
  ASSERT_TRUE(VxWaitFor([&] { return (w = SettingsWindowOf(s)) != nullptr && VxXShown(w); }))
      << "the settings window did not open";
  auto* box = dynamic_cast<TCheckBox*>(w->FindComponent("cb" + std::to_string(psiCountRegex)));
  auto* expr = dynamic_cast<TEdit*>(w->FindComponent("ed" + std::to_string(psiCountRegexExpr)));
  auto* tabs = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("pc", w));
  ASSERT_TRUE(box && expr && tabs);
  // The tab of the page that holds the box.
  int page = -1;
  for (size_t i = 0; i < tabs->GetPageCount(); ++i)
    for (wxWindow* c = box; c; c = c->GetParent())
      if (c == tabs->GetPage(i)) page = static_cast<int>(i);
  ASSERT_GE(page, 0);
  w->Raise();
  ASSERT_TRUE(VxClickTab(tabs, page));
  ASSERT_TRUE(VxWaitClickable(box));
  ASSERT_FALSE(box->Checked());
  ASSERT_TRUE(VxFocus(box) && VxClickOn(box));
  EXPECT_TRUE(box->Checked());
  ASSERT_TRUE(VxReplaceTextIn(expr, "(a|aa)*c|!"));
  VxWaitFor([&] { return p->KQ->GetSettingsItemValueStr(psiCountRegexExpr, "") == "(a|aa)*c|!"; });
  EXPECT_TRUE(p->KQ->GetSettingsItemValueBool(psiCountRegex, false));
  EXPECT_EQ(p->KQ->GetSettingsItemValueStr(psiCountRegexExpr, ""), "(a|aa)*c|!");
  if (const char* dir = std::getenv("VX_SCREENSHOT_DIR")) {
    VxRunPendingEvents(300);
    EXPECT_EQ(std::system((std::string("import -window root ") + dir + "/settings_regex_ticked.png").c_str()), 0);
  }
  w->Close();
  VxWaitFor([&] { return SettingsWindowOf(s) == nullptr; }, 30000);

  // A small step budget stands in for a long text: forty runs of "a" then
  // cost more steps than the search may take.
  SetRegExCallStepBudget(20000);
  p->Raise();
  ASSERT_TRUE(VxWaitClickable(p->m_counter_in));
  ASSERT_TRUE(VxReplaceTextIn(p->m_counter_in, std::string(40, 'a')));
  {
    VxMessageBoxAnswerer boxes;
    EXPECT_TRUE(VxClickOn(p->bt_count));
    VxWaitFor([&] { return !boxes.Requests.empty(); });
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtError);
    EXPECT_EQ(boxes.Requests[0].Text, ProgExtraText(ProgTextRegexTooComplex));
  }
  SetRegExCallStepBudget(0);
  EXPECT_EQ(p->m_counter_out->Text(), before);
  if (const char* dir = std::getenv("VX_SCREENSHOT_DIR")) {
    VxRunPendingEvents(300);
    EXPECT_EQ(std::system((std::string("import -window root ") + dir + "/counter_after_too_complex.png").c_str()), 0);
  }
  s.ItemControlChange(psiCountRegex, TSOControlValue{"", false, 0});
  s.ItemControlChange(psiCountRegexExpr, TSOControlValue{"", false, 0});
  VxEndProgram();
}
