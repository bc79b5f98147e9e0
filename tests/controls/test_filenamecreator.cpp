// The file-name creator: its inputs and the target names it makes.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "QNKFileNameCreator.h"

TEST(FileNameCreator, InputsAfterCreationAndWrites) {
  TFileNameCreatorObj c;
  EXPECT_EQ(c.FileNumber, 1);
  EXPECT_EQ(c.FileCount, 1);
  EXPECT_EQ(c.DisallowedCharReplacement, "_");
  EXPECT_TRUE(c.ExtensionAlwaysLowerCase);
  EXPECT_TRUE(c.RemoveDisallowedChars);

  c.SetNameNew("  %name%-1 \t");
  EXPECT_EQ(c.NameNew(), "%name%-1");
  c.SetKeepSubDirsBaseDir("/data/in");
  EXPECT_EQ(c.KeepSubDirsBaseDir(), "/data/in/");
  c.SetKeepSubDirsBaseDir("/data/in/");
  EXPECT_EQ(c.KeepSubDirsBaseDir(), "/data/in/");
  c.SetKeepSubDirsBaseDir("");
  EXPECT_EQ(c.KeepSubDirsBaseDir(), "/");

  // The folder is cut off before the extension is looked for.
  c.SetFileNameOld("/home/u/v1.2/README");
  EXPECT_EQ(c.FolderOld, "/home/u/v1.2");
  EXPECT_EQ(c.NameOld, "README");
  EXPECT_EQ(c.ExtensionOld, "");
  c.SetFileNameOld("/home/u/photo.final.JPG");
  EXPECT_EQ(c.FolderOld, "/home/u");
  EXPECT_EQ(c.NameOld, "photo.final");
  EXPECT_EQ(c.ExtensionOld, "JPG");

  c.DisallowedCharReplacement = "-";
  c.FileNumber = 7;
  c.KeepSubDirs = true;
  c.Clear();
  EXPECT_EQ(c.DisallowedCharReplacement, "-");
  EXPECT_EQ(c.FileNumber, 1);
  EXPECT_FALSE(c.KeepSubDirs);
  EXPECT_EQ(c.FileNameOld(), "");
  EXPECT_EQ(c.NameOld, "");
  EXPECT_EQ(c.KeepSubDirsBaseDir(), "");
}

TEST(FileNameCreator, Placeholders) {
  TFileNameCreatorObj c;
  c.DateTime = EncodeDateTime(2024, 3, 5, 7, 8, 9);
  c.SetFileNameOld("/photos/2023/trip/IMG_1.PNG");
  c.FileNumber = 7;
  c.FileCount = 120;
  struct Case {
    std::string Folder, Name, Ext, Expected;
  };
  for (const Case& k : std::vector<Case>{
           {"<keep>", "<keep>", "<keep>", "/photos/2023/trip/IMG_1.png"},
           {"", "", "", "/photos/2023/trip/IMG_1.png"},
           {"<beibehalten>", "%name%-1", "JPG - JPEG-Image", "/photos/2023/trip/IMG_1-1.jpg"},
           {"%folder%/new", "%num%", ".TXT", "/photos/2023/trip/new/7.txt"},
           {"/out/%folder2%", "%abs0num%-%abs%", "png", "/out/2023/007-120.png"},
           {"/out", "%folder1%-%num%", "bmp", "/out/trip-7.bmp"},
           {"/out/%yyyy%-%mm%-%dd%", "%hh%-%ii%-%ss%", "png", "/out/2024-03-05/07-08-09.png"},
           {"/out/%jjjj%-%mm%-%tt%", "%yy%%t%", "png", "/out/2024-03-05/245.png"},
           {"/out", "%date% %time%", "png", "/out/2024-03-05 07-08-09.png"},
           {"/out", "%name%_%date%_%time%", "png", "/out/IMG_1_2024-03-05_07-08-09.png"},
           // Unknown placeholders and lone "%" stay as written.
           {"/out", "50% %unknown% %name%", "png", "/out/50% %unknown% IMG_1.png"},
           // Characters a file name may not hold become the replacement.
           {"/out", "a:b?c", "png", "/out/a_b_c.png"},
       }) {
    c.SetFolderNew(k.Folder);
    c.SetNameNew(k.Name);
    c.SetExtensionNew(k.Ext);
    EXPECT_EQ(c.CreateFileName(), k.Expected) << k.Folder << " | " << k.Name << " | " << k.Ext;
  }

  // A placeholder's value never brings a "/" into a name.
  c.SetFileNameOld("/in/x.txt");
  c.SetFolderNew("/out");
  c.SetNameNew("%folder%");
  c.SetExtensionNew("<keep>");
  EXPECT_EQ(c.CreateFileName(), "/out/_in.txt");
  c.ExtensionAlwaysLowerCase = false;
  c.SetNameNew("%name%");
  c.SetExtensionNew("TXT");
  EXPECT_EQ(c.CreateFileName(), "/out/x.TXT");

  // "." and ".." as the whole name bring in no path (they gave "/out/..",
  // the folder above); with an extension they are names like any other.
  c.SetFileNameOld("/in/noext");
  c.SetExtensionNew("<keep>");
  for (const auto& [name, replacement, expected] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {".", "_", "/out/_"}, {"..", "_", "/out/__"}, {"..", "-", "/out/--"}, {"..", "", "/out/__"},
           {"..", ".", "/out/__"}}) {
    c.DisallowedCharReplacement = replacement;
    c.SetNameNew(name);
    EXPECT_EQ(c.CreateFileName(), expected) << name << " with " << replacement;
  }
  c.DisallowedCharReplacement = "_";
  c.SetExtensionNew("txt");
  c.SetNameNew("..");
  EXPECT_EQ(c.CreateFileName(), "/out/...txt");
}

TEST(FileNameCreator, KeepingSubFolders) {
  TFileNameCreatorObj c;
  c.SetFileNameOld("/data/in/a/b/file.txt");
  c.SetFolderNew("/backup");
  c.KeepSubDirs = true;
  c.SetKeepSubDirsBaseDir("/data/in");
  EXPECT_EQ(c.CreateFileName(), "/backup/a/b/file.txt");
  // A file outside the base folder keeps no sub-folders.
  c.SetKeepSubDirsBaseDir("/elsewhere");
  EXPECT_EQ(c.CreateFileName(), "/backup/file.txt");
  // "/data/input" is no sub-folder of "/data/in".
  c.SetFileNameOld("/data/input/file.txt");
  c.SetKeepSubDirsBaseDir("/data/in");
  EXPECT_EQ(c.CreateFileName(), "/backup/file.txt");
}
