// The line-break vocabulary (ids, characters, keys, captions, parameter
// strings), detection and counting, and the read/write line-break state of a
// document.
#include <utility>

#include "QNKBasic.h"
#include "QNKTextFiles.h"
#include "QNKTextFilesParams.h"
#include "QNKTextFilesUIText.h"

namespace {


struct TLineBreakInfo {
  int Id;
  const char* Key;
  const char* Chars;
  int CharsLen;
  const char* Long;
  const char* Short;
};

// Ids with characters of their own, in the order of the vocabulary.
const TLineBreakInfo kLineBreaks[] = {
    {1, "auto", "\n", 1, "Auto Detect", "AUTO"},
    {2, "keep", "\n", 1, "Keep", "KEEP"},
    {3, "system", "\n", 1, "System", "SYSTEM"},
    {4, "binary", "\n", 1, "BINARY", "BINARY"},
    {6, "rnl", "\x06", 1, "RNL - EBCDIC Require New Line (U+0006)", nullptr},
    {7, "nochar", "", 0, "No Linebreak Character", "NO LINEBREAK"},
    {9, "tab", "\t", 1, "TAB - Horizontal Tab (U+0009)", nullptr},
    {10, "lf", "\n", 1, "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)", nullptr},
    {11, "vt", "\x0B", 1, "VT - Vertical Tab (U+000B)", nullptr},
    {12, "ff", "\x0C", 1, "FF - Unicode Form Feed (U+000C)", nullptr},
    {13, "cr", "\r", 1, "CR - Classic Mac OS, Apple II, Commodore C64, OS-9 (U+000D)", nullptr},
    {21, "nl", "\x15", 1, "NL - EBCDIC New Line - IBM Mainframe Systems (U+0015)", nullptr},
    {29, "gs", "\x1D", 1, "GS - Group Separator (U+001D)", nullptr},
    {30, "rs", "\x1E", 1, "RS - Record Separator (U+001E)", nullptr},
    {31, "us", "\x1F", 1, "US - Unit Separator (U+001F)", nullptr},
    {37, "lf_ebcdic", "%", 1, "LF - EBCDIC Line Feed (U+0025)", nullptr},
    {85, "nel", "\xC2\x85", 2, "NEL - Unicode Next Line (U+0085)", nullptr},
    {155, "eol", "\x9B", 1, "EOL - ATASCII End Of Line (U+009B)", nullptr},
    {1310, "crlf", "\r\n", 2, "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (U+000D + U+000A)",
     nullptr},
    {2028, "ls", "\xE2\x80\xA8", 3, "LS - Unicode Line Separator (U+2028)", nullptr},
    {2029, "ps", "\xE2\x80\xA9", 3, "PS - Unicode Paragraph Separator (U+2029)", nullptr},
};

const TLineBreakInfo* FindLineBreak(int AId) {
  for (const auto& lb : kLineBreaks)
    if (lb.Id == AId) return &lb;
  return nullptr;
}

int LineBreakIdOfKey(const std::string& ALowerKey) {
  for (const auto& lb : kLineBreaks) {
    if (lb.Id == 4) continue;  // "binary" is no parameter
    if (ALowerKey == lb.Key) return lb.Id;
  }
  return 0;
}

const char* LineBreakKeyOfId(int AId) {
  if (AId == 4) return nullptr;  // "binary" is no parameter
  const TLineBreakInfo* lb = FindLineBreak(AId);
  return lb == nullptr ? nullptr : lb->Key;
}

const vx_textfiles::TParamVocabulary kLineBreakVocabulary = {
    .TabId = 9, .CustomStr = 110, .CustomStrs = 111, .CustomCodePoint = 120, .CustomCodePoints = 121,
    .FixedLength = 130, .TrimKey = true, .IdOfKey = LineBreakIdOfKey, .KeyOfId = LineBreakKeyOfId};

}  // namespace

void GetLineBreakTypes(TIntArray& AList, bool AExtended) {
  AList = {10, 1310, 13};
  if (AExtended) AList.insert(AList.end(), {21, 6, 37, 155, 29, 30, 31, 12, 85, 2028, 2029, 11});
}

int DetectLineBreakType(const std::string& AText) {
  static const std::pair<const char*, int> order[] = {{"\r\n", 1310},
                                                      {"\n", 10},
                                                      {"\r", 13},
                                                      {"\x15", 21},
                                                      {"\x0C", 12},
                                                      {"\xC2\x85", 85},
                                                      {"\xE2\x80\xA8", 2028},
                                                      {"\xE2\x80\xA9", 2029},
                                                      {"\x0B", 11}};
  for (const auto& [chars, id] : order)
    if (AText.find(chars) != std::string::npos) return id;
  return 0;
}

std::string DetectLineBreakChars(const std::string& AText) {
  return LineBreakTypeToChars(DetectLineBreakType(AText));
}

std::string LineBreakTypeToChars(int AType) {
  if (AType == 130) return "";
  const TLineBreakInfo* lb = FindLineBreak(AType);
  if (lb == nullptr) return "\n";
  return std::string(lb->Chars, static_cast<size_t>(lb->CharsLen));
}

int LineBreakTypeFromChars(const std::string& AChars, int ADefault) {
  if (AChars.empty()) return 7;
  // The pseudo ids 1 to 4 share LF with 10; LF gives 10.
  for (const auto& lb : kLineBreaks) {
    if (lb.Id <= 4 || lb.Id == 7) continue;
    if (AChars.size() == static_cast<size_t>(lb.CharsLen) &&
        AChars.compare(0, AChars.size(), lb.Chars, static_cast<size_t>(lb.CharsLen)) == 0)
      return lb.Id;
  }
  return ADefault;
}

std::string LineBreakTypeDisplayName(int AType, bool ALong) {
  const TLineBreakInfo* lb = FindLineBreak(AType);
  if (lb == nullptr) return ALong ? "Unknown" : "UNKOWN";
  if (ALong || lb->Short == nullptr) return lb->Long;
  return lb->Short;
}

std::string LineBreakTypeDisplayNameLocalized(int AType, bool ALong) {
  using vx_textfiles::UIText;
  switch (AType) {
    case 1:
      return ALong ? UIText(315, "Auto Detect") : "AUTO";
    case 2:
      return ALong ? UIText(129, "Keep") : "KEEP";
    case 3:
      return ALong ? UIText(145, "System Line Break") : "SYSTEM";
    case 7:
      return ALong ? UIText(154, "No Character") : "NO";
    case 110:
      return ALong ? UIText(155, "Custom Character") : "CUSTOM_STR";
    case 111:
      return ALong ? UIText(147, "Line Break at each of these Characters (comma-separated)") : "CUSTOM_STRS";
    case 120:
      return ALong ? UIText(156, "Custom Code Point") : "CUSTOM_CP";
    case 121:
      return ALong ? UIText(148, "Line Break at each of these Code Points (comma-separated)") : "CUSTOM_CPS";
    case 130:
      return ALong ? UIText(146, "Line Break after this Number of Characters") + " (" +
                         UIText(149, "Fixed Line Length") + ")"
                   : "FIXED";
    case 1310:
      return "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (0D 0A)";
    default:
      return LineBreakTypeDisplayName(AType, ALong);
  }
}

int LineBreakTypeFromKey(const std::string& AKey) {
  const std::string key = AsciiLowerCase(Trim(AKey));
  if (key == "autodetect") return 1;
  for (const auto& lb : kLineBreaks) {
    if (lb.Id == 7) continue;  // "nochar" is no key here
    if (key == lb.Key) return lb.Id;
  }
  return 3;
}

int ExplodeByDetectedLineBreak(TStrArray& ALines, const std::string& AText) {
  return Explode(ALines, DetectLineBreakChars(AText), AText);
}

int CountLineBreaks(const std::string& AText, int AType) {
  const std::string chars = LineBreakTypeToChars(AType);
  if (chars.empty()) return 0;
  int count = 0;
  size_t pos = AText.find(chars);
  while (pos != std::string::npos) {
    ++count;
    pos = AText.find(chars, pos + 1);
  }
  return count;
}

void GetLineBreakParamList(TLineBreakParamArray& AList, bool AAuto, bool AKeep, bool ASystem, bool AStandard,
                           bool AExtended, bool ATab, bool ACustomStr, bool ACustomStrs,
                           bool ACustomCodePoint, bool ACustomCodePoints, bool AFixedLength, bool ANoChar) {
  AList.clear();
  auto add = [&](uint32_t AId, const std::string& AKey, const std::string& ACaption, bool ANeedsValue) {
    AList.push_back(TLineBreakParamRec{AId, AKey, ACaption, ANeedsValue});
  };
  auto addIds = [&](std::initializer_list<int> AIds) {
    for (int id : AIds)
      add(static_cast<uint32_t>(id), FindLineBreak(id)->Key, LineBreakTypeDisplayName(id, false), false);
  };
  if (AAuto) add(1, "auto", "AUTO", false);
  if (AKeep) add(2, "keep", "KEEP", false);
  if (ASystem) add(3, "system", "SYSTEM", false);
  if (AStandard) addIds({10, 1310, 13});
  if (AExtended) addIds({21, 6, 37, 155, 29, 30, 31, 12, 85, 2028, 2029, 11});
  if (ATab) add(9, "tab", "Tab", false);
  if (ACustomStr) add(110, "customstr-", "Custom String", true);
  if (ACustomCodePoint) add(120, "customcp-", "Code Point(s)", true);
  if (ACustomStrs) add(111, "customstrs-", "Custom Strings", true);
  if (ACustomCodePoints) add(121, "customcps-", "Code Points", true);
  if (AFixedLength) add(130, "fixedlength-", "Fixed Line Length", true);
  if (ANoChar) add(7, "nochar", "No Linebreak Character", false);
}

bool ParseLineBreakParamStr(const std::string& AParamStr, int& AType, std::string& ACustomStr,
                            int& ACustomInt) {
  return vx_textfiles::ParseParamStr(kLineBreakVocabulary, AParamStr, AType, ACustomStr, ACustomInt);
}

bool BuildLineBreakParamStr(int AType, const std::string& ACustomStr, int ACustomInt,
                            std::string& AParamStr) {
  return vx_textfiles::BuildParamStr(kLineBreakVocabulary, AType, ACustomStr, ACustomInt, AParamStr);
}

// ---------------------------------------------------------------------------
// TLineBreakParamObj

TLineBreakParamObj::TLineBreakParamObj(uint32_t AType, const std::string& ACustomStr, int ACustomInt)
    : LineBreakType(AType), CustomStr(ACustomStr), CustomInt(ACustomInt) {}

TLineBreakParamObj::~TLineBreakParamObj() = default;

std::string TLineBreakParamObj::GetParamStr() const {
  return vx_textfiles::ParamStrOf(kLineBreakVocabulary, LineBreakType, CustomStr, CustomInt);
}

void TLineBreakParamObj::SetParamStr(const std::string& AValue) {
  if (!vx_textfiles::SetFieldsFromParamStr(kLineBreakVocabulary, AValue,
                                           {LineBreakType, CustomStr, CustomInt, CustomStrings}))
    return;
  if (LineBreakType == 111 || LineBreakType == 121) UpdateCustomCharSet();
}

void TLineBreakParamObj::UpdateCustomCharSet() {
  CustomStringsAreChars = true;
  for (const auto& s : CustomStrings) {
    if (s.size() != 1) {
      CustomStringsAreChars = false;
      break;
    }
  }
  CustomCharSet.reset();
  if (CustomStringsAreChars)
    for (const auto& s : CustomStrings) CustomCharSet.set(static_cast<unsigned char>(s[0]));
}

int TLineBreakParamObj::ResolveType(uint32_t AOldFileType) const {
  if (LineBreakType == 1 || LineBreakType == 2) return static_cast<int>(AOldFileType);
  return static_cast<int>(LineBreakType);
}

void TLineBreakParamObj::GetChars(std::string& AStr, uint32_t AOldFileType) const {
  switch (LineBreakType) {
    case 1:
    case 2:
      AStr = LineBreakTypeToChars(static_cast<int>(AOldFileType));
      break;
    case 7:
    case 130:
      AStr.clear();
      break;
    case 110:
    case 111:
      AStr = CustomStr;
      break;
    case 120:
    case 121:
      AStr = CodePointListToStr(CustomStr);
      break;
    default:
      AStr = LineBreakTypeToChars(static_cast<int>(LineBreakType));
      break;
  }
}

// ---------------------------------------------------------------------------
// TLineBreakManagerObj

TLineBreakManagerObj::TLineBreakManagerObj(uint32_t AReadType, uint32_t AWriteType)
    : FRead(std::make_unique<TLineBreakParamObj>(AReadType, "", 0)),
      FWrite(std::make_unique<TLineBreakParamObj>(AWriteType, "", 0)),
      FExplodeWithQuotes(std::make_unique<TLBMQuoteObj>()),
      FStoredMixedLineBreaks(std::make_unique<TStoredMixedLineBreaksObj>()) {}

TLineBreakManagerObj::~TLineBreakManagerObj() = default;

const TLineBreakParamObj& TLineBreakManagerObj::WriteSide() const {
  if (FWrite->LineBreakType != 2 || FRead->LineBreakType == 1) return *FWrite;
  return *FRead;
}

int TLineBreakManagerObj::GetEffectiveLineBreakType() const {
  if (!FirstReadDone) return FRead->ResolveType(LineBreakOldFile);
  return WriteSide().ResolveType(LineBreakOldFile);
}

void TLineBreakManagerObj::GetLineBreakStr(std::string& AStr, bool AMarkFirstReadDone) {
  if (FirstReadDone) {
    GetWriteLineBreakStr(AStr);
    return;
  }
  FRead->GetChars(AStr, LineBreakOldFile);
  if (AMarkFirstReadDone) FirstReadDone = true;
}

void TLineBreakManagerObj::GetWriteLineBreakStr(std::string& AStr) const {
  WriteSide().GetChars(AStr, LineBreakOldFile);
}

void TLineBreakManagerObj::GetLineBreakStrings(TStrArray& AList, bool AMarkFirstReadDone) {
  const int eff = GetEffectiveLineBreakType();
  if (eff == 111 || eff == 121) {
    AList = FRead->CustomStrings;
    FirstReadDone = AMarkFirstReadDone;
    return;
  }
  std::string s;
  GetLineBreakStr(s, AMarkFirstReadDone);
  AList = {s};
}

bool TLineBreakManagerObj::IsSingleLineBreak() const {
  if (FWrite->LineBreakType == 130) return false;
  const int eff = GetEffectiveLineBreakType();
  return !(eff == 111 || eff == 121 || eff == 130);
}

bool TLineBreakManagerObj::HasSeveralLineBreaks() const {
  const int eff = GetEffectiveLineBreakType();
  return eff == 111 || eff == 121;
}
