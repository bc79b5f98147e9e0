// The sizes the controls are designed with (a first width, the gap between
// an edit and its button, a spacing, a padding, a marker's size) are design
// pixels at 96 pixels per inch, scaled to the screen once: at 144 they are
// 1.5 times as large (ScaleDesign rounds halves to even). Each case reads
// the size from the control as it stands in a window, at 96 and at 144.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../platform/VxGuiTestMain.h"
#include "CollapsibleSplitterPanel.h"
#include "ColorEdit.h"
#include "EditWithButton.h"
#include "FontListBox.h"
#include "FontNameEditSpr.h"
#include "IDComboBoxWithEdit.h"
#include "ImageCheckBox.h"
#include "PaddingButton.h"
#include "StyleSplitter.h"
#include "TabbedLabel.h"
#include "TimeShiftEdit.h"
#include "VxLayout.h"

namespace {

// The room between the two leftmost shown children of a composite control.
int GapBetweenChildren(wxWindow* AControl) {
  std::vector<wxRect> r;
  for (wxWindow* c : AControl->GetChildren())
    if (c->IsShown() && c->GetSize().x > 0) r.push_back(c->GetRect());
  if (r.size() < 2) return -1;
  std::sort(r.begin(), r.end(), [](const wxRect& a, const wxRect& b) { return a.x < b.x; });
  return r[1].x - (r[0].x + r[0].width);
}

struct TDensityCase {
  std::string What;
  int Design;  // the design size at 96 ppi
  // Makes the control on APanel and reads the size from it.
  std::function<int(wxWindow* APanel)> Read;
};

const std::vector<TDensityCase>& Cases() {
  static const std::vector<TDensityCase> cases = {
      {"edit with button: first width", 100, [](wxWindow* p) { return (new TEditWithButton(nullptr, p))->GetSize().x; }},
      {"edit with button: gap", 3,
       [](wxWindow* p) {
         auto* c = new TEditWithButton(nullptr, p);
         c->SetSize(ScaleDesign(200), c->GetSize().y);
         return GapBetweenChildren(c);
       }},
      // The least width a layout of sizers gives a composite control: the
      // first width it is made with. (Its least height is the one its edit
      // needs, the toolkit's, checked with the least sizes.)
      {"edit with button: least width", 100,
       [](wxWindow* p) { return (new TEditWithButton(nullptr, p))->GetEffectiveMinSize().x; }},
      {"time-shift edit: first width", 100, [](wxWindow* p) { return (new TTimeShiftEdit(nullptr, p))->GetSize().x; }},
      {"time-shift edit: gap", 3,
       [](wxWindow* p) {
         auto* c = new TTimeShiftEdit(nullptr, p);
         c->SetSize(ScaleDesign(200), c->GetSize().y);
         return GapBetweenChildren(c);
       }},
      {"font name edit: first width", 100,
       [](wxWindow* p) { return (new TFontNameEditSpr(nullptr, p))->GetSize().x; }},
      {"font name edit: gap", 3,
       [](wxWindow* p) {
         auto* c = new TFontNameEditSpr(nullptr, p);
         c->SetSize(ScaleDesign(200), c->GetSize().y);
         return GapBetweenChildren(c);
       }},
      {"colour edit: first width", 100, [](wxWindow* p) { return (new TColorEdit(nullptr, p))->GetSize().x; }},
      {"combo box with edit: first width", 100,
       [](wxWindow* p) { return (new TIDComboBoxWithEdit(nullptr, p))->GetSize().x; }},
      {"combo box with edit: spacing", 5,
       [](wxWindow* p) { return (new TIDComboBoxWithEdit(nullptr, p))->ControlSpacing(); }},
      {"padding button: horizontal padding", 12,
       [](wxWindow* p) { return (new TPaddingButton(nullptr, p))->PaddingHorizontal(); }},
      {"padding button: vertical padding", 3,
       [](wxWindow* p) { return (new TPaddingButton(nullptr, p))->PaddingVertical(); }},
      {"image check box: marker size", 11, [](wxWindow* p) { return (new TImageCheckBox(nullptr, p))->IconSize(); }},
      {"tabbed label: tab spacing", 15, [](wxWindow* p) { return (new TTabbedLabel(nullptr, p))->TabSpacing(); }},
      {"splitter: least size", 30, [](wxWindow* p) { return (new TStyleSplitter(nullptr, p))->MinSize; }},
      {"font list: spacing between items", 8,
       [](wxWindow* p) { return (new TFontListBox(nullptr, p))->SpacingBetweenItems(); }},
      {"font list: spacing in items", 4, [](wxWindow* p) { return (new TFontListBox(nullptr, p))->SpacingInItems(); }},
      {"collapsible splitter panel: bar width", 5,
       [](wxWindow* p) {
         auto* c = new TCollapsibleSplitterPanel(nullptr, p);
         c->SetSize(ScaleDesign(400), ScaleDesign(200));
         VxRunPendingEvents();
         return c->Splitter() ? c->Splitter()->GetSize().x : -1;
       }},
  };
  return cases;
}

TEST(DesignDensities, ControlSizesAreDesignPixelsScaledOnce) {
  for (const int ppi : {96, 144}) {
    SetScreenPPIOverride(ppi);
    for (const TDensityCase& c : Cases()) {
      SCOPED_TRACE(c.What + " at " + std::to_string(ppi) + " ppi");
      auto* frame = new wxFrame(nullptr, wxID_ANY, "densities");
      auto* panel = new wxPanel(frame);
      frame->SetClientSize(ScaleDesign(600), ScaleDesign(400));
      frame->Show();
      VxRunPendingEvents();
      const int got = c.Read(panel);
      VxRunPendingEvents();
      EXPECT_EQ(got, ScaleDesign(c.Design));
      frame->Destroy();
      VxRunPendingEvents();
    }
  }
  SetScreenPPIOverride(0);
}

}  // namespace
