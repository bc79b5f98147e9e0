#include "QNKDocDOCX.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "QNKBasic.h"
#include "QNKDocXML.h"
#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"

namespace {

TDocImageSizeReader gImageSizeReader = nullptr;

const std::string kOX = "http://schemas.openxmlformats.org";
const std::string kNsContentTypes = kOX + "/package/2006/content-types";
const std::string kNsRelationships = kOX + "/package/2006/relationships";
const std::string kNsExtended = kOX + "/officeDocument/2006/extended-properties";
const std::string kNsVTypes = kOX + "/officeDocument/2006/docPropsVTypes";
const std::string kNsCore = kOX + "/package/2006/metadata/core-properties";
const std::string kNsDC = "http://purl.org/dc/elements/1.1/";
const std::string kNsDCTerms = "http://purl.org/dc/terms/";
const std::string kNsDCMIType = "http://purl.org/dc/dcmitype/";
const std::string kNsXSI = "http://www.w3.org/2001/XMLSchema-instance";
const std::string kNsVE = kOX + "/markup-compatibility/2006";
const std::string kNsO = "urn:schemas-microsoft-com:office:office";
const std::string kNsR = kOX + "/officeDocument/2006/relationships";
const std::string kNsM = kOX + "/officeDocument/2006/math";
const std::string kNsV = "urn:schemas-microsoft-com:vml";
const std::string kNsWP = kOX + "/drawingml/2006/wordprocessingDrawing";
const std::string kNsW10 = "urn:schemas-microsoft-com:office:word";
const std::string kNsW = kOX + "/wordprocessingml/2006/main";
const std::string kNsWNE = "http://schemas.microsoft.com/office/word/2006/wordml";
const std::string kNsA = kOX + "/drawingml/2006/main";
const std::string kNsPic = kOX + "/drawingml/2006/picture";

const std::string kRelType = kOX + "/officeDocument/2006/relationships/";
const std::string kRelCore = kOX + "/package/2006/relationships/metadata/core-properties";

const std::string kOfficeCT = "application/vnd.openxmlformats-officedocument.";

std::string I2S(int64_t AValue) { return std::to_string(AValue); }

int64_t RoundEven(double AValue) {
  if (!std::isfinite(AValue)) return 0;
  if (AValue >= 9.2e18) return INT64_MAX;
  if (AValue <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(std::nearbyint(AValue));
}

std::string HalfPoints(float ASize) { return I2S(RoundEven(static_cast<double>(ASize) * 2.0)); }
std::string EMU(int32_t APixels) { return I2S(RoundEven(APixels / 72.0 * 361440.0)); }

// "2024-03-05T13:07:09Z": the stored local time converted to UTC, as the
// "Z" says. A repair: the local time written unchanged with its "Z" claimed
// to be UTC, so every reader showed the creation and modification times
// shifted by the zone's offset.
std::string W3CDate(TDateTime AValue) {
  std::tm local{};
  if (!DateTimeToTm(AValue, local)) return "0000-00-00T00:00:00Z";
  // mktime may normalise its argument: the local time stays as it was for
  // the case that the conversion to UTC fails.
  std::tm probe = local, ut{};
  const std::time_t t = std::mktime(&probe);
  const std::tm& shown = t != static_cast<std::time_t>(-1) && gmtime_r(&t, &ut) != nullptr ? ut : local;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", shown.tm_year + 1900, shown.tm_mon + 1,
                shown.tm_mday, shown.tm_hour, shown.tm_min, shown.tm_sec);
  return buf;
}

// The lower-case extension of an image, "jpeg" as "jpg".
std::string ImageExt(const std::string& ASource) {
  std::string e = GetFileExtension(ASource);
  for (char& c : e)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (e == "jpeg") e = "jpg";
  return e;
}

void AddNamespaces9(TXMLNode* ANode) {
  auto& a = ANode->Attributes;
  a.Add("xmlns:ve", kNsVE);
  a.Add("xmlns:o", kNsO);
  a.Add("xmlns:r", kNsR);
  a.Add("xmlns:m", kNsM);
  a.Add("xmlns:v", kNsV);
  a.Add("xmlns:wp", kNsWP);
  a.Add("xmlns:w10", kNsW10);
  a.Add("xmlns:w", kNsW);
  a.Add("xmlns:wne", kNsWNE);
}

TXMLNode* AddVal(TXMLNode* AParent, const std::string& AName, const std::string& AValue) {
  return AParent->AddNodeWithAttributes(AName, "w:val", AValue);
}

// True when XML readers would change the blanks of AText without
// xml:space="preserve": a blank at either end or two in a row.
bool NeedsPreserve(const std::string& AText) {
  if (AText.empty()) return false;
  if (AText.front() == ' ' || AText.back() == ' ') return true;
  return AText.find("  ") != std::string::npos;
}

// The text of one run line: tabs become "w:tab" elements (a tab character
// inside "w:t" is not a tab stop for every reader), the pieces between them
// "w:t" elements that keep their blanks.
void AddRunText(TXMLNode* ARun, const std::string& AText) {
  size_t start = 0;
  for (;;) {
    const size_t tab = AText.find('\t', start);
    const std::string piece = AText.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    // An empty text still gets its (empty) "w:t".
    if (!piece.empty() || AText.empty()) {
      TXMLNode* t = ARun->AddNode("w:t", piece, true);
      if (NeedsPreserve(piece)) t->Attributes.Add("xml:space", "preserve");
    }
    if (tab == std::string::npos) break;
    ARun->AddNode("w:tab");
    start = tab + 1;
  }
}

}  // namespace

void SetDocImageSizeReader(TDocImageSizeReader AReader) { gImageSizeReader = AReader; }

TDocDOCX::TDocDOCX() {
  SetDefaultFont("Calibri");
  DocumentCreator = DocCreatorText(" DOCX Creator");
  DocumentLastModifiedBy = DocumentCreator;
  for (int level = 1; level <= 6; ++level) Page().Heading(level).SetFontName("Calibri");
  Page().Style().SetFontName("Calibri");
  FHeaderRelationshipID = 0;
  FFooterRelationshipID = 0;
}

TDocDOCX::~TDocDOCX() = default;

bool TDocDOCX::SaveToFile(const std::string& AFileName) {
  if (AFileName.empty()) return false;
  // The parts go into a new folder of the save's own and the old file is
  // replaced only by the complete package: deleting the old file first would
  // lose it when the save then fails, and a failed save is reported as such
  // instead of as success.
  TDocPackageParts parts(AFileName);
  if (!parts.Ready()) return false;
  for (const char* sub : {"_rels", "docProps", "word", "word/_rels"})
    if (!parts.AddFolder(sub)) return false;
  if (HasLinkedContent(1) && !parts.AddFolder("word/media")) return false;
  parts.Write("[Content_Types].xml", GetContentTypesXML());
  parts.Write("_rels/.rels", GetPackageRelsXML());
  parts.Write("docProps/app.xml", GetAppXML());
  parts.Write("docProps/core.xml", GetCoreXML());
  parts.Write("word/_rels/document.xml.rels", GetDocumentRelsXML());
  parts.Write("word/document.xml", GetDocumentXML());
  parts.Write("word/fontTable.xml", GetFontTableXML());
  parts.Write("word/styles.xml", GetStylesXML());
  if (Header().HasContent()) parts.Write("word/header.xml", GetHeaderXML());
  if (Footer().HasContent()) parts.Write("word/footer.xml", GetFooterXML());
  for (const auto& item : LinkedContents) {
    if (item.LinkType != 1 || item.MediaFileName.empty()) continue;
    parts.Copy(item.Source, "word/media/" + item.MediaFileName);
  }
  return parts.Pack(false);
}

std::string TDocDOCX::GetContentTypesXML() const {
  bool png = false, jpg = false, gif = false;
  for (const auto& item : LinkedContents) {
    if (item.LinkType != 1) continue;
    const std::string e = ImageExt(item.Source);
    png = png || e == "png";
    jpg = jpg || e == "jpg";
    gif = gif || e == "gif";
  }
  TDocXML doc("Types");
  TXMLNode* root = doc.RootNode();
  root->Attributes.Add("xmlns", kNsContentTypes);
  auto def = [root](const std::string& AExt, const std::string& AType) {
    root->AddNodeWithAttributes("Default", "Extension", AExt, "ContentType", AType);
  };
  auto over = [root](const std::string& APart, const std::string& AType) {
    root->AddNodeWithAttributes("Override", "PartName", APart, "ContentType", AType);
  };
  def("rels", "application/vnd.openxmlformats-package.relationships+xml");
  def("xml", "application/xml");
  if (png) def("png", "image/png");
  if (jpg) def("jpg", "image/jpg");
  if (gif) def("gif", "image/gif");
  over("/word/document.xml", kOfficeCT + "wordprocessingml.document.main+xml");
  over("/docProps/app.xml", kOfficeCT + "extended-properties+xml");
  over("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  over("/word/styles.xml", kOfficeCT + "wordprocessingml.styles+xml");
  over("/word/fontTable.xml", kOfficeCT + "wordprocessingml.fontTable+xml");
  if (Header().HasContent()) over("/word/header.xml", kOfficeCT + "wordprocessingml.header+xml");
  if (Footer().HasContent()) over("/word/footer.xml", kOfficeCT + "wordprocessingml.footer+xml");
  return doc.PlainText();
}

std::string TDocDOCX::GetPackageRelsXML() const {
  TDocXML doc("Relationships");
  doc.XMLDeclarationStandalone = true;
  TXMLNode* root = doc.RootNode();
  root->Attributes.Add("xmlns", kNsRelationships);
  root->AddNodeWithAttributes("Relationship", "Id", "rId1", "Type", kRelType + "officeDocument", "Target",
                              "word/document.xml");
  root->AddNodeWithAttributes("Relationship", "Id", "rId2", "Type", kRelCore, "Target", "docProps/core.xml");
  root->AddNodeWithAttributes("Relationship", "Id", "rId3", "Type", kRelType + "extended-properties", "Target",
                              "docProps/app.xml");
  return doc.PlainText();
}

std::string TDocDOCX::GetAppXML() const {
  TDocXML doc("Properties");
  doc.XMLDeclarationStandalone = true;
  TXMLNode* root = doc.RootNode();
  root->Attributes.Add("xmlns", kNsExtended);
  root->Attributes.Add("xmlns:vt", kNsVTypes);
  root->AddNode("Template", "Normal.dotm", true);
  root->AddNode("Application", DocCreatorText(" DOCXCreator"), true);
  root->AddNode("AppVersion", "1.0", true);
  root->AddNode("Company", DocumentCompany, true);
  root->AddNode("TotalTime", I2S(DocumentEditingTime / 60), true);
  root->AddNode("DocSecurity", "0", true);
  root->AddNode("ScaleCrop", "false", true);
  root->AddNode("LinksUpToDate", "false", true);
  root->AddNode("SharedDoc", "false", true);
  root->AddNode("HyperlinksChanged", "false", true);
  return doc.PlainText();
}

std::string TDocDOCX::GetCoreXML() const {
  TDocXML doc("cp:coreProperties");
  doc.XMLDeclarationStandalone = true;
  TXMLNode* root = doc.RootNode();
  root->Attributes.Add("xmlns:cp", kNsCore);
  root->Attributes.Add("xmlns:dc", kNsDC);
  root->Attributes.Add("xmlns:dcterms", kNsDCTerms);
  root->Attributes.Add("xmlns:dcmitype", kNsDCMIType);
  root->Attributes.Add("xmlns:xsi", kNsXSI);
  root->AddNode("dc:title", DocumentTitle, true);
  root->AddNode("dc:subject", DocumentSubject, true);
  root->AddNode("cp:keywords", DocumentKeywords, true);
  root->AddNode("dc:description", DocumentDescription, true);
  root->AddNode("dc:creator", DocumentCreator, true);
  root->AddNode("dcterms:created", W3CDate(DocumentCreationDate), true)
      ->Attributes.Add("xsi:type", "dcterms:W3CDTF");
  root->AddNode("cp:lastModifiedBy", DocumentLastModifiedBy, true);
  root->AddNode("dcterms:modified", W3CDate(DocumentLastModificationDate), true)
      ->Attributes.Add("xsi:type", "dcterms:W3CDTF");
  root->AddNode("cp:revision", I2S(DocumentVersion), true);
  return doc.PlainText();
}

std::string TDocDOCX::GetDocumentRelsXML() {
  TDocXML doc("Relationships");
  TXMLNode* root = doc.RootNode();
  root->Attributes.Add("xmlns", kNsRelationships);
  root->AddNodeWithAttributes("Relationship", "Id", "rId1", "Type", kRelType + "fontTable", "Target",
                              "fontTable.xml");
  root->AddNodeWithAttributes("Relationship", "Id", "rId2", "Type", kRelType + "styles", "Target", "styles.xml");
  int32_t n = 3;
  if (Header().HasContent()) {
    root->AddNodeWithAttributes("Relationship", "Id", "rId" + I2S(n), "Type", kRelType + "header", "Target",
                                "header.xml");
    FHeaderRelationshipID = n++;
  }
  if (Footer().HasContent()) {
    root->AddNodeWithAttributes("Relationship", "Id", "rId" + I2S(n), "Type", kRelType + "footer", "Target",
                                "footer.xml");
    FFooterRelationshipID = n++;
  }
  for (auto& item : LinkedContents) {
    if (item.LinkType == 0) {
      root->AddNodeWithAttributes("Relationship", "Id", "rId" + I2S(n), "Type", kRelType + "hyperlink", "Target",
                                  EscapeXML(item.Source), "TargetMode", "External");
      item.RelationshipID = n++;
    } else if (item.LinkType == 1) {
      // A relationship to a media part that the package will not hold makes
      // the whole document unreadable for office programs, so an image file
      // that does not exist gets no relationship and its entries write
      // nothing. A repair: every image got its relationship, and one missing
      // file made the saved document one that office programs refuse.
      if (!DocFileExists(item.Source)) {
        item.RelationshipID = -1;
        item.MediaFileName.clear();
        item.ImageWidth = item.ImageHeight = 0;
        continue;
      }
      item.MediaFileName = "image" + I2S(n) + "." + ImageExt(item.Source);
      root->AddNodeWithAttributes("Relationship", "Id", "rId" + I2S(n), "Type", kRelType + "image", "Target",
                                  EscapeXML("media/" + item.MediaFileName));
      item.RelationshipID = n++;
      int32_t w = 0, h = 0;
      if (!gImageSizeReader || !gImageSizeReader(item.Source, w, h) || w < 0 || h < 0) w = h = 0;
      item.ImageWidth = w;
      item.ImageHeight = h;
    }
  }
  return doc.PlainText();
}

std::string TDocDOCX::GetFontTableXML() const {
  TDocXML doc("w:fonts");
  TXMLNode* root = doc.RootNode();
  root->Attributes.Add("xmlns:r", kNsR);
  root->Attributes.Add("xmlns:w", kNsW);
  for (int32_t i = 0; i < Fonts().GetCount(); ++i)
    root->AddNodeWithAttributes("w:font", "w:name", EscapeXML(Fonts().GetItem(i).FontName));
  return doc.PlainText();
}

std::string TDocDOCX::GetDocumentXML() const {
  TDocXML doc("w:document");
  TXMLNode* root = doc.RootNode();
  AddNamespaces9(root);
  const std::string bg = Page().Style().GetBackgroundColorHEX();
  if (bg != "FFFFFF") root->AddNodeWithAttributes("w:background", "w:color", bg);
  TXMLNode* body = root->AddNode("w:body");
  for (const TDocContent& e : Page().Contents()) {
    switch (e.Kind) {
      case dcParagraph: {
        const TDocParagraphStyle* ps = Styles().GetStyle(e.Param);
        const std::string styleName = ps ? EscapeXML(ps->StyleName) : "DefaultParagraph";
        TXMLNode* p = body->AddNode("w:p");
        AddVal(p->AddNode("w:pPr"), "w:pStyle", styleName);
        TXMLNode* r = p->AddNode("w:r");
        if (e.Text.find('\n') != std::string::npos) {
          TStrArray lines;
          ExplodeLines(lines, e.Text);
          for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) r->AddNode("w:br");
            AddRunText(r, lines[i]);
          }
        } else {
          AddRunText(r, e.Text);
        }
        break;
      }
      case dcHeading1: case dcHeading2: case dcHeading3:
      case dcHeading4: case dcHeading5: case dcHeading6: {
        TXMLNode* p = body->AddNode("w:p");
        AddVal(p->AddNode("w:pPr"), "w:pStyle", "Heading" + I2S(e.Kind - dcHeading1 + 1));
        AddRunText(p->AddNode("w:r"), e.Text);
        break;
      }
      case dcPageBreak:
      case dcColumnBreak:
        body->AddNode("w:p")->AddNode("w:r")->AddNodeWithAttributes("w:br", "w:type",
                                                                     e.Kind == dcPageBreak ? "page" : "column");
        break;
      case dcHyperlink: {
        const int32_t n = GetLinkedContentRelationshipID(e.Param, 3);
        TXMLNode* link =
            body->AddNode("w:p")->AddNodeWithAttributes("w:hyperlink", "r:id", "rId" + I2S(n), "w:history", "1");
        TXMLNode* r = link->AddNode("w:r");
        AddVal(r->AddNode("w:rPr"), "w:rStyle", "Hyperlink");
        AddRunText(r, e.Text);
        break;
      }
      case dcImage: {
        const int32_t n = GetLinkedContentRelationshipID(e.Param, -1);
        if (n == -1) break;
        const TDocEmbeddedContentRec& l = LinkedContents[e.Param];
        const std::string w = EMU(l.ImageWidth), h = EMU(l.ImageHeight), ns = I2S(n);
        TXMLNode* p = body->AddNode("w:p");
        if (const TDocParagraphStyle* ps = Styles().GetStyle(l.StyleIndex))
          AddVal(p->AddNode("w:pPr"), "w:pStyle", EscapeXML(ps->StyleName));
        TXMLNode* r = p->AddNode("w:r");
        r->AddNode("w:rPr")->AddNode("w:noProof");
        TXMLNode* inl = r->AddNode("w:drawing")->AddNodeWithAttributes("wp:inline", "distT", "0", "distB", "0",
                                                                       "distL", "0", "distR", "0");
        inl->AddNodeWithAttributes("wp:extent", "cx", w, "cy", h);
        inl->AddNodeWithAttributes("wp:effectExtent", "l", "19050", "t", "0", "r", "0", "b", "0");
        inl->AddNodeWithAttributes("wp:docPr", "id", ns, "name", "Image" + ns);
        inl->AddNode("wp:cNvGraphicFramePr")
            ->AddNodeWithAttributes("a:graphicFrameLocks", "xmlns:a", kNsA, "noChangeAspect", "1");
        TXMLNode* pic = inl->AddNodeWithAttributes("a:graphic", "xmlns:a", kNsA)
                            ->AddNodeWithAttributes("a:graphicData", "uri", kNsPic)
                            ->AddNodeWithAttributes("pic:pic", "xmlns:pic", kNsPic);
        TXMLNode* nv = pic->AddNode("pic:nvPicPr");
        nv->AddNodeWithAttributes("pic:cNvPr", "id", "0", "name", "Image" + ns);
        nv->AddNode("pic:cNvPicPr")->AddNodeWithAttributes("a:picLocks", "noChangeAspect", "1",
                                                           "noChangeArrowheads", "1");
        TXMLNode* fill = pic->AddNode("pic:blipFill");
        fill->AddNodeWithAttributes("a:blip", "r:embed", "rId" + ns, "cstate", "print");
        fill->AddNode("a:srcRect");
        fill->AddNode("a:stretch")->AddNode("a:fillRect");
        TXMLNode* sp = pic->AddNodeWithAttributes("pic:spPr", "bwMode", "auto");
        TXMLNode* xfrm = sp->AddNode("a:xfrm");
        xfrm->AddNodeWithAttributes("a:off", "x", "0", "y", "0");
        xfrm->AddNodeWithAttributes("a:ext", "cx", w, "cy", h);
        sp->AddNodeWithAttributes("a:prstGeom", "prst", "rect")->AddNode("a:avLst");
        sp->AddNode("a:noFill");
        TXMLNode* ln = sp->AddNodeWithAttributes("a:ln", "w", "9525");
        ln->AddNode("a:noFill");
        ln->AddNodeWithAttributes("a:miter", "lim", "800000");
        ln->AddNode("a:headEnd");
        ln->AddNode("a:tailEnd");
        break;
      }
      default: break;
    }
  }
  TXMLNode* sect = body->AddNode("w:sectPr");
  // The schema puts the header and footer references first.
  if (Header().HasContent())
    sect->AddNodeWithAttributes("w:headerReference", "w:type", "default", "r:id", "rId" + I2S(FHeaderRelationshipID));
  if (Footer().HasContent())
    sect->AddNodeWithAttributes("w:footerReference", "w:type", "default", "r:id", "rId" + I2S(FFooterRelationshipID));
  sect->AddNodeWithAttributes("w:pgSz", "w:w", CmToTwipsStr(GetPageWidth()), "w:h", CmToTwipsStr(PageHeight));
  TXMLNode* mar = sect->AddNodeWithAttributes("w:pgMar", "w:top", CmToTwipsStr(PageMarginTop), "w:right",
                                              CmToTwipsStr(GetPageMarginRight()), "w:bottom",
                                              CmToTwipsStr(PageMarginBottom), "w:left",
                                              CmToTwipsStr(GetPageMarginLeft()));
  mar->Attributes.Add("w:header", "708");
  mar->Attributes.Add("w:footer", "708");
  mar->Attributes.Add("w:gutter", "0");
  sect->AddNodeWithAttributes("w:pgNumType", "w:start", "1");
  if (PageColumnCount > 1)
    sect->AddNodeWithAttributes("w:cols", "w:num", I2S(PageColumnCount), "w:space", "708");
  return doc.PlainText();
}

void TDocDOCX::AddParagraphStyle(TXMLNode* ANode, const std::string& AStyleId, const std::string& AName,
                                 const std::string& ABasedOn, const std::string& ANext,
                                 const TDocParagraphStyle& AStyle) const {
  ANode->Attributes.Add("w:type", "paragraph");
  ANode->Attributes.Add("w:styleId", EscapeXML(AStyleId));
  AddVal(ANode, "w:name", EscapeXML(AName));
  if (!ABasedOn.empty()) AddVal(ANode, "w:basedOn", EscapeXML(ABasedOn));
  if (!ANext.empty()) AddVal(ANode, "w:next", EscapeXML(ANext));

  // Children in the order the WordprocessingML schema requires.
  TXMLNode* ppr = ANode->AddNode("w:pPr");
  if (AStyle.KeepWithNext) AddVal(ppr, "w:keepNext", "on");
  if (AStyle.KeepTogether) AddVal(ppr, "w:keepLines", "on");
  TXMLNode* spacing = ppr->AddNodeWithAttributes("w:spacing", "w:before", CmToTwipsStr(AStyle.MarginTop), "w:after",
                                                 CmToTwipsStr(AStyle.MarginBottom));
  if (AStyle.LineSpacing != 1) {
    spacing->Attributes.Add("w:line", I2S(RoundEven(static_cast<double>(AStyle.LineSpacing) * 240.0)));
    spacing->Attributes.Add("w:lineRule", "auto");
  }
  if (AStyle.MarginLeft != 0 || AStyle.MarginRight != 0) {
    TXMLNode* ind = ppr->AddNode("w:ind");
    if (AStyle.MarginLeft != 0) ind->Attributes.Add("w:left", CmToTwipsStr(AStyle.MarginLeft));
    if (AStyle.MarginRight != 0) ind->Attributes.Add("w:right", CmToTwipsStr(AStyle.MarginRight));
  }
  switch (AStyle.TextAlignmentHorz) {
    case docAlignHorzLeft: AddVal(ppr, "w:jc", "left"); break;
    case docAlignHorzRight: AddVal(ppr, "w:jc", "right"); break;
    case docAlignHorzCenter: AddVal(ppr, "w:jc", "center"); break;
    case docAlignHorzJustify: AddVal(ppr, "w:jc", "both"); break;
    default: break;
  }

  TXMLNode* rpr = ANode->AddNode("w:rPr");
  const std::string font = EscapeXML(AStyle.GetFontName());
  rpr->AddNodeWithAttributes("w:rFonts", "w:ascii", font, "w:hAnsi", font, "w:cs", font);
  if (AStyle.FontBold) AddVal(rpr, "w:b", "true");
  if (AStyle.FontItalic) AddVal(rpr, "w:i", "true");
  if (AStyle.FontStrikeThrough)
    AddVal(rpr, AStyle.FontStrikeType == docStrikeTypeDouble ? "w:dstrike" : "w:strike", "true");
  AddVal(rpr, "w:color", AStyle.GetTextColorHEX());
  const std::string hp = HalfPoints(AStyle.FontSize);
  AddVal(rpr, "w:sz", hp);
  AddVal(rpr, "w:szCs", hp);
  if (AStyle.FontUnderline) {
    const char* u = "single";
    switch (AStyle.FontUnderlineType) {
      case docUnderlineTypeDouble: u = "double"; break;
      case docUnderlineTypeDash: u = "dash"; break;
      case docUnderlineTypeDotted: u = "dotted"; break;
      case docUnderlineTypeWave: u = "wave"; break;
      default: break;
    }
    AddVal(rpr, "w:u", u);
  }
}

std::string TDocDOCX::GetStylesXML() const {
  TDocXML doc("w:styles");
  TXMLNode* root = doc.RootNode();
  root->Attributes.Add("xmlns:r", kNsR);
  root->Attributes.Add("xmlns:w", kNsW);
  TXMLNode* defaults = root->AddNode("w:docDefaults");
  TXMLNode* rprDefault = defaults->AddNode("w:rPrDefault")->AddNode("w:rPr");
  rprDefault->AddNodeWithAttributes("w:rFonts", "w:ascii", "Calibri", "w:hAnsi", "Calibri", "w:cs", "Calibri");
  AddVal(rprDefault, "w:sz", "24");
  AddVal(defaults->AddNode("w:pPrDefault")->AddNode("w:pPr"), "w:jc", "left");
  root->AddNode("w:latentStyles");

  const TDocParagraphStyle& page = Page().Style();
  AddParagraphStyle(root->AddNode("w:style"), "Standard", "Standard", "", "Standard", page);

  TXMLNode* sf = root->AddNodeWithAttributes("w:style", "w:type", "character", "w:default", "1", "w:styleId",
                                             "StandardFont");
  AddVal(sf, "w:name", "StandardFont");
  AddVal(sf, "w:uiPriority", "1");
  TXMLNode* sfr = sf->AddNode("w:rPr");
  const std::string font = EscapeXML(page.GetFontName());
  sfr->AddNodeWithAttributes("w:rFonts", "w:ascii", font, "w:hAnsi", font, "w:cs", font);
  AddVal(sfr, "w:color", page.GetTextColorHEX());
  AddVal(sfr, "w:sz", HalfPoints(page.FontSize));
  AddVal(sfr, "w:szCs", HalfPoints(page.FontSize));

  TXMLNode* nt = root->AddNodeWithAttributes("w:style", "w:type", "table", "w:default", "1", "w:styleId",
                                             "NormalTable");
  AddVal(nt, "w:name", "Normal Table");
  AddVal(nt, "w:uiPriority", "99");
  TXMLNode* nl = root->AddNodeWithAttributes("w:style", "w:type", "numbering", "w:default", "1", "w:styleId",
                                             "NoList");
  AddVal(nl, "w:name", "No List");
  AddVal(nl, "w:uiPriority", "99");

  for (int level = 1; level <= 6; ++level) {
    const std::string id = "Heading" + I2S(level);
    AddParagraphStyle(root->AddNode("w:style"), id, id, "Standard", "DefaultParagraph", Page().Heading(level));
  }
  AddParagraphStyle(root->AddNode("w:style"), "DefaultParagraph", "DefaultParagraph", "Standard",
                    "DefaultParagraph", page);
  for (int32_t i = 0; i < Styles().GetCount(); ++i) {
    const TDocParagraphStyle& st = *Styles().GetStyle(i);
    const std::string id = st.StyleName == "Standard" ? "StandardDef" : st.StyleName;
    AddParagraphStyle(root->AddNode("w:style"), id, id, "Standard", st.StyleName, st);
  }
  if (Header().HasContent())
    AddParagraphStyle(root->AddNode("w:style"), "Header", "DefaultParagraph", "Standard", "", Header().Style());
  if (Footer().HasContent())
    AddParagraphStyle(root->AddNode("w:style"), "Footer", "DefaultParagraph", "Standard", "", Footer().Style());
  if (HasLinkedContent(0)) {
    TXMLNode* hl = root->AddNodeWithAttributes("w:style", "w:type", "character", "w:styleId", "Hyperlink");
    AddVal(hl, "w:name", "Hyperlink");
    AddVal(hl, "w:basedOn", "StandardFont");
    AddVal(hl, "w:uiPriority", "99");
    hl->AddNode("w:unhideWhenUsed");
    TXMLNode* r = hl->AddNode("w:rPr");
    r->AddNodeWithAttributes("w:color", "w:val", "0000FF", "w:themeColor", "hyperlink");
    AddVal(r, "w:u", "single");
  }
  return doc.PlainText();
}

std::string TDocDOCX::GetHeaderXML() const { return GetHeaderFooterXML("w:hdr"); }
std::string TDocDOCX::GetFooterXML() const { return GetHeaderFooterXML("w:ftr"); }

std::string TDocDOCX::GetHeaderFooterXML(const std::string& ARootName) const {
  const bool header = ARootName == "w:hdr";
  if (!header && ARootName != "w:ftr") return "";
  TDocXML doc(ARootName);
  TXMLNode* root = doc.RootNode();
  AddNamespaces9(root);
  TXMLNode* p = root->AddNode("w:p");
  AddVal(p->AddNode("w:pPr"), "w:pStyle", header ? "Header" : "Footer");
  TXMLNode* r = p->AddNode("w:r");
  const TDocumentSection& section = header ? Header() : Footer();
  for (const TDocContent& e : section.Contents()) {
    switch (e.Kind) {
      case dcText:
      case dcParagraph: AddRunText(r, e.Text); break;
      case dcPageNumber:
      case dcPageCount:
        r->AddNodeWithAttributes("w:fldChar", "w:fldCharType", "begin");
        r->AddNode("w:instrText", e.Kind == dcPageNumber ? "PAGE" : "NUMPAGES", true);
        r->AddNodeWithAttributes("w:fldChar", "w:fldCharType", "separate");
        r->AddNode("w:t");
        r->AddNodeWithAttributes("w:fldChar", "w:fldCharType", "end");
        break;
      default: break;
    }
  }
  return doc.PlainText();
}
