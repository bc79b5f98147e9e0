// The rows a window shows that bench_rows does not fill, for the checks that
// run the window classes whose line in row_controls.txt gives a reason in
// place of a fill: a button, a form of other controls, an edit of one line,
// a box whose rows are shown by a control that bench_rows fills.
//
// A window shows rows when it is a control of the toolkit that holds rows
// (a choice, a combo or list box, a list or tree control, a virtual list, a
// data view, an edit of many lines). Such a window is filled there when it,
// or a window around it inside the class's window, is an instance of a
// class that bench_rows fills with N and 4N rows (its line is "case"): its
// rows go through that class's code, whose time the bench measures.
#pragma once

#include <cxxabi.h>
#include <wx/ctrlsub.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/vscroll.h>
#include <wx/window.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "AdvancedComboBox.h"
#include "AdvancedMemo.h"
#include "ColumnLabel.h"
#include "DirTreeView.h"
#include "FileListView.h"
#include "FileListViewSpr.h"
#include "FontListBox.h"
#include "IDComboBox.h"
#include "IDComboBoxWithEdit.h"
#include "NumberComboBox.h"
#include "OptionsPanel.h"
#include "TextComboBox.h"
#include "VirtualListBox.h"
#include "VirtualListView.h"
#include "VxDropDownList.h"
#include "VxLineView.h"
#include "VxStdCtrls.h"

// The class of the code a window is an instance of (its most derived class,
// without namespaces and template arguments).
inline std::string VxClassNameOf(const wxWindow* AWindow) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*AWindow).name(), nullptr, nullptr, &status),
                                              std::free);
  std::string s = status == 0 && name ? name.get() : typeid(*AWindow).name();
  s = s.substr(0, s.find('<'));
  const size_t colon = s.rfind("::");
  return colon == std::string::npos ? s : s.substr(colon + 2);
}

// The classes bench_rows fills, each with its test of a window.
inline const std::map<std::string, std::function<bool(wxWindow*)>>& VxClassesTheBenchFills() {
  static const std::map<std::string, std::function<bool(wxWindow*)>> classes = {
#define VX_FILLED(T) {#T, [](wxWindow* W) { return dynamic_cast<T*>(W) != nullptr; }}
      VX_FILLED(TAdvancedComboBox), VX_FILLED(TAdvancedMemo),   VX_FILLED(TColumnLabel),
      VX_FILLED(TComboBox),         VX_FILLED(TDirTreeView),    VX_FILLED(TDropDownList),
      VX_FILLED(TFileListView),     VX_FILLED(TFileListViewSpr), VX_FILLED(TFontListBox),
      VX_FILLED(TIDComboBox),       VX_FILLED(TIDComboBoxWithEdit), VX_FILLED(TLineView),
      VX_FILLED(TNumberComboBox),   VX_FILLED(TOptionsPanel),   VX_FILLED(TTextComboBox),
      VX_FILLED(TVirtualListBox),   VX_FILLED(TVirtualListView),
#undef VX_FILLED
  };
  return classes;
}

// The row part a class the bench fills is made of, where the code makes it
// alone (a box inside a composite control): the same class, so the same
// code for its rows. Only a window of exactly that class counts (a class
// made from it is a class of its own, with its own line).
static_assert(std::is_base_of_v<TWinControl<TComboRowsHeldOnFill<wxComboBox>>, TComboBox>);
static_assert(std::is_base_of_v<TComboRowsHeldOnFill<wxBitmapComboBox>, TDropDownList>);

inline bool VxFilledByTheBench(wxWindow* AWindow) {
  for (const auto& [name, is] : VxClassesTheBenchFills())
    if (is(AWindow)) return true;
  return typeid(*AWindow) == typeid(TComboRowsHeldOnFill<wxComboBox>) ||
         typeid(*AWindow) == typeid(TWinControl<TComboRowsHeldOnFill<wxComboBox>>) ||
         typeid(*AWindow) == typeid(TComboRowsHeldOnFill<wxBitmapComboBox>);
}

// What rows a window of the toolkit shows ("" for none).
inline std::string VxRowsKind(wxWindow* AWindow) {
  if (auto* t = dynamic_cast<wxTextCtrl*>(AWindow)) return t->IsMultiLine() ? "an edit of many lines" : "";
  if (dynamic_cast<wxItemContainer*>(AWindow)) return "a box of rows";
  if (dynamic_cast<wxListCtrl*>(AWindow)) return "a list";
  if (dynamic_cast<wxTreeCtrl*>(AWindow)) return "a tree";
  if (dynamic_cast<wxVarVScrollHelper*>(AWindow)) return "a virtual list";
  return "";
}

// Walks AWindow and every window inside it (top windows it owns included):
// records the class of each in ASeen, and in AOut each window that shows
// rows outside any class bench_rows fills, with the classes around it.
inline void VxRowsNotFilled(wxWindow* AWindow, std::set<std::string>& ASeen, std::vector<std::string>& AOut,
                            bool AInsideFilled = false, const std::string& APath = "") {
  const std::string name = VxClassNameOf(AWindow);
  const std::string path = APath.empty() ? name : APath + " > " + name;
  ASeen.insert(name);
  const bool filled = AInsideFilled || VxFilledByTheBench(AWindow);
  const std::string kind = VxRowsKind(AWindow);
  if (!kind.empty() && !filled) AOut.push_back(path + ": " + kind);
  for (wxWindow* c : AWindow->GetChildren()) VxRowsNotFilled(c, ASeen, AOut, filled, path);
}

// The classes whose line in row_controls.txt names the case ACase.
inline std::set<std::string> VxRowTableClassesOfCase(const std::string& ACase) {
  std::set<std::string> out;
  std::ifstream in(std::string(VX_SOURCE_DIR) + "/tests/controls/row_controls.txt");
  const std::regex line(R"(^(\w+)\s*\|.*\|\s*case\s+([^|]*)$)");
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (text.empty() || text[0] == '#' || !std::regex_match(text, m, line)) continue;
    const std::string cases = m[2].str();
    const std::regex name(R"([\w.]+)");
    for (std::sregex_iterator c(cases.begin(), cases.end(), name), end; c != end; ++c)
      if (c->str() == ACase) out.insert(m[1].str());
  }
  return out;
}
