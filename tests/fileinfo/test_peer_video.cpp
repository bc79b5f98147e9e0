// The video reader on files that ffmpeg and mkvmerge make today, field by
// field against ffprobe: picture size, frame rate (within 1 %), duration
// (1 % or 50 ms) and overall bit rate (5 %).
#include <gtest/gtest.h>

#include "QNKVideoInfo.h"
#include "peer_tools.h"

using namespace peer;

namespace {

struct TVideoCase {
  std::string Name;    // the file made
  std::string Script;  // commands that make it in the test folder
  TVideoInfoFormat Format;
};

// Two seconds of a test picture, and of a tone when a second input is used.
const std::string kPic = "-f lavfi -i testsrc=size=160x120:rate=25:duration=2";
const std::string kTone = "-f lavfi -i sine=frequency=440:duration=2";
const std::string kFF = "ffmpeg -nostdin -v error -y ";

void CheckAgainstFFprobe(const std::string& AFile, TVideoInfoFormat AFormat);

// Makes the files of all cases side by side, then compares each.
template <size_t N>
void CheckCases(const TVideoCase (&ACases)[N]) {
  TTempDir dir;
  std::vector<std::string> scripts;
  for (const TVideoCase& c : ACases) scripts.push_back(c.Script);
  const std::vector<bool> made = MakeAll(dir, scripts);
  for (size_t i = 0; i < N; ++i)
    if (made[i]) CheckAgainstFFprobe(dir.File(ACases[i].Name), ACases[i].Format);
}

void CheckAgainstFFprobe(const std::string& AFile, TVideoInfoFormat AFormat) {
  SCOPED_TRACE(AFile);
  TVideoInfo vi;
  vi.ReadFramesPerSecondMKV = true;
  ASSERT_TRUE(vi.ReadFromFile(AFile)) << vi.Error;
  const auto p = Probe(AFile, "v");
  EXPECT_EQ(vi.Format, AFormat);
  EXPECT_EQ(vi.Width, Num(p, "stream.width"));
  EXPECT_EQ(vi.Height, Num(p, "stream.height"));
  const double fps = Num(p, "stream.r_frame_rate");
  // Windows Media gives no frame rate: its header holds none, and the data
  // packets are not read.
  if (AFormat == vifWMV)
    EXPECT_EQ(vi.FramesPerSecond, 0) << "frame rate";
  else
    EXPECT_NEAR(vi.FramesPerSecond, fps, 0.01 * fps) << "frame rate";
  if (AFormat == vifMPG) {
    // An MPEG program stream gives no duration and no bit rate: its time
    // stamps are not read.
    EXPECT_EQ(vi.DurationExact, 0);
    EXPECT_EQ(vi.Bitrate, 0);
    return;
  }
  ExpectDuration(vi.DurationExact, Num(p, "format.duration"), AFile);
  // The reader's kilobits are 1024 bits.
  ExpectBitRate(vi.Bitrate * 1024.0, Num(p, "format.bit_rate"), 1024, AFile);
}

}  // namespace

// Matroska and WebM: ffmpeg puts a CRC-32 element first in every top-level
// element of a Matroska file (the track list included); mkvmerge may put the
// audio track first; a WebM interleaves audio blocks with the video frames.
TEST(PeerVideo, MatroskaAndWebM) {
  PEER_REQUIRE_TOOLS("ffmpeg ffprobe mkvmerge");
  const TVideoCase cases[] = {
      {"crc.mkv", kFF + kPic + " " + kTone + " -c:v libx264 -preset ultrafast -c:a aac crc.mkv", vifMKV},
      {"audio_first.mkv",
       kFF + kTone + " -c:a libvorbis a.mka; " + kFF + kPic + " -c:v mpeg4 v.mkv; mkvmerge -q -o audio_first.mkv a.mka v.mkv",
       vifMKV},
      {"vp8.webm", kFF + kPic + " " + kTone + " -c:v libvpx -deadline realtime -cpu-used 8 -b:v 200k -c:a libvorbis vp8.webm", vifMKV},
      {"odd.webm", kFF + "-f lavfi -i testsrc=size=100x60:rate=15:duration=2 -c:v libvpx -deadline realtime -cpu-used 8 odd.webm",
       vifMKV},
  };
  CheckCases(cases);
}

// MPEG program streams: MPEG-1 (12-byte packs), with and without audio: the
// walk over packs, system header and the first video packet's header meets
// the sequence header (size and frame rate as ffprobe gives them); no
// duration. MPEG-2 (14-byte packs with stuffing): the walk takes the pack as
// an MPEG-1 pack and ends inside it: an MPEG file without a size.
TEST(PeerVideo, MpegProgramStreams) {
  PEER_REQUIRE_TOOLS("ffmpeg ffprobe");
  const TVideoCase cases[] = {
      {"m1.mpg", kFF + kPic + " -c:v mpeg1video -f mpeg m1.mpg", vifMPG},
      {"m1a.mpg", kFF + kPic + " " + kTone + " -c:v mpeg1video -c:a mp2 -f mpeg m1a.mpg", vifMPG},
  };
  CheckCases(cases);
  TTempDir dir;
  const std::vector<std::string> mpeg2 = {"m2.mpg", "m2ntsc.mpeg"};
  const std::vector<bool> made =
      MakeAll(dir, {kFF + kPic + " " + kTone + " -c:v mpeg2video -c:a mp2 -f vob m2.mpg",
                    kFF + "-f lavfi -i testsrc=size=352x240:rate=30000/1001:duration=3 -c:v mpeg2video -f vob m2ntsc.mpeg"});
  for (size_t i = 0; i < mpeg2.size(); ++i) {
    ASSERT_TRUE(made[i]) << mpeg2[i];
    SCOPED_TRACE(mpeg2[i]);
    TVideoInfo vi;
    ASSERT_TRUE(vi.ReadFromFile(dir.File(mpeg2[i])));
    EXPECT_EQ(vi.Format, vifMPG);
    EXPECT_EQ(vi.Width, 0);
    EXPECT_EQ(vi.Height, 0);
    EXPECT_EQ(vi.DurationExact, 0);
  }
}

// Windows Media: size and duration from the header objects (no frame rate);
// a file with a video stream alone is read as well. An MPEG stream named .wmv
// is no ASF file: the detection finds it and it reads as MPEG.
TEST(PeerVideo, WindowsMedia) {
  PEER_REQUIRE_TOOLS("ffmpeg ffprobe");
  const TVideoCase cases[] = {
      {"video_only.wmv", kFF + kPic + " -c:v wmv2 video_only.wmv", vifWMV},
      {"av.wmv", kFF + kPic + " " + kTone + " -c:v wmv2 -c:a wmav2 av.wmv", vifWMV},
      {"ntsc.wmv", kFF + "-f lavfi -i testsrc=size=160x120:rate=30000/1001:duration=3 -c:v msmpeg4 ntsc.wmv", vifWMV},
      {"mpeg.wmv", kFF + "-f lavfi -i testsrc=size=352x288:rate=25:duration=2 -c:v mpeg1video -f mpeg mpeg.wmv", vifMPG},
  };
  CheckCases(cases);
}

// Ogg Theora: duration from the granule positions of the video stream (also
// when Vorbis pages end the file); the picture size, not the macroblocks.
TEST(PeerVideo, OggTheora) {
  PEER_REQUIRE_TOOLS("ffmpeg ffprobe");
  const TVideoCase cases[] = {
      {"t.ogv", kFF + kPic + " -c:v libtheora t.ogv", vifOGV},
      {"tv.ogv", kFF + kPic + " " + kTone + " -c:v libtheora -c:a libvorbis tv.ogv", vifOGV},
      {"odd.ogv", kFF + "-f lavfi -i testsrc=size=100x60:rate=15:duration=2 -c:v libtheora odd.ogv", vifOGV},
  };
  CheckCases(cases);
}

// The other containers, as ffmpeg writes them.
TEST(PeerVideo, OtherContainers) {
  PEER_REQUIRE_TOOLS("ffmpeg ffprobe");
  const TVideoCase cases[] = {
      {"h.mp4", kFF + kPic + " " + kTone + " -c:v libx264 -preset ultrafast -c:a aac h.mp4", vifMP4},
      {"x.avi", kFF + kPic + " -c:v mpeg4 x.avi", vifAVI},
      {"f.flv", kFF + kPic + " " + kTone + " -c:v flv1 -c:a libmp3lame -ar 44100 f.flv", vifFLV},
  };
  CheckCases(cases);
}
