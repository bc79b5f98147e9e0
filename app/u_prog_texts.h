// Program texts that follow the shared table's program block: the table is
// extended by these entries after every language switch.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "SprConsts.h"
#include "SprResProg.h"

// "Zero characters (NUL) in the text: <X>. …": the message after loading or
// dropping a text with NUL characters; <X> is their number.
constexpr int32_t ProgTextZeroCharacters = SprResProgBase + SprResProgCount;
// "The result has been neither saved nor copied. …": the question before the
// program ends while a result would be lost.
constexpr int32_t ProgTextDiscardResult = ProgTextZeroCharacters + 1;
constexpr int32_t ProgExtraTextCount = 2;

// Installs a language change hook that writes the program texts
// (ProgTextsSetLanguage) and then these entries.
void ProgExtraTextsInstallHook();
// The hook's second step: extends the table and writes the entries for ALanguage.
void ProgExtraTextsSetLanguage(SprLanguageId ALanguage);
// The text of the entry in ALanguage (English where there is none).
std::string ProgZeroCharactersText(SprLanguageId ALanguage);
// The text of the discard question in ALanguage (English where there is none).
std::string ProgDiscardResultText(SprLanguageId ALanguage);
// The message for ACount replaced characters, from the current table.
std::string ZeroCharactersMessage(size_t ACount);
