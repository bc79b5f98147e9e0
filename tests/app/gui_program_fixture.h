// Start-up and shutdown of the program's main window for GUI tests, shared by
// every test program that runs the real window.
//
// Include it (after VxGuiTestMain.h) in one source file of a test program.
// Before main() runs it gives the test program a temporary folder of its own
// (removed after the last test) and points XDG_CONFIG_HOME at its "config"
// subfolder, with the English interface, so that the program object reads
// and writes its settings there and never in the user's home.
//
//   VxStartProgram()   registers the program's classes and texts, creates and
//                      shows the main window as the program does (96 ppi),
//                      lets its start-up finish and closes the splash screen
//                      (unless asked to keep it), which would otherwise lie
//                      over the window's controls;
//   VxCloseProgram()   closes the window the user's way (close query, the
//                      program object saves on close) and waits until it is
//                      gone;
//   VxEndProgram()     destroys the window without asking (end of a test);
//   VxChooseProgramMenuItem(name)  chooses a menu item by real input;
//   VxTypeLinesOver(box, text)     types a text of lines over a box's text.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "AdvancedMemo.h"
#include "QNKDialogs.h"
#include "QNKSplash.h"
#include "VxLayout.h"
#include "VxDialogs.h"
#include "VxLineView.h"
#include "u_prog.h"
#include "VxMenuDriver.h"
#include "VxMenus.h"
#include "vx_waits.h"

namespace vx_program_detail {

inline std::filesystem::path MakeTempRoot() {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "vx-program-test-XXXXXX").string();
  const char* made = mkdtemp(tmpl.data());
  const fs::path p = made ? fs::path(made) : fs::temp_directory_path() / "vx-program-test";
  fs::create_directories(p / "config");
  setenv("XDG_CONFIG_HOME", (p / "config").c_str(), 1);
  setenv("LANG", "en_US.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  return p;
}

class TTempRootCleanup : public ::testing::Environment {
 public:
  explicit TTempRootCleanup(std::filesystem::path ARoot) : FRoot(std::move(ARoot)) {}
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(FRoot, ec);
  }

 private:
  std::filesystem::path FRoot;
};

}  // namespace vx_program_detail

// The test program's temporary folder; its "config" subfolder is the
// configuration home.
inline const std::filesystem::path& VxProgramTempRoot() {
  static const std::filesystem::path root = vx_program_detail::MakeTempRoot();
  return root;
}
inline std::filesystem::path VxProgramConfigHome() { return VxProgramTempRoot() / "config"; }
// The program's start settings file.
inline std::filesystem::path VxProgramStartFile() {
  return VxProgramConfigHome() / "Quendral" / "Vorlix" / "start.vxs";
}

inline ::testing::Environment* const VxProgramTempRootCleanup =
    ::testing::AddGlobalTestEnvironment(new vx_program_detail::TTempRootCleanup(VxProgramTempRoot()));

inline bool VxProgramEnded() { return prog == nullptr; }

// Answers the next run-time dialogs of the program (input and message forms
// built by the program) as a user does: AFill works the open form (reads it,
// types into it), then a real click on its OK button (or the button named)
// closes it. Clicked
// tells whether that click closed the dialog; a dialog it left open is
// cancelled so that the test ends instead of waiting in the modal loop.
class VxRunTimeDialogAnswer {
 public:
  using TFill = std::function<void(wxDialog* ADialog, TComponent* AForm)>;
  explicit VxRunTimeDialogAnswer(TFill AFill = nullptr, std::string AButton = "bt_ok")
      : FFill(std::move(AFill)), FButton(std::move(AButton)) {
    FPrevious = SetRunTimeDialogHook([this](wxDialog* d) {
      d->CallAfter([this, d] {
        // The form is worked once the X server shows it.
        EXPECT_TRUE(VxWaitFor([d] { return VxXShown(d); })) << "the dialog was not shown";
        TComponent* form = ComponentOf(d);
        if (FFill) FFill(d, form);
        Clicked = form && VxClickOn(dynamic_cast<TButton*>(form->FindComponent(FButton))) && !d->IsModal();
        if (d->IsModal()) d->EndModal(wxID_CANCEL);
      });
    });
  }
  ~VxRunTimeDialogAnswer() { SetRunTimeDialogHook(std::move(FPrevious)); }
  VxRunTimeDialogAnswer(const VxRunTimeDialogAnswer&) = delete;
  VxRunTimeDialogAnswer& operator=(const VxRunTimeDialogAnswer&) = delete;
  bool Clicked = false;

 private:
  TFill FFill;
  std::string FButton;
  TRunTimeDialogHook FPrevious;
};

// The bytes of a file (empty when it cannot be read).
inline std::string VxReadFileBytes(const std::filesystem::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts the program; returns once the X server shows its window (and, with
// ACloseSplash, once the splash is closed) where its start-up placement put
// it, so a drag or a picture right after sees a still window. The screen is
// taken to have APPI pixels per inch.
inline Tprog* VxStartProgram(bool ACloseSplash = true, int APPI = 96) {
  UProgRegister();
  SetScreenPPIOverride(APPI);
  std::string err;
  EXPECT_TRUE(CreateAndShowMainWindow(err)) << err;
  EXPECT_NE(prog, nullptr);
  if (!prog) return nullptr;
  if (ACloseSplash) {
    if (TSplashScreen* splash = CurrentSplashScreen()) splash->ImageClick();
    EXPECT_TRUE(VxWaitFor([] { return CurrentSplashScreen() == nullptr; })) << "the splash stayed";
  }
  EXPECT_TRUE(VxWaitFor([] { return prog && VxXShown(prog); })) << "the main window was not shown";
  EXPECT_TRUE(VxWaitFor([] { return !MainWindowPlacementPending(); })) << "the main window was never placed";
  // The program's move is done in the X server.
  VxSyncToolkitDisplay();
  // The calls the start queued (the footers' fitting) run before the test goes on.
  VxRunPendingEvents();
  return prog;
}

inline void VxCloseProgram() {
  if (!prog) return;
  prog->Close();
  EXPECT_TRUE(VxWaitFor(VxProgramEnded)) << "the program's window did not close";
  VxRunPendingEvents();
}

inline void VxEndProgram() {
  if (prog) {
    prog->Destroy();
    EXPECT_TRUE(VxWaitFor(VxProgramEnded)) << "the program's window was not destroyed";
    VxRunPendingEvents();
  }
  SetScreenPPIOverride(0);
}

// Chooses the program's menu item (given or named) as a user does (VxMenuDriver.h): an
// item of the menu bar by F10 and the arrow keys, with the focus in the
// active tab's first text box; an item of a text box's popup menu by a right
// click on that box (after a click on its tab when another tab is active; on
// its line view while it shows a large text) and the arrow keys.
// True once Return was pressed on the item; the test fails otherwise.
inline bool VxChooseProgramMenuItem(TMenuItem* item) {
  if (!prog || !item) {
    ADD_FAILURE() << "menu: no item";
    return false;
  }
  TMenuItem* root = item;
  while (root->Parent()) root = root->Parent();
  // A large text is shown by the box's line view, which takes the keys and
  // opens the box's menu.
  auto shown = [](TAdvancedMemo* ABox) {
    return ABox->IsLargeText() ? static_cast<wxWindow*>(ABox->LargeTextView()) : static_cast<wxWindow*>(ABox);
  };
  if (root == prog->MainMenu) {
    TAdvancedMemo* box = prog->pc->ActivePageIndex() == 0 ? prog->m_silben : prog->m_counter_in;
    return VxFocus(shown(box)) && VxChooseMenuBarItem(prog, prog->MainMenu, item);
  }
  const std::pair<TAdvancedMemo*, int> boxes[] = {
      {prog->m_silben, 0}, {prog->m_creator_out, 0}, {prog->m_counter_in, 1}, {prog->m_counter_out, 1}};
  for (const auto& [box, tab] : boxes)
    if (GetPopupMenu(box) == root) {
      if (prog->pc->ActivePageIndex() != tab && !VxClickTab(prog->pc, tab)) return false;
      return VxChoosePopupItem(shown(box), root, item);
    }
  ADD_FAILURE() << "menu: no text box of the program shows the menu of " << item->Name();
  return false;
}

inline bool VxChooseProgramMenuItem(const std::string& AName) {
  TMenuItem* item = prog ? prog->MenuItem(AName) : nullptr;
  if (!item) {
    ADD_FAILURE() << "menu: the program has no item " << AName;
    return false;
  }
  return VxChooseProgramMenuItem(item);
}

// Types AText over the whole text of ABox as a user does: the focus into
// the box, Ctrl+A, then the keys of each line with Return between the lines.
inline bool VxTypeLinesOver(wxWindow* ABox, const std::string& AText) {
  if (!VxFocus(ABox) || !VxPressKey('a', wxMOD_CONTROL, ABox)) return false;
  if (AText.empty()) return VxPressKey(WXK_DELETE, wxMOD_NONE, ABox);
  for (size_t start = 0; start <= AText.size();) {
    const size_t end = std::min(AText.find('\n', start), AText.size());
    if (end > start && !VxTypeText(AText.substr(start, end - start))) return false;
    if (end == AText.size()) break;
    if (!VxPressKey(WXK_RETURN, wxMOD_NONE, ABox)) return false;
    start = end + 1;
  }
  return true;
}

// Answers the program's save dialogs with AFile while it lives.
class TSaveAnswer {
 public:
  explicit TSaveAnswer(std::filesystem::path AFile) : FFile(std::move(AFile)) {
    FPrevious = SetFileDialogHandler([this](TFileDialog& d) {
      d.FileName = FFile.string();
      return true;
    });
  }
  ~TSaveAnswer() { SetFileDialogHandler(std::move(FPrevious)); }

 private:
  std::filesystem::path FFile;
  TFileDialogHandler FPrevious;
};
