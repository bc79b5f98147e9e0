// The settings container's action lists without a window: which list names a
// settings value may give, where they lead, and how an edited list is saved.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "QNKDocINI.h"
#include "QNKFileFuncs.h"
#include "QNKSettingsContainerData.h"
#include "VxUnprivileged.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path Path;
  TempDir() {
    char tmpl[] = "/tmp/vx_container_al_XXXXXX";
    Path = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(Path / "actionlists", fs::perms::owner_all, ec);
    fs::remove_all(Path, ec);
  }
};

std::string ReadFile(const fs::path& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& APath, const std::string& AText) {
  std::ofstream f(APath, std::ios::binary);
  f << AText;
}

// A container with one action list whose folder lies in a fresh temporary
// folder, next to a file outside it.
struct Fixture {
  TempDir Dir;
  TSettingsContainerData D;
  fs::path Lists, Outside;
  Fixture() {
    D.ActionListBaseFolder = Dir.Path.string();
    Lists = Dir.Path / "actionlists";
    fs::create_directories(Lists);
    Outside = Dir.Path / "outside.al";
    WriteFile(Outside, "secret\n");
    WriteFile(Lists / "mine.al", "Sort 4\n");
    const int32_t tab = D.AddTab("T", "s");
    D.AddControl(tab, sckActionList, "list", "", "default", kActionListTypeDefault);
  }
};

}  // namespace

TEST(ContainerActionLists, OnlyPlainFileNamesNameAList) {
  const struct {
    const char* Name;
    bool Plain;
  } cases[] = {
      {"mine.al", true},      {"with blank.al", true}, {"..al", true},        {"", false},
      {".", false},           {"..", false},           {"../x.al", false},    {"/etc/passwd", false},
      {"sub/x.al", true},     {"a\\b.al", false},      {"line\nbreak", false}, {"..\\..\\x", false},
      // A list in a subfolder is named relatively; a name that leaves the
      // folder or names no file is none.
      {"a/b/c.al", true},     {"sub/../x.al", false},  {"a//b.al", false},    {"sub/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TSettingsContainerData::ActionListNameIsPlain(c.Name), c.Plain) << c.Name;
}

TEST(ContainerActionLists, PathsStayInsideTheListFolder) {
  Fixture f;
  EXPECT_EQ(f.D.ActionListFolder(0), (f.Lists.string() + "/"));
  EXPECT_EQ(f.D.ActionListPath(0, "mine.al"), (f.Lists / "mine.al").string());
  EXPECT_EQ(f.D.ActionListPath(0, "new.al"), (f.Lists / "new.al").string()) << "a list not saved yet";
  for (const char* bad : {"../outside.al", "/tmp/x.al", "sub/../../outside.al", ".."})
    EXPECT_EQ(f.D.ActionListPath(0, bad), "") << bad;
  EXPECT_EQ(f.D.ActionListPath(0, "sub/x.al"), (f.Lists / "sub" / "x.al").string()) << "a list in a subfolder";
  // A link inside the folder that leads out of it is no list of the folder.
  fs::create_symlink(f.Outside, f.Lists / "link.al");
  EXPECT_EQ(f.D.ActionListPath(0, "link.al"), "");
  // An absolute list folder is taken as it is.
  f.D.ActionLists[0].Folder = f.Dir.Path.string();
  EXPECT_EQ(f.D.ActionListPath(0, "outside.al"), f.Outside.string());
  EXPECT_EQ(f.D.ActionListPath(1, "mine.al"), "") << "no such list";
}

TEST(ContainerActionLists, SavingWritesTheEditBackAndReportsTheOutcome) {
  Fixture f;
  auto& al = f.D.ActionLists[0];
  // The default list goes into the settings.
  al.ListType = kActionListTypeDefault;
  al.EditedText = "Sort 1\n";
  al.Modified = true;
  EXPECT_TRUE(f.D.SaveActionList(0));
  EXPECT_EQ(al.DefaultText, "Sort 1\n");
  EXPECT_FALSE(al.Modified);
  EXPECT_EQ(al.EditedText, "");

  // A list file is replaced as a whole.
  al.ListType = kActionListTypeFile;
  al.ListFile = (f.Lists / "mine.al").string();
  al.EditedText = "Sort 7\nSort 8\n";
  al.Modified = true;
  EXPECT_TRUE(f.D.SaveActionList(0));
  EXPECT_EQ(ReadFile(f.Lists / "mine.al"), "Sort 7\nSort 8\n");

  // A file path that is no list of the folder is never written.
  al.ListFile = f.Outside.string();
  al.EditedText = "overwritten\n";
  al.Modified = true;
  EXPECT_FALSE(f.D.SaveActionList(0));
  EXPECT_EQ(ReadFile(f.Outside), "secret\n");
  // The edit is kept for another try (it used to be dropped all the same).
  EXPECT_TRUE(al.Modified);
  EXPECT_EQ(al.EditedText, "overwritten\n");

  // A target that cannot be replaced (a folder of that name): false.
  fs::create_directory(f.Lists / "dir.al");
  al.ListFile = (f.Lists / "dir.al").string();
  al.EditedText = "Sort 1\n";
  al.Modified = true;
  EXPECT_FALSE(f.D.SaveActionList(0));
  EXPECT_TRUE(fs::is_directory(f.Lists / "dir.al"));
  fs::remove(f.Lists / "dir.al");
  // A folder that cannot be written: false, and the old file stays whole.
  // Root writes anyway, so the save runs in a child that is an unprivileged
  // user (the folder stays the test's own, readable by all).
  al.ListFile = (f.Lists / "mine.al").string();
  al.EditedText = "lost\n";
  al.Modified = true;
  VxOpenForOthers(f.Dir.Path);
  fs::permissions(f.Lists, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              // The list must be found, or the refusal would prove nothing.
              if (!c.Expect(!f.D.ActionListPath(0, "mine.al").empty() &&
                                ReadFile(f.Lists / "mine.al") == "Sort 7\nSort 8\n",
                            "the list is reachable"))
                return;
              c.Expect(!f.D.SaveActionList(0), "the save into a read-only folder is refused");
            }),
            "");
  fs::permissions(f.Lists, fs::perms::owner_all);
  EXPECT_EQ(ReadFile(f.Lists / "mine.al"), "Sort 7\nSort 8\n");
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(f.Lists)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// A list whose file cannot be written (the user made it read-only) keeps
// its edit when the settings are saved: the save reports the failure with
// the system's reason, the list stays modified with the edited text, and
// once the file may be written again the next save writes it. The edit used
// to be dropped, with Modified false and nothing reported. As the user
// nobody, whom the file's mode binds.
TEST(ContainerActionLists, AListThatCannotBeWrittenKeepsItsEdit) {
  Fixture f;
  auto& al = f.D.ActionLists[0];
  al.ListType = kActionListTypeFile;
  al.ListName = "mine.al";
  al.ListFile = (f.Lists / "mine.al").string();
  al.EditedText = "Sort 4\nSort 9 pasted\n";
  al.Modified = true;
  fs::permissions(f.Dir.Path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  ASSERT_EQ(chown(f.Lists.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown((f.Lists / "mine.al").c_str(), 65534, 65534), 0);
  fs::permissions(f.Lists / "mine.al", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              TDocINI ini;
              ClearFileSaveError();
              c.Expect(!f.D.SaveSettings(ini, true), "the save reports that the list was not written");
              c.Expect(LastFileSaveError() == EACCES, "the reason is EACCES");
              c.Expect(al.Modified, "the list is still modified");
              c.Expect(al.EditedText == "Sort 4\nSort 9 pasted\n", "the edit is kept");
              c.Expect(ReadFile(f.Lists / "mine.al") == "Sort 4\n", "the file is unchanged");
              // The user makes the file writable again: the next save writes it.
              fs::permissions(f.Lists / "mine.al", fs::perms::owner_read | fs::perms::owner_write);
              c.Expect(f.D.SaveSettings(ini, true), "the next save writes the list");
              c.Expect(!al.Modified && al.EditedText.empty(), "the written edit leaves the state");
              c.Expect(ReadFile(f.Lists / "mine.al") == "Sort 4\nSort 9 pasted\n", "the file holds the edit");
            }),
            "");
}

TEST(ContainerActionLists, SettingsSaveWritesAModifiedListFirst) {
  Fixture f;
  auto& al = f.D.ActionLists[0];
  al.ListType = kActionListTypeDefault;
  al.EditedText = "Sort 2\n";
  al.Modified = true;
  TDocINI ini;
  EXPECT_TRUE(f.D.SaveSettings(ini, true));
  EXPECT_EQ(ini.ReadString("s", "default", ""), "Sort 2\n");
  EXPECT_FALSE(al.Modified);
}
