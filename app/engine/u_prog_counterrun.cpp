// The counter run behind the Count button and the result table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "QNKBasic.h"
#include "QNKDocTXT.h"
#include "QNKRegExprFuncs.h"
#include "QNKUtf8Chars.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "u_prog_counting.h"
#include "u_prog_engine.h"
#include "../u_prog_texts.h"

std::string FormatPercentValue(double AValue, int32_t ADecimals) {
  ADecimals = std::clamp(ADecimals, 0, 18);
  const char sep = DefaultFormatSettings().DecimalSeparator;
  std::string sign;
  if (!std::isfinite(AValue)) AValue = 0;
  if (AValue < 0) {
    sign = "-";
    AValue = -AValue;
  }
  // Ten significant digits and the decimal exponent of the first one.
  std::string digits;
  int exponent = 0;
  if (AValue != 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9e", AValue);
    const std::string s(buf);
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
      if (s[i] >= '0' && s[i] <= '9') digits += s[i];
    exponent = std::atoi(s.c_str() + e + 1);
  }
  // Digits before the decimal point: exponent + 1; keep that many plus the
  // decimals, rounding the rest half up.
  const int intDigits = exponent + 1;
  int keep = intDigits + ADecimals;
  std::string kept;
  if (!digits.empty() && keep >= 0) {
    if (keep >= static_cast<int>(digits.size())) {
      kept = digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
    } else {
      kept = digits.substr(0, static_cast<size_t>(keep));
      if (digits[static_cast<size_t>(keep)] >= '5') {
        int i = keep - 1;
        for (; i >= 0; --i) {
          if (kept[static_cast<size_t>(i)] == '9') {
            kept[static_cast<size_t>(i)] = '0';
          } else {
            ++kept[static_cast<size_t>(i)];
            break;
          }
        }
        if (i < 0) {
          kept.insert(kept.begin(), '1');
          ++keep;
        }
      }
    }
  }
  // kept holds (keep - ADecimals) integer digits followed by the decimals.
  const int intLen = static_cast<int>(kept.size()) - ADecimals;
  std::string intPart, fracPart;
  if (intLen > 0) {
    intPart = kept.substr(0, static_cast<size_t>(intLen));
    fracPart = kept.substr(static_cast<size_t>(intLen));
  } else {
    intPart = "0";
    fracPart = std::string(static_cast<size_t>(-intLen), '0') + kept;
    if (static_cast<int>(fracPart.size()) > ADecimals) fracPart = fracPart.substr(0, static_cast<size_t>(ADecimals));
  }
  if (static_cast<int>(fracPart.size()) < ADecimals) fracPart.append(static_cast<size_t>(ADecimals) - fracPart.size(), '0');
  const bool zero = std::all_of(intPart.begin(), intPart.end(), [](char c) { return c == '0'; }) &&
                    std::all_of(fracPart.begin(), fracPart.end(), [](char c) { return c == '0'; });
  std::string r = (zero ? "" : sign) + intPart;
  if (ADecimals > 0) r += sep + fracPart;
  return r;
}

namespace {

// The table rows of the items AFrom .. ATo - 1 of AList (the element, its
// count and its share of ABase as the settings ask), appended to ATable.
void AppendResultRows(TStrArray2D& ATable, const TIntStrArrayObj& AList, int64_t ABase,
                      const IProgSettings& ASettings, size_t AFrom, size_t ATo) {
  const bool showNumber = ASettings.GetSettingsItemValueBool(psiShowNumber, true);
  const bool showFrequency = ASettings.GetSettingsItemValueBool(psiShowFrequency, true);
  const int32_t decimals = ASettings.GetSettingsItemValueInt(psiPercentDecimalPlaces, 2);
  for (size_t i = AFrom; i < ATo; ++i) {
    const auto& item = AList.Items[i];
    TStrArray row;
    row.push_back(item.StrValue);
    if (showNumber) row.push_back(std::to_string(item.IntValue));
    if (showFrequency) {
      const double pct = ABase > 0 ? static_cast<double>(item.IntValue) / static_cast<double>(ABase) * 100.0 : 0.0;
      row.push_back(FormatPercentValue(pct, decimals) + "%");
    }
    ATable.push_back(std::move(row));
  }
}

}  // namespace

int64_t TProgEngine::ResultBase(const IProgSettings& ASettings) const {
  if (!GlobalErg) return 0;
  return ASettings.GetSettingsItemValueBool(psiOldBasis, true) ? GlobalErgTotal : GlobalErg->GetSum();
}

void TProgEngine::GlobalErgAsStrArray2D(TStrArray2D& ATable, const IProgSettings& ASettings) const {
  ATable.clear();
  if (!GlobalErg) return;
  ATable.reserve(GlobalErg->Items.size());
  AppendResultRows(ATable, *GlobalErg, ResultBase(ASettings), ASettings, 0, GlobalErg->Items.size());
}

std::string TProgEngine::CountAusgabe(const IProgSettings& ASettings) const {
  // The table of GlobalErgAsStrArray2D (and the total line) as aligned text.
  // A long list is never held as one table of strings beside the text: a
  // first pass over slices of rows finds the column widths, a second renders
  // the slices with those widths, which gives the text of the whole table.
  TDocTXT doc;
  doc.SetColumnAlignment(1, 1);
  doc.SetColumnAlignment(2, 1);
  const size_t n = GlobalErg ? GlobalErg->Items.size() : 0;
  if (n == 0) return doc.AsText;
  const bool showTotal = ASettings.GetSettingsItemValueBool(psiShowTotal, true);
  const int64_t base = ResultBase(ASettings);
  constexpr size_t kRows = 4096;
  TStrArray2D slice;
  auto makeSlice = [&](size_t AFrom) {
    slice.clear();
    const size_t to = std::min(n, AFrom + kRows);
    AppendResultRows(slice, *GlobalErg, base, ASettings, AFrom, to);
    if (to == n && showTotal) slice.push_back({SprRes(390), std::to_string(GlobalErg->GetSum()), ""});
  };
  for (size_t from = 0; from < n; from += kRows) {
    makeSlice(from);
    doc.CalculateColumnWidths(slice);
  }
  for (size_t from = 0; from < n; from += kRows) {
    makeSlice(from);
    doc.AddTable(slice);
  }
  return std::move(doc.AsText);
}

void TProgEngine::pm_counter_resetcounterClick() {
  if (GlobalErg) GlobalErg->Clear();
}

namespace {

// Where a walk over the characters of AText (as the character folds make it)
// meets a NUL or an over-long sequence, which decode to 0 and end the walk;
// AText.size() when it meets neither. Lead bytes C0, C1, E0 and F0 are never
// continuation bytes, so they always start a character of the walk.
size_t WalkStopPos(const std::string& AText) {
  const auto* s = reinterpret_cast<const unsigned char*>(AText.data());
  const size_t n = AText.size();
  auto cont = [&](size_t i) { return i < n && (s[i] & 0xC0) == 0x80; };
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = s[i];
    if (b == 0) return i;
    if (b < 0xC0) continue;
    if ((b == 0xC0 || b == 0xC1) && cont(i + 1)) return i;
    if (b == 0xE0 && cont(i + 1) && s[i + 1] <= 0x9F && cont(i + 2)) return i;
    if (b == 0xF0 && cont(i + 1) && s[i + 1] <= 0x8F && cont(i + 2) && cont(i + 3)) return i;
  }
  return n;
}

}  // namespace

TCountResult TProgEngine::RunCount(const std::string& AInputText, const IProgSettings& ASettings) {
  TCountResult res;
  // 1.
  if (AInputText.empty()) {
    Message(res.Messages, pmkInformation, SprRes(SprResProgBase + 43));
    return res;
  }
  res.Ran = true;
  // Every regular-expression search of this run shares one step budget, so no
  // pattern keeps the window busy for long; running out (steps or backtrack
  // entries) ends the run with the message that the expression is too complex
  // for this text.
  TRegExStepScope regexBudget;
  // The text being counted: the caller's text until a step changes it; then
  // `text` holds the changed version (no copy is made for an unchanged text).
  const std::string* src = &AInputText;
  std::string text;
  // 2. Regular-expression pre-filter.
  if (ASettings.GetSettingsItemValueBool(psiCountRegex, false)) {
    const std::string expr = ASettings.GetSettingsItemValueStr(psiCountRegexExpr, "");
    if (!expr.empty()) {
      // The matches (or their groups) joined with line breaks, built without
      // a list of them beside the joined text; the engine is chosen by the
      // pattern, as for every one-call function.
      text = RegExFindJoined(AInputText, expr, ASettings.GetSettingsItemValueBool(psiCountRegexBrackets, true),
                             false, "\n");
      if (regexBudget.Exhausted()) {
        // Nothing was counted: the previous result stays as it is.
        std::string().swap(text);
        res.Ran = false;
        Message(res.Messages, pmkError, ProgExtraText(ProgTextRegexTooComplex));
        return res;
      }
      src = &text;
      if (ASettings.GetSettingsItemValueBool(psiCountRegexShowMatches, false) && OnShowMatches)
        OnShowMatches(SprRes(92), text, SprRes(197));
    }
  }
  // 3.
  const int32_t sorting = ASettings.GetSettingsItemValueInt(psiSorting, 0);
  int32_t countType = ASettings.GetSettingsItemValueInt(psiCountType, 1);
  // A value outside 0..7 (an edited settings file) names no way of counting
  // and would leave the run without a result list: it counts letters.
  if (countType < 0 || countType > 7) countType = 1;
  const bool countBlanks = ASettings.GetSettingsItemValueBool(psiCountBlanks, false);
  const std::string onlyCharsSetting = ASettings.GetSettingsItemValueStr(psiCountOnlyChars, "");
  std::string only = ASettings.GetSettingsItemValueBool(psiCountOnly, false) ? onlyCharsSetting : "";
  std::string exclude = ASettings.GetSettingsItemValueBool(psiCountExclude, false)
                            ? ASettings.GetSettingsItemValueStr(psiCountExcludeChars, "")
                            : "";
  // 4. Folding. The folds work character by character (a capital umlaut looks
  // at the character after it), so they run on pieces of about 1 MiB that end
  // after an ASCII byte, and the folded pieces are appended to one new text:
  // at no time is more than one folded copy of the text alive. Words are
  // counted straight from the folded pieces (no folded copy at all): their
  // pieces end after an ASCII byte that is not a letter, which the folds keep
  // as it is and the word count takes as a separator, so no word spans two
  // pieces.
  std::unique_ptr<TIntStrArrayObj> counted;
  const bool foldUmlauts = ASettings.GetSettingsItemValueBool(psiReplaceUmlauts, false);
  const bool foldAccents = ASettings.GetSettingsItemValueBool(psiReplaceAccents, false);
  const bool foldCase = ASettings.GetSettingsItemValueBool(psiCombineLowUp, false);
  if (foldUmlauts || foldAccents || foldCase) {
    static const std::string kSmall = "\u00DF", kCapital = "\u1E9E";
    // Whether a small sharp s is left when the case fold starts: the umlaut
    // fold writes it as "ss", transliteration keeps it.
    const bool capitalSS = ASettings.GetSettingsItemValueBool(psiReplaceCapitalSharpS, false);
    const bool smallLeft = foldCase && !foldUmlauts && src->find(kSmall) != std::string::npos &&
                           (!foldAccents || TransliterateToASCII(kSmall) == kSmall);
    const bool noted = smallLeft && !capitalSS;
    const bool backToSmall = noted && ASettings.GetSettingsItemValueBool(psiAlwaysCountSmallSharpS, false);
    if (foldCase) {
      only = UTF8UpperCase(only);
      exclude = UTF8UpperCase(exclude);
    }
    const std::string& in = *src;
    // Done on the whole text, the capital-umlaut fold (used when the text has a
    // capital umlaut anywhere) and transliteration walk the characters and end
    // the text at the first NUL or over-long sequence: the pieces do the same
    // with the same decisions, and nothing after that point is folded.
    static const char* const kCapitals[] = {"\u00C4", "\u00D6", "\u00DC"};
    bool capitals = false;
    if (foldUmlauts)
      for (const char* c : kCapitals) capitals = capitals || in.find(c) != std::string::npos;
    const size_t walkEnd = foldAccents || capitals ? WalkStopPos(in) : in.size();
    std::optional<TWordCounter> words;
    if (countType == 0) words.emplace(exclude, only, in.size());
    std::string folded;
    if (!words) folded.reserve(in.size() + in.size() / 32 + 16);
    const size_t pieceBytes = std::max<size_t>(CountPieceBytes, 1);
    auto endsPiece = [&](unsigned char ALast) {
      if (ALast >= 0x80) return false;
      return !words || !((ALast >= 'A' && ALast <= 'Z') || (ALast >= 'a' && ALast <= 'z'));
    };
    std::string piece;
    for (size_t at = 0; at < in.size() && at <= walkEnd;) {
      size_t end = std::min(in.size(), at + pieceBytes);
      while (end < in.size() && !endsPiece(static_cast<unsigned char>(in[end - 1]))) ++end;
      piece.assign(in, at, end - at);
      if (foldUmlauts) {
        // ExpandUmlauts with smart capitals, its capital step decided above.
        piece = StrReplace(piece, "\u00E4", "ae");
        piece = StrReplace(piece, "\u00F6", "oe");
        piece = StrReplace(piece, "\u00FC", "ue");
        piece = StrReplace(piece, "\u00DF", "ss");
        if (capitals) piece = ExpandCapitalUmlauts(piece);
      }
      if (foldAccents) piece = TransliterateToASCII(piece);
      if (foldCase) {
        if (smallLeft) piece = StrReplace(piece, kSmall, capitalSS ? "SS" : kCapital);
        piece = UTF8UpperCase(piece);
        if (backToSmall) piece = StrReplace(piece, kCapital, kSmall);
      }
      at = end;
      if (words) {
        // A NUL has ended the text: the count reads no further.
        if (!words->Add(piece)) break;
        continue;
      }
      if (folded.size() + piece.size() > folded.capacity())
        folded.reserve(folded.capacity() + std::max(piece.size(), folded.capacity() / 8));
      folded += piece;
    }
    if (words) {
      counted = words->Finish();
    } else {
      text = std::move(folded);
      src = &text;
    }
  }
  // The letter groups of the list of counted characters (the presets of the
  // character-list order, or the groups added with count 0 in step 8) are
  // built only up to a limit: beyond it the run tells the user and changes
  // nothing.
  if (countType == 2 || countType == 3) {
    auto characters = [](const std::string& AText) {
      TStrArray chars;
      return static_cast<uint64_t>(ExplodeCharacters(chars, AText));
    };
    const bool presets =
        sorting == 5 && !only.empty() && !ASettings.GetSettingsItemValueBool(psiCountPositions, false);
    const bool added = sorting != 5 && ASettings.GetSettingsItemValueBool(psiAddAllCountedChars, false);
    if ((presets && !CombinationsFit(characters(only), countType)) ||
        (added && !CombinationsFit(characters(onlyCharsSetting), countType))) {
      res.Ran = false;
      Message(res.Messages, pmkError, ProgExtraTextWithNumber(ProgTextCombinationLimit, cMaxCombinations));
      return res;
    }
  }
  // 5. Counting.
  if (counted) {
    // Words counted with the folds above.
  } else if (countType == 0) {
    counted = CountWords(*src, exclude, only);
  } else if (countType == 7) {
    counted = CountSyllables(*src);
  } else if (ASettings.GetSettingsItemValueBool(psiCountPositions, false)) {
    counted = CountCharGroupsWithPositions(*src, countType, exclude, only, countBlanks, 0);
  } else {
    counted = CountCharGroups(*src, countType, exclude, only, countBlanks, sorting == 5);
  }
  std::string().swap(text);
  // The element filters of step 12, read here: in regular-expression mode
  // they can run out of the run's budget, and then the run leaves the result
  // (and the shown table) as it was before it, as the pre-filter does. For
  // that the previous result is kept until the filters are through.
  const bool caseSensitive = ASettings.GetSettingsItemValueBool(psiOnlyElementsCase, true);
  const bool regex = ASettings.GetSettingsItemValueBool(psiOnlyElementsRegex, false);
  std::string starting = ASettings.GetSettingsItemValueStr(psiOnlyElementsStartingWith, "");
  std::string ending = ASettings.GetSettingsItemValueStr(psiOnlyElementsEndingWith, "");
  std::string containing = ASettings.GetSettingsItemValueStr(psiOnlyElementsContaining, "");
  // A filter without regard to case folds as the count folded the text:
  // where the count wrote every "ß" as "SS", so does the filter (the filters
  // themselves take "ß" and "ẞ" as one letter).
  if (foldCase && !caseSensitive && !regex && ASettings.GetSettingsItemValueBool(psiReplaceCapitalSharpS, false))
    for (std::string* f : {&starting, &ending, &containing}) *f = StrReplace(*f, "\u00DF", "SS");
  const bool regexFilters = regex && !(starting.empty() && ending.empty() && containing.empty());
  const bool replaced = ASettings.GetSettingsItemValueBool(psiCountResetCounter, true) || !GlobalErg;
  std::unique_ptr<TIntStrArrayObj> previous;
  const int64_t previousTotal = GlobalErgTotal;
  // 6. Replace or accumulate.
  if (replaced) {
    if (regexFilters) previous = std::move(GlobalErg);
    GlobalErg = std::move(counted);
  } else {
    if (regexFilters) {
      previous = TIntStrArrayObj::Create();
      previous->Items = GlobalErg->Items;
    }
    GlobalErg->MergeAdd(*counted);
    counted.reset();
  }
  // 7.
  GlobalErgTotal = GlobalErg->GetSum();
  // 8. Listed characters with count 0.
  const bool addAll = ASettings.GetSettingsItemValueBool(psiAddAllCountedChars, false);
  if (sorting != 5 && addAll) {
    TStrArrayObj chars;
    ExplodeCharacters(chars.Items, onlyCharsSetting);
    if (countType == 1)
      GlobalErg->AddStrArrayObjIfNew(0, chars);
    else
      GlobalErg->AddStrArrayObjIfNew(0, *CombineStrArrayObjItems(chars, countType));
  }
  // 9. Sorting.
  switch (sorting) {
    case 0: GlobalErg->SortByStrAsc(); break;
    case 1: GlobalErg->SortByStrDesc(); break;
    case 2: GlobalErg->SortByIntAsc(); break;
    case 3: GlobalErg->SortByIntDesc(); break;
    default: break;
  }
  // 10.
  if (sorting == 5 && !addAll) GlobalErg->DeleteIntBelow(1);
  // 11. Minimum frequency.
  if (ASettings.GetSettingsItemValueBool(psiMinIsPercent, true)) {
    // Read as the settings object reads a number: "," or ".", a fraction
    // such as "21/2", and the item's stored whole number for a text that is
    // no number (what the integer getter gives for such a text).
    const double p = ASettings.GetSettingsItemValueFloat(psiMinFrequence,
                                                         ASettings.GetSettingsItemValueInt(psiMinFrequence, 0));
    if (p > 0 && std::isfinite(p)) {
      double v = static_cast<double>(GlobalErg->GetSum()) * p / 100.0;
      // A product that is a whole number up to rounding noise is that number:
      // otherwise noise such as 7.000000000000001 would raise the threshold
      // by one and remove elements that reach the asked percentage exactly.
      const double r = std::round(v);
      if (std::fabs(v - r) <= 1e-9 * std::max(1.0, std::fabs(v))) v = r;
      const double t = std::ceil(v);
      GlobalErg->DeleteIntBelow(t >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(t));
    }
  } else {
    const int32_t n = ASettings.GetSettingsItemValueInt(psiMinFrequence, 0);
    if (n > 0) GlobalErg->DeleteIntBelow(n);
  }
  // 12. Element filters.
  if (!starting.empty()) GlobalErg->KeepStartingWith(starting, caseSensitive, regex);
  if (!ending.empty()) GlobalErg->KeepEndingWith(ending, caseSensitive, regex);
  if (!containing.empty()) GlobalErg->KeepContaining(containing, caseSensitive, regex);
  if (regexBudget.Exhausted()) {
    // The result before this run comes back, and the table shown stays.
    if (replaced) {
      GlobalErg = std::move(previous);  // none when no count came before
    } else {
      GlobalErg->Items = std::move(previous->Items);
      GlobalErg->RebuildIndex();
    }
    GlobalErgTotal = previousTotal;
    res.Ran = false;
    Message(res.Messages, pmkError, ProgExtraText(ProgTextRegexTooComplex));
    return res;
  }
  previous.reset();
  // 13. Minimum length.
  const int32_t minLength = ASettings.GetSettingsItemValueInt(psiMinLength, 1);
  if (minLength > 1) GlobalErg->DeleteShorterThan(minLength);
  // 14.
  res.OutputText = CountAusgabe(ASettings);
  return res;
}
