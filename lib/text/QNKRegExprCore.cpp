// Compiler and matcher of the regular-expression engines (see QNKRegExprCore.h).
#include "QNKRegExprCore.h"

#include <algorithm>
#include <cstring>

#include "QNKRegExprUtf.h"

using namespace qnkre;

namespace {

const char16_t kWordCharsW[] =
    u"0123456789a\u00E4bcdefghijklmno\u00F6pqrs\u00DFtu\u00FCvwxyzA\u00C4BCDEFGHIJKLMNO\u00D6PQRSTU\u00DCVWXYZ_";
const char kWordCharsA[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char16_t kSpaceCharsW[] = u" \t\n\r\f";
const char16_t kLineSepsW[] = u"\r\n\u000B\u000C\u2028\u2029\u0085";

const char16_t kRuSmallW[] =
    u"\u0430\u0431\u0432\u0433\u0434\u0435\u0451\u0436\u0437\u0438\u0439\u043A\u043B\u043C\u043D\u043E"
    u"\u043F\u0440\u0441\u0442\u0443\u0444\u0445\u0446\u0447\u0448\u0449\u044A\u044B\u044C\u044D\u044E\u044F";
const char16_t kRuCapsW[] =
    u"\u0410\u0411\u0412\u0413\u0414\u0415\u0401\u0416\u0417\u0418\u0419\u041A\u041B\u041C\u041D\u041E"
    u"\u041F\u0420\u0421\u0422\u0423\u0424\u0425\u0426\u0427\u0428\u0429\u042A\u042B\u042C\u042D\u042E\u042F";

struct MsgRow {
  int code;
  const char* en;
  const char* de;  // UTF-8
};
const MsgRow kMessages[] = {
    {0, "No Errors", "Keine Fehler"},
    {100, "Null Argument", "Null Argument"},
    {101, "Regular Expression Too Big", "Regul\u00E4rer Ausdruck ist zu lang"},
    {102, "Too Many Brackets ()", "Zu viele Klammern"},
    {103, "Unmatched Bracket ()", "Fehlende Klammer ()"},
    {104, "Unmatched Bracket ()", "Fehlende Klammer ()"},
    {105, "Junk On End", "Fehlerhaftes Ende des regul\u00E4ren Ausdrucks"},
    {106, "*+ Operand Could Be Empty", "*+ Operant kann leer sein"},
    {107, "Nested *?+", "Verschachteltes *?+"},
    {108, "Bad Hex Digit", "Falsche HEX Zahl"},
    {109, "Invalid [] Range", "Invalide Menge []"},
    {110, "Trailing \\", "Abschlie\u00DFendes \\"},
    {111, "No Hex Code After \\x", "Kein HEX Code nach \\x"},
    {112, "Hex Code After \\x Too Big", "HEX Code nach \\x zu gro\u00DF"},
    {113, "Unmatched []", "Fehlende Klammer []"},
    {114, "Internal Urp", "Internal Urp"},
    {115, "Meta Character ?+*{ without reference", "Metazeichen ?+*{ ohne Bezug"},
    {116, "Trailing \\", "Abschlie\u00DFendes \\"},
    {119, "RarseAtom Internal Disaster", "RarseAtom Internal Disaster"},
    {122, "Braces Argument Too Big", "Quantor {} zu gro\u00DF"},
    {124, "Brace Min Param Greater then Max", "Min-Quantor gr\u00F6\u00DFer als Max-Quantor"},
    {125, "Unclosed (?#Comment)", "Ungeschlossener (?#Kommentar)"},
    {127, "Urecognized Modifier", "Unbekannter Modifikator"},
    {128, "LinePairedSeparator must countain two different chars or no chars at all",
     "LinePairedSeparator muss zwei verschiedene oder kein Char enthalten"},
    // The two limits of a search had no text and read "Unknown Error".
    {1016, "Search Stopped: Too Many Steps", "Suche abgebrochen: zu viele Schritte"},
    {1017, "Search Stopped: Too Much Backtracking", "Suche abgebrochen: zu viele R\u00FCcksetzpunkte"},
};

const char* MessageUtf8(int32_t code, bool german) {
  for (const MsgRow& r : kMessages)
    if (r.code == code) return german ? r.de : r.en;
  return german ? "Unbekannter Fehler" : "Unknown Error";
}

// A 0-terminated UTF-16 text (BMP characters only) as the unit string type
// of a wide engine.
template <typename C>
std::basic_string<C> WideLit(const char16_t* s) {
  std::basic_string<C> r;
  for (; *s; ++s) r.push_back(static_cast<C>(*s));
  return r;
}

// Text of a 0-terminated literal as the unit string type.
template <typename C>
std::basic_string<C> Lit(const char* s) {
  std::basic_string<C> r;
  for (; *s; ++s) r.push_back(static_cast<C>(*s));
  return r;
}

bool IsHexDigit(uint32_t u) {
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}
uint32_t HexValue(uint32_t u) {
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return 0;
}
bool IsBlank(uint32_t u) { return u == ' ' || u == '\t' || u == '\r' || u == '\n'; }
bool IsMeta(uint32_t u) {
  switch (u) {
    case '^': case '$': case '.': case '[': case '(': case ')': case '|':
    case '?': case '+': case '*': case '\\': case '{':
      return true;
    default:
      return false;
  }
}
bool IsQuant(uint32_t u) { return u == '*' || u == '+' || u == '?' || u == '{'; }

// Matcher stack entry kinds.
enum : int32_t {
  kUndoCap = 1,      // node: slot (0..14 start, 15..29 end), a: old value
  kUndoCounter,      // node: loop level, a: old count
  kUndoDepth,        // a: old depth
  kBranch,           // node: the next opBranch of the choice, pos: position to restore
  kRepeatGreedy,     // node: repeat node, pos: start, a: next count to try
  kRepeatLazy,       // node: repeat node, pos: start, a: next count to try, b: highest count
  kLoopExit,         // node: opLoop, pos: position; leave the loop
  kLoopBody,         // node: opLoop, pos: position; one more iteration of a lazy loop
  kUndoLoopStart,    // node: loop level, a: old start position
  kUndoBackPos       // node: opBack node, a: old position, b: old attempt
};

}  // namespace

// ---------------------------------------------------------------------------
// Creation and settings

template <typename C>
TRegExprCore<C>::TRegExprCore() {
  ClearMatches();
  SetModifier(1, false);
  SetModifier(2, true);
  SetModifier(3, true);
  SetModifier(4, true);
  SetModifier(5, false);
  if constexpr (IsByte) {
    FSpaceChars = Lit<C>(" \t\n\r\f");
    FWordChars = kWordCharsA;
    FLineSeparators = Lit<C>("\r\n");
  } else {
    FSpaceChars = WideLit<C>(kSpaceCharsW);
    FWordChars = WideLit<C>(kWordCharsW);
    FLineSeparators = WideLit<C>(kLineSepsW);
  }
  InvertCaseFunc = [this](uint32_t u) { return InvertCase(u); };
  BuildTables();
  Str pair;
  pair.push_back(static_cast<C>('\r'));
  pair.push_back(static_cast<C>('\n'));
  SetLinePairedSeparator(pair);
  Ok = true;
  LastErrorText.clear();
  LastErrorPos = 0;
  MessageLanguage = 0;
}

template <typename C>
TRegExprCore<C>::~TRegExprCore() = default;

template <typename C>
void TRegExprCore<C>::BuildTables() {
  std::fill(std::begin(FWordSet), std::end(FWordSet), false);
  std::fill(std::begin(FSpaceSet), std::end(FSpaceSet), false);
  std::fill(std::begin(FLineSet), std::end(FLineSet), false);
  for (C c : FWordChars)
    if (static_cast<Unit>(c) < 256) FWordSet[static_cast<Unit>(c)] = true;
  for (C c : FSpaceChars)
    if (static_cast<Unit>(c) < 256) FSpaceSet[static_cast<Unit>(c)] = true;
  for (C c : FLineSeparators)
    if (static_cast<Unit>(c) < 256) FLineSet[static_cast<Unit>(c)] = true;
}

template <typename C>
bool TRegExprCore<C>::IsLineSep(uint32_t u) const {
  if (u < 256) return FLineSet[u];
  for (C c : FLineSeparators)
    if (static_cast<Unit>(c) == u) return true;
  return false;
}

template <typename C>
uint32_t TRegExprCore<C>::InvertCase(uint32_t u) const {
  // Only ASCII letters change; bytes and units from 128 on stay as they are.
  if (u >= 'a' && u <= 'z') return u - 32;
  if (u >= 'A' && u <= 'Z') return u + 32;
  return u;
}

template <typename C>
void TRegExprCore<C>::SetExpression(const Str& AExpression) {
  if (FHasExpression && FCompiled && AExpression == FExpression) return;
  FCompiled = false;
  FExpression.clear();
  FHasExpression = false;
  if (!AExpression.empty()) {
    FExpression = AExpression;
    FHasExpression = true;
    FProgram.clear();
  }
}

template <typename C>
void TRegExprCore<C>::SetModifier(int32_t AIndex, bool AValue) {
  if (AIndex < 1 || AIndex > 6) {
    Error(1013);
    return;
  }
  int32_t bit = 1 << (AIndex - 1);
  if (AValue)
    FModifiers |= bit;
  else
    FModifiers &= ~bit;
}

template <typename C>
bool TRegExprCore<C>::GetModifierBit(int32_t AIndex) {
  if (AIndex < 1 || AIndex > 6) {
    Error(1013);
    return false;
  }
  return (FModifiers & (1 << (AIndex - 1))) != 0;
}

template <typename C>
bool TRegExprCore<C>::ParseModifiersStr(const Str& AText, int32_t& AFlags) {
  bool on = true;
  for (C ch : AText) {
    uint32_t u = static_cast<Unit>(ch);
    int32_t bit = 0;
    switch (u) {
      case '-': on = false; continue;
      case 'i': case 'I': bit = modI; break;
      case 'r': case 'R': bit = modR; break;
      case 's': case 'S': bit = modS; break;
      case 'g': case 'G': bit = modG; break;
      case 'm': case 'M': bit = modM; break;
      case 'x': case 'X': bit = modX; break;
      default: return false;
    }
    if (on)
      AFlags |= bit;
    else
      AFlags &= ~bit;
  }
  return true;
}

template <typename C>
void TRegExprCore<C>::SetLinePairedSeparator(const Str& ASeparator) {
  if (ASeparator.size() == 2 && ASeparator[0] != ASeparator[1]) {
    uint32_t h = static_cast<Unit>(ASeparator[0]), t = static_cast<Unit>(ASeparator[1]);
    if (!FPairSet || FPairHead != h || FPairTail != t) {
      FPairSet = true;
      FPairHead = h;
      FPairTail = t;
      FProgram.clear();
      FCompiled = false;
    }
  } else if (ASeparator.empty()) {
    if (FPairSet) {
      FPairSet = false;
      FPairHead = FPairTail = 0;
      FProgram.clear();
      FCompiled = false;
    }
  } else {
    Error(128);
  }
}

// ---------------------------------------------------------------------------
// Errors

template <typename C>
typename TRegExprCore<C>::Str TRegExprCore<C>::ErrorMsg(int32_t AErrorID) const {
  const char* m = MessageUtf8(AErrorID, MessageLanguage == 1);
  if constexpr (IsByte)
    return qnkre::Utf8ToLatin1(m);
  else if constexpr (sizeof(C) == 4)
    return qnkre::Utf8ToUtf32(m);
  else
    return qnkre::Utf8ToUtf16(m);
}

template <typename C>
void TRegExprCore<C>::Error(int32_t AErrorID) {
  Ok = false;
  if (AErrorID == qnkre::ErrStepBudget || AErrorID == qnkre::ErrBacktrackLimit) FSpanAbort = AErrorID;
  Str m = ErrorMsg(AErrorID);
  if constexpr (IsByte)
    LastErrorText = m;
  else if constexpr (sizeof(C) == 4)
    LastErrorText = qnkre::Utf32ToUtf8(m);
  else
    LastErrorText = qnkre::Utf16ToUtf8(m);
  LastErrorPos = FCompiling ? static_cast<int32_t>(std::min<int64_t>(FParse, INT32_MAX)) : 0;
}

// ---------------------------------------------------------------------------
// Program access

template <typename C>
int32_t TRegExprCore<C>::GetI32(int32_t p) const {
  uint32_t v = 0;
  for (int k = 0; k < OffUnits; ++k) v |= static_cast<uint32_t>(FProgram[p + k]) << (k * 8 * sizeof(C));
  return static_cast<int32_t>(v);
}

template <typename C>
void TRegExprCore<C>::PutI32(int32_t p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  constexpr uint64_t mask = (uint64_t{1} << (8 * sizeof(C))) - 1u;
  for (int k = 0; k < OffUnits; ++k) FProgram[p + k] = static_cast<Unit>((u >> (k * 8 * sizeof(C))) & mask);
}

template <typename C>
int32_t TRegExprCore<C>::NextNode(int32_t p) const {
  if (FSizing || p <= 0) return 0;
  int32_t off = GetI32(p + 1);
  return off == 0 ? 0 : p + off;
}

template <typename C>
typename TRegExprCore<C>::Str TRegExprCore<C>::GetMustContain() const {
  Str r;
  for (int32_t k = 0; k < FMustContainLen; ++k) r.push_back(static_cast<C>(FProgram[FMustContain + k]));
  return r;
}

// ---------------------------------------------------------------------------
// Compiler: emitting

template <typename C>
int32_t TRegExprCore<C>::EmitNode(uint32_t op) {
  if (FSizing) {
    FSize += Hdr;
    return 1;
  }
  int32_t p = static_cast<int32_t>(FEmitPos);
  FProgram[p] = static_cast<Unit>(op);
  PutI32(p + 1, 0);
  FEmitPos += Hdr;
  return p;
}

template <typename C>
void TRegExprCore<C>::EmitC(uint32_t u) {
  if (FSizing) {
    ++FSize;
    return;
  }
  FProgram[FEmitPos++] = static_cast<Unit>(u);
}

template <typename C>
void TRegExprCore<C>::EmitI32(int32_t v) {
  if (FSizing) {
    FSize += OffUnits;
    return;
  }
  PutI32(static_cast<int32_t>(FEmitPos), v);
  FEmitPos += OffUnits;
}

template <typename C>
void TRegExprCore<C>::InsertNode(uint32_t op, int32_t at, int extraUnits) {
  int sz = Hdr + extraUnits;
  if (FSizing) {
    FSize += sz;
    return;
  }
  std::memmove(&FProgram[at + sz], &FProgram[at], (FEmitPos - at) * sizeof(Unit));
  FEmitPos += sz;
  for (int k = 0; k < sz; ++k) FProgram[at + k] = 0;
  FProgram[at] = static_cast<Unit>(op);
}

template <typename C>
void TRegExprCore<C>::Tail(int32_t p, int32_t val) {
  if (FSizing) return;
  int32_t scan = p;
  for (;;) {
    int32_t t = NextNode(scan);
    if (t == 0) break;
    scan = t;
  }
  PutI32(scan + 1, val - scan);  // negative for the loop back of opBack
}

template <typename C>
void TRegExprCore<C>::OpTail(int32_t p, int32_t val) {
  if (FSizing || p == 0 || Op(p) != opBranch) return;
  Tail(p + Hdr, val);
}

// ---------------------------------------------------------------------------
// Compiler: parsing

template <typename C>
void TRegExprCore<C>::Compile() {
  if (!FHasExpression) {
    Error(1003);
    return;
  }
  CompileProgram();
}

template <typename C>
void TRegExprCore<C>::CompileProgram() {
  FParse = 0;
  FCompiling = true;
  FProgram.clear();
  FCompiled = false;
  FFirstChar = 0;
  FAnchoredAtStart = false;
  FMustContain = FMustContainLen = 0;
  std::fill(std::begin(FFirstCharSet), std::end(FFirstCharSet), false);
  FFirstHigh = false;
  FLitAlts.clear();
  if (!FHasExpression) {
    Error(100);
    FCompiling = false;
    return;
  }
  FPatEnd = static_cast<int64_t>(FExpression.size());
  for (int64_t k = 0; k < FPatEnd; ++k)
    if (FExpression[k] == 0) {
      FPatEnd = k;
      break;
    }
  FProgModifiers = FModifiers;
  for (uint32_t u = 0; u < 256; ++u) FFold[u] = InvertCaseFunc(u);
  int flags = 0;
  bool good = true;

  // First pass: sizing.
  FCompModifiers = FModifiers;
  FParse = 0;
  FNextGroup = 1;
  FSizing = true;
  FSize = 0;
  EmitC(ProgMagic);
  if (ParseReg(false, flags) == 0) good = false;
  FSizing = false;
  if (good && FSize > INT32_MAX / 2) {
    Error(101);
    good = false;
  }

  // Second pass: emitting.
  if (good) {
    FProgram.assign(static_cast<size_t>(FSize), 0);
    FCompModifiers = FModifiers;
    FParse = 0;
    FNextGroup = 1;
    FEmitPos = 0;
    EmitC(ProgMagic);
    if (ParseReg(false, flags) == 0) good = false;
  }
  if (good) {
    {
      std::vector<uint8_t> visited(FProgram.size(), 0);
      FillFirstCharSet(1, visited, 0);
    }
    int32_t scan = 1;
    if (Op(NextNode(scan)) == opEnd) {
      scan += Hdr;
      if (Op(scan) == opExactly)
        FFirstChar = FProgram[scan + Hdr];
      else if (Op(scan) == opBol)
        FAnchoredAtStart = true;
      if (flags & 4) {
        int32_t best = 0, bestLen = 0;
        for (; scan != 0; scan = NextNode(scan)) {
          if (Op(scan) == opExactly) {
            int32_t len = 0;
            while (FProgram[scan + Hdr + len] != 0) ++len;
            if (len > 0 && len >= bestLen) {
              best = scan + Hdr;
              bestLen = len;
            }
          }
        }
        FMustContain = best;
        FMustContainLen = bestLen;
      }
    }
    FindLiteralAlternation();
    FCompiled = true;
  } else {
    FProgram.clear();
    FCompiled = false;
    FFirstChar = 0;
    std::fill(std::begin(FFirstCharSet), std::end(FFirstCharSet), false);
    FFirstHigh = false;
  }
  FCompiling = false;
}

// Recognises a program that is nothing but a top-level alternation of two or
// more non-empty plain literals and prepares the literal search for it.
template <typename C>
void TRegExprCore<C>::FindLiteralAlternation() {
  FLitAlts.clear();
  const int32_t size = static_cast<int32_t>(FProgram.size());
  auto valid = [size](int32_t p) { return p > 0 && p < size; };
  int32_t b = 1;
  if (!valid(b) || Op(b) != opBranch || !valid(NextNode(b)) || Op(NextNode(b)) != opBranch) return;
  std::vector<LitAlt> lits;
  for (; valid(b) && Op(b) == opBranch; b = NextNode(b)) {
    const int32_t body = b + Hdr;
    if (!valid(body) || Op(body) != opExactly) return;
    int32_t len = 0;
    while (body + Hdr + len < size && FProgram[body + Hdr + len] != 0) ++len;
    if (len == 0) return;
    // After the literal only the end of the alternation and of the program.
    int32_t t = NextNode(body);
    while (valid(t) && (Op(t) == opBack || Op(t) == opNothing)) t = NextNode(t);
    if (!valid(t) || Op(t) != opEnd) return;
    lits.push_back(LitAlt{body + Hdr, len});
    if (lits.size() > 4096) return;  // the matcher does as well on huge lists
  }
  // Group by the low byte of the first unit, keeping branch order in a group:
  // literals with different first units never compete at one position.
  int32_t count[256] = {};
  for (const LitAlt& l : lits) ++count[FProgram[l.at] & 0xFF];
  FLitBucket[0] = 0;
  for (int k = 0; k < 256; ++k) FLitBucket[k + 1] = FLitBucket[k] + count[k];
  FLitAlts.assign(lits.size(), LitAlt{0, 0});
  int32_t fill[256];
  std::copy(FLitBucket, FLitBucket + 256, fill);
  for (const LitAlt& l : lits) FLitAlts[fill[FProgram[l.at] & 0xFF]++] = l;
  FLitPairs.assign(65536 / 64, 0);
  for (const LitAlt& l : lits) {
    const uint32_t b0 = FProgram[l.at] & 0xFF;
    if (l.len == 1) {
      for (uint32_t b1 = 0; b1 < 256; ++b1) FLitPairs[(b0 << 8 | b1) >> 6] |= 1ULL << ((b0 << 8 | b1) & 63);
    } else {
      const uint32_t key = b0 << 8 | (FProgram[l.at + 1] & 0xFF);
      FLitPairs[key >> 6] |= 1ULL << (key & 63);
    }
  }
}

// Flags of parsed pieces.
namespace {
constexpr int fHasWidth = 1, fSimple = 2, fStartsWithStar = 4;
}

template <typename C>
int32_t TRegExprCore<C>::ParseReg(bool paren, int& flags) {
  flags = fHasWidth;
  int32_t savedMods = FCompModifiers;
  int32_t ret = 0;
  int parno = 0;
  if (paren) {
    if (FNextGroup > NSubExp - 1) {
      Error(102);
      return 0;
    }
    parno = FNextGroup++;
    ret = EmitNode(opOpen + parno);
  }
  int f = 0;
  int32_t br = ParseBranch(f);
  if (br == 0) return 0;
  if (ret != 0)
    Tail(ret, br);
  else
    ret = br;
  if (!(f & fHasWidth)) flags &= ~fHasWidth;
  flags |= f & fStartsWithStar;
  while (!PatEnded() && Cur() == '|') {
    ++FParse;
    br = ParseBranch(f);
    if (br == 0) return 0;
    Tail(ret, br);
    if (!(f & fHasWidth)) flags &= ~fHasWidth;
    flags |= f & fStartsWithStar;
  }
  int32_t ender = EmitNode(paren ? opClose + parno : opEnd);
  Tail(ret, ender);
  for (int32_t b = ret; b != 0; b = NextNode(b)) OpTail(b, ender);
  if (paren) {
    if (PatEnded() || Cur() != ')') {
      Error(103);
      return 0;
    }
    ++FParse;
  } else if (!PatEnded()) {
    Error(Cur() == ')' ? 104 : 105);
    return 0;
  }
  FCompModifiers = savedMods;
  return ret;
}

template <typename C>
int32_t TRegExprCore<C>::ParseBranch(int& flags) {
  flags = 0;
  int32_t ret = EmitNode(opBranch);
  int32_t chain = 0;
  while (!PatEnded() && Cur() != '|' && Cur() != ')') {
    int f = 0;
    int32_t latest = ParsePiece(f);
    if (latest == 0) return 0;
    flags |= f & fHasWidth;
    if (chain == 0)
      flags |= f & fStartsWithStar;
    else
      Tail(chain, latest);
    chain = latest;
  }
  if (chain == 0) EmitNode(opNothing);
  return ret;
}

template <typename C>
void TRegExprCore<C>::EmitComplexLoop(int32_t atom, int32_t min, int32_t max, bool lazy) {
  InsertNode(opLoopEntry, atom, 0);
  int32_t loop = EmitNode(lazy ? opLoopNG : opLoop);
  EmitI32(min);
  EmitI32(max);
  EmitI32(FSizing ? 0 : (atom + Hdr) - loop);
  if (FSizing) return;
  Tail(atom, loop);
  Tail(atom + Hdr, loop);
}

template <typename C>
int32_t TRegExprCore<C>::ParsePiece(int& flags) {
  int f = 0;
  int32_t ret = ParseAtom(f);
  if (ret == 0) return 0;
  uint32_t op = Cur();
  if (PatEnded() || !IsQuant(op)) {
    flags = f;
    return ret;
  }
  if (!(f & fHasWidth) && op != '?') {
    Error(106);
    flags = f;
    return ret;
  }
  bool simple = (f & fSimple) != 0;
  int64_t qpos = FParse;  // the quantifier unit
  int64_t after = qpos + 1;
  int32_t bmin = 0, bmax = 0;
  if (op == '{') {
    // "{n}", "{n,}" or "{n,m}"; anything else is no quantifier.
    int64_t p = qpos + 1;
    if (!(PatUnit(p) >= '0' && PatUnit(p) <= '9') || p >= FPatEnd) {
      flags = f;
      return ret;
    }
    int64_t d1 = p;
    while (p < FPatEnd && PatUnit(p) >= '0' && PatUnit(p) <= '9') ++p;
    int64_t e1 = p;
    int64_t d2 = -1, e2 = -1;
    if (p < FPatEnd && PatUnit(p) == ',') {
      ++p;
      d2 = p;
      while (p < FPatEnd && PatUnit(p) >= '0' && PatUnit(p) <= '9') ++p;
      e2 = p;
    }
    if (p >= FPatEnd || PatUnit(p) != '}') {
      flags = f;
      return ret;
    }
    auto readCount = [&](int64_t a, int64_t b) -> int32_t {
      if (b - a > 8) {
        FParse = a + 8;
        Error(122);
        return 0;
      }
      int32_t v = 0;
      for (int64_t k = a; k < b; ++k) v = v * 10 + static_cast<int32_t>(PatUnit(k) - '0');
      return v;
    };
    bmin = readCount(d1, e1);
    if (d2 < 0)
      bmax = bmin;
    else if (e2 == d2)
      bmax = MaxBracesArg;
    else
      bmax = readCount(d2, e2);
    FParse = p;  // at "}"
    if (bmin > bmax) {
      Error(124);
      flags = f;
      return ret;
    }
    after = p + 1;
  }
  bool lazy = PatUnit(after) == '?' && after < FPatEnd;
  bool nongreedy = lazy || !(FCompModifiers & modG);
  switch (op) {
    case '*':
      flags = fStartsWithStar;
      if (simple) {
        InsertNode(nongreedy ? opStarNG : opStar, ret, 0);
      } else if (nongreedy) {
        EmitComplexLoop(ret, 0, MaxBracesArg, true);
      } else {
        InsertNode(opBranch, ret, 0);
        int32_t back = EmitNode(opBack);
        OpTail(ret, back);
        OpTail(ret, ret);
        Tail(ret, EmitNode(opBranch));
        Tail(ret, EmitNode(opNothing));
      }
      break;
    case '+':
      flags = fHasWidth | fStartsWithStar;
      if (simple) {
        InsertNode(nongreedy ? opPlusNG : opPlus, ret, 0);
      } else if (nongreedy) {
        EmitComplexLoop(ret, 1, MaxBracesArg, true);
      } else {
        int32_t next = EmitNode(opBranch);
        Tail(ret, next);
        Tail(EmitNode(opBack), ret);
        Tail(next, EmitNode(opBranch));
        Tail(ret, EmitNode(opNothing));
      }
      break;
    case '?':
      flags = 0;
      if (nongreedy) {
        if (simple) {
          InsertNode(opBracesNG, ret, 2 * OffUnits);
          if (!FSizing) {
            PutI32(ret + Hdr, 0);
            PutI32(ret + Hdr + OffUnits, 1);
          }
        } else {
          EmitComplexLoop(ret, 0, 1, true);
        }
      } else {
        InsertNode(opBranch, ret, 0);
        Tail(ret, EmitNode(opBranch));
        int32_t next = EmitNode(opNothing);
        Tail(ret, next);
        OpTail(ret, next);
      }
      break;
    case '{':
      // A brace repeat with a maximum above 0 counts as having width, so
      // that "(a{0,2})*" and "(\s*\d{0,3})+" compile, as in every other
      // engine (they were refused with error 106, and the counter's
      // pre-filter then found nothing). Such a piece may still match
      // nothing: the matcher ends a loop whose iteration matched nothing.
      flags = 0;
      if (bmax > 0) flags |= fHasWidth | fStartsWithStar;
      if (simple) {
        InsertNode(nongreedy ? opBracesNG : opBraces, ret, 2 * OffUnits);
        if (!FSizing) {
          PutI32(ret + Hdr, bmin);
          PutI32(ret + Hdr + OffUnits, bmax);
        }
      } else {
        EmitComplexLoop(ret, bmin, bmax, nongreedy);
      }
      break;
  }
  FParse = after + (lazy ? 1 : 0);
  if (!PatEnded() && IsQuant(Cur())) Error(107);
  return ret;
}

template <typename C>
bool TRegExprCore<C>::ParseEscapedChar(uint32_t& value) {
  // FParse is at the unit after "\" (not the end).
  uint32_t u = Cur();
  ++FParse;
  switch (u) {
    case 't': value = 9; return true;
    case 'n': value = 10; return true;
    case 'r': value = 13; return true;
    case 'f': value = 12; return true;
    case 'a': value = 7; return true;
    case 'e': value = 27; return true;
    case 'x': break;
    default: value = u; return true;
  }
  value = 0;
  if (PatEnded()) {
    Error(111);
    return false;
  }
  if (Cur() == '{') {
    ++FParse;
    // The code-point engine names every character up to U+10FFFF.
    const uint32_t limit = IsByte ? 15u : sizeof(C) == 4 ? 0x10FFFu : 4095u;
    for (;;) {
      if (PatEnded()) {
        Error(111);
        return false;
      }
      uint32_t d = Cur();
      if (d == '}') {
        ++FParse;
        return true;
      }
      if (value > limit) {
        Error(112);
        ++FParse;  // go on after the offending digit
        return true;
      }
      if (!IsHexDigit(d)) Error(108);
      value = value * 16 + HexValue(d);
      ++FParse;
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (PatEnded()) {
      Error(111);
      return false;
    }
    uint32_t d = Cur();
    if (!IsHexDigit(d)) Error(108);
    value = value * 16 + HexValue(d);
    ++FParse;
  }
  return true;
}

template <typename C>
int32_t TRegExprCore<C>::EmitByteSet(const bool* set, bool negated) {
  int count = 0;
  uint32_t members[3] = {0, 0, 0};
  for (uint32_t b = 0; b < 256; ++b)
    if (set[b]) {
      if (count < 3) members[count] = b;
      ++count;
    }
  int32_t ret;
  if (count >= 1 && count <= 3) {
    ret = EmitNode(negated ? opAnyButTinySet : opAnyOfTinySet);
    for (int k = 0; k < 3; ++k) EmitC(members[k < count ? k : count - 1]);
  } else {
    ret = EmitNode(opAnyOfFullSet);
    for (int byte = 0; byte < 32; ++byte) {
      uint32_t v = 0;
      for (int bit = 0; bit < 8; ++bit) {
        bool in = set[byte * 8 + bit];
        if (negated) in = !in;
        if (in) v |= 1u << bit;
      }
      EmitC(v);
    }
  }
  return ret;
}

template <typename C>
bool TRegExprCore<C>::ParseClass(int32_t& node) {
  // FParse is just after "[".
  bool negated = false;
  if (!PatEnded() && Cur() == '^') {
    negated = true;
    ++FParse;
  }
  const bool ci = (FCompModifiers & modI) != 0;
  const bool ru = (FCompModifiers & modR) != 0;
  // Members as ranges (lo, hi); single members have lo == hi.
  std::vector<std::pair<uint32_t, uint32_t>> members;
  auto add = [&](uint32_t u) { members.emplace_back(u, u); };
  auto addStr = [&](const Str& s) {
    for (C c : s) add(static_cast<Unit>(c));
  };
  auto addW = [&](const char16_t* s) {
    for (; *s; ++s) add(*s);
  };
  if (!PatEnded() && Cur() == ']') {
    add(']');
    ++FParse;
  }
  bool canRange = false;
  uint32_t rangeStart = 0;
  while (!PatEnded() && Cur() != ']') {
    uint32_t c = Cur();
    if (c == '-' && canRange && FParse + 1 < FPatEnd && PatUnit(FParse + 1) != ']') {
      uint32_t n1 = PatUnit(FParse + 1);
      uint32_t n2 = PatUnit(FParse + 2);
      if (n1 == '\\' && FParse + 2 < FPatEnd &&
          (n2 == 'd' || n2 == 'D' || n2 == 's' || n2 == 'S' || n2 == 'w' || n2 == 'W')) {
        add('-');
        ++FParse;
        canRange = false;
        continue;
      }
      ++FParse;  // skip "-"
      uint32_t hi;
      if (Cur() == '\\') {
        ++FParse;
        if (PatEnded()) {
          Error(110);
          return false;
        }
        if (!ParseEscapedChar(hi)) return false;
      } else {
        hi = Cur();
        ++FParse;
      }
      bool special = false;
      if (ru) {
        const uint32_t sLo = IsByte ? 224 : 0x430, sHi = IsByte ? 255 : 0x44F;
        const uint32_t cLo = IsByte ? 192 : 0x410, cHi = IsByte ? 223 : 0x42F;
        auto small = [&]() {
          if constexpr (IsByte) {
            for (uint32_t b = 224; b <= 229; ++b) add(b);
            add(184);
            for (uint32_t b = 230; b <= 255; ++b) add(b);
          } else {
            addW(kRuSmallW);
          }
        };
        auto caps = [&]() {
          if constexpr (IsByte) {
            for (uint32_t b = 192; b <= 197; ++b) add(b);
            add(168);
            for (uint32_t b = 198; b <= 223; ++b) add(b);
          } else {
            addW(kRuCapsW);
          }
        };
        if (rangeStart == sLo && hi == sHi) {
          small();
          special = true;
        } else if (rangeStart == cLo && hi == cHi) {
          caps();
          special = true;
        } else if (rangeStart == sLo && hi == cHi) {
          small();
          caps();
          special = true;
        }
      }
      if (!special) {
        if (hi < rangeStart) {
          Error(109);
          return false;
        }
        if (hi > rangeStart) members.emplace_back(rangeStart + 1, hi);
      }
      canRange = false;
      continue;
    }
    if (c == '\\') {
      ++FParse;
      if (PatEnded()) {
        Error(110);
        return false;
      }
      uint32_t e = Cur();
      if (e == 'd') {
        for (uint32_t d = '0'; d <= '9'; ++d) add(d);
        ++FParse;
        canRange = false;
        continue;
      }
      if (e == 's') {
        addStr(FSpaceChars);
        ++FParse;
        canRange = false;
        continue;
      }
      if (e == 'w') {
        addStr(FWordChars);
        ++FParse;
        canRange = false;
        continue;
      }
      uint32_t v;
      if (!ParseEscapedChar(v)) return false;
      add(v);
      rangeStart = v;
      canRange = true;
      continue;
    }
    add(c);
    rangeStart = c;
    canRange = true;
    ++FParse;
  }
  if (PatEnded()) {
    Error(113);
    return false;
  }
  ++FParse;  // "]"
  if constexpr (IsByte) {
    bool set[256] = {};
    for (auto [lo, hi] : members)
      for (uint32_t u = lo; u <= hi && u < 256; ++u) {
        set[u] = true;
        if (ci) set[InvertCaseFunc(u) & 0xFF] = true;
      }
    node = EmitByteSet(set, negated);
  } else {
    node = EmitNode(ci ? (negated ? opAnyButCI : opAnyOfCI) : (negated ? opAnyBut : opAnyOf));
    // The operand lists the members as pairs of units (first, last), ended by
    // a 0 unit. No input unit before the end is 0, so 0 is left out of every
    // pair (it would end the list and can never match anyway).
    for (auto [lo, hi] : members) {
      if (lo == 0) lo = 1;
      if (hi < lo) continue;
      EmitC(lo);
      EmitC(hi);
    }
    EmitC(0);
  }
  return true;
}

template <typename C>
int32_t TRegExprCore<C>::ParseAtom(int& flags) {
  flags = 0;
  if (PatEnded()) {
    Error(114);
    return 0;
  }
  uint32_t c = Cur();
  const bool x = (FCompModifiers & modX) != 0;
  const bool ci = (FCompModifiers & modI) != 0;
  int32_t ret = 0;
  switch (c) {
    case '|':
    case ')':
      Error(114);
      return 0;
    case '^':
      ++FParse;
      return EmitNode(((FCompModifiers & modM) && (!FLineSeparators.empty() || FPairSet)) ? opBolML : opBol);
    case '$':
      ++FParse;
      return EmitNode(((FCompModifiers & modM) && (!FLineSeparators.empty() || FPairSet)) ? opEolML : opEol);
    case '.':
      ++FParse;
      if (FCompModifiers & modS) {
        flags = fHasWidth | fSimple;
        return EmitNode(opAny);
      }
      flags = fHasWidth;
      return EmitNode(opAnyML);
    case '[':
      ++FParse;
      if (!ParseClass(ret)) return 0;
      flags = fHasWidth | fSimple;
      return ret;
    case '(':
      ++FParse;
      if (Cur() == '?' && FParse < FPatEnd) {
        if (PatUnit(FParse + 1) == '#' && FParse + 1 < FPatEnd) {
          FParse += 2;
          while (!PatEnded() && Cur() != ')') ++FParse;
          if (PatEnded()) {
            Error(125);
            return 0;
          }
          ++FParse;
          return EmitNode(opComment);
        }
        ++FParse;
        int64_t start = FParse;
        while (!PatEnded() && Cur() != ')') ++FParse;
        if (PatEnded()) {
          Error(127);
          return 0;
        }
        Str text = FExpression.substr(static_cast<size_t>(start), static_cast<size_t>(FParse - start));
        int32_t mods = FCompModifiers;
        if (!ParseModifiersStr(text, mods)) {
          Error(127);
          return 0;
        }
        FCompModifiers = mods;
        ++FParse;
        return EmitNode(opComment);
      } else {
        int f = 0;
        ret = ParseReg(true, f);
        if (ret == 0) return 0;
        flags = f & (fHasWidth | fStartsWithStar);
        return ret;
      }
    case '*':
    case '+':
    case '?':
      Error(115);
      return 0;
    case '\\': {
      ++FParse;
      if (PatEnded()) {
        Error(116);
        return 0;
      }
      uint32_t e = Cur();
      if (e >= '1' && e <= '9') {
        ++FParse;
        ret = EmitNode(ci ? opBackRefCI : opBackRef);
        EmitC(e - '0');
        flags = fHasWidth | fSimple;
        return ret;
      }
      switch (e) {
        case 'A': ++FParse; return EmitNode(opBol);
        case 'Z': ++FParse; return EmitNode(opEol);
        case 'b': ++FParse; return EmitNode(opBound);
        case 'B': ++FParse; return EmitNode(opNotBound);
        case 'd': ++FParse; flags = fHasWidth | fSimple; return EmitNode(opDigit);
        case 'D': ++FParse; flags = fHasWidth | fSimple; return EmitNode(opNotDigit);
        case 'w': case 'W': case 's': case 'S':
          ++FParse;
          flags = fHasWidth | fSimple;
          if constexpr (IsByte) {
            bool set[256] = {};
            for (C ch : (e == 'w' || e == 'W') ? FWordChars : FSpaceChars) set[static_cast<Unit>(ch)] = true;
            return EmitByteSet(set, e == 'W' || e == 'S');
          } else {
            return EmitNode(e == 'w' ? opWordChar : e == 'W' ? opNotWordChar : e == 's' ? opSpace : opNotSpace);
          }
        default: {
          uint32_t v;
          if (!ParseEscapedChar(v)) return 0;
          ret = EmitNode(ci ? opExactlyCI : opExactly);
          EmitC(v);
          EmitC(0);
          flags = fHasWidth | fSimple;
          return ret;
        }
      }
    }
    default:
      break;
  }
  if (x && c == '#') {
    while (!PatEnded() && Cur() != '\r' && Cur() != '\n') ++FParse;
    while (!PatEnded() && (Cur() == '\r' || Cur() == '\n')) ++FParse;
    return EmitNode(opComment);
  }
  if (x && IsBlank(c)) {
    while (!PatEnded() && IsBlank(Cur())) ++FParse;
    return EmitNode(opComment);
  }
  // A literal run up to the next metacharacter.
  int64_t p = FParse + (c == '{' ? 1 : 0);
  while (p < FPatEnd && !IsMeta(PatUnit(p))) ++p;
  int64_t len = p - FParse;
  if (len > 1 && p < FPatEnd && IsQuant(PatUnit(p))) --len;
  flags = fHasWidth | (len == 1 ? fSimple : 0);
  ret = EmitNode(ci ? opExactlyCI : opExactly);
  while (len > 0 && (!x || Cur() != '#')) {
    if (!x || !IsBlank(Cur())) EmitC(Cur());
    ++FParse;
    --len;
  }
  EmitC(0);
  return ret;
}

// ---------------------------------------------------------------------------
// First-byte set of the byte engine

template <typename C>
void TRegExprCore<C>::FillFirstCharSet(int32_t node, std::vector<uint8_t>& visited, int depth) {
  // Units from 256 on (UTF-16 engine) are summed up by one flag.
  auto all = [&]() {
    std::fill(std::begin(FFirstCharSet), std::end(FFirstCharSet), true);
    FFirstHigh = true;
  };
  auto add = [&](uint32_t u) {
    if (u < 256)
      FFirstCharSet[u] = true;
    else
      FFirstHigh = true;
  };
  if (depth > 200) {  // deeply nested choices: give up narrowing
    all();
    return;
  }
  int32_t scan = node;
  while (scan > 0 && scan < static_cast<int32_t>(FProgram.size())) {
    if (visited[scan]) return;  // already walked (or being walked): adds nothing new
    visited[scan] = 1;
    uint32_t op = Op(scan);
    int32_t next = NextNode(scan);
    switch (op) {
      case opEnd: case opAny: case opAnyML: case opBackRef: case opBackRefCI:
        all();
        return;
      case opBol: case opBolML: case opBound: case opNotBound: case opNothing: case opComment: case opBack:
        scan = next;
        break;
      case opEol:
        FFirstCharSet[0] = true;
        return;
      case opEolML:
        // The node itself says that "$" was compiled under m, also when an
        // inline "(?m)" switched it on: its line ends are possible starts.
        // Looking at the object's modifiers instead left them out for
        // "(?m)$", which then found its first match only at the input's end
        // and "(?m)^$" or "(?m)$\n" none at all.
        FFirstCharSet[0] = true;
        for (C c : FLineSeparators) add(static_cast<Unit>(c));
        return;
      case opDigit:
        for (int d = '0'; d <= '9'; ++d) FFirstCharSet[d] = true;
        return;
      case opNotDigit:
        for (int b = 0; b < 256; ++b)
          if (b < '0' || b > '9') FFirstCharSet[b] = true;
        FFirstHigh = true;
        return;
      case opExactly:
        add(FProgram[scan + Hdr]);
        return;
      case opExactlyCI:
        add(FProgram[scan + Hdr]);
        add(InvertCaseFunc(FProgram[scan + Hdr]));
        return;
      case opAnyOf: case opAnyOfCI:
        for (int32_t p = scan + Hdr; FProgram[p] != 0; p += 2) {
          uint32_t lo = FProgram[p], hi = FProgram[p + 1];
          if (hi >= 256) FFirstHigh = true;
          for (uint32_t u = lo; u <= hi && u < 256; ++u) {
            add(u);
            if (op == opAnyOfCI) add(InvertCaseFunc(u));
          }
        }
        if (op == opAnyOfCI) FFirstHigh = true;  // a case inverse may lie anywhere
        return;
      case opAnyBut: case opAnyButCI: case opNotWordChar: case opNotSpace:
        all();
        return;
      case opWordChar:
        for (int b = 0; b < 256; ++b)
          if (FWordSet[b]) FFirstCharSet[b] = true;
        return;
      case opSpace:
        for (int b = 0; b < 256; ++b)
          if (FSpaceSet[b]) FFirstCharSet[b] = true;
        return;
      case opAnyOfTinySet:
        for (int k = 0; k < 3; ++k) FFirstCharSet[FProgram[scan + Hdr + k] & 0xFF] = true;
        return;
      case opAnyButTinySet:
        for (uint32_t b = 0; b < 256; ++b)
          if (b != FProgram[scan + Hdr] && b != FProgram[scan + Hdr + 1] && b != FProgram[scan + Hdr + 2])
            FFirstCharSet[b] = true;
        return;
      case opAnyOfFullSet:
        for (int b = 0; b < 256; ++b)
          if (FProgram[scan + Hdr + b / 8] & (1u << (b % 8))) FFirstCharSet[b] = true;
        return;
      case opLoopEntry:
        scan = next;
        break;
      case opBranch:
        if (Op(next) != opBranch) {
          scan += Hdr;
        } else {
          for (int32_t b = scan; b != 0 && Op(b) == opBranch; b = NextNode(b))
            FillFirstCharSet(b + Hdr, visited, depth + 1);
          return;
        }
        break;
      case opStar: case opStarNG:
        FillFirstCharSet(scan + Hdr, visited, depth + 1);
        scan = next;
        break;
      case opPlus: case opPlusNG:
        FillFirstCharSet(scan + Hdr, visited, depth + 1);
        return;
      case opBraces: case opBracesNG:
        FillFirstCharSet(scan + Hdr + 2 * OffUnits, visited, depth + 1);
        if (GetI32(scan + Hdr) > 0) return;
        scan = next;
        break;
      case opLoop: case opLoopNG:
        // The node after the loop may come first also when the minimum is
        // above 0: a body with a brace repeat ("(a{0,2})+?b") may match
        // nothing in its required iterations, and leaving the node after it
        // out skipped every start position where only that node matches.
        FillFirstCharSet(scan + GetI32(scan + Hdr + 2 * OffUnits), visited, depth + 1);
        FillFirstCharSet(next, visited, depth + 1);
        return;
      default:
        if (op >= opOpen + 1 && op <= opOpen + 14) {
          scan = next;
          break;
        }
        if (op >= opClose + 1 && op <= opClose + 14) {
          scan = next;
          break;
        }
        Error(1001);
        return;
    }
  }
}

// ---------------------------------------------------------------------------
// Searching

template <typename C>
void TRegExprCore<C>::ClearMatches() {
  for (int k = 0; k < NSubExp; ++k) FMatchStart[k] = FMatchEnd[k] = -1;
}

template <typename C>
void TRegExprCore<C>::SetInput(const Str& AInput) {
  ClearMatches();
  FInput = AInput;
  FHasInput = true;
  size_t z = FInput.find(static_cast<C>(0));
  FInputLen = static_cast<int64_t>(z == Str::npos ? FInput.size() : z);
}

template <typename C>
void TRegExprCore<C>::ClearInput() {
  ClearMatches();
  Str().swap(FInput);
  FHasInput = false;
  FInputLen = 0;
  std::vector<Frame>().swap(FStack);
}

template <typename C>
bool TRegExprCore<C>::IsProgramOk() {
  if (FModifiers != FProgModifiers) {
    FProgram.clear();
    FCompiled = false;
  }
  if (FProgram.empty()) Compile();
  if (FProgram.empty()) return false;
  if (FProgram[0] != ProgMagic) {
    Error(1004);
    return false;
  }
  return true;
}

template <typename C>
bool TRegExprCore<C>::Exec(const Str& AInput) {
  SetInput(AInput);
  return ExecFrom(1);
}

template <typename C>
bool TRegExprCore<C>::ExecWhole(const Str& AInput) {
  SetInput(AInput);
  FWhole = true;
  const bool result = ExecFrom(1);
  FWhole = false;
  return result;
}

template <typename C>
bool TRegExprCore<C>::ExecNext() {
  if (FMatchStart[0] < 0 || FMatchEnd[0] < 0) {
    Error(1007);
    return false;
  }
  int64_t offset = FMatchEnd[0] + 1;
  if (FMatchEnd[0] == FMatchStart[0]) {
    // Step over one whole character after an empty match: never into the
    // middle of a surrogate pair or a UTF-8 sequence.
    int64_t p = FMatchEnd[0];
    int64_t step = 1;
    if (p < FInputLen) {
      uint32_t u = InUnit(p);
      if constexpr (IsByte) {
        if (u >= 0xC0 && u < 0xF8) {
          while (step < 4 && p + step < FInputLen && (InUnit(p + step) & 0xC0) == 0x80) ++step;
        }
      } else if constexpr (sizeof(C) == 2) {
        if (u >= 0xD800 && u <= 0xDBFF && p + 1 < FInputLen && InUnit(p + 1) >= 0xDC00 && InUnit(p + 1) <= 0xDFFF)
          step = 2;
      }
    }
    offset += step;
  }
  return ExecFrom(offset);
}

template <typename C>
bool TRegExprCore<C>::ExecFrom(int64_t AOffset) {
  ClearMatches();
  if (!IsProgramOk()) return false;
  if (!FHasInput) {
    Error(1005);
    return false;
  }
  const int64_t n = FInputLen;
  if (AOffset < 1) {
    Error(1006);
    return false;
  }
  if (AOffset > n + 1) return false;
  int64_t start = AOffset - 1;
  if (!FSpan) {
    FSteps = 0;
    FBudget = FStepBudget;
  }
  // A budget of 0 or less (an exhausted caller's scope) leaves no room at all.
  FStartAllowance = FStepBudget > 0 ? qnkre::StepsPerStart + 2 * static_cast<int64_t>(FProgram.size()) : 0;
  FAborted = false;
  if (FMustContainLen > 0) {
    const Unit* lit = &FProgram[FMustContain];
    bool found = false;
    for (int64_t p = start; p + FMustContainLen <= n; ++p) {
      if (InUnit(p) != lit[0]) continue;
      int32_t k = 1;
      while (k < FMustContainLen && InUnit(p + k) == lit[k]) ++k;
      if (k == FMustContainLen) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  FLoopDepth = 0;
  bool result = false;
  if (FWhole) {
    FBudget += FStartAllowance;
    result = start == 0 && MatchAt(start);
  } else if (!FLitAlts.empty()) {
    result = ExecLiteralAlternation(start);
  } else if (FAnchoredAtStart) {
    FBudget += FStartAllowance;
    result = MatchAt(start);
  } else if (FFirstChar != 0) {
    for (int64_t p = start; p < n; ++p) {
      if (InUnit(p) != FFirstChar) continue;
      FBudget += FStartAllowance;
      if (MatchAt(p)) {
        result = true;
        break;
      }
      ClearMatches();
      if (FAborted) break;
    }
  } else {
    for (int64_t p = start; p <= n; ++p) {
      uint32_t u = InUnit(p);
      if (u < 256 ? !FFirstCharSet[u] : !FFirstHigh) continue;
      FBudget += FStartAllowance;
      if (MatchAt(p)) {
        result = true;
        break;
      }
      ClearMatches();
      if (FAborted) break;
    }
  }
  if (!result) ClearMatches();
  if (FStack.capacity() > (1u << 16))
    std::vector<Frame>().swap(FStack);  // give back the memory of a deep search
  else
    FStack.clear();
  return result;
}

// The leftmost match of a literal alternation, from unit index AStart: at each
// position the first branch (in pattern order) whose literal is there wins, as
// in the matcher. Each literal tried counts as two steps of the budget (the
// matcher's branch and literal nodes).
template <typename C>
bool TRegExprCore<C>::ExecLiteralAlternation(int64_t AStart) {
  const int64_t n = FInputLen;
  const Unit* in = reinterpret_cast<const Unit*>(FInput.data());
  const uint64_t* pairs = FLitPairs.data();
  const Unit* prog = FProgram.data();
  for (int64_t p = AStart; p < n; ++p) {
    const uint32_t b0 = static_cast<uint32_t>(in[p]) & 0xFF;
    if (FLitBucket[b0] == FLitBucket[b0 + 1]) continue;
    if (p + 1 < n) {
      const uint32_t key = b0 << 8 | (static_cast<uint32_t>(in[p + 1]) & 0xFF);
      if (!(pairs[key >> 6] >> (key & 63) & 1)) continue;
    }
    FBudget += FStartAllowance;
    for (int32_t k = FLitBucket[b0]; k < FLitBucket[b0 + 1]; ++k) {
      const LitAlt& l = FLitAlts[k];
      FSteps += 2;
      if (l.len > n - p) continue;
      const Unit* lit = prog + l.at;
      int32_t j = 0;
      while (j < l.len && in[p + j] == lit[j]) ++j;
      if (j == l.len) {
        FMatchStart[0] = p;
        FMatchEnd[0] = p + l.len;
        return true;
      }
    }
    if (FSteps > FBudget) {
      FAborted = true;
      Error(qnkre::ErrStepBudget);
      return false;
    }
  }
  return false;
}

template <typename C>
bool TRegExprCore<C>::Push(int32_t kind, int32_t node, int64_t pos, int64_t a, int64_t b) {
  if (static_cast<int64_t>(FStack.size()) >= FBacktrackLimit) {
    if (!FAborted) {
      FAborted = true;
      Error(ErrBacktrackLimit);
    }
    return false;
  }
  FStack.push_back(Frame{kind, node, pos, a, b});
  return true;
}

template <typename C>
bool TRegExprCore<C>::UnitMatchesSimple(int32_t node, uint32_t u) const {
  switch (Op(node)) {
    case opAny: return true;
    case opExactly: return FProgram[node + Hdr] == u;
    case opExactlyCI: {
      uint32_t l = FProgram[node + Hdr];
      return l == u || Fold(l) == u;
    }
    case opAnyOf: case opAnyBut: case opAnyOfCI: case opAnyButCI: {
      uint32_t op = Op(node);
      bool ci = op == opAnyOfCI || op == opAnyButCI;
      uint32_t fu = ci ? Fold(u) : u;
      bool in = false;
      for (int32_t p = node + Hdr; FProgram[p] != 0; p += 2) {
        uint32_t lo = FProgram[p], hi = FProgram[p + 1];
        if ((u >= lo && u <= hi) || (ci && fu >= lo && fu <= hi)) {
          in = true;
          break;
        }
      }
      return (op == opAnyOf || op == opAnyOfCI) ? in : !in;
    }
    case opDigit: return u >= '0' && u <= '9';
    case opNotDigit: return !(u >= '0' && u <= '9');
    case opWordChar: return IsWordUnit(u);
    case opNotWordChar: return !IsWordUnit(u);
    case opSpace: return IsSpaceUnit(u);
    case opNotSpace: return !IsSpaceUnit(u);
    case opAnyOfTinySet:
      return u == FProgram[node + Hdr] || u == FProgram[node + Hdr + 1] || u == FProgram[node + Hdr + 2];
    case opAnyButTinySet:
      return !(u == FProgram[node + Hdr] || u == FProgram[node + Hdr + 1] || u == FProgram[node + Hdr + 2]);
    case opAnyOfFullSet:
      return u < 256 && (FProgram[node + Hdr + u / 8] & (1u << (u % 8))) != 0;
    default:
      return false;
  }
}

template <typename C>
int64_t TRegExprCore<C>::RepeatSimple(int32_t node, int64_t max, int64_t& width) {
  width = 1;
  const int64_t n = FInputLen;
  uint32_t op = Op(node);
  if (op == opBackRef || op == opBackRefCI) {
    int g = FProgram[node + Hdr];
    int64_t s = FMatchStart[g], e = FMatchEnd[g];
    if (s < 0 || e < 0 || e < s) {
      width = 1;
      return 0;
    }
    width = e - s;
    if (width == 0) return -1;  // an empty capture repeats without moving
    int64_t count = 0;
    while (count < max && FPos + width <= n) {
      int64_t k = 0;
      for (; k < width; ++k) {
        uint32_t cu = InUnit(s + k), iu = InUnit(FPos + k);
        if (cu != iu && !(op == opBackRefCI && Fold(cu) == iu)) break;
      }
      if (k < width) break;
      FPos += width;
      ++count;
    }
    FSteps += count * width;
    return count;
  }
  int64_t limit = std::min<int64_t>(max, n - FPos);
  int64_t count = 0;
  switch (op) {
    case opAny:
      count = limit;
      break;
    case opExactly: {
      uint32_t l = FProgram[node + Hdr];
      while (count < limit && InUnit(FPos + count) == l) ++count;
      break;
    }
    case opDigit:
      while (count < limit) {
        uint32_t u = InUnit(FPos + count);
        if (u < '0' || u > '9') break;
        ++count;
      }
      break;
    case opWordChar:
      while (count < limit && IsWordUnit(InUnit(FPos + count))) ++count;
      break;
    case opAnyOfFullSet: {
      const Unit* set = &FProgram[node + Hdr];
      while (count < limit) {
        uint32_t u = InUnit(FPos + count);
        if (u >= 256 || !(set[u / 8] & (1u << (u % 8)))) break;
        ++count;
      }
      break;
    }
    case opExactlyCI: case opAnyOf: case opAnyBut: case opAnyOfCI: case opAnyButCI: case opNotDigit:
    case opNotWordChar: case opSpace: case opNotSpace: case opAnyOfTinySet: case opAnyButTinySet:
      while (count < limit && UnitMatchesSimple(node, InUnit(FPos + count))) ++count;
      break;
    default:
      Error(1000);
      return 0;
  }
  FPos += count;
  FSteps += count;  // long sweeps count towards the step budget
  return count;
}

template <typename C>
bool TRegExprCore<C>::MatchAt(int64_t start) {
  FStack.clear();
  FPos = start;
  FLoopDepth = 0;
  ++FAttempt;
  const int64_t n = FInputLen;
  const int32_t progSize = static_cast<int32_t>(FProgram.size());
  int32_t scan = 1;

  // Repeat helpers: try counts of a simple repeat from `count` (downwards when
  // greedy, upwards when lazy) and continue with the node after the repeat.
  auto repeatInfo = [&](int32_t node, int64_t& min, int64_t& max, int32_t& operand, int64_t& la) {
    uint32_t op = Op(node);
    operand = node + Hdr;
    if (op == opStar || op == opStarNG) {
      min = 0;
      max = 2147483647;
    } else if (op == opPlus || op == opPlusNG) {
      min = 1;
      max = 2147483647;
    } else {
      min = GetI32(node + Hdr);
      max = GetI32(node + Hdr + OffUnits);
      operand = node + Hdr + 2 * OffUnits;
    }
    int32_t next = NextNode(node);
    la = (next > 0 && Op(next) == opExactly) ? static_cast<int64_t>(FProgram[next + Hdr]) : -1;
  };
  auto backrefWidth = [&](int32_t operand) -> int64_t {
    uint32_t op = Op(operand);
    if (op != opBackRef && op != opBackRefCI) return 1;
    int g = FProgram[operand + Hdr];
    if (FMatchStart[g] < 0 || FMatchEnd[g] < FMatchStart[g]) return 1;
    return FMatchEnd[g] - FMatchStart[g];
  };
  // Returns true when a count was chosen (FPos and scan set), false on failure.
  auto tryGreedy = [&](int32_t node, int64_t rstart, int64_t count) -> bool {
    int64_t min, max, la;
    int32_t operand;
    repeatInfo(node, min, max, operand, la);
    int64_t width = backrefWidth(operand);
    for (; count >= min; --count) {
      ++FSteps;
      int64_t p = rstart + count * width;
      if (la < 0 || (p <= n && InUnit(p) == la)) {
        if (count - 1 >= min && !Push(kRepeatGreedy, node, rstart, count - 1)) return false;
        FPos = p;
        scan = NextNode(node);
        return true;
      }
    }
    return false;
  };
  auto tryLazy = [&](int32_t node, int64_t rstart, int64_t count, int64_t top) -> bool {
    int64_t min, max, la;
    int32_t operand;
    repeatInfo(node, min, max, operand, la);
    int64_t width = backrefWidth(operand);
    for (; count <= top; ++count) {
      ++FSteps;
      int64_t p = rstart + count * width;
      if (la < 0 || (p <= n && InUnit(p) == la)) {
        if (count + 1 <= top && !Push(kRepeatLazy, node, rstart, count + 1, top)) return false;
        FPos = p;
        scan = NextNode(node);
        return true;
      }
    }
    return false;
  };
  auto setCap = [&](int slot, int64_t value) -> bool {
    int64_t* arr = slot < NSubExp ? FMatchStart : FMatchEnd;
    int idx = slot < NSubExp ? slot : slot - NSubExp;
    if (!Push(kUndoCap, slot, 0, arr[idx])) return false;
    arr[idx] = value;
    return true;
  };
  auto setCounter = [&](int level, int32_t value) -> bool {
    if (!Push(kUndoCounter, level, 0, FLoopCounters[level])) return false;
    FLoopCounters[level] = value;
    return true;
  };
  auto setDepth = [&](int32_t value) -> bool {
    if (!Push(kUndoDepth, 0, 0, FLoopDepth)) return false;
    FLoopDepth = value;
    return true;
  };
  // Starts an iteration of the complex loop at the current depth.
  auto startIteration = [&]() -> bool {
    if (!Push(kUndoLoopStart, FLoopDepth, 0, FLoopStarts[FLoopDepth])) return false;
    FLoopStarts[FLoopDepth] = FPos;
    return true;
  };
  // An iteration of a loop that ended where it began matched nothing, and
  // every further one starts where it started, with the same groups. Without
  // a rule for it a loop over a piece that can match nothing ("(a{0,2})*")
  // ran until the step budget was spent.
  auto emptyIteration = [&](int32_t c, int32_t min) { return c > 0 && c >= min && FLoopStarts[FLoopDepth] == FPos; };
  // The count of the iteration that follows iteration c of a loop with
  // maximum max (c < max), or 0 when the loop ends instead. After an
  // iteration that matched nothing, an unbounded loop ("*", "+", "{n,}")
  // ends. A bounded loop counts the iterations up to its maximum as done,
  // each the same empty one, and runs its last iteration, as counting them
  // one by one would: "(a{0,1}?){0,2}$" on "a" takes the "a" in its second
  // iteration, after an empty first one. Ending the bounded loop as well
  // gave other groups (the "a" in the first iteration and an empty second
  // one) and for some patterns another match. Counting the iterations one
  // by one costs steps in proportion to the maximum, which a maximum such
  // as 99999999 cannot afford under the step budget; the jump costs the
  // steps of one iteration.
  // What the jump leaves out are the tries in which one of the skipped
  // iterations takes text by a way of the piece tried after its empty way,
  // with fewer iterations left behind it. They give another match only for
  // a piece whose empty way is not its first one: "(ab|b{0,1}?|a){0,4}"
  // followed by "(b|$)" takes all of "aaba", where counting the iterations
  // one by one runs out of them after "aab".
  auto nextIteration = [&](int32_t c, int32_t min, int32_t max) -> int32_t {
    if (!emptyIteration(c, min)) return c + 1;
    return max < MaxBracesArg ? max : 0;
  };

  for (;;) {
    // Forward: run nodes until the end of the program or a failure.
    bool failed = false;
    while (!failed) {
      if (++FSteps > FBudget) {
        if (!FAborted) {
          FAborted = true;
          Error(ErrStepBudget);
        }
        return false;
      }
      if (scan <= 0 || scan >= progSize) {
        Error(1002);
        failed = true;
        break;
      }
      uint32_t op = Op(scan);
      int32_t next = NextNode(scan);
      switch (op) {
        case opEnd:
          // A whole-input search takes only a match that reaches the end;
          // any other way through the program is backtracked.
          if (FWhole && FPos != n) {
            failed = true;
            break;
          }
          FMatchStart[0] = start;
          FMatchEnd[0] = FPos;
          return true;
        case opBol:
          if (FPos != 0) failed = true; else scan = next;
          break;
        case opEol:
          if (FPos != n) failed = true; else scan = next;
          break;
        case opBolML: {
          if (FPos == 0) {
            scan = next;
            break;
          }
          uint32_t p = InUnit(FPos - 1);
          if (FPairSet && p == FPairTail && FPos - 2 >= 0 && InUnit(FPos - 2) == FPairHead) {
            scan = next;
            break;
          }
          if (FPairSet && p == FPairHead && FPos < n && InUnit(FPos) == FPairTail) failed = true;
          else if (!IsLineSep(p)) failed = true;
          else scan = next;
          break;
        }
        case opEolML: {
          if (FPos == n) {
            scan = next;
            break;
          }
          uint32_t u = InUnit(FPos);
          if (FPairSet && u == FPairHead && FPos + 1 < n && InUnit(FPos + 1) == FPairTail) {
            scan = next;
            break;
          }
          if (FPairSet && u == FPairTail && FPos > 0 && InUnit(FPos - 1) == FPairHead) failed = true;
          else if (!IsLineSep(u)) failed = true;
          else scan = next;
          break;
        }
        case opAny:
          if (FPos >= n) failed = true; else { ++FPos; scan = next; }
          break;
        case opAnyML: {
          if (FPos >= n) {
            failed = true;
            break;
          }
          uint32_t u = InUnit(FPos);
          if ((FPairSet && u == FPairHead && FPos + 1 < n && InUnit(FPos + 1) == FPairTail) || IsLineSep(u)) {
            failed = true;
            break;
          }
          ++FPos;
          scan = next;
          break;
        }
        case opAnyOf: case opAnyBut: case opAnyOfCI: case opAnyButCI: case opDigit: case opNotDigit:
        case opWordChar: case opNotWordChar: case opSpace: case opNotSpace: case opAnyOfTinySet:
        case opAnyButTinySet: case opAnyOfFullSet:
          if (FPos >= n || !UnitMatchesSimple(scan, InUnit(FPos))) failed = true;
          else { ++FPos; scan = next; }
          break;
        case opExactly: case opExactlyCI: {
          int32_t lp = scan + Hdr;
          if (FProgram[lp] == 0) {  // an empty literal (from "\x00") never matches
            failed = true;
            break;
          }
          int64_t p = FPos;
          for (; FProgram[lp] != 0; ++lp, ++p) {
            uint32_t l = FProgram[lp];
            if (p >= n) {
              failed = true;
              break;
            }
            uint32_t u = InUnit(p);
            if (u != l && !(op == opExactlyCI && Fold(l) == u)) {
              failed = true;
              break;
            }
          }
          if (!failed) {
            FPos = p;
            scan = next;
          }
          break;
        }
        case opBound: case opNotBound: {
          bool before = FPos > 0 && IsWordUnit(InUnit(FPos - 1));
          bool cur = FPos < n && IsWordUnit(InUnit(FPos));
          bool bound = before != cur;
          if ((op == opBound) != bound) failed = true; else scan = next;
          break;
        }
        case opNothing: case opComment:
          scan = next;
          break;
        case opBack: {
          // The back jump of a greedy "*" or "+" over a group. When the
          // position has not moved since the last jump back, the iteration
          // just ended matched nothing, and the loop ends: "*" takes its way
          // out (the second branch after the one the jump leads to), "+"
          // fails here so that its way out, the choice made just before,
          // is taken.
          if (FBackPos.size() != static_cast<size_t>(progSize)) FBackPos.assign(progSize, {0, -1});
          const auto& last = FBackPos[scan];
          if (last.first == FAttempt && last.second == FPos) {
            if (next > 0 && Op(next) == opBranch && NextNode(next) > 0) {
              scan = NextNode(next) + Hdr;
            } else {
              failed = true;
            }
            break;
          }
          if (!Push(kUndoBackPos, scan, 0, last.second, static_cast<int64_t>(last.first))) return false;
          FBackPos[scan] = {FAttempt, FPos};
          scan = next;
          break;
        }
        case opBranch:
          if (next <= 0 || Op(next) != opBranch) {
            scan += Hdr;
          } else {
            if (!Push(kBranch, next, FPos)) return false;
            scan += Hdr;
          }
          break;
        case opBackRef: case opBackRefCI: {
          int g = FProgram[scan + Hdr];
          int64_t s = FMatchStart[g], e = FMatchEnd[g];
          if (s < 0 || e < 0 || e < s) {
            failed = true;
            break;
          }
          int64_t len = e - s;
          if (FPos + len > n) {
            failed = true;
            break;
          }
          FSteps += len;
          for (int64_t k = 0; k < len; ++k) {
            uint32_t cu = InUnit(s + k), iu = InUnit(FPos + k);
            if (cu != iu && !(op == opBackRefCI && Fold(cu) == iu)) {
              failed = true;
              break;
            }
          }
          if (!failed) {
            FPos += len;
            scan = next;
          }
          break;
        }
        case opStar: case opPlus: case opBraces: case opStarNG: case opPlusNG: case opBracesNG: {
          int64_t min, max, la;
          int32_t operand;
          repeatInfo(scan, min, max, operand, la);
          int64_t rstart = FPos;
          int64_t width = 1;
          int64_t count = RepeatSimple(operand, max, width);
          if (count < 0) count = min;  // an empty capture: every count ends at the same place
          if (FAborted) return false;
          if (FSteps > FBudget) {
            FAborted = true;
            Error(ErrStepBudget);
            return false;
          }
          bool greedy = op == opStar || op == opPlus || op == opBraces;
          FPos = rstart;
          if (greedy ? !tryGreedy(scan, rstart, count) : !tryLazy(scan, rstart, min, count)) {
            if (FAborted) return false;
            failed = true;
          }
          break;
        }
        case opLoopEntry: {
          if (FLoopDepth + 1 > LoopMax) {
            Error(1014);
            failed = true;
            break;
          }
          if (!setDepth(FLoopDepth + 1) || !setCounter(FLoopDepth, 0)) return false;
          scan = next;
          break;
        }
        case opLoop: case opLoopNG: {
          if (FLoopDepth < 1) {
            Error(1015);
            failed = true;
            break;
          }
          int32_t min = GetI32(scan + Hdr), max = GetI32(scan + Hdr + OffUnits);
          int32_t body = scan + GetI32(scan + Hdr + 2 * OffUnits);
          int32_t c = FLoopCounters[FLoopDepth];
          if (c < min) {
            if (!setCounter(FLoopDepth, c + 1) || !startIteration()) return false;
            scan = body;
          } else if (op == opLoop) {
            const int32_t following = c < max ? nextIteration(c, min, max) : 0;
            if (following > 0) {
              if (!Push(kLoopExit, scan, FPos)) return false;
              if (!setCounter(FLoopDepth, following) || !startIteration()) return false;
              scan = body;
            } else {
              if (!setDepth(FLoopDepth - 1)) return false;
              scan = next;
            }
          } else {
            // A lazy loop leaves its depth before the rest of the pattern
            // runs (the depth comes back when the rest fails and the body is
            // tried once more). Keeping the depth while the rest runs would
            // count every loop met so far as still active: eleven lazy
            // loops one after another, "(a)*?" eleven times, would stop with
            // error 1014 though no two of them are nested.
            if (!Push(kLoopBody, scan, FPos)) return false;
            if (!setDepth(FLoopDepth - 1)) return false;
            scan = next;
          }
          break;
        }
        default:
          if (op >= opOpen + 1 && op <= opOpen + 14) {
            if (!setCap(static_cast<int>(op - opOpen), FPos)) return false;
            scan = next;
          } else if (op >= opClose + 1 && op <= opClose + 14) {
            if (!setCap(NSubExp + static_cast<int>(op - opClose), FPos)) return false;
            scan = next;
          } else {
            Error(1001);
            failed = true;
          }
          break;
      }
      if (FAborted) return false;
    }

    // Backward: undo state changes down to the latest choice point and take it.
    bool resumed = false;
    while (!resumed) {
      if (FStack.empty()) return false;
      Frame f = FStack.back();
      FStack.pop_back();
      if (++FSteps > FBudget) {
        if (!FAborted) {
          FAborted = true;
          Error(ErrStepBudget);
        }
        return false;
      }
      switch (f.kind) {
        case kUndoCap:
          if (f.node < NSubExp) FMatchStart[f.node] = f.a; else FMatchEnd[f.node - NSubExp] = f.a;
          break;
        case kUndoCounter:
          FLoopCounters[f.node] = static_cast<int32_t>(f.a);
          break;
        case kUndoDepth:
          FLoopDepth = static_cast<int32_t>(f.a);
          break;
        case kUndoLoopStart:
          FLoopStarts[f.node] = f.a;
          break;
        case kUndoBackPos:
          FBackPos[f.node] = {static_cast<uint64_t>(f.b), f.a};
          break;
        case kBranch: {
          FPos = f.pos;
          int32_t nb = NextNode(f.node);
          if (nb > 0 && Op(nb) == opBranch && !Push(kBranch, nb, f.pos)) return false;
          scan = f.node + Hdr;
          resumed = true;
          break;
        }
        case kRepeatGreedy:
          FPos = f.pos;
          if (tryGreedy(f.node, f.pos, f.a)) resumed = true;
          else if (FAborted) return false;
          break;
        case kRepeatLazy:
          FPos = f.pos;
          if (tryLazy(f.node, f.pos, f.a, f.b)) resumed = true;
          else if (FAborted) return false;
          break;
        case kLoopExit:
          // The counter is back at its value before the extra iteration.
          FPos = f.pos;
          if (!setDepth(FLoopDepth - 1)) return false;
          scan = NextNode(f.node);
          resumed = true;
          break;
        case kLoopBody: {
          FPos = f.pos;
          int32_t max = GetI32(f.node + Hdr + OffUnits);
          int32_t c = FLoopCounters[FLoopDepth];
          const int32_t min = GetI32(f.node + Hdr);
          const int32_t following = c < max ? nextIteration(c, min, max) : 0;
          if (following > 0) {
            if (!setCounter(FLoopDepth, following) || !startIteration()) return false;
            scan = f.node + GetI32(f.node + Hdr + 2 * OffUnits);
            resumed = true;
          }
          break;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Results

template <typename C>
int32_t TRegExprCore<C>::GetMatchPos(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= NSubExp || !FHasInput) return -1;
  if (FMatchStart[AIndex] < 0 || FMatchEnd[AIndex] < 0) return -1;
  return static_cast<int32_t>(FMatchStart[AIndex] + 1);
}

template <typename C>
int32_t TRegExprCore<C>::GetMatchLen(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= NSubExp || !FHasInput) return -1;
  if (FMatchStart[AIndex] < 0 || FMatchEnd[AIndex] < 0) return -1;
  return static_cast<int32_t>(std::max<int64_t>(0, FMatchEnd[AIndex] - FMatchStart[AIndex]));
}

template <typename C>
typename TRegExprCore<C>::Str TRegExprCore<C>::Substitute(const Str& ATemplate) {
  if (!IsProgramOk()) return Str();
  if (!FHasInput) {
    Error(1005);
    return Str();
  }
  Str out;
  const size_t len = ATemplate.size();
  auto unit = [&](size_t k) -> uint32_t { return k < len ? static_cast<Unit>(ATemplate[k]) : 0u; };
  auto isDigit = [](uint32_t u) { return u >= '0' && u <= '9'; };
  auto appendGroup = [&](int64_t g) {
    if (g < 0 || g >= NSubExp) return;
    int64_t s = FMatchStart[g], e = FMatchEnd[g];
    if (s < 0 || e < 0 || e <= s) return;
    out.append(FInput, static_cast<size_t>(s), static_cast<size_t>(e - s));
  };
  size_t k = 0;
  while (k < len) {
    uint32_t u = unit(k);
    if (u == '\\' && k + 1 < len) {
      out.push_back(ATemplate[k + 1]);
      k += 2;
      continue;
    }
    if (u == '$' && k + 1 < len) {
      uint32_t v = unit(k + 1);
      if (v == '&') {
        appendGroup(0);
        k += 2;
        continue;
      }
      if (isDigit(v)) {
        size_t q = k + 1;
        int64_t g = 0;
        while (q < len && isDigit(unit(q))) {
          if (g < 1000) g = g * 10 + (unit(q) - '0');
          ++q;
        }
        appendGroup(g);
        k = q;
        continue;
      }
      if (v == '{') {
        size_t q = k + 2;
        if (unit(q) == '&' && q < len && unit(q + 1) == '}' && q + 1 < len) {
          appendGroup(0);
          k = q + 2;
          continue;
        }
        int64_t g = 0;
        size_t d = q;
        while (q < len && isDigit(unit(q))) {
          if (g < 1000) g = g * 10 + (unit(q) - '0');
          ++q;
        }
        if (q > d && q < len && unit(q) == '}') {
          appendGroup(g);
          k = q + 1;
          continue;
        }
      }
    }
    out.push_back(ATemplate[k]);
    ++k;
  }
  return out;
}

template class TRegExprCore<char16_t>;
template class TRegExprCore<char>;
template class TRegExprCore<char32_t>;
