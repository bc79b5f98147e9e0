// README: data/syllables/<code>.txt holds the built-in list of one language
// (<code> is its two-letter code). The file is the list's lines in UTF-8,
// each line ended by one LF, in three blocks (single letters, digrams,
// trigrams) separated by one empty line; no byte-order mark, no CR, nothing
// else. The files are embedded byte for byte at build time and never read
// from disk.
#include "u_syllables.h"

#include <array>
#include <string_view>

#include "QNKArrayObjects.h"
#include "QNKRandom.h"
#include "VxEmbedded.h"

// Generated at build time from the data files (see CMakeLists.txt).
const VxEmbeddedFile* VxSyllableListFiles(std::size_t& count);

namespace {

std::string_view ListData(std::string_view ACode) {
  std::size_t count = 0;
  const VxEmbeddedFile* files = VxSyllableListFiles(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view name = files[i].name;
    if (name.size() == ACode.size() + 4 && name.substr(0, ACode.size()) == ACode &&
        name.substr(ACode.size()) == ".txt")
      return files[i].view();
  }
  return {};
}

// Fills AList with the chosen blocks of the list of ACode.
void BuildList(TStrArray& AList, std::string_view ACode, bool ASingle, bool ADigrams, bool ATrigrams) {
  AList.clear();
  std::string_view data = ListData(ACode);
  const std::array<bool, 3> wanted = {ASingle, ADigrams, ATrigrams};
  std::size_t pos = 0;
  for (int block = 0; block < 3 && pos < data.size(); ++block) {
    std::size_t end = data.find("\n\n", pos);
    if (end == std::string_view::npos) end = data.size();
    if (wanted[block]) {
      std::string_view lines = data.substr(pos, end - pos);
      while (!lines.empty()) {
        std::size_t lf = lines.find('\n');
        std::string_view line = lines.substr(0, lf);
        if (!line.empty()) AList.emplace_back(line);
        lines.remove_prefix(lf == std::string_view::npos ? lines.size() : lf + 1);
      }
    }
    pos = end + 2;
  }
}

// ---------------------------------------------------------------------------
// Random lists

std::string EncodeUtf8(uint32_t ACp) {
  std::string s;
  if (ACp < 0x80) {
    s += static_cast<char>(ACp);
  } else if (ACp < 0x800) {
    s += static_cast<char>(0xC0 | (ACp >> 6));
    s += static_cast<char>(0x80 | (ACp & 0x3F));
  } else if (ACp < 0x10000) {
    s += static_cast<char>(0xE0 | (ACp >> 12));
    s += static_cast<char>(0x80 | ((ACp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (ACp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | ((ACp >> 18) & 0x07));
    s += static_cast<char>(0x80 | ((ACp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((ACp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (ACp & 0x3F));
  }
  return s;
}

// Decodes the code point at APos and advances APos. A byte that begins no
// valid sequence is one code point of that byte's value; an over-long
// sequence decodes as 0 (which ends the caller's scan).
uint32_t DecodeUtf8(std::string_view AText, std::size_t& APos) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(AText[i]); };
  const unsigned char c = b(APos);
  int len = 0;
  uint32_t cp = 0, minimum = 0;
  if (c < 0x80) {
    ++APos;
    return c;
  } else if (c >= 0xC0 && c <= 0xDF) {
    len = 2, cp = c & 0x1F, minimum = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F, minimum = 0x800;
  } else if (c >= 0xF0 && c <= 0xF7) {
    len = 4, cp = c & 0x07, minimum = 0x10000;
  }
  bool valid = len > 0 && APos + len <= AText.size();
  for (int i = 1; valid && i < len; ++i) {
    if ((b(APos + i) & 0xC0) != 0x80)
      valid = false;
    else
      cp = (cp << 6) | (b(APos + i) & 0x3F);
  }
  if (!valid) {
    ++APos;
    return c;
  }
  APos += len;
  return cp < minimum ? 0 : cp;
}

// Trunc(n * f) where f is AMantissa / 2^63 and the product is rounded to a
// 64-bit mantissa (to nearest, ties to even) as in 80-bit extended precision.
// Done in integers so that the result is the same on every platform.
int32_t TruncExtendedProduct(int32_t AN, uint64_t AMantissa) {
  if (AN <= 0) return 0;
  using u128 = unsigned __int128;
  u128 p = static_cast<u128>(static_cast<uint64_t>(AN)) * AMantissa;
  int bits = 0;
  for (u128 t = p; t != 0; t >>= 1) ++bits;
  if (bits > 64) {
    const int shift = bits - 64;
    u128 q = p >> shift;
    const u128 rem = p - (q << shift);
    const u128 half = static_cast<u128>(1) << (shift - 1);
    if (rem > half || (rem == half && (q & 1) != 0)) ++q;
    p = q << shift;
  }
  return static_cast<int32_t>(p >> 63);
}

// 1.3 and 1.8 rounded to a 64-bit mantissa (both just below the exact value).
constexpr uint64_t RoundedMantissa(unsigned ANum, unsigned ADen) {
  using u128 = unsigned __int128;
  return static_cast<uint64_t>(((static_cast<u128>(1) << 63) * ANum * 2 + ADen) / (2 * ADen));
}
constexpr uint64_t kMantissa13 = RoundedMantissa(13, 10);
constexpr uint64_t kMantissa18 = RoundedMantissa(9, 5);

std::string FormatLine(int64_t AFrequency, const std::string& ASyllable) {
  std::string num = std::to_string(AFrequency);
  if (num.size() < 4) num.insert(0, 4 - num.size(), '0');
  return num + ' ' + ASyllable;
}

// The tallies of pairs and triples find their items through a hash index
// (it grows with them), so a large alphabet costs time in proportion to its
// draws, not to their square; the items and their order are those of a
// tally searched item by item.
constexpr int32_t kTallyBuckets = 1021;

// Sorts the tally by its upper-case text and appends its lines.
void AppendTally(TStrArray& AList, TIntStrArrayObj& ATally) {
  ATally.SortByStrAsc();
  for (int32_t i = 0; i < ATally.GetCount(); ++i) AList.push_back(FormatLine(ATally.GetInt(i), ATally.GetStr(i)));
}

}  // namespace

int32_t RandomSyllableListChars(const std::string& AChars) {
  std::string_view text = AChars;
  std::size_t pos = 0;
  int32_t n = 0;
  while (pos < text.size() && n <= cMaxRandomSyllableChars) {
    const uint32_t cp = DecodeUtf8(text, pos);
    if (cp == 0) break;
    if (cp > 0x20) ++n;
  }
  return n;
}

void CreateRandomSyllableList(TStrArray& AList, const std::string& AChars, bool ASingle, bool ADigrams,
                              bool ATrigrams) {
  AList.clear();
  // The characters: every code point above U+0020, up to the first code point 0.
  TStrArray chars;
  std::string_view text = AChars;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const uint32_t cp = DecodeUtf8(text, pos);
    if (cp == 0) break;
    if (cp <= 0x20) continue;
    if (static_cast<int32_t>(chars.size()) >= cMaxRandomSyllableChars) return;  // absurd alphabet
    chars.push_back(EncodeUtf8(cp));
  }
  const int32_t n = static_cast<int32_t>(chars.size());

  if (ASingle) {
    for (const std::string& ch : chars) AList.push_back(FormatLine(Random(1000), ch));
  }
  if (ADigrams && n > 0) {
    auto tally = TIntStrArrayObj::CreateWithHash(kTallyBuckets);
    const int32_t d = TruncExtendedProduct(n, kMantissa13);
    for (int32_t k = 0; k <= d; ++k) {
      const int32_t f = Random(1000);
      const int32_t i1 = Random(n);
      const int32_t i2 = Random(n);
      tally->AddOrInc(chars[i2] + chars[i1], f);
    }
    AppendTally(AList, *tally);
  }
  if (ATrigrams && n > 0) {
    auto tally = TIntStrArrayObj::CreateWithHash(kTallyBuckets);
    const int32_t t = TruncExtendedProduct(n, kMantissa18);
    for (int32_t k = 0; k <= t; ++k) {
      const int32_t i1 = Random(n);
      const int32_t i2 = Random(n);
      const int32_t i3 = Random(n);
      const int32_t f = Random(1000);
      tally->AddOrInc(chars[i1] + chars[i2] + chars[i3], f);
    }
    AppendTally(AList, *tally);
  }
}

TStrArray CreateRandomSyllableList(const std::string& AChars, bool ASingle, bool ADigrams, bool ATrigrams) {
  TStrArray list;
  CreateRandomSyllableList(list, AChars, ASingle, ADigrams, ATrigrams);
  return list;
}

// ---------------------------------------------------------------------------
// The 58 language lists

#define VX_SYLLABLE_LIST(UPPER, code)                                                    \
  TStrArray GetSyllableList##UPPER(bool ASingle, bool ADigrams, bool ATrigrams) {        \
    TStrArray list;                                                                      \
    BuildList(list, code, ASingle, ADigrams, ATrigrams);                                 \
    return list;                                                                         \
  }                                                                                      \
  void GetSyllableList##UPPER(TStrArray& AList, bool ASingle, bool ADigrams, bool ATrigrams) { \
    BuildList(AList, code, ASingle, ADigrams, ATrigrams);                                \
  }

VX_SYLLABLE_LIST(AF, "af")
VX_SYLLABLE_LIST(BE, "be")
VX_SYLLABLE_LIST(BG, "bg")
VX_SYLLABLE_LIST(CA, "ca")
VX_SYLLABLE_LIST(CS, "cs")
VX_SYLLABLE_LIST(CY, "cy")
VX_SYLLABLE_LIST(DA, "da")
VX_SYLLABLE_LIST(DE, "de")
VX_SYLLABLE_LIST(EL, "el")
VX_SYLLABLE_LIST(EN, "en")
VX_SYLLABLE_LIST(EO, "eo")
VX_SYLLABLE_LIST(ES, "es")
VX_SYLLABLE_LIST(ET, "et")
VX_SYLLABLE_LIST(EU, "eu")
VX_SYLLABLE_LIST(FI, "fi")
VX_SYLLABLE_LIST(FJ, "fj")
VX_SYLLABLE_LIST(FR, "fr")
VX_SYLLABLE_LIST(GA, "ga")
VX_SYLLABLE_LIST(GL, "gl")
VX_SYLLABLE_LIST(HE, "he")
VX_SYLLABLE_LIST(HI, "hi")
VX_SYLLABLE_LIST(HR, "hr")
VX_SYLLABLE_LIST(HU, "hu")
VX_SYLLABLE_LIST(ID, "id")
VX_SYLLABLE_LIST(IO, "io")
VX_SYLLABLE_LIST(IS, "is")
VX_SYLLABLE_LIST(IT, "it")
VX_SYLLABLE_LIST(JV, "jv")
VX_SYLLABLE_LIST(KK, "kk")
VX_SYLLABLE_LIST(KY, "ky")
VX_SYLLABLE_LIST(LA, "la")
VX_SYLLABLE_LIST(LB, "lb")
VX_SYLLABLE_LIST(LT, "lt")
VX_SYLLABLE_LIST(LV, "lv")
VX_SYLLABLE_LIST(MG, "mg")
VX_SYLLABLE_LIST(MK, "mk")
VX_SYLLABLE_LIST(MN, "mn")
VX_SYLLABLE_LIST(MT, "mt")
VX_SYLLABLE_LIST(NL, "nl")
VX_SYLLABLE_LIST(NO, "no")
VX_SYLLABLE_LIST(OC, "oc")
VX_SYLLABLE_LIST(PL, "pl")
VX_SYLLABLE_LIST(PT, "pt")
VX_SYLLABLE_LIST(RO, "ro")
VX_SYLLABLE_LIST(RU, "ru")
VX_SYLLABLE_LIST(SK, "sk")
VX_SYLLABLE_LIST(SL, "sl")
VX_SYLLABLE_LIST(SQ, "sq")
VX_SYLLABLE_LIST(SR, "sr")
VX_SYLLABLE_LIST(SV, "sv")
VX_SYLLABLE_LIST(SW, "sw")
VX_SYLLABLE_LIST(TL, "tl")
VX_SYLLABLE_LIST(TR, "tr")
VX_SYLLABLE_LIST(UK, "uk")
VX_SYLLABLE_LIST(VI, "vi")
VX_SYLLABLE_LIST(WO, "wo")
VX_SYLLABLE_LIST(YO, "yo")
VX_SYLLABLE_LIST(ZU, "zu")

#undef VX_SYLLABLE_LIST

// ---------------------------------------------------------------------------
// Look-up by code and by menu tag

namespace {

using TListFunc = void (*)(TStrArray&, bool, bool, bool);
struct TListEntry {
  const char* Code;
  TListFunc Func;
};

// In descending order of the code; the first equal code wins.
const TListEntry kLists[] = {
    {"zu", GetSyllableListZU}, {"yo", GetSyllableListYO}, {"wo", GetSyllableListWO},
    {"vi", GetSyllableListVI}, {"uk", GetSyllableListUK}, {"tr", GetSyllableListTR},
    {"tl", GetSyllableListTL}, {"sw", GetSyllableListSW}, {"sv", GetSyllableListSV},
    {"sr", GetSyllableListSR}, {"sq", GetSyllableListSQ}, {"sl", GetSyllableListSL},
    {"sk", GetSyllableListSK}, {"ru", GetSyllableListRU}, {"ro", GetSyllableListRO},
    {"pt", GetSyllableListPT}, {"pl", GetSyllableListPL}, {"oc", GetSyllableListOC},
    {"no", GetSyllableListNO}, {"nl", GetSyllableListNL}, {"mt", GetSyllableListMT},
    {"mn", GetSyllableListMN}, {"mk", GetSyllableListMK}, {"mg", GetSyllableListMG},
    {"lv", GetSyllableListLV}, {"lt", GetSyllableListLT}, {"lb", GetSyllableListLB},
    {"la", GetSyllableListLA}, {"ky", GetSyllableListKY}, {"kk", GetSyllableListKK},
    {"jv", GetSyllableListJV}, {"it", GetSyllableListIT}, {"is", GetSyllableListIS},
    {"io", GetSyllableListIO}, {"id", GetSyllableListID}, {"hu", GetSyllableListHU},
    {"hr", GetSyllableListHR}, {"hi", GetSyllableListHI}, {"he", GetSyllableListHE},
    {"gl", GetSyllableListGL}, {"ga", GetSyllableListGA}, {"fr", GetSyllableListFR},
    {"fj", GetSyllableListFJ}, {"fi", GetSyllableListFI}, {"eu", GetSyllableListEU},
    {"et", GetSyllableListET}, {"es", GetSyllableListES}, {"eo", GetSyllableListEO},
    {"en", GetSyllableListEN}, {"el", GetSyllableListEL}, {"de", GetSyllableListDE},
    {"da", GetSyllableListDA}, {"cy", GetSyllableListCY}, {"cs", GetSyllableListCS},
    {"ca", GetSyllableListCA}, {"bg", GetSyllableListBG}, {"be", GetSyllableListBE},
    {"af", GetSyllableListAF},
};

}  // namespace

void GetSyllableListByCode(TStrArray& AList, const std::string& ACode, bool ASingle, bool ADigrams,
                           bool ATrigrams) {
  AList.clear();
  for (const TListEntry& entry : kLists) {
    if (ACode == entry.Code) {
      entry.Func(AList, ASingle, ADigrams, ATrigrams);
      return;
    }
  }
}

TStrArray GetSyllableListByCode(const std::string& ACode, bool ASingle, bool ADigrams, bool ATrigrams) {
  TStrArray list;
  GetSyllableListByCode(list, ACode, ASingle, ADigrams, ATrigrams);
  return list;
}

void GetSyllableListByTag(TStrArray& AList, int32_t ATag, bool ASingle, bool ADigrams, bool ATrigrams) {
  // Signed division and remainder truncate toward zero; each half keeps its lowest 8 bits.
  std::string code;
  code += static_cast<char>(static_cast<unsigned char>((ATag / 1000) & 0xFF));
  code += static_cast<char>(static_cast<unsigned char>((ATag % 1000) & 0xFF));
  GetSyllableListByCode(AList, code, ASingle, ADigrams, ATrigrams);
}

TStrArray GetSyllableListByTag(int32_t ATag, bool ASingle, bool ADigrams, bool ATrigrams) {
  TStrArray list;
  GetSyllableListByTag(list, ATag, ASingle, ADigrams, ATrigrams);
  return list;
}
