// Every way of cutting a text by bytes that the byte-cut check must find
// (functions named Member...), beside cuts that fall on a character
// boundary by construction (functions named Clean...).
#include <cstdio>
#include <string>
#include <string_view>

#define CUT_TO(s, n) (s).substr(0, (n))

using TText = std::string;
using TView = std::basic_string_view<char>;

size_t UTF8CharToByteIndex(std::string_view AText, size_t AIndex);

std::string MemberSubstrToHalf(const std::string& s) {
  const size_t half = s.size() / 2;
  return s.substr(0, half);
}

std::string MemberConstructorPart(const std::string& s, size_t half) { return std::string(s, 0, half); }

std::string MemberConstructorPointers(const char* b, size_t half) { return std::string(b, b + half); }

std::string MemberSubstrFrom(const TText& s, size_t n) { return s.substr(n); }

std::string MemberSubstrFromCount(const TText& s, size_t from, size_t n) { return s.substr(from, n); }

void MemberResize(std::string& s, int n) { s.resize(n); }

void MemberErase(TText& s, size_t n) { s.erase(n); }

std::string MemberMacro(const std::string& s, size_t n) { return CUT_TO(s, n); }

void MemberSnprintf(const std::string& s) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s", s.c_str());
}

void MemberPrintfWidth(const std::string& s) { std::printf("%-10s|", s.c_str()); }

TView MemberViewCut(TView v, size_t n) { return v.substr(1, n); }

bool MemberTooLong(const std::string& s) {
  constexpr int kMaxName = 40;
  return s.size() > kMaxName;
}

std::string MemberPad(const std::string& s, size_t width) {
  std::string r = s;
  r.append(width - s.size(), ' ');
  return r;
}

std::string MemberCutAfterSearch(const std::string& s) {
  size_t p = s.find("\xE2\x82\xAC");
  return s.substr(0, p + 2);  // two bytes into the euro sign
}

std::string MemberTwoLines(const std::string& s,
                           size_t n) {
  return s
      .substr(0,
              n);
}

// A position a helper computes from a count of bytes.
static size_t Middle(const std::string& s) { return s.size() / 2; }
std::string MemberHelperPosition(const std::string& s) { return s.substr(Middle(s)); }

// Boundaries by construction: a search for an ASCII character or a whole
// text, the end, a character start.
std::string CleanAtBlank(const std::string& s) {
  const size_t p = s.find(' ');
  return p == std::string::npos ? s : s.substr(0, p);
}

std::string CleanAfterSlash(const std::string& s) { return s.substr(s.rfind('/') + 1); }

std::string CleanAtSet(const std::string& s) {
  size_t at = s.find_first_of("/\\");
  if (at == std::string::npos) at = 0;
  return s.substr(at);
}

std::string CleanByChars(const std::string& s, size_t chars) { return s.substr(0, UTF8CharToByteIndex(s, chars)); }

static size_t LastSep(const std::string& s) { return s.find_last_of('/'); }
std::string CleanHelperSearch(const std::string& s) { return s.substr(0, LastSep(s)); }

void CleanClear(std::string& s) { s.resize(0); }

bool CleanCompareSizes(const std::string& a, const std::string& b) { return a.size() < b.size(); }

void CleanVector(std::basic_string<int>& v, size_t n) { (void)v; (void)n; }
