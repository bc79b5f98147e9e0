// Attribute and volume information: file dates, internet shortcut targets,
// link files and the volume of a path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "QNKAttributeInfo.h"
#include "QNKVolumeInfo.h"
#include "test_video_bytes.h"

using namespace vtest;

TEST(AttributeInfo, DatesOfFilesAndFolders) {
  TempDir dir;
  const std::string f = dir.Write("a.txt", "x");
  struct utimbuf times {};
  times.actime = 1000000000;   // 2001-09-09 01:46:40 UTC
  times.modtime = 1600000000;  // 2020-09-13 12:26:40 UTC
  ASSERT_EQ(utime(f.c_str(), &times), 0);
  TAttributeInfo ai(f);
  EXPECT_EQ(ai.FileName, f);
  // The same instants as local date-times, computed here by the C library.
  auto local = [](time_t t) {
    struct tm tmv {};
    localtime_r(&t, &tmv);
    return 25569.0 + (static_cast<double>(t) + tmv.tm_gmtoff) / 86400.0;
  };
  EXPECT_NEAR(ai.DateAccessedUnix, local(1000000000), 1e-9);
  EXPECT_NEAR(ai.DateModifiedUnix, local(1600000000), 1e-9);
  EXPECT_GT(ai.DateAttrChangedUnix, local(1600000000));
  EXPECT_EQ(ai.Link, "");
  EXPECT_EQ(ai.Rating, 0);
  // A date after 2038 keeps its year (32-bit seconds would give 1901).
  times.actime = times.modtime = 2240000000;  // 2040-12-25 UTC
  ASSERT_EQ(utime(f.c_str(), &times), 0);
  ASSERT_TRUE(ai.ReadFromFile(f));
  EXPECT_NEAR(ai.DateModifiedUnix, local(2240000000), 1e-9);
  EXPECT_NEAR(ai.DateAccessedUnix, local(2240000000), 1e-9);

  TAttributeInfo folder;
  EXPECT_TRUE(folder.ReadFromFile(dir.Path));
  EXPECT_GT(folder.DateModifiedUnix, 0);

  TAttributeInfo missing;
  missing.Tag = 3;
  EXPECT_FALSE(missing.ReadFromFile(dir.Path + "/nope"));
  EXPECT_EQ(missing.FileName, dir.Path + "/nope");
  EXPECT_EQ(missing.DateModifiedUnix, 0);
  EXPECT_EQ(missing.Tag, 3);
}

TEST(AttributeInfo, LinksAndRatings) {
  TempDir dir;
  TAttributeInfo ai;
  ASSERT_TRUE(ai.ReadFromFile(
      dir.Write("site.url", "[InternetShortcut]\r\nURL=https://example.org/page?a=1\r\nIconIndex=0\r\n")));
  EXPECT_EQ(ai.Link, "https://example.org/page?a=1");
  ASSERT_TRUE(ai.ReadFromFile(dir.Write("lower.URL", "[InternetShortcut]\nurl=https://example.org/\n")));
  EXPECT_EQ(ai.Link, "");
  ASSERT_TRUE(ai.ReadFromFile(dir.Write("x.lnk", "L\0\0\0")));
  EXPECT_EQ(ai.Link, "");
  ASSERT_TRUE(ai.ReadFromFile(dir.Write("p.jpg", "\xFF\xD8\xFF")));
  EXPECT_EQ(ai.Rating, 0);
  EXPECT_EQ(GetUrlTarget(dir.Path + "/none.url"), "");
  EXPECT_EQ(GetLnkTarget("/x.lnk"), "");
}

TEST(VolumeInfo, RootOfAbsolutePath) {
  TVolumeInfo vi;
  EXPECT_FALSE(vi.ReadFromFile("/home/user/file.txt"));
  EXPECT_EQ(vi.VolumeName, "/");
  EXPECT_FALSE(vi.ReadFromFile(""));
  EXPECT_EQ(vi.VolumeName, "/");
  TVolumeInfo made("/tmp");
  EXPECT_EQ(made.VolumeName, "/");
  EXPECT_EQ(made.Tag, 0);
}
