// APEv2 tags, the WAV reader, and the WavPack and Monkey's Audio readers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "QNKAudioInfoAPE.h"
#include "QNKAudioInfoMONKEY.h"
#include "QNKAudioInfoWAV.h"
#include "QNKAudioInfoWAVPACK.h"
#include "audio_fixtures.h"

using namespace audiofix;

TEST(APEv2Tag, ItemsKeysAndBinaryValues) {
  std::string tag = ApeTag({{"title", "First"},
                            {"Artist", "Band  "},
                            {"TITLE", "Second"},
                            {"Cover Art (Front)", std::string(12641, 'p'), 1},
                            {"DiscNumber", "2"}});
  // An ID3v1 tag after the APE tag moves the footer 128 bytes up.
  TMemoryStream s(std::string(50, 'a') + tag + ID3v1("x", "y", "z", "2000", "", 0, 0));
  s.SetPosition(7);
  TAPEv2Tag t;
  ASSERT_EQ(t.ReadFromStream(s), 0);
  EXPECT_EQ(s.GetPosition(), 7);
  EXPECT_TRUE(t.Exists);
  EXPECT_EQ(t.FrameCount(), 5);
  EXPECT_EQ(t.Title, "Second");
  EXPECT_EQ(t.Artist, "Band");
  EXPECT_EQ(t.DiscNumber, "2");
  EXPECT_EQ(t.Frames[3]->Format, 2);
  EXPECT_EQ(t.Frames[3]->GetAsText(), "BINARY 12.345 KB");
}

TEST(APEv2Tag, FailuresAndVersion1) {
  TAPEv2Tag t;
  TMemoryStream none(std::string(400, 'x'));
  EXPECT_EQ(t.ReadFromStream(none), 1);
  EXPECT_EQ(t.FrameCount(), 0);

  // An item larger than the whole tag.
  std::string bad = LE32(5000) + LE32(0) + "TITLE" + '\0' + "abc";
  bad += "APETAGEX" + LE32(2000) + LE32(uint32_t(bad.size() + 32)) + LE32(1) + LE32(0) + Zeros(8);
  TMemoryStream badStream(std::string(10, 'a') + bad);
  EXPECT_EQ(t.ReadFromStream(badStream), 7);
  EXPECT_EQ(t.Title, "");

  std::string v3 = "APETAGEX" + LE32(3000) + LE32(32) + LE32(0) + LE32(0) + Zeros(8);
  TMemoryStream v3Stream(v3);
  EXPECT_EQ(t.ReadFromStream(v3Stream), 8);

  // Version 1 texts in a single-byte code page come out as UTF-8.
  TMemoryStream v1(ApeTag({{"Title", "Caf\xE9"}}, 1000));
  ASSERT_EQ(t.ReadFromStream(v1), 0);
  EXPECT_EQ(t.Title, "Caf\xC3\xA9");
}

TEST(WAVTag, PythonWaveFileAndFileNameFallback) {
  TTempDir dir;
  std::string path = dir.Path + "/Band - Song.wav";
  // 44100 Hz stereo 16-bit, one second plus one byte of data written by
  // Python's wave module; the data size is read back by Python as well.
  std::string cmd = "/usr/bin/python3 -c \"import wave,sys; w=wave.open(sys.argv[1],'wb'); w.setnchannels(2); "
                    "w.setsampwidth(2); w.setframerate(44100); w.writeframes(b'\\x01'*(44100*4)); w.close()\" '" +
                    path + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  TWAVTag w;
  ASSERT_TRUE(w.ReadFromFile(path));
  EXPECT_EQ(w.Artist, "Band");
  EXPECT_EQ(w.Title, "Song");
  EXPECT_EQ(w.SampleRate, 44100);
  EXPECT_EQ(w.GetChannels(), aicStereo);
  EXPECT_EQ(w.BitRate, 44100 * 4 * 8);
  EXPECT_DOUBLE_EQ(w.Duration, 1.0);
}

static std::string WavBytes(const std::string& AChunks) {
  return "RIFF" + LE32(uint32_t(AChunks.size() + 4)) + "WAVE" + AChunks;
}
static std::string FmtChunk(uint16_t AChannels, uint32_t ARate, uint32_t AByteRate) {
  return "fmt " + LE32(16) + LE16(1) + LE16(AChannels) + LE32(ARate) + LE32(AByteRate) + LE16(4) + LE16(16);
}

TEST(WAVTag, InfoTextsAndChunkWalk) {
  TTempDir dir;
  std::string info = "INFO" + std::string("INAM") + LE32(6) + std::string("Intro\0", 6) + "ICMT" + LE32(3) + "odd" +
                     '\0' + "IART" + LE32(4) + "Solo";
  std::string list = "LIST" + LE32(uint32_t(info.size())) + info;
  // One byte more than a second of audio: whole milliseconds give exactly 1 s.
  std::string p = dir.Write("Band - Song.wav", WavBytes(FmtChunk(1, 88200, 176400) + list + "data" + LE32(176401) +
                                                        std::string(176401, 'x') + '\0'));
  TWAVTag w;
  ASSERT_TRUE(w.ReadFromFile(p));
  EXPECT_EQ(w.Title, "Intro");
  EXPECT_EQ(w.Artist, "Solo");
  EXPECT_EQ(w.Comment, "odd");
  EXPECT_EQ(w.GetChannels(), aicMono);
  EXPECT_DOUBLE_EQ(w.Duration, 1.0);

  // A LIST of another type before the data ends the walk; a format chunk alone is not enough.
  std::string other = "LIST" + LE32(8) + "adtl" + "abcd";
  TWAVTag w2;
  EXPECT_FALSE(w2.ReadFromFile(dir.Write("a.wav", WavBytes(FmtChunk(2, 8000, 32000) + other + "data" + LE32(4) + "abcd"))));
  EXPECT_FALSE(w2.ReadFromFile(dir.Write("b.wav", WavBytes(FmtChunk(2, 8000, 32000) + Zeros(20)))));
  EXPECT_EQ(w2.Title, "b");
  EXPECT_FALSE(w2.ReadFromFile(dir.Path + "/missing.wav"));
}

static std::string WavPack4Block(uint32_t ATotal, uint32_t ABlockSamples, uint32_t AFlags, size_t ABody) {
  return "wvpk" + LE32(uint32_t(24 + ABody)) + LE16(0x410) + LE16(0) + LE32(ATotal) + LE32(0) + LE32(ABlockSamples) +
         LE32(AFlags) + LE32(0) + std::string(ABody, '\x11');
}

TEST(WavPack, Version4BlocksAndTag) {
  TTempDir dir;
  // Mono (flag bit 2), 16-bit (bits 0-1 = 1), 44100 Hz (index 9), no total:
  // the samples are summed over the blocks.
  uint32_t flags = 1 | 4 | (9u << 23);
  std::string body = WavPack4Block(0, 44100, flags, 100) + WavPack4Block(0, 22050, flags, 100);
  std::string p = dir.Write("x.wv", body + ApeTag({{"Title", "Tune"}, {"Track", "0"}}));
  TWavePackTag w;
  ASSERT_TRUE(w.ReadFromFile(p));
  EXPECT_EQ(w.GetChannels(), aicMono);
  EXPECT_EQ(w.Bits, 16);
  EXPECT_EQ(w.SampleRate, 44100);
  EXPECT_EQ(w.Samples, 66150);
  EXPECT_DOUBLE_EQ(w.Duration, 1.5);
  EXPECT_EQ(w.Encoder, "lossless");
  EXPECT_EQ(w.Title, "Tune");
  EXPECT_EQ(w.Version, 4);

  // Without an APE tag the stream data still make the file.
  TWavePackTag w2;
  ASSERT_TRUE(w2.ReadFromFile(dir.Write("y.wv", body)));
  EXPECT_EQ(w2.SampleRate, 44100);
  EXPECT_DOUBLE_EQ(w2.Duration, 1.5);
  EXPECT_EQ(w2.Title, "");
  // A file without stream data still fails.
  EXPECT_FALSE(w2.ReadFromFile(dir.Write("z.wv", "wvp!" + body.substr(4))));
}

TEST(MonkeysAudio, DescriptorAndOldHeader) {
  TTempDir dir;
  // 3.99 descriptor (52 bytes) and header (24 bytes): level 2000, 73728
  // blocks per frame, 10 frames with 1000 final blocks, 16 bits, 6 channels.
  std::string desc = std::string("MAC ") + LE16(3990) + LE16(0) + LE32(52) + LE32(24) + Zeros(36);
  std::string header = LE16(2000) + LE16(0) + LE32(73728) + LE32(1000) + LE32(10) + LE16(16) + LE16(6) + LE32(44100);
  std::string p = dir.Write("a.ape", desc + header + Zeros(1000) + ApeTag({{"Album", "LP"}}));
  TMonkeysAudioTag m;
  ASSERT_TRUE(m.ReadFromFile(p));
  EXPECT_EQ(m.Version, 3990);
  EXPECT_EQ(m.VersionStr, "3.99");
  EXPECT_EQ(m.CompressionModeStr, "Normal");
  EXPECT_EQ(m.TotalSamples, 9 * 73728 + 1000);
  EXPECT_EQ(m.GetChannels(), aicMultiChannel);
  EXPECT_EQ(m.Album, "LP");
  EXPECT_EQ(MonkeysCompressionModeToStr(2500), "2500");
  // Without an APE tag the stream data still make the file.
  TMonkeysAudioTag bare;
  ASSERT_TRUE(bare.ReadFromFile(dir.Write("bare.ape", desc + header + Zeros(1000))));
  EXPECT_EQ(bare.TotalSamples, 9 * 73728 + 1000);
  EXPECT_EQ(bare.SampleRate, 44100u);
  EXPECT_EQ(bare.Album, "");

  // Version 3.80 old header: level 4000 gives 73728 blocks per frame, 2000 gives 9216.
  auto old = [&](uint16_t ALevel) {
    return std::string("MAC ") + LE16(3800) + LE16(ALevel) + LE16(0) + LE16(2) + LE32(44100) + LE32(0) + LE32(0) +
           LE32(2) + LE32(10) + LE32(0) + Zeros(200) + ApeTag({{"Title", "t"}});
  };
  TMonkeysAudioTag m2;
  ASSERT_TRUE(m2.ReadFromFile(dir.Write("b.ape", old(4000))));
  EXPECT_EQ(m2.TotalSamples, 73728 + 10);
  EXPECT_EQ(m2.Bits, 16);
  ASSERT_TRUE(m2.ReadFromFile(dir.Write("c.ape", old(2000))));
  EXPECT_EQ(m2.TotalSamples, 9216 + 10);
}

TEST(WavPack, Version3InsideWave) {
  TTempDir dir;
  auto v3 = [](uint16_t ABits, uint16_t AFlags) {
    std::string fmt = "fmt " + LE32(16) + LE16(1) + LE16(2) + LE32(22050) + LE32(88200) + LE16(4) + LE16(16);
    std::string wv = "wvpk" + LE32(100) + LE16(3) + LE16(ABits) + LE16(AFlags) + LE16(0) + LE32(44100) + Zeros(16);
    std::string chunks = fmt + "data" + LE32(uint32_t(wv.size() + 500)) + wv + Zeros(500);
    return "RIFF" + LE32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks + ApeTag({{"Title", "Old"}});
  };
  struct Case {
    uint16_t bits, flags;
    std::string encoder;
  } cases[] = {{0, 0x0010 | 0x8000, "lossless (high mode)"}, {0, 0, "lossless (fast mode)"},
               {0, 0x0010, "lossless"},                       {5, 0x0400 | 0x80, "hybrid lossless"},
               {5, 0, "8-bit lossy"},                         {5, 0x0010, "8-bit lossy high"}};
  for (const auto& c : cases) {
    TWavePackTag w;
    ASSERT_TRUE(w.ReadFromFile(dir.Write("v3.wv", v3(c.bits, c.flags)))) << c.encoder;
    EXPECT_EQ(w.Encoder, c.encoder);
    EXPECT_EQ(w.Version, 3);
    EXPECT_EQ(w.SampleRate, 22050);
    EXPECT_DOUBLE_EQ(w.Duration, 2.0);
    EXPECT_EQ(w.GetChannels(), aicStereo);
  }
}
