// Every control that shows rows, filled with N rows (10,000 by default) and
// with 4N: the time from creating the control to the first paint of its
// last rows (for a combo box, to its list opened and closed once), the best
// of three fills. A control whose work is linear in its
// rows takes about four times as long at 4N; one that does work for each row
// over all rows takes sixteen times.
//
// The controls come from tests/controls/scan_row_controls.py, which lists
// every window class of the library and the program and checks each against
// tests/controls/row_controls.txt: "case" when it is filled here, or the
// reason it has no rows of its own to fill (that check is a test of its
// own). The benchmark fills every class marked "case"; one without a fill
// below is a miss, so a control added to the library is measured once
// someone writes its case.
//
// Usage (needs a display): xvfb-run -a bench_rows [N [class]]
// Exits 1 when a control takes more than 8 times as long at 4N as at N, or
// when a control marked "case" has no fill. Times below 20 ms at 4N count
// as met (the fixed cost of a window).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "../bench_growth.h"
#include "AdvancedComboBox.h"
#include "AdvancedMemo.h"
#include "ColumnLabel.h"
#include "DirTreeView.h"
#include "DropDownCount.h"
#include "FileListView.h"
#include "FontListBox.h"
#include "IDComboBox.h"
#include "IDComboBoxWithEdit.h"
#include "NumberComboBox.h"
#include "OptionsPanel.h"
#include "TextComboBox.h"
#include "VirtualListBox.h"
#include "VirtualListView.h"
#include "VxLineView.h"
#include "VxDropDownList.h"

namespace fs = std::filesystem;

namespace {

std::string Row(int AIndex) { return "Row " + std::to_string(AIndex); }

// Rows 0 to ARows - 1 as TStrArray or wxArrayString.
template <class TList>
TList Rows(int ARows) {
  TList rows;
  for (int i = 0; i < ARows; ++i) rows.push_back(Row(i));
  return rows;
}

// Folders and files for the tree and the file list, made once per count.
fs::path Scratch() {
  static const fs::path p = fs::temp_directory_path() / ("vx_bench_rows_" + std::to_string(::getpid()));
  return p;
}
fs::path FolderWith(int ARows, bool AFiles) {
  const fs::path dir = Scratch() / ((AFiles ? "files" : "folders") + std::to_string(ARows));
  if (fs::exists(dir)) return dir;
  fs::create_directories(dir);
  for (int i = 0; i < ARows; ++i) {
    const fs::path p = dir / ((AFiles ? "f" : "d") + std::to_string(i) + (AFiles ? ".txt" : ""));
    if (AFiles)
      std::ofstream(p) << "x";
    else
      fs::create_directory(p);
  }
  return dir;
}

// Fills a new control under AParent with ARows rows and moves to the last
// one; the control is returned for the paint.
using TFill = std::function<wxWindow*(wxWindow* AParent, int ARows)>;

std::map<std::string, TFill> Cases() {
  std::map<std::string, TFill> c;
  c["TVirtualListView"] = [](wxWindow* AParent, int ARows) {
    auto* l = new TVirtualListView(nullptr, AParent);
    l->AddColumn(vlvColCustomStr, 0, "Name", 200, 0);
    l->BeginUpdate();
    for (int i = 0; i < ARows; ++i) l->AddItem(i, {Row(i)}, {});
    l->EndUpdate();
    l->EnsureVisible(ARows - 1);
    return l;
  };
  auto fileList = [](wxWindow* AParent, int ARows) {
    const fs::path dir = FolderWith(ARows, true);
    auto* l = new TFileListView(nullptr, AParent);
    TStrArray files;
    for (int i = 0; i < ARows; ++i) files.push_back((dir / ("f" + std::to_string(i) + ".txt")).string());
    l->AddFiles(files, true);
    l->EnsureVisible(l->GetItemCount() - 1);
    return static_cast<wxWindow*>(l);
  };
  c["TFileListView"] = fileList;
  c["TFileListViewSpr"] = fileList;
  c["TVirtualListBox"] = [](wxWindow* AParent, int ARows) {
    auto* l = new TVirtualListBox(nullptr, AParent);
    l->BeginUpdate();
    for (int i = 0; i < ARows; ++i) l->AddItem(Row(i), i, "s" + std::to_string(i), true, i);
    l->EndUpdate();
    l->SetSelection(ARows - 1);
    return l;
  };
  c["TFontListBox"] = [](wxWindow* AParent, int ARows) {
    auto* l = new TFontListBox(nullptr, AParent);
    l->OwnerData = true;
    l->OnData = [](TComponent*, std::string& AName, std::string& AText, std::string& ASub, TFontStyles&, int AIndex) {
      AName = "DejaVu Sans";
      AText = Row(AIndex);
      ASub = AName;
    };
    l->SetCount(ARows);
    return l;
  };
  c["TIDComboBox"] = [](wxWindow* AParent, int ARows) {
    auto* b = new TIDComboBox(nullptr, AParent);
    b->BeginUpdate();
    for (int i = 0; i < ARows; ++i) b->AddItem(Row(i), "c" + std::to_string(i), i);
    b->EndUpdate();
    b->SetSelectedIntId(ARows - 1);
    return b;
  };
  c["TIDComboBoxWithEdit"] = [](wxWindow* AParent, int ARows) {
    auto* b = new TIDComboBoxWithEdit(nullptr, AParent);
    b->BeginUpdate();
    for (int i = 0; i < ARows; ++i) b->AddItem(Row(i), "c" + std::to_string(i), i, false);
    b->EndUpdate();
    b->SetSelectedIntId(ARows - 1);
    return b;
  };
  c["TNumberComboBox"] = [](wxWindow* AParent, int ARows) {
    auto* b = new TNumberComboBox(nullptr, AParent);
    b->SetValueMin(0);
    b->SetValueMax(ARows - 1);
    b->SetValue(ARows - 1);
    return b;
  };
  c["TTextComboBox"] = [](wxWindow* AParent, int ARows) {
    auto* b = new TTextComboBox(nullptr, AParent);
    b->SetItems(Rows<TStrArray>(ARows));
    b->SetSelection(ARows - 1);
    return b;
  };
  auto comboBox = [](wxWindow* AParent, int ARows) {
    auto* b = new TAdvancedComboBox(nullptr, AParent);
    b->Append(Rows<wxArrayString>(ARows));
    b->SetSelection(ARows - 1);
    return static_cast<wxWindow*>(b);
  };
  c["TComboBox"] = comboBox;
  c["TAdvancedComboBox"] = comboBox;
  c["TDropDownList"] = [](wxWindow* AParent, int ARows) {
    auto* b = new TDropDownList(AParent);
    static_cast<wxItemContainer*>(b)->Append(Rows<wxArrayString>(ARows));
    b->SetSelection(ARows - 1);
    return b;
  };
  c["TAdvancedMemo"] = [](wxWindow* AParent, int ARows) {
    auto* m = new TAdvancedMemo(nullptr, AParent);
    m->SetLines(Rows<TStrArray>(ARows));
    m->ShowPosition(m->GetLastPosition());
    return m;
  };
  c["TDirTreeView"] = [](wxWindow* AParent, int ARows) {
    const fs::path dir = FolderWith(ARows, false);
    auto* t = new TDirTreeView(nullptr, AParent);
    t->SetRoot(dir.string());
    return t;
  };
  c["TLineView"] = [](wxWindow* AParent, int ARows) {
    auto* v = new TLineView(nullptr, AParent);
    std::string text;
    for (int i = 0; i < ARows; ++i) text += Row(i) + "\n";
    v->SetText(std::move(text));
    v->ScrollToEnd();
    return v;
  };
  c["TColumnLabel"] = [](wxWindow* AParent, int ARows) {
    auto* l = new TColumnLabel(nullptr, AParent);
    std::string caption;
    for (int i = 0; i < ARows; ++i) caption += Row(i) + "\t" + std::to_string(i) + "\n";
    l->SetCaption(caption);
    return l;
  };
  c["TOptionsPanel"] = [](wxWindow* AParent, int ARows) {
    auto* o = new TOptionsPanel(nullptr, AParent);
    std::string values, captions;
    for (int i = 0; i < ARows; ++i) {
      values += (i ? "," : "") + std::to_string(i);
      captions += (i ? "," : "") + Row(i);
    }
    o->SetColumns(4);
    o->SetOptions(std::to_string(ARows - 1), values, captions);
    return o;
  };
  return c;
}

// The classes marked "case" in the list of window classes, from the scan
// of the sources; empty when the scan cannot run.
std::vector<std::string> ScannedCases(const std::string& ASourceDir) {
  const std::string command =
      "/usr/bin/python3 '" + ASourceDir + "/tests/controls/scan_row_controls.py' '" + ASourceDir + "' --cases";
  std::vector<std::string> names;
  FILE* scan = ::popen(command.c_str(), "r");
  if (!scan) return names;
  char line[512];
  while (std::fgets(line, sizeof line, scan)) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty()) names.push_back(name);
  }
  if (::pclose(scan) != 0) names.clear();
  return names;
}

// The toolkit's combo box of AWindow (itself or a child), nullptr when none.
wxComboBox* ComboBoxIn(wxWindow* AWindow) {
  if (auto* box = dynamic_cast<wxComboBox*>(AWindow)) return box;
  for (wxWindow* child : AWindow->GetChildren())
    if (wxComboBox* box = ComboBoxIn(child)) return box;
  return nullptr;
}

// Opens a combo box's drop-down list, waits until it is shown (a minute at
// most) and closes it again.
void OpenAndCloseList(wxComboBox* ABox) {
  ABox->Popup();
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (DropDownListHeight(ABox) == 0 && std::chrono::steady_clock::now() < until) {
    wxTheApp->Yield(true);
    ::usleep(1000);
  }
  if (DropDownListHeight(ABox) == 0) std::printf("(the list of a %d-row box did not open)\n", static_cast<int>(ABox->GetCount()));
  ABox->Dismiss();
  wxTheApp->Yield(true);
}

// One fill and paint (for a combo box also the opening and closing of its
// list); seconds.
double FillOnce(const TFill& AFill, int ARows) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "rows", wxPoint(0, 0), wxSize(500, 400));
  frame->Show();
  wxTheApp->Yield(true);
  const auto start = std::chrono::steady_clock::now();
  wxWindow* w = AFill(frame, ARows);
  w->SetSize(0, 0, 480, 360);
  w->Refresh();
  w->Update();
  wxTheApp->Yield(true);
  if (wxComboBox* box = ComboBoxIn(w)) OpenAndCloseList(box);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  frame->Destroy();
  wxTheApp->Yield(true);
  return s;
}

int Run(int argc, char** argv) {
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const std::string only = argc > 2 ? argv[2] : "";
  const auto cases = Cases();
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const auto found = ScannedCases(VX_SOURCE_DIR);
  bool ok = true;
  if (found.empty()) {
    std::printf("no control found: the scan of %s reads nothing  <-- MISSED\n", VX_SOURCE_DIR);
    ok = false;
  }
  std::printf("%zu controls that show rows in the library's sources; N = %d\n", found.size(), n);
  std::printf("%-28s %10s %10s %7s\n", "control", "N", "4N", "ratio");
  for (const std::string& name : found) {
    if (!only.empty() && name != only) continue;
    const auto it = cases.find(name);
    if (it == cases.end()) {
      std::printf("%-28s no fill for this control  <-- MISSED\n", name.c_str());
      ok = false;
      continue;
    }
    // Three rounds, or one when a fill is slow already (a control whose
    // fill grows with the square of its rows takes minutes at 4N).
    const auto t = BestOfRounds<2>(3, 2.0, [&](size_t k) { return FillOnce(it->second, k == 0 ? n : 4 * n); });
    const double ratio = Growth(t[0], t[1]);
    const bool met = GrowthMet(t[0], t[1], 8.0, 0.02);
    ok = ok && met;
    std::printf("%-28s %8.1f ms %8.1f ms %6.2fx%s\n", name.c_str(), t[0] * 1000, t[1] * 1000, ratio,
                met ? "  ok" : "  <-- MISSED");
    std::fflush(stdout);
  }
  for (const auto& [name, fill] : cases)
    if (std::find(found.begin(), found.end(), name) == found.end()) {
      std::printf("%-28s has a fill but is not marked \"case\" in the list  <-- MISSED\n", name.c_str());
      ok = false;
    }
  std::error_code ec;
  fs::remove_all(Scratch(), ec);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInstance(new wxApp);
  // The toolkit sees the program's name alone: the arguments are the
  // benchmark's.
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) {
    std::fprintf(stderr, "bench_rows needs a display: run it as xvfb-run -a bench_rows\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  const int r = Run(argc, argv);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return r;
}
