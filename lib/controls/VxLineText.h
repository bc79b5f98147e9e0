// TLineText: a text held as one UTF-8 buffer with an index of its display
// rows, for a view that draws only the rows on screen. Building the index is
// one pass over the bytes; nothing is measured or laid out.
//
// A row ends at a line break (LF, CR LF or CR, one break each) or, in a line
// longer than MaxRowBytes, after at most MaxRowBytes bytes (at the start of a
// UTF-8 character), so that no row costs more than a bounded amount to draw.
// Positions are byte offsets into the text that lie on character starts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLineText {
 public:
  static constexpr size_t MaxRowBytes = 4096;

  TLineText() { Assign(std::string()); }
  // Takes the text and builds the row index. Row offsets are 32-bit: a text
  // beyond 4 GiB keeps its first 4 GiB minus one byte (cut at a character).
  void Assign(std::string AText);
  const std::string& Text() const { return FText; }
  size_t Size() const { return FText.size(); }

  // At least one row (an empty text has one empty row).
  size_t RowCount() const { return FRowStarts.size(); }
  size_t RowStart(size_t ARow) const;
  // The end of the row's characters, before its line break.
  size_t RowEnd(size_t ARow) const;
  std::string_view Row(size_t ARow) const;
  // The row holding AOffset (a break belongs to the row it ends).
  size_t RowOf(size_t AOffset) const;
  // Number of lines as a memo counts them: the breaks plus one.
  size_t LineCount() const { return FLineBreaks + 1; }
  size_t LongestRowBytes() const { return FLongestRow; }

  // Character steps: the offset of the next / previous character start,
  // a line break (CR LF too) being one step. Clamped to the text.
  size_t NextChar(size_t AOffset) const;
  size_t PrevChar(size_t AOffset) const;
  // The nearest character start at or before AOffset.
  size_t CharStart(size_t AOffset) const;
  // Characters (code points) between two offsets, and the reverse.
  size_t CharIndexOf(size_t AOffset) const;
  size_t OffsetOfCharIndex(size_t AIndex) const;

 private:
  std::string FText;
  std::vector<uint32_t> FRowStarts;
  size_t FLineBreaks = 0;
  size_t FLongestRow = 0;
};
