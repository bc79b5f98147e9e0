#include "QNKFileFilterObjects.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "QNKBasic.h"
#include "QNKFileExtensions.h"
#include "QNKRegExprFuncs.h"
#include "QNKRegExprUtf.h"
#include "QNKRegExprU.h"

namespace {

std::string JoinList(const TStrArray& AList, const std::string& ASeparator) {
  std::string r;
  for (size_t i = 0; i < AList.size(); ++i) {
    if (i) r += ASeparator;
    r += AList[i];
  }
  return r;
}

bool HasMasks(const TStrArray& AList) {
  for (const std::string& e : AList)
    if (e.find('*') != std::string::npos) return true;
  for (const std::string& e : AList)
    if (e.find('?') != std::string::npos) return true;
  return false;
}

bool AnyMaskMatches(const TStrArray& AMasks, const std::string& AText) {
  for (const std::string& m : AMasks)
    if (IsWildMatch(AText, m, false)) return true;
  return false;
}

bool ContainsExact(const TStrArray& AList, const std::string& AText) {
  for (const std::string& e : AList)
    if (e == AText) return true;
  return false;
}

}  // namespace

// The other case of a character: its upper case, or its lower case when it
// has no upper one; itself when it has neither.
uint32_t InvertUnicodeCase(uint32_t AUnit) {
  if (AUnit < 0x80) {
    if (AUnit >= 'a' && AUnit <= 'z') return AUnit - 32;
    if (AUnit >= 'A' && AUnit <= 'Z') return AUnit + 32;
    return AUnit;
  }
  const UChar32 c = static_cast<UChar32>(AUnit);
  const UChar32 upper = u_toupper(c);
  if (upper != c) return static_cast<uint32_t>(upper);
  return static_cast<uint32_t>(u_tolower(c));
}

void SetUnicodeCaseFolding(TRegExprU& ARe) { ARe.InvertCaseFunc = &InvertUnicodeCase; }

// ---------------------------------------------------------------------------
// TFileExtensionFilterObj

TFileExtensionFilterObj::TFileExtensionFilterObj(const std::string& AFilterExtensions,
                                                 const std::string& AGeneralExtensions,
                                                 const std::string& ABlacklistedExtensions) {
  SetExtensionLists(AFilterExtensions, AGeneralExtensions, ABlacklistedExtensions);
  FFilterFileType = "all";
  FAllowAllFileTypes = true;
  AllowedFileTypes.clear();
}

TFileExtensionFilterObj::~TFileExtensionFilterObj() = default;

void TFileExtensionFilterObj::SetExtensionLists(const std::string& AFilterExtensions,
                                                const std::string& AGeneralExtensions,
                                                const std::string& ABlacklistedExtensions) {
  InitialFilterExtensions = AFilterExtensions;
  InitialGeneralExtensions = AGeneralExtensions;
  InitialBlacklistedExtensions = ABlacklistedExtensions;
  ApplyExtensionLists(AFilterExtensions, AGeneralExtensions, ABlacklistedExtensions);
}

void TFileExtensionFilterObj::ParseExtensionList(const std::string& AText, TStrArray& AList, bool AOnlyIfGeneral) {
  const std::string text = Trim(AText);
  if (text.empty()) return;
  TStrArray pieces;
  ExplodeBySet(pieces, TCharSet(",/;"), text);
  for (const std::string& piece : pieces) {
    std::string e = UTF8UpperCase(Trim(piece));
    e.erase(std::remove(e.begin(), e.end(), '.'), e.end());
    if (e.empty()) continue;
    if (!AOnlyIfGeneral || GeneralExtensions.empty() || ContainsExact(GeneralExtensions, e)) AList.push_back(e);
  }
}

void TFileExtensionFilterObj::ApplyExtensionLists(const std::string& AFilterExtensions,
                                                  const std::string& AGeneralExtensions,
                                                  const std::string& ABlacklistedExtensions) {
  CurrentExtensions.clear();
  GeneralExtensions.clear();
  BlacklistedExtensions.clear();
  std::string current = AFilterExtensions;
  std::string blacklist = ABlacklistedExtensions;
  if (current.size() > 1 && current[0] == '-') {
    blacklist = current.substr(1);
    current.clear();
  }
  ParseExtensionList(AGeneralExtensions, GeneralExtensions, false);
  ParseExtensionList(current, CurrentExtensions, true);
  ParseExtensionList(blacklist, BlacklistedExtensions, false);
  RebuildLookups();
}

void TFileExtensionFilterObj::SetFilterExtensions(const std::string& AText) {
  CurrentExtensions.clear();
  BlacklistedExtensions.clear();
  if (AText.size() > 1 && AText[0] == '-')
    ParseExtensionList(AText.substr(1), BlacklistedExtensions, false);
  else
    ParseExtensionList(AText, CurrentExtensions, true);
  RebuildLookups();
}

void TFileExtensionFilterObj::AddFilterExtensions(const std::string& AText, const std::string& ASeparator,
                                                  bool AClearFirst) {
  if (AClearFirst) CurrentExtensions.clear();
  Explode(CurrentExtensions, ASeparator, AText);
  AllowAllExtensions = CurrentExtensions.empty();
}

void TFileExtensionFilterObj::AssignExtensionsFrom(const TFileExtensionFilterObj& ASource) {
  std::string f, g, b;
  ASource.GetFilterExtensionsStr(f, ",");
  ASource.GetGeneralExtensionsStr(g, ",");
  ASource.GetBlacklistedExtensionsStr(b, ",");
  ApplyExtensionLists(f, g, b);
}

void TFileExtensionFilterObj::RebuildLookups() {
  AllowedLookup.Clear();
  GeneralLookup.Clear();
  BlacklistLookup.Clear();
  const bool c = !CurrentExtensions.empty();
  const bool g = !GeneralExtensions.empty();
  const bool b = !BlacklistedExtensions.empty();
  if (g) {
    for (const std::string& e : c ? CurrentExtensions : GeneralExtensions) AllowedLookup.SetValue(e, 1);
    for (const std::string& e : GeneralExtensions) GeneralLookup.SetValue(e, 1);
  } else if (c) {
    for (const std::string& e : CurrentExtensions) AllowedLookup.SetValue(e, 1);
  }
  if (b)
    for (const std::string& e : BlacklistedExtensions) BlacklistLookup.SetValue(e, 1);
  AllowAllExtensions = !c && !g && !b;
  FContainsCurrent = c;
  FContainsGeneral = g;
  FContainsBlacklisted = b;
  GeneralHasMasks = HasMasks(GeneralExtensions);
  CurrentHasMasks = HasMasks(CurrentExtensions);
  BlacklistHasMasks = HasMasks(BlacklistedExtensions);
}

void TFileExtensionFilterObj::SetFilterFileType(const std::string& AValue) {
  if (AValue == FFilterFileType) return;
  FFilterFileType = AValue;
  FAllowAllFileTypes = AValue == "all";
  AllowedFileTypes.clear();
  FileTypeVerdicts.Clear();
  if (!FAllowAllFileTypes) FileTypeKeysToInts(AllowedFileTypes, AValue, ',');
}

bool TFileExtensionFilterObj::IsExtensionAllowed(const std::string& AExtension, bool AGeneralOnly) {
  bool result = true;
  if (!AllowAllExtensions) {
    if (!CurrentExtensions.empty() || !GeneralExtensions.empty()) {
      if (!AGeneralOnly) {
        result = AllowedLookup.ContainsKey(AExtension);
        if (!result && CurrentHasMasks) result = AnyMaskMatches(CurrentExtensions, AExtension);
      } else if (!GeneralExtensions.empty()) {
        result = GeneralLookup.ContainsKey(AExtension);
        if (!result && GeneralHasMasks) result = AnyMaskMatches(GeneralExtensions, AExtension);
      }
    }
    if (result && !BlacklistedExtensions.empty()) {
      result = !BlacklistLookup.ContainsKey(AExtension);
      if (result && BlacklistHasMasks) result = !AnyMaskMatches(BlacklistedExtensions, AExtension);
    }
  }
  if (result && !FAllowAllFileTypes) {
    int32_t verdict = 0;
    if (FileTypeVerdicts.TryGetValue(AExtension, verdict)) {
      result = verdict == 1;
    } else {
      const int32_t category = GetFileTypeOfExtension(AExtension);
      result = false;
      for (int32_t t : AllowedFileTypes)
        if (t == category) result = true;
      FileTypeVerdicts.SetValue(AExtension, result ? 1 : 0);
    }
  }
  return result;
}

void TFileExtensionFilterObj::GetDialogFilter(std::string& AFilter) const {
  TFileExtensionFileTypeRecArr groups;
  GroupExtensions(groups, GeneralExtensions);
  TStrArray entries;
  for (const auto& g : groups) {
    const std::string* caption = &StrFiles;
    switch (g.FileType) {
      case 0: caption = &StrTextFiles; break;
      case 1: caption = &StrImages; break;
      case 2: caption = &StrAudioFiles; break;
      case 3: caption = &StrVideos; break;
      // Spreadsheets have no caption of their own: they are offered as documents.
      case 4: case 5: caption = &StrDocuments; break;
      case 7: caption = &StrFonts; break;
      default: caption = &StrFiles; break;
    }
    entries.push_back(MakeDialogFilterEntry(*caption, g.Extensions));
  }
  if (AllowAllExtensions) entries.push_back(StrAllFiles + "|*.*");
  AFilter = JoinList(entries, "|");
}

void TFileExtensionFilterObj::GetFilterExtensionsStr(std::string& AText, const std::string& ASeparator) const {
  if (!CurrentExtensions.empty())
    AText = JoinList(CurrentExtensions, ASeparator);
  else if (!BlacklistedExtensions.empty())
    AText = "-" + JoinList(BlacklistedExtensions, ASeparator);
  else
    AText.clear();
}

void TFileExtensionFilterObj::GetCurrentExtensionsStr(std::string& AText, const std::string& ASeparator) const {
  AText = JoinList(CurrentExtensions, ASeparator);
}

void TFileExtensionFilterObj::GetGeneralExtensionsStr(std::string& AText, const std::string& ASeparator) const {
  AText = JoinList(GeneralExtensions, ASeparator);
}

void TFileExtensionFilterObj::GetBlacklistedExtensionsStr(std::string& AText,
                                                          const std::string& ASeparator) const {
  AText = JoinList(BlacklistedExtensions, ASeparator);
}

namespace {
// The formats of AFormats that AFilter's extension lists allow, as
// CheckedFormatsOfFilter gives them.
std::string FormatsAllowedBy(TFileExtensionFilterObj& AFilter, const std::string& AFormats) {
  TStrArray formats;
  ExplodeBySetTrimmed(formats, AFormats, true, true, true, TCharSet(",;"));
  TStrArray on;
  for (const std::string& f : formats) {
    std::string e = UTF8UpperCase(f);
    std::erase(e, '.');
    if (AFilter.IsExtensionAllowed(e, false)) on.push_back(f);
  }
  if (!formats.empty() && on.size() == formats.size()) return "all";
  return JoinList(on, ",");
}
}  // namespace

std::string CheckedFormatsOfFilter(const std::string& AFilterText, const std::string& AFormats) {
  if (AFilterText == "all") return "all";
  if (Trim(AFilterText).empty()) return "";
  // The text read as the filter reads it, without a general list and with
  // every file type: only the extension lists decide here.
  TFileExtensionFilterObj filter("", "", "");
  filter.SetFilterExtensions(AFilterText);
  return FormatsAllowedBy(filter, AFormats);
}

std::string CheckedFormatsOfFilter(const TFileExtensionFilterObj& AFilter, const std::string& AFormats) {
  // The filter's three lists with every file type: its own list and its
  // exclusions both decide. (Its text form holds its own list or its
  // exclusions, not both: a format it listed and excluded as well was shown
  // ticked, and the dialog's OK then dropped the exclusion.)
  TFileExtensionFilterObj lists("", "", "");
  lists.AssignExtensionsFrom(AFilter);
  return FormatsAllowedBy(lists, AFormats);
}

void TFileExtensionFilterObj::Reset() {
  ApplyExtensionLists(InitialFilterExtensions, InitialGeneralExtensions, InitialBlacklistedExtensions);
}

bool TFileExtensionFilterObj::CurrentEqualsGeneral() const {
  if (GeneralExtensions.empty()) return true;
  if (CurrentExtensions.size() != GeneralExtensions.size()) return false;
  for (const std::string& e : CurrentExtensions)
    if (!ContainsExact(GeneralExtensions, e)) return false;
  return true;
}

// ---------------------------------------------------------------------------
// TFileNameFilterObj

TFileNameFilterObj::TFileNameFilterObj(const std::string& AFilterStr, bool AIsRegex, bool AMatchCase,
                                       bool AMatchAll) {
  SetFilter(AFilterStr, AIsRegex, AMatchCase, AMatchAll);
}

TFileNameFilterObj::~TFileNameFilterObj() = default;

void TFileNameFilterObj::SetFilter(const std::string& AFilterStr, bool AIsRegex, bool AMatchCase,
                                   bool AMatchAll) {
  FFilterStr = AFilterStr;
  FilterInverse = false;
  Terms.clear();
  UpperTerms.clear();
  std::string t;
  if (AFilterStr.empty()) {
    AllowAllNames = true;
  } else {
    AllowAllNames = false;
    t = AFilterStr;
    if (t.size() > 1 && t[0] == '-') {
      t.erase(0, 1);
      FilterInverse = true;
    }
    t = RemoveDoubleChars(t, '/');
    t = TrimCharSet(t, TCharSet("/"));
    if (!t.empty()) {
      if (t.find('/') != std::string::npos) {
        ExplodeByChar(Terms, '/', t);
        ExplodeByChar(UpperTerms, '/', UTF8UpperCase(t));
      } else {
        Terms.push_back(t);
        UpperTerms.push_back(UTF8UpperCase(t));
      }
    }
  }
  FilterStrIsRegex = AIsRegex;
  FilterStrMatchCase = AMatchCase;
  FilterStrMatchAll = AMatchAll;
  HasTerms = !t.empty();
  if (AIsRegex && !t.empty())
    CompileExpressions(t);
  else
    Expressions.clear();
}

void TFileNameFilterObj::SetFilterStr(const std::string& AValue) {
  SetFilter(AValue, FilterStrIsRegex, FilterStrMatchCase, FilterStrMatchAll);
}

void TFileNameFilterObj::Assign(const TFileNameFilterObj& ASource) {
  SetFilter(ASource.FFilterStr, ASource.FilterStrIsRegex, ASource.FilterStrMatchCase, ASource.FilterStrMatchAll);
}

void TFileNameFilterObj::CompileExpressions(const std::string& AText) {
  Expressions.clear();
  const bool ignoreCase = !FilterStrMatchCase;
  TStrArray pieces;
  Explode(pieces, "/", AText);
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    // Without match case the expression is matched as written, folding every
    // letter. It used to be matched against the upper-cased name with only
    // its literal letters beyond ASCII upper-cased, so that an escaped one
    // ("\x{e4}") could match neither "ä" nor "Ä" once match case was off.
    // On the code-point engine, where every character is one unit: "." or
    // "[^a]" used to take half of a character beyond U+FFFF ("x.y" missed
    // "x😀y", "^.$" missed "😀").
    const std::u32string expr = qnkre::Utf8ToUtf32(piece);
    auto re = std::make_unique<TRegExprU>();
    if (ignoreCase) SetUnicodeCaseFolding(*re);
    re->SetModifier(1, ignoreCase);
    re->SetExpression(expr);
    re->Compile();
    if (!re->Ok) continue;
    Expressions.push_back(std::move(re));
  }
  HasTerms = !Expressions.empty();
}

bool TFileNameFilterObj::IsFileNameAllowed(const std::string& AFileName) const {
  FLastCallError.clear();
  if (AllowAllNames) return true;
  bool result = true;
  if (HasTerms) {
    const std::string name = GetFileNameWithoutExt(AFileName);
    result = false;
    if (FilterStrIsRegex) {
      const std::u32string subject = qnkre::Utf8ToUtf32(name);
      // Each search has the budget of a one-call function for this name. A
      // search that runs out decides nothing: the name passes and the run is
      // kept for the caller (LastCallRanOut). It used to be refused in silence.
      const int64_t budget = GetRegExCallStepBudget() + RegExStepsPerUnit * static_cast<int64_t>(subject.size());
      auto matches = [&](TRegExprU& re) {
        re.SetStepBudget(budget);
        re.BeginStepSpan(0);
        // Match all asks whether the expression can match the whole name,
        // by any of its ways: comparing the length of the first match made
        // the order of alternatives decide ("a|ab" refused "ab", "ab|a" took it).
        const bool hit = FilterStrMatchAll ? re.ExecWhole(subject) : re.Exec(subject);
        re.EndStepSpan();
        if (re.SpanAbortError() != 0 && FLastCallError.empty())
          FLastCallError = re.LastErrorText.empty() ? std::string("out of steps") : re.LastErrorText;
        return hit;
      };
      for (size_t i = 0; i < Expressions.size() && !result && FLastCallError.empty(); ++i) {
        // A whole match with case counted is one without it as well, so the
        // case-insensitive expression alone decides.
        result = matches(*Expressions[i]);
      }
      if (!FLastCallError.empty()) return true;
    } else {
      const std::string upperName = FilterStrMatchCase ? std::string() : UTF8UpperCase(name);
      const std::string& subject = FilterStrMatchCase ? name : upperName;
      const TStrArray& terms = FilterStrMatchCase ? Terms : UpperTerms;
      for (const std::string& term : terms) {
        bool hit;
        if (term.find_first_of("*?") != std::string::npos)
          hit = IsWildMatch(subject, term, false);
        else if (FilterStrMatchAll)
          hit = subject == term;
        else
          hit = subject.find(term) != std::string::npos;
        if (hit) {
          result = true;
          break;
        }
      }
    }
  }
  return FilterInverse ? !result : result;
}

// ---------------------------------------------------------------------------
// TFileSizeFilterObj

TFileSizeFilterObj::TFileSizeFilterObj(int64_t AMinSize, int64_t AMaxSize)
    : AllowAllSizes(AMinSize < 1 && AMaxSize == -1), FMinSize(AMinSize), FMaxSize(AMaxSize) {}

bool TFileSizeFilterObj::IsSizeAllowed(int64_t ASize) const {
  // A maximum of -1 is no maximum, as everywhere else: (5, -1) used to refuse
  // every size instead of allowing 5 bytes and more. Only -1 means that: any
  // other negative maximum is a bound no size reaches, so (-5, -3) allows
  // nothing (it used to allow every size).
  return AllowAllSizes || (FMinSize <= ASize && (FMaxSize == -1 || ASize <= FMaxSize));
}
