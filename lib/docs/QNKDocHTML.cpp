#include "QNKDocHTML.h"

#include <cstdio>

#include "QNKBasic.h"
#include "QNKDocXML.h"
#include "QNKTextFiles.h"

namespace {

std::string Num(double AValue, const char* AUnit) { return FloatToStrWithUnit(AValue, AUnit, '.'); }

// Nested tables are written by recursion; a cell whose section holds its own
// table again is cut off at this depth so that a cycle of hand-made entries
// cannot exhaust the stack.
constexpr int kMaxTableDepth = 64;

// A style name as one class token, read character by character: white
// space would split it into several classes, so white space and the other
// control characters are written as "_" and two hex digits, and "_" itself
// doubled, so that two style names never make one class ("a b" gives
// "a_20b", "a_b" gives "a__b"). A byte that begins no well-formed UTF-8
// character is written the same way ("a\xFF" gives "a_FF"): it used to be
// kept and only later turned into a blank, which split the class ("a ") so
// that no selector matched it, and made "a\xFE" the same class. An empty
// name gives "_". A name without any of these stays as it is.
std::string ClassToken(const std::string& AName) {
  if (AName.empty()) return "_";
  std::string s;
  s.reserve(AName.size());
  for (size_t i = 0; i < AName.size();) {
    const auto b = static_cast<unsigned char>(AName[i]);
    const size_t len = UTF8WellFormedLen(AName, i);
    if (b == '_') {
      s += "__";
    } else if (len == 0 || b < 0x20 || b == 0x7F || b == ' ') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "_%02X", b);
      s += buf;
    } else {
      s.append(AName, i, len);
      i += len;
      continue;
    }
    ++i;
  }
  return s;
}

// A class token as a CSS class selector (without the dot): everything but
// letters, digits, "-", "_" and non-ASCII characters is escaped, and so is a
// digit that would start the identifier: a leading digit, a digit after a
// leading "-" (".-9" is no identifier; ".-\39 " is) and a lone "-". Inside
// the style element no "<" can remain, so the element cannot be ended early.
std::string CSSIdent(const std::string& AName) {
  const std::string name = RepairUTF8(AName);
  std::string s;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    const bool starts = i == 0 || (i == 1 && name[0] == '-');
    const bool plain = b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' ||
                       (b == '-' && name.size() > 1) || (b >= '0' && b <= '9' && !starts);
    if (plain) {
      s.push_back(static_cast<char>(b));
    } else if (b < 0x20 || b == 0x7F || b == '<' || (b >= '0' && b <= '9')) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%X ", b);
      s += buf;
    } else {
      s.push_back('\\');
      s.push_back(static_cast<char>(b));
    }
  }
  return s;
}

// A font name as a CSS string in double quotes: quote, backslash, "<" and
// line breaks as escapes.
std::string CSSString(const std::string& AText) {
  const std::string text = RepairUTF8(AText);
  std::string s = "\"";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      s.push_back('\\');
      s.push_back(c);
    } else if (c == '<' || b < 0x20 || b == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%X ", b);
      s += buf;
    } else {
      s.push_back(c);
    }
  }
  return s + "\"";
}

}  // namespace

namespace {

// The label of a code page that browsers read a page in, in upper case;
// nullptr for one they do not (UTF-7 and UTF-32, which HTML user agents must
// not support, code page 437, which they do not know, and unknown ids). The
// Windows code pages and GB18030 take their registered names, which browsers
// know, and not the short names of the code-page table (WIN-1252, GB-18030),
// which they do not.
const char* BrowserCharsetLabel(int32_t ACodePage) {
  switch (ACodePage) {
    case 0: return "US-ASCII";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 1250: return "WINDOWS-1250";
    case 1251: return "WINDOWS-1251";
    case 1252: return "WINDOWS-1252";
    case 1253: return "WINDOWS-1253";
    case 54936: return "GB18030";
    case 65001:
    case 65002: return "UTF-8";
    case 88591: return "ISO-8859-1";
    case 88592: return "ISO-8859-2";
    default: return nullptr;
  }
}

bool IsSingleByteCodePage(int32_t ACodePage) {
  return ACodePage == 0 || (ACodePage >= 1250 && ACodePage <= 1253) || ACodePage == 88591 || ACodePage == 88592;
}

}  // namespace

int32_t HTMLWriteCodePage(int32_t ACodePage, const std::string& APage) {
  if (!BrowserCharsetLabel(ACodePage)) return 65001;
  // Only when the text layer really writes GB18030; otherwise the bytes
  // are UTF-8 and must be labelled so.
  if (ACodePage == 54936) return UTF8ToTextBytes("\xE4\xB8\xAD", 54936, false) != "\xE4\xB8\xAD" ? 54936 : 65001;
  if (IsSingleByteCodePage(ACodePage)) {
    TStrArray missing;
    if (!FindUnencodableChars(ACodePage, APage, missing, 1)) return 65001;
  }
  return ACodePage;
}

std::string HTMLCharsetLabel(int32_t AWriteCodePage) {
  const char* label = BrowserCharsetLabel(AWriteCodePage);
  return label ? label : "UTF-8";
}

std::string EscapeHTMLText(const std::string& AText) {
  if (AText.empty()) return AText;
  std::string s = AText;
  if (s.find('&') != std::string::npos) s = StrReplace(s, "&", "&amp;");
  if (s.find('<') != std::string::npos) s = StrReplace(s, "<", "&lt;");
  if (s.find('>') != std::string::npos) s = StrReplace(s, ">", "&gt;");
  if (s.find('\'') != std::string::npos) s = StrReplace(s, "'", "&apos;");
  if (s.find('"') != std::string::npos) s = StrReplace(s, "\"", "&quot;");
  return RepairUTF8(s);
}

TDocHTML::TDocHTML() {
  DocumentCreator = DocCreatorText(" HTML Creator");
  DocumentLastModifiedBy = DocumentCreator;
  WriteBOM = false;
  Encoding = 65001;
  LineEndingHTML.clear();
  SetPageMargins(0.7, 0.7, 0.7, 0.7);
}

TDocHTML::~TDocHTML() = default;

bool TDocHTML::SaveToFile(const std::string& AFileName) {
  int32_t cp = 65001;
  const std::string page = BuildPage(cp);
  // A UTF-16 page is recognised by its byte-order mark alone.
  const bool bom = WriteBOM || cp == 1200 || cp == 1201;
  return SaveTextFile(page, AFileName, cp, bom, false, NotGivenStr());
}

int32_t TDocHTML::WriteCodePage() const {
  if (!IsSingleByteCodePage(Encoding)) return HTMLWriteCodePage(Encoding, std::string());
  int32_t cp = 65001;
  BuildPage(cp);
  return cp;
}

std::string TDocHTML::GetHeadHTML() const { return HeadHTML(HTMLCharsetLabel(WriteCodePage())); }

std::string TDocHTML::HeadHTML(const std::string& ALabel) const {
  std::string s = "<meta charset=\"" + ALabel + "\">" + LineEndingHTML;
  // The title is text: escaped like paragraph text, so that "<" or "&" in it
  // cannot end the element or start markup.
  if (!DocumentTitle.empty()) s += "<title>" + EscapeHTMLText(DocumentTitle) + "</title>" + LineEndingHTML;
  s += "<style type=\"text/css\">" + GetCSS() + "</style>";
  return s;
}

std::string TDocHTML::GetCSS() const {
  const std::string& le = LineEndingHTML;
  const TDocParagraphStyle& st = Page().Style();
  std::string s = "*{margin:0px;padding:0px;border:0px;}";
  s += "body{padding:" + Num(PageMarginTop, "cm") + " " + Num(GetPageMarginRight(), "cm") + " " +
       Num(PageMarginBottom, "cm") + " " + Num(GetPageMarginLeft(), "cm") + ";";
  s += "color:#" + st.GetTextColorHEX() + ";";
  s += "background-color:#" + st.GetBackgroundColorHEX() + ";";
  s += "}" + le;
  s += "p,table{font-family:" + CSSString(st.GetFontName()) + ";font-size:" + Num(st.FontSize, "pt") + "}" + le;
  for (int level = 1; level <= 6; ++level) {
    const TDocParagraphStyle& h = Page().Heading(level);
    s += "h" + std::to_string(level) + "{font-family:" + CSSString(h.GetFontName()) + ";font-size:" +
         Num(h.FontSize, "pt") + "}" + le;
  }
  for (int32_t i = 0; i < Styles().GetCount(); ++i) {
    const TDocParagraphStyle& ps = *Styles().GetStyle(i);
    s += "." + CSSIdent(ClassToken(ps.StyleName)) + "{" + GetStyleCSS(ps) + "}" + le;
  }
  return s;
}

std::string TDocHTML::GetStyleCSS(const TDocParagraphStyle& AStyle) const {
  std::string s = "font-family:" + CSSString(AStyle.GetFontName()) + ";";
  s += "font-size:" + Num(AStyle.FontSize, "pt") + ";";
  s += "color:#" + AStyle.GetTextColorHEX() + ";";
  if (AStyle.GetTextBackgroundColorID() != 1) s += "background-color:#" + AStyle.GetTextBackgroundColorHEX() + ";";
  if (AStyle.FontBold) s += "font-weight:bold;";
  if (AStyle.FontItalic) s += "font-style:italic;";
  if (AStyle.FontUnderline) s += "text-decoration:underline;";
  if (AStyle.FontStrikeThrough) s += "text-decoration:line-through;";
  switch (AStyle.TextAlignmentHorz) {
    case docAlignHorzLeft: s += "text-align:left;"; break;
    case docAlignHorzRight: s += "text-align:right;"; break;
    case docAlignHorzCenter: s += "text-align:center;"; break;
    case docAlignHorzJustify: s += "text-align:justify;"; break;
    default: break;
  }
  if (AStyle.MarginTop != 0) s += "padding-top:" + Num(AStyle.MarginTop, "cm") + ";";
  if (AStyle.MarginBottom != 0) s += "padding-bottom:" + Num(AStyle.MarginBottom, "cm") + ";";
  if (AStyle.MarginLeft != 0) s += "padding-left:" + Num(AStyle.MarginLeft, "cm") + ";";
  if (AStyle.MarginRight != 0) s += "padding-right:" + Num(AStyle.MarginRight, "cm") + ";";
  return s;
}

std::string TDocHTML::GetBodyHTML() const { return GetSectionHTML(Page()); }

namespace {

// Appends to one output text, so that a large table is not copied once per
// level of nesting.
struct THTMLSectionWriter {
  const TDocHTML& Doc;
  std::string& Out;
  int Depth = 0;

  void Section(const TDocumentSection& ASection) {
    const std::string& le = Doc.LineEndingHTML;
    std::string& s = Out;
    const TDocContents& contents = ASection.Contents();
    for (size_t index = 0; index < contents.size(); ++index) {
      const TDocContent& e = contents[index];
      switch (e.Kind) {
        case dcText:
          s += EscapeHTMLText(e.Text);
          break;
        case dcRawMarkup: s += e.Text; break;
        case dcParagraph: {
          const TDocParagraphStyle* ps = e.Param == -1 ? nullptr : Doc.Styles().GetStyle(e.Param);
          // An index that names no style is written as a paragraph of the
          // default style.
          if (ps)
            s += "<p class=\"" + EscapeHTMLText(ClassToken(ps->StyleName)) + "\">";
          else
            s += "<p>";
          s += EscapeHTMLText(e.Text) + "</p>" + le;
          break;
        }
        case dcHeading1: case dcHeading2: case dcHeading3:
        case dcHeading4: case dcHeading5: case dcHeading6: {
          const std::string n = std::to_string(e.Kind - dcHeading1 + 1);
          s += "<h" + n + ">" + EscapeHTMLText(e.Text) + "</h" + n + ">" + le;
          break;
        }
        case dcLineBreak: s += "<br>"; break;
        case dcPageBreak: s += "<p></p>"; break;
        case dcParagraphStart: s += "<p>"; break;
        case dcParagraphEnd: s += "</p>"; break;
        case dcBold: s += e.Param == 1 ? "<b>" : "</b>"; break;
        case dcItalic: s += e.Param == 1 ? "<i>" : "</i>"; break;
        case dcUnderline: s += e.Param == 1 ? "<u>" : "</u>"; break;
        case dcStrikeThrough: s += e.Param == 1 ? "<strike>" : "</strike>"; break;
        case dcTable: {
          const TDocTable* t = ASection.Tables().GetTable(e.Param);
          if (t) Table(*t);
          break;
        }
        default: break;
      }
    }
  }

  void Table(const TDocTable& ATable) {
    if (Depth >= kMaxTableDepth) return;
    ++Depth;
    std::string& s = Out;
    s += "<table style=\"width:100%\">";
    for (int32_t r = 0; r < ATable.GetRowCount(); ++r) {
      s += "<tr>";
      for (int32_t c = 0; c < ATable.GetColumnCount(); ++c) {
        s += "<td>";
        // A cell that holds only the text it was filled with is written
        // from that text, without building the cell.
        if (const std::string* text = ATable.UnbuiltCellText(r, c))
          s += EscapeHTMLText(*text);
        else if (const TDocTableCell* cell = ATable.GetCell(r, c))
          Section(cell->Section());
        s += "</td>";
      }
      s += "</tr>";
    }
    s += "</table>";
    --Depth;
  }
};

}  // namespace

std::string TDocHTML::GetSectionHTML(const TDocumentSection& ASection) const {
  std::string s;
  THTMLSectionWriter w{*this, s};
  w.Section(ASection);
  return s;
}

std::string TDocHTML::GetTableHTML(const TDocTable& ATable) const {
  std::string s;
  THTMLSectionWriter w{*this, s};
  w.Table(ATable);
  return s;
}

std::string TDocHTML::GetHTML() const {
  int32_t cp = 65001;
  return BuildPage(cp);
}

std::string TDocHTML::BuildPage(int32_t& ACodePage) const {
  // The page is built with the label of Encoding; when its text does not fit
  // into that code page, it is written as UTF-8 and the label says so. The
  // label is the first text of the head, so it is found at once.
  ACodePage = HTMLWriteCodePage(Encoding, std::string());
  const std::string label = HTMLCharsetLabel(ACodePage);
  const std::string& le = LineEndingHTML;
  std::string s;
  s += "<!DOCTYPE html>" + le;
  s += "<html>" + le;
  s += "<head>" + le + HeadHTML(label) + le + "</head>" + le;
  s += "<body>" + le;
  THTMLSectionWriter w{*this, s};
  w.Section(Page());  // the body, written in place
  s += le + "</body>" + le;
  s += "</html>" + le;
  if (IsSingleByteCodePage(ACodePage)) {
    ACodePage = HTMLWriteCodePage(ACodePage, s);
    const std::string fitted = HTMLCharsetLabel(ACodePage);
    if (fitted != label) {
      static const std::string kMeta = "<meta charset=\"";
      const size_t at = s.find(kMeta) + kMeta.size();
      s.replace(at, label.size(), fitted);
    }
  }
  return s;
}
