// The creator: syllable-list parser, weighted draw, readability rules and
// word creation.
#include <algorithm>
#include <cstring>

#include "QNKBasic.h"
#include "QNKRandom.h"
#include "QNKTextFiles.h"
#include "QNKUtf8Chars.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "u_prog_engine.h"
#include "u_prog_internal.h"
#include "../u_prog_texts.h"

namespace {

// Beyond this many cached candidate indexes the draw cache starts afresh.
constexpr size_t cMaxDrawCacheSize = 8000000;
// Plain draws over the whole list before the draw turns to the list of the
// items that fit. Where most items fit, the first draw nearly always does.
constexpr int cPlainDrawTries = 64;

// A uniformly drawn whole number from 0 to ARange - 1 (ARange may exceed the
// 32-bit range of the program's generator).
int64_t RandomInt64(int64_t ARange) {
  if (ARange <= 0) return 0;
  if (ARange <= INT32_MAX) return Random(static_cast<int32_t>(ARange));
  const int64_t r = static_cast<int64_t>(RandomFloat() * static_cast<double>(ARange));
  return std::min(r, ARange - 1);
}

bool EndsWith(std::string_view AText, std::string_view AEnd) {
  return AEnd.size() <= AText.size() && AText.compare(AText.size() - AEnd.size(), AEnd.size(), AEnd) == 0;
}

bool StartsWith(std::string_view AText, std::string_view AStart) {
  return AStart.size() <= AText.size() && AText.compare(0, AStart.size(), AStart) == 0;
}

bool PositionFits(const TSilbenFrequencyItem& AItem, int32_t APos, int32_t ALength) {
  switch (AItem.PositionType) {
    case 0: return true;
    case 10: return APos == 1;
    case 11: return APos == ALength;
    case 20: return APos > 1 && APos < ALength;
    case 30: return APos <= AItem.PositionValue;
    case 31: return static_cast<int64_t>(ALength) - AItem.PositionValue < APos;
    case 40: return APos == AItem.PositionValue;
    default: return false;
  }
}

// The draw's weight of an item: its frequency, and one more for the first
// item (the draw 0 falls to it); negative frequencies are never drawn.
int64_t DrawWeight(const TSilbenFrequencyArray& AArr, size_t AIndex) {
  const int64_t f = AArr[AIndex].Frequency;
  if (f < 0) return 0;
  return AIndex == 0 ? f + 1 : f;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared helpers.

bool IsWholeNumber(std::string_view AText, int32_t& AValue) {
  size_t i = 0;
  while (i < AText.size() && (AText[i] == ' ' || AText[i] == '\t')) ++i;
  size_t j = i;
  if (j < AText.size() && (AText[j] == '+' || AText[j] == '-')) ++j;
  if (j >= AText.size()) return false;
  for (size_t k = j; k < AText.size(); ++k)
    if (AText[k] < '0' || AText[k] > '9') return false;
  return TryStrToInt(AText.substr(i), AValue);
}

TStrArray SplitMemoLines(const std::string& AText) {
  TStrArray lines;
  size_t start = 0;
  const size_t n = AText.size();
  size_t i = 0;
  while (i < n) {
    const char c = AText[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(AText.substr(start, i - start));
      if (c == '\r' && i + 1 < n && AText[i + 1] == '\n') ++i;
      start = i + 1;
    }
    ++i;
  }
  if (start < n) lines.push_back(AText.substr(start));
  return lines;
}

void MemoAddLine(std::string& AText, const std::string& ALine) {
  if (!AText.empty() && AText.back() != '\n' && AText.back() != '\r') AText += '\n';
  AText += ALine;
  AText += '\n';
}

int64_t MemoCharCount(const std::string& AText) { return static_cast<int64_t>(UTF8Length(AText)); }

bool ParseSyllableSpecification(const std::string& ASpec, int32_t& AFrequency, int32_t& APositionType,
                                int32_t& APositionValue) {
  APositionValue = 0;
  if (IsWholeNumber(ASpec, AFrequency)) {
    APositionType = 0;
    return true;
  }
  static const std::pair<char, int32_t> kSingle[] = {{'B', 10}, {'E', 11}, {'M', 20}};
  for (const auto& [letter, type] : kSingle) {
    std::string rest;
    for (char c : ASpec)
      if (c != letter) rest += c;
    rest = Trim(rest);
    if (!rest.empty() && IsWholeNumber(rest, AFrequency)) {
      APositionType = type;
      return true;
    }
  }
  static const std::pair<char, int32_t> kDouble[] = {{'L', 30}, {'R', 31}, {'P', 40}};
  for (const auto& [letter, type] : kDouble) {
    const size_t p = ASpec.find(letter);
    if (p == std::string::npos) continue;
    int32_t a, b;
    if (IsWholeNumber(Trim(ASpec.substr(0, p)), a) && IsWholeNumber(Trim(ASpec.substr(p + 1)), b)) {
      AFrequency = a;
      APositionType = type;
      APositionValue = b;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------

TProgEngine::TProgEngine() = default;
TProgEngine::~TProgEngine() = default;

void TProgEngine::Message(std::vector<TProgMessage>& AList, TProgMessageKind AKind, const std::string& AText) {
  TProgMessage m;
  m.Kind = AKind;
  m.Caption = SprRes(AKind == pmkError ? 8 : 1);
  m.Text = AText;
  AList.push_back(m);
  if (OnMessage) OnMessage(m);
}

void TProgEngine::CreateSilbenFrequencyArray(const std::string& ASilbenText, const IProgSettings& ASettings) {
  GlobalSFA.clear();
  ClearDrawCache();
  // The lines are walked in place and the array is made once in its size:
  // a list of millions of lines (the largest number range) was copied line by
  // line and its array grown step by step, which took seconds.
  size_t lines = 0;
  ForEachMemoLine(ASilbenText, [&](std::string_view) { ++lines; });
  GlobalSFA.reserve(lines);
  int64_t sum = 0;
  ForEachMemoLine(ASilbenText, [&](std::string_view line) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank + 1 >= line.size()) return;
    int32_t freq, type, value;
    if (!ParseSyllableSpecification(std::string(line.substr(0, blank)), freq, type, value)) return;
    TSilbenFrequencyItem& item = GlobalSFA.emplace_back();
    item.Syllable.assign(line.substr(blank + 1));
    item.Frequency = freq;
    item.FrequencySum = sum += freq;
    item.PositionType = type;
    item.PositionValue = value;
  });
  if (ASettings.GetSettingsItemValueBool(psiUseLineBreakChar, false)) {
    const std::string marker = ASettings.GetSettingsItemValueStr(psiLineBreakChar, "/nl");
    if (!marker.empty())
      for (auto& item : GlobalSFA)
        if (item.Syllable.find(marker) != std::string::npos) item.Syllable = StrReplace(item.Syllable, marker, "\n");
  }
  if (!GlobalSFA.empty()) GlobalSFATotal = GlobalSFA.back().FrequencySum;
}

int32_t TProgEngine::AddToSyllableList(const std::string& ASyllable, int32_t AFrequency, int32_t APositionType,
                                       int32_t APositionValue) {
  TSilbenFrequencyItem item;
  item.Syllable = ASyllable;
  item.Frequency = AFrequency;
  item.FrequencySum = (GlobalSFA.empty() ? 0 : GlobalSFA.back().FrequencySum) + AFrequency;
  item.PositionType = APositionType;
  item.PositionValue = APositionValue;
  GlobalSFA.push_back(std::move(item));
  ClearDrawCache();
  return static_cast<int32_t>(GlobalSFA.size()) - 1;
}

int32_t TProgEngine::GetSyllablePositionFromGlobalSFA(int64_t ANumber) const {
  for (size_t i = 0; i < GlobalSFA.size(); ++i)
    if (GlobalSFA[i].FrequencySum >= ANumber) return static_cast<int32_t>(i);
  return -1;
}

int32_t TProgEngine::FindSyllablePosInGlobalSFA(int32_t APos, int32_t ALength, bool AOncePerWord) {
  return Draw(true, {}, APos, ALength, false, false, AOncePerWord);
}

int32_t TProgEngine::CheckSyllableListForFrequencies(const std::string& ASilbenText) {
  int64_t with = 0, without = 0;
  ForEachMemoLine(ASilbenText, [&](std::string_view raw) {
    // Trimmed of the bytes up to 32 at both ends.
    while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 32) raw.remove_prefix(1);
    while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= 32) raw.remove_suffix(1);
    if (raw.empty() || raw[0] == '#') return;
    const size_t blank = raw.find(' ');
    int32_t f, t, v;
    if (blank != std::string_view::npos && ParseSyllableSpecification(std::string(raw.substr(0, blank)), f, t, v))
      ++with;
    else
      ++without;
  });
  if (with == 0 && without == 0) return 1;
  if (with == 0) return 2;
  if (without > 0) return 3;
  return 0;
}

bool TProgEngine::CheckSyllableListForPositions(int32_t AMaxLength, std::string& AMissing) const {
  AMissing.clear();
  if (AMaxLength <= 0) return true;
  // The positions each item can fill, as ranges within 1..AMaxLength; the
  // gaps between them are the missing positions. The work grows with the
  // list, not with the length: a flag per position made a length of
  // millions cost as much before the first word, and the list of missing
  // positions grew with the length as well (a message box of hundreds of
  // megabytes that the toolkit took minutes to lay out, or never showed).
  std::vector<std::pair<int64_t, int64_t>> filled;
  filled.reserve(GlobalSFA.size());
  const int64_t last = AMaxLength;
  auto fill = [&](int64_t AFrom, int64_t ATo) {
    AFrom = std::max<int64_t>(AFrom, 1);
    ATo = std::min<int64_t>(ATo, last);
    if (AFrom <= ATo) filled.emplace_back(AFrom, ATo);
  };
  for (const auto& item : GlobalSFA) {
    const int64_t b = item.PositionValue;
    switch (item.PositionType) {
      case 0: return true;  // a syllable for every position: none is missing
      case 10: fill(1, 1); break;
      case 11: fill(last, last); break;
      case 20: fill(2, last - 1); break;
      case 30: fill(1, b); break;
      case 31: fill(last - b + 1, last); break;
      case 40: fill(b, b); break;
      default: break;
    }
  }
  std::sort(filled.begin(), filled.end());
  // The message names the first cMaxListedPositions missing positions, each
  // followed by a blank, and then how many more there are.
  int64_t listed = 0, more = 0;
  auto missing = [&](int64_t AFrom, int64_t ATo) {
    for (int64_t p = AFrom; p <= ATo && listed < cMaxListedPositions; ++p, ++listed)
      AMissing += std::to_string(p) + " ";
    more += ATo - AFrom + 1;
  };
  int64_t next = 1;  // the first position not known to be filled
  for (const auto& [from, to] : filled) {
    if (from > next) missing(next, from - 1);
    next = std::max(next, to + 1);
  }
  if (next <= last) missing(next, last);
  more -= listed;
  if (more > 0) AMissing += ProgExtraTextWithNumber(ProgTextMorePositions, more);
  return listed == 0;
}

std::string TProgEngine::ChangeSilbenlistFrequencies(const std::string& ASilbenText, int32_t ATag) {
  if (ATag != 1 && ATag != 2) return ASilbenText;
  std::string result;
  result.reserve(ASilbenText.size() + ASilbenText.size() / 4);
  size_t start = 0;
  const size_t n = ASilbenText.size();
  while (start < n) {
    size_t end = start;
    while (end < n && ASilbenText[end] != '\n' && ASilbenText[end] != '\r') ++end;
    const std::string line = ASilbenText.substr(start, end - start);
    std::string f = ATag == 1 ? "0001" : PadLeftUTF8(std::to_string(Random(1000)), '0', 4);
    const size_t blank = line.find(' ');
    int32_t dummy;
    if (blank != std::string::npos && IsWholeNumber(line.substr(0, blank), dummy))
      result += f + " " + line.substr(blank + 1);
    else
      result += f + " " + line;
    // Keep the line break as it was.
    size_t next = end;
    if (next < n) {
      if (ASilbenText[next] == '\r' && next + 1 < n && ASilbenText[next + 1] == '\n')
        next += 2;
      else
        next += 1;
      result.append(ASilbenText, end, next - end);
    }
    start = next;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Readability.

void TProgEngine::CreateGlobalLesbarRegeln(const IProgSettings& ASettings) {
  GlobalLesbarRegeln.Clear();
  const std::string rules = ASettings.GetSettingsItemValueStr(psiReadabilityRules, "");
  TStrArray lines;
  ExplodeByDetectedLineBreak(lines, rules);
  for (const std::string& line : lines) {
    const size_t gt = line.find('>');
    if (gt == std::string::npos) continue;
    TStrArray keys, values;
    Explode(keys, "|", Trim(line.substr(0, gt)));
    Explode(values, "|", Trim(line.substr(gt + 1)));
    for (const auto& key : keys) GlobalLesbarRegeln.AddValues(key, values);
  }
  ClearDrawCache();
}

bool TProgEngine::ReadabilityCheckSuffix(bool AWordEmpty, std::string_view AWordEnd, const std::string& ASyllable,
                                         bool AIfNoRule) const {
  if (AWordEmpty) return true;
  for (const auto& item : GlobalLesbarRegeln.Items) {
    if (!EndsWith(AWordEnd, item.Key)) continue;
    for (const auto& v : item.Values)
      if (!v.empty() && StartsWith(ASyllable, v)) return true;
  }
  if (!AIfNoRule) return false;
  bool endFound = false, startFound = false;
  for (const auto& item : GlobalLesbarRegeln.Items) {
    if (!endFound && EndsWith(AWordEnd, item.Key)) endFound = true;
    if (!startFound && StartsWith(ASyllable, item.Key)) startFound = true;
    if (endFound && startFound) return false;
  }
  return true;
}

bool TProgEngine::ReadabilityCheck(const std::string& AWord, const std::string& ASyllable, bool AIfNoRule) const {
  return ReadabilityCheckSuffix(AWord.empty(), AWord, ASyllable, AIfNoRule);
}

bool TProgEngine::CheckSyllableListIfLesbar() const {
  bool startVowel = false, startConsonant = false, endVowel = false, endConsonant = false;
  for (const auto& item : GlobalSFA) {
    const std::string first = FirstCharUTF8(item.Syllable);
    const std::string last = LastCharUTF8(item.Syllable);
    const bool fv = IsVowel(first), fc = IsConsonant(first);
    if (fv || !fc) startVowel = true;
    if (fc || !fv) startConsonant = true;
    const bool lv = IsVowel(last), lc = IsConsonant(last);
    if (lv || !lc) endVowel = true;
    if (lc || !lv) endConsonant = true;
    if (startVowel && startConsonant && endVowel && endConsonant) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The draw.
//
// A draw picks an item with probability proportional to its weight among the
// items that fit the position, are readable after the word so far and (once
// per word) not yet used. That is the distribution of drawing by weight over
// the whole list and refusing unfitting items until one fits. The draw does
// that first, a few times; only when every one of those draws was refused
// does it turn to the list of the items that fit (built once per position,
// length and word end, and kept), so that a position whose fitting items
// weigh little against the whole list (one in a billion) is still filled,
// and a position that no item can fill fails at once. Both ways give the
// same distribution, so the word's odds do not depend on which one served.
// A refusing draw alone gives up after 200000 tries and would fail at random
// although a word can be made; this draw never fails while an item fits.

void TProgEngine::ClearDrawCache() {
  FDrawCache.clear();
  FDrawCacheSize = 0;
  FDrawWeights.clear();
  FMaxKeyLength = 0;
  for (const auto& item : GlobalLesbarRegeln.Items) FMaxKeyLength = std::max(FMaxKeyLength, item.Key.size());
}

const TProgEngine::TDrawCandidates& TProgEngine::Candidates(bool AWordEmpty, std::string_view ASuffix,
                                                            int32_t APos, int32_t ALength, bool AReadable,
                                                            bool AIfNoRule, bool /*AOncePerWord*/) {
  std::string key;
  key.reserve(12 + ASuffix.size());
  key += static_cast<char>(AReadable ? (AWordEmpty ? 'E' : 'R') : 'N');
  key += static_cast<char>(AIfNoRule ? '1' : '0');
  char nums[8];
  std::memcpy(nums, &APos, 4);
  std::memcpy(nums + 4, &ALength, 4);
  key.append(nums, 8);
  if (AReadable) key.append(ASuffix);
  auto it = FDrawCache.find(key);
  if (it != FDrawCache.end()) return it->second;
  if (FDrawCacheSize > cMaxDrawCacheSize) {
    FDrawCache.clear();
    FDrawCacheSize = 0;
  }
  TDrawCandidates c;
  int64_t sum = 0;
  for (size_t i = 0; i < GlobalSFA.size(); ++i) {
    const int64_t w = DrawWeight(GlobalSFA, i);
    if (w <= 0 || !PositionFits(GlobalSFA[i], APos, ALength)) continue;
    if (AReadable && !ReadabilityCheckSuffix(AWordEmpty, ASuffix, GlobalSFA[i].Syllable, AIfNoRule)) continue;
    sum += w;
    c.Index.push_back(static_cast<int32_t>(i));
    c.CumWeight.push_back(sum);
  }
  FDrawCacheSize += c.Index.size() + 1;
  return FDrawCache.emplace(std::move(key), std::move(c)).first->second;
}

int32_t TProgEngine::DrawAmong(const TDrawCandidates& ACandidates, bool AOncePerWord) {
  if (ACandidates.Index.empty()) return -1;
  if (!AOncePerWord) {
    const int64_t r = RandomInt64(ACandidates.CumWeight.back());
    const auto it = std::upper_bound(ACandidates.CumWeight.begin(), ACandidates.CumWeight.end(), r);
    return ACandidates.Index[static_cast<size_t>(it - ACandidates.CumWeight.begin())];
  }
  int64_t total = 0;
  for (size_t k = 0; k < ACandidates.Index.size(); ++k)
    if (!GlobalSFA[static_cast<size_t>(ACandidates.Index[k])].Used)
      total += DrawWeight(GlobalSFA, static_cast<size_t>(ACandidates.Index[k]));
  if (total <= 0) return -1;
  int64_t r = RandomInt64(total);
  for (size_t k = 0; k < ACandidates.Index.size(); ++k) {
    const size_t i = static_cast<size_t>(ACandidates.Index[k]);
    if (GlobalSFA[i].Used) continue;
    r -= DrawWeight(GlobalSFA, i);
    if (r < 0) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TProgEngine::PlainDraw(bool AWordEmpty, std::string_view ASuffix, int32_t APos, int32_t ALength,
                               bool AReadable, bool AIfNoRule, bool AOncePerWord) {
  if (FDrawWeights.size() != GlobalSFA.size()) {
    FDrawWeights.resize(GlobalSFA.size());
    int64_t sum = 0;
    for (size_t i = 0; i < GlobalSFA.size(); ++i) FDrawWeights[i] = sum += DrawWeight(GlobalSFA, i);
  }
  if (FDrawWeights.empty() || FDrawWeights.back() <= 0) return -1;
  for (int t = 0; t < cPlainDrawTries; ++t) {
    const int64_t r = RandomInt64(FDrawWeights.back());
    const size_t i = static_cast<size_t>(std::upper_bound(FDrawWeights.begin(), FDrawWeights.end(), r) -
                                         FDrawWeights.begin());
    const TSilbenFrequencyItem& item = GlobalSFA[i];
    if (AOncePerWord && item.Used) continue;
    if (!PositionFits(item, APos, ALength)) continue;
    if (AReadable && !ReadabilityCheckSuffix(AWordEmpty, ASuffix, item.Syllable, AIfNoRule)) continue;
    return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TProgEngine::Draw(bool AWordEmpty, std::string_view ASuffix, int32_t APos, int32_t ALength, bool AReadable,
                          bool AIfNoRule, bool AOncePerWord) {
  const int32_t i = PlainDraw(AWordEmpty, ASuffix, APos, ALength, AReadable, AIfNoRule, AOncePerWord);
  if (i >= 0) return i;
  return DrawAmong(Candidates(AWordEmpty, ASuffix, APos, ALength, AReadable, AIfNoRule, AOncePerWord),
                   AOncePerWord);
}

void TProgEngine::CreateWord(std::string& AWord, int32_t ALength, bool AReadable, bool AIfNoRule,
                             bool AOncePerWord) {
  AWord.clear();
  if (AOncePerWord)
    for (auto& item : GlobalSFA) item.Used = false;
  for (int32_t p = 1; p <= ALength; ++p) {
    std::string_view suffix;
    if (AReadable) {
      const size_t n = std::min(AWord.size(), FMaxKeyLength);
      suffix = std::string_view(AWord).substr(AWord.size() - n);
    }
    const int32_t c = Draw(AWord.empty(), suffix, p, ALength, AReadable, AIfNoRule, AOncePerWord);
    if (c < 0) {
      AWord = NotGivenStr();
      return;
    }
    AWord += GlobalSFA[static_cast<size_t>(c)].Syllable;
    GlobalSFA[static_cast<size_t>(c)].Used = true;
  }
}

// ---------------------------------------------------------------------------
// One Create click.

namespace {

// True for a text of the form `IsWholeNumber` reads (blanks or tabs before
// it, an optional sign, digits and nothing after them), whatever its size.
// It must accept exactly what `IsWholeNumber` accepts apart from the range:
// a form it alone took (such as "3 " with a trailing blank) would turn a
// text that is no number into the message for a number beyond the limit.
bool IsDigitNumber(std::string_view AText) {
  size_t i = 0;
  while (i < AText.size() && (AText[i] == ' ' || AText[i] == '\t')) ++i;
  if (i < AText.size() && (AText[i] == '-' || AText[i] == '+')) ++i;
  return i < AText.size() && AText.find_first_not_of("0123456789", i) == std::string_view::npos;
}

}  // namespace

TCreateResult TProgEngine::RunCreate(const std::string& ALengthText, const std::string& ANumberText,
                                     const std::string& ASilbenText, const std::string& AOutputText,
                                     const IProgSettings& ASettings) {
  TCreateResult res;
  std::string out = AOutputText;
  auto finish = [&](bool ASuccess) {
    res.Success = ASuccess;
    res.OutputChanged = out != AOutputText;
    res.OutputText = std::move(out);
    return res;
  };
  const std::string more = "\n\n" + SprRes(SprResProgBase + 122);

  // 1.
  if (ASettings.GetSettingsItemValueBool(psiClearListBeforeCreation, false)) out.clear();
  // 2.
  const bool readable = ASettings.GetSettingsItemValueBool(psiReadableWords, true);
  const bool beside = ASettings.GetSettingsItemValueBool(psiWordsBeside, false);
  const bool lineBreakBetween = ASettings.GetSettingsItemValueBool(psiInsertLineBreakBetweenCreations, false);
  const std::string betweenChar = ASettings.GetSettingsItemValueStr(psiWordsBesideBetweenChar, " ");
  const bool ifNoRule = ASettings.GetSettingsItemValueBool(psiReadableIfNoRule, true);
  const bool oncePerWord = ASettings.GetSettingsItemValueBool(psiSyllableOncePerWord, false);
  const int32_t writing = ASettings.GetSettingsItemValueInt(psiWriting, 0);

  // 3. Word length: a number or a range "A-B".
  int32_t len = 0, lo = 0, hi = 0;
  bool lengthOk = false;
  if (IsWholeNumber(ALengthText, len)) {
    lengthOk = true;
  } else {
    const size_t dash = ALengthText.find('-');
    if (dash != std::string::npos && IsWholeNumber(Trim(ALengthText.substr(0, dash)), lo) &&
        IsWholeNumber(Trim(ALengthText.substr(dash + 1)), hi)) {
      len = 0;
      lengthOk = true;
    }
  }
  if (!lengthOk) {
    // A number beyond the limit is named as such; anything else is no number.
    // The whole text is read as it stands; only the two sides of a range
    // are trimmed (as the range check above reads them).
    const size_t dash = ALengthText.find('-');
    const bool numbers = IsDigitNumber(ALengthText) ||
                         (dash != std::string::npos && IsDigitNumber(Trim(ALengthText.substr(0, dash))) &&
                          IsDigitNumber(Trim(ALengthText.substr(dash + 1))));
    Message(res.Messages, pmkError,
            numbers ? ProgExtraTextWithNumber(ProgTextWordLengthLimit, cMaxWordLength) : SprRes(SprResProgBase + 40));
    return finish(false);
  }
  // 4. Number of words.
  int32_t count = 0;
  const bool countIsNumber = IsWholeNumber(ANumberText, count);
  if (!countIsNumber && !IsDigitNumber(ANumberText)) {
    Message(res.Messages, pmkError, SprRes(SprResProgBase + 39));
    return finish(false);
  }
  if (!countIsNumber && TrimLeft(ANumberText)[0] == '-') count = -1;  // beyond the range, below 0
  if (!countIsNumber && count >= 0) count = cMaxWordCount + 1;  // beyond the range, above the limit
  // A number of words of 0 or less creates nothing, and the run goes on.
  if (count > cMaxWordCount) {
    Message(res.Messages, pmkError, ProgExtraTextWithNumber(ProgTextWordCountLimit, cMaxWordCount));
    return finish(false);
  }
  // The word length is bounded by its 32-bit range alone (named above): the
  // position check works on ranges of positions, and the words a positive
  // number of words makes are bounded by what the result box holds
  // (checked below).
  // 5. Frequencies. A frequency beyond the 32-bit range makes its line one
  // without frequency.
  const std::string freqHelp = "\n\n" + SprRes(SprResProgBase + 37) + "\n\n" + SprRes(SprResProgBase + 38) + more;
  switch (CheckSyllableListForFrequencies(ASilbenText)) {
    case 1:
      Message(res.Messages, pmkError, SprRes(SprResProgBase + 42) + more);
      return finish(false);
    case 2:
      Message(res.Messages, pmkError, SprRes(SprResProgBase + 35) + freqHelp);
      return finish(false);
    case 3:
      Message(res.Messages, pmkInformation, SprRes(SprResProgBase + 36) + freqHelp);
      break;
    default:
      break;
  }
  // 6. Parse the list and the rules.
  CreateSilbenFrequencyArray(ASilbenText, ASettings);
  CreateGlobalLesbarRegeln(ASettings);
  // 7.
  if (GlobalSFA.empty()) {
    Message(res.Messages, pmkError, SprRes(SprResProgBase + 42) + more);
    return finish(false);
  }
  // Frequencies whose sum lies beyond the 32-bit range cannot be drawn as
  // the list gives them. A negative frequency weighs nothing in the draw.
  {
    int64_t sum = 0;
    for (const auto& item : GlobalSFA) sum += std::max<int64_t>(item.Frequency, 0);
    if (sum > INT32_MAX) {
      Message(res.Messages, pmkError, ProgExtraTextWithNumber(ProgTextFrequencySumLimit, INT32_MAX) + freqHelp);
      return finish(false);
    }
  }
  // A run whose words could outgrow the result box is refused before it
  // starts, and the box keeps its text (also when it was to be cleared).
  {
    size_t longest = 0;
    for (const auto& item : GlobalSFA) longest = std::max(longest, item.Syllable.size());
    const uint64_t longestLength = static_cast<uint64_t>(std::max({len, lo, hi, 0}));
    const uint64_t perWord = longestLength * longest + (beside ? betweenChar.size() : 1);
    const uint64_t words = static_cast<uint64_t>(std::max(count, 0));
    const uint64_t room = out.size() < CreateResultBytes ? CreateResultBytes - out.size() : 0;
    if (perWord > 0 && words > room / perWord) {
      out = AOutputText;
      Message(res.Messages, pmkError,
              ProgExtraTextWithNumber(ProgTextCreateResultLimit, static_cast<int64_t>(CreateResultBytes)));
      return finish(false);
    }
  }
  // 8.
  if (readable && !CheckSyllableListIfLesbar()) {
    Message(res.Messages, pmkError, SprRes(SprResProgBase + 32) + more);
    return finish(false);
  }
  // 9.
  {
    std::string missing;
    if (!CheckSyllableListForPositions(std::max({len, lo, hi}), missing)) {
      Message(res.Messages, pmkError, SprRes(SprResProgBase + 34) + missing + more);
      return finish(false);
    }
  }
  // 10.
  if (lineBreakBetween && !out.empty()) MemoAddLine(out, "");
  // 11.
  // The range's span is reckoned in 64 bits: a range such as
  // "5--2147483648" spans more than the 32-bit range (an overflow that drew
  // from a negative span), and every length it gives lies within it.
  const bool isRange = lo != 0 || hi != 0;
  const int64_t rangeMin = std::min(lo, hi), rangeSpan = static_cast<int64_t>(std::max(lo, hi)) - rangeMin + 1;
  std::string gathered;
  std::string word;
  for (int32_t i = 0; i < count; ++i) {
    if (isRange) len = static_cast<int32_t>(rangeMin + RandomInt64(rangeSpan));
    CreateWord(word, len, readable, ifNoRule, oncePerWord);
    if (IsNotGiven(word)) {
      Message(res.Messages, pmkError, SprRes(SprResProgBase + 33) + more);
      return finish(false);
    }
    switch (writing) {
      case 1: word = UTF8UpperCase(word); break;
      case 2: word = RandomizeCase(word); break;
      case 3: word = CapitalizeWords(word); break;
      case 4: word = UTF8LowerCase(word); break;
      default: break;
    }
    if (beside) {
      if (i > 0) gathered += betweenChar;
      gathered += word;
    } else {
      MemoAddLine(out, word);
    }
    ++res.WordsCreated;
  }
  // 12.
  if (beside && !gathered.empty()) {
    if (out.empty())
      out = gathered;
    else if (lineBreakBetween || out.back() == '\n')
      MemoAddLine(out, gathered);
    else
      out += betweenChar + gathered;
  }
  // 13.
  res.CaretSet = true;
  res.CaretPos = MemoCharCount(out);
  return finish(true);
}
