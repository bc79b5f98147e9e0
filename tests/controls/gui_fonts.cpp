// The font and colour controls under Xvfb: the font manager over the fonts
// the set-up installs (checked against fontconfig's own list and spacing),
// the font list box (rows, keys, mouse, wheel, colours), the font selection
// dialog (filters, preview, result, Cancel, Advanced, right to left,
// language), the font name edit that opens it, the font style combo box and
// the colour edit.
//
// With VX_SCREENSHOT_DIR set, pictures of the font dialog are written there
// (font_dialog_<ppi>.png); VX_SCREENSHOT_PPI=144 lays them out for 144 pixels
// per inch (run with GDK_DPI_SCALE=1.5 so that the texts scale too).
#include <gtest/gtest.h>
#include <wx/settings.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "ColorEdit.h"
#include "FontListBox.h"
#include "FontNameEditSpr.h"
#include "FontStyleComboBoxSpr.h"
#include "QNKBasic.h"
#include "QNKFontManager.h"
#include "QNKFontSelectDialogSpr.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "VxLayout.h"
#include "VxStdCtrls.h"

namespace {

struct Host {
  wxFrame* Frame;
  wxPanel* Panel;
  explicit Host(bool AShow = true) {
    Frame = new wxFrame(nullptr, wxID_ANY, "host");
    Panel = new wxPanel(Frame);
    Frame->SetClientSize(600, 500);
    if (AShow) {
      Frame->Show();
      Frame->Raise();
      EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the host window was not shown";
    }
  }
  ~Host() { Frame->Destroy(); }
};

// The lines an outside program prints; the test fails when it cannot run.
std::vector<std::string> RunLines(const std::string& ACommand) {
  std::vector<std::string> lines;
  FILE* p = popen(ACommand.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot run " << ACommand;
    return lines;
  }
  char buf[4096];
  std::string cur;
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) cur.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << ACommand;
  TStrArray parts;
  ExplodeLines(parts, cur);
  for (auto& l : parts)
    if (!l.empty()) lines.push_back(l);
  return lines;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

template <class T>
T* Named(wxWindow* AForm, const std::string& AName) {
  TComponent* f = ComponentOf(AForm);
  T* c = f ? dynamic_cast<T*>(f->FindComponent(AName)) : nullptr;
  EXPECT_NE(c, nullptr) << AName;
  return c;
}

// Draws the list as its paint handler does, so that the rows on screen know
// their names and heights.
void PaintList(TFontListBox* AList) {
  const wxSize cs = AList->GetClientSize();
  wxBitmap bmp(std::max(cs.x, 1), std::max(cs.y, 1));
  wxMemoryDC dc(bmp);
  AList->PaintTo(dc, cs.x, cs.y);
  dc.SelectObject(wxNullBitmap);
}

int ShotPPI() {
  const char* p = std::getenv("VX_SCREENSHOT_PPI");
  return p ? std::atoi(p) : 96;
}

// Works the font dialog inside its modal loop: AWork runs once the form is
// up; it ends the loop by clicking a button.
class DialogDriver {
 public:
  explicit DialogDriver(std::function<void(TFontSelectDialog&, wxDialog*)> AWork) {
    FPrevious = TFontSelectDialog::SetShowHook([AWork](TFontSelectDialog& D, wxDialog* F) {
      F->CallAfter([AWork, &D, F] {
        EXPECT_TRUE(VxWaitFor([F] { return VxXShown(F); })) << "the font dialog was not shown";
        AWork(D, F);
        // Whatever the work did: the loop must end.
        if (F->IsModal()) F->EndModal(wxID_CANCEL);
      });
    });
  }
  ~DialogDriver() { TFontSelectDialog::SetShowHook(std::move(FPrevious)); }

 private:
  TFontSelectDialog::THook FPrevious;
};

void Click(wxWindow* AForm, const char* AButton) {
  if (auto* b = Named<TButton>(AForm, AButton)) b->Click();
}

}  // namespace

// ---- the font manager over the installed fonts ----------------------------------------

TEST(InstalledFonts, ListClassesAndFiltersAgreeWithFontconfig) {
  TFontManager m;
  m.LoadSystemFonts();
  std::set<std::string> ours;
  std::map<std::string, TFMFontRec> byName;
  for (const auto& r : m.Fonts) {
    ours.insert(r.FamilyName);
    byName[r.FamilyName] = r;
  }
  // Every family fontconfig knows is listed (the toolkit adds its generic
  // names such as "Monospace" on top).
  const auto families = RunLines("fc-list : family | cut -d, -f1 | sort -u");
  ASSERT_GT(families.size(), 20u);
  for (const auto& f : families) EXPECT_TRUE(ours.count(f)) << f;
  EXPECT_LE(ours.size(), families.size() + 8);

  // Pitch: what fontconfig calls monospaced among the Latin fonts is fixed
  // here; a font measured fixed is monospaced there or says so in its name.
  std::map<std::string, std::string> spacing;
  for (const auto& l : RunLines("fc-list ':lang=en' --format '%{family[0]}\\t%{spacing:-0}\\n' | sort -u")) {
    const size_t tab = l.find('\t');
    if (tab != std::string::npos) spacing[l.substr(0, tab)] = l.substr(tab + 1);
  }
  ASSERT_GT(spacing.size(), 5u);
  int mono = 0;
  for (const auto& [family, sp] : spacing) {
    ASSERT_TRUE(byName.count(family)) << family;
    const bool fixed = byName[family].FixedPitch;
    if (sp == "100") {
      ++mono;
      EXPECT_TRUE(fixed) << family;
    } else if (fixed) {
      EXPECT_NE(Lower(family).find("mono"), std::string::npos) << family;
    }
  }
  EXPECT_GE(mono, 2);
  // Serif and sans serif on the well-known families.
  EXPECT_EQ(byName["DejaVu Serif"].FontClass, 0);
  EXPECT_EQ(byName["Liberation Serif"].FontClass, 0);
  EXPECT_EQ(byName["DejaVu Sans"].FontClass, 1);
  EXPECT_EQ(byName["Liberation Sans"].FontClass, 1);
  EXPECT_EQ(byName["DejaVu Sans"].StrokeWidth, 1);

  // The name filter over the real list: exactly fontconfig's families with
  // "mono" in their name, and the toolkit's own "Monospace".
  m.SetFilter("Mono");
  std::set<std::string> shown;
  for (int32_t i : m.VisibleIndexes) shown.insert(m.Fonts[static_cast<size_t>(i)].FamilyName);
  std::set<std::string> expected;
  for (const auto& f : families)
    if (Lower(f).find("mono") != std::string::npos) expected.insert(f);
  for (const auto& f : ours)
    if (!std::count(families.begin(), families.end(), f) && Lower(f).find("mono") != std::string::npos)
      expected.insert(f);
  EXPECT_EQ(shown, expected);
  // Fixed width only, without a name filter: the monospaced Latin fonts are in.
  m.SetFilter("");
  m.SetShowWidthVariableFonts(false);
  shown.clear();
  for (int32_t i : m.VisibleIndexes) shown.insert(m.Fonts[static_cast<size_t>(i)].FamilyName);
  EXPECT_TRUE(shown.count("DejaVu Sans Mono"));
  EXPECT_TRUE(shown.count("Liberation Mono"));
  EXPECT_FALSE(shown.count("DejaVu Sans"));
}

// ---- the font list box -------------------------------------------------------------------

namespace {

class FontListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = new TFontListBox(nullptr, H.Panel);
    L->SetSize(300, 300);
    L->OwnerData = true;
    L->SetShowSubTitle(true);
    L->OnData = [this](TComponent*, std::string& AName, std::string& ASample, std::string& ASub, TFontStyles&,
                       int AIndex) {
      AName = Names[static_cast<size_t>(AIndex) % Names.size()];
      ASample = AIndex == TwoLineRow ? "first\nsecond" : "Sample " + std::to_string(AIndex);
      ASub = AName;
    };
    L->OnSelectFont = [this](TComponent*, const std::string& AName) { Selected.push_back(AName); };
  }
  // The frame goes when the toolkit is idle: the list must not call back
  // into this fixture meanwhile.
  void TearDown() override {
    L->OnData = nullptr;
    L->OnSelectFont = nullptr;
  }
  Host H;
  TFontListBox* L = nullptr;
  std::vector<std::string> Names{"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Serif"};
  int TwoLineRow = -1;
  std::vector<std::string> Selected;
};

}  // namespace

TEST_F(FontListBoxTest, CountRowsAndHeights) {
  L->OwnerData = false;
  L->SetCount(12);
  EXPECT_EQ(L->Count(), 0);
  L->OwnerData = true;
  TwoLineRow = 1;
  L->SetCount(12);
  EXPECT_EQ(L->Count(), 12);
  PaintList(L);
  ASSERT_GT(L->Rows()[0].RowHeight, 0);
  EXPECT_EQ(L->Rows()[0].RowFontName, "DejaVu Sans");
  // Rows 1 and 5 share a font; row 1 has two sample lines.
  wxBitmap bmp(1, 1);
  wxMemoryDC dc(bmp);
  dc.SetFont(wxFont(wxFontInfo(L->GetFont().GetPointSize()).FaceName("DejaVu Serif")));
  const int lh = dc.GetTextExtent("Wg").y;
  dc.SelectObject(wxNullBitmap);
  L->SelectIndex(5, true);
  PaintList(L);
  EXPECT_EQ(L->Rows()[1].RowHeight, L->Rows()[5].RowHeight + lh);
  // The same count again keeps the selection; another count drops it.
  L->SetCount(12);
  EXPECT_EQ(L->ItemIndex(), 5);
  EXPECT_TRUE(L->Rows()[5].RowSelected);
  L->SetCount(11);
  EXPECT_EQ(L->ItemIndex(), -1);
  EXPECT_EQ(L->Rows()[5].RowHeight, 0);
  // The page estimate follows a drawn subtitle.
  PaintList(L);
  PaintList(L);
  EXPECT_GT(L->ItemsPerPage(), 0);
  EXPECT_GT(L->SubTitleHeight(), 0);
}

TEST_F(FontListBoxTest, KeysSelectMoveAndNotifyOnce) {
  // An empty list: Up selects nothing.
  L->KeyDown(WXK_UP, 0);
  EXPECT_EQ(L->ItemIndex(), -1);
  L->SetCount(40);
  PaintList(L);
  L->KeyDown(WXK_DOWN, 0);
  EXPECT_EQ(L->ItemIndex(), 0);
  L->KeyDown(WXK_UP, 0);
  EXPECT_EQ(L->ItemIndex(), 0);  // the first row stays
  ASSERT_EQ(Selected.size(), 1u);  // the same font again: no second notice
  EXPECT_EQ(Selected[0], "DejaVu Sans");
  L->KeyDown(WXK_DOWN, 0);
  EXPECT_EQ(Selected.back(), "DejaVu Serif");
  // Down with Ctrl keeps the rows selected so far.
  L->KeyDown(WXK_DOWN, ssCtrl);
  EXPECT_TRUE(L->Rows()[1].RowSelected);
  EXPECT_TRUE(L->Rows()[2].RowSelected);
  L->KeyDown(WXK_END, 0);
  EXPECT_EQ(L->ItemIndex(), 39);
  EXPECT_EQ(L->TopIndex(), 39);  // scrolled to the row
  L->KeyDown(WXK_DOWN, 0);
  EXPECT_EQ(L->ItemIndex(), 39);  // the last row stays
  L->KeyDown(WXK_HOME, 0);
  EXPECT_EQ(L->ItemIndex(), 0);
  EXPECT_EQ(L->TopIndex(), 0);
  PaintList(L);
  const int page = L->LargeChange();
  ASSERT_GT(page, 0);
  L->KeyDown(WXK_PAGEDOWN, 0);
  EXPECT_EQ(L->ItemIndex(), page);
  L->KeyDown(WXK_PAGEUP, 0);
  EXPECT_EQ(L->ItemIndex(), 0);
  L->KeyDown('A', ssCtrl);
  EXPECT_TRUE(std::all_of(L->Rows().begin(), L->Rows().end(), [](const auto& r) { return r.RowSelected; }));
  L->KeyDown('A', ssCtrl | ssShift);  // not exactly Ctrl: nothing
  L->ClearSelection();
  EXPECT_TRUE(std::none_of(L->Rows().begin(), L->Rows().end(), [](const auto& r) { return r.RowSelected; }));
}

// The owner's OnData handler may set a new count (it loads more fonts when
// a row is asked for): the row cache is then rebuilt, and the row asked for
// is gone with the selection. Asked for by a key, by the paint and by its
// page estimate, the list neither writes into the old cache nor reports the
// old row's font.
TEST_F(FontListBoxTest, AHandlerThatSetsANewCountLeavesNoOldRowBehind) {
  struct Case {
    const char* Name;
    int Row;  // the row whose question makes the host set a new count
    std::function<void(TFontListBox*)> Ask;
  };
  const std::vector<Case> cases = {
      {"End key", 39, [](TFontListBox* l) { l->KeyDown(WXK_END, 0); }},
      {"Down key", 0, [](TFontListBox* l) { l->KeyDown(WXK_DOWN, 0); }},
      {"paint", 2, [](TFontListBox* l) { PaintList(l); }},
      // A subtitle drawn, the next paint estimates the page from the last
      // row up, asking for rows not drawn yet.
      {"page estimate", 39, [](TFontListBox* l) {
         PaintList(l);
         PaintList(l);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    L->OnData = nullptr;
    L->SetCount(0);
    L->SetCount(40);
    Selected.clear();
    bool grown = false;
    L->OnData = [&, this](TComponent*, std::string& AName, std::string& ASample, std::string& ASub, TFontStyles&,
                          int AIndex) {
      AName = Names[static_cast<size_t>(AIndex) % Names.size()];
      ASample = "Sample";
      ASub = AName;
      // The host grows the list far beyond the cache's room.
      if (AIndex == c.Row && !grown) {
        grown = true;
        L->SetCount(500);
      }
    };
    c.Ask(L);
    ASSERT_TRUE(grown);
    EXPECT_EQ(L->Count(), 500);
    EXPECT_EQ(L->ItemIndex(), -1);
    EXPECT_TRUE(Selected.empty()) << Selected.front();
    EXPECT_TRUE(std::none_of(L->Rows().begin(), L->Rows().end(), [](const auto& r) { return r.RowSelected; }));
    EXPECT_TRUE(std::all_of(L->Rows().begin(), L->Rows().end(), [](const auto& r) { return r.RowFontName.empty(); }));
  }
}

TEST_F(FontListBoxTest, MouseAndWheel) {
  L->SetCount(6);
  PaintList(L);
  const int h0 = L->Rows()[0].RowHeight;
  const int h1 = L->Rows()[1].RowHeight;
  L->MouseDown(mbLeft, 0, 10, h0 + h1 / 2);
  EXPECT_EQ(L->ItemIndex(), 1);
  EXPECT_EQ(L->InitialFontName, "DejaVu Serif");
  // Shift-click with MultiSelect selects from the current row on.
  L->MultiSelect = true;
  L->MouseDown(mbLeft, 0, 10, 1);
  L->MouseDown(mbLeft, ssShift, 10, h0 + h1 + 1);
  EXPECT_TRUE(L->Rows()[0].RowSelected && L->Rows()[1].RowSelected && L->Rows()[2].RowSelected);
  EXPECT_EQ(L->ItemIndex(), 2);
  // Ctrl keeps the others.
  L->MouseDown(mbLeft, ssCtrl, 10, 1);
  EXPECT_TRUE(L->Rows()[2].RowSelected);
  L->MultiSelect = false;
  // Below the last row: nothing selected, no current row.
  L->MouseDown(mbLeft, 0, 10, 10000);
  EXPECT_EQ(L->ItemIndex(), -1);
  EXPECT_TRUE(std::none_of(L->Rows().begin(), L->Rows().end(), [](const auto& r) { return r.RowSelected; }));
  // The right button changes nothing.
  L->MouseDown(mbRight, 0, 10, 1);
  EXPECT_EQ(L->ItemIndex(), -1);

  // Ctrl with the wheel sizes the sample font, never below 1.
  EXPECT_EQ(L->FontSize(), 0);
  L->MouseWheel(ssCtrl, -120);
  EXPECT_EQ(L->FontSize(), 0);
  L->MouseWheel(ssCtrl, 120);
  EXPECT_EQ(L->FontSize(), 1);
  L->MouseWheel(ssCtrl, -120);
  EXPECT_EQ(L->FontSize(), 1);
  // Without Ctrl the wheel scrolls three rows.
  L->SetCount(60);
  PaintList(L);
  L->MouseWheel(0, -120);
  EXPECT_EQ(L->TopIndex(), 3);
  L->MouseWheel(0, 120);
  L->MouseWheel(0, 120);
  EXPECT_EQ(L->TopIndex(), 0);
}

TEST_F(FontListBoxTest, RealClickAndColours) {
  L->SetCount(6);
  L->Refresh();
  L->Update();
  ASSERT_TRUE(VxWaitClickable(L));
  PaintList(L);
  const int h0 = L->Rows()[0].RowHeight;
  ASSERT_GT(h0, 0);
  wxUIActionSimulator sim;
  const wxPoint p = L->ClientToScreen(wxPoint(20, h0 + 5));
  sim.MouseMove(p);
  VxRunPendingEvents();
  sim.MouseClick();
  EXPECT_TRUE(VxWaitFor([this] { return L->ItemIndex() == 1; }));
  ASSERT_FALSE(Selected.empty());
  EXPECT_EQ(Selected.back(), "DejaVu Serif");

  // Selected rows: the highlight colour on white, the shifted background
  // on any other background.
  EXPECT_EQ(L->EffectiveHighlightColor(), 0xFFEBD7u);
  L->SetBackgroundColor(0x202020);
  EXPECT_EQ(L->EffectiveHighlightColor(), 0x525252u);
  L->SetHighlightColor(0x00FF00);
  EXPECT_EQ(L->EffectiveHighlightColor(), 0x525252u);
  L->SetBackgroundColor(0xFFFFFF);
  EXPECT_EQ(L->EffectiveHighlightColor(), 0x00FF00u);
  // The selected row is drawn in the highlight colour.
  const wxSize cs = L->GetClientSize();
  wxBitmap bmp(cs.x, cs.y);
  {
    wxMemoryDC dc(bmp);
    L->PaintTo(dc, cs.x, cs.y);
  }
  const wxImage img = bmp.ConvertToImage();
  EXPECT_EQ(img.GetGreen(2, h0 + 2), 255);
  EXPECT_EQ(img.GetRed(2, h0 + 2), 0);
  EXPECT_EQ(img.GetRed(2, 2), 255);  // row 0 on white
}

// The rows as the screen shows them, left to right and right to left: a
// selected row on the highlight colour, the others on the background colour;
// the sample in the font colour (black) and the subtitle in its own colour
// (grey) on both; the texts 8 pixels from the reading side.
TEST_F(FontListBoxTest, RowColoursAndTextPlaceOnTheScreen) {
  L->SetCount(6);
  L->Refresh();
  L->Update();
  VxRunPendingEvents(100);
  PaintList(L);
  const int h0 = L->Rows()[0].RowHeight;
  ASSERT_GT(h0, 0);
  ASSERT_TRUE(VxClickAt(L, wxPoint(20, h0 + h0 / 2)));
  ASSERT_TRUE(VxWaitFor([this] { return L->ItemIndex() == 1; }, 30000));
  for (const bool rtl : {false, true}) {
    L->SetRightToLeft(rtl);
    L->Refresh();
    L->Update();
    // What the screen shows against what it must show, as a list of the
    // differences; the screen is read again until there are none.
    std::string problems;
    auto look = [&] {
      problems.clear();
      const wxImage screen = VxGrabScreen();
      const wxPoint o = L->ClientToScreen(wxPoint(0, 0));
      const int cw = L->GetClientSize().x;
      const int sb = L->ScrollBar()->IsShown() ? L->ScrollBar()->GetSize().x : 0;
      const int left = rtl ? sb : 0, right = rtl ? cw : cw - sb;  // the drawing area
      int top = 0;
      for (int row = 0; row < 3; ++row) {
        const std::string where =
            std::string(rtl ? "right to left" : "left to right") + ", row " + std::to_string(row) + ": ";
        const int h = L->Rows()[static_cast<size_t>(row)].RowHeight;
        if (h <= 0) {
          problems += where + "not drawn; ";
          break;
        }
        const bool selected = row == 1;
        const TColor want = selected ? L->EffectiveHighlightColor() : L->BackgroundColor();
        const int wr = want & 0xFF, wg = (want >> 8) & 0xFF, wb = (want >> 16) & 0xFF;
        const int bx = o.x + (rtl ? right - 3 : left + 2), by = o.y + top + 2;
        const int br = screen.GetRed(bx, by), bg = screen.GetGreen(bx, by), bb = screen.GetBlue(bx, by);
        if (std::max({std::abs(br - wr), std::abs(bg - wg), std::abs(bb - wb)}) > 2)
          problems += where + "background " + std::to_string(br) + "," + std::to_string(bg) + "," +
                      std::to_string(bb) + "; ";
        // Darkest grey and the horizontal extent of the ink in a band of rows.
        auto ink = [&](int AFrom, int ATo, int& ADarkest, int& AFirst, int& ALast) {
          ADarkest = 999, AFirst = 99999, ALast = -1;
          for (int y = AFrom; y < ATo; ++y)
            for (int x = left + 1; x < right - 1; ++x) {
              const int R = screen.GetRed(o.x + x, o.y + y), G = screen.GetGreen(o.x + x, o.y + y),
                        B = screen.GetBlue(o.x + x, o.y + y);
              if (std::max({std::abs(R - br), std::abs(G - bg), std::abs(B - bb)}) < 40) continue;
              AFirst = std::min(AFirst, x);
              ALast = std::max(ALast, x);
              if (std::abs(R - G) < 12 && std::abs(G - B) < 12) ADarkest = std::min(ADarkest, R);
            }
        };
        // The texts start 8 pixels from the reading side, give or take the first letter's own margin.
        auto place = [&](int AFirst, int ALast, const char* AWhat) {
          const int margin = rtl ? right - 1 - ALast : AFirst - left;
          if (margin < 8 || margin > 8 + 3)
            problems += where + AWhat + " starts " + std::to_string(margin) + " pixels from the reading side; ";
        };
        const int subTop = top + h - L->SpacingBetweenItems() - L->SubTitleHeight();
        int dark = 0, first = 0, last = 0;
        ink(top + L->SpacingBetweenItems(), subTop - L->SpacingInItems(), dark, first, last);
        if (dark >= 0x40) problems += where + "the sample is not black; ";
        place(first, last, "the sample");
        ink(subTop, top + h - L->SpacingBetweenItems(), dark, first, last);
        if (dark < 0x80 - 16 || dark > 0x80 + 16) problems += where + "the subtitle is not grey; ";
        place(first, last, "the subtitle");
        top += h;
      }
      return problems.empty();
    };
    EXPECT_TRUE(VxWaitFor(look, 30000)) << problems;
    VxScreenshotOf(H.Frame, rtl ? "font_list_rows_rtl.png" : "font_list_rows.png");
  }
}

TEST_F(FontListBoxTest, EachRowInItsOwnFace) {
  // The same sample drawn for a serif and a monospaced font differs.
  Names = {"DejaVu Serif", "DejaVu Sans Mono"};
  L->SetShowSubTitle(false);
  L->OnData = [this](TComponent*, std::string& AName, std::string& ASample, std::string& ASub, TFontStyles&,
                     int AIndex) {
    AName = Names[static_cast<size_t>(AIndex)];
    ASample = "Hamburgefonts";
    ASub.clear();
  };
  L->SetCount(2);
  const wxSize cs = L->GetClientSize();
  wxBitmap bmp(cs.x, cs.y);
  {
    wxMemoryDC dc(bmp);
    L->PaintTo(dc, cs.x, cs.y);
  }
  const wxImage img = bmp.ConvertToImage();
  const int h0 = L->Rows()[0].RowHeight;
  const int h1 = L->Rows()[1].RowHeight;
  int differing = 0, inked = 0;
  for (int y = 0; y < std::min(h0, h1); ++y)
    for (int x = 0; x < cs.x - 30; ++x) {
      const bool a = img.GetRed(x, y) < 128;
      const bool b = img.GetRed(x, h0 + y) < 128;
      inked += a ? 1 : 0;
      differing += a != b ? 1 : 0;
    }
  EXPECT_GT(inked, 50);
  EXPECT_GT(differing, inked / 4);
}

// ---- the font selection dialog ----------------------------------------------------------------

TEST(FontSelectDialog, FiltersPreviewsAndReturnsAFamily) {
  SprSetLanguage(0);
  TFontSelectDialogSpr d(true);
  d.InitialFont = "DejaVu Sans";
  const int all = d.Manager().FontCountVisible();
  ASSERT_GT(all, 20);
  std::string sample;
  int filtered = -1, noneLeft = -1;
  DialogDriver drive([&](TFontSelectDialog& D, wxDialog* F) {
    EXPECT_EQ(WxToStr(F->GetTitle()), "Select Font");
    auto* name = Named<TEdit>(F, "ed_fontname");
    auto* list = Named<TFontListBox>(F, "lb_fonts");
    ASSERT_TRUE(name && list);
    EXPECT_EQ(name->Text(), "DejaVu Sans");
    EXPECT_TRUE(VxWaitFor([name] { return name->HasFocus(); }, 30000));
    EXPECT_EQ(list->Count(), all);
    EXPECT_EQ(list->FontSize(), 16);
    // The options wait behind Advanced.
    auto* options = Named<wxWindow>(F, "pa_options");
    EXPECT_FALSE(options->IsShown());
    const int width = F->GetSize().x, height = F->GetSize().y;
    Click(F, "bt_advanced");
    EXPECT_TRUE(options->IsShown());
    EXPECT_FALSE(Named<wxWindow>(F, "bt_advanced")->IsShown());
    // Wider by the options panel (200 pixels for the English captions), and
    // taller where the client area was too low for the options.
    EXPECT_EQ(F->GetSize().x, width + options->GetSize().x);
    EXPECT_GE(options->GetSize().x, ScaleDesign(200));
    EXPECT_GE(F->GetSize().y, height);
    EXPECT_GT(options->GetPosition().x, Named<wxWindow>(F, "pa_list")->GetPosition().x);
    // The filter and the sample text.
    Named<TEdit>(F, "ed_filter")->SetText("serif,-sans");
    filtered = list->Count();
    Named<TEdit>(F, "ed_sample")->SetText("%name% / %name%");
    PaintList(list);
    ASSERT_GT(list->Rows().size(), 0u);
    std::string n, t, s;
    TFontStyles st = 0;
    list->OnData(list, n, t, s, st, 0);
    sample = t;
    EXPECT_EQ(t, n + " / " + n);
    EXPECT_NE(Lower(n).find("serif"), std::string::npos);
    EXPECT_EQ(Lower(n).find("sans"), std::string::npos);
    // Both widths off: nothing left; on again: the filtered list.
    Named<TCheckBox>(F, "cb_fixedwidth")->SetChecked(false);
    Named<TCheckBox>(F, "cb_variablewidth")->SetChecked(false);
    noneLeft = list->Count();
    Named<TCheckBox>(F, "cb_variablewidth")->SetChecked(true);
    Named<TCheckBox>(F, "cb_fixedwidth")->SetChecked(true);
    EXPECT_EQ(list->Count(), filtered);
    VxScreenshotOf(F, "font_dialog_" + std::to_string(ShotPPI()) + ".png");
    // A row picked in the list becomes the name; OK returns it.
    PaintList(list);
    list->SelectIndex(0, true);
    list->SetFocus();
    EXPECT_TRUE(VxWaitFor([name] { return !name->HasFocus(); }, 30000));
    list->NotifySelection();
    EXPECT_EQ(name->Text(), n);
    (void)D;
    Click(F, "bt_ok");
  });
  if (ShotPPI() != 96) SetScreenPPIOverride(ShotPPI());
  const bool ok = d.Execute();
  SetScreenPPIOverride(0);
  EXPECT_TRUE(ok);
  EXPECT_GT(filtered, 0);
  EXPECT_LT(filtered, all);
  EXPECT_EQ(noneLeft, 0);
  EXPECT_NE(sample.find(" / "), std::string::npos);
  EXPECT_EQ(sample, d.InitialFont + " / " + d.InitialFont);
  EXPECT_EQ(d.Form(), nullptr);
  // A second showing measures nothing again and starts from the properties
  // (the manager keeps its filter).
  EXPECT_EQ(d.Manager().Filter(), "serif,-sans");
}

// The font dialog as a user works it: typing a filter into the filter edit
// narrows the list, a click on a row puts its font into the name edit, and
// a click on OK returns it.
TEST(FontSelectDialog, FilterTypedRowClickedAndOkClicked) {
  SprSetLanguage(0);
  TFontSelectDialog d(true);
  d.InitialFont = "DejaVu Sans";
  std::string clicked;
  int all = 0, filtered = 0;
  DialogDriver drive([&](TFontSelectDialog& D, wxDialog* F) {
    auto* name = Named<TEdit>(F, "ed_fontname");
    auto* list = Named<TFontListBox>(F, "lb_fonts");
    ASSERT_TRUE(name && list);
    ASSERT_TRUE(VxExpectFocusIn(name));
    all = list->Count();
    D.AdvancedClick();
    auto* filter = Named<TEdit>(F, "ed_filter");
    ASSERT_TRUE(filter);
    ASSERT_TRUE(VxTypeInto(filter, "mono"));
    filtered = list->Count();
    ASSERT_GT(filtered, 0);
    list->Refresh();
    list->Update();
    ASSERT_TRUE(VxWaitClickable(list));
    PaintList(list);
    ASSERT_GE(list->Rows().size(), 2u);
    const int h0 = list->Rows()[0].RowHeight;
    ASSERT_GT(h0, 0);
    // The second row.
    ASSERT_TRUE(VxClickAt(list, wxPoint(20, h0 + h0 / 2)));
    ASSERT_TRUE(VxWaitFor([list] { return list->ItemIndex() == 1; }));
    std::string n, t, s;
    TFontStyles st = 0;
    list->OnData(list, n, t, s, st, 1);
    clicked = n;
    EXPECT_EQ(name->Text(), clicked);
    VxClickOn(Named<wxWindow>(F, "bt_ok"));
  });
  EXPECT_TRUE(d.Execute());
  EXPECT_LT(filtered, all);
  ASSERT_FALSE(clicked.empty());
  EXPECT_NE(Lower(clicked).find("mono"), std::string::npos) << clicked;
  EXPECT_EQ(d.InitialFont, clicked);
}

// The list shows the fonts the filter edit and the check boxes let through,
// at every showing: the dialog opened with FilterNameStr shows the fonts of
// that filter (it showed every font below "dejavu"), and opened again after
// the user typed another filter and unticked a box and cancelled, the form
// starts again from the properties, the list with it (it showed the
// Liberation fonts below "dejavu", and no serif font beside a ticked
// "Serif").
TEST(FontSelectDialog, TheListShowsTheFontsOfTheFilterItShows) {
  SprSetLanguage(0);
  TFontSelectDialog d(true);
  d.InitialFont = "DejaVu Sans";
  d.FilterNameStr = "dejavu";
  auto countOf = [&d](const std::string& AFilter, bool ASerif) {
    d.Manager().SetFilter(AFilter);
    d.Manager().SetShowOptions(ASerif, true, true, true, true, true, true, true);
    const int n = d.Manager().StyleFontCountVisible();
    d.Manager().SetFilter("");
    d.Manager().SetShowOptions(true, true, true, true, true, true, true, true);
    return n;
  };
  const int all = countOf("", true), dejavu = countOf("dejavu", true), liberation = countOf("liberation", true),
            liberationSans = countOf("liberation", false);
  ASSERT_GT(dejavu, 0);
  ASSERT_LT(dejavu, all);
  ASSERT_GT(liberation, liberationSans) << "no serif font among the Liberation fonts";
  for (const int showing : {1, 2}) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    int shownAtStart = -1, typed = -1, unticked = -1;
    std::string filterAtStart;
    bool serifAtStart = false;
    DialogDriver drive([&](TFontSelectDialog&, wxDialog* F) {
      auto* list = Named<TFontListBox>(F, "lb_fonts");
      auto* filter = Named<TEdit>(F, "ed_filter");
      auto* serif = Named<TCheckBox>(F, "cb_serif");
      ASSERT_TRUE(list && filter && serif);
      filterAtStart = filter->Text();
      serifAtStart = serif->Checked();
      shownAtStart = list->Count();
      ASSERT_TRUE(VxClickOn(Named<wxWindow>(F, "bt_advanced")));
      ASSERT_TRUE(VxWaitFor([filter] { return filter->IsShownOnScreen(); }));
      ASSERT_TRUE(VxReplaceTextIn(filter, "liberation"));
      typed = list->Count();
      ASSERT_TRUE(VxClickOn(serif));
      ASSERT_TRUE(VxWaitFor([serif] { return !serif->Checked(); }));
      unticked = list->Count();
      VxClickOn(Named<wxWindow>(F, "bt_cancel"));
    });
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(filterAtStart, "dejavu");
    EXPECT_TRUE(serifAtStart);
    EXPECT_EQ(shownAtStart, dejavu) << "fonts listed below the filter \"" << filterAtStart << "\"";
    EXPECT_EQ(typed, liberation);
    EXPECT_EQ(unticked, liberationSans);
  }
}

TEST(FontSelectDialog, CancelTypedNamesAndRightToLeft) {
  SprSetLanguage(0);
  TFontSelectDialog d(false);
  d.InitialFont = "Liberation Serif";
  // Cancel: false, but the edit's text is still the result.
  {
    DialogDriver drive([](TFontSelectDialog&, wxDialog* F) {
      EXPECT_FALSE(Named<wxWindow>(F, "bt_advanced")->IsShown());
      Named<TEdit>(F, "ed_fontname")->SetText("Typed Name");
      Click(F, "bt_cancel");
    });
    EXPECT_FALSE(d.Execute());
  }
  EXPECT_EQ(d.InitialFont, "Typed Name");
  // A name being typed wins over a row picked meanwhile.
  {
    DialogDriver drive([](TFontSelectDialog&, wxDialog* F) {
      auto* name = Named<TEdit>(F, "ed_fontname");
      auto* list = Named<TFontListBox>(F, "lb_fonts");
      name->SetFocus();
      VxWaitFor([name] { return name->HasFocus(); }, 30000);
      name->SetText("My Font");
      PaintList(list);
      list->SelectIndex(3, true);
      list->NotifySelection();
      EXPECT_EQ(name->Text(), "My Font");
      Click(F, "bt_ok");
    });
    EXPECT_TRUE(d.Execute());
  }
  EXPECT_EQ(d.InitialFont, "My Font");
  // Escape closes as Cancel.
  {
    DialogDriver drive([](TFontSelectDialog&, wxDialog* F) {
      wxUIActionSimulator sim;
      F->Raise();
      Named<TEdit>(F, "ed_fontname")->SetFocus();
      EXPECT_TRUE(VxExpectFocusIn(Named<TEdit>(F, "ed_fontname")));
      sim.Char(WXK_ESCAPE);
      VxWaitFor([F] { return !F->IsModal(); }, 30000);
      EXPECT_FALSE(F->IsModal());
    });
    EXPECT_FALSE(d.Execute());
  }
  // Right to left: options on the left, the button strip mirrored.
  d.BiDiMode = bdRightToLeft;
  {
    DialogDriver drive([](TFontSelectDialog& D, wxDialog* F) {
      D.AdvancedClick();
      auto* options = Named<wxWindow>(F, "pa_options");
      auto* listPanel = Named<wxWindow>(F, "pa_list");
      EXPECT_LT(options->GetPosition().x, listPanel->GetPosition().x);
      EXPECT_TRUE(IsMirrored(Named<wxWindow>(F, "pa_bottom")));
      auto* ok = Named<wxWindow>(F, "bt_ok");
      auto* cancel = Named<wxWindow>(F, "bt_cancel");
      EXPECT_GT(ok->GetPosition().x, F->GetClientSize().x / 2);
      EXPECT_GT(cancel->GetPosition().x, ok->GetPosition().x);
      VxScreenshotOf(F, "font_dialog_rtl_" + std::to_string(ShotPPI()) + ".png");
      Click(F, "bt_cancel");
    });
    d.Execute();
  }
}

// The font list worked by keys inside the dialog: Tab into it, Page Down
// three times, Down, End and a downward wheel turn. Each key selects a row
// whose name the name edit shows (it went empty for a row not drawn yet,
// and OK stored that), the focus stays in the list (Down handed the key on
// and the focus went to OK), and the wheel scrolls down, never up.
TEST(FontSelectDialog, ListByKeysNamesTheRowAndKeepsTheFocus) {
  SprSetLanguage(0);
  TFontSelectDialog d(true);
  d.InitialFont = "DejaVu Sans";
  std::string chosen;
  DialogDriver drive([&](TFontSelectDialog&, wxDialog* F) {
    auto* name = Named<TEdit>(F, "ed_fontname");
    auto* list = Named<TFontListBox>(F, "lb_fonts");
    ASSERT_TRUE(name && list);
    ASSERT_TRUE(VxExpectFocusIn(name));
    ASSERT_GT(list->Count(), 20);
    ASSERT_TRUE(VxWaitClickable(list));
    VxPressKey(WXK_TAB, wxMOD_NONE, name);
    ASSERT_TRUE(VxExpectFocusIn(list)) << "Tab from the name does not reach the list";
    auto rowName = [list](int AIndex) {
      std::string n, t, s;
      TFontStyles st = 0;
      list->OnData(list, n, t, s, st, AIndex);
      return n;
    };
    auto expectShown = [&](const char* AStep) {
      const int i = list->ItemIndex();
      ASSERT_GE(i, 0) << AStep;
      EXPECT_FALSE(rowName(i).empty()) << AStep;
      EXPECT_EQ(name->Text(), rowName(i)) << AStep << ": the name edit does not show the selected row " << i;
      EXPECT_EQ(wxWindow::FindFocus(), list) << AStep << ": the focus left the list";
    };
    for (int i = 0; i < 3; ++i) {
      VxPressKey(WXK_PAGEDOWN, wxMOD_NONE, list);
      expectShown("Page Down");
    }
    const int before = list->ItemIndex();
    VxPressKey(WXK_DOWN, wxMOD_NONE);
    VxRunPendingEvents(100);
    EXPECT_EQ(list->ItemIndex(), before + 1);
    expectShown("Down");
    VxPressKey(WXK_END, wxMOD_NONE, list);
    expectShown("End");
    EXPECT_EQ(list->ItemIndex(), list->Count() - 1);
    const int top = list->TopIndex();
    const wxSize cs = list->GetClientSize();
    ASSERT_TRUE(VxWheelAt(list, wxPoint(cs.x / 2, cs.y / 2), false));
    EXPECT_GE(list->TopIndex(), top) << "a downward wheel turn scrolled the list up";
    ASSERT_TRUE(VxWheelAt(list, wxPoint(cs.x / 2, cs.y / 2), true));
    EXPECT_LT(list->TopIndex(), top) << "an upward wheel turn did not scroll up";
    chosen = name->Text();
    VxClickOn(Named<wxWindow>(F, "bt_ok"));
  });
  EXPECT_TRUE(d.Execute());
  EXPECT_FALSE(chosen.empty());
  EXPECT_EQ(d.InitialFont, chosen);
}

// "Advanced..." hides itself when pressed: the focus moves on, and Escape
// still closes the dialog, after Space as after a click.
TEST(FontSelectDialog, AdvancedPressedThenEscapeCloses) {
  SprSetLanguage(0);
  for (bool bySpace : {true, false}) {
    TFontSelectDialog d(true);
    bool closedByEscape = false;
    DialogDriver drive([&](TFontSelectDialog&, wxDialog* F) {
      auto* advanced = Named<TButton>(F, "bt_advanced");
      ASSERT_TRUE(advanced);
      if (bySpace) {
        ASSERT_TRUE(VxFocus(advanced));
        VxPressKey(' ', wxMOD_NONE, advanced);
      } else {
        ASSERT_TRUE(VxClickOn(advanced));
      }
      ASSERT_TRUE(VxWaitFor([&] { return !advanced->IsShown(); }));
      EXPECT_TRUE(Named<wxWindow>(F, "pa_options")->IsShown());
      wxWindow* focus = wxWindow::FindFocus();
      EXPECT_TRUE(focus && focus != advanced && wxGetTopLevelParent(focus) == F)
          << (bySpace ? "Space" : "click") << ": the focus did not move on from the hidden button";
      VxPressKey(WXK_ESCAPE, wxMOD_NONE);
      closedByEscape = VxWaitFor([F] { return !F->IsModal(); });
    });
    EXPECT_FALSE(d.Execute());
    EXPECT_TRUE(closedByEscape) << (bySpace ? "Space" : "click") << " on Advanced..., then Escape: the dialog stayed";
  }
}

// The options panel reads in the dialog's direction: in right-to-left
// reading the headings and the check boxes stand at the panel's right edge
// (checked on the screen by where their ink lies), as in left-to-right
// reading they stand at its left.
TEST(FontSelectDialog, OptionsReadInTheDialogsDirection) {
  SprSetLanguage(0);
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    TFontSelectDialog d(true);
    d.BiDiMode = mode;
    DialogDriver drive([&](TFontSelectDialog&, wxDialog* F) {
      ASSERT_TRUE(VxClickOn(Named<wxWindow>(F, "bt_advanced")));
      auto* options = Named<wxWindow>(F, "pa_options");
      ASSERT_TRUE(VxWaitFor([options] { return options->IsShownOnScreen(); }));
      ASSERT_TRUE(VxWaitWindowSettled(F));
      const wxImage screen = VxGrabScreen();
      for (const char* n : {"la_type", "cb_serif", "la_lineweight", "cb_thick"}) {
        wxWindow* c = Named<wxWindow>(F, n);
        ASSERT_TRUE(c);
        const wxRect r = VxScreenRectOf(c);
        // The ink: columns with a pixel darker than the panel's background.
        int first = -1, last = -1;
        for (int x = r.x; x < r.GetRight(); ++x)
          for (int y = r.y; y < r.GetBottom(); ++y) {
            if (x < 0 || y < 0 || x >= screen.GetWidth() || y >= screen.GetHeight()) continue;
            if (screen.GetRed(x, y) + screen.GetGreen(x, y) + screen.GetBlue(x, y) < 3 * 128) {
              if (first < 0) first = x;
              last = x;
              break;
            }
          }
        ASSERT_GE(first, 0) << n << ": nothing drawn";
        const int leftGap = first - r.x, rightGap = r.GetRight() - last;
        if (mode == bdRightToLeft)
          EXPECT_LT(rightGap, leftGap) << n << " stands at the left in right-to-left reading";
        else
          EXPECT_LT(leftGap, rightGap) << n << " stands at the right in left-to-right reading";
      }
      Click(F, "bt_cancel");
    });
    d.Execute();
  }
}

TEST(FontSelectDialog, LanguageLayer) {
  // An empty text table changes no caption.
  const int32_t before = SprResCount();
  SprResSetLength(0);
  TFontSelectDialogSpr empty(false);
  EXPECT_EQ(empty.StrCaption, "Select Font");
  EXPECT_EQ(empty.StrFilterDesMultiCommaSemicolon, "");
  SprResSetLength(before);
  // A table with entries sets the captions it holds, however short it is.
  SprSetLanguage(1);
  const std::string german = SprRes(621), others = SprRes(691);
  SprResSetLength(650);
  TFontSelectDialogSpr shortTable(false);
  EXPECT_EQ(shortTable.StrCaption, german);
  EXPECT_NE(german, "Select Font");
  EXPECT_EQ(shortTable.StrOthers, "Others");  // entry 691 lies beyond the table
  SprSetLanguage(1);
  EXPECT_EQ(SprRes(691), others);
  TFontSelectDialogSpr de(false);
  EXPECT_EQ(de.StrCaption, SprRes(621));
  EXPECT_NE(de.StrCaption, "Select Font");
  EXPECT_EQ(de.StrOk, SprRes(197));
  EXPECT_EQ(de.StrThin, SprRes(669));
  EXPECT_EQ(de.StrSerif, "Serif");  // no entry in the table: English in every language
  EXPECT_EQ(de.StrSansSerif, "Sans Serif");
  DialogDriver drive([&de](TFontSelectDialog&, wxDialog* F) {
    EXPECT_EQ(WxToStr(F->GetTitle()), de.StrCaption);
    EXPECT_EQ(Named<TButton>(F, "bt_cancel")->Caption(), de.StrCancel);
    EXPECT_EQ(Named<TLabel>(F, "la_lineweight")->Caption(), de.StrLineWeight);
    // Buttons fit their captions: at least 75 pixels, caption width + 26.
    EXPECT_GE(Named<wxWindow>(F, "bt_ok")->GetSize().x, ScaleDesign(75));
    Click(F, "bt_cancel");
  });
  de.Execute();
  SprSetLanguage(0);
}

// ---- the font name edit -------------------------------------------------------------------------

// With AutoSize the height is the edit's preferred height whatever height
// the owner or a layout gives; the width is the one given.
TEST(FontNameEdit, AutoSizeKeepsThePreferredHeightWhateverTheOwnerGives) {
  Host h;
  auto* box = new wxWindow(h.Panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  auto* fe = new TFontNameEditSpr(nullptr, box);
  const int pref = fe->PreferredSize().y;
  ASSERT_GT(pref, 10);
  struct Case {
    const char* How;
    std::function<void(int)> Give;  // gives the height
    wxRect Expected;
  };
  const Case cases[] = {
      {"SetSize", [fe](int ht) { fe->SetSize(220, ht); }, wxRect(0, 0, 220, pref)},
      {"SetBounds", [fe](int ht) { SetBounds(fe, 5, 6, 240, ht); }, wxRect(5, 6, 240, pref)},
      {"alClient", [fe, box](int ht) { SetAlign(fe, alClient); box->SetSize(300, ht); Realign(box); },
       wxRect(0, 0, 300, pref)},
  };
  for (const Case& c : cases)
    for (const int ht : {pref + 40, pref - 8}) {
      c.Give(ht);
      EXPECT_EQ(fe->GetRect(), c.Expected) << c.How << " " << ht;
    }
  // Without AutoSize the owner's height stays; AutoSize brings the preferred one back.
  SetAlign(fe, alNone);
  fe->SetAutoSize(false);
  fe->SetSize(220, pref + 40);
  EXPECT_EQ(fe->GetSize(), wxSize(220, pref + 40));
  fe->SetAutoSize(true);
  EXPECT_EQ(fe->GetSize(), wxSize(220, pref));
}

// The colour edit with AutoSize keeps its preferred height whatever height
// the owner or a layout gives, as the font name edit beside it does; the
// width is the one given. Without AutoSize the owner's height stays. (The
// colour edit kept any height: SetBounds(..., 220, 60) left it 60 pixels
// high beside the font name edit's 31.)
TEST(ColorEdit, AutoSizeKeepsThePreferredHeightWhateverTheOwnerGives) {
  Host h;
  auto* box = new wxWindow(h.Panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  auto* ce = new TColorEdit(nullptr, box);
  auto* fe = new TFontNameEditSpr(nullptr, box);
  const int pref = ce->PreferredSize().y;
  ASSERT_GT(pref, 10);
  EXPECT_EQ(pref, fe->PreferredSize().y) << "the two edits beside each other";
  struct Case {
    const char* How;
    std::function<void(int)> Give;  // gives the height
    wxRect Expected;
  };
  const Case cases[] = {
      {"SetSize", [ce](int ht) { ce->SetSize(220, ht); }, wxRect(0, 0, 220, pref)},
      {"SetBounds", [ce](int ht) { SetBounds(ce, 5, 6, 220, ht); }, wxRect(5, 6, 220, pref)},
      {"alClient", [ce, box](int ht) { SetAlign(ce, alClient); box->SetSize(300, ht); Realign(box); },
       wxRect(0, 0, 300, pref)},
  };
  for (const Case& c : cases)
    for (const int ht : {60, pref + 40, pref - 8}) {
      c.Give(ht);
      EXPECT_EQ(ce->GetRect(), c.Expected) << c.How << " " << ht;
      EXPECT_EQ(ce->Edit()->GetSize().y, pref) << c.How << " " << ht;
    }
  SetAlign(ce, alNone);
  ce->SetAutoSize(false);
  SetBounds(ce, 5, 6, 220, 60);
  EXPECT_EQ(ce->GetSize(), wxSize(220, 60));
  ce->SetAutoSize(true);
  EXPECT_EQ(ce->GetSize(), wxSize(220, pref));
}

TEST(FontNameEdit, OpensTheFontDialogAndTakesItsChoice) {
  SprSetLanguage(0);
  Host h;
  auto* fe = new TFontNameEditSpr(nullptr, h.Panel);
  fe->SetSize(220, fe->GetSize().y);
  int changes = 0;
  fe->OnChange = [&changes](TComponent*) { ++changes; };
  fe->SetFontName("DejaVu Serif");
  EXPECT_EQ(changes, 1);
  fe->SetFontName("DejaVu Serif");  // the same name: nothing
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(WxToStr(fe->Edit()->GetToolTipText()), "DejaVu Serif");
  // Width from the owner, height from the edit.
  EXPECT_EQ(fe->GetSize().x, 220);
  EXPECT_EQ(fe->GetSize().y, fe->PreferredSize().y);
  EXPECT_GE(fe->GetSize().y, fe->Edit()->GetBestSize().y);
  EXPECT_EQ(fe->PreferredSize().x, 0);
  fe->SetFocus();
  EXPECT_TRUE(VxWaitFor([fe] { return fe->Focused(); }, 30000));

  std::string shownName;
  bool advanced = false;
  {
    DialogDriver drive([&](TFontSelectDialog& D, wxDialog* F) {
      shownName = Named<TEdit>(F, "ed_fontname")->Text();
      advanced = D.ShowAdvancedButton() && Named<wxWindow>(F, "bt_advanced")->IsShown();
      Named<TEdit>(F, "ed_fontname")->SetText("Liberation Mono");
      Click(F, "bt_ok");
    });
    fe->ButtonClick();
  }
  EXPECT_EQ(shownName, "DejaVu Serif");
  EXPECT_TRUE(advanced);
  EXPECT_EQ(fe->FontName(), "Liberation Mono");
  EXPECT_EQ(changes, 2);
  // Cancel leaves name and edit as they were.
  {
    DialogDriver drive([](TFontSelectDialog&, wxDialog* F) {
      Named<TEdit>(F, "ed_fontname")->SetText("Other");
      Click(F, "bt_cancel");
    });
    fe->ButtonClick();
  }
  EXPECT_EQ(fe->FontName(), "Liberation Mono");
  EXPECT_EQ(fe->Edit()->Text(), "Liberation Mono");
  EXPECT_EQ(changes, 2);
}

// ---- the font style combo box ----------------------------------------------------------------------

TEST(FontStyleComboBox, ValuesKeywordsAndLanguage) {
  SprSetLanguage(0);
  Host h;
  auto* c = new TFontStyleComboBoxSpr(nullptr, h.Panel);
  EXPECT_EQ(c->GetCount(), 4u);
  EXPECT_EQ(c->DropDownCount(), 4);
  EXPECT_EQ(c->GetSelection(), 0);
  EXPECT_EQ(WxToStr(c->GetString(3)), "Bold Italic");
  int changes = 0;
  c->OnChange = [&changes](TComponent*) { ++changes; };
  struct TCase {
    const char* Text;
    TFontStyleType Expected;
  };
  for (const TCase& k : {TCase{"bold-italic", fstBoldItalic}, TCase{"Bold", fstRegular}, TCase{"italic", fstItalic},
                         TCase{"", fstRegular}, TCase{"bold", fstBold}}) {
    c->SetFontStyleTypeAsString(k.Text);
    EXPECT_EQ(c->FontStyleType(), k.Expected) << k.Text;
    EXPECT_EQ(c->GetSelection(), static_cast<int>(k.Expected)) << k.Text;
  }
  for (int n : {7, -1}) {
    c->SetFontStyleTypeAsInt(3);
    c->SetFontStyleTypeAsInt(n);
    EXPECT_EQ(c->FontStyleType(), fstRegular) << n;
  }
  c->SetFontStyleTypeAsInt(2);
  EXPECT_EQ(c->FontStyleTypeAsString(), "italic");
  EXPECT_EQ(changes, 0);  // written values fire nothing
  c->Change(-1);
  EXPECT_EQ(changes, 0);
  c->Change(3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(c->FontStyleTypeAsInt(), 3);
  EXPECT_EQ(c->FontStyleTypeAsString(), "bold-italic");
  // A short German table: the items it reaches are translated.
  SprSetLanguage(1);
  SprResSetLength(628);
  c->SetLanguage();
  EXPECT_EQ(WxToStr(c->GetString(0)), SprRes(626));
  EXPECT_EQ(WxToStr(c->GetString(1)), SprRes(627));
  EXPECT_EQ(WxToStr(c->GetString(2)), "Italic");
  // German texts; bold italic is bold and italic joined by a blank.
  SprSetLanguage(1);
  c->SetLanguage();
  EXPECT_EQ(WxToStr(c->GetString(0)), SprRes(626));
  EXPECT_EQ(WxToStr(c->GetString(3)), SprRes(627) + " " + SprRes(628));
  EXPECT_NE(WxToStr(c->GetString(1)), "Bold");
  EXPECT_EQ(c->GetSelection(), 3);
  // The closed box shows the selected row in the new language at once.
  EXPECT_EQ(WxToStr(c->GetValue()), SprRes(627) + " " + SprRes(628));
  SprSetLanguage(0);
}

// ---- the colour edit ------------------------------------------------------------------------------

// As the screen shows it: the edit's background is the colour itself and its
// text the contrast colour, black on a light colour and white on a dark one,
// also while the edit has the focus.
TEST(ColorEdit, ColourAndTextColourOnTheScreen) {
  Host h;
  auto* ce = new TColorEdit(nullptr, h.Panel);
  ce->SetSize(10, 10, 220, ce->GetSize().y);
  struct Case {
    const char* Hex;
    bool WhiteText;
  };
  const Case cases[] = {{"FFFF80", false}, {"202080", true}, {"80FF80", false}, {"800000", true}};
  for (const bool focused : {false, true}) {
    if (focused) {
      ASSERT_TRUE(VxFocus(ce->Edit()));
    }
    for (const Case& c : cases) {
      ce->SetColorAsHexColor(c.Hex);
      if (focused) ce->Edit()->SetSelection(0, 0);  // no selection band over the text
      ce->Edit()->Refresh();
      ce->Edit()->Update();
      const unsigned long v = std::stoul(c.Hex, nullptr, 16);
      const int wr = (v >> 16) & 0xFF, wg = (v >> 8) & 0xFF, wb = v & 0xFF;
      // What the screen shows against what it must show; read again until
      // they agree.
      std::string problems;
      auto look = [&] {
        problems.clear();
        const wxImage screen = VxGrabScreen();
        const wxRect r = VxScreenRectOf(ce->Edit());
        // Background: the right part of the edit, beyond the text.
        const int bx = r.GetRight() - 8, by = r.y + r.height / 2;
        const int R = screen.GetRed(bx, by), G = screen.GetGreen(bx, by), B = screen.GetBlue(bx, by);
        if (std::max({std::abs(R - wr), std::abs(G - wg), std::abs(B - wb)}) > 2)
          problems += "background " + std::to_string(R) + "," + std::to_string(G) + "," + std::to_string(B) + "; ";
        // The text's darkest and lightest grey pixel.
        int darkest = 999, lightest = -1;
        for (int y = r.y + 4; y < r.GetBottom() - 4; ++y)
          for (int x = r.x + 4; x < r.x + r.width / 2; ++x) {
            const int r1 = screen.GetRed(x, y), g1 = screen.GetGreen(x, y), b1 = screen.GetBlue(x, y);
            if (std::abs(r1 - g1) < 12 && std::abs(g1 - b1) < 12) {
              darkest = std::min(darkest, r1);
              lightest = std::max(lightest, r1);
            }
          }
        if (c.WhiteText && lightest <= 0xE0) problems += "no white text; ";
        if (!c.WhiteText && darkest >= 0x30) problems += "no black text; ";
        return problems.empty();
      };
      EXPECT_TRUE(VxWaitFor(look, 30000)) << c.Hex << (focused ? " focused: " : ": ") << problems;
    }
  }
}

TEST(ColorEdit, TypedAndWrittenColours) {
  Host h;
  auto* ce = new TColorEdit(nullptr, h.Panel);
  ce->SetSize(200, ce->GetSize().y);
  EXPECT_EQ(ce->ColorAsTColor(), 0xFFFFFFu);
  EXPECT_EQ(ce->Edit()->Text(), "#FFFFFF");
  EXPECT_EQ(ce->GetSize().x, 200);
  EXPECT_EQ(ce->GetSize().y, ce->PreferredSize().y);
  EXPECT_GE(ce->GetSize().y, ce->Edit()->GetBestSize().y);
  int changes = 0;
  ce->OnChange = [&changes](TComponent*) { ++changes; };

  // Real keys: select everything, type the digits; the letters that are no
  // hexadecimal digits are dropped on the way.
  ce->SetFocus();
  ASSERT_TRUE(VxWaitFor([ce] { return ce->Focused(); }, 30000));
  ce->Edit()->SelectAll();
  wxUIActionSimulator sim;
  sim.Text("ff8xz#0-00");
  VxWaitFor([ce] { return ce->Edit()->Text() == "#FF8000"; });
  EXPECT_EQ(ce->ColorAsTColor(), 0x0080FFu);  // red 255, green 128, blue 0
  EXPECT_EQ(ce->ColorAsHexColor(), "FF8000");
  EXPECT_EQ(ce->Edit()->Text(), "#FF8000");
  // Announced by the rewrite into the normal form, and for the text as it
  // then reads.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(ce->Edit()->GetBackgroundColour(), wxColour(255, 128, 0));
  EXPECT_EQ(ce->Edit()->GetForegroundColour(), *wxBLACK);  // light: black text

  // Incomplete or invalid texts change nothing and announce nothing.
  for (const char* t : {"#12", "12345", "#00fg00", "1234567"}) {
    ce->Edit()->SetText(t);
    EXPECT_EQ(ce->ColorAsTColor(), 0x0080FFu) << t;
  }
  EXPECT_EQ(changes, 2);
  // Pasted text with blanks and "#" anywhere: taken over in normal form.
  ce->Edit()->SetText(" 0#0ff00 ");
  EXPECT_EQ(ce->ColorAsHexColor(), "00FF00");
  EXPECT_EQ(ce->Edit()->Text(), "#00FF00");
  EXPECT_EQ(changes, 4);
  // Written by the owner: trimmed, validated, announced once.
  ce->SetColorAsHexColor(" 000080 ");
  EXPECT_EQ(ce->ColorAsTColor(), 0x800000u);
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(ce->Edit()->GetForegroundColour(), *wxWHITE);  // dark: white text
  ce->SetColorAsHexColor("00ffzz");
  EXPECT_EQ(ce->ColorAsHexColor(), "000080");
  EXPECT_EQ(changes, 5);

  // The colour dialog: cancelled changes nothing; a choice is taken.
  TColor offered = 0;
  auto previous = TColorEdit::SetColorAsker([&offered](wxWindow*, TColor& C) {
    offered = C;
    return false;
  });
  ce->ButtonClick();
  EXPECT_EQ(offered, 0x800000u);
  EXPECT_EQ(ce->ColorAsHexColor(), "000080");
  TColorEdit::SetColorAsker([](wxWindow*, TColor& C) {
    C = 0x336699;
    return true;
  });
  ce->ButtonClick();
  EXPECT_EQ(ce->ColorAsHexColor(), "996633");
  EXPECT_EQ(changes, 6);
  TColorEdit::SetColorAsker(std::move(previous));

  // Characters: the hexadecimal digits and backspace, anything with Ctrl;
  // every other character is dropped, those from U+012C on too (their
  // numbers are those of the key codes of keys that type nothing).
  struct TKey {
    int Code;
    bool Ctrl;
    bool Allowed;
  };
  for (const TKey& k : {TKey{'a', false, true}, TKey{'F', false, true}, TKey{'9', false, true},
                        TKey{'g', false, false}, TKey{'#', false, false}, TKey{' ', false, false},
                        TKey{0xE4, false, false}, TKey{'v', true, true}, TKey{WXK_BACK, false, true},
                        TKey{0x12C, false, false}, TKey{WXK_LEFT, false, false}, TKey{0x436, false, false},
                        TKey{0x20AC, false, false}, TKey{0x20AC, true, true}, TKey{WXK_DELETE, false, true}})
    EXPECT_EQ(TColorEdit::KeyAllowed(k.Code, k.Ctrl), k.Allowed) << k.Code;
}

// BiDiMode puts the "..." button at the left for every right-to-left mode;
// without AutoSize the owner's height stays.
TEST(ColorEdit, BiDiModeAndAutoSize) {
  Host h;
  auto* ce = new TColorEdit(nullptr, h.Panel);
  auto* fe = new TFontNameEditSpr(nullptr, h.Panel);
  EXPECT_EQ(ce->BiDiMode(), bdLeftToRight);
  EXPECT_TRUE(ce->AutoSize());
  EXPECT_TRUE(fe->AutoSize());
  for (TBiDiMode m : {bdRightToLeft, bdRightToLeftNoAlign, bdLeftToRight}) {
    ce->SetBiDiMode(m);
    fe->SetBiDiMode(m);
    const bool left = m != bdLeftToRight;
    EXPECT_EQ(ce->Button()->GetPosition().x < ce->Edit()->GetPosition().x, left) << m;
    EXPECT_EQ(fe->Button()->GetPosition().x < fe->Edit()->GetPosition().x, left) << m;
  }
  const int natural = ce->GetSize().y;
  ce->SetAutoSize(false);
  ce->SetSize(200, natural + 30);
  EXPECT_EQ(ce->GetBestSize().y, natural + 30);
  ce->SetAutoSize(true);
  EXPECT_EQ(ce->GetSize().y, natural);
}

// A system colour (high byte 0x80, the theme colour's index below) reads
// back as written and shows the theme's colour.
TEST(ColorEdit, SystemColourReadsBackAsWritten) {
  Host h;
  auto* ce = new TColorEdit(nullptr, h.Panel);
  const TColor btnFace = 0x80000000u | wxSYS_COLOUR_BTNFACE;
  ce->SetColorAsTColor(btnFace);
  EXPECT_EQ(ce->ColorAsTColor(), btnFace);
  EXPECT_EQ(ce->ColorAsHexColor(), ColorToHexColor(btnFace));
  EXPECT_EQ(ce->Edit()->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // A plain colour with a high byte keeps it as well.
  ce->SetColorAsTColor(0x01336699u);
  EXPECT_EQ(ce->ColorAsTColor(), 0x01336699u);
  EXPECT_EQ(ce->Edit()->Text(), "#996633");
}

// The colour edit as a user works it: a click into the edit, Ctrl+A and the
// typed digits set the colour; a click on "..." opens the toolkit's colour
// dialog, where Escape keeps the colour and Return confirms it.
TEST(ColorEdit, TypedAfterAClickAndTheDialogByKeys) {
  Host h;
  h.Frame->Show();
  h.Frame->Raise();
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(h.Frame); })) << "the host window was not shown";
  auto* ce = new TColorEdit(nullptr, h.Panel);
  ce->SetSize(10, 10, 200, ce->GetSize().y);
  int changes = 0;
  ce->OnChange = [&changes](TComponent*) { ++changes; };
  ASSERT_TRUE(VxWaitClickable(ce->Edit()));
  ASSERT_TRUE(VxClickOn(ce->Edit()));
  ASSERT_TRUE(VxPressKey('A', wxMOD_CONTROL, ce->Edit()));
  ASSERT_TRUE(VxTypeText("#33669g9"));  // "#" and "g" are not typed
  EXPECT_EQ(ce->Edit()->Text(), "#336699");
  EXPECT_EQ(ce->ColorAsHexColor(), "336699");
  EXPECT_EQ(changes, 2);  // the rewrite into "#336699", then the text as it reads

  // The toolkit's own dialog, answered by keys once it is up (the hook
  // hears of every modal dialog, the toolkit's own ones too).
  struct TOpenDialogs : wxModalDialogHook {
    wxDialog* Open = nullptr;
    int Opened = 0;
    int Enter(wxDialog* ADialog) override {
      Open = ADialog;
      ++Opened;
      return wxID_NONE;
    }
    void Exit(wxDialog*) override { Open = nullptr; }
  } dialogs;
  dialogs.Register();
  for (const int key : {WXK_ESCAPE, WXK_RETURN}) {
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (!dialogs.Open || !dialogs.Open->IsShownOnScreen()) return;
      timer.Stop();
      // The keys go to the dialog once the X server shows it.
      EXPECT_TRUE(VxWaitFor([&] { return dialogs.Open && VxXShown(dialogs.Open); })) << "the colour dialog was not shown";
      if (key == WXK_RETURN) VxPressKey(WXK_RIGHT);  // to another colour of the palette
      VxPressKey(key);
    });
    timer.Start(100);
    const int before = dialogs.Opened;
    ASSERT_TRUE(VxClickOn(ce->Button()));
    VxWaitFor([&] { return dialogs.Opened > before && !dialogs.Open; }, 30000);
    timer.Stop();
    EXPECT_EQ(dialogs.Opened, before + 1) << "the colour dialog did not open";
    EXPECT_EQ(dialogs.Open, nullptr) << "the colour dialog did not close";
    if (key == WXK_ESCAPE) {
      EXPECT_EQ(ce->ColorAsHexColor(), "336699");
      EXPECT_EQ(changes, 2);
    } else {
      // Return took the colour the dialog had chosen (the toolkit's colour
      // chooser gives it back through floating point: a unit off is usual)
      // and wrote it into the edit.
      EXPECT_EQ(changes, 3);
      EXPECT_EQ(ce->Edit()->Text(), "#" + ce->ColorAsHexColor());
    }
  }
  dialogs.Unregister();

  // Letters of other scripts and signs are not typed, only the digit among them.
  const std::string colour = ce->ColorAsHexColor();
  ASSERT_TRUE(VxClickOn(ce->Edit()));
  ASSERT_TRUE(VxPressKey('A', wxMOD_CONTROL, ce->Edit()));
  ASSERT_TRUE(VxTypeText("\xD0\xB6" "f" "\xE2\x82\xAC\xC4\xAC"));  // "жf€Ĭ"
  EXPECT_EQ(ce->Edit()->Text(), "f");
  EXPECT_EQ(ce->ColorAsHexColor(), colour);
  EXPECT_EQ(changes, 3);
}

// A typed digit that completes a colour makes the edit write the text anew
// in its normal form; the caret stays after the digit typed, wherever it was
// typed, so the next key goes on from there. (The caret went to the start:
// a seventh digit typed after six gave "7#123456".)
TEST(ColorEdit, TheCaretStaysWhereTheUserTypedWhenTheTextIsRewritten) {
  Host h;
  auto* ce = new TColorEdit(nullptr, h.Panel);
  ce->SetSize(10, 10, 200, ce->GetSize().y);
  ASSERT_TRUE(VxWaitClickable(ce->Edit()));
  struct TStep {
    int Key;            // a key pressed first (0: none)
    const char* Typed;  // then these characters
    const char* Text;   // the edit's text after them
    long Caret;         // and the caret
    const char* Held;   // the colour held
  };
  struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
  };
  const TCase cases[] = {
      {"six digits, then a seventh",
       {{0, "123456", "#123456", 7, "123456"}, {0, "7", "#1234567", 8, "123456"}}},
      {"a digit typed before five",
       {{0, "12345", "12345", 5, "FFFFFF"}, {WXK_HOME, "a", "#A12345", 2, "A12345"},
        {0, "b", "#Ab12345", 3, "A12345"}}},
      {"the sixth digit after a Backspace, in lower case",
       {{0, "abcdef", "#ABCDEF", 7, "ABCDEF"}, {WXK_BACK, "", "#ABCDE", 6, "ABCDEF"},
        {0, "f", "#ABCDEF", 7, "ABCDEF"}, {WXK_LEFT, "", "#ABCDEF", 6, "ABCDEF"}, {0, "0", "#ABCDE0F", 7, "ABCDEF"}}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    ce->SetColorAsHexColor("FFFFFF");
    ASSERT_TRUE(VxClickOn(ce->Edit()));
    ASSERT_TRUE(VxPressKey('A', wxMOD_CONTROL, ce->Edit()));
    for (const TStep& s : k.Steps) {
      if (s.Key) {
        ASSERT_TRUE(VxPressKey(s.Key, wxMOD_NONE, ce->Edit()));
      }
      ASSERT_TRUE(VxTypeText(s.Typed));
      EXPECT_EQ(ce->Edit()->Text(), s.Text) << "after \"" << s.Typed << "\"";
      EXPECT_EQ(ce->Edit()->GetInsertionPoint(), s.Caret) << "after \"" << s.Typed << "\"";
      EXPECT_EQ(ce->ColorAsHexColor(), s.Held) << "after \"" << s.Typed << "\"";
    }
  }
}
