// The font manager without a display: the classification rule on synthetic
// renderings of "D" (sans and serif stems, a symbol, thin and thick strokes,
// fixed and proportional widths), and the name, class, file-type and source
// filters over a made-up font list with a stand-in classifier.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "QNKFontManager.h"

namespace {

// A rendering as the font manager makes it: a black bitmap of (w + 10) x
// (h + 10), white from (0, 0) to (w, h) and the text cell from (5, 5) to
// (w + 5, h + 5); the strokes are painted dark afterwards.
TFontSample Blank(int w, int h) {
  TFontSample s;
  s.TextWidth = w;
  s.TextHeight = h;
  s.Width = w + 10;
  s.Height = h + 10;
  s.Dark.assign(static_cast<size_t>(s.Width * s.Height), 1);
  auto white = [&s](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) s.Dark[static_cast<size_t>(y * s.Width + x)] = 0;
  };
  white(0, 0, w, h);
  white(5, 5, w + 5, h + 5);
  s.WidthW = s.WidthI = s.WidthG = 30;
  return s;
}

void Paint(TFontSample& s, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) s.Dark[static_cast<size_t>(y * s.Width + x)] = 1;
}

// A "D" 40 x 60: stem, top and bottom bars, the bowl's right side; AStroke
// pixels thick; with ASerifs the bars stand out left of the stem.
TFontSample LetterD(int AStroke, bool ASerifs) {
  TFontSample s = Blank(40, 60);
  Paint(s, 10, 10, 10 + AStroke, 56);            // stem
  Paint(s, 10, 10, 30, 14);                      // top bar
  Paint(s, 10, 52, 30, 56);                      // bottom bar
  Paint(s, 38 - AStroke + 1, 14, 39, 52);        // bowl, right side
  if (ASerifs) {
    Paint(s, 4, 10, 10, 14);
    Paint(s, 4, 52, 10, 56);
  }
  return s;
}

}  // namespace

TEST(FontClassification, StemsSerifsStrokesAndPitch) {
  // Sans: one dark run down the column left of the stem (the band at the
  // bottom); serif: the two serifs and the band; six-pixel strokes plus the
  // six dark pixels of the band and beyond are average.
  TFontSample sans = LetterD(6, false);
  sans.WidthW = 50;
  sans.WidthI = 14;
  const TFontClassification a = ClassifyFontSample(sans);
  EXPECT_EQ(a.FontClass, 1);
  EXPECT_EQ(a.DarkPixels, 6 + 6 + 6);
  EXPECT_EQ(a.StrokeWidth, 1);
  EXPECT_FALSE(a.FixedPitch);

  const TFontClassification b = ClassifyFontSample(LetterD(6, true));
  EXPECT_EQ(b.FontClass, 0);
  EXPECT_TRUE(b.FixedPitch);  // "W", "i" and "g" equally wide

  // Thin below 15 dark pixels on the middle row, thick above 26.
  const TFontClassification thin = ClassifyFontSample(LetterD(2, false));
  EXPECT_EQ(thin.DarkPixels, 2 + 2 + 6);
  EXPECT_EQ(thin.StrokeWidth, 0);
  const TFontClassification thick = ClassifyFontSample(LetterD(11, false));
  EXPECT_EQ(thick.DarkPixels, 11 + 11 + 6);
  EXPECT_EQ(thick.StrokeWidth, 2);
  // The limits themselves: 15 and 26 are average.
  EXPECT_EQ(ClassifyFontSample(LetterD(3, false)).DarkPixels, 12);
  EXPECT_EQ(ClassifyFontSample(LetterD(3, false)).StrokeWidth, 0);
  TFontSample fifteen = Blank(40, 60);
  Paint(fifteen, 10, 20, 19, 40);
  EXPECT_EQ(ClassifyFontSample(fifteen).DarkPixels, 15);
  EXPECT_EQ(ClassifyFontSample(fifteen).StrokeWidth, 1);
  TFontSample twentySix = Blank(40, 60);
  Paint(twentySix, 10, 20, 30, 40);
  EXPECT_EQ(ClassifyFontSample(twentySix).DarkPixels, 26);
  EXPECT_EQ(ClassifyFontSample(twentySix).StrokeWidth, 1);

  // A symbol: more than three runs on the middle row is "other" whatever
  // the column shows.
  TFontSample symbol = Blank(40, 60);
  for (int x : {8, 16, 24, 32}) Paint(symbol, x, 5, x + 2, 55);
  const TFontClassification c = ClassifyFontSample(symbol);
  EXPECT_EQ(c.FontClass, 2);
  // Many runs down the column (a stacked shape left of the first stroke).
  TFontSample stacked = LetterD(6, false);
  for (int y : {16, 24, 36, 44}) Paint(stacked, 4, y, 10, y + 3);
  EXPECT_EQ(ClassifyFontSample(stacked).FontClass, 2);

  // Nothing drawn (a font without the letter): the middle row meets only
  // the band at the right, the column only the band at the bottom.
  const TFontClassification empty = ClassifyFontSample(Blank(40, 60));
  EXPECT_EQ(empty.DarkPixels, 6);
  EXPECT_EQ(empty.StrokeWidth, 0);
}

namespace {

struct TFakeFont {
  int Class;
  int Stroke;
  bool Fixed;
};

const std::map<std::string, TFakeFont>& FakeFonts() {
  static const std::map<std::string, TFakeFont> m = {
      {"DejaVu Sans", {1, 1, false}},        {"DejaVu Sans Mono", {1, 1, true}},
      {"DejaVu Serif", {0, 1, false}},       {"Liberation Mono", {1, 1, true}},
      {"Noto Serif Bold", {0, 2, false}},    {"Noto Sans Italic", {1, 1, false}},
      {"Noto Sans CJK JP", {1, 0, false}},   {"@Noto Sans CJK JP", {1, 0, false}},
      {"@Vertical Only", {2, 1, false}},     {"Ubuntu-Condensed", {1, 0, false}},
      {"Ärger Grotesk", {1, 1, false}},      {"OpenSymbol", {2, 1, false}},
  };
  return m;
}

class FontManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    M.Classifier = [](const std::string& AName) {
      TFontClassification c;
      auto it = FakeFonts().find(AName);
      if (it != FakeFonts().end()) {
        c.FontClass = it->second.Class;
        c.StrokeWidth = it->second.Stroke;
        c.FixedPitch = it->second.Fixed;
      }
      return c;
    };
    M.FontListSource = [] {
      TStrArray l;
      for (const auto& [name, _] : FakeFonts()) l.push_back(name);
      return l;
    };
    M.LoadSystemFonts();
  }
  // The visible family names, in list order.
  std::vector<std::string> Visible() const {
    std::vector<std::string> v;
    for (int32_t i : M.VisibleIndexes) v.push_back(M.Fonts[static_cast<size_t>(i)].FamilyName);
    return v;
  }
  // The names whose lower-case form passes APredicate, in list order.
  template <class P>
  std::vector<std::string> Where(P APredicate) const {
    std::vector<std::string> v;
    for (const auto& r : M.Fonts)
      if (APredicate(r.SortName)) v.push_back(r.FamilyName);
    return v;
  }
  static bool Has(const std::string& A, const char* B) { return A.find(B) != std::string::npos; }
  TFontManager M;
};

}  // namespace

TEST_F(FontManagerTest, LoadsSortsAndSkipsVerticalTwins) {
  // "@Noto Sans CJK JP" has its plain twin; "@Vertical Only" has none.
  ASSERT_EQ(M.FontCountAll(), 11);
  EXPECT_EQ(M.FontCountVisible(), 11);
  EXPECT_EQ(M.StyleFontCountVisible(), M.FontCountVisible());
  EXPECT_EQ(M.StyleFontCountAll(), 11);
  EXPECT_TRUE(std::none_of(M.Fonts.begin(), M.Fonts.end(),
                           [](const TFMFontRec& r) { return r.FamilyName == "@Noto Sans CJK JP"; }));
  EXPECT_EQ(M.Fonts.front().FamilyName, "@Vertical Only");  // "@" sorts before letters
  EXPECT_EQ(M.Fonts.back().FamilyName, "Ärger Grotesk");    // sorted by bytes of "ärger"
  for (size_t i = 1; i < M.Fonts.size(); ++i) EXPECT_LT(M.Fonts[i - 1].SortName, M.Fonts[i].SortName);
  const TFMFontRec& r = M.Fonts[1];
  EXPECT_EQ(r.FileName, "System");
  EXPECT_EQ(r.FileType, "?");
  EXPECT_EQ(r.FontKind, 0);
  EXPECT_EQ(r.FontStyles, 0);
  EXPECT_EQ(M.Styles().size(), 1u);
  EXPECT_FALSE(M.Styles()[0].IsBold);
  M.SetStyles(true, true, false, true);
  EXPECT_EQ(M.StyleCount(), 3);
  EXPECT_EQ(M.Styles()[2].StyleType, 3);
  EXPECT_TRUE(M.Styles()[2].IsBold && M.Styles()[2].IsItalic);
  EXPECT_EQ(M.StyleFontCountVisible(), 33);
}

TEST_F(FontManagerTest, NameFilter) {
  struct TCase {
    const char* Filter;
    std::vector<std::string> Expected;
  };
  const TCase cases[] = {
      {"Mono", Where([](const std::string& s) { return Has(s, "mono"); })},
      {"-Mono", Where([](const std::string& s) { return !Has(s, "mono"); })},
      {"-", Where([](const std::string& s) { return Has(s, "-"); })},
      {"sans,mono", Where([](const std::string& s) { return Has(s, "sans") || Has(s, "mono"); })},
      {"sans;-bold", Where([](const std::string& s) { return Has(s, "sans") && !Has(s, "bold"); })},
      {"SANS ; -Mono , -cjk", Where([](const std::string& s) {
         return Has(s, "sans") && !Has(s, "mono") && !Has(s, "cjk");
       })},
      {"-bold,-italic", Where([](const std::string& s) { return !Has(s, "bold") && !Has(s, "italic"); })},
      {" , ; ", Where([](const std::string&) { return true; })},
      {"ärger", {"Ärger Grotesk"}},  // lower case beyond ASCII
      {"mono ", {}},                 // one term is not trimmed
      {"", Where([](const std::string&) { return true; })},
  };
  for (const TCase& c : cases) {
    M.SetFilter("nothing matches this");
    M.SetFilter(c.Filter);
    EXPECT_EQ(Visible(), c.Expected) << c.Filter;
  }
  // Another case of the same text is the same filter: no new filtering.
  M.SetFilter("Mono");
  const int runs = M.FilterRuns();
  M.SetFilter("MONO");
  EXPECT_EQ(M.FilterRuns(), runs);
  EXPECT_EQ(M.Filter(), "mono");
}

TEST_F(FontManagerTest, ClassSwitches) {
  M.SetShowWidthFixedFonts(false);
  EXPECT_EQ(Visible(), Where([](const std::string& s) { return s != "dejavu sans mono" && s != "liberation mono"; }));
  M.SetShowWidthVariableFonts(false);
  EXPECT_TRUE(Visible().empty());
  // Several switches at once with one filtering.
  const int runs = M.FilterRuns();
  M.BeginUpdate();
  M.SetShowOptions(true, false, false, true, true, true, true, true);
  M.SetFilter("noto");
  EXPECT_EQ(M.FilterRuns(), runs);
  M.EndUpdate();
  EXPECT_EQ(M.FilterRuns(), runs + 1);
  EXPECT_EQ(Visible(), std::vector<std::string>{"Noto Serif Bold"});
  // Stroke widths: thick hidden.
  M.SetShowOptions(true, true, true, true, true, false, true, true);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Noto Sans CJK JP", "Noto Sans Italic"}));
  // A switch set to its value again does not filter.
  const int after = M.FilterRuns();
  M.SetShowFontWidthThickFonts(false);
  EXPECT_EQ(M.FilterRuns(), after);
}

TEST_F(FontManagerTest, FileTypesSourcesAndFontFiles) {
  // All six off: no restriction; the screen's fonts pass only with "other".
  M.SetFileTypes(false, false, false, false, false, false);
  EXPECT_EQ(M.FileTypeFilter(), "");
  EXPECT_EQ(M.FontCountVisible(), 11);
  M.SetFileTypes(true, true, true, true, true, false);
  EXPECT_EQ(M.FileTypeFilter(), "OTF;TTF;TTC;FON;PFM/PFB;");
  EXPECT_EQ(M.FontCountVisible(), 0);
  M.SetFileTypes(false, true, false, false, false, true);
  EXPECT_EQ(M.FileTypeFilter(), "TTF;?;");

  // Fonts from files: kind, type, source switch, lookup by file.
  const int32_t otf = M.AddFont("File Font", 1, "/fonts/FileFont.otf");
  const int32_t pfm = M.AddFont("Type One", 2, "/fonts/TypeOne.pfm|/fonts/TypeOne.pfb");
  EXPECT_EQ(M.Fonts[static_cast<size_t>(otf)].FileType, "OTF");
  EXPECT_EQ(M.Fonts[static_cast<size_t>(otf)].FileName, "/fonts/FileFont.otf");
  EXPECT_EQ(M.IndexOfFontFile("/fonts/FileFont.otf"), otf);
  EXPECT_EQ(M.IndexOfFontFile("/fonts/TypeOne.PFM"), -1);  // only the exact pair name
  EXPECT_EQ(M.IndexOfFontFile("/fonts/TypeOne.pfm"), pfm);
  EXPECT_EQ(M.IndexOfFontFile("System"), -1);  // screen fonts are no files
  M.SetFileTypes(true, true, true, true, true, true);
  EXPECT_EQ(M.FontCountVisible(), 13);
  M.SetVisibleSystemFonts(false);
  EXPECT_EQ(M.FontCountVisible(), 2);
  TFMFontRec rec;
  ASSERT_TRUE(M.GetVisibleFont(0, rec));
  EXPECT_EQ(rec.FamilyName, "File Font");
  EXPECT_FALSE(M.GetVisibleFont(2, rec));
  EXPECT_FALSE(M.GetVisibleFont(-1, rec));
  M.SetVisibleFileFonts(false);
  EXPECT_EQ(M.FontCountVisible(), 0);
  M.SetVisibleSystemFonts(true);
  M.SetVisibleFileFonts(true);

  M.RemoveFontFile("/fonts/TypeOne.pfm");
  EXPECT_EQ(M.FontCountAll(), 12);
  M.DeleteFont(99, false);  // out of range: ignored
  M.DeleteFont(otf, true);  // by its file
  EXPECT_EQ(M.FontCountAll(), 11);
  M.DeleteFont(0, false);
  EXPECT_EQ(M.FontCountAll(), 10);
  M.ClearFonts();
  EXPECT_EQ(M.FontCountAll(), 0);
}
