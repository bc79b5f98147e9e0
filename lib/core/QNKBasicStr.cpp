// String editing helpers: trimming by byte sets, white-space runs,
// replacing and removing characters, padding, splitting at a separator or
// between markers, first/last characters, word counts, escaping line breaks,
// word wrapping, code-point lists and binary-byte tests.
#include <algorithm>

#include "QNKBasic.h"

void ExplodeBySetTrimmed(TStrArray& AArr, const std::string& AText, bool ATrimText, bool ATrimItems,
                         bool ASkipEmpty, const TCharSet& ASeparators) {
  AArr.clear();
  const std::string text = ATrimText ? Trim(AText) : AText;
  if (text.empty()) return;
  TStrArray pieces;
  ExplodeBySet(pieces, ASeparators, text);
  for (std::string& p : pieces) {
    if (ATrimItems) p = Trim(p);
    if (ASkipEmpty && p.empty()) continue;
    AArr.push_back(std::move(p));
  }
}

int32_t SumIntArray(const TIntArray& AArr) {
  uint32_t sum = 0;  // wraps around like the 32-bit sum it stands for
  for (int32_t v : AArr) sum += static_cast<uint32_t>(v);
  return static_cast<int32_t>(sum);
}

void ShortenDataSets(TStrArray2D& AData, bool AExpand) {
  if (AData.size() < 2) return;
  if (AExpand) {
    for (size_t r = 1; r < AData.size(); ++r) {
      const TStrArray& above = AData[r - 1];
      TStrArray& row = AData[r];
      for (size_t c = 0; c < row.size(); ++c)
        if (row[c].empty() && c < above.size()) row[c] = above[c];
    }
  } else {
    for (size_t r = AData.size() - 1; r >= 1; --r) {
      const TStrArray& above = AData[r - 1];
      TStrArray& row = AData[r];
      for (size_t c = 0; c < row.size(); ++c)
        if (c < above.size() && row[c] == above[c]) row[c].clear();
    }
  }
}

std::string TrimCharSet(const std::string& AText, const TCharSet& AChars) {
  size_t b = 0, e = AText.size();
  while (b < e && AChars.Contains(AText[b])) ++b;
  while (e > b && AChars.Contains(AText[e - 1])) --e;
  return AText.substr(b, e - b);
}

std::string TrimRightCharSet(const std::string& AText, const TCharSet& AChars) {
  size_t e = AText.size();
  while (e > 0 && AChars.Contains(AText[e - 1])) --e;
  return AText.substr(0, e);
}

std::string CollapseWhiteSpace(const std::string& AText) {
  std::string result;
  result.reserve(AText.size());
  bool inRun = false;
  for (char c : AText) {
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
      inRun = true;
    } else {
      if (inRun && !result.empty()) result.push_back(' ');
      inRun = false;
      result.push_back(c);
    }
  }
  if (inRun && !result.empty()) result.push_back(' ');
  return result;
}

std::string RemoveDoubleChars(const std::string& AText, char AChar) {
  std::string result;
  result.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == AChar && !result.empty() && result.back() == AChar && i > 0 && AText[i - 1] == AChar) continue;
    result.push_back(AText[i]);
  }
  return result;
}

std::string RemoveDoubleSpaces(const std::string& AText) { return RemoveDoubleChars(AText, ' '); }

std::string RemoveDoubleWhiteSpace(const std::string& AText, bool ALineBreaks, bool ASpaces, bool ATabs) {
  std::string lineBreak = "\n";
  if (AText.find("\r\n") != std::string::npos) lineBreak = "\r\n";
  else if (AText.find('\r') != std::string::npos) lineBreak = "\r";
  std::string result;
  result.reserve(AText.size());
  bool whiteFlag = true, breakFlag = true;
  for (char c : AText) {
    if ((c == ' ' && ASpaces) || (c == '\t' && ATabs)) {
      if (whiteFlag) continue;
      result.push_back(c);
      whiteFlag = true;
      breakFlag = false;
    } else if ((c == '\r' || c == '\n') && ALineBreaks) {
      if (breakFlag) continue;
      result += lineBreak;
      whiteFlag = breakFlag = true;
    } else {
      result.push_back(c);
      whiteFlag = breakFlag = false;
    }
  }
  return result;
}

std::string ReplaceCharsAbove(const std::string& AText, uint32_t AMaxCodePoint, const std::string& AReplacement) {
  std::string result;
  bool replaced = false;
  size_t pos = 0;
  while (pos < AText.size()) {
    size_t len;
    const uint32_t cp = UTF8CodepointAt(AText, pos, len);
    if (cp == 0) break;
    if (cp > AMaxCodePoint) {
      if (!replaced) {
        result.assign(AText, 0, pos);
        replaced = true;
      }
      result += AReplacement;
    } else if (replaced) {
      AppendUTF8(result, cp);
    }
    pos += len;
  }
  return replaced ? result : AText;
}

std::string RemoveDigits(const std::string& AText) {
  std::string result;
  result.reserve(AText.size());
  for (char c : AText)
    if (c < '0' || c > '9') result.push_back(c);
  return result;
}

std::string PadLeftUTF8(const std::string& AText, char APadChar, int AWidth) {
  const int missing = AWidth - CountCharacters(AText);
  if (missing <= 0) return AText;
  return std::string(static_cast<size_t>(missing), APadChar) + AText;
}

bool SplitTwoInts(const std::string& AText, const std::string& ASeparator, int32_t& AFirst, int32_t& ASecond) {
  AFirst = 0;
  ASecond = 0;
  if (ASeparator.empty()) return false;
  const size_t pos = AText.find(ASeparator);
  if (pos == std::string::npos) return false;
  const std::string a = Trim(std::string_view(AText).substr(0, pos));
  const std::string b = Trim(std::string_view(AText).substr(pos + ASeparator.size()));
  int32_t x, y;
  if (a.empty() || b.empty() || !TryStrToInt(a, x) || !TryStrToInt(b, y)) return false;
  AFirst = x;
  ASecond = y;
  return true;
}

bool SplitAtMarkers(const std::string& AText, const std::string& AStartMarker, const std::string& AEndMarker,
                    std::string& ABefore, std::string& ABetween, std::string& AAfter, bool ATrim) {
  ABefore.clear();
  ABetween.clear();
  AAfter.clear();
  if (AStartMarker.empty() || AEndMarker.empty()) return false;
  const size_t s = AText.find(AStartMarker);
  if (s == std::string::npos) return false;
  const size_t e = (AStartMarker == AEndMarker) ? AText.find(AEndMarker, s + 1) : AText.find(AEndMarker);
  if (e == std::string::npos || !(s < e)) return false;
  ABefore = AText.substr(0, s);
  const size_t betweenStart = s + AStartMarker.size();
  if (betweenStart < e) ABetween = AText.substr(betweenStart, e - betweenStart);
  AAfter = AText.substr(e + AEndMarker.size());
  if (ATrim) {
    ABefore = Trim(ABefore);
    ABetween = Trim(ABetween);
    AAfter = Trim(AAfter);
  }
  return true;
}

std::string FirstCharUTF8(const std::string& AText) {
  if (AText.size() <= 1) return AText;
  size_t len;
  return UnicodeToUTF8(UTF8CodepointAt(AText, 0, len));
}

std::string LastCharUTF8(const std::string& AText) {
  if (AText.size() <= 1) return AText;
  size_t pos = 0;
  bool any = false;
  uint32_t last = 0;
  while (pos < AText.size()) {
    size_t len;
    const uint32_t cp = UTF8CodepointAt(AText, pos, len);
    if (cp == 0) break;
    last = cp;
    any = true;
    pos += len;
  }
  return any ? UnicodeToUTF8(last) : std::string();
}

int CountTerminatedWords(const std::string& AText) {
  int count = 0;
  bool inWord = false;
  for (char c : AText) {
    const bool sep = c == '\n' || c == '\r' || c == ' ' || c == '!' || c == '.' || c == '?';
    if (sep) {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++count;
    }
  }
  return count;
}

std::string ExtractFirstNumber(const std::string& AText) {
  size_t b = 0;
  while (b < AText.size() && (AText[b] < '0' || AText[b] > '9')) ++b;
  size_t e = b;
  while (e < AText.size() && AText[e] >= '0' && AText[e] <= '9') ++e;
  return AText.substr(b, e - b);
}

std::string FilterAlphaNum(const std::string& AText, bool ADigits, bool AUpperAZ, bool ALowerAZ,
                           bool AUpperCaseResult) {
  std::string result;
  for (char c : AText) {
    if ((ADigits && c >= '0' && c <= '9') || (AUpperAZ && c >= 'A' && c <= 'Z') ||
        (ALowerAZ && c >= 'a' && c <= 'z'))
      result.push_back(c);
  }
  if (AUpperCaseResult)
    for (char& c : result)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string EscapeLineBreaks(const std::string& AText) {
  std::string s = StrReplace(AText, "\\r", "\\\\r");
  s = StrReplace(s, "\\n", "\\\\n");
  s = StrReplace(s, "\r", "\\r");
  return StrReplace(s, "\n", "\\n");
}

namespace {

// Moves a cut at byte position ACut (a piece from AStart) to a character
// boundary, so that wrapping never splits a UTF-8 sequence into two invalid
// halves (which would corrupt the text): back to the start of the character
// it falls in, or, when that would leave the piece empty, forward behind that
// character.
size_t AlignCut(const std::string& AText, size_t AStart, size_t ACut) {
  size_t pos = AStart;
  while (pos < AText.size()) {
    const size_t next = pos + UTF8CharLenAt(AText, pos);
    if (next == ACut) return ACut;
    if (next > ACut) return pos > AStart ? pos : next;
    pos = next;
  }
  return ACut;
}

}  // namespace

std::string WordWrapLine(const std::string& AText, int AWidth, const TCharSet& ABreakChars,
                         const std::string& ALineBreak) {
  if (AText.empty()) return std::string();
  const size_t width = static_cast<size_t>(std::max(AWidth, 1));
  const size_t n = AText.size();
  std::string result;
  size_t start = 0;
  while (start < n) {
    size_t end;  // exclusive
    if (start + width >= n) {
      end = n;
    } else {
      end = start + width;  // the whole window
      for (size_t k = start + width - 1; k > start; --k) {
        if (ABreakChars.Contains(AText[k])) {
          end = k + 1;
          break;
        }
      }
      end = AlignCut(AText, start, end);
    }
    result += Trim(std::string_view(AText).substr(start, end - start));
    result += ALineBreak;
    start = end;
  }
  result.resize(result.size() - ALineBreak.size());
  return result;
}

void WordWrapLines(TStrArray& AResult, const TStrArray& ALines, int AWidth, const TCharSet& ABreakChars) {
  AResult.clear();
  for (const std::string& line : ALines) {
    if (CountCharacters(line) <= AWidth && line.find('\n') == std::string::npos) {
      AResult.push_back(line);
    } else {
      ExplodeLines(AResult, WordWrapLine(line, AWidth, ABreakChars, "\n"));
    }
  }
}

std::string CodePointListToStr(const std::string& AText) {
  if (AText.empty()) return std::string();
  const std::string text = StrReplace(AText, "U+", "#");
  std::string result;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    if (text[i] == ' ' || text[i] == '#') {
      ++i;
      continue;
    }
    const bool hex = i > 0 && text[i - 1] == '#';
    size_t e = i;
    while (e < n && text[e] != ' ' && text[e] != '#') ++e;
    const std::string token = text.substr(i, e - i);
    const int32_t v = StrToIntDef(hex ? "$" + token : token, 0);
    const uint32_t cp = static_cast<uint32_t>(v);
    if (cp != 0 && cp <= 0x10FFFF) AppendUTF8(result, cp);
    i = e;
  }
  return result;
}

bool ContainsBinaryChars(const std::string& AText) {
  for (char ch : AText) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 8 || (c >= 14 && c <= 20) || (c >= 22 && c <= 25) || (c >= 27 && c <= 31)) return true;
  }
  return false;
}

bool ContainsAllChars(const std::string& AText, const std::string& AChars) {
  size_t pos = 0;
  while (pos < AChars.size()) {
    const size_t len = UTF8CharLenAt(AChars, pos);
    if (AText.find(AChars.data() + pos, 0, len) == std::string::npos) return false;
    pos += len;
  }
  return true;
}
