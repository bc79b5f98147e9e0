// Keys and the wheel in every control that shows rows: the font list, the
// virtual list box, the list view, the file list, the folder tree, the
// drop-down lists of the ID box (with its text field and as a pure list) and
// the number box. Each is tabbed into between two buttons and worked with
// real keys (Up, Down, Page Up, Page Down, Home, End) and real wheel turns
// both ways. After every step: the current row is the one the control's key
// table gives, the focus is still in the control, the row is shown, and what
// the control reports (the name or id it passes on, its value) is that row.
// The focus mark is checked on the screen: the control looks different with
// and without the focus.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
// Focus is what the check is about: a window manager stands beside the X
// server, as on every desktop.
#include "../platform/VxWindowManager.h"
#include "DirTreeView.h"
#include "FileListView.h"
#include "FontListBox.h"
#include "IDComboBox.h"
#include "NumberComboBox.h"
#include "VirtualListBox.h"
#include "VirtualListView.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 60;

// A control that shows rows, as the check sees it.
struct TRowControl {
  wxWindow* Control = nullptr;  // takes the keys, the wheel and the focus
  std::function<int()> Count;
  std::function<int()> Current;  // the current row, -1 for none
  std::function<int()> Top;      // the first row shown (a list), -1 for a closed drop-down list
  std::function<bool(int)> Shown;
  std::function<std::string(int)> RowText;
  std::function<std::string()> Reported;  // what the control last passed on
  // Page keys: a list moves by its page (exactly Page() rows where its key
  // table says so, else forward by one to Page() + 1 rows); a closed
  // drop-down list goes to its first and last row with them, and its wheel
  // moves the choice by one row.
  std::function<int()> Page;
  bool ExactPage = false;
  bool DropDown = false;
  // A drop-down list with a text field: Home and End move the caret in the
  // text, and the row stays.
  bool TextKeys = false;
};

using TRowControlMaker = std::function<TRowControl(wxWindow* AParent)>;

struct TCase {
  const char* Name;
  TRowControlMaker Make;
};

bool IsSelfOrChildOf(const wxWindow* AWindow, const wxWindow* AOf) {
  for (const wxWindow* w = AWindow; w; w = w->GetParent())
    if (w == AOf) return true;
  return false;
}

std::string Num(int AValue) {
  char b[16];
  std::snprintf(b, sizeof b, "%03d", AValue);
  return b;
}

fs::path FolderRoot() {
  static const fs::path root = [] {
    fs::path r = fs::path(testing::TempDir()) / ("vx_listkeys_" + std::to_string(::getpid()));
    fs::remove_all(r);
    for (int i = 0; i < kRows - 1; ++i) fs::create_directories(r / ("d" + Num(i)));
    return r;
  }();
  return root;
}

// Rows shown by a generic list: the rows between the top and the last row
// whose band lies inside the client area.
bool RowBandShown(wxWindow* AControl, wxRect ABand) {
  const wxRect client(wxPoint(0, 0), AControl->GetClientSize());
  return !ABand.IsEmpty() && client.Contains(ABand.GetTopLeft()) && ABand.GetBottom() <= client.GetBottom();
}

TRowControl MakeFontList(wxWindow* AParent) {
  auto* l = new TFontListBox(nullptr, AParent);
  l->SetName("fontlist");
  l->SetSize(360, 260);
  l->SetShowSubTitle(true);
  l->SetFontSize(14);
  l->OwnerData = true;
  auto reported = std::make_shared<std::string>();
  l->OnData = [](TComponent*, std::string& AName, std::string& AText, std::string& ASub, TFontStyles&, int AIndex) {
    AName = "DejaVu Sans " + Num(AIndex);
    AText = "Row " + Num(AIndex);
    ASub = AName;
  };
  l->OnSelectFont = [reported](TComponent*, const std::string& AName) { *reported = AName; };
  l->SetCount(kRows);
  TRowControl c;
  c.Control = l;
  c.Count = [l] { return l->Count(); };
  c.Current = [l] { return l->ItemIndex(); };
  c.Top = [l] { return l->TopIndex(); };
  c.Shown = [l](int AIndex) {
    if (AIndex < l->TopIndex()) return false;
    int y = 0;
    for (int i = l->TopIndex(); i <= AIndex; ++i) {
      const int h = l->Rows()[static_cast<size_t>(i)].RowHeight;
      if (h <= 0) return false;
      y += h;
    }
    return y <= l->GetClientSize().y;
  };
  c.RowText = [](int AIndex) { return "DejaVu Sans " + Num(AIndex); };
  c.Reported = [reported] { return *reported; };
  c.Page = [l] { return l->LargeChange(); };
  c.ExactPage = true;
  return c;
}

TRowControl MakeVirtualListBox(wxWindow* AParent) {
  auto* l = new TVirtualListBox(nullptr, AParent);
  l->SetName("virtuallistbox");
  l->SetSize(360, 260);
  for (int i = 0; i < kRows; ++i) l->AddItem("Item " + Num(i), i, "s" + Num(i), true, i);
  auto reported = std::make_shared<std::string>();
  // The line the list reports as chosen, when it says so.
  auto current = [l] {
    for (int i = 0; i < l->Count(); ++i)
      if (l->IsCurrent(static_cast<size_t>(i))) return i;
    return -1;
  };
  l->OnSelectionChange = [l, current, reported](TComponent*) {
    const int s = current();
    *reported = s >= 0 && s < l->Count() && l->IsSelected(static_cast<size_t>(s))
                    ? l->Items()[static_cast<size_t>(s)].Caption
                    : std::string();
  };
  TRowControl c;
  c.Control = l;
  c.Count = [l] { return l->Count(); };
  c.Current = current;
  c.Top = [l] { return static_cast<int>(l->GetVisibleRowsBegin()); };
  c.Shown = [l](int AIndex) { return l->IsRowVisible(static_cast<size_t>(AIndex)) &&
                                     RowBandShown(l, l->GetItemRect(static_cast<size_t>(AIndex))); };
  c.RowText = [](int AIndex) { return "Item " + Num(AIndex); };
  c.Reported = [reported] { return *reported; };
  c.Page = [l] { return static_cast<int>(l->GetVisibleRowsEnd() - l->GetVisibleRowsBegin()); };
  return c;
}

TRowControl MakeListView(wxWindow* AParent) {
  auto* l = new TVirtualListView(nullptr, AParent);
  l->SetName("listview");
  l->SetSize(360, 260);
  l->AddColumn(vlvColCustomStr, 0, "Name", 200, 1);
  for (int i = 0; i < kRows; ++i) l->AddItem(100 + i, {"Row " + Num(i)}, {});
  auto reported = std::make_shared<std::string>();
  l->OnSelectVirtualListItem = [reported](TVirtualListViewRows*, int32_t, bool ASelected, int32_t, int32_t AID) {
    if (ASelected) *reported = "id " + std::to_string(AID);
  };
  TRowControl c;
  c.Control = l;
  c.Count = [l] { return l->GetItemCount(); };
  c.Current = [l] {
    return static_cast<int>(l->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
  };
  c.Top = [l] { return static_cast<int>(l->GetTopItem()); };
  c.Shown = [l](int AIndex) {
    wxRect r;
    return l->GetItemRect(AIndex, r) && RowBandShown(l, r);
  };
  c.RowText = [l](int AIndex) {
    const int item = l->ItemIndexOfRow(AIndex);
    return item < 0 ? std::string() : "id " + std::to_string(l->ItemRecords[static_cast<size_t>(item)].ID);
  };
  c.Reported = [reported] { return *reported; };
  c.Page = [l] { return l->GetCountPerPage(); };
  return c;
}

TRowControl MakeFolderTree(wxWindow* AParent) {
  auto* t = new TDirTreeView(nullptr, AParent);
  t->SetName("foldertree");
  t->SetSize(360, 260);
  t->SetRoot(FolderRoot().string());
  // The rows: the top folder and its sub-folders, in the order shown (the
  // nodes whose parents are all open).
  auto rows = [t] {
    std::vector<wxTreeItemId> out;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& ANode) {
      out.push_back(ANode);
      if (!t->IsExpanded(ANode)) return;
      wxTreeItemIdValue cookie;
      for (wxTreeItemId c = t->GetFirstChild(ANode, cookie); c.IsOk(); c = t->GetNextChild(ANode, cookie)) walk(c);
    };
    if (t->GetRootItem().IsOk()) walk(t->GetRootItem());
    return out;
  };
  auto indexOf = [rows](const wxTreeItemId& AItem) {
    const auto r = rows();
    const auto it = std::find(r.begin(), r.end(), AItem);
    return AItem.IsOk() && it != r.end() ? static_cast<int>(it - r.begin()) : -1;
  };
  TRowControl c;
  c.Control = t;
  c.Count = [rows] { return static_cast<int>(rows().size()); };
  c.Current = [t, indexOf] { return indexOf(t->GetFocusedItem()); };
  c.Top = [t, indexOf] { return indexOf(t->GetFirstVisibleItem()); };
  c.Shown = [t, rows](int AIndex) {
    const auto r = rows();
    wxRect band;
    return AIndex >= 0 && AIndex < static_cast<int>(r.size()) && t->GetBoundingRect(r[static_cast<size_t>(AIndex)], band) &&
           RowBandShown(t, band);
  };
  c.RowText = [t, rows](int AIndex) {
    const auto r = rows();
    return AIndex >= 0 && AIndex < static_cast<int>(r.size()) ? t->GetNodePath(r[static_cast<size_t>(AIndex)])
                                                              : std::string();
  };
  // The folder the tree holds as its value.
  c.Reported = [t] { return t->Path(); };
  c.Page = [t] {
    wxRect band;
    const wxTreeItemId first = t->GetRootItem();
    if (!first.IsOk() || !t->GetBoundingRect(first, band) || band.height <= 0) return 1;
    return std::max(t->GetClientSize().y / band.height, 1);
  };
  return c;
}

// The file list, with one or more rows to select: a file for each row, from
// a folder of its own, added the way the list adds files. The current row is
// the selected one (a plain key selects one row only).
TRowControl MakeFileList(wxWindow* AParent, bool AMultiSelect) {
  static const fs::path folder = [] {
    fs::path r = fs::path(testing::TempDir()) / ("vx_listkeys_files_" + std::to_string(::getpid()));
    fs::remove_all(r);
    fs::create_directories(r);
    for (int i = 0; i < kRows; ++i) std::fclose(std::fopen((r / ("f" + Num(i) + ".txt")).c_str(), "w"));
    return r;
  }();
  auto* l = new TFileListView(nullptr, AParent);
  l->SetName("filelist");
  l->SetMultiSelect(AMultiSelect);
  l->SetSize(360, 260);
  TStrArray files;
  for (int i = 0; i < kRows; ++i) files.push_back((folder / ("f" + Num(i) + ".txt")).string());
  l->AddFiles(files, true);
  auto reported = std::make_shared<std::string>();
  l->OnSelectFileListItem = [reported](TFileListView*, int32_t, bool ASelected, int32_t, int32_t,
                                       const std::string& AFileName) {
    if (ASelected) *reported = AFileName;
  };
  TRowControl c;
  c.Control = l;
  c.Count = [l] { return l->RowCount(); };
  c.Current = [l] {
    return l->GetSelectedItemCount() > 1 ? -2 : static_cast<int>(l->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
  };
  c.Top = [l] { return static_cast<int>(l->GetTopItem()); };
  c.Shown = [l](int AIndex) {
    wxRect r;
    return l->GetItemRect(AIndex, r) && RowBandShown(l, r);
  };
  // The file of the row.
  c.RowText = [l](int AIndex) {
    const int item = l->ItemIndexOfRow(AIndex);
    return item < 0 ? std::string() : l->Model().Items()[static_cast<size_t>(item)].FilePath;
  };
  c.Reported = [reported] { return *reported; };
  c.Page = [l] { return l->GetCountPerPage(); };
  return c;
}

// The ID box with a text field (as it is made) or as a pure list.
TRowControl MakeIDComboBox(wxWindow* AParent, bool AAllowEditing) {
  auto* b = new TIDComboBox(nullptr, AParent);
  b->SetName("idcombobox");
  b->SetAllowEditing(AAllowEditing);
  b->SetSize(260, b->GetSize().y);
  for (int i = 0; i < kRows; ++i) b->AddItem("Choice " + Num(i), "c" + Num(i), 500 + i);
  auto reported = std::make_shared<std::string>();
  b->OnSelectionChange = [b, reported](TComponent*, const std::string&, int32_t AIntId) {
    const int i = b->IndexOfIntId(AIntId);
    *reported = i >= 0 ? b->GetItemCaption(i) : std::string("id ") + std::to_string(AIntId);
  };
  b->SetSelectedIntId(500);
  *reported = b->GetItemCaption(0);
  TRowControl c;
  c.Control = b;
  c.Count = [b] { return b->Count(); };
  // The row the box shows: its text.
  c.Current = [b] { return b->Box()->FindString(b->Box()->GetValue(), true); };
  c.Top = [] { return -1; };
  c.Shown = [](int) { return true; };
  c.RowText = [b](int AIndex) { return b->GetItemCaption(AIndex); };
  // The last change it passed on, and the value it holds: both the row shown.
  c.Reported = [b, reported] {
    const int held = b->IndexOfIntId(b->SelectedIntId());
    const std::string value = held >= 0 ? b->GetItemCaption(held) : std::string("(none)");
    return value == *reported ? value : "passed on " + *reported + ", holds " + value;
  };
  c.Page = [] { return 0; };
  c.DropDown = true;
  c.TextKeys = AAllowEditing;
  return c;
}

TRowControl MakeNumberComboBox(wxWindow* AParent) {
  auto* b = new TNumberComboBox(nullptr, AParent);
  b->SetName("numbercombobox");
  b->SetSize(260, b->GetSize().y);
  b->SetValueMin(0);
  b->SetValueMax(kRows - 1);
  b->SetValue(0);
  // Its value, which every change reports.
  auto reported = std::make_shared<std::string>(std::to_string(b->Value()));
  b->OnChange = [b, reported](TComponent*) { *reported = std::to_string(b->Value()); };
  TRowControl c;
  c.Control = b;
  c.Count = [b] { return static_cast<int>(b->Box()->GetCount()); };
  c.Current = [b] { return b->Box()->FindString(b->Box()->GetValue(), true); };
  c.Top = [] { return -1; };
  c.Shown = [](int) { return true; };
  c.RowText = [b](int AIndex) { return WxToStr(b->Box()->GetString(static_cast<unsigned>(AIndex))); };
  c.Reported = [b, reported] {
    const std::string value = std::to_string(b->Value());
    return value == *reported ? value : "passed on " + *reported + ", holds " + value;
  };
  c.Page = [] { return 0; };
  c.DropDown = true;
  return c;
}

// Every control that shows rows and is worked with keys.
const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"FontListBox", MakeFontList},   {"VirtualListBox", MakeVirtualListBox},
      {"VirtualListView", MakeListView},
      {"FileListView", [](wxWindow* AParent) { return MakeFileList(AParent, false); }},
      {"FileListViewMultiSelect", [](wxWindow* AParent) { return MakeFileList(AParent, true); }},
      {"DirTreeView", MakeFolderTree},
      {"IDComboBox", [](wxWindow* AParent) { return MakeIDComboBox(AParent, true); }},
      {"IDComboBoxList", [](wxWindow* AParent) { return MakeIDComboBox(AParent, false); }},
      {"NumberComboBox", MakeNumberComboBox},
  };
  return cases;
}


// The part of the screen that shows AWindow.
wxImage ShownPicture(wxWindow* AWindow) {
  const wxImage screen = VxGrabScreen();
  const wxRect r = VxScreenRectOf(AWindow).Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
  return r.IsEmpty() ? wxImage() : screen.GetSubImage(r);
}

bool SamePicture(const wxImage& A, const wxImage& B) {
  if (!A.IsOk() || !B.IsOk() || A.GetSize() != B.GetSize()) return false;
  return std::equal(A.GetData(), A.GetData() + 3 * A.GetWidth() * A.GetHeight(), B.GetData());
}

const char* KeyName(int AKey) {
  switch (AKey) {
    case WXK_UP: return "Up";
    case WXK_DOWN: return "Down";
    case WXK_PAGEUP: return "Page Up";
    case WXK_PAGEDOWN: return "Page Down";
    case WXK_HOME: return "Home";
    case WXK_END: return "End";
    default: return "?";
  }
}

class ListKeys : public testing::TestWithParam<TCase> {};

TEST_P(ListKeys, EveryKeyAndWheelMovesTheRowItShowsAndReports) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "keys", wxDefaultPosition, wxSize(480, 420));
  auto* panel = new wxPanel(frame);
  auto* before = new wxButton(panel, wxID_ANY, "Before", wxPoint(10, 8));
  TRowControl c = GetParam().Make(panel);
  c.Control->Move(10, 50);
  auto* after = new wxButton(panel, wxID_ANY, "After", wxPoint(10, 330));
  frame->Show();
  ASSERT_TRUE(VxWaitWindowSettled(frame));
  ASSERT_TRUE(VxWaitClickable(c.Control));
  const std::string what = GetParam().Name;
  const int n = c.Count();
  ASSERT_GE(n, 10) << what;

  // Tab into the control from the button before it.
  ASSERT_TRUE(VxFocus(before));
  VxPressKey(WXK_TAB);
  ASSERT_TRUE(VxExpectFocusIn(c.Control)) << what << ": Tab did not reach the control";
  VxPressKey(WXK_HOME, wxMOD_NONE, c.Control);

  // The focus shows: the control looks different once the focus has left.
  {
    const wxImage focused = ShownPicture(c.Control);
    VxPressKey(WXK_TAB, wxMOD_NONE);
    ASSERT_TRUE(VxExpectFocusIn(after)) << what;
    const wxImage unfocused = ShownPicture(c.Control);
    EXPECT_FALSE(SamePicture(focused, unfocused)) << what << ": the control shows no mark of its focus";
    VxPressKey(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(VxExpectFocusIn(c.Control)) << what << ": Shift+Tab did not come back";
  }

  std::vector<std::string> found;
  auto check = [&](const std::string& AStep, int AExpected, int AFrom) {
    const int cur = c.Current();
    bool ok = true;
    if (AExpected >= 0 && cur != AExpected) {
      ADD_FAILURE() << what << ", " << AStep << " from row " << AFrom << ": row " << cur << ", not " << AExpected;
      ok = false;
    }
    if (!IsSelfOrChildOf(wxWindow::FindFocus(), c.Control)) {
      ADD_FAILURE() << what << ", " << AStep << ": the focus left the control";
      ok = false;
    }
    if (cur >= 0 && !c.Shown(cur)) {
      ADD_FAILURE() << what << ", " << AStep << ": the current row " << cur << " is not shown";
      ok = false;
    }
    if (cur >= 0 && c.Reported() != c.RowText(cur)) {
      ADD_FAILURE() << what << ", " << AStep << ": reports \"" << c.Reported() << "\" while row " << cur << " is \""
                    << c.RowText(cur) << "\"";
      ok = false;
    }
    found.push_back(AStep + " " + std::to_string(AFrom) + "->" + std::to_string(cur) + (ok ? "" : " FAULT"));
    // Back into the control for the next step when the focus left it.
    if (!IsSelfOrChildOf(wxWindow::FindFocus(), c.Control)) VxFocus(c.Control);
  };
  auto key = [&](int AKey) {
    const int from = c.Current();
    const int page = c.Page();
    int expected = -1;
    switch (AKey) {
      case WXK_UP: expected = std::max(from - 1, 0); break;
      case WXK_DOWN: expected = std::min(from + 1, n - 1); break;
      case WXK_HOME: expected = c.TextKeys ? from : 0; break;
      case WXK_END: expected = c.TextKeys ? from : n - 1; break;
      case WXK_PAGEDOWN:
        if (c.DropDown) expected = n - 1;
        else if (c.ExactPage) expected = std::min(from + page, n - 1);
        break;
      case WXK_PAGEUP:
        if (c.DropDown) expected = 0;
        else if (c.ExactPage) expected = std::max(from - page, 0);
        break;
    }
    VxPressKey(AKey, wxMOD_NONE);
    VxRunPendingEvents(50);
    const int cur = c.Current();
    if (expected < 0) {
      // A page forward or back: by at least one row and at most a page and one.
      const bool down = AKey == WXK_PAGEDOWN;
      const bool atEnd = down ? from == n - 1 : from == 0;
      const bool ok = atEnd ? cur == from
                            : (down ? cur > from && cur <= std::min(from + page + 1, n - 1)
                                    : cur < from && cur >= std::max(from - page - 1, 0));
      if (!ok)
        ADD_FAILURE() << what << ", " << KeyName(AKey) << " from row " << from << " (page " << page << "): row " << cur;
    }
    check(KeyName(AKey), expected, from);
  };
  auto wheel = [&](bool AUp) {
    const int from = c.Current();
    const int top = c.Top();
    const wxSize s = c.Control->GetClientSize();
    VxWheelAt(c.Control, wxPoint(s.x / 3, s.y / 2), AUp);
    VxRunPendingEvents(50);
    const std::string step = AUp ? "wheel up" : "wheel down";
    if (c.DropDown) {
      // The choice moves by one row the turn's way, and is what the box reports.
      check(step, AUp ? std::max(from - 1, 0) : std::min(from + 1, n - 1), from);
      return;
    }
    // A list scrolls its rows the turn's way (or stays at its end); the
    // current row stays.
    const int nowTop = c.Top();
    if (AUp ? nowTop > top : nowTop < top)
      ADD_FAILURE() << what << ", " << step << ": the top row went from " << top << " to " << nowTop;
    EXPECT_EQ(c.Current(), from) << what << ", " << step << ": the current row changed";
    found.push_back(step + " top " + std::to_string(top) + "->" + std::to_string(nowTop));
  };

  key(WXK_HOME);
  key(WXK_DOWN);
  key(WXK_DOWN);
  key(WXK_UP);
  key(WXK_PAGEDOWN);
  key(WXK_PAGEDOWN);
  key(WXK_PAGEDOWN);
  key(WXK_PAGEUP);
  key(WXK_END);
  key(WXK_DOWN);
  wheel(false);
  wheel(true);
  key(WXK_PAGEUP);
  key(WXK_HOME);
  key(WXK_UP);
  wheel(false);
  wheel(true);
  std::string log;
  for (const auto& f : found) log += "  " + f + "\n";
  std::printf("%s:\n%s", what.c_str(), log.c_str());
  frame->Destroy();
  VxRunPendingEvents();
}

INSTANTIATE_TEST_SUITE_P(Controls, ListKeys, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TCase>& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
