// The vocabularies of code pages, line breaks and CSV parameters, the
// line-break and separator state objects, and the word order of captions.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>

#include "QNKBasic.h"
#include "QNKTextFiles.h"
#include "SprResGlobal.h"
#include "test_textfiles_util.h"

namespace {

using namespace textfiles_test;

// ---------------------------------------------------------------------------
// Code pages

// The ids of the vocabulary, and the two pairs that share a key and a
// charset name (the parser gives the first of each pair).
const int kCodePageIds[] = {0,     2,     3,     5,     100,   101,   102,   103,   437,   1200,  1201,  1250,
                            1251,  1252,  1253,  12000, 12001, 54936, 64999, 65000, 65001, 65002, 88591, 88592};
// Folds a shared pair onto the id that parsing returns: 64999 gives 65000, 65002 gives 65001, and
// another id gives itself. So id != SharedId(id) is the loop's test for an id whose key belongs to
// its partner.
int SharedId(int AId) { return AId == 64999 ? 65000 : AId == 65002 ? 65001 : AId; }

TEST(CodePageVocabulary, EveryNameParsesBack) {
  std::set<std::string> longs, shorts, keys;
  for (int id : kCodePageIds) {
    SCOPED_TRACE(id);
    const std::string longName = CodePageDisplayName(id, true), shortName = CodePageDisplayName(id, false);
    const std::string key = CodePageKey(id), charset = CodePageCharsetName(id, true, true);
    EXPECT_NE(longName, "Unknown");
    EXPECT_NE(shortName, "UNKOWN");
    EXPECT_NE(key, "unknown");
    EXPECT_NE(charset, "UNKOWN");
    // The second member of insert's result is false for a duplicate. Display names must differ
    // even within a shared pair, because both spellings have to parse back to the exact id further
    // down.
    EXPECT_TRUE(longs.insert(longName).second) << longName;
    EXPECT_TRUE(shorts.insert(shortName).second) << shortName;
    if (id != SharedId(id)) {
      EXPECT_EQ(key, CodePageKey(SharedId(id)));
      EXPECT_EQ(charset, CodePageCharsetName(SharedId(id), true, true));
    } else {
      // Only ids that own their key go into the set; otherwise 65000 would fail as a duplicate of
      // 64999, which comes earlier in the list.
      EXPECT_TRUE(keys.insert(key).second) << key;
    }
    // A key is what settings files store: lower case, no blanks.
    for (char c : key) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') << key;
    // The four forms of a charset name.
    std::string lower = charset, plain, plainUpper;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and plain char may be signed.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char c : lower)
      if (c != '-') plain.push_back(c);
    for (char c : charset)
      if (c != '-') plainUpper.push_back(c);
    // The first flag chooses upper case and the second keeps the hyphens. The other three forms
    // are derived here from the upper-case hyphenated one, so "WIN-1250" must also come as
    // "win-1250", "win1250" and "WIN1250".
    EXPECT_EQ(CodePageCharsetName(id, false, true), lower);
    EXPECT_EQ(CodePageCharsetName(id, false, false), plain);
    EXPECT_EQ(CodePageCharsetName(id, true, false), plainUpper);
    EXPECT_EQ(CodePageFromString(longName), id);
    EXPECT_EQ(CodePageFromString(shortName), id);
    // Key and charset name cannot tell a shared pair apart, so 65002 comes back as 65001 here,
    // while its display names above still return 65002.
    EXPECT_EQ(CodePageFromString(key), SharedId(id));
    EXPECT_EQ(CodePageFromString(charset), SharedId(id));
  }
  // The spellings of unknown ids, and a few captions as users see them.
  for (int id : {-1, 28591, 1, 6}) {
    EXPECT_EQ(CodePageDisplayName(id, true), "Unknown");
    EXPECT_EQ(CodePageDisplayName(id, false), "UNKOWN");
    EXPECT_EQ(CodePageKey(id), "unknown");
    EXPECT_EQ(CodePageCharsetName(id, true, true), "UNKOWN");
  }
  EXPECT_EQ(CodePageDisplayName(1250, true), "WINDOWS-1250 (Central European)");
  EXPECT_EQ(CodePageDisplayName(12001, false), "UTF-32 BE");
  EXPECT_EQ(CodePageDisplayName(88592, true), "LATIN-2 (ISO 8859-2)");
  EXPECT_EQ(CodePageKey(103), "utf-ebcdic");
  EXPECT_EQ(CodePageKey(1253), "win1253");
}

// The name iconv knows the charset of a code page by: the name itself,
// "WINDOWS-125x" for this program's "WIN-125x", or the name without hyphens
// ("GB18030"); empty when iconv knows none of them.
std::string IconvName(int AId) {
  std::string name = CodePageCharsetName(AId, true, true);
  // rfind with start position 0 can match only at the front, which makes it a prefix test.
  // substr(4) then drops "WIN-", so "WIN-1252" becomes "WINDOWS-1252".
  if (name.rfind("WIN-", 0) == 0) name = "WINDOWS-" + name.substr(4);
  // The second candidate is built from the id again, so the "WINDOWS-" replacement does not reach
  // it. Converting the empty /dev/null cannot fail on a character, so the exit code tells only
  // whether iconv accepts the name.
  for (const std::string& n : {name, CodePageCharsetName(AId, true, false)})
    if (RunShell("iconv -f UTF-8 -t '" + n + "' /dev/null > /dev/null 2>&1")) return n;
  return "";
}

TEST(CodePageVocabulary, CharsetNamesNameTheEncodingIconvKnows) {
  // The charset name of each page names, for iconv, the encoding the program
  // writes and reads for that page. iconv does not know UTF-1, SCSU, BOCU-1
  // and UTF-EBCDIC; auto, keep and binary are no encodings.
  ASSERT_TRUE(RunShell("iconv --version > /dev/null")) << "iconv is needed";
  // The sample mixes ASCII, accented Latin, Cyrillic, Greek, the euro sign, a box-drawing
  // character, a Chinese character and one beyond U+FFFF, so narrow pages lose part of it and the
  // Unicode encodings keep it all.
  const std::string sample =
      "Az09 ~\xC3\xA9\xC3\x9F\xC3\xA7\xC5\x91\xC5\x81\xC5\xBE\xD0\x96\xD0\xB6\xCE\xA9\xCE\xAC\xE2\x82\xAC"
      "\xE2\x95\xA3\xE4\xB8\xAD\xF0\x9F\x98\x80";  // Az09 ~éßçőŁžЖжΩά€╣中😀
  TScratchDir dir;
  WriteRaw(dir.Path("sample.txt"), sample);
  // Pages without an iconv name are skipped silently in the loop. This list records the ones
  // really compared, and the check after the loop fails if a page dropped out.
  std::vector<int> checked;
  for (int id : kCodePageIds) {
    const std::string name = IconvName(id);
    if (name.empty()) continue;
    SCOPED_TRACE(std::to_string(id) + " " + name);
    checked.push_back(id);
    // The part of the sample the page holds, as iconv writes and reads it
    // ("-c" drops what the page cannot hold and then exits with 1).
    RunShell("iconv -c -f UTF-8 -t '" + name + "' '" + dir.Path("sample.txt") + "' > '" + dir.Path("enc.bin") +
             "' 2>/dev/null");
    const std::string encoded = ReadRaw(dir.Path("enc.bin"));
    std::string held;
    // Decoding iconv's own output gives the expected text for this page: what survived the "-c"
    // conversion. For 1252 the Cyrillic letters are gone, so the comparisons below must use held
    // and not sample.
    ASSERT_TRUE(IconvToUTF8(dir.Path("enc.bin"), name, held));
    // Guards against an empty comparison: had the conversion written nothing, held and encoded
    // would both be empty and the checks below could pass without testing anything.
    EXPECT_EQ(held.substr(0, 6), "Az09 ~");
    if (id == 54936) {
      // GB-18030 is only detected: the program takes its bytes unchanged.
      EXPECT_EQ(TextBytesToUTF8(encoded, id), encoded);
      continue;
    }
    // The program reads iconv's bytes as iconv does ...
    EXPECT_EQ(TextBytesToUTF8(encoded, id), held);
    // ... and iconv reads the program's bytes back to the same text.
    WriteRaw(dir.Path("ours.bin"), UTF8ToTextBytes(held, id, false));
    std::string back;
    ASSERT_TRUE(IconvToUTF8(dir.Path("ours.bin"), name, back));
    // The UTF-7 writer of 65000 puts "?" for a character beyond U+FFFF.
    EXPECT_EQ(back, id == 65000 ? StrReplace(held, "\xF0\x9F\x98\x80", "?") : held);
  }
  // The order follows kCodePageIds. Ids 2, 3, 5 and 100 to 103 are the ones left out, so an iconv
  // that lacks one of the other charsets fails here.
  EXPECT_EQ(checked, (std::vector<int>{0, 437, 1200, 1201, 1250, 1251, 1252, 1253, 12000, 12001, 54936, 64999, 65000,
                                       65001, 65002, 88591, 88592}));
}

// ---------------------------------------------------------------------------
// Line breaks

TEST(LineBreakVocabulary, CharsKeysAndDetection) {
  // Many type ids spell the character code. 155 is decimal for the single raw byte 9B, 1310 is 13
  // followed by 10, and 85 is the hexadecimal U+0085, which comes out as its two UTF-8 bytes.
  EXPECT_EQ(LineBreakTypeToChars(155), "\x9B");
  EXPECT_EQ(LineBreakTypeToChars(85), "\xC2\x85");
  EXPECT_EQ(LineBreakTypeToChars(1310), "\r\n");
  EXPECT_EQ(LineBreakTypeToChars(7), "");
  EXPECT_EQ(LineBreakTypeToChars(130), "");
  // Auto, keep, binary, the custom types and an unknown id such as 999 all fall back to LF. Only 7
  // and 130 above give an empty string, so callers must be ready for that.
  for (int id : {0, 1, 2, 3, 4, 110, 111, 120, 121, 999}) EXPECT_EQ(LineBreakTypeToChars(id), "\n");

  struct TCase {
    std::string Text;
    int Type;
  };
  // The first two rows fix the precedence: a lone CR before an LF still gives 10, while a CRLF
  // wins over a later LF. Bytes 1E and 1F are not detected although 30 and 31 are listed types.
  // The literal with \x15 is split because a hex escape would otherwise swallow the "b" as another
  // digit.
  const std::vector<TCase> detect = {
      {"a\rb\nc", 10},
      {"a\r\nb\nc", 1310},
      {"abc", 0},
      {"a\rb", 13},
      {"a\x15"
       "b",
       21},
      {"a\x0C", 12},
      {"a\xC2\x85", 85},
      {"\xE2\x80\xA8", 2028},
      {"\xE2\x80\xA9", 2029},
      {"\x0B", 11},
      {"\x1E\x1F\t", 0},
  };
  for (const auto& c : detect) EXPECT_EQ(DetectLineBreakType(c.Text), c.Type) << c.Text;
  // Text without a break has type 0, which LineBreakTypeToChars turns into LF, so the result is
  // usable even then.
  EXPECT_EQ(DetectLineBreakChars("x"), "\n");
  EXPECT_EQ(DetectLineBreakChars("x\r"), "\r");

  TStrArray lines = {"keep"};
  // Lines are appended behind what the array already holds, and the result is the new total: one
  // old line plus one new line gives 2.
  EXPECT_EQ(ExplodeByDetectedLineBreak(lines, "no break"), 2);
  EXPECT_EQ(lines, (TStrArray{"keep", "no break"}));
  // Clearing is up to the caller, since the function appends. The next check also shows that a
  // break at the end of the text leaves an empty last line.
  lines.clear();
  ExplodeByDetectedLineBreak(lines, "a\r\nb\r\n");
  EXPECT_EQ(lines, (TStrArray{"a", "b", ""}));

  // The second argument is the answer for text that is no known break, as with "abc". Empty text
  // does not use it and means 7, no line break.
  EXPECT_EQ(LineBreakTypeFromChars("", 3), 7);
  EXPECT_EQ(LineBreakTypeFromChars("abc", 3), 3);
  EXPECT_EQ(LineBreakTypeFromChars("\n", 3), 10);
  EXPECT_EQ(LineBreakTypeFromChars("\r\n", 3), 1310);
  EXPECT_EQ(LineBreakTypeFromChars("\x9B", 3), 155);
  EXPECT_EQ(LineBreakTypeFromChars("\xE2\x80\xA9", 3), 2029);
  // The percent sign is byte 0x25, decimal 37, the same type that the key "lf_ebcdic" names below.
  EXPECT_EQ(LineBreakTypeFromChars("%", 0), 37);

  EXPECT_EQ(LineBreakTypeFromKey("binary"), 4);
  // Surrounding blanks and letter case do not matter in a key. A word that is not recognised gives
  // 3, the system line break, and not an error.
  EXPECT_EQ(LineBreakTypeFromKey(" CRLF "), 1310);
  EXPECT_EQ(LineBreakTypeFromKey("autodetect"), 1);
  EXPECT_EQ(LineBreakTypeFromKey("Auto"), 1);
  EXPECT_EQ(LineBreakTypeFromKey("lf_ebcdic"), 37);
  EXPECT_EQ(LineBreakTypeFromKey("nochar"), 3);
  EXPECT_EQ(LineBreakTypeFromKey("%tab%"), 3);
  EXPECT_EQ(LineBreakTypeFromKey("word"), 3);

  const std::string three = "a\r\nb\r\nc\r\n";
  EXPECT_EQ(CountLineBreaks(three, 1310), 3);
  EXPECT_EQ(CountLineBreaks(three, 10), 3);
  // Type 13 counts every CR, also one that is half of a CRLF, and type 10 does the same for LF, so
  // all three types find 3 breaks in this text.
  EXPECT_EQ(CountLineBreaks(three, 13), 3);
  EXPECT_EQ(CountLineBreaks(three, 2), 3);
  EXPECT_EQ(CountLineBreaks(three, 7), 0);
  EXPECT_EQ(CountLineBreaks(three, 130), 0);
  // A custom type cannot be counted here because the call carries no custom string, so the result
  // is 0.
  EXPECT_EQ(CountLineBreaks("aaaa", 110), 0);

  TIntArray types;
  GetLineBreakTypes(types, false);
  EXPECT_EQ(types, (TIntArray{10, 1310, 13}));
  // The array still holds three types from the call before. Exactly 15 are expected and not 18, so
  // the function replaces the content, unlike ExplodeByDetectedLineBreak.
  GetLineBreakTypes(types, true);
  EXPECT_EQ(types, (TIntArray{10, 1310, 13, 21, 6, 37, 155, 29, 30, 31, 12, 85, 2028, 2029, 11}));
}

TEST(LineBreakVocabulary, Captions) {
  EXPECT_EQ(LineBreakTypeDisplayName(1, true), "Auto Detect");
  EXPECT_EQ(LineBreakTypeDisplayName(1, false), "AUTO");
  EXPECT_EQ(LineBreakTypeDisplayName(7, false), "NO LINEBREAK");
  EXPECT_EQ(LineBreakTypeDisplayName(10, false),
            "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)");
  EXPECT_EQ(LineBreakTypeDisplayName(1310, true),
            "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (U+000D + U+000A)");
  // The plain function has no caption for fixed length and the custom types; the localized
  // function below does name 121 and 130.
  for (int id : {0, 110, 121, 130, 5}) {
    EXPECT_EQ(LineBreakTypeDisplayName(id, true), "Unknown");
    EXPECT_EQ(LineBreakTypeDisplayName(id, false), "UNKOWN");
  }
  // The localized functions take no language argument, so the language must be set before they are
  // called.
  SprSetLanguage(0);
  EXPECT_EQ(LineBreakTypeDisplayNameLocalized(130, true),
            "Line Break after this Number of Characters (Fixed Line Length)");
  EXPECT_EQ(LineBreakTypeDisplayNameLocalized(3, true), "System Line Break");
  EXPECT_EQ(LineBreakTypeDisplayNameLocalized(7, false), "NO");
  EXPECT_EQ(LineBreakTypeDisplayNameLocalized(121, false), "CUSTOM_CPS");
  // The localized caption writes the codes as "0D 0A" where the plain one has "U+000D + U+000A",
  // so the two texts are not interchangeable for this type.
  EXPECT_EQ(LineBreakTypeDisplayNameLocalized(1310, false),
            "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (0D 0A)");
  EXPECT_EQ(LineBreakTypeDisplayNameLocalized(13, true), LineBreakTypeDisplayName(13, true));
  EXPECT_EQ(LineBreakTypeDisplayNameLocalized(0, false), "UNKOWN");
}

TEST(LineBreakVocabulary, ParamListRowsInOrder) {
  TLineBreakParamArray list;
  GetLineBreakParamList(list, true, true, true, true, true, true, true, true, true, true, true, true);
  std::vector<uint32_t> ids;
  for (const auto& r : list) ids.push_back(r.LineBreakType);
  // The order of the rows is part of the check, and the indexes used below depend on it: 3 is type
  // 10, 20 is type 120 and 24 is type 7.
  EXPECT_EQ(ids, (std::vector<uint32_t>{1,  2,  3,    10,   1310, 13, 21,  6,   37,  155, 29,  30, 31,
                                        12, 85, 2028, 2029, 11,   9,  110, 120, 111, 121, 130, 7}));
  EXPECT_EQ(list[3].Key, "lf");
  EXPECT_EQ(list[3].Caption, LineBreakTypeDisplayName(10, false));
  EXPECT_EQ(list[20].Caption, "Code Point(s)");
  EXPECT_TRUE(list[20].NeedsValue);
  EXPECT_FALSE(list[24].NeedsValue);
  // Only the ninth flag is set, which selects the single code-point row. One row is left, so the
  // list is replaced and not extended. Its key ends in a hyphen because the value is written
  // directly behind it.
  GetLineBreakParamList(list, false, false, false, false, false, false, false, false, true, false, false,
                        false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Key, "customcp-");
}

TEST(LineBreakVocabulary, ParameterStrings) {
  struct TCase {
    std::string Param;
    bool Ok;
    int Type;
    std::string Str;
    int Int;
  };
  // Prefixes are matched without regard to case, but the value keeps its own: "customstr-Ab" gives
  // "Ab". A length that is no number still parses, with 0. The keys "binary" and "autodetect" are
  // known to LineBreakTypeFromKey, yet they are refused here, and "nochar" gives 7 where that
  // function gives 3.
  const std::vector<TCase> cases = {
      {"  CRLF ", true, 1310, "", 0},
      {"FixedLength-80", true, 130, "", 80},
      {"customstr-Ab", true, 110, "Ab", 0},
      {"fixedlength-x", true, 130, "", 0},
      {"binary", false, 0, "", 0},
      {"autodetect", false, 0, "", 0},
      {"%TAB%", true, 9, "", 0},
      {"nochar", true, 7, "", 0},
      {"CustomStrs-a,\"b,c\"", true, 111, "a,\"b,c\"", 0},
      {"customcps-10 # 13", true, 121, "10 # 13", 0},
      {"customcp-U+2028", true, 120, "U+2028", 0},
      {"other-x", false, 0, "", 0},
      {"lf", true, 10, "", 0},
      {"", false, 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Param);
    // The outputs start with values no row expects, so the checks prove that each call overwrites
    // all three, also when parsing fails and they become 0, empty and 0.
    int type = -1, ci = -1;
    std::string cs = "stale";
    EXPECT_EQ(ParseLineBreakParamStr(c.Param, type, cs, ci), c.Ok);
    EXPECT_EQ(type, c.Type);
    EXPECT_EQ(cs, c.Str);
    EXPECT_EQ(ci, c.Int);
    // The rebuilt text may differ from the input, as "%TAB%" comes back as "tab". So the round
    // trip compares the parsed values and not the strings.
    if (c.Ok) {
      std::string built;
      ASSERT_TRUE(BuildLineBreakParamStr(type, cs, ci, built));
      int t2, i2;
      std::string s2;
      ASSERT_TRUE(ParseLineBreakParamStr(built, t2, s2, i2));
      EXPECT_EQ(t2, type);
      EXPECT_EQ(s2, cs);
      EXPECT_EQ(i2, ci);
    }
  }
  std::string p = "x";
  // Binary and 0 have no parameter text. The call then empties the output instead of leaving the
  // old "x" in it.
  EXPECT_FALSE(BuildLineBreakParamStr(4, "", 0, p));
  EXPECT_EQ(p, "");
  EXPECT_FALSE(BuildLineBreakParamStr(0, "", 0, p));
  EXPECT_TRUE(BuildLineBreakParamStr(9, "", 0, p));
  EXPECT_EQ(p, "tab");
}

TEST(LineBreakObjects, ParamObjAndCustomStrings) {
  TLineBreakParamObj o(10, "", 0);
  EXPECT_EQ(o.GetParamStr(), "lf");
  // The list follows CSV quoting: a quoted item loses its quotes and a doubled quote inside it
  // stands for one. The text therefore holds the three items semicolon, bar and quote, and the
  // commas only separate them.
  o.SetParamStr("customstrs-;,\"|\",\"\"\"\"");
  EXPECT_EQ(o.LineBreakType, 111u);
  EXPECT_EQ(o.CustomStrings, (TStrArray{";", "|", "\""}));
  EXPECT_TRUE(o.CustomStringsAreChars);
  EXPECT_TRUE(o.CustomCharSet.test(';'));
  EXPECT_TRUE(o.CustomCharSet.test('"'));
  EXPECT_FALSE(o.CustomCharSet.test(','));
  // Code points become their characters before the character set is built:
  // "9" is TAB here, not the digit.
  o.SetParamStr("customcps-9,10");
  EXPECT_EQ(o.CustomStrings, (TStrArray{"\t", "\n"}));
  EXPECT_TRUE(o.CustomStringsAreChars);
  EXPECT_TRUE(o.CustomCharSet.test('\t'));
  EXPECT_FALSE(o.CustomCharSet.test('9'));
  // "#" marks a hexadecimal code and a blank joins codes into one item, so "#D #A" is the single
  // two-character item CRLF. One longer item is enough to turn CustomStringsAreChars off and leave
  // the character set empty.
  o.SetParamStr("customcps-10,#D #A");
  EXPECT_EQ(o.CustomStrings, (TStrArray{"\n", "\r\n"}));
  EXPECT_FALSE(o.CustomStringsAreChars);
  EXPECT_FALSE(o.CustomCharSet.any());
  std::string chars;
  o.GetChars(chars, 13);
  EXPECT_EQ(chars, CodePointListToStr("10,#D #A"));  // the code-point list of the whole custom text
  o.SetParamStr("not a param");                      // failure changes nothing
  EXPECT_EQ(o.LineBreakType, 121u);
  o.SetParamStr("customcp-U+2028");
  o.GetChars(chars, 13);
  EXPECT_EQ(chars, "\xE2\x80\xA8");
  o.SetParamStr("fixedlength-12");
  EXPECT_EQ(o.GetParamStr(), "fixedlength-12");
  o.GetChars(chars, 13);
  EXPECT_EQ(chars, "");
  // Keep takes its characters from the second argument of GetChars, the old file's type: 13 gives
  // CR. ResolveType likewise returns the type handed to it.
  o.LineBreakType = 2;
  EXPECT_TRUE(o.Keep());
  o.GetChars(chars, 13);
  EXPECT_EQ(chars, "\r");
  EXPECT_EQ(o.ResolveType(1310), 1310);
  o.LineBreakType = 4;
  EXPECT_EQ(o.GetParamStr(), "");
}

TEST(LineBreakObjects, ManagerReadAndWriteSides) {
  struct TCase {
    uint32_t Read, Write;
    std::string Before, After;
  };
  // Before is the break used until the first read is done, After the one used from then on. With
  // an old file of type 13, the pair 1/1310 reads CR and then writes CRLF. For 10/2, keep follows
  // the LF of the read side and not the CR of the old file.
  const std::vector<TCase> cases = {
      {1, 2, "\r", "\r"},      {10, 2, "\n", "\n"},      {2, 2, "\r", "\r"},
      {1, 1310, "\r", "\r\n"}, {1310, 10, "\r\n", "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Read) + "/" + std::to_string(c.Write));
    TLineBreakManagerObj m(c.Read, c.Write);
    m.LineBreakOldFile = 13;
    std::string s;
    // Passing false only asks for the current break. The call with true still returns the read
    // side's break but sets FirstReadDone, and later calls answer with the write side.
    m.GetLineBreakStr(s, false);
    EXPECT_EQ(s, c.Before);
    EXPECT_FALSE(m.FirstReadDone);
    m.GetLineBreakStr(s, true);
    EXPECT_EQ(s, c.Before);
    EXPECT_TRUE(m.FirstReadDone);
    m.GetLineBreakStr(s, false);
    EXPECT_EQ(s, c.After);
    m.GetWriteLineBreakStr(s);
    EXPECT_EQ(s, c.After);
  }
  TLineBreakManagerObj m(111, 2);
  m.Read().SetParamStr("customstrs-a,b");
  EXPECT_TRUE(m.HasSeveralLineBreaks());
  EXPECT_FALSE(m.IsSingleLineBreak());
  TStrArray list;
  m.GetLineBreakStrings(list, true);
  EXPECT_EQ(list, (TStrArray{"a", "b"}));
  EXPECT_TRUE(m.FirstReadDone);
  EXPECT_EQ(m.GetEffectiveLineBreakType(), 111);  // keep on the write side: as read
  // Here false takes FirstReadDone down again, so the manager is back on its read side.
  m.GetLineBreakStrings(list, false);
  EXPECT_FALSE(m.FirstReadDone);

  TLineBreakManagerObj fixed(10, 130);
  // The write side decides this: a fixed length has no break string, although the read side is a
  // plain LF.
  EXPECT_FALSE(fixed.IsSingleLineBreak());
  TLineBreakManagerObj plain(1, 10);
  plain.LineBreakOldFile = 1310;
  EXPECT_TRUE(plain.IsSingleLineBreak());
  // Before the first read, auto resolves to the old file's type, 1310. GetLineBreakStrings with
  // true then completes that read, and the effective type moves on to the write side's 10.
  EXPECT_EQ(plain.GetEffectiveLineBreakType(), 1310);
  plain.GetLineBreakStrings(list, true);
  EXPECT_EQ(list, (TStrArray{"\r\n"}));
  EXPECT_EQ(plain.GetEffectiveLineBreakType(), 10);
  EXPECT_FALSE(plain.HasStoredMixedLineBreaks());
  EXPECT_EQ(plain.ExplodeWithQuotes().QuoteChar, "\"");
  EXPECT_EQ(plain.StoredMixedLineBreaks().Count(), 0);
}

// ---------------------------------------------------------------------------
// CSV parameters

class CSVParams : public ::testing::Test {
 protected:
  // The format settings are shared by the whole process and the tests below change the decimal
  // separator. Keeping a copy and restoring it in TearDown, which runs even after a failed
  // assertion, stops one test from affecting the next.
  void SetUp() override { FSaved = DefaultFormatSettings(); }
  void TearDown() override { DefaultFormatSettings() = FSaved; }
  TFormatSettings FSaved;
};

TEST_F(CSVParams, CharsFollowTheDecimalSeparator) {
  // With a decimal comma the automatic field separator has to be a semicolon, or numbers would be
  // cut in two. With a decimal point it is the comma.
  DefaultFormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(CSVParamTypeToChars(10, 0), ";");
  EXPECT_EQ(CSVParamTypeToChars(99, 0), ";");
  DefaultFormatSettings().DecimalSeparator = '.';
  EXPECT_EQ(CSVParamTypeToChars(10, 0), ",");
  EXPECT_EQ(CSVParamTypeToChars(99, 0), ",");
  // The second argument selects the role: 0 is the field separator, 1 the quote character. Type 99
  // therefore gives a different default for each.
  EXPECT_EQ(CSVParamTypeToChars(99, 1), "\"");
  EXPECT_EQ(CSVParamTypeToChars(1, 5), "");
  EXPECT_EQ(CSVParamTypeToChars(16, 1), "\t");
  EXPECT_EQ(CSVParamTypeToChars(17, 0), "");
  EXPECT_EQ(CSVParamTypeToChars(13, 0), "|");
  EXPECT_EQ(CSVParamTypeToChars(40, 0), ",");
}

TEST_F(CSVParams, FromCharsParseAndBuild) {
  struct TFrom {
    std::string Chars;
    int Type;
    std::string Custom;
  };
  // Text that matches no named type becomes custom type 30 and is handed back unchanged, as with
  // two blanks or "::". For named types the custom text is emptied.
  const std::vector<TFrom> from = {{"", 17, ""},   {"%TAB%", 16, ""}, {"  ", 30, "  "}, {"|", 13, ""},
                                   {"\"", 21, ""}, {"'", 20, ""},     {"\t", 16, ""},   {"::", 30, "::"}};
  for (const auto& f : from) {
    int t = -1;
    std::string c = "stale";
    EXPECT_TRUE(CSVParamTypeFromChars(f.Chars, t, c));
    EXPECT_EQ(t, f.Type) << f.Chars;
    EXPECT_EQ(c, f.Custom);
  }
  int t, i;
  std::string s;
  EXPECT_TRUE(ParseCSVParamStr("Semicolon", t, s, i));
  EXPECT_EQ(t, 12);
  // Blanks are not trimmed here, unlike in ParseLineBreakParamStr, which accepts "  CRLF ".
  EXPECT_FALSE(ParseCSVParamStr(" semicolon", t, s, i));
  EXPECT_TRUE(ParseCSVParamStr("%tab%", t, s, i));
  EXPECT_EQ(t, 16);
  EXPECT_TRUE(ParseCSVParamStr("FIXEDLENGTH-7", t, s, i));
  EXPECT_EQ(t, 40);
  EXPECT_EQ(i, 7);
  EXPECT_TRUE(ParseCSVParamStr("CustomCPS-59,124", t, s, i));
  EXPECT_EQ(t, 33);
  EXPECT_EQ(s, "59,124");
  EXPECT_FALSE(ParseCSVParamStr("custom", t, s, i));
  for (int id : {1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 30, 31, 32, 33, 40}) {
    std::string p;
    // The value "x" and the length 3 serve all types alike. Since named types ignore them, only
    // the type is compared after parsing.
    ASSERT_TRUE(BuildCSVParamStr(id, "x", 3, p)) << id;
    EXPECT_TRUE(ParseCSVParamStr(p, t, s, i));
    EXPECT_EQ(t, id);
  }
  std::string p = "x";
  EXPECT_FALSE(BuildCSVParamStr(3, "", 0, p));
  EXPECT_EQ(p, "");

  TCSVParamArray list;
  GetCSVParamList(list, true, true, true, true, true, true, true, true, true, true, true);
  std::vector<uint32_t> ids;
  for (const auto& r : list) ids.push_back(r.ParamType);
  // The rows are not sorted by id: 21 comes before 20, 32 before 31, and 17 is last. Index 5 below
  // is the bar, type 13, and index 12 is type 32, which needs a value.
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 10, 11, 12, 13, 14, 15, 16, 21, 20, 30, 32, 31, 33, 40, 17}));
  EXPECT_EQ(list[5].Chars, "|");
  EXPECT_TRUE(list[12].NeedsValue);
  SprSetLanguage(0);
  EXPECT_EQ(CSVParamTypeDisplayNameLocalized(13, true), "Vertical Bar");
  EXPECT_EQ(CSVParamTypeDisplayNameLocalized(40, false),
            "New Field after this Number of Characters (Fixed Field Length)");
  EXPECT_EQ(CSVParamTypeDisplayNameLocalized(99, true), "");
}

TEST_F(CSVParams, ParamObjects) {
  // This must be set before the object is built, because its constructor already takes OldFileChar
  // from the decimal separator. Automatic type 1 then returns that character.
  DefaultFormatSettings().DecimalSeparator = '.';
  TCSVParamObj o(1, 0, "", 0);
  EXPECT_EQ(o.OldFileChar, ",");
  std::string c;
  o.GetChars(c);
  EXPECT_EQ(c, ",");
  o.SetParamStr("customstrs-;,\"|\"");
  EXPECT_EQ(o.ParamType, 31u);
  EXPECT_EQ(o.CustomStrings, (TStrArray{";", "|"}));
  o.GetChars(c);
  // For a list type GetChars returns the raw list text with its quoting; the separate items are in
  // CustomStrings.
  EXPECT_EQ(c, ";,\"|\"");
  o.SetParamStr("customcps-59,124");
  // Code points 59 and 124 are semicolon and bar, so CustomStrings is the same as for the quoted
  // text list above.
  EXPECT_EQ(o.CustomStrings, (TStrArray{";", "|"}));
  o.SetParamStr("customcp-#3B");
  o.GetChars(c);
  EXPECT_EQ(c, ";");
  o.SetParamStr("bogus");
  // A text that cannot be parsed leaves the object as it was, here with type 32 from the call
  // before.
  EXPECT_EQ(o.ParamType, 32u);
  o.SetFromChars("\t");
  EXPECT_EQ(o.ParamType, 16u);
  EXPECT_EQ(o.GetParamStr(), "tab");
  o.SetParamStr("fixedlength-4");
  o.GetChars(c);
  EXPECT_EQ(c, "");
  TCSVParamObj q(99, 1, "", 0);
  q.GetChars(c);
  EXPECT_EQ(c, "\"");
  EXPECT_EQ(q.GetParamStr(), "");

  TCSVParamSetObj set(1, 2, 0);
  set.SetOldFileChar(";");
  EXPECT_EQ(set.Read().OldFileChar, ";");
  EXPECT_EQ(set.Write().OldFileChar, ";");
  set.Read().OldFileChar = "x";
  set.SetOldFileChar(";");  // equal to the stored text: nothing changes
  EXPECT_EQ(set.Read().OldFileChar, "x");
  // Puts the read side back by hand, since the setter just skipped it; the separator checks below
  // expect a semicolon from this side.
  set.Read().OldFileChar = ";";
  std::string s;
  set.GetSeparatorStr(s, true);
  EXPECT_EQ(s, ";");
  EXPECT_TRUE(set.FirstReadDone);
  set.GetSeparatorStr(s, false);
  EXPECT_EQ(s, ";");  // keep after auto: as read
  // Keep after auto stays 2 as the effective type, although the string is already resolved to a
  // semicolon. Keep after a list of strings, below, gives the read side's 31.
  EXPECT_EQ(set.GetEffectiveParamType(), 2);
  EXPECT_TRUE(set.IsSingleSeparator());

  TCSVParamSetObj multi(31, 2, 0);
  multi.Read().SetParamStr("customstrs-;,|");
  TStrArray list;
  EXPECT_TRUE(multi.HasSeveralSeparators());
  EXPECT_FALSE(multi.IsSingleSeparator());
  multi.GetSeparatorStrings(list, true);
  EXPECT_EQ(list, (TStrArray{";", "|"}));
  EXPECT_TRUE(multi.FirstReadDone);
  EXPECT_EQ(multi.GetEffectiveParamType(), 31);  // keep: the read side
  EXPECT_TRUE(multi.IsSingleSeparator());        // the write choice itself is keep
  TCSVParamSetObj quote(21, 20, 1);
  quote.GetSeparatorStrings(list, true);
  EXPECT_EQ(list, (TStrArray{"\""}));
  // The read of the double quote is done, so the next request is answered by the write side with
  // the single quote.
  quote.GetSeparatorStr(s, false);
  EXPECT_EQ(s, "'");
}

TEST_F(CSVParams, StoredMixedSeparators) {
  TStoredMixedCSVSeparatorsObj st;
  TStrArray2D table;
  // The result is that of the core splitter; the rows and what was met matter here.
  st.ExplodeTable(table, "a;b|c\r\nd;e\nf", {"\r\n", "\n"}, {";", "|"}, "\"");
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0], (TStrArray{"a", "b", "c"}));
  EXPECT_EQ(st.LineBreaks().size() >= 2, true);
  EXPECT_EQ(st.LineBreaks()[0], "\r\n");
  EXPECT_EQ(st.LineBreaks()[1], "\n");
  // One list is stored per row, with the separators in the order they were met: the first row has
  // a semicolon between a and b and a bar between b and c.
  EXPECT_EQ(st.FieldSeparators()[0], (TStrArray{";", "|"}));
  EXPECT_TRUE(st.HasSeparators());

  TStrArray lines;
  // The LF between the quotes does not end the line even though the quote opens in the middle of
  // the text, and the quotes stay in the result.
  st.ExplodeLines(lines, "x\"1\n2\"\ny", {"\n"}, "\"");
  EXPECT_EQ(lines, (TStrArray{"x\"1\n2\"", "y"}));
  // The call starts a new record, so the field separators left by the table above are gone.
  EXPECT_TRUE(st.FieldSeparators().empty());

  TStrArray2D fixed;
  // The text is cut after every 3 characters into "a,b" and "c,d", and each piece is split at the
  // comma. The result is the row count, 2, and no line breaks are stored because none were met.
  EXPECT_EQ(st.ExplodeFixedLengthTable(fixed, "a,bc,d", 3, {","}, "\""), 2);
  EXPECT_EQ(fixed, (TStrArray2D{{"a", "b"}, {"c", "d"}}));
  EXPECT_TRUE(st.LineBreaks().empty());
  EXPECT_EQ(st.FieldSeparators().size(), 2u);
  st.Clear();
  EXPECT_FALSE(st.HasSeparators());
}

// ---------------------------------------------------------------------------
// Word order

TEST(WordOrder, JoinModifierAndNoun) {
  struct TCase {
    int Language;
    std::string Noun, Modifier, Expected;
  };
  // Language 1 joins with a hyphen, but a blank inside the noun turns it into a blank, and an
  // empty modifier still leaves the hyphen in front. Languages 6 and 12 put the noun first, 5 and
  // 10 join without a gap, and the unknown -1 and 99 use modifier, blank, noun.
  const std::vector<TCase> cases = {
      {0, "Document", "DOCX", "DOCX Document"},
      {1, "Dokument", "DOCX", "DOCX-Dokument"},
      {1, "Neues Dokument", "DOCX", "DOCX Neues Dokument"},
      {1, "Dokument", "", "-Dokument"},
      {6, "Document", "DOCX", "Document DOCX"},
      {10, "\xE6\x96\x87\xE6\x9B\xB8", "DOCX", "DOCX\xE6\x96\x87\xE6\x9B\xB8"},
      {5, "X", "Y", "YX"},
      {16, "Document", "DOCX", "DOCX Document"},
      {-1, "Document", "DOCX", "DOCX Document"},
      // Arabic, Korean and Bulgarian keep the English order: modifier, blank, noun.
      {13, "N", "M", "M N"},
      {13, "\u0645\u0633\u062A\u0646\u062F", "DOCX", "DOCX \u0645\u0633\u062A\u0646\u062F"},
      {14, "N", "M", "M N"},
      {15, "N", "M", "M N"},
      {7, "N", "M", "M-N"},
      {12, "N", "M", "N M"},
      {2, "N", "M N", "M N N"},
      {99, "N", "M", "M N"},
  };
  for (const auto& c : cases) {
    // The old content shows that the result is replaced and not appended to.
    std::string r = "stale";
    JoinModifierAndNoun(r, c.Noun, c.Modifier, c.Language);
    EXPECT_EQ(r, c.Expected) << c.Language;
  }
}

}  // namespace
