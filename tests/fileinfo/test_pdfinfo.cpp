// PDF metadata reader: page count, version, information dictionary, XMP,
// classic cross-reference tables, incremental updates and compressed
// cross-reference streams.
#include <gtest/gtest.h>

#include "QNKDocumentInfoPDF.h"
#include "VxHangGuard.h"
#include "test_pdf_build.h"
#include "test_video_bytes.h"

using namespace vtest;

namespace {

void AddPages(PdfBuilder& b) {
  b.Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  b.Obj(3, "<< /Type /Page /Parent 2 0 R >>");
  b.Obj(4, "<< /Type/Page /Parent 2 0 R >>");
  b.Obj(5, "<</Type\n/Page/Parent 2 0 R>>");
}

}  // namespace

TEST(PDFInfo, ClassicTableInfoAndXMP) {
  TempDir dir;
  PdfBuilder b("1.4");
  b.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>");
  AddPages(b);
  b.Obj(6, XmpStream("<dc:creator><rdf:Seq><rdf:li>Jane Doe</rdf:li></rdf:Seq></dc:creator>"
                     "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">XMP title</rdf:li></rdf:Alt></dc:title>"
                     "<xmp:ModifyDate>2023-05-06T07:08:09+02:00</xmp:ModifyDate>"));
  b.Obj(7, "<< /Title (Hello \\(World\\)) /Producer (Writer 1.0) /Creator <FEFF00480069> "
           "/CreationDate (D:20240131120000+01'00') /Subject (Caf\xE9) >>");
  b.ClassicXRef("/Size 8 /Root 1 0 R /Info 7 0 R");
  const std::string f = dir.Write("a.pdf", b.Data);

  TDocumentInfoPDF pdf(f, true);
  EXPECT_EQ(pdf.PageCount, 3);
  EXPECT_EQ(pdf.PDFVersion, "1.4");
  EXPECT_EQ(pdf.MetaTitle, "Hello (World)");  // the dictionary wins over XMP
  EXPECT_EQ(pdf.MetaAuthor, "Jane Doe");       // missing there: from XMP
  EXPECT_EQ(pdf.MetaCreatedWith, "Writer 1.0");
  EXPECT_EQ(pdf.MetaApplication, "Hi");  // the byte-order mark is no part of the text
  EXPECT_EQ(pdf.MetaSubject, "Caf\xC3\xA9");
  EXPECT_EQ(pdf.MetaCreated, "2024-01-31 12:00:00");
  EXPECT_EQ(pdf.MetaModified, "2023-05-06 07:08:09");
  EXPECT_GT(pdf.MetaCreatedAsDateTime(), 45000);
  EXPECT_GT(pdf.MetaModifiedAsDateTime(), 45000);
  ASSERT_GE(pdf.XRefTable().size(), 8u);
  EXPECT_EQ(pdf.XRefTable()[7].Offset, b.Offsets[7]);

  TDocumentInfoPDF pagesOnly(f, false);
  EXPECT_EQ(pagesOnly.PageCount, 3);
  EXPECT_EQ(pagesOnly.MetaTitle, "");
  EXPECT_EQ(pagesOnly.PDFVersion, "");

  // Bytes after %%EOF push startxref out of the tail: no metadata.
  TDocumentInfoPDF tail(dir.Write("t.pdf", b.Data + std::string(40, ' ')), true);
  EXPECT_EQ(tail.PageCount, 3);
  EXPECT_EQ(tail.PDFVersion, "1.4");
  EXPECT_EQ(tail.MetaTitle, "");
}

TEST(PDFInfo, IncrementalUpdateUsesNewestObject) {
  TempDir dir;
  PdfBuilder b("1.7");
  b.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  AddPages(b);
  b.Obj(7, "<< /Title (Old) >>");
  const long first = b.ClassicXRef("/Size 8 /Root 1 0 R /Info 7 0 R");
  b.Obj(7, "<< /Title (New) /Author (Me) >>");
  b.ClassicXRef("/Size 8 /Root 1 0 R /Info 7 0 R /Prev " + std::to_string(first));
  TDocumentInfoPDF pdf(dir.Write("u.pdf", b.Data), true);
  EXPECT_EQ(pdf.MetaTitle, "New");
  EXPECT_EQ(pdf.MetaAuthor, "Me");
  EXPECT_EQ(pdf.PDFVersion, "1.7");
}

TEST(PDFInfo, SubsectionNumbering) {
  TempDir dir;
  // Hand-written table: "0 6" numbers six entries 0..5, "10 2" restarts at 10.
  std::string body = "%PDF-1.3\n";
  const long o11 = static_cast<long>(body.size());
  body += "11 0 obj\n<< /Title (Eleven) >>\nendobj\n";
  const long xref = static_cast<long>(body.size());
  char e[32];
  std::snprintf(e, sizeof e, "%010ld 00000 n \n", o11);
  body += "xref\n0 6\n";
  for (int i = 0; i < 6; ++i) body += "0000000000 65535 f \n";
  body += "10 2\n0000000000 65535 f \n" + std::string(e) + "trailer\n<< /Size 12 /Info 11 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  TDocumentInfoPDF pdf(dir.Write("s.pdf", body), true);
  EXPECT_EQ(pdf.MetaTitle, "Eleven");
  ASSERT_EQ(pdf.XRefTable().size(), 12u);
  EXPECT_EQ(pdf.XRefTable()[5].EntryType, 'f');
  EXPECT_TRUE(pdf.XRefTable()[5].Defined);
  EXPECT_FALSE(pdf.XRefTable()[6].Defined);
}

TEST(PDFInfo, CompressedCrossReferenceStream) {
  TempDir dir;
  PdfBuilder b("1.5");
  b.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  AddPages(b);
  b.Obj(7, "<< /Title (Streamed) /Keywords (a, b) /ModDate (D:19990102030405Z) >>");
  b.XRefStream(8, "/Root 1 0 R /Info 7 0 R", 12);
  TDocumentInfoPDF pdf(dir.Write("x.pdf", b.Data), true);
  EXPECT_EQ(pdf.MetaTitle, "Streamed");
  EXPECT_EQ(pdf.MetaKeywords, "a, b");
  EXPECT_EQ(pdf.MetaModified, "1999-01-02 03:04:05");
  EXPECT_EQ(pdf.PageCount, 3);
  ASSERT_GE(pdf.XRefTable().size(), 9u);
  EXPECT_EQ(pdf.XRefTable()[8].EntryType, 'n');
  EXPECT_EQ(pdf.XRefTable()[7].EntryType, 'x');

  // Without a predictor the rows are plain, without a filter-type byte.
  PdfBuilder c("1.5");
  c.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  c.Obj(7, "<< /Title (Streamed) >>");
  c.XRefStream(8, "/Root 1 0 R /Info 7 0 R", 0);
  TDocumentInfoPDF none(dir.Write("y.pdf", c.Data), true);
  EXPECT_EQ(none.MetaTitle, "Streamed");
}

TEST(PDFInfo, DamagedFilesEndQuietly) {
  TempDir dir;
  PdfBuilder b("1.4");
  b.Obj(7, "<< /Title (Loop) >>");
  const long at = static_cast<long>(b.Data.size());
  // The section's Prev points at itself.
  b.ClassicXRef("/Size 8 /Info 7 0 R /Prev " + std::to_string(at));
  TDocumentInfoPDF loop(dir.Write("loop.pdf", b.Data), true);
  EXPECT_EQ(loop.MetaTitle, "Loop");

  TDocumentInfoPDF shortFile(dir.Write("short.pdf", "%PDF-1.4\n/Type /Page x"), true);
  EXPECT_EQ(shortFile.PageCount, 1);
  EXPECT_EQ(shortFile.PDFVersion, "");

  // A huge object number and an offset past the end are ignored.
  std::string big = "%PDF-1.4\nxref\n2000000000 1\n0000000009 00000 n \n5 1\n9999999999 00000 n \n"
                    "trailer\n<< /Info 5 0 R >>\nstartxref\n9\n%%EOF\n";
  TDocumentInfoPDF huge(dir.Write("huge.pdf", big), true);
  EXPECT_LT(huge.XRefTable().size(), 100u);
  EXPECT_EQ(huge.MetaTitle, "");

  TDocumentInfoPDF missing;
  EXPECT_FALSE(missing.ReadFromFile(dir.Path + "/missing.pdf"));
}

TEST(PDFInfo, HelperRules) {
  EXPECT_EQ(CountPDFPages("/Type /Pages /Type /Page /Type/Page /Type  /Page/ /Type /PageLabel"), 3);
  EXPECT_EQ(FormatPDFDate("D:20240131"), "2024-01-31 00:00:00");
  EXPECT_EQ(FormatPDFDate("D:2024x131"), "");
  const TXRefTrailer t = ParsePDFDictionary("/Type /XRef /W [1 3 1] /Index [0 5 10 2] /Prev 1234 /Root 9 0 R");
  EXPECT_EQ(t.W, (TIntArray{1, 3, 1}));
  EXPECT_EQ(t.Index, (TIntArray{0, 5, 10, 2}));
  EXPECT_EQ(t.Prev, 1234);
  EXPECT_EQ(t.Root, 9);
}

// Object streams whose dictionary has no "endobj" and whose data have no
// "endstream": each one's data end at the next object stream, and the page
// objects of the one sound stream among them (and the one outside) are
// counted. A search from every object stream to the end of the file, and a
// copy of the rest of the file for each, took hours at this size; a sound
// read takes a moment, and the guard ends the program long before.
TEST(PDFInfo, ObjectStreamsWithoutEndsStayLinear) {
  VxHangGuard guard(600);
  const std::string objects = "3 0 4 40 5 80 << /Type /Page /Parent 2 0 R >> << /Type/Page >> << /Type /Page >>";
  std::string packed(compressBound(objects.size()), '\0');
  uLongf len = packed.size();
  compress(reinterpret_cast<Bytef*>(packed.data()), &len, reinterpret_cast<const Bytef*>(objects.data()),
           objects.size());
  packed.resize(len);
  std::string pdf = "%PDF-1.5\n1 0 obj << /Type /Page >> endobj\n";
  pdf += "6 0 obj << /Type /ObjStm /N 3 /First 12 /Filter /FlateDecode >> stream\n" + packed + "\nendstream\n";
  const std::string unit = "/ObjStm stream\nx\n";
  pdf.reserve(pdf.size() + (8u << 20));
  while (pdf.size() < (8u << 20)) pdf += unit;
  EXPECT_EQ(CountPDFPagesWithObjectStreams(pdf, 64 << 20), 4);
  // The sound stream behind the repeated ones is found too.
  const std::string tail = "7 0 obj << /Type /ObjStm /N 3 /First 12 >> stream\n" + packed + "\nendstream\nendobj\n";
  EXPECT_EQ(CountPDFPagesWithObjectStreams(pdf + tail, 64 << 20), 7);
}
