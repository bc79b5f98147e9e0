// TIFF directory chains that loop: the walk stops at the first directory it
// meets a second time; the file is damaged, so the read fails, and the
// fields of the first directory stay.
#include <gtest/gtest.h>

#include "QNKImageInfo.h"
#include "test_image_util.h"

using namespace imgtest;

TEST(ImageInfoTiff, ChainThatLoopsFailsAndKeepsTheFirstDirectory) {
  TTempDir dir;
  // A fuzz finding (49 bytes): one little-endian directory with width 7 and
  // a rational height, whose next-directory offset points back at itself.
  const unsigned char found[] = {
      0x49, 0x49, 0x2a, 0x00, 0x08, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x01,
      0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x02, 0x00, 0x01, 0x01,
      0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x01, 0x4d, 0x4d, 0x00, 0x2a, 0x00, 0x00, 0x00, 0x08, 0x00,
      0x00};
  WriteFile(dir.File("found.tif"), std::string(reinterpret_cast<const char*>(found), sizeof found));
  TImageInfo f;
  EXPECT_FALSE(f.ReadFromFile(dir.File("found.tif")));
  EXPECT_NE(f.Format, iifTIFF);
  EXPECT_EQ(f.Width, 7);
  // Height: the rational at offset 0 (0x002A4949 over 8), rounded.
  EXPECT_EQ(f.Height, 346409);

  // Big-endian chains of three directories: the last points back to the
  // first, to the second, to itself (false); and one that ends with 0.
  struct TCase {
    uint32_t LastNext;
    bool Read;
  } cases[] = {{8, false}, {38, false}, {56, false}, {0, true}};
  for (const TCase& c : cases) {
    TBytes t;
    t.Str("MM").BE16(42).BE32(8);
    t.BE16(2).BE16(256).BE16(3).BE32(1).BE32(9u << 16);  // 8: width 9, height 4
    t.BE16(257).BE16(4).BE32(1).BE32(4).BE32(38);
    t.BE16(1).BE16(257).BE16(4).BE32(1).BE32(5).BE32(56);           // 38
    t.BE16(1).BE16(257).BE16(4).BE32(1).BE32(6).BE32(c.LastNext);   // 56
    WriteFile(dir.File("c.tif"), t.S);
    TImageInfo ti;
    SCOPED_TRACE(c.LastNext);
    EXPECT_EQ(ti.ReadFromFile(dir.File("c.tif")), c.Read);
    EXPECT_EQ(ti.Format == iifTIFF, c.Read);
    EXPECT_EQ(ti.Width, 9);
    EXPECT_EQ(ti.Height, 4);
    if (c.Read) {
      EXPECT_EQ(ti.ImageCount, 3);
    }
  }
}
