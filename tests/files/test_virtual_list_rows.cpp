// The row store of the owner-data list view, without a window: items and
// columns, the filter, every sort kind, cell texts, editing rules, deletion,
// rearranging, and export and import (CSV/TSV read back by Python's csv).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "QNKBasic.h"
#include "QNKNaturalSort.h"
#include "VirtualListViewRows.h"

namespace {

// Sets LC_TIME, LC_ALL and LANG (nullptr: unset) for the lifetime of the
// object and puts the earlier values back afterwards.
class TimeLocaleEnvironment {
 public:
  explicit TimeLocaleEnvironment(const char* ATime, const char* AAll = nullptr, const char* ALang = nullptr) {
    const char* values[3] = {ATime, AAll, ALang};
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      FSaved[i] = old ? std::optional<std::string>(old) : std::nullopt;
      Set(kNames[i], values[i]);
    }
  }
  ~TimeLocaleEnvironment() {
    for (int i = 0; i < 3; ++i) Set(kNames[i], FSaved[i] ? FSaved[i]->c_str() : nullptr);
  }

 private:
  static void Set(const char* AName, const char* AValue) {
    if (AValue)
      setenv(AName, AValue, 1);
    else
      unsetenv(AName);
  }
  static constexpr const char* kNames[3] = {"LC_TIME", "LC_ALL", "LANG"};
  std::optional<std::string> FSaved[3];
};

// The standard output of a shell command without its final line feed.
std::string CommandOutput(const std::string& ACommand) {
  std::string out;
  if (FILE* f = popen(ACommand.c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}


// A store that counts what it tells the control.
class TCountingRows : public TVirtualListViewRows {
 public:
  int RowCountUpdates = 0;
  int LastRowCount = -1;
  int Repaints = 0;

 protected:
  void DoSetRowCount(int32_t ACount) override {
    ++RowCountUpdates;
    LastRowCount = ACount;
  }
  void DoRepaint() override { ++Repaints; }
};

// Column 0: string cell 0; column 1: string cell 1; column 2: integer cell 0.
void TwoStrOneInt(TVirtualListViewRows& L) {
  L.AddColumn(vlvColCustomStr, 0, "Name", 100, 10);
  L.AddColumn(vlvColCustomStr, 1, "Kind", 80, 11);
  L.AddColumn(vlvColCustomInt, 0, "Size", 60, 12, vlvAlignRight);
}

TStrArray Column(const TVirtualListViewRows& L, int ACell) {
  TStrArray r;
  for (const auto& it : L.ItemRecords) r.push_back(it.StrCells[static_cast<size_t>(ACell)]);
  return r;
}
TIntArray IDs(const TVirtualListViewRows& L) {
  TIntArray r;
  for (const auto& it : L.ItemRecords) r.push_back(it.ID);
  return r;
}
TIntArray ShownIDs(const TVirtualListViewRows& L) {
  TIntArray r;
  for (int32_t row = 0; row < L.RowCount(); ++row) r.push_back(L.ItemRecords[L.ItemIndexOfRow(row)].ID);
  return r;
}

void FillNames(TVirtualListViewRows& L, const TStrArray& ANames) {
  int id = 0;
  for (const std::string& n : ANames) L.AddItem(id++, {n}, {});
}

std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string r;
  for (unsigned char c : s) {
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

// Reads AText with Python's csv module (the given delimiter) and gives each
// row as its cells hex-encoded, separated by blanks, one row per line.
std::string PythonCsvRows(const std::string& AText, char ADelimiter) {
  const std::string base = ::testing::TempDir() + "vlv_csv_" + std::to_string(std::rand());
  {
    std::ofstream f(base + ".txt", std::ios::binary);
    f << AText;
  }
  const std::string script =
      "import csv,sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
      "    for row in csv.reader(f, delimiter=sys.argv[2]):\n"
      "        print(' '.join(c.encode('utf-8').hex() for c in row))\n";
  {
    std::ofstream f(base + ".py");
    f << script;
  }
  const std::string delim = ADelimiter == '\t' ? "'\t'" : std::string("'") + ADelimiter + "'";
  const std::string cmd = "/usr/bin/python3 " + base + ".py " + base + ".txt " + delim + " > " + base + ".out";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "python3 could not read the export";
  std::ifstream in(base + ".out");
  std::stringstream ss;
  ss << in.rdbuf();
  std::remove((base + ".txt").c_str());
  std::remove((base + ".py").c_str());
  std::remove((base + ".out").c_str());
  return ss.str();
}

std::string HexRows(const TStrArray2D& AData) {
  std::string r;
  for (const TStrArray& row : AData) {
    for (size_t c = 0; c < row.size(); ++c) r += (c ? " " : "") + Hex(row[c]);
    r += "\n";
  }
  return r;
}

}  // namespace

// ===========================================================================
// Items and columns

TEST(VirtualListRows, AddItemFillsCellsOnlyWhenTheyFit) {
  TVirtualListViewRows L;
  for (int i = 0; i < 5; ++i) L.AddColumn(vlvColCustomStr, i, "c", 50, i);
  L.AddColumn(vlvColCustomInt, 1, "n", 50, 9);  // integer cells 0 and 1
  EXPECT_EQ(L.StrCellCount(), 5);
  EXPECT_EQ(L.IntCellCount(), 2);
  L.AddItem(1, {"a", "b", "c"}, {7});
  EXPECT_EQ(L.ItemRecords[0].StrCells, (TStrArray{"a", "b", "c", "", ""}));
  EXPECT_EQ(L.ItemRecords[0].IntCells, (TInt64Array{7, 0}));
  L.AddItem(2, {"1", "2", "3", "4", "5", "6"}, {1, 2, 3});
  EXPECT_EQ(L.ItemRecords[1].StrCells, TStrArray(5));
  EXPECT_EQ(L.ItemRecords[1].IntCells, (TInt64Array{0, 0}));
  // The 64-bit form cuts an array that is too long.
  L.AddItemInt64(3, {5000000000LL, 2, 3}, {"x", "y", "z", "u", "v", "w"});
  EXPECT_EQ(L.ItemRecords[2].IntCells, (TInt64Array{5000000000LL, 2}));
  EXPECT_EQ(L.ItemRecords[2].StrCells, (TStrArray{"x", "y", "z", "u", "v"}));
  // Only given strings are set; 5 and 6 only when 4 is given.
  L.AddItemStr(true, 4, "p", NotGivenStr(), "r", NotGivenStr(), "t");
  EXPECT_EQ(L.ItemRecords[3].StrCells, (TStrArray{"p", "", "r", "", ""}));
  EXPECT_TRUE(L.ItemRecords[3].Checked);
  // Strings beyond the row's cells are dropped (cell 5 of five).
  L.AddItemStr(false, 5, "a", "b", "c", "d", "e", "f");
  EXPECT_EQ(L.ItemRecords[4].StrCells, (TStrArray{"a", "b", "c", "d", "e"}));
  // A column added later widens the existing rows.
  L.AddColumn(vlvColCustomStr, 6, "late", 10, 20);
  for (const auto& it : L.ItemRecords) EXPECT_EQ(it.StrCells.size(), 7u);
  // A second column on the same cell reuses the record.
  EXPECT_EQ(L.AddColumn(vlvColCustomStr, 0, "again", 10, 30), 7);
  EXPECT_EQ(L.ColumnInfos().size(), 7u);
  EXPECT_EQ(L.AddColumn(vlvColNone, 0, "none", 10, 1), -1);
}

TEST(VirtualListRows, InsertAtTopShiftsRowsAndStartsEmpty) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  L.AddItem(1, {"one"}, {});
  L.AddItem(2, {"two"}, {});
  L.AddItem(3, {"three"}, {});
  L.ItemRecords[0].Tag = 9;
  EXPECT_EQ(L.NewItem(4, true), 0);
  EXPECT_EQ(IDs(L), (TIntArray{4, 1, 2, 3}));
  EXPECT_EQ(L.ItemRecords[0].StrCells, TStrArray(2));
  EXPECT_EQ(L.ItemRecords[0].ImageIndex, -1);
  EXPECT_EQ(L.ItemRecords[0].Tag, 0);
  EXPECT_TRUE(L.ItemRecords[0].Enabled);
  EXPECT_EQ(L.ItemRecords[1].Tag, 9);
}

TEST(VirtualListRows, UpdateLockHoldsBackAddingEventsButNotReplacing) {
  TCountingRows L;
  TwoStrOneInt(L);
  int added = 0, changed = 0, replaced = -1;
  L.OnAddingDone = [&](TVirtualListViewRows*, const TIntArray& a) {
    ++added;
    EXPECT_EQ(a.size(), 1u);
  };
  L.OnChange = [&](TVirtualListViewRows*) { ++changed; };
  L.OnReplacingDone = [&](TVirtualListViewRows*, int32_t i) { replaced = i; };
  L.BeginUpdate();
  L.BeginUpdate();  // a flag, not a counter
  const int before = L.RowCountUpdates;
  for (int i = 0; i < 1000; ++i) L.AddItem(i, {"x"}, {i});
  EXPECT_EQ(added, 0);
  EXPECT_EQ(L.RowCountUpdates, before);
  EXPECT_TRUE(L.ReplaceItemCells(5, {"y"}, {50}));
  EXPECT_EQ(replaced, 5);
  EXPECT_EQ(changed, 1);
  L.EndUpdate();
  EXPECT_FALSE(L.Updating());
  EXPECT_EQ(L.RowCountUpdates, before + 1);
  EXPECT_EQ(L.LastRowCount, 1000);
  L.AddItemWithTag(5000, 70, {"z"}, {});
  EXPECT_EQ(added, 1);
  EXPECT_EQ(L.ItemRecords.back().Tag, 70);
  EXPECT_FALSE(L.ReplaceItemCells(1001, {"q"}, {}));
  EXPECT_FALSE(L.ReplaceItemCells(-1, {"q"}, {}));
  // SetOrAddItem replaces by ID or adds.
  EXPECT_EQ(L.SetOrAddItem(5000, {"zz"}, {}, false), 1000);
  EXPECT_EQ(L.ItemRecords[1000].StrCells[0], "zz");
  EXPECT_EQ(L.SetOrAddItem(12345, {"new"}, {}, false), -1);
  EXPECT_EQ(L.SetOrAddItem(12345, {"new"}, {}, true), 1001);
}

// Room made ahead (by a hint, or by the store doubling under the update lock)
// moves the items over whole: long strings, cell colours, rows inserted at
// the top on both sides of a growth step.
TEST(VirtualListRows, ReservedAndBulkGrowthKeepEveryItem) {
  TCountingRows L;
  TwoStrOneInt(L);
  auto name = [](int i) { return "a file name well past the short-string size #" + std::to_string(i); };
  for (int i = 0; i < 10; ++i) L.AddItem(i, {name(i), "k"}, {i});
  L.ItemRecords[3].CellFontColors = {0, 0xFF};
  L.ReserveItems(0);
  L.ReserveItems(-5);
  L.ReserveItems(INT32_MAX);  // more than memory holds: not followed
  L.ReserveItems(100);
  EXPECT_GE(L.ItemRecords.capacity(), 110u);
  ASSERT_EQ(L.GetItemCount(), 10);
  EXPECT_EQ(L.ItemRecords[9].StrCells[0], name(9));
  EXPECT_EQ(L.ItemRecords[3].CellFontColors, (std::vector<TGraphicsColor>{0, 0xFF}));
  L.BeginUpdate();
  for (int i = 10; i < 5000; ++i) L.AddItem(i, {name(i), "k"}, {i}, i % 1000 == 0);
  L.EndUpdate();
  ASSERT_EQ(L.GetItemCount(), 5000);
  EXPECT_EQ(L.LastRowCount, 5000);
  // The items inserted at the top (4000, 3000, 2000, 1000) come first.
  EXPECT_EQ(L.ItemRecords[0].ID, 4000);
  EXPECT_EQ(L.ItemRecords[3].ID, 1000);
  int32_t expected = 0;
  for (int32_t row = 4; row < 5000; ++row, ++expected) {
    while (expected > 0 && expected % 1000 == 0) ++expected;
    const TVirtualListViewItem& it = L.ItemRecords[static_cast<size_t>(row)];
    ASSERT_EQ(it.ID, expected);
    ASSERT_EQ(it.StrCells[0], name(expected));
    ASSERT_EQ(it.IntCells[0], expected);
  }
  EXPECT_EQ(L.ItemRecords[7].CellFontColors, (std::vector<TGraphicsColor>{0, 0xFF}));
}

TEST(VirtualListRows, IdsAndCellTexts) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  EXPECT_EQ(L.GetNextFreeID(1), 1);
  for (int id : {5, 2, 9}) L.AddItem(id, {"n"}, {});
  EXPECT_EQ(L.GetNextFreeID(1), 10);
  EXPECT_EQ(L.GetNextFreeID(20), 20);
  EXPECT_EQ(L.IndexOfID(2), 1);
  EXPECT_EQ(L.IndexOfID(3), -1);
  struct Case {
    const char* Text;
    bool Ok;
    int64_t Stored;
  };
  const Case cases[] = {{" 42 ", true, 42}, {"3000000000", false, 42}, {"", false, 42},
                        {"abc", false, 42}, {"-7", true, -7}};
  for (const Case& c : cases) {
    EXPECT_EQ(L.SetCellText(0, 2, c.Text), c.Ok) << c.Text;
    EXPECT_EQ(L.ItemRecords[0].IntCells[0], c.Stored) << c.Text;
  }
  std::string t = "stale";
  L.GetCellText(0, 2, t);
  EXPECT_EQ(t, "-7");
  L.GetCellText(0, 9, t);
  EXPECT_EQ(t, "");
  EXPECT_TRUE(L.SetCellText(0, 0, "name"));
  EXPECT_FALSE(L.SetCellText(7, 0, "no such item"));
  L.GetCellText(0, 0, t);
  EXPECT_EQ(t, "name");
}

TEST(VirtualListRows, ItemLimitCutsSilentlyAndZeroEmptiesTheList) {
  TCountingRows L;
  TwoStrOneInt(L);
  for (int i = 0; i < 5; ++i) L.AddItem(i, {"r"}, {});
  int deletions = 0, changes = 0;
  L.OnDeletionDone = [&](TVirtualListViewRows*) { ++deletions; };
  L.OnChange = [&](TVirtualListViewRows*) { ++changes; };
  L.SetItemLimit(3);
  EXPECT_EQ(IDs(L), (TIntArray{0, 1, 2}));
  EXPECT_EQ(L.ItemLimit(), 3);
  EXPECT_EQ(L.LastRowCount, 5) << "no row count update";
  EXPECT_EQ(deletions + changes, 0) << "no event";
  EXPECT_EQ(L.ItemIndexOfRow(4), -1) << "a row beyond the items shows no item";
  // Adding does not check the limit.
  L.AddItem(7, {"r"}, {});
  EXPECT_EQ(L.GetItemCount(), 4);
  EXPECT_EQ(L.LastRowCount, 4);
  deletions = changes = 0;
  // 0 written over another value empties the list.
  L.SetItemLimit(0);
  EXPECT_EQ(L.GetItemCount(), 0);
  EXPECT_EQ(deletions + changes, 0);
  L.AddItem(8, {"r"}, {});
  EXPECT_EQ(IDs(L), (TIntArray{8}));
}

// Widths are shared out when the option is switched on and on every resize;
// declaring a column gives it its declared width and leaves the others.
TEST(VirtualListRows, ColumnAutoSizeAppliesWhenSwitchedOnNotWhenAColumnIsAdded) {
  class TWidthRows : public TVirtualListViewRows {
   public:
    std::vector<std::pair<int32_t, int32_t>> Widths;  // (column, width) set
    TIntArray Appended;

   protected:
    int32_t DoGetControlWidth() const override { return 530; }
    void DoSetColumnWidth(int32_t AColumn, int32_t AWidth) override { Widths.push_back({AColumn, AWidth}); }
    void DoAppendColumn(const std::string&, int32_t AWidth, TVirtualListViewAlignment) override {
      Appended.push_back(AWidth);
    }
  };
  TWidthRows L;
  L.AddColumn(vlvColCustomStr, 0, "a", 100, 0);
  L.SetColumnAutoSize(true);
  EXPECT_EQ(L.Widths, (std::vector<std::pair<int32_t, int32_t>>{{0, 500}}));
  L.Widths.clear();
  L.AddColumn(vlvColCustomStr, 1, "b", 300, 1);
  EXPECT_EQ(L.Appended, (TIntArray{100, 300}));
  EXPECT_TRUE(L.Widths.empty());
  L.UpdateColumns(false, true);  // what a resize does
  EXPECT_EQ(L.Widths, (std::vector<std::pair<int32_t, int32_t>>{{0, 125}, {1, 375}}));
}

// Check boxes take the pictures' place: switched on they show the picture
// list (now the check marks), switched off they hide it.
TEST(VirtualListRows, CheckboxesShowAndHideThePictures) {
  TVirtualListViewRows L;
  L.SetCheckboxes(true);
  EXPECT_TRUE(L.ShowIcons());
  L.SetShowIcons(false);
  L.SetCheckboxes(true);  // unchanged: nothing happens
  EXPECT_FALSE(L.ShowIcons());
  L.SetShowIcons(true);
  L.SetCheckboxes(false);
  EXPECT_FALSE(L.ShowIcons());
}

TEST(VirtualListRows, ColumnAutoSizeSharesTheWidthOrKeepsItWhenNothingIsLeft) {
  TVirtualListViewRows L;
  L.AddColumn(vlvColCustomStr, 0, "a", 100, 0);
  L.AddColumn(vlvColCustomStr, 1, "b", 300, 1);
  EXPECT_EQ(L.ColumnWidthsFor(530), (TIntArray{100, 300}));
  L.SetColumnAutoSize(true);
  EXPECT_EQ(L.ColumnWidthsFor(530), (TIntArray{125, 375}));
  EXPECT_EQ(L.ColumnWidthsFor(30), (TIntArray{100, 300}));
  EXPECT_EQ(L.ColumnWidthsFor(0), (TIntArray{100, 300}));
  TVirtualListViewRows Z;
  Z.AddColumn(vlvColCustomStr, 0, "a", 0, 0);
  Z.AddColumn(vlvColCustomStr, 1, "b", 0, 1);
  Z.SetColumnAutoSize(true);
  EXPECT_EQ(Z.ColumnWidthsFor(530), (TIntArray{0, 0}));
}

// ===========================================================================
// Filter

TEST(VirtualListRows, FilterOperatorsAndCombination) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  L.AddItem(1, {"apple", "fruit"}, {3});
  L.AddItem(2, {"carrot", "veg"}, {5});
  L.AddItem(3, {"pineapple", "fruit"}, {5});
  L.AddItem(4, {"", "veg"}, {3});
  L.SetFilterOn(true);
  EXPECT_EQ(L.RowCount(), 0) << "an empty filter list shows no rows";
  struct Case {
    TVirtualListViewFilterRec F;
    TIntArray Shown;
  };
  const Case cases[] = {
      {{1, 0, "apple", 0, 0, 0, 0}, {1}},        {{1, 0, "apple", 0, 1, 0, 0}, {2, 3, 4}},
      {{1, 0, "apple", 0, 2, 0, 0}, {1, 3}},     {{1, 0, "pine", 0, 3, 0, 0}, {3}},
      {{1, 0, "", 0, 2, 0, 0}, {}},              {{1, 0, "", 0, 3, 0, 0}, {}},
      {{2, 0, "", 5, 0, 0, 1}, {2, 3}},          {{2, 0, "", 5, 1, 0, 1}, {1, 4}},
      {{2, 0, "", 5, 2, 0, 1}, {}},              {{1, 0, "x", 0, 0, 0, 1}, {}},  // not applicable
  };
  for (const Case& c : cases) {
    L.Filters = {c.F};
    L.ApplyFilter();
    EXPECT_EQ(ShownIDs(L), c.Shown) << c.F.Text << " op " << c.F.Operator;
  }
  // Several applicable filters: every one must hold.
  L.Filters = {{1, 1, "fruit", 0, 0, 0, 0}, {2, 0, "", 5, 0, 0, 1}};
  L.ApplyFilter();
  EXPECT_EQ(ShownIDs(L), (TIntArray{3}));
  L.SetFilterOn(false);
  EXPECT_EQ(L.RowCount(), 4);
}

TEST(VirtualListRows, FilterIsAppliedWhenSwitchedOnAndWhereRowsWouldPointAtOtherItems) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  for (int i = 0; i < 6; ++i) L.AddItem(i, {"n", i % 2 ? "odd" : "even"}, {});
  L.Filters = {{1, 1, "odd", 0, 0, 0, 0}};
  L.SetFilterOn(true);
  EXPECT_EQ(ShownIDs(L), (TIntArray{1, 3, 5}));
  // An appended item leaves the shown rows as they are ...
  L.AddItem(7, {"n", "odd"}, {});
  EXPECT_EQ(ShownIDs(L), (TIntArray{1, 3, 5}));
  // ... and so does a changed cell: the filter is not applied again.
  EXPECT_TRUE(L.ReplaceItemCells(L.IndexOfID(3), {"n", "even"}, {}));
  EXPECT_EQ(ShownIDs(L), (TIntArray{1, 3, 5}));
  EXPECT_TRUE(L.ReplaceItemCells(L.IndexOfID(3), {"n", "odd"}, {}));
  // An item inserted at the top moves every item: the shown rows would show
  // other items, so the filter is applied again (now with item 7).
  L.AddItem(8, {"n", "even"}, {}, true);
  EXPECT_EQ(ShownIDs(L), (TIntArray{1, 3, 5, 7}));
  // Delete the shown row of item 3: the hidden items stay.
  L.SetRowSelected(1, true);
  L.DeleteSelectedItems();
  EXPECT_EQ(ShownIDs(L), (TIntArray{1, 5, 7}));
  EXPECT_EQ(IDs(L), (TIntArray{8, 0, 1, 2, 4, 5, 7}));
  // Move the last shown row to the top of the shown rows: hidden items keep
  // their places.
  L.SetRowSelected(2, true);
  L.MoveSelectedRows(0);
  EXPECT_EQ(ShownIDs(L), (TIntArray{7, 1, 5}));
  EXPECT_EQ(IDs(L), (TIntArray{8, 0, 7, 2, 4, 1, 5}));
  // Under the update lock appended items wait for nothing either.
  L.BeginUpdate();
  L.AddItem(9, {"n", "odd"}, {});
  L.EndUpdate();
  EXPECT_EQ(ShownIDs(L), (TIntArray{7, 1, 5}));
  // Switching the filter on again applies it to every item.
  L.SetFilterOn(false);
  L.SetFilterOn(true);
  EXPECT_EQ(ShownIDs(L), (TIntArray{7, 1, 5, 9}));
  // Items cut by the limit are never shown.
  L.SetItemLimit(6);
  EXPECT_EQ(ShownIDs(L), (TIntArray{7, 1}));
  L.Clear();
  EXPECT_EQ(L.RowCount(), 0);
  EXPECT_EQ(L.ItemIndexOfRow(0), -1);
}

// ===========================================================================
// Cell display

TEST(VirtualListRows, OptionColumnsShowLabels) {
  TVirtualListViewRows L;
  L.AddColumn(vlvColCustomStr, 0, "s", 50, 0, vlvAlignLeft, vlvEditDropDownList, vlvFormatShowOption,
              {" a = Alpha ", "b=Beta", "plain"});
  L.AddColumn(vlvColCustomInt, 0, "i", 50, 1, vlvAlignLeft, vlvEditDropDownList, vlvFormatShowOption, {"off", "on"});
  EXPECT_EQ(L.ColumnInfos()[0].DropDownItems, (TStrArray{"Alpha", "Beta", "plain"}));
  const char* keys[] = {"b", "c", "a", "plain"};
  const char* shown[] = {"Beta", "c", "Alpha", "plain"};
  const int64_t values[] = {1, 2, -1, 0};
  const char* labels[] = {"on", "2", "-1", "off"};
  for (int i = 0; i < 4; ++i) {
    L.AddItem(i, {keys[i]}, {static_cast<int32_t>(values[i])});
    EXPECT_EQ(L.CellDisplayText(i, 0), shown[i]);
    EXPECT_EQ(L.CellDisplayText(i, 1), labels[i]);
  }
}

TEST(VirtualListRows, IntegerFormats) {
  TVirtualListViewRows L;
  const TVirtualListViewFormatType formats[] = {vlvFormatLeadingZeros2, vlvFormatLeadingZeros3,
                                                vlvFormatLeadingZeros4, vlvFormat100To1Percent, vlvFormatMsToTime,
                                                vlvFormatSecToHMS, vlvFormatDefault};
  for (int i = 0; i < 7; ++i) L.AddColumn(vlvColCustomInt, i, "f", 50, i, vlvAlignRight, vlvEditNone, formats[i]);
  struct Case {
    int64_t V;
    const char* Texts[7];
  };
  const Case cases[] = {
      {7, {"07", "007", "0007", "0.07 %", "0:00", "00:00:07", "7"}},
      {42, {"42", "042", "0042", "0.42 %", "0:00", "00:00:42", "42"}},
      {12345, {"12345", "12345", "12345", "123.45 %", "0:12", "03:25:45", "12345"}},
      {-5, {"-5", "-05", "-005", "-0.05 %", nullptr, nullptr, "-5"}},
      {3725000, {nullptr, nullptr, nullptr, nullptr, "1:02:05", nullptr, "3725000"}},
      {125400, {nullptr, nullptr, nullptr, nullptr, "2:05", nullptr, "125400"}},
      {1234, {nullptr, nullptr, nullptr, "12.34 %", nullptr, nullptr, "1234"}},
  };
  for (const Case& c : cases) {
    const int32_t item = L.AddItemInt64(0, TInt64Array(7, c.V), {});
    for (int col = 0; col < 7; ++col)
      if (c.Texts[col]) {
        EXPECT_EQ(L.CellDisplayText(item, col), c.Texts[col]) << c.V << " column " << col;
      }
  }
}

TEST(VirtualListRows, DynamicColumnAsksTheOwnerAndCellColours) {
  TVirtualListViewRows L;
  L.AddColumn(vlvColCustomStr, 0, "a", 50, 0);
  L.AddColumn(vlvColCustomStrDynamic, 1, "dyn", 50, 1, vlvAlignLeft, vlvEditNone, vlvFormatShowOption,
              {"k=ignored"});
  L.AddItem(5, {"x", "stored"}, {});
  EXPECT_EQ(L.CellDisplayText(0, 1), "stored");
  L.OnFetchDynamicStrColumnContent = [](TVirtualListViewRows*, int32_t AItem, int32_t ACell, int32_t& AID,
                                        std::string& AContent) {
    AContent += "/" + std::to_string(AItem) + "/" + std::to_string(ACell);
    AID = 77;
  };
  EXPECT_EQ(L.CellDisplayText(0, 1), "stored/0/1");
  EXPECT_EQ(L.ItemRecords[0].ID, 77);
  L.ItemRecords[0].FontColor = 0x0000FF;
  EXPECT_EQ(L.CellFontColor(0, 0), 0x0000FFu);
  EXPECT_EQ(L.CellFontColor(0, 1), 0x0000FFu);
  L.ItemRecords[0].CellFontColors = {0x00FF00};
  EXPECT_EQ(L.CellFontColor(0, 0), 0x00FF00u);
  EXPECT_EQ(L.CellFontColor(0, 1), 0x0000FFu);
}

// ===========================================================================
// Sorting

TEST(VirtualListRows, HeaderClicksSortAscendingThenDescending) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  FillNames(L, {"b", "a", "c"});
  int sorted = 0;
  L.OnSortingDone = [&](TVirtualListViewRows*) { ++sorted; };
  L.SetRowSelected(1, true);
  L.ColumnHeaderClicked(0);
  EXPECT_FALSE(L.HasSelectedItems());
  EXPECT_EQ(Column(L, 0), (TStrArray{"a", "b", "c"}));
  L.ColumnHeaderClicked(1);  // the direction is shared by all columns
  L.ColumnHeaderClicked(0);
  EXPECT_EQ(Column(L, 0), (TStrArray{"a", "b", "c"}));
  L.ColumnHeaderClicked(0);
  EXPECT_EQ(Column(L, 0), (TStrArray{"c", "b", "a"}));
  EXPECT_EQ(sorted, 4);
  // A dynamic column flips the direction without sorting.
  L.AddColumn(vlvColCustomStrDynamic, 2, "dyn", 10, 3);
  const bool next = L.NextSortAscending();
  L.ColumnHeaderClicked(3);
  EXPECT_NE(L.NextSortAscending(), next);
  EXPECT_EQ(sorted, 4);
  L.AllowSortingColumnHeaders = false;
  L.ColumnHeaderClicked(0);
  EXPECT_EQ(sorted, 4);
}

TEST(VirtualListRows, SortIsStableKeepsFixedRowsAndOrdersEveryKind) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  L.AddItem(1, {"x", "1st"}, {10});
  L.AddItem(2, {"y", "2nd"}, {-5});
  L.AddItem(3, {"x", "3rd"}, {3});
  L.AddItem(4, {"x", "4th"}, {10});
  L.AddItem(99, {"Total", "sum"}, {0});
  L.FixedRowsBottom = 1;
  L.SortType = vlvSortTypeAlphabetical;
  L.SortAscending(vlvColCustomStr, 0);
  EXPECT_EQ(IDs(L), (TIntArray{1, 3, 4, 2, 99}));
  L.SortDescending(vlvColCustomStr, 0);
  EXPECT_EQ(IDs(L), (TIntArray{2, 1, 3, 4, 99}));
  for (TVirtualListViewSortType t : {vlvSortTypeAlphabetical, vlvSortTypeNatural, vlvSortTypeSystem}) {
    L.SortType = t;
    L.SortAscending(vlvColCustomInt, 0);
    EXPECT_EQ(IDs(L), (TIntArray{2, 3, 1, 4, 99})) << t;
    L.SortDescending(vlvColCustomInt, 0);
    EXPECT_EQ(IDs(L), (TIntArray{1, 4, 3, 2, 99})) << t;
  }
  // Random order: a permutation of all rows, the fixed bottom row drawn
  // like every other (it stays last in about one round of five only).
  L.SortType = vlvSortTypeRandom;
  int totalsMoved = 0;
  for (int round = 0; round < 40; ++round) {
    L.Sort(vlvColCustomStr, 0, false);
    TIntArray ids = IDs(L);
    if (ids.back() != 99) ++totalsMoved;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (TIntArray{1, 2, 3, 4, 99}));
  }
  EXPECT_GT(totalsMoved, 0);
}

// With SortStable off the rows come in the order of the plain quicksort
// (pivot in the middle, equal keys exchanged), which moves equal keys; on,
// equal keys keep their former order. QuickSortAscending and
// QuickSortDescending sort a part of the rows by the last sort's key.
TEST(VirtualListRows, QuickSortOrderWithAndWithoutSortStable) {
  struct TCase {
    bool Stable, Descending;
    TIntArray Want;
  };
  const TCase cases[] = {
      {false, false, {4, 2, 5, 1, 3}},
      {true, false, {2, 4, 1, 3, 5}},
      {false, true, {3, 5, 1, 4, 2}},
      {true, true, {1, 3, 5, 2, 4}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Stable ? "stable" : "unstable") + (c.Descending ? ", descending" : ", ascending"));
    TVirtualListViewRows L;
    TwoStrOneInt(L);
    int i = 0;
    for (const char* name : {"b", "a", "b", "a", "b"}) L.AddItem(++i, {name}, {i});
    for (TVirtualListViewSortType t : {vlvSortTypeAlphabetical, vlvSortTypeNatural, vlvSortTypeSystem}) {
      // Back to the first order, then sorted by the names.
      L.SortStable = true;
      L.SortAscending(vlvColCustomInt, 0);
      L.SortType = t;
      L.SortStable = c.Stable;
      L.Sort(vlvColCustomStr, 0, c.Descending);
      EXPECT_EQ(IDs(L), c.Want) << t;
    }
  }
  // A part of the rows by the key of the last sort (the names).
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  int i = 0;
  for (const char* name : {"b", "a", "b", "a", "b"}) L.AddItem(++i, {name}, {i});
  L.SortStable = false;
  L.SortAscending(vlvColCustomStr, 0);
  L.SortAscending(vlvColCustomInt, 0);  // numbers are unique: 1 to 5 again
  ASSERT_EQ(IDs(L), (TIntArray{1, 2, 3, 4, 5}));
  L.SortAscending(vlvColCustomStr, 0);
  L.SortAscending(vlvColCustomInt, 0);
  L.QuickSortAscending(1, 3);  // by the numbers: unchanged
  EXPECT_EQ(IDs(L), (TIntArray{1, 2, 3, 4, 5}));
  L.QuickSortDescending(1, 3);
  EXPECT_EQ(IDs(L), (TIntArray{1, 4, 3, 2, 5}));
}

// The sort keys stay in the items for the owner to read: SortText (upper
// case where case is ignored), SortNumber, and SortOrder (the index before a
// stable sort, or the random key).
TEST(VirtualListRows, SortKeysAreLeftInTheItems) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  L.AddItem(1, {"b\xC3\xA4r", ""}, {7});
  L.AddItem(2, {"Apfel", ""}, {-2});
  L.AddItem(3, {"apfel", ""}, {7});
  struct TKeys {
    int32_t ID;
    std::string Text;
    int64_t Number;
    int32_t Order;
  };
  auto keys = [&] {
    std::vector<TKeys> r;
    for (const auto& it : L.ItemRecords) r.push_back({it.ID, it.SortText, it.SortNumber, it.SortOrder});
    return r;
  };
  auto same = [](const std::vector<TKeys>& A, const std::vector<TKeys>& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
      if (A[i].ID != B[i].ID || A[i].Text != B[i].Text || A[i].Number != B[i].Number || A[i].Order != B[i].Order)
        return false;
    return true;
  };
  L.SortType = vlvSortTypeNatural;  // ignoring case: the keys in upper case
  L.SortAscending(vlvColCustomStr, 0);
  EXPECT_TRUE(same(keys(), {{2, "APFEL", 0, 1}, {3, "APFEL", 0, 2}, {1, "B\xC3\x84R", 0, 0}}));
  L.SortType = vlvSortTypeAlphabetical;
  L.SortIgnoreCase = false;
  L.SortAscending(vlvColCustomStr, 0);
  EXPECT_TRUE(same(keys(), {{2, "Apfel", 0, 0}, {3, "apfel", 0, 1}, {1, "b\xC3\xA4r", 0, 2}}));
  L.SortDescending(vlvColCustomInt, 0);
  EXPECT_TRUE(same(keys(), {{3, "apfel", 7, 1}, {1, "b\xC3\xA4r", 7, 2}, {2, "Apfel", -2, 0}}));
  // A random order leaves each item its random key, the order it came in.
  L.SortType = vlvSortTypeRandom;
  L.Sort(vlvColCustomStr, 0, false);
  for (size_t i = 1; i < L.ItemRecords.size(); ++i)
    EXPECT_LE(L.ItemRecords[i - 1].SortOrder, L.ItemRecords[i].SortOrder);
  for (const auto& it : L.ItemRecords) {
    EXPECT_GE(it.SortOrder, 0);
    EXPECT_LE(it.SortOrder, 999999);
  }
}

TEST(VirtualListRows, NaturalSortWithAndWithoutCase) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  FillNames(L, {"item10", "Item9", "item9", "file2", "File10", "a007", "a7", "a07"});
  L.SortType = vlvSortTypeNatural;
  L.SortIgnoreCase = true;
  L.SortAscending(vlvColCustomStr, 0);
  EXPECT_EQ(Column(L, 0), (TStrArray{"a007", "a07", "a7", "file2", "File10", "Item9", "item9", "item10"}));
  L.SortIgnoreCase = false;
  L.SortAscending(vlvColCustomStr, 0);
  EXPECT_EQ(Column(L, 0), (TStrArray{"File10", "Item9", "a007", "a07", "a7", "file2", "item9", "item10"}));
}

// File sizes and dates are integer cells: they sort by value, not by text.
TEST(VirtualListRows, SizesAndDatesSortByValue) {
  TVirtualListViewRows L;
  L.AddColumn(vlvColCustomInt, 0, "Size", 50, 0, vlvAlignRight, vlvEditNone, vlvFormatFileSize);
  L.AddColumn(vlvColCustomInt, 1, "Date", 50, 1, vlvAlignLeft, vlvEditNone, vlvFormatFileDate);
  L.AddItemInt64(1, {5000000000LL, 1700000000}, {});
  L.AddItemInt64(2, {900, 86400}, {});
  L.AddItemInt64(3, {1536, 1000000000}, {});
  L.SortAscending(vlvColCustomInt, 0);
  EXPECT_EQ(IDs(L), (TIntArray{2, 3, 1}));
  L.SortAscending(vlvColCustomInt, 1);
  EXPECT_EQ(IDs(L), (TIntArray{2, 3, 1}));
  L.SortDescending(vlvColCustomInt, 1);
  EXPECT_EQ(IDs(L), (TIntArray{1, 3, 2}));
  setenv("TZ", "UTC", 1);
  tzset();
  {
    // In the C locale a date reads as "YYYY-MM-DD HH:MM:SS".
    const TimeLocaleEnvironment c("C");
    EXPECT_EQ(L.CellDisplayText(0, 1), "2023-11-14 22:13:20");
  }
}

// Date cells take the short date and long time forms of the locale the
// environment names (LC_ALL before LC_TIME before LANG), as coreutils' date
// shows them with %x %X; the C locales keep "YYYY-MM-DD HH:MM:SS".
TEST(VirtualListRows, DateCellsFollowTheEnvironmentsLocale) {
  setenv("TZ", "UTC", 1);
  tzset();
  TVirtualListViewRows L;
  L.AddColumn(vlvColCustomInt, 0, "Date", 50, 0, vlvAlignLeft, vlvEditNone, vlvFormatFileDate);
  const int64_t stamps[] = {1700000000, 86400 * 31 + 3600 * 9 + 5, 0xFFFFFFFFLL /* -1 as 32 bits */, 2147483647};
  for (const int64_t v : stamps) L.AddItemInt64(static_cast<int32_t>(L.GetItemCount()), {v}, {});
  const struct {
    const char *All, *Time, *Lang;  // nullptr: unset
    const char* Expected;           // locale for date(1), or nullptr for the C form
  } cases[] = {
      {nullptr, "de_DE.UTF-8", nullptr, "de_DE.UTF-8"},
      {nullptr, "en_US.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"},
      {"de_DE.UTF-8", "en_US.UTF-8", nullptr, "de_DE.UTF-8"},
      {nullptr, nullptr, "ja_JP.UTF-8", "ja_JP.UTF-8"},
      {nullptr, "C", "de_DE.UTF-8", nullptr},
      {nullptr, "C.UTF-8", nullptr, nullptr},
      {nullptr, "POSIX", nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const TimeLocaleEnvironment env(c.Time, c.All, c.Lang);
    for (int32_t i = 0; i < L.GetItemCount(); ++i) {
      const int64_t v = stamps[i];
      const time_t t = static_cast<time_t>(static_cast<int32_t>(v));
      std::string expected;
      if (c.Expected) {
        expected = CommandOutput(std::string("env -i TZ=UTC LC_TIME=") + c.Expected + " date -d @" +
                                 std::to_string(static_cast<long long>(t)) + " '+%x %X'");
      } else {
        char buf[64];
        struct tm tmv {};
        gmtime_r(&t, &tmv);
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tmv);
        expected = buf;
      }
      ASSERT_FALSE(expected.empty()) << "date(1) gave nothing";
      EXPECT_EQ(L.CellDisplayText(i, 0), expected)
          << "LC_ALL=" << (c.All ? c.All : "") << " LC_TIME=" << (c.Time ? c.Time : "")
          << " LANG=" << (c.Lang ? c.Lang : "") << " @" << v;
    }
  }
  // The two named locales really differ, so the check above sees the locale.
  {
    const TimeLocaleEnvironment de("de_DE.UTF-8");
    EXPECT_EQ(L.CellDisplayText(0, 0), "14.11.2023 22:13:20");
  }
  {
    const TimeLocaleEnvironment us("en_US.UTF-8");
    EXPECT_EQ(L.CellDisplayText(0, 0), "11/14/2023 10:13:20 PM");
  }
}

TEST(VirtualListRows, SystemCollationFollowsTheLocale) {
  const char* saved = std::setlocale(LC_COLLATE, nullptr);
  const std::string restore = saved ? saved : "C";
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  L.SortType = vlvSortTypeSystem;
  ASSERT_NE(std::setlocale(LC_COLLATE, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing";
  FillNames(L, {"zebra", "Birne", "\xC3\x84pfel", "apfel", "Datei10", "Datei9"});
  L.SortAscending(vlvColCustomStr, 0);
  EXPECT_EQ(Column(L, 0), (TStrArray{"apfel", "\xC3\x84pfel", "Birne", "Datei9", "Datei10", "zebra"}));
  ASSERT_NE(std::setlocale(LC_COLLATE, "C"), nullptr);
  L.SortAscending(vlvColCustomStr, 0);
  EXPECT_EQ(Column(L, 0), (TStrArray{"Birne", "Datei9", "Datei10", "apfel", "zebra", "\xC3\x84pfel"}));
  std::setlocale(LC_COLLATE, restore.c_str());
}

// The sort's copy-free natural comparison decides as NaturalCompareStr does.
TEST(VirtualListRows, NaturalCompareMatchesTheLibraryComparison) {
  std::mt19937 gen(11);
  const char* parts[] = {"a", "B", " ", "  ", "0", "007", "7", "12", "x", "\xC3\xA4", "99999999999999999", ""};
  auto make = [&] {
    std::string s;
    const int n = static_cast<int>(gen() % 5);
    for (int k = 0; k < n; ++k) s += parts[gen() % 12];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string a = make(), b = make();
    ASSERT_EQ(NaturalCompareView(a, b), NaturalCompareStr(a, b, false, false)) << "[" << a << "] [" << b << "]";
  }
}

// The case-insensitive natural order is no strict weak order; the sort must
// still give a permutation of the rows.
TEST(VirtualListRows, SortOfManyMixedCaseNamesKeepsEveryRow) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  std::mt19937 gen(7);
  const char* parts[] = {"a", "A", "b", "B", " ", "ä", "Ä", "x1", "X01"};
  L.BeginUpdate();
  for (int i = 0; i < 5000; ++i) {
    std::string s;
    for (int k = 0; k < 4; ++k) s += parts[gen() % 9] + std::to_string(gen() % 12);
    L.AddItem(i, {s}, {});
  }
  L.EndUpdate();
  for (bool ic : {true, false})
    for (TVirtualListViewSortType t : {vlvSortTypeNatural, vlvSortTypeSystem, vlvSortTypeAlphabetical}) {
      L.SortIgnoreCase = ic;
      L.SortType = t;
      L.SortDescending(vlvColCustomStr, 0);
      TIntArray ids = IDs(L);
      std::sort(ids.begin(), ids.end());
      for (int i = 0; i < 5000; ++i) ASSERT_EQ(ids[static_cast<size_t>(i)], i);
    }
}

// ===========================================================================
// Selection, deletion, rearranging, check boxes

TEST(VirtualListRows, DeletionAsksThePerRowVeto) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  for (int i = 0; i < 7; ++i) L.AddItem(i, {"r"}, {});
  for (int r = 1; r <= 5; ++r) L.SetRowSelected(r, true);
  int asked = 0, done = 0;
  L.OnDeletionDone = [&](TVirtualListViewRows*) { ++done; };
  L.OnDeleteItem = [&](TVirtualListViewRows*, int32_t, int32_t, int32_t, bool& can, bool& all) {
    ++asked;
    can = false;
    all = true;
  };
  L.DeleteSelectedItems();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(L.GetItemCount(), 7);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(L.HasSelectedItems());
  // Every other row may go.
  for (int r = 1; r <= 5; ++r) L.SetRowSelected(r, true);
  L.OnDeleteItem = [&](TVirtualListViewRows*, int32_t ARow, int32_t AIndex, int32_t AID, bool& can, bool&) {
    EXPECT_EQ(ARow, AIndex);
    can = AID % 2 == 1;
  };
  L.DeleteSelectedItems();
  EXPECT_EQ(IDs(L), (TIntArray{0, 2, 4, 6}));
  // Without a handler: no selection and "unselected" empties the list.
  L.OnDeleteItem = nullptr;
  L.DeleteSelectedItems();
  EXPECT_EQ(L.GetItemCount(), 4);
  L.SetRowSelected(2, true);
  L.DeleteUnselectedItems();
  EXPECT_EQ(IDs(L), (TIntArray{4}));
  L.ClearSelection();
  L.DeleteUnselectedItems();
  EXPECT_EQ(L.GetItemCount(), 0);
}

TEST(VirtualListRows, MovingSelectedRows) {
  struct Case {
    TIntArray Selected;
    int32_t Target;
    TIntArray Order;
  };
  const Case cases[] = {
      {{1, 2}, 4, {0, 3, 4, 1, 2}},  {{3}, 1, {0, 3, 1, 2, 4}},  {{1, 3}, -1, {0, 2, 4, 1, 3}},
      {{1, 2}, 1, {0, 1, 2, 3, 4}},  {{1, 2}, 2, {0, 3, 1, 2, 4}}, {{0, 4}, 2, {1, 2, 0, 4, 3}},
      {{1, 3}, 3, {0, 2, 4, 1, 3}},  {{4}, 0, {4, 0, 1, 2, 3}},   {{}, 2, {0, 1, 2, 3, 4}},
      // Dropped on their own last row at the end: the insert place (4)
      // lies beyond the three rows that stay; they stay at the end.
      {{3, 4}, 4, {0, 1, 2, 3, 4}},  {{2, 4}, 4, {0, 1, 3, 2, 4}},
  };
  for (const Case& c : cases) {
    TVirtualListViewRows L;
    TwoStrOneInt(L);
    for (int i = 0; i < 5; ++i) L.AddItem(i, {"r"}, {});
    int done = 0;
    L.OnRearrangingDone = [&](TVirtualListViewRows*) { ++done; };
    for (int32_t r : c.Selected) L.SetRowSelected(r, true);
    L.MoveSelectedRows(c.Target);
    EXPECT_EQ(IDs(L), c.Order) << "target " << c.Target;
    EXPECT_EQ(done, c.Selected.empty() ? 0 : 1);
    EXPECT_FALSE(L.HasSelectedItems());
  }
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  for (int i = 0; i < 3; ++i) L.AddItem(i, {"r"}, {});
  L.SetAllowItemRearranging(false);
  L.SetRowSelected(2, true);
  L.MoveSelectedRows(0);
  EXPECT_EQ(IDs(L), (TIntArray{0, 1, 2}));
}

TEST(VirtualListRows, CheckToggleSkipsDisabledRows) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  L.AddItem(5, {"a"}, {});
  L.AddItem(6, {"b"}, {});
  L.ItemRecords[1].Enabled = false;
  std::vector<std::pair<bool, int>> seen;
  L.OnCheckItem = [&](TVirtualListViewRows*, int32_t, bool c, int32_t, int32_t id) { seen.push_back({c, id}); };
  EXPECT_TRUE(L.ToggleRowChecked(0));
  EXPECT_FALSE(L.ToggleRowChecked(1));
  EXPECT_FALSE(L.ToggleRowChecked(2));
  EXPECT_TRUE(L.ToggleRowChecked(0));
  EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 5}, {false, 5}}));
}

// ===========================================================================
// Editing rules

TEST(VirtualListRows, EditStartAndCommitRules) {
  TVirtualListViewRows L;
  L.AddColumn(vlvColCustomStr, 0, "text", 50, 100, vlvAlignLeft, vlvEditText);
  L.AddColumn(vlvColCustomInt, 0, "level", 50, 101, vlvAlignLeft, vlvEditDropDown, vlvFormatShowOption,
              {"low", "high"});
  L.AddColumn(vlvColCustomStr, 1, "greek", 50, 102, vlvAlignLeft, vlvEditDropDownList, vlvFormatShowOption,
              {"a=Alpha", "b=Beta"});
  L.AddColumn(vlvColCustomStr, 2, "fixed", 50, 103);
  L.AddItem(1, {"old", "a", "f"}, {0});
  L.AddItem(2, {"two", "b", "g"}, {1});
  int done = 0, changes = 0;
  std::vector<std::pair<std::string, std::string>> asked;
  L.OnCellChangeDone = [&](TVirtualListViewRows*) { ++done; };
  L.OnChange = [&](TVirtualListViewRows*) { ++changes; };
  L.OnCellChange = [&](TVirtualListViewRows*, const TVirtualListViewCellInfo& c, int32_t idx, int32_t id,
                       const std::string& o, const std::string& n, bool& can) {
    EXPECT_EQ(c.ItemIndex, idx);
    EXPECT_EQ(c.ID, id);
    asked.push_back({o, n});
    can = n != "refused";
  };
  std::string start;
  // Start texts: option columns start with their label.
  EXPECT_TRUE(L.PrepareCellEdit(L.CellInfoAt(0, 0), start));
  EXPECT_EQ(start, "old");
  EXPECT_TRUE(L.PrepareCellEdit(L.CellInfoAt(1, 1), start));
  EXPECT_EQ(start, "high");
  EXPECT_TRUE(L.PrepareCellEdit(L.CellInfoAt(1, 2), start));
  EXPECT_EQ(start, "Beta");
  EXPECT_FALSE(L.PrepareCellEdit(L.CellInfoAt(0, 3), start)) << "no edit type";
  // Commit: unchanged still ends the edit with its events.
  L.CommitCellEdit(L.CellInfoAt(0, 0), "old");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(asked.empty());
  L.CommitCellEdit(L.CellInfoAt(0, 1), "high");
  EXPECT_EQ(L.ItemRecords[0].IntCells[0], 1);
  L.CommitCellEdit(L.CellInfoAt(0, 1), "medium");  // no option: nothing stored
  EXPECT_EQ(L.ItemRecords[0].IntCells[0], 1);
  L.CommitCellEdit(L.CellInfoAt(0, 2), "Beta");
  EXPECT_EQ(L.ItemRecords[0].StrCells[1], "b");
  L.CommitCellEdit(L.CellInfoAt(0, 2), "Gamma");  // no option: the cell is emptied
  EXPECT_EQ(L.ItemRecords[0].StrCells[1], "");
  L.CommitCellEdit(L.CellInfoAt(0, 0), "refused");
  EXPECT_EQ(L.ItemRecords[0].StrCells[0], "old");
  EXPECT_EQ(done, 5) << "a refused change fires no done event";
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{
                       {"0", "1"}, {"a", "b"}, {"b", ""}, {"old", "refused"}}));
  // The owner cancels with #0, or supplies the value without an editor.
  L.OnCellChangeInit = [&](TVirtualListViewRows*, const TVirtualListViewCellInfo&, int32_t, int32_t,
                           std::string& v, bool&, bool& show) {
    if (v == "two") {
      v = NotGivenStr();
    } else {
      v = "x";
      show = false;
    }
  };
  EXPECT_FALSE(L.PrepareCellEdit(L.CellInfoAt(1, 0), start));
  EXPECT_EQ(L.ItemRecords[1].StrCells[0], "two");
  const int doneBefore = done;
  EXPECT_FALSE(L.PrepareCellEdit(L.CellInfoAt(0, 0), start));
  EXPECT_EQ(L.ItemRecords[0].StrCells[0], "x");
  EXPECT_EQ(done, doneBefore + 1);
  // A disabled row opens nothing.
  L.OnCellChangeInit = nullptr;
  L.ItemRecords[1].Enabled = false;
  EXPECT_FALSE(L.PrepareCellEdit(L.CellInfoAt(1, 0), start));
}

TEST(VirtualListRows, TabFindsTheNextEditableCellInThisOrTheNeighbouringRow) {
  TVirtualListViewRows L;
  L.AddColumn(vlvColCustomStr, 0, "a", 50, 0, vlvAlignLeft, vlvEditText);
  L.AddColumn(vlvColCustomStr, 1, "b", 50, 1);
  L.AddColumn(vlvColCustomStr, 2, "c", 50, 2, vlvAlignLeft, vlvEditText);
  L.AddColumn(vlvColCustomStr, 3, "d", 50, 3);
  for (int i = 0; i < 3; ++i) L.AddItem(i, {"v"}, {});
  auto at = [](const TVirtualListViewCellInfo& c) { return std::make_pair(c.ListItem, c.ColumnIndex); };
  using P = std::pair<int32_t, int32_t>;
  EXPECT_EQ(at(L.NextEditableCell(L.CellInfoAt(0, 0), true)), P(0, 2));
  EXPECT_EQ(at(L.NextEditableCell(L.CellInfoAt(0, 2), true)), P(1, 0));
  EXPECT_EQ(at(L.NextEditableCell(L.CellInfoAt(1, 0), false)), P(0, 2));
  EXPECT_EQ(at(L.NextEditableCell(L.CellInfoAt(2, 2), true)), P(-1, -1));
  EXPECT_EQ(at(L.NextEditableCell(L.CellInfoAt(0, 0), false)), P(-1, -1));
  TVirtualListViewCellInfo below;
  L.CellInfoBelow(L.CellInfoAt(2, 0), below);
  EXPECT_EQ(below.ListItem, -1) << "Enter on the last row opens nothing";
}

// ===========================================================================
// Export and import

TEST(VirtualListRows, StorageFormRoundTrip) {
  TVirtualListViewRows L;
  TwoStrOneInt(L);
  L.AddItemWithTag(12, 3, {"a", "b"}, {7});
  L.ItemRecords[0].Checked = true;
  L.AddItemInt64(-4, {6000000000LL}, {"c\td", ""});
  TStrArray2D data;
  L.GetItemsAsStrArray2D(data, true, true, true);
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0], (TStrArray{"", "", "", "Name", "Kind", "Size"}));
  EXPECT_EQ(data[1], (TStrArray{"12", "3", "1", "a", "b", "7"}));
  EXPECT_EQ(data[2], (TStrArray{"-4", "0", "0", "c\td", "", "6000000000"}));
  TVirtualListViewRows R;
  TwoStrOneInt(R);
  data.erase(data.begin());
  data.push_back({"1", "2", "1", "short"});       // one cell too few: skipped
  data.push_back({"x", "99999999999", "0", "p", "q", "letters"});
  int events = 0;
  R.OnChange = [&](TVirtualListViewRows*) { ++events; };
  R.OnAddingDone = [&](TVirtualListViewRows*, const TIntArray&) { ++events; };
  R.SetItemsFromStrArray2D(data, true, true, true);
  EXPECT_EQ(events, 0);
  ASSERT_EQ(R.GetItemCount(), 3);
  EXPECT_EQ(R.RowCount(), 3);
  TStrArray2D back;
  R.GetItemsAsStrArray2D(back, true, true, false);
  EXPECT_EQ(back[0], (TStrArray{"12", "3", "1", "a", "b", "7"}));
  EXPECT_EQ(back[1], (TStrArray{"-4", "0", "0", "c\td", "", "6000000000"}));
  EXPECT_EQ(back[2], (TStrArray{"0", "0", "0", "p", "q", "0"}));
  // Without IDs and checks, appended to what is there.
  TStrArray2D plain;
  R.GetItemsAsStrArray2D(plain, false, false, false);
  EXPECT_EQ(plain[0], (TStrArray{"a", "b", "7"}));
  R.SetItemsFromStrArray2D(plain, false, false, false);
  EXPECT_EQ(R.GetItemCount(), 6);
}

TEST(VirtualListRows, ContentAsTsvAndCsvReadBackByPython) {
  TVirtualListViewRows L;
  L.AddColumn(vlvColCustomStr, 0, "Name", 100, 0);
  L.AddColumn(vlvColCustomInt, 0, "Size", 60, 1, vlvAlignRight, vlvEditNone, vlvFormatFileSize);
  L.AddColumn(vlvColCustomStrDynamic, 1, "Dyn", 60, 2);
  const TStrArray names = {"plain", "tab\there", "comma, semi; colon", "quote \"q\"", "line\nbreak",
                           "cr\rreturn", "", "Ünïcødé ✓", " lead and trail "};
  for (size_t i = 0; i < names.size(); ++i) L.AddItemInt64(0, {1536 * static_cast<int64_t>(i)}, {names[i], "d"});
  TStrArray2D raw, formatted;
  L.GetContentAsStrArray2D(raw, true, false);
  L.GetContentAsStrArray2D(formatted, true, true);
  EXPECT_EQ(raw[0], (TStrArray{"Name", "Size", "Dyn"}));
  EXPECT_EQ(raw[2], (TStrArray{"tab\there", "1536", ""}));
  EXPECT_EQ(formatted[2][1], L.CellDisplayText(1, 1));
  EXPECT_NE(formatted[2][1], "1536");
  for (bool fmt : {false, true}) {
    const TStrArray2D& expected = fmt ? formatted : raw;
    std::string tsv, csv;
    L.GetContentAsTSV(tsv, true, fmt);
    L.GetContentAsCSV(csv, true, fmt);
    EXPECT_EQ(PythonCsvRows(tsv, '\t'), HexRows(expected));
    EXPECT_EQ(PythonCsvRows(csv, ','), HexRows(expected));
  }
  std::string tsv;
  TVirtualListViewRows S;
  S.AddColumn(vlvColCustomStr, 0, "Name", 100, 0);
  S.AddColumn(vlvColCustomStr, 1, "Size", 100, 1);
  S.AddItem(0, {"a b", "12"}, {});
  S.GetContentAsTSV(tsv, true, false);
  EXPECT_EQ(tsv, "Name\tSize\na b\t12");
  // The join is the library's ImplodeCSV2D ...
  S.AddItem(1, {"say \"hi\"", "x\ty"}, {});
  S.AddItem(2, {"", "two\nlines"}, {});
  TStrArray2D content;
  S.GetContentAsStrArray2D(content, true, false);
  S.GetContentAsTSV(tsv, true, false);
  EXPECT_EQ(tsv, ImplodeCSV2D(content, "\n", "\t", '"', false));
  // ... so rows without a visible column give no lines at all.
  TVirtualListViewRows N;
  for (int i = 0; i < 3; ++i) N.AddItem(i, {}, {});
  std::string none = "old";
  N.GetContentAsTSV(none, true, false);
  EXPECT_EQ(none, "");
  N.GetContentAsCSV(none, false, false);
  EXPECT_EQ(none, "");
  // Under a decimal comma the CSV separator is the semicolon.
  DefaultFormatSettings().DecimalSeparator = ',';
  std::string csv;
  L.GetContentAsCSV(csv, false, true);
  DefaultFormatSettings().DecimalSeparator = '.';
  EXPECT_NE(csv.find(";"), std::string::npos);
  TStrArray2D formattedComma;
  DefaultFormatSettings().DecimalSeparator = ',';
  L.GetContentAsStrArray2D(formattedComma, false, true);
  DefaultFormatSettings().DecimalSeparator = '.';
  EXPECT_EQ(PythonCsvRows(csv, ';'), HexRows(formattedComma));
}

TEST(VirtualListRows, AlignedTextDrawsDividersUnderHeaderAndAboveFixedRows) {
  TVirtualListViewRows L;
  L.AddColumn(vlvColCustomStr, 0, "Name", 100, 0);
  L.AddColumn(vlvColCustomInt, 0, "Count", 60, 1, vlvAlignRight);
  L.AddItem(0, {"alpha"}, {5});
  L.AddItem(0, {"be"}, {120});
  L.AddItem(0, {"Total"}, {125});
  L.FixedRowsBottom = 1;
  std::string text;
  L.GetContentAsAlignedText(text, true, false);
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u) << text;
  EXPECT_EQ(lines[0].rfind("Name", 0), 0u);
  EXPECT_EQ(lines[1].find_first_not_of('='), std::string::npos);
  EXPECT_EQ(lines[4].find_first_not_of('='), std::string::npos);
  EXPECT_EQ(lines[5].rfind("Total", 0), 0u);
  // The count column is right-aligned: its numbers end in the same place.
  EXPECT_EQ(lines[2].size(), lines[3].size());
  EXPECT_EQ(lines[2].back(), '5');
}
