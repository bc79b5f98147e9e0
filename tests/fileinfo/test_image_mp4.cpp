// The ISO base media reader on box trees built byte by byte: brands, movie
// and track headers, rotation, frame rate, bit rate, item-list tags and
// image properties.
#include <gtest/gtest.h>

#include "QNKMediaInfoMP4.h"
#include "test_image_util.h"

using namespace imgtest;

namespace {

std::string Ftyp(const std::string& ABrand) {
  return Box("ftyp", ABrand + std::string("\0\0\0\0", 4) + ABrand);
}

std::string Mvhd(uint32_t AScale, uint32_t ADuration, bool ARotate = false) {
  TBytes b;
  b.U8(0).Zeros(3).BE32(0).BE32(0).BE32(AScale).BE32(ADuration).BE32(0x10000).BE16(0x100).Zeros(10);
  b.BE32(ARotate ? 0 : 0x10000).BE32(ARotate ? 0x10000 : 0).BE32(0);
  b.BE32(ARotate ? 0xFFFF0000 : 0).BE32(ARotate ? 0 : 0x10000).BE32(0).BE32(0).BE32(0).BE32(0x40000000);
  b.Zeros(24).BE32(2);
  return Box("mvhd", b.S);
}

std::string Tkhd(uint16_t AW, uint16_t AH, uint16_t AVolume, bool ARotate = false) {
  TBytes b;
  b.U8(0).Zeros(3).Zeros(20).Zeros(8).BE16(0).BE16(0).BE16(AVolume).BE16(0);
  b.BE32(ARotate ? 0 : 0x10000).BE32(ARotate ? 0x10000 : 0).BE32(0);
  b.BE32(ARotate ? 0xFFFF0000 : 0).BE32(ARotate ? 0 : 0x10000).BE32(0).BE32(0).BE32(0).BE32(0x40000000);
  b.BE32(uint32_t(AW) << 16).BE32(uint32_t(AH) << 16);
  return Box("tkhd", b.S);
}

std::string Stsz(uint32_t ACount) {
  TBytes b;
  b.Zeros(4).BE32(0).BE32(ACount);
  return Box("stsz", b.S);
}

std::string Track(const std::string& ATkhd, const std::string& AStbl) {
  return Box("trak", ATkhd + Box("mdia", Box("minf", Box("stbl", AStbl))));
}

std::string AudioStsd(uint16_t AChannels, uint16_t ARate) {
  TBytes e;
  e.Zeros(6).BE16(1).Zeros(8).BE16(AChannels).BE16(16).BE16(0).BE16(0).BE16(ARate).BE16(0);
  TBytes b;
  b.Zeros(4).BE32(1).BE32(uint32_t(e.Size() + 8)).Str("mp4a").Str(e.S);
  return Box("stsd", b.S);
}

std::string Item(const std::string& AKey, uint32_t AIndicator, const std::string& APayload) {
  TBytes d;
  d.BE32(AIndicator).Zeros(4).Str(APayload);
  return Box(AKey, Box("data", d.S));
}

std::string Ilst(const std::string& AItems) {
  TBytes hdlr;
  hdlr.Zeros(4).Zeros(4).Str("mdir").Str("appl").Zeros(9);
  return Box("meta", std::string(4, '\0') + Box("hdlr", hdlr.S) + Box("ilst", AItems));
}

struct TFile {
  TTempDir Dir;
  std::string Name;
  explicit TFile(const std::string& AData) : Name(Dir.File("f.mp4")) { WriteFile(Name, AData); }
};

}  // namespace

TEST(MediaInfoMP4, DurationFrameRateBitrateAndRotation) {
  const std::string mdat = Box("mdat", std::string(7500000 / 10, 'x'));
  TFile f(Ftyp("isom") +
          Box("moov", Mvhd(1000, 60000) + Track(Tkhd(1920, 1080, 0, true), Stsz(1500)) +
                          Track(Tkhd(0, 0, 0x100), AudioStsd(2, 44100) + Stsz(2584)) +
                          Box("udta", Ilst(Item("trkn", 0, std::string("\0\0\0\x03\0\x0C\0\0", 8)) +
                                           Item("gnre", 0, std::string("\0\x12", 2)) +
                                           Item("\xA9nam", 1, "Song") + Item("\xA9" "ART", 1, "Band")))) +
          mdat);
  TMediaInfoMP4 m;
  ASSERT_TRUE(m.ReadFromFile(f.Name));
  EXPECT_EQ(m.MediaKind, 0);
  EXPECT_EQ(m.Duration, 60);
  EXPECT_EQ(m.Width, 1080);  // rotated by 90 degrees
  EXPECT_EQ(m.Height, 1920);
  EXPECT_DOUBLE_EQ(m.VideoFramesPerSecond, 25.0);
  EXPECT_EQ(m.MediaDataSize, 750000u);
  EXPECT_EQ(m.Bitrate, 100);
  EXPECT_EQ(m.AudioSampleRate, 44100);
  EXPECT_EQ(m.AudioChannels, aicStereo);
  EXPECT_EQ(m.AudioSampleCount, 2584);
  EXPECT_EQ(m.Track, "3/12");
  EXPECT_EQ(m.Genre, "Rock");
  EXPECT_EQ(m.Title, "Song");
  EXPECT_EQ(m.Artist, "Band");
  // Without metadata reading the tags stay empty.
  m.ReadMetaData = false;
  ASSERT_TRUE(m.ReadFromFile(f.Name));
  EXPECT_EQ(m.Title, "");
}

TEST(MediaInfoMP4, RoundingBrandsAndKinds) {
  {
    TFile f(Ftyp("M4A ") + Box("moov", Mvhd(1000, 61500) +
                                         Box("udta", Ilst(Item("trkn", 0, std::string("\0\0\0\x03\0\0\0\0", 8)) +
                                                          Item("gnre", 0, std::string("\0\0", 2))))));
    TMediaInfoMP4 m;
    ASSERT_TRUE(m.ReadFromFile(f.Name));
    EXPECT_DOUBLE_EQ(m.DurationExact, 61.5);
    EXPECT_EQ(m.Duration, 62);
    EXPECT_EQ(m.MediaKind, 1);
    EXPECT_EQ(m.Track, "3");
    EXPECT_EQ(m.Genre, "");
  }
  {
    TFile f(Ftyp("mp42") + Box("moov", Mvhd(1000, 62500)));
    TMediaInfoMP4 m;
    ASSERT_TRUE(m.ReadFromFile(f.Name));
    EXPECT_EQ(m.Duration, 62);  // halves to the even neighbour
    EXPECT_EQ(m.MediaKind, 1);  // a video brand without picture size
  }
  {
    TFile f(Ftyp("abcd") + Box("moov", Mvhd(1000, 1000)));
    TMediaInfoMP4 m;
    EXPECT_FALSE(m.ReadFromFile(f.Name));
    EXPECT_EQ(m.Duration, 0);
  }
  {
    TFile f(std::string(20, 'x'));
    TMediaInfoMP4 m;
    EXPECT_FALSE(m.ReadFromFile(f.Name));
  }
  {
    // An item of size 0 inside the item list ends the walk.
    TFile f(Ftyp("M4A ") + Box("moov", Box("udta", Ilst(std::string(40, '\0')))));
    TMediaInfoMP4 m;
    EXPECT_TRUE(m.ReadFromFile(f.Name));
  }
  EXPECT_EQ(GenreCodeToName(1), "Blues");
  EXPECT_EQ(GenreCodeToName(68), "Psychadelic");
  EXPECT_EQ(GenreCodeToName(80), "Hard Rock");
  EXPECT_EQ(GenreCodeToName(81), "");
}

TEST(MediaInfoMP4, HeifImageProperties) {
  TBytes grid, tile, pixi;
  grid.Zeros(4).BE32(4032).BE32(3024);
  tile.Zeros(4).BE32(512).BE32(512);
  pixi.Zeros(4).U8(3).U8(8).U8(8).U8(8);
  const std::string ipco = Box("ipco", Box("ispe", tile.S) + Box("ispe", grid.S) + Box("ispe", tile.S) +
                                           Box("pixi", pixi.S));
  TFile f(Ftyp("heic") + Box("meta", std::string(4, '\0') + Box("iprp", ipco)) + Box("mdat", "xx"));
  TMediaInfoMP4 m;
  ASSERT_TRUE(m.ReadFromFile(f.Name));
  EXPECT_EQ(m.MediaKind, 2);
  EXPECT_EQ(m.Width, 4032);
  EXPECT_EQ(m.Height, 3024);
  EXPECT_EQ(m.ImageCount, 3);
  EXPECT_EQ(m.ColorDepth, 24);
}

TEST(MediaInfoMP4, DamagedBoxSizesEndTheWalk) {
  // A box of size 3 (smaller than its header), a 64-bit size beyond the
  // file, and a box of size 0 reaching to the end.
  for (const std::string& tail :
       {std::string("\0\0\0\x03moov", 8) + std::string(40, 'x'),
        std::string("\0\0\0\x01moov", 8) + std::string("\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8) + std::string(40, 'x'),
        std::string("\0\0\0\0mdat", 8) + std::string(40, 'x')}) {
    TFile f(Ftyp("isom") + tail);
    TMediaInfoMP4 m;
    EXPECT_TRUE(m.ReadFromFile(f.Name));
  }
}

// A box may give its size in 64 bits (size field 1): its children and its
// payload start behind the 16-byte header, so a "moov" read that way gives
// what the same box gives with a 32-bit size, and an "mdat" counts its
// payload only.
TEST(MediaInfoMP4, SixtyFourBitSizesKeepChildrenAndPayload) {
  auto box64 = [](const std::string& AType, const std::string& APayload) {
    TBytes b;
    b.BE32(1).Str(AType).BE32(0).BE32(uint32_t(APayload.size() + 16)).Str(APayload);
    return b.S;
  };
  const std::string moovBody = Mvhd(1000, 60000) + Track(Tkhd(640, 480, 0), Stsz(1500));
  const std::string payload(750000, 'x');
  struct TCase {
    const char* Name;
    std::string Moov, Mdat;
    uint64_t DataSize = 750000;
    int32_t Bitrate = 100;
  } cases[] = {{"32-bit", Box("moov", moovBody), Box("mdat", payload)},
               {"64-bit moov", box64("moov", moovBody), Box("mdat", payload)},
               {"64-bit mdat", Box("moov", moovBody), box64("mdat", payload)},
               {"64-bit both", box64("moov", moovBody), box64("mdat", payload)},
               // A fast-start file cut short (a partial download): the
               // "mdat" declares 7,500,000 bytes and holds 100,000. The
               // declared payload over the movie's 60 s is the stream's
               // rate, 1000 kbit/s (the bytes present gave 13).
               {"mdat past the end", Box("moov", moovBody),
                [] {
                  TBytes b;
                  b.BE32(7500000 + 8).Str("mdat").Str(std::string(100000, 'x'));
                  return b.S;
                }(),
                7500000, 1000},
               // A size of 0 reaches to the end of the file.
               {"mdat to the end", Box("moov", moovBody), std::string(4, '\0') + "mdat" + payload}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFile f(Ftyp("isom") + c.Moov + c.Mdat);
    TMediaInfoMP4 m;
    ASSERT_TRUE(m.ReadFromFile(f.Name));
    EXPECT_EQ(m.Duration, 60);
    EXPECT_EQ(m.Width, 640);
    EXPECT_EQ(m.Height, 480);
    EXPECT_DOUBLE_EQ(m.VideoFramesPerSecond, 25.0);
    EXPECT_EQ(m.MediaDataSize, c.DataSize);
    EXPECT_EQ(m.Bitrate, c.Bitrate);
  }
}
