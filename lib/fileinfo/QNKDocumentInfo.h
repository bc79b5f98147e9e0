// Document metadata: title, author, subject, description, keywords, dates,
// producing program, language and the statistics that a document stores
// about itself. Reads RTF, PDF, DOCX, ODT, EPUB and HTML; DOC files (with
// the compound file signature) are accepted but yield nothing. Each reader
// fails for a file without its format's signature. The reader is chosen by
// the extension; when it fails, PDF and RTF are recognised by their first
// bytes.
#pragma once
#include <cstdint>
#include <string>

enum TDocumentInfoFormat { difUnknow, difPDF, difRTF, difDOCX, difODT, difDOC, difHTML, difEPUB };

// "%PDF" -> difPDF, "{\rtf" -> difRTF, else (and below 10 bytes) difUnknow.
// A file that cannot be opened raises EFOpenError.
TDocumentInfoFormat DetectDocumentFormat(const std::string& AFileName);

class TDocumentInfo {
 public:
  explicit TDocumentInfo(const std::string& AFileName = "");

  // Every field equal (the check that a refused read leaves a new object's values).
  bool operator==(const TDocumentInfo&) const = default;
  void Clear();
  // False when the file does not exist, no reader accepted it or an error
  // occurred (then Error holds "Error [class]: message").
  bool ReadFromFile(const std::string& AFileName);

  bool ReadRTF(const std::string& AFileName);
  bool ReadPDF(const std::string& AFileName);
  bool ReadDOCX(const std::string& AFileName);
  bool ReadODT(const std::string& AFileName);
  bool ReadDOC(const std::string& AFileName);
  bool ReadHTML(const std::string& AFileName);
  bool ReadEPUB(const std::string& AFileName);

  std::string FileName;
  std::string MetaTitle, MetaAuthor, MetaSubject, MetaDescription, MetaKeywords;
  std::string MetaCreated, MetaModified, MetaPrinted;
  std::string MetaApplication, MetaCreatedWith;
  std::string Language;
  int32_t PageCount = 0;
  int32_t ParagraphCount = 0;
  int32_t WordCount = 0;
  int32_t CharCountWithSpaces = 0;
  int32_t CharCountWithoutSpaces = 0;
  int32_t EditingTime = 0;  // seconds
  int32_t Revision = 0;
  std::string PDFVersion;
  TDocumentInfoFormat Format = difUnknow;  // the format whose reader succeeded
  std::string Error;
  int32_t Tag = 0;

 private:
  bool ReadByFormat(TDocumentInfoFormat AFormat, const std::string& AFileName);
};
