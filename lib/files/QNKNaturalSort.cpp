#include "QNKNaturalSort.h"

#include <cstring>
#include <cwchar>

#include "QNKUtf8Chars.h"

bool IsDigitChar(char AChar) { return AChar >= '0' && AChar <= '9'; }

double ReadDigitRun(const std::string& AText, size_t& APos, int& ACount) {
  double value = 0;
  while (APos < AText.size() && IsDigitChar(AText[APos])) {
    value = value * 10 + (AText[APos] - '0');
    ++APos;
    ++ACount;
  }
  return value;
}

namespace {

// The run of bytes from APos up to the next digit or the end.
std::string ExtractTextRun(const std::string& AText, size_t APos) {
  size_t e = APos;
  while (e < AText.size() && !IsDigitChar(AText[e])) ++e;
  return AText.substr(APos, e - APos);
}

bool IsAscii(const std::string& AText) {
  for (unsigned char c : AText)
    if (c >= 128) return false;
  return true;
}

// UTF-8 to wide characters (UTF-32 on this platform); a byte that starts no
// well-formed sequence becomes U+FFFD.
std::wstring Utf8ToWide(const std::string& AText) {
  std::wstring r;
  const auto* p = reinterpret_cast<const unsigned char*>(AText.data());
  const size_t n = AText.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      cp = ((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
      const uint32_t v = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
      if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
        cp = v;
        len = 3;
      }
    } else if (c >= 0xF0 && c <= 0xF4 && i + 3 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80 &&
               (p[i + 3] & 0xC0) == 0x80) {
      const uint32_t v = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) |
                         (p[i + 3] & 0x3Fu);
      if (v >= 0x10000 && v <= 0x10FFFF) {
        cp = v;
        len = 4;
      }
    }
    r.push_back(static_cast<wchar_t>(cp));
    i += len;
  }
  return r;
}

int CompareRuns(const std::string& A, const std::string& B, bool ALocaleCollation, bool AIgnoreCase) {
  if (ALocaleCollation) {
    // The runs may hold NUL bytes; the collation sees the text up to the first.
    if (IsAscii(A) && IsAscii(B)) return std::strcoll(A.c_str(), B.c_str());
    const std::wstring wa = Utf8ToWide(A), wb = Utf8ToWide(B);
    return std::wcscoll(wa.c_str(), wb.c_str());
  }
  if (AIgnoreCase) return UTF8UpperCase(A) < UTF8UpperCase(B) ? -1 : 1;
  return A < B ? -1 : 1;  // std::string compares bytes as unsigned char
}

}  // namespace

int NaturalCompareStr(const std::string& AStr1, const std::string& AStr2, bool ALocaleCollation,
                      bool AIgnoreCase) {
  if (AStr1.empty() && AStr2.empty()) return 0;
  if (AStr1.empty()) return -1;
  if (AStr2.empty()) return 1;
  size_t p1 = 0, p2 = 0;
  int result = 0;
  const size_t n1 = AStr1.size(), n2 = AStr2.size();
  while (p1 < n1 && p2 < n2) {
    int c1 = 0, c2 = 0;
    while (p1 < n1 && AStr1[p1] == ' ') {
      ++p1;
      ++c1;
    }
    while (p2 < n2 && AStr2[p2] == ' ') {
      ++p2;
      ++c2;
    }
    if (p1 < n1 && p2 < n2 && IsDigitChar(AStr1[p1]) && IsDigitChar(AStr2[p2])) {
      const double v1 = ReadDigitRun(AStr1, p1, c1);
      const double v2 = ReadDigitRun(AStr2, p2, c2);
      if (v2 > v1)
        result = -1;
      else if (v2 < v1)
        result = 1;
      else if (c1 > c2)
        result = -1;
      else if (c1 < c2)
        result = 1;
      else
        result = 0;
    } else {
      const std::string r1 = ExtractTextRun(AStr1, p1);
      const std::string r2 = ExtractTextRun(AStr2, p2);
      result = r1 == r2 ? 0 : CompareRuns(r1, r2, ALocaleCollation, AIgnoreCase);
      p1 += r1.size();
      p2 += r2.size();
    }
    if (result != 0) break;
  }
  if (result == 0) {
    if (n1 < n2) return -1;
    if (n1 > n2) return 1;
  }
  return result;
}

int NaturalCompareView(std::string_view A, std::string_view B) {
  if (A.empty() && B.empty()) return 0;
  if (A.empty()) return -1;
  if (B.empty()) return 1;
  const size_t n1 = A.size(), n2 = B.size();
  size_t p1 = 0, p2 = 0;
  int result = 0;
  while (p1 < n1 && p2 < n2) {
    int c1 = 0, c2 = 0;
    while (p1 < n1 && A[p1] == ' ') ++p1, ++c1;
    while (p2 < n2 && B[p2] == ' ') ++p2, ++c2;
    if (p1 < n1 && p2 < n2 && IsDigitChar(A[p1]) && IsDigitChar(B[p2])) {
      double v1 = 0, v2 = 0;
      while (p1 < n1 && IsDigitChar(A[p1])) v1 = v1 * 10 + (A[p1++] - '0'), ++c1;
      while (p2 < n2 && IsDigitChar(B[p2])) v2 = v2 * 10 + (B[p2++] - '0'), ++c2;
      result = v2 > v1 ? -1 : v2 < v1 ? 1 : c1 > c2 ? -1 : c1 < c2 ? 1 : 0;
    } else {
      size_t e1 = p1, e2 = p2;
      while (e1 < n1 && !IsDigitChar(A[e1])) ++e1;
      while (e2 < n2 && !IsDigitChar(B[e2])) ++e2;
      const std::string_view r1 = A.substr(p1, e1 - p1), r2 = B.substr(p2, e2 - p2);
      // string_view compares bytes as unsigned char, as the strings do.
      result = r1 == r2 ? 0 : r1 < r2 ? -1 : 1;
      p1 = e1;
      p2 = e2;
    }
    if (result != 0) break;
  }
  if (result == 0 && n1 != n2) return n1 < n2 ? -1 : 1;
  return result;
}
