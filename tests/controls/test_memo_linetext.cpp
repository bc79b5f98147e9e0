// The text of the memo's line view: rows at every kind of line break, a long
// line kept as one row, the character steps, edits that keep the row index
// true (also where they join or split a CR LF), and the grouping of undo.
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

// A line is one row whatever its length: the view breaks none (a word of
// 100,000 characters was cut into rows of 4,096 bytes that looked like 25
// words, and paragraphs of a long text began their rows in the middle of a
// word).
TEST(LineText, ALongLineIsOneRow) {
  std::string line;
  while (line.size() < 3 * 4096) line += "\xE2\x82\xAC";
  TLineText t;
  t.Assign(line + "\nend");
  ASSERT_EQ(t.RowCount(), 2u);
  EXPECT_EQ(t.Row(0), line);
  EXPECT_EQ(t.Row(1), "end");
  EXPECT_EQ(t.LineCount(), 2u);
  // Bytes that are no UTF-8 at all: one row as well.
  t.Assign(std::string(4096 * 2 + 5, '\x80'));
  EXPECT_EQ(t.RowCount(), 1u);
  EXPECT_EQ(t.Row(0).size(), 4096u * 2 + 5);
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

// The rows of a text made by Assign, for comparing with an edited one.
void ExpectSameRows(const TLineText& AEdited, const std::string& AText, const std::string& AWhat) {
  TLineText fresh;
  fresh.Assign(AText);
  ASSERT_EQ(AEdited.Text(), AText) << AWhat;
  ASSERT_EQ(AEdited.RowCount(), fresh.RowCount()) << AWhat;
  for (size_t r = 0; r < fresh.RowCount(); ++r) {
    ASSERT_EQ(AEdited.RowStart(r), fresh.RowStart(r)) << AWhat << " row " << r;
    ASSERT_EQ(AEdited.RowEnd(r), fresh.RowEnd(r)) << AWhat << " row " << r;
  }
  for (size_t o = 0; o <= AText.size(); o += 1 + AText.size() / 64) ASSERT_EQ(AEdited.RowOf(o), fresh.RowOf(o)) << AWhat;
}

// Edits where a line break is made, split, joined or removed: the rows are
// those of the same text set anew.
TEST(LineText, EditsAtLineBreaksKeepTheRows) {
  const struct {
    std::string Text;
    size_t From, To;
    std::string Insert;
  } cases[] = {
      {"a\r\nb", 2, 2, "x"},        // between CR and LF: a lone CR, then x LF
      {"a\rx\nb", 2, 3, ""},        // the x between goes: CR LF again, one break
      {"a\r\nb", 2, 3, ""},         // the LF of a CR LF goes: a lone CR
      {"a\r\nb", 1, 2, ""},         // the CR goes: a lone LF
      {"a\rb", 2, 2, "\n"},         // LF after a lone CR: CR LF
      {"ab", 1, 1, "\r\n\r\r\n"}, // several breaks at once
      {"a\nb\nc\nd", 1, 6, ""},     // lines removed across
      {"a\nb\nc\nd", 0, 7, "x\ny"},  // replaced nearly all
      {"a\r", 2, 2, "\n"},          // at the end
      {"\r", 0, 0, "\n"},           // an LF before a CR: two breaks
      {"abc", 0, 3, ""},              // all gone
      {"", 0, 0, "\xC3\xA4\n"},      // into an empty text
  };
  for (const auto& c : cases) {
    TLineText t;
    t.Assign(c.Text);
    ASSERT_TRUE(t.Replace(c.From, c.To, c.Insert));
    ExpectSameRows(t, c.Text.substr(0, c.From) + c.Insert + c.Text.substr(c.To), c.Text);
  }
}

// A seeded run of insertions, removals and replacements at near and far
// places (the index shift moves both ways), in a small text and in one of
// many blocks with edits across blocks and larger than one: after each step
// the rows are those of the text set anew.
TEST(LineText, ARunOfEditsKeepsTheRows) {
  for (const size_t size : {size_t{4000}, size_t{300000}}) {
    SCOPED_TRACE(size);
  const std::string pieces[] = {"x", "\n", "\r", "\r\n", "ab cd", "\xC3\xA4", "\n\n\r", "word\nword"};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t AMax) {
    seed = seed * 1664525u + 1013904223u;
    return AMax ? (seed >> 8) % AMax : 0;
  };
  std::string text;
  for (int i = 0; text.size() < size; ++i) text += "line " + std::to_string(i) + (i % 3 ? "\n" : "\r\n");
  const std::string big(3 * TBlockBytes::MaxBlock / 2, 'b');
  TLineText t;
  t.Assign(text);
  const int steps = size > 100000 ? 400 : 3000;
  for (int step = 0; step < steps; ++step) {
    // Offsets on character starts (the only multi-byte character is ä).
    auto at = [&](size_t AOffset) {
      while (AOffset > 0 && AOffset < text.size() && (static_cast<unsigned char>(text[AOffset]) & 0xC0) == 0x80)
        --AOffset;
      return AOffset;
    };
    size_t from = at(next(static_cast<uint32_t>(text.size() + 1)));
    const uint32_t reach = size > 100000 && step % 7 == 0 ? 2 * TBlockBytes::MaxBlock : step % 5 == 0 ? 40 : 4;
    size_t to = at(std::min(text.size(), from + next(reach)));
    if (to < from) std::swap(from, to);
    std::string insert = next(3) == 0 ? std::string() : pieces[next(std::size(pieces))];
    if (size > 100000 && step % 11 == 0) insert = big + insert;  // beyond one block
    ASSERT_TRUE(t.Replace(from, to, insert));
    text = text.substr(0, from) + insert + text.substr(to);
    ExpectSameRows(t, text, "step " + std::to_string(step));
    // Bytes read one by one agree with the text.
    const size_t probe = next(static_cast<uint32_t>(text.size()));
    if (probe < text.size()) {
      ASSERT_EQ(t.At(probe), text[probe]) << probe;
    }
  }
  }
}

// Edits that take whole blocks of the text away, span several or add more
// than a block: the bytes and rows are those of the text set anew.
TEST(LineText, EditsAcrossBlocksKeepTheBytesAndRows) {
  // Blocks are cut at byte counts: with characters of two, three and four
  // bytes the seams fall inside characters, which every read joins again.
  for (const char* row : {"row ", "r\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xE9\x80\x89\xC2\xA0 "}) {
  SCOPED_TRACE(row);
  std::string base;
  for (int i = 0; base.size() < 5 * TBlockBytes::Block; ++i) base += std::string(row) + std::to_string(i) + "\n";
  const size_t block = TBlockBytes::Block;
  const struct {
    size_t From, To;
    std::string Insert;
  } cases[] = {
      {0, block, ""},                          // the first block exactly
      {0, block + 7, "x"},                     // the first block and more
      {block - 3, 3 * block + 5, ""},          // three blocks
      {2 * block, 2 * block, std::string(5 * TBlockBytes::MaxBlock, 'y')},  // many blocks' worth
      {0, 5 * block, ""},                      // nearly all
      {0, 0, "\n"},
  };
  for (const auto& c : cases) {
    TLineText t;
    t.Assign(base);
    ASSERT_TRUE(t.Replace(c.From, c.To, c.Insert));
    const std::string expected = base.substr(0, c.From) + c.Insert + base.substr(std::min(c.To, base.size()));
    ExpectSameRows(t, expected, std::to_string(c.From) + ".." + std::to_string(c.To));
    for (size_t i = 0; i < expected.size(); i += 997) ASSERT_EQ(t.At(i), expected[i]) << i;
    // A second edit right after, at the start and at the end.
    ASSERT_TRUE(t.Replace(0, std::min<size_t>(3, t.Size()), "ab"));
    ASSERT_TRUE(t.Replace(t.Size(), t.Size(), "\r\nz"));
    const std::string again = "ab" + expected.substr(std::min<size_t>(3, expected.size())) + "\r\nz";
    ExpectSameRows(t, again, "again");
  }
  }
}

// One Ctrl+Z takes back a run of typing, or a run of Backspace or Delete;
// a caret move between starts a new group; a new edit drops what could be
// done again.
TEST(LineUndo, RunsOfTypingAndRemovalAreOneStep) {
  TLineUndo u;
  auto edit = [](size_t AAt, std::string ARemoved, std::string AInserted) {
    TLineEdit e;
    e.At = AAt;
    e.Removed = std::move(ARemoved);
    e.Inserted = std::move(AInserted);
    return e;
  };
  u.Record(edit(0, "", "a"), TLineUndo::ukTyping);
  u.Record(edit(1, "", "b"), TLineUndo::ukTyping);
  u.Record(edit(2, "", "c"), TLineUndo::ukTyping);
  u.Record(edit(7, "", "z"), TLineUndo::ukTyping);  // elsewhere: a group of its own
  u.Break();
  u.Record(edit(8, "", "y"), TLineUndo::ukTyping);  // after a caret move: its own
  u.Record(edit(8, "y", ""), TLineUndo::ukRemoval);  // Backspace
  u.Record(edit(7, "z", ""), TLineUndo::ukRemoval);  // Backspace again: joins
  u.Record(edit(7, "q", ""), TLineUndo::ukRemoval);  // Delete at the same place: joins
  std::vector<std::vector<TLineEdit>> groups;
  while (u.CanUndo()) groups.push_back(u.TakeUndo());
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0][0].Removed, "zyq");
  EXPECT_EQ(groups[0][0].At, 7u);
  EXPECT_EQ(groups[1][0].Inserted, "y");
  EXPECT_EQ(groups[2][0].Inserted, "z");
  EXPECT_EQ(groups[3][0].Inserted, "abc");
  EXPECT_TRUE(u.CanRedo());
  EXPECT_EQ(u.TakeRedo()[0].Inserted, "abc");
  u.Record(edit(3, "", "d"), TLineUndo::ukOther);
  EXPECT_FALSE(u.CanRedo());
  // Beyond the limit the oldest groups go, the newest stays.
  u.LimitBytes = 1000;
  u.Record(edit(0, "", std::string(2000, 'x')), TLineUndo::ukOther);
  EXPECT_TRUE(u.CanUndo());
  EXPECT_EQ(u.TakeUndo()[0].Inserted.size(), 2000u);
  EXPECT_FALSE(u.CanUndo());
}

}  // namespace
