// Every save of the main window that fails shows an error box and loses
// nothing: each save command writes onto an existing file while a file-size
// limit makes every write fail (as a full disk does); the old file must stay
// byte for byte, no scratch file may be left, and one error box must name
// the file. Without the limit the same saves succeed silently.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "../platform/VxGuiTestMain.h"
#include "gui_program_fixture.h"
#include "VxDialogs.h"
#include "VxLayout.h"
#include "VxServices.h"
#include "u_prog.h"

namespace fs = std::filesystem;

namespace {

fs::path TempRoot() { return VxProgramTempRoot(); }

std::set<std::string> Listing(const fs::path& AFolder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(AFolder)) names.insert(e.path().string());
  return names;
}

// Answers the save dialog with AFile.
class TSaveAnswer {
 public:
  explicit TSaveAnswer(fs::path AFile) : FFile(std::move(AFile)) {
    FPrevious = SetFileDialogHandler([this](TFileDialog& d) {
      d.FileName = FFile.string();
      return true;
    });
  }
  ~TSaveAnswer() { SetFileDialogHandler(std::move(FPrevious)); }

 private:
  fs::path FFile;
  TFileDialogHandler FPrevious;
};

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
  ASSERT_NE(VxStartProgram(50), nullptr);
  const fs::path dir = TempRoot() / "saves";
  fs::create_directories(dir);

  prog->m_silben->SetText("0570 ka\n0300 ru\n0200 bo");
  prog->m_creator_out->SetText("Karubo\tTiranu\n  Ülo & {x} 😀\n");
  prog->pc->SetActivePageIndex(1);
  VxRunPendingEvents(10);
  prog->m_counter_in->SetText("Karubo Tiranu Lasobe Karubo Ülo");
  prog->bt_countClick(prog->bt_count);
  VxRunPendingEvents(10);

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
        item->Click();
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
      item->Click();
      EXPECT_TRUE(boxes.Requests.empty());
    }
    EXPECT_NE(VxReadFileBytes(file), old);
    EXPECT_EQ(Listing(dir), before);
  }

  VxEndProgram();
}
