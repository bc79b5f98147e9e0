// TLineText: the text of the memo's line view, kept so that it can be edited
// at any size. The bytes lie in blocks of some ten kilobytes (TBlockBytes):
// an insertion or a removal moves the bytes of one block, never the whole
// text (a single gap buffer moved half of a large text on the first
// keystroke after the text was set). The start of every line lies in a gap
// buffer, whose entries behind the last edit carry a pending shift that is
// applied lazily (only the entries between two edits are touched): typing
// at one place costs the same in a text of one kilobyte and in one of fifty
// megabytes.
//
// Every line is one row (a line break is LF, CR LF or a lone CR, one break
// each); a long line stays one row, whatever its length. Positions are byte
// offsets that lie on character starts.
//
// TLineUndo keeps the edits of a user for Ctrl+Z and their redo.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// A sequence with a gap at the place of the last insertion or removal.
template <class T>
class TGapVector {
 public:
  size_t Length() const { return FBody.size() - FGapLength; }
  T operator[](size_t AIndex) const { return AIndex < FGapStart ? FBody[AIndex] : FBody[AIndex + FGapLength]; }
  T& Ref(size_t AIndex) { return AIndex < FGapStart ? FBody[AIndex] : FBody[AIndex + FGapLength]; }
  void Assign(std::vector<T>&& AItems) {
    FBody = std::move(AItems);
    FGapStart = FBody.size();
    FGapLength = 0;
  }
  void Insert(size_t AAt, const T* AItems, size_t ACount) {
    if (ACount == 0) return;
    if (FGapLength < ACount) Grow(ACount);
    MoveGap(AAt);
    std::memcpy(FBody.data() + FGapStart, AItems, ACount * sizeof(T));
    FGapStart += ACount;
    FGapLength -= ACount;
  }
  void Erase(size_t AAt, size_t ACount) {
    if (ACount == 0) return;
    MoveGap(AAt);
    FGapLength += ACount;
  }

 private:
  void MoveGap(size_t AAt) {
    if (AAt == FGapStart) return;
    T* p = FBody.data();
    if (AAt < FGapStart)
      std::memmove(p + AAt + FGapLength, p + AAt, (FGapStart - AAt) * sizeof(T));
    else
      std::memmove(p + FGapStart, p + FGapStart + FGapLength, (AAt - FGapStart) * sizeof(T));
    FGapStart = AAt;
  }
  // A new gap of at least ACount items, and room for many more: growing
  // copies the whole body, so it happens once per an eighth of the length.
  void Grow(size_t ACount) {
    const size_t length = Length();
    const size_t gap = ACount + std::max<size_t>(length / 8, 4096 / sizeof(T));
    std::vector<T> body(length + gap);
    if (FGapStart > 0) std::memcpy(body.data(), FBody.data(), FGapStart * sizeof(T));
    if (length > FGapStart)
      std::memcpy(body.data() + FGapStart + gap, FBody.data() + FGapStart + FGapLength,
                  (length - FGapStart) * sizeof(T));
    FBody = std::move(body);
    FGapLength = gap;
  }
  std::vector<T> FBody;
  size_t FGapStart = 0, FGapLength = 0;
};

// Bytes kept in blocks of at most MaxBlock bytes (new ones of Block bytes);
// the block a byte lies in is found by a binary search over the blocks'
// starts (the block found last is tried first).
class TBlockBytes {
 public:
  static constexpr size_t Block = 16384, MaxBlock = 65536;
  TBlockBytes() { Assign(std::string_view()); }
  void Assign(std::string_view AText);
  size_t Length() const { return FSize; }
  char operator[](size_t AOffset) const {
    const size_t b = BlockOf(AOffset);
    return FBlocks[b][AOffset - FStarts[b]];
  }
  void Insert(size_t AAt, const char* AData, size_t ACount);
  void Erase(size_t AAt, size_t ACount);
  // Calls AVisit(data, length) for the pieces of [AFrom, ATo) in order.
  template <class F>
  void ForEach(size_t AFrom, size_t ATo, F&& AVisit) const {
    if (AFrom >= ATo) return;
    for (size_t b = BlockOf(AFrom); b < FBlocks.size() && FStarts[b] < ATo; ++b) {
      const size_t from = std::max(AFrom, FStarts[b]) - FStarts[b];
      const size_t to = std::min(ATo - FStarts[b], FBlocks[b].size());
      if (from < to) AVisit(FBlocks[b].data() + from, to - from);
    }
  }

 private:
  size_t BlockOf(size_t AOffset) const;
  void Split(size_t ABlock);  // a block beyond MaxBlock into blocks of Block bytes
  std::vector<std::string> FBlocks;
  std::vector<size_t> FStarts;
  size_t FSize = 0;
  mutable size_t FLast = 0;
};

class TLineText {
 public:
  TLineText() { Assign(std::string_view()); }
  // Takes the text and finds its lines. Line offsets are 32-bit: a text
  // beyond 4 GiB keeps its first 4 GiB minus one byte (cut at a character).
  void Assign(std::string_view AText);
  // The whole text (a copy).
  std::string Text() const;
  size_t Size() const { return FBytes.Length(); }
  char At(size_t AOffset) const { return FBytes[AOffset]; }
  // Bytes [AFrom, ATo), clamped to the text.
  std::string Substr(size_t AFrom, size_t ATo) const;
  // Changes with every edit and every Assign.
  uint64_t Version() const { return FVersion; }

  // Replaces the bytes [AFrom, ATo) by AText (both ends on character
  // starts). False, and nothing changed, when the text would reach 4 GiB.
  bool Replace(size_t AFrom, size_t ATo, std::string_view AText);

  // At least one row (an empty text has one empty row); a row is a line.
  size_t RowCount() const { return FStarts.Length(); }
  size_t RowStart(size_t ARow) const;
  // The end of the row's characters, before its line break.
  size_t RowEnd(size_t ARow) const;
  std::string Row(size_t ARow) const { return Substr(RowStart(ARow), RowEnd(ARow)); }
  // The row holding AOffset (a break belongs to the row it ends).
  size_t RowOf(size_t AOffset) const;
  // Number of lines as a memo counts them: the breaks plus one.
  size_t LineCount() const { return RowCount(); }

  // Character steps: the offset of the next / previous character start,
  // a line break (CR LF too) being one step. Clamped to the text.
  size_t NextChar(size_t AOffset) const;
  size_t PrevChar(size_t AOffset) const;
  // The nearest character start at or before AOffset.
  size_t CharStart(size_t AOffset) const;
  // Characters (code points) before an offset, and the reverse.
  size_t CharIndexOf(size_t AOffset) const;
  size_t OffsetOfCharIndex(size_t AIndex) const;

 private:
  // Line starts with the pending shift of the entries behind FStepIndex.
  size_t StartAt(size_t AIndex) const {
    uint32_t v = FStarts[AIndex];
    if (AIndex > FStepIndex) v += FStepDelta;
    return v;
  }
  // Makes the entries behind AIndex (and only those) carry the pending shift.
  void MoveStep(size_t AIndex);
  bool IsStart(size_t AOffset) const;  // a line starts at AOffset (> 0)

  TBlockBytes FBytes;
  TGapVector<uint32_t> FStarts;
  size_t FStepIndex = 0;
  uint32_t FStepDelta = 0;  // modulo 2^32, as the offsets are
  uint64_t FVersion = 0;
};

// One edit: at At, Removed was replaced by Inserted; the selection before it.
// Offsets count bytes of the text, or characters where the history says so
// (TLineUndo::CountCharacters).
struct TLineEdit {
  size_t At = 0;
  std::string Removed, Inserted;
  size_t AnchorBefore = 0, CaretBefore = 0;
};

// The edits of a user, grouped so that one Ctrl+Z takes back a run of typed
// characters, or a run of removals by Backspace or Delete, as a whole.
class TLineUndo {
 public:
  enum TKind { ukOther, ukTyping, ukRemoval };
  // Records AEdit; AKind runs merge with the group before them while they
  // continue at its end (and no Break came between).
  void Record(TLineEdit AEdit, TKind AKind);
  // The next Record starts a group of its own (the caret moved, the focus left).
  void Break() { FLastKind = ukOther; }
  void Clear();
  bool CanUndo() const { return !FDone.empty(); }
  bool CanRedo() const { return !FUndone.empty(); }
  // The group to take back (last edit last), moved to the redo side.
  std::vector<TLineEdit> TakeUndo();
  // The group to do again (first edit first), moved to the undo side.
  std::vector<TLineEdit> TakeRedo();
  // The bytes all groups hold; the oldest groups go beyond LimitBytes.
  size_t Bytes() const { return FBytes; }
  size_t LimitBytes = size_t(256) << 20;
  // The offsets of the edits count characters (UTF-8 sequences), not bytes:
  // the history of a text box whose places are characters.
  bool CountCharacters = false;
  // The length of AText in the unit of the offsets.
  size_t LengthOf(const std::string& AText) const;

 private:
  static size_t SizeOf(const std::vector<TLineEdit>& AGroup);
  std::vector<std::vector<TLineEdit>> FDone, FUndone;
  TKind FLastKind = ukOther;
  size_t FBytes = 0;
};
