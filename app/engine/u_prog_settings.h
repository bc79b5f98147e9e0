// How the creator and counter engine reads the main window's settings: by
// the number under which the window declared each item, with a fallback for
// a number that was never declared. The window answers through its program
// object; tests and benchmarks use TMapProgSettings.
#pragma once
#include <cstdint>
#include <map>
#include <string>

struct IProgSettings {
  virtual ~IProgSettings() = default;
  virtual bool GetSettingsItemValueBool(int32_t AID, bool ADefault) const = 0;
  virtual int32_t GetSettingsItemValueInt(int32_t AID, int32_t ADefault) const = 0;
  virtual std::string GetSettingsItemValueStr(int32_t AID, const std::string& ADefault) const = 0;
  // The value text read as a decimal number: "." or "," as the decimal
  // separator, or a fraction of two integers such as "21/2"; ADefault for a
  // text that is no number and for a number that was never declared.
  virtual double GetSettingsItemValueFloat(int32_t AID, double ADefault) const = 0;
};

// The numbers of the items that the engine reads (declared by the window).
enum TProgSettingId : int32_t {
  psiFont = 1,
  psiFontSize = 2,
  psiWriting = 4,
  psiWordsBeside = 11,
  psiWordsBesideBetweenChar = 12,
  psiInsertLineBreakBetweenCreations = 13,
  psiUseLineBreakChar = 14,
  psiLineBreakChar = 15,
  psiClearListBeforeCreation = 16,
  psiReadableWords = 18,
  psiReadableIfNoRule = 19,
  psiSyllableOncePerWord = 20,
  psiReadabilityRules = 21,
  psiAddSingle = 24,
  psiAddDigrams = 25,
  psiAddTrigrams = 26,
  psiAddDeleteOld = 27,
  psiUserDefinedList = 29,
  psiSaveWithSettings = 31,
  psiCountType = 33,
  psiCountBlanks = 43,
  psiCountPositions = 44,
  psiCountResetCounter = 45,
  psiCountExclude = 47,
  psiCountExcludeChars = 48,
  psiCountOnly = 49,
  psiCountOnlyChars = 50,
  psiCountRegex = 61,
  psiCountRegexExpr = 62,
  psiCountRegexBrackets = 63,
  psiCountRegexShowMatches = 64,
  psiCombineLowUp = 66,
  psiReplaceUmlauts = 67,
  psiReplaceAccents = 68,
  psiReplaceCapitalSharpS = 69,
  psiAlwaysCountSmallSharpS = 70,
  psiSorting = 72,
  psiShowNumber = 80,
  psiShowFrequency = 81,
  psiShowTotal = 82,
  psiAddAllCountedChars = 83,
  psiMinLength = 85,
  psiMinFrequence = 86,
  psiMinIsPercent = 87,
  psiOnlyElementsStartingWith = 88,
  psiOnlyElementsEndingWith = 89,
  psiOnlyElementsContaining = 90,
  psiOnlyElementsCase = 91,
  psiOnlyElementsRegex = 92,
  psiOldBasis = 94,
  psiPercentDecimalPlaces = 95,
};

// The default readability rules: vowels may be followed only by consonants
// and consonants only by vowels (three lines joined by LF, the middle one
// empty; 736 characters).
const std::string& DefaultReadabilityRules();
// The vowel and consonant lists of the default rules, entries joined by "|".
const std::string& DefaultRulesVowelList();
const std::string& DefaultRulesConsonantList();
// The default of "count_exclude_chars": 59 punctuation, symbol and digit
// characters (89 bytes).
const std::string& DefaultCountExcludeChars();
// The default of "min_frequence": a zero with two decimals written with the
// decimal separator of the default number format.
std::string DefaultMinFrequence();

// Settings held in a map from item number to stored text, answered the way
// the settings object answers: a Boolean is stored as "1" or "0", an integer
// read from a decimal text or a fraction ("7/2") is rounded to the nearest
// whole number (halves to the even neighbour), and the
// fallback applies only to a number that is not in the map.
class TMapProgSettings : public IProgSettings {
 public:
  TMapProgSettings() = default;
  // Fills the map with the declared defaults of every item the engine reads.
  void LoadDeclaredDefaults();

  void Set(int32_t AID, const std::string& AValue) { Values[AID] = AValue; }
  void SetBool(int32_t AID, bool AValue) { Values[AID] = AValue ? "1" : "0"; }
  void SetInt(int32_t AID, int32_t AValue) { Values[AID] = std::to_string(AValue); }

  bool GetSettingsItemValueBool(int32_t AID, bool ADefault) const override;
  int32_t GetSettingsItemValueInt(int32_t AID, int32_t ADefault) const override;
  std::string GetSettingsItemValueStr(int32_t AID, const std::string& ADefault) const override;
  double GetSettingsItemValueFloat(int32_t AID, double ADefault) const override;

  std::map<int32_t, std::string> Values;
};
