// The settings container's language layer under Xvfb: every caption of every
// kind comes from the UI text table, a switch re-captions all of them, and a
// round English -> German -> Arabic -> English leaves no text of an earlier
// language behind. Also the memo dialog and the dialogs closing with the
// container.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxLayoutCheck.h"
#include "AdvancedMemo.h"
#include "CheckBoxML.h"
#include "CheckPanel.h"
#include "CollapsiblePanel.h"
#include "CompositeControl.h"
#include "ColumnLabel.h"
#include "HTMLPanel.h"
#include "MultiLabel.h"
#include "PaddingButton.h"
#include "QNKActionLists.h"
#include "QNKDocINI.h"
#include "SettingsContainerDialogs.h"
#include "SettingsContainerSpr.h"
#include "SprResGlobal.h"
#include "VxLayout.h"
#include "VxMenus.h"

namespace fs = std::filesystem;

namespace {

// Entries with an English, a German and an Arabic text.
constexpr int32_t kFile = 10, kSettings = 12, kLanguage = 13, kGeneral = 15, kPreview = 16, kHistory = 26,
                  kAdvanced = 28, kReload = 38, kAppend = 44, kInfoHelp = 817;

struct LangHarness {
  wxFrame* Frame = nullptr;
  TSettingsContainerSpr* C = nullptr;
  TActionListObj Types;
  std::string Base;
  std::map<int32_t, int32_t> ByKind;
  int32_t EditDefault = -1, EditChanged = -1, Memo = -1;

  LangHarness() {
    SprSetLanguage(0);
    TActionListActionTypeRecord t;
    t.Name = "Sort";
    t.Param1Kind = alParamInt;
    Types.AddActionType(t);
    char tmpl[] = "/tmp/vx_container_lang_XXXXXX";
    Base = mkdtemp(tmpl);
    Frame = new wxFrame(nullptr, wxID_ANY, "Container language", wxPoint(0, 0), wxSize(620, 1150));
    C = new TSettingsContainerSpr(nullptr, Frame);
    C->ActionTypes = &Types;
    C->ActionListBaseFolder = Base;
    ::SetAlign(C, alClient);
    auto& D = *C;
    const int32_t g = D.AddTab("", "g", scTabTypeHeader, false, 1);
    D.Tabs[g].CaptionTextIndex = kSettings;
    const int32_t a = D.AddTab("", "a", scTabTypeLabel);
    D.Tabs[a].CaptionTextIndex = kGeneral;
    const int32_t b = D.AddTab("", "b", scTabTypeCheckBox, true);
    D.Tabs[b].CaptionTextIndex = kPreview;
    const int32_t list = D.AddListData({{1, "one", kFile, ""}, {2, "two", -1, "Literal"}});
    // One record of every kind with a caption of the table.
    const int32_t captioned[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 18, 19, 21, 23, 24, 25, 26, 27, 28, 29,
                                 31, 33, 34};
    for (int32_t k : captioned) {
      const int32_t tab = k < 14 ? a : b;
      const int32_t id = D.AddControl(tab, k, "k" + std::to_string(k), "", "", 0);
      ByKind[k] = id;
      D.Controls[id].CaptionTextIndex = k == 13 ? kInfoHelp : kLanguage;
      if (k == 10) D.Controls[id].Parameter = 1;
      if (k == 9) D.Controls[id].IntValues = {kHistory, kAdvanced};
      if (k == 12) D.Controls[id].IntValues = {60};
      if (k == 13 || k == 10) D.Controls[id].HintTextIndex = kReload;
      if (k == 18 || k == 19) D.Controls[id].ListDataIndex = list;
      if (k == 21) D.Controls[id].IntValues = {0, 10, 1};
      if (k == 23) D.Controls[id].Parameter = 5;
      if (k == 15) {
        const int32_t r = D.AddRadioButton(id, "", "x", 1);
        D.Controls[r].CaptionTextIndex = kAppend;
        D.SetDefault(id, "x", 1);
      }
    }
    // Records whose words come from the table by themselves.
    ByKind[32] = D.AddControl(b, 32, "k32", "", "", 0);
    ByKind[35] = D.AddControl(b, 35, "", "", "", 0);
    const int32_t col = D.AddListChild(ByKind[35], "Col", "c");
    D.Controls[col].CaptionTextIndex = kHistory;
    ByKind[37] = D.AddControl(b, 37, "", "", "", 0);
    D.Controls[ByKind[37]].ValueInt = ByKind[35];
    ByKind[38] = D.AddControl(b, 38, "k38", "", "", 0);
    const int32_t item = D.AddListChild(ByKind[38], "Item", "i");
    D.Controls[item].CaptionTextIndex = kFile;
    ByKind[41] = D.AddControl(b, 41, "k41", "", "default", 2);
    // Edits whose default text follows the language until changed.
    EditDefault = D.AddControl(a, 6, "d1", "", "", 0);
    D.Controls[EditDefault].DefaultTextIndex = kSettings;
    EditChanged = D.AddControl(a, 6, "d2", "", "", 0);
    D.Controls[EditChanged].DefaultTextIndex = kSettings;
    Memo = ByKind[12];
    for (auto& tab : D.Tabs) tab.Open = tab.DefaultOpen = true;
    C->CreateTabsMenu();
    Frame->Show();
    C->Arrange();
    C->SetLanguage(0);
    // Beside a window manager the window takes its size some events after
    // it is shown, and captions wrap to the width they are given then.
    EXPECT_TRUE(VxWaitWindowSettled(Frame)) << "the window was not shown";
  }
  ~LangHarness() {
    if (Frame) Frame->Destroy();
    VxRunPendingEvents();
    std::error_code ec;
    fs::remove_all(Base, ec);
    SprSetLanguage(0);
  }
};

void Collect(wxWindow* AWindow, std::vector<std::string>& AOut) {
  const std::string label = WxToStr(AWindow->GetLabel());
  if (!label.empty()) AOut.push_back(label);
  const std::string tip = WxToStr(AWindow->GetToolTipText());
  if (!tip.empty()) AOut.push_back("tip:" + tip);
  if (auto* cb = dynamic_cast<wxComboBox*>(AWindow)) {
    for (const wxString& s : cb->GetStrings()) AOut.push_back("item:" + WxToStr(s));
    AOut.push_back("shown:" + WxToStr(cb->GetValue()));
  }
  if (auto* lc = dynamic_cast<wxListCtrl*>(AWindow))
    for (int i = 0; i < lc->GetColumnCount(); ++i) {
      wxListItem col;
      col.SetMask(wxLIST_MASK_TEXT);
      lc->GetColumn(i, col);
      AOut.push_back("col:" + WxToStr(col.GetText()));
    }
  if (auto* ml = dynamic_cast<TMultiLabel*>(AWindow))
    AOut.push_back("multi:" + ml->CaptionLeft() + "|" + ml->CaptionCenter() + "|" + ml->CaptionRight());
  if (auto* l = dynamic_cast<TColumnLabel*>(AWindow)) AOut.push_back("columns:" + l->Caption());
  if (auto* h = dynamic_cast<THTMLPanel*>(AWindow)) AOut.push_back("html:" + h->HTML());
  if (auto* p = dynamic_cast<TCheckPanel*>(AWindow)) AOut.push_back("checkpanel:" + p->Caption());
  if (auto* p = dynamic_cast<TCollapsiblePanel*>(AWindow)) AOut.push_back("collapsible:" + p->Caption());
  if (auto* m = dynamic_cast<wxTextCtrl*>(AWindow)) AOut.push_back("text:" + WxToStr(m->GetValue()));
  AOut.push_back(std::string("mirrored:") + (IsMirrored(AWindow) ? "1" : "0"));
  for (wxWindow* child : AWindow->GetChildren()) Collect(child, AOut);
}

// Everything the container shows in words, and its menus.
std::vector<std::string> Snapshot(TSettingsContainerSpr* C) {
  std::vector<std::string> out;
  Collect(C, out);
  for (TMenuItem* menu : {C->ActionListMenu(), C->TabsMenu()})
    for (int i = 0; i < menu->Count(); ++i) out.push_back("menu:" + menu->Items(i)->Caption);
  for (const auto& t : C->Tabs) out.push_back("tab:" + t.Caption);
  return out;
}

bool Contains(const std::vector<std::string>& AList, const std::string& AText) {
  for (const std::string& s : AList)
    if (s.find(AText) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(ContainerLanguage, EnglishGermanArabicEnglishLeavesNothingBehind) {
  LangHarness h;
  // The user changes one of the two edits with a language default.
  dynamic_cast<TEdit*>(h.C->GetControl(h.EditChanged))->SetText("mine");
  const std::vector<std::string> english = Snapshot(h.C);
  for (const char* s : {"Settings", "General", "Language:", "Language...", "Info && Help", "tip:Reload",
                        "multi:History:||Advanced", "col:History", "col:Action", "col:Scope", "item:File",
                        "item:Literal", "Options", "menu:Show as Text", "menu:Add Option -w (repeat)",
                        "menu:Activate all", "New Action List...", "text:Settings", "text:mine", "Append"})
    EXPECT_TRUE(Contains(english, s)) << s;
  EXPECT_EQ(h.C->Tabs[0].Caption, "Settings (1)");
  // A button (kind 10) shows its hint as the edits do.
  EXPECT_EQ(WxToStr(h.C->GetControl(h.ByKind[10])->GetToolTipText()), "Reload");
  EXPECT_FALSE(IsMirrored(h.C->GetTabWindows(1)->Header));

  SprSetLanguage(1);
  h.C->SetLanguage(1);
  VxRunPendingEvents();
  const std::vector<std::string> german = Snapshot(h.C);
  for (const char* s : {"Einstellungen", "Allgemein", "Sprache:", "Sprache...", "tip:Neu laden", "col:Verlauf",
                        "col:Aktion", "col:Bereich", "item:Datei", "Optionen", "menu:Als Text anzeigen",
                        "menu:Alle aktivieren", "Neue Aktionsliste...", "text:Einstellungen", "text:mine", "Anhängen",
                        "Sekunde", "shown:Links", "shown:Beste Einheit"})
    EXPECT_TRUE(Contains(german, s)) << s;
  EXPECT_FALSE(Contains(german, "text:Settings")) << "the unchanged default follows the language";
  EXPECT_EQ(h.C->Controls[h.EditDefault].ValueStr, "Einstellungen");
  EXPECT_EQ(WxToStr(h.C->GetControl(h.ByKind[10])->GetToolTipText()), "Neu laden");
  EXPECT_FALSE(h.C->Controls[h.EditDefault].Changed);

  SprSetLanguage(13);
  h.C->SetLanguage(13);
  VxRunPendingEvents();
  const std::vector<std::string> arabic = Snapshot(h.C);
  EXPECT_TRUE(Contains(arabic, SprRes(kGeneral)));
  EXPECT_TRUE(Contains(arabic, SprRes(kLanguage) + ":"));
  EXPECT_FALSE(Contains(arabic, "Einstellungen"));
  EXPECT_TRUE(h.C->RightToLeft());
  // The time-shift and folder edits keep their box and button at the right end.
  for (const int32_t k : {32, 33, 34}) {
    auto* e = dynamic_cast<TCompositeControl*>(h.C->GetControl(h.ByKind[k]));
    ASSERT_NE(e, nullptr) << k;
    EXPECT_TRUE(e->BiDiModeReverseFlip()) << k;
  }
  for (int32_t t = 0; t < h.C->TabCount(); ++t) EXPECT_TRUE(IsMirrored(h.C->GetTabWindows(t)->Header)) << t;
  // Right to left: a header's text stands right of its opener.
  const auto* w = h.C->GetTabWindows(2);
  EXPECT_GT(w->HeaderCheckBox->GetPosition().x, w->OptionsButton->GetPosition().x);
  VxRunPendingEvents(200);
  const std::string shot = VxScreenshotDir() + "/container_arabic.png";
  EXPECT_EQ(std::system(("import -window root " + shot).c_str()), 0) << "ImageMagick import is needed";

  SprSetLanguage(0);
  h.C->SetLanguage(0);
  VxRunPendingEvents();
  const std::vector<std::string> back = Snapshot(h.C);
  ASSERT_EQ(back.size(), english.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i], english[i]) << "entry " << i;
  EXPECT_FALSE(h.C->RightToLeft());
}

TEST(ContainerLanguage, ResetTakesTheDefaultTextOfTheLanguage) {
  LangHarness h;
  SprSetLanguage(1);
  h.C->SetLanguage(1);
  dynamic_cast<TEdit*>(h.C->GetControl(h.EditDefault))->SetText("typed");
  h.C->ResetToDefaults();
  EXPECT_EQ(dynamic_cast<TEdit*>(h.C->GetControl(h.EditDefault))->Text(), "Einstellungen");
  EXPECT_EQ(h.C->Controls[h.EditDefault].DefaultStr, "Einstellungen");
}

TEST(ContainerLanguage, MemoDialogFollowsTypingAndDiscardRestores) {
  LangHarness h;
  h.C->Controls[h.Memo].ValueStr = "opened";
  h.C->UpdateControls();
  int reports = 0;
  h.C->OnCustomTabValueChange = [&](TComponent*, int32_t AID, const std::string&, int32_t, double) {
    if (AID == h.Memo) ++reports;
  };
  h.C->MemoPanelExpand(h.Memo);
  TSettingsContainerMemoDialogSpr* d = nullptr;
  VxWaitFor([&] {
    for (wxWindow* top : wxTopLevelWindows)
      if ((d = dynamic_cast<TSettingsContainerMemoDialogSpr*>(top))) break;
    return d && VxXShown(d);
  });
  ASSERT_NE(d, nullptr);
  // The caption names the tab and the record.
  EXPECT_EQ(d->Caption(), "General - Language");
  EXPECT_EQ(d->Memo->Text(), "opened");
  d->Raise();
  d->Memo->SetFocus();
  d->Memo->SetInsertionPointEnd();
  ASSERT_TRUE(VxExpectFocusIn(d->Memo));
  wxUIActionSimulator sim;
  sim.Text(" more");
  ASSERT_TRUE(VxWaitFor([&] { return h.C->Controls[h.Memo].ValueStr == "opened more"; }));
  EXPECT_GT(reports, 0) << "the container follows while typing";
  VxRunPendingEvents(200);
  const std::string shot = VxScreenshotDir() + "/container_memo_dialog.png";
  EXPECT_EQ(std::system(("import -window root " + shot).c_str()), 0) << "ImageMagick import is needed";
  d->ButtonDiscardClick();
  EXPECT_EQ(h.C->Controls[h.Memo].ValueStr, "opened");
  EXPECT_EQ(dynamic_cast<TAdvancedMemo*>(h.C->GetControl(h.Memo))->Text(), "opened");
  ASSERT_TRUE(VxWaitFor([&] {
    for (wxWindow* top : wxTopLevelWindows)
      if (dynamic_cast<TSettingsContainerMemoDialogSpr*>(top)) return false;
    return true;
  }));
}

TEST(ContainerLanguage, DestroyingTheContainerClosesItsOpenDialogs) {
  LangHarness h;
  h.C->MemoPanelExpand(h.Memo);
  h.C->ListButtonClick(h.ByKind[37], 1);  // the row dialog
  int open = 0;
  VxWaitFor([&] {
    open = 0;
    for (wxWindow* top : wxTopLevelWindows)
      if (top != h.Frame && top->IsShown() && VxXShown(top)) ++open;
    return open == 2;
  });
  EXPECT_EQ(open, 2);
  delete h.C;
  h.C = nullptr;
  VxWaitFor([&] {
    for (wxWindow* top : wxTopLevelWindows)
      if (top != h.Frame && top->IsShown()) return false;
    return true;
  });
  for (wxWindow* top : wxTopLevelWindows)
    EXPECT_TRUE(top == h.Frame || !top->IsShown()) << WxToStr(top->GetLabel());
}

// The row dialog at 96 and 144 pixels per inch: its field panel is as high
// as its fields and their spacings below them (5 design pixels each), so
// that no field is cut off or pushed under the buttons. (At 144 the panel
// counted 5 pixels per field where the spacing is 8.)
TEST(RowDialog, TheFieldPanelHoldsItsFieldsAtBothDensities) {
  for (const int ppi : {96, 144}) {
    SetScreenPPIOverride(ppi);
    SCOPED_TRACE(std::to_string(ppi) + " ppi");
    TSettingsContainerVirtualListViewDialog d;
    d.Caption = "Row";
    d.AddField(1, "Name", "x");
    d.AddField(1, "Place", "y");
    d.AddField(2, "First", "1");
    d.AddField(2, "Second", "0");
    d.Execute();
    ASSERT_TRUE(VxWaitFor([&] { return VxXShown(d.Form); }));
    VxRunPendingEvents(100);
    EXPECT_EQ(d.FieldPanel->GetSize().y, StackedHeight(d.FieldPanel));
    EXPECT_EQ(VxLayoutProblems(d.Form), std::vector<std::string>{});
    d.Form->Destroy();
    VxRunPendingEvents(50);
  }
  SetScreenPPIOverride(0);
}

// The row dialog in German: the heading above the first check box reads
// "Options" in every language; Cancel and then OK stand at the right end,
// each 6 pixels left of what follows, as high as a button is; every field
// and caption shows whole. (The buttons were about 80 pixels high, with
// Cancel at the left edge.) The memo dialog's client is 500 x 250.
TEST(ContainerLanguage, RowAndMemoDialogsAreLaidOutAsGiven) {
  SprSetLanguage(1);
  TSettingsContainerVirtualListViewDialog d;
  d.Caption = "Zeile";
  d.AddField(1, "Name", "x");
  d.AddField(2, "Erste", "1");
  d.AddField(2, "Zweite", "0");
  d.Execute();
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(d.Form); }));
  VxRunPendingEvents(100);
  std::vector<std::string> labels;
  for (wxWindow* c : d.FieldPanel->GetChildren())
    if (auto* l = dynamic_cast<TLabel*>(c)) labels.push_back(l->Caption());
  EXPECT_EQ(labels, (std::vector<std::string>{"Name", "Options"}));
  const wxRect ok = d.ButtonOK->GetRect(), cancel = d.ButtonCancel->GetRect();
  const int best = std::max(d.ButtonOK->GetBestSize().y, d.ButtonCancel->GetBestSize().y);
  EXPECT_EQ(ok.height, best);
  EXPECT_EQ(cancel.height, best);
  EXPECT_EQ(ok.GetRight() + 1 + ScaleDesign(6), d.ButtonPanel->GetClientSize().x);
  EXPECT_EQ(cancel.GetRight() + 1 + ScaleDesign(6), ok.x);
  EXPECT_EQ(cancel.y, ok.y);
  EXPECT_EQ(VxLayoutProblems(d.Form), std::vector<std::string>{});
  VxScreenshotOf(d.Form, "row_dialog_de.png");
  d.Form->Destroy();
  SprSetLanguage(0);

  auto* memo = new TSettingsContainerMemoDialogSpr(nullptr);
  memo->Show();
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(memo) && VxSizeApplied(memo); }));
  EXPECT_EQ(memo->GetClientSize(), wxSize(ScaleDesign(500), ScaleDesign(250)));
  EXPECT_EQ(memo->GetMinClientSize(), wxSize(ScaleDesign(400), ScaleDesign(200)));
  memo->Destroy();
  VxRunPendingEvents(50);
}
