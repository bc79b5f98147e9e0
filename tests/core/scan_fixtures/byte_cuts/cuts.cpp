// Every way of cutting a text by bytes that the byte-cut check must find
// (functions named Member...), beside cuts that fall on a character
// boundary by construction (functions named Clean...).
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#define CUT_TO(s, n) (s).substr(0, (n))

using TText = std::string;
using TView = std::basic_string_view<char>;

size_t UTF8CharToByteIndex(std::string_view AText, size_t AIndex);
size_t UTF8CharLenAt(std::string_view AText, size_t APos);
struct TDecoded {
  uint32_t Cp;
  uint32_t Len;
};
TDecoded Decode(const unsigned char* P, size_t ARest);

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

// Places known from what the code tested: a loop that steps over ASCII
// bytes only or until an ASCII byte, a byte compared with an ASCII
// character, a start or an end matched, the length of the character there.
std::string CleanTrimBlanks(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

std::string CleanUntilComma(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] != ',') ++i;
  return s.substr(0, i);
}

std::string CleanFirstNumber(const std::string& s) {
  size_t b = 0;
  while (b < s.size() && (s[b] < '0' || s[b] > '9')) ++b;
  size_t e = b;
  while (e < s.size() && s[e] >= '0' && s[e] <= '9') ++e;
  return s.substr(b, e - b);
}

std::vector<std::string> CleanSplitAtComma(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ',') {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(s.substr(start));
  return out;
}

std::string CleanAfterDollar(const std::string& s) { return !s.empty() && s[0] == '$' ? s.substr(1) : s; }

std::string CleanInsideBrackets(const std::string& s) {
  if (s.size() >= 2 && s.front() == '<' && s.back() == '>') return s.substr(1, s.size() - 2);
  return s;
}

std::string CleanPrefixLiteral(const std::string& s) {
  if (s.starts_with("http://")) return "https://" + s.substr(7);
  if (s.size() > 6 && s.compare(0, 6, "folder") == 0) return s.substr(6);
  return s;
}

std::string CleanPrefixText(const std::string& p, const std::string& root) {
  if (p.compare(0, root.size(), root) == 0) return p.substr(root.size());
  return p;
}

std::string CleanSuffixText(std::string n, const std::string& ext) {
  if (n.ends_with(ext)) n.resize(n.size() - ext.size());
  return n;
}

std::string CleanEarlyReturn(const std::string& s) {
  if (s.empty() || s[0] != '[') return s;
  return s.substr(1);
}

void CleanWhileFront(std::string& t) {
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
}

std::vector<std::string> CleanCharWalk(const std::string& s) {
  std::vector<std::string> out;
  for (size_t p = 0; p < s.size();) {
    const size_t len = UTF8CharLenAt(s, p);
    out.push_back(s.substr(p, len));
    p += len;
  }
  return out;
}

std::string CleanDecoderWalk(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    if (p[i] < 0x80) {
      out.push_back(static_cast<char>(p[i++]));
      continue;
    }
    const TDecoded d = Decode(p + i, s.size() - i);
    out.append(s.substr(i, d.Len));
    i += d.Len;
  }
  return out;
}

std::string CleanLambdaTest(const std::string& s) {
  auto isDelim = [](char c) { return c == '/' || c == '\\'; };
  size_t b = 0;
  while (b < s.size() && isDelim(s[b])) ++b;
  return s.substr(b);
}

std::string CleanCtypeTest(const std::string& s) {
  size_t b = 0;
  while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  return s.substr(b);
}

// ... and what those tests do not show.
std::string MemberStepsOverLeadBytes(const std::string& s) {
  size_t b = 0;
  while (b < s.size() && static_cast<unsigned char>(s[b]) >= 0xC0) ++b;
  return s.substr(b);
}

std::string MemberTestsAnotherText(const std::string& a, const std::string& b) {
  return !a.empty() && a[0] == '.' ? b.substr(1) : b;
}

std::string MemberTestsAByteAboveAscii(const std::string& s) {
  return !s.empty() && s[0] == '\xC3' ? s.substr(1) : s;
}

std::string MemberPastThePrefix(const std::string& s) { return s.starts_with("ab") ? s.substr(3) : s; }

std::string MemberTestedBeforeAChange(const std::string& s, size_t i) {
  if (s[i] == ',') {
    i = s.size() / 2;
    return s.substr(i);
  }
  return s;
}

std::string MemberStepsTwo(const std::string& s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') b += 2;
  return s.substr(b);
}

std::string MemberCharLengthAtAnyPlace(const std::string& s, size_t p) { return s.substr(p, UTF8CharLenAt(s, p)); }

std::string MemberUntilAByteAboveAscii(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] != '\xE2') ++i;
  return s.substr(0, i);
}

bool MemberSizeBesideAnotherTextsTest(const std::string& a, const std::string& b) {
  return a.size() > 4 && !b.empty() && b[0] == '.';
}

bool CleanSizeGuardsItsTest(const std::string& s) { return s.size() >= 2 && s.front() == '<' && s.back() == '>'; }

// Texts made of a pointer and a count that cut no text: a byte signature
// with its zeros, a part of an ASCII table, what strftime wrote, a field of
// a record of unsigned bytes.
bool CleanSignature(const std::string& head) { return head == std::string("PK\x03\x04", 4); }

static const char kIds[] = "TITARTALB";
std::string CleanAsciiTable(int i) { return std::string(kIds + i * 3, 3); }

std::string CleanWritten(const std::tm& t) {
  char buf[64];
  const size_t n = std::strftime(buf, sizeof buf, "%x", &t);
  return std::string(buf, n);
}

std::string CleanRecordField(const unsigned char* rec) { return std::string(reinterpret_cast<const char*>(rec + 4), 4); }

// ... and a count into text that is none of these.
std::string MemberCountIntoText(const char* text, size_t n) { return std::string(text, n); }

std::string MemberPartOfANonAsciiTable(int i) {
  static const char kNames[] = "\xC3\xA4\xC3\xB6";
  return std::string(kNames + i, 1);
}

// A part that is the very text a search found: its size, or the length of
// the literal searched for; beside a count that is another text's size and
// one byte of a character of two.
void CleanReplaceFoundLiteral(std::string& s) {
  for (size_t p = s.find("WINDOWS"); p != std::string::npos; p = s.find("WINDOWS", p + 3)) s.replace(p, 7, "WIN");
}

void CleanReplaceFoundText(std::string& s, const std::string& a, const std::string& b) {
  const size_t p = s.find(a);
  if (p != std::string::npos) s.replace(p, a.size(), b);
}

void MemberReplaceAnotherTextsSize(std::string& s, const std::string& a, const std::string& b) {
  const size_t p = s.find(a);
  if (p != std::string::npos) s.replace(p, b.size(), b);
}

void MemberEraseByteOfFoundCharacter(std::string& s) {
  const size_t p = s.find("\xC3\xA4");
  if (p != std::string::npos) s.erase(p, 1);
}

// Cuts where a search for a literal text found it: at its start and past its
// end; one byte into a found character of two bytes is inside it.
std::string CleanCutBeforeFoundLiteral(const std::string& s) { return s.substr(0, s.find(" - ")); }

std::string CleanCutAfterFoundLiteral(const std::string& s) {
  const size_t p = s.find(" - ");
  return p == std::string::npos ? s : s.substr(p + 3);
}

std::string MemberCutIntoFoundCharacter(const std::string& s) {
  const size_t p = s.find("\xC3\xA4");
  return p == std::string::npos ? s : s.substr(p + 1);
}

// The first byte that is no blank starts a character of any length: one
// byte past it may be inside it.
std::string MemberPastFirstNonBlank(const std::string& s) {
  const size_t p = s.find_first_not_of(' ');
  return p == std::string::npos ? s : s.substr(p + 1);
}
