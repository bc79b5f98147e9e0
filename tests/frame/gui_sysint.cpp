// The system-integration dialogs under Xvfb: on Linux the Send-To dialog
// reports "Inactive" and the other two stop at the administrator question;
// with a stand-in back end that grants everything, the auto-start and
// file-association dialogs run their changes.
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "ColumnLabel.h"
#include "PaddingButton.h"
#include "QNKDialogs.h"
#include "QNKSystemIntegration.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "VxLayout.h"
#include "VxStdCtrls.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxInputDriver.h"

namespace {

// Records the back end's calls; administrator and every change as asked.
class TRecordingBackend : public ISystemIntegrationBackend {
 public:
  // Also gates GetAutostartEntry below: without rights no stored entry is found.
  bool Admin = false;
  // The result the change calls return; they are recorded in Calls either way, so a failed change
  // can still be checked.
  bool Succeed = true;
  // One value for all extensions: each row of the associations dialog sees the same program.
  std::string Associated = NotGivenStr();
  std::vector<std::string> Calls;
  bool IsRunningAsAdministrator() override { return Admin; }
  // Records the wish and returns, so the test process goes on after a "yes" to the administrator
  // question.
  void RestartAsAdministrator(const std::string& AParams) override { Calls.push_back("restart " + AParams); }
  // Recorded as, for example, "write MyProg '' user" or "delete MyProg '' all"; the unnamed second
  // argument is left out of the record.
  bool SetAutostartEntry(const std::string& AName, const std::string&, const std::string& AParams, bool AAll,
                         bool ADelete) override {
    Calls.push_back(std::string(ADelete ? "delete " : "write ") + AName + " '" + AParams + "' " + (AAll ? "all" : "user"));
    return Succeed;
  }
  // An entry exists for all users only, and only with Admin set. AParams is filled in before the
  // result is known, so it is also set when false is returned.
  bool GetAutostartEntry(const std::string&, const std::string&, bool AAll, std::string& AParams) override {
    AParams = AAll ? "-tray" : "";
    return AAll && Admin;
  }
  // On success the new program becomes the answer of GetAssociatedProgram, which lets the dialog
  // show the change when it asks again; on failure the old one stays.
  bool AssociateFileType(const std::string& AExt, const std::string& ADesc, const std::string& AExe,
                         const std::string&, const std::string& AParams, const std::string&, bool) override {
    Calls.push_back("associate " + AExt + " '" + ADesc + "' " + AExe + " " + AParams);
    if (Succeed) Associated = AExe;
    return Succeed;
  }
  // Puts Associated back to its start value, whatever Succeed says.
  bool RemoveFileAssociation(const std::string& AExt, bool) override {
    Calls.push_back("remove " + AExt);
    Associated = NotGivenStr();
    return Succeed;
  }
  std::string GetAssociatedProgram(const std::string&) override { return Associated; }
};

// Hooks and back end are global and outlive a test. The hooks capture locals of the test body by
// reference, so TearDown must take them off before another test opens a dialog. The language is
// set first because the tests compare literal English captions.
struct TSysInt : ::testing::Test {
  void SetUp() override { SprSetLanguage(0); }
  void TearDown() override {
    SetSystemIntegrationDialogHook(nullptr);
    SetRunTimeDialogHook(nullptr);
    SetSystemIntegrationBackend(nullptr);
  }
};

// Gives null when the component found is not a T, which the tests use to check that a control is
// absent. AWindow itself must be a TComponent, as its cast is used without a check.
template <class T>
T* Find(wxWindow* AWindow, const std::string& AName) {
  return dynamic_cast<T*>(dynamic_cast<TComponent*>(AWindow)->FindComponent(AName));
}

TEST_F(TSysInt, SendToDialogOnLinuxStaysInactive) {
  int shown = 0;
  SetSystemIntegrationDialogHook([&](wxDialog* d) {
    // Counted because the checks live in the hook: if it were never called, they would be skipped
    // without a failure.
    ++shown;
    // Posted to the event queue, so the checks run from the event loop after the hook has
    // returned. The pointer is captured by value, since the hook's parameter is gone by then.
    d->CallAfter([d] {
      EXPECT_EQ(d->GetTitle(), "Context Menu");
      auto* status = Find<TColumnLabel>(d, "cl_sendto");
      auto* add = Find<TButton>(d, "bt_sendto_add");
      auto* remove = Find<TButton>(d, "bt_sendto_remove");
      ASSERT_TRUE(status && add && remove);
      EXPECT_EQ(status->Caption(), "Status: \t\\b\\c9B0000 Inactive");
      // The tab splits the caption into two cells; \b makes the second bold and \c with six hex
      // digits gives its colour, here 9B0000.
      const auto cells = status->PaintLayout();
      ASSERT_EQ(cells.size(), 2u);
      EXPECT_TRUE(cells[1].Bold);
      EXPECT_EQ(cells[1].Color, 0x9B0000u);
      EXPECT_TRUE(add->IsEnabled());
      EXPECT_FALSE(remove->IsEnabled());
      add->Click();  // changes nothing on Linux
      EXPECT_EQ(status->Caption(), "Status: \t\\b\\c9B0000 Inactive");
      EXPECT_TRUE(add->IsEnabled());
      EXPECT_GE(d->GetClientSize().x, 400);
      d->Close();
    });
  });
  ShowContextMenuDialog("Vorlix", "Vorlix", "Vorlix", "/usr/bin/vorlix");
  EXPECT_EQ(shown, 1);
}

// The buttons beside a status line keep a vertical padding of 4 design
// pixels and a status line without text is 21 high, scaled to the screen
// once (at 144 pixels per inch: 6 and 32).
TEST_F(TSysInt, PaddingsAndStatusLinesAreDesignSizes) {
  // At 96 a size scaled twice looks the same as one scaled once; at 144 the padding of 4 would
  // come out as 9 instead of 6.
  for (const int ppi : {96, 144}) {
    // Set before the dialog is built, as its controls take their sizes from it.
    SetScreenPPIOverride(ppi);
    SCOPED_TRACE(std::to_string(ppi) + " ppi");
    int shown = 0;
    SetSystemIntegrationDialogHook([&](wxDialog* d) {
      ++shown;
      d->CallAfter([d] {
        auto* add = Find<TPaddingButton>(d, "bt_sendto_add");
        ASSERT_TRUE(add);
        EXPECT_EQ(add->PaddingVertical(), ScaleDesign(4));
        auto* empty = new TColumnLabel(nullptr, d);
        EXPECT_EQ(empty->GetSize().y, ScaleDesign(21));
        d->Close();
      });
    });
    ShowContextMenuDialog("Vorlix", "Vorlix", "Vorlix", "/usr/bin/vorlix");
    EXPECT_EQ(shown, 1);
  }
  // TearDown does not reset the override, so it is taken off here for the tests that follow.
  SetScreenPPIOverride(0);
}

TEST_F(TSysInt, AutostartAndAssociationsStopAtTheAdministratorQuestion) {
  auto owned = std::make_unique<TRecordingBackend>();
  // The back end's ownership moves away in the next line; this pointer may be used only until
  // another back end is set.
  TRecordingBackend* backend = owned.get();
  SetSystemIntegrationBackend(std::move(owned));
  int dialogs = 0;
  SetSystemIntegrationDialogHook([&](wxDialog* d) {
    ++dialogs;
    // No dialog is expected here; one that opens all the same is ended at once, so that the test
    // fails on the count and does not wait for an answer.
    d->CallAfter([d] { d->EndModal(mrCancel); });
  });
  std::vector<std::string> questions;
  std::string answer = "bt_no";
  SetRunTimeDialogHook([&](wxDialog* d) {
    questions.push_back(WxToStr(d->GetTitle()));
    // The answer is read when the posted click runs, so the loop below can change it between
    // rounds.
    d->CallAfter([d, &answer] { Find<TButton>(d, answer)->Click(); });
  });
  TKeyValueArrayObj ext;
  ext.Add("vxs", "Settings");
  // Two dialogs in each of two rounds make four questions; only the "yes" round asks for a
  // restart, once for each dialog.
  for (const char* a : {"bt_no", "bt_yes"}) {
    answer = a;
    ShowAutostartDialog("Vorlix", "/usr/bin/vorlix", 7, 0);
    ShowFileAssociationsDialog("Vorlix", "/usr/bin/vorlix", ext);
  }
  EXPECT_EQ(questions, (std::vector<std::string>{"Information", "Information", "Information", "Information"}));
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(backend->Calls, (std::vector<std::string>{"restart -wait750", "restart -wait750"}));
  // The Linux state of auto start.
  SetSystemIntegrationBackend(nullptr);
  const TAutostartState s = GetAutostartState("Vorlix", "/usr/bin/vorlix", 1);
  EXPECT_EQ(s.Option, siAutoStartOff);
  EXPECT_FALSE(s.ForAllUsers);
  // Blanks are dropped inside the name as well as at its ends.
  EXPECT_EQ(AutostartEntryName("  My Prog Name "), "MyProgName");
}

TEST_F(TSysInt, AutostartDialogWithRights) {
  auto owned = std::make_unique<TRecordingBackend>();
  TRecordingBackend* backend = owned.get();
  backend->Admin = true;
  SetSystemIntegrationBackend(std::move(owned));
  VxMessageBoxAnswerer boxes;
  // Captured by reference: the same hook serves both runs, and this must match the third argument
  // of ShowAutostartDialog.
  int options = 3;
  SetSystemIntegrationDialogHook([&](wxDialog* d) {
    d->CallAfter([d, &options] {
      EXPECT_EQ(d->GetTitle(), "Auto Start Settings");
      auto* tray = Find<TRadioButton>(d, "rb_autostart_tray");
      auto* normal = Find<TRadioButton>(d, "rb_autostart_normal");
      auto* all = Find<TRadioButton>(d, "rb_allusers");
      EXPECT_NE(Find<TRadioButton>(d, "rb_autostart_off"), nullptr);
      EXPECT_EQ(tray != nullptr, options == 7);
      if (options == 3) {
        // Found for all users with "-tray", but no tray choice: nothing checked in the first group but off.
        normal->SetChecked(true);
        // The stored entry is one for all users; this run moves the choice to the current user,
        // hence "user" in the write below.
        all->SetChecked(false);
        Find<TRadioButton>(d, "rb_currentuser")->SetChecked(true);
      } else {
        // Comes from GetAutostartEntry, which with rights reports "-tray" for all users.
        EXPECT_TRUE(tray->Checked());  // the stored state
        EXPECT_TRUE(all->Checked());
      }
      Find<TButton>(d, "bt_save")->Click();
    });
  });
  ShowAutostartDialog("My Prog", "/opt/myprog", 3, 0);
  // Saving deletes the entries of both scopes before it writes the chosen one, so switching from
  // all users to the current user leaves no second entry behind.
  EXPECT_EQ(backend->Calls, (std::vector<std::string>{"delete MyProg '' all", "delete MyProg '' user",
                                                      "write MyProg '' user"}));
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Caption, "Information");
  backend->Calls.clear();
  // The write is still attempted and recorded, but its result turns the closing box into an error.
  backend->Succeed = false;
  options = 7;
  ShowAutostartDialog("My Prog", "/opt/myprog", 7, 0);
  // Nothing was changed in the dialog this time, so the loaded state is written back.
  EXPECT_EQ(backend->Calls.back(), "write MyProg '-tray' all");
  ASSERT_EQ(boxes.Requests.size(), 2u);
  EXPECT_EQ(boxes.Requests[1].Caption, "Error");
}

TEST_F(TSysInt, FileAssociationsWithRights) {
  auto owned = std::make_unique<TRecordingBackend>();
  TRecordingBackend* backend = owned.get();
  backend->Admin = true;
  // Neither row belongs to this program at first, so associating has to ask before it replaces the
  // other one.
  backend->Associated = "/usr/bin/other";
  SetSystemIntegrationBackend(std::move(owned));
  VxMessageBoxAnswerer boxes;
  SetRunTimeDialogHook([](wxDialog* d) { d->CallAfter([d] { Find<TButton>(d, "bt_yes")->Click(); }); });
  SetSystemIntegrationDialogHook([&](wxDialog* base) {
    base->CallAfter([base, backend] {
      auto* d = dynamic_cast<TSystemIntegrationFileAssociationsDialog*>(base);
      ASSERT_NE(d, nullptr);
      ASSERT_EQ(d->Rows().size(), 2u);
      const auto& row = d->Rows()[0];
      // The third line starts with a blank cell, which puts the path in the second column, under
      // the status.
      EXPECT_EQ(row.StatusLabel->Caption(),
                "File Extension:\tVXS\nStatus: \t\\b\\c9B0000 Associated with another program\n \t/usr/bin/other");
      EXPECT_TRUE(row.AssociateButton->IsEnabled());
      EXPECT_FALSE(row.DeleteButton->IsEnabled());
      d->AssociateButtonClick(row.AssociateButton);  // asks first (answered yes), then associates
      EXPECT_EQ(row.StatusLabel->Caption(), "File Extension:\tVXS\nStatus: \t\\b\\c007500 Associated");
      EXPECT_FALSE(row.AssociateButton->IsEnabled());
      EXPECT_TRUE(row.DeleteButton->IsEnabled());
      // The same handler serves both buttons of a row and tells them apart by the button it is
      // given.
      d->AssociateButtonClick(row.DeleteButton);
      // The description is the program's name joined with the value from the list: "Vorlix" and
      // "Settings".
      EXPECT_EQ(backend->Calls, (std::vector<std::string>{"associate vxs 'Vorlix Settings' /usr/bin/vorlix \"%1\"",
                                                          "remove vxs"}));
      d->bt_close->Click();
    });
  });
  TKeyValueArrayObj ext;
  ext.Add("vxs", "Settings");
  ext.Add("txt", "Syllable list");
  ShowFileAssociationsDialog("Vorlix", "/usr/bin/vorlix", ext);
  // One box for each result; the question before associating went through the run-time dialog hook
  // and is not counted here.
  ASSERT_EQ(boxes.Requests.size(), 2u);
  EXPECT_EQ(boxes.Requests[0].Text, "The file extension VXS has been associated with this program successfully.");
  EXPECT_EQ(boxes.Requests[1].Text, "The association has been deleted successfully.");
}

// Where a control stands in its dialog's client area, read from the screen.
wxRect PlaceInDialog(wxWindow* AControl) {
  // Screen coordinates make the result independent of the panels in between: a control at (110,
  // 250) in a dialog whose client area starts at (100, 200) stands at (10, 50).
  wxWindow* d = wxGetTopLevelParent(AControl);
  const wxPoint origin = d->ClientToScreen(wxPoint(0, 0));
  const wxRect r = AControl->GetScreenRect();
  return wxRect(r.GetTopLeft() - origin, r.GetSize());
}

// Both dialogs keep a margin of 10 pixels at the left and the right of
// their content, and a status label of two or three lines stands above its
// row of buttons, 8 pixels apart; read back after the dialogs are laid out
// and shown.
TEST_F(TSysInt, DialogsKeepTheirMarginsAndStatusLinesStayAboveTheButtons) {
  int shown = 0;
  SetSystemIntegrationDialogHook([&](wxDialog* d) {
    ++shown;
    d->CallAfter([d] {
      EXPECT_TRUE(VxWaitWindowSettled(d)) << "the dialog did not come on the screen";
      const int width = d->GetClientSize().x;
      auto* client = Find<TRawPanel>(d, "pa_client");
      ASSERT_NE(client, nullptr);
      // For a client area 400 wide the panel covers 10 to 389, 380 pixels. Its height is compared
      // with itself, so only place and width are checked.
      EXPECT_EQ(client->GetRect(), wxRect(10, 0, width - 20, client->GetSize().y));
      auto* status = Find<TColumnLabel>(d, "cl_sendto");
      auto* add = Find<TButton>(d, "bt_sendto_add");
      ASSERT_TRUE(status && add);
      EXPECT_EQ(PlaceInDialog(status).x, 10) << "\"Status:\" at the margin";
      EXPECT_EQ(PlaceInDialog(add).x, 10) << "\"Add\" at the margin";
      // GetBottom is the last pixel row inside the panel; one more is the height the dialog needs
      // to show it whole.
      EXPECT_GE(d->GetClientSize().y, client->GetRect().GetBottom() + 1);
      // The picture is taken from the screen by another process, so painting must have reached the
      // X server first.
      VxPaintAndSync();
      const std::string shot = VxScreenshotDir() + "/sysint_sendto.png";
      EXPECT_EQ(std::system(("import -window root " + shot).c_str()), 0) << "ImageMagick's import is needed";
      d->Close();
    });
  });
  ShowContextMenuDialog("Vorlix", "Vorlix", "Vorlix", "/usr/bin/vorlix");
  EXPECT_EQ(shown, 1);

  auto owned = std::make_unique<TRecordingBackend>();
  owned->Admin = true;
  // Another program gives the label its third line, the path, in both rows.
  owned->Associated = "/usr/bin/other";
  SetSystemIntegrationBackend(std::move(owned));
  SetSystemIntegrationDialogHook([&](wxDialog* base) {
    ++shown;
    base->CallAfter([base] {
      EXPECT_TRUE(VxWaitWindowSettled(base)) << "the dialog did not come on the screen";
      auto* d = dynamic_cast<TSystemIntegrationFileAssociationsDialog*>(base);
      ASSERT_NE(d, nullptr);
      const int width = d->GetClientSize().x;
      EXPECT_EQ(d->pa_client->GetRect().x, 10);
      EXPECT_EQ(d->pa_client->GetSize().x, width - 20);
      // GetRight is inclusive: at a width of 400 the button's last column is 389, and 390 is 400
      // less the margin.
      EXPECT_EQ(PlaceInDialog(d->bt_close).GetRight() + 1, width - 10) << "\"Close\" 10 pixels from the right";
      for (const auto& row : d->Rows()) {
        const wxRect label = PlaceInDialog(row.StatusLabel);
        // The buttons' common panel is measured, not the single button.
        const wxRect buttons = PlaceInDialog(row.AssociateButton->GetParent());
        EXPECT_EQ(label.x, 10);
        // A label ending at pixel row 39 and buttons starting at 48 leave rows 40 to 47 free: 48 -
        // 39 - 1 = 8.
        EXPECT_EQ(buttons.y - label.GetBottom() - 1, 8) << row.Extension;
        // A label lower than its preferred height would cut off its last line.
        EXPECT_EQ(label.height, row.StatusLabel->PreferredHeight()) << row.Extension;
      }
      EXPECT_GE(d->GetClientSize().y, d->pa_client->GetRect().GetBottom() + 1) << "the last row is cut off";
      VxPaintAndSync();
      const std::string shot = VxScreenshotDir() + "/sysint_associations.png";
      EXPECT_EQ(std::system(("import -window root " + shot).c_str()), 0) << "ImageMagick's import is needed";
      VxClickOn(d->bt_close);
    });
  });
  TKeyValueArrayObj ext;
  ext.Add("vxs", "Settings");
  ext.Add("txt", "Syllable list");
  ShowFileAssociationsDialog("Vorlix", "/usr/bin/vorlix", ext);
  // The count goes on from the first dialog, so 2 means that each was shown once.
  EXPECT_EQ(shown, 2);
}

}  // namespace
