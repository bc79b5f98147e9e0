// The built-in syllable lists of 58 languages and random syllable lists made
// from an alphabet.
//
// A syllable-list line is the frequency in decimal, padded on the left with
// "0" to four digits (a larger number keeps all its digits), one blank and the
// syllable. Every list is returned in up to three blocks, always in the order
// single letters, digrams, trigrams; each block only when its flag is set.
//
// Every function exists in two forms: one returns a new array, the other fills
// AList (whatever it held before is discarded). No function fails or raises:
// an unknown language code or tag gives an empty list.
#pragma once
#include <cstdint>
#include <string>

#include "QNKTypes.h"

// The most characters an alphabet of CreateRandomSyllableList may hold. An
// alphabet with more characters (blanks and control characters not counted)
// gives an empty list and draws no random number: its list (about four lines
// a character) would take many seconds and grow toward cMaxSyllableListLines.
// Callers ask RandomSyllableListChars first and tell the user the limit. Up
// to the bound a list takes about a second (the pairs and triples are tallied
// through a hash index).
inline constexpr int32_t cMaxRandomSyllableChars = 100000;

// The number of characters CreateRandomSyllableList takes from AChars, counted
// up to cMaxRandomSyllableChars + 1 (so a result above the bound means "too many").
int32_t RandomSyllableListChars(const std::string& AChars);

// The most lines a syllable list built from the user's input may hold. A
// random list of cMaxRandomSyllableChars characters stays far below it; the
// main window's number list (one line per whole number of a range) is to
// refuse a longer range by the same figure.
inline constexpr int32_t cMaxSyllableListLines = 1000000;

// Random list of the characters (code points) of AChars: every character with a
// random frequency 0..999, then Trunc(n * 1.3) + 1 drawn pairs and
// Trunc(n * 1.8) + 1 drawn triples, equal ones summed and each block sorted by
// its upper-case text. Code points up to U+0020 are no characters.
TStrArray CreateRandomSyllableList(const std::string& AChars, bool ASingle, bool ADigrams, bool ATrigrams);
void CreateRandomSyllableList(TStrArray& AList, const std::string& AChars, bool ASingle, bool ADigrams,
                              bool ATrigrams);

// Built-in list of the language whose menu tag is ATag: 1000 times the
// character code of the first letter of the language code plus that of the
// second ("de" is 100101).
TStrArray GetSyllableListByTag(int32_t ATag, bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListByTag(TStrArray& AList, int32_t ATag, bool ASingle, bool ADigrams, bool ATrigrams);

// Built-in list of the language with the two-letter code ACode (exact,
// case-sensitive: "de", not "DE"); an unknown code gives an empty list.
TStrArray GetSyllableListByCode(const std::string& ACode, bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListByCode(TStrArray& AList, const std::string& ACode, bool ASingle, bool ADigrams,
                           bool ATrigrams);

// One function per language, named after its code in capitals.
TStrArray GetSyllableListAF(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListAF(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListBE(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListBE(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListBG(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListBG(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListCA(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListCA(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListCS(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListCS(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListCY(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListCY(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListDA(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListDA(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListDE(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListDE(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListEL(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListEL(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListEN(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListEN(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListEO(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListEO(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListES(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListES(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListET(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListET(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListEU(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListEU(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListFI(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListFI(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListFJ(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListFJ(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListFR(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListFR(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListGA(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListGA(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListGL(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListGL(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListHE(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListHE(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListHI(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListHI(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListHR(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListHR(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListHU(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListHU(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListID(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListID(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListIO(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListIO(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListIS(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListIS(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListIT(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListIT(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListJV(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListJV(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListKK(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListKK(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListKY(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListKY(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListLA(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListLA(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListLB(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListLB(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListLT(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListLT(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListLV(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListLV(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListMG(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListMG(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListMK(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListMK(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListMN(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListMN(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListMT(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListMT(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListNL(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListNL(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListNO(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListNO(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListOC(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListOC(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListPL(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListPL(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListPT(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListPT(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListRO(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListRO(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListRU(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListRU(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListSK(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListSK(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListSL(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListSL(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListSQ(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListSQ(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListSR(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListSR(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListSV(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListSV(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListSW(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListSW(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListTL(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListTL(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListTR(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListTR(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListUK(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListUK(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListVI(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListVI(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListWO(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListWO(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListYO(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListYO(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
TStrArray GetSyllableListZU(bool ASingle, bool ADigrams, bool ATrigrams);
void GetSyllableListZU(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams);
