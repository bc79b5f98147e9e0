// The text functions of the core library that cut, pad or measure at byte
// positions, fed characters of two, three and four bytes (and a no-break
// space) in every field they cut: each must keep those characters whole and
// still do what it means.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QNKArrayObjects.h"
#include "QNKBasic.h"
#include "QNKByteArrays.h"
#include "QNKDateTime.h"
#include "QNKFormatDateTime.h"
#include "QNKFormats.h"

namespace {

// ä (2 bytes), € (3), 😀 (4), 选 (3) and a no-break space (2).
const std::vector<std::string> kChars = {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89",
                                         "\xC2\xA0"};
const std::vector<uint32_t> kCodePoints = {0xE4, 0x20AC, 0x1F600, 0x9009, 0xA0};

// True for text that is whole UTF-8: every lead byte is followed by exactly
// the continuation bytes it announces.
bool WholeUTF8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

}  // namespace

TEST(ByteCutTable, CoreTextFunctionsKeepEveryCharacterWhole) {
  for (size_t k = 0; k < kChars.size(); ++k) {
    const std::string& X = kChars[k];
    SCOPED_TRACE("character " + std::to_string(k));

    // Padding counts characters, not bytes.
    EXPECT_EQ(PadLeftUTF8(X + X, '0', 4), "00" + X + X);
    EXPECT_EQ(PadLeftUTF8(X, ' ', 1), X);

    // Markers and the parts between them, with the character in each part
    // and as the markers themselves.
    std::string before, between, after;
    ASSERT_TRUE(SplitAtMarkers(X + "[" + X + X + "]" + X, "[", "]", before, between, after, false));
    EXPECT_EQ(before, X);
    EXPECT_EQ(between, X + X);
    EXPECT_EQ(after, X);
    ASSERT_TRUE(SplitAtMarkers("a" + X + "b" + X + "c", X, X, before, between, after, false));
    EXPECT_EQ(before, "a");
    EXPECT_EQ(between, "b");
    EXPECT_EQ(after, "c");

    // Trimming a set of ASCII bytes leaves the characters whole at both ends.
    EXPECT_EQ(TrimCharSet(" \t" + X + " " + X + "\t ", TCharSet(" \t")), X + " " + X);
    EXPECT_EQ(TrimRightCharSet(X + X + "  ", TCharSet(" ")), X + X);
    EXPECT_EQ(TrimRightCharSet(X, TCharSet(" ")), X);

    // Wrapping at every width gives lines of whole characters that join to
    // the text again (blanks aside).
    const std::string text = Repeat(X, 5) + " " + Repeat(X, 3);
    for (int width = 1; width <= 9; ++width) {
      const std::string wrapped = WordWrapLine(text, width, TCharSet(" "), "|");
      EXPECT_TRUE(WholeUTF8(wrapped)) << "width " << width;
      EXPECT_EQ(StrReplace(StrReplace(wrapped, "|", ""), " ", ""), Repeat(X, 8)) << "width " << width;
    }

    // Code points written as numbers become the characters; a token that
    // holds a character is no number and gives nothing.
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%X", kCodePoints[k]);
    EXPECT_EQ(CodePointListToStr(std::string(hex) + " #41"), X + "A");
    EXPECT_TRUE(WholeUTF8(CodePointListToStr("#" + X + " " + X + "41 65")));

    // Splitting at a separator of two characters, in a short text and in
    // one long enough for the faster search.
    for (int n : {3, 12000}) {
      const std::string sep = X + X;
      std::string joined;
      for (int i = 0; i < n; ++i) joined += (i ? sep : std::string()) + X + "b";
      TStrArray parts;
      Explode(parts, sep, joined);
      ASSERT_EQ(parts.size(), static_cast<size_t>(n));
      EXPECT_EQ(parts.front(), X + "b");
      EXPECT_EQ(parts.back(), X + "b");
    }

    // Quoted fields: the character in a field, inside quotes, as the
    // separator and as the quote.
    TStrArray fields;
    ExplodeQuoted(fields, X + ";\"" + X + ";" + X + "\";" + X, ";", "\"");
    EXPECT_EQ(fields, (TStrArray{X, X + ";" + X, X}));
    fields.clear();
    ExplodeQuoted(fields, "a" + X + "b" + X + "'c" + X + "d'", X, "'");
    EXPECT_EQ(fields, (TStrArray{"a", "b", "c" + X + "d"}));
    TStrArray2D rows;
    ExplodeCSV2D(rows, X + "," + X + "\n\"" + X + "\"," + X + X, "\n", ",", "\"");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (TStrArray{X, X + X}));

    // Folder names and file names of a path whose parts are characters.
    const std::string path = "/" + X + "/" + X + X + "/" + X + ".t" + X;
    EXPECT_EQ(GetFolderNameAt(path, 1), X);
    EXPECT_EQ(GetFolderNameAt(path, -1), X + X);
    EXPECT_EQ(GetFileNameWithoutExt(path), X);

    // Hex digits between separators that are characters; a character in
    // place of a digit pair is no number.
    TByteArr bytes;
    HexStrToBytes(bytes, "41" + X + "7F" + X + "00", X);
    EXPECT_EQ(bytes, (TByteArr{0x41, 0x7F, 0x00}));
    HexStrToBytes(bytes, X + "41");
    for (uint8_t b : bytes) EXPECT_TRUE(b == 0 || b == 0x41);

    // Attributes whose names and values are characters.
    TKeyValueArrayObj attributes;
    attributes.AddFromAttributeStr(X + "=\"" + X + " " + X + "\" k" + X + "='" + X + "\"'");
    ASSERT_EQ(attributes.Count(), 2);
    EXPECT_EQ(attributes.GetValue(X, ""), X + " " + X);
    EXPECT_EQ(attributes.GetValue("k" + X, ""), X + "\"");

    // Dates: a character in any field of an ISO or compact date is no date,
    // and dates never read a part of one as a digit.
    const std::string iso = "2024-03-05 10:20:30";
    for (size_t at = 0; at < iso.size(); ++at) {
      if (iso[at] == '-' || iso[at] == ' ' || iso[at] == ':') continue;
      std::string bad = iso;
      bad.replace(at, 1, X);
      const TDateTime v = ISOStrToDateTime(bad);
      if (at < 10) {
        EXPECT_EQ(v, 0) << bad;
        EXPECT_FALSE(IsISODateStr(bad.substr(0, 10 + X.size() - 1), "-")) << bad;
      } else {
        EXPECT_EQ(v, ISOStrToDateTime("2024-03-05")) << bad;
      }
    }
    EXPECT_FALSE(IsISODateStr("2024" + X + "03" + X + "05", X));
    EXPECT_EQ(CompactStrToDateTime("2024" + X + "0305", -1), -1);
    EXPECT_EQ(CompactStrToDisplayStr("20240305" + X), "");

    // Formats whose literal text is the character: the numbers padded by
    // their digits, the character kept whole between them.
    const TDateTime when = EncodeDateTime(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(FormatDateTimeFields("yyyy" + X + "mm" + X + "dd" + X + "hh", when), "2024" + X + "03" + X + "05" + X + "07");
    const std::string formatted = FormatDateTime("yyyy" + X + "mm" + X + "d" + X + "hh:nn", when);
    EXPECT_TRUE(WholeUTF8(formatted)) << formatted;
    EXPECT_NE(formatted.find(X + "03" + X + "5" + X + "07:08"), std::string::npos) << formatted;
    EXPECT_EQ(FormatDurationByPattern("hh" + X + "mm" + X + "ss", 3725), "01" + X + "02" + X + "05");
  }

  // A formatted number keeps its sign and its digits whole with any
  // thousands separator.
  for (double v : {-1234567.25, 1234567.25, -0.5}) {
    const std::string s = FormatNumberWithDecimals(v, 2, true);
    EXPECT_TRUE(WholeUTF8(s)) << s;
    EXPECT_EQ(s[0] == '-', v < 0) << s;
  }
}
