// The action-type chooser, the action panel and the new-action dialog under
// Xvfb: what each type offers, actions shown and read back, the error for
// incomplete actions, and the dialog driven with real clicks and key presses.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedEdit.h"
#include "AdvancedMemo.h"
#include "CheckBoxML.h"
#include "IDComboBox.h"
#include "SettingsContainerActionListControls.h"
#include "SettingsContainerActionListEditor.h"
#include "SprResGlobal.h"
#include "VirtualListView.h"
#include "VxLayout.h"
#include "gui_actions_fixture.h"

namespace {

namespace fs = std::filesystem;

void TakeShot(const std::string& AName) {
  VxRunPendingEvents(150);  // let the windows paint what they show now
  const std::string path = VxScreenshotDir() + "/" + AName;
  const std::string cmd = "import -window root " + path;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "ImageMagick import is needed for the screenshot";
  EXPECT_TRUE(fs::exists(path));
}

class ActionControls : public ::testing::Test {
 protected:
  void SetUp() override {
    SprSetLanguage(0);
    Types = MakeActionTypes();
    Frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(20, 20), wxSize(500, 700));
    Frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    Frame->Show();
    // Positions are read in the size the window has once shown (a window
    // manager gives it some events later).
    EXPECT_TRUE(VxWaitWindowSettled(Frame)) << "the host window was not shown";
  }
  void TearDown() override {
    delete Frame;
    VxRunPendingEvents();
  }
  TSettingsContainerActionListDialogActionConfigContainer* NewPanel() {
    auto* p = new TSettingsContainerActionListDialogActionConfigContainer(nullptr, Frame, 0, 10, 10);
    Frame->GetSizer()->Add(p, 0, wxEXPAND);
    // The panel as wide as its window gives it (its boxes wrap their
    // captions to that width).
    Frame->Layout();
    p->SetData(Types.get(), 0, -1);
    return p;
  }
  std::unique_ptr<TActionListObj> Types;
  wxFrame* Frame = nullptr;
};

std::vector<int32_t> Offered(TSettingsContainerActionListDialogActionTypeContainer* C) {
  std::vector<int32_t> ids;
  if (C->Mode == 1)
    for (int i = 0; i < C->TypeCombo->Count(); ++i) ids.push_back(C->TypeCombo->GetItemIntId(i));
  else
    for (auto* r : C->RadioButtons()) ids.push_back(static_cast<int32_t>(r->Tag()));
  return ids;
}

}  // namespace

TEST_F(ActionControls, ChooserOffersTheTypesOfItsGroup) {
  struct Case {
    int32_t Group, Mode;
    std::vector<int32_t> Ids;
  };
  // Group 0 and a group of style 1 give a drop-down list, other groups radio
  // buttons; types of group 0 are in every group.
  const Case cases[] = {{0, 1, {0, 1, 2, 3, 4}}, {1, 2, {0, 1, 3, 4}}, {2, 1, {2, 3, 4}}, {7, 2, {3, 4}}};
  for (const Case& c : cases) {
    int changes = 0;
    auto* ch = new TSettingsContainerActionListDialogActionTypeContainer(
        nullptr, Frame, 0, 10, 10, [&](TComponent*, int32_t) { ++changes; });
    ch->FillActionTypes(Types.get(), c.Group);
    EXPECT_EQ(ch->Mode, c.Mode) << c.Group;
    EXPECT_EQ(Offered(ch), c.Ids) << c.Group;
    EXPECT_EQ(ch->SelectedAction(), c.Ids.front()) << c.Group;
    ch->SetSelectedAction(c.Ids.back());
    EXPECT_EQ(ch->SelectedAction(), c.Ids.back());
    if (c.Mode == 1)
      EXPECT_EQ(ch->TypeCombo->SelectedIntId(), c.Ids.back());
    else
      EXPECT_TRUE(ch->RadioButtons().back()->GetValue());
    EXPECT_EQ(changes, 0) << "selecting by program fires nothing";
    delete ch;
  }
  // Captions: the group's caption before grouped types when all groups show.
  TSettingsContainerActionListDialogActionTypeContainer all(nullptr, Frame, 0, 0, 0, nullptr);
  all.FillActionTypes(Types.get(), 0);
  EXPECT_EQ(all.GetActionTypeCaption(tReplace), "File - Update (replace)");
  EXPECT_EQ(all.GetActionTypeCaption(tMode), "View (mode)");
  EXPECT_EQ(all.GetActionTypeCaption(99), "");
}

// Every child of the chooser and of the panel has the left spacing at its
// left and the right spacing at its right (5 and 0 in the list editor).
TEST_F(ActionControls, ChildrenTakeTheLeftAndRightSpacing) {
  for (const int32_t group : {0, 1}) {
    auto* ch = new TSettingsContainerActionListDialogActionTypeContainer(nullptr, Frame, 0, 5, 0, nullptr);
    Frame->GetSizer()->Add(ch, 0, wxEXPAND);
    ch->FillActionTypes(Types.get(), group);
    auto* p = new TSettingsContainerActionListDialogActionConfigContainer(nullptr, Frame, 0, 7, 2);
    Frame->GetSizer()->Add(p, 0, wxEXPAND);
    p->SetData(Types.get(), 0, tReplace);
    Frame->Layout();
    ch->Layout();
    p->Layout();
    VxRunPendingEvents();
    std::vector<wxWindow*> choices;
    if (ch->Mode == 1)
      choices.push_back(ch->TypeCombo);
    else
      for (auto* r : ch->RadioButtons()) choices.push_back(r);
    ASSERT_FALSE(choices.empty());
    for (wxWindow* c : choices) {
      EXPECT_EQ(c->GetPosition().x, 5) << group;
      EXPECT_EQ(c->GetRect().GetRight() + 1, ch->GetClientSize().x) << group;
    }
    for (wxWindow* section : {static_cast<wxWindow*>(p->ParamsPanel), static_cast<wxWindow*>(p->ScopesPanel)}) {
      ASSERT_TRUE(section->IsShown());
      EXPECT_EQ(section->GetPosition().x, 7);
      EXPECT_EQ(section->GetRect().GetRight() + 1 + 2, p->GetClientSize().x);
    }
    Frame->GetSizer()->Clear(true);
  }
}

TEST_F(ActionControls, RadioClickChoosesTheType) {
  int32_t chosen = -1;
  auto* ch = new TSettingsContainerActionListDialogActionTypeContainer(
      nullptr, Frame, 0, 10, 10, [&](TComponent*, int32_t t) { chosen = t; });
  Frame->GetSizer()->Add(ch, 0, wxEXPAND);
  ch->FillActionTypes(Types.get(), 1);
  Frame->Layout();
  ASSERT_TRUE(VxWaitClickable(ch->RadioButtons()[2]));
  VxClickOn(ch->RadioButtons()[2]);  // "mode"
  ASSERT_TRUE(VxWaitFor([&] { return chosen == tMode; })) << chosen;
  EXPECT_EQ(ch->SelectedAction(), tMode);
}

TEST_F(ActionControls, PanelShowsExactlyTheInputsOfTheType) {
  auto* p = NewPanel();
  auto shown = [](wxWindow* w) { return w->IsShown(); };

  p->SetActionType(tReplace);
  EXPECT_TRUE(shown(p->Param1Edit) && !shown(p->Param1Memo) && !shown(p->Param1Choice));
  EXPECT_TRUE(shown(p->Param2Panel) && shown(p->Param2Edit));
  EXPECT_TRUE(shown(p->ScopesPanel) && shown(p->Scope1Panel) && !shown(p->Scope2Panel));
  EXPECT_TRUE(shown(p->Scope1AllBox) && shown(p->Scope1SelectedBox));
  EXPECT_TRUE(shown(p->OptionsPanel) && shown(p->CaseBox) && shown(p->RegexBox));
  EXPECT_FALSE(shown(p->MatchAllBox) || shown(p->RepeatBox) || shown(p->IncludeBox) || shown(p->ExcludeBox));
  EXPECT_EQ(p->Param1Label->Caption(), "Parameter:");
  EXPECT_EQ(p->Scope1Label->Caption(), "Scope:");
  EXPECT_EQ(p->Param2Label->Caption(), "Param 2");  // no caption text of its own
  EXPECT_EQ(p->CaseBox->Caption(), "Match Case (-c)");
  EXPECT_EQ(p->OptionsLabel->Caption(), "Options");
  EXPECT_EQ(p->GetSizer()->GetItem(size_t(0))->GetSizer()->GetItem(size_t(1))->GetWindow(), p->ParamsPanel);

  // Lines, no scope, scopes first.
  p->SetActionType(tInsert);
  EXPECT_TRUE(shown(p->Param1Memo) && !shown(p->Param1Edit) && !shown(p->Param2Panel));
  EXPECT_FALSE(shown(p->ScopesPanel));
  EXPECT_TRUE(shown(p->RepeatBox) && !shown(p->CaseBox));
  EXPECT_EQ(p->GetSizer()->GetItem(size_t(0))->GetSizer()->GetItem(size_t(1))->GetWindow(), p->ScopesPanel);

  // Two scopes, a number, no options.
  p->SetActionType(tColumns);
  EXPECT_TRUE(shown(p->Param1Edit));
  EXPECT_TRUE(p->Param1Edit->NumbersOnly());
  // A number parameter takes typed digits only.
  Frame->Layout();
  ASSERT_TRUE(VxWaitClickable(p->Param1Edit));
  ASSERT_TRUE(VxTypeInto(p->Param1Edit, "3a1"));
  EXPECT_EQ(p->Param1Edit->Text(), "31");
  EXPECT_TRUE(shown(p->Scope1Panel) && shown(p->Scope2Panel));
  EXPECT_TRUE(shown(p->Scope2AllBox) && !shown(p->Scope2SelectedBox));
  EXPECT_FALSE(shown(p->OptionsPanel));

  // A choice: its kind decides whether parameter 2 shows.
  p->SetActionType(tMode);
  ASSERT_EQ(p->Param1Choice->Count(), 2);
  EXPECT_EQ(p->Param1Choice->SelectedStrId(), "upper");
  EXPECT_TRUE(shown(p->Param1Choice) && !shown(p->Param2Panel));
  p->Param1Choice->Change(1);  // the user picks "wrap"
  EXPECT_TRUE(shown(p->Param2Panel));
  EXPECT_EQ(p->Param2Label->Caption(), "Parameter:");

  // Comment: no scope inputs.
  p->SetActionType(tComment);
  EXPECT_FALSE(shown(p->ScopesPanel));
  EXPECT_TRUE(shown(p->Param1Edit));
  EXPECT_FALSE(p->Param1Edit->NumbersOnly());  // a line of text takes letters
  Frame->Layout();
  ASSERT_TRUE(VxWaitClickable(p->Param1Edit));
  ASSERT_TRUE(VxReplaceTextIn(p->Param1Edit, "a1"));
  EXPECT_EQ(p->Param1Edit->Text(), "a1");

  // Types outside the table change nothing.
  p->SetActionType(42);
  EXPECT_EQ(p->ActionType(), tComment);

  // The scope boxes exclude each other.
  p->SetActionType(tReplace);
  p->Scope1AllBox->SetChecked(true);
  p->Scope1SelectedBox->SetChecked(true);
  EXPECT_FALSE(p->Scope1AllBox->GetValue());
}

// A choice that names the second parameter keeps that name over a language
// switch and a change of the type's captions (the switch put the type's own
// caption for parameter 2, "Geltungsbereich:", over the choice's
// "Parameter:").
TEST_F(ActionControls, AChoiceNamesTheSecondParameterInEveryLanguage) {
  Types->ActionTypes[tMode].Param2CaptionText = 751;  // "Scope"
  auto* p = NewPanel();
  p->SetActionType(tMode);
  p->Param1Choice->Change(1);  // "wrap" names parameter 2 "Parameter"
  for (int language : {1, 0}) {
    SprSetLanguage(language);
    p->SetLanguage(language);
    EXPECT_EQ(p->Param2Label->Caption(), SprRes(747) + ":") << "language " << language;
    EXPECT_NE(p->Param2Label->Caption(), SprRes(751) + ":") << "language " << language;
  }
  SprSetLanguage(0);
}

TEST_F(ActionControls, ActionsShownAndReadBack) {
  auto* p = NewPanel();
  struct Case {
    int32_t Type;
    std::string Scope, P1, P2, Options;
    TStrArray Cells;
    std::string Line;
  };
  const Case cases[] = {
      {tReplace, "SELECTED", "a b", "c", "-cr", {"replace", "SELECTED", "a b", "c", "-cr"},
       "replace SELECTED \"a b\" c -cr"},
      // Options the type does not allow are dropped; an empty parameter 2
      // that may be empty keeps its place before the options.
      {tReplace, "1,3", "x", "", "-wrc", {"replace", "1,3", "x", "", "-cr"}, "replace 1,3 x \"\" -cr"},
      // Lines: decoded into the memo, escaped again in the row and line.
      {tInsert, "", "l1\\nl2", "", "", {"insert", "All", "l1\\nl2", "", ""}, "insert l1\\nl2"},
      {tColumns, "ALL", "3", "", "", {"columns", "ALL", "3", "", ""}, "columns ALL 3"},
      {tColumns, "2:SELECTED", "4", "", "", {"columns", "2:SELECTED", "4", "", ""}, "columns 2:SELECTED 4"},
      {tColumns, "7", "5", "", "", {"columns", "7:ALL", "5", "", ""}, "columns 7:ALL 5"},
      {tMode, "ALL", "wrap", "x", "", {"mode", "ALL", "wrap", "x", ""}, "mode ALL wrap x"},
      // The first choice with no parameter 2 is complete and left out of the line.
      {tMode, "ALL", "upper", "", "", {"mode", "ALL", "upper", "", ""}, "mode ALL"},
      {tComment, "", "note", "", "", {"comment", "Comment", "note", "", ""}, "comment note"},
  };
  VxMessageBoxAnswerer boxes;
  for (const Case& c : cases) {
    p->SetAction(c.Type, c.Scope, c.P1, c.P2, c.Options);
    int32_t t = -1;
    TStrArray cells;
    EXPECT_TRUE(p->GetActionCells(t, cells)) << c.Line;
    EXPECT_EQ(t, c.Type);
    EXPECT_EQ(cells, c.Cells) << c.Line;
    std::string line;
    EXPECT_TRUE(p->GetActionLine(line));
    EXPECT_EQ(line, c.Line);
    // The line parses back into the same cells.
    TActionListRowTable rows;
    ActionListTextToRows(rows, *Types, line + "\n", true);
    ASSERT_EQ(rows.GetItemCount(), 1) << line;
    EXPECT_EQ(rows.Items[0].Cells, c.Cells) << line;
  }
  EXPECT_TRUE(boxes.Requests.empty());
  EXPECT_EQ(p->Param1Memo->Text().size(), 0u);  // the last type has no memo shown; inputs were cleared

  // Incomplete actions: one error box each, nothing read.
  struct Bad {
    int32_t Type;
    std::string Scope, P1, P2;
  };
  const Bad bad[] = {{tColumns, "3:", "1", ""}, {tMode, "ALL", "wrap", ""}, {tReplace, "ALL", "", "x"},
                     {tReplace, "", "a", "b"}};
  for (const Bad& b : bad) {
    p->SetAction(b.Type, b.Scope, b.P1, b.P2, "");
    boxes.Requests.clear();
    int32_t t = -1;
    TStrArray cells{"kept?"};
    EXPECT_FALSE(p->GetActionCells(t, cells)) << b.Type << " " << b.Scope;
    EXPECT_TRUE(cells.empty());
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Caption, "Error");
    EXPECT_EQ(boxes.Requests[0].Text, "Please fill out all required fields.");
    EXPECT_EQ(boxes.Requests[0].Kind, mtError);
  }
}

TEST_F(ActionControls, ActionsGoIntoRowsAndText) {
  auto* p = NewPanel();
  TVirtualListViewRows rows;
  for (int i = 0; i < 5; ++i) rows.AddColumn(vlvColCustomStr, i, "c", 50, i);
  TAdvancedMemo memo(nullptr, Frame);

  p->SetAction(tReplace, "ALL", "a", "b", "");
  EXPECT_TRUE(p->AddActionToList(&rows));
  EXPECT_TRUE(p->AddActionToMemo(&memo));
  EXPECT_TRUE(p->PutActionIntoList(&rows, -1));
  ASSERT_EQ(rows.GetItemCount(), 2);
  EXPECT_EQ(rows.ItemRecords[1].ID, 2);

  // Another type put into row 1 changes its tag too, so the row is written
  // by the new type's rules.
  p->SetAction(tMode, "ALL", "wrap", "z", "");
  EXPECT_TRUE(p->PutActionIntoList(&rows, 1));
  EXPECT_EQ(rows.ItemRecords[0].Tag, tMode);
  EXPECT_EQ(rows.ItemRecords[0].StrCells, (TStrArray{"mode", "ALL", "wrap", "z", ""}));
  EXPECT_TRUE(p->PutActionIntoList(&rows, 9));  // a missing ID is added
  EXPECT_EQ(rows.IndexOfID(9), 2);
  EXPECT_TRUE(p->AddActionToMemo(&memo));
  EXPECT_EQ(memo.Text(), "replace ALL a b\nmode ALL wrap z");
}

// The new-action dialog and its action panel at 96 and 144 pixels per inch:
// the gaps between a caption and what it names are design sizes, scaled to
// the screen (they stayed 3 and 10 pixels at 144).
TEST_F(ActionControls, NewActionDialogGapsAreScaled) {
  for (const int ppi : {96, 144}) {
    SetScreenPPIOverride(ppi);
    TActionListEditorHost host;
    auto* d = OpenNewActionDialog(Frame, host, 4, 7, Types.get(), 0, 0);
    ASSERT_TRUE(VxWaitFor([&] { return VxXShown(d); })) << "the dialog was not shown";
    d->ActionPanel->SetActionType(tReplace);
    d->Layout();
    VxRunPendingEvents(100);
    auto gapBelow = [](wxWindow* AAbove, wxWindow* ABelow) {
      return ABelow->GetScreenPosition().y - (AAbove->GetScreenPosition().y + AAbove->GetSize().y);
    };
    const std::string at = std::to_string(ppi) + " ppi";
    ASSERT_EQ(d->TypeChooser->Mode, 1) << at;
    EXPECT_EQ(gapBelow(d->TypeLabel, d->TypeChooser->TypeCombo), ScaleDesign(3)) << at;
    TSettingsContainerActionListDialogActionConfigContainer* p = d->ActionPanel;
    EXPECT_EQ(gapBelow(p->Param1Label, p->Param1Edit), ScaleDesign(3)) << at;
    EXPECT_EQ(gapBelow(p->Scope1Label, p->Scope1Edit), ScaleDesign(3)) << at;
    EXPECT_EQ(gapBelow(p->OptionsLabel, p->CaseBox), ScaleDesign(3) + ScaleDesign(2)) << at;
    EXPECT_EQ(gapBelow(p->Scope1Edit, p->Scope1AllBox), ScaleDesign(4)) << at;
    d->Destroy();
    VxRunPendingEvents(100);
  }
  SetScreenPPIOverride(0);
}

TEST_F(ActionControls, NewActionDialogAddsToTheControlsView) {
  auto* list = new TVirtualListView(nullptr, Frame);
  for (int i = 0; i < 5; ++i) list->AddColumn(vlvColCustomStr, i, "c", 80, i);
  auto* memo = new TAdvancedMemo(nullptr, Frame);
  Frame->GetSizer()->Add(list, 1, wxEXPAND);
  Frame->GetSizer()->Add(memo, 1, wxEXPAND);
  Frame->Layout();
  bool useMemo = false;
  std::vector<int32_t> askedFor, unregistered;
  TActionListEditorHost host;
  host.GetActionListControl = [&](int32_t AIndex) -> wxWindow* {
    askedFor.push_back(AIndex);
    return useMemo ? static_cast<wxWindow*>(memo) : static_cast<wxWindow*>(list);
  };
  auto* d = OpenNewActionDialog(Frame, host, 4, 7, Types.get(), 1, 0);
  d->OnUnregister = [&](TComponent*, int32_t AID) { unregistered.push_back(AID); };
  wxWeakRef<wxWindow> alive(d);
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(d); })) << "the dialog was not shown";
  EXPECT_EQ(WxToStr(d->GetTitle()), "New Action");
  EXPECT_EQ(d->TypeLabel->Caption(), "Action");
  EXPECT_EQ(d->AddButton->Caption(), "Add Action");
  EXPECT_EQ(d->CancelButton->Caption(), "Cancel");
  EXPECT_EQ(d->TypeChooser->Mode, 2);
  EXPECT_GE(d->GetClientSize().x, 450);
  EXPECT_EQ(d->ActionPanel->ActionType(), tReplace);

  // Type into the first parameter and the scope with real key presses, then
  // click "Add Action".
  d->Raise();
  d->ActionPanel->Param1Edit->SetFocus();
  ASSERT_TRUE(VxExpectFocusIn(d->ActionPanel->Param1Edit));
  wxUIActionSimulator sim;
  sim.Text("abc");
  ASSERT_TRUE(VxWaitFor([&] { return d->ActionPanel->Param1Edit->Text() == "abc"; }));
  TakeShot("new_action_dialog.png");
  VxClickOn(d->ActionPanel->Scope1AllBox);
  ASSERT_TRUE(VxWaitFor([&] { return d->ActionPanel->Scope1AllBox->GetValue(); }));
  VxClickOn(d->AddButton);
  ASSERT_TRUE(VxWaitFor([&] { return list->GetItemCount() == 1; }));
  EXPECT_EQ(list->ItemRecords[0].StrCells, (TStrArray{"replace", "ALL", "abc", "", ""}));
  EXPECT_EQ(askedFor, (std::vector<int32_t>{7}));

  // The same control showing text gets a line; the dialog stays open.
  useMemo = true;
  EXPECT_TRUE(d->AddAction());
  EXPECT_EQ(memo->Text(), "replace ALL abc");
  EXPECT_TRUE(alive);

  // A real click on another type's radio button switches the panel.
  VxClickOn(d->TypeChooser->RadioButtons()[1]);  // "insert"
  ASSERT_TRUE(VxWaitFor([&] { return d->ActionPanel->ActionType() == tInsert; }));
  EXPECT_TRUE(d->ActionPanel->Param1Memo->IsShown());

  // Detached, Add reaches nothing.
  d->DetachContainer();
  d->ActionPanel->SetAction(tReplace, "ALL", "q", "", "");
  EXPECT_FALSE(d->AddAction());
  EXPECT_EQ(list->GetItemCount(), 1);

  // Cancel closes the dialog and reports it once (set again after detaching).
  d->OnUnregister = [&](TComponent*, int32_t AID) { unregistered.push_back(AID); };
  VxClickOn(d->CancelButton);
  ASSERT_TRUE(VxWaitFor([&] { return !alive; }));
  EXPECT_EQ(unregistered, (std::vector<int32_t>{4}));
}
