// Loading text files: detection, decoding per code page, the UTF-7 coder and
// the failure results for missing, unreadable and odd files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "QNKTextFiles.h"
#include "QNKTextFilesCharsetDetect.h"
#include "QNKFileFuncs.h"
#include "VxUnprivileged.h"
#include "test_textfiles_util.h"

using namespace textfiles_test;

namespace {

struct TDetectCase {
  const char* Name;
  std::string Bytes;
  int Expected;        // DetectFileCodePage without BOM flag
  int ExpectedFlag;    // with the BOM flag
  std::string Loaded;  // LoadTextFile
};

TEST(TextFilesDetect, TableOfFiles) {
  TScratchDir dir;
  const std::string cafeUtf8 = "caf\xC3\xA9";
  const std::vector<TDetectCase> cases = {
      {"empty", "", 0, 0, ""},
      {"one high byte", Bytes({0xE9}), 0, 0, " "},
      {"utf16le bom only", Bytes({0xFF, 0xFE}), 1200, 101200, ""},
      {"utf32le bom, first char U+0000", Bytes({0xFF, 0xFE, 0, 0, 0x41, 0, 0, 0}), 12000, 112000, "A"},
      {"utf16le U+0000 first", Bytes({0xFF, 0xFE, 0, 0, 0x41, 0}), 12000, 112000, ""},
      {"utf16le no bom", Bytes({'H', 0, 'i', 0, '!', 0, '?', 0}), 1200, 1200, "Hi!?"},
      {"utf16be no bom", Bytes({0, 'H', 0, 'i', 0, '!', 0, '?'}), 1201, 1201, "Hi!?"},
      {"utf32le no bom", Bytes({'H', 0, 0, 0, 'i', 0, 0, 0}), 12000, 12000, "Hi"},
      {"utf32be no bom", Bytes({0, 0, 0, 'H', 0, 0, 0, 'i'}), 12001, 12001, "Hi"},
      {"two bytes A NUL", Bytes({0x41, 0}), 0, 0, std::string("A\0", 2)},
      {"cafe utf8", cafeUtf8, 65001, 65001, cafeUtf8},
      {"cafe latin1", Bytes({0x63, 0x61, 0x66, 0xE9}), 88591, 88591, cafeUtf8},
      {"utf8 bom", "\xEF\xBB\xBF" + cafeUtf8, 65001, 165001, cafeUtf8},
      {"utf16be bom", Bytes({0xFE, 0xFF, 0, 'x'}), 1201, 101201, "x"},
      {"utf32be bom", Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'x'}), 12001, 112001, "x"},
      {"utf32le bom one char", Bytes({0xFF, 0xFE, 0, 0, 0xAC, 0x20, 0, 0}), 12000, 112000, "\xE2\x82\xAC"},
      {"utf7 bom 8-", "+/v8-Hi", 65000, 165000, "Hi"},
      {"utf7 bom 9", "+/v9-Hi", 65000, 165000, "\xEF\xBB\xBFHi"},
      {"utf1 bom", Bytes({0xF7, 0x64, 0x4C, 'a'}), 100, 100100, Bytes({0xF7, 0x64, 0x4C, 'a'})},
      {"scsu bom", Bytes({0x0E, 0xFE, 0xFF, 'a'}), 101, 100101, Bytes({0x0E, 0xFE, 0xFF, 'a'})},
      {"bocu bom", Bytes({0xFB, 0xEE, 0x28, 'a'}), 102, 100102, Bytes({0xFB, 0xEE, 0x28, 'a'})},
      {"utf-ebcdic bom", Bytes({0xDD, 0x73, 0x66, 0x73}), 103, 100103, Bytes({0xDD, 0x73, 0x66, 0x73})},
      {"gb18030 bom", Bytes({0x84, 0x31, 0x95, 0x33, 'a'}), 54936, 154936,
       Bytes({0x84, 0x31, 0x95, 0x33, 'a'})},
      {"stray continuation", "ab\x80z", 88591, 88591, "ab\xC2\x80z"},
      {"lead byte F8", "ab\xF8z", 88591, 88591, "ab\xC3\xB8z"},
      {"truncated sequence at end", "ab\xE2\x82", 88591, 88591, "ab\xC3\xA2\xC2\x82"},
      {"overlong accepted", "a\xC0\x80", 65001, 65001, "a\xC0\x80"},
      {"ascii", "plain text\r\n", 0, 0, "plain text\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string f = dir.Path("f.txt");
    WriteRaw(f, c.Bytes);
    EXPECT_EQ(DetectFileCodePage(f, false, 0), c.Expected);
    EXPECT_EQ(DetectFileCodePage(f, true, 0), c.ExpectedFlag);
    std::istringstream in(c.Bytes);
    EXPECT_EQ(DetectStreamCodePage(in, true, 0), c.ExpectedFlag);
    EXPECT_EQ(DetectBufferCodePage(c.Bytes, true, 0), c.ExpectedFlag);
    EXPECT_EQ(LoadTextFile(f), c.Loaded);
    int cp = -1;
    bool bom = true;
    EXPECT_TRUE(DetectCodePageAndBOM(f, cp, bom));
    EXPECT_EQ(cp, c.Expected);
    EXPECT_EQ(bom, c.ExpectedFlag > 100000);
  }
}

TEST(TextFilesDetect, SampleCapCutsUTF8AndFindsLaterBytes) {
  TScratchDir dir;
  const std::string f = dir.Path("cut.txt");
  WriteRaw(f, "abc\xC3\xA9xyz");
  EXPECT_EQ(DetectFileCodePage(f, false, 4), 88591);  // cut inside é
  EXPECT_EQ(DetectFileCodePage(f, false, 5), 65001);
  EXPECT_EQ(DetectFileCodePage(f, false, 3), 0);  // sample is 7-bit
  // The part loader detects on the capped sample and reads its own range.
  std::string text;
  LoadTextFilePart(text, f, 0, 0, 4);
  EXPECT_EQ(text, "abc\xC3\x83\xC2\xA9xyz");
  LoadTextFilePart(text, f, 3, 5, 0);
  EXPECT_EQ(text, "\xC3\xA9");
}

TEST(TextFilesDetect, LongSamplesAcrossChunks) {
  // Zero bytes and UTF-8 sequences well past the first read chunk.
  std::string s(3 * 1024 * 1024 + 3, 'a');
  EXPECT_EQ(DetectBufferCodePage(s, false, 0), 0);
  s[(1 << 20) - 1] = '\xC3';
  s[1 << 20] = '\xA9';
  EXPECT_EQ(DetectBufferCodePage(s, false, 0), 65001);
  s[(1 << 20)] = 'x';
  EXPECT_EQ(DetectBufferCodePage(s, false, 0), 88591);
  EXPECT_EQ(DetectBufferCodePage(s, false, 1000), 0);
}

// The detection rules written plainly, byte by byte, without BOMs.
int ReferenceDetect(const std::string& ABytes) {
  if (ABytes.size() <= 1) return 0;
  int64_t c[4] = {0, 0, 0, 0};
  bool high = false;
  for (size_t i = 0; i < ABytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(ABytes[i]);
    if (b == 0) ++c[i % 4];
    if (b >= 0x80) high = true;
  }
  if (c[0] == 0 && c[1] > 0 && c[2] == 0 && c[3] > 0) return 1200;
  if (c[0] > 0 && c[1] == 0 && c[2] > 0 && c[3] == 0) return 1201;
  if (c[0] == 0 && c[1] > 0 && c[2] > 0 && c[3] > 0) return 12000;
  if (c[0] > 0 && c[1] > 0 && c[2] > 0 && c[3] == 0) return 12001;
  if (!high) return 0;
  size_t i = 0;
  while (i < ABytes.size()) {
    const unsigned char b = static_cast<unsigned char>(ABytes[i]);
    size_t need = b < 0x80                 ? 0
                  : b >= 0xC0 && b <= 0xDF ? 1
                  : b >= 0xE0 && b <= 0xEF ? 2
                  : b >= 0xF0 && b <= 0xF7 ? 3
                                           : 9;
    if (need == 9) return 88591;
    for (size_t k = 1; k <= need; ++k)
      if (i + k >= ABytes.size() || (static_cast<unsigned char>(ABytes[i + k]) & 0xC0) != 0x80) return 88591;
    i += need + 1;
  }
  return 65001;
}

// The rules above, then, for a text that is not UTF-8, ICU's charset detector
// on the window of bytes the loader hands it.
int ReferenceDetectWithCharset(const std::string& ABytes) {
  const int plain = ReferenceDetect(ABytes);
  if (plain != 88591) return plain;
  size_t high = 0;
  while (static_cast<unsigned char>(ABytes[high]) < 0x80) ++high;
  const size_t start = high > kCharsetWindowLead ? high - kCharsetWindowLead : 0;
  const std::string window = ABytes.substr(start, kCharsetWindowBytes);
  return GuessSingleByteCharset(window.data(), window.size()).CodePage;
}

TEST(TextFilesDetect, AgreesWithPlainRulesOnRandomBuffers) {
  // Few distinct bytes, so that zero lanes, UTF-8 sequences and their
  // failures all occur; lengths beyond the lane counters' flush interval.
  const unsigned char alphabet[] = {'a', 'b', 0, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xFF, 0x80};
  uint32_t x = 4711;
  auto next = [&x] {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  };
  for (int round = 0; round < 400; ++round) {
    const size_t len = 2 + next() % 5000;
    std::string s(len, 'a');
    const int mode = round % 4;
    for (size_t i = 0; i < len; ++i) {
      const uint32_t r = next() % 1000;
      if (mode == 0 && r < 3) s[i] = static_cast<char>(alphabet[next() % 10]);  // rare specials
      if (mode == 1 && r < 200) s[i] = static_cast<char>(alphabet[next() % 10]);
      if (mode == 2 && i % 4 == next() % 4 && r < 50) s[i] = 0;  // zeros in some lanes
      if (mode == 3 && r < 5) s[i] = "\xC3\xA9"[i % 2];
    }
    if (mode == 2) {
      // Keep one lane free of zeros now and then.
      const size_t freeLane = next() % 4;
      for (size_t i = freeLane; i < len; i += 4)
        if (s[i] == 0) s[i] = 'z';
    }
    if (s[0] == '\xFF' || s[0] == '\xEF' || s[0] == 0 || s[0] == '+' || s[0] == '\xFE') s[0] = 'a';
    ASSERT_EQ(DetectBufferCodePage(s, false, 0), ReferenceDetectWithCharset(s)) << "round " << round;
    const int64_t cap = static_cast<int64_t>(next() % len) + 1;
    ASSERT_EQ(DetectBufferCodePage(s, false, cap), ReferenceDetectWithCharset(s.substr(0, static_cast<size_t>(cap))))
        << "round " << round << " cap " << cap;
  }
}

// Large files that are valid UTF-8 but for one fault at a random place (also
// at the edges of the 16-byte blocks and of the 1 MiB reads): detection keeps
// to the plain rules, and the text a file load gives (one read, detection and
// decoding together) is the text decoded from the bytes in memory; where iconv
// knows the result (UTF-8, ISO 8859-1, UTF-16LE) it decodes the same.
TEST(TextFilesLoad, OneReadLoadMatchesRulesAndIconv) {
  TScratchDir dir;
  const std::string f = dir.Path("big.txt");
  static const char* const kChars[] = {"a", " ", "\n", "\xC3\xA9", "\xD0\x96", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  uint32_t x = 99;
  auto next = [&x] {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  };
  const size_t sizes[] = {40, 1000, 70000, (1u << 20) + 5};
  int round = 0;
  for (const size_t size : sizes) {
    for (int fault = 0; fault < 6; ++fault, ++round) {
      if (size > (1u << 20) && fault != 0 && fault != 5) continue;  // (slow under the sanitizers)
      std::string s = "a";  // no byte-order mark
      while (s.size() < size) s += kChars[next() % 7];
      // Faults: none; a stray continuation byte; a lead byte cut short; a byte
      // from F8 on; a cut sequence at the very end; a lead at a read's edge.
      size_t at = next() % s.size();
      if (fault == 5 && s.size() > (1u << 20)) at = (1u << 20) - 1 - next() % 3;
      if (at == 0) at = 1;
      switch (fault) {
        case 1: s.insert(at, "\x80"); break;
        case 2: s.insert(at, "\xE2\x82"); s[at + 2] = 'q'; break;
        case 3: s[at] = '\xF9'; break;
        case 4: s += "\xF0\x9F"; break;
        case 5: s.insert(at, "\xE2"); break;
        default: break;
      }
      SCOPED_TRACE("size " + std::to_string(s.size()) + " fault " + std::to_string(fault));
      WriteRaw(f, s);
      const int cp = DetectFileCodePage(f, false, 0);
      ASSERT_EQ(cp, ReferenceDetectWithCharset(s));
      ASSERT_EQ(cp, fault == 0 ? 65001 : 88591);
      const std::string text = LoadTextFile(f);
      ASSERT_TRUE(text == TextBytesToUTF8(s, cp));
      std::string iconv;
      ASSERT_TRUE(IconvToUTF8(f, cp == 65001 ? "UTF-8" : "ISO-8859-1", iconv));
      ASSERT_TRUE(text == iconv);
      // A part from the start, detected on a larger sample, is read the same way.
      const int64_t part = static_cast<int64_t>(s.size() / 3);
      std::string first;
      LoadTextFilePart(first, f, 0, part, part + 7);
      EXPECT_TRUE(first == TextBytesToUTF8(s.substr(0, part), ReferenceDetectWithCharset(s.substr(0, part + 7))));
      if (round % 3 == 0 && size < (1u << 20)) {
        // The same text as UTF-16LE without byte-order mark, detected by its
        // zero bytes and decoded from memory.
        // (Without astral characters: a low surrogate DE00 has a zero byte in
        // the other lane.)
        std::string valid = TextBytesToUTF8(s, cp);
        for (size_t e = valid.find("\xF0\x9F\x98\x80"); e != std::string::npos; e = valid.find("\xF0\x9F\x98\x80", e))
          valid.erase(e, 4);
        ASSERT_TRUE(SaveTextFile(valid, f, 1200, false, false));
        ASSERT_EQ(DetectFileCodePage(f, false, 0), 1200);
        std::string fromIconv;
        ASSERT_TRUE(IconvToUTF8(f, "UTF-16LE", fromIconv));
        EXPECT_TRUE(LoadTextFile(f) == fromIconv);
      }
    }
  }
}

TEST(TextFilesLoad, FirstReadLooksLikeUTF16ButTheWholeFileDoesNot) {
  // The first 1 MiB is UTF-16LE; later zero bytes in every lane make the file
  // something else, and the load must decode it as that.
  TScratchDir dir;
  const std::string f = dir.Path("late.txt");
  std::string s;
  while (s.size() < (1u << 20) + 64) s += std::string("a\0\x16\x04" "b\0c\0", 8);
  for (const std::string& tail : {std::string("\0\0\0\0", 4), std::string("\0\0\xC3\xA9", 4)}) {
    const std::string bytes = s + tail;
    WriteRaw(f, bytes);
    const int cp = DetectFileCodePage(f, false, 0);
    EXPECT_EQ(cp, ReferenceDetect(bytes));
    EXPECT_NE(cp, 1200);
    EXPECT_TRUE(LoadTextFile(f) == TextBytesToUTF8(bytes, cp)) << "code page " << cp;
  }
  WriteRaw(f, s);
  EXPECT_EQ(DetectFileCodePage(f, false, 0), 1200);
  EXPECT_TRUE(LoadTextFile(f) == TextBytesToUTF8(s, 1200));
}

TEST(TextFilesLoad, MissingFileIsEmptyButAFileThatCannotBeReadRaises) {
  TScratchDir dir;
  const std::string missing = dir.Path("missing.txt");
  EXPECT_EQ(LoadTextFile(missing), "");
  EXPECT_EQ(DetectFileCodePage(missing, true, 0), 0);
  EXPECT_FALSE(IsBinaryFile(missing, 0, 0));
  std::string text = "old";
  LoadTextFileInCodePage(text, missing, 65001, 0, 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(LoadTextFile(""), "");
  // An empty file is an empty text, no error.
  const std::string empty = dir.Path("empty.txt");
  WriteRaw(empty, "");
  EXPECT_EQ(LoadTextFile(empty), "");

  // A folder, a FIFO without a writer (refused at once instead of waiting)
  // and a device exist but hold no text a loader may read: every loader and
  // the detection raise an error whose text names the file and the reason.
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct TOdd {
    std::string Path, Reason;
  };
  for (const TOdd& odd : {TOdd{dir.Root(), "Is a directory"}, TOdd{fifo, "Not a regular file"},
                          TOdd{"/dev/zero", "Not a regular file"}}) {
    try {
      LoadTextFile(odd.Path);
      ADD_FAILURE() << odd.Path << ": no error";
    } catch (const EFOpenError& e) {
      EXPECT_NE(std::string(e.what()).find(odd.Path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(odd.Reason), std::string::npos) << e.what();
    }
    std::string part = "old";
    EXPECT_THROW(LoadTextFilePart(part, odd.Path, 0, 100, 100), EFOpenError) << odd.Path;
    EXPECT_THROW(LoadTextFileInCodePage(part, odd.Path, 65001, 0, 0), EFOpenError) << odd.Path;
    EXPECT_EQ(part, "") << odd.Path;
    EXPECT_THROW(DetectFileCodePage(odd.Path, false, 0), EFOpenError) << odd.Path;
    int cp = -1;
    bool bom = true;
    EXPECT_THROW(DetectCodePageAndBOM(odd.Path, cp, bom), EFOpenError) << odd.Path;
    // The content test of the file lists raises as the loaders do: a file
    // that cannot be read is neither text nor binary.
    EXPECT_THROW(IsBinaryFile(odd.Path, 10000, 100000), EFOpenError) << odd.Path;
  }

  // A file whose stated size is 0 but that holds data (made as it is read,
  // as the files of /proc) is read to its end by every loader and by the
  // detection; it loaded as an empty text.
  {
    struct stat st {};
    ASSERT_EQ(::stat("/proc/self/status", &st), 0);
    ASSERT_EQ(st.st_size, 0);
    EXPECT_EQ(LoadTextFile("/proc/self/status").rfind("Name:", 0), 0u);
    std::string part;
    LoadTextFilePart(part, "/proc/self/status", 0, 5, 0);
    EXPECT_EQ(part, "Name:");
    LoadTextFileInCodePage(part, "/proc/self/status", 65001, 0, 0);
    EXPECT_EQ(part.rfind("Name:", 0), 0u);
    EXPECT_FALSE(IsBinaryFile("/proc/self/status", 0, 0));
  }

  // No read permission: the system's reason reaches the caller (run as the
  // user nobody, as root reads anyway).
  const std::string locked = dir.Path("locked.txt");
  WriteRaw(locked, "secret");
  ::chmod(locked.c_str(), 0);
  VxOpenForOthers(dir.Root());
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              try {
                LoadTextFile(locked);
                c.Expect(false, "reading a locked file raised nothing");
              } catch (const EFOpenError& e) {
                c.Expect(std::string(e.what()).find("Permission denied") != std::string::npos,
                         std::string("the reason is given: ") + e.what());
              }
              c.ExpectThrow<EFOpenError>([&] { DetectFileCodePage(locked, false, 0); }, "detection raises");
              c.ExpectThrow<EFOpenError>([&] { IsBinaryFile(locked, 10000, 100000); },
                                         "IsBinaryFile raises (it used to answer: not binary)");
              c.ExpectThrow<EFOpenError>([&] { IsBinaryFile(locked, 0, 0); }, "IsBinaryFile raises");
            }),
            "");
}

TEST(TextFilesLoad, InCodePageSkipsBOMsAndHonoursRange) {
  TScratchDir dir;
  const std::string f = dir.Path("r.txt");
  struct TCase {
    std::string Bytes;
    int CodePage;
    int64_t Start, Max;
    std::string Expected;
  };
  const std::vector<TCase> cases = {
      {Bytes({0xFF, 0xFE, 'a', 0, 'b', 0, 'c'}), 1200, 0, 0, "ab"},  // odd last byte ignored
      {Bytes({0xFF, 0xFE, 'a', 0, 'b', 0}), 1200, 0, 4, "a"},
      {Bytes({'a', 0}), 1201, 0, 0, "\xE6\x84\x80"},  // U+6100
      {Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a', 0, 0}), 12001, 0, 0, "a"},
      {Bytes({0xFF, 0xFE, 0, 0, 0, 0, 0x11, 0}), 12000, 0, 0, "?"},  // above U+10FFFF
      {Bytes({0, 0xD8, 0, 0}), 12000, 0, 0, "?"},                    // surrogate
      {"\xEF\xBB\xBFxyz", 65001, 0, 0, "xyz"},
      {"\xEF\xBB\xBFxyz", 65001, 3, 0, "xyz"},
      {"\xEF\xBB\xBFxyz", 65001, 0, 5, "xy"},
      {"abc", 65001, 10, 0, ""},
      {"abc", 65001, -5, 0, "abc"},
      {"a\x80\xFF", 0, 0, 0, "a  "},
      {"\x81\xAA\xD2\xFF", 1253, 0, 0, "\xC2\x81\xC2\xAA\xCE\xA2\xCF\x8F"},
      {"\x80\x81", 1252, 0, 0, "\xE2\x82\xAC\xC2\x81"},
      {"\xEF\xBB\xBF", 6, 0, 0, "\xEF\xBB\xBF"},  // unknown id: bytes unchanged
      {"+AGEAYgBj-", 65000, 0, 0, "abc"},
      {"+/v8-+AOk-", 64999, 0, 0, "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    WriteRaw(f, c.Bytes);
    std::string text;
    LoadTextFileInCodePage(text, f, c.CodePage, c.Start, c.Max);
    EXPECT_EQ(text, c.Expected);
    if (c.Start == 0 && c.Max == 0) {
      EXPECT_EQ(TextBytesToUTF8(c.Bytes, c.CodePage), c.Expected);
    }
  }
}

TEST(TextFilesLoad, UTF16BigEndianWithNulIsSwappedWholly) {
  const std::string bytes = Bytes({0xFE, 0xFF, 0, 'a', 0, 0, 0, 'b'});
  EXPECT_EQ(TextBytesToUTF8(bytes, 1201), std::string("a\0b", 3));
  std::u16string u = u"a\0b\x1234";
  u = std::u16string(u"a") + char16_t(0) + u"b\x1234";
  SwapUTF16ByteOrder(u);
  EXPECT_EQ(u, (std::u16string{0x6100, 0x0000, 0x6200, 0x3412}));
}

TEST(TextFilesLoad, SurrogatesJoinedAndLoneOnesReplaced) {
  // U+1F600 as a pair; a lone high and a lone low surrogate.
  const std::string le = Bytes({0x3D, 0xD8, 0x00, 0xDE, 0x3D, 0xD8, 'x', 0, 0x00, 0xDE});
  EXPECT_EQ(TextBytesToUTF8(le, 1200), "\xF0\x9F\x98\x80\xEF\xBF\xBDx\xEF\xBF\xBD");
  EXPECT_EQ(TextBytesToUTF8(Bytes({0x3D, 0xD8}), 1200), "\xEF\xBF\xBD");
}

TEST(TextFilesLoad, SingleBytePagesAgreeWithIconv) {
  // One iconv run per page: every byte but LF on a line of its own; "iconv -c"
  // leaves out what it cannot map, so an empty line marks an undefined byte.
  TScratchDir dir;
  const std::string f = dir.Path("all.bin");
  std::string lines;
  for (int b = 0; b < 256; ++b) {
    if (b == '\n') continue;
    lines.push_back(static_cast<char>(b));
    lines.push_back('\n');
  }
  WriteRaw(f, lines);
  struct TPage {
    int Id;
    const char* Iconv;
  };
  const TPage pages[] = {{437, "CP437"},   {1250, "CP1250"},      {1251, "CP1251"},     {1252, "CP1252"},
                         {1253, "CP1253"}, {88591, "ISO-8859-1"}, {88592, "ISO-8859-2"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.Iconv);
    const std::string out = f + ".u8";
    RunShell(std::string("iconv -c -f ") + p.Iconv + " -t UTF-8 '" + f + "' > '" + out + "' 2>/dev/null");
    TStrArray ref;
    size_t pos = 0;
    const std::string refText = ReadRaw(out);
    while (pos < refText.size()) {
      const size_t nl = refText.find('\n', pos);
      ref.push_back(refText.substr(pos, nl - pos));
      pos = nl + 1;
    }
    ASSERT_EQ(ref.size(), 255u);
    std::string ours;
    LoadTextFileInCodePage(ours, f, p.Id, 0, 0);
    EXPECT_EQ(ours, TextBytesToUTF8(lines, p.Id));
    size_t i = 0;
    for (int b = 0; b < 256; ++b) {
      if (b == '\n') continue;
      const std::string one = TextBytesToUTF8(std::string(1, static_cast<char>(b)), p.Id);
      const std::string& r = ref[i++];
      if (!r.empty()) {
        EXPECT_EQ(one, r) << "byte " << b;
      } else {
        // Bytes iconv leaves undefined: the same number, Greek 0xD2/0xFF aside.
        std::string expected;
        if (p.Id == 1253 && b == 0xD2)
          expected = "\xCE\xA2";
        else if (p.Id == 1253 && b == 0xFF)
          expected = "\xCF\x8F";
        else
          expected = std::string{static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
        EXPECT_EQ(one, expected) << "byte " << b;
      }
    }
  }
}

TEST(TextFilesLoad, IsBinaryFile) {
  TScratchDir dir;
  const std::string f = dir.Path("b.txt");
  WriteRaw(f, Bytes({0xFF, 0xFE, 'a', 0, '\n', 0, 'b', 0}));
  EXPECT_FALSE(IsBinaryFile(f, 0, 0));
  WriteRaw(f, std::string("ab\0cd", 5));
  EXPECT_TRUE(IsBinaryFile(f, 0, 0));
  WriteRaw(f, "tab\tvt\x0B ff\x0C nl\x15 eof\x1A\r\n");
  EXPECT_FALSE(IsBinaryFile(f, 0, 0));
  WriteRaw(f, "esc\x1B");
  EXPECT_TRUE(IsBinaryFile(f, 0, 0));
  // With a cap and a text over 1000 bytes the last 10 bytes are not examined.
  std::string longText(2000, 'x');
  longText[1995] = '\x01';
  WriteRaw(f, longText);
  EXPECT_FALSE(IsBinaryFile(f, 2000, 100));
  EXPECT_TRUE(IsBinaryFile(f, 0, 0));
}

// The bytes this process has read so far, by the system's count.
static long long BytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = -1;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// The content test of the file lists reads no more of a file than its byte
// limit, also when the detection sample it is given is larger (it used to
// read the whole 100,000-byte sample to test 10,000 bytes).
TEST(TextFilesLoad, IsBinaryFileReadsAtMostItsLimit) {
  TScratchDir dir;
  const std::string f = dir.Path("big.txt");
  std::string text;
  for (int i = 0; text.size() < 1000000; ++i) text += "line " + std::to_string(i) + " caf\xC3\xA9\n";
  WriteRaw(f, text);
  ASSERT_GE(BytesReadByProcess(), 0);
  // What reading the count itself adds.
  long long before = BytesReadByProcess();
  const long long own = BytesReadByProcess() - before;
  for (const int64_t detect : {int64_t(100000), int64_t(0)}) {
    before = BytesReadByProcess();
    EXPECT_FALSE(IsBinaryFile(f, 10000, detect));
    const long long read = BytesReadByProcess() - before - own;
    EXPECT_LE(read, 10000 + 16) << "detection sample " << detect;
  }
  // Same answers as a test of the whole file for text and binary content.
  text[9000] = '\x01';
  WriteRaw(f, text);
  EXPECT_TRUE(IsBinaryFile(f, 10000, 100000));
  text[9000] = 'x';
  text[20000] = '\x01';
  WriteRaw(f, text);
  EXPECT_FALSE(IsBinaryFile(f, 10000, 100000));
}

TEST(TextFilesCoders, CodePointToUTF16AndCP1252Buffer) {
  EXPECT_EQ(CodePointToUTF16(0x41), u"A");
  EXPECT_EQ(CodePointToUTF16(0), std::u16string(1, u'\0'));
  EXPECT_EQ(CodePointToUTF16(0x1F600), (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(CodePointToUTF16(0x10FFFF), (std::u16string{0xDBFF, 0xDFFF}));
  EXPECT_EQ(CodePointToUTF16(0x110000), u"?");
  EXPECT_EQ(CodePointToUTF16(0xD800), u"?");
  std::string text = "x";
  const unsigned char buf[] = {'a', 0x80, 0, 0x81, 0x9F, 0xE9};
  CP1252BufferToUTF8(text, buf, 5);
  EXPECT_EQ(text, "a\xE2\x82\xAC\xC2\x81\xC5\xB8\xC3\xA9");
  CP1252BufferToUTF8(text, buf, 1);
  EXPECT_EQ(text, "a\xE2\x82\xAC");
  CP1252BufferToUTF8(text, buf, -1);
  EXPECT_EQ(text, "");
}

TEST(TextFilesCoders, UTF7Table) {
  struct TCase {
    std::u16string Text;
    std::string Encoded;
  };
  const std::vector<TCase> cases = {
      {u"Hi Mom -\x263A-!", "Hi Mom -+Jjo--!"},
      {u"A\x2262\x0391.", "A+ImIDkQ."},
      {u"1 + 1", "1 +- 1"},
      {u"~\\", "+AH4AXA"},
      {u"\x00E9t\x00E9", "+AOk-t+AOk"},
      {u"a\x00E9-", "a+AOk--"},
      {u"", ""},
      {u"!\"#$%&*;<=>@[]^_`{|}", "!\"#$%&*;<=>@[]^_`{|}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeUTF7(c.Text), c.Encoded);
    EXPECT_EQ(DecodeUTF7(c.Encoded), c.Text);
  }
  // Decoder details: "+-" is a plus; leftover bits are dropped; a non-base64
  // byte closes the run and is kept; bytes above 127 are units of their value.
  EXPECT_EQ(DecodeUTF7("+-"), u"+");
  EXPECT_EQ(DecodeUTF7("+AGE!"), u"a!");
  EXPECT_EQ(DecodeUTF7("+A"), u"");
  EXPECT_EQ(DecodeUTF7("\xE9"), u"\x00E9");
  EXPECT_EQ(DecodeUTF7("+"), u"");
}

TEST(TextFilesCoders, UTF7AgreesWithPython) {
  TScratchDir dir;
  // Every BMP code point class: direct, optional direct, must-encode, runs.
  std::u16string text = u"Plain, +plus+ ~tilde\\ \t\r\n";
  for (char16_t c = 0x00A0; c < 0x0200; c += 7) text.push_back(c);
  text += u"-a-b+-";
  text.push_back(0x4E2D);
  text.push_back(0xD83D);
  text.push_back(0xDE00);
  text += u"end";
  const std::string enc = EncodeUTF7(text);
  WriteRaw(dir.Path("u7.txt"), enc);
  std::string viaPython;
  ASSERT_TRUE(PythonToUTF8(dir.Path("u7.txt"), "utf-7", viaPython));
  EXPECT_EQ(viaPython, TextBytesToUTF8(enc, 65000));
  EXPECT_EQ(DecodeUTF7(enc), text);
  // Python's own encoding decodes to the same text with our decoder.
  WriteRaw(dir.Path("u8.txt"), viaPython);
  std::string pyEnc;
  ASSERT_TRUE(PythonFromUTF8(dir.Path("u8.txt"), "utf-7", pyEnc));
  EXPECT_EQ(DecodeUTF7(pyEnc), text);
}

}  // namespace

// Prose in the 8-bit code pages of Cyrillic, Central European, Greek and
// Western European texts, converted by iconv, without byte-order mark.
// Cyrillic and Greek prose, which Latin-1 cannot stand for, is found by the
// charset detector and loads as its letters. Every Latin text is read as
// Latin-1, whatever Latin page the detector names: Dutch Latin-1 once loaded
// as ISO 8859-2 ("Ruďne"), a short Polish Windows-1250 sentence as
// Windows-1252. A few words in a Cyrillic page (too little to tell) stay
// Latin-1.
TEST(TextFilesDetect, EightBitProseLoadsInItsCodePage) {
  TScratchDir dir;
  const struct {
    const char* Language;
    const char* Encoding;  // iconv's name
    int CodePage;
    const char* Text;
  } cases[] = {
      {"Russian", "CP1251", 1251,
       "Утром мы вышли из дома рано, когда на улицах ещё никого не было. Солнце медленно поднималось над "
       "крышами, и воздух был свежим и прохладным. Мы прошли через старый парк, где под деревьями лежали "
       "жёлтые листья, и спустились к реке. Там рыбаки уже сидели на берегу со своими удочками. Один из них "
       "рассказал нам, что вчера поймал большую щуку, но она сорвалась у самого берега.\n"},
      {"Bulgarian", "CP1251", 1251,
       "Сутринта излязохме рано от вкъщи, когато по улиците още нямаше никого. Слънцето бавно се издигаше "
       "над покривите, а въздухът беше свеж и хладен. Минахме през стария парк, където под дърветата лежаха "
       "жълти листа, и слязохме до реката. Там рибарите вече седяха на брега с въдиците си. Един от тях ни "
       "разказа, че вчера хванал голяма щука, но тя се откъснала точно до брега.\n"},
      {"Polish", "CP1250", 88591,
       "Rano wyszliśmy z domu, kiedy na ulicach nie było jeszcze nikogo. Słońce powoli wschodziło nad "
       "dachami, a powietrze było świeże i chłodne. Przeszliśmy przez stary park, gdzie pod drzewami leżały "
       "żółte liście, i zeszliśmy nad rzekę. Tam wędkarze już siedzieli na brzegu ze swoimi wędkami. Jeden z "
       "nich opowiedział nam, że wczoraj złowił dużego szczupaka, ale ryba zerwała się tuż przy brzegu.\n"},
      {"Polish", "ISO-8859-2", 88591,
       "Rano wyszliśmy z domu, kiedy na ulicach nie było jeszcze nikogo. Słońce powoli wschodziło nad "
       "dachami, a powietrze było świeże i chłodne. Przeszliśmy przez stary park, gdzie pod drzewami leżały "
       "żółte liście, i zeszliśmy nad rzekę.\n"},
      {"Czech", "CP1250", 88591,
       "Ráno jsme vyšli z domu brzy, když v ulicích ještě nikdo nebyl. Slunce pomalu vycházelo nad střechami "
       "a vzduch byl svěží a chladný. Prošli jsme starým parkem, kde pod stromy leželo žluté listí, a sešli "
       "jsme k řece. Tam už rybáři seděli na břehu se svými pruty. Jeden z nich nám vyprávěl, že včera chytil "
       "velikou štiku, ale utrhla se mu těsně u břehu.\n"},
      {"Greek", "CP1253", 1253,
       "Το πρωί βγήκαμε νωρίς από το σπίτι, όταν στους δρόμους δεν υπήρχε ακόμη κανείς. Ο ήλιος ανέβαινε "
       "αργά πάνω από τις στέγες και ο αέρας ήταν δροσερός και καθαρός. Περάσαμε μέσα από το παλιό πάρκο, "
       "όπου κάτω από τα δέντρα βρίσκονταν κίτρινα φύλλα, και κατεβήκαμε στο ποτάμι. Άλλοι ψαράδες κάθονταν "
       "ήδη στην όχθη με τα καλάμια τους.\n"},
      {"German", "ISO-8859-1", 88591,
       "Am Morgen gingen wir früh aus dem Haus, als auf den Straßen noch niemand unterwegs war. Die Sonne "
       "stieg langsam über die Dächer, und die Luft war frisch und kühl. Wir gingen durch den alten Park, wo "
       "unter den Bäumen gelbe Blätter lagen, und stiegen zum Fluss hinunter. Dort saßen die Angler schon "
       "mit ihren Ruten am Ufer. Einer von ihnen erzählte uns, dass er gestern einen großen Hecht gefangen "
       "habe.\n"},
      {"German", "CP1252", 88591,
       "Am Morgen gingen wir früh aus dem Haus. „Es wird regnen“, sagte der Nachbar, und die Luft war "
       "frisch und kühl. Wir gingen durch den alten Park, wo unter den Bäumen gelbe Blätter lagen. Ein "
       "Kaffee kostete dort 2 € – mehr als früher.\n"},
      {"French", "ISO-8859-1", 88591,
       "Le matin, nous sommes sortis de la maison très tôt, alors que les rues étaient encore désertes. Le "
       "soleil montait lentement au-dessus des toits et l'air était frais. Nous avons traversé le vieux parc, "
       "où des feuilles jaunes couvraient le sol sous les arbres, puis nous sommes descendus jusqu'à la "
       "rivière. Là, les pêcheurs étaient déjà assis sur la rive avec leurs cannes.\n"},
      {"French", "CP1252", 88591,
       "Le matin, nous sommes sortis très tôt. « Il va pleuvoir », dit le voisin ; l’air était frais. Nous "
       "avons traversé le vieux parc, où des feuilles jaunes couvraient le sol… Là, les pêcheurs étaient "
       "déjà assis sur la rive.\n"},
      {"Dutch", "ISO-8859-1", 88591, "Ruïne, één, coördinatie, geërfd, reünie, café."},
      {"Polish, one sentence", "CP1250", 88591, "Zażółć gęślą jaźń, rzekł świeży łoś. Źdźbło trawy w lesie rosło."},
      // Too few bytes above 7F to tell: Latin-1, as ever.
      {"Russian, one word", "CP1251", 88591, "Да!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Language) + " in " + c.Encoding);
    const std::string utf8 = dir.Path("utf8.txt"), f = dir.Path("text.txt");
    WriteRaw(utf8, c.Text);
    ASSERT_TRUE(RunShell("iconv -f UTF-8 -t " + std::string(c.Encoding) + " '" + utf8 + "' > '" + f + "'"));
    EXPECT_EQ(DetectFileCodePage(f, false, 0), c.CodePage);
    int cp = 0;
    bool bom = true;
    DetectCodePageAndBOM(f, cp, bom);
    EXPECT_EQ(cp, c.CodePage);
    EXPECT_FALSE(bom);
    if (c.CodePage == 88591) {
      // What Latin-1 makes of the bytes, as iconv reads them.
      std::string latin1;
      ASSERT_TRUE(IconvToUTF8(f, "ISO-8859-1", latin1));
      EXPECT_EQ(LoadTextFile(f), latin1);
      if (std::string(c.Encoding) == "ISO-8859-1") {
        EXPECT_EQ(latin1, c.Text);
      }
    } else {
      EXPECT_EQ(LoadTextFile(f), c.Text);
    }
    // The same text after a long ASCII preamble (past the first read), and
    // through a stream, is detected the same way.
    const std::string bytes = ReadRaw(f);
    const std::string padded = std::string(1500000, 'x') + "\n" + bytes;
    EXPECT_EQ(DetectBufferCodePage(padded, false, 0), c.CodePage);
    std::istringstream in(bytes);
    EXPECT_EQ(DetectStreamCodePage(in, false, 0), c.CodePage);
  }
}
