// The counter's counting routines: letters and letter groups (with or without
// their position within a run of valid characters), words and syllables, and
// the generator of all character combinations of a character list.
//
// A character is one code point with the combining marks that follow it;
// reading a text stops at a NUL byte. Every routine returns a new list that
// the caller owns; elements stand in the order of their first occurrence.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "QNKArrayObjects.h"

std::unique_ptr<TIntStrArrayObj> CountCharGroups(const std::string& AText, int32_t ALength,
                                                 const std::string& AExclude, const std::string& AOnly,
                                                 bool ACountBlanks, bool APresetOnly);
// Keys are the group, "_" and the 1-based position of the group's first
// character within its run of valid characters. APosition > 0 counts only
// groups at that position.
std::unique_ptr<TIntStrArrayObj> CountCharGroupsWithPositions(const std::string& AText, int32_t ALength,
                                                              const std::string& AExclude,
                                                              const std::string& AOnly, bool ACountBlanks,
                                                              int32_t APosition);
// Words are runs of word letters: in Latin, Greek and Cyrillic the letters
// with upper and lower case (and "ß"), in every other script all letters and
// marks, and combining marks everywhere. Runs that hold letters of a script
// written without blanks (Chinese, Japanese, Thai, Lao, Khmer, Burmese) are
// split into words by ICU's word-break iterator. The zero-width non-joiner
// and joiner after a letter of a script other than Latin, Greek and Cyrillic,
// the Hebrew geresh after a Hebrew letter and the gershayim between two
// belong to the word, as Unicode's word boundaries keep them. A word with a character of
// AExclude, or (AOnly not empty) one missing from AOnly, is not counted.
// (Taking only letters with case as word letters would count no word at all
// in a Chinese, Arabic or Hindi text, and would cut Persian and Hebrew words
// apart at their joiners and gereshes: plainly wrong results.)
std::unique_ptr<TIntStrArrayObj> CountWords(const std::string& AText, const std::string& AExclude,
                                            const std::string& AOnly);
std::unique_ptr<TIntStrArrayObj> CountSyllables(const std::string& AText);

// CountWords over a text handed over in pieces, so that a long text need not
// exist as one string. Every piece but the last must end with a byte that is
// not part of a word (an ASCII byte other than a letter): a word never spans
// two pieces. The pieces in order give the list CountWords gives for their
// concatenation; a NUL ends the text, and later pieces are not read.
class TWordCounter {
 public:
  // ATextBytes: the expected size of the whole text (sizes the hash index).
  TWordCounter(const std::string& AExclude, const std::string& AOnly, size_t ATextBytes);
  ~TWordCounter();
  // False once a NUL has ended the text.
  bool Add(std::string_view APiece);
  std::unique_ptr<TIntStrArrayObj> Finish();

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};

// ALength 1: the characters of AText in order; otherwise the combinations
// of CombineStrArrayObjItems.
std::unique_ptr<TStrArrayObj> CreateCharCombinationList(const std::string& AText, int32_t ALength);
// ALength <= 1: a copy; 2: every ordered pair (n*n); 3: every ordered triple
// (n*n*n); 4 or more: empty. A list of more than cMaxCombinations strings
// would exhaust memory long before it is of any use: it comes back empty, and
// callers ask CombinationsFit first and tell the user the limit.
inline constexpr uint64_t cMaxCombinations = 10000000;
std::unique_ptr<TStrArrayObj> CombineStrArrayObjItems(const TStrArrayObj& AItems, int32_t ALength);
// Whether CombineStrArrayObjItems builds the whole list for ACount items.
bool CombinationsFit(uint64_t ACount, int32_t ALength);

// True when AList holds the character 31, AItem and the character 31 in a row.
bool IsInSeparatedList(const std::string& AItem, const std::string& AList);

// The vowels of syllable counting, one string (114 characters, combining
// marks joined to their letter).
const std::string& SyllableVowelString();

// The bucket counts of the hash index of the results.
int32_t CharGroupsHashSize(size_t ATextBytes, int32_t ALength);
int32_t WordsHashSize(size_t ATextBytes);
