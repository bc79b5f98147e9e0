// The ODT writer: the package (entries, order, the stored mimetype) read with
// python's zipfile, the paragraphs read back by odfpy, and the exact XML of
// content and styles where names, units and switches matter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "doc_test_fixtures.h"
#include "QNKDocODT.h"

namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& AName) { return doc_fixtures::TempDir("odt", AName); }
using doc_fixtures::RunCommand;
using doc_fixtures::Python;
using doc_fixtures::ReadFile;

// Entry names with their compression (0 stored, 8 deflated), the manifest's
// entry count, and whether every XML part parses.
const char* kPackage =
    "import sys, zipfile\n"
    "from lxml import etree\n"
    "z = zipfile.ZipFile(sys.argv[1])\n"
    "print(' '.join('%s:%d' % (i.filename, i.compress_type) for i in z.infolist()))\n"
    "print(z.read('mimetype').decode())\n"
    "m = etree.fromstring(z.read('META-INF/manifest.xml'))\n"
    "print(len(m))\n"
    "for n in z.namelist():\n"
    "    if n.endswith('.xml') or n.endswith('.rdf'): etree.fromstring(z.read(n))\n"
    "print('parsed')\n";

bool Has(const std::string& AText, const std::string& APart) { return AText.find(APart) != std::string::npos; }

}  // namespace

// Saves over an existing file, then reads the package twice: once for its entries and once with
// odfpy for the text. The folder is inspected before either Python run, so the count covers what
// the save and the test itself left there.
TEST(DocODT, CreatorLinesReadByOdfpy) {
  const fs::path dir = TempDir("creator");
  const std::string file = (dir / "words.odt").string();
  // The unnamed stream closes at the end of the statement, so "old" is on disk before the save.
  // SaveToFile has to replace that file, or zipfile could not open it below.
  std::ofstream(file) << "old";
  // A neighbour's folder named like a scratch folder: the save did not make
  // it and leaves it and its files alone.
  fs::create_directories(file + ".temp");
  std::ofstream(file + ".temp/keep.txt") << "mine";
  TDocODT doc;
  // The angle brackets and the ampersand must be escaped in meta.xml. odfpy undoes the escaping,
  // so the last script line prints the title as it was set.
  doc.DocumentTitle = "<T & T>";
  // The empty string must still give a paragraph of its own, and "a\nb" must stay a single
  // paragraph with a line break inside instead of becoming two.
  for (const char* line : {"Karubo", "", "Ülo & <Mari>", "中文 😀", "a\nb"}) doc.Page().AddParagraph(line, -1);
  ASSERT_TRUE(doc.SaveToFile(file));
  EXPECT_EQ(ReadFile(file + ".temp/keep.txt"), "mine");
  fs::remove_all(file + ".temp");
  // Only words.odt may remain, since the test has just removed the .temp folder itself. Scratch
  // left behind by the save would raise the count to 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  const std::string pkg = Python(dir, kPackage, file);
  // ODF wants the mimetype entry first and uncompressed, so that a program can recognise the file
  // from its first bytes. That is why the order and the 0 are compared exactly.
  EXPECT_EQ(pkg.substr(0, pkg.find('\n')),
            "mimetype:0 content.xml:8 styles.xml:8 meta.xml:8 settings.xml:8 META-INF/manifest.xml:8");
  // The line feeds on both sides pin the whole mimetype line, so a line break at the end of the
  // stored entry would fail here. "parsed" is printed last, after every .xml and .rdf entry has
  // gone through lxml.
  EXPECT_TRUE(Has(pkg, "\napplication/vnd.oasis.opendocument.text\n5\nparsed\n")) << pkg;
  const char* script =
      "import sys\n"
      "from odf.opendocument import load\n"
      "from odf import text, teletype, dc\n"
      "d = load(sys.argv[1])\n"
      "for p in d.getElementsByType(text.P): print(repr(teletype.extractText(p)))\n"
      "print(teletype.extractText(d.meta.getElementsByType(dc.Title)[0]))\n";
  EXPECT_EQ(Python(dir, script, file),
            "'Karubo'\n''\n'Ülo & <Mari>'\n'中文 😀'\n'a\\nb'\n<T & T>\n");
  fs::remove_all(dir);
}

TEST(DocODT, AllSwitchesOn) {
  const fs::path dir = TempDir("switches");
  TDocODT doc;
  // The RDF and thumbnail switches each add a package entry and a manifest line, so the manifest
  // count below is 7 against 5 for the plain document. The third switch adds no entry and shows in
  // the namespaces.
  doc.AddManifestRDF = doc.AddThumbnailImage = doc.AddOOOAttributes = true;
  // The blank at the end matters: a reader drops plain white space at the edge of a paragraph, so
  // the writer must turn it into a text:s element, as the header check below expects.
  doc.Header().AddText("H & ");
  doc.Header().AddContentKind(dcPageNumber);
  doc.Footer().AddContentKind(dcPageCount);
  const std::string file = (dir / "all.odt").string();
  ASSERT_TRUE(doc.SaveToFile(file));
  const std::string pkg = Python(dir, kPackage, file);
  EXPECT_TRUE(Has(pkg, "META-INF/manifest.xml:8 manifest.rdf:8 Thumbnails/thumbnail.png:8\n")) << pkg;
  EXPECT_TRUE(Has(pkg, "\n7\nparsed\n")) << pkg;
  // Width, height and depth stand at bytes 16 to 24, inside the PNG's IHDR chunk. The four bytes
  // before the IDAT name give that chunk's length, and its data must decompress on its own.
  const char* png =
      "import sys, zipfile, zlib, struct\n"
      "b = zipfile.ZipFile(sys.argv[1]).read('Thumbnails/thumbnail.png')\n"
      "assert b[:8] == b'\\x89PNG\\r\\n\\x1a\\n'\n"
      "w, h, depth = struct.unpack('>IIB', b[16:25])\n"
      "i = b.index(b'IDAT'); n = struct.unpack('>I', b[i-4:i])[0]\n"
      "print(w, h, depth, len(zlib.decompress(b[i+4:i+4+n])))\n";
  // 16512 is 128 rows of 129 bytes: one filter byte, then 128 pixels of one byte each.
  EXPECT_EQ(Python(dir, png, file), "128 128 8 16512\n");
  EXPECT_TRUE(Has(doc.BuildMetaXML(), "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                                      "xmlns:ooo=\"http://openoffice.org/2004/office\" xmlns:meta="));
  EXPECT_TRUE(Has(doc.BuildContentXML(), "xmlns:rpt=\"http://openoffice.org/2005/report\" xmlns:of="));
  EXPECT_TRUE(Has(doc.BuildStylesXML(),
                  "<style:header text:style-name=\"Header\"><text:p>H &amp;<text:s /><text:page-number "
                  "text:select-page=\"current\"></text:page-number></text:p></style:header><style:footer "
                  "text:style-name=\"Footer\"><text:p><text:page-count></text:page-count></text:p></style:footer>"));
  const std::string rdf = doc.BuildManifestRDF();
  EXPECT_EQ(rdf.find('\n'), std::string::npos);
  EXPECT_TRUE(Has(rdf, "ContentFile\"/> </rdf:Description>"));
  fs::remove_all(dir);
}

TEST(DocODT, MetaAndSettings) {
  TDocODT doc;
  // The editing time counts seconds and is written without conversion to minutes, so 90 becomes
  // PT90S and not PT1M30S.
  doc.DocumentEditingTime = 90;
  doc.DocumentCreationDate = EncodeDateTime(2024, 3, 5, 7, 8, 9);
  // An empty title still writes its element, so the dc:title pair is expected with nothing between
  // the tags.
  doc.DocumentTitle.clear();
  doc.DocumentCreator = "Someone";
  const std::string meta = doc.BuildMetaXML();
  EXPECT_TRUE(Has(meta, "<office:meta><dc:title></dc:title>"));
  EXPECT_TRUE(Has(meta, "<meta:initial-creator>Someone</meta:initial-creator>"
                        "<meta:creation-date>2024-03-05T07:08:09.00</meta:creation-date><meta:generator>" +
                            DocCreatorText(" ODT Creator") + "</meta:generator>"));
  EXPECT_TRUE(Has(meta, "<meta:editing-duration>PT90S</meta:editing-duration><meta:editing-cycles>1"
                        "</meta:editing-cycles><meta:user-defined meta:name=\"Info 1\"></meta:user-defined>"));
  EXPECT_FALSE(Has(meta, "xmlns:ooo"));
  EXPECT_EQ(doc.BuildSettingsXML(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-settings "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" office:version=\"1.2\">"
            "<office:settings><config:config-item-set config:name=\"QuendralODTCreator\"><config:config-item "
            "config:name=\"Version\" config:type=\"int\">1</config:config-item></config:config-item-set>"
            "</office:settings></office:document-settings>");
}

TEST(DocODT, ContentAndStyles) {
  TDocODT doc;
  TDocumentSection& p = doc.Page();
  p.AddParagraph("a & b\nc", -1);
  // Index 5 ends up with DefaultParagraph just as -1 does, while 0 picks the first style of the
  // table, written as StandardDef.
  p.AddParagraph("x", 5);
  p.AddParagraph("y", 0);
  p.AddContentText(dcHeading2, "h<\nh");
  p.AddContentKind(dcPageBreak);
  p.AddContentKind(dcColumnBreak);
  // Neither this text nor the bold switch leaves a trace in the body: the expected XML ends right
  // after the column break.
  p.AddText("skipped");
  p.SetFontBold(true);
  const std::string content = doc.BuildContentXML();
  // The comparison runs from the body tag to the end of the document, so extra output after the
  // last paragraph fails too.
  EXPECT_EQ(content.substr(content.find("<office:body>")),
            "<office:body><office:text><text:sequence-decls>"
            "<text:sequence-decl text:display-outline-level=\"0\" text:name=\"Illustration\"></text:sequence-decl>"
            "<text:sequence-decl text:display-outline-level=\"0\" text:name=\"Table\"></text:sequence-decl>"
            "<text:sequence-decl text:display-outline-level=\"0\" text:name=\"Text\"></text:sequence-decl>"
            "<text:sequence-decl text:display-outline-level=\"0\" text:name=\"Drawing\"></text:sequence-decl>"
            "</text:sequence-decls>"
            "<text:p text:style-name=\"DefaultParagraph\">a &amp; b<text:line-break />c</text:p>"
            "<text:p text:style-name=\"DefaultParagraph\">x</text:p>"
            "<text:p text:style-name=\"StandardDef\">y</text:p>"
            "<text:h text:style-name=\"Heading2\">h&lt;<text:line-break />h</text:h>"
            "<text:p text:style-name=\"BreakPagePar\"></text:p>"
            "<text:p text:style-name=\"BreakColumnPar\"></text:p>"
            "</office:text></office:body></office:document-content>");

  // Orientation follows from the size: 29.7 wide against 21 high must give "landscape" in the page
  // layout.
  doc.SetPageWidth(29.7);
  doc.PageHeight = 21;
  doc.PageColumnCount = 3;
  doc.Fonts().AddFont("Arial");
  TDocParagraphStyle& st = *doc.Styles().GetStyle(doc.Styles().AddStyle());
  st.SetFontName("Arial");
  // A float cannot hold 0.2 exactly, and nine significant digits show it as 0.200000003cm. 2.5 is
  // exact and stays 2.5cm.
  st.MarginTop = 0.2f;
  st.MarginLeft = 2.5f;
  st.KeepWithNext = true;
  st.TextAlignmentHorz = docAlignHorzCenter;
  st.FontBold = st.FontItalic = st.FontUnderline = st.FontStrikeThrough = true;
  st.FontUnderlineType = docUnderlineTypeDash;
  st.FontStrikeType = docStrikeTypeWithSlash;
  // Red sits in the lowest byte: FF is red, 80 green and 00 blue, which XML writes in the opposite
  // order as #ff8000.
  st.SetTextColor(0x0080FF);  // orange
  st.SetTextBackgroundColor(0x00FF00);
  const std::string styles = doc.BuildStylesXML();
  // A family name with blanks gets single quotes inside the attribute, while Arial goes without.
  EXPECT_TRUE(Has(styles, "<office:font-face-decls><style:font-face style:name=\"Times New Roman\" "
                          "svg:font-family=\"'Times New Roman'\"></style:font-face><style:font-face "
                          "style:name=\"Arial\" svg:font-family=\"Arial\"></style:font-face></office:font-face-decls>"));
  EXPECT_TRUE(Has(styles,
                  "<style:style style:name=\"Style1\" style:family=\"paragraph\" style:parent-style-name="
                  "\"DefaultParagraph\" style:next-style-name=\"Style1\" style:class=\"text\">"
                  "<style:paragraph-properties fo:margin-top=\"0.200000003cm\" fo:margin-bottom=\"0cm\" "
                  "fo:margin-left=\"2.5cm\" fo:margin-right=\"0cm\" fo:keep-with-next=\"always\" "
                  "fo:text-align=\"center\"></style:paragraph-properties><style:text-properties "
                  "style:font-name=\"Arial\" style:font-name-complex=\"Arial\" fo:font-size=\"12pt\" "
                  "fo:font-weight=\"bold\" fo:font-style=\"italic\" fo:color=\"#ff8000\" "
                  "fo:background-color=\"#00ff00\" style:text-underline-style=\"dash\" "
                  "style:text-underline-type=\"single\" style:text-line-through-style=\"solid\" "
                  "style:text-line-through-text=\"/\"></style:text-properties></style:style>"))
      << styles;
  // The table's first style, named "Standard", is written under its own name:
  // a second "Standard" would clash with the writer's base style.
  EXPECT_TRUE(Has(styles, "<style:style style:name=\"StandardDef\" style:family=\"paragraph\" "
                          "style:parent-style-name=\"DefaultParagraph\" style:next-style-name=\"StandardDef\""));
  // Equal first and last positions mean the name does not occur twice. The closing quote in the
  // search text keeps StandardDef from matching.
  EXPECT_EQ(styles.find("<style:style style:name=\"Standard\""),
            styles.rfind("<style:style style:name=\"Standard\""));
  EXPECT_TRUE(Has(styles,
                  "<style:page-layout style:name=\"PageLayoutDef\"><style:page-layout-properties "
                  "fo:page-width=\"29.7cm\" fo:page-height=\"21cm\" fo:margin-top=\"2cm\" fo:margin-bottom=\"2cm\" "
                  "fo:margin-left=\"2cm\" fo:margin-right=\"2cm\" style:print-orientation=\"landscape\" "
                  "style:writing-mode=\"lr-tb\" style:num-format=\"1\"><style:columns fo:column-count=\"3\" "
                  "fo:column-gap=\"0.5cm\"><style:column></style:column><style:column></style:column>"
                  "<style:column></style:column></style:columns></style:page-layout-properties>"
                  "<style:header-style></style:header-style><style:footer-style></style:footer-style>"
                  "</style:page-layout>"));
  // Header and footer were left empty, so the master page has no children and, as the next check
  // shows, no Header style is written.
  EXPECT_TRUE(Has(styles, "<style:master-page style:name=\"Standard\" style:page-layout-name=\"PageLayoutDef\">"
                          "</style:master-page>"));
  EXPECT_FALSE(Has(styles, "style:name=\"Header\""));
  EXPECT_EQ(SingleToStrWithUnit(12, "pt"), "12pt");
  EXPECT_EQ(SingleToStrWithUnit(0, "cm"), "0cm");
}

TEST(DocODT, Failures) {
  const fs::path dir = TempDir("fail");
  TDocODT doc;
  // The folder "no" does not exist, and the save must report failure.
  EXPECT_FALSE(doc.SaveToFile((dir / "no" / "folder.odt").string()));
  const std::string file = (dir / "in-the-way.odt").string();
  // A folder now occupies the target path, so the finished file cannot take its place. The save
  // must return false and also clear away its own .temp folder.
  fs::create_directories(file);
  EXPECT_FALSE(doc.SaveToFile(file));
  EXPECT_FALSE(fs::exists(file + ".temp"));
  fs::remove_all(dir);
}
