// The Rich Text Format writer of the text-document model: font, colour and
// style tables, document information, page setup, header, footer and page
// sections with their paragraphs, inline formats, fields, text boxes and
// tables, written as one UTF-8 file. Text reaches the file with every
// character at or above 128 as a \u escape. Headings, column breaks,
// hyperlinks and images are not written.
#pragma once
#include <cstdint>
#include <string>

#include "QNKDocBaseDocument.h"

class TDocRTF : public TBaseDocument {
 public:
  TDocRTF();
  ~TDocRTF() override;

  // True when the file was written.
  bool SaveToFile(const std::string& AFileName);

  std::string GetRTF() const;
  std::string GetFontTableRTF() const;
  std::string GetColorTableRTF() const;
  std::string GetStyleSheetRTF() const;
  std::string GetInfoRTF() const;
  std::string GetPageSetupRTF() const;
  std::string GetSectionRTF(const TDocumentSection& ASection) const;
  std::string GetStyleRTF(const TDocParagraphStyle& AStyle) const;
  // "\s" + index + the style's words; "" for an index that names no style.
  std::string GetStyleReferenceRTF(int32_t AIndex) const;
  std::string GetTextBoxRTF(const TDocTextBox& ABox) const;
  std::string GetTableRTF(const TDocTable& ATable) const;
  std::string GetBorderRTF(int32_t AColorID, float AWidth) const;

 private:
  std::string SectionRTF(const TDocumentSection& ASection, int ADepth) const;
  std::string TextBoxRTF(const TDocTextBox& ABox, int ADepth) const;
  std::string TableRTF(const TDocTable& ATable, int ADepth) const;
};

// Escapes a text for RTF: the backslash and both braces with a backslash,
// each blank of a run of two or more as "{ }", every code point at or above
// 128 as "\u" + the code point in decimal (at least four digits) + "?",
// characters beyond U+FFFF as the surrogate pair of such escapes. A tab, like
// every other character below 128, is written as it is (RTF readers take a
// literal tab as a tab). A byte that begins no well-formed UTF-8 sequence
// counts as the code point of its value; the text ends at the first code
// point 0 (a NUL, or an overlong form).
std::string TextToRTF(const std::string& AText);
// The text converted to code page 936, each byte as "\'" + two lower-case
// hexadecimal digits; a character that code page cannot hold becomes "?".
std::string TextToRTFHexCP936(const std::string& AText);
// "\yr2024\mo03\dy05\hr14\min07\sec09".
std::string DateTimeToRTF(TDateTime AValue);
std::string AlignmentHorzToRTF(TDocAlignmentHorizontal AValue);
std::string AlignmentVertToRTF(TDocAlignmentVertical AValue);
