// Differential test: both regular-expression engines against PCRE2 on
// generated patterns and texts.
//
// PCRE2 (from libpcre2-dev; loaded at run time, tests only) is configured to
// our semantics: "." matches everything (modifier s), "$" only at the very end,
// code-unit matching without UTF (so UTF-16 units and bytes are compared one by
// one, like our engines). Where our syntax means something else than PCRE2's,
// the generator writes the PCRE2 pattern in the form that means the same:
// "\w", "\s" and "\b" become explicit classes and look-arounds over our word
// and space sets, "\Z" becomes "\z", a back reference "\g{n}".
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#define PCRE2_CODE_UNIT_WIDTH 0
#include <pcre2.h>

#include "QNKRegExprA.h"
#include "QNKRegExprFuncs.h"
#include "QNKRegExprW.h"

namespace {

// The PCRE2 functions we use, for one code-unit width.
template <int W>
struct Pcre;

#define VX_PCRE_API(W)                                                                  \
  template <>                                                                           \
  struct Pcre<W> {                                                                      \
    using Code = pcre2_code_##W;                                                        \
    using Unit = PCRE2_UCHAR##W;                                                        \
    decltype(&pcre2_compile_##W) compile = nullptr;                                     \
    decltype(&pcre2_code_free_##W) code_free = nullptr;                                 \
    decltype(&pcre2_match_data_create_from_pattern_##W) md_create = nullptr;            \
    decltype(&pcre2_match_data_free_##W) md_free = nullptr;                             \
    decltype(&pcre2_match_##W) match = nullptr;                                         \
    decltype(&pcre2_get_ovector_pointer_##W) ovector = nullptr;                         \
    decltype(&pcre2_match_context_create_##W) mctx_create = nullptr;                    \
    decltype(&pcre2_match_context_free_##W) mctx_free = nullptr;                        \
    decltype(&pcre2_set_match_limit_##W) set_match_limit = nullptr;                     \
    bool Load() {                                                                       \
      void* h = dlopen("libpcre2-" #W ".so.0", RTLD_NOW);                               \
      if (!h) return false;                                                             \
      compile = reinterpret_cast<decltype(compile)>(dlsym(h, "pcre2_compile_" #W));     \
      code_free = reinterpret_cast<decltype(code_free)>(dlsym(h, "pcre2_code_free_" #W)); \
      md_create = reinterpret_cast<decltype(md_create)>(                                \
          dlsym(h, "pcre2_match_data_create_from_pattern_" #W));                        \
      md_free = reinterpret_cast<decltype(md_free)>(dlsym(h, "pcre2_match_data_free_" #W)); \
      match = reinterpret_cast<decltype(match)>(dlsym(h, "pcre2_match_" #W));           \
      ovector = reinterpret_cast<decltype(ovector)>(dlsym(h, "pcre2_get_ovector_pointer_" #W)); \
      mctx_create = reinterpret_cast<decltype(mctx_create)>(                            \
          dlsym(h, "pcre2_match_context_create_" #W));                                  \
      mctx_free = reinterpret_cast<decltype(mctx_free)>(                                \
          dlsym(h, "pcre2_match_context_free_" #W));                                    \
      set_match_limit = reinterpret_cast<decltype(set_match_limit)>(                    \
          dlsym(h, "pcre2_set_match_limit_" #W));                                       \
      return compile && code_free && md_create && md_free && match && ovector &&        \
             mctx_create && mctx_free && set_match_limit;                               \
    }                                                                                   \
  };
VX_PCRE_API(8)
VX_PCRE_API(16)
#undef VX_PCRE_API

// A generated pattern in both syntaxes, as code points (one per unit for the
// byte engine; astral characters are split into surrogates when written).
struct GenPattern {
  std::u32string ours, pcre;
  bool width = false;
};

std::u32string Hex(char32_t u) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\x{%X}", static_cast<unsigned>(u));
  std::u32string r;
  for (char* p = buf; *p; ++p) r.push_back(static_cast<char32_t>(*p));
  return r;
}
std::u32string U32(const char* s) {
  std::u32string r;
  for (; *s; ++s) r.push_back(static_cast<unsigned char>(*s));
  return r;
}

class Generator {
 public:
  Generator(uint32_t seed, bool wide) : FRng(seed) {
    if (wide) {
      FLits = {U'a', U'b', U'c', U'1', U' ', 0xE4, 0xDF, 0x20AC, 0x1F600};
      FWordClass = U32("[0-9a-zA-Z_\\x{E4}\\x{F6}\\x{FC}\\x{DF}\\x{C4}\\x{D6}\\x{DC}]");
    } else {
      FLits = {U'a', U'b', U'c', U'A', U'1', U' ', U'_', U'\n'};
      FWordClass = U32("[0-9a-zA-Z]");
    }
  }

  GenPattern Pattern() {
    FGroups = 0;
    FClosed.clear();
    GenPattern p = Alternation(0);
    if (Chance(10)) {
      p.ours = U32("(?i)") + p.ours;
      p.pcre = U32("(?i)") + p.pcre;
    }
    return p;
  }

  std::u32string Text() {
    std::u32string t;
    int n = static_cast<int>(FRng() % 14);
    for (int k = 0; k < n; ++k) t.push_back(FLits[FRng() % FLits.size()]);
    return t;
  }

  int Groups() const { return FGroups; }

 private:
  bool Chance(int percent) { return static_cast<int>(FRng() % 100) < percent; }
  char32_t Lit() { return FLits[FRng() % FLits.size()]; }

  // A literal in PCRE2 syntax: each unit as an escape, so that a quantifier
  // after an astral character applies to its second unit in both engines.
  std::u32string PcreLit(char32_t c) {
    if (c >= 0x10000) {
      char32_t v = c - 0x10000;
      return Hex(0xD800 + (v >> 10)) + Hex(0xDC00 + (v & 0x3FF));
    }
    return Hex(c);
  }

  GenPattern Alternation(int depth) {
    GenPattern r = Sequence(depth);
    int extra = Chance(30) ? 1 + static_cast<int>(FRng() % 2) : 0;
    for (int k = 0; k < extra; ++k) {
      GenPattern s = Sequence(depth);
      r.ours += U'|';
      r.ours += s.ours;
      r.pcre += U'|';
      r.pcre += s.pcre;
      r.width = r.width && s.width;
    }
    return r;
  }

  GenPattern Sequence(int depth) {
    GenPattern r;
    int n = 1 + static_cast<int>(FRng() % 3);
    for (int k = 0; k < n; ++k) {
      GenPattern p = Piece(depth);
      r.ours += p.ours;
      r.pcre += p.pcre;
      r.width = r.width || p.width;
    }
    return r;
  }

  GenPattern Piece(int depth) {
    GenPattern a = Atom(depth);
    if (!Chance(45)) return a;
    bool lazy = Chance(30);
    std::u32string q;
    int min = 0;
    if (!a.width) {
      // Only "?" may follow an atom that can be empty; anchors take none.
      if (a.ours.empty() || a.ours[0] != U'(') return a;
      q = U"?";
    } else {
      switch (FRng() % 4) {
        case 0: q = U"*"; break;
        case 1: q = U"+"; min = 1; break;
        case 2: q = U"?"; break;
        default: {
          int lo = static_cast<int>(FRng() % 3), hi = lo + static_cast<int>(FRng() % 3);
          if (hi == 0) hi = 1;
          min = lo;
          q = U"{" + std::u32string(1, U'0' + lo) + U"," + std::u32string(1, U'0' + hi) + U"}";
        }
      }
    }
    if (lazy) q += U'?';
    a.ours += q;
    a.pcre += q;
    // A brace repeat whose maximum is above 0 counts as having width (it may
    // stand inside "*" and "+", as in PCRE2), though it may match nothing.
    a.width = a.width && (min > 0 || q[0] == U'{');
    return a;
  }

  GenPattern Atom(int depth) {
    GenPattern r;
    int kind = static_cast<int>(FRng() % 100);
    if (depth < 3 && kind < 22 && FGroups < 9) {
      int n = ++FGroups;
      GenPattern in = Alternation(depth + 1);
      r.ours = U"(" + in.ours + U")";
      r.pcre = U"(" + in.pcre + U")";
      r.width = in.width;
      FClosed.push_back(n);
      return r;
    }
    if (kind < 55) {
      char32_t c = Lit();
      r.ours = std::u32string(1, c);
      r.pcre = PcreLit(c);
      r.width = true;
      return r;
    }
    if (kind < 62) {
      r.ours = r.pcre = U".";
      r.width = true;
      return r;
    }
    if (kind < 74) {
      bool neg = Chance(30);
      r.ours = U"[";
      r.pcre = U"[";
      if (neg) {
        r.ours += U'^';
        r.pcre += U'^';
      }
      int n = 1 + static_cast<int>(FRng() % 3);
      for (int k = 0; k < n; ++k) {
        if (Chance(25)) {
          r.ours += U"a-c";
          r.pcre += U"a-c";
        } else if (Chance(15)) {
          r.ours += U"\\d";
          r.pcre += U"0-9";
        } else {
          char32_t c = Lit();
          if (c >= 0x10000) c = 0x20AC;
          r.ours += c;
          r.pcre += PcreLit(c);
        }
      }
      r.ours += U']';
      r.pcre += U']';
      r.width = true;
      return r;
    }
    if (kind < 84) {
      static const char* const kEsc[] = {"d", "D", "w", "W", "s", "S"};
      int e = static_cast<int>(FRng() % 6);
      r.ours = U"\\" + U32(kEsc[e]);
      std::u32string space = U32("[ \\t\\n\\r\\f]");
      switch (e) {
        case 0: r.pcre = U"[0-9]"; break;
        case 1: r.pcre = U"[^0-9]"; break;
        case 2: r.pcre = FWordClass; break;
        case 3: r.pcre = U"[^" + FWordClass.substr(1); break;
        case 4: r.pcre = space; break;
        default: r.pcre = U"[^" + space.substr(1); break;
      }
      r.width = true;
      return r;
    }
    if (kind < 90 && !FClosed.empty()) {
      int g = FClosed[FRng() % FClosed.size()];
      r.ours = U"\\" + std::u32string(1, U'0' + g);
      r.pcre = U"\\g{" + std::u32string(1, U'0' + g) + U"}";
      r.width = true;
      return r;
    }
    // Anchors and boundaries (no width).
    switch (FRng() % 6) {
      case 0: r.ours = r.pcre = U"^"; break;
      case 1: r.ours = r.pcre = U"$"; break;
      case 2: r.ours = U"\\A"; r.pcre = U"\\A"; break;
      case 3: r.ours = U"\\Z"; r.pcre = U"\\z"; break;
      case 4:
        r.ours = U"\\b";
        r.pcre = U"(?:(?<=" + FWordClass + U")(?!" + FWordClass + U")|(?<!" + FWordClass + U")(?=" +
                 FWordClass + U"))";
        break;
      default:
        r.ours = U"\\B";
        r.pcre = U"(?:(?<=" + FWordClass + U")(?=" + FWordClass + U")|(?<!" + FWordClass + U")(?!" +
                 FWordClass + U"))";
        break;
    }
    return r;
  }

  std::mt19937 FRng;
  std::vector<char32_t> FLits;
  std::u32string FWordClass;
  int FGroups = 0;
  std::vector<int> FClosed;
};

template <typename S>
S ToUnits(const std::u32string& s) {
  S r;
  for (char32_t c : s) {
    if (sizeof(typename S::value_type) == 2 && c >= 0x10000) {
      char32_t v = c - 0x10000;
      r.push_back(static_cast<typename S::value_type>(0xD800 + (v >> 10)));
      r.push_back(static_cast<typename S::value_type>(0xDC00 + (v & 0x3FF)));
    } else {
      r.push_back(static_cast<typename S::value_type>(c));
    }
  }
  return r;
}

std::string Printable(const std::u32string& s) {
  std::string r;
  for (char32_t c : s) {
    if (c >= 32 && c < 127) {
      r.push_back(static_cast<char>(c));
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "<%X>", static_cast<unsigned>(c));
      r += buf;
    }
  }
  return r;
}

template <typename E, int W>
void RunDifferential(uint32_t seed, int cases, bool wide) {
  Pcre<W> pc;
  if (!pc.Load()) GTEST_FAIL() << "libpcre2-" << W << " not found";
  using S = typename E::Str;
  using PS = std::basic_string<typename Pcre<W>::Unit>;
  Generator gen(seed, wide);
  auto* mctx = pc.mctx_create(nullptr);
  pc.set_match_limit(mctx, 200000);
  int compared = 0, mismatches = 0, matched = 0;
  for (int n = 0; n < cases && mismatches < 10; ++n) {
    GenPattern gp = gen.Pattern();
    int groups = gen.Groups();
    PS pp = ToUnits<PS>(gp.pcre);
    int err = 0;
    PCRE2_SIZE erroff = 0;
    auto* code = pc.compile(pp.data(), pp.size(), PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY, &err, &erroff, nullptr);
    E re;
    re.SetStepBudget(1000000);
    re.SetExpression(ToUnits<S>(gp.ours));
    re.Compile();
    if (!code) {
      ADD_FAILURE() << "PCRE2 refused " << Printable(gp.pcre) << " (error " << err << ")";
      ++mismatches;
      continue;
    }
    EXPECT_TRUE(re.Ok) << Printable(gp.ours) << ": " << re.LastErrorText;
    auto* md = pc.md_create(code, nullptr);
    for (int t = 0; t < 3; ++t) {
      std::u32string text32 = gen.Text();
      S text = ToUnits<S>(text32);
      PS ptext = ToUnits<PS>(text32);
      int64_t offset = t == 0 ? 1 : 1 + static_cast<int64_t>(seed + n + t) % (static_cast<int64_t>(text.size()) + 1);
      E run;
      run.SetStepBudget(1000000);
      run.SetExpression(ToUnits<S>(gp.ours));
      run.SetInput(text);
      bool ours = run.ExecFrom(offset);
      if (!run.Ok) continue;  // a runaway search on our side: not comparable
      int rc = pc.match(code, ptext.data(), ptext.size(), static_cast<PCRE2_SIZE>(offset - 1), 0, md, mctx);
      if (rc < 0 && rc != PCRE2_ERROR_NOMATCH) continue;  // PCRE2 ran into its own limit
      ++compared;
      bool theirs = rc >= 0;
      std::string where = "pattern " + Printable(gp.ours) + "  pcre " + Printable(gp.pcre) + "  text \"" +
                          Printable(text32) + "\" offset " + std::to_string(offset);
      if (ours != theirs) {
        ADD_FAILURE() << where << ": ours " << ours << ", PCRE2 " << theirs;
        ++mismatches;
        continue;
      }
      if (!ours) continue;
      ++matched;
      PCRE2_SIZE* ov = pc.ovector(md);
      for (int g = 0; g <= groups; ++g) {
        int64_t ps = -1, pl = -1;
        if (g < rc && ov[2 * g] != PCRE2_UNSET) {
          ps = static_cast<int64_t>(ov[2 * g]) + 1;
          pl = static_cast<int64_t>(ov[2 * g + 1] - ov[2 * g]);
        }
        if (run.GetMatchPos(g) != ps || run.GetMatchLen(g) != pl) {
          ADD_FAILURE() << where << ": group " << g << " ours (" << run.GetMatchPos(g) << ","
                        << run.GetMatchLen(g) << "), PCRE2 (" << ps << "," << pl << ")";
          ++mismatches;
          break;
        }
      }
    }
    pc.md_free(md);
    pc.code_free(code);
  }
  pc.mctx_free(mctx);
  EXPECT_GT(compared, cases);  // most generated cases were comparable
  EXPECT_GT(matched, cases / 2);
}

// Alternations of plain literals are searched without the backtracking
// matcher: every match of a find-all (ExecNext from every offset) must be
// PCRE2's, including literals that share prefixes ("a|ab", "ab|a"), the same
// literal twice, and (UTF-16) units whose low byte equals an ASCII letter.
template <typename E, int W>
void RunLiteralAlternations(uint32_t seed, bool wide) {
  Pcre<W> pc;
  if (!pc.Load()) GTEST_FAIL() << "libpcre2-" << W << " not found";
  using S = typename E::Str;
  using PS = std::basic_string<typename Pcre<W>::Unit>;
  std::mt19937 rng(seed);
  const std::vector<char32_t> alphabet =
      wide ? std::vector<char32_t>{U'a', U'b', U'c', 0x161, 0x162, 0x1F600}
           : std::vector<char32_t>{U'a', U'b', U'c', U'\xE4', U'\n'};
  int matches = 0;
  for (int n = 0; n < 400; ++n) {
    std::u32string ours, pcre;
    const int words = 2 + static_cast<int>(rng() % 5);
    for (int w = 0; w < words; ++w) {
      if (w > 0) {
        ours += U'|';
        pcre += U'|';
      }
      const int len = 1 + static_cast<int>(rng() % 3);
      for (int k = 0; k < len; ++k) {
        const char32_t c = alphabet[rng() % alphabet.size()];
        ours += c;
        pcre += c >= 0x10000 ? Hex(0xD800 + ((c - 0x10000) >> 10)) + Hex(0xDC00 + ((c - 0x10000) & 0x3FF)) : Hex(c);
      }
    }
    std::u32string text32;
    const int tlen = static_cast<int>(rng() % 40);
    for (int k = 0; k < tlen; ++k) text32 += alphabet[rng() % alphabet.size()];
    const S text = ToUnits<S>(text32);
    const PS ptext = ToUnits<PS>(text32);
    const PS pp = ToUnits<PS>(pcre);
    int err = 0;
    PCRE2_SIZE erroff = 0;
    auto* code = pc.compile(pp.data(), pp.size(), PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY, &err, &erroff, nullptr);
    ASSERT_NE(code, nullptr) << Printable(pcre);
    auto* md = pc.md_create(code, nullptr);
    std::vector<std::pair<int64_t, int64_t>> theirs, mine;
    for (PCRE2_SIZE start = 0; start <= ptext.size();) {
      if (pc.match(code, ptext.data(), ptext.size(), start, 0, md, nullptr) < 0) break;
      PCRE2_SIZE* ov = pc.ovector(md);
      theirs.emplace_back(static_cast<int64_t>(ov[0]) + 1, static_cast<int64_t>(ov[1] - ov[0]));
      start = ov[1];
    }
    pc.md_free(md);
    pc.code_free(code);
    E re;
    re.SetExpression(ToUnits<S>(ours));
    if (re.Exec(text))
      do mine.emplace_back(re.GetMatchPos(0), re.GetMatchLen(0));
      while (re.ExecNext());
    EXPECT_TRUE(re.Ok) << re.LastErrorText;
    EXPECT_EQ(mine, theirs) << "pattern " << Printable(ours) << "  text \"" << Printable(text32) << "\"";
    matches += static_cast<int>(mine.size());
  }
  EXPECT_GT(matches, 400);
}

// Line anchors switched on inside the pattern: "(?m)" (also within a group,
// or switched off again by "(?-m)") must give the same matches as PCRE2 with
// the same inline modifier, from every start offset. The start positions the
// search tries must include the line ends a "$" compiled under an inline m
// can match at. Texts hold no CR directly before LF and do not end with a
// line end: there our "^" and "$" follow their own rules for the pair and the
// last line, which PCRE2 does not share.
template <typename E, int W>
void RunInlineMultiline(uint32_t seed, bool wide) {
  Pcre<W> pc;
  if (!pc.Load()) GTEST_FAIL() << "libpcre2-" << W << " not found";
  using S = typename E::Str;
  using PS = std::basic_string<typename Pcre<W>::Unit>;
  std::mt19937 rng(seed);
  // Our byte engine's line ends are CR and LF, the UTF-16 engine's also VT,
  // form feed, U+0085, U+2028 and U+2029: PCRE2's ANYCRLF and ANY.
  const std::vector<char32_t> seps = wide ? std::vector<char32_t>{U'\n', U'\r', 0x0B, 0x0C, 0x85, 0x2028, 0x2029}
                                          : std::vector<char32_t>{U'\n', U'\r'};
  const std::vector<std::u32string> tokens = {U"^", U"$", U"a", U"b", U"\\n", U".", U"a*", U"[ab]",
                                              U"(?m)", U"(?-m)", U"(a|$)", U"(^|b)", U"($)"};
  int compared = 0, matched = 0;
  for (int n = 0; n < 600; ++n) {
    std::u32string pat = rng() % 4 ? U"(?m)" : U"";
    const int count = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < count; ++k) pat += tokens[rng() % tokens.size()];
    if (rng() % 5 == 0) pat = U"(" + pat + U")b|$";
    std::u32string text;
    const int tlen = 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < tlen; ++k) {
      char32_t c = rng() % 2 ? seps[rng() % seps.size()] : (rng() % 2 ? U'a' : U'b');
      if (c == U'\n' && !text.empty() && text.back() == U'\r') c = U'a';
      text += c;
    }
    if (std::find(seps.begin(), seps.end(), text.back()) != seps.end()) text += U'b';
    const std::u32string pcre = (wide ? U"(*ANY)" : U"(*ANYCRLF)") + pat;
    const PS pp = ToUnits<PS>(pcre);
    int err = 0;
    PCRE2_SIZE erroff = 0;
    auto* code = pc.compile(pp.data(), pp.size(), PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY, &err, &erroff, nullptr);
    ASSERT_NE(code, nullptr) << Printable(pcre);
    auto* md = pc.md_create(code, nullptr);
    const PS ptext = ToUnits<PS>(text);
    const S mine = ToUnits<S>(text);
    for (int64_t offset = 1; offset <= static_cast<int64_t>(mine.size()) + 1; ++offset) {
      E re;
      re.SetExpression(ToUnits<S>(pat));
      re.SetInput(mine);
      const bool ours = re.ExecFrom(offset);
      ASSERT_TRUE(re.Ok) << Printable(pat) << ": " << re.LastErrorText;
      const int rc = pc.match(code, ptext.data(), ptext.size(), static_cast<PCRE2_SIZE>(offset - 1), 0, md, nullptr);
      ASSERT_TRUE(rc >= 0 || rc == PCRE2_ERROR_NOMATCH) << rc;
      ++compared;
      const std::string where = "pattern " + Printable(pat) + "  text \"" + Printable(text) + "\" offset " +
                                std::to_string(offset);
      ASSERT_EQ(ours, rc >= 0) << where;
      if (!ours) continue;
      ++matched;
      PCRE2_SIZE* ov = pc.ovector(md);
      ASSERT_EQ(re.GetMatchPos(0), static_cast<int64_t>(ov[0]) + 1) << where;
      ASSERT_EQ(re.GetMatchLen(0), static_cast<int64_t>(ov[1] - ov[0])) << where;
    }
    pc.md_free(md);
    pc.code_free(code);
  }
  EXPECT_GT(matched, compared / 4);
}

TEST(RegexPcre, InlineMultilineAnchors) {
  RunInlineMultiline<TRegExprA, 8>(31, false);
  RunInlineMultiline<TRegExprW, 16>(32, true);
}

TEST(RegexPcre, LiteralAlternationsFindAll) {
  RunLiteralAlternations<TRegExprA, 8>(91, false);
  RunLiteralAlternations<TRegExprW, 16>(92, true);
}

// Loops over pieces that can match nothing although they count as having
// width (a brace repeat with a maximum above 0): every match of a find-all
// and its groups are PCRE2's, on both engines. These patterns were refused
// with error 106; an iteration that matches nothing ends its loop.
template <typename E, int W>
void RunLoopsOverEmptyPieces() {
  Pcre<W> pc;
  if (!pc.Load()) GTEST_FAIL() << "libpcre2-" << W << " not found";
  using S = typename E::Str;
  using PS = std::basic_string<typename Pcre<W>::Unit>;
  const std::u32string space = U32("[ \\t\\n\\r\\f]");
  const std::vector<std::pair<std::u32string, std::u32string>> patterns = {
      {U"(a{0,2})*", U"(a{0,2})*"},
      {U"(a{0,2})+", U"(a{0,2})+"},
      {U"(\\s*\\d{0,3})+", U"(" + space + U"*\\d{0,3})+"},
      {U"(a{0,2})*?b", U"(a{0,2})*?b"},
      {U"(a{0,2})+?b", U"(a{0,2})+?b"},
      {U"(a{0,2}b?){2,4}", U"(a{0,2}b?){2,4}"},
      {U"(a{0,2}b?){2,4}?c", U"(a{0,2}b?){2,4}?c"},
      {U"((a{0,2})*b)*", U"((a{0,2})*b)*"},
      {U"(b|a{0,1})*c", U"(b|a{0,1})*c"},
      {U"(.{0,2})*x", U"(.{0,2})*x"},
      {U"(\\d{0,3},)*\\d{0,3}", U"(\\d{0,3},)*\\d{0,3}"},
  };
  const std::vector<std::u32string> texts = {U"",        U"a",          U"aaa",        U"aaaab",   U"baab c",
                                            U"12 345 6", U"1,22,333,4", U"aab\n\nabc", U"x\xE4" U"ax", U"\xE4\x20AC" U"ab"};
  auto* mctx = pc.mctx_create(nullptr);
  int matches = 0;
  for (const auto& [ours, theirs] : patterns) {
    const PS pp = ToUnits<PS>(theirs);
    int err = 0;
    PCRE2_SIZE erroff = 0;
    auto* code = pc.compile(pp.data(), pp.size(), PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY, &err, &erroff, nullptr);
    ASSERT_NE(code, nullptr) << Printable(theirs);
    auto* md = pc.md_create(code, nullptr);
    E re;
    re.SetExpression(ToUnits<S>(ours));
    re.Compile();
    EXPECT_TRUE(re.Ok) << Printable(ours) << ": " << re.LastErrorText;
    for (std::u32string t32 : texts) {
      // The byte engine's units are bytes: a character beyond them is left
      // out of its texts.
      if (W == 8) t32.erase(std::remove_if(t32.begin(), t32.end(), [](char32_t c) { return c > 0xFF; }), t32.end());
      const S text = ToUnits<S>(t32);
      const PS ptext = ToUnits<PS>(t32);
      const std::string where = "pattern " + Printable(ours) + "  text \"" + Printable(t32) + "\"";
      // PCRE2's find-all: after an empty match the next search starts one
      // unit further, as ExecNext does.
      std::vector<std::vector<int64_t>> want;
      PCRE2_SIZE from = 0;
      while (from <= ptext.size()) {
        const int rc = pc.match(code, ptext.data(), ptext.size(), from, 0, md, mctx);
        if (rc < 0) break;
        const PCRE2_SIZE* ov = pc.ovector(md);
        std::vector<int64_t> m;
        for (int g = 0; g < 4; ++g)
          if (g < rc && ov[2 * g] != PCRE2_UNSET)
            m.insert(m.end(), {static_cast<int64_t>(ov[2 * g]) + 1, static_cast<int64_t>(ov[2 * g + 1] - ov[2 * g])});
          else
            m.insert(m.end(), {-1, -1});
        want.push_back(m);
        from = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
      }
      std::vector<std::vector<int64_t>> got;
      E run;
      run.SetExpression(ToUnits<S>(ours));
      for (bool found = run.Exec(text); found; found = run.ExecNext()) {
        std::vector<int64_t> m;
        for (int g = 0; g < 4; ++g) m.insert(m.end(), {run.GetMatchPos(g), run.GetMatchLen(g)});
        got.push_back(m);
        if (got.size() > 64) break;
      }
      EXPECT_EQ(got, want) << where;
      matches += static_cast<int>(want.size());
    }
    pc.md_free(md);
    pc.code_free(code);
  }
  pc.mctx_free(mctx);
  EXPECT_GT(matches, 100);
}

TEST(RegexPcre, LoopsOverPiecesThatCanMatchNothing) {
  RunLoopsOverEmptyPieces<TRegExprA, 8>();
  RunLoopsOverEmptyPieces<TRegExprW, 16>();
}

// Every match of a find-all, with groups 1 to 3, of our pattern and of
// PCRE2's on one text, 1-based positions and lengths as GetMatchPos and
// GetMatchLen give them (-1 for a group without a match).
template <typename E, int W>
void ExpectFindAllAsPcre(Pcre<W>& pc, const std::u32string& ours, const std::u32string& theirs,
                         const std::vector<std::u32string>& texts, int& matches, int64_t budget = 0) {
  using S = typename E::Str;
  using PS = std::basic_string<typename Pcre<W>::Unit>;
  const PS pp = ToUnits<PS>(theirs);
  int err = 0;
  PCRE2_SIZE erroff = 0;
  auto* code = pc.compile(pp.data(), pp.size(), PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY, &err, &erroff, nullptr);
  ASSERT_NE(code, nullptr) << Printable(theirs);
  auto* md = pc.md_create(code, nullptr);
  auto* mctx = pc.mctx_create(nullptr);
  for (const std::u32string& t32 : texts) {
    const S text = ToUnits<S>(t32);
    const PS ptext = ToUnits<PS>(t32);
    std::vector<std::vector<int64_t>> want;
    PCRE2_SIZE from = 0;
    while (from <= ptext.size()) {
      const int rc = pc.match(code, ptext.data(), ptext.size(), from, 0, md, mctx);
      ASSERT_TRUE(rc >= 0 || rc == PCRE2_ERROR_NOMATCH) << "PCRE2 error " << rc << " on " << Printable(theirs);
      if (rc < 0) break;
      const PCRE2_SIZE* ov = pc.ovector(md);
      std::vector<int64_t> m;
      for (int g = 0; g < 4; ++g)
        if (g < rc && ov[2 * g] != PCRE2_UNSET)
          m.insert(m.end(), {static_cast<int64_t>(ov[2 * g]) + 1, static_cast<int64_t>(ov[2 * g + 1] - ov[2 * g])});
        else
          m.insert(m.end(), {-1, -1});
      want.push_back(m);
      // After an empty match the next search starts one unit further, as
      // ExecNext does.
      from = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
    }
    std::vector<std::vector<int64_t>> got;
    E run;
    run.SetExpression(ToUnits<S>(ours));
    if (budget > 0) run.SetStepBudget(budget);
    for (bool found = run.Exec(text); found; found = run.ExecNext()) {
      std::vector<int64_t> m;
      for (int g = 0; g < 4; ++g) m.insert(m.end(), {run.GetMatchPos(g), run.GetMatchLen(g)});
      got.push_back(m);
      if (got.size() > 64) break;
    }
    EXPECT_TRUE(run.LastErrorText.empty()) << Printable(ours) << ": " << run.LastErrorText;
    EXPECT_EQ(got, want) << "pattern " << Printable(ours) << "  text \"" << Printable(t32) << "\"";
    matches += static_cast<int>(want.size());
  }
  pc.mctx_free(mctx);
  pc.md_free(md);
  pc.code_free(code);
}

// Loops, bounded and unbounded, greedy and lazy, whose iterations can match
// nothing, built from small pieces and followed by a tail that can make the
// match back into the loop: every match and its groups are PCRE2's, which
// counts every iteration of a bounded loop. A bounded loop after an empty
// iteration runs on to its maximum: "(a{0,1}?){0,2}$" on "a" takes the "a"
// in its second iteration (group 1 at 1, length 1), not in its first with
// an empty second one. Each piece tries its empty way first or has no way
// after it; a piece such as "(a|b{0,1}?)" can give a longer match than
// PCRE2's (see the matcher).
TEST(RegexPcre, LoopsWhoseIterationsMatchNothing) {
  Pcre<8> pc;
  Pcre<16> pc16;
  if (!pc.Load() || !pc16.Load()) GTEST_FAIL() << "libpcre2-8 or libpcre2-16 not found";
  const std::vector<std::u32string> bodies = {U"a{0,1}?", U"a?",       U"a|",        U"|a",     U"b?a?" U"?",
                                              U"(a|b)?",  U"a{0,2}",   U"(a?)b?",    U"b|a?" U"?|", U"(a?" U"?){0,2}", U"b{0,1}?|a", U"a{0,1}?b{0,1}?", U"(a|b){0,1}?", U"a{0,1}?|b|bb"};
  const std::vector<std::u32string> counts = {U"{0,2}", U"{0,3}", U"{1,3}", U"{2,4}", U"{0,1}", U"*", U"+", U"{2,}", U"{1,4}"};
  const std::vector<std::u32string> tails = {U"", U"$", U"b", U"ab$", U"(b|$)", U"a{2}", U"a$", U"(a|$)"};
  std::vector<std::u32string> texts;
  for (int n = 0; n <= 4; ++n)
    for (int bits = 0; bits < (1 << n); ++bits) {
      std::u32string t;
      for (int k = 0; k < n; ++k) t.push_back(bits & (1 << k) ? U'b' : U'a');
      texts.push_back(t);
    }
  int matches = 0, accepted = 0;
  for (const auto& body : bodies)
    for (const auto& count : counts)
      for (const char32_t* lazy : {U"", U"?"})
        for (const auto& tail : tails) {
          const std::u32string p = U"(" + body + U")" + count + lazy + tail;
          // A loop over a piece without width is refused by our compiler.
          TRegExprA re;
          re.SetExpression(ToUnits<std::string>(p));
          re.Compile();
          if (!re.Ok) continue;
          ++accepted;
          ExpectFindAllAsPcre<TRegExprA, 8>(pc, p, p, texts, matches);
          ExpectFindAllAsPcre<TRegExprW, 16>(pc16, p, p, texts, matches);
        }
  EXPECT_GT(accepted, 150);
  EXPECT_GT(matches, 1000);
}

// A bounded loop with a maximum of 99999999 over a piece that can match
// nothing costs no more steps than a small one: with a budget of 100000
// steps per search every match and its groups are PCRE2's for a maximum of
// 8 (PCRE2 takes no count above 65535 and tries every way through its copies
// of the piece; on texts of at most 6 characters any maximum from 7 on gives
// the same matches).
TEST(RegexPcre, LargeMaximumOfALoopWhoseIterationsMatchNothing) {
  Pcre<8> pc;
  Pcre<16> pc16;
  if (!pc.Load() || !pc16.Load()) GTEST_FAIL() << "libpcre2-8 or libpcre2-16 not found";
  const std::vector<std::u32string> texts = {U"", U"a", U"aa", U"b", U"ab", U"aab", U"baab", U"aaaaab"};
  int matches = 0;
  for (const char32_t* body : {U"(a{0,1}?)", U"(b|a{0,1})", U"(a{0,2}b{0,1})"})
    for (const char32_t* tail : {U"", U"$", U"b", U"(b|$)"})
      for (const char32_t* lazy : {U"", U"?"})
        for (const char32_t* min : {U"0", U"2"}) {
          const std::u32string ours = body + (U"{" + std::u32string(min) + U",99999999}") + lazy + tail;
          const std::u32string theirs = body + (U"{" + std::u32string(min) + U",8}") + lazy + tail;
          ExpectFindAllAsPcre<TRegExprA, 8>(pc, ours, theirs, texts, matches, 100000);
          ExpectFindAllAsPcre<TRegExprW, 16>(pc16, ours, theirs, texts, matches, 100000);
        }
  EXPECT_GT(matches, 200);
}

// The one-call functions on patterns and texts with bytes that start no
// UTF-8 character (a Latin-1 0xE9, 0xFF, 0xC8): a byte of the pattern matches
// the same byte of the text and no other, and what a match took from the
// text comes back byte for byte: in a find-all, in a group, in "$1" and "$&"
// of a replacement, and beside a stray byte of the replacement. This holds
// whichever engine the pattern takes: "x\xE9" and "\xE9" run on the byte
// engine, "\xE9x" and every pattern with "." on the character engine, and a
// replacement with a byte from 0x80 on sends each pattern there. PCRE2
// without UTF matches bytes and gives the expected results. No pattern here
// matches nothing, and none can match part of a character the texts hold
// ("é" is never followed by "x"), so bytes and characters agree.
TEST(RegexPcre, BytesThatStartNoCharacterInOneCallFunctions) {
  Pcre<8> pc;
  if (!pc.Load()) GTEST_FAIL() << "libpcre2-8 not found";
  const std::vector<std::string> patterns = {
      "\xE9",         "x\xE9",        "\xE9x",         "(\xE9)x",         "(\xE9|\xFF)+", "([\xE9\xC8]+)y",
      "(.)x",         "(\xFF)\xE9?",  "a(\xC8)",       "(\xE9)(x|y)$",    "\xC8\xFF",     "(\xE9\xE9|\xE9)x"};
  const std::vector<std::string> texts = {"\xFFx\xE9x",
                                          "a\xE9\xE9x\xFF\xE9",
                                          "\xC3\xA9 \xE9x y\xC8y",
                                          "x\xC8\xFF\xE9y a\xC8 \xC8\xE9y",
                                          "\xFFX\xE9X \xFF\xE9\xE9",
                                          "plain ascii x",
                                          "\xE9"};
  auto bytes = [](const std::string& t) {
    std::string r;
    for (unsigned char c : t) {
      char buf[8];
      std::snprintf(buf, sizeof buf, c >= 32 && c < 127 ? "%c" : "<%02X>", c);
      r += buf;
    }
    return r;
  };
  auto* mctx = pc.mctx_create(nullptr);
  int matches = 0;
  for (const bool caseless : {false, true}) {
    for (const std::string& pattern : patterns) {
      int err = 0;
      PCRE2_SIZE erroff = 0;
      auto* code = pc.compile(reinterpret_cast<PCRE2_SPTR8>(pattern.data()), pattern.size(),
                              PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY | (caseless ? PCRE2_CASELESS : 0), &err, &erroff,
                              nullptr);
      ASSERT_NE(code, nullptr) << bytes(pattern);
      auto* md = pc.md_create(code, nullptr);
      for (const std::string& text : texts) {
        SCOPED_TRACE("pattern " + bytes(pattern) + "  text " + bytes(text) + (caseless ? "  ignoring case" : ""));
        // PCRE2's matches from left to right: whole match and group 1.
        struct Found {
          size_t at, end;
          std::string group1;
        };
        std::vector<Found> want;
        for (PCRE2_SIZE from = 0; from <= text.size();) {
          const int rc = pc.match(code, reinterpret_cast<PCRE2_SPTR8>(text.data()), text.size(), from, 0, md, mctx);
          if (rc < 0) break;
          const PCRE2_SIZE* ov = pc.ovector(md);
          ASSERT_GT(ov[1], ov[0]) << "no pattern here matches nothing";
          Found f{ov[0], ov[1], ""};
          if (rc > 1 && ov[2] != PCRE2_UNSET) f.group1 = text.substr(ov[2], ov[3] - ov[2]);
          want.push_back(f);
          from = ov[1];
        }
        matches += static_cast<int>(want.size());
        if (caseless) {
          // The case-insensitive search folds ASCII letters only, as PCRE2
          // without UTF and without a locale does.
          EXPECT_EQ(RegExPosCaseless(text, pattern, nullptr), want.empty() ? 0 : static_cast<int32_t>(want[0].at + 1));
          EXPECT_EQ(RegExMatchesWholeCaseless(text, pattern, nullptr),
                    !want.empty() && want[0].at == 0 && want[0].end == text.size());
          continue;
        }
        std::vector<std::string> all, groups;
        std::string replaced, replacedWide;
        size_t copied = 0;
        bool endsText = false;
        for (const Found& f : want) {
          const std::string whole = text.substr(f.at, f.end - f.at);
          all.push_back(whole);
          groups.push_back(f.group1);
          replaced += text.substr(copied, f.at - copied) + "<" + f.group1 + "|" + whole + ">";
          replacedWide += text.substr(copied, f.at - copied) + "\xFF[" + f.group1 + "]";
          copied = f.end;
          endsText = endsText || f.end == text.size();
        }
        replaced += text.substr(copied);
        replacedWide += text.substr(copied);
        std::vector<std::string> got;
        RegExFindAll(got, text, pattern);
        EXPECT_EQ(got, all);
        RegExFindGroups(got, text, pattern, true);
        EXPECT_EQ(got, groups);
        EXPECT_EQ(RegExFindJoined(text, pattern, false, false, "|"), [&] {
          std::string j;
          for (size_t i = 0; i < all.size(); ++i) j += (i ? "|" : "") + all[i];
          return j;
        }());
        EXPECT_EQ(RegExPos(text, pattern), want.empty() ? 0 : static_cast<int32_t>(want[0].at + 1));
        EXPECT_EQ(RegExMatchesWhole(text, pattern, true), !want.empty() && want[0].at == 0 && want[0].end == text.size());
        EXPECT_EQ(RegExMatchEndsText(text, pattern), endsText);
        EXPECT_EQ(RegExReplace(text, pattern, "<$1|$&>"), replaced);
        EXPECT_EQ(RegExReplace(text, pattern, "\xFF[$1]"), replacedWide);
      }
      pc.md_free(md);
      pc.code_free(code);
    }
  }
  pc.mctx_free(mctx);
  EXPECT_GT(matches, 40);
}

TEST(RegexPcre, ByteEngineAscii) { RunDifferential<TRegExprA, 8>(1234, 2500, false); }
TEST(RegexPcre, WideEngineNonAscii) { RunDifferential<TRegExprW, 16>(5678, 2500, true); }

}  // namespace
