// The ODT writer: the text-document model as an OpenDocument text package
// (ODF 1.2): the parts are written as files into a folder beside the target
// and packed with the mimetype first and stored uncompressed.
#pragma once
#include <memory>
#include <string>

#include "QNKDocBaseDocument.h"

class TXMLNode;

class TDocODT : public TBaseDocument {
 public:
  TDocODT();
  ~TDocODT() override;

  // Writes the package into a scratch folder of its own beside the target
  // and renames the complete archive over the target. False when a part
  // cannot be written or the archive cannot be put in place; an existing
  // file then stays as it was. Exceptions of the ZIP layer (EZipError) pass
  // to the caller, after the scratch folder has been removed.
  bool SaveToFile(const std::string& AFileName);
  // A blank 128 x 128 PNG image; true when the file exists afterwards.
  bool SaveThumbnail(const std::string& AFileName);

  std::string GetMimeType() const;
  std::string BuildMetaXML() const;
  std::string BuildSettingsXML() const;
  std::string BuildManifestXML() const;
  std::string BuildManifestRDF() const;
  std::string BuildContentXML() const;
  std::string BuildStylesXML() const;

  // Sub-builders: each returns a parentless node for the caller to hang in.
  std::unique_ptr<TXMLNode> BuildFontFaceDecls() const;
  std::unique_ptr<TXMLNode> BuildOfficeStyles() const;
  std::unique_ptr<TXMLNode> BuildPageLayout() const;
  std::unique_ptr<TXMLNode> BuildDefaultGraphicStyle() const;
  std::unique_ptr<TXMLNode> BuildDefaultParagraphStyle() const;
  std::unique_ptr<TXMLNode> BuildDefaultTableStyle() const;
  std::unique_ptr<TXMLNode> BuildDefaultTableRowStyle() const;
  std::unique_ptr<TXMLNode> BuildHeaderFooter(const std::string& AName, const std::string& AStyleName,
                                              const TDocumentSection& ASection) const;
  void AddParagraphStyle(TXMLNode* AParent, const std::string& AName, const std::string& AFamily,
                         const std::string& AParentStyleName, const std::string& ANextStyleName,
                         const std::string& AClass, const TDocParagraphStyle& AStyle) const;

  bool AddThumbnailImage = false;
  bool AddManifestRDF = false;
  bool AddOOOAttributes = false;
};

// The single-precision value rounded to 10 significant digits, without
// trailing zeros, "." as decimal separator, then AUnit: 0.2 gives
// "0.200000003cm".
std::string SingleToStrWithUnit(float AValue, const std::string& AUnit);
