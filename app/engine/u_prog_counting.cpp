#include "u_prog_counting.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>

#include "QNKBasic.h"
#include "QNKUtf8Chars.h"

// Named rather than anonymous: the word counter's state (declared in the
// header) holds two of these types.
namespace vx_counting {

// Byte length of the character (a code point and the combining marks after
// it) at APos; 0 at the end of the text or at a NUL byte.
inline size_t CharLenAt(std::string_view AText, size_t APos) {
  const size_t n = AText.size();
  if (APos >= n || AText[APos] == '\0') return 0;
  size_t p;
  if (static_cast<unsigned char>(AText[APos]) < 0x80) {
    p = APos + 1;
  } else {
    size_t len;
    UTF8CodepointAt(AText, APos, len);
    p = APos + (len ? len : 1);
  }
  while (p < n) {
    const unsigned char b = static_cast<unsigned char>(AText[p]);
    if (b < 0xC0) break;  // ASCII or a stray continuation byte: no combining mark
    size_t len;
    const uint32_t cp = UTF8CodepointAt(AText, p, len);
    if (!IsCombiningMark(cp)) break;
    p += len;
  }
  return p - APos;
}

// The validity test of letter groups: not a control character or blank (the
// blank itself only when blanks count), not excluded, and listed when a list
// of counted characters is given.
class TGroupValidity {
 public:
  TGroupValidity(const std::string& AExclude, const std::string& AOnly, bool ACountBlanks)
      : FExclude(AExclude), FOnly(AOnly) {
    for (int c = 0; c < 128; ++c) {
      bool ok;
      if (c < 32) {
        ok = false;
      } else if (c == 32) {
        ok = ACountBlanks;
      } else {
        ok = true;
      }
      const char ch = static_cast<char>(c);
      if (ok) ok = General(std::string_view(&ch, 1));
      FAscii[c] = ok;
    }
  }
  bool Valid(std::string_view AChar) const {
    if (AChar.size() == 1 && static_cast<unsigned char>(AChar[0]) < 128)
      return FAscii[static_cast<unsigned char>(AChar[0])];
    return General(AChar);
  }

 private:
  bool General(std::string_view AChar) const {
    if (!FExclude.empty() && FExclude.find(AChar) != std::string::npos) return false;
    if (!FOnly.empty() && FOnly.find(AChar) == std::string::npos) return false;
    return true;
  }
  std::string_view FExclude;
  std::string_view FOnly;
  bool FAscii[128];
};

void CountGroups(TIntStrArrayObj& AResult, const std::string& AText, int32_t ALength,
                 const std::string& AExclude, const std::string& AOnly, bool ACountBlanks, bool AWithPositions,
                 int32_t APosition) {
  if (ALength <= 0) return;
  const std::string_view text(AText);
  // A text of fewer characters than the group length holds no group: return
  // at once. The ring below used to be allocated by the group length before
  // the text was looked at, so a long length cost its size in memory and
  // time (or threw) for a short text.
  {
    size_t chars = 0;
    for (size_t p = 0, len; chars < static_cast<size_t>(ALength) && (len = CharLenAt(text, p)) != 0; p += len)
      ++chars;
    if (chars < static_cast<size_t>(ALength)) return;
  }
  const TGroupValidity validity(AExclude, AOnly, ACountBlanks);
  std::vector<size_t> starts(static_cast<size_t>(ALength));  // ring of the run's last start offsets
  size_t runLen = 0;
  size_t pos = 0;
  std::string key;
  // Pairs of two plain ASCII characters (the common case) find their item
  // through a table and are counted there; the first one of each kind is
  // added to the list where it occurs (so the order of the items stays that
  // of first appearance), the rest is added to its item at the end.
  const bool asciiPairs = ALength == 2 && !AWithPositions;
  std::vector<int32_t> pairItem(asciiPairs ? 128 * 128 : 0, -1);
  std::vector<uint32_t> pairMore(asciiPairs ? 128 * 128 : 0, 0);
  for (;;) {
    const size_t len = CharLenAt(text, pos);
    if (len == 0) break;
    const std::string_view ch = text.substr(pos, len);
    if (!validity.Valid(ch)) {
      runLen = 0;
    } else {
      starts[runLen % static_cast<size_t>(ALength)] = pos;
      ++runLen;
      if (runLen >= static_cast<size_t>(ALength)) {
        const size_t first = starts[(runLen - static_cast<size_t>(ALength)) % static_cast<size_t>(ALength)];
        if (asciiPairs && len == 1 && pos == first + 1) {
          const unsigned char b0 = static_cast<unsigned char>(text[first]), b1 = static_cast<unsigned char>(text[pos]);
          if ((b0 | b1) < 0x80) {
            const size_t k = size_t{b0} * 128 + b1;
            if (pairItem[k] >= 0) {
              ++pairMore[k];
            } else {
              key.assign(text.data() + first, 2);
              AResult.AddOrInc(key, 1);
              pairItem[k] = AResult.IndexOfStr(key);
            }
            pos += len;
            continue;
          }
        }
        if (AWithPositions) {
          key.assign(text.data() + first, pos + len - first);
          const size_t position = runLen - static_cast<size_t>(ALength) + 1;
          if (APosition <= 0 || position == static_cast<size_t>(APosition)) {
            key += '_';
            key += std::to_string(position);
            AResult.AddOrInc(key, 1);
          }
        } else {
          key.assign(text.data() + first, pos + len - first);
          AResult.AddOrInc(key, 1);
        }
      }
    }
    pos += len;
  }
  for (size_t k = 0; k < pairMore.size(); ++k)
    if (pairMore[k] != 0) AResult.IncInt(pairItem[k], static_cast<int32_t>(pairMore[k]));
}

// What a code point is to the word count, as flags: a word character (a
// letter or a combining mark), of a script written without blanks between
// words (Chinese, Japanese, Thai, Lao, Khmer, Burmese; its runs are split into
// words by ICU's word-break iterator), of a script other than Latin, Greek and
// Cyrillic, a Hebrew letter, a combining mark; or one of the characters that
// belong inside a word only next to certain letters: the zero-width
// non-joiner and joiner (after a letter of a script other than Latin, Greek
// and Cyrillic: Persian, Arabic, Indic words hold them), the Hebrew geresh
// (after or before a Hebrew letter) and gershayim (between two Hebrew
// letters), as Unicode's word-boundary rules keep them.
enum : uint8_t {
  wfWord = 1,
  wfUnspaced = 2,
  wfOtherScript = 4,
  wfHebrewLetter = 8,
  wfMark = 16,
  wfJoiner = 32,
  wfGeresh = 64,
  wfGershayim = 128,
};

bool IsUnspacedScript(UScriptCode AScript) {
  switch (AScript) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
    case USCRIPT_THAI:
    case USCRIPT_LAO:
    case USCRIPT_KHMER:
    case USCRIPT_MYANMAR:
      return true;
    default:
      return false;
  }
}

// Latin, Greek and Cyrillic are written with upper and lower case: there a
// word letter is a letter with case (or "ß") or a combining mark, and their
// letters without case (ordinal indicators, phonetic modifier letters) keep
// separating words. The letters and marks of every other script are word
// letters; a character shared by several scripts (the long-vowel mark of
// Japanese, the Arabic kashida) counts by the scripts it is used in.
uint8_t ClassifyWordChar(uint32_t ACodePoint) {
  if (ACodePoint == 0x200C || ACodePoint == 0x200D) return wfJoiner;
  if (ACodePoint == 0x05F3) return wfGeresh;
  if (ACodePoint == 0x05F4) return wfGershayim;
  const UChar32 c = static_cast<UChar32>(ACodePoint);
  UErrorCode err = U_ZERO_ERROR;
  UScriptCode scripts[16];
  int n = uscript_getScriptExtensions(c, scripts, 16, &err);
  if (U_FAILURE(err)) n = 0;
  bool unspaced = false, other = false, hebrew = false;
  for (int i = 0; i < n; ++i) {
    unspaced = unspaced || IsUnspacedScript(scripts[i]);
    hebrew = hebrew || scripts[i] == USCRIPT_HEBREW;
    switch (scripts[i]) {
      case USCRIPT_LATIN:
      case USCRIPT_GREEK:
      case USCRIPT_CYRILLIC:
      case USCRIPT_COMMON:
      case USCRIPT_INHERITED:
        break;
      default:
        other = true;
    }
  }
  const uint32_t gc = U_GET_GC_MASK(c);
  uint8_t word = wfWord;
  if (unspaced) word |= wfUnspaced | wfOtherScript;
  if (other) word |= wfOtherScript;
  if (IsCombiningMark(ACodePoint)) return word | wfMark;
  if (hebrew && (gc & U_GC_L_MASK) != 0) word |= wfHebrewLetter;
  if (IsCasedLetter(UnicodeToUTF8(ACodePoint))) return word;
  if (other && (gc & (U_GC_L_MASK | U_GC_M_MASK)) != 0) return word;
  return 0;
}

// The first position at or after APos that holds no geresh (U+05F3, the
// bytes D7 B3).
size_t SkipGereshes(std::string_view AText, size_t APos) {
  while (APos + 1 < AText.size() && AText[APos] == '\xD7' && AText[APos + 1] == '\xB3') APos += 2;
  return APos;
}

// The word classes of the non-ASCII code points met, looked up once each: a
// table for the Basic Multilingual Plane (made when the first non-ASCII
// character comes), a map beyond it.
class TWordCharClasses {
 public:
  uint8_t Of(uint32_t ACodePoint) {
    if (ACodePoint < 0x10000) {
      if (FBmp.empty()) FBmp.assign(0x10000, 0xFF);
      uint8_t& k = FBmp[ACodePoint];
      // 0xFF: not yet known (no class has every flag).
      if (k == 0xFF) k = ClassifyWordChar(ACodePoint);
      return k;
    }
    auto it = FAstral.find(ACodePoint);
    if (it != FAstral.end()) return it->second;
    const uint8_t r = ClassifyWordChar(ACodePoint);
    FAstral.emplace(ACodePoint, r);
    return r;
  }

 private:
  std::vector<uint8_t> FBmp;
  std::unordered_map<uint32_t, uint8_t> FAstral;
};

inline bool IsAsciiLetter(unsigned char AByte) { return static_cast<unsigned>((AByte | 0x20) - 'a') < 26u; }

// The words counted so far: an open-addressing table whose slots hold the
// words of up to 19 bytes themselves (a look-up touches one cache line), the
// longer ones in an arena. Each word keeps the number of its first
// occurrence, so the list is built in that order at the end.
class TWordTable {
 public:
  TWordTable() { FSlots.resize(1024); }
  void Add(std::string_view AWord) {
    const uint64_t h = Hash(AWord);
    const uint32_t tag = static_cast<uint32_t>(h >> 32);
    size_t mask = FSlots.size() - 1;
    for (size_t k = static_cast<size_t>(h) & mask;; k = (k + 1) & mask) {
      TSlot& s = FSlots[k];
      if (s.Len == 0) {
        if (4 * (FUsed + 1) > 3 * FSlots.size()) {
          Grow();
          mask = FSlots.size() - 1;
          k = static_cast<size_t>(h) & mask;
          while (FSlots[k].Len != 0) k = (k + 1) & mask;
        }
        Store(FSlots[k], tag, AWord);
        return;
      }
      if (s.Tag == tag && Equal(s, AWord)) {
        s.Count += 1;  // wraps as the list's counts do
        return;
      }
    }
  }
  // The words with their counts, in the order of their first occurrence.
  std::unique_ptr<TIntStrArrayObj> Build(int32_t AHashSize) const {
    std::vector<uint32_t> byOrder(FUsed);
    for (uint32_t k = 0; k < FSlots.size(); ++k)
      if (FSlots[k].Len != 0) byOrder[FSlots[k].Order] = k;
    auto result = TIntStrArrayObj::CreateWithHash(AHashSize);
    result->Items.reserve(FUsed);
    std::string key;
    for (const uint32_t k : byOrder) {
      const TSlot& s = FSlots[k];
      const std::string_view w = Word(s);
      key.assign(w.data(), w.size());
      result->Add(static_cast<int32_t>(s.Count), key);
    }
    return result;
  }

 private:
  static constexpr size_t cInline = 19;
  static constexpr uint8_t cLong = 0xFF;
  struct TSlot {
    uint32_t Tag = 0;
    uint32_t Count = 0;
    uint32_t Order = 0;
    uint8_t Len = 0;  // 0 empty, 1..19 the word is in Inline, cLong in the arena
    char Inline[cInline] = {};
  };
  static_assert(sizeof(TSlot) == 32);

  static uint64_t Hash(std::string_view AWord) {
    constexpr uint64_t m = 0xFF51AFD7ED558CCDull;
    uint64_t h = 0x9E3779B97F4A7C15ull ^ AWord.size();
    const char* p = AWord.data();
    size_t n = AWord.size();
    while (n >= 8) {
      uint64_t v;
      std::memcpy(&v, p, 8);
      h = (h ^ v) * m;
      h ^= h >> 29;
      p += 8;
      n -= 8;
    }
    if (n > 0) {
      uint64_t v = 0;
      std::memcpy(&v, p, n);
      h = (h ^ v) * m;
      h ^= h >> 29;
    }
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return h;
  }
  std::string_view Word(const TSlot& s) const {
    if (s.Len != cLong) return std::string_view(s.Inline, s.Len);
    uint64_t at, len;
    std::memcpy(&at, s.Inline, 8);
    std::memcpy(&len, s.Inline + 8, 8);
    return std::string_view(FArena).substr(at, len);
  }
  bool Equal(const TSlot& s, std::string_view AWord) const {
    if (s.Len != cLong) return s.Len == AWord.size() && std::memcmp(s.Inline, AWord.data(), s.Len) == 0;
    return Word(s) == AWord;
  }
  void Store(TSlot& s, uint32_t ATag, std::string_view AWord) {
    s.Tag = ATag;
    s.Count = 1;
    s.Order = static_cast<uint32_t>(FUsed++);
    if (AWord.size() <= cInline) {
      s.Len = static_cast<uint8_t>(AWord.size());
      std::memcpy(s.Inline, AWord.data(), AWord.size());
    } else {
      s.Len = cLong;
      const uint64_t at = FArena.size(), len = AWord.size();
      FArena.append(AWord.data(), AWord.size());
      std::memcpy(s.Inline, &at, 8);
      std::memcpy(s.Inline + 8, &len, 8);
    }
  }
  void Grow() {
    std::vector<TSlot> old(FSlots.size() * 2);
    old.swap(FSlots);
    const size_t mask = FSlots.size() - 1;
    for (const TSlot& s : old) {
      if (s.Len == 0) continue;
      size_t k = static_cast<size_t>(Hash(Word(s))) & mask;
      while (FSlots[k].Len != 0) k = (k + 1) & mask;
      FSlots[k] = s;
    }
  }

  std::vector<TSlot> FSlots;
  size_t FUsed = 0;
  std::string FArena;
};

// ICU's word-break iterator over runs of letters of scripts written without
// blanks; made at the first such run.
class TUnspacedSplitter {
 public:
  ~TUnspacedSplitter() {
    if (FText) utext_close(FText);
  }
  // Calls AWord(offset, length) for every word of the run (byte offsets
  // within ARun). False when ICU could not split it (the run is then one word).
  template <typename F>
  bool Split(std::string_view ARun, F&& AWord) {
    UErrorCode err = U_ZERO_ERROR;
    if (!FIter) {
      FIter.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), err));
      if (U_FAILURE(err)) FIter.reset();
    }
    if (!FIter) return false;
    err = U_ZERO_ERROR;
    FText = utext_openUTF8(FText, ARun.data(), static_cast<int64_t>(ARun.size()), &err);
    if (U_FAILURE(err)) return false;
    FIter->setText(FText, err);
    if (U_FAILURE(err)) return false;
    int32_t from = FIter->first();
    for (int32_t to = FIter->next(); to != icu::BreakIterator::DONE; to = FIter->next()) {
      if (to > from) AWord(static_cast<size_t>(from), static_cast<size_t>(to - from));
      from = to;
    }
    return true;
  }

 private:
  std::unique_ptr<icu::BreakIterator> FIter;
  UText* FText = nullptr;
};

const std::string& SyllablePunctuation() {
  static const std::string s = ".,;:-_#*+~'\u00B4`!\"\u00A7$%&/()=?\\}][{\u00B3\u00B2\u00B0^><|\r\n\t";
  return s;
}

bool IsSyllablePunctuation(uint32_t ACodePoint) {
  static const auto table = [] {
    std::array<bool, 256> t{};
    const std::string& p = SyllablePunctuation();
    size_t i = 0;
    while (i < p.size()) {
      size_t len;
      const uint32_t cp = UTF8CodepointAt(p, i, len);
      if (cp < 256) t[cp] = true;
      i += len;
    }
    return t;
  }();
  return ACodePoint < 256 && table[ACodePoint];
}

}  // namespace vx_counting

using namespace vx_counting;

const std::string& SyllableVowelString() {
  static const std::string s =
      "AEIOUÄÅÆÁÀÂĀÃĄĂẢẰẦẨẲẤẬẶẪẮẴËÈÊÉĒĚĘẸẺỀỄẾỂẼĖƏỆẸ́Ẹ̀Ẹ̄ÏÎÍÌĪİỊĨỈĮĲÖÔØÓŐÕŒÒƠỌỎỞỔŌỘỜỢỠỚỐỒỖỌ́Ọ̀Ọ̄ÜÛÚŰŬÙŪŮỦỤŨỬƯŲỰỮỪỨÝŶИУЫ"
      "ЭЮЯΩაეიოუ";
  return s;
}

namespace {

// The vowels as single characters (a letter with its combining marks).
struct TSyllableTables {
  std::unordered_set<std::string> Vowels;
  TSyllableTables() {
    TStrArray v;
    ExplodeGraphemes(v, SyllableVowelString());
    for (const auto& s : v) Vowels.insert(s);
  }
};

const TSyllableTables& SyllableTables() {
  static const TSyllableTables t;
  return t;
}

inline bool IsSyllableVowel(std::string_view AChar) {
  if (AChar.size() == 1) {
    const char c = AChar[0];
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
  }
  if (AChar.empty() || static_cast<unsigned char>(AChar[0]) < 0x80) return false;
  return SyllableTables().Vowels.count(std::string(AChar)) != 0;
}

// The consonant clusters that stay together at the start of a syllable (the
// same entries as the separated cluster list).
inline bool IsSyllableCluster(const std::string& APair) {
  if (APair.size() == 2) {
    static const char* const kPairs[] = {"TH", "CH", "PH", "CK", "PF", "BR", "PL", "TR", "ST", "GR", "SP"};
    for (const char* p : kPairs)
      if (APair[0] == p[0] && APair[1] == p[1]) return true;
    return false;
  }
  return APair == "SCH";
}

// Punctuation to blanks and upper case, in slices so that a long text is not
// copied more than once.
std::string PrepareSyllableText(const std::string& AText) {
  const size_t end = std::min(AText.size(), AText.find('\0'));
  std::string result;
  result.reserve(end);
  constexpr size_t cSlice = 1 << 20;
  std::string slice;
  size_t pos = 0;
  while (pos < end) {
    slice.clear();
    const size_t stop = std::min(end, pos + cSlice);
    while (pos < end && (pos < stop || (static_cast<unsigned char>(AText[pos]) & 0xC0) == 0x80)) {
      const unsigned char b = static_cast<unsigned char>(AText[pos]);
      if (b < 0x80) {
        slice.push_back(IsSyllablePunctuation(b) ? ' ' : static_cast<char>(b));
        ++pos;
        continue;
      }
      size_t len;
      const uint32_t cp = UTF8CodepointAt(AText, pos, len);
      if (len == 0) len = 1;
      if (pos + len > end) len = end - pos;
      if (IsSyllablePunctuation(cp))
        slice.push_back(' ');
      else
        slice.append(AText, pos, len);
      pos += len;
    }
    result += UTF8UpperCase(slice);
  }
  return result;
}

}  // namespace

int32_t CharGroupsHashSize(size_t ATextBytes, int32_t ALength) {
  if (ATextBytes < 1000 || ALength <= 0) return 0;
  switch (ALength) {
    case 1: return 521;
    case 2: return 4027;
    case 3: return 8039;
    default: return 16097;
  }
}

int32_t WordsHashSize(size_t ATextBytes) { return ATextBytes > 5000 ? 32971 : 0; }

bool IsInSeparatedList(const std::string& AItem, const std::string& AList) {
  std::string needle;
  needle.reserve(AItem.size() + 2);
  needle += '\x1F';
  needle += AItem;
  needle += '\x1F';
  return AList.find(needle) != std::string::npos;
}

bool CombinationsFit(uint64_t ACount, int32_t ALength) {
  if (ALength <= 1 || ALength >= 4) return true;
  if (ACount > cMaxCombinations) return false;
  return ALength == 2 ? ACount * ACount <= cMaxCombinations : ACount * ACount * ACount <= cMaxCombinations;
}

std::unique_ptr<TStrArrayObj> CombineStrArrayObjItems(const TStrArrayObj& AItems, int32_t ALength) {
  auto result = std::make_unique<TStrArrayObj>();
  const auto& items = AItems.Items;
  const uint64_t n = items.size();
  if (!CombinationsFit(n, ALength)) return result;
  if (ALength <= 1) {
    result->Items = items;
  } else if (ALength == 2) {
    result->Items.reserve(n * n);
    for (const auto& a : items)
      for (const auto& b : items) result->Items.push_back(a + b);
  } else if (ALength == 3) {
    result->Items.reserve(n * n * n);
    for (const auto& a : items)
      for (const auto& b : items) {
        const std::string ab = a + b;
        for (const auto& c : items) result->Items.push_back(ab + c);
      }
  }
  return result;
}

std::unique_ptr<TStrArrayObj> CreateCharCombinationList(const std::string& AText, int32_t ALength) {
  TStrArrayObj chars;
  ExplodeCharacters(chars.Items, AText);
  if (ALength == 1) return std::make_unique<TStrArrayObj>(std::move(chars));
  return CombineStrArrayObjItems(chars, ALength);
}

std::unique_ptr<TIntStrArrayObj> CountCharGroups(const std::string& AText, int32_t ALength,
                                                 const std::string& AExclude, const std::string& AOnly,
                                                 bool ACountBlanks, bool APresetOnly) {
  auto result = TIntStrArrayObj::CreateWithHash(CharGroupsHashSize(AText.size(), ALength));
  if (APresetOnly && !AOnly.empty()) result->AddStrArrayObj(0, *CreateCharCombinationList(AOnly, ALength));
  CountGroups(*result, AText, ALength, AExclude, AOnly, ACountBlanks, false, 0);
  return result;
}

std::unique_ptr<TIntStrArrayObj> CountCharGroupsWithPositions(const std::string& AText, int32_t ALength,
                                                              const std::string& AExclude,
                                                              const std::string& AOnly, bool ACountBlanks,
                                                              int32_t APosition) {
  auto result = TIntStrArrayObj::CreateWithHash(CharGroupsHashSize(AText.size(), ALength));
  CountGroups(*result, AText, ALength, AExclude, AOnly, ACountBlanks, true, APosition);
  return result;
}

struct TWordCounter::TState {
  TWordTable Table;
  int32_t HashSize = 0;
  std::string Exclude, Only;
  TWordCharClasses Classes;
  TUnspacedSplitter Splitter;
  // Per ASCII byte: -1 not yet known, 0 accepted, 1 rejects the word.
  int8_t AsciiReject[128];
  bool Stopped = false;
};

TWordCounter::TWordCounter(const std::string& AExclude, const std::string& AOnly, size_t ATextBytes)
    : FState(std::make_unique<TState>()) {
  FState->HashSize = WordsHashSize(ATextBytes);
  FState->Exclude = AExclude;
  FState->Only = AOnly;
  for (auto& r : FState->AsciiReject) r = -1;
}

TWordCounter::~TWordCounter() = default;

bool TWordCounter::Add(std::string_view APiece) {
  TState& st = *FState;
  if (st.Stopped) return false;
  const std::string_view text = APiece;
  const size_t n = text.size();
  const std::string& exclude = st.Exclude;
  const std::string& only = st.Only;
  const bool filtered = !exclude.empty() || !only.empty();
  auto rejects = [&](std::string_view ch) {
    if (!exclude.empty() && exclude.find(ch) != std::string::npos) return true;
    if (!only.empty() && only.find(ch) == std::string::npos) return true;
    return false;
  };
  auto rejectsChar = [&](std::string_view ch) {
    if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 128) {
      int8_t& r = st.AsciiReject[static_cast<unsigned char>(ch[0])];
      if (r < 0) r = rejects(ch) ? 1 : 0;
      return r == 1;
    }
    return rejects(ch);
  };
  // Whether a word (given whole) holds a character of the exclusion list or
  // one missing from the inclusion list.
  auto rejectsWord = [&](std::string_view AWord) {
    size_t p = 0;
    while (p < AWord.size()) {
      size_t len = 1;
      if (static_cast<unsigned char>(AWord[p]) >= 0x80) {
        UTF8CodepointAt(AWord, p, len);
        if (len == 0) len = 1;
      }
      if (rejectsChar(AWord.substr(p, len))) return true;
      p += len;
    }
    return false;
  };
  size_t pos = 0;
  size_t wordStart = 0;
  bool inWord = false;
  bool rejected = false;
  bool unspaced = false;
  // The last letter of the current word (combining marks and joiners
  // aside): of a script other than Latin, Greek and Cyrillic; Hebrew.
  bool afterOther = false;
  bool afterHebrew = false;
  // The end of the last run of gereshes met, and whether a Hebrew letter follows it.
  size_t gereshRunEnd = 0;
  bool gereshRunBeforeHebrew = false;
  auto finishWord = [&](size_t AEnd) {
    if (inWord && AEnd > wordStart) {
      const std::string_view run = text.substr(wordStart, AEnd - wordStart);
      if (!unspaced) {
        if (!rejected) st.Table.Add(run);
      } else if (!st.Splitter.Split(run, [&](size_t AFrom, size_t ALen) {
                   const std::string_view word = run.substr(AFrom, ALen);
                   if (!filtered || !rejectsWord(word)) st.Table.Add(word);
                 })) {
        if (!rejected) st.Table.Add(run);
      }
    }
    inWord = false;
    rejected = false;
    unspaced = false;
    afterOther = false;
    afterHebrew = false;
  };
  // The class of the code point at APos (0 at the end of the piece).
  auto classAt = [&](size_t APos) -> uint8_t {
    if (APos >= n) return 0;
    const unsigned char b = static_cast<unsigned char>(text[APos]);
    if (b < 0x80) return IsAsciiLetter(b) ? wfWord : 0;
    size_t len;
    const uint32_t cp = UTF8CodepointAt(text, APos, len);
    return cp == 0 ? 0 : st.Classes.Of(cp);
  };
  while (pos < n) {
    const unsigned char b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
      if (IsAsciiLetter(b)) {
        // A run of ASCII letters at once.
        if (!inWord) {
          inWord = true;
          wordStart = pos;
        }
        afterOther = afterHebrew = false;
        if (filtered) {
          do {
            if (!rejected) rejected = rejectsChar(text.substr(pos, 1));
            ++pos;
          } while (pos < n && IsAsciiLetter(static_cast<unsigned char>(text[pos])));
        } else {
          do ++pos;
          while (pos < n && IsAsciiLetter(static_cast<unsigned char>(text[pos])));
        }
        continue;
      }
      if (b == 0) {
        st.Stopped = true;
        break;
      }
      finishWord(pos);
      ++pos;
      continue;
    }
    size_t len;
    const uint32_t cp = UTF8CodepointAt(text, pos, len);
    if (len == 0) len = 1;
    if (cp == 0) {
      st.Stopped = true;
      break;
    }
    const uint8_t k = st.Classes.Of(cp);
    bool word = false;
    if (k & wfWord) {
      word = true;
      if (!(k & wfMark)) {
        afterOther = (k & wfOtherScript) != 0;
        afterHebrew = (k & wfHebrewLetter) != 0;
      }
    } else if (k & wfJoiner) {
      word = inWord && afterOther;
    } else if (k & wfGeresh) {
      // Unicode's word breaks take the geresh for a letter: it belongs to the
      // word after a Hebrew letter (or a geresh that follows one, "ג׳׳") and
      // also before one, as the opening mark of a quotation ("׳ציטוט׳").
      // (The end of a run of gereshes is looked up once per run.)
      if (pos >= gereshRunEnd) {
        gereshRunEnd = SkipGereshes(text, pos);
        gereshRunBeforeHebrew = (classAt(gereshRunEnd) & wfHebrewLetter) != 0;
      }
      word = (inWord && afterHebrew) || gereshRunBeforeHebrew;
      if (!word) afterHebrew = false;
    } else if (k & wfGershayim) {
      word = inWord && afterHebrew && (classAt(pos + len) & wfHebrewLetter) != 0;
      afterHebrew = false;
    }
    if (word) {
      if (!inWord) {
        inWord = true;
        wordStart = pos;
      }
      if (k & wfUnspaced) unspaced = true;
      if (!rejected && filtered) rejected = rejectsChar(text.substr(pos, len));
    } else {
      finishWord(pos);
    }
    pos += len;
  }
  finishWord(pos);
  return !st.Stopped;
}

std::unique_ptr<TIntStrArrayObj> TWordCounter::Finish() { return FState->Table.Build(FState->HashSize); }

std::unique_ptr<TIntStrArrayObj> CountWords(const std::string& AText, const std::string& AExclude,
                                            const std::string& AOnly) {
  TWordCounter counter(AExclude, AOnly, AText.size());
  if (!AText.empty()) counter.Add(AText);
  return counter.Finish();
}

std::unique_ptr<TIntStrArrayObj> CountSyllables(const std::string& AText) {
  auto result = TIntStrArrayObj::CreateWithHash(WordsHashSize(AText.size()));
  if (AText.empty()) return result;
  const std::string prepared = PrepareSyllableText(AText);
  const std::string_view text(prepared);

  std::string key;
  auto countPiece = [&](size_t AFrom, size_t ATo) {
    while (AFrom < ATo && static_cast<unsigned char>(text[AFrom]) < 33) ++AFrom;
    while (ATo > AFrom && static_cast<unsigned char>(text[ATo - 1]) < 33) --ATo;
    if (ATo > AFrom) {
      key.assign(text.data() + AFrom, ATo - AFrom);
      result->AddOrInc(key, 1);
    }
  };

  // Sliding window over the characters k-2 .. k+1 (offset and length).
  struct TChar {
    size_t Pos = 0;
    size_t Len = 0;
  };
  TChar c[4];  // c[0] = k-2, c[1] = k-1, c[2] = k, c[3] = k+1
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    c[i].Pos = pos;
    c[i].Len = CharLenAt(text, pos);
    pos += c[i].Len;
  }
  if (c[2].Len == 0) {  // fewer than three characters: one piece
    countPiece(0, pos);
    return result;
  }
  c[3].Pos = pos;
  c[3].Len = CharLenAt(text, pos);
  size_t pieceStart = 0;
  bool active = false;
  size_t k = 2;
  std::string pair;
  for (;;) {
    const std::string_view prev = text.substr(c[1].Pos, c[1].Len);
    const std::string_view cur = text.substr(c[2].Pos, c[2].Len);
    const std::string_view next = text.substr(c[3].Pos, c[3].Len);
    if (!active && IsSyllableVowel(prev)) active = true;
    if (active) {
      const bool curVowel = IsSyllableVowel(cur);
      if ((cur.size() == 1 && cur[0] == ' ') || (!next.empty() && !curVowel && IsSyllableVowel(next))) {
        pair.assign(prev);
        pair.append(cur);
        size_t boundary = c[2].Pos;
        if (pair == "CH" && k > 2 && c[0].Len == 1 && text[c[0].Pos] == 'S') {
          boundary = c[0].Pos;  // SCH stays together
        } else if (IsSyllableCluster(pair)) {
          boundary = c[1].Pos;
        }
        countPiece(pieceStart, boundary);
        pieceStart = boundary;
      }
    }
    if (c[3].Len == 0) break;
    c[0] = c[1];
    c[1] = c[2];
    c[2] = c[3];
    c[3].Pos = c[2].Pos + c[2].Len;
    c[3].Len = CharLenAt(text, c[3].Pos);
    ++k;
  }
  countPiece(pieceStart, c[2].Pos + c[2].Len);
  return result;
}
