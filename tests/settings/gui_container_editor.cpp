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

#include "../platform/VxGuiTestMain.h"
#include "AdvancedMemo.h"
#include "IDComboBox.h"
#include "PaddingButton.h"
#include "QNKActionLists.h"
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
  VxRunPendingEvents(100);

  // A real click on "Edit...".
  wxUIActionSimulator sim;
  const wxRect r = w->ButtonEditList->GetScreenRect();
  sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
  VxRunPendingEvents(30);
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
  VxRunPendingEvents(50);
  EXPECT_EQ(ReadFile(base / "actionlists" / "mine.al"), "Sort 7\nSort 8\n");
  EXPECT_EQ(w->ListView->GetItemCount(), 2) << "the container shows the saved list";

  // A language switch reaches the open editor without harm.
  SprSetLanguage(1);
  c->SetLanguage(1);
  VxRunPendingEvents(20);
  SprSetLanguage(0);
  c->SetLanguage(0);

  // The container goes first: the editor goes with it.
  delete c;
  VxRunPendingEvents(50);
  EXPECT_FALSE(editorRef) << "the editor outlived its container";
  frame->Destroy();
  VxRunPendingEvents(20);
  std::error_code ec;
  fs::remove_all(base, ec);
}
