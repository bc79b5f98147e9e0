// The action-list editor beside a window manager (openbox), as on every
// desktop: its questions stand over the editor, also the one that follows
// another question (the overwrite question after the Rename question), typed
// through with real keys and no pause between them; once they are answered
// the editor is in front of its owner and active again. In English and in
// Arabic.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxDialogChain.h"
#include "../platform/VxWindowManager.h"
#include "AdvancedEdit.h"
#include "IDComboBox.h"
#include "SettingsContainerActionListEditor.h"
#include "SprResGlobal.h"
#include "gui_actions_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

unsigned long XOf(wxWindow* AWindow) { return AWindow ? VxXWindowOf(AWindow->GetHandle()) : 0; }

std::string Describe(wxWindow* AWindow, wxWindow* AOther) {
  const unsigned long front = VxXFrameOf(XOf(AWindow)), behind = VxXFrameOf(XOf(AOther));
  int f = -1, b = -1;
  const std::vector<unsigned long> order = VxXStackingOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == front) f = static_cast<int>(i);
    if (order[i] == behind) b = static_cast<int>(i);
  }
  return "stack place " + std::to_string(f) + " against " + std::to_string(b) + ", active X window " +
         std::to_string(VxXActiveWindow()) + " (the window's " + std::to_string(XOf(AWindow)) + "), active for the " +
         "program: " + std::to_string(static_cast<wxTopLevelWindow*>(AWindow)->IsActive());
}

bool FrontAndActive(wxWindow* AWindow, wxWindow* AOther) {
  const unsigned long front = VxXFrameOf(XOf(AWindow)), behind = VxXFrameOf(XOf(AOther));
  int f = -1, b = -1;
  const std::vector<unsigned long> order = VxXStackingOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == front) f = static_cast<int>(i);
    if (order[i] == behind) b = static_cast<int>(i);
  }
  return f >= 0 && b >= 0 && f > b && VxXActiveWindow() == XOf(AWindow) &&
         static_cast<wxTopLevelWindow*>(AWindow)->IsActive();
}

}  // namespace

// A saved list renamed to the name of another saved list: Save asks whether
// to rename (Return: Rename), then whether to overwrite the other list
// (Return: Yes). Both questions stand over the editor, which stands in front
// of its owner meanwhile and is active again afterwards.
TEST(ActionEditorDesktop, TheQuestionAfterTheRenameQuestionStandsOverTheEditor) {
  ASSERT_TRUE(VxWindowManagerRunning());
  std::string t = testing::TempDir() + "vx_actions_desktop_XXXXXX";
  ASSERT_NE(mkdtemp(t.data()), nullptr);
  const fs::path folder = t;
  const std::unique_ptr<TActionListObj> types = MakeActionTypes();
  wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(700, 500));
  auto* combo = new TIDComboBox(nullptr, owner);
  combo->AddItem("Default List", "default", 2);
  owner->Show();
  TActionListEditorHost host;
  host.GetListComboBox = [combo](int32_t AIndex) { return AIndex == 5 ? combo : nullptr; };
  host.LoadActionList = [](int32_t, int32_t, const std::string&) { return true; };
  for (const int language : {0, 13}) {
    SCOPED_TRACE("language " + std::to_string(language));
    SprSetLanguage(static_cast<SprLanguageId>(language));
    std::ofstream(folder / "first.al") << "insert first\n";
    std::ofstream(folder / "taken.al") << "insert taken\n";
    wxWeakRef<TSettingsContainerActionListEditorSpr> e =
        OpenActionListEditor(owner, host, 3, 5, types.get(), folder.string(), "al", alListTypeFile,
                             (folder / "first.al").string(), 0, 0, language);
    ASSERT_TRUE(e);
    // The new name typed into the name field (the click makes the editor
    // active).
    ASSERT_TRUE(VxClickOn(e->NameEdit));
    ASSERT_TRUE(VxWaitFor([&] { return FrontAndActive(e, owner); }, 30000)) << Describe(e, owner);
    ASSERT_TRUE(VxPressKey('a', wxMOD_CONTROL, e->NameEdit));
    ASSERT_TRUE(VxTypeText("taken"));
    ASSERT_TRUE(VxWaitFor([&] { return e->NameEdit->Text() == "taken"; }, 30000)) << e->NameEdit->Text();
    VxDialogChain chain(XOf(e), XOf(owner), {{"key:Return"}, {"key:Return"}});
    ASSERT_TRUE(VxClickOn(e->SaveButton));
    ASSERT_TRUE(VxWaitFor([&] { return chain.Done(); }, 120000));
    ASSERT_TRUE(chain.Ok()) << chain.Failure();
    ASSERT_EQ(chain.Count(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(chain.Result(i).TransientFor, XOf(e))
          << (i ? "the overwrite question" : "the rename question") << " stands over another window";
      EXPECT_TRUE(chain.Result(i).OverInFront) << "the owner stands in front of the editor";
    }
    // Renamed onto the other list.
    EXPECT_TRUE(VxWaitFor([&] { return !fs::exists(folder / "first.al"); }, 30000));
    EXPECT_EQ(ReadFile(folder / "taken.al"), "insert first\n");
    EXPECT_TRUE(VxWaitFor([&] { return FrontAndActive(e, owner); }, 30000)) << "after the answers: " << Describe(e, owner);
    e->Destroy();
    EXPECT_TRUE(VxWaitFor([&] { return !e; })) << "the editor was not destroyed";
  }
  owner->Destroy();
  VxRunPendingEvents();
  std::error_code ec;
  fs::remove_all(folder, ec);
}
