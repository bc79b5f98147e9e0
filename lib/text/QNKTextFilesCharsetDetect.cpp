// ICU's charset detector, narrowed to the 8-bit code pages the loader reads.
#include "QNKTextFilesCharsetDetect.h"

#include <unicode/ucsdet.h>

#include "QNKCodePageTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

struct TDetectorClose {
  void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};

// One detector per thread: opening one builds its list of recognisers.
UCharsetDetector* Detector() {
  thread_local std::unique_ptr<UCharsetDetector, TDetectorClose> detector([] {
    UErrorCode err = U_ZERO_ERROR;
    UCharsetDetector* d = ucsdet_open(&err);
    return U_SUCCESS(err) ? d : nullptr;
  }());
  return detector.get();
}

int CodePageOfIcuName(const char* AName) {
  static const struct {
    const char* Name;
    int CodePage;
  } kPages[] = {
      {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1252", 1252}, {"windows-1253", 1253},
      {"ISO-8859-7", 1253},   {"ISO-8859-1", 88591},  {"ISO-8859-2", 88592},
  };
  for (const auto& p : kPages)
    if (std::strcmp(AName, p.Name) == 0) return p.CodePage;
  return 0;
}

// Whether the bytes above 7F of the sample form words of the script of a
// Cyrillic or Greek code page: runs of letters (ASCII letters or bytes above
// 7F) whose every byte is a letter of that script in the page, at least two
// letters long. At least kCharsetMinScriptWords such words must hold
// kCharsetMinScriptShare percent of the bytes above 7F. Latin-1 prose read in
// such a page gives single letters inside ASCII words ("Ru\xEFne" as
// "Ru\u043Fne"): none of its words counts.
bool FormsScriptWords(const unsigned char* ABytes, size_t ALength, int ACodePage) {
  const uint16_t* table = ACodePage == 1251 ? vx_cptables::kCP1251 : vx_cptables::kCP1253;
  const uint16_t lo = ACodePage == 1251 ? 0x0400 : 0x0370;
  const uint16_t hi = ACodePage == 1251 ? 0x04FF : 0x03FF;
  auto asciiLetter = [](unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); };
  size_t high = 0, inWords = 0, words = 0;
  for (size_t i = 0; i < ALength;) {
    const unsigned char b = ABytes[i];
    if (b < 0x80 && !asciiLetter(b)) {
      ++i;
      continue;
    }
    size_t j = i, wordHigh = 0;
    bool pure = true;
    for (; j < ALength && (ABytes[j] >= 0x80 || asciiLetter(ABytes[j])); ++j) {
      if (ABytes[j] < 0x80) {
        pure = false;
        continue;
      }
      ++wordHigh;
      const uint16_t u = table[ABytes[j]];
      if (u < lo || u > hi) pure = false;
    }
    high += wordHigh;
    if (pure && j - i >= 2) {
      ++words;
      inWords += wordHigh;
    }
    i = j;
  }
  return words >= static_cast<size_t>(kCharsetMinScriptWords) &&
         inWords * 100 >= high * static_cast<size_t>(kCharsetMinScriptShare);
}

}  // namespace

TCharsetGuess GuessSingleByteCharset(const char* ABytes, size_t ALength) {
  TCharsetGuess guess;
  UCharsetDetector* det = Detector();
  if (det == nullptr || ALength == 0) return guess;
  // Bytes above 7F inside well-formed UTF-8 sequences and outside them.
  const auto* s = reinterpret_cast<const unsigned char*>(ABytes);
  size_t inUtf8 = 0, high = 0;
  for (size_t i = 0; i < ALength;) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    const size_t need = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    size_t k = 1;
    while (need > 0 && k <= need && i + k < ALength && (s[i + k] & 0xC0) == 0x80) ++k;
    if (need > 0 && k == need + 1) {
      inUtf8 += need + 1;
      i += need + 1;
    } else {
      ++high;
      ++i;
    }
  }
  high += inUtf8;
  // A text whose bytes above 7F mostly form UTF-8 is damaged UTF-8 (the
  // detector took such a text, with Cyrillic letters, for Windows-1251): it
  // stays Latin-1.
  if (inUtf8 * 2 >= high || high < static_cast<size_t>(kCharsetMinHighBytes)) return guess;
  UErrorCode err = U_ZERO_ERROR;
  ucsdet_setText(det, ABytes, static_cast<int32_t>(std::min<size_t>(ALength, INT32_MAX)), &err);
  int32_t count = 0;
  const UCharsetMatch** matches = ucsdet_detectAll(det, &count, &err);
  if (U_FAILURE(err) || count <= 0) return guess;
  int page = 0;
  for (int32_t i = 0; i < count; ++i) {
    err = U_ZERO_ERROR;
    const char* name = ucsdet_getName(matches[i], &err);
    const int conf = ucsdet_getConfidence(matches[i], &err);
    if (U_FAILURE(err) || name == nullptr) continue;
    const int cp = CodePageOfIcuName(name);
    if (i == 0) {
      guess.Name = name;
      guess.Confidence = conf;
      page = cp;
    }
    if ((cp == 88591 || cp == 1252) && conf > guess.LatinConfidence) guess.LatinConfidence = conf;
  }
  // The detector's own text pointer must not outlive the caller's bytes.
  err = U_ZERO_ERROR;
  ucsdet_setText(det, "", 0, &err);
  if (page == 0 || guess.Confidence < kCharsetMinConfidence) return guess;
  // Only a page whose letters Latin-1 cannot stand for replaces it: Cyrillic
  // or Greek words. A Latin page (ISO 8859-2, Windows-1250 or -1252) never
  // does: the detector took Dutch Latin-1 for ISO 8859-2 ("Ru\xEFne" read as
  // "Ruďne") and short Polish Windows-1250 for Windows-1252, and one Latin
  // page read as another breaks letters that the Latin-1 reading keeps.
  if (page != 1251 && page != 1253) return guess;
  if (guess.Confidence < guess.LatinConfidence + kCharsetMinLead) return guess;
  if (!FormsScriptWords(s, ALength, page)) return guess;
  guess.CodePage = page;
  return guess;
}
