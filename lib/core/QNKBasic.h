// Core text helpers: the lax UTF-8 base, the integer and float syntax of the
// run-time library, splitting and joining (plain, quoted, CSV), array
// building, searching and sorting, number/Boolean/size-keyword conversions,
// string editing helpers and file-name helpers.
//
// Conventions: texts are UTF-8 byte strings (any byte may occur, NUL
// included); array indices count from 0; the splitting functions extend
// their target array (pieces are appended behind the elements it holds) and
// never drop empty pieces. Nothing here throws; failures are results.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "QNKTypes.h"
#include "QNKUtf8Chars.h"
#include "QNKByteArrays.h"

// ---------------------------------------------------------------------------
// A set of byte values (0..255), the argument type of the functions that
// split or trim at "any of these bytes".
class TCharSet {
 public:
  constexpr TCharSet() = default;
  // Every byte of AChars is a member.
  constexpr TCharSet(std::string_view AChars) {
    for (unsigned char c : AChars) Include(c);
  }
  constexpr TCharSet(const char* AChars) : TCharSet(std::string_view(AChars)) {}
  constexpr TCharSet(std::initializer_list<unsigned char> ABytes) {
    for (unsigned char c : ABytes) Include(c);
  }
  // All bytes from AFirst to ALast.
  static constexpr TCharSet Range(unsigned char AFirst, unsigned char ALast) {
    TCharSet s;
    for (unsigned v = AFirst; v <= ALast; ++v) s.Include(static_cast<unsigned char>(v));
    return s;
  }
  constexpr void Include(unsigned char c) { bits_[c >> 6] |= (uint64_t{1} << (c & 63)); }
  constexpr void Exclude(unsigned char c) { bits_[c >> 6] &= ~(uint64_t{1} << (c & 63)); }
  constexpr bool Contains(unsigned char c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }
  constexpr bool Contains(char c) const { return Contains(static_cast<unsigned char>(c)); }
  constexpr bool Empty() const { return (bits_[0] | bits_[1] | bits_[2] | bits_[3]) == 0; }
  constexpr TCharSet operator+(const TCharSet& o) const {
    TCharSet r = *this;
    for (int i = 0; i < 4; ++i) r.bits_[i] |= o.bits_[i];
    return r;
  }

 private:
  uint64_t bits_[4] = {0, 0, 0, 0};
};

// The bytes 0 to 32: what trimming removes.
inline constexpr TCharSet CharSetControlAndBlank() { return TCharSet::Range(0, 32); }

// The "not given" marker of optional string arguments (the one-byte text 0).
inline const std::string& ValueSentinel() { return NotGivenStr(); }

// ---------------------------------------------------------------------------
// Lax UTF-8 base.
// A byte that begins no well-formed sequence stands for the code point of its
// own value (length 1). A structurally complete sequence (lead byte C0..F7
// followed by the right number of continuation bytes) decodes to its value;
// an over-long form decodes to 0. Values above U+10FFFF (leads F4 90.. and
// F5..F7) are decoded as they stand; callers decide what to do with them.

// Decodes the code point at byte position APos (0-based) of AText and stores
// its length in bytes in ALen (0 and ALen 0 when APos is at or past the end).
uint32_t UTF8CodepointAt(std::string_view AText, size_t APos, size_t& ALen);
// Length in bytes of the character at APos (0 at or past the end).
size_t UTF8CharLenAt(std::string_view AText, size_t APos);
// UTF-8 encoding of ACodePoint (surrogates encoded as they stand); values up
// to 0x1FFFFF get the four-byte form; larger values give an empty text.
std::string UnicodeToUTF8(uint32_t ACodePoint);
// Appends the encoding of ACodePoint to AOut.
void AppendUTF8(std::string& AOut, uint32_t ACodePoint);
// Number of code points (every decoded sequence counts one, NUL included;
// no combining-mark rule).
size_t UTF8Length(std::string_view AText);
// ACount code points from code point index AStart (0-based); bytes are copied
// as they stand.
std::string UTF8Copy(std::string_view AText, size_t AStart, size_t ACount);
// Byte offset of code point index AIndex (AText.size() when beyond).
size_t UTF8CharToByteIndex(std::string_view AText, size_t AIndex);

// ---------------------------------------------------------------------------
// Run-time library number syntax.

// 32-bit signed integer: optional blanks/TABs, optional "+"/"-", optional base
// prefix ("$", "x", "X", "0x", "0X" hexadecimal, "%" binary, "&" octal), then
// digits of that base and nothing else; the value must lie in the 32-bit
// signed range.
bool TryStrToInt(std::string_view AText, int32_t& AValue);
int32_t StrToIntDef(std::string_view AText, int32_t ADefault);
bool IsValidInt(std::string_view AText);
// The same syntax for the 64-bit signed range.
bool TryStrToInt64(std::string_view AText, int64_t& AValue);
int64_t StrToInt64Def(std::string_view AText, int64_t ADefault);
// A whole number as a user types it: optional blanks/TABs, an optional "+"
// or "-", then decimal digits, or with ADollarHex also "$" and hexadecimal
// digits, and nothing else; the value must lie in the 32-bit signed range.
// The syntax above also reads "x", "0x" (hexadecimal), "%" (binary) and "&"
// (octal), so "0x10" or "%11" passed for numbers nobody typed as such.
bool TryStrToIntPlain(std::string_view AText, int32_t& AValue, bool ADollarHex);

// Number format of the process: "." decimal and "," thousands separator; the
// system never takes them from the locale (tests may switch them).
struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};
TFormatSettings& DefaultFormatSettings();
// The decimal separator of the user's locale (LC_ALL, else LC_NUMERIC, else
// LANG): ',' under de_DE.UTF-8, '.' under C, en_US or a locale that is not
// installed (a separator other than ',' counts as '.'). It chooses the
// defaults that depend on the system's separator (a CSV field separator of
// ";" beside a decimal comma, a minimum frequency written "0,00"); numbers
// themselves are still written and read with DefaultFormatSettings, so that
// files stay readable in every locale.
char SystemDecimalSeparator();

// Text to float with the default decimal separator: optional blanks at both
// ends, optional sign, digits with an optional fraction (at least one digit in
// all), optional exponent ("e"/"E", optional sign, digits). No thousands
// separators, no hexadecimal, no "inf"/"nan".
bool TryStrToFloat(std::string_view AText, double& AValue);
bool TryStrToFloat(std::string_view AText, double& AValue, const TFormatSettings& AFormat);
double StrToFloatDef(std::string_view AText, double ADefault);

// ---------------------------------------------------------------------------
// Trimming (bytes 0 to 32).
std::string Trim(std::string_view AText);
// Only A-Z and a-z change; every other byte (UTF-8 included) stays as it is.
std::string AsciiLowerCase(std::string AText);
std::string AsciiUpperCase(std::string AText);
std::string TrimLeft(std::string_view AText);
std::string TrimRight(std::string_view AText);

// ---------------------------------------------------------------------------
// Splitting.
int Explode(TStrArray& AArr, const std::string& ASeparator, const std::string& AText);
int ExplodeByChar(TStrArray& AArr, char ASeparator, const std::string& AText);
int ExplodeByTwoChars(TStrArray& AArr, const std::string& ASeparator, const std::string& AText);
int ExplodeByStr(TStrArray& AArr, const std::string& ASeparator, const std::string& AText);
int ExplodeByUTF8Chars(TStrArray& AArr, const std::string& ASeparator, const std::string& AText);
int ExplodeBySet(TStrArray& AArr, const TCharSet& ASeparators, const std::string& AText);
int ExplodeLines(TStrArray& AArr, const std::string& AText);
int ExplodeToIntArray(TIntArray& AArr, const std::string& ASeparator, const std::string& AText);
int ExplodeCharacters(TStrArray& AArr, const std::string& AText);
int Explode2D(TStrArray2D& AData, const std::string& AText, const std::string& ALineSeparator,
              const std::string& AFieldSeparator);
int ExplodeFixedLength(const std::string& AText, TStrArray& AArr, int ALength);
int ExplodeFixedLength2D(const std::string& AText, TStrArray2D& AData, int ALineLength, int ACellLength);
std::string ImplodeFixedLength(const std::string& AText, const std::string& ASeparator, int ALength);
// The elements joined with ASeparator between them (no quoting).
std::string Implode(const TStrArray& AArr, const std::string& ASeparator);

// Quoted fields and CSV rows.
int ExplodeQuoted(TStrArray& AArr, const std::string& AText, const std::string& ASeparator,
                  const std::string& AQuote);
int ExplodeQuotedChar(TStrArray& AArr, const std::string& AText, char ASeparator, char AQuote);
int ExplodeQuotedStr(TStrArray& AArr, const std::string& AText, const std::string& ASeparator,
                     const std::string& AQuote);
int ExplodeQuotedMultiSep(TStrArray& AArr, const std::string& AText, const TStrArray& ASeparators,
                          const std::string& AQuote);
int ExplodeMultiSepKeepQuotes(TStrArray& AArr, const std::string& AText, const TStrArray& ASeparators,
                              const std::string& AQuote, TStrArray& AFound);
int ExplodeCSV2D(TStrArray2D& AData, const std::string& AText, const std::string& ALineSeparator,
                 const std::string& AFieldSeparator, const std::string& AQuote);
int ExplodeCSV2DChar(TStrArray2D& AData, const std::string& AText, const std::string& ALineSeparator,
                     char AFieldSeparator, char AQuote);
int ExplodeCSV2DCharQuote(TStrArray2D& AData, const std::string& AText, const std::string& ALineSeparator,
                          const std::string& AFieldSeparator, char AQuote);
int ExplodeCSV2DStr(TStrArray2D& AData, const std::string& AText, const std::string& ALineSeparator,
                    const std::string& AFieldSeparator, const std::string& AQuote);
int ExplodeCSV2DMultiSep(TStrArray2D& AData, const std::string& AText, const TStrArray& ALineSeparators,
                         const TStrArray& AFieldSeparators, const std::string& AQuote);
int ExplodeCSV2DMultiSepRecord(TStrArray2D& AData, const std::string& AText, const TStrArray& ALineSeparators,
                               const TStrArray& AFieldSeparators, const std::string& AQuote,
                               TStrArray& AFoundLineSeps, TStrArray2D& AFoundFieldSeps);
std::string ImplodeQuoted(const TStrArray& AArr, char ASeparator, char AQuote, bool AQuoteEmpty);
std::string ImplodeCSV2D(const TStrArray2D& AData, const std::string& ALineSeparator,
                         const std::string& AFieldSeparator, char AQuote, bool AQuoteEmpty);

// ---------------------------------------------------------------------------
// Array building, searching and sorting.
void MakeStrArray(TStrArray& AArr, const std::string& AStr1, const std::string& AStr2 = NotGivenStr(),
                  const std::string& AStr3 = NotGivenStr(), const std::string& AStr4 = NotGivenStr(),
                  const std::string& AStr5 = NotGivenStr(), const std::string& AStr6 = NotGivenStr(),
                  const std::string& AStr7 = NotGivenStr(), const std::string& AStr8 = NotGivenStr(),
                  const std::string& AStr9 = NotGivenStr(), const std::string& AStr10 = NotGivenStr(),
                  const std::string& AStr11 = NotGivenStr(), const std::string& AStr12 = NotGivenStr(),
                  const std::string& AStr13 = NotGivenStr(), const std::string& AStr14 = NotGivenStr(),
                  const std::string& AStr15 = NotGivenStr(), const std::string& AStr16 = NotGivenStr(),
                  const std::string& AStr17 = NotGivenStr(), const std::string& AStr18 = NotGivenStr(),
                  const std::string& AStr19 = NotGivenStr(), const std::string& AStr20 = NotGivenStr(),
                  const std::string& AStr21 = NotGivenStr(), const std::string& AStr22 = NotGivenStr(),
                  const std::string& AStr23 = NotGivenStr(), const std::string& AStr24 = NotGivenStr(),
                  const std::string& AStr25 = NotGivenStr(), const std::string& AStr26 = NotGivenStr(),
                  const std::string& AStr27 = NotGivenStr(), const std::string& AStr28 = NotGivenStr(),
                  const std::string& AStr29 = NotGivenStr(), const std::string& AStr30 = NotGivenStr());
void MakeIntArray(TIntArray& AArr, int32_t AValue);
void FillIntArray(TIntArray& AArr, int ACount, int32_t AValue);
void FillIntArray2D(TIntArray2D& AArr, int ARows, int ACols, int32_t AValue);
void FillBooleanArray(TBooleanArray& AArr, int ACount, bool AValue);
int AddToStrArray(TStrArray& AArr, const std::string& AValue);
int AddToIntArray(TIntArray& AArr, int32_t AValue);
int AddToStrArrayRepeated(TStrArray& AArr, const std::string& AValue, int ACount);
int AddLineToStrArray2D(TStrArray2D& AData, const std::string& AValue);
bool AddStrArrayToStrArray2D(TStrArray2D& AData, const TStrArray& ARow);
// Integers and ranges "a-b" of a comma- or semicolon-separated list. A range
// wider than 10,000,000 entries is refused (nothing is appended for it).
void ParseIntList(TIntArray& AArr, const std::string& AText, bool ASort, bool AUnique, int32_t AAddToPositive,
                  int32_t AAddToNegative);
bool IntArrayAddToPositive(TIntArray& AArr, int32_t AValue);
bool IntArrayAddToNegative(TIntArray& AArr, int32_t AValue);

int StrArrayIndexOf(const TStrArray& AArr, const std::string& AText, bool AExact, bool AIgnoreCase,
                    bool AAlsoReverse);
int StrArrayIndexOfWildcard(const TStrArray& AArr, const std::string& AText, bool AIgnoreCase,
                            bool AItemsAreMasks);
// The "*"/"?" wildcard test ("*" any run of bytes, "?" one byte).
bool IsWildMatch(const std::string& AText, const std::string& AMask, bool AIgnoreCase);
TIntArray UniqueIntArray(const TIntArray& AArr);
TIntArray UniqueIntArrayKeepOrder(const TIntArray& AArr);
TIntArray UniqueIntArraySorted(const TIntArray& AArr);
void StrArrayReplace(TStrArray& AArr, const std::string& AOld, const std::string& ANew);
void StrArrayTrim(TStrArray& AArr);

void SortStrArray(TStrArray& AArr, bool AIgnoreCase);
void SortIntArray(TIntArray& AArr);
void SortIntStrArrayByStr(TIntStrArray& AArr);
void SortStrArray2DByColumn(TStrArray2D& AData, int ACol);
void SwapStrArray2DRows(TStrArray2D& AData, int AIndex1, int AIndex2);
void QuickSortStrArray(TStrArray& AArr, int ALo, int AHi, bool AIgnoreCase);
void QuickSortIntArray(TIntArray& AArr, int ALo, int AHi);
void QuickSortIntStrArrayByStr(TIntStrArray& AArr, int ALo, int AHi);
void QuickSortStrArray2DByColumn(TStrArray2D& AData, int ALo, int AHi, int ACol);

// ---------------------------------------------------------------------------
// Number, Boolean and size-keyword conversions.
double StrToFloatTolerant(const std::string& AText, bool AAllowFraction, double ADefault);
bool TryStrToFloatTolerant(const std::string& AText, double& AValue);
int BoolToInt(bool AValue);
std::string BoolToIntStr(bool AValue);
std::string SizeTypeToStr(TSizeType AValue);
TSizeType StrToSizeType(const std::string& AText, TSizeType ADefault);

// ---------------------------------------------------------------------------
// String editing helpers.
void ExplodeBySetTrimmed(TStrArray& AArr, const std::string& AText, bool ATrimText, bool ATrimItems,
                         bool ASkipEmpty, const TCharSet& ASeparators);
int32_t SumIntArray(const TIntArray& AArr);
void ShortenDataSets(TStrArray2D& AData, bool AExpand);
int CountCharacters(std::string_view AText);
std::string TrimCharSet(const std::string& AText, const TCharSet& AChars);
std::string TrimRightCharSet(const std::string& AText, const TCharSet& AChars);
std::string CollapseWhiteSpace(const std::string& AText);
std::string RemoveDoubleSpaces(const std::string& AText);
std::string RemoveDoubleChars(const std::string& AText, char AChar);
std::string RemoveDoubleWhiteSpace(const std::string& AText, bool ALineBreaks, bool ASpaces, bool ATabs);
std::string ReplaceCharsAbove(const std::string& AText, uint32_t AMaxCodePoint, const std::string& AReplacement);
std::string RemoveDigits(const std::string& AText);
std::string PadLeftUTF8(const std::string& AText, char APadChar, int AWidth);
bool SplitTwoInts(const std::string& AText, const std::string& ASeparator, int32_t& AFirst, int32_t& ASecond);
bool SplitAtMarkers(const std::string& AText, const std::string& AStartMarker, const std::string& AEndMarker,
                    std::string& ABefore, std::string& ABetween, std::string& AAfter, bool ATrim);
std::string FirstCharUTF8(const std::string& AText);
std::string LastCharUTF8(const std::string& AText);
int CountTerminatedWords(const std::string& AText);
std::string ExtractFirstNumber(const std::string& AText);
std::string FilterAlphaNum(const std::string& AText, bool ADigits, bool AUpperAZ, bool ALowerAZ,
                           bool AUpperCaseResult);
std::string EscapeLineBreaks(const std::string& AText);
// Cuts AText into lines of at most AWidth bytes, never inside a UTF-8
// sequence.
std::string WordWrapLine(const std::string& AText, int AWidth, const TCharSet& ABreakChars,
                         const std::string& ALineBreak);
void WordWrapLines(TStrArray& AResult, const TStrArray& ALines, int AWidth, const TCharSet& ABreakChars);
bool IsCombiningMark(uint32_t ACodePoint);
std::string CodePointListToStr(const std::string& AText);
std::string StrReplace(const std::string& AText, const std::string& AOld, const std::string& ANew);
bool ContainsBinaryChars(const std::string& AText);
// True when every character (code point) of AChars occurs in AText; True for
// an empty AChars.
bool ContainsAllChars(const std::string& AText, const std::string& AChars);

// ---------------------------------------------------------------------------
// File names, paths and program folder.
bool FileExtIs(const std::string& AFileName, const std::string& AExt);
bool FileExtIsOneOf2(const std::string& AFileName, const std::string& AExt1, const std::string& AExt2);
bool FileExtIsOneOf4(const std::string& AFileName, const std::string& AExt1, const std::string& AExt2,
                     const std::string& AExt3, const std::string& AExt4);
std::string GetFileExtension(const std::string& AFileName);
std::string GetFileNameWithoutExt(const std::string& AFileName);
std::string GetFileNameWithoutAnyExt(const std::string& AFileName);
std::string GetFolderNameAt(const std::string& AFileName, int AIndex);
int CountPathLevels(const std::string& APath);
std::string GetProgramFolder();
std::string GetApplicationFolder();
bool IsRunningFromZipFolder();
bool HasCommandLineSwitch(const std::string& ASwitch);
bool SplitFileNameExt(const std::string& AFileName, std::string& APathAndName, std::string& AExt);
bool SplitFilePath(const std::string& AFileName, std::string& AFolder, std::string& AName, std::string& AExt);
void FillInvalidFileNameChars(TStrArray& AArr);
std::string InvalidFileNameCharsStr(const std::string& ASeparator);
bool IsValidFileName(const std::string& AName);
bool IsFolder(const std::string& APath);

// The process's command line. Entry 0 is the full path of the running
// program (from /proc/self/exe unless set); the rest are the arguments
// (from /proc/self/cmdline unless set). main() or a test may set them.
void SetCommandLineArgs(const TStrArray& AArgs);
int ParamCount();
std::string ParamStr(int AIndex);
