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

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/weakref.h>
#include <wx/utils.h>

#include "DropDownCount.h"
#include "FileListView.h"
#include "VxApplication.h"
#include "VxInputDriver.h"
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

// ---- The selection stays on its files ----------------------------------

// What a host knows of the selection: the files OnSelectFileListItem named
// selected and not yet unselected. A loss of a file the host was never told
// of is counted as a fault.
struct TSelectionPicture {
  std::multiset<std::string> Files;
  int Events = 0, Strangers = 0;
  void Attach(TFileListView* AList) {
    AList->OnSelectFileListItem = [this](TFileListView*, int32_t, bool ASelected, int32_t, int32_t,
                                         const std::string& AFileName) {
      ++Events;
      if (ASelected) {
        Files.insert(AFileName);
      } else if (auto f = Files.find(AFileName); f != Files.end()) {
        Files.erase(f);
      } else {
        ++Strangers;
      }
    };
  }
  TStrArray Sorted() const { return TStrArray(Files.begin(), Files.end()); }
};

TStrArray SelectedFiles(TFileListView* AList) {
  TStrArray paths;
  AList->GetSelectedFilePaths(paths);
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The file shown in each selected row, in row order.
TStrArray SelectedRowFiles(TFileListView* AList) {
  TStrArray paths;
  for (long r = AList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); r != -1;
       r = AList->GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    paths.push_back(AList->Model().Items()[static_cast<size_t>(AList->ItemIndexOfRow(static_cast<int32_t>(r)))].FilePath);
  return paths;
}

bool WaitFor(const std::function<bool()>& ACondition, int AMilliseconds = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMilliseconds);
  while (!ACondition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    vx_input_detail::Pump(20);
  }
  return true;
}

// A real click on a row of the list (no double click with the click before).
bool ClickRow(TFileListView* AList, int32_t ARow, int AModifiers = wxMOD_NONE) {
  vx_input_detail::Pump(400);
  const wxRect r = AList->GetCellRect(ARow, 0);
  return VxClickAt(AList->RowsWindow(), wxPoint(r.x + 8, r.y + r.height / 2), AModifiers);
}

// The host's scenarios, one list each, in one window.
void SelectionScenarios(wxFrame* frame, const std::string& ADir) {
      TFileListView* L = nullptr;
      TSelectionPicture picture;
      const auto newList = [&](const std::string& AName, int ACount) {
        if (L) L->Destroy();
        L = new TFileListView(nullptr, frame);
        L->SetMultiSelect(true);
        L->SetColumns({flvColName});
        L->SetSize(frame->GetClientSize());
        picture = TSelectionPicture();
        picture.Attach(L);
        TStrArray files;
        for (int i = 0; i < ACount; ++i) {
          char name[16];
          std::snprintf(name, sizeof name, "%s%03d", AName.c_str(), i);
          files.push_back(ADir + "/" + name);
          std::ofstream(files.back()) << name;
        }
        L->AddFiles(files, true);
        vx_input_detail::Pump(100);
        return files;
      };
      // The host's picture is the real selection, and each selected row shows a selected file.
      const auto expectPicture = [&](const TStrArray& AWant, const char* AStep) {
        SCOPED_TRACE(AStep);
        vx_input_detail::Pump(150);
        EXPECT_EQ(SelectedFiles(L), AWant);
        EXPECT_EQ(picture.Sorted(), AWant) << "the host's picture";
        EXPECT_EQ(picture.Strangers, 0) << "losses of files the host was never told of";
        TStrArray rows = SelectedRowFiles(L);
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, AWant) << "what the selected rows show";
      };

      // A model hook of a host sees the rows the control already shows.
      {
        newList("c", 3);
        std::vector<std::pair<int32_t, int32_t>> seen;
        L->Model().OnItemCountChanged = [&](int32_t ACount) { seen.emplace_back(ACount, L->RowCount()); };
        L->AddFile(ADir + "/c000", true);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), std::make_pair(4, 4));
        L->Model().OnItemCountChanged = nullptr;
      }
      // Adding with the automatic sort by name: the clicked file stays
      // selected in its new row, and Delete removes it.
      {
        const TStrArray f = newList("f", 10);
        L->AutoSortColumn = flvColName;
        ASSERT_TRUE(ClickRow(L, 5));
        ASSERT_TRUE(WaitFor([&] { return picture.Events >= 1; }));
        expectPicture({f[5]}, "a click on f005");
        const int events = picture.Events;
        std::ofstream(ADir + "/a000") << "a000";
        L->AddFile(ADir + "/a000", true);
        expectPicture({f[5]}, "after adding a000");
        EXPECT_EQ(L->Model().Items()[6].FilePath, f[5]);
        EXPECT_EQ(picture.Events, events) << "nothing changed for the host";
        // The key goes where the click left the focus: the rows.
        frame->Raise();
        L->RowsWindow()->SetFocus();
        vx_input_detail::Pump(100);
        ASSERT_TRUE(VxPressKey(WXK_DELETE));
        ASSERT_TRUE(WaitFor([&] { return L->GetItemCount() == 10; }));
        EXPECT_FALSE(L->IsInList(f[5])) << "Delete removes the file the user chose";
        EXPECT_TRUE(L->IsInList(f[4]));
        expectPicture({}, "after Delete");
      }
      // The control's own sort.
      {
        const TStrArray f = newList("s", 10);
        ASSERT_TRUE(ClickRow(L, 1));
        ASSERT_TRUE(ClickRow(L, 3, wxMOD_CONTROL));
        ASSERT_TRUE(WaitFor([&] { return picture.Events >= 2; }));
        expectPicture({f[1], f[3]}, "s001 and s003 clicked");
        const int events = picture.Events;
        L->SortDescending(flvColName, 0);
        expectPicture({f[1], f[3]}, "after SortDescending");
        EXPECT_EQ(picture.Events, events);
        L->SortAscending(flvColSize, 0);
        expectPicture({f[1], f[3]}, "after SortAscending by size");
        L->ClearSelection();
        expectPicture({}, "after ClearSelection");
      }
      // The row filter: a hidden file loses its selection (the host is
      // told) and comes back unselected; the shown ones keep it.
      {
        const TStrArray f = newList("g", 40);
        L->SelectAll();
        expectPicture(f, "SelectAll");
        L->Filters() = {{flvColPath, ".*/g00[0-4]", 3, false, 0}};
        L->SetFilterOn(true);
        ASSERT_EQ(L->RowCount(), 5);
        const TStrArray five(f.begin(), f.begin() + 5);
        expectPicture(five, "a filter leaving five");
        const int events = picture.Events;
        L->SetFilterOn(false);
        ASSERT_EQ(L->RowCount(), 40);
        expectPicture(five, "the filter off");
        EXPECT_EQ(picture.Events, events) << "the hidden files come back unselected";
        // A file clicked while a filter is on keeps the selection when it is switched off.
        L->ClearSelection();
        L->Filters() = {{flvColPath, ".*/g0[0-3]5", 3, false, 0}};
        L->SetFilterOn(true);
        ASSERT_EQ(L->RowCount(), 4);
        ASSERT_TRUE(ClickRow(L, 2));
        ASSERT_TRUE(WaitFor([&] { return !picture.Files.empty(); }));
        expectPicture({f[25]}, "g025 clicked under the filter");
        L->SetFilterOn(false);
        expectPicture({f[25]}, "the filter off again");
      }
      // Removals keep the selection of the files that remain; the removed
      // ones lose it. RemoveNotSelected clears it.
      {
        const TStrArray f = newList("h", 10);
        ASSERT_TRUE(ClickRow(L, 3));
        ASSERT_TRUE(ClickRow(L, 6, wxMOD_CONTROL));
        ASSERT_TRUE(ClickRow(L, 8, wxMOD_CONTROL));
        ASSERT_TRUE(WaitFor([&] { return picture.Events >= 3; }));
        expectPicture({f[3], f[6], f[8]}, "h003, h006 and h008 clicked");
        L->RemoveItem(0);
        expectPicture({f[3], f[6], f[8]}, "after RemoveItem of h000");
        L->SetFileLimit(7);  // h001 to h007 remain
        expectPicture({f[3], f[6]}, "after the file limit cut h008 and h009");
        std::remove(f[3].c_str());
        L->RemoveNonexistentFiles();
        expectPicture({f[6]}, "after h003 was removed as missing");
        L->MoveItem(1, 4);  // h006 is overwritten by a copy of h002
        expectPicture({}, "after h006 was overwritten");
        ASSERT_TRUE(ClickRow(L, 0));
        ASSERT_TRUE(WaitFor([&] { return !picture.Files.empty(); }));
        L->RemoveNotSelected();
        EXPECT_EQ(L->GetItemCount(), 1);
        expectPicture({}, "RemoveNotSelected clears the selection");
      }
}

void RunSelectionHost(const std::string& ADir) {
  static char arg0[] = "vx-filelist-host";
  char* argv[] = {arg0, nullptr};
  const int code = RunApplication(1, argv, [&](std::string&) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(700, 500));
    frame->Show();
    frame->CallAfter([frame, ADir] {
      SelectionScenarios(frame, ADir);
      frame->Close();
    });
    return true;
  });
  EXPECT_EQ(code, 0);
}

// The selection stays on its files through every sort and change of the
// shown rows, in a host started as every program starts, driven by real
// clicks and keys.
TEST(FileListHost, TheSelectionStaysOnItsFiles) {
  if (const char* dir = getenv("VX_FLHOST_SEL_DIR")) {
    RunSelectionHost(dir);
    return;
  }
  char tmpl[] = "/tmp/vx_flhost_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string out = fltest::Shell("VX_FLHOST_SEL_DIR='" + dir + "' '" + self +
                                        "' --gtest_filter=FileListHost.TheSelectionStaysOnItsFiles");
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  fltest::Shell("rm -rf '" + dir + "'");
}

// The host of the drop-down editor: a column of 20 options edited in place,
// opened with a double click and its list with a click on the arrow.
void DropDownScenario(wxFrame* frame, const std::string& ADir) {
  auto* L = new TFileListView(nullptr, frame);
  L->SetSize(frame->GetClientSize());
  L->Model().CustomIntColumnCount = 1;
  TStrArray options;
  for (int i = 0; i < 20; ++i) options.push_back("Option " + std::to_string(i));
  L->AddColumn(flvColCustomInt, 0, "Choice", 200, 7, flvAlignLeft, flvEditDropDownList, flvFormatShowOption, options,
               false, false);
  TStrArray files;
  for (int i = 0; i < 3; ++i) {
    files.push_back(ADir + "/pick" + std::to_string(i));
    std::ofstream(files.back()) << i;
  }
  L->AddFiles(files, true);
  L->SetColumns({flvColName, flvColCustomInt});
  int changes = 0;
  std::string newSeen;
  L->OnCellChange = [&](TFileListView*, const TFileListViewCellInfo&, int32_t, int32_t, const std::string&,
                        const std::string& ANew, bool&) {
    ++changes;
    newSeen = ANew;
  };
  vx_input_detail::Pump(300);
  const wxRect r = L->GetCellRect(0, 1);
  ASSERT_TRUE(VxDoubleClickAt(L->RowsWindow(), wxPoint(r.x + 10, r.y + r.height / 2)));
  ASSERT_TRUE(WaitFor([&] { return L->Editing() && dynamic_cast<wxComboBox*>(L->CellEditor()); }, 30000));
  // The editor goes away when the edit ends: held weakly.
  wxWeakRef<wxComboBox> box(dynamic_cast<wxComboBox*>(L->CellEditor()));
  vx_input_detail::Pump(300);
  EXPECT_EQ(WxToStr(box->GetValue()), "Option 0");
  // A real click on the arrow at the box's far end opens the list; the edit
  // stays open and nothing is stored.
  const wxSize s = box->GetSize();
  ASSERT_TRUE(VxClickAt(box, wxPoint(s.x - 8, s.y / 2)));
  ASSERT_TRUE(WaitFor([&] { return box && DropDownListHeight(box) > 0; }, 30000))
      << "the click opened the list; editing: " << L->Editing();
  vx_input_detail::Pump(300);
  ASSERT_TRUE(box);
  EXPECT_TRUE(L->Editing()) << "the edit goes on while the list is open";
  EXPECT_EQ(L->CellEditor(), box.get());
  EXPECT_EQ(changes, 0);
  // The list shows 16 of its 20 rows whole (the scroll arrows took two of
  // them when the list was cut to 16 rows' height).
  EXPECT_TRUE(WaitFor([&] { return box && DropDownWholeRows(box) == 16; }, 30000))
      << "rows shown whole: " << (box ? DropDownWholeRows(box) : -1);
  // Down and Enter in the list choose the next option; the list closes, the
  // box has the focus again and the edit goes on.
  ASSERT_TRUE(VxPressKey(WXK_DOWN));
  ASSERT_TRUE(VxPressKey(WXK_RETURN));
  ASSERT_TRUE(WaitFor([&] { return !box || DropDownListHeight(box) == 0; }, 30000));
  vx_input_detail::Pump(300);
  ASSERT_TRUE(box && L->Editing()) << "choosing from the list does not end the edit";
  EXPECT_EQ(WxToStr(box->GetValue()), "Option 1");
  EXPECT_EQ(changes, 0);
  // The edit ends when the focus leaves the editor: a click on another row
  // stores the chosen option's number.
  ASSERT_TRUE(ClickRow(L, 2));
  ASSERT_TRUE(WaitFor([&] { return !L->Editing(); }, 30000));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(newSeen, "1");
  EXPECT_EQ(L->Model().Items()[0].CustomInts.at(0), 1);
  EXPECT_EQ(WxToStr(L->GetItemText(0, 1)), "Option 1");
}

void RunDropDownHost(const std::string& ADir) {
  static char arg0[] = "vx-filelist-host";
  char* argv[] = {arg0, nullptr};
  const int code = RunApplication(1, argv, [&](std::string&) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(700, 500));
    frame->Show();
    frame->CallAfter([frame, ADir] {
      DropDownScenario(frame, ADir);
      frame->Close();
    });
    return true;
  });
  EXPECT_EQ(code, 0);
}

// A drop-down cell editor is used with the mouse: its list opens with a click
// on the arrow, keeps the edit open while it shows, and the choice is stored
// when the focus leaves the editor.
TEST(FileListHost, DropDownEditorOpensItsListWithAClick) {
  if (const char* dir = getenv("VX_FLHOST_DROP_DIR")) {
    RunDropDownHost(dir);
    return;
  }
  char tmpl[] = "/tmp/vx_flhost_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string out = fltest::Shell("VX_FLHOST_DROP_DIR='" + dir + "' '" + self +
                                        "' --gtest_filter=FileListHost.DropDownEditorOpensItsListWithAClick");
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  fltest::Shell("rm -rf '" + dir + "'");
}

}  // namespace
