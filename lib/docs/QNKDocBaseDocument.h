// The text-document model of the document layer (further below) and the
// measure and colour functions that it and its writers use.
//
// Lengths of the document model are centimetres, font sizes points; one
// centimetre is 566.928 twips. A colour is the platform's 32-bit colour value:
// red in the lowest byte, green in the second, blue in the third; the highest
// byte is ignored by every function here. As text a colour is six upper-case
// hexadecimal digits RRGGBB, read with or without "#".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QNKDateTime.h"
#include "QNKTypes.h"

using TColor = uint32_t;

// AValue in the general number form with at most ADigits significant digits
// ("%.*G": no thousands separator, no trailing zeros, "." as separator, an
// exponent only far outside the usual range), an exact half at the last
// digit rounded away from zero as the platform's number formatting does
// (printf alone gives ties to even: 450359962737048.5 came out as
// 450359962737048 where the platform writes 450359962737049).
std::string GeneralNumberText(double AValue, int ADigits);
// AValue in the general number format (at most 15 significant digits, no
// thousands separator, no trailing zeros) with ADecimalSeparator, followed
// directly by AUnit: 12.25 and "cm" give "12.25cm".
std::string FloatToStrWithUnit(double AValue, const std::string& AUnit, char ADecimalSeparator);
// ACm * 566.928 rounded to the nearest integer, ties to even.
int32_t CmToTwips(double ACm);
// The decimal text of the same product (computed in 64 bits).
std::string CmToTwipsStr(double ACm);

// True for six hexadecimal digits in any letter case, with any number of "#"
// anywhere in the text.
bool IsValidHexColor(const std::string& AText);
// "RRGGBB", upper case, without "#".
std::string ColorToHexColor(TColor AColor);
// Reads "RRGGBB" (every "#" removed; characters after the sixth ignored).
// Text that IsValidHexColor refuses is a programming error: it throws
// std::invalid_argument, as the platform's number conversion does.
TColor HexColorToColor(const std::string& AText);
// HexColorToColor when the text is valid, else ADefault.
TColor HexColorToColorDef(const std::string& AText, TColor ADefault);
// Black (0) on a light colour, white (0xFFFFFF) on a dark one.
TColor GetContrastColor(TColor AColor);
// Each byte of 50 or less raised by 50, each above 50 lowered by 50.
TColor GetShiftedColor(TColor AColor);
void ColorToRGBBytes(TColor AColor, uint8_t& ARed, uint8_t& AGreen, uint8_t& ABlue);

// ===========================================================================
// The text-document model.
//
// A document holds page setup, metadata, three sections (the page body, the
// header and the footer), a font table, a colour table, a paragraph-style
// table and a list of linked contents (hyperlinks and images). A section is
// an ordered list of content entries with its own paragraph styles, text
// boxes and tables. The HTML, DOCX, RTF and ODT writers derive from
// TBaseDocument and walk the entries of a section in order.
//
// Lengths are centimetres, font sizes points. Font, colour and style ids are
// indexes into the document's tables and are not checked when stored; every
// lookup answers a default for an index outside its table.
// ===========================================================================
// Content kinds (the Kind of a TDocContent).
constexpr int32_t dcText = 0;             // a run of plain text
constexpr int32_t dcRawMarkup = 1;        // written unchanged
constexpr int32_t dcParagraph = 2;        // Param: style index, -1 the section's default style
constexpr int32_t dcHeading1 = 3;         // dcHeading1 + level - 1 up to dcHeading6
constexpr int32_t dcHeading2 = 4;
constexpr int32_t dcHeading3 = 5;
constexpr int32_t dcHeading4 = 6;
constexpr int32_t dcHeading5 = 7;
constexpr int32_t dcHeading6 = 8;
constexpr int32_t dcLineBreak = 9;
constexpr int32_t dcPageBreak = 10;
constexpr int32_t dcColumnBreak = 11;
constexpr int32_t dcParagraphStart = 12;
constexpr int32_t dcParagraphEnd = 13;
constexpr int32_t dcBold = 14;            // Param 1 on, 0 off
constexpr int32_t dcItalic = 15;
constexpr int32_t dcUnderline = 16;
constexpr int32_t dcStrikeThrough = 17;
constexpr int32_t dcFontSize = 18;        // Param: points * 1000
constexpr int32_t dcAlignLeft = 19;
constexpr int32_t dcAlignRight = 20;
constexpr int32_t dcAlignCenter = 21;
constexpr int32_t dcAlignJustify = 22;
constexpr int32_t dcPageNumber = 23;
constexpr int32_t dcPageCount = 24;
constexpr int32_t dcHyperlink = 25;       // Param: index into LinkedContents
constexpr int32_t dcImage = 26;           // Param: index into LinkedContents
constexpr int32_t dcTextBox = 27;         // Param: index into TextBoxes
constexpr int32_t dcTable = 28;           // Param: index into Tables

struct TDocContent {
  int32_t Kind = 0;
  int32_t Param = 0;
  std::string Text;
};
using TDocContents = std::vector<TDocContent>;

// Linked contents: hyperlinks (LinkType 0) and images (LinkType 1).
struct TDocEmbeddedContentRec {
  int32_t LinkType = 0;
  std::string Source;          // the address, or the image file's path
  int32_t RelationshipID = 0;  // N of "rId" + N, set by the DOCX writer
  std::string MediaFileName;   // the image's name inside a DOCX package
  int32_t ImageWidth = 0;      // pixels
  int32_t ImageHeight = 0;
  int32_t StyleIndex = -1;     // style of the image's paragraph; outside the table: none
};
using TDocLinkedContentArray = std::vector<TDocEmbeddedContentRec>;

enum TDocAlignmentHorizontal : int32_t {
  docAlignHorzLeft,
  docAlignHorzRight,
  docAlignHorzCenter,
  docAlignHorzJustify
};
enum TDocAlignmentVertical : int32_t { docAlignVertTop, docAlignVertCenter, docAlignVertBottom };
enum TDocStrikeType : int32_t {
  docStrikeTypeSingle,
  docStrikeTypeDouble,
  docStrikeTypeBold,
  docStrikeTypeWithX,
  docStrikeTypeWithSlash
};
enum TDocUnderlineType : int32_t {
  docUnderlineTypeSingle,
  docUnderlineTypeDouble,
  docUnderlineTypeDash,
  docUnderlineTypeDotted,
  docUnderlineTypeWave
};

class TBaseDocument;
class TDocumentSection;

// ---------------------------------------------------------------------------
// Paragraph and character style.
class TDocParagraphStyle {
 public:
  explicit TDocParagraphStyle(TBaseDocument* ADocument);
  TDocParagraphStyle(const TDocParagraphStyle&) = delete;
  TDocParagraphStyle& operator=(const TDocParagraphStyle&) = delete;

  int32_t GetFontID() const { return FFontID; }
  // A negative id is ignored; otherwise the name follows the font table
  // (empty for an id beyond it).
  void SetFontID(int32_t AID);
  const std::string& GetFontName() const { return FFontName; }
  // Looks the name up in the font table (adding it when missing); the name is
  // kept as written.
  void SetFontName(const std::string& AName);

  // The three colours: a negative id is ignored, any other id is stored.
  int32_t GetTextColorID() const { return FTextColorID; }
  void SetTextColorID(int32_t AID);
  TColor GetTextColor() const;
  void SetTextColor(TColor AColor);
  std::string GetTextColorHEX() const;
  void SetTextColorHEX(const std::string& AText);  // invalid text gives black

  int32_t GetBackgroundColorID() const { return FBackgroundColorID; }
  void SetBackgroundColorID(int32_t AID);
  TColor GetBackgroundColor() const;
  void SetBackgroundColor(TColor AColor);
  std::string GetBackgroundColorHEX() const;
  void SetBackgroundColorHEX(const std::string& AText);

  int32_t GetTextBackgroundColorID() const { return FTextBackgroundColorID; }
  void SetTextBackgroundColorID(int32_t AID);
  TColor GetTextBackgroundColor() const;
  void SetTextBackgroundColor(TColor AColor);
  std::string GetTextBackgroundColorHEX() const;
  void SetTextBackgroundColorHEX(const std::string& AText);

  // Copies font name, size, both alignments, bold, italic, strike-through,
  // underline and the three colour ids; not the strike and underline types,
  // margins, spacing, indent, keep flags or the name.
  void Assign(const TDocParagraphStyle& ASource);
  // Every field of ASource as it stands, the font id and name included
  // (nothing is looked up); both styles belong to the same document.
  void CopyExactly(const TDocParagraphStyle& ASource);

  TBaseDocument* Document() const { return FDocument; }

  float FontSize = 12;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontStrikeThrough = false;
  TDocStrikeType FontStrikeType = docStrikeTypeSingle;
  bool FontUnderline = false;
  TDocUnderlineType FontUnderlineType = docUnderlineTypeSingle;
  TDocAlignmentHorizontal TextAlignmentHorz = docAlignHorzLeft;
  TDocAlignmentVertical TextAlignmentVert = docAlignVertTop;
  float MarginLeft = 0;
  float MarginRight = 0;
  float MarginTop = 0;     // space before
  float MarginBottom = 0;  // space after
  float LineSpacing = 1;   // factor of single spacing
  float FirstLineIndent = 0;
  bool KeepTogether = false;
  bool KeepWithNext = false;
  std::string StyleName = "Style";

 private:
  TBaseDocument* FDocument;
  int32_t FFontID = 0;
  std::string FFontName;
  int32_t FTextColorID = 0;
  int32_t FBackgroundColorID = 1;
  int32_t FTextBackgroundColorID = 1;
};

// ---------------------------------------------------------------------------
// Cell borders.
class TDocBorders {
 public:
  TDocBorders();
  void SetAllVisible(bool AValue);
  void SetAllWidths(float AValue);
  void SetAllColorIDs(int32_t AValue);

  bool Left = false, Right = false, Top = false, Bottom = false;
  float WidthLeft = 0.02f, WidthRight = 0.02f, WidthTop = 0.02f, WidthBottom = 0.02f;
  int32_t ColorLeftID = 0, ColorRightID = 0, ColorTopID = 0, ColorBottomID = 0;
};

// ---------------------------------------------------------------------------
// Text boxes.
class TDocTextBox {
 public:
  TDocTextBox(TBaseDocument* ADocument);
  ~TDocTextBox();
  TDocumentSection& Section() { return *FSection; }
  const TDocumentSection& Section() const { return *FSection; }

  bool AnchorToPage = false;  // else relative to column and paragraph
  float Width = 0;
  float Height = 0;  // 0: no fixed height
  float Left = 0;
  float Top = 0;

 private:
  std::unique_ptr<TDocumentSection> FSection;
};
using TDocTextBoxArray = std::vector<std::unique_ptr<TDocTextBox>>;

class TDocTextBoxObj {
 public:
  TDocTextBoxObj(TBaseDocument* ADocument, TDocumentSection* ASection);
  ~TDocTextBoxObj();
  void Clear();
  int32_t GetCount() const { return static_cast<int32_t>(FItems.size()); }
  int32_t Count() const { return GetCount(); }
  // nullptr for an index outside the list.
  TDocTextBox* GetTextBox(int32_t AIndex) const;
  // Appends a new box and its (dcTextBox, index) entry to the owning section.
  TDocTextBox* AddTextBox();

 private:
  TBaseDocument* FDocument;
  TDocumentSection* FSection;
  TDocTextBoxArray FItems;
};

// ---------------------------------------------------------------------------
// Tables.
class TDocTableColumn {
 public:
  double Width = 0;
};
class TDocTableRow {
 public:
  double HeightMin = 0;    // 0: not set
  double HeightExact = 0;  // 0: not set
};

class TDocTableCell {
 public:
  TDocTableCell(TBaseDocument* ADocument, TDocumentSection* AParentSection);
  ~TDocTableCell();
  TDocumentSection& Section() { return *FSection; }
  const TDocumentSection& Section() const { return *FSection; }
  TDocumentSection* ParentSection() const { return FParentSection; }
  TDocBorders Borders;

 private:
  friend class TDocTable;
  TBaseDocument* FDocument;
  TDocumentSection* FParentSection;
  std::unique_ptr<TDocumentSection> FSection;
};

using TDocTableColumns = std::vector<std::unique_ptr<TDocTableColumn>>;
using TDocTableRows = std::vector<std::unique_ptr<TDocTableRow>>;
using TDocTableCells = std::vector<std::vector<std::unique_ptr<TDocTableCell>>>;

class TDocTable {
 public:
  TDocTable(TBaseDocument* ADocument, TDocumentSection* ASection);
  ~TDocTable();

  int32_t Index() const { return FIndex; }
  int32_t GetColumnCount() const { return static_cast<int32_t>(FColumns.size()); }
  int32_t ColumnCount() const { return GetColumnCount(); }
  // Changes the column list only (the cells are the caller's to match).
  void SetColumnCount(int32_t ACount);
  int32_t GetRowCount() const { return static_cast<int32_t>(FRows.size()); }
  int32_t RowCount() const { return GetRowCount(); }

  // A grid of ACells' rows by its longest row; non-empty strings become one
  // text entry in their cell.
  void SetCells(const TStrArray2D& ACells);
  // New rows and cells; existing columns keep their widths.
  void SetSize(int32_t ARowCount, int32_t AColumnCount);
  void DistributeColumnWidths();
  void Clear();
  void ClearRows();
  void ClearColumns();

  // nullptr for an index outside the lists.
  TDocTableRow* GetRow(int32_t AIndex) const;
  TDocTableColumn* GetColumn(int32_t AIndex) const;
  TDocTableCell* GetCell(int32_t ARow, int32_t ACol) const;
  // The text of a cell that SetCells filled and that nobody has asked for
  // yet (its content is that text alone); nullptr once the cell is built or
  // outside the table. Writers that only need the text read it here, so
  // that a large table of texts is written without building its cells.
  const std::string* UnbuiltCellText(int32_t ARow, int32_t ACol) const;

  double Width = 0;

 private:
  friend class TDocTableObj;
  bool IsUnbuiltRow(int32_t ARow) const;

  TBaseDocument* FDocument;
  TDocumentSection* FSection;
  int32_t FIndex = 0;
  TDocTableColumns FColumns;
  // Rows and cells that SetCells made are built when first asked for: until
  // then a row holds only its texts (a row entry is null, a row's cell list
  // is empty), so a table of many rows costs little more than its texts.
  mutable TDocTableRows FRows;
  mutable TDocTableCells FCells;
  mutable TStrArray2D FTexts;  // the texts of cells not built yet
  int32_t FTextsWidth = 0;     // cells per row that SetCells made
  // The owning section's styles when SetCells ran, which every cell built
  // later takes over, as if it had been built then.
  std::unique_ptr<TDocumentSection> FCellStyles;
};
using TDocTableArray = std::vector<std::unique_ptr<TDocTable>>;

class TDocTableObj {
 public:
  TDocTableObj(TBaseDocument* ADocument, TDocumentSection* ASection);
  ~TDocTableObj();
  void Clear();
  // Appends a table of the text width ParentWidth filled from ACells, and its
  // (dcTable, index) entry to the owning section.
  TDocTable* AddTable(const TStrArray2D& ACells);
  int32_t GetCount() const { return static_cast<int32_t>(FItems.size()); }
  int32_t Count() const { return GetCount(); }
  // nullptr for an index outside the list.
  TDocTable* GetTable(int32_t AIndex) const;

  float ParentWidth = 0;

 private:
  TBaseDocument* FDocument;
  TDocumentSection* FSection;
  TDocTableArray FItems;
};

// ---------------------------------------------------------------------------
// Document tables.
struct TDocumentFontTableRec {
  std::string FontName;
};
using TDocumentFontTableArray = std::vector<TDocumentFontTableRec>;

class TDocumentFontTable {
 public:
  // First entry equal to AName ignoring letter case; -1 when none.
  int32_t IndexOfFont(const std::string& AName) const;
  int32_t AddFont(const std::string& AName);
  // "" for an index outside the table.
  std::string GetFontName(int32_t AIndex) const;
  const TDocumentFontTableRec& GetItem(int32_t AIndex) const { return FItems.at(AIndex); }
  int32_t GetCount() const { return static_cast<int32_t>(FItems.size()); }
  int32_t Count() const { return GetCount(); }

 private:
  friend class TBaseDocument;
  TDocumentFontTableArray FItems;
};

class TDocumentColorTable {
 public:
  TDocumentColorTable();  // black (id 0), white (id 1)
  int32_t IndexOfColor(TColor AColor) const;
  int32_t AddColor(TColor AColor);
  int32_t AddHexColor(const std::string& AText);
  TColor GetColor(int32_t AIndex) const;  // 0 outside the table
  void GetColorBytes(int32_t AIndex, uint8_t& ARed, uint8_t& AGreen, uint8_t& ABlue) const;
  std::string GetHexColor(int32_t AIndex) const;
  int32_t GetCount() const { return static_cast<int32_t>(FItems.size()); }
  int32_t Count() const { return GetCount(); }

 private:
  std::vector<TColor> FItems;
};

class TDocumentStyleTable {
 public:
  explicit TDocumentStyleTable(TBaseDocument* ADocument) : FDocument(ADocument) {}
  ~TDocumentStyleTable();
  void Clear();
  // A new style "Style<index>" copied from the page section's Style.
  int32_t AddStyle();
  // nullptr for an index outside the list.
  TDocParagraphStyle* GetStyle(int32_t AIndex) const;
  int32_t GetCount() const { return static_cast<int32_t>(FItems.size()); }
  int32_t Count() const { return GetCount(); }

 private:
  TBaseDocument* FDocument;
  std::vector<std::unique_ptr<TDocParagraphStyle>> FItems;
};

// ---------------------------------------------------------------------------
// A section: an ordered content list with its own styles, text boxes and
// tables. The six formatting properties append a switch entry when their
// value changes.
class TDocumentSection {
 public:
  explicit TDocumentSection(TBaseDocument* ADocument);
  ~TDocumentSection();
  TDocumentSection(const TDocumentSection&) = delete;
  TDocumentSection& operator=(const TDocumentSection&) = delete;

  TBaseDocument* Document() const { return FDocument; }

  int32_t AddContent(int32_t AKind, int32_t AParam, const std::string& AText);
  int32_t AddContentKind(int32_t AKind);
  int32_t AddContentText(int32_t AKind, const std::string& AText);
  void AddText(const std::string& AText);
  void AddParagraph(const std::string& AText, int32_t AStyleIndex);
  void ClearContents();
  // Style and Heading1 become copies of ASource's.
  void AssignStyles(const TDocumentSection& ASource);
  // All seven styles and the tables' width become exactly ASource's.
  void CopyStylesExactly(const TDocumentSection& ASource);

  TDocAlignmentHorizontal GetTextAlignment() const { return FTextAlignment; }
  void SetTextAlignment(TDocAlignmentHorizontal AValue);
  bool GetFontBold() const { return FFontBold; }
  void SetFontBold(bool AValue);
  bool GetFontItalic() const { return FFontItalic; }
  void SetFontItalic(bool AValue);
  bool GetFontUnderline() const { return FFontUnderline; }
  void SetFontUnderline(bool AValue);
  bool GetFontStrikeThrough() const { return FFontStrikeThrough; }
  void SetFontStrikeThrough(bool AValue);
  float GetFontSize() const { return FFontSize; }
  void SetFontSize(float AValue);

  bool GetHasContent() const { return !FContents.empty(); }
  bool HasContent() const { return GetHasContent(); }
  int32_t GetContentCount() const { return static_cast<int32_t>(FContents.size()); }
  int32_t ContentCount() const { return GetContentCount(); }
  const TDocContents& Contents() const { return FContents; }

  TDocParagraphStyle& Style() const { return *FStyle; }
  TDocParagraphStyle& Heading1() const { return *FHeadings[0]; }
  TDocParagraphStyle& Heading2() const { return *FHeadings[1]; }
  TDocParagraphStyle& Heading3() const { return *FHeadings[2]; }
  TDocParagraphStyle& Heading4() const { return *FHeadings[3]; }
  TDocParagraphStyle& Heading5() const { return *FHeadings[4]; }
  TDocParagraphStyle& Heading6() const { return *FHeadings[5]; }
  // ALevel 1..6.
  TDocParagraphStyle& Heading(int ALevel) const { return *FHeadings[ALevel - 1]; }
  TDocTextBoxObj& TextBoxes() const { return *FTextBoxes; }
  TDocTableObj& Tables() const { return *FTables; }

 private:
  TBaseDocument* FDocument;
  TDocContents FContents;
  TDocAlignmentHorizontal FTextAlignment = docAlignHorzLeft;
  bool FFontBold = false;
  bool FFontItalic = false;
  bool FFontUnderline = false;
  bool FFontStrikeThrough = false;
  float FFontSize = 0;
  std::unique_ptr<TDocParagraphStyle> FStyle;
  std::unique_ptr<TDocParagraphStyle> FHeadings[6];
  std::unique_ptr<TDocTextBoxObj> FTextBoxes;
  std::unique_ptr<TDocTableObj> FTables;
};

// The maker's company and web domain that end the writers' creator texts.
extern const char* const kDocMakerCompany;  // "Quendral"
extern const char* const kDocMakerDomain;
// "Quendral" + AKind (e.g. " DOCX Creator") + " - " + the domain.
std::string DocCreatorText(const std::string& AKind);
// The local date and time now.
TDateTime DocNow();

// ---------------------------------------------------------------------------
// The document.
class TBaseDocument {
 public:
  TBaseDocument();
  virtual ~TBaseDocument();
  TBaseDocument(const TBaseDocument&) = delete;
  TBaseDocument& operator=(const TBaseDocument&) = delete;

  double GetPageWidth() const { return FPageWidth; }
  void SetPageWidth(double AValue);
  double GetPageMarginLeft() const { return FPageMarginLeft; }
  void SetPageMarginLeft(double AValue);
  double GetPageMarginRight() const { return FPageMarginRight; }
  void SetPageMarginRight(double AValue);
  void SetPageMargins(double ATop, double ARight, double ABottom, double ALeft);
  // ParentWidth of the three sections' tables := the page's text width.
  void UpdateTableWidths();

  std::string GetDefaultFont() const;
  // Renames font entry 0 (or adds it) and gives the 21 section styles font 0.
  void SetDefaultFont(const std::string& AName);

  bool HasLinkedContent(int32_t ALinkType) const;
  int32_t GetLinkedContentRelationshipID(int32_t AIndex, int32_t ADefault) const;
  // Appends a linked content and returns its index (the Param of its
  // dcHyperlink or dcImage entry).
  int32_t AddLinkedContent(int32_t ALinkType, const std::string& ASource, int32_t AStyleIndex = -1);

  TDocumentSection& Page() const { return *FPage; }
  TDocumentSection& Header() const { return *FHeader; }
  TDocumentSection& Footer() const { return *FFooter; }
  TDocumentStyleTable& Styles() const { return *FStyles; }
  TDocumentColorTable& Colors() const { return *FColors; }
  TDocumentFontTable& Fonts() const { return *FFonts; }

  double PageHeight = 29.7;
  double PageMarginTop = 2;
  double PageMarginBottom = 2;
  int32_t PageColumnCount = 0;
  std::string DocumentTitle = "Title";
  std::string DocumentSubject = "Subject";
  std::string DocumentKeywords = "Keywords";
  std::string DocumentDescription = "Description";
  std::string DocumentCreator;
  TDateTime DocumentCreationDate = 0;
  std::string DocumentLastModifiedBy;
  TDateTime DocumentLastModificationDate = 0;
  int32_t DocumentVersion = 1;
  int32_t DocumentEditingTime = 0;  // seconds
  std::string DocumentCompany;
  TDocLinkedContentArray LinkedContents;

 private:
  double FPageWidth = 21;
  double FPageMarginLeft = 2;
  double FPageMarginRight = 2;
  std::unique_ptr<TDocumentColorTable> FColors;
  std::unique_ptr<TDocumentStyleTable> FStyles;
  std::unique_ptr<TDocumentFontTable> FFonts;
  std::unique_ptr<TDocumentSection> FPage;
  std::unique_ptr<TDocumentSection> FHeader;
  std::unique_ptr<TDocumentSection> FFooter;
};

// ---------------------------------------------------------------------------
// Package helpers of the office writers (DOCX, ODT, XLSX, ODS): their parts
// are written into a scratch folder beside the target and packed from there.

// True when a file (not a folder) of that name exists.
bool DocFileExists(const std::string& AFileName);
// True when a folder of that name exists.
bool DocFolderExists(const std::string& AFolder);
// Creates one folder level; false when it exists already or its parent is
// missing.
bool DocCreateFolder(const std::string& AFolder);
// Deletes a folder with everything in it; true when it is gone afterwards.
bool DocDeleteFolder(const std::string& AFolder);
// Packs AFiles (entries named by their path below ABaseFolder, in list order,
// missing files left out; with AStoreFirst the first entry is stored
// uncompressed) into a new archive inside AScratchFolder, flushes it to disk
// and renames it over AFileName, so that a failed save leaves an existing
// file as it was. AScratchFolder must be a folder of the caller's own on the
// target's file system. True when the new archive is in place (false, with
// the system's reason noted, when the rename fails). Errors of the packer are
// thrown after the partial archive has been removed.
bool DocPackFiles(const TStrArray& AFiles, const std::string& ABaseFolder, const std::string& AFileName,
                  bool AStoreFirst, const std::string& AScratchFolder);

// One package save. The constructor makes a new, uniquely named hidden folder
// beside the target (beside the file a symbolic link points to); the parts
// are written into it, packed, and the archive renamed over the target. A
// folder that takes no new file fails the save with the system's reason. The
// destructor removes that folder and nothing else (a folder "<name>.temp"
// beside the target is a neighbour's and stays). An existing target
// is only ever replaced by a complete new package. Writing through a symbolic link (the link stays, the
// file it names gets the package) and giving the package the replaced
// file's permissions go beyond deleting and recreating the target, as
// repairs: replacing the link would leave the user's real file stale, and a
// new mode could open a private file to others.
class TDocPackageParts {
 public:
  explicit TDocPackageParts(const std::string& AFileName);
  ~TDocPackageParts();
  TDocPackageParts(const TDocPackageParts&) = delete;
  TDocPackageParts& operator=(const TDocPackageParts&) = delete;

  // False when the target cannot be replaced (it is a folder, its folder is
  // missing or not writable): nothing was created then.
  bool Ready() const { return !FFolder.empty(); }
  // The scratch folder with a trailing "/"; "" when not ready.
  const std::string& Folder() const { return FFolder; }
  // Creates a sub-folder (relative to Folder()); a failure fails the package.
  bool AddFolder(const std::string& ARelative);
  // Writes AText (UTF-8, no byte-order mark) to Folder() + ARelative and
  // lists the file. A part that cannot be written (full disk, size limit)
  // makes the package fail instead of leaving the part out of it.
  void Write(const std::string& ARelative, const std::string& AText);
  // Copies a file of the user's into the package as ARelative; a failed copy
  // fails the package.
  void Copy(const std::string& ASource, const std::string& ARelative);
  // Packs the listed files in order and puts the archive in place; false
  // when a part was not written or the archive could not be put in place.
  bool Pack(bool AStoreFirst);
  // The files to pack, in order (full names inside Folder()).
  TStrArray Files;

 private:
  std::string FTarget;
  std::string FFolder;
  bool FFailed = false;
};
