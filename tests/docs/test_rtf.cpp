// The RTF writer: exact control words for the document parts, and an
// independent small RTF reader (python) that checks that the groups balance
// and reads the paragraphs back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "doc_test_fixtures.h"
#include "QNKDocRTF.h"

namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& AName) { return doc_fixtures::TempDir("rtf", AName); }
using doc_fixtures::RunCommand;

// Reads the body text of an RTF file: skips the font, colour, style and
// information groups and fields' instructions, turns \par into a line feed,
// decodes \uN? (UTF-16 units, surrogate pairs joined), \tab and \'hh
// (as code page 936), \\ \{ \}; fails on unbalanced braces or raw bytes of
// 128 and more.
const char* kReader = R"PY(
import re, sys
data = open(sys.argv[1], 'rb').read()
assert all(b < 128 for b in data), 'non-ASCII byte in RTF'
s = data.decode('ascii')
skip = {'fonttbl', 'colortbl', 'stylesheet', 'info', 'fldinst', '*'}
out, stack, i, depth, hexbuf = [], [], 0, 0, b''
skipping = 0
def flush():
    global hexbuf
    if hexbuf:
        if not skipping: out.append(hexbuf.decode('gbk'))
        hexbuf = b''
while i < len(s):
    c = s[i]
    if c == '{':
        flush(); stack.append(skipping); i += 1
    elif c == '}':
        flush(); assert stack, 'unbalanced }'; skipping = stack.pop(); i += 1
    elif c == '\\':
        m = re.match(r"\\([a-z]+)(-?\d+)? ?|\\'([0-9a-f]{2})|\\([\\{}])|\\\*", s[i:])
        assert m, 'bad escape at %d' % i
        i += m.end()
        if m.group(3): hexbuf += bytes([int(m.group(3), 16)]); continue
        flush()
        if m.group(4):
            if not skipping: out.append(m.group(4))
            continue
        if m.group(0) == '\\*': skipping = 1; continue
        w, n = m.group(1), m.group(2)
        if w in skip: skipping = 1
        elif skipping: pass
        elif w == 'par': out.append('\n')
        elif w == 'line': out.append('<br>')
        elif w == 'tab': out.append('\t')
        elif w == 'u':
            assert 0 <= int(n) <= 65535, 'not a UTF-16 unit'
            out.append(chr(int(n))); assert s[i] == '?'; i += 1
    elif c in '\r\n':
        flush(); i += 1
    else:
        flush()
        if not skipping: out.append(c)
        i += 1
flush()
assert not stack, 'unbalanced {'
sys.stdout.write(''.join(out).encode('utf-16-le', 'surrogatepass').decode('utf-16-le'))
)PY";

}  // namespace

TEST(DocRTF, EscapingFunctions) {
  EXPECT_EQ(TextToRTF(""), "");
  EXPECT_EQ(TextToRTF("Café"), "Caf\\u0233?");
  EXPECT_EQ(TextToRTF("中"), "\\u20013?");
  // The number is the code point itself, also above 32767; beyond U+FFFF
  // the surrogate pair.
  for (const auto& [text, rtf] : std::vector<std::pair<std::string, std::string>>{
           {"\u00A0", "\\u0160?"},
           {"\u7FFF", "\\u32767?"},
           {"\u8000", "\\u32768?"},
           {"\u9F8D", "\\u40845?"},
           {"\uFFFD", "\\u65533?"},
           {"\xF0\x9F\x98\x80", "\\u55357?\\u56832?"}})
    EXPECT_EQ(TextToRTF(text), rtf) << rtf;
  EXPECT_EQ(TextToRTF("a\tb"), "a\tb");  // a tab is written as it is
  EXPECT_EQ(TextToRTF("a\\b{c}\n"), "a\\\\b\\{c\\}\n");
  EXPECT_EQ(TextToRTF("x\xE9y"), "x\\u0233?y");          // a lone byte counts as its value
  EXPECT_EQ(TextToRTF(std::string("ab\0cd", 5)), "ab");  // the text ends at NUL
  EXPECT_EQ(TextToRTF("ab\xC0\x80" "cd"), "ab");         // an overlong NUL too
  EXPECT_EQ(TextToRTFHexCP936("宋体"), "\\'cb\\'ce\\'cc\\'e5");
  EXPECT_EQ(TextToRTFHexCP936("a\xF0\x9F\x98\x80"), "\\'61\\'3f");  // not in the code page: "?"
  EXPECT_EQ(DateTimeToRTF(EncodeDateTime(2024, 3, 5, 14, 7, 9)), "\\yr2024\\mo03\\dy05\\hr14\\min07\\sec09");
  EXPECT_EQ(AlignmentHorzToRTF(docAlignHorzCenter), "\\qc");
  EXPECT_EQ(AlignmentVertToRTF(docAlignVertBottom), "\\clvertalb");
}

TEST(DocRTF, DocumentPartsOfANewDocument) {
  TDocRTF doc;
  doc.DocumentCreationDate = EncodeDateTime(2024, 3, 5, 14, 7, 9);
  doc.DocumentLastModificationDate = doc.DocumentCreationDate;
  doc.DocumentEditingTime = 119;
  const std::string rtf = doc.GetRTF();
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Times New Roman;}}\n"
                      "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;}\n"
                      "{\\stylesheet{\\s0\\f0\\fs24\\cf0\\ql Standard;}}\n",
                      0),
            0u)
      << rtf;
  const std::string creator = DocCreatorText(" RTF Creator");
  EXPECT_NE(rtf.find("{\\info{\\title Title}{\\subject Subject}{\\keywords Keywords}{\\doccomm Description}"
                     "{\\company " + DocCreatorText("") + "}{\\author " + creator +
                     "}{\\creatim\\yr2024\\mo03\\dy05\\hr14\\min07\\sec09}{\\operator " + creator +
                     "}{\\revtim\\yr2024\\mo03\\dy05\\hr14\\min07\\sec09}{\\edmins1}{\\version1}{\\vern1}}\n"
                     "\\paperw11905\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n"
                     "\\pard\\plain\\f0\\fs24\\cf0\\ql\n}"),
            std::string::npos)
      << rtf;
  doc.DocumentVersion = -1;
  doc.SetPageWidth(29.7);
  doc.PageHeight = 21;
  EXPECT_EQ(doc.GetInfoRTF().find("version"), std::string::npos);
  EXPECT_EQ(doc.GetPageSetupRTF().rfind("\\landscape\\paperw16838\\paperh11905", 0), 0u);
  doc.DocumentVersion = 0;
  EXPECT_NE(doc.GetInfoRTF().find("{\\version0}{\\vern0}"), std::string::npos);
}

TEST(DocRTF, SectionEntries) {
  TDocRTF doc;
  TDocumentSection& p = doc.Page();
  p.AddParagraph("Café", -1);
  p.SetFontBold(true);
  p.AddText("bold");
  p.AddText("more");
  p.AddContent(dcFontSize, 10250, "");
  p.AddContent(dcFontSize, 10500, "");
  p.AddContentKind(dcPageNumber);
  p.AddContentKind(dcPageCount);
  p.AddContentKind(dcPageBreak);
  p.AddText("x");
  p.AddContentText(dcHeading1, "skipped");
  p.AddParagraph("styled", 0);
  p.AddParagraph("no such style", 9);
  EXPECT_EQ(doc.GetSectionRTF(p),
            "\\f0\\fs24\\cf0\\ql{\\pard Caf\\u0233?\\par}\\b boldmore\\fs20\\fs21\\chpgn"
            "{\\field{\\*\\fldinst  NUMPAGES }}\n\\par\\pard\\page\\pard\\f0\\fs24\\cf0\\ql\nx"
            "{\\pard\\s0\\f0\\fs24\\cf0\\ql styled\\par}{\\pard no such style\\par}");
  doc.PageColumnCount = 2;
  EXPECT_EQ(doc.GetSectionRTF(doc.Header()), "\\f0\\fs24\\cf0\\ql\\cols2");
}

TEST(DocRTF, TablesTextBoxesAndStyles) {
  TDocRTF doc;
  TDocTable* t = doc.Page().Tables().AddTable({{"a", "b"}});
  t->GetColumn(0)->Width = 3;
  t->GetColumn(1)->Width = 4;
  t->GetRow(0)->HeightMin = 1;
  TDocTableCell* cell = t->GetCell(0, 1);
  cell->Borders.Top = true;
  cell->Borders.WidthTop = 0.05f;
  cell->Borders.Right = true;
  cell->Borders.ColorRightID = 2;
  cell->Section().Style().TextAlignmentVert = docAlignVertCenter;
  cell->Section().Style().SetBackgroundColor(0x00FFFF);
  EXPECT_EQ(doc.GetTableRTF(*t),
            "\\pard\n{\\trowd\\trrh567\\clvertalt\\cellx1701\\clvertalc\\clcbpat2\\clbrdrt\\brdrw28\\brdrs"
            "\\clbrdrr\\brdrw11\\brdrcf2\\brdrs\\cellx3968"
            "\\pard\\intbl{\\f0\\fs24\\cf0\\ql a}\\cell\\pard\\intbl{\\f0\\fs24\\cf0\\ql b}\\cell\\row}\n\\pard\n");

  TDocTextBox* box = doc.Page().TextBoxes().AddTextBox();
  box->AnchorToPage = true;
  box->Left = 1;
  box->Top = 2;
  box->Width = 5;
  box->Section().AddText("boxed");
  EXPECT_EQ(doc.GetTextBoxRTF(*box),
            "\n{\\pard\\phpg\\pvpg\\posx567\\posy1134\\absw2835\n\\f0\\fs24\\cf0\\ql boxed\\par}\n");

  TDocParagraphStyle& st = *doc.Styles().GetStyle(doc.Styles().AddStyle());
  st.SetTextBackgroundColorID(3);
  st.FontBold = st.FontItalic = st.FontUnderline = st.FontStrikeThrough = true;
  st.FontSize = 10.25f;
  st.MarginTop = 1;
  st.FirstLineIndent = -0.5f;
  EXPECT_EQ(doc.GetStyleRTF(st), "\\f0\\fs20\\cf0\\chshdng0\\chcbpat3\\cb3\\ql\\b\\i\\ul\\strike\\sb567\\fi-283");
}

TEST(DocRTF, CreatorLinesReadBack) {
  const fs::path dir = TempDir("read");
  TDocRTF doc;
  doc.Fonts().AddFont("宋体");
  doc.DocumentTitle = "{odd} \\ title";
  for (const char* line : {"Karu", "", "Ülo {x} \\y", "中文 😀", "tab\tend"}) doc.Page().AddParagraph(line, -1);
  doc.Header().AddText("head ");
  doc.Header().AddContentKind(dcPageNumber);
  doc.Page().Tables().AddTable({{"c1", "c2"}});
  const std::string file = (dir / "creator.rtf").string();
  ASSERT_TRUE(doc.SaveToFile(file));
  std::ofstream(dir / "read.py") << kReader;
  EXPECT_EQ(RunCommand("/usr/bin/python3 " + (dir / "read.py").string() + " " + file + " 2>&1"),
            "head \nKaru\n\nÜlo {x} \\y\n中文 😀\ntab\tend\nc1c2");
  // A target below a regular file cannot be written.
  EXPECT_FALSE(doc.SaveToFile(file + "/below.rtf"));
  fs::remove_all(dir);
}

// Braces and backslashes are escaped in every text the writer emits: the
// information, style names and font names; ";" cannot end a font entry early;
// runs of blanks stay blanks.
TEST(DocRTF, EveryTextIsEscaped) {
  TDocRTF doc;
  doc.DocumentTitle = "t{1}";
  doc.DocumentCompany = "c\\o";
  const int32_t font = doc.Fonts().AddFont("Odd{Font};x");
  TDocParagraphStyle& st = *doc.Styles().GetStyle(doc.Styles().AddStyle());
  st.StyleName = "S}\\{";
  st.SetFontID(font);
  EXPECT_NE(doc.GetInfoRTF().find("{\\title t\\{1\\}}"), std::string::npos);
  EXPECT_NE(doc.GetInfoRTF().find("{\\company c\\\\o}"), std::string::npos);
  EXPECT_NE(doc.GetFontTableRTF().find("\\fnil Odd\\{Font\\}\\'3bx;}"), std::string::npos) << doc.GetFontTableRTF();
  EXPECT_NE(doc.GetStyleSheetRTF().find(" S\\}\\\\\\{;}"), std::string::npos) << doc.GetStyleSheetRTF();
  EXPECT_EQ(TextToRTF("a  b c   d"), "a{ }{ }b c{ }{ }{ }d");
  // Every brace the writer emits is balanced.
  const std::string rtf = doc.GetRTF();
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
      continue;
    }
    if (rtf[i] == '{') ++depth;
    if (rtf[i] == '}') {
      ASSERT_GT(depth--, 0) << rtf;
    }
  }
  EXPECT_EQ(depth, 0);
}

// A font name that the escaping of text runs would change (a backslash, a
// character at or above 128) is written in the code-page-936 form; any other
// name as it is, blanks included, with braces and ";" escaped. LibreOffice
// keeps every such font.
TEST(DocRTF, FontNamesAsWritten) {
  const fs::path dir = TempDir("fonts");
  TDocRTF doc;
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Foo  Bar", "\\fnil Foo  Bar;"},
      {"A   B C", "\\fnil A   B C;"},
      {"Back\\Slash", "\\fnil\\fcharset134 \\'42\\'61\\'63\\'6b\\'5c\\'53\\'6c\\'61\\'73\\'68;"},
      {"\u5B8B\u4F53", "\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;"},
      {"Odd{Font}", "\\fnil Odd\\{Font\\};"},
  };
  for (const auto& [name, entry] : cases) {
    const int32_t font = doc.Fonts().AddFont(name);
    EXPECT_NE(doc.GetFontTableRTF().find("{\\f" + std::to_string(font) + entry + "}"), std::string::npos)
        << name << "\n" << doc.GetFontTableRTF();
    TDocParagraphStyle& st = *doc.Styles().GetStyle(doc.Styles().AddStyle());
    st.SetFontID(font);
    doc.Page().AddParagraph(name + " \u9F8D\xF0\x9F\x98\x80", doc.Styles().GetCount() - 1);
  }
  const std::string file = (dir / "fonts.rtf").string();
  ASSERT_TRUE(doc.SaveToFile(file));
  ASSERT_EQ(RunCommand("command -v soffice >/dev/null && echo ok"), "ok\n") << "LibreOffice (soffice) is needed";
  RunCommand("cd '" + dir.string() + "' && soffice --headless --norestore -env:UserInstallation=file://" +
             dir.string() + "/profile --convert-to odt fonts.rtf >log 2>&1");
  const std::string fonts = doc_fixtures::Python(dir, R"PY(
import sys, zipfile
from xml.etree import ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
S = '{urn:oasis:names:tc:opendocument:xmlns:style:1.0}'
T = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'
names = set()
for part in ('content.xml', 'styles.xml'):
    names |= {f.get(S + 'name') for f in ET.fromstring(z.read(part)).iter(S + 'font-face')}
def text(e):
    out = e.text or ''
    for c in e:
        out += ' ' * int(c.get(T + 'c', '1')) if c.tag == T + 's' else text(c)
        out += c.tail or ''
    return out
for p in ET.fromstring(z.read('content.xml')).iter(T + 'p'):
    print('P', text(p))
for n in sorted(names):
    print('F', n)
)PY", (dir / "fonts.odt").string());
  for (const auto& [name, entry] : cases) {
    EXPECT_NE(fonts.find("F " + name + "\n"), std::string::npos) << name << "\n" << fonts;
    EXPECT_NE(fonts.find("P " + name + " \u9F8D\xF0\x9F\x98\x80\n"), std::string::npos) << name << "\n" << fonts;
  }
  fs::remove_all(dir);
}

// A table added before SetDefaultFont: its cells keep the font they were given
// when it was added (font 0, under the name it had then), the font table
// holds every font the text names, and the text is the same on every call.
// LibreOffice reads the cells in the one font of the table.
TEST(DocRTF, TableCellsKeepTheirFontAfterSetDefaultFont) {
  const fs::path dir = TempDir("deffont");
  TDocRTF doc;
  TDocTable* t = doc.Page().Tables().AddTable({{"cellA", "cellB"}, {"cellC"}});
  doc.SetDefaultFont("Arial");
  const std::string first = doc.GetRTF();
  EXPECT_EQ(doc.GetRTF(), first);
  EXPECT_EQ(doc.GetFontTableRTF(), "{\\fonttbl{\\f0\\fnil Arial;}}");
  EXPECT_EQ(doc.Fonts().GetCount(), 1);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      const TDocParagraphStyle& st = t->GetCell(r, c)->Section().Style();
      EXPECT_EQ(st.GetFontID(), 0);
      EXPECT_EQ(st.GetFontName(), "Times New Roman");
    }
  EXPECT_EQ(doc.GetRTF(), first);
  EXPECT_NE(first.find("{\\f0\\fs24\\cf0\\ql cellA}"), std::string::npos) << first;
  EXPECT_EQ(first.find("\\f1"), std::string::npos) << first;

  const std::string file = (dir / "cells.rtf").string();
  ASSERT_TRUE(doc.SaveToFile(file));
  ASSERT_EQ(RunCommand("command -v soffice >/dev/null && echo ok"), "ok\n") << "LibreOffice (soffice) is needed";
  RunCommand("cd '" + dir.string() + "' && soffice --headless --norestore -env:UserInstallation=file://" +
             dir.string() + "/profile --convert-to odt cells.rtf >log 2>&1");
  // The font of each cell's text as LibreOffice resolves it (paragraph or
  // text style, else the default style).
  const std::string fonts = doc_fixtures::Python(dir, R"PY(
import sys, zipfile
from xml.etree import ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
S = '{urn:oasis:names:tc:opendocument:xmlns:style:1.0}'
T = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'
content, styles = ET.fromstring(z.read('content.xml')), ET.fromstring(z.read('styles.xml'))
font, parent = {}, {}
for root in (styles, content):
    for st in root.iter(S + 'style'):
        name = st.get(S + 'name')
        parent[name] = st.get(S + 'parent-style-name')
        for tp in st.iter(S + 'text-properties'):
            if tp.get(S + 'font-name'): font[name] = tp.get(S + 'font-name')
default = [tp.get(S + 'font-name') for d in styles.iter(S + 'default-style') if d.get(S + 'family') == 'paragraph'
           for tp in d.iter(S + 'text-properties')]
def resolve(name):
    while name and name not in font: name = parent.get(name)
    return font.get(name) if name else None
for p in content.iter(T + 'p'):
    text = ''.join(p.itertext())
    if not text.startswith('cell'): continue
    names = [resolve(s.get(T + 'style-name')) for s in p.iter(T + 'span')] + [resolve(p.get(T + 'style-name'))]
    names = [n for n in names if n] or default
    print(text, names[0] if names else None)
)PY", (dir / "cells.odt").string());
  EXPECT_EQ(fonts, "cellA Arial\ncellB Arial\ncellC Arial\n");
  fs::remove_all(dir);
}
