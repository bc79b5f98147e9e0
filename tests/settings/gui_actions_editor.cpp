// The action-list editor under Xvfb: a list file edited as rows and as text
// with real clicks and key presses, saved and opened again; the questions
// and errors of saving; closing; the rows' popup menu; and an owner that is
// destroyed while the editor is open.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedEdit.h"
#include "AdvancedMemo.h"
#include "CollapsiblePanel.h"
#include "IDComboBox.h"
#include "QNKBasic.h"
#include "QNKDialogs.h"
#include "SettingsContainerActionListControls.h"
#include "SettingsContainerActionListEditor.h"
#include "SprResGlobal.h"
#include "TabPanel.h"
#include "VirtualListView.h"
#include "VxMenus.h"
#include "VxServices.h"
#include "gui_actions_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
void WriteFile(const std::string& APath, const std::string& AText) {
  std::ofstream f(APath, std::ios::binary);
  f << AText;
}

void TakeShot(const std::string& AName) {
  VxRunPendingEvents(150);  // let the windows paint what they show now
  const std::string path = VxScreenshotDir() + "/" + AName;
  const std::string cmd = "import -window root " + path;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "ImageMagick import is needed for the screenshot";
  EXPECT_TRUE(fs::exists(path));
}

// A real click at the screen point AScreen; returns once the program has
// read the button's release.
void ClickAt(const wxPoint& AScreen) {
  wxUIActionSimulator sim;
  sim.MouseMove(AScreen);
  VxRunPendingEvents();
  const unsigned long before = VxInputReleasesSeen();
  sim.MouseClick();
  EXPECT_TRUE(VxWaitFor([&] { return VxInputReleasesSeen() > before; })) << "the click did not arrive";
  VxRunPendingEvents();
}
void Key(int AKey, int AModifiers = wxMOD_NONE) { EXPECT_TRUE(VxPressKey(AKey, AModifiers)); }

// Answers the question boxes of the dialog module by the name of a button
// ("bt_yes", "bt_no", "bt_cancel"; "" closes the box), recording their texts.
class TQuestionAnswer {
 public:
  explicit TQuestionAnswer(std::string AButton) : FButton(std::move(AButton)) {
    FPrevious = SetRunTimeDialogHook([this](wxDialog* d) {
      auto* f = ComponentOf(d);
      if (auto* l = f ? dynamic_cast<TLabel*>(f->FindComponent("lb_message")) : nullptr)
        Questions.push_back(l->Caption());
      d->CallAfter([this, d, f] {
        auto* b = f ? dynamic_cast<TButton*>(f->FindComponent(FButton)) : nullptr;
        if (b)
          b->Click();
        else
          d->Close();
      });
    });
  }
  ~TQuestionAnswer() { SetRunTimeDialogHook(std::move(FPrevious)); }
  void SetButton(const std::string& AButton) { FButton = AButton; }
  std::vector<std::string> Questions;

 private:
  std::string FButton;
  TRunTimeDialogHook FPrevious;
};

class ActionEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    SprSetLanguage(0);
    Types = MakeActionTypes();
    std::string t = testing::TempDir() + "vx_actionlists_XXXXXX";
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    Folder = t;
    Owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(300, 100));
    Combo = new TIDComboBox(nullptr, Owner);
    Combo->AddItem("Default List", "default", 2);
    Combo->OnSelectionChange = [this](TComponent*, const std::string&, int32_t) { ++ComboEvents; };
    Owner->Show();
    Host.GetListComboBox = [this](int32_t AIndex) {
      return AIndex == 5 ? Combo : nullptr;
    };
    Host.LoadActionList = [this](int32_t AIndex, int32_t AType, const std::string& AName) {
      Loads.push_back(std::to_string(AIndex) + "/" + std::to_string(AType) + "/" + AName);
      return true;
    };
  }
  void TearDown() override {
    if (Editor) Editor->Destroy();
    if (Owner) Owner->Destroy();
    VxRunPendingEvents();
    std::error_code ec;
    fs::remove_all(Folder, ec);
  }
  TSettingsContainerActionListEditorSpr* Open(int32_t AType, const std::string& AText, int32_t AMode = 0) {
    auto* e = OpenActionListEditor(Owner, Host, 3, 5, Types.get(), Folder, "al", AType, AText, 0, AMode, 0);
    e->OnActionListChange = [this](TComponent*, int32_t AIndex, bool AName) {
      Changes.push_back(std::to_string(AIndex) + (AName ? "/renamed" : "/same"));
    };
    e->OnDefaultActionListChange = [this](TComponent*, int32_t, const std::string& AText) { DefaultText = AText; };
    e->OnUnregister = [this](TComponent*, int32_t AID) { Unregistered.push_back(AID); };
    e->OnSettingsChange = [this](TComponent* S, int32_t) {
      Modes.push_back(dynamic_cast<TSettingsContainerActionListEditorSpr*>(S)->DialogMode());
    };
    Editor = e;
    EXPECT_TRUE(VxWaitFor([e] { return VxXShown(e); })) << "the editor was not shown";
    return e;
  }
  TStrArray Row(int32_t AIndex) const { return Editor->ListView->ItemRecords[static_cast<size_t>(AIndex)].StrCells; }
  std::string Path(const std::string& AName) const { return Folder + "/" + AName; }

  std::unique_ptr<TActionListObj> Types;
  std::string Folder;
  wxFrame* Owner = nullptr;
  TIDComboBox* Combo = nullptr;
  TActionListEditorHost Host;
  wxWeakRef<TSettingsContainerActionListEditorSpr> Editor;
  int ComboEvents = 0;
  std::vector<std::string> Loads, Changes;
  std::vector<int32_t> Unregistered, Modes;
  std::string DefaultText = "-";
};

}  // namespace

TEST_F(ActionEditor, EditsSwitchesSavesAndReloadsWithRealInput) {
  WriteFile(Path("mylist.al"), "replace ALL a b\ninsert x\n");
  Combo->AddItem("mylist", "mylist.al", 3);
  auto* e = Open(alListTypeFile, Path("mylist.al"));
  EXPECT_EQ(WxToStr(e->GetTitle()), "Edit Action List: mylist");
  EXPECT_EQ(e->NameEdit->Text(), "mylist");
  ASSERT_EQ(e->ListView->GetItemCount(), 2);
  EXPECT_EQ(Row(1), (TStrArray{"insert", "All", "x", "", ""}));
  EXPECT_FALSE(e->Modified);
  EXPECT_EQ(e->SaveButton->Caption(), "Save");
  EXPECT_EQ(e->ListTab->Caption(), "List");
  // Discard stands at the right edge, 10 pixels in; Save 5 pixels left of it.
  const wxRect save = e->SaveButton->GetRect(), discard = e->DiscardButton->GetRect();
  ASSERT_EQ(e->SaveButton->GetParent(), e->DiscardButton->GetParent());
  EXPECT_EQ(discard.GetRight() + 1 + 10, e->DiscardButton->GetParent()->GetClientSize().x);
  EXPECT_EQ(save.GetRight() + 1 + 5, discard.x);
  // Both 7 pixels below the panel's top and 10 above its bottom.
  for (const wxRect& r : {save, discard}) {
    EXPECT_EQ(r.y, 7);
    EXPECT_EQ(r.GetBottom() + 1 + 10, e->DiscardButton->GetParent()->GetClientSize().y);
  }
  TakeShot("editor_rows.png");

  // A click on the first row puts its action into the panel.
  const wxRect cell = e->ListView->GetCellRect(0, 2);
  ClickAt(e->ListView->RowsWindow()->ClientToScreen(wxPoint(cell.x + 10, cell.y + cell.height / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return e->EditedRowID == 1; })) << e->EditedRowID;
  EXPECT_EQ(e->TypeChooser->SelectedAction(), tReplace);
  EXPECT_EQ(e->ActionPanel->Param1Edit->Text(), "a");
  EXPECT_TRUE(e->ActionPanel->Scope1AllBox->GetValue());
  EXPECT_TRUE(e->UpdateButton->IsShown());

  // New text for parameter 1 typed in, then "Update".
  e->ActionPanel->Param1Edit->SetFocus();
  e->ActionPanel->Param1Edit->SelectAll();
  ASSERT_TRUE(VxExpectFocusIn(e->ActionPanel->Param1Edit));
  wxUIActionSimulator sim;
  sim.Text("zz");
  ASSERT_TRUE(VxWaitFor([&] { return e->ActionPanel->Param1Edit->Text() == "zz"; }));
  VxClickOn(e->UpdateButton);
  ASSERT_TRUE(VxWaitFor([&] { return Row(0)[2] == "zz"; }));
  EXPECT_EQ(e->ListView->GetItemCount(), 2);
  EXPECT_TRUE(e->Modified);

  // Ctrl+Alt+T shows the list as text, with the edit kept.
  e->ListView->SetFocus();
  ASSERT_TRUE(VxExpectFocusIn(e->ListView));
  Key('T', wxMOD_CONTROL | wxMOD_ALT);
  ASSERT_TRUE(VxWaitFor([&] { return e->DialogMode() == 1; }));
  EXPECT_EQ(e->Memo->Text(), "replace ALL zz b\ninsert x\n");
  EXPECT_TRUE(e->Modified);
  EXPECT_FALSE(e->UpdateButton->IsShown());
  EXPECT_EQ(e->TabPanel->TabIndex(), 1);

  // A line typed into the text, back to rows with Ctrl+Alt+L.
  e->Memo->SetFocus();
  e->Memo->SetInsertionPointEnd();
  ASSERT_TRUE(VxExpectFocusIn(e->Memo));
  sim.Text("comment hello");
  ASSERT_TRUE(VxWaitFor([&] { return e->Memo->Text() == "replace ALL zz b\ninsert x\ncomment hello"; }))
      << e->Memo->Text();
  TakeShot("editor_text.png");
  Key('L', wxMOD_CONTROL | wxMOD_ALT);
  ASSERT_TRUE(VxWaitFor([&] { return e->DialogMode() == 0; }));
  ASSERT_EQ(e->ListView->GetItemCount(), 3);
  EXPECT_EQ(Row(2), (TStrArray{"comment", "Comment", "hello", "", ""}));
  EXPECT_EQ(Modes, (std::vector<int32_t>{1, 0}));

  // Ctrl+S saves the file and tells the container.
  e->ListView->SetFocus();
  Key('S', wxMOD_CONTROL);
  ASSERT_TRUE(VxWaitFor([&] { return !e->Modified; }));
  EXPECT_EQ(ReadFile(Path("mylist.al")), "replace ALL zz b\ninsert x\ncomment hello\n");
  EXPECT_EQ(Loads, (std::vector<std::string>{"5/3/mylist.al"}));
  EXPECT_EQ(Changes, (std::vector<std::string>{"5/same"}));
  EXPECT_EQ(Combo->SelectedStrId(), "mylist.al");
  EXPECT_EQ(ComboEvents, 0) << "the chooser's event stays detached while the editor sets it";
  EXPECT_EQ(Combo->Count(), 2);

  // Esc closes it (nothing to ask), and the container hears of it.
  e->ListView->SetFocus();
  Key(WXK_ESCAPE);
  ASSERT_TRUE(VxWaitFor([&] { return !Editor; }));
  EXPECT_EQ(Unregistered, (std::vector<int32_t>{3}));

  // Opened again, as rows and as text, the list is what was saved.
  auto* again = Open(alListTypeFile, Path("mylist.al"));
  ASSERT_EQ(again->ListView->GetItemCount(), 3);
  EXPECT_EQ(Row(0), (TStrArray{"replace", "ALL", "zz", "b", ""}));
  EXPECT_EQ(Row(2), (TStrArray{"comment", "Comment", "hello", "", ""}));
  again->Destroy();
  ASSERT_TRUE(VxWaitFor([&] { return !Editor; }));
  auto* text = Open(alListTypeFile, Path("mylist.al"), 1);
  EXPECT_EQ(text->DialogMode(), 1);
  EXPECT_EQ(text->Memo->Text(), "replace ALL zz b\ninsert x\ncomment hello\n");
  EXPECT_FALSE(text->Modified);
}

// A list of a subfolder of the list folder is named relative to the folder
// ("sub/x") in the name box and the caption, and its save stays in its
// subfolder; a new list named "new/y" goes into that subfolder.
TEST_F(ActionEditor, ListsOfSubfoldersKeepTheirFolder) {
  VxMessageBoxAnswerer boxes;
  fs::create_directories(Folder + "/sub");
  WriteFile(Path("sub/x.al"), "insert x\n");
  auto* e = Open(alListTypeFile, Path("sub/x.al"));
  EXPECT_EQ(e->NameEdit->Text(), "sub/x");
  EXPECT_NE(WxToStr(e->GetTitle()).find("sub/x"), std::string::npos) << WxToStr(e->GetTitle());
  e->ActionPanel->SetAction(tReplace, "ALL", "p", "q", "");
  ASSERT_TRUE(e->ApplyAction(-1));
  ASSERT_TRUE(e->Save());
  EXPECT_EQ(ReadFile(Path("sub/x.al")), "insert x\nreplace ALL p q\n");
  EXPECT_FALSE(fs::exists(Path("x.al"))) << "the list was saved into the list folder itself";
  EXPECT_TRUE(boxes.Requests.empty());
  e->Destroy();
  ASSERT_TRUE(VxWaitFor([&] { return !Editor; }));

  auto* n = Open(alListTypeNew, "");
  n->ActionPanel->SetAction(tReplace, "ALL", "p", "q", "");
  ASSERT_TRUE(n->ApplyAction(-1));
  // A name of a subfolder, typed as a user types it.
  ASSERT_TRUE(VxReplaceTextIn(n->NameEdit, "new/y"));
  EXPECT_EQ(n->NameEdit->Text(), "new/y");
  ASSERT_TRUE(n->Save());
  EXPECT_EQ(ReadFile(Path("new/y.al")), "replace ALL p q\n");
  n->Destroy();
  ASSERT_TRUE(VxWaitFor([&] { return !Editor; }));
}

namespace {

// Every button below AWindow that is shown.
void ShownButtons(wxWindow* AWindow, std::vector<TButton*>& AButtons) {
  for (wxWindow* c : AWindow->GetChildren()) {
    if (c->IsTopLevel() || !c->IsShown()) continue;
    if (auto* b = dynamic_cast<TButton*>(c))
      AButtons.push_back(b);
    else
      ShownButtons(c, AButtons);
  }
}

}  // namespace

// Every button of the editor and of the new-action dialog, found in their
// windows, stands 7 pixels below the top of its row and 10 above its bottom,
// and at its side spacing: the editor's Add and Update 5 from the left of the
// one before, Save 5 left of Discard and Discard 10 from the right edge, the
// dialog's Add 5 left of Cancel and Cancel 10 from the right edge.
TEST_F(ActionEditor, EveryButtonStandsSevenBelowAndTenAboveItsRow) {
  WriteFile(Path("mylist.al"), "replace ALL a b\ninsert x\n");
  auto* e = Open(alListTypeFile, Path("mylist.al"));
  // A click on a row shows the Update button beside Add.
  const wxRect cell = e->ListView->GetCellRect(0, 2);
  ClickAt(e->ListView->RowsWindow()->ClientToScreen(wxPoint(cell.x + 10, cell.y + cell.height / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return e->EditedRowID == 1; })) << e->EditedRowID;
  VxRunPendingEvents(20);
  auto* d = OpenNewActionDialog(Owner, Host, 2, 0, Types.get(), 0, 0);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(d); }));
  VxRunPendingEvents(20);
  struct TSide {
    TButton* Button;
    TButton* Before;  // the button on its left (nullptr: none)
    int Left, Right;  // -1: not fixed
  };
  const std::map<TButton*, TSide> sides = {
      {e->AddButton, {e->AddButton, nullptr, 5, -1}},      {e->UpdateButton, {e->UpdateButton, e->AddButton, 5, -1}},
      {e->SaveButton, {e->SaveButton, nullptr, -1, -1}},   {e->DiscardButton, {e->DiscardButton, e->SaveButton, 5, 10}},
      {d->AddButton, {d->AddButton, nullptr, -1, -1}},     {d->CancelButton, {d->CancelButton, d->AddButton, 5, 10}},
  };
  std::vector<TButton*> buttons;
  ShownButtons(e, buttons);
  ShownButtons(d, buttons);
  EXPECT_EQ(buttons.size(), sides.size()) << "a button of the editor or the dialog is not in the table";
  for (TButton* b : buttons) {
    const std::string name = b->Caption();
    const wxRect r = b->GetRect();
    const int height = b->GetParent()->GetClientSize().y;
    EXPECT_EQ(r.y, 7) << name;
    EXPECT_EQ(r.GetBottom() + 1 + 10, height) << name;
    const auto it = sides.find(b);
    if (it == sides.end()) {
      ADD_FAILURE() << name << ": no side spacing in the table";
      continue;
    }
    const TSide& side = it->second;
    if (side.Before) {
      EXPECT_EQ(side.Before->GetRect().GetRight() + 1 + side.Left, r.x) << name;
    } else if (side.Left >= 0) {
      EXPECT_EQ(r.x, side.Left) << name;
    }
    if (side.Right >= 0) {
      EXPECT_EQ(r.GetRight() + 1 + side.Right, b->GetParent()->GetClientSize().x) << name;
    }
  }
}

TEST_F(ActionEditor, SavingNewRenamedAndDefaultLists) {
  VxMessageBoxAnswerer boxes;
  TQuestionAnswer answer("bt_no");
  auto* e = Open(alListTypeNew, "");
  EXPECT_EQ(WxToStr(e->GetTitle()), "New Action List");
  EXPECT_EQ(e->NameEdit->Text(), "New Action List");
  e->ActionPanel->SetAction(tReplace, "ALL", "p", "q", "");
  ASSERT_TRUE(e->ApplyAction(-1));

  // Names that leave the list folder or hold a character file names may not
  // hold, and no name: refused, nothing written. (A name of a subfolder,
  // "a/b", is a list of the folder: see ListsOfSubfoldersKeepTheirFolder.)
  for (const std::string bad : {"../b", "a/../../b", "/b", "a//b", "..", "x:y", ""}) {
    boxes.Requests.clear();
    e->NameEdit->SetText(bad);
    EXPECT_FALSE(e->Save()) << bad;
    ASSERT_EQ(boxes.Requests.size(), 1u) << bad;
    EXPECT_EQ(boxes.Requests[0].Caption, "Note");
    EXPECT_EQ(boxes.Requests[0].Text, bad.empty() ? "Please specify a name for the Action List."
                                                  : "The name may not contain any of the following characters:\n" +
                                                        InvalidFileNameCharsStr(" "));
  }
  EXPECT_TRUE(fs::is_empty(Folder));
  EXPECT_TRUE(e->Modified);

  // Under the name of an existing list: asked first; "Cancel" keeps the file.
  WriteFile(Path("taken.al"), "insert old\n");
  e->NameEdit->SetText("taken");
  EXPECT_FALSE(e->Save());
  ASSERT_EQ(answer.Questions.size(), 1u);
  EXPECT_EQ(answer.Questions[0],
            "An Action List with your chosen name already exists.\n\nWould you like to overwrite this Action List?");
  EXPECT_EQ(ReadFile(Path("taken.al")), "insert old\n");
  answer.SetButton("bt_yes");
  ASSERT_TRUE(e->Save());
  EXPECT_EQ(ReadFile(Path("taken.al")), "replace ALL p q\n");
  EXPECT_EQ(e->ActionListType(), alListTypeFile);
  EXPECT_EQ(e->ActionListFile(), Path("taken.al"));
  EXPECT_EQ(Combo->IndexOfIds(3, "taken.al"), 1);
  EXPECT_EQ(Changes.back(), "5/renamed");
  // Saved, the list stays a new one for the caption and the close question.
  EXPECT_TRUE(e->IsNew);
  EXPECT_EQ(WxToStr(e->GetTitle()), "New Action List");

  // A new name: "Rename" replaces the file and its entry in the chooser.
  answer.Questions.clear();
  e->NameEdit->SetText("moved");
  ASSERT_TRUE(e->Save());
  ASSERT_EQ(answer.Questions.size(), 1u);
  EXPECT_EQ(answer.Questions[0],
            "You have changed the name of the Action List.\n\nWould you like to rename the existing Action List or "
            "should the Action List be stored as a new Action List under the new name?");
  EXPECT_FALSE(fs::exists(Path("taken.al")));
  EXPECT_EQ(ReadFile(Path("moved.al")), "replace ALL p q\n");
  EXPECT_EQ(Combo->IndexOfStrId("taken.al"), -1);
  EXPECT_EQ(Combo->SelectedStrId(), "moved.al");
  EXPECT_EQ(Loads.back(), "5/3/moved.al");

  // "Save as new Action List" keeps both files.
  answer.SetButton("bt_no");
  e->NameEdit->SetText("copy");
  ASSERT_TRUE(e->Save());
  EXPECT_TRUE(fs::exists(Path("moved.al")));
  EXPECT_TRUE(fs::exists(Path("copy.al")));
  EXPECT_EQ(Combo->Count(), 3);  // default, moved, copy

  // "Cancel" on the rename question: nothing happens.
  answer.SetButton("bt_cancel");
  e->NameEdit->SetText("never");
  EXPECT_FALSE(e->Save());
  EXPECT_FALSE(fs::exists(Path("never.al")));

  // Without a container, Save does nothing.
  e->DetachContainer();
  e->NameEdit->SetText("copy");
  EXPECT_FALSE(e->Save());
}

TEST_F(ActionEditor, DefaultListAndWriteFailure) {
  VxMessageBoxAnswerer boxes;
  auto* e = Open(alListTypeDefault, "replace ALL a b\ninsert y\n");
  EXPECT_FALSE(e->NamePanel->IsShown());
  EXPECT_TRUE(e->SaveAsNewItem->Visible);
  EXPECT_EQ(WxToStr(e->GetTitle()), "Action List");
  EXPECT_EQ(e->ListView->GetItemCount(), 2);
  e->ExecuteCommand(52);  // remove all rows
  EXPECT_TRUE(e->Modified);
  ASSERT_TRUE(e->Save());
  EXPECT_TRUE(fs::is_empty(Folder)) << "the default list lives in the settings, not in a file";
  EXPECT_EQ(DefaultText, "");
  EXPECT_EQ(Loads, (std::vector<std::string>{"5/2/default"}));
  EXPECT_TRUE(boxes.Requests.empty());

  // "Save as new Action List" turns it into an unnamed list file; a folder
  // that cannot be made reports the failure and keeps the edit.
  e->ExecuteCommand(11);
  EXPECT_TRUE(e->NamePanel->IsShown());
  EXPECT_EQ(e->NameEdit->Text(), "");
  EXPECT_TRUE(e->Modified);
  EXPECT_FALSE(e->SaveAsNewItem->Visible);
  WriteFile(Path("blocker"), "a file where the folder should be");
  e->Folder = Path("blocker");
  e->NameEdit->SetText("list");
  EXPECT_FALSE(e->Save());
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Caption, "Error");
  EXPECT_EQ(boxes.Requests[0].Text, "This file could not be created:\n\n" + Path("blocker/list.al") +
                                        "\n\nPossibly, the program does not have write access to the folder.");
  EXPECT_TRUE(e->Modified);
  EXPECT_EQ(ReadFile(Path("blocker")), "a file where the folder should be");
}

// A list file that cannot be read (a pipe, a folder) opens an empty editor
// that says why and names no file: a save does not write over it. (Its read
// error went up through the button that opened the editor.)
TEST_F(ActionEditor, AListThatCannotBeReadIsNotWrittenOver) {
  ASSERT_EQ(::mkfifo(Path("pipe.al").c_str(), 0600), 0);
  fs::create_directories(Path("dir.al"));
  for (const char* name : {"pipe.al", "dir.al"}) {
    SCOPED_TRACE(name);
    VxMessageBoxAnswerer answer(mrOk);
    auto* e = Open(alListTypeFile, Path(name));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(answer.Requests.size(), 1u) << "the failure is not reported";
    EXPECT_NE(answer.Requests[0].Text.find(Path(name)), std::string::npos) << answer.Requests[0].Text;
    EXPECT_EQ(e->ListView->GetItemCount(), 0);
    EXPECT_EQ(WxToStr(e->GetTitle()).find(name), std::string::npos) << "the editor names the file";
    e->Close();
    ASSERT_TRUE(VxWaitFor([&] { return !Editor; }));
  }
  struct stat st {};
  ASSERT_EQ(::lstat(Path("pipe.al").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(fs::is_directory(Path("dir.al")));
}

TEST_F(ActionEditor, ClosingAsksOnlyForUnsavedEdits) {
  TQuestionAnswer answer("");  // the question closed without a button
  WriteFile(Path("l.al"), "insert a\n");
  auto* e = Open(alListTypeFile, Path("l.al"));
  e->ActionPanel->SetAction(tInsert, "", "b", "", "");
  ASSERT_TRUE(e->ApplyAction(-1));
  e->Close();
  ASSERT_TRUE(VxWaitFor([&] { return !answer.Questions.empty(); })) << "no question";
  VxRunPendingEvents(50);  // the editor must not go meanwhile
  ASSERT_TRUE(Editor) << "closing the question keeps the editor";
  ASSERT_EQ(answer.Questions.size(), 1u);
  EXPECT_EQ(answer.Questions[0], "Do you want to save the changes on the Action List? ");

  // "Save Changes" saves and closes.
  answer.SetButton("bt_yes");
  e->Close();
  ASSERT_TRUE(VxWaitFor([&] { return !Editor; }));
  EXPECT_EQ(ReadFile(Path("l.al")), "insert a\ninsert b\n");
  EXPECT_EQ(Unregistered, (std::vector<int32_t>{3}));

  // "Discard Changes" (the button) closes without a question even when modified.
  answer.Questions.clear();
  e = Open(alListTypeFile, Path("l.al"));
  e->ExecuteCommand(52);
  EXPECT_TRUE(e->Modified);
  VxClickOn(e->DiscardButton);
  ASSERT_TRUE(VxWaitFor([&] { return !Editor; }));
  EXPECT_TRUE(answer.Questions.empty());
  EXPECT_EQ(ReadFile(Path("l.al")), "insert a\ninsert b\n");
}

TEST_F(ActionEditor, PopupMenuClipboardAndRowCommands) {
  WriteFile(Path("p.al"), "replace ALL a b\ninsert x\ncomment note\n");
  auto* e = Open(alListTypeFile, Path("p.al"));
  auto* lv = e->ListView;
  ASSERT_TRUE(ClipboardSetText("insert fromclip\n"));
  lv->SetRowSelected(0, true);
  ASSERT_TRUE(e->UpdatePopupMenu());
  EXPECT_TRUE(e->CopyItem->Visible && e->PasteItem->Visible && e->SwapItem->Visible);
  EXPECT_TRUE(e->RemoveSelectedItem->Visible && e->RemoveUnselectedItem->Visible && e->RemoveAllItem->Visible);
  EXPECT_TRUE(e->AddOptionItems[alOptTypeCase]->Visible);
  EXPECT_FALSE(e->AddOptionItems[alOptTypeRepeat]->Visible);
  EXPECT_FALSE(e->RemoveOptionItems[alOptTypeCase]->Visible);
  EXPECT_EQ(e->AddOptionItems[alOptTypeRepeat]->Caption, "Add Option -w (repeat)");
  lv->SelectAll();
  e->UpdatePopupMenu();
  EXPECT_FALSE(e->RemoveSelectedItem->Visible || e->RemoveUnselectedItem->Visible);
  lv->ClearSelection();

  // Option and swap on the selected row only.
  lv->SetRowSelected(0, true);
  e->ExecuteCommand(70);
  e->ExecuteCommand(60);
  EXPECT_EQ(Row(0), (TStrArray{"replace", "ALL", "b", "a", "-c"}));
  EXPECT_TRUE(lv->IsRowSelected(0));
  e->UpdatePopupMenu();
  EXPECT_TRUE(e->RemoveOptionItems[alOptTypeCase]->Visible);

  // Ctrl+C copies the selected row, Ctrl+V appends the clipboard's rows.
  lv->SetFocus();
  ASSERT_TRUE(VxExpectFocusIn(lv));
  Key('C', wxMOD_CONTROL);
  ASSERT_TRUE(VxWaitFor([&] { return ClipboardGetText() == "replace ALL b a -c\n"; })) << ClipboardGetText();
  Key('V', wxMOD_CONTROL);
  ASSERT_TRUE(VxWaitFor([&] { return lv->GetItemCount() == 4; }));
  EXPECT_EQ(Row(3), Row(0));

  // Cells of a row may be edited only where its type has a field.
  auto editable = [&](int32_t ARow, int32_t ACol) {
    std::string text;
    return lv->PrepareCellEdit(lv->CellInfoAt(ARow, ACol), text);
  };
  EXPECT_TRUE(editable(0, 1));
  EXPECT_FALSE(editable(1, 1));  // no scope
  EXPECT_FALSE(editable(1, 3));  // no parameter 2
  EXPECT_TRUE(editable(1, 4));   // repeat
  EXPECT_FALSE(editable(2, 1));  // comment

  // Remove the rows that are not selected.
  lv->ClearSelection();
  lv->SetRowSelected(1, true);
  e->ExecuteCommand(51);
  ASSERT_EQ(lv->GetItemCount(), 1);
  EXPECT_EQ(Row(0)[0], "insert");

  // The language follows the text table.
  SprSetLanguage(1);
  e->SetLanguage(1);
  EXPECT_NE(e->SaveButton->Caption(), "Save");
  EXPECT_FALSE(e->SaveButton->Caption().empty());
  SprSetLanguage(0);
  e->SetLanguage(0);
  EXPECT_EQ(e->SaveButton->Caption(), "Save");
  EXPECT_EQ(e->NewActionPanel->Caption(), "New Action");
}

TEST_F(ActionEditor, OwnerDestroyedWithEditorAndDialogOpen) {
  // The callbacks reach an object that is freed before the owner goes, as a
  // container's records go before its windows: nothing may call them.
  struct Counter {
    int Calls = 0;
  };
  auto* counter = new Counter;
  TActionListEditorHost host;
  host.GetActionListControl = [counter](int32_t) -> wxWindow* {
    ++counter->Calls;
    return nullptr;
  };
  host.LoadActionList = [counter](int32_t, int32_t, const std::string&) { return ++counter->Calls > 0; };
  VxMessageBoxAnswerer boxes;
  WriteFile(Path("o.al"), "insert a\n");
  auto* e = OpenActionListEditor(Owner, host, 1, 0, Types.get(), Folder, "al", alListTypeFile, Path("o.al"), 0, 0, 0);
  e->OnUnregister = [counter](TComponent*, int32_t) { ++counter->Calls; };
  e->OnSettingsChange = [counter](TComponent*, int32_t) { ++counter->Calls; };
  auto* d = OpenNewActionDialog(Owner, host, 2, 0, Types.get(), 0, 0);
  d->OnUnregister = [counter](TComponent*, int32_t) { ++counter->Calls; };
  e->ExecuteCommand(52);
  ASSERT_TRUE(e->Modified);
  wxWeakRef<wxWindow> editor(e), dialog(d);
  VxRunPendingEvents(50);
  TakeShot("editor_and_dialog.png");
  EXPECT_EQ(counter->Calls, 0);
  delete counter;
  delete Owner;
  Owner = nullptr;
  VxWaitFor([&] { return !editor && !dialog; });
  EXPECT_FALSE(editor);
  EXPECT_FALSE(dialog);
  EXPECT_TRUE(boxes.Requests.empty()) << "no save question while the owner goes";

  // Detached first, a closing editor reports nothing.
  int calls = 0;
  auto* e2 = OpenActionListEditor(nullptr, Host, 1, 0, Types.get(), Folder, "al", alListTypeNew, "", 0, 0, 0);
  e2->OnUnregister = [&](TComponent*, int32_t) { ++calls; };
  wxWeakRef<wxWindow> second(e2);
  e2->DetachContainer();
  e2->Close();
  ASSERT_TRUE(VxWaitFor([&] { return !second; }));
  EXPECT_EQ(calls, 0);
}
