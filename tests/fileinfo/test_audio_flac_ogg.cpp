// FLAC metadata (native and Ogg FLAC), the buffered stream, and the Ogg
// reader for Vorbis, Opus, Speex and Theora.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "QNKAudioInfoFLAC.h"
#include "QNKMediaInfoOGG.h"
#include "audio_fixtures.h"

using namespace audiofix;

static std::string StreamInfo(uint32_t ARate, int AChannels, int ABits, uint32_t ASamples) {
  std::string s = BE16(4096) + BE16(4096) + BE24(0) + BE24(0);
  s += char(ARate >> 12);
  s += char((ARate >> 4) & 0xFF);
  s += char(((ARate & 0xF) << 4) | ((AChannels - 1) << 1) | ((ABits - 1) >> 4));
  s += char(((ABits - 1) & 0xF) << 4);
  return s + BE32(ASamples) + Zeros(16);
}
static std::string Block(int AType, bool ALast, const std::string& AData) {
  return std::string(1, char(AType | (ALast ? 0x80 : 0))) + BE24(uint32_t(AData.size())) + AData;
}

TEST(FlacTag, NativeWithID3CommentsPictureAndPadding) {
  TTempDir dir;
  std::string meta = "fLaC" + Block(0, false, StreamInfo(44100, 2, 16, 441000)) +
                     Block(4, false, VorbisComments("vendor", {"title=lower", "TITLE=Upper", "COMMENT=a\tb\nc",
                                                               "noequals", "ARTIST=Band"})) +
                     Block(6, false, std::string(300, 'P')) + Block(3, false, std::string(18, 'S')) +
                     Block(1, true, Zeros(100));
  std::string id3 = ID3v2(3, ID3Frame(3, "TIT2", std::string("\0x", 2)));
  std::string file = id3 + meta;
  size_t audioOffset = file.size();
  file += std::string(100000 - file.size(), 'A');
  TFlacTag t;
  ASSERT_TRUE(t.ReadFromFile(dir.Write("a.flac", file)));
  EXPECT_EQ(t.Kind, 1);
  EXPECT_TRUE(t.IsValid());
  EXPECT_EQ(t.Title, "lower");  // both stored, the first wins
  EXPECT_EQ(t.Comments.size(), 4u);
  EXPECT_EQ(t.Comment, "a b\nc");
  EXPECT_EQ(t.Artist, "Band");
  EXPECT_EQ(t.Vendor, "vendor");
  EXPECT_EQ(t.PaddingSize, 100);
  EXPECT_TRUE(t.PaddingLast);
  EXPECT_EQ(t.Blocks.size(), 1u);  // the seek table; the picture is skipped
  EXPECT_EQ(t.SampleRate, 44100);
  EXPECT_EQ(t.BitsPerSample, 16);
  EXPECT_EQ(t.Channels(), aicStereo);
  EXPECT_DOUBLE_EQ(t.Duration(), 10.0);
  EXPECT_EQ(t.AudioDataOffset, int64_t(audioOffset));
  EXPECT_EQ(t.BitRate, int(std::nearbyint((100000.0 - audioOffset) / 1000 * 8 / 10)));
}

TEST(FlacTag, ResultCodes) {
  TFlacTag t;
  // Stream information as the only block: code 1, yet the values are filled.
  std::string only = "fLaC" + Block(0, true, StreamInfo(44100, 6, 24, 441000)) + std::string(1000000 - 42, 'A');
  TMemoryStream s1(only);
  EXPECT_EQ(t.ReadFromStream(s1, true, true), 1);
  EXPECT_TRUE(t.IsValid());
  EXPECT_EQ(t.Channels(), aicMultiChannel);
  EXPECT_EQ(t.BitRate, 800);  // (1000000 - 42) / 1000 * 8 / 10 = 799.97
  TMemoryStream empty;
  EXPECT_EQ(t.ReadFromStream(empty, true, true), 4);
  TMemoryStream junk(std::string(500, 'j'));
  EXPECT_EQ(t.ReadFromStream(junk, true, true), 8);
  std::string zeroRate = "fLaC" + Block(0, false, StreamInfo(0, 2, 16, 100)) + Block(1, true, Zeros(10));
  TMemoryStream s2(zeroRate);
  EXPECT_EQ(t.ReadFromStream(s2, false, true), 8);
  EXPECT_EQ(t.BitRate, 0);
  // A truncated file without a last block ends the loop at the stream's end.
  std::string trunc = "fLaC" + Block(0, false, StreamInfo(8000, 1, 8, 8000)) + Block(2, false, std::string(5, 'x'));
  TMemoryStream s3(trunc);
  EXPECT_EQ(t.ReadFromStream(s3, true, true), 0);
  EXPECT_FALSE(t.ReadFromFile("/nonexistent/x.flac"));
}

TEST(FlacTag, OggFlac) {
  std::string head = std::string("\x7F" "FLAC\x01\x00", 7) + BE16(1) + "fLaC" +
                     Block(0, false, StreamInfo(48000, 2, 16, 96000));
  ASSERT_EQ(head.size(), 51u);
  std::string comments = Block(4, true, VorbisComments("v", {"ARTIST=Ogg Band", "TITLE=Ogg Song"}));
  std::string file = OggPage(head, 0, 0, 2) + OggPage(comments.substr(0, 10), 0, 1) + OggPage(comments.substr(10), 0, 2) +
                     OggPage(std::string(500, 'a'), 96000, 3, 4);
  TMemoryStream s(file);
  TFlacTag t;
  ASSERT_EQ(t.ReadFromStream(s, false, true), 0);
  EXPECT_EQ(t.Kind, 2);
  EXPECT_EQ(t.Artist, "Ogg Band");
  EXPECT_EQ(t.Title, "Ogg Song");
  EXPECT_DOUBLE_EQ(t.Duration(), 2.0);

  std::string notFlac = std::string("\x7F" "ABCD\x02", 6) + Zeros(45);
  TMemoryStream s2(OggPage(notFlac, 0, 0));
  EXPECT_EQ(t.ReadFromStream(s2, false, true), 7);
}

TEST(BufferedStream, ReadSeekWriteMatchTheSource) {
  std::string data;
  for (int i = 0; i < 5000; ++i) data += char(i * 7);
  TMemoryStream src(data);
  {
    TBufferedStream b(src);
    char buf[3000];
    EXPECT_EQ(b.Read(buf, 1500), 1500);
    EXPECT_EQ(std::string(buf, 1500), data.substr(0, 1500));
    EXPECT_EQ(b.Seek(100, soFromCurrent), 1600);
    EXPECT_EQ(b.Read(buf, 3000), 3000);
    EXPECT_EQ(std::string(buf, 3000), data.substr(1600, 3000));
    EXPECT_EQ(b.Seek(10, soFromBeginning), 10);
    EXPECT_EQ(b.Read(buf, 5), 5);
    EXPECT_EQ(std::string(buf, 5), data.substr(10, 5));
    EXPECT_EQ(b.Seek(99999, soFromBeginning), 5000);
    EXPECT_EQ(b.Read(buf, 10), 0);
    b.SetPosition(4990);
    EXPECT_EQ(b.Write("0123456789ABCDEF", 16), 16);
    EXPECT_EQ(b.GetSize(), 5006);
  }
  EXPECT_EQ(src.Data().substr(4990), "0123456789ABCDEF");
}

static std::string VorbisIdent(uint8_t AChannels, uint32_t ARate, int32_t ANominal) {
  return std::string("\x01vorbis") + LE32(0) + char(AChannels) + LE32(ARate) + LE32(0) + LE32(uint32_t(ANominal)) +
         LE32(0) + char(0xB8) + char(1);
}

TEST(MediaInfoOGG, VorbisOpusSpeex) {
  TTempDir dir;
  std::string picture(2000, 'Q');
  std::string vorbis = OggPage(VorbisIdent(2, 44100, 128000), 0, 0, 2) +
                       OggPage("\x03vorbis" + VorbisComments("Xiph", {"TITLE=V Song", "artist=V Band",
                                                                      "METADATA_BLOCK_PICTURE=" + picture}) +
                                   "\x01" + "\x05vorbis-setup",
                               0, 1) +
                       OggPage(std::string(4000, 'd'), 441000, 2, 4);
  TMediaInfoOGG o;
  ASSERT_TRUE(o.ReadFromFile(dir.Write("v.ogg", vorbis)));
  EXPECT_EQ(o.StreamKind, 1);
  EXPECT_EQ(o.Title, "V Song");
  EXPECT_EQ(o.Artist, "V Band");
  EXPECT_EQ(o.BitRate(), 128);
  EXPECT_EQ(o.SampleRate(), 44100);
  EXPECT_EQ(o.Channels(), aicStereo);
  EXPECT_DOUBLE_EQ(o.Duration(), 10.0);
  EXPECT_EQ(o.Frames[2]->GetAsText(), "COVER ART BINARY 1.95 KB");
  EXPECT_EQ(o.SetupData.Data(), "\x05vorbis-setup");

  std::string opusHead = std::string("OpusHead\x01\x02", 10) + LE16(312) + LE32(44100) + LE16(0) + '\0';
  std::string opus = OggPage(opusHead, 0, 0, 2) + OggPage("OpusTags" + VorbisComments("o", {"ALBUM=O"}), 0, 1) +
                     OggPage(std::string(10000, 'd'), 480000, 2, 4);
  ASSERT_TRUE(o.ReadFromFile(dir.Write("o.opus", opus)));
  EXPECT_EQ(o.StreamKind, 2);
  EXPECT_EQ(o.Album, "O");
  EXPECT_DOUBLE_EQ(o.Duration(), 10.0);
  EXPECT_EQ(o.SampleRate(), 44100);
  EXPECT_EQ(o.BitRate(), int(std::nearbyint(double(opus.size() - o.HeaderEnd) / 10.0 / 125.0)));

  std::string speexHead = Pad("Speex   1.2", 28) + LE32(1) + LE32(80) + LE32(16000) + LE32(1) + LE32(4) + LE32(1) +
                          LE32(0) + LE32(320) + LE32(0) + LE32(1) + LE32(0) + LE32(0) + LE32(0);
  ASSERT_EQ(speexHead.size(), 80u);
  std::string speex = OggPage(speexHead, 0, 0, 2) + OggPage(VorbisComments("s", {"GENRE=Talk"}), 0, 1) +
                      OggPage(std::string(100, 'd'), 160000, 2, 4);
  ASSERT_TRUE(o.ReadFromFile(dir.Write("s.spx", speex)));
  EXPECT_EQ(o.StreamKind, 4);
  EXPECT_EQ(o.Genre, "Talk");
  EXPECT_EQ(o.Channels(), aicMono);
  EXPECT_DOUBLE_EQ(o.Duration(), 10.0);

  EXPECT_FALSE(o.ReadFromFile(dir.Write("n.ogg", std::string(100, 'n'))));
}

// The duration comes from the last page whose whole header the file holds:
// an Opus file of ten 1-second pages followed by the start of an eleventh
// page's header (a download cut short) lasts 10 s, whatever part of the
// header is there; the header's missing bytes were read as zeros (8 bytes
// gave 0.077 s and 237 kbit/s). A whole header gives its page's position
// although the page's data is missing; a page that ends no packet (position
// -1) and bytes "OggS" that are no page header (a version other than 0)
// are passed over as well.
TEST(MediaInfoOGG, TheLastPageIsTheLastWholeHeader) {
  TTempDir dir;
  std::string opus = OggPage(std::string("OpusHead\x01\x02", 10) + LE16(0) + LE32(48000) + LE16(0) + '\0', 0, 0, 2) +
                     OggPage("OpusTags" + VorbisComments("o", {}), 0, 1);
  for (uint32_t k = 1; k <= 10; ++k) opus += OggPage(std::string(2000, 'd'), 48000 * int64_t(k), k + 1);
  const std::string next = OggPage(std::string(2000, 'd'), 48000 * 11, 12);
  std::string noPacketEnd = OggPage(std::string(510, 'd'), -1, 12);
  std::string otherVersion = next;
  otherVersion[4] = 1;
  struct TCase {
    std::string Name, Tail;
    double Duration;
  };
  std::vector<TCase> cases;
  for (const size_t bytes : {1, 4, 5, 8, 13, 14, 20, 26})
    cases.push_back({"the next header's first " + std::to_string(bytes) + " bytes", next.substr(0, bytes), 10.0});
  cases.push_back({"the next page's whole header", next.substr(0, 27), 11.0});
  cases.push_back({"the whole next page", next, 11.0});
  cases.push_back({"a page that ends no packet", noPacketEnd, 10.0});
  cases.push_back({"a header of another version", otherVersion, 10.0});
  cases.push_back({"nothing more", "", 10.0});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = opus + c.Tail;
    TMediaInfoOGG o;
    ASSERT_TRUE(o.ReadFromFile(dir.Write("cut.opus", file)));
    EXPECT_EQ(o.StreamKind, 2);
    EXPECT_DOUBLE_EQ(o.Duration(), c.Duration);
    EXPECT_EQ(o.BitRate(), int(std::nearbyint(double(file.size() - o.HeaderEnd) / c.Duration / 125.0)));
  }
}

// A comment packet that goes on over several pages (a picture of 150,000
// bytes between the title and the artist): the pages that continue it (each
// of 255-byte lacing values alone) are part of the packet, and the fields
// behind the picture are read; the field lengths end where the packet ends.
TEST(MediaInfoOGG, CommentPacketOverSeveralPages) {
  TTempDir dir;
  const std::string packet = "OpusTags" + VorbisComments("o", {"TITLE=Long", "METADATA_BLOCK_PICTURE=" +
                                                                                 std::string(150000, 'P'),
                                                                "ARTIST=Behind"});
  auto continuedPage = [](const std::string& APayload, uint32_t ASeq, uint8_t AType) {
    // 255 bytes for each lacing value and none below 255: the packet goes on.
    return std::string("OggS") + '\0' + char(AType) + LE64(0) + LE32(1234) + LE32(ASeq) + LE32(0) +
           char(APayload.size() / 255) + std::string(APayload.size() / 255, '\xFF') + APayload;
  };
  const size_t page = 255 * 250;
  std::string file = OggPage(std::string("OpusHead\x01\x02", 10) + LE16(312) + LE32(48000) + LE16(0) + '\0', 0, 0, 2);
  file += continuedPage(packet.substr(0, page), 1, 0) + continuedPage(packet.substr(page, page), 2, 1) +
          OggPage(packet.substr(2 * page), 0, 3, 1) + OggPage(std::string(4000, 'd'), 480000, 4, 4);
  TMediaInfoOGG o;
  ASSERT_TRUE(o.ReadFromFile(dir.Write("long.opus", file)));
  EXPECT_EQ(o.Title, "Long");
  EXPECT_EQ(o.Artist, "Behind");
  EXPECT_EQ(o.Frames.size(), 3u);
}

// A Vorbis comment with a malformed UTF-8 byte is still UTF-8: the byte
// stands for its own code point, the rest keeps its letters (the whole
// comment read as Windows-1252 gave "CafÃ©"). In Ogg and in FLAC alike.
TEST(MediaInfoOGG, CommentWithAMalformedByteStaysUTF8) {
  TTempDir dir;
  const std::string title = "TITLE=Caf\xC3\xA9 \xE9\x80";
  const std::string expected = "Caf\xC3\xA9 \xC3\xA9\xC2\x80";
  std::string vorbis = OggPage(VorbisIdent(2, 44100, 128000), 0, 0, 2) +
                       OggPage("\x03vorbis" + VorbisComments("V\xE9ndor", {title}) + "\x01" + "\x05vorbis-setup", 0, 1) +
                       OggPage(std::string(4000, 'd'), 441000, 2, 4);
  TMediaInfoOGG o;
  ASSERT_TRUE(o.ReadFromFile(dir.Write("v.ogg", vorbis)));
  EXPECT_EQ(o.Title, expected);
  EXPECT_EQ(o.Vendor, "V\xC3\xA9ndor");
  std::string flac = "fLaC" + Block(0, false, StreamInfo(44100, 2, 16, 441000)) +
                     Block(4, true, VorbisComments("v", {title})) + std::string(5000, 'A');
  TFlacTag t;
  ASSERT_TRUE(t.ReadFromFile(dir.Write("a.flac", flac)));
  EXPECT_EQ(t.Title, expected);
}

TEST(MediaInfoOGG, TheoraAndByteSizes) {
  std::string th = std::string("\x80theora\x03\x02\x01", 10) + BE16(80) + BE16(45) + BE24(1280) + BE24(720) + '\0' +
                   '\x08' + BE32(25) + BE32(1) + BE24(1) + BE24(1) + '\0' + BE24(0) + BE16(6 << 5);
  ASSERT_EQ(th.size(), 42u);
  // Keyframe shift 6: granule (240 << 6) | 10 is keyframe 240 plus 10 frames,
  // 250 frames counted from 1 (version 3.2.1), 10 seconds at 25 per second.
  std::string file = OggPage(th, 0, 0, 2) + OggPage("\x81theora" + VorbisComments("t", {}), 0, 1) +
                     OggPage(std::string(20000, 'd'), (240 << 6) | 10, 2, 4);
  TMemoryStream s(file);
  TMediaInfoOGG o;
  ASSERT_EQ(o.ReadFromStream(s), 0);
  EXPECT_EQ(o.StreamKind, 3);
  EXPECT_EQ(o.Width(), 1280);
  EXPECT_EQ(o.Height(), 720);  // the picture size field, not the 45 macroblocks less the offset
  EXPECT_DOUBLE_EQ(o.FramesPerSecond(), 25.0);
  EXPECT_DOUBLE_EQ(o.Duration(), 10.0);
  EXPECT_EQ(o.BitRate(), 0);  // a bit rate is read for audio streams only
  EXPECT_EQ(o.Channels(), aicUnknown);
  EXPECT_EQ(o.SampleRate(), 0);

  // A picture 1366 pixels wide fills 86 macroblocks (1376 pixels) at offset
  // 0: the size is the picture's, from its own field.
  std::string odd = std::string("\x80theora\x03\x02\x01", 10) + BE16(86) + BE16(48) + BE24(1366) + BE24(768) + '\0' +
                    '\0' + BE32(25) + BE32(1) + BE24(1) + BE24(1) + '\0' + BE24(0) + BE16(6 << 5);
  TMemoryStream os(OggPage(odd, 0, 0, 2) + OggPage("\x81theora" + VorbisComments("t", {}), 0, 1) +
                   OggPage(std::string(20000, 'd'), (240 << 6) | 10, 2, 4));
  ASSERT_EQ(o.ReadFromStream(os), 0);
  EXPECT_EQ(o.Width(), 1366);
  EXPECT_EQ(o.Height(), 768);

  EXPECT_EQ(FormatByteSize(1023), "1023 Byte");
  EXPECT_EQ(FormatByteSize(1024), "1.00 KB");
  EXPECT_EQ(FormatByteSize(2000), "1.95 KB");
  EXPECT_EQ(FormatByteSize(5 * 1048576), "5.00 MB");
}
