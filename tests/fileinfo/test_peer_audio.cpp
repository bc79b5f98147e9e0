// The audio reader on files that lame, wavpack, flac, oggenc and sox make,
// field by field against ffprobe and mediainfo: format, duration (1 % or
// 50 ms), sample rate, channels (ffprobe), the audio bit rate (mediainfo, 5 %
// or one kbit/s; ffprobe for WavPack, which mediainfo misreads) and the title
// tag (mediainfo).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QNKAudioInfo.h"
#include "peer_tools.h"

using namespace peer;

namespace {

struct TAudioCase {
  std::string Name;
  std::string Script;
  TAudioInfoFormat Format;
  std::string Title;  // "" : the file has no title tag (the reader shows the file name then)
  bool RateFromFFprobe = false;
};

}  // namespace

TEST(PeerAudio, FilesOfTheEverydayEncoders) {
  PEER_REQUIRE_TOOLS("sox lame wavpack flac metaflac oggenc ffmpeg ffprobe mediainfo");
  // Three seconds of stereo at 44.1 kHz and 2.5 seconds of mono at 22.05 kHz.
  const std::string sources = "sox -n -r 44100 -c 2 -b 16 st.wav synth 3 sine 440; "
                              "sox -n -r 22050 -c 1 -b 16 mo.wav synth 2.5 sine 330; ";
  const TAudioCase cases[] = {
      // A low variable bit rate: the duration divides the bytes by the mean
      // rate cut to whole kbit/s, the rate the reader shows (7 % off the
      // sound's length here; checked below against the peer's rate).
      {"vbr_low.mp3", "lame --quiet -V 9 mo.wav vbr_low.mp3", aifMP3, ""},
      {"vbr.mp3", "lame --quiet -V 2 st.wav vbr.mp3", aifMP3, ""},
      {"cbr_tag.mp3", "lame --quiet -b 128 --tt 'Lame Title' --id3v2-only st.wav cbr_tag.mp3", aifMP3, "Lame Title"},
      // WavPack and FLAC without any tag still give their stream data.
      {"plain.wv", "wavpack -q -y st.wav -o plain.wv", aifWV, "", true},
      {"mono_hh.wv", "wavpack -q -y -hh mo.wav -o mono_hh.wv", aifWV, "", true},
      {"tagged.wv", "wavpack -q -y -w 'Title=Packed Title' st.wav -o tagged.wv", aifWV, "Packed Title", true},
      {"plain.flac",
       "flac -s -f st.wav -o plain.flac && metaflac --remove --block-type=VORBIS_COMMENT,PADDING --dont-use-padding "
       "plain.flac",
       aifFLAC, ""},
      {"tagged.flac", "flac -s -f -T 'TITLE=Free Title' mo.wav -o tagged.flac", aifFLAC, "Free Title"},
      {"v.ogg", "oggenc -Q -t 'Ogg Title' st.wav -o v.ogg", aifOGG, "Ogg Title"},
      // A WAV written to a pipe (its sizes left at 0xFFFFFFFF) and one cut
      // short: the duration of the sound the file holds.
      {"streamed.wav", "ffmpeg -nostdin -v error -i st.wav -f wav - > streamed.wav", aifWAV, ""},
      {"cut.wav", "head -c 200000 st.wav > cut.wav", aifWAV, ""},
  };
  TTempDir dir;
  ASSERT_TRUE(Make(dir, sources));
  std::vector<std::string> scripts;
  for (const TAudioCase& c : cases) scripts.push_back(c.Script);
  const std::vector<bool> made = MakeAll(dir, scripts);
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (!made[i]) continue;
    const TAudioCase& c = cases[i];
    const std::string f = dir.File(c.Name);
    SCOPED_TRACE(c.Name);
    TAudioInfo a;
    ASSERT_TRUE(a.ReadFromFile(f)) << a.Error;
    const auto p = Probe(f, "a");
    EXPECT_EQ(a.Format, c.Format);
    if (c.Format == aifMP3 && c.Name.rfind("vbr", 0) == 0) {
      // Variable bit rate: the duration is the bytes after the first frame
      // over the whole kbit/s shown, which are the peer's mean rate cut down:
      // longer than the peer's duration by the part of a kbit/s cut off.
      const double peerDuration = Num(p, "format.duration");
      EXPECT_GE(a.DurationExact, peerDuration * 0.99) << c.Name;
      EXPECT_LE(a.DurationExact, peerDuration * (1.0 + 1.0 / a.BitRate) * 1.01) << c.Name;
    } else {
      ExpectDuration(a.DurationExact, Num(p, "format.duration"), c.Name);
    }
    EXPECT_EQ(a.SampleRate, Num(p, "stream.sample_rate"));
    EXPECT_EQ(a.Channels, Num(p, "stream.channels") == 1 ? aicMono : aicStereo);
    const double rate = c.RateFromFFprobe ? Num(p, "format.bit_rate")
                                          : std::atof(peer::Run("mediainfo --Inform='Audio;%BitRate%' '" + f + "'").c_str());
    ExpectBitRate(a.BitRate * 1000.0, rate, 1000, c.Name);
    if (!c.Title.empty()) {
      EXPECT_EQ(a.Title, c.Title);
      EXPECT_EQ(a.Title + "\n", peer::Run("mediainfo --Inform='General;%Title%' '" + f + "'")) << "mediainfo's title";
    }
  }
}

// Files of the real encoders without any tag, named "Band - Song": the
// duration as ffprobe gives it, artist and title from the name.
TEST(PeerAudio, UntaggedFilesTakeArtistAndTitleFromTheirNames) {
  PEER_REQUIRE_TOOLS("sox wavpack flac metaflac ffprobe");
  TTempDir dir;
  ASSERT_TRUE(Make(dir, "sox -n -r 44100 -c 2 -b 16 st.wav synth 3 sine 440 && "
                        "wavpack -q -y st.wav -o 'Band - Song.wv' && "
                        "flac -s -f st.wav -o 'Band - Song.flac' && "
                        "metaflac --remove --block-type=VORBIS_COMMENT,PADDING --dont-use-padding 'Band - Song.flac'"));
  for (const char* name : {"Band - Song.wv", "Band - Song.flac"}) {
    SCOPED_TRACE(name);
    const std::string f = dir.File(name);
    TAudioInfo a;
    ASSERT_TRUE(a.ReadFromFile(f)) << a.Error;
    ExpectDuration(a.DurationExact, Num(Probe(f, "a"), "format.duration"), name);
    EXPECT_EQ(a.Artist, "Band");
    EXPECT_EQ(a.Title, "Song");
  }
}

// A file whose extension names another format is read by its content: the
// reader its extension picks reports failure when the file is not its
// format, so that the detection by content runs. An MP3 and a FLAC copied to
// the names of the container formats read as what they are.
TEST(PeerAudio, WrongExtensionsAreReadByContent) {
  PEER_REQUIRE_TOOLS("sox lame flac ffprobe");
  TTempDir dir;
  ASSERT_TRUE(Make(dir, "sox -n -r 44100 -c 2 -b 16 st.wav synth 3 sine 440 && lame --quiet -b 128 st.wav a.mp3 && "
                        "flac -s -f st.wav -o a.flac"));
  struct TCase {
    const char* Source;
    TAudioInfoFormat Format;
  } sources[] = {{"a.mp3", aifMP3}, {"a.flac", aifFLAC}};
  for (const TCase& s : sources) {
    const double duration = Num(Probe(dir.File(s.Source), "a"), "format.duration");
    for (const char* ext : {"mka", "wma", "m4a", "ra", "ogg", "wav", "ape", "wv", "ac3", "aac"}) {
      const std::string f = dir.File(std::string(s.Source) + "." + ext);
      ASSERT_TRUE(Make(dir, std::string("cp ") + s.Source + " '" + f + "'"));
      SCOPED_TRACE(f);
      TAudioInfo a;
      EXPECT_TRUE(a.ReadFromFile(f)) << a.Error;
      EXPECT_EQ(a.Format, s.Format);
      ExpectDuration(a.DurationExact, duration, f);
      EXPECT_EQ(a.SampleRate, 44100);
    }
  }
}

// Ogg files cut inside the header of one of their last pages, as a download
// cut short leaves them: Opus (pages of about a second) and Vorbis, each cut
// 4, 8, 14 and 26 bytes into the header of each of its last three pages.
// The duration is that of the page before, as ffprobe reads it (and
// mediainfo, but for a header that lacks only its last byte), and so is
// the Opus bit rate (ffprobe's). (The cut header was
// taken with its missing bytes read as zeros: ten 1-second pages and 8
// bytes of the next header gave 0.077 s and 237 kbit/s.)
TEST(PeerAudio, OggFilesCutInsideAPageHeader) {
  PEER_REQUIRE_TOOLS("sox opusenc oggenc ffprobe mediainfo");
  TTempDir dir;
  ASSERT_TRUE(Make(dir, "sox -n -r 48000 -c 2 -b 16 st.wav synth 10 sine 440 vol 0.5 && "
                        "opusenc --quiet --max-delay 1000 st.wav whole.opus && oggenc -Q st.wav -o whole.ogg"));
  int cuts = 0;
  for (const char* whole : {"whole.opus", "whole.ogg"}) {
    std::ifstream in(dir.File(whole), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<size_t> pages;
    for (size_t p = bytes.find("OggS"); p != std::string::npos; p = bytes.find("OggS", p + 1))
      if (p + 4 < bytes.size() && bytes[p + 4] == '\0') pages.push_back(p);
    ASSERT_GE(pages.size(), 6u) << whole;
    for (size_t k = pages.size() - 3; k < pages.size(); ++k)
      for (const size_t into : {4, 8, 14, 26}) {
        const std::string name = "cut" + std::to_string(k) + "_" + std::to_string(into) + "_" + whole;
        const std::string f = dir.File(name);
        {
          std::ofstream out(f, std::ios::binary);
          out << bytes.substr(0, pages[k] + into);
        }
        SCOPED_TRACE(name);
        ++cuts;
        TAudioInfo a;
        ASSERT_TRUE(a.ReadFromFile(f)) << a.Error;
        EXPECT_EQ(a.Format, aifOGG);
        const auto p = Probe(f, "a");
        ExpectDuration(a.DurationExact, Num(p, "format.duration"), name + " (ffprobe)");
        // mediainfo takes a header that lacks only its last byte (the
        // count of its segments), which ffprobe leaves, as the reader does.
        if (into < 26)
          ExpectDuration(a.DurationExact,
                         std::atof(peer::Run("mediainfo --Inform='General;%Duration%' '" + f + "'").c_str()) / 1000.0,
                         name + " (mediainfo)");
        if (std::string(whole).find(".opus") != std::string::npos)
          ExpectBitRate(a.BitRate * 1000.0, Num(p, "format.bit_rate"), 1000, name);
      }
  }
  EXPECT_EQ(cuts, 24);
}
