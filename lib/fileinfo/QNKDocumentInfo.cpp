#include "QNKDocumentInfo.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "QNKBasic.h"
#include "QNKDocBaseSpreadsheetMinimal.h"
#include "QNKDocDOM.h"
#include "QNKDocumentInfoPDF.h"
#include "QNKMediaInfoBaseStreams.h"
#include "QNKTextFiles.h"
#include "QNKVideoInfoCommon.h"
#include "QNKZIPObjects.h"

namespace {

int32_t MinutesToSeconds(int64_t AMinutes) {
  const int64_t s = AMinutes * 60;
  if (s > INT32_MAX) return INT32_MAX;
  if (s < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(s);
}

// The number of an RTF number entry: the whole remainder when it is an
// integer, else the run of digits at its start.
int32_t RTFNumber(const std::string& ARest) {
  int32_t v = 0;
  if (TryStrToInt(ARest, v)) return v;
  size_t n = 0;
  while (n < ARest.size() && ARest[n] >= '0' && ARest[n] <= '9') ++n;
  if (!TryStrToInt(ARest.substr(0, n), v)) v = 0;
  return v;
}

void RTFAppendUTF8(std::string& AOut, uint32_t ACode) {
  if (ACode < 0x80) {
    AOut += static_cast<char>(ACode);
  } else if (ACode < 0x800) {
    AOut += static_cast<char>(0xC0 | (ACode >> 6));
    AOut += static_cast<char>(0x80 | (ACode & 0x3F));
  } else if (ACode < 0x10000) {
    AOut += static_cast<char>(0xE0 | (ACode >> 12));
    AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACode & 0x3F));
  } else {
    AOut += static_cast<char>(0xF0 | (ACode >> 18));
    AOut += static_cast<char>(0x80 | ((ACode >> 12) & 0x3F));
    AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACode & 0x3F));
  }
}

int RTFHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of the first element of that name. XML and HTML write "&", "<",
// ">" and quotes as entities and may write any character as a reference;
// taken as inner markup, a title "Tom & Jerry" read "Tom &amp; Jerry".
std::string ElementText(const TDocDOM& ADom, const std::string& ATag) {
  return Trim(DecodeXMLEntities(ADom.GetContentByTagName(ATag, true, "")));
}

// The named character references of HTML (the 252 of HTML 4, sorted by
// name), for the values of HTML files. The XML ones ("&amp;", "&lt;",
// "&gt;", "&quot;", "&apos;") and numeric references are decoded by
// DecodeXMLEntities.
struct THTMLEntity {
  const char* Name;
  uint32_t Code;
};
const THTMLEntity kHTMLEntities[] = {
    {"AElig", 0xC6}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Agrave", 0xC0}, {"Alpha", 0x391}, {"Aring", 0xC5},
    {"Atilde", 0xC3}, {"Auml", 0xC4}, {"Beta", 0x392}, {"Ccedil", 0xC7}, {"Chi", 0x3A7}, {"Dagger", 0x2021},
    {"Delta", 0x394}, {"ETH", 0xD0}, {"Eacute", 0xC9}, {"Ecirc", 0xCA}, {"Egrave", 0xC8}, {"Epsilon", 0x395},
    {"Eta", 0x397}, {"Euml", 0xCB}, {"Gamma", 0x393}, {"Iacute", 0xCD}, {"Icirc", 0xCE}, {"Igrave", 0xCC},
    {"Iota", 0x399}, {"Iuml", 0xCF}, {"Kappa", 0x39A}, {"Lambda", 0x39B}, {"Mu", 0x39C}, {"Ntilde", 0xD1},
    {"Nu", 0x39D}, {"OElig", 0x152}, {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Ograve", 0xD2}, {"Omega", 0x3A9},
    {"Omicron", 0x39F}, {"Oslash", 0xD8}, {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"Phi", 0x3A6}, {"Pi", 0x3A0},
    {"Prime", 0x2033}, {"Psi", 0x3A8}, {"Rho", 0x3A1}, {"Scaron", 0x160}, {"Sigma", 0x3A3}, {"THORN", 0xDE},
    {"Tau", 0x3A4}, {"Theta", 0x398}, {"Uacute", 0xDA}, {"Ucirc", 0xDB}, {"Ugrave", 0xD9}, {"Upsilon", 0x3A5},
    {"Uuml", 0xDC}, {"Xi", 0x39E}, {"Yacute", 0xDD}, {"Yuml", 0x178}, {"Zeta", 0x396}, {"aacute", 0xE1},
    {"acirc", 0xE2}, {"acute", 0xB4}, {"aelig", 0xE6}, {"agrave", 0xE0}, {"alefsym", 0x2135}, {"alpha", 0x3B1},
    {"amp", 0x26}, {"and", 0x2227}, {"ang", 0x2220}, {"aring", 0xE5}, {"asymp", 0x2248}, {"atilde", 0xE3},
    {"auml", 0xE4}, {"bdquo", 0x201E}, {"beta", 0x3B2}, {"brvbar", 0xA6}, {"bull", 0x2022}, {"cap", 0x2229},
    {"ccedil", 0xE7}, {"cedil", 0xB8}, {"cent", 0xA2}, {"chi", 0x3C7}, {"circ", 0x2C6}, {"clubs", 0x2663},
    {"cong", 0x2245}, {"copy", 0xA9}, {"crarr", 0x21B5}, {"cup", 0x222A}, {"curren", 0xA4}, {"dArr", 0x21D3},
    {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0xB0}, {"delta", 0x3B4}, {"diams", 0x2666}, {"divide", 0xF7},
    {"eacute", 0xE9}, {"ecirc", 0xEA}, {"egrave", 0xE8}, {"empty", 0x2205}, {"emsp", 0x2003}, {"ensp", 0x2002},
    {"epsilon", 0x3B5}, {"equiv", 0x2261}, {"eta", 0x3B7}, {"eth", 0xF0}, {"euml", 0xEB}, {"euro", 0x20AC},
    {"exist", 0x2203}, {"fnof", 0x192}, {"forall", 0x2200}, {"frac12", 0xBD}, {"frac14", 0xBC}, {"frac34", 0xBE},
    {"frasl", 0x2044}, {"gamma", 0x3B3}, {"ge", 0x2265}, {"gt", 0x3E}, {"hArr", 0x21D4}, {"harr", 0x2194},
    {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xED}, {"icirc", 0xEE}, {"iexcl", 0xA1}, {"igrave", 0xEC},
    {"image", 0x2111}, {"infin", 0x221E}, {"int", 0x222B}, {"iota", 0x3B9}, {"iquest", 0xBF}, {"isin", 0x2208},
    {"iuml", 0xEF}, {"kappa", 0x3BA}, {"lArr", 0x21D0}, {"lambda", 0x3BB}, {"lang", 0x2329}, {"laquo", 0xAB},
    {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264}, {"lfloor", 0x230A}, {"lowast", 0x2217},
    {"loz", 0x25CA}, {"lrm", 0x200E}, {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"lt", 0x3C}, {"macr", 0xAF},
    {"mdash", 0x2014}, {"micro", 0xB5}, {"middot", 0xB7}, {"minus", 0x2212}, {"mu", 0x3BC}, {"nabla", 0x2207},
    {"nbsp", 0xA0}, {"ndash", 0x2013}, {"ne", 0x2260}, {"ni", 0x220B}, {"not", 0xAC}, {"notin", 0x2209},
    {"nsub", 0x2284}, {"ntilde", 0xF1}, {"nu", 0x3BD}, {"oacute", 0xF3}, {"ocirc", 0xF4}, {"oelig", 0x153},
    {"ograve", 0xF2}, {"oline", 0x203E}, {"omega", 0x3C9}, {"omicron", 0x3BF}, {"oplus", 0x2295}, {"or", 0x2228},
    {"ordf", 0xAA}, {"ordm", 0xBA}, {"oslash", 0xF8}, {"otilde", 0xF5}, {"otimes", 0x2297}, {"ouml", 0xF6},
    {"para", 0xB6}, {"part", 0x2202}, {"permil", 0x2030}, {"perp", 0x22A5}, {"phi", 0x3C6}, {"pi", 0x3C0},
    {"piv", 0x3D6}, {"plusmn", 0xB1}, {"pound", 0xA3}, {"prime", 0x2032}, {"prod", 0x220F}, {"prop", 0x221D},
    {"psi", 0x3C8}, {"quot", 0x22}, {"rArr", 0x21D2}, {"radic", 0x221A}, {"rang", 0x232A}, {"raquo", 0xBB},
    {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201D}, {"real", 0x211C}, {"reg", 0xAE}, {"rfloor", 0x230B},
    {"rho", 0x3C1}, {"rlm", 0x200F}, {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"scaron", 0x161},
    {"sdot", 0x22C5}, {"sect", 0xA7}, {"shy", 0xAD}, {"sigma", 0x3C3}, {"sigmaf", 0x3C2}, {"sim", 0x223C},
    {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283}, {"sup1", 0xB9},
    {"sup2", 0xB2}, {"sup3", 0xB3}, {"supe", 0x2287}, {"szlig", 0xDF}, {"tau", 0x3C4}, {"there4", 0x2234},
    {"theta", 0x3B8}, {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE}, {"tilde", 0x2DC}, {"times", 0xD7},
    {"trade", 0x2122}, {"uArr", 0x21D1}, {"uacute", 0xFA}, {"uarr", 0x2191}, {"ucirc", 0xFB}, {"ugrave", 0xF9},
    {"uml", 0xA8}, {"upsih", 0x3D2}, {"upsilon", 0x3C5}, {"uuml", 0xFC}, {"weierp", 0x2118}, {"xi", 0x3BE},
    {"yacute", 0xFD}, {"yen", 0xA5}, {"yuml", 0xFF}, {"zeta", 0x3B6}, {"zwj", 0x200D}, {"zwnj", 0x200C},
};

uint32_t FindHTMLEntity(std::string_view AName) {
  size_t lo = 0, hi = sizeof(kHTMLEntities) / sizeof(kHTMLEntities[0]);
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const int c = AName.compare(kHTMLEntities[mid].Name);
    if (c == 0) return kHTMLEntities[mid].Code;
    if (c < 0) hi = mid;
    else lo = mid + 1;
  }
  return 0;
}

// A text of an HTML file with its character references decoded, in one
// pass ("&amp;eacute;" gives "&eacute;"). The named ones stayed raw before:
// a title "Caf&eacute;" read "Caf&eacute;" while "Caf&#233;" read "Café".
std::string DecodeHTMLEntities(const std::string& AText) {
  if (AText.find('&') == std::string::npos) return AText;
  std::string out;
  out.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    const size_t amp = AText.find('&', i);
    if (amp == std::string::npos) {
      out.append(AText, i, std::string::npos);
      break;
    }
    out.append(AText, i, amp - i);
    // The ";" is looked for only as far as a reference reaches (the longest
    // name, "thetasym", has 8 letters; a numeric reference up to 12
    // characters), so that a text of bare "&" is not read again for each.
    const size_t semi = AText.substr(amp + 1, 13).find(';');
    if (semi == std::string::npos) {
      out += '&';
      i = amp + 1;
      continue;
    }
    const std::string_view name(AText.data() + amp + 1, semi);
    const size_t after = amp + semi + 2;  // behind the ";"
    const uint32_t code = name.empty() || name[0] == '#' ? 0 : FindHTMLEntity(name);
    if (code != 0) {
      RTFAppendUTF8(out, code);
      i = after;
      continue;
    }
    const std::string ref = AText.substr(amp, after - amp);
    const std::string decoded = DecodeXMLEntities(ref);
    if (decoded != ref) {
      out += decoded;
      i = after;
    } else {
      out += '&';
      i = amp + 1;
    }
  }
  return out;
}

std::string HTMLElementText(const TDocDOM& ADom, const std::string& ATag) {
  return Trim(DecodeHTMLEntities(ADom.GetContentByTagName(ATag, true, "")));
}

// The first ACount bytes of the file (fewer when it is shorter).
std::string FileHead(const std::string& AFileName, int64_t ACount) {
  TFileStream f(AFileName);
  std::string head(static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(ACount, f.GetSize()))), '\0');
  head.resize(static_cast<size_t>(ReadAtZeroFilled(f, 0, head.data(), static_cast<int64_t>(head.size()))));
  return head;
}

// DOCX, ODT and EPUB files are ZIP archives, whose first entry header starts
// the file. Without the check a file of another format named x.docx raised
// the archive layer's error, which ended the reading before the detection
// by content: an RTF or a PDF named x.docx gave nothing.
bool IsZipArchive(const std::string& AFileName) { return FileHead(AFileName, 4) == std::string("PK\x03\x04", 4); }

}  // namespace

// RTF escapes a text value: "\uN" is a Unicode character (a signed 16-bit
// number, negative from U+8000 on) followed by as many fallback characters
// as "\ucN" says (1 unless given) for readers without Unicode, "\'hh" is a
// byte of the document's code page, "\\", "\{" and "\}" are the
// characters themselves. Stored as they stand, a LibreOffice title "Der Titel
// é" read "Der Titel \u233\'e9", so the values are decoded here as the PDF
// reader decodes its strings. Other control words are dropped, except the
// few that stand for one character.
static std::string DecodeRTFText(const std::string& AText, int ACodePage) {
  std::string out, bytes;
  auto flushBytes = [&] {
    if (!bytes.empty()) out += TextBytesToUTF8(bytes, ACodePage);
    bytes.clear();
  };
  int32_t ucSkip = 1;
  int32_t pendingSkip = 0;  // fallback characters still to drop after \uN
  uint32_t highHalf = 0;    // a high surrogate waiting for its low half
  const size_t n = AText.size();
  size_t i = 0;
  // One "character" of the text: a plain byte, an escaped symbol, a "\'hh"
  // byte or a control word. Fallback characters after "\uN" are counted in
  // these units and dropped.
  while (i < n) {
    const char c = AText[i];
    if (c != '\\') {
      ++i;
      if (c == '\r' || c == '\n' || c == '{' || c == '}') continue;
      if (pendingSkip > 0) {
        --pendingSkip;
        continue;
      }
      flushBytes();
      out += c;
      continue;
    }
    if (i + 1 >= n) break;
    const char d = AText[i + 1];
    if (d == '\'') {
      const int hi = i + 2 < n ? RTFHexDigit(AText[i + 2]) : -1;
      const int lo = i + 3 < n ? RTFHexDigit(AText[i + 3]) : -1;
      i += (hi >= 0 && lo >= 0) ? 4 : 2;
      if (hi < 0 || lo < 0) continue;
      if (pendingSkip > 0) {
        --pendingSkip;
        continue;
      }
      bytes += static_cast<char>(hi * 16 + lo);
      continue;
    }
    if (!((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z'))) {
      // A control symbol.
      i += 2;
      if (pendingSkip > 0) {
        --pendingSkip;
        continue;
      }
      flushBytes();
      if (d == '\\' || d == '{' || d == '}') out += d;
      else if (d == '~') RTFAppendUTF8(out, 0xA0);
      else if (d == '_') RTFAppendUTF8(out, 0x2011);
      // "\-" (an optional hyphen) and anything else stand for nothing.
      continue;
    }
    // A control word: letters, an optional signed number, an optional blank.
    size_t j = i + 1;
    while (j < n && ((AText[j] >= 'a' && AText[j] <= 'z') || (AText[j] >= 'A' && AText[j] <= 'Z'))) ++j;
    const std::string word = AText.substr(i + 1, j - i - 1);
    bool hasNumber = false;
    int64_t number = 0;
    bool negative = false;
    if (j < n && AText[j] == '-' && j + 1 < n && AText[j + 1] >= '0' && AText[j + 1] <= '9') {
      negative = true;
      ++j;
    }
    while (j < n && AText[j] >= '0' && AText[j] <= '9') {
      hasNumber = true;
      if (number < 1000000) number = number * 10 + (AText[j] - '0');
      ++j;
    }
    if (negative) number = -number;
    if (j < n && AText[j] == ' ') ++j;
    i = j;
    if (word == "uc" && hasNumber) {
      ucSkip = static_cast<int32_t>(number < 0 ? 0 : (number > 16 ? 16 : number));
      continue;
    }
    if (word == "u" && hasNumber) {
      flushBytes();
      pendingSkip = 0;
      uint32_t code = static_cast<uint32_t>(number < 0 ? number + 65536 : number) & 0xFFFF;
      // A character beyond U+FFFF comes as two \u words, its surrogates.
      if (code >= 0xD800 && code <= 0xDBFF) {
        highHalf = code;
      } else if (code >= 0xDC00 && code <= 0xDFFF && highHalf) {
        RTFAppendUTF8(out, 0x10000 + ((highHalf - 0xD800) << 10) + (code - 0xDC00));
        highHalf = 0;
      } else {
        highHalf = 0;
        if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
        RTFAppendUTF8(out, code);
      }
      pendingSkip = ucSkip;
      continue;
    }
    if (pendingSkip > 0) {
      --pendingSkip;
      continue;
    }
    flushBytes();
    if (word == "tab") out += '\t';
    else if (word == "emdash") RTFAppendUTF8(out, 0x2014);
    else if (word == "endash") RTFAppendUTF8(out, 0x2013);
    else if (word == "lquote") RTFAppendUTF8(out, 0x2018);
    else if (word == "rquote") RTFAppendUTF8(out, 0x2019);
    else if (word == "ldblquote") RTFAppendUTF8(out, 0x201C);
    else if (word == "rdblquote") RTFAppendUTF8(out, 0x201D);
    else if (word == "bullet") RTFAppendUTF8(out, 0x2022);
  }
  flushBytes();
  return out;
}

TDocumentInfoFormat DetectDocumentFormat(const std::string& AFileName) {
  TFileStream f(AFileName);
  if (f.GetSize() < 10) return difUnknow;
  char b[5];
  ReadAtZeroFilled(f, 0, b, 5);
  if (std::memcmp(b, "%PDF", 4) == 0) return difPDF;
  if (std::memcmp(b, "{\\rtf", 5) == 0) return difRTF;
  return difUnknow;
}

TDocumentInfo::TDocumentInfo(const std::string& AFileName) {
  Tag = 0;
  Clear();
  if (!AFileName.empty()) ReadFromFile(AFileName);
}

void TDocumentInfo::Clear() {
  FileName.clear();
  MetaTitle.clear();
  MetaAuthor.clear();
  MetaSubject.clear();
  MetaDescription.clear();
  MetaKeywords.clear();
  MetaCreated.clear();
  MetaModified.clear();
  MetaPrinted.clear();
  MetaApplication.clear();
  MetaCreatedWith.clear();
  Language.clear();
  PageCount = ParagraphCount = WordCount = CharCountWithSpaces = CharCountWithoutSpaces = 0;
  EditingTime = Revision = 0;
  PDFVersion.clear();
  Format = difUnknow;
  Error.clear();
}

bool TDocumentInfo::ReadByFormat(TDocumentInfoFormat AFormat, const std::string& AFileName) {
  bool r = false;
  switch (AFormat) {
    case difPDF: r = ReadPDF(AFileName); break;
    case difRTF: r = ReadRTF(AFileName); break;
    case difDOCX: r = ReadDOCX(AFileName); break;
    case difODT: r = ReadODT(AFileName); break;
    case difDOC: r = ReadDOC(AFileName); break;
    case difHTML: r = ReadHTML(AFileName); break;
    case difEPUB: r = ReadEPUB(AFileName); break;
    default: break;
  }
  if (r) Format = AFormat;
  return r;
}

bool TDocumentInfo::ReadFromFile(const std::string& AFileName) {
  Clear();
  std::string ext = GetFileExtension(AFileName);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (!MediaFileExists(AFileName)) return false;
  FileName = AFileName;
  bool result = false;
  try {
    TDocumentInfoFormat byExt = difUnknow;
    if (ext == "RTF") byExt = difRTF;
    else if (ext == "PDF") byExt = difPDF;
    else if (ext == "ODT") byExt = difODT;
    else if (ext == "HTML" || ext == "HTM") byExt = difHTML;
    else if (ext == "EPUB") byExt = difEPUB;
    else if (ext == "DOCX") byExt = difDOCX;
    else if (ext == "DOC") byExt = difDOC;
    if (byExt != difUnknow) result = ReadByFormat(byExt, AFileName);
    if (!result) result = ReadByFormat(DetectDocumentFormat(AFileName), AFileName);
    // A file no reader recognised keeps nothing a reader copied before it
    // refused the file.
    if (!result && Format == difUnknow) {
      Clear();
      FileName = AFileName;
    }
  } catch (const std::exception& e) {
    Error = MediaExceptionErrorText(e);
    result = false;
  }
  return result;
}

bool TDocumentInfo::ReadPDF(const std::string& AFileName) {
  if (MediaFileExists(AFileName)) {
    Clear();
    FileName = AFileName;
  }
  TDocumentInfoPDF pdf("", true);
  if (!pdf.ReadFromFile(AFileName)) return false;
  PageCount = pdf.PageCount;
  MetaApplication = pdf.MetaApplication;
  MetaAuthor = pdf.MetaAuthor;
  MetaCreated = pdf.MetaCreated;
  MetaKeywords = pdf.MetaKeywords;
  MetaModified = pdf.MetaModified;
  MetaTitle = pdf.MetaTitle;
  MetaSubject = pdf.MetaSubject;
  MetaCreatedWith = pdf.MetaCreatedWith;
  PDFVersion = pdf.PDFVersion;
  Language.clear();
  return true;
}

bool TDocumentInfo::ReadRTF(const std::string& AFileName) {
  std::string text = LoadTextFile(AFileName);
  // A file that does not start as RTF is none: that is a failure, so that the
  // detection by content runs (a PDF named x.rtf was reported as an RTF
  // without any value, and its pages were never counted).
  if (text.rfind("{\\rtf", 0) != 0) return false;
  // The code page of the "\\'hh" bytes: the header's \\ansicpgN, else
  // Windows-1252 (the default of the format).
  int codePage = 1252;
  const size_t cpg = text.find("\\ansicpg");
  if (cpg != std::string::npos) {
    int32_t v = 0;
    size_t k = cpg + 8, e = k;
    while (e < text.size() && e < k + 6 && text[e] >= '0' && text[e] <= '9') ++e;
    if (e > k && TryStrToInt(text.substr(k, e - k), v) && v > 0) codePage = v;
  }
  const size_t info = text.find("{\\info");
  if (info != std::string::npos) text = text.substr(info);
  // Braces written as text are escaped ("\{", "\}", and "\\" for a
  // backslash): they neither end the info group nor start a new entry, so a
  // description "{brace}" keeps its braces and the entries behind it.
  auto escapedAt = [&text](size_t APos) {
    size_t backslashes = 0;
    while (APos > backslashes && text[APos - 1 - backslashes] == '\\') ++backslashes;
    return backslashes % 2 == 1;
  };
  size_t close = text.find("}}");
  while (close != std::string::npos && escapedAt(close)) close = text.find("}}", close + 1);
  text = close != std::string::npos ? text.substr(0, close + 2) : text.substr(0, 1);

  TStrArray pieces;
  size_t from = 0;
  for (size_t k = 0; k < text.size(); ++k)
    if (text[k] == '{' && !escapedAt(k)) {
      pieces.push_back(text.substr(from, k - from));
      from = k + 1;
    }
  pieces.push_back(text.substr(from));
  const TCharSet edge(" \\}");
  for (const std::string& raw : pieces) {
    const std::string piece = TrimCharSet(raw, edge);
    const size_t blank = piece.find(' ');
    if (blank != std::string::npos) {
      const std::string key = Trim(piece.substr(0, blank));
      // The value runs from behind the keyword's blank to the end of its
      // group (the first unescaped "}"), and is decoded from the RTF escapes.
      size_t vs = raw.find(key);
      vs = vs == std::string::npos ? 0 : raw.find(' ', vs + key.size());
      std::string rawValue = vs == std::string::npos ? "" : raw.substr(vs + 1);
      for (size_t k = 0; k < rawValue.size(); ++k)
        if (rawValue[k] == '}') {
          size_t b = 0;
          while (k > b && rawValue[k - 1 - b] == '\\') ++b;
          if (b % 2 == 0) {
            rawValue.resize(k);
            break;
          }
        }
      const std::string value = Trim(DecodeRTFText(rawValue, codePage));
      if (key == "title") MetaTitle = value;
      else if (key == "subject") MetaSubject = value;
      else if (key == "keywords") MetaKeywords = value;
      else if (key == "doccomm") MetaDescription = value;
      else if (key == "author") MetaAuthor = value;
      continue;
    }
    const size_t bs = piece.find('\\');
    if (bs != std::string::npos) {
      const std::string key = Trim(piece.substr(0, bs));
      const std::string value = Trim(piece.substr(bs + 1));
      if (key == "revtim") MetaModified = value;
      else if (key == "printim") MetaPrinted = value;
      else if (key == "creatim") MetaCreated = value;
      continue;
    }
    if (piece.size() < 2) continue;
    size_t digit = 1;
    while (digit < piece.size() && !(piece[digit] >= '0' && piece[digit] <= '9')) ++digit;
    if (digit >= piece.size()) continue;
    const std::string key = Trim(piece.substr(0, digit));
    const int32_t number = RTFNumber(piece.substr(digit));
    if (key == "version") Revision = number;
    else if (key == "nofwords") WordCount = number;
    else if (key == "nofpages") PageCount = number;
    else if (key == "nofcharsws") CharCountWithSpaces = number;
    else if (key == "nofchars") CharCountWithoutSpaces = number;
    else if (key == "edmins") EditingTime = MinutesToSeconds(number);
  }
  return true;
}

bool TDocumentInfo::ReadDOCX(const std::string& AFileName) {
  if (!IsZipArchive(AFileName)) return false;
  bool result = false;
  std::string core;
  {
    TZipFileExtractor zip(AFileName);
    core = zip.GetFileContent("docProps/core.xml");
  }
  if (!core.empty()) {
    TDocDOM dom;
    dom.LoadFromString(core);
    MetaTitle = ElementText(dom, "dc:title");
    MetaAuthor = ElementText(dom, "dc:creator");
    MetaSubject = ElementText(dom, "dc:subject");
    MetaDescription = ElementText(dom, "dc:description");
    MetaCreated = ElementText(dom, "dcterms:created");
    MetaModified = ElementText(dom, "dcterms:modified");
    MetaPrinted = ElementText(dom, "cp:lastPrinted");
    MetaKeywords = ElementText(dom, "cp:keywords");
    Revision = dom.GetIntegerByTagName("cp:revision", 0);
    result = true;
  }
  std::string app;
  {
    TZipFileExtractor zip(AFileName);
    app = zip.GetFileContent("docProps/app.xml");
  }
  if (!app.empty()) {
    TDocDOM dom;
    dom.LoadFromString(app);
    MetaApplication = ElementText(dom, "Application");
    MetaCreatedWith = MetaApplication;
    PageCount = dom.GetIntegerByTagName("Pages", 0);
    ParagraphCount = dom.GetIntegerByTagName("Paragraphs", 0);
    WordCount = dom.GetIntegerByTagName("Words", 0);
    CharCountWithSpaces = dom.GetIntegerByTagName("CharactersWithSpaces", 0);
    CharCountWithoutSpaces = dom.GetIntegerByTagName("Characters", 0);
    EditingTime = MinutesToSeconds(dom.GetIntegerByTagName("TotalTime", 0));
    result = true;
  }
  return result;
}

bool TDocumentInfo::ReadODT(const std::string& AFileName) {
  if (!IsZipArchive(AFileName)) return false;
  std::string meta;
  {
    TZipFileExtractor zip(AFileName);
    meta = zip.GetFileContent("meta.xml");
  }
  if (meta.empty()) return false;
  TDocDOM dom;
  dom.LoadFromString(meta);
  MetaTitle = ElementText(dom, "dc:title");
  MetaKeywords = ElementText(dom, "meta:keyword");
  MetaCreated = ElementText(dom, "meta:creation-date");
  MetaModified = ElementText(dom, "dc:date");
  MetaPrinted = ElementText(dom, "meta:print-date");
  MetaSubject = ElementText(dom, "dc:subject");
  MetaDescription = ElementText(dom, "dc:description");
  MetaAuthor = ElementText(dom, "dc:creator");
  MetaApplication = ElementText(dom, "meta:generator");
  MetaCreatedWith = MetaApplication;
  Language = ElementText(dom, "dc:language");
  Revision = dom.GetIntegerByTagName("meta:editing-cycles", 0);
  if (TDOMNode* stat = dom.FindNodeByTagName("meta:document-statistic")) {
    PageCount = stat->GetAttributeAsInteger("meta:page-count", 0);
    ParagraphCount = stat->GetAttributeAsInteger("meta:paragraph-count", 0);
    WordCount = stat->GetAttributeAsInteger("meta:word-count", 0);
    CharCountWithSpaces = stat->GetAttributeAsInteger("meta:character-count", 0);
    CharCountWithoutSpaces = stat->GetAttributeAsInteger("meta:non-whitespace-character-count", 0);
  }
  return true;
}

bool TDocumentInfo::ReadEPUB(const std::string& AFileName) {
  if (!IsZipArchive(AFileName)) return false;
  TZipFileExtractor zip(AFileName);
  const std::string container = zip.GetFileContent("META-INF/container.xml");
  if (container.empty()) return false;
  std::string path;
  {
    TDocDOM dom;
    dom.LoadFromString(container);
    path = dom.GetAttributeBySelector("rootfile", "full-path", false, "");
  }
  if (path.empty()) return false;
  path = StrReplace(path, "\\", "/");
  const std::string package = zip.GetFileContent(path);
  if (package.empty()) return false;
  TDocDOM dom;
  dom.LoadFromString(package);
  if (!dom.FindNodeByTagName("metadata")) return false;
  MetaTitle = ElementText(dom, "dc:title");
  MetaAuthor = ElementText(dom, "dc:creator");
  MetaSubject = ElementText(dom, "dc:subject");
  MetaDescription = ElementText(dom, "dc:description");
  Language = ElementText(dom, "dc:language");
  PageCount = StrToIntDef(Trim(dom.GetContentBySelector("meta[property=schema:numberOfPages]", true, "")), 0);
  if (MetaDescription.empty()) MetaDescription = ElementText(dom, "description");
  return true;
}

bool TDocumentInfo::ReadHTML(const std::string& AFileName) {
  // An HTML file names one of its structure elements in its first 64 KB (the
  // document type, html, head, body, title or meta). A file without any was
  // read as HTML all the same: a PDF, a DOCX or a text file named x.html gave
  // True, one page and nothing else, and the detection by content never ran.
  {
    std::string head = FileHead(AFileName, 65536);
    const bool utf16 = head.size() >= 2 && ((head[0] == '\xFF' && head[1] == '\xFE') ||
                                            (head[0] == '\xFE' && head[1] == '\xFF'));
    if (utf16) head.erase(std::remove(head.begin(), head.end(), '\0'), head.end());
    for (char& c : head)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // A name ends at a blank, ">" or "/" ("<metadata>" is none of them).
    auto hasTag = [&head](const std::string& ATag) {
      for (size_t at = head.find(ATag); at != std::string::npos; at = head.find(ATag, at + 1)) {
        const size_t end = at + ATag.size();
        if (end >= head.size()) return false;
        const char c = head[end];
        if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') return true;
      }
      return false;
    };
    bool markup = false;
    for (const char* tag : {"<!doctype html", "<html", "<head", "<body", "<title", "<meta"})
      if (hasTag(tag)) markup = true;
    if (!markup) return false;
  }
  TDocDOM dom;
  // The tree load reports a file it cannot read: nothing was read then.
  if (!dom.LoadFromFile(AFileName)) return false;
  PageCount = 1;
  MetaTitle = HTMLElementText(dom, "title");
  Language = dom.GetAttributeBySelector("html", "lang", false, "");
  TDOMNodeArray metas;
  dom.FindNodesByTagName(metas, "meta", true);
  for (TDOMNode* node : metas) {
    const std::string name = node->GetAttribute("name");
    const std::string content = Trim(DecodeHTMLEntities(node->GetAttribute("content")));
    if (name.empty() || content.empty()) continue;
    if (name == "last-modified") MetaModified = content;
    else if (name == "keywords") MetaKeywords = content;
    else if (name == "description") MetaDescription = content;
    else if (name == "author") MetaAuthor = content;
    else if (name == "dc.creator") {
      if (MetaAuthor.empty()) MetaAuthor = content;
    } else if (name == "application-name") MetaApplication = content;
  }
  return true;
}

// A Word file of the binary format is a compound file, whose 8-byte
// signature starts it; nothing more is read from it. Any file used to read as
// DOC: an RTF named x.doc (as word processors save them) gave DOC with
// nothing, where the detection by content reads it as RTF.
bool TDocumentInfo::ReadDOC(const std::string& AFileName) {
  return FileHead(AFileName, 8) == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}
