// The dialogs built at run time, answered by the test through the dialog
// hook: the hook queues a call that runs inside the modal loop, fills the
// controls and clicks a button (a watchdog closes a dialog left open).
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "AdvancedMemo.h"
#include "QNKDialogs.h"
#include "TextFitting.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxLayoutCheck.h"
#include "VxDropDownList.h"
#include "VxLayout.h"
#include "VxStdCtrls.h"

namespace {

using TAction = std::function<void(wxDialog* ADialog, TComponent* AForm)>;

// Answers every dialog shown while it lives with AAction.
class TAnswer {
 public:
  // The timer handler reports the failure first, then ends the modal loop with mrCancel, so the
  // test that opened the dialog goes on instead of hanging. EndModal is valid only while the
  // dialog runs modally, hence the IsModal check.
  explicit TAnswer(TAction AAction) : FAction(std::move(AAction)) {
    FWatchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      ADD_FAILURE() << "a dialog was left open";
      if (FCurrent && FCurrent->IsModal()) FCurrent->EndModal(mrCancel);
    });
    // The hook is a single slot: setting it hands back the one before, which is kept here and put
    // back by the destructor. Answers can therefore be nested; the newest one is in force, and
    // they must end in reverse order, as scopes do.
    FPrevious = SetRunTimeDialogHook([this](wxDialog* d) {
      ++Shown;
      FCurrent = d;
      // The queued call holds this object and the dialog, so a TAnswer has to outlive the dialog
      // calls it answers.
      d->CallAfter([this, d] { FAction(d, ComponentOf(d)); });
      // Generous: on a loaded machine the queued answer can wait seconds
      // before the modal loop runs it; the watchdog is for a dialog that
      // nothing answers at all.
      FWatchdog.StartOnce(60000);
    });
  }
  // The watchdog is started again by each dialog and is not stopped when one closes, only here.
  // The timer is stopped before the previous hook goes back in.
  ~TAnswer() {
    FWatchdog.Stop();
    SetRunTimeDialogHook(std::move(FPrevious));
  }
  // Counted as soon as the hook runs, before the answer. The checks inside an action run only if a
  // dialog appears, so tests compare this count to prove that they ran.
  int Shown = 0;

 private:
  TAction FAction;
  // Weak, because the dialog is freed by the call that opened it while this object lives on; the
  // reference then turns null and the watchdog handler has nothing to end.
  wxWeakRef<wxDialog> FCurrent;
  TRunTimeDialogHook FPrevious;
  wxTimer FWatchdog;
};

// Gives nullptr both for an unknown name and for a component of another type, so a lookup checks
// the control's class as well.
template <class T>
T* Find(TComponent* AForm, const std::string& AName) {
  return dynamic_cast<T*>(AForm->FindComponent(AName));
}
// A failed ASSERT_NE returns from this function only, not from the action that called it. The
// dialog then stays open until the watchdog cancels it.
void Click(TComponent* AForm, const std::string& AName) {
  TButton* b = Find<TButton>(AForm, AName);
  ASSERT_NE(b, nullptr) << AName;
  b->Click();
}
// The rectangle is relative to the parent. A missing form or control gives an empty rectangle, so
// a width of 0 can stand for "there is no such button".
wxRect RectOf(TComponent* AForm, const std::string& AName) {
  auto* w = AForm ? dynamic_cast<wxWindow*>(AForm->FindComponent(AName)) : nullptr;
  return w ? w->GetRect() : wxRect();
}
// Measured in the dialog's own font, so the expected sizes follow whatever font the machine
// provides instead of fixed numbers.
int TextWidthIn(wxDialog* D, const std::string& S) { return TFontTextMeasurer(D->GetFont()).TextWidth(S); }
int LineHeightIn(wxDialog* D) { return TFontTextMeasurer(D->GetFont()).TextHeight("Wg"); }

// At 96 ppi one design pixel is one screen pixel, so the margins and widths in the tests can be
// written as plain numbers. TearDown sets the override to 0 so that a test's own ppi does not
// reach the next test.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { SetScreenPPIOverride(96); }
  void TearDown() override { SetScreenPPIOverride(0); }
};

}  // namespace

// The answer comes back through r, which is carried from block to block on purpose: each call
// starts with the result of the one before and has to overwrite it.
TEST_F(Dialogs, InputEditConfirmCancelAndEmpty) {
  std::string r = "old";
  {
    TAnswer a([](wxDialog*, TComponent* f) {
      Find<wxTextCtrl>(f, "ed_input")->SetValue(StrToWx("typed \xC3\xA4"));
      Click(f, "bt_ok");
    });
    InputEditDialog(r, "Caption", "Label", "OK", "Cancel", "default");
    EXPECT_EQ(a.Shown, 1);
  }
  EXPECT_EQ(r, "typed \xC3\xA4");
  {
    TAnswer a([](wxDialog*, TComponent* f) {
      EXPECT_EQ(WxToStr(Find<wxTextCtrl>(f, "ed_input")->GetValue()), "default");
      Click(f, "bt_cancel");
    });
    InputEditDialog(r, "Caption", "Label", "OK", "Cancel", "default");
  }
  // Cancelling keeps neither the text r held before nor the default shown in the field; r is
  // marked as not given.
  EXPECT_TRUE(IsNotGiven(r));
  {
    TAnswer a([](wxDialog*, TComponent* f) {
      Find<wxTextCtrl>(f, "ed_input")->SetValue("");
      Click(f, "bt_ok");
    });
    InputEditDialog(r, "Caption", "Label", "OK", "Cancel", "default");
  }
  EXPECT_EQ(r, "");
  {
    // Closing the window or pressing Escape is no confirmation either.
    TAnswer a([](wxDialog* d, TComponent*) { d->Close(); });
    InputEditDialog(r, "Caption", "Label", "OK", "Cancel", "x");
    EXPECT_TRUE(IsNotGiven(r));
    // r is already "not given" from the call above, so it gets a real value first; otherwise the
    // last check would pass even if Escape left r alone.
    r = "y";
    // This answer is set while the one above still lives, so its hook takes over for the next
    // dialog and is taken out first at the end of the block.
    TAnswer esc([](wxDialog* d, TComponent*) {
      // The key event is built by hand and given straight to the dialog, so the test needs neither
      // the keyboard focus nor a window manager.
      wxKeyEvent k(wxEVT_CHAR_HOOK);
      k.m_keyCode = WXK_ESCAPE;
      d->ProcessWindowEvent(k);
    });
    InputEditDialog(r, "Caption", "Label", "OK", "", "x");  // even without a cancel button
    EXPECT_TRUE(IsNotGiven(r));
  }
}

// One action checks both dialogs and tells them apart by title. "three" has short label lines and
// gets the width 300; "wide" has a line that makes the form grow. The action ends with Cancel,
// since only the geometry matters here.
TEST_F(Dialogs, InputEditLayout) {
  const std::string wide(60, 'W');
  TAnswer a([&](wxDialog* d, TComponent* f) {
    const int H = LineHeightIn(d);
    const wxRect edit = RectOf(f, "ed_input");
    const wxRect ok = RectOf(f, "bt_ok"), cancel = RectOf(f, "bt_cancel");
    const int W = d->GetClientSize().x;
    if (d->GetTitle() == "three") {
      EXPECT_EQ(W, 300);
      // With a line height of 17, for example, the field starts at 14 + 8 + 51 = 73.
      EXPECT_EQ(edit.y, 14 + 8 + 3 * H);  // three label lines
    } else {
      EXPECT_EQ(W, TextWidthIn(d, wide) + 50);  // the widest line + 50
      EXPECT_EQ(edit.y, 14 + 8 + H);
    }
    EXPECT_EQ(edit.x, 14);
    EXPECT_EQ(edit.width, W - 28);
    // Both buttons share one width, taken from the wider caption, here "Cancel", and at least 85:
    // a caption 40 wide gives 80, raised to 85, and one 50 wide gives 90.
    const int B = std::max(85, TextWidthIn(d, "Cancel") + 40);
    EXPECT_EQ(ok.width, B);
    EXPECT_EQ(ok.height, 27);
    // GetBottom is the last row inside the rectangle, so the + 1 leads to the first row below it;
    // the 14 after it is the gap.
    EXPECT_EQ(ok.y, edit.GetBottom() + 1 + 14);
    EXPECT_EQ(cancel.x, W - 14 - B);
    // The buttons are placed from the right edge. With W = 300 and B = 85, Cancel starts at 300 -
    // 14 - 85 = 201 and OK at 300 - 14 - 170 - 10 = 106, which leaves 10 between them.
    EXPECT_EQ(ok.x, W - 14 - 2 * B - 10);
    EXPECT_EQ(d->GetClientSize().y, ok.GetBottom() + 1 + 12);
    EXPECT_FALSE(d->HasFlag(wxCLOSE_BOX));
    EXPECT_TRUE(d->HasFlag(wxSTAY_ON_TOP));
    Click(f, "bt_cancel");
  });
  std::string r;
  InputEditDialog(r, "three", "one\ntwo\nthree", "OK", "Cancel", "");
  InputEditDialog(r, "wide", wide, "OK", "Cancel", "");
  EXPECT_EQ(a.Shown, 2);
}

TEST_F(Dialogs, InputEditPassword) {
  TAnswer a([](wxDialog*, TComponent* f) {
    // The style only hides the characters on the screen; the default text must still come back
    // unchanged when it is confirmed.
    EXPECT_TRUE(Find<wxTextCtrl>(f, "ed_input")->HasFlag(wxTE_PASSWORD));
    Click(f, "bt_ok");
  });
  std::string r;
  InputEditDialog(r, "Password", "Secret", "OK", "Cancel", "s3cret", true);
  EXPECT_EQ(r, "s3cret");
}

TEST_F(Dialogs, InputCombo) {
  std::string r;
  {
    TAnswer a([](wxDialog* d, TComponent* f) {
      auto* c = Find<wxComboBox>(f, "cb_input");
      EXPECT_TRUE(c->HasFlag(wxCB_READONLY));
      // A list to choose from, without a text field that looks editable.
      EXPECT_NE(dynamic_cast<TDropDownList*>(c), nullptr);
      EXPECT_EQ(c->GetSelection(), 0);  // the default text is not used
      c->SetSelection(2);
      // An item wider than the form widens it to its width + 80.
      EXPECT_EQ(d->GetClientSize().x, TextWidthIn(d, std::string(70, 'M')) + 80);
      Click(f, "bt_ok");
    });
    InputComboDialog(r, "Combo", "Pick", "OK", "Cancel", "beta", {"alpha", "beta", std::string(70, 'M')});
  }
  EXPECT_EQ(r, std::string(70, 'M'));
  {
    // With no items there is nothing to select, yet OK still counts as an answer: r, which held
    // the long item, becomes empty.
    TAnswer a([](wxDialog*, TComponent* f) {
      EXPECT_EQ(Find<wxComboBox>(f, "cb_input")->GetCount(), 0u);
      Click(f, "bt_ok");
    });
    InputComboDialog(r, "Combo", "Pick", "OK", "Cancel", "beta", {});
  }
  EXPECT_EQ(r, "");
  {
    // In the idmComboEdit mode the text need not be one of the items: "typed" is not in the list
    // and is returned as it stands.
    TAnswer a([](wxDialog*, TComponent* f) {
      auto* c = Find<wxComboBox>(f, "cb_input");
      EXPECT_FALSE(c->HasFlag(wxCB_READONLY));
      c->SetValue("typed");
      Click(f, "bt_ok");
    });
    InputDialog(r, "Combo", "Type", "OK", "Cancel", "", {"a", "b"}, idmComboEdit, false, {});
  }
  EXPECT_EQ(r, "typed");
  // A box of many rows, to choose from or to type in, shows them as the
  // library's boxes do: a scrolled list, which makes nothing for a row (the
  // toolkit's menu made and laid out a widget for every row).
  std::vector<std::string> many;
  // Ten rows more than kRowsForAList, so the box stays beyond that number if the constant is
  // changed.
  for (int i = 0; i < static_cast<int>(kRowsForAList) + 10; ++i) many.push_back("row " + std::to_string(i));
  for (const TInputDialogMode mode : {idmComboList, idmComboEdit}) {
    SCOPED_TRACE(mode == idmComboList ? "to choose from" : "to type in");
    // A new answer for each mode, so that Shown starts at 0 again and the check for 1 below holds
    // in both passes.
    TAnswer a([&many](wxDialog*, TComponent* f) {
      auto* c = Find<wxComboBox>(f, "cb_input");
      EXPECT_EQ(c->GetCount(), many.size());
      EXPECT_TRUE(RowsShownAsList(c));
      Click(f, "bt_ok");
    });
    InputDialog(r, "Combo", "Many", "OK", "Cancel", "", many, mode, false, {});
    EXPECT_EQ(a.Shown, 1);
  }
}

TEST_F(Dialogs, InputMemo) {
  std::string r;
  {
    TAnswer a([](wxDialog* d, TComponent* f) {
      auto* m = Find<TAdvancedMemo>(f, "m_input");
      EXPECT_EQ(m->Text(), "line 1\nline 2");
      EXPECT_EQ(m->GetRect().height, 140);
      const wxRect ok = RectOf(f, "bt_ok");
      // The German caption is the wider one here, so it sets the width of both buttons.
      const int B = std::max(85, TextWidthIn(d, "Abbrechen") + 40);
      EXPECT_EQ(ok.x, d->GetClientSize().x - 14 - 2 * B - 10);
      EXPECT_EQ(ok.y, m->GetRect().GetBottom() + 1 + 10);
      // The form is sizable: the memo grows, the buttons keep to the corner.
      EXPECT_TRUE(d->HasFlag(wxRESIZE_BORDER));
      const wxSize before = d->GetClientSize();
      d->SetClientSize(before.x + 100, before.y + 60);
      // Lays the form out for the new size at once, before the lines below measure it.
      Realign(d);
      // The memo spans the client width less a margin of 14 on each side. It takes up all of the
      // added height too: 140 + 60 = 200.
      EXPECT_EQ(m->GetRect().width, before.x + 100 - 28);
      EXPECT_EQ(m->GetRect().height, 200);
      EXPECT_EQ(RectOf(f, "bt_cancel").x, before.x + 100 - 14 - B);
      m->SetText("changed\nby the user");
      Click(f, "bt_ok");
    });
    InputMemoDialog(r, "Memo", "Text", "OK", "Abbrechen", "line 1\nline 2");
  }
  EXPECT_EQ(r, "changed\nby the user");
  {
    // An empty Cancel caption leaves the button out altogether, and OK moves into its place at the
    // right margin.
    TAnswer a([](wxDialog* d, TComponent* f) {
      EXPECT_EQ(f->FindComponent("bt_cancel"), nullptr);
      const wxRect ok = RectOf(f, "bt_ok");
      EXPECT_EQ(ok.x, d->GetClientSize().x - 14 - ok.width);  // alone at the right edge
      Click(f, "bt_ok");
    });
    InputMemoDialog(r, "Memo", "", "OK", "", "kept");
  }
  EXPECT_EQ(r, "kept");
}

// An item reads "group||caption", and blanks around the bars do not count: "Sizes||small" and
// "Sizes || large" share one heading. The radio buttons are numbered through all groups, so "red"
// is rb2 and "plain item", which has no bars, is rb3. Descriptions go to the groups by position.
TEST_F(Dialogs, InputRadioButtons) {
  std::string r;
  TAnswer a([](wxDialog*, TComponent* f) {
    auto* g0 = Find<TLabel>(f, "lb_group0");
    auto* g1 = Find<TLabel>(f, "lb_group1");
    ASSERT_TRUE(g0 && g1);
    EXPECT_EQ(g0->GetLabel(), "Sizes");
    EXPECT_EQ(g0->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(f->FindComponent("lb_description0"), nullptr);
    EXPECT_EQ(f->FindComponent("lb_description1"), nullptr);  // no second description
    EXPECT_TRUE(Find<TRadioButton>(f, "rb1")->GetValue());    // the default
    EXPECT_EQ(Find<TRadioButton>(f, "rb1")->GetLabel(), "large");
    // Everything stands in order, without overlap.
    int last = 0;
    // Each control must start at or below the end of the one before it. A missing one would show
    // up as well, because its empty rectangle lies at y 0.
    for (const char* n : {"lb_group0", "lb_description0", "rb0", "rb1", "lb_group1", "rb2", "rb3", "bt_ok"}) {
      const wxRect rc = RectOf(f, n);
      EXPECT_GE(rc.y, last) << n;
      last = rc.GetBottom() + 1;
    }
    Find<TRadioButton>(f, "rb3")->SetValue(true);
    Click(f, "bt_ok");
  });
  InputDialog(r, "Radio", "Choose", "OK", "Cancel", "Sizes || large",
              {"Sizes||small", "Sizes || large", "Colours||red", "plain item"}, idmRadioButtons, false,
              {"What the sizes mean"});
  EXPECT_EQ(r, "plain item");  // the whole item string
}

TEST_F(Dialogs, InputRadioButtonsWithoutSelection) {
  TAnswer a([](wxDialog*, TComponent* f) {
    for (const char* n : {"rb0", "rb1"}) EXPECT_FALSE(Find<TRadioButton>(f, n)->GetValue()) << n;
    Click(f, "bt_ok");
  });
  // Starts with a value so that the check below proves the call itself marked r as not given.
  std::string r = "x";
  InputDialog(r, "Radio", "", "OK", "Cancel", "no such item", {"one", "two"}, idmRadioButtons, false, {});
  EXPECT_TRUE(IsNotGiven(r));  // confirmed, but nothing was chosen
}

// The result joins the button and the tick: ticking turns yes from 6 into 10 and no from 7 into 9,
// while cancel stays 2 either way. A caller that offers the check box has to handle all five
// numbers.
TEST_F(Dialogs, QuestionFormWithCheckBox) {
  struct Case {
    const char* Button;
    bool Tick;
    int Expected;
  };
  const Case cases[] = {{"bt_yes", false, 6}, {"bt_no", false, 7},  {"bt_yes", true, 10},
                        {"bt_no", true, 9},   {"bt_cancel", true, 2}, {"bt_cancel", false, 2}};
  for (const Case& c : cases) {
    TAnswer a([&](wxDialog*, TComponent* f) {
      // The box is ticked before the click, because the click ends the dialog and the result is
      // formed from the state at that time.
      Find<TCheckBox>(f, "chk_question")->SetValue(c.Tick);
      Click(f, c.Button);
    });
    EXPECT_EQ(QuestionFormDialog("Q", "Overwrite?", "Yes", "No", "Cancel", "For all files", true), c.Expected)
        << c.Button << " " << c.Tick;
  }
}

TEST_F(Dialogs, QuestionFormLayout) {
  std::string longWord(30, 'x');
  std::string message;
  // Two words and the blank between them take 61 characters and a third would make 92, so two
  // words fit on a line and the message takes three lines. The button position below counts on
  // these three.
  for (int i = 0; i < 6; ++i) message += longWord + " ";  // 186 characters: wrapped at 80
  TAnswer a([&](wxDialog* d, TComponent* f) {
    // Neither call gives a caption for the check box, so there is none, even though the second
    // call passes true as its last argument.
    EXPECT_EQ(f->FindComponent("chk_question"), nullptr);
    // The message itself holds no line break, so one found in the label can only come from the
    // wrapping.
    EXPECT_EQ(WxToStr(Find<TLabel>(f, "lb_message")->GetLabel()).find('\n') != std::string::npos, true);
    const int W = d->GetClientSize().x;
    // These buttons are the widest caption + 40, without the lower limit of 85 that the input
    // dialogs have. "No" is left out for the three buttons because "Cancel" is wider.
    const int B = std::max(TextWidthIn(d, "Yes"), TextWidthIn(d, d->GetTitle() == "two" ? "No" : "Cancel")) + 40;
    const wxRect yes = RectOf(f, "bt_yes"), no = RectOf(f, "bt_no"), cancel = RectOf(f, "bt_cancel");
    EXPECT_EQ(yes.width, B);
    if (d->GetTitle() == "two") {
      EXPECT_EQ(no.x, W - 14 - B);
      EXPECT_EQ(yes.x, W - 14 - 2 * B - 10);
      EXPECT_EQ(cancel.width, 0);
    } else {
      EXPECT_EQ(cancel.x, W - 14 - B);
      EXPECT_EQ(no.x, W - 14 - 2 * B - 10);
      // With W = 400 and B = 80 the three buttons start at 126, 216 and 306: each step to the left
      // is B + 10.
      EXPECT_EQ(yes.x, W - 14 - 3 * B - 20);
    }
    EXPECT_EQ(yes.y, 14 + 8 + 3 * LineHeightIn(d) + 8);
    EXPECT_EQ(d->GetClientSize().y, yes.GetBottom() + 1 + 14);
    Click(f, "bt_no");
  });
  EXPECT_EQ(QuestionFormDialog("two", message, "Yes", "No", NotGivenStr(), NotGivenStr(), false), 7);
  EXPECT_EQ(QuestionFormDialog("three", message, "Yes", "No", "Cancel", NotGivenStr(), true), 7);
}

TEST_F(Dialogs, QuestionBoxAndWrappers) {
  {
    // One answer serves both calls, which differ only in the last argument and must give the same
    // result.
    TAnswer a([](wxDialog*, TComponent* f) { Click(f, "bt_cancel"); });
    EXPECT_EQ(AskQuestion("Q", "Save changes?", "Save", "Discard", "Cancel", false), 2);
    EXPECT_EQ(AskQuestion("Q", "Save changes?", "Save", "Discard", "Cancel", true), 2);
  }
  {
    TAnswer a([](wxDialog*, TComponent* f) {
      EXPECT_EQ(f->FindComponent("bt_cancel"), nullptr);
      Click(f, "bt_yes");
    });
    EXPECT_TRUE(AskYesNo("Q", "Really?", "Yes", "No", false));
    EXPECT_TRUE(AskYesNo("Q", "Really?", "Yes", "No", true));
  }
  {
    TAnswer a([](wxDialog*, TComponent* f) { Click(f, "bt_no"); });
    EXPECT_FALSE(AskYesNo("Q", "Really?", "Yes", "No", false));
    EXPECT_EQ(QuestionDialog("Q", "Really?", "Yes", "No", "Cancel"), 7);
  }
  {
    // Closed without a button: cancel, and AskYesNo answers false.
    TAnswer a([](wxDialog* d, TComponent*) { d->Close(); });
    // Closing the window gives 2, the number of the Cancel button, even though this dialog has no
    // such button.
    EXPECT_EQ(QuestionDialog("Q", "Really?", "Yes", "No", NotGivenStr()), 2);
    EXPECT_FALSE(AskYesNo("Q", "Really?", "Yes", "No", false));
  }
}

TEST_F(Dialogs, MessageAndTextDialogs) {
  TAnswer a([](wxDialog* d, TComponent* f) {
    const std::string title = WxToStr(d->GetTitle());
    if (title == "Message") {
      const wxRect ok = RectOf(f, "bt_ok");
      EXPECT_EQ(d->GetClientSize().x, 330);
      EXPECT_EQ(ok.width, TextWidthIn(d, "Close") + 40);
      EXPECT_EQ(ok.x, 330 - 14 - ok.width);
      EXPECT_EQ(ok.y, 14 + 8 + 2 * LineHeightIn(d));
      // GetLabelText takes out mnemonic marks, so the "&" comes back only if the dialog escaped it
      // for the label; otherwise it would be missing here.
      EXPECT_EQ(WxToStr(Find<TLabel>(f, "lb_message")->GetLabelText()), "Two & more\nlines");
    } else if (title == "Short") {
      // The text is shown between double quotes, which the dialog adds: the caller passes the bare
      // digits.
      EXPECT_EQ(WxToStr(Find<TLabel>(f, "lb_message")->GetLabelText()), "\"0123456789\"");
      EXPECT_EQ(WxToStr(Find<TButton>(f, "bt_ok")->GetLabel()), "OK");
    } else {
      EXPECT_EQ(title, "String");
      auto* m = Find<TAdvancedMemo>(f, "m_input");
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->Text().size(), 400u);
      EXPECT_EQ(f->FindComponent("bt_cancel"), nullptr);
      EXPECT_EQ(Find<TButton>(f, "bt_ok")->GetLabel(), "");  // the picture alone
    }
    Click(f, "bt_ok");
  });
  MessageDialog("Message", "Two & more\nlines", "Close");
  ShowTextDialog("Short", "0123456789", 400);
  ShowStringDialog(std::string(400, 'z'));
  EXPECT_EQ(a.Shown, 3);
}

TEST_F(Dialogs, AnExceptionStillFreesTheForm) {
  // Counted before any dialog exists and compared at the end, so a form left behind by the
  // exception shows up as one window too many.
  const size_t before = wxTopLevelWindows.size();
  {
    TAnswer a([](wxDialog*, TComponent*) {});
    // This hook replaces the one of the answer above and throws before the modal loop starts, so
    // that answer never runs. It has to be put back before the answer is destroyed, to keep the
    // chain of previous hooks in order.
    auto prev = SetRunTimeDialogHook([](wxDialog*) { throw std::runtime_error("boom"); });
    std::string r = "x";
    EXPECT_THROW(InputEditDialog(r, "C", "L", "OK", "Cancel", "d"), std::runtime_error);
    // Although the call ended by an exception, r no longer holds "x": a caller that catches it
    // sees no stale answer.
    EXPECT_TRUE(IsNotGiven(r));
    SetRunTimeDialogHook(prev);
  }
  // The toolkit deletes a destroyed top-level window only later, from its event handling, so the
  // events must run before the windows are counted.
  VxRunPendingEvents();
  EXPECT_EQ(wxTopLevelWindows.size(), before);
}

TEST_F(Dialogs, ScaledLayoutAt144ppi) {
  // Replaces the 96 of SetUp and has to come before the dialog is built. The factor is 144 / 96 =
  // 1.5, so the margin of 14 becomes 21 and the width of 300 becomes 450.
  SetScreenPPIOverride(144);
  TAnswer a([](wxDialog* d, TComponent* f) {
    const wxRect ok = RectOf(f, "bt_ok");
    EXPECT_EQ(ok.height, 40);  // 27 design pixels: 40.5, halves to even
    EXPECT_EQ(RectOf(f, "ed_input").x, 21);
    EXPECT_GE(d->GetClientSize().x, 450);
    Click(f, "bt_ok");
  });
  std::string r;
  InputEditDialog(r, "Scaled", "Label", "OK", "Cancel", "v");
  EXPECT_EQ(r, "v");
}

// With VX_SCREENSHOT_DIR set, saves a picture of every dialog (named after
// the ppi in VX_SCREENSHOT_PPI, 96 when unset) for a look by eye.
TEST_F(Dialogs, Screenshots) {
  // Kept in a named variable because dir points into its buffer for the whole test.
  const std::string shotDir = VxScreenshotDir();
  const char* dir = shotDir.c_str();
  const char* ppiText = std::getenv("VX_SCREENSHOT_PPI");
  const int ppi = ppiText ? std::atoi(ppiText) : 96;
  SetScreenPPIOverride(ppi);
  // The action reads the name by reference while the dialog is open, so it must be set before each
  // call; otherwise a picture would overwrite the one before.
  std::string name;
  int shown = 0;
  TAnswer a([&](wxDialog* d, TComponent* f) {
    // The picture is cut out of the whole screen, so another window in front, or a dialog not yet
    // painted, would end up in it.
    EXPECT_TRUE(VxRaiseAndWait(d)) << name << " did not come to the front";
    VxPaintAndSync();
    // Grabbed from the X server by ImageMagick's import (a separate client
    // sees what the screen really shows).
    const wxRect r = d->GetScreenRect();
    const wxString file = wxString(dir) + "/" + name + "-" + std::to_string(ppi) + ".png";
    // Waits for the program to end, so the dialog is still on the screen while it is captured; the
    // result is its exit code, 0 for success.
    EXPECT_EQ(wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s", r.width, r.height, r.x, r.y,
                                         file),
                        wxEXEC_SYNC),
              0)
        << "ImageMagick's import could not capture " << name;
    // What the picture must show: every control inside the dialog, no
    // caption cut.
    EXPECT_EQ(VxLayoutProblems(d), std::vector<std::string>{}) << name;
    ++shown;
    // Leaves each kind of dialog by the first of these buttons it has; a plain message, for
    // example, has only bt_ok.
    if (f->FindComponent("bt_cancel")) Click(f, "bt_cancel");
    else if (f->FindComponent("bt_no")) Click(f, "bt_no");
    else Click(f, "bt_ok");
  });
  std::string r;
  name = "edit";
  InputEditDialog(r, "Rename", "New name of the profile:", "OK", "Cancel", "My profile");
  name = "password";
  InputEditDialog(r, "Password", "Password:", "OK", "Cancel", "secret", true);
  name = "combo";
  InputComboDialog(r, "Language", "Choose a language:\nThe program restarts its menus.", "OK", "Cancel", "",
                   {"English", "Deutsch", "Espa\xC3\xB1ol"});
  name = "memo";
  InputMemoDialog(r, "Edit list", "Syllables, one per line:", "OK", "Cancel", "0570 L\n0100 ka\n0200 ro");
  name = "radio";
  InputDialog(r, "Format", "Save as:", "OK", "Cancel", "Text||TXT",
              {"Text||TXT", "Text||RTF", "Office||DOCX", "Office||ODT"}, idmRadioButtons, false,
              {"Plain and rich text", "Office documents\nfor word processors"});
  name = "question3";
  QuestionFormDialog("Overwrite", "The file \"words.txt\" exists already. Overwrite it?", "Yes", "No", "Cancel",
                     "Do this for all files", true);
  name = "questionbox";
  QuestionDialog("Question", "Do you want to save the changes?", "Save", "Discard", "Cancel");
  name = "message";
  MessageDialog("Information", "The list holds 120 syllables.\nReadability rules: 4", "OK");
  name = "string";
  ShowStringDialog(std::string(40, 'a') + "\n" + std::string(400, 'b'));
  EXPECT_EQ(shown, 9);
  SetScreenPPIOverride(0);
}
