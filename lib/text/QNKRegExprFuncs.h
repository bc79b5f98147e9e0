// One-call regular-expression functions on UTF-8 text.
//
// Each function picks its engine by the pattern alone (RegExReplace by pattern
// and replacement), so the matches in a text never depend on what else the
// text holds: the character engine (TRegExprU, one unit per character, also
// beyond U+FFFF) when NeedsWideRegExpr is true for it, when it names a
// character above 0x7F ("\x{e4}") or when it could match part of a character
// on the byte engine ("." , a negated class, "\W", "\D", "\S"); the byte
// engine (TRegExprA) otherwise, for patterns that can match only whole ASCII
// characters. RegExMatchEndsText always runs on the character engine (the end
// of a text is a character's end). Each runs the engine with the default
// modifiers and returns plain results. A pattern that does not compile simply
// yields no match. Positions are 1-based byte positions in the UTF-8 text.
//
// The *A and *W variants force one engine. The A variants work on the UTF-8
// bytes as they are ("\w" is an ASCII letter or digit there, "." one byte);
// the W variants convert to code points (the character engine has the UTF-16
// engine's syntax and sets, "\w" holding "_" and the German letters), where
// a byte that starts no UTF-8 character, in the text or in the pattern, is a
// unit of its own that only the same byte matches.
//
// What the functions return is taken byte for byte from AText (a match, a
// group, the text between matches) and from AReplacement, on either engine:
// valid UTF-8 in gives valid UTF-8 out, and a stray byte (a Latin-1 0xE9, a
// 0xFF) comes back as that byte, never as U+FFFD.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Time bound: each call of a function below shares one step budget among all
// its searches (a find-all does not restart the count at every match). The
// budget is the base budget plus RegExStepsPerUnit steps per unit of text, so
// long texts keep room in proportion. A call that runs out gives no partial
// result as if it were whole: it gives what it gives for a pattern that finds
// nothing (the text unchanged, an empty list, 0, false), and
// RegExLastCallRanOut() and RegExLastCallError() say that it ran out.
constexpr int64_t RegExStepsPerUnit = 32;

// Base step budget of one call, for this thread (<= 0 restores the default).
void SetRegExCallStepBudget(int64_t ASteps);
int64_t GetRegExCallStepBudget();

// Message of the engine error that ended the last call of this thread early
// (step budget or backtrack limit), empty when that call ran to its end.
const std::string& RegExLastCallError();
// True when the last call of this thread was ended early by a limit (its
// result is then no answer), false when it ran to its end.
bool RegExLastCallRanOut();

// While an object of this type lives, all one-call functions of this thread
// draw on one shared budget (base once, plus the allowance of each call's text):
// a run of many calls is bounded as a whole. Its first exhaustion is kept in
// ErrorText(); once exhausted, further calls end at once.
class TRegExStepScope {
 public:
  TRegExStepScope();
  ~TRegExStepScope();
  TRegExStepScope(const TRegExStepScope&) = delete;
  TRegExStepScope& operator=(const TRegExStepScope&) = delete;
  bool Exhausted() const { return !FError.empty(); }
  const std::string& ErrorText() const { return FError; }

 private:
  friend struct TRegExStepScopeAccess;
  TRegExStepScope* FOuter = nullptr;
  int64_t FUsed = 0;
  int64_t FLimit = 0;
  std::string FError;
};

// True when the text holds a byte of 128 or above, or a control byte other than
// TAB, LF, CR and 26, at positions 1 .. length-1 (the last byte is not looked at).
bool NeedsWideRegExpr(const std::string& AText);

// AText with every match of APattern replaced by AReplacement ("$n", "${n}",
// "$&" refer to sub-matches). A pattern ending in "[" leaves AText unchanged.
std::string RegExReplace(const std::string& AText, const std::string& APattern,
                         const std::string& AReplacement);
std::string RegExReplaceA(const std::string& AText, const std::string& APattern,
                          const std::string& AReplacement);
std::string RegExReplaceW(const std::string& AText, const std::string& APattern,
                          const std::string& AReplacement);

// AMatches <- the text of every whole match (empty matches as empty strings).
void RegExFindAll(std::vector<std::string>& AMatches, const std::string& AText,
                  const std::string& APattern);
void RegExFindAllA(std::vector<std::string>& AMatches, const std::string& AText,
                   const std::string& APattern);
void RegExFindAllW(std::vector<std::string>& AMatches, const std::string& AText,
                   const std::string& APattern);

// AGroups <- the group texts of every match: group 1 only (also when empty), or
// groups 1, 2, ... up to the first empty one (at most 14 per match).
void RegExFindGroups(std::vector<std::string>& AGroups, const std::string& AText,
                     const std::string& APattern, bool AFirstGroupOnly);
void RegExFindGroupsA(std::vector<std::string>& AGroups, const std::string& AText,
                      const std::string& APattern, bool AFirstGroupOnly);
void RegExFindGroupsW(std::vector<std::string>& AGroups, const std::string& AText,
                      const std::string& APattern, bool AFirstGroupOnly);

// The texts RegExFindAll (AGroups false) or RegExFindGroups (AGroups true)
// would list, joined with ASeparator, without holding the list: the same as
// joining their result, at the memory of the joined text alone.
std::string RegExFindJoined(const std::string& AText, const std::string& APattern, bool AGroups,
                            bool AFirstGroupOnly, const std::string& ASeparator);

// 1-based byte position of the first match in AText, 0 when there is none.
int32_t RegExPos(const std::string& AText, const std::string& APattern);
int32_t RegExPosA(const std::string& AText, const std::string& APattern);
int32_t RegExPosW(const std::string& AText, const std::string& APattern);

// True when the first match is the whole text (modifier i on unless ACaseSensitive).
bool RegExMatchesWhole(const std::string& AText, const std::string& APattern, bool ACaseSensitive);
bool RegExMatchesWholeA(const std::string& AText, const std::string& APattern, bool ACaseSensitive);
bool RegExMatchesWholeW(const std::string& AText, const std::string& APattern, bool ACaseSensitive);

// True when some match ends at the end of AText (false for an empty text);
// on the character engine whatever the pattern.
bool RegExMatchEndsText(const std::string& AText, const std::string& APattern);
bool RegExMatchEndsTextA(const std::string& AText, const std::string& APattern);
bool RegExMatchEndsTextW(const std::string& AText, const std::string& APattern);

// RegExPos, RegExMatchesWhole and RegExMatchEndsText without regard to case, each on the
// engine its case-sensitive twin uses: the pattern is matched as written
// (escapes such as \d, \w or \x{e4} keep their meaning) with modifier i.
// On the character engine every letter is compared with its other case as
// AInvertCase gives it (nullptr: ASCII letters only); the byte engine folds
// ASCII letters.
int32_t RegExPosCaseless(const std::string& AText, const std::string& APattern, uint32_t (*AInvertCase)(uint32_t));
bool RegExMatchesWholeCaseless(const std::string& AText, const std::string& APattern,
                               uint32_t (*AInvertCase)(uint32_t));
bool RegExMatchEndsTextCaseless(const std::string& AText, const std::string& APattern,
                                uint32_t (*AInvertCase)(uint32_t));
