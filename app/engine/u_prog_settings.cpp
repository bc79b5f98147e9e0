#include "u_prog_settings.h"

#include <cmath>

#include "QNKBasic.h"

const std::string& DefaultRulesVowelList() {
  static const std::string s =
      "A|E|I|O|U|Ä|Ö|Ü|Α|А|Е|Ё|И|О|У|Ы|Э|Ε|Η|Ι|Ο|Υ|Ω|À|Á|Â|Ã|Ä|Å|Æ|Ǻ|Ā|Ă|Ą|È|É|Ê|Ë|Ȩ|Ð|Ē|Ĕ|Ė|Ę|Ě|Ì|Í|Î|Ï|"
      "Ĩ|Ī|Ĭ|Į|İ|Ō|Ŏ|Ő|Œ|Ò|Ó|Ô|Õ|Ö|Ø|Ơ|Ũ|Ū|Ŭ|Ů|Ű|Ų|Ư|Ù|Ú|Û|Ü";
  return s;
}

const std::string& DefaultRulesConsonantList() {
  static const std::string s =
      "B|C|D|F|G|H|J|K|L|M|N|P|Q|R|S|T|V|W|X|Y|Z|ß|Б|В|Г|Д|Ж|З|Й|К|Л|М|Н|П|Р|С|Т|Ф|Х|Ц|Ч|Ш|Щ|Ю|Я|Β|Γ|Δ|Ζ|"
      "Θ|Κ|Λ|Μ|Ν|Ξ|Π|Ρ|Σ|Τ|Φ|Χ|Ψ|Ç|Ć|Ĉ|Ċ|Č|Đ|Ď|Ĝ|Ğ|Ġ|Ģ|Ǧ|Ĥ|Ħ|Ĵ|Ķ|Ǩ|Ĺ|Ļ|Ľ|Ŀ|Ł|Ń|Ņ|Ň|Ŋ|Ñ|Ŕ|Ŗ|Ř|Ś|Ŝ|"
      "Ş|Š|Ș|Ţ|Ť|Ŧ|Ț|Ŵ|Ŷ|Ÿ|Ý|Ź|Ż|Ž";
  return s;
}

const std::string& DefaultReadabilityRules() {
  static const std::string s = DefaultRulesVowelList() + ">" + DefaultRulesConsonantList() + "\n\n" +
                               DefaultRulesConsonantList() + ">" + DefaultRulesVowelList();
  return s;
}

const std::string& DefaultCountExcludeChars() {
  static const std::string s =
      ".?!:,;-_\u2015\"'\u2019\u2018\u201C\u201D\u201E\u00A7\u20AC$\u00A3%&\u2014/\\\u2044()[]{}+*~#\u00B4`^"
      "\u00B0\u2022\u2026=<>\u00AB\u00BB\u2013|0123456789";
  return s;
}

// A zero with two decimals, written with the system's decimal separator
// (the locale's: "0,00" under de_DE); the value is read with either
// separator in every locale.
std::string DefaultMinFrequence() { return std::string("0") + SystemDecimalSeparator() + "00"; }

void TMapProgSettings::LoadDeclaredDefaults() {
  const std::map<int32_t, std::string> d = {
      {psiWriting, "0"},
      {psiWordsBeside, "0"},
      {psiWordsBesideBetweenChar, " "},
      {psiInsertLineBreakBetweenCreations, "0"},
      {psiUseLineBreakChar, "0"},
      {psiLineBreakChar, "/nl"},
      {psiClearListBeforeCreation, "0"},
      {psiReadableWords, "1"},
      {psiReadableIfNoRule, "1"},
      {psiSyllableOncePerWord, "0"},
      {psiReadabilityRules, DefaultReadabilityRules()},
      {psiAddSingle, "1"},
      {psiAddDigrams, "0"},
      {psiAddTrigrams, "0"},
      {psiAddDeleteOld, "1"},
      {psiUserDefinedList, "ABCDEF"},
      {psiSaveWithSettings, "0"},
      {psiCountType, "1"},
      {psiCountBlanks, "0"},
      {psiCountPositions, "0"},
      {psiCountResetCounter, "1"},
      {psiCountExclude, "1"},
      {psiCountExcludeChars, DefaultCountExcludeChars()},
      {psiCountOnly, "0"},
      {psiCountOnlyChars, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {psiCountRegex, "0"},
      {psiCountRegexExpr, ""},
      {psiCountRegexBrackets, "1"},
      {psiCountRegexShowMatches, "0"},
      {psiCombineLowUp, "1"},
      {psiReplaceUmlauts, "0"},
      {psiReplaceAccents, "0"},
      {psiReplaceCapitalSharpS, "0"},
      {psiAlwaysCountSmallSharpS, "0"},
      {psiSorting, "0"},
      {psiShowNumber, "1"},
      {psiShowFrequency, "1"},
      {psiShowTotal, "1"},
      {psiAddAllCountedChars, "0"},
      {psiMinLength, "1"},
      {psiMinFrequence, DefaultMinFrequence()},
      {psiMinIsPercent, "1"},
      {psiOnlyElementsStartingWith, ""},
      {psiOnlyElementsEndingWith, ""},
      {psiOnlyElementsContaining, ""},
      {psiOnlyElementsCase, "1"},
      {psiOnlyElementsRegex, "0"},
      {psiOldBasis, "1"},
      {psiPercentDecimalPlaces, "2"},
  };
  for (const auto& [id, v] : d) Values[id] = v;
}

bool TMapProgSettings::GetSettingsItemValueBool(int32_t AID, bool ADefault) const {
  auto it = Values.find(AID);
  if (it == Values.end()) return ADefault;
  const std::string v = Trim(it->second);
  if (v == "1" || v == "true" || v == "True") return true;
  if (v == "0" || v == "false" || v == "False" || v.empty()) return false;
  int32_t n;
  if (TryStrToInt(v, n)) return n != 0;
  return ADefault;
}

int32_t TMapProgSettings::GetSettingsItemValueInt(int32_t AID, int32_t ADefault) const {
  auto it = Values.find(AID);
  if (it == Values.end()) return ADefault;
  const std::string t = Trim(it->second);
  int32_t n;
  if (TryStrToInt(t, n)) return n;
  // As the settings object: a decimal text (either separator) or a fraction,
  // rounded to the nearest whole number with halves to the even neighbour.
  const double d = StrToFloatTolerant(t, true, std::nan(""));
  if (std::isfinite(d) && std::fabs(d) < 2147483647.0) return static_cast<int32_t>(std::nearbyint(d));
  return ADefault;
}

double TMapProgSettings::GetSettingsItemValueFloat(int32_t AID, double ADefault) const {
  auto it = Values.find(AID);
  if (it == Values.end()) return ADefault;
  return StrToFloatTolerant(Trim(it->second), true, ADefault);
}

std::string TMapProgSettings::GetSettingsItemValueStr(int32_t AID, const std::string& ADefault) const {
  auto it = Values.find(AID);
  return it == Values.end() ? ADefault : it->second;
}
