// Font measuring on a canvas: the functions the frame and the controls use
// to choose and size fonts; and TFontManager, the list of installed fonts
// behind the font selection dialog, with each font classified once by
// measuring it (fixed or variable pitch; serif, sans serif or other; thin,
// average or thick strokes) and a name filter, eight class switches and a
// file-type filter over it.
//
// The classification rule itself (ClassifyFontSample) works on a plain
// pixel grid and needs no toolkit; only RenderFontSample draws.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QNKTypes.h"

// The width in pixels of AText in the font AFontName at ASize points,
// measured on a short-lived bitmap's canvas.
int GetTextWidthForFont(const std::string& AFontName, int ASize, const std::string& AText);
// The smallest size, counted up from 1, at which the height of "Wg" in that
// font reaches AHeight (1 for heights of 0 or less or not above size 1).
int GetFontSizeForTextHeight(const std::string& AFontName, int AHeight);
// The first of a fixed list of monospaced fonts that the screen's font list
// holds by exact name; ADefault when none does.
std::string GetMonospaceFontName(const std::string& ADefault);

// ---- classification ---------------------------------------------------------

// Font styles as a set of bits; the font manager's records leave it empty.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

// A rendering of "D" at 50 points and the widths the pitch test compares.
// The bitmap is (TextWidth + 10) x (TextHeight + 10) pixels; it starts black,
// the rectangle (0, 0)-(TextWidth, TextHeight) and the text cell at (5, 5)
// are painted white and the letter is drawn into the cell. Dark holds one
// byte per pixel, row by row: 1 where the pixel is not exactly white.
struct TFontSample {
  int TextWidth = 0;   // width of "D"
  int TextHeight = 0;  // height of "D"
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Dark;
  int WidthW = 0;  // widths of "W", "i" and "g"
  int WidthI = 0;
  int WidthG = 0;
  // Pixels outside the bitmap count as dark, like the black band at its
  // right and bottom edge.
  bool DarkAt(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= Width || Y >= Height) return true;
    return Dark[static_cast<size_t>(Y) * static_cast<size_t>(Width) + static_cast<size_t>(X)] != 0;
  }
};

struct TFontClassification {
  bool FixedPitch = false;
  int32_t FontClass = 2;    // 0 serif, 1 sans serif, 2 other
  int32_t StrokeWidth = 1;  // 0 thin, 1 average, 2 thick
  int32_t DarkPixels = 0;   // dark pixels on the middle row
};

// The classification rule: runs of dark pixels on the middle row and, at
// the column just left of the first dark pixel of that row, down the column;
// the dark pixels of the middle row give the stroke width.
TFontClassification ClassifyFontSample(const TFontSample& ASample);
// Draws the sample of a font on a short-lived bitmap (needs the toolkit).
TFontSample RenderFontSample(const std::string& AFontName);
// RenderFontSample and ClassifyFontSample. Results are kept per name for the
// run of the program, so a second dialog measures no font again.
TFontClassification ClassifyFontByRendering(const std::string& AFontName);
// Forgets the kept results (for benchmarks).
void ClearFontClassificationCache();

// ---- the font manager ---------------------------------------------------------

struct TFMFontRec {
  std::string FamilyName;
  std::string FileName;  // "System" for a font of the screen's list
  bool SourceShown = true;
  bool Matches = true;
  std::string SortName;  // FamilyName in lower case
  std::string FileType;  // "?" for a font of the screen's list
  int32_t FontKind = 0;  // 0 the screen's list, 1 and 2 fonts from files
  TFontStyles FontStyles = 0;
  bool FixedPitch = false;
  int32_t FontClass = 2;
  int32_t StrokeWidth = 1;
  int32_t DarkPixels = 0;
};
using TFMFonts = std::vector<TFMFontRec>;

struct TFMFontStyleRec {
  bool IsBold = false;
  bool IsItalic = false;
  int32_t StyleType = 0;  // 0 regular, 1 bold, 2 italic, 3 bold italic
  int32_t StyleNumber = 0;
};
using TFMFontStyles = std::vector<TFMFontStyleRec>;

class TFontManager {
 public:
  TFontManager();
  ~TFontManager();
  TFontManager(const TFontManager&) = delete;
  TFontManager& operator=(const TFontManager&) = delete;

  // Measures a font for AddFont; by default ClassifyFontByRendering. Tests
  // and the benchmark put their own in place.
  std::function<TFontClassification(const std::string& AName)> Classifier;
  // The screen's font list for LoadSystemFonts; by default ScreenFonts().
  std::function<TStrArray()> FontListSource;

  TFMFonts Fonts;
  TIntArray VisibleIndexes;

  int32_t FontCountAll() const { return static_cast<int32_t>(Fonts.size()); }
  int32_t FontCountVisible() const { return static_cast<int32_t>(VisibleIndexes.size()); }
  int32_t StyleFontCountAll() const { return FontCountAll() * StyleCount(); }
  int32_t StyleFontCountVisible() const { return FontCountVisible() * StyleCount(); }

  bool VisibleSystemFonts() const { return FVisibleSystemFonts; }
  void SetVisibleSystemFonts(bool AValue);
  bool VisibleFileFonts() const { return FVisibleFileFonts; }
  void SetVisibleFileFonts(bool AValue);

  bool ShowWidthFixedFonts() const { return FShowFixed; }
  void SetShowWidthFixedFonts(bool AValue) { SetSwitch(FShowFixed, AValue); }
  bool ShowWidthVariableFonts() const { return FShowVariable; }
  void SetShowWidthVariableFonts(bool AValue) { SetSwitch(FShowVariable, AValue); }
  bool ShowFontClassSerifFonts() const { return FShowSerif; }
  void SetShowFontClassSerifFonts(bool AValue) { SetSwitch(FShowSerif, AValue); }
  bool ShowFontClassSansSerifFonts() const { return FShowSansSerif; }
  void SetShowFontClassSansSerifFonts(bool AValue) { SetSwitch(FShowSansSerif, AValue); }
  bool ShowFontClassOtherFonts() const { return FShowOther; }
  void SetShowFontClassOtherFonts(bool AValue) { SetSwitch(FShowOther, AValue); }
  bool ShowFontWidthThinFonts() const { return FShowThin; }
  void SetShowFontWidthThinFonts(bool AValue) { SetSwitch(FShowThin, AValue); }
  bool ShowFontWidthAverageFonts() const { return FShowAverage; }
  void SetShowFontWidthAverageFonts(bool AValue) { SetSwitch(FShowAverage, AValue); }
  bool ShowFontWidthThickFonts() const { return FShowThick; }
  void SetShowFontWidthThickFonts(bool AValue) { SetSwitch(FShowThick, AValue); }

  // The name filter, kept in lower case. Setting it filters again only when
  // the lower-case text differs from the stored one.
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& AValue);
  // How often the filters ran (for tests).
  int FilterRuns() const { return FFilterRuns; }

  bool SystemWideRegistration = false;  // kept only; nothing reads it here
  const std::string& FileTypeFilter() const { return FFileTypeFilter; }
  int32_t StyleCount() const { return static_cast<int32_t>(FStyles.size()); }
  const TFMFontStyles& Styles() const { return FStyles; }
  bool Updating() const { return FUpdating; }

  // Adds every entry of the screen's font list (an "@" entry only when its
  // name without "@" is not listed too), sorts and updates the visibility.
  void LoadSystemFonts();
  int32_t AddFont(const std::string& AName, int32_t AKind, const std::string& AFileName);
  void BeginUpdate();
  void EndUpdate();
  void ApplyFilter();
  void SetShowOptions(bool ASerif, bool ASansSerif, bool AOther, bool AThin, bool AAverage, bool AThick, bool AFixed,
                      bool AVariable);
  void SetFileTypes(bool AOTF, bool ATTF, bool ATTC, bool AFON, bool APFM, bool AOther);
  void SetStyles(bool ARegular, bool ABold, bool AItalic, bool ABoldItalic);
  // Copies the record of the AIndex-th visible font; false (and ARec left
  // alone) for an index outside 0 .. FontCountVisible() - 1.
  bool GetVisibleFont(int32_t AIndex, TFMFontRec& ARec) const;
  void UpdateVisibility();
  void RebuildVisibleList();
  int32_t IndexOfFontFile(const std::string& AFileName) const;
  void RemoveFontFile(const std::string& AFileName);
  void RemoveFontFiles(const TStrArray& AFileNames);
  void DeleteFont(int32_t AIndex, bool AByFile);
  void ClearFonts();
  void SortFonts();
  TFontClassification ClassifyFont(const std::string& AName) const;

 private:
  void SetSwitch(bool& ASwitch, bool AValue);
  bool FVisibleSystemFonts = true;
  bool FVisibleFileFonts = true;
  bool FShowSerif = true, FShowSansSerif = true, FShowOther = true;
  bool FShowAverage = true, FShowThick = true, FShowThin = true;
  bool FShowFixed = true, FShowVariable = true;
  bool FTypeOTF = true, FTypeTTF = true, FTypeTTC = true, FTypeFON = true, FTypePFM = true, FTypeOther = true;
  std::string FFileTypeFilter;
  std::string FFilter;
  bool FUpdating = false;
  int FFilterRuns = 0;
  TFMFontStyles FStyles;
};
