// The message and question boxes of MessageDlg beside a window manager
// (openbox), answered with real keys and clicks: Escape, Alt+F4 and the
// frame's close button give the declining answer of every button set,
// Return the default button; the buttons read in the interface language; a
// long text is wrapped and the box fits the screen. With VX_SCREENSHOT_DIR
// set, a picture of a long box is written.
#include <algorithm>
#include <clocale>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "SprResGlobal.h"
#include "VxApplication.h"
#include "VxDialogs.h"
#include "VxGuiTestMain.h"
#include "VxInputDriver.h"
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


// Every button of a message box reads in the interface language, from the
// UI text table, whatever the system's locale (here German messages): each
// answer set in each language, the captions read on the screen, and the
// answer given by a real click on the button that shows its caption (or by
// its mnemonic, Alt and the caption's first letter). The
// toolkit's own captions followed the system's locale: "Cancel" "Yes" in a
// German box, "No" "Yes" in a Russian one.
TEST_F(MessageBoxes, ButtonsReadInTheInterfaceLanguage) {
  const std::string savedMessages = std::setlocale(LC_MESSAGES, nullptr);
  ASSERT_NE(std::setlocale(LC_MESSAGES, "de_DE.UTF-8"), nullptr) << "the German locale is not installed";
  struct TLanguage {
    SprLanguageId Id;
    const char* Name;
    // OK, Yes, No, Cancel as a reader of the language expects them; none
    // for the languages checked against the table's entries alone.
    std::vector<std::string> Words;
  };
  const TLanguage languages[] = {
      {0, "English", {"OK", "Yes", "No", "Cancel"}},
      {1, "German", {"OK", "Ja", "Nein", "Abbrechen"}},
      {7, "Russian", {"OK", "Да", "Нет", "Отмена"}},
      {13, "Arabic", {"موافق", "نعم", "لا", "إلغاء"}},
      {10, "Japanese", {"OK", "はい", "いいえ", "キャンセル"}},
      {6, "French", {"OK", "Oui", "Non", "Annuler"}},
      {2, "Danish", {}}, {3, "Brazilian Portuguese", {}}, {4, "Spanish", {}}, {5, "Chinese", {}},
      {8, "Dutch", {}},  {9, "Italian", {}},              {11, "Serbian", {}}, {12, "Polish", {}},
      {15, "Bulgarian", {}},
  };
  struct TSet {
    TMsgDlgButtons Buttons;
    std::vector<std::pair<TMsgDlgBtn, int>> Answers;  // in the order they are clicked through
  };
  const TSet sets[] = {
      {mbOK, {{mbOK, mrOk}}},
      {mbYes | mbNo, {{mbYes, mrYes}, {mbNo, mrNo}}},
      {mbYes | mbCancel, {{mbCancel, mrCancel}, {mbYes, mrYes}}},
      {mbYes | mbNo | mbCancel, {{mbNo, mrNo}, {mbCancel, mrCancel}, {mbYes, mrYes}}},
      {mbOK | mbCancel, {{mbCancel, mrCancel}, {mbOK, mrOk}}},
  };
  // The table's entries for OK, Yes, No and Cancel.
  const std::vector<std::pair<TMsgDlgBtn, int32_t>> entries = {
      {mbOK, 197}, {mbYes, 198}, {mbNo, 199}, {mbCancel, 205}};
  int turn = 0;
  for (const TLanguage& language : languages) {
    SCOPED_TRACE(language.Name);
    SprSetLanguage(language.Id);
    std::vector<std::pair<TMsgDlgBtn, std::string>> words;
    for (size_t i = 0; i < entries.size(); ++i)
      words.emplace_back(entries[i].first, language.Words.empty() ? SprRes(entries[i].second) : language.Words[i]);
    auto word = [&](TMsgDlgBtn AButton) {
      for (const auto& [b, w] : words)
        if (b == AButton) return w;
      return std::string();
    };
    // Languages checked by the table alone: each answer set once.
    for (const TSet& set : sets) {
      if (language.Words.empty() && set.Buttons != (mbYes | mbNo | mbCancel)) continue;
      const auto& [answer, result] = set.Answers[static_cast<size_t>(turn) % set.Answers.size()];
      // In the languages of Latin letters every other answer is given by its
      // mnemonic, Alt and the caption's first letter.
      const std::string caption = word(answer);
      const bool byMnemonic = turn++ % 2 == 1 && !caption.empty() && caption[0] >= 'A' && caption[0] <= 'Z' &&
                              !language.Words.empty();
      SCOPED_TRACE("buttons " + std::to_string(set.Buttons) + ", answering " + caption +
                   (byMnemonic ? " by Alt+" + caption.substr(0, 1) : " by a click"));
      std::vector<std::string> shown;
      VxModalDialogWatch watch([&](wxDialog* d) {
        wxButton* target = nullptr;
        for (const auto& [shownCaption, button] : VxShownButtons(d)) {
          shown.push_back(shownCaption);
          if (shownCaption == caption) target = button;
        }
        if (!target) {
          VxBoxKey(WXK_ESCAPE);
          return;
        }
        if (byMnemonic) {
          VxBoxKey(caption[0] - 'A' + 'a', wxMOD_ALT);
        } else {
          VxClickOn(target);
        }
      });
      const int r = MessageDlg("Question", "Discard the result?", mtConfirmation, set.Buttons, mbYes);
      EXPECT_TRUE(watch.Closed());
      std::vector<std::string> expected;
      for (const auto& [b, w] : words)
        if (set.Buttons & b) expected.push_back(w);
      std::sort(shown.begin(), shown.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(shown, expected);
      EXPECT_EQ(r, result);
      VxRunPendingEvents();
    }
  }
  SprSetLanguage(0);
  std::setlocale(LC_MESSAGES, savedMessages.c_str());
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
