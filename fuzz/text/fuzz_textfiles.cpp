// Feeds arbitrary bytes to the text-file loader, the code-page detector, the
// decoders and writers, and the line-break and CSV separator guesses.
// Invariants checked: decoding UTF-16/32 output of our writers gives the text
// back for well-formed UTF-8, and the UTF-7 coder round-trips any UTF-16.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QNKTextFiles.h"
#include "../fuzz_file_names.h"

namespace {

bool IsWellFormedUTF8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int need;
    uint32_t cp;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      cp = b & 0x07;
    } else {
      return false;
    }
    if (s.size() - i - 1 < static_cast<size_t>(need)) return false;
    for (int k = 1; k <= need; ++k) {
      const unsigned char c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if ((need == 2 && cp < 0x800) || (need == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += need + 1;
  }
  return true;
}

const int kPages[] = {0,     437,   1200,  1201,  1250,  1251,  1252,  1253,
                      12000, 12001, 64999, 65000, 65001, 88591, 88592, 6};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const std::string bytes(reinterpret_cast<const char*>(AData), ASize);
  const int64_t cap = ASize > 0 ? static_cast<int64_t>(AData[0] % 16) : 0;

  // Detection and decoding from memory.
  const int cp = DetectBufferCodePage(bytes, true, cap);
  (void)cp;
  for (int page : kPages) {
    const std::string text = TextBytesToUTF8(bytes, page);
    if (page != 65001 && page != 6 && page != 0 && !IsWellFormedUTF8(text)) abort();
  }

  // The loader through a real file (in memory, removed at exit).
  static const TFuzzFileNames files("vx_fuzz_textfiles_", {"in.txt"});
  files.Write(AData, ASize);
  const std::string& f = files.Path(0);
  {
    const std::string loaded = LoadTextFile(f);
    if (loaded != TextBytesToUTF8(bytes, DetectBufferCodePage(bytes, false, 0))) abort();
    std::string part;
    LoadTextFilePart(part, f, cap, cap * 3, cap);
    (void)IsBinaryFile(f, cap, cap);
  }

  // Writers: well-formed text round-trips through every Unicode page (unless
  // it starts with U+FEFF, which the loader takes for a byte-order mark).
  if (IsWellFormedUTF8(bytes) && bytes.rfind("\xEF\xBB\xBF", 0) != 0) {
    for (int page : {1200, 1201, 12000, 12001, 64999, 65001}) {
      for (bool bom : {false, true}) {
        const std::string enc = UTF8ToTextBytes(bytes, page, bom);
        if (TextBytesToUTF8(enc, page) != bytes) abort();
      }
    }
  }
  for (int page : kPages) {
    TStrArray chars;
    FindUnencodableChars(page, bytes, chars, -1);
    (void)UTF8ToTextBytes(bytes, page, true);
  }

  // UTF-7 round trip of arbitrary UTF-16 units.
  std::u16string units;
  for (size_t i = 0; i + 1 < ASize; i += 2)
    units.push_back(static_cast<char16_t>(AData[i] | (AData[i + 1] << 8)));
  if (DecodeUTF7(EncodeUTF7(units)) != units) abort();
  (void)DecodeUTF7(bytes);

  // Line breaks and CSV separators.
  (void)DetectLineBreakType(bytes);
  (void)CountLineBreaks(bytes, 1310);
  std::string l, fs, q;
  DetectCSVSeparators(bytes, true, true, true, l, fs, q, {}, {});
  (void)LooksLikeQuotedCSV(bytes, '\'', "");
  int t, ci;
  std::string cs;
  ParseLineBreakParamStr(bytes, t, cs, ci);
  ParseCSVParamStr(bytes, t, cs, ci);
  (void)CodePageFromString(bytes);
  return 0;
}
