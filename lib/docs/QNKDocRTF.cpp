#include "QNKDocRTF.h"

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "QNKBasic.h"
#include "QNKTextFiles.h"

namespace {

constexpr const char* LF = "\n";
// Text boxes and tables nest through their sections; a deeper nesting is cut
// off so that hand-made content cannot exhaust the stack.
constexpr int kMaxNesting = 64;

std::string Twips(double ACm) { return CmToTwipsStr(ACm); }

// Nearest integer, ties to even (the default rounding mode).
int64_t RoundEven(double AValue) {
  if (!std::isfinite(AValue)) return 0;
  if (AValue >= 9.2e18) return INT64_MAX;
  if (AValue <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(std::nearbyint(AValue));
}

// Decodes one well-formed UTF-8 sequence at APos. Returns its length and sets
// ACode; 0 when the bytes there form no well-formed sequence. An overlong
// form decodes to 0.
size_t DecodeUTF8(const std::string& AText, size_t APos, uint32_t& ACode) {
  const unsigned char b0 = static_cast<unsigned char>(AText[APos]);
  size_t len;
  uint32_t cp;
  uint32_t minimum;
  if (b0 < 0x80) {
    ACode = b0;
    return 1;
  } else if (b0 >= 0xC0 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF7) {
    len = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (APos + len > AText.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char b = static_cast<unsigned char>(AText[APos + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum) {
    ACode = 0;  // overlong
    return len;
  }
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  ACode = cp;
  return len;
}

// Whether the escaping of text runs changes a font name by the characters
// it escapes: a backslash, a byte at or above 128, or a NUL (where the text
// ends). Such a name is written in the code-page-936 form.
bool EscapingChangesFontName(const std::string& AName) {
  for (const char c : AName)
    if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// Any other font name is written as it is, blanks included (LibreOffice
// loses a font whose name holds a group such as "{ }"), but with its braces
// escaped and ";" as a hexadecimal escape: an unescaped brace or ";" would
// end the entry early and break the font table.
std::string PlainFontNameToRTF(const std::string& AName) {
  std::string s;
  for (const char c : AName) {
    if (c == '{' || c == '}') s += '\\';
    if (c == ';')
      s += "\\'3b";
    else
      s += c;
  }
  return s;
}

}  // namespace

std::string TextToRTF(const std::string& AText) {
  std::string s;
  if (AText.empty()) return s;
  s.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    uint32_t cp;
    size_t len = DecodeUTF8(AText, i, cp);
    if (len == 0) {
      cp = static_cast<unsigned char>(AText[i]);
      len = 1;
    }
    i += len;
    if (cp == 0) break;
    if (cp >= 128) {
      // The number of \u is the character's value, at least four digits.
      auto unit = [&s](uint32_t AUnit) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "\\u%04u?", static_cast<unsigned>(AUnit));
        s += buf;
      };
      if (cp > 0xFFFF) {
        // Beyond U+FFFF the surrogate pair: readers take a \u number as one
        // UTF-16 unit, and LibreOffice shows "\u128512?" as its fallback "?",
        // so the character itself would be lost.
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        unit(cp);
      }
    } else if (cp == ' ' && ((i < AText.size() && AText[i] == ' ') || (i >= 2 && AText[i - 2] == ' '))) {
      // Blanks of a run each in a group of their own: LibreOffice's RTF
      // import reads a run of blanks in the text as alternating narrow
      // spaces (U+2006) and blanks, a blank in a group of its own as a blank.
      s += "{ }";
    } else if (cp == '\\' || cp == '{' || cp == '}') {
      // Braces as well: a brace of the text would open or close a group.
      s += '\\';
      s += static_cast<char>(cp);
    } else {
      s += static_cast<char>(cp);
    }
  }
  return s;
}

std::string TextToRTFHexCP936(const std::string& AText) {
  std::string bytes;
  iconv_t cd = iconv_open("CP936", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    bytes = AText;
  } else {
    // Character by character, so that a character the code page cannot hold
    // becomes "?" and the rest still converts.
    size_t i = 0;
    while (i < AText.size()) {
      uint32_t cp;
      size_t len = DecodeUTF8(AText, i, cp);
      if (len == 0) len = 1;
      std::string in = AText.substr(i, len);
      i += len;
      char out[16];
      char* inp = in.data();
      size_t inLeft = in.size();
      char* outp = out;
      size_t outLeft = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        bytes += '?';
      else
        bytes.append(out, outp - out);
    }
    iconv_close(cd);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 4);
  for (unsigned char b : bytes) {
    s += "\\'";
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  return s;
}

std::string DateTimeToRTF(TDateTime AValue) {
  int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
  if (!DecodeDateTime(AValue, y, mo, d, h, mi, sec, ms)) y = mo = d = h = mi = sec = 0;
  char buf[96];
  std::snprintf(buf, sizeof buf, "\\yr%04d\\mo%02d\\dy%02d\\hr%02d\\min%02d\\sec%02d", y, mo, d, h, mi, sec);
  return buf;
}

std::string AlignmentHorzToRTF(TDocAlignmentHorizontal AValue) {
  switch (AValue) {
    case docAlignHorzLeft: return "\\ql";
    case docAlignHorzRight: return "\\qr";
    case docAlignHorzCenter: return "\\qc";
    case docAlignHorzJustify: return "\\qj";
    default: return "";
  }
}

std::string AlignmentVertToRTF(TDocAlignmentVertical AValue) {
  switch (AValue) {
    case docAlignVertTop: return "\\clvertalt";
    case docAlignVertCenter: return "\\clvertalc";
    case docAlignVertBottom: return "\\clvertalb";
    default: return "";
  }
}

TDocRTF::TDocRTF() {
  DocumentCreator = DocCreatorText(" RTF Creator");
  DocumentLastModifiedBy = DocumentCreator;
}

TDocRTF::~TDocRTF() = default;

bool TDocRTF::SaveToFile(const std::string& AFileName) {
  return SaveTextFile(GetRTF(), AFileName, 65001, false, false, NotGivenStr());
}

std::string TDocRTF::GetRTF() const {
  std::string s = "{\\rtf1\\ansi\\deff0";
  s += GetFontTableRTF() + LF;
  s += GetColorTableRTF() + LF;
  if (Styles().GetCount() > 0) s += GetStyleSheetRTF() + LF;
  s += GetInfoRTF() + LF;
  s += GetPageSetupRTF() + LF;
  if (Header().HasContent()) s += "{\\header\\pard\\plain" + GetSectionRTF(Header()) + "\\par}" + LF;
  if (Footer().HasContent()) s += "{\\footer\\pard\\plain" + GetSectionRTF(Footer()) + "\\par}" + LF;
  s += "\\pard\\plain" + GetSectionRTF(Page()) + LF;
  s += "}";
  return s;
}

std::string TDocRTF::GetFontTableRTF() const {
  std::string s = "{\\fonttbl";
  for (int32_t i = 0; i < Fonts().GetCount(); ++i) {
    const std::string& name = Fonts().GetItem(i).FontName;
    if (!EscapingChangesFontName(name))
      s += "{\\f" + std::to_string(i) + "\\fnil " + PlainFontNameToRTF(name) + ";}";
    else
      s += "{\\f" + std::to_string(i) + "\\fnil\\fcharset134 " + TextToRTFHexCP936(name) + ";}";
  }
  return s + "}";
}

std::string TDocRTF::GetColorTableRTF() const {
  std::string s = "{\\colortbl";
  for (int32_t i = 0; i < Colors().GetCount(); ++i) {
    uint8_t r, g, b;
    Colors().GetColorBytes(i, r, g, b);
    s += "\\red" + std::to_string(r) + "\\green" + std::to_string(g) + "\\blue" + std::to_string(b) + ";";
  }
  return s + "}";
}

std::string TDocRTF::GetStyleSheetRTF() const {
  std::string s = "{\\stylesheet";
  for (int32_t i = 0; i < Styles().GetCount(); ++i) {
    const TDocParagraphStyle& st = *Styles().GetStyle(i);
    s += "{\\s" + std::to_string(i) + GetStyleRTF(st) + " " + TextToRTF(st.StyleName) + ";}";
  }
  return s + "}";
}

std::string TDocRTF::GetStyleRTF(const TDocParagraphStyle& AStyle) const {
  std::string s = "\\f" + std::to_string(AStyle.GetFontID());
  s += "\\fs" + std::to_string(RoundEven(static_cast<float>(AStyle.FontSize * 2.0f)));
  s += "\\cf" + std::to_string(AStyle.GetTextColorID());
  const int32_t tb = AStyle.GetTextBackgroundColorID();
  if (tb != 1) s += "\\chshdng0\\chcbpat" + std::to_string(tb) + "\\cb" + std::to_string(tb);
  s += AlignmentHorzToRTF(AStyle.TextAlignmentHorz);
  if (AStyle.FontBold) s += "\\b";
  if (AStyle.FontItalic) s += "\\i";
  if (AStyle.FontUnderline) s += "\\ul";
  if (AStyle.FontStrikeThrough) s += "\\strike";
  if (AStyle.MarginTop != 0) s += "\\sb" + Twips(AStyle.MarginTop);
  if (AStyle.MarginBottom != 0) s += "\\sa" + Twips(AStyle.MarginBottom);
  if (AStyle.MarginLeft != 0) s += "\\li" + Twips(AStyle.MarginLeft);
  if (AStyle.MarginRight != 0) s += "\\ri" + Twips(AStyle.MarginRight);
  if (AStyle.FirstLineIndent != 0) s += "\\fi" + Twips(AStyle.FirstLineIndent);
  return s;
}

std::string TDocRTF::GetStyleReferenceRTF(int32_t AIndex) const {
  const TDocParagraphStyle* st = Styles().GetStyle(AIndex);
  // An index that names no style writes no reference instead of reading
  // past the style table.
  if (!st) return "";
  return "\\s" + std::to_string(AIndex) + GetStyleRTF(*st);
}

std::string TDocRTF::GetInfoRTF() const {
  std::string s = "{\\info";
  auto group = [&s](const char* AWord, const std::string& AText) {
    if (!AText.empty()) s += std::string("{\\") + AWord + " " + TextToRTF(AText) + "}";
  };
  group("title", DocumentTitle);
  group("subject", DocumentSubject);
  group("keywords", DocumentKeywords);
  group("doccomm", DocumentDescription);
  group("company", DocumentCompany);
  group("author", DocumentCreator);
  s += "{\\creatim" + DateTimeToRTF(DocumentCreationDate) + "}";
  group("operator", DocumentLastModifiedBy);
  s += "{\\revtim" + DateTimeToRTF(DocumentLastModificationDate) + "}";
  s += "{\\edmins" + std::to_string(DocumentEditingTime / 60) + "}";
  if (DocumentVersion >= 0)
    s += "{\\version" + std::to_string(DocumentVersion) + "}{\\vern" + std::to_string(DocumentVersion) + "}";
  return s + "}";
}

std::string TDocRTF::GetPageSetupRTF() const {
  std::string s;
  if (GetPageWidth() > PageHeight) s += "\\landscape";
  s += "\\paperw" + Twips(GetPageWidth()) + "\\paperh" + Twips(PageHeight);
  s += "\\margl" + Twips(GetPageMarginLeft()) + "\\margr" + Twips(GetPageMarginRight());
  s += "\\margt" + Twips(PageMarginTop) + "\\margb" + Twips(PageMarginBottom);
  if (Header().HasContent()) s += "\\headery" + Twips(PageMarginTop);
  if (Footer().HasContent()) s += "\\footery" + Twips(PageMarginBottom);
  return s;
}

std::string TDocRTF::GetSectionRTF(const TDocumentSection& ASection) const { return SectionRTF(ASection, 0); }
std::string TDocRTF::GetTextBoxRTF(const TDocTextBox& ABox) const { return TextBoxRTF(ABox, 0); }
std::string TDocRTF::GetTableRTF(const TDocTable& ATable) const { return TableRTF(ATable, 0); }

std::string TDocRTF::SectionRTF(const TDocumentSection& ASection, int ADepth) const {
  std::string s = GetStyleRTF(ASection.Style());
  if (PageColumnCount > 1) s += "\\cols" + std::to_string(PageColumnCount);
  bool needBlank = true;
  for (const TDocContent& e : ASection.Contents()) {
    switch (e.Kind) {
      case dcText:
        if (needBlank) s += " ";
        s += TextToRTF(e.Text);
        break;
      case dcRawMarkup: s += e.Text; break;
      case dcParagraph:
        s += "{\\pard";
        if (e.Param != -1) s += GetStyleReferenceRTF(e.Param);
        s += " " + TextToRTF(e.Text) + "\\par}";
        break;
      case dcLineBreak: s += "\\line"; break;
      case dcPageBreak:
        s += LF;
        s += "\\par\\pard\\page\\pard" + GetStyleRTF(ASection.Style()) + LF;
        break;
      case dcParagraphStart: s += "\\pard"; break;
      case dcParagraphEnd: s += "\\par"; s += LF; break;
      case dcBold: s += e.Param == 1 ? "\\b" : "\\b0"; break;
      case dcItalic: s += e.Param == 1 ? "\\i" : "\\i0"; break;
      case dcUnderline: s += e.Param == 1 ? "\\ul" : "\\ul0"; break;
      case dcStrikeThrough: s += e.Param == 1 ? "\\strike" : "\\strike0"; break;
      case dcFontSize: s += "\\fs" + std::to_string(RoundEven(e.Param / 1000.0 * 2.0)); break;
      case dcAlignLeft: s += "\\ql"; break;
      case dcAlignRight: s += "\\qr"; break;
      case dcAlignCenter: s += "\\qc"; break;
      case dcAlignJustify: s += "\\qj"; break;
      case dcPageNumber: s += "\\chpgn"; break;
      case dcPageCount: s += "{\\field{\\*\\fldinst  NUMPAGES }}"; break;
      case dcTextBox:
        if (const TDocTextBox* box = ASection.TextBoxes().GetTextBox(e.Param); box && ADepth < kMaxNesting)
          s += TextBoxRTF(*box, ADepth + 1);
        break;
      case dcTable:
        if (const TDocTable* t = ASection.Tables().GetTable(e.Param); t && ADepth < kMaxNesting)
          s += TableRTF(*t, ADepth + 1);
        break;
      default: break;
    }
    needBlank = !(e.Kind == dcText || e.Kind == dcPageBreak || e.Kind == dcTextBox || e.Kind == dcTable);
  }
  return s;
}

std::string TDocRTF::TextBoxRTF(const TDocTextBox& ABox, int ADepth) const {
  std::string s = LF;
  s += "{\\pard";
  s += ABox.AnchorToPage ? "\\phpg\\pvpg" : "\\phcol\\pvpara";
  s += "\\posx" + Twips(ABox.Left) + "\\posy" + Twips(ABox.Top) + "\\absw" + Twips(ABox.Width);
  if (ABox.Height > 0) s += "\\absh" + Twips(ABox.Height);
  const int32_t bg = ABox.Section().Style().GetBackgroundColorID();
  if (bg != 1) s += "\\cbpat" + std::to_string(bg);
  s += LF + SectionRTF(ABox.Section(), ADepth) + "\\par}" + LF;
  return s;
}

std::string TDocRTF::TableRTF(const TDocTable& ATable, int ADepth) const {
  std::string s = "\\pard";
  s += LF;
  for (int32_t r = 0; r < ATable.GetRowCount(); ++r) {
    s += "{\\trowd";
    if (const TDocTableRow* row = ATable.GetRow(r)) {
      if (row->HeightMin > 0) s += "\\trrh" + Twips(row->HeightMin);
      if (row->HeightExact > 0) s += "\\trrh-" + Twips(row->HeightExact);
    }
    double right = 0;
    for (int32_t c = 0; c < ATable.GetColumnCount(); ++c) {
      right += ATable.GetColumn(c)->Width;
      if (const TDocTableCell* cell = ATable.GetCell(r, c)) {
        const TDocParagraphStyle& st = cell->Section().Style();
        s += AlignmentVertToRTF(st.TextAlignmentVert);
        if (st.GetBackgroundColorID() != 1) s += "\\clcbpat" + std::to_string(st.GetBackgroundColorID());
        const TDocBorders& b = cell->Borders;
        if (b.Top) s += "\\clbrdrt" + GetBorderRTF(b.ColorTopID, b.WidthTop);
        if (b.Left) s += "\\clbrdrl" + GetBorderRTF(b.ColorLeftID, b.WidthLeft);
        if (b.Bottom) s += "\\clbrdrb" + GetBorderRTF(b.ColorBottomID, b.WidthBottom);
        if (b.Right) s += "\\clbrdrr" + GetBorderRTF(b.ColorRightID, b.WidthRight);
      }
      s += "\\cellx" + Twips(right);
    }
    for (int32_t c = 0; c < ATable.GetColumnCount(); ++c) {
      s += "\\pard\\intbl{";
      if (const TDocTableCell* cell = ATable.GetCell(r, c)) s += SectionRTF(cell->Section(), ADepth);
      s += "}\\cell";
    }
    s += "\\row}";
    s += LF;
  }
  s += "\\pard";
  s += LF;
  return s;
}

std::string TDocRTF::GetBorderRTF(int32_t AColorID, float AWidth) const {
  std::string s = "\\brdrw" + Twips(AWidth);
  if (AColorID != 0) s += "\\brdrcf" + std::to_string(AColorID);
  return s + "\\brdrs";
}
