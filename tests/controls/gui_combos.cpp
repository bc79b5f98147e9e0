// The typed combo boxes: ID, alignment, line-break, text, number and size type.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedComboBox.h"
#include "AlignmentComboBox.h"
#include "AlignmentVerticalComboBox.h"
#include "CodePageComboBox.h"
#include "DropDownCount.h"
#include "VxDropDownList.h"
#include "VxListCellEditor.h"
#include "FileFormatComboBox.h"
#include "FontStyleComboBox.h"
#include "IDComboBox.h"
#include "IDComboBoxWithEdit.h"
#include "LineBreakComboBox.h"
#include "NumberComboBox.h"
#include "QNKBasic.h"
#include "SaveSettingsContainer.h"
#include "SizeTypeComboBox.h"
#include "TextComboBox.h"
#include "VxBiDi.h"
#include "VxServices.h"
#include "VxX11.h"

namespace {

struct Host {
  wxFrame* Frame;
  wxPanel* Panel;
  Host() {
    Frame = new wxFrame(nullptr, wxID_ANY, "host");
    Panel = new wxPanel(Frame);
  }
  ~Host() { Frame->Destroy(); }
  void Show() {
    Frame->Show();
    Frame->Raise();
    EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the host window was not shown";
  }
};

std::string Line(wxComboBox* c, int i) { return WxToStr(c->GetString(static_cast<unsigned>(i))); }
std::string Line(TSwitchableComboBox* c, int i) { return Line(c->Box(), i); }

// The number of text fields among the toolkit's widgets that make up
// AWidget, internal ones included.
int TextFieldsIn(void* AWidget) {
  int n = 0;
  for (void* w : VxWidgetTree(AWidget)) n += VxWidgetTypeName(w) == "GtkEntry" ? 1 : 0;
  return n;
}

// The save panel that holds the format box ABox (box, frame, row, panel).
TSaveSettingsContainer* SavePanelOf(wxComboBox* ABox) {
  return dynamic_cast<TSaveSettingsContainer*>(ABox->GetParent()->GetParent()->GetParent());
}

}  // namespace

// ---- Filling a box with many rows --------------------------------------------

namespace {

// Counts the work of a box's drop-down list (the toolkit's menu, which
// stands whether popped up or not) while rows come into the box: for every
// row inserted, the rows the list held then. A list that follows the rows
// one by one updates each row it holds for every row inserted (one laid out
// as a column, as the boxes with a count lay theirs, is even built anew): a
// fill of R rows makes about R * R / 2. A list built once from all the rows
// holds none of them while they come.
class TListWork {
 public:
  long long Count = 0;
  explicit TListWork(wxComboBox* ABox) {
    using P = void*;
    auto accessible = ToolkitFunction<P (*)(P)>("gtk_combo_box_get_popup_accessible");
    auto widget = ToolkitFunction<P (*)(P)>("gtk_accessible_get_widget");
    auto model = ToolkitFunction<P (*)(P)>("gtk_combo_box_get_model");
    auto connect = ToolkitFunction<unsigned long (*)(P, const char*, P, P, P, int)>("g_signal_connect_data");
    P acc = accessible && widget && model && connect ? accessible(ABox->GetHandle()) : nullptr;
    FList = acc ? widget(acc) : nullptr;
    FModel = FList ? model(ABox->GetHandle()) : nullptr;
    EXPECT_NE(FModel, nullptr) << "the box has no drop-down list to watch";
    if (FModel) FHandler = connect(FModel, "row-inserted", reinterpret_cast<P>(&Inserted), this, nullptr, 1 /* after */);
  }
  ~TListWork() {
    auto disconnect = ToolkitFunction<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
    if (FModel && FHandler && disconnect) disconnect(FModel, FHandler);
  }
  TListWork(const TListWork&) = delete;
  TListWork& operator=(const TListWork&) = delete;
  // The rows the list holds now.
  unsigned Rows() const {
    auto children = ToolkitFunction<void* (*)(void*)>("gtk_container_get_children");
    auto length = ToolkitFunction<unsigned (*)(void*)>("g_list_length");
    auto release = ToolkitFunction<void (*)(void*)>("g_list_free");
    if (!FList || !children || !length || !release) return 0;
    void* list = children(FList);
    const unsigned n = length(list);
    release(list);
    return n;
  }

 private:
  static void Inserted(void*, void*, void*, void* ASelf) {
    auto* self = static_cast<TListWork*>(ASelf);
    self->Count += self->Rows();
  }
  void* FList = nullptr;
  void* FModel = nullptr;
  unsigned long FHandler = 0;
};

int WrapWidth(wxComboBox* ABox) {
  auto get = ToolkitFunction<void (*)(void*, const char*, ...)>("g_object_get");
  int w = -1;
  if (get) get(ABox->GetHandle(), "wrap-width", &w, nullptr);
  return w;
}

struct TFillCase {
  const char* Name;
  // Makes the box under AParent; gives the toolkit's box and fills it
  // with ARows rows ("Row 0", "Row 1", ...), selecting the last.
  std::function<wxComboBox*(wxWindow* AParent)> Make;
  std::function<void(int ARows)> Fill;
};

std::string RowText(int AIndex) { return "Row " + std::to_string(AIndex); }

// Fills the ID box ABox with ARows rows added one by one between
// BeginUpdate and EndUpdate (AMore: AddItem's further arguments), and
// selects the last.
template <class TBox, class... TMore>
void FillBetweenUpdates(TBox* ABox, int ARows, TMore... AMore) {
  ABox->BeginUpdate();
  ABox->Clear();
  for (int i = 0; i < ARows; ++i) ABox->AddItem(RowText(i), "s" + std::to_string(i), i, AMore...);
  ABox->EndUpdate();
  ABox->SetSelectedIntId(ARows - 1);
}

// Fills ABox through its SetItems with ARows rows and selects the last.
template <class TBox>
void FillBySetItems(TBox* ABox, int ARows) {
  TStrArray rows;
  for (int i = 0; i < ARows; ++i) rows.push_back(RowText(i));
  ABox->SetItems(rows);
  ABox->SetSelection(ARows - 1);
}

}  // namespace

TEST(ComboBoxes, AFillOfManyRowsBuildsTheListOnceAndKeepsRowsAndSelection) {
  Host h;
  TIDComboBox* id = nullptr;
  TIDComboBoxWithEdit* idEdit = nullptr;
  TTextComboBox* text = nullptr;
  TAdvancedComboBox* adv = nullptr;
  TDropDownList* drop = nullptr;
  const std::vector<TFillCase> cases = {
      {"TIDComboBox between BeginUpdate and EndUpdate",
       [&](wxWindow* p) { return (id = new TIDComboBox(nullptr, p))->Box(); },
       [&](int n) { FillBetweenUpdates(id, n); }},
      {"TIDComboBox as a list without editing",
       [&](wxWindow* p) {
         id = new TIDComboBox(nullptr, p);
         id->SetAllowEditing(false);
         return id->Box();
       },
       [&](int n) { FillBetweenUpdates(id, n); }},
      {"TIDComboBoxWithEdit between BeginUpdate and EndUpdate",
       [&](wxWindow* p) { return (idEdit = new TIDComboBoxWithEdit(nullptr, p))->List(); },
       [&](int n) { FillBetweenUpdates(idEdit, n, false); }},
      {"TTextComboBox::SetItems",
       [&](wxWindow* p) { return text = new TTextComboBox(nullptr, p); },
       [&](int n) { FillBySetItems(text, n); }},
      {"TAdvancedComboBox::SetItems",
       [&](wxWindow* p) { return adv = new TAdvancedComboBox(nullptr, p); },
       [&](int n) { FillBySetItems(adv, n); }},
      {"TDropDownList without a count: Clear and the toolkit's Append of a list of rows",
       [&](wxWindow* p) { return drop = new TDropDownList(p); },
       [&](int n) {
         drop->Clear();
         wxArrayString rows;
         for (int i = 0; i < n; ++i) rows.Add(StrToWx(RowText(i)));
         static_cast<wxItemContainer*>(drop)->Append(rows);
         drop->SetSelection(n - 1);
       }},
      {"TAdvancedComboBox: Clear and the toolkit's Append of a list of rows",
       [&](wxWindow* p) { return adv = new TAdvancedComboBox(nullptr, p); },
       [&](int n) {
         adv->Clear();
         wxArrayString rows;
         for (int i = 0; i < n; ++i) rows.Add(StrToWx(RowText(i)));
         adv->Append(rows);
         adv->SetSelection(n - 1);
       }},
  };
  h.Show();
  constexpr int kRows = 300;
  for (const TFillCase& c : cases) {
    SCOPED_TRACE(c.Name);
    wxComboBox* box = c.Make(h.Panel);
    const bool counted = AppliedDropDownCount(box) > 0;
    // A first fill, then a second one over it (which clears the first rows).
    for (const int rows : {kRows / 2, kRows}) {
      TListWork work(box);
      c.Fill(rows);
      ASSERT_EQ(box->GetCount(), static_cast<unsigned>(rows));
      EXPECT_EQ(Line(box, 0), RowText(0));
      EXPECT_EQ(Line(box, rows / 2), RowText(rows / 2));
      EXPECT_EQ(Line(box, rows - 1), RowText(rows - 1));
      EXPECT_EQ(box->GetSelection(), rows - 1);
      EXPECT_EQ(WxToStr(box->GetValue()), RowText(rows - 1));
      // A list with a count is laid out as a column, so that it opens under the box.
      EXPECT_EQ(WrapWidth(box), counted ? 1 : 0);
      // The closed list holds none of the rows (it is built from all of
      // them when it opens: ComboBoxes.AClosedListDoesNoWorkForItsRows), so
      // it did not follow them row by row.
      EXPECT_EQ(work.Rows(), 0u);
      EXPECT_LE(work.Count, 4 * kRows) << "rows the list held while " << rows << " rows came into the box";
    }
    (box->GetParent() == h.Panel ? box : box->GetParent())->Destroy();
  }
}

namespace {

// Counts the work of a box's drop-down list (the toolkit's menu) while rows
// come into the box one by one, the list opens and closes, and the box goes:
// every row the list builds, and for every row deleted from the box the
// rows the list held then. A closed list that follows the rows builds a row
// for each row inserted (one laid out as a column builds itself anew each
// time: about R * R / 2 rows for R) and, when the box goes and its rows are
// deleted one by one, steps over every row it still holds for each (about
// R * R / 2 again). Model and list are held here, so that they can be
// watched while the box goes.
class TListBuilds {
 public:
  long long Built = 0, HeldAtDelete = 0;
  explicit TListBuilds(wxComboBox* ABox) {
    auto accessible = ToolkitFunction<P (*)(P)>("gtk_combo_box_get_popup_accessible");
    auto widget = ToolkitFunction<P (*)(P)>("gtk_accessible_get_widget");
    auto model = ToolkitFunction<P (*)(P)>("gtk_combo_box_get_model");
    auto ref = ToolkitFunction<P (*)(P)>("g_object_ref");
    auto connect = ToolkitFunction<unsigned long (*)(P, const char*, P, P, P, int)>("g_signal_connect_data");
    P acc = accessible && widget && model && ref && connect ? accessible(ABox->GetHandle()) : nullptr;
    FList = acc ? ref(widget(acc)) : nullptr;
    FModel = FList ? ref(model(ABox->GetHandle())) : nullptr;
    EXPECT_NE(FModel, nullptr) << "the box has no drop-down list to watch";
    if (!FModel) return;
    FInsert = connect(FList, "insert", reinterpret_cast<P>(&Inserted), this, nullptr, 0);
    FDelete = connect(FModel, "row-deleted", reinterpret_cast<P>(&Deleted), this, nullptr, 0);
  }
  ~TListBuilds() {
    auto disconnect = ToolkitFunction<void (*)(P, unsigned long)>("g_signal_handler_disconnect");
    auto unref = ToolkitFunction<void (*)(P)>("g_object_unref");
    if (FModel && disconnect && unref) {
      disconnect(FList, FInsert);
      disconnect(FModel, FDelete);
      unref(FModel);
      unref(FList);
    }
  }
  TListBuilds(const TListBuilds&) = delete;
  TListBuilds& operator=(const TListBuilds&) = delete;
  // The rows the list holds now.
  unsigned Rows() const {
    auto children = ToolkitFunction<P (*)(P)>("gtk_container_get_children");
    auto length = ToolkitFunction<unsigned (*)(P)>("g_list_length");
    auto release = ToolkitFunction<void (*)(P)>("g_list_free");
    if (!FList || !children || !length || !release) return 0;
    P list = children(FList);
    const unsigned n = length(list);
    release(list);
    return n;
  }

 private:
  using P = void*;
  static void Inserted(P, P, int, P ASelf) { ++static_cast<TListBuilds*>(ASelf)->Built; }
  static void Deleted(P, P, P ASelf) {
    auto* self = static_cast<TListBuilds*>(ASelf);
    self->HeldAtDelete += self->Rows();
  }
  P FList = nullptr;
  P FModel = nullptr;
  unsigned long FInsert = 0, FDelete = 0;
};

// Every kind of toolkit box the library makes: with a text field or
// without, with a count of rows (a list laid out as a column) or without.
std::vector<std::pair<const char*, std::function<wxComboBox*(wxWindow*)>>> BoxKinds() {
  return {
      {"TComboBox", [](wxWindow* p) { return new TComboBox(nullptr, p); }},
      {"TAdvancedComboBox", [](wxWindow* p) { return new TAdvancedComboBox(nullptr, p); }},
      {"TTextComboBox", [](wxWindow* p) { return new TTextComboBox(nullptr, p); }},
      {"TDropDownList", [](wxWindow* p) { return new TDropDownList(p); }},
      {"TIDComboBox", [](wxWindow* p) { return (new TIDComboBox(nullptr, p))->Box(); }},
      {"TIDComboBoxWithEdit", [](wxWindow* p) { return (new TIDComboBoxWithEdit(nullptr, p))->List(); }},
  };
}

}  // namespace

TEST(ComboBoxes, AClosedListDoesNoWorkForItsRows) {
  Host h;
  h.Show();
  constexpr int kRows = 120;
  for (const auto& [name, make] : BoxKinds()) {
    SCOPED_TRACE(name);
    wxComboBox* box = make(h.Panel);
    wxWindow* outer = box->GetParent() == h.Panel ? static_cast<wxWindow*>(box) : box->GetParent();
    outer->SetSize(10, 10, 220, -1);
    TListBuilds work(box);
    // Rows one by one, as the toolkit's Append of a single row adds them.
    for (int i = 0; i < kRows; ++i) static_cast<wxItemContainer*>(box)->Append(StrToWx(RowText(i)));
    box->SetSelection(kRows - 1);
    ASSERT_EQ(box->GetCount(), static_cast<unsigned>(kRows));
    EXPECT_EQ(WxToStr(box->GetValue()), RowText(kRows - 1));
    // A click on the arrow opens the list with every row.
    ASSERT_TRUE(VxWaitClickable(outer));
    ASSERT_TRUE(VxClickAt(box, wxPoint(box->GetSize().x - 8, box->GetSize().y / 2)));
    ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) > 0; }, 30000)) << "no list opened";
    EXPECT_EQ(work.Rows(), static_cast<unsigned>(kRows));
    VxPressKey(WXK_ESCAPE);
    ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) == 0; }, 30000));
    VxRunPendingEvents(100);
    EXPECT_EQ(box->GetSelection(), kRows - 1);
    EXPECT_EQ(WxToStr(box->GetValue()), RowText(kRows - 1));
    // The box goes with its rows.
    delete outer;
    // The list built its rows once, when it opened, and no row while it
    // was closed or when the rows went.
    EXPECT_EQ(work.Built, kRows);
    EXPECT_EQ(work.HeldAtDelete, 0);
  }
}

// The texts of rows ("Row " and a number) that the toolkit lays out to
// measure or draw them, counted while gTextsCounted is set: every text
// laid out goes through Pango's pango_layout_set_text, which this program
// puts itself in front of (the dynamic linker finds a program's function
// before a library's).
namespace {
bool gTextsCounted = false;
long long gRowTextsLaidOut = 0;
}  // namespace

extern "C" void pango_layout_set_text(void* ALayout, const char* AText, int ALength) {
  using TSetText = void (*)(void*, const char*, int);
  static const auto next = reinterpret_cast<TSetText>(dlsym(RTLD_NEXT, "pango_layout_set_text"));
  if (gTextsCounted && AText && std::strncmp(AText, "Row ", 4) == 0) ++gRowTextsLaidOut;
  if (next) next(ALayout, AText, ALength);
}

// An ID box with edit filled with many rows between BeginUpdate and
// EndUpdate, given the last row, laid out at two widths and painted lays
// out the texts of fewer rows than it holds, and of no more than the ID box
// with the same fill: it measures no row to show one. (At each layout it
// asked its list for its best size, which measured the text of every row,
// and the toolkit's list sized the row it shows to fit every row, measuring
// each row's text again whenever it was laid out: about 13 times per row
// here, and a fill of 10,000 rows took 20 times as long as the ID box's.
// Its list still opens with every row: ComboBoxes.AClosedListDoesNoWorkForItsRows
// and ComboBoxes.ABoxOfManyRowsOpensAScrolledListOfItsRows.)
TEST(ComboBoxes, AFillOfTheIDBoxWithEditMeasuresNoRowItDoesNotShow) {
  Host h;
  h.Show();
  // The count sees the texts the toolkit lays out.
  gRowTextsLaidOut = 0;
  gTextsCounted = true;
  h.Panel->GetTextExtent("Row 1");
  gTextsCounted = false;
  ASSERT_EQ(gRowTextsLaidOut, 1) << "the texts laid out are not counted";
  constexpr int kRows = 2000;
  auto run = [&](const std::string& AName, wxWindow* AOuter, wxComboBox* ABox, const std::function<void()>& AFill) {
    AOuter->SetSize(10, 10, 220, -1);
    VxRunPendingEvents(50);
    gRowTextsLaidOut = 0;
    gTextsCounted = true;
    AFill();
    AOuter->SetSize(10, 10, 240, -1);
    AOuter->SetSize(10, 10, 260, -1);
    AOuter->Refresh();
    AOuter->Update();
    VxRunPendingEvents(200);
    gTextsCounted = false;
    EXPECT_EQ(ABox->GetSelection(), kRows - 1) << AName;
    EXPECT_EQ(WxToStr(ABox->GetValue()), RowText(kRows - 1)) << AName;
    std::printf("[ row texts laid out ] %s: %lld for %d rows\n", AName.c_str(), gRowTextsLaidOut, kRows);
    AOuter->Destroy();
    VxRunPendingEvents(50);
    return gRowTextsLaidOut;
  };
  auto* id = new TIDComboBox(nullptr, h.Panel);
  const long long byId = run("TIDComboBox", id, id->Box(), [id] { FillBetweenUpdates(id, kRows); });
  auto* e = new TIDComboBoxWithEdit(nullptr, h.Panel);
  const long long byEdit = run("TIDComboBoxWithEdit", e, e->List(), [e] { FillBetweenUpdates(e, kRows, false); });
  EXPECT_LT(byEdit, kRows) << "the ID box with edit measured rows it does not show";
  EXPECT_LE(byEdit, byId) << "row texts laid out by the ID box with edit, beside the ID box's";
}

// A box of many rows shows its drop-down list as a scrolled list, which
// makes no widget for a row: it opens at its selected row, with its count
// of rows whole where the box has a count, and the keys and a click choose
// a row in it as in the menu of a smaller box.
TEST(ComboBoxes, ABoxOfManyRowsOpensAScrolledListOfItsRows) {
  Host h;
  h.Show();
  const int rows = static_cast<int>(kRowsForAList) + 200;
  // Rows longer than the box is wide.
  wxArrayString lines;
  for (int i = 0; i < rows; ++i) lines.Add(StrToWx(RowText(i) + " and a tail longer than the box"));
  // Every kind filled after it was made, and the boxes that are given
  // their rows as they are made (as the list cell editors and the message
  // dialogs make theirs).
  auto kinds = BoxKinds();
  kinds.push_back({"TDropDownList made with its rows", [&lines](wxWindow* p) {
                     return new TDropDownList(p, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, lines);
                   }});
  kinds.push_back({"combo box made with its rows", [&lines](wxWindow* p) {
                     return new TComboRowsHeldOnFill<wxComboBox>(p, wxID_ANY, wxString(), wxDefaultPosition,
                                                                 wxDefaultSize, lines, wxCB_DROPDOWN);
                   }});
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    wxComboBox* box = make(h.Panel);
    wxWindow* outer = box->GetParent() == h.Panel ? static_cast<wxWindow*>(box) : box->GetParent();
    outer->SetSize(10, 10, 220, -1);
    if (box->GetCount() == 0) static_cast<wxItemContainer*>(box)->Append(lines);
    ASSERT_EQ(box->GetCount(), static_cast<unsigned>(rows));
    box->SetSelection(600);
    const int widest = box->GetTextExtent(lines[rows - 1]).x;
    int chosen = -1;
    box->Bind(wxEVT_COMBOBOX, [&chosen](wxCommandEvent& e) { chosen = e.GetInt(); });
    ASSERT_TRUE(VxWaitClickable(outer));
    ASSERT_TRUE(VxClickAt(box, wxPoint(box->GetSize().x - 8, box->GetSize().y / 2)));
    ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) > 0; }, 30000)) << "no list opened";
    // The list is fitted to its count once the toolkit has laid it out.
    const int count = AppliedDropDownCount(box);
    if (count > 0) {
      EXPECT_TRUE(VxWaitFor([&] { return DropDownWholeRows(box) == count; }, 30000))
          << DropDownWholeRows(box) << " rows whole of " << count;
    }
    EXPECT_GT(DropDownRowHeight(box), 0);
    EXPECT_LE(DropDownListHeight(box), wxDisplay(0u).GetGeometry().height);
    using P = void*;
    auto accessible = ToolkitFunction<P (*)(P)>("gtk_combo_box_get_popup_accessible");
    auto widget = ToolkitFunction<P (*)(P)>("gtk_accessible_get_widget");
    auto toplevel = ToolkitFunction<P (*)(P)>("gtk_widget_get_toplevel");
    ASSERT_TRUE(accessible && widget && toplevel);
    P list = widget(accessible(box->GetHandle()));
    ASSERT_NE(list, nullptr);
    int items = 0;
    for (P w : VxWidgetTree(toplevel(list))) items += VxWidgetTypeName(w) == "GtkMenuItem" ? 1 : 0;
    EXPECT_EQ(items, 0) << "a widget for every row";
    // As wide as its rows: none is cut.
    auto width = ToolkitFunction<int (*)(P)>("gtk_widget_get_allocated_width");
    ASSERT_TRUE(width);
    EXPECT_TRUE(VxWaitFor([&] { return width(list) > widest; }, 30000))
        << "the list is " << width(list) << " wide, its widest row " << widest;
    // Down and Return: the row after the selected one.
    VxPressKey(WXK_DOWN);
    VxPressKey(WXK_RETURN);
    ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) == 0; }, 30000));
    VxRunPendingEvents(100);
    EXPECT_EQ(box->GetSelection(), 601);
    EXPECT_EQ(chosen, 601);
    EXPECT_EQ(WxToStr(box->GetValue()), WxToStr(lines[601]));
    // Opened again and closed with Escape: the choice stays.
    ASSERT_TRUE(VxClickAt(box, wxPoint(box->GetSize().x - 8, box->GetSize().y / 2)));
    ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) > 0; }, 30000)) << "no list opened again";
    VxPressKey(WXK_ESCAPE);
    ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) == 0; }, 30000));
    VxRunPendingEvents(100);
    EXPECT_EQ(box->GetSelection(), 601);
    delete outer;
  }
}

// A list opened by the keys (Alt+Down, the toolkit's "popup") holds every
// row, as one opened by a click does (the list is built as it opens,
// whatever opens it); closed, it lets its rows go, so rows that come
// afterwards build nothing in it; and a box that goes while its list is
// open has its list let go of its rows before the box's rows are deleted
// one by one.
TEST(ComboBoxes, AListOpenedByTheKeysHoldsEveryRowAndLetsThemGoWhenClosed) {
  Host h;
  h.Show();
  constexpr int kRows = 40, kMore = 5;
  for (const auto& [name, make] : BoxKinds()) {
    SCOPED_TRACE(name);
    wxComboBox* box = make(h.Panel);
    wxWindow* outer = box->GetParent() == h.Panel ? static_cast<wxWindow*>(box) : box->GetParent();
    outer->SetSize(10, 10, 220, -1);
    TListBuilds work(box);
    for (int i = 0; i < kRows; ++i) static_cast<wxItemContainer*>(box)->Append(StrToWx(RowText(i)));
    box->SetSelection(0);
    ASSERT_TRUE(VxWaitClickable(outer));
    ASSERT_TRUE(VxFocus(box));
    ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_ALT, box));
    ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) > 0; }, 30000)) << "no list opened by Alt+Down";
    EXPECT_EQ(work.Rows(), static_cast<unsigned>(kRows)) << "the list opened by Alt+Down";
    VxPressKey(WXK_ESCAPE);
    ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) == 0; }, 30000));
    EXPECT_TRUE(VxWaitFor([&] { return work.Rows() == 0; }, 30000)) << work.Rows() << " rows held by the closed list";
    const long long built = work.Built;
    for (int i = kRows; i < kRows + kMore; ++i) static_cast<wxItemContainer*>(box)->Append(StrToWx(RowText(i)));
    EXPECT_EQ(work.Built, built) << "rows built by the closed list";
    // Opened again, it holds the new rows too; the box goes while it is open.
    ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_ALT, box));
    ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) > 0; }, 30000)) << "no list opened again";
    EXPECT_EQ(work.Rows(), static_cast<unsigned>(kRows + kMore)) << "the list opened again";
    delete outer;
    EXPECT_EQ(work.HeldAtDelete, 0) << "rows the open list held while the box's rows were deleted";
  }
}

namespace {

// The toolkit's combo box, counting the times it counts its rows (it walks
// them all each time).
class TCountingBox : public wxComboBox {
 public:
  using wxComboBox::wxComboBox;
  unsigned int GetCount() const override {
    ++Walks;
    return wxComboBox::GetCount();
  }
  // The rows, counted without being counted.
  unsigned int Rows() const { return wxComboBox::GetCount(); }
  mutable int Walks = 0;
};

}  // namespace

// The toolkit's box asks for its count of rows at every row appended, and
// counts them by walking them all: a fill of R rows one by one walked about
// R * R / 2 rows. The library's boxes keep the count as rows come and go; it
// stays right through single rows and lists inserted, rows deleted, a clear
// and a set of new rows, and a fill of 300 rows one by one walks the rows a
// few times, not once for each row.
TEST(ComboBoxes, TheBoxKeepsItsCountOfRowsWithoutWalkingThemForEachRow) {
  Host h;
  auto* box = new TComboRowsHeldOnFill<TCountingBox>(h.Panel, wxID_ANY, wxString(), wxDefaultPosition,
                                                     wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
  auto* rows = static_cast<wxItemContainer*>(box);
  auto list = [](int AFrom, int ACount) {
    wxArrayString a;
    for (int i = AFrom; i < AFrom + ACount; ++i) a.Add(StrToWx(RowText(i)));
    return a;
  };
  box->GetCount();
  const int walksBefore = box->Walks;
  for (int i = 0; i < 300; ++i) rows->Append(StrToWx(RowText(i)));
  EXPECT_LE(box->Walks - walksBefore, 3) << "the rows were walked for a fill of 300 rows one by one";
  struct TStep {
    const char* Name;
    std::function<void()> Do;
    unsigned Count;
  };
  const TStep steps[] = {
      {"appended one by one", [] {}, 300},
      {"a row inserted at the top", [&] { rows->Insert(StrToWx("first"), 0); }, 301},
      {"a row deleted", [&] { rows->Delete(5); }, 300},
      {"a list appended", [&] { rows->Append(list(300, 50)); }, 350},
      {"a list inserted", [&] { rows->Insert(list(400, 7), 10); }, 357},
      {"the last row deleted", [&] { rows->Delete(356); }, 356},
      {"cleared", [&] { rows->Clear(); }, 0},
      {"one row appended", [&] { rows->Append(StrToWx("one")); }, 1},
      {"set anew", [&] { rows->Set(list(0, 20)); }, 20},
  };
  for (const TStep& s : steps) {
    s.Do();
    EXPECT_EQ(box->GetCount(), s.Count) << s.Name;
    EXPECT_EQ(box->Rows(), s.Count) << s.Name;
  }
  EXPECT_EQ(WxToStr(box->GetString(19)), RowText(19));
  box->Destroy();
}

// A list's cell editor of many rows shows them as the library's boxes do: a
// scrolled list, which makes nothing for a row; the free drop-down as well
// as the drop-down list.
TEST(ComboBoxes, ACellEditorOfManyRowsShowsAScrolledList) {
  Host h;
  h.Show();
  auto* list = new wxListCtrl(h.Panel, wxID_ANY, wxPoint(10, 10), wxSize(400, 200), wxLC_REPORT);
  list->InsertColumn(0, "Value", wxLIST_FORMAT_LEFT, 300);
  list->InsertItem(0, "row 3");
  std::vector<std::string> rows;
  for (int i = 0; i < static_cast<int>(kRowsForAList) + 10; ++i) rows.push_back("row " + std::to_string(i));
  TListCellEditor editor;
  for (const auto kind : {TListCellEditor::ceDropDown, TListCellEditor::ceDropDownList}) {
    SCOPED_TRACE(kind == TListCellEditor::ceDropDown ? "free drop-down" : "drop-down list");
    auto* box = dynamic_cast<wxComboBox*>(editor.Open(*list, 0, 0, kind, TListCellEditor::caLeft, "row 3", rows));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCount(), rows.size());
    EXPECT_TRUE(RowsShownAsList(box));
    editor.Close(*list);
    VxRunPendingEvents();
  }
}

// A scrolled list wider than the box is widened within the screen: a box at
// the screen's right end opens its list moved left so that it ends at the
// screen's edge, and a row longer than the screen is wide gives a list as
// wide as the screen, not one that runs off it.
TEST(ComboBoxes, AWidenedScrolledListStaysOnTheScreen) {
  const wxRect screen = wxDisplay(0u).GetGeometry();
  Host h;
  h.Frame->SetClientSize(300, 200);
  h.Frame->Move(screen.GetRight() + 1 - 300, 100);
  h.Show();
  const int rows = static_cast<int>(kRowsForAList) + 10;
  for (const bool longerThanTheScreen : {false, true}) {
    wxArrayString lines;
    for (int i = 0; i < rows; ++i) lines.Add(StrToWx(RowText(i) + " and a tail longer than the box"));
    if (longerThanTheScreen) lines[rows - 1] += wxString('x', 400);
    for (const auto& [name, make] : BoxKinds()) {
      SCOPED_TRACE(std::string(name) + (longerThanTheScreen ? ", a row longer than the screen" : ""));
      wxComboBox* box = make(h.Panel);
      wxWindow* outer = box->GetParent() == h.Panel ? static_cast<wxWindow*>(box) : box->GetParent();
      // The box ends 10 pixels left of the screen's edge.
      outer->SetSize(300 - 10 - 220, 10, 220, -1);
      static_cast<wxItemContainer*>(box)->Append(lines);
      box->SetSelection(0);
      const int widest = std::min(box->GetTextExtent(lines[rows - 1]).x, screen.width);
      ASSERT_TRUE(VxWaitClickable(outer));
      ASSERT_TRUE(VxClickAt(box, wxPoint(box->GetSize().x - 8, box->GetSize().y / 2)));
      ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) > 0; }, 30000)) << "no list opened";
      using P = void*;
      auto accessible = ToolkitFunction<P (*)(P)>("gtk_combo_box_get_popup_accessible");
      auto widget = ToolkitFunction<P (*)(P)>("gtk_accessible_get_widget");
      auto toplevel = ToolkitFunction<P (*)(P)>("gtk_widget_get_toplevel");
      ASSERT_TRUE(accessible && widget && toplevel);
      const unsigned long popup = VxXWindowOf(toplevel(widget(accessible(box->GetHandle()))));
      int x = 0, y = 0, w = 0, hh = 0;
      // Widened and moved once the toolkit has laid the list out.
      EXPECT_TRUE(VxWaitFor(
          [&] {
            return VxXWindowRect(popup, x, y, w, hh) && w >= widest && x >= screen.x && x + w <= screen.GetRight() + 1;
          },
          30000))
          << "the list at x " << x << ", " << w << " wide, its widest row " << widest << ", the screen "
          << screen.width << " wide";
      VxPressKey(WXK_ESCAPE);
      ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) == 0; }, 30000));
      delete outer;
    }
  }
}

// A box that goes while its list is open. The toolkit's box and list may
// outlive it (another part of the toolkit holds them; here the test does):
// none of the handlers the library connected to them with the box as their
// data is left, and the list closing after the box has gone reaches
// nothing of it.
TEST(ComboBoxes, AToolkitBoxThatOutlivesItsBoxReachesNothingOfIt) {
  using P = void*;
  auto ref = ToolkitFunction<P (*)(P)>("g_object_ref");
  auto unref = ToolkitFunction<void (*)(P)>("g_object_unref");
  auto find = ToolkitFunction<unsigned long (*)(P, int, unsigned, unsigned, P, P, P)>("g_signal_handler_find");
  auto notify = ToolkitFunction<void (*)(P, const char*)>("g_object_notify");
  auto accessible = ToolkitFunction<P (*)(P)>("gtk_combo_box_get_popup_accessible");
  auto widget = ToolkitFunction<P (*)(P)>("gtk_accessible_get_widget");
  ASSERT_TRUE(ref && unref && find && notify && accessible && widget);
  Host h;
  h.Show();
  // Also a toolkit box that is none of the library's, given a count of rows
  // (as a list's cell editor may be): the count's handlers go with it.
  auto kinds = BoxKinds();
  kinds.push_back({"the toolkit's box with a count", [](wxWindow* p) {
                     auto* box = new wxComboBox(p, wxID_ANY);
                     ApplyDropDownCount(box, 8);
                     return box;
                   }});
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    wxComboBox* box = make(h.Panel);
    wxWindow* outer = box->GetParent() == h.Panel ? static_cast<wxWindow*>(box) : box->GetParent();
    outer->SetSize(10, 10, 220, -1);
    for (int i = 0; i < 30; ++i) static_cast<wxItemContainer*>(box)->Append(StrToWx(RowText(i)));
    ASSERT_TRUE(VxWaitClickable(outer));
    ASSERT_TRUE(VxClickAt(box, wxPoint(box->GetSize().x - 8, box->GetSize().y / 2)));
    ASSERT_TRUE(VxWaitFor([box] { return DropDownListHeight(box) > 0; }, 30000)) << "no list opened";
    // The toolkit's widgets, held beyond the box.
    std::vector<P> held = VxWidgetTree(box->GetHandle());
    P acc = accessible(box->GetHandle());
    if (P list = acc ? widget(acc) : nullptr) held.push_back(list);
    for (P w : held) ref(w);
    P gtkBox = box->GetHandle();
    P gone = box;
    delete outer;
    VxRunPendingEvents(100);
    constexpr int kMatchData = 1 << 4;  // G_SIGNAL_MATCH_DATA
    int left = 0;
    for (P w : held) left += find(w, kMatchData, 0, 0, nullptr, nullptr, gone) != 0 ? 1 : 0;
    EXPECT_EQ(left, 0) << "widgets with a handler for the box that went";
    // The toolkit's box tells once more that its list is shown or not.
    notify(gtkBox, "popup-shown");
    VxRunPendingEvents(100);
    for (P w : held) unref(w);
  }
}

// ---- Where a drop-down list opens ------------------------------------------

namespace {

// What the open drop-down list of a box shows: the row drawn highlighted
// (-1 for none), whether that row lies in the part of the list on the
// screen, and the row the list's keys go on from (-1 for none; a menu's
// keys go on from its highlighted row).
struct TOpenList {
  bool Open = false;
  bool Scrolled = false;  // a scrolled list, not a menu
  int Highlighted = -1;
  bool HighlightedShown = false;
  int Cursor = -1;
  int First = -1, Last = -1;  // the rows a scrolled list shows (in part)
};

TOpenList OpenListOf(wxComboBox* ABox) {
  using P = void*;
  static const auto get = ToolkitFunction<void (*)(P, const char*, ...)>("g_object_get");
  static const auto accessible = ToolkitFunction<P (*)(P)>("gtk_combo_box_get_popup_accessible");
  static const auto widget = ToolkitFunction<P (*)(P)>("gtk_accessible_get_widget");
  static const auto isA = ToolkitFunction<int (*)(P, unsigned long)>("g_type_check_instance_is_a");
  static const auto treeType = ToolkitFunction<unsigned long (*)()>("gtk_tree_view_get_type");
  static const auto shellType = ToolkitFunction<unsigned long (*)()>("gtk_menu_shell_get_type");
  static const auto selection = ToolkitFunction<P (*)(P)>("gtk_tree_view_get_selection");
  static const auto selected = ToolkitFunction<int (*)(P, P*, P)>("gtk_tree_selection_get_selected");
  static const auto pathOf = ToolkitFunction<P (*)(P, P)>("gtk_tree_model_get_path");
  static const auto indices = ToolkitFunction<int* (*)(P)>("gtk_tree_path_get_indices");
  static const auto freePath = ToolkitFunction<void (*)(P)>("gtk_tree_path_free");
  static const auto cursor = ToolkitFunction<void (*)(P, P*, P*)>("gtk_tree_view_get_cursor");
  static const auto range = ToolkitFunction<int (*)(P, P*, P*)>("gtk_tree_view_get_visible_range");
  static const auto backgroundArea = ToolkitFunction<void (*)(P, P, P, int*)>("gtk_tree_view_get_background_area");
  static const auto visibleRect = ToolkitFunction<void (*)(P, int*)>("gtk_tree_view_get_visible_rect");
  static const auto fromIndex = ToolkitFunction<P (*)(int, ...)>("gtk_tree_path_new_from_indices");
  static const auto selectedItem = ToolkitFunction<P (*)(P)>("gtk_menu_shell_get_selected_item");
  static const auto children = ToolkitFunction<P (*)(P)>("gtk_container_get_children");
  static const auto nth = ToolkitFunction<int (*)(P, P)>("g_list_index");
  static const auto release = ToolkitFunction<void (*)(P)>("g_list_free");
  TOpenList r;
  EXPECT_TRUE(get && accessible && widget && isA && treeType && shellType && selection && selected && pathOf &&
              indices && freePath && cursor && range && backgroundArea && visibleRect && fromIndex && selectedItem && children && nth && release);
  int shown = 0;
  get(ABox->GetHandle(), "popup-shown", &shown, nullptr);
  P acc = shown ? accessible(ABox->GetHandle()) : nullptr;
  P list = acc ? widget(acc) : nullptr;
  if (!list) return r;
  r.Open = true;
  auto row = [&](P APath) {
    const int i = APath ? indices(APath)[0] : -1;
    if (APath) freePath(APath);
    return i;
  };
  if (isA(list, treeType())) {
    r.Scrolled = true;
    P model = nullptr;
    alignas(8) char iter[64] = {};  // a GtkTreeIter
    if (selected(selection(list), &model, iter)) r.Highlighted = row(pathOf(model, iter));
    P at = nullptr, column = nullptr;
    cursor(list, &at, &column);
    r.Cursor = row(at);
    P first = nullptr, last = nullptr;
    if (range(list, &first, &last)) {
      r.First = row(first);
      r.Last = row(last);
    }
    // The highlighted row lies whole in the part of the list shown.
    if (r.Highlighted >= 0) {
      P path = fromIndex(r.Highlighted, -1);
      int area[4] = {0, 0, 0, 0}, visible[4] = {0, 0, 0, 0};  // GdkRectangle
      backgroundArea(list, path, nullptr, area);
      visibleRect(list, visible);
      freePath(path);
      r.HighlightedShown = area[3] > 0 && area[1] >= 0 && area[1] + area[3] <= visible[3];
    }
  } else if (isA(list, shellType())) {
    P item = selectedItem(list);
    if (item) {
      P items = children(list);
      r.Highlighted = nth(items, item);
      release(items);
    }
    r.Cursor = r.Highlighted;
    r.HighlightedShown = r.Highlighted >= 0;
  }
  return r;
}

std::string Describe(const TOpenList& AList) {
  if (!AList.Open) return "closed";
  return std::string(AList.Scrolled ? "scrolled list" : "menu") + ", row " + std::to_string(AList.Highlighted) +
         (AList.HighlightedShown ? " highlighted on the screen" : " highlighted off the screen") + ", keys from row " +
         std::to_string(AList.Cursor) +
         (AList.Scrolled ? ", rows " + std::to_string(AList.First) + " to " + std::to_string(AList.Last) + " shown" : "");
}

// Opens ABox's list by a click on its arrow or by Alt+Down and waits until
// it stands; false when it did not open.
bool OpenList(wxComboBox* ABox, bool AByKey) {
  if (AByKey) {
    if (!VxFocus(ABox) || !VxPressKey(WXK_DOWN, wxMOD_ALT, ABox)) return false;
  } else if (!VxClickAt(ABox, wxPoint(ABox->GetSize().x - 8, ABox->GetSize().y / 2))) {
    return false;
  }
  if (!VxWaitFor([ABox] { return DropDownListHeight(ABox) > 0; }, 30000)) return false;
  // Until the toolkit and the box are done with its place and its rows.
  VxRunPendingEvents(300);
  return true;
}

bool CloseList(wxComboBox* ABox, int AKey) {
  VxPressKey(AKey);
  const bool closed = VxWaitFor([ABox] { return DropDownListHeight(ABox) == 0; }, 30000);
  VxRunPendingEvents(100);
  return closed;
}

// Counts what the toolkit reports as critical or as a warning while it
// lives (the toolkit prints such a report and goes on).
class TToolkitReports {
 public:
  TToolkitReports() {
    static const auto set = ToolkitFunction<unsigned (*)(const char*, int, void (*)(const char*, int, const char*, void*), void*)>(
        "g_log_set_handler");
    EXPECT_NE(set, nullptr);
    constexpr int kCritical = 1 << 3, kWarning = 1 << 4;  // G_LOG_LEVEL_CRITICAL, G_LOG_LEVEL_WARNING
    for (const char* domain : {"Gtk", "GLib", "GLib-GObject", "Gdk"})
      if (set) FHandlers.emplace_back(domain, set(domain, kCritical | kWarning, &Report, this));
  }
  ~TToolkitReports() {
    static const auto remove = ToolkitFunction<void (*)(const char*, unsigned)>("g_log_remove_handler");
    for (const auto& [domain, id] : FHandlers)
      if (remove) remove(domain, id);
  }
  TToolkitReports(const TToolkitReports&) = delete;
  TToolkitReports& operator=(const TToolkitReports&) = delete;
  // The number of reports, and the first.
  int Count = 0;
  std::string First;

 private:
  static void Report(const char* ADomain, int, const char* AMessage, void* ASelf) {
    auto* self = static_cast<TToolkitReports*>(ASelf);
    if (self->Count++ == 0) self->First = std::string(ADomain) + ": " + AMessage;
  }
  std::vector<std::pair<const char*, unsigned>> FHandlers;
};

}  // namespace

// A box of 1,000 rows or more (its list a scrolled list) opens on the
// chosen row, highlighted on the screen, with the keys going on from it,
// every time it opens, by a click or by the keys; Down and Return then
// choose the row after it, the row the user sees highlighted.
TEST(ComboBoxes, AScrolledListOpensOnTheChosenRowEveryTime) {
  Host h;
  h.Show();
  const int rows = static_cast<int>(kRowsForAList) + 200;
  for (const auto& [name, make] : BoxKinds()) {
    SCOPED_TRACE(name);
    wxComboBox* box = make(h.Panel);
    wxWindow* outer = box->GetParent() == h.Panel ? static_cast<wxWindow*>(box) : box->GetParent();
    outer->SetSize(10, 10, 220, -1);
    wxArrayString lines;
    for (int i = 0; i < rows; ++i) lines.Add(StrToWx(RowText(i)));
    static_cast<wxItemContainer*>(box)->Append(lines);
    box->SetSelection(600);
    ASSERT_TRUE(VxWaitClickable(outer));
    int chosen = 600;
    for (const bool byKey : {false, true, false, true}) {
      SCOPED_TRACE(byKey ? "opened by Alt+Down" : "opened by a click");
      ASSERT_TRUE(OpenList(box, byKey)) << "no list opened";
      const TOpenList open = OpenListOf(box);
      EXPECT_TRUE(open.Scrolled);
      EXPECT_TRUE(open.Highlighted == chosen && open.HighlightedShown && open.Cursor == chosen)
          << Describe(open) << ", chosen " << chosen;
      // Down and Return: the row after the one highlighted.
      VxPressKey(WXK_DOWN);
      ASSERT_TRUE(CloseList(box, WXK_RETURN));
      ++chosen;
      EXPECT_EQ(box->GetSelection(), chosen);
      EXPECT_EQ(WxToStr(box->GetValue()), RowText(chosen));
    }
    delete outer;
  }
}

// The keys in a list of 1,000 rows or more (a scrolled list, no menu) make
// the toolkit report nothing: a list's key handler asked the list for the
// selected item of a menu.
TEST(ComboBoxes, KeysInAScrolledListMakeTheToolkitReportNothing) {
  Host h;
  h.Show();
  const int rows = static_cast<int>(kRowsForAList) + 200;
  for (const auto& [name, make] : BoxKinds()) {
    SCOPED_TRACE(name);
    wxComboBox* box = make(h.Panel);
    wxWindow* outer = box->GetParent() == h.Panel ? static_cast<wxWindow*>(box) : box->GetParent();
    outer->SetSize(10, 10, 220, -1);
    wxArrayString lines;
    for (int i = 0; i < rows; ++i) lines.Add(StrToWx(RowText(i)));
    static_cast<wxItemContainer*>(box)->Append(lines);
    box->SetSelection(600);
    ASSERT_TRUE(VxWaitClickable(outer));
    TToolkitReports reports;
    ASSERT_TRUE(OpenList(box, true)) << "no list opened";
    for (const int key : {WXK_DOWN, WXK_UP, WXK_PAGEDOWN, WXK_PAGEUP, WXK_END, WXK_HOME, WXK_DOWN})
      VxPressKey(key);
    ASSERT_TRUE(CloseList(box, WXK_RETURN));
    EXPECT_EQ(box->GetSelection(), 1);
    EXPECT_EQ(reports.Count, 0) << "the first: " << reports.First;
    delete outer;
  }
}

// An editable box opens its list on the row that equals its text (one of
// its rows, set by the owner or typed), or on no row when no row equals it;
// Return in the untouched list closes it and keeps the text. As menu (a box
// of a few rows, like the Creator's Length of Words) and as scrolled list
// (1,000 rows or more); opened by Alt+Down and by a click.
TEST(ComboBoxes, AnEditableBoxOpensOnTheRowOfItsTextAndReturnKeepsIt) {
  Host h;
  h.Show();
  const std::vector<std::string> few = {"1", "2", "3", "4", "5", "10", "15", "25", "1-3", "2-5", "3-6", "3-10"};
  std::vector<std::string> many;
  for (int i = 0; i < static_cast<int>(kRowsForAList) + 200; ++i) many.push_back(RowText(i));
  struct TKind {
    const char* Name;
    std::function<wxComboBox*(wxWindow*)> Make;
  };
  const TKind kinds[] = {
      {"TComboBox with a count of rows, as the Creator's boxes",
       [](wxWindow* p) {
         auto* b = new TComboBox(nullptr, p);
         ApplyDropDownCount(b, 15);
         return b;
       }},
      {"TTextComboBox", [](wxWindow* p) { return new TTextComboBox(nullptr, p); }},
      {"editable TIDComboBox", [](wxWindow* p) { return (new TIDComboBox(nullptr, p))->Box(); }},
      {"combo box without a count",
       [](wxWindow* p) {
         return new TComboRowsHeldOnFill<wxComboBox>(p, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                                     nullptr, wxCB_DROPDOWN);
       }},
  };
  struct TText {
    const char* Name;
    std::function<std::string(const std::vector<std::string>&)> Text;
    bool Typed;
  };
  const TText texts[] = {
      {"the text of a row in the middle, set by the owner", [](const auto& r) { return r[r.size() - 2]; }, false},
      {"the text of a row, typed", [](const auto& r) { return r[r.size() / 2]; }, true},
      {"a text no row equals, set by the owner", [](const auto&) { return std::string("3-7"); }, false},
      {"a text no row equals, typed", [](const auto&) { return std::string("2-9"); }, true},
  };
  for (const TKind& kind : kinds)
    for (const std::vector<std::string>* rows : {&few, static_cast<const std::vector<std::string>*>(&many)}) {
      SCOPED_TRACE(std::string(kind.Name) + ", " + std::to_string(rows->size()) + " rows");
      wxComboBox* box = kind.Make(h.Panel);
      wxWindow* outer = box->GetParent() == h.Panel ? static_cast<wxWindow*>(box) : box->GetParent();
      outer->SetSize(10, 10, 220, -1);
      wxArrayString lines;
      for (const std::string& r : *rows) lines.Add(StrToWx(r));
      static_cast<wxItemContainer*>(box)->Append(lines);
      ASSERT_TRUE(VxWaitClickable(outer));
      for (const TText& t : texts)
        for (const bool byKey : {true, false}) {
          if (t.Typed && !byKey) continue;  // the focus is in the box: the keys open it
          SCOPED_TRACE(std::string(t.Name) + (byKey ? ", opened by Alt+Down" : ", opened by a click"));
          const std::string text = t.Text(*rows);
          if (t.Typed) {
            ASSERT_TRUE(VxReplaceTextIn(box, text));
          } else {
            box->SetValue(StrToWx(text));
          }
          ASSERT_EQ(WxToStr(box->GetValue()), text);
          const auto at = std::find(rows->begin(), rows->end(), text);
          const int row = at == rows->end() ? -1 : static_cast<int>(at - rows->begin());
          ASSERT_TRUE(OpenList(box, byKey)) << "no list opened";
          const TOpenList open = OpenListOf(box);
          EXPECT_EQ(open.Scrolled, rows == &many);
          if (row >= 0) {
            EXPECT_TRUE(open.Highlighted == row && open.HighlightedShown && open.Cursor == row)
                << Describe(open) << ", the text's row " << row;
          } else {
            EXPECT_EQ(open.Highlighted, -1) << Describe(open);
          }
          ASSERT_TRUE(CloseList(box, WXK_RETURN)) << "Return left the list open";
          EXPECT_EQ(WxToStr(box->GetValue()), text);
          EXPECT_EQ(box->GetSelection(), row);
        }
      delete outer;
    }
}

// ---- ID combo box ---------------------------------------------------------

TEST(IDComboBox, NewBoxAndSelectionByIds) {
  Host h;
  auto* c = new TIDComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->SelectedIntId(), -1);
  EXPECT_TRUE(IsNotGiven(c->SelectedStrId()));
  EXPECT_EQ(c->Count(), 0);
  EXPECT_EQ(c->DropDownCount(), 16);
  EXPECT_TRUE(c->AllowEditing());
  EXPECT_EQ(c->SelectFirstItem(), -1);

  EXPECT_EQ(c->AddItem("One", "one", 1), 0);
  EXPECT_EQ(c->AddItem("Two", "two", 2), 1);
  EXPECT_EQ(c->AddItem("Two again", "two2", 2), 2);
  EXPECT_EQ(c->AddItemByTextIndex(17, "tx", 3), 3);
  EXPECT_EQ(Line(c, 3), "");
  EXPECT_EQ(c->GetItemTextIndex(3), 17);
  EXPECT_EQ(c->GetItemTextIndex(0), -1);
  EXPECT_EQ(c->GetItemCaption(3), "");
  EXPECT_EQ(c->GetItemIntId(9), -1);
  EXPECT_EQ(c->GetItemCaption(-1), "");

  int events = 0;
  c->OnSelectionChange = [&](TComponent*, const std::string&, int32_t) { ++events; };
  c->OnChange = [&](TComponent*) { ++events; };

  // Duplicate integer ids: the first wins. Setters fire nothing.
  c->SetSelectedIntId(2);
  EXPECT_EQ(c->GetSelection(), 1);
  EXPECT_EQ(c->SelectedStrId(), "two");
  // String ids are compared exactly.
  c->SetSelectedStrId("TWO2");
  EXPECT_EQ(c->GetSelection(), 1);
  c->SetSelectedStrId("two2");
  EXPECT_EQ(c->GetSelection(), 2);
  EXPECT_EQ(c->SelectedIntId(), 2);
  // An unknown id changes nothing.
  c->SetSelectedIntId(99);
  EXPECT_EQ(c->GetSelection(), 2);
  // The id already selected: the line is not set again.
  c->SetSelection(0);
  c->SetSelectedIntId(2);
  EXPECT_EQ(c->GetSelection(), 0);
  EXPECT_EQ(events, 0);

  EXPECT_EQ(c->SelectFirstItem(), 1);
  EXPECT_EQ(c->SelectedStrId(), "one");
  EXPECT_EQ(c->IndexOfIds(2, "two2"), 2);
  EXPECT_EQ(c->IndexOfIds(2, "one"), -1);

  // Re-captioning the selected item shows the new text.
  c->SetItemCaption(0, "Uno");
  EXPECT_EQ(Line(c, 0), "Uno");
  EXPECT_EQ(WxToStr(c->GetValue()), "Uno");
  EXPECT_EQ(c->GetItemCaption(0), "Uno");
  EXPECT_EQ(c->SelectedStrId(), "one");

  c->Clear();
  EXPECT_EQ(c->Count(), 0);
  EXPECT_EQ(c->GetCount(), 0u);
  EXPECT_EQ(c->SelectedIntId(), -1);
  EXPECT_TRUE(IsNotGiven(c->SelectedStrId()));
  EXPECT_EQ(events, 0);
}

TEST(IDComboBox, UserChoiceAndDeletion) {
  Host h;
  auto* c = new TIDComboBox(nullptr, h.Panel);
  std::vector<std::string> log;
  c->OnSelectionChange = [&](TComponent* s, const std::string& sid, int32_t iid) {
    EXPECT_EQ(s, c);
    log.push_back("sel:" + sid + ":" + std::to_string(iid));
  };
  c->OnChange = [&](TComponent*) { log.push_back("change"); };
  c->AddItem("A", "a", 10);
  c->AddItem("B", "b", 20);
  c->AddItem("C", "c", 30);

  c->Change(-1);  // nothing chosen: no ids, no events
  EXPECT_TRUE(log.empty());
  c->Change(1);
  EXPECT_EQ(log, (std::vector<std::string>{"sel:b:20", "change"}));
  EXPECT_EQ(c->SelectedIntId(), 20);

  // Deleting the selected last item selects the new last one and fires both events.
  log.clear();
  c->SetSelectedIntId(30);
  EXPECT_FALSE(c->DeleteItem(3));
  EXPECT_FALSE(c->DeleteItem(-1));
  EXPECT_TRUE(c->DeleteItem(2));
  EXPECT_EQ(c->Count(), 2);
  EXPECT_EQ(c->GetCount(), 2u);
  EXPECT_EQ(c->GetSelection(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"sel:b:20", "change"}));

  // Deleting by ids removes every match; ids that match nothing give false.
  c->AddItem("B2", "b", 20);
  c->AddItem("D", "d", 40);
  EXPECT_FALSE(c->DeleteItemById("B", 20));
  EXPECT_TRUE(c->DeleteItemById("b", 20));
  ASSERT_EQ(c->Count(), 2);
  EXPECT_EQ(Line(c, 0), "A");
  EXPECT_EQ(Line(c, 1), "D");
  EXPECT_EQ(c->SelectedStrId(), "d");  // the item that follows the lowest deleted one

  // The last remaining item: deleting it fires nothing and keeps the ids.
  c->Clear();
  c->AddItem("Only", "only", 1);
  c->Change(0);
  log.clear();
  EXPECT_TRUE(c->DeleteItem(0));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(c->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(c->SelectedIntId(), 1);
  EXPECT_EQ(c->SelectedStrId(), "only");
}

// The wheel moves from the row the box holds, also while a typed text that
// matches no row stands in its field: holding row 2, with "zzz" typed, a
// turn down chooses row 3 and a turn up row 1 (both chose row 0: the turn
// started from the toolkit's "no row").
TEST(IDComboBox, WheelMovesFromTheHeldRowPastATypedText) {
  Host h;
  h.Frame->SetClientSize(400, 200);
  auto* c = new TIDComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 240, c->GetBestSize().y);
  for (int i = 0; i < 6; ++i) c->AddItem("Row " + std::to_string(i), "r" + std::to_string(i), 10 * i);
  std::vector<int32_t> chosen;
  c->OnSelectionChange = [&](TComponent*, const std::string&, int32_t AIntId) { chosen.push_back(AIntId); };
  h.Show();
  ASSERT_TRUE(VxWaitClickable(c->Box()));
  for (const bool up : {false, true}) {
    SCOPED_TRACE(up ? "wheel up" : "wheel down");
    c->SetSelectedIntId(20);
    ASSERT_EQ(c->GetSelection(), 2);
    ASSERT_TRUE(VxReplaceTextIn(c->Box(), "zzz"));
    ASSERT_TRUE(VxWaitFor([&] { return WxToStr(c->GetValue()) == "zzz"; }));
    EXPECT_EQ(c->SelectedIntId(), 20) << "typing changed the held row";
    chosen.clear();
    ASSERT_TRUE(VxWheelAt(c->Box(), wxPoint(20, c->Box()->GetSize().y / 2), up));
    const int32_t want = up ? 10 : 30;
    EXPECT_TRUE(VxWaitFor([&] { return c->SelectedIntId() == want; })) << c->SelectedIntId();
    EXPECT_EQ(c->GetSelection(), want / 10);
    EXPECT_EQ(WxToStr(c->GetValue()), "Row " + std::to_string(want / 10));
    EXPECT_EQ(chosen, (std::vector<int32_t>{want}));
  }
}

// In an editable box, a typed text that is a row's caption chooses that row,
// as a choice from the list does: the ids follow and both events fire once.
// (Typing "Row 2" showed it while the box held row 0.) A text that is no
// row's caption (other letter case, a row that is not there) leaves the ids;
// the caption of the row held fires nothing. With two rows of one caption
// the first is chosen.
TEST(IDComboBox, ATypedCaptionChoosesItsRow) {
  Host h;
  h.Frame->SetClientSize(400, 200);
  auto* c = new TIDComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 240, c->GetBestSize().y);
  for (int i = 0; i < 5; ++i) c->AddItem("Row " + std::to_string(i), "r" + std::to_string(i), 10 * i);
  c->AddItem("Row 2", "again", 99);
  std::vector<std::string> log;
  c->OnSelectionChange = [&](TComponent*, const std::string& sid, int32_t iid) {
    log.push_back("sel:" + sid + ":" + std::to_string(iid));
  };
  c->OnChange = [&](TComponent*) { log.push_back("change"); };
  h.Show();
  ASSERT_TRUE(VxWaitClickable(c->Box()));
  struct TCase {
    const char* Typed;
    int32_t HeldIntId;
    const char* HeldStrId;
    std::vector<std::string> Log;
  };
  const TCase cases[] = {
      {"Row 2", 20, "r2", {"sel:r2:20", "change"}},
      {"Row 4", 40, "r4", {"sel:r4:40", "change"}},
      {"row 3", 0, "r0", {}},
      {"Row 9", 0, "r0", {}},
      {"Row 0", 0, "r0", {}},
      {"Row 2 ", 20, "r2", {"sel:r2:20", "change"}},  // the caption passes by on the way
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::string("typed \"") + k.Typed + "\"");
    c->SetSelectedIntId(0);
    ASSERT_EQ(c->GetSelection(), 0);
    log.clear();
    ASSERT_TRUE(VxReplaceTextIn(c->Box(), k.Typed));
    EXPECT_EQ(WxToStr(c->GetValue()), k.Typed);
    EXPECT_EQ(c->SelectedIntId(), k.HeldIntId);
    EXPECT_EQ(c->SelectedStrId(), k.HeldStrId);
    EXPECT_EQ(log, k.Log);
  }
  // A row chosen by a key after a typed caption is reported once, and the
  // box holds the row it shows.
  c->SetSelectedIntId(0);
  ASSERT_TRUE(VxReplaceTextIn(c->Box(), "Row 3"));
  ASSERT_EQ(c->SelectedIntId(), 30);
  log.clear();
  ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_NONE, c->Box()));
  ASSERT_TRUE(VxWaitFor([&] { return log.size() >= 2; })) << "the key chose no row";
  const int shown = c->GetSelection();
  ASSERT_GE(shown, 0);
  EXPECT_EQ(c->SelectedIntId(), c->GetItemIntId(shown));
  EXPECT_EQ(log, (std::vector<std::string>{"sel:" + c->GetItemStrId(shown) + ":" + std::to_string(c->GetItemIntId(shown)),
                                           "change"}));
}

TEST(IDComboBox, SortingKeepsRecordsWithLinesAndSelection) {
  Host h;
  auto* c = new TIDComboBox(nullptr, h.Panel);
  c->AddItem("Zebra", "z", 1);
  c->AddItem("\xC3\x89lan", "e", 2);  // Élan
  c->AddItem("apple", "a", 3);
  c->SetSelectedIntId(1);
  c->SetSorted(true);
  EXPECT_TRUE(c->Sorted());
  EXPECT_EQ(Line(c, 0), "apple");
  EXPECT_EQ(Line(c, 1), "\xC3\x89lan");
  EXPECT_EQ(Line(c, 2), "Zebra");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c->GetItemCaption(i), Line(c, i));
  EXPECT_EQ(c->GetItemStrId(0), "a");
  EXPECT_EQ(c->GetSelection(), 2);
  EXPECT_EQ(c->SelectedStrId(), "z");

  // Appending never sorts.
  c->AddItem("Banana", "b", 4);
  EXPECT_EQ(Line(c, 3), "Banana");
  // A line added behind the box's back breaks the pairing: sorting then does nothing.
  c->Box()->Append("0 outside");
  c->SortItems();
  EXPECT_EQ(Line(c, 3), "Banana");
  EXPECT_EQ(Line(c, 0), "apple");
}

TEST(IDComboBox, AllowEditingSwitchesEditability) {
  Host h;
  auto* c = new TIDComboBox(nullptr, h.Panel);
  c->SetAllowEditing(false);
  EXPECT_FALSE(c->AllowEditing());
  EXPECT_FALSE(c->IsEditable());
  c->SetAllowEditing(true);
  EXPECT_TRUE(c->IsEditable());
}

// With AllowEditing off the box is a drop-down list: a real click on its
// text opens the list, and its text takes no focus, so no caret and no typed
// key reaches it. With editing on, a click on the text goes into the text.
// (The box stayed a text field with a caret, and a click on its text opened
// nothing.)
TEST(IDComboBox, WithoutEditingAClickOnTheTextOpensTheList) {
  Host h;
  h.Show();
  auto* c = new TIDComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 220, -1);
  c->AddItem("One", "one", 1);
  c->AddItem("Two", "two", 2);
  c->SetSelectedIntId(1);
  c->SetAllowEditing(false);
  EXPECT_FALSE(c->AllowEditing());
  ASSERT_TRUE(VxWaitClickable(c));
  const wxPoint onText(20, c->GetSize().y / 2);
  ASSERT_TRUE(VxClickAt(c, onText));
  EXPECT_TRUE(VxWaitFor([c] { return DropDownListHeight(c->Box()) > 0; }, 30000)) << "no list opened";
  VxPressKey(WXK_ESCAPE);
  EXPECT_TRUE(VxWaitFor([c] { return DropDownListHeight(c->Box()) == 0; }, 30000));
  VxRunPendingEvents(100);
  VxTypeText("x");
  EXPECT_EQ(WxToStr(c->GetValue()), "One");

  c->SetAllowEditing(true);
  ASSERT_TRUE(VxWaitClickable(c));
  ASSERT_TRUE(VxClickAt(c, onText));
  VxRunPendingEvents(300);
  EXPECT_EQ(DropDownListHeight(c->Box()), 0);
  ASSERT_TRUE(VxExpectFocusIn(c));
  VxTypeText("x");
  EXPECT_NE(WxToStr(c->GetValue()), "One");
}

// Without editing the box is the toolkit's drop-down list, not a text field
// (the box used to be a read-only text field that looked editable). A user
// opens it with a click, chooses with the arrow keys and Return or by typing
// a line's first letter, and every choice reports its ids.
TEST(IDComboBox, WithoutEditingItIsADropDownListChosenByMouseAndKeys) {
  Host h;
  h.Show();
  VxRunPendingEvents(100);
  auto* c = new TIDComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 220, -1);
  for (const char* s : {"One", "Two", "Three", "Four"}) c->AddItem(s, AsciiLowerCase(s), c->Count() + 1);
  c->SetAllowEditing(false);
  c->SetSelectedIntId(1);
  std::vector<std::string> log;
  c->OnSelectionChange = [&](TComponent* s, const std::string& sid, int32_t iid) {
    EXPECT_EQ(s, c);
    log.push_back(sid + ":" + std::to_string(iid));
  };
  c->OnChange = [&](TComponent*) { log.push_back("change"); };
  VxRunPendingEvents(100);
  EXPECT_EQ(TextFieldsIn(c->Box()->GetHandle()), 0);
  EXPECT_EQ(WxToStr(c->GetValue()), "One");
  EXPECT_EQ(c->GetSize().x, 220);
  // For looking at: a button-like box showing "One", no text field.
  EXPECT_EQ(std::system(("import -window root " + std::string(VX_BINARY_DIR) + "/gui_idcombo_list.png").c_str()), 0);

  // A click on the shown text opens the list; Down and Return choose the next line.
  ASSERT_TRUE(VxClickAt(c, wxPoint(20, c->GetSize().y / 2)));
  ASSERT_TRUE(VxWaitFor([c] { return DropDownListHeight(c->Box()) > 0; }, 30000)) << "no list opened";
  VxRunPendingEvents(100);
  VxPressKey(WXK_DOWN);
  VxPressKey(WXK_RETURN);
  ASSERT_TRUE(VxWaitFor([c] { return DropDownListHeight(c->Box()) == 0; }, 30000));
  ASSERT_TRUE(VxWaitFor([&] { return c->SelectedIntId() == 2; }, 30000));
  EXPECT_EQ(log, (std::vector<std::string>{"two:2", "change"}));
  EXPECT_EQ(WxToStr(c->GetValue()), "Two");
  ASSERT_TRUE(VxExpectFocusIn(c));

  // With the list closed: an arrow key chooses the next line; a letter the
  // next line that begins with it (from the top again after the last one);
  // a key no line begins with changes nothing.
  struct Step {
    int Key;
    const char* Shown;
  };
  const Step steps[] = {{WXK_DOWN, "Three"}, {'f', "Four"}, {'t', "Two"}, {'t', "Three"},
                        {'o', "One"},      {'x', "One"},    {'9', "One"}, {'T', "Two"}};
  for (const Step& st : steps) {
    log.clear();
    const std::string before = WxToStr(c->GetValue());
    ASSERT_TRUE(VxPressKey(st.Key, wxMOD_NONE, c));
    if (before != st.Shown) {
      ASSERT_TRUE(VxWaitFor([&] { return WxToStr(c->GetValue()) == st.Shown; }, 30000)) << "key " << st.Key;
    }
    VxRunPendingEvents(50);
    EXPECT_EQ(WxToStr(c->GetValue()), st.Shown) << "key " << st.Key;
    EXPECT_EQ(c->GetItemCaption(c->IndexOfIntId(c->SelectedIntId())), st.Shown);
    if (before != st.Shown) {
      EXPECT_EQ(log, (std::vector<std::string>{c->SelectedStrId() + ":" + std::to_string(c->SelectedIntId()), "change"}));
    } else {
      EXPECT_TRUE(log.empty()) << "key " << st.Key;
    }
  }
  EXPECT_EQ(TextFieldsIn(c->Box()->GetHandle()), 0);

  // Return with the list closed presses the window's default button, as it
  // does in a text field (a dialog is ended with it); it opens no list.
  auto* ok = new wxButton(h.Panel, wxID_OK, "OK", wxPoint(10, 80));
  h.Frame->SetDefaultItem(ok);
  int pressed = 0;
  ok->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++pressed; });
  log.clear();
  ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, c));
  ASSERT_TRUE(VxWaitFor([&] { return pressed == 1; }, 30000)) << "the default button was not pressed";
  VxRunPendingEvents(300);  // no list may open
  EXPECT_EQ(DropDownListHeight(c->Box()), 0);
  EXPECT_TRUE(log.empty());
  // Space and Alt+Down still open the list.
  for (const auto& [key, mods] : {std::pair<int, int>{' ', wxMOD_NONE}, {WXK_DOWN, wxMOD_ALT}}) {
    ASSERT_TRUE(VxPressKey(key, mods, c));
    ASSERT_TRUE(VxWaitFor([c] { return DropDownListHeight(c->Box()) > 0; }, 30000)) << "no list opened by " << key;
    VxPressKey(WXK_ESCAPE);
    ASSERT_TRUE(VxWaitFor([c] { return DropDownListHeight(c->Box()) == 0; }, 30000));
  }
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(WxToStr(c->GetValue()), "Two");
}

// Switching AllowEditing while the box is shown makes a box of the other
// kind that keeps everything the owner set and the user chose: lines, ids,
// selection, place, size, font, tooltip, drop-down count, enabled state, its
// place in the tab order, the focus and the handlers.
TEST(IDComboBox, SwitchingEditingKeepsLinesSelectionPlaceAndHandlers) {
  Host h;
  auto* before = new wxTextCtrl(h.Panel, wxID_ANY, "", wxPoint(10, 10), wxSize(100, -1));
  auto* c = new TIDComboBox(nullptr, h.Panel);
  auto* after = new wxTextCtrl(h.Panel, wxID_ANY, "", wxPoint(10, 120), wxSize(100, -1));
  c->SetSize(20, 60, 240, -1);
  for (const char* s : {"Alpha", "Beta", "Gamma"}) c->AddItem(s, AsciiLowerCase(s), 10 * (c->Count() + 1));
  c->SetSelectedStrId("beta");
  wxFont font = c->GetFont();
  font.SetPointSize(font.GetPointSize() + 3);
  c->SetFont(font);
  c->SetToolTip("Pick one");
  c->SetDropDownCount(2);
  std::vector<std::string> log;
  c->OnSelectionChange = [&](TComponent*, const std::string& sid, int32_t) { log.push_back(sid); };
  c->OnChange = [&](TComponent*) { log.push_back("change"); };
  h.Show();
  VxRunPendingEvents(100);
  ASSERT_GT(TextFieldsIn(c->Box()->GetHandle()), 0);
  ASSERT_TRUE(VxFocus(c));

  const wxRect place = c->GetRect();
  for (const bool editing : {false, true, false}) {
    SCOPED_TRACE(editing ? "editing" : "list");
    c->SetAllowEditing(editing);
    VxRunPendingEvents(100);
    EXPECT_EQ(c->AllowEditing(), editing);
    EXPECT_EQ(c->IsEditable(), editing);
    EXPECT_EQ(TextFieldsIn(c->Box()->GetHandle()) > 0, editing);
    EXPECT_EQ(c->GetRect(), place);
    EXPECT_EQ(c->Box()->GetRect(), wxRect(wxPoint(0, 0), c->GetClientSize()));
    ASSERT_EQ(c->GetCount(), 3u);
    EXPECT_EQ(Line(c, 0), "Alpha");
    EXPECT_EQ(Line(c, 2), "Gamma");
    EXPECT_EQ(c->GetSelection(), 1);
    EXPECT_EQ(WxToStr(c->GetValue()), "Beta");
    EXPECT_EQ(c->SelectedIntId(), 20);
    EXPECT_EQ(c->Box()->GetFont().GetPointSize(), font.GetPointSize());
    ASSERT_NE(c->Box()->GetToolTip(), nullptr);
    EXPECT_EQ(c->Box()->GetToolTip()->GetTip(), "Pick one");
    EXPECT_EQ(AppliedDropDownCount(c->Box()), 2);
    EXPECT_TRUE(VxExpectFocusIn(c)) << "the focus left the box";
    EXPECT_TRUE(log.empty());
  }

  // A box made while the frame reads right to left reads right to left.
  c->SetLayoutDirection(wxLayout_RightToLeft);
  for (const bool editing : {true, false}) {
    c->SetAllowEditing(editing);
    VxRunPendingEvents(50);
    EXPECT_EQ(VxWidgetDirection(c->Box()->GetHandle()), 2) << (editing ? "editing" : "list");
  }
  c->SetLayoutDirection(wxLayout_LeftToRight);
  VxRunPendingEvents(50);
  EXPECT_EQ(VxWidgetDirection(c->Box()->GetHandle()), 1);

  // The new list takes its place in the tab order and reports the user's choice.
  ASSERT_TRUE(VxFocus(before));
  ASSERT_TRUE(VxPressKey(WXK_TAB, wxMOD_NONE, before));
  ASSERT_TRUE(VxExpectFocusIn(c));
  ASSERT_TRUE(VxPressKey(WXK_UP, wxMOD_NONE, c));
  ASSERT_TRUE(VxWaitFor([&] { return c->SelectedStrId() == "alpha"; }, 30000));
  EXPECT_EQ(log, (std::vector<std::string>{"alpha", "change"}));
  ASSERT_TRUE(VxPressKey(WXK_TAB, wxMOD_NONE, c));
  ASSERT_TRUE(VxExpectFocusIn(after));

  // A disabled box stays disabled as the other kind.
  c->Disable();
  c->SetAllowEditing(true);
  VxRunPendingEvents(100);
  EXPECT_FALSE(c->Box()->IsEnabled());
  c->Enable();
  EXPECT_TRUE(c->Box()->IsEnabled());

  // Switched back to editing, the text takes typed keys again.
  log.clear();
  ASSERT_TRUE(VxClickAt(c, wxPoint(20, c->GetSize().y / 2)));
  ASSERT_TRUE(VxExpectFocusIn(c));
  VxPressKey(WXK_END);
  ASSERT_TRUE(VxTypeText("x"));
  EXPECT_TRUE(VxWaitFor([&] { return WxToStr(c->GetValue()) == "Alphax"; }, 30000)) << WxToStr(c->GetValue());
}

// A handler that switches the box while the box reports the user's choice:
// the old box goes once its event is over.
TEST(IDComboBox, SwitchingEditingFromTheBoxsOwnEvent) {
  Host h;
  auto* c = new TIDComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 220, -1);
  c->AddItem("List", "list", 1);
  c->AddItem("Edit", "edit", 2);
  c->SetAllowEditing(false);
  c->SetSelectedIntId(1);
  int changes = 0;
  c->OnChange = [&](TComponent*) {
    ++changes;
    c->SetAllowEditing(c->SelectedStrId() == "edit");
  };
  h.Show();
  VxRunPendingEvents(100);
  ASSERT_TRUE(VxFocus(c));
  ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_NONE, c));
  ASSERT_TRUE(VxWaitFor([&] { return c->AllowEditing() && c->GetChildren().size() == 1u; }, 30000));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(WxToStr(c->GetValue()), "Edit");
  EXPECT_GT(TextFieldsIn(c->Box()->GetHandle()), 0);
}

// ---- boxes whose lines can only be chosen --------------------------------

// Every box whose lines cannot be typed is the toolkit's drop-down list: no
// text field among its widgets, a real click on its shown text opens the
// list, Down and Return choose the next line, a typed letter jumps to the
// next line that begins with it, and each choice comes as the box's OnChange
// with its value following. (These boxes were read-only text fields with a
// caret that looked editable, and a click on the text opened nothing.)
TEST(ListOnlyComboBoxes, ChosenByRealClicksAndKeysWithoutATextField) {
  struct Kind {
    const char* Name;
    std::function<wxComboBox*(wxWindow*)> Make;
    std::function<std::string(wxComboBox*)> Value;  // the control's own value, as text
    int Letter;                                     // typed after Down
    const char* AfterLetter;                        // the line shown then
    const char* ValueAfterLetter;                   // and the control's value
    // The control that reports the choice, when the box is part of one.
    std::function<TComponent*(wxComboBox*)> Owner = nullptr;
    // The owner places the box itself.
    bool PlacedByOwner = false;
  };
  // A box inside its frame: the frame reports the choice.
  const auto frame = [](wxComboBox* c) -> TComponent* { return static_cast<TSwitchableComboBox*>(c->GetParent()); };
  const Kind kinds[] = {
      {"alignment", [](wxWindow* p) -> wxComboBox* { return new TAlignmentComboBox(nullptr, p); },
       [](wxComboBox* c) { return static_cast<TAlignmentComboBox*>(c)->AlignmentAsText(); }, 'c', "Center", "center"},
      {"vertical alignment", [](wxWindow* p) -> wxComboBox* { return new TAlignmentVerticalComboBox(nullptr, p); },
       [](wxComboBox* c) { return static_cast<TAlignmentVerticalComboBox*>(c)->AlignmentAsText(); }, 't', "Top", "top"},
      {"code page", [](wxWindow* p) -> wxComboBox* { return new TCodePageComboBox(nullptr, p); },
       [](wxComboBox* c) { return static_cast<TCodePageComboBox*>(c)->CodePageAsStrId(); }, 'a', "ASCII (7 BIT)",
       "ascii"},
      {"line break", [](wxWindow* p) -> wxComboBox* { return new TLineBreakComboBox(nullptr, p); },
       [](wxComboBox* c) { return static_cast<TLineBreakComboBox*>(c)->LineBreakAsIsoString(); }, 'c',
       "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (U+000D + U+000A)", "crlf"},
      {"font style", [](wxWindow* p) -> wxComboBox* { return new TFontStyleComboBox(nullptr, p); },
       [](wxComboBox* c) { return static_cast<TFontStyleComboBox*>(c)->FontStyleTypeAsString(); }, 'i', "Italic",
       "italic"},
      {"size type", [](wxWindow* p) -> wxComboBox* { return new TSizeTypeComboBox(nullptr, p); },
       [](wxComboBox* c) { return static_cast<TSizeTypeComboBox*>(c)->SizeTypeAsString(); }, 'm', "MB", "MB"},
      {"list of the ID combo box with edit",
       [](wxWindow* p) -> wxComboBox* {
         auto* w = new TIDComboBoxWithEdit(nullptr, p);
         w->AddItem("Comma", "comma", 1, false);
         w->AddItem("Semicolon", "semicolon", 2, false);
         w->AddItem("Tab", "tab", 3, false);
         w->SetSelectedStrId("comma");
         return w->List();
       },
       [](wxComboBox* c) { return static_cast<TIDComboBoxWithEdit*>(c->GetParent())->SelectedStrId(); }, 't', "Tab",
       "tab", [](wxComboBox* c) -> TComponent* { return static_cast<TIDComboBoxWithEdit*>(c->GetParent()); }},
      {"number (typing not allowed)", [](wxWindow* p) { return (new TNumberComboBox(nullptr, p))->Box(); },
       [](wxComboBox* c) { return static_cast<TNumberComboBox*>(c->GetParent())->ValueAsString(); }, '5', "5", "5",
       frame},
      {"file format, image profile",
       [](wxWindow* p) {
         auto* f = new TFileFormatComboBox(nullptr, p);
         f->SetProfile(ffpImgAllNew);
         return f->Box();
       },
       [](wxComboBox* c) { return static_cast<TFileFormatComboBox*>(c->GetParent())->Extension(); }, 'g',
       "GIF - Graphics Interchange Format", "GIF", frame},
      {"format of the save panel without custom formats",
       [](wxWindow* p) {
         auto* panel = new TSaveSettingsContainer(nullptr, p);
         panel->SetStorageProfile(spImgDefNew);
         // A "New" profile holds "<keep>", which no row names (the box shows
         // none); the keys start from a chosen format.
         panel->SetValFormat("JPG");
         panel->SetSize(0, 0, 420, 300);
         return panel->FormatBox()->Box();
       },
       [](wxComboBox* c) { return SavePanelOf(c)->ValFormat(); }, 'b', "BMP", "BMP",
       [](wxComboBox* c) -> TComponent* { return SavePanelOf(c); }, true},
  };
  // One kind that fails does not stop the others from being tried.
  auto tryKind = [](const Kind& k) {
    Host h;
    h.Show();
    VxRunPendingEvents(100);
    wxComboBox* c = k.Make(h.Panel);
    if (!k.PlacedByOwner) (k.Owner ? static_cast<wxWindow*>(c->GetParent()) : c)->SetSize(10, 10, 260, -1);
    TComponent* component = k.Owner ? k.Owner(c) : dynamic_cast<TComponent*>(c);
    ASSERT_NE(component, nullptr);
    TNotifyEvent* onChange = component->FindNotifyEvent("OnChange");
    ASSERT_NE(onChange, nullptr);
    int changes = 0;
    *onChange = [&](TComponent* s) {
      EXPECT_EQ(s, component);
      ++changes;
    };
    VxRunPendingEvents(100);
    EXPECT_EQ(TextFieldsIn(c->GetHandle()), 0);
    const int start = c->GetSelection();
    ASSERT_GE(start, 0);
    ASSERT_LT(start + 1, static_cast<int>(c->GetCount()));
    const std::string startValue = k.Value(c);

    // A click on the shown text opens the list; Escape closes it, choosing nothing.
    ASSERT_TRUE(VxClickAt(c, wxPoint(20, c->GetSize().y / 2)));
    ASSERT_TRUE(VxWaitFor([c] { return DropDownListHeight(c) > 0; }, 30000)) << "no list opened";
    VxRunPendingEvents(100);
    VxPressKey(WXK_ESCAPE);
    ASSERT_TRUE(VxWaitFor([c] { return DropDownListHeight(c) == 0; }, 30000));
    VxRunPendingEvents(50);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(c->GetSelection(), start);

    // With the list closed Down chooses the next line.
    ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_NONE, c));
    ASSERT_TRUE(VxWaitFor([&] { return changes == 1; }, 30000)) << "no change reported";
    EXPECT_EQ(c->GetSelection(), start + 1);
    EXPECT_EQ(c->GetValue(), c->GetString(static_cast<unsigned>(start + 1)));
    EXPECT_NE(k.Value(c), startValue);

    ASSERT_TRUE(VxPressKey(k.Letter, wxMOD_NONE, c));
    ASSERT_TRUE(VxWaitFor([&] { return WxToStr(c->GetValue()) == k.AfterLetter; }, 30000)) << "letter " << k.Letter;
    VxRunPendingEvents(50);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(k.Value(c), k.ValueAfterLetter);
    EXPECT_EQ(TextFieldsIn(c->GetHandle()), 0);
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.Name);
    tryKind(k);
  }
}

// The number box and the save panel's format box switch between a drop-down
// list and an editable box. As a list a click on the text opens the list
// with the selected line marked, and a typed key that begins no line puts
// no text in; a switch either way keeps the value, the selected line and
// the shown text and reports nothing; with typing allowed a typed value is
// taken. The file-format box is a list for the image profiles, where an
// extension no line offers keeps the selection, and editable for the text
// profiles, where it is shown as given.
TEST(SwitchableComboBoxes, SwitchingKeepsTheChoiceAndTypingNeedsEditing) {
  struct Kind {
    const char* Name;
    // Makes the control, line 1 selected by the program, and gives its box's frame.
    std::function<TSwitchableComboBox*(wxWindow*)> Make;
    std::function<void(TSwitchableComboBox*, bool)> SetEditing;
    std::function<TComponent*(TSwitchableComboBox*)> Owner;
    std::function<std::string(TSwitchableComboBox*)> Value;
    const char* Typed;  // typed once editing is on, then Tab
  };
  const auto panelOf = [](TSwitchableComboBox* f) { return SavePanelOf(f->Box()); };
  const Kind kinds[] = {
      {"number",
       [](wxWindow* p) {
         auto* c = new TNumberComboBox(nullptr, p);
         c->SetSize(10, 10, 200, -1);
         c->SetValue(1);
         return c;
       },
       [](TSwitchableComboBox* f, bool e) { static_cast<TNumberComboBox*>(f)->SetAllowEditing(e); },
       [](TSwitchableComboBox* f) -> TComponent* { return f; },
       [](TSwitchableComboBox* f) { return static_cast<TNumberComboBox*>(f)->ValueAsString(); }, "99"},
      {"format of the save panel",
       [](wxWindow* p) {
         auto* panel = new TSaveSettingsContainer(nullptr, p);
         panel->SetStorageProfile(spImgDefNew);
         // A "New" profile holds "<keep>", which no row names (the box shows
         // none); the keys start from a chosen format.
         panel->SetValFormat("JPG");
         panel->SetSize(0, 0, 420, 300);
         panel->SetValFormat("PNG");
         return static_cast<TSwitchableComboBox*>(panel->FormatBox());
       },
       [panelOf](TSwitchableComboBox* f, bool e) { panelOf(f)->SetAllowCustomFormat(e); },
       [panelOf](TSwitchableComboBox* f) -> TComponent* { return panelOf(f); },
       [panelOf](TSwitchableComboBox* f) { return panelOf(f)->ValFormat(); }, "webp"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.Name);
    Host h;
    h.Show();
    TSwitchableComboBox* c = k.Make(h.Panel);
    int changes = 0;
    *k.Owner(c)->FindNotifyEvent("OnChange") = [&](TComponent*) { ++changes; };
    VxRunPendingEvents(100);
    ASSERT_EQ(c->GetSelection(), 1);
    ASSERT_FALSE(c->AllowEditing());
    EXPECT_NE(dynamic_cast<TDropDownList*>(c->Box()), nullptr);
    EXPECT_EQ(TextFieldsIn(c->Box()->GetHandle()), 0);
    // A click on the text opens the list with the selected line marked:
    // Down and Return choose the line after it.
    ASSERT_TRUE(VxWaitClickable(c));
    ASSERT_TRUE(VxClickAt(c, wxPoint(20, c->GetSize().y / 2)));
    ASSERT_TRUE(VxWaitFor([c] { return DropDownListHeight(c->Box()) > 0; }, 30000)) << "no list opened";
    VxRunPendingEvents(100);
    VxPressKey(WXK_DOWN);
    VxPressKey(WXK_RETURN);
    ASSERT_TRUE(VxWaitFor([&] { return changes == 1; }, 30000));
    EXPECT_EQ(c->GetSelection(), 2);
    changes = 0;
    const std::string value = k.Value(c);
    const wxString shown = c->GetValue();
    ASSERT_TRUE(VxExpectFocusIn(c));
    ASSERT_TRUE(VxTypeText("zx"));
    VxRunPendingEvents(100);
    EXPECT_EQ(c->GetValue(), shown);
    EXPECT_EQ(changes, 0);

    for (const bool editing : {true, false, true}) {
      k.SetEditing(c, editing);
      VxRunPendingEvents(50);
      EXPECT_EQ(c->AllowEditing(), editing);
      EXPECT_EQ(TextFieldsIn(c->Box()->GetHandle()) > 0, editing);
      EXPECT_EQ(dynamic_cast<TDropDownList*>(c->Box()) != nullptr, !editing);
      EXPECT_EQ(c->GetSelection(), 2);
      EXPECT_EQ(c->GetValue(), shown);
      EXPECT_EQ(k.Value(c), value);
      EXPECT_EQ(changes, 0);
      EXPECT_TRUE(VxExpectFocusIn(c)) << "the focus left the box";
    }
    ASSERT_TRUE(VxReplaceTextIn(c, k.Typed));
    ASSERT_TRUE(VxPressKey(WXK_TAB));
    EXPECT_TRUE(VxWaitFor([&] { return k.Value(c) == k.Typed; }, 30000)) << k.Value(c);
    EXPECT_GE(changes, 1);
    // A typed value no line shows stays the value while the box is a list,
    // and is shown again once typing is allowed again.
    changes = 0;
    for (const bool editing : {false, true}) {
      k.SetEditing(c, editing);
      EXPECT_EQ(k.Value(c), k.Typed);
      EXPECT_EQ(changes, 0);
    }
    EXPECT_EQ(WxToStr(c->GetValue()), k.Typed);
  }

  Host h;
  auto* f = new TFileFormatComboBox(nullptr, h.Panel);
  f->SetProfile(ffpImgDefNew);
  f->SetExtension("png");
  int changes = 0;
  f->OnChange = [&](TComponent*) { ++changes; };
  EXPECT_NE(dynamic_cast<TDropDownList*>(f->Box()), nullptr);
  f->SetExtension("md");
  EXPECT_EQ(f->GetSelection(), 1);
  EXPECT_EQ(f->Extension(), "PNG");
  f->SetProfile(ffpTextDefNew);
  EXPECT_GT(TextFieldsIn(f->Box()->GetHandle()), 0);
  f->SetExtension("md");
  EXPECT_EQ(f->Extension(), "md");
  EXPECT_EQ(changes, 0);
}

// ---- alignment combo boxes ------------------------------------------------

TEST(AlignmentComboBox, ValuesTextsAndCaptions) {
  Host h;
  auto* c = new TAlignmentComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->GetCount(), 3u);
  EXPECT_EQ(WxToStr(c->GetValue()), "Left");
  EXPECT_EQ(c->AlignmentAsText(), "left");
  int events = 0;
  c->OnChange = [&](TComponent*) { ++events; };
  c->SetAlignmentAsText("Center");
  EXPECT_EQ(c->Alignment(), taLeftJustify);
  c->SetAlignmentAsText("center");
  EXPECT_EQ(c->Alignment(), taCenter);
  EXPECT_EQ(c->GetSelection(), 2);
  c->SetAlignmentAsText("right");
  EXPECT_EQ(c->GetSelection(), 1);
  EXPECT_EQ(c->AlignmentAsText(), "right");
  EXPECT_EQ(events, 0);

  c->SetStrAlignRight("Rechts");
  EXPECT_EQ(Line(c, 1), "Rechts");
  EXPECT_EQ(c->GetSelection(), 1);
  c->SetItemCaptions("L", "R", "C");
  EXPECT_EQ(Line(c, 2), "C");
  EXPECT_EQ(c->StrAlignCenter(), "Center");

  TAlignment got = taRightJustify;
  c->OnSelectionChange = [&](TComponent*, TAlignment a) { got = a; };
  c->Change(0);
  EXPECT_EQ(got, taLeftJustify);
  EXPECT_EQ(events, 1);
  c->Change(-1);
  EXPECT_EQ(events, 1);
}

// Re-captioning the rows (a caption property, or SetItemCaptions as the
// language switches do) shows the selected row's new caption in the closed
// box at once and keeps the selection; no event fires. (The box went on
// showing "Center" until a row was picked again.)
TEST(AlignmentComboBoxes, ReCaptionedSelectedRowIsShownAtOnce) {
  Host h;
  h.Show();
  auto* horizontal = new TAlignmentComboBox(nullptr, h.Panel);
  auto* vertical = new TAlignmentVerticalComboBox(nullptr, h.Panel);
  vertical->SetPosition(wxPoint(0, 60));
  int events = 0;
  for (wxComboBox* c : {static_cast<wxComboBox*>(horizontal), static_cast<wxComboBox*>(vertical)})
    c->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& e) {
      ++events;
      e.Skip();
    });
  horizontal->OnChange = [&](TComponent*) { ++events; };
  vertical->OnChange = [&](TComponent*) { ++events; };
  horizontal->SetAlignmentAsText("center");
  vertical->SetAlignmentAsText("center");
  VxRunPendingEvents();
  EXPECT_EQ(WxToStr(horizontal->GetValue()), "Center");
  EXPECT_EQ(WxToStr(vertical->GetValue()), "Center");

  horizontal->SetStrAlignCenter("Mitte");
  vertical->SetStrAlignCenter("Mitte");
  for (wxComboBox* c : {static_cast<wxComboBox*>(horizontal), static_cast<wxComboBox*>(vertical)}) {
    EXPECT_EQ(WxToStr(c->GetValue()), "Mitte");
    EXPECT_EQ(c->GetSelection(), 2);
  }
  // Rows that are not selected change in the list only.
  horizontal->SetStrAlignLeft("Links");
  EXPECT_EQ(WxToStr(horizontal->GetValue()), "Mitte");
  horizontal->SetItemCaptions("Gauche", "Droite", "Centre");
  vertical->SetItemCaptions("Haut", "Bas", "Milieu");
  EXPECT_EQ(WxToStr(horizontal->GetValue()), "Centre");
  EXPECT_EQ(WxToStr(vertical->GetValue()), "Milieu");
  EXPECT_EQ(horizontal->Alignment(), taCenter);
  EXPECT_EQ(vertical->Alignment(), tavCenter);
  EXPECT_EQ(horizontal->GetSelection(), 2);
  EXPECT_EQ(vertical->GetSelection(), 2);
  VxRunPendingEvents(50);
  EXPECT_EQ(events, 0);

  // The same for the other boxes whose rows are re-captioned: the size type's
  // best-unit row, the file formats in another language.
  auto* sizes = new TSizeTypeComboBox(nullptr, h.Panel);
  sizes->SetPosition(wxPoint(0, 120));
  sizes->SetStrBestUnit("Beste Einheit");
  EXPECT_EQ(WxToStr(sizes->GetValue()), "Beste Einheit");
  EXPECT_EQ(sizes->GetSelection(), 0);
  auto* formats = new TFileFormatComboBox(nullptr, h.Panel);
  formats->SetPosition(wxPoint(0, 180));
  formats->SetProfile(ffpImgDefNew);
  formats->SetSelection(0);
  formats->SetLanguage(1);
  EXPECT_EQ(WxToStr(formats->GetValue()), "JPG - JPEG-Bild");
  EXPECT_EQ(formats->GetSelection(), 0);
}

TEST(AlignmentVerticalComboBox, RowsRunTopBottomCenter) {
  Host h;
  auto* c = new TAlignmentVerticalComboBox(nullptr, h.Panel);
  EXPECT_EQ(WxToStr(c->GetValue()), "Top");
  EXPECT_EQ(c->AlignmentAsText(), "top");
  EXPECT_EQ(Line(c, 1), "Bottom");
  c->SetAlignment(tavCenter);
  EXPECT_EQ(c->GetSelection(), 2);
  c->SetAlignment(tavBottom);
  EXPECT_EQ(c->GetSelection(), 1);
  EXPECT_EQ(c->AlignmentAsText(), "bottom");
  c->SetAlignmentAsText("center");
  EXPECT_EQ(c->GetSelection(), 2);
  c->SetAlignmentAsText("middle");
  EXPECT_EQ(c->Alignment(), tavCenter);
  c->SetStrAlignCenter("Mitte");
  EXPECT_EQ(Line(c, 2), "Mitte");
  EXPECT_EQ(c->GetSelection(), 2);
  c->Change(1);
  EXPECT_EQ(c->Alignment(), tavBottom);

  EXPECT_EQ(AlignmentVerticalFromText("top", 7), 0);
  EXPECT_EQ(AlignmentVerticalFromText("center", 7), 1);
  EXPECT_EQ(AlignmentVerticalFromText("bottom", 7), 2);
  EXPECT_EQ(AlignmentVerticalFromText("Bottom", 7), 7);
  EXPECT_EQ(AlignmentVerticalFromInt(-5), tavTop);
  EXPECT_EQ(AlignmentVerticalFromInt(1), tavCenter);
  EXPECT_EQ(AlignmentVerticalFromInt(2), tavBottom);
  EXPECT_EQ(AlignmentVerticalFromInt(3), tavTop);
}

// ---- line-break combo box -------------------------------------------------

// ---- code-page combo box -----------------------------------------------------

TEST(CodePageComboBox, ANewBoxOffersTheTextLibrarysCodePages) {
  Host h;
  auto* c = new TCodePageComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->GetCount(), 14u);
  EXPECT_EQ(c->DropDownCount(), 14);
  EXPECT_EQ(c->GetSelection(), 9);
  EXPECT_EQ(c->CodePageAsStrId(), "utf8");
  EXPECT_EQ(c->CodePageAsIsoString(), "UTF-8");
  EXPECT_EQ(Line(c, 0), "ASCII (7 BIT)");
  EXPECT_EQ(Line(c, 5), "WIN-1252 (Western European)");
  EXPECT_EQ(Line(c, 13), "UTF-32 Big Endian");

  c->SetCodePageAsString("latin1");
  EXPECT_EQ(c->CodePage(), 88591);
  EXPECT_EQ(c->GetSelection(), 1);
  c->SetCodePageAsString("WINDOWS-1252 (Western European)");
  EXPECT_EQ(c->CodePage(), 1252);
  EXPECT_EQ(c->CodePageAsString(), "WINDOWS-1252");
  c->SetCodePage(2);  // no auto-detect row
  EXPECT_EQ(c->CodePage(), 1252);

  c->SetShowItems(true, true);
  EXPECT_EQ(c->GetCount(), 16u);
  EXPECT_EQ(c->DropDownCount(), 16);
  EXPECT_EQ(Line(c, 0), "Auto Detect");
  EXPECT_EQ(Line(c, 1), "Keep");
  c->SetCodePage(2);
  EXPECT_EQ(c->GetSelection(), 0);
  c->SetShowItemKeep(false);  // a rebuild selects no pseudo row
  EXPECT_EQ(c->CodePage(), 2);
  EXPECT_EQ(c->GetSelection(), wxNOT_FOUND);
}

TEST(LineBreakComboBox, RowsAndValue) {
  Host h;
  auto* c = new TLineBreakComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->GetCount(), 15u);
  EXPECT_EQ(c->DropDownCount(), 15);
  EXPECT_EQ(c->GetSelection(), 1);
  EXPECT_EQ(c->LineBreakAsIsoString(), "crlf");
  EXPECT_EQ(Line(c, 0), "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)");
  EXPECT_EQ(c->RowIds(), (TIntArray{10, 1310, 13, 21, 6, 37, 155, 29, 30, 31, 12, 85, 2028, 2029, 11}));

  c->SetShowItems(true, true, true, false);
  EXPECT_EQ(c->RowIds(), (TIntArray{1, 2, 3, 10, 1310, 13}));
  EXPECT_EQ(Line(c, 0), "Auto Detect");  // the text library's long caption
  EXPECT_EQ(c->GetSelection(), 4);

  c->SetLineBreak(9);  // no row offers a tab
  EXPECT_EQ(c->LineBreak(), 1310);
  c->SetLineBreak(13);
  EXPECT_EQ(c->GetSelection(), 5);

  c->SetLineBreakAsIsoString(" LF ");
  EXPECT_EQ(c->LineBreak(), 10);
  EXPECT_EQ(c->GetSelection(), 3);
  c->SetLineBreakAsIsoString("no such key");
  EXPECT_EQ(c->LineBreak(), 3);
  EXPECT_EQ(c->GetSelection(), 2);
  // A caption read back is understood too.
  c->SetLineBreakAsString(LineBreakComboBoxCaption(1310, true));
  EXPECT_EQ(c->LineBreak(), 1310);

  int32_t chosen = 0;
  int changes = 0;
  c->OnSelectionChange = [&](TComponent*, int32_t v) { chosen = v; };
  c->OnChange = [&](TComponent*) { ++changes; };
  c->Change(0);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(changes, 1);
  c->Change(-1);
  EXPECT_EQ(changes, 1);

  // Replacing the caption function and updating keeps the selected line.
  c->CaptionFunction = [](int32_t id, bool) { return "#" + std::to_string(id); };
  c->UpdateItems();
  EXPECT_EQ(Line(c, 3), "#10");
  EXPECT_EQ(c->GetSelection(), 0);
}

TEST(LineBreakComboBox, TextTables) {
  EXPECT_EQ(LineBreakComboBoxCaption(7, true), "NO LINEBREAK");
  EXPECT_EQ(LineBreakComboBoxCaption(5, true), "UNKOWN");
  EXPECT_EQ(LineBreakComboBoxKey(5), "unknown");
  EXPECT_EQ(LineBreakComboBoxKey(37), "lf_ebcdic");
  EXPECT_EQ(LineBreakComboBoxCaption(1310, false), "CRLF");
  EXPECT_EQ(LineBreakComboBoxTypeFromText("PS"), 2029);
  EXPECT_EQ(LineBreakComboBoxTypeFromText(""), 3);
  // The key the box stores for 7 reads back as 7, not as 3.
  EXPECT_EQ(LineBreakComboBoxTypeFromText(LineBreakComboBoxKey(7)), 7);
}

// ---- text combo box -------------------------------------------------------

TEST(TextComboBox, PlaceholdersAndLanguages) {
  Host h;
  auto* c = new TTextComboBox(nullptr, h.Panel);
  struct Case {
    std::string Raw, Replaced;
  };
  for (const Case& k : std::vector<Case>{{"a<SPACE>b", "a b"},
                                         {"<leer>", ""},
                                         {"x<Tab>y<linebreak>z", "x\ty\nz"},
                                         {"<saut-de-ligne><espacio>", "\n "},
                                         {"plain text", "plain text"},
                                         {"<other>", "<other>"}}) {
    c->SetTextRaw(k.Raw);
    EXPECT_EQ(c->GetTextReplaced(), k.Replaced) << k.Raw;
  }

  c->SetTextRaw("<espacio>");
  c->SetLanguage(1);
  EXPECT_EQ(c->GetTextRaw(), "<leerzeichen>");
  c->SetLanguage(0);
  EXPECT_EQ(c->GetTextRaw(), "<space>");
  c->SetTextRaw("<leer>");
  c->SetLanguage(6);
  EXPECT_EQ(c->GetTextRaw(), "<vide>");
  c->SetTextRaw("");
  c->SetLanguage(4);
  EXPECT_EQ(c->GetTextRaw(), "");
  c->SetTextRaw("a b");  // plain characters stay without a "<"
  c->SetLanguage(1);
  EXPECT_EQ(c->GetTextRaw(), "a b");

  c->AddItem("<tab><space>");
  c->SetLanguage(1);
  EXPECT_EQ(c->ItemsList(), (TStrArray{"<tab><leerzeichen>"}));

  c->ReplaceTab = false;
  c->SetTextRaw("<tab>");
  EXPECT_EQ(c->GetTextReplaced(), "<tab>");
}

// Items, ItemIndex, DropDownCount and the arrow keys: the Down key in the
// closed box steps to the next item as a change by the user.
TEST(TextComboBox, ItemsIndexAndArrowKeys) {
  Host h;
  h.Show();
  auto* c = new TTextComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 160, -1);
  EXPECT_EQ(c->DropDownCount(), 8);
  EXPECT_EQ(AppliedDropDownCount(c), 8);
  EXPECT_TRUE(c->ArrowKeysTraverseList);
  EXPECT_FALSE(c->AutoComplete());
  EXPECT_EQ(c->ItemIndex(), -1);
  c->SetItems({"<space>", "<tab>", "x"});
  EXPECT_EQ(c->Items(), (TStrArray{"<space>", "<tab>", "x"}));
  int changes = 0;
  c->OnChange = [&](TComponent*) { ++changes; };
  c->SetItemIndex(1);
  EXPECT_EQ(c->GetTextRaw(), "<tab>");
  EXPECT_EQ(changes, 0);  // an index written by the program is no change
  VxRunPendingEvents();
  ASSERT_TRUE(VxFocus(c));
  ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_NONE, c));
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_EQ(c->GetTextRaw(), "x");
  EXPECT_GE(changes, 1);
  c->SetAutoComplete(true);
  EXPECT_TRUE(c->AutoComplete());
  EXPECT_TRUE(c->AutoCompleteText() & TTextComboBox::cbactEnabled);
  c->SetDropDownCount(2);
  EXPECT_EQ(AppliedDropDownCount(c), 2);
}

TEST(TextComboBox, DecimalSeparatorAndEvents) {
  Host h;
  auto* c = new TTextComboBox(nullptr, h.Panel);
  c->ReplaceDecimalSeparatorForLanguage = true;
  c->SetTextRaw("0.5");
  c->SetLanguage(1);
  EXPECT_EQ(c->GetTextRaw(), "0,5");
  c->SetLanguage(0);
  EXPECT_EQ(c->GetTextRaw(), "0.5");

  std::string raw, replaced;
  int changes = 0;
  c->OnSelectionChange = [&](TComponent*, const std::string& r, const std::string& x) {
    raw = r;
    replaced = x;
  };
  c->OnChange = [&](TComponent*) { ++changes; };
  c->SetLanguage(1);  // a language switch is no edit
  EXPECT_EQ(changes, 0);
  c->SetTextRaw("a<space>b");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(raw, "a<space>b");
  EXPECT_EQ(replaced, "a b");
}

// What the user types is kept as typed: GetTextRaw gives the placeholders,
// GetTextReplaced the characters, and both reach OnSelectionChange with
// every key. SetTextRaw puts a stored text back unchanged.
TEST(TextComboBox, TypedTextStaysRawAndStoredTextComesBack) {
  Host h;
  auto* c = new TTextComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 220, -1);
  h.Show();
  std::vector<std::string> seen;
  c->OnSelectionChange = [&](TComponent*, const std::string& ARaw, const std::string& AReplaced) {
    seen.push_back(ARaw + "|" + AReplaced);
  };
  ASSERT_TRUE(VxTypeInto(c, "a<space>b"));
  EXPECT_EQ(c->GetTextRaw(), "a<space>b");
  EXPECT_EQ(c->GetTextReplaced(), "a b");
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "a<space>b|a b");
  // The owner stores the raw text and sets it back after a language switch.
  const std::string stored = c->GetTextRaw();
  ASSERT_TRUE(VxReplaceTextIn(c, "x"));
  c->SetTextRaw(stored);
  EXPECT_EQ(c->GetTextRaw(), "a<space>b");
  c->SetLanguage(1);
  EXPECT_EQ(c->GetTextRaw(), "a<leerzeichen>b");
  EXPECT_EQ(c->GetTextReplaced(), "a b");
}

// A change of reading direction leaves no text selected in the box (the
// selection's length becomes 0) and repaints it.
TEST(TextComboBox, AChangeOfReadingDirectionClearsTheSelection) {
  Host h;
  auto* c = new TTextComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 220, -1);
  h.Show();
  c->SetTextRaw("a<space>b");
  for (wxLayoutDirection d : {wxLayout_RightToLeft, wxLayout_LeftToRight}) {
    c->SetSelection(1, 5);
    long from = 0, to = 0;
    c->GetSelection(&from, &to);
    ASSERT_EQ(to - from, 4);
    SetBiDiMode(h.Panel, d == wxLayout_RightToLeft ? bdRightToLeft : bdLeftToRight);
    c->GetSelection(&from, &to);
    EXPECT_EQ(to, from) << "the selection keeps its length after the change to " << d;
    EXPECT_EQ(c->GetTextRaw(), "a<space>b");
  }
}

// ---- number combo box -----------------------------------------------------

TEST(NumberComboBox, RowsValueAndEditing) {
  Host h;
  auto* c = new TNumberComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->GetCount(), 11u);
  EXPECT_EQ(WxToStr(c->GetValue()), "0");
  EXPECT_EQ(c->ValueAsString(), "0");
  EXPECT_FALSE(c->IsEditable());
  int changes = 0;
  c->OnChange = [&](TComponent*) { ++changes; };

  c->SetValue(11);
  EXPECT_EQ(c->Value(), 0);
  c->SetValueAsString("7");
  EXPECT_EQ(c->Value(), 7);
  EXPECT_EQ(c->GetSelection(), 7);
  for (const char* bad : {"", "seven", "7.5", "99999999999"}) {
    c->SetValueAsString(bad);
    EXPECT_EQ(c->Value(), 7) << bad;
  }

  c->SetValueInterval(3);
  EXPECT_EQ(c->GetCount(), 4u);
  EXPECT_EQ(Line(c, 3), "9");
  EXPECT_EQ(c->Value(), 6);  // no row shows 7: the list shows the step below it
  EXPECT_EQ(WxToStr(c->GetValue()), "6");
  c->SetValue(5);
  EXPECT_EQ(c->Value(), 6);
  c->SetValueInterval(0);  // refused: it would never end the rows
  EXPECT_EQ(c->ValueInterval(), 3);
  c->SetValueInterval(1);

  EXPECT_EQ(changes, 0);  // setters and rebuilds fire nothing
  c->SetAllowEditing(true);
  EXPECT_TRUE(c->IsEditable());
  c->Box()->SetValue("99");  // as if typed
  EXPECT_EQ(c->Value(), 99);
  EXPECT_EQ(changes, 1);
  c->SetValue(4);
  EXPECT_EQ(c->GetSelection(), 4);
  EXPECT_EQ(c->Value(), 4);
}

TEST(NumberComboBox, RangesAreBuiltSafely) {
  Host h;
  auto* c = new TNumberComboBox(nullptr, h.Panel);
  // Setting a new range minimum first, then the maximum, works.
  c->SetValueMin(20);
  c->SetValueMax(30);
  EXPECT_EQ(c->GetCount(), 11u);
  EXPECT_EQ(Line(c, 0), "20");
  // An inverted range still offers its minimum.
  c->SetValueMax(5);
  EXPECT_EQ(c->GetCount(), 1u);
  // A range at the end of the integer range neither wraps nor grows without bound.
  c->SetValueMax(INT32_MAX);
  c->SetValueMin(INT32_MAX - 2);
  EXPECT_EQ(c->GetCount(), 3u);
  c->SetValueMin(0);
  EXPECT_EQ(static_cast<int>(c->GetCount()), TNumberComboBox::kWindowRows);
}

// A range listed whole and one too large to list: every value of the range
// is taken and shown, from either end, at any interval; values off the steps
// or outside the range are still refused.
TEST(NumberComboBox, EveryValueOfAWideRangeIsTaken) {
  Host h;
  auto* c = new TNumberComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->DropDownCount(), 15);
  EXPECT_EQ(AppliedDropDownCount(c->Box()), 15);
  const struct {
    int32_t Min, Max, Interval;
  } ranges[] = {
      {0, 99999, 1},              // 100,000 steps
      {INT32_MIN, INT32_MAX, 7},  // the whole 32-bit range, the last step below its end
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE(std::to_string(r.Min) + ".." + std::to_string(r.Max) + " by " + std::to_string(r.Interval));
    c->SetValueInterval(r.Interval);
    c->SetValueMin(r.Min);
    c->SetValueMax(r.Max);
    const int64_t steps = (static_cast<int64_t>(r.Max) - r.Min) / r.Interval + 1;
    EXPECT_EQ(c->StepCount(), steps);
    const int64_t rows = steps > TNumberComboBox::kListAllUpTo ? TNumberComboBox::kWindowRows : steps;
    EXPECT_EQ(static_cast<int64_t>(c->GetCount()), rows);
    const int32_t last = static_cast<int32_t>(r.Min + (steps - 1) * r.Interval);
    const int32_t middle = static_cast<int32_t>(r.Min + (steps / 2) * r.Interval);
    // (Each move of a window of rows builds 1,000 rows: few moves here.)
    for (const int32_t v : {middle, last, static_cast<int32_t>(last - r.Interval)}) {
      c->SetValue(v);
      EXPECT_EQ(c->Value(), v);
      EXPECT_EQ(c->ValueAsString(), std::to_string(v));
      EXPECT_EQ(WxToStr(c->GetValue()), std::to_string(v));
      ASSERT_NE(c->GetSelection(), wxNOT_FOUND);
      EXPECT_EQ(Line(c, c->GetSelection()), std::to_string(v));
      EXPECT_EQ(static_cast<int64_t>(c->GetCount()), rows);
    }
    // The text form reaches the last value too.
    c->SetValueAsString(std::to_string(last));
    EXPECT_EQ(c->Value(), last);
    if (r.Interval > 1) {
      c->SetValue(last - 1);  // between two steps
      EXPECT_EQ(c->Value(), last);
    }
    if (r.Max < INT32_MAX) {
      c->SetValue(r.Max + 1);
      EXPECT_EQ(c->Value(), last);
    }
  }
}

// A range of thousands of steps is listed whole, each step a row of its
// scrolled list, as a user sees it: 0 to 5,000 at 5,000 opens on 5,000, and
// Home and Return choose 0 (a window of the last 1,000 rows, 4,001 to 5,000,
// had no row below 4,001). Ranges up to the bound are listed whole; one step
// more keeps a window of rows around the value.
TEST(NumberComboBox, ARangeOfThousandsOfStepsListsEveryStep) {
  Host h;
  h.Show();
  auto* c = new TNumberComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 160, -1);
  c->SetValueMax(5000);
  c->SetValue(5000);
  ASSERT_EQ(c->GetCount(), 5001u);
  EXPECT_EQ(Line(c, 0), "0");
  EXPECT_EQ(Line(c, 5000), "5000");
  int changes = 0;
  c->OnChange = [&](TComponent*) { ++changes; };
  ASSERT_TRUE(VxWaitClickable(c));
  for (const auto& [key, expected] : {std::pair<int, int32_t>{WXK_HOME, 0}, {WXK_END, 5000}}) {
    SCOPED_TRACE(key == WXK_HOME ? "Home" : "End");
    ASSERT_TRUE(OpenList(c->Box(), false)) << "no list opened";
    const TOpenList open = OpenListOf(c->Box());
    EXPECT_TRUE(open.Scrolled);
    EXPECT_TRUE(open.Highlighted == c->Value() && open.HighlightedShown) << Describe(open);
    VxPressKey(key);
    ASSERT_TRUE(CloseList(c->Box(), WXK_RETURN));
    EXPECT_TRUE(VxWaitFor([&] { return c->Value() == expected; }, 30000)) << "the value is " << c->Value();
    EXPECT_EQ(WxToStr(c->GetValue()), std::to_string(expected));
  }
  EXPECT_EQ(changes, 2);
  // The bound: listed whole up to it, a window of rows one step beyond.
  c->SetValueMax(static_cast<int32_t>(TNumberComboBox::kListAllUpTo - 1));
  EXPECT_EQ(static_cast<int64_t>(c->GetCount()), TNumberComboBox::kListAllUpTo);
  c->SetValueMax(static_cast<int32_t>(TNumberComboBox::kListAllUpTo));
  EXPECT_EQ(static_cast<int64_t>(c->GetCount()), TNumberComboBox::kWindowRows);
  EXPECT_EQ(c->Value(), 5000);
}

// ---- size-type combo box --------------------------------------------------

TEST(SizeTypeComboBox, KeywordsAndCaption) {
  Host h;
  auto* c = new TSizeTypeComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->GetCount(), 6u);
  EXPECT_EQ(WxToStr(c->GetValue()), "Best Unit");
  EXPECT_EQ(c->SizeTypeAsString(), "BestUnit");
  c->SetSizeTypeAsString("MB");
  EXPECT_EQ(c->GetSelection(), 3);
  EXPECT_EQ(c->SizeType(), sizeTypeMB);
  c->SetStrBestUnit("Beste");
  EXPECT_EQ(Line(c, 0), "Beste");
  EXPECT_EQ(c->GetSelection(), 3);
  c->SetSizeTypeAsString("mb");
  EXPECT_EQ(c->GetSelection(), 0);
  EXPECT_EQ(c->SizeType(), sizeTypeBestUnit);

  TSizeType got = sizeTypeBestUnit;
  int changes = 0;
  c->OnSelectionChange = [&](TComponent*, TSizeType t) { got = t; };
  c->OnChange = [&](TComponent*) { ++changes; };
  c->Change(5);
  EXPECT_EQ(got, sizeTypeTB);
  EXPECT_EQ(c->SizeTypeAsString(), "TB");
  c->Change(-1);
  EXPECT_EQ(changes, 1);
}
