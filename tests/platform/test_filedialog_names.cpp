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
