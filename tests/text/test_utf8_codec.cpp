// The shared UTF-8 decoder and encoder, checked against ICU's own UTF-8
// macros over every sequence of one and two bytes and a wide sweep of three-
// and four-byte ones.
#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <string>

#include "QNKUtf8Codec.h"

namespace {

using vx_utf8::TKind;

// Decodes ABytes (one would-be character) with ICU: the code point when the
// whole of ABytes is exactly one well-formed character, else -1.
int32_t IcuSingle(const std::string& ABytes) {
  const auto* s = reinterpret_cast<const uint8_t*>(ABytes.data());
  const int32_t length = static_cast<int32_t>(ABytes.size());
  int32_t i = 0;
  UChar32 c = 0;
  U8_NEXT(s, i, length, c);
  return c >= 0 && i == length ? c : -1;
}

// True when ICU reads the whole of ABytes as well-formed characters.
bool IcuAllValid(const std::string& ABytes) {
  const auto* s = reinterpret_cast<const uint8_t*>(ABytes.data());
  const int32_t length = static_cast<int32_t>(ABytes.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

// Checks one byte string: the decoder agrees with ICU on whether it is one
// well-formed character and on its value, and the encoder writes it back.
void CheckAgainstIcu(const std::string& ABytes) {
  const int32_t icu = IcuSingle(ABytes);
  const vx_utf8::TDecoded d = vx_utf8::DecodeAt(ABytes, 0);
  const bool whole = d.Kind == TKind::Ok && d.Len == ABytes.size();
  ASSERT_EQ(whole, icu >= 0) << testing::PrintToString(ABytes);
  ASSERT_EQ(vx_utf8::IsValid(ABytes), IcuAllValid(ABytes)) << testing::PrintToString(ABytes);
  if (icu < 0) return;
  ASSERT_EQ(d.Cp, static_cast<uint32_t>(icu));
  std::string back;
  vx_utf8::Append(back, d.Cp);
  ASSERT_EQ(back, ABytes);
}

TEST(Utf8Codec, AgreesWithIcuOnShortSequences) {
  for (int a = 0; a < 256; ++a) {
    CheckAgainstIcu(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) CheckAgainstIcu({static_cast<char>(a), static_cast<char>(b)});
  }
  // Three bytes: every lead from C0 up, second and third bytes around the
  // continuation range.
  for (int a = 0xC0; a < 256; ++a)
    for (int b = 0x70; b < 0xD0; ++b)
      for (int c : {0x00, 0x41, 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF})
        CheckAgainstIcu({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
}

TEST(Utf8Codec, AgreesWithIcuOnFourByteSequences) {
  for (int a = 0xE0; a < 256; ++a)
    for (int b = 0x70; b < 0xD0; ++b)
      for (int c : {0x41, 0x80, 0x9F, 0xBF, 0xC0})
        for (int d : {0x41, 0x80, 0xBF, 0xC0})
          CheckAgainstIcu({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)});
}

TEST(Utf8Codec, KindsOfMalformedInput) {
  struct TCase {
    std::string Bytes;
    TKind Kind;
    uint32_t Cp, Len;
  } cases[] = {
      {"A", TKind::Ok, 'A', 1},
      {"\xC3\xA9", TKind::Ok, 0xE9, 2},
      {"\xF0\x9F\x98\x80", TKind::Ok, 0x1F600, 4},
      {"\x80", TKind::Malformed, 0x80, 1},           // a lone continuation byte
      {"\xF8\x88\x80\x80\x80", TKind::Malformed, 0xF8, 1},  // no five-byte forms
      {"\xE2\x82", TKind::Malformed, 0xE2, 1},       // cut short
      {"\xE2\x41\xAC", TKind::Malformed, 0xE2, 1},   // broken
      {"\xC0\xAF", TKind::Overlong, 0, 2},
      {"\xE0\x80\xAF", TKind::Overlong, 0, 3},
      {"\xF0\x80\x80\xAF", TKind::Overlong, 0, 4},
      {"\xED\xA0\x80", TKind::NoScalar, 0xD800, 3},  // a surrogate
      {"\xF4\x90\x80\x80", TKind::NoScalar, 0x110000, 4},
      {"\xF7\xBF\xBF\xBF", TKind::NoScalar, 0x1FFFFF, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Bytes));
    const vx_utf8::TDecoded d = vx_utf8::DecodeAt(c.Bytes, 0);
    EXPECT_EQ(d.Kind, c.Kind);
    EXPECT_EQ(d.Cp, c.Cp);
    EXPECT_EQ(d.Len, c.Len);
  }
  // The encoder writes surrogates and values up to 0x1FFFFF in their plain
  // form, as the lax callers pass them.
  char buf[4];
  EXPECT_EQ(std::string(buf, vx_utf8::Put(buf, 0xD800)), "\xED\xA0\x80");
  EXPECT_EQ(std::string(buf, vx_utf8::Put(buf, 0x1FFFFF)), "\xF7\xBF\xBF\xBF");
}

}  // namespace

// Any bytes kept in well-formed UTF-8: every string of bytes comes back as
// itself, the escaped text is valid UTF-8, and valid text without a
// character of the escape range is left as it is.
TEST(Utf8Codec, StrayBytesGoThroughValidTextAndBack) {
  const std::string cases[] = {
      "caf\xE9.txt",                 // a Latin-1 byte
      "caf\xC3\xA9.txt",             // valid: unchanged
      "\xEE\xBE\xA9",                // a character of the escape range itself
      "\xC3",                        // a cut sequence
      "\xC0\xAF",                    // an over-long form
      "\xED\xA0\x80",                // a surrogate
      "\xF4\x90\x80\x80",            // above U+10FFFF
      "\xE9\xC3\xA9\xFF\x80 end",    // stray bytes around a valid character
      std::string("nul\0inside", 10),
  };
  for (const std::string& c : cases) {
    const std::string e = vx_utf8::EscapeStrayBytes(c);
    EXPECT_TRUE(vx_utf8::IsValid(e)) << c;
    std::string back = "untouched";
    const bool escaped = vx_utf8::UnescapeStrayBytes(e, back);
    EXPECT_EQ(escaped ? back : e, c);
    EXPECT_EQ(escaped, e != c) << c;
  }
  EXPECT_EQ(vx_utf8::EscapeStrayBytes("caf\xE9"), "caf\xEE\xBF\xA9");  // U+EFE9
  // Every two-byte string.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      const std::string s{static_cast<char>(a), static_cast<char>(b)};
      std::string back = s;
      vx_utf8::UnescapeStrayBytes(vx_utf8::EscapeStrayBytes(s), back);
      ASSERT_EQ(back, s) << a << " " << b;
    }
}
