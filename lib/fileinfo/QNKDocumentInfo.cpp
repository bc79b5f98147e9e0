#include "QNKDocumentInfo.h"

#include <cstring>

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
  TDocDOM dom;
  dom.LoadFromFile(AFileName);
  PageCount = 1;
  MetaTitle = ElementText(dom, "title");
  Language = dom.GetAttributeBySelector("html", "lang", false, "");
  TDOMNodeArray metas;
  dom.FindNodesByTagName(metas, "meta", true);
  for (TDOMNode* node : metas) {
    const std::string name = node->GetAttribute("name");
    const std::string content = Trim(DecodeXMLEntities(node->GetAttribute("content")));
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

bool TDocumentInfo::ReadDOC(const std::string& /*AFileName*/) { return true; }
