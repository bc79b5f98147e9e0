// The DOCX writer: the package (entries, order, relationships) read with
// python's zipfile, the paragraphs read back by python-docx, and the exact
// XML of the parts where the numbering and units matter.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "doc_test_fixtures.h"
#include "QNKDocDOCX.h"
#include "QNKDocImageSize.h"

namespace fs = std::filesystem;

namespace {

// Builds documents in memory with the DOCX writer and checks them in two ways: by comparing
// strings from the single part getters, and by saving to a scratch folder and reading the package
// back with Python scripts. Where a test reads relationship ids or media names directly, it first
// asks for the relationships part, because that call assigns them; saving does the same by itself.
// The image-size reader, the time zone and the file-size limit are shared by the whole process, so
// tests that change them put them back. Each test that saves works in its own folder and removes
// it at the end.
fs::path TempDir(const std::string& AName) { return doc_fixtures::TempDir("docx", AName); }
using doc_fixtures::RunCommand;
using doc_fixtures::Python;
using doc_fixtures::ReadFile;

// Entry names in archive order; every XML part must parse.
const char* kEntries =
    "import sys, zipfile\n"
    "from lxml import etree\n"
    "z = zipfile.ZipFile(sys.argv[1])\n"
    "for n in z.namelist():\n"
    "    if n.endswith('.xml') or n.endswith('.rels'): etree.fromstring(z.read(n))\n"
    "print(' '.join(i.filename for i in z.infolist()))\n";

// Plain substring search. A failed check shows only "false", which is why some checks below also
// stream the whole part.
bool Has(const std::string& AText, const std::string& APart) { return AText.find(APart) != std::string::npos; }

}  // namespace

TEST(DocDOCX, CreatorLinesReadByPythonDocx) {
  const fs::path dir = TempDir("creator");
  const std::string file = (dir / "words.docx").string();
  // The temporary stream is closed at the end of this statement, so the old file is complete on
  // disk before the save starts.
  std::ofstream(file) << "old content";  // replaced
  // A neighbour's folder named like a scratch folder: the save did not make
  // it and leaves it and its files alone.
  fs::create_directories(file + ".temp");
  std::ofstream(file + ".temp/keep.txt") << "mine";
  TDocDOCX doc;
  for (const char* line : {"Karubo", "", "Ülo & <Mari>", "中文 😀", "two\nlines"}) doc.Page().AddParagraph(line, -1);
  ASSERT_TRUE(doc.SaveToFile(file));
  EXPECT_EQ(ReadFile(file + ".temp/keep.txt"), "mine");
  fs::remove_all(file + ".temp");
  // With the neighbour's folder removed by the test itself, the one entry left must be words.docx;
  // a forgotten scratch file or folder would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  // The order is part of the check. The script also parses each XML part before it prints, so a
  // malformed part leaves the expected line out.
  EXPECT_EQ(Python(dir, kEntries, file),
            "[Content_Types].xml _rels/.rels docProps/app.xml docProps/core.xml word/_rels/document.xml.rels "
            "word/document.xml word/fontTable.xml word/styles.xml\n");
  const char* script =
      "import sys, docx\n"
      "d = docx.Document(sys.argv[1])\n"
      "for p in d.paragraphs: print(repr(p.text), p.style.name)\n"
      "print(d.core_properties.title, d.core_properties.revision)\n"
      "print(d.sections[0].page_width.cm > 20.9, d.sections[0].left_margin.cm < 2.01)\n";
  // The page width is compared by range because twips do not hit the centimetre exactly: 11905 /
  // 1440 * 2.54 is 20.999 cm, not 21.
  EXPECT_EQ(Python(dir, script, file),
            "'Karubo' DefaultParagraph\n'' DefaultParagraph\n'Ülo & <Mari>' DefaultParagraph\n"
            "'中文 😀' DefaultParagraph\n'two\\nlines' DefaultParagraph\nTitle 1\nTrue True\n");
  fs::remove_all(dir);
}

TEST(DocDOCX, HeaderFooterAndLinkedContentsNumbering) {
  const fs::path dir = TempDir("links");
  // The file exists but holds no image data: it still gets a relationship and a media part, only
  // its size stays unknown. The upper-case "JPEG" also has to turn into the extension "jpg".
  std::ofstream(dir / "Photo.JPEG") << "not really a jpeg";
  TDocDOCX doc;
  doc.Header().AddText("Page ");
  doc.Header().AddContentKind(dcPageNumber);
  doc.Header().AddText(" of ");
  doc.Header().AddContentKind(dcPageCount);
  doc.Footer().AddParagraph("foot", -1);
  // The first argument tells a link (0) from an image (1). The returned index is what AddContent
  // takes below to point at the item.
  const int32_t link = doc.AddLinkedContent(0, "https://example.org/?a=1&b=2");
  const int32_t img = doc.AddLinkedContent(1, (dir / "Photo.JPEG").string(), 0);
  doc.AddLinkedContent(1, (dir / "missing.png").string());
  doc.Page().AddContent(dcHyperlink, link, "site");
  doc.Page().AddContent(dcImage, img, "");
  doc.Page().AddContent(dcImage, 17, "");  // no such item: nothing written
  // Index 2 is the third linked item, after the link (0) and the photo (1).
  doc.Page().AddContent(dcImage, 2, "");   // the missing file: nothing written

  // Must run before the fields below are read: it hands out the relationship ids and the media
  // file names.
  const std::string rels = doc.GetDocumentRelsXML();
  EXPECT_EQ(doc.FHeaderRelationshipID, 3);
  EXPECT_EQ(doc.FFooterRelationshipID, 4);
  // Linked items are numbered on from the header (3) and footer (4), so the link is 5 and the
  // photo 6. Without a header and footer they start at 3, as the image3.png of the last test
  // shows.
  EXPECT_EQ(doc.LinkedContents[0].RelationshipID, 5);
  // The number in the media name is the relationship id, which keeps names unique even when two
  // source files share one.
  EXPECT_EQ(doc.LinkedContents[1].MediaFileName, "image6.jpg");
  // A missing image file gets no relationship (its media part would be missing).
  EXPECT_EQ(doc.LinkedContents[2].MediaFileName, "");
  EXPECT_EQ(doc.LinkedContents[2].RelationshipID, -1);
  EXPECT_TRUE(Has(rels, "Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                        "hyperlink\" Target=\"https://example.org/?a=1&amp;b=2\" TargetMode=\"External\""));
  EXPECT_TRUE(Has(rels, "Target=\"media/image6.jpg\""));

  const std::string types = doc.GetContentTypesXML();
  // The "Override" at the end of the expected text pins that no further Default entry follows
  // these two.
  EXPECT_TRUE(Has(types, "<Default Extension=\"png\" ContentType=\"image/png\"></Default>"
                         "<Default Extension=\"jpg\" ContentType=\"image/jpg\"></Default><Override"));
  EXPECT_TRUE(Has(types, "PartName=\"/word/header.xml\""));
  EXPECT_TRUE(Has(types, "PartName=\"/word/footer.xml\""));

  const std::string body = doc.GetDocumentXML();
  EXPECT_TRUE(Has(body, "<w:hyperlink r:id=\"rId5\" w:history=\"1\"><w:r><w:rPr><w:rStyle w:val=\"Hyperlink\">"
                        "</w:rStyle></w:rPr><w:t>site</w:t></w:r></w:hyperlink>"));
  EXPECT_TRUE(Has(body, "<w:p><w:pPr><w:pStyle w:val=\"Standard\"></w:pStyle></w:pPr><w:r><w:rPr><w:noProof>"));
  EXPECT_TRUE(Has(body, "<wp:extent cx=\"0\" cy=\"0\"></wp:extent>"));  // unreadable image: 0 x 0
  EXPECT_TRUE(Has(body, "<a:blip r:embed=\"rId6\" cstate=\"print\">"));
  // The id after the photo's would be 7, so its absence shows that neither the missing file nor
  // index 17 left a reference in the body.
  EXPECT_EQ(body.find("rId7"), std::string::npos);
  // The schema puts the header and footer references first in the section.
  EXPECT_TRUE(Has(body, "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId3\"></w:headerReference>"
                        "<w:footerReference w:type=\"default\" r:id=\"rId4\"></w:footerReference><w:pgSz"));
  // This style is written because the document holds a link; MetadataFontsAndStyles checks that it
  // is left out otherwise.
  EXPECT_TRUE(Has(doc.GetStylesXML(), "w:styleId=\"Hyperlink\""));
  // All header content shares one paragraph and one run. A field is a begin, instruction,
  // separate, empty result and end sequence, and the reading program fills in the number.
  EXPECT_EQ(doc.GetHeaderXML().substr(doc.GetHeaderXML().find("<w:p>")),
            "<w:p><w:pPr><w:pStyle w:val=\"Header\"></w:pStyle></w:pPr><w:r><w:t xml:space=\"preserve\">Page </w:t>"
            "<w:fldChar w:fldCharType=\"begin\"></w:fldChar><w:instrText>PAGE</w:instrText>"
            "<w:fldChar w:fldCharType=\"separate\"></w:fldChar><w:t></w:t><w:fldChar w:fldCharType=\"end\"></w:fldChar>"
            "<w:t xml:space=\"preserve\"> of </w:t><w:fldChar w:fldCharType=\"begin\"></w:fldChar><w:instrText>NUMPAGES</w:instrText>"
            "<w:fldChar w:fldCharType=\"separate\"></w:fldChar><w:t></w:t><w:fldChar w:fldCharType=\"end\"></w:fldChar>"
            "</w:r></w:p></w:hdr>");
  // A root name that is neither header nor footer gives an empty text.
  EXPECT_EQ(doc.GetHeaderFooterXML("w:body"), "");

  // A readable image gets its size in EMU (5020 per pixel).
  SetDocImageSizeReader([](const std::string&, int32_t& w, int32_t& h) {
    // Expected extents: 100 * 5020 = 502000 and 50 * 5020 = 251000.
    w = 100;
    h = 50;
    return true;
  });
  // Numbering starts afresh on each call: after this second one and the save below, the photo is
  // still image6.jpg.
  doc.GetDocumentRelsXML();
  EXPECT_TRUE(Has(doc.GetDocumentXML(), "<wp:extent cx=\"502000\" cy=\"251000\"></wp:extent>"));
  // The hook is global, so leaving it set would give made-up sizes to images in later tests.
  SetDocImageSizeReader(nullptr);

  const std::string file = (dir / "links.docx").string();
  ASSERT_TRUE(doc.SaveToFile(file));
  // Header and footer follow the fixed parts and the media comes last. The missing image has no
  // entry.
  EXPECT_EQ(Python(dir, kEntries, file),
            "[Content_Types].xml _rels/.rels docProps/app.xml docProps/core.xml word/_rels/document.xml.rels "
            "word/document.xml word/fontTable.xml word/styles.xml word/header.xml word/footer.xml "
            "word/media/image6.jpg\n");
  const char* script =
      "import sys, docx\n"
      "d = docx.Document(sys.argv[1])\n"
      "print([p.text for p in d.sections[0].header.paragraphs], [p.text for p in d.sections[0].footer.paragraphs])\n";
  // The two blanks in the middle are the end of "Page " and the start of " of "; the page number
  // field between them has an empty result.
  EXPECT_EQ(Python(dir, script, file), "['Page  of '] ['foot']\n");
  fs::remove_all(dir);
}

TEST(DocDOCX, MetadataFontsAndStyles) {
  TDocDOCX doc;
  // 125 seconds are written as 2 whole minutes; the remaining 5 seconds are dropped.
  doc.DocumentEditingTime = 125;
  // The stored time is local, so the unchanged 14:07:09 expected below holds when the process runs
  // in UTC. CoreTimesAreUTC sets a zone of its own to check the conversion.
  doc.DocumentCreationDate = EncodeDateTime(2024, 3, 5, 14, 7, 9);
  doc.DocumentTitle = "A & B";
  EXPECT_TRUE(Has(doc.GetAppXML(), "<TotalTime>2</TotalTime>"));
  EXPECT_TRUE(Has(doc.GetAppXML(), "<Application>" + DocCreatorText(" DOCXCreator") + "</Application>"));
  const std::string core = doc.GetCoreXML();
  // Searching backwards from position 0 can match only at the start, so this is a "starts with"
  // check: nothing may precede the XML declaration.
  EXPECT_EQ(core.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<cp:coreProperties", 0), 0u);
  EXPECT_TRUE(Has(core, "<dc:title>A &amp; B</dc:title>"));
  EXPECT_TRUE(Has(core, "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-03-05T14:07:09Z</dcterms:created>"));
  // The blank after "w:font" matters: without it the search would stop at the enclosing "w:fonts"
  // element. Comparing to the end of the part shows that Calibri is the only font so far.
  EXPECT_EQ(doc.GetFontTableXML().substr(doc.GetFontTableXML().find("<w:font ")),
            "<w:font w:name=\"Calibri\"></w:font></w:fonts>");
  doc.Fonts().AddFont("Q&\"A");
  EXPECT_TRUE(Has(doc.GetFontTableXML(), "<w:font w:name=\"Q&amp;&quot;A\"></w:font>"));

  // Margins are given in centimetres and written in twips, about 566.9 to a centimetre: 2.5
  // becomes 1417, and the style margin of 1 further down becomes 567.
  doc.SetPageMargins(2.5, 2.5, 2.5, 2.5);
  doc.PageColumnCount = 2;
  doc.Page().Style().SetBackgroundColorHEX("FFFF00");
  // The line feed stays inside the heading's text, while the "\r\n" of the paragraph below becomes
  // a break element.
  doc.Page().AddContentText(dcHeading2, "H\nx");
  doc.Page().AddContentKind(dcColumnBreak);
  doc.Page().AddParagraph("a\r\nb", 0);
  // A lone carriage return is no line end and stays in the text. The last argument picks the
  // style: 0 gives Standard, 1 gives DefaultParagraph.
  doc.Page().AddParagraph("a\rb", 1);
  // Loose text and a line break added straight to the page leave no trace in the body, unlike
  // loose text in the header, which is written. The expected XML goes from the last paragraph
  // straight to the section.
  doc.Page().AddText("ignored");
  doc.Page().AddContentKind(dcLineBreak);
  doc.GetDocumentRelsXML();
  const std::string body = doc.GetDocumentXML();
  // Cuts off the declaration and the root element with its namespaces, so the comparison covers
  // all that follows them.
  const std::string bodyXml = body.substr(body.find("<w:background"));
  EXPECT_EQ(bodyXml,
            "<w:background w:color=\"FFFF00\"></w:background><w:body>"
            "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"></w:pStyle></w:pPr><w:r><w:t>H\nx</w:t></w:r></w:p>"
            "<w:p><w:r><w:br w:type=\"column\"></w:br></w:r></w:p>"
            "<w:p><w:pPr><w:pStyle w:val=\"Standard\"></w:pStyle></w:pPr><w:r><w:t>a</w:t><w:br></w:br>"
            "<w:t>b</w:t></w:r></w:p>"
            "<w:p><w:pPr><w:pStyle w:val=\"DefaultParagraph\"></w:pStyle></w:pPr><w:r><w:t>a\rb</w:t></w:r></w:p>"
            "<w:sectPr><w:pgSz w:w=\"11905\" w:h=\"16838\"></w:pgSz><w:pgMar w:top=\"1417\" w:right=\"1417\" "
            "w:bottom=\"1417\" w:left=\"1417\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"></w:pgMar>"
            "<w:pgNumType w:start=\"1\"></w:pgNumType><w:cols w:num=\"2\" w:space=\"708\"></w:cols></w:sectPr>"
            "</w:body></w:document>");

  TDocParagraphStyle& st = *doc.Styles().GetStyle(doc.Styles().AddStyle());
  st.StyleName = "My \"Style\"";
  // Font sizes are written in whole half-points: 10.25 * 2 = 20.5 becomes 20. Line spacing is in
  // 240ths of a line: 1.5 * 240 = 360.
  st.FontSize = 10.25f;
  st.LineSpacing = 1.5f;
  st.MarginLeft = 1;
  st.FontStrikeThrough = true;
  st.FontStrikeType = docStrikeTypeWithX;
  st.FontUnderline = true;
  st.FontUnderlineType = docUnderlineTypeWave;
  st.KeepTogether = true;
  st.TextAlignmentHorz = docAlignHorzJustify;
  const std::string styles = doc.GetStylesXML();
  // This style is followed by Standard, whereas the hand-made style below names itself as the next
  // one.
  EXPECT_TRUE(Has(styles, "<w:style w:type=\"paragraph\" w:styleId=\"StandardDef\"><w:name w:val=\"StandardDef\">"
                          "</w:name><w:basedOn w:val=\"Standard\"></w:basedOn><w:next w:val=\"Standard\"></w:next>"));
  EXPECT_TRUE(Has(styles, "w:ascii=\"Times New Roman\""));  // the table's first style keeps its font
  EXPECT_TRUE(Has(styles,
                  "<w:style w:type=\"paragraph\" w:styleId=\"My &quot;Style&quot;\"><w:name w:val=\"My &quot;Style&quot;\">"
                  "</w:name><w:basedOn w:val=\"Standard\"></w:basedOn><w:next w:val=\"My &quot;Style&quot;\"></w:next>"
                  // pPr and rPr children in schema order
                  "<w:pPr><w:keepLines w:val=\"on\"></w:keepLines>"
                  "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"360\" w:lineRule=\"auto\"></w:spacing>"
                  "<w:ind w:left=\"567\"></w:ind><w:jc w:val=\"both\"></w:jc>"
                  "</w:pPr><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\" w:cs=\"Calibri\"></w:rFonts>"
                  "<w:strike w:val=\"true\"></w:strike><w:color w:val=\"000000\"></w:color>"
                  "<w:sz w:val=\"20\"></w:sz><w:szCs w:val=\"20\"></w:szCs>"
                  "<w:u w:val=\"wave\"></w:u></w:rPr></w:style>"))
      << styles;
  // No header and no link was added to this document, so their styles must not appear.
  EXPECT_EQ(styles.find("w:styleId=\"Header\""), std::string::npos);
  EXPECT_EQ(styles.find("w:styleId=\"Hyperlink\""), std::string::npos);
}

TEST(DocDOCX, FailuresKeepTheOldFile) {
  const fs::path dir = TempDir("fail");
  TDocDOCX doc;
  doc.Page().AddParagraph("x", -1);
  // The save does not create missing parent folders; it reports failure.
  EXPECT_FALSE(doc.SaveToFile((dir / "no" / "such" / "folder.docx").string()));
  const std::string file = (dir / "keep.docx").string();
  fs::create_directories(file);  // a folder in the way: the archive cannot be put there
  EXPECT_FALSE(doc.SaveToFile(file));
  EXPECT_TRUE(fs::is_directory(file));
  // A failed save has to clear its own scratch names too, both the folder and the unfinished
  // archive.
  EXPECT_FALSE(fs::exists(file + ".temp"));
  EXPECT_FALSE(fs::exists(file + ".temp.part"));
  fs::remove_all(dir);
}

// A part that cannot be written whole (here: a file-size limit) must fail the
// save and keep the old file; packing the cut part would give a broken package
// reported as saved.
TEST(DocDOCX, APartThatCannotBeWrittenFailsTheSave) {
  const fs::path dir = TempDir("partfail");
  const std::string file = (dir / "words.docx").string();
  std::ofstream(file) << "old content";
  TDocDOCX doc;
  // Each text is at least 22 bytes, so 4000 of them make 88000 bytes even without markup, well
  // above the 65536 allowed below.
  for (int i = 0; i < 4000; ++i) doc.Page().AddParagraph("Karubo Tiranu Lasobe " + std::to_string(i), -1);
  // By default this signal ends the process when a write passes the limit. Ignored, the write
  // fails with an error the writer can report, so this must come before the limit is lowered.
  auto old = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit lim = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, which lets an ordinary user
  // raise the soft one again.
  lim.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
  const bool ok = doc.SaveToFile(file);
  // Limit and signal handling are restored before any check runs, so that test output and later
  // tests are not bound by them.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old);
  EXPECT_FALSE(ok);
  std::ifstream in(file);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "old content");
  fs::remove_all(dir);
}

// Core-property times are UTC, as their "Z" says: the stored local time is
// converted (here in a zone one hour east of UTC, two in summer).
TEST(DocDOCX, CoreTimesAreUTC) {
  const char* oldTz = getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards oldTz only tells
  // whether the variable was set at all.
  const std::string saved = oldTz ? oldTz : "";
  // POSIX zone strings count hours west of Greenwich, so "-1" means one hour east. Spelling out
  // the summer-time rules avoids needing a zone database.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  TDocDOCX doc;
  doc.DocumentCreationDate = EncodeDateTime(2024, 3, 5, 14, 7, 9);
  // Half past midnight in summer, minus two hours, falls on the previous day and month: 30 June,
  // 22:30.
  doc.DocumentLastModificationDate = EncodeDateTime(2024, 7, 1, 0, 30, 0);
  const std::string core = doc.GetCoreXML();
  // The part is already built, so the zone can be put back before the checks, whatever their
  // outcome.
  if (oldTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
  EXPECT_TRUE(Has(core, "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-03-05T13:07:09Z</dcterms:created>"))
      << core;
  EXPECT_TRUE(Has(core, "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2024-06-30T22:30:00Z</dcterms:modified>"))
      << core;
}

// Blanks survive in "w:t" (xml:space="preserve" where a reader would drop
// them); tabs become "w:tab".
TEST(DocDOCX, BlanksAndTabsInRuns) {
  TDocDOCX doc;
  doc.Page().AddParagraph("a b", -1);
  doc.Page().AddParagraph(" lead", -1);
  doc.Page().AddParagraph("two  in", -1);
  // The trailing tab checks that no empty text element is written after the last tab.
  doc.Page().AddParagraph("x\ty\t", -1);
  const std::string body = doc.GetDocumentXML();
  EXPECT_TRUE(Has(body, "<w:r><w:t>a b</w:t></w:r>"));
  EXPECT_TRUE(Has(body, "<w:r><w:t xml:space=\"preserve\"> lead</w:t></w:r>"));
  EXPECT_TRUE(Has(body, "<w:r><w:t xml:space=\"preserve\">two  in</w:t></w:r>"));
  EXPECT_TRUE(Has(body, "<w:r><w:t>x</w:t><w:tab></w:tab><w:t>y</w:t><w:tab></w:tab></w:r>")) << body;
}

// The image-size hook wired to the image information reader: an image made
// by ImageMagick gets its real pixel size in the document (5020 EMU a pixel).
TEST(DocDOCX, ImagesGetTheirRealSize) {
  const fs::path dir = TempDir("imagesize");
  const std::string png = (dir / "dot.png").string();
  // The tool's messages are merged into the output, so even a warning makes the comparison fail;
  // "made" appears only if the command succeeded.
  ASSERT_EQ(RunCommand("convert -size 37x23 xc:red '" + png + "' 2>&1 && echo made"), "made\n");
  // Has to be in place before the save, which reads the image size and fills ImageWidth and
  // ImageHeight.
  InstallDocImageSizeReader();
  TDocDOCX doc;
  doc.Page().AddContent(dcImage, doc.AddLinkedContent(1, png), "");
  const std::string file = (dir / "image.docx").string();
  ASSERT_TRUE(doc.SaveToFile(file));
  SetDocImageSizeReader(nullptr);
  EXPECT_EQ(doc.LinkedContents[0].ImageWidth, 37);
  EXPECT_EQ(doc.LinkedContents[0].ImageHeight, 23);
  const char* script =
      "import sys, zipfile, re\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "d = z.read('word/document.xml').decode()\n"
      "print(re.search(r'<wp:extent cx=\"(\\d+)\" cy=\"(\\d+)\"', d).groups(), len(z.read('word/media/image3.png')))\n";
  // 37 * 5020 = 185740 and 23 * 5020 = 115460. The equal byte count shows that the picture was
  // packed in full.
  EXPECT_EQ(Python(dir, script, file),
            "('185740', '115460') " + std::to_string(fs::file_size(png)) + "\n");
  fs::remove_all(dir);
}
