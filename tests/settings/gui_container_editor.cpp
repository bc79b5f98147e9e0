// The settings container with the real action-list editor plugged in: the
// Edit button opens the editor on the chosen list, a save in the editor
// reaches the container's view, a language switch reaches the editor, and
// the editor goes when the container goes (clean under the address
// sanitizer).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxInputDriver.h"
#include "AdvancedEdit.h"
#include "AdvancedMemo.h"
#include "IDComboBox.h"
#include "PaddingButton.h"
#include "QNKActionLists.h"
#include "QNKDialogs.h"
#include "QNKDocINI.h"
#include "SettingsContainerActionListEditors.h"
#include "SprResGlobal.h"
#include "VirtualListView.h"
#include "VxLayout.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

template <class T>
T* FindTopLevel() {
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* t = dynamic_cast<T*>(top); t && !t->IsBeingDeleted()) return t;
  return nullptr;
}

// Answers the question boxes of the dialog module with a real click on the
// button of the given name ("bt_yes", "bt_no", "bt_cancel").
class TClickAnswer {
 public:
  explicit TClickAnswer(std::string AButton) : FButton(std::move(AButton)) {
    FPrevious = SetRunTimeDialogHook([this](wxDialog* d) {
      d->CallAfter([this, d] {
        auto* f = ComponentOf(d);
        auto* b = f ? dynamic_cast<wxWindow*>(f->FindComponent(FButton)) : nullptr;
        ++Asked;
        if (!b || !VxClickOn(b)) d->Close();
      });
    });
  }
  ~TClickAnswer() { SetRunTimeDialogHook(std::move(FPrevious)); }
  int Asked = 0;

 private:
  std::string FButton;
  TRunTimeDialogHook FPrevious;
};

}  // namespace

TEST(ContainerEditor, EditButtonOpensTheEditorWhoseSaveReachesTheContainer) {
  SprSetLanguage(0);
  TActionListObj types;
  TActionListActionTypeRecord t;
  t.Name = "Sort";
  t.Param1Kind = alParamInt;
  types.AddActionType(t);
  char tmpl[] = "/tmp/vx_container_editor_XXXXXX";
  const fs::path base = mkdtemp(tmpl);
  fs::create_directories(base / "actionlists");
  std::ofstream(base / "actionlists" / "mine.al") << "Sort 3\n";

  auto* frame = new wxFrame(nullptr, wxID_ANY, "Container with editor", wxPoint(0, 0), wxSize(700, 500));
  auto* c = new TSettingsContainerSpr(nullptr, frame);
  ::SetAlign(c, alClient);
  c->ActionTypes = &types;
  c->ActionListBaseFolder = base.string();
  const int32_t tab = c->AddTab("Actions", "act", scTabTypeHeader, true);
  c->AddControl(tab, sckActionList, "list", "", "default", kActionListTypeDefault);
  c->Tabs[tab].Open = true;
  InstallActionListEditors(c);
  frame->Show();
  c->Arrange();
  c->SetLanguage(0);
  const TSettingsContainerActionListWrapper* w = c->GetActionListWrapper(0);
  w->ComboBox->SetSelectedStrId("mine.al");
  c->ControlChange(w->ComboBox);
  ASSERT_EQ(w->ListView->GetItemCount(), 1);
  ASSERT_TRUE(VxWaitClickable(w->ButtonEditList));

  // A real click on "Edit...".
  wxUIActionSimulator sim;
  const wxRect r = w->ButtonEditList->GetScreenRect();
  sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
  VxRunPendingEvents();
  sim.MouseClick();
  ASSERT_TRUE(VxWaitFor([] { return FindTopLevel<TSettingsContainerActionListEditorSpr>() != nullptr; }));
  auto* editor = FindTopLevel<TSettingsContainerActionListEditorSpr>();
  wxWeakRef<wxWindow> editorRef(editor);
  EXPECT_EQ(editor->ActionListType(), kActionListTypeFile);
  EXPECT_EQ(editor->ActionListFile(), (base / "actionlists" / "mine.al").string());
  EXPECT_EQ(c->OpenEditors.size(), 1u);

  // The editor saves another text: the file and the container's view follow.
  editor->SetDialogMode(1);
  editor->Memo->SetText("Sort 7\nSort 8\n");
  editor->ExecuteCommand(10);
  VxWaitFor([&] { return w->ListView->GetItemCount() == 2; });
  EXPECT_EQ(ReadFile(base / "actionlists" / "mine.al"), "Sort 7\nSort 8\n");
  EXPECT_EQ(w->ListView->GetItemCount(), 2) << "the container shows the saved list";

  // A language switch reaches the open editor without harm.
  SprSetLanguage(1);
  c->SetLanguage(1);
  VxRunPendingEvents();
  SprSetLanguage(0);
  c->SetLanguage(0);

  // The container goes first: the editor goes with it.
  delete c;
  VxWaitFor([&] { return !editorRef; });
  EXPECT_FALSE(editorRef) << "the editor outlived its container";
  frame->Destroy();
  VxRunPendingEvents();
  std::error_code ec;
  fs::remove_all(base, ec);
}

// A list renamed in the editor, and a new list saved there, become the
// chosen list of the container: the chooser shows it, the record holds it
// and the settings file stores it (never the "not given" marker).
TEST(ContainerEditor, RenamedAndNewListsAreChosenAndStored) {
  SprSetLanguage(0);
  TActionListObj types;
  TActionListActionTypeRecord t;
  t.Name = "Sort";
  t.Param1Kind = alParamInt;
  types.AddActionType(t);
  char tmpl[] = "/tmp/vx_container_editor_XXXXXX";
  const fs::path base = mkdtemp(tmpl);
  const fs::path lists = base / "actionlists";
  fs::create_directories(lists);
  std::ofstream(lists / "mine.al") << "Sort 3\n";

  auto* frame = new wxFrame(nullptr, wxID_ANY, "Container with editor", wxPoint(0, 0), wxSize(700, 500));
  auto* c = new TSettingsContainerSpr(nullptr, frame);
  ::SetAlign(c, alClient);
  c->ActionTypes = &types;
  c->ActionListBaseFolder = base.string();
  const int32_t tab = c->AddTab("Actions", "act", scTabTypeHeader, true);
  const int32_t id = c->AddControl(tab, sckActionList, "list", "", "default", kActionListTypeDefault);
  c->Tabs[tab].Open = true;
  InstallActionListEditors(c);
  frame->Show();
  c->Arrange();
  c->SetLanguage(0);
  const TSettingsContainerActionListWrapper* w = c->GetActionListWrapper(0);
  w->ComboBox->SetSelectedStrId("mine.al");
  c->ControlChange(w->ComboBox);
  ASSERT_EQ(c->Controls[id].ValueStr, "mine.al");
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(frame); })) << "the window was not shown";
  auto stored = [&] {
    TDocINI ini;
    c->SaveSettings(ini, false);
    return ini.SaveToString();
  };
  auto openEditor = [&](TPaddingButton* AButton) -> TSettingsContainerActionListEditorSpr* {
    if (!VxClickOn(AButton)) return nullptr;
    if (!VxWaitFor([] { return FindTopLevel<TSettingsContainerActionListEditorSpr>() != nullptr; }, 30000))
      return nullptr;
    auto* e = FindTopLevel<TSettingsContainerActionListEditorSpr>();
    vx_input_detail::SettledScreenRect(e);
    return e;
  };

  // "mine" renamed to "mine2" in the editor and saved with Ctrl+S; the
  // question is answered with "Rename".
  {
    TClickAnswer rename("bt_yes");
    auto* e = openEditor(w->ButtonEditList);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(VxReplaceTextIn(e->NameEdit, "mine2"));
    ASSERT_TRUE(VxPressKey('s', wxMOD_CONTROL, e->NameEdit));
    ASSERT_TRUE(VxWaitFor([&] { return fs::exists(lists / "mine2.al") && !e->Modified; }, 30000));
    EXPECT_EQ(rename.Asked, 1);
    EXPECT_FALSE(fs::exists(lists / "mine.al"));
    EXPECT_EQ(w->ComboBox->SelectedStrId(), "mine2.al");
    EXPECT_EQ(WxToStr(w->ComboBox->GetValue()), "mine2");
    EXPECT_EQ(c->Controls[id].ValueStr, "mine2.al");
    EXPECT_EQ(c->Controls[id].ValueInt, kActionListTypeFile);
    EXPECT_EQ(c->ActionLists[0].ListName, "mine2.al");
    const std::string ini = stored();
    EXPECT_NE(ini.find("list=mine2.al\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find('\0'), std::string::npos) << "a NUL byte in the settings";
    // Esc closes the editor (nothing left to ask).
    ASSERT_TRUE(VxPressKey(WXK_ESCAPE, wxMOD_NONE, e));
    ASSERT_TRUE(VxWaitFor([] { return FindTopLevel<TSettingsContainerActionListEditorSpr>() == nullptr; }, 30000));
  }

  // With the default list chosen, a new list "fresh" saved in the editor.
  w->ComboBox->SetSelectedStrId("default");
  c->ControlChange(w->ComboBox);
  ASSERT_EQ(c->Controls[id].ValueStr, "default");
  {
    auto* e = openEditor(w->ButtonNewList);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ActionListType(), kActionListTypeNew);
    ASSERT_TRUE(VxReplaceTextIn(e->NameEdit, "fresh"));
    ASSERT_TRUE(VxPressKey('s', wxMOD_CONTROL, e->NameEdit));
    ASSERT_TRUE(VxWaitFor([&] { return fs::exists(lists / "fresh.al") && !e->Modified; }, 30000));
    EXPECT_EQ(w->ComboBox->SelectedStrId(), "fresh.al");
    EXPECT_EQ(c->Controls[id].ValueStr, "fresh.al");
    EXPECT_EQ(c->ActionLists[0].ListName, "fresh.al");
    const std::string ini = stored();
    EXPECT_NE(ini.find("list=fresh.al\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find('\0'), std::string::npos) << "a NUL byte in the settings";
    // The chooser still offers every list once.
    EXPECT_EQ(w->ComboBox->Count(), 3);
  }

  // A chooser left without a choice gives the record no value.
  w->ComboBox->SetSelection(wxNOT_FOUND);
  w->ComboBox->Clear();
  c->ControlChange(w->ComboBox);
  EXPECT_EQ(c->Controls[id].ValueStr, "fresh.al");
  EXPECT_EQ(stored().find('\0'), std::string::npos);

  delete c;
  VxRunPendingEvents();
  frame->Destroy();
  VxRunPendingEvents();
  std::error_code ec;
  fs::remove_all(base, ec);
}
