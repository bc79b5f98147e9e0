// The shared core of the two regular-expression engines.
//
// One template over the unit type: char16_t for TRegExprW (UTF-16 code units),
// char for TRegExprA (bytes) and char32_t for TRegExprU (code points, one unit
// per character). A pattern is compiled into a compact node
// program (sized in a first pass, written in a second) and run by a
// backtracking matcher. The matcher keeps its choice points on a heap stack,
// never on the machine stack, and ends a runaway search (too many steps or too
// many pending choice points) as a failed match with an error recorded.
//
// Positions in the public interface are 1-based and counted in units.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace qnkre {

// Opcodes of the node program.
enum : uint32_t {
  opEnd = 0, opBol = 1, opEol = 2, opAny = 3, opAnyOf = 4, opAnyBut = 5, opBranch = 6,
  opBack = 7, opExactly = 8, opNothing = 9, opStar = 10, opPlus = 11, opDigit = 12,
  opNotDigit = 13, opWordChar = 14, opNotWordChar = 15, opSpace = 16, opNotSpace = 17,
  opBraces = 18, opComment = 19, opExactlyCI = 20, opAnyOfCI = 21, opAnyButCI = 22,
  opLoopEntry = 23, opLoop = 24, opAnyOfTinySet = 25, opAnyButTinySet = 26,
  opAnyOfFullSet = 27, opBackRef = 28, opBackRefCI = 29, opStarNG = 30, opPlusNG = 31,
  opBracesNG = 32, opLoopNG = 33, opBolML = 34, opEolML = 35, opAnyML = 36, opBound = 37,
  opNotBound = 38, opOpen = 39, opClose = 54
};

constexpr uint32_t ProgMagic = 216;
constexpr int32_t MaxBracesArg = 0x7FFFFFFE;
constexpr int NSubExp = 15;     // whole match + 14 groups
constexpr int LoopMax = 10;     // complex loops active at once

// Modifier bits.
constexpr int32_t modI = 1, modR = 2, modS = 4, modG = 8, modM = 16, modX = 32;

// Run-time errors beyond the classic table: a search that took too many steps,
// and one that needed too many pending choice points.
constexpr int32_t ErrStepBudget = 1016;
constexpr int32_t ErrBacktrackLimit = 1017;

constexpr int64_t DefaultStepBudget = 100000000;       // matcher steps per search
// Each position a search tries a match at adds this many steps to its budget,
// plus two per unit of the compiled program: a search whose work is linear in
// its text (a bounded number of nodes tried at each position) never runs out,
// however long the text; backtracking that runs away at one position, or work
// that grows with the square of the text, still does.
constexpr int64_t StepsPerStart = 32;
constexpr int64_t DefaultBacktrackLimit = 2 * 1024 * 1024;  // pending stack entries (64 MB)

}  // namespace qnkre

template <typename C>
class TRegExprCore {
 public:
  using Str = std::basic_string<C>;
  using Unit = std::make_unsigned_t<C>;
  static constexpr bool IsByte = sizeof(C) == 1;
  static constexpr int OffUnits = 4 / static_cast<int>(sizeof(C));  // units of a 32-bit value
  static constexpr int Hdr = 1 + OffUnits;                           // opcode + next offset

  // Public state, as the engine's users read it.
  int32_t MessageLanguage = 0;  // 1: German error texts, else English
  std::string LastErrorText;    // UTF-8 (TRegExprW) or the single-byte text (TRegExprA)
  int32_t LastErrorPos = 0;     // pattern units consumed up to a compile error, else 0
  bool Ok = true;               // cleared by every error, never set again
  // Case inversion used by every case-insensitive comparison.
  std::function<uint32_t(uint32_t)> InvertCaseFunc;

  TRegExprCore();
  virtual ~TRegExprCore();
  TRegExprCore(const TRegExprCore&) = delete;
  TRegExprCore& operator=(const TRegExprCore&) = delete;

  void SetExpression(const Str& AExpression);
  const Str& GetExpression() const { return FExpression; }
  void SetModifier(int32_t AIndex, bool AValue);
  int32_t GetModifiers() const { return FModifiers; }
  // Applies a text of modifier letters ("i", "-sx", ...) to AFlags; false on a
  // unit that is no modifier letter or "-".
  static bool ParseModifiersStr(const Str& AText, int32_t& AFlags);

  void Compile();
  bool IsProgramOk();
  bool Exec(const Str& AInput);
  bool ExecNext();
  // True when the program can match all of AInput, from its first unit to its
  // end, by any of its ways (alternatives in whatever order, any repeat
  // count): unlike Exec, a first way that ends early does not decide. The
  // match (0, whole input) and its groups are then recorded.
  bool ExecWhole(const Str& AInput);
  bool ExecFrom(int64_t AOffset);
  int32_t GetMatchPos(int32_t AIndex) const;
  int32_t GetMatchLen(int32_t AIndex) const;
  Str Substitute(const Str& ATemplate);

  virtual void Error(int32_t AErrorID);
  virtual Str ErrorMsg(int32_t AErrorID) const;

  void SetLinePairedSeparator(const Str& ASeparator);
  void SetInput(const Str& AInput);
  void ClearInput();  // drops the input copy (and the match positions)

  uint32_t InvertCase(uint32_t AUnit) const;

  // Limits of one search; a search beyond them fails with an error.
  void SetStepBudget(int64_t ASteps) { FStepBudget = FBudget = ASteps; }
  void SetBacktrackLimit(int64_t AEntries) { FBacktrackLimit = AEntries; }
  // A step span makes the searches that follow share one step count: it starts
  // at AUsed and is no longer reset by each search, so the step budget bounds
  // the whole span (e.g. every match of a find-all) rather than each search.
  // EndStepSpan returns the steps used so far. SpanAbortError is the error that
  // ended a search of the span early (step budget or backtrack limit), else 0.
  void BeginStepSpan(int64_t AUsed) {
    FSpan = true;
    FSteps = AUsed;
    FBudget = FStepBudget;
    FSpanAbort = 0;
  }
  int64_t EndStepSpan() {
    FSpan = false;
    return FSteps;
  }
  int32_t SpanAbortError() const { return FSpanAbort; }

  // Compile results, for inspection.
  const std::vector<Unit>& ProgramUnits() const { return FProgram; }
  bool IsCompiled() const { return FCompiled; }
  uint32_t GetFirstChar() const { return FFirstChar; }
  bool GetAnchoredAtStart() const { return FAnchoredAtStart; }
  Str GetMustContain() const;
  bool FirstCharSetHas(uint32_t AByte) const { return AByte < 256 && FFirstCharSet[AByte]; }
  const Str& GetWordChars() const { return FWordChars; }
  const Str& GetSpaceChars() const { return FSpaceChars; }
  const Str& GetLineSeparators() const { return FLineSeparators; }

 protected:
  bool GetModifierBit(int32_t AIndex);

 private:
  struct Frame {
    int32_t kind;
    int32_t node;
    int64_t pos;
    int64_t a;
    int64_t b;
  };

  // program access
  uint32_t Op(int32_t p) const { return FProgram[p]; }
  int32_t GetI32(int32_t p) const;
  void PutI32(int32_t p, int32_t v);
  int32_t NextNode(int32_t p) const;

  // compiler
  void CompileProgram();
  uint32_t PatUnit(int64_t p) const { return p < FPatEnd ? static_cast<Unit>(FExpression[p]) : 0u; }
  bool PatEnded() const { return FParse >= FPatEnd; }
  uint32_t Cur() const { return PatUnit(FParse); }
  int32_t EmitNode(uint32_t op);
  void EmitC(uint32_t u);
  void EmitI32(int32_t v);
  void InsertNode(uint32_t op, int32_t at, int extraUnits);
  void Tail(int32_t p, int32_t val);
  void OpTail(int32_t p, int32_t val);
  int32_t ParseReg(bool paren, int& flags);
  int32_t ParseBranch(int& flags);
  int32_t ParsePiece(int& flags);
  int32_t ParseAtom(int& flags);
  bool ParseEscapedChar(uint32_t& value);
  bool ParseClass(int32_t& node);
  int32_t EmitByteSet(const bool* set, bool negated);
  void EmitComplexLoop(int32_t atom, int32_t min, int32_t max, bool lazy);
  void FillFirstCharSet(int32_t node, std::vector<uint8_t>& visited, int depth);
  void FindLiteralAlternation();

  // matcher
  bool MatchAt(int64_t start);
  bool ExecLiteralAlternation(int64_t start);
  int64_t RepeatSimple(int32_t node, int64_t max, int64_t& width);
  bool UnitMatchesSimple(int32_t node, uint32_t u) const;
  bool IsWordUnit(uint32_t u) const { return u < 256 ? FWordSet[u] : false; }
  bool IsSpaceUnit(uint32_t u) const { return u < 256 ? FSpaceSet[u] : false; }
  bool IsLineSep(uint32_t u) const;
  uint32_t Fold(uint32_t u) const { return u < 256 ? FFold[u] : InvertCaseFunc(u); }
  uint32_t InUnit(int64_t p) const { return static_cast<Unit>(FInput[p]); }
  bool Push(int32_t kind, int32_t node, int64_t pos, int64_t a = 0, int64_t b = 0);
  void ClearMatches();
  void BuildTables();

  // compiled program and its optimisation data
  std::vector<Unit> FProgram;
  bool FCompiled = false;
  uint32_t FFirstChar = 0;
  bool FAnchoredAtStart = false;
  int32_t FMustContain = 0;  // index of the literal's first unit in the program, 0: none
  int32_t FMustContainLen = 0;
  bool FFirstCharSet[256] = {};  // units (below 256) at which a match can begin
  bool FFirstHigh = false;       // ... and whether any unit from 256 on can
  int32_t FModifiers = 0, FCompModifiers = 0, FProgModifiers = 0;
  // A pattern that is only an alternation of plain literals ("one|two|three")
  // is searched without the backtracking matcher: the literals grouped by their
  // first unit (low byte), in the order of their branches, and a filter of the
  // unit pairs (low bytes) a literal can start with.
  struct LitAlt {
    int32_t at;   // index of the literal's first unit in the program
    int32_t len;  // units
  };
  std::vector<LitAlt> FLitAlts;          // empty: the pattern is no such alternation
  int32_t FLitBucket[257] = {};          // literals starting with low byte b: FLitAlts[FLitBucket[b]..FLitBucket[b+1])
  std::vector<uint64_t> FLitPairs;       // bit (b0 << 8 | b1): some literal may start with these two units

  // expression and compiler state
  Str FExpression;
  bool FHasExpression = false;
  int64_t FPatEnd = 0;
  int64_t FParse = 0;
  bool FCompiling = false;
  int FNextGroup = 1;
  bool FSizing = false;
  int64_t FEmitPos = 0;
  int64_t FSize = 0;

  // input and match state
  Str FInput;
  bool FHasInput = false;
  int64_t FInputLen = 0;
  int64_t FMatchStart[qnkre::NSubExp];
  int64_t FMatchEnd[qnkre::NSubExp];
  int32_t FLoopCounters[qnkre::LoopMax + 1] = {};
  // Where the current iteration of each active complex loop began.
  int64_t FLoopStarts[qnkre::LoopMax + 1] = {};
  int32_t FLoopDepth = 0;
  // Per opBack node (the back jump of a greedy "*" or "+" on a group): the
  // position where the loop last jumped back, and the match attempt
  // (FAttempt) that set it; an entry of an earlier attempt counts as none.
  std::vector<std::pair<uint64_t, int64_t>> FBackPos;
  uint64_t FAttempt = 0;
  int64_t FPos = 0;
  std::vector<Frame> FStack;
  int64_t FSteps = 0;
  bool FAborted = false;
  bool FWhole = false;      // ExecWhole under way: only a match to the end counts
  bool FSpan = false;       // steps accumulate across searches
  int32_t FSpanAbort = 0;   // error that aborted a search of the span
  int64_t FStepBudget = qnkre::DefaultStepBudget;
  // The budget of the search (or step span) under way: FStepBudget plus the
  // allowance of every position tried so far.
  int64_t FBudget = qnkre::DefaultStepBudget;
  int64_t FStartAllowance = 0;
  int64_t FBacktrackLimit = qnkre::DefaultBacktrackLimit;

  // character sets
  Str FSpaceChars, FWordChars, FLineSeparators;
  bool FPairSet = false;
  uint32_t FPairHead = 0, FPairTail = 0;
  bool FWordSet[256] = {};
  bool FSpaceSet[256] = {};
  bool FLineSet[256] = {};
  uint32_t FFold[256] = {};
};

extern template class TRegExprCore<char16_t>;
extern template class TRegExprCore<char>;
extern template class TRegExprCore<char32_t>;
