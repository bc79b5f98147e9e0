// The owner-data list view on the screen, driven by real key presses and
// mouse clicks through the X server: editing, selection keys, deletion, check
// boxes, dragging rows, header clicks; painting asks only for rows shown; the
// theme's check-mark pictures. With VX_SCREENSHOT_DIR set, saves pictures of
// the list (left to right and right to left).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "DropDownCount.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxLayoutCheck.h"
#include "../platform/VxX11.h"
#include "QNKCheckMarkImages.h"
#include "VirtualListView.h"
#include "VxDropDownList.h"
#include "VxLayout.h"
#include "VxWxString.h"

namespace {

struct Host {
  wxFrame* Frame;
  TVirtualListView* List;
  // ALeft: the frame's place from the screen's left edge.
  explicit Host(wxLayoutDirection ADir = wxLayout_LeftToRight, int ALeft = 0) {
    Frame = new wxFrame(nullptr, wxID_ANY, "list host", wxPoint(ALeft, 0));
    Frame->SetLayoutDirection(ADir);
    List = new TVirtualListView(nullptr, Frame);
    Frame->SetClientSize(ScaleDesign(560), ScaleDesign(300));
    Frame->Show();
    EXPECT_TRUE(VxRaiseAndWait(Frame)) << "the list's window did not come on the screen";
  }
  ~Host() {
    Frame->Destroy();
    VxRunPendingEvents();
  }
  // Screen point inside a cell, ADx pixels from its left edge.
  wxPoint Cell(int ARow, int ACol, int ADx = 8) const {
    const wxRect r = List->GetCellRect(ARow, ACol);
    return List->RowsWindow()->ClientToScreen(wxPoint(r.x + ADx, r.y + r.height / 2));
  }
  wxPoint RowAtX(int ARow, int AX) const {
    const wxRect r = List->GetCellRect(ARow, 0);
    return List->RowsWindow()->ClientToScreen(wxPoint(AX, r.y + r.height / 2));
  }
  void Focus() {
    EXPECT_TRUE(VxRaiseAndWait(Frame));
    List->RowsWindow()->SetFocus();
    VxExpectFocusIn(List);
  }
};

// A real click at the screen point P, with modifier keys held; returns once
// the program has read the button's (and the keys') release.
void Click(const wxPoint& P, int AModifiers = wxMOD_NONE, bool ADouble = false) {
  VxMovePointer(P);
  wxUIActionSimulator sim;
  const unsigned long before = VxInputReleasesSeen();
  vx_input_detail::Modifiers(sim, AModifiers, true);
  if (ADouble)
    vx_input_detail::DoubleClick();
  else
    sim.MouseClick();
  vx_input_detail::Modifiers(sim, AModifiers, false);
  unsigned long releases = ADouble ? 2 : 1;
  for (const int m : {wxMOD_CONTROL, wxMOD_SHIFT, wxMOD_ALT})
    if (AModifiers & m) ++releases;
  vx_input_detail::WaitForReleases(before, releases);
  VxRunPendingEvents();
}

void DoubleClick(const wxPoint& P) { Click(P, wxMOD_NONE, true); }

// Real keys where the focus is; each returns once the program has read it.
void Key(int AKey, int AModifiers = wxMOD_NONE) { VxPressKey(AKey, AModifiers); }

void TypeText(const char* AText) { VxTypeText(AText); }

void FillNames(TVirtualListView* L, int ACount) {
  L->AddColumn(vlvColCustomStr, 0, "Name", 150, 1, vlvAlignLeft, vlvEditText);
  L->AddColumn(vlvColCustomStr, 1, "Note", 150, 2);
  L->AddColumn(vlvColCustomInt, 0, "Level", 100, 3, vlvAlignLeft, vlvEditDropDownList, vlvFormatShowOption,
               {"low", "high"});
  for (int i = 0; i < ACount; ++i) L->AddItem(i, {"row" + std::to_string(i), "note"}, {0});
}

TIntArray IDs(const TVirtualListView* L) {
  TIntArray r;
  for (const auto& it : L->ItemRecords) r.push_back(it.ID);
  return r;
}

}  // namespace

TEST(VirtualListView, EditingCommitsCancelsAndMovesWithRealKeys) {
  Host h;
  FillNames(h.List, 4);
  int done = 0;
  h.List->OnCellChangeDone = [&](TVirtualListViewRows*) { ++done; };
  h.Focus();
  DoubleClick(h.Cell(1, 0));
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing(); })) << "a double click opens the editor";
  auto* edit = dynamic_cast<wxTextCtrl*>(h.List->CellEditor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetValue(), "row1");
  ASSERT_TRUE(VxWaitFor([&] { return wxWindow::FindFocus() == edit; }));
  edit->SelectAll();
  TypeText("first");
  Key(WXK_RETURN);
  EXPECT_EQ(h.List->ItemRecords[1].StrCells[0], "first");
  EXPECT_EQ(done, 1);
  // Enter opened the cell below.
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing() && h.List->EditCell().ListItem == 2; }));
  edit = dynamic_cast<wxTextCtrl*>(h.List->CellEditor());
  ASSERT_TRUE(VxWaitFor([&] { return wxWindow::FindFocus() == edit; }));
  edit->SelectAll();
  TypeText("cancelled");
  Key(WXK_ESCAPE);
  EXPECT_FALSE(h.List->Editing());
  EXPECT_EQ(h.List->ItemRecords[2].StrCells[0], "row2");
  EXPECT_EQ(done, 1);
  // Tab from the name goes to the next editable cell: the option column.
  DoubleClick(h.Cell(0, 0));
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing(); }));
  ASSERT_TRUE(VxWaitFor([&] { return wxWindow::FindFocus() == h.List->CellEditor(); }));
  Key(WXK_TAB);
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing() && h.List->EditCell().ColumnIndex == 2; }));
  auto* combo = dynamic_cast<wxComboBox*>(h.List->CellEditor());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetValue(), "low");
  combo->SetSelection(1);
  // Shift+Tab stores "high" as option 1 and goes back to the name.
  VxWaitFor([&] { return wxWindow::FindFocus() == combo || combo->IsDescendant(wxWindow::FindFocus()); });
  Key(WXK_TAB, wxMOD_SHIFT);
  EXPECT_EQ(h.List->ItemRecords[0].IntCells[0], 1);
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing() && h.List->EditCell().ColumnIndex == 0; }));
  // Enter on the last row stores and opens nothing more.
  h.List->HideEditor();
  DoubleClick(h.Cell(3, 0));
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing(); }));
  VxWaitFor([&] { return wxWindow::FindFocus() == h.List->CellEditor(); });
  dynamic_cast<wxTextCtrl*>(h.List->CellEditor())->SelectAll();
  TypeText("last");
  Key(WXK_RETURN);
  VxWaitFor([&] { return !h.List->Editing(); }, 30000);
  EXPECT_EQ(h.List->ItemRecords[3].StrCells[0], "last");
  EXPECT_FALSE(h.List->Editing());
  // A disabled row opens nothing; neither does a column without an edit type.
  h.List->ItemRecords[2].Enabled = false;
  DoubleClick(h.Cell(2, 0));
  EXPECT_FALSE(h.List->Editing());
  DoubleClick(h.Cell(1, 1));
  EXPECT_FALSE(h.List->Editing());
}

// A drop-down cell editor of 30 options pops up with 16 rows and scrolls,
// instead of running down the screen.
TEST(VirtualListView, DropDownEditorShowsSixteenRows) {
  Host h;
  TStrArray options;
  for (int i = 0; i < 30; ++i) options.push_back("option " + std::to_string(i));
  h.List->AddColumn(vlvColCustomStr, 0, "Choice", 150, 1, vlvAlignLeft, vlvEditDropDown, vlvFormatDefault, options);
  for (int i = 0; i < 3; ++i) h.List->AddItem(i, {"option 0"}, {});
  h.Focus();
  DoubleClick(h.Cell(0, 0));
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing(); })) << "a double click opens the editor";
  auto* combo = dynamic_cast<wxComboBox*>(h.List->CellEditor());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(AppliedDropDownCount(combo), 16);
  // Opened as a user opens it (a list opened by a call, outside any input,
  // made the toolkit warn "no trigger event for menu popup").
  ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_ALT, combo));
  ASSERT_TRUE(VxWaitFor([&] { return DropDownListHeight(combo) > 0; }, 30000)) << "the list did not pop up";
  // The list pops up as tall as its rows and is cut to sixteen of them once
  // the X server has carried out the cut.
  VxWaitFor(
      [&] {
        const int rowHeight = DropDownRowHeight(combo), height = DropDownListHeight(combo);
        return rowHeight > 0 && height >= 16 * rowHeight && height < 18 * rowHeight;
      },
      30000);
  const int row = DropDownRowHeight(combo);
  ASSERT_GT(row, 0);
  EXPECT_GE(DropDownListHeight(combo), 16 * row);
  EXPECT_LT(DropDownListHeight(combo), 18 * row);
  combo->Dismiss();
  VxWaitFor([&] { return DropDownListHeight(combo) == 0; }, 30000);
  h.List->HideEditor();
}

// A cell of fixed options is edited in a drop-down list without a text
// field: nothing typed goes in, a real click on the shown option opens the
// list, and Down and Return choose the next option while the edit goes on.
// (The editor was a read-only text field with a caret, and a click on its
// text opened nothing.)
TEST(VirtualListView, DropDownListEditorHasNoTextField) {
  Host h;
  FillNames(h.List, 3);
  h.Focus();
  DoubleClick(h.Cell(0, 2));
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing() && h.List->CellEditor(); }, 30000)) << "no editor";
  wxWeakRef<wxComboBox> box(dynamic_cast<TDropDownList*>(h.List->CellEditor()));
  ASSERT_TRUE(box) << "the editor is no drop-down list";
  int entries = 0;
  for (void* w : VxWidgetTree(box->GetHandle())) entries += VxWidgetTypeName(w) == "GtkEntry" ? 1 : 0;
  EXPECT_EQ(entries, 0);
  EXPECT_EQ(AppliedDropDownCount(box), 16);
  EXPECT_EQ(box->GetValue(), "low");
  ASSERT_TRUE(VxWaitFor([&] { return box && wxWindow::FindFocus() == box.get(); }, 30000));
  TypeText("zx");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->GetValue(), "low");
  ASSERT_TRUE(VxClickAt(box, wxPoint(10, box->GetSize().y / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return box && DropDownListHeight(box) > 0; }, 30000)) << "the click opened no list";
  VxRunPendingEvents(100);
  Key(WXK_DOWN);
  Key(WXK_RETURN);
  ASSERT_TRUE(VxWaitFor([&] { return !box || DropDownListHeight(box) == 0; }, 30000));
  ASSERT_TRUE(box && h.List->Editing()) << "choosing from the list ends no edit";
  EXPECT_TRUE(VxWaitFor([&] { return box && box->GetValue() == "high"; }, 30000));
  h.List->HideEditor();
}

// A drop-down list opened on a cell whose text is none of its options shows
// no row; Return without a choice changes nothing (it used to store the
// empty text, reported as a change 'gamma' -> ''), and a chosen option is
// stored.
TEST(VirtualListView, DropDownListKeepsAValueNobodyChose) {
  Host h;
  h.List->AddColumn(vlvColCustomStr, 0, "Greek", 150, 1, vlvAlignLeft, vlvEditDropDownList, vlvFormatDefault,
                    {"alpha", "beta"});
  for (int i = 0; i < 2; ++i) h.List->AddItem(i, {"gamma"}, {});
  std::vector<std::string> changes;
  h.List->OnCellChange = [&](TVirtualListViewRows*, const TVirtualListViewCellInfo&, int32_t, int32_t,
                             const std::string& AOld, const std::string& ANew,
                             bool&) { changes.push_back(AOld + " -> " + ANew); };
  h.Focus();
  DoubleClick(h.Cell(0, 0));
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing() && h.List->CellEditor(); }, 30000)) << "no editor";
  wxWeakRef<wxComboBox> box(dynamic_cast<wxComboBox*>(h.List->CellEditor()));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->GetSelection(), wxNOT_FOUND);
  ASSERT_TRUE(VxWaitFor([&] { return box && wxWindow::FindFocus() == box.get(); }, 30000));
  Key(WXK_RETURN);
  EXPECT_EQ(changes, std::vector<std::string>{});
  EXPECT_EQ(h.List->ItemRecords[0].StrCells[0], "gamma");
  // Return moved the edit to the row below; a chosen option is a change.
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing() && h.List->EditCell().ListItem == 1; }, 30000));
  box = dynamic_cast<wxComboBox*>(h.List->CellEditor());
  ASSERT_TRUE(box && VxWaitFor([&] { return box && wxWindow::FindFocus() == box.get(); }, 30000));
  TypeText("b");
  Key(WXK_RETURN);
  EXPECT_EQ(changes, std::vector<std::string>{"gamma -> beta"});
  EXPECT_EQ(h.List->ItemRecords[1].StrCells[0], "beta");
  EXPECT_EQ(h.List->ItemRecords[0].StrCells[0], "gamma");
  h.List->HideEditor();
}

// A drop-down cell editor is used with the mouse: a real double click opens
// it, a real click on its arrow opens its list while the edit goes on
// (nothing is stored then), the option chosen in the list stays in the box,
// and Enter stores it.
TEST(VirtualListView, DropDownEditorOpensItsListWithAClickOnTheArrow) {
  Host h;
  TStrArray options;
  for (int i = 0; i < 5; ++i) options.push_back("option " + std::to_string(i));
  h.List->AddColumn(vlvColCustomStr, 0, "Choice", 150, 1, vlvAlignLeft, vlvEditDropDown, vlvFormatDefault, options);
  for (int i = 0; i < 3; ++i) h.List->AddItem(i, {"option 0"}, {});
  int changes = 0, done = 0;
  std::string newSeen;
  h.List->OnCellChange = [&](TVirtualListViewRows*, const TVirtualListViewCellInfo&, int32_t, int32_t,
                             const std::string&, const std::string& ANew, bool&) {
    ++changes;
    newSeen = ANew;
  };
  h.List->OnCellChangeDone = [&](TVirtualListViewRows*) { ++done; };
  h.Focus();
  const wxRect r = h.List->GetCellRect(0, 0);
  ASSERT_TRUE(VxDoubleClickAt(h.List->RowsWindow(), wxPoint(r.x + 10, r.y + r.height / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing() && dynamic_cast<wxComboBox*>(h.List->CellEditor()); }));
  wxWeakRef<wxComboBox> box(dynamic_cast<wxComboBox*>(h.List->CellEditor()));
  ASSERT_TRUE(VxWaitFor([&] { return box && wxWindow::FindFocus() && box->IsDescendant(wxWindow::FindFocus()); }));
  // The arrow at the box's far end.
  const wxSize s = box->GetSize();
  ASSERT_TRUE(VxClickAt(box, wxPoint(s.x - 8, s.y / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return box && DropDownListHeight(box) > 0; }, 30000)) << "the click opened no list";
  VxRunPendingEvents(300);
  ASSERT_TRUE(box);
  EXPECT_TRUE(h.List->Editing()) << "the edit goes on while the list is open";
  EXPECT_EQ(h.List->CellEditor(), box.get());
  EXPECT_EQ(done, 0) << "opening the list stored the edit";
  EXPECT_EQ(changes, 0);
  // Down and Enter in the list choose the next option; the list closes and
  // the edit goes on in the box.
  ASSERT_TRUE(VxPressKey(WXK_DOWN));
  ASSERT_TRUE(VxPressKey(WXK_RETURN));
  ASSERT_TRUE(VxWaitFor([&] { return !box || DropDownListHeight(box) == 0; }, 30000));
  ASSERT_TRUE(VxWaitFor([&] { return box && wxWindow::FindFocus() && box->IsDescendant(wxWindow::FindFocus()); }));
  ASSERT_TRUE(box && h.List->Editing()) << "choosing from the list ends no edit";
  EXPECT_EQ(WxToStr(box->GetValue()), "option 1");
  EXPECT_EQ(done, 0);
  // Enter in the box stores the option and moves the editor down.
  ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, box));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(newSeen, "option 1");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(h.List->ItemRecords[0].StrCells.at(0), "option 1");
  h.List->HideEditor();
}

TEST(VirtualListView, ScrollingClosesTheEditorWithoutStoring) {
  Host h;
  FillNames(h.List, 200);
  h.Focus();
  DoubleClick(h.Cell(0, 0));
  ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing(); }));
  dynamic_cast<wxTextCtrl*>(h.List->CellEditor())->ChangeValue("scrolled away");
  // However the rows scroll, the editor closes at the next paint.
  h.List->ScrollList(0, 5 * h.List->GetCellRect(0, 0).height);
  ASSERT_TRUE(VxWaitFor([&] { return !h.List->Editing(); })) << "top row " << h.List->GetTopItem();
  EXPECT_EQ(h.List->ItemRecords[0].StrCells[0], "row0");
}

// An editor that closes while the rows scroll: Return in the last row shown
// (the cell below opens and the rows scroll to it) and the wheel over the
// rows (the editor closes and the rows scroll). The toolkit has nothing to
// complain of (the closed editor was hidden and waited to be freed; the
// rows' scrolling moved it and the toolkit warned "gtk_widget_set_allocation:
// assertion ... visible ... failed").
TEST(VirtualListView, AnEditorClosedWhileTheRowsScrollLeavesTheToolkitNothingToComplainOf) {
  for (const bool wheel : {false, true}) {
    SCOPED_TRACE(wheel ? "the wheel" : "Return");
    Host h;
    FillNames(h.List, 200);
    h.Focus();
    const int client = h.List->RowsWindow()->GetClientSize().y;
    int last = 0;
    while (h.List->GetCellRect(last + 1, 0).GetBottom() < client) ++last;
    DoubleClick(h.Cell(last, 0));
    ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing(); }));
    ASSERT_TRUE(VxWaitFor([&] { return wxWindow::FindFocus() == h.List->CellEditor(); }));
    const long top = h.List->GetTopItem();
    const unsigned long complaints = VxToolkitComplaints();
    if (wheel) {
      const wxSize c = h.List->RowsWindow()->GetClientSize();
      ASSERT_TRUE(VxWheelAt(h.List->RowsWindow(), wxPoint(c.x / 2, c.y / 2), false));
      EXPECT_TRUE(VxWaitFor([&] { return !h.List->Editing() && h.List->GetTopItem() > top; }));
    } else {
      Key(WXK_RETURN);
      EXPECT_TRUE(VxWaitFor([&] { return h.List->Editing() && h.List->EditCell().ListItem == last + 1; }));
      EXPECT_GT(h.List->GetTopItem(), top) << "the rows did not scroll to the cell below";
    }
    VxRunPendingEvents(100);
    EXPECT_EQ(VxToolkitComplaints(), complaints) << VxLastToolkitComplaint();
  }
}

TEST(VirtualListView, SelectionKeysAndDeletion) {
  Host h;
  FillNames(h.List, 5);
  h.List->SetMultiSelect(true);
  int copies = 0, pastes = 0, selections = 0;
  h.List->OnCopy = [&](TVirtualListViewRows*) { ++copies; };
  h.List->OnPaste = [&](TVirtualListViewRows*) { ++pastes; };
  h.List->OnSelectVirtualListItem = [&](TVirtualListViewRows*, int32_t row, bool sel, int32_t idx, int32_t id) {
    EXPECT_EQ(row, idx);
    EXPECT_EQ(id, idx);
    if (sel) ++selections;
  };
  h.Focus();
  Click(h.Cell(1, 1));
  EXPECT_TRUE(h.List->IsRowSelected(1));
  EXPECT_GE(selections, 1);
  Key('A', wxMOD_CONTROL);
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(h.List->IsRowSelected(r)) << r;
  Key('C', wxMOD_CONTROL);
  Key('C', wxMOD_CONTROL | wxMOD_SHIFT);
  Key('V', wxMOD_CONTROL);
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(pastes, 1);
  // Del with the key switched off deletes nothing.
  h.List->AllowDelKey = false;
  Key(WXK_DELETE);
  EXPECT_EQ(h.List->GetItemCount(), 5);
  h.List->AllowDelKey = true;
  h.List->ClearSelection();
  Click(h.Cell(3, 1));
  Click(h.Cell(1, 1), wxMOD_CONTROL);
  VxWaitFor([&] { return h.List->IsRowSelected(1) && h.List->IsRowSelected(3); }, 30000);
  int asked = 0;
  h.List->OnDeleteItem = [&](TVirtualListViewRows*, int32_t, int32_t, int32_t id, bool& can, bool&) {
    ++asked;
    can = id != 1;  // row 1 is kept
  };
  Key(WXK_DELETE);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(IDs(h.List), (TIntArray{0, 1, 2, 4}));
  EXPECT_EQ(h.List->wxListCtrl::GetItemCount(), 4);
  EXPECT_FALSE(h.List->HasSelectedItems());
}

// OnSelectVirtualListItem comes once for every row whose selection changes,
// whatever input changed it: the toolkit's list tells of single rows only
// (a range that Shift+click, Shift+arrows or Ctrl+A select, and the rows a
// click clears, come without an event of their own).
TEST(VirtualListView, SelectionEventsComeForEveryRowThatChanges) {
  Host h;
  FillNames(h.List, 8);
  TVirtualListView* L = h.List;
  L->SetMultiSelect(true);
  using TEvents = std::vector<std::pair<int32_t, bool>>;
  TEvents events;
  L->OnSelectVirtualListItem = [&](TVirtualListViewRows* S, int32_t ARow, bool ASelected, int32_t AIndex,
                                   int32_t AID) {
    EXPECT_EQ(S, static_cast<TVirtualListViewRows*>(L));
    EXPECT_EQ(ARow, AIndex);
    EXPECT_EQ(AID, AIndex);
    events.emplace_back(AIndex, ASelected);
  };
  wxWindow* rows = L->RowsWindow();
  const auto clickRow = [&](int ARow, int AModifiers) {
    VxRunPendingEvents(400);  // no double click with the click before
    return VxClickAt(rows, rows->ScreenToClient(h.Cell(ARow, 0)), AModifiers);
  };
  const auto selected = [&] {
    TIntArray r;
    for (int32_t i = 0; i < 8; ++i)
      if (L->IsRowSelected(i)) r.push_back(i);
    return r;
  };
  // Each step: the input, then the events it must give (losses first, then
  // gains, each in row order) and the rows selected afterwards.
  const auto expect = [&](const TEvents& AWant, const TIntArray& ASelected, const char* AStep) {
    SCOPED_TRACE(AStep);
    VxWaitFor([&] { return events.size() >= AWant.size() && selected() == ASelected; }, 30000);
    VxRunPendingEvents(150);  // a while for further events, which must not come
    EXPECT_EQ(events, AWant);
    EXPECT_EQ(selected(), ASelected);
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
  ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_SHIFT, L));
  ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_SHIFT, L));
  expect({{5, true}, {6, true}}, {4, 5, 6}, "Shift+Down twice");
  ASSERT_TRUE(VxPressKey('A', wxMOD_CONTROL, L));
  expect({{0, true}, {1, true}, {2, true}, {3, true}, {7, true}}, {0, 1, 2, 3, 4, 5, 6, 7}, "Ctrl+A");
  // A header click clears the selection (each row reported) before it sorts.
  TEvents allLost;
  for (int32_t r = 0; r < 8; ++r) allLost.emplace_back(r, false);
  VxRunPendingEvents(400);  // no double click with the click before
  ASSERT_TRUE(VxClickAtScreen(L, rows->ClientToScreen(wxPoint(L->GetCellRect(0, 0).x + 20, -8))));
  expect(allLost, {}, "header click");
  // The control's own operations.
  L->SelectAll();
  TEvents allGained;
  for (int32_t r = 0; r < 8; ++r) allGained.emplace_back(r, true);
  expect(allGained, {0, 1, 2, 3, 4, 5, 6, 7}, "SelectAll");
  L->SelectAll();
  expect({}, {0, 1, 2, 3, 4, 5, 6, 7}, "SelectAll again changes nothing");
  L->ClearSelection();
  expect(allLost, {}, "ClearSelection");
  // Deleted rows report nothing (their items are gone); the rows left keep
  // no selection.
  ASSERT_TRUE(clickRow(0, wxMOD_NONE));
  ASSERT_TRUE(clickRow(1, wxMOD_SHIFT));
  expect({{0, true}, {1, true}}, {0, 1}, "click on row 0, Shift+click on row 1");
  ASSERT_TRUE(VxPressKey(WXK_DELETE, wxMOD_NONE, L));
  expect({}, {}, "Del");
  EXPECT_EQ(L->GetItemCount(), 6);
}

// A column re-captioned (as a language switch does) keeps the rows where
// they are: the selection, the focused row and the scroll position stay, and
// no selection is reported.
TEST(VirtualListView, ReCaptionedColumnsKeepTheSelectionAndTheScrollPosition) {
  Host h;
  FillNames(h.List, 200);
  TVirtualListView* L = h.List;
  L->SetMultiSelect(true);
  int reported = 0;
  L->OnSelectVirtualListItem = [&](TVirtualListViewRows*, int32_t, bool, int32_t, int32_t) { ++reported; };
  h.Focus();
  L->EnsureVisible(150);
  ASSERT_TRUE(VxWaitFor([&] { return L->GetTopItem() > 100; }, 30000));
  const long top = L->GetTopItem();
  wxWindow* rows = L->RowsWindow();
  ASSERT_TRUE(VxClickAt(rows, rows->ScreenToClient(h.Cell(static_cast<int>(top) + 3, 0))));
  ASSERT_TRUE(VxWaitFor([&] { return L->IsRowSelected(static_cast<int32_t>(top) + 3) && reported == 1; }, 30000));
  L->SetColumnCaption(vlvColCustomStr, 0, "Nom");
  L->SetColumnCaption(vlvColCustomInt, 0, "Niveau");
  VxRunPendingEvents(200);  // a while for the rows to move, which they must not
  wxListItem col;
  col.SetMask(wxLIST_MASK_TEXT);
  ASSERT_TRUE(L->GetColumn(0, col));
  EXPECT_EQ(col.GetText(), "Nom");
  EXPECT_EQ(L->GetTopItem(), top);
  EXPECT_TRUE(L->IsRowSelected(static_cast<int32_t>(top) + 3));
  EXPECT_EQ(L->GetSelectedItemCount(), 1);
  EXPECT_EQ(reported, 1);
}

TEST(VirtualListView, CheckBoxesToggleOnTheirPictureOrTheRow) {
  Host h;
  FillNames(h.List, 3);
  h.List->SetCheckboxes(true);
  ASSERT_EQ(h.List->Images()->GetImageCount(), 2);
  h.List->ItemRecords[2].Enabled = false;
  std::vector<std::pair<int, bool>> seen;
  h.List->OnCheckItem = [&](TVirtualListViewRows*, int32_t, bool c, int32_t idx, int32_t) { seen.push_back({idx, c}); };
  h.Focus();
  Click(h.RowAtX(0, 10));
  EXPECT_TRUE(h.List->ItemRecords[0].Checked);
  Click(h.RowAtX(1, ScaleDesign(60)));
  EXPECT_FALSE(h.List->ItemRecords[1].Checked) << "a click beside the box only selects";
  EXPECT_TRUE(h.List->IsRowSelected(1));
  Click(h.RowAtX(2, 10));
  EXPECT_FALSE(h.List->ItemRecords[2].Checked) << "a disabled row keeps its state";
  // Two quick clicks on a box toggle it twice; the toolkit gives the second
  // as a double click alone. No editor opens over the box.
  DoubleClick(h.RowAtX(1, 10));
  VxWaitFor([&] { return seen.size() >= 3; });
  EXPECT_FALSE(h.List->ItemRecords[1].Checked) << "two clicks on a box leave it as it was";
  EXPECT_EQ(h.List->CellEditor(), nullptr);
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {1, false}}));
  seen.erase(seen.begin() + 1, seen.end());
  h.List->CheckboxViaRow = true;
  Click(h.RowAtX(1, ScaleDesign(60)));
  EXPECT_TRUE(h.List->ItemRecords[1].Checked);
  Click(h.RowAtX(0, 10));
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {0, false}}));
  // The row's picture is its check state.
  h.List->ItemRecords[1].ImageIndex = 5;
  h.List->SetShowIcons(true);
  EXPECT_EQ(h.List->RowImageIndex(1), 1);
  // The pictures shown are the check marks; hiding the pictures hides them,
  // switching the check boxes off leaves the pictures hidden.
  EXPECT_EQ(h.List->GetImageList(wxIMAGE_LIST_SMALL), h.List->Images());
  h.List->SetShowIcons(false);
  EXPECT_EQ(h.List->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
  h.List->SetShowIcons(true);
  EXPECT_EQ(h.List->GetImageList(wxIMAGE_LIST_SMALL), h.List->Images());
  h.List->SetCheckboxes(false);
  EXPECT_FALSE(h.List->ShowIcons());
  EXPECT_EQ(h.List->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
}

// The list view keeps one image list: switching the check boxes empties and
// refills it, so a caller that kept Images() still holds the list shown. An
// image list that had no picture size when the icons were switched on is
// shown as soon as the owner gives it one.
TEST(VirtualListView, OneImageListThroughCheckBoxesAndIconsOnceSized) {
  Host h;
  FillNames(h.List, 3);
  wxImageList* kept = h.List->Images();
  h.List->SetCheckboxes(true);
  ASSERT_EQ(h.List->Images(), kept);
  EXPECT_EQ(kept->GetImageCount(), 2);
  EXPECT_EQ(h.List->GetImageList(wxIMAGE_LIST_SMALL), kept);
  h.List->SetCheckboxes(false);
  ASSERT_EQ(h.List->Images(), kept);
  EXPECT_EQ(kept->GetSize(), wxSize(0, 0)) << "emptied, waiting for the owner's pictures";
  EXPECT_EQ(h.List->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
  // Icons on before the owner sized and filled the list.
  h.List->SetShowIcons(true);
  kept->Create(16, 16, false);
  wxBitmap icon(16, 16);
  ASSERT_GE(kept->Add(icon), 0);
  h.List->ItemRecords[1].ImageIndex = 0;
  h.List->Refresh();
  EXPECT_TRUE(VxWaitFor([&] { return h.List->GetImageList(wxIMAGE_LIST_SMALL) == kept; }, 30000))
      << "the sized image list was not attached";
  // Check boxes on again: the same list, now with the check marks only.
  h.List->SetCheckboxes(true);
  ASSERT_EQ(h.List->Images(), kept);
  EXPECT_EQ(kept->GetImageCount(), 2);
  EXPECT_EQ(h.List->GetImageList(wxIMAGE_LIST_SMALL), kept);
}

// The area a click toggles is the 17 pixels at the row's start, whatever
// the size of the theme's check-box picture.
TEST(VirtualListView, CheckBoxAreaIsSeventeenPixels) {
  Host h;
  FillNames(h.List, 3);
  h.List->SetCheckboxes(true);
  EXPECT_EQ(h.List->CheckboxAreaWidth(), ScaleDesign(17));
  int w = 0, ht = 0;
  h.List->Images()->GetSize(0, w, ht);
  h.Focus();
  Click(h.RowAtX(0, ScaleDesign(17)));
  EXPECT_TRUE(h.List->ItemRecords[0].Checked) << "on the edge of the area";
  // Beyond 17 pixels, also where the picture and its margin would reach.
  const int beyond = std::max(ScaleDesign(17) + 2, std::min(w + 3, ScaleDesign(17) + 6));
  Click(h.RowAtX(1, beyond));
  EXPECT_FALSE(h.List->ItemRecords[1].Checked) << "x = " << beyond << ", picture " << w << " wide";
  EXPECT_TRUE(h.List->IsRowSelected(1));
}

// Right to left the check box is at the row's right end, and so is the area
// a click toggles.
TEST(VirtualListView, CheckBoxAreaRightToLeft) {
  Host h(wxLayout_RightToLeft);
  FillNames(h.List, 2);
  h.List->SetCheckboxes(true);
  h.Focus();
  // Screen positions of mirrored windows are mirrored too: measure from the
  // frame, which is not.
  const wxRect frame = h.Frame->GetScreenRect();
  const wxRect r = h.List->GetCellRect(0, 0);
  const int y = h.List->RowsWindow()->ClientToScreen(wxPoint(0, r.y + r.height / 2)).y;
  const wxPoint rightEnd(frame.GetRight() - 10, y);
  const wxPoint screenLeft(frame.x, y);
  Click(rightEnd);
  EXPECT_TRUE(h.List->ItemRecords[0].Checked);
  Click(wxPoint(screenLeft.x + 10, screenLeft.y + r.height));
  EXPECT_FALSE(h.List->ItemRecords[1].Checked);
}

// Right to left the first column lies at the rows' right end: a double click
// there opens the editor of that cell, laid over it, wherever the window
// stands on the screen. (The cell's place was taken through the toolkit's
// screen-to-client mapping, which is off by twice the window's distance from
// the screen's left edge right to left: further right the click found no
// column and the editor lay elsewhere.)
TEST(VirtualListView, RightToLeftADoubleClickEditsTheCellUnderIt) {
  for (const int left : {0, 301}) {
    SCOPED_TRACE("frame at x " + std::to_string(left));
    Host h(wxLayout_RightToLeft, left);
    FillNames(h.List, 3);
    h.Focus();
    wxWindow* rows = h.List->RowsWindow();
    int x = 0, y = 0, w = 0, ht = 0;
    ASSERT_TRUE(VxWidgetScreenRect(rows->GetHandle(), x, y, w, ht));
    const wxRect r = h.List->GetCellRect(1, 0);  // its height and top do not depend on the direction
    const wxPoint at(x + w - ScaleDesign(20), y + r.y + r.height / 2);
    DoubleClick(at);
    ASSERT_TRUE(VxWaitFor([&] { return h.List->Editing(); }, 30000)) << "no editor";
    EXPECT_EQ(h.List->EditCell().ListItem, 1);
    EXPECT_EQ(h.List->EditCell().ColumnIndex, 0);
    int ex = 0, ey = 0, ew = 0, eh = 0;
    // The toolkit gives the new editor its place and size a moment after it
    // is shown (1x1 at the window's corner until then).
    ASSERT_TRUE(VxWaitFor(
        [&] { return VxWidgetScreenRect(h.List->CellEditor()->GetHandle(), ex, ey, ew, eh) && ew > 1 && eh > 1; },
        30000))
        << "the editor at " << ex << "," << ey << " " << ew << "x" << eh;
    EXPECT_TRUE(wxRect(ex, ey, ew, eh).Contains(at))
        << "the editor at " << ex << "," << ey << " " << ew << "x" << eh << ", the click at " << at.x << "," << at.y;
    h.List->HideEditor();
  }
}

TEST(VirtualListView, DraggingSelectedRowsMovesThem) {
  Host h;
  FillNames(h.List, 5);
  h.List->SetMultiSelect(true);
  int done = 0;
  h.List->OnRearrangingDone = [&](TVirtualListViewRows*) { ++done; };
  h.Focus();
  Click(h.Cell(1, 0));
  ASSERT_TRUE(VxDragMouse(h.Cell(1, 0), h.Cell(3, 0)));
  VxWaitFor([&] { return done > 0; }, 30000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(IDs(h.List), (TIntArray{0, 2, 3, 1, 4}));
  // Switched off: a drag only selects.
  h.List->SetAllowItemRearranging(false);
  Click(h.Cell(0, 0));
  ASSERT_TRUE(VxDragMouse(h.Cell(0, 0), h.Cell(4, 0)));
  VxRunPendingEvents(100);  // a while for a rearrangement, which must not come
  EXPECT_EQ(done, 1);
  EXPECT_EQ(IDs(h.List), (TIntArray{0, 2, 3, 1, 4}));
}

TEST(VirtualListView, HeaderClickSortsAndPaintingAsksOnlyForShownRows) {
  Host h;
  h.List->AddColumn(vlvColCustomStr, 0, "Name", 200, 1);
  h.List->AddColumn(vlvColCustomInt, 0, "Size", 100, 2, vlvAlignRight, vlvEditNone, vlvFormatFileSize);
  h.List->BeginUpdate();
  for (int i = 0; i < 100000; ++i) h.List->AddItem(i, {"file" + std::to_string(99999 - i)}, {i});
  h.List->EndUpdate();
  EXPECT_EQ(h.List->wxListCtrl::GetItemCount(), 100000);
  h.List->ResetTextRequests();
  h.List->Refresh();
  h.List->Update();
  VxWaitFor([&] { return h.List->TextRequests() > 0; }, 30000);
  const int rowsShown = h.List->GetCountPerPage() + 2;
  EXPECT_GT(h.List->TextRequests(), 0);
  EXPECT_LE(h.List->TextRequests(), rowsShown * 2 * 2) << "asked for rows that are not shown";
  // A real click on the "Name" header sorts naturally.
  h.Focus();
  wxRect r0 = h.List->GetCellRect(0, 0);
  const wxPoint header = h.List->RowsWindow()->ClientToScreen(wxPoint(r0.x + 20, -8));
  Click(header);
  ASSERT_TRUE(VxWaitFor([&] { return h.List->ItemRecords[0].StrCells[0] == "file0"; }));
  EXPECT_EQ(h.List->ItemRecords[9].StrCells[0], "file9");
  EXPECT_EQ(h.List->ItemRecords[10].StrCells[0], "file10");
  EXPECT_EQ(h.List->GetItemText(0, 0), "file0");
}

TEST(VirtualListView, ColumnAutoSizeFollowsTheControlWidth) {
  Host h;
  h.List->AddColumn(vlvColCustomStr, 0, "a", 100, 1);
  h.List->AddColumn(vlvColCustomStr, 1, "b", 300, 2);
  // Enough rows for a vertical scroll bar, which takes room inside.
  for (int i = 0; i < 100; ++i) h.List->AddItem(i, {"r" + std::to_string(i), "x"}, {});
  // The toolkit hands the control its new size a little later; the widths
  // follow then.
  const auto allocatedWidth = [&] {
    int x = 0, y = 0, w = 0, hh = 0;
    return VxWidgetScreenRect(h.List->GetHandle(), x, y, w, hh) ? w : -1;
  };
  h.List->SetSize(530, 200);
  h.List->SetColumnAutoSize(true);
  VxWaitFor([&] { return allocatedWidth() == 530; }, 30000);
  VxRunPendingEvents();
  // The control's whole width less 30, shared 1 : 3.
  ASSERT_EQ(h.List->GetSize().x, 530);
  EXPECT_EQ(h.List->GetColumnWidth(0), 125);
  EXPECT_EQ(h.List->GetColumnWidth(1), 375);
  // Nothing to share at or below the width kept back: the declared widths
  // stay. The list itself is not made that narrow here, as its scroll bars
  // need more than 30 pixels; the widths for such a width are asked directly.
  for (const int width : {30, 20, 0}) {
    SCOPED_TRACE(width);
    EXPECT_EQ(h.List->ColumnWidthsFor(width), (TIntArray{100, 300}));
  }
  // A narrower list that still has room: the shares follow its width.
  h.List->SetSize(290, 200);
  VxWaitFor([&] { return allocatedWidth() == 290; }, 30000);
  VxRunPendingEvents();
  EXPECT_EQ(h.List->GetColumnWidth(0), 65);
  EXPECT_EQ(h.List->GetColumnWidth(1), 195);
}

// The width kept back for the border and the scroll bar is 30 design
// pixels, scaled to the screen like the control's width: at 144 pixels per
// inch a control 1.5 times as wide shares out 1.5 times the same room.
TEST(VirtualListView, ColumnAutoSizeKeepsBackScaledRoom) {
  const struct {
    int PPI, ControlWidth;
  } cases[] = {{96, 530}, {144, 545}};  // 530 - 30 and 545 - 45 both leave 500
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.PPI) + " ppi");
    SetScreenPPIOverride(c.PPI);
    {
      Host h;
      h.List->AddColumn(vlvColCustomStr, 0, "a", 100, 1);
      h.List->AddColumn(vlvColCustomStr, 1, "b", 300, 2);
      const auto allocatedWidth = [&] {
        int x = 0, y = 0, w = 0, hh = 0;
        return VxWidgetScreenRect(h.List->GetHandle(), x, y, w, hh) ? w : -1;
      };
      h.List->SetSize(c.ControlWidth, 200);
      h.List->SetColumnAutoSize(true);
      VxWaitFor([&] { return allocatedWidth() == c.ControlWidth; }, 30000);
      VxRunPendingEvents();
      ASSERT_EQ(h.List->GetSize().x, c.ControlWidth);
      EXPECT_EQ(h.List->GetColumnWidth(0), 125);
      EXPECT_EQ(h.List->GetColumnWidth(1), 375);
    }
    SetScreenPPIOverride(0);
  }
}

// What the X server shows of the list's rows window (ImageMagick's import
// reads the screen; a missing import fails the test). The rows window's own
// place on the screen, as the X server has it (not mirrored right to left):
// beside a window manager the frame's outer rectangle starts at its title
// bar, and pixels cut from there would come from the row above.
wxImage GrabRows(const Host& AHost) {
  wxWindow* rows = AHost.List->RowsWindow();
  const wxSize sz = rows->GetClientSize();
  int x = 0, y = 0, w = 0, h = 0;
  EXPECT_TRUE(VxWidgetScreenRect(rows->GetHandle(), x, y, w, h)) << "the rows window is not on the screen";
  const wxPoint frame(x, y);
  const int top = frame.y;
  const std::string file = testing::TempDir() + "vx_list_cells.png";
  std::remove(file.c_str());
  const std::string cmd = "import -window root -crop " + std::to_string(sz.x) + "x" + std::to_string(sz.y) + "+" +
                          std::to_string(frame.x) + "+" + std::to_string(top) + " png:" + file;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  wxImage img(file, wxBITMAP_TYPE_PNG);
  std::remove(file.c_str());
  return img;
}

enum class Ink { Red, Blue, Green, Dark, Any };

bool IsInk(const wxImage& AImg, int X, int Y, Ink AKind) {
  const int r = AImg.GetRed(X, Y), g = AImg.GetGreen(X, Y), b = AImg.GetBlue(X, Y);
  switch (AKind) {
    case Ink::Red: return r > 140 && g < 90 && b < 90;
    case Ink::Blue: return b > 140 && r < 90 && g < 90;
    case Ink::Green: return g > 100 && r < 80 && b < 80;
    case Ink::Dark: return r < 100 && g < 100 && b < 100;
    case Ink::Any: return r < 200 || g < 200 || b < 200;
  }
  return false;
}

struct InkSpan {
  int Count = 0, Left = -1, Right = -1;
};

InkSpan InkIn(const wxImage& AImg, const wxRect& ARect, Ink AKind) {
  InkSpan s;
  const wxRect r = ARect.Intersect(wxRect(AImg.GetSize()));
  for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
    for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
      if (IsInk(AImg, x, y, AKind)) {
        ++s.Count;
        if (s.Left < 0 || x < s.Left) s.Left = x;
        if (x > s.Right) s.Right = x;
      }
  return s;
}

// The list paints one text colour per row; cells with a colour of their own
// are drawn by the view itself, in their colour, where the list would have
// put their text (same left edge, same right alignment), and a selected row
// keeps the selection's colours. Right to left too, also with the window
// away from the screen's left edge (or inside a window manager's border).
TEST(VirtualListView, CellColoursShowInTheirOwnCells) {
  const struct {
    wxLayoutDirection Dir;
    int Left;  // the frame's place on the screen
  } cases[] = {{wxLayout_LeftToRight, 0}, {wxLayout_RightToLeft, 0}, {wxLayout_LeftToRight, 301},
               {wxLayout_RightToLeft, 301}};
  for (const auto& c : cases) {
  const wxLayoutDirection dir = c.Dir;
  SCOPED_TRACE(std::string(dir == wxLayout_RightToLeft ? "right to left" : "left to right") + " at x " +
               std::to_string(c.Left));
  Host h(dir, c.Left);
  TVirtualListView* L = h.List;
  L->AddColumn(vlvColCustomStr, 0, "Name", 120, 1);
  L->AddColumn(vlvColCustomStr, 1, "Note", 120, 2);
  L->AddColumn(vlvColCustomInt, 0, "Size", 100, 3, vlvAlignRight);
  for (int i = 0; i < 5; ++i) L->AddItem(i, {"name", "note"}, {5005});
  const TGraphicsColor red = 0x0000FF, blue = 0xFF0000, green = 0x00C000;
  L->ItemRecords[1].CellFontColors = {0, red, blue};
  L->ItemRecords[2].CellFontColors = {0, red, blue};
  L->ItemRecords[3].FontColor = green;  // the row's colour; cell 0 colour 0 (black), cell 2 the row's
  L->ItemRecords[3].CellFontColors = {0, red};
  L->SetRowSelected(2, true);
  L->Refresh();
  VxPaintAndSync();
  const wxImage img = GrabRows(h);
  ASSERT_TRUE(img.IsOk());
  // Cells where they are on the screen: right to left mirrors them.
  auto cell = [&](int ARow, int ACol) {
    wxRect r = L->GetCellRect(ARow, ACol);
    if (dir == wxLayout_RightToLeft) r.x = img.GetWidth() - r.x - r.width;
    return r;
  };
  // Text edges in reading order: right to left the first pixel is the right one.
  auto lead = [&](const InkSpan& S) { return dir == wxLayout_RightToLeft ? S.Right : S.Left; };
  auto trail = [&](const InkSpan& S) { return dir == wxLayout_RightToLeft ? S.Left : S.Right; };

  // Row 0 is plain: dark text, nothing coloured.
  const InkSpan plainNote = InkIn(img, cell(0, 1), Ink::Dark), plainSize = InkIn(img, cell(0, 2), Ink::Dark);
  ASSERT_GT(plainNote.Count, 5);
  ASSERT_GT(plainSize.Count, 5);
  EXPECT_EQ(InkIn(img, cell(0, 1), Ink::Red).Count, 0);

  // Row 1: red "note" and blue size in the list's own places; no trace of
  // a dark copy under them.
  const InkSpan redNote = InkIn(img, cell(1, 1), Ink::Red), blueSize = InkIn(img, cell(1, 2), Ink::Blue);
  EXPECT_GT(redNote.Count, 5);
  EXPECT_GT(blueSize.Count, 5);
  EXPECT_NEAR(lead(redNote), lead(plainNote), 1);
  EXPECT_NEAR(trail(blueSize), trail(plainSize), 1) << "aligned to the far end like the list's own cells";
  EXPECT_EQ(InkIn(img, cell(1, 1), Ink::Dark).Count, 0);
  EXPECT_EQ(InkIn(img, cell(1, 0), Ink::Red).Count + InkIn(img, cell(1, 0), Ink::Blue).Count, 0);
  EXPECT_GT(InkIn(img, cell(1, 0), Ink::Dark).Count, 5);

  // Row 2 is selected: the selection's colours, no red or blue text.
  EXPECT_EQ(InkIn(img, cell(2, 1), Ink::Red).Count, 0);
  EXPECT_EQ(InkIn(img, cell(2, 2), Ink::Blue).Count, 0);

  // Row 3: the row is green, its first cell colour 0 (black), its second
  // red, its third (no entry) the row's green.
  EXPECT_GT(InkIn(img, cell(3, 0), Ink::Dark).Count, 5);
  EXPECT_EQ(InkIn(img, cell(3, 0), Ink::Green).Count, 0);
  EXPECT_GT(InkIn(img, cell(3, 1), Ink::Red).Count, 5);
  EXPECT_GT(InkIn(img, cell(3, 2), Ink::Green).Count, 5);

  // The cell's text is the only thing asked blank of the list, and only
  // while it paints.
  EXPECT_EQ(L->GetItemText(1, 1), "note");
  }
}

// Font colour 0 is black, not the theme's text colour; the empty cells of a
// selected row take ColorHighlight while the list has the focus.
TEST(VirtualListView, ColourZeroIsBlackAndEmptySelectedCellsTakeTheHighlight) {
  Host h;
  TVirtualListView* L = h.List;
  L->AddColumn(vlvColCustomStr, 0, "Name", 120, 1);
  L->AddColumn(vlvColCustomStr, 1, "Note", 120, 2);
  L->AddItem(0, {"name", "note"}, {});
  L->AddItem(1, {"name", ""}, {});
  L->AddItem(2, {"name", ""}, {});
  ASSERT_EQ(L->ColorHighlight, vlvClHighlight);
  L->ColorHighlight = 0x00FF00;  // pure green (blue-green-red order)
  // A theme whose text colour is not black (Xvfb's default theme draws
  // black text, which would hide the difference).
  L->SetForegroundColour(wxColour(0, 0, 200));
  h.Focus();
  Click(h.Cell(1, 0));  // a real click selects row 1 and keeps the focus in the list
  ASSERT_TRUE(L->IsRowSelected(1));
  L->Refresh();
  VxPaintAndSync();
  const wxImage img = GrabRows(h);
  ASSERT_TRUE(img.IsOk());
  auto darkest = [&](const wxRect& ARect) {
    int best = 3 * 255;
    const wxRect r = ARect.Intersect(wxRect(img.GetSize()));
    for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
      for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
        best = std::min(best, img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y));
    return best;
  };
  auto greenShare = [&](const wxRect& ARect) {
    int green = 0, all = 0;
    const wxRect r = ARect.Intersect(wxRect(img.GetSize()));
    for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
      for (int x = r.GetLeft(); x <= r.GetRight(); ++x, ++all)
        if (img.GetGreen(x, y) > 220 && img.GetRed(x, y) < 40 && img.GetBlue(x, y) < 40) ++green;
    return all ? double(green) / all : 0.0;
  };
  // Row 0's text is black, not the list's (theme's) blue.
  EXPECT_LE(darkest(L->GetCellRect(0, 0)), 30);
  EXPECT_LE(darkest(L->GetCellRect(0, 1)), 30);
  EXPECT_EQ(InkIn(img, L->GetCellRect(0, 0), Ink::Blue).Count, 0);
  // The selected row's empty cell is filled with the highlight colour; its
  // cell with text and the unselected row's empty cell are not.
  EXPECT_GT(greenShare(L->GetCellRect(1, 1)), 0.8);
  EXPECT_LT(greenShare(L->GetCellRect(1, 0)), 0.1);
  EXPECT_LT(greenShare(L->GetCellRect(2, 1)), 0.1);
}

TEST(CheckMarkImages, TwoThemePicturesOnWhite) {
  Host h;
  wxImageList list;
  ASSERT_TRUE(FillCheckMarkImageList(list, h.Frame));
  ASSERT_EQ(list.GetImageCount(), 2);
  int w = 0, hh = 0;
  list.GetSize(0, w, hh);
  EXPECT_GE(w, 10);
  const wxImage off = list.GetBitmap(0).ConvertToImage(), on = list.GetBitmap(1).ConvertToImage();
  ASSERT_EQ(off.GetSize(), on.GetSize());
  int differing = 0, dark = 0;
  for (int y = 0; y < off.GetHeight(); ++y)
    for (int x = 0; x < off.GetWidth(); ++x) {
      if (off.GetRed(x, y) != on.GetRed(x, y) || off.GetGreen(x, y) != on.GetGreen(x, y)) ++differing;
      if (off.GetRed(x, y) < 200) ++dark;
    }
  EXPECT_GT(differing, 4) << "the tick must show";
  EXPECT_GT(dark, 4) << "the box must show";
}

// Saves pictures of a filled list, left to right and right to left.
TEST(VirtualListView, Screenshot) {
  const std::string shotDir = VxScreenshotDir();
  const char* dir = shotDir.c_str();
  // VX_SCREENSHOT_PPI sets the design scale (run with GDK_DPI_SCALE for the
  // fonts to match).
  if (const char* ppi = std::getenv("VX_SCREENSHOT_PPI")) SetScreenPPIOverride(std::atoi(ppi));
  for (wxLayoutDirection d : {wxLayout_LeftToRight, wxLayout_RightToLeft}) {
    Host h(d);
    TVirtualListView* L = h.List;
    L->SetCheckboxes(true);
    L->SetMultiSelect(true);
    L->AddColumn(vlvColCustomStr, 0, "Name", 190, 1, vlvAlignLeft, vlvEditText);
    L->AddColumn(vlvColCustomInt, 0, "Size", 100, 2, vlvAlignRight, vlvEditNone, vlvFormatFileSize);
    L->AddColumn(vlvColCustomInt, 1, "Done", 80, 3, vlvAlignCenter, vlvEditNone, vlvFormat100To1Percent);
    L->AddColumn(vlvColCustomStr, 1, "Kind", 150, 4, vlvAlignLeft, vlvEditDropDownList, vlvFormatShowOption,
                 {"doc=Document", "img=Picture", "snd=Sound"});
    const char* names[] = {"Report 2.txt", "Report 10.txt", "Ärger.png", "שלום.ogg", "Zusammenfassung.odt", "Total"};
    const char* kinds[] = {"doc", "doc", "img", "snd", "doc", ""};
    const int64_t sizes[] = {1536, 2048000, 734003200, 5000000000LL, 512, 5736039296LL};
    for (int i = 0; i < 6; ++i) L->AddItemInt64(i, {sizes[i], i * 1875}, {names[i], kinds[i]});
    L->ItemRecords[1].Checked = true;
    L->ItemRecords[2].FontColor = 0x0000C0;
    L->ItemRecords[3].CellFontColors = {0, 0xC00000};
    L->ItemRecords[0].CellFontColors = {0, 0, 0x008000, 0x0000C0};
    L->ItemRecords[4].CellFontColors = {0x0000C0};  // selected: the selection's colours
    L->ItemRecords[1].CellFontColors = {0xC00000};  // after the check box
    L->ItemRecords[5].CellFontColors = {0, 0xC00000};  // bold
    L->ItemRecords[5].FontStyle = vlvFsBold;
    L->FixedRowsBottom = 1;
    L->SortAscending(vlvColCustomStr, 0);
    L->SetRowSelected(2, true);
    L->RowsWindow()->SetFocus();
    EXPECT_TRUE(VxRaiseAndWait(h.Frame));
    VxPaintAndSync();
    const wxRect r = h.Frame->GetScreenRect();
    const std::string name = std::string(dir) + "/list-view-" + std::to_string(ScreenPPI()) +
                             (d == wxLayout_RightToLeft ? "-rtl" : "") + ".png";
    EXPECT_EQ(wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s", r.width, r.height, r.x, r.y,
                                         name),
                        wxEXEC_SYNC),
              0)
        << "ImageMagick's import could not capture " << name;
    // What the picture must show: the list inside its frame, the rows
    // window inside the list, every column's title and cell texts fitting
    // their columns at these widths.
    EXPECT_EQ(VxLayoutProblems(h.Frame), std::vector<std::string>{}) << name;
    const int rows = L->RowCount();
    ASSERT_EQ(rows, 6);
    for (int c = 0; c < L->GetColumnCount(); ++c) {
      wxListItem col;
      col.SetMask(wxLIST_MASK_TEXT);
      ASSERT_TRUE(L->GetColumn(c, col));
      int w = 0, hh = 0;
      L->RowsWindow()->GetTextExtent(col.GetText(), &w, &hh);
      EXPECT_LT(w, L->GetColumnWidth(c)) << "the title of column " << c << " is cut in " << name;
      for (int row = 0; row < rows; ++row) {
        const wxRect cell = L->GetCellRect(row, c);
        // The list keeps a margin of 4 pixels at each side of a cell's text.
        const int room = cell.width - (c == 0 ? L->CheckboxAreaWidth() : 0) - 8;
        const std::string text = L->CellDisplayText(L->ItemIndexOfRow(row), c);
        L->RowsWindow()->GetTextExtent(StrToWx(text), &w, &hh);
        EXPECT_LT(w, room) << "row " << row << " column " << c << " cuts \"" << text << "\" in " << name;
      }
    }
    // Every row shows in the rows window.
    EXPECT_LE(L->GetCellRect(rows - 1, 0).GetBottom(), L->RowsWindow()->GetClientSize().y) << name;
  }
  SetScreenPPIOverride(0);
}
