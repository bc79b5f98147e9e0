// The row index of the memo's line view: rows at every kind of line break,
// long lines cut at character starts, and the character steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VxLineText.h"

namespace {

std::vector<std::string> Rows(const TLineText& T) {
  std::vector<std::string> r;
  for (size_t i = 0; i < T.RowCount(); ++i) r.emplace_back(T.Row(i));
  return r;
}

TEST(LineText, RowsEndAtEveryKindOfBreak) {
  const struct {
    std::string Text;
    std::vector<std::string> Rows;
    size_t Lines;
  } cases[] = {
      {"", {""}, 1},
      {"a", {"a"}, 1},
      {"a\n", {"a", ""}, 2},
      {"a\nb", {"a", "b"}, 2},
      {"a\r\nb\r\n", {"a", "b", ""}, 3},
      {"a\rb\r", {"a", "b", ""}, 3},
      {"\n\n", {"", "", ""}, 3},
      {"\r\r\n\n", {"", "", "", ""}, 4},   // CR, CR LF, LF
      {"x\n\r", {"x", "", ""}, 3},         // LF then CR: two breaks
      {"\xC3\xA4\n\xE2\x82\xAC", {"\xC3\xA4", "\xE2\x82\xAC"}, 2},
  };
  for (const auto& c : cases) {
    TLineText t;
    t.Assign(c.Text);
    EXPECT_EQ(Rows(t), c.Rows) << c.Text;
    EXPECT_EQ(t.LineCount(), c.Lines) << c.Text;
    EXPECT_EQ(t.Text(), c.Text);
    // Every offset lies in the row that starts at or before it.
    for (size_t o = 0; o <= c.Text.size(); ++o) {
      const size_t r = t.RowOf(o);
      EXPECT_LE(t.RowStart(r), o);
      EXPECT_TRUE(r + 1 == t.RowCount() || o < t.RowStart(r + 1)) << c.Text << " " << o;
    }
  }
}

TEST(LineText, LongLinesAreCutAtCharacterStarts) {
  // Three-byte characters: MaxRowBytes is no multiple of 3, so a plain cut
  // would split one.
  std::string line;
  while (line.size() < 3 * TLineText::MaxRowBytes) line += "\xE2\x82\xAC";
  TLineText t;
  t.Assign(line + "\nend");
  ASSERT_GE(t.RowCount(), 4u);
  std::string joined;
  for (size_t i = 0; i + 1 < t.RowCount(); ++i) {
    const std::string_view row = t.Row(i);
    EXPECT_LE(row.size(), TLineText::MaxRowBytes);
    EXPECT_EQ(row.size() % 3, 0u) << i;
    joined += row;
  }
  EXPECT_EQ(joined, line);
  EXPECT_EQ(t.Row(t.RowCount() - 1), "end");
  EXPECT_EQ(t.LineCount(), 2u);
  EXPECT_EQ(t.LongestRowBytes(), t.Row(0).size());
  // Bytes that are no UTF-8 at all still give bounded rows.
  t.Assign(std::string(TLineText::MaxRowBytes * 2 + 5, '\x80'));
  EXPECT_EQ(t.RowCount(), 3u);
}

TEST(LineText, CharacterStepsAndIndexes) {
  TLineText t;
  const std::string s = "a\xC3\xA4\r\n\xF0\x9F\x98\x80z";  // a ä CR LF 😀 z
  t.Assign(s);
  std::vector<size_t> forward{0};
  while (forward.back() < s.size()) forward.push_back(t.NextChar(forward.back()));
  EXPECT_EQ(forward, (std::vector<size_t>{0, 1, 3, 5, 9, 10}));  // CR LF is one step
  std::vector<size_t> back{s.size()};
  while (back.back() > 0) back.push_back(t.PrevChar(back.back()));
  EXPECT_EQ(back, (std::vector<size_t>{10, 9, 5, 3, 1, 0}));
  EXPECT_EQ(t.CharStart(7), 5u);
  EXPECT_EQ(t.CharStart(2), 1u);
  // Character indexes count code points (CR and LF one each, as the toolkit's memo does).
  const size_t offsets[] = {0, 1, 3, 4, 5, 9, 10};
  for (size_t i = 0; i < std::size(offsets); ++i) {
    EXPECT_EQ(t.CharIndexOf(offsets[i]), i);
    EXPECT_EQ(t.OffsetOfCharIndex(i), offsets[i]);
  }
  EXPECT_EQ(t.OffsetOfCharIndex(100), s.size());
}

}  // namespace
