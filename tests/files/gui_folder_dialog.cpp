// The folder selection dialog under Xvfb: the chosen folder comes back with
// OK, Cancel returns nothing, the controls keep the properties in step, the
// filter panel opens, the language layer fills the captions; screenshots in
// English and Arabic.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <wx/utils.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxLayoutCheck.h"
#include "CheckBoxML.h"
#include "DirTreeView.h"
#include "QNKDirSelectDialogSpr.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "VxLayout.h"

namespace fs = std::filesystem;

namespace {

// Runs the dialog; AWork works the open form and closes it.
bool RunDialog(TDirSelectDialog& ADialog, std::function<void(TDirSelectDialog*)> AWork) {
  auto previous = TDirSelectDialog::SetShowHook([&](TDirSelectDialog* d) {
    d->Form->CallAfter([d, AWork] {
      EXPECT_TRUE(VxWaitWindowSettled(d->Form)) << "the folder dialog did not come on the screen";
      AWork(d);
      // The work ends with a click on OK or Cancel; a dialog that click left
      // open is a failure, ended here so that the test goes on.
      if (d->Form && d->Form->IsModal()) {
        ADD_FAILURE() << "the folder dialog stayed open";
        d->Form->EndModal(wxID_CANCEL);
      }
    });
  });
  const bool result = ADialog.Execute();
  TDirSelectDialog::SetShowHook(std::move(previous));
  return result;
}

class FolderDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::path(testing::TempDir()) / ("vx_folderdlg_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "alpha");
    fs::create_directories(root_ / "beta" / "inner");
    fs::create_directories(root_ / ".hidden");
    fs::create_directories(root_ / "gamma");
    fs::create_directory_symlink(root_, root_ / "gamma" / "loop");
    ::mkfifo((root_ / "beta" / "pipe").c_str(), 0600);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  static std::string P(const std::string& ARel = "") { return ARel.empty() ? root_.string() : (root_ / ARel).string(); }
  static fs::path root_;
};
fs::path FolderDialogTest::root_;

// Runs first: the table is empty until the first language switch.
TEST_F(FolderDialogTest, EmptyTextTableKeepsTheEnglishDefaults) {
  ASSERT_EQ(SprResCount(), 0);
  TDirSelectDialogSpr d(false);
  EXPECT_EQ(d.StrCaption, "Select Directory");
  EXPECT_EQ(d.StrMatchAll, "Match All");
  EXPECT_EQ(d.StrActivateAll, "Activate All");
  EXPECT_EQ(d.StrNameFilterDesc, "");
  TDirSelectDialog f(true);
  EXPECT_EQ(f.StrCaption, "Add Files from Folder");
  EXPECT_EQ(f.FilterOptions, dsfoCollapsible);
  EXPECT_EQ(d.FilterOptions, dsfoNone);
}

TEST_F(FolderDialogTest, OkReturnsTheFolderChosenInTheTree) {
  TDirSelectDialog d(false);
  d.SetInitialDir(P("alpha"));
  const bool ok = RunDialog(d, [&](TDirSelectDialog* dlg) {
    // Only the path edit, the tree and OK and Cancel show.
    EXPECT_TRUE(dlg->PathEdit->IsShown());
    EXPECT_TRUE(dlg->TreeView->IsShown());
    EXPECT_TRUE(dlg->OkButton->IsShown());
    EXPECT_TRUE(dlg->CancelButton->IsShown());
    EXPECT_FALSE(dlg->SubFoldersCheckBox->IsShown());
    EXPECT_FALSE(dlg->FilterPanel->IsShown());
    EXPECT_FALSE(dlg->FilterButton->IsShown());
    // The tree opened at the initial folder.
    EXPECT_EQ(dlg->TreeView->Path(), P("alpha"));
    EXPECT_EQ(dlg->PathEdit->Text(), P("alpha"));
    EXPECT_EQ(wxWindow::FindFocus(), dlg->PathEdit);
    EXPECT_EQ(dlg->Form->GetTitle(), "Select Directory");
    // The user moves to the tree and picks another folder.
    dlg->TreeView->SetFocus();
    VxWaitFor([&] { return wxWindow::FindFocus() == dlg->TreeView; }, 30000);
    dlg->TreeView->SetPath(P("beta/inner"));
    EXPECT_EQ(dlg->PathEdit->Text(), P("beta/inner"));
    EXPECT_TRUE(VxClickOn(dlg->OkButton));
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(d.SelectedDir, P("beta/inner"));
  EXPECT_EQ(d.SelectedDirs(), TStrArray{P("beta/inner")});
  EXPECT_EQ(d.Form, nullptr);
}

// The middle of a node's caption in the tree's client area.
wxPoint NodePoint(TDirTreeView* ATree, const wxTreeItemId& ANode) {
  wxRect r;
  EXPECT_TRUE(ATree->GetBoundingRect(ANode, r, true));
  return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// The dialog opens with the focus in the path edit; the user's first click
// on a folder must choose it (the tree reports its new selection before the
// focus has left the edit), and a real click on OK returns it.
TEST_F(FolderDialogTest, FirstRealClickInTheTreeChoosesTheFolder) {
  TDirSelectDialog d(false);
  d.SetInitialDir(P());
  const bool ok = RunDialog(d, [&](TDirSelectDialog* dlg) {
    ASSERT_TRUE(VxExpectFocusIn(dlg->PathEdit));
    const wxTreeItemId beta = dlg->TreeView->FindChild(dlg->TreeView->GetSelection(), "beta");
    ASSERT_TRUE(beta.IsOk());
    dlg->TreeView->EnsureVisible(beta);
    ASSERT_TRUE(VxClickAt(dlg->TreeView, NodePoint(dlg->TreeView, beta)));
    EXPECT_EQ(dlg->TreeView->Path(), P("beta"));
    EXPECT_EQ(dlg->PathEdit->Text(), P("beta"));
    VxClickOn(dlg->OkButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(d.SelectedDir, P("beta"));
  EXPECT_EQ(d.SelectedDirs(), TStrArray{P("beta")});
}

// With MultiSelect, the first click takes one folder and a Ctrl-click adds a
// second; OK (clicked) returns both in tree order.
TEST_F(FolderDialogTest, RealClickAndCtrlClickChooseTwoFolders) {
  TDirSelectDialog d(false);
  d.MultiSelect = true;
  d.SetInitialDir(P());
  const bool ok = RunDialog(d, [&](TDirSelectDialog* dlg) {
    ASSERT_TRUE(VxExpectFocusIn(dlg->PathEdit));
    TDirTreeView* tree = dlg->TreeView;
    wxArrayTreeItemIds sel;
    ASSERT_EQ(tree->GetSelections(sel), 1u);
    const wxTreeItemId alpha = tree->FindChild(sel[0], "alpha");
    const wxTreeItemId gamma = tree->FindChild(sel[0], "gamma");
    ASSERT_TRUE(alpha.IsOk() && gamma.IsOk());
    tree->EnsureVisible(gamma);
    ASSERT_TRUE(VxClickAt(tree, NodePoint(tree, alpha)));
    EXPECT_EQ(tree->Paths(), TStrArray{P("alpha")});
    EXPECT_EQ(dlg->PathEdit->Text(), P("alpha"));
    ASSERT_TRUE(VxClickAt(tree, NodePoint(tree, gamma), wxMOD_CONTROL));
    EXPECT_EQ(tree->Paths(), (TStrArray{P("alpha"), P("gamma")}));
    EXPECT_EQ(dlg->PathEdit->Text(), P("alpha") + "|" + P("gamma"));
    VxClickOn(dlg->OkButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(d.SelectedDirs(), (TStrArray{P("alpha"), P("gamma")}));
}

TEST_F(FolderDialogTest, TypedPathSelectsInTheTreeAndCancelReturnsFalse) {
  TDirSelectDialog d(true);
  d.FilterOptions = dsfoVisible;
  d.SetInitialDir(P());
  int changes = 0;
  d.OnChange = [&](TDirSelectDialog*) { ++changes; };
  const bool ok = RunDialog(d, [&](TDirSelectDialog* dlg) {
    EXPECT_TRUE(dlg->FilterPanel->IsShown());
    EXPECT_FALSE(dlg->SubFoldersCheckBox->IsShown());
    dlg->PathEdit->SetFocus();
    dlg->PathEdit->SetText(P("beta"));
    EXPECT_EQ(dlg->TreeView->Path(), P("beta"));
    EXPECT_EQ(dlg->SelectedDir, P("beta"));
    // A typed path that does not exist still becomes the selected folder.
    dlg->PathEdit->SetText(P("nothere"));
    EXPECT_EQ(dlg->SelectedDir, P("nothere"));
    EXPECT_EQ(dlg->TreeView->Path(), "");
    dlg->NameEdit->SetText("report");
    // Enter in the path edit selects its text in the tree.
    dlg->PathEdit->ChangeValue(wxString::FromUTF8(P("beta/inner")));  // no change event
    EXPECT_EQ(dlg->TreeView->Path(), "");
    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    dlg->PathEdit->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(dlg->TreeView->Path(), P("beta/inner"));
    EXPECT_TRUE(VxClickOn(dlg->CancelButton));
  });
  EXPECT_FALSE(ok);
  // The properties followed the controls also with Cancel.
  EXPECT_EQ(d.FilterNameStr, "report");
  EXPECT_EQ(d.SelectedDir, P("nothere"));
  EXPECT_EQ(changes, 3);
}

TEST_F(FolderDialogTest, EscapeCancelsAndEachExecuteBuildsANewForm) {
  TDirSelectDialog d(false);
  d.SetInitialDir(P());
  EXPECT_FALSE(RunDialog(d, [](TDirSelectDialog* dlg) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    dlg->Form->GetEventHandler()->ProcessEvent(key);
  }));
  d.StrCaption = "Pick";
  d.StrOk = "Take";
  EXPECT_TRUE(RunDialog(d, [](TDirSelectDialog* dlg) {
    EXPECT_EQ(dlg->Form->GetTitle(), "Pick");
    EXPECT_EQ(dlg->OkButton->Caption(), "Take");
    EXPECT_TRUE(VxClickOn(dlg->OkButton));
  }));
}

TEST_F(FolderDialogTest, FilterButtonWidensTheFormAndSwapsTheSubFolderBox) {
  for (const bool fileTypes : {false, true}) {
    TDirSelectDialog d(true);
    d.ShowFilterFileType = fileTypes;
    d.NumberOfFilters = fileTypes ? 2 : 0;
    d.SetInitialDir(P());
    RunDialog(d, [&](TDirSelectDialog* dlg) {
      EXPECT_EQ(dlg->FilterButton->Caption(), fileTypes ? "Filter (2)" : "Filter...");
      EXPECT_TRUE(dlg->SubFoldersCheckBox->IsShown());
      EXPECT_FALSE(dlg->FilterPanel->IsShown());
      const int width = dlg->Form->GetClientSize().x;
      EXPECT_TRUE(VxClickOn(dlg->FilterButton));
      EXPECT_EQ(dlg->Form->GetClientSize().x, width + ScaleDesign(fileTypes ? 300 : 200));
      EXPECT_FALSE(dlg->SubFoldersCheckBox->IsShown());
      EXPECT_TRUE(dlg->FilterPanel->IsShown());
      EXPECT_FALSE(dlg->FilterButton->IsShown());
      EXPECT_EQ(dlg->FileTypePanel != nullptr, fileTypes);
      EXPECT_TRUE(VxClickOn(dlg->CancelButton));
    });
  }
}

TEST_F(FolderDialogTest, SubFolderBoxesMoveTogetherWithOneChange) {
  TDirSelectDialog d(true);
  d.SetInitialDir(P());
  int changes = 0;
  d.OnChange = [&](TDirSelectDialog*) { ++changes; };
  RunDialog(d, [&](TDirSelectDialog* dlg) {
    dlg->SubFoldersCheckBox->SetChecked(false);
    EXPECT_FALSE(dlg->SubFoldersCheckBox2->Checked());
    EXPECT_FALSE(dlg->SearchSubDirs);
    EXPECT_EQ(changes, 1);
    dlg->SubFoldersCheckBox2->SetChecked(true);
    EXPECT_TRUE(dlg->SubFoldersCheckBox->Checked());
    EXPECT_EQ(changes, 2);
    dlg->HiddenCheckBox->SetChecked(true);
    dlg->MatchCaseCheckBox->SetChecked(false);
    EXPECT_TRUE(VxClickOn(dlg->OkButton));
  });
  EXPECT_TRUE(d.SearchSubDirs);
  EXPECT_TRUE(d.AddHiddenFiles);
  EXPECT_FALSE(d.FilterNameMatchCase);
}

// The format and file-type sections are the library's options panel (three
// columns, "all" for every box, the select-all menu); with dsfoVisible the
// filter panel is open from the start and the filter button stays.
TEST_F(FolderDialogTest, FormatsAndFileTypesInTheOptionsPanel) {
  TDirSelectDialog d(true);
  d.FilterOptions = dsfoVisible;
  d.ShowFilterFileType = true;
  d.FilterExtensionGeneral = "JPG,PNG,GIF";
  d.FilterExtensionCurrent = "PNG";
  RunDialog(d, [&](TDirSelectDialog* dlg) {
    EXPECT_TRUE(dlg->FilterPanel->IsShown());
    EXPECT_FALSE(dlg->SubFoldersCheckBox->IsShown());
    EXPECT_TRUE(dlg->FilterButton->IsShown()) << "dsfoVisible keeps the filter button";
    EXPECT_EQ(dlg->ExtensionEdit, nullptr);
    ASSERT_NE(dlg->FormatPanel, nullptr);
    ASSERT_NE(dlg->FileTypePanel, nullptr);
    EXPECT_NE(dynamic_cast<TOptionsPanel*>(dlg->FileTypePanel), nullptr);
    EXPECT_EQ(dlg->FileTypePanel->Columns(), 3);
    EXPECT_TRUE(dlg->FileTypePanel->UseValueStrAll);
    EXPECT_EQ(dlg->FileTypePanel->FixedControlWidth, 1);
    EXPECT_TRUE(dlg->FileTypePanel->ShowPopUpMenuSelectAll());
    // File types in their fixed order, three to a row, all checked for "all".
    std::vector<std::string> fileTypes;
    for (const TOptionsPanelItem& it : dlg->FileTypePanel->Items()) {
      ASSERT_NE(it.CheckBox, nullptr);
      EXPECT_TRUE(it.CheckBox->Checked());
      fileTypes.push_back(it.CheckBox->Caption());
    }
    EXPECT_EQ(fileTypes, (std::vector<std::string>{"Audio Files", "Text Files", "Archives", "Videos",
                                                   "Documents", "Executables", "Images", "Spreadsheets",
                                                   "Source Codes", "Fonts", "Websites", "Playlists", "Others"}));
    EXPECT_EQ(dlg->FileTypePanel->RowPanels().size(), 5u);
    std::vector<TCheckBox*> formats;
    for (const TOptionsPanelItem& it : dlg->FormatPanel->Items()) formats.push_back(it.CheckBox);
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_FALSE(formats[0]->Checked());
    EXPECT_TRUE(formats[1]->Checked());
    EXPECT_EQ(formats[1]->GetParent(), formats[0]->GetParent()) << "one row";
    // Real clicks tick the boxes.
    EXPECT_TRUE(VxClickOn(formats[2]));
    EXPECT_EQ(dlg->FilterExtensionCurrent, "PNG,GIF");
    EXPECT_TRUE(VxClickOn(formats[0]));
    EXPECT_EQ(dlg->FilterExtensionCurrent, "all");
    EXPECT_TRUE(VxClickOn(dlg->FileTypePanel->Items()[0].CheckBox));
    EXPECT_EQ(dlg->FilterFileType,
              "text,archive,video,document,executable,image,spreadsheet,sourcecode,font,website,playlist,other");
    // The panel's menu checks or unchecks every box at once.
    ASSERT_NE(dlg->FileTypePanel->PopupMenu(), nullptr);
    dlg->FileTypePanel->PreparePopup();
    dlg->FileTypePanel->PopupClick(2);
    EXPECT_EQ(dlg->FilterFileType, "");
    dlg->FileTypePanel->PopupClick(1);
    EXPECT_EQ(dlg->FilterFileType, "all");
    EXPECT_TRUE(VxClickOn(dlg->OkButton));
  });
  EXPECT_EQ(d.FilterExtensionCurrent, "all");
}

// With the filter panel open from the start the form is as wide as the
// other variants become when the filter button opens the panel (600, 700
// with the file types): the panel lies wholly inside the form beside the
// tree, and a real click on a folder chooses it. (In a 400-pixel form the
// three columns of file types left the tree 4 pixels.)
TEST_F(FolderDialogTest, OpenFilterPanelLeavesTheTreeItsRoom) {
  for (const bool fileTypes : {false, true}) {
    SCOPED_TRACE(fileTypes ? "with file types" : "without file types");
    TDirSelectDialog d(true);
    d.FilterOptions = dsfoVisible;
    d.ShowFilterFileType = fileTypes;
    d.SetInitialDir(P());
    const bool ok = RunDialog(d, [&](TDirSelectDialog* dlg) {
      ASSERT_TRUE(dlg->FilterPanel->IsShown());
      VxScreenshotOf(dlg->Form, std::string("folder_dialog_filters_open") + (fileTypes ? "_types" : "") + ".png");
      const wxRect tree = dlg->TreeView->GetScreenRect();
      const wxRect filter = dlg->FilterPanel->GetScreenRect();
      const wxRect client(dlg->Form->ClientToScreen(wxPoint(0, 0)), dlg->Form->GetClientSize());
      EXPECT_EQ(client.width, ScaleDesign(fileTypes ? 700 : 600));
      EXPECT_GE(tree.width, ScaleDesign(150));
      EXPECT_FALSE(tree.Intersects(filter));
      EXPECT_TRUE(client.Contains(filter)) << "filter panel " << filter.x << "," << filter.width << " in "
                                           << client.x << "," << client.width;
      if (fileTypes) {
        EXPECT_GT(filter.width, ScaleDesign(300)) << "the three columns of file types";
      }
      const wxTreeItemId gamma = dlg->TreeView->FindChild(dlg->TreeView->GetSelection(), "gamma");
      ASSERT_TRUE(gamma.IsOk());
      dlg->TreeView->EnsureVisible(gamma);
      ASSERT_TRUE(VxClickAt(dlg->TreeView, NodePoint(dlg->TreeView, gamma)));
      EXPECT_EQ(dlg->PathEdit->Text(), P("gamma"));
      EXPECT_TRUE(VxClickOn(dlg->OkButton));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(d.SelectedDir, P("gamma"));
  }
}

// The button row: Cancel 6 pixels from the edge, OK 10 pixels beyond
// Cancel's own 6, the filter button 10 from the far edge; 10 above and below.
TEST_F(FolderDialogTest, ButtonRowSpacing) {
  TDirSelectDialog d(true);
  d.SetInitialDir(P());
  RunDialog(d, [&](TDirSelectDialog* dlg) {
    const wxRect cancel = dlg->CancelButton->GetRect(), ok = dlg->OkButton->GetRect();
    const wxRect filter = dlg->FilterButton->GetRect();
    EXPECT_EQ(dlg->CancelButton->GetParent(), dlg->ButtonPanel);
    EXPECT_EQ(cancel.x, ScaleDesign(6));
    EXPECT_EQ(ok.x, cancel.GetRight() + 1 + ScaleDesign(10));  // OK 10 pixels beside Cancel
    EXPECT_EQ(filter.GetRight() + 1, dlg->ButtonPanel->GetClientSize().x - ScaleDesign(10));
    EXPECT_EQ(cancel.y, ScaleDesign(10));
    EXPECT_EQ(ok.y, ScaleDesign(10));
    EXPECT_GE(cancel.width, ScaleDesign(75));
    EXPECT_TRUE(VxClickOn(dlg->CancelButton));
  });
}

// The filter button sizes itself to its caption, never narrower than 75
// (it was its caption's width plus 16).
TEST_F(FolderDialogTest, FilterButtonIsAutoSizedAtLeast75Wide) {
  for (const std::string& caption : {std::string("F"), std::string("Filter the files of every sub-folder")}) {
    SCOPED_TRACE(caption);
    TDirSelectDialog d(true);
    d.StrFilter = caption;
    d.SetInitialDir(P());
    RunDialog(d, [&](TDirSelectDialog* dlg) {
      dlg->FilterButton->InvalidateBestSize();
      const int best = dlg->FilterButton->GetBestSize().x;
      EXPECT_EQ(dlg->FilterButton->GetSize().x, std::max(ScaleDesign(75), best));
      EXPECT_TRUE(VxClickOn(dlg->CancelButton));
    });
  }
}

// Emptying the path edit (real keys) selects the root folder in the tree;
// the chosen folder is the empty text.
TEST_F(FolderDialogTest, EmptiedPathEditSelectsTheRootFolder) {
  TDirSelectDialog d(false);
  d.SetInitialDir(P("alpha"));
  RunDialog(d, [&](TDirSelectDialog* dlg) {
    ASSERT_EQ(dlg->TreeView->Path(), P("alpha"));
    EXPECT_TRUE(VxReplaceTextIn(dlg->PathEdit, ""));
    EXPECT_EQ(dlg->PathEdit->Text(), "");
    EXPECT_EQ(dlg->TreeView->GetSelection(), dlg->TreeView->GetRootItem());
    EXPECT_EQ(dlg->TreeView->Path(), "/");
    EXPECT_EQ(dlg->SelectedDir, "");
    // A typed folder with or without its trailing "/" is selected alike.
    EXPECT_TRUE(VxTypeText(P("beta") + "/"));
    EXPECT_EQ(dlg->TreeView->Path(), P("beta"));
    EXPECT_TRUE(VxClickOn(dlg->CancelButton));
  });
}

// The section headings wrap at blanks within the filter panel.
TEST_F(FolderDialogTest, LongHeadingsWrapInTheFilterPanel) {
  TDirSelectDialog d(true);
  d.FilterOptions = dsfoVisible;
  d.StrName = "Names of the files to take from the folder and all of its sub-folders";
  d.SetInitialDir(P());
  RunDialog(d, [&](TDirSelectDialog* dlg) {
    // The filter controls lie on the panel that scrolls in the filter panel.
    TLabel* heading = nullptr;
    for (wxWindow* c : dlg->FilterContent->GetChildren())
      if (!heading) heading = dynamic_cast<TLabel*>(c);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Caption(), d.StrName);
    EXPECT_TRUE(heading->WordWrap());
    const int line = heading->GetTextExtent("Wg").y;
    EXPECT_GE(heading->GetSize().y, 2 * line) << "the heading is broken into lines";
    EXPECT_LE(heading->GetRect().GetRight() + 1, dlg->FilterPanel->GetClientSize().x - ScaleDesign(10));
    EXPECT_EQ(VxLayoutProblems(dlg->Form), std::vector<std::string>{});
    EXPECT_TRUE(VxClickOn(dlg->CancelButton));
  });
}

TEST_F(FolderDialogTest, SplitSelectedDirsTable) {
  const struct {
    const char* text;
    bool multi;
    const char* dir;
    TStrArray dirs;
  } cases[] = {
      {"/a|/b", true, "/a", {"/a", "/b"}},
      {"|  |", true, "", {}},
      {" /a | |/b", true, " /a ", {" /a ", "/b"}},
      {"/a|/b", false, "/a|/b", {"/a|/b"}},
      {"/a", true, "/a", {"/a"}},
      {"", true, "", {""}},
  };
  for (const auto& c : cases) {
    std::string dir = "stale";
    TStrArray dirs{"stale"};
    SplitSelectedDirs(c.text, c.multi, '|', dir, dirs);
    EXPECT_EQ(dir, c.dir) << c.text;
    EXPECT_EQ(dirs, c.dirs) << c.text;
  }
}

TEST_F(FolderDialogTest, MultiSelectTypedFoldersSelectAllInTheTree) {
  TDirSelectDialog d(false);
  d.MultiSelect = true;
  d.SetInitialDir(P());
  RunDialog(d, [&](TDirSelectDialog* dlg) {
    dlg->PathEdit->SetFocus();
    dlg->PathEdit->SetText(P("beta") + "|" + P("alpha"));
    // Both folders are selected (in the tree's order, which is the order
    // the system lists them).
    TStrArray paths = dlg->TreeView->Paths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (TStrArray{P("alpha"), P("beta")}));
    EXPECT_TRUE(VxClickOn(dlg->OkButton));
  });
  EXPECT_EQ(d.SelectedDir, P("beta"));
  EXPECT_EQ(d.SelectedDirs(), (TStrArray{P("beta"), P("alpha")}));
}

TEST_F(FolderDialogTest, LanguageLayerFillsCaptionsFromTheTextTable) {
  SprSetLanguage(0);
  TDirSelectDialogSpr en(true);
  EXPECT_EQ(en.StrCaption, "Add Files from Folder");
  EXPECT_EQ(en.StrMatchAll, "Total Text must match");
  EXPECT_EQ(en.StrActivateAll, "Activate all");
  EXPECT_EQ(en.StrDeactivateAll, "Deactivate all");
  EXPECT_EQ(en.StrNameFilterDesc, "Multiple terms can be separated by the character / (Example: word1/word2)");
  EXPECT_EQ(en.StrExtensionFilterDesc,
            en.StrNameFilterDesc +
                "\nUsing a preceding minus sign, only terms that are not listed are searched for (Example: "
                "-word1/word2)");

  SprSetLanguage(1);
  TDirSelectDialogSpr de(false);
  EXPECT_EQ(de.StrCaption, SprRes(537));
  EXPECT_NE(de.StrCaption, "Select Directory");
  EXPECT_EQ(de.StrCancel, SprRes(205));
  // A later switch shows after SetLanguage, at the next Execute: until then
  // the dialog keeps the German caption although the table changed.
  const std::string german = de.StrCaption;
  SprSetLanguage(13);
  EXPECT_NE(SprRes(537), german);
  EXPECT_EQ(de.StrCaption, german);
  de.SetLanguage();
  EXPECT_EQ(de.StrCaption, SprRes(537));
  de.SetInitialDir(P());
  RunDialog(de, [&](TDirSelectDialog* dlg) {
    EXPECT_EQ(WxToStr(dlg->Form->GetTitle()), SprRes(537));
    EXPECT_EQ(dlg->OkButton->Caption(), SprRes(197));
    EXPECT_TRUE(VxClickOn(dlg->CancelButton));
  });
  SprSetLanguage(0);
}

// Screenshots of the file-search variant with its filter panel open, in
// English and in Arabic (right to left), for a person to look at:
// <build>/screens/folder_dialog_en.png and folder_dialog_ar.png.
TEST_F(FolderDialogTest, Screenshots) {
  const std::string dir = std::string(VX_BINARY_DIR) + "/screens";
  fs::create_directories(dir);
  for (const SprLanguageId lang : {0, 13}) {
    SprSetLanguage(lang);
    TDirSelectDialogSpr d(true);
    d.BiDiMode = SprLanguageIsRightToLeft(lang) ? bdRightToLeft : bdLeftToRight;
    d.ShowFilterFileType = true;
    d.ShowOptionOnlyTextFiles = true;
    d.SetInitialDir(P("beta/inner"));
    const std::string file = dir + (lang == 0 ? "/folder_dialog_en.png" : "/folder_dialog_ar.png");
    fs::remove(file);
    // A real click in left to right; the input driver cannot place clicks in
    // a mirrored (right-to-left) window, whose buttons are pressed as a
    // keyboard user does: the focus on the button, then Space.
    auto press = [lang](TButton* AButton) {
      if (SprLanguageIsRightToLeft(lang))
        EXPECT_TRUE(VxFocus(AButton) && VxPressKey(WXK_SPACE, wxMOD_NONE, AButton));
      else
        EXPECT_TRUE(VxClickOn(AButton));
    };
    RunDialog(d, [&](TDirSelectDialog* dlg) {
      press(dlg->FilterButton);
      // The form grows for the filter and is laid out again in its new size.
      VxWaitFor([&] { return VxWindowSettled(dlg->Form) && VxLayoutProblems(dlg->Form).empty(); }, 30000);
      EXPECT_TRUE(VxRaiseAndWait(dlg->Form)) << "the folder dialog did not come to the front";
      VxPaintAndSync();
      const wxRect r = dlg->Form->GetScreenRect();
      wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s", r.width, r.height, r.x, r.y,
                                 wxString::FromUTF8(file)),
                wxEXEC_SYNC);
      // What the picture must show: every control inside the form, no
      // caption cut, in both reading directions.
      EXPECT_EQ(VxLayoutProblems(dlg->Form), std::vector<std::string>{}) << file;
      press(dlg->CancelButton);
    });
    EXPECT_TRUE(fs::exists(file)) << "ImageMagick's import did not write " << file;
  }
  SprSetLanguage(0);
}

}  // namespace

// The dialog opens with its initial folder chosen and in view: a folder deep
// in a long list of siblings lies inside the tree's visible area, in the
// single and the multiple choice mode.
TEST_F(FolderDialogTest, InitialFolderIsScrolledIntoView) {
  const fs::path many = fs::path(P()) / "many";
  for (int i = 0; i < 80; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "d%02d", i);
    fs::create_directories(many / name);
  }
  for (const std::string last : {"d79", "d40"})
    for (const bool multi : {false, true}) {
      SCOPED_TRACE(last + (multi ? " multiple" : " single"));
      TDirSelectDialog d(false);
      d.MultiSelect = multi;
      d.SetInitialDir((many / last).string());
      RunDialog(d, [&](TDirSelectDialog* dlg) {
        TDirTreeView* tree = dlg->TreeView;
        wxArrayTreeItemIds chosen;
        ASSERT_EQ(tree->GetSelections(chosen), 1u);
        EXPECT_EQ(tree->GetItemText(chosen[0]), last);
        wxRect r;
        ASSERT_TRUE(tree->GetBoundingRect(chosen[0], r, true));
        const wxRect visible(wxPoint(0, 0), tree->GetClientSize());
        EXPECT_TRUE(visible.Contains(r)) << "folder at " << r.y << ".." << r.GetBottom() << ", tree shows 0.."
                                         << visible.GetBottom();
        VxScreenshotOf(dlg->Form, "folder_dialog_initial_" + last + (multi ? "_multi" : "") + ".png");
        EXPECT_TRUE(VxClickOn(dlg->CancelButton));
      });
    }
  fs::remove_all(many);
}
