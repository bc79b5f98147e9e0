// The PDF reader on files that qpdf rewrites the way today's writers save
// them (object streams with cross-reference streams, linearized, and qpdf's
// uncompressed QDF form), field by field against pdfinfo.
#include <gtest/gtest.h>

#include <fstream>

#include "QNKDocumentInfoPDF.h"
#include "peer_tools.h"
#include "test_pdf_build.h"

using namespace peer;

namespace {

// pdfinfo -isodates: "Key:   value" lines.
std::map<std::string, std::string> PdfInfo(const std::string& AFile) {
  std::map<std::string, std::string> m;
  const std::string out = Run("pdfinfo -isodates -enc UTF-8 '" + AFile + "'");
  size_t i = 0;
  while (i < out.size()) {
    size_t j = out.find('\n', i);
    if (j == std::string::npos) j = out.size();
    const std::string line = out.substr(i, j - i);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
      size_t v = colon + 1;
      while (v < line.size() && line[v] == ' ') ++v;
      m[line.substr(0, colon)] = line.substr(v);
    }
    i = j + 1;
  }
  return m;
}

// pdfinfo's ISO date "2024-01-31T12:00:00+01" as the reader shows it.
std::string ShownDate(const std::string& AIso) {
  std::string s = AIso.substr(0, 19);
  if (s.size() > 10) s[10] = ' ';
  return s;
}

}  // namespace

TEST(PeerPdf, ObjectStreamsAndCrossReferenceStreams) {
  PEER_REQUIRE_TOOLS("qpdf pdfinfo");
  TTempDir dir;
  // Five pages, a Title as UTF-16 with its byte-order mark (hexadecimal), an
  // Author with escaped parentheses and an octal escape, a Subject as UTF-16
  // in a literal string.
  vtest::PdfBuilder b("1.4");
  b.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 >>");
  for (int n = 3; n <= 7; ++n) b.Obj(n, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  b.Obj(8,
        "<< /Title <FEFF004700720065006500740069006E0067007300200047007200FC00DF0065> "
        "/Author (Ann \\(A.\\) Sm\\351th) /Subject (\\376\\377\\000S\\000u\\000b\\000j) /Keywords (one, two) "
        "/Creator (Builder) /Producer (Maker 2.0) /CreationDate (D:20240131120000+01'00') "
        "/ModDate (D:20240202101112Z) >>");
  b.ClassicXRef("/Size 9 /Root 1 0 R /Info 8 0 R");
  {
    std::ofstream(dir.File("classic.pdf"), std::ios::binary) << b.Data;
  }
  const std::vector<std::string> variants = {"classic.pdf", "objstm.pdf", "linear.pdf", "qdf.pdf"};
  ASSERT_TRUE(Make(dir,
                   "qpdf --object-streams=generate classic.pdf objstm.pdf; "
                   "qpdf --object-streams=generate --linearize classic.pdf linear.pdf; "
                   "qpdf --qdf --object-streams=generate classic.pdf qdf.pdf"));
  for (const std::string& name : variants) {
    SCOPED_TRACE(name);
    const std::string f = dir.File(name);
    const auto peer = PdfInfo(f);
    ASSERT_EQ(peer.count("Pages"), 1u) << "pdfinfo read nothing";
    TDocumentInfoPDF pdf("", true);
    ASSERT_TRUE(pdf.ReadFromFile(f));
    EXPECT_EQ(std::to_string(pdf.PageCount), peer.at("Pages"));
    EXPECT_EQ(pdf.PDFVersion, peer.at("PDF version"));
    EXPECT_EQ(pdf.MetaTitle, peer.at("Title"));
    EXPECT_EQ(pdf.MetaTitle, "Greetings Grüße");
    EXPECT_EQ(pdf.MetaAuthor, peer.at("Author"));
    EXPECT_EQ(pdf.MetaSubject, peer.at("Subject"));
    EXPECT_EQ(pdf.MetaKeywords, peer.at("Keywords"));
    EXPECT_EQ(pdf.MetaApplication, peer.at("Creator"));
    EXPECT_EQ(pdf.MetaCreatedWith, peer.at("Producer"));
    EXPECT_EQ(pdf.MetaCreated, ShownDate(peer.at("CreationDate")));
    EXPECT_EQ(pdf.MetaModified, ShownDate(peer.at("ModDate")));
  }
}

// Text strings without a byte-order mark are in the PDF document encoding,
// hexadecimal ones as well as literal ones: 0x80 is a bullet, 0x97 "Š", 0xA0
// the euro sign, 0x18 a breve, as pdfinfo reads them.
TEST(PeerPdf, StringsWithoutAMarkInTheDocumentEncoding) {
  PEER_REQUIRE_TOOLS("pdfinfo");
  TTempDir dir;
  vtest::PdfBuilder b("1.4");
  b.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  b.Obj(4, "<< /Title <8020976361A0E918> /Author (Caf\\351 \\200 \\223) /Subject <4F4B> >>");
  b.ClassicXRef("/Size 5 /Root 1 0 R /Info 4 0 R");
  {
    std::ofstream(dir.File("enc.pdf"), std::ios::binary) << b.Data;
  }
  const auto peer = PdfInfo(dir.File("enc.pdf"));
  ASSERT_EQ(peer.count("Title"), 1u) << "pdfinfo read nothing";
  TDocumentInfoPDF pdf("", true);
  ASSERT_TRUE(pdf.ReadFromFile(dir.File("enc.pdf")));
  EXPECT_EQ(pdf.MetaTitle, peer.at("Title"));
  EXPECT_EQ(pdf.MetaTitle, "\xE2\x80\xA2 \xC5\xA0" "ca\xE2\x82\xAC\xC3\xA9\xCB\x98");
  EXPECT_EQ(pdf.MetaAuthor, peer.at("Author"));
  EXPECT_EQ(pdf.MetaSubject, "OK");
}

namespace {

bool WholeUTF8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// The UTF-16 code units of one code point as hexadecimal digits, big- or
// little-endian.
std::string Utf16Hex(uint32_t ACp, bool ABigEndian) {
  std::vector<uint16_t> units;
  if (ACp >= 0x10000) {
    units = {static_cast<uint16_t>(0xD800 + ((ACp - 0x10000) >> 10)),
             static_cast<uint16_t>(0xDC00 + ((ACp - 0x10000) & 0x3FF))};
  } else {
    units = {static_cast<uint16_t>(ACp)};
  }
  std::string out;
  char buf[8];
  for (uint16_t u : units) {
    if (ABigEndian)
      std::snprintf(buf, sizeof buf, "%02X%02X", u >> 8, u & 0xFF);
    else
      std::snprintf(buf, sizeof buf, "%02X%02X", u & 0xFF, u >> 8);
    out += buf;
  }
  return out;
}

}  // namespace

// Every text field of a PDF holding characters of two, three and four bytes
// and a no-break space, as UTF-16 both ways round and as UTF-8 with its mark,
// in the information dictionary, in an object stream behind a cross-reference
// stream and in XMP: each reads whole and as pdfinfo reads it; dates with a
// character in a digit's place read as no date, never as a cut character.
TEST(PeerPdf, ByteCutTableEveryFieldKeepsCharactersWhole) {
  PEER_REQUIRE_TOOLS("qpdf pdfinfo");
  const std::pair<const char*, uint32_t> kChars[] = {
      {"\xC3\xA4", 0xE4}, {"\xE2\x82\xAC", 0x20AC}, {"\xF0\x9F\x98\x80", 0x1F600}, {"\xE9\x80\x89", 0x9009},
      {"\xC2\xA0", 0xA0}};
  for (const auto& [X, cp] : kChars) {
    SCOPED_TRACE(X);
    TTempDir dir;
    vtest::PdfBuilder b("1.4");
    b.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.Obj(5, "<< /Title <FEFF0054" + Utf16Hex(cp, true) + "0074> /Author (\xEF\xBB\xBF" "A" + X + X +
                 ") /Subject <FFFE" + Utf16Hex(cp, false) + "5300> /Keywords <FEFF" + Utf16Hex(cp, true) +
                 "002C" + Utf16Hex(cp, true) + "> /Creator <FEFF" + Utf16Hex(cp, true) +
                 "> /CreationDate (D:20240131120000+01'00') >>");
    b.ClassicXRef("/Size 6 /Root 1 0 R /Info 5 0 R");
    {
      std::ofstream(dir.File("classic.pdf"), std::ios::binary) << b.Data;
    }
    ASSERT_TRUE(Make(dir,
                     "qpdf --object-streams=generate classic.pdf objstm.pdf; "
                     "qpdf --qdf --object-streams=generate classic.pdf qdf.pdf"));
    for (const std::string name : {"classic.pdf", "objstm.pdf", "qdf.pdf"}) {
      SCOPED_TRACE(name);
      const std::string f = dir.File(name);
      const auto peer = PdfInfo(f);
      ASSERT_EQ(peer.count("Pages"), 1u) << "pdfinfo read nothing";
      TDocumentInfoPDF pdf("", true);
      ASSERT_TRUE(pdf.ReadFromFile(f));
      EXPECT_EQ(pdf.PageCount, 2);
      EXPECT_EQ(pdf.MetaTitle, std::string("T") + X + "t");
      EXPECT_EQ(pdf.MetaTitle, peer.at("Title"));
      EXPECT_EQ(pdf.MetaAuthor, std::string("A") + X + X);
      EXPECT_EQ(pdf.MetaSubject, std::string(X) + "S");
      EXPECT_EQ(pdf.MetaSubject, peer.at("Subject"));
      EXPECT_EQ(pdf.MetaKeywords, std::string(X) + "," + X);
      EXPECT_EQ(pdf.MetaKeywords, peer.at("Keywords"));
      EXPECT_EQ(pdf.MetaApplication, X);
      EXPECT_EQ(pdf.MetaCreated, ShownDate(peer.at("CreationDate")));
    }

    // Dates with the character in place of a digit, in the dictionary and
    // in XMP, and the other fields taken from XMP.
    vtest::PdfBuilder d("1.4");
    d.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>");
    d.Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    d.Obj(3, "<< /Type /Page /Parent 2 0 R >>");
    d.Obj(5, "<< /CreationDate (D:2024" + std::string(X) + "131120000) /ModDate (D:" + X + ") >>");
    d.Obj(6, vtest::XmpStream("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + std::string(X) + "x" + X +
                              "</rdf:li></rdf:Alt></dc:title><dc:creator><rdf:Seq><rdf:li>" + X +
                              "</rdf:li></rdf:Seq></dc:creator><xmp:CreateDate>2023-05-" + X +
                              "T07:08:09</xmp:CreateDate><xmp:ModifyDate>2023-05-06T07:08:" + X +
                              "9</xmp:ModifyDate>"));
    d.ClassicXRef("/Size 7 /Root 1 0 R /Info 5 0 R");
    TDocumentInfoPDF xmp("", true);
    {
      std::ofstream(dir.File("dates.pdf"), std::ios::binary) << d.Data;
    }
    ASSERT_TRUE(xmp.ReadFromFile(dir.File("dates.pdf")));
    EXPECT_EQ(xmp.MetaTitle, std::string(X) + "x" + X);
    EXPECT_EQ(xmp.MetaAuthor, X);
    for (const std::string& date : {xmp.MetaCreated, xmp.MetaModified}) {
      EXPECT_TRUE(WholeUTF8(date)) << date;
      EXPECT_EQ(date.find_first_not_of("0123456789-: "), std::string::npos) << date;
    }
  }
}
