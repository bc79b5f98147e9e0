// The real GTK file dialogs under Xvfb, driven with real key presses: open
// dialogs return the typed path unchanged, save dialogs give a name without
// extension the chosen filter's extension, many dialogs in a row raise no
// toolkit assertion, and a toolkit assertion in the program is a line on
// standard error, not a box.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/debug.h>

#include "VxDialogDriver.h"
#include "VxDialogs.h"
#include "VxGuiTestMain.h"

namespace fs = std::filesystem;

namespace {

fs::path TestDir() {
  static const fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "vx-filedialogs-XXXXXX").string();
    const char* made = mkdtemp(tmpl.data());
    return made ? fs::path(made) : fs::temp_directory_path();
  }();
  return dir;
}

class TDirCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(TestDir(), ec);
  }
};
::testing::Environment* const gDirCleanup = ::testing::AddGlobalTestEnvironment(new TDirCleanup);

void Write(const fs::path& AFile, const std::string& AText) { std::ofstream(AFile, std::ios::binary) << AText; }

const char* const kOpenFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
const char* const kSaveFilter = "Text File (*.txt)|*.txt|CSV Table (*.csv)|*.csv|HTML Web Page (*.html)|*.html";

}  // namespace

TEST(RealFileDialogs, OpenReturnsTheTypedPathOfAFileWithoutExtension) {
  const fs::path file = TestDir() / "GPL-3";
  Write(file, "licence text\n");
  TOpenDialog od;
  od.Title = "Vx Open Test";
  od.Filter = kOpenFilter;
  od.DefaultExt = ".txt";
  od.FileMustExist = true;
  VxDialogDriver drive(od.Title, VxDialogDriver::TypeLocation(file.string()));
  EXPECT_TRUE(od.Execute());
  EXPECT_TRUE(drive.Join());
  EXPECT_EQ(od.FileName, file.string());
}

TEST(RealFileDialogs, AllFilesShowsFilesWithoutExtension) {
  // A folder that holds only a file without extension: with "All Files
  // (*.*)" chosen it is in the list, so that the keys that pick the first
  // row of the list (the list has the focus when the dialog opens) choose
  // it. A filter that hid it would leave the list empty and the dialog open.
  const fs::path dir = TestDir() / "only_readme";
  fs::create_directories(dir);
  const fs::path file = dir / "README";
  Write(file, "read me\n");
  TOpenDialog od;
  od.Title = "Vx All Files Test";
  od.Filter = kOpenFilter;
  od.FilterIndex = 2;
  od.InitialDir = dir.string();
  od.FileMustExist = true;
  VxDialogDriver drive(od.Title, {"key:Home", "key:Down", "key:Return"});
  EXPECT_TRUE(od.Execute());
  EXPECT_TRUE(drive.Join());
  EXPECT_EQ(od.FileName, file.string());
  EXPECT_EQ(od.FilterIndex, 2);
}

TEST(RealFileDialogs, SaveNamesWithoutExtensionTakeTheChosenFilters) {
  struct Case {
    int filterIndex;
    const char* typed;
    const char* result;
  } cases[] = {{2, "table", "table.csv"}, {3, "page", "page.html"}, {1, "words", "words.txt"},
               {2, "kept.html", "kept.html"}};
  for (const Case& c : cases) {
    TSaveDialog sd;
    sd.Title = "Vx Save Test";
    sd.Filter = kSaveFilter;
    sd.FilterIndex = c.filterIndex;
    sd.DefaultExt = ".txt";
    sd.InitialDir = TestDir().string();
    sd.FileName = "Text";
    VxDialogDriver drive(sd.Title, VxDialogDriver::TypeSaveName((TestDir() / c.typed).string()));
    EXPECT_TRUE(sd.Execute()) << c.typed;
    EXPECT_TRUE(drive.Join()) << c.typed;
    EXPECT_EQ(sd.FileName, (TestDir() / c.result).string());
    EXPECT_EQ(sd.FilterIndex, c.filterIndex);
  }
  // A cancelled dialog chooses nothing.
  TSaveDialog sd;
  sd.Title = "Vx Save Test";
  sd.Filter = kSaveFilter;
  VxDialogDriver drive(sd.Title, VxDialogDriver::Cancel());
  EXPECT_FALSE(sd.Execute());
  drive.Join();
}

TEST(RealFileDialogs, TwentyOpenAndSaveCyclesRaiseNoToolkitAssertion) {
  const int before = VxToolkitAssertions;
  TOpenDialog od;
  od.Title = "Vx Cycle Open";
  od.Filter = kOpenFilter;
  od.DefaultExt = ".txt";
  od.FileMustExist = true;
  TSaveDialog sd;
  sd.Title = "Vx Cycle Save";
  sd.Filter = kSaveFilter;
  sd.DefaultExt = ".txt";
  sd.FileName = "Text";
  for (int i = 0; i < 10; ++i) {
    const fs::path in = TestDir() / ("cycle" + std::to_string(i));
    Write(in, "x");
    {
      VxDialogDriver drive(od.Title, VxDialogDriver::TypeLocation(in.string()));
      EXPECT_TRUE(od.Execute());
      EXPECT_TRUE(drive.Join());
      EXPECT_EQ(od.FileName, in.string());
    }
    {
      sd.FilterIndex = 1 + i % 3;
      const char* ext[] = {".txt", ".csv", ".html"};
      const fs::path out = TestDir() / ("saved" + std::to_string(i));
      VxDialogDriver drive(sd.Title, VxDialogDriver::TypeSaveName(out.string()));
      EXPECT_TRUE(sd.Execute());
      EXPECT_TRUE(drive.Join());
      EXPECT_EQ(sd.FileName, out.string() + ext[i % 3]);
    }
  }
  EXPECT_EQ(VxToolkitAssertions, before);
}

// A file chooser that nothing answers (its keys went astray) is one of the
// open modal dialogs, although the toolkit does not count it among its
// top-level windows: it fails the running test with its title and is ended,
// instead of holding the program in its modal loop until the test command's
// time limit.
TEST(RealFileDialogs, AChooserThatNothingAnswersFailsTheTestAndIsEnded) {
  const int limit = VxModalDialogLimitMs;
  VxModalDialogLimitMs = 1500;
  TOpenDialog od;
  od.Title = "Vx Nobody Answers";
  od.Filter = kOpenFilter;
  bool chosen = true;
  EXPECT_NONFATAL_FAILURE(chosen = od.Execute(), "'Vx Nobody Answers' stayed open");
  VxModalDialogLimitMs = limit;
  EXPECT_FALSE(chosen);
  EXPECT_TRUE(VxOpenModalDialogs().empty());
}

// The driver's keys reach no window of the program: the keyboard focus is
// taken from the chooser to another program's window once the driver gave it
// ("steal"), or it never arrives and the keys go nowhere ("hold"). The
// driver's xdotool is replaced, through PATH, by a script that passes each
// command on to the real one and brings that about. The guard's limit is
// short, as a busy machine makes each turn of the driver's waits long: the
// driver gives the focus back and closes the chooser with its keys, or ends
// the chooser itself, before the guard does.
TEST(RealFileDialogs, TheDriverAnswersOrEndsAChooserWhoseKeysGoAstrayBeforeTheGuardDoes) {
  struct TCase {
    const char* Mode;
    bool Chosen;
  };
  const TCase cases[] = {{"steal", true}, {"hold", false}};
  const fs::path file = TestDir() / "astray.txt";
  Write(file, "text\n");
  const fs::path shims = TestDir() / "xdotool-shim";
  fs::create_directories(shims);
  Write(shims / "xdotool",
        "#!/bin/sh\n"
        "case \"$VX_SHIM_MODE:$1\" in\n"
        "  hold:windowfocus) exec sleep 60 ;;\n"
        "  hold:key|hold:type) exit 0 ;;\n"
        "esac\n"
        "/usr/bin/xdotool \"$@\"; rc=$?\n"
        "if [ \"$VX_SHIM_MODE:$1\" = steal:windowfocus ] && mkdir \"$VX_SHIM_MARK\" 2>/dev/null; then\n"
        "  /usr/bin/xdotool windowfocus --sync \"$VX_SHIM_TO\"\n"
        "fi\n"
        "exit $rc\n");
  fs::permissions(shims / "xdotool", fs::perms::owner_all);
  // The other program's window.
  std::string other, pid;
  if (FILE* p = popen("xmessage -geometry +1200+900 -title 'Vx Other Program' other >/dev/null 2>&1 & echo $!", "r")) {
    char buf[32] = {};
    if (fgets(buf, sizeof buf, p)) pid = std::to_string(std::atol(buf));
    pclose(p);
  }
  if (FILE* p = popen("timeout 30 xdotool search --sync --onlyvisible --name '^Vx Other Program$' | head -n 1", "r")) {
    char buf[32] = {};
    if (fgets(buf, sizeof buf, p)) other = std::to_string(std::atol(buf));
    pclose(p);
  }
  if (other.empty() || other == "0") {
    EXPECT_EQ(std::system(("kill " + pid + " 2>/dev/null").c_str()), 0);
    FAIL() << "xmessage did not show its window";
  }
  const std::string path = std::getenv("PATH");
  const int limit = VxModalDialogLimitMs;
  VxModalDialogLimitMs = 24000;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    std::error_code ec;
    fs::remove(TestDir() / "stolen", ec);
    setenv("VX_SHIM_MODE", c.Mode, 1);
    setenv("VX_SHIM_MARK", (TestDir() / "stolen").c_str(), 1);
    setenv("VX_SHIM_TO", other.c_str(), 1);
    setenv("PATH", (shims.string() + ":" + path).c_str(), 1);
    TOpenDialog od;
    od.Title = "Vx Keys Astray";
    od.Filter = kOpenFilter;
    VxDialogDriver drive(od.Title, VxDialogDriver::TypeLocation(file.string()));
    EXPECT_EQ(od.Execute(), c.Chosen);
    EXPECT_EQ(drive.Join(), c.Chosen);
    setenv("PATH", path.c_str(), 1);
    if (c.Chosen) {
      EXPECT_EQ(od.FileName, file.string());
    }
    EXPECT_TRUE(VxOpenModalDialogs().empty());
  }
  VxModalDialogLimitMs = limit;
  EXPECT_EQ(std::system(("kill " + pid).c_str()), 0);
}

TEST(ToolkitAssertions, AreWrittenToStandardErrorWithoutABox) {
  EXPECT_EQ(ToolkitAssertText("src/gtk/filectrl.cpp", 42, "GetFilterIndex", "", "bad filter index"),
            "src/gtk/filectrl.cpp(42): in GetFilterIndex(): bad filter index");
  EXPECT_EQ(ToolkitAssertText("a.cpp", 1, "", "n > 0", "too small"), "a.cpp(1): assertion \"n > 0\" failed: too small");
  VxMessageBoxAnswerer boxes;
  InstallToolkitAssertHandler();
  ::testing::internal::CaptureStderr();
  wxFAIL_MSG("vx test assertion");
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Back to the test programs' handler, which fails a test on an assertion.
  wxSetAssertHandler(VxFailOnToolkitAssert);
  EXPECT_NE(err.find("Toolkit assertion: "), std::string::npos) << err;
  EXPECT_NE(err.find("vx test assertion"), std::string::npos) << err;
  EXPECT_TRUE(boxes.Requests.empty());
}
