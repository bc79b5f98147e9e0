// Text files and their vocabularies: loading with code-page detection,
// saving in a chosen code page, the names of code pages, line breaks and CSV
// separators, the read/write line-break and separator state of a document,
// and the guess of the separators of a CSV text.
//
// All texts are UTF-8 std::string. Code pages are integer ids (65001 UTF-8,
// 1200/1201 UTF-16 LE/BE, 12000/12001 UTF-32 LE/BE, 65000 UTF-7, 437,
// 1250..1253, 88591/88592 ISO 8859-1/-2, 0 ASCII; 2 auto, 3 keep, ...).
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "QNKTypes.h"

// ---------------------------------------------------------------------------
// Loading and detection
// ---------------------------------------------------------------------------

// The file's content as UTF-8, encoding detected; "" when the file does not
// exist. A file that exists but cannot be read (no permission, a folder, a
// pipe, socket or device, a read error) raises EFOpenError or EStreamError
// (QNKFileFuncs.h) with the system's reason, so that a caller can tell it
// from an empty file.
std::string LoadTextFile(const std::string& AFileName);
// As LoadTextFile, reading from byte AStartPos; AMaxBytes (when positive) is
// the byte offset beyond which nothing is read, ADetectMaxBytes (when
// positive) caps the detection sample.
void LoadTextFilePart(std::string& AText, const std::string& AFileName, int64_t AStartPos, int64_t AMaxBytes,
                      int64_t ADetectMaxBytes);
// Reads the file in the given code page (no detection).
void LoadTextFileInCodePage(std::string& AText, const std::string& AFileName, int ACodePage,
                            int64_t AStartPos, int64_t AMaxBytes);
// Code page of the file; 0 when it does not exist or cannot be read. With
// AFlagBOM a code page found by its byte-order mark is returned plus 100000.
int DetectFileCodePage(const std::string& AFileName, bool AFlagBOM, int64_t AMaxBytes);
// The same on a seekable stream (read from offset 0).
int DetectStreamCodePage(std::istream& AStream, bool AFlagBOM, int64_t AMaxBytes);
// Detection split into the code page and whether a byte-order mark was found.
bool DetectCodePageAndBOM(const std::string& AFileName, int& ACodePage, bool& AHasBOM);
// True when the decoded text holds a control character that text files do
// not hold. A missing file gives false.
bool IsBinaryFile(const std::string& AFileName, int64_t AMaxBytes, int64_t ADetectMaxBytes);

// In-memory forms of the loader's decoding and detection (the file functions
// use the same code): bytes in a code page to UTF-8, BOM skipped as the loader
// skips it; and the code page of a byte buffer.
std::string TextBytesToUTF8(const std::string& ABytes, int ACodePage);
int DetectBufferCodePage(const std::string& ABytes, bool AFlagBOM, int64_t AMaxBytes);

// Bytes 0..ALastIndex of ABuffer read as Windows-1252 (zero bytes skipped).
void CP1252BufferToUTF8(std::string& AText, const void* ABuffer, int ALastIndex);
// Exchanges the two bytes of every unit (the whole length, U+0000 included).
void SwapUTF16ByteOrder(std::u16string& AText);
// One code point as one or two UTF-16 units; "?" for surrogates and values
// above U+10FFFF.
std::u16string CodePointToUTF16(uint32_t ACodePoint);
// UTF-7 (RFC 2152, optional direct characters on).
std::string EncodeUTF7(const std::u16string& AText);
std::u16string DecodeUTF7(const std::string& ABytes);

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

// Writes AText in the code page, optionally with a byte-order mark, creating
// missing folders; replaces or appends. The new content is written to a
// temporary file beside the target and renamed over it, so a failed save
// leaves the old file as it was; a folder that takes no new file fails the
// save. A symbolic link is written through, and the replaced file's
// permissions are kept. A failure notes the system's reason
// (LastFileSaveError). AReplacement (unless NotGivenStr()) replaces
// the characters the code page cannot hold. True when everything was written.
bool SaveTextFile(const std::string& AText, const std::string& AFileName, int ACodePage,
                  bool AWriteBOM = false, bool AAppend = false,
                  const std::string& AReplacement = NotGivenStr());
// AText encoded as SaveTextFile writes it (without any replacement).
std::string UTF8ToTextBytes(const std::string& AText, int ACodePage, bool AWriteBOM);
// True when every character can be written in the code page; otherwise false
// with the distinct characters that cannot (first met first). AMaxCount -1
// collects all, 0 or more stops at that many.
bool FindUnencodableChars(int ACodePage, const std::string& AText, TStrArray& AChars, int AMaxCount);
// How many characters of AText (each occurrence) the code page cannot hold;
// -1 for a code page whose characters FindUnencodableChars does not know.
int64_t CountUnencodableChars(int ACodePage, const std::string& AText);
bool CodePageIsUnicode(int ACodePage, bool AWithoutUTF7);

// ---------------------------------------------------------------------------
// Code-page vocabulary
// ---------------------------------------------------------------------------

// The caption functions of the code-page, line-break and CSV combo boxes.
using TIdCaptionFunction = std::string (*)(int AType, bool ALong);
// Reported by the settings window when a new code page is chosen.
using TCodePageChangeNotification = std::function<void(int ANewCodePage, bool AWriteBOM)>;

std::string CodePageDisplayName(int ACodePage, bool ALong);
std::string CodePageDisplayNameLocalized(int ACodePage, bool ALong);
std::string CodePageKey(int ACodePage);
std::string CodePageCharsetName(int ACodePage, bool AUpperCase, bool AWithHyphen);
int CodePageFromString(const std::string& AName);
void GetSupportedCodePages(TIntArray& AList);

// ---------------------------------------------------------------------------
// Line breaks
// ---------------------------------------------------------------------------

struct TLineBreakParamRec {
  uint32_t LineBreakType = 0;
  std::string Key;
  std::string Caption;
  bool NeedsValue = false;
};
using TLineBreakParamArray = std::vector<TLineBreakParamRec>;

void GetLineBreakTypes(TIntArray& AList, bool AExtended);
int DetectLineBreakType(const std::string& AText);
std::string DetectLineBreakChars(const std::string& AText);
int LineBreakTypeFromChars(const std::string& AChars, int ADefault);
std::string LineBreakTypeToChars(int AType);
std::string LineBreakTypeDisplayName(int AType, bool ALong);
std::string LineBreakTypeDisplayNameLocalized(int AType, bool ALong);
int LineBreakTypeFromKey(const std::string& AKey);
int ExplodeByDetectedLineBreak(TStrArray& ALines, const std::string& AText);
int CountLineBreaks(const std::string& AText, int AType);
void GetLineBreakParamList(TLineBreakParamArray& AList, bool AAuto, bool AKeep, bool ASystem, bool AStandard,
                           bool AExtended, bool ATab, bool ACustomStr, bool ACustomStrs,
                           bool ACustomCodePoint, bool ACustomCodePoints, bool AFixedLength, bool ANoChar);
bool ParseLineBreakParamStr(const std::string& AParamStr, int& AType, std::string& ACustomStr,
                            int& ACustomInt);
bool BuildLineBreakParamStr(int AType, const std::string& ACustomStr, int ACustomInt, std::string& AParamStr);

// One line-break choice (an id, or a custom string / code points / length).
class TLineBreakParamObj {
 public:
  TLineBreakParamObj(uint32_t AType, const std::string& ACustomStr, int ACustomInt);
  virtual ~TLineBreakParamObj();

  std::string GetParamStr() const;
  void SetParamStr(const std::string& AValue);
  bool AutoDetect() const { return LineBreakType == 1; }
  bool Keep() const { return LineBreakType == 2; }

  void UpdateCustomCharSet();
  int ResolveType(uint32_t AOldFileType) const;
  void GetChars(std::string& AStr, uint32_t AOldFileType) const;

  uint32_t LineBreakType = 0;
  std::string CustomStr;
  int CustomInt = 0;
  TStrArray CustomStrings;
  std::bitset<256> CustomCharSet;
  bool CustomStringsAreChars = false;
};

// Quote settings of a document's line splitting.
struct TLBMQuoteObj {
  bool Active = false;
  std::string QuoteChar = "\"";
  bool AutoDetect = false;
  std::string SepFieldsForGuess;
};

// The line break met after each line of a split text.
class TStoredMixedLineBreaksObj {
 public:
  virtual ~TStoredMixedLineBreaksObj() { Clear(); }
  void Clear() { LineBreaks.clear(); }
  int Count() const { return static_cast<int>(LineBreaks.size()); }
  TStrArray LineBreaks;
};

// The read and write line breaks of one document.
class TLineBreakManagerObj {
 public:
  TLineBreakManagerObj(uint32_t AReadType, uint32_t AWriteType);
  virtual ~TLineBreakManagerObj();
  TLineBreakManagerObj(const TLineBreakManagerObj&) = delete;
  TLineBreakManagerObj& operator=(const TLineBreakManagerObj&) = delete;

  TLineBreakParamObj& Read() const { return *FRead; }
  TLineBreakParamObj& Write() const { return *FWrite; }
  TLBMQuoteObj& ExplodeWithQuotes() const { return *FExplodeWithQuotes; }
  TStoredMixedLineBreaksObj& StoredMixedLineBreaks() const { return *FStoredMixedLineBreaks; }
  bool HasStoredMixedLineBreaks() const { return FHasStoredMixedLineBreaks; }

  void GetLineBreakStr(std::string& AStr, bool AMarkFirstReadDone);
  void GetWriteLineBreakStr(std::string& AStr) const;
  void GetLineBreakStrings(TStrArray& AList, bool AMarkFirstReadDone);
  int GetEffectiveLineBreakType() const;
  bool IsSingleLineBreak() const;
  bool HasSeveralLineBreaks() const;

  uint32_t LineBreakOldFile = 0;
  bool FirstReadDone = false;
  bool LastResultExplode = false;
  bool LastResultImplode = false;

 private:
  const TLineBreakParamObj& WriteSide() const;
  std::unique_ptr<TLineBreakParamObj> FRead, FWrite;
  std::unique_ptr<TLBMQuoteObj> FExplodeWithQuotes;
  std::unique_ptr<TStoredMixedLineBreaksObj> FStoredMixedLineBreaks;
  bool FHasStoredMixedLineBreaks = false;
};

// ---------------------------------------------------------------------------
// CSV parameters (field separator: kind 0, quote character: kind 1)
// ---------------------------------------------------------------------------

struct TCSVParamRec {
  uint32_t ParamType = 0;
  std::string Key;
  std::string Caption;
  std::string Chars;
  bool NeedsValue = false;
};
using TCSVParamArray = std::vector<TCSVParamRec>;

// ";" when the decimal separator of the number format is ",", else ",".
std::string GetSystemListSeparator();

void GetCSVParamList(TCSVParamArray& AList, bool AAuto, bool AKeep, bool ASystem, bool ASeparators,
                     bool AQuotes, bool ACustomStr, bool ACustomStrs, bool ACustomCodePoint,
                     bool ACustomCodePoints, bool AFixedLength, bool ANoChar);
std::string CSVParamTypeToChars(int AType, int AKind);
bool CSVParamTypeFromChars(const std::string& AChars, int& AType, std::string& ACustomStr);
bool ParseCSVParamStr(const std::string& AParamStr, int& AType, std::string& ACustomStr, int& ACustomInt);
bool BuildCSVParamStr(int AType, const std::string& ACustomStr, int ACustomInt, std::string& AParamStr);
std::string CSVParamTypeDisplayNameLocalized(int AType, bool ALong);

// One separator or quote choice.
class TCSVParamObj {
 public:
  TCSVParamObj(uint32_t AParamType, int AKind, const std::string& ACustomStr, int ACustomInt);
  virtual ~TCSVParamObj();

  std::string GetParamStr() const;
  void SetParamStr(const std::string& AValue);
  bool AutoDetect() const { return ParamType == 1; }
  bool Keep() const { return ParamType == 2; }
  void SetFromChars(const std::string& AChars);
  void GetChars(std::string& AStr) const;

  uint32_t ParamType = 0;
  int Kind = 0;
  std::string CustomStr;
  int CustomInt = 0;
  std::string OldFileChar;
  TStrArray CustomStrings;
};

// The read and write choice of one separator of a document.
class TCSVParamSetObj {
 public:
  TCSVParamSetObj(uint32_t AReadType, uint32_t AWriteType, int AKind);
  virtual ~TCSVParamSetObj();
  TCSVParamSetObj(const TCSVParamSetObj&) = delete;
  TCSVParamSetObj& operator=(const TCSVParamSetObj&) = delete;

  TCSVParamObj& Read() const { return *FRead; }
  TCSVParamObj& Write() const { return *FWrite; }
  const std::string& OldFileChar() const { return FOldFileChar; }
  void SetOldFileChar(const std::string& AStr);

  void GetSeparatorStr(std::string& AStr, bool AMarkFirstReadDone);
  void GetWriteSeparatorStr(std::string& AStr) const;
  void GetSeparatorStrings(TStrArray& AList, bool AMarkFirstReadDone);
  int GetEffectiveParamType() const;
  bool IsSingleSeparator() const;
  bool HasSeveralSeparators() const;

  bool FirstReadDone = false;

 private:
  const TCSVParamObj& WriteSide() const;
  std::string FOldFileChar;
  std::unique_ptr<TCSVParamObj> FRead, FWrite;
};

// Splits tables with several separators and records which one it met.
class TStoredMixedCSVSeparatorsObj {
 public:
  virtual ~TStoredMixedCSVSeparatorsObj() { Clear(); }
  void Clear();
  int ExplodeTable(TStrArray2D& ATable, const std::string& AText, const TStrArray& ALineSeps,
                   const TStrArray& AFieldSeps, const std::string& AQuote);
  int ExplodeLines(TStrArray& ALines, const std::string& AText, const TStrArray& ALineSeps,
                   const std::string& AQuote);
  int ExplodeFixedLengthTable(TStrArray2D& ATable, const std::string& AText, int ALineLength,
                              const TStrArray& AFieldSeps, const std::string& AQuote);
  const TStrArray& LineBreaks() const { return FLineBreaks; }
  const TStrArray2D& FieldSeparators() const { return FFieldSeparators; }
  bool HasSeparators() const { return !FLineBreaks.empty() || !FFieldSeparators.empty(); }

 private:
  TStrArray FLineBreaks;
  TStrArray2D FFieldSeparators;
};

// ---------------------------------------------------------------------------
// Word order, CSV separator guess
// ---------------------------------------------------------------------------

// Joins a modifier (e.g. "DOCX") and a noun in the order of the UI language.
void JoinModifierAndNoun(std::string& AResult, const std::string& ANoun, const std::string& AModifier,
                         int ALanguage);

bool LooksLikeQuotedCSV(const std::string& AText, char AQuote, const std::string& ASeparator);
bool DetectCSVSeparators(const std::string& AText, bool AAutoLineSep, bool AAutoFieldSep, bool AAutoQuote,
                         std::string& ALineSep, std::string& AFieldSep, std::string& AQuote,
                         const TStrArray& ALineSeps, const TStrArray& AFieldSeps);
