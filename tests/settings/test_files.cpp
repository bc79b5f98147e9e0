// The settings files: the example start file byte for byte, round trips of
// the start file, profiles and "lang.cfg" in a temporary configuration
// folder, file lookup, defaults, batch mode, panel positions, damaged files,
// and python3's configparser reading a full settings file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "QNKBasic.h"
#include "QNKSettingsObject.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "program_settings.h"
#include "VxUnprivileged.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Write(const fs::path& APath, const std::string& AText) {
  fs::create_directories(APath.parent_path());
  std::ofstream(APath, std::ios::binary) << AText;
}

struct FakeControl : ISORegisteredControl {
  std::string text;
  bool checked = false;
  int32_t position = 0, state = 0;
  std::string GetText() const override { return text; }
  void SetText(const std::string& AText) override { text = AText; }
  bool GetChecked() const override { return checked; }
  void SetChecked(bool AChecked) override { checked = AChecked; }
  int32_t GetPosition() const override { return position; }
  void SetPosition(int32_t APos) override { position = APos; }
  int32_t GetOpenState() const override { return state; }
  void SetOpenState(int32_t AState) override { state = AState; }
};

struct FakeDialogs : ISettingsDialogs {
  std::vector<std::pair<std::string, std::string>> messages;  // caption, text
  std::string editAnswer = NotGivenStr(), comboAnswer = NotGivenStr(), openAnswer;
  TStrArray comboItems;
  void MessageBox(const std::string& ACaption, const std::string& AText, TSOMessageKind) override {
    messages.emplace_back(ACaption, AText);
  }
  std::string InputEditDialog(const std::string&, const std::string&, const std::string&, const std::string&,
                              const std::string&) override {
    return editAnswer;
  }
  std::string InputComboDialog(const std::string&, const std::string&, const std::string&, const std::string&,
                               const std::string&, const TStrArray& AItems) override {
    comboItems = AItems;
    return comboAnswer;
  }
  std::string OpenFileDialog(const std::string&, const std::string&, const std::string&) override {
    return openAnswer;
  }
};

// The main window's registry: 104 items, the two stored combo boxes.
struct Program {
  TSettingsObj s;
  FakeControl length, number;
  FakeDialogs dialogs;
  Program() {
    s.ProgName = "Vorlix";
    s.SetProgFileExtSettings("vxs");
    length.text = "3-6";
    number.text = "6";
    s.RegisterComboBox(&length, "creator", "length", "3-6");
    s.RegisterComboBox(&number, "creator", "number", "6");
    DeclareProgramSettings(s);
    s.SetDialogs(&dialogs);
  }
};

class FilesTest : public ::testing::Test {
 protected:
  fs::path root, xdg, app;
  void SetUp() override {
    ProgTextsInstallHook();
    SprSetLanguage(0);
    root = fs::temp_directory_path() / ("vx_settings_" + std::to_string(::getpid()));
    fs::remove_all(root);
    xdg = root / "xdg";
    app = root / "app";
    fs::create_directories(xdg);
    fs::create_directories(app);
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    SetCommandLineArgs({(app / "vorlix").string()});
  }
  void TearDown() override {
    SetCommandLineArgs({});
    fs::remove_all(root);
    unsetenv("XDG_CONFIG_HOME");
  }
  fs::path UserDir() const { return xdg / "Quendral" / "Vorlix"; }
};

}  // namespace

TEST_F(FilesTest, ExampleStartFileByteForByte) {
  Program p;
  p.length.text = "2-5";
  p.s.ItemControlChange(6, TSOControlValue{"", true, 0});   // "uppercase"
  p.s.ItemControlChange(11, TSOControlValue{"", true, 0});  // "wordsbeside"
  p.s.ItemRef(21).ValueStr = "A>B\nC>D";
  p.s.ItemControlChange(21, TSOControlValue{});
  p.s.SetAutoSaveOnExit(true);
  p.s.SaveOnExit();
  const std::string expected =
      "[creator]\nlength=2-5\nwriting=uppercase\nwordsbeside=1\nreadabilityrules=A>B\\nC>D\n"
      "[settings]\nautosave=1\n";
  EXPECT_EQ(ReadAll(UserDir() / "start.vxs"), expected);

  // The sections of the save handlers follow.
  p.s.OnSaveSettings = [](TConfigSaver& d) { d.WriteInteger("windowsize", "ratio_creator", 3333); };
  ASSERT_TRUE(p.s.SaveSettings(1, "start.vxs", true));
  EXPECT_EQ(ReadAll(UserDir() / "start.vxs"), expected + "[windowsize]\nratio_creator=3333\n");
  ASSERT_EQ(p.dialogs.messages.size(), 1u);
  EXPECT_EQ(p.dialogs.messages[0], std::make_pair(SprRes(1), SprRes(190)));

  Program q;
  int loads = 0;
  q.s.OnLoadSettings = [&](TConfigSaver& d) {
    ++loads;
    EXPECT_EQ(d.ReadString("windowsize", "ratio_creator", ""), "3333");
    EXPECT_EQ(q.s.GetItemValueStr(4, ""), "uppercase");  // handlers see the new values
  };
  EXPECT_TRUE(q.s.LoadStartSettings());
  EXPECT_TRUE(q.s.StartSettingsLoaded());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(q.length.text, "2-5");
  EXPECT_EQ(q.number.text, "6");
  EXPECT_EQ(q.s.GetItemValueInt(4, -1), 1);
  EXPECT_TRUE(q.s.GetItemValueBool(11, false));
  EXPECT_EQ(q.s.GetItemValueStr(21, ""), "A>B\nC>D");
  EXPECT_TRUE(q.s.GetAutoSaveOnExit());
}

TEST_F(FilesTest, AllDefaultsWriteNothingOfTheirOwn) {
  Program p;
  ASSERT_TRUE(p.s.SaveSettings(0, "start.vxs", false));
  EXPECT_EQ(ReadAll(app / "start.vxs"), "");
  // That empty file is the program's own and loads back (it used to be
  // refused): every value takes its default, or stays when missing keys
  // keep values.
  for (const bool defaults : {true, false}) {
    SCOPED_TRACE(defaults);
    Program q;
    q.s.LoadDefaultValueIfNoKey = defaults;
    q.number.text = "11";
    q.s.ItemRef(11).ValueStr = "1";
    q.s.SetAutoSaveOnExit(true);
    int loads = 0;
    q.s.OnLoadSettings = [&](TConfigSaver&) { ++loads; };
    EXPECT_TRUE(q.s.LoadSettings("start.vxs", true));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(q.number.text, defaults ? "6" : "11");
    EXPECT_EQ(q.s.GetItemValueStr(11, ""), defaults ? "0" : "1");
    EXPECT_EQ(q.s.GetAutoSaveOnExit(), !defaults);
    ASSERT_EQ(q.dialogs.messages.size(), 1u);
    EXPECT_EQ(q.dialogs.messages[0], std::make_pair(SprRes(1), SprRes(191)));
    // Found by its bare name in the settings folders too.
    EXPECT_TRUE(q.s.LoadSettings("start", false));
  }

  p.s.SaveNoDefaultValues = false;
  p.s.TabCodePage = p.s.TabAlwaysOnTop = true;
  ASSERT_TRUE(p.s.SaveSettings(2, (root / "full.vxs").string(), false));
  const std::string full = ReadAll(root / "full.vxs");
  EXPECT_NE(full.find("[creator]\nlength=3-6\nnumber=6\nwriting=0\nwordsbeside=0\n"), std::string::npos);
  EXPECT_NE(full.find("[settings]\nautosave=0\nlocation=0\nwindowsize=1\n"), std::string::npos);
  EXPECT_EQ(full.find("textfiles"), std::string::npos);
  EXPECT_EQ(full.find("alwaysontop"), std::string::npos);
  // A registered control whose section is a tab's section: one section.
  EXPECT_EQ(full.find("[creator]"), full.rfind("[creator]"));
}

TEST_F(FilesTest, EveryValueRoundTrips) {
  Program p;
  p.s.TabCodePage = p.s.TabAlwaysOnTop = true;
  p.s.CodePage = 1252;
  p.s.CodePageWriteBOM = true;
  p.s.SetAlwaysOnTop(true);
  p.s.ItemControlChange(39, TSOControlValue{"", true, 0});  // count words
  p.s.ItemControlChange(78, TSOControlValue{"", true, 0});  // sort by character list
  p.s.ItemControlChange(97, TSOControlValue{"utf16be", false, 1201});
  p.s.ItemRef(1).ValueStr = "Noto Sans Mono";
  p.s.ItemRef(12).ValueStr = "\\";
  p.s.ItemRef(21).ValueStr = "x \\\\\n\\frac{a}{b} \\\\\r\nend\\";  // LaTeX lines ending in "\\"
  p.s.ItemRef(48).ValueStr = "\\n literally\\r";
  p.s.ItemRef(62).ValueStr = "[a-z]+\\d";
  p.s.ItemRef(86).ValueStr = "1,5";
  p.s.ItemRef(100).ValueStr = "%tab%";
  p.s.ItemRef(24).ValueStr = "0";
  p.s.ItemRef(24).ValueInt = 0;
  ASSERT_TRUE(p.s.SaveSettings(1, "start.vxs", false));

  Program q;
  q.s.TabCodePage = q.s.TabAlwaysOnTop = true;
  ASSERT_TRUE(q.s.LoadSettings("start.vxs", false));
  for (int32_t id = 0; id < 104; ++id) {
    if (!p.s.Item(id).Stored) continue;
    EXPECT_EQ(q.s.Item(id).ValueStr, p.s.Item(id).ValueStr) << id;
  }
  EXPECT_EQ(q.s.GetItemValueInt(33, -1), 0);
  EXPECT_EQ(q.s.GetItemValueInt(72, -1), 5);
  EXPECT_EQ(q.s.Item(97).ValueInt, 1201);
  EXPECT_EQ(q.s.Item(86).ValueInt, 0);  // no integer text: 0 after loading
  EXPECT_EQ(q.s.GetItemValueInt(86, -1), 2);
  EXPECT_EQ(q.s.CodePage, 1252);
  EXPECT_TRUE(q.s.CodePageWriteBOM);
  EXPECT_TRUE(q.s.GetAlwaysOnTop());
}

TEST_F(FilesTest, MissingKeysAndOddValues) {
  Write(app / "start.vxs",
        "[creator]\nwriting=2\n[counter]\ncount_type=nosuchkey\n[counteroutput]\nmin_length= 7 \n"
        "[settings]\nautosave=yes\nwindowsize=0\n");
  Program p;
  p.s.ItemRef(11).ValueStr = "1";
  p.s.ItemRef(11).ValueInt = 1;
  p.length.text = "9";
  ASSERT_TRUE(p.s.LoadSettings("start", false));  // the extension is added
  EXPECT_EQ(p.s.GetItemValueStr(4, ""), "2");
  EXPECT_EQ(p.s.GetItemValueInt(4, -1), 2);
  EXPECT_EQ(p.s.GetItemValueStr(33, ""), "nosuchkey");
  EXPECT_EQ(p.s.Item(33).ValueInt, 1);
  EXPECT_EQ(p.s.Item(85).ValueStr, " 7 ");
  EXPECT_EQ(p.s.Item(85).ValueInt, 7);
  EXPECT_EQ(p.s.GetItemValueStr(11, ""), "0");  // missing key: back to the default
  EXPECT_EQ(p.length.text, "3-6");
  EXPECT_FALSE(p.s.GetAutoSaveOnExit());        // neither "1" nor "0": default
  EXPECT_FALSE(p.s.GetSaveWindowSize());

  Program q;
  q.s.LoadDefaultValueIfNoKey = false;
  q.s.ItemRef(11).ValueStr = "1";
  q.length.text = "9";
  q.s.SetAutoSaveOnExit(true);
  ASSERT_TRUE(q.s.LoadSettings("start", false));
  EXPECT_EQ(q.s.GetItemValueStr(11, ""), "1");
  EXPECT_EQ(q.length.text, "9");
  EXPECT_TRUE(q.s.GetAutoSaveOnExit());
}

TEST_F(FilesTest, FindsFilesInOrder) {
  Write(app / "p.vxs", "[creator]\nnumber=app\n");
  Write(UserDir() / "p.vxs", "[creator]\nnumber=user\n");
  Program p;
  ASSERT_TRUE(p.s.LoadSettings("p", false));
  EXPECT_EQ(p.number.text, "app");
  fs::remove(app / "p.vxs");
  ASSERT_TRUE(p.s.LoadSettings("p", false));
  EXPECT_EQ(p.number.text, "user");
  Write(root / "p.vxs", "[creator]\nnumber=given\n");
  ASSERT_TRUE(p.s.LoadSettings((root / "p.vxs").string(), false));
  EXPECT_EQ(p.number.text, "given");

  p.number.text = "kept";
  EXPECT_FALSE(p.s.LoadSettings("start.vxs", true));
  EXPECT_FALSE(p.s.LoadSettings("other", true));
  EXPECT_EQ(p.number.text, "kept");
  ASSERT_EQ(p.dialogs.messages.size(), 2u);
  EXPECT_EQ(p.dialogs.messages[0], std::make_pair(SprRes(8), SprRes(843)));
  EXPECT_EQ(p.dialogs.messages[1], std::make_pair(SprRes(8), SprRes(164)));
}

// A profile and the start file come from the settings folders only, whatever
// the folder the program was started from holds; a file named on the command
// line or picked in a file chooser is read where it is. Every path that loads
// a settings file by name is run from a working folder holding a "work.vxs"
// and a "start.vxs" of other values.
TEST_F(FilesTest, ProfilesAndStartFileNeverComeFromTheWorkingFolder) {
  const fs::path cwd = root / "cwd";
  Write(cwd / "work.vxs", "[creator]\nnumber=99\nlength=9\n");
  Write(cwd / "start.vxs", "[creator]\nnumber=99\nlength=9\n");
  Write(cwd / "work", "[creator]\nnumber=99\nlength=9\n");
  Write(cwd / "start", "[creator]\nnumber=99\nlength=9\n");
  const fs::path before = fs::current_path();
  fs::current_path(cwd);
  struct Restore {
    fs::path p;
    ~Restore() { fs::current_path(p); }
  } restore{before};
  {
    Program p;
    p.number.text = "7";
    p.length.text = "2-4";
    p.dialogs.editAnswer = "work";
    p.s.SaveButtonClick("bt_save_save_profile");
    p.number.text = "8";
    p.length.text = "3-5";
    p.s.SaveButtonClick("bt_save_save_start");
  }
  ASSERT_TRUE(fs::exists(UserDir() / "work.vxs"));
  ASSERT_TRUE(fs::exists(UserDir() / "start.vxs"));

  const struct {
    const char* path;
    std::function<bool(Program&)> load;
    const char* number;
    const char* length;
  } cases[] = {
      {"Load Profile: work", [](Program& q) {
         q.dialogs.comboAnswer = "work";
         q.s.LoadButtonClick("bt_save_load_profile");
         return q.dialogs.messages.size() == 1 && q.dialogs.messages[0].second == SprRes(191);
       }, "7", "2-4"},
      {"the start file's Load", [](Program& q) {
         q.s.LoadButtonClick("bt_save_load_start");
         return q.dialogs.messages.size() == 1 && q.dialogs.messages[0].second == SprRes(191);
       }, "8", "3-5"},
      {"the start-up load", [](Program& q) { return q.s.LoadStartSettings(); }, "8", "3-5"},
      {"a bare profile name", [](Program& q) { return q.s.LoadSettings("work", false); }, "7", "2-4"},
      {"the start file by its bare name", [](Program& q) { return q.s.LoadSettings("start", false); }, "8", "3-5"},
      // Named on the command line: read where it is, in the working folder.
      {"the command line", [&](Program& q) {
         SetCommandLineArgs({(app / "vorlix").string(), "work.vxs"});
         const bool ok = q.s.LoadStartSettings();
         SetCommandLineArgs({(app / "vorlix").string()});
         return ok;
       }, "99", "9"},
      // Picked in a file chooser: read where it is.
      {"Load From File", [&](Program& q) {
         q.dialogs.openAnswer = (cwd / "start.vxs").string();
         q.s.LoadButtonClick("bt_save_load_file");
         return q.dialogs.messages.size() == 1 && q.dialogs.messages[0].second == SprRes(191);
       }, "99", "9"},
  };
  for (const auto& c : cases) {
    Program q;
    EXPECT_TRUE(c.load(q)) << c.path;
    EXPECT_EQ(q.number.text, c.number) << c.path;
    EXPECT_EQ(q.length.text, c.length) << c.path;
  }

  // Without a profile or start file in the settings folders, the working
  // folder's files are not taken in their place.
  fs::remove(UserDir() / "work.vxs");
  fs::remove(UserDir() / "start.vxs");
  Program q;
  EXPECT_FALSE(q.s.LoadSettings("work.vxs", true));
  EXPECT_FALSE(q.s.LoadStartSettings());
  q.s.LoadButtonClick("bt_save_load_start");
  EXPECT_EQ(q.number.text, "6");
  EXPECT_EQ(q.length.text, "3-6");
  ASSERT_EQ(q.dialogs.messages.size(), 2u);
  EXPECT_EQ(q.dialogs.messages[0].second, SprRes(164));
  EXPECT_EQ(q.dialogs.messages[1].second, SprRes(843));
}

TEST_F(FilesTest, BatchModeAndCommandLine) {
  Write(app / "start.vxs", "[creator]\nnumber=start\n");
  Write(root / "one.vxs", "[creator]\nnumber=one\nlength=1-1\n");
  Write(root / "two.VXS", "[creator]\nnumber=two\n");
  SetCommandLineArgs({(app / "vorlix").string(), (root / "one.vxs").string(), "other.txt",
                      (root / "two.VXS").string()});
  Program p;
  p.s.BatchMode = true;
  EXPECT_TRUE(p.s.LoadStartSettings());
  EXPECT_EQ(p.number.text, "two");
  EXPECT_EQ(p.length.text, "3-6");  // the second file lacks the key: default again

  SetCommandLineArgs({(app / "vorlix").string(), (root / "missing.vxs").string()});
  Program q;
  EXPECT_FALSE(q.s.LoadStartSettings());  // the outcome of the last load tried
  EXPECT_EQ(q.number.text, "start");
  EXPECT_FALSE(q.s.StartSettingsLoaded());

  q.s.BatchMode = true;
  q.s.SetAutoSaveOnExit(true);
  q.s.SaveOnExit();
  EXPECT_FALSE(fs::exists(UserDir() / "start.vxs"));
}

TEST_F(FilesTest, InstalledProgramSavesToUserFolder) {
  Write(app / "start.vxs", "[settings]\nlocation=1\nautosave=1\n");
  Program p;
  p.s.IsInstalledInSystem = true;
  ASSERT_TRUE(p.s.LoadStartSettings());
  EXPECT_FALSE(p.s.GetSaveToAppDir());
  p.s.SaveOnExit();
  EXPECT_TRUE(fs::exists(UserDir() / "start.vxs"));

  Program q;
  ASSERT_TRUE(q.s.LoadStartSettings());
  EXPECT_TRUE(q.s.GetSaveToAppDir());
  q.number.text = "7";
  q.s.SaveOnExit();
  EXPECT_EQ(ReadAll(app / "start.vxs"), "[creator]\nnumber=7\n[settings]\nautosave=1\nlocation=1\n");
}

TEST_F(FilesTest, Profiles) {
  Program p;
  EXPECT_TRUE(p.s.GetProfileList(true, true).empty());
  p.s.LoadButtonClick("bt_save_load_profile");
  ASSERT_EQ(p.dialogs.messages.size(), 1u);
  EXPECT_EQ(p.dialogs.messages[0], std::make_pair(SprRes(8), SprRes(843)));

  int changes = 0;
  p.s.OnProfilesChange = [&] { ++changes; };
  p.number.text = "11";
  p.dialogs.editAnswer = "work";
  p.s.SaveButtonClick("bt_save_save_profile");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ReadAll(UserDir() / "work.vxs"), "[creator]\nnumber=11\n");
  p.dialogs.editAnswer = "../evil";
  p.s.SaveButtonClick("bt_save_save_profile");
  EXPECT_EQ(p.dialogs.messages.back().first, SprRes(157));
  EXPECT_FALSE(fs::exists(xdg / "Quendral" / "evil.vxs"));
  p.dialogs.editAnswer = NotGivenStr();
  p.s.SaveButtonClick("bt_save_save_profile");
  EXPECT_EQ(changes, 1);
  // "." and ".." hold no folder separator: they name the files "..vxs" and
  // "...vxs" inside the settings folder, no path out of it.
  for (const char* name : {".", ".."}) {
    p.dialogs.editAnswer = name;
    p.s.SaveButtonClick("bt_save_save_profile");
    EXPECT_EQ(ReadAll(UserDir() / (std::string(name) + ".vxs")), "[creator]\nnumber=11\n") << name;
  }
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(p.s.GetProfileList(false, true), (TStrArray{".", "..", "work"}));
  {
    Program d;
    d.dialogs.comboAnswer = "..";
    d.s.LoadButtonClick("bt_save_load_profile");
    EXPECT_EQ(d.number.text, "11");
    EXPECT_EQ(d.dialogs.messages.back(), std::make_pair(SprRes(1), SprRes(191)));
  }
  fs::remove(UserDir() / "..vxs");
  fs::remove(UserDir() / "...vxs");

  p.s.SaveButtonClick("bt_save_save_start");
  Write(app / "work.vxs", "[creator]\nnumber=12\n");
  Write(app / "alpha.vxs", "[creator]\nnumber=13\n");
  Write(app / "notes.txt", "x");
  EXPECT_EQ(p.s.GetProfileList(true, true), (TStrArray{"alpha", "work"}));
  EXPECT_EQ(p.s.GetProfileList(false, true), (TStrArray{"work"}));
  EXPECT_EQ(p.s.GetProfileFiles(true, true).size(), 3u);

  Program q;
  q.dialogs.comboAnswer = "work";
  q.s.LoadButtonClick("bt_save_load_profile");
  EXPECT_EQ(q.dialogs.comboItems, (TStrArray{"alpha", "work"}));
  EXPECT_EQ(q.number.text, "12");  // the program folder first
  EXPECT_EQ(q.dialogs.messages.back(), std::make_pair(SprRes(1), SprRes(191)));
}

TEST_F(FilesTest, LanguageFileAndDeletingUserSettings) {
  Program p;
  p.s.SetLanguage(1);
  EXPECT_TRUE(p.s.SaveLanguageButtonClick());
  EXPECT_EQ(ReadAll(UserDir() / "lang.cfg"), "lang=de");
  std::string v;
  ReadConfigValue(v, "Vorlix", "lang.cfg", "lang", true);
  EXPECT_EQ(v, "de");
  p.s.SetSaveToAppDir(true);
  p.s.SetLanguage(4);
  EXPECT_TRUE(p.s.SaveLanguageButtonClick());
  EXPECT_EQ(ReadAll(app / "lang.cfg"), "lang=es");
  p.s.SetLanguage(0);

  p.s.DeleteUserSettingsClick();
  EXPECT_FALSE(fs::exists(UserDir()));
  EXPECT_EQ(p.dialogs.messages.back(), std::make_pair(SprRes(1), SprRes(187)));
  p.s.ProgName = "";
  p.s.DeleteUserSettingsClick();
  EXPECT_EQ(p.dialogs.messages.back(), std::make_pair(SprRes(8), SprRes(188)));
}

TEST_F(FilesTest, FailedSaveIsReportedAsFailure) {
  Program p;
  fs::create_directories(root / "adir");
  EXPECT_FALSE(p.s.SaveSettings(2, (root / "adir").string(), true));
  // The message gives the system's reason after its text.
  EXPECT_EQ(p.dialogs.messages.back(),
            std::make_pair(SprRes(8), SprRes(163) + "\n\n" + std::string(strerror(EISDIR)) + "."));
  Write(root / "plain", "x");
  EXPECT_FALSE(p.s.SaveSettings(2, (root / "plain" / "s.vxs").string(), false));
  EXPECT_FALSE(p.s.SaveSettings(5, "start.vxs", false));
}

TEST_F(FilesTest, PanelPositions) {
  Program p;
  FakeControl splitter, panel, csp;
  splitter.position = 4200;
  panel.state = 0;
  csp.state = 3;
  p.s.RegisterControl(&splitter, rcSplitterPanel, "windowsize", "split", 0, "");
  p.s.RegisterControl(&panel, rcCollapsiblePanel, "windowsize", "panel", 1, "");
  p.s.RegisterControl(&csp, rcCollapsibleSplitterPanelState, "windowsize", "csp", 1, "");
  p.s.OnSaveSettings = [&](TConfigSaver& d) { p.s.SavePanelPositions(d); };
  ASSERT_TRUE(p.s.SaveSettings(1, "start.vxs", false));
  EXPECT_EQ(ReadAll(UserDir() / "start.vxs"), "[windowsize]\nsplit=4200\npanel=0\ncsp=3\n");

  Program q;
  FakeControl s2, p2, c2;
  p2.state = 1;
  q.s.RegisterControl(&s2, rcSplitterPanel, "windowsize", "split", 0, "");
  q.s.RegisterControl(&p2, rcCollapsiblePanel, "windowsize", "panel", 1, "");
  q.s.RegisterControl(&c2, rcCollapsibleSplitterPanelState, "windowsize", "csp", 1, "");
  q.s.OnLoadSettings = [&](TConfigSaver& d) { q.s.LoadPanelPositions(d); };
  ASSERT_TRUE(q.s.LoadStartSettings());
  EXPECT_EQ(p2.state, 0);
  EXPECT_EQ(s2.position, 0);  // applied only when the window is shown
  EXPECT_EQ(q.s.StoredPanels().size(), 2u);
  q.s.ApplyStoredPanelPositions();
  EXPECT_EQ(s2.position, 4200);
  EXPECT_EQ(c2.state, 3);
  EXPECT_TRUE(q.s.StoredPanels().empty());

  splitter.position = 0;
  ASSERT_TRUE(p.s.SaveSettings(1, "start.vxs", false));
  EXPECT_EQ(ReadAll(UserDir() / "start.vxs"), "[windowsize]\npanel=0\ncsp=3\n");

  // Open states at their defaults are left out only while defaults are.
  panel.state = 1;
  csp.state = 1;
  ASSERT_TRUE(p.s.SaveSettings(1, "start.vxs", false));
  EXPECT_EQ(ReadAll(UserDir() / "start.vxs").find("[windowsize]"), std::string::npos);
  p.s.SaveNoDefaultValues = false;
  ASSERT_TRUE(p.s.SaveSettings(1, "start.vxs", false));
  EXPECT_NE(ReadAll(UserDir() / "start.vxs").find("[windowsize]\npanel=1\ncsp=1\n"), std::string::npos)
      << ReadAll(UserDir() / "start.vxs");
}

TEST_F(FilesTest, DamagedStartFileLoadsWhatItCan) {
  std::string junk;
  for (int i = 0; i < 512; ++i) junk.push_back(static_cast<char>((i * 37) & 0xFF));
  Write(app / "start.vxs", junk + "\n" + std::string(300000, 'z') + "\n[creator]\nnumber=42\n\xFF\xFE=\x01\n");
  Program p;
  EXPECT_TRUE(p.s.LoadStartSettings());
  EXPECT_EQ(p.number.text, "42");
  EXPECT_EQ(p.s.GetItemValueStr(21, ""), DefaultReadabilityRules());

  Write(app / "start.vxs", std::string("\0\0\0\0binary\0", 12));
  Program q;
  q.s.LoadStartSettings();
  EXPECT_EQ(q.number.text, "6");
}

// A start file that exists but may not be read leaves every setting at its
// default and says why, in one message; the program goes on starting.
TEST_F(FilesTest, UnreadableStartFileIsReportedAndTheDefaultsStay) {
  Write(UserDir() / "start.vxs", "[creator]\nnumber=42\n");
  ::chmod((UserDir() / "start.vxs").c_str(), 0);
  for (fs::path d = UserDir(); d != d.root_path(); d = d.parent_path()) VxOpenForOthers(d);
  VxOpenForOthers(app);
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              c.Expect(!std::ifstream(UserDir() / "start.vxs").is_open(), "the child cannot read the start file");
              Program p;
              bool loaded = true;
              try {
                loaded = p.s.LoadStartSettings();
              } catch (const std::exception& e) {
                c.Expect(false, std::string("LoadStartSettings threw: ") + e.what());
              }
              c.Expect(!loaded, "the start file counts as not loaded");
              c.Expect(p.number.text == "6", "the number keeps its default, got " + p.number.text);
              c.Expect(p.dialogs.messages.size() == 1, "one message");
              if (p.dialogs.messages.size() == 1) {
                c.Expect(p.dialogs.messages[0].first == SprRes(8), "captioned Error");
                c.Expect(p.dialogs.messages[0].second.find("start.vxs") != std::string::npos &&
                             p.dialogs.messages[0].second.find("Permission denied") != std::string::npos,
                         "names the file and the reason: " + p.dialogs.messages[0].second);
              }
              // Loading it by the settings window's command adds the load failure's own text.
              p.dialogs.messages.clear();
              c.Expect(!p.s.LoadSettings(p.s.StartFileName(), true), "a load command fails");
              c.Expect(p.dialogs.messages.size() == 1 &&
                           p.dialogs.messages[0].second.rfind(SprRes(843), 0) == 0,
                       "the command's message leads with its failure text");
            }),
            "");
}

// A start file or profile in the program folder that cannot be read (no
// permission, a pipe, a folder) gives way to the user's own file of the same
// name, by every path that loads one by name; the user's file alone says
// nothing of the other. With no other file the load fails, says why and
// changes nothing, at once: a pipe is never waited on.
TEST_F(FilesTest, AnUnreadableFileInTheProgramFolderGivesWayToTheUsersFile) {
  for (const std::string kind : {"no permission", "pipe", "folder"}) {
    SCOPED_TRACE(kind);
    for (const char* name : {"start.vxs", "p.vxs"}) {
      const fs::path f = app / name;
      fs::remove_all(f);
      if (kind == "no permission") {
        Write(f, "[creator]\nlength=2-2\nnumber=2\n");
        ASSERT_EQ(::chmod(f.c_str(), 0), 0);
      } else if (kind == "pipe") {
        ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0);
      } else {
        fs::create_directories(f / "x");
      }
      Write(UserDir() / name, "[creator]\nlength=4-5\nnumber=7\n");
    }
    for (fs::path d = UserDir(); d != d.root_path(); d = d.parent_path()) VxOpenForOthers(d);
    VxOpenForOthers(app);
    struct Path {
      const char* Name;
      std::function<void(Program&)> Load;
      bool Message;
    };
    const std::vector<Path> paths = {
        {"start-up", [](Program& p) { p.s.LoadStartSettings(); }, false},
        {"load start button", [](Program& p) { p.s.LoadButtonClick("bt_save_load_start"); }, true},
        {"profile menu", [](Program& p) { p.s.LoadSettings("p", true); }, true},
        {"load profile button",
         [](Program& p) {
           p.dialogs.comboAnswer = "p";
           p.s.LoadButtonClick("bt_save_load_profile");
         },
         true},
    };
    EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
                ::alarm(60);  // a load that waits on the pipe ends the child
                for (const Path& path : paths) {
                  Program p;
                  path.Load(p);
                  const std::string what = std::string(path.Name) + ": ";
                  c.Expect(p.length.text == "4-5" && p.number.text == "7",
                           what + "the user's file is loaded, got " + p.length.text + " and " + p.number.text);
                  const size_t want = path.Message ? 1 : 0;
                  c.Expect(p.dialogs.messages.size() == want,
                           what + std::to_string(p.dialogs.messages.size()) + " messages" +
                               (p.dialogs.messages.empty() ? "" : ": " + p.dialogs.messages[0].second));
                  if (want == 1 && p.dialogs.messages.size() == 1)
                    c.Expect(p.dialogs.messages[0] == std::make_pair(SprRes(1), SprRes(191)),
                             what + "the message says it loaded: " + p.dialogs.messages[0].second);
                }
              }),
              "");
    // Without the user's files nothing loads and the reason is given.
    fs::remove(UserDir() / "start.vxs");
    fs::remove(UserDir() / "p.vxs");
    EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
                ::alarm(60);
                Program p;
                p.number.text = "9";
                c.Expect(!p.s.LoadStartSettings(), "the start file counts as not loaded");
                c.Expect(!p.s.LoadSettings("p", false), "the profile counts as not loaded");
                c.Expect(p.number.text == "9", "the number is kept, got " + p.number.text);
                c.Expect(p.dialogs.messages.size() == 2, std::to_string(p.dialogs.messages.size()) + " messages");
                for (const auto& [caption, text] : p.dialogs.messages)
                  c.Expect(caption == SprRes(8) && text.find(app.string()) != std::string::npos,
                           "an error naming the file: " + text);
              }),
              "");
  }
}

// A file that holds no section of these settings is refused with a message
// and changes nothing, whether it is loaded by a command or named on the
// command line; a file with only the save handlers' sections still loads.
TEST_F(FilesTest, AFileWithoutOwnSectionsIsRefusedAndChangesNothing) {
  std::string binary = ReadAll("/usr/bin/ls");
  ASSERT_FALSE(binary.empty());
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {
      {"ls.vxs", binary},
      {"text.vxs", "hello\nworld\n"},
      {"other.vxs", "[other]\nnumber=1\n"},
      // Sections of the program's own names holding none of its keys.
      {"keys.vxs", "[general]\nfoo=bar\n"},
      {"creatorkeys.vxs", "[creator]\nfoo=bar\n[settings]\nfoo=1\n"},
  };
  for (const auto& c : refused) {
    const fs::path file = root / c.name;
    Write(file, c.bytes);
    for (const bool commandLine : {false, true}) {
      SetCommandLineArgs({(app / "vorlix").string(), file.string()});
      Program p;
      p.length.text = "2-4";
      p.number.text = "9";
      p.s.ItemRef(11).ValueStr = "1";
      const bool loaded = commandLine ? p.s.LoadStartSettings() : p.s.LoadSettings(file.string(), true);
      EXPECT_FALSE(loaded) << c.name;
      EXPECT_EQ(p.length.text, "2-4") << c.name;
      EXPECT_EQ(p.number.text, "9") << c.name;
      EXPECT_EQ(p.s.GetItemValueStr(11, ""), "1") << c.name;
      ASSERT_EQ(p.dialogs.messages.size(), 1u) << c.name << (commandLine ? " (command line)" : "");
      EXPECT_EQ(p.dialogs.messages[0].first, SprRes(8));
      EXPECT_EQ(p.dialogs.messages[0].second,
                "This file holds none of the settings of Vorlix. Nothing has been changed.\n\n" + file.string());
    }
  }
  // A file whose stated size is 0 but that holds data is read, and refused
  // for holding none of the settings (it loaded as an empty file, which
  // reported success).
  {
    Program p;
    p.number.text = "9";
    EXPECT_FALSE(p.s.LoadSettings("/proc/self/status", true));
    EXPECT_EQ(p.number.text, "9");
    ASSERT_EQ(p.dialogs.messages.size(), 1u);
    EXPECT_EQ(p.dialogs.messages[0].second,
              "This file holds none of the settings of Vorlix. Nothing has been changed.\n\n/proc/self/status");
  }
  // A start file found by its bare name in the user's settings folder: the
  // message names where it lies (it named only "start.vxs").
  {
    SetCommandLineArgs({(app / "vorlix").string()});
    Write(UserDir() / "start.vxs", "[general]\nfoo=bar\n");
    Program p;
    EXPECT_FALSE(p.s.LoadStartSettings());
    ASSERT_EQ(p.dialogs.messages.size(), 1u);
    EXPECT_EQ(p.dialogs.messages[0].second, "This file holds none of the settings of Vorlix. Nothing has been changed.\n\n" +
                                                (UserDir() / "start.vxs").string());
    EXPECT_EQ(ReadAll(UserDir() / "start.vxs"), "[general]\nfoo=bar\n");
  }
  SetCommandLineArgs({(app / "vorlix").string()});
  // The sections that only the save handlers write count as the program's.
  Write(root / "window.vxs", "[windowsize]\nratio_creator=3333\n");
  Program q;
  q.number.text = "9";
  q.s.OnSaveSettings = [](TConfigSaver& d) { d.WriteInteger("windowsize", "ratio_creator", 1); };
  EXPECT_TRUE(q.s.LoadSettings((root / "window.vxs").string(), false));
  EXPECT_EQ(q.number.text, "6");
  EXPECT_TRUE(q.dialogs.messages.empty());
  // A key the load handler reads but a save writes only at another value
  // (here never: the value stands at its default) counts once the program
  // names it; another key of its section does not.
  Write(root / "range.vxs", "[syllablelist]\nrand_numbers=5-9\n");
  Write(root / "rangeother.vxs", "[syllablelist]\nfoo=5-9\n");
  Program h;
  std::string range = "1-20";
  h.s.OnSaveSettings = [&](TConfigSaver& d) {
    if (range != "1-20") d.WriteString("syllablelist", "rand_numbers", range);
  };
  h.s.OnLoadSettings = [&](TConfigSaver& d) { range = d.ReadString("syllablelist", "rand_numbers", range); };
  h.s.AddLoadHandlerKey("syllablelist", "rand_numbers");
  EXPECT_FALSE(h.s.LoadSettings((root / "rangeother.vxs").string(), false));
  EXPECT_EQ(range, "1-20");
  EXPECT_TRUE(h.s.LoadSettings((root / "range.vxs").string(), false));
  EXPECT_EQ(range, "5-9");
  // In German the refusal speaks German.
  SprSetLanguage(1);
  Program g;
  EXPECT_FALSE(g.s.LoadSettings((root / "other.vxs").string(), true));
  ASSERT_EQ(g.dialogs.messages.size(), 1u);
  EXPECT_EQ(g.dialogs.messages[0].second.rfind("Diese Datei enthält keine Einstellungen von Vorlix.", 0), 0u);
  SprSetLanguage(0);
}

// A profile named after the start file is refused: it would overwrite the
// start settings and make no profile.
TEST_F(FilesTest, AProfileNamedLikeTheStartFileIsRefused) {
  Write(UserDir() / "start.vxs", "[creator]\nnumber=42\n");
  Program p;
  int changes = 0;
  p.s.OnProfilesChange = [&] { ++changes; };
  p.number.text = "11";
  p.dialogs.editAnswer = "start";
  p.s.SaveButtonClick("bt_save_save_profile");
  EXPECT_EQ(ReadAll(UserDir() / "start.vxs"), "[creator]\nnumber=42\n");
  EXPECT_EQ(changes, 0);
  ASSERT_EQ(p.dialogs.messages.size(), 1u);
  EXPECT_EQ(p.dialogs.messages[0].first, SprRes(157));
  EXPECT_EQ(p.dialogs.messages[0].second,
            "The name \"start\" belongs to the start settings and cannot name a profile. Please choose another name.");
  // Names that only look alike are profiles of their own.
  for (const char* name : {"Start", "start.vxs", "starts"}) {
    p.dialogs.editAnswer = name;
    p.s.SaveButtonClick("bt_save_save_profile");
    EXPECT_TRUE(fs::exists(UserDir() / (std::string(name) + ".vxs"))) << name;
  }
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(ReadAll(UserDir() / "start.vxs"), "[creator]\nnumber=42\n");
}

TEST_F(FilesTest, ConfigParserReadsASettingsFile) {
  if (std::system("/usr/bin/python3 -c 'import configparser' >/dev/null 2>&1") != 0) GTEST_FAIL() << "python3 configparser missing";
  Program p;
  p.s.SaveNoDefaultValues = false;
  p.s.ItemRef(21).ValueStr = "a \\\\\nb";
  const fs::path file = root / "full.vxs";
  ASSERT_TRUE(p.s.SaveSettings(2, file.string(), false));
  const fs::path script = root / "dump.py";
  Write(script,
        "import configparser, sys\n"
        "p = configparser.RawConfigParser(delimiters=('=',), comment_prefixes=('#',),\n"
        "    inline_comment_prefixes=None, strict=True, interpolation=None, default_section='\\x00')\n"
        "p.optionxform = str\n"
        "p.read(sys.argv[1], encoding='utf-8')\n"
        "with open(sys.argv[2], 'w', encoding='utf-8', newline='') as f:\n"
        "    for s in p.sections():\n"
        "        for k, v in p.items(s):\n"
        "            f.write(s + '\\x1f' + k + '\\x1f' + v + '\\x1e')\n");
  const fs::path out = root / "dump.txt";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script.string() + " " + file.string() + " " + out.string()).c_str()),
            0);
  TConfigSaver d;
  ASSERT_TRUE(d.LoadFromFile(file.string()));
  std::string expected;
  size_t entries = 0;
  for (const auto& s : d.Sections())
    for (const auto& e : s.Entries) {
      // Our padding blanks at value ends are data; configparser strips them.
      expected += s.Name + "\x1f" + e.Key + "\x1f" + Trim(e.Value) + "\x1e";
      ++entries;
    }
  EXPECT_GT(entries, 60u);
  EXPECT_EQ(ReadAll(out), expected);
}
