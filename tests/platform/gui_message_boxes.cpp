// The message and question boxes of MessageDlg beside a window manager
// (openbox), answered with real keys and clicks: Escape, Alt+F4 and the
// frame's close button give the declining answer of every button set,
// Return the default button; a long text is wrapped and the box fits the
// screen. With VX_SCREENSHOT_DIR set, a picture of a long box is written.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "VxApplication.h"
#include "VxDialogs.h"
#include "VxGuiTestMain.h"
#include "VxModalDialogWatch.h"
#include "VxWindowManager.h"

namespace {

class MessageBoxes : public VxMainWindowTest {};

std::string Strip(const std::string& AText) {
  std::string s;
  for (const char c : AText)
    if (c != ' ' && c != '\n' && c != '\r') s += c;
  return s;
}

// How a user leaves a box without choosing a button.
enum class TLeave { Escape, AltF4, CloseButton };

const char* Describe(TLeave ALeave) {
  switch (ALeave) {
    case TLeave::Escape: return "Escape";
    case TLeave::AltF4: return "Alt+F4";
    case TLeave::CloseButton: return "the close button";
  }
  return "";
}

}  // namespace

// Escape, Alt+F4 and the close button answer with the button that declines:
// Cancel where it is offered (Abort in its place), else No, else Ignore,
// else OK; whichever button is the default.
TEST_F(MessageBoxes, LeavingABoxWithoutAButtonDeclines) {
  struct TCase {
    TMsgDlgButtons Buttons;
    TMsgDlgBtn Default;
    int Expected;
  };
  const TCase cases[] = {
      {mbYes | mbNo, mbNo, mrNo},
      {mbYes | mbNo, mbYes, mrNo},
      {mbYes | mbNo | mbCancel, mbYes, mrCancel},
      {mbYes | mbCancel, mbYes, mrCancel},
      {mbOK | mbCancel, mbOK, mrCancel},
      {mbOK, mbOK, mrOk},
      {mbAbort | mbRetry | mbIgnore, mbRetry, mrAbort},
      {mbRetry | mbIgnore, mbRetry, mrIgnore},
  };
  for (const TCase& c : cases)
    for (const TLeave leave : {TLeave::Escape, TLeave::AltF4, TLeave::CloseButton}) {
      SCOPED_TRACE("buttons " + std::to_string(c.Buttons) + ", default " + std::to_string(c.Default) + ", " +
                   Describe(leave));
      VxModalDialogWatch watch([leave](wxDialog* d) {
        if (leave == TLeave::Escape) VxBoxKey(WXK_ESCAPE);
        if (leave == TLeave::AltF4) VxBoxKey(WXK_F4, wxMOD_ALT);
        if (leave == TLeave::CloseButton) VxClickBoxCloseButton(d);
      });
      const int r = MessageDlg("Question", "Discard the result?", mtConfirmation, c.Buttons, c.Default);
      EXPECT_TRUE(watch.Seen());
      EXPECT_TRUE(watch.Closed());
      EXPECT_EQ(r, c.Expected);
      VxRunPendingEvents();
    }
}

// Return answers with the default button; without a default among the
// buttons, with the affirmative one.
TEST_F(MessageBoxes, ReturnAnswersWithTheDefaultButton) {
  struct TCase {
    TMsgDlgButtons Buttons;
    TMsgDlgBtn Default;
    int Expected;
  };
  const TCase cases[] = {
      {mbYes | mbNo, mbNo, mrNo},
      {mbYes | mbNo, mbYes, mrYes},
      {mbYes | mbNo | mbCancel, mbCancel, mrCancel},
      {mbYes | mbNo, mbOK, mrYes},
      {mbOK, mbOK, mrOk},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("buttons " + std::to_string(c.Buttons) + ", default " + std::to_string(c.Default));
    VxModalDialogWatch watch([](wxDialog*) { VxBoxKey(WXK_RETURN); });
    EXPECT_EQ(MessageDlg("Question", "Discard the result?", mtConfirmation, c.Buttons, c.Default), c.Expected);
    EXPECT_TRUE(watch.Closed());
  }
}

// A long text is wrapped to a readable width: the box lies inside the
// screen, every line of its text is shown whole inside the box, and the
// labels hold the whole text (one long paragraph, a line break, a path
// longer than the width with no blank in it, and a text taller than the
// screen, which scrolls).
TEST_F(MessageBoxes, ALongTextIsWrappedAndTheBoxFitsTheScreen) {
  std::string paragraph;
  for (int i = 0; i < 40; ++i) paragraph += "word" + std::to_string(i) + " and more text ";
  paragraph += "result box.";
  std::string path = "/";
  for (int i = 0; i < 30; ++i) path += "folder_with_a_long_name_" + std::to_string(i) + "/";
  path += "end.txt";
  std::string tall;
  for (int i = 0; i < 200; ++i) tall += "line " + std::to_string(i) + "\n";
  tall += "last line";
  const wxRect screen = wxDisplay(0u).GetGeometry();
  const std::vector<std::string> texts = {paragraph, paragraph + "\n\n" + path, tall};
  for (size_t t = 0; t < texts.size(); ++t) {
    const std::string& text = texts[t];
    SCOPED_TRACE("text " + std::to_string(t));
    VxModalDialogWatch watch([&](wxDialog* d) {
      // The frame the window manager put around the box lies on the screen.
      int fx = 0, fy = 0, fw = 0, fh = 0;
      ASSERT_TRUE(VxXWindowRect(VxXFrameOf(VxXWindowOf(d->GetHandle())), fx, fy, fw, fh));
      EXPECT_TRUE(screen.Contains(wxRect(fx, fy, fw, fh)))
          << "frame " << fx << "," << fy << " " << fw << "x" << fh;
      // A readable width: at most about 60 characters of text and the icon.
      EXPECT_LE(d->GetSize().x, 100 * d->GetCharWidth());
      // The labels hold the whole text, each shown whole inside the box.
      EXPECT_EQ(Strip(VxLabelTexts(d)), Strip(text));
      const wxRect client(d->GetClientAreaOrigin() + d->GetScreenPosition(), d->GetClientSize());
      std::vector<wxStaticText*> labels;
      std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
        for (wxWindow* c : w->GetChildren()) {
          if (auto* l = dynamic_cast<wxStaticText*>(c)) labels.push_back(l);
          collect(c);
        }
      };
      collect(d);
      ASSERT_FALSE(labels.empty());
      for (wxStaticText* l : labels) {
        EXPECT_GE(l->GetSize().x, l->GetBestSize().x) << l->GetLabelText().utf8_string();
        EXPECT_GE(l->GetSize().y, l->GetBestSize().y) << l->GetLabelText().utf8_string();
        if (t < 2) {  // (the tall text is shown by a scrolled view)
          EXPECT_TRUE(client.Contains(l->GetScreenRect())) << l->GetLabelText().utf8_string();
        }
      }
      VxScreenshotOf(d, "message_box_" + std::to_string(t) + ".png");
      VxBoxKey(WXK_RETURN);
    });
    EXPECT_EQ(MessageDlg("Error", text, mtError, mbOK), mrOk);
    EXPECT_TRUE(watch.Closed());
  }
}

// The text is kept character for character: breaks fall on blanks and line
// breaks (which go) or, in a word wider than a line, between characters.
TEST(WrapMessageLines, KeepsEveryCharacterAndBreaksWhereAllowed) {
  auto width = [](const std::string& s) { return static_cast<int>(s.size()); };
  EXPECT_EQ(WrapMessageLines("aaa bbb ccc", 7, width), (TStrArray{"aaa bbb", "ccc"}));
  EXPECT_EQ(WrapMessageLines("aaa\r\nbbb\rccc\n", 7, width), (TStrArray{"aaa", "bbb", "ccc", ""}));
  EXPECT_EQ(WrapMessageLines("abcdefghij x", 4, width), (TStrArray{"abcd", "efgh", "ij", "x"}));
  EXPECT_EQ(WrapMessageLines("", 4, width), (TStrArray{""}));
  EXPECT_EQ(WrapMessageLines("  ab cd\n  ef", 10, width), (TStrArray{"  ab cd", "  ef"}));
  // A combining mark stays with its letter.
  EXPECT_EQ(WrapMessageLines("abcde\xCC\x81" "f", 5, width), (TStrArray{"abcde\xCC\x81", "f"}));
}
