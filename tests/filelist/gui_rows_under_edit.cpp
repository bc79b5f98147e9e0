// Rows that move under an open cell edit, and handlers that change a list
// while the list works over its rows, for every control that edits a cell in
// place (the owner-data list view, the file list view) and every list with
// events fired during such work (also the virtual list box).
//
// First table: controls x operations. An edit is opened on row 1 by a real
// double click, a value typed, the rows changed from code (or by a reader
// finishing), then Return pressed for real. The value reaches the item that
// was edited (found by its ID) or nothing is stored; no other item changes;
// every OnCellChange names the edited item (its index holds its ID).
// Each control maps every operation of TRowsOp through a switch without a
// default, so a new operation fails to build until every control has a case.
//
// Second table: controls x (event, operation that fires it) x change made by
// the event's handler (remove a row, add one, sort). The operation ends with
// the list consistent: the rows the control shows are the store's, the items
// the operation was to remove are gone and only those, the handler's change
// stands, and the file list's duplicate check knows exactly the listed files.
// The program runs under AddressSanitizer, which reports freed memory used.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "../platform/VxGuiTestMain.h"
#include "FileListViewSpr.h"
#include "SprResGlobal.h"
#include "VirtualListBox.h"
#include "VirtualListView.h"
#include "VxLayout.h"
#include "VxWxString.h"

namespace {

std::string TempDir() {
  static std::string dir;
  if (dir.empty()) {
    std::string t = testing::TempDir() + "vx_rows_XXXXXX";
    EXPECT_NE(mkdtemp(t.data()), nullptr);
    dir = t;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
  }
  return dir;
}

std::string MakeFile(const std::string& AName, const std::string& AData) {
  const std::string path = TempDir() + "/" + AName;
  std::ofstream(path, std::ios::binary) << AData;
  return path;
}

// The operations that change the rows of a list under an open edit.
enum class TRowsOp {
  SortDescending,        // a sort from code
  AutoSortAfterReading,  // a reader finishes and the list sorts itself
  AddAtTop,              // an item that lands above the edited row
  AddAtEnd,
  DeleteEdited,          // the edited item is removed
  DeleteAbove,           // an item above it is removed
  FilterHidesEdited,
  FilterHidesAbove,
  MoveRowToTop,          // the last row is moved to the top
  Clear,
  LanguageSwitch,
  Count
};
const char* OpName(TRowsOp AOp) {
  switch (AOp) {
    case TRowsOp::SortDescending: return "sort descending";
    case TRowsOp::AutoSortAfterReading: return "automatic sort after reading";
    case TRowsOp::AddAtTop: return "add at top";
    case TRowsOp::AddAtEnd: return "add at end";
    case TRowsOp::DeleteEdited: return "delete the edited item";
    case TRowsOp::DeleteAbove: return "delete the item above";
    case TRowsOp::FilterHidesEdited: return "filter hides the edited item";
    case TRowsOp::FilterHidesAbove: return "filter hides the item above";
    case TRowsOp::MoveRowToTop: return "move the last row to the top";
    case TRowsOp::Clear: return "clear";
    case TRowsOp::LanguageSwitch: return "language switch";
    case TRowsOp::Count: break;
  }
  return "?";
}

// One control that edits cells in place, in a frame of its own.
class TEditedList {
 public:
  virtual ~TEditedList() {
    if (FFrame) FFrame->Destroy();
    VxRunPendingEvents();
  }
  virtual wxListCtrl* List() = 0;
  virtual wxWindow* Rows() = 0;
  virtual wxRect EditCellRect(int ARow) = 0;  // the edited column's cell, rows window coordinates
  virtual bool Editing() = 0;
  virtual wxWindow* Editor() = 0;
  // The edited column's value of every item, by item ID.
  virtual std::map<int32_t, std::string> Values() = 0;
  virtual int32_t IdOfRow(int32_t ARow) = 0;
  // Changes the rows; false when the control has no such operation.
  virtual bool Apply(TRowsOp AOp, int32_t AEditedId) = 0;
  // (index, ID) of every OnCellChange, and whether the item at that index
  // had that ID when the handler ran.
  struct TChange {
    int32_t Index, Id;
    bool IndexHoldsId;
    std::string Value;
  };
  std::vector<TChange> Changes;

 protected:
  wxFrame* NewFrame(const char* ATitle) {
    FFrame = new wxFrame(nullptr, wxID_ANY, ATitle, wxPoint(0, 0));
    return FFrame;
  }
  void Show() {
    FFrame->SetClientSize(ScaleDesign(640), ScaleDesign(320));
    FFrame->Show();
    EXPECT_TRUE(VxRaiseAndWait(FFrame)) << "the list's window did not come on the screen";
  }
  wxFrame* FFrame = nullptr;
};

// The owner-data list view: items with IDs 1 to 5, names n1 to n5 (edited),
// an integer key equal to the ID (sorted by).
class TListViewUnderEdit : public TEditedList {
 public:
  TListViewUnderEdit() {
    L = new TVirtualListView(nullptr, NewFrame("list view"));
    L->AddColumn(vlvColCustomStr, 0, "Name", 150, 1, vlvAlignLeft, vlvEditText);
    L->AddColumn(vlvColCustomInt, 0, "Key", 100, 2);
    for (int32_t id = 1; id <= 5; ++id) L->AddItem(id, {"n" + std::to_string(id)}, {id});
    L->OnCellChange = [this](TVirtualListViewRows* S, const TVirtualListViewCellInfo&, int32_t AIndex, int32_t AID,
                             const std::string&, const std::string& ANew, bool&) {
      const bool holds = AIndex >= 0 && AIndex < S->GetItemCount() && S->ItemRecords[static_cast<size_t>(AIndex)].ID == AID;
      Changes.push_back({AIndex, AID, holds, ANew});
    };
    Show();
  }
  wxListCtrl* List() override { return L; }
  wxWindow* Rows() override { return L->RowsWindow(); }
  wxRect EditCellRect(int ARow) override { return L->GetCellRect(ARow, 0); }
  bool Editing() override { return L->Editing(); }
  wxWindow* Editor() override { return L->CellEditor(); }
  std::map<int32_t, std::string> Values() override {
    std::map<int32_t, std::string> r;
    for (const auto& it : L->ItemRecords) r[it.ID] = it.StrCells.at(0);
    return r;
  }
  int32_t IdOfRow(int32_t ARow) override {
    const int32_t item = L->ItemIndexOfRow(ARow);
    return item < 0 ? -1 : L->ItemRecords[static_cast<size_t>(item)].ID;
  }
  void SelectOnly(int32_t AId) {
    L->ClearSelection();
    L->SetRowSelected(L->RowOfItemIndex(L->IndexOfID(AId)), true);
  }
  bool Apply(TRowsOp AOp, int32_t AEditedId) override {
    switch (AOp) {
      case TRowsOp::SortDescending:
        L->SortDescending(vlvColCustomInt, 0);
        return true;
      case TRowsOp::AutoSortAfterReading:
        return false;  // the list view has no readers
      case TRowsOp::AddAtTop:
        L->AddItem(90, {"n90"}, {90}, true);
        return true;
      case TRowsOp::AddAtEnd:
        L->AddItem(91, {"n91"}, {91}, false);
        return true;
      case TRowsOp::DeleteEdited:
        SelectOnly(AEditedId);
        L->DeleteSelectedItems();
        return true;
      case TRowsOp::DeleteAbove:
        SelectOnly(IdOfRow(0));
        L->DeleteSelectedItems();
        return true;
      case TRowsOp::FilterHidesEdited:
      case TRowsOp::FilterHidesAbove: {
        TVirtualListViewFilterRec f;
        f.ColumnType = 2;
        f.CellIndex = 0;
        f.Operator = 1;  // not equal
        f.ValueKind = 1;
        f.Value = AOp == TRowsOp::FilterHidesEdited ? AEditedId : IdOfRow(0);
        L->Filters = {f};
        L->SetFilterOn(true);
        return true;
      }
      case TRowsOp::MoveRowToTop:
        L->ClearSelection();
        L->SetRowSelected(L->RowCount() - 1, true);
        L->MoveSelectedRows(0);
        return true;
      case TRowsOp::Clear:
        L->Clear();
        return true;
      case TRowsOp::LanguageSwitch:
        L->SetColumnCaption(vlvColCustomStr, 0, "Nom");
        L->SetColumnCaption(vlvColCustomInt, 0, "Clef");
        L->UpdateColumns(true, false);
        return true;
      case TRowsOp::Count:
        break;
    }
    return false;
  }
  TVirtualListView* L;
};

// The file list view: a.txt to e.txt, whose MD5 sums sort them a, c, d, b, e;
// a custom text column "Note" (edited); the ID is the model's item ID (given
// by AutoItemIDs).
class TFileListUnderEdit : public TEditedList {
 public:
  TFileListUnderEdit() {
    L = new TFileListViewSpr(nullptr, NewFrame("file list"));
    L->SetMultiSelect(true);
    L->Model().CustomStrColumnCount = 1;
    L->AddColumn(flvColCustomStr, 0, "Note", 120, 7, flvAlignLeft, flvEditText, flvFormatDefault, {}, false, false);
    // The MD5 column: the checksum reader computes the sums the list shows.
    L->SetColumns({flvColName, flvColCustomStr, flvColCheckSumMD5});
    L->SetUseThreads(false);
    L->Model().AutoItemIDs = true;  // the items are told apart by their IDs
    TStrArray files;
    for (const char* n : {"a", "b", "c", "d", "e"}) files.push_back(MakeFile(std::string(n) + ".txt", n));
    L->Model().AddFiles(files, true);
    L->OnCellChange = [this](TFileListView* S, const TFileListViewCellInfo&, int32_t AIndex, int32_t AID,
                             const std::string&, const std::string& ANew, bool& ACanChange) {
      const bool holds = AIndex >= 0 && AIndex < S->Model().ItemCount() &&
                         S->Model().Items()[static_cast<size_t>(AIndex)].ID == AID;
      Changes.push_back({AIndex, AID, holds, ANew});
      // A host that renames the file of the edited row: the file named by
      // the index it is given.
      if (RenameOnEdit && holds) {
        const std::string& from = S->Model().Items()[static_cast<size_t>(AIndex)].FilePath;
        const std::string to = from + ".renamed";
        ACanChange = std::rename(from.c_str(), to.c_str()) == 0 && S->Model().RenameItem(AIndex, to);
      }
    };
    Show();
  }
  ~TFileListUnderEdit() override {
    if (FLanguageSwitched) SprSetLanguage(0);
  }
  wxListCtrl* List() override { return L; }
  wxWindow* Rows() override { return L->RowsWindow(); }
  wxRect EditCellRect(int ARow) override { return L->GetCellRect(ARow, 1); }
  bool Editing() override { return L->Editing(); }
  wxWindow* Editor() override { return L->CellEditor(); }
  std::map<int32_t, std::string> Values() override {
    std::map<int32_t, std::string> r;
    for (const auto& it : L->Model().Items()) r[it.ID] = it.CustomStrings.empty() ? "" : it.CustomStrings[0];
    return r;
  }
  int32_t IdOfRow(int32_t ARow) override {
    const int32_t item = L->ItemIndexOfRow(ARow);
    return item < 0 ? -1 : L->Model().Items()[static_cast<size_t>(item)].ID;
  }
  int32_t IndexOfId(int32_t AId) {
    const auto& items = L->Model().Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].ID == AId) return static_cast<int32_t>(i);
    return -1;
  }
  void Filter(const std::string& ARegex) {
    TFileListViewFilterRec f;
    f.ColumnType = flvColPath;
    f.Value = ".*/" + ARegex;
    f.Operator = 3;  // a regular expression matching the whole path
    L->Model().Filters = {f};
    L->SetFilterOn(true);
    L->Model().ApplyFilter();
  }
  bool Apply(TRowsOp AOp, int32_t AEditedId) override {
    switch (AOp) {
      case TRowsOp::SortDescending:
        L->Sort(flvColName, 0, true);
        return true;
      case TRowsOp::AutoSortAfterReading: {
        // The checksums are read while the edit is open; when reading ends
        // the list sorts itself by the MD5 column.
        int done = 0;
        L->Model().OnReadingOutDone = [&] { ++done; };
        L->AutoSortColumn = flvColCheckSumMD5;
        L->SetUseThreads(true);
        L->SetReadOutCheckSums(true);
        EXPECT_TRUE(VxWaitFor([&] { return done > 0; })) << "the checksum reader did not finish";
        L->Model().OnReadingOutDone = nullptr;
        return true;
      }
      case TRowsOp::AddAtTop:
        // The automatic sort by name puts the new file first.
        L->AutoSortColumn = flvColName;
        L->Model().AddFile(MakeFile("0.txt", "0"), true);
        return true;
      case TRowsOp::AddAtEnd:
        L->Model().AddFile(MakeFile("z.txt", "z"), true);
        return true;
      case TRowsOp::DeleteEdited:
        L->Model().RemoveItem(IndexOfId(AEditedId));
        return true;
      case TRowsOp::DeleteAbove:
        L->Model().RemoveItem(IndexOfId(IdOfRow(0)));
        return true;
      case TRowsOp::FilterHidesEdited:
        Filter("[^b]\\.txt");
        return true;
      case TRowsOp::FilterHidesAbove:
        Filter("[^a]\\.txt");
        return true;
      case TRowsOp::MoveRowToTop:
        L->Model().MoveItems({L->Model().ItemCount() - 1}, 0);
        return true;
      case TRowsOp::Clear:
        L->Model().RemoveAll();
        return true;
      case TRowsOp::LanguageSwitch:
        SprSetLanguage(1);
        FLanguageSwitched = true;
        L->SetLanguage();
        return true;
      case TRowsOp::Count:
        break;
    }
    return false;
  }
  TFileListViewSpr* L;
  bool RenameOnEdit = false;

 private:
  bool FLanguageSwitched = false;
};

// The failures the running test has reported so far (a case's own are the
// difference).
int FailureCount() {
  const testing::TestResult* r = testing::UnitTest::GetInstance()->current_test_info()->result();
  int n = 0;
  for (int i = 0; i < r->total_part_count(); ++i) n += r->GetTestPartResult(i).failed() ? 1 : 0;
  return n;
}

// The operations after which another item shows in the edited row (the case
// shows nothing when it does not move the edited item).
bool MovesTheEditedRow(TRowsOp AOp) {
  return AOp == TRowsOp::SortDescending || AOp == TRowsOp::AutoSortAfterReading || AOp == TRowsOp::AddAtTop ||
         AOp == TRowsOp::DeleteAbove || AOp == TRowsOp::FilterHidesAbove || AOp == TRowsOp::MoveRowToTop;
}

struct TEditedKind {
  const char* Name;
  std::function<std::unique_ptr<TEditedList>()> Make;
};
// Every control that edits a cell in place. (The settings container's action
// list editor is a TVirtualListView; the virtual list box edits nothing.)
const TEditedKind kEditedKinds[] = {
    {"TVirtualListView", [] { return std::make_unique<TListViewUnderEdit>(); }},
    {"TFileListView", [] { return std::make_unique<TFileListUnderEdit>(); }},
    {"TFileListView renaming on edit",
     [] {
       auto l = std::make_unique<TFileListUnderEdit>();
       l->RenameOnEdit = true;
       return l;
     }},
};

}  // namespace

TEST(RowsUnderEdit, TheTypedValueReachesTheEditedItemOrNothing) {
  for (const TEditedKind& kind : kEditedKinds) {
    for (int o = 0; o < static_cast<int>(TRowsOp::Count); ++o) {
      const TRowsOp op = static_cast<TRowsOp>(o);
      SCOPED_TRACE(std::string(kind.Name) + ": " + OpName(op));
      const int failures = FailureCount();
      std::unique_ptr<TEditedList> l = kind.Make();
      const std::map<int32_t, std::string> before = l->Values();
      const int32_t edited = l->IdOfRow(1);
      ASSERT_GE(edited, 0);
      // A real double click on row 1's edited cell opens the editor.
      const wxRect r = l->EditCellRect(1);
      ASSERT_TRUE(VxDoubleClickAt(l->Rows(), wxPoint(r.x + 10, r.y + r.height / 2)));
      ASSERT_TRUE(VxWaitFor([&] { return l->Editing() && l->Editor(); }));
      auto* edit = dynamic_cast<wxTextCtrl*>(l->Editor());
      ASSERT_NE(edit, nullptr);
      edit->SelectAll();
      ASSERT_TRUE(VxTypeText("X"));
      ASSERT_TRUE(VxWaitFor([&] { return edit->GetValue() == "X"; }));
      if (!l->Apply(op, edited)) {
        std::printf("[ table ] %s | %s | no such operation\n", kind.Name, OpName(op));
        continue;
      }
      VxRunPendingEvents();
      if (MovesTheEditedRow(op)) {
        EXPECT_NE(l->IdOfRow(1), edited) << "the operation left the edited item in its row";
      }
      // Return where the focus is: in the editor when it is still open.
      ASSERT_TRUE(VxPressKey(WXK_RETURN));
      VxRunPendingEvents();
      if (l->Editing()) {
        ASSERT_TRUE(VxPressKey(WXK_ESCAPE));
      }
      ASSERT_TRUE(VxWaitFor([&] { return !l->Editing(); }));
      const std::map<int32_t, std::string> after = l->Values();
      bool stored = false;
      for (const auto& [id, value] : after) {
        const auto was = before.find(id);
        if (id == edited && value == "X") {
          stored = true;
          continue;
        }
        if (was != before.end()) {
          EXPECT_EQ(value, was->second) << "item " << id << " changed; the edited item was " << edited;
        }
        else EXPECT_NE(value, "X") << "the new item " << id << " got the typed value";
      }
      for (const auto& c : l->Changes) {
        EXPECT_EQ(c.Id, edited) << "OnCellChange named item " << c.Id << " (index " << c.Index << ")";
        EXPECT_TRUE(c.IndexHoldsId) << "OnCellChange's index " << c.Index << " does not hold item " << c.Id;
      }
      if (!stored) {
        EXPECT_TRUE(l->Changes.empty()) << "OnCellChange came but nothing was stored";
      }
      if (auto* f = dynamic_cast<TFileListUnderEdit*>(l.get()); f && f->RenameOnEdit && stored) {
        // The renamed file is the edited one.
        const int32_t index = f->IndexOfId(edited);
        ASSERT_GE(index, 0);
        EXPECT_TRUE(f->L->Model().Items()[static_cast<size_t>(index)].FilePath.ends_with(".renamed"));
        for (const auto& it : f->L->Model().Items())
          if (it.ID != edited) {
            EXPECT_FALSE(it.FilePath.ends_with(".renamed")) << it.FilePath;
          }
      }
      std::printf("[ table ] %s | %s | %s%s\n", kind.Name, OpName(op),
                  stored ? "stored into the edited item" : "ended without storing",
                  FailureCount() > failures ? " | FAILED" : "");
      std::fflush(stdout);
      if (auto* f = dynamic_cast<TFileListUnderEdit*>(l.get()))
        for (const auto& it : f->L->Model().Items())
          if (it.FilePath.ends_with(".renamed")) std::rename(it.FilePath.c_str(), it.FilePath.substr(0, it.FilePath.size() - 8).c_str());
    }
  }
}

namespace {

// The change a handler makes to the list while the list works over its rows.
enum class TMutation { RemoveRow, AddRow, Sort };
const TMutation kMutations[] = {TMutation::RemoveRow, TMutation::AddRow, TMutation::Sort};
const char* MutationName(TMutation M) {
  return M == TMutation::RemoveRow ? "removes a row" : M == TMutation::AddRow ? "adds a row" : "sorts";
}

// One event of a list and the operation that fires it. Setup installs the
// handler (which calls AChange once); Run runs the operation; Check looks at
// the result. Each case gets a new list.
struct TEventCase {
  const char* Control;
  const char* Event;
  const char* Operation;
  std::function<void(TMutation)> Run;
};

// --- the owner-data list view: IDs 1 to 6; the operations remove 2 and 4.
struct TListViewCase {
  TListViewCase() : Frame(new wxFrame(nullptr, wxID_ANY, "list view", wxPoint(0, 0))) {
    L = new TVirtualListView(nullptr, Frame);
    L->SetMultiSelect(true);
    L->AddColumn(vlvColCustomStr, 0, "Name", 150, 1, vlvAlignLeft, vlvEditText);
    L->AddColumn(vlvColCustomInt, 0, "Key", 100, 2);
    for (int32_t id = 1; id <= 6; ++id) L->AddItem(id, {"n" + std::to_string(id)}, {id});
    Frame->SetClientSize(ScaleDesign(640), ScaleDesign(320));
    Frame->Show();
    EXPECT_TRUE(VxRaiseAndWait(Frame));
  }
  ~TListViewCase() {
    Frame->Destroy();
    VxRunPendingEvents();
  }
  // The handler's change: once.
  void Change(TMutation M) {
    if (Changed) return;
    Changed = true;
    if (M == TMutation::RemoveRow) {
      // Item 6 goes through the owner's own removal: out of the records.
      const int32_t i = L->IndexOfID(6);
      if (i >= 0) L->ItemRecords.erase(L->ItemRecords.begin() + i);
      L->UpdateItemCount();
      Expected.erase(6);
    } else if (M == TMutation::AddRow) {
      L->AddItem(50, {"n50"}, {50}, true);
      Expected.insert(50);
    } else {
      L->SortDescending(vlvColCustomInt, 0);
    }
  }
  void SelectIds(std::set<int32_t> AIds) {
    L->ClearSelection();
    for (int32_t r = 0; r < L->RowCount(); ++r)
      if (AIds.count(L->ItemRecords[static_cast<size_t>(L->ItemIndexOfRow(r))].ID)) L->SetRowSelected(r, true);
  }
  void CheckConsistent() {
    EXPECT_EQ(L->wxListCtrl::GetItemCount(), L->RowCount());
    EXPECT_EQ(L->RowCount(), L->GetItemCount());
    std::set<int32_t> ids;
    for (const auto& it : L->ItemRecords) EXPECT_TRUE(ids.insert(it.ID).second) << "item " << it.ID << " twice";
    EXPECT_EQ(ids, Expected);
  }
  wxFrame* Frame;
  TVirtualListView* L;
  bool Changed = false;
  std::set<int32_t> Expected{1, 2, 3, 4, 5, 6};
};

// --- the file list view: a.txt to f.txt; the operations remove b and d.
struct TFileListCase {
  TFileListCase() : Frame(new wxFrame(nullptr, wxID_ANY, "file list", wxPoint(0, 0))) {
    L = new TFileListViewSpr(nullptr, Frame);
    L->SetMultiSelect(true);
    L->SetUseThreads(false);
    for (const char* n : {"a", "b", "c", "d", "e", "f"}) Files.push_back(MakeFile(std::string(n) + ".dat", n));
    Extra = MakeFile("z.dat", "z");
    L->Model().AddFiles(Files, true);
    Expected = std::set<std::string>(Files.begin(), Files.end());
    Frame->SetClientSize(ScaleDesign(640), ScaleDesign(320));
    Frame->Show();
    EXPECT_TRUE(VxRaiseAndWait(Frame));
  }
  ~TFileListCase() {
    Frame->Destroy();
    VxRunPendingEvents();
  }
  int32_t IndexOf(const std::string& APath) const {
    const auto& items = L->Model().Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].FilePath == APath) return static_cast<int32_t>(i);
    return -1;
  }
  void Change(TMutation M) {
    if (Changed) return;
    Changed = true;
    if (M == TMutation::RemoveRow) {
      const int32_t i = IndexOf(Files[5]);
      if (i >= 0 && L->Model().RemoveItem(i)) Expected.erase(Files[5]);
    } else if (M == TMutation::AddRow) {
      if (L->Model().AddFile(Extra, true) >= 0) Expected.insert(Extra);
    } else {
      L->Sort(flvColName, 0, true);
    }
  }
  void Remove(const std::string& APath) { Expected.erase(APath); }
  void CheckConsistent() {
    const auto& items = L->Model().Items();
    EXPECT_EQ(L->wxListCtrl::GetItemCount(), L->Model().RowCount());
    std::set<std::string> listed;
    for (const auto& it : items) {
      EXPECT_TRUE(listed.insert(it.FilePath).second) << it.FilePath << " twice";
      EXPECT_TRUE(L->Model().IsInList(it.FilePath)) << it.FilePath << " listed but not known as in the list";
    }
    EXPECT_EQ(listed, Expected);
    for (const std::string& p : Files)
      if (!listed.count(p)) {
        EXPECT_FALSE(L->Model().IsInList(p)) << p << " removed but still counted as in the list";
      }
    if (!listed.count(Extra)) {
      EXPECT_FALSE(L->Model().IsInList(Extra));
    }
  }
  wxFrame* Frame;
  TFileListViewSpr* L;
  TStrArray Files;
  std::string Extra;
  bool Changed = false;
  std::set<std::string> Expected;
};

// --- the virtual list box: captions a to f with IDs 1 to 6; the
// operations remove 2 and 4 (its owner cannot remove one item: its removing
// handler clears the box).
struct TListBoxCase {
  TListBoxCase() : Frame(new wxFrame(nullptr, wxID_ANY, "list box", wxPoint(0, 0))) {
    B = new TVirtualListBox(nullptr, Frame);
    B->MultiSelect = true;
    for (int32_t id = 1; id <= 6; ++id) B->AddItem(std::string(1, static_cast<char>('a' + id - 1)), id, "", true, 0);
    Frame->SetClientSize(ScaleDesign(300), ScaleDesign(300));
    Frame->Show();
    EXPECT_TRUE(VxRaiseAndWait(Frame));
  }
  ~TListBoxCase() {
    Frame->Destroy();
    VxRunPendingEvents();
  }
  void Change(TMutation M) {
    if (Changed) return;
    Changed = true;
    if (M == TMutation::RemoveRow) {
      B->Clear();
      Expected.clear();
      Cleared = true;
    } else if (M == TMutation::AddRow) {
      B->AddItem("z", 50, "", true, 0);
      Expected.insert(50);
    } else {
      TIntArray ids;
      B->GetIntIdArray(ids);
      std::reverse(ids.begin(), ids.end());
      B->SetOrderByIntIds(ids);
    }
  }
  void SelectIds(std::set<int32_t> AIds) {
    B->DeselectAll();
    for (int i = 0; i < B->Count(); ++i)
      if (AIds.count(B->Items()[static_cast<size_t>(i)].IntId)) B->Select(static_cast<size_t>(i));
  }
  void CheckConsistent() {
    EXPECT_EQ(static_cast<int>(B->GetItemCount()), B->Count());
    std::set<int32_t> ids;
    for (const auto& it : B->Items()) EXPECT_TRUE(ids.insert(it.IntId).second) << "item " << it.IntId << " twice";
    EXPECT_EQ(ids, Expected);
  }
  wxFrame* Frame;
  TVirtualListBox* B;
  bool Changed = false, Cleared = false;
  std::set<int32_t> Expected{1, 2, 3, 4, 5, 6};
};

// The cases: every event each list fires while it works over its rows, with
// the operation that fires it.
std::vector<TEventCase> EventCases() {
  std::vector<TEventCase> cases;
  // The owner-data list view.
  auto lvDelete = [](const char* AEvent, std::function<void(TListViewCase&, TMutation)> AHook) {
    return TEventCase{"TVirtualListView", AEvent, "DeleteSelectedItems", [AHook](TMutation M) {
                        TListViewCase c;
                        AHook(c, M);
                        c.SelectIds({2, 4});
                        c.L->DeleteSelectedItems();
                        if (!c.Changed) ADD_FAILURE() << "the handler never ran";
                        c.Expected.erase(2);
                        c.Expected.erase(4);
                        c.CheckConsistent();
                      }};
  };
  cases.push_back(lvDelete("OnDeleteItem", [](TListViewCase& c, TMutation M) {
    c.L->OnDeleteItem = [&c, M](TVirtualListViewRows*, int32_t, int32_t, int32_t, bool&, bool&) { c.Change(M); };
  }));
  cases.push_back(lvDelete("OnDeletionDone", [](TListViewCase& c, TMutation M) {
    c.L->OnDeletionDone = [&c, M](TVirtualListViewRows*) { c.Change(M); };
  }));
  cases.push_back(lvDelete("OnChange", [](TListViewCase& c, TMutation M) {
    c.L->OnChange = [&c, M](TVirtualListViewRows*) { c.Change(M); };
  }));
  cases.push_back({"TVirtualListView", "OnSortingDone", "SortDescending", [](TMutation M) {
                     TListViewCase c;
                     c.L->OnSortingDone = [&c, M](TVirtualListViewRows*) { c.Change(M); };
                     c.L->SortDescending(vlvColCustomInt, 0);
                     c.CheckConsistent();
                   }});
  cases.push_back({"TVirtualListView", "OnRearrangingDone", "MoveSelectedRows", [](TMutation M) {
                     TListViewCase c;
                     c.L->OnRearrangingDone = [&c, M](TVirtualListViewRows*) { c.Change(M); };
                     c.SelectIds({5});
                     c.L->MoveSelectedRows(0);
                     c.CheckConsistent();
                   }});
  cases.push_back({"TVirtualListView", "OnAddingDone", "AddItem", [](TMutation M) {
                     TListViewCase c;
                     c.L->OnAddingDone = [&c, M](TVirtualListViewRows*, const TIntArray&) { c.Change(M); };
                     c.L->AddItem(7, {"n7"}, {7}, true);
                     c.Expected.insert(7);
                     c.CheckConsistent();
                   }});
  // OnCellChange while a real edit is stored: the handler changes the rows,
  // and the value still goes to the edited item (ID 2) or nowhere.
  cases.push_back({"TVirtualListView", "OnCellChange", "Return in a cell editor", [](TMutation M) {
                     TListViewCase c;
                     c.L->OnCellChange = [&c, M](TVirtualListViewRows*, const TVirtualListViewCellInfo&, int32_t,
                                                 int32_t, const std::string&, const std::string&, bool&) { c.Change(M); };
                     const wxRect r = c.L->GetCellRect(1, 0);
                     ASSERT_TRUE(VxDoubleClickAt(c.L->RowsWindow(), wxPoint(r.x + 10, r.y + r.height / 2)));
                     ASSERT_TRUE(VxWaitFor([&] { return c.L->Editing(); }));
                     dynamic_cast<wxTextCtrl*>(c.L->CellEditor())->SelectAll();
                     ASSERT_TRUE(VxTypeText("X"));
                     ASSERT_TRUE(VxPressKey(WXK_RETURN));
                     VxRunPendingEvents();
                     if (c.L->Editing()) {
                       ASSERT_TRUE(VxPressKey(WXK_ESCAPE));
                     }
                     for (const auto& it : c.L->ItemRecords)
                       if (it.ID != 2) {
                         EXPECT_NE(it.StrCells.at(0), "X") << "item " << it.ID << " got the value of item 2";
                       }
                     c.CheckConsistent();
                   }});

  // The file list view.
  auto flRemove = [](const char* AEvent, const char* AOp, std::function<void(TFileListCase&, TMutation)> AHook,
                     std::function<void(TFileListCase&)> ARun) {
    return TEventCase{"TFileListView", AEvent, AOp, [AHook, ARun](TMutation M) {
                        TFileListCase c;
                        AHook(c, M);
                        ARun(c);
                        c.CheckConsistent();
                      }};
  };
  auto byStatus = [](TFileListCase& c) {
    for (const std::string& p : {c.Files[1], c.Files[3]}) c.L->Model().ItemAt(c.IndexOf(p))->Status = 1;
    c.L->Model().RemoveFilesByStatus(1, true);
    c.Remove(c.Files[1]);
    c.Remove(c.Files[3]);
  };
  auto selected = [](TFileListCase& c) {
    c.L->ClearSelection();
    for (const std::string& p : {c.Files[1], c.Files[3]})
      c.L->SetItemState(c.IndexOf(p), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    c.L->RemoveSelected();
    c.Remove(c.Files[1]);
    c.Remove(c.Files[3]);
  };
  auto one = [](TFileListCase& c) {
    c.L->Model().RemoveItem(c.IndexOf(c.Files[1]));
    c.Remove(c.Files[1]);
  };
  auto all = [](TFileListCase& c) {
    c.L->Model().RemoveAll();
    for (const std::string& p : c.Files) c.Remove(p);
  };
  auto limit = [](TFileListCase& c) {
    c.L->SetFileLimit(4);
    c.Remove(c.Files[4]);
    c.Remove(c.Files[5]);
  };
  auto deleteItem = [](TFileListCase& c, TMutation M) {
    c.L->OnDeleteItem = [&c, M](TFileListView*, int32_t, int32_t, int32_t, bool&) { c.Change(M); };
  };
  auto countChanged = [](TFileListCase& c, TMutation M) { c.L->Model().OnItemCountChanged = [&c, M](int32_t) { c.Change(M); }; };
  auto deletionDone = [](TFileListCase& c, TMutation M) {
    c.L->OnDeletionDone = [&c, M](TFileListView*) { c.Change(M); };
  };
  for (const auto& [name, run] : std::vector<std::pair<const char*, std::function<void(TFileListCase&)>>>{
           {"RemoveFilesByStatus", byStatus}, {"RemoveSelected", selected}, {"RemoveItem", one}}) {
    cases.push_back(flRemove("OnDeleteItem", name, deleteItem, run));
    cases.push_back(flRemove("OnItemCountChanged", name, countChanged, run));
    cases.push_back(flRemove("OnDeletionDone", name, deletionDone, run));
  }
  for (const auto& [name, run] : std::vector<std::pair<const char*, std::function<void(TFileListCase&)>>>{
           {"RemoveAll", all}, {"SetFileLimit", limit}}) {
    cases.push_back(flRemove("OnItemCountChanged", name, countChanged, run));
    cases.push_back(flRemove("OnDeletionDone", name, deletionDone, run));
  }
  auto addOne = [](TFileListCase& c) {
    const std::string p = MakeFile("g.dat", "g");
    c.Files.push_back(p);
    c.L->Model().AddFiles({p}, true);
    c.Expected.insert(p);
  };
  cases.push_back(flRemove("OnAddingDone", "AddFiles", [](TFileListCase& c, TMutation M) {
    c.L->OnAddingDone = [&c, M](TFileListView*, const TIntArray&) { c.Change(M); };
  }, addOne));
  cases.push_back(flRemove("OnItemCountChanged", "AddFiles", countChanged, addOne));
  cases.push_back(flRemove("OnSortingDone", "Sort", [](TFileListCase& c, TMutation M) {
    c.L->OnSortingDone = [&c, M](TFileListView*) { c.Change(M); };
  }, [](TFileListCase& c) { c.L->Sort(flvColName, 0, false); }));
  cases.push_back(flRemove("OnRearrangingDone", "MoveItems", [](TFileListCase& c, TMutation M) {
    c.L->OnRearrangingDone = [&c, M](TFileListView*) { c.Change(M); };
  }, [](TFileListCase& c) { c.L->Model().MoveItems({4}, 0); }));

  // The virtual list box.
  auto lbDelete = [](const char* AEvent, std::function<void(TListBoxCase&, TMutation)> AHook) {
    return TEventCase{"TVirtualListBox", AEvent, "DeleteSelected", [AHook](TMutation M) {
                        TListBoxCase c;
                        AHook(c, M);
                        c.SelectIds({2, 4});
                        c.B->DeleteSelected();
                        c.Expected.erase(2);
                        c.Expected.erase(4);
                        c.CheckConsistent();
                      }};
  };
  cases.push_back(lbDelete("OnDeleteItem", [](TListBoxCase& c, TMutation M) {
    c.B->OnDeleteItem = [&c, M](TComponent*, int, int32_t, const std::string&, bool&) { c.Change(M); };
  }));
  cases.push_back(lbDelete("OnDeletionDone", [](TListBoxCase& c, TMutation M) {
    c.B->OnDeletionDone = [&c, M](TComponent*) { c.Change(M); };
  }));
  cases.push_back({"TVirtualListBox", "OnRearrangingInit", "DragDrop", [](TMutation M) {
                     TListBoxCase c;
                     c.B->OnRearrangingInit = [&c, M](TComponent*, const TIntArray&, bool&) { c.Change(M); };
                     c.SelectIds({5});
                     c.B->DragDrop(0, 0);
                     c.CheckConsistent();
                   }});
  cases.push_back({"TVirtualListBox", "OnRearrangingDone", "DragDrop", [](TMutation M) {
                     TListBoxCase c;
                     c.B->OnRearrangingDone = [&c, M](TComponent*) { c.Change(M); };
                     c.SelectIds({5});
                     c.B->DragDrop(0, 0);
                     c.CheckConsistent();
                   }});
  return cases;
}

}  // namespace

TEST(RowsUnderEdit, HandlersThatChangeTheListLeaveItConsistent) {
  for (const TEventCase& c : EventCases())
    for (const TMutation m : kMutations) {
      SCOPED_TRACE(std::string(c.Control) + " " + c.Event + " during " + c.Operation + ", the handler " +
                   MutationName(m));
      const int failures = FailureCount();
      c.Run(m);
      std::printf("[ table ] %s | %s during %s | handler %s | %s\n", c.Control, c.Event, c.Operation, MutationName(m),
                  FailureCount() > failures ? "FAILED" : "consistent");
      std::fflush(stdout);
    }
}

namespace {

// What a host's selection handler does to the rows when a click on a check
// box selects the row first.
enum class TCheckMove { InsertAtTop, RemoveTop, SortBack };
const TCheckMove kCheckMoves[] = {TCheckMove::InsertAtTop, TCheckMove::RemoveTop, TCheckMove::SortBack};
const char* CheckMoveName(TCheckMove M) {
  return M == TCheckMove::InsertAtTop ? "inserts a row at the top"
         : M == TCheckMove::RemoveTop ? "removes the top row"
                                      : "sorts the rows the other way";
}

// A real click on the check box of row ARow (inside the box's 17 pixels).
bool ClickCheckBox(wxWindow* ARows, const wxRect& ARowRect) {
  return VxClickAt(ARows, wxPoint(ScaleDesign(8), ARowRect.y + ARowRect.height / 2));
}

}  // namespace

// A click on a row's check box selects the row (the host hears of it) and
// then toggles the box. The host's selection handler may move the rows: the
// item toggled and reported is the one clicked. The toggle used to take the
// row number of the click after the handler ran: a handler that inserted a
// row at the top made a click on the third row's box check the second item.
TEST(RowsUnderEdit, ACheckBoxClickTogglesTheItemClickedWhateverTheSelectionHandlerDid) {
  for (const TCheckMove m : kCheckMoves) {
    SCOPED_TRACE(std::string("TVirtualListView, the selection handler ") + CheckMoveName(m));
    TListViewCase c;
    c.L->SetCheckboxes(true);
    c.L->OnSelectVirtualListItem = [&c, m](TVirtualListViewRows*, int32_t, bool ASelected, int32_t, int32_t) {
      if (!ASelected || c.Changed) return;
      c.Changed = true;
      if (m == TCheckMove::InsertAtTop) {
        c.L->AddItem(50, {"n50"}, {50}, true);
      } else if (m == TCheckMove::RemoveTop) {
        c.L->ItemRecords.erase(c.L->ItemRecords.begin());
        c.L->UpdateItemCount();
      } else {
        c.L->SortDescending(vlvColCustomInt, 0);
      }
    };
    std::vector<int32_t> reported;
    c.L->OnCheckItem = [&](TVirtualListViewRows*, int32_t AItem, bool AChecked, int32_t AIndex, int32_t AID) {
      reported.push_back(AID);
      EXPECT_TRUE(AChecked);
      // The row and index named are where the item is now.
      EXPECT_EQ(c.L->ItemIndexOfRow(AItem), AIndex);
      EXPECT_EQ(c.L->ItemRecords.at(static_cast<size_t>(AIndex)).ID, AID);
    };
    ASSERT_TRUE(ClickCheckBox(c.L->RowsWindow(), c.L->GetCellRect(2, 0)));  // the box of n3 (ID 3)
    ASSERT_TRUE(VxWaitFor([&] { return !reported.empty(); })) << "the click toggled nothing";
    VxRunPendingEvents();
    EXPECT_TRUE(c.Changed) << "the click did not select the row";
    EXPECT_EQ(reported, std::vector<int32_t>{3});
    for (const auto& it : c.L->ItemRecords) EXPECT_EQ(it.Checked, it.ID == 3) << "item " << it.ID;
  }
  for (const TCheckMove m : kCheckMoves) {
    SCOPED_TRACE(std::string("TFileListView, the selection handler ") + CheckMoveName(m));
    TFileListCase c;
    c.L->SetCheckboxes(true);
    c.L->OnSelectFileListItem = [&c, m](TFileListView*, int32_t, bool ASelected, int32_t, int32_t, const std::string&) {
      if (!ASelected || c.Changed) return;
      c.Changed = true;
      if (m == TCheckMove::InsertAtTop) {
        ASSERT_GE(c.L->Model().AddFile(c.Extra, true), 0);
        c.L->Model().MoveItems({c.IndexOf(c.Extra)}, 0);
      } else if (m == TCheckMove::RemoveTop) {
        c.L->Model().RemoveItem(0);
      } else {
        c.L->Sort(flvColName, 0, true);
      }
    };
    std::vector<std::string> reported;
    c.L->OnCheckItem = [&](TFileListView*, int32_t AItem, bool AChecked, int32_t AIndex, int32_t,
                           const std::string& AFileName) {
      reported.push_back(AFileName);
      EXPECT_TRUE(AChecked);
      EXPECT_EQ(c.L->Model().ItemIndexOfRow(AItem), AIndex);
      EXPECT_EQ(c.L->Model().Items().at(static_cast<size_t>(AIndex)).FilePath, AFileName);
    };
    ASSERT_TRUE(ClickCheckBox(c.L->RowsWindow(), c.L->GetCellRect(2, 0)));  // the box of c.dat
    ASSERT_TRUE(VxWaitFor([&] { return !reported.empty(); })) << "the click toggled nothing";
    VxRunPendingEvents();
    EXPECT_TRUE(c.Changed) << "the click did not select the row";
    EXPECT_EQ(reported, TStrArray{c.Files[2]});
    for (const auto& it : c.L->Model().Items()) EXPECT_EQ(it.Checked, it.FilePath == c.Files[2]) << it.FilePath;
  }
}

namespace {

// Third table: the host's handlers of a cell edit sort the list while the
// edit is worked. Files (items) a.txt to d.txt with the notes note-a to
// note-d in an editable column "Note"; the cell of a.txt is double-clicked
// for real, the keys pressed for real.
struct TNotesList {
  virtual ~TNotesList() {
    Frame->Destroy();
    VxRunPendingEvents();
  }
  virtual wxWindow* Rows() = 0;
  virtual wxRect NoteRect(int ARow) = 0;
  virtual bool Editing() = 0;
  virtual wxWindow* Editor() = 0;
  virtual int RowOf(const std::string& AName) = 0;
  virtual std::string Note(const std::string& AName) = 0;
  virtual void SortDescending() = 0;
  // The handlers: OnCellChangeInit (value, show editor), OnCellChange, OnCellChangeDone.
  std::function<void(std::string&, bool&)> Init;
  std::function<void()> Change, Done;
  void Show() {
    Frame->SetClientSize(ScaleDesign(640), ScaleDesign(320));
    Frame->Show();
    EXPECT_TRUE(VxRaiseAndWait(Frame)) << "the list's window did not come on the screen";
  }
  wxFrame* Frame = nullptr;
};

struct TNotesFileList : TNotesList {
  TFileListViewSpr* L;
  TNotesFileList() {
    Frame = new wxFrame(nullptr, wxID_ANY, "file list", wxPoint(0, 0));
    L = new TFileListViewSpr(nullptr, Frame);
    L->SetMultiSelect(true);
    L->Model().CustomStrColumnCount = 1;
    L->AddColumn(flvColCustomStr, 0, "Note", 120, 7, flvAlignLeft, flvEditText, flvFormatDefault, {}, false, false);
    L->SetColumns({flvColName, flvColCustomStr});
    L->SetUseThreads(false);
    std::filesystem::create_directories(TempDir() + "/notes");
    TStrArray files;
    for (const char* n : {"a", "b", "c", "d"}) files.push_back(MakeFile(std::string("notes/") + n + ".txt", n));
    L->Model().AddFiles(files, true);
    for (int32_t i = 0; i < 4; ++i) L->SetCellValue(i, 1, "note-" + std::string(1, static_cast<char>('a' + i)));
    L->OnCellChangeInit = [this](TFileListView*, const TFileListViewCellInfo&, int32_t, int32_t, std::string& AValue,
                                 bool&, bool& AShow) {
      if (Init) Init(AValue, AShow);
    };
    L->OnCellChange = [this](TFileListView*, const TFileListViewCellInfo&, int32_t, int32_t, const std::string&,
                             const std::string&, bool&) {
      if (Change) Change();
    };
    L->OnCellChangeDone = [this](TFileListView*) {
      if (Done) Done();
    };
    Show();
  }
  wxWindow* Rows() override { return L->RowsWindow(); }
  wxRect NoteRect(int ARow) override { return L->GetCellRect(ARow, 1); }
  bool Editing() override { return L->Editing(); }
  wxWindow* Editor() override { return L->CellEditor(); }
  int RowOf(const std::string& AName) override {
    const auto& items = L->Model().Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].FileName == AName) return L->Model().RowOfItemIndex(static_cast<int32_t>(i));
    return -1;
  }
  std::string Note(const std::string& AName) override {
    for (const auto& it : L->Model().Items())
      if (it.FileName == AName) return it.CustomStrings.at(0);
    return "?";
  }
  void SortDescending() override { L->Sort(flvColName, 0, true); }
};

struct TNotesListView : TNotesList {
  TVirtualListView* L;
  TNotesListView() {
    Frame = new wxFrame(nullptr, wxID_ANY, "list view", wxPoint(0, 0));
    L = new TVirtualListView(nullptr, Frame);
    L->AddColumn(vlvColCustomStr, 0, "Name", 150, 1);
    L->AddColumn(vlvColCustomStr, 1, "Note", 150, 2, vlvAlignLeft, vlvEditText);
    for (int32_t id = 1; id <= 4; ++id) {
      const std::string n(1, static_cast<char>('a' + id - 1));
      L->AddItem(id, {n + ".txt", "note-" + n}, {});
    }
    L->OnCellChangeInit = [this](TVirtualListViewRows*, const TVirtualListViewCellInfo&, int32_t, int32_t,
                                 std::string& AValue, bool&, bool& AShow) {
      if (Init) Init(AValue, AShow);
    };
    L->OnCellChange = [this](TVirtualListViewRows*, const TVirtualListViewCellInfo&, int32_t, int32_t,
                             const std::string&, const std::string&, bool&) {
      if (Change) Change();
    };
    L->OnCellChangeDone = [this](TVirtualListViewRows*) {
      if (Done) Done();
    };
    Show();
  }
  wxWindow* Rows() override { return L->RowsWindow(); }
  wxRect NoteRect(int ARow) override { return L->GetCellRect(ARow, 1); }
  bool Editing() override { return L->Editing(); }
  wxWindow* Editor() override { return L->CellEditor(); }
  int RowOf(const std::string& AName) override {
    for (size_t i = 0; i < L->ItemRecords.size(); ++i)
      if (L->ItemRecords[i].StrCells.at(0) == AName) return L->RowOfItemIndex(static_cast<int32_t>(i));
    return -1;
  }
  std::string Note(const std::string& AName) override {
    for (const auto& it : L->ItemRecords)
      if (it.StrCells.at(0) == AName) return it.StrCells.at(1);
    return "?";
  }
  void SortDescending() override { L->SortDescending(vlvColCustomStr, 0); }
};

struct TNotesKind {
  const char* Name;
  std::function<std::unique_ptr<TNotesList>()> Make;
};
const TNotesKind kNotesKinds[] = {
    {"TFileListView", [] { return std::make_unique<TNotesFileList>(); }},
    {"TVirtualListView", [] { return std::make_unique<TNotesListView>(); }},
};

bool DoubleClickNote(TNotesList& AList, const std::string& AName) {
  const wxRect r = AList.NoteRect(AList.RowOf(AName));
  return VxDoubleClickAt(AList.Rows(), wxPoint(r.x + 10, r.y + r.height / 2));
}

// The row an open editor lies on.
int EditorRow(TNotesList& AList) {
  wxWindow* e = AList.Editor();
  if (!e) return -1;
  const int y = AList.Rows()->ScreenToClient(e->GetScreenPosition()).y + e->GetSize().y / 2;
  for (int row = 0; row < 4; ++row) {
    const wxRect r = AList.NoteRect(row);
    if (y >= r.y && y < r.y + r.height) return row;
  }
  return -1;
}

// A real double click on a.txt's note, Ctrl+A, AText typed and AKey
// pressed: the edit ends with a.txt holding AText.
void ReplaceNoteOfA(TNotesList& l, const char* AText, int AKey) {
  ASSERT_TRUE(DoubleClickNote(l, "a.txt"));
  ASSERT_TRUE(VxWaitFor([&] { return l.Editing() && l.Editor(); }));
  ASSERT_TRUE(VxPressKey('A', wxMOD_CONTROL));
  ASSERT_TRUE(VxTypeText(AText));
  ASSERT_TRUE(VxPressKey(AKey));
  ASSERT_TRUE(VxWaitFor([&] { return l.Note("a.txt") == AText; }));
}

}  // namespace

TEST(RowsUnderEdit, HandlersThatSortDuringAnEditLeaveEachValueWithItsItem) {
  for (const TNotesKind& kind : kNotesKinds) {
    SCOPED_TRACE(kind.Name);
    {
      // OnCellChangeInit chooses the value with no editor shown, and
      // OnCellChange sorts: the value goes to a.txt (it went to d.txt, which
      // then held a.txt's index).
      SCOPED_TRACE("a value chosen by OnCellChangeInit, OnCellChange sorting");
      std::unique_ptr<TNotesList> l = kind.Make();
      l->Init = [](std::string& AValue, bool& AShow) {
        AValue = "CHOSEN";
        AShow = false;
      };
      l->Change = [&] { l->SortDescending(); };
      ASSERT_TRUE(DoubleClickNote(*l, "a.txt"));
      ASSERT_TRUE(VxWaitFor([&] { return l->Note("a.txt") == "CHOSEN" || l->Note("d.txt") == "CHOSEN"; }));
      VxRunPendingEvents();
      EXPECT_EQ(l->Note("a.txt"), "CHOSEN");
      EXPECT_EQ(l->Note("d.txt"), "note-d");
      EXPECT_FALSE(l->Editing());
    }
    {
      // OnCellChangeInit sorts and lets the editor open: it opens on a.txt,
      // now the last row (it opened on the first row, then d.txt's, with
      // a.txt's note, and Return stored it into d.txt).
      SCOPED_TRACE("OnCellChangeInit sorting");
      std::unique_ptr<TNotesList> l = kind.Make();
      l->Init = [&](std::string&, bool&) { l->SortDescending(); };
      ASSERT_TRUE(DoubleClickNote(*l, "a.txt"));
      ASSERT_TRUE(VxWaitFor([&] { return l->Editing() && l->Editor(); }));
      EXPECT_EQ(EditorRow(*l), l->RowOf("a.txt"));
      ASSERT_TRUE(VxPressKey(WXK_END));
      ASSERT_TRUE(VxTypeText("+"));
      ASSERT_TRUE(VxPressKey(WXK_ESCAPE));
      ASSERT_TRUE(VxWaitFor([&] { return !l->Editing(); }));
      EXPECT_EQ(l->Note("a.txt"), "note-a");
      EXPECT_EQ(l->Note("d.txt"), "note-d");
    }
    {
      // OnCellChangeDone sorts; Return opens the next editor on b.txt, the
      // file that was below, with its note (it opened on the row below by
      // number, then c.txt, with b.txt's text, and stored that into c.txt).
      SCOPED_TRACE("OnCellChangeDone sorting, Return");
      std::unique_ptr<TNotesList> l = kind.Make();
      l->Done = [&] { l->SortDescending(); };
      ASSERT_NO_FATAL_FAILURE(ReplaceNoteOfA(*l, "X", WXK_RETURN));
      ASSERT_TRUE(VxWaitFor([&] { return l->Editing() && l->Editor(); })) << "no next editor";
      auto* edit = dynamic_cast<wxTextCtrl*>(l->Editor());
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(WxToStr(edit->GetValue()), "note-b");
      EXPECT_EQ(EditorRow(*l), l->RowOf("b.txt")) << "the next editor is not on b.txt";
      ASSERT_TRUE(VxPressKey(WXK_END));
      ASSERT_TRUE(VxTypeText("!"));
      ASSERT_TRUE(VxWaitFor([&] { return edit->GetValue() == "note-b!"; }));
      ASSERT_TRUE(VxPressKey(WXK_RETURN));
      ASSERT_TRUE(VxWaitFor([&] { return l->Note("b.txt") == "note-b!" || l->Note("c.txt") == "note-b!"; }));
      VxRunPendingEvents();
      if (l->Editing()) {
        ASSERT_TRUE(VxPressKey(WXK_ESCAPE));
      }
      ASSERT_TRUE(VxWaitFor([&] { return !l->Editing(); }));
      EXPECT_EQ(l->Note("a.txt"), "X");
      EXPECT_EQ(l->Note("b.txt"), "note-b!");
      EXPECT_EQ(l->Note("c.txt"), "note-c");
      EXPECT_EQ(l->Note("d.txt"), "note-d");
    }
    {
      // OnCellChangeDone sorts; Tab goes on from a.txt's row as it is now,
      // the last: no editor follows (one opened on c.txt, then in a.txt's
      // old row's next).
      SCOPED_TRACE("OnCellChangeDone sorting, Tab");
      std::unique_ptr<TNotesList> l = kind.Make();
      l->Done = [&] { l->SortDescending(); };
      ASSERT_NO_FATAL_FAILURE(ReplaceNoteOfA(*l, "Y", WXK_TAB));
      VxRunPendingEvents();
      EXPECT_FALSE(l->Editing()) << "an editor opened on row " << EditorRow(*l);
      if (l->Editing()) {
        ASSERT_TRUE(VxPressKey(WXK_ESCAPE));
      }
      for (const char* n : {"b", "c", "d"}) EXPECT_EQ(l->Note(std::string(n) + ".txt"), std::string("note-") + n);
    }
  }
}

// A click on a column's header while a cell is edited: what was typed is
// stored in the edited item (OnCellChange once, with the old and the new
// text), the editor closes, and the list is sorted by the column. The header
// click used to close the editor without storing: the typed text was lost.
TEST(RowsUnderEdit, AHeaderClickStoresWhatWasTypedBeforeTheSort) {
  for (const TNotesKind& kind : kNotesKinds) {
    SCOPED_TRACE(kind.Name);
    std::unique_ptr<TNotesList> l = kind.Make();
    l->SortDescending();  // d.txt first: the header click sorts them back
    VxRunPendingEvents();
    int changes = 0;
    l->Change = [&] { ++changes; };
    ASSERT_TRUE(DoubleClickNote(*l, "b.txt"));
    ASSERT_TRUE(VxWaitFor([&] { return l->Editing() && l->Editor(); }));
    ASSERT_TRUE(VxWaitFor([&] { return wxWindow::FindFocus() == l->Editor(); }));
    ASSERT_TRUE(VxPressKey(WXK_END));
    ASSERT_TRUE(VxTypeText("HDR"));
    auto* edit = dynamic_cast<wxTextCtrl*>(l->Editor());
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(VxWaitFor([&] { return edit->GetValue() == "note-bHDR"; }));
    // The header of the "Note" column, just above the first row.
    const wxRect r = l->NoteRect(0);
    ASSERT_TRUE(VxClickAtScreen(l->Rows()->GetParent(), l->Rows()->ClientToScreen(wxPoint(r.x + 20, -8))));
    ASSERT_TRUE(VxWaitFor([&] { return !l->Editing(); })) << "the header click left the editor open";
    VxRunPendingEvents();
    EXPECT_EQ(l->Note("b.txt"), "note-bHDR");
    EXPECT_EQ(changes, 1);
    for (const char* n : {"a", "c", "d"}) EXPECT_EQ(l->Note(std::string(n) + ".txt"), std::string("note-") + n);
    // Sorted by the notes, ascending.
    EXPECT_EQ(l->RowOf("a.txt"), 0);
    EXPECT_EQ(l->RowOf("b.txt"), 1);
    EXPECT_EQ(l->RowOf("d.txt"), 3);
  }
}

namespace {

// A real click on a.txt's row, then Ctrl+A with the handler armed (its host
// sorts at the first report): a.txt is reported for the click, then b.txt,
// c.txt and d.txt once each.
template <class TList>
void ClickFirstThenSelectAll(TList& l, std::vector<std::string>& reported, bool& armed) {
  const wxRect r = l.L->GetCellRect(0, 0);
  ASSERT_TRUE(VxClickAt(l.Rows(), wxPoint(r.x + 10, r.y + r.height / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return !reported.empty(); }));
  VxRunPendingEvents();
  ASSERT_EQ(reported, std::vector<std::string>{"a.txt"});
  reported.clear();
  armed = true;
  ASSERT_TRUE(VxPressKey('A', wxMOD_CONTROL));
  EXPECT_TRUE(VxWaitFor([&] { return reported.size() >= 3; })) << ::testing::PrintToString(reported);
  VxRunPendingEvents();
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<std::string>{"b.txt", "c.txt", "d.txt"}));
}

}  // namespace

// The selection reports of a file list whose host sorts in the handler: a
// click on a.txt, then Ctrl+A selects b.txt to d.txt as well; the first of
// those reports sorts the list the other way. Every file is reported once,
// at its index (the rows were read after the sort: b.txt came twice, then
// a.txt, and d.txt never).
TEST(RowsUnderEdit, ASelectionHandlerThatSortsHasEachFileReportedOnce) {
  TNotesFileList l;
  std::vector<std::string> reported;
  bool armed = false;
  l.L->OnSelectFileListItem = [&](TFileListView* S, int32_t, bool ASelected, int32_t AIndex, int32_t,
                                  const std::string& AFileName) {
    if (!ASelected) return;
    const auto& items = S->Model().Items();
    EXPECT_TRUE(AIndex >= 0 && AIndex < static_cast<int32_t>(items.size()) &&
                items[static_cast<size_t>(AIndex)].FilePath == AFileName)
        << "index " << AIndex << " does not hold " << AFileName;
    reported.push_back(AFileName.substr(AFileName.rfind('/') + 1));
    if (armed) {
      armed = false;
      l.SortDescending();
    }
  };
  ClickFirstThenSelectAll(l, reported, armed);
}

// The reports of selected files that the filter hides, whose host sorts or
// removes files in the handler: b.txt and c.txt selected by real clicks,
// then a filter hides both; the first report sorts the list the other way,
// or removes c.txt. Each report names its file at its index (the second
// came with the index c.txt had before the sort; after the removal it came
// for c.txt with the index that then held d.txt); a file the handler
// removed is not reported.
TEST(RowsUnderEdit, ALostSelectionHandlerThatSortsOrRemovesHasEachFileAtItsIndex) {
  struct TCase {
    const char* Name;
    bool Remove;  // the first report removes c.txt (else it sorts)
    std::vector<std::string> Reported;
  };
  const TCase cases[] = {
      {"the handler sorts", false, {"b.txt", "c.txt"}},
      {"the handler removes c.txt", true, {"b.txt"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNotesFileList l;
    std::vector<std::string> reported;
    bool armed = false;
    l.L->OnSelectFileListItem = [&](TFileListView* S, int32_t, bool ASelected, int32_t AIndex, int32_t,
                                    const std::string& AFileName) {
      if (ASelected || !armed) return;
      const auto& items = S->Model().Items();
      EXPECT_TRUE(AIndex >= 0 && AIndex < static_cast<int32_t>(items.size()) &&
                  items[static_cast<size_t>(AIndex)].FilePath == AFileName)
          << "index " << AIndex << " does not hold " << AFileName;
      reported.push_back(AFileName.substr(AFileName.rfind('/') + 1));
      if (reported.size() > 1) return;
      if (c.Remove) {
        for (size_t i = 0; i < items.size(); ++i)
          if (items[i].FileName == "c.txt") {
            S->RemoveItem(static_cast<int32_t>(i));
            break;
          }
      } else {
        l.SortDescending();
      }
    };
    const wxRect b = l.L->GetCellRect(1, 0), cc = l.L->GetCellRect(2, 0);
    ASSERT_TRUE(VxClickAt(l.Rows(), wxPoint(b.x + 10, b.y + b.height / 2)));
    ASSERT_TRUE(VxClickAt(l.Rows(), wxPoint(cc.x + 10, cc.y + cc.height / 2), wxMOD_SHIFT));
    ASSERT_TRUE(VxWaitFor([&] { return l.L->GetSelectedItemCount() == 2; }));
    VxRunPendingEvents();
    armed = true;
    TFileListViewFilterRec f;
    f.ColumnType = flvColPath;
    f.Value = ".*/[ad]\\.txt";
    f.Operator = 3;  // a regular expression matching the whole path
    l.L->Model().Filters = {f};
    l.L->SetFilterOn(true);
    l.L->Model().ApplyFilter();
    EXPECT_TRUE(VxWaitFor([&] { return reported.size() >= c.Reported.size(); })) << ::testing::PrintToString(reported);
    VxRunPendingEvents(150);  // a while for further reports, which must not come
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, c.Reported);
  }
}

// Rows dragged in a file list whose host sorts when the selection is
// cleared before the move: b.txt dragged by the real mouse onto d.txt's row;
// the deselection report sorts the list the other way. b.txt is the file
// that moves (the index taken before the sort moved c.txt).
TEST(RowsUnderEdit, DraggedRowsMoveTheirFilesWhenTheSelectionHandlerSorts) {
  TNotesFileList l;
  bool armed = false;
  int moved = 0;
  l.L->OnRearrangingDone = [&](TFileListView*) { ++moved; };
  l.L->OnSelectFileListItem = [&](TFileListView*, int32_t, bool ASelected, int32_t, int32_t, const std::string&) {
    if (ASelected || !armed) return;
    armed = false;
    l.SortDescending();
  };
  const auto cell = [&](int ARow) {
    const wxRect r = l.L->GetCellRect(ARow, 0);
    return l.Rows()->ClientToScreen(wxPoint(r.x + 10, r.y + r.height / 2));
  };
  ASSERT_TRUE(VxClickAt(l.Rows(), l.Rows()->ScreenToClient(cell(1))));
  ASSERT_TRUE(VxWaitFor([&] { return l.L->GetSelectedItemCount() == 1; }));
  VxRunPendingEvents();
  armed = true;
  ASSERT_TRUE(VxDragMouse(cell(1), cell(3)));
  EXPECT_TRUE(VxWaitFor([&] { return moved > 0; }));
  VxRunPendingEvents();
  std::vector<std::string> order;
  for (const auto& it : l.L->Model().Items()) order.push_back(it.FileName);
  std::vector<std::string> others = order;
  std::erase(others, "b.txt");
  EXPECT_EQ(others, (std::vector<std::string>{"d.txt", "c.txt", "a.txt"})) << ::testing::PrintToString(order);
}

// The same for the list view: a click on a.txt, then Ctrl+A; the first of
// the new reports sorts the list the other way. The list view's selection
// stays on its rows when the items move: the host that follows rows must
// hear of rows 2 and 3 (b.txt and a.txt after the sort), the host that
// follows items of c.txt and d.txt (now under rows 0 and 1, which it heard
// of while they showed a.txt and b.txt). Each report holds when it is made
// (its row is selected and shows its item); no selected row and no
// selected item goes unreported.
TEST(RowsUnderEdit, AListViewSelectionHandlerThatSortsHasEachItemReported) {
  TNotesListView l;
  l.L->SetMultiSelect(true);
  std::vector<std::string> reported;
  std::set<int32_t> rows;
  bool armed = false;
  l.L->OnSelectVirtualListItem = [&](TVirtualListViewRows* S, int32_t ARow, bool ASelected, int32_t AIndex, int32_t AID) {
    EXPECT_TRUE(ASelected) << "row " << ARow << " reported deselected";
    if (!ASelected) return;
    ASSERT_TRUE(AIndex >= 0 && AIndex < S->GetItemCount());
    const auto& it = S->ItemRecords[static_cast<size_t>(AIndex)];
    EXPECT_EQ(it.ID, AID) << "index " << AIndex << " does not hold item " << AID;
    EXPECT_EQ(S->ItemIndexOfRow(ARow), AIndex) << "row " << ARow << " does not show item " << AID;
    EXPECT_TRUE(S->IsRowSelected(ARow)) << "row " << ARow << " reported selected, but it is not";
    reported.push_back(it.StrCells.at(0));
    rows.insert(ARow);
    if (armed) {
      armed = false;
      l.SortDescending();
    }
  };
  const wxRect r = l.L->GetCellRect(0, 0);
  ASSERT_TRUE(VxClickAt(l.Rows(), wxPoint(r.x + 10, r.y + r.height / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return !reported.empty(); }));
  VxRunPendingEvents();
  ASSERT_EQ(reported, std::vector<std::string>{"a.txt"});
  reported.clear();
  armed = true;
  ASSERT_TRUE(VxPressKey('A', wxMOD_CONTROL));
  EXPECT_TRUE(VxWaitFor([&] { return rows.size() >= 4; })) << ::testing::PrintToString(reported);
  VxRunPendingEvents();
  EXPECT_EQ(rows, (std::set<int32_t>{0, 1, 2, 3})) << ::testing::PrintToString(reported);
  const std::set<std::string> items(reported.begin(), reported.end());
  for (const char* n : {"b.txt", "c.txt", "d.txt"})
    EXPECT_TRUE(items.count(n)) << n << " was never reported: " << ::testing::PrintToString(reported);
}

// A click on d.txt while a.txt is selected (one row at a time): the list
// reports a.txt's row as deselected, and that report's handler changes the
// rows. What the list reports afterwards is the selection as it then
// stands: the host that adds up the reports by rows has the rows the list
// selects, and every report holds when it is made. (The reports were
// worked out before the handler ran: after a sort the list reported row 0,
// where d.txt had gone, as selected while row 3 was; after an insertion at
// the top, row 4 while row 3 was; after a deletion of another row cleared
// the selection, d.txt's row as selected.)
TEST(RowsUnderEdit, AListViewSelectionHandlerThatChangesTheRowsHearsOfTheRowsAsTheyAre) {
  enum class TChange { Sort, AddAtTop, DeleteAnother };
  const std::pair<TChange, const char*> cases[] = {
      {TChange::Sort, "sorts the other way"},
      {TChange::AddAtTop, "adds an item at the top"},
      {TChange::DeleteAnother, "deletes b.txt"},
  };
  for (const auto& [change, name] : cases) {
    SCOPED_TRACE(std::string("the handler ") + name);
    TNotesListView l;
    std::set<int32_t> told;
    std::vector<std::string> log;
    bool armed = false;
    l.L->OnDeleteItem = [](TVirtualListViewRows*, int32_t, int32_t, int32_t AID, bool& ACanDelete, bool&) {
      ACanDelete = AID == 2;
    };
    l.L->OnSelectVirtualListItem = [&](TVirtualListViewRows* S, int32_t ARow, bool ASelected, int32_t AIndex,
                                       int32_t AID) {
      ASSERT_TRUE(AIndex >= 0 && AIndex < S->GetItemCount());
      EXPECT_EQ(S->ItemRecords[static_cast<size_t>(AIndex)].ID, AID);
      EXPECT_EQ(S->ItemIndexOfRow(ARow), AIndex) << "row " << ARow << " does not show item " << AID;
      EXPECT_EQ(S->IsRowSelected(ARow), ASelected)
          << "row " << ARow << " reported " << (ASelected ? "selected" : "deselected") << ", but it is not";
      log.push_back(std::to_string(ARow) + (ASelected ? "+" : "-") + S->ItemRecords[static_cast<size_t>(AIndex)].StrCells.at(0));
      if (ASelected)
        told.insert(ARow);
      else
        told.erase(ARow);
      if (!armed) return;
      armed = false;
      switch (change) {
        case TChange::Sort: l.SortDescending(); break;
        case TChange::AddAtTop: l.L->AddItem(9, {"n.txt", "note-n"}, {}, true); break;
        case TChange::DeleteAnother:
          l.L->DeleteUnselectedItems();
          told.clear();  // a deletion clears the selection: the host reads it anew
          for (int32_t r = 0; r < S->RowCount(); ++r)
            if (S->IsRowSelected(r)) told.insert(r);
          break;
      }
    };
    const auto click = [&](int ARow) {
      const wxRect r = l.L->GetCellRect(ARow, 0);
      return VxClickAt(l.Rows(), wxPoint(r.x + 10, r.y + r.height / 2));
    };
    ASSERT_TRUE(click(0));
    ASSERT_TRUE(VxWaitFor([&] { return told == std::set<int32_t>{0}; })) << ::testing::PrintToString(log);
    VxRunPendingEvents();
    armed = true;
    ASSERT_TRUE(click(3));
    EXPECT_TRUE(VxWaitFor([&] { return !armed; }));
    VxRunPendingEvents(150);
    std::set<int32_t> selected;
    for (int32_t r = 0; r < l.L->RowCount(); ++r)
      if (l.L->IsRowSelected(r)) selected.insert(r);
    EXPECT_EQ(told, selected) << "reports: " << ::testing::PrintToString(log);
  }
}
