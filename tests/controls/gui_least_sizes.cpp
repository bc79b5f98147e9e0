// The least size of every control class of the library and the program, at
// 96 and at 144 pixels per inch (the size a layout gives a control at
// least: its least size where one is set, else its best size).
//
// The density a layout is told does not reach the toolkit: its fonts and
// the frames its themes draw around its own controls (an edit's border, a
// box's arrow) are the same at both densities. So the check keeps the font
// and reads, side by side:
// - a side of a control that draws itself and does not grow with the font
//   (the same in a font twice as large) is a design size: 1.5 times as
//   large at 144, within the pixel ScaleDesign rounds by;
// - any other side (text, or a control made of the toolkit's controls)
//   holds text and the toolkit's frame, which stay, and design sizes, which
//   grow: at 144 it is never smaller than at 96 and never more than 1.5
//   times that (a size scaled twice).
// A least size is read once the toolkit has settled it (its controls take
// their theme's sizes some time after they are made).
//
// The classes are listed from the code by scan_row_controls.py (every
// window class of lib/ and app/); each has a case below or the reason it
// is measured elsewhere, so a new control class fails the check until it
// is measured too.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "../platform/VxCommandLines.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedComboBox.h"
#include "AlignmentComboBoxBase.h"
#include "AdvancedEdit.h"
#include "AdvancedLineBreakComboBox.h"
#include "AdvancedMemo.h"
#include "AlignmentComboBox.h"
#include "AlignmentVerticalComboBox.h"
#include "CSVParamComboBox.h"
#include "CheckPanel.h"
#include "CodePageComboBox.h"
#include "CollapsiblePanel.h"
#include "CollapsibleSplitterPanel.h"
#include "ColorEdit.h"
#include "ColumnLabel.h"
#include "CompositeControl.h"
#include "DateTimeEdit.h"
#include "DirTreeView.h"
#include "EditWithButton.h"
#include "ExpandablePanel.h"
#include "FileFormatComboBox.h"
#include "FileListView.h"
#include "FileListViewSpr.h"
#include "FontListBox.h"
#include "FontNameEditSpr.h"
#include "FontStyleComboBox.h"
#include "FontStyleComboBoxSpr.h"
#include "HTMLPanel.h"
#include "IDComboBox.h"
#include "IDComboBoxWithEdit.h"
#include "ImageCheckBox.h"
#include "LineBreakComboBox.h"
#include "MultiLabel.h"
#include "NumberComboBox.h"
#include "OptionsPanel.h"
#include "PaddingButton.h"
#include "QNKInfoDialogObj.h"
#include "RawPanel.h"
#include "SaveSettingsContainer.h"
#include "SaveSettingsContainerSpr.h"
#include "SettingsContainerSpr.h"
#include "SizeTypeComboBox.h"
#include "SplitterPanel.h"
#include "StretchImage.h"
#include "StyleSplitter.h"
#include "SwitchableComboBox.h"
#include "TabPanel.h"
#include "TabbedLabel.h"
#include "TextComboBox.h"
#include "TimeShiftEdit.h"
#include "VirtualListBox.h"
#include "VirtualListView.h"
#include "VxLayout.h"
#include "VxLineView.h"
#include "VxRowsOfAWindow.h"
#include "VxStdCtrls.h"

namespace {

using TMake = std::function<wxWindow*(wxWindow* AParent)>;

template <class T>
wxWindow* Make(wxWindow* AParent) {
  return new T(nullptr, AParent);
}

// A control class: how it is made, or why it is measured elsewhere.
struct TLeastCase {
  TLeastCase(TMake AMake) : MakeIt(std::move(AMake)) {}  // NOLINT: a case is made from its maker
  TLeastCase(TMake AMake, std::string AWhy) : MakeIt(std::move(AMake)), Why(std::move(AWhy)) {}
  TMake MakeIt;
  std::string Why;
};

const std::map<std::string, TLeastCase>& Cases() {
  static const std::string kWindow = "a top-level window: its first and least size are measured by the window check";
  static const std::map<std::string, TLeastCase> cases = {
      {"TAdvancedComboBox", {Make<TAdvancedComboBox>}},
      {"TAdvancedEdit", {Make<TAdvancedEdit>}},
      {"TAdvancedLineBreakComboBox", {Make<TAdvancedLineBreakComboBox>}},
      {"TAdvancedMemo", {Make<TAdvancedMemo>}},
      {"TAlignmentComboBox", {Make<TAlignmentComboBox>}},
      {"TAlignmentComboBoxBase", {{}, "the template of the alignment boxes, measured through TAlignmentComboBox"}},
      {"TAlignmentVerticalComboBox", {Make<TAlignmentVerticalComboBox>}},
      {"TButton", {Make<TButton>}},
      {"TCSVParamComboBox", {Make<TCSVParamComboBox>}},
      {"TCheckBox", {Make<TCheckBox>}},
      {"TCheckPanel", {Make<TCheckPanel>}},
      {"TCheckPanelTab", {{}, "the header a check panel makes for itself, measured with TCheckPanel"}},
      {"TCodePageComboBox", {Make<TCodePageComboBox>}},
      {"TCollapsiblePanel", {Make<TCollapsiblePanel>}},
      {"TCollapsiblePanelTab", {{}, "the header a collapsible panel makes for itself, measured with TCollapsiblePanel"}},
      {"TCollapsibleSplitterPanel", {Make<TCollapsibleSplitterPanel>}},
      {"TCollapsibleSplitterPanelSide",
       {{}, "a side a collapsible splitter panel makes for itself, measured with TCollapsibleSplitterPanel"}},
      {"TCollapsibleSplitterPanelSideTab",
       {{}, "the header of a side a collapsible splitter panel makes, measured with TCollapsibleSplitterPanel"}},
      {"TColorEdit", {Make<TColorEdit>}},
      {"TColumnLabel", {Make<TColumnLabel>}},
      {"TComboBox", {Make<TComboBox>}},
      {"TCompositeControl", {{}, "the abstract frame of the composite controls (edit with button, colour edit, time-shift edit, font name edit), measured through them"}},
      {"TDateTimeEdit", {Make<TDateTimeEdit>}},
      {"TDirSelectForm", {{}, kWindow}},
      {"TDirTreeView", {Make<TDirTreeView>}},
      {"TDropDownList", {{}, "the drop-down list a box opens, sized to the box and its rows when it opens"}},
      {"TEdit", {Make<TEdit>}},
      {"TEditWithButton", {Make<TEditWithButton>}},
      {"TExpandablePanel", {Make<TExpandablePanel>}},
      {"TFileFormatComboBox", {Make<TFileFormatComboBox>}},
      {"TFileListView", {Make<TFileListView>}},
      {"TFileListViewSpr", {Make<TFileListViewSpr>}},
      {"TFontListBox", {Make<TFontListBox>}},
      {"TFontNameEditSpr", {Make<TFontNameEditSpr>}},
      {"TFontSelectForm", {{}, kWindow}},
      {"TFontStyleComboBox", {Make<TFontStyleComboBox>}},
      {"TFontStyleComboBoxSpr", {Make<TFontStyleComboBoxSpr>}},
      {"TForm", {{}, kWindow}},
      {"THTMLPanel", {Make<THTMLPanel>}},
      {"TIDComboBox", {Make<TIDComboBox>}},
      {"TIDComboBoxWithEdit", {Make<TIDComboBoxWithEdit>}},
      {"TIDComboBoxWithEditList", {Make<TIDComboBoxWithEditList>}},
      {"TImageCheckBox", {Make<TImageCheckBox>}},
      {"TInfoDialogForm", {{}, kWindow}},
      {"TLabel", {Make<TLabel>}},
      {"TLineBreakComboBox", {Make<TLineBreakComboBox>}},
      {"TLineView", {{}, "the view inside TAdvancedMemo, the only place that makes one; the memo gives it its size and is measured"}},
      {"TListInfoForm", {{}, kWindow}},
      {"TMessageBoxForm", {{}, kWindow}},
      {"TMultiLabel", {Make<TMultiLabel>}},
      {"TNumberComboBox", {Make<TNumberComboBox>}},
      {"TOptionsPanel", {Make<TOptionsPanel>}},
      {"TPaddingButton", {Make<TPaddingButton>}},
      {"TPageControl", {Make<TPageControl>}},
      {"TProgressForm", {{}, kWindow}},
      {"TRadioButton", {Make<TRadioButton>}},
      {"TRawPanel", {Make<TRawPanel>}},
      {"TRunTimeDialog", {{}, kWindow}},
      {"TSOWindow", {{}, kWindow}},
      {"TSaveSettingsBox", {{}, "a box of the save panel, made and measured with TSaveSettingsContainer"}},
      {"TSaveSettingsContainer", {Make<TSaveSettingsContainer>}},
      {"TSaveSettingsContainerSpr", {Make<TSaveSettingsContainerSpr>}},
      {"TScrollBox", {Make<TScrollBox>}},
      {"TScrolledArea", {[](wxWindow* P) -> wxWindow* { return new TScrolledArea(P); }}},
      {"TSectionPanel", {{}, "the base of the check and collapsible panels, measured through them"}},
      {"TSectionTab", {{}, "the base of the section headers, measured through the panels that make them"}},
      {"TSectionTabBase", {{}, "the base of the section headers, measured through the panels that make them"}},
      {"TSettingsContainer", {{}, "the base of TSettingsContainerSpr, measured through it"}},
      {"TSettingsContainerActionListDialogActionConfigContainer",
       {{}, "a part of the action-list editor, measured with its window by the window check"}},
      {"TSettingsContainerActionListDialogActionTypeContainer",
       {{}, "a part of the action-list editor, measured with its window by the window check"}},
      {"TSettingsContainerActionListEditorSpr", {{}, kWindow}},
      {"TSettingsContainerActionListNewActionDialogSpr", {{}, kWindow}},
      {"TSettingsContainerMemoDialogSpr", {{}, kWindow}},
      {"TSettingsContainerSpr", {Make<TSettingsContainerSpr>}},
      {"TSizeTypeComboBox", {Make<TSizeTypeComboBox>}},
      {"TSplashImage", {{}, "the splash screen's picture, shown at the picture's own size"}},
      {"TSplashScreen", {{}, kWindow}},
      {"TSplitterPanel", {Make<TSplitterPanel>}},
      {"TSplitterPanelCore", {{}, "the inside of a splitter panel, measured with TSplitterPanel"}},
      {"TSplitterPanelSide", {{}, "a side a splitter panel makes for itself, measured with TSplitterPanel"}},
      {"TStretchImage", {Make<TStretchImage>}},
      {"TStyleSplitter", {Make<TStyleSplitter>}},
      {"TSwitchableComboBox", {[](wxWindow* P) -> wxWindow* { return new TSwitchableComboBox(nullptr, P, true); }}},
      {"TSystemIntegrationAutostartDialog", {{}, kWindow}},
      {"TSystemIntegrationContextMenuDialog", {{}, kWindow}},
      {"TSystemIntegrationDialog", {{}, kWindow}},
      {"TSystemIntegrationFileAssociationsDialog", {{}, kWindow}},
      {"TTabPanel", {Make<TTabPanel>}},
      {"TTabPanelTab", {{}, "a page a tab panel makes for itself, measured with TTabPanel"}},
      {"TTabSheet", {{}, "a page of a page control, which the page control sizes"}},
      {"TTabbedLabel", {Make<TTabbedLabel>}},
      {"TTextComboBox", {Make<TTextComboBox>}},
      {"TTimeShiftEdit", {Make<TTimeShiftEdit>}},
      {"TVirtualListBox", {Make<TVirtualListBox>}},
      {"TVirtualListView", {Make<TVirtualListView>}},
      {"Tprog", {{}, kWindow}},
  };
  return cases;
}

// Every window class of the code, by scan_row_controls.py.
std::vector<std::string> ClassesFromCode() {
  std::vector<std::string> list;
  const std::string cmd = std::string("/usr/bin/python3 ") + VX_SOURCE_DIR +
                          "/tests/controls/scan_row_controls.py " + VX_SOURCE_DIR + " --list";
  for (const std::string& line : VxCommandLines(cmd)) {
    std::istringstream in(line);
    std::string name;
    if (in >> name) list.push_back(name);
  }
  return list;
}

// The toolkit control AControl is made of, with its text and style, on
// AParent; none for a control that draws itself.
wxWindow* ToolkitTwin(wxWindow* AControl, wxWindow* AParent) {
  const long style = AControl->GetWindowStyleFlag();
  if (auto* c = dynamic_cast<wxComboBox*>(AControl))
    return new wxComboBox(AParent, wxID_ANY, c->GetValue(), wxDefaultPosition, wxDefaultSize, c->GetStrings(),
                          style & (wxCB_READONLY | wxCB_DROPDOWN | wxTE_PROCESS_ENTER));
  if (auto* c = dynamic_cast<wxChoice*>(AControl))
    return new wxChoice(AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, c->GetStrings());
  if (auto* c = dynamic_cast<wxTextCtrl*>(AControl))
    return new wxTextCtrl(AParent, wxID_ANY, c->GetValue(), wxDefaultPosition, wxDefaultSize,
                          style & (wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL | wxTE_RICH2));
  if (auto* c = dynamic_cast<wxButton*>(AControl)) return new wxButton(AParent, wxID_ANY, c->GetLabel());
  if (auto* c = dynamic_cast<wxCheckBox*>(AControl)) return new wxCheckBox(AParent, wxID_ANY, c->GetLabel());
  if (auto* c = dynamic_cast<wxRadioButton*>(AControl)) return new wxRadioButton(AParent, wxID_ANY, c->GetLabel());
  if (auto* c = dynamic_cast<wxStaticText*>(AControl)) return new wxStaticText(AParent, wxID_ANY, c->GetLabel());
  if (dynamic_cast<wxListCtrl*>(AControl))
    return new wxListCtrl(AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style & (wxLC_REPORT | wxLC_VIRTUAL));
  if (dynamic_cast<wxTreeCtrl*>(AControl)) return new wxTreeCtrl(AParent, wxID_ANY);
  if (dynamic_cast<wxNotebook*>(AControl)) return new wxNotebook(AParent, wxID_ANY);
  return nullptr;
}

// True when AWindow or a window inside it is a control of the toolkit.
bool HoldsToolkitControls(wxWindow* AWindow, wxWindow* AParent) {
  if (dynamic_cast<wxScrollBar*>(AWindow)) return true;
  if (wxWindow* twin = ToolkitTwin(AWindow, AParent)) {
    twin->Destroy();
    return true;
  }
  for (wxWindow* c : AWindow->GetChildren())
    if (HoldsToolkitControls(c, AParent)) return true;
  return false;
}

// A control measured at one density: its least size; and whether it is
// made of the toolkit's controls, or else which of its sides follow its font.
struct TMeasure {
  wxSize Least;
  bool Toolkit = false;
  bool FollowsText[2] = {false, false};
};

// The least size of AControl once the toolkit has settled it: a control of
// the toolkit takes its theme's sizes only some time after it is made.
wxSize SettledLeast(wxWindow* AControl) {
  wxSize last(-1, -1);
  for (int i = 0; i < 20; ++i) {
    VxRunPendingEvents(20);
    AControl->InvalidateBestSize();
    const wxSize now = AControl->GetEffectiveMinSize();
    if (now == last) break;
    last = now;
  }
  return last;
}

// AParent2 has a font twice as large as AParent's: a control made there
// takes it from the start, also one that measures its font only when it is
// made.
TMeasure Measure(const TMake& AMake, wxWindow* AParent, wxWindow* AParent2) {
  TMeasure m;
  wxWindow* c = AMake(AParent);
  m.Least = SettledLeast(c);
  m.Toolkit = HoldsToolkitControls(c, AParent);
  c->Destroy();
  if (!m.Toolkit) {
    wxWindow* big = AMake(AParent2);
    const wxSize s2 = SettledLeast(big);
    m.FollowsText[0] = s2.x != m.Least.x;
    m.FollowsText[1] = s2.y != m.Least.y;
    big->Destroy();
  }
  VxRunPendingEvents();
  return m;
}

struct THost {
  wxFrame* Frame;
  wxPanel* Panel;
  wxPanel* Panel2;  // in a font twice as large
  THost() {
    Frame = new wxFrame(nullptr, wxID_ANY, "least sizes");
    Panel = new wxPanel(Frame, wxID_ANY, wxPoint(0, 0), wxSize(ScaleDesign(800), ScaleDesign(600)));
    Panel2 = new wxPanel(Frame, wxID_ANY, wxPoint(0, ScaleDesign(600)), wxSize(ScaleDesign(800), ScaleDesign(600)));
    Panel2->SetFont(Panel->GetFont().Scaled(2.0f));
    Frame->SetClientSize(ScaleDesign(800), ScaleDesign(1200));
    Frame->Show();
    VxRunPendingEvents();
  }
  ~THost() {
    Frame->Destroy();
    VxRunPendingEvents();
  }
};

TEST(LeastSizes, EveryControlClassOfTheCodeHasACase) {
  const std::vector<std::string> classes = ClassesFromCode();
  ASSERT_GE(classes.size(), 20u) << "scan_row_controls.py listed nothing";
  const std::set<std::string> listed(classes.begin(), classes.end());
  for (const std::string& name : classes) {
    const auto it = Cases().find(name);
    EXPECT_TRUE(it != Cases().end()) << "the control class " << name << " has neither a case nor a reason";
    if (it != Cases().end() && !it->second.MakeIt) {
      EXPECT_GE(it->second.Why.size(), 20u) << name << ": no case, and no stated reason";
    }
  }
  for (const auto& [name, c] : Cases()) EXPECT_TRUE(listed.count(name)) << name << " is no window class of the code";
}

TEST(LeastSizes, TheDesignPartIsScaledOnce) {
  std::map<std::string, std::map<int, TMeasure>> measured;
  for (const int ppi : {96, 144}) {
    SetScreenPPIOverride(ppi);
    THost host;
    for (const auto& [name, c] : Cases())
      if (c.MakeIt) measured[name][ppi] = Measure(c.MakeIt, host.Panel, host.Panel2);
  }
  SetScreenPPIOverride(0);
  const char* side[2] = {"width", "height"};
  for (const auto& [name, at] : measured) {
    const TMeasure& m96 = at.at(96);
    const TMeasure& m144 = at.at(144);
    const int s96[2] = {m96.Least.x, m96.Least.y}, s144[2] = {m144.Least.x, m144.Least.y};
    for (int i = 0; i < 2; ++i) {
      const std::string what = name + " " + side[i] + ": " + std::to_string(s96[i]) + " at 96 ppi, " +
                               std::to_string(s144[i]) + " at 144";
      if (!m96.Toolkit && !m96.FollowsText[i]) {
        // A design size: 1.5 times, rounded.
        EXPECT_LE(std::abs(s144[i] - 1.5 * s96[i]), 1.0) << what << " (a design size)";
      } else {
        // Text and the toolkit's frame, the same at both densities, and
        // the design, which grows: never smaller, never scaled twice.
        EXPECT_GE(s144[i], s96[i]) << what;
        EXPECT_LE(s144[i], 1.5 * s96[i] + 1) << what;
      }
    }
  }
}

// A control made of an edit and a button or box, laid out by a sizer at its
// least height, still gives its parts the height they need: the text of its
// edit is not cut off at the bottom, and the window below it starts below it.
TEST(LeastSizes, ACompositeControlInASizerGetsTheHeightOfItsParts) {
  struct TPartsCase {
    const char* Name;
    TMake MakeIt;
    std::function<int(wxWindow*)> Need;  // the height its parts need
  };
  const std::vector<TPartsCase> cases = {
      {"TEditWithButton", Make<TEditWithButton>,
       [](wxWindow* W) { return static_cast<TEditWithButton*>(W)->Edit()->GetBestSize().y; }},
      {"TTimeShiftEdit", Make<TTimeShiftEdit>,
       [](wxWindow* W) {
         auto* e = static_cast<TTimeShiftEdit*>(W);
         return std::max(e->NumberEdit()->GetBestSize().y, e->UnitBox()->GetBestSize().y);
       }},
      {"TIDComboBoxWithEdit", Make<TIDComboBoxWithEdit>,
       [](wxWindow* W) { return static_cast<TIDComboBoxWithEdit*>(W)->List()->GetBestSize().y; }},
  };
  for (const int ppi : {96, 144}) {
    SetScreenPPIOverride(ppi);
    THost host;
    for (const TPartsCase& c : cases) {
      auto* sizer = new wxBoxSizer(wxVERTICAL);
      wxWindow* w = c.MakeIt(host.Panel);
      sizer->Add(w, 0, wxEXPAND);
      auto* below = new wxPanel(host.Panel, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(50), ScaleDesign(20)));
      sizer->Add(below, 0);
      host.Panel->SetSizer(sizer);
      SettledLeast(w);
      host.Panel->Layout();
      VxRunPendingEvents(20);
      host.Panel->Layout();
      EXPECT_GE(w->GetSize().y, c.Need(w)) << c.Name << " at " << ppi << " ppi";
      EXPECT_GE(w->GetEffectiveMinSize().y, c.Need(w)) << c.Name << " at " << ppi << " ppi (its least height)";
      EXPECT_GE(below->GetPosition().y, w->GetRect().GetBottom() + 1)
          << c.Name << " at " << ppi << " ppi (the window below overlaps it)";
      host.Panel->SetSizer(nullptr);  // deletes the sizer
      w->Destroy();
      below->Destroy();
      VxRunPendingEvents();
    }
  }
  SetScreenPPIOverride(0);
}

// Every control class whose line in row_controls.txt names this case shows
// no rows of its own that bench_rows does not fill: each is made (or met
// inside a control that makes it, or as the base of one that is made) and
// every window inside it is walked; a window that shows rows (a box, a
// list, a tree, an edit of many lines) must be of a class the bench fills,
// or stand inside one. A class that draws rows the bench does not fill, or
// a new box put into a panel, fails here.
TEST(RowControls, ControlsWithoutRowsToFillShowNoneOfTheirOwn) {
  const std::string self = "RowControls.ControlsWithoutRowsToFillShowNoneOfTheirOwn";
  // Bases of the classes made here, met through them.
  static_assert(std::is_base_of_v<TAlignmentComboBoxBase<THorizontalAlignmentRows>, TAlignmentComboBox>);
  static_assert(std::is_base_of_v<TCompositeControl, TEditWithButton>);
  static_assert(std::is_base_of_v<TSectionPanel, TCheckPanel>);
  static_assert(std::is_base_of_v<TSectionTab<TCheckPanel>, TCheckPanelTab>);
  static_assert(std::is_base_of_v<TSectionTabBase, TCheckPanelTab>);
  static_assert(std::is_base_of_v<TSettingsContainer, TSettingsContainerSpr>);
  static_assert(std::is_base_of_v<TSplitterPanelCore, TCollapsibleSplitterPanel>);
  const std::map<std::string, std::string> bases = {
      {"TAlignmentComboBoxBase", "TAlignmentComboBox"}, {"TCompositeControl", "TEditWithButton"},
      {"TSectionPanel", "TCheckPanel"},                  {"TSectionTab", "TCheckPanelTab"},
      {"TSectionTabBase", "TCheckPanelTab"},             {"TSettingsContainer", "TSettingsContainerSpr"},
      {"TSplitterPanelCore", "TCollapsibleSplitterPanel"}};
  THost host;
  std::set<std::string> seen;
  std::vector<std::string> rows;
  const auto walk = [&](wxWindow* w) {
    SettledLeast(w);
    VxRowsNotFilled(w, seen, rows);
    w->Destroy();
    VxRunPendingEvents();
  };
  for (const auto& [name, c] : Cases())
    if (c.MakeIt) walk(c.MakeIt(host.Panel));
  // The pages of a page control and of a tab panel, which they make when
  // asked for a page.
  auto* pages = new TPageControl(nullptr, host.Panel);
  pages->SetSize(ScaleDesign(300), ScaleDesign(200));
  new TTabSheet(nullptr, pages);
  walk(pages);
  auto* tabs = new TTabPanel(nullptr, host.Panel);
  tabs->AddTab("one");
  walk(tabs);
  const std::set<std::string> named = VxRowTableClassesOfCase(self);
  EXPECT_GE(named.size(), 30u) << "row_controls.txt names this case for too few classes";
  for (const std::string& cls : named) {
    const auto base = bases.find(cls);
    EXPECT_TRUE(seen.count(cls) || (base != bases.end() && seen.count(base->second)))
        << cls << ": its line names this case, but the case makes no window of it";
  }
  EXPECT_EQ(rows, std::vector<std::string>{}) << "windows that show rows bench_rows does not fill";
  // The classes the bench fills are those this check lets stand.
  std::set<std::string> filled;
  for (const std::string& line : VxCommandLines(std::string("/usr/bin/python3 ") + VX_SOURCE_DIR +
                                                "/tests/controls/scan_row_controls.py " + VX_SOURCE_DIR + " --cases"))
    filled.insert(line);
  std::set<std::string> here;
  for (const auto& [name, is] : VxClassesTheBenchFills()) here.insert(name);
  EXPECT_EQ(filled, here) << "the classes bench_rows fills (\"case\" in row_controls.txt)";
}

}  // namespace
