// The file list control with its dialogs, worked with real clicks and keys
// under Xvfb: the filter options dialog opened from a linked button (the
// filters then decide what a folder search adds, and rows that fail them are
// removed or kept as the option says), the folder dialog searching several
// folders under one progress window whose Cancel skips the rest, the columns
// dialog from the popup menu and from the settings window's button, the list
// statistics, the binary-file command and both clipboard commands.
// Screenshots of the list with each dialog go to VX_SCREENSHOT_DIR.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "../platform/VxGuiTestMain.h"
#include "CheckBoxML.h"
#include "FileListViewSpr.h"
#include "QNKDialogs.h"
#include "QNKDocINI.h"
#include "QNKDirSelectDialog.h"
#include "QNKFileFilterOptionsDialog.h"
#include "QNKFileListViewDialogs.h"
#include "OptionsPanel.h"
#include "QNKFileListViewColumnsDialog.h"
#include "QNKFileListViewListInfo.h"
#include "QNKProgressDialogs.h"
#include "QNKSettingsWindow.h"
#include "SprConsts.h"
#include "SprResGlobal.h"
#include "VirtualListView.h"
#include "VxLayout.h"
#include "../platform/VxLayoutCheck.h"
#include "../platform/VxMenuDriver.h"
#include "VxMenus.h"
#include "VxStdCtrls.h"
#include "filelist_test_util.h"

namespace fs = std::filesystem;

namespace {

// ---- real input ----------------------------------------------------------------------------
using namespace fltest::input;
// Clears an edit field and types the text into it.
void TypeInto(wxWindow* AEdit, const std::string& AText) {
  Click(AEdit);
  ASSERT_TRUE(FocusOn(AEdit));
  Key('A', wxMOD_CONTROL);
  Key(WXK_DELETE);
  TypeText(AText);
}
wxPoint RowPoint(TVirtualListView* L, int ARow, int AX) {
  const wxRect r = L->GetCellRect(ARow, 0);
  return L->RowsWindow()->ClientToScreen(wxPoint(AX, r.y + r.height / 2));
}

// ---- fixtures --------------------------------------------------------------------------------
struct TTempDir {
  fs::path Path;
  explicit TTempDir(const std::string& ATag) {
    Path = fs::path(testing::TempDir()) / ("vxflvd" + ATag + std::to_string(::getpid()));
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  ~TTempDir() { fs::remove_all(Path); }
  std::string File(const std::string& AName, const std::string& AContent = "text\n") const {
    const fs::path p = Path / AName;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << AContent;
    return p.string();
  }
  std::string Sub(const std::string& AName) const { return (Path / AName).string(); }
};

struct Host {
  wxFrame* Frame;
  TFileListViewSpr* List;
  Host() {
    Frame = new wxFrame(nullptr, wxID_ANY, "file list", wxPoint(0, 0));
    List = new TFileListViewSpr(nullptr, Frame);
    List->SetMultiSelect(true);
    List->SetShowStandardPopUpMenu(true);
    Frame->SetClientSize(ScaleDesign(700), ScaleDesign(360));
    Frame->Show();
    EXPECT_TRUE(VxRaiseAndWait(Frame)) << "the list's window did not come on the screen";
  }
  ~Host() {
    Frame->Destroy();
    VxRunPendingEvents();
  }
  std::set<std::string> Names() const {
    std::set<std::string> r;
    for (const auto& it : List->Model().Items()) r.insert(it.FileName);
    return r;
  }
  // The popup item with the tag, as the menu shows it at this moment.
  TMenuItem* PopupItem(int ATag) const {
    List->PopupMenuPopup();
    TMenuItem* m = List->PopupMenu();
    for (int i = 0; i < m->Count(); ++i)
      if (m->Items(i)->Tag() == ATag) return m->Items(i);
    return nullptr;
  }
};

template <class TDialog, class TWork>
void OnNextShow(typename TDialog::TShowHook& APrevious, TWork AWork) {
  APrevious = TDialog::SetShowHook([AWork](TDialog* d) {
    d->Form->CallAfter([d, AWork] {
      EXPECT_TRUE(VxWaitWindowSettled(d->Form)) << "the dialog did not come on the screen";
      AWork(d);
      // A failed assertion leaves the work early: the window must not stay.
      if (d->Form && d->Form->IsModal()) d->Form->EndModal(mrCancel);
    });
  });
}

}  // namespace

TEST(FileListViewDialogs, FilterDialogSetsTheAddingFiltersAndRemovesOrKeepsFailingRows) {
  TTempDir dir("filter");
  for (const char* n : {"keep1.txt", "keep2.png", "other.txt"}) dir.File(std::string("a/") + n);
  for (const char* n : {"keep3.txt", "keep4.png", "drop.txt"}) dir.File(std::string("b/") + n);
  Host h;
  h.List->AddFolder(dir.Sub("a"));
  ASSERT_EQ(h.Names(), (std::set<std::string>{"keep1.txt", "keep2.png", "other.txt"}));
  std::vector<int32_t> counts;
  h.List->OnFilterChange = [&](TFileListView*, int32_t N) { counts.push_back(N); };
  // The host's filter button, in a window of its own beside the list.
  auto* buttons = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(ScaleDesign(760), 0));
  auto* button = new TButton(nullptr, buttons);
  buttons->SetClientSize(ScaleDesign(120), ScaleDesign(40));
  buttons->Show();
  ASSERT_TRUE(VxWaitWindowSettled(buttons)) << "the button's window did not come on the screen";
  h.List->SetButtonFilter(button);
  h.List->UpdateFileListAfterFilterChange = anaOptAlways;
  // The list's texts in English (a list without a language leaves the
  // filter texts empty).
  SprSetLanguage(0);
  h.List->SetLanguage();

  // Name "keep", extension "txt", rows that fail removed at once.
  TFileFilterOptionsDialog::TShowHook prev;
  std::string title;
  OnNextShow<TFileFilterOptionsDialog>(prev, [&](TFileFilterOptionsDialog* w) {
    title = WxToStr(w->Form->GetTitle());
    ASSERT_NE(w->NameEdit, nullptr);
    ASSERT_NE(w->ExtensionEdit, nullptr);
    TypeInto(w->NameEdit, "keep");
    TypeInto(w->ExtensionEdit, "txt");
    Screenshot(w->Form, "list_filter_dialog.png");
    Click(w->OkButton);
  });
  Click(button);
  TFileFilterOptionsDialog::SetShowHook(prev);
  EXPECT_EQ(title, "Filter");
  EXPECT_EQ(counts, std::vector<int32_t>{2});
  EXPECT_EQ(h.List->CountActiveFilters(), 2);
  EXPECT_EQ(h.Names(), (std::set<std::string>{"keep1.txt"}));
  // The same filters decide what a folder search adds.
  h.List->AddFolder(dir.Sub("b"));
  EXPECT_EQ(h.Names(), (std::set<std::string>{"keep1.txt", "keep3.txt"}));

  // Asked: a narrower name makes keep1 fail; a real click on No keeps it.
  std::vector<std::string> asked;
  auto prevQuestion = SetRunTimeDialogHook([&](wxDialog* D) {
    D->CallAfter([&, D] {
      EXPECT_TRUE(VxWaitWindowSettled(D)) << "the question did not come on the screen";
      asked.push_back(WxToStr(D->GetTitle()));
      auto* c = dynamic_cast<TComponent*>(D);
      auto* no = c ? dynamic_cast<wxWindow*>(c->FindComponent("bt_no")) : nullptr;
      if (no) Click(no);
      if (D->IsModal()) D->EndModal(mrCancel);
    });
  });
  OnNextShow<TFileFilterOptionsDialog>(prev, [&](TFileFilterOptionsDialog* w) {
    TypeInto(w->NameEdit, "keep3");
    w->PageControl->SetSelection(1);  // the settings page
    EXPECT_TRUE(VxWaitControlPlaced(w->AskRadio)) << "the settings page did not come up";
    ClickMark(w->AskRadio);
    Click(w->OkButton);
  });
  Click(button);
  TFileFilterOptionsDialog::SetShowHook(prev);
  SetRunTimeDialogHook(std::move(prevQuestion));
  EXPECT_EQ(h.List->UpdateFileListAfterFilterChange, anaOptAsk);
  EXPECT_EQ(asked, std::vector<std::string>{"Note"});
  EXPECT_EQ(h.Names(), (std::set<std::string>{"keep1.txt", "keep3.txt"}));
  // Cancel changes nothing.
  OnNextShow<TFileFilterOptionsDialog>(prev, [&](TFileFilterOptionsDialog* w) {
    TypeInto(w->NameEdit, "zzz");
    Click(w->CancelButton);
  });
  Click(button);
  TFileFilterOptionsDialog::SetShowHook(prev);
  EXPECT_EQ(h.List->FileNameFilter().FilterStr(), "keep3");
  EXPECT_EQ(counts.size(), 2u);
  buttons->Destroy();
}

namespace {

// The values of the ticked boxes of a format panel, in its order.
std::string TickedFormats(TOptionsPanel* APanel) {
  std::string r;
  for (const TOptionsPanelItem& it : APanel->Items())
    if (it.CheckBox && it.CheckBox->GetValue()) r += (r.empty() ? "" : ",") + it.Value;
  return r;
}

// A real click on the box of one format.
void ClickFormat(TOptionsPanel* APanel, const std::string& AValue) {
  for (const TOptionsPanelItem& it : APanel->Items())
    if (it.Value == AValue) {
      ClickMark(it.CheckBox);
      return;
    }
  ADD_FAILURE() << "no box for " << AValue;
}

}  // namespace

// The format boxes of the filter dialog and of the folder dialog, opened from
// a list whose extension filter offers MP3, WAV and OGG: the boxes show the
// formats the filter allows, and a click on one box changes that format only.
// The list handed its formats over as "MP3/WAV", which the boxes (split at
// "," and ";") did not read: every box showed unticked, and ticking OGG left
// a filter that allowed OGG alone.
TEST(FileListViewDialogs, FormatBoxesShowWhatTheFilterAllowsAndAClickChangesOnlyItsFormat) {
  TTempDir dir("formats");
  struct TCase {
    const char* Name;
    const char* Current;   // the filter's own list ("" every offered format, "-" exclusions)
    const char* Ticked;    // the boxes ticked when the dialog opens
    const char* Click;     // the box clicked
    const char* Allowed;   // the formats the filter allows after OK, in the offered order
    const char* Excluded = "";  // the filter's list of exclusions beside its own list
  };
  const TCase cases[] = {
      {"two of three formats", "MP3,WAV", "MP3,WAV", "OGG", "MP3,WAV,OGG"},
      {"every format", "", "MP3,WAV,OGG", "WAV", "MP3,OGG"},
      {"one format excluded", "-OGG", "MP3,WAV", "MP3", "WAV"},
      {"the formats in the filter's own spelling", ".wav;mp3", "MP3,WAV", "WAV", "MP3"},
      // A format the filter lists and excludes as well is not allowed: its
      // box was ticked (the list handed over its own list alone), and the
      // dialog's OK then dropped the exclusion.
      {"every format listed, one excluded as well", "MP3,WAV,OGG", "MP3,WAV", "MP3", "WAV", "OGG"},
  };
  Host h;
  SprSetLanguage(0);
  h.List->SetLanguage();
  h.List->InitialDir = dir.Path.string();
  auto allowed = [&] {
    std::string r;
    for (const char* f : {"MP3", "WAV", "OGG"})
      if (h.List->FileExtensionFilter().IsExtensionAllowed(f, false)) r += (r.empty() ? "" : ",") + std::string(f);
    return r;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      SCOPED_TRACE("the filter dialog");
      h.List->FileExtensionFilter().SetExtensionLists(c.Current, "MP3,WAV,OGG", c.Excluded);
      std::string ticked = "?";
      TFileFilterOptionsDialog::TShowHook prev;
      OnNextShow<TFileFilterOptionsDialog>(prev, [&](TFileFilterOptionsDialog* w) {
        ASSERT_NE(w->FormatPanel, nullptr);
        ticked = TickedFormats(w->FormatPanel);
        ClickFormat(w->FormatPanel, c.Click);
        Click(w->OkButton);
      });
      h.List->ShowFilterOptionsDialog();
      TFileFilterOptionsDialog::SetShowHook(prev);
      EXPECT_EQ(ticked, c.Ticked);
      EXPECT_EQ(allowed(), c.Allowed);
    }
    {
      SCOPED_TRACE("the folder dialog");
      h.List->FileExtensionFilter().SetExtensionLists(c.Current, "MP3,WAV,OGG", c.Excluded);
      std::string ticked = "?";
      TDirSelectDialog::TShowHook prev;
      OnNextShow<TDirSelectDialog>(prev, [&](TDirSelectDialog* d) {
        ASSERT_NE(d->FormatPanel, nullptr);
        if (!d->FormatPanel->IsShownOnScreen()) Click(d->FilterButton);
        ASSERT_TRUE(VxWaitControlPlaced(d->FormatPanel)) << "the filter panel did not open";
        ticked = TickedFormats(d->FormatPanel);
        ClickFormat(d->FormatPanel, c.Click);
        Click(d->OkButton);
      });
      h.List->ShowSearchFolderDialog(true);
      TDirSelectDialog::SetShowHook(prev);
      EXPECT_EQ(ticked, c.Ticked);
      EXPECT_EQ(allowed(), c.Allowed);
    }
  }
}

TEST(FileListViewDialogs, FolderDialogSearchesEveryChosenFolderUnderOneProgressWindow) {
  TTempDir dir("search");
  for (const char* f : {"one", "two", "three"})
    for (int i = 0; i < 5; ++i) dir.File(std::string(f) + "/" + f + std::to_string(i) + ".txt");
  Host h;
  std::set<TFileSearchProgressObj*> windows;
  std::string caption;
  bool shot = false;
  h.List->OnCanAdd = [&](TFileListView*, const std::string&, int32_t, bool, bool&) {
    if (TFileSearchProgressObj* p = h.List->SearchProgress()) {
      windows.insert(p);
      if (p->Form()) caption = WxToStr(p->Form()->GetTitle());
      if (!shot && p->Form() && h.List->Model().ItemCount() >= 8) {
        shot = true;
        p->RefreshGUIInterval = 0;
        p->RefreshGUI();
        Screenshot(p->Form(), "list_search_progress.png");
      }
    }
  };
  TDirSelectDialog::TShowHook prev;
  std::string title;
  const std::string typed = dir.Sub("one") + "|" + dir.Sub("two") + "|" + dir.Sub("three");
  OnNextShow<TDirSelectDialog>(prev, [&](TDirSelectDialog* d) {
    title = WxToStr(d->Form->GetTitle());
    TypeInto(d->PathEdit, typed);
    Screenshot(d->Form, "list_folder_dialog.png");
    Click(d->OkButton);
  });
  h.PopupItem(15)->Click();
  TDirSelectDialog::SetShowHook(prev);
  EXPECT_EQ(title, "Add Files from Folder");
  EXPECT_EQ(h.List->Model().ItemCount(), 15);
  EXPECT_EQ(windows.size(), 1u) << "one progress window serves all three folders";
  EXPECT_EQ(caption, "Add Files");
  EXPECT_EQ(h.List->SearchProgress(), nullptr) << "the window goes with the search";
  EXPECT_EQ(h.List->InitialDir, dir.Sub("one"));

  // A folder that does not exist: an error box, nothing added.
  VxMessageBoxAnswerer ok(mrOk);
  OnNextShow<TDirSelectDialog>(prev, [&](TDirSelectDialog* d) {
    TypeInto(d->PathEdit, dir.Sub("missing"));
    Click(d->OkButton);
  });
  h.List->ShowSearchFolderDialog(true);
  TDirSelectDialog::SetShowHook(prev);
  ASSERT_EQ(ok.Requests.size(), 1u);
  EXPECT_EQ(ok.Requests[0].Text, "Directory not found.");
  EXPECT_EQ(h.List->Model().ItemCount(), 15);

  // Several folders, one of them missing: the chosen folder (the first)
  // exists, so every folder is searched and the missing one adds nothing.
  // (The missing one used to refuse the whole choice.)
  h.List->RemoveAll();
  OnNextShow<TDirSelectDialog>(prev, [&](TDirSelectDialog* d) {
    TypeInto(d->PathEdit, dir.Sub("one") + "|" + dir.Sub("missing") + "|" + dir.Sub("three"));
    Click(d->OkButton);
  });
  h.List->ShowSearchFolderDialog(true);
  TDirSelectDialog::SetShowHook(prev);
  EXPECT_EQ(ok.Requests.size(), 1u) << "no error box";
  EXPECT_EQ(h.List->Model().ItemCount(), 10);
  // The chosen folder itself missing: the error box, nothing added.
  h.List->RemoveAll();
  OnNextShow<TDirSelectDialog>(prev, [&](TDirSelectDialog* d) {
    TypeInto(d->PathEdit, dir.Sub("missing") + "|" + dir.Sub("one"));
    Click(d->OkButton);
  });
  h.List->ShowSearchFolderDialog(true);
  TDirSelectDialog::SetShowHook(prev);
  EXPECT_EQ(ok.Requests.size(), 2u);
  EXPECT_EQ(h.List->Model().ItemCount(), 0);
  h.List->AddFolder(dir.Sub("one"));
  h.List->AddFolder(dir.Sub("two"));
  h.List->AddFolder(dir.Sub("three"));
  ASSERT_EQ(h.List->Model().ItemCount(), 15);

  // Outside file-search mode the dialog chooses a folder and searches nothing.
  title.clear();
  OnNextShow<TDirSelectDialog>(prev, [&](TDirSelectDialog* d) {
    title = WxToStr(d->Form->GetTitle());
    TypeInto(d->PathEdit, dir.Sub("two"));
    Click(d->OkButton);
  });
  h.List->ShowSearchFolderDialog(false);
  TDirSelectDialog::SetShowHook(prev);
  EXPECT_EQ(title, "Add Drive or Folder");
  EXPECT_EQ(h.List->Model().ItemCount(), 15);
  EXPECT_EQ(h.List->InitialDir, dir.Sub("two"));
}

// A chosen folder that cannot be listed does not stop the folders after it:
// "a|locked|b" with "locked" at mode 000, searched as a user other than root
// (root lists any folder): a's and b's files are added, then the error is
// shown once. (The error ended the choice after a: b was never searched.)
// The display connection belongs to this process, so the user changes here
// for the searches (the effective user "nobody") and back after, rather than
// in a forked child.
TEST(FileListViewDialogs, AFolderThatCannotBeListedDoesNotStopTheFoldersAfterIt) {
  TTempDir dir("locked");
  for (const char* f : {"a/a1.txt", "a/a2.txt", "b/b1.txt", "b/b2.txt"}) dir.File(f);
  fs::create_directories(dir.Path / "locked");
  ::chmod(dir.Sub("locked").c_str(), 0);
  ::chmod(dir.Path.c_str(), 0755);
  Host h;
  VxMessageBoxAnswerer ok(mrOk);
  TDirSelectDialog::TShowHook prev;
  OnNextShow<TDirSelectDialog>(prev, [&](TDirSelectDialog* d) {
    TypeInto(d->PathEdit, dir.Sub("a") + "|" + dir.Sub("locked") + "|" + dir.Sub("b"));
    Click(d->OkButton);
  });
  // The input goes in as root (the input helper is a program of the
  // display's user); the searches run as nobody.
  const bool root = ::geteuid() == 0;
  bool switched = false;
  h.List->Model().OnSearchStart = [&](const std::string&, bool&) {
    if (!root || switched) return;
    switched = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    EXPECT_TRUE(switched) << "could not become the user nobody";
  };
  h.PopupItem(15)->Click();
  if (switched) {
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
  }
  EXPECT_EQ(switched, root);
  TDirSelectDialog::SetShowHook(prev);
  ::chmod(dir.Sub("locked").c_str(), 0755);
  EXPECT_EQ(h.Names(), (std::set<std::string>{"a1.txt", "a2.txt", "b1.txt", "b2.txt"}));
  ASSERT_EQ(ok.Requests.size(), 1u) << "one error box";
  EXPECT_NE(ok.Requests[0].Text.find(dir.Sub("locked")), std::string::npos) << ok.Requests[0].Text;
  EXPECT_EQ(h.List->SearchProgress(), nullptr) << "the window goes with the search";
}

// The dialog opens on a folder that no longer exists and the user only
// switches "Search Subfolders" off: OK keeps that choice, and the filter
// change is reported before the error box names the missing folder.
TEST(FileListViewDialogs, FolderDialogKeepsChangedOptionsWhenTheFolderIsMissing) {
  TTempDir dir("gone");
  Host h;
  h.List->InitialDir = dir.Sub("missing");
  ASSERT_TRUE(h.List->SearchSubDirectories);
  VxMessageBoxAnswerer ok(mrOk);
  std::vector<size_t> boxesAtFilterChange;
  h.List->OnFilterChange = [&](TFileListView*, int32_t) { boxesAtFilterChange.push_back(ok.Requests.size()); };
  TDirSelectDialog::TShowHook prev;
  OnNextShow<TDirSelectDialog>(prev, [&](TDirSelectDialog* d) {
    ClickMark(d->SubFoldersCheckBox);
    Click(d->OkButton);
  });
  h.List->ShowSearchFolderDialog(true);
  TDirSelectDialog::SetShowHook(prev);
  ASSERT_EQ(ok.Requests.size(), 1u);
  EXPECT_EQ(ok.Requests[0].Text, "Directory not found.");
  EXPECT_FALSE(h.List->SearchSubDirectories) << "the option switched off stays off";
  EXPECT_EQ(boxesAtFilterChange, std::vector<size_t>{0}) << "one filter change, before the error box";
  EXPECT_EQ(h.List->Model().ItemCount(), 0);
  // Cancel changes nothing and reports nothing.
  OnNextShow<TDirSelectDialog>(prev, [&](TDirSelectDialog* d) {
    ClickMark(d->SubFoldersCheckBox);
    Click(d->CancelButton);
  });
  h.List->ShowSearchFolderDialog(true);
  TDirSelectDialog::SetShowHook(prev);
  EXPECT_FALSE(h.List->SearchSubDirectories);
  EXPECT_EQ(boxesAtFilterChange.size(), 1u);
  EXPECT_EQ(ok.Requests.size(), 1u);
}

// The search window counts what the search reports: each found entry once
// as the last found, each entered folder as the current folder and never as
// found. A folder with a.txt, sub/b.txt and an empty subfolder, searched
// with and without folder rows and subfolders; find(1) counts the entries.
TEST(FileListViewDialogs, SearchWindowCountsFoundEntriesAndShowsTheFolderEnteredLast) {
  TTempDir dir("count");
  dir.File("sd/a.txt");
  dir.File("sd/sub/b.txt");
  fs::create_directories(dir.Path / "sd" / "emptysub");
  const std::string sd = dir.Sub("sd");
  const auto Q = [](const std::string& A) { return "'" + A + "'"; };
  using fltest::Shell;
  struct TCase {
    bool Folders, Sub;
    const char* Find;
  };
  const TCase Cases[] = {{false, true, "-type f"},
                         {true, true, ""},
                         {false, false, "-maxdepth 1 -type f"},
                         {true, false, "-maxdepth 1"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string("folders ") + (C.Folders ? "on" : "off") + ", subfolders " + (C.Sub ? "on" : "off"));
    const int32_t want = std::stoi(Shell("find " + Q(sd) + " -mindepth 1 " + C.Find + " | wc -l"));
    Host h;
    h.List->Model().OptAddFolders = C.Folders;
    int32_t found = 0, steps = 0;
    std::string lastFound, lastEntered;
    h.List->Model().OnSearchStart = [&](const std::string&, bool&) {
      ASSERT_NE(h.List->SearchProgress(), nullptr);
      h.List->SearchProgress()->RefreshGUIInterval = 0;  // every step shows
    };
    // The window's state after each step, with the status row as shown.
    const auto check = [&](const char* AStep) {
      TFileSearchProgressObj* p = h.List->SearchProgress();
      ASSERT_NE(p, nullptr) << AStep;
      ++steps;
      EXPECT_EQ(p->CurrentFileNumber(), found) << AStep << " " << steps;
      EXPECT_EQ(WxToStr(p->ValueLabel(0)->GetLabel()), std::to_string(found)) << AStep << " " << steps;
      EXPECT_EQ(p->CurrentFile(), lastFound) << AStep << " " << steps;
      EXPECT_EQ(p->CurrentFolder(), lastEntered) << AStep << " " << steps;
    };
    h.List->Model().OnSearchFolderEntered = [&](const std::string& AFolder, int32_t, int32_t, bool&) {
      lastEntered = AFolder;
      check("folder entered");
    };
    h.List->Model().OnSearchFoundEntry = [&](const std::string& APath, int32_t, int32_t, bool&) {
      ++found;
      lastFound = APath;
      check("entry found");
    };
    h.List->Model().AddFilesFromFolder(sd, C.Sub, true);
    EXPECT_EQ(found, want);
    EXPECT_EQ(h.List->Model().ItemCount(), want);
    EXPECT_GT(steps, found) << "folders were entered";
  }
  // An error raised inside the search reaches the caller; the window goes and
  // the search state is restored.
  Host h;
  h.List->OnCanAdd = [&](TFileListView*, const std::string& APath, int32_t, bool, bool&) {
    if (APath.find("b.txt") != std::string::npos) throw std::runtime_error("the walk failed");
  };
  EXPECT_THROW(h.List->SearchFolders({sd}), std::runtime_error);
  EXPECT_EQ(h.List->SearchProgress(), nullptr);
  const int32_t before = h.List->Model().ItemCount();
  EXPECT_LE(before, 1) << "a.txt at most";
  h.List->OnCanAdd = nullptr;
  h.List->SearchFolders({sd});
  EXPECT_EQ(h.List->Model().ItemCount(), before + std::stoi(Shell("find " + Q(sd) + " -type f | wc -l")))
      << "the rows found before the error stay; the next search adds its own";
}

TEST(FileListViewDialogs, CancelInTheProgressWindowStopsTheSearchAndSkipsTheOtherFolders) {
  TTempDir dir("cancel");
  for (const char* f : {"one", "two", "three"})
    for (int i = 0; i < 300; ++i) dir.File(std::string(f) + "/" + f + std::to_string(i) + ".txt");
  Host h;
  bool clicked = false;
  std::string shot;
  h.List->OnCanAdd = [&](TFileListView*, const std::string&, int32_t, bool, bool&) {
    TFileSearchProgressObj* p = h.List->SearchProgress();
    if (!clicked && p && p->Form() && p->CancelButton() && p->Form()->IsShown()) {
      clicked = true;
      // A real click: it arrives when the window next processes events.
      wxUIActionSimulator sim;
      const wxWindow* b = p->CancelButton();
      sim.MouseMove(b->GetScreenPosition() + wxPoint(b->GetSize().x / 2, b->GetSize().y / 2));
      sim.MouseClick();
    }
    // A slow disk: the search of one folder takes well over a refresh interval.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  };
  h.List->SearchFolders({dir.Sub("one"), dir.Sub("two"), dir.Sub("three")});
  EXPECT_TRUE(clicked);
  const int32_t n = h.List->Model().ItemCount();
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 300) << "the search of the first folder stopped";
  for (const auto& it : h.List->Model().Items()) EXPECT_EQ(it.FileName.rfind("one", 0), 0u) << it.FilePath;
  EXPECT_EQ(h.List->SearchProgress(), nullptr);
  // The next search starts with a new window.
  h.List->OnCanAdd = nullptr;
  h.List->AddFolder(dir.Sub("two"));
  EXPECT_EQ(h.List->Model().ItemCount(), n + 300);
}

TEST(FileListViewDialogs, ColumnsDialogFromPopupAndSettingsButtonChangesColumnsAndSorting) {
  TTempDir dir("columns");
  for (const char* n : {"b.txt", "A.txt", "c.txt"}) dir.File(n);
  Host h;
  SprSetLanguage(0);
  h.List->SetLanguage();
  h.List->AllowColumnCustomization = true;
  h.List->AddFolder(dir.Path.string());
  // The host offers the four shown columns and the extension column.
  h.List->GetColumnInfoIndex(flvColExt, 0, true);
  for (auto& c : h.List->Model().ColumnInfos()) c.Offered = true;
  ASSERT_EQ(h.List->GetColumnCount(), 4);
  TFileListViewColumnType first;
  int32_t index;
  ASSERT_TRUE(h.List->GetListColumnInfo(0, first, index));
  ASSERT_EQ(first, flvColName);

  TFileListViewColumnsDialog::TShowHook prev;
  int shown = 0;
  OnNextShow<TFileListViewColumnsDialog>(prev, [&](TFileListViewColumnsDialog* w) {
    ++shown;
    TVirtualListView* L = w->ColumnList;
    ASSERT_NE(L, nullptr);
    ASSERT_GE(L->RowCount(), 4);
    // Each column is shown with its category in the interface language.
    EXPECT_EQ(L->ItemRecords[0].StrCells.at(1), "File Name");
    // The first row is the name column: uncheck it.
    L->SetFocus();
    ClickAt(RowPoint(L, 0, L->CheckboxAreaWidth() / 2));
    Screenshot(w->Form, "list_columns_dialog.png");
    ASSERT_EQ(w->PageControl->GetPageCount(), 2u);
    w->PageControl->SetSelection(1);
    EXPECT_TRUE(VxWaitControlPlaced(w->SortRadios[flvSortTypeAlphabetical])) << "the sorting page did not come up";
    ClickMark(w->SortRadios[flvSortTypeAlphabetical]);
    Click(w->OkButton);
  });
  h.PopupItem(19)->Click();
  TFileListViewColumnsDialog::SetShowHook(prev);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(h.List->IsColumnVisible(flvColName));
  EXPECT_EQ(h.List->GetColumnCount(), 3);
  EXPECT_EQ(h.List->Model().SortType, flvSortTypeAlphabetical);

  // The settings window's column button opens the dialog of the list (or
  // list model) it names, and nothing for a pointer that names neither.
  TFileListButtonHandler handler = SetFileListButtonHandler({});
  SetFileListButtonHandler(handler);
  ASSERT_TRUE(handler);
  OnNextShow<TFileListViewColumnsDialog>(prev, [&](TFileListViewColumnsDialog* w) {
    ++shown;
    Click(w->CancelButton);
  });
  int notAList = 0;
  handler(&notAList);
  EXPECT_EQ(shown, 1);
  handler(h.List);
  EXPECT_EQ(shown, 2);
  handler(&h.List->Model());
  TFileListViewColumnsDialog::SetShowHook(prev);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(h.List->GetColumnCount(), 3) << "Cancel changes nothing";
}

// Two columns the host offers on the same place: the places are given anew,
// and the dialog offers those two only, not the shown columns the host never
// offered.
TEST(FileListViewDialogs, ColumnsDialogOffersOnlyOfferedColumnsWhenTwoShareAPlace) {
  Host h;
  h.List->AllowColumnCustomization = true;
  ASSERT_EQ(h.List->GetColumnCount(), 4);
  for (auto t : {flvColExt, flvColType})
    h.List->AddColumn(t, 0, "", 80, 0, flvAlignLeft, flvEditNone, flvFormatDefault, {}, true, false);
  TFileListViewColumnsDialog::TShowHook prev;
  int32_t rows = -1;
  OnNextShow<TFileListViewColumnsDialog>(prev, [&](TFileListViewColumnsDialog* w) {
    rows = w->ColumnList->RowCount();
    Click(w->CancelButton);
  });
  // As a user opens it: a right click on the list, then "Columns..." chosen
  // in the popup menu with the keys.
  EXPECT_TRUE(VxChoosePopupItem(h.List, h.List->PopupMenu(), h.PopupItem(19)));
  TFileListViewColumnsDialog::SetShowHook(prev);
  EXPECT_EQ(rows, 2);
  int offered = 0;
  for (const auto& c : h.List->Model().ColumnInfos()) offered += c.Offered ? 1 : 0;
  EXPECT_EQ(offered, 2);
  TFileListViewColumnVisInfoArray info;
  h.List->GetCurrentColumnVisInfo(info);
  ASSERT_EQ(info.size(), 2u);
  EXPECT_EQ(info[0].Index, h.List->GetColumnInfoIndex(flvColExt, 0, false));
  EXPECT_EQ(info[1].Index, h.List->GetColumnInfoIndex(flvColType, 0, false));
}

// A dialog object kept by its caller and freed after the program's top
// window: its form stood over that window and went with it; the object
// forgets it and is freed without touching it, and a later Execute builds
// the form anew. The columns dialog and the filter dialog (the objects that
// keep such a form after Execute; the folder dialog frees its own). The
// objects kept the bare pointer and freed the form a second time.
TEST(FileListViewDialogs, DialogObjectsOutliveTheirFormsAndTheTopWindow) {
  TFileListViewModel model;
  auto closeWithEscape = [](TDirSelectForm* AForm) {
    AForm->CallAfter([AForm] {
      EXPECT_TRUE(VxWaitWindowSettled(AForm)) << "the dialog did not come on the screen";
      Key(WXK_ESCAPE);
      if (AForm->IsModal()) AForm->EndModal(mrCancel);
    });
  };
  struct TCase {
    const char* Name;
    std::function<void()> Make;     // creates the object
    std::function<void()> Execute;  // shows it, answered with Escape
    std::function<TDirSelectForm*()> Form;
    std::function<void()> Free;
  };
  std::unique_ptr<TFileListViewColumnsDialog> columns;
  std::unique_ptr<TFileFilterOptionsDialog> filter;
  TFileListViewColumnsDialog::TShowHook prevColumns =
      TFileListViewColumnsDialog::SetShowHook([&](TFileListViewColumnsDialog* d) { closeWithEscape(d->Form); });
  TFileFilterOptionsDialog::TShowHook prevFilter =
      TFileFilterOptionsDialog::SetShowHook([&](TFileFilterOptionsDialog* d) { closeWithEscape(d->Form); });
  const TCase cases[] = {
      {"columns dialog", [&] { columns = std::make_unique<TFileListViewColumnsDialog>(model, true, true, true); },
       [&] { columns->Execute(); }, [&] { return static_cast<TDirSelectForm*>(columns->Form); },
       [&] { columns.reset(); }},
      {"filter dialog", [&] { filter = std::make_unique<TFileFilterOptionsDialog>(); }, [&] { filter->Execute(); },
       [&] { return static_cast<TDirSelectForm*>(filter->Form); }, [&] { filter.reset(); }},
  };
  wxWindow* const previousTop = wxTheApp->GetTopWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    wxFrame* top = new wxFrame(nullptr, wxID_ANY, "top", wxPoint(0, 0), wxSize(300, 200));
    wxTheApp->SetTopWindow(top);
    top->Show();
    ASSERT_TRUE(VxRaiseAndWait(top));
    c.Make();
    c.Execute();
    ASSERT_NE(c.Form(), nullptr);
    EXPECT_EQ(c.Form()->GetParent(), top) << "the form stands over the top window";
    top->Destroy();
    VxRunPendingEvents();
    EXPECT_EQ(c.Form(), nullptr) << "the object forgets the form that went with the top window";
    // Shown again, the form is built anew.
    wxFrame* next = new wxFrame(nullptr, wxID_ANY, "next", wxPoint(0, 0), wxSize(300, 200));
    wxTheApp->SetTopWindow(next);
    next->Show();
    ASSERT_TRUE(VxRaiseAndWait(next));
    c.Execute();
    EXPECT_NE(c.Form(), nullptr);
    next->Destroy();
    VxRunPendingEvents();
    c.Free();  // crashed: the form was freed a second time
  }
  wxTheApp->SetTopWindow(previousTop);
  TFileListViewColumnsDialog::SetShowHook(prevColumns);
  TFileFilterOptionsDialog::SetShowHook(prevFilter);
}

// Dialog objects a caller keeps after the list they were made for has gone
// (its frame destroyed, another list in a new frame): made from the list
// control or from its model, the columns dialog and the list statistics
// work while the list stands (Reset and Cancel clicked for real) and refuse
// afterwards: Execute shows nothing and gives 2, the statistics count and
// show nothing. They kept the model by a plain reference and the list in
// the columns dialog's callbacks: Reset on the columns page then called the
// gone list (use of freed memory, reported by AddressSanitizer).
TEST(FileListViewDialogs, DialogsKeptAfterTheirListWentRefuseToWork) {
  TTempDir dir("kept");
  const std::string file = dir.File("a.txt");
  struct TCase {
    const char* Name;
    bool FromModel;
  };
  for (const TCase& c : {TCase{"made from the list control", false}, TCase{"made from the list's model", true}}) {
    SCOPED_TRACE(c.Name);
    auto h = std::make_unique<Host>();
    h->List->AllowColumnCustomization = true;
    h->List->Model().AddFiles({file}, true);
    for (auto& col : h->List->Model().ColumnInfos()) col.Offered = true;
    std::unique_ptr<TFileListViewColumnsDialog> columns =
        c.FromModel ? std::make_unique<TFileListViewColumnsDialog>(h->List->Model(), true, true, true)
                    : std::make_unique<TFileListViewColumnsDialog>(*h->List, true, true, true);
    std::unique_ptr<TFileListViewListInfoCreator> info =
        c.FromModel ? std::make_unique<TFileListViewListInfoCreator>(h->List->Model(), 0)
                    : std::make_unique<TFileListViewListInfoCreator>(*h->List, 0);
    TFileListViewColumnVisInfoArray current;
    h->List->GetCurrentColumnVisInfo(current);
    columns->LoadColumns(current);
    ASSERT_FALSE(columns->Entries().empty());
    // While the list stands: Reset on the columns page, then Cancel.
    int shown = 0;
    TFileListViewColumnsDialog::TShowHook prev;
    OnNextShow<TFileListViewColumnsDialog>(prev, [&](TFileListViewColumnsDialog* w) {
      ++shown;
      ASSERT_EQ(w->PageControl->GetCurrentPage(), w->ColumnsPage);
      Click(w->ResetButton);
      Click(w->CancelButton);
    });
    EXPECT_EQ(columns->Execute(), 2);
    TFileListViewColumnsDialog::SetShowHook(prev);
    EXPECT_EQ(shown, 1);
    info->Compute();
    EXPECT_EQ(info->Total().Count, 1);

    // The list's frame goes; another list stands in a new frame.
    h.reset();
    Host other;
    other.List->Model().AddFiles({file}, true);
    OnNextShow<TFileListViewColumnsDialog>(prev, [&](TFileListViewColumnsDialog* w) {
      ++shown;
      if (w->PageControl->GetCurrentPage() == w->ColumnsPage) Click(w->ResetButton);
      Click(w->CancelButton);
    });
    EXPECT_EQ(columns->Execute(), 2);
    TFileListViewColumnsDialog::SetShowHook(prev);
    EXPECT_EQ(shown, 1) << "the dialog of a list that has gone was shown";
    columns->ResetButtonClick();
    columns->LoadColumns(current);
    TFileListViewColumnVisInfoArray states;
    columns->GetColumnStates(states);
    EXPECT_EQ(states.size(), current.size()) << "the choice as the user left it stays readable";
    info->Clear();
    info->Compute();
    EXPECT_EQ(info->Total().Count, 0);
    int infoShown = 0;
    TFileListViewListInfoCreator::TShowHook prevInfo = TFileListViewListInfoCreator::SetShowHook(
        [&](TFileListViewListInfoCreator* w) {
          ++infoShown;
          w->Form->CallAfter([w] {
            if (w->Form && w->Form->IsModal()) w->Form->EndModal(mrCancel);
          });
        });
    info->ShowWindow();
    TFileListViewListInfoCreator::SetShowHook(prevInfo);
    EXPECT_EQ(infoShown, 0) << "the statistics of a list that has gone were shown";
    columns.reset();
    info.reset();
  }
}

// The list's texts reach its columns dialog and statistics window as they
// are: one the list leaves empty stays empty there (no English stand-in).
TEST(FileListViewDialogs, DialogsTakeTheListsTextsEvenEmptyOnes) {
  Host h;
  auto& t = h.List->Texts();
  t.StrClose.clear();
  t.StrNumber.clear();
  t.StrColumn.clear();
  t.StrSortRandom.clear();
  t.StrTotal = "Summe";
  t.StrAscending = "Aufsteigend";
  TFileListViewListInfoCreator info(*h.List, 0);
  TFileListViewColumnsDialog cols(*h.List, true, true, true);
  const std::pair<const std::string*, std::string> cases[] = {
      {&info.StrClose, ""}, {&info.StrNumber, ""},       {&info.StrTotal, "Summe"},
      {&cols.StrColumn, ""}, {&cols.StrSortRandom, ""}, {&cols.StrAscending, "Aufsteigend"}};
  for (const auto& [text, want] : cases) EXPECT_EQ(*text, want);
}

// The file and folder dialogs, the filter dialog and the search window show
// the list's texts as they are too: a fresh list (no language set yet)
// leaves the filter texts empty, and so do its dialogs.
TEST(FileListViewDialogs, FileDialogsAndTheSearchWindowTakeTheListsTextsEvenEmptyOnes) {
  TTempDir dir("texts");
  dir.File("a.txt");
  Host h;
  auto& t = h.List->Texts();
  ASSERT_EQ(t.StrFilter, "");
  ASSERT_EQ(t.StrMatchCase, "");
  t.StrOk.clear();
  t.StrError = "Fehler";
  t.StrNote.clear();
  h.List->FileExtensionFilter().StrImages.clear();
  const TFileListDialogTexts d = h.List->DialogTexts();
  using D = TFileListDialogTexts;
  using S = TFileListViewStrRes;
  const std::pair<std::string D::*, std::string S::*> same[] = {
      {&D::StrOk, &S::StrOk}, {&D::StrCancel, &S::StrCancel}, {&D::StrError, &S::StrError},
      {&D::StrFilter, &S::StrFilter}, {&D::StrName, &S::StrName}, {&D::StrExtension, &S::StrExtension},
      {&D::StrFormat, &S::StrFormat}, {&D::StrOptions, &S::StrOptions},
      {&D::StrInterpretAsRegex, &S::StrInterpretAsRegex}, {&D::StrMatchCase, &S::StrMatchCase},
      {&D::StrMatchAll, &S::StrMatchAll}, {&D::StrMatchAllDesc, &S::StrMatchAllDesc},
      {&D::StrIncludeHiddenFilesAndFolders, &S::StrIncludeHiddenFilesAndFolders},
      {&D::StrApplyFilterOnlyForFolderSearch, &S::StrApplyFilterOnlyForFolderSearch},
      {&D::StrApplyFilterAlsoForSingleFiles, &S::StrApplyFilterAlsoForSingleFiles},
      {&D::StrOnlyTextFiles, &S::StrOnlyTextFiles}, {&D::StrOnlyBinaryFiles, &S::StrOnlyBinaryFiles},
      {&D::StrActivateAll, &S::StrActivateAll}, {&D::StrDeactivateAll, &S::StrDeactivateAll},
      {&D::StrFileListFileName, &S::StrFileListFileName}, {&D::StrFileListFilter, &S::StrFileListFilter},
      {&D::StrTextFileFilter, &S::StrTextFileFilter}, {&D::StrTextFiles, &S::StrTextFiles},
      {&D::StrTablesFilter, &S::StrTablesFilter}, {&D::StrAllFilesFilter, &S::StrAllFilesFilter},
      {&D::StrNote, &S::StrNote}, {&D::StrFilterMismatchQuestion, &S::StrFilterMismatchQuestion},
      {&D::StrFilterMismatchQuestion2, &S::StrFilterMismatchQuestion2}, {&D::StrSettings, &S::StrSettings}};
  for (const auto& [dialog, list] : same) EXPECT_EQ(d.*dialog, t.*list) << "list text \"" << t.*list << "\"";
  EXPECT_EQ(d.StrImages, "");
  EXPECT_EQ(d.StrOk, "");
  EXPECT_EQ(d.StrError, "Fehler");
  // The filter dialog as the user opens it: its caption is the list's
  // empty filter text.
  bool shown = false;
  TFileFilterOptionsDialog::TShowHook prev;
  OnNextShow<TFileFilterOptionsDialog>(prev, [&](TFileFilterOptionsDialog* f) {
    shown = true;
    EXPECT_EQ(WxToStr(f->Form->GetTitle()), "");
    EXPECT_EQ(f->StrMatchCase, "");
    Key(WXK_ESCAPE);
  });
  h.List->ShowFilterOptionsDialog();
  TFileFilterOptionsDialog::SetShowHook(prev);
  EXPECT_TRUE(shown);
  // The search window: each row caption is the list's text and a colon.
  t.StrFound.clear();
  t.StrCancel.clear();
  t.StrSearchedFiles = "Durchsucht";
  bool searched = false;
  h.List->Model().OnSearchStart = [&](const std::string&, bool&) {
    TFileSearchProgressObj* p = h.List->SearchProgress();
    ASSERT_NE(p, nullptr);
    searched = true;
    EXPECT_EQ(p->StrStatus, ":");
    EXPECT_EQ(p->StrCurrentFile, "Last Found:");
    EXPECT_EQ(p->StrSearchedFiles, "Durchsucht:");
    EXPECT_EQ(p->StrCancel, "");
    EXPECT_EQ(WxToStr(p->CancelButton()->GetLabel()), "");
  };
  h.List->SearchFolders({dir.Path.string()});
  EXPECT_TRUE(searched);
  EXPECT_EQ(h.List->Model().ItemCount(), 1);
}

// The filter options and columns dialogs in the languages whose captions
// are longest: on every page each radio button, check box, heading and
// label shows its caption whole (radio buttons and headings wrap onto more
// lines), and the buttons are as wide as their captions ask and at least
// 75, as high as the toolkit's button, 10 from the row's top and bottom.
// (The radio buttons kept one line and were cut at the page's edge; the
// buttons were 16 wider than their captions ask.)
namespace {
void ExpectWholeOnEveryPage(wxWindow* AForm, TPageControl* APages, const std::string& AWhat) {
  for (size_t i = 0; i < APages->GetPageCount(); ++i) {
    APages->SetSelection(i);
    VxWaitFor([&] { return VxWindowSettled(AForm) && VxLayoutProblems(AForm).empty(); }, 30000);
    EXPECT_EQ(VxLayoutProblems(AForm), std::vector<std::string>{}) << AWhat << ", page " << i;
  }
}
void ExpectButtonsSizedToCaptions(std::initializer_list<wxWindow*> AButtons, const std::string& AWhat) {
  for (wxWindow* b : AButtons) {
    b->InvalidateBestSize();
    const wxSize best = b->GetBestSize();
    EXPECT_EQ(b->GetSize(), wxSize(std::max(ScaleDesign(75), best.x), best.y))
        << AWhat << ", button \"" << WxToStr(b->GetLabel()) << "\" (best " << best.x << "x" << best.y << ")";
    const wxRect r = b->GetRect();
    EXPECT_EQ(r.y, ScaleDesign(10)) << AWhat << ", " << WxToStr(b->GetLabel());
    EXPECT_EQ(b->GetParent()->GetClientSize().y - r.GetBottom() - 1, ScaleDesign(10))
        << AWhat << ", " << WxToStr(b->GetLabel());
  }
}
}  // namespace

TEST(FileListViewDialogs, FilterAndColumnsDialogsShowEveryCaptionWholeInLongLanguages) {
  Host h;
  h.List->AllowColumnCustomization = true;
  h.List->AllowColumnSortAlgoSettings = true;
  h.List->AllowColumnAutoSortSettings = true;
  for (const TLanguages lang : {langDE, langFR, langRU, langNL, langSR, langPL}) {
    const SprLanguageId id = LanguagesToSprLanguageId(lang);
    const std::string what = SprLanguageIdToCode(id);
    SprSetLanguage(id);
    h.List->SetLanguage();
    bool filterShown = false, columnsShown = false;
    TFileFilterOptionsDialog::TShowHook prevFilter;
    OnNextShow<TFileFilterOptionsDialog>(prevFilter, [&](TFileFilterOptionsDialog* w) {
      filterShown = true;
      ExpectWholeOnEveryPage(w->Form, w->PageControl, what + " filter options");
      ExpectButtonsSizedToCaptions({w->OkButton, w->CancelButton}, what + " filter options");
      if (lang == langDE) {
        Screenshot(w->Form, "filter_options_settings_de.png");
        // Made as narrow as it lets itself be made, the captions wrap further.
        w->Form->SetClientSize(w->Form->GetMinClientSize());
        ExpectWholeOnEveryPage(w->Form, w->PageControl, what + " filter options at its least size");
        Screenshot(w->Form, "filter_options_least_de.png");
      }
      Key(WXK_ESCAPE);
    });
    h.List->ShowFilterOptionsDialog();
    TFileFilterOptionsDialog::SetShowHook(prevFilter);
    TFileListViewColumnsDialog::TShowHook prevColumns;
    OnNextShow<TFileListViewColumnsDialog>(prevColumns, [&](TFileListViewColumnsDialog* w) {
      columnsShown = true;
      ExpectWholeOnEveryPage(w->Form, w->PageControl, what + " columns");
      ExpectButtonsSizedToCaptions({w->OkButton, w->CancelButton, w->ResetButton}, what + " columns");
      if (lang == langDE) {
        Screenshot(w->Form, "columns_sorting_de.png");
        w->Form->SetClientSize(w->Form->GetMinClientSize());
        ExpectWholeOnEveryPage(w->Form, w->PageControl, what + " columns at its least size");
      }
      Key(WXK_ESCAPE);
    });
    h.List->ShowColumnsDialog();
    TFileListViewColumnsDialog::SetShowHook(prevColumns);
    EXPECT_TRUE(filterShown) << what;
    EXPECT_TRUE(columnsShown) << what;
  }
  SprSetLanguage(0);
  h.List->SetLanguage();
}

TEST(FileListViewDialogs, ListPropertiesCountTheList) {
  TTempDir dir("props");
  dir.File("a.txt", "12345");
  dir.File("b.txt", "123");
  dir.File("c.png", "1234567");
  Host h;
  h.List->AddFolder(dir.Path.string());
  TFileListViewListInfoCreator::TShowHook prev;
  int32_t count = -1;
  int64_t size = -1;
  OnNextShow<TFileListViewListInfoCreator>(prev, [&](TFileListViewListInfoCreator* c) {
    count = c->Total().Count;
    size = c->Total().Size;
    Screenshot(c->Form, "list_properties.png");
    Key(WXK_ESCAPE);
  });
  h.PopupItem(13)->Click();
  TFileListViewListInfoCreator::SetShowHook(prev);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(size, 15);
}

// The statistics window of a German list: the first column is captioned as
// the list's type column on the types page and as its format column on the
// formats page, the size column as the list's size column ("Größe").
TEST(FileListViewDialogs, ListPropertiesSpeakTheListsLanguage) {
  TTempDir dir("props_de");
  dir.File("a.txt", "12345");
  dir.File("c.png", "1234567");
  Host h;
  SprSetLanguage(1);
  h.List->SetLanguage();
  h.List->AddFolder(dir.Path.string());
  const auto heads = [](wxListCtrl* AList) {
    std::vector<std::string> r;
    for (int i = 0; AList && i < AList->GetColumnCount(); ++i) {
      wxListItem item;
      item.SetMask(wxLIST_MASK_TEXT);
      AList->GetColumn(i, item);
      r.push_back(WxToStr(item.GetText()));
    }
    return r;
  };
  std::vector<std::string> byType, byFormat;
  TFileListViewListInfoCreator::TShowHook prev;
  OnNextShow<TFileListViewListInfoCreator>(prev, [&](TFileListViewListInfoCreator* c) {
    byType = heads(c->ListByType);
    byFormat = heads(c->ListByFormat);
    Screenshot(c->Form, "list_properties_de.png");
    Key(WXK_ESCAPE);
  });
  TMenuItem* props = h.PopupItem(13);
  ASSERT_NE(props, nullptr);
  EXPECT_TRUE(VxChoosePopupItem(h.List, h.List->PopupMenu(), props));
  TFileListViewListInfoCreator::SetShowHook(prev);
  const std::string type = SprRes(250), format = SprRes(313), size = SprRes(254);
  SprSetLanguage(0);
  h.List->SetLanguage();
  ASSERT_GE(byType.size(), 3u);
  ASSERT_GE(byFormat.size(), 3u);
  EXPECT_EQ(byType[0], type);
  EXPECT_NE(type, "File Type");
  EXPECT_EQ(byFormat[0], format);
  EXPECT_EQ(byType[2], "Gr\xC3\xB6\xC3\x9F" "e");
  EXPECT_EQ(byFormat[2], size);
}

// The statistics window in every language of the text table: the buttons
// ("Als TSV kopieren" beside "Schlie\xC3\x9F" "en" in German) show their whole
// captions and none covers another. The window keeps its width where the
// captions fit (English) and is widened just enough where they do not.
// Arabic is also looked at right to left.
TEST(FileListViewDialogs, ListPropertiesButtonsFitTheirCaptionsInEveryLanguage) {
  TTempDir dir("props_lang");
  dir.File("a.txt", "12345");
  dir.File("c.png", "1234567");
  Host h;
  h.List->AddFolder(dir.Path.string());
  std::map<SprLanguageId, int> widths;
  for (SprLanguageId lang = 0; lang < SprLanguageCount; ++lang) {
    SCOPED_TRACE("language " + std::to_string(lang));
    SprSetLanguage(lang);
    h.List->SetLanguage();
    bool shown = false;
    TFileListViewListInfoCreator::TShowHook prev;
    OnNextShow<TFileListViewListInfoCreator>(prev, [&](TFileListViewListInfoCreator* c) {
      shown = true;
      wxWindow* form = c->Form;
      if (SprLanguageIsRightToLeft(lang)) {
        // Mirrored as a right-to-left window: every control, then placed anew.
        const std::function<void(wxWindow*)> mirror = [&](wxWindow* W) {
          W->SetLayoutDirection(wxLayout_RightToLeft);
          for (wxWindow* child : W->GetChildren()) mirror(child);
        };
        mirror(form);
        Realign(form);
        Realign(form->FindWindow("bt_close")->GetParent());
      }
      // Placed anew at the toolkit's next layout.
      VxWaitFor([&] { return VxWindowSettled(form) && VxLayoutProblems(form).empty(); }, 30000);
      EXPECT_EQ(VxLayoutProblems(form), std::vector<std::string>{});
      std::vector<wxWindow*> row;
      for (const char* name : {"bt_copy4", "bt_copy3", "bt_copy2", "bt_close"}) {
        wxWindow* b = form->FindWindow(name);
        ASSERT_NE(b, nullptr) << name;
        row.push_back(b);
      }
      // Each button as wide as its caption asks, no two on the same spot.
      int need = ScaleDesign(8 + 5 + 5 + 8 + 8);
      for (size_t i = 0; i < row.size(); ++i) {
        const std::string caption = WxToStr(row[i]->GetLabel());
        EXPECT_GE(row[i]->GetSize().x, row[i]->GetBestSize().x) << caption;
        need += row[i]->GetSize().x;
        for (size_t j = i + 1; j < row.size(); ++j)
          EXPECT_FALSE(row[i]->GetRect().Intersects(row[j]->GetRect()))
              << caption << " and " << WxToStr(row[j]->GetLabel()) << " overlap";
      }
      // The width the window has without regard to the buttons: 480, 100 more
      // with the duration column, 240 more with the three text columns.
      const size_t columns = c->ListByType->ColumnMap().size();
      const int partWidth = ScaleDesign(480 + (columns == 5 || columns == 8 ? 100 : 0) + (columns >= 7 ? 240 : 0));
      const int width = form->GetClientSize().x;
      widths[lang] = width - partWidth;
      // Widened just as far as the buttons need; the user cannot make it
      // narrower than they need either.
      EXPECT_EQ(width, std::max(partWidth, need));
      EXPECT_EQ(form->GetMinClientSize().x, std::max(ScaleDesign(400), need));
      if (lang == 0 || lang == 1 || SprLanguageIsRightToLeft(lang))
        Screenshot(form, "list_properties_buttons_" + std::to_string(lang) + ".png");
      // Tab from the list reaches Close first, then the copy buttons from
      // the left edge on, and the pages again.
      if (lang == 0) {
        ASSERT_TRUE(VxFocus(c->ListByType));
        std::vector<std::string> order;
        for (int i = 0; i < 4; ++i) {
          Key(WXK_TAB);
          wxWindow* f = wxWindow::FindFocus();
          order.push_back(f ? WxToStr(f->GetName()) : "nothing");
        }
        EXPECT_EQ(order, (std::vector<std::string>{"bt_close", "bt_copy4", "bt_copy3", "bt_copy2"}));
      }
      Key(WXK_ESCAPE);
    });
    h.PopupItem(13)->Click();
    TFileListViewListInfoCreator::SetShowHook(prev);
    EXPECT_TRUE(shown);
  }
  SprSetLanguage(0);
  h.List->SetLanguage();
  EXPECT_EQ(widths[0], 0) << "English captions fit the window's own width";
  EXPECT_GT(widths[1], 0) << "German captions need a wider window";
}

TEST(FileListViewDialogs, BinaryFilesAndClipboardCommands) {
  TTempDir dir("binary");
  dir.File("t1.txt", "plain text\n");
  dir.File("t2.txt", "more text\n");
  dir.File("bin1.dat", std::string("ab\0cd", 5));
  dir.File("bin2.dat", std::string(100, '\0'));
  Host h;
  h.List->ShowPopUpMenuRemoveBinaryFiles = true;
  h.List->Model().SetReadOut(flrText, true);
  h.List->AddFolder(dir.Path.string());
  ASSERT_EQ(h.List->Model().ItemCount(), 4);
  ASSERT_TRUE(VxWaitFor([&] { return h.List->ListHasBinaryFiles() && h.List->AllReadersIdle(); }, 30000));
  TMenuItem* remove = h.PopupItem(8);
  ASSERT_NE(remove, nullptr);
  EXPECT_TRUE(remove->Visible);
  remove->Click();
  EXPECT_EQ(h.Names(), (std::set<std::string>{"t1.txt", "t2.txt"}));
  EXPECT_FALSE(h.PopupItem(8)->Visible) << "no binary file left";

  // Select both rows with Ctrl+A on the list, then copy them.
  h.List->SetFocus();
  VxWaitFor([&] { return h.List->HasFocus() || h.List->RowsWindow()->HasFocus(); }, 30000);
  Key('A', wxMOD_CONTROL);
  TStrArray selected;
  h.List->GetSelectedFilePaths(selected);
  ASSERT_EQ(selected.size(), 2u);
  h.PopupItem(10)->Click();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxFileDataObject files;
  ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_FILENAME));
  ASSERT_TRUE(wxTheClipboard->GetData(files));
  wxTheClipboard->Close();
  TStrArray got;
  for (const wxString& f : files.GetFilenames()) got.push_back(WxToStr(f));
  EXPECT_EQ(got, selected);

  h.PopupItem(11)->Click();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject text;
  ASSERT_TRUE(wxTheClipboard->GetData(text));
  wxTheClipboard->Close();
  EXPECT_EQ(WxToStr(text.GetText()), selected[0] + "\n" + selected[1]);
  Screenshot(h.Frame, "list_after_commands.png");
  // Nothing selected: copying the paths empties the clipboard text.
  h.List->ClearSelection();
  h.List->CopyFilePathsToClipboard();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject empty;
  const bool haveText = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(empty);
  wxTheClipboard->Close();
  EXPECT_EQ(haveText ? WxToStr(empty.GetText()) : std::string(), "");
  EXPECT_NE(WxToStr(empty.GetText()), selected[0] + "\n" + selected[1]);
}

// ---- the columns a user shows are the columns the list computes ---------------------------------

namespace {

// 200 plain PGM pictures: text files (lines counted by wc) that are pictures
// too (widths read by ImageMagick), each with its own bytes.
TStrArray MakePictures(const TTempDir& ADir, int ACount, const std::string& APrefix = "pic") {
  TStrArray r;
  for (int i = 0; i < ACount; ++i) {
    const int w = 1 + (i * 37) % 211, h = 1 + i % 5;
    std::string s = "P2\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) s += std::to_string((i * 7 + x * 13 + y * 3) % 256) + (x + 1 < w ? " " : "\n");
    }
    r.push_back(ADir.File(APrefix + std::to_string(i) + ".pgm", s));
  }
  return r;
}

// The answers of the outside programs for every file: name -> value.
std::map<std::string, std::string> ToolAnswers(const std::string& ADir, const std::string& ACmd, bool AValueFirst) {
  std::map<std::string, std::string> r;
  std::istringstream lines(fltest::Shell("cd '" + ADir + "' && " + ACmd));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string a, b;
    f >> a >> b;
    if (a.empty() || b.empty() || b == "total") continue;
    if (AValueFirst)
      r[b] = a;
    else
      r[a] = b;
  }
  return r;
}

struct TExpectedCells {
  std::map<std::string, std::string> Md5, Sha256, Lines, Width;
  explicit TExpectedCells(const std::string& ADir) {
    Md5 = ToolAnswers(ADir, "md5sum *.pgm", true);
    Sha256 = ToolAnswers(ADir, "sha256sum *.pgm", true);
    // wc counts line breaks; the list counts lines, the empty one after the
    // last break included (every file here ends with one).
    Lines = ToolAnswers(ADir, "wc -l *.pgm", true);
    for (auto& [name, count] : Lines) count = std::to_string(std::stoi(count) + 1);
    Width = ToolAnswers(ADir, "identify -format '%f %w\\n' *.pgm", false);
  }
};

std::string Lower(std::string A) {
  for (char& c : A) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return A;
}

// The list column that shows a column type, -1 when none does.
int ListColumnOf(TFileListView* AList, TFileListViewColumnType AType) {
  for (int c = 0; c < AList->GetColumnCount(); ++c) {
    TFileListViewColumnType t;
    int32_t i;
    if (AList->GetListColumnInfo(c, t, i) && t == AType) return c;
  }
  return -1;
}

// Waits until every row shows the outside programs' answers in the four
// columns (the readers work in threads), then compares each row; the number
// of rows that differ (and a failure per differing cell).
int CompareCells(TFileListView* AList, const TExpectedCells& AExpected, const std::string& AWhen) {
  const int md5 = ListColumnOf(AList, flvColCheckSumMD5), sha = ListColumnOf(AList, flvColCheckSumSHA2_256),
            lines = ListColumnOf(AList, flvColTextLineCount), width = ListColumnOf(AList, flvColImageWidth);
  EXPECT_TRUE(md5 >= 0 && sha >= 0 && lines >= 0 && width >= 0) << AWhen << ": a column is not shown";
  if (md5 < 0 || sha < 0 || lines < 0 || width < 0) return -1;
  const auto rowDiffers = [&](long ARow, bool AReport) {
    const int32_t item = AList->ItemIndexOfRow(static_cast<int32_t>(ARow));
    const std::string name = AList->Model().Items()[static_cast<size_t>(item)].FileName;
    const auto cell = [&](int ACol) { return WxToStr(AList->GetItemText(ARow, ACol)); };
    const std::pair<std::string, std::string> pairs[] = {{Lower(cell(md5)), AExpected.Md5.at(name)},
                                                         {Lower(cell(sha)), AExpected.Sha256.at(name)},
                                                         {cell(lines), AExpected.Lines.at(name)},
                                                         {cell(width), AExpected.Width.at(name)}};
    bool differs = false;
    for (const auto& [got, want] : pairs)
      if (got != want) {
        differs = true;
        if (AReport) ADD_FAILURE() << AWhen << ": " << name << " shows \"" << got << "\", the tool says " << want;
      }
    return differs;
  };
  VxWaitFor(
      [&] {
        for (long r = 0; r < AList->RowCount(); ++r)
          if (rowDiffers(r, false)) return false;
        return true;
      },
      90000);
  int bad = 0;
  for (long r = 0; r < AList->RowCount(); ++r) bad += rowDiffers(r, true) ? 1 : 0;
  return bad;
}

const TFileListViewColumnType kComputedColumns[] = {flvColCheckSumMD5, flvColCheckSumSHA2_256, flvColTextLineCount,
                                                    flvColImageWidth};

// A list that offers every column and whose host wants no reading of its own.
void OfferEveryColumn(TFileListView* AList) {
  AList->AllowColumnCustomization = true;
  for (auto& c : AList->Model().ColumnInfos()) c.Offered = true;
  for (auto set : {&TFileListView::SetReadOutAudioInfo, &TFileListView::SetReadOutVideoInfo,
                   &TFileListView::SetReadOutImageInfo, &TFileListView::SetReadOutDocumentInfo,
                   &TFileListView::SetReadOutTextInfo, &TFileListView::SetReadOutAttributes,
                   &TFileListView::SetReadOutCheckSums, &TFileListView::SetReadOutVolumeInfo})
    (AList->*set)(false);
  AList->Loaded();
}

// Opens the popup menu with a real right click on the rows and chooses its
// last entry ("Columns...") with the keys: Up from no selection goes to the
// last entry, Enter runs it. The keys go once the menu is open, from inside
// the menu's own loop.
bool OpenColumnsDialogFromThePopupMenu(Host& AHost) {
  bool sent = false;
  auto onOpen = [&](wxMenuEvent& e) {
    e.Skip();
    if (sent) return;
    sent = true;
    AHost.List->CallAfter([] {
      VxPressKey(WXK_UP);
      VxPressKey(WXK_RETURN);
    });
  };
  AHost.List->Bind(wxEVT_MENU_OPEN, onOpen);
  wxWindow* rows = AHost.List->RowsWindow();
  const bool clicked = VxRightClickOn(rows, wxPoint(rows->GetClientSize().x / 2, rows->GetClientSize().y - 10));
  VxWaitFor([&] { return sent; }, 30000);
  VxRunPendingEvents();
  AHost.List->Unbind(wxEVT_MENU_OPEN, onOpen);
  return clicked && sent;
}

}  // namespace

TEST(FileListViewDialogs, ColumnsTickedInTheDialogAreComputedForEveryRow) {
  TTempDir dir("computed");
  const TStrArray files = MakePictures(dir, 200);
  const TExpectedCells expected(dir.Path.string());
  ASSERT_EQ(expected.Md5.size(), 200u);
  ASSERT_EQ(expected.Width.size(), 200u);
  Host h;
  SprSetLanguage(0);
  h.List->SetLanguage();
  OfferEveryColumn(h.List);
  h.List->AddFiles(files);
  ASSERT_EQ(h.List->GetItemCount(), 200);
  ASSERT_EQ(ListColumnOf(h.List, flvColCheckSumMD5), -1);

  TFileListViewColumnsDialog::TShowHook prev;
  int shown = 0;
  OnNextShow<TFileListViewColumnsDialog>(prev, [&](TFileListViewColumnsDialog* w) {
    ++shown;
    TVirtualListView* L = w->ColumnList;
    ASSERT_NE(L, nullptr);
    // Tick the four columns on their check boxes, each scrolled into view first.
    for (TFileListViewColumnType t : kComputedColumns) {
      int row = -1;
      for (size_t r = 0; r < w->Entries().size(); ++r)
        if (w->Entries()[r].ColumnType == t) row = static_cast<int>(r);
      ASSERT_GE(row, 0);
      ASSERT_FALSE(L->ItemRecords[static_cast<size_t>(row)].Checked);
      // The row's place once it has scrolled into view, then a real click on
      // its check box; a click that ticked nothing is made once more.
      const auto inView = [&] {
        const wxRect cell = L->GetCellRect(row, 0);
        return cell.height > 0 && cell.y >= 0 && cell.GetBottom() < L->RowsWindow()->GetClientSize().y;
      };
      bool ticked = false;
      for (int attempt = 0; attempt < 3 && !ticked; ++attempt) {
        L->EnsureVisible(row);
        VxWaitFor(inView, 30000);
        VxRunPendingEvents();
        const wxRect cell = L->GetCellRect(row, 0);
        ASSERT_TRUE(VxClickAt(L->RowsWindow(), wxPoint(L->CheckboxAreaWidth() / 2, cell.y + cell.height / 2)));
        ticked = VxWaitFor([&] { return L->ItemRecords[static_cast<size_t>(row)].Checked; }, 30000);
      }
      EXPECT_TRUE(ticked) << "row " << row;
    }
    Screenshot(w->Form, "columns_dialog_checksums.png");
    VxClickOn(w->OkButton);
  });
  ASSERT_TRUE(OpenColumnsDialogFromThePopupMenu(h));
  TFileListViewColumnsDialog::SetShowHook(prev);
  ASSERT_EQ(shown, 1);
  EXPECT_TRUE(h.List->ReadOutCheckSums());
  EXPECT_TRUE(h.List->ReadOutTextInfo());
  EXPECT_TRUE(h.List->ReadOutImageInfo());
  EXPECT_FALSE(h.List->ReadOutAudioInfo()) << "no audio column shown";
  EXPECT_EQ(CompareCells(h.List, expected, "after the columns dialog"), 0);
  h.Frame->SetClientSize(ScaleDesign(1400), ScaleDesign(500));
  for (TFileListViewColumnType t : kComputedColumns) h.List->SetColumnWidth(ListColumnOf(h.List, t), ScaleDesign(t == flvColCheckSumSHA2_256 ? 480 : 250));
  Screenshot(h.Frame, "list_checksum_columns.png");

  // After a language switch the list goes on computing its columns for new files.
  TTempDir more("computedmore");
  const TStrArray moreFiles = MakePictures(more, 20, "more");
  SprSetLanguage(1);
  h.List->SetLanguage();
  h.List->AddFiles(moreFiles);
  ASSERT_EQ(h.List->GetItemCount(), 220);
  TExpectedCells all(dir.Path.string());
  const TExpectedCells added(more.Path.string());
  for (auto [mine, theirs] : {std::pair{&all.Md5, &added.Md5}, {&all.Sha256, &added.Sha256},
                              {&all.Lines, &added.Lines}, {&all.Width, &added.Width}})
    mine->insert(theirs->begin(), theirs->end());
  EXPECT_EQ(CompareCells(h.List, all, "after a language switch"), 0);
  SprSetLanguage(0);
}

TEST(FileListViewDialogs, ColumnsNamedInLoadedSettingsAreComputedForEveryRow) {
  TTempDir dir("settingscols");
  const TStrArray files = MakePictures(dir, 200);
  const TExpectedCells expected(dir.Path.string());
  Host h;
  OfferEveryColumn(h.List);
  h.List->AddFiles(files);
  const std::string ini = dir.File("settings.ini",
                                   "[list]\ncolumns=name=1|checksum_md5=1|checksum_sha256=1|text_linecount=1|"
                                   "image_width=1|size=0\n");
  TDocINI doc;
  ASSERT_TRUE(doc.LoadFromFile(ini));
  h.List->LoadSettings(doc, "list", true, false);
  EXPECT_TRUE(h.List->ReadOutCheckSums());
  EXPECT_EQ(h.List->GetColumnCount(), 5);
  EXPECT_EQ(CompareCells(h.List, expected, "after loading the settings"), 0);

  // Reset: the default layout (no computed column) switches the readers back
  // to the host's choice.
  h.List->ResetSettings();
  EXPECT_FALSE(h.List->ReadOutCheckSums());
  EXPECT_FALSE(h.List->ReadOutImageInfo());
}
