/*
 * Classifies and measures cell text, answers per-column questions about a table held as rows of
 * strings, and splits XML into tokens. The class methods work on FData, which AddData keeps
 * rectangular, and let a column specification override the DynamicCellFormat and
 * DynamicColumnWidth switches. The scanner is pulled by its caller: Next moves FPos past one token
 * and replaces the token fields, and Text and GetAttribute then decode entities of that current
 * token on request. Tokens are views into the scanned text, so that buffer must outlive their use.
 */
#include "QNKDocBaseSpreadsheetMinimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "QNKBasic.h"
#include "QNKDocBaseDocument.h"

// Drops everything from a "<" through the next ">". A "<" that is never closed swallows the rest,
// so "1 < 2" yields "1 ", while a ">" outside a tag is kept. Entities are not decoded.
std::string StripMarkupTags(const std::string& AText) {
  std::string out;
  out.reserve(AText.size());
  bool inTag = false;
  for (char ch : AText) {
    if (inTag) {
      if (ch == '>') inTag = false;
    } else if (ch == '<') {
      inTag = true;
    } else {
      out += ch;
    }
  }
  return out;
}

// Counts UTF-8 sequences instead of bytes: C3 A9 counts as one. A byte that does not start a
// complete sequence counts as one by itself, so C3 followed by "a" gives two and malformed text
// still gets a length.
int32_t SpreadsheetCharCount(const std::string& AText) {
  int32_t n = 0;
  size_t i = 0;
  const size_t len = AText.size();
  while (i < len) {
    const auto b = static_cast<unsigned char>(AText[i]);
    size_t need = 0;
    if (b >= 0xC0 && b <= 0xDF) need = 1;
    else if (b >= 0xE0 && b <= 0xEF) need = 2;
    else if (b >= 0xF0 && b <= 0xF7) need = 3;
    // The length test must come before the loop, since it is what keeps AText[i + k] in range. The
    // subtraction cannot wrap because i < len here.
    bool ok = need > 0 && len - i - 1 >= need;
    for (size_t k = 1; ok && k <= need; ++k)
      ok = (static_cast<unsigned char>(AText[i + k]) & 0xC0) == 0x80;
    i += ok ? need + 1 : 1;
    ++n;
  }
  return n;
}

int32_t MaxCellLengthInColumn(const TStrArray2D& ARows, int32_t ACol) {
  if (ACol < 0) return 0;
  int32_t best = 0;
  for (const auto& row : ARows) {
    if (static_cast<size_t>(ACol) >= row.size()) continue;
    const std::string& cell = row[ACol];
    // Both brackets are required, so a cell such as "a < b" is measured in full instead of being
    // cut at the "<".
    const bool markup = cell.find('<') != std::string::npos && cell.find('>') != std::string::npos;
    best = std::max(best, SpreadsheetCharCount(markup ? StripMarkupTags(cell) : cell));
  }
  return best;
}

// Tells whether the text is an integer that fits 64 bits. Leading blanks, a sign and a base prefix
// are accepted, trailing blanks are not: " -12" and "$FF" pass, "12 ", "$" and "%12" fail.
bool IsWholeNumberCell(const std::string& AText) {
  if (AText.empty() || AText.size() >= 256) return false;
  size_t i = 0;
  const size_t n = AText.size();
  while (i < n && (AText[i] == ' ' || AText[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (AText[i] == '+' || AText[i] == '-')) {
    negative = AText[i] == '-';
    ++i;
  }
  unsigned base = 10;
  bool prefixed = false;
  if (i < n) {
    if (AText[i] == '$' || AText[i] == 'x' || AText[i] == 'X') {
      base = 16; prefixed = true; ++i;
    } else if (AText[i] == '0' && i + 1 < n && (AText[i + 1] == 'x' || AText[i + 1] == 'X')) {
      base = 16; prefixed = true; i += 2;
    } else if (AText[i] == '%') {
      base = 2; prefixed = true; ++i;
    } else if (AText[i] == '&') {
      base = 8; prefixed = true; ++i;
    }
  }
  if (i >= n) return false;
  // 128 bits leave room for one more digit beyond the 64-bit range. The check in the loop keeps
  // the value at or below 2^64 before the next multiplication, so long input cannot wrap round to
  // a small number; 2^64 itself is turned down by the final range tests.
  unsigned __int128 value = 0;
  for (; i < n; ++i) {
    const char c = AText[i];
    unsigned d;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else return false;
    if (d >= base) return false;
    value = value * base + d;
    if (value > (static_cast<unsigned __int128>(1) << 64)) return false;
  }
  // Prefixed numbers get the full unsigned range and their sign plays no part. Decimal ones follow
  // the signed range, so 9223372036854775808 is accepted only with a minus.
  if (prefixed) return value <= UINT64_MAX;
  return negative ? value <= (static_cast<unsigned __int128>(1) << 63)
                  : value <= static_cast<unsigned __int128>(INT64_MAX);
}

// Checks the form only, not the magnitude, and allows no blanks. Digits may stand on either side
// of the point, so ".5" and "5." pass while "." fails; an exponent needs at least one digit, so
// "1e" fails.
bool IsNumberLiteral(const std::string& AText) {
  size_t i = 0;
  const size_t n = AText.size();
  if (i < n && (AText[i] == '+' || AText[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && AText[i] >= '0' && AText[i] <= '9') ++i, ++digits;
  if (i < n && AText[i] == '.') {
    ++i;
    while (i < n && AText[i] >= '0' && AText[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (AText[i] == 'e' || AText[i] == 'E')) {
    ++i;
    if (i < n && (AText[i] == '+' || AText[i] == '-')) ++i;
    size_t exp = 0;
    while (i < n && AText[i] >= '0' && AText[i] <= '9') ++i, ++exp;
    if (exp == 0) return false;
  }
  return i == n;
}

std::string FormatGeneralFloat(double AValue) {
  if (std::isnan(AValue)) return "NaN";
  if (std::isinf(AValue)) return AValue < 0 ? "-INF" : "INF";
  std::string s = GeneralNumberText(AValue, 15);
  // A negative zero would otherwise show its sign.
  if (s == "-0") s = "0";
  return s;
}

// A quick test that the three link markers occur somewhere. Their order is not checked, so
// SplitLinkCell can still return false for text that passes here.
bool IsLinkCandidate(const std::string& AText) {
  return AText.find("<a href=\"") != std::string::npos && AText.find("\">") != std::string::npos &&
         AText.find("</a>") != std::string::npos;
}

bool SplitLinkCell(const std::string& AText, TSpreadsheetLink& ALink) {
  // Reset first, and filled only after all markers are found, so a false return leaves an empty
  // link rather than a half-filled one.
  ALink = TSpreadsheetLink();
  std::string before, target, remainder;
  if (!SplitAtMarkers(AText, "<a href=\"", "\">", before, target, remainder, false)) return false;
  const size_t close = remainder.find("</a>");
  if (close == std::string::npos) return false;
  ALink.Before = before;
  ALink.Target = target;
  ALink.LinkText = remainder.substr(0, close);
  // 4 is the length of the closing anchor tag. Later links in the cell are not split and stay in
  // After as text.
  ALink.After = remainder.substr(close + 4);
  return true;
}

// ---------------------------------------------------------------------------

int64_t TDocBaseSpreadsheetMinimal::ReadMemoryBudget(uint64_t AInputBytes) const {
  // Eight bytes of table per byte of XML: a cell written in full takes 20
  // to 70 bytes of XML and 32 to 80 bytes in a row, so real dense tables stay
  // far below it; sparse ones get MinReadMemoryBudget.
  constexpr int64_t kPerInputByte = 8;
  // Capping at 2^40 keeps the product at 2^43 or less, so neither the cast nor the multiplication
  // can overflow.
  const uint64_t capped = std::min<uint64_t>(AInputBytes, uint64_t{1} << 40);
  return std::max<int64_t>(MinReadMemoryBudget, static_cast<int64_t>(capped) * kPerInputByte);
}

void TDocBaseSpreadsheetMinimal::SetData(const TStrArray2D& ARows) {
  // Clearing before AddData also forgets the old width; otherwise a narrower new table would be
  // padded to the former one.
  FData.clear();
  AddData(ARows);
}

// Appends the rows, then pads old and new ones with empty cells to the widest. Adding a three-cell
// row to a two-column table therefore widens the earlier rows to three.
void TDocBaseSpreadsheetMinimal::AddData(const TStrArray2D& ARows) {
  FData.insert(FData.end(), ARows.begin(), ARows.end());
  size_t width = 0;
  for (const auto& r : FData) width = std::max(width, r.size());
  for (auto& r : FData)
    if (r.size() < width) r.resize(width);
}

void TDocBaseSpreadsheetMinimal::GetColumnDataTypes(TCSDataTypeArr& ATypes) const {
  const int32_t cols = ColumnCount();
  // The base type is set for each column first; a specification replaces it only where it is not
  // csDataDefault, which here means "nothing set". Specifications beyond the last column are
  // ignored.
  ATypes.assign(static_cast<size_t>(cols), DynamicCellFormat ? csDataDynamic : csDataDefault);
  const auto& recs = FColumnSpecifications.Columns();
  for (int32_t i = 0; i < cols && static_cast<size_t>(i) < recs.size(); ++i)
    if (recs[i].DataType != csDataDefault) ATypes[i] = recs[i].DataType;
}

void TDocBaseSpreadsheetMinimal::GetColumnAlignments(TCSAlignmentArr& AAligns) const {
  const int32_t cols = ColumnCount();
  AAligns.assign(static_cast<size_t>(cols), csAlignDefault);
  const auto& recs = FColumnSpecifications.Columns();
  for (int32_t i = 0; i < cols && static_cast<size_t>(i) < recs.size(); ++i)
    if (recs[i].Alignment != csAlignDefault) AAligns[i] = recs[i].Alignment;
}

// Turns cell text into normalised number text, with a percentage stored as its fraction: "12.5%"
// becomes 0.125. ANumberText is empty when false is returned.
bool TDocBaseSpreadsheetMinimal::TryGetNumberText(const std::string& AText, std::string& ANumberText) const {
  ANumberText.clear();
  const bool percent = AText.find('%') != std::string::npos;
  // The percent sign goes before trimming, so that the blank left over from "12 %" is removed too.
  const std::string t = Trim(percent ? StrReplace(AText, "%", "") : AText);
  double v = 0;
  if (!TryStrToFloatTolerant(t, v)) return false;
  ANumberText = FormatGeneralFloat(percent ? v / 100.0 : v);
  return true;
}

void TDocBaseSpreadsheetMinimal::GetColumnWidthKind(int32_t ACol, TCSWidthType& AType, double& AWidth) const {
  AWidth = 0.0;
  if (!FColumnSpecifications.GetColumnWidth(ACol, AType, AWidth))
    AType = DynamicColumnWidth ? csWidthDynamic : csWidthDefault;
}

// With CreateLinks on, tags are left out of the measurement; otherwise they count as ordinary
// characters. A negative or missing column gives 0.
int32_t TDocBaseSpreadsheetMinimal::DynamicColumnTextLength(int32_t ACol) const {
  if (CreateLinks) return MaxCellLengthInColumn(FData, ACol);
  int32_t best = 0;
  for (const auto& row : FData)
    if (ACol >= 0 && static_cast<size_t>(ACol) < row.size())
      best = std::max(best, SpreadsheetCharCount(row[ACol]));
  return best;
}

// Data types alone do not call for a column section; only widths and alignments do.
bool TDocBaseSpreadsheetMinimal::HasColumnSection() const {
  return DynamicColumnWidth || FColumnSpecifications.HasWidthSettings() ||
         FColumnSpecifications.HasAlignmentSettings();
}

// ---------------------------------------------------------------------------
// XML scanning for the readers

namespace {

// Expects a code point up to 0x10FFFF that is no surrogate, which the caller checks. Each trailing
// byte carries six bits: 0x20AC becomes E2 82 AC.
void PutCodePointUTF8(std::string& AOut, uint32_t cp) {
  if (cp < 0x80) {
    AOut += static_cast<char>(cp);
  } else if (cp < 0x800) {
    AOut += static_cast<char>(0xC0 | (cp >> 6));
    AOut += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    AOut += static_cast<char>(0xE0 | (cp >> 12));
    AOut += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    AOut += static_cast<char>(0xF0 | (cp >> 18));
    AOut += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    AOut += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// "=" is not included, so the attribute name loop has to test for it separately.
bool IsNameEnd(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

}  // namespace

// Decodes in one pass and never rescans its output, so "&amp;lt;" gives "&lt;" and not "<".
// References it does not recognise stay as written.
std::string DecodeXMLEntities(std::string_view AText) {
  if (AText.find('&') == std::string_view::npos) return std::string(AText);
  std::string out;
  out.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    const char c = AText[i];
    if (c != '&') {
      out += c;
      ++i;
      continue;
    }
    // The ";" is looked for only as far as a reference can reach (the
    // longest, "&#x10FFFF;", ends 10 bytes on; a reference with leading zeros
    // may reach 12): searching the rest of the text for every "&" made a text
    // of bare "&" quadratic.
    const size_t semi = AText.substr(i + 1, 12).find(';');
    if (semi == std::string_view::npos) {
      out += c;
      ++i;
      continue;
    }
    const std::string_view ent = AText.substr(i + 1, semi);
    bool done = true;
    if (ent == "amp") out += '&';
    else if (ent == "lt") out += '<';
    else if (ent == "gt") out += '>';
    else if (ent == "quot") out += '"';
    else if (ent == "apos") out += '\'';
    else if (ent.size() >= 2 && ent[0] == '#') {
      const bool hex = ent[1] == 'x' || ent[1] == 'X';
      const std::string_view digits = ent.substr(hex ? 2 : 1);
      uint32_t cp = 0;
      bool ok = !digits.empty();
      for (char d : digits) {
        unsigned v;
        if (d >= '0' && d <= '9') v = static_cast<unsigned>(d - '0');
        else if (hex && d >= 'a' && d <= 'f') v = static_cast<unsigned>(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F') v = static_cast<unsigned>(d - 'A' + 10);
        else { ok = false; break; }
        cp = cp * (hex ? 16 : 10) + v;
        // Testing after each digit keeps cp small enough that the next multiplication cannot
        // overflow 32 bits.
        if (cp > 0x10FFFF) { ok = false; break; }
      }
      if (ok && cp != 0 && !(cp >= 0xD800 && cp <= 0xDFFF)) PutCodePointUTF8(out, cp);
      else done = false;
    } else {
      done = false;
    }
    if (done) {
      // semi counts from the byte after "&", so the step adds both "&" and ";": for "&lt;" semi is
      // 2 and i moves by 4.
      i += semi + 2;
    } else {
      // Only the "&" is copied, and scanning resumes right after it. That way "&a&lt;" still
      // decodes its second reference.
      out += c;
      ++i;
    }
  }
  return out;
}

// Returns the next text, start tag or end tag, passing over comments, processing instructions and
// declarations. An unterminated construct runs to the end of the text, so each pass advances and
// the loop ends. A self-closing tag gives xkStart with FSelfClosing set and no xkEnd, which
// callers tracking depth must allow for.
TSheetXMLScanner::TKind TSheetXMLScanner::Next() {
  const size_t n = FText.size();
  for (;;) {
    FName = {};
    FRawText = {};
    FCData = false;
    FSelfClosing = false;
    FAttrs.clear();
    if (FPos >= n) return xkEOF;
    if (FText[FPos] != '<') {
      const size_t lt = FText.find('<', FPos);
      const size_t end = lt == std::string_view::npos ? n : lt;
      FRawText = FText.substr(FPos, end - FPos);
      FPos = end;
      return xkText;
    }
    // The byte after "<" tells the kind of mark-up; most tags are plain
    // start tags, which need no further comparison.
    const char kind = FPos + 1 < n ? FText[FPos + 1] : '\0';
    const std::string_view rest = kind == '!' || kind == '?' ? FText.substr(FPos) : std::string_view();
    // Comments and CDATA must be tested before the general "<!" case, which stops at the first ">"
    // and could end inside them.
    if (kind == '!' && rest.substr(0, 4) == "<!--") {
      const size_t e = FText.find("-->", FPos + 4);
      FPos = e == std::string_view::npos ? n : e + 3;
      continue;
    }
    if (kind == '!' && rest.substr(0, 9) == "<![CDATA[") {
      const size_t e = FText.find("]]>", FPos + 9);
      const size_t end = e == std::string_view::npos ? n : e;
      FRawText = FText.substr(FPos + 9, end - FPos - 9);
      // Makes Text skip entity decoding, as "&" is literal in CDATA. Text next to the section
      // arrives as separate xkText tokens, so a caller has to join them to get the full content.
      FCData = true;
      FPos = e == std::string_view::npos ? n : e + 3;
      return xkText;
    }
    if (kind == '?') {
      const size_t e = FText.find("?>", FPos + 2);
      FPos = e == std::string_view::npos ? n : e + 2;
      continue;
    }
    if (kind == '!') {
      const size_t e = FText.find('>', FPos + 2);
      FPos = e == std::string_view::npos ? n : e + 1;
      continue;
    }
    if (kind == '/') {
      size_t p = FPos + 2;
      const size_t start = p;
      while (p < n && !IsNameEnd(FText[p])) ++p;
      FName = FText.substr(start, p - start);
      const size_t e = FText.find('>', p);
      FPos = e == std::string_view::npos ? n : e + 1;
      return xkEnd;
    }
    // Start tag: name, then attributes until ">" outside quotes.
    size_t p = FPos + 1;
    const size_t start = p;
    while (p < n && !IsNameEnd(FText[p])) ++p;
    FName = FText.substr(start, p - start);
    for (;;) {
      while (p < n && (FText[p] == ' ' || FText[p] == '\t' || FText[p] == '\r' || FText[p] == '\n')) ++p;
      if (p >= n) {
        FPos = n;
        return xkStart;
      }
      if (FText[p] == '>') {
        FPos = p + 1;
        return xkStart;
      }
      if (FText[p] == '/') {
        if (p + 1 < n && FText[p + 1] == '>') {
          FSelfClosing = true;
          FPos = p + 2;
          return xkStart;
        }
        ++p;
        continue;
      }
      // A name without "=" is passed over and not recorded, so GetAttribute reports it as absent.
      const size_t an = p;
      while (p < n && FText[p] != '=' && !IsNameEnd(FText[p])) ++p;
      const std::string_view attrName = FText.substr(an, p - an);
      while (p < n && (FText[p] == ' ' || FText[p] == '\t' || FText[p] == '\r' || FText[p] == '\n')) ++p;
      if (p < n && FText[p] == '=') {
        ++p;
        while (p < n && (FText[p] == ' ' || FText[p] == '\t' || FText[p] == '\r' || FText[p] == '\n')) ++p;
        if (p < n && (FText[p] == '"' || FText[p] == '\'')) {
          const char q = FText[p];
          const size_t vs = p + 1;
          // Only the same quote character closes the value, so it may contain ">" or the other
          // kind of quote.
          const size_t ve = FText.find(q, vs);
          const size_t vend = ve == std::string_view::npos ? n : ve;
          FAttrs.emplace_back(attrName, FText.substr(vs, vend - vs));
          p = ve == std::string_view::npos ? n : ve + 1;
        } else {
          // An unquoted value ends at a blank, "/" or ">", so x=a/b gives "a".
          const size_t vs = p;
          while (p < n && !IsNameEnd(FText[p])) ++p;
          FAttrs.emplace_back(attrName, FText.substr(vs, p - vs));
        }
      } else if (attrName.empty()) {
        ++p;  // a stray byte: step over it
      }
    }
  }
}

std::string TSheetXMLScanner::Text() const {
  return FCData ? std::string(FRawText) : DecodeXMLEntities(FRawText);
}

// Names must match exactly, and the first of duplicates wins. The return value tells an empty
// attribute from a missing one, since AValue is empty in both cases.
bool TSheetXMLScanner::GetAttribute(std::string_view AName, std::string& AValue) const {
  for (const auto& a : FAttrs)
    if (a.first == AName) {
      AValue = DecodeXMLEntities(a.second);
      return true;
    }
  AValue.clear();
  return false;
}
