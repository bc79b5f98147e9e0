#include <gtest/gtest.h>

#include "QNKFileFilterObjects.h"

// ---------------------------------------------------------------------------
// Extension filter

TEST(FileExtensionFilter, EmptyAllowsAllAndListsParse) {
  TFileExtensionFilterObj f("", "", "");
  EXPECT_TRUE(f.GetAllowAll());
  EXPECT_TRUE(f.IsExtensionAllowed("ANYTHING", false));
  EXPECT_EQ(f.FilterFileType(), "all");

  f.SetExtensionLists(" .jpg, png;j.p.g/ ,gif ", "", "");
  EXPECT_EQ(f.CurrentExtensions, (TStrArray{"JPG", "PNG", "JPG", "GIF"}));
  EXPECT_FALSE(f.AllowAllExtensions);
  EXPECT_TRUE(f.IsExtensionAllowed("PNG", false));
  EXPECT_FALSE(f.IsExtensionAllowed("png", false));  // callers pass upper case
  EXPECT_FALSE(f.IsExtensionAllowed("TXT", false));
  std::string s;
  f.GetFilterExtensionsStr(s, ",");
  EXPECT_EQ(s, "JPG,PNG,JPG,GIF");
}

TEST(FileExtensionFilter, BlacklistForms) {
  TFileExtensionFilterObj f("-mp3,wav", "", "ogg");
  EXPECT_TRUE(f.CurrentExtensions.empty());
  EXPECT_EQ(f.BlacklistedExtensions, (TStrArray{"MP3", "WAV"}));
  EXPECT_FALSE(f.IsExtensionAllowed("MP3", false));
  EXPECT_TRUE(f.IsExtensionAllowed("OGG", false));

  f.SetFilterExtensions("jpg");
  EXPECT_TRUE(f.BlacklistedExtensions.empty());
  f.SetFilterExtensions("-mp3,wav");
  EXPECT_TRUE(f.CurrentExtensions.empty());
  std::string s;
  f.GetFilterExtensionsStr(s, ",");
  EXPECT_EQ(s, "-MP3,WAV");
  f.SetFilterExtensions(s);  // reads its own text form back
  EXPECT_EQ(f.BlacklistedExtensions, (TStrArray{"MP3", "WAV"}));

  f.SetFilterExtensions("-");  // a lone "-" is an entry, no marker
  EXPECT_EQ(f.CurrentExtensions, (TStrArray{"-"}));
  EXPECT_TRUE(f.BlacklistedExtensions.empty());

  TFileExtensionFilterObj all("", "", "*");
  EXPECT_TRUE(all.BlacklistHasMasks);
  EXPECT_FALSE(all.IsExtensionAllowed("JPG", false));
  EXPECT_FALSE(all.IsExtensionAllowed("", false));
}

TEST(FileExtensionFilter, GeneralListRestrictsCurrent) {
  TFileExtensionFilterObj f("", "jpg,png", "");
  EXPECT_TRUE(f.CurrentEqualsGeneral() == false);
  EXPECT_TRUE(f.IsExtensionAllowed("JPG", false));  // the general list stands in
  EXPECT_FALSE(f.IsExtensionAllowed("GIF", false));
  f.SetFilterExtensions("png,gif");
  EXPECT_EQ(f.CurrentExtensions, (TStrArray{"PNG"}));
  EXPECT_FALSE(f.IsExtensionAllowed("JPG", false));
  EXPECT_TRUE(f.IsExtensionAllowed("JPG", true));
  f.SetFilterExtensions("png,jpg");
  EXPECT_TRUE(f.CurrentEqualsGeneral());

  // Masks of the current list are tried, those of the general list only in
  // the general-only test.
  TFileExtensionFilterObj m("J*", "", "");
  EXPECT_TRUE(m.IsExtensionAllowed("JPEG", false));
  EXPECT_FALSE(m.IsExtensionAllowed("PNG", false));
  TFileExtensionFilterObj g("", "MP?", "");
  EXPECT_FALSE(g.IsExtensionAllowed("MP3", false));
  EXPECT_TRUE(g.IsExtensionAllowed("MP3", true));

  // Reset returns to the constructor's texts.
  f.Reset();
  EXPECT_TRUE(f.CurrentExtensions.empty());
  EXPECT_EQ(f.GeneralExtensions, (TStrArray{"JPG", "PNG"}));
}

TEST(FileExtensionFilter, AddWithoutRebuildAndAssign) {
  TFileExtensionFilterObj f("", "", "");
  f.AddFilterExtensions("TXT| doc", "|", false);
  EXPECT_EQ(f.CurrentExtensions, (TStrArray{"TXT", " doc"}));
  EXPECT_FALSE(f.AllowAllExtensions);
  // The lookup has not been rebuilt: TXT is not found yet.
  EXPECT_FALSE(f.IsExtensionAllowed("TXT", false));

  TFileExtensionFilterObj g("", "", "");
  g.AssignExtensionsFrom(f);
  EXPECT_EQ(g.CurrentExtensions, (TStrArray{"TXT", "DOC"}));
  EXPECT_TRUE(g.IsExtensionAllowed("DOC", false));
}

// The current list as text: only the current list, never the blacklist
// that GetFilterExtensionsStr shows when the current list is empty, and
// after the general list has kept what it knows.
TEST(FileExtensionFilter, CurrentExtensionsAsText) {
  const struct {
    const char* Current;
    const char* General;
    const char* Blacklist;
    const char* Separator;
    const char* Text;        // GetCurrentExtensionsStr
    const char* FilterText;  // GetFilterExtensionsStr, for comparison
  } cases[] = {
      {"jpg, .png;gif", "", "", "/", "JPG/PNG/GIF", "JPG/PNG/GIF"},
      {"-mp3,wav", "", "", ",", "", "-MP3,WAV"},
      {"", "", "exe", ",", "", "-EXE"},
      {"png,gif,tif", "jpg,png,tif", "", ", ", "PNG, TIF", "PNG, TIF"},
      {"", "jpg,png", "", ",", "", ""},
      {"", "", "", ",", "", ""},
  };
  for (const auto& c : cases) {
    TFileExtensionFilterObj f(c.Current, c.General, c.Blacklist);
    std::string text = "stale", filter;
    f.GetCurrentExtensionsStr(text, c.Separator);
    f.GetFilterExtensionsStr(filter, c.Separator);
    EXPECT_EQ(text, c.Text) << c.Current << " / " << c.General << " / " << c.Blacklist;
    EXPECT_EQ(filter, c.FilterText) << c.Current;
  }
  // Raw pieces added without a rebuild come out as they went in.
  TFileExtensionFilterObj f("", "", "");
  f.AddFilterExtensions("TXT| doc|", "|", true);
  std::string text;
  f.GetCurrentExtensionsStr(text, ";");
  EXPECT_EQ(text, "TXT; doc;");
}

// AllowAll (read also as GetAllowAll): nothing restricts the extension and
// every file type counts.
TEST(FileExtensionFilter, AllowAllNeedsEveryExtensionAndEveryFileType) {
  TFileExtensionFilterObj f("", "", "");
  EXPECT_TRUE(f.AllowAll());
  EXPECT_TRUE(f.GetAllowAll());
  f.SetFilterExtensions("jpg");
  EXPECT_FALSE(f.AllowAll());
  EXPECT_FALSE(f.GetAllowAll());
  f.SetFilterExtensions("");
  EXPECT_TRUE(f.GetAllowAll());
  f.SetFilterExtensions("-exe");
  EXPECT_FALSE(f.GetAllowAll());
  f.SetFilterExtensions("");
  f.SetFilterFileType("image");
  EXPECT_FALSE(f.GetAllowAll());
  f.SetFilterFileType("all");
  EXPECT_TRUE(f.GetAllowAll());
  TFileExtensionFilterObj g("", "png", "");
  EXPECT_FALSE(g.GetAllowAll());
  g.AllowAllExtensions = true;  // written by hand
  EXPECT_TRUE(g.GetAllowAll());
}

TEST(FileExtensionFilter, FileTypeCategoriesAndCache) {
  TFileExtensionFilterObj f("", "", "");
  f.SetFilterFileType("image,audio");
  EXPECT_FALSE(f.GetAllowAll());
  EXPECT_TRUE(f.IsExtensionAllowed("JPG", false));
  EXPECT_TRUE(f.IsExtensionAllowed("MP3", false));
  EXPECT_FALSE(f.IsExtensionAllowed("TXT", false));
  int32_t v = -1;
  EXPECT_TRUE(f.FileTypeVerdicts.TryGetValue("TXT", v));
  EXPECT_EQ(v, 0);
  f.SetFilterFileType("text");
  EXPECT_FALSE(f.FileTypeVerdicts.ContainsKey("TXT"));
  EXPECT_TRUE(f.IsExtensionAllowed("TXT", false));
  f.SetFilterFileType("");
  EXPECT_FALSE(f.IsExtensionAllowed("TXT", false));
  EXPECT_FALSE(f.IsExtensionAllowed("JPG", false));
  f.SetFilterFileType("all");
  EXPECT_TRUE(f.IsExtensionAllowed("XYZ", false));
}

// The boxes a panel of offered formats ticks for an extension filter text:
// the text in any of the filter's spellings, the formats in the panel's.
TEST(FileExtensionFilter, CheckedFormatsOfAFilterText) {
  struct TCase {
    const char* Filter;
    const char* Formats;
    const char* Checked;
  };
  const TCase cases[] = {
      {"MP3/WAV", "MP3,WAV,OGG", "MP3,WAV"},     // the filter's own text form
      {"MP3,WAV", "MP3;WAV;OGG", "MP3,WAV"},     // the checked formats of a panel
      {".wav; mp3", "MP3,WAV,OGG", "MP3,WAV"},   // dots, blanks, any case
      {"mp3", "mp3,Wav,ogg", "mp3"},             // the panel's spelling is kept
      {"MP3/WAV/OGG", "MP3,WAV,OGG", "all"},     // every offered format
      {"all", "MP3,WAV,OGG", "all"},
      {"-OGG", "MP3,WAV,OGG", "MP3,WAV"},        // exclusions
      {"-MP3/WAV/OGG", "MP3,WAV,OGG", ""},
      {"M*", "MP3,WAV,MP4", "MP3,MP4"},          // masks
      {"FLAC", "MP3,WAV,OGG", ""},               // none of the offered formats
      {"", "MP3,WAV,OGG", ""},
      {"  ", "MP3,WAV,OGG", ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CheckedFormatsOfFilter(c.Filter, c.Formats), c.Checked) << c.Filter << " of " << c.Formats;
}

TEST(FileExtensionFilter, DialogFilter) {
  TFileExtensionFilterObj f("", "png,mp3,jpg", "");
  std::string s;
  f.GetDialogFilter(s);
  EXPECT_EQ(s, "Images (*.png;*.jpg)|*.png;*.jpg|Audio Files (*.mp3)|*.mp3");
  TFileExtensionFilterObj g("", "ods,htm,xyz", "");
  g.GetDialogFilter(s);
  EXPECT_EQ(s, "Documents (*.ods)|*.ods|Files (*.htm)|*.htm|Files (*.xyz)|*.xyz");
  TFileExtensionFilterObj none("", "", "");
  none.GetDialogFilter(s);
  EXPECT_EQ(s, "All Files|*.*");
}

// ---------------------------------------------------------------------------
// Name filter

namespace {
struct NameCase {
  const char* Filter;
  bool Regex, MatchCase, MatchAll;
  const char* Name;
  bool Expected;
};
}  // namespace

TEST(FileNameFilter, Table) {
  const NameCase cases[] = {
      {"txt", false, false, false, "notes.txt", false},  // the extension is not part of the name
      {"rep*", false, false, false, "report.txt", true},
      {"*.txt", false, false, false, "report.txt", false},
      {"*", false, false, false, "x.y", true},
      {"r?port", false, false, false, "dir/REPORT.doc", true},
      {"r?port", false, true, false, "REPORT.doc", false},
      {"report", false, false, true, "report.txt", true},
      {"report", false, false, true, "report.doc", true},
      {"report", false, false, true, "report2.txt", false},
      {"-tmp", false, false, false, "a_tmp_b.txt", false},
      {"-tmp", false, false, false, "A_TMP.txt", false},
      {"-tmp", false, true, false, "A_TMP.txt", true},
      {"-tmp", false, false, false, "keep.txt", true},
      {"a/b", false, true, false, "xbx.txt", true},
      {"a/b", false, true, false, "xcx.txt", false},
      {"//", false, false, false, "anything", true},
      {"-", false, false, false, "a-b", true},
      {"-", false, false, false, "ab", false},
      {"\xC3\xA4rger", false, false, false, "\xC3\x84RGER.txt", true},  // ärger / ÄRGER
      // Regular expressions.
      {"^rep", true, false, false, "Report.txt", true},
      {"^rep", true, true, false, "Report.txt", false},
      {"rep", true, false, true, "report", false},
      {"rep.*", true, false, true, "report", true},
      {"\\d+", true, false, true, "2024", true},  // escapes keep their meaning
      {"\\d+", true, false, true, "abc", false},
      {"[a-c]x", true, false, false, "BX.txt", true},
      {"\xC3\xA4", true, false, false, "\xC3\x84.txt", true},
      {"(/x", true, false, false, "x.txt", true},  // "(" does not compile, "x" decides
      {"(", true, false, false, "x.txt", true},    // nothing compiles: every name passes
      {"-(", true, false, false, "x.txt", false},
      // Without match case the expression is matched as written: an escaped
      // letter beyond ASCII matches both its cases (it used to match neither).
      {"^\\x{e4}$", true, true, false, "\xC3\xA4.txt", true},
      {"^\\x{e4}$", true, false, false, "\xC3\xA4.txt", true},
      {"^\\x{e4}$", true, false, false, "\xC3\x84.txt", true},
      {"^\\x{c4}$", true, false, true, "\xC3\xA4.txt", true},
      {"\\w\\d", true, false, true, "A1", true},
      {"\\w\\d", true, false, true, "AB", false},
      // Ignoring case makes "a" the first match of "AB"; with case counted
      // "AB" matches whole, so the name passes either way.
      {"a|AB", true, true, true, "AB.txt", true},
      {"a|AB", true, false, true, "AB.txt", true},
      // Match all takes a name the expression can match whole, whatever the
      // order of its alternatives (the length of the first match decided).
      {"a|ab", true, true, true, "ab.txt", true},
      {"(a|ab)c?", true, true, true, "ab.txt", true},
      {"ab|a", true, true, true, "ab.txt", true},
      {"a|Ab", true, false, true, "AB.txt", true},
      {"a|ab", true, true, true, "abc.txt", false},
      {"a|Ab", true, true, true, "AB.txt", false},
      {"a*?", true, true, true, "aaa.txt", true},
      // A character beyond U+FFFF is one character, as "ä" is.
      {"^.$", true, true, true, "\xF0\x9F\x98\x80.txt", true},
      {"^.$", true, false, false, "\xF0\x9F\x98\x80.txt", true},
      {"x.y", true, true, false, "x\xF0\x9F\x98\x80y.txt", true},
      {"x[^a]y", true, false, true, "x\xF0\x9F\x98\x80y.txt", true},
      {"x..y", true, true, false, "x\xF0\x9F\x98\x80y.txt", false},
  };
  for (const NameCase& c : cases) {
    TFileNameFilterObj f(c.Filter, c.Regex, c.MatchCase, c.MatchAll);
    EXPECT_EQ(f.IsFileNameAllowed(c.Name), c.Expected) << c.Filter << " on " << c.Name;
  }
}

TEST(FileNameFilter, TermsAndOptionFields) {
  TFileNameFilterObj f("/a//b/", false, false, false);
  EXPECT_EQ(f.Terms, (TStrArray{"a", "b"}));
  EXPECT_EQ(f.UpperTerms, (TStrArray{"A", "B"}));
  EXPECT_EQ(f.FilterStr(), "/a//b/");
  f.SetFilterStr("-x");
  EXPECT_TRUE(f.FilterInverse);
  EXPECT_EQ(f.FilterStr(), "-x");
  f.SetFilterStr("");
  EXPECT_TRUE(f.AllowAllNames);
  EXPECT_TRUE(f.IsFileNameAllowed("anything"));

  // Switching to regular expressions without giving the text again leaves
  // no compiled expression: no name passes.
  TFileNameFilterObj g("abc", false, false, false);
  g.FilterStrIsRegex = true;
  EXPECT_FALSE(g.IsFileNameAllowed("abc.txt"));
  g.SetFilterStr("abc");
  EXPECT_TRUE(g.IsFileNameAllowed("abc.txt"));

  TFileNameFilterObj h("", false, false, false);
  h.Assign(g);
  EXPECT_TRUE(h.FilterStrIsRegex);
  EXPECT_EQ(h.Expressions.size(), 1u);
}

TEST(FileSizeFilter, Bounds) {
  TFileSizeFilterObj all(-1, -1);
  EXPECT_TRUE(all.AllowAllSizes);
  EXPECT_TRUE(all.IsSizeAllowed(1LL << 40));
  TFileSizeFilterObj r(100, 200);
  EXPECT_FALSE(r.AllowAllSizes);
  EXPECT_FALSE(r.IsSizeAllowed(99));
  EXPECT_TRUE(r.IsSizeAllowed(100));
  EXPECT_TRUE(r.IsSizeAllowed(200));
  EXPECT_FALSE(r.IsSizeAllowed(201));
  // A maximum of -1 is no maximum: at least 5 bytes (it used to refuse all).
  TFileSizeFilterObj atLeast(5, -1);
  EXPECT_FALSE(atLeast.AllowAllSizes);
  EXPECT_FALSE(atLeast.IsSizeAllowed(4));
  EXPECT_TRUE(atLeast.IsSizeAllowed(5));
  EXPECT_TRUE(atLeast.IsSizeAllowed(1LL << 40));
  // Only -1 means no maximum: another negative maximum is a bound that no
  // size reaches (it used to be taken as no maximum, allowing every size).
  for (const auto& [Min, Max] : {std::pair<int64_t, int64_t>{-5, -3}, {5, -2}, {0, -100}}) {
    TFileSizeFilterObj none(Min, Max);
    EXPECT_FALSE(none.AllowAllSizes) << Min << ", " << Max;
    for (int64_t Size : {int64_t{0}, int64_t{5}, int64_t{1} << 40})
      EXPECT_FALSE(none.IsSizeAllowed(Size)) << Min << ", " << Max << ": " << Size;
  }
}

// Turning match case off never refuses a name that matched with it on.
TEST(FileNameFilter, MatchCaseOffKeepsEveryNameMatchCaseOnTakes) {
  const char* const patterns[] = {"^a", "a|AB", "\\x{e4}", "\\x{c4}", "\xC3\xA4", "[a-z]+\\d", "\\bB", "\\W", "^.$"};
  const char* const names[] = {"a", "A", "AB", "ab", "\xC3\xA4", "\xC3\x84", "x1", "X1", "a b", "B"};
  for (const char* p : patterns)
    for (bool all : {false, true}) {
      TFileNameFilterObj on(p, true, true, all), off(p, true, false, all);
      for (const char* n : names)
        if (on.IsFileNameAllowed(n)) {
          EXPECT_TRUE(off.IsFileNameAllowed(n)) << p << " on " << n << " all " << all;
        }
    }
}
