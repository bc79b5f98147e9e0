// The first and the least size of every window of the program and of its
// library, beside a window manager, on the desktop the test program runs on:
// its entries run it on a desktop at scale 1 and 96 dpi, on one whose fonts
// are set to 144 dpi ("Xft.dpi: 144", as xrdb sets it) and on one at scale 2
// (GDK_SCALE=2), each on an X server of its own (see CMakeLists.txt). The
// sizes a window is designed with are sizes of its client area (the area
// below a menu bar), whatever frame the window manager puts around it, and
// they are scaled once, by the density the toolkit draws text at: 144 on the
// second desktop, 96 on the others (at scale 2 the toolkit doubles every
// pixel itself). The first client size is read when the window has come on
// the screen; the least one by dragging the frame's corner far up and to the
// left, as a user does, and reading the client area the window keeps. On
// each desktop the program itself also starts with stored window sizes and
// gives them back as stored, and the icons of its Software page show no
// mask colour.
//
// The windows are found in the code: every class of lib/ and app/ that
// derives from a top-level window of the toolkit or of the platform layer
// (and every window made of such a class directly), read from the sources
// when the test runs. Each must be named by a case of the table below, so a
// new window fails the check until it is measured too.
#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <typeinfo>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxModalDialogWatch.h"
#include "../platform/VxWindowManager.h"
#include "../controls/VxRowsOfAWindow.h"
#include "../settings/gui_actions_fixture.h"
#include "CompositeControl.h"
#include "IDComboBox.h"
#include "QNKBasic.h"
#include "QNKConfig.h"
#include "QNDProgObj.h"
#include "QNDProgObjMenus.h"
#include "DirTreeView.h"
#include "FontListBox.h"
#include "HTMLPanel.h"
#include "IDComboBoxWithEdit.h"
#include "ImageCheckBox.h"
#include "PaddingButton.h"
#include "StyleSplitter.h"
#include "TabbedLabel.h"
#include "QNKDirSelectDialog.h"
#include "QNKFileFilterOptionsDialog.h"
#include "QNKFileListViewColumnsDialog.h"
#include "QNKFileListViewListInfo.h"
#include "QNKFontSelectDialog.h"
#include "QNKInfoDialogObj.h"
#include "QNKDialogs.h"
#include "QNKProgressDialogs.h"
#include "QNKSplash.h"
#include "QNKSystemIntegration.h"
#include "VxDialogs.h"
#include "QNKSettingsObject.h"
#include "QNKSettingsWindow.h"
#include "SettingsContainerActionListEditor.h"
#include "SettingsContainerDialogs.h"
#include "SettingsContainerSpr.h"
#include "FileListViewSpr.h"
#include "VxLayout.h"
#include "gui_program_fixture.h"
#include "real_program.h"
#include "u_prog.h"

namespace fs = std::filesystem;

namespace {

// ---- the windows of the code -------------------------------------------------------

std::string ReadText(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every top-level window class of lib/ and app/: the classes derived from
// wxFrame, wxDialog, TWinControl<wxFrame>, TWinControl<wxDialog> or TForm,
// then those derived from them in turn; a window made of TWinControl<...>
// itself is named "TWinControl<wxFrame> in <file>".
std::set<std::string> TopLevelWindowClassesOfTheCode() {
  std::map<std::string, std::string> bases;  // class -> its first base
  std::set<std::string> found;
  const std::regex classDecl(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+([\w:]+(?:\s*<\s*[\w:]+\s*>)?))");
  const std::regex topBase(R"(^(?:wxFrame|wxDialog|TForm|TWinControl\s*<\s*wx(?:Frame|Dialog)\s*>)$)");
  const std::regex direct(R"(new\s+TWinControl\s*<\s*(wx(?:Frame|Dialog))\s*>)");
  for (const char* folder : {"lib", "app"}) {
    for (const auto& e : fs::recursive_directory_iterator(fs::path(VX_SOURCE_DIR) / folder)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string text = ReadText(e.path());
      for (std::sregex_iterator m(text.begin(), text.end(), classDecl), end; m != end; ++m)
        bases[(*m)[1].str()] = (*m)[2].str();
      for (std::sregex_iterator m(text.begin(), text.end(), direct), end; m != end; ++m)
        found.insert("TWinControl<" + (*m)[1].str() + "> in " + e.path().stem().string());
    }
  }
  for (const auto& [name, base] : bases)
    if (std::regex_match(base, topBase)) found.insert(name);
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [name, base] : bases)
      if (!found.count(name) && found.count(base)) grew = found.insert(name).second;
  }
  return found;
}

// ---- the table ---------------------------------------------------------------------

// Opens the window, hands it to AWork once it stands on the screen, and
// closes it.
using TWork = std::function<void(wxTopLevelWindow* AWindow)>;
using TOpen = std::function<void(const TWork& AWork)>;

struct TWindowCase {
  TWindowCase(std::string AName, std::vector<std::string> AClasses, TOpen AOpen, int AFirstWidth = 0,
              int AFirstHeight = 0, int ALeastWidth = 0, int ALeastHeight = 0, bool AFirstAt96Only = false,
              std::string AWhy = {})
      : Name(std::move(AName)), Classes(std::move(AClasses)), Open(std::move(AOpen)), FirstWidth(AFirstWidth),
        FirstHeight(AFirstHeight), LeastWidth(ALeastWidth), LeastHeight(ALeastHeight), FirstAt96Only(AFirstAt96Only),
        Why(std::move(AWhy)) {}
  std::string Name;
  std::vector<std::string> Classes;  // the window classes of the code it opens
  TOpen Open;                        // empty: not measured (see Why)
  // Design sizes at 96 pixels per inch, of the client area; 0 where no size
  // is given (a window sized to its content).
  int FirstWidth = 0, FirstHeight = 0;
  int LeastWidth = 0, LeastHeight = 0;
  // At 96 pixels per inch only (a window cut down to the screen at 144).
  bool FirstAt96Only = false;
  std::string Why;  // why a window is not measured
  // True for a measure that is no design size but one of the font or the
  // toolkit's theme (at 96 and 144 ppi), which the density check leaves out.
  std::function<bool(const std::string& AWhat, int AAt96, int AAt144)> NotADesignSize;
};

// The margin a settings container measured in its font, by pixels per inch.
std::map<int, int>& ContainerMargins() {
  static std::map<int, int> m;
  return m;
}

// A modal dialog run by ARun: AWork gets it, then it is cancelled.
TOpen Modal(std::function<void()> ARun) {
  return [ARun](const TWork& AWork) {
    VxModalDialogWatch watch([&](wxDialog* ADialog) {
      AWork(ADialog);
      if (ADialog->IsModal()) ADialog->EndModal(wxID_CANCEL);
    });
    ARun();
    EXPECT_TRUE(watch.Seen()) << "the dialog did not open";
  };
}

// A window that the program leaves open: AOpen shows it and returns it,
// it is closed after AWork.
TOpen Modeless(std::function<wxTopLevelWindow*()> AOpen) {
  return [AOpen](const TWork& AWork) {
    wxWeakRef<wxTopLevelWindow> w(AOpen());
    ASSERT_TRUE(w) << "the window did not open";
    ASSERT_TRUE(VxWaitFor([&] { return w && VxXShown(w); })) << "the window was not shown";
    AWork(w);
    if (w) w->Close(true);
    VxRunPendingEvents(100);
    if (w) w->Destroy();
    VxRunPendingEvents(100);
  };
}

// A file list on a window of its own, for its dialogs.
struct TFileListHost {
  wxFrame* Frame = nullptr;
  TFileListViewSpr* List = nullptr;
  TFileListHost() {
    Frame = new wxFrame(nullptr, wxID_ANY, "file list", wxPoint(0, 0));
    List = new TFileListViewSpr(nullptr, Frame);
    Frame->SetClientSize(ScaleDesign(600), ScaleDesign(400));
    List->SetLanguage();
    const fs::path dir = VxProgramTempRoot() / "list";
    fs::create_directories(dir);
    std::ofstream(dir / "a.txt") << "one two\n";
    List->AddFiles({(dir / "a.txt").string()});
    Frame->Show();
    // Its dialog comes once the window manager has made it active, so that
    // the dialog takes the focus after it.
    VxWaitWindowSettled(Frame);
    VxWaitFor([this] { return Frame->IsActive(); });
  }
  ~TFileListHost() {
    Frame->Destroy();
    VxRunPendingEvents(100);
  }
};

std::vector<TWindowCase> WindowCases() {
  const fs::path folder = VxProgramTempRoot() / "folders";
  fs::create_directories(folder / "a");
  std::vector<TWindowCase> cases;
  cases.push_back({"the main window", {"TForm", "Tprog"},
                   // It fits the screen at 144 ppi as well and comes up at its size
                   // (it came up maximized: its size in screen pixels was scaled again).
                   [](const TWork& AWork) { AWork(prog); }, 515, 590, 450, 480});
  cases.push_back({"the settings window", {"TSOWindow"},
                   Modeless([] {
                     TSettingsObj& S = prog->KQ->Settings();
                     S.ShowSettingsDialog(SOTabLanguage);
                     TSOWindow* w = nullptr;
                     VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr; });
                     return w;
                   }),
                   720, 480, 500, 300});
  cases.push_back({"the font dialog", {"TFontSelectForm"}, Modal([] {
                     TFontSelectDialog d(true);
                     d.Execute();
                   }),
                   400, 550, 350, 470});
  cases.push_back({"the folder dialog", {"TDirSelectForm"}, Modal([folder] {
                     TDirSelectDialog d(false);
                     d.SetInitialDir(folder.string());
                     d.Execute();
                   }),
                   400, 570, 400, 390});
  cases.push_back({"the folder dialog with file types", {"TDirSelectForm"}, Modal([folder] {
                     TDirSelectDialog d(true);
                     d.ShowFilterFileType = true;
                     d.SetInitialDir(folder.string());
                     d.Execute();
                   }),
                   400, 635, 400, 540});
  for (const bool fileTypes : {false, true})
    cases.push_back({std::string("the folder dialog with its filter open") + (fileTypes ? " and file types" : ""),
                     {"TDirSelectForm"},
                     Modal([folder, fileTypes] {
                       TDirSelectDialog d(true);
                       d.FilterOptions = dsfoVisible;
                       d.ShowFilterFileType = fileTypes;
                       d.SetInitialDir(folder.string());
                       d.Execute();
                     }),
                     // As wide as the other variants once the filter button opened the
                     // panel, so that the tree keeps its room beside it.
                     fileTypes ? 700 : 600, fileTypes ? 635 : 570, fileTypes ? 700 : 600, fileTypes ? 540 : 390});
  cases.push_back({"the filter options dialog", {"TDirSelectForm"}, Modal([] {
                     TFileFilterOptionsDialog d;
                     d.Execute();
                   }),
                   400, 570, 250, 390});
  cases.push_back({"the filter options dialog with file types", {"TDirSelectForm"}, Modal([] {
                     TFileFilterOptionsDialog d;
                     d.ShowFilterFileType = true;
                     d.Execute();
                   }),
                   400, 635, 250, 565});
  cases.push_back({"the filter options dialog with 150 formats", {"TDirSelectForm"}, Modal([] {
                     TFileFilterOptionsDialog d;
                     TStrArray names;
                     for (int i = 0; i < 150; ++i) names.push_back("f" + std::to_string(i));
                     d.FilterExtensionGeneral = Implode(names, ";");
                     d.Execute();
                   }),
                   // It grows to its options as far as the screen allows.
                   400, 0, 250, 390});
  cases.push_back({"the columns dialog", {"TDirSelectForm"}, Modal([] {
                     TFileListHost h;
                     TFileListViewColumnsDialog d(*h.List, true, true, true);
                     TFileListViewColumnVisInfoArray info;
                     h.List->GetCurrentColumnVisInfo(info);
                     d.LoadColumns(info);
                     d.Execute();
                   }),
                   450, 480, 350, 380});
  cases.push_back({"the list information window", {"TListInfoForm"}, Modal([] {
                     TFileListHost h;
                     TFileListViewListInfoCreator c(*h.List, 0);
                     c.Compute();
                     c.ShowWindow();
                   }),
                   // At least as wide as its row of buttons needs.
                   0, 400, 0, 200});
  cases.push_back({"the information dialog", {"TInfoDialogForm"}, Modeless([] {
                     auto* windows = dynamic_cast<TQNDFrameWindows*>(&prog->KQ->FrameWindows());
                     windows->ShowInfoDialogPage(5000);
                     TInfoDialogForm* w = nullptr;
                     VxWaitFor([&] { return (w = windows->InfoDialog().Window()) != nullptr; });
                     return static_cast<wxTopLevelWindow*>(w);
                   }),
                   0, 0, 660, 500});
  cases.push_back({"the memo dialog", {"TSettingsContainerMemoDialogSpr"}, Modeless([] {
                     return static_cast<wxTopLevelWindow*>(ShowMemoDialog(1, "Memo", "one\ntwo", "", 0, nullptr));
                   }),
                   500, 250, 400, 200});
  cases.push_back({"the row dialog", {"TWinControl<wxFrame> in SettingsContainerDialogs"}, Modeless([] {
                     static std::unique_ptr<TSettingsContainerVirtualListViewDialog> d;
                     d = std::make_unique<TSettingsContainerVirtualListViewDialog>();
                     d->Caption = "Row";
                     d->AddField(1, "Name", "abc");
                     d->AddField(2, "First", "1");
                     d->Execute();
                     return static_cast<wxTopLevelWindow*>(d->Form);
                   }),
                   400, 0, 400, 100});
  cases.push_back({"the action-list editor", {"TSettingsContainerActionListEditorSpr"}, Modeless([] {
                     static std::unique_ptr<TActionListObj> types;
                     types = MakeActionTypes();
                     const fs::path lists = VxProgramTempRoot() / "actions";
                     fs::create_directories(lists);
                     std::ofstream(lists / "first.al") << "insert first\n";
                     TActionListEditorHost host;
                     host.LoadActionList = [](int32_t, int32_t, const std::string&) { return true; };
                     return static_cast<wxTopLevelWindow*>(
                         OpenActionListEditor(prog, host, 3, 5, types.get(), lists.string(), "al", alListTypeFile,
                                              (lists / "first.al").string(), 0, 0, 0));
                   }),
                   1100, 670, 550, 350, /*FirstAt96Only=*/true});
  // A window the program's settings containers stand on: one record of
  // every kind, an action list among them, on tabs of each type.
  cases.push_back({"a settings container on a window", {}, Modeless([] {
                     static TActionListObj types;
                     if (types.GetActionTypeCount() == 0) {
                       TActionListActionTypeRecord t;
                       t.Name = "Sort";
                       t.Param1Kind = alParamInt;
                       types.AddActionType(t);
                     }
                     const fs::path base = VxProgramTempRoot() / "container";
                     fs::create_directories(base / "actionlists");
                     auto* frame = new wxFrame(nullptr, wxID_ANY, "settings container", wxPoint(0, 0),
                                               wxSize(ScaleDesign(620), ScaleDesign(700)));
                     auto* c = new TSettingsContainerSpr(nullptr, frame);
                     c->ActionTypes = &types;
                     c->ActionListBaseFolder = base.string();
                     ::SetAlign(c, alClient);
                     const int32_t tabs[3] = {c->AddTab("Labels", "lbl", scTabTypeLabel),
                                              c->AddTab("Checks", "chk", scTabTypeCheckBox, true),
                                              c->AddTab("Header", "hdr", scTabTypeHeader, true)};
                     const int32_t list = c->AddListData({{1, "one", -1, "One"}, {2, "two", -1, "Two"}});
                     int32_t listView = -1;
                     for (int32_t k = 0; k < sckKindCount; ++k) {
                       if (k == sckRadioGroupButton) continue;
                       const int32_t id = c->AddControl(tabs[k % 3], k, "k" + std::to_string(k),
                                                        "Kind " + std::to_string(k), "", 0);
                       c->Controls[id].SpaceBefore = k % 2 == 0;
                       if (k == sckIDCombo || k == sckIDComboLabel || k == sckTextCombo) c->Controls[id].ListDataIndex = list;
                       if (k == sckNumberCombo || k == sckNumberComboLabel) c->Controls[id].IntValues = {0, 100, 10};
                       if (k == sckMemo || k == sckMemoLabel) c->Controls[id].IntValues = {70};
                       if (k == sckRadioGroup) c->AddRadioButton(id, "Choice A", "a", 1);
                       if (k == sckListBox || k == sckListBox2) c->AddListChild(id, "Item x", "x");
                       if (k == sckListView) {
                         listView = id;
                         c->AddListChild(id, "Column p", "p");
                       }
                       if (k == sckListViewButtons) c->SetDefault(id, std::to_string(listView), listView);
                       if (k == sckActionList) c->SetDefault(id, "default", kActionListTypeDefault);
                     }
                     for (auto& t : c->Tabs) t.Open = t.DefaultOpen = true;
                     frame->Show();
                     c->Arrange();
                     c->SetLanguage(0);
                     // The margin on the reading side is the width of "ww" in the
                     // container's font: a size of the font, not of the design.
                     wxClientDC dc(c);
                     ContainerMargins()[ScreenPPI()] = std::max(4, dc.GetTextExtent("ww").x - 2);
                     return static_cast<wxTopLevelWindow*>(frame);
                   })});
  // Its action list shares its width out among its columns; that width
  // holds the margin and the toolkit's scroll bars, which are no design
  // sizes either.
  cases.back().NotADesignSize = [](const std::string& AWhat, int A96, int A144) {
    if (AWhat.find(" column ") != std::string::npos) return true;
    const int m96 = ContainerMargins()[96], m144 = ContainerMargins()[144];
    const bool side = AWhat.find("spacing left") != std::string::npos || AWhat.find("spacing right") != std::string::npos;
    return side && (A96 == m96 || A96 == 2 * m96) && A144 * m96 == A96 * m144;
  };
  cases.push_back({"the new-action dialog",
                   {"TSettingsContainerActionListNewActionDialogSpr"},
                   {},
                   0, 0, 0, 0, false,
                   "sized to its content (at least 450 wide), not resizable"});
  cases.push_back({"the splash screen", {"TSplashScreen"}, {}, 0, 0, 0, 0, false, "the size of its picture"});
  cases.push_back({"the message box", {"TMessageBoxForm"}, {}, 0, 0, 0, 0, false, "sized to its text"});
  cases.push_back({"the dialogs built at run time", {"TRunTimeDialog"}, {}, 0, 0, 0, 0, false,
                   "sized to their content"});
  cases.push_back({"the system-integration dialogs", {"TSystemIntegrationDialog", "TSystemIntegrationAutostartDialog",
                    "TSystemIntegrationContextMenuDialog", "TSystemIntegrationFileAssociationsDialog"}, {}, 0, 0, 0, 0, false,
                   "sized to their content"});
  cases.push_back({"the progress windows", {"TProgressForm"}, {}, 0, 0, 0, 0, false, "sized to their content"});
  return cases;
}

// The desktop the test program runs on, as its entry set it up: the
// density the toolkit draws text at (VX_DESKTOP_PPI, 96 unless given) and
// the toolkit's window scale (VX_DESKTOP_SCALE, 1 unless given).
struct TDesktop {
  int PPI = 96;
  int Scale = 1;
  static const TDesktop& Get() {
    static const TDesktop d = [] {
      TDesktop r;
      if (const char* v = std::getenv("VX_DESKTOP_PPI")) r.PPI = std::atoi(v);
      if (const char* v = std::getenv("VX_DESKTOP_SCALE")) r.Scale = std::atoi(v);
      return r;
    }();
    return d;
  }
  // A design size at 96 pixels per inch on this desktop, halves to even.
  int Design(int AValue) const { return static_cast<int>(std::nearbyint(AValue * PPI / 96.0)); }
  std::string Name() const {
    return std::to_string(PPI) + " ppi at scale " + std::to_string(Scale);
  }
};

// The program starts on the desktop as it is: no density is put in place of
// the desktop's own (the toolkit's font resolution reaches the sizes through
// the desktop's setting alone).
class WindowSizes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(VxWindowManagerRunning());
    ASSERT_EQ(VxToolkitScale(), TDesktop::Get().Scale) << "the toolkit does not run at the desktop's scale";
    ASSERT_NE(VxStartProgram(true, 0), nullptr);
    ASSERT_EQ(ScreenPPI(), TDesktop::Get().PPI) << "the density of the design sizes is not the desktop's";
    VxRunPendingEvents(100);
  }
  void TearDown() override { VxEndProgram(); }
};

TEST_F(WindowSizes, EveryWindowOfTheCodeIsInTheTable) {
  std::set<std::string> named;
  for (const TWindowCase& c : WindowCases()) named.insert(c.Classes.begin(), c.Classes.end());
  const std::set<std::string> code = TopLevelWindowClassesOfTheCode();
  EXPECT_GE(code.size(), 10u) << "the sources were not read from " << VX_SOURCE_DIR;
  for (const std::string& cls : code) EXPECT_TRUE(named.count(cls)) << "the window class " << cls << " has no case";
}

// Every top window class whose line in row_controls.txt names this case
// shows no rows of its own that bench_rows does not fill: each window is
// opened as the program opens it (or made as its code makes it, where it is
// shown only at the program's start or by a choice of the system) and every
// window inside it is walked; a window that shows rows (a box, a list, a
// tree, an edit of many lines) must be of a class the bench fills, or stand
// inside one (VxRowsOfAWindow.h).
TEST(WindowRows, TopWindowsWithoutRowsToFillShowNoneOfTheirOwn) {
  ASSERT_TRUE(VxWindowManagerRunning());
  ASSERT_NE(VxStartProgram(true, 96), nullptr);
  VxRunPendingEvents(100);
  std::set<std::string> seen;
  std::vector<std::string> rows;
  const auto walk = [&](wxWindow* w) {
    ASSERT_NE(w, nullptr);
    VxRowsNotFilled(w, seen, rows);
  };
  for (const TWindowCase& c : WindowCases()) {
    if (!c.Open) continue;
    SCOPED_TRACE(c.Name);
    c.Open([&](wxTopLevelWindow* w) {
      // Once it stands as the user sees it.
      ASSERT_TRUE(VxWaitWindowSettled(w));
      VxRunPendingEvents(100);
      walk(w);
    });
    VxRunPendingEvents(100);
  }
  // The windows the size check leaves out.
  {
    ShowSplashScreenPicture(wxImage(60, 40), 10000, 0, 0);
    walk(CurrentSplashScreen());
    if (TSplashScreen* s = CurrentSplashScreen()) s->Close(true);
    VxRunPendingEvents(100);
  }
  {
    TMessageDlgRequest r;
    r.Caption = "Caption";
    r.Text = "A question?";
    r.Kind = mtConfirmation;
    r.Buttons = mbYes | mbNo | mbCancel;
    auto* box = new TMessageBoxForm(r);
    walk(box);
    box->Destroy();
  }
  Modal([] {
    std::string result;
    InputDialog(result, "List", "Choose:", "OK", "Cancel", "", {"one", "two"}, idmComboEdit, false, {});
  })([&](wxTopLevelWindow* w) { walk(w); });
  {
    TKeyValueArrayObj ext;
    ext.Add("vxs", "Settings");
    std::vector<TSystemIntegrationDialog*> dialogs = {
        new TSystemIntegrationContextMenuDialog("Vorlix", "Vorlix", "Vorlix", "/usr/bin/vorlix"),
        new TSystemIntegrationAutostartDialog(7, siAutoStartOff, false),
        new TSystemIntegrationFileAssociationsDialog("Vorlix", "/usr/bin/vorlix", ext)};
    for (TSystemIntegrationDialog* d : dialogs) {
      d->FormShowProc();  // the rows of its status, as it is shown
      walk(d);
      d->Destroy();
    }
  }
  {
    TBaseProgressDialogObj p(nullptr, 10);
    p.Show();
    walk(p.Form());
  }
  {
    const std::unique_ptr<TActionListObj> types = MakeActionTypes();
    TActionListEditorHost host;
    host.GetActionListControl = [](int32_t) -> wxWindow* { return nullptr; };
    wxWeakRef<TSettingsContainerActionListNewActionDialogSpr> d =
        OpenNewActionDialog(prog, host, 2, 0, types.get(), 0, 0);
    walk(d);
    if (d) d->Destroy();
  }
  VxRunPendingEvents(100);
  static_assert(std::is_base_of_v<TSystemIntegrationDialog, TSystemIntegrationAutostartDialog>);
  static_assert(std::is_base_of_v<TForm, Tprog>);
  const std::map<std::string, std::string> bases = {{"TSystemIntegrationDialog", "TSystemIntegrationAutostartDialog"},
                                                    {"TForm", "Tprog"}};
  const std::set<std::string> named =
      VxRowTableClassesOfCase("WindowRows.TopWindowsWithoutRowsToFillShowNoneOfTheirOwn");
  EXPECT_GE(named.size(), 15u) << "row_controls.txt names this case for too few classes";
  for (const std::string& cls : named) {
    const auto base = bases.find(cls);
    EXPECT_TRUE(seen.count(cls) || (base != bases.end() && seen.count(base->second)))
        << cls << ": its line names this case, but the case opens no window of it";
  }
  EXPECT_EQ(rows, std::vector<std::string>{}) << "windows that show rows bench_rows does not fill";
  VxEndProgram();
}

// The class of a control as the code names it.
std::string TypeName(const wxWindow& AControl) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(AControl).name(), nullptr, nullptr, &status);
  const std::string r = status == 0 && name ? name : typeid(AControl).name();
  std::free(name);
  return r;
}

// Every shown control inside AWindow that is smaller than its least size:
// the least size its layout record gives (its constraints), or, for one a
// sizer places, the least size the sizer gives it at least; a control made
// of an edit and a button or box is never lower than its parts need.
std::vector<std::string> SqueezedControls(wxWindow* AWindow, const std::string& APath = "") {
  std::vector<std::string> out;
  int k = 0;
  for (wxWindow* c : AWindow->GetChildren()) {
    if (c->IsTopLevel()) continue;
    const std::string path = APath + "/" + std::to_string(k++) + ":" + c->GetName().utf8_string();
    if (!c->IsShown()) continue;
    wxSize least(0, 0);
    if (const TLayoutInfo* L = GetLayout(c)) least = wxSize(L->Constraints.MinWidth, L->Constraints.MinHeight);
    if (c->GetContainingSizer()) {
      const wxSize m = c->GetEffectiveMinSize();
      least = wxSize(std::max(least.x, m.x), std::max(least.y, m.y));
    }
    if (dynamic_cast<TCompositeControl*>(c)) {
      // Each edit or box inside at its own height where it stands.
      for (wxWindow* part : c->GetChildren())
        if (part->IsShown() && (dynamic_cast<wxTextCtrl*>(part) || dynamic_cast<wxComboBox*>(part) ||
                                dynamic_cast<TCompositeControl*>(part)))
          least.y = std::max(least.y, part->GetPosition().y + part->GetBestSize().y);
    }
    const wxSize now = c->GetSize();
    if (now.x < least.x || now.y < least.y)
      out.push_back(path + " (" + TypeName(*c) + ") " + std::to_string(now.x) + "x" + std::to_string(now.y) + " below its least size " +
                    std::to_string(least.x) + "x" + std::to_string(least.y));
    const std::vector<std::string> inner = SqueezedControls(c, path);
    out.insert(out.end(), inner.begin(), inner.end());
  }
  return out;
}

TEST_F(WindowSizes, FirstAndLeastClientSizes) {
  const TDesktop& desktop = TDesktop::Get();
  const bool at96 = desktop.PPI == 96;
  for (const TWindowCase& c : WindowCases()) {
    if (!c.Open) continue;
    SCOPED_TRACE(c.Name + " at " + desktop.Name());
    c.Open([&](wxTopLevelWindow* w) {
      ASSERT_TRUE(VxWaitWindowSettled(w));
      const auto frameRect = [w] {
        int x = 0, y = 0, fw = 0, fh = 0;
        VxXWindowRect(VxXFrameOf(VxXWindowOf(w->GetHandle())), x, y, fw, fh);
        return wxRect(x, y, fw, fh);
      };
      ASSERT_TRUE(VxWaitFor([&] { return frameRect().height > w->GetClientSize().y; }))
          << "the window manager put no title bar around the window";
      VxRunPendingEvents(100);
      const wxSize first = w->GetClientSize();
      EXPECT_EQ(SqueezedControls(w), std::vector<std::string>{}) << "at the first size";
      if (at96 || !c.FirstAt96Only) {
        if (c.FirstWidth > 0) {
          EXPECT_EQ(first.x, desktop.Design(c.FirstWidth)) << "first client width";
        }
        if (c.FirstHeight > 0) {
          EXPECT_EQ(first.y, desktop.Design(c.FirstHeight)) << "first client height";
        }
      }
      if (c.LeastWidth <= 0 && c.LeastHeight <= 0) return;
      const wxSize least(desktop.Design(c.LeastWidth), desktop.Design(c.LeastHeight));
      // The user drags the frame's corner far up and to the left.
      ASSERT_TRUE(VxDragFrameCorner(w, frameRect().GetTopLeft() + wxPoint(60, 60)));
      const auto held = [&] {
        const wxSize now = w->GetClientSize();
        return (c.LeastWidth <= 0 || now.x == least.x) && (c.LeastHeight <= 0 || now.y == least.y);
      };
      EXPECT_TRUE(VxWaitFor(held))
          << "least client size " << w->GetClientSize().x << "x" << w->GetClientSize().y << ", not " << least.x
          << "x" << least.y;
      VxRunPendingEvents(100);
      EXPECT_EQ(SqueezedControls(w), std::vector<std::string>{}) << "at the least size";
    });
    VxRunPendingEvents(100);
  }
}

// The filter options dialog with many formats (and the file types): the
// first page's controls stand from top to bottom in the order they were
// made, each below the one before, also where they need more room than the
// page has and the page scrolls.
TEST(FilterOptionsDialog, StacksItsOptionsInTheOrderTheyAreMade) {
  ASSERT_TRUE(VxWindowManagerRunning());
  ASSERT_NE(VxStartProgram(), nullptr);
  for (const int formats : {8, 60, 150}) {
    for (const bool fileTypes : {false, true}) {
      SCOPED_TRACE(std::to_string(formats) + " formats" + (fileTypes ? " and the file types" : ""));
      TFileFilterOptionsDialog d;
      TStrArray names;
      for (int i = 0; i < formats; ++i) names.push_back("f" + std::to_string(i));
      d.FilterExtensionGeneral = Implode(names, ";");
      d.ShowFilterFileType = fileTypes;
      VxModalDialogWatch watch([&](wxDialog* ADialog) {
        VxWaitWindowSettled(ADialog);
        VxRunPendingEvents(100);
        ASSERT_NE(d.FormatPanel, nullptr);
        wxWindow* page = d.FormatPanel->GetParent();
        int lastBottom = -1;
        std::string last = "(the top)";
        int k = 0;
        for (wxWindow* c : page->GetChildren()) {
          ++k;
          if (!c->IsShown()) continue;
          const std::string what = "control " + std::to_string(k) + " (" + wxString(c->GetClassInfo()->GetClassName()).utf8_string() +
                                   " '" + c->GetLabel().utf8_string() + "')";
          EXPECT_GE(c->GetPosition().y, lastBottom) << what << " stands above " << last;
          lastBottom = c->GetRect().GetBottom() + 1;
          last = what;
        }
        ADialog->EndModal(wxID_CANCEL);
      });
      d.Execute();
      EXPECT_TRUE(watch.Seen());
    }
  }
  VxEndProgram();
}

// The folder dialog with its filter panel open from the start: the tree
// keeps the room it has beside the panel after a click on the filter button,
// also when the frame is dragged as narrow as it goes. (With the file types
// the panel took 376 of the form's 400 pixels and left the tree 4.)
TEST(FolderDialog, TheTreeKeepsItsRoomBesideAnOpenFilter) {
  ASSERT_TRUE(VxWindowManagerRunning());
  for (const int ppi : {96, 144}) {
    ASSERT_NE(VxStartProgram(true, ppi), nullptr);
    for (const bool fileTypes : {false, true}) {
      SCOPED_TRACE(std::to_string(ppi) + " ppi" + (fileTypes ? ", file types" : ""));
      TDirSelectDialog d(true);
      d.FilterOptions = dsfoVisible;
      d.ShowFilterFileType = fileTypes;
      VxModalDialogWatch watch([&](wxDialog* ADialog) {
        ASSERT_TRUE(VxWaitWindowSettled(ADialog));
        EXPECT_GE(d.TreeView->GetSize().x, ScaleDesign(150)) << "beside a filter panel " << d.FilterPanel->GetSize().x;
        // The buttons fitted to their captions keep the least width of the
        // design (they were 75 pixels wide at 144 ppi).
        EXPECT_GE(d.OkButton->GetSize().x, ScaleDesign(75));
        EXPECT_GE(d.CancelButton->GetSize().x, ScaleDesign(75));
        int x = 0, y = 0, fw = 0, fh = 0;
        VxXWindowRect(VxXFrameOf(VxXWindowOf(ADialog->GetHandle())), x, y, fw, fh);
        EXPECT_TRUE(VxDragFrameCorner(ADialog, wxPoint(x + 60, y + 60)));
        EXPECT_TRUE(VxWaitFor([&] { return ADialog->GetClientSize().x == ADialog->GetMinClientSize().x; }))
            << "the frame was not dragged to its least width";
        VxRunPendingEvents(100);
        EXPECT_GE(d.TreeView->GetSize().x, ScaleDesign(150)) << "after a drag, beside " << d.FilterPanel->GetSize().x;
        ADialog->EndModal(wxID_CANCEL);
      });
      d.Execute();
      EXPECT_TRUE(watch.Seen());
    }
    VxEndProgram();
  }
}

// The design sizes inside a window, read from its controls: every spacing
// a control keeps to its neighbours, the width of every column of a list
// and the paddings, spacings and marker sizes controls keep, by the
// control's place in the window's tree of children.
using TMeasures = std::map<std::string, int>;

void CollectMeasures(wxWindow* AWindow, const std::string& APath, TMeasures& AMeasures) {
  if (const TLayoutInfo* L = GetLayout(AWindow)) {
    const TBorderSpacing& b = L->BorderSpacing;
    const std::pair<const char*, int> spacings[] = {
        {"around", b.Around}, {"left", b.Left}, {"top", b.Top}, {"right", b.Right}, {"bottom", b.Bottom}};
    for (const auto& [side, v] : spacings)
      if (v != 0) AMeasures[APath + " spacing " + side] = v;
  }
  // The design sizes a control keeps as properties (screen pixels once
  // made): paddings, spacings, a marker's size, a splitter's least size.
  if (auto* b = dynamic_cast<TPaddingButton*>(AWindow)) {
    AMeasures[APath + " padding horizontal"] = b->PaddingHorizontal();
    AMeasures[APath + " padding vertical"] = b->PaddingVertical();
  }
  if (auto* m = dynamic_cast<TImageCheckBox*>(AWindow)) AMeasures[APath + " marker size"] = m->IconSize();
  if (auto* t = dynamic_cast<TTabbedLabel*>(AWindow)) AMeasures[APath + " tab spacing"] = t->TabSpacing();
  if (auto* e = dynamic_cast<TIDComboBoxWithEdit*>(AWindow)) AMeasures[APath + " control spacing"] = e->ControlSpacing();
  if (auto* f = dynamic_cast<TFontListBox*>(AWindow)) {
    AMeasures[APath + " spacing between items"] = f->SpacingBetweenItems();
    AMeasures[APath + " spacing in items"] = f->SpacingInItems();
  }
  if (auto* sp = dynamic_cast<TStyleSplitter*>(AWindow)) AMeasures[APath + " least size"] = sp->MinSize;
  if (auto* list = dynamic_cast<wxListCtrl*>(AWindow); list && list->InReportView())
    for (int i = 0; i < list->GetColumnCount(); ++i)
      AMeasures[APath + " column " + std::to_string(i) + " width"] = list->GetColumnWidth(i);
  int k = 0;
  for (wxWindow* c : AWindow->GetChildren()) {
    if (c->IsTopLevel()) continue;
    const std::string name = c->GetName().utf8_string();
    CollectMeasures(c, APath + "/" + std::to_string(k++) + ":" + name, AMeasures);
  }
}

// At 144 pixels per inch every spacing, column width, padding and marker
// size is the one at 96 scaled by 1.5 (within rounding): neither left
// unscaled nor scaled a second time (2.25).
TEST(WindowDensities, SpacingsAndColumnWidthsAreScaledOnce) {
  ASSERT_TRUE(VxWindowManagerRunning());
  std::map<std::string, std::map<int, TMeasures>> measured;
  std::vector<TWindowCase> cases;
  for (const int ppi : {96, 144}) {
    ASSERT_NE(VxStartProgram(true, ppi), nullptr);
    ASSERT_EQ(ScreenPPI(), ppi);
    VxRunPendingEvents(100);
    cases = WindowCases();
    for (const TWindowCase& c : cases) {
      if (!c.Open) continue;
      SCOPED_TRACE(c.Name + " at " + std::to_string(ppi) + " ppi");
      c.Open([&](wxTopLevelWindow* w) {
        ASSERT_TRUE(VxWaitWindowSettled(w));
        VxRunPendingEvents(100);
        CollectMeasures(w, "", measured[c.Name][ppi]);
      });
      VxRunPendingEvents(100);
    }
    VxEndProgram();
  }
  for (const auto& [name, byPPI] : measured) {
    SCOPED_TRACE(name);
    const TMeasures& at96 = byPPI.at(96);
    const TMeasures& at144 = byPPI.at(144);
    EXPECT_FALSE(at96.empty()) << "nothing measured";
    const auto c = std::find_if(cases.begin(), cases.end(), [&](const TWindowCase& x) { return x.Name == name; });
    for (const auto& [what, v96] : at96) {
      // A window cut down to the screen at 144 shares a narrower list out
      // among its columns.
      if (c != cases.end() && c->FirstAt96Only && what.find(" column ") != std::string::npos) continue;
      const auto it = at144.find(what);
      if (it == at144.end()) {
        ADD_FAILURE() << what << " is missing at 144 ppi";
        continue;
      }
      if (c != cases.end() && c->NotADesignSize && c->NotADesignSize(what, v96, it->second)) continue;
      const double want = v96 * 1.5;
      EXPECT_LE(std::abs(it->second - want), 1.0)
          << what << ": " << v96 << " at 96 ppi, " << it->second << " at 144 ppi (want " << want << ")";
    }
  }
}


// The program itself, started as a user starts it on the test program's
// desktop with a stored window size and place: the window comes up with the
// stored size, at the stored place where the window stands whole on the
// screen there, else moved in as far as it needs to be; closed with Escape
// (Exit of its File menu), it stores that size and place again, so that
// every later start is the same. (A stored size was divided by the screen's
// scale at every start: 1400 x 1100 came up at the window's least size at
// 192 pixels per inch. A place stored on a screen of twice as many pixels,
// the same monitor at scale 1, left 50 pixels of the window on the screen.)
TEST(StoredWindowSizes, ComeBackAsStoredAndWholeOnTheScreen) {
  ASSERT_TRUE(VxWindowManagerRunning());
  ASSERT_EQ(VxToolkitScale(), TDesktop::Get().Scale) << "the toolkit does not run at the desktop's scale";
  const wxSize screen = wxGetDisplaySize();  // in the toolkit's pixels, as the program stores them
  struct TCase {
    const char* What;
    int Left, Top, Width, Height;
  };
  // Sizes above the main window's least size at every density (675 x 720
  // and a menu bar at 144 pixels per inch).
  const TCase cases[] = {
      {"a large window", 100, 40, 1400, 1100},
      {"a window stored at the centre of a 3200 x 2400 screen", 1220, 775, 760, 850},
  };
  // The frame's size and place, which the window manager draws in the X
  // server's pixels, end on a whole pixel of the toolkit only at scale 1.
  const int slack = TDesktop::Get().Scale > 1 ? 1 : 0;
  const auto within = [slack](int AValue, int AWant) { return std::abs(AValue - AWant) <= slack; };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.What) + " at " + TDesktop::Get().Name());
    const fs::path config = VxProgramTempRoot() / "stored-size";
    fs::remove_all(config);
    fs::create_directories(config / "Quendral" / "Vorlix");
    const fs::path start = config / "Quendral" / "Vorlix" / "start.vxs";
    std::ofstream(start, std::ios::binary) << "[settings]\nautosave=1\n[windowsize]\ntop=" << c.Top
                                           << "\nleft=" << c.Left << "\nwidth=" << c.Width
                                           << "\nheight=" << c.Height << "\n";
    // Where the whole window stands on the screen nearest the stored place.
    const int left = std::max(0, std::min(c.Left, screen.x - c.Width));
    const int top = std::max(0, std::min(c.Top, screen.y - c.Height));
    const pid_t pid = VxStartRealProgram({{}, config, false, ""});
    ASSERT_GT(pid, 0);
    std::string where;
    EXPECT_TRUE(VxRealProgramFrameSettles(
        pid,
        [&](int x, int y, int w, int h) {
          return within(x, left) && within(y, top) && within(w, c.Width) && within(h, c.Height);
        },
        where))
        << where << "; want (" << left << ", " << top << ") " << c.Width << "x" << c.Height << " on a screen of "
        << screen.x << "x" << screen.y;
    const unsigned long main = VxXFindWindowOfProcess(pid, "Vorlix");
    EXPECT_TRUE(VxWaitFor([&] { return main != 0 && VxXActiveWindow() == main; }))
        << "the program's window is not active";
    EXPECT_EQ(std::system("xdotool key --clearmodifiers Escape >/dev/null 2>&1"), 0) << "xdotool could not type";
    int status = 0;
    const bool ended = VxWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, kVxProcessStartWaitMs);
    if (!ended) VxEndRealProgram(pid);
    ASSERT_TRUE(ended) << "Escape did not close the program";
    TConfigSaver saved;
    ASSERT_TRUE(saved.LoadFromString(VxReadFileBytes(start)));
    const std::pair<const char*, int> keys[] = {{"left", left}, {"top", top}, {"width", c.Width}, {"height", c.Height}};
    for (const auto& [key, want] : keys) {
      int32_t v = 0;
      EXPECT_TRUE(saved.TryReadInteger("windowsize", key, v) && v == want)
          << key << " stored as " << v << ", not " << want << "\n" << VxReadFileBytes(start);
    }
  }
}

// The icons of the Software page of the information dialog, as the screen
// shows them on the test program's desktop (the page's panel given a black
// background, which shows whatever the icons draw beside their boxes): no
// pixel shows the colour bitmaps mask (magenta) or a blend of it (the
// smoothed corners and edges of the boxes were drawn on it), and nothing of
// an icon lies outside its box (the letters, sized in points, ran out of it
// at 144 pixels per inch).
TEST(SoftwareIcons, ShowNoMaskColourAndKeepTheirLettersInTheirBoxes) {
  ASSERT_TRUE(VxWindowManagerRunning());
  ASSERT_NE(VxStartProgram(true, 0), nullptr);
  const int scale = VxToolkitScale();
  auto* windows = dynamic_cast<TQNDFrameWindows*>(&prog->KQ->FrameWindows());
  ASSERT_NE(windows, nullptr);
  windows->ShowInfoDialogPage(InfoPageSoftware);
  TInfoDialogForm* w = nullptr;
  ASSERT_TRUE(VxWaitFor([&] { return (w = windows->InfoDialog().Window()) != nullptr; }));
  ASSERT_TRUE(VxWaitWindowSettled(w));
  auto* panel = dynamic_cast<THTMLPanel*>(w->FindComponent("hp" + std::to_string(InfoPageSoftware)));
  ASSERT_NE(panel, nullptr);
  panel->SetBackgroundColour(*wxBLACK);
  panel->Refresh();
  ASSERT_TRUE(VxRaiseAndWait(w));
  const wxImage shot = VxGrabScreen();
  ASSERT_TRUE(shot.IsOk());
  // The screen picture is in the X server's pixels: the window's place
  // there, and the panel's offset in it in the toolkit's pixels times the
  // scale (the window may stand on an odd server pixel at scale 2).
  int wx0 = 0, wy0 = 0, ww = 0, wh = 0;
  ASSERT_TRUE(VxXWindowServerRect(VxXWindowOf(w->GetHandle()), wx0, wy0, ww, wh));
  const auto inWindow = [w](wxWindow* AControl) {
    int x = 0, y = 0, cw = 0, ch = 0, tx = 0, ty = 0, tw = 0, th = 0;
    VxWidgetScreenRect(AControl->GetHandle(), x, y, cw, ch);
    VxWidgetScreenRect(w->GetHandle(), tx, ty, tw, th);
    return wxRect(x - tx, y - ty, cw, ch);
  };
  const wxPoint origin = inWindow(panel).GetTopLeft();
  const wxRect page = inWindow(panel->GetParent());
  int icons = 0;
  for (const THTMLPanelArea& a : panel->LinkAreas()) {
    // The icons: the link areas of 32 x 32 pixels (the others are texts).
    if (a.Right - a.Left != 32 || a.Bottom - a.Top != 32) continue;
    const wxRect icon(origin.x + a.Left, origin.y + a.Top, 32, 32);  // in the window
    if (!page.Contains(icon)) continue;  // scrolled out of the page
    ++icons;
    SCOPED_TRACE("the icon of " + a.Text);
    int masked = 0, outside = 0;
    std::string first;
    for (int y = 0; y < 32 * scale; ++y)
      for (int x = 0; x < 32 * scale; ++x) {
        const int sx = wx0 + icon.x * scale + x, sy = wy0 + icon.y * scale + y;
        const int r = shot.GetRed(sx, sy), g = shot.GetGreen(sx, sy), b = shot.GetBlue(sx, sy);
        // Magenta and blends of it with the boxes' colours: red and blue
        // far above green (no box colour comes near: 75 at most).
        const bool magenta = std::min(r, b) - g > 100;
        // The box covers 2 to 30; the pixel beside it takes part in its
        // smoothed edge.
        const int lx = x / scale, ly = y / scale;
        const bool beside = lx < 1 || ly < 1 || lx >= 31 || ly >= 31;
        const bool drawn = r > 0 || g > 0 || b > 0;
        if (magenta) ++masked;
        if (beside && drawn) ++outside;
        if ((magenta || (beside && drawn)) && first.empty())
          first = "(" + std::to_string(lx) + ", " + std::to_string(ly) + ") is " + std::to_string(r) + "," +
                  std::to_string(g) + "," + std::to_string(b);
      }
    EXPECT_EQ(masked, 0) << "pixels of the mask colour, first " << first;
    EXPECT_EQ(outside, 0) << "pixels drawn beside the box, first " << first;
  }
  EXPECT_GE(icons, 3) << "too few icons on the screen";
  shot.GetSubImage(wxRect(wx0, wy0, ww, wh).Intersect(wxRect(shot.GetSize())))
      .SaveFile(wxString::FromUTF8(VxScreenshotDir() + "/software-icons.png"), wxBITMAP_TYPE_PNG);
  w->Close(true);
  VxRunPendingEvents(100);
  VxEndProgram();
}

}  // namespace
