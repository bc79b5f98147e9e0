// The list-only boxes as the screen shows them, in languages whose rows
// begin with letters of other widths, and in one that reads right to left
// (its windows mirrored): a closed box narrower than its longest row shows
// the start of its chosen row inside its whole frame, and its list opens
// with exactly its DropDownCount rows whole (every row when it has fewer).
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedLineBreakComboBox.h"
#include "AlignmentComboBox.h"
#include "AlignmentVerticalComboBox.h"
#include "CSVParamComboBox.h"
#include "CodePageComboBox.h"
#include "DropDownCount.h"
#include "VxDropDownCheck.h"
#include "FileFormatComboBox.h"
#include "FontStyleComboBoxSpr.h"
#include "IDComboBox.h"
#include "IDComboBoxWithEdit.h"
#include "LineBreakComboBox.h"
#include "NumberComboBox.h"
#include "QNKBasic.h"
#include "SizeTypeComboBox.h"
#include "SprResGlobal.h"
#include "VxWinControl.h"

namespace {

// One kind of box: made on a parent at a width, with its row chosen.
struct TKind {
  const char* Name;
  int Width;
  std::function<wxComboBox*(wxWindow* AParent, int AWidth)> Make;
};

// A box that is part of a control: the control gets the width.
wxComboBox* Sized(wxWindow* AControl, wxComboBox* ABox, int AWidth) {
  AControl->SetSize(AControl->GetPosition().x, AControl->GetPosition().y, AWidth, -1);
  return ABox;
}

wxComboBox* AdvancedLineBreak(wxWindow* AParent, int AWidth, const std::string& ACaption) {
  auto* c = new TAdvancedLineBreakComboBox(nullptr, AParent);
  c->SetShowItemCustomStr(true);
  for (int i = 0; i < c->Count(); ++i)
    if (c->Item(i)->Caption == ACaption || c->Item(i)->StrId == ACaption) c->ChooseRow(i);
  return Sized(c, c->List(), AWidth);
}

const std::vector<TKind>& Kinds() {
  static const std::vector<TKind> kinds = {
      {"code page (UTF-8)", 100,
       [](wxWindow* p, int w) {
         auto* c = new TCodePageComboBox(nullptr, p);
         c->SetCodePage(65001);
         return Sized(c, c, w);
       }},
      {"code page (WIN-1252)", 100,
       [](wxWindow* p, int w) {
         auto* c = new TCodePageComboBox(nullptr, p);
         c->SetCodePage(1252);
         return Sized(c, c, w);
       }},
      {"line break (CRLF)", 250,
       [](wxWindow* p, int w) {
         auto* c = new TLineBreakComboBox(nullptr, p);
         c->SetLineBreakAsString("crlf");
         return Sized(c, c, w);
       }},
      {"advanced line break (LF)", 300, [](wxWindow* p, int w) { return AdvancedLineBreak(p, w, "lf"); }},
      {"advanced line break (custom string)", 300,
       [](wxWindow* p, int w) { return AdvancedLineBreak(p, w, "Custom String:"); }},
      {"number, list only (-2147483000)", 100,
       [](wxWindow* p, int w) {
         auto* c = new TNumberComboBox(nullptr, p);
         c->SetValueMin(-2147483647);
         c->SetValue(-2147483000);
         return Sized(c, c->Box(), w);
       }},
      {"size type", 60,
       [](wxWindow* p, int w) {
         auto* c = new TSizeTypeComboBox(nullptr, p);
         c->SetSelection(0);
         return Sized(c, c, w);
       }},
      // The alignment and font style boxes captioned as the settings
      // window captions them.
      {"alignment", 60,
       [](wxWindow* p, int w) {
         auto* c = new TAlignmentComboBox(nullptr, p);
         c->SetItemCaptions(SprRes(642), SprRes(643), SprRes(651));
         return Sized(c, c, w);
       }},
      {"vertical alignment", 60,
       [](wxWindow* p, int w) {
         auto* c = new TAlignmentVerticalComboBox(nullptr, p);
         c->SetItemCaptions(SprRes(639), SprRes(641), SprRes(651));
         return Sized(c, c, w);
       }},
      {"font style", 60,
       [](wxWindow* p, int w) {
         auto* c = new TFontStyleComboBoxSpr(nullptr, p);
         c->SetLanguage();
         return Sized(c, c, w);
       }},
      {"file format, image profile", 100,
       [](wxWindow* p, int w) {
         auto* c = new TFileFormatComboBox(nullptr, p);
         c->SetProfile(ffpImgAllNew);
         return Sized(c, c->Box(), w);
       }},
      {"CSV parameter", 60,
       [](wxWindow* p, int w) {
         auto* c = new TCSVParamComboBox(nullptr, p);
         return Sized(c, c->List(), w);
       }},
      {"ID combo box without editing", 60,
       [](wxWindow* p, int w) {
         auto* c = new TIDComboBox(nullptr, p);
         c->SetAllowEditing(false);
         for (int i = 0; i < 30; ++i) c->AddItem("Row number " + std::to_string(i), "r" + std::to_string(i), i);
         c->SetSelectedIntId(3);
         return Sized(c, c->Box(), w);
       }},
  };
  return kinds;
}

// A window that reads in ALanguage's direction, set as the program sets its
// windows' direction when the language changes; the boxes made in it later
// take it.
struct THost {
  wxFrame* Frame;
  wxPanel* Panel;
  explicit THost(SprLanguageId ALanguage) {
    Frame = new TWinControl<wxFrame>(nullptr, nullptr, wxID_ANY, "host", wxPoint(40, 40), wxSize(900, 260));
    Panel = new wxPanel(Frame);
    Frame->SetLayoutDirection(SprLanguageIsRightToLeft(ALanguage) ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    Panel->SetSize(Frame->GetClientSize());
    Frame->Show();
    Frame->Raise();
    EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the host window was not shown";
  }
  ~THost() {
    // Gone from the screen before the next host stands in its place.
    wxFrame* f = Frame;
    f->Destroy();
    EXPECT_TRUE(VxWaitFor([f] {
      return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), f) == wxTopLevelWindows.end();
    }));
    VxSyncToolkitDisplay();
  }
};

// The boxes' rows in English, German, Russian and Arabic.
class DropDownLayout : public ::testing::TestWithParam<SprLanguageId> {
 protected:
  void SetUp() override { SprSetLanguage(GetParam()); }
  void TearDown() override { SprSetLanguage(0); }
};

}  // namespace

// Each kind at the narrow width a window gives it, beside a twin wide enough
// for its longest row: the narrow box shows the same frame start, padding
// and first letters as the wide one, and the same arrow and far frame. In
// Arabic the boxes are mirrored: they start at the right, the arrow at the
// left. The wide box shows its row's ink as wide as the row drawn alone.
// (These boxes drew a row wider than the box from somewhere in its middle:
// "F-8" for UTF-8, "147483000" for -2147483000, nothing at all for the code
// page at 100 pixels, and lost their left frame; without padding, the first
// "J" of "JPG - JPEG-Image" lost the end of its hook.)
TEST_P(DropDownLayout, ANarrowClosedBoxShowsTheStartOfItsRow) {
  for (const TKind& k : Kinds()) {
    SCOPED_TRACE(k.Name);
    THost h(GetParam());
    wxComboBox* narrow = k.Make(h.Panel, k.Width);
    wxComboBox* wide = k.Make(h.Panel, 800);
    wxWindow* wideControl = wide->GetParent() == h.Panel ? static_cast<wxWindow*>(wide) : wide->GetParent();
    wideControl->Move(wideControl->GetPosition().x, 120);
    ASSERT_EQ(narrow->GetValue(), wide->GetValue());
    ASSERT_FALSE(narrow->GetValue().empty());
    ASSERT_TRUE(VxWaitClickable(narrow));
    ASSERT_TRUE(VxWaitClickable(wide));
    ASSERT_TRUE(VxWaitForDraw(narrow));
    ASSERT_TRUE(VxWaitForDraw(wide));
    EXPECT_EQ(narrow->GetSize().x, k.Width);
    const wxLayoutDirection reading = SprLanguageIsRightToLeft(GetParam()) ? wxLayout_RightToLeft : wxLayout_LeftToRight;
    EXPECT_EQ(narrow->GetLayoutDirection(), reading) << "the box does not read as its window";
    EXPECT_EQ(wide->GetLayoutDirection(), reading) << "the box does not read as its window";
    // (The toolkit draws the boxes some events after they were laid out,
    // a mirrored box once more when it takes its window's direction: the
    // screen is read until it shows them right, or the wait ends.)
    const wxImage screen =
        VxScreenWhen([&](const wxImage& AScreen) { return VxClosedBoxTextProblem(AScreen, narrow, wide).empty(); });
    EXPECT_EQ(VxClosedBoxTextProblem(screen, narrow, wide), "");
    EXPECT_EQ(VxWholeRowProblem(screen, wide), "");
    VxScreenshotOf(h.Frame, "dropdown_narrow_" + std::to_string(GetParam()) + "_" +
                                std::to_string(&k - Kinds().data()) + ".png");
  }
}

// Each kind's list, opened by a click on the box, shows its DropDownCount
// rows whole, or every row when it has fewer. (The lists were cut to the
// count's height without room for the scroll arrows and showed two rows
// fewer.)
TEST_P(DropDownLayout, AListOpensWithItsCountOfRowsWhole) {
  for (const TKind& k : Kinds()) {
    SCOPED_TRACE(k.Name);
    THost h(GetParam());
    wxComboBox* box = k.Make(h.Panel, std::max(k.Width, 160));
    ASSERT_TRUE(VxWaitClickable(box));
    EXPECT_EQ(VxDropDownRowsProblem(box), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, DropDownLayout,
                         ::testing::Values(SprLanguageId(0), SprLanguageId(1), SprLanguageId(7), SprLanguageId(13)),
                         [](const ::testing::TestParamInfo<SprLanguageId>& AInfo) {
                           switch (AInfo.param) {
                             case 0: return std::string("English");
                             case 1: return std::string("German");
                             case 7: return std::string("Russian");
                             default: return std::string("Arabic");
                           }
                         });
