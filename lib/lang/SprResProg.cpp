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

namespace {

// A language's program fill: its data file over the English texts.
void FillLanguageFile(const char* AFileName, int32_t ABase) {
  if (!SprFindTextDataFile(AFileName)) return;  // not translated: stays English
  FillFromFile(AFileName, ABase);
}

}  // namespace

void ProgTextsFillDE(int32_t ABase) { FillLanguageFile("prog_de.txt", ABase); }
void ProgTextsFillDA(int32_t ABase) { FillLanguageFile("prog_da.txt", ABase); }
void ProgTextsFillPTBR(int32_t ABase) { FillLanguageFile("prog_ptbr.txt", ABase); }
void ProgTextsFillES(int32_t ABase) { FillLanguageFile("prog_es.txt", ABase); }
void ProgTextsFillZHSIMP(int32_t ABase) { FillLanguageFile("prog_zhsimp.txt", ABase); }
void ProgTextsFillFR(int32_t ABase) { FillLanguageFile("prog_fr.txt", ABase); }
void ProgTextsFillRU(int32_t ABase) { FillLanguageFile("prog_ru.txt", ABase); }
void ProgTextsFillNL(int32_t ABase) { FillLanguageFile("prog_nl.txt", ABase); }
void ProgTextsFillIT(int32_t ABase) { FillLanguageFile("prog_it.txt", ABase); }
void ProgTextsFillJA(int32_t ABase) { FillLanguageFile("prog_ja.txt", ABase); }
void ProgTextsFillSR(int32_t ABase) { FillLanguageFile("prog_sr.txt", ABase); }
void ProgTextsFillPL(int32_t ABase) { FillLanguageFile("prog_pl.txt", ABase); }
void ProgTextsFillAR(int32_t ABase) { FillLanguageFile("prog_ar.txt", ABase); }
void ProgTextsFillBG(int32_t ABase) { FillLanguageFile("prog_bg.txt", ABase); }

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
  // The language's own fill, looked up for the numbers 1 to 15; Korean (14)
  // has no program texts of its own, and 0, 16 and every other number keep
  // the English texts.
  using TFill = void (*)(int32_t);
  static constexpr TFill kFills[] = {ProgTextsFillDE, ProgTextsFillDA, ProgTextsFillPTBR, ProgTextsFillES,
                                     ProgTextsFillZHSIMP, ProgTextsFillFR, ProgTextsFillRU, ProgTextsFillNL,
                                     ProgTextsFillIT, ProgTextsFillJA, ProgTextsFillSR, ProgTextsFillPL,
                                     ProgTextsFillAR, nullptr, ProgTextsFillBG};
  if (ALanguage >= 1 && ALanguage <= 15 && kFills[ALanguage - 1]) kFills[ALanguage - 1](SprResProgBase);
  ProgTextsFillDerived(SprResProgBase, ALanguage);
}
