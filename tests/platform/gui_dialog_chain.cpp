// The dialog chain driver beside a window manager (openbox), on a machine
// too busy to answer its queries at once: the chain's queries of the window
// manager's state are held back until the dialog that the test opens right
// after making the chain is shown and active. The chain still finds the
// dialog as its step's window, types its key into it, and the dialog
// closes on that key.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "VxDialogChain.h"
#include "VxGuiTestMain.h"
#include "VxWindowManager.h"

namespace fs = std::filesystem;

namespace {

class DialogChain : public VxMainWindowTest {};

// While it lives, every xprop that a process of this program starts waits
// until Release() (it stands first in PATH and hands on to the real xprop
// once its gate file is gone).
class XpropGate {
 public:
  XpropGate() {
    FDir = fs::temp_directory_path() / ("vx_xprop_gate_" + std::to_string(::getpid()));
    fs::create_directories(FDir);
    FGate = FDir / "closed";
    std::ofstream(FGate) << "";
    FReal = Which("xprop");
    {
      std::ofstream script(FDir / "xprop");
      script << "#!/bin/sh\nwhile [ -e '" << FGate.string() << "' ]; do sleep 0.05; done\nexec '" << FReal
             << "' \"$@\"\n";
    }
    fs::permissions(FDir / "xprop", fs::perms::owner_all);
    FPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (FDir.string() + ":" + FPath).c_str(), 1);
  }
  ~XpropGate() {
    Release();
    setenv("PATH", FPath.c_str(), 1);
    std::error_code ec;
    fs::remove_all(FDir, ec);
  }
  XpropGate(const XpropGate&) = delete;
  XpropGate& operator=(const XpropGate&) = delete;
  bool Real() const { return !FReal.empty(); }
  void Release() {
    std::error_code ec;
    fs::remove(FGate, ec);
  }

 private:
  // The program AName in PATH, empty when there is none.
  static std::string Which(const char* AName) {
    const std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (size_t from = 0; from <= dirs.size();) {
      const size_t to = std::min(dirs.find(':', from), dirs.size());
      const fs::path candidate = fs::path(dirs.substr(from, to - from)) / AName;
      if (to > from && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
      from = to + 1;
    }
    return "";
  }
  fs::path FDir, FGate;
  std::string FPath, FReal;
};

}  // namespace

// The chain is made and the dialog opened at once, as a test does before
// its click; the chain's first look at the screen comes only once the
// dialog is the active window.
TEST_F(DialogChain, FindsADialogThatIsActiveBeforeItsFirstLook) {
  XpropGate gate;
  ASSERT_TRUE(gate.Real()) << "no xprop to hand on to";
  const unsigned long main = VxXWindowOf(FMain->GetHandle());
  ASSERT_TRUE(VxWaitFor([&] { return VxXActiveWindow() == main; }, 30000)) << "the main window is not active";
  VxDialogChain chain(main, main, {{"key:Escape"}});
  wxDialog dialog(FMain, wxID_ANY, "chain step", wxDefaultPosition, wxDefaultSize,
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxTextCtrl(&dialog, wxID_ANY), 0, wxEXPAND | wxALL, 10);
  // Escape closes a dialog through its Cancel button.
  sizer->Add(dialog.CreateButtonSizer(wxCANCEL), 0, wxEXPAND | wxALL, 10);
  dialog.SetSizerAndFit(sizer);
  bool active = false;
  dialog.CallAfter([&] {
    const unsigned long x = VxXWindowOf(dialog.GetHandle());
    active = VxWaitFor([&] { return x && VxXActiveWindow() == x; }, 30000);
    gate.Release();
  });
  const int answer = dialog.ShowModal();
  EXPECT_TRUE(active) << "the window manager did not make the dialog active";
  ASSERT_TRUE(VxWaitFor([&] { return chain.Done(); }, 120000));
  EXPECT_TRUE(chain.Ok()) << chain.Failure();
  EXPECT_EQ(answer, wxID_CANCEL);
  EXPECT_EQ(chain.Count(), 1u);
  EXPECT_EQ(chain.Result(0).Window, VxXWindowOf(dialog.GetHandle()));
  EXPECT_EQ(chain.Result(0).TransientFor, main);
}
