// The results of the main window as a user meets them, with real keys and
// clicks: the counter's result as a syllable list before any count, the
// number range's forms, a text file saved in a code page that cannot hold
// the text, the case-blind element filters and the sharp s, and the reading
// direction of the result boxes' rows.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "../platform/VxGuiTestMain.h"
#include "gui_program_fixture.h"
#include "gui_settings_window_driver.h"
#include "QNDProgObj.h"
#include "QNKBasic.h"
#include "QNKDialogs.h"
#include "QNKSettingsObject.h"
#include "QNKTextFiles.h"
#include "SprResGlobal.h"
#include "VxServices.h"
#include "u_prog.h"
#include "u_prog_files.h"
#include "u_prog_texts.h"

namespace fs = std::filesystem;

namespace {

TStrArray Lines(const std::string& AText) {
  TStrArray r;
  std::istringstream in(AText);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

// The first cell of each row of the counter's shown table (without the
// total row).
TStrArray Elements(const std::string& ATable) {
  TStrArray r;
  for (const std::string& l : Lines(ATable)) {
    const std::string e = l.substr(0, l.find(' '));
    if (e != "Total") r.push_back(e);
  }
  return r;
}

// Types the text over the Counter's input, empties the result box (its
// menu's Clear), clicks Count; the shown table.
std::string CountText(const std::string& AText) {
  if (prog->pc->ActivePageIndex() != 1) {
    EXPECT_TRUE(VxClickTab(prog->pc, 1));
  }
  EXPECT_TRUE(VxWaitClickable(prog->m_counter_in));
  EXPECT_TRUE(VxReplaceTextIn(prog->m_counter_in, AText));
  EXPECT_EQ(prog->m_counter_in->Text(), AText);
  if (!prog->m_counter_out->Text().empty()) {
    EXPECT_TRUE(VxChooseProgramMenuItem("pm_counter_out_clear"));
    EXPECT_TRUE(VxWaitFor([] { return prog->m_counter_out->Text().empty(); })) << "Clear left the table";
  }
  EXPECT_TRUE(VxClickOn(prog->bt_count));
  EXPECT_TRUE(VxWaitFor([] { return !prog->m_counter_out->Text().empty(); })) << "Count wrote no table";
  return prog->m_counter_out->Text();
}

class Results : public ::testing::Test {
 protected:
  void TearDown() override { VxEndProgram(); }
};

}  // namespace

// Before any count there is no result to turn into a list: both commands say
// so, and the list typed by the user stays as it is. After a count the
// result becomes the list.
TEST_F(Results, ResultAsListBeforeAnyCountSaysSoAndKeepsTheList) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  const std::string typed = "0100 ka\n0100 lo";
  ASSERT_TRUE(VxWaitClickable(p->m_silben));
  ASSERT_TRUE(VxReplaceTextIn(p->m_silben, "0100 ka"));
  ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, p->m_silben));
  ASSERT_TRUE(VxTypeText("0100 lo"));
  ASSERT_EQ(p->m_silben->Text(), typed);
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  for (const char* item : {"m_use_result_as_list", "pm_counter_out_aslist"}) {
    SCOPED_TRACE(item);
    VxMessageBoxAnswerer boxes;
    ASSERT_TRUE(VxChooseProgramMenuItem(item));
    EXPECT_TRUE(VxWaitFor([&] { return !boxes.Requests.empty(); })) << "no message";
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtError);
    EXPECT_EQ(boxes.Requests[0].Caption, "Error");
    EXPECT_EQ(boxes.Requests[0].Text, "To be able to use this function, you have to count a text before.");
    EXPECT_EQ(p->m_silben->Text(), typed);
    EXPECT_EQ(p->pc->ActivePageIndex(), 1);
  }
  // The reset before any count leaves no result either.
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_resetcounter"));
  {
    VxMessageBoxAnswerer boxes;
    ASSERT_TRUE(VxChooseProgramMenuItem("m_use_result_as_list"));
    EXPECT_TRUE(VxWaitFor([&] { return !boxes.Requests.empty(); })) << "no message";
    EXPECT_EQ(boxes.Requests.size(), 1u);
  }
  EXPECT_EQ(p->m_silben->Text(), typed);
  // Counted, the result becomes the list: "A" 3 of 4, "B" 1 of 4.
  VxChangeSettings({{psiAddDeleteOld, true}});
  CountText("aaab");
  {
    VxMessageBoxAnswerer boxes;
    ASSERT_TRUE(VxChooseProgramMenuItem("m_use_result_as_list"));
    EXPECT_TRUE(VxWaitFor([&] { return p->m_silben->Text() != typed; }));
    EXPECT_TRUE(boxes.Requests.empty());
  }
  EXPECT_EQ(Lines(p->m_silben->Text()), (TStrArray{"7500 A", "2500 B"}));
}

// The number range takes a sign and decimal digits or "$" hexadecimal; the
// other prefixes of the run-time library's integer syntax change nothing,
// neither the list nor the dialog's next default.
TEST_F(Results, NumberRangeTakesDecimalAndDollarHexadecimalOnly) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  const std::string list = "0100 ka\n0100 lo";
  ASSERT_TRUE(VxWaitClickable(p->m_silben));
  ASSERT_TRUE(VxTypeLinesOver(p->m_silben, list));
  ASSERT_EQ(p->m_silben->Text(), list);
  auto typeRange = [&](const std::string& ARange) {
    std::string shownDefault;
    VxRunTimeDialogAnswer answer([&](wxDialog*, TComponent* f) {
      auto* e = dynamic_cast<wxTextCtrl*>(f ? f->FindComponent("ed_input") : nullptr);
      ASSERT_NE(e, nullptr);
      shownDefault = WxToStr(e->GetValue());
      EXPECT_TRUE(VxReplaceTextIn(e, ARange));
    });
    EXPECT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_zahlen"));
    EXPECT_TRUE(VxWaitFor([&] { return answer.Clicked; })) << "the range dialog stayed open";
    VxRunPendingEvents();
    return shownDefault;
  };
  for (const char* range : {"0x1-0x3", "%1-%11", "&1-&3", "x1-x3", "1-0x3"}) {
    SCOPED_TRACE(range);
    EXPECT_EQ(typeRange(range), "1-20");
    EXPECT_EQ(p->m_silben->Text(), list);
    EXPECT_EQ(p->RandNumbers(), "1-20");
  }
  VxChangeSettings({{psiAddDeleteOld, true}});
  EXPECT_EQ(typeRange("$1-$3"), "1-20");
  const TStrArray lines = Lines(p->m_silben->Text());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(4), " 1");
  EXPECT_EQ(lines[2].substr(4), " 3");
  EXPECT_EQ(p->RandNumbers(), "$1-$3");
  EXPECT_EQ(typeRange("-2--1"), "$1-$3");  // the first "-" separates: no number
}

// Georgian words saved as TXT in WINDOWS-1251 with the byte-order mark: the
// file is written as the code page allows (the letters left out), and the
// user is told how many characters it could not hold and which code page
// holds them.
TEST_F(Results, ATextFileInACodePageThatCannotHoldTheTextSaysSo) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  // Settings → Storage Format: WINDOWS-1251 with the byte-order mark.
  VxChangeSettings({{psiFileEncoding, VxCodePage{1251}}, {psiFileBOM, true}});
  ASSERT_EQ(p->Settings().GetSettingsItemValueInt(psiFileEncoding, 0), 1251);
  ASSERT_TRUE(p->Settings().GetSettingsItemValueBool(psiFileBOM, false));
  ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_zufall_georg"));
  ASSERT_TRUE(VxWaitClickable(p->cb_anzahl));
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "10"));
  ASSERT_TRUE(VxClickOn(p->bt_create));
  ASSERT_TRUE(VxWaitFor([p] { return Lines(p->m_creator_out->Text()).size() == 10; })) << "no words";
  const std::string words = p->m_creator_out->Text();
  const int64_t letters = UTF8Length(words) - 10;
  const fs::path file = VxProgramTempRoot() / "georgian.txt";
  {
    VxMessageBoxAnswerer boxes;
    TSaveAnswer answer(file);
    ASSERT_TRUE(VxChooseProgramMenuItem("m_save_result_general"));
    EXPECT_TRUE(VxWaitFor([&] { return !boxes.Requests.empty(); })) << "the save said nothing";
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtWarning);
    EXPECT_EQ(boxes.Requests[0].Text,
              ProgGroupedNumber(letters, 0) +
                  " characters of the text cannot be written in the code page WINDOWS-1251 (Cyrillic): the file was "
                  "saved without them. The code page UTF-8 holds the whole text.");
  }
  EXPECT_EQ(VxReadFileBytes(file), std::string(10, '\n'));
  // The words are not kept by that file: closing asks first.
  EXPECT_TRUE(p->HasUnkeptResult());
  // In UTF-8 the same save writes every word and says nothing.
  VxChangeSettings({{psiFileEncoding, VxCodePage{65001}}, {psiFileBOM, false}});
  ASSERT_EQ(p->Settings().GetSettingsItemValueInt(psiFileEncoding, 0), 65001);
  {
    VxMessageBoxAnswerer boxes;
    TSaveAnswer answer(file);
    ASSERT_TRUE(VxChooseProgramMenuItem("m_save_result_general"));
    EXPECT_TRUE(VxWaitFor([&] { return VxReadFileBytes(file) == words; }));
    VxRunPendingEvents();
    EXPECT_TRUE(boxes.Requests.empty());
  }
  EXPECT_FALSE(p->HasUnkeptResult());
}

// With upper and lower case combined (the default) the count writes "ß" as
// "ẞ"; a case-blind element filter with "ß" finds those elements, in each of
// the three filters.
TEST_F(Results, CaseBlindFiltersFindTheSharpSAsTheCountWroteIt) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  VxChangeSettings({VxSettingsRadio("digrams")});
  ASSERT_EQ(p->Settings().GetSettingsItemValueInt(psiCountType, -1), 2);
  ASSERT_TRUE(p->Settings().GetSettingsItemValueBool(psiCombineLowUp, false));
  VxChangeSettings({VxSettingsRadio("occurence"), {psiOnlyElementsCase, false}});
  const std::string text = "Stra\u00DFe Fu\u00DF Gr\u00FC\u00DFe";
  struct {
    int32_t Filter;
    const char* Text;
    TStrArray Elements;
  } const cases[] = {
      {psiOnlyElementsContaining, "\u00DF", {"A\u1E9E", "\u1E9EE", "U\u1E9E", "\u00DC\u1E9E"}},
      {psiOnlyElementsStartingWith, "\u00DF", {"\u1E9EE"}},
      {psiOnlyElementsEndingWith, "\u00DF", {"A\u1E9E", "U\u1E9E", "\u00DC\u1E9E"}},
      {psiOnlyElementsContaining, "\u00FC", {"R\u00DC", "\u00DC\u1E9E"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    VxChangeSettings({{c.Filter, c.Text}});
    EXPECT_EQ(Elements(CountText(text)), c.Elements);
    VxChangeSettings({{c.Filter, ""}});
  }
}

namespace {

// The left and right edges (in the text view's buffer coordinates, as GTK
// has laid the characters out; in the line view's client coordinates when
// that shows the text) of each line of the text box.
struct TLineEdges {
  int Left = 0, Right = 0;
};
std::vector<TLineEdges> LaidOutLineEdges(TAdvancedMemo* ABox) {
  if (ABox->IsLargeText()) {
    std::vector<TLineEdges> edges;
    TLineView* v = ABox->LargeTextView();
    for (size_t r = 0; r < v->Lines().RowCount(); ++r) {
      TLineEdges e;
      if (v->SpanOf(v->Lines().RowStart(r), v->Lines().RowEnd(r), e.Left, e.Right)) edges.push_back(e);
    }
    return edges;
  }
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
  std::vector<TLineEdges> edges;
  P view = ABox->GetConnectWidget();
  if (!getBuffer || !lineCount || !iterAtLine || !endsLine || !forwardChar || !location || !view) {
    ADD_FAILURE() << "no text view";
    return edges;
  }
  P buffer = getBuffer(view);
  for (int line = 0; line < lineCount(buffer); ++line) {
    TIter it;
    iterAtLine(buffer, &it, line);
    TLineEdges e{INT32_MAX, INT32_MIN};
    for (; !endsLine(&it); forwardChar(&it)) {
      TRect r{};
      location(view, &it, &r);
      e.Left = std::min(e.Left, r.X);
      e.Right = std::max(e.Right, r.X + r.Width);
    }
    if (e.Left <= e.Right) edges.push_back(e);
  }
  return edges;
}

}  // namespace

// A counted text with Hebrew words: every row of the result starts at the
// side the interface reads from, the rows that begin with a Hebrew word as
// well as the others; what a user saves or copies is the table as it is.
TEST_F(Results, ResultRowsStartAtTheInterfacesReadingSide) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  VxChangeSettings({VxSettingsRadio("words")});
  VxChangeSettings({VxSettingsRadio("freq_down")});
  // A box much wider than its rows, so that the two sides are far apart.
  p->Move(0, 0);
  p->SetClientSize(wxSize(1400, 1000));
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  // The box shows its table in its line view.
  wxWindow* box = p->m_counter_out->IsLargeText() ? static_cast<wxWindow*>(p->m_counter_out->LargeTextView())
                                                  : static_cast<wxWindow*>(p->m_counter_out);
  ASSERT_TRUE(VxWaitFor([p, box] {
    return box->GetClientSize().x >= 500 && p->GetScreenRect().GetRight() < 1600 && VxClickable(p->bt_count);
  })) << "the box stayed narrow";
  const std::string text = "\u05E2\u05D5\u05DC\u05DD \u05E2\u05D5\u05DC\u05DD \u05E9\u05DC\u05D5\u05DD hello";
  for (const SprLanguageId language : {SprLanguageId(0), SprLanguageId(13)}) {
    SCOPED_TRACE(language == 0 ? "English" : "Arabic");
    ChooseLanguageInTheSettingsWindow(language);
    const std::string table = CountText(text);
    const TStrArray lines = Lines(table);
    ASSERT_EQ(lines.size(), 4u);  // two Hebrew words, HELLO, the total
    EXPECT_EQ(lines[0].rfind("\u05E2\u05D5\u05DC\u05DD ", 0), 0u) << lines[0];
    ASSERT_TRUE(VxWaitForDraw(box));
    const std::vector<TLineEdges> edges = LaidOutLineEdges(p->m_counter_out);
    ASSERT_EQ(edges.size(), 4u);
    // The reading side: the left edge in English, the right edge in Arabic,
    // the same for every row (the Latin rows and the total give it). A row
    // placed at the other side stands the box's width less its own width
    // away; the rows differ in width by a few characters, so a row counts
    // as at the side when it is within a third of the narrowest row.
    int left = INT32_MAX, right = INT32_MIN, narrowest = INT32_MAX, widest = 0;
    for (const TLineEdges& e : edges) {
      left = std::min(left, e.Left);
      right = std::max(right, e.Right);
      narrowest = std::min(narrowest, e.Right - e.Left);
      widest = std::max(widest, e.Right - e.Left);
    }
    ASSERT_GT(box->GetClientSize().x, 2 * widest) << "the box is too narrow to tell the sides apart";
    for (size_t i = 0; i < edges.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      if (language == 0) {
        EXPECT_LE(edges[i].Left - left, narrowest / 3);
      } else {
        EXPECT_LE(right - edges[i].Right, narrowest / 3);
      }
    }
    // What is copied and saved holds no direction marks.
    EXPECT_EQ(table.find("\u200E"), std::string::npos);
    EXPECT_EQ(table.find("\u200F"), std::string::npos);
  }
  ChooseLanguageInTheSettingsWindow(0);
}
