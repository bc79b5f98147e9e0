// Container readers used by the video and audio readers: ASF (Windows
// Media), RealMedia and Matroska.
#include <gtest/gtest.h>

#include "QNKAudioInfo.h"
#include "QNKMediaInfoASF.h"
#include "QNKMediaInfoMatroska.h"
#include "QNKMediaInfoRM.h"
#include "test_video_ebml.h"

using namespace vtest;

namespace {

const std::string kHeaderGuid = Bytes({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00,
                                       0x62, 0xCE, 0x6C});
const std::string kFilePropGuid = Bytes({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0,
                                         0x0C, 0x20, 0x53, 0x65});
const std::string kStreamPropGuid = Bytes({0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0,
                                           0x0C, 0x20, 0x53, 0x65});
const std::string kAudioGuid = Bytes({0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F,
                                      0x5C, 0x44, 0x2B});
const std::string kVideoGuid = Bytes({0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F,
                                      0x5C, 0x44, 0x2B});
const std::string kContentGuid = Bytes({0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA,
                                        0x00, 0x62, 0xCE, 0x6C});
const std::string kExtContentGuid = Bytes({0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0,
                                           0xC9, 0x5E, 0xA8, 0x50});

std::string AsfObject(const std::string& guid, const std::string& body) { return guid + LE64(24 + body.size()) + body; }

std::string AsfFile(const std::vector<std::string>& objects) {
  std::string all;
  for (const auto& o : objects) all += o;
  return kHeaderGuid + LE64(30 + all.size()) + LE32(objects.size()) + Bytes({1, 2}) + all;
}

std::string FileProps(uint64_t play, uint64_t preroll) {
  return AsfObject(kFilePropGuid, std::string(40, '\0') + LE64(play) + LE64(0) + LE64(preroll) + std::string(24, '\0'));
}

std::string AudioStream(uint16_t channels, uint32_t rate, uint32_t byteRate) {
  return AsfObject(kStreamPropGuid, kAudioGuid + std::string(16, '\0') + LE64(0) + LE32(18) + LE32(0) + LE16(1) +
                                        LE32(0) + LE16(0x161) + LE16(channels) + LE32(rate) + LE32(byteRate) +
                                        LE16(0) + LE16(16) + LE16(0));
}

std::string VideoStream(uint32_t w, uint32_t h) {
  return AsfObject(kStreamPropGuid, kVideoGuid + std::string(16, '\0') + LE64(0) + LE32(11) + LE32(0) + LE16(2) +
                                        LE32(0) + LE32(w) + LE32(h) + std::string(3, '\0'));
}

// Extended content descriptors: (name, type, value bytes).
struct Descriptor {
  std::string name;
  uint16_t type;
  std::string value;
};
std::string ExtContent(const std::vector<Descriptor>& ds) {
  std::string body = LE16(ds.size());
  for (const auto& d : ds) {
    const std::string n = U16(d.name) + LE16(0);
    body += LE16(n.size()) + n + LE16(d.type) + LE16(d.value.size()) + d.value;
  }
  return AsfObject(kExtContentGuid, body);
}
std::string TextValue(const std::string& s) { return U16(s) + LE16(0); }

}  // namespace

TEST(MediaInfoASF, AudioStreamDurationAndBitrate) {
  TempDir dir;
  TMediaInfoASF asf;
  ASSERT_TRUE(asf.ReadFromFile(dir.Write("a.wma", AsfFile({FileProps(600000000, 3000), AudioStream(2, 44100, 16000)}))));
  EXPECT_TRUE(asf.Valid);
  EXPECT_DOUBLE_EQ(asf.DurationExact, 57.0);
  EXPECT_EQ(asf.Bitrate, 128);
  EXPECT_EQ(asf.AudioSampleRate, 44100);
  EXPECT_EQ(asf.AudioChannels(), aicStereo);
  EXPECT_GT(asf.FileSize, 0);

  ASSERT_TRUE(asf.ReadFromFile(dir.Write("b.wma", AsfFile({FileProps(600000000, 0), AudioStream(6, 48000, 16100)}))));
  EXPECT_EQ(asf.Bitrate, 128);
  EXPECT_DOUBLE_EQ(asf.DurationExact, 60.0);
  EXPECT_EQ(asf.AudioChannels(), aicMultiChannel);

  // Four channels fail the validity test: nothing is filled.
  ASSERT_TRUE(asf.ReadFromFile(dir.Write("c.wma", AsfFile({FileProps(600000000, 0), AudioStream(4, 44100, 16000)}))));
  EXPECT_FALSE(asf.Valid);
  EXPECT_EQ(asf.DurationExact, 0);
  EXPECT_EQ(asf.AudioChannels(), aicUnknown);
}

TEST(MediaInfoASF, VideoWithAndWithoutAudio) {
  TempDir dir;
  TMediaInfoASF asf;
  // A video stream alone makes the results valid as well.
  ASSERT_TRUE(asf.ReadFromFile(dir.Write("v.wmv", AsfFile({VideoStream(640, 480)}))));
  EXPECT_TRUE(asf.Valid);
  EXPECT_EQ(asf.Width, 640);
  EXPECT_EQ(asf.AudioChannels(), aicUnknown);
  ASSERT_TRUE(asf.ReadFromFile(
      dir.Write("av.wmv", AsfFile({FileProps(10000000, 0), VideoStream(640, 480), AudioStream(1, 22050, 4000)}))));
  EXPECT_TRUE(asf.Valid);
  EXPECT_EQ(asf.Width, 640);
  EXPECT_EQ(asf.Height, 480);
  EXPECT_EQ(asf.AudioChannels(), aicMono);
  // A video whose audio stream fails the test (4 channels) is not valid:
  // nothing is filled, the picture size neither.
  ASSERT_TRUE(asf.ReadFromFile(
      dir.Write("a4.wmv", AsfFile({FileProps(10000000, 0), VideoStream(640, 480), AudioStream(4, 44100, 16000)}))));
  EXPECT_FALSE(asf.Valid);
  EXPECT_EQ(asf.Width, 0);
  EXPECT_EQ(asf.Height, 0);
  EXPECT_EQ(asf.DurationExact, 0);
  EXPECT_EQ(asf.ChannelModeID, 0);
}

// A video without an audio stream is valid, and its tags are read as any
// valid file's: the content description's title "Silent" is its title, for
// the ASF reader, and for the audio reader when the file is named .wma (not
// the file name).
TEST(MediaInfoASF, VideoWithoutAudioHasItsTags) {
  TempDir dir;
  const std::string title = U16("Silent") + LE16(0);
  const std::string content =
      AsfObject(kContentGuid, LE16(title.size()) + LE16(0) + LE16(0) + LE16(0) + LE16(0) + title);
  const std::string ext = ExtContent({{"WM/AlbumTitle", 0, TextValue("Clips")}, {"WM/TrackNumber", 0, TextValue("4")}});
  const std::string file = AsfFile({FileProps(50000000, 0), VideoStream(320, 240), content, ext});
  for (const char* name : {"silent.wmv", "silent.wma"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.Write(name, file);
    TMediaInfoASF asf;
    ASSERT_TRUE(asf.ReadFromFile(path));
    EXPECT_TRUE(asf.Valid);
    EXPECT_EQ(asf.Width, 320);
    EXPECT_EQ(asf.Title, "Silent");
    EXPECT_EQ(asf.Album, "Clips");
    EXPECT_EQ(asf.Track, 4);
    TAudioInfo a;
    a.ReadFromFile(path);
    EXPECT_EQ(a.Format, aifWMA);
    EXPECT_EQ(a.Title, "Silent");
    EXPECT_EQ(a.Album, "Clips");
  }
}

TEST(MediaInfoASF, Tags) {
  TempDir dir;
  TMediaInfoASF asf;
  const std::string title = U16("Song") + LE16(0);
  const std::string author = U16("Band") + LE16(0);
  const std::string desc = U16("Nice") + LE16(0);
  std::string content = AsfObject(kContentGuid, LE16(title.size()) + LE16(author.size()) + LE16(2) +
                                                    LE16(desc.size()) + LE16(0) + title + author + LE16(0) + desc);
  std::string ext = ExtContent({{"WM/TrackNumber", 0, TextValue("7")},
                                {"WM/Track", 0, TextValue("6")},
                                {" wm/albumtitle ", 0, TextValue("  Album  ")},
                                {"WM/Year", 3, LE32(1999)},
                                {"WM/Genre", 1, "xx"},
                                {"WM/PartOfSet", 0, TextValue("1/2")}});
  ASSERT_TRUE(asf.ReadFromFile(dir.Write("t.wma", AsfFile({AudioStream(2, 44100, 16000), content, ext}))));
  EXPECT_EQ(asf.Title, "Song");
  EXPECT_EQ(asf.Artist, "Band");
  EXPECT_EQ(asf.Comment, "Nice");
  EXPECT_EQ(asf.Track, 7);
  EXPECT_EQ(asf.Album, "Album");
  EXPECT_EQ(asf.Year, "1999");
  EXPECT_EQ(asf.Genre, "");
  EXPECT_EQ(asf.DiscNumber, "1/2");

  std::string ext2 = ExtContent({{"WM/TrackNumber", 0, TextValue("seven")}, {"WM/Track", 3, LE32(6)}});
  ASSERT_TRUE(asf.ReadFromFile(dir.Write("t2.wma", AsfFile({AudioStream(2, 44100, 16000), ext2}))));
  EXPECT_EQ(asf.Track, 6);

  // A title field of 600 bytes yields at most 250 characters.
  std::string longTitle = U16(std::string(300, 'x'));
  std::string content2 =
      AsfObject(kContentGuid, LE16(longTitle.size()) + LE16(0) + LE16(0) + LE16(0) + LE16(0) + longTitle);
  ASSERT_TRUE(asf.ReadFromFile(dir.Write("t3.wma", AsfFile({AudioStream(2, 44100, 16000), content2}))));
  EXPECT_EQ(asf.Title, std::string(250, 'x'));
}

TEST(MediaInfoASF, DamagedAndForeignFiles) {
  TempDir dir;
  TMediaInfoASF asf;
  EXPECT_FALSE(asf.ReadFromFile(dir.Write("short.wma", kHeaderGuid.substr(0, 15))));
  EXPECT_FALSE(asf.ReadFromFile(dir.Path + "/missing.wma"));
  // A file without the header object is no ASF file: a failure, so that the
  // callers detect its format by its content.
  EXPECT_FALSE(asf.ReadFromFile(dir.Write("other.wma", std::string(64, 'x'))));
  EXPECT_FALSE(asf.Valid);
  // More objects counted than the file holds: the walk reads short.
  std::string overCount = kHeaderGuid + LE64(0) + LE32(3) + Bytes({1, 2}) + AudioStream(2, 44100, 16000);
  EXPECT_FALSE(asf.ReadFromFile(dir.Write("over.wma", overCount)));
  EXPECT_FALSE(asf.Valid);
  // An object size below its header ends the walk instead of looping.
  std::string tiny = kHeaderGuid + LE64(0) + LE32(1000000) + Bytes({1, 2}) + kContentGuid + LE64(0) +
                     std::string(40, '\0');
  EXPECT_TRUE(asf.ReadFromFile(dir.Write("tiny.wma", tiny)));
}

// ---------------------------------------------------------------------------
namespace {

std::string RMFile(const std::string& chunks) { return ".RMF" + BE32(18) + BE16(0) + BE32(0) + BE32(3) + chunks; }

std::string Prop(uint32_t durationMs, uint32_t avgBitrate) {
  return "PROP" + BE32(50) + BE16(0) + BE32(0) + BE32(avgBitrate) + BE32(0) + BE32(0) + BE32(0) + BE32(durationMs) +
         BE32(0) + BE32(0) + BE32(0) + BE16(2) + BE16(0);
}

std::string Mdpr(const std::string& mime, const std::string& typeData) {
  std::string body = BE16(0) + std::string(28, '\0') + std::string(1, '\x04') + "Name" +
                     std::string(1, char(mime.size())) + mime + BE32(typeData.size()) + typeData;
  return "MDPR" + BE32(10 + body.size()) + BE16(0) + body;
}

// RealAudio version 4 header: sample rate at +52, channels at +58 from the
// type-specific length field.
std::string RealAudio4(uint16_t rate, uint16_t channels) {
  std::string d = std::string("\x2E\x72\x61\xFD", 4) + BE16(4);  // from P + 4
  d += std::string(52 - 10, '\0') + BE16(rate) + std::string(4, '\0') + BE16(channels) + std::string(8, '\0');
  return d;
}

std::string RealVideo(uint16_t w, uint16_t h, uint16_t fpsWhole) {
  return std::string("VIDORV40", 8) + BE32(0) + BE16(w) + BE16(h) + BE16(24) + BE16(0) + BE16(0) + BE16(fpsWhole) +
         BE16(0x8000) + std::string(4, '\0');
}

std::string Cont(const std::string& title, const std::string& author, const std::string& copyright,
                 const std::string& comment) {
  std::string body = BE16(title.size()) + title + BE16(author.size()) + author + BE16(copyright.size()) + copyright +
                     BE16(comment.size()) + comment;
  return "CONT" + BE32(10 + body.size()) + BE16(0) + body;
}

}  // namespace

TEST(MediaInfoRM, PropertiesStreamsAndContent) {
  TempDir dir;
  const std::string file =
      dir.Write("a.rm", RMFile(Prop(183500, 96500) + Mdpr("audio/x-pn-realaudio", RealAudio4(44100, 2)) +
                               Mdpr("video/x-pn-realvideo", RealVideo(320, 240, 25)) +
                               Cont("Caf\xE9", "Someone", "(c) 2001", "A \x93quote\x94") + std::string(16, '\0')));
  TMediaInfoRM rm;
  ASSERT_TRUE(rm.ReadFromFile(file));
  EXPECT_TRUE(rm.Valid);
  EXPECT_DOUBLE_EQ(rm.DurationExact, 183.5);
  EXPECT_EQ(rm.Duration, 184);
  EXPECT_EQ(rm.Bitrate, 96);
  EXPECT_EQ(rm.MediaKind, 0);
  EXPECT_EQ(rm.AudioChannels, aicStereo);
  EXPECT_EQ(rm.AudioSampleRate, 44100);
  EXPECT_EQ(rm.Width, 320);
  EXPECT_EQ(rm.Height, 240);
  EXPECT_DOUBLE_EQ(rm.VideoFramesPerSecond, 25.0);
  EXPECT_EQ(rm.AudioMimeType, "audio/x-pn-realaudio");
  EXPECT_EQ(rm.VideoMimeType, "video/x-pn-realvideo");
  EXPECT_EQ(rm.Title, "Caf\xC3\xA9");
  EXPECT_EQ(rm.Artist, "Someone");
  EXPECT_EQ(rm.Copyright, "(c) 2001");
  EXPECT_EQ(rm.Comment, "A \xE2\x80\x9Cquote\xE2\x80\x9D");

  rm.ReadMetaData = false;
  ASSERT_TRUE(rm.ReadFromFile(file));
  EXPECT_EQ(rm.Title, "");
  EXPECT_FALSE(rm.ReadMetaData);
}

TEST(MediaInfoRM, AudioOnlyAndRefusedFiles) {
  TempDir dir;
  TMediaInfoRM rm;
  ASSERT_TRUE(rm.ReadFromFile(dir.Write("a.ra", RMFile(Mdpr("audio/x-pn-realaudio", RealAudio4(22050, 1)) +
                                                        std::string(16, '\0')))));
  EXPECT_EQ(rm.MediaKind, 1);
  EXPECT_EQ(rm.AudioChannels, aicMono);
  EXPECT_FALSE(rm.ReadFromFile(dir.Write("short.rm", RMFile("").substr(0, 17))));
  EXPECT_FALSE(rm.ReadFromFile(dir.Write("other.rm", std::string(40, 'x'))));
  EXPECT_FALSE(rm.ReadFromFile(dir.Path + "/missing.rm"));
  // A chunk that claims a size below its header ends the walk.
  EXPECT_TRUE(rm.ReadFromFile(dir.Write("loop.rm", RMFile("ABCD" + BE32(4) + BE16(0) + std::string(40, '\0')))));
}

// ---------------------------------------------------------------------------
namespace {

std::string AudioTrack(uint64_t channels, double rate) {
  return El(idTrackEntry, El(idTrackType, UIntData(2)) +
                              El(idAudio, El(idChannels, UIntData(channels)) + El(idSamplingFrequency, BEDouble(rate))));
}

std::string SimpleTag(const std::string& name, const std::string& value) {
  return El(idSimpleTag, El(idTagName, name) + El(idTagString, value));
}

std::string TagEl(int target, const std::string& simpleTags) {
  std::string d;
  if (target >= 0) d += El(idTargets, El(idTargetTypeValue, UIntData(target)));
  return El(idTag, d + simpleTags);
}

std::string Mkv(const std::string& segmentBody) { return EBMLHeader() + El(idSegment, segmentBody) + std::string(16, '\0'); }

}  // namespace

TEST(MediaInfoMatroska, AudioOnlyAndVideo) {
  TempDir dir;
  TMediaInfoMatroska mkv;
  ASSERT_TRUE(mkv.ReadFromFile(dir.Write("a.mka", Mkv(InfoEl(4500.0, false) + El(idTracks, AudioTrack(2, 48000.0))))));
  EXPECT_TRUE(mkv.HasAudio);
  EXPECT_FALSE(mkv.HasVideo);
  EXPECT_EQ(mkv.MediaKind, 1);
  EXPECT_EQ(mkv.AudioChannels, aicStereo);
  EXPECT_EQ(mkv.AudioSampleRate, 48000);
  EXPECT_EQ(mkv.Width, 0);
  EXPECT_DOUBLE_EQ(mkv.DurationExact, 4.5);
  EXPECT_EQ(mkv.Duration, 4);
  EXPECT_EQ(mkv.Bitrate, 0);

  ASSERT_TRUE(mkv.ReadFromFile(
      dir.Write("b.mkv", Mkv(El(idTracks, VideoTrack(640, 360) + AudioTrack(6, 44100.0) + VideoTrack(1280, 720))))));
  EXPECT_EQ(mkv.MediaKind, 0);
  EXPECT_EQ(mkv.Width, 1280);  // a later track replaces the earlier size
  EXPECT_EQ(mkv.AudioChannels, aicMultiChannel);
  EXPECT_EQ(mkv.DurationExact, 0);

  ASSERT_TRUE(mkv.ReadFromFile(dir.Write("c.mkv", Mkv(InfoEl(1000.0)))));
  EXPECT_EQ(mkv.MediaKind, 3);
  EXPECT_FALSE(mkv.ReadFromFile(dir.Write("d.mkv", std::string(23, '\x1A'))));
  EXPECT_FALSE(mkv.ReadFromFile(dir.Path + "/missing.mkv"));
}

TEST(MediaInfoMatroska, BitrateFromClusterSizes) {
  TempDir dir;
  const std::string data(1875000, '\0');
  const std::string cluster = El(idCluster, data);  // size 1,875,000: counts 1,874,990
  const std::string cluster2 = El(idCluster, std::string(1875020, '\0'));
  TMediaInfoMatroska mkv;
  ASSERT_TRUE(mkv.ReadFromFile(dir.Write("a.mkv", Mkv(InfoEl(300000.0) + cluster + cluster2))));
  EXPECT_DOUBLE_EQ(mkv.DurationExact, 300.0);
  EXPECT_EQ(mkv.Duration, 300);
  EXPECT_EQ(mkv.Bitrate, 100);
}

// A cluster whose size is unknown (all ones, as live recordings write it, in
// any length) or runs past the end of the file has no size to sum: the
// duration stays, the bit rate is 0 (never 2,147,483,647 kbit/s).
TEST(MediaInfoMatroska, NoBitrateFromUnknownOrTruncatedClusters) {
  TempDir dir;
  const std::string known = El(idCluster, std::string(1875000, '\0'));
  const std::string blocks(4000, '\0');
  struct TCase {
    const char* Name;
    std::string Body;
  } cases[] = {
      {"8-byte unknown size", known + idCluster + Bytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + blocks},
      {"1-byte unknown size", known + idCluster + Bytes({0xFF}) + blocks},
      {"4-byte unknown size", idCluster + Bytes({0x1F, 0xFF, 0xFF, 0xFF}) + blocks},
      {"past the end", known + idCluster + VInt(1000000) + blocks},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMediaInfoMatroska mkv;
    ASSERT_TRUE(mkv.ReadFromFile(dir.Write("live.mkv", EBMLHeader() + El(idSegment, InfoEl(300000.0)) + c.Body)));
    EXPECT_EQ(mkv.Duration, 300);
    EXPECT_EQ(mkv.Bitrate, 0);
  }
}

TEST(MediaInfoMatroska, TagTargets) {
  TempDir dir;
  TMediaInfoMatroska mkv;
  const std::string tags =
      El(idTags, TagEl(50, SimpleTag("TITLE", "Best of") + SimpleTag("PART_NUMBER", "2")) +
                     TagEl(30, SimpleTag("TITLE", "Track title") + SimpleTag("PART_NUMBER", "5")) +
                     TagEl(-1, SimpleTag("TITLE", "No target") + SimpleTag("ARTIST", "Band") +
                                   SimpleTag("DATE_RECORDED", "2001") + SimpleTag("title", "lower") +
                                   SimpleTag("GENRE", "Rock") + SimpleTag("COMMENT", "\xC3\xA9t\xC3\xA9")));
  const std::string file = dir.Write("t.mkv", Mkv(El(idTracks, AudioTrack(2, 44100.0)) + tags));
  ASSERT_TRUE(mkv.ReadFromFile(file));
  EXPECT_EQ(mkv.Album, "Best of");
  EXPECT_EQ(mkv.DiscNumber, "2");
  EXPECT_EQ(mkv.Title, "Track title");
  EXPECT_EQ(mkv.Track, "5");
  EXPECT_EQ(mkv.Artist, "Band");
  EXPECT_EQ(mkv.Year, "2001");
  EXPECT_EQ(mkv.Genre, "Rock");
  EXPECT_EQ(mkv.Comment, "\xC3\xA9t\xC3\xA9");

  mkv.Clear();
  mkv.ReadMetaData = false;
  ASSERT_TRUE(mkv.ReadFromFile(file));
  EXPECT_EQ(mkv.Album, "");
  EXPECT_EQ(mkv.Artist, "");
  EXPECT_TRUE(mkv.HasAudio);
}

TEST(MediaInfoMatroska, DeepNestingIsBounded) {
  TempDir dir;
  // Thousands of nested Segment elements: the walk must neither recurse
  // without limit nor take long.
  std::string inner = El(idTracks, AudioTrack(2, 44100.0));
  for (int i = 0; i < 3000; ++i) inner = El(idSegment, inner);
  TMediaInfoMatroska mkv;
  EXPECT_TRUE(mkv.ReadFromFile(dir.Write("deep.mkv", EBMLHeader() + inner + std::string(16, '\0'))));
  // Zero-sized masters read their siblings as children.
  std::string zeros;
  for (int i = 0; i < 2000; ++i) zeros += idTracks + VInt(0);
  EXPECT_TRUE(mkv.ReadFromFile(dir.Write("zeros.mkv", EBMLHeader() + zeros + El(idTracks, AudioTrack(2, 8000.0)) +
                                                          std::string(16, '\0'))));
}
