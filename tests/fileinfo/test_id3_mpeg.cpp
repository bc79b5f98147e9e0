// ID3v1/ID3v2 tags and the MPEG audio frame search.
#include <gtest/gtest.h>

#include "QNKAudioInfoMP3.h"
#include "QNKBasic.h"
#include "audio_fixtures.h"

using namespace audiofix;

TEST(ID3v1, TagVersionsAndGenres) {
  // ID3v1.1: zero at 125 and a track at 126 give a 28-byte comment.
  TMemoryStream s1(Mp3Frames(1) + ID3v1("Title", "Artist", "Album", "1999", "Comment", 7, 17));
  TID3v1Tag t;
  ASSERT_EQ(t.ReadFromStream(s1), 0);
  EXPECT_TRUE(t.Exists);
  EXPECT_TRUE(t.IsV11);
  EXPECT_EQ(t.Track, 7);
  EXPECT_EQ(t.GetGenre(), "Rock");
  EXPECT_EQ(t.Year, "1999");
  EXPECT_EQ(t.Comment.substr(0, 7), "Comment");
  EXPECT_EQ(t.Comment.size(), 30u);

  // Plain ID3v1: track 0, full comment; genre 12 and 126+ are empty names.
  TMemoryStream s2(Mp3Frames(1) + ID3v1("T", "A", "B", "2000", std::string(30, 'c'), 0, 12));
  ASSERT_EQ(t.ReadFromStream(s2), 0);
  EXPECT_FALSE(t.IsV11);
  EXPECT_EQ(t.GetTrack(), "0");
  EXPECT_EQ(t.Comment, std::string(30, 'c'));
  EXPECT_EQ(t.GetGenre(), "");
  t.Genre = 200;
  EXPECT_EQ(t.GetGenre(), "");

  TMemoryStream shortStream(std::string(100, 'x'));
  EXPECT_EQ(t.ReadFromStream(shortStream), 6);
  EXPECT_FALSE(t.Exists);
  TMemoryStream noTag(std::string(300, 'x'));
  EXPECT_EQ(t.ReadFromStream(noTag), 9);
  EXPECT_EQ(GenreList().size(), 126u);
  EXPECT_EQ(GenreList()[125], "Dance Hall");
}

TEST(ID3v2, Version3FramesCommentsAndPadding) {
  std::string frames =
      ID3Frame(3, "TIT2", std::string("\0First", 6)) + ID3Frame(3, "TPE1", std::string("\0Band", 5)) +
      ID3Frame(3, "TIT2", std::string("\0Second", 7)) +
      // UTF-16 with little-endian mark and terminator.
      ID3Frame(3, "TALB", std::string("\x01\xFF\xFE" "A\0l\0b\0\0\0", 11)) +
      ID3Frame(3, "TCON", std::string("\0(17)Rock", 9)) + ID3Frame(3, "TRCK", std::string("\0" "3/12", 5)) +
      ID3Frame(3, "COMM", std::string("\0engdesc\0described", 18)) +
      ID3Frame(3, "COMM", std::string("\0eng\0first", 10)) + ID3Frame(3, "COMM", std::string("\0eng\0second", 11)) +
      ID3Frame(3, "TPOS", std::string("\x03" "1/2", 4));
  std::string tag = ID3v2(3, frames, 64);
  TMemoryStream s(tag + Mp3Frames(3));
  TID3v2Tag t;
  ASSERT_EQ(t.ReadFromStream(s), 0);
  EXPECT_TRUE(t.Exists);
  EXPECT_EQ(t.Size, int32_t(tag.size()));
  EXPECT_EQ(t.GetFrameText(1), "Second");  // the later frame wins
  EXPECT_EQ(t.GetFrameText(0), "Band");
  EXPECT_EQ(t.GetFrameText(2), "Alb");
  EXPECT_EQ(ParseGenre(t.GetFrameText(4)), "Rock");
  EXPECT_EQ(t.GetFrameText(6), "3/12");
  EXPECT_EQ(t.GetFrameText(22), "1/2");
  EXPECT_EQ(t.GetFrameTextEx(5, "*", ""), "first");  // the first with an empty description
  EXPECT_EQ(t.GetFrameTextEx(5, "eng", "desc"), "described");
  EXPECT_EQ(t.FindFrameEx(5, "deu", "*"), -1);
  EXPECT_TRUE(t.PaddingFound);
  EXPECT_EQ(t.PaddingSize, 64);
}

TEST(ID3v2, Version2AndVersion4WithFooter) {
  TID3v2Tag t;
  TMemoryStream s2(ID3v2(2, ID3Frame(2, "TT2", std::string("\0Old", 4)) + ID3Frame(2, "TP1", std::string("\0Me", 3))));
  ASSERT_EQ(t.ReadFromStream(s2), 0);
  EXPECT_EQ(t.Version, 2);
  EXPECT_EQ(t.GetFrameText(1), "Old");
  EXPECT_EQ(t.GetFrameText(0), "Me");

  std::string frames = ID3Frame(4, "TIT2", std::string("\x03Neu", 4)) + ID3Frame(4, "TDRC", std::string("\0" "2024", 5));
  std::string tag = ID3v2(4, frames, 0, 0x10) + "3DI" + std::string(7, '\0');
  TMemoryStream s4(tag);
  ASSERT_EQ(t.ReadFromStream(s4), 0);
  EXPECT_TRUE(t.FlagFooter);
  EXPECT_EQ(t.Size, int32_t(frames.size()) + 20);
  EXPECT_EQ(t.GetFrameText(3), "2024");

  // A lower-case identifier starts the padding; a frame past the end is a read error.
  TMemoryStream lower(ID3v2(3, ID3Frame(3, "TIT2", std::string("\0A", 2)) + "tit2" + std::string(10, 'x')));
  ASSERT_EQ(t.ReadFromStream(lower), 0);
  EXPECT_EQ(t.Frames.size(), 1u);
  EXPECT_TRUE(t.PaddingFound);
  std::string big = std::string("ID3\x03\0\0", 6) + SyncSafe(100) + "TIT2" + BE32(0x7FFFFFF0) + std::string(2, '\0') + "abc";
  TMemoryStream bigStream(big);
  EXPECT_EQ(t.ReadFromStream(bigStream), 6);
  TMemoryStream none(std::string(20, 'x'));
  EXPECT_EQ(t.ReadFromStream(none), 9);
  TMemoryStream bad(std::string("ID3\x05\0\0\0\0\0\0", 10));
  EXPECT_EQ(t.ReadFromStream(bad), 10);
}

// A version 2.4 frame size is taken by the sync-safe formula on its bytes as
// they stand: 00 00 00 C8 is 200 (a tagger that wrote a plain number), not
// 72, and the frame behind it is read.
TEST(ID3v2, Version4FrameSizeFromTheRawBytes) {
  const std::string comm = std::string("COMM\0\0\0\xC8\0\0", 10) + std::string("\0eng\0", 5) + std::string(195, 'c');
  const std::string frames = comm + ID3Frame(4, "TIT2", std::string("\x03Titel", 6));
  TMemoryStream s(ID3v2(4, frames));
  TID3v2Tag t;
  ASSERT_EQ(t.ReadFromStream(s), 0);
  EXPECT_EQ(t.GetFrameText(1), "Titel");
  EXPECT_EQ(t.GetFrameTextEx(5, "*", ""), std::string(195, 'c'));
}

TEST(ID3v2, DecodeTextEncodings) {
  struct Case {
    std::string data;
    int enc;
    std::string want;
  } cases[] = {
      {std::string("\xE9t\xE9 ", 4), 0, "\xC3\xA9t\xC3\xA9"},
      {"  utf8  ", 3, "utf8"},
      {std::string("\xFF\xFE" "A\0B\0\0\0", 8), 1, "AB"},
      {std::string("\xFE\xFF\0A\0B", 6), 1, "AB"},
      {std::string("\0A\0B\0\0", 6), 2, "AB"},
      {std::string("\xFF\xFE", 2), 1, ""},
      {"abc", 7, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ID3DecodeText(c.data, 0, c.enc, int64_t(c.data.size())), c.want) << c.enc;
}

TEST(ID3v2, ParseGenre) {
  // The text between the first "(" and the first ")" is a decimal number or
  // nothing: hexadecimal, binary and octal forms leave the text as it is.
  const std::pair<const char*, const char*> Cases[] = {
      {"(17)", "Rock"},     {"(17)Rock", "Rock"}, {"(255)", "(255)"},   {"(17", "(17"},
      {"Jazz", "Jazz"},     {"(273)", "Rock"},  // held in a byte: 273 wraps to 17
      {"(0)", "Blues"},     {"(125)", "Dance Hall"}, {"(126)", "(126)"}, {")17(", ")17("},
      {"()", "()"},         {"(x11)", "(x11)"},   {"($11)", "($11)"},   {"(0x11)", "(0x11)"},
      {"(%10001)", "(%10001)"}, {"(&21)", "(&21)"}, {"(X11)", "(X11)"}, {"(1a)", "(1a)"},
  };
  for (const auto& [In, Out] : Cases) EXPECT_EQ(ParseGenre(In), Out) << In;
}

TEST(MpegFrames, HeaderDecoding) {
  const uint8_t l2stereo32[4] = {0xFF, 0xFD, 0x10, 0x00};
  const uint8_t l2mono32[4] = {0xFF, 0xFD, 0x10, 0xC0};
  const uint8_t reservedRate[4] = {0xFF, 0xFB, 0x9C, 0x00};
  const uint8_t mp3pad[4] = {0xFF, 0xFB, 0x92, 0x00};
  EXPECT_FALSE(TMpegInfo::DecodeFrameHeader(l2stereo32, 4, 0).Valid);
  EXPECT_TRUE(TMpegInfo::DecodeFrameHeader(l2mono32, 4, 0).Valid);
  EXPECT_FALSE(TMpegInfo::DecodeFrameHeader(reservedRate, 4, 0).Valid);
  TMpegFrameHeader h = TMpegInfo::DecodeFrameHeader(mp3pad, 4, 0);
  EXPECT_TRUE(h.Valid);
  EXPECT_EQ(h.FrameLength, 418);
  EXPECT_EQ(h.BitRate, 128);
  EXPECT_EQ(h.SampleRate, 44100);
  // Free format (bit rate index 0): the frame length is the padding, and a
  // padded header is valid; without padding its length is 0 and it is not.
  const uint8_t freePadded[4] = {0xFF, 0xFB, 0x02, 0x00};
  const uint8_t freeUnpadded[4] = {0xFF, 0xFB, 0x00, 0x00};
  const uint8_t freeLayer1[4] = {0xFF, 0xFF, 0x02, 0x00};
  h = TMpegInfo::DecodeFrameHeader(freePadded, 4, 0);
  EXPECT_TRUE(h.Valid);
  EXPECT_EQ(h.BitRate, 0);
  EXPECT_EQ(h.FrameLength, 1);
  EXPECT_FALSE(TMpegInfo::DecodeFrameHeader(freeUnpadded, 4, 0).Valid);
  EXPECT_EQ(TMpegInfo::DecodeFrameHeader(freeLayer1, 4, 0).FrameLength, 4);
  EXPECT_EQ(TMpegInfo::CalcFrameLength(1, 1, 448, 48000, false), 448);
  EXPECT_EQ(TMpegInfo::CalcFrameLength(2, 3, 64, 22050, false), 208);
}

TEST(MpegFrames, ConstantBitRateSearch) {
  std::string junk = "garbage\xFF\xFB\x90";  // a broken sync before the frames
  std::string data = junk + Mp3Frames(20);
  TMemoryStream s(data);
  TMpegInfo m;
  ASSERT_EQ(m.ReadFromStream(s), 0);
  EXPECT_EQ(m.FramePosition, int64_t(junk.size()));
  EXPECT_EQ(m.BitRate, 128);
  EXPECT_FALSE(m.VBR);
  EXPECT_EQ(m.FrameCount, 20);
  EXPECT_DOUBLE_EQ(m.Duration, 20 * 417 * 8 / 128000.0);
  EXPECT_EQ(m.GetChannels(), aicStereo);

  // One valid header followed by garbage is not a stream.
  TMemoryStream single(MpegFrame(0xFB, 0x90, 0, 417) + std::string(2000, 'z'));
  EXPECT_EQ(m.ReadFromStream(single), 12);
  EXPECT_EQ(m.FramePosition, -1);
  TMemoryStream tiny(std::string("\xFF\xFB\x90", 3));
  EXPECT_EQ(m.ReadFromStream(tiny), 12);
}

TEST(MpegFrames, XingVariableBitRate) {
  // MPEG-1 stereo: "Xing" 36 bytes into the first frame, frames flag, 100 frames.
  std::string first = MpegFrame(0xFB, 0x90, 0x00, 417);
  first.replace(36, 12, "Xing" + BE32(1) + BE32(100));
  std::string data = first + Mp3Frames(10);
  TMemoryStream s(data);
  TMpegInfo m;
  ASSERT_EQ(m.ReadFromStream(s), 0);
  EXPECT_TRUE(m.VBR);
  EXPECT_EQ(m.FrameCount, 100);
  int expected = int(double(data.size() - 417) * 44.1 / (100 * 144));
  EXPECT_EQ(m.BitRate, expected);
  // The duration is the bytes after the first frame over the truncated
  // whole-kbit/s rate (a rate of 12 kbit/s here: 2.787 s, where the exact
  // mean rate would give 2.612 s).
  EXPECT_DOUBLE_EQ(m.Duration, double(data.size() - 417) * 8.0 / (expected * 1000.0));

  // MPEG-2 mono layer III looks 13 bytes in.
  std::string f2 = MpegFrame(0xF3, 0x80, 0xC0, 4);  // 64 kbit/s, 22050 Hz
  TMpegFrameHeader h = TMpegInfo::DecodeFrameHeader(reinterpret_cast<const uint8_t*>(f2.data()), 4, 0);
  ASSERT_TRUE(h.Valid);
  std::string frame = MpegFrame(0xF3, 0x80, 0xC0, h.FrameLength);
  frame.replace(13, 12, "Xing" + BE32(1) + BE32(50));
  uint32_t count = 0;
  EXPECT_TRUE(TMpegInfo::FindXingHeader(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), 0, h, count));
  EXPECT_EQ(count, 50u);
}

// Characters of two, three and four bytes and a no-break space in every text
// field of an ID3v2 tag (UTF-8 and UTF-16 frames, genres around a number,
// comment descriptions and a language of three bytes that holds one): each
// reads whole, and the frames are found by their descriptions.
TEST(ID3v2, ByteCutTableCharactersInEveryField) {
  const std::pair<const char*, std::string> kChars[] = {
      {"\xC3\xA4", std::string("\xE4\0", 2)},
      {"\xE2\x82\xAC", std::string("\xAC\x20", 2)},
      {"\xF0\x9F\x98\x80", std::string("\x3D\xD8\x00\xDE", 4)},
      {"\xE9\x80\x89", std::string("\x09\x90", 2)},
      {"\xC2\xA0", std::string("\xA0\0", 2)}};
  for (const auto& [X, le] : kChars) {
    SCOPED_TRACE(X);
    const std::string x(X);
    const std::string z("\0", 1);
    const std::string lang = x.size() == 2 ? "e" + x : x.size() == 3 ? x : x.substr(0, 3);
    const std::string frames =
        ID3Frame(3, "TIT2", "\x03" + x + "T" + x) + ID3Frame(3, "TPE1", "\x01\xFF\xFE" + le + le + z + z) +
        ID3Frame(3, "TCON", "\x03(17)" + x) + ID3Frame(3, "TALB", "\x03" + x + "(17)") +
        ID3Frame(3, "COMM", "\x03" "eng" + x + z + "described") + ID3Frame(3, "COMM", "\x03" + lang + z + x + x);
    TMemoryStream s(ID3v2(3, frames, 16) + Mp3Frames(2));
    TID3v2Tag t;
    ASSERT_EQ(t.ReadFromStream(s), 0);
    EXPECT_EQ(t.GetFrameText(1), x + "T" + x);
    EXPECT_EQ(t.GetFrameText(0), x + x);
    EXPECT_EQ(ParseGenre(t.GetFrameText(4)), "Rock");
    EXPECT_EQ(ParseGenre(t.GetFrameText(2)), ParseGenre("q(17)"));
    // A genre reads as the same genre with an ASCII letter in the
    // character's place.
    for (const char* g : {"(q)", "(1q)", "q", "(q", "q(17)", "(17)q", "(q17)"})
      EXPECT_EQ(ParseGenre(StrReplace(g, "q", x)), StrReplace(ParseGenre(g), "q", x)) << g;
    EXPECT_EQ(t.GetFrameTextEx(5, "eng", x), "described");
    EXPECT_EQ(t.GetFrameTextEx(5, "*", x), "described");
    EXPECT_EQ(t.FindFrameEx(5, "eng", x + x), -1);
    if (x.size() == 3) {
      EXPECT_EQ(t.GetFrameTextEx(5, x, "*"), x + x);
    }
  }
}

// The media streams move bytes, which the tag readers decode as text only
// afterwards: written, cut and read with characters of two, three and four
// bytes and a no-break space cut through anywhere, every byte is kept as it
// was and in its place.
TEST(MediaStreams, ByteCutTableBytesStayBytes) {
  const std::string text = "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xE9\x80\x89\xC2\xA0";
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    TMemoryStream m;
    ASSERT_EQ(m.Write(text.data(), static_cast<int64_t>(text.size())), static_cast<int64_t>(text.size()));
    m.SetSize(static_cast<int64_t>(cut));
    EXPECT_EQ(m.Data(), text.substr(0, cut));
    m.SetSize(static_cast<int64_t>(text.size()));
    m.Seek(0, soFromBeginning);
    const std::string head = m.ReadStr(static_cast<int64_t>(cut));
    EXPECT_EQ(head, text.substr(0, cut));
    EXPECT_EQ(m.ReadStr(1000), std::string(text.size() - cut, '\0'));
    m.Seek(static_cast<int64_t>(cut), soFromBeginning);
    m.Write(text.data() + cut, static_cast<int64_t>(text.size() - cut));
    EXPECT_EQ(m.Data(), text);
  }
}
