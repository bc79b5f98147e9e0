// The settings container window under Xvfb: one record of every kind, built
// into tabs of every type, with values flowing between records, controls
// and the INI document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxInputDriver.h"
#include "AdvancedComboBox.h"
#include "AdvancedMemo.h"
#include "AlignmentComboBox.h"
#include "CheckBoxML.h"
#include "CheckPanel.h"
#include "CodePageComboBox.h"
#include "DateTimeEdit.h"
#include "DropDownCount.h"
#include "EditWithButton.h"
#include "ExpandablePanel.h"
#include "FileFormatComboBox.h"
#include "IDComboBoxWithEdit.h"
#include "LineBreakComboBox.h"
#include "MultiLabel.h"
#include "NumberComboBox.h"
#include "PaddingButton.h"
#include "SizeTypeComboBox.h"
#include "TimeShiftEdit.h"
#include "IDComboBox.h"
#include "QNKActionLists.h"
#include "QNKDocINI.h"
#include "RawPanel.h"
#include "SettingsContainerSpr.h"
#include "VirtualListBox.h"
#include "VirtualListView.h"
#include "VxLayout.h"
#include "VxMenus.h"

namespace {

namespace fs = std::filesystem;

// A small action-type table: a comment type, a type with scope and two
// parameters, and one without scope.
void FillActionTypes(TActionListObj& A) {
  TActionListActionTypeRecord t;
  t.Name = "Comment";
  t.ScopeKind = alScopeComment;
  t.Param1Kind = alParamLine;
  A.AddActionType(t);
  t = {};
  t.Name = "Replace";
  t.ScopeKind = 1;
  t.ScopeCount = 1;
  t.Param1Kind = alParamLine;
  t.Param2Kind = alParamLines;
  t.CanSwapParameters = true;
  t.AllowedOptions = ActionListOptionSetOf({alOptTypeCase, alOptTypeRegex, alOptTypeScopeAll1});
  A.AddActionType(t);
  t = {};
  t.Name = "Sort";
  t.ScopeKind = alScopeNone;
  t.Param1Kind = alParamInt;
  A.AddActionType(t);
}

struct Harness {
  wxFrame* Frame = nullptr;
  TSettingsContainerSpr* C = nullptr;
  TActionListObj Types;
  std::string Base;
  std::vector<int32_t> ByKind;
  int32_t LabelTab = -1, CheckTab = -1, HeaderTab = -1, InactiveTab = -1;
  int Reports = 0;
  int32_t LastReported = -1;

  explicit Harness(bool ARightToLeft = false) {
    FillActionTypes(Types);
    char tmpl[] = "/tmp/vx_container_win_XXXXXX";
    Base = mkdtemp(tmpl);
    fs::create_directories(Base + "/actionlists");
    std::ofstream(Base + "/actionlists/mine.al") << "Replace 1 a b -c\nSort 3\n";
    std::ofstream(Base + "/actionlists/other.al") << "Comment hello\n";
    Frame = new wxFrame(nullptr, wxID_ANY, "Settings container", wxPoint(0, 0), wxSize(620, 1150));
    C = new TSettingsContainerSpr(nullptr, Frame);
    C->ActionTypes = &Types;
    C->ActionListBaseFolder = Base;
    ::SetAlign(C, alClient);
    auto& D = *C;
    D.AddTab("Group", "grp", scTabTypeHeader, false, 1);
    LabelTab = D.AddTab("Label tab", "lbl", scTabTypeLabel);
    CheckTab = D.AddTab("Check-box tab", "chk", scTabTypeCheckBox, true);
    HeaderTab = D.AddTab("Header tab", "hdr", scTabTypeHeader, true);
    InactiveTab = D.AddTab("Inactive", "ina", scTabTypeCheckBox, false);
    const int32_t list = D.AddListData({{1, "one", -1, "One"}, {2, "two", -1, "Two"}, {3, "three", -1, "Three"}});
    ByKind.assign(sckKindCount, -1);
    for (int32_t k = 0; k < sckKindCount; ++k) {
      if (k == sckRadioGroupButton) continue;
      const int32_t tab = k < 14 ? LabelTab : k < 28 ? CheckTab : HeaderTab;
      const int32_t id = D.AddControl(tab, k, "k" + std::to_string(k), "Kind " + std::to_string(k), "", 0);
      ByKind[k] = id;
      if (k == sckIDCombo || k == sckIDComboLabel || k == sckTextCombo) D.Controls[id].ListDataIndex = list;
      if (k == sckNumberCombo || k == sckNumberComboLabel) D.Controls[id].IntValues = {0, 100, 10};
      if (k == sckNumberCombo || k == sckNumberComboLabel) D.SetDefault(id, "0", 0);
      if (k == sckMemo || k == sckMemoLabel) D.Controls[id].IntValues = {70};
      if (k == sckHTMLPanel) D.Controls[id].Caption = "Some <b>bold</b> text and a link: https://example.org";
      if (k == sckRadioGroup) {
        ByKind[sckRadioGroupButton] = D.AddRadioButton(id, "Choice A", "a", 1);
        D.AddRadioButton(id, "Choice B", "b", 2);
        D.SetDefault(id, "a", 1);
      }
      if (k == sckListBox || k == sckListBox2)
        for (const char* key : {"x", "y", "z"}) D.AddListChild(id, std::string("Item ") + key, key);
      if (k == sckListView)
        for (const char* key : {"p", "q"}) D.AddListChild(id, std::string("Column ") + key, key);
      // The buttons act on the list view; their link is their default value.
      if (k == sckListViewButtons) D.SetDefault(id, std::to_string(ByKind[sckListView]), ByKind[sckListView]);
      if (k == sckActionList) D.SetDefault(id, "default", kActionListTypeDefault);
      if (k == sckFileFormatCombo) D.Controls[id].Parameter = ffpImgDefNew;
      if (k == sckFileFormatComboLabel) D.Controls[id].Parameter = ffpImgAllFromFile;
    }
    D.SetDefault(ByKind[sckAlignmentCombo], "left", 0);
    D.SetDefault(ByKind[sckIDCombo], "two", 2);
    D.SetDefault(ByKind[sckIDComboLabel], "one", 1);
    D.AddControl(InactiveTab, sckEdit, "quiet", "On an inactive tab", "", 0);
    C->OnCustomTabValueChange = [this](TComponent*, int32_t AID, const std::string&, int32_t, double) {
      ++Reports;
      LastReported = AID;
    };
    for (auto& t : D.Tabs) t.Open = t.DefaultOpen = true;
    C->SetRightToLeft(ARightToLeft);
    Frame->Show();
    C->Arrange();
    EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the window was not shown";
    // Each record's default is what its control shows at first, so that a
    // reset shows the defaults in the controls. A combo cannot return to
    // showing no row: each shows one from the start; the date-time edits
    // start at a fixed time rather than the clock's.
    for (int32_t k : {sckAdvancedLineBreakCombo, sckCSVParamCombo}) {
      auto* cb = dynamic_cast<TIDComboBoxWithEdit*>(Ctrl(k));
      if (cb && cb->Count() > 0) cb->SetSelectedStrId(cb->Item(0)->StrId);
    }
    for (int32_t k : {sckDateTimeEdit, sckDateTimeEditLabel})
      dynamic_cast<TDateTimeEdit*>(Ctrl(k))->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20200101000000");
    ReadBackControls();
    for (auto& c : D.Controls) {
      c.DefaultStr = c.ValueStr;
      c.DefaultInt = c.ValueInt;
      c.Changed = false;
    }
    Reports = 0;
    LastReported = -1;
  }
  ~Harness() {
    if (Frame) Frame->Destroy();
    VxRunPendingEvents();
    std::error_code ec;
    fs::remove_all(Base, ec);
  }
  std::string Save(bool ANoDefaults = false) {
    TDocINI ini;
    C->SaveSettings(ini, ANoDefaults);
    return ini.SaveToString();
  }
  void Load(const std::string& AText) {
    TDocINI ini;
    ASSERT_TRUE(ini.LoadFromString(AText));
    C->LoadSettings(ini, true, false);
  }
  wxWindow* Ctrl(int32_t AKind) const { return C->GetControl(ByKind[AKind]); }
  // Takes what every control shows into its record, as a change by the user
  // would.
  void ReadBackControls() {
    for (int32_t i = 0; i < static_cast<int32_t>(C->Controls.size()); ++i) {
      const int32_t k = C->Controls[i].Kind;
      if (k == sckRadioGroupButton || k == sckActionList || k == sckListBox || k == sckListBox2) continue;
      if (auto* comp = ComponentOf(C->GetControl(i))) C->ControlChange(comp);
    }
    for (int32_t child : C->Controls[ByKind[sckRadioGroup]].Children)
      if (auto* b = dynamic_cast<TRadioButtonML*>(C->GetControl(child)); b && b->Checked()) C->ControlChange(b);
  }
};

void TakeShot(const std::string& AName) {
  const std::string path = VxScreenshotDir() + "/" + AName;
  const std::string cmd = "import -window root " + path;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "ImageMagick import is needed for the screenshot";
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace

TEST(ContainerWindow, BuildsEveryKindAndTakesScreenshot) {
  Harness h;
  // Kinds without a control of their own.
  const std::set<int32_t> noControl = {sckRadioGroup, sckValue, sckValue2};
  for (int32_t k = 0; k < sckKindCount; ++k) {
    SCOPED_TRACE("kind " + std::to_string(k));
    wxWindow* w = h.C->GetControl(h.ByKind[k]);
    if (noControl.count(k)) {
      EXPECT_EQ(w, nullptr);
      continue;
    }
    ASSERT_NE(w, nullptr);
    auto* comp = ComponentOf(w);
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(comp->Tag(), h.ByKind[k]);
    EXPECT_TRUE(w->IsShownOnScreen());
  }
  EXPECT_NE(h.C->GetLabelControl(h.ByKind[sckEditLabel]), nullptr);
  EXPECT_NE(h.C->GetLabelControl(h.ByKind[sckEditRightLabel]), nullptr);
  EXPECT_EQ(h.C->GetLabelControl(h.ByKind[sckEdit]), nullptr);
  // The label tab shows a label, the check-box tab a check box and an
  // options button, the header tab a marker.
  EXPECT_NE(h.C->GetTabWindows(h.LabelTab)->HeaderLabel, nullptr);
  EXPECT_NE(h.C->GetTabWindows(h.CheckTab)->HeaderCheckBox, nullptr);
  EXPECT_NE(h.C->GetTabWindows(h.CheckTab)->OptionsButton, nullptr);
  EXPECT_NE(h.C->GetTabWindows(h.HeaderTab)->Marker, nullptr);
  // A label comes above its control.
  wxWindow* edit = h.C->GetControl(h.ByKind[sckEditLabel]);
  wxWindow* label = h.C->GetLabelControl(h.ByKind[sckEditLabel]);
  EXPECT_LT(label->GetScreenPosition().y, edit->GetScreenPosition().y);
  // Tabs stand in their order.
  for (int32_t t = 1; t < h.C->TabCount(); ++t)
    EXPECT_LT(h.C->GetTabWindows(t - 1)->Panel->GetPosition().y, h.C->GetTabWindows(t)->Panel->GetPosition().y) << t;
  // The list view has a column per child; the action list its chooser
  // above its panel above its buttons, and the files of its folder.
  auto* lv = dynamic_cast<TVirtualListView*>(h.Ctrl(sckListView));
  ASSERT_NE(lv, nullptr);
  EXPECT_EQ(lv->GetColumnCount(), 2);
  const TSettingsContainerActionListWrapper* al = h.C->GetActionListWrapper(0);
  ASSERT_NE(al, nullptr);
  EXPECT_EQ(al->ComboBox, h.Ctrl(sckActionList));
  EXPECT_LT(al->ComboBox->GetScreenPosition().y, al->Panel->GetScreenPosition().y);
  EXPECT_LT(al->Panel->GetScreenPosition().y, al->ButtonRow->GetScreenPosition().y);
  ASSERT_EQ(al->ComboBox->Count(), 3);
  EXPECT_GE(al->ComboBox->IndexOfStrId("mine.al"), 0);
  EXPECT_EQ(al->ComboBox->GetItemCaption(al->ComboBox->IndexOfStrId("mine.al")), "mine");
  // The drop-down counts of the choosers: 26 rows for the ID combo boxes,
  // 15 for the text combo box, 20 for the action-list chooser.
  EXPECT_EQ(AppliedDropDownCount(dynamic_cast<TIDComboBox*>(h.Ctrl(sckIDCombo))->Box()), 26);
  EXPECT_EQ(AppliedDropDownCount(dynamic_cast<TIDComboBox*>(h.Ctrl(sckIDComboLabel))->Box()), 26);
  EXPECT_EQ(AppliedDropDownCount(dynamic_cast<wxComboBox*>(h.Ctrl(sckTextCombo))), 15);
  EXPECT_EQ(AppliedDropDownCount(al->ComboBox->Box()), 20);
  // Arrange a second time builds nothing.
  const size_t children = h.C->GetTabWindows(h.LabelTab)->Content->GetChildren().size();
  h.C->Arrange();
  EXPECT_EQ(h.C->GetTabWindows(h.LabelTab)->Content->GetChildren().size(), children);

  VxRunPendingEvents(300);
  TakeShot("container_all_kinds.png");
  h.C->ScrollBox()->Scroll(0, h.C->ScrollBox()->GetVirtualSize().y);
  VxRunPendingEvents(200);
  TakeShot("container_all_kinds_end.png");
}

// The caption row of an edit with a multi-caption label: its record gives
// no centre caption and none at the right, so the row shows its caption
// alone (it showed the label's own "Center" and "Right"); and the caption
// stands on the page's background, with no band of the label's own behind
// it (every such row had a darker one), in both reading directions.
TEST(ContainerWindow, AMultiCaptionRowShowsItsCaptionAloneOnThePage) {
  for (const bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    Harness a(rtl);
    auto* ml = dynamic_cast<TMultiLabel*>(a.C->GetLabelControl(a.ByKind[sckEditMultiLabel]));
    ASSERT_NE(ml, nullptr);
    EXPECT_EQ(ml->CaptionCenter(), "");
    EXPECT_EQ(ml->CaptionRight(), "");
    const TMultiLabelDrawing d = ml->Drawing();
    EXPECT_EQ(d.First.Text, ml->CaptionLeft());
    EXPECT_EQ(d.Second.Text, "");
    EXPECT_EQ(d.Center.Text, "");
    ASSERT_TRUE(VxWaitClickable(ml));
    ASSERT_TRUE(VxWaitForDraw(ml));
    const wxImage shot = VxGrabScreen();
    ASSERT_TRUE(shot.IsOk());
    const wxRect r = VxScreenRectOf(ml);
    ASSERT_GE(ml->GetPosition().x, 2) << "the label has no page margin beside it";
    // The page beside the label, in its margin, and the label's area away
    // from its caption (at either end): one colour.
    const int bx = rtl ? r.GetRight() + 2 : r.x - 2, by = r.y + r.height / 2;
    const wxColour page(shot.GetRed(bx, by), shot.GetGreen(bx, by), shot.GetBlue(bx, by));
    const int caption = ml->GetTextExtent(StrToWx(d.First.Text)).x + 4;
    int differing = 0;
    wxPoint firstAt;
    wxColour firstColour;
    for (int y = r.y; y <= r.GetBottom(); ++y)
      for (int x = r.x + caption; x <= r.GetRight() - caption; ++x) {
        const wxColour at(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
        if (at == page) continue;
        if (differing++ == 0) {
          firstAt = wxPoint(x - r.x, y - r.y);
          firstColour = at;
        }
      }
    EXPECT_EQ(differing, 0) << "the label's area is not the page's colour " << page.GetAsString(wxC2S_HTML_SYNTAX)
                            << ": " << firstColour.GetAsString(wxC2S_HTML_SYNTAX) << " first at (" << firstAt.x
                            << ", " << firstAt.y << ") of the label's " << r.width << " x " << r.height;
  }
}

TEST(ContainerWindow, NumberCombosShowTheirValueAlsoForZero) {
  Harness h;
  for (int32_t k : {sckNumberCombo, sckNumberComboLabel}) {
    auto* cb = dynamic_cast<TNumberComboBox*>(h.Ctrl(k));
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(WxToStr(cb->GetValue()), "0") << k;
  }
  h.C->Controls[h.ByKind[sckNumberCombo]].ValueInt = 40;
  h.C->UpdateControls();
  h.C->Controls[h.ByKind[sckNumberCombo]].ValueInt = 0;
  h.C->UpdateControls();
  EXPECT_EQ(WxToStr(dynamic_cast<TNumberComboBox*>(h.Ctrl(sckNumberCombo))->GetValue()), "0");
}

TEST(ContainerWindow, TypedTextReachesTheRecordAndTheEvent) {
  Harness h;
  auto* edit = dynamic_cast<wxTextCtrl*>(h.C->GetControl(h.ByKind[sckEdit]));
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  ASSERT_TRUE(VxExpectFocusIn(edit));
  wxUIActionSimulator sim;
  sim.Text("12 ");
  ASSERT_TRUE(VxWaitFor([&] { return h.C->Controls[h.ByKind[sckEdit]].ValueStr == "12 "; }));
  EXPECT_EQ(h.C->Controls[h.ByKind[sckEdit]].ValueInt, 12);
  EXPECT_TRUE(h.C->Controls[h.ByKind[sckEdit]].Changed);
  EXPECT_EQ(h.LastReported, h.ByKind[sckEdit]);

  // A change on an inactive tab changes the record and reports nothing.
  const int before = h.Reports;
  const int32_t quiet = static_cast<int32_t>(h.C->Controls.size()) - 1;
  dynamic_cast<TEdit*>(h.C->GetControl(quiet))->SetText("abc");
  EXPECT_EQ(h.C->Controls[quiet].ValueStr, "abc");
  EXPECT_EQ(h.Reports, before);

  // A group's button changes and reports the group, not itself.
  auto* b = dynamic_cast<TRadioButtonML*>(h.C->GetControl(h.C->Controls[h.ByKind[sckRadioGroup]].Children[1]));
  ASSERT_NE(b, nullptr);
  b->SetChecked(true);
  EXPECT_EQ(h.C->Controls[h.ByKind[sckRadioGroup]].ValueStr, "b");
  EXPECT_EQ(h.C->Controls[h.ByKind[sckRadioGroup]].ValueInt, 2);
  EXPECT_EQ(h.LastReported, h.ByKind[sckRadioGroup]);
}

TEST(ContainerWindow, LoadPutsValuesIntoControlsQuietlyAndSavesTheSameBytes) {
  Harness a;
  auto& C = a.C->Controls;
  C[a.ByKind[sckEdit]].ValueStr = " 7 ";
  C[a.ByKind[sckCheckBox]].ValueStr = "1";
  C[a.ByKind[sckAlignmentCombo]].ValueStr = "center";
  C[a.ByKind[sckIDCombo]].ValueStr = "three";
  C[a.ByKind[sckRadioGroup]].ValueStr = "b";
  C[a.ByKind[sckMemo]].ValueStr = "first\nsecond";
  auto& lb = C[a.ByKind[sckListBox]];
  lb.IntValues = {lb.Children[2], lb.Children[1], lb.Children[0]};
  a.C->Tabs[a.InactiveTab].Active = true;
  const std::string text = a.Save();

  Harness b;
  const int before = b.Reports;
  TDocINI ini;
  ASSERT_TRUE(ini.LoadFromString(text));
  b.C->LoadSettings(ini, true, false);
  VxRunPendingEvents(20);
  EXPECT_EQ(b.Reports, before) << "putting loaded values into controls reports nothing";
  EXPECT_EQ(dynamic_cast<TEdit*>(b.C->GetControl(b.ByKind[sckEdit]))->Text(), " 7 ");
  EXPECT_TRUE(dynamic_cast<TCheckBoxML*>(b.C->GetControl(b.ByKind[sckCheckBox]))->Checked());
  EXPECT_EQ(dynamic_cast<TAlignmentComboBox*>(b.C->GetControl(b.ByKind[sckAlignmentCombo]))->AlignmentAsText(),
            "center");
  EXPECT_TRUE(dynamic_cast<TRadioButtonML*>(b.C->GetControl(b.C->Controls[b.ByKind[sckRadioGroup]].Children[1]))
                  ->Checked());
  EXPECT_EQ(b.C->Controls[b.ByKind[sckIDCombo]].ValueInt, 3);
  TIntArray order;
  dynamic_cast<TVirtualListBox*>(b.C->GetControl(b.ByKind[sckListBox]))->GetIntIdArray(order);
  EXPECT_EQ(order, lb.IntValues);
  EXPECT_TRUE(b.C->GetTabWindows(b.InactiveTab)->HeaderCheckBox->Checked());
  EXPECT_EQ(b.Save(), text);

  // A reset brings the defaults back into the controls.
  b.C->ResetToDefaults();
  EXPECT_EQ(dynamic_cast<TEdit*>(b.C->GetControl(b.ByKind[sckEdit]))->Text(), "");
  EXPECT_FALSE(b.C->GetTabWindows(b.InactiveTab)->HeaderCheckBox->Checked());
  Harness fresh;
  EXPECT_EQ(b.Save(), fresh.Save());
}

TEST(ContainerWindow, DialogsGoWithTheContainer) {
  Harness h;
  wxWeakRef<wxWindow> dialog(new wxDialog(h.Frame, wxID_ANY, "Editor"));
  bool called = false;
  dynamic_cast<wxDialog*>(dialog.get())->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
    called = true;
    e.Skip();
  });
  h.C->RegisterDialog(dialog.get());
  dialog->Show();
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(dialog.get()); })) << "the dialog was not shown";
  delete h.C;
  h.C = nullptr;
  EXPECT_FALSE(dialog) << "the dialog outlived its container";
  EXPECT_TRUE(called);
}

// Every stored kind gets a value that is not its default, put into its
// control as a user would; saving, loading into a fresh container and saving
// again gives the same bytes, the controls of the fresh container show the
// values (reading them back changes nothing), and a reset gives the saved
// form of a fresh container.
TEST(ContainerWindow, EveryKindRoundTripsThroughItsControlAndTheIniFile) {
  const std::string freshText = [] {
    Harness f;
    return f.Save(true);
  }();
  Harness a;
  auto ctrl = [&](int32_t k) { return a.Ctrl(k); };
  // List boxes take their order from the record; value-only records are
  // set by their owner.
  for (int32_t k : {sckListBox, sckListBox2}) {
    auto& lb = a.C->Controls[a.ByKind[k]];
    lb.IntValues = {lb.Children[2], lb.Children[0], lb.Children[1]};
  }
  a.C->UpdateControls();
  a.C->Controls[a.ByKind[sckValue]].ValueStr = "kept 36";
  a.C->Controls[a.ByKind[sckValue2]].ValueStr = "kept 40";
  dynamic_cast<TCheckPanel*>(ctrl(sckCheckPanel))->SetChecked(true);
  dynamic_cast<TEdit*>(ctrl(sckEdit))->SetText(" 7 ");
  dynamic_cast<TEdit*>(ctrl(sckEditLabel))->SetText("labelled");
  dynamic_cast<TEdit*>(ctrl(sckEditRightLabel))->SetText("42");
  dynamic_cast<TEdit*>(ctrl(sckEditMultiLabel))->SetText("multi = label");
  dynamic_cast<TAdvancedMemo*>(ctrl(sckMemo))->SetText("first\nsecond");
  dynamic_cast<TAdvancedMemo*>(ctrl(sckMemoLabel))->SetText("tab\there; semicolon");
  dynamic_cast<TCheckBoxML*>(ctrl(sckCheckBox))->SetChecked(true);
  dynamic_cast<TRadioButtonML*>(ctrl(sckRadioButton))->SetChecked(true);
  dynamic_cast<TRadioButtonML*>(a.C->GetControl(a.C->Controls[a.ByKind[sckRadioGroup]].Children[1]))
      ->SetChecked(true);
  dynamic_cast<TIDComboBox*>(ctrl(sckIDCombo))->SetSelectedStrId("three");
  dynamic_cast<TIDComboBox*>(ctrl(sckIDComboLabel))->SetSelectedStrId("three");
  dynamic_cast<TAdvancedComboBox*>(ctrl(sckTextCombo))->SetText("Two");
  dynamic_cast<TNumberComboBox*>(ctrl(sckNumberCombo))->SetValue(30);
  dynamic_cast<TNumberComboBox*>(ctrl(sckNumberComboLabel))->SetValue(100);
  for (int32_t k : {sckFileFormatCombo, sckFileFormatComboLabel}) {
    auto* ff = dynamic_cast<TFileFormatComboBox*>(ctrl(k));
    ASSERT_GT(ff->GetCount(), 2u);
    ff->SetSelection(2);
  }
  dynamic_cast<TAlignmentComboBox*>(ctrl(sckAlignmentCombo))->SetAlignmentAsText("center");
  dynamic_cast<TSizeTypeComboBox*>(ctrl(sckSizeTypeCombo))->SetSizeType(sizeTypeKB);
  auto* cp = dynamic_cast<TCodePageComboBox*>(ctrl(sckCodePageCombo));
  for (int32_t id : cp->RowIds())
    if (id != cp->CodePage()) {
      cp->SetCodePage(id);
      break;
    }
  auto* lbc = dynamic_cast<TLineBreakComboBox*>(ctrl(sckLineBreakCombo));
  lbc->SetLineBreak(lbc->RowIds().back());
  for (int32_t k : {sckAdvancedLineBreakCombo, sckCSVParamCombo}) {
    auto* cb = dynamic_cast<TIDComboBoxWithEdit*>(ctrl(k));
    for (int i = cb->Count() - 1; i >= 0; --i)
      if (!cb->Item(i)->IsCustom && cb->Item(i)->StrId != cb->SelectedStrId()) {
        cb->SetSelectedStrId(cb->Item(i)->StrId);
        break;
      }
  }
  dynamic_cast<TDateTimeEdit*>(ctrl(sckDateTimeEdit))->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20240229123456");
  dynamic_cast<TDateTimeEdit*>(ctrl(sckDateTimeEditLabel))
      ->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("19991231235959");
  dynamic_cast<TTimeShiftEdit*>(ctrl(sckTimeShiftEdit))->SetValue("5m");
  dynamic_cast<TTimeShiftEdit*>(ctrl(sckTimeShiftEditLabel))->SetValue("-2d");
  dynamic_cast<TEditWithButton*>(ctrl(sckFolderEdit))->SetValue("/tmp/some folder");
  // The action list: another list chosen in its combo, a default list and a
  // taller panel.
  a.C->ActionLists[0].DefaultText = "Sort 9\n";
  auto* al = a.C->GetActionListWrapper(0);
  al->ComboBox->SetSelectedStrId("mine.al");
  a.C->ControlChange(al->ComboBox);
  al->Panel->SetSize(-1, 200);
  VxWaitFor([&] { return al->ListView->GetItemCount() == 2; });
  EXPECT_EQ(al->ListView->GetItemCount(), 2) << "the chosen list is shown";
  a.C->SetTabActive(a.InactiveTab, true);
  a.C->SetTabOpen(a.HeaderTab, false);
  a.ReadBackControls();
  const std::string text = a.Save(true);

  // Every stored record differs from its default: each one is in the file.
  TDocINI ini;
  ASSERT_TRUE(ini.LoadFromString(text));
  for (const auto& c : a.C->Controls) {
    // Kinds that hold no value of their own.
    static const std::set<int32_t> noValue = {sckLabel, sckLabel2, sckColumnLabel, sckHTMLPanel, sckCollapsiblePanel,
                                              sckButton, sckListView, sckListViewButtons};
    if (!c.Used || !c.Stored || c.Key.empty() || c.Key == "quiet" || noValue.count(c.Kind)) continue;
    std::string v;
    EXPECT_TRUE(ini.TryReadString(a.C->Tabs[c.TabIndex].Section, c.Key, v))
        << "kind " << c.Kind << " kept its default";
  }
  EXPECT_EQ(ini.ReadString("hdr", "default", ""), "Sort 9\n");
  EXPECT_EQ(ini.ReadString("hdr", "height", ""), "200");
  EXPECT_EQ(ini.ReadString("hdr", "k41", ""), "mine.al");

  Harness b;
  const int before = b.Reports;
  b.Load(text);
  VxRunPendingEvents(20);
  EXPECT_EQ(b.Reports, before) << "putting loaded values into controls reports nothing";
  EXPECT_EQ(b.Save(true), text);
  EXPECT_EQ(b.C->GetActionListWrapper(0)->Panel->GetSize().y, 200);
  EXPECT_EQ(b.C->GetActionListWrapper(0)->ListView->GetItemCount(), 2);
  // What the controls show is what was loaded.
  b.ReadBackControls();
  EXPECT_EQ(b.Save(true), text);
  // A reset returns to the defaults (the default action list stays: it is
  // data, not a setting).
  b.C->ResetToDefaults();
  b.ReadBackControls();
  b.C->ActionLists[0].DefaultText.clear();
  b.C->GetActionListWrapper(0)->Panel->SetSize(-1, 140);
  VxRunPendingEvents();
  EXPECT_EQ(b.Save(true), freshText);
}

TEST(ContainerWindow, OptionButtonsTabsMenuAndMenuItem) {
  Harness h;
  // The options button opens and closes its tab, and takes a new caption.
  TPaddingButton* options = h.C->GetTabWindows(h.CheckTab)->OptionsButton;
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(WxToStr(options->GetLabel()), "Options");
  h.C->SetStrCaptionOptionButtons("Einstellungen");
  EXPECT_EQ(WxToStr(options->GetLabel()), "Einstellungen");
  ASSERT_TRUE(h.C->Tabs[h.CheckTab].Open);
  options->OnClick(options);
  EXPECT_FALSE(h.C->Tabs[h.CheckTab].Open);
  EXPECT_FALSE(h.C->GetTabWindows(h.CheckTab)->Content->IsShown());
  // The tabs menu activates or deactivates every check-box tab.
  std::vector<std::pair<int32_t, bool>> activations;
  h.C->OnTabActivationChange = [&](TComponent*, int32_t ATab, bool AOn) { activations.emplace_back(ATab, AOn); };
  TMenuItem* tabs = h.C->CreateTabsMenu();
  ASSERT_EQ(tabs->Count(), 2);
  tabs->Items(0)->Click();
  EXPECT_TRUE(h.C->Tabs[h.InactiveTab].Active);
  EXPECT_EQ(activations, (std::vector<std::pair<int32_t, bool>>{{h.InactiveTab, true}}));
  EXPECT_EQ(h.C->TabActiveCount(), 2);
  EXPECT_EQ(h.C->Tabs[0].Caption, "Group (2)");
  tabs->Items(1)->Click();
  EXPECT_EQ(h.C->TabActiveCount(), 0);
  EXPECT_TRUE(h.C->Tabs[h.LabelTab].Active) << "a label tab stays active";
  // The outside menu item closes all tabs, then opens the groups with an
  // active tab.
  TMenuItem item;
  h.C->SetMenuItem(&item);
  item.Click();
  for (const auto& t : h.C->Tabs) EXPECT_FALSE(t.Open);
  EXPECT_FALSE(item.Checked);
  tabs->Items(0)->Click();
  item.Click();
  EXPECT_TRUE(h.C->Tabs[0].Open);
  EXPECT_TRUE(item.Checked);
  h.C->SetMenuItem(nullptr);
}

TEST(ContainerWindow, MemosTakeTheMonospaceFontWhenAsked) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Monospace", wxPoint(0, 0), wxSize(500, 500));
  auto* c = new TSettingsContainer(nullptr, frame);
  ::SetAlign(c, alClient);
  c->FontMemoMonospace = true;
  c->FontMonospaceName = "DejaVu Sans Mono";
  c->FontMonospaceSize = 9;
  const int32_t tab = c->AddTab("T", "t", scTabTypeHeader, true);
  c->Tabs[tab].Open = true;
  const int32_t memo = c->AddControl(tab, sckMemo, "m", "", "", 0);
  c->Controls[memo].IntValues = {60};
  const int32_t memo2 = c->AddControl(tab, sckMemoLabel, "m2", "Memo", "", 0);
  const int32_t edit = c->AddControl(tab, sckEdit, "e", "", "", 0);
  c->AddControl(tab, sckActionList, "al", "", "default", kActionListTypeDefault);
  frame->Show();
  c->Arrange();
  for (wxWindow* w : {c->GetControl(memo), c->GetControl(memo2),
                      static_cast<wxWindow*>(c->GetActionListWrapper(0)->Memo)}) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WxToStr(w->GetFont().GetFaceName()), "DejaVu Sans Mono");
    EXPECT_EQ(w->GetFont().GetPointSize(), 9);
  }
  EXPECT_NE(WxToStr(c->GetControl(edit)->GetFont().GetFaceName()), "DejaVu Sans Mono") << "only memos";
  frame->Destroy();
  VxRunPendingEvents();
}

// The spacings read back after Arrange, and the places they give: a memo's
// panel has no spacing below it, a memo last in its tab 4, any other last
// control of a tab 6, the last control of the last tab its ordinary 3; the
// right-hand label of an edit row keeps 8 to the right. Tabs opened and
// closed with real clicks on their markers check the outside menu item
// exactly while some tab is open.
TEST(ContainerWindow, SpacingsAfterArrangeAndTheMenuItemFollowsTheTabs) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Spacings", wxPoint(0, 0), wxSize(500, 900));
  auto* c = new TSettingsContainer(nullptr, frame);
  ::SetAlign(c, alClient);
  const int32_t ta = c->AddTab("A", "a", scTabTypeHeader, true);
  const int32_t tb = c->AddTab("B", "b", scTabTypeHeader, true);
  const int32_t tl = c->AddTab("L", "l", scTabTypeHeader, true);
  const int32_t tc = c->AddTab("C", "c", scTabTypeHeader, true);
  c->AddControl(ta, sckEdit, "a1", "", "", 0);
  const int32_t aMemo = c->AddControl(ta, sckMemo, "a2", "", "", 0);
  c->Controls[aMemo].IntValues = {60};
  const int32_t bRight = c->AddControl(tb, sckEditRightLabel, "b1", "Right label", "", 0);
  const int32_t bEdit = c->AddControl(tb, sckEdit, "b2", "", "", 0);
  c->AddControl(tl, sckEdit, "l1", "", "", 0);
  c->AddControl(tl, sckActionList, "l2", "", "default", kActionListTypeDefault);
  const int32_t cMemo = c->AddControl(tc, sckMemoLabel, "c1", "Memo", "", 0);
  c->Controls[cMemo].IntValues = {60};
  const int32_t cEdit = c->AddControl(tc, sckEdit, "c2", "", "", 0);
  for (auto& t : c->Tabs) t.Open = t.DefaultOpen = true;
  frame->Show();
  c->Arrange();
  ASSERT_TRUE(VxWaitWindowSettled(frame)) << "the window was not shown";

  auto bottomSpacing = [](wxWindow* W) { return GetLayout(W) ? GetLayout(W)->BorderSpacing.Bottom : -1; };
  // The room between a window's bottom edge and its parent's.
  auto roomBelow = [](wxWindow* W) { return W->GetParent()->GetClientSize().y - W->GetRect().GetBottom() - 1; };
  wxWindow* aPanel = c->GetControl(aMemo)->GetParent();
  wxWindow* cPanel = c->GetControl(cMemo)->GetParent();
  ASSERT_NE(dynamic_cast<TExpandablePanel*>(aPanel), nullptr);
  ASSERT_NE(dynamic_cast<TExpandablePanel*>(cPanel), nullptr);
  EXPECT_EQ(bottomSpacing(aPanel), 4) << "a memo last in its tab";
  EXPECT_EQ(roomBelow(aPanel), 4);
  EXPECT_EQ(bottomSpacing(cPanel), 0) << "a memo's panel";
  EXPECT_EQ(c->GetControl(cEdit)->GetPosition().y - cPanel->GetRect().GetBottom() - 1, 3);
  EXPECT_EQ(bottomSpacing(c->GetControl(bEdit)), 6) << "the last control of a tab";
  EXPECT_EQ(roomBelow(c->GetControl(bEdit)), 6);
  wxWindow* buttons = c->GetActionListWrapper(0)->ButtonRow;
  EXPECT_EQ(bottomSpacing(buttons), 6) << "an action list last in its tab";
  EXPECT_EQ(roomBelow(buttons), 6);
  EXPECT_EQ(bottomSpacing(c->GetActionListWrapper(0)->Panel), 0);
  EXPECT_EQ(bottomSpacing(c->GetControl(cEdit)), 3) << "the last control of the last tab";
  EXPECT_EQ(roomBelow(c->GetControl(cEdit)), 3);
  // The edit row: the edit 8 left of its label, the label 8 from the right.
  wxWindow* label = c->GetLabelControl(bRight);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(GetLayout(label)->BorderSpacing.Right, 8);
  EXPECT_EQ(label->GetParent()->GetClientSize().x - label->GetRect().GetRight() - 1, 8);
  EXPECT_EQ(label->GetPosition().x - c->GetControl(bRight)->GetRect().GetRight() - 1, 8);

  TMenuItem item;
  c->SetMenuItem(&item);
  const int32_t tabs[] = {ta, tb, tl, tc};
  for (int32_t t : tabs) {
    ASSERT_TRUE(c->Tabs[t].Open);
    ASSERT_TRUE(VxClickOn(c->GetTabWindows(t)->Marker)) << t;
    ASSERT_TRUE(VxWaitFor([&] { return !c->Tabs[t].Open; }, 30000)) << t;
    EXPECT_EQ(item.Checked, t != tc) << "tab " << t << " closed";
  }
  ASSERT_TRUE(VxClickOn(c->GetTabWindows(tb)->Marker));
  ASSERT_TRUE(VxWaitFor([&] { return c->Tabs[tb].Open; }, 30000));
  EXPECT_TRUE(item.Checked) << "one tab opened";
  c->SetMenuItem(nullptr);
  frame->Destroy();
  VxRunPendingEvents();
}

// Every kind's placed window (the control, or the row or panel around it)
// read back after Arrange: top 3 (no larger spacing asked), right 8, the
// common left margin, bottom 3 (a memo's panel 0; the last of a tab more).
TEST(ContainerWindow, EveryKindTakesTheCommonSpacings) {
  Harness h;
  int margin = -1;
  for (int32_t k = 0; k < sckKindCount; ++k) {
    if (k == sckRadioGroup || k == sckValue || k == sckValue2 || k == sckActionList) continue;
    wxWindow* w = h.Ctrl(k);
    ASSERT_NE(w, nullptr) << k;
    const int32_t tab = h.C->Controls[h.ByKind[k]].TabIndex;
    wxWindow* content = h.C->GetTabWindows(tab)->Content;
    while (w->GetParent() && w->GetParent() != content) w = w->GetParent();
    ASSERT_EQ(w->GetParent(), content) << "kind " << k;
    const TLayoutInfo* li = GetLayout(w);
    ASSERT_NE(li, nullptr) << k;
    if (margin < 0) margin = li->BorderSpacing.Left;
    const bool memo = k == sckMemo || k == sckMemoLabel;
    const bool last = k == 13 || k == 27;  // the last record of its tab (41 ends the third)
    std::ostringstream got, want;
    got << li->BorderSpacing.Left << "/" << li->BorderSpacing.Top << "/" << li->BorderSpacing.Right << "/"
        << li->BorderSpacing.Bottom;
    want << margin << "/3/8/" << (last ? 6 : memo ? 0 : 3);
    EXPECT_EQ(got.str(), want.str()) << "kind " << k << " (left/top/right/bottom)";
  }
}
