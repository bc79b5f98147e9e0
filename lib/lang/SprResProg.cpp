#include "SprResProg.h"

#include <cassert>
#include <string>

#include "SprMakerUrls.h"
#include "SprResGlobal.h"
#include "SprTextData.h"

namespace {

void FillFromFile(const std::string& AFileName, int32_t ABase) {
  std::string error;
  [[maybe_unused]] const bool ok = SprResFillFromDataFile(AFileName, ABase, error);
  // An embedded file that does not load is a build-data fault (tests check
  // every file); release builds keep what the earlier steps wrote.
  assert(ok && "embedded program text data file rejected");
}

}  // namespace

void ProgTextsInstallHook() { SprLanguageChangeHook = ProgTextsSetLanguage; }

void ProgTextsFillCommon(int32_t ABase) { FillFromFile("prog_common.txt", ABase); }

void ProgTextsFillEN(int32_t ABase) { FillFromFile("prog_en.txt", ABase); }

bool ProgTextsFillLanguage(int32_t ABase, SprLanguageId ALanguage) {
  // Program fills exist for 1 to 15; Korean (14) has none.
  if (ALanguage < 1 || ALanguage > 15 || ALanguage == 14) return false;
  std::string name = "prog_" + SprLanguageIdToCode(ALanguage) + ".txt";
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (!SprFindTextDataFile(name)) return false;  // not translated yet: stays English
  std::string error;
  const bool ok = SprResFillFromDataFile(name, ABase, error);
  assert(ok && "embedded program text data file rejected");
  return ok;
}

void ProgTextsFillDerived(int32_t ABase, SprLanguageId ALanguage) {
  // Sort orders of the Counter's output, and the captions of its settings
  // pages, joined from the current language's words.
  SprResSet(ABase + 116, SprRes(418) + ", " + SprRes(408));
  SprResSet(ABase + 117, SprRes(418) + ", " + SprRes(409));
  SprResSet(ABase + 118, SprRes(407) + ", " + SprRes(408));
  SprResSet(ABase + 119, SprRes(407) + ", " + SprRes(409));
  SprResSet(ABase + 120, SprRes(ABase) + " " + SprRes(420));
  SprResSet(ABase + 121, SprRes(ABase) + " " + SprRes(687));
  // Closing line of the Creator's messages about the syllable list: the help
  // page in the interface language where one exists, else the English one.
  TSprMakerUrl page = smuSyllablesEN;
  if (ALanguage == 1)
    page = smuSyllablesDE;
  else if (ALanguage == 4)
    page = smuSyllablesES;
  else if (ALanguage == 6)
    page = smuSyllablesFR;
  SprResSet(ABase + 122, SprRes(853) + ": " + SprMakerUrl(page));
}

void ProgTextsSetLanguage(SprLanguageId ALanguage) {
  SprResSetLength(SprResProgBase + SprResProgCount);
  ProgTextsFillCommon(SprResProgBase);
  ProgTextsFillEN(SprResProgBase);
  ProgTextsFillLanguage(SprResProgBase, ALanguage);
  ProgTextsFillDerived(SprResProgBase, ALanguage);
}
