// The code page of an 8-bit text that is not UTF-8 and has no byte-order
// mark: Latin-1, unless ICU's charset detector sees Cyrillic or Greek words.
#pragma once
#include <cstddef>
#include <string>

// What the detector made of a sample: ICU's name of its best guess and the
// confidence (0 to 100) it gave it, the confidence of its best guess among
// ISO 8859-1 and Windows-1252, and the code-page id the loader takes.
struct TCharsetGuess {
  std::string Name;
  int Confidence = 0;
  int LatinConfidence = 0;
  int CodePage = 88591;
};

// Least confidence with which a guess is taken; below it the text stays
// Latin-1. Measured on prose converted by iconv: right guesses of Windows-1251
// for Russian and Bulgarian score 19 (30 bytes) to 90, of Windows-1250 and
// ISO 8859-2 for Polish and Czech 40 to 70, of Greek 57 to 87, of ISO 8859-1
// for German, French, Spanish, Italian, Portuguese, Swedish and Danish 38 to
// 95; random bytes give no guess above 10 but UTF-16 (which is no 8-bit page).
constexpr int kCharsetMinConfidence = 15;
// A guess other than ISO 8859-1 and Windows-1252 must also lead the detector's
// best Latin-1 guess by this much: on Latin-1 prose ISO 8859-2 came second at
// up to 70, tied with ISO 8859-1 on short texts, and never first; on
// Central European prose the Latin-1 guess trailed by 20 or more.
constexpr int kCharsetMinLead = 10;

// Bytes with the high bit the sample must hold before any guess is taken: on
// samples of four bytes with one of them ICU gave Windows-1250 and ISO 8859-2
// a confidence of 60; five-letter Russian words gave Windows-1251 50 to 90.
constexpr int kCharsetMinHighBytes = 4;

// The loader hands the detector a window of the sample: from this many bytes
// before the first byte with the high bit (ASCII alone tells nothing), this
// many bytes long at most.
constexpr size_t kCharsetWindowLead = 256;
constexpr size_t kCharsetWindowBytes = 8 * 1024;

// Words of a Cyrillic or Greek guess: at least this many runs of two or more
// letters of the script alone, holding at least this share (percent) of the
// bytes above 7F. Short texts (one word) stay Latin-1.
constexpr int kCharsetMinScriptWords = 2;
constexpr int kCharsetMinScriptShare = 80;

// The detector's guess for the sample ABytes (up to ALength bytes). The code
// page is 1251 or 1253 where ICU names Windows-1251, Windows-1253 or ISO
// 8859-7 (Greek without the bytes 80-9F where the two differ, read as
// Windows-1253, which agrees with it on every letter but capital alpha with
// tonos) with the confidences above and the sample's bytes above 7F form
// words of that script; otherwise 88591 (Latin-1 is never replaced by
// another Latin page). A sample whose bytes above 7F are at least half
// inside well-formed UTF-8 sequences is damaged UTF-8 and gets 88591 without
// asking the detector.
TCharsetGuess GuessSingleByteCharset(const char* ABytes, size_t ALength);
