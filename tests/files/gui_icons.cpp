// The system icon image list: pictures from the installed icon theme for
// every file-type category, one cached picture per kind, the folder name
// order, the "-ltr" retry and the alpha mask, with the real theme and with
// small themes written for the test.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "../platform/VxGuiTestMain.h"
#include "QNKFileExtensions.h"
#include "QNKSysIcons.h"

namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& AName) {
  fs::path p = fs::path(testing::TempDir()) / (AName + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// A theme "vxtest" under ARoot holding 16-pixel icons of one colour each
// (alpha 255), named by AIcons.
void WriteTheme(const fs::path& ARoot, const std::vector<std::pair<std::string, wxColour>>& AIcons) {
  const fs::path dir = ARoot / "vxtest" / "16x16" / "any";
  fs::create_directories(dir);
  std::ofstream(ARoot / "vxtest" / "index.theme") << "[Icon Theme]\nName=vxtest\nDirectories=16x16/any\n\n"
                                                     "[16x16/any]\nSize=16\nType=Fixed\n";
  // An icon path holds the "hicolor" theme, the fallback of every theme:
  // without it the toolkit warns at the first name the theme lacks, and the
  // lookups here ask for such names on purpose. The installed index with no
  // pictures beside it keeps the toolkit's built-in ones and adds none.
  fs::create_directories(ARoot / "hicolor");
  fs::copy_file("/usr/share/icons/hicolor/index.theme", ARoot / "hicolor" / "index.theme");
  for (const auto& [name, colour] : AIcons) {
    wxImage img(16, 16);
    img.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
    img.InitAlpha();
    ASSERT_TRUE(img.SaveFile(wxString::FromUTF8((dir / (name + ".png")).string()), wxBITMAP_TYPE_PNG));
  }
}

wxColour CentreColour(TSysIconsImageList& AList, int AIndex) {
  const wxImage img = AList.GetBitmap(AIndex).ConvertToImage();
  return wxColour(img.GetRed(8, 8), img.GetGreen(8, 8), img.GetBlue(8, 8));
}

TEST(SysIcons, EveryFileTypeCategoryGetsAPictureFromTheInstalledTheme) {
  TSysIconsImageList list;
  ASSERT_FALSE(list.MimeTypeFinder->UseFallback) << "the shared MIME database is missing";
  for (int32_t t = 1; t < fileTypeCount; ++t) {
    TStrArray exts = GetExtensionsOfFileType(t);
    const std::string ext = exts.empty() ? "QQZZUNKNOWN" : exts.front();
    const int index = list.GetFileIconIndex("some/file." + ext);
    ASSERT_GE(index, 0) << FileTypeToKey(t) << " ." << ext;
    const wxBitmap bmp = list.GetBitmap(index);
    EXPECT_EQ(bmp.GetWidth(), 16);
    EXPECT_EQ(bmp.GetHeight(), 16);
    // The picture is not empty: some pixel is visible.
    const wxImage img = bmp.ConvertToImage();
    bool visible = false;
    for (int y = 0; y < 16 && !visible; ++y)
      for (int x = 0; x < 16 && !visible; ++x)
        visible = !img.HasMask() || !img.IsTransparent(x, y);
    EXPECT_TRUE(visible) << ext;
  }
  EXPECT_GE(list.GetFolderIconIndex("/usr"), 0);
}

TEST(SysIcons, SameKindSameIndexAndTheListGrowsOncePerKind) {
  const fs::path dir = TempDir("vx_icons_kinds");
  std::ofstream(dir / "Makefile") << "all:\n";
  std::ofstream(dir / "README") << "x\n";
  std::ofstream(dir / "run") << "#!/bin/sh\n";
  fs::permissions(dir / "run", fs::perms::owner_all);
  std::ofstream(dir / "notes") << "x\n";
  fs::permissions(dir / "notes", fs::perms::owner_read | fs::perms::owner_write);

  TSysIconsImageList list;
  const int png = list.GetFileIconIndex("a.png");
  ASSERT_GE(png, 0);
  const int count = list.GetImageCount();
  EXPECT_EQ(list.GetFileIconIndex("/x/b.PNG"), png);
  EXPECT_EQ(list.GetIconIndex("c.Png", iconKindFileName), png);
  EXPECT_EQ(list.GetImageCount(), count);
  EXPECT_EQ(list.GetCachedIconIndex("PNG"), png);

  // Files without extension share one picture, executables another; asking
  // again adds nothing.
  const int plain = list.GetFileIconIndex((dir / "Makefile").string());
  ASSERT_GE(plain, 0);
  EXPECT_EQ(list.GetFileIconIndex((dir / "README").string()), plain);
  EXPECT_EQ(list.GetFileIconIndex((dir / "notes").string()), plain);
  const int exec = list.GetFileIconIndex((dir / "run").string());
  ASSERT_GE(exec, 0);
  EXPECT_NE(exec, plain);
  EXPECT_EQ(list.GetFileIconIndex((dir / "run").string()), exec);
  EXPECT_EQ(list.GetImageCount(), count + 2);

  // All folders share one picture.
  const int folder = list.GetFolderIconIndex("/usr");
  EXPECT_EQ(list.GetFolderIconIndex("/tmp"), folder);
  EXPECT_EQ(list.GetImageCount(), count + 3);
  fs::remove_all(dir);
}

// GTK 3 carries "folder" and "text-x-generic" among its own built-in icons,
// so a theme's folder picture shows only where the theme itself has one of
// the names, and a list on GTK 3 always finds a fallback picture.
TEST(SysIcons, ThemePicturesComeFirstInTheNameOrder) {
  const fs::path root = TempDir("vx_icons_theme");
  WriteTheme(root, {{"directory-x-normal", *wxGREEN},
                    {"folder", *wxRED},
                    {"text-x-generic", *wxBLUE},
                    {"image-x-generic", *wxCYAN}});
  TSysIconsImageList list;
  ASSERT_TRUE(list.SetIconTheme("vxtest", {root.string()}));
  const int folder = list.GetFolderIconIndex("/anything");
  ASSERT_GE(folder, 0);
  EXPECT_EQ(CentreColour(list, folder), *wxRED);
  // An extension whose icon the theme lacks gets "text-x-generic".
  const int pdf = list.GetFileIconIndex("x.pdf");
  ASSERT_GE(pdf, 0);
  EXPECT_EQ(CentreColour(list, pdf), *wxBLUE);
  const int png = list.GetFileIconIndex("x.png");
  EXPECT_EQ(CentreColour(list, png), *wxCYAN);
  // Files without extension get "text-x-generic" too, under their own key.
  EXPECT_EQ(CentreColour(list, list.GetIconIndex("Makefile", iconKindNoExtension)), *wxBLUE);
  EXPECT_EQ(list.GetCachedIconIndex(TSysIconsImageList::NoExtensionKey), list.GetImageCount() - 1);

  // A changed theme empties the cache: the next request loads anew.
  const fs::path other = TempDir("vx_icons_theme2");
  WriteTheme(other, {{"folder", *wxGREEN}, {"image-x-generic", *wxRED}});
  ASSERT_TRUE(list.SetIconTheme("vxtest", {other.string()}));
  EXPECT_EQ(list.GetCachedIconIndex("PNG"), -1);
  EXPECT_EQ(CentreColour(list, list.GetFileIconIndex("y.png")), *wxRED);
  EXPECT_EQ(CentreColour(list, list.GetFolderIconIndex("/")), *wxGREEN);
  fs::remove_all(root);
  fs::remove_all(other);
}

// A theme that has another of the folder names but no "folder" shows its
// own picture: GTK's built-in "folder" was found first and hid it.
TEST(SysIcons, AThemesFolderPictureComesBeforeTheToolkitsBuiltInOne) {
  for (const char* name : {"directory-x-normal", "x-directory-normal", "gnome-fs-directory"}) {
    SCOPED_TRACE(name);
    const fs::path root = TempDir("vx_icons_folder");
    WriteTheme(root, {{name, *wxGREEN}, {"text-x-generic", *wxBLUE}});
    TSysIconsImageList list;
    ASSERT_TRUE(list.SetIconTheme("vxtest", {root.string()}));
    const int folder = list.GetFolderIconIndex("/anything");
    ASSERT_GE(folder, 0);
    EXPECT_EQ(CentreColour(list, folder), *wxGREEN);
    fs::remove_all(root);
  }
  // A theme with no folder picture at all still gets the toolkit's one.
  const fs::path root = TempDir("vx_icons_nofolder");
  WriteTheme(root, {{"text-x-generic", *wxBLUE}});
  TSysIconsImageList list;
  ASSERT_TRUE(list.SetIconTheme("vxtest", {root.string()}));
  const int folder = list.GetFolderIconIndex("/anything");
  ASSERT_GE(folder, 0);
  EXPECT_NE(CentreColour(list, folder), *wxBLUE);
  fs::remove_all(root);
}

TEST(SysIcons, LtrRetryScalingAndAlphaMask) {
  const fs::path root = TempDir("vx_icons_ltr");
  WriteTheme(root, {});
  const fs::path dir = root / "vxtest" / "16x16" / "any";
  // "vx-arrow-ltr" only; a 32-pixel picture with a left half of alpha 150 and
  // a right half of alpha 151.
  wxImage img(32, 32);
  img.SetRGB(wxRect(0, 0, 32, 32), 0, 0, 0);
  img.InitAlpha();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) img.SetAlpha(x, y, x < 16 ? 150 : 151);
  ASSERT_TRUE(img.SaveFile(wxString::FromUTF8((dir / "vx-arrow-ltr.png").string()), wxBITMAP_TYPE_PNG));
  TSysIconsImageList list;
  ASSERT_TRUE(list.SetIconTheme("vxtest", {root.string()}));
  wxImage got;
  ASSERT_TRUE(list.LoadThemeIcon("vx-arrow", 16, got));
  EXPECT_EQ(got.GetWidth(), 16);
  EXPECT_EQ(got.GetHeight(), 16);
  EXPECT_FALSE(got.HasAlpha());
  ASSERT_TRUE(got.HasMask());
  EXPECT_TRUE(got.IsTransparent(2, 8));
  EXPECT_FALSE(got.IsTransparent(13, 8));
  EXPECT_FALSE(list.LoadThemeIcon("vx-no-such-icon", 16, got));
  fs::remove_all(root);
}

}  // namespace
