// One-call regular-expression functions (see QNKRegExprFuncs.h).
#include "QNKRegExprFuncs.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "QNKRegExprA.h"
#include "QNKRegExprU.h"
#include "QNKRegExprUtf.h"

namespace {

// The engine is chosen by the pattern alone, so that a text finds the same
// matches whatever else it holds: the character engine (one unit per
// character, TRegExprU) for a pattern that NeedsWideRegExpr, names a
// character above 0x7F or can match part of a character on the byte engine,
// the byte engine (on the UTF-8 bytes as they are, "\w" there being ASCII
// letters and digits) for the others.
// A pattern naming a character above 0x7F by a hex escape ("\xE4", "\x{e4}")
// needs the character engine too: the byte engine would look for that single
// byte, which a UTF-8 text never holds as a character.
bool NamesCharAboveAscii(const std::string& APattern) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  const size_t n = APattern.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    if (APattern[i] != '\\') continue;
    if (APattern[i + 1] != 'x') {
      ++i;  // an escaped character, "\\" included
      continue;
    }
    size_t j = i + 2;
    uint32_t value = 0;
    if (j < n && APattern[j] == '{') {
      for (++j; j < n && hex(APattern[j]) >= 0 && value <= 0xFFFF; ++j) value = value * 16 + hex(APattern[j]);
    } else {
      for (int k = 0; k < 2 && j < n && hex(APattern[j]) >= 0; ++k, ++j) value = value * 16 + hex(APattern[j]);
    }
    if (value > 0x7F) return true;
    i = j - 1;
  }
  return false;
}

// A pattern of ASCII characters may still match part of a character on the
// byte engine, where a unit is one byte: ".", a negated class and "\W", "\D"
// or "\S" (outside a class; inside one they are the letters) take any one
// byte, such as the first of the
// two bytes of "ß". Such a pattern used to run there, so that "u." found "u"
// and half of "ß" in "Fuß" and the counter listed the broken half as a
// character of its own. The byte engine keeps only the patterns that can
// match nothing but whole ASCII characters.
bool CanMatchPartOfChar(const std::string& APattern) {
  const size_t n = APattern.size();
  bool inClass = false;
  for (size_t i = 0; i < n; ++i) {
    const char c = APattern[i];
    if (c == '\\') {
      if (!inClass && i + 1 < n && (APattern[i + 1] == 'W' || APattern[i + 1] == 'D' || APattern[i + 1] == 'S'))
        return true;
      ++i;  // an escaped character is one member or literal
      continue;
    }
    if (inClass) {
      if (c == ']') inClass = false;
      continue;
    }
    if (c == '.') return true;
    if (c == '[') {
      if (i + 1 < n && APattern[i + 1] == '^') return true;
      inClass = true;
      if (i + 1 < n && APattern[i + 1] == ']') ++i;  // "]" first in a class is a member
    }
  }
  return false;
}

bool UseWide(const std::string& APattern) {
  return NeedsWideRegExpr(APattern) || NamesCharAboveAscii(APattern) || CanMatchPartOfChar(APattern);
}

struct CallBudgetState {
  int64_t Base = 0;  // 0: the engine default
  std::string LastError;
  TRegExStepScope* Scope = nullptr;
};

CallBudgetState& BudgetState() {
  thread_local CallBudgetState state;
  return state;
}

int64_t BaseBudget() {
  const int64_t b = BudgetState().Base;
  return b > 0 ? b : qnkre::DefaultStepBudget;
}

int64_t Allowance(size_t units) {
  const int64_t u = static_cast<int64_t>(std::min<size_t>(units, INT64_MAX / 64));
  return u * RegExStepsPerUnit;
}

}  // namespace

struct TRegExStepScopeAccess {
  static int64_t& Used(TRegExStepScope& s) { return s.FUsed; }
  static int64_t& Limit(TRegExStepScope& s) { return s.FLimit; }
  static std::string& Error(TRegExStepScope& s) { return s.FError; }
};

namespace {

// One engine object per kind and thread, reused from call to call: a repeated
// pattern keeps its compiled program. Every call resets what it relies on and
// drops its input copy at the end, so callers see a fresh engine each time.
// The lease also opens the call's step span: one budget for all its searches.
template <typename E, int ASlot = 0>
class EngineLease {
 public:
  explicit EngineLease(size_t AUnits) : FEngine(Slot()) {
    FEngine.SetModifier(1, false);
    CallBudgetState& st = BudgetState();
    st.LastError.clear();
    if (TRegExStepScope* sc = st.Scope) {
      TRegExStepScopeAccess::Limit(*sc) += Allowance(AUnits);
      // An exhausted scope leaves no room: the call ends at its first step.
      FEngine.SetStepBudget(TRegExStepScopeAccess::Error(*sc).empty() ? TRegExStepScopeAccess::Limit(*sc) : 0);
      FEngine.BeginStepSpan(TRegExStepScopeAccess::Used(*sc));
    } else {
      FEngine.SetStepBudget(BaseBudget() + Allowance(AUnits));
      FEngine.BeginStepSpan(0);
    }
  }
  ~EngineLease() {
    const int64_t used = FEngine.EndStepSpan();
    CallBudgetState& st = BudgetState();
    if (FEngine.SpanAbortError() != 0) st.LastError = FEngine.LastErrorText;
    if (TRegExStepScope* sc = st.Scope) {
      TRegExStepScopeAccess::Used(*sc) = used;
      if (!st.LastError.empty() && TRegExStepScopeAccess::Error(*sc).empty())
        TRegExStepScopeAccess::Error(*sc) = st.LastError;
    }
    FEngine.SetStepBudget(qnkre::DefaultStepBudget);
    FEngine.ClearInput();
    FEngine.SetModifier(1, false);
  }
  E* operator->() { return &FEngine; }
  // The search ran out of its steps or backtrack entries: what it found so
  // far is no answer.
  bool RanOut() const { return FEngine.SpanAbortError() != 0; }

 private:
  // Slot 1 holds the case-insensitive engine with its own case inversion,
  // so that the plain engine's ASCII inversion is never replaced.
  static E& Slot() {
    thread_local E engine;
    return engine;
  }
  E& FEngine;
};

std::u32string U32(const std::string& s) { return qnkre::Utf8ToUtf32(s); }

}  // namespace

void SetRegExCallStepBudget(int64_t ASteps) { BudgetState().Base = ASteps > 0 ? ASteps : 0; }

int64_t GetRegExCallStepBudget() { return BaseBudget(); }

const std::string& RegExLastCallError() { return BudgetState().LastError; }

bool RegExLastCallRanOut() { return !BudgetState().LastError.empty(); }

TRegExStepScope::TRegExStepScope() {
  CallBudgetState& st = BudgetState();
  FOuter = st.Scope;
  FLimit = BaseBudget();
  st.Scope = this;
}

TRegExStepScope::~TRegExStepScope() { BudgetState().Scope = FOuter; }

bool NeedsWideRegExpr(const std::string& AText) {
  if (AText.size() < 2) return false;
  for (size_t i = 0; i + 1 < AText.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(AText[i]);
    if (b >= 128) return true;
    if (b < 32 && b != 9 && b != 10 && b != 13 && b != 26) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// RegExReplace

std::string RegExReplaceA(const std::string& AText, const std::string& APattern,
                          const std::string& AReplacement) {
  if (!APattern.empty() && APattern.back() == '[') return AText;
  if (APattern.empty()) return AText;
  EngineLease<TRegExprA> re(AText.size());
  re->SetExpression(APattern);
  if (!re->Exec(AText)) return AText;
  std::string out;
  size_t pos = 0;
  do {
    size_t ms = static_cast<size_t>(re->GetMatchPos(0) - 1);
    if (ms > pos) out.append(AText, pos, ms - pos);
    out += re->Substitute(AReplacement);
    pos = ms + static_cast<size_t>(re->GetMatchLen(0));
  } while (re->ExecNext());
  // A search that ran out used to give the text with only its first matches
  // replaced, as if that were all of them.
  if (re.RanOut()) return AText;
  if (pos < AText.size()) out.append(AText, pos, std::string::npos);
  return out;
}

std::string RegExReplaceW(const std::string& AText, const std::string& APattern,
                          const std::string& AReplacement) {
  if (!APattern.empty() && APattern.back() == '[') return AText;
  if (APattern.empty()) return AText;
  // The text between the matches is copied from AText byte for byte, by
  // the byte position of each character: it used to be rebuilt from the
  // characters, so that a byte that is no UTF-8 (0xFF, a Latin-1 0xE9)
  // anywhere in the text came back as U+FFFD, far from any match.
  std::vector<int64_t> at;
  const std::u32string text = qnkre::Utf8ToUtf32(AText, &at), repl = U32(AReplacement);
  EngineLease<TRegExprU> re(text.size());
  re->SetExpression(U32(APattern));
  if (!re->Exec(text)) return AText;
  std::string out;
  size_t pos = 0;
  const auto copy = [&](size_t AFrom, size_t ATo) {
    out.append(AText, static_cast<size_t>(at[AFrom]), static_cast<size_t>(at[ATo] - at[AFrom]));
  };
  do {
    size_t ms = static_cast<size_t>(re->GetMatchPos(0) - 1);
    if (ms > pos) copy(pos, ms);
    // "$1" and "$&" write the units the match took, which go back to the
    // very bytes of AText (a stray byte is a unit of its own on the way in).
    out += qnkre::Utf32ToUtf8(re->Substitute(repl));
    pos = ms + static_cast<size_t>(re->GetMatchLen(0));
  } while (re->ExecNext());
  if (re.RanOut()) return AText;
  if (pos < text.size()) copy(pos, text.size());
  return out;
}

std::string RegExReplace(const std::string& AText, const std::string& APattern,
                         const std::string& AReplacement) {
  if (UseWide(APattern + AReplacement))
    return RegExReplaceW(AText, APattern, AReplacement);
  return RegExReplaceA(AText, APattern, AReplacement);
}

// ---------------------------------------------------------------------------
// RegExFindAll

namespace {
// The find-all and find-groups walks hand each text found to a sink, so that
// callers may collect them or join them without keeping both. They return
// false when the search ran out before its end: what the sink got is then no
// answer, and the callers drop it (it used to pass for the whole list).
template <typename Sink>
bool FindAllA(const std::string& AText, const std::string& APattern, Sink&& AFound) {
  if (APattern.empty()) return true;
  EngineLease<TRegExprA> re(AText.size());
  re->SetExpression(APattern);
  if (!re->Exec(AText)) return !re.RanOut();
  do {
    AFound(std::string(AText, static_cast<size_t>(re->GetMatchPos(0) - 1), static_cast<size_t>(re->GetMatchLen(0))));
  } while (re->ExecNext());
  return !re.RanOut();
}

template <typename Sink>
bool FindAllW(const std::string& AText, const std::string& APattern, Sink&& AFound) {
  if (APattern.empty()) return true;
  std::u32string text = U32(AText);
  EngineLease<TRegExprU> re(text.size());
  re->SetExpression(U32(APattern));
  if (!re->Exec(text)) return !re.RanOut();
  do {
    AFound(qnkre::Utf32ToUtf8(text.data() + (re->GetMatchPos(0) - 1), static_cast<size_t>(re->GetMatchLen(0))));
  } while (re->ExecNext());
  return !re.RanOut();
}

template <typename E, typename S, typename Conv, typename Sink>
bool FindGroups(const S& text, const S& pattern, bool AFirstGroupOnly, Conv toUtf8, Sink&& AFound) {
  if (pattern.empty()) return true;
  EngineLease<E> re(text.size());
  re->SetExpression(pattern);
  if (!re->Exec(text)) return !re.RanOut();
  S dollar1;
  dollar1.push_back('$');
  dollar1.push_back('1');
  do {
    if (AFirstGroupOnly) {
      AFound(toUtf8(re->Substitute(dollar1)));
      continue;
    }
    for (int n = 1; n < qnkre::NSubExp; ++n) {
      S templ;
      templ.push_back('$');
      if (n >= 10) templ.push_back(static_cast<typename S::value_type>('0' + n / 10));
      templ.push_back(static_cast<typename S::value_type>('0' + n % 10));
      S t = re->Substitute(templ);
      if (t.empty()) break;
      AFound(toUtf8(t));
    }
  } while (re->ExecNext());
  return !re.RanOut();
}

template <typename Sink>
bool FindGroupsA(const std::string& AText, const std::string& APattern, bool AFirstGroupOnly, Sink&& AFound) {
  return FindGroups<TRegExprA>(AText, APattern, AFirstGroupOnly, [](const std::string& s) { return s; }, AFound);
}

template <typename Sink>
bool FindGroupsW(const std::string& AText, const std::string& APattern, bool AFirstGroupOnly, Sink&& AFound) {
  return FindGroups<TRegExprU>(U32(AText), U32(APattern), AFirstGroupOnly,
                               [](const std::u32string& s) { return qnkre::Utf32ToUtf8(s); }, AFound);
}
}  // namespace

void RegExFindAllA(std::vector<std::string>& AMatches, const std::string& AText,
                   const std::string& APattern) {
  AMatches.clear();
  if (!FindAllA(AText, APattern, [&](std::string&& m) { AMatches.push_back(std::move(m)); })) AMatches.clear();
}

void RegExFindAllW(std::vector<std::string>& AMatches, const std::string& AText,
                   const std::string& APattern) {
  AMatches.clear();
  if (!FindAllW(AText, APattern, [&](std::string&& m) { AMatches.push_back(std::move(m)); })) AMatches.clear();
}

void RegExFindAll(std::vector<std::string>& AMatches, const std::string& AText,
                  const std::string& APattern) {
  if (UseWide(APattern))
    RegExFindAllW(AMatches, AText, APattern);
  else
    RegExFindAllA(AMatches, AText, APattern);
}

// ---------------------------------------------------------------------------
// RegExFindGroups

void RegExFindGroupsA(std::vector<std::string>& AGroups, const std::string& AText,
                      const std::string& APattern, bool AFirstGroupOnly) {
  AGroups.clear();
  if (!FindGroupsA(AText, APattern, AFirstGroupOnly, [&](std::string&& g) { AGroups.push_back(std::move(g)); }))
    AGroups.clear();
}

void RegExFindGroupsW(std::vector<std::string>& AGroups, const std::string& AText,
                      const std::string& APattern, bool AFirstGroupOnly) {
  AGroups.clear();
  if (!FindGroupsW(AText, APattern, AFirstGroupOnly, [&](std::string&& g) { AGroups.push_back(std::move(g)); }))
    AGroups.clear();
}

void RegExFindGroups(std::vector<std::string>& AGroups, const std::string& AText,
                     const std::string& APattern, bool AFirstGroupOnly) {
  if (UseWide(APattern))
    RegExFindGroupsW(AGroups, AText, APattern, AFirstGroupOnly);
  else
    RegExFindGroupsA(AGroups, AText, APattern, AFirstGroupOnly);
}

namespace {
std::string FindJoined(const std::string& AText, const std::string& APattern, bool AGroups, bool AFirstGroupOnly,
                       const std::string& ASeparator, bool AWide) {
  std::string joined;
  bool first = true;
  auto add = [&](std::string&& piece) {
    if (!first) joined += ASeparator;
    first = false;
    joined += piece;
  };
  bool whole;
  if (AGroups)
    whole = AWide ? FindGroupsW(AText, APattern, AFirstGroupOnly, add) : FindGroupsA(AText, APattern, AFirstGroupOnly, add);
  else
    whole = AWide ? FindAllW(AText, APattern, add) : FindAllA(AText, APattern, add);
  if (!whole) std::string().swap(joined);
  return joined;
}
}  // namespace

std::string RegExFindJoined(const std::string& AText, const std::string& APattern, bool AGroups,
                            bool AFirstGroupOnly, const std::string& ASeparator) {
  return FindJoined(AText, APattern, AGroups, AFirstGroupOnly, ASeparator, UseWide(APattern));
}

// ---------------------------------------------------------------------------
// RegExPos

int32_t RegExPosA(const std::string& AText, const std::string& APattern) {
  if (APattern.empty()) return 0;
  EngineLease<TRegExprA> re(AText.size());
  re->SetExpression(APattern);
  if (!re->Exec(AText)) return 0;
  int32_t p = re->GetMatchPos(0);
  return p > 0 ? p : 0;
}

int32_t RegExPosW(const std::string& AText, const std::string& APattern) {
  if (APattern.empty()) return 0;
  std::vector<int64_t> offsets;
  std::u32string text = qnkre::Utf8ToUtf32(AText, &offsets);
  EngineLease<TRegExprU> re(text.size());
  re->SetExpression(U32(APattern));
  if (!re->Exec(text)) return 0;
  int32_t p = re->GetMatchPos(0);
  if (p <= 0 || static_cast<size_t>(p) > offsets.size()) return 0;
  // The byte position of the match itself.
  return static_cast<int32_t>(offsets[static_cast<size_t>(p - 1)] + 1);
}

int32_t RegExPos(const std::string& AText, const std::string& APattern) {
  return UseWide(APattern) ? RegExPosW(AText, APattern) : RegExPosA(AText, APattern);
}

// ---------------------------------------------------------------------------
// RegExMatchesWhole

namespace {
template <typename E, typename S>
bool MatchesWhole(const S& text, const S& pattern, bool ACaseSensitive) {
  if (pattern.empty()) return false;
  EngineLease<E> re(text.size());
  re->SetExpression(pattern);
  re->SetModifier(1, !ACaseSensitive);
  if (!re->Exec(text)) return false;
  return re->GetMatchPos(0) == 1 && static_cast<size_t>(re->GetMatchLen(0)) == text.size();
}
}  // namespace

bool RegExMatchesWholeA(const std::string& AText, const std::string& APattern, bool ACaseSensitive) {
  return MatchesWhole<TRegExprA>(AText, APattern, ACaseSensitive);
}

bool RegExMatchesWholeW(const std::string& AText, const std::string& APattern, bool ACaseSensitive) {
  return MatchesWhole<TRegExprU>(U32(AText), U32(APattern), ACaseSensitive);
}

bool RegExMatchesWhole(const std::string& AText, const std::string& APattern, bool ACaseSensitive) {
  return UseWide(APattern) ? RegExMatchesWholeW(AText, APattern, ACaseSensitive)
                                  : RegExMatchesWholeA(AText, APattern, ACaseSensitive);
}

// ---------------------------------------------------------------------------
// RegExMatchEndsText

namespace {
// The case-insensitive engine compares letters through AInvertCase; a new
// function compiles the pattern anew (the fold table is made by compiling).
thread_local uint32_t (*gCaselessInvert)(uint32_t) = nullptr;
void PrepareCaseless(TRegExprU& AEngine, uint32_t (*AInvertCase)(uint32_t)) {
  AEngine.SetModifier(1, true);
  if (AInvertCase == gCaselessInvert && AEngine.InvertCaseFunc) return;
  gCaselessInvert = AInvertCase;
  if (AInvertCase)
    AEngine.InvertCaseFunc = AInvertCase;
  else
    AEngine.InvertCaseFunc = [](uint32_t u) -> uint32_t {
      if (u >= 'a' && u <= 'z') return u - 32;
      if (u >= 'A' && u <= 'Z') return u + 32;
      return u;
    };
  AEngine.SetExpression(std::u32string());
}

template <typename E, typename S, int ASlot = 0>
bool MatchEndsText(const S& text, const S& pattern, uint32_t (*AInvertCase)(uint32_t) = nullptr) {
  if (text.empty() || pattern.empty()) return false;
  // The end position in the engine's own units, counted the same way as the
  // match positions (one unit per character on the character engine).
  const int64_t end = static_cast<int64_t>(text.size()) + 1;
  EngineLease<E, ASlot> re(text.size());
  if constexpr (ASlot == 1) PrepareCaseless(*re.operator->(), AInvertCase);
  re->SetExpression(pattern);
  if (!re->Exec(text)) return false;
  do {
    if (static_cast<int64_t>(re->GetMatchPos(0)) + re->GetMatchLen(0) == end) return true;
  } while (re->ExecNext());
  return false;
}
}  // namespace

bool RegExMatchEndsTextA(const std::string& AText, const std::string& APattern) {
  return MatchEndsText<TRegExprA>(AText, APattern);
}

bool RegExMatchEndsTextW(const std::string& AText, const std::string& APattern) {
  if (AText.empty()) return false;
  return MatchEndsText<TRegExprU>(U32(AText), U32(APattern));
}

// Always the character engine: whether a match reaches the end of the text is
// asked of whole characters. On the byte engine "." is one byte and "\w" an
// ASCII letter or digit, so "u.$" could never end "Fuß" and "\w$" never
// "Bä" or "a_", whether the pattern is plain or holds wide characters itself
// ("ä.$" against "xäé").
bool RegExMatchEndsText(const std::string& AText, const std::string& APattern) {
  return RegExMatchEndsTextW(AText, APattern);
}

int32_t RegExPosCaseless(const std::string& AText, const std::string& APattern, uint32_t (*AInvertCase)(uint32_t)) {
  if (APattern.empty()) return 0;
  // The engine is chosen by the pattern, as for RegExPos: a pattern of ASCII
  // characters runs on the byte engine, where only ASCII letters have cases.
  if (!UseWide(APattern)) {
    EngineLease<TRegExprA> re(AText.size());
    re->SetModifier(1, true);
    re->SetExpression(APattern);
    if (!re->Exec(AText)) return 0;
    const int32_t p = re->GetMatchPos(0);
    return p > 0 ? p : 0;
  }
  std::vector<int64_t> offsets;
  std::u32string text = qnkre::Utf8ToUtf32(AText, &offsets);
  EngineLease<TRegExprU, 1> re(text.size());
  PrepareCaseless(*re.operator->(), AInvertCase);
  re->SetExpression(U32(APattern));
  if (!re->Exec(text)) return 0;
  int32_t p = re->GetMatchPos(0);
  if (p <= 0 || static_cast<size_t>(p) > offsets.size()) return 0;
  return static_cast<int32_t>(offsets[static_cast<size_t>(p - 1)] + 1);
}

bool RegExMatchesWholeCaseless(const std::string& AText, const std::string& APattern,
                               uint32_t (*AInvertCase)(uint32_t)) {
  if (APattern.empty()) return false;
  if (!UseWide(APattern)) return RegExMatchesWholeA(AText, APattern, false);
  const std::u32string text = U32(AText);
  EngineLease<TRegExprU, 1> re(text.size());
  PrepareCaseless(*re.operator->(), AInvertCase);
  re->SetExpression(U32(APattern));
  if (!re->Exec(text)) return false;
  return re->GetMatchPos(0) == 1 && static_cast<size_t>(re->GetMatchLen(0)) == text.size();
}

bool RegExMatchEndsTextCaseless(const std::string& AText, const std::string& APattern,
                                uint32_t (*AInvertCase)(uint32_t)) {
  if (AText.empty()) return false;
  return MatchEndsText<TRegExprU, std::u32string, 1>(U32(AText), U32(APattern), AInvertCase);
}
