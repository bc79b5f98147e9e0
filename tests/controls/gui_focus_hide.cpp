// A control that hides or disables itself while it has the keyboard focus
// hands the focus to the next control: the keys a user types next reach that
// control (GTK leaves the focus nowhere, and the window then hears no key).
//
// The classes that can hide or disable themselves are listed from the code
// by hiding_controls_from_code.py (every override of Show, Hide or Enable,
// and every class whose own code hides itself); each names the case that
// runs it, or why it needs none, so a new one nobody classified fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

#include "../app/vx_waits.h"
#include "../platform/VxCommandLines.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedMemo.h"
#include "SplitterPanel.h"
#include "VxLayout.h"
#include "VxStdCtrls.h"

namespace {

// A focused control between two edits; AGo hides or disables it.
struct TGoingCase {
  const char* Name;
  // Makes the control in AParent (AControl, placed by the check); returns
  // the window that takes the focus (the control, or a child of it).
  std::function<wxWindow*(wxWindow* AParent, wxWindow*& AControl)> Make;
  std::function<void(wxWindow* AControl)> Go;
};

const TGoingCase kCases[] = {
    {"edit hidden",
     [](wxWindow* P, wxWindow*& C) { return C = new TEdit(nullptr, P); },
     [](wxWindow* C) { C->Show(false); }},
    {"edit disabled",
     [](wxWindow* P, wxWindow*& C) { return C = new TEdit(nullptr, P); },
     [](wxWindow* C) { C->Enable(false); }},
    {"memo hidden",
     [](wxWindow* P, wxWindow*& C) { return C = new TAdvancedMemo(nullptr, P); },
     [](wxWindow* C) { static_cast<TAdvancedMemo*>(C)->Show(false); }},
    {"memo disabled",
     [](wxWindow* P, wxWindow*& C) { return C = new TAdvancedMemo(nullptr, P); },
     [](wxWindow* C) { static_cast<TAdvancedMemo*>(C)->Enable(false); }},
    {"splitter panel side hidden",
     [](wxWindow* P, wxWindow*& C) -> wxWindow* {
       auto* split = new TSplitterPanel(nullptr, P);
       C = split;
       auto* inner = new TEdit(nullptr, split->GetSide(0));
       inner->SetSize(4, 4, 100, 28);
       return inner;
     },
     [](wxWindow* C) { static_cast<TSplitterPanel*>(C)->GetSide(0)->Show(false); }},
};

// The classes the code lists (see hiding_controls_from_code.py), each with
// the cases that run it.
const std::map<std::string, std::vector<const char*>> kCasesOfClass = {
    {"TWinControl\toverrides Show", {"edit hidden"}},
    {"TWinControl\toverrides Enable", {"edit disabled"}},
    {"TAdvancedMemo\toverrides Show", {"memo hidden"}},
    {"TAdvancedMemo\toverrides Enable", {"memo disabled"}},
    {"TSplitterPanelSide\toverrides Show", {"splitter panel side hidden"}},
};

// The classes listed that need no case, and why.
const std::map<std::string, const char*> kNoCase = {
    {"TAdvancedMemo\thides itself",
     "its text box hands its place to its line view for a large text, and the view takes the focus the box had"},
    {"TSplitterPanelSide\thides itself",
     "a side made or moved onto a panel whose sides are taken hides itself through its Show (the case above)"},
    {"TCollapsibleSplitterPanelSide\thides itself",
     "hides itself while it is made, on a panel whose sides are taken: nothing in it can have the focus yet"},
    {"TTabPanelTab\thides itself", "a new page hides itself while it is made: nothing in it can have the focus yet"},
    {"TSOWindow\thides itself", "a top-level window closing: the window manager gives the focus to another window"},
    {"TSplashScreen\thides itself", "a top-level window closing: the window manager gives the focus to another window"},
    {"TQNDFormAdapter\toverrides Hide", "hides the program's main window, a top-level window"},
};

std::vector<std::string> ClassesFromCode() {
  std::vector<std::string> list;
  const std::string cmd = std::string("/usr/bin/python3 ") + VX_SOURCE_DIR +
                          "/tests/controls/hiding_controls_from_code.py " + VX_SOURCE_DIR;
  for (const std::string& line : VxCommandLines(cmd)) {
    // Class, way; the place is left out of the key.
    const size_t second = line.find('\t', line.find('\t') + 1);
    if (second != std::string::npos) list.push_back(line.substr(0, second));
  }
  return list;
}

}  // namespace

TEST(FocusHide, EveryControlThatHidesItselfPassesTheFocusOn) {
  const std::vector<std::string> classes = ClassesFromCode();
  ASSERT_GE(classes.size(), 5u) << "hiding_controls_from_code.py listed nothing";
  std::set<std::string> caseNames, listed;
  for (const TGoingCase& c : kCases) caseNames.insert(c.Name);
  for (const std::string& k : classes) {
    listed.insert(k);
    const auto cases = kCasesOfClass.find(k);
    if (cases != kCasesOfClass.end()) {
      for (const char* name : cases->second) EXPECT_TRUE(caseNames.count(name)) << k << ": no case \"" << name << "\"";
    } else if (!kNoCase.count(k)) {
      ADD_FAILURE() << k << " can hide or disable itself: run it in a case, or say why it needs none";
    }
  }
  for (const auto& k : kCasesOfClass) EXPECT_TRUE(listed.count(k.first)) << k.first << " is no longer in the code";
  for (const auto& k : kNoCase) EXPECT_TRUE(listed.count(k.first)) << k.first << " is no longer in the code";

  for (const TGoingCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "focus", wxPoint(0, 0));
    auto* panel = new wxPanel(frame);
    frame->SetClientSize(500, 300);
    auto* before = new TEdit(nullptr, panel);
    before->SetSize(10, 10, 200, 28);
    wxWindow* control = nullptr;
    wxWindow* focusTarget = c.Make(panel, control);
    control->SetSize(10, 50, 300, 120);
    auto* after = new TEdit(nullptr, panel);
    after->SetSize(10, 200, 200, 28);
    frame->Show();
    ASSERT_TRUE(VxRaiseAndWait(frame));
    ASSERT_TRUE(VxWaitControlPlaced(after));
    ASSERT_TRUE(VxFocus(focusTarget));
    c.Go(control);
    VxRunPendingEvents(50);
    // The next control has the focus, and a typed key reaches it.
    if (VxExpectFocusIn(after)) {
      EXPECT_TRUE(VxTypeText("k"));
      EXPECT_TRUE(VxWaitFor([&] { return after->Text() == "k"; })) << "the key reached no control";
    }
    frame->Destroy();
    VxRunPendingEvents();
  }
}
