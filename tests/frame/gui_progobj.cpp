// The program object on a real form under Xvfb: start-up against a
// temporary configuration folder, menu captions, link labels, window size,
// the close hook saving the start file, and streaming of its properties.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/menu.h>

#include "../platform/VxGuiTestMain.h"
#include "QNDProgObj.h"
#include "QNKConfig.h"
#include "QNKBasic.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "VxMenus.h"
#include "VxStdCtrls.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class ProgObjGui : public ::testing::Test {
 protected:
  fs::path root;
  void SetUp() override {
    ProgTextsInstallHook();
    root = fs::temp_directory_path() / ("vx_progobj_gui_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "app");
    setenv("XDG_CONFIG_HOME", (root / "xdg").c_str(), 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "C.UTF-8", 1);
    SetCommandLineArgs({(root / "app" / "vorlix").string()});
  }
  void TearDown() override {
    SetCommandLineArgs({});
    fs::remove_all(root);
    unsetenv("XDG_CONFIG_HOME");
  }
  fs::path StartFile() const { return root / "xdg" / "Quendral" / "Vorlix" / "start.vxs"; }
};

// A small main window with a menu bar, a link label and the program object.
struct Window {
  TForm* form = new TForm(nullptr, "TTestMain");
  TMainMenu* menu = new TMainMenu(form);
  TMenuItem* settings = new TMenuItem(form);
  TMenuItem* info = new TMenuItem(form);
  TMenuItem* link = new TMenuItem(form);
  TLabel* donate = new TLabel(form, form);
  TQNDProgObj* kq = new TQNDProgObj(form);
  bool ownCloseQueryRan = false;

  Window() {
    // Items carry their names as captions until the first language switch.
    for (TMenuItem* m : {settings, info, link}) m->Caption = "x";
    settings->SetName("m_settings");
    info->SetName("m_info");
    link->SetName("m_info9");
    kq->SetName("KQ");
    menu->Add(settings);
    menu->Add(info);
    info->Add(link);
    menu->Apply(form);
    form->SetClientSize(400, 300);
    form->OnCloseQuery = [this](TComponent*, bool&) { ownCloseQueryRan = true; };
    kq->ProgID = "VX";
    kq->SetProgName("Vorlix");
    kq->ProgNameDE = "Vorlix";
    kq->SetProgFileExtSettings("vxs");
    kq->SetLanguages(LanguageSetOf({langEN, langDE, langAR}));
    kq->AddDonateLabel(donate);
  }
};

}  // namespace

TEST_F(ProgObjGui, StartUpCaptionsAndCloseSavesStartFile) {
  Window w;
  w.kq->SetSettingsAutoSaveOnExit(true);
  w.kq->AddSettingsTab(12, "creator");
  w.kq->AddSettingsEdit(0, 5, false, "length", "3-6", 0, false, 0, 0);
  std::vector<SprLanguageId> changes;
  w.kq->OnLanguageChange = [&](SprLanguageId l) { changes.push_back(l); };
  int windowSizeSaves = 0;
  w.kq->OnWindowSizeSave = [&](const std::string& s, TConfigSaver& d) {
    ++windowSizeSaves;
    d.WriteInteger(s, "ratio_creator", 2500);
  };

  ASSERT_TRUE(w.kq->Initialize());
  EXPECT_TRUE(w.kq->ShowMainForm());
  EXPECT_EQ(w.form->Caption(), "Vorlix");
  EXPECT_EQ(w.settings->Caption, SprRes(12));
  EXPECT_EQ(w.info->Caption, "Info && Help");
  EXPECT_EQ(w.link->Caption, w.kq->GetWebLink(1) + " - " + SprRes(861));
  EXPECT_EQ(w.donate->Caption(), w.kq->DonateLabelCaption());
  ASSERT_NE(w.form->GetMenuBar(), nullptr);
  EXPECT_EQ(w.form->GetMenuBar()->GetMenuLabel(0), StrToWx(SprRes(12)));

  w.form->Show();
  ASSERT_TRUE(VxWaitWindowSettled(w.form)) << "the window did not come on the screen";

  // A language chosen in the settings window re-captions and turns Arabic right-to-left.
  w.kq->Settings().OnLanguageChange(13);
  EXPECT_EQ(changes, (std::vector<SprLanguageId>{13}));
  EXPECT_EQ(w.form->GetLayoutDirection(), wxLayout_RightToLeft);
  EXPECT_EQ(w.settings->Caption, SprRes(12));
  w.kq->Settings().OnLanguageChange(0);
  EXPECT_EQ(w.form->GetLayoutDirection(), wxLayout_LeftToRight);

  // Always on top reaches the form.
  w.kq->SetAlwaysOnTop(true);
  EXPECT_TRUE(w.form->GetWindowStyleFlag() & wxSTAY_ON_TOP);
  w.kq->SetAlwaysOnTop(false);
  EXPECT_FALSE(w.form->GetWindowStyleFlag() & wxSTAY_ON_TOP);

  const wxRect r = w.form->GetRect();
  wxWeakRef<TForm> alive(w.form);
  w.form->Close();
  VxWaitFor([&] { return !alive; }, 30000);
  EXPECT_TRUE(w.ownCloseQueryRan);  // the window's own handler still runs
  EXPECT_EQ(windowSizeSaves, 1);
  const std::string start = ReadAll(StartFile());
  EXPECT_NE(start.find("[settings]\nautosave=1\n"), std::string::npos) << start;
  EXPECT_NE(start.find("[windowsize]\ntop=" + std::to_string(r.y) + "\nleft=" + std::to_string(r.x) + "\n"),
            std::string::npos)
      << start;
  EXPECT_NE(start.find("ratio_creator=2500"), std::string::npos);
  EXPECT_FALSE(alive);  // closed and freed with its program object
}

TEST_F(ProgObjGui, RestoresWindowSizeAndStreamsProperties) {
  fs::create_directories(StartFile().parent_path());
  std::ofstream(StartFile()) << "[windowsize]\ntop=60\nleft=70\nwidth=500\nheight=350\n"
                             << "[creator]\nstyle=b\n";
  Window w;
  TComboBox* combo = new TComboBox(w.form, w.form);
  EXPECT_GE(w.kq->RegisterSettingsComboBox(combo, "creator", "style", "a"), 0);
  EXPECT_TRUE(w.kq->SetProperty("ColorLinks", "$FF6231"));
  EXPECT_EQ(w.kq->ColorLinks, 0xFF6231u);
  EXPECT_TRUE(w.kq->SetProperty("Languages", "[langEN, langDE, langPTBR]"));
  EXPECT_EQ(w.kq->Languages(), LanguageSetOf({langEN, langDE, langPTBR}));
  EXPECT_FALSE(w.kq->SetProperty("Languages", "langXX"));
  EXPECT_TRUE(w.kq->SetProperty("SettingsTabAutoStart", "True"));
  EXPECT_TRUE(w.kq->SetProperty("InfoThanks", "Ana [Español]\nBo [Dansk]"));
  EXPECT_EQ(w.kq->InfoThanks().size(), 2u);
  EXPECT_TRUE(w.kq->SetProperty("ProgYear", "2002"));
  EXPECT_FALSE(w.kq->SetProperty("SplashScreenDuration", "soon"));
  EXPECT_FALSE(w.kq->SetProperty("NoSuchProperty", "1"));

  // Header pictures: the German one for German when there is one, else the English one.
  wxImage header;
  w.kq->InfoDialogFetchHeaderImage(1, header);
  EXPECT_FALSE(header.IsOk());  // none: untouched
  w.kq->SetImgHeaderEN(wxImage(4, 3));
  w.kq->InfoDialogFetchHeaderImage(1, header);
  EXPECT_EQ(header.GetWidth(), 4);
  w.kq->SetImgHeaderDE(wxImage(6, 3));
  w.kq->InfoDialogFetchHeaderImage(1, header);
  EXPECT_EQ(header.GetWidth(), 6);
  w.kq->InfoDialogFetchHeaderImage(0, header);
  EXPECT_EQ(header.GetWidth(), 4);

  ASSERT_TRUE(w.kq->Initialize());
  EXPECT_FALSE(w.kq->SettingsTabAutoStart);
  EXPECT_TRUE(w.kq->WindowSizeLoaded());
  EXPECT_EQ(combo->Text(), "b");
  const wxRect r = w.form->GetRect();
  EXPECT_EQ(r.width, 500);
  EXPECT_EQ(r.height, 350);
  EXPECT_EQ(r.x, 70);
  EXPECT_EQ(r.y, 60);
  w.form->Destroy();
  VxRunPendingEvents();
}

// Only a single border (a caption and a frame that cannot be dragged) keeps
// the window's designed size: the section then holds no width and height.
// A window without a border or with a tool window's frame writes its size.
TEST_F(ProgObjGui, OnlyASingleBorderLeavesTheSizeOut) {
  const struct {
    long Style;
    bool SizeWritten;
    const char* What;
  } cases[] = {
      {wxDEFAULT_FRAME_STYLE, true, "sizeable"},
      {wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX), false, "single"},
      {wxBORDER_NONE, true, "none"},
      {wxCAPTION | wxFRAME_TOOL_WINDOW, true, "tool window"},
  };
  for (const auto& c : cases) {
    Window w;
    w.form->SetWindowStyleFlag(c.Style);
    TConfigSaver d;
    w.kq->SaveWindowSize(d);
    const std::string section = d.SaveToString();
    EXPECT_NE(section.find("left="), std::string::npos) << c.What << "\n" << section;
    EXPECT_EQ(section.find("width=") != std::string::npos, c.SizeWritten) << c.What << "\n" << section;
    EXPECT_EQ(section.find("height=") != std::string::npos, c.SizeWritten) << c.What << "\n" << section;
    w.form->Destroy();
    VxRunPendingEvents();
  }
}
