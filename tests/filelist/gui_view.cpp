// The file list control on the screen with 1,000 generated files, driven by
// real key presses and mouse events through the X server: columns and their
// order, sorting by header click, the popup menu, renaming a file in place,
// dragging rows; export in every format and import back (spreadsheets also
// opened by LibreOffice); settings; language switches; links of host menu
// items and buttons; the list staying responsive while readers work.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxHangGuard.h"
#include "../platform/VxOddFiles.h"
#include "../platform/VxSaveCheck.h"
#include "FileListViewSpr.h"
#include "QNKCheckMarkImages.h"
#include "QNKDocINI.h"
#include "QNKFileListViewColumnsDialog.h"
#include "QNKFileListViewListInfo.h"
#include "QNKProgressDialogs.h"
#include "QNKRegExprFuncs.h"
#include "QNKSysIcons.h"
#include "SprResGlobal.h"
#include "VxDialogs.h"
#include "VxLayout.h"
#include "VxMenus.h"
#include "../platform/VxMenuDriver.h"
#include "VxServices.h"
#include "VxStdCtrls.h"
#include "filelist_test_util.h"

namespace {

// A new temporary folder, removed with the others when the program ends.
std::string MakeTempDir() {
  static std::vector<std::string> made;
  if (made.empty())
    std::atexit([] {
      std::error_code ec;
      for (const auto& d : made) std::filesystem::remove_all(d, ec);
    });
  std::string t = testing::TempDir() + "vx_flv_XXXXXX";
  EXPECT_NE(mkdtemp(t.data()), nullptr);
  made.push_back(t);
  return t;
}

void WriteFile(const std::string& APath, const std::string& AData) {
  std::ofstream f(APath, std::ios::binary);
  f << AData;
}

std::string ReadFile(const std::string& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// ACount files "file<n>.txt" with n bytes each (so name and size orders agree).
TStrArray MakeFiles(const std::string& ADir, int ACount) {
  TStrArray r;
  for (int i = 0; i < ACount; ++i) {
    r.push_back(ADir + "/file" + std::to_string(i) + ".txt");
    WriteFile(r.back(), std::string(static_cast<size_t>(i), 'x'));
  }
  return r;
}

struct Host {
  wxFrame* Frame;
  TFileListViewSpr* List;
  explicit Host(wxLayoutDirection ADir = wxLayout_LeftToRight, int AWidth = 700) {
    Frame = new wxFrame(nullptr, wxID_ANY, "file list", wxPoint(0, 0));
    Frame->SetLayoutDirection(ADir);
    List = new TFileListViewSpr(nullptr, Frame);
    List->SetMultiSelect(true);
    Frame->SetClientSize(ScaleDesign(AWidth), ScaleDesign(360));
    Frame->Show();
    EXPECT_TRUE(VxRaiseAndWait(Frame)) << "the list's window did not come on the screen";
  }
  ~Host() {
    Frame->Destroy();
    VxRunPendingEvents();
  }
  wxPoint Cell(int ARow, int ACol, int ADx = 8) const {
    const wxRect r = List->GetCellRect(ARow, ACol);
    return List->RowsWindow()->ClientToScreen(wxPoint(r.x + ADx, r.y + r.height / 2));
  }
  void Focus() {
    EXPECT_TRUE(VxRaiseAndWait(Frame));
    List->RowsWindow()->SetFocus();
    VxExpectFocusIn(List);
  }
  TStrArray Paths() const {
    TStrArray r;
    for (const auto& it : List->Model().Items()) r.push_back(it.FilePath);
    return r;
  }
  wxString HeaderText(int ACol) const {
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    List->GetColumn(ACol, item);
    return item.GetText();
  }
};

using namespace fltest::input;

class FileListViewGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Dir = MakeTempDir();
    Files = MakeFiles(Dir, 1000);
  }
  static std::string Dir;
  static TStrArray Files;
};
std::string FileListViewGui::Dir;
TStrArray FileListViewGui::Files;

}  // namespace

TEST_F(FileListViewGui, ColumnsShownReorderedAndSortedByHeaderClicks) {
  Host h;
  TFileListView* L = h.List;
  ASSERT_EQ(L->GetColumnCount(), 4);
  EXPECT_EQ(h.HeaderText(0), "Name");
  EXPECT_EQ(h.HeaderText(1), "Date");
  EXPECT_EQ(h.HeaderText(2), "Size");
  EXPECT_EQ(h.HeaderText(3), "Path");
  L->Model().AddFiles(Files, true);
  ASSERT_EQ(L->GetItemCount(), 1000);
  // Reordered: the list columns follow, captions and texts alike.
  L->SetColumns({flvColSize, flvColNone, flvColName, flvColExt});
  ASSERT_EQ(L->GetColumnCount(), 3);
  EXPECT_EQ(h.HeaderText(0), "Size");
  EXPECT_EQ(h.HeaderText(1), "Name");
  EXPECT_EQ(h.HeaderText(2), "Format");
  EXPECT_EQ(L->GetItemText(5, 1), "file5.txt");
  EXPECT_EQ(L->GetItemText(5, 2), "TXT");
  // A real click on the "Name" header sorts ascending (natural order), the next descending.
  h.Focus();
  const wxRect r = L->GetCellRect(0, 1);
  const wxPoint header = L->RowsWindow()->ClientToScreen(wxPoint(r.x + 20, -8));
  Click(header);
  ASSERT_TRUE(VxWaitFor([&] { return L->GetItemText(0, 1) == "file0.txt" && L->GetItemText(10, 1) == "file10.txt"; }));
  VxRunPendingEvents(600);  // not a double click
  Click(header);
  ASSERT_TRUE(VxWaitFor([&] { return L->GetItemText(0, 1) == "file999.txt"; }));
  EXPECT_EQ(L->GetItemText(999, 1), "file0.txt");
  // The size column sorts by value, not by text.
  const wxPoint sizeHeader = L->RowsWindow()->ClientToScreen(wxPoint(L->GetCellRect(0, 0).x + 20, -8));
  VxRunPendingEvents(600);  // not a double click
  Click(sizeHeader);
  ASSERT_TRUE(VxWaitFor([&] { return L->Model().Items()[0].Size == 0 && L->Model().Items()[999].Size == 999; }));
  // Column choice through the offered columns: order and visibility.
  for (auto t : {flvColName, flvColSize, flvColDate, flvColPath}) {
    auto& c = L->Model().ColumnInfos()[static_cast<size_t>(L->GetColumnInfoIndex(t, 0, false))];
    c.Offered = true;
  }
  TFileListViewColumnVisInfoArray info = {{L->GetColumnInfoIndex(flvColPath, 0, false), true},
                                          {L->GetColumnInfoIndex(flvColName, 0, false), true},
                                          {L->GetColumnInfoIndex(flvColDate, 0, false), false}};
  L->ApplyColumnVisInfo(info, true, false);
  ASSERT_EQ(L->GetColumnCount(), 2);
  EXPECT_EQ(h.HeaderText(0), "Path");
  EXPECT_EQ(h.HeaderText(1), "Name");
  TFileListViewColumnVisInfoArray back;
  L->GetCurrentColumnVisInfo(back);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].Index, info[0].Index);
  EXPECT_FALSE(back[2].Visible);
}

// The list shows name, size and path, 100, 100 and 200 wide.
static void ShowNameSizeAndPathColumns(TFileListView* L) {
  L->SetColumns({flvColName, flvColSize, flvColPath});
  auto& infos = L->Model().ColumnInfos();
  infos[static_cast<size_t>(L->ColumnIndexes()[0])].Width = 100;
  infos[static_cast<size_t>(L->ColumnIndexes()[1])].Width = 100;
  infos[static_cast<size_t>(L->ColumnIndexes()[2])].Width = 200;
}

TEST_F(FileListViewGui, ColumnAutoSizeSharesTheWidthAndKeepsItWhenThereIsNothingToShare) {
  Host h;
  TFileListView* L = h.List;
  ShowNameSizeAndPathColumns(L);
  EXPECT_EQ(L->AutoSizedWidths(425), (TIntArray{100, 100, 200}));
  EXPECT_EQ(L->AutoSizedWidths(225), (TIntArray{50, 50, 100}));
  auto& infos = L->Model().ColumnInfos();
  for (int i = 0; i < 3; ++i) infos[static_cast<size_t>(L->ColumnIndexes()[static_cast<size_t>(i)])].Width = 0;
  EXPECT_EQ(L->AutoSizedWidths(425), (TIntArray{0, 0, 0}));
  EXPECT_EQ(L->AutoSizedWidths(10).size(), 3u);
}

// The room kept back is 25 design pixels, scaled like the list's width: at
// 144 pixels per inch a list 438 wide shares out 438 - 38.
TEST_F(FileListViewGui, ColumnAutoSizeKeepsBackScaledRoom) {
  Host h;
  TFileListView* L = h.List;
  ShowNameSizeAndPathColumns(L);
  const struct {
    int PPI, ListWidth;
  } cases[] = {{96, 425}, {144, 438}};
  for (const auto& c : cases) {
    SetScreenPPIOverride(c.PPI);
    EXPECT_EQ(L->AutoSizedWidths(c.ListWidth), (TIntArray{100, 100, 200})) << c.PPI << " ppi";
  }
  SetScreenPPIOverride(0);
}

// An edited name reaches the host through OnCellChange; the list itself
// renames nothing (the host that wants the file renamed does it there).
// Enter moves the editor down, Tab along the row and on to the next row's
// first editable cell, Shift+Tab back to the previous row's last one.
TEST_F(FileListViewGui, EditedNamesReachTheHostWhichRenamesTheFile) {
  const std::string dir = MakeTempDir();
  const TStrArray files = MakeFiles(dir, 3);
  Host h;
  TFileListView* L = h.List;
  L->Model().AddFiles(files, true);
  auto& nameCol = L->Model().ColumnInfos()[static_cast<size_t>(L->GetColumnInfoIndex(flvColName, 0, false))];
  nameCol.EditType = flvEditText;
  int done = 0;
  std::vector<std::pair<std::string, std::string>> changes;
  L->OnCellChangeDone = [&](TFileListView*) { ++done; };
  L->OnCellChange = [&](TFileListView* S, const TFileListViewCellInfo& ACell, int32_t AIndex, int32_t,
                        const std::string& AOld, const std::string& ANew, bool& ACanChange) {
    changes.emplace_back(AOld, ANew);
    EXPECT_EQ(ACell.ColumnType, flvColName);
    // The host's rename: the file on disk and the list's record.
    const std::string target = dir + "/" + ANew;
    ACanChange = std::rename(S->Model().Items()[static_cast<size_t>(AIndex)].FilePath.c_str(), target.c_str()) == 0 &&
                 S->Model().RenameItem(AIndex, target);
  };
  h.Focus();
  wxWindow* rows = L->RowsWindow();
  ASSERT_TRUE(VxDoubleClickAt(rows, rows->ScreenToClient(h.Cell(0, 0))));
  ASSERT_TRUE(VxWaitFor([&] { return L->Editing(); }));
  auto* edit = dynamic_cast<wxTextCtrl*>(L->CellEditor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetValue(), "file0.txt");
  edit->SelectAll();
  TypeText("renamed.txt");
  Key(WXK_RETURN);
  // Enter stores and moves the editor one row down.
  ASSERT_TRUE(VxWaitFor([&] { return L->Editing() && dynamic_cast<wxTextCtrl*>(L->CellEditor()); }));
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"file0.txt", "renamed.txt"}}));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(wxFileExists(dir + "/renamed.txt"));
  EXPECT_FALSE(wxFileExists(dir + "/file0.txt"));
  EXPECT_EQ(L->GetItemText(0, 0), "renamed.txt");
  EXPECT_EQ(dynamic_cast<wxTextCtrl*>(L->CellEditor())->GetValue(), "file1.txt");
  // Tab: no further editable cell in row 1, so the name of row 2.
  Key(WXK_TAB);
  ASSERT_TRUE(VxWaitFor([&] {
    auto* e = dynamic_cast<wxTextCtrl*>(L->CellEditor());
    return L->Editing() && e && e->GetValue() == "file2.txt";
  }));
  // Shift+Tab: back to the last editable cell of row 1.
  Key(WXK_TAB, wxMOD_SHIFT);
  ASSERT_TRUE(VxWaitFor([&] {
    auto* e = dynamic_cast<wxTextCtrl*>(L->CellEditor());
    return L->Editing() && e && e->GetValue() == "file1.txt";
  }));
  Key(WXK_ESCAPE);
  ASSERT_TRUE(VxWaitFor([&] { return !L->Editing(); }));
  // Every commit ends in OnCellChangeDone, also one without a change; only
  // the change reached the host.
  EXPECT_EQ(done, 3);
  EXPECT_EQ(changes.size(), 1u);
  // Without a host that renames, an edited name changes neither the disk nor the list.
  L->OnCellChange = nullptr;
  EXPECT_FALSE(L->SetCellValue(1, 0, "other.txt"));
  ASSERT_TRUE(VxDoubleClickAt(rows, rows->ScreenToClient(h.Cell(1, 0))));
  ASSERT_TRUE(VxWaitFor([&] { return L->Editing(); }));
  dynamic_cast<wxTextCtrl*>(L->CellEditor())->SelectAll();
  TypeText("other.txt");
  Key(WXK_RETURN);
  VxWaitFor([&] { return done >= 4; }, 30000);
  EXPECT_EQ(done, 4);
  EXPECT_TRUE(wxFileExists(files[1]));
  EXPECT_FALSE(wxFileExists(dir + "/other.txt"));
  EXPECT_EQ(L->Model().Items()[1].FilePath, files[1]);
  // The neighbours at the edges are cleared records.
  const TFileListViewCellInfo first = L->GetFirstCellOfRow(0), last = L->GetLastCellOfRow(2);
  EXPECT_EQ(first.VisibleColumn, 0);
  EXPECT_EQ(last.VisibleColumn, L->GetColumnCount() - 1);
  EXPECT_EQ(L->GetNextCellLeft(first).ItemIndex, -1);
  EXPECT_EQ(L->GetNextCellRight(last).ItemIndex, -1);
  EXPECT_EQ(L->GetNextCellDown(last).ItemIndex, -1);
  EXPECT_EQ(L->GetFirstCellOfRow(3).ItemIndex, -1);
}

TEST_F(FileListViewGui, ScrollingClosesTheEditorWithoutStoring) {
  const std::string dir = MakeTempDir();
  const TStrArray files = MakeFiles(dir, 200);
  Host h;
  TFileListView* L = h.List;
  L->Model().AddFiles(files, true);
  L->Model().ColumnInfos()[static_cast<size_t>(L->GetColumnInfoIndex(flvColName, 0, false))].EditType = flvEditText;
  h.Focus();
  ASSERT_TRUE(VxDoubleClickAt(L->RowsWindow(), L->RowsWindow()->ScreenToClient(h.Cell(0, 0))));
  ASSERT_TRUE(VxWaitFor([&] { return L->Editing(); }));
  dynamic_cast<wxTextCtrl*>(L->CellEditor())->ChangeValue("scrolled away.txt");
  // Rows scrolled by code (as keys scroll them): the editor closes at the
  // next paint and nothing is renamed.
  L->ScrollList(0, 5 * L->GetCellRect(0, 0).height);
  ASSERT_TRUE(VxWaitFor([&] { return !L->Editing(); })) << "top row " << L->GetTopItem();
  EXPECT_TRUE(wxFileExists(files[0]));
  EXPECT_FALSE(wxFileExists(dir + "/scrolled away.txt"));
}

TEST_F(FileListViewGui, DraggingRowsRearrangesAndKeysSelectAndRemove) {
  Host h;
  TFileListView* L = h.List;
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 6), true);
  int moved = 0;
  L->OnRearrangingDone = [&](TFileListView*) { ++moved; };
  h.Focus();
  Click(h.Cell(1, 0));
  ASSERT_TRUE(VxDragMouse(h.Cell(1, 0), h.Cell(4, 0)));
  VxWaitFor([&] { return moved > 0; }, 30000);
  EXPECT_EQ(moved, 1);
  const TStrArray order = h.Paths();
  EXPECT_EQ(order[4], Files[1]);
  EXPECT_EQ(order[3], Files[4]);
  // Ctrl+A selects every row; Shift+Ctrl+A does not; Delete removes the selection.
  Click(h.Cell(0, 0));
  Key('A', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(L->GetSelectedItemCount(), 1);
  Key('A', wxMOD_CONTROL);
  EXPECT_EQ(L->GetSelectedItemCount(), 6);
  Click(h.Cell(2, 0));
  Key(WXK_DELETE, wxMOD_SHIFT);  // removes the rows not selected
  EXPECT_EQ(h.Paths(), (TStrArray{order[2]}));
}

TEST_F(FileListViewGui, PopupMenuShowsOnlyWhatApplies) {
  Host h;
  TFileListView* L = h.List;
  L->PopUpCustomItems = {{7, "Host below", 1, true, false}, {8, "Host above", 0, false, false}};
  L->SetShowStandardPopUpMenu(true);
  TMenuItem* m = L->PopupMenu();
  ASSERT_NE(m, nullptr);
  const auto shown = [&] {
    std::string r;
    for (int i = 0; i < m->Count(); ++i)
      if (m->Items(i)->Visible) r += (r.empty() ? "" : ",") + m->Items(i)->Caption;
    return r;
  };
  L->PopupMenuPopup();
  // An empty list: host item above, adding, import, filter, columns; no stray separators.
  EXPECT_EQ(shown(), "Host above,-,Add Files...,Search Folder...,-,Import File List...,-,...,Columns...")
      << "the base texts leave the filter caption empty";
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 5), true);
  L->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  L->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  L->PopupMenuPopup();
  const std::string withSelection = shown();
  EXPECT_NE(withSelection.find("Remove selected,Remove not selected"), std::string::npos) << withSelection;
  EXPECT_NE(withSelection.find(",-,Host below"), std::string::npos) << withSelection;
  EXPECT_EQ(withSelection.find("Remove Files with Status"), std::string::npos) << "no status column shown";
  // Every row selected: the partial-selection commands go.
  L->SelectAll();
  L->PopupMenuPopup();
  EXPECT_EQ(shown().find("Remove selected"), std::string::npos);
  EXPECT_NE(shown().find("Remove all"), std::string::npos);
  // With a status column the status sub-menu shows only statuses that occur.
  L->SetColumns({flvColName, flvColStatus});
  L->PopupMenuPopup();
  for (int i = 0; i < m->Count(); ++i)
    if (m->Items(i)->Tag() == 6) {
      EXPECT_TRUE(m->Items(i)->Visible);
      EXPECT_TRUE(m->Items(i)->Items(0)->Visible);
      EXPECT_FALSE(m->Items(i)->Items(1)->Visible);
    }
  // Clicking: the host item gets its ID and the selected row's item; "Remove not selected" works.
  int32_t gotId = 0, gotIndex = -5;
  TComponent* gotSender = nullptr;
  L->OnPopUpClick = [&](TComponent* ASender, int32_t AID, int32_t, int32_t AIndex, int32_t, const std::string&) {
    gotSender = ASender;
    gotId = AID;
    gotIndex = AIndex;
  };
  L->ClearSelection();
  L->PopupMenuPopup();
  TMenuItem* hostBelow = nullptr;
  for (int i = 0; i < m->Count(); ++i)
    if (m->Items(i)->Tag() == 100) hostBelow = m->Items(i);
  ASSERT_NE(hostBelow, nullptr);
  hostBelow->Click();
  EXPECT_EQ(gotSender, hostBelow) << "the clicked menu item is the sender";
  EXPECT_EQ(gotId, 7);
  EXPECT_EQ(gotIndex, -1);
  L->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  for (int i = 0; i < m->Count(); ++i)
    if (m->Items(i)->Tag() == 5) m->Items(i)->Click();
  EXPECT_EQ(h.Paths(), (TStrArray{Files[3]}));
  // Switched off and on, the menu is built afresh.
  L->SetShowStandardPopUpMenu(false);
  EXPECT_EQ(L->PopupMenu(), nullptr);
}

// The ink of each row of a menu on the screen: per item label, the first
// and last columns (screen x) whose pixels differ clearly from the label's
// own background. Rows not drawn yet have none.
static std::vector<std::pair<int, int>> MenuRowInk(void* AMenu) {
  std::vector<std::pair<int, int>> ink;
  int x = 0, y = 0, w = 0, h = 0;
  if (!VxWidgetScreenRect(AMenu, x, y, w, h) || w <= 0 || h <= 0) return ink;
  // What the X server shows there (the menu is a window of its own, over
  // the list's window).
  const std::string file = testing::TempDir() + "vx_flv_menu_" + std::to_string(::getpid()) + ".png";
  wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d +repage %s", w, h, x, y, wxString::FromUTF8(file)),
            wxEXEC_SYNC);
  wxImage img;
  const bool loaded = img.LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
  std::remove(file.c_str());
  if (!loaded || img.GetWidth() != w || img.GetHeight() != h) return ink;
  const auto shade = [&](int AX, int AY) { return img.GetRed(AX, AY) + img.GetGreen(AX, AY) + img.GetBlue(AX, AY); };
  for (void* label : VxWidgetTree(AMenu)) {
    int lx = 0, ly = 0, lw = 0, lh = 0;
    if (VxWidgetTypeName(label) != "GtkAccelLabel" || !VxWidgetScreenRect(label, lx, ly, lw, lh)) continue;
    const int left = lx - x, top = ly - y;
    if (left < 0 || top < 0 || left + lw > w || top + lh > h) continue;
    std::map<int, int> shades;
    for (int cy = top; cy < top + lh; ++cy)
      for (int cx = left; cx < left + lw; ++cx) ++shades[shade(cx, cy)];
    int background = 0, most = 0;
    for (const auto& [value, count] : shades)
      if (count > most) most = count, background = value;
    int first = -1, last = -1;
    for (int cx = left; cx < left + lw; ++cx)
      for (int cy = top; cy < top + lh; ++cy)
        if (std::abs(shade(cx, cy) - background) > 150) {
          if (first < 0) first = cx;
          last = cx;
          break;
        }
    if (first >= 0) ink.emplace_back(lx + first - left, lx + last - left);
  }
  return ink;
}

// The popup menu reads as the list does. A real right click opens it; once
// it is on the screen it is looked at from inside its own loop and Escape
// closes it: beside a right-to-left list the menu hangs to the left of the
// mouse, every row reads right to left and its text stands at the row's
// right end (the captions differ in length, so their left ends are ragged);
// beside a left-to-right list all of it the other way round. The menu opens
// once per click: closing it does not bring it back.
TEST_F(FileListViewGui, PopupMenuReadsInTheListsDirection) {
  for (const wxLayoutDirection dir : {wxLayout_LeftToRight, wxLayout_RightToLeft}) {
    const bool rtl = dir == wxLayout_RightToLeft;
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    Host h(dir);
    TFileListView* L = h.List;
    L->SetShowStandardPopUpMenu(true);
    L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 3), true);
    VxRunPendingEvents(100);
    struct TSeen {
      int Opened = 0;
      bool Done = false, Drawn = false;
      wxPoint Mouse;
      wxRect Menu;
      int MenuDirection = 0;
      std::vector<int> ItemDirections;
      std::vector<std::pair<int, int>> Ink;
    };
    auto seen = std::make_shared<TSeen>();
    const unsigned long releases = VxInputReleasesSeen();
    // Closes the shown menu with Escape once the click's release has reached
    // it; should Escape not close it, the toolkit takes it down: the test
    // never waits on an open menu.
    const auto close = [releases](void* AMenu) {
      VxWaitFor([&] { return VxInputReleasesSeen() > releases; }, 30000);
      VxRunPendingEvents(50);
      int x, y, w, hgt;
      wxUIActionSimulator().Char(WXK_ESCAPE);
      VxWaitFor([&] { return !VxWidgetScreenRect(AMenu, x, y, w, hgt); }, 30000);
      if (VxWidgetScreenRect(AMenu, x, y, w, hgt)) {
        ADD_FAILURE() << "Escape did not close the menu";
        if (const auto popdown = ToolkitFunction<void (*)(void*)>("gtk_menu_popdown")) popdown(AMenu);
      }
    };
    auto onOpen = [seen, L, close](wxMenuEvent& e) {
      e.Skip();
      if (!e.GetMenu()) return;
      void* menu = e.GetMenu()->m_menu;
      if (++seen->Opened > 1) {
        L->CallAfter([menu, close] { close(menu); });
        return;
      }
      seen->Mouse = wxGetMousePosition();
      L->CallAfter([seen, menu, close] {
        int items = 0;
        for (void* w : VxWidgetTree(menu)) items += VxWidgetTypeName(w) == "GtkMenuItem" ? 1 : 0;
        // Every row drawn: each shows its text.
        seen->Drawn = items > 0 && VxWaitFor([&] {
                        seen->Ink = MenuRowInk(menu);
                        return static_cast<int>(seen->Ink.size()) == items;
                      }, 30000);
        int x = 0, y = 0, w = 0, hgt = 0;
        VxWidgetScreenRect(menu, x, y, w, hgt);
        seen->Menu = wxRect(x, y, w, hgt);
        seen->MenuDirection = VxWidgetDirection(menu);
        for (void* item : VxWidgetTree(menu))
          if (VxWidgetTypeName(item) == "GtkMenuItem") seen->ItemDirections.push_back(VxWidgetDirection(item));
        close(menu);
        seen->Done = true;
      });
    };
    L->Bind(wxEVT_MENU_OPEN, onOpen);
    const bool clicked = VxRightClickOn(L->RowsWindow());
    const bool done = VxWaitFor([&] { return seen->Done; }, 30000);
    VxRunPendingEvents(300);  // a menu that opens once more does so now
    L->Unbind(wxEVT_MENU_OPEN, onOpen);
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(done) << "the right click opened no popup menu";
    EXPECT_EQ(seen->Opened, 1) << "the menu came back after Escape";
    ASSERT_TRUE(seen->Drawn) << "the menu's rows were never drawn";
    const int want = rtl ? 2 : 1;  // GTK's right-to-left and left-to-right
    EXPECT_EQ(seen->MenuDirection, want);
    ASSERT_GE(seen->ItemDirections.size(), 5u);
    for (int d : seen->ItemDirections) EXPECT_EQ(d, want);
    // Where the menu hangs: from the mouse towards the reading side's end.
    if (rtl)
      EXPECT_LE(seen->Menu.GetRight(), seen->Mouse.x + 2)
          << "menu " << seen->Menu.x << "+" << seen->Menu.width << ", mouse " << seen->Mouse.x;
    else
      EXPECT_GE(seen->Menu.x, seen->Mouse.x - 2) << "menu " << seen->Menu.x << ", mouse " << seen->Mouse.x;
    // The rows' texts line up at the reading side and are ragged at the other.
    int minFirst = INT32_MAX, maxFirst = -1, minLast = INT32_MAX, maxLast = -1;
    for (const auto& [first, last] : seen->Ink) {
      minFirst = std::min(minFirst, first);
      maxFirst = std::max(maxFirst, first);
      minLast = std::min(minLast, last);
      maxLast = std::max(maxLast, last);
    }
    const std::string ends = "texts start " + std::to_string(minFirst) + ".." + std::to_string(maxFirst) +
                             ", end " + std::to_string(minLast) + ".." + std::to_string(maxLast);
    EXPECT_LE(rtl ? maxLast - minLast : maxFirst - minFirst, 2) << ends;
    EXPECT_GE(rtl ? maxFirst - minFirst : maxLast - minLast, 20) << ends;
    EXPECT_EQ(L->GetItemCount(), 3) << "Escape ran no command";
  }
}

// With a filter on and every shown row selected the selection is still not
// every item: both partial-selection commands are offered, and "Remove
// selected", chosen with a right click and the keys, removes the shown rows.
TEST_F(FileListViewGui, PopupMenuWithAFilterOnOffersRemovingTheSelection) {
  Host h;
  TFileListView* L = h.List;
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 6), true);
  L->Model().Filters = {{flvColPath, ".*/file[0-2]\\.txt", 3, false, 0}};
  L->SetFilterOn(true);
  VxWaitFor([&] { return L->RowCount() == 3; }, 30000);
  ASSERT_EQ(L->RowCount(), 3);
  L->SetShowStandardPopUpMenu(true);
  h.Focus();
  Click(h.Cell(0, 0));
  Key('A', wxMOD_CONTROL);
  ASSERT_EQ(L->GetSelectedItemCount(), 3);
  TMenuItem* m = L->PopupMenu();
  TMenuItem *removeSelected = nullptr, *removeNotSelected = nullptr;
  for (int i = 0; i < m->Count(); ++i) {
    if (m->Items(i)->Tag() == 4) removeSelected = m->Items(i);
    if (m->Items(i)->Tag() == 5) removeNotSelected = m->Items(i);
  }
  ASSERT_TRUE(removeSelected && removeNotSelected);
  L->PopupMenuPopup();
  EXPECT_TRUE(removeSelected->Visible);
  EXPECT_TRUE(removeNotSelected->Visible);
  ASSERT_TRUE(VxChoosePopupItem(L, m, removeSelected, L->ScreenToClient(h.Cell(1, 0))));
  VxWaitFor([&] { return h.Paths().size() <= 3; }, 30000);
  EXPECT_EQ(h.Paths(), (TStrArray{Files[3], Files[4], Files[5]}));
  EXPECT_EQ(L->RowCount(), 0) << "the filter shows none of the rest";
}

// A row filter whose regular expression runs out of steps is told to the user
// in the list's language, once per filter: the filter runs again on every
// sort, add and edit without a new message; another filter, or the same one
// set again after a filter that tested every row, is told of again.
TEST_F(FileListViewGui, FilterThatRunsOutOfStepsIsToldOncePerFilter) {
  Host h;
  TFileListViewSpr* L = h.List;
  VxMessageBoxAnswerer answers;
  SprSetLanguage(1);
  L->SetLanguage();
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 6), true);
  SetRegExCallStepBudget(20000);
  const TFileListViewFilterRec slow{flvColPath, "(.|..)*[!#]", 3, false, 0};
  const TFileListViewFilterRec slowToo{flvColPath, "(.|..)*[!%]", 3, true, 0};
  const TFileListViewFilterRec quick{flvColPath, ".*", 3, false, 0};
  L->Model().Filters = {slow};
  L->SetFilterOn(true);
  ASSERT_TRUE(VxWaitFor([&] { return answers.Requests.size() == 1; }));
  EXPECT_NE(answers.Requests[0].Text.find("Zeilenfilter"), std::string::npos) << answers.Requests[0].Text;
  EXPECT_EQ(answers.Requests[0].Text, L->Model().StrFilterRegexStopped);
  EXPECT_EQ(answers.Requests[0].Kind, mtWarning);
  EXPECT_EQ(L->RowCount(), 6) << "rows that could not be tested are shown";
  // The same filter again: sorting and adding run it, no new message.
  L->Model().Sort(flvColName, 0, true);
  L->Model().AddFiles(TStrArray{Files[6]}, true);
  L->Model().ApplyFilter();
  VxRunPendingEvents();
  EXPECT_EQ(answers.Requests.size(), 1u);
  // Another filter that runs out is told of.
  L->Model().Filters = {slowToo};
  L->Model().ApplyFilter();
  ASSERT_TRUE(VxWaitFor([&] { return answers.Requests.size() == 2; }));
  // A filter that tests every row, then the first one again.
  L->Model().Filters = {quick};
  L->Model().ApplyFilter();
  L->Model().Filters = {slow};
  L->Model().ApplyFilter();
  ASSERT_TRUE(VxWaitFor([&] { return answers.Requests.size() == 3; }));
  // The text follows the language.
  SprSetLanguage(0);
  L->SetLanguage();
  L->Model().Filters = {slowToo};
  L->Model().ApplyFilter();
  ASSERT_TRUE(VxWaitFor([&] { return answers.Requests.size() == 4; }));
  EXPECT_NE(answers.Requests[3].Text.find("row filter"), std::string::npos) << answers.Requests[3].Text;
  SetRegExCallStepBudget(0);
}

// Adding from folders with a name filter whose regular expression runs out of
// steps for some names: the files are added (their names could not be
// tested) and the user is told once per add in the list's language, also
// when one add searches several folders; an add whose names were all tested
// tells nothing.
TEST_F(FileListViewGui, NameFilterThatRunsOutOfStepsIsToldOncePerAdd) {
  Host h;
  TFileListViewSpr* L = h.List;
  L->ShowFileSearchProgressDialog = false;
  VxMessageBoxAnswerer answers;
  SprSetLanguage(1);
  L->SetLanguage();
  const std::string base = MakeTempDir();
  const std::string slow = std::string(30, 'a') + ".txt";
  TStrArray folders;
  for (const char* sub : {"one", "two"}) {
    folders.push_back(base + "/" + sub);
    std::filesystem::create_directories(folders.back());
    for (const std::string& n : {slow, std::string("report.doc"), std::string("bbb.txt")})
      std::ofstream(folders.back() + "/" + n) << n;
  }
  L->Model().FileNameFilter().SetFilter("^(a|aa)*[0-9]$|^rep", true, true, false);
  SetRegExCallStepBudget(2000);
  L->SearchFolders(folders);
  ASSERT_TRUE(VxWaitFor([&] { return answers.Requests.size() == 1; }));
  EXPECT_NE(answers.Requests[0].Text.find("Namensfilter"), std::string::npos) << answers.Requests[0].Text;
  EXPECT_EQ(answers.Requests[0].Text, L->Model().StrNameFilterRanOut);
  EXPECT_EQ(answers.Requests[0].Kind, mtWarning);
  EXPECT_EQ(L->RowCount(), 4) << "the names that could not be tested are added, bbb.txt is not";
  // One folder added on its own is an add of its own; the text follows the
  // language.
  SprSetLanguage(0);
  L->SetLanguage();
  L->Model().Clear();
  L->AddFolder(folders[0]);
  ASSERT_TRUE(VxWaitFor([&] { return answers.Requests.size() == 2; }));
  EXPECT_NE(answers.Requests[1].Text.find("name filter"), std::string::npos) << answers.Requests[1].Text;
  EXPECT_EQ(L->RowCount(), 2);
  // Both folders handed to one add (as a drop does): told once.
  L->Model().Clear();
  L->Model().AddFiles(folders, true);
  ASSERT_TRUE(VxWaitFor([&] { return answers.Requests.size() == 3; }));
  VxRunPendingEvents();
  EXPECT_EQ(answers.Requests.size(), 3u);
  EXPECT_EQ(L->RowCount(), 4);
  // A filter that tests every name tells nothing.
  L->Model().FileNameFilter().SetFilter("^rep", true, true, false);
  L->SearchFolders(folders);
  VxRunPendingEvents();
  SetRegExCallStepBudget(0);
  EXPECT_EQ(answers.Requests.size(), 3u);
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}

TEST_F(FileListViewGui, LinkedMenuItemsAndButtonsRunCommandsUntilUnlinked) {
  auto* h = new Host;
  TFileListView* L = h->List;
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 4), true);
  // The host's menu items stand in a popup menu of the host's button, where a
  // user chooses them with a right click and the keys.
  TMenuItem popup;
  TMenuItem item;
  item.Caption = "Remove all";
  popup.Add(&item);
  int hostClicks = 0;
  item.OnClick = [&](TComponent*) { ++hostClicks; };
  L->SetMenuItemRemoveAll(&item);
  EXPECT_EQ(L->MenuItemRemoveAll(), &item);
  auto* button = new TButton(nullptr, h->Frame);
  button->SetCaption("Remove");
  button->SetSize(ScaleDesign(400), ScaleDesign(300), ScaleDesign(120), ScaleDesign(32));
  button->Raise();
  SetPopupMenu(button, &popup);
  ASSERT_TRUE(VxWaitControlPlaced(button)) << "the button did not come on the screen";
  ASSERT_TRUE(VxChoosePopupItem(button, &popup, &item));
  EXPECT_EQ(hostClicks, 0) << "the list's command replaces the host's handler";
  EXPECT_EQ(L->Model().ItemCount(), 0);
  L->SetButtonRemoveAll(button);
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 2), true);
  ASSERT_TRUE(VxClickOn(button));
  EXPECT_EQ(L->Model().ItemCount(), 0);
  // A linked control that goes away is forgotten.
  {
    auto* temp = new TMenuItem;
    L->SetMenuItemExport(temp);
    delete temp;
    EXPECT_EQ(L->MenuItemExport(), nullptr);
  }
  // Relinking or unlinking leaves the earlier control running the command.
  TMenuItem other;
  other.Caption = "Remove all, too";
  popup.Add(&other);
  L->SetMenuItemRemoveAll(&other);
  EXPECT_EQ(L->MenuItemRemoveAll(), &other);
  L->SetMenuItemRemoveAll(&other);  // the same item again changes nothing
  EXPECT_EQ(L->MenuItemRemoveAll(), &other);
  L->SetButtonRemoveAll(nullptr);
  EXPECT_EQ(L->ButtonRemoveAll(), nullptr);
  for (TMenuItem* m : {&item, &other}) {
    L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 2), true);
    ASSERT_TRUE(m->OnClick);
    ASSERT_TRUE(VxChoosePopupItem(button, &popup, m));
    EXPECT_EQ(L->Model().ItemCount(), 0);
  }
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 2), true);
  ASSERT_TRUE(VxClickOn(button));
  EXPECT_EQ(L->Model().ItemCount(), 0) << "an unlinked button still runs the command";
  EXPECT_EQ(hostClicks, 0);
  // A second list linked to the same item after the first: freeing the first
  // leaves the item running the second's command; a handler the host put on
  // an item after linking it stays when the list goes.
  auto* h2 = new Host;
  h2->List->SetMenuItemRemoveAll(&other);
  TMenuItem hostItem;
  hostItem.Caption = "Host's own";
  popup.Add(&hostItem);
  h->List->SetMenuItemRemoveSelected(&hostItem);
  int hostItemClicks = 0;
  hostItem.OnClick = [&](TComponent*) { ++hostItemClicks; };
  // The list goes away: the handlers that are still its own are cleared; the
  // earlier controls run nothing.
  SetPopupMenu(button, nullptr);
  delete h;
  ASSERT_TRUE(other.OnClick) << "the second list's handler was cleared by the first list";
  // The items are chosen from the popup menu of a button in the second
  // list's window, with the mouse.
  auto* button2 = new TButton(nullptr, h2->Frame);
  button2->SetCaption("Menu");
  button2->SetSize(ScaleDesign(400), ScaleDesign(300), ScaleDesign(120), ScaleDesign(32));
  button2->Raise();
  SetPopupMenu(button2, &popup);
  ASSERT_TRUE(VxWaitControlPlaced(button2)) << "the button did not come on the screen";
  h2->List->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 2), true);
  ASSERT_TRUE(VxChoosePopupItem(button2, &popup, &other));
  EXPECT_EQ(h2->List->Model().ItemCount(), 0) << "the item runs the second list's command";
  ASSERT_TRUE(hostItem.OnClick) << "the host's own handler was erased";
  ASSERT_TRUE(VxChoosePopupItem(button2, &popup, &hostItem));
  EXPECT_EQ(hostItemClicks, 1);
  SetPopupMenu(button2, nullptr);
  delete h2;
  EXPECT_FALSE(other.OnClick);
  // No window shows the items any more (the button went with the second
  // list's window), so no input can reach them: Click() stands for a menu
  // that still holds one, whose click must not reach the freed list.
  item.Click();
}

// The add-files dialog's folder is the list's next start folder also when
// adding the chosen files raises.
TEST_F(FileListViewGui, AddFilesDialogTakesItsFolderBeforeAdding) {
  Host h;
  TFileListView* L = h.List;
  const std::string sub = MakeTempDir();
  const std::string file = sub + "/one.txt";
  std::ofstream(file) << "1";
  L->InitialDir = Dir;
  auto prev = SetFileDialogHandler([&](TFileDialog& D) {
    D.FileName = file;
    return true;
  });
  L->OnCanAdd = [](TFileListView*, const std::string&, int32_t, bool, bool&) {
    throw std::runtime_error("refused by the host");
  };
  bool raised = false;
  try {
    L->ShowAddFilesDialog();
  } catch (const std::exception&) {
    raised = true;
  }
  SetFileDialogHandler(std::move(prev));
  L->OnCanAdd = nullptr;
  EXPECT_TRUE(raised) << "the host's exception reaches the caller";
  EXPECT_EQ(L->InitialDir, sub);
}

TEST_F(FileListViewGui, ExportEveryFormatAndImportBackGivesTheSameRows) {
  const std::string out = MakeTempDir();
  Host h;
  TFileListView* L = h.List;
  L->Model().AddFiles(Files, true);
  L->Sort(flvColName, 0, true);  // the export keeps the list's order
  const TStrArray expected = h.Paths();
  VxMessageBoxAnswerer answers;
  for (const char* ext : {"filelist", "txt", "csv", "tsv", "xlsx", "ods", "dif", "html", "m3u", "m3u8"}) {
    SCOPED_TRACE(ext);
    const std::string file = out + "/list." + ext;
    ASSERT_TRUE(L->ExportFileListAs(file));
    Host h2;
    ASSERT_TRUE(h2.List->ImportFileLists({file}, false, true));
    EXPECT_EQ(h2.Paths(), expected);
  }
  EXPECT_TRUE(answers.Requests.empty());
  // The own format: exactly one path and LF per item.
  std::string own;
  for (const auto& p : expected) own += p + "\n";
  EXPECT_EQ(ReadFile(out + "/list.filelist"), own);
  // Python's csv module reads our CSV and TSV.
  for (const char* ext : {"csv", "tsv"}) {
    const std::string cmd = std::string("/usr/bin/python3 -c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1], "
                                        "newline='', encoding='utf-8'), delimiter=sys.argv[2])); print(len(rows)); "
                                        "print(rows[1][3])\" ") +
                            out + "/list." + ext + " " + (std::string(ext) == "tsv" ? "'\t'" : "','") + " > " + out +
                            "/py.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_EQ(ReadFile(out + "/py.txt"), "1001\n" + expected[0] + "\n") << ext;
  }
  // LibreOffice opens the spreadsheets: every path is in its CSV.
  const std::string profile = "file://" + out + "/lo_profile";
  for (const char* ext : {"xlsx", "ods"}) {
    const std::string conv = out + "/conv_" + ext;
    const std::string cmd = "soffice -env:UserInstallation=" + profile + " --headless --convert-to csv --outdir " + conv +
                            " " + out + "/list." + ext + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "LibreOffice is needed for this test: " << cmd;
    const std::string csv = ReadFile(conv + "/list.csv");
    ASSERT_FALSE(csv.empty()) << ext;
    for (const auto& p : {expected.front(), expected[500], expected.back()}) EXPECT_NE(csv.find(p), std::string::npos) << ext;
  }
  // The export into a folder that does not exist fails and says so; nothing is left behind.
  EXPECT_FALSE(L->ExportFileListAs("/nonexistent-folder-vx/list.xlsx"));
}

// The export dialog offers the list's own format and text files and writes the
// own format: one path and LF per item.
TEST_F(FileListViewGui, ExportDialogWritesTheOwnListFormat) {
  const std::string out = MakeTempDir();
  Host h;
  TFileListViewSpr* L = h.List;
  // The list's texts in English (without a language the file-list names are empty).
  SprSetLanguage(0);
  L->SetLanguage();
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 3), true);
  std::string filter;
  auto prev = SetFileDialogHandler([&](TFileDialog& D) {
    filter = D.Filter;
    D.FileName = out + "/list.txt";
    D.FilterIndex = 2;
    return true;
  });
  // Export... of the list's own popup menu, chosen with a right click and the keys.
  L->SetShowStandardPopUpMenu(true);
  TMenuItem* menu = L->PopupMenu();
  TMenuItem* exportItem = nullptr;
  for (int i = 0; i < menu->Count(); ++i)
    if (menu->Items(i)->Tag() == 16) exportItem = menu->Items(i);
  ASSERT_NE(exportItem, nullptr);
  h.Focus();
  Click(h.Cell(0, 0));
  L->PopupMenuPopup();
  ASSERT_TRUE(exportItem->Visible && exportItem->Enabled);
  ASSERT_TRUE(VxChoosePopupItem(L, menu, exportItem, L->ScreenToClient(h.Cell(1, 0))));
  std::string own;
  for (const auto& p : h.Paths()) own += p + "\n";
  VxWaitFor([&] { return ReadFile(out + "/list.txt") == own; }, 30000);
  SetFileDialogHandler(std::move(prev));
  EXPECT_EQ(filter, "File List|*.filelist|Text File|*.txt");
  EXPECT_EQ(ReadFile(out + "/list.txt"), own);
}

// A list file that is missing gives false, one whose loading raises an error
// passes the error on; neither shows a window of the list's own (the host
// decides what to tell the user) and the list stays as it was.
TEST_F(FileListViewGui, BrokenImportShowsNoMessageAndKeepsTheList) {
  const std::string dir = MakeTempDir();
  Host h;
  TFileListView* L = h.List;
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 3), true);
  const TStrArray before = h.Paths();
  WriteFile(dir + "/broken.xlsx", "PK\x03\x04 this is no spreadsheet");
  WriteFile(dir + "/broken.ods", std::string(100, '\0'));
  for (const std::string& file : {dir + "/broken.xlsx", dir + "/broken.ods", dir + "/missing.csv"}) {
    SCOPED_TRACE(file);
    VxMessageBoxAnswerer answers;
    if (file.ends_with(".csv"))
      EXPECT_FALSE(L->ImportFileLists({file, Files[7]}, false, true));
    else
      EXPECT_THROW(L->ImportFileLists({file, Files[7]}, false, true), std::exception);
    VxRunPendingEvents(50);  // a while for a message box, which must not come
    EXPECT_TRUE(answers.Requests.empty()) << answers.Requests[0].Text;
    EXPECT_EQ(h.Paths(), before);
  }
}

// A status without a name shows "?" in its row and as the cell's value.
TEST_F(FileListViewGui, StatusWithoutANameShowsAQuestionMark) {
  Host h;
  TFileListView* L = h.List;
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 4), true);
  L->SetColumns({flvColName, flvColStatus});
  const int32_t statuses[] = {0, 11, 12, -1};
  for (int32_t i = 0; i < 4; ++i) L->Model().ItemAt(i)->Status = statuses[i];
  L->Refresh();
  VxRunPendingEvents();
  const char* const want[] = {"New", "Error - Saving Failed", "?", "?"};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(L->GetItemText(i, 1), want[i]) << statuses[i];
    const wxPoint p = L->RowsWindow()->ScreenToClient(h.Cell(i, 1));
    const TFileListViewCellInfo c = L->GetCellInfoAt(p.x, p.y);
    EXPECT_EQ(c.ColumnType, flvColStatus);
    EXPECT_EQ(c.Text, want[i]) << statuses[i];
  }
  EXPECT_EQ(L->GetStatusName(12), "?");
}

// A shown column without a type (flvColNone, flvColMax) is an empty column:
// every other text stays under its own heading, and the first text a column
// gives is the row's first text (a volume name carries its trailing blank
// only as a further cell).
TEST_F(FileListViewGui, ColumnsWithoutATypeStayEmptyAndTheOthersKeepTheirHeadings) {
  Host h;
  TFileListView* L = h.List;
  L->SetUseThreads(false);
  L->SetReadOutVolumeInfo(true);
  L->Model().AddFiles({Files[5]}, true);
  ASSERT_EQ(L->RowCount(), 1);
  const std::string volume = L->Model().GetRowCellText(0, flvColVolumeName, 0, false);
  ASSERT_FALSE(volume.empty());
  ASSERT_NE(volume, " ");
  struct TCase {
    std::vector<TFileListViewColumnType> Types;
    std::vector<std::string> Texts;
    std::vector<std::string> Headings;
  };
  const TCase cases[] = {
      {{flvColName, flvColNone, flvColSize, flvColPath},
       {"file5.txt", "", "5 Byte", Files[5]},
       {"Name", "", "Size", "Path"}},
      {{flvColNone, flvColVolumeName, flvColName}, {"", volume, "file5.txt"}, {"", "Volume Name", "Name"}},
      {{flvColMax, flvColNone, flvColSize}, {"", "", "5 Byte"}, {"", "", "Size"}},
      {{flvColName, flvColMax, flvColVolumeName}, {"file5.txt", "", volume + " "}, {"Name", "", "Volume Name"}},
  };
  for (const auto& c : cases) {
    L->SetColumnsFromArray(c.Types);
    ASSERT_EQ(L->GetColumnCount(), static_cast<int>(c.Types.size()));
    L->Refresh();
    VxRunPendingEvents(20);
    for (size_t col = 0; col < c.Types.size(); ++col) {
      SCOPED_TRACE(testing::Message() << "types " << testing::PrintToString(c.Types) << ", column " << col);
      EXPECT_EQ(WxToStr(h.HeaderText(static_cast<int>(col))), c.Headings[col]);
      EXPECT_EQ(WxToStr(L->GetItemText(0, static_cast<int>(col))), c.Texts[col]);
    }
  }
}

// On a screen of 144 pixels per inch a column keeps the width the user left
// it through saving and loading, at start-up and later: the width written is
// the one on the screen, and only the start-up load divides it by 1.5 into
// the record (which the list shows at the screen's density).
TEST_F(FileListViewGui, ColumnWidthsKeepTheirSizeOnADenserScreen) {
  struct TDensity {
    TDensity() { SetScreenPPIOverride(144); }
    ~TDensity() { SetScreenPPIOverride(0); }
  } density;
  const int32_t nameRec = [] {
    Host h;
    return h.List->GetColumnInfoIndex(flvColName, 0, false);
  }();
  std::string saved;
  {
    Host h;
    ASSERT_EQ(h.List->GetColumnWidth(0), 225) << "the default 150 at 144 pixels per inch";
    h.List->SetColumnWidth(0, 300);
    TDocINI ini;
    h.List->SaveSettings(ini, true, "list", false);
    saved = ini.ReadString("list", "columnwidths", "");
    EXPECT_EQ(saved, "name=300");
  }
  // Three starts in a row, each saving what it loaded.
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    Host h;
    TDocINI ini;
    ini.WriteString("list", "columnwidths", saved);
    h.List->LoadSettings(ini, "list", true, true);
    EXPECT_EQ(h.List->Model().ColumnInfos()[static_cast<size_t>(nameRec)].Width, 200);
    EXPECT_EQ(h.List->GetColumnWidth(0), 300);
    TDocINI again;
    h.List->SaveSettings(again, true, "list", false);
    saved = again.ReadString("list", "columnwidths", "");
    EXPECT_EQ(saved, "name=300");
  }
  {
    // Loaded after start-up (a profile): the width is shown as it was written.
    Host h;
    TDocINI ini;
    ini.WriteString("list", "columnwidths", saved);
    h.List->LoadSettings(ini, "list", true, false);
    EXPECT_EQ(h.List->GetColumnWidth(0), 300);
  }
  // A column that is not shown keeps its width too.
  {
    Host h;
    TDocINI ini;
    ini.WriteString("list", "columnwidths", saved);
    h.List->LoadSettings(ini, "list", true, true);
    h.List->SetColumns({flvColSize, flvColPath});
    TDocINI hidden;
    h.List->SaveSettings(hidden, true, "list", false);
    EXPECT_EQ(hidden.ReadString("list", "columnwidths", ""), "name=300");
  }
}

TEST_F(FileListViewGui, SettingsRoundTripAndReset) {
  Host h;
  TFileListView* L = h.List;
  L->AllowColumnCustomization = true;
  auto& infos = L->Model().ColumnInfos();
  for (auto t : {flvColName, flvColSize, flvColDate}) infos[static_cast<size_t>(L->GetColumnInfoIndex(t, 0, false))].Offered = true;
  TFileListViewColumnVisInfoArray info = {{L->GetColumnInfoIndex(flvColSize, 0, false), true},
                                          {L->GetColumnInfoIndex(flvColName, 0, false), true},
                                          {L->GetColumnInfoIndex(flvColDate, 0, false), false}};
  L->ApplyColumnVisInfo(info, true, false);
  L->SetColumnWidth(1, ScaleDesign(222));
  L->Model().SortType = flvSortTypeAlphabetical;
  L->AutoSortColumn = flvColSize;
  L->AutoSortOrder = soDescending;
  L->SearchSubDirectories = false;
  L->FileNameFilter().SetFilter("abc/def", false, false, true);
  L->InitialDir = Dir;
  TDocINI ini;
  L->SaveSettings(ini, true, "list", true);
  EXPECT_EQ(ini.ReadString("list", "columns", ""), "size=1|name=1|date=0");
  EXPECT_EQ(ini.ReadString("list", "columnwidths", ""), "name=222");
  EXPECT_EQ(ini.ReadString("list", "sort_auto_column", ""), "size");
  EXPECT_EQ(ini.ReadString("list", "sort_auto_order", ""), "desc");
  EXPECT_FALSE(ini.ReadBool("list", "filter_name_matchcase", true));
  std::string v;
  EXPECT_FALSE(ini.TryReadString("list", "filter_name_regex", v)) << "only changed values";

  Host h2;
  TFileListView* M = h2.List;
  M->AllowColumnCustomization = true;
  for (auto t : {flvColName, flvColSize, flvColDate})
    M->Model().ColumnInfos()[static_cast<size_t>(M->GetColumnInfoIndex(t, 0, false))].Offered = true;
  M->LoadSettings(ini, "list", true, false);
  ASSERT_EQ(M->GetColumnCount(), 2);
  EXPECT_EQ(h2.HeaderText(0), "Size");
  EXPECT_EQ(h2.HeaderText(1), "Name");
  EXPECT_EQ(M->GetColumnWidth(1), ScaleDesign(222));
  EXPECT_EQ(M->Model().SortType, flvSortTypeAlphabetical);
  EXPECT_EQ(M->AutoSortColumn, flvColSize);
  EXPECT_EQ(M->AutoSortOrder, soDescending);
  EXPECT_FALSE(M->SearchSubDirectories);
  EXPECT_EQ(M->FileNameFilter().FilterStr(), "abc/def");
  EXPECT_TRUE(M->FileNameFilter().FilterStrMatchAll);
  EXPECT_EQ(M->InitialDir, Dir);
  // Entries that do not count are skipped; widths scale at start-up on a 144-ppi screen.
  TDocINI bad;
  bad.WriteString("s", "columns", "date=yes|size|=1|foo=1|date=1");
  bad.WriteString("s", "columnwidths", "name=300");
  bad.WriteString("s", "sort_auto_column", "xyz7");
  SetScreenPPIOverride(144);
  M->LoadSettings(bad, "s", false, true);
  SetScreenPPIOverride(0);
  EXPECT_EQ(M->Model().ColumnInfos()[static_cast<size_t>(M->GetColumnInfoIndex(flvColName, 0, false))].Width, 200);
  TFileListViewColumnVisInfoArray now;
  M->GetCurrentColumnVisInfo(now);
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[0].Index, M->GetColumnInfoIndex(flvColDate, 0, false));
  EXPECT_TRUE(now[0].Visible);
  EXPECT_EQ(M->AutoSortColumn, flvColSize);
  // Keys of columns and sort types, both ways.
  TFileListViewColumnType t;
  int32_t idx;
  EXPECT_EQ(TFileListView::ColumnTypeToKey(flvColCustomInt, 3), "int3");
  EXPECT_TRUE(TFileListView::KeyToColumnType("dyn12", t, idx));
  EXPECT_EQ(t, flvColCustomDynamicContent);
  EXPECT_EQ(idx, 12);
  EXPECT_FALSE(TFileListView::KeyToColumnType("int", t, idx));
  EXPECT_TRUE(TFileListView::KeyToColumnType("format", t, idx));
  EXPECT_EQ(t, flvColExt);
  EXPECT_EQ(TFileListView::KeyToSortType("bogus"), flvSortTypeNatural);
  // Reset: defaults back, the name filter and the initial folder kept.
  M->ResetSettings();
  EXPECT_TRUE(M->SearchSubDirectories);
  EXPECT_EQ(M->AutoSortColumn, flvColNone);
  EXPECT_EQ(M->Model().SortType, flvSortTypeNatural);
  EXPECT_EQ(M->FileNameFilter().FilterStr(), "abc/def");
  EXPECT_EQ(M->InitialDir, Dir);
  EXPECT_EQ(M->Model().ColumnInfos()[static_cast<size_t>(M->GetColumnInfoIndex(flvColName, 0, false))].Width, 150);
}

// Resetting the settings during a folder search also forgets the search's
// folder: rows found after it remember no base folder, even with the option
// switched on again.
TEST_F(FileListViewGui, ResetSettingsForgetsTheSearchBaseFolder) {
  const std::string dir = MakeTempDir();
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) WriteFile(dir + "/" + n, "x");
  Host h;
  TFileListView* L = h.List;
  L->ShowFileSearchProgressDialog = false;
  L->SaveBaseDir = true;
  int candidates = 0;
  std::string baseBefore = "?", baseAfter = "?";
  L->OnCanAdd = [&](TFileListView*, const std::string&, int32_t, bool, bool&) {
    if (++candidates != 2) return;
    baseBefore = L->Model().SearchBaseDir();
    L->ResetSettings();
    baseAfter = L->Model().SearchBaseDir();
    L->SaveBaseDir = true;
  };
  L->AddFolder(dir);
  ASSERT_EQ(L->Model().ItemCount(), 3);
  EXPECT_EQ(baseBefore, dir);
  EXPECT_EQ(baseAfter, "");
  const std::string want[] = {dir, "", ""};
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(L->Model().Items()[static_cast<size_t>(i)].BaseDir, want[i]) << i;
  EXPECT_EQ(L->Model().SearchBaseDir(), "") << "no search runs";
}

TEST_F(FileListViewGui, LanguageSwitchesLeaveNothingBehind) {
  Host h;
  TFileListViewSpr* L = h.List;
  L->PopUpCustomItems = {{1, "host", 0, false, false, 0}};
  L->SetShowStandardPopUpMenu(true);
  L->SetColumns({flvColName, flvColFileCountDirect, flvColFolderSizeDirect, flvColStatus});
  const auto snapshot = [&] {
    std::string s;
    for (int i = 0; i < L->GetColumnCount(); ++i) s += WxToStr(h.HeaderText(i)) + "|";
    for (const auto& c : L->Model().ColumnInfos()) s += c.Caption + "|";
    const TFileListViewStrRes& t = L->Texts();
    s += t.StrRemoveAll + t.StrExtensionFilterDesc + t.StrNameFilterDesc + t.StrFilter;
    for (const auto& n : L->StatusNames()) s += n + "|";
    for (const auto& n : t.FileTypeCaptionsPlural) s += n + "|";
    for (int i = 0; i < L->PopupMenu()->Count(); ++i) s += L->PopupMenu()->Items(i)->Caption + "|";
    for (const auto& c : L->Model().ReaderCaptions) s += c + "|";
    return s;
  };
  SprSetLanguage(0);
  L->SetLanguage();
  const std::string english = snapshot();
  EXPECT_EQ(h.HeaderText(1), "Files Direct");
  EXPECT_EQ(h.HeaderText(2), "Folder Size Direct");
  EXPECT_EQ(L->StatusNames()[6], "Error - File not found");
  EXPECT_EQ(L->StatusNames()[8], "Canceled - File already exists");
  EXPECT_EQ(L->Texts().StrExtensionFilterDesc,
            "Multiple extensions can be separated by the character / (Example: ext1/ext2)\n"
            "Using a preceding minus sign, only extensions that are not listed are searched for (Example: -ext1/ext2)");
  EXPECT_NE(L->Texts().StrNameFilterDesc.find("terms"), std::string::npos);
  std::string cat;
  TFileListViewSpr::GetSprColumnCategoryCaption(cat, flvColCombinedDuration);
  EXPECT_EQ(cat, SprRes(248));
  SprSetLanguage(1);
  L->SetLanguage();
  const std::string german = snapshot();
  EXPECT_NE(german, english);
  EXPECT_EQ(h.HeaderText(0), WxToStr(StrToWx(SprRes(249))));
  // The readers' progress captions follow the language too.
  EXPECT_EQ(L->Model().ReaderCaptions[flrImage], SprRes(615));
  EXPECT_EQ(L->Model().ReaderCaptions[flrCheckSums], SprRes(375));
  SprSetLanguage(13);
  L->SetLanguage();
  EXPECT_NE(snapshot(), german);
  // A host item added after the menu was built waits for the next build: the
  // language switch re-captions the menu's items and adds none.
  TMenuItem* menu = L->PopupMenu();
  const int items = menu->Count();
  L->PopUpCustomItems.push_back({2, "later", 1, false, false, 0});
  SprSetLanguage(0);
  L->SetLanguage();
  EXPECT_EQ(L->PopupMenu(), menu);
  EXPECT_EQ(L->PopupMenu()->Count(), items);
  L->PopUpCustomItems.pop_back();
  EXPECT_EQ(snapshot(), english);
  EXPECT_EQ(L->PopUpCustomItems[0].Caption, "host") << "a host caption without text index stays";
}

TEST_F(FileListViewGui, StaysResponsiveWhileReadersWork) {
  // 3,000 small PNG pictures read by the image reader thread, and a big file
  // whose checksum reader is held at a gate as it begins the file; while it
  // is held and the image reader works, files are added through the control
  // and rows removed, which once made the user-interface thread wait for the
  // reader's current file. Each call must return while the reader is still
  // held; a call that waits for it returns only when the gate's hang guard
  // lets the reader go, and the test fails.
  const std::string dir = MakeTempDir();
  wxImage img(32, 16);
  img.SetRGB(wxRect(0, 0, 32, 16), 10, 200, 30);
  wxMemoryOutputStream mem;
  ASSERT_TRUE(img.SaveFile(mem, wxBITMAP_TYPE_PNG));
  std::string png(mem.GetSize(), '\0');
  mem.CopyTo(png.data(), png.size());
  TStrArray files;
  for (int i = 0; i < 3000; ++i) {
    files.push_back(dir + "/pic" + std::to_string(i) + ".png");
    WriteFile(files.back(), png);
  }
  fltest::Shell("head -c 8M /dev/urandom > '" + dir + "/big.bin'");
  TStrArray later;
  for (int i = 0; i < 20; ++i) {
    later.push_back(dir + "/late" + std::to_string(i) + ".png");
    WriteFile(later.back(), png);
  }
  Host h;
  TFileListView* L = h.List;
  // Destroyed before the host: the gate is open when the list waits for its
  // workers.
  fltest::TReaderGate gate(dir + "/big.bin");
  L->Model().OnWorkerReadsFile = gate.Handler();
  const auto returnedWhileHeld = [&](const std::string& ACall) {
    EXPECT_TRUE(gate.StillHeld()) << ACall << " returned only after the reader held at the big file was let go"
                                  << (gate.OpenedByGuard() ? " by the hang guard" : "")
                                  << ": the user-interface thread waited for the reader";
  };
  L->SetColumns({flvColName, flvColImageWidth, flvColImageHeight, flvColCheckSumMD5});
  L->Model().ReadOutImageInfo = true;
  L->Model().ReadOutCheckSums = true;
  L->Model().BatchIntervalMs = 50;
  int doneCount = 0;
  L->OnReadingOutDone = [&](TFileListView*) { ++doneCount; };
  L->AddFiles({dir + "/big.bin"});
  ASSERT_TRUE(gate.WaitHeld()) << "the checksum reader never began the big file";
  L->Model().AddFiles(files, true);
  returnedWhileHeld("adding 3,000 pictures");
  ASSERT_EQ(L->GetItemCount(), 3001);
  // The image reader hands its results over meanwhile: the window takes
  // them between the calls, as it does for a user.
  VxRunPendingEvents();
  L->AddFiles(TStrArray(later.begin(), later.begin() + 10));
  returnedWhileHeld("the first adding through the control");
  VxRunPendingEvents();
  L->AddFiles(TStrArray(later.begin() + 10, later.end()));
  returnedWhileHeld("the second adding through the control");
  VxRunPendingEvents();
  L->Model().RemoveItems({1, 2, 3});  // pic0 to pic2
  returnedWhileHeld("the removal");
  EXPECT_TRUE(L->Model().IsReaderRunning(flrCheckSums));
  EXPECT_EQ(doneCount, 0);
  gate.Open();
  ASSERT_TRUE(VxWaitFor([&] { return doneCount > 0 && !L->Model().IsReading(); }, 600000));
  // Every picture read, every row hashed; the big file once.
  ASSERT_EQ(L->GetItemCount(), 3001 - 3 + 20);
  for (const auto& info : L->Model().ImageInfos()) ASSERT_TRUE(info.Read);
  EXPECT_EQ(L->GetItemText(L->RowCount() - 1, 1), "32");
  std::string md5 = fltest::Shell("md5sum '" + dir + "/big.bin' | cut -d' ' -f1");
  for (char& ch : md5) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(WxToStr(L->GetItemText(0, 3)), md5);
  EXPECT_EQ(WxToStr(L->GetItemText(L->RowCount() - 1, 3)).size(), 32u);
  EXPECT_EQ(L->Model().ReaderFilesRead(flrCheckSums), 3001 - 3 + 20);
}

TEST_F(FileListViewGui, Screenshot) {
  const std::string shotDir = VxScreenshotDir();
  if (const char* ppi = std::getenv("VX_SCREENSHOT_PPI")) SetScreenPPIOverride(std::atoi(ppi));
  const std::string dir = MakeTempDir();
  TStrArray files = {dir + "/Bericht 2.txt", dir + "/Bericht 10.txt", dir + "/Ärger.png", dir + "/שלום.txt"};
  for (const auto& f : files) WriteFile(f, "some text\n");
  wxImage img(64, 48);
  img.SaveFile(StrToWx(files[2]), wxBITMAP_TYPE_PNG);
  mkdir((dir + "/Ordner").c_str(), 0755);
  files.push_back(dir + "/Ordner");
  for (wxLayoutDirection d : {wxLayout_LeftToRight, wxLayout_RightToLeft}) {
    Host h(d, 1100);
    TFileListViewSpr* L = h.List;
    SprSetLanguage(d == wxLayout_RightToLeft ? 13 : 1);
    L->SetLanguage();
    L->SetCheckboxes(d == wxLayout_RightToLeft);
    L->Model().OptAddFolders = true;
    L->Model().ReadOutImageInfo = true;
    L->Model().UseThreads = false;
    L->SetColumns({flvColName, flvColExt, flvColType, flvColSize, flvColDate, flvColPath, flvColPathLength,
                   flvColFolderLevel, flvColStatus});
    L->SetColumnsFromArray({flvColName, flvColExt, flvColType, flvColSize, flvColDate, flvColPathLength,
                            flvColFolderLevel, flvColImageWidth, flvColImageHeight, flvColStatus, flvColPath});
    L->Model().AddFiles(files, true);
    L->Sort(flvColName, 0, false);
    L->SetItemChecked(1, true);
    L->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    L->RowsWindow()->SetFocus();
    EXPECT_TRUE(VxRaiseAndWait(h.Frame));
    VxPaintAndSync();
    const wxRect r = h.Frame->GetScreenRect();
    const std::string name = shotDir + "/file-list-" + std::to_string(ScreenPPI()) +
                             (d == wxLayout_RightToLeft ? "-rtl" : "") + ".png";
    wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s", r.width, r.height, r.x, r.y, name),
              wxEXEC_SYNC);
    EXPECT_TRUE(wxFileExists(name));
    // What the picture shows: the list inside its window, every header
    // caption whole in its column, every row, the picture's size read.
    fltest::ExpectLaidOut(h.Frame, name);
    for (int c = 0; c < L->GetColumnCount(); ++c) {
      const wxString caption = h.HeaderText(c);
      EXPECT_LE(L->GetTextExtent(caption).x, L->GetColumnWidth(c)) << WxToStr(caption) << " in " << name;
    }
    EXPECT_EQ(L->GetItemCount(), static_cast<int>(files.size()));
    bool sizeShown = false;
    for (long row = 0; row < L->RowCount(); ++row)
      sizeShown = sizeShown || (WxToStr(L->GetItemText(row, 7)) == "64" && WxToStr(L->GetItemText(row, 8)) == "48");
    EXPECT_TRUE(sizeShown) << "the image row shows 64 x 48";
    EXPECT_TRUE(L->Model().Items()[1].Checked);
  }
  SprSetLanguage(0);
  SetScreenPPIOverride(0);
}

TEST_F(FileListViewGui, OptionColumnEditedWithRealKeysStoresTheOptionNumber) {
  Host h;
  TFileListView* L = h.List;
  L->Model().CustomIntColumnCount = 1;
  L->AddColumn(flvColCustomInt, 0, "Colour", 120, 7, flvAlignLeft, flvEditDropDownList, flvFormatShowOption,
               {"Red", "Green", "Blue"}, false, false);
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 3), true);
  ASSERT_EQ(L->Model().ItemCount(), 3);
  L->Model().ItemAt(0)->CustomInts.at(0) = 1;
  L->SetColumns({flvColName, flvColCustomInt});
  EXPECT_EQ(WxToStr(L->GetItemText(0, 1)), "Green");
  std::string oldSeen, newSeen;
  int changes = 0;
  L->OnCellChange = [&](TFileListView*, const TFileListViewCellInfo&, int32_t, int32_t, const std::string& AOld,
                        const std::string& ANew, bool&) {
    ++changes;
    oldSeen = AOld;
    newSeen = ANew;
  };
  const wxRect r = L->GetCellRect(0, 1);
  ASSERT_TRUE(VxDoubleClickAt(L->RowsWindow(), wxPoint(r.x + 10, r.y + r.height / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return L->Editing(); }));
  auto* box = dynamic_cast<wxComboBox*>(L->CellEditor());
  ASSERT_NE(box, nullptr);
  // The drop-down offers the options with the stored one chosen.
  ASSERT_EQ(box->GetCount(), 3u);
  EXPECT_EQ(WxToStr(box->GetValue()), "Green");
  // Down chooses the next option; Enter stores its number and moves on.
  ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_NONE, box));
  EXPECT_EQ(WxToStr(box->GetValue()), "Blue");
  ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, box));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(oldSeen, "1") << "the cell's own value is the stored number";
  EXPECT_EQ(newSeen, "2");
  EXPECT_EQ(L->Model().Items()[0].CustomInts.at(0), 2);
  EXPECT_EQ(WxToStr(L->GetItemText(0, 1)), "Blue");
  // The editor moved to the row below, whose value 0 shows the first option;
  // leaving it unchanged stores nothing.
  ASSERT_TRUE(VxWaitFor([&] { return L->Editing() && dynamic_cast<wxComboBox*>(L->CellEditor()); }));
  box = dynamic_cast<wxComboBox*>(L->CellEditor());
  EXPECT_EQ(WxToStr(box->GetValue()), "Red");
  ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, box));
  EXPECT_EQ(changes, 1) << "the same option is no change";
  EXPECT_EQ(L->Model().Items()[1].CustomInts.at(0), 0);
  if (L->Editing()) VxPressKey(WXK_ESCAPE);
}

// A drop-down list opened on a cell whose text is none of its options shows
// no row; Return without a choice changes nothing (it used to report
// 'gamma' -> '' and empty the cell).
TEST_F(FileListViewGui, DropDownListKeepsAValueNobodyChose) {
  Host h;
  TFileListView* L = h.List;
  L->Model().CustomStrColumnCount = 1;
  L->AddColumn(flvColCustomStr, 0, "Greek", 120, 7, flvAlignLeft, flvEditDropDownList, flvFormatDefault,
               {"alpha", "beta"}, false, false);
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + 2), true);
  ASSERT_EQ(L->Model().ItemCount(), 2);
  L->Model().ItemAt(0)->CustomStrings.at(0) = "gamma";
  L->SetColumns({flvColName, flvColCustomStr});
  std::vector<std::string> changes;
  L->OnCellChange = [&](TFileListView*, const TFileListViewCellInfo&, int32_t, int32_t, const std::string& AOld,
                        const std::string& ANew, bool&) { changes.push_back(AOld + " -> " + ANew); };
  const wxRect r = L->GetCellRect(0, 1);
  ASSERT_TRUE(VxDoubleClickAt(L->RowsWindow(), wxPoint(r.x + 10, r.y + r.height / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return L->Editing(); }));
  auto* box = dynamic_cast<wxComboBox*>(L->CellEditor());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetSelection(), wxNOT_FOUND);
  ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, box));
  EXPECT_EQ(changes, std::vector<std::string>{});
  EXPECT_EQ(L->Model().Items()[0].CustomStrings.at(0), "gamma");
  if (L->Editing()) VxPressKey(WXK_ESCAPE);
}

// A text option column holds option numbers: the editor shows the option of
// the number (a value that is no number stands for -1, shown as such), and a
// chosen option is a change whenever its number differs from the cell's text.
TEST_F(FileListViewGui, TextOptionColumnReadsNumbersAndComparesWithTheCellsText) {
  Host h;
  TFileListView* L = h.List;
  L->Model().CustomStrColumnCount = 1;
  L->AddColumn(flvColCustomStr, 0, "Colour", 120, 7, flvAlignLeft, flvEditDropDown, flvFormatShowOption,
               {"Red", "Green", "Blue"}, false, false);
  struct TRow {
    const char* Stored;     // the cell's value
    const char* Shown;      // what the editor starts with
    const char* NewValue;   // the new value OnCellChange receives (none: no change)
    const char* After;      // the stored value after Enter
  };
  const TRow rows[] = {{"1", "Green", nullptr, "1"},
                       {"Blue", "-1", nullptr, "Blue"},
                       {"02", "Blue", "2", "2"},
                       {"x", "-1", "0", "0"}};
  const size_t n = std::size(rows);
  L->Model().AddFiles(TStrArray(Files.begin(), Files.begin() + static_cast<long>(n)), true);
  ASSERT_EQ(L->Model().ItemCount(), static_cast<int32_t>(n));
  for (size_t i = 0; i < n; ++i) L->Model().ItemAt(static_cast<int32_t>(i))->CustomStrings.at(0) = rows[i].Stored;
  L->SetColumns({flvColName, flvColCustomStr});
  std::vector<std::pair<std::string, std::string>> changes;
  L->OnCellChange = [&](TFileListView*, const TFileListViewCellInfo&, int32_t, int32_t, const std::string& AOld,
                        const std::string& ANew, bool&) { changes.emplace_back(AOld, ANew); };
  const wxRect r = L->GetCellRect(0, 1);
  ASSERT_TRUE(VxDoubleClickAt(L->RowsWindow(), wxPoint(r.x + 10, r.y + r.height / 2)));
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(rows[i].Stored);
    ASSERT_TRUE(VxWaitFor([&] { return L->Editing() && L->EditCellInfo().ItemIndex == static_cast<int32_t>(i); }));
    auto* box = dynamic_cast<wxComboBox*>(L->CellEditor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WxToStr(box->GetValue()), rows[i].Shown);
    if (i == 3) {
      // Typed over: the first option's name.
      ASSERT_TRUE(VxReplaceTextIn(box, "Red"));
      ASSERT_TRUE(VxWaitFor([&] { return WxToStr(box->GetValue()) == "Red"; }));
    }
    changes.clear();
    ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, box));
    if (rows[i].NewValue) {
      ASSERT_EQ(changes.size(), 1u);
      EXPECT_EQ(changes[0].first, rows[i].Stored) << "the old content is the cell's text";
      EXPECT_EQ(changes[0].second, rows[i].NewValue);
    } else {
      EXPECT_TRUE(changes.empty());
    }
    EXPECT_EQ(L->Model().Items()[i].CustomStrings.at(0), rows[i].After);
  }
  if (L->Editing()) VxPressKey(WXK_ESCAPE);
}

TEST_F(FileListViewGui, ControlSettersAndEventsAsTheUserMeetsThem) {
  Host h;
  TFileListView* L = h.List;
  L->OpenFileOnDoubleClick = true;
  int deletions = 0;
  TStrArray removedSeen;
  L->OnDeletionDone = [&](TFileListView* S) {
    ++deletions;
    removedSeen = S->FilesRemoved();
  };
  L->SetCollectFilesRemoved(true);
  // Without threads the switches read at once: the text reader fills the
  // line counts while adding.
  L->SetUseThreads(false);
  EXPECT_FALSE(L->UseThreads());
  L->SetReadOutTextInfo(true);
  L->SetColumns({flvColName, flvColTextLineCount});
  L->AddFiles(TStrArray(Files.begin() + 1, Files.begin() + 26));
  ASSERT_EQ(L->GetItemCount(), 25);
  EXPECT_EQ(WxToStr(L->GetItemText(0, 1)), "1") << "read while adding, no events run";

  // Lowering the file limit through the control cuts the list: one removal
  // with its event, the cut paths collected.
  L->SetFileLimit(10);
  EXPECT_EQ(L->FileLimit(), 10);
  EXPECT_EQ(L->GetItemCount(), 10);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(removedSeen, TStrArray(Files.begin() + 11, Files.begin() + 26));
  EXPECT_TRUE(L->FilesRemoved().empty()) << "emptied after the event";
  L->SetFileLimit(0);
  EXPECT_EQ(L->GetItemCount(), 10);
  EXPECT_EQ(deletions, 1);

  // The Delete key asks OnDeleteItem for every selected row; a veto keeps it.
  std::vector<int32_t> asked;
  L->OnDeleteItem = [&](TFileListView*, int32_t AItem, int32_t AIndex, int32_t, bool& ACanDelete) {
    asked.push_back(AItem);
    if (AIndex == 1) ACanDelete = false;
  };
  h.Focus();
  ASSERT_TRUE(VxClickAt(L->RowsWindow(), L->RowsWindow()->ScreenToClient(h.Cell(0, 0))));
  ASSERT_TRUE(VxPressKey('A', wxMOD_CONTROL, L));
  ASSERT_EQ(L->GetSelectedItemCount(), 10);
  ASSERT_TRUE(VxPressKey(WXK_DELETE, wxMOD_NONE, L));
  EXPECT_EQ(asked.size(), 10u);
  EXPECT_EQ(h.Paths(), (TStrArray{Files[2]}));
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(removedSeen.size(), 9u);
  EXPECT_EQ(std::count(removedSeen.begin(), removedSeen.end(), Files[2]), 0);
  L->OnDeleteItem = nullptr;

  // A double click on an editable cell opens its editor, not the file, and
  // the host still hears of the double click.
  L->Model().ColumnInfos()[static_cast<size_t>(L->GetColumnInfoIndex(flvColName, 0, false))].EditType = flvEditText;
  int doubleClicks = 0;
  std::string clickedPath;
  L->OnDblClickItem = [&](TFileListView*, int32_t, int32_t, int32_t, const std::string& AFileName) {
    ++doubleClicks;
    clickedPath = AFileName;
  };
  const wxRect c0 = L->GetCellRect(0, 0);
  ASSERT_TRUE(VxDoubleClickAt(L->RowsWindow(), wxPoint(c0.x + 30, c0.y + c0.height / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return L->Editing(); }));
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(clickedPath, Files[2]);
  ASSERT_TRUE(VxPressKey(WXK_ESCAPE, wxMOD_NONE, L->CellEditor()));
  ASSERT_TRUE(VxWaitFor([&] { return !L->Editing(); }));

  // Check boxes: a click at most 17 pixels from the left edge toggles, one
  // at 18 pixels does not.
  L->SetCheckboxes(true);
  int checks = 0;
  L->OnCheckItem = [&](TFileListView*, int32_t, bool, int32_t, int32_t, const std::string&) { ++checks; };
  const int y = c0.y + c0.height / 2;
  ASSERT_TRUE(VxClickAt(L->RowsWindow(), wxPoint(ScaleDesign(17), y)));
  VxWaitFor([&] { return L->Model().Items()[0].Checked; }, 30000);
  EXPECT_TRUE(L->Model().Items()[0].Checked);
  EXPECT_EQ(checks, 1);
  VxRunPendingEvents(600);  // no double click with the next one
  ASSERT_TRUE(VxClickAt(L->RowsWindow(), wxPoint(ScaleDesign(17) + 1, y)));
  VxRunPendingEvents();  // the click has been handled: it must have toggled nothing
  EXPECT_TRUE(L->Model().Items()[0].Checked);
  EXPECT_EQ(checks, 1);
  // Every mouse button toggles, the right one too.
  ASSERT_TRUE(VxClickAt(L->RowsWindow(), wxPoint(ScaleDesign(17), y), wxMOD_NONE, wxMOUSE_BTN_RIGHT));
  VxWaitFor([&] { return !L->Model().Items()[0].Checked; }, 30000);
  EXPECT_FALSE(L->Model().Items()[0].Checked);
  EXPECT_EQ(checks, 2);

  // Reading switches through the control: switched on, the reader starts
  // over the items already listed.
  L->SetUseThreads(true);
  L->SetColumns({flvColName, flvColCheckSumMD5});
  L->SetReadOutCheckSums(true);
  ASSERT_TRUE(VxWaitFor([&] { return WxToStr(L->GetItemText(0, 1)).size() == 32; }, 30000));
  const std::string md5 = fltest::Shell("md5sum '" + Files[2] + "' | cut -d' ' -f1");
  std::string cell = WxToStr(L->GetItemText(0, 1));
  for (char& ch : cell) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_EQ(cell, md5);

  // At the limit, adding through the control removes the oldest row: the
  // host hears of that removal too.
  L->SetFileLimit(1);
  L->Model().RemoveFilesToEnsureFileLimit = true;
  L->AddFiles({Files[30]});
  EXPECT_EQ(h.Paths(), (TStrArray{Files[30]}));
  EXPECT_EQ(deletions, 3);
  EXPECT_EQ(removedSeen, (TStrArray{Files[2]}));
}

TEST_F(FileListViewGui, ExportAndImportKeepNamesWithMarkupAndSeparatorCharacters) {
  const std::string dir = MakeTempDir();
  TStrArray files;
  for (const char* n : {"a & b.txt", "q\"uote.txt", "co:lon.txt", "<angle>.txt", "two  blanks .txt",
                        "\xC3\x84rger \xC3\xBC\xC3\x9F.txt", "semi;colon,comma.txt"}) {
    files.push_back(dir + "/" + n);
    WriteFile(files.back(), "x");
  }
  Host h;
  h.List->AddFiles(files);
  ASSERT_EQ(h.Paths(), files);
  VxMessageBoxAnswerer answers;
  for (const char* ext : {"filelist", "txt", "csv", "tsv", "xlsx", "ods", "dif", "html", "m3u", "m3u8"}) {
    SCOPED_TRACE(ext);
    const std::string file = dir + "/list." + ext;
    ASSERT_TRUE(h.List->ExportFileListAs(file));
    Host h2;
    EXPECT_TRUE(h2.List->ImportFileLists({file}, false, true));
    EXPECT_EQ(h2.Paths(), files);
  }
  EXPECT_TRUE(answers.Requests.empty());
}

// Names with runs of blanks and with characters that HTML escapes: the page
// writes the blanks as they are and escapes "&", "<" and ">"; its import
// reads the names back as they are.
TEST_F(FileListViewGui, HtmlExportKeepsBlanksAndEscapedCharactersOfNames) {
  const std::string dir = MakeTempDir();
  TStrArray files;
  for (const char* name : {"two  blanks.txt", "salt & pepper.txt", "a<b>c.txt", "three   x  y.txt"}) {
    files.push_back(dir + "/" + name);
    WriteFile(files.back(), "x");
  }
  Host h;
  h.List->Model().AddFiles(files, true);
  h.List->Sort(flvColName, 0, true);
  const TStrArray expected = h.Paths();
  ASSERT_EQ(expected.size(), 4u);
  const std::string page = dir + "/list.html";
  ASSERT_TRUE(h.List->ExportFileListAs(page));
  const std::string html = ReadFile(page);
  EXPECT_NE(html.find("two  blanks.txt"), std::string::npos);
  EXPECT_NE(html.find("salt &amp; pepper.txt"), std::string::npos);
  Host h2;
  ASSERT_TRUE(h2.List->ImportFileLists({page}, false, true));
  EXPECT_EQ(h2.Paths(), expected);
}

TEST_F(FileListViewGui, PlaylistAndSourceCodeTypesKeepTheirCaptionsInEveryLanguage) {
  // The playlist and source-code types are named "Playlist"/"Playlists" and
  // "Source Code"/"Source Codes" in every language, on screen and in an
  // export; the status cells beside them follow the language switch.
  const std::string dir = MakeTempDir();
  const TStrArray files = {dir + "/list.m3u", dir + "/main.cpp"};
  for (const auto& f : files) WriteFile(f, "x\n");
  const std::string out = MakeTempDir();
  Host h;
  TFileListViewSpr* L = h.List;
  L->SetColumns({flvColName, flvColType, flvColStatus});
  L->ExportColumns = {{flvColName, 0}, {flvColType, 0}, {flvColStatus, 0}};
  L->Model().AddFiles(files, true);
  L->Sort(flvColName, 0, false);  // list.m3u, main.cpp
  ASSERT_EQ(h.Paths(), files);
  for (const SprLanguageId language : {1, 13, 5, 0}) {
    SCOPED_TRACE(language);
    SprSetLanguage(language);
    L->SetLanguage();
    VxRunPendingEvents();
    EXPECT_EQ(WxToStr(L->GetItemText(0, 1)), "Playlist");
    EXPECT_EQ(WxToStr(L->GetItemText(1, 1)), "Source Code");
    EXPECT_EQ(L->Model().GetFileTypeName(11, true), "Playlists");
    EXPECT_EQ(L->Model().GetFileTypeName(12, true), "Source Codes");
    // The export: python's csv module reads the type and status cells.
    const std::string csv = out + "/list" + std::to_string(language) + ".csv";
    ASSERT_TRUE(L->ExportFileListAs(csv));
    const std::string cells = fltest::Shell(
        "/usr/bin/python3 -c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline='', "
        "encoding='utf-8'))); print('|'.join(r[1]+'/'+r[2] for r in rows[1:]))\" '" + csv + "'");
    EXPECT_EQ(cells, "Playlist/" + SprRes(246) + "|Source Code/" + SprRes(246));
    EXPECT_EQ(L->StatusNames()[0], SprRes(246));
  }
  // The other categories still take the language's words.
  SprSetLanguage(1);
  EXPECT_EQ(TFileListViewSpr::GetFileTypeCaption(5), SprRes(608));
  EXPECT_EQ(TFileListViewSpr::GetFileTypePluralCaption(6), SprRes(611));
  SprSetLanguage(0);
}

// Before a language has filled the text table the playlist and source-code
// categories still have their fixed captions; the others have none yet.
TEST_F(FileListViewGui, FileTypeCaptionsWithAnEmptyTextTable) {
  SprResSetLength(0);
  ASSERT_EQ(SprResCount(), 0);
  struct TCase {
    int32_t Category;
    const char* Singular;
    const char* Plural;
  };
  const TCase cases[] = {{11, "Playlist", "Playlists"}, {12, "Source Code", "Source Codes"}, {0, "", ""},
                         {5, "", ""}, {13, "", ""}, {14, "", ""}, {-1, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(TFileListViewSpr::GetFileTypeCaption(c.Category), c.Singular) << c.Category;
    EXPECT_EQ(TFileListViewSpr::GetFileTypePluralCaption(c.Category), c.Plural) << c.Category;
  }
  SprSetLanguage(0);
  EXPECT_EQ(TFileListViewSpr::GetFileTypeCaption(5), "Document");
}

TEST_F(FileListViewGui, RightToLeftCheckBoxesToggleWhereTheyAreDrawn) {
  // In a right-to-left list the boxes sit at the rows' right edge: a real
  // click there toggles, a click at the left edge or beside the box does not.
  Host h(wxLayout_RightToLeft);
  TFileListView* L = h.List;
  L->SetCheckboxes(true);
  L->Model().AddFiles({Files[0], Files[1], Files[2]}, true);
  // The rows on the screen, to be read back below.
  VxWaitFor([&] { return L->RowCount() == 3; }, 30000);
  VxPaintAndSync();
  int checks = 0;
  L->OnCheckItem = [&](TFileListView*, int32_t, bool, int32_t, int32_t, const std::string&) { ++checks; };
  wxWindow* rows = L->RowsWindow();
  wxRect r0;
  ASSERT_TRUE(L->GetItemRect(0, r0));  // in the list's coordinates (below the header)
  const int top = L->ClientToScreen(wxPoint(0, r0.y + r0.height / 2)).y;
  const int y = rows->ScreenToClient(wxPoint(0, top)).y;
  // Screen points by their distance from the rows' right or left edge; the
  // edges are taken through the toolkit's own conversions, whatever way it
  // mirrors client coordinates. The clicks go through the frame: the toolkit
  // reports mirrored screen rectangles for the windows inside a right-to-left
  // frame, so that the input driver would not find the rows at the point.
  const int width = rows->GetClientSize().x;
  const int a = rows->ClientToScreen(wxPoint(0, y)).x, b = rows->ClientToScreen(wxPoint(width, y)).x;
  const int left = std::min(a, b), right = std::max(a, b);
  ASSERT_EQ(right - left, width);
  const auto fromRight = [&](int ADistance) { return h.Frame->ScreenToClient(wxPoint(right - ADistance, top)); };
  const auto fromLeft = [&](int ADistance) { return h.Frame->ScreenToClient(wxPoint(left + ADistance, top)); };
  // The boxes are drawn at the right edge: on the row's middle line the
  // zone there has dark pixels (the box's sides), the left edge has none.
  {
    wxScreenDC screen;
    wxBitmap line(width, 1);
    wxMemoryDC mem(line);
    mem.Blit(0, 0, width, 1, &screen, left, top);
    mem.SelectObject(wxNullBitmap);
    const wxImage img = line.ConvertToImage();
    const auto dark = [&](int AFrom, int ATo) {
      int n = 0;
      for (int x = AFrom; x < ATo; ++x) n += img.GetRed(x, 0) < 230 ? 1 : 0;
      return n;
    };
    EXPECT_GE(dark(width - ScaleDesign(17) - 1, width), 2) << "no box at the right edge";
    EXPECT_EQ(dark(0, ScaleDesign(17) + 1), 0) << "something drawn at the left edge";
  }
  struct TClick {
    wxPoint At;
    bool Toggles;
    const char* What;
  };
  const TClick clicks[] = {{fromLeft(ScaleDesign(8)), false, "left edge"},
                           {fromRight(ScaleDesign(8)), true, "on the box"},
                           {fromRight(ScaleDesign(17)), true, "the zone's last pixel"},
                           {fromRight(ScaleDesign(17) + 3), false, "beside the zone"},
                           {fromRight(ScaleDesign(4)), true, "on the box again"}};
  bool checked = false;
  int expectedChecks = 0;
  for (const TClick& c : clicks) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(VxClickAt(h.Frame, c.At));
    if (c.Toggles) {
      checked = !checked;
      ++expectedChecks;
    }
    // A click that must toggle nothing has been handled once VxClickAt returns.
    VxWaitFor([&] { return checks == expectedChecks; }, 30000);
    EXPECT_EQ(L->Model().Items()[0].Checked, checked);
    EXPECT_EQ(checks, expectedChecks);
    VxRunPendingEvents(600);  // no double click with the next one
  }
}

namespace {

// What the X server shows in the screen rectangle AR.
wxImage GrabScreen(const wxRect& AR) {
  const std::string file = testing::TempDir() + "vx_flv_grab_" + std::to_string(::getpid()) + ".png";
  wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d +repage %s", AR.width, AR.height, AR.x, AR.y,
                             wxString::FromUTF8(file)),
            wxEXEC_SYNC);
  wxImage img;
  if (!img.LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG)) img = wxImage();
  std::remove(file.c_str());
  return img;
}

// APicture laid on white, as a row that is not selected shows it.
wxImage OnWhite(wxImage APicture) {
  if (!APicture.HasAlpha()) APicture.InitAlpha();
  wxImage r(APicture.GetWidth(), APicture.GetHeight());
  for (int y = 0; y < r.GetHeight(); ++y)
    for (int x = 0; x < r.GetWidth(); ++x) {
      const int a = APicture.GetAlpha(x, y);
      const auto mix = [a](int AC) { return static_cast<unsigned char>((AC * a + 255 * (255 - a)) / 255); };
      r.SetRGB(x, y, mix(APicture.GetRed(x, y)), mix(APicture.GetGreen(x, y)), mix(APicture.GetBlue(x, y)));
    }
  return r;
}

// The top-left corner of the first place in AShot where APicture shows
// (every pixel within a small tolerance), (-1, -1) when it shows nowhere. A
// picture that is all white would show anywhere: it counts as nowhere.
wxPoint FindPicture(const wxImage& AShot, const wxImage& APicture) {
  const int pw = APicture.GetWidth(), ph = APicture.GetHeight();
  bool blank = true;
  for (int y = 0; y < ph && blank; ++y)
    for (int x = 0; x < pw && blank; ++x)
      blank = APicture.GetRed(x, y) > 240 && APicture.GetGreen(x, y) > 240 && APicture.GetBlue(x, y) > 240;
  if (blank || !AShot.IsOk()) return wxPoint(-1, -1);
  for (int oy = 0; oy + ph <= AShot.GetHeight(); ++oy)
    for (int ox = 0; ox + pw <= AShot.GetWidth(); ++ox) {
      bool same = true;
      for (int y = 0; y < ph && same; ++y)
        for (int x = 0; x < pw && same; ++x)
          same = std::abs(AShot.GetRed(ox + x, oy + y) - APicture.GetRed(x, y)) <= 24 &&
                 std::abs(AShot.GetGreen(ox + x, oy + y) - APicture.GetGreen(x, y)) <= 24 &&
                 std::abs(AShot.GetBlue(ox + x, oy + y) - APicture.GetBlue(x, y)) <= 24;
      if (same) return wxPoint(ox, oy);
    }
  return wxPoint(-1, -1);
}

// The mean difference per channel between APicture and the part of AShot
// at AAt that it would cover (255 when it does not fit there).
double PictureDistance(const wxImage& AShot, const wxImage& APicture, wxPoint AAt) {
  const int pw = APicture.GetWidth(), ph = APicture.GetHeight();
  if (!AShot.IsOk() || AAt.x < 0 || AAt.y < 0 || AAt.x + pw > AShot.GetWidth() || AAt.y + ph > AShot.GetHeight())
    return 255;
  double sum = 0;
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x)
      sum += std::abs(AShot.GetRed(AAt.x + x, AAt.y + y) - APicture.GetRed(x, y)) +
             std::abs(AShot.GetGreen(AAt.x + x, AAt.y + y) - APicture.GetGreen(x, y)) +
             std::abs(AShot.GetBlue(AAt.x + x, AAt.y + y) - APicture.GetBlue(x, y));
  return sum / (3.0 * pw * ph);
}

}  // namespace

// With check boxes on, a row shows its check box and its file's icon
// beside it, as the screen shows them: the theme's box (unticked, then
// ticked after a real click on it) at the cell's start and the file's icon
// after it. With the icons off, the box alone.
TEST_F(FileListViewGui, CheckBoxesShowBesideTheFileIcons) {
  Host h;
  TFileListView* L = h.List;
  ASSERT_TRUE(L->ShowFileIcons());
  L->SetCheckboxes(true);
  L->Model().AddFiles({Files[0], Files[1], Files[2]}, true);
  L->RowsWindow()->SetFocus();
  VxRunPendingEvents(200);
  // The pictures the list is made to show, from the same sources.
  wxImageList boxes;
  ASSERT_TRUE(FillCheckMarkImageList(boxes, L));
  TSysIconsImageList icons;
  const int iconIndex = icons.GetFileIconIndex(Files[1]);
  ASSERT_GE(iconIndex, 0) << "the theme has no icon for a text file";
  const wxImage unticked = OnWhite(boxes.GetBitmap(0).ConvertToImage());
  const wxImage ticked = OnWhite(boxes.GetBitmap(1).ConvertToImage());
  const wxImage icon = OnWhite(icons.GetBitmap(iconIndex).ConvertToImage());
  // Row 1 (neither selected nor the current row): its first cell.
  const auto cell = [&] {
    const wxRect r = L->GetCellRect(1, 0);
    return wxRect(L->RowsWindow()->ClientToScreen(r.GetPosition()), r.GetSize());
  };
  // Where the cell shows the unticked box and the icon.
  wxPoint box(-1, -1), at(-1, -1);
  VxWaitFor([&] {
    const wxImage shot = GrabScreen(cell());
    box = FindPicture(shot, unticked);
    at = FindPicture(shot, icon);
    return box.x >= 0 && at.x >= 0;
  }, 30000);
  Screenshot(h.Frame, "file-list-check-boxes-and-icons.png");
  ASSERT_GE(box.x, 0) << "no unticked box in the first cell";
  ASSERT_GE(at.x, 0) << "no file icon in the first cell";
  EXPECT_LE(box.x + boxes.GetSize().x, at.x) << "the icon follows the box";
  EXPECT_LE(box.x + boxes.GetSize().x / 2, ScaleDesign(17)) << "the box lies in the zone a click toggles";
  // The box drawn in the cell is ticked: the ticked picture is nearer to
  // it than the unticked one (the theme may shade a box a little
  // differently each time it draws one). The icon is there or not.
  const auto shows = [&](bool AIcon) {
    return VxWaitFor([&] {
      const wxImage shot = GrabScreen(cell());
      return PictureDistance(shot, ticked, box) < PictureDistance(shot, unticked, box) &&
             (FindPicture(shot, icon).x >= 0) == AIcon;
    }, 30000);
  };
  // A real click on the box ticks it; the icon stays.
  const wxRect c = L->GetCellRect(1, 0);
  ASSERT_TRUE(VxClickAt(L->RowsWindow(), wxPoint(c.x + box.x + boxes.GetSize().x / 2, c.y + c.height / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return L->Model().Items()[1].Checked; }, 30000));
  L->ClearSelection();
  EXPECT_TRUE(shows(true)) << "no ticked box beside the icon";
  // The icons off: the box alone.
  L->SetShowFileIcons(false);
  EXPECT_TRUE(shows(false)) << "no ticked box alone";
}

// ---- The control as a host program uses it: one set of switches, its own
// events and operations, whatever the host reaches through the control or
// through its model.

namespace {

// The shown top-level windows captioned ATitle.
int ShownWindowsTitled(const wxString& ATitle) {
  int n = 0;
  for (wxWindow* w : wxTopLevelWindows)
    if (w->IsShown() && w->GetLabel() == ATitle) ++n;
  return n;
}

// The part of the screen that shows the rows of AList.
wxImage RowsOnScreen(TFileListView* AList) {
  const wxImage screen = VxGrabScreen();
  wxRect r = AList->RowsWindow()->GetScreenRect();
  r.Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
  return screen.IsOk() ? screen.GetSubImage(r) : wxImage();
}

// The number of pixels in which two pictures of the same size differ.
int DifferentPixels(const wxImage& A, const wxImage& B) {
  if (!A.IsOk() || !B.IsOk() || A.GetSize() != B.GetSize()) return -1;
  int n = 0;
  const unsigned char* a = A.GetData();
  const unsigned char* b = B.GetData();
  for (int i = 0; i < A.GetWidth() * A.GetHeight(); ++i)
    if (a[3 * i] != b[3 * i] || a[3 * i + 1] != b[3 * i + 1] || a[3 * i + 2] != b[3 * i + 2]) ++n;
  return n;
}

}  // namespace

// The adding switches exist once: what the host sets on the control is what
// adding applies, through the control's AddFile or its model's. A folder
// search closes its progress window when it ends, and OnAddingDone comes
// once per operation, after the automatic sort.
TEST_F(FileListViewGui, AddingThroughTheControlOrItsModelUsesOneSetOfSwitches) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/.hidden1", "h");
  mkdir((dir + "/many").c_str(), 0755);
  mkdir((dir + "/more").c_str(), 0755);
  for (int i = 0; i < 350; ++i) WriteFile(dir + "/many/f" + std::to_string(i) + ".txt", std::string(i % 7, 'x'));
  for (int i = 0; i < 5; ++i) WriteFile(dir + "/more/g" + std::to_string(i) + ".txt", std::string(i + 10, 'y'));
  Host h;
  TFileListView* L = h.List;
  std::vector<size_t> addedCounts;
  std::vector<bool> sortedWhenDone;
  L->OnAddingDone = [&](TFileListView* S, const TIntArray& AAdded) {
    addedCounts.push_back(AAdded.size());
    const auto& items = S->Model().Items();
    sortedWhenDone.push_back(std::is_sorted(items.begin(), items.end(),
                                            [](const auto& A, const auto& B) { return A.Size > B.Size; }));
  };
  L->AddHiddenFiles = true;
  EXPECT_GE(L->Model().AddFile(dir + "/.hidden1", true), 0) << "the control's switch is the model's";
  L->AddHiddenFiles = false;
  EXPECT_EQ(L->AddFile(dir + "/.hidden1", true), -1);
  L->Model().AddHiddenFiles = true;
  EXPECT_TRUE(L->AddHiddenFiles);
  EXPECT_EQ(L->AddFile(dir + "/.hidden1", true), 1);
  ASSERT_EQ(addedCounts, (std::vector<size_t>{1, 0, 1}));

  L->RemoveAll();
  addedCounts.clear();
  sortedWhenDone.clear();
  L->AutoSortColumn = flvColSize;
  L->AutoSortOrder = soDescending;
  EXPECT_EQ(L->Model().AutoSortColumn, flvColSize);
  EXPECT_EQ(L->Model().AutoSortOrder, soDescending);
  // A folder is searched under the "Add Files" progress window, which is
  // gone when AddFile returns, by the control or by its model alike.
  EXPECT_EQ(L->AddFile(dir + "/many", true), -1) << "a searched folder makes no row of its own";
  VxRunPendingEvents();
  EXPECT_EQ(L->SearchProgress(), nullptr);
  EXPECT_EQ(ShownWindowsTitled("Add Files"), 0);
  EXPECT_EQ(L->Model().AddFile(dir + "/more", true), -1);
  VxRunPendingEvents();
  EXPECT_EQ(L->SearchProgress(), nullptr);
  EXPECT_EQ(ShownWindowsTitled("Add Files"), 0);
  EXPECT_EQ(addedCounts, (std::vector<size_t>{350, 5}));
  EXPECT_EQ(sortedWhenDone, (std::vector<bool>{true, true})) << "sorted before OnAddingDone";
  ASSERT_EQ(L->GetItemCount(), 355);
  EXPECT_EQ(WxToStr(L->GetItemText(0, 0)), "g4.txt") << "the rows show the sorted order";
  // Several folders under one window: once its Cancel was pressed, no
  // further folder is searched, whoever asks for the search.
  L->RemoveAll();
  L->BeginMultiFolderSearch();
  L->AddFolder(dir + "/many");
  ASSERT_NE(L->SearchProgress(), nullptr);
  L->SearchProgress()->Canceled = true;
  L->Model().AddFolder(dir + "/more");
  L->AddFilesFromFolder(dir + "/more", true, true);
  L->EndMultiFolderSearch();
  EXPECT_EQ(L->GetItemCount(), 350);
  EXPECT_EQ(L->SearchProgress(), nullptr);
}

// Re-applying the filters answers for every row as adding answered for it:
// folder rows, a FIFO, a text and a binary file, with "only text files" and
// with "only binary files". Re-filtering used to read a folder as a file
// ("Is a directory") and failed every folder row that adding had admitted,
// so the filter dialog's "Always" removed them and "Ask" asked.
TEST_F(FileListViewGui, ReApplyingTheFiltersKeepsExactlyWhatAddingAdmits) {
  const std::string dir = MakeTempDir();
  mkdir((dir + "/folder").c_str(), 0755);
  mkdir((dir + "/other folder").c_str(), 0755);
  WriteFile(dir + "/text.txt", "plain text\n");
  WriteFile(dir + "/binary.dat", std::string("\x00\x01\x02\x00binary", 10));
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0644), 0);
  const TStrArray candidates = {dir + "/folder", dir + "/text.txt", dir + "/other folder", dir + "/binary.dat",
                                dir + "/pipe"};
  for (const bool onlyText : {true, false}) {
    SCOPED_TRACE(onlyText ? "only text files" : "only binary files");
    Host h;
    TFileListView* L = h.List;
    L->Model().UseThreads = false;
    L->Model().OptAddFolders = true;
    L->Model().AddFilesFromFolders = false;
    // Every candidate is a row; then the option is switched on, as the
    // filter dialog does before it re-applies the filters.
    L->AddFiles(candidates);
    ASSERT_EQ(L->GetItemCount(), static_cast<int32_t>(candidates.size()));
    L->AddOnlyTextFiles = onlyText;
    L->AddOnlyBinaryFiles = !onlyText;
    int32_t admitted = 0;
    for (int32_t i = 0; i < L->GetItemCount(); ++i) {
      TFileListViewModel fresh;
      fresh.UseThreads = false;
      fresh.OptAddFolders = true;
      fresh.AddFilesFromFolders = false;
      fresh.AddOnlyTextFiles = onlyText;
      fresh.AddOnlyBinaryFiles = !onlyText;
      const std::string path = L->Model().Items()[static_cast<size_t>(i)].FilePath;
      const bool admits = fresh.AddFile(path, true) >= 0;
      admitted += admits;
      EXPECT_EQ(L->ItemMatchesFilters(i), admits) << path;
    }
    EXPECT_EQ(admitted, onlyText ? 4 : 1) << "the folders and the pipe count as text, as adding has them";
    EXPECT_EQ(L->AnyItemFailsFilters(), admitted < L->GetItemCount());
    L->RemoveNonMatchingItems();
    EXPECT_EQ(L->GetItemCount(), admitted);
  }
}

// The number of items, the rows the list shows, and the two column and item
// operations of the control.
TEST_F(FileListViewGui, ItemCountMoveItemAndSetColumnInfoOfTheControl) {
  Host h;
  TFileListView* L = h.List;
  L->AddFiles(TStrArray(Files.begin(), Files.begin() + 6));
  L->Model().Filters = {{flvColPath, ".*/file[0-2]\\.txt", 3, false, 0}};
  L->SetFilterOn(true);
  VxWaitFor([&] { return L->RowCount() == 3; }, 30000);
  EXPECT_EQ(L->GetItemCount(), 6) << "every item, shown or not";
  EXPECT_EQ(L->RowCount(), 3);
  L->SetFilterOn(false);
  // MoveItem copies an item over another; the rows show it at once.
  L->MoveItem(0, 4);
  VxRunPendingEvents();
  EXPECT_EQ(h.Paths(), (TStrArray{Files[0], Files[1], Files[2], Files[3], Files[0], Files[5]}));
  EXPECT_EQ(WxToStr(L->GetItemText(4, 0)), "file0.txt");
  EXPECT_FALSE(L->Model().IsInList(Files[4]));
  L->MoveItem(2, 2);
  L->MoveItem(1, 6);
  EXPECT_EQ(h.Paths(), (TStrArray{Files[0], Files[1], Files[2], Files[3], Files[0], Files[5]}));
  // SetColumnInfo fills a record by its position; -1 changes nothing.
  const int32_t pos = L->GetColumnInfoIndex(flvColCustomStr, 2, true);
  const size_t records = L->ColumnInfos().size();
  EXPECT_TRUE(L->SetColumnInfo(pos, "Note", 77, 5, flvAlignRight, flvEditDropDown, flvFormatShowOption, {"a", "b"},
                               true, true));
  const TFileListViewColumnInfo& c = L->ColumnInfos()[static_cast<size_t>(pos)];
  EXPECT_EQ(c.Caption, "Note");
  EXPECT_EQ(c.Width, 77);
  EXPECT_EQ(c.DefaultWidth, 77);
  EXPECT_EQ(c.ColumnID, 5);
  EXPECT_EQ(c.Alignment, flvAlignRight);
  EXPECT_EQ(c.EditType, flvEditDropDown);
  EXPECT_EQ(c.FormatType, flvFormatShowOption);
  EXPECT_EQ(c.Options, (TStrArray{"a", "b"}));
  EXPECT_TRUE(c.Offered && c.Visible && c.DefaultVisible);
  EXPECT_EQ(c.Index, 2);
  EXPECT_FALSE(L->SetColumnInfo(-1, "None", 1, 1, flvAlignLeft, flvEditNone, flvFormatDefault, {}, false, false));
  EXPECT_FALSE(L->SetColumnInfo(static_cast<int32_t>(records), "None", 1, 1, flvAlignLeft, flvEditNone,
                                flvFormatDefault, {}, false, false));
  EXPECT_EQ(L->ColumnInfos().size(), records);
}

// After reading, the list sorts only by a column that a reader fills, and
// before the host's OnReadingOutDone; a column of the directory entry keeps
// the order the host gave the list since adding.
TEST_F(FileListViewGui, SortAfterReadingOnlyByReaderColumnsAndBeforeTheHost) {
  const std::string dir = MakeTempDir();
  const TStrArray files = {dir + "/c.txt", dir + "/a.txt", dir + "/b.txt"};
  const size_t chars[] = {20, 30, 10};
  for (size_t i = 0; i < files.size(); ++i) WriteFile(files[i], std::string(chars[i], 'z'));
  Host h;
  TFileListView* L = h.List;
  L->SetColumns({flvColName, flvColSize, flvColTextCharCount});
  L->SetReadOutTextInfo(true);
  int done = 0;
  TStrArray orderAtDone;
  L->OnReadingOutDone = [&](TFileListView*) {
    ++done;
    orderAtDone = h.Paths();
  };
  L->AutoSortColumn = flvColName;
  L->AddFiles(files);
  ASSERT_TRUE(VxWaitFor([&] { return done == 1; }, 30000));
  EXPECT_EQ(h.Paths(), (TStrArray{files[1], files[2], files[0]})) << "sorted by name when added";
  // The host orders by size; reading again (the switch off and on) does not
  // sort by the name column.
  L->SortDescending(flvColSize, 0);
  const TStrArray bySize = {files[1], files[0], files[2]};
  EXPECT_EQ(h.Paths(), bySize);
  L->SetReadOutTextInfo(false);
  L->SetReadOutTextInfo(true);
  ASSERT_TRUE(VxWaitFor([&] { return done == 2; }, 30000));
  EXPECT_EQ(h.Paths(), bySize);
  // By a reader column: the file added now is read after adding (its place
  // at adding was the last) and lands in its place before the host hears of it.
  const std::string e = dir + "/e.txt";
  WriteFile(e, std::string(25, 'z'));
  L->AutoSortColumn = flvColTextCharCount;
  L->AutoSortOrder = soDescending;
  L->AddFile(e, true);
  ASSERT_TRUE(VxWaitFor([&] { return done == 3; }, 30000));
  const TStrArray byChars = {files[1], e, files[0], files[2]};
  EXPECT_EQ(orderAtDone, byChars);
  VxWaitFor([&] { return WxToStr(L->GetItemText(1, 0)) == "e.txt" && WxToStr(L->GetItemText(1, 2)) == "25"; }, 30000);
  EXPECT_EQ(WxToStr(L->GetItemText(1, 0)), "e.txt");
  EXPECT_EQ(WxToStr(L->GetItemText(1, 2)), "25");
}

// A sort, asked of the control or of its model, shows its order at once:
// the rows on the screen are those a full repaint shows.
TEST_F(FileListViewGui, SortsShowTheNewOrderAtOnce) {
  Host h;
  TFileListView* L = h.List;
  L->SetColumns({flvColName, flvColSize});
  L->AddFiles(TStrArray(Files.begin(), Files.begin() + 12));
  h.Focus();
  // The first picture of the rows is there before the sorts.
  VxWaitFor([&] { return L->TextRequests() > 0; }, 30000);
  VxPaintAndSync();
  const std::vector<std::pair<std::function<void()>, const char*>> sorts = {
      {[&] { L->Model().SortDescending(flvColSize, 0); }, "file11.txt"},
      {[&] { L->SortAscending(flvColName, 0); }, "file0.txt"},
      {[&] { L->SortDescending(flvColName, 0); }, "file11.txt"},
      {[&] { L->Model().SortAscending(flvColSize, 0); }, "file0.txt"}};
  for (const auto& [sort, first] : sorts) {
    SCOPED_TRACE(first);
    const long requests = L->TextRequests();
    sort();
    VxWaitFor([&] { return L->TextRequests() > requests; }, 30000);
    EXPECT_GT(L->TextRequests(), requests) << "the rows were painted again";
    const wxImage shown = RowsOnScreen(L);
    L->Refresh();
    L->Update();
    EXPECT_EQ(DifferentPixels(shown, RowsOnScreen(L)), 0) << "the screen showed the old order";
    EXPECT_EQ(WxToStr(L->GetItemText(0, 0)), first);
  }
}

// Real clicks: the row that gains the selection and the row that loses it
// are both reported, with the item's index and path.
TEST_F(FileListViewGui, SelectionEventsReportTheRowThatLosesTheSelection) {
  Host h;
  TFileListView* L = h.List;
  L->AddFiles(TStrArray(Files.begin(), Files.begin() + 5));
  std::vector<std::pair<int32_t, bool>> events;
  L->OnSelectFileListItem = [&](TFileListView*, int32_t AItem, bool ASelected, int32_t AIndex, int32_t,
                                const std::string& AFileName) {
    events.emplace_back(AIndex, ASelected);
    EXPECT_EQ(AItem, AIndex);
    EXPECT_EQ(AFileName, Files[static_cast<size_t>(AIndex)]);
  };
  h.Focus();
  ASSERT_TRUE(Click(h.Cell(1, 0)));
  VxRunPendingEvents(600);  // no double click with the next one
  ASSERT_TRUE(Click(h.Cell(3, 0)));
  VxRunPendingEvents(600);  // no double click with the Ctrl+click on the same row below
  ASSERT_TRUE(VxWaitFor([&] { return events.size() >= 3; }));
  EXPECT_EQ(events, (std::vector<std::pair<int32_t, bool>>{{1, true}, {1, false}, {3, true}}));
  // Ctrl+click on the selected row takes its selection away.
  events.clear();
  ASSERT_TRUE(VxClickAt(L->RowsWindow(), L->RowsWindow()->ScreenToClient(h.Cell(3, 0)), wxMOD_CONTROL));
  ASSERT_TRUE(VxWaitFor([&] { return !events.empty(); }));
  VxRunPendingEvents(50);  // a while for further events, which must not come
  EXPECT_EQ(events, (std::vector<std::pair<int32_t, bool>>{{3, false}}));
  EXPECT_EQ(L->GetSelectedItemCount(), 0);
}

// The readers' progress records name each kind with its own caption, in
// the order audio, video, image, text, document, ...
TEST_F(FileListViewGui, ReaderProgressNamesEachKindInItsOrder) {
  const std::string dir = MakeTempDir();
  wxImage img(8, 8);
  ASSERT_TRUE(img.SaveFile(StrToWx(dir + "/pic.png"), wxBITMAP_TYPE_PNG));
  WriteFile(dir + "/t.txt", "some text\n");
  WriteFile(dir + "/p.html", "<html><head><title>Page</title></head><body>x</body></html>");
  Host h;
  TFileListViewSpr* L = h.List;
  // The readers named in English.
  SprSetLanguage(0);
  L->SetLanguage();
  L->SetColumns({flvColName, flvColImageWidth, flvColTextLineCount, flvColDocumentTitle});
  L->SetReadOutImageInfo(true);
  L->SetReadOutTextInfo(true);
  L->SetReadOutDocumentInfo(true);
  std::vector<std::vector<std::pair<std::string, int32_t>>> reports;
  L->OnReadingOutStatus = [&](TFileListView*, int32_t, int32_t,
                              const std::vector<TFileListViewReadingOutStatusInfoRec>& AStatus) {
    reports.emplace_back();
    for (const auto& r : AStatus) reports.back().emplace_back(r.Caption, r.Count);
  };
  bool done = false;
  L->OnReadingOutDone = [&](TFileListView*) { done = true; };
  L->AddFiles({dir + "/pic.png", dir + "/t.txt", dir + "/p.html"});
  ASSERT_TRUE(VxWaitFor([&] { return done; }, 30000));
  ASSERT_FALSE(reports.empty());
  // The first report comes while all three readers run: the image reader
  // has one file, the text reader all three, the document reader the page.
  using TRecs = std::vector<std::pair<std::string, int32_t>>;
  EXPECT_EQ(reports[0], (TRecs{{"Images", 1}, {"Text Files", 3}, {"Documents", 1}}));
  for (const auto& r : reports)
    for (const auto& [caption, count] : r) EXPECT_EQ(count, caption == "Text Files" ? 3 : 1) << caption;
}

// Before a language is set the control has its base texts: the file types
// named as the category table names them ("Website", "Other"), the readers'
// progress records by their texts, which are empty but for the data medium.
TEST_F(FileListViewGui, WithoutALanguageTheControlHasItsBaseTexts) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/t.txt", "some text\n");
  WriteFile(dir + "/p.html", "<html><body>x</body></html>");
  Host h;
  TFileListView* L = h.List;
  struct TType {
    int32_t Category;
    const char* Singular;
    const char* Plural;
  };
  const TType types[] = {{0, "Folder", "Folders"}, {7, "Website", "Websites"}, {13, "Other", "Others"},
                         {11, "Playlist", "Playlists"}};
  for (const auto& t : types) {
    EXPECT_EQ(L->GetFileTypeName(t.Category, false), t.Singular);
    EXPECT_EQ(L->GetFileTypeName(t.Category, true), t.Plural);
  }
  L->SetColumns({flvColName, flvColType, flvColTextLineCount});
  std::set<std::string> captions;
  L->OnReadingOutStatus = [&](TFileListView*, int32_t, int32_t,
                              const std::vector<TFileListViewReadingOutStatusInfoRec>& AStatus) {
    for (const auto& r : AStatus) captions.insert(r.Caption);
  };
  bool done = false;
  L->OnReadingOutDone = [&](TFileListView*) { done = true; };
  L->SetReadOutTextInfo(true);
  L->AddFiles({dir + "/t.txt", dir + "/p.html"});
  ASSERT_TRUE(VxWaitFor([&] { return done; }, 30000));
  EXPECT_EQ(captions, std::set<std::string>{""});
  L->Sort(flvColName, 0, false);
  EXPECT_EQ(WxToStr(L->GetItemText(0, 1)), "Website");
  EXPECT_EQ(L->Model().ReaderCaptions[flrVolume], "Data Medium");
}

// A list file the component's own export can write is imported whatever its
// size: here 70 MiB of paths, most of files that are gone.
TEST_F(FileListViewGui, ListFilesLargerThan64MiBAreImported) {
  const std::string dir = MakeTempDir();
  std::string text;
  const std::string gone = dir + "/gone/" + std::string(240, 'n');
  text.reserve(71u << 20);
  for (int i = 0; text.size() < (70u << 20); ++i) text += gone + std::to_string(i) + ".txt\n";
  for (int i = 0; i < 3; ++i) text += Files[static_cast<size_t>(i)] + "\n";
  WriteFile(dir + "/big.filelist", text);
  text.clear();
  text.shrink_to_fit();
  Host h;
  TFileListView* L = h.List;
  VxMessageBoxAnswerer answers;
  EXPECT_TRUE(L->ImportFileList(dir + "/big.filelist", false, true));
  EXPECT_EQ(h.Paths(), TStrArray(Files.begin(), Files.begin() + 3));
  EXPECT_TRUE(answers.Requests.empty());
}

// The row commands of the popup menu on the items of the selected rows (a
// row filter on, so rows and items differ): "Open" hands a folder to the
// desktop's opener, "Open containing Folder" each folder once; "File
// Properties" hands the folders to the file manager, which opens nothing on
// this desktop.
TEST_F(FileListViewGui, RowCommandsOpenFoldersThroughTheDesktopOpener) {
  const std::string dir = MakeTempDir();
  for (const char* sub : {"/one", "/two"}) mkdir((dir + sub).c_str(), 0755);
  WriteFile(dir + "/one/a.txt", "a");
  Host h;
  TFileListView* L = h.List;
  L->AddFolders = true;
  L->AddFilesFromFolders = false;
  L->AddFiles({Files[0], dir + "/one", dir + "/one/a.txt", dir + "/two", Files[1]});
  L->Model().Filters = {{flvColPath, ".*/(one|two|a\\.txt)", 3, false, 0}};
  L->SetFilterOn(true);
  ASSERT_EQ(L->RowCount(), 3);
  std::vector<std::string> opened;
  L->Model().OnOpenExternally = [&](const std::string& APath) {
    opened.push_back(APath);
    return true;
  };
  h.Focus();
  ASSERT_TRUE(Click(h.Cell(0, 0)));
  ASSERT_TRUE(VxClickAt(L->RowsWindow(), L->RowsWindow()->ScreenToClient(h.Cell(2, 0)), wxMOD_CONTROL));
  VxWaitFor([&] { return L->SelectedItemIndexes() == TIntArray{1, 3}; }, 30000);
  ASSERT_EQ(L->SelectedItemIndexes(), (TIntArray{1, 3}));
  L->PopupMenuClick(1);
  EXPECT_EQ(opened, (std::vector<std::string>{dir + "/one", dir + "/two"}));
  opened.clear();
  L->PopupMenuClick(2);
  EXPECT_EQ(opened, (std::vector<std::string>{dir + "/"})) << "both lie in one folder";
  opened.clear();
  L->PopupMenuClick(12);
  L->OpenFolderOfItem(-1);
  L->OpenFolderOfItem(L->GetItemCount());
  VxRunPendingEvents(50);  // a while for an opener, which must not run
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(h.Paths(), (TStrArray{Files[0], dir + "/one", dir + "/one/a.txt", dir + "/two", Files[1]}));
  EXPECT_EQ(L->SelectedItemIndexes(), (TIntArray{1, 3}));
}

// A double click on a folder's row hands the folder to the desktop's opener
// through the toolkit and the window goes on at once: a stand-in xdg-open
// that keeps running until the test lets it go (as xdg-open does on a desktop
// without its own opener, running the program in the foreground) must not
// hold the window, and once it ends it is reaped. A file's row goes the same
// way.
TEST_F(FileListViewGui, OpeningByDoubleClickDoesNotWaitForTheOpener) {
  const std::string dir = MakeTempDir();
  mkdir((dir + "/one").c_str(), 0755);
  mkdir((dir + "/bin").c_str(), 0755);
  const std::string log = dir + "/started.log", release = dir + "/release", done = dir + "/done.log";
  WriteFile(dir + "/bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log + "'\ni=0\nwhile [ ! -e '" +
                                       release + "' ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done\n" +
                                       "printf '%s\\n' \"$1\" >> '" + done + "'\n");
  chmod((dir + "/bin/xdg-open").c_str(), 0755);
  const char* old = getenv("PATH");
  const std::string saved = old ? old : "";
  setenv("PATH", (dir + "/bin:" + saved).c_str(), 1);
  const auto lines = [](const std::string& AFile) {
    std::vector<std::string> r;
    std::ifstream in(AFile);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
  };
  // The children of this process that ended and were never reaped.
  const auto zombies = [] {
    int n = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
      std::ifstream f(e.path() / "stat");
      std::string line;
      if (!std::getline(f, line) || line.rfind(')') == std::string::npos) continue;
      std::istringstream rest(line.substr(line.rfind(')') + 1));
      std::string state, ppid;
      rest >> state >> ppid;
      if (ppid == self && state == "Z") ++n;
    }
    return n;
  };
  {
    Host h;
    TFileListView* L = h.List;
    L->AddFolders = true;
    L->AddFilesFromFolders = false;
    L->AddFiles({dir + "/one", Files[0]});
    ASSERT_EQ(L->RowCount(), 2);
    h.Focus();
    for (int row = 0; row < 2; ++row) {
      SCOPED_TRACE(row);
      VxRunPendingEvents(400);  // no double click with the clicks before
      const wxRect r = L->GetCellRect(row, 0);
      ASSERT_TRUE(VxDoubleClickAt(L->RowsWindow(), wxPoint(r.x + 10, r.y + r.height / 2)));
      ASSERT_TRUE(VxWaitFor([&] { return lines(log).size() == size_t(row + 1); }, 30000)) << "the opener never ran";
      // The window came back while the opener still runs.
      EXPECT_EQ(lines(done).size(), 0u) << "the window waited for the opener";
    }
    EXPECT_EQ(lines(log), (std::vector<std::string>{dir + "/one", Files[0]}));
  }
  setenv("PATH", saved.c_str(), 1);
  WriteFile(release, "");
  EXPECT_TRUE(VxWaitFor([&] { return lines(done).size() == 2; }, 30000));
  EXPECT_TRUE(VxWaitFor([&] { return zombies() == 0; }, 30000)) << "an opener was left unreaped";
}

// Real clicks and keys that change the selection of several rows at once:
// every row that gains or loses the selection is reported, once, with its
// item; so are the control's own selection operations.
TEST_F(FileListViewGui, SelectionChangesOverSeveralRowsReportEveryRowOnce) {
  Host h;
  TFileListView* L = h.List;
  L->AddFiles(TStrArray(Files.begin(), Files.begin() + 8));
  using TEvents = std::vector<std::pair<int32_t, bool>>;
  TEvents events;
  L->OnSelectFileListItem = [&](TFileListView* S, int32_t AItem, bool ASelected, int32_t AIndex, int32_t,
                                const std::string& AFileName) {
    EXPECT_EQ(S, L);
    EXPECT_EQ(AItem, AIndex);
    EXPECT_EQ(AFileName, Files[static_cast<size_t>(AIndex)]);
    events.emplace_back(AIndex, ASelected);
  };
  wxWindow* rows = L->RowsWindow();
  const auto clickRow = [&](int ARow, int AModifiers) {
    VxRunPendingEvents(400);  // no double click with the click before
    return VxClickAt(rows, rows->ScreenToClient(h.Cell(ARow, 0)), AModifiers);
  };
  // Each step: the input, then the events it must give (losses first, then
  // gains, each in row order) and the rows selected afterwards.
  const auto expect = [&](const TEvents& AWant, const TIntArray& ASelected, const char* AStep) {
    SCOPED_TRACE(AStep);
    VxWaitFor([&] { return events.size() >= AWant.size(); });
    VxRunPendingEvents(150);  // a while for further events, which must not come
    EXPECT_EQ(events, AWant);
    EXPECT_EQ(L->SelectedItemIndexes(), ASelected);
    events.clear();
  };
  h.Focus();
  ASSERT_TRUE(clickRow(2, wxMOD_NONE));
  expect({{2, true}}, {2}, "click on row 2");
  ASSERT_TRUE(clickRow(6, wxMOD_SHIFT));
  expect({{3, true}, {4, true}, {5, true}, {6, true}}, {2, 3, 4, 5, 6}, "Shift+click on row 6");
  ASSERT_TRUE(clickRow(1, wxMOD_NONE));
  expect({{2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {1, true}}, {1}, "click on row 1");
  ASSERT_TRUE(clickRow(3, wxMOD_CONTROL));
  ASSERT_TRUE(clickRow(5, wxMOD_CONTROL));
  expect({{3, true}, {5, true}}, {1, 3, 5}, "Ctrl+clicks on rows 3 and 5");
  ASSERT_TRUE(clickRow(4, wxMOD_NONE));
  expect({{1, false}, {3, false}, {5, false}, {4, true}}, {4}, "click on row 4 after Ctrl+clicks");
  ASSERT_TRUE(Key(WXK_DOWN, wxMOD_SHIFT));
  ASSERT_TRUE(Key(WXK_DOWN, wxMOD_SHIFT));
  expect({{5, true}, {6, true}}, {4, 5, 6}, "Shift+Down twice");
  ASSERT_TRUE(Key('A', wxMOD_CONTROL));
  expect({{0, true}, {1, true}, {2, true}, {3, true}, {7, true}}, {0, 1, 2, 3, 4, 5, 6, 7}, "Ctrl+A");
  // A click on the empty space below the last row clears the selection.
  const wxRect last = L->GetCellRect(7, 0);
  ASSERT_LT(last.GetBottom() + 3 * last.height, rows->GetClientSize().y) << "room below the rows";
  VxRunPendingEvents(400);  // no double click with the click before
  ASSERT_TRUE(VxClickAt(rows, wxPoint(last.x + 8, last.GetBottom() + 2 * last.height)));
  TEvents allLost;
  for (int32_t r = 0; r < 8; ++r) allLost.emplace_back(r, false);
  expect(allLost, {}, "click on empty space");
  ASSERT_TRUE(clickRow(0, wxMOD_NONE));
  ASSERT_TRUE(clickRow(7, wxMOD_SHIFT));
  TEvents allGained;
  for (int32_t r = 0; r < 8; ++r) allGained.emplace_back(r, true);
  expect(allGained, {0, 1, 2, 3, 4, 5, 6, 7}, "click on row 0, Shift+click on row 7");
  // The control's own operations.
  L->ClearSelection();
  expect(allLost, {}, "ClearSelection");
  L->SelectAll();
  expect(allGained, {0, 1, 2, 3, 4, 5, 6, 7}, "SelectAll");
  L->SelectAll();
  expect({}, {0, 1, 2, 3, 4, 5, 6, 7}, "SelectAll again changes nothing");
}

// OnReadingOutDone comes once per reading run, after every kind started in
// it has finished, also when the first kinds to start found no work.
TEST_F(FileListViewGui, ReadingOutDoneFiresOnceAfterEveryKindOfTheRun) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/t.txt", "one\ntwo\nthree");
  // A short WAV file (8 kHz, mono, 16 bit, 0.1 s of silence).
  {
    std::string wav = "RIFF";
    const auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF); };
    const auto u16 = [&](uint16_t v) { wav += static_cast<char>(v & 0xFF); wav += static_cast<char>(v >> 8); };
    const uint32_t data = 1600;
    u32(36 + data);
    wav += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    wav += "data";
    u32(data);
    wav += std::string(data, '\0');
    WriteFile(dir + "/a.wav", wav);
  }
  struct TCase {
    const char* Name;
    bool Audio, Text, Video;
    TStrArray Files;
    bool DoneInsideAddFiles;  // no kind has work: the adding-done step ends the run
  };
  const TCase cases[] = {
      {"audio and text, a text file", true, true, false, {dir + "/t.txt"}, false},
      {"audio, text and video, a text file", true, true, true, {dir + "/t.txt"}, false},
      {"audio, text and video, a text and an audio file", true, true, true, {dir + "/t.txt", dir + "/a.wav"}, false},
      {"audio and video, a text file (no work)", true, false, true, {dir + "/t.txt"}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Host h;
    TFileListView* L = h.List;
    L->SetColumns({flvColName, flvColTextLineCount, flvColAudioSampleRate});
    L->SetReadOutAudioInfo(c.Audio);
    L->SetReadOutTextInfo(c.Text);
    L->SetReadOutVideoInfo(c.Video);
    int done = 0;
    std::vector<std::string> linesWhenDone, rateWhenDone;
    L->OnReadingOutDone = [&](TFileListView* S) {
      ++done;
      EXPECT_TRUE(S->AllReadersIdle());
      // What the rows show at that moment.
      linesWhenDone.push_back(WxToStr(S->GetItemText(0, 1)));
      rateWhenDone.push_back(S->GetItemCount() > 1 ? WxToStr(S->GetItemText(1, 2)) : "");
    };
    L->AddFiles(c.Files);
    EXPECT_EQ(done, c.DoneInsideAddFiles ? 1 : 0) << "when AddFiles returns";
    ASSERT_TRUE(VxWaitFor([&] { return done >= 1; }, 30000));
    VxRunPendingEvents(800);  // a while for a second report, which must not come
    EXPECT_EQ(done, 1);
    if (c.Text) {
      EXPECT_EQ(linesWhenDone, (std::vector<std::string>{"3"})) << "the text was read before";
    }
    if (c.Files.size() > 1) {
      EXPECT_EQ(rateWhenDone, (std::vector<std::string>{"8000 Hz"})) << "the audio too";
    }
  }
}

// Whether a host can reach the window's hook of a model event, and assign
// the event's own handler.
template <typename TModel>
constexpr bool HostReachesTheWindowHook = requires(TModel& AModel) { AModel.OnAddingDone.FWindowHook = nullptr; };
template <typename TModel>
constexpr bool HostAssignsTheHandler = requires(TModel& AModel, std::function<void(const TIntArray&)> AHandler) {
  AModel.OnAddingDone = AHandler;
};

// A change of the shown columns starts what they need as one reading run:
// the checksums (nothing new to compute here) and the text reader give one
// OnReadingOutDone, after the text was read.
TEST_F(FileListViewGui, ShownColumnsStartTheirReadersAsOneRun) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/t.txt", "one\ntwo\nthree");
  Host h;
  TFileListView* L = h.List;
  L->SetColumns({flvColName, flvColCheckSumMD5});
  L->SetReadOutCheckSums(true);
  int done = 0;
  std::vector<std::string> lines;
  L->OnReadingOutDone = [&](TFileListView* S) {
    ++done;
    lines.push_back(S->GetColumnCount() > 2 ? WxToStr(S->GetItemText(0, 2)) : "");
  };
  L->AddFiles({dir + "/t.txt"});
  ASSERT_TRUE(VxWaitFor([&] { return done == 1; }, 30000));
  ASSERT_FALSE(WxToStr(L->GetItemText(0, 1)).empty());
  done = 0;
  lines.clear();
  TFileListViewColumnVisInfoArray vis;
  for (auto type : {flvColName, flvColCheckSumMD5, flvColTextLineCount})
    vis.push_back({L->GetColumnInfoIndex(type, 0, false), true});
  L->ApplyColumnVisInfo(vis, true, true);
  EXPECT_TRUE(L->ReadOutTextInfo());
  ASSERT_TRUE(VxWaitFor([&] { return done >= 1; }, 30000));
  VxRunPendingEvents(500);  // a while for a second report, which must not come
  EXPECT_EQ(done, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"3"}));

  // A column whose reader finds no work: the reading-done handler comes once
  // and already sees the new column laid out.
  done = 0;
  int32_t columns = 0;
  L->OnReadingOutDone = [&](TFileListView* S) {
    ++done;
    columns = S->GetColumnCount();
  };
  vis.push_back({L->GetColumnInfoIndex(flvColAudioArtist, 0, false), true});
  L->ApplyColumnVisInfo(vis, true, true);
  ASSERT_TRUE(VxWaitFor([&] { return done >= 1; }, 30000));
  VxRunPendingEvents(300);  // a while for a second report, which must not come
  EXPECT_EQ(done, 1);
  EXPECT_EQ(columns, 4);

  // The control's checksum starter after a host changed the model's shown
  // columns through Model(): it hands its own columns over and starts the
  // sums in the same run, with one OnReadingOutDone.
  L->Model().SetShownColumns({flvColName});
  // Whatever reading that started has ended before the count starts again.
  VxRunPendingEvents();
  VxWaitFor([&] { return L->AllReadersIdle(); }, 30000);
  VxRunPendingEvents();
  done = 0;
  L->StartCheckSumReaderThread(true);
  VxWaitFor([&] { return done >= 1; }, 30000);
  VxRunPendingEvents(800);  // a while for a second report, which must not come
  EXPECT_EQ(done, 1);
  EXPECT_EQ(L->Model().ShownColumns(),
            (std::vector<TFileListViewColumnType>{flvColName, flvColCheckSumMD5, flvColTextLineCount, flvColAudioArtist}));
}

// The control reports its readers' progress and end and ends a removal
// itself, and its statistics and columns dialogs are made from it: its
// items, texts and column categories.
TEST_F(FileListViewGui, TheControlReportsReadingEndsRemovalsAndMakesItsDialogs) {
  Host h;
  TFileListView* L = h.List;
  L->AddFiles(TStrArray(Files.begin(), Files.begin() + 3));
  int status = 0, done = 0, deleted = 0;
  L->OnReadingOutStatus = [&](TFileListView*, int32_t, int32_t, const std::vector<TFileListViewReadingOutStatusInfoRec>&) {
    ++status;
  };
  L->OnReadingOutDone = [&](TFileListView*) { ++done; };
  L->OnDeletionDone = [&](TFileListView*) { ++deleted; };
  L->ReportReadingStatus();
  EXPECT_EQ(status, 0) << "no reader runs";
  L->ReadingOutDone();
  EXPECT_EQ(done, 1);
  L->ItemsRemoved();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(L->GetItemCount(), 3);

  L->Texts().StrListProperties = "Listeneigenschaften";
  TFileListViewListInfoCreator info(*L, 0);
  info.Compute();
  EXPECT_EQ(info.Total().Count, 3);
  EXPECT_EQ(info.StrListProperties, "Listeneigenschaften");
  L->Texts().StrColumns = "Spalten";
  L->ColumnCategoryCaptionFunc = [](std::string& ACaption, TFileListViewColumnType) { ACaption = "Allgemein"; };
  TFileListViewColumnsDialog columns(*L, true, true, true);
  EXPECT_EQ(columns.StrColumns, "Spalten");
  ASSERT_TRUE(columns.ColumnCategoryCaption);
  EXPECT_EQ(columns.ColumnCategoryCaption(flvColName), "Allgemein");
}

// What a host assigns through Model() runs beside the control's own wiring
// and never replaces it: the progress window closes, the rows follow the
// items, the control's OnAddingDone comes.
TEST_F(FileListViewGui, AHostCannotUndoTheControlsWiringThroughTheModel) {
  const std::string dir = MakeTempDir();
  mkdir((dir + "/five").c_str(), 0755);
  for (int i = 0; i < 5; ++i) WriteFile(dir + "/five/f" + std::to_string(i) + ".txt", "x");
  Host h;
  TFileListView* L = h.List;
  int searchDone = 0, countChanged = 0, modelAdded = 0, controlAdded = 0;
  L->Model().OnSearchDone = [&] { ++searchDone; };
  L->Model().OnItemCountChanged = [&](int32_t) { ++countChanged; };
  L->Model().OnAddingDone = [&](const TIntArray&) { ++modelAdded; };
  L->OnAddingDone = [&](TFileListView*, const TIntArray& AAdded) {
    ++controlAdded;
    EXPECT_EQ(AAdded.size(), 5u);
  };
  L->ShowFileSearchProgressDialog = true;
  L->AddFolder(dir + "/five");
  VxRunPendingEvents();
  EXPECT_EQ(L->SearchProgress(), nullptr);
  EXPECT_EQ(ShownWindowsTitled("Add Files"), 0) << "the progress window is closed";
  EXPECT_EQ(L->GetItemCount(), 5);
  EXPECT_EQ(L->RowCount(), 5) << "the rows follow the items";
  EXPECT_EQ(controlAdded, 1);
  // The host's own handlers ran as well.
  EXPECT_EQ(searchDone, 1);
  EXPECT_GE(countChanged, 1);
  EXPECT_EQ(modelAdded, 1);
  L->Model().OnItemCountChanged = nullptr;
  L->RemoveAll();
  EXPECT_EQ(L->RowCount(), 0);
  // The control's own hook of a model event is out of a host's reach.
  static_assert(!HostReachesTheWindowHook<TFileListViewModel>);
  static_assert(HostAssignsTheHandler<TFileListViewModel>);
}

// The names a host uses on the control itself: the scroll bars, the row
// filters and their application, the format options, the reader starters
// and the folder statistics.
TEST_F(FileListViewGui, TheControlOffersFiltersStartersFormatOptionsAndScrollBars) {
  const std::string dir = MakeTempDir();
  mkdir((dir + "/sub").c_str(), 0755);
  WriteFile(dir + "/sub/in.txt", "inside");
  WriteFile(dir + "/t.txt", "abcdefghij\nline two\n");
  Host h;
  TFileListView* L = h.List;
  // The value is kept; the toolkit's list applies it (its overlay scroll
  // bars show only while the pointer moves over them).
  EXPECT_EQ(L->ScrollBars(), ssAutoBoth);
  L->AddFiles(TStrArray(Files.begin(), Files.begin() + 200));
  for (TScrollStyle v : {ssNone, ssHorizontal, ssVertical, ssBoth, ssAutoHorizontal, ssAutoVertical, ssAutoBoth}) {
    L->SetScrollBars(v);
    EXPECT_EQ(L->ScrollBars(), v);
  }
  L->RemoveAll();

  // Row filters.
  L->AddFiles({Files[1], Files[2], Files[10], Files[11], dir + "/t.txt"});
  L->Filters() = {{flvColPath, "FILE1", 1, true, 0}};
  L->SetFilterOn(true);
  EXPECT_EQ(L->RowCount(), 3) << "file1, file10, file11";
  L->Filters().push_back({flvColPath, ".*/t\\.txt", 3, false, 0});
  EXPECT_EQ(L->RowCount(), 3) << "shown again only by ApplyFilter";
  L->ApplyFilter();
  EXPECT_EQ(L->RowCount(), 4);
  L->SetFilterOn(false);
  EXPECT_EQ(L->RowCount(), 5);

  // Format options: their defaults, and a change the cells show.
  TFileListViewExportFormatInfo& f = L->FormatInfo();
  EXPECT_EQ(f.FolderNameLevel, -1);
  EXPECT_EQ(f.TextFirstCharsCount, 60);
  EXPECT_TRUE(f.AudioSampleRateAddUnit);
  EXPECT_TRUE(f.AudioBitRateAddUnit);
  EXPECT_FALSE(f.VideoBitRateAddUnit);
  EXPECT_EQ(f.CombinedDurationPattern, "H:Mm:ss");
  EXPECT_EQ(f.Captions[flvColName], "Name");
  EXPECT_EQ(f.Captions[flvColStatus], "Status");
  EXPECT_EQ(L->GetFileTypeName(1, false), "Text");
  EXPECT_EQ(L->GetFileTypeName(1, true), "Text Files");

  // The starters: the text reader, started by the host, reads the rows.
  L->SetColumns({flvColName, flvColTextFirstChars, flvColFileCountAll});
  int done = 0;
  L->OnReadingOutDone = [&](TFileListView*) { ++done; };
  L->StartTextInfoReaderThread(true);
  ASSERT_TRUE(VxWaitFor([&] { return done == 1; }, 30000));
  EXPECT_EQ(WxToStr(L->GetItemText(4, 1)), "abcdefghij line two");
  f.TextFirstCharsCount = 4;
  EXPECT_EQ(WxToStr(L->GetItemText(4, 1)), "abcd");
  for (auto start : {&TFileListView::StartAudioReaderThread, &TFileListView::StartImageInfoReaderThread,
                     &TFileListView::StartVideoInfoReaderThread, &TFileListView::StartDocumentInfoReaderThread,
                     &TFileListView::StartAttributeReaderThread, &TFileListView::StartVolumeInfoReaderThread,
                     &TFileListView::StartCheckSumReaderThread}) {
    done = 0;
    (L->*start)(true);
    ASSERT_TRUE(VxWaitFor([&] { return done == 1; }, 30000));
  }
  EXPECT_FALSE(L->Model().AttributeInfos().empty()) << "the attribute reader ran";

  // Folder statistics for a folder row that has none.
  L->RemoveAll();
  L->SetReadOutFolderInfo(false);
  L->AddFolders = true;
  L->AddFilesFromFolders = false;
  L->AddFiles({dir + "/sub"});
  ASSERT_EQ(L->GetItemCount(), 1);
  EXPECT_EQ(L->Model().Items()[0].FolderInfoIndex, -2);
  L->ReadMissingFolderInfos();
  EXPECT_GE(L->Model().Items()[0].FolderInfoIndex, 0);
  EXPECT_EQ(WxToStr(L->GetItemText(0, 2)), "1");
  const int32_t k = L->AddFolderInfo(7, 1, 2, 1, 3, 50);
  ASSERT_EQ(k, static_cast<int32_t>(L->Model().FolderInfos().size()) - 1);
  EXPECT_EQ(L->Model().FolderInfos()[static_cast<size_t>(k)].FileCountAll, 7);
}

// The list's exports from the list itself change the file they name and
// nothing else (VxSaveCheck.h): onto a link, onto a file of mode 600 and
// beside a neighbour's files; through the export dialog too, answered with
// the file's name. (The refusals as the user nobody are the model's case,
// SaveNeighbours.FileListExports: these wrappers hand the name on.)
TEST_F(FileListViewGui, ExportsChangeOnlyTheFileTheyName) {
  Host h;
  TFileListView* L = h.List;
  const std::string dir = MakeTempDir();
  TStrArray paths;
  for (const char* n : {"ä.txt", "€ 选.txt", "😀.txt"}) {
    paths.push_back(dir + "/" + n);
    WriteFile(paths.back(), n);
  }
  L->AddFiles(paths, true);
  ASSERT_EQ(L->Model().ItemCount(), 3);
  const std::string scratch = MakeTempDir();
  std::string problems;
  problems += VxSaveProblems(scratch + "/own", L->FileListExportExt,
                             [&](const std::string& f) { return L->ExportFileList(f); });
  for (const char* ext : {"txt", "m3u", "csv", "html", "xlsx"})
    problems += VxSaveProblems(scratch + "/" + ext, ext, [&](const std::string& f) { return L->ExportFileListAs(f); });
  std::string asked;
  auto prev = SetFileDialogHandler([&](TFileDialog& D) {
    D.FileName = asked;
    return true;
  });
  problems += VxSaveProblems(scratch + "/dialog", L->FileListExportExt, [&](const std::string& f) {
    asked = f;
    const std::string before = ReadFile(f);
    L->ShowExportDialog();
    return ReadFile(f) != before || std::filesystem::is_symlink(f);
  });
  SetFileDialogHandler(std::move(prev));
  EXPECT_EQ(problems, "");
}

// The list's own ways of reading files hand each file to the model's
// readers and add what those give (the model's odd-file cases,
// FileListImportReaders, FileListAddReaders, FileListContentFilter): given
// the odd files (VxOddFiles.h: a /proc file, a pipe, a folder and a link
// out of its folder; the file that may not be read needs a user whom
// permissions bind, which the model's cases are), each gives the rows the
// model gives alone, the pipe returns at once, and the filters judge each
// row as the model does.
TEST_F(FileListViewGui, EveryWayOfReadingFilesGivesTheModelsRows) {
  VxHangGuard guard(300);
  Host h;
  TFileListView* L = h.List;
  L->SetUseThreads(false);
  const std::string namedDir = MakeTempDir();
  const std::string named = namedDir + "/named.txt";
  WriteFile(named, "x");
  const auto prepare = [](TFileListViewModel& m) {
    m.UseThreads = false;
    m.AddOnlyTextFiles = true;
    m.AllowFileListImport = true;
    m.FileListExportExt = "filelist";
  };
  prepare(L->Model());
  const auto rows = [](const TFileListViewModel& m) {
    std::set<std::string> r;
    for (const auto& item : m.Items()) r.insert(item.FilePath);
    return r;
  };
  using TRead = std::function<void(TFileListView&, const std::string&)>;
  using TModelRead = std::function<void(TFileListViewModel&, const std::string&)>;
  struct TWay {
    const char* Name;
    const char* Ext;
    TRead View;
    TModelRead Model;
  };
  const std::vector<TWay> ways = {
      {"AddFile", "filelist", [](TFileListView& v, const std::string& p) { v.AddFile(p, true); },
       [](TFileListViewModel& m, const std::string& p) { m.AddFile(p, true); }},
      {"ImportFileList", "filelist", [](TFileListView& v, const std::string& p) { v.ImportFileList(p, false, true); },
       [](TFileListViewModel& m, const std::string& p) { m.ImportFileList(p, false, true); }},
      {"ImportTextFileList", "txt", [](TFileListView& v, const std::string& p) { v.ImportTextFileList(p, true); },
       [](TFileListViewModel& m, const std::string& p) { m.ImportTextFileList(p, true); }},
      {"ImportCSVFileList", "csv", [](TFileListView& v, const std::string& p) { v.ImportCSVFileList(p, false, true); },
       [](TFileListViewModel& m, const std::string& p) { m.ImportCSVFileList(p, false, true); }},
      {"ImportXLSXFileList", "xlsx",
       [](TFileListView& v, const std::string& p) { v.ImportXLSXFileList(p, false, true); },
       [](TFileListViewModel& m, const std::string& p) { m.ImportXLSXFileList(p, false, true); }},
      {"ImportODSFileList", "ods", [](TFileListView& v, const std::string& p) { v.ImportODSFileList(p, false, true); },
       [](TFileListViewModel& m, const std::string& p) { m.ImportODSFileList(p, false, true); }},
      {"ImportDIFFileList", "dif", [](TFileListView& v, const std::string& p) { v.ImportDIFFileList(p, false, true); },
       [](TFileListViewModel& m, const std::string& p) { m.ImportDIFFileList(p, false, true); }},
      {"ImportHTMLFileList", "html",
       [](TFileListView& v, const std::string& p) { v.ImportHTMLFileList(p, false, true); },
       [](TFileListViewModel& m, const std::string& p) { m.ImportHTMLFileList(p, false, true); }},
      {"ImportM3UFileList", "m3u", [](TFileListView& v, const std::string& p) { v.ImportM3UFileList(p, false, true); },
       [](TFileListViewModel& m, const std::string& p) { m.ImportM3UFileList(p, false, true); }},
      {"ImportEMPFileList", "emp", [](TFileListView& v, const std::string& p) { v.ImportEMPFileList(p, false, true); },
       [](TFileListViewModel& m, const std::string& p) { m.ImportEMPFileList(p, false, true); }},
  };
  const auto outcome = [&](const std::function<void()>& ARead, const std::set<std::string>& AOf) {
    try {
      ARead();
    } catch (const std::exception& e) {
      return std::string("raised ") + e.what();
    }
    std::string s;
    for (const std::string& r : AOf) s += r + "\n";
    return s;
  };
  for (const TWay& w : ways) {
    VxOddFiles odd(std::string("flv_") + w.Ext, std::string(".") + w.Ext, named + "\n");
    for (const VxOddFile& f : odd.All()) {
      if (f.Unprivileged) continue;
      SCOPED_TRACE(std::string(w.Name) + " given " + f.Name);
      L->RemoveAll();
      const std::string got = outcome([&] { w.View(*L, f.Path); }, rows(L->Model()));
      TFileListViewModel alone;
      prepare(alone);
      const std::string want = outcome([&] { w.Model(alone, f.Path); }, rows(alone));
      EXPECT_EQ(rows(L->Model()), rows(alone));
      EXPECT_EQ(got.substr(0, 6) == "raised", want.substr(0, 6) == "raised");
      // Each row is judged by the filters as the model admitted it.
      for (int32_t i = 0; i < L->Model().ItemCount(); ++i) EXPECT_TRUE(L->ItemMatchesFilters(i)) << i;
    }
  }
  // The folder of the odd files, searched by the list's folder commands.
  VxOddFiles odd("flv_folder", ".filelist", named + "\n");
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way == 0 ? "AddFolder" : way == 1 ? "SearchFolders" : "AddFilesFromFolder");
    L->RemoveAll();
    L->Model().SearchSubDirectories = false;
    if (way == 0) L->AddFolder(odd.Inside.string());
    if (way == 1) L->SearchFolders({odd.Inside.string()});
    if (way == 2) L->AddFilesFromFolder(odd.Inside.string(), false, true);
    TFileListViewModel alone;
    prepare(alone);
    alone.SearchSubDirectories = false;
    alone.AddFilesFromFolder(odd.Inside.string(), false, true);
    EXPECT_EQ(rows(L->Model()), rows(alone));
    EXPECT_TRUE(rows(alone).count(named)) << "the list behind the link is imported";
  }
}
