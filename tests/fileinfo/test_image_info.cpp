// The image information reader: format choice by extension and by
// signature, the header readers of the raster formats, and ImageMagick as
// fixture writer and outside check of size and depth.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QNKImageInfo.h"
#include "test_image_util.h"
#include "VxUnprivileged.h"

using namespace imgtest;

namespace {

std::string PNGHeader(uint32_t AW, uint32_t AH, int ADepth, int AType, const std::string& AExtra = "") {
  TBytes b;
  b.Str("\x89PNG\x0D\x0A\x1A\x0A");
  b.BE32(13).Str("IHDR").BE32(AW).BE32(AH).U8(ADepth).U8(AType).U8(0).U8(0).U8(0).BE32(0);
  b.Str(AExtra);
  b.BE32(0).Str("IEND").BE32(0);
  return b.S;
}

std::string PHYs(uint32_t AX, uint32_t AY, int AUnit) {
  TBytes b;
  b.BE32(9).Str("pHYs").BE32(AX).BE32(AY).U8(AUnit).BE32(0);
  return b.S;
}

// A JPEG with optional APP0 (unit, density) and APP1 Exif (resolution) and
// a frame header, padded to ATotal bytes.
std::string JPEG(int AW, int AH, int AApp0Unit, int AApp0Density, int AExifRes, size_t ATotal = 0) {
  TBytes b;
  b.U8(0xFF).U8(0xD8);
  if (AApp0Unit >= 0) {
    b.U8(0xFF).U8(0xE0).BE16(16).Str(std::string("JFIF\0", 5)).U8(1).U8(1).U8(AApp0Unit);
    b.BE16(AApp0Density).BE16(AApp0Density).U8(0).U8(0);
  }
  if (AExifRes > 0) {
    TBytes t;  // little-endian TIFF block: XRes, YRes, unit inch
    t.Str("II").LE16(42).LE32(8).LE16(3);
    t.LE16(282).LE16(5).LE32(1).LE32(8 + 2 + 36 + 4);
    t.LE16(283).LE16(5).LE32(1).LE32(8 + 2 + 36 + 4 + 8);
    t.LE16(296).LE16(3).LE32(1).LE32(2);
    t.LE32(0).LE32(AExifRes).LE32(1).LE32(AExifRes).LE32(1);
    const std::string exif = std::string("Exif\0\0", 6) + t.S;
    b.U8(0xFF).U8(0xE1).BE16(uint32_t(exif.size() + 2)).Str(exif);
  }
  b.U8(0xFF).U8(0xC0).BE16(17).U8(8).BE16(AH).BE16(AW).U8(3).Zeros(9);
  b.U8(0xFF).U8(0xDA).BE16(12).Zeros(10);
  if (ATotal > b.Size() + 2) b.Zeros(ATotal - b.Size() - 2);
  b.U8(0xFF).U8(0xD9);
  return b.S;
}

std::string BMP(int32_t AW, int32_t AH, uint32_t AHeaderSize, uint32_t AColorSpace, int32_t APpm) {
  TBytes b;
  b.Str("BM").LE32(0).LE32(0).LE32(14 + AHeaderSize);
  b.LE32(AHeaderSize).LE32(uint32_t(AW)).LE32(uint32_t(AH)).LE16(1).LE16(24).LE32(0).LE32(0);
  b.LE32(uint32_t(APpm)).LE32(uint32_t(APpm)).LE32(0).LE32(0);
  if (AHeaderSize > 40) {
    b.LE32(0).LE32(0).LE32(0).LE32(0).LE32(AColorSpace);
    b.Zeros(AHeaderSize - 60);
  }
  b.Zeros(16);
  return b.S;
}

}  // namespace

TEST(ImageInfo, ConvertedFixturesAgreeWithIdentify) {
  ASSERT_TRUE(HaveConvert()) << "ImageMagick convert/identify are not installed";
  TTempDir dir;
  struct TCase {
    std::string Ext, ConvertArgs;
    TImageInfoFormat Format;
    int32_t Depth;  // -1: not checked
    int32_t Model;  // -1: not checked
  };
  const TCase cases[] = {
      {"png", "-size 37x23 xc:red -alpha set -channel A -evaluate set 50% +channel -depth 8 -define png:color-type=6", iifPNG, 32, 1},
      {"gif", "-size 37x23 xc:red", iifGIF, -1, 1},
      {"bmp", "-size 37x23 xc:red -type TrueColor", iifBMP, 24, -1},
      {"jpg", "-size 37x23 xc:red -density 300 -units PixelsPerInch", iifJPG, 24, -1},
      {"tif", "-size 37x23 xc:red -type TrueColor", iifTIFF, 24, 1},
      {"tga", "-size 37x23 xc:red -type TrueColor", iifTGA, 24, 1},
      {"ppm", "-size 37x23 xc:red", iifPPM, 24, 1},
      {"pgm", "-size 37x23 xc:gray", iifPGM, 8, 7},
      {"pbm", "-size 37x23 xc:black", iifPBM, 1, 8},
      {"webp", "-size 37x23 xc:red -define webp:lossless=true", iifWEBP, 24, 1},
      {"webp", "-size 37x23 xc:red -quality 50", iifWEBP, 24, -1},
      {"xpm", "-size 37x23 xc:red", iifXPM, -1, -1},
      {"xbm", "-size 37x23 xc:black", iifXBM, 1, 8},
      {"jp2", "-size 37x23 xc:red", iifJ2K, 8, 1},
      {"psd", "-size 37x23 xc:red", iifPSD, 8, 1},
  };
  int n = 0;
  for (const TCase& c : cases) {
    const std::string name = dir.File("img" + std::to_string(n++) + "." + c.Ext);
    Shell("convert " + c.ConvertArgs + " -depth 8 " + name + " 2>/dev/null");
    ASSERT_FALSE(ReadFile(name).empty()) << "convert made no " << name;
    SCOPED_TRACE(name);
    const std::string id = Shell("identify -format '%w %h' '" + name + "[0]' 2>/dev/null");
    TImageInfo info(name);
    EXPECT_EQ(std::to_string(info.Width) + " " + std::to_string(info.Height), id);
    EXPECT_EQ(info.Format, c.Format);
    EXPECT_EQ(info.ImageCount, 1);
    if (c.Depth >= 0) {
      EXPECT_EQ(info.ColorDepth, c.Depth);
    }
    if (c.Model >= 0) {
      EXPECT_EQ(info.ColorModel, c.Model);
    }
    EXPECT_EQ(info.Error, "");
    EXPECT_EQ(info.AspectRatioStr, "37:23");
    if (c.Ext == "jpg") {
      EXPECT_EQ(info.ResolutionX, 300);
      EXPECT_EQ(info.ResolutionUnit, resolutionUnitInch);
    }
  }
}

TEST(ImageInfo, AnimatedGifCountsFramesAndMultiPageTiff) {
  ASSERT_TRUE(HaveConvert()) << "ImageMagick convert/identify are not installed";
  TTempDir dir;
  const std::string gif = dir.File("anim.gif"), tif = dir.File("pages.tif");
  Shell("convert -size 10x8 xc:red xc:blue xc:green " + gif + " 2>/dev/null");
  Shell("convert -size 10x8 xc:red xc:blue " + tif + " 2>/dev/null");
  TImageInfo g(gif), t(tif);
  EXPECT_EQ(g.ImageCount, std::stoi(Shell("identify " + gif + " | wc -l")));
  EXPECT_EQ(t.ImageCount, 2);
  EXPECT_EQ(t.Width, 10);
}

TEST(ImageInfo, ChoosesReaderByExtensionThenBySignature) {
  TTempDir dir;
  // A PNG named .jpg: the JPEG reader fails, the signature finds PNG.
  WriteFile(dir.File("a.jpg"), PNGHeader(1920, 1080, 8, 6));
  TImageInfo a(dir.File("a.jpg"));
  EXPECT_TRUE(a.ReadFromFile(dir.File("a.jpg")));
  EXPECT_EQ(a.Format, iifPNG);
  EXPECT_EQ(a.ColorDepth, 32);
  EXPECT_EQ(a.ColorModel, 1);
  EXPECT_DOUBLE_EQ(a.AspectRatioFactor, 1920.0 / 1080.0);
  EXPECT_EQ(a.AspectRatioStr, "16:9");
  // Portrait gives the same ratio, larger term first.
  WriteFile(dir.File("p.png"), PNGHeader(1080, 1920, 8, 2));
  TImageInfo p(dir.File("p.png"));
  EXPECT_EQ(p.AspectRatioStr, "16:9");
  EXPECT_EQ(p.ColorDepth, 24);
  // A BMP named .dib is found by its signature.
  WriteFile(dir.File("b.dib"), BMP(640, -480, 40, 0, 2835));
  TImageInfo b(dir.File("b.dib"));
  EXPECT_EQ(b.Format, iifBMP);
  EXPECT_EQ(b.Height, 480);
  EXPECT_EQ(b.ResolutionX, 72);
  EXPECT_EQ(b.ColorModel, 1);
}

TEST(ImageInfo, FailuresLeaveNoErrorTextAndKeepTag) {
  TTempDir dir;
  TImageInfo info;
  info.Tag = 5;
  EXPECT_FALSE(info.ReadFromFile(dir.File("missing.png")));
  EXPECT_EQ(info.FileName, "");
  EXPECT_EQ(info.Error, "");
  EXPECT_EQ(info.Tag, 5);
  WriteFile(dir.File("short.xyz"), std::string(14, 'x'));
  EXPECT_FALSE(info.ReadFromFile(dir.File("short.xyz")));
  EXPECT_EQ(info.Format, iifUnknow);
  EXPECT_EQ(info.Error, "");
  EXPECT_EQ(info.FileName, dir.File("short.xyz"));
  EXPECT_EQ(info.Tag, 5);
  // A folder is not an image file.
  EXPECT_FALSE(info.ReadFromFile(dir.Path));
  EXPECT_EQ(info.Width, 0);
}

TEST(ImageInfo, DetectImageFormatSignatures) {
  TTempDir dir;
  struct TCase {
    std::string Bytes;
    TImageInfoFormat Format;
  };
  const std::string pad(16, '\0');
  const TCase cases[] = {
      {"GIF87b" + pad, iifUnknow},
      {"GIF89a" + pad, iifGIF},
      {std::string("\x00\x00\x00\x0C" "JXL \x0D\x0A\x87\x0A", 12) + pad, iifJXL},
      {"\xFF\x0A" + pad, iifJXL},
      {"\xFF\xD8\xFF" + pad, iifJPG},
      {std::string("\x00\x00\x01\x00\x01\x00", 6) + pad, iifICO},
      {std::string("\x00\x00\x02\x00\x01\x00", 6) + pad, iifCUR},
      {std::string("\x00\x00\x00\x18" "ftypheic", 12) + pad, iifHEIF},
      {std::string("\x00\x00\x00\x18" "ftypmif1", 12) + pad, iifHEIC},
      {std::string("\x00\x00\x00\x18" "ftypavif", 12) + pad, iifAVIF},
      {std::string("\x00\x00\x00\x18" "ftypcrx ", 12) + pad, iifCR3},
      {std::string("RIFF\x10\x00\x00\x00WEBP", 12) + pad, iifWEBP},
      {"P7" + pad, iifPAM},
      {"Pf" + pad, iifPFM},
      {"P9" + pad, iifUnknow},
      {"/* XPM */" + pad, iifXPM},
      {"! XPM2" + pad, iifXPM},
      {"II*" + std::string(1, '\0') + pad, iifTIFF},
      {"icns" + pad, iifICNS},
      {"\x8AMNG\x0D\x0A\x1A\x0A" + pad, iifMNG},
      {"8BPS" + pad, iifPSD},
      {"BM", iifUnknow},  // shorter than 15 bytes
  };
  int n = 0;
  for (const TCase& c : cases) {
    const std::string name = dir.File("d" + std::to_string(n++));
    WriteFile(name, c.Bytes);
    EXPECT_EQ(DetectImageFormat(name), c.Format) << n;
  }
  EXPECT_EQ(ColorModelToStr(9), "Palette");
  EXPECT_EQ(ColorModelToStr(18), "ProfileEmbedded");
  EXPECT_EQ(ColorModelToStr(0), "Unknown");
  EXPECT_EQ(ColorModelToStr(19), "Unknown");
}

TEST(ImageInfo, JpegResolutionAndQuality) {
  TTempDir dir;
  // JFIF first: Exif is read only while the unit is unknown or X is 0 or 1.
  WriteFile(dir.File("a.jpg"), JPEG(100, 50, 1, 72, 300));
  TImageInfo a(dir.File("a.jpg"));
  EXPECT_TRUE(a.ReadFromFile(dir.File("a.jpg")));
  EXPECT_EQ(a.ResolutionX, 72);
  EXPECT_EQ(a.ResolutionUnit, resolutionUnitInch);
  WriteFile(dir.File("b.jpg"), JPEG(100, 50, 0, 1, 300));
  TImageInfo b(dir.File("b.jpg"));
  EXPECT_EQ(b.ResolutionX, 300);
  EXPECT_EQ(b.ResolutionY, 300);
  EXPECT_EQ(b.ResolutionUnit, resolutionUnitInch);
  EXPECT_EQ(b.Width, 100);
  EXPECT_EQ(b.Height, 50);
  EXPECT_EQ(b.ColorDepth, 24);
  // 680000 / (2000000 / 1.7) x 100 = 57.8
  WriteFile(dir.File("q.jpg"), JPEG(2000, 1000, -1, 0, 0, 680000));
  TImageInfo q(dir.File("q.jpg"));
  EXPECT_EQ(q.Quality, 58);
  // A frame of 0 x 0 ends without a quality estimate.
  WriteFile(dir.File("z.jpg"), JPEG(0, 0, -1, 0, 0));
  TImageInfo z(dir.File("z.jpg"));
  EXPECT_EQ(z.Quality, 0);
  // A segment whose length is smaller than its header: the scan still ends.
  TBytes bad;
  bad.U8(0xFF).U8(0xD8).U8(0xFF).U8(0xE2).BE16(0).U8(0xFF).U8(0xE2).BE16(1).Zeros(32);
  WriteFile(dir.File("bad.jpg"), bad.S);
  TImageInfo c(dir.File("bad.jpg"));
  EXPECT_FALSE(c.ReadFromFile(dir.File("bad.jpg")));
}

TEST(ImageInfo, PngBmpGifTiffHeaders) {
  TTempDir dir;
  WriteFile(dir.File("a.png"), PNGHeader(10, 10, 8, 3, PHYs(2835, 2835, 1)));
  TImageInfo a(dir.File("a.png"));
  EXPECT_EQ(a.ResolutionX, 72);
  EXPECT_EQ(a.ResolutionUnit, resolutionUnitInch);
  EXPECT_EQ(a.ColorModel, 9);
  WriteFile(dir.File("b.png"), PNGHeader(10, 10, 8, 3, PHYs(2835, 2835, 0)));
  TImageInfo b(dir.File("b.png"));
  EXPECT_EQ(b.ResolutionX, 0);
  EXPECT_EQ(b.ResolutionUnit, resolutionUnitUnknown);

  WriteFile(dir.File("s.bmp"), BMP(4, 4, 124, 0x73524742, 0));
  EXPECT_EQ(TImageInfo(dir.File("s.bmp")).ColorModel, 1);
  WriteFile(dir.File("m.bmp"), BMP(4, 4, 124, 0x4D424544, 0));
  EXPECT_EQ(TImageInfo(dir.File("m.bmp")).ColorModel, 18);
  // An extended header cut short: False, the size stays.
  std::string cut = BMP(4, 6, 124, 0, 0).substr(0, 60);
  WriteFile(dir.File("c.bmp"), cut);
  TImageInfo c(dir.File("c.bmp"));
  EXPECT_FALSE(c.ReadFromFile(dir.File("c.bmp")));
  EXPECT_EQ(c.Width, 4);
  EXPECT_EQ(c.AspectRatioStr, "3:2");

  TBytes gif;
  gif.Str("GIF87a").LE16(3).LE16(2).U8(0x87).U8(0).U8(0).Zeros(3 * 256);
  gif.U8(0x2C).LE16(0).LE16(0).LE16(3).LE16(2).U8(0).U8(0x3B);
  WriteFile(dir.File("g.gif"), gif.S);
  TImageInfo g(dir.File("g.gif"));
  EXPECT_EQ(g.ColorDepth, 8);
  EXPECT_EQ(g.ImageCount, 1);

  // Big-endian TIFF with two directories; then a chain that loops.
  TBytes t;
  t.Str("MM").BE16(42).BE32(8);
  t.BE16(2).BE16(256).BE16(3).BE32(1).BE32(7u << 16).BE16(257).BE16(4).BE32(1).BE32(5).BE32(38);
  t.BE16(0).BE32(0);
  WriteFile(dir.File("t.tif"), t.S);
  TImageInfo ti(dir.File("t.tif"));
  EXPECT_EQ(ti.Width, 7);
  EXPECT_EQ(ti.Height, 5);
  EXPECT_EQ(ti.ImageCount, 2);
  std::string loop = t.S;
  loop[loop.size() - 1] = 38;  // the second directory points to itself
  WriteFile(dir.File("loop.tif"), loop);
  TImageInfo tl(dir.File("loop.tif"));
  // The loop ends at the directory met again: the file is damaged, the read
  // fails, and the fields of the first directory stay.
  EXPECT_FALSE(tl.ReadFromFile(dir.File("loop.tif")));
  EXPECT_NE(tl.Format, iifTIFF);
  EXPECT_EQ(tl.Width, 7);
  EXPECT_EQ(tl.Height, 5);
}

TEST(ImageInfo, PnmWebpTgaHeaders) {
  TTempDir dir;
  WriteFile(dir.File("a.ppm"), "P6\n# comment\n640 480\n255\n" + std::string(32, '\xFF'));
  TImageInfo a(dir.File("a.ppm"));
  EXPECT_EQ(a.Format, iifPPM);
  EXPECT_EQ(a.Width, 640);
  EXPECT_EQ(a.Height, 480);
  EXPECT_EQ(a.ColorDepth, 24);
  EXPECT_EQ(a.ColorModel, 1);
  WriteFile(dir.File("b.ppm"), "P6\n640 480\n65535\n" + std::string(32, '\x01'));
  EXPECT_EQ(TImageInfo(dir.File("b.ppm")).ColorDepth, 32);
  WriteFile(dir.File("c.pam"), "P7\nWIDTH 640\nHEIGHT 480\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n");
  TImageInfo c(dir.File("c.pam"));
  EXPECT_EQ(c.Width, 640);
  EXPECT_EQ(c.Height, 480);
  EXPECT_EQ(c.ColorDepth, 3);

  TBytes w;  // lossless 1 x 1: both 14-bit fields 0
  w.Str("RIFF").LE32(24).Str("WEBP").Str("VP8L").LE32(5).U8(0x2F).Zeros(11);
  WriteFile(dir.File("w.webp"), w.S);
  TImageInfo wi(dir.File("w.webp"));
  EXPECT_EQ(wi.Width, 1);
  EXPECT_EQ(wi.Height, 1);
  EXPECT_EQ(wi.ColorModel, 1);

  TBytes t;
  t.U8(0).U8(0).U8(10).Zeros(9).LE16(20).LE16(10).U8(24).U8(0);
  WriteFile(dir.File("t.tga"), t.S);
  TImageInfo ti(dir.File("t.tga"));
  EXPECT_EQ(ti.ColorModel, 1);
  EXPECT_EQ(ti.Width, 20);
  EXPECT_EQ(ti.ColorDepth, 24);
}

TEST(ImageInfo, UnreadableFileGivesErrorText) {
  // Root reads any file, so the read runs in a child that is an unprivileged user.
  TTempDir dir;
  const std::string name = dir.File("locked.png");
  WriteFile(name, std::string(64, 'x'));
  ::chmod(name.c_str(), 0);
  VxOpenForOthers(dir.Path);
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              TImageInfo info(name);
              c.Expect(!info.ReadFromFile(name), "the unreadable file fails");
              c.Expect(info.Error.rfind("Error [EFOpenError]: ", 0) == 0, "error text: " + info.Error);
            }),
            "");
}

// Every read starts from nothing: one reader object reads each sample after
// each other one and gives what a fresh object gives for it. Among the
// samples, files a reader starts on and then refuses, whose first bytes name
// no format: an XBM with a width and no height (the reader had taken the
// width and counted an image) and a PNG named file holding text. A refused
// file of no format keeps nothing (a fresh object neither): without the
// reset after a refusal the XBM kept 64 pixels and one image, and without
// the reset at the start of a read a GIF read after a PNG kept its 72 dpi.
TEST(ImageInfo, EveryReadStartsFromNothing) {
  TTempDir dir;
  TBytes gif;
  gif.Str("GIF87a").LE16(3).LE16(2).U8(0x87).U8(0).U8(0).Zeros(3 * 256);
  gif.U8(0x2C).LE16(0).LE16(0).LE16(3).LE16(2).U8(0).U8(0x3B);
  TBytes tga;
  tga.U8(0).U8(0).U8(10).Zeros(9).LE16(20).LE16(10).U8(24).U8(0);
  const std::vector<std::pair<std::string, std::string>> samples = {
      {"a.png", PNGHeader(10, 20, 8, 3, PHYs(2835, 2835, 1))},
      {"b.jpg", JPEG(40, 30, 1, 96, 300)},
      {"c.bmp", BMP(4, 6, 124, 0x73524742, 3780)},
      {"cut.bmp", BMP(4, 6, 124, 0, 0).substr(0, 60)},
      {"d.gif", gif.S},
      {"e.ppm", "P6\n# comment\n640 480\n255\n" + std::string(32, '\xFF')},
      {"f.tga", tga.S},
      {"width-only.xbm", "#define x_width 64\n/* no height */\nstatic char x_bits[] = {0x00};\n"},
      {"text.png", "This is a text, not a picture.\n"},
  };
  auto facts = [](const TImageInfo& I) {
    char b[512];
    std::snprintf(b, sizeof b, "format %d, %d x %d, depth %d, model %d, res %d/%d unit %d, images %d, quality %d, "
                  "aspect %s %.4f, error \"%s\"",
                  int(I.Format), I.Width, I.Height, I.ColorDepth, I.ColorModel, I.ResolutionX, I.ResolutionY,
                  int(I.ResolutionUnit), I.ImageCount, I.Quality, I.AspectRatioStr.c_str(), I.AspectRatioFactor,
                  I.Error.c_str());
    return std::string(b);
  };
  std::vector<std::string> paths, fresh;
  for (const auto& [name, bytes] : samples) {
    paths.push_back(dir.File(name));
    WriteFile(paths.back(), bytes);
    TImageInfo f;
    f.ReadFromFile(paths.back());
    fresh.push_back(facts(f));
  }
  // The refused files of no format hold nothing.
  for (const size_t i : {samples.size() - 2, samples.size() - 1}) {
    TImageInfo f;
    EXPECT_FALSE(f.ReadFromFile(paths[i]));
    EXPECT_EQ(fresh[i], facts(TImageInfo())) << samples[i].first;
  }
  for (size_t a = 0; a < paths.size(); ++a)
    for (size_t b = 0; b < paths.size(); ++b) {
      TImageInfo o;
      o.ReadFromFile(paths[a]);
      o.ReadFromFile(paths[b]);
      EXPECT_EQ(facts(o), fresh[b]) << samples[b].first << " read after " << samples[a].first;
    }
}
