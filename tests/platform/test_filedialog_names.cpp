// The names that the file dialogs return: the extension of the chosen filter
// for a save name typed without one, nothing added to open names.
#include <gtest/gtest.h>

#include "VxDialogs.h"

TEST(FileDialogNames, FilterExtensionReadsThePatternOfTheChosenFilter) {
  const std::string filter = "Text (*.txt)|*.txt|CSV (*.csv)|*.csv;*.CSV|All (*.*)|*.*|Any|*|Some|*.tx?|Sub|*.tar.gz";
  struct Case {
    int index;
    const char* ext;
  } cases[] = {{1, "txt"}, {2, "csv"}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {0, ""}, {7, ""}, {-1, ""}};
  for (const Case& c : cases) EXPECT_EQ(FilterExtension(filter, c.index), c.ext) << c.index;
  EXPECT_EQ(FilterExtension("", 1), "");
  EXPECT_EQ(FilterExtension("Only a description", 1), "");
  EXPECT_EQ(FilterExtension("Spaced| *.odt |x", 1), "odt");
}

TEST(FileDialogNames, SaveNamesGetTheChosenFiltersExtensionOnlyWhenTheyHaveNone) {
  const std::string filter = "Text (*.txt)|*.txt|CSV (*.csv)|*.csv|All|*";
  struct Case {
    const char* name;
    int index;
    const char* defaultExt;
    const char* result;
  } cases[] = {
      {"/d/out", 2, ".txt", "/d/out.csv"},          // the filter decides
      {"/d/out", 1, ".txt", "/d/out.txt"},
      {"/d/out.html", 2, ".txt", "/d/out.html"},    // a typed extension wins
      {"/d/out.CSV", 1, "", "/d/out.CSV"},
      {"/d/out.", 2, ".txt", "/d/out.csv"},         // an empty extension is filled in
      {"/d/out", 3, ".txt", "/d/out.txt"},          // "*" names none: the default
      {"/d/out", 3, "", "/d/out"},
      {"/d/out", 9, "dat", "/d/out.dat"},           // no such filter
      {"/d.d/out", 2, "", "/d.d/out.csv"},          // a dot in the folder is no extension
      {"/d/.hidden", 2, "", "/d/.hidden.csv"},
      {"", 2, ".txt", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaveDialogFileName(c.name, filter, c.index, c.defaultExt), c.result) << c.name << " " << c.index;
}

TEST(FileDialogNames, TheProposedNameTakesThePreselectedFiltersExtension) {
  const std::string filter = "Text (*.txt)|*.txt|CSV (*.csv)|*.csv|All|*";
  struct Case {
    const char* name;
    int index;
    const char* result;
  } cases[] = {{"Text", 2, "Text.csv"},          {"out3.docx", 2, "out3.csv"}, {"out3.docx", 1, "out3.txt"},
               {"out3.docx", 3, "out3.docx"},    {"Text", 3, "Text.txt"},      {".hidden", 2, ".hidden.csv"},
               {"a.b.c", 1, "a.b.txt"}};
  for (const Case& c : cases) EXPECT_EQ(ProposedSaveName(c.name, filter, c.index, ".txt"), c.result) << c.name;
}

TEST(FileDialogNames, AllFilesReachesTheToolkitAsAStar) {
  struct TCase {
    const char* Filter;
    const char* Toolkit;
  } cases[] = {
      {"Text Files (*.txt)|*.txt|All Files (*.*)|*.*", "Text Files (*.txt)|*.txt|All Files (*.*)|*"},
      {"All (*.*)|*.*", "All (*.*)|*"},
      {"Both|*.txt; *.* |Docs|*.doc;*.*", "Both|*.txt;*|Docs|*.doc;*"},
      {"Text|*.txt|Tables|*.csv;*.tsv", "Text|*.txt|Tables|*.csv;*.tsv"},
      {"Patterns|*.tx?;a*.*x", "Patterns|*.tx?;a*.*x"},
      {"", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(ToolkitFileFilter(c.Filter), c.Toolkit) << c.Filter;
}

namespace {

std::string ReplaceQ(const std::string& AText, const std::string& AWith) {
  std::string out;
  for (char c : AText) out += c == 'Q' ? AWith : std::string(1, c);
  return out;
}

}  // namespace

// Characters of two, three and four bytes and a no-break space in every
// description, pattern and extension of a filter, and in message texts
// broken into lines: the filters read as the same filters with an ASCII
// letter in their place, and each message line holds whole characters,
// fits its width and the lines give the text again.
TEST(FileDialogNames, ByteCutTableCharactersInFiltersAndMessages) {
  const std::string filter = "Q (*.Q)|*.Q|QQ|*.QQ;*.aQ|All Q|*.*|Q*|*.Q?;Q*.*Q|Sub|*.Q.Q";
  for (const std::string x : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(ToolkitFileFilter(ReplaceQ(filter, x)), ReplaceQ(ToolkitFileFilter(filter), x));
    for (int i = -1; i <= 6; ++i)
      EXPECT_EQ(FilterExtension(ReplaceQ(filter, x), i), ReplaceQ(FilterExtension(filter, i), x)) << i;

    // Every character is 10 pixels wide.
    const auto width = [](const std::string& s) {
      int n = 0;
      for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n += 10;
      return n;
    };
    const std::string text = ReplaceQ("QQQ QQ QQQQQQQQQQQQ Q\n  QQ QQQQ\r\nQ", x);
    for (int max : {10, 30, 50, 80}) {
      const TStrArray lines = WrapMessageLines(text, max, width);
      std::string joined;
      for (const std::string& l : lines) {
        EXPECT_LE(width(l), std::max(max, 10)) << l;
        for (size_t i = 0; i < l.size();) {
          const unsigned char c = static_cast<unsigned char>(l[i]);
          const size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
          ASSERT_LE(i + len, l.size()) << "a cut character";
          for (size_t k = 1; k < len; ++k) ASSERT_EQ(static_cast<unsigned char>(l[i + k]) & 0xC0, 0x80) << l;
          i += len;
        }
        joined += l;
      }
      std::string letters;
      for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n') letters += c;
      std::string got;
      for (char c : joined)
        if (c != ' ') got += c;
      EXPECT_EQ(got, letters) << max;
    }
  }
}
