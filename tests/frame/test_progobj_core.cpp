// The program object without the toolkit: start-up sequence, start
// language, window-size section, settings wrappers and events, captions.
#include <algorithm>
#include <functional>

#include "QNKConfig.h"
#include "QNKTextFiles.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "test_progobj_util.h"
#include "VxUnprivileged.h"

#include <sys/stat.h>

#include <fstream>

// ---------------------------------------------------------------------------
// Start language

TEST_F(ProgObjTest, StartLanguageFromLangCfgAndEnvironment) {
  struct Case {
    const char* langCfg;  // nullptr: no file
    const char* lcAll;
    const char* lang;
    SprLanguageId expected;
  } cases[] = {
      {"lang=ptbr", nullptr, nullptr, 3},              // "pt" inside the long code
      {"lang=zhsimp", nullptr, nullptr, 5},
      {"lang=de", nullptr, "fr_FR.UTF-8", 1},          // the file wins over the environment
      {"lang=", nullptr, "de_DE.UTF-8", 1},            // an empty value counts as missing
      {"language=fr\nlang=it", nullptr, nullptr, 9},   // the first line that begins with "lang="
      {nullptr, nullptr, "de_DE.UTF-8", 1},
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", 6},      // LC_ALL before LANG
      {nullptr, nullptr, "hu_HU.UTF-8", 0},            // Hungarian is not offered
      {nullptr, nullptr, "ko_KR.UTF-8", 0},            // nor Korean
      {nullptr, nullptr, "C.UTF-8", 0},
      {nullptr, nullptr, nullptr, 0},
      {nullptr, nullptr, "ar_EG", 13},
      {nullptr, nullptr, "sr_RS@latin", 11},
  };
  for (const Case& c : cases) {
    fs::remove_all(UserDir());
    if (c.langCfg) WriteFileText(UserDir() / "lang.cfg", c.langCfg);
    c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
    c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
    TestProgObj p;
    Configure(p);
    EXPECT_EQ(p.StartLanguage(), c.expected) << (c.langCfg ? c.langCfg : "-") << " / " << (c.lang ? c.lang : "-");
  }
  // The program folder's file comes first.
  WriteFileText(app / "lang.cfg", "lang=es\n");
  WriteFileText(UserDir() / "lang.cfg", "lang=fr\n");
  TestProgObj p;
  Configure(p);
  EXPECT_EQ(p.StartLanguage(), 4);
  // A code whose language is not offered changes nothing.
  p.SetLanguages(LanguageSetOf({langEN, langDE}));
  EXPECT_EQ(p.StartLanguage(), 0);
}

// A "lang.cfg" that exists but may not be read counts as none: the language
// comes from the environment and the program still starts.
TEST_F(ProgObjTest, UnreadableLangCfgFallsBackToTheEnvironment) {
  WriteFileText(UserDir() / "lang.cfg", "lang=es\n");
  ::chmod((UserDir() / "lang.cfg").c_str(), 0);
  for (fs::path d = UserDir(); d != d.root_path(); d = d.parent_path()) VxOpenForOthers(d);
  unsetenv("LC_ALL");
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              c.Expect(!std::ifstream(UserDir() / "lang.cfg").is_open(), "the child cannot read lang.cfg");
              TestProgObj p;
              Configure(p);
              SprLanguageId id = -1;
              try {
                id = p.StartLanguage();
              } catch (const std::exception& e) {
                c.Expect(false, std::string("StartLanguage threw: ") + e.what());
              }
              c.Expect(id == 1, "German from LANG, got " + std::to_string(id));
            }),
            "");
}

// ---------------------------------------------------------------------------
// Start-up

TEST_F(ProgObjTest, InitializeRunsTheStartUpInOrderAndCloseSavesTheStartFile) {
  setenv("LANG", "de_DE.UTF-8", 1);
  FakeForm form;
  form.Names = {"m_settings", "m_info", "m_info9", "m_software3", "m_settings_tab0", "bt_create"};
  TestProgObj p;
  Configure(p);
  p.SetOwnerForm(&form);
  p.SetSettingsAutoSaveOnExit(true);
  p.AddSettingsTab(12, "creator");
  p.AddSettingsEdit(0, 5, false, "length", "3-6", 0, false, 0, 0);
  std::vector<std::string> events;
  p.OnSettingsLoad = [&](TConfigSaver&) { events.push_back("load"); };
  p.OnSettingsSave = [&](TConfigSaver& d) {
    events.push_back("save");
    d.WriteInteger("windowsize", "ratio_creator", 5000);
  };
  p.OnWindowSizeSave = [&](const std::string& s, TConfigSaver&) { events.push_back("size-save " + s); };

  ASSERT_TRUE(p.Initialize());
  EXPECT_TRUE(p.Initialized());
  EXPECT_TRUE(p.Settings().ProgObjInitialized);
  EXPECT_EQ(p.Language(), 1);
  EXPECT_EQ(SprCurrentLanguage(), 1);
  EXPECT_FALSE(p.SettingsTabAutoStart);  // forced off
  EXPECT_TRUE(p.ShowMainForm);
  EXPECT_FALSE(p.Terminated);
  EXPECT_EQ(p.InstanceManager(), nullptr);  // several instances allowed
  EXPECT_EQ(form.Caption, "Vorlix");
  EXPECT_EQ(p.Title, "Vorlix");
  EXPECT_EQ(form.AutoSizingDepth, 0);
  // Hooks, then menus and profiles; no tray icon, no splash without a picture.
  EXPECT_EQ(p.Log, (std::vector<std::string>{"hooks", "menus", "profiles"}));
  // The settings object got the configuration.
  EXPECT_EQ(p.Settings().ProgName, "Vorlix");
  EXPECT_EQ(p.Settings().StartFileName(), "start.vxs");
  EXPECT_EQ(p.Settings().ProgURLRef, p.GetURLRef("e"));
  EXPECT_FALSE(p.Settings().TabAutoStart);
  // The information dialog got its configuration in the start language.
  EXPECT_EQ(p.Info.ProgYear, "2002");
  EXPECT_EQ(p.Info.ProgID, "VX");
  EXPECT_EQ(p.Info.Language, 1);
  EXPECT_EQ(p.Info.ProgWebsite, p.ProgWebsiteDE);
  EXPECT_EQ(p.Info.ProgURLRef.rfind("&rf=vxhlde", 0), 0u);
  // Menus were captioned in German; unknown names are left alone.
  EXPECT_EQ(form.Captions["m_settings"].first, SprRes(12));
  EXPECT_EQ(form.Captions["m_settings_tab0"].first, p.Settings().GetTabCaption(0));
  EXPECT_EQ(form.Captions["m_info9"].first, p.ProgWebsiteDE + " - " + SprRes(861));
  EXPECT_FALSE(form.Captions["m_software3"].second);
  EXPECT_EQ(form.Captions.count("bt_create"), 0u);
  EXPECT_TRUE(events.empty());  // no start file yet

  // Closing saves the start file with the window-size section first.
  form.Placement = {wsNormal, 40, 30, 700, 500, false};
  bool canClose = true;
  p.DoFormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(events, (std::vector<std::string>{"size-save windowsize", "save"}));
  EXPECT_EQ(ReadFileText(UserDir() / "start.vxs"),
            "[settings]\nautosave=1\n[windowsize]\ntop=30\nleft=40\nwidth=700\nheight=500\nratio_creator=5000\n");

  // The next start restores the window from it.
  FakeForm form2;
  TestProgObj q;
  Configure(q);
  q.SetOwnerForm(&form2);
  std::vector<std::string> order;
  q.OnWindowSizeLoad = [&](const std::string&, TConfigSaver& d) {
    order.push_back("size " + d.ReadString("windowsize", "ratio_creator", ""));
  };
  q.OnSettingsLoad = [&](TConfigSaver&) { order.push_back("load"); };
  ASSERT_TRUE(q.Initialize());
  EXPECT_EQ(order, (std::vector<std::string>{"size 5000", "load"}));
  EXPECT_EQ(form2.Placement.Left, 40);
  EXPECT_EQ(form2.Placement.Top, 30);
  EXPECT_EQ(form2.Placement.Width, 700);
  EXPECT_TRUE(form2.PositionDesigned);
  EXPECT_TRUE(q.WindowSizeLoaded());
  EXPECT_TRUE(q.SettingsAutoSaveOnExit());  // mirrored from the loaded file
}

TEST_F(ProgObjTest, SwitchesOnlyWhereEnabledAndSettingsFileAfterStartFile) {
  WriteFileText(UserDir() / "start.vxs", "[creator]\nlength=1-2\n");
  WriteFileText(root / "profile.vxs", "[creator]\nlength=4-5\n");
  fs::create_directories(root / "folder");
  Args({"-cl", "-batch", "-hide", "-tray", "-wait750", (root / "PROFILE.VXS").string(), (root / "profile.vxs").string(),
        (root / "folder").string(), "x=1"});
  TestProgObj p;
  Configure(p);
  p.AddSettingsTab(12, "creator");
  p.AddSettingsEdit(0, 5, false, "length", "3-6", 0, false, 0, 0);
  TStrArray opened;
  p.OnOpenFiles = [&](const TStrArray&, const TStrArray& d) { opened = d; };
  ASSERT_TRUE(p.Initialize());  // no switch is enabled: a normal start
  EXPECT_FALSE(p.BatchMode);
  EXPECT_TRUE(p.ShowMainForm);
  EXPECT_EQ(p.Log, (std::vector<std::string>{"menus", "profiles"}));  // no sleep, no hooks without a form
  EXPECT_EQ(p.GetSettingsItemValueStr(0, ""), "4-5");
  EXPECT_EQ(opened, (TStrArray{(root / "folder").string()}));

  // Enabled, the same switches take effect.
  TestProgObj b;
  Configure(b);
  b.EnableBatchProcessor = true;
  b.AllowMultipleInstances = false;
  bool batchRun = false;
  b.OnBatchProcess = [&](const TStrArray&, const TStrArray& d, const TStrArray& params, TKeyValueArrayObj& kv) {
    batchRun = true;
    EXPECT_EQ(d.size(), 1u);
    EXPECT_EQ(params, (TStrArray{"-hide", "-tray", "-wait750"}));
    EXPECT_EQ(kv.GetValue("x", ""), "1");
    EXPECT_EQ(kv.Count(), 18);
    throw std::runtime_error("swallowed");
  };
  EXPECT_FALSE(b.Initialize());
  EXPECT_TRUE(b.BatchMode);
  EXPECT_TRUE(b.Settings().BatchMode);
  EXPECT_TRUE(batchRun);
  EXPECT_TRUE(b.Terminated);
  EXPECT_FALSE(b.ShowMainForm);
  ASSERT_NE(b.InstanceManager(), nullptr);
  EXPECT_EQ(b.Log, (std::vector<std::string>{"sleep 750"}));  // no menus in a batch run
}

// A settings file named on the command line that cannot be read is reported
// once: the settings object loads it after the start file, and the command
// line's own pass takes that result instead of reading the file again.
TEST_F(ProgObjTest, AnUnreadableSettingsFileOnTheCommandLineIsReportedOnce) {
  WriteFileText(UserDir() / "start.vxs", "[creator]\nlength=1-2\n");
  WriteFileText(root / "bad.vxs", "[creator]\nlength=4-5\n");
  ::chmod((root / "bad.vxs").c_str(), 0);
  for (fs::path d = UserDir(); d != d.root_path(); d = d.parent_path()) VxOpenForOthers(d);
  VxOpenForOthers(root);
  Args({(root / "bad.vxs").string()});
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              struct TBoxes : ISettingsDialogs {
                std::vector<std::string> Texts;
                void MessageBox(const std::string&, const std::string& AText, TSOMessageKind) override {
                  Texts.push_back(AText);
                }
              } boxes;
              TestProgObj p;
              Configure(p);
              p.Settings().SetDialogs(&boxes);
              p.AddSettingsTab(12, "creator");
              p.AddSettingsEdit(0, 5, false, "length", "3-6", 0, false, 0, 0);
              int loads = 0;
              p.OnSettingsLoad = [&](TConfigSaver&) { ++loads; };
              c.Expect(p.Initialize(), "a normal start");
              c.Expect(boxes.Texts.size() == 1, "boxes: " + std::to_string(boxes.Texts.size()));
              c.Expect(!boxes.Texts.empty() && boxes.Texts[0].find("Permission denied") != std::string::npos,
                       "the box says why");
              c.Expect(loads == 1, "the start file loaded once, got " + std::to_string(loads));
              c.Expect(p.GetSettingsItemValueStr(0, "") == "1-2", "the start file's settings stay");
            }),
            "");
}

TEST_F(ProgObjTest, SplashTrayAndCloseToTray) {
  FakeForm form;
  TestProgObj p;
  Configure(p);
  p.SetOwnerForm(&form);
  p.SplashPictures = true;
  p.TrayCloseToTrayIcon = true;
  p.SetSettingsAutoSaveOnExit(true);
  p.SplashScreenDuration = 1000;
  ASSERT_TRUE(p.Initialize());
  EXPECT_EQ(p.Log, (std::vector<std::string>{"hooks", "splash en 1000 0,0", "menus", "profiles", "tray"}));
  p.Log.clear();
  bool canClose = true;
  p.DoFormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(p.Log, (std::vector<std::string>{"tray-show"}));
  EXPECT_TRUE(fs::exists(UserDir() / "start.vxs"));  // saved although the window only hides
  p.SetTrayExitRequested(true);
  p.DoFormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
}

TEST_F(ProgObjTest, AlwaysOnTopAndAutoMaximize) {
  FakeForm form;
  TestProgObj p;
  p.SetOwnerForm(&form);
  std::vector<TFormStyle> styles;
  p.OnFormStyleChange = [&](TFormStyle s) { styles.push_back(s); };
  p.Settings().SetAlwaysOnTop(true);  // the settings window's switch reaches the program object
  EXPECT_EQ(p.WindowFormStyle(), fsSystemStayOnTop);
  EXPECT_EQ(form.Style, fsSystemStayOnTop);
  EXPECT_EQ(p.Settings().GetWindowFormStyle(), fsSystemStayOnTop);
  EXPECT_EQ(p.Info.WindowFormStyle, fsSystemStayOnTop);
  p.SetAlwaysOnTop(false);
  EXPECT_EQ(styles, (std::vector<TFormStyle>{fsSystemStayOnTop, fsNormal}));

  // The window's size is in screen pixels; only the room kept around it
  // (50 and 25 design pixels) is scaled.
  struct Case {
    int32_t Width, Height, PPI, ScreenWidth, ScreenHeight;
    bool Maximized;
  };
  const Case cases[] = {
      {900, 700, 96, 1024, 768, false},     // 700 + 50 < 768, 900 + 25 < 1024
      {900, 719, 96, 1024, 768, true},      // 719 + 50 >= 768
      {1000, 900, 144, 1920, 1200, false},  // the main window at 144 ppi fits (it was maximized)
      {1000, 1126, 144, 1920, 1200, true},  // 1126 + 75 >= 1200
      {1883, 900, 144, 1920, 1200, true},   // 1883 + 37.5 >= 1920
      {900, 700, 120, 1024, 768, false},    // 700 + 62.5 < 768
  };
  for (const Case& c : cases) {
    form.Screen_ = {0, 0, c.ScreenWidth, c.ScreenHeight, c.PPI, 1};
    form.Placement = {wsNormal, 0, 0, c.Width, c.Height, false};
    p.AutoMaximize();
    EXPECT_EQ(form.Placement.State, c.Maximized ? wsMaximized : wsNormal)
        << c.Width << "x" << c.Height << " at " << c.PPI << " ppi on " << c.ScreenWidth << "x" << c.ScreenHeight;
  }
}

// ---------------------------------------------------------------------------
// Window size

TEST_F(ProgObjTest, WindowSizeSection) {
  FakeForm form;
  TestProgObj p;
  p.SetOwnerForm(&form);
  auto saved = [&] {
    TConfigSaver d;
    p.SettingsSave(d);
    return d.SaveToString();
  };
  form.Placement = {wsNormal, 10, 20, 640, 480, false};
  EXPECT_EQ(saved(), "[windowsize]\ntop=20\nleft=10\nwidth=640\nheight=480\n");
  form.Placement.State = wsMinimized;
  EXPECT_EQ(saved(), "[windowsize]\nmaximized=0\ntop=20\nleft=10\nwidth=640\nheight=480\n");
  form.Placement = {wsMaximized, 0, 0, 1920, 1050, true};
  EXPECT_EQ(saved(), "[windowsize]\nmaximized=1\ntop=0\nleft=0\n");  // a single border keeps its size
  p.SetSettingsSaveNoDefaultValues(false);
  form.Placement = {wsNormal, 1, 2, 3, 4, false};
  EXPECT_EQ(saved(), "[windowsize]\nmaximized=0\ntop=2\nleft=1\nwidth=3\nheight=4\n");

  // Loading on today's screen (1920 x 1080 unless set), into a window of
  // 1 x 1 pixels unless set.
  struct Case {
    const char* section;
    TScreenInfo screen;
    TWindowPlacement expected;
    int32_t windowWidth = 1, windowHeight = 1;
  } cases[] = {
      {"top=100\nleft=200\nwidth=800\nheight=600", {0, 0, 1920, 1080, 96, 1}, {wsNormal, 200, 100, 800, 600, false}},
      // top + 50 must stay above the bottom edge of a single monitor
      {"top=1000\nleft=5", {0, 0, 1920, 1080, 96, 1}, {wsNormal, 5, 1000, 1, 1, false}},
      {"top=1000\nleft=5", {0, 0, 1920, 1050, 96, 1}, {wsNormal, 5, 7, 1, 1, false}},
      {"top=1029\nleft=1869", {0, 0, 1920, 1080, 96, 1}, {wsNormal, 1869, 1029, 1, 1, false}},
      {"top=1030\nleft=1870", {0, 0, 1920, 1080, 96, 1}, {wsNormal, 7, 7, 1, 1, false}},
      {"top=10\nleft=3000", {0, 0, 1920, 1080, 96, 1}, {wsNormal, 7, 10, 1, 1, false}},
      // left of or above the desktop the same measure: the place is kept
      // while more than 50 pixels of the window (its stored size, else its
      // size as it stands) stay on the screen, and dropped otherwise
      {"top=-5\nleft=-5\nwidth=800\nheight=600", {0, 0, 1600, 1200, 96, 1}, {wsNormal, -5, -5, 800, 600, false}},
      {"top=-5\nleft=-5", {0, 0, 1600, 1200, 96, 1}, {wsNormal, -5, -5, 800, 600, false}, 800, 600},
      {"top=-549\nleft=-749\nwidth=800\nheight=600", {0, 0, 1600, 1200, 96, 1},
       {wsNormal, -749, -549, 800, 600, false}},
      {"top=-550\nleft=-750\nwidth=800\nheight=600", {0, 0, 1600, 1200, 96, 1}, {wsNormal, 7, 7, 800, 600, false}},
      {"top=-550\nleft=-750", {0, 0, 1600, 1200, 96, 1}, {wsNormal, 7, 7, 800, 600, false}, 800, 600},
      {"top=1000\nleft=-20", {0, 0, 1680, 1050, 96, 1}, {wsNormal, 7, 7, 1, 1, false}},
      {"top=-900\nleft=-2500", {0, 0, 1600, 1200, 96, 1}, {wsNormal, 7, 7, 1, 1, false}},
      {"top=-900\nleft=-2500\nwidth=800\nheight=600", {0, 0, 1600, 1200, 96, 1}, {wsNormal, 7, 7, 800, 600, false}},
      {"top=-1\nleft=0", {0, 0, 1600, 1200, 96, 1}, {wsNormal, 0, 7, 1, 1, false}},
      // the stored width is in the screen's pixels, at every density
      {"left=-700\nwidth=800", {0, 0, 1920, 1080, 144, 1}, {wsNormal, -700, 7, 800, 1, false}},
      // on one monitor a place that would leave the window partly beyond
      // the far edge moves in until the window ends on the screen (a window
      // placed at the centre of a 3200 x 2400 screen, loaded at scale 2,
      // where the same monitor is 1600 x 1200); no further than the near edge
      {"top=927\nleft=1343\nwidth=515\nheight=626", {0, 0, 1600, 1200, 96, 1}, {wsNormal, 1085, 574, 515, 626, false}},
      {"top=927\nleft=1343", {0, 0, 1600, 1200, 96, 1}, {wsNormal, 1085, 574, 515, 626, false}, 515, 626},
      {"top=1000\nleft=5", {0, 0, 1920, 1080, 96, 1}, {wsNormal, 5, 454, 515, 626, false}, 515, 626},
      {"top=100\nleft=100\nwidth=2000\nheight=1300", {0, 0, 1600, 1200, 96, 1}, {wsNormal, 0, 0, 2000, 1300, false}},
      // with more than one monitor every stored place on the desktop's far
      // side is applied; before its near edge the same measure as above
      {"top=1000\nleft=-20", {0, 0, 3360, 1050, 96, 2}, {wsNormal, 7, 1000, 1, 1, false}},
      {"top=10\nleft=3000", {0, 0, 3840, 1080, 96, 2}, {wsNormal, 3000, 10, 1, 1, false}},
      {"top=5000\nleft=-9000", {-1920, 0, 3840, 1080, 96, 2}, {wsNormal, 7, 5000, 1, 1, false}},
      {"top=0\nleft=-1920", {-1920, 0, 3840, 1080, 96, 2}, {wsNormal, -1920, 0, 1, 1, false}},
      {"left=-2100\nwidth=800", {-1920, 0, 3840, 1080, 96, 2}, {wsNormal, -2100, 7, 800, 1, false}},
      {"left=-2700\nwidth=800", {-1920, 0, 3840, 1080, 96, 2}, {wsNormal, 7, 7, 800, 1, false}},
      // sizes at start-up on a screen at 144 or 192 pixels per inch come back
      // as stored (they were divided by the scale, 1500 became 1000)
      {"width=1500\nheight=3", {0, 0, 1920, 1080, 144, 1}, {wsNormal, 7, 7, 1500, 3, false}},
      {"width=1400\nheight=1100", {0, 0, 1600, 1200, 192, 1}, {wsNormal, 7, 7, 1400, 1100, false}},
      // damaged values are dropped
      {"top=x\nleft=\nwidth=-5\nheight=99999999", {0, 0, 1920, 1080, 96, 1}, {wsNormal, 7, 7, 1, 1, false}},
      {"maximized=1\ntop=100\nwidth=800", {0, 0, 1920, 1080, 96, 1}, {wsMaximized, 7, 7, 1, 1, false}},
      {"maximized=yes\ntop=100", {0, 0, 1920, 1080, 96, 1}, {wsNormal, 7, 100, 1, 1, false}},
  };
  for (const Case& c : cases) {
    FakeForm f;
    f.Placement = {wsNormal, 7, 7, c.windowWidth, c.windowHeight, false};
    f.Screen_ = c.screen;
    TestProgObj q;
    q.SetOwnerForm(&f);
    TConfigSaver d;
    ASSERT_TRUE(d.LoadFromString(std::string("[windowsize]\n") + c.section + "\n"));
    q.SettingsLoad(d);
    EXPECT_EQ(f.Placement.State, c.expected.State) << c.section;
    EXPECT_EQ(f.Placement.Left, c.expected.Left) << c.section;
    EXPECT_EQ(f.Placement.Top, c.expected.Top) << c.section;
    EXPECT_EQ(f.Placement.Width, c.expected.Width) << c.section;
    EXPECT_EQ(f.Placement.Height, c.expected.Height) << c.section;
  }

  // A stored size comes back as stored at start-up (the table above) and
  // from a profile loaded later alike.
  {
    FakeForm f;
    f.Screen_.PixelsPerInch = 144;
    TestProgObj q;
    q.SetOwnerForm(&f);
    ASSERT_TRUE(q.Initialize());
    TConfigSaver d;
    d.LoadFromString("[windowsize]\nwidth=1500\n");
    q.SettingsLoad(d);
    EXPECT_EQ(f.Placement.Width, 1500);
    // Without an owner form nothing is written or read.
    TestProgObj none;
    TConfigSaver e;
    none.SettingsSave(e);
    EXPECT_EQ(e.SaveToString(), "");
  }

  // With window-size saving off neither the section nor the program's own
  // window-size keys are handled, but the settings events still run.
  int sizeEvents = 0, loads = 0;
  p.OnWindowSizeLoad = [&](const std::string&, TConfigSaver&) { ++sizeEvents; };
  p.OnWindowSizeSave = [&](const std::string&, TConfigSaver&) { ++sizeEvents; };
  p.OnSettingsLoad = [&](TConfigSaver&) { ++loads; };
  p.SetSettingsSaveWindowSize(false);
  EXPECT_FALSE(p.Settings().GetSaveWindowSize());
  EXPECT_EQ(saved(), "");
  TConfigSaver d;
  d.LoadFromString("[windowsize]\ntop=5\n");
  p.SettingsLoad(d);
  EXPECT_EQ(sizeEvents, 0);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(form.Placement.Top, 2);
}

// A settings file holding only one of the window-size keys is one of the
// program's settings files, also when the save leaves that key out at the
// values the window has (a single-border window that is not maximized, with
// defaults left out: the save writes its place only). It loads and its key
// is applied; the maximized state and the size were refused as holding
// none of the program's settings.
TEST_F(ProgObjTest, AFileHoldingOnlyOneWindowSizeKeyLoads) {
  struct TCase {
    const char* Line;
    std::function<bool(const TWindowPlacement&)> Applied;
  };
  const TCase cases[] = {
      {"maximized=1", [](const TWindowPlacement& W) { return W.State == wsMaximized; }},
      {"width=500", [](const TWindowPlacement& W) { return W.Width == 500; }},
      {"height=400", [](const TWindowPlacement& W) { return W.Height == 400; }},
      {"top=30", [](const TWindowPlacement& W) { return W.Top == 30; }},
      {"left=40", [](const TWindowPlacement& W) { return W.Left == 40; }},
  };
  ASSERT_EQ(std::size(cases), std::size(WindowSizeKeys)) << "a key the load reads has no case";
  const fs::path file = root / "size.vxs";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    FakeForm form;
    form.Placement = {wsNormal, 100, 80, 800, 600, true};
    TestProgObj p;
    p.SetOwnerForm(&form);
    p.SetSettingsSaveNoDefaultValues(true);
    {
      TConfigSaver d;
      p.Settings().OnSaveSettings(d);
      ASSERT_EQ(d.SaveToString(), "[windowsize]\ntop=80\nleft=100\n");
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "[windowsize]\n" << c.Line << "\n";
    EXPECT_TRUE(p.Settings().LoadSettings(file.string(), false));
    EXPECT_TRUE(c.Applied(form.Placement));
  }
}

// ---------------------------------------------------------------------------
// Settings wrappers

// A negative program text number is a number like any other: 975 + n, which
// is a text of the library's own range.
TEST_F(ProgObjTest, NegativeProgramTextNumbersReachTheLibraryTexts) {
  TestProgObj p;
  TSettingsObj& s = p.Settings();
  EXPECT_EQ(p.AddSettingsTabProgText(-963, "neg"), 0);
  EXPECT_EQ(s.Tabs()[0].CaptionTextIndex, 12);
  EXPECT_EQ(s.GetTabCaption(0), SprRes(12));
  EXPECT_EQ(p.AddSettingsCheckBoxProgText(0, -1, false, "cb", false, -1, false, 0), 0);
  EXPECT_EQ(s.Item(0).CaptionTextIndex, SprResProgBase - 1);
  EXPECT_TRUE(p.SetSettingsItemDialogTextProgText(0, -975));
  EXPECT_EQ(s.Item(0).DialogTextIndex, 0);
  p.SetHelpTexts(-1, TVariant(), 2, TVariant("x"), -975);
  EXPECT_EQ(p.Info.HelpTexts, (TIntArray{SprResProgBase - 1, SprResProgBase + 2, 0}));
}

TEST_F(ProgObjTest, WrappersForwardByNumber) {
  TestProgObj p;
  TSettingsObj& s = p.Settings();
  EXPECT_EQ(p.AddSettingsTab(12, "general"), 0);
  EXPECT_EQ(p.AddSettingsTabProgText(TVariant("4"), "x"), -1);  // a text is no text number
  EXPECT_EQ(p.AddSettingsTabProgText(TVariant(), "x"), -1);
  EXPECT_EQ(p.AddSettingsTabProgText(true, "x"), -1);
  EXPECT_EQ(s.GetCustomTabCount(), 1);
  EXPECT_EQ(p.AddSettingsTabProgText(4, "creator"), 1);
  EXPECT_EQ(s.Tabs()[1].CaptionTextIndex, 979);
  EXPECT_EQ(s.GetTabCaption(1), SprRes(979));

  EXPECT_EQ(p.AddSettingsCheckBox(0, 100, false, "cb", true, 3, false, 0), 3);
  EXPECT_EQ(p.AddSettingsCheckBoxProgText(0, 2.0, false, "cbp", false, -1, false, 0), 4);  // a float counts
  EXPECT_EQ(p.AddSettingsCheckBoxProgText(0, "2", false, "no", false, -1, false, 0), -1);
  EXPECT_EQ(p.AddSettingsEdit(1, 101, true, "length", "3-6", 10, false, 5, 60), 10);
  EXPECT_EQ(p.AddSettingsEditProgText(1, 7u, false, "e2", "x", -1, true, 0, 0), 11);
  EXPECT_EQ(p.AddSettingsPlainEdit(1, "plain", "p", -1, false, 0, 0), 12);
  EXPECT_EQ(p.AddSettingsRadioGroup(1, "group", 2, 13), 13);  // the group's number is its item number
  EXPECT_EQ(p.AddSettingsRadioGroupButton(1, 13, 2, "two", 102, false, 0, 0), 14);
  EXPECT_EQ(p.AddSettingsRadioGroupButtonProgText(1, 13, 3, "three", int64_t(8), false, 0, 0), 15);
  EXPECT_EQ(s.Item(13).GroupMembers, (TIntArray{14, 15}));
  EXPECT_EQ(s.Item(15).CaptionTextIndex, 983);
  EXPECT_EQ(p.AddSettingsCodePageComboBox(1, 103, false, "codepage", 65001, -1, false, 0, 0), 16);
  EXPECT_EQ(p.AddSettingsTextDialogButtonProgText(1, 9, "rules", "A>B", -1, false, 0), 17);
  EXPECT_EQ(p.AddSettingsResetButtonProgText(1, 10, 17, true, 0, -1), 18);
  EXPECT_EQ(p.AddSettingsCharacterSetCheckBoxProgText(1, 11, 12, "xyz", false, 0, -1), 19);
  p.AddSettingsLabelProgText(1, TVariant("no"), true, false, 0, 0, -1);  // nothing declared
  EXPECT_EQ(s.ItemCount(), 20);
  EXPECT_TRUE(p.SetSettingsItemDialogTextProgText(17, 12));
  EXPECT_FALSE(p.SetSettingsItemDialogTextProgText(17, TVariant("12")));
  EXPECT_EQ(s.Item(17).DialogTextIndex, SprResProgBase + 12);

  struct Expect {
    int id;
    int tab;
    const char* key;
    const char* def;
    int caption;
  } expects[] = {
      {3, 0, "cb", "1", 100},      {4, 0, "cbp", "0", 977},         {10, 1, "length", "3-6", 101},
      {11, 1, "e2", "x", 982},     {12, 1, "plain", "p", 0},        {17, 1, "rules", "A>B", 984},
      {18, 1, "", "", 985},        {19, 1, "", "", 986},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.id);
    EXPECT_EQ(s.Item(e.id).Tab, e.tab);
    if (*e.key) {
      EXPECT_EQ(s.Item(e.id).IniKey, e.key);
    }
    if (*e.def) {
      EXPECT_EQ(s.Item(e.id).DefaultStr, e.def);
    }
    if (e.caption) {
      EXPECT_EQ(s.Item(e.id).CaptionTextIndex, e.caption);
    }
  }
  EXPECT_EQ(s.Item(10).Indent, 5);
  EXPECT_EQ(s.Item(10).ItemWidth, 60);
  EXPECT_TRUE(s.Item(11).AddBeside);
  // An explicit number in use is a programming error.
  EXPECT_THROW(p.AddSettingsCheckBox(0, 1, false, "dup", false, 3, false, 0), std::runtime_error);

  // Reading by number.
  s.ItemRef(10).ValueStr = "2-5";
  EXPECT_EQ(p.GetSettingsItemValueStr(10, "?"), "2-5");
  EXPECT_TRUE(p.GetSettingsItemValueBool(3, false));
  EXPECT_EQ(p.GetSettingsItemValueInt(99, 42), 42);
  EXPECT_EQ(p.GetSettingsItemValueFloat(99, 1.5L), 1.5L);

  // Help texts: program text numbers, those without a number skipped.
  p.SetHelpTexts(1, 2, 3, 4, 5);
  EXPECT_EQ(p.Info.HelpTexts, (TIntArray{976, 977, 978, 979, 980}));
  p.SetHelpTexts(1, 2, TVariant(), 4.4, "5");
  EXPECT_EQ(p.Info.HelpTexts, (TIntArray{976, 977, 979}));
  EXPECT_EQ(TQNDProgObjCore::VariantToTextId(2.5), 2);
  EXPECT_EQ(TQNDProgObjCore::VariantToTextId(3.5), 4);
  EXPECT_EQ(TQNDProgObjCore::VariantToTextId(int64_t(1) << 40), -1);
  // Unsigned 64-bit numbers above 2^63 are out of range as well (they
  // wrapped to small negative ids); smaller unsigned ones are numbers.
  for (const uint64_t big : {UINT64_MAX - 4, UINT64_MAX, uint64_t(1) << 63, (uint64_t(1) << 63) + 7})
    EXPECT_EQ(TQNDProgObjCore::VariantToTextId(big), -1) << big;
  EXPECT_EQ(TQNDProgObjCore::VariantToTextId(uint64_t(7)), 7);
  EXPECT_EQ(TQNDProgObjCore::VariantToTextId(uint32_t(4000000000u)), -1);
  p.SetHelpTexts(1, UINT64_MAX - 4, 3, TVariant(), TVariant());
  EXPECT_EQ(p.Info.HelpTexts, (TIntArray{976, 978}));
}

TEST_F(ProgObjTest, SettingsEventsReachTheProgram) {
  TestProgObj p;
  TSettingsObj& s = p.Settings();
  std::vector<std::string> got;
  p.OnCodePageChange = [&](int32_t cp, bool bom) { got.push_back("cp " + std::to_string(cp) + (bom ? " bom" : "")); };
  p.OnSettingsCustomInputChange = [&](int32_t id, const std::string& v, int32_t n) {
    got.push_back("custom " + std::to_string(id) + " " + v + " " + std::to_string(n));
  };
  p.OnSettingsButtonClick = [&](int32_t id) { got.push_back("button " + std::to_string(id)); };
  p.OnSettingsReset = [&](TQNDProgObjCore* sender) { got.push_back(sender == &p ? "reset" : "reset?"); };
  p.OnLanguageChange = [&](SprLanguageId l) { got.push_back("lang " + std::to_string(l)); };
  s.OnCodePageChange(1252, true);
  s.OnCustomControlChange(7, "x", 1);
  s.OnButtonClick(9);
  s.ResetSettings();
  s.OnLanguageChange(4);  // a language chosen in the settings window
  // The reset sets the code page back: the program object's copy and the
  // program follow it.
  EXPECT_EQ(got, (std::vector<std::string>{"cp 1252 bom", "custom 7 x 1", "button 9", "cp 65001", "reset", "lang 4"}));
  EXPECT_EQ(p.CodePage(), 65001);
  EXPECT_FALSE(p.CodePageWriteBOM());
  EXPECT_EQ(p.Language(), 4);
  EXPECT_EQ(SprCurrentLanguage(), 4);
  EXPECT_EQ(p.Info.ProgWebsite, p.ProgWebsiteES);
  // Storage options changed in the settings window are mirrored without
  // going back to the settings object.
  s.SetAutoSaveOnExit(true);
  s.SetSaveWindowSize(false);
  EXPECT_TRUE(p.SettingsAutoSaveOnExit());
  EXPECT_FALSE(p.SettingsSaveWindowSize());
  // Profiles changed: the profile menu is rebuilt.
  p.Log.clear();
  s.OnProfilesChange();
  EXPECT_EQ(p.Log, (std::vector<std::string>{"profiles"}));
  s.SetLanguage(0);
}

// ---------------------------------------------------------------------------
// Captions by component name

TEST_F(ProgObjTest, LanguageSwitchCaptionsComponents) {
  FakeForm form;
  form.Names = {"m_settings_codepage", "m_settings_save", "m_info", "m_info16", "m_software22", "m_software19",
                "m_software20", "m_software21", "MacPreferences", "m_settings_tab5", "m_settings_tabx"};
  TestProgObj p;
  Configure(p);
  p.SetOwnerForm(&form);
  p.SetLanguage(0);
  EXPECT_EQ(form.Captions["m_settings_codepage"].first, SprRes(240) + " " + SprRes(595));
  EXPECT_EQ(form.Captions["m_settings_save"].first, SprRes(828) + "...");
  EXPECT_EQ(form.Captions["m_info"].first, "Info && Help");
  EXPECT_EQ(form.Captions["m_info16"].first, p.GetWebLink(0) + " - " + SprRes(869));
  EXPECT_EQ(form.Captions["m_software22"].first, p.GetWebLink(9) + " - " + SprRes(872));
  EXPECT_FALSE(form.Captions["m_software19"].second);
  EXPECT_EQ(form.Captions["m_software20"].first, SprRes(871));
  EXPECT_EQ(form.Captions.count("m_software21"), 0u);  // the divider keeps its "-"
  EXPECT_EQ(form.Captions["MacPreferences"].first, "Preferences");
  EXPECT_EQ(form.Captions.count("m_settings_tab5"), 0u);  // no such page
  EXPECT_EQ(form.Captions.count("m_settings_tabx"), 0u);
  EXPECT_FALSE(form.RightToLeft);
  p.SetLanguage(13);
  EXPECT_TRUE(form.RightToLeft);
  EXPECT_EQ(form.Captions["MacPreferences"].first, SprRes(12));
  p.SetLanguage(0);
  EXPECT_FALSE(form.RightToLeft);
  EXPECT_EQ(p.PickLanguageText("en", "de", "es", "fr", "it"), "en");
  p.SetLanguage(9);
  EXPECT_EQ(p.PickLanguageText("en", "de", "es", "fr", "it"), "it");
  p.SetLanguage(0);
}

// A profile entry of the settings menu loads the profile's own file, also
// when the folder the program was started from holds a file of that name.
TEST_F(ProgObjTest, ProfileEntryLoadsTheProfilesOwnFile) {
  WriteFileText(UserDir() / "zeta.vxs", "[creator]\nlength=4-5\n");
  WriteFileText(root / "zeta", "[creator]\nlength=1-1\n");
  const fs::path cwd = fs::current_path();
  fs::current_path(root);
  struct Restore {
    fs::path Dir;
    ~Restore() { fs::current_path(Dir); }
  } restore{cwd};
  TestProgObj p;
  Configure(p);
  p.AddSettingsTab(12, "creator");
  p.AddSettingsEdit(0, 5, false, "length", "3-6", 0, false, 0, 0);
  ASSERT_TRUE(p.Initialize());
  EXPECT_EQ(p.Settings().GetProfileList(true, true), (TStrArray{"zeta"}));
  EXPECT_TRUE(p.MenuProfileClick("zeta"));
  EXPECT_EQ(p.GetSettingsItemValueStr(0, ""), "4-5");
  // The profile in the program folder is the one a load by name reads first.
  WriteFileText(app / "zeta.vxs", "[creator]\nlength=2-3\n");
  EXPECT_TRUE(p.MenuProfileClick("zeta"));
  EXPECT_EQ(p.GetSettingsItemValueStr(0, ""), "2-3");
}

// The open settings window builds its page again when the language changes
// and copies the settings object's referrer into the page's links then: the
// referrer must already be the new language's.
TEST_F(ProgObjTest, SettingsWindowSeesTheNewReferrerWhenTheLanguageChanges) {
  struct RefWindow : ISOWindow {
    TSettingsObj* S = nullptr;
    std::vector<std::string> Seen;
    void RefreshWindowControls() override {}
    void RefreshItemControl(int32_t, bool) override {}
    void ResetItemControl(int32_t) override {}
    void LanguageChanged() override { Seen.push_back(S->ProgURLRef); }
  };
  TestProgObj p;
  Configure(p);
  auto w = std::make_unique<RefWindow>();
  RefWindow* window = w.get();
  window->S = &p.Settings();
  p.Settings().SetWindow(std::move(w));
  for (SprLanguageId lang : {0, 1, 13, 0}) {
    p.SetLanguage(lang);
    ASSERT_FALSE(window->Seen.empty());
    EXPECT_EQ(window->Seen.back(), p.GetURLRef("e")) << "language " << lang;
  }
  EXPECT_NE(window->Seen[1].find("elde"), std::string::npos) << window->Seen[1];
  p.Settings().SetWindow(nullptr);
}

// Every value that a reset or a load of the settings object sets directly,
// without its change event, reaches what reads it afterwards: the window's
// style, the program object's copies, the program's own handler and the
// registered values. Each case first changes the value as the settings
// window does, then resets or loads, and reads every reader.
TEST_F(ProgObjTest, EveryValueAResetOrALoadSetsReachesItsReaders) {
  const std::string file = (root / "other.vxs").string();
  const int32_t latin1 = CodePageFromString("latin-1");
  ASSERT_NE(latin1, 65001);
  struct TCase {
    const char* Name;
    std::function<void(TestProgObj&)> Change;  // as the settings window does
    const char* FileText;                        // empty: a reset
    std::function<std::string(TestProgObj&, FakeForm&, const std::vector<int32_t>&)> Readers;
    std::string Want;
  };
  auto styleReaders = [](TestProgObj& p, FakeForm& f, const std::vector<int32_t>&) {
    return std::to_string(p.WindowFormStyle()) + " " + std::to_string(f.Style) + " " +
           std::to_string(p.Settings().GetWindowFormStyle());
  };
  auto codePageReaders = [](TestProgObj& p, FakeForm&, const std::vector<int32_t>& seen) {
    return std::to_string(p.Settings().CodePage) + " " + std::to_string(p.CodePage()) + " " +
           std::to_string(p.CodePageWriteBOM()) + " " + (seen.empty() ? "-" : std::to_string(seen.back()));
  };
  auto userCodePage = [](int32_t ACodePage, bool ABOM) {
    return [ACodePage, ABOM](TestProgObj& p) {
      p.Settings().CodePage = ACodePage;
      p.Settings().CodePageWriteBOM = ABOM;
      p.Settings().OnCodePageChange(ACodePage, ABOM);
    };
  };
  auto saveReaders = [](TestProgObj& p, FakeForm&, const std::vector<int32_t>&) {
    return std::to_string(p.SettingsAutoSaveOnExit()) + std::to_string(p.SettingsSaveWindowSize());
  };
  const std::string normal = std::to_string(fsNormal), top = std::to_string(fsSystemStayOnTop);
  const TCase cases[] = {
      {"always on top, reset", [](TestProgObj& p) { p.Settings().SetAlwaysOnTop(true); }, "", styleReaders,
       normal + " " + normal + " " + normal},
      {"always on top, load", [](TestProgObj&) {}, "[systemintegration]\nalwaysontop=1\n", styleReaders,
       top + " " + top + " " + top},
      {"code page, reset", userCodePage(latin1, true), "", codePageReaders, "65001 65001 0 65001"},
      {"code page, load", [](TestProgObj&) {}, "[textfiles]\ncodepage=latin-1\nbom=1\n", codePageReaders,
       std::to_string(latin1) + " " + std::to_string(latin1) + " 1 " + std::to_string(latin1)},
      {"save options, load", [](TestProgObj&) {}, "[settings]\nautosave=1\nwindowsize=0\n", saveReaders, "10"},
      {"registered value, reset",
       [this](TestProgObj& p) {
         WriteFileText(root / "first.vxs", "[creator]\nlength=7-8\n");
         ASSERT_TRUE(p.Settings().LoadSettings((root / "first.vxs").string(), false));
         ASSERT_EQ(p.GetSettingsItemValueStr(0, ""), "7-8");
       },
       "",
       [](TestProgObj& p, FakeForm&, const std::vector<int32_t>&) { return p.GetSettingsItemValueStr(0, ""); },
       "3-6"},
      {"registered value, load", [](TestProgObj&) {}, "[creator]\nlength=4-5\n",
       [](TestProgObj& p, FakeForm&, const std::vector<int32_t>&) { return p.GetSettingsItemValueStr(0, ""); },
       "4-5"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeForm form;
    TestProgObj p;
    Configure(p);
    p.SetSettingsTabCodePage(true);
    p.SetOwnerForm(&form);
    p.AddSettingsTab(12, "creator");
    p.AddSettingsEdit(0, 5, false, "length", "3-6", 0, false, 0, 0);
    std::vector<int32_t> seen;  // the code pages the program was told of
    p.OnCodePageChange = [&](int32_t ACodePage, bool) { seen.push_back(ACodePage); };
    ASSERT_TRUE(p.Initialize());
    c.Change(p);
    if (*c.FileText) {
      WriteFileText(file, c.FileText);
      ASSERT_TRUE(p.Settings().LoadSettings(file, false));
    } else {
      p.Settings().ResetSettings();
    }
    EXPECT_EQ(c.Readers(p, form, seen), c.Want);
  }
}

// ---------------------------------------------------------------------------
// Identity, hidden starts, the ZIP warning and other instances

TEST_F(ProgObjTest, InstalledProgramAndZipWarning) {
  SetCommandLineArgs({"/usr/bin/vorlix"});
  {
    TestProgObj p;
    EXPECT_TRUE(p.IsInstalledInSystem());
    EXPECT_TRUE(p.Settings().IsInstalledInSystem);
  }
  SetCommandLineArgs({(root / "Vorlix.ZIP" / "vorlix").string()});
  TestProgObj p;
  Configure(p);
  EXPECT_FALSE(p.IsInstalledInSystem());
  ASSERT_TRUE(p.Initialize());
  ASSERT_FALSE(p.Log.empty());
  EXPECT_EQ(p.Log[0], "warn " + SprRes(3));
  TestProgObj q;
  Configure(q);
  q.ShowWarningIfAppIsNotExtracted = false;
  ASSERT_TRUE(q.Initialize());
  EXPECT_EQ(q.Log, (std::vector<std::string>{"menus", "profiles"}));
}

TEST_F(ProgObjTest, HiddenStartOnlyWhereEnabled) {
  struct Case {
    const char* arg;
    bool hide, tray;
    bool shown;
  } cases[] = {
      {"-hide", false, false, true}, {"-hide", true, false, false}, {"-tray", false, false, true},
      {"-tray", false, true, false}, {"-HIDE", true, false, true},
  };
  for (const Case& c : cases) {
    Args({c.arg});
    TestProgObj p;
    p.SplashPictures = true;
    p.EnableParameterHide = c.hide;
    p.SetEnableParameterTray(c.tray);
    ASSERT_TRUE(p.Initialize());
    EXPECT_EQ(p.ShowMainForm, c.shown) << c.arg;
    EXPECT_EQ(p.SplashScreenAutoShow, c.shown) << c.arg;
    if (c.tray) {
      EXPECT_TRUE(p.TrayIconCreated());
      EXPECT_NE(std::find(p.Log.begin(), p.Log.end(), "tray-show"), p.Log.end());  // "-tray" shows the icon
    }
  }
}

TEST_F(ProgObjTest, SingleInstanceRuleAndLaterInstances) {
  FakeForm form;
  TestProgObj p;
  p.SetOwnerForm(&form);
  p.AllowMultipleInstances = false;
  p.ProgID = "VX";
  ASSERT_TRUE(p.Initialize());  // on this platform no other instance is ever found
  ASSERT_NE(p.InstanceManager(), nullptr);
  EXPECT_EQ(CurrentInstanceReceiver(), p.InstanceManager());
  EXPECT_EQ(p.InstanceManager()->MainChannelName(), InstanceChannelName("VX", true));
  EXPECT_FALSE(p.InstanceManager()->SetFirstInstanceToForeground);
  EXPECT_TRUE(p.InstanceManager()->EnableNewInstanceNotifyProc);

  std::vector<std::string> got;
  p.OnNewInstance = [&](const TStrArray& a, bool batch) { got.push_back(a.at(0) + (batch ? " batch" : "")); };
  p.InstanceManager()->RelayNewInstanceParams({"x.txt"}, true);  // batch only where enabled
  p.EnableBatchProcessor = true;
  p.InstanceManager()->RelayNewInstanceParams({"y.txt"}, true);
  EXPECT_EQ(got, (std::vector<std::string>{"x.txt", "y.txt batch"}));

  form.Visible = false;
  form.Placement.State = wsMinimized;
  p.InstanceManager()->RelayNewInstanceNotification();
  EXPECT_TRUE(form.Visible);
  EXPECT_EQ(form.Placement.State, wsNormal);
}
