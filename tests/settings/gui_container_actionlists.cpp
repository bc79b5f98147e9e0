// The action-list control of the settings container under Xvfb: choosing a
// list, the row and text views, edits and their saving, the menu, the
// buttons, list names from a settings file that must stay inside the list
// folder, and the editors that close with the container.
#include <algorithm>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <cstdlib>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include <functional>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedMemo.h"
#include "ExpandablePanel.h"
#include "IDComboBox.h"
#include "PaddingButton.h"
#include "QNKActionLists.h"
#include "QNKDocINI.h"
#include "SettingsContainerSpr.h"
#include "SprResGlobal.h"
#include "VirtualListView.h"
#include "VxLayout.h"
#include "VxMenus.h"
#include "VxServices.h"
#include "VxWxString.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct ALHarness {
  wxFrame* Frame = nullptr;
  TSettingsContainerSpr* C = nullptr;
  TActionListObj Types;
  fs::path Base, Lists;
  int32_t ID = -1;
  int Reports = 0;

  ALHarness() {
    SprSetLanguage(0);
    TActionListActionTypeRecord t;
    t.Name = "Comment";
    t.ScopeKind = alScopeComment;
    t.Param1Kind = alParamLine;
    Types.AddActionType(t);
    t = {};
    t.Name = "Replace";
    t.ScopeKind = 1;
    t.ScopeCount = 1;
    t.Param1Kind = alParamLine;
    t.Param2Kind = alParamLines;
    t.CanSwapParameters = true;
    t.AllowedOptions = ActionListOptionSetOf({alOptTypeCase, alOptTypeRegex, alOptTypeScopeAll1});
    Types.AddActionType(t);
    t = {};
    t.Name = "Sort";
    t.Param1Kind = alParamInt;
    Types.AddActionType(t);

    char tmpl[] = "/tmp/vx_container_al_gui_XXXXXX";
    Base = mkdtemp(tmpl);
    Lists = Base / "actionlists";
    fs::create_directories(Lists);
    std::ofstream(Lists / "mine.al") << "Replace 1 a b -c\nSort 3\n";
    std::ofstream(Lists / "other.al") << "Sort 5\n";
    std::ofstream(Lists / "notalist.txt") << "Sort 1\n";
    std::ofstream(Base / "outside.al") << "Sort 99\n";
    fs::create_directory_symlink(Base, Lists / "link");

    Frame = new wxFrame(nullptr, wxID_ANY, "Action lists", wxPoint(0, 0), wxSize(700, 600));
    C = new TSettingsContainerSpr(nullptr, Frame);
    C->ActionTypes = &Types;
    C->ActionListBaseFolder = Base.string();
    ::SetAlign(C, alClient);
    const int32_t tab = C->AddTab("Actions", "act", scTabTypeHeader, true);
    ID = C->AddControl(tab, sckActionList, "list", "", "default", kActionListTypeDefault);
    C->ActionLists[0].DefaultText = "Comment hello\n";
    C->Tabs[tab].Open = C->Tabs[tab].DefaultOpen = true;
    C->OnCustomTabValueChange = [this](TComponent*, int32_t, const std::string&, int32_t, double) { ++Reports; };
    Frame->Show();
    C->Arrange();
    C->SetLanguage(0);
    EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the window was not shown";
  }
  ~ALHarness() {
    if (Frame) Frame->Destroy();
    VxRunPendingEvents();
    std::error_code ec;
    fs::remove_all(Base, ec);
  }
  const TSettingsContainerActionListWrapper& W() const { return *C->GetActionListWrapper(0); }
  TSettingsContainerActionListState& S() { return C->ActionLists[0]; }
  void Choose(const std::string& AName) {
    W().ComboBox->SetSelectedStrId(AName);
    C->ControlChange(W().ComboBox);
  }
  void Menu(int32_t ATag) {
    C->ActionListMenuPopup(ID);
    TMenuItem* item = C->ActionListMenuItem(ATag);
    ASSERT_NE(item, nullptr);
    item->Click();
  }
  bool Shown(int32_t ATag) {
    C->ActionListMenuPopup(ID);
    return C->ActionListMenuItem(ATag)->Visible;
  }
  std::string Cell(int32_t ARow, int32_t ACol) {
    std::string s;
    W().ListView->GetCellText(ARow, ACol, s);
    return s;
  }
};

}  // namespace

TEST(ContainerActionLists, ChoosingEditingAndSwitchingViews) {
  ALHarness h;
  // The chooser holds the default list and the ".al" files of the folder.
  ASSERT_EQ(h.W().ComboBox->Count(), 3);
  EXPECT_LT(h.W().ComboBox->IndexOfStrId("notalist.txt"), 0);
  EXPECT_EQ(h.W().ListView->GetItemCount(), 1) << "the default list is shown";
  EXPECT_EQ(h.Cell(0, 0), "Comment");

  h.Choose("mine.al");
  EXPECT_EQ(h.S().ListType, kActionListTypeFile);
  EXPECT_EQ(h.S().ListFile, (h.Lists / "mine.al").string());
  ASSERT_EQ(h.W().ListView->GetItemCount(), 2);
  EXPECT_EQ(h.Cell(0, 0), "Replace");
  EXPECT_EQ(h.Cell(0, 2), "a");
  EXPECT_EQ(h.C->GetActionListControl(h.ID), h.W().ListView);

  // Text view and back: the content goes along, nothing counts as edited.
  h.Menu(scalmShowText);
  EXPECT_EQ(h.C->GetActionListControl(h.ID), h.W().Memo);
  EXPECT_EQ(h.W().Memo->Text(), "Replace 1 a b -c\nSort 3\n");
  EXPECT_FALSE(h.S().Modified);
  EXPECT_FALSE(h.Shown(scalmDeleteAll)) << "row operations are not offered in text view";
  EXPECT_TRUE(h.Shown(scalmShowRows));

  // Real typing in the text view is an edit: kept and reported.
  const int before = h.Reports;
  h.W().Memo->SetFocus();
  h.W().Memo->SetInsertionPointEnd();
  ASSERT_TRUE(VxExpectFocusIn(h.W().Memo));
  wxUIActionSimulator sim;
  sim.Text("Sort 4");
  sim.Char(WXK_RETURN);
  ASSERT_TRUE(VxWaitFor([&] { return h.S().EditedText == "Replace 1 a b -c\nSort 3\nSort 4\n"; }))
      << "[" << h.S().EditedText << "]";
  EXPECT_TRUE(h.S().Modified);
  EXPECT_GT(h.Reports, before);
  EXPECT_TRUE(h.Shown(scalmDiscardChanges));
  h.Menu(scalmShowRows);
  EXPECT_TRUE(h.S().Modified) << "switching views keeps the edit";
  ASSERT_EQ(h.W().ListView->GetItemCount(), 3);
  EXPECT_EQ(h.Cell(2, 2), "4");

  // Choosing another list saves the edited one to its file first.
  h.Choose("other.al");
  EXPECT_EQ(ReadFile(h.Lists / "mine.al"), "Replace 1 a b -c\nSort 3\nSort 4\n");
  EXPECT_FALSE(h.S().Modified);
  EXPECT_EQ(h.W().ListView->GetItemCount(), 1);

  // "Discard Changes" reloads the list as saved.
  h.W().ListView->Clear();
  EXPECT_TRUE(h.S().Modified);
  h.Menu(scalmDiscardChanges);
  EXPECT_FALSE(h.S().Modified);
  EXPECT_EQ(h.W().ListView->GetItemCount(), 1);
  EXPECT_EQ(ReadFile(h.Lists / "other.al"), "Sort 5\n");

  // The panel height is taken by the settings; an edit of the default list
  // goes into the settings on save.
  h.Choose("default");
  h.W().ListView->Clear();
  TDocINI ini;
  h.C->SaveSettings(ini, true);
  std::string def;
  EXPECT_FALSE(ini.TryReadString("act", "default", def)) << "an emptied default list is not written";
  EXPECT_EQ(h.S().DefaultText, "");
}

TEST(ContainerActionLists, MenuOffersWhatAppliesAndActsOnTheRows) {
  ALHarness h;
  h.Choose("mine.al");
  auto* lv = h.W().ListView;
  lv->ClearSelection();
  const struct {
    int32_t Tag;
    bool NoneSelected, OneSelected, AllSelected;
  } table[] = {
      {scalmAddAction, true, true, true},          {scalmCopy, false, true, true},
      {scalmDeleteSelected, false, true, false},   {scalmDeleteUnselected, false, true, false},
      {scalmDeleteAll, true, true, true},          {scalmShowText, true, true, true},
      {scalmShowRows, false, false, false},        {scalmDiscardChanges, false, false, false},
      {scalmSwapParameters, true, false, true},    {scalmAddOption0, false, false, false},
      {scalmAddOption0 + 1, true, false, true},    {scalmRemoveOption0, true, false, true},
  };
  for (int state = 0; state < 3; ++state) {
    lv->ClearSelection();
    if (state == 1) lv->SetRowSelected(1, true);  // the Sort row
    if (state == 2) lv->SelectAll();
    for (const auto& row : table) {
      const bool want = state == 0 ? row.NoneSelected : state == 1 ? row.OneSelected : row.AllSelected;
      EXPECT_EQ(h.Shown(row.Tag), want) << "tag " << row.Tag << " selection state " << state;
    }
  }
  // Swapping the parameters of the Replace row, adding option "-r".
  lv->ClearSelection();
  lv->SetRowSelected(0, true);
  h.Menu(scalmSwapParameters);
  EXPECT_EQ(h.Cell(0, 2), "b");
  EXPECT_EQ(h.Cell(0, 3), "a");
  EXPECT_TRUE(h.S().Modified);
  h.Menu(scalmAddOption0 + 1);
  EXPECT_NE(h.Cell(0, 4).find('r'), std::string::npos);
  EXPECT_NE(h.S().EditedText.find("Replace 1 b a -"), std::string::npos) << h.S().EditedText;
  // Copy and paste through the clipboard: the pasted row is an edit that a
  // save writes.
  h.Menu(scalmCopy);
  EXPECT_EQ(ClipboardGetText().rfind("Replace", 0), 0u);
  h.Menu(scalmPaste);
  EXPECT_EQ(lv->GetItemCount(), 3);
  TDocINI ini;
  h.C->SaveSettings(ini, true);
  const std::string saved = ReadFile(h.Lists / "mine.al");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 3) << saved;
  // Deleting the rows that are not selected.
  lv->ClearSelection();
  lv->SetRowSelected(1, true);
  h.Menu(scalmDeleteUnselected);
  EXPECT_EQ(lv->GetItemCount(), 1);
  EXPECT_EQ(h.Cell(0, 0), "Sort");
}

TEST(ContainerActionLists, CellsAreEditableByTheirActionType) {
  ALHarness h;
  h.Choose("mine.al");
  h.C->ActionLists[0].DefaultText = "Comment x\n";
  auto* lv = h.W().ListView;
  lv->AddItemWithTag(9, 0, {"Comment", "", "x", "", ""}, {});
  // Rows: Replace (scope, two parameters, options), Sort (one parameter),
  // Comment (no scope to edit).
  const struct {
    int32_t Row, Col;
    bool Editable;
  } table[] = {{0, 1, true},  {0, 2, true},  {0, 3, true},  {0, 4, true}, {1, 1, false},
               {1, 2, true},  {1, 3, false}, {1, 4, false}, {2, 1, false}, {2, 2, true}};
  for (const auto& t : table) {
    std::string start;
    const bool ok = lv->PrepareCellEdit(lv->CellInfoAt(t.Row, t.Col), start);
    EXPECT_EQ(ok, t.Editable) << "row " << t.Row << " column " << t.Col;
  }
}

TEST(ContainerActionLists, NamesFromSettingsStayInsideTheListFolder) {
  ALHarness h;
  h.Choose("mine.al");
  // Only names that leave the list folder are refused (a subfolder's list
  // is a list of the folder: see ListsInSubfoldersAreFoundAndNamedRelatively).
  for (const char* bad : {"../outside.al", "/etc/passwd", "sub/../../outside.al", "sub//../../outside.al", "..",
                          "./../outside.al", "link/outside.al"}) {
    SCOPED_TRACE(bad);
    TDocINI ini;
    ini.WriteString("act", "list", bad);
    h.C->LoadSettings(ini, false, false);
    EXPECT_FALSE(h.C->LoadActionList(h.ID, kActionListTypeFile, bad));
    EXPECT_NE(h.S().ListFile, (h.Base / "outside.al").string());
    // Nothing of the outside file reaches the views.
    for (int32_t r = 0; r < h.W().ListView->GetItemCount(); ++r) EXPECT_NE(h.Cell(r, 2), "99");
  }
  // An edit now is saved into the list that was loaded, never outside.
  h.W().ListView->Clear();
  TDocINI out;
  h.C->SaveSettings(out, true);
  EXPECT_EQ(ReadFile(h.Base / "outside.al"), "Sort 99\n");
  EXPECT_EQ(ReadFile(h.Lists / "mine.al"), "");
}

// Lists in subfolders of the list folder are offered, named relative to it
// ("sub/x"), loaded, and an edit is saved back into the subfolder's file.
TEST(ContainerActionLists, ListsInSubfoldersAreFoundAndNamedRelatively) {
  ALHarness h;
  fs::create_directories(h.Lists / "sub" / "deeper");
  std::ofstream(h.Lists / "sub" / "x.al") << "Sort 7\n";
  std::ofstream(h.Lists / "sub" / "deeper" / "y.al") << "Sort 8\n";
  std::ofstream(h.Lists / "sub" / "notalist.txt") << "Sort 1\n";
  h.C->LoadActionListNames();  // as arranging the container collects them
  TIDComboBox* combo = h.W().ComboBox;
  std::vector<std::string> captions;
  for (int i = 0; i < combo->Count(); ++i) captions.push_back(combo->GetItemCaption(i));
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{"Default List", "mine", "other", "sub/deeper/y", "sub/x"}));
  ASSERT_GE(combo->IndexOfStrId("sub/x.al"), 0);
  ASSERT_GE(combo->IndexOfStrId("sub/deeper/y.al"), 0);
  h.Choose("sub/x.al");
  EXPECT_EQ(h.S().ListFile, (h.Lists / "sub" / "x.al").string());
  ASSERT_EQ(h.W().ListView->GetItemCount(), 1);
  EXPECT_EQ(h.Cell(0, 2), "7");
  // An edit is written back into the subfolder's file.
  h.W().ListView->ClearSelection();
  h.W().ListView->SetRowSelected(0, true);
  h.Menu(scalmCopy);
  h.Menu(scalmPaste);
  ASSERT_EQ(h.W().ListView->GetItemCount(), 2);
  TDocINI ini;
  h.C->SaveSettings(ini, true);
  EXPECT_EQ(ReadFile(h.Lists / "sub" / "x.al"), "Sort 7\nSort 7\n");
  EXPECT_EQ(ini.ReadString("act", "list", ""), "sub/x.al");
  // Named by a settings file, the subfolder's list loads too.
  TDocINI load;
  load.WriteString("act", "list", "sub/deeper/y.al");
  h.C->LoadSettings(load, false, false);
  EXPECT_EQ(h.S().ListFile, (h.Lists / "sub" / "deeper" / "y.al").string());
  EXPECT_EQ(h.Cell(0, 2), "8");
}

// Only lists that can be read are offered: no hidden list, no list in a
// hidden folder, no link leading out of the list folder, no pipe and no
// folder named like a list. A list that stops being readable after it was
// offered (a pipe, a folder, a link out of the folder) loads nothing when it
// is chosen: the chooser goes back to the list the rows show, the record
// keeps that list, and the user is told why. (The record took the chosen
// list while the rows stayed those of the old one, and the next save wrote
// them into the old list's file; a pipe raised out of the change handler.)
TEST(ContainerActionLists, OnlyListsThatCanBeReadAreOfferedAndChosen) {
  ALHarness h;
  std::ofstream(h.Lists / ".hidden.al") << "Sort 1\n";
  fs::create_directories(h.Lists / ".hid");
  std::ofstream(h.Lists / ".hid" / "x.al") << "Sort 1\n";
  fs::create_symlink("../outside.al", h.Lists / "esc.al");
  ASSERT_EQ(::mkfifo((h.Lists / "pipe.al").c_str(), 0600), 0);
  fs::create_directories(h.Lists / "dir.al");
  std::ofstream(h.Lists / "dir.al" / "in.al") << "Sort 1\n";
  h.C->LoadActionListNames();
  TIDComboBox* combo = h.W().ComboBox;
  std::vector<std::string> ids;
  for (int i = 0; i < combo->Count(); ++i) ids.push_back(combo->GetItemStrId(i));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"default", "dir.al/in.al", "mine.al", "other.al"}));

  h.Choose("mine.al");
  ASSERT_EQ(h.S().ListFile, (h.Lists / "mine.al").string());
  struct Case {
    const char* Name;
    std::function<void(const fs::path&)> Make;
    const char* Reason;
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "Not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "Is a directory"},
      {"a link out of the folder", [](const fs::path& p) { fs::create_symlink("../outside.al", p); }, "outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Offered while it was a list, then made unreadable.
    fs::remove_all(h.Lists / "other.al");
    std::ofstream(h.Lists / "other.al") << "Sort 5\n";
    h.C->LoadActionListNames();
    ASSERT_GE(combo->IndexOfStrId("other.al"), 0);
    fs::remove(h.Lists / "other.al");
    c.Make(h.Lists / "other.al");
    VxMessageBoxAnswerer answer(mrOk);
    h.Choose("other.al");
    ASSERT_EQ(answer.Requests.size(), 1u) << "the failure is not reported";
    EXPECT_NE(answer.Requests[0].Text.find(c.Reason), std::string::npos) << answer.Requests[0].Text;
    EXPECT_EQ(combo->SelectedStrId(), "mine.al") << "the chooser shows another list than the rows";
    EXPECT_EQ(WxToStr(combo->Box()->GetValue()), "mine");
    EXPECT_EQ(h.C->Controls[static_cast<size_t>(h.ID)].ValueStr, "mine.al");
    EXPECT_EQ(h.S().ListFile, (h.Lists / "mine.al").string());
    ASSERT_EQ(h.W().ListView->GetItemCount(), 2);
    EXPECT_EQ(h.Cell(0, 0), "Replace");
    TDocINI ini;
    h.C->SaveSettings(ini, true);
    EXPECT_EQ(ini.ReadString("act", "list", ""), "mine.al");
  }
  EXPECT_EQ(ReadFile(h.Base / "outside.al"), "Sort 99\n");
  EXPECT_EQ(ReadFile(h.Lists / "mine.al"), "Replace 1 a b -c\nSort 3\n");
}

// Another list chosen while the edited one cannot be written (its user made
// the file read-only): the edit is kept and the chooser stays on its list,
// with a message that names the file and the reason. The other list used to
// be loaded over the edit, which was lost without a word. As the user
// nobody (root writes read-only files); only the effective ids change, and
// the message box is answered without the display.
TEST(ContainerActionLists, AnEditThatCannotBeWrittenKeepsItsList) {
  ALHarness h;
  h.Choose("mine.al");
  ASSERT_EQ(h.W().ListView->GetItemCount(), 2);
  h.W().ListView->Clear();
  ASSERT_TRUE(h.S().Modified);
  for (const fs::path& p : {h.Base, h.Lists, h.Lists / "mine.al", h.Lists / "other.al"})
    ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0) << p;
  fs::permissions(h.Lists / "mine.al", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    VxMessageBoxAnswerer answer(mrOk);
    ASSERT_EQ(::setegid(65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    h.Choose("other.al");
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
    ASSERT_EQ(answer.Requests.size(), 1u) << "the failure is not reported";
    EXPECT_NE(answer.Requests[0].Text.find((h.Lists / "mine.al").string()), std::string::npos)
        << answer.Requests[0].Text;
    EXPECT_NE(answer.Requests[0].Text.find(strerror(EACCES)), std::string::npos) << answer.Requests[0].Text;
  }
  EXPECT_EQ(h.W().ComboBox->SelectedStrId(), "mine.al");
  EXPECT_EQ(h.S().ListFile, (h.Lists / "mine.al").string());
  EXPECT_TRUE(h.S().Modified);
  EXPECT_EQ(h.W().ListView->GetItemCount(), 0) << "the edit is gone";
  EXPECT_EQ(ReadFile(h.Lists / "mine.al"), "Replace 1 a b -c\nSort 3\n");
}

// The list's "Edit" button while the edited list cannot be written (its
// user made the file read-only): the edit stays, no editor opens, and a
// message names the file and the reason. The editor used to open on the
// file without the edit, the failure unsaid, and a save there reloaded the
// list over the edit. As the user nobody with a real click; the display's
// key is made readable for nobody first.
TEST(ContainerActionLists, TheEditButtonKeepsAnEditThatCannotBeWritten) {
  ALHarness h;
  int editors = 0;
  h.C->OnOpenActionListEditor = [&](TSettingsContainerSpr*, const TSettingsContainerEditorRequest&) -> wxWindow* {
    ++editors;
    return nullptr;
  };
  h.Choose("mine.al");
  ASSERT_EQ(h.W().ListView->GetItemCount(), 2);
  h.W().ListView->Clear();
  ASSERT_TRUE(h.S().Modified);
  for (const fs::path& p : {h.Base, h.Lists, h.Lists / "mine.al", h.Lists / "other.al"})
    ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0) << p;
  fs::permissions(h.Lists / "mine.al", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(VxWaitClickable(h.W().ButtonEditList));
  std::string key;
  if (const char* x = std::getenv("XAUTHORITY"); x && *x) {
    key = x;
    const fs::path copy = h.Base / "Xauthority-for-nobody";
    fs::copy_file(x, copy, fs::copy_options::overwrite_existing);
    ::chmod(copy.c_str(), 0644);
    ::setenv("XAUTHORITY", copy.c_str(), 1);
  }
  {
    VxMessageBoxAnswerer answer(mrOk);
    ASSERT_EQ(::setegid(65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    const bool clicked = VxClickOn(h.W().ButtonEditList);
    VxWaitFor([&] { return !answer.Requests.empty() || editors > 0; });
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
    if (!key.empty()) ::setenv("XAUTHORITY", key.c_str(), 1);
    ASSERT_TRUE(clicked);
    ASSERT_EQ(answer.Requests.size(), 1u) << "the failure is not reported";
    EXPECT_NE(answer.Requests[0].Text.find((h.Lists / "mine.al").string()), std::string::npos)
        << answer.Requests[0].Text;
    EXPECT_NE(answer.Requests[0].Text.find(strerror(EACCES)), std::string::npos) << answer.Requests[0].Text;
  }
  EXPECT_EQ(editors, 0) << "an editor opened on the file without the edit";
  EXPECT_TRUE(h.S().Modified);
  EXPECT_EQ(h.W().ListView->GetItemCount(), 0) << "the edit is gone";
  EXPECT_EQ(ReadFile(h.Lists / "mine.al"), "Replace 1 a b -c\nSort 3\n");
}

TEST(ContainerActionLists, DeleteButtonAsksAndReports) {
  ALHarness h;
  VxMessageBoxAnswerer answer(mrYes);
  // The default list is emptied but stays in the chooser.
  h.C->ActionListButton(h.ID, 4);
  ASSERT_EQ(answer.Requests.size(), 2u);
  EXPECT_NE(answer.Requests[0].Text.find("\"Default\""), std::string::npos);
  EXPECT_EQ(answer.Requests[1].Text, "Deleted successfully.");
  EXPECT_EQ(h.S().DefaultText, "");
  EXPECT_GE(h.W().ComboBox->IndexOfStrId("default"), 0);

  // A list file: asked by its name, deleted and taken out of the chooser.
  h.Choose("other.al");
  answer.Requests.clear();
  h.C->ActionListButton(h.ID, 4);
  ASSERT_EQ(answer.Requests.size(), 2u);
  EXPECT_NE(answer.Requests[0].Text.find("\"other\""), std::string::npos);
  EXPECT_FALSE(fs::exists(h.Lists / "other.al"));
  EXPECT_LT(h.W().ComboBox->IndexOfStrId("other.al"), 0);

  // A file removed meanwhile: out of the chooser, reported as not found.
  h.Choose("mine.al");
  fs::remove(h.Lists / "mine.al");
  answer.Requests.clear();
  h.C->ActionListButton(h.ID, 4);
  ASSERT_EQ(answer.Requests.size(), 2u);
  EXPECT_NE(answer.Requests[1].Text.find("The File was not found."), std::string::npos);
  EXPECT_LT(h.W().ComboBox->IndexOfStrId("mine.al"), 0);

  // Cancel keeps everything.
  h.C->ActionLists[0].DefaultText = "Sort 1\n";
  h.Choose("default");
  answer.SetAnswer(mrCancel);
  answer.Requests.clear();
  h.C->ActionListButton(h.ID, 4);
  EXPECT_EQ(answer.Requests.size(), 1u);
  EXPECT_EQ(h.S().DefaultText, "Sort 1\n");
}

TEST(ContainerActionLists, EditorsOpenOncePerListAndCloseWithTheContainer) {
  ALHarness h;
  std::vector<TSettingsContainerEditorRequest> requests;
  std::vector<wxWeakRef<wxWindow>> windows;
  h.C->OnOpenActionListEditor = [&](TSettingsContainerSpr*, const TSettingsContainerEditorRequest& r) -> wxWindow* {
    requests.push_back(r);
    auto* f = new wxFrame(nullptr, wxID_ANY, "Editor");
    f->Show();
    windows.emplace_back(f);
    return f;
  };
  h.C->OnOpenNewActionDialog = h.C->OnOpenActionListEditor;
  h.Choose("mine.al");
  // Editing a modified list saves it first.
  h.W().ListView->Clear();
  h.C->ActionListButtonClick(h.W().ButtonEditList);
  EXPECT_EQ(ReadFile(h.Lists / "mine.al"), "");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].ListType, kActionListTypeFile);
  EXPECT_EQ(requests[0].Source, (h.Lists / "mine.al").string());
  EXPECT_EQ(requests[0].Folder, h.Lists.string() + "/");
  // The same list again: the open editor comes forward, no second one.
  h.C->ActionListButtonClick(h.W().ButtonEditList);
  EXPECT_EQ(requests.size(), 1u);
  // A new list and the new-action dialog open windows of their own.
  h.C->ActionListButtonClick(h.W().ButtonNewList);
  h.C->ActionListButtonClick(h.W().ButtonAddAction);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].ListType, kActionListTypeNew);
  EXPECT_EQ(h.C->OpenEditors.size(), 2u);
  EXPECT_EQ(h.C->OpenNewActionDialogs.size(), 1u);
  // The editor reports: a new mode for the next editor, a saved default
  // list, and its closing.
  requests[0].SettingChanged(1);
  EXPECT_EQ(h.C->EditorSetting, 1);
  requests[0].DefaultListSaved("Sort 8\n");
  EXPECT_EQ(h.S().DefaultText, "Sort 8\n");
  requests[0].Closed();
  EXPECT_EQ(h.C->FindOpenEditor(kActionListTypeFile, (h.Lists / "mine.al").string()), -1);
  requests[1].Closed();
  EXPECT_TRUE(h.C->OpenEditors.empty()) << "emptied when every slot is closed";
  // Open windows go with the container.
  h.C->ActionListButtonClick(h.W().ButtonEditList);
  ASSERT_EQ(windows.size(), 4u);
  delete h.C;
  h.C = nullptr;
  VxWaitFor([&] {
    for (const auto& w : windows)
      if (w) return false;
    return true;
  });
  for (const auto& w : windows) EXPECT_FALSE(w) << "an editor outlived its container";
  // (windows 0 and 1 were "closed" only by report; they went with the
  // container as well, which is what a real editor's close does itself.)
}

TEST(ContainerActionLists, Screenshot) {
  ALHarness h;
  h.Choose("mine.al");
  h.Frame->SetSize(700, 420);
  VxRunPendingEvents(300);
  const std::string path = VxScreenshotDir() + "/container_actionlist.png";
  EXPECT_EQ(std::system(("import -window root " + path).c_str()), 0) << "ImageMagick import is needed";
  EXPECT_TRUE(fs::exists(path));
}
