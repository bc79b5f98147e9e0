// The shared UI text table: the English table, the language switch, the
// derived entries and the program texts' hook.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "SprMakerUrls.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "SprTextData.h"

namespace {

std::vector<std::string> Snapshot() {
  std::vector<std::string> t;
  for (int32_t i = 0; i < SprResCount(); ++i) t.push_back(SprRes(i));
  return t;
}

// SHA-256 of the entries AFirst..ALast, each followed by one 0 byte, as
// computed by coreutils' sha256sum.
std::string BlockDigest(const std::vector<std::string>& table, int32_t AFirst, int32_t ALast) {
  std::string bytes;
  for (int32_t i = AFirst; i <= ALast; ++i) {
    bytes += table.at(static_cast<size_t>(i));
    bytes += '\0';
  }
  std::string path = testing::TempDir() + "vx_lang_digest_XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return "mkstemp failed";
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  std::string digest = written ? "" : "write failed";
  if (FILE* p = popen(("sha256sum '" + path + "'").c_str(), "r")) {
    char buf[65] = {};
    if (fread(buf, 1, 64, p) == 64) digest = buf;
    pclose(p);
  }
  unlink(path.c_str());
  return digest;
}

class SprTable : public testing::Test {
 protected:
  void SetUp() override {
    SprClearAddedTextDataFiles();
    ProgTextsInstallHook();
  }
  void TearDown() override {
    SprClearAddedTextDataFiles();
    SprLanguageChangeHook = nullptr;
  }
};

TEST_F(SprTable, EnglishTableMatchesItsDigests) {
  SprSetLanguage(0);
  ASSERT_EQ(SprResCount(), 1098);
  const std::vector<std::string> table = Snapshot();
  // Blocks of 100 entries and the whole table. The maker's addresses of
  // SprMakerUrls are part of the texts, so changing one changes a digest.
  struct Block {
    int32_t First, Last;
    const char* Sha256;
  };
  const Block blocks[] = {
      {0, 99, "9a69bc8ebe55169f25926e501b0af229bdfce08a9257bc222a76dc45019ccb72"},
      {100, 199, "78f5d828841deae379076a5c9f0e2f5bce6c8492f3c93298524ac41c87efee09"},
      {200, 299, "ea9dc358874e6c608b74c1de6118b699d672fcae8607d904768a10d0c0f3c036"},
      {300, 399, "c4fb0ec42c5a808f95d0b544d61bd4c27d825055373f745ad238c8903fd38912"},
      {400, 499, "3ddd4047e0aeaadcb856f59ea4a02d8e2eb31e731180d11bf55d42a8a9e78678"},
      {500, 599, "2ff68cab7867b57383ab6e2c164cbbff62a04eaa83fbabd6664e34fd13f18cf1"},
      {600, 699, "e4f8db9c968f978f74339dd13968d464248de86a686355155be99da4e1327672"},
      {700, 799, "5343440d2adbea5fe0625324e2a8a575d9c09f4b40a12e84f597f14b71c0a2ac"},
      {800, 899, "a52cc12010d861d83c452d0c5bae3f81a1c80e6d0a1e7a9780045b9910d46bf5"},
      {900, 999, "ad6249816bac88d74c4104af0b236bb8913c9d06620a57bd339048c3837a3a63"},
      {1000, 1097, "05c6647e49401a764ba92ef2e41b3b8ffc3b82ffea39e3c104a6bd5f92738ca2"},
      {0, 1097, "ddcc5d5924237ebd2e28c49a98843a139e83edf0b76d9555d007e03a9c1083f4"},
  };
  for (const Block& b : blocks)
    EXPECT_EQ(BlockDigest(table, b.First, b.Last), b.Sha256) << b.First << ".." << b.Last;

  // Library: 878 English entries, 8 language-independent texts (entry 0 is
  // empty) and 23 derived ones; every program text is set.
  int libraryTexts = 0, programTexts = 0;
  for (int32_t i = 0; i < 1098; ++i)
    if (!table[i].empty()) ++(i < SprResProgBase ? libraryTexts : programTexts);
  EXPECT_EQ(libraryTexts, 878 + 8 + 23);
  EXPECT_EQ(programTexts, 123);
}

TEST_F(SprTable, EnglishEntries) {
  SprSetLanguage(0);
  const std::string link = "<a=" + SprMakerUrl(smuProgramEN) + ">" + SprMakerUrl(smuProgramEN) + "</a>.";
  const struct {
    int32_t Index;
    std::string Text;
  } cases[] = {
      {0, ""},
      {1, "Information"},
      {3, "Warning"},
      {8, "Error"},
      {84, "Search"},
      {85, "Search"},
      {165, "The File was not found. "},
      {439, "Capitalize Words (Abc)"},
      {445, "Randomly Mixed (aBc)"},
      {512, "Digits (0-9)"},
      {515, "Uppercase Latin Diacritics (\u00C4\u00C1\u00C5...)"},
      {517, "Uppercase Cyrillic Letters (\u0410-\u042F)"},
      {520, "Lowercase Greek Letters (\u03B1-\u03C9)"},
      {550, "Configure Columns..."},
      {851, "Licence and About"},
      {852, "Licence/About"},
      {863, "Documemtation of all Functions"},
      {956, "Deutsch (German)"},
      {957, "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC (Greek)"},
      {958, "English"},
      {961, "\u0420\u0443\u0441\u0441\u043A\u0438\u0439 (Russian)"},
      {962, "URL-Encode (ab cd \u2192 ab%20cd)"},
      {963, "URL-Decode (ab%20cd \u2192 ab cd)"},
      {975, "Counter"},
      {975 + 25, "Random List Cyrillic Letters (\u0410-\u0426)"},
      {975 + 27, "Random List Georgic Letters (\u10D0-\u10F0)"},
      {975 + 113, "Tip: Right-click on the text boxes of the main window to get more options. "},
      {1090, "CSV"},
      {1091, "Letters, Ascending"},
      {1092, "Letters, Descending"},
      {1093, "Frequency, Ascending"},
      {1094, "Frequency, Descending"},
      {1095, "Counter Characters"},
      {1096, "Counter Output"},
      {1097, "More information on: " + SprMakerUrl(smuSyllablesEN)},
  };
  for (const auto& c : cases) EXPECT_EQ(SprRes(c.Index), c.Text) << "entry " << c.Index;

  // Stored line breaks, trailing blanks and the maker's addresses.
  EXPECT_NE(SprRes(344).find(".\n\nPlease"), std::string::npos);
  const std::string& missing = SprRes(975 + 34);
  EXPECT_EQ(missing.substr(missing.size() - 19), "Missing Positions: ");
  EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 4);
  const std::string contact = SprMakerUrl(smuContact);
  EXPECT_EQ(SprRes(877).substr(SprRes(877).size() - (2 * contact.size() + 9)),
            "<a=" + contact + ">" + contact + "</a>.");
  EXPECT_EQ(SprRes(878).rfind("On <a=" + SprMakerUrl(smuPortalSoftware) + ">" + SprMakerUrl(smuPortal) +
                                  "</a> we have established",
                              0),
            0u);
  EXPECT_TRUE(SprRes(880).ends_with(":<p2><a=" + SprMakerUrl(smuSupport) + ">" + SprMakerUrl(smuSupport) + "</a>"));
  EXPECT_TRUE(SprRes(883).ends_with("more information about that on:\n" + SprMakerUrl(smuPortalZipHelp)));
  EXPECT_TRUE(SprRes(975 + 114).ends_with(link));
  EXPECT_EQ(SprRes(975 + 114).find("{{"), std::string::npos);
}

TEST_F(SprTable, WithoutHookTheTableKeepsItsLibraryEntries) {
  SprLanguageChangeHook = nullptr;
  SprSetLanguage(0);
  EXPECT_EQ(SprResCount(), 975);
  // With the hook the program texts come back; a later switch without hook
  // cuts them off again.
  ProgTextsInstallHook();
  SprSetLanguage(0);
  EXPECT_EQ(SprResCount(), 1098);
  SprLanguageChangeHook = nullptr;
  SprSetLanguage(0);
  EXPECT_EQ(SprResCount(), 975);
}

std::vector<SprLanguageId> gHookCalls;
void RecordingHook(SprLanguageId ALanguage) {
  gHookCalls.push_back(ALanguage);
  ProgTextsSetLanguage(ALanguage);
}

TEST_F(SprTable, NumbersWithoutFillGiveTheEnglishTable) {
  SprSetLanguage(0);
  const std::vector<std::string> english = Snapshot();
  SprLanguageChangeHook = RecordingHook;
  gHookCalls.clear();
  for (SprLanguageId id : {17, -1, INT32_MIN, 0, 99}) {
    SprSetLanguage(id);
    EXPECT_EQ(SprCurrentLanguage(), id);
    EXPECT_EQ(Snapshot(), english) << id;
  }
  EXPECT_EQ(gHookCalls, (std::vector<SprLanguageId>{17, -1, INT32_MIN, 0, 99}));
}

TEST_F(SprTable, SwitchingBackAndForthLeavesNoEarlierText) {
  SprSetLanguage(0);
  const std::vector<std::string> english = Snapshot();

  SprAddTextDataFile("lib_de.txt",
                     "84\tSuche\n85\tSuchen\n407\tH\u00E4ufigkeit\n427\tW\u00F6rter gro\u00DF\n"
                     "486\tEnglisch\n487\tDeutsch\n549\tSpalten konfigurieren\n853\tMehr Informationen auf\n");
  SprAddTextDataFile("prog_de.txt", "0\tZ\u00E4hler\n3\tErgebnis\n114\tSiehe {{URL:program_de}}.\n");
  SprAddTextDataFile("lib_da.txt", "84\tS\u00F8g\n");
  SprAddTextDataFile("prog_da.txt", "1\tSkaber\n");

  SprSetLanguage(1);
  ASSERT_EQ(SprResCount(), 1098);
  EXPECT_EQ(SprRes(84), "Suche");
  EXPECT_EQ(SprRes(85), "Suchen");
  EXPECT_EQ(SprRes(439), "W\u00F6rter gro\u00DF (Abc)");  // follows the fill
  EXPECT_EQ(SprRes(445), english[445]);                     // source not translated
  EXPECT_EQ(SprRes(550), "Spalten konfigurieren...");
  EXPECT_EQ(SprRes(956), "Deutsch");  // same in both: the native name alone
  EXPECT_EQ(SprRes(958), "English (Englisch)");
  EXPECT_EQ(SprRes(975), "Z\u00E4hler");
  EXPECT_EQ(SprRes(978), "Ergebnis");
  EXPECT_EQ(SprRes(975 + 114), "Siehe " + SprMakerUrl(smuProgramDE) + ".");
  EXPECT_EQ(SprRes(1093), "H\u00E4ufigkeit, Ascending");
  EXPECT_EQ(SprRes(1095), "Z\u00E4hler Characters");
  EXPECT_EQ(SprRes(1097), "Mehr Informationen auf: " + SprMakerUrl(smuSyllablesDE));

  // Danish writes less: everything it leaves out is English again.
  SprSetLanguage(2);
  std::vector<std::string> expected = english;
  expected[84] = "S\u00F8g";
  expected[976] = "Skaber";
  EXPECT_EQ(Snapshot(), expected);

  SprSetLanguage(1);
  SprSetLanguage(0);
  EXPECT_EQ(Snapshot(), english);
  // The same number twice gives the same table.
  SprSetLanguage(0);
  EXPECT_EQ(Snapshot(), english);
}

TEST_F(SprTable, KoreanAndHungarianKeepEnglishProgramTexts) {
  SprSetLanguage(0);
  const std::vector<std::string> english = Snapshot();
  SprAddTextDataFile("lib_ko.txt", "418\t\uAE00\uC790\n");
  SprAddTextDataFile("prog_ko.txt", "0\tnot used\n");  // Korean has no program slot
  SprAddTextDataFile("lib_hu.txt", "408\tN\u00F6vekv\u0151\n");
  SprAddTextDataFile("prog_hu.txt", "0\tnot used\n");
  SprSetLanguage(14);
  EXPECT_EQ(SprRes(975), "Counter");
  EXPECT_EQ(SprRes(1091), "\uAE00\uC790, Ascending");  // a translated and an English word
  SprSetLanguage(16);
  EXPECT_EQ(SprRes(975), "Counter");
  EXPECT_EQ(SprRes(1091), "Letters, N\u00F6vekv\u0151");
  EXPECT_EQ(SprRes(1097), english[1097]);
}

TEST_F(SprTable, SyllablePageFollowsTheLanguage) {
  const struct {
    SprLanguageId Id;
    TSprMakerUrl Page;
  } cases[] = {{0, smuSyllablesEN}, {1, smuSyllablesDE}, {4, smuSyllablesES},
               {6, smuSyllablesFR}, {7, smuSyllablesEN}, {99, smuSyllablesEN}};
  for (const auto& c : cases) {
    SprSetLanguage(c.Id);
    EXPECT_TRUE(SprRes(1097).ends_with(": " + SprMakerUrl(c.Page))) << c.Id;
  }
}

TEST_F(SprTable, RejectedDataFileWritesNothing) {
  SprSetLanguage(0);
  SprAddTextDataFile("lib_da.txt", "84\tS\u00F8g\n85\tS\u00F8ge\n84\tigen\n");
  std::string error;
  EXPECT_FALSE(SprResFillFromDataFile("lib_da.txt", 0, error));
  EXPECT_NE(error.find("entry 84 assigned twice"), std::string::npos) << error;
  EXPECT_EQ(SprRes(84), "Search");
  EXPECT_EQ(SprRes(85), "Search");
  EXPECT_FALSE(SprResFillFromDataFile("lib_xx.txt", 0, error));  // no such language
}

TEST_F(SprTable, ReadingOutsideTheTableIsAProgrammingError) {
  SprSetLanguage(0);
  EXPECT_DEBUG_DEATH(EXPECT_EQ(SprRes(1098), ""), "outside the table");
  EXPECT_DEBUG_DEATH(EXPECT_EQ(SprRes(-1), ""), "outside the table");
  SprLanguageChangeHook = nullptr;
  SprSetLanguage(0);
  EXPECT_DEBUG_DEATH(EXPECT_EQ(SprRes(975), ""), "outside the table");
}

}  // namespace
