// Video information reader: AVI, FLV, MPEG program streams, Matroska/WebM,
// format detection, aspect ratio and bit rate, and the hand-over to the ISO
// base media, ASF, Ogg and RealMedia readers.
#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "QNKEBML.h"
#include "QNKVideoInfo.h"
#include "QNKVideoInfoCommon.h"
#include "test_video_ebml.h"

using namespace vtest;

namespace {

// An AVI file: RIFF header, hdrl list with the main header, optional extra
// lists inside hdrl, padded to ATotal bytes.
std::string MakeAVI(int32_t usPerFrame, int32_t totalFrames, int32_t w, int32_t h, const std::string& extraLists = "",
                    size_t total = 400) {
  std::string avih = "avih" + LE32(56) + LE32(usPerFrame) + LE32(0) + LE32(0) + LE32(0) + LE32(totalFrames) +
                     LE32(0) + LE32(1) + LE32(0) + LE32(w) + LE32(h) + LE32(0) + LE32(0) + LE32(0) + LE32(0);
  std::string hdrlBody = "hdrl" + avih + extraLists;
  std::string s = "RIFF" + LE32(0) + "AVI " + "LIST" + LE32(hdrlBody.size()) + hdrlBody;
  if (s.size() < total) s += std::string(total - s.size(), '\0');
  return s;
}

std::string ListChunk(const std::string& type, const std::string& body) {
  return "LIST" + LE32(4 + body.size()) + type + body;
}

std::string MakeFLV(uint8_t flags, double duration, double w, double h, double fps) {
  std::string meta = std::string("\x02\x00\x0AonMetaData", 13) + "\x08" + LE32(4);
  auto prop = [](const std::string& name, double v) { return BE16(name.size()) + name + std::string(1, '\0') + BEDouble(v); };
  meta += prop("duration", duration) + prop("width", w) + prop("height", h) + prop("framerate", fps);
  meta += std::string("\x00\x00\x09", 3);
  std::string s = "FLV" + std::string(1, '\x01') + char(flags) + BE32(9) + BE32(0);
  s += std::string(1, '\x12') + BE24(meta.size()) + BE24(0) + std::string(1, '\0') + BE24(0) + meta;
  s += std::string(100, '\0');
  return s;
}

}  // namespace

TEST(VideoInfoAVI, FramesDurationAndExtendedCount) {
  TempDir dir;
  TVideoInfo vi(dir.Write("a.avi", MakeAVI(40000, 250, 640, 480)));
  EXPECT_EQ(vi.Format, vifAVI);
  EXPECT_DOUBLE_EQ(vi.FramesPerSecond, 25.0);
  EXPECT_DOUBLE_EQ(vi.DurationExact, 10.0);
  EXPECT_EQ(vi.Duration, 10);
  EXPECT_EQ(vi.Width, 640);
  EXPECT_EQ(vi.Height, 480);
  EXPECT_EQ(vi.AspectRatioStr, "4:3");
  EXPECT_TRUE(vi.Error.empty());

  // A stream list first, then the OpenDML list with the full frame count.
  std::string strl = ListChunk("strl", "strh" + LE32(4) + LE32(0));
  std::string odml = ListChunk("odml", "dmlh" + LE32(4) + LE32(500));
  TVideoInfo v2(dir.Write("b.avi", MakeAVI(40000, 250, 640, 480, strl + odml)));
  EXPECT_DOUBLE_EQ(v2.DurationExact, 20.0);

  TVideoInfo v3(dir.Write("c.avi", MakeAVI(0, 250, 640, 480)));
  EXPECT_TRUE(v3.Format == vifAVI);
  EXPECT_EQ(v3.FramesPerSecond, 0);
  EXPECT_EQ(v3.DurationExact, 0);
  EXPECT_EQ(v3.Bitrate, 0);
}

TEST(VideoInfoAVI, ShortFileAndCircularListAreRefused) {
  TempDir dir;
  std::string avi = MakeAVI(40000, 250, 640, 480);
  TVideoInfo vi;
  EXPECT_FALSE(vi.ReadFromFile(dir.Write("short.avi", avi.substr(0, 99))));
  EXPECT_EQ(vi.Format, vifUnknown);
  EXPECT_TRUE(vi.Error.empty());

  // A list size of -8 would lead back to the same list for ever.
  std::string loop = "LIST" + LE32(static_cast<uint32_t>(-8)) + "strl";
  EXPECT_TRUE(vi.ReadFromFile(dir.Write("loop.avi", MakeAVI(40000, 250, 640, 480, loop))));
  EXPECT_DOUBLE_EQ(vi.DurationExact, 10.0);
}

TEST(VideoInfo, BitrateAndAspectRatio) {
  TempDir dir;
  // 200 frames at 25 per second: 8 seconds in a file of 1 MiB.
  TVideoInfo vi(dir.Write("a.avi", MakeAVI(40000, 200, 1920, 1080, "", 1048576)));
  EXPECT_EQ(vi.Bitrate, 1024);
  EXPECT_EQ(vi.AspectRatioStr, "16:9");
  EXPECT_NEAR(vi.AspectRatioFactor, 1920.0 / 1080.0, 1e-12);

  TVideoInfo portrait(dir.Write("p.avi", MakeAVI(40000, 200, 1080, 1920)));
  EXPECT_EQ(portrait.AspectRatioStr, "9:16");
  EXPECT_NEAR(portrait.AspectRatioFactor, 1920.0 / 1080.0, 1e-12);

  TVideoInfo nosize(dir.Write("n.avi", MakeAVI(40000, 200, 0, 1080)));
  EXPECT_EQ(nosize.AspectRatioStr, "");
  EXPECT_EQ(nosize.AspectRatioFactor, 0);
}

TEST(VideoInfo, WrongExtensionFallsBackToDetection) {
  TempDir dir;
  TVideoInfo vi(dir.Write("movie.mp4", MakeAVI(40000, 250, 320, 240)));
  EXPECT_EQ(vi.Format, vifAVI);
  EXPECT_EQ(vi.Width, 320);
  TVideoInfo divx(dir.Write("movie.DivX", MakeAVI(40000, 250, 320, 240)));
  EXPECT_EQ(divx.Format, vifAVI);
  TVideoInfo noext(dir.Write("movie", MakeAVI(40000, 250, 320, 240)));
  EXPECT_EQ(noext.Format, vifAVI);
}

TEST(VideoInfo, MissingFileAndTagSurvive) {
  TVideoInfo vi;
  vi.Tag = 42;
  vi.ReadFramesPerSecondMKV = true;
  EXPECT_FALSE(vi.ReadFromFile("/nonexistent/folder/x.avi"));
  EXPECT_TRUE(vi.Error.empty());
  EXPECT_EQ(vi.Tag, 42);
  EXPECT_TRUE(vi.ReadFramesPerSecondMKV);
  TempDir dir;
  EXPECT_FALSE(vi.ReadFromFile(dir.Path));  // a folder is no video file
}

TEST(VideoInfoFLV, MetadataAndBadFlags) {
  TempDir dir;
  TVideoInfo vi(dir.Write("a.flv", MakeFLV(0x05, 62.5, 1280, 720, 29.97)));
  EXPECT_EQ(vi.Format, vifFLV);
  EXPECT_DOUBLE_EQ(vi.DurationExact, 62.5);
  EXPECT_EQ(vi.Duration, 62);  // halves to the even neighbour
  EXPECT_EQ(vi.Width, 1280);
  EXPECT_EQ(vi.Height, 720);
  EXPECT_DOUBLE_EQ(vi.FramesPerSecond, 29.97);

  TVideoInfo bad;
  EXPECT_FALSE(bad.ReadFromFile(dir.Write("b.flv", MakeFLV(0x02, 62.5, 1280, 720, 29.97))));
  EXPECT_EQ(bad.Format, vifUnknown);
  EXPECT_EQ(bad.Width, 0);
}

TEST(VideoInfoMPEG, SequenceHeaderAndPackHeaders) {
  TempDir dir;
  std::string mpg = Bytes({0, 0, 1, 0xBA}) + std::string(8, '\x21') + Bytes({0, 0, 1, 0xBB}) + BE16(6) +
                    std::string(6, '\0') + Bytes({0, 0, 1, 0xE0}) + std::string(12, '\0') +
                    Bytes({0, 0, 1, 0xB3, 0x2D, 0x02, 0x40, 0x13, 0xFF, 0xFF}) + std::string(64, '\0');
  TVideoInfo vi(dir.Write("a.mpg", mpg));
  EXPECT_EQ(vi.Format, vifMPG);
  EXPECT_EQ(vi.Width, 720);
  EXPECT_EQ(vi.Height, 576);
  EXPECT_DOUBLE_EQ(vi.FramesPerSecond, 25.0);
  EXPECT_EQ(vi.AspectRatioStr, "5:4");
  EXPECT_DOUBLE_EQ(vi.AspectRatioFactor, 1.25);
  EXPECT_EQ(vi.Bitrate, 0);

  // MPEG-2: the walk steps over a pack header as over an MPEG-1 pack (8
  // bytes), lands inside the longer MPEG-2 pack and ends there: an MPEG
  // file, no size.
  std::string mpeg2 = Bytes({0, 0, 1, 0xBA, 0x44}) + std::string(8, '\x01') + Bytes({0xFA, 0xFF, 0xFF}) +
                      Bytes({0, 0, 1, 0xB3, 0x2D, 0x02, 0x40, 0x13}) + std::string(64, '\0');
  TVideoInfo v2;
  EXPECT_TRUE(v2.ReadFromFile(dir.Write("b.mpeg", mpeg2)));
  EXPECT_EQ(v2.Format, vifMPG);
  EXPECT_EQ(v2.Width, 0);
  EXPECT_EQ(v2.Height, 0);

  // 0xBC (a stream map) ends the walk: the sequence header after it is not
  // read. The time stamps of the packets give no duration.
  std::string mapped = Bytes({0, 0, 1, 0xBA}) + std::string(8, '\x21') + Bytes({0, 0, 1, 0xBC}) + BE16(6) +
                       std::string(6, '\0') + Bytes({0, 0, 1, 0xB3, 0x2D, 0x02, 0x40, 0x13, 0xFF, 0xFF}) +
                       std::string(64, '\0');
  TVideoInfo v4(dir.Write("d.mpg", mapped));
  EXPECT_EQ(v4.Format, vifMPG);
  EXPECT_EQ(v4.Width, 0);
  EXPECT_EQ(vi.DurationExact, 0);
  EXPECT_EQ(v4.DurationExact, 0);

  // A sequence header cut short makes the reader fail.
  TVideoInfo v3;
  EXPECT_FALSE(v3.ReadFromFile(dir.Write("c.mpg", Bytes({0, 0, 1, 0xB3, 0x2D, 0x02}))));
}

TEST(VideoInfo, DetectVideoFormatTable) {
  TempDir dir;
  const std::string pad(32, '\0');
  struct Case {
    std::string head;
    TVideoInfoFormat expected;
  } cases[] = {
      {Bytes({0, 0, 0, 0x18}) + "ftypisom", vifMP4},
      {Bytes({0, 0, 0, 0x18}) + "ftypmp42", vifMP4},
      {Bytes({0, 0, 0, 0x18}) + "ftypqt  ", vifMP4},
      {Bytes({0, 0, 0, 0x18}) + "ftypM4A ", vifUnknown},
      {Bytes({0, 0, 0, 0x18}) + "ftypxyz1", vifUnknown},
      {Bytes({0, 0, 1, 0xBA}), vifMPG},
      {Bytes({0x1A, 0x45, 0xDF, 0xA3}), vifMKV},
      {".RMF", vifRM},
      {Bytes({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x55, 0xAA, 0x55, 0x62, 0xCE, 0x6C}), vifWMV},
      {"FLV\x01", vifFLV},
      {"OggS", vifOGV},
      {"RIFF\x01\x02\x03\x04" "AVI ", vifAVI},
      {"RIFF\x01\x02\x03\x04" "WAVE", vifUnknown},
      {"GIF89a", vifUnknown},
  };
  int i = 0;
  for (const auto& c : cases) {
    const std::string f = dir.Write("d" + std::to_string(i++), c.head + pad);
    EXPECT_EQ(DetectVideoFormat(f), c.expected) << i;
  }
  EXPECT_EQ(DetectVideoFormat(dir.Write("tiny", "FLV\x01" + std::string(15, '\0'))), vifUnknown);
  EXPECT_THROW(DetectVideoFormat(dir.Path + "/missing"), std::exception);
}

// ---------------------------------------------------------------------------
TEST(EBML, VariableLengthIntegersAndIdentifiers) {
  struct Case {
    std::string bytes;
    uint64_t value;
    int64_t consumed;
  } cases[] = {
      {Bytes({0x81}), 1, 1},
      {Bytes({0x40, 0x02}), 2, 2},
      {Bytes({0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}), 4294967296ull, 8},
      {Bytes({0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}), 16777216ull, 8},
      {Bytes({0x08, 0x12, 0x34, 0x56, 0x78}), 0x12345678ull, 5},
      {Bytes({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0, 8},
      {Bytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0x00FFFFFFFFFFFFFFull, 8},
  };
  for (const auto& c : cases) {
    TMemoryStream m(c.bytes + std::string(8, '\x55'));
    EXPECT_EQ(EBMLReadVInt(m), c.value);
    EXPECT_EQ(m.GetPosition(), c.consumed);
  }
  TMemoryStream ids(Bytes({0x1A, 0x45, 0xDF, 0xA3, 0xA3, 0x2A, 0xD7, 0xB1}));
  EXPECT_EQ(EBMLReadID(ids), 0x1A45DFA3u);
  EXPECT_EQ(EBMLReadID(ids), 0xA3u);
  EXPECT_EQ(EBMLReadID(ids), 0x2AD7B1u);
  // A size cut by the end of the stream reads the missing bytes as zero.
  TMemoryStream cut(Bytes({0x10, 0x01}));
  EXPECT_EQ(EBMLReadVInt(cut), 0x010000u);
  EXPECT_EQ(EBMLDataToFloat(BEFloat(12345.0f)), 12345.0);
  EXPECT_EQ(EBMLDataToFloat(Bytes({0x40, 0x00})), 0.0);
  EXPECT_EQ(EBMLDataToUInt(std::string(9, '\x01')), 0u);
}

TEST(VideoInfoMKV, InfoAndTracks) {
  TempDir dir;
  auto file = [&](const std::string& name, const std::string& segmentBody) {
    return dir.Write(name, EBMLHeader() + El(idSegment, segmentBody) + std::string(32, '\0'));
  };
  TVideoInfo vi(file("a.webm", InfoEl(12345.0) + El(idTracks, VideoTrack(1920, 1080))));
  EXPECT_EQ(vi.Format, vifMKV);
  EXPECT_DOUBLE_EQ(vi.DurationExact, 12.345);
  EXPECT_EQ(vi.Duration, 12);
  EXPECT_EQ(vi.Width, 1920);
  EXPECT_EQ(vi.Height, 1080);
  EXPECT_EQ(vi.AspectRatioStr, "16:9");
  EXPECT_EQ(vi.FramesPerSecond, 0);

  // Tracks before Info, a 4-byte float duration.
  std::string info4 = El(idInfo, El(idTimecodeScale, UIntData(1000000)) + El(idDuration, BEFloat(12345.0f)));
  TVideoInfo v2(file("b.mkv", El(idTracks, VideoTrack(640, 360)) + info4));
  EXPECT_DOUBLE_EQ(v2.DurationExact, 12.345);
  EXPECT_EQ(v2.Width, 640);

  // Without TimecodeScale the default applies; a scale of 0 divides by 1000.
  TVideoInfo v3(file("c.mkv", InfoEl(12345.0, false)));
  EXPECT_DOUBLE_EQ(v3.DurationExact, 12.345);
  TVideoInfo v4(file("d.mkv", InfoEl(12345.0, true, 0)));
  EXPECT_DOUBLE_EQ(v4.DurationExact, 12.345);
  TVideoInfo v5(file("e.mkv", InfoEl(12345.0, true, 500000)));
  EXPECT_DOUBLE_EQ(v5.DurationExact, 6.1725);

  // A 2-byte duration gives none; an audio track first does not hide the
  // video track behind it, nor do the CRC-32 and Void elements that writers
  // put before the first TrackEntry.
  std::string shortDur = El(idInfo, El(idDuration, Bytes({0x40, 0x00})));
  std::string audioFirst = El(idTrackEntry, El(idTrackType, UIntData(2)) + El(idAudio, El(idChannels, UIntData(2))));
  const std::string crc = El(Bytes({0xBF}), "\x01\x02\x03\x04"), voidEl = El(Bytes({0xEC}), std::string(5, '\0'));
  TVideoInfo v6(file("f.mkv", shortDur + El(idTracks, crc + voidEl + audioFirst + VideoTrack(640, 360))));
  EXPECT_TRUE(v6.Format == vifMKV);
  EXPECT_EQ(v6.DurationExact, 0);
  EXPECT_EQ(v6.Width, 640);
  EXPECT_EQ(v6.Height, 360);
}

TEST(VideoInfoMKV, SeekHeadAfterOpenEndedCluster) {
  TempDir dir;
  // Segment: SeekHead, a cluster whose size is left open, then Info and
  // Tracks that only the SeekHead can point to.
  const std::string info = InfoEl(5000.0);
  const std::string tracks = El(idTracks, VideoTrack(1280, 720));
  auto seek = [](const std::string& id, uint64_t pos) {
    return El(idSeek, El(idSeekID, id) + El(idSeekPosition, BE32(static_cast<uint32_t>(pos))));
  };
  // SeekHead length is fixed (two entries of fixed size), so positions can be
  // computed from a first draft.
  std::string draft = El(idSeekHead, seek(idInfo, 0) + seek(idTracks, 0));
  std::string cluster = idCluster + Bytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + El(idSimpleBlock, "x");
  const uint64_t infoPos = draft.size() + cluster.size();
  const uint64_t tracksPos = infoPos + info.size();
  std::string seekHead = El(idSeekHead, seek(idInfo, infoPos) + seek(idTracks, tracksPos));
  ASSERT_EQ(seekHead.size(), draft.size());
  std::string segBody = seekHead + cluster + info + tracks;
  TVideoInfo vi(dir.Write("s.mkv", EBMLHeader() + El(idSegment, segBody) + std::string(32, '\0')));
  EXPECT_EQ(vi.Format, vifMKV);
  EXPECT_DOUBLE_EQ(vi.DurationExact, 5.0);
  EXPECT_EQ(vi.Width, 1280);
  EXPECT_EQ(vi.Height, 720);
}

TEST(VideoInfoMKV, FrameRateFromBlocks) {
  TempDir dir;
  std::string clusters;
  for (int c = 0; c < 5; ++c) {
    std::string blocks;
    for (int b = 0; b < 50; ++b) blocks += El(idSimpleBlock, "abcd");
    clusters += El(idCluster, El(Bytes({0xE7}), UIntData(c)) + blocks);
  }
  const std::string file =
      dir.Write("f.mkv", EBMLHeader() + El(idSegment, InfoEl(10000.0) + El(idTracks, VideoTrack(320, 240)) + clusters));
  TVideoInfo off(file);
  EXPECT_EQ(off.FramesPerSecond, 0);
  TVideoInfo on;
  on.ReadFramesPerSecondMKV = true;
  ASSERT_TRUE(on.ReadFromFile(file));
  EXPECT_DOUBLE_EQ(on.FramesPerSecond, 25.0);

  // Only the blocks of the video track make frames: track 1 is audio with
  // three blocks for each video frame, track 2 the video, one of its frames
  // in a BlockGroup. A default frame duration, when the track has one, gives
  // the rate without counting.
  {
    const std::string idTrackNumber = Bytes({0xD7}), idBlockGroup = Bytes({0xA0}), idBlock = Bytes({0xA1});
    auto tracks = [&](const std::string& AExtra) {
      const std::string audio =
          El(idTrackEntry, El(idTrackNumber, UIntData(1)) + El(idTrackType, UIntData(2)) + El(idAudio, ""));
      const std::string video =
          El(idTrackEntry, El(Bytes({0xBF}), "crc!") + El(idTrackNumber, UIntData(2)) + El(idTrackType, UIntData(1)) +
                               AExtra + El(idVideo, El(idPixelWidth, UIntData(320)) + El(idPixelHeight, UIntData(240))));
      return El(idTracks, El(Bytes({0xBF}), "crc!") + audio + video);
    };
    std::string mixed;
    for (int c = 0; c < 5; ++c) {
      std::string blocks;
      for (int b = 0; b < 49; ++b)
        blocks += El(idSimpleBlock, "\x81xyz") + El(idSimpleBlock, "\x81xyz") + El(idSimpleBlock, "\x81xyz") +
                  El(idSimpleBlock, "\x82" "abc");
      blocks += El(idBlockGroup, El(Bytes({0x9B}), UIntData(40)) + El(idBlock, "\x82" "abc"));
      mixed += El(idCluster, El(Bytes({0xE7}), UIntData(c)) + blocks);
    }
    ASSERT_TRUE(on.ReadFromFile(
        dir.Write("m.webm", EBMLHeader() + El(idSegment, InfoEl(10000.0) + tracks("") + mixed))));
    EXPECT_EQ(on.Width, 320);
    EXPECT_DOUBLE_EQ(on.FramesPerSecond, 25.0);
    const std::string withDefault = dir.Write(
        "d.webm", EBMLHeader() + El(idSegment, InfoEl(10000.0) + tracks(El(Bytes({0x23, 0xE3, 0x83}), UIntData(33366667))) + mixed));
    ASSERT_TRUE(on.ReadFromFile(withDefault));
    EXPECT_NEAR(on.FramesPerSecond, 29.97, 0.001);
    // Without the option there is no frame rate, the default duration's
    // neither.
    TVideoInfo byDefault(withDefault);
    EXPECT_EQ(byDefault.Width, 320);
    EXPECT_EQ(byDefault.FramesPerSecond, 0);
  }

  // A live recording: the segment and every cluster of unknown size (all
  // ones). Each cluster ends where the next begins: all 250 blocks count.
  {
    const std::string unknown = Bytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    std::string live;
    for (int c = 0; c < 5; ++c) {
      std::string blocks;
      for (int b = 0; b < 50; ++b) blocks += El(idSimpleBlock, "abcd");
      live += idCluster + unknown + El(Bytes({0xE7}), UIntData(c)) + blocks;
    }
    ASSERT_TRUE(on.ReadFromFile(dir.Write(
        "live.mkv", EBMLHeader() + idSegment + unknown + InfoEl(10000.0) + El(idTracks, VideoTrack(320, 240)) + live)));
    EXPECT_EQ(on.Width, 320);
    EXPECT_DOUBLE_EQ(on.FramesPerSecond, 25.0);
  }

  // 0.4 seconds round to 0: no frame rate.
  const std::string shortFile =
      dir.Write("g.mkv", EBMLHeader() + El(idSegment, InfoEl(400.0) + El(idTracks, VideoTrack(320, 240)) + clusters));
  ASSERT_TRUE(on.ReadFromFile(shortFile));
  EXPECT_EQ(on.FramesPerSecond, 0);
}

TEST(VideoInfoMKV, RefusedFiles) {
  TempDir dir;
  TVideoInfo vi;
  EXPECT_FALSE(vi.ReadFromFile(dir.Write("a.mkv", EBMLHeader().substr(0, 9))));
  EXPECT_FALSE(vi.ReadFromFile(dir.Write("b.mkv", EBMLHeader() + El(idInfo, std::string(40, '\0')))));
  EXPECT_EQ(vi.Format, vifUnknown);
}

// ---------------------------------------------------------------------------
TEST(VideoInfoContainers, WindowsMediaWithoutAudio) {
  TempDir dir;
  const std::string hdrGuid = Bytes({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00,
                                     0x62, 0xCE, 0x6C});
  const std::string videoGuid = Bytes({0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F,
                                       0x5C, 0x44, 0x2B});
  const std::string spGuid = Bytes({0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0, 0x0C,
                                    0x20, 0x53, 0x65});
  std::string sp = videoGuid + std::string(16, '\0') + LE64(0) + LE32(11) + LE32(0) + LE16(1) + LE32(0) + LE32(640) +
                   LE32(480) + std::string(3, '\0');
  std::string obj = spGuid + LE64(24 + sp.size()) + sp;
  std::string file = hdrGuid + LE64(30 + obj.size()) + LE32(1) + Bytes({1, 2}) + obj;
  TVideoInfo vi(dir.Write("v.wmv", file));
  EXPECT_EQ(vi.Format, vifWMV);
  // A video stream alone gives its picture size.
  EXPECT_EQ(vi.Width, 640);
  EXPECT_EQ(vi.Height, 480);
  EXPECT_EQ(vi.DurationExact, 0);
}

// A Windows Media video is read from its header objects only: the data
// packets (here a compressed payload of several whole frames and a frame
// split over two payloads, from which presentation times could be taken) are
// never walked, so there is no frame rate; size and duration come from the
// header.
TEST(VideoInfoContainers, WindowsMediaHeaderOnlyGivesNoFrameRate) {
  TempDir dir;
  const std::string hdrGuid = Bytes({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00,
                                     0x62, 0xCE, 0x6C});
  const std::string fpGuid = Bytes({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C,
                                    0x20, 0x53, 0x65});
  const std::string spGuid = Bytes({0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0, 0x0C,
                                    0x20, 0x53, 0x65});
  const std::string videoGuid = Bytes({0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F,
                                       0x5C, 0x44, 0x2B});
  const std::string dataGuid = Bytes({0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00,
                                      0x62, 0xCE, 0x6C});
  const uint32_t kPacket = 128;
  // File properties: 2 seconds, fixed packets of 128 bytes.
  const std::string fp = fpGuid + LE64(104) + std::string(16, 'F') + LE64(0) + LE64(0) + LE64(2) + LE64(20000000) +
                         LE64(20000000) + LE64(0) + LE32(2) + LE32(kPacket) + LE32(kPacket) + LE32(100000);
  // Video stream number 3.
  std::string sp = videoGuid + std::string(16, '\0') + LE64(0) + LE32(11) + LE32(0) + LE16(3) + LE32(0) + LE32(160) +
                   LE32(120) + std::string(3, '\0');
  const std::string spObj = spGuid + LE64(24 + sp.size()) + sp;
  const std::string header = hdrGuid + LE64(30 + fp.size() + spObj.size()) + LE32(2) + Bytes({1, 2}) + fp + spObj;
  // Packets: error correction (2 bytes), multiple payloads with byte-sized
  // padding length; payload fields: object number (byte), offset (dword),
  // replicated length (byte); payload lengths in bytes.
  auto packet = [&](const std::string& APayloads, int ACount) {
    std::string head = Bytes({0x82, 0, 0, 0x09, 0x5D});
    std::string rest = LE32(0) + LE16(0) + std::string(1, char(0x40 | ACount)) + APayloads;
    const size_t padding = kPacket - head.size() - 1 - rest.size();
    return head + std::string(1, char(padding)) + rest + std::string(padding, '\0');
  };
  // Three whole frames from 1000 ms on, 40 ms apart, in one compressed payload.
  const std::string subs = Bytes({2, 'a', 'b', 3, 'c', 'd', 'e', 1, 'f'});
  const std::string compressed = Bytes({0x83, 7}) + LE32(1000) + Bytes({1, 40}) + std::string(1, char(subs.size())) + subs;
  // A frame at 1120 ms in two parts; an audio payload of stream 1 between.
  const std::string part1 = Bytes({0x03, 8}) + LE32(0) + Bytes({8}) + LE32(6) + LE32(1120) + Bytes({3}) + "ghi";
  const std::string audio = Bytes({0x01, 9}) + LE32(0) + Bytes({8}) + LE32(2) + LE32(1500) + Bytes({2}) + "zz";
  const std::string part2 = Bytes({0x03, 8}) + LE32(3) + Bytes({8}) + LE32(6) + LE32(1120) + Bytes({3}) + "jkl";
  const std::string data = packet(compressed, 1) + packet(part1 + audio + part2, 3);
  ASSERT_EQ(data.size(), 2 * kPacket);
  const std::string dataObj = dataGuid + LE64(50 + data.size()) + std::string(16, 'F') + LE64(2) + LE16(0x0101) + data;
  TVideoInfo vi(dir.Write("f.wmv", header + dataObj));
  EXPECT_EQ(vi.Format, vifWMV);
  EXPECT_EQ(vi.Width, 160);
  EXPECT_DOUBLE_EQ(vi.DurationExact, 2.0);
  EXPECT_EQ(vi.Height, 120);
  EXPECT_EQ(vi.FramesPerSecond, 0);
}

TEST(VideoInfoContainers, RealMediaVideo) {
  TempDir dir;
  std::string prop = "PROP" + BE32(50) + BE16(0) + BE32(0) + BE32(96500) + BE32(0) + BE32(0) + BE32(0) +
                     BE32(183500) + BE32(0) + BE32(0) + BE32(0) + BE16(1) + BE16(0);
  std::string mime = "video/x-pn-realvideo";
  std::string vdata = BE32(34) + "VIDO" + "RV40" + BE32(0) + BE16(320) + BE16(240) + BE16(12) + BE16(0) + BE16(0) +
                      BE16(25) + BE16(0xF5C3) + std::string(6, '\0');
  std::string mdprBody = BE16(0) + std::string(28, '\0') + std::string(1, '\x05') + "Video" +
                         std::string(1, char(mime.size())) + mime + vdata;
  std::string mdpr = "MDPR" + BE32(10 + mdprBody.size()) + BE16(0) + mdprBody;
  std::string file = ".RMF" + BE32(18) + BE16(0) + BE32(0) + BE32(2) + prop + mdpr + std::string(16, '\0');
  TVideoInfo vi(dir.Write("v.rmvb", file));
  EXPECT_EQ(vi.Format, vifRM);
  EXPECT_EQ(vi.Width, 320);
  EXPECT_EQ(vi.Height, 240);
  EXPECT_DOUBLE_EQ(vi.FramesPerSecond, 25.0);
  EXPECT_DOUBLE_EQ(vi.DurationExact, 183.5);
  EXPECT_EQ(vi.Duration, 184);
}

TEST(VideoInfoContainers, ISOBaseMediaHandOver) {
  TempDir dir;
  auto box = [](const std::string& type, const std::string& body) { return BE32(8 + body.size()) + type + body; };
  const std::string mvhd = box("mvhd", BE32(0) + BE32(0) + BE32(0) + BE32(1000) + BE32(5000) + BE32(0x00010000) +
                                           BE16(0x0100) + std::string(10, '\0') + std::string(36, '\0') +
                                           std::string(24, '\0') + BE32(2));
  const std::string tkhd = box("tkhd", BE32(7) + BE32(0) + BE32(0) + BE32(1) + BE32(0) + BE32(5000) +
                                           std::string(8, '\0') + BE16(0) + BE16(0) + BE16(0) + BE16(0) +
                                           std::string(36, '\0') + BE32(320u << 16) + BE32(240u << 16));
  const std::string file = box("ftyp", "isom" + BE32(512) + "isomiso2mp41") + box("moov", mvhd + box("trak", tkhd)) +
                           box("free", std::string(128, '\0'));
  TVideoInfo vi(dir.Write("clip.mp4", file));
  EXPECT_EQ(vi.Format, vifMP4);
  EXPECT_DOUBLE_EQ(vi.DurationExact, 5.0);
  EXPECT_EQ(vi.Duration, 5);
  EXPECT_EQ(vi.Width, 320);
  EXPECT_EQ(vi.Height, 240);
  // Under a foreign extension the detection finds it.
  TVideoInfo byDetection(dir.Write("clip.bin", file));
  EXPECT_EQ(byDetection.Format, vifMP4);
}

TEST(VideoInfo, ErrorTextNamesTheExceptionClass) {
  EXPECT_EQ(MediaExceptionErrorText(EFOpenError("Unable to open file \"x\"")),
            "Error [EFOpenError]: Unable to open file \"x\"");
  EXPECT_EQ(MediaExceptionErrorText(EReadError("Stream read error")), "Error [EReadError]: Stream read error");
  EXPECT_EQ(MediaExceptionErrorText(std::bad_alloc()).rfind("Error [EOutOfMemory]: ", 0), 0u);
  EXPECT_EQ(RoundHalfEvenInt32(2.5), 2);
  EXPECT_EQ(RoundHalfEvenInt32(3.5), 4);
  EXPECT_EQ(RoundHalfEvenInt32(-2.5), -2);
  EXPECT_EQ(RoundHalfEvenInt32(1e300), INT32_MAX);
  EXPECT_EQ(RoundHalfEvenInt32(std::nan("")), 0);
}

TEST(VideoInfoContainers, OggTheoraHandOver) {
  TempDir dir;
  auto page = [](uint8_t type, uint64_t granule, uint32_t seq, const std::string& payload) {
    return "OggS" + std::string(1, '\0') + char(type) + LE64(granule) + LE32(0x1234) + LE32(seq) + LE32(0) +
           std::string(1, '\x01') + char(payload.size()) + payload;
  };
  // Theora identification header: 20 x 15 macroblocks (320 x 240), 25/1
  // frames per second.
  const std::string ident = "\x80theora" + Bytes({3, 2, 1}) + BE16(20) + BE16(15) + BE24(320) + BE24(240) +
                            Bytes({0, 0}) + BE32(25) + BE32(1) + std::string(14, '\0');
  const std::string file = page(2, 0, 0, ident) + page(0, 0, 1, "\x81theora" + std::string(20, '\0')) +
                           page(4, 250u << 6, 2, std::string(30, 'x'));
  TVideoInfo vi(dir.Write("t.ogv", file));
  EXPECT_EQ(vi.Format, vifOGV);
  EXPECT_EQ(vi.Width, 320);
  EXPECT_EQ(vi.Height, 240);
  EXPECT_DOUBLE_EQ(vi.FramesPerSecond, 25.0);
}
