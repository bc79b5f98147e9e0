// ICU's charset detector, narrowed to the 8-bit code pages the loader reads.
#include "QNKTextFilesCharsetDetect.h"

#include <unicode/ucsdet.h>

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
  if (page != 88591 && page != 1252 && guess.Confidence < guess.LatinConfidence + kCharsetMinLead) return guess;
  guess.CodePage = page;
  return guess;
}
