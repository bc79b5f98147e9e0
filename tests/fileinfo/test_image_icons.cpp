// Icons (ICO, CUR, ICNS), box-structured formats (JPEG 2000, JPEG XL, HEIF
// family) and text formats (XBM, XPM).
#include <gtest/gtest.h>

#include "QNKImageInfo.h"
#include "test_image_util.h"

using namespace imgtest;

namespace {

std::string PNGBytes(uint32_t AW, uint32_t AH, int ADepth, int AType) {
  TBytes b;
  b.Str("\x89PNG\x0D\x0A\x1A\x0A");
  b.BE32(13).Str("IHDR").BE32(AW).BE32(AH).U8(ADepth).U8(AType).U8(0).U8(0).U8(0).BE32(0);
  b.BE32(0).Str("IEND").BE32(0);
  return b.S;
}

std::string JP2Sig() { return std::string("\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A", 12); }

// Bits of a JPEG XL size header, least significant bit first.
struct TBitWriter {
  std::vector<uint8_t> Bytes;
  size_t Pos = 0;
  void Put(uint32_t AValue, int ACount) {
    for (int i = 0; i < ACount; ++i, ++Pos) {
      if (Pos / 8 >= Bytes.size()) Bytes.push_back(0);
      if ((AValue >> i) & 1) Bytes[Pos / 8] |= uint8_t(1u << (Pos % 8));
    }
  }
  std::string Str() const { return std::string(Bytes.begin(), Bytes.end()) + std::string(16, '\0'); }
};

}  // namespace

TEST(ImageIcons, IcoFromConvertAndPngNamedIco) {
  TTempDir dir;
  ASSERT_TRUE(HaveConvert()) << "ImageMagick convert/identify are not installed";
  {
    const std::string ico = dir.File("multi.ico");
    Shell("convert -size 64x64 xc:red -define icon:auto-resize=16,48,32 " + ico + " 2>/dev/null");
    ASSERT_FALSE(ReadFile(ico).empty()) << "convert made no icon";
    {
      TImageInfo i(ico);
      EXPECT_EQ(i.Format, iifICO);
      EXPECT_EQ(i.Width, 48);
      EXPECT_EQ(i.Height, 48);
      EXPECT_EQ(i.ImageCount, 3);
      EXPECT_EQ(i.ImageCount, std::stoi(Shell("identify " + ico + " | wc -l")));
      EXPECT_GT(i.ColorDepth, 0);
    }
  }
  // A PNG named .ico: the icon reader refuses it, the signature finds PNG.
  WriteFile(dir.File("png.ico"), PNGBytes(20, 10, 8, 6));
  TImageInfo p(dir.File("png.ico"));
  EXPECT_EQ(p.Format, iifPNG);
  EXPECT_EQ(p.Width, 20);
  // A cursor with a bitmap image of 32 bits and a PNG image of 256 pixels.
  TBytes cur;
  cur.LE16(0).LE16(2).LE16(2);
  cur.U8(32).U8(32).U8(0).U8(0).LE16(1).LE16(1).LE32(40).LE32(38);
  const std::string png = PNGBytes(256, 256, 8, 2);
  cur.U8(0).U8(0).U8(0).U8(0).LE16(1).LE16(1).LE32(uint32_t(png.size())).LE32(78);
  cur.LE32(40).LE32(32).LE32(64).LE16(1).LE16(32).Zeros(24);
  cur.Str(png);
  WriteFile(dir.File("c.cur"), cur.S);
  TImageInfo c(dir.File("c.cur"));
  EXPECT_EQ(c.Format, iifCUR);
  EXPECT_EQ(c.Width, 256);
  EXPECT_EQ(c.ColorDepth, 24);
  EXPECT_EQ(c.ImageCount, 2);
  // An entry whose data lie outside the file: not an icon.
  std::string broken = cur.S.substr(0, 60);
  WriteFile(dir.File("b.cur"), broken);
  EXPECT_EQ(TImageInfo(dir.File("b.cur")).Format, iifUnknow);
}

TEST(ImageIcons, IcnsElements) {
  TTempDir dir;
  const std::string png = PNGBytes(256, 256, 8, 6);
  TBytes b;
  b.Str("icns").BE32(0);
  b.Str("is32").BE32(8 + 4).Zeros(4);
  b.Str("s8mk").BE32(8 + 4).Zeros(4);
  b.Str("ic08").BE32(uint32_t(8 + png.size())).Str(png);
  b.Str("zzzz").BE32(8);
  WriteFile(dir.File("a.icns"), b.S);
  TImageInfo a(dir.File("a.icns"));
  EXPECT_EQ(a.Format, iifICNS);
  EXPECT_EQ(a.Width, 256);
  EXPECT_EQ(a.Height, 256);
  EXPECT_EQ(a.ColorDepth, 32);
  EXPECT_EQ(a.ColorModel, 1);
  EXPECT_EQ(a.ImageCount, 3);
  // With a table of contents; and an element of length 0 ends the walk.
  TBytes t;
  t.Str("icns").BE32(0).Str("TOC ").BE32(8 + 16).Str("il32").BE32(20).Str("it32").BE32(20);
  t.Str("il32").BE32(20).Zeros(12).Str("it32").BE32(20).Zeros(12);
  WriteFile(dir.File("t.icns"), t.S);
  TImageInfo ti(dir.File("t.icns"));
  EXPECT_EQ(ti.Width, 128);
  EXPECT_EQ(ti.ImageCount, 2);
  TBytes z;
  z.Str("icns").BE32(0).Str("il32").BE32(0).Zeros(16);
  WriteFile(dir.File("z.icns"), z.S);
  EXPECT_EQ(TImageInfo(dir.File("z.icns")).ImageCount, 1);
}

TEST(ImageIcons, Jpeg2000Boxes) {
  TTempDir dir;
  TBytes ihdr, res, colr;
  ihdr.BE32(300).BE32(400).BE16(3).U8(7).U8(7).U8(0).U8(0);
  res.BE32(18).Str("resc").BE16(11811).BE16(1).BE16(11811).BE16(1).U8(0).U8(0);
  colr.U8(1).U8(0).U8(0).BE32(16);
  const std::string jp2 = JP2Sig() + Box("ftyp", "jp2 " + std::string(8, '\0')) +
                          Box("jp2h", Box("ihdr", ihdr.S) + Box("colr", colr.S) + Box("res ", res.S)) +
                          Box("jp2c", std::string(16, 'x'));
  WriteFile(dir.File("a.jp2"), jp2);
  TImageInfo a(dir.File("a.jp2"));
  EXPECT_EQ(a.Format, iifJ2K);
  EXPECT_EQ(a.Width, 400);
  EXPECT_EQ(a.Height, 300);
  EXPECT_EQ(a.ColorDepth, 8);
  EXPECT_EQ(a.ColorModel, 1);
  EXPECT_EQ(a.ResolutionX, 300);
  EXPECT_EQ(a.ResolutionY, 300);
  EXPECT_EQ(a.ImageCount, 1);
  EXPECT_EQ(a.Quality, 100);
  // A JPM with three pages.
  const std::string jpm = JP2Sig() + Box("ftyp", "jpm " + std::string(8, '\0')) +
                          Box("mhdr", std::string("\0\0\0\x03", 4) + std::string(4, '\0')) +
                          Box("ihdr", ihdr.S) + Box("page", std::string(8, 'y'));
  WriteFile(dir.File("b.jpm"), jpm);
  TImageInfo b(dir.File("b.jpm"));
  EXPECT_EQ(b.ImageCount, 3);
  EXPECT_EQ(b.Width, 400);
  // Another brand is refused.
  WriteFile(dir.File("c.jp2"), JP2Sig() + Box("ftyp", "xxxx" + std::string(8, '\0')) + Box("jp2h", Box("ihdr", ihdr.S)));
  EXPECT_FALSE(TImageInfo().ReadFromFile(dir.File("c.jp2")));
}

// Only a box length of 0 ends the box walks: a length of 1 to 7 moves the
// walk on by that many bytes, to the box behind it.
TEST(ImageIcons, ShortBoxLengthsDoNotEndTheWalks) {
  TTempDir dir;
  TBytes ihdr, res;
  ihdr.BE32(300).BE32(400).BE16(3).U8(7).U8(7).U8(0).U8(0);
  // A zero denominator gives no resolution.
  res.BE32(18).Str("resc").BE16(11811).BE16(0).BE16(11811).BE16(0).U8(0).U8(0);
  // A top-level box of length 4, then "jp2h", which starts with a box of
  // length 5 before its "ihdr".
  const std::string jp2 = JP2Sig() + Box("ftyp", "jp2 " + std::string(8, '\0')) + std::string("\0\0\0\x04", 4) +
                          Box("jp2h", std::string("\0\0\0\x05X", 5) + Box("ihdr", ihdr.S) + Box("res ", res.S)) +
                          Box("jp2c", std::string(16, 'x'));
  WriteFile(dir.File("a.jp2"), jp2);
  TImageInfo a(dir.File("a.jp2"));
  EXPECT_EQ(a.Format, iifJ2K);
  EXPECT_EQ(a.Width, 400);
  EXPECT_EQ(a.Height, 300);
  EXPECT_EQ(a.ResolutionX, 0);
  EXPECT_EQ(a.ResolutionY, 0);
  // JPEG XL: a box of length 4 between "ftyp" and the code stream.
  TBitWriter small;  // 64 x 64
  small.Put(1, 1);
  small.Put(7, 5);
  small.Put(1, 3);
  const std::string jxl = std::string("\x00\x00\x00\x0C" "JXL \x0D\x0A\x87\x0A", 12) +
                          Box("ftyp", "jxl " + std::string(8, '\0')) + std::string("\0\0\0\x04", 4) +
                          Box("jxlc", "\xFF\x0A" + small.Str());
  WriteFile(dir.File("b.jxl"), jxl);
  TImageInfo b(dir.File("b.jxl"));
  EXPECT_EQ(b.Format, iifJXL);
  EXPECT_EQ(b.Width, 64);
  EXPECT_EQ(b.Height, 64);
}

TEST(ImageIcons, JpegXLSizeHeader) {
  TTempDir dir;
  TBitWriter small;  // 64 x 64: small header, ratio 1
  small.Put(1, 1);
  small.Put(7, 5);
  small.Put(1, 3);
  WriteFile(dir.File("a.jxl"), "\xFF\x0A" + small.Str());
  TImageInfo a(dir.File("a.jxl"));
  EXPECT_EQ(a.Format, iifJXL);
  EXPECT_EQ(a.Width, 64);
  EXPECT_EQ(a.Height, 64);
  TBitWriter big;  // height 1080 in 13 bits, ratio 16:9
  big.Put(0, 1);
  big.Put(1, 2);
  big.Put(1079, 13);
  big.Put(5, 3);
  TBitWriter wide;  // 1000 x 30: explicit width in 13 bits
  wide.Put(0, 1);
  wide.Put(0, 2);
  wide.Put(29, 9);
  wide.Put(0, 3);
  wide.Put(1, 2);
  wide.Put(999, 13);
  const std::string boxed = std::string("\x00\x00\x00\x0C" "JXL \x0D\x0A\x87\x0A", 12) +
                            Box("ftyp", "jxl " + std::string(8, '\0')) + Box("jxlc", "\xFF\x0A" + big.Str());
  WriteFile(dir.File("b.jxl"), boxed);
  TImageInfo b(dir.File("b.jxl"));
  EXPECT_EQ(b.Width, 1920);
  EXPECT_EQ(b.Height, 1080);
  WriteFile(dir.File("c.bin"), "\xFF\x0A" + wide.Str());
  TImageInfo c(dir.File("c.bin"));
  EXPECT_EQ(c.Format, iifJXL);
  EXPECT_EQ(c.Width, 1000);
  EXPECT_EQ(c.Height, 30);
}

TEST(ImageIcons, XbmAndXpmTexts) {
  TTempDir dir;
  WriteFile(dir.File("a.xbm"),
            "#define img_width 16\n#define img_height 8\nstatic char img_bits[] = {\n0x00 };\n");
  TImageInfo a(dir.File("a.xbm"));
  EXPECT_EQ(a.Format, iifXBM);
  EXPECT_EQ(a.Width, 16);
  EXPECT_EQ(a.Height, 8);
  EXPECT_EQ(a.ImageCount, 1);
  const std::string xpm =
      "/* XPM */\nstatic char *x[] = {\n\"4 2 2 1\",\n\"a c #FF0000\",\n\"b c None\",\n\"abab\",\n\"baba\"};\n";
  WriteFile(dir.File("b.xpm"), xpm);
  TImageInfo b(dir.File("b.xpm"));
  EXPECT_EQ(b.ColorModel, 1);
  EXPECT_EQ(b.ColorDepth, 32);
  EXPECT_EQ(b.Width, 4);
  const std::string named =
      "/* XPM */\nstatic char *x[] = {\n\"4 2 2 1\",\n\"a c red\",\n\"  c blue\",\n\"abab\",\n\"baba\"};\n";
  WriteFile(dir.File("c.xpm"), named);
  TImageInfo c(dir.File("c.xpm"));
  EXPECT_EQ(c.ColorModel, 9);
  EXPECT_EQ(c.ColorDepth, 0);
  WriteFile(dir.File("d.xpm"), "! XPM2\n3 5 1 1\na c #000000\nabc\n");
  TImageInfo d(dir.File("d.xpm"));
  EXPECT_EQ(d.Width, 3);
  EXPECT_EQ(d.Height, 5);
  EXPECT_EQ(d.ColorDepth, 24);
}

TEST(ImageIcons, HeifFamilyByBrand) {
  TTempDir dir;
  TBytes ispe;
  ispe.Zeros(4).BE32(40).BE32(30);
  const std::string meta = Box("meta", std::string(4, '\0') + Box("iprp", Box("ipco", Box("ispe", ispe.S))));
  struct TCase {
    std::string Brand;
    TImageInfoFormat Format;
  };
  // The program's names: the brand "heic" is its HEIF format, "mif1" its HEIC.
  for (const TCase& c : {TCase{"heic", iifHEIF}, TCase{"mif1", iifHEIC}, TCase{"avif", iifAVIF}}) {
    const std::string name = dir.File("x_" + c.Brand + ".heic");
    WriteFile(name, Box("ftyp", c.Brand + std::string(4, '\0') + c.Brand) + meta + Box("mdat", std::string(16, 'x')));
    TImageInfo i(name);
    EXPECT_EQ(i.Format, c.Format) << c.Brand;
    EXPECT_EQ(i.Width, 40);
    EXPECT_EQ(i.ImageCount, 1);
    EXPECT_EQ(i.ResolutionUnit, resolutionUnitInch);
  }
  ASSERT_TRUE(HaveConvert()) << "ImageMagick convert/identify are not installed";
  {
    // ImageMagick writes HEIC with the "heic" brand and AVIF with "avif";
    // exiftool names the brand and the size.
    ASSERT_FALSE(Shell("command -v exiftool").empty()) << "exiftool is not installed";
    for (const auto& [ext, format] : {std::pair{std::string("avif"), iifAVIF}, std::pair{std::string("heic"), iifHEIF}}) {
      const std::string name = dir.File("real." + ext);
      Shell("convert -size 128x64 xc:red " + name + " 2>/dev/null");
      ASSERT_FALSE(ReadFile(name).empty()) << "convert made no " << ext;
      TImageInfo i(name);
      EXPECT_EQ(Shell("exiftool -s3 -n -MajorBrand " + name), ext + "\n");
      EXPECT_EQ(i.Format, format) << ext;
      EXPECT_EQ(std::to_string(i.Width) + " " + std::to_string(i.Height),
                Shell("identify -format '%w %h' " + name + " 2>/dev/null"))
          << ext;
      EXPECT_EQ(std::to_string(i.Width) + " " + std::to_string(i.Height) + "\n",
                Shell("exiftool -s3 -n -p '$ImageWidth $ImageHeight' " + name))
          << ext;
    }
  }
}
