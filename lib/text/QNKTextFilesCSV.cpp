// CSV parameters (field separator and quote choices: ids, characters, keys,
// captions, parameter strings), the read/write choice of a document, tables
// split with several separators, and the word order of a modifier and noun.
#include <utility>

#include "QNKBasic.h"
#include "QNKTextFiles.h"
#include "QNKTextFilesParams.h"
#include "QNKTextFilesUIText.h"

namespace {


struct TCSVKey {
  int Id;
  const char* Key;
};
const TCSVKey kCSVKeys[] = {{1, "auto"},       {2, "keep"},    {10, "system"}, {11, "comma"},
                            {12, "semicolon"}, {13, "pipe"},   {14, "hyphen"}, {15, "space"},
                            {16, "tab"},       {17, "nochar"}, {20, "squote"}, {21, "dquote"}};

int CSVIdOfKey(const std::string& ALowerKey) {
  for (const auto& k : kCSVKeys)
    if (ALowerKey == k.Key) return k.Id;
  return 0;
}

const char* CSVKeyOfId(int AId) {
  for (const auto& k : kCSVKeys)
    if (k.Id == AId) return k.Key;
  return nullptr;
}

const vx_textfiles::TParamVocabulary kCSVVocabulary = {
    .TabId = 16, .CustomStr = 30, .CustomStrs = 31, .CustomCodePoint = 32, .CustomCodePoints = 33,
    .FixedLength = 40, .TrimKey = false, .IdOfKey = CSVIdOfKey, .KeyOfId = CSVKeyOfId};

}  // namespace

std::string GetSystemListSeparator() { return DefaultFormatSettings().DecimalSeparator == ',' ? ";" : ","; }

void GetCSVParamList(TCSVParamArray& AList, bool AAuto, bool AKeep, bool ASystem, bool ASeparators,
                     bool AQuotes, bool ACustomStr, bool ACustomStrs, bool ACustomCodePoint,
                     bool ACustomCodePoints, bool AFixedLength, bool ANoChar) {
  AList.clear();
  auto add = [&](uint32_t AId, const char* AKey, const char* ACaption, const char* AChars, bool ANeeds) {
    AList.push_back(TCSVParamRec{AId, AKey, ACaption, AChars, ANeeds});
  };
  if (AAuto) add(1, "auto", "Auto Detect", "", false);
  if (AKeep) add(2, "keep", "Keep", "", false);
  if (ASystem) add(10, "system", "System", "", false);
  if (ASeparators) {
    add(11, "comma", "Comma", ",", false);
    add(12, "semicolon", "Semicolon", ";", false);
    add(13, "pipe", "Pipe", "|", false);
    add(14, "hyphen", "Hyphen", "-", false);
    add(15, "space", "Space", " ", false);
    add(16, "tab", "Tab", "\t", false);
  }
  if (AQuotes) {
    add(21, "dquote", "Double Quote", "\"", false);
    add(20, "squote", "Single Quote", "'", false);
  }
  if (ACustomStr) add(30, "customstr-", "Custom String", "", true);
  if (ACustomCodePoint) add(32, "customcp-", "Custom Code Point", "", true);
  if (ACustomStrs) add(31, "customstrs-", "Custom Strings", "", true);
  if (ACustomCodePoints) add(33, "customcps-", "Custom Code Points", "", true);
  if (AFixedLength) add(40, "fixedlength-", "Fixed Field Length", "", true);
  if (ANoChar) add(17, "nochar", "No Char", "", false);
}

std::string CSVParamTypeToChars(int AType, int AKind) {
  switch (AType) {
    case 10:
      return GetSystemListSeparator();
    case 11:
      return ",";
    case 12:
      return ";";
    case 13:
      return "|";
    case 14:
      return "-";
    case 15:
      return " ";
    case 16:
      return "\t";
    case 17:
      return "";
    case 20:
      return "'";
    case 21:
      return "\"";
    default:
      if (AKind == 0) return GetSystemListSeparator();
      if (AKind == 1) return "\"";
      return "";
  }
}

bool CSVParamTypeFromChars(const std::string& AChars, int& AType, std::string& ACustomStr) {
  ACustomStr.clear();
  static const std::pair<const char*, int> fixed[] = {{"|", 13}, {";", 12},  {"-", 14}, {",", 11},
                                                      {"'", 20}, {"\"", 21}, {" ", 15}, {"\t", 16}};
  for (const auto& [chars, id] : fixed) {
    if (AChars == chars) {
      AType = id;
      return true;
    }
  }
  if (AChars.empty()) {
    AType = 17;
  } else if (AsciiLowerCase(AChars) == "%tab%") {
    AType = 16;
  } else {
    AType = 30;
    ACustomStr = AChars;
  }
  return true;
}

bool ParseCSVParamStr(const std::string& AParamStr, int& AType, std::string& ACustomStr, int& ACustomInt) {
  return vx_textfiles::ParseParamStr(kCSVVocabulary, AParamStr, AType, ACustomStr, ACustomInt);
}

bool BuildCSVParamStr(int AType, const std::string& ACustomStr, int ACustomInt, std::string& AParamStr) {
  return vx_textfiles::BuildParamStr(kCSVVocabulary, AType, ACustomStr, ACustomInt, AParamStr);
}

std::string CSVParamTypeDisplayNameLocalized(int AType, bool /*ALong*/) {
  using vx_textfiles::UIText;
  switch (AType) {
    case 1:
      return UIText(315, "Auto Detect");
    case 2:
      return UIText(129, "Keep");
    case 10:
      return UIText(776, "System");
    case 11:
      return UIText(456, "Comma");
    case 12:
      return UIText(457, "Semicolon");
    case 13:
      return UIText(459, "Vertical Bar");
    case 14:
      return UIText(458, "Hyphen");
    case 15:
      return UIText(454, "Space");
    case 16:
      return UIText(460, "Tab");
    case 17:
      return UIText(154, "No Character");
    case 20:
      return UIText(461, "Single Quote");
    case 21:
      return UIText(462, "Double Quote");
    case 30:
      return UIText(155, "Custom Character");
    case 31:
      return UIText(152, "New Field after each of these Characters (comma-separated)");
    case 32:
      return UIText(156, "Custom Code Point");
    case 33:
      return UIText(153, "New Field after each of these Code Points (comma-separated)");
    case 40:
      return UIText(151, "New Field after this Number of Characters") + " (" +
             UIText(150, "Fixed Field Length") + ")";
    default:
      return "";
  }
}

// ---------------------------------------------------------------------------
// TCSVParamObj

TCSVParamObj::TCSVParamObj(uint32_t AParamType, int AKind, const std::string& ACustomStr, int ACustomInt)
    : ParamType(AParamType), Kind(AKind), CustomStr(ACustomStr), CustomInt(ACustomInt) {
  OldFileChar = AKind == 0 ? GetSystemListSeparator() : std::string("\"");
}

TCSVParamObj::~TCSVParamObj() = default;

std::string TCSVParamObj::GetParamStr() const {
  return vx_textfiles::ParamStrOf(kCSVVocabulary, ParamType, CustomStr, CustomInt);
}

void TCSVParamObj::SetParamStr(const std::string& AValue) {
  vx_textfiles::SetFieldsFromParamStr(kCSVVocabulary, AValue, {ParamType, CustomStr, CustomInt, CustomStrings});
}

void TCSVParamObj::SetFromChars(const std::string& AChars) {
  int type;
  CSVParamTypeFromChars(AChars, type, CustomStr);
  ParamType = static_cast<uint32_t>(type);
  CustomInt = 0;
  CustomStrings.clear();
}

void TCSVParamObj::GetChars(std::string& AStr) const {
  switch (ParamType) {
    case 1:
    case 2:
      AStr = OldFileChar;
      break;
    case 30:
    case 31:
    case 33:
      AStr = CustomStr;
      break;
    case 32:
      AStr = CodePointListToStr(CustomStr);
      break;
    case 40:
      AStr.clear();
      break;
    default:
      AStr = CSVParamTypeToChars(static_cast<int>(ParamType), Kind);
      break;
  }
}

// ---------------------------------------------------------------------------
// TCSVParamSetObj

TCSVParamSetObj::TCSVParamSetObj(uint32_t AReadType, uint32_t AWriteType, int AKind)
    : FRead(std::make_unique<TCSVParamObj>(AReadType, AKind, "", 0)),
      FWrite(std::make_unique<TCSVParamObj>(AWriteType, AKind, "", 0)) {
  FOldFileChar = AKind == 0 ? GetSystemListSeparator() : std::string("\"");
}

TCSVParamSetObj::~TCSVParamSetObj() = default;

const TCSVParamObj& TCSVParamSetObj::WriteSide() const {
  if (FWrite->ParamType != 2 || FRead->ParamType == 1) return *FWrite;
  return *FRead;
}

void TCSVParamSetObj::SetOldFileChar(const std::string& AStr) {
  if (AStr == FOldFileChar) return;
  FOldFileChar = AStr;
  FRead->OldFileChar = AStr;
  FWrite->OldFileChar = AStr;
}

void TCSVParamSetObj::GetSeparatorStr(std::string& AStr, bool AMarkFirstReadDone) {
  if (FirstReadDone) {
    GetWriteSeparatorStr(AStr);
    return;
  }
  FRead->GetChars(AStr);
  if (AMarkFirstReadDone) FirstReadDone = true;
}

void TCSVParamSetObj::GetWriteSeparatorStr(std::string& AStr) const { WriteSide().GetChars(AStr); }

int TCSVParamSetObj::GetEffectiveParamType() const {
  if (!FirstReadDone) return static_cast<int>(FRead->ParamType);
  return static_cast<int>(WriteSide().ParamType);
}

void TCSVParamSetObj::GetSeparatorStrings(TStrArray& AList, bool AMarkFirstReadDone) {
  const int eff = GetEffectiveParamType();
  if (eff == 31 || eff == 33) {
    AList = FRead->CustomStrings;
    FirstReadDone = AMarkFirstReadDone;
    return;
  }
  std::string s;
  GetSeparatorStr(s, AMarkFirstReadDone);
  AList = {s};
}

bool TCSVParamSetObj::IsSingleSeparator() const {
  const uint32_t t = FirstReadDone ? FWrite->ParamType : FRead->ParamType;
  return t != 31 && t != 33 && t != 40;
}

bool TCSVParamSetObj::HasSeveralSeparators() const {
  const int eff = GetEffectiveParamType();
  return eff == 31 || eff == 33;
}

// ---------------------------------------------------------------------------
// TStoredMixedCSVSeparatorsObj

void TStoredMixedCSVSeparatorsObj::Clear() {
  FLineBreaks.clear();
  FFieldSeparators.clear();
}

int TStoredMixedCSVSeparatorsObj::ExplodeTable(TStrArray2D& ATable, const std::string& AText,
                                               const TStrArray& ALineSeps, const TStrArray& AFieldSeps,
                                               const std::string& AQuote) {
  Clear();
  return ExplodeCSV2DMultiSepRecord(ATable, AText, ALineSeps, AFieldSeps, AQuote, FLineBreaks,
                                    FFieldSeparators);
}

int TStoredMixedCSVSeparatorsObj::ExplodeLines(TStrArray& ALines, const std::string& AText,
                                               const TStrArray& ALineSeps, const std::string& AQuote) {
  Clear();
  return ExplodeMultiSepKeepQuotes(ALines, AText, ALineSeps, AQuote, FLineBreaks);
}

int TStoredMixedCSVSeparatorsObj::ExplodeFixedLengthTable(TStrArray2D& ATable, const std::string& AText,
                                                          int ALineLength, const TStrArray& AFieldSeps,
                                                          const std::string& AQuote) {
  Clear();
  TStrArray lines;
  ExplodeFixedLength(AText, lines, ALineLength);
  for (const auto& line : lines) {
    TStrArray row, found;
    ExplodeMultiSepKeepQuotes(row, line, AFieldSeps, AQuote, found);
    ATable.push_back(std::move(row));
    FFieldSeparators.push_back(std::move(found));
  }
  return static_cast<int>(lines.size());
}

// ---------------------------------------------------------------------------
// Word order

void JoinModifierAndNoun(std::string& AResult, const std::string& ANoun, const std::string& AModifier,
                         int ALanguage) {
  switch (ALanguage) {
    case 1:
    case 2:
    case 7:
    case 8:
    case 11: {
      const bool blank = AModifier.find(' ') != std::string::npos || ANoun.find(' ') != std::string::npos;
      AResult = AModifier + (blank ? " " : "-") + ANoun;
      return;
    }
    case 3:
    case 4:
    case 6:
    case 9:
    case 12:
      AResult = ANoun + " " + AModifier;
      return;
    case 5:
    case 10:
      AResult = AModifier + ANoun;
      return;
    default:
      AResult = AModifier + " " + ANoun;
      return;
  }
}
