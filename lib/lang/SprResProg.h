// The program's own texts in the shared UI text table.
//
// Program text n (0 to 122) is the table entry SprResProgBase + n, read with
// SprRes(SprResProgBase + n). 0-114 are language texts (English from the data
// file "prog_en.txt", a language's own fill "prog_<code>.txt" over it), 115 is
// language-independent, 116-122 are built from other entries.
//
// ProgTextsInstallHook() must be called once at start-up, before the first
// SprSetLanguage: it makes every language switch append these texts.
#pragma once
#include <cstdint>

#include "SprConsts.h"

constexpr int32_t SprResProgBase = 975;
constexpr int32_t SprResProgCount = 123;

// Stores ProgTextsSetLanguage in SprLanguageChangeHook.
void ProgTextsInstallHook();

// The change hook: extends the table to SprResProgBase + 123 entries and
// writes the program texts for ALanguage (English where it has no fill).
void ProgTextsSetLanguage(SprLanguageId ALanguage);

// The steps of ProgTextsSetLanguage; each writes the entries ABase + n.
void ProgTextsFillCommon(int32_t ABase);
void ProgTextsFillEN(int32_t ABase);
// The languages' own program texts over the English ones, from the data
// files "prog_<code>.txt" (nothing when the file is missing). Korean and
// Hungarian have none.
void ProgTextsFillDE(int32_t ABase);
void ProgTextsFillDA(int32_t ABase);
void ProgTextsFillPTBR(int32_t ABase);
void ProgTextsFillES(int32_t ABase);
void ProgTextsFillZHSIMP(int32_t ABase);
void ProgTextsFillFR(int32_t ABase);
void ProgTextsFillRU(int32_t ABase);
void ProgTextsFillNL(int32_t ABase);
void ProgTextsFillIT(int32_t ABase);
void ProgTextsFillJA(int32_t ABase);
void ProgTextsFillSR(int32_t ABase);
void ProgTextsFillPL(int32_t ABase);
void ProgTextsFillAR(int32_t ABase);
void ProgTextsFillBG(int32_t ABase);
void ProgTextsFillDerived(int32_t ABase, SprLanguageId ALanguage);
