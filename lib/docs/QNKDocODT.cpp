/*
 * Turns a text-document model into the parts of an ODF 1.2 text package and has them packed.
 * SaveToFile drives the work: one Build method per part returns that part's text, and
 * TDocPackageParts takes the texts as files and makes the archive. The content and the styles are
 * built apart and meet only through names, such as DefaultParagraph, Heading1 or a style-table
 * name, so a name changed on one side must change on the other. The two flags for optional parts
 * steer both the writing and the manifest. Helpers at the top supply namespaces, dates, colours
 * and PNG chunks.
 */
#include "QNKDocODT.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <fstream>

#include "QNKBasic.h"
#include "QNKDocXML.h"
#include "QNKTextFiles.h"

namespace {

// Serves both as the text of the mimetype part and as the media type of the "/" entry in the
// manifest. ODF wants the two to agree, so they share one constant.
const std::string kMimeText = "application/vnd.oasis.opendocument.text";
const std::string kOasis = "urn:oasis:names:tc:opendocument:xmlns:";

// Namespace names by prefix.
std::string Ns(const std::string& APrefix) {
  // The prefix is not always the last piece of the name: draw maps to "drawing", fo to
  // "xsl-fo-compatible" and number to "datastyle". A reader compares the full names, so these
  // strings must stay exact to the letter.
  if (APrefix == "office") return kOasis + "office:1.0";
  if (APrefix == "style") return kOasis + "style:1.0";
  if (APrefix == "text") return kOasis + "text:1.0";
  if (APrefix == "table") return kOasis + "table:1.0";
  if (APrefix == "draw") return kOasis + "drawing:1.0";
  if (APrefix == "fo") return kOasis + "xsl-fo-compatible:1.0";
  if (APrefix == "xlink") return "http://www.w3.org/1999/xlink";
  if (APrefix == "dc") return "http://purl.org/dc/elements/1.1/";
  if (APrefix == "meta") return kOasis + "meta:1.0";
  if (APrefix == "number") return kOasis + "datastyle:1.0";
  if (APrefix == "svg") return kOasis + "svg-compatible:1.0";
  if (APrefix == "chart") return kOasis + "chart:1.0";
  if (APrefix == "dr3d") return kOasis + "dr3d:1.0";
  if (APrefix == "math") return "http://www.w3.org/1998/Math/MathML";
  if (APrefix == "form") return kOasis + "form:1.0";
  if (APrefix == "script") return kOasis + "script:1.0";
  if (APrefix == "ooo") return "http://openoffice.org/2004/office";
  if (APrefix == "ooow") return "http://openoffice.org/2004/writer";
  if (APrefix == "oooc") return "http://openoffice.org/2004/calc";
  if (APrefix == "dom") return "http://www.w3.org/2001/xml-events";
  if (APrefix == "xforms") return "http://www.w3.org/2002/xforms";
  if (APrefix == "xsd") return "http://www.w3.org/2001/XMLSchema";
  if (APrefix == "xsi") return "http://www.w3.org/2001/XMLSchema-instance";
  if (APrefix == "rpt") return "http://openoffice.org/2005/report";
  if (APrefix == "of") return kOasis + "of:1.2";
  if (APrefix == "rdfa") return "http://docs.oasis-open.org/ns/office/1.2/meta/rdfa#";
  if (APrefix == "field") return "urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0";
  if (APrefix == "config") return kOasis + "config:1.0";
  if (APrefix == "manifest") return kOasis + "manifest:1.0";
  // An unlisted prefix gives an empty name, and AddNs would declare it just so. A new prefix needs
  // its line above before a builder uses it.
  return "";
}

// These three end in "#" because a local name is glued straight on: kODFMeta plus "StylesFile"
// gives the full resource name.
const std::string kRDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const std::string kODFMeta = "http://docs.oasis-open.org/ns/office/1.2/meta/odf#";
const std::string kPkgMeta = "http://docs.oasis-open.org/ns/office/1.2/meta/pkg#";

// Declares the prefixes in the order of the list. Builders call it several times in a row so that
// the optional prefixes land between the fixed ones; splitting a list this way changes the order
// of the output and nothing else.
void AddNs(TXMLNode* ANode, std::initializer_list<const char*> APrefixes) {
  for (const char* p : APrefixes) ANode->Attributes.Add(std::string("xmlns:") + p, Ns(p));
}

// The name a style-table entry is written under: the table's default entry
// "Standard" would clash with the writer's own base style of that name. A
// repair: the entry was written as a second style "Standard", and the two
// styles of one name made the document's base style ambiguous to readers.
std::string TableStyleName(const std::string& AName) { return AName == "Standard" ? "StandardDef" : AName; }

// "2024-03-05T07:08:09.00": the local date and time.
std::string ODFDate(TDateTime AValue) {
  int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  // When decoding fails, whatever it left in the variables is dropped and the text is built from
  // zeros alone. The milliseconds are decoded but not used: the ".00" at the end is a literal.
  if (!DecodeDateTime(AValue, y, mo, d, h, mi, s, ms)) y = mo = d = h = mi = s = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.00", y, mo, d, h, mi, s);
  return buf;
}

// Expects the hex digits without "#". The loop shifts only the letters A to Z, so it does not
// depend on the locale: "FF8000" becomes "#ff8000".
std::string ColorText(const std::string& AHex) {
  std::string s = "#" + AHex;
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// For page measures; paragraph margins and font sizes go through SingleToStrWithUnit instead. The
// point is passed explicitly because ODF lengths take "." whatever the user's locale.
std::string PageLen(double AValue) { return FloatToStrWithUnit(AValue, "cm", '.'); }

// PNG chunk: length, type, data, CRC of type and data.
void AppendChunk(std::string& APng, const char* AType, const std::string& AData) {
  // Appends the highest byte first, as PNG wants on every platform: 13 goes out as the bytes 0, 0,
  // 0, 13.
  auto be32 = [&APng](uint32_t v) {
    for (int i = 3; i >= 0; --i) APng.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The length counts the data alone, while the checksum below also covers the four type letters.
  // For IHDR that is a length of 13 but a checksum over 17 bytes; for IEND the length is 0 and the
  // checksum covers just the type.
  be32(static_cast<uint32_t>(AData.size()));
  // Exactly four characters are read from AType, so it must never be shorter. The explicit length
  // in AData's string keeps zero bytes inside the data.
  const std::string td = std::string(AType, 4) + AData;
  APng += td;
  be32(static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(td.data()), static_cast<uInt>(td.size()))));
}

}  // namespace

// Widening to double keeps the exact binary value, so the rounding error of the float shows within
// the ten digits: 0.1 comes out as "0.1000000015", while 2.5, which a float holds exactly, stays
// "2.5".
std::string SingleToStrWithUnit(float AValue, const std::string& AUnit) {
  double v = static_cast<double>(AValue);
  if (v == 0) v = 0;  // no "-0"
  // Ten significant digits, an exact half rounded away from zero; the
  // exponent form (far outside the usual range) in lower case.
  std::string text = GeneralNumberText(v, 10);
  // The cast to unsigned char keeps tolower within its defined range. AUnit is appended only after
  // this loop, so the unit keeps the case the caller gave it.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text + AUnit;
}

// Fills in defaults that a caller may replace before saving. DocumentLastModifiedBy is a copy
// taken here, so a later change of DocumentCreator does not carry over to it.
TDocODT::TDocODT() {
  DocumentCreator = DocCreatorText(" ODT Creator");
  DocumentLastModifiedBy = DocumentCreator;
  AddThumbnailImage = false;
  AddManifestRDF = false;
  AddOOOAttributes = false;
}

TDocODT::~TDocODT() = default;

bool TDocODT::SaveToFile(const std::string& AFileName) {
  if (AFileName.empty()) return false;
  // The parts go into a new folder of the save's own and the old file is
  // replaced only by the complete package: deleting the old file first would
  // lose it when the save then fails, and a failed save is reported as such
  // instead of as success.
  TDocPackageParts parts(AFileName);
  if (!parts.Ready()) return false;
  // The folders have to exist before a part is written into them: the manifest goes into META-INF,
  // and the image into Thumbnails when it is wanted.
  if (!parts.AddFolder("META-INF")) return false;
  if (AddThumbnailImage && !parts.AddFolder("Thumbnails")) return false;
  // Stays ahead of the other parts: ODF expects mimetype as the first entry of the archive,
  // uncompressed, so that the file type can be told from the first bytes without unpacking.
  parts.Write("mimetype", GetMimeType());
  parts.Write("content.xml", BuildContentXML());
  parts.Write("styles.xml", BuildStylesXML());
  parts.Write("meta.xml", BuildMetaXML());
  parts.Write("settings.xml", BuildSettingsXML());
  parts.Write("META-INF/manifest.xml", BuildManifestXML());
  // The same flag is read again in BuildManifestXML, as is AddThumbnailImage, so that an optional
  // part and its manifest entry appear together. A further optional part needs both places.
  if (AddManifestRDF) parts.Write("manifest.rdf", BuildManifestRDF());
  if (AddThumbnailImage) {
    const std::string thumb = parts.Folder() + "Thumbnails/thumbnail.png";
    // SaveThumbnail writes its file by itself instead of through Write, so the path is added to
    // the list of files by hand, and only after success. Returning here means that Pack is not
    // reached and the target is not replaced.
    if (!SaveThumbnail(thumb)) return false;
    parts.Files.push_back(thumb);
  }
  return parts.Pack(true);
}

std::string TDocODT::GetMimeType() const { return kMimeText; }

std::string TDocODT::BuildMetaXML() const {
  TDocXML doc("office:document-meta");
  TXMLNode* root = doc.RootNode();
  AddNs(root, {"office", "xlink", "dc"});
  if (AddOOOAttributes) AddNs(root, {"ooo"});
  AddNs(root, {"meta"});
  root->Attributes.Add("office:version", "1.2");
  TXMLNode* meta = root->GetOrAddNode("office:meta");
  meta->AddNode("dc:title", DocumentTitle, true);
  meta->AddNode("dc:subject", DocumentSubject, true);
  meta->AddNode("meta:keyword", DocumentKeywords, true);
  meta->AddNode("dc:description", DocumentDescription, true);
  meta->AddNode("meta:initial-creator", DocumentCreator, true);
  meta->AddNode("meta:creation-date", ODFDate(DocumentCreationDate), true);
  meta->AddNode("meta:generator", DocCreatorText(" ODT Creator"), true);
  meta->AddNode("dc:creator", DocumentLastModifiedBy, true);
  meta->AddNode("dc:date", ODFDate(DocumentLastModificationDate), true);
  // An ISO 8601 duration given in seconds alone: the stored number goes out as it stands, without
  // being split into minutes and hours.
  meta->AddNode("meta:editing-duration", "PT" + std::to_string(DocumentEditingTime) + "S", true);
  meta->AddNode("meta:editing-cycles", std::to_string(DocumentVersion), true);
  // Adds four named fields without a value, "Info 1" to "Info 4".
  for (int i = 1; i <= 4; ++i) meta->AddNodeWithAttributes("meta:user-defined", "meta:name", "Info " + std::to_string(i));
  return doc.PlainText();
}

std::string TDocODT::BuildSettingsXML() const {
  TDocXML doc("office:document-settings");
  TXMLNode* root = doc.RootNode();
  AddNs(root, {"office", "xlink", "config"});
  if (AddOOOAttributes) AddNs(root, {"ooo"});
  root->Attributes.Add("office:version", "1.2");
  // Each call in the chain returns the node it has just added, so item is the innermost one, the
  // config:config-item with the text "1". The two attributes below therefore describe that item
  // and not the set around it.
  TXMLNode* item = root->AddNode("office:settings")
                       ->AddNodeWithAttributes("config:config-item-set", "config:name", "QuendralODTCreator")
                       ->AddNode("config:config-item", "1", true);
  item->Attributes.Add("config:name", "Version");
  item->Attributes.Add("config:type", "int");
  return doc.PlainText();
}

// Has an entry for the package itself and one for each part that SaveToFile writes, apart from
// mimetype and the manifest, which ODF does not require to be listed. A part added to SaveToFile
// needs its entry here too.
std::string TDocODT::BuildManifestXML() const {
  TDocXML doc("manifest:manifest");
  TXMLNode* root = doc.RootNode();
  AddNs(root, {"manifest"});
  root->Attributes.Add("manifest:version", "1.2");
  // Takes the media type first and the path second. Both are strings, so a swapped pair would
  // compile and give a wrong manifest.
  auto entry = [root](const std::string& AType, const std::string& APath) {
    root->AddNodeWithAttributes("manifest:file-entry", "manifest:media-type", AType, "manifest:full-path", APath);
  };
  entry(kMimeText, "/");
  entry("text/xml", "content.xml");
  entry("text/xml", "meta.xml");
  entry("text/xml", "settings.xml");
  entry("text/xml", "styles.xml");
  if (AddManifestRDF) entry("application/rdf+xml", "manifest.rdf");
  if (AddThumbnailImage) entry("image/png", "Thumbnails/thumbnail.png");
  return doc.PlainText();
}

// Joined from fixed strings without the XML classes; nothing from the document enters it, so there
// is nothing to escape. Each of the two parts gets a pair of statements: what type it has, and
// that the package, named by the empty rdf:about, contains it. The last statement gives the type
// of the package itself.
std::string TDocODT::BuildManifestRDF() const {
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  s += "<rdf:RDF xmlns:rdf=\"" + kRDF + "\">";
  s += "<rdf:Description rdf:about=\"styles.xml\"><rdf:type rdf:resource=\"" + kODFMeta +
       "StylesFile\"/></rdf:Description>";
  s += "<rdf:Description rdf:about=\"\"><ns0:hasPart xmlns:ns0=\"" + kPkgMeta +
       "\" rdf:resource=\"styles.xml\"/></rdf:Description>";
  s += "<rdf:Description rdf:about=\"content.xml\"><rdf:type rdf:resource=\"" + kODFMeta +
       "ContentFile\"/> </rdf:Description>";
  s += "<rdf:Description rdf:about=\"\"><ns0:hasPart xmlns:ns0=\"" + kPkgMeta +
       "\" rdf:resource=\"content.xml\"/></rdf:Description>";
  s += "<rdf:Description rdf:about=\"\"><rdf:type rdf:resource=\"" + kPkgMeta + "Document\"/></rdf:Description>";
  s += "</rdf:RDF>";
  return s;
}

bool TDocODT::SaveThumbnail(const std::string& AFileName) {
  std::error_code ec;
  // Removes an image left from before, so that the existence check at the end speaks for the file
  // written by this call.
  std::remove(AFileName.c_str());
  constexpr uint32_t kSize = 128;
  // 8-bit grey, every pixel white; each row starts with filter byte 0.
  std::string raw;
  // One filter byte and 128 pixels per row: 129 times 128, or 16512 bytes. PNG requires the filter
  // byte even when no filter is applied.
  raw.reserve((kSize + 1) * kSize);
  for (uint32_t y = 0; y < kSize; ++y) {
    raw.push_back('\0');
    raw.append(kSize, static_cast<char>(0xFF));
  }
  // zlen works in both directions: compress2 reads it as the room in the buffer and sets it to the
  // length really used. compressBound gives the largest size the result can have, so the buffer is
  // always big enough, and the resize below cuts off the unused tail, which would otherwise end up
  // in IDAT.
  uLongf zlen = compressBound(static_cast<uLong>(raw.size()));
  std::string z(zlen, '\0');
  if (compress2(reinterpret_cast<Bytef*>(z.data()), &zlen, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    return false;
  z.resize(zlen);
  // The signature holds no zero byte, so the plain literal arrives whole.
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  // Width, then height, four bytes each with the highest first. With the five bytes below they
  // make the 13 bytes that IHDR must have.
  for (uint32_t v : {kSize, kSize})
    for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  // The length 5 has to be given: four of the bytes are zero, and without it the string would end
  // after the first byte.
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // depth 8, grey, deflate, no filter set, no interlace
  AppendChunk(png, "IHDR", ihdr);
  AppendChunk(png, "IDAT", z);
  AppendChunk(png, "IEND", "");
  {
    // Binary mode keeps line-feed bytes in the image from being turned into CR LF on Windows.
    std::ofstream f(AFileName, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so an error in the last block is known only
    // afterwards. The test for failure must therefore follow the close.
    f.close();
    // A short write (full disk) is a failure, not a cut image.
    if (f.fail()) return false;
  }
  return DocFileExists(AFileName);
}

// ---------------------------------------------------------------------------
// content.xml and styles.xml

std::string TDocODT::BuildContentXML() const {
  TDocXML doc("office:document-content");
  TXMLNode* root = doc.RootNode();
  AddNs(root, {"office", "style", "text", "table", "draw", "fo", "xlink", "dc", "meta", "number", "svg", "chart",
               "dr3d", "math", "form", "script"});
  if (AddOOOAttributes) AddNs(root, {"ooo", "ooow", "oooc"});
  AddNs(root, {"dom", "xforms", "xsd", "xsi"});
  if (AddOOOAttributes) AddNs(root, {"rpt"});
  AddNs(root, {"of", "rdfa"});
  if (AddOOOAttributes) AddNs(root, {"field"});
  root->Attributes.Add("office:version", "1.2");

  // The children follow the order of the ODF schema: scripts, font declarations, automatic styles,
  // body. A new section has to go into its place in that order.
  root->AddNode("office:scripts");
  root->AppendNode(BuildFontFaceDecls());
  // Two styles that differ from DefaultParagraph only in the break before the paragraph. The break
  // entries in the loop below refer to them by name.
  TXMLNode* autoStyles = root->AddNode("office:automatic-styles");
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"BreakPagePar", "page"},
                                    std::pair<const char*, const char*>{"BreakColumnPar", "column"}}) {
    autoStyles
        ->AddNodeWithAttributes("style:style", "style:name", name, "style:family", "paragraph",
                                "style:parent-style-name", "DefaultParagraph")
        ->AddNodeWithAttributes("style:paragraph-properties", "fo:break-before", value);
  }
  TXMLNode* text = root->AddNode("office:body")->AddNode("office:text");
  TXMLNode* seq = text->AddNode("text:sequence-decls");
  for (const char* name : {"Illustration", "Table", "Text", "Drawing"})
    seq->AddNodeWithAttributes("text:sequence-decl", "text:display-outline-level", "0", "text:name", name);

  for (const TDocContent& e : Page().Contents()) {
    switch (e.Kind) {
      case dcParagraph: {
        // Param is the index into the style table. Without a style there the paragraph falls back
        // to DefaultParagraph. TableStyleName and the escaping must match what BuildOfficeStyles
        // and AddParagraphStyle do, or the reference finds no style: an entry "Standard" is
        // "StandardDef" on both sides.
        const TDocParagraphStyle* ps = Styles().GetStyle(e.Param);
        const std::string styleName = ps ? EscapeXML(TableStyleName(ps->StyleName)) : "DefaultParagraph";
        // The escaped text may already contain elements for tabs and line breaks, hence the false,
        // as for headings.
        text->AddNode("text:p", EscapeODFText(e.Text), false)->Attributes.Add("text:style-name", styleName);
        break;
      }
      // The number in the style name is computed from the kind, so the six heading kinds must stay
      // consecutive and in order: dcHeading3 lies 2 above dcHeading1, plus 1 gives "Heading3".
      case dcHeading1: case dcHeading2: case dcHeading3:
      case dcHeading4: case dcHeading5: case dcHeading6:
        // Line breaks, tabs and runs of blanks as ODF's elements, as in a
        // paragraph. A repair: the heading's text was written as it stands,
        // and an ODF reader takes a raw line feed for a blank, drops a tab's
        // meaning and collapses runs of blanks.
        text->AddNode("text:h", EscapeODFText(e.Text), false)
            ->Attributes.Add("text:style-name", "Heading" + std::to_string(e.Kind - dcHeading1 + 1));
        break;
      // A break is an empty paragraph of its own, which thus stands as the first line on the new
      // page; the column break below works the same way.
      case dcPageBreak: text->AddNodeWithAttributes("text:p", "text:style-name", "BreakPagePar"); break;
      case dcColumnBreak: text->AddNodeWithAttributes("text:p", "text:style-name", "BreakColumnPar"); break;
      default: break;
    }
  }
  return doc.PlainText();
}

std::string TDocODT::BuildStylesXML() const {
  TDocXML doc("office:document-styles");
  TXMLNode* root = doc.RootNode();
  AddNs(root, {"office", "style", "text", "table", "draw", "fo", "xlink", "dc", "meta", "number", "svg", "chart",
               "dr3d", "math", "form", "script"});
  if (AddOOOAttributes) AddNs(root, {"ooo", "ooow", "oooc"});
  AddNs(root, {"dom"});
  if (AddOOOAttributes) AddNs(root, {"rpt"});
  AddNs(root, {"of", "rdfa"});
  root->Attributes.Add("office:version", "1.2");

  root->AppendNode(BuildFontFaceDecls());
  root->AppendNode(BuildOfficeStyles());
  // The layout is tied to the master page below by the name "PageLayoutDef", which BuildPageLayout
  // sets.
  root->AddNode("office:automatic-styles")->AppendNode(BuildPageLayout());
  TXMLNode* master = root->AddNode("office:master-styles")
                         ->AddNodeWithAttributes("style:master-page", "style:name", "Standard",
                                                 "style:page-layout-name", "PageLayoutDef");
  // HasContent is asked in three places: here, for the style in BuildOfficeStyles and for the
  // spacing in BuildPageLayout. The conditions must stay alike, or a header would name a style
  // that is not written. ODF wants the header before the footer.
  if (Header().HasContent()) master->AppendNode(BuildHeaderFooter("header", "Header", Header()));
  if (Footer().HasContent()) master->AppendNode(BuildHeaderFooter("footer", "Footer", Footer()));
  return doc.PlainText();
}

// Called for both content.xml and styles.xml, each needing its own copy because the node passes to
// the tree it is hung in. The style:name written here is what style:font-name in AddParagraphStyle
// refers to, so both use the escaped font name.
std::unique_ptr<TXMLNode> TDocODT::BuildFontFaceDecls() const {
  auto node = std::make_unique<TXMLNode>("office:font-face-decls");
  for (int32_t i = 0; i < Fonts().GetCount(); ++i) {
    const std::string n = EscapeXML(Fonts().GetItem(i).FontName);
    // A family name with a blank is put in single quotes: Courier New becomes 'Courier New', while
    // Arial stays bare.
    const std::string family = n.find(' ') == std::string::npos ? n : "'" + n + "'";
    node->AddNodeWithAttributes("style:font-face", "style:name", n, "svg:font-family", family);
  }
  return node;
}

// The paragraph styles form a chain: Standard at the root, DefaultParagraph below it, and the
// headings, the table's styles, Header and Footer below that. An attribute set on DefaultParagraph
// thus reaches those that do not set it themselves.
std::unique_ptr<TXMLNode> TDocODT::BuildOfficeStyles() const {
  auto node = std::make_unique<TXMLNode>("office:styles");
  node->AppendNode(BuildDefaultGraphicStyle());
  node->AppendNode(BuildDefaultParagraphStyle());
  node->AppendNode(BuildDefaultTableStyle());
  node->AppendNode(BuildDefaultTableRowStyle());
  TXMLNode* standard = node->AddNodeWithAttributes("style:style", "style:name", "Standard", "style:family",
                                                   "paragraph", "style:class", "text");
  standard->AddNode("style:paragraph-properties");
  standard->AddNode("style:text-properties");
  // The fifth argument is the style for the paragraph typed after this one. Headings go on with
  // DefaultParagraph, while a style from the table goes on with itself.
  AddParagraphStyle(node.get(), "DefaultParagraph", "paragraph", "Standard", "DefaultParagraph", "text",
                    Page().Style());
  for (int level = 1; level <= 6; ++level)
    AddParagraphStyle(node.get(), "Heading" + std::to_string(level), "paragraph", "DefaultParagraph",
                      "DefaultParagraph", "text", Page().Heading(level));
  for (int32_t i = 0; i < Styles().GetCount(); ++i) {
    // Dereferenced without a test, relying on a style being there for each index below GetCount.
    // The index in BuildContentXML comes from the content instead and is tested.
    const TDocParagraphStyle& st = *Styles().GetStyle(i);
    const std::string name = TableStyleName(st.StyleName);
    AddParagraphStyle(node.get(), name, "paragraph", "DefaultParagraph", name, "text", st);
  }
  if (Header().HasContent())
    AddParagraphStyle(node.get(), "Header", "paragraph", "DefaultParagraph", "", "extra", Header().Style());
  if (Footer().HasContent())
    AddParagraphStyle(node.get(), "Footer", "paragraph", "DefaultParagraph", "", "extra", Footer().Style());
  return node;
}

std::unique_ptr<TXMLNode> TDocODT::BuildDefaultGraphicStyle() const {
  auto node = std::make_unique<TXMLNode>("style:default-style");
  node->Attributes.Add("style:family", "graphic");
  TXMLNode* p = node->AddNode("style:graphic-properties");
  p->Attributes.Add("draw:shadow-offset-x", "0.3cm");
  p->Attributes.Add("draw:shadow-offset-y", "0.3cm");
  p->Attributes.Add("draw:start-line-spacing-horizontal", "0.4cm");
  p->Attributes.Add("draw:start-line-spacing-vertical", "0.4cm");
  p->Attributes.Add("draw:end-line-spacing-horizontal", "0.4cm");
  p->Attributes.Add("draw:end-line-spacing-vertical", "0.4cm");
  p->Attributes.Add("style:flow-with-text", "false");
  return node;
}

// The last fallback for paragraphs. AddParagraphStyle always writes font and size, so Courier and
// 16pt do not show in the styles made by it.
std::unique_ptr<TXMLNode> TDocODT::BuildDefaultParagraphStyle() const {
  auto node = std::make_unique<TXMLNode>("style:default-style");
  node->Attributes.Add("style:family", "paragraph");
  TXMLNode* pp = node->AddNode("style:paragraph-properties");
  pp->Attributes.Add("style:line-break", "strict");
  pp->Attributes.Add("style:text-autospace", "ideograph-alpha");
  pp->Attributes.Add("style:punctuation-wrap", "hanging");
  pp->Attributes.Add("style:writing-mode", "page");
  pp->Attributes.Add("fo:hyphenation-ladder-count", "no-limit");
  pp->Attributes.Add("style:tab-stop-distance", "1.5cm");
  TXMLNode* tp = node->AddNode("style:text-properties");
  tp->Attributes.Add("style:use-window-font-color", "true");
  tp->Attributes.Add("style:font-name", "Courier");
  tp->Attributes.Add("fo:font-size", "16pt");
  tp->Attributes.Add("fo:hyphenate", "false");
  // The two character counts take effect only where a style turns hyphenation on; the line above
  // leaves it off.
  tp->Attributes.Add("fo:hyphenation-remain-char-count", "2");
  tp->Attributes.Add("fo:hyphenation-push-char-count", "2");
  return node;
}

std::unique_ptr<TXMLNode> TDocODT::BuildDefaultTableStyle() const {
  auto node = std::make_unique<TXMLNode>("style:default-style");
  node->Attributes.Add("style:family", "table");
  node->AddNodeWithAttributes("style:table-properties", "table:border-model", "collapsing");
  return node;
}

std::unique_ptr<TXMLNode> TDocODT::BuildDefaultTableRowStyle() const {
  auto node = std::make_unique<TXMLNode>("style:default-style");
  node->Attributes.Add("style:family", "table-row");
  node->AddNodeWithAttributes("style:table-row-properties", "fo:keep-together", "auto");
  return node;
}

void TDocODT::AddParagraphStyle(TXMLNode* AParent, const std::string& AName, const std::string& AFamily,
                                const std::string& AParentStyleName, const std::string& ANextStyleName,
                                const std::string& AClass, const TDocParagraphStyle& AStyle) const {
  // AParent owns the new node, and the pointer and the references into it are used only within
  // this call. Callers pass plain names: escaping them beforehand would escape them twice.
  TXMLNode* node = AParent->AddNode("style:style");
  auto& a = node->Attributes;
  // Names from the document may hold any character; they are escaped so that
  // the part stays well-formed (the writer's own names need no escaping).
  a.Add("style:name", EscapeXML(AName));
  a.Add("style:family", AFamily);
  a.Add("style:parent-style-name", EscapeXML(AParentStyleName));
  // Without this attribute ODF lets the style follow itself; Header and Footer pass an empty name
  // and get that.
  if (!ANextStyleName.empty()) a.Add("style:next-style-name", EscapeXML(ANextStyleName));
  a.Add("style:class", AClass);

  TXMLNode* pp = node->AddNode("style:paragraph-properties");
  // The four margins are written even when they are 0, as "0cm", so a margin of the parent style
  // never shows through.
  pp->Attributes.Add("fo:margin-top", SingleToStrWithUnit(AStyle.MarginTop, "cm"));
  pp->Attributes.Add("fo:margin-bottom", SingleToStrWithUnit(AStyle.MarginBottom, "cm"));
  pp->Attributes.Add("fo:margin-left", SingleToStrWithUnit(AStyle.MarginLeft, "cm"));
  pp->Attributes.Add("fo:margin-right", SingleToStrWithUnit(AStyle.MarginRight, "cm"));
  if (AStyle.KeepTogether) pp->Attributes.Add("fo:keep-together", "always");
  if (AStyle.KeepWithNext) pp->Attributes.Add("fo:keep-with-next", "always");
  switch (AStyle.TextAlignmentHorz) {
    case docAlignHorzLeft: pp->Attributes.Add("fo:text-align", "left"); break;
    case docAlignHorzRight: pp->Attributes.Add("fo:text-align", "right"); break;
    case docAlignHorzCenter: pp->Attributes.Add("fo:text-align", "center"); break;
    case docAlignHorzJustify: pp->Attributes.Add("fo:text-align", "justify"); break;
    default: break;
  }

  TXMLNode* tp = node->AddNode("style:text-properties");
  auto& t = tp->Attributes;
  const std::string font = EscapeXML(AStyle.GetFontName());
  t.Add("style:font-name", font);
  t.Add("style:font-name-complex", font);
  t.Add("fo:font-size", SingleToStrWithUnit(AStyle.FontSize, "pt"));
  if (AStyle.FontBold) t.Add("fo:font-weight", "bold");
  if (AStyle.FontItalic) t.Add("fo:font-style", "italic");
  // The mask drops the top byte, so only the three colour bytes decide whether black text or,
  // below, a white background goes without its attribute.
  if ((AStyle.GetTextColor() & 0xFFFFFF) != 0) t.Add("fo:color", ColorText(AStyle.GetTextColorHEX()));
  if ((AStyle.GetTextBackgroundColor() & 0xFFFFFF) != 0xFFFFFF)
    t.Add("fo:background-color", ColorText(AStyle.GetTextBackgroundColorHEX()));
  if (AStyle.FontUnderline) {
    // Each case changes just one of the two words, so both attributes always have a value: a
    // double underline is solid and double, a dashed one is dash and single.
    const char* style = "solid";
    const char* type = "single";
    switch (AStyle.FontUnderlineType) {
      case docUnderlineTypeDouble: type = "double"; break;
      case docUnderlineTypeDash: style = "dash"; break;
      case docUnderlineTypeDotted: style = "dotted"; break;
      case docUnderlineTypeWave: style = "wave"; break;
      default: break;
    }
    t.Add("style:text-underline-style", style);
    t.Add("style:text-underline-type", type);
  }
  if (AStyle.FontStrikeThrough) {
    // The solid line is the base for each kind of strike; a case adds at most one attribute to it,
    // for a second line, a bold width or the character to strike with.
    t.Add("style:text-line-through-style", "solid");
    switch (AStyle.FontStrikeType) {
      case docStrikeTypeDouble: t.Add("style:text-line-through-type", "double"); break;
      case docStrikeTypeBold: t.Add("style:text-line-through-width", "bold"); break;
      case docStrikeTypeWithX: t.Add("style:text-line-through-text", "X"); break;
      case docStrikeTypeWithSlash: t.Add("style:text-line-through-text", "/"); break;
      default: break;
    }
  }
}

std::unique_ptr<TXMLNode> TDocODT::BuildPageLayout() const {
  auto node = std::make_unique<TXMLNode>("style:page-layout");
  node->Attributes.Add("style:name", "PageLayoutDef");
  TXMLNode* p = node->AddNode("style:page-layout-properties");
  auto& a = p->Attributes;
  a.Add("fo:page-width", PageLen(GetPageWidth()));
  a.Add("fo:page-height", PageLen(PageHeight));
  a.Add("fo:margin-top", PageLen(PageMarginTop));
  a.Add("fo:margin-bottom", PageLen(PageMarginBottom));
  a.Add("fo:margin-left", PageLen(GetPageMarginLeft()));
  a.Add("fo:margin-right", PageLen(GetPageMarginRight()));
  // Derived from the measures and not stored: 29.7 wide by 21 high gives landscape, and a square
  // page counts as portrait.
  a.Add("style:print-orientation", GetPageWidth() > PageHeight ? "landscape" : "portrait");
  a.Add("style:writing-mode", "lr-tb");
  a.Add("style:num-format", "1");
  const TDocParagraphStyle& st = Page().Style();
  if ((st.GetBackgroundColor() & 0xFFFFFF) != 0xFFFFFF)
    a.Add("fo:background-color", ColorText(st.GetBackgroundColorHEX()));
  // A count of 1, 0 or below writes no columns element, which leaves the page with a single
  // column.
  if (PageColumnCount > 1) {
    TXMLNode* cols = p->AddNodeWithAttributes("style:columns", "fo:column-count", std::to_string(PageColumnCount),
                                              "fo:column-gap", "0.5cm");
    // One element per column: a count in the millions or billions would
    // exhaust memory while the part is built, so no more than 1000 column
    // elements are written (no page has more).
    const int32_t n = PageColumnCount > 1000 ? 1000 : PageColumnCount;
    for (int32_t i = 0; i < n; ++i) cols->AddNode("style:column");
  }
  // The element is written in any case, but its properties only when there is a header. The 0.5cm
  // lies on the side facing the text: below the header here, above the footer further down.
  TXMLNode* hs = node->AddNode("style:header-style");
  if (Header().HasContent())
    hs->AddNodeWithAttributes("style:header-footer-properties", "fo:min-height", "0cm", "fo:margin-bottom", "0.5cm");
  TXMLNode* fs = node->AddNode("style:footer-style");
  if (Footer().HasContent())
    fs->AddNodeWithAttributes("style:header-footer-properties", "fo:min-height", "0cm", "fo:margin-top", "0.5cm");
  return node;
}

std::unique_ptr<TXMLNode> TDocODT::BuildHeaderFooter(const std::string& AName, const std::string& AStyleName,
                                                     const TDocumentSection& ASection) const {
  auto node = std::make_unique<TXMLNode>("style:" + AName);
  node->Attributes.Add("text:style-name", EscapeXML(AStyleName));
  // The entries are strung together in order into the content of a single text:p, so text and
  // fields can stand on one line. Kinds other than text, paragraph and the two page fields are
  // left out.
  std::string content;
  for (const TDocContent& e : ASection.Contents()) {
    switch (e.Kind) {
      // Line breaks, tabs and runs of blanks as ODF's elements. A repair: the
      // text was written as it stands, and an ODF reader takes a raw line feed
      // for a blank, so a header of two lines showed as one.
      case dcText:
      case dcParagraph: content += EscapeODFText(e.Text); break;
      // A field without a value: the reading program puts in the number of the page it is laying
      // out, and likewise the total for the page count.
      case dcPageNumber: content += "<text:page-number text:select-page=\"current\"></text:page-number>"; break;
      case dcPageCount: content += "<text:page-count></text:page-count>"; break;
      default: break;
    }
  }
  // The string already holds elements, and its text was escaped piece by piece above, so it goes
  // in with false; escaping it again would show the fields as plain characters.
  node->AddNode("text:p", content, false);
  return node;
}
