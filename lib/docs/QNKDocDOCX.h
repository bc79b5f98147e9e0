// The DOCX writer: the text-document model as an Office Open XML
// word-processing package (ECMA-376, transitional): a ZIP package of XML
// parts, written as files into a folder beside the target and packed in a
// fixed order.
#pragma once
#include <cstdint>
#include <string>

#include "QNKDocBaseDocument.h"

class TXMLNode;

// Reads the pixel size of an image file; false (and 0 x 0) when the file
// cannot be read. The DOCX writer asks it for the size of every image it
// embeds; InstallDocImageSizeReader (QNKDocImageSize.h, library
// vx_docs_imagesize) installs the image information reader here.
using TDocImageSizeReader = bool (*)(const std::string& AFileName, int32_t& AWidth, int32_t& AHeight);
void SetDocImageSizeReader(TDocImageSizeReader AReader);

class TDocDOCX : public TBaseDocument {
 public:
  TDocDOCX();
  ~TDocDOCX() override;

  // Writes the package into a scratch folder of its own beside the target
  // and renames the complete archive over the target. False when a part
  // cannot be written or the archive cannot be put in place; an existing
  // file then stays as it was. Exceptions of the ZIP layer (EZipError) pass
  // to the caller, after the scratch folder has been removed.
  bool SaveToFile(const std::string& AFileName);

  // Part builders. GetDocumentRelsXML numbers the relationships (header,
  // footer, linked contents) that GetDocumentXML refers to, so it runs first.
  std::string GetContentTypesXML() const;
  std::string GetPackageRelsXML() const;
  std::string GetAppXML() const;
  std::string GetCoreXML() const;
  std::string GetDocumentRelsXML();
  std::string GetFontTableXML() const;
  std::string GetDocumentXML() const;
  std::string GetStylesXML() const;
  std::string GetHeaderXML() const;
  std::string GetFooterXML() const;
  // "w:hdr" or "w:ftr"; "" for any other name.
  std::string GetHeaderFooterXML(const std::string& ARootName) const;
  void AddParagraphStyle(TXMLNode* ANode, const std::string& AStyleId, const std::string& AName,
                         const std::string& ABasedOn, const std::string& ANext,
                         const TDocParagraphStyle& AStyle) const;

  int32_t FHeaderRelationshipID = 0;
  int32_t FFooterRelationshipID = 0;
};
