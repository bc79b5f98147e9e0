// The file list's dialogs under Xvfb, worked with real key presses and mouse
// clicks: the filter options dialog, the columns dialog, the progress
// windows during a long read, the list statistics window (checked against
// stat, du, soxi and wc), the file and folder dialogs, and the file list
// button of the settings window. Screenshots of every dialog, left to right
// and right to left, go to VX_SCREENSHOT_DIR (or a temporary folder).
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <wx/bookctrl.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "../platform/VxGuiTestMain.h"
// The program built for the small screen's entry runs beside a window
// manager, as on a desktop.
#ifdef VX_BESIDE_WINDOW_MANAGER
#include "../platform/VxWindowManager.h"
#endif
#include "CheckBoxML.h"
#include "FileListViewModel.h"
#include "IDComboBox.h"
#include "OptionsPanel.h"
#include "QNKDialogs.h"
#include "QNKFileExtensions.h"
#include "QNKFileFilterOptionsDialog.h"
#include "QNKFileListViewColumnsDialog.h"
#include "QNKFileListViewDialogs.h"
#include "QNKFileListViewListInfo.h"
#include "QNKProgressDialogs.h"
#include "QNKSettingsObject.h"
#include "QNKSettingsWindow.h"
#include "VirtualListView.h"
#include "VxDialogs.h"
#include "VxLayout.h"
#include "VxServices.h"
#include "VxStdCtrls.h"
#include "filelist_test_util.h"

namespace fs = std::filesystem;

namespace {

// ---- real input ------------------------------------------------------------------------

using namespace fltest::input;

// The next page of a page control, chosen by a click on its tab (found with
// the page control's hit test).
void NextPage(TPageControl* APages, wxWindow* /*AFocusOnPage*/) {
  const int target = APages->GetSelection() + 1;
  const wxSize s = APages->GetSize();
  for (int y = 2; y < std::min(60, s.y); y += 3)
    for (int x = 2; x < s.x; x += 4) {
      long flags = 0;
      if (APages->HitTest(wxPoint(x, y), &flags) == target) {
        ClickAt(APages->ClientToScreen(wxPoint(x + 6, y + 3)));
        VxWaitFor([&] { return APages->GetSelection() == target; }, 30000);
        return;
      }
    }
  ADD_FAILURE() << "no tab of page " << target << " found";
}


// ---- outside programs -------------------------------------------------------------------

std::string Shell(const std::string& ACommand) {
  std::string out;
  FILE* p = popen(ACommand.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = pclose(p);
  EXPECT_EQ(rc, 0) << ACommand << " failed (is the program installed?)";
  return out;
}

std::string Q(const std::string& S) { return "'" + S + "'"; }

// A fresh folder for one test.
struct TTempDir {
  fs::path Path;
  explicit TTempDir(const std::string& ATag) {
    Path = fs::path(testing::TempDir()) / ("vxdlg" + ATag + std::to_string(::getpid()));
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  ~TTempDir() { fs::remove_all(Path); }
  std::string File(const std::string& AName, const std::string& AContent) const {
    const fs::path p = Path / AName;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << AContent;
    return p.string();
  }
};

// ---- running the modal dialogs ------------------------------------------------------------

int RunFilter(TFileFilterOptionsDialog& D, std::function<void(TFileFilterOptionsDialog*)> AWork) {
  auto prev = TFileFilterOptionsDialog::SetShowHook([&](TFileFilterOptionsDialog* d) {
    d->Form->CallAfter([d, AWork] {
      EXPECT_TRUE(VxWaitWindowSettled(d->Form)) << "the dialog did not come on the screen";
      AWork(d);
      // A failed assertion leaves the work early: the window must not stay.
      if (d->Form && d->Form->IsModal()) d->Form->EndModal(mrCancel);
    });
  });
  const int r = D.Execute();
  TFileFilterOptionsDialog::SetShowHook(std::move(prev));
  return r;
}

int RunColumns(TFileListViewColumnsDialog& D, std::function<void(TFileListViewColumnsDialog*)> AWork) {
  auto prev = TFileListViewColumnsDialog::SetShowHook([&](TFileListViewColumnsDialog* d) {
    d->Form->CallAfter([d, AWork] {
      EXPECT_TRUE(VxWaitWindowSettled(d->Form)) << "the dialog did not come on the screen";
      AWork(d);
      // A failed assertion leaves the work early: the window must not stay.
      if (d->Form && d->Form->IsModal()) d->Form->EndModal(mrCancel);
    });
  });
  const int r = D.Execute();
  TFileListViewColumnsDialog::SetShowHook(std::move(prev));
  return r;
}

void RunInfo(TFileListViewListInfoCreator& C, std::function<void(TFileListViewListInfoCreator*)> AWork) {
  auto prev = TFileListViewListInfoCreator::SetShowHook([&](TFileListViewListInfoCreator* c) {
    c->Form->CallAfter([c, AWork] {
      EXPECT_TRUE(VxWaitWindowSettled(c->Form)) << "the dialog did not come on the screen";
      AWork(c);
      if (c->Form && c->Form->IsModal()) c->Form->EndModal(mrCancel);
    });
  });
  C.ShowWindow();
  TFileListViewListInfoCreator::SetShowHook(std::move(prev));
}

}  // namespace

// ---- filter options dialog ------------------------------------------------------------------

TEST(FilterOptionsDialog, FormatsFileTypesNameAndSettingsReadBackAfterRealInput) {
  TFileFilterOptionsDialog d;
  d.StrCaption = "Filter";
  d.StrApplyFilterOnlyForFolderSearch = "Apply Filter only when searching Folders";
  d.StrApplyFilterAlsoForSingleFiles = "Apply Filter also when adding single Files";
  d.FilterExtensionGeneral = "JPG,PNG,GIF";
  d.FilterExtensionCurrent = "PNG";
  d.ShowFilterFileType = true;
  d.ShowOptionOnlyTextFiles = true;
  const int r = RunFilter(d, [&](TFileFilterOptionsDialog* w) {
    EXPECT_EQ(w->Form->GetClientSize().y, ScaleDesign(635));
    EXPECT_EQ(w->Form->GetTitle(), "Filter");
    EXPECT_EQ(wxWindow::FindFocus(), w->OkButton);
    ASSERT_NE(w->FormatPanel, nullptr);
    EXPECT_EQ(w->ExtensionEdit, nullptr);
    const auto& formats = w->FormatPanel->Items();
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_FALSE(formats[0].CheckBox->Checked());
    EXPECT_TRUE(formats[1].CheckBox->Checked());
    EXPECT_FALSE(formats[2].CheckBox->Checked());
    // One row, in the order given.
    EXPECT_LT(formats[0].CheckBox->GetScreenPosition().x, formats[1].CheckBox->GetScreenPosition().x);
    EXPECT_LT(formats[1].CheckBox->GetScreenPosition().x, formats[2].CheckBox->GetScreenPosition().x);
    EXPECT_EQ(formats[0].CheckBox->GetScreenPosition().y, formats[2].CheckBox->GetScreenPosition().y);
    ClickMark(formats[0].CheckBox);
    ClickMark(formats[2].CheckBox);
    EXPECT_TRUE(formats[0].CheckBox->Checked());
    // "all" checked every file type; the user takes "Others" away.
    const auto& types = w->FileTypePanel->Items();
    ASSERT_EQ(types.size(), 13u);
    for (const auto& t : types) EXPECT_TRUE(t.CheckBox->Checked()) << t.Value;
    EXPECT_EQ(types.back().Caption, "Others");
    ClickMark(types.back().CheckBox);
    EXPECT_FALSE(types.back().CheckBox->Checked());
    // Name typed with the keyboard, options clicked.
    Click(w->NameEdit);
    ASSERT_TRUE(FocusOn(w->NameEdit));
    TypeText("report");
    ClickMark(w->SubDirsCheckBox);
    EXPECT_TRUE(w->OnlyTextCheckBox->IsShown());
    EXPECT_FALSE(w->OnlyBinaryCheckBox->IsShown());
    ClickMark(w->OnlyTextCheckBox);
    // The settings page.
    NextPage(w->PageControl, w->NameEdit);
    ASSERT_EQ(w->PageControl->GetSelection(), 1);
    EXPECT_TRUE(w->FolderSearchOnlyRadio->Checked());
    EXPECT_TRUE(w->AskRadio->Checked());
    ClickMark(w->SingleFilesRadio);
    ClickMark(w->AlwaysRadio);
    // The two groups are apart: choosing "Always" kept the other group.
    EXPECT_TRUE(w->SingleFilesRadio->Checked());
    EXPECT_TRUE(w->AlwaysRadio->Checked());
    Screenshot(w->Form, "filter_options_settings.png");
    Click(w->OkButton);
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(d.FilterExtensionCurrent, "all");
  EXPECT_EQ(d.FilterFileType,
            "audio,text,archive,video,document,executable,image,spreadsheet,sourcecode,font,website,playlist");
  EXPECT_EQ(d.FilterNameStr, "report");
  EXPECT_FALSE(d.SearchSubDirs);
  EXPECT_TRUE(d.AddOnlyTextFiles);
  EXPECT_FALSE(d.AddOnlyBinaryFiles);
  EXPECT_TRUE(d.ApplyFilterForSingleFiles);
  EXPECT_EQ(d.UpdateFileListAfterFilterChange, anaOptAlways);
}

// Many formats: the window keeps its designed client size, 400 x 570 (635
// with the file types), and the page scrolls over the rest. (The window grew
// with its page: 789 high with 60 formats.)
TEST(FilterOptionsDialog, ManyFormatsKeepTheDesignedSizeAndThePageScrolls) {
  TStrArray formats;
  for (int i = 1; i <= 60; ++i) formats.push_back("F" + std::to_string(i));
  for (const bool fileTypes : {false, true}) {
    SCOPED_TRACE(fileTypes ? "with file types" : "without file types");
    TFileFilterOptionsDialog d;
    d.StrCaption = "Filter";
    d.FilterExtensionGeneral = Implode(formats, ",");
    d.ShowFilterFileType = fileTypes;
    d.ShowOptionOnlyTextFiles = true;
    d.ShowOptionOnlyBinaryFiles = true;
    RunFilter(d, [&](TFileFilterOptionsDialog* w) {
      ASSERT_EQ(w->FormatPanel->Items().size(), 60u);
      // Whatever the window does once its controls have their heights.
      VxRunPendingEvents(200);
      const wxRect screen = wxDisplay(w->Form).GetClientArea();
      const int m = static_cast<int>(std::lround(ScreenPPI() * 1.4));
      const int height = std::min(ScaleDesign(fileTypes ? 635 : 570), screen.height - m);
      EXPECT_EQ(w->Form->GetClientSize(), wxSize(ScaleDesign(400), height));
      auto* area = dynamic_cast<wxScrolledWindow*>(w->PageAreas.at(0).first);
      ASSERT_NE(area, nullptr);
      EXPECT_GT(area->GetVirtualSize().y, area->GetClientSize().y + 1) << "the page scrolls";
      Click(w->CancelButton);
    });
  }
}

TEST(FilterOptionsDialog, TypedExtensionIsTrimmedAndEscapeCancels) {
  TFileFilterOptionsDialog d;
  d.FilterFileType = "audio,text";
  d.UpdateFileListAfterFilterChange = anaOptNever;
  const int r = RunFilter(d, [&](TFileFilterOptionsDialog* w) {
    EXPECT_EQ(w->Form->GetClientSize().y, ScaleDesign(570));
    EXPECT_EQ(w->FileTypePanel, nullptr);
    ASSERT_NE(w->ExtensionEdit, nullptr);
    Click(w->ExtensionEdit);
    ASSERT_TRUE(FocusOn(w->ExtensionEdit));
    TypeText("  txt md  ");
    Key(WXK_ESCAPE);
  });
  EXPECT_EQ(r, 2);
  // Read back also on Cancel (the caller ignores it then); the file types
  // were not shown, so they are untouched.
  EXPECT_EQ(d.FilterExtensionCurrent, "txt md");
  EXPECT_EQ(d.FilterFileType, "audio,text");
  EXPECT_EQ(d.UpdateFileListAfterFilterChange, anaOptNever);
  // A second Execute shows the same window as the user left it.
  const int r2 = RunFilter(d, [&](TFileFilterOptionsDialog* w) {
    EXPECT_EQ(w->ExtensionEdit->Text(), "  txt md  ");
    Click(w->OkButton);
  });
  EXPECT_EQ(r2, 1);
}

// ---- columns dialog --------------------------------------------------------------------------

namespace {

// Six offered columns; the current order is the default order reversed, the
// first three of the default order visible.
const TFileListViewColumnType kCols[6] = {flvColName, flvColExt, flvColNumbering, flvColSize, flvColDate, flvColPath};

void OfferColumns(TFileListViewModel& M) {
  for (int i = 0; i < 6; ++i) {
    TFileListViewColumnInfo& c = M.ColumnInfos()[static_cast<size_t>(M.GetColumnInfoIndex(kCols[i], 0, true))];
    c.Offered = true;
    c.DefaultPosition = i;
    c.Position = 5 - i;
    c.DefaultVisible = i < 3;
    c.Visible = true;
  }
}

int32_t InfoIndexOf(TFileListViewModel& M, TFileListViewColumnType T) { return M.GetColumnInfoIndex(T, 0, false); }

wxPoint RowPoint(TVirtualListView* L, int ARow, int AX) {
  const wxRect r = L->GetCellRect(ARow, 0);
  return L->RowsWindow()->ClientToScreen(wxPoint(AX, r.y + r.height / 2));
}

}  // namespace

TEST(ColumnsDialog, UncheckDragSortAndAutoSortReadBack) {
  TFileListViewModel model;
  OfferColumns(model);
  TFileListViewColumnsDialog d(model, true, true, true);
  d.ColumnCategoryCaption = [](TFileListViewColumnType T) { return T == flvColNumbering ? "General" : "File"; };
  d.LoadColumns(FileListCurrentColumnVisInfo(model.ColumnInfos()));
  ASSERT_EQ(d.Entries().size(), 6u);
  EXPECT_EQ(d.Entries()[0].ColumnType, flvColPath);  // current order: reversed
  const int r = RunColumns(d, [&](TFileListViewColumnsDialog* w) {
    EXPECT_EQ(w->Form->GetTitle(), "Columns");
    EXPECT_EQ(w->PageControl->GetPageCount(), 2u);
    EXPECT_EQ(w->PageControl->GetSelection(), 0);
    TVirtualListView* L = w->ColumnList;
    ASSERT_EQ(L->RowCount(), 6);
    // The numbering column is listed but cannot be sorted by.
    std::string text;
    L->GetCellText(3, 0, text);
    EXPECT_EQ(text, model.ColumnInfos()[static_cast<size_t>(InfoIndexOf(model, flvColNumbering))].Caption);
    L->GetCellText(3, 1, text);
    EXPECT_EQ(text, "General");
    EXPECT_EQ(w->AutoSortColumnBox->Count(), 6);
    EXPECT_EQ(w->AutoSortColumnBox->IndexOfIntId(InfoIndexOf(model, flvColNumbering)), -1);
    EXPECT_EQ(w->AutoSortColumnBox->GetSelection(), 0);  // inactive
    // Uncheck row 2 (Size) on its check box, then drag it to the top.
    L->SetFocus();
    ClickAt(RowPoint(L, 2, L->CheckboxAreaWidth() / 2));
    EXPECT_FALSE(L->ItemRecords[2].Checked);
    const wxPoint from = RowPoint(L, 2, L->CheckboxAreaWidth() + 30), to = RowPoint(L, 0, L->CheckboxAreaWidth() + 30);
    ClickAt(from);
    EXPECT_TRUE(VxDragMouse(from, to));
    VxWaitFor([&] { return !L->ItemRecords[0].Checked; }, 30000);  // the unchecked row on top
    Screenshot(w->Form, "columns_dialog_columns.png");
    // Sorting page: system algorithm, case respected, automatic sorting by
    // date, descending.
    NextPage(w->PageControl, L);
    ASSERT_EQ(w->PageControl->GetSelection(), 1);
    EXPECT_TRUE(w->SortRadios[flvSortTypeNatural]->Checked());
    ClickMark(w->SortRadios[flvSortTypeSystem]);
    ClickMark(w->IgnoreCaseCheckBox);
    w->AutoSortColumnBox->Change(w->AutoSortColumnBox->IndexOfIntId(InfoIndexOf(model, flvColDate)));
    w->AutoSortOrderBox->Change(1);
    Screenshot(w->Form, "columns_dialog_sorting.png");
    Click(w->OkButton);
  });
  EXPECT_EQ(r, 1);
  TFileListViewColumnVisInfoArray states;
  d.GetColumnStates(states);
  ASSERT_EQ(states.size(), 6u);
  EXPECT_EQ(states[0].Index, InfoIndexOf(model, flvColSize));
  EXPECT_FALSE(states[0].Visible);
  EXPECT_EQ(states[1].Index, InfoIndexOf(model, flvColPath));
  EXPECT_TRUE(states[1].Visible);
  EXPECT_EQ(d.SortType, flvSortTypeSystem);
  EXPECT_FALSE(d.SortIgnoreCase);
  EXPECT_TRUE(d.SortStable);
  EXPECT_EQ(d.AutoSortColumn, flvColDate);
  EXPECT_EQ(d.AutoSortIndex, 0);
  EXPECT_EQ(d.AutoSortOrder, soDescending);
}

TEST(ColumnsDialog, ResetActsOnThePageInFrontAndKeepSortReadsAscending) {
  TFileListViewModel model;
  OfferColumns(model);
  TFileListViewColumnsDialog d(model, true, true, true);
  d.SortType = flvSortTypeRandom;
  d.SortIgnoreCase = false;
  d.SortStable = false;
  d.AutoSortColumn = flvColPath;
  d.AutoSortOrder = soKeep;
  d.LoadColumns(FileListCurrentColumnVisInfo(model.ColumnInfos()));
  const int r = RunColumns(d, [&](TFileListViewColumnsDialog* w) {
    EXPECT_EQ(w->AutoSortOrderBox->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(w->AutoSortColumnBox->SelectedIntId(), InfoIndexOf(model, flvColPath));
    EXPECT_TRUE(w->SortRadios[flvSortTypeRandom]->Checked());
    // Reset on the columns page: default order and visibility.
    Click(w->ResetButton);
    TFileListViewColumnVisInfoArray s;
    w->GetColumnStates(s);
    ASSERT_EQ(s.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(s[static_cast<size_t>(i)].Index, InfoIndexOf(model, kCols[i]));
      EXPECT_EQ(s[static_cast<size_t>(i)].Visible, i < 3);
    }
    // The user unchecks the first row, then resets the sorting page, which
    // leaves the columns page alone.
    ClickAt(RowPoint(w->ColumnList, 0, w->ColumnList->CheckboxAreaWidth() / 2));
    NextPage(w->PageControl, w->ColumnList);
    ASSERT_EQ(w->PageControl->GetSelection(), 1);
    Click(w->ResetButton);
    EXPECT_TRUE(w->SortRadios[flvSortTypeNatural]->Checked());
    EXPECT_TRUE(w->IgnoreCaseCheckBox->Checked());
    EXPECT_TRUE(w->StableCheckBox->Checked());
    EXPECT_EQ(w->AutoSortColumnBox->SelectedStrId(), "none");
    EXPECT_EQ(w->AutoSortOrderBox->SelectedIntId(), 1);
    w->GetColumnStates(s);
    EXPECT_FALSE(s[0].Visible);
    Key(WXK_ESCAPE);
  });
  EXPECT_EQ(r, 2);
  // The sort controls are read back on every close.
  EXPECT_EQ(d.SortType, flvSortTypeNatural);
  EXPECT_EQ(d.AutoSortColumn, flvColNone);
  EXPECT_EQ(d.AutoSortOrder, soAscending);

  // An order with nothing selected reads back as ascending.
  TFileListViewColumnsDialog k(model, false, false, true);
  k.AutoSortOrder = soKeep;
  k.AutoSortColumn = flvColSize;
  k.LoadColumns(FileListCurrentColumnVisInfo(model.ColumnInfos()));
  RunColumns(k, [&](TFileListViewColumnsDialog* w) {
    EXPECT_EQ(w->PageControl->GetPageCount(), 1u);
    EXPECT_EQ(w->ColumnList, nullptr);
    Click(w->OkButton);
  });
  EXPECT_EQ(k.AutoSortOrder, soAscending);
  EXPECT_EQ(k.AutoSortColumn, flvColSize);
}

TEST(ColumnsDialog, WithoutPermissionsOnlyTheButtonsRemain) {
  TFileListViewModel model;
  TFileListViewColumnsDialog d(model, false, false, false);
  d.SortType = flvSortTypeRandom;
  const int r = RunColumns(d, [&](TFileListViewColumnsDialog* w) {
    EXPECT_EQ(w->PageControl->GetPageCount(), 0u);
    Click(w->OkButton);
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(d.SortType, flvSortTypeRandom);
}

// The places of the filter and columns dialogs after layout, at 96 pixels
// per inch: the pages 10 from the window's top, left and right; the buttons
// at least 75 wide, 10 above and below, OK 10 from the left, Reset 10 from
// the right; the first heading of a page 10 from its top and 10 from its
// sides; the column list 10 from the page's sides and bottom.
namespace {
struct TPlaceCheck {
  std::string What;
  int Got, Want;
};
std::vector<TPlaceCheck> DialogFrameChecks(wxWindow* AForm, wxWindow* APages, wxWindow* AOk, wxWindow* ARight) {
  const wxRect pages = APages->GetRect(), ok = AOk->GetRect();
  wxWindow* row = AOk->GetParent();
  std::vector<TPlaceCheck> r = {
      {"pages, left", pages.x, ScaleDesign(10)},
      {"pages, top", pages.y, ScaleDesign(10)},
      {"pages, right", AForm->GetClientSize().x - pages.GetRight() - 1, ScaleDesign(10)},
      {"OK, left", ok.x, ScaleDesign(10)},
      {"OK, top", ok.y, ScaleDesign(10)},
      {"OK, bottom", row->GetClientSize().y - ok.GetBottom() - 1, ScaleDesign(10)},
      {"OK, at least 75 wide", std::min(ok.width, ScaleDesign(75)), ScaleDesign(75)},
  };
  if (ARight)
    r.push_back({"right button, right", row->GetClientSize().x - ARight->GetRect().GetRight() - 1, ScaleDesign(10)});
  return r;
}
// The first control on a page (the top-most).
wxWindow* FirstOnPage(wxWindow* APage) {
  wxWindow* first = nullptr;
  for (wxWindow* c : APage->GetChildren())
    if (c->IsShown() && (!first || c->GetPosition().y < first->GetPosition().y)) first = c;
  return first;
}
}  // namespace

TEST(FileListDialogPlaces, FilterAndColumnsDialogsAsDesigned) {
  TFileFilterOptionsDialog f;
  f.StrCaption = "Filter";
  RunFilter(f, [&](TFileFilterOptionsDialog* w) {
    std::vector<TPlaceCheck> checks = DialogFrameChecks(w->Form, w->PageControl, w->OkButton, nullptr);
    checks.push_back({"window, width", w->Form->GetClientSize().x, ScaleDesign(400)});
    checks.push_back({"window, height", w->Form->GetClientSize().y, ScaleDesign(570)});
    checks.push_back({"window, minimum width", w->Form->GetMinClientSize().x, ScaleDesign(250)});
    checks.push_back({"window, minimum height", w->Form->GetMinClientSize().y, ScaleDesign(390)});
    checks.push_back({"cancel, at least 75 wide", std::min(w->CancelButton->GetSize().x, ScaleDesign(75)),
                      ScaleDesign(75)});
    // The page's controls lie on a panel that fills the page (in an area
    // that scrolls on a low screen).
    wxWindow* page = w->NameEdit->GetParent();
    EXPECT_EQ(page->GetSize(), w->PageControl->GetPage(0)->GetClientSize());
    wxWindow* heading = FirstOnPage(page);
    ASSERT_NE(heading, nullptr);
    checks.push_back({"first heading, top", heading->GetPosition().y, ScaleDesign(10)});
    checks.push_back({"first heading, left", heading->GetPosition().x, ScaleDesign(10)});
    checks.push_back({"name edit, left", w->NameEdit->GetPosition().x, ScaleDesign(10)});
    checks.push_back({"name edit, right", page->GetClientSize().x - w->NameEdit->GetRect().GetRight() - 1,
                      ScaleDesign(10)});
    for (const auto& c : checks) EXPECT_EQ(c.Got, c.Want) << "filter dialog: " << c.What;
    Key(WXK_ESCAPE);
  });
  TFileListViewModel model;
  OfferColumns(model);
  TFileListViewColumnsDialog d(model, true, true, true);
  d.LoadColumns(FileListCurrentColumnVisInfo(model.ColumnInfos()));
  RunColumns(d, [&](TFileListViewColumnsDialog* w) {
    std::vector<TPlaceCheck> checks = DialogFrameChecks(w->Form, w->PageControl, w->OkButton, w->ResetButton);
    checks.push_back({"window, width", w->Form->GetClientSize().x, ScaleDesign(450)});
    checks.push_back({"window, height", w->Form->GetClientSize().y, ScaleDesign(480)});
    checks.push_back({"window, minimum width", w->Form->GetMinClientSize().x, ScaleDesign(350)});
    checks.push_back({"window, minimum height", w->Form->GetMinClientSize().y, ScaleDesign(380)});
    wxWindow* page = w->ColumnsPage;
    wxWindow* heading = FirstOnPage(page);
    ASSERT_NE(heading, nullptr);
    checks.push_back({"heading, top", heading->GetPosition().y, ScaleDesign(10)});
    checks.push_back({"heading, left", heading->GetPosition().x, ScaleDesign(10)});
    const wxRect list = w->ColumnList->GetRect();
    checks.push_back({"column list, left", list.x, ScaleDesign(10)});
    checks.push_back({"column list, right", page->GetClientSize().x - list.GetRight() - 1, ScaleDesign(10)});
    checks.push_back({"column list, bottom", page->GetClientSize().y - list.GetBottom() - 1, ScaleDesign(10)});
    checks.push_back({"column list, first width", w->ColumnList->GetColumnWidth(0), ScaleDesign(185)});
    checks.push_back({"column list, second width", w->ColumnList->GetColumnWidth(1), ScaleDesign(190)});
    for (const auto& c : checks) EXPECT_EQ(c.Got, c.Want) << "columns dialog: " << c.What;
    Key(WXK_ESCAPE);
  });
}

// ---- progress windows ---------------------------------------------------------------------

TEST(ProgressDialogs, ProgressShowsDuringALongReadAndCancelStopsIt) {
  TTempDir dir("prog");
  const int n = 3000;
  TStrArray files;
  for (int i = 0; i < n; ++i) files.push_back(dir.File("f" + std::to_string(i) + ".txt", std::to_string(i)));
  TFileListViewModel model;
  TBaseProgressDialogObj p(nullptr, n);
  p.StrCaption = "Reading Files";
  p.ShowLabelStatus = true;
  p.ShowLabelCurrentFile = true;
  p.RefreshGUIInterval = 40;
  p.Show();
  ASSERT_NE(p.Form(), nullptr);
  ASSERT_NE(p.ProgressBar(), nullptr);
  EXPECT_TRUE(p.Form()->IsShown());
  EXPECT_GE(p.Form()->GetSize().x, ScaleDesign(700));
  ASSERT_TRUE(VxWaitWindowSettled(p.Form())) << "the progress window did not come on the screen";
  int read = 0;
  bool clicked = false;
  for (const std::string& f : files) {
    model.AddFile(f, false);
    ++read;
    p.SetCurrentFile(f);
    if (p.Canceled) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (read == 300 && !clicked) {
      // The window shows where the read stands.
      p.RefreshGUI();
      VxWaitFor([&] { return p.ProgressBar()->GetValue() > 0; }, 30000);
      const int bar = p.ProgressBar()->GetValue();
      EXPECT_GT(bar, 0);
      EXPECT_LE(bar, 300);
      const std::string status = WxToStr(p.ValueLabel(0)->GetLabel());
      EXPECT_NE(status.find(" / 3000"), std::string::npos) << status;
      Screenshot(p.Form(), "progress_reading.png");
      wxUIActionSimulator sim;
      sim.MouseMove(p.CancelButton()->GetScreenPosition() + p.CancelButton()->GetSize() / 2);
      sim.MouseClick();
      clicked = true;
    }
  }
  model.FinishAdding();
  EXPECT_TRUE(p.Canceled);
  EXPECT_LT(read, n);
  EXPECT_EQ(model.ItemCount(), read);
  EXPECT_EQ(p.CurrentFileNumber(), read);
  // Cancel does not close the window; the operation frees it.
  EXPECT_TRUE(p.Form()->IsShown());
}

TEST(ProgressDialogs, RefreshIsThrottledAndTheSearchVariantShowsItsRows) {
  TFileSearchProgressObj p(nullptr);
  p.StrCaption = "Searching";
  p.Show();
  // Showing does not refresh: the rows stay empty until a value is set.
  EXPECT_EQ(p.RefreshCount(), 0);
  EXPECT_EQ(WxToStr(p.ValueLabel(0)->GetLabel()), "");
  EXPECT_EQ(p.ProgressBar(), nullptr);
  EXPECT_EQ(p.ValueLabel(2), nullptr);  // no target row
  for (int row : {0, 1, 3, 4, 5}) EXPECT_NE(p.ValueLabel(row), nullptr) << row;
  std::map<std::string, int> captions;
  for (wxWindow* c : p.Form()->GetChildren())
    if (auto* l = dynamic_cast<wxStaticText*>(c)) ++captions[WxToStr(l->GetLabel())];
  EXPECT_EQ(captions["Found:"], 1);
  EXPECT_EQ(captions["Last found:"], 1);
  EXPECT_EQ(captions["Current Folder:"], 1);
  EXPECT_EQ(captions["Searched Files:"], 1);
  EXPECT_EQ(captions["Searched Folders:"], 1);
  EXPECT_EQ(captions["Target File:"], 0);

  // Five files within the interval after a refresh: at most one repaint,
  // five counted.
  p.RefreshGUI();
  const int32_t before = p.RefreshCount();
  for (int i = 0; i < 5; ++i) p.SetCurrentFile("/x/f" + std::to_string(i));
  EXPECT_LE(p.RefreshCount() - before, 1);
  EXPECT_EQ(p.CurrentFileNumber(), 5);
  // An unchanged counter does not refresh; a changed one does.
  wxMilliSleep(250);
  const int32_t c1 = p.RefreshCount();
  p.SetSearchedFolders(0);
  EXPECT_EQ(p.RefreshCount(), c1);
  p.SetSearchedFolders(3);
  EXPECT_EQ(p.RefreshCount(), c1 + 1);
  EXPECT_EQ(WxToStr(p.ValueLabel(5)->GetLabel()), "3");
  EXPECT_EQ(WxToStr(p.ValueLabel(0)->GetLabel()), "5");
  // A long path loses folders from the front.
  std::string longPath;
  for (int i = 0; i < 40; ++i) longPath += "/folder" + std::to_string(i);
  longPath += "/report.txt";
  wxMilliSleep(250);
  p.SetCurrentFile(longPath);
  const std::string shown = WxToStr(p.ValueLabel(1)->GetLabel());
  EXPECT_NE(shown.find("..."), std::string::npos) << shown;
  EXPECT_LT(shown.size(), longPath.size());
  EXPECT_EQ(shown.substr(shown.size() - 11), "/report.txt");
  p.SetCurrentFolder("/x");
  Screenshot(p.Form(), "progress_search.png");

  // With a file count: "3 / 10" and the bar at 3.
  TBaseProgressDialogObj q(nullptr, 10);
  q.ShowLabelStatus = true;
  q.ShowLabelCurrentFile = true;
  q.ShowLabelTargetFile = true;
  q.Show();
  for (int i = 0; i < 3; ++i) {
    wxMilliSleep(210);
    q.SetCurrentFile("/a/b" + std::to_string(i));
  }
  EXPECT_EQ(WxToStr(q.ValueLabel(0)->GetLabel()), "3 / 10");
  EXPECT_EQ(q.ProgressBar()->GetValue(), 3);
  EXPECT_NE(q.ValueLabel(2), nullptr);
  // The bar moves with the status row: a window without that row keeps it still.
  TBaseProgressDialogObj r(nullptr, 10);
  r.ShowLabelCurrentFile = true;
  r.Show();
  ASSERT_NE(r.ProgressBar(), nullptr);
  for (int i = 0; i < 3; ++i) {
    wxMilliSleep(210);
    r.SetCurrentFile("/a/c" + std::to_string(i));
  }
  EXPECT_EQ(r.CurrentFileNumber(), 3);
  EXPECT_EQ(WxToStr(r.ValueLabel(1)->GetLabel()), "/a/c2");
  EXPECT_EQ(r.ProgressBar()->GetValue(), 0);
}

// ---- list statistics ------------------------------------------------------------------------

namespace {

int64_t DuBytes(const TStrArray& AFiles) {
  std::string cmd = "du -cb";
  for (const std::string& f : AFiles) cmd += " " + Q(f);
  const std::string out = Shell(cmd + " | tail -n 1");
  return std::stoll(out);
}

double SoxiSeconds(const std::string& AFile) { return std::stod(Shell("soxi -D " + Q(AFile))); }

int64_t Wc(const std::string& AFlag, const std::string& AFile) {
  return std::stoll(Shell("wc " + AFlag + " < " + Q(AFile)));
}

int64_t Cell(TVirtualListView* L, int ARow, int ACell) {
  return L->ItemRecords[static_cast<size_t>(L->ItemIndexOfRow(ARow))].IntCells[static_cast<size_t>(ACell)];
}

std::string Text(TVirtualListView* L, int ARow) {
  return L->ItemRecords[static_cast<size_t>(L->ItemIndexOfRow(ARow))].StrCells[0];
}

}  // namespace

// The question area is built hidden and empty: its two labels and its check
// box carry no text (the texts of the questions are only held), stand 5 below
// the control before them and keep 20 from the right edge.
TEST(ProgressDialogs, QuestionAreaIsHiddenAndEmpty) {
  TFileSearchProgressObj p(nullptr);
  p.Show();
  wxWindow* box = p.Form()->FindWindow("QuestionCheckBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WxToStr(dynamic_cast<wxCheckBox*>(box)->GetLabel()), "");
  EXPECT_FALSE(box->IsShown());
  EXPECT_EQ(p.StrRememberDecisionForFurtherConflicts, "Remember decision for further conflicts");
  // The sizer items from the window's sizer down to the item of AWindow.
  const std::function<bool(wxSizer*, wxWindow*, std::vector<wxSizerItem*>&)> path =
      [&](wxSizer* AIn, wxWindow* AWindow, std::vector<wxSizerItem*>& APath) {
        for (wxSizerItem* item : AIn->GetChildren()) {
          APath.push_back(item);
          if (item->GetWindow() == AWindow || (item->GetSizer() && path(item->GetSizer(), AWindow, APath)))
            return true;
          APath.pop_back();
        }
        return false;
      };
  int emptyLabels = 0;
  for (wxWindow* c : p.Form()->GetChildren()) {
    // The question's controls: the check box and the hidden plain labels.
    const bool question = c == box || (dynamic_cast<wxStaticText*>(c) && !c->IsShown() &&
                                       c->GetFont().GetWeight() != wxFONTWEIGHT_BOLD);
    if (!question) continue;
    SCOPED_TRACE(c->GetClassInfo()->GetClassName());
    EXPECT_FALSE(c->IsShown());
    EXPECT_EQ(WxToStr(c->GetLabel()), "");
    emptyLabels += c != box;
    std::vector<wxSizerItem*> items;
    ASSERT_TRUE(path(p.Form()->GetSizer(), c, items));
    ASSERT_GE(items.size(), 2u);
    const wxSizerItem* own = items[items.size() - 1];
    const wxSizerItem* around = items[items.size() - 2];
    const int sides = wxTOP | wxBOTTOM | wxLEFT | wxRIGHT;
    EXPECT_EQ(own->GetFlag() & sides, wxTOP);
    EXPECT_EQ(own->GetBorder(), ScaleDesign(5));
    EXPECT_EQ(around->GetSizer()->GetChildren().size(), 1u);
    EXPECT_EQ(around->GetFlag() & sides, wxRIGHT);
    EXPECT_EQ(around->GetBorder(), ScaleDesign(20));
  }
  EXPECT_EQ(emptyLabels, 2);
}

// The progress window after layout, at 96 pixels per inch: the icon 48 x 48,
// 20 from the left and the top; the content 26 right of the icon; the title
// in 12 points, 20 from the top and 14 above the bar; the bar 20 from the
// right and 20 above the rows; each row 5 below the one before, its caption
// as wide as the widest caption plus 20; Cancel at least 80 wide, 15 below
// the rows (the hidden question area takes no room) and 20 above the edge;
// the window at least 700 wide.
TEST(ProgressDialogs, WindowPlacesItsControlsAsDesigned) {
  TBaseProgressDialogObj p(nullptr, 10);
  p.StrCaption = "Copying";
  p.ShowLabelStatus = p.ShowLabelCurrentFile = p.ShowLabelTargetFile = true;
  p.Show();
  VxRunPendingEvents(100);
  wxWindow* f = p.Form();
  wxStaticBitmap* icon = nullptr;
  wxStaticText* title = nullptr;
  std::vector<wxStaticText*> captions;
  for (wxWindow* c : f->GetChildren()) {
    if (auto* b = dynamic_cast<wxStaticBitmap*>(c)) icon = b;
    if (auto* l = dynamic_cast<wxStaticText*>(c); l && l->IsShown()) {
      const std::string text = WxToStr(l->GetLabel());
      if (text == "Copying") title = l;
      if (text == "Status:" || text == "Source File:" || text == "Target File:") captions.push_back(l);
    }
  }
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(captions.size(), 3u);
  const wxRect bar = p.ProgressBar()->GetRect(), cancel = p.CancelButton()->GetRect();
  int widest = 0;
  {
    wxClientDC dc(f);
    dc.SetFont(f->GetFont());
    for (const char* t : {"Status:", "Source File:", "Target File:"}) widest = std::max(widest, dc.GetTextExtent(t).x);
  }
  const wxSize client = f->GetClientSize();
  struct TCheck {
    const char* What;
    int Got, Want;
  };
  const TCheck checks[] = {
      {"icon, left", icon->GetPosition().x, ScaleDesign(20)},
      {"icon, top", icon->GetPosition().y, ScaleDesign(20)},
      {"icon, width", icon->GetSize().x, ScaleDesign(48)},
      {"icon, height", icon->GetSize().y, ScaleDesign(48)},
      {"title, left", title->GetPosition().x, icon->GetRect().GetRight() + 1 + ScaleDesign(26)},
      {"title, top", title->GetPosition().y, ScaleDesign(20)},
      {"title, points", title->GetFont().GetPointSize(), 12},
      {"bar, below the title", bar.y - title->GetRect().GetBottom() - 1, ScaleDesign(14)},
      {"bar, left", bar.x, title->GetPosition().x},
      {"bar, right", client.x - bar.GetRight() - 1, ScaleDesign(20)},
      {"first row, below the bar", captions[0]->GetPosition().y - bar.GetBottom() - 1, ScaleDesign(20)},
      {"second row, below the first", captions[1]->GetPosition().y - captions[0]->GetRect().GetBottom() - 1,
       ScaleDesign(5)},
      {"caption, width", captions[0]->GetSize().x, widest + ScaleDesign(20)},
      {"cancel, at least 80 wide", std::min(cancel.width, ScaleDesign(80)), ScaleDesign(80)},
      {"cancel, below the rows", cancel.y - captions[2]->GetRect().GetBottom() - 1, ScaleDesign(5 + 15)},
      {"cancel, above the edge", client.y - cancel.GetBottom() - 1, ScaleDesign(20)},
      {"window, at least 700 wide", std::min(client.x, ScaleDesign(700)), ScaleDesign(700)},
  };
  for (const auto& c : checks) EXPECT_EQ(c.Got, c.Want) << c.What;
}

TEST(ListStatistics, NumbersMatchStatDuSoxiAndWc) {
  TTempDir dir("info");
  TStrArray wavs, texts, all;
  const char* lengths[3] = {"1", "2", "0.5"};
  for (int i = 0; i < 3; ++i) {
    const std::string f = (dir.Path / ("tone" + std::to_string(i) + ".wav")).string();
    Shell("sox -n -r 8000 -c 1 " + Q(f) + " synth " + lengths[i] + " sine 440");
    wavs.push_back(f);
  }
  const std::string png = (dir.Path / "pic.png").string();
  Shell("convert -size 20x10 xc:red " + Q(png));
  texts.push_back(dir.File("a.txt", "one two three\nfour five\n"));
  texts.push_back(dir.File("b.txt", "Grüße aus Köln\nzweite Zeile\ndritte\n"));
  all = wavs;
  all.push_back(png);
  all.insert(all.end(), texts.begin(), texts.end());

  TFileListViewModel model;
  model.ReadOutAudioInfo = true;
  model.UseThreads = false;
  model.AddFiles(all, true);
  ASSERT_EQ(model.ItemCount(), 6);

  TFileListViewListInfoCreator c(model, 0);
  EXPECT_EQ(c.GroupBy(), 2);  // the types differ
  c.GetTextCounts = [&](int32_t AItem, int64_t& L, int64_t& C, int64_t& W) {
    const std::string& f = model.Items()[static_cast<size_t>(AItem)].FilePath;
    if (f.size() < 4 || f.substr(f.size() - 4) != ".txt") return false;
    L = Wc("-l", f);
    C = Wc("-m", f);
    W = Wc("-w", f);
    return true;
  };
  double seconds = 0;
  int64_t wavBytes = 0, textBytes = 0, lines = 0, chars = 0, words = 0;
  for (const std::string& f : wavs) {
    seconds += SoxiSeconds(f);
    wavBytes += static_cast<int64_t>(fs::file_size(f));
  }
  for (const std::string& f : texts) {
    textBytes += static_cast<int64_t>(fs::file_size(f));
    lines += Wc("-l", f);
    chars += Wc("-m", f);
    words += Wc("-w", f);
  }
  const int64_t total = DuBytes(all);
  std::string tsv;
  RunInfo(c, [&](TFileListViewListInfoCreator* w) {
    EXPECT_EQ(w->Form->GetTitle(), "List Properties");
    EXPECT_EQ(w->Form->GetClientSize().x, ScaleDesign(480 + 100 + 240));
    TVirtualListView* T = w->ListByType;
    // Type, number, size, duration, lines, characters, words, percentage.
    ASSERT_EQ(T->ColumnMap().size(), 8u);
    ASSERT_EQ(T->RowCount(), 4);
    EXPECT_EQ(Text(T, 0), "Audio Files");
    EXPECT_EQ(Text(T, 1), "Images");
    EXPECT_EQ(Text(T, 2), "Text Files");
    EXPECT_EQ(Text(T, 3), "Total");
    EXPECT_EQ(Cell(T, 0, 0), 3);
    EXPECT_EQ(Cell(T, 0, 1), wavBytes);
    EXPECT_EQ(Cell(T, 0, 2), std::llround(seconds * 1000));
    EXPECT_EQ(Cell(T, 0, 6), 5000);
    EXPECT_EQ(Cell(T, 1, 1), static_cast<int64_t>(fs::file_size(png)));
    EXPECT_EQ(Cell(T, 1, 6), 1667);
    EXPECT_EQ(Cell(T, 2, 1), textBytes);
    EXPECT_EQ(Cell(T, 2, 3), lines);
    EXPECT_EQ(Cell(T, 2, 4), chars);
    EXPECT_EQ(Cell(T, 2, 5), words);
    EXPECT_EQ(Cell(T, 2, 6), 3333);
    EXPECT_EQ(Cell(T, 3, 0), 6);
    EXPECT_EQ(Cell(T, 3, 1), total);
    EXPECT_EQ(Cell(T, 3, 6), 10000);
    // Sorting by the number column keeps the total row last.
    T->ColumnHeaderClicked(1);
    T->ColumnHeaderClicked(1);
    EXPECT_EQ(Text(T, 3), "Total");
    Screenshot(w->Form, "list_statistics_types.png");
    // The formats page, then "Copy as TSV" copies the formats table.
    NextPage(w->PageControl, T);
    ASSERT_EQ(w->ActivePage(), 3);
    TVirtualListView* F = w->ListByFormat;
    ASSERT_EQ(F->RowCount(), 4);
    EXPECT_EQ(Text(F, 0), "PNG");
    EXPECT_EQ(Text(F, 1), "TXT");
    EXPECT_EQ(Text(F, 2), "WAV");
    ClipboardSetText("");
    Click(dynamic_cast<wxWindow*>(w->Form->FindWindow("bt_copy2")));
    tsv = ClipboardGetText();
    Screenshot(w->Form, "list_statistics_formats.png");
    Click(dynamic_cast<wxWindow*>(w->Form->FindWindow("bt_close")));
  });
  EXPECT_EQ(c.Form, nullptr);
  // Python's csv module reads the copied table.
  const std::string file = (dir.Path / "copy.tsv").string();
  std::ofstream(file, std::ios::binary) << tsv;
  const std::string out = Shell("/usr/bin/python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1], "
                              "encoding='utf-8'), delimiter='\\t')); print(len(r)); print(r[0][0]); "
                              "print('|'.join(x[0] for x in r[1:])); print(r[-1][1])\" " + Q(file));
  EXPECT_EQ(out, "5\nFormat\nPNG|TXT|WAV|Total\n6\n");
}

TEST(ListStatistics, NoDurationOrCharactersLeavesTheirColumnsOut) {
  TTempDir dir("info2");
  TStrArray files = {dir.File("a.png", "x"), dir.File("b.png", "yy"), dir.File("c.dat", "zzz")};
  dir.File("empty.txt", "");
  files.push_back((dir.Path / "empty.txt").string());
  TFileListViewModel model;
  model.UseThreads = false;
  model.AddFiles(files, true);
  TFileListViewListInfoCreator c(model, 0);
  // Lines and words alone do not bring the text columns.
  c.GetTextCounts = [](int32_t, int64_t& L, int64_t& C, int64_t& W) {
    L = 3;
    C = 0;
    W = 2;
    return true;
  };
  RunInfo(c, [&](TFileListViewListInfoCreator* w) {
    EXPECT_EQ(w->Form->GetClientSize().x, ScaleDesign(480));
    EXPECT_EQ(w->ListByType->ColumnMap().size(), 4u);
    // The other-files category comes last among the types.
    const int rows = w->ListByType->RowCount();
    ASSERT_EQ(rows, 4);
    EXPECT_EQ(Text(w->ListByType, 2), "Others");
    Key(WXK_ESCAPE);
  });
  // One item: grouping 1; a list of one format only: grouping 1 as well.
  TFileListViewModel one;
  one.UseThreads = false;
  one.AddFile(files[0], true);
  EXPECT_EQ(TFileListViewListInfoCreator(one, 0).GroupBy(), 1);
  TFileListViewModel two;
  two.UseThreads = false;
  two.AddFiles({files[0], files[1]}, true);
  EXPECT_EQ(TFileListViewListInfoCreator(two, 0).GroupBy(), 1);
  TFileListViewModel empty;
  EXPECT_EQ(TFileListViewListInfoCreator(empty, 0).GroupBy(), 1);
}

// The statistics window as laid out on the screen: the four buttons size
// themselves to their captions (Close too), 4 below the pages and 8 above
// the window's edge; the copy buttons 8, 5 and 5 apart from the left, Close
// 8 from the right; the pages 8 from the window's edges; each table 8 inside
// its page; at least 400 x 200, 400 high at first.
TEST(ListStatistics, WindowPlacesItsControlsAsDesigned) {
  TTempDir dir("info3");
  TFileListViewModel model;
  model.UseThreads = false;
  model.AddFiles({dir.File("a.png", "x"), dir.File("b.txt", "yy")}, true);
  TFileListViewListInfoCreator c(model, 0);
  RunInfo(c, [&](TFileListViewListInfoCreator* w) {
    wxWindow* f = w->Form;
    auto rect = [&](const char* AName) {
      wxWindow* b = f->FindWindow(AName);
      EXPECT_NE(b, nullptr) << AName;
      return b ? b->GetRect() : wxRect();
    };
    wxWindow* close = f->FindWindow("bt_close");
    ASSERT_NE(close, nullptr);
    wxWindow* panel = close->GetParent();
    const wxRect r4 = rect("bt_copy4"), r3 = rect("bt_copy3"), r2 = rect("bt_copy2"), rc = rect("bt_close");
    const wxRect pages = w->PageControl->GetRect();
    const wxSize client = f->GetClientSize();
    const auto page = [&](TVirtualListView* T) { return T->GetParent()->GetClientSize(); };
    struct TCheck {
      const char* What;
      int Got, Want;
    };
    const TCheck checks[] = {
        {"copy as text, left", r4.x, ScaleDesign(8)},
        {"copy as CSV, left", r3.x, r4.GetRight() + 1 + ScaleDesign(5)},
        {"copy as TSV, left", r2.x, r3.GetRight() + 1 + ScaleDesign(5)},
        {"close, right", panel->GetClientSize().x - (rc.GetRight() + 1), ScaleDesign(8)},
        {"close, width", rc.width, close->GetBestSize().x},
        {"copy as text, width", r4.width, f->FindWindow("bt_copy4")->GetBestSize().x},
        {"buttons, top", rc.y, ScaleDesign(4)},
        {"buttons, bottom", panel->GetClientSize().y - (rc.GetBottom() + 1), ScaleDesign(8)},
        {"copy buttons, top", r2.y, rc.y},
        {"pages, left", pages.x, ScaleDesign(8)},
        {"pages, top", pages.y, ScaleDesign(8)},
        {"pages, right", client.x - (pages.GetRight() + 1), ScaleDesign(8)},
        {"pages, bottom", panel->GetPosition().y - (pages.GetBottom() + 1), 0},
        {"table, left", w->ListByType->GetPosition().x, ScaleDesign(8)},
        {"table, top", w->ListByType->GetPosition().y, ScaleDesign(8)},
        {"table, right", page(w->ListByType).x - w->ListByType->GetRect().GetRight() - 1, ScaleDesign(8)},
        {"table, bottom", page(w->ListByType).y - w->ListByType->GetRect().GetBottom() - 1, ScaleDesign(8)},
        // Wider only where the buttons need more (they must not cover each other).
        {"window, minimum width", f->GetMinClientSize().x,
         std::max(ScaleDesign(400), r2.GetRight() + 1 + ScaleDesign(8) + rc.width + ScaleDesign(8))},
        {"window, minimum height", f->GetMinClientSize().y, ScaleDesign(200)},
        {"window, height", client.y, ScaleDesign(400)},
    };
    for (const auto& k : checks) EXPECT_EQ(k.Got, k.Want) << k.What;
    Key(WXK_ESCAPE);
  });
}

// ---- file and folder dialogs ------------------------------------------------------------------

TEST(FileListDialogs, AddFilesExportAndImportGoThroughTheFileDialogs) {
  TTempDir dir("files");
  const TStrArray files = {dir.File("x/one.txt", "1"), dir.File("x/two.txt", "2"), dir.File("x/three.txt", "3")};
  TFileListDialogTexts T;
  std::vector<std::string> titles, filters;
  auto prev = SetFileDialogHandler([&](TFileDialog& D) {
    titles.push_back(D.Title);
    filters.push_back(D.Filter);
    if (D.Title == "Add Files") {
      EXPECT_EQ(D.InitialDir, "/nowhere-yet");
      D.FileName = files[0] + "\n" + files[1] + "\n" + files[2];
    } else if (D.Title == "Export File List") {
      EXPECT_EQ(D.FileName, "File List");
      D.FileName = (dir.Path / "mylist").string();
      D.FilterIndex = 1;
    } else if (D.Title == "Import File List") {
      D.FileName = filters.size() == 3 ? (dir.Path / "missing.filelist").string() : files[0];
    }
    return true;
  });
  TFileListViewModel model;
  model.UseThreads = false;
  std::string initial = "/nowhere-yet";
  const TStrArray chosen = ShowFileListAddFilesDialog(&model, initial, T, "Text files|*.txt");
  EXPECT_EQ(chosen, files);
  EXPECT_EQ(model.ItemCount(), 3);
  EXPECT_EQ(initial, (dir.Path / "x").string());
  EXPECT_EQ(ShowFileListExportDialog(T, "filelist"), (dir.Path / "mylist.filelist").string());
  EXPECT_EQ(filters[1], "File List|*.filelist|Text File|*.txt");
  EXPECT_TRUE(ShowFileListImportDialog(T, "filelist").empty());  // the first file does not exist
  EXPECT_EQ(filters[2], "File Lists|*.filelist|Text Files|*.txt|Tables|*.xlsx;*.ods;*.csv;*.tsv;*.htm;*.html;"
                        "*.dif|All Files|*.*");
  EXPECT_EQ(ShowFileListImportDialog(T, "filelist"), TStrArray{files[0]});
  SetFileDialogHandler([](TFileDialog&) { return false; });
  EXPECT_TRUE(ShowFileListAddFilesDialog(&model, initial, T, "").empty());
  EXPECT_EQ(model.ItemCount(), 3);
  EXPECT_EQ(ShowFileListExportDialog(T, "filelist"), "");
  SetFileDialogHandler(std::move(prev));
}

TEST(FileListDialogs, FolderDialogReturnsTypedFoldersAndRefusesAMissingOne) {
  TTempDir dir("fold");
  fs::create_directories(dir.Path / "alpha");
  fs::create_directories(dir.Path / "beta");
  TFileListDialogTexts T;
  EXPECT_EQ(FileListFolderDialogCaption(T, true, false), "Add Files from Folder");
  EXPECT_EQ(FileListFolderDialogCaption(T, true, true), "Search Folder");
  EXPECT_EQ(FileListFolderDialogCaption(T, true, true, false), "Add Drive or Folder");
  TFileListFilterSettings S;
  S.FilterNameStr = "keep";
  std::string initial = dir.Path.string();
  std::string typed = (dir.Path / "alpha").string();
  std::string title;
  auto prev = TDirSelectDialog::SetShowHook([&](TDirSelectDialog* d) {
    d->Form->CallAfter([&, d] {
      EXPECT_TRUE(VxWaitWindowSettled(d->Form)) << "the dialog did not come on the screen";
      title = WxToStr(d->Form->GetTitle());
      Click(d->PathEdit);
      ASSERT_TRUE(FocusOn(d->PathEdit));
      d->PathEdit->SelectAll();
      TypeText(typed.c_str());
      ClickMark(d->SubFoldersCheckBox);
      Click(d->OkButton);
      if (d->Form && d->Form->IsModal()) d->Form->EndModal(mrCancel);
    });
  });
  TStrArray dirs = ShowFileListSearchFolderDialog(initial, S, 0, true, false, bdLeftToRight, T);
  EXPECT_EQ(title, "Add Files from Folder");
  EXPECT_EQ(dirs, TStrArray{(dir.Path / "alpha").string()});
  EXPECT_EQ(initial, (dir.Path / "alpha").string());
  EXPECT_FALSE(S.SearchSubDirectories);
  EXPECT_EQ(S.FilterNameStr, "keep");

  // A folder that does not exist: the error box, nothing returned, the
  // changed options kept.
  VxMessageBoxAnswerer answers;
  typed = (dir.Path / "gamma").string();
  dirs = ShowFileListSearchFolderDialog(initial, S, 2, true, true, bdLeftToRight, T);
  EXPECT_EQ(title, "Search Folder");
  EXPECT_TRUE(dirs.empty());
  ASSERT_EQ(answers.Requests.size(), 1u);
  EXPECT_EQ(answers.Requests[0].Caption, "Error");
  EXPECT_EQ(answers.Requests[0].Text, "Directory not found.");
  EXPECT_EQ(answers.Requests[0].Kind, mtError);
  EXPECT_TRUE(S.SearchSubDirectories);  // clicked again
  TDirSelectDialog::SetShowHook(std::move(prev));
}

TEST(FileListDialogs, FilterOptionsRoundTripThroughTheSettings) {
  TFileListDialogTexts T;
  TFileListFilterSettings S;
  S.FilterExtensionCurrent = "jpg";
  S.ShowFilterFileType = true;
  S.FilterFileType = "audio";
  std::string caption, singleCaption;
  auto prev = TFileFilterOptionsDialog::SetShowHook([&](TFileFilterOptionsDialog* d) {
    d->Form->CallAfter([&, d] {
      EXPECT_TRUE(VxWaitWindowSettled(d->Form)) << "the dialog did not come on the screen";
      caption = WxToStr(d->Form->GetTitle());
      singleCaption = d->SingleFilesRadio->Caption();
      ClickMark(d->HiddenCheckBox);
      ClickMark(d->FileTypePanel->Items()[1].CheckBox);  // text files
      Click(d->OkButton);
    });
  });
  EXPECT_TRUE(ShowFileListFilterOptionsDialog(S, bdLeftToRight, T));
  EXPECT_EQ(caption, "Filter");
  EXPECT_EQ(singleCaption, "Apply Filter also when adding single Files");
  EXPECT_TRUE(S.AddHiddenFiles);
  EXPECT_EQ(S.FilterFileType, "audio,text");
  EXPECT_EQ(S.FilterExtensionCurrent, "jpg");
  TFileFilterOptionsDialog::SetShowHook([&](TFileFilterOptionsDialog* d) {
    d->Form->CallAfter([d] {
      EXPECT_TRUE(VxWaitWindowSettled(d->Form)) << "the dialog did not come on the screen";
      ClickMark(d->HiddenCheckBox);
      Click(d->CancelButton);
    });
  });
  EXPECT_FALSE(ShowFileListFilterOptionsDialog(S, bdLeftToRight, T));
  EXPECT_TRUE(S.AddHiddenFiles);  // Cancel changed nothing
  TFileFilterOptionsDialog::SetShowHook(std::move(prev));
}

TEST(FileListDialogs, RemovingAfterAFilterChangeFollowsTheOption) {
  TFileListDialogTexts T;
  std::vector<std::string> asked;
  std::string answer = "bt_no";
  auto prev = SetRunTimeDialogHook([&](wxDialog* D) {
    D->CallAfter([&, D] {
      EXPECT_TRUE(VxWaitWindowSettled(D)) << "the question did not come on the screen";
      asked.push_back(WxToStr(D->GetTitle()));
      auto* c = dynamic_cast<TComponent*>(D);
      auto* message = c ? dynamic_cast<wxWindow*>(c->FindComponent("lb_message")) : nullptr;
      if (message) asked.push_back(WxToStr(message->GetLabel()));
      auto* button = c ? dynamic_cast<wxWindow*>(c->FindComponent(answer)) : nullptr;
      if (button) Click(button);
      if (D->IsModal()) D->EndModal(mrCancel);
    });
  });
  EXPECT_TRUE(FileListRemoveAfterFilterChange(anaOptAlways, true, T));
  EXPECT_FALSE(FileListRemoveAfterFilterChange(anaOptAlways, false, T));
  EXPECT_FALSE(FileListRemoveAfterFilterChange(anaOptNever, true, T));
  EXPECT_FALSE(FileListRemoveAfterFilterChange(anaOptAsk, false, T));
  EXPECT_TRUE(asked.empty());  // every row matching: no question
  EXPECT_FALSE(FileListRemoveAfterFilterChange(anaOptAsk, true, T));
  answer = "bt_yes";
  EXPECT_TRUE(FileListRemoveAfterFilterChange(anaOptAsk, true, T));
  ASSERT_GE(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Note");
  SetRunTimeDialogHook(std::move(prev));
}

// ---- the settings window's file list button ---------------------------------------------------

TEST(SettingsFileListButton, ClickOpensTheColumnsDialogOfTheLinkedList) {
  TFileListViewModel model;
  OfferColumns(model);
  TSettingsObj S;
  InstallSettingsWindow(S);
  const int32_t page = S.AddTab(15, "filelist");
  const int32_t item = S.AddItem(page, 30, false, "", 0, "", -1, false, 0, 0);
  S.ItemRef(item).ItemType = ctFileListButton;
  S.ItemRef(item).LinkedObject = &model;
  void* linked = nullptr;
  int result = 0;
  auto prevButton = SetFileListButtonHandler([&](void* AObject) {
    linked = AObject;
    auto* m = static_cast<TFileListViewModel*>(AObject);
    TFileListViewColumnsDialog d(*m, true, true, true);
    d.LoadColumns(FileListCurrentColumnVisInfo(m->ColumnInfos()));
    result = RunColumns(d, [](TFileListViewColumnsDialog* w) { Click(w->OkButton); });
  });
  S.ShowSettingsDialog(page);
  TSOWindow* w = nullptr;
  VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr && VxWindowSettled(w); }, 30000);
  ASSERT_NE(w, nullptr);
  auto* button = dynamic_cast<wxWindow*>(w->FindComponent("bt" + std::to_string(item)));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(VxRaiseAndWait(w)) << "the settings window did not come to the front";
  Click(button);
  EXPECT_TRUE(VxWaitFor([&] { return result != 0; }, 30000));
  EXPECT_EQ(linked, &model);
  EXPECT_EQ(result, 1);
  SetFileListButtonHandler(std::move(prevButton));
  S.SetWindow(nullptr);
  VxRunPendingEvents();
}

// ---- screenshots, left to right and right to left ------------------------------------------------

TEST(FileListDialogScreens, EveryDialogLeftToRightAndRightToLeft) {
  TFileListViewModel model;
  OfferColumns(model);
  TTempDir dir("shots");
  const TStrArray files = {dir.File("a.txt", "hello world\n"), dir.File("b.png", "x"), dir.File("c.mp3", "yy")};
  model.UseThreads = false;
  model.AddFiles(files, true);
  for (const TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    const std::string suffix = mode == bdLeftToRight ? "_ltr.png" : "_rtl.png";
    TFileFilterOptionsDialog f;
    f.StrCaption = "Filter";
    f.BidiMode = mode;
    f.ShowFilterFileType = true;
    f.FilterExtensionGeneral = "JPG,PNG,GIF,BMP,TIFF";
    f.FilterExtensionCurrent = "PNG";
    RunFilter(f, [&](TFileFilterOptionsDialog* w) {
      EXPECT_EQ(w->Form->GetLayoutDirection(), mode == bdLeftToRight ? wxLayout_LeftToRight : wxLayout_RightToLeft);
      Screenshot(w->Form, "filter_options" + suffix);
      // Every control inside its window, every caption whole.
      fltest::ExpectLaidOut(w->Form, "filter options" + suffix);
      Key(WXK_ESCAPE);
    });
    TFileListViewColumnsDialog c(model, true, true, true);
    c.BidiMode = mode;
    c.LoadColumns(FileListCurrentColumnVisInfo(model.ColumnInfos()));
    RunColumns(c, [&](TFileListViewColumnsDialog* w) {
      Screenshot(w->Form, "columns" + suffix);
      fltest::ExpectLaidOut(w->Form, "columns" + suffix);
      EXPECT_EQ(w->ColumnList->RowCount(), static_cast<int>(w->Entries().size()));
      Key(WXK_ESCAPE);
    });
    TFileListViewListInfoCreator i(model, 0);
    RunInfo(i, [&](TFileListViewListInfoCreator* w) {
      w->Form->SetLayoutDirection(mode == bdLeftToRight ? wxLayout_LeftToRight : wxLayout_RightToLeft);
      Screenshot(w->Form, "list_statistics" + suffix);
      fltest::ExpectLaidOut(w->Form, "list statistics" + suffix);
      Key(WXK_ESCAPE);
    });
    TFileSearchProgressObj p(nullptr);
    p.StrCaption = "Searching Folders";
    p.Show();
    p.Form()->SetLayoutDirection(mode == bdLeftToRight ? wxLayout_LeftToRight : wxLayout_RightToLeft);
    p.SetCurrentFolder(dir.Path.string());
    p.SetSearchedFolders(4);
    wxMilliSleep(250);
    p.SetCurrentFile(files[0]);
    Screenshot(p.Form(), "progress_search" + suffix);
    fltest::ExpectLaidOut(p.Form(), "search progress" + suffix);
  }
}

// With formats, file types and both "only" options shown, every option of
// the first page can be set on any screen: the form grows as far as the
// work area allows and stays inside it with its frame, and the page
// scrolls over the rest. Each option is brought into the visible part of
// its page with the real mouse wheel and set with a real click. ("Only
// Binary Files" lay cut at the page's lower edge; on a 1024x600 screen
// "Include Hidden Files and Folders" and both "only" options lay below the
// screen's edge, where nothing reached them. The entry
// gui_filelist_dialogs_small_600 runs this case on such a screen beside a
// window manager.)
TEST(FilterOptionsDialog, EveryOptionLiesOnTheVisiblePage) {
  TFileFilterOptionsDialog d;
  d.StrCaption = "Filter";
  d.FilterExtensionGeneral = "JPG,PNG,GIF";
  d.ShowFilterFileType = true;
  d.ShowOptionOnlyTextFiles = true;
  d.ShowOptionOnlyBinaryFiles = true;
  const bool subDirs = d.SearchSubDirs, hidden = d.AddHiddenFiles, onlyText = d.AddOnlyTextFiles,
             onlyBinary = d.AddOnlyBinaryFiles;
  const int r = RunFilter(d, [&](TFileFilterOptionsDialog* w) {
    // The part of the page that shows the options: the page's scrolled
    // area, which holds them on a panel (or the page itself).
    wxWindow* area = w->OnlyBinaryCheckBox->GetParent();
    while (area && !dynamic_cast<wxScrolledWindow*>(area) && !dynamic_cast<wxBookCtrlBase*>(area->GetParent()))
      area = area->GetParent();
    ASSERT_NE(area, nullptr);
    // The form grows once its controls have their heights.
    VxWaitFor([&] {
      auto* scrolled = dynamic_cast<wxScrolledWindow*>(area);
      return area->GetScreenRect().Contains(w->OnlyBinaryCheckBox->GetScreenRect()) ||
             (scrolled && scrolled->GetVirtualSize().y > scrolled->GetClientSize().y + 1);
    });
    VxRunPendingEvents(100);
    // The form stays inside the work area, with the frame a window manager
    // put around it.
    const wxRect work = wxDisplay(w->Form).GetClientArea();
    int fx = 0, fy = 0, fw = 0, fh = 0;
    ASSERT_TRUE(VxXWindowRect(VxScreenFrameOf(w->Form), fx, fy, fw, fh));
    EXPECT_TRUE(work.Contains(wxRect(fx, fy, fw, fh)))
        << "the form (" << fx << "," << fy << " " << fw << "x" << fh << ") reaches past the work area ("
        << work.x << "," << work.y << " " << work.width << "x" << work.height << ")";
    const auto inView = [area](wxWindow* c) {
      const wxRect a = area->GetScreenRect(), b = c->GetScreenRect();
      return b.y >= a.y && b.GetBottom() <= a.GetBottom();
    };
    for (TCheckBoxML* c : {w->SubDirsCheckBox, w->HiddenCheckBox, w->OnlyTextCheckBox, w->OnlyBinaryCheckBox}) {
      const std::string caption = WxToStr(c->GetLabel());
      // Out of sight: the wheel over the page scrolls down to it, a notch
      // at a time.
      while (!inView(c)) {
        const int before = c->GetScreenRect().y;
        ASSERT_TRUE(VxWheelAt(area, wxPoint(area->GetClientSize().x / 2, area->GetClientSize().y / 2), false));
        ASSERT_TRUE(VxWaitFor([&] { return c->GetScreenRect().y != before; }))
            << "the wheel did not scroll the page; \"" << caption << "\" lies at " << c->GetScreenRect().y
            << "+" << c->GetScreenRect().height << ", the page shows " << area->GetScreenRect().y << "+"
            << area->GetScreenRect().height;
      }
      const bool was = c->Checked();
      ClickMark(c);
      EXPECT_TRUE(VxWaitFor([&] { return c->Checked() != was; })) << "a click did not set \"" << caption << "\"";
    }
    Screenshot(w->Form, "filter_options_all_shown.png");
    Click(w->OkButton);
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(d.SearchSubDirs, !subDirs);
  EXPECT_EQ(d.AddHiddenFiles, !hidden);
  EXPECT_EQ(d.AddOnlyTextFiles, !onlyText);
  EXPECT_EQ(d.AddOnlyBinaryFiles, !onlyBinary);
}
