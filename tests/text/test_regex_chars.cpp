// The one-call regular-expression functions never cut a character in two:
// a pattern that could match part of a character on the byte engine (".", a
// negated class, "\W", "\D", "\S", a class with a character above 0x7F) runs
// where a character is one unit, also beyond U+FFFF. Every function is
// compared with PCRE2 in UTF mode (loaded at run time, tests only) over a
// table of patterns and texts holding ä, €, 😀, 选, a no-break space and ß.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "QNKRegExprFuncs.h"

namespace {

struct Pcre8 {
  decltype(&pcre2_compile_8) compile = nullptr;
  decltype(&pcre2_code_free_8) code_free = nullptr;
  decltype(&pcre2_match_data_create_from_pattern_8) md_create = nullptr;
  decltype(&pcre2_match_data_free_8) md_free = nullptr;
  decltype(&pcre2_match_8) match = nullptr;
  decltype(&pcre2_get_ovector_pointer_8) ovector = nullptr;
  bool Load() {
    void* h = dlopen("libpcre2-8.so.0", RTLD_NOW);
    if (!h) return false;
    compile = reinterpret_cast<decltype(compile)>(dlsym(h, "pcre2_compile_8"));
    code_free = reinterpret_cast<decltype(code_free)>(dlsym(h, "pcre2_code_free_8"));
    md_create = reinterpret_cast<decltype(md_create)>(dlsym(h, "pcre2_match_data_create_from_pattern_8"));
    md_free = reinterpret_cast<decltype(md_free)>(dlsym(h, "pcre2_match_data_free_8"));
    match = reinterpret_cast<decltype(match)>(dlsym(h, "pcre2_match_8"));
    ovector = reinterpret_cast<decltype(ovector)>(dlsym(h, "pcre2_get_ovector_pointer_8"));
    return compile && code_free && md_create && md_free && match && ovector;
  }
};

struct Match {
  size_t Start, End;
  std::vector<std::string> Groups;  // groups 1.. as the engines give them ("" when unset)
};

size_t CharLen(const std::string& s, size_t i) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

// Every match from left to right the way our find-all steps: after an empty
// match the search goes on one character further.
std::vector<Match> PcreMatches(Pcre8& pc, const std::string& pattern, const std::string& text) {
  int err = 0;
  PCRE2_SIZE erroff = 0;
  pcre2_code_8* code = pc.compile(reinterpret_cast<PCRE2_SPTR8>(pattern.data()), pattern.size(),
                                  PCRE2_UTF | PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY, &err, &erroff, nullptr);
  EXPECT_NE(code, nullptr) << "PCRE2 refused " << pattern;
  std::vector<Match> r;
  if (!code) return r;
  pcre2_match_data_8* md = pc.md_create(code, nullptr);
  size_t offset = 0;
  while (offset <= text.size()) {
    const int rc = pc.match(code, reinterpret_cast<PCRE2_SPTR8>(text.data()), text.size(), offset, 0, md, nullptr);
    if (rc < 0) break;
    const PCRE2_SIZE* ov = pc.ovector(md);
    Match m{ov[0], ov[1], {}};
    for (int g = 1; g < rc; ++g)
      m.Groups.push_back(ov[2 * g] == PCRE2_UNSET ? std::string() : text.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]));
    r.push_back(m);
    if (m.End > m.Start)
      offset = m.End;
    else if (m.End < text.size())
      offset = m.End + CharLen(text, m.End);
    else
      break;
  }
  pc.md_free(md);
  pc.code_free(code);
  return r;
}

struct Row {
  const char* Ours;
  const char* Pcre;  // the same pattern in PCRE2's syntax
  // For RegExMatchEndsText, which always runs on the character engine: the
  // pattern's meaning there, when it differs from the byte engine's.
  const char* PcreChars = nullptr;
};

// Our "\w" (character engine) is the digits, ASCII letters, "äöüßÄÖÜ" and
// "_"; our "\s" is space, TAB, LF, CR and form feed. The byte engine's "\w"
// is ASCII letters and digits.
const Row kRows[] = {
    {"u.", "u."},
    {".", "."},
    {".{2}", ".{2}"},
    {"[^\xC3\xA4]", "[^\xC3\xA4]"},
    {"[^a-z]+", "[^a-z]+"},
    {"\\D", "\\D"},
    {"\\S+", "[^ \\t\\n\\r\\f]+"},
    {"\\W", "[^0-9a-zA-Z_\\x{E4}\\x{F6}\\x{FC}\\x{DF}\\x{C4}\\x{D6}\\x{DC}]"},
    {"[^\\d\\s]+", "[^0-9 \\t\\n\\r\\f]+"},
    {"[\\W\\D]", "[WD]"},  // inside a class these are the letters
    {"[\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xE9\x80\x89]", "[\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xE9\x80\x89]"},
    {"[\xE2\x82\xAC-\xE9\x80\x89]", "[\xE2\x82\xAC-\xE9\x80\x89]"},
    {"\\x{1F600}|\\x{A0}", "\\x{1F600}|\\x{A0}"},
    {"x.y", "x.y"},
    {"(.)(.)", "(.)(.)"},
    {"([^ ])([^ ])?", "([^ ])([^ ])?"},
    // Patterns that can match only whole ASCII characters stay on the byte
    // engine: "\w" is an ASCII letter or digit there.
    {"\\w+", "[0-9a-zA-Z]+", "[0-9a-zA-Z_\\x{E4}\\x{F6}\\x{FC}\\x{DF}\\x{C4}\\x{D6}\\x{DC}]+"},
    {"[a-z]", "[a-z]"},
};

const char* const kTexts[] = {
    "Fu\xC3\x9F Fu\xC3\x9F",            // Fuß Fuß
    "\xC3\xA4",                         // ä
    "\xE2\x82\xAC",                     // €
    "\xF0\x9F\x98\x80",                 // 😀
    "\xE9\x80\x89",                     // 选
    "\xC2\xA0",                         // no-break space
    "\xC3\x9F",                         // ß
    "x\xF0\x9F\x98\x80",                // x😀
    "x\xC3\xA4y x\xF0\x9F\x98\x80y x\xC2\xA0y",
    "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xE9\x80\x89\xC2\xA0\xC3\x9F" "b 1_",
};

std::string Join(const std::vector<std::string>& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) r += (i ? "|" : "") + v[i];
  return r;
}

}  // namespace

TEST(RegexChars, OneCallFunctionsAgreeWithPcre2InUtfMode) {
  Pcre8 pc;
  if (!pc.Load()) GTEST_FAIL() << "libpcre2-8 not found";
  for (const Row& row : kRows) {
    for (const char* text : kTexts) {
      SCOPED_TRACE(std::string("pattern ") + row.Ours + "  text " + text);
      const std::string t = text;
      const std::vector<Match> ms = PcreMatches(pc, row.Pcre, t);
      std::vector<std::string> all, groups, firstGroups;
      std::string replaced;
      size_t pos = 0;
      bool endsText = false;
      for (const Match& m : ms) {
        all.push_back(t.substr(m.Start, m.End - m.Start));
        replaced += t.substr(pos, m.Start - pos) + "<" + all.back() + ">";
        pos = m.End;
        endsText = endsText || m.End == t.size();
        firstGroups.push_back(m.Groups.empty() ? std::string() : m.Groups[0]);
        for (const std::string& g : m.Groups) {
          if (g.empty()) break;
          groups.push_back(g);
        }
      }
      replaced += t.substr(pos);
      std::vector<std::string> v;
      RegExFindAll(v, t, row.Ours);
      EXPECT_EQ(v, all);
      EXPECT_EQ(RegExFindJoined(t, row.Ours, false, false, "|"), Join(all));
      RegExFindGroups(v, t, row.Ours, false);
      EXPECT_EQ(v, groups);
      RegExFindGroups(v, t, row.Ours, true);
      EXPECT_EQ(v, firstGroups);
      EXPECT_EQ(RegExFindJoined(t, row.Ours, true, false, "|"), Join(groups));
      EXPECT_EQ(RegExReplace(t, row.Ours, "<$&>"), replaced);
      EXPECT_EQ(RegExPos(t, row.Ours), ms.empty() ? 0 : static_cast<int32_t>(ms[0].Start) + 1);
      EXPECT_EQ(RegExMatchesWhole(t, row.Ours, true), !ms.empty() && ms[0].Start == 0 && ms[0].End == t.size());
      if (row.PcreChars) {
        endsText = false;
        for (const Match& m : PcreMatches(pc, row.PcreChars, t)) endsText = endsText || m.End == t.size();
      }
      EXPECT_EQ(RegExMatchEndsText(t, row.Ours), endsText);
    }
  }
}

// The cases the counter met, one by one.
TEST(RegexChars, CharactersStayWhole) {
  std::vector<std::string> v;
  RegExFindAll(v, "Fu\xC3\x9F", "u.");
  EXPECT_EQ(v, (std::vector<std::string>{"u\xC3\x9F"}));
  EXPECT_EQ(RegExFindJoined("\xC3\xA4", ".", false, false, "\n"), "\xC3\xA4");
  EXPECT_TRUE(RegExMatchesWhole("Fu\xC3\x9F", "Fu.", true));
  EXPECT_TRUE(RegExMatchEndsText("Fu\xC3\x9F", "u."));
  EXPECT_EQ(RegExFindJoined("x\xF0\x9F\x98\x80", "[^\xC3\xA4]", false, false, "|"), "x|\xF0\x9F\x98\x80");
  EXPECT_EQ(RegExFindJoined("x\xF0\x9F\x98\x80", "\\S", false, false, "|"), "x|\xF0\x9F\x98\x80");
  // Ignoring case: the same engine, the same characters.
  EXPECT_EQ(RegExPosCaseless("\xC3\x9F" "U", "\\Du", nullptr), 1);
  EXPECT_TRUE(RegExMatchesWholeCaseless("FU\xC3\x9F", "fu.", nullptr));
  EXPECT_TRUE(RegExMatchEndsTextCaseless("FU\xC3\x9F", "u.", nullptr));
}
