#include "VxLineText.h"

#include <algorithm>

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
constexpr size_t kLimit = UINT32_MAX - 1;
}  // namespace

void TLineText::Assign(std::string_view AText) {
  if (AText.size() > kLimit) {
    size_t cut = kLimit;
    while (cut > 0 && IsContinuation(AText[cut])) --cut;
    AText = AText.substr(0, cut);
  }
  std::vector<uint32_t> starts;
  // A rough guess of the lines saves most reallocations of a large index.
  starts.reserve(std::max<size_t>(AText.size() / 32, 1));
  starts.push_back(0);
  const char* const p = AText.data();
  const size_t n = AText.size();
  // The next LF is looked for once and kept while the CRs before it are
  // handled, so that a text of lone CRs is not searched again for each.
  size_t lf = 0;
  bool lfLooked = false;
  for (size_t i = 0; i < n;) {
    if (!lfLooked || lf < i) {
      const void* at = std::memchr(p + i, '\n', n - i);
      lf = at ? static_cast<size_t>(static_cast<const char*>(at) - p) : n;
      lfLooked = true;
    }
    const void* cr = std::memchr(p + i, '\r', lf - i);
    if (cr) {
      const size_t at = static_cast<size_t>(static_cast<const char*>(cr) - p);
      i = at + 1 < n && p[at + 1] == '\n' ? at + 2 : at + 1;
    } else if (lf < n) {
      i = lf + 1;
    } else {
      break;
    }
    starts.push_back(static_cast<uint32_t>(i));
  }
  FBytes.Assign(AText);
  FStarts.Assign(std::move(starts));
  FStepIndex = 0;
  FStepDelta = 0;
  ++FVersion;
}

std::string TLineText::Text() const { return Substr(0, Size()); }

std::string TLineText::Substr(size_t AFrom, size_t ATo) const {
  std::string r;
  ATo = std::min(ATo, Size());
  if (AFrom >= ATo) return r;
  r.reserve(ATo - AFrom);
  FBytes.ForEach(AFrom, ATo, [&r](const char* AData, size_t ALength) { r.append(AData, ALength); });
  return r;
}

bool TLineText::IsStart(size_t AOffset) const {
  const char before = FBytes[AOffset - 1];
  if (before == '\n') return true;
  return before == '\r' && (AOffset == Size() || FBytes[AOffset] != '\n');
}

void TLineText::MoveStep(size_t AIndex) {
  if (FStepDelta == 0) {
    FStepIndex = AIndex;
    return;
  }
  // The entries between the old and the new place take (or give back) the
  // pending shift; the rest keep it pending.
  if (AIndex > FStepIndex) {
    for (size_t i = FStepIndex + 1; i <= AIndex && i < FStarts.Length(); ++i) FStarts.Ref(i) += FStepDelta;
  } else {
    for (size_t i = AIndex + 1; i <= FStepIndex && i < FStarts.Length(); ++i) FStarts.Ref(i) -= FStepDelta;
  }
  FStepIndex = AIndex;
}

bool TLineText::Replace(size_t AFrom, size_t ATo, std::string_view AText) {
  const size_t n = Size();
  ATo = std::min(ATo, n);
  AFrom = std::min(AFrom, ATo);
  if (n - (ATo - AFrom) + AText.size() > kLimit) return false;
  if (AFrom == ATo && AText.empty()) return true;
  // The line starts that the replaced bytes decide: a start s depends on
  // the bytes s - 1 and s, so those in [AFrom, ATo] go and are found anew
  // in the new bytes; the others only move.
  const size_t first = RowOf(AFrom > 0 ? AFrom - 1 : 0) + 1;  // first entry with start >= AFrom (and > 0)
  size_t last = first;                                        // entries [first, last) lie in [AFrom, ATo]
  while (last < FStarts.Length() && StartAt(last) <= ATo) ++last;
  MoveStep(first - 1);
  FStarts.Erase(first, last - first);
  FBytes.Erase(AFrom, ATo - AFrom);
  FBytes.Insert(AFrom, AText.data(), AText.size());
  FStepDelta += static_cast<uint32_t>(AText.size()) - static_cast<uint32_t>(ATo - AFrom);
  // The new starts, stored without the pending shift their place carries:
  // one at AFrom (its byte before may be a CR the new text's first byte
  // pairs with, or no longer pairs with), the others after a break in the
  // new text.
  std::vector<uint32_t> fresh;
  if (AFrom > 0 && IsStart(AFrom)) fresh.push_back(static_cast<uint32_t>(AFrom) - FStepDelta);
  for (size_t k = 0; k < AText.size(); ++k)
    if ((AText[k] == '\n' || AText[k] == '\r') && IsStart(AFrom + k + 1))
      fresh.push_back(static_cast<uint32_t>(AFrom + k + 1) - FStepDelta);
  FStarts.Insert(first, fresh.data(), fresh.size());
  // The inserted entries lie behind the step; it stays before them.
  ++FVersion;
  return true;
}

size_t TLineText::RowStart(size_t ARow) const { return ARow < FStarts.Length() ? StartAt(ARow) : Size(); }

size_t TLineText::RowEnd(size_t ARow) const {
  if (ARow + 1 >= FStarts.Length()) return Size();
  const size_t start = StartAt(ARow);
  const size_t next = StartAt(ARow + 1);
  if (FBytes[next - 1] == '\n') return next - 1 > start && FBytes[next - 2] == '\r' ? next - 2 : next - 1;
  return next - 1;  // a lone CR
}

size_t TLineText::RowOf(size_t AOffset) const {
  // The last row that starts at or before AOffset.
  size_t lo = 0, hi = FStarts.Length();
  while (hi - lo > 1) {
    const size_t mid = lo + (hi - lo) / 2;
    if (StartAt(mid) <= AOffset)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

size_t TLineText::NextChar(size_t AOffset) const {
  const size_t n = Size();
  if (AOffset >= n) return n;
  if (FBytes[AOffset] == '\r' && AOffset + 1 < n && FBytes[AOffset + 1] == '\n') return AOffset + 2;
  size_t i = AOffset + 1;
  while (i < n && IsContinuation(FBytes[i])) ++i;
  return i;
}

size_t TLineText::PrevChar(size_t AOffset) const {
  AOffset = std::min(AOffset, Size());
  if (AOffset == 0) return 0;
  if (AOffset >= 2 && FBytes[AOffset - 1] == '\n' && FBytes[AOffset - 2] == '\r') return AOffset - 2;
  return CharStart(AOffset - 1);
}

size_t TLineText::CharStart(size_t AOffset) const {
  AOffset = std::min(AOffset, Size());
  size_t i = AOffset;
  // A character has at most four bytes: stop after three continuation bytes.
  while (i > 0 && i < Size() && AOffset - i < 3 && IsContinuation(FBytes[i])) --i;
  return i;
}

size_t TLineText::CharIndexOf(size_t AOffset) const {
  AOffset = std::min(AOffset, Size());
  size_t count = 0;
  FBytes.ForEach(0, AOffset, [&count](const char* AData, size_t ALength) {
    for (size_t i = 0; i < ALength; ++i)
      if (!IsContinuation(AData[i])) ++count;
  });
  return count;
}

size_t TLineText::OffsetOfCharIndex(size_t AIndex) const {
  size_t count = 0, at = 0, found = Size();
  bool done = false;
  FBytes.ForEach(0, Size(), [&](const char* AData, size_t ALength) {
    for (size_t i = 0; i < ALength && !done; ++i) {
      if (IsContinuation(AData[i])) continue;
      if (count == AIndex) {
        found = at + i;
        done = true;
      }
      ++count;
    }
    at += ALength;
  });
  return found;
}

// ---- blocks ---------------------------------------------------------------------------

void TBlockBytes::Assign(std::string_view AText) {
  FBlocks.clear();
  FStarts.clear();
  for (size_t at = 0; at < AText.size(); at += Block) {
    FStarts.push_back(at);
    FBlocks.emplace_back(AText.substr(at, Block));
  }
  if (FBlocks.empty()) {
    FStarts.push_back(0);
    FBlocks.emplace_back();
  }
  FSize = AText.size();
  FLast = 0;
}

size_t TBlockBytes::BlockOf(size_t AOffset) const {
  // The block that holds AOffset; the last one for the end of the text.
  if (FLast < FBlocks.size() && FStarts[FLast] <= AOffset &&
      (AOffset < FStarts[FLast] + FBlocks[FLast].size() || FLast + 1 == FBlocks.size()))
    return FLast;
  const auto it = std::upper_bound(FStarts.begin(), FStarts.end(), AOffset);
  size_t b = it == FStarts.begin() ? 0 : static_cast<size_t>(it - FStarts.begin()) - 1;
  // A start shared by an empty block and the next: the one that has the byte.
  while (b + 1 < FBlocks.size() && AOffset >= FStarts[b] + FBlocks[b].size()) ++b;
  FLast = b;
  return b;
}

void TBlockBytes::Split(size_t ABlock) {
  if (FBlocks[ABlock].size() <= MaxBlock) return;
  std::string whole = std::move(FBlocks[ABlock]);
  std::vector<std::string> parts;
  std::vector<size_t> starts;
  for (size_t at = 0; at < whole.size(); at += Block) {
    parts.emplace_back(whole, at, std::min(Block, whole.size() - at));
    starts.push_back(FStarts[ABlock] + at);
  }
  FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(ABlock));
  FStarts.erase(FStarts.begin() + static_cast<std::ptrdiff_t>(ABlock));
  FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(ABlock), std::make_move_iterator(parts.begin()),
                 std::make_move_iterator(parts.end()));
  FStarts.insert(FStarts.begin() + static_cast<std::ptrdiff_t>(ABlock), starts.begin(), starts.end());
  FLast = ABlock;
}

void TBlockBytes::Insert(size_t AAt, const char* AData, size_t ACount) {
  if (ACount == 0) return;
  const size_t b = BlockOf(AAt);
  FBlocks[b].insert(AAt - FStarts[b], AData, ACount);
  for (size_t i = b + 1; i < FStarts.size(); ++i) FStarts[i] += ACount;
  FSize += ACount;
  Split(b);
}

void TBlockBytes::Erase(size_t AAt, size_t ACount) {
  ACount = std::min(ACount, FSize - std::min(AAt, FSize));
  if (ACount == 0) return;
  size_t b = BlockOf(AAt);
  size_t left = ACount;
  size_t at = AAt - FStarts[b];
  const size_t first = b;
  while (left > 0 && b < FBlocks.size()) {
    const size_t take = std::min(left, FBlocks[b].size() - at);
    FBlocks[b].erase(at, take);
    left -= take;
    at = 0;
    ++b;
  }
  // Blocks emptied (but one) go; the starts behind the first block move.
  size_t keep = first;
  for (size_t i = first; i < FBlocks.size(); ++i) {
    if (i > first && i < b && FBlocks[i].empty()) continue;
    if (keep != i) {
      FBlocks[keep] = std::move(FBlocks[i]);
      FStarts[keep] = FStarts[i];
    }
    ++keep;
  }
  FBlocks.resize(keep);
  FStarts.resize(keep);
  if (FBlocks[first].empty() && FBlocks.size() > 1) {
    FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(first));
    FStarts.erase(FStarts.begin() + static_cast<std::ptrdiff_t>(first));
  }
  FSize -= ACount;
  FStarts[0] = 0;
  for (size_t i = std::max<size_t>(first, 1); i < FStarts.size(); ++i) FStarts[i] = FStarts[i - 1] + FBlocks[i - 1].size();
  FLast = 0;
}

// ---- undo ---------------------------------------------------------------------------

size_t TLineUndo::SizeOf(const std::vector<TLineEdit>& AGroup) {
  size_t n = 0;
  for (const TLineEdit& e : AGroup) n += e.Removed.size() + e.Inserted.size() + sizeof(TLineEdit);
  return n;
}

size_t TLineUndo::LengthOf(const std::string& AText) const {
  if (!CountCharacters) return AText.size();
  size_t n = 0;
  for (const char c : AText)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

void TLineUndo::Record(TLineEdit AEdit, TKind AKind) {
  for (const auto& g : FUndone) FBytes -= SizeOf(g);
  FUndone.clear();
  bool merged = false;
  if (AKind != ukOther && AKind == FLastKind && !FDone.empty()) {
    TLineEdit& last = FDone.back().back();
    if (AKind == ukTyping && last.Removed.empty() && AEdit.Removed.empty() &&
        AEdit.At == last.At + LengthOf(last.Inserted)) {
      last.Inserted += AEdit.Inserted;
      merged = true;
    } else if (AKind == ukRemoval && last.Inserted.empty() && AEdit.Inserted.empty()) {
      if (AEdit.At + LengthOf(AEdit.Removed) == last.At) {  // Backspace
        last.Removed.insert(0, AEdit.Removed);
        last.At = AEdit.At;
        merged = true;
      } else if (AEdit.At == last.At) {  // Delete
        last.Removed += AEdit.Removed;
        merged = true;
      }
    }
    if (merged) FBytes += AEdit.Removed.size() + AEdit.Inserted.size();
  }
  if (!merged) {
    FBytes += AEdit.Removed.size() + AEdit.Inserted.size() + sizeof(TLineEdit);
    FDone.push_back({std::move(AEdit)});
  }
  FLastKind = AKind;
  while (FBytes > LimitBytes && FDone.size() > 1) {
    FBytes -= SizeOf(FDone.front());
    FDone.erase(FDone.begin());
  }
}

void TLineUndo::Clear() {
  FDone.clear();
  FUndone.clear();
  FBytes = 0;
  FLastKind = ukOther;
}

std::vector<TLineEdit> TLineUndo::TakeUndo() {
  FLastKind = ukOther;
  if (FDone.empty()) return {};
  std::vector<TLineEdit> g = std::move(FDone.back());
  FDone.pop_back();
  FUndone.push_back(g);
  return g;
}

std::vector<TLineEdit> TLineUndo::TakeRedo() {
  FLastKind = ukOther;
  if (FUndone.empty()) return {};
  std::vector<TLineEdit> g = std::move(FUndone.back());
  FUndone.pop_back();
  FDone.push_back(g);
  return g;
}
