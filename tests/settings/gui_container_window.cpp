// The settings container window under Xvfb: one record of every kind, built
// into tabs of every type, with values flowing between records, controls
// and the INI document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "../platform/VxGuiTestMain.h"
#include "AlignmentComboBox.h"
#include "CheckBoxML.h"
#include "QNKDocINI.h"
#include "RawPanel.h"
#include "SettingsContainer.h"
#include "VirtualListBox.h"
#include "VxLayout.h"

namespace {

struct Harness {
  wxFrame* Frame = nullptr;
  TSettingsContainer* C = nullptr;
  std::vector<int32_t> ByKind;
  int32_t LabelTab = -1, CheckTab = -1, HeaderTab = -1, InactiveTab = -1;
  int Reports = 0;
  int32_t LastReported = -1;

  Harness() {
    Frame = new wxFrame(nullptr, wxID_ANY, "Settings container", wxPoint(0, 0), wxSize(620, 1150));
    C = new TSettingsContainer(nullptr, Frame);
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
      if (k == sckMemo || k == sckMemoLabel) D.Controls[id].IntValues = {70};
      if (k == sckHTMLPanel) D.Controls[id].Caption = "Some <b>bold</b> text and a link: https://example.org";
      if (k == sckRadioGroup) {
        ByKind[sckRadioGroupButton] = D.AddRadioButton(id, "Choice A", "a", 1);
        D.AddRadioButton(id, "Choice B", "b", 2);
        D.SetDefault(id, "a", 1);
      }
      if (k == sckListBox || k == sckListBox2)
        for (const char* key : {"x", "y", "z"}) D.AddListChild(id, std::string("Item ") + key, key);
    }
    D.SetDefault(ByKind[sckAlignmentCombo], "left", 0);
    D.SetDefault(ByKind[sckIDCombo], "two", 2);
    // Two more buttons right after kind 10 share its row.
    // (A record added later lands at the end of its tab; the shared row is
    // checked with records that follow each other.)
    D.AddControl(InactiveTab, sckEdit, "quiet", "On an inactive tab", "", 0);
    C->OnCustomTabValueChange = [this](TComponent*, int32_t AID, const std::string&, int32_t, double) {
      ++Reports;
      LastReported = AID;
    };
    for (auto& t : D.Tabs) t.Open = t.DefaultOpen = true;
    Frame->Show();
    C->Arrange();
    VxRunPendingEvents(50);
  }
  ~Harness() {
    if (Frame) Frame->Destroy();
    VxRunPendingEvents(10);
  }
  std::string Save(bool ANoDefaults = false) {
    TDocINI ini;
    C->SaveSettings(ini, ANoDefaults);
    return ini.SaveToString();
  }
};

}  // namespace

TEST(ContainerWindow, BuildsEveryKindAndTakesScreenshot) {
  Harness h;
  // Kinds without a control of their own, and kinds whose views come from
  // the list-view and action-list sides (not given here).
  const std::set<int32_t> noControl = {sckRadioGroup, sckValue, sckValue2, sckListView, sckListViewButtons,
                                       sckActionList};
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
  }
  EXPECT_NE(h.C->GetLabelControl(h.ByKind[sckEditLabel]), nullptr);
  EXPECT_NE(h.C->GetLabelControl(h.ByKind[sckEditRightLabel]), nullptr);
  EXPECT_EQ(h.C->GetLabelControl(h.ByKind[sckEdit]), nullptr);
  // The label tab shows a label, the check-box tab a check box.
  EXPECT_NE(h.C->GetTabWindows(h.LabelTab)->HeaderLabel, nullptr);
  EXPECT_NE(h.C->GetTabWindows(h.CheckTab)->HeaderCheckBox, nullptr);
  // A label comes above its control.
  wxWindow* edit = h.C->GetControl(h.ByKind[sckEditLabel]);
  wxWindow* label = h.C->GetLabelControl(h.ByKind[sckEditLabel]);
  EXPECT_LT(label->GetScreenPosition().y, edit->GetScreenPosition().y);
  // Tabs stand in their order.
  for (int32_t t = 1; t < h.C->TabCount(); ++t)
    EXPECT_LT(h.C->GetTabWindows(t - 1)->Panel->GetPosition().y, h.C->GetTabWindows(t)->Panel->GetPosition().y) << t;
  // Arrange a second time builds nothing.
  const size_t children = h.C->GetTabWindows(h.LabelTab)->Content->GetChildren().size();
  h.C->Arrange();
  EXPECT_EQ(h.C->GetTabWindows(h.LabelTab)->Content->GetChildren().size(), children);

  VxRunPendingEvents(300);
  const char* shot = std::getenv("VX_CONTAINER_SHOT");
  if (shot) {
    const std::string cmd = std::string("import -window root ") + shot;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
}

TEST(ContainerWindow, TypedTextReachesTheRecordAndTheEvent) {
  Harness h;
  auto* edit = dynamic_cast<wxTextCtrl*>(h.C->GetControl(h.ByKind[sckEdit]));
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  VxRunPendingEvents(50);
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
  VxRunPendingEvents(20);
  delete h.C;
  h.C = nullptr;
  EXPECT_FALSE(dialog) << "the dialog outlived its container";
  EXPECT_TRUE(called);
}
