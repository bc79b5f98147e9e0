// The shared UI text table and the language switch.
//
// Every caption, hint, message and message-box title is read from the table
// by a fixed entry number with SprRes(n). Entries 0 to 974 are the library's
// (entry 0 is always empty); entries 975 to 1097 are the program's own texts,
// appended by the change hook (see SprResProg.h).
//
// SprSetLanguage rebuilds the table: language-independent entries, the
// English base, the chosen language's fill over it, the derived entries,
// then the change hook. A language fill is the embedded data file
// "lib_<code>.txt" (see SprTextData.h); it may only write entries that the
// English base writes, so an entry it leaves out reads English and no text of
// an earlier language survives a switch.
//
// The table is built and read on the GUI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "SprConsts.h"

// Number of library entries (0 to 974).
constexpr int32_t SprResLibraryCount = 975;

// The text of entry AIndex. An index outside the table is a programming
// error: it asserts in debug builds and gives "" otherwise. The reference is
// valid until the next language switch; copy the text to keep it.
const std::string& SprRes(int32_t AIndex);
// The current length of the table: 0 before the first switch, 975 after a
// switch without hook, 1098 once the program's hook has run.
int32_t SprResCount();

// Rebuilds the table for ALanguage and calls the change hook. A number
// without a fill (0, negative, above 16, or a language whose data file is
// missing) gives the English table; the current language and the hook still
// receive the number unchanged.
void SprSetLanguage(SprLanguageId ALanguage);
// The number last given to SprSetLanguage (0 before the first call).
SprLanguageId SprCurrentLanguage();

// Called last by SprSetLanguage with the same number. The program's text
// module installs ProgTextsSetLanguage here at start-up.
using TSprLanguageChangeHook = void (*)(SprLanguageId ALanguage);
extern TSprLanguageChangeHook SprLanguageChangeHook;

// ---- For the fills and the change hook only ---------------------------------

// Sets the length of the table; entries below ALength keep their texts,
// new ones are empty.
void SprResSetLength(int32_t ALength);
// Writes entry AIndex (inside the table; asserts and does nothing otherwise).
void SprResSet(int32_t AIndex, std::string AText);

// The steps of SprSetLanguage.
void SprResFillCommon();
void SprResFillEN();
// The languages' own fills over the English base, one for each language
// number 1 to 16 (German, Danish, Brazilian Portuguese, Spanish, Simplified
// Chinese, French, Russian, Dutch, Italian, Japanese, Serbian, Polish,
// Arabic, Korean, Bulgarian, Hungarian): each writes the entries of its data
// file "lib_<code>.txt" (nothing when the file is missing).
void SprResFillDE();
void SprResFillDA();
void SprResFillPTBR();
void SprResFillES();
void SprResFillZHSIMP();
void SprResFillFR();
void SprResFillRU();
void SprResFillNL();
void SprResFillIT();
void SprResFillJA();
void SprResFillSR();
void SprResFillPL();
void SprResFillAR();
void SprResFillKO();
void SprResFillBG();
void SprResFillHU();
void SprResFillDerived();

// Writes the entries of data file AFileName into the table at ABase + number,
// by the rules of the file's kind (see SprCheckDataFile). The file is checked
// as a whole first: false, with nothing written and AError set, when it is
// missing or breaks a rule, or when an entry would lie outside the table.
bool SprResFillFromDataFile(const std::string& AFileName, int32_t ABase, std::string& AError);

// Checks an embedded data file by the rules of its kind, without writing the
// table. Library files ("lib_*") number table entries 0-974: "lib_common"
// writes only the language-independent entries, "lib_en" no
// language-independent or derived entry, a language fill only entries that
// "lib_en" writes. Program files ("prog_*") number program texts 0-122:
// "prog_common" writes only 115, "prog_en" and the language fills only 0-114;
// Korean and Hungarian have no program-text fill.
bool SprCheckDataFile(const std::string& AFileName, std::string& AError);
