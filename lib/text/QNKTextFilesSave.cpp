// Saving text files: encoding a UTF-8 text in a code page, the characters a
// code page cannot hold, and writing the bytes by the shared safe save
// (SaveFileBytes: a temporary file beside the target, flushed and renamed
// over it).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"
#include "QNKTextFilesIntern.h"

using vx_textfiles::DecodeUTF8At;
using vx_textfiles::TUtf8Kind;

namespace {

// Code point -> byte of a single-byte page; -1 where the page has no byte.
class TInverseTable {
 public:
  explicit TInverseTable(const uint16_t* ATable) {
    FMap.fill(-1);
    // Later bytes do not override earlier ones: each code point keeps its
    // first byte (the tables hold no code point twice anyway).
    for (int b = 255; b >= 0; --b) FMap[ATable[b]] = static_cast<int16_t>(b);
  }
  int Lookup(uint32_t ACp) const { return ACp < 0x10000 ? FMap[ACp] : -1; }

 private:
  std::array<int16_t, 0x10000> FMap;
};

const TInverseTable* InverseTable(int ACodePage) {
  static std::unique_ptr<TInverseTable> tables[7];
  static std::once_flag once[7];
  static const int pages[7] = {437, 1250, 1251, 1252, 1253, 88591, 88592};
  for (int i = 0; i < 7; ++i) {
    if (pages[i] == ACodePage) {
      std::call_once(once[i], [&] {
        tables[i] = std::make_unique<TInverseTable>(vx_textfiles::SingleByteTable(ACodePage));
      });
      return tables[i].get();
    }
  }
  return nullptr;
}

// Windows-1253 positions the writer fills although the page leaves them free,
// but that do not count as encodable (see FindUnencodableChars).
bool IsCP1253NotCountedAsEncodable(uint32_t ACp) { return ACp == 0xAA; }

// Strict walk for the Unicode writers: malformed input gives U+FFFD.
template <class F>
void ForEachCodePointStrict(const std::string& AText, F&& AFn) {
  size_t i = 0;
  const size_t n = AText.size();
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(AText[i]);
    if (b < 0x80) {
      AFn(static_cast<uint32_t>(b));
      ++i;
      continue;
    }
    size_t len;
    TUtf8Kind kind;
    const uint32_t cp = DecodeUTF8At(AText, i, len, kind);
    AFn(kind == TUtf8Kind::Ok ? cp : 0xFFFDu);
    i += len;
  }
}

// Walks the characters of a UTF-8 text as DecodeUTF8At reads them (a lone
// byte is the code point of its value): AFn(code point, kind, position,
// length) returns false to stop.
template <class F>
void WalkUTF8(const std::string& AText, F&& AFn) {
  size_t i = 0;
  const size_t n = AText.size();
  while (i < n) {
    size_t len;
    TUtf8Kind kind;
    const uint32_t cp = DecodeUTF8At(AText, i, len, kind);
    if (!AFn(cp, kind, i, len)) return;
    i += len;
  }
}

std::u16string ToUTF16(const std::string& AText, bool ABmpOnly) {
  std::u16string out;
  out.reserve(AText.size());
  ForEachCodePointStrict(AText, [&](uint32_t cp) {
    if (cp >= 0x10000) {
      if (ABmpOnly) {
        out.push_back(u'?');
      } else {
        const uint32_t v = cp - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
      }
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  });
  return out;
}

void PutUnits16(std::string& AOut, const std::u16string& AUnits, bool ABig) {
  const size_t base = AOut.size();
  AOut.resize(base + AUnits.size() * 2);
  char* d = AOut.data() + base;
  for (const char16_t u : AUnits) {
    const auto lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    *d++ = ABig ? hi : lo;
    *d++ = ABig ? lo : hi;
  }
}

}  // namespace

bool CodePageIsUnicode(int ACodePage, bool AWithoutUTF7) {
  switch (ACodePage) {
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65001:
    case 65002:
      return true;
    case 65000:
      return !AWithoutUTF7;
    default:
      return false;
  }
}

namespace {

// Calls AFn(position, length) for every character of AText that the code
// page cannot hold, in order, until AFn returns false. -1 for a code page
// whose characters are not known here, 1 when every character can be held
// (the Unicode pages always), else 0.
template <class F>
int WalkUnencodable(int ACodePage, const std::string& AText, F&& AFn) {
  uint32_t maxCp = 0;
  const TInverseTable* inv = nullptr;
  switch (ACodePage) {
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65001:
    case 65002:
      return 1;
    case 0:
      maxCp = 0x7F;
      break;
    case 88591:
      maxCp = 0xFF;
      break;
    case 65000:
      maxCp = 0xFFFF;
      break;
    case 437:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 88592:
      inv = InverseTable(ACodePage);
      break;
    default:
      return -1;
  }
  int result = 1;
  // The whole text is examined (also behind a U+0000), because the writers
  // write the whole text.
  WalkUTF8(AText, [&](uint32_t cp, TUtf8Kind, size_t i, size_t len) {
    const bool ok = inv != nullptr ? inv->Lookup(cp) >= 0 && !(ACodePage == 1253 && IsCP1253NotCountedAsEncodable(cp))
                                   : cp <= maxCp;
    if (ok) return true;
    result = 0;
    return AFn(i, len);
  });
  return result;
}

}  // namespace

bool FindUnencodableChars(int ACodePage, const std::string& AText, TStrArray& AChars, int AMaxCount) {
  AChars.clear();
  return WalkUnencodable(ACodePage, AText, [&](size_t i, size_t len) {
           // AMaxCount 0 asks only whether everything can be written: the
           // list never holds more entries than the count asked for.
           if (AMaxCount == 0) return false;
           std::string ch = AText.substr(i, len);
           if (std::find(AChars.begin(), AChars.end(), ch) != AChars.end()) return true;
           AChars.push_back(std::move(ch));
           return !(AMaxCount >= 0 && static_cast<int>(AChars.size()) >= AMaxCount);
         }) == 1;
}

int64_t CountUnencodableChars(int ACodePage, const std::string& AText) {
  int64_t n = 0;
  const int r = WalkUnencodable(ACodePage, AText, [&](size_t, size_t) {
    ++n;
    return true;
  });
  return r < 0 ? -1 : n;
}

std::string UTF8ToTextBytes(const std::string& AText, int ACodePage, bool AWriteBOM) {
  std::string out;
  switch (ACodePage) {
    case 0:
      out = AText;
      for (auto& c : out)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
      return out;
    case 1200:
    case 1201: {
      const bool big = ACodePage == 1201;
      if (AWriteBOM) out = big ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
      PutUnits16(out, ToUTF16(AText, false), big);
      return out;
    }
    case 12000:
    case 12001: {
      const bool big = ACodePage == 12001;
      if (AWriteBOM) out = big ? std::string("\x00\x00\xFE\xFF", 4) : std::string("\xFF\xFE\x00\x00", 4);
      out.reserve(out.size() + AText.size() * 4);
      // A byte that starts no well-formed sequence stands for the code point
      // of its own value (0xC3 alone gives U+00C3), as FindUnencodableChars
      // reads it. The whole text is written: a U+0000 character is written as
      // it is and an over-long form as U+FFFD, instead of ending the file
      // there, which would lose the rest of the text without a word.
      WalkUTF8(AText, [&](uint32_t cp, TUtf8Kind kind, size_t, size_t) {
        if (kind == TUtf8Kind::Overlong) cp = 0xFFFDu;
        const char b[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                           static_cast<char>((cp >> 16) & 0xFF), static_cast<char>(cp >> 24)};
        if (big) {
          out.push_back(b[3]);
          out.push_back(b[2]);
          out.push_back(b[1]);
          out.push_back(b[0]);
        } else {
          out.append(b, 4);
        }
        return true;
      });
      return out;
    }
    case 64999:
      return EncodeUTF7(ToUTF16(AText, false));
    case 65000: {
      std::u16string units;
      if (AWriteBOM) units.push_back(u'\xFEFF');
      units += ToUTF16(AText, true);
      return EncodeUTF7(units);
    }
    case 65001:
    case 65002:
      if (AWriteBOM) out = "\xEF\xBB\xBF";
      out += AText;
      return out;
    case 437:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 88591:
    case 88592: {
      // The Windows pages leave out a character they have no byte for
      // (FindUnencodableChars lets a caller warn first, or SaveTextFile's
      // replacement put something in its place) and read a lone byte as the
      // code point of its value, as FindUnencodableChars does. 437 and the
      // ISO pages write "?" for it, as the system's conversion does.
      const bool windows = ACodePage >= 1250 && ACodePage <= 1253;
      const TInverseTable* inv = InverseTable(ACodePage);
      out.reserve(AText.size());
      size_t i = 0;
      const size_t n = AText.size();
      while (i < n) {
        const unsigned char b = static_cast<unsigned char>(AText[i]);
        if (b < 0x80) {
          const int v = inv->Lookup(b);
          if (v >= 0)
            out.push_back(static_cast<char>(v));
          else if (!windows)
            out.push_back('?');
          ++i;
          continue;
        }
        size_t len;
        TUtf8Kind kind;
        const uint32_t cp = DecodeUTF8At(AText, i, len, kind);
        const int v = kind == TUtf8Kind::Ok || (windows && kind == TUtf8Kind::Malformed) ? inv->Lookup(cp) : -1;
        if (v >= 0)
          out.push_back(static_cast<char>(v));
        else if (!windows)
          out.push_back('?');
        i += len;
      }
      return out;
    }
    default:
      return AText;
  }
}

namespace {

std::string ReplaceAll(const std::string& AText, const std::string& AOld, const std::string& ANew) {
  if (AOld.empty()) return AText;
  std::string out;
  size_t pos = 0;
  for (;;) {
    const size_t hit = AText.find(AOld, pos);
    if (hit == std::string::npos) break;
    out.append(AText, pos, hit - pos);
    out += ANew;
    pos = hit + AOld.size();
  }
  out.append(AText, pos, std::string::npos);
  return out;
}

}  // namespace

bool SaveTextFile(const std::string& AText, const std::string& AFileName, int ACodePage, bool AWriteBOM,
                  bool AAppend, const std::string& AReplacement) {
  if (AFileName.empty()) return false;
  std::string text;
  const std::string* src = &AText;
  if (!IsNotGiven(AReplacement) && !CodePageIsUnicode(ACodePage, true)) {
    TStrArray chars;
    if (!FindUnencodableChars(ACodePage, AText, chars, -1)) {
      text = AText;
      for (const auto& c : chars) text = ReplaceAll(text, c, AReplacement);
      src = &text;
    }
  }

  // The shared safe save writes the bytes into a temporary file beside the
  // target and renames it over the target, and notes the system's reason of
  // a failure. Beyond deleting and creating the file anew, as repairs: a
  // symbolic link is written through to the file it names (replacing the
  // link would leave the user's real file stale), the new file keeps the
  // replaced file's permissions (a new mode could open a private file to
  // others), and a file the user may not write is refused, not replaced. In
  // a folder that takes no new file a writable file is written in place,
  // its space reserved first. Appending writes only the new bytes behind the
  // old ones, in place.
  const std::string bytes = UTF8ToTextBytes(*src, ACodePage, AWriteBOM);
  int error = 0;
  return AAppend ? AppendFileBytes(AFileName, bytes, error) : SaveFileBytes(AFileName, bytes, error);
}
