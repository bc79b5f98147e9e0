// Document information reader: RTF, PDF, DOCX, ODT, EPUB, HTML and DOC, the
// dispatch by extension and by first bytes, and error texts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "QNKDocumentInfo.h"
#include "test_pdf_build.h"
#include "test_video_bytes.h"

using namespace vtest;

namespace {

// Runs a Python script (Debian's python with its office modules) with the
// arguments; true on success.
bool RunPython(const TempDir& dir, const std::string& script, const std::string& args) {
  const std::string py = dir.Write("script.py", script);
  const std::string cmd = "/usr/bin/python3 " + py + " " + args + " 2>&1";
  return std::system(cmd.c_str()) == 0;
}

const char* kZipScript = R"(
import sys, zipfile
out = sys.argv[1]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for i in range(2, len(sys.argv), 2):
        z.writestr(sys.argv[i], open(sys.argv[i + 1], 'rb').read())
)";

}  // namespace

TEST(DocumentInfo, RTFInfoGroup) {
  TempDir dir;
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\info{\\title Report}{\\author Jane Doe}{\\subject Plans}"
      "{\\keywords a b}{\\doccomm Notes here}{\\creatim\\yr2024\\mo1\\dy5\\hr10\\min3}{\\version7}"
      "{\\nofpages3}{\\nofwords250}{\\nofcharsws120}{\\nofchars100}{\\edmins7}{\\title2x}}}"
      "\\pard Text\\par}";
  TDocumentInfo di(dir.Write("a.rtf", rtf));
  EXPECT_EQ(di.Format, difRTF);
  EXPECT_EQ(di.MetaTitle, "Report");
  EXPECT_EQ(di.MetaAuthor, "Jane Doe");
  EXPECT_EQ(di.MetaSubject, "Plans");
  EXPECT_EQ(di.MetaKeywords, "a b");
  EXPECT_EQ(di.MetaDescription, "Notes here");
  EXPECT_EQ(di.MetaCreated, "yr2024\\mo1\\dy5\\hr10\\min3");
  EXPECT_EQ(di.Revision, 7);
  EXPECT_EQ(di.PageCount, 3);
  EXPECT_EQ(di.WordCount, 250);
  EXPECT_EQ(di.CharCountWithSpaces, 120);
  EXPECT_EQ(di.CharCountWithoutSpaces, 100);
  EXPECT_EQ(di.EditingTime, 420);

  // Unknown extension: found by its first bytes.
  TDocumentInfo byMagic(dir.Write("a.dat", rtf));
  EXPECT_EQ(byMagic.MetaTitle, "Report");
  EXPECT_EQ(byMagic.Format, difRTF);

  // A PDF named .rtf is no RTF: the RTF reader fails and the detection finds
  // the PDF, which is read as one.
  vtest::PdfBuilder b("1.4");
  b.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Obj(3, "<< /Type /Page /Parent 2 0 R >>");
  b.Obj(4, "<< /Type /Page /Parent 2 0 R >>");
  b.Obj(5, "<< /Title (Paper) >>");
  b.ClassicXRef("/Size 6 /Root 1 0 R /Info 5 0 R");
  TDocumentInfo pdfAsRtf(dir.Write("p.rtf", b.Data));
  EXPECT_EQ(pdfAsRtf.Format, difPDF);
  EXPECT_EQ(pdfAsRtf.PageCount, 2);
  EXPECT_EQ(pdfAsRtf.MetaTitle, "Paper");
}

// LibreOffice writes the info values of an RTF with escapes: "\u233\'e9" for
// "é" (a Unicode character and its fallback byte), surrogate pairs after
// "\uc0", "\{" and "\\" for braces and backslashes. The values read are the
// texts, as the ODT they were converted from holds them.
TEST(DocumentInfo, RTFInfoValuesAreDecodedFromTheirEscapes) {
  TempDir dir;
  const char* kOdt = R"(
import sys
from odf.opendocument import OpenDocumentText
from odf.text import P
from odf import dc, meta
d = OpenDocumentText()
d.meta.addElement(dc.Title(text="Der Titel \u00e9"))
d.meta.addElement(dc.Creator(text="Zo\u00eb \u03a9mega"))
d.meta.addElement(dc.Subject(text="\u65e5\u672c\u8a9e \U0001F600"))
d.meta.addElement(dc.Description(text="{brace} back\\slash"))
d.meta.addElement(meta.Keyword(text="na\u00efve"))
d.text.addElement(P(text="Hallo"))
d.save(sys.argv[1])
)";
  const std::string odt = dir.Path + "/t.odt";
  ASSERT_TRUE(RunPython(dir, kOdt, odt));
  const std::string cmd = "cd '" + dir.Path + "' && soffice -env:UserInstallation=file://" + dir.Path +
                          "/profile --headless --convert-to rtf t.odt >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  TDocumentInfo di(dir.Path + "/t.rtf");
  ASSERT_EQ(di.Format, difRTF) << di.Error;
  EXPECT_EQ(di.MetaTitle, "Der Titel \xC3\xA9");
  EXPECT_EQ(di.MetaAuthor, "Zo\xC3\xAB \xCE\xA9mega");
  EXPECT_EQ(di.MetaSubject, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x98\x80");
  EXPECT_EQ(di.MetaDescription, "{brace} back\\slash");
  EXPECT_EQ(di.MetaKeywords, "na\xC3\xAFve");
  // The ODT itself gives the same texts.
  TDocumentInfo fromOdt(odt);
  EXPECT_EQ(fromOdt.MetaTitle, di.MetaTitle);
  EXPECT_EQ(fromOdt.MetaAuthor, di.MetaAuthor);
  EXPECT_EQ(fromOdt.MetaSubject, di.MetaSubject);

  // Bytes of the document's code page (\ansicpg, Windows-1252 by default),
  // fallbacks counted by \ucN, and control words that stand for a character.
  // An escaped brace neither ends the info group nor starts an entry: the
  // "}}" of "x\}}" is not the group's end, so the author behind it stays.
  const struct {
    const char* Rtf;
    const char* Title;
    const char* Author;
  } cases[] = {
      {R"({\rtf1\ansi\ansicpg1251{\info{\title \'cf\'f0\'e8\'e2\'e5\'f2}}})", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", ""},
      {R"({\rtf1\ansi{\info{\title Caf\'e9}}})", "Caf\xC3\xA9", ""},
      {R"({\rtf1\ansi{\info{\title \uc2\u8364\'80\'80 5\uc0\u8364 6}}})", "\xE2\x82\xAC 5\xE2\x82\xAC" "6", ""},
      {R"({\rtf1\ansi{\info{\title a\~b\emdash c\tab d \u-3913?}}})", "a\xC2\xA0" "b\xE2\x80\x94" "c\td \xEF\x82\xB7", ""},
      {R"({\rtf1\ansi{\info{\title x\}}{\author Me}}})", "x}", "Me"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rtf);
    TDocumentInfo one(dir.Write("c.rtf", c.Rtf));
    EXPECT_EQ(one.MetaTitle, c.Title);
    EXPECT_EQ(one.MetaAuthor, c.Author);
  }
}

// XML and HTML escape "&", "<", ">" and quotes in their texts, and may write
// any character as a reference: the values read are the texts, in DOCX and
// ODT (as python-docx and odfpy write them) and in HTML.
TEST(DocumentInfo, XMLAndHTMLValuesAreUnescaped) {
  TempDir dir;
  const std::string docx = dir.Path + "/e.docx", odt = dir.Path + "/e.odt";
  ASSERT_TRUE(RunPython(dir, R"(
import sys, docx
from odf.opendocument import OpenDocumentText
from odf import dc, text
d = docx.Document()
d.core_properties.title = 'Tom & Jerry <1> "q"'
d.core_properties.author = 'O\'Neil'
d.save(sys.argv[1])
o = OpenDocumentText()
o.meta.addElement(dc.Title(text='Tom & Jerry <1> "q"'))
o.meta.addElement(dc.Creator(text="O'Neil"))
o.text.addElement(text.P(text='x'))
o.save(sys.argv[2])
)", docx + " " + odt));
  for (const std::string& f : {docx, odt}) {
    SCOPED_TRACE(f);
    TDocumentInfo di(f);
    EXPECT_EQ(di.MetaTitle, "Tom & Jerry <1> \"q\"");
    EXPECT_EQ(di.MetaAuthor, "O'Neil");
  }
  TDocumentInfo html(dir.Write("e.html", "<html><head><title>Tom &amp; Jerry &lt;1&gt; &#233;&#xE9;</title>"
                                         "<meta name=\"author\" content=\"O&#39;Neil &amp; Co\"></head></html>"));
  EXPECT_EQ(html.MetaTitle, "Tom & Jerry <1> \xC3\xA9\xC3\xA9");
  EXPECT_EQ(html.MetaAuthor, "O'Neil & Co");
  // HTML's named references as well, in one pass ("&amp;eacute;" is the
  // text "&eacute;"); a name HTML does not define stays as written.
  TDocumentInfo named(dir.Write("n.html", "<html><head><title>Caf&eacute; &amp; Cr&egrave;me &#233; &nbsp;x</title>"
                                          "<meta name=\"author\" content=\"J&ouml;rg &Omega; &amp;eacute; &bogus;\">"
                                          "<meta name=\"keywords\" content=\"a&hellip;b &euro;5 &thetasym;\">"
                                          "</head></html>"));
  EXPECT_EQ(named.MetaTitle, "Caf\xC3\xA9 & Cr\xC3\xA8me \xC3\xA9 \xC2\xA0x");
  EXPECT_EQ(named.MetaAuthor, "J\xC3\xB6rg \xCE\xA9 &eacute; &bogus;");
  EXPECT_EQ(named.MetaKeywords, "a\xE2\x80\xA6" "b \xE2\x82\xAC" "5 \xCF\x91");
}

TEST(DocumentInfo, DispatchAndFailures) {
  TempDir dir;
  TDocumentInfo di;
  di.Tag = 9;
  EXPECT_TRUE(di.ReadFromFile(dir.Write("old.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 whatever bytes")));
  EXPECT_EQ(di.MetaTitle, "");
  EXPECT_EQ(di.Format, difDOC);
  EXPECT_FALSE(di.ReadFromFile(dir.Write("nine.xyz", "123456789")));
  EXPECT_EQ(di.Format, difUnknow);
  EXPECT_TRUE(di.Error.empty());
  EXPECT_FALSE(di.ReadFromFile(dir.Path + "/missing.pdf"));
  EXPECT_EQ(di.FileName, "");
  EXPECT_EQ(di.Tag, 9);

  // A damaged ZIP archive named x.docx: the error of the archive layer.
  EXPECT_FALSE(di.ReadFromFile(dir.Write("broken.docx", std::string("PK\x03\x04", 4) + std::string(200, 'z'))));
  EXPECT_EQ(di.Error.rfind("Error [EZipError]: ", 0), 0u) << di.Error;

  PdfBuilder b("1.6");
  b.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Obj(2, "<< /Type /Pages /Count 1 >>");
  b.Obj(3, "<< /Type /Page /Parent 2 0 R >>");
  b.Obj(4, "<< /Title (From PDF) /Author (Ann) >>");
  b.ClassicXRef("/Size 5 /Root 1 0 R /Info 4 0 R");
  TDocumentInfo pdf(dir.Write("paper.txt", b.Data));
  EXPECT_EQ(pdf.Format, difPDF);
  EXPECT_EQ(pdf.MetaTitle, "From PDF");
  EXPECT_EQ(pdf.MetaAuthor, "Ann");
  EXPECT_EQ(pdf.PageCount, 1);
  EXPECT_EQ(pdf.PDFVersion, "1.6");
}

TEST(DocumentInfo, HTMLMetaElements) {
  TempDir dir;
  const std::string html =
      "<!DOCTYPE html><html lang=\"de\"><head><title> Seite </title>"
      "<meta name=\"dc.creator\" content=\"First\"><meta name=\"author\" content=\"Second\">"
      "<meta name=\"keywords\" content=\"k1, k2\"><meta name=\"description\" content=\"\">"
      "<meta name=\"application-name\" content=\"App\"></head><body><div><meta name=\"description\" "
      "content=\"Nested\"></div></body></html>";
  TDocumentInfo di(dir.Write("a.html", html));
  EXPECT_EQ(di.MetaTitle, "Seite");
  EXPECT_EQ(di.Language, "de");
  EXPECT_EQ(di.MetaAuthor, "Second");
  EXPECT_EQ(di.MetaKeywords, "k1, k2");
  EXPECT_EQ(di.MetaDescription, "Nested");
  EXPECT_EQ(di.MetaApplication, "App");
  EXPECT_EQ(di.PageCount, 1);

  TDocumentInfo order(dir.Write("b.htm", "<html><head><meta name=\"author\" content=\"A\">"
                                         "<meta name=\"dc.creator\" content=\"B\"></head></html>"));
  EXPECT_EQ(order.MetaAuthor, "A");
}

TEST(DocumentInfo, DOCXWrittenByPythonDocx) {
  TempDir dir;
  const std::string docx = dir.Path + "/p.docx";
  ASSERT_TRUE(RunPython(dir, R"(
import sys, docx
d = docx.Document()
d.add_paragraph('Hello')
cp = d.core_properties
cp.title = 'Docx Title'
cp.author = 'Max Muster'
cp.subject = 'Subj'
cp.keywords = 'one; two'
cp.comments = 'Described'
cp.revision = 4
d.save(sys.argv[1])
)", docx));
  TDocumentInfo di(docx);
  EXPECT_EQ(di.Format, difDOCX);
  EXPECT_EQ(di.MetaTitle, "Docx Title");
  EXPECT_EQ(di.MetaAuthor, "Max Muster");
  EXPECT_EQ(di.MetaSubject, "Subj");
  EXPECT_EQ(di.MetaKeywords, "one; two");
  EXPECT_EQ(di.MetaDescription, "Described");
  EXPECT_EQ(di.Revision, 4);

  // app.xml statistics, TotalTime missing.
  const std::string app = dir.Write("app.xml",
                                    "<?xml version=\"1.0\"?><Properties><Application>Writer X</Application>"
                                    "<Pages>12</Pages><Words>3400</Words><Characters>20000</Characters>"
                                    "<CharactersWithSpaces>23000</CharactersWithSpaces><Paragraphs>80</Paragraphs>"
                                    "</Properties>");
  const std::string onlyApp = dir.Path + "/app.docx";
  ASSERT_TRUE(RunPython(dir, kZipScript, onlyApp + " docProps/app.xml " + app));
  TDocumentInfo stats(onlyApp);
  EXPECT_EQ(stats.MetaApplication, "Writer X");
  EXPECT_EQ(stats.MetaCreatedWith, "Writer X");
  EXPECT_EQ(stats.PageCount, 12);
  EXPECT_EQ(stats.WordCount, 3400);
  EXPECT_EQ(stats.CharCountWithoutSpaces, 20000);
  EXPECT_EQ(stats.CharCountWithSpaces, 23000);
  EXPECT_EQ(stats.ParagraphCount, 80);
  EXPECT_EQ(stats.EditingTime, 0);
}

TEST(DocumentInfo, ODTWrittenByOdfpy) {
  TempDir dir;
  const std::string odt = dir.Path + "/p.odt";
  ASSERT_TRUE(RunPython(dir, R"(
import sys
from odf.opendocument import OpenDocumentText
from odf import dc, meta, text
d = OpenDocumentText()
d.meta.addElement(dc.Title(text='Odt Title'))
d.meta.addElement(dc.Creator(text='Erika'))
d.meta.addElement(dc.Language(text='de-DE'))
d.meta.addElement(meta.Keyword(text='first'))
d.meta.addElement(meta.Keyword(text='second'))
d.meta.addElement(meta.EditingCycles(text='5'))
d.meta.addElement(meta.DocumentStatistic(pagecount='2', wordcount='42', paragraphcount='3'))
d.text.addElement(text.P(text='Hi'))
d.save(sys.argv[1])
)", odt));
  TDocumentInfo di(odt);
  EXPECT_EQ(di.Format, difODT);
  EXPECT_EQ(di.MetaTitle, "Odt Title");
  EXPECT_EQ(di.MetaAuthor, "Erika");
  EXPECT_EQ(di.Language, "de-DE");
  EXPECT_EQ(di.MetaKeywords, "first");
  EXPECT_EQ(di.Revision, 5);
  EXPECT_EQ(di.PageCount, 2);
  EXPECT_EQ(di.WordCount, 42);
  EXPECT_EQ(di.ParagraphCount, 3);
  EXPECT_FALSE(di.MetaApplication.empty());  // odfpy names itself as generator
  EXPECT_EQ(di.EditingTime, 0);
}

TEST(DocumentInfo, EPUBPackage) {
  TempDir dir;
  const std::string container = dir.Write(
      "container.xml",
      "<?xml version=\"1.0\"?><container version=\"1.0\"><rootfiles><rootfile full-path=\"OEBPS\\content.opf\" "
      "media-type=\"application/oebps-package+xml\"/></rootfiles></container>");
  const std::string opf = dir.Write(
      "content.opf",
      "<?xml version=\"1.0\"?><package><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
      "<dc:title> Book </dc:title><dc:creator>Author A</dc:creator><dc:language>en</dc:language>"
      "<meta property=\"schema:numberOfPages\">321</meta><description>Plain description</description>"
      "</metadata></package>");
  const std::string epub = dir.Path + "/b.epub";
  ASSERT_TRUE(RunPython(dir, kZipScript, epub + " META-INF/container.xml " + container + " OEBPS/content.opf " + opf));
  TDocumentInfo di(epub);
  EXPECT_EQ(di.Format, difEPUB);
  EXPECT_EQ(di.MetaTitle, "Book");
  EXPECT_EQ(di.MetaAuthor, "Author A");
  EXPECT_EQ(di.Language, "en");
  EXPECT_EQ(di.PageCount, 321);
  EXPECT_EQ(di.MetaDescription, "Plain description");

  const std::string noContainer = dir.Path + "/c.epub";
  ASSERT_TRUE(RunPython(dir, kZipScript, noContainer + " OEBPS/content.opf " + opf));
  TDocumentInfo none;
  EXPECT_FALSE(none.ReadFromFile(noContainer));
  EXPECT_TRUE(none.Error.empty());
}

// Characters of two, three and four bytes and a no-break space in every field
// of an RTF information group (as \u escapes, surrogate pairs for the one
// beyond U+FFFF) and of an HTML head (raw, as references, in UTF-8 and in
// UTF-16 with its mark): each value reads whole, as written.
TEST(DocumentInfo, ByteCutTableCharactersInEveryField) {
  const std::pair<const char*, uint32_t> kChars[] = {
      {"\xC3\xA4", 0xE4}, {"\xE2\x82\xAC", 0x20AC}, {"\xF0\x9F\x98\x80", 0x1F600}, {"\xE9\x80\x89", 0x9009},
      {"\xC2\xA0", 0xA0}};
  for (const auto& [X, cp] : kChars) {
    SCOPED_TRACE(X);
    const std::string x(X);
    TempDir dir;
    // RTF's \uN takes a signed 16-bit number, one for each UTF-16 unit.
    auto unit = [](int32_t u) { return "\\u" + std::to_string(u > 0x7FFF ? u - 0x10000 : u) + "?"; };
    const std::string u = cp >= 0x10000 ? unit(0xD800 + ((cp - 0x10000) >> 10)) + unit(0xDC00 + ((cp - 0x10000) & 0x3FF))
                                        : unit(static_cast<int32_t>(cp));
    const std::string rtf = "{\\rtf1\\ansi{\\info{\\title T" + u + "t}{\\author " + u + u + "}{\\subject " + u +
                            " " + u + "}{\\keywords a" + u + "}{\\doccomm " + u + "\\par " + u + "}}\\pard " + u + "\\par}";
    TDocumentInfo r(dir.Write("a.rtf", rtf));
    EXPECT_EQ(r.Format, difRTF);
    EXPECT_EQ(r.MetaTitle, "T" + x + "t");
    EXPECT_EQ(r.MetaAuthor, x + x);
    EXPECT_EQ(r.MetaSubject, x + " " + x);
    EXPECT_EQ(r.MetaKeywords, "a" + x);

    char ref[16];
    std::snprintf(ref, sizeof ref, "&#x%X;", cp);
    const std::string html = "<html lang=\"" + x + "\"><head><title>" + x + std::string(ref) + x +
                             "</title><meta name=\"author\" content=\"" + x + "&amp;" + ref +
                             "\"><meta name=\"keywords\" content=\"" + x + "\"></head><body>" + x + "</body></html>";
    TDocumentInfo h(dir.Write("a.html", html));
    EXPECT_EQ(h.MetaTitle, x + x + x);
    EXPECT_EQ(h.MetaAuthor, x + "&" + x);
    EXPECT_EQ(h.MetaKeywords, x);

    // The same page in UTF-16, little-endian, after its mark.
    std::string utf16 = "\xFF\xFE";
    size_t i = 0;
    while (i < html.size()) {
      const unsigned char c = static_cast<unsigned char>(html[i]);
      uint32_t v = c;
      size_t len = 1;
      if (c >= 0xF0) { v = c & 0x07; len = 4; } else if (c >= 0xE0) { v = c & 0x0F; len = 3; } else if (c >= 0xC0) { v = c & 0x1F; len = 2; }
      for (size_t k = 1; k < len; ++k) v = (v << 6) | (html[i + k] & 0x3F);
      i += len;
      std::vector<uint32_t> units = {v};
      if (v >= 0x10000) units = {0xD800 + ((v - 0x10000) >> 10), 0xDC00 + ((v - 0x10000) & 0x3FF)};
      for (uint32_t w : units) {
        utf16 += static_cast<char>(w & 0xFF);
        utf16 += static_cast<char>(w >> 8);
      }
    }
    TDocumentInfo h16(dir.Write("b.html", utf16));
    EXPECT_EQ(h16.MetaTitle, x + x + x);
    EXPECT_EQ(h16.MetaAuthor, x + "&" + x);
  }
}
