// With VX_SCREENSHOT_DIR set, saves a picture of every panel in its states
// for a look by eye: at the ppi in VX_SCREENSHOT_PPI (96 when unset), and
// right to left when VX_SCREENSHOT_RTL is 1.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdlib>
#include <string>

#include "../platform/VxGuiTestMain.h"
#include "CheckPanel.h"
#include "CollapsiblePanel.h"
#include "CollapsibleSplitterPanel.h"
#include "ExpandablePanel.h"
#include "MultiLabel.h"
#include "OptionsPanel.h"
#include "SplitterPanel.h"
#include "TabPanel.h"
#include "VirtualListBox.h"
#include "VxLayout.h"

namespace {

// Turns design units into pixels. The test sets its ppi override before the first call, so that
// all sizes and positions are scaled for the same ppi.
int S(int v) { return ScaleDesign(v); }

// Takes design units and scales all four numbers itself; a caller that passed S(x) would scale
// twice.
void Place(wxWindow* w, int x, int y, int wd, int ht) { SetBounds(w, S(x), S(y), S(wd), S(ht)); }

TLabel* Note(wxWindow* parent, const std::string& text, int x = 4, int y = 4) {
  auto* l = new TLabel(nullptr, parent);
  l->SetCaption(text);
  l->SetPosition(wxPoint(S(x), S(y)));
  return l;
}

// The explicit refresh is there because setting a background colour does not by itself repaint a
// window already on screen.
void Tint(wxWindow* w, int r, int g, int b) {
  w->SetBackgroundColour(wxColour(r, g, b));
  w->Refresh();
}

// state picks the open sides, as the captions below show: 1 both, 2 only A, 3 only B, 0 none.
TCollapsibleSplitterPanel* Csp(wxWindow* parent, int x, int y, int state, bool openOther, const std::string& name) {
  auto* p = new TCollapsibleSplitterPanel(nullptr, parent);
  Place(p, x, y, 300, 150);
  p->SetSplitterStyle(ssStyleDots);
  p->OpenSideOnCollapsingOtherSide = openOther;
  p->GetSide(0)->SetCaption(name + " A");
  p->GetSide(1)->SetCaption(name + " B");
  Tint(p->GetSide(0)->GetContent(), 0xE8, 0xF0, 0xFF);
  Tint(p->GetSide(1)->GetContent(), 0xFF, 0xF0, 0xE0);
  Note(p->GetSide(0)->GetContent(), "content A");
  Note(p->GetSide(1)->GetContent(), "content B");
  // 4000 of 10000 is 40 percent, so side A gets about 120 of the 300 design units.
  p->SetSplitterPositionPerTenThousand(4000);
  p->SetOpenState(state);
  return p;
}

}  // namespace

TEST(PanelsScreenshot, AllPanelsInTheirStates) {
  const std::string shotDir = VxScreenshotDir();
  // Points into shotDir, which must stay alive and unchanged until the file name is built.
  const char* dir = shotDir.c_str();
  const char* ppiText = std::getenv("VX_SCREENSHOT_PPI");
  const int ppi = ppiText ? std::atoi(ppiText) : 96;
  const char* rtlText = std::getenv("VX_SCREENSHOT_RTL");
  // The null check comes first, since a std::string must not be made from a null pointer. Values
  // other than exactly "1" leave the layout left to right.
  const bool rtl = rtlText && std::string(rtlText) == "1";
  SetScreenPPIOverride(ppi);

  auto* f = new wxFrame(nullptr, wxID_ANY, "Panels", wxPoint(0, 0));
  // Set before any child exists, so the whole window tree is built under this direction.
  if (rtl) f->SetLayoutDirection(wxLayout_RightToLeft);
  auto* root = new wxPanel(f);
  // The client area has to hold the fixed grid below: the last column ends at 670 + 300 = 970 and
  // the last row at 600 + 100 = 700.
  f->SetClientSize(S(1000), S(720));

  // Row 1: a splitter panel and the collapsible splitter panel's states.
  auto* sp = new TSplitterPanel(nullptr, root);
  Place(sp, 10, 10, 300, 150);
  sp->SetSplitterStyle(ssStyleDots);
  Tint(sp->GetSide(0), 0xE8, 0xF0, 0xFF);
  Tint(sp->GetSide(1), 0xFF, 0xF0, 0xE0);
  sp->SetSplitterPositionPerTenThousand(3333);
  Note(sp->GetSide(0), "side A 1/3");
  Note(sp->GetSide(1), "side B");
  Csp(root, 340, 10, 1, true, "Both");
  Csp(root, 670, 10, 2, true, "Only A");
  Csp(root, 10, 180, 3, true, "Only B");
  Csp(root, 340, 180, 0, false, "None");
  auto* v = Csp(root, 670, 180, 1, true, "Stack");
  v->SetSplitterOrientation(soVertical);
  // Replaces the 4000 set in Csp: the split now lies in the middle along the new direction.
  v->SetSplitterPositionPerTenThousand(5000);

  // Row 3: collapsible panels, check panels, an expandable panel.
  auto* cp1 = new TCollapsiblePanel(nullptr, root);
  Place(cp1, 10, 350, 150, 100);
  cp1->SetCaption("Open section");
  Note(cp1->GetContent(), "content");
  Tint(cp1->GetContent(), 0xF0, 0xF0, 0xF0);
  auto* cp2 = new TCollapsiblePanel(nullptr, root);
  Place(cp2, 170, 350, 150, 100);
  cp2->SetCaption("Closed section");
  cp2->SetOpen(false);
  auto* ck1 = new TCheckPanel(nullptr, root);
  Place(ck1, 330, 350, 160, 100);
  ck1->SetCaption("Checked section");
  ck1->SetChecked(true);
  Note(ck1->GetContent(), "content");
  Tint(ck1->GetContent(), 0xF0, 0xF0, 0xF0);
  auto* ck2 = new TCheckPanel(nullptr, root);
  Place(ck2, 500, 350, 160, 100);
  ck2->SetCaption("Unchecked");
  ck2->SetOpen(false);
  auto* ex = new TExpandablePanel(nullptr, root);
  Place(ex, 670, 350, 150, 100);
  ex->SetShowButtonPlus(true);
  Tint(ex, 0xF8, 0xF8, 0xE8);
  Note(ex, "drag the bottom edge");

  // Row 4: tab panel, multi-caption labels, options panel, list box.
  auto* tp = new TTabPanel(nullptr, root);
  Place(tp, 10, 470, 320, 120);
  tp->SetCaption("View:");
  tp->SetTabsDrawRects(true);
  // AddTab returns the new tab's page, which becomes the parent of the label.
  for (const char* c : {"General", "Files", "Details"}) Note(tp->AddTab(c), std::string("page ") + c);
  tp->SetTabIndex(1);
  auto* tp2 = new TTabPanel(nullptr, root);
  Place(tp2, 10, 600, 320, 100);
  tp2->SetTabsPosition(tpBottom);
  for (const char* c : {"One", "Two", "Three"}) Note(tp2->AddTab(c), std::string("page ") + c);
  auto* ml1 = new TMultiLabel(nullptr, root);
  Place(ml1, 350, 470, 300, 20);
  auto* ml2 = new TMultiLabel(nullptr, root);
  Place(ml2, 350, 495, 300, 20);
  // Too long for 300 design units beside the right caption, so the shortening mode has something
  // to do.
  ml2->SetCaptionLeft("/home/user/documents/reports/2026/report-final.txt");
  ml2->SetWordWrapLeft(mwtMinimizeFileName);
  ml2->SetCaptionCenter("");
  ml2->SetCaptionRight("12 KB");
  auto* ml3 = new TMultiLabel(nullptr, root);
  Place(ml3, 350, 520, 300, 20);
  ml3->SetCaptionLeft("A caption much too long to stand beside the right one");
  ml3->SetWordWrapLeft(mwtDotsRightAndHideOthers);
  auto* op = new TOptionsPanel(nullptr, root);
  Place(op, 350, 550, 300, 60);
  op->SetColumns(3);
  // The last two lists pair up by position, seven entries each: "ods" is fourth and so is "Calc".
  // A new option needs an entry in both.
  op->SetOptions("txt,csv", "txt,csv,xlsx,ods,html,dif,rtf", "Text,CSV,Excel,Calc,HTML,DIF,RTF");
  auto* lb = new TVirtualListBox(nullptr, root);
  Place(lb, 670, 470, 300, 230);
  lb->BeginUpdate();
  // The fourth argument is false for rows 2, 6, 10 and so on. Of the rows selected below, 2 is
  // such a row while 1 and 4 are not.
  for (int i = 0; i < 1000000; ++i) lb->AddItem("Row " + std::to_string(i), i, "", i % 4 != 2, 0);
  lb->EndUpdate();
  for (int i : {1, 2, 4}) lb->Select(i);

  f->Show();
  // The capture is cut from the root window, so a window lying over the frame would appear in the
  // picture.
  f->Raise();
  VxRunPendingEvents(700);
  // Read only after the events have run, because the window manager may move or resize the frame
  // when it is shown.
  const wxRect r = f->GetScreenRect();
  const std::string file = std::string(dir) + "/panels-" + std::to_string(ppi) + (rtl ? "-rtl" : "") + ".png";
  // The crop geometry is width x height + x + y, for example 1000x750+0+0.
  const std::string cmd = "import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                          "+" + std::to_string(r.x) + "+" + std::to_string(r.y) + " " + file;
  // A failed capture is reported without ending the test, so the cleanup below still runs.
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  f->Destroy();
  // Destroy only queues a top-level window for deletion; the pending events carry it out.
  VxRunPendingEvents();
  SetScreenPPIOverride(0);
}
