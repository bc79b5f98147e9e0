// The HTML writer of the text-document model: the page section, its
// paragraph styles and its tables as one HTML5 page, written as a text file
// in a chosen code page. Header, footer, text boxes and the document
// information other than the title are not written.
#pragma once
#include <cstdint>
#include <string>

#include "QNKDocBaseDocument.h"

class TDocHTML : public TBaseDocument {
 public:
  // Margins 0.7 cm on all four sides, UTF-8 without byte-order mark, the
  // whole page on one line.
  TDocHTML();
  ~TDocHTML() override;

  // Builds the page and writes it with SaveTextFile in the code page
  // HTMLWriteCodePage(Encoding, page) (UTF-16 always with a byte-order mark).
  // True when the file was written; an existing file stays as it was
  // otherwise.
  bool SaveToFile(const std::string& AFileName);

  // The whole page.
  std::string GetHTML() const;
  std::string GetHeadHTML() const;
  std::string GetCSS() const;
  std::string GetStyleCSS(const TDocParagraphStyle& AStyle) const;
  std::string GetBodyHTML() const;
  std::string GetSectionHTML(const TDocumentSection& ASection) const;
  std::string GetTableHTML(const TDocTable& ATable) const;

  // Appended after the DOCTYPE, the html, head and body tags, the meta and
  // title elements, the style rules (but the first), paragraphs and headings.
  std::string LineEndingHTML;
  bool WriteBOM = false;
  int32_t Encoding = 65001;

 private:
  // The code page the page is written in (see HTMLWriteCodePage).
  int32_t WriteCodePage() const;
  std::string BuildPage(int32_t& ACodePage) const;
  std::string HeadHTML(const std::string& ALabel) const;
};

// & < > ' " as entities (the ampersand first), then every byte outside a
// well-formed UTF-8 sequence as a blank.
std::string EscapeHTMLText(const std::string& AText);
// The code page a page of Encoding ACodePage is written in: its own when
// browsers read pages in it (UTF-8, UTF-16 LE/BE, Windows-1250 to 1253,
// ISO-8859-1 and -2, US-ASCII, and GB18030 when the text layer writes it) and
// every character of APage fits into it; otherwise UTF-8 (UTF-7, UTF-32,
// code page 437, unknown ids, and a text the code page cannot hold).
int32_t HTMLWriteCodePage(int32_t ACodePage, const std::string& APage);
// The charset label of a written code page, as the page's meta element gives
// it: upper case with hyphens ("UTF-8", "WINDOWS-1252", "UTF-16LE", ...).
std::string HTMLCharsetLabel(int32_t AWriteCodePage);
