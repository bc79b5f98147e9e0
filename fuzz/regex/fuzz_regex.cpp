// Fuzz target: compiles arbitrary patterns and runs them on arbitrary text.
//
// Input layout: byte 0 selects modifiers and the engine, then the pattern up to
// the first byte 0xFF (or the end), then the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "QNKRegExprA.h"
#include "QNKRegExprFuncs.h"
#include "QNKRegExprU.h"
#include "QNKRegExprW.h"

namespace {

bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// The fuzz target's own budgets, far below the program's: a pattern that
// would run long in the program ends here after a few milliseconds, so each
// input stays quick and none nears the time-out. The budgets' own checks are
// reached just the same.
constexpr int64_t kStepsPerSearch = 2000;
constexpr int64_t kBacktrackLimit = 1 << 10;
constexpr int64_t kStepsPerCall = 10000;

template <typename E>
void RunEngine(E& re, const typename E::Str& pattern, const typename E::Str& text, uint8_t mods) {
  re.SetStepBudget(kStepsPerSearch);
  re.SetBacktrackLimit(kBacktrackLimit);
  for (int k = 1; k <= 6; ++k) re.SetModifier(k, (mods >> (k - 1)) & 1);
  re.SetExpression(pattern);
  if (!re.Exec(text)) return;
  typename E::Str templ;
  for (char c : std::string("<$1|${2}|$&>\\$")) templ.push_back(static_cast<typename E::Str::value_type>(c));
  for (int n = 0; n < 16; ++n) {
    for (int g = 0; g < 15; ++g) {
      int32_t p = re.GetMatchPos(g), l = re.GetMatchLen(g);
      if (p == -1) continue;
      if (p < 1 || l < 0 || static_cast<size_t>(p - 1 + l) > text.size()) abort();
    }
    re.Substitute(templ);
    if (!re.ExecNext()) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  uint8_t mods = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t cut = rest.find('\xFF');
  std::string pattern = rest.substr(0, cut);
  std::string text = cut == std::string::npos ? std::string() : rest.substr(cut + 1);

  {
    TRegExprA re;
    RunEngine(re, pattern, text, mods);
  }
  {
    // UTF-16 units straight from byte pairs (lone surrogates included).
    std::u16string p16, t16;
    for (size_t i = 0; i + 1 < pattern.size(); i += 2)
      p16.push_back(static_cast<char16_t>(static_cast<uint8_t>(pattern[i]) | (static_cast<uint8_t>(pattern[i + 1]) << 8)));
    for (size_t i = 0; i + 1 < text.size(); i += 2)
      t16.push_back(static_cast<char16_t>(static_cast<uint8_t>(text[i]) | (static_cast<uint8_t>(text[i + 1]) << 8)));
    TRegExprW re;
    RunEngine(re, p16, t16, mods);
  }
  {
    // Code points straight from byte triples (any value below 2^24, so also
    // surrogates and values beyond U+10FFFF), on the code-point engine; and
    // the same search as a whole-input match.
    std::u32string p32, t32;
    auto cp = [](const std::string& s, size_t i) {
      return static_cast<char32_t>(static_cast<uint8_t>(s[i]) | (static_cast<uint8_t>(s[i + 1]) << 8) |
                                   (static_cast<uint8_t>(s[i + 2]) << 16));
    };
    for (size_t i = 0; i + 2 < pattern.size(); i += 3) p32.push_back(cp(pattern, i));
    for (size_t i = 0; i + 2 < text.size(); i += 3) t32.push_back(cp(text, i));
    TRegExprU re;
    RunEngine(re, p32, t32, mods);
    // The engine's input ends at its first NUL, as for every engine.
    const size_t wholeLen = std::min(t32.size(), t32.find(U'\0'));
    if (re.ExecWhole(t32) && (re.GetMatchPos(0) != 1 || static_cast<size_t>(re.GetMatchLen(0)) != wholeLen))
      abort();
  }
  if (mods & 0x80) {
    // The one-call functions: output is valid UTF-8 whenever the input is.
    // Each call is bounded as a whole by its step budget.
    SetRegExCallStepBudget(kStepsPerCall);
    bool valid = ValidUtf8(text) && ValidUtf8(pattern);
    // Two of the six functions per input (by the input's length), so that
    // each input stays quick; over the inputs every function runs.
    std::vector<std::string> v;
    switch (size % 3) {
      case 0:
        RegExFindAll(v, text, pattern);
        for (const auto& s : v)
          if (valid && !ValidUtf8(s)) abort();
        RegExFindGroups(v, text, pattern, (mods & 0x40) != 0);
        for (const auto& s : v)
          if (valid && !ValidUtf8(s)) abort();
        break;
      case 1: {
        std::string r = RegExReplace(text, pattern, "<$&>");
        if (valid && !ValidUtf8(r)) abort();
        int32_t p = RegExPos(text, pattern);
        if (p < 0 || static_cast<size_t>(p) > text.size() + 1) abort();
        break;
      }
      default:
        RegExMatchesWhole(text, pattern, (mods & 0x40) != 0);
        RegExMatchEndsText(text, pattern);
        break;
    }
  }
  return 0;
}
