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

// A style name as one class token: blanks and other white space would split
// it into several classes.
std::string ClassToken(const std::string& AName) {
  std::string s = AName;
  for (char& c : s)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') c = '_';
  return s;
}

// A class token as a CSS class selector (without the dot): everything but
// letters, digits, "-", "_" and non-ASCII characters is escaped, and so is a
// leading digit. Inside the style element no "<" can remain, so the element
// cannot be ended early.
std::string CSSIdent(const std::string& AName) {
  const std::string name = RepairUTF8(AName);
  std::string s;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    const bool plain = b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == '-' ||
                       (b >= '0' && b <= '9' && i > 0);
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

int32_t HTMLWriteCodePage(int32_t ACodePage) {
  switch (ACodePage) {
    case 1200:
    case 1201:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 88591:
    case 88592:
      return ACodePage;
    case 54936:
      // Only when the text layer really writes GB18030; otherwise the bytes
      // are UTF-8 and must be labelled so.
      return UTF8ToTextBytes("\xE4\xB8\xAD", 54936, false) != "\xE4\xB8\xAD" ? 54936 : 65001;
    default:
      // UTF-7, UTF-32 and code page 437 have no label that browsers honour
      // (UTF-7 is refused for safety): the page is written as UTF-8.
      return 65001;
  }
}

std::string HTMLCharsetLabel(int32_t ACodePage) {
  switch (HTMLWriteCodePage(ACodePage)) {
    case 1200: return "utf-16le";
    case 1201: return "utf-16be";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1252: return "windows-1252";
    case 1253: return "windows-1253";
    case 88591: return "iso-8859-1";
    case 88592: return "iso-8859-2";
    case 54936: return "gb18030";
    default: return "utf-8";
  }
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

std::string HTMLTextKeepingBlanks(const std::string& AText) {
  const std::string s = EscapeHTMLText(AText);
  if (s.find(' ') == std::string::npos) return s;
  // A browser shows a run of blanks as one and drops blanks at the start
  // and end of a paragraph or cell: those blanks are written as no-break
  // spaces, which it shows one by one. A single blank between other
  // characters stays a blank, where a line may break.
  std::string out;
  out.reserve(s.size() + 16);
  for (size_t i = 0; i < s.size();) {
    if (s[i] != ' ') {
      out.push_back(s[i++]);
      continue;
    }
    size_t j = i;
    while (j < s.size() && s[j] == ' ') ++j;
    if (j - i == 1 && i > 0 && j < s.size())
      out.push_back(' ');
    else
      for (size_t k = i; k < j; ++k) out += "&nbsp;";
    i = j;
  }
  return out;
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
  const int32_t cp = HTMLWriteCodePage(Encoding);
  // A UTF-16 page is recognised by its byte-order mark alone.
  const bool bom = WriteBOM || cp == 1200 || cp == 1201;
  return SaveTextFile(GetHTML(), AFileName, cp, bom, false, NotGivenStr());
}

std::string TDocHTML::GetHeadHTML() const {
  std::string s = "<meta charset=\"" + HTMLCharsetLabel(Encoding) + "\">" + LineEndingHTML;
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
    for (const TDocContent& e : ASection.Contents()) {
      switch (e.Kind) {
        case dcText: s += HTMLTextKeepingBlanks(e.Text); break;
        case dcRawMarkup: s += e.Text; break;
        case dcParagraph: {
          const TDocParagraphStyle* ps = e.Param == -1 ? nullptr : Doc.Styles().GetStyle(e.Param);
          // An index that names no style is written as a paragraph of the
          // default style.
          if (ps)
            s += "<p class=\"" + EscapeHTMLText(ClassToken(ps->StyleName)) + "\">";
          else
            s += "<p>";
          s += HTMLTextKeepingBlanks(e.Text) + "</p>" + le;
          break;
        }
        case dcHeading1: case dcHeading2: case dcHeading3:
        case dcHeading4: case dcHeading5: case dcHeading6: {
          const std::string n = std::to_string(e.Kind - dcHeading1 + 1);
          s += "<h" + n + ">" + HTMLTextKeepingBlanks(e.Text) + "</h" + n + ">" + le;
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
          s += HTMLTextKeepingBlanks(*text);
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
  const std::string& le = LineEndingHTML;
  std::string s;
  s += "<!DOCTYPE html>" + le;
  s += "<html>" + le;
  s += "<head>" + le + GetHeadHTML() + le + "</head>" + le;
  s += "<body>" + le;
  THTMLSectionWriter w{*this, s};
  w.Section(Page());  // the body, written in place
  s += le + "</body>" + le;
  s += "</html>" + le;
  return s;
}
