/*
 * Keeps a list of font records, classifies each font by drawing a sample letter and examining its
 * pixels, and filters the list for display. AddFont stores a record with its classification;
 * ApplyFilter sets each record's Matches from the name, class and file-type filters, while
 * UpdateVisibility sets SourceShown from the two source switches. RebuildVisibleList combines both
 * flags into VisibleIndexes, which holds positions in Fonts, so it has to be rebuilt after records
 * are added or moved. Classifications by rendering are shared through a cache that lasts for the
 * whole program.
 */
#include "QNKFontManager.h"

#include <algorithm>
#include <unordered_map>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include "QNKBasic.h"
#include "QNKUtf8Chars.h"
#include "VxServices.h"
#include "VxWxString.h"

namespace {
wxFont MakeFont(const std::string& AFontName, int ASize) {
  wxFont f(wxFontInfo(ASize).FaceName(StrToWx(AFontName)));
  return f;
}
}  // namespace

int GetTextWidthForFont(const std::string& AFontName, int ASize, const std::string& AText) {
  // Sizes below 1 are measured as 1 point.
  if (ASize < 1) ASize = 1;
  return CanvasTextWidth(MakeFont(AFontName, ASize), AText);
}

// Tries the point sizes upwards and returns the first whose "Wg", a capital with a descender, is
// at least AHeight high. The result can therefore be higher than asked for, and a height of 0 or
// less gives size 1.
int GetFontSizeForTextHeight(const std::string& AFontName, int AHeight) {
  // No bound of its own is needed by callers; 1000 points ends a runaway.
  for (int size = 1; size < 1000; ++size)
    if (CanvasTextHeight(MakeFont(AFontName, size), "Wg") >= AHeight) return size;
  return 1000;
}

std::string GetMonospaceFontName(const std::string& ADefault) {
  // The order is the preference: the first installed name wins, and ADefault is returned without
  // checking that it is installed.
  static const char* const names[] = {"Consolas",
                                      "Lucida Console",
                                      "Courier New",
                                      "Menlo",
                                      "Andale Mono",
                                      "Courier 10 Pitch",
                                      "Courier 10 Pitch BT",
                                      "Courier 10 Pitch BT Roman",
                                      "Liberation Mono",
                                      "FreeMono",
                                      "Courier"};
  for (const char* n : names)
    if (ScreenHasFont(n)) return n;
  return ADefault;
}

// ---------------------------------------------------------------------------
// Classification

TFontClassification ClassifyFontSample(const TFontSample& S) {
  // Judges a rendered "D" by two scan lines. The row through the middle gives the stroke count and
  // the dark pixels; the column beside the stem shows whether serifs stick out. In samples from
  // RenderFontSample the unpainted right and bottom margins are dark and count as one run each,
  // which the limits below have to allow for.
  TFontClassification r;
  const int w = S.TextWidth;
  const int h = S.TextHeight;
  // The middle row, across the whole bitmap and one pixel beyond.
  const int y = h / 2;
  // A plain "D" gives three runs: the stem, the bowl and the dark right margin.
  int runs = 0;
  int dark = 0;
  int firstX = 0;
  bool seenDark = false;
  bool previous = false;
  for (int x = 0; x <= w + 10; ++x) {
    const bool d = S.DarkAt(x, y);
    if (d) {
      ++dark;
      if (!previous) ++runs;
      if (!seenDark) {
        // One pixel left of the stem is still white at mid-height, so dark pixels in that column
        // come from parts that stick out.
        firstX = x - 1;
        seenDark = true;
      }
    }
    previous = d;
  }
  // Down the column just left of the first stroke: a serif stands out left
  // of the stem at the top and at the bottom.
  int columnRuns = 0;
  previous = false;
  for (int yy = 0; yy <= h + 10; ++yy) {
    const bool d = S.DarkAt(firstX, yy);
    if (d && !previous) ++columnRuns;
    previous = d;
  }
  // A narrow "i" as wide as "W" and "g" means that the advance widths do not vary.
  r.FixedPitch = S.WidthW == S.WidthI && S.WidthW == S.WidthG;
  // Without serifs the column meets just the bottom margin, one run, which gives class 1. A serif
  // at the top and one at the bottom make three runs, class 0. More runs point to an ornamental
  // shape, class 2.
  if (columnRuns < 3) r.FontClass = 1;
  else if (columnRuns == 3) r.FontClass = 0;
  else r.FontClass = 2;
  // More than three runs across the middle override the column's verdict: the letter has extra
  // strokes there, as outlined or broken shapes do.
  if (runs > 3) r.FontClass = 2;
  r.DarkPixels = dark;
  // The count includes the dark margin on the right, so these limits are not pure stroke widths.
  // They also depend on the sample's 50-point size and need adjusting if that size changes.
  if (dark < 15) r.StrokeWidth = 0;
  else if (dark > 26) r.StrokeWidth = 2;
  else r.StrokeWidth = 1;
  return r;
}

TFontSample RenderFontSample(const std::string& AFontName) {
  TFontSample s;
  // One fixed size for every font keeps the pixel counts comparable between fonts.
  const wxFont font = MakeFont(AFontName, 50);
  {
    // Text can be measured only through a device context with a bitmap selected, and the sample's
    // size is not known yet, so a one-pixel bitmap serves for measuring.
    wxBitmap probe(1, 1);
    wxMemoryDC dc(probe);
    if (font.IsOk()) dc.SetFont(font);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent("D", &w, &h);
    s.TextWidth = std::max(0, static_cast<int>(w));
    s.TextHeight = std::max(0, static_cast<int>(h));
    dc.GetTextExtent("W", &w, &h);
    s.WidthW = w;
    dc.GetTextExtent("i", &w, &h);
    s.WidthI = w;
    dc.GetTextExtent("g", &w, &h);
    s.WidthG = w;
    dc.SelectObject(wxNullBitmap);
  }
  // Ten extra pixels each way leave room for drawing the letter at offset 5 and for the dark
  // margin behind it.
  s.Width = s.TextWidth + 10;
  s.Height = s.TextHeight + 10;
  wxBitmap bmp(s.Width, s.Height, 24);
  {
    wxMemoryDC dc(bmp);
    // The bitmap starts black: what is not painted below counts as dark.
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, s.TextWidth, s.TextHeight);
    if (font.IsOk()) dc.SetFont(font);
    // With a solid background the text call paints its own white box, shifted by 5 pixels. The
    // white area thus reaches about 5 pixels past the rectangle, and the rest of the margin stays
    // black.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(*wxWHITE);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText("D", 5, 5);
    // The bitmap has to be released from the device context before it is converted to an image.
    dc.SelectObject(wxNullBitmap);
  }
  const wxImage img = bmp.ConvertToImage();
  // Everything starts as dark, so a failed conversion or an image of another size yields a fully
  // dark sample instead of reading outside the pixel data.
  s.Dark.assign(static_cast<size_t>(s.Width) * static_cast<size_t>(s.Height), 1);
  if (img.IsOk() && img.GetWidth() == s.Width && img.GetHeight() == s.Height) {
    const unsigned char* p = img.GetData();
    // Only pure white counts as light; the grey or coloured edge pixels of smoothed text are
    // therefore dark and add to the stroke width.
    for (size_t i = 0; i < s.Dark.size(); ++i, p += 3) s.Dark[i] = (p[0] == 255 && p[1] == 255 && p[2] == 255) ? 0 : 1;
  }
  return s;
}

namespace {
// The map is created on first use, so it does not depend on the order in which static objects are
// initialized.
std::unordered_map<std::string, TFontClassification>& ClassificationCache() {
  static std::unordered_map<std::string, TFontClassification> m;
  return m;
}
}  // namespace

// Each name is rendered once and then answered from the cache, with the exact spelling as key. A
// font that is replaced under the same name keeps its old result until
// ClearFontClassificationCache is called.
TFontClassification ClassifyFontByRendering(const std::string& AFontName) {
  auto& cache = ClassificationCache();
  auto it = cache.find(AFontName);
  if (it != cache.end()) return it->second;
  const TFontClassification r = ClassifyFontSample(RenderFontSample(AFontName));
  cache.emplace(AFontName, r);
  return r;
}

// Records already held by a font manager keep the values they were given; only later
// classifications render again.
void ClearFontClassificationCache() { ClassificationCache().clear(); }

// ---------------------------------------------------------------------------
// The font manager

TFontManager::TFontManager() {
  // Holds back the filter runs that SetShowOptions and SetFileTypes would each start; EndUpdate
  // then does a single one.
  BeginUpdate();
  SetStyles(true, false, false, false);
  SetShowOptions(true, true, true, true, true, true, true, true);
  SetFileTypes(true, true, true, true, true, true);
  EndUpdate();
}

TFontManager::~TFontManager() {
  ClearFonts();
  VisibleIndexes.clear();
}

void TFontManager::SetVisibleSystemFonts(bool AValue) {
  if (AValue == FVisibleSystemFonts) return;
  FVisibleSystemFonts = AValue;
  // Source switches need no filter run, since Matches is unaffected. This path also ignores
  // BeginUpdate and rebuilds the visible list at once.
  UpdateVisibility();
}

void TFontManager::SetVisibleFileFonts(bool AValue) {
  if (AValue == FVisibleFileFonts) return;
  FVisibleFileFonts = AValue;
  UpdateVisibility();
}

// ASwitch refers to the field to be changed. An unchanged value returns early and saves the filter
// run.
void TFontManager::SetSwitch(bool& ASwitch, bool AValue) {
  if (ASwitch == AValue) return;
  ASwitch = AValue;
  ApplyFilter();
}

void TFontManager::SetFilter(const std::string& AValue) {
  // Lowered like SortName, so that the plain search in ApplyFilter ignores case. Comparing after
  // lowering also means that going from "Arial" to "ARIAL" starts no new run.
  const std::string lower = UTF8LowerCase(AValue);
  if (lower == FFilter) return;
  FFilter = lower;
  ApplyFilter();
}

TFontClassification TFontManager::ClassifyFont(const std::string& AName) const {
  // A Classifier set from outside replaces the rendering and bypasses its cache.
  return Classifier ? Classifier(AName) : ClassifyFontByRendering(AName);
}

// Adds to the records already held without emptying the list first.
void TFontManager::LoadSystemFonts() {
  const TStrArray list = FontListSource ? FontListSource() : ScreenFonts();
  // The check ignores ASCII case: "@SimSun" is skipped when "simsun" is in the list.
  auto listed = [&list](const std::string& AName) {
    for (const std::string& e : list)
      if (SameTextAscii(e, AName)) return true;
    return false;
  };
  for (const std::string& entry : list) {
    // A vertical-writing variant ("@Name") only when its plain name is missing.
    if (!entry.empty() && entry[0] == '@' && listed(entry.substr(1))) continue;
    AddFont(entry, 0, std::string());
  }
  SortFonts();
  // Has to follow the sort, because VisibleIndexes stores positions and sorting moves the records.
  UpdateVisibility();
}

// AKind 0 is a system font, anything else a font from a file. Returns the record's position in
// Fonts, which holds until the list is sorted or a record before it is removed. The visible list
// is not rebuilt here, and names already present are not checked for.
int32_t TFontManager::AddFont(const std::string& AName, int32_t AKind, const std::string& AFileName) {
  TFMFontRec r;
  r.FamilyName = AName;
  r.SortName = UTF8LowerCase(AName);
  r.FontKind = AKind;
  r.FontStyles = 0;
  if (AKind != 0) {
    r.FileName = AFileName;
    r.SourceShown = FVisibleFileFonts;
    r.FileType = UTF8UpperCase(GetFileExtension(AFileName));
  } else {
    r.FileName = "System";
    r.SourceShown = FVisibleSystemFonts;
    r.FileType = "?";
  }
  r.Matches = true;
  const TFontClassification c = ClassifyFont(AName);
  r.FixedPitch = c.FixedPitch;
  r.FontClass = c.FontClass;
  r.StrokeWidth = c.StrokeWidth;
  r.DarkPixels = c.DarkPixels;
  Fonts.push_back(std::move(r));
  return FontCountAll() - 1;
}

// A flag, not a counter: the first EndUpdate ends the hold, however many BeginUpdate calls came
// before it.
void TFontManager::BeginUpdate() { FUpdating = true; }

void TFontManager::EndUpdate() {
  FUpdating = false;
  ApplyFilter();
}

// The first stage gives every record a fresh Matches; the later stages can only turn it off, so
// their order does not alter the result but the name stage has to come first. While an update is
// held, nothing happens, and EndUpdate catches up.
void TFontManager::ApplyFilter() {
  if (FUpdating) return;
  ++FFilterRuns;
  // 1. The name filter.
  if (FFilter.empty()) {
    for (auto& r : Fonts) r.Matches = true;
  } else if (FFilter.find_first_of(",;") == std::string::npos) {
    // One term, untrimmed; a leading "-" (with more after it) excludes.
    const bool exclude = FFilter.size() > 1 && FFilter[0] == '-';
    const std::string term = exclude ? FFilter.substr(1) : FFilter;
    for (auto& r : Fonts) {
      const bool contains = r.SortName.find(term) != std::string::npos;
      r.Matches = exclude ? !contains : contains;
    }
  } else {
    // A name has to contain at least one include term, if there are any, and no exclude term.
    // "ari;cour;-new" shows "arial" and "courier" but hides "courier new"; "-new;-mono" starts
    // from all names and only removes.
    TStrArray include, exclude;
    std::string piece;
    auto take = [&] {
      const std::string t = Trim(piece);
      piece.clear();
      if (t.empty()) return;
      if (t.size() > 1 && t[0] == '-') exclude.push_back(t.substr(1));
      else include.push_back(t);
    };
    for (char ch : FFilter) {
      if (ch == ',' || ch == ';') take();
      else piece.push_back(ch);
    }
    // The last term has no separator behind it and has to be taken here. Empty pieces, as in
    // "a;;b", are ignored by take.
    take();
    for (auto& r : Fonts) {
      bool m = true;
      if (!include.empty()) {
        m = false;
        for (const auto& t : include)
          if (r.SortName.find(t) != std::string::npos) {
            m = true;
            break;
          }
      }
      if (m)
        for (const auto& t : exclude)
          if (r.SortName.find(t) != std::string::npos) {
            m = false;
            break;
          }
      r.Matches = m;
    }
  }
  // 2. The class switches, only when one of them is off.
  if (!(FShowSerif && FShowSansSerif && FShowOther && FShowThin && FShowAverage && FShowThick && FShowFixed &&
        FShowVariable)) {
    for (auto& r : Fonts) {
      if (!r.Matches) continue;
      // A font has a shape class, a stroke width and a pitch, and one switched-off property is
      // enough to hide it: a thin serif font disappears when either serif or thin is off.
      const bool hidden = (r.FontClass == 0 && !FShowSerif) || (r.FontClass == 1 && !FShowSansSerif) ||
                          (r.FontClass == 2 && !FShowOther) || (r.StrokeWidth == 0 && !FShowThin) ||
                          (r.StrokeWidth == 1 && !FShowAverage) || (r.StrokeWidth == 2 && !FShowThick) ||
                          (r.FixedPitch && !FShowFixed) || (!r.FixedPitch && !FShowVariable);
      if (hidden) r.Matches = false;
    }
  }
  // 3. The file types.
  if (!FFileTypeFilter.empty())
    for (auto& r : Fonts)
      if (r.Matches && FFileTypeFilter.find(r.FileType) == std::string::npos) r.Matches = false;
  RebuildVisibleList();
}

void TFontManager::SetShowOptions(bool ASerif, bool ASansSerif, bool AOther, bool AThin, bool AAverage, bool AThick,
                                  bool AFixed, bool AVariable) {
  FShowSerif = ASerif;
  FShowSansSerif = ASansSerif;
  FShowOther = AOther;
  FShowThin = AThin;
  FShowAverage = AAverage;
  FShowThick = AThick;
  FShowFixed = AFixed;
  FShowVariable = AVariable;
  ApplyFilter();
}

void TFontManager::SetFileTypes(bool AOTF, bool ATTF, bool ATTC, bool AFON, bool APFM, bool AOther) {
  FTypeOTF = AOTF;
  FTypeTTF = ATTF;
  FTypeTTC = ATTC;
  FTypeFON = AFON;
  FTypePFM = APFM;
  FTypeOther = AOther;
  FFileTypeFilter.clear();
  // With all six types on, the text stays empty and ApplyFilter skips the file-type test.
  // Otherwise a FileType passes if it occurs in this text, so the entry "PFM/PFB;" admits both
  // extensions. System fonts carry "?" as their type and then depend on AOther.
  if (!(AOTF && ATTF && ATTC && AFON && APFM && AOther)) {
    if (AOTF) FFileTypeFilter += "OTF;";
    if (ATTF) FFileTypeFilter += "TTF;";
    if (ATTC) FFileTypeFilter += "TTC;";
    if (AFON) FFileTypeFilter += "FON;";
    if (APFM) FFileTypeFilter += "PFM/PFB;";
    if (AOther) FFileTypeFilter += "?;";
  }
  ApplyFilter();
}

// Rebuilds FStyles in the fixed order regular, bold, italic, bold italic, leaving out the styles
// that are off. The font list is not affected, so no filter run follows.
void TFontManager::SetStyles(bool ARegular, bool ABold, bool AItalic, bool ABoldItalic) {
  FStyles.clear();
  const bool on[4] = {ARegular, ABold, AItalic, ABoldItalic};
  for (int32_t s = 0; s < 4; ++s) {
    if (!on[s]) continue;
    TFMFontStyleRec r;
    r.IsBold = s == 1 || s == 3;
    r.IsItalic = s == 2 || s == 3;
    r.StyleType = s;
    r.StyleNumber = s;
    FStyles.push_back(r);
  }
}

// Translates a position in the visible list into one in Fonts and hands out a copy, so changes to
// ARec do not reach the list. When the result is false, ARec is left as it was.
bool TFontManager::GetVisibleFont(int32_t AIndex, TFMFontRec& ARec) const {
  if (AIndex < 0 || AIndex >= FontCountVisible()) return false;
  const int32_t i = VisibleIndexes[static_cast<size_t>(AIndex)];
  if (i < 0 || i >= FontCountAll()) return false;
  ARec = Fonts[static_cast<size_t>(i)];
  return true;
}

void TFontManager::UpdateVisibility() {
  for (auto& r : Fonts) r.SourceShown = r.FontKind != 0 ? FVisibleFileFonts : FVisibleSystemFonts;
  RebuildVisibleList();
}

void TFontManager::RebuildVisibleList() {
  VisibleIndexes.clear();
  // Indexes are added in ascending order, so the visible list keeps the order of Fonts.
  for (int32_t i = 0; i < FontCountAll(); ++i)
    if (Fonts[static_cast<size_t>(i)].SourceShown && Fonts[static_cast<size_t>(i)].Matches) VisibleIndexes.push_back(i);
}

int32_t TFontManager::IndexOfFontFile(const std::string& AFileName) const {
  std::string name = AFileName;
  // A PFM font is kept under "<name>.pfm|<name>.pfb".
  if (SameTextAscii(GetFileExtension(AFileName), "pfm"))
    name = AFileName + "|" + AFileName.substr(0, AFileName.size() - 3) + "pfb";
  for (int32_t i = 0; i < FontCountAll(); ++i) {
    const TFMFontRec& r = Fonts[static_cast<size_t>(i)];
    // System records are passed over, since their FileName is the fixed text "System" and not a
    // path.
    if (r.FontKind != 0 && r.FileName == name) return i;
  }
  return -1;
}

void TFontManager::RemoveFontFile(const std::string& AFileName) {
  const int32_t i = IndexOfFontFile(AFileName);
  // Only the first matching record goes. AFileName may refer to a string inside Fonts, as
  // DeleteFont passes one, so it must not be read after the erase.
  if (i >= 0) Fonts.erase(Fonts.begin() + i);
}

void TFontManager::RemoveFontFiles(const TStrArray& AFileNames) {
  for (const auto& n : AFileNames) RemoveFontFile(n);
}

void TFontManager::DeleteFont(int32_t AIndex, bool AByFile) {
  if (AIndex < 0 || AIndex >= FontCountAll()) return;
  // By file, the record is searched for again by its file name; a system font is never removed
  // this way because IndexOfFontFile passes over it.
  if (AByFile) {
    RemoveFontFile(Fonts[static_cast<size_t>(AIndex)].FileName);
    return;
  }
  Fonts.erase(Fonts.begin() + AIndex);
}

void TFontManager::ClearFonts() {
  // The names are copied first, since RemoveFontFiles erases from Fonts and would break a loop
  // running over it.
  TStrArray files;
  for (const auto& r : Fonts)
    if (r.FontKind == 1 || r.FontKind == 2) files.push_back(r.FileName);
  RemoveFontFiles(files);
  Fonts.clear();
}

// Positions held elsewhere, in VisibleIndexes or from AddFont, no longer fit after this;
// LoadSystemFonts therefore rebuilds the visible list next.
void TFontManager::SortFonts() {
  if (Fonts.size() < 2) return;
  // Byte-wise on the lower-case names; the order of equal names is open.
  std::sort(Fonts.begin(), Fonts.end(),
            [](const TFMFontRec& A, const TFMFontRec& B) { return A.SortName.compare(B.SortName) < 0; });
}
