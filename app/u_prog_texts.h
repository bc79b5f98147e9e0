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
// Messages that name a limit or the real problem of an input:
// "The regular expression is too complex for this text: …" (the counter's
// regular-expression search ran out of its step budget or backtrack limit).
constexpr int32_t ProgTextRegexTooComplex = ProgTextZeroCharacters + 2;
// "The word length can be at most <X> syllables. …"
constexpr int32_t ProgTextWordLengthLimit = ProgTextZeroCharacters + 3;
// "At most <X> words can be created at once."
constexpr int32_t ProgTextWordCountLimit = ProgTextZeroCharacters + 4;
// "At most <X> letter groups can be made from the characters to count. …"
// (the counter's list of counted characters gives too many combinations).
constexpr int32_t ProgTextCombinationLimit = ProgTextZeroCharacters + 5;
// "A random syllable list can be made from at most <X> characters. …"
constexpr int32_t ProgTextAlphabetLimit = ProgTextZeroCharacters + 6;
// "The frequencies of the syllable list add up to more than <X>. …"
constexpr int32_t ProgTextFrequencySumLimit = ProgTextZeroCharacters + 7;
// "A number range can hold at most <X> numbers."
constexpr int32_t ProgTextNumberRangeLimit = ProgTextZeroCharacters + 8;
// "This run could make more text than the result box can hold: at most <X>
// bytes … " (a Create run whose words could outgrow the result box).
constexpr int32_t ProgTextCreateResultLimit = ProgTextZeroCharacters + 9;
// "Nothing was written: the name ends in no extension of the formats this
// command saves. …: <X>." (<X>: the command's extensions), after the reason
// a save gives for a file it did not write.
constexpr int32_t ProgTextSaveExtensionUnknown = ProgTextZeroCharacters + 10;
// "(and <X> more)": after the missing positions that the Creator's message
// names, the number of those it leaves out.
constexpr int32_t ProgTextMorePositions = ProgTextZeroCharacters + 11;
// "<X> characters of the text cannot be written in the code page <C>: …
// The code page <D> holds the whole text." (a text file saved in a Windows
// code page, which leaves out a character it has no byte for; <D>: a code
// page that holds them).
constexpr int32_t ProgTextSaveCharsLost = ProgTextZeroCharacters + 12;
// "<X> characters of the text cannot be written in the code page <C>: the
// file holds question marks ("?") in their place. …" (the same for a code
// page whose writer puts "?" where a character has no byte: ASCII, 437, the
// ISO pages, UTF-7 beyond U+FFFF).
constexpr int32_t ProgTextSaveCharsReplaced = ProgTextZeroCharacters + 13;
constexpr int32_t ProgExtraTextCount = 14;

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
// The text of extra entry AIndex (ProgTextRegexTooComplex …) in the current
// table; in English while the table does not hold it yet.
std::string ProgExtraText(int32_t AIndex);
// The same with "<X>" replaced by ANumber, its digits grouped in thousands as
// the current interface language writes them ("10,000,000", "10.000.000").
std::string ProgExtraTextWithNumber(int32_t AIndex, int64_t ANumber);
// ANumber with its digits grouped in thousands as ALanguage writes them.
std::string ProgGroupedNumber(int64_t ANumber, SprLanguageId ALanguage);
