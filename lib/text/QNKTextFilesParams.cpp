#include "QNKTextFilesParams.h"

#include <utility>

#include "QNKTextFiles.h"
#include "QNKBasic.h"

namespace vx_textfiles {

bool ParseParamStr(const TParamVocabulary& AVocab, const std::string& AParamStr, int& AType,
                   std::string& ACustomStr, int& ACustomInt) {
  AType = 0;
  ACustomInt = 0;
  ACustomStr.clear();
  const std::string key = AsciiLowerCase(AVocab.TrimKey ? Trim(AParamStr) : AParamStr);
  if (key == "%tab%") {
    AType = AVocab.TabId;
    return true;
  }
  if (const int id = AVocab.IdOfKey(key); id != 0) {
    AType = id;
    return true;
  }
  // The custom forms: the prefix up to the first "-" (of the string as given).
  const size_t dash = AParamStr.find('-');
  if (dash == std::string::npos) return false;
  const std::string prefix = AsciiLowerCase(AParamStr.substr(0, dash)) + "-";
  const std::string value = AParamStr.substr(dash + 1);
  if (prefix == "fixedlength-") {
    AType = AVocab.FixedLength;
    ACustomInt = StrToIntDef(value, 0);
    return true;
  }
  const std::pair<const char*, int> prefixes[] = {{"customstrs-", AVocab.CustomStrs},
                                                  {"customstr-", AVocab.CustomStr},
                                                  {"customcps-", AVocab.CustomCodePoints},
                                                  {"customcp-", AVocab.CustomCodePoint}};
  for (const auto& [p, id] : prefixes) {
    if (prefix == p) {
      AType = id;
      ACustomStr = value;
      return true;
    }
  }
  return false;
}

bool BuildParamStr(const TParamVocabulary& AVocab, int AType, const std::string& ACustomStr, int ACustomInt,
                   std::string& AParamStr) {
  AParamStr.clear();
  if (AType == AVocab.CustomStr) {
    AParamStr = "customstr-" + ACustomStr;
  } else if (AType == AVocab.CustomStrs) {
    AParamStr = "customstrs-" + ACustomStr;
  } else if (AType == AVocab.CustomCodePoint) {
    AParamStr = "customcp-" + ACustomStr;
  } else if (AType == AVocab.CustomCodePoints) {
    AParamStr = "customcps-" + ACustomStr;
  } else if (AType == AVocab.FixedLength) {
    AParamStr = "fixedlength-" + std::to_string(ACustomInt);
  } else {
    const char* key = AVocab.KeyOfId(AType);
    if (key == nullptr) return false;
    AParamStr = key;
  }
  return true;
}

std::string ParamStrOf(const TParamVocabulary& AVocab, uint32_t AType, const std::string& ACustomStr,
                       int ACustomInt) {
  std::string s;
  if (!BuildParamStr(AVocab, static_cast<int>(AType), ACustomStr, ACustomInt, s)) return "";
  return s;
}

bool SetFieldsFromParamStr(const TParamVocabulary& AVocab, const std::string& AValue, const TParamFields& AFields) {
  int type, customInt;
  std::string customStr;
  if (!ParseParamStr(AVocab, AValue, type, customStr, customInt)) return false;
  AFields.Type = static_cast<uint32_t>(type);
  AFields.CustomStr = customStr;
  AFields.CustomInt = customInt;
  AFields.CustomStrings.clear();
  if (type == AVocab.CustomStrs || type == AVocab.CustomCodePoints) {
    ExplodeQuoted(AFields.CustomStrings, AFields.CustomStr, ",", "\"");
    if (type == AVocab.CustomCodePoints)
      for (auto& s : AFields.CustomStrings) s = CodePointListToStr(s);
  }
  return true;
}

}  // namespace vx_textfiles
