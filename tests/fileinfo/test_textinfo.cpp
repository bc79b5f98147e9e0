// Text information reader: encoding, byte-order mark, binary test, line
// breaks and the counts of lines, characters and words.
#include <gtest/gtest.h>

#include "QNKTextInfo.h"
#include "test_video_bytes.h"

using namespace vtest;

TEST(TextInfo, CountsTable) {
  TempDir dir;
  struct Case {
    std::string text;
    bool result;
    int32_t lines, chars, words;
    uint32_t lineBreak;
  } cases[] = {
      {"", true, 0, 0, 0, 0},
      {"abc def", true, 1, 7, 1, 0},
      {"abc def.\n", true, 2, 9, 2, 10},
      {"a\r\nb\r\n", true, 3, 6, 2, 1310},
      {"a\r\nb\nc\nd", true, 2, 8, 3, 1310},  // mixed: only the CR LF pairs count
      {"one\rtwo\r", true, 3, 8, 2, 13},
      {"tab\tsep! end?", true, 1, 13, 2, 0},
      {"x\fy", true, 2, 3, 0, 12},
      {"gr\xC3\xBC\xC3\x9F dich\n", true, 2, 10, 2, 10},
  };
  int i = 0;
  for (const auto& c : cases) {
    TTextInfo ti;
    const std::string f = dir.Write("t" + std::to_string(i++) + ".txt", c.text);
    EXPECT_EQ(ti.ReadFromFile(f), c.result) << i;
    EXPECT_EQ(ti.Lines, c.lines) << i;
    EXPECT_EQ(ti.Chars, c.chars) << i;
    EXPECT_EQ(ti.Words, c.words) << i;
    EXPECT_EQ(ti.LineBreak, c.lineBreak) << i;
    EXPECT_EQ(ti.FileName, f);
  }
  TTextInfo empty(dir.Write("e.txt", ""));
  EXPECT_EQ(empty.LineBreakAsStr(), "UNKOWN");
  EXPECT_EQ(empty.LineBreakAsISOStr(), "unknown");
}

TEST(TextInfo, CharacterCountMatchesPython) {
  TempDir dir;
  // Well-formed UTF-8: the count must equal Python's length of the decoded
  // text; wc -w is not used since its word rule differs.
  const std::string text = "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 caf\xC3\xA9\n\xD0\x96\n";
  const std::string f = dir.Write("u.txt", text);
  TTextInfo ti(f);
  const std::string cmd = "/usr/bin/python3 -c \"import sys;print(len(open(sys.argv[1],encoding='utf-8').read()))\" " + f;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  int expected = -1;
  ASSERT_EQ(fscanf(p, "%d", &expected), 1);
  pclose(p);
  EXPECT_EQ(ti.Chars, expected);
  EXPECT_EQ(ti.Encoding, 65001u);
  EXPECT_EQ(ti.EncodingAsStr(), "UTF-8");
}

TEST(TextInfo, ByteOrderMarkAndFirstChars) {
  TempDir dir;
  TTextInfo ti(dir.Write("bom.txt", "\xEF\xBB\xBFHello world"));
  EXPECT_TRUE(ti.BOM);
  EXPECT_EQ(ti.Chars, 11);
  EXPECT_EQ(ti.FirstChars, "Hello world");

  std::string body = "   ";
  for (int i = 0; i < 197; ++i) body += char('a' + i % 26);
  TTextInfo longText(dir.Write("long.txt", body));
  EXPECT_EQ(longText.Chars, 200);
  EXPECT_EQ(longText.FirstChars, body.substr(3, 147));

  // The first 150 characters are cut after a whole character, whatever
  // number of bytes each takes.
  for (const std::string c : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"}) {
    std::string many, first;
    for (int i = 0; i < 70; ++i) many += "a" + c + "b";
    for (int i = 0; i < 50; ++i) first += "a" + c + "b";
    TTextInfo wide(dir.Write("wide.txt", many));
    EXPECT_EQ(wide.Chars, 210) << c;
    EXPECT_EQ(wide.FirstChars, first) << c;
  }

  // UTF-16 LE with a byte-order mark is decoded before counting.
  TTextInfo u16(dir.Write("u16.txt", std::string("\xFF\xFE", 2) + U16("ab cd\n")));
  EXPECT_TRUE(u16.BOM);
  EXPECT_EQ(u16.Encoding, 1200u);
  EXPECT_EQ(u16.Chars, 6);
  EXPECT_EQ(u16.Words, 2);
}

TEST(TextInfo, BinaryFilesAndReuse) {
  TempDir dir;
  TTextInfo ti;
  ti.Tag = 7;
  ASSERT_TRUE(ti.ReadFromFile(dir.Write("a.txt", "some text\n")));
  EXPECT_FALSE(ti.FirstChars.empty());
  EXPECT_FALSE(ti.ReadFromFile(dir.Write("b.bin", std::string("ab\0cd", 5))));
  EXPECT_EQ(ti.Encoding, 5u);
  EXPECT_EQ(ti.EncodingAsStr(), "BINARY");
  EXPECT_EQ(ti.LineBreak, 4u);
  EXPECT_EQ(ti.LineBreakAsStr(), "BINARY");
  EXPECT_EQ(ti.LineBreakAsISOStr(), "binary");
  EXPECT_EQ(ti.FirstChars, "");
  EXPECT_EQ(ti.Chars, 0);
  EXPECT_EQ(ti.Tag, 7);
  // A missing file leaves the results as they were.
  EXPECT_FALSE(ti.ReadFromFile(dir.Path + "/missing.txt"));
  EXPECT_EQ(ti.Encoding, 5u);
}

TEST(TextInfo, LineBreakNames) {
  EXPECT_EQ(TextInfoLineBreakToStr(1310), "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (U+000D + U+000A)");
  EXPECT_EQ(TextInfoLineBreakToStr(12), "FF - Unicode Form Feed (U+000C)");
  EXPECT_EQ(TextInfoLineBreakToISOStr(37), "lf_ebcdic");
  EXPECT_EQ(TextInfoLineBreakToISOStr(7), "nochar");
  EXPECT_EQ(TextInfoLineBreakToStr(999), "UNKOWN");
}
