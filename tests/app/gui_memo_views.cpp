// The main window's text boxes at every size, driven with real keys and
// clicks: a syllable list of 25,000 lines and a loaded text of 1.2 MB and
// one of 50 MB take typing, Delete, cut, paste and Ctrl+Z, and a typed
// result is an unsaved change; the counter's table shows its columns in the
// interface's order, each element in its own reading order, in English and
// in Arabic, where it is drawn; the syllable lists the program fills stand
// whole at the reading side in Arabic.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "../platform/VxGuiTestMain.h"
#include "QNDProgObj.h"
#include "QNKDialogs.h"
#include "SprResGlobal.h"
#include "VxServices.h"
#include "gui_program_fixture.h"
#include "gui_settings_window_driver.h"
#include "u_prog.h"
#include "u_prog_texts.h"
#include "vx_waits.h"

namespace fs = std::filesystem;

namespace {

const std::string kHebrewShalom = "\u05E9\u05DC\u05D5\u05DD", kHebrewOlam = "\u05E2\u05D5\u05DC\u05DD";
const std::string kArabicMarhaba = "\u0645\u0631\u062D\u0628\u0627", kArabicAlam = "\u0639\u0627\u0644\u0645";

class MemoViews : public ::testing::Test {
 protected:
  void TearDown() override {
    SetFileDialogHandler(nullptr);
    VxEndProgram();
  }
};

// Answers the program's open dialog with AFile while it lives.
class TOpenAnswer {
 public:
  explicit TOpenAnswer(fs::path AFile) : FFile(std::move(AFile)) {
    FPrevious = SetFileDialogHandler([this](TFileDialog& d) {
      d.FileName = FFile.string();
      return true;
    });
  }
  ~TOpenAnswer() { SetFileDialogHandler(std::move(FPrevious)); }

 private:
  fs::path FFile;
  TFileDialogHandler FPrevious;
};

// The window the box shows its text in (its line view for a large text).
wxWindow* Shown(TAdvancedMemo* ABox) {
  return ABox->IsLargeText() ? static_cast<wxWindow*>(ABox->LargeTextView()) : static_cast<wxWindow*>(ABox);
}

// A real click at the start of the view's first row on screen.
bool ClickIntoView(TLineView* AView) {
  return VxWaitClickable(AView) &&
         VxClickAt(AView, wxPoint(AView->TextArea().GetLeft() + AView->Margin() + 1, AView->RowHeight() / 2)) &&
         VxWaitFor([AView] { return AView->HasFocus(); });
}

// Types the text over the Counter's input and clicks Count; the table.
std::string CountText(const std::string& AText) {
  if (prog->pc->ActivePageIndex() != 1) {
    EXPECT_TRUE(VxClickTab(prog->pc, 1));
  }
  EXPECT_TRUE(VxReplaceTextIn(Shown(prog->m_counter_in), AText));
  EXPECT_EQ(prog->m_counter_in->Text(), AText);
  const std::string before = prog->m_counter_out->Text();
  EXPECT_TRUE(VxClickOn(prog->bt_count));
  EXPECT_TRUE(VxWaitFor([&] { return !prog->m_counter_out->Text().empty() && prog->m_counter_out->Text() != before; }))
      << "Count wrote no table";
  return prog->m_counter_out->Text();
}

TStrArray Lines(const std::string& AText) {
  TStrArray r;
  std::istringstream in(AText);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

// The cells of a row of the table: byte ranges of the runs between runs of
// two or more blanks.
std::vector<std::pair<size_t, size_t>> Cells(const std::string& ARow) {
  std::vector<std::pair<size_t, size_t>> r;
  for (size_t i = 0; i < ARow.size();) {
    while (i < ARow.size() && ARow[i] == ' ') ++i;
    if (i >= ARow.size()) break;
    const size_t from = i;
    while (i < ARow.size() && !(ARow[i] == ' ' && (i + 1 == ARow.size() || ARow[i + 1] == ' '))) ++i;
    r.emplace_back(from, i);
  }
  return r;
}

// Pixels of the screen in the client rectangle ARect of AWindow that differ
// from ABackground.
int InkIn(const wxImage& AScreen, wxWindow* AWindow, const wxRect& ARect, const wxColour& ABackground) {
  const wxPoint origin = AWindow->ClientToScreen(wxPoint(0, 0));
  int ink = 0;
  for (int y = ARect.GetTop(); y <= ARect.GetBottom(); ++y)
    for (int x = ARect.GetLeft(); x <= ARect.GetRight(); ++x) {
      const int sx = origin.x + x, sy = origin.y + y;
      if (sx < 0 || sy < 0 || sx >= AScreen.GetWidth() || sy >= AScreen.GetHeight()) continue;
      const int d = std::abs(AScreen.GetRed(sx, sy) - ABackground.Red()) +
                    std::abs(AScreen.GetGreen(sx, sy) - ABackground.Green()) +
                    std::abs(AScreen.GetBlue(sx, sy) - ABackground.Blue());
      if (d > 120) ++ink;
    }
  return ink;
}

}  // namespace

// Syllable Lists → Random List Numbers, 1-25000: the list of 25,000 lines is
// shown by the memo's line view, which takes a click, Ctrl+End, Return and
// a typed line as the small list does; the list's key handler hears the
// keys. (Nothing appeared: the view was read-only.)
TEST_F(MemoViews, ATwentyFiveThousandLineListTakesATypedLine) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  VxRunTimeDialogAnswer range([](wxDialog*, TComponent* AForm) {
    auto* edit = dynamic_cast<wxTextCtrl*>(AForm ? AForm->FindComponent("ed_input") : nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(VxReplaceTextIn(edit, "1-25000"));
  });
  ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_zahlen"));
  ASSERT_TRUE(VxWaitFor([&] { return range.Clicked; })) << "the range dialog stayed open";
  ASSERT_TRUE(VxWaitFor([&] { return p->m_silben->Text().find(" 25000") != std::string::npos; })) << "no list";
  const std::string list = p->m_silben->Text();
  ASSERT_TRUE(p->m_silben->IsLargeText());
  int keyUps = 0;
  const auto handler = p->m_silben->OnKeyUp;
  ASSERT_TRUE(handler) << "the list has no key handler";
  p->m_silben->OnKeyUp = [&](TComponent* S, int K, TShiftState M) {
    ++keyUps;
    handler(S, K, M);
  };
  TLineView* view = p->m_silben->LargeTextView();
  ASSERT_TRUE(ClickIntoView(view)) << "the list took no click";
  ASSERT_TRUE(VxPressKey(WXK_END, wxMOD_CONTROL, view));
  ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, view));
  ASSERT_TRUE(VxTypeText("25B ST"));
  EXPECT_EQ(p->m_silben->Text(), list + "\n25B ST");
  EXPECT_GE(keyUps, 9);
  // The typed line is on screen, at the bottom of the view.
  EXPECT_EQ(view->TopRow() + view->VisibleRows(), view->Lines().RowCount());
  // Ctrl+Z takes the typed line back, Ctrl+Home goes to the list's start.
  ASSERT_TRUE(VxPressKey('z', wxMOD_CONTROL, view));
  EXPECT_EQ(p->m_silben->Text(), list + "\n");
  ASSERT_TRUE(VxPressKey(WXK_HOME, wxMOD_CONTROL, view));
  EXPECT_EQ(view->TopRow(), 0u);
  EXPECT_EQ(p->m_silben->SelStart(), 0);
}

// A text of 1.2 MB whose paragraphs are lines of 6 KB, loaded into the
// Counter: Ctrl+A and a typed letter, Delete and Ctrl+V change it, Ctrl+Z
// takes each back (nothing changed until File → Clear Input). Each row on
// screen is a whole paragraph, never one that begins inside a word.
TEST_F(MemoViews, ALoadedLargeInputIsEditedAsASmallOne) {
  const fs::path dir = VxProgramTempRoot() / "memo_views";
  fs::create_directories(dir);
  std::string paragraph;
  for (int i = 0; paragraph.size() < 6000; ++i) paragraph += "WARRANTY" + std::to_string(i) + " of the text ";
  std::string text;
  while (text.size() < 1200000) text += paragraph + "\n";
  {
    std::ofstream out(dir / "large.txt", std::ios::binary);
    out << text;
  }
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  {
    TOpenAnswer answer(dir / "large.txt");
    ASSERT_TRUE(VxChooseProgramMenuItem("m_load_general"));
  }
  TAdvancedMemo* in = p->m_counter_in;
  ASSERT_TRUE(VxWaitFor([&] { return in->Text() == text; })) << "the text was not loaded";
  ASSERT_TRUE(in->IsLargeText());
  TLineView* view = in->LargeTextView();
  for (size_t r = 0; r < 20; ++r) {
    EXPECT_EQ(view->Lines().Row(r), paragraph) << r;
  }
  ASSERT_TRUE(ClickIntoView(view));
  ASSERT_TRUE(VxPressKey('a', wxMOD_CONTROL, view));
  ASSERT_TRUE(VxTypeText("x"));
  EXPECT_EQ(in->Text(), "x");
  ASSERT_TRUE(VxPressKey('z', wxMOD_CONTROL, view));
  EXPECT_EQ(in->Text(), text);
  ASSERT_TRUE(VxPressKey('a', wxMOD_CONTROL, view));
  ASSERT_TRUE(VxPressKey(WXK_DELETE, wxMOD_NONE, view));
  EXPECT_EQ(in->Text(), "");
  ASSERT_TRUE(VxPressKey('z', wxMOD_CONTROL, view));
  EXPECT_EQ(in->Text(), text);
  ClipboardSetText("pasted");
  ASSERT_TRUE(VxPressKey(WXK_HOME, wxMOD_CONTROL, view));
  ASSERT_TRUE(VxPressKey('v', wxMOD_CONTROL, view));
  EXPECT_EQ(in->Text(), "pasted" + text);
  // The popup menu's Clear still empties it.
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_in_clear"));
  EXPECT_TRUE(VxWaitFor([&] { return in->Text().empty(); }));
}

// A text of 50 MB takes keys at both ends: typed at the end, typed at the
// start, taken back.
TEST_F(MemoViews, AFiftyMegabyteTextTakesKeys) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  std::string text;
  text.reserve(52u << 20);
  for (int i = 0; text.size() < (50u << 20); ++i) text += "row " + std::to_string(i) + " with a few words\n";
  // The text is set up as a load would set it; the keys are real.
  p->m_counter_in->SetText(text);
  ASSERT_TRUE(p->m_counter_in->IsLargeText());
  TLineView* view = p->m_counter_in->LargeTextView();
  ASSERT_TRUE(ClickIntoView(view));
  ASSERT_TRUE(VxPressKey(WXK_END, wxMOD_CONTROL, view));
  ASSERT_TRUE(VxTypeText("end"));
  ASSERT_TRUE(VxPressKey(WXK_HOME, wxMOD_CONTROL, view));
  ASSERT_TRUE(VxTypeText("start "));
  const std::string now = p->m_counter_in->Text();
  EXPECT_EQ(now.size(), text.size() + 9);
  EXPECT_EQ(now.substr(0, 10), "start row ");
  EXPECT_EQ(now.substr(now.size() - 4), "\nend");
  ASSERT_TRUE(VxPressKey('z', wxMOD_CONTROL, view));
  ASSERT_TRUE(VxPressKey('z', wxMOD_CONTROL, view));
  EXPECT_TRUE(p->m_counter_in->Text() == text);
}

// A result of 30,000 words, copied (kept), then typed into: the window asks
// before it closes, as it does for a small result typed into.
TEST_F(MemoViews, TypingIntoALargeResultIsAnUnsavedChange) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "30000"));
  ASSERT_TRUE(VxClickOn(p->bt_create));
  TAdvancedMemo* out = p->m_creator_out;
  ASSERT_TRUE(VxWaitFor([&] { return out->IsLargeText(); })) << "no large result";
  ASSERT_TRUE(VxChooseProgramMenuItem("m_copy_result_to_clipboard_text"));
  ASSERT_TRUE(VxWaitFor([&] { return !p->HasUnkeptResult(); })) << "the copy did not keep the result";
  const std::string kept = out->Text();
  TLineView* view = out->LargeTextView();
  ASSERT_TRUE(ClickIntoView(view));
  ASSERT_TRUE(VxTypeText("x"));
  EXPECT_EQ(out->Text().size(), kept.size() + 1);
  EXPECT_TRUE(p->HasUnkeptResult());
}

// English interface, Words counted: every row shows its columns in the
// interface's order (the element at the left, then the count, then the
// percentage), a Hebrew or Arabic element in its own reading order; the
// count and the percentage each stand at one place in every row. In Arabic
// the same mirrored. Measured where each column is drawn: the view's places
// of the cells, and ink on the screen there (none in the gap between the
// count and the percentage). The table copied holds no marks.
TEST_F(MemoViews, CountedWordsShowTheirColumnsInTheInterfacesOrder) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  p->Move(0, 0);
  p->SetClientSize(wxSize(1000, 800));
  VxChangeSettings({VxSettingsRadio("words")});
  const std::string text = kHebrewShalom + " " + kHebrewOlam + " 2024 hello " + kHebrewOlam + " " + kHebrewShalom +
                           " abc 45 " + kHebrewOlam + " Vorlix 3.5 " + kHebrewShalom + " " + kArabicMarhaba + " " +
                           kArabicAlam + " 123 " + kArabicMarhaba;
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(13)}) {
    const bool rtl = language == 13;
    SCOPED_TRACE(rtl ? "Arabic" : "English");
    if (rtl) ChooseLanguageInTheSettingsWindow(language);
    const std::string table = CountText(text);
    const TStrArray rows = Lines(table);
    TAdvancedMemo* out = p->m_counter_out;
    ASSERT_TRUE(out->IsLargeText()) << "the table is shown by the line view";
    TLineView* view = out->LargeTextView();
    ASSERT_TRUE(VxWaitFor([&] { return view->RightToLeft() == rtl; }));
    ASSERT_TRUE(VxWaitForDraw(view));
    const wxImage screen = VxGrabScreen();
    const wxColour back = view->GetBackgroundColour();
    bool hebrew = false, arabic = false;
    std::vector<int> countEdge, percentEdge;
    for (size_t r = 0; r < rows.size(); ++r) {
      SCOPED_TRACE(rows[r]);
      const auto cells = Cells(rows[r]);
      ASSERT_GE(cells.size(), 2u);
      const size_t start = view->Lines().RowStart(r);
      ASSERT_EQ(view->Lines().Row(r), rows[r]);
      std::vector<std::pair<int, int>> spans;
      for (const auto& c : cells) {
        int l = 0, e = 0;
        ASSERT_TRUE(view->SpanOf(start + c.first, start + c.second, l, e));
        spans.emplace_back(l, e);
        // Drawn there.
        const int y = static_cast<int>(r - view->TopRow()) * view->RowHeight();
        EXPECT_GT(InkIn(screen, view, wxRect(l, y, std::max(e - l, 1), view->RowHeight()), back), 0)
            << "nothing drawn at " << l << ".." << e;
      }
      for (size_t c = 1; c < spans.size(); ++c) {
        if (!rtl) {
          EXPECT_LT(spans[c - 1].second, spans[c].first) << "column " << c << " stands left of the one before";
        } else {
          EXPECT_LT(spans[c].second, spans[c - 1].first) << "column " << c << " stands right of the one before";
        }
      }
      countEdge.push_back(rtl ? spans[1].first : spans[1].second);
      if (spans.size() == 3) {
        percentEdge.push_back(rtl ? spans[2].first : spans[2].second);
        // The gap between the count and the percentage is empty.
        const int gapFrom = rtl ? spans[2].second + 1 : spans[1].second + 1;
        const int gapTo = rtl ? spans[1].first - 1 : spans[2].first - 1;
        const int y = static_cast<int>(r - view->TopRow()) * view->RowHeight();
        EXPECT_EQ(InkIn(screen, view, wxRect(gapFrom, y + 2, std::max(gapTo - gapFrom, 1), view->RowHeight() - 4), back), 0);
      }
      const std::string element = rows[r].substr(cells[0].first, cells[0].second - cells[0].first);
      if (element == kHebrewOlam || element == kArabicAlam) {
        (element == kHebrewOlam ? hebrew : arabic) = true;
        // The element in its own order: after its first letter right of after its third.
        EXPECT_GT(view->PointOf(start + 2).x, view->PointOf(start + 6).x);
      }
    }
    EXPECT_TRUE(hebrew && arabic) << "the table has no Hebrew or no Arabic row";
    for (size_t r = 1; r < countEdge.size(); ++r) EXPECT_NEAR(countEdge[r], countEdge[0], 1) << rows[r];
    for (size_t r = 1; r < percentEdge.size(); ++r) EXPECT_NEAR(percentEdge[r], percentEdge[0], 1) << rows[r];
    // The copied table is the table as it is.
    ClipboardSetText("");
    ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_out_clipboard_text"));
    EXPECT_TRUE(VxWaitFor([&] { return ClipboardGetText() == table; })) << "the copy is not the table";
    EXPECT_EQ(table.find("\u2068"), std::string::npos);
    EXPECT_EQ(table.find("\u200E"), std::string::npos);
  }
  ChooseLanguageInTheSettingsWindow(0);
}

// Arabic interface: the syllable lists the program fills (a Hebrew list from
// the menu, a custom random list of Hebrew letters, the counter's result of
// Hebrew and Arabic words) stand whole at the right edge of the list, every
// line, as typed lines do. (Lines whose first letter is Hebrew or Arabic
// stood at the left edge, their letters cut by the border.)
TEST_F(MemoViews, ProgramFilledListsStandWholeOnTheReadingSide) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  p->Move(0, 0);
  p->SetClientSize(wxSize(1000, 800));
  VxChangeSettings({VxSettingsRadio("words")});
  ChooseLanguageInTheSettingsWindow(SprLanguageId(13));
  // The places of the characters of each line of the toolkit's text view.
  struct TIter {
    alignas(8) unsigned char Bytes[128];
  };
  struct TRect {
    int X, Y, Width, Height;
  };
  using P = void*;
  static const auto getBuffer = ToolkitFunction<P (*)(P)>("gtk_text_view_get_buffer");
  static const auto lineCount = ToolkitFunction<int (*)(P)>("gtk_text_buffer_get_line_count");
  static const auto iterAtLine = ToolkitFunction<void (*)(P, TIter*, int)>("gtk_text_buffer_get_iter_at_line");
  static const auto endsLine = ToolkitFunction<int (*)(const TIter*)>("gtk_text_iter_ends_line");
  static const auto forwardChar = ToolkitFunction<int (*)(TIter*)>("gtk_text_iter_forward_char");
  static const auto location = ToolkitFunction<void (*)(P, const TIter*, TRect*)>("gtk_text_view_get_iter_location");
  static const auto toWindow = ToolkitFunction<void (*)(P, int, int, int, int*, int*)>("gtk_text_view_buffer_to_window_coords");
  ASSERT_TRUE(getBuffer && lineCount && iterAtLine && endsLine && forwardChar && location && toWindow);
  auto expectWhole = [&](const std::string& AWhat) {
    SCOPED_TRACE(AWhat);
    ASSERT_FALSE(p->m_silben->IsLargeText());
    ASSERT_TRUE(VxWaitForDraw(p->m_silben));
    P view = p->m_silben->GetConnectWidget();
    P buffer = getBuffer(view);
    const int width = p->m_silben->GetClientSize().x;
    std::vector<int> rights;
    const int lines = std::min(lineCount(buffer), 30);
    for (int line = 0; line < lines; ++line) {
      TIter it;
      iterAtLine(buffer, &it, line);
      int left = INT_MAX, right = INT_MIN;
      for (; !endsLine(&it); forwardChar(&it)) {
        TRect r{};
        location(view, &it, &r);
        int x = 0, y = 0;
        toWindow(view, 2 /* GTK_TEXT_WINDOW_TEXT */, r.X, r.Y, &x, &y);
        left = std::min(left, x);
        right = std::max(right, x + r.Width);
      }
      if (left > right) continue;
      EXPECT_GE(left, 0) << "line " << line << " is cut by the left border";
      EXPECT_LE(right, width) << "line " << line;
      rights.push_back(right);
    }
    ASSERT_FALSE(rights.empty());
    for (size_t i = 0; i < rights.size(); ++i) EXPECT_NEAR(rights[i], rights[0], 2) << "line " << i;
    EXPECT_GT(rights[0], width / 2) << "the lines stand at the left";
  };
  // A Hebrew list from the menu.
  TMenuItem* hebrewList = nullptr;
  for (int i = 0; i < 58 && !hebrewList; ++i)
    if (auto* item = dynamic_cast<TMenuItem*>(p->MainMenu->FindComponent("m_silben_int_" + std::to_string(i)));
        item && item->Tag() == 'h' * 1000 + 'e')
      hebrewList = item;
  ASSERT_NE(hebrewList, nullptr);
  ASSERT_TRUE(VxChooseProgramMenuItem(hebrewList));
  ASSERT_TRUE(VxWaitFor([&] { return p->m_silben->Text().find("\u05D0") != std::string::npos; })) << "no Hebrew list";
  expectWhole("the Hebrew list");
  // A custom random list of Hebrew letters.
  {
    VxRunTimeDialogAnswer letters([](wxDialog*, TComponent* AForm) {
      auto* edit = dynamic_cast<wxTextCtrl*>(AForm ? AForm->FindComponent("ed_input") : nullptr);
      ASSERT_NE(edit, nullptr);
      EXPECT_TRUE(VxReplaceTextIn(edit, "\u05D0\u05D1\u05D2\u05E9"));
    });
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_benutzer"));
    ASSERT_TRUE(VxWaitFor([&] { return letters.Clicked; })) << "the dialog stayed open";
  }
  ASSERT_TRUE(VxWaitFor([&] { return p->m_silben->Text().find("\u05D1") != std::string::npos; }));
  expectWhole("the custom list");
  // The counted result of Hebrew and Arabic words.
  CountText(kHebrewShalom + " " + kHebrewOlam + " " + kArabicMarhaba + " " + kArabicAlam + " " + kHebrewOlam);
  ASSERT_TRUE(VxChooseProgramMenuItem("m_use_result_as_list"));
  ASSERT_TRUE(VxWaitFor([&] { return p->m_silben->Text().find(kArabicAlam) != std::string::npos; }));
  expectWhole("the result as a list");
  ChooseLanguageInTheSettingsWindow(0);
}
