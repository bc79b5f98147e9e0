// A program holding a file list, started the way every program of the
// library starts (RunApplication) and making no locale call of its own: the
// dates it shows follow the user's locale as `date '+%x %X'` shows them,
// while numbers keep their "." in every locale.
//
// The toolkit starts once per process, so each locale runs the host in a
// process of its own: this test program starts itself again with LC_ALL set
// and VX_FLHOST_OUT naming the file the host writes what it shows into.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "FileListView.h"
#include "VxApplication.h"
#include "VxWxString.h"
// Only the shell helper: this program starts the toolkit itself, so not the
// shared GUI test set-up.
#define VX_FILELIST_OWN_TOOLKIT_START
#include "filelist_test_util.h"

namespace {

// The two files of the host: one dated in the morning, one in the evening
// (local time), so that both halves of a 12-hour clock are seen.
const char* const kStamps[] = {"2023-11-14 09:05:07", "2023-11-14 20:45:30"};

// The host: a window with a file list showing name and date of the files in
// VX_FLHOST_DIR. Once its event loop runs it writes, per file, the date cell
// as the list shows it and the cell's value, then how the C library reads and
// writes a number, and closes.
void RunHost(const std::string& ADir, const std::string& AOut) {
  static char arg0[] = "vx-filelist-host";
  char* argv[] = {arg0, nullptr};
  const int code = RunApplication(1, argv, [&](std::string&) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(700, 300));
    auto* list = new TFileListView(nullptr, frame);
    list->SetColumns({flvColName, flvColDate});
    list->AddFiles({ADir + "/morning.txt", ADir + "/evening.txt"}, true);
    frame->Show();
    frame->CallAfter([frame, list, AOut] {
      std::string text;
      for (int32_t row = 0; row < list->RowCount(); ++row)
        text += WxToStr(list->GetItemText(row, 1)) + "\n" + list->GetCellText(list->ItemIndexOfRow(row), 1) + "\n";
      char number[32];
      std::snprintf(number, sizeof number, "%.1f", std::strtod("2.5", nullptr));
      text += std::string(number) + "\n";
      std::ofstream(AOut, std::ios::binary) << text;
      // With VX_SCREENSHOT_DIR set, a picture of the window to look at.
      if (const char* dir = getenv("VX_SCREENSHOT_DIR")) {
        frame->Update();
        const wxRect r = frame->GetScreenRect();
        const std::string name = std::string(dir) + "/file-list-host-" + setlocale(LC_TIME, nullptr) + ".png";
        wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s", r.width, r.height, r.x, r.y,
                                   wxString::FromUTF8(name)),
                  wxEXEC_SYNC);
      }
      frame->Close();
    });
    return true;
  });
  EXPECT_EQ(code, 0);
}

TEST(FileListHost, DatesFollowTheUserLocaleAndNumbersDoNot) {
  if (const char* out = getenv("VX_FLHOST_OUT")) {
    RunHost(getenv("VX_FLHOST_DIR"), out);
    return;
  }
  char tmpl[] = "/tmp/vx_flhost_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::string stamps[2];
  const char* const names[] = {"morning.txt", "evening.txt"};
  for (int i = 0; i < 2; ++i) {
    std::ofstream(dir + "/" + names[i]) << names[i];
    fltest::Shell("touch -d '" + std::string(kStamps[i]) + "' '" + dir + "/" + names[i] + "'");
    stamps[i] = fltest::Shell("date -d '" + std::string(kStamps[i]) + "' +%s");
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const char* locale : {"de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8"}) {
    SCOPED_TRACE(locale);
    const std::string out = dir + "/shown.txt";
    std::remove(out.c_str());
    const std::string env = std::string("LC_ALL=") + locale + " VX_FLHOST_DIR='" + dir + "' VX_FLHOST_OUT='" + out + "'";
    fltest::Shell(env + " '" + self + "' --gtest_filter=FileListHost.DatesFollowTheUserLocaleAndNumbersDoNot");
    std::vector<std::string> lines;
    std::ifstream shown(out);
    for (std::string line; std::getline(shown, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u) << "the host wrote " << lines.size() << " lines";
    for (int i = 0; i < 2; ++i) {
      const std::string want = fltest::Shell(std::string("LC_ALL=") + locale + " date -d @" + stamps[i] + " '+%x %X'");
      ASSERT_FALSE(want.empty());
      EXPECT_EQ(lines[static_cast<size_t>(2 * i)], want) << "the date cell of " << names[i];
      EXPECT_EQ(lines[static_cast<size_t>(2 * i + 1)], want) << "the value of the date cell of " << names[i];
    }
    EXPECT_EQ(lines[4], "2.5") << "numbers are read and written with a point in every locale";
  }
  fltest::Shell("rm -rf '" + dir + "'");
}

// The host of the sort: a list of the files in ADir sorted by name with the
// system's collation; writes the names in row order, one per line.
void RunSortHost(const std::string& ADir, const std::string& AOut) {
  static char arg0[] = "vx-filelist-host";
  char* argv[] = {arg0, nullptr};
  const int code = RunApplication(1, argv, [&](std::string&) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(700, 300));
    auto* list = new TFileListView(nullptr, frame);
    list->SetColumns({flvColName});
    list->SortType = flvSortTypeSystem;
    TStrArray files;
    for (const auto& e : std::filesystem::directory_iterator(ADir)) files.push_back(e.path().string());
    list->AddFiles(files, true);
    list->SortAscending(flvColName, 0);
    frame->Show();
    frame->CallAfter([frame, list, AOut] {
      std::string text;
      for (int32_t row = 0; row < list->RowCount(); ++row) text += WxToStr(list->GetItemText(row, 0)) + "\n";
      std::ofstream(AOut, std::ios::binary) << text;
      frame->Close();
    });
    return true;
  });
  EXPECT_EQ(code, 0);
}

// The System sort orders names as the user's collation does: under de_DE
// as `sort` does there, not in the byte order of the "C" locale.
TEST(FileListHost, SystemSortFollowsTheUserCollation) {
  if (const char* out = getenv("VX_FLHOST_SORT_OUT")) {
    RunSortHost(getenv("VX_FLHOST_DIR"), out);
    return;
  }
  char tmpl[] = "/tmp/vx_flhost_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string names = std::string(dir) + "/names";
  mkdir(names.c_str(), 0755);
  for (const char* name : {"apple", "Banana", "cherry", "\xC3\x84pfel"}) std::ofstream(names + "/" + name) << name;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const char* locale : {"de_DE.UTF-8", "en_US.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    const std::string out = dir + "/sorted.txt";
    std::remove(out.c_str());
    fltest::Shell(std::string("LC_ALL=") + locale + " VX_FLHOST_DIR='" + names + "' VX_FLHOST_SORT_OUT='" + out +
                  "' '" + self + "' --gtest_filter=FileListHost.SystemSortFollowsTheUserCollation");
    std::ifstream shown(out);
    std::string got, line;
    while (std::getline(shown, line)) got += line + " ";
    const std::string want =
        fltest::Shell("ls '" + names + "' | LC_ALL=" + locale + " sort | tr '\\n' ' '");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(got, want);
    if (std::string(locale) == "de_DE.UTF-8") {
      EXPECT_EQ(got, "\xC3\x84pfel apple Banana cherry ");
    }
  }
  fltest::Shell("rm -rf '" + dir + "'");
}

}  // namespace
