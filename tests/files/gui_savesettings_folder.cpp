// The folder button of the save-settings panel opens the library's folder
// dialog with the captions of the interface language, by real clicks: OK
// brings the chosen folder into the panel, Cancel leaves the old one. The
// dialog is installed by linking the file views alone: the test never calls
// the installing function.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "../platform/VxGuiTestMain.h"
#include "QNKDirSelectDialog.h"
#include "SaveSettingsContainerSpr.h"
#include "SprResGlobal.h"
#include "VxLayout.h"

namespace fs = std::filesystem;

namespace {

// The shown folder dialog among the program's top-level windows.
TDirSelectForm* ShownFolderDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* f = dynamic_cast<TDirSelectForm*>(w); f && f->IsShown()) return f;
  return nullptr;
}

// The first child of AParent (at any depth) of type T for which APred holds.
template <class T>
T* FindChildWhere(wxWindow* AParent, const std::function<bool(T*)>& APred) {
  for (wxWindow* c : AParent->GetChildren()) {
    if (auto* t = dynamic_cast<T*>(c); t && APred(t)) return t;
    if (T* t = FindChildWhere<T>(c, APred)) return t;
  }
  return nullptr;
}

TButton* ButtonCaptioned(wxWindow* AForm, const std::string& ACaption) {
  return FindChildWhere<TButton>(AForm, [&](TButton* b) { return b->Caption() == ACaption && b->IsShown(); });
}

// Clicks AButton and, once the folder dialog shows (as a modal top-level
// window), works it with AWork, which ends it by a click on OK or Cancel.
// False when no such dialog showed.
bool ClickAndWorkFolderDialog(wxWindow* AButton, const std::function<void(TDirSelectForm*)>& AWork) {
  bool seen = false, working = false;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (working || seen) return;
    TDirSelectForm* f = ShownFolderDialog();
    if (!f && std::chrono::steady_clock::now() > giveUp) {
      // Another dialog (or none) opened: it is cancelled with Escape (a
      // toolkit's native dialog is no window of ours), so that the test
      // fails instead of waiting in that dialog's modal loop.
      timer.Stop();
      ADD_FAILURE() << "no folder dialog of the library showed";
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) d->EndModal(wxID_CANCEL);
      (void)std::system(
          "for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do "
          "xdotool windowfocus --sync $w key Escape >/dev/null 2>&1; done");
      return;
    }
    if (!f || !f->IsModal()) return;
    working = seen = true;
    EXPECT_TRUE(VxWaitWindowSettled(f)) << "the folder dialog did not come on the screen";
    AWork(f);
    // A dialog the work left open is a failure, ended so that the test goes on.
    if (ShownFolderDialog() == f && f->IsModal()) {
      ADD_FAILURE() << "the folder dialog stayed open";
      f->EndModal(wxID_CANCEL);
    }
    working = false;
  });
  timer.Start(40);
  EXPECT_TRUE(VxClickOn(AButton));
  VxWaitFor([&] { return (seen || !timer.IsRunning()) && !working && !ShownFolderDialog(); }, 60000);
  timer.Stop();
  return seen;
}

class SaveSettingsFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("vx_savefolder_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "alpha");
    fs::create_directories(root_ / "beta");
    SprSetLanguage(1);  // German: the captions must come from the text table
    frame_ = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(20, 20), wxSize(520, 520));
    auto* panel = new wxPanel(frame_);
    panel_ = new TSaveSettingsContainerSpr(nullptr, panel);
    panel_->SetSize(ScaleDesign(420), ScaleDesign(300));
    panel_->SetLanguage(1);
    frame_->Show();
    ASSERT_TRUE(VxWaitWindowSettled(frame_)) << "the panel's window did not come on the screen";
  }
  void TearDown() override {
    frame_->Destroy();
    VxRunPendingEvents();
    SprSetLanguage(0);
    fs::remove_all(root_);
  }
  std::string P(const std::string& ARel) const { return (root_ / ARel).string(); }

  fs::path root_;
  wxFrame* frame_ = nullptr;
  TSaveSettingsContainerSpr* panel_ = nullptr;
};

}  // namespace

TEST_F(SaveSettingsFolderTest, OkBringsTheChosenFolderIntoThePanel) {
  ASSERT_NE(SprRes(537), "Select Directory");
  panel_->SetValFolder(P("alpha"));
  const bool shown = ClickAndWorkFolderDialog(panel_->FolderButton(), [&](TDirSelectForm* f) {
    EXPECT_EQ(WxToStr(f->GetTitle()), SprRes(537));
    EXPECT_TRUE(ButtonCaptioned(f, SprRes(205)));  // Cancel in German
    // The dialog opened at the panel's folder.
    TEdit* path = FindChildWhere<TEdit>(f, [](TEdit* e) { return e->IsShown(); });
    ASSERT_TRUE(path);
    EXPECT_EQ(path->Text(), P("alpha"));
    ASSERT_TRUE(VxReplaceTextIn(path, P("beta")));
    EXPECT_TRUE(VxClickOn(ButtonCaptioned(f, SprRes(197))));
  });
  EXPECT_TRUE(shown) << "the folder button did not open the library's folder dialog";
  EXPECT_EQ(panel_->ValFolder(), P("beta"));
  EXPECT_EQ(panel_->FolderBox()->Text(), P("beta"));
}

// Cancel leaves the panel's folder as it was, for a folder that exists and
// for one that does not (the dialog then opens at its own start folder).
TEST_F(SaveSettingsFolderTest, CancelLeavesTheFolder) {
  for (const std::string& before : {P("alpha"), P("no/such/folder")}) {
    SCOPED_TRACE(before);
    panel_->SetValFolder(before);
    const bool shown = ClickAndWorkFolderDialog(panel_->FolderButton(), [&](TDirSelectForm* f) {
      TEdit* path = FindChildWhere<TEdit>(f, [](TEdit* e) { return e->IsShown(); });
      ASSERT_TRUE(path);
      EXPECT_EQ(path->Text() == before, before == P("alpha"));
      ASSERT_TRUE(VxReplaceTextIn(path, P("beta")));
      EXPECT_TRUE(VxClickOn(ButtonCaptioned(f, SprRes(205))));
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(panel_->ValFolder(), before);
    EXPECT_EQ(panel_->FolderBox()->Text(), before);
  }
}
