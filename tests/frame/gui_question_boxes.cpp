// The question and message dialogs built at run time (QuestionDialog,
// AskYesNo, AskQuestion, QuestionFormDialog, MessageDialog) beside a window
// manager (openbox), answered with real keys where the window manager put
// the focus: Return presses the default button (Yes, OK), Escape gives the
// cancel answer of the button set, and Alt+F4 (the window manager's close)
// gives the answer of a closed dialog, cancel. Each dialog opens over a
// shown main window, as in the program.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "QNKDialogs.h"
#include "VxApplication.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxModalDialogWatch.h"
#include "../platform/VxWindowManager.h"

namespace {

class QuestionBoxes : public VxMainWindowTest {};

}  // namespace

TEST_F(QuestionBoxes, ReturnEscapeAndCloseGiveTheAnswersOfEveryButtonSet) {
  struct TKey {
    const char* Name;
    int Key, Modifiers;
  };
  const TKey ret{"Return", WXK_RETURN, wxMOD_NONE}, esc{"Escape", WXK_ESCAPE, wxMOD_NONE},
      close{"Alt+F4", WXK_F4, wxMOD_ALT};
  struct TCase {
    const char* Name;
    std::function<int()> Run;
    int Return, Escape, Close;
  };
  const TCase cases[] = {
      {"question Yes/No", [] { return QuestionDialog("Question", "Really?", "Yes", "No", NotGivenStr()); }, mrYes,
       mrCancel, mrCancel},
      {"question Yes/No/Cancel", [] { return QuestionDialog("Question", "Save?", "Save", "Discard", "Cancel"); },
       mrYes, mrCancel, mrCancel},
      {"AskYesNo", [] { return AskYesNo("Question", "Really?", "Yes", "No", false) ? mrYes : mrNo; }, mrYes, mrNo,
       mrNo},
      {"AskQuestion", [] { return AskQuestion("Question", "Save?", "Save", "Discard", "Cancel", false); }, mrYes,
       mrCancel, mrCancel},
      {"question form Yes/No",
       [] { return QuestionFormDialog("Question", "Really?", "Yes", "No", NotGivenStr(), NotGivenStr(), true); },
       mrYes, mrNo, mrCancel},
      {"question form Yes/No/Cancel",
       [] { return QuestionFormDialog("Question", "Save?", "Save", "Discard", "Cancel", "Remember", true); }, mrYes,
       mrCancel, mrCancel},
      {"message OK", [] { MessageDialog("Message", "Done.", "OK"); return mrOk; }, mrOk, mrOk, mrOk},
  };
  for (const TCase& c : cases)
    for (const TKey* k : {&ret, &esc, &close}) {
      SCOPED_TRACE(std::string(c.Name) + ", " + k->Name);
      VxModalDialogWatch watch([k](wxDialog*) { VxBoxKey(k->Key, k->Modifiers); });
      const int r = c.Run();
      EXPECT_TRUE(watch.Seen());
      EXPECT_TRUE(watch.Closed());
      EXPECT_EQ(r, k == &ret ? c.Return : k == &esc ? c.Escape : c.Close);
      // The main window has the focus back.
      EXPECT_TRUE(VxWaitFor([this] { return FMain->IsActive(); }, 30000));
    }
}
