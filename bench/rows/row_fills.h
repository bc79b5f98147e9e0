// The fills of the controls that show rows: for every window class that
// tests/controls/row_controls.txt marks "case", a function that makes the
// control under a parent with N rows and moves to the last one. Shared by
// the benchmark that times the fills (bench_rows) and the test that counts
// their work (tests/work/work_rows.cpp).
#pragma once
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

}  // namespace
