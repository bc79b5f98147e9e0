// Parameter strings shared by the line-break and the CSV vocabulary (not part
// of the public interface): a plain key ("lf", "comma", ...), "%tab%", or one
// of the custom forms "customstr-…", "customstrs-…", "customcp-…",
// "customcps-…" and "fixedlength-N" (key and prefix in any case, the value
// with its case kept).
#pragma once

#include <cstdint>
#include <string>

#include "QNKBasic.h"

namespace vx_textfiles {

// The ids one vocabulary gives to "%tab%" and the custom forms, and its
// plain keys.
struct TParamVocabulary {
  int TabId;
  int CustomStr, CustomStrs, CustomCodePoint, CustomCodePoints, FixedLength;
  bool TrimKey;                                 // blanks around a plain key are dropped
  int (*IdOfKey)(const std::string& ALowerKey);  // the id of a plain key, 0 for none
  const char* (*KeyOfId)(int AId);               // the key of a plain id, nullptr for none
};

// Reads a parameter string: its type and, for the custom forms, the value as
// ACustomStr or (fixed length) ACustomInt. False for anything else, with
// AType 0 and the custom fields empty.
bool ParseParamStr(const TParamVocabulary& AVocab, const std::string& AParamStr, int& AType,
                   std::string& ACustomStr, int& ACustomInt);
// The parameter string of a type; false (and an empty string) for a type the
// vocabulary has no key for.
bool BuildParamStr(const TParamVocabulary& AVocab, int AType, const std::string& ACustomStr, int ACustomInt,
                   std::string& AParamStr);
// As BuildParamStr, the string alone (empty for a type without one).
std::string ParamStrOf(const TParamVocabulary& AVocab, uint32_t AType, const std::string& ACustomStr,
                       int ACustomInt);

// A parameter object's fields: the type, its custom value, and for the
// several-strings and several-code-points types the list of strings
// (code-point lists turned into their characters).
struct TParamFields {
  uint32_t& Type;
  std::string& CustomStr;
  int& CustomInt;
  TStrArray& CustomStrings;
};
// Sets the fields from a parameter string; false (fields unchanged) when it
// is none of the vocabulary.
bool SetFieldsFromParamStr(const TParamVocabulary& AVocab, const std::string& AValue, const TParamFields& AFields);

}  // namespace vx_textfiles
