#include "QNKDocBaseDocument.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <ctime>
#include <sys/time.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"
#include "QNKUtf8Chars.h"
#include "QNKZIPObjects.h"

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string WithoutHashes(const std::string& AText) {
  std::string s;
  s.reserve(AText.size());
  for (char c : AText)
    if (c != '#') s.push_back(c);
  return s;
}

// ACm * 566.928 in extended precision, rounded to nearest with ties to even.
int64_t TwipsOf(double ACm) {
  const long double v = static_cast<long double>(ACm) * 566.928L;
  if (!std::isfinite(v)) return 0;
  if (v >= 9.2e18L) return INT64_MAX;
  if (v <= -9.2e18L) return INT64_MIN;
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const long double r = std::nearbyintl(v);
  std::fesetround(old);
  return static_cast<int64_t>(r);
}

}  // namespace

std::string GeneralNumberText(double AValue, int ADigits) {
  if (ADigits < 1) ADigits = 1;
  if (ADigits > 17) ADigits = 17;
  char buf[96];
  if (std::isfinite(AValue) && AValue != 0) {
    // The value's own digits, enough of them to see an exact half: a double
    // that is no exact half at digit ADigits + 1 differs from one within the
    // next 17 digits.
    std::snprintf(buf, sizeof buf, "%.*e", ADigits + 20, std::fabs(AValue));
    const char* d = buf;
    std::string digits;
    for (; *d && *d != 'e'; ++d)
      if (*d >= '0' && *d <= '9') digits.push_back(*d);
    bool tie = digits.size() > static_cast<size_t>(ADigits) && digits[ADigits] == '5';
    for (size_t k = ADigits + 1; tie && k < digits.size(); ++k) tie = digits[k] == '0';
    // An exact half: the next double away from zero rounds the same way as
    // the half itself, away from zero, and lies far inside the next step.
    if (tie) AValue = std::nextafter(AValue, AValue < 0 ? -HUGE_VAL : HUGE_VAL);
  }
  std::snprintf(buf, sizeof buf, "%.*G", ADigits, AValue);
  return buf;
}

std::string FloatToStrWithUnit(double AValue, const std::string& AUnit, char ADecimalSeparator) {
  if (AValue == 0) AValue = 0;  // no "-0"
  std::string s = GeneralNumberText(AValue, 15);
  // Magnitudes far outside the document range take the exponent form
  // ("1E+20"); printf already drops trailing zeros.
  for (char& c : s)
    if (c == '.') c = ADecimalSeparator;
  return s + AUnit;
}

int32_t CmToTwips(double ACm) {
  const int64_t v = TwipsOf(ACm);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

std::string CmToTwipsStr(double ACm) { return std::to_string(TwipsOf(ACm)); }

bool IsValidHexColor(const std::string& AText) {
  const std::string s = WithoutHashes(AText);
  if (s.size() != 6) return false;
  for (char c : s)
    if (HexDigitValue(c) < 0) return false;
  return true;
}

std::string ColorToHexColor(TColor AColor) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string s(6, '0');
  for (int i = 0; i < 3; ++i) {
    const unsigned b = (AColor >> (8 * i)) & 0xFF;
    s[2 * i] = kHex[b >> 4];
    s[2 * i + 1] = kHex[b & 15];
  }
  return s;
}

TColor HexColorToColor(const std::string& AText) {
  const std::string s = WithoutHashes(AText);
  TColor result = 0;
  for (int i = 0; i < 3; ++i) {
    if (s.size() < static_cast<size_t>(2 * i + 2)) throw std::invalid_argument("\"" + AText + "\" is not a valid colour");
    const int hi = HexDigitValue(s[2 * i]);
    const int lo = HexDigitValue(s[2 * i + 1]);
    if (hi < 0 || lo < 0) throw std::invalid_argument("\"" + AText + "\" is not a valid colour");
    result |= static_cast<TColor>(hi * 16 + lo) << (8 * i);
  }
  return result;
}

TColor HexColorToColorDef(const std::string& AText, TColor ADefault) {
  return IsValidHexColor(AText) ? HexColorToColor(AText) : ADefault;
}

TColor GetContrastColor(TColor AColor) {
  const float r = static_cast<float>(AColor & 0xFF);
  const float g = static_cast<float>((AColor >> 8) & 0xFF);
  const float b = static_cast<float>((AColor >> 16) & 0xFF);
  const float l = 0.25f * r + 0.625f * g + 0.125f * b;
  return l > 128.0f ? 0u : 0xFFFFFFu;
}

TColor GetShiftedColor(TColor AColor) {
  TColor result = 0;
  for (int i = 0; i < 3; ++i) {
    unsigned b = (AColor >> (8 * i)) & 0xFF;
    b = b <= 50 ? b + 50 : b - 50;
    result |= static_cast<TColor>(b) << (8 * i);
  }
  return result;
}

void ColorToRGBBytes(TColor AColor, uint8_t& ARed, uint8_t& AGreen, uint8_t& ABlue) {
  ARed = AColor & 0xFF;
  AGreen = (AColor >> 8) & 0xFF;
  ABlue = (AColor >> 16) & 0xFF;
}

// ===========================================================================
// The text-document model.
// ===========================================================================

const char* const kDocMakerCompany = "Quendral";
const char* const kDocMakerDomain = "www.example.org";  // placeholder, as all maker addresses

std::string DocCreatorText(const std::string& AKind) {
  return std::string(kDocMakerCompany) + AKind + " - " + kDocMakerDomain;
}

TDateTime DocNow() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  const time_t t = tv.tv_sec;
  tm lt{};
  localtime_r(&t, &lt);
  return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                        lt.tm_sec > 59 ? 59 : lt.tm_sec, static_cast<int32_t>(tv.tv_usec / 1000));
}

// ---------------------------------------------------------------------------
// TDocParagraphStyle

TDocParagraphStyle::TDocParagraphStyle(TBaseDocument* ADocument) : FDocument(ADocument) {
  FFontName = FDocument->Fonts().GetFontName(0);
}

void TDocParagraphStyle::SetFontID(int32_t AID) {
  if (AID < 0) return;
  FFontID = AID;
  FFontName = FDocument->Fonts().GetFontName(AID);
}

void TDocParagraphStyle::SetFontName(const std::string& AName) {
  FFontID = FDocument->Fonts().AddFont(AName);
  FFontName = AName;
}

#define VX_STYLE_COLOR_ACCESS(NAME)                                                               \
  void TDocParagraphStyle::Set##NAME##ID(int32_t AID) {                                            \
    if (AID >= 0) F##NAME##ID = AID;                                                              \
  }                                                                                               \
  TColor TDocParagraphStyle::Get##NAME() const { return FDocument->Colors().GetColor(F##NAME##ID); } \
  void TDocParagraphStyle::Set##NAME(TColor AColor) { F##NAME##ID = FDocument->Colors().AddColor(AColor); } \
  std::string TDocParagraphStyle::Get##NAME##HEX() const {                                         \
    return FDocument->Colors().GetHexColor(F##NAME##ID);                                          \
  }                                                                                               \
  void TDocParagraphStyle::Set##NAME##HEX(const std::string& AText) {                              \
    F##NAME##ID = FDocument->Colors().AddHexColor(AText);                                         \
  }

VX_STYLE_COLOR_ACCESS(TextColor)
VX_STYLE_COLOR_ACCESS(BackgroundColor)
VX_STYLE_COLOR_ACCESS(TextBackgroundColor)
#undef VX_STYLE_COLOR_ACCESS

void TDocParagraphStyle::Assign(const TDocParagraphStyle& ASource) {
  if (&ASource == this) return;
  SetFontName(ASource.FFontName);
  FontSize = ASource.FontSize;
  TextAlignmentHorz = ASource.TextAlignmentHorz;
  TextAlignmentVert = ASource.TextAlignmentVert;
  FontBold = ASource.FontBold;
  FontItalic = ASource.FontItalic;
  FontStrikeThrough = ASource.FontStrikeThrough;
  FontUnderline = ASource.FontUnderline;
  FTextColorID = ASource.FTextColorID;
  FTextBackgroundColorID = ASource.FTextBackgroundColorID;
  FBackgroundColorID = ASource.FBackgroundColorID;
}

void TDocParagraphStyle::CopyExactly(const TDocParagraphStyle& ASource) {
  if (&ASource == this) return;
  FontSize = ASource.FontSize;
  FontBold = ASource.FontBold;
  FontItalic = ASource.FontItalic;
  FontStrikeThrough = ASource.FontStrikeThrough;
  FontStrikeType = ASource.FontStrikeType;
  FontUnderline = ASource.FontUnderline;
  FontUnderlineType = ASource.FontUnderlineType;
  TextAlignmentHorz = ASource.TextAlignmentHorz;
  TextAlignmentVert = ASource.TextAlignmentVert;
  MarginLeft = ASource.MarginLeft;
  MarginRight = ASource.MarginRight;
  MarginTop = ASource.MarginTop;
  MarginBottom = ASource.MarginBottom;
  LineSpacing = ASource.LineSpacing;
  FirstLineIndent = ASource.FirstLineIndent;
  KeepTogether = ASource.KeepTogether;
  KeepWithNext = ASource.KeepWithNext;
  StyleName = ASource.StyleName;
  FFontID = ASource.FFontID;
  FFontName = ASource.FFontName;
  FTextColorID = ASource.FTextColorID;
  FBackgroundColorID = ASource.FBackgroundColorID;
  FTextBackgroundColorID = ASource.FTextBackgroundColorID;
}

// ---------------------------------------------------------------------------
// TDocBorders

TDocBorders::TDocBorders() {
  SetAllVisible(false);
  SetAllWidths(0.02f);
  SetAllColorIDs(0);
}
void TDocBorders::SetAllVisible(bool AValue) { Left = Right = Top = Bottom = AValue; }
void TDocBorders::SetAllWidths(float AValue) { WidthLeft = WidthRight = WidthTop = WidthBottom = AValue; }
void TDocBorders::SetAllColorIDs(int32_t AValue) {
  ColorLeftID = ColorRightID = ColorTopID = ColorBottomID = AValue;
}

// ---------------------------------------------------------------------------
// Text boxes

TDocTextBox::TDocTextBox(TBaseDocument* ADocument) : FSection(std::make_unique<TDocumentSection>(ADocument)) {}
TDocTextBox::~TDocTextBox() = default;

TDocTextBoxObj::TDocTextBoxObj(TBaseDocument* ADocument, TDocumentSection* ASection)
    : FDocument(ADocument), FSection(ASection) {}
TDocTextBoxObj::~TDocTextBoxObj() { Clear(); }
void TDocTextBoxObj::Clear() { FItems.clear(); }

TDocTextBox* TDocTextBoxObj::GetTextBox(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return nullptr;
  return FItems[AIndex].get();
}

TDocTextBox* TDocTextBoxObj::AddTextBox() {
  const int32_t index = GetCount();
  FItems.push_back(std::make_unique<TDocTextBox>(FDocument));
  FSection->AddContent(dcTextBox, index, "");
  return FItems.back().get();
}

// ---------------------------------------------------------------------------
// Tables

TDocTableCell::TDocTableCell(TBaseDocument* ADocument, TDocumentSection* AParentSection)
    : FDocument(ADocument), FParentSection(AParentSection),
      FSection(std::make_unique<TDocumentSection>(ADocument)) {
  if (FParentSection) FSection->AssignStyles(*FParentSection);
}
TDocTableCell::~TDocTableCell() = default;

TDocTable::TDocTable(TBaseDocument* ADocument, TDocumentSection* ASection)
    : FDocument(ADocument), FSection(ASection) {}
TDocTable::~TDocTable() { Clear(); }

void TDocTable::Clear() {
  ClearRows();
  ClearColumns();
}
void TDocTable::ClearRows() {
  FCells.clear();
  FRows.clear();
  FTexts.clear();
  FTextsWidth = 0;
  FCellStyles.reset();
}
void TDocTable::ClearColumns() { FColumns.clear(); }

void TDocTable::SetColumnCount(int32_t ACount) {
  if (ACount < 0) ACount = 0;
  if (ACount == GetColumnCount()) return;
  if (ACount > GetColumnCount()) {
    while (GetColumnCount() < ACount) FColumns.push_back(std::make_unique<TDocTableColumn>());
  } else {
    FColumns.resize(ACount);
  }
}

void TDocTable::SetSize(int32_t ARowCount, int32_t AColumnCount) {
  ClearRows();
  SetColumnCount(AColumnCount);
  const int32_t cols = GetColumnCount();
  for (int32_t r = 0; r < ARowCount; ++r) {
    FRows.push_back(std::make_unique<TDocTableRow>());
    std::vector<std::unique_ptr<TDocTableCell>> row;
    row.reserve(cols);
    for (int32_t c = 0; c < cols; ++c) row.push_back(std::make_unique<TDocTableCell>(FDocument, FSection));
    FCells.push_back(std::move(row));
  }
}

void TDocTable::DistributeColumnWidths() {
  if (FColumns.empty()) return;
  const double w = Width / static_cast<double>(FColumns.size());
  for (auto& col : FColumns) col->Width = w;
}

void TDocTable::SetCells(const TStrArray2D& ACells) {
  Clear();
  size_t cols = 0;
  for (const auto& row : ACells) cols = std::max(cols, row.size());
  SetColumnCount(static_cast<int32_t>(cols));
  DistributeColumnWidths();
  if (ACells.empty()) return;
  // The cells are built when first asked for (GetCell), each with one text
  // entry for a non-empty text and the styles the section has now: the set
  // aside section is a cell built now, without its text.
  FCellStyles = std::make_unique<TDocumentSection>(FDocument);
  if (FSection) FCellStyles->AssignStyles(*FSection);
  FRows.resize(ACells.size());
  FCells.resize(ACells.size());
  FTexts = ACells;
  FTextsWidth = GetColumnCount();
}

bool TDocTable::IsUnbuiltRow(int32_t ARow) const {
  return FCells[ARow].empty() && ARow < static_cast<int32_t>(FTexts.size()) && FTextsWidth > 0;
}

TDocTableRow* TDocTable::GetRow(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetRowCount()) return nullptr;
  if (!FRows[AIndex]) FRows[AIndex] = std::make_unique<TDocTableRow>();
  return FRows[AIndex].get();
}
TDocTableColumn* TDocTable::GetColumn(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetColumnCount()) return nullptr;
  return FColumns[AIndex].get();
}
TDocTableCell* TDocTable::GetCell(int32_t ARow, int32_t ACol) const {
  if (ARow < 0 || ARow >= static_cast<int32_t>(FCells.size())) return nullptr;
  auto& row = FCells[ARow];
  if (IsUnbuiltRow(ARow)) row.resize(static_cast<size_t>(FTextsWidth));
  if (ACol < 0 || ACol >= static_cast<int32_t>(row.size())) return nullptr;
  if (!row[ACol]) {
    // A cell that SetCells made, built now as SetCells would have built it:
    // its styles are copied field by field from the cell SetCells set aside,
    // not looked up again. Looking the font up by name now made a cell of a
    // table added before SetDefaultFont add the old default font anew to the
    // font table while a writer ran: the RTF font table lacked the font the
    // cells named, and every later GetRTF gave another text.
    row[ACol] = std::make_unique<TDocTableCell>(FDocument, nullptr);
    TDocTableCell& cell = *row[ACol];
    cell.FParentSection = FSection;
    if (FCellStyles) cell.Section().CopyStylesExactly(*FCellStyles);
    if (ARow < static_cast<int32_t>(FTexts.size()) && ACol < static_cast<int32_t>(FTexts[ARow].size())) {
      std::string& text = FTexts[ARow][ACol];
      if (!text.empty()) cell.Section().AddText(text);
      std::string().swap(text);
    }
  }
  return row[ACol].get();
}

const std::string* TDocTable::UnbuiltCellText(int32_t ARow, int32_t ACol) const {
  static const std::string kEmpty;
  if (ARow < 0 || ARow >= static_cast<int32_t>(FCells.size()) || ACol < 0) return nullptr;
  if (ARow >= static_cast<int32_t>(FTexts.size())) return nullptr;
  const auto& row = FCells[ARow];
  if (IsUnbuiltRow(ARow)) {
    if (ACol >= FTextsWidth) return nullptr;
  } else if (ACol >= static_cast<int32_t>(row.size()) || row[ACol]) {
    return nullptr;
  }
  const TStrArray& texts = FTexts[ARow];
  return ACol < static_cast<int32_t>(texts.size()) ? &texts[ACol] : &kEmpty;
}

TDocTableObj::TDocTableObj(TBaseDocument* ADocument, TDocumentSection* ASection)
    : FDocument(ADocument), FSection(ASection) {}
TDocTableObj::~TDocTableObj() { Clear(); }
void TDocTableObj::Clear() { FItems.clear(); }

TDocTable* TDocTableObj::AddTable(const TStrArray2D& ACells) {
  const int32_t index = GetCount();
  FItems.push_back(std::make_unique<TDocTable>(FDocument, FSection));
  TDocTable* table = FItems.back().get();
  table->FIndex = index;
  table->Width = ParentWidth;
  if (!ACells.empty()) table->SetCells(ACells);
  FSection->AddContent(dcTable, index, "");
  return table;
}

TDocTable* TDocTableObj::GetTable(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return nullptr;
  return FItems[AIndex].get();
}

// ---------------------------------------------------------------------------
// Document tables

int32_t TDocumentFontTable::IndexOfFont(const std::string& AName) const {
  const std::string key = UTF8LowerCase(AName);
  for (size_t i = 0; i < FItems.size(); ++i)
    if (UTF8LowerCase(FItems[i].FontName) == key) return static_cast<int32_t>(i);
  return -1;
}

int32_t TDocumentFontTable::AddFont(const std::string& AName) {
  const int32_t i = IndexOfFont(AName);
  if (i >= 0) return i;
  FItems.push_back({AName});
  return GetCount() - 1;
}

std::string TDocumentFontTable::GetFontName(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return "";
  return FItems[AIndex].FontName;
}

TDocumentColorTable::TDocumentColorTable() {
  AddColor(0);
  AddColor(0xFFFFFF);
}

int32_t TDocumentColorTable::IndexOfColor(TColor AColor) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == AColor) return static_cast<int32_t>(i);
  return -1;
}

int32_t TDocumentColorTable::AddColor(TColor AColor) {
  const int32_t i = IndexOfColor(AColor);
  if (i >= 0) return i;
  FItems.push_back(AColor);
  return GetCount() - 1;
}

int32_t TDocumentColorTable::AddHexColor(const std::string& AText) { return AddColor(HexColorToColorDef(AText, 0)); }

TColor TDocumentColorTable::GetColor(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return 0;
  return FItems[AIndex];
}

void TDocumentColorTable::GetColorBytes(int32_t AIndex, uint8_t& ARed, uint8_t& AGreen, uint8_t& ABlue) const {
  ColorToRGBBytes(GetColor(AIndex), ARed, AGreen, ABlue);
}

std::string TDocumentColorTable::GetHexColor(int32_t AIndex) const { return ColorToHexColor(GetColor(AIndex)); }

TDocumentStyleTable::~TDocumentStyleTable() { Clear(); }
void TDocumentStyleTable::Clear() { FItems.clear(); }

int32_t TDocumentStyleTable::AddStyle() {
  FItems.push_back(std::make_unique<TDocParagraphStyle>(FDocument));
  const int32_t index = GetCount() - 1;
  TDocParagraphStyle& style = *FItems.back();
  style.StyleName = "Style" + std::to_string(index);
  style.Assign(FDocument->Page().Style());
  return index;
}

TDocParagraphStyle* TDocumentStyleTable::GetStyle(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return nullptr;
  return FItems[AIndex].get();
}

// ---------------------------------------------------------------------------
// TDocumentSection

TDocumentSection::TDocumentSection(TBaseDocument* ADocument) : FDocument(ADocument) {
  FStyle = std::make_unique<TDocParagraphStyle>(ADocument);
  static const float kHeadingSizes[6] = {24, 22, 20, 18, 16, 14};
  for (int i = 0; i < 6; ++i) {
    FHeadings[i] = std::make_unique<TDocParagraphStyle>(ADocument);
    FHeadings[i]->FontSize = kHeadingSizes[i];
  }
  FTextBoxes = std::make_unique<TDocTextBoxObj>(ADocument, this);
  FTables = std::make_unique<TDocTableObj>(ADocument, this);
  FTables->ParentWidth = static_cast<float>(ADocument->GetPageWidth() - ADocument->GetPageMarginLeft() -
                                            ADocument->GetPageMarginRight());
}

TDocumentSection::~TDocumentSection() { ClearContents(); }

int32_t TDocumentSection::AddContent(int32_t AKind, int32_t AParam, const std::string& AText) {
  FContents.push_back({AKind, AParam, AText});
  return GetContentCount() - 1;
}
int32_t TDocumentSection::AddContentKind(int32_t AKind) { return AddContent(AKind, 0, ""); }
int32_t TDocumentSection::AddContentText(int32_t AKind, const std::string& AText) {
  return AddContent(AKind, 0, AText);
}
void TDocumentSection::AddText(const std::string& AText) { AddContent(dcText, 0, AText); }
void TDocumentSection::AddParagraph(const std::string& AText, int32_t AStyleIndex) {
  AddContent(dcParagraph, AStyleIndex, AText);
}
void TDocumentSection::ClearContents() { FContents.clear(); }

void TDocumentSection::AssignStyles(const TDocumentSection& ASource) {
  FStyle->Assign(ASource.Style());
  FHeadings[0]->Assign(ASource.Heading1());
}

void TDocumentSection::CopyStylesExactly(const TDocumentSection& ASource) {
  FStyle->CopyExactly(ASource.Style());
  for (int i = 0; i < 6; ++i) FHeadings[i]->CopyExactly(*ASource.FHeadings[i]);
  FTables->ParentWidth = ASource.FTables->ParentWidth;
}

void TDocumentSection::SetTextAlignment(TDocAlignmentHorizontal AValue) {
  if (AValue == FTextAlignment) return;
  switch (AValue) {
    case docAlignHorzLeft: AddContentKind(dcAlignLeft); break;
    case docAlignHorzRight: AddContentKind(dcAlignRight); break;
    case docAlignHorzCenter: AddContentKind(dcAlignCenter); break;
    case docAlignHorzJustify: AddContentKind(dcAlignJustify); break;
    default: break;
  }
  FTextAlignment = AValue;
}

#define VX_SECTION_FLAG(NAME, KIND)                      \
  void TDocumentSection::Set##NAME(bool AValue) {        \
    if (AValue == F##NAME) return;                       \
    AddContent(KIND, AValue ? 1 : 0, "");                \
    F##NAME = AValue;                                    \
  }
VX_SECTION_FLAG(FontBold, dcBold)
VX_SECTION_FLAG(FontItalic, dcItalic)
VX_SECTION_FLAG(FontUnderline, dcUnderline)
VX_SECTION_FLAG(FontStrikeThrough, dcStrikeThrough)
#undef VX_SECTION_FLAG

void TDocumentSection::SetFontSize(float AValue) {
  if (AValue == FFontSize) return;
  // Thousandths of a point, computed in single precision, ties to even.
  const float scaled = AValue * 1000.0f;
  int32_t param = 0;
  if (std::isfinite(scaled)) {
    const float r = std::nearbyint(scaled);
    param = r >= 2147483647.0f ? INT32_MAX : r <= -2147483648.0f ? INT32_MIN : static_cast<int32_t>(r);
  }
  AddContent(dcFontSize, param, "");
  FFontSize = AValue;
}

// ---------------------------------------------------------------------------
// TBaseDocument

TBaseDocument::TBaseDocument() {
  DocumentCreator = DocCreatorText("");
  DocumentCreationDate = DocNow();
  DocumentLastModifiedBy = DocumentCreator;
  DocumentLastModificationDate = DocNow();
  DocumentCompany = DocumentCreator;
  FColors = std::make_unique<TDocumentColorTable>();
  FStyles = std::make_unique<TDocumentStyleTable>(this);
  FFonts = std::make_unique<TDocumentFontTable>();
  FPage = std::make_unique<TDocumentSection>(this);
  FHeader = std::make_unique<TDocumentSection>(this);
  FFooter = std::make_unique<TDocumentSection>(this);
  SetDefaultFont("Times New Roman");
  const int32_t first = FStyles->AddStyle();
  FStyles->GetStyle(first)->StyleName = "Standard";
  LinkedContents.clear();
}

TBaseDocument::~TBaseDocument() {
  FFonts.reset();
  FColors.reset();
  FPage.reset();
  FHeader.reset();
  FFooter.reset();
  FStyles.reset();
  LinkedContents.clear();
}

void TBaseDocument::SetPageWidth(double AValue) {
  if (AValue == FPageWidth) return;
  FPageWidth = AValue;
  UpdateTableWidths();
}
void TBaseDocument::SetPageMarginLeft(double AValue) {
  if (AValue == FPageMarginLeft) return;
  FPageMarginLeft = AValue;
  UpdateTableWidths();
}
void TBaseDocument::SetPageMarginRight(double AValue) {
  if (AValue == FPageMarginRight) return;
  FPageMarginRight = AValue;
  UpdateTableWidths();
}
void TBaseDocument::SetPageMargins(double ATop, double ARight, double ABottom, double ALeft) {
  PageMarginTop = ATop;
  FPageMarginRight = ARight;
  PageMarginBottom = ABottom;
  FPageMarginLeft = ALeft;
  UpdateTableWidths();
}

void TBaseDocument::UpdateTableWidths() {
  const float w = static_cast<float>(FPageWidth - FPageMarginLeft - FPageMarginRight);
  for (TDocumentSection* s : {FPage.get(), FHeader.get(), FFooter.get()})
    if (s) s->Tables().ParentWidth = w;
}

std::string TBaseDocument::GetDefaultFont() const { return FFonts->GetFontName(0); }

void TBaseDocument::SetDefaultFont(const std::string& AName) {
  if (FFonts->GetCount() > 0)
    FFonts->FItems[0].FontName = AName;
  else
    FFonts->FItems.push_back({AName});
  for (TDocumentSection* s : {FPage.get(), FHeader.get(), FFooter.get()}) {
    s->Style().SetFontID(0);
    for (int level = 1; level <= 6; ++level) s->Heading(level).SetFontID(0);
  }
}

bool TBaseDocument::HasLinkedContent(int32_t ALinkType) const {
  for (const auto& item : LinkedContents)
    if (item.LinkType == ALinkType) return true;
  return false;
}

int32_t TBaseDocument::GetLinkedContentRelationshipID(int32_t AIndex, int32_t ADefault) const {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(LinkedContents.size())) return ADefault;
  return LinkedContents[AIndex].RelationshipID;
}

int32_t TBaseDocument::AddLinkedContent(int32_t ALinkType, const std::string& ASource, int32_t AStyleIndex) {
  TDocEmbeddedContentRec rec;
  rec.LinkType = ALinkType;
  rec.Source = ASource;
  rec.StyleIndex = AStyleIndex;
  LinkedContents.push_back(rec);
  return static_cast<int32_t>(LinkedContents.size()) - 1;
}

// ---------------------------------------------------------------------------
// Package helpers

bool DocFileExists(const std::string& AFileName) {
  std::error_code ec;
  return !AFileName.empty() && std::filesystem::is_regular_file(AFileName, ec);
}

bool DocFolderExists(const std::string& AFolder) {
  std::error_code ec;
  return !AFolder.empty() && std::filesystem::is_directory(AFolder, ec);
}

bool DocCreateFolder(const std::string& AFolder) {
  std::error_code ec;
  return !AFolder.empty() && std::filesystem::create_directory(AFolder, ec) && !ec;
}

bool DocDeleteFolder(const std::string& AFolder) {
  std::error_code ec;
  std::filesystem::remove_all(AFolder, ec);
  return !std::filesystem::exists(std::filesystem::symlink_status(AFolder, ec));
}

namespace {

// The file a save replaces: a symbolic link is followed, so that the link
// stays and the file it points to gets the new content (a repair: replacing
// the link by a new file would leave the user's real file stale). A link
// whose file does not exist yet is followed too: the save makes that file
// (such a link used to be replaced by the new file).
std::string RealTarget(const std::string& AFileName) { return FollowLinks(AFileName); }

// Flushes a file (or folder) to disk; false when that fails.
bool SyncPath(const std::string& APath, bool AFolder) {
  const int fd = ::open(APath.c_str(), (AFolder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

bool DocPackFiles(const TStrArray& AFiles, const std::string& ABaseFolder, const std::string& AFileName,
                  bool AStoreFirst, const std::string& AScratchFolder) {
  if (AFileName.empty() || !DocFolderExists(AScratchFolder)) return false;
  const std::string target = RealTarget(AFileName);
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  // A folder, something that is no regular file and a file the user may not
  // write are refused (a read-only document used to be replaced: the rename
  // needs only the folder's permission).
  if (const int refused = exists ? FileWriteRefusal(target) : 0) {
    NoteFileSaveError(refused);
    return false;
  }
  errno = 0;
  std::string archive = AScratchFolder;
  if (archive.back() != '/') archive += '/';
  archive += ".package.zip";
  std::error_code ec;
  TZipperFilelist zipper(AFiles, archive);
  zipper.SetBaseFolder(ABaseFolder);
  zipper.StoreFirstEntryUncompressed = AStoreFirst;
  bool ok = false;
  try {
    ok = zipper.ZipFiles();
  } catch (...) {
    std::filesystem::remove(archive, ec);
    throw;
  }
  // The new archive replaces the old file only once it is complete on disk,
  // with the old file's permissions.
  if (ok) ok = DocFileExists(archive) && SyncPath(archive, false);
  // The replaced file's permissions carry over (a repair: the new file's own
  // mode could open a private file to others).
  if (ok && exists) ok = ::chmod(archive.c_str(), st.st_mode & 07777) == 0;
  if (ok && ::rename(archive.c_str(), target.c_str()) != 0) {
    const int refused = errno;
    // The scratch folder lies outside the target's folder when that folder
    // takes no new file (see TDocPackageParts): the finished archive is then
    // copied into the existing file in place, its space reserved first.
    if (exists && (refused == EACCES || refused == EPERM || refused == EXDEV)) {
      ClearFileSaveError();
      ok = CopyFileWithFlags(archive, target, false, cfOverwrite);
      if (!ok && LastFileSaveError() == 0) NoteFileSaveError(errno != 0 ? errno : EIO);
    } else {
      NoteFileSaveError(refused);
      ok = false;
    }
  }
  if (!ok) {
    // The system's reason, for the message of the failed save.
    if (errno != 0 && LastFileSaveError() == 0) NoteFileSaveError(errno);
    std::filesystem::remove(archive, ec);
    return false;
  }
  const size_t slash = target.find_last_of('/');
  SyncPath(slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1), true);
  return true;
}

TDocPackageParts::TDocPackageParts(const std::string& AFileName) {
  if (AFileName.empty()) return;
  FTarget = RealTarget(AFileName);
  struct stat st {};
  const bool exists = ::stat(FTarget.c_str(), &st) == 0;
  // A folder, a device and a file the user may not write are refused before
  // anything is made.
  if (const int refused = exists ? FileWriteRefusal(FTarget) : 0) {
    NoteFileSaveError(refused);
    return;
  }
  const size_t slash = FTarget.find_last_of('/');
  std::string tmpl = slash == std::string::npos ? std::string() : FTarget.substr(0, slash + 1);
  tmpl += ".vxpkg-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) {
    const int refused = errno;
    // A folder that takes no new file: a writable existing document is
    // written in place (it used to fail with "Permission denied"). The parts
    // and the archive are made in the temporary folder, and the finished
    // archive is copied into the file with its space reserved first, so that
    // a save that cannot be finished fails before the old document is
    // touched.
    if (!exists || (refused != EACCES && refused != EPERM)) {
      NoteFileSaveError(refused);
      return;
    }
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    std::string scratch = (ec ? std::string("/tmp") : tmp.string()) + "/.vxpkg-XXXXXX";
    buf.assign(scratch.begin(), scratch.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
      NoteFileSaveError(errno);
      return;
    }
  }
  FFolder = buf.data();
  FFolder += '/';
}

TDocPackageParts::~TDocPackageParts() {
  // Only the folder this save made itself, with what the save put into it.
  if (!FFolder.empty()) DocDeleteFolder(FFolder.substr(0, FFolder.size() - 1));
}

bool TDocPackageParts::AddFolder(const std::string& ARelative) {
  if (!Ready() || !DocCreateFolder(FFolder + ARelative)) {
    FFailed = true;
    return false;
  }
  return true;
}

void TDocPackageParts::Write(const std::string& ARelative, const std::string& AText) {
  if (!Ready()) {
    FFailed = true;
    return;
  }
  const std::string path = FFolder + ARelative;
  if (!SaveTextFile(AText, path, 65001, false, false, NotGivenStr())) FFailed = true;
  Files.push_back(path);
}

void TDocPackageParts::Copy(const std::string& ASource, const std::string& ARelative) {
  if (!Ready()) {
    FFailed = true;
    return;
  }
  const std::string path = FFolder + ARelative;
  if (!CopyFileWithFlags(ASource, path, false, cfOverwrite) || !SyncPath(path, false)) FFailed = true;
  Files.push_back(path);
}

bool TDocPackageParts::Pack(bool AStoreFirst) {
  if (!Ready() || FFailed) return false;
  // A save removes only what it made: its own scratch folder (the
  // destructor). A folder "<name>.temp" beside the target is not the save's
  // (the parts are written into a uniquely named folder of its own), and
  // removing it deleted a neighbour's files.
  if (!DocPackFiles(Files, FFolder, FTarget, AStoreFirst, FFolder)) return false;
  return true;
}
