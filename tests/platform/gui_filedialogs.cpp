// The real GTK file dialogs under Xvfb, driven with real key presses: open
// dialogs return the typed path unchanged, save dialogs give a name without
// extension the chosen filter's extension, many dialogs in a row raise no
// toolkit assertion, and a toolkit assertion in the program is a line on
// standard error, not a box.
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
