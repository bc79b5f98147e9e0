// The HTML writer: exact page text for small documents, lxml and LibreOffice
// reading a saved counter-style table back (blanks included), and the memory
// a large table costs.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "doc_test_fixtures.h"
#include "QNKDocHTML.h"

namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& AName) { return doc_fixtures::TempDir("html", AName); }
using doc_fixtures::ReadFile;
using doc_fixtures::RunCommand;

}  // namespace

TEST(DocHTML, EmptyPageAndDefaults) {
  TDocHTML doc;
  EXPECT_EQ(doc.DocumentCreator, DocCreatorText(" HTML Creator"));
  EXPECT_FLOAT_EQ(doc.Page().Tables().ParentWidth, 19.6f);
  const std::string html = doc.GetHTML();
  EXPECT_EQ(html.rfind("<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><title>Title</title>"
                       "<style type=\"text/css\">*{margin:0px;padding:0px;border:0px;}"
                       "body{padding:0.7cm 0.7cm 0.7cm 0.7cm;color:#000000;background-color:#FFFFFF;}"
                       "p,table{font-family:\"Times New Roman\";font-size:12pt}"
                       "h1{font-family:\"Times New Roman\";font-size:24pt}",
                       0),
            0u)
      << html;
  EXPECT_NE(html.find(".Standard{font-family:\"Times New Roman\";font-size:12pt;color:#000000;text-align:left;}"),
            std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 35), "</style></head><body></body></html>") << html;
  doc.DocumentTitle = "A & <B>";
  EXPECT_NE(doc.GetHTML().find("<title>A &amp; &lt;B&gt;</title>"), std::string::npos);
  doc.DocumentTitle.clear();
  EXPECT_EQ(doc.GetHTML().find("<title>"), std::string::npos);
}

TEST(DocHTML, LineEndingsAndSectionKinds) {
  TDocHTML doc;
  doc.LineEndingHTML = "\n";
  doc.DocumentTitle = "T";
  TDocumentSection& p = doc.Page();
  p.AddParagraph("1 < 2 & 3 > 0 'x' \"y\"\nz", -1);
  p.AddParagraph("styled", 0);
  p.AddContentText(dcHeading3, "H");
  p.AddContentKind(dcParagraphStart);
  p.SetFontBold(true);
  p.AddText("b");
  p.AddContent(dcBold, 2, "");
  p.AddContentKind(dcLineBreak);
  p.AddContentText(dcRawMarkup, "<em>raw</em>");
  p.AddContentKind(dcParagraphEnd);
  p.AddContentKind(dcPageBreak);
  p.AddContentKind(dcColumnBreak);
  p.AddText("cut\xE2\x82");  // a character cut off at the end
  EXPECT_EQ(doc.GetBodyHTML(),
            "<p>1 &lt; 2 &amp; 3 &gt; 0 &apos;x&apos; &quot;y&quot;\nz</p>\n"
            "<p class=\"Standard\">styled</p>\n"
            "<h3>H</h3>\n"
            "<p><b>b</b><br><em>raw</em></p><p></p>cut  ");  // the cut bytes as blanks, kept
  const std::string html = doc.GetHTML();
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n<title>T</title>\n"
                       "<style type=\"text/css\">*{margin:0px;padding:0px;border:0px;}body{",
                       0),
            0u);
  EXPECT_NE(html.find("</style>\n</head>\n<body>\n<p>"), std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 17), "\n</body>\n</html>\n");
}

TEST(DocHTML, StyleDeclarations) {
  TDocHTML doc;
  TDocParagraphStyle& st = *doc.Styles().GetStyle(doc.Styles().AddStyle());
  st.SetFontName("Ar & Co");
  st.FontSize = 10.5f;
  st.SetTextColor(0x0000FF);
  st.SetTextBackgroundColor(0x00FF00);
  st.FontBold = st.FontItalic = st.FontUnderline = st.FontStrikeThrough = true;
  st.TextAlignmentHorz = docAlignHorzJustify;
  st.MarginTop = 0.5f;
  st.MarginLeft = -1;
  st.MarginRight = 0.2f;
  EXPECT_EQ(doc.GetStyleCSS(st),
            "font-family:\"Ar & Co\";font-size:10.5pt;color:#FF0000;background-color:#00FF00;"
            "font-weight:bold;font-style:italic;text-decoration:underline;text-decoration:line-through;"
            "text-align:justify;padding-top:0.5cm;padding-left:-1cm;padding-right:0.200000002980232cm;");
}

TEST(DocHTML, CounterTableReadByLxml) {
  const fs::path dir = TempDir("table");
  TDocHTML doc;
  doc.DocumentTitle = "Vorlix";
  doc.Page().Tables().AddTable({{"élément", "12", "3.5 %"}, {"a<b", "", "x&y"}, {"kurz"}});
  const std::string file = (dir / "out" / "result.html").string();  // the folder is created
  ASSERT_TRUE(doc.SaveToFile(file));
  const std::string script =
      "import sys, lxml.html\n"
      "t = lxml.html.parse(sys.argv[1]).getroot()\n"
      "print(t.findtext('.//title'))\n"
      "for tr in t.iter('tr'):\n"
      "    print('|'.join(td.text_content() for td in tr.iter('td')))\n";
  std::ofstream(dir / "check.py") << script;
  EXPECT_EQ(RunCommand("/usr/bin/python3 " + (dir / "check.py").string() + " " + file),
            "Vorlix\nélément|12|3.5 %\na<b||x&y\nkurz||\n");

  // UTF-16 with byte-order mark.
  doc.Encoding = 1200;
  doc.WriteBOM = true;
  const std::string file16 = (dir / "utf16.html").string();
  ASSERT_TRUE(doc.SaveToFile(file16));
  const std::string bytes = ReadFile(file16);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
  EXPECT_NE(doc.GetHeadHTML().find("<meta charset=\"UTF-16LE\">"), std::string::npos);
  // A target below a regular file cannot be written: the save says so.
  EXPECT_FALSE(doc.SaveToFile(file16 + "/below.html"));
  fs::remove_all(dir);
}

// The page declares its charset label in upper case, and its bytes decode
// with that label (Python's codecs) to the text that was saved. A page is
// written in the code page asked for when browsers read that code page and
// the text fits into it; UTF-7, UTF-32 and code page 437, which browsers do
// not honour, and a text the code page cannot hold are written as UTF-8.
TEST(DocHTML, CharsetLabelsMatchTheBytes) {
  const fs::path dir = TempDir("charsets");
  struct Case {
    int32_t cp;
    const char* label;
    const char* text;
  } cases[] = {
      {65001, "UTF-8", "Ärmä 😀"},       {1200, "UTF-16LE", "Ärmä 😀"},   {1201, "UTF-16BE", "Ärmä 😀"},
      {1250, "WINDOWS-1250", "Čapek"},   {1251, "WINDOWS-1251", "Жук"},  {1252, "WINDOWS-1252", "Ärmä €"},
      {1253, "WINDOWS-1253", "Αλφα"},    {88591, "ISO-8859-1", "Ärmä"},  {88592, "ISO-8859-2", "Čapek"},
      {0, "US-ASCII", "plain text"},     {65002, "UTF-8", "Ärmä 😀"},
      {65000, "UTF-8", "Ärmä 😀"},       {12000, "UTF-8", "Ärmä 😀"},    {12001, "UTF-8", "Ärmä 😀"},
      {437, "UTF-8", "Ärmä 😀"},
      // Texts the code page cannot hold.
      {1252, "UTF-8", "Жук"},            {0, "UTF-8", "Ärmä"},           {88591, "UTF-8", "Čapek €"},
  };
  const char* script =
      "import re, sys, lxml.html\n"
      "b = open(sys.argv[1], 'rb').read()\n"
      "if b[:2] in (b'\\xff\\xfe', b'\\xfe\\xff'):\n"
      "    text = b.decode('utf-16')\n"
      "    label = re.search(r'charset=\"([^\"]+)\"', text).group(1)\n"
      "else:\n"
      "    label = re.search(rb'charset=\"([^\"]+)\"', b).group(1).decode()\n"
      "    text = b.decode(label)\n"
      "t = lxml.html.fromstring(text)\n"
      "sys.stdout.write(label + '|' + t.findtext('.//title') + '|' + t.findtext('.//td'))\n";
  std::ofstream(dir / "check.py") << script;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp);
    TDocHTML doc;
    doc.Encoding = c.cp;
    doc.DocumentTitle = c.text;
    doc.Page().Tables().AddTable({{c.text}});
    const std::string file = (dir / (std::to_string(c.cp) + ".html")).string();
    ASSERT_TRUE(doc.SaveToFile(file));
    EXPECT_EQ(RunCommand("/usr/bin/python3 " + (dir / "check.py").string() + " " + file + " 2>&1"),
              std::string(c.label) + "|" + c.text + "|" + c.text);
  }
  fs::remove_all(dir);
}

// Style and font names are data: they cannot end the style element, break
// a rule or split a class, and the paragraph still finds its rule.
TEST(DocHTML, NamesCannotBreakThePage) {
  TDocHTML doc;
  doc.DocumentTitle = "</title><script>x</script>";
  doc.Page().Style().SetFontName("Evil\"Font</style>");
  TDocParagraphStyle& st = *doc.Styles().GetStyle(doc.Styles().AddStyle());
  st.StyleName = "1 a\"b</style>{";
  doc.Page().AddParagraph("text", 1);
  const std::string html = doc.GetHTML();
  EXPECT_EQ(html.find("</style>"), html.rfind("</style>"));
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("font-family:\"Evil\\\"Font\\3C /style>\""), std::string::npos) << html;
  EXPECT_NE(html.find(".\\31 _20a\\\"b\\3C \\/style\\>\\{{"), std::string::npos) << html;
  EXPECT_NE(html.find("<p class=\"1_20a&quot;b&lt;/style&gt;{\">text</p>"), std::string::npos) << html;
}

// Text is HTML-escaped and nothing more: blanks go out as blanks, so that a
// page read back (lxml, which keeps the text as written) gives every cell and
// paragraph as it was, with no no-break space where a blank stood.
TEST(DocHTML, BlanksAreWrittenAsTheyStand) {
  const fs::path dir = TempDir("blanks");
  const TStrArray cells = {"  ", " a", "a ", "a  b", "a b", "   x   ", " ", "\xC3\xA4  \xC3\xB6"};
  TDocHTML doc;
  TStrArray2D rows;
  for (const std::string& c : cells) rows.push_back({c, "2", "1.5 %"});
  doc.Page().Tables().AddTable(rows);
  doc.Page().AddParagraph("  two before, two after  ", -1);
  TDocumentSection& p = doc.Page();
  p.AddContentKind(dcParagraphStart);
  p.AddText("Hello ");
  p.SetFontBold(true);
  p.AddText("world");
  p.SetFontBold(false);
  p.AddContentKind(dcParagraphEnd);
  const std::string file = (dir / "blanks.html").string();
  ASSERT_TRUE(doc.SaveToFile(file));
  EXPECT_EQ(doc.GetHTML().find("&nbsp;"), std::string::npos);
  std::ofstream(dir / "check.py") << "import sys, lxml.html\n"
                                     "t = lxml.html.parse(sys.argv[1]).getroot()\n"
                                     "for tr in t.iter('tr'):\n"
                                     "    print('[' + next(tr.iter('td')).text_content() + ']')\n"
                                     "for e in t.iter('p'):\n"
                                     "    print('[' + e.text_content() + ']')\n";
  std::string expected;
  for (const std::string& c : cells) expected += "[" + c + "]\n";
  expected += "[  two before, two after  ]\n[Hello world]\n";
  EXPECT_EQ(RunCommand("/usr/bin/python3 " + (dir / "check.py").string() + " " + file), expected);
  fs::remove_all(dir);
}

// Two style names never make one class: "a b" (bold) and "a_b" (italic) get
// classes of their own, and each paragraph only its own look.
TEST(DocHTML, StyleNamesMakeClassesOneToOne) {
  TDocHTML doc;
  const int32_t boldIndex = doc.Styles().AddStyle();
  const int32_t italicIndex = doc.Styles().AddStyle();
  doc.Styles().GetStyle(boldIndex)->StyleName = "a b";
  doc.Styles().GetStyle(boldIndex)->FontBold = true;
  doc.Styles().GetStyle(italicIndex)->StyleName = "a_b";
  doc.Styles().GetStyle(italicIndex)->FontItalic = true;
  doc.Page().AddParagraph("one", boldIndex);
  doc.Page().AddParagraph("two", italicIndex);
  const std::string css = doc.GetCSS(), body = doc.GetBodyHTML();
  EXPECT_NE(css.find(".a_20b{"), std::string::npos) << css;
  EXPECT_NE(css.find(".a__b{"), std::string::npos) << css;
  EXPECT_NE(body.find("<p class=\"a_20b\">one</p>"), std::string::npos) << body;
  EXPECT_NE(body.find("<p class=\"a__b\">two</p>"), std::string::npos) << body;
  // Each class is defined once, with its own style's look only.
  const size_t b = css.find(".a_20b{"), i = css.find(".a__b{");
  EXPECT_EQ(css.find(".a_20b{", b + 1), std::string::npos);
  EXPECT_EQ(css.find(".a__b{", i + 1), std::string::npos);
  const std::string boldRule = css.substr(b, css.find('}', b) - b), italicRule = css.substr(i, css.find('}', i) - i);
  EXPECT_NE(boldRule.find("font-weight:bold"), std::string::npos);
  EXPECT_EQ(boldRule.find("italic"), std::string::npos);
  EXPECT_NE(italicRule.find("font-style:italic"), std::string::npos);
  EXPECT_EQ(italicRule.find("bold"), std::string::npos);
}

// A table filled from texts is written from its texts; the page is the same
// once every cell has been built.
TEST(DocHTML, TableFromTextsSameAsBuiltCells) {
  TDocHTML doc;
  TDocTable* t = doc.Page().Tables().AddTable({{"a & b", "  ", "3"}, {"x"}, {}, {"", "y  z"}});
  const std::string before = doc.GetHTML();
  EXPECT_NE(before.find("<table style=\"width:100%\"><tr><td>a &amp; b</td><td>  </td><td>3</td></tr>"
                        "<tr><td>x</td><td></td><td></td></tr><tr><td></td><td></td><td></td></tr>"
                        "<tr><td></td><td>y  z</td><td></td></tr></table>"),
            std::string::npos)
      << before;
  for (int r = 0; r < t->RowCount(); ++r)
    for (int c = 0; c < t->ColumnCount(); ++c) ASSERT_NE(t->GetCell(r, c), nullptr);
  EXPECT_EQ(doc.GetHTML(), before);
}

// The page of a large counter table costs memory per row independent of the
// cells' styles: measured in a forked child as the growth of its peak
// resident size (the sanitizer build's overhead included) over the page
// itself. Before, every cell owned a section with its styles (about 4.7 KB
// per row without the sanitizer).
TEST(DocHTML, LargeTableMemoryPerRow) {
  constexpr long kRows = 200000;
  TStrArray2D table;
  table.reserve(kRows);
  for (long i = 0; i < kRows; ++i)
    table.push_back({"word" + std::to_string(i), std::to_string(kRows - i), std::to_string(i % 100) + ".25 %"});
  int fd[2];
  ASSERT_EQ(pipe(fd), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const long before = u.ru_maxrss;
    long page = 0;
    {
      TDocHTML doc;
      doc.Page().Tables().AddTable(table);
      page = static_cast<long>(doc.GetHTML().size());
    }
    getrusage(RUSAGE_SELF, &u);
    const long r[2] = {u.ru_maxrss - before, page};
    if (write(fd[1], r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(2);
    _exit(0);
  }
  close(fd[1]);
  long r[2] = {-1, -1};
  ASSERT_EQ(read(fd[0], r, sizeof r), static_cast<ssize_t>(sizeof r));
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const double perRow = (r[0] * 1024.0 - static_cast<double>(r[1])) / kRows;
  std::printf("HTML page of %ld rows: %ld bytes; peak growth %ld KiB, %.0f bytes per row beyond the page\n", kRows,
              r[1], r[0], perRow);
  EXPECT_GT(r[1], kRows * 30);
  EXPECT_LT(perRow, 1000);
}

// Every style name becomes one class that its selector matches, read by
// outside code: lxml parses the saved page, and the selectors are read with
// the identifier grammar of CSS (escapes undone). Broken bytes ("a\xFF" and
// "a\xFE" used to become the same split class "a "), a name that starts
// with "-" and a digit (".-9" is no identifier), a lone "-", non-ASCII
// letters, a no-break space, control characters and an empty name each give
// a paragraph with exactly one class, the one the rule in its place names.
TEST(DocHTML, ClassNamesAreCSSIdentifiersTheSelectorsMatch) {
  const fs::path dir = TempDir("classes");
  const TStrArray names = {"a\xFF", "a\xFE", "-9",     "-",        "9x",     "--v",        "\xC3\xA4",
                           "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0nb", "a b", "a_b", "",
                           "x\x01y",      "a\xE2\x82",        "b\xC0\x80",    "c{d}.e#f", "-\xC3\xA4"};
  TDocHTML doc;
  for (size_t i = 0; i < names.size(); ++i) {
    const int32_t s = doc.Styles().AddStyle();
    doc.Styles().GetStyle(s)->StyleName = names[i];
    doc.Page().AddParagraph("p" + std::to_string(i), s);
  }
  const std::string file = (dir / "classes.html").string();
  ASSERT_TRUE(doc.SaveToFile(file));
  std::ofstream(dir / "check.py") << R"PY(import sys, lxml.html
t = lxml.html.parse(sys.argv[1]).getroot()
css = ''.join(t.find('.//style').itertext())
def start_cp(c): return c == '_' or ('a' <= c.lower() <= 'z') or ord(c) >= 0x80
def name_cp(c): return start_cp(c) or '0' <= c <= '9' or c == '-'
def valid_escape(s, j): return s[j:j+1] == '\\' and s[j+1:j+2] not in ('', '\n')
def starts_ident(s, j):
    c = s[j:j+1]
    if c == '-':
        d = s[j+1:j+2]
        return d == '-' or (d != '' and start_cp(d)) or valid_escape(s, j + 1)
    return valid_escape(s, j) or (c != '' and start_cp(c))
def ident(s, j):
    if not starts_ident(s, j): return None, j
    out = ''
    while j < len(s):
        if valid_escape(s, j):
            k = j + 1; h = ''
            while k < len(s) and len(h) < 6 and s[k] in '0123456789abcdefABCDEF': h += s[k]; k += 1
            if h:
                if s[k:k+1] in (' ', '\t', '\n'): k += 1
                v = int(h, 16)
                out += '\ufffd' if v == 0 or 0xD800 <= v <= 0xDFFF or v > 0x10FFFF else chr(v)
                j = k
            else:
                out += s[j+1]; j += 2
        elif name_cp(s[j]): out += s[j]; j += 1
        else: break
    return out, j
sels = []
j = 0
while j < len(css):
    if css[j] == '{':
        j = css.index('}', j) + 1
    elif css[j] == '.':
        name, k = ident(css, j + 1)
        if name is None or css[k:k+1] != '{': print('no identifier at', repr(css[j:j+20]))
        sels.append(name); j = k
    else: j += 1
ps = list(t.iter('p'))
# The document's own styles come first; the paragraphs use the ones added.
first = len(sels) - len(ps)
print('distinct' if len(sels) == len(set(sels)) else 'repeated', len(ps))
for i, p in enumerate(ps):
    cls = [c for c in p.get('class', '').replace('\t', ' ').replace('\n', ' ').replace('\r', ' ').replace('\f', ' ').split(' ') if c]
    if len(cls) != 1 or cls[0] != sels[first + i]: print('p', i, repr(cls), repr(sels[first + i]))
)PY";
  const std::string n = std::to_string(names.size());
  EXPECT_EQ(RunCommand("/usr/bin/python3 " + (dir / "check.py").string() + " " + file), "distinct " + n + "\n")
      << doc.GetCSS();
  fs::remove_all(dir);
}
