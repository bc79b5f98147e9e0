// Configuration folder, small configuration files and TConfigSaver, in a
// temporary configuration folder and a temporary program folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "QNKBasic.h"
#include "QNKConfig.h"
#include "VxUnprivileged.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class ConfigTest : public ::testing::Test {
 protected:
  fs::path root, xdg, app;
  void SetUp() override {
    root = fs::temp_directory_path() / ("vx_config_" + std::to_string(::getpid()));
    fs::remove_all(root);
    xdg = root / "xdg";
    app = root / "app";
    fs::create_directories(xdg);
    fs::create_directories(app);
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    SetCommandLineArgs({(app / "vorlix").string()});
  }
  void TearDown() override {
    fs::remove_all(root);
    unsetenv("XDG_CONFIG_HOME");
  }
  fs::path UserDir() const { return xdg / "Quendral" / "Vorlix"; }
  static void Write(const fs::path& APath, const std::string& AText) {
    fs::create_directories(APath.parent_path());
    std::ofstream(APath, std::ios::binary) << AText;
  }
};

}  // namespace

TEST_F(ConfigTest, UserFolder) {
  EXPECT_EQ(GetUserConfigDir("Vorlix"), xdg.string() + "/Quendral/Vorlix/");
  setenv("XDG_CONFIG_HOME", (xdg.string() + "/").c_str(), 1);
  EXPECT_EQ(GetUserConfigDir("Vorlix"), xdg.string() + "/Quendral/Vorlix/");
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string saved = home ? home : "";
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(GetUserConfigDir("Vorlix"), "/home/u/.config/Quendral/Vorlix/");
  setenv("HOME", saved.c_str(), 1);
  EXPECT_FALSE(fs::exists(UserDir()));
}

TEST_F(ConfigTest, SmallFilesAndValues) {
  EXPECT_FALSE(SaveUserConfigFile("", "lang.cfg", "lang=de"));
  EXPECT_FALSE(SaveUserConfigFile("Vorlix", "", "lang=de"));
  ASSERT_TRUE(SaveUserConfigFile("Vorlix", "lang.cfg", "lang=de"));
  EXPECT_EQ(ReadAll(UserDir() / "lang.cfg"), "lang=de");
  // ASCII only: every byte of another character is written as "?".
  ASSERT_TRUE(SaveUserConfigFile("Vorlix", "x.cfg", "a\xC3\xA4"));
  EXPECT_EQ(ReadAll(UserDir() / "x.cfg"), "a??");
  // An empty text still makes a file in the user folder, never in the program folder.
  EXPECT_TRUE(SaveUserConfigFile("Vorlix", "empty.cfg", ""));
  EXPECT_FALSE(SaveAppDirConfigFile("empty.cfg", ""));
  EXPECT_FALSE(fs::exists(app / "empty.cfg"));
  ASSERT_TRUE(SaveAppDirConfigFile("lang.cfg", "lang=es"));
  EXPECT_EQ(ReadAll(app / "lang.cfg"), "lang=es");

  Write(UserDir() / "v.cfg", "language=xx\r\nlang=de\r\n lang=no\r\n");
  std::string v;
  ReadUserConfigValue(v, "Vorlix", "v.cfg", "lang");
  EXPECT_EQ(v, "de");
  Write(UserDir() / "w.cfg", " lang=de\nlang=de=x\n");
  ReadUserConfigValue(v, "Vorlix", "w.cfg", "lang");
  EXPECT_EQ(v, "de=x");
  ReadUserConfigValue(v, "Vorlix", "missing.cfg", "lang");
  EXPECT_EQ(v, "");
  ReadUserConfigValue(v, "Vorlix", "w.cfg", "");
  EXPECT_EQ(v, "");

  // The program folder first; an empty value there counts as not found.
  Write(app / "l.cfg", "lang=\n");
  Write(UserDir() / "l.cfg", "lang=fr\n");
  ReadConfigValue(v, "Vorlix", "l.cfg", "lang", true);
  EXPECT_EQ(v, "fr");
  Write(app / "l.cfg", "lang=it\n");
  ReadConfigValue(v, "Vorlix", "l.cfg", "lang", true);
  EXPECT_EQ(v, "it");
  ReadConfigValue(v, "Vorlix", "l.cfg", "lang", false);
  EXPECT_EQ(v, "fr");

  std::string text;
  LoadAppDirConfigFile(text, "l.cfg");
  EXPECT_EQ(text, "lang=it\n");
  LoadUserConfigFile(text, "", "l.cfg");
  EXPECT_EQ(text, "");
}

TEST_F(ConfigTest, ConfigSaverFolders) {
  TConfigSaver s;
  s.WriteString("x", "k", "user");
  ASSERT_TRUE(s.SaveToUserDir("start.vxs", "Vorlix"));  // creates the folder
  EXPECT_EQ(ReadAll(UserDir() / "start.vxs"), "[x]\nk=user\n");

  TConfigSaver onlyUser;
  EXPECT_TRUE(onlyUser.LoadFromConfigDirs("start.vxs", "Vorlix", true));
  EXPECT_EQ(onlyUser.ReadString("x", "k", ""), "user");

  TConfigSaver a;
  a.WriteString("x", "k", "app");
  ASSERT_TRUE(a.SaveToAppDir("start.vxs"));
  TConfigSaver appFirst, userFirst;
  EXPECT_TRUE(appFirst.LoadFromConfigDirs("start.vxs", "Vorlix", true));
  EXPECT_EQ(appFirst.ReadString("x", "k", ""), "app");
  EXPECT_TRUE(userFirst.LoadFromConfigDirs("start.vxs", "Vorlix", false));
  EXPECT_EQ(userFirst.ReadString("x", "k", ""), "user");

  TConfigSaver none;
  EXPECT_FALSE(none.LoadFromConfigDirs("nothing.vxs", "Vorlix", true));
  EXPECT_TRUE(none.Sections().empty());
}

// A file of the configuration folders that may not be read gives every
// loader and reader an empty text (or false and an empty document), as a
// missing file does; none raises. A readable file in the other folder is
// still found. Run as an unprivileged user: root reads any file.
TEST_F(ConfigTest, UnreadableFilesReadAsEmpty) {
  Write(UserDir() / "lang.cfg", "lang=de\n");
  Write(app / "lang.cfg", "lang=fr\n");
  Write(UserDir() / "start.vxs", "[x]\nk=user\n");
  Write(app / "start.vxs", "[x]\nk=app\n");
  for (const fs::path& f : {UserDir() / "lang.cfg", app / "lang.cfg", UserDir() / "start.vxs", app / "start.vxs"})
    ::chmod(f.c_str(), 0);
  Write(UserDir() / "ok.cfg", "lang=it\n");
  for (fs::path d = UserDir(); d != d.root_path(); d = d.parent_path()) VxOpenForOthers(d);
  VxOpenForOthers(app);
  ::chmod((UserDir() / "ok.cfg").c_str(), 0644);
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              c.Expect(!std::ifstream(UserDir() / "lang.cfg").is_open(), "the child cannot read the files");
              auto noThrow = [&](const char* AWhat, const std::function<void()>& ACall) {
                try {
                  ACall();
                } catch (const std::exception& e) {
                  c.Expect(false, std::string(AWhat) + " threw: " + e.what());
                }
              };
              std::string v = "x";
              noThrow("ReadUserConfigValue", [&] { ReadUserConfigValue(v, "Vorlix", "lang.cfg", "lang"); });
              c.Expect(v.empty(), "ReadUserConfigValue gives an empty text, got " + v);
              v = "x";
              noThrow("ReadAppDirConfigValue", [&] { ReadAppDirConfigValue(v, "lang.cfg", "lang"); });
              c.Expect(v.empty(), "ReadAppDirConfigValue gives an empty text, got " + v);
              for (bool appFirst : {true, false}) {
                v = "x";
                noThrow("ReadConfigValue", [&] { ReadConfigValue(v, "Vorlix", "lang.cfg", "lang", appFirst); });
                c.Expect(v.empty(), "ReadConfigValue gives an empty text, got " + v);
              }
              v = "x";
              noThrow("ReadConfigValue", [&] { ReadConfigValue(v, "Vorlix", "ok.cfg", "lang", true); });
              c.Expect(v == "it", "a readable file is still found, got " + v);
              std::string text = "x";
              noThrow("LoadUserConfigFile", [&] { LoadUserConfigFile(text, "Vorlix", "lang.cfg"); });
              c.Expect(text.empty(), "LoadUserConfigFile gives an empty text");
              text = "x";
              noThrow("LoadAppDirConfigFile", [&] { LoadAppDirConfigFile(text, "lang.cfg"); });
              c.Expect(text.empty(), "LoadAppDirConfigFile gives an empty text");
              TConfigSaver user, appDir, dirs;
              bool loaded = true;
              noThrow("LoadFromUserDir", [&] { loaded = user.LoadFromUserDir("start.vxs", "Vorlix"); });
              c.Expect(!loaded && user.Sections().empty(), "LoadFromUserDir gives false and an empty document");
              loaded = true;
              noThrow("LoadFromAppDir", [&] { loaded = appDir.LoadFromAppDir("start.vxs"); });
              c.Expect(!loaded && appDir.Sections().empty(), "LoadFromAppDir gives false and an empty document");
              for (bool appFirst : {true, false}) {
                loaded = true;
                noThrow("LoadFromConfigDirs", [&] { loaded = dirs.LoadFromConfigDirs("start.vxs", "Vorlix", appFirst); });
                c.Expect(!loaded && dirs.Sections().empty(), "LoadFromConfigDirs gives false and an empty document");
              }
            }),
            "");
}

// Every loader and reader of the configuration folders, given in the program
// folder a pipe, a folder, a link leading out of the folder and a link to a
// file whose stated size is 0 but that holds data (a file of /proc): a pipe
// or a folder reads as no file at once (the next folder is tried; a pipe
// used to hold the settings loader for ever), a link is followed and its
// file read to its end.
TEST_F(ConfigTest, PipesFoldersLinksAndFilesWithoutAStatedSize) {
  Write(UserDir() / "lang.cfg", "lang=de\n");
  Write(UserDir() / "start.vxs", "[x]\nk=user\n");
  Write(root / "elsewhere" / "start.vxs", "[x]\nk=elsewhere\n");
  Write(root / "elsewhere" / "lang.cfg", "lang=fr\n");
  struct Kind {
    const char* Name;
    std::function<void(const fs::path&, const char*)> Make;
    const char* Value;  // the value read with the program folder first
    const char* Key;    // the key read from start.vxs
  };
  const Kind kinds[] = {
      {"a pipe", [](const fs::path& p, const char*) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, "de", "user"},
      {"a folder", [](const fs::path& p, const char*) { fs::create_directories(p / "x"); }, "de", "user"},
      {"a link out of the folder",
       [this](const fs::path& p, const char* AName) { fs::create_symlink(root / "elsewhere" / AName, p); }, "fr",
       "elsewhere"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.Name);
    for (const char* name : {"lang.cfg", "start.vxs"}) {
      fs::remove_all(app / name);
      k.Make(app / name, name);
    }
    EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
                ::alarm(60);  // a read that waits on the pipe ends the child
                std::string v;
                ReadConfigValue(v, "Vorlix", "lang.cfg", "lang", true);
                c.Expect(v == k.Value, "ReadConfigValue gives " + v);
                TConfigSaver dirs;
                c.Expect(dirs.LoadFromConfigDirs("start.vxs", "Vorlix", true), "LoadFromConfigDirs loads");
                c.Expect(dirs.ReadString("x", "k", "") == k.Key, "LoadFromConfigDirs reads " + dirs.ReadString("x", "k", ""));
                TConfigSaver own;
                const bool appLoaded = own.LoadFromAppDir("start.vxs");
                c.Expect(appLoaded == (std::string(k.Key) == "elsewhere"), "LoadFromAppDir gives " +
                                                                               std::to_string(appLoaded) + ": " +
                                                                               own.LoadError());
                std::string text = "x";
                LoadAppDirConfigFile(text, "lang.cfg");
                c.Expect(text == (std::string(k.Key) == "elsewhere" ? "lang=fr\n" : ""), "LoadAppDirConfigFile: " + text);
              }),
              "");
  }
  // A link to a file whose stated size is 0 but that holds data: read.
  fs::remove_all(app / "status.vxs");
  fs::create_symlink("/proc/self/status", app / "status.vxs");
  fs::create_symlink("/proc/self/status", app / "status.cfg");
  TConfigSaver d;
  EXPECT_TRUE(d.LoadFromAppDir("status.vxs")) << d.LoadError();
  EXPECT_FALSE(d.LoadedEmptyFile());
  std::string text;
  LoadAppDirConfigFile(text, "status.cfg");
  EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
}

TEST_F(ConfigTest, DeleteUserFolder) {
  EXPECT_TRUE(DeleteUserConfigDir("Vorlix"));  // never existed
  Write(UserDir() / "start.vxs", "[x]\nk=1\n");
  Write(UserDir() / "sub" / "deep.txt", "x");
  // A link out of the folder is removed, its target kept.
  const fs::path outside = root / "outside";
  Write(outside / "keep.txt", "keep");
  fs::create_directory_symlink(outside, UserDir() / "link");
  Write(xdg / "Quendral" / "Other" / "start.vxs", "x");

  for (const char* bad : {"", ".", "..", "a/b", "/"}) EXPECT_FALSE(DeleteUserConfigDir(bad)) << bad;
  EXPECT_TRUE(fs::exists(UserDir() / "start.vxs"));

  EXPECT_TRUE(DeleteUserConfigDir("Vorlix"));
  EXPECT_FALSE(fs::exists(UserDir()));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(fs::exists(xdg / "Quendral" / "Other" / "start.vxs"));
}
