// The audio information reader, the audio constants and the media
// information base.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "QNKAudioInfo.h"
#include "QNKMediaInfoBaseClass.h"
#include "audio_fixtures.h"
#include "VxUnprivileged.h"

using namespace audiofix;

// Counts 0, 1 and 2 have channel values of their own; 6 and even -1 fall through to
// aicMultiChannel, so a negative count is not taken for unknown.
TEST(AudioConsts, ChannelsAndTexts) {
  EXPECT_EQ(ChannelCountToAudioChannels(0), aicUnknown);
  EXPECT_EQ(ChannelCountToAudioChannels(1), aicMono);
  EXPECT_EQ(ChannelCountToAudioChannels(2), aicStereo);
  EXPECT_EQ(ChannelCountToAudioChannels(6), aicMultiChannel);
  EXPECT_EQ(ChannelCountToAudioChannels(-1), aicMultiChannel);
  EXPECT_EQ(AudioChannelsToStr(aicMultiChannel), "MultiChannel");
  // A value outside the enumeration gives an empty text, so a caller may pass a cast number.
  EXPECT_EQ(AudioChannelsToStr(static_cast<TAudioInfoChannels>(9)), "");
  EXPECT_EQ(AudioBitRateToStr(128, true), "128 kb/s");
  EXPECT_EQ(AudioBitRateToStr(0, false), "0");
  EXPECT_EQ(AudioBitRateToStr(-5, false), "-5");
  EXPECT_EQ(AudioSampleRateToStr(44100, true), "44100 Hz");
  // With true as second argument the track is reduced to its number: the total behind the slash
  // and letters go, a leading zero stays, and a text without digits ends up empty. With false it
  // passes unchanged.
  EXPECT_EQ(AudioTrackToStr("3/12", true), "3");
  EXPECT_EQ(AudioTrackToStr("07", true), "07");
  EXPECT_EQ(AudioTrackToStr("A2", true), "2");
  EXPECT_EQ(AudioTrackToStr("none", true), "");
  EXPECT_EQ(AudioTrackToStr("3/12", false), "3/12");
}

// The using declarations lift Open and SetMediaKind into the public section, so the test can drive
// the base without a real format reader.
class TTestMediaReader : public TMediaInfoBaseClass {
 public:
  using TMediaInfoBaseClass::Open;
  using TMediaInfoBaseClass::SetMediaKind;
};

TEST(MediaInfoBase, OpenClearAndMediaKind) {
  TTempDir dir;
  TTestMediaReader r;
  r.Tag = 5;
  // The limit lies between 23 and 24 bytes: the shorter file makes Open return false, the longer
  // one opens.
  EXPECT_FALSE(r.Open(dir.Write("small", std::string(23, 'x'))));
  EXPECT_FALSE(r.GetOpened());
  EXPECT_NE(r.GetStream(), nullptr);  // a short file stays open until Clear
  EXPECT_TRUE(r.Open(dir.Write("big", std::string(24, 'x'))));
  EXPECT_TRUE(r.GetOpened());
  r.Clear();
  EXPECT_EQ(r.GetStream(), nullptr);
  // A second Clear, now without a stream, must do no harm, and the caller's Tag outlives both.
  r.Clear();
  EXPECT_EQ(r.Tag, 5);
  EXPECT_FALSE(r.Open(dir.Path + "/missing"));
  // The two flags alone decide the kind: both set give 0, audio alone 1, neither 3. The flags are
  // changed one at a time on the same object, so each call must work the kind out afresh.
  r.HasAudio = r.HasVideo = true;
  r.SetMediaKind();
  EXPECT_EQ(r.MediaKind, 0);
  r.HasVideo = false;
  r.SetMediaKind();
  EXPECT_EQ(r.MediaKind, 1);
  r.HasAudio = false;
  r.SetMediaKind();
  EXPECT_EQ(r.MediaKind, 3);
}

TEST(AudioInfo, Mp3WithID3v2AndID3v1) {
  TTempDir dir;
  // The lengths are passed explicitly because each text starts with a zero byte, the ID3v2
  // encoding mark, at which a plain C string would end. "\0" and "3/12" are separate literals
  // because "\03" would be read as one octal escape.
  std::string v2 = ID3v2(3, ID3Frame(3, "TIT2", std::string("\0Tag Title", 10)) +
                                ID3Frame(3, "TRCK", std::string("\0" "3/12", 5)) +
                                ID3Frame(3, "TCON", std::string("\0(8)", 4)));
  std::string file = v2 + Mp3Frames(30) + ID3v1("v1 title", "v1 artist", "v1 album", "1999", "v1 comment", 0, 0);
  TAudioInfo a;
  ASSERT_TRUE(a.ReadFromFile(dir.Write("song.MP3", file)));
  EXPECT_EQ(a.Format, aifMP3);
  // ID3v2 goes first and ID3v1 fills the gaps: title, genre and track come from the frames, while
  // artist, album and comment, which have no frame here, come from the v1 tag. The v1 genre number
  // 0 must not displace "(8)", which is Jazz.
  EXPECT_EQ(a.Title, "Tag Title");
  EXPECT_EQ(a.Artist, "v1 artist");
  EXPECT_EQ(a.Album, "v1 album");
  EXPECT_EQ(a.Genre, "Jazz");
  EXPECT_EQ(a.Track, "3/12");
  EXPECT_EQ(a.GetTrackNumber(), "3");
  EXPECT_EQ(a.Comment, "v1 comment");
  EXPECT_EQ(a.BitRate, 128);
  EXPECT_EQ(a.SampleRate, 44100);
  EXPECT_EQ(a.Channels, aicStereo);
  // The length is what follows the ID3v2 tag, divided by the bit rate. The ID3v1 tag at the end is
  // counted as if it were audio; its 128 bytes add 0.008 s at 128 kbit/s.
  double expected = double(file.size() - v2.size()) * 8 / 128000;
  EXPECT_DOUBLE_EQ(a.DurationExact, expected);
  EXPECT_EQ(a.Duration, int(std::nearbyint(expected)));
  EXPECT_EQ(a.Codec, "Unknown");

  // ID3v1.0 without a track number keeps "0"; no tags at all leave the texts empty.
  ASSERT_TRUE(a.ReadFromFile(dir.Write("b.mp3", Mp3Frames(5) + ID3v1("t", "a", "b", "", "", 0, 1))));
  // An MP3 keeps the track "0", whereas the FLAC and WavPack tests below expect it to be emptied.
  EXPECT_EQ(a.Track, "0");
  EXPECT_EQ(a.Genre, "Classic Rock");
  // The same reader is used again, so the texts of b.mp3 must be gone. They stay empty: an MP3
  // that was read without tags does not take its title from the file name.
  ASSERT_TRUE(a.ReadFromFile(dir.Write("c.mp3", Mp3Frames(5))));
  EXPECT_EQ(a.Title, "");
  EXPECT_EQ(a.Artist, "");
}

TEST(AudioInfo, FallbacksAndDetection) {
  TTempDir dir;
  TAudioInfo a;
  a.Tag = 42;
  // The content is not recognised and the read fails, yet artist and title are still filled by
  // splitting the name at " - ".
  EXPECT_FALSE(a.ReadFromFile(dir.Write("Band - Song.xyz", std::string(100, 'q'))));
  EXPECT_EQ(a.Artist, "Band");
  EXPECT_EQ(a.Title, "Song");
  EXPECT_EQ(a.Format, aifUnknow);
  EXPECT_FALSE(a.ReadFromFile(dir.Write("Song.xyz", std::string(100, 'q'))));
  // "Band" from the previous read must not survive when the new name has no separator.
  EXPECT_EQ(a.Artist, "");
  EXPECT_EQ(a.Title, "Song");
  EXPECT_EQ(a.Tag, 42);

  // An Ogg stream behind an mp3 extension.
  std::string ident = std::string("\x01vorbis") + LE32(0) + char(1) + LE32(22050) + LE32(0) + LE32(64000) + LE32(0) +
                      char(0xB8) + char(1);
  // The last page's position is 44100 samples, which at 22050 Hz makes the 2 seconds expected
  // below.
  std::string ogg = OggPage(ident, 0, 0, 2) + OggPage("\x03vorbis" + VorbisComments("x", {"TITLE=Hidden"}) + "\x01", 0, 1) +
                    OggPage(std::string(3000, 'd'), 44100, 2, 4);
  // The content outranks the extension: the .mp3 name must not keep the Ogg reader from being
  // chosen.
  ASSERT_TRUE(a.ReadFromFile(dir.Write("fake.mp3", ogg)));
  EXPECT_EQ(a.Format, aifOGG);
  EXPECT_EQ(a.Title, "Hidden");
  EXPECT_EQ(a.BitRate, 64);
  EXPECT_EQ(a.Channels, aicMono);
  EXPECT_EQ(a.Duration, 2);

  // MIDI through the leading bytes; title and artist from the file name.
  std::string midi = "MThd" + BE32(6) + BE16(0) + BE16(1) + BE16(96) + "MTrk" + BE32(4) + std::string("\x00\xFF\x2F\x00", 4);
  ASSERT_TRUE(a.ReadFromFile(dir.Write("Composer - Piece.mid", midi)));
  EXPECT_EQ(a.Format, aifMIDI);
  EXPECT_EQ(a.Title, "Piece");
  EXPECT_EQ(a.Artist, "Composer");
  // The single track holds nothing but its end event, so the read succeeds with a length of 0.
  EXPECT_EQ(a.Duration, 0);

  // The literal is split before "ftyp" because f is a hex digit and would be drawn into the \x20
  // escape.
  EXPECT_EQ(DetectAudioFormat(dir.Write("m4a", std::string("\0\0\0\x20" "ftypM4A ", 12) + Zeros(20))), aifM4A);
  EXPECT_EQ(DetectAudioFormat(dir.Write("wv", "wvpk" + Zeros(30))), aifWV);
  // A right signature is not enough: these 4 bytes are too few to be judged, while the table
  // further down has files of 22 bytes that are recognised.
  EXPECT_EQ(DetectAudioFormat(dir.Write("short", "fLaC")), aifUnknow);
  // A missing file fails silently, with no error text and no file name, unlike a file that exists
  // but cannot be opened (see UnreadableFileGivesErrorTexts).
  EXPECT_FALSE(a.ReadFromFile(dir.Path + "/missing.mp3"));
  EXPECT_EQ(a.Error, "");
  EXPECT_EQ(a.FileName, "");
}

TEST(AudioInfo, WavFlacAndCleanTexts) {
  TTempDir dir;
  // Both text sizes are even (10 and 4), so no RIFF pad byte is needed between the entries. The
  // comment ends in a tab and a blank to show that the end is trimmed while the inner line break
  // stays.
  std::string info = "INFO" + std::string("ICMT") + LE32(10) + "one\r\ntwo\t " + "INAM" + LE32(4) + "Name";
  std::string chunks = "fmt " + LE32(16) + LE16(1) + LE16(2) + LE32(44100) + LE32(176400) + LE16(4) + LE16(16) + "LIST" +
                       LE32(uint32_t(info.size())) + info + "data" + LE32(176400) + std::string(176400, '\0');
  std::string wav = "RIFF" + LE32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks;
  std::string p = dir.Write("x.bwf", wav);
  TAudioInfo a;
  ASSERT_TRUE(a.ReadFromFile(p));
  EXPECT_EQ(a.Format, aifWAV);
  EXPECT_EQ(a.Comment, "one\r\ntwo");
  // WAV bit rates are divided by 1024, not 1000: 176400 * 8 / 1024 = 1378.1, so 1378 rather than
  // 1411.
  EXPECT_EQ(a.BitRate, int(std::nearbyint(176400.0 * 8 / 1024)));
  EXPECT_EQ(a.Duration, 1);
  // With the option set, the CR LF pair becomes one blank, not two.
  a.RemoveLineBreaks = true;
  ASSERT_TRUE(a.ReadFromFile(p));
  EXPECT_EQ(a.Comment, "one two");

  // FLAC whose only block is the stream information (no tags): the stream
  // data still count, artist and title come from the file name.
  std::string si = BE16(4096) + BE16(4096) + BE24(0) + BE24(0) + std::string("\x0A\xC4\x42\xF0", 4) + BE32(441000) + Zeros(16);
  // The byte 0x80 is the last-block flag with type 0, and 34 is the size of the stream
  // information. In it 0A C4 4 is the 20-bit rate 44100, the next bits give 2 channels and 16
  // bits, and 441000 samples make 10 s.
  std::string flac = "fLaC" + std::string("\x80", 1) + BE24(34) + si + Zeros(100);
  ASSERT_TRUE(a.ReadFromFile(dir.Write("Artist - Only.flac", flac)));
  EXPECT_EQ(a.Format, aifFLAC);
  EXPECT_EQ(a.Artist, "Artist");
  EXPECT_EQ(a.Title, "Only");
  EXPECT_EQ(a.SampleRate, 44100);
  EXPECT_DOUBLE_EQ(a.DurationExact, 10.0);
  std::string full = "fLaC" + std::string("\x00", 1) + BE24(34) + si + "\x84" + BE24(uint32_t(VorbisComments("v", {"TRACKNUMBER=0", "DISCNUMBER=1\t2"}).size())) +
                     VorbisComments("v", {"TRACKNUMBER=0", "DISCNUMBER=1\t2"}) + Zeros(100);
  ASSERT_TRUE(a.ReadFromFile(dir.Write("Artist - Full.flac", full)));
  EXPECT_EQ(a.Format, aifFLAC);
  // Unlike the file before, this one has a comment block, so its name is not split at " - ".
  EXPECT_EQ(a.Title, "Artist - Full");  // an empty title falls back to the whole name
  EXPECT_EQ(a.Track, "");               // "0" is emptied
  EXPECT_EQ(a.DiscNumber, "1 2");       // blanked by the comment reader, never cleaned here
  EXPECT_DOUBLE_EQ(a.DurationExact, 10.0);
}

TEST(AudioInfo, AdtsAndAc3) {
  TTempDir dir;
  // ADTS: 44100 Hz (index 4), 2 channels, frames of 7 + 200 bytes, one raw block each.
  auto adts = [](int AFrameLen, uint8_t ALayerBits) {
    // The 13-bit frame length is spread over three bytes: for 207 they take 0, 25 and 7.
    // ALayerBits goes into the layer field, which must be 0 in ADTS. The last byte ends in two
    // zero bits, meaning one raw block.
    std::string h = {char(0xFF), char(0xF1 | ALayerBits), char((1 << 6) | (4 << 2)), char((2 << 6) | ((AFrameLen >> 11) & 3)),
                     char((AFrameLen >> 3) & 0xFF), char(((AFrameLen & 7) << 5) | 0x1F), char(0xFC)};
    return h + std::string(AFrameLen - 7, '\x55');
  };
  std::string aac;
  for (int i = 0; i < 43; ++i) aac += adts(207, 0);
  TAudioInfo a;
  ASSERT_TRUE(a.ReadFromFile(dir.Write("a.aac", aac)));
  EXPECT_EQ(a.Format, aifAAC);
  EXPECT_EQ(a.SampleRate, 44100);
  EXPECT_EQ(a.Channels, aicStereo);
  double secs = 43 * 1024.0 / 44100;
  EXPECT_DOUBLE_EQ(a.DurationExact, secs);
  // The 7 header bytes of each frame are left out of the rate: 43 * 200 * 8 bits in 0.998 s give
  // 69 kbit/s; with the headers it would be 71.
  EXPECT_EQ(a.BitRate, int(std::nearbyint(43 * 200 * 8 / (secs * 1000))));
  // Layer bits of 2 make the sync bytes FF F3, so no frame is accepted, although lengths and
  // spacing are right.
  EXPECT_FALSE(a.ReadFromFile(dir.Write("b.aac", adts(207, 2) + adts(207, 2))));

  // AC-3: 48000 Hz, 192 kbit/s (code 20), mode 7 (five channels).
  std::string ac3 = std::string("\x0B\x77\x00\x00", 4) + char(0x14) + char(0) + char(0xE0) + std::string(24000 - 7, '\0');
  // The file is 24000 bytes long, which is exactly 1 s at 192 kbit/s. The channel mode sits in the
  // top three bits of the seventh byte: 0xE0 >> 5 = 7.
  ASSERT_TRUE(a.ReadFromFile(dir.Write("c.ac3", ac3)));
  EXPECT_EQ(a.Format, aifAC3);
  EXPECT_EQ(a.SampleRate, 48000);
  EXPECT_EQ(a.BitRate, 192);
  EXPECT_DOUBLE_EQ(a.DurationExact, 1.0);
  EXPECT_EQ(a.Channels, aicMultiChannel);
  // Size code 63 lies beyond the AC-3 table. The read still succeeds, with bit rate and duration
  // 0, and mode 1 (0x20 >> 5) still gives mono.
  std::string ac3Bad = std::string("\x0B\x77\x00\x00", 4) + char(0x3F) + char(0) + char(0x20) + Zeros(100);
  ASSERT_TRUE(a.ReadFromFile(dir.Write("d.ac3", ac3Bad)));
  EXPECT_EQ(a.BitRate, 0);
  EXPECT_EQ(a.Duration, 0);
  EXPECT_EQ(a.Channels, aicMono);
}

TEST(AudioInfo, UnreadableFileGivesErrorTexts) {
  // Root reads any file, so the read runs in a child that is an unprivileged user.
  TTempDir dir;
  // This file is the control: if the child could not read it either, the failure of the locked one
  // would prove nothing about its mode.
  const std::string open = dir.Write("open.mp3", Mp3Frames(5));
  const std::string p = dir.Write("locked.mp3", Mp3Frames(5));
  chmod(open.c_str(), 0644);
  chmod(p.c_str(), 0);
  VxOpenForOthers(dir.Path);
  // The checks go through c because a gtest failure recorded in a child process would not reach
  // this one; the empty string is the result expected here.
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              TAudioInfo a;
              c.Expect(a.ReadFromFile(open) && a.Error.empty(), "the readable file is read");
              c.Expect(!a.ReadFromFile(p), "the unreadable file fails");
              // Just the start of the message is fixed. The whole text must then reappear in
              // artist, title and album.
              c.Expect(a.Error.rfind("Error [EFOpenError]: ", 0) == 0, "error text: " + a.Error);
              c.Expect(a.Artist == a.Error, "artist: " + a.Artist);
              c.Expect(a.Title == a.Error, "title: " + a.Title);
              c.Expect(a.Album == a.Error, "album: " + a.Album);
            }),
            "");
}

TEST(AudioInfo, WavPackThroughTheReaderAndDetectionTable) {
  TTempDir dir;
  uint32_t flags = 1 | (9u << 23);  // stereo, 16-bit, 44100 Hz
  // The WavPack size field leaves out the first 8 bytes of the 32-byte header, hence 24 + 1000.
  // 88200 samples at 44100 Hz last 2 s.
  std::string block = "wvpk" + LE32(24 + 1000) + LE16(0x410) + LE16(0) + LE32(88200) + LE32(0) + LE32(88200) +
                      LE32(flags) + LE32(0) + std::string(1000, '\x22');
  std::string tag = ApeTag({{"Title", "  Spaced  "}, {"Track", "0"}, {"Artist", "WV"}});
  TAudioInfo a;
  ASSERT_TRUE(a.ReadFromFile(dir.Write("t.wv", block + tag)));
  EXPECT_EQ(a.Format, aifWV);
  EXPECT_EQ(a.Title, "Spaced");
  EXPECT_EQ(a.Track, "");
  EXPECT_EQ(a.Channels, aicStereo);
  EXPECT_DOUBLE_EQ(a.DurationExact, 2.0);
  // The rate is taken over the whole file, tag included, rounded to whole bits per second, then
  // divided by 1024 and rounded again; both roundings are repeated here to match.
  double bps = 44100.0 * double(block.size() + tag.size()) * 8 / 88200;
  EXPECT_EQ(a.BitRate, int(std::nearbyint(std::nearbyint(bps) / 1024)));

  // Several pairs differ in one detail: FF FB and FF F9 in the layer bits, the two RIFF files in
  // the form type, the ftyp files in the brand. A container's signature alone must therefore not
  // settle the format.
  struct Case {
    std::string bytes;
    TAudioInfoFormat want;
  } cases[] = {
      {"ID3" + Zeros(20), aifMP3},
      {std::string("\xFF\xFB", 2) + Zeros(20), aifMP3},
      {std::string("\xFF\xF9", 2) + Zeros(20), aifAAC},
      {std::string("\x0B\x77", 2) + Zeros(20), aifAC3},
      {std::string("\x1A\x45\xDF\xA3", 4) + Zeros(20), aifMKA},
      {".RMF" + Zeros(20), aifRM},
      {std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16) + Zeros(8), aifWMA},
      {"MAC " + Zeros(20), aifAPE},
      {"MThd" + Zeros(20), aifMIDI},
      {"OggS" + Zeros(20), aifOGG},
      {"RIFF" + Zeros(4) + "WAVE" + Zeros(10), aifWAV},
      {"RIFF" + Zeros(4) + "AVI " + Zeros(10), aifUnknow},
      {"fLaC" + Zeros(20), aifFLAC},
      {std::string("\0\0\0\x18" "ftypisom", 12) + Zeros(10), aifM4A},
      {std::string("\0\0\0\x18" "ftypdash", 12) + Zeros(10), aifM4A},
      {std::string("\0\0\0\x18" "ftypqt  ", 12) + Zeros(10), aifUnknow},
  };
  int i = 0;
  // The files have no extension, so the bytes alone decide. The number in a failure message counts
  // from 1, since i has already been raised by then.
  for (const auto& c : cases) EXPECT_EQ(DetectAudioFormat(dir.Write("d" + std::to_string(i++), c.bytes)), c.want) << i;
}

// WavPack, Monkey's Audio and FLAC files without a tag keep their stream data
// and take artist and title from the file name ("Band - Song.wv"); the same
// streams with a tag take the tag's texts, and a name without " - " is the
// title alone.
TEST(AudioInfo, UntaggedLosslessFilesTakeTheirNames) {
  TTempDir dir;
  const std::string wv = "wvpk" + LE32(24 + 1000) + LE16(0x410) + LE16(0) + LE32(88200) + LE32(0) + LE32(88200) +
                         LE32(1 | (9u << 23)) + LE32(0) + std::string(1000, '\x22');
  // The descriptor is 52 bytes and the header 24, as their size fields say. Ten frames of 73728
  // blocks, the last with 1000, give 9 * 73728 + 1000 = 664552 blocks, or about 15.07 s at 44100
  // Hz.
  const std::string ape = std::string("MAC ") + LE16(3990) + LE16(0) + LE32(52) + LE32(24) + Zeros(36) + LE16(2000) +
                          LE16(0) + LE32(73728) + LE32(1000) + LE32(10) + LE16(16) + LE16(2) + LE32(44100) +
                          Zeros(1000);
  const std::string si = BE16(4096) + BE16(4096) + BE24(0) + BE24(0) + std::string("\x0A\xC4\x42\xF0", 4) +
                          BE32(441000) + Zeros(16);
  const std::string comments = VorbisComments("v", {"ARTIST=Tagged", "TITLE=Named"});
  const std::string flacBare = "fLaC" + std::string("\x80", 1) + BE24(34) + si + Zeros(100);
  const std::string flacTagged = "fLaC" + std::string("\x00", 1) + BE24(34) + si + "\x84" +
                                 BE24(uint32_t(comments.size())) + comments + Zeros(100);
  // The tag's texts differ from the file names on purpose: a reader that preferred the name would
  // give "Band" instead of "Tagged".
  const std::string apeTag = ApeTag({{"Artist", "Tagged"}, {"Title", "Named"}});
  struct Case {
    std::string Name, Bytes;
    TAudioInfoFormat Format;
    double Seconds;
    const char* Artist;
    const char* Title;
  } cases[] = {
      {"Band - Song.wv", wv, aifWV, 2.0, "Band", "Song"},
      {"Band - Song.ape", ape, aifAPE, (9 * 73728 + 1000) / 44100.0, "Band", "Song"},
      {"Band - Song.flac", flacBare, aifFLAC, 10.0, "Band", "Song"},
      {"Song only.wv", wv, aifWV, 2.0, "", "Song only"},
      {"Band - Song2.wv", wv + apeTag, aifWV, 2.0, "Tagged", "Named"},
      {"Band - Song2.ape", ape + apeTag, aifAPE, (9 * 73728 + 1000) / 44100.0, "Tagged", "Named"},
      {"Band - Song2.flac", flacTagged, aifFLAC, 10.0, "Tagged", "Named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new reader for each case keeps one file's texts from passing as the next one's.
    TAudioInfo a;
    ASSERT_TRUE(a.ReadFromFile(dir.Write(c.Name, c.Bytes)));
    EXPECT_EQ(a.Format, c.Format);
    EXPECT_NEAR(a.DurationExact, c.Seconds, 1e-9);
    EXPECT_EQ(a.Artist, c.Artist);
    EXPECT_EQ(a.Title, c.Title);
  }
}
