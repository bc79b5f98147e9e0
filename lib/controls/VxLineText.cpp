#include "VxLineText.h"

#include <algorithm>
#include <cstring>

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

void TLineText::Assign(std::string AText) {
  constexpr size_t limit = UINT32_MAX - 1;
  if (AText.size() > limit) {
    size_t cut = limit;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(AText[cut]))) --cut;
    AText.resize(cut);
  }
  FText = std::move(AText);
  FRowStarts.clear();
  FLineBreaks = 0;
  FLongestRow = 0;
  const char* const p = FText.data();
  const size_t n = FText.size();
  // A rough guess of the rows saves most reallocations of a large index.
  FRowStarts.reserve(std::max<size_t>(n / 16, 1));
  FRowStarts.push_back(0);
  size_t rowStart = 0;
  size_t i = 0;
  while (i < n) {
    // The next break within this row's byte budget.
    const size_t budget = std::min(n - i, MaxRowBytes - (i - rowStart));
    const char* lf = static_cast<const char*>(std::memchr(p + i, '\n', budget));
    const char* cr = static_cast<const char*>(std::memchr(p + i, '\r', lf ? static_cast<size_t>(lf - (p + i)) : budget));
    const char* brk = cr ? cr : lf;
    if (brk) {
      size_t end = static_cast<size_t>(brk - p);
      FLongestRow = std::max(FLongestRow, end - rowStart);
      end += (*brk == '\r' && end + 1 < n && p[end + 1] == '\n') ? 2 : 1;
      ++FLineBreaks;
      rowStart = i = end;
      FRowStarts.push_back(static_cast<uint32_t>(rowStart));
      continue;
    }
    i += budget;
    if (i >= n) break;
    // The row is full: it ends before the character that starts at or
    // before i (a row of continuation bytes alone still ends at i).
    size_t cut = i;
    while (cut > rowStart && IsContinuation(static_cast<unsigned char>(p[cut]))) --cut;
    if (cut == rowStart) cut = i;
    FLongestRow = std::max(FLongestRow, cut - rowStart);
    rowStart = i = cut;
    FRowStarts.push_back(static_cast<uint32_t>(rowStart));
  }
  FLongestRow = std::max(FLongestRow, n - rowStart);
  FRowStarts.shrink_to_fit();
}

size_t TLineText::RowStart(size_t ARow) const {
  return ARow < FRowStarts.size() ? FRowStarts[ARow] : FText.size();
}

size_t TLineText::RowEnd(size_t ARow) const {
  if (ARow + 1 >= FRowStarts.size()) return FText.size();
  const size_t start = FRowStarts[ARow];
  const size_t next = FRowStarts[ARow + 1];
  if (next > start && FText[next - 1] == '\n')
    return (next - 1 > start && FText[next - 2] == '\r') ? next - 2 : next - 1;
  if (next > start && FText[next - 1] == '\r') return next - 1;
  return next;  // a row cut inside a long line
}

std::string_view TLineText::Row(size_t ARow) const {
  const size_t s = RowStart(ARow);
  return std::string_view(FText).substr(s, RowEnd(ARow) - s);
}

size_t TLineText::RowOf(size_t AOffset) const {
  const auto it = std::upper_bound(FRowStarts.begin(), FRowStarts.end(), AOffset);
  return it == FRowStarts.begin() ? 0 : static_cast<size_t>(it - FRowStarts.begin()) - 1;
}

size_t TLineText::NextChar(size_t AOffset) const {
  const size_t n = FText.size();
  if (AOffset >= n) return n;
  if (FText[AOffset] == '\r' && AOffset + 1 < n && FText[AOffset + 1] == '\n') return AOffset + 2;
  size_t i = AOffset + 1;
  while (i < n && IsContinuation(static_cast<unsigned char>(FText[i]))) ++i;
  return i;
}

size_t TLineText::PrevChar(size_t AOffset) const {
  AOffset = std::min(AOffset, FText.size());
  if (AOffset == 0) return 0;
  if (AOffset >= 2 && FText[AOffset - 1] == '\n' && FText[AOffset - 2] == '\r') return AOffset - 2;
  return CharStart(AOffset - 1);
}

size_t TLineText::CharStart(size_t AOffset) const {
  AOffset = std::min(AOffset, FText.size());
  size_t i = AOffset;
  // A character has at most four bytes: stop after three continuation bytes.
  while (i > 0 && i < FText.size() && AOffset - i < 3 && IsContinuation(static_cast<unsigned char>(FText[i]))) --i;
  return i;
}

size_t TLineText::CharIndexOf(size_t AOffset) const {
  AOffset = std::min(AOffset, FText.size());
  size_t count = 0;
  for (size_t i = 0; i < AOffset; ++i)
    if (!IsContinuation(static_cast<unsigned char>(FText[i]))) ++count;
  return count;
}

size_t TLineText::OffsetOfCharIndex(size_t AIndex) const {
  size_t count = 0;
  for (size_t i = 0; i < FText.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(FText[i]))) continue;
    if (count == AIndex) return i;
    ++count;
  }
  return FText.size();
}
