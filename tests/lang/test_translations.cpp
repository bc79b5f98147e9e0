// The translated interface languages: every language's data files, the whole
// table each of them gives, and switching between all of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "SprMakerUrls.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "SprTextData.h"
#include "VxEmbedded.h"

namespace {

std::vector<std::string> Snapshot() {
  std::vector<std::string> t;
  for (int32_t i = 0; i < SprResCount(); ++i) t.push_back(SprRes(i));
  return t;
}

// SHA-256 (by coreutils' sha256sum) of every entry of the table, each
// followed by one 0 byte.
std::string TableDigest(const std::vector<std::string>& table) {
  std::string bytes;
  for (const std::string& t : table) {
    bytes += t;
    bytes += '\0';
  }
  std::string path = testing::TempDir() + "vx_transl_digest_XXXXXX";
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

// Number of entries in an embedded data file; -1 when it is missing or broken.
int EntryCount(const std::string& AName, int32_t AMax) {
  const VxEmbeddedFile* f = SprFindTextDataFile(AName);
  if (!f) return 0;
  std::vector<TSprTextDataEntry> entries;
  std::string error;
  if (!SprParseTextData(f->view(), 0, AMax, entries, error)) return -1;
  return static_cast<int>(entries.size());
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

class SprTranslations : public testing::Test {
 protected:
  void SetUp() override {
    SprClearAddedTextDataFiles();
    ProgTextsInstallHook();
  }
  void TearDown() override { SprLanguageChangeHook = nullptr; }
};

// Per language: entries of its library file and of its program file, and the
// digest of the whole table (1098 entries) after switching to it.
struct TLanguageExpectation {
  SprLanguageId Id;
  const char* Code;
  int LibraryEntries;
  int ProgramEntries;
  const char* TableSha256;
};
const TLanguageExpectation kLanguages[] = {
    {1, "de", 875, 115, "c3334ba48cd584281399a02915c171cf54a588c77a4d7a2ebf84d1418cacd7c8"},  // of 875 and 115
    {2, "da", 512, 90, "9d30d13826200c0e2be9a7a5c6fd1daaa7e5c8d0aefc261992ee2eb238cbe68d"},  // of 512 and 90
    {3, "ptbr", 647, 90, "86efb4731002fac994d75cfb77d42ffef69360ecff4ca1393cc3dfd4404f64d4"},  // of 647 and 90
    {4, "es", 872, 115, "9328d6694afbda4d132cffb449ab8da9bdbcfee947d8fdfa70bc050000901f9d"},  // of 872 and 115
    {5, "zhsimp", 846, 90, "039a0317a9adc60cea5784adfff680a8c9b523fa08f3a1b7146de6edff69cec0"},  // of 846 and 90
    {6, "fr", 872, 115, "92bae621ea7ece33b2d9f761cfa6e45163f82fd5eafae4541ee26c95d3365917"},  // of 872 and 115
    {7, "ru", 769, 115, "721e81fdb8fbb915a02b5479c80686ab39f32c79a0a07730747c6b416dc12ee7"},  // of 769 and 115
    {8, "nl", 647, 90, "8ee7f4277f5316ebf497ba194bf7dba0944d6f00b7fa7d616117658633454564"},  // of 647 and 90
    {9, "it", 749, 115, "7f14afb18ef741d85b909cc23f51bbfd76aee5bdea73997d7bb307f800251268"},  // of 749 and 115
    {10, "ja", 757, 115, "27a0dcfca716a58f14b93891a5769c5afa86947a466686a96d3529adf718dc44"},  // of 757 and 115
    {11, "sr", 591, 99, "2c26d1ddc74f14c2cb4ce8d769f67029f967342311ea5cd6234d037c94782f37"},  // of 591 and 99
    {12, "pl", 808, 115, "4c8d3585e3511dbcc0d6f8397d636b3cd875d5ac09ead3ea575febef18a4477d"},  // of 808 and 115
    {13, "ar", 722, 90, "7cca1537bf5a471c3b9a7003022ee6436eb1d20a07663fd5bf56c8e2161075bc"},  // of 722 and 90
    {14, "ko", 230, 0, "6c490ad0695e24f3c29f6f0bc20467dae20c037d004515d35647a750116bccbd"},  // of 230 and 0
    {15, "bg", 610, 115, "3c00acba746d3882c41a90c19bc28326dea8ea073f952b3a3b37695b5ac21a10"},  // of 610 and 115
    {16, "hu", 386, 0, "8b772cdffe568f7992e093196078b39555e46e0c42c0f7ef25cb46adc2bea545"},  // of 386 and 0
};

TEST_F(SprTranslations, EveryLanguageGivesItsTable) {
  ASSERT_EQ(std::size(kLanguages), 16u);
  for (const TLanguageExpectation& l : kLanguages) {
    SCOPED_TRACE(l.Code);
    EXPECT_EQ(Lower(SprLanguageIdToCode(l.Id)), l.Code);
    EXPECT_EQ(EntryCount(std::string("lib_") + l.Code + ".txt", SprResLibraryCount - 1), l.LibraryEntries);
    EXPECT_EQ(EntryCount(std::string("prog_") + l.Code + ".txt", 122), l.ProgramEntries);
    std::string error;
    EXPECT_TRUE(SprCheckDataFile(std::string("lib_") + l.Code + ".txt", error)) << error;
    if (l.ProgramEntries > 0) {
      EXPECT_TRUE(SprCheckDataFile(std::string("prog_") + l.Code + ".txt", error)) << error;
    }
    SprSetLanguage(l.Id);
    ASSERT_EQ(SprResCount(), 1098);
    EXPECT_EQ(TableDigest(Snapshot()), l.TableSha256);
  }
}

TEST_F(SprTranslations, SwitchingThroughAllLanguagesLeavesNoEarlierText) {
  // Each language's table, built fresh after English.
  std::map<SprLanguageId, std::vector<std::string>> fresh;
  for (SprLanguageId id = 0; id <= 16; ++id) {
    SprSetLanguage(0);
    SprSetLanguage(id);
    fresh[id] = Snapshot();
  }
  // Switches up and down the list, and from the fullest fills (German,
  // French) to every other language: the second table never keeps a text of
  // the first.
  std::vector<std::pair<SprLanguageId, SprLanguageId>> switches;
  for (SprLanguageId b = 0; b <= 16; ++b) {
    for (SprLanguageId a : {1, 6, (b + 16) % 17, (b + 1) % 17})
      if (a != b) switches.emplace_back(a, b);
  }
  for (const auto& [a, b] : switches) {
    SprSetLanguage(a);
    SprSetLanguage(b);
    ASSERT_EQ(Snapshot(), fresh[b]) << a << " -> " << b;
  }
  SprSetLanguage(0);
  EXPECT_EQ(Snapshot(), fresh[0]);
  // Every language but English differs from English somewhere.
  for (SprLanguageId id = 1; id <= 16; ++id) EXPECT_NE(fresh[id], fresh[0]) << id;
}

// One text per language and entry, as the description of each fill gives it.
TEST_F(SprTranslations, GivenTextsAndForms) {
  const struct {
    SprLanguageId Id;
    int32_t Index;
    std::string Text;
  } cases[] = {
      // German: 318 is left English; the derived names follow entries 486/487.
      {1, 8, "Fehler"}, {1, 9, "Fehler"}, {1, 197, "OK"}, {1, 318, "Trailing Path Delimiter"},
      {1, 956, "Deutsch"}, {1, 958, "English (Englisch)"}, {1, 512, "Ziffern (0-9)"},
      {1, 741, "Möchten Sie die Änderungen an der Aktionsliste speichern?"},
      // Spanish
      {4, 8, "Error"}, {4, 9, "Errores"}, {4, 128, "Customized"}, {4, 366, "Executables"},
      {4, 959, "Español"}, {4, 956, "Deutsch (Alemán)"}, {4, 512, "Dígitos (0-9)"},
      {4, 53, "Desactivar todo "}, {4, 279, "Importar Lista de Archivos "},
      // French
      {6, 3, "Avertissement"}, {6, 8, "Erreur"}, {6, 625, "Style de Police "},
      {6, 973, " Supprimer les soulignements doubles"}, {6, 175, "Ce fichier n’a pas pu être créé"},
      {6, 956, "Deutsch (Allemand)"}, {6, 328, "Drive"},
      // Danish: partial; 254 holds the abbreviation, 550 and 956 use English sources.
      {2, 3, "Advarsel"}, {2, 254, "Str."}, {2, 4, "Show Warning"}, {2, 14, "Languages"},
      {2, 245, "Print dialog"}, {2, 292, "Open Containing Folder"},
      {2, 550, "Configure Columns..."}, {2, 956, "Deutsch (German)"}, {2, 958, "English"},
      // Brazilian Portuguese
      {3, 3, "Aviso"}, {3, 231, "Analisando..."}, {3, 18, "Refresh Preview"}, {3, 956, "Deutsch (German)"},
      // Italian
      {9, 3, "Attenzione"}, {9, 7, "Attenzione"}, {9, 10, "File"}, {9, 11, "File"},
      {9, 4, "Show Warning"}, {9, 729, "Action List"}, {9, 956, "Deutsch (Tedesco)"},
      {9, 804, "Impossibile modificare le impostazioni di avvio automatico.\nHai i permessi necessari?"},
      // Dutch
      {8, 3, "Waarschuwing"}, {8, 46, "Prepend"}, {8, 52, "Activate all"}, {8, 96, "Filter"},
      {8, 97, "Filter"}, {8, 956, "Deutsch (Duits)"}, {8, 976, "Creator"},
      // Russian
      {7, 3, "Предупреждение"}, {7, 4, "Show Warning"}, {7, 165, "Файл не найден."},
      {7, 777, "Associations with Files and Folders"}, {7, 961, "Русский"},
      {7, 956, "Deutsch (Немецкий)"},
      // Simplified Chinese
      {5, 1, "信息"}, {5, 8, "错误"}, {5, 9, "错误"}, {5, 374, "要删除这些文件吗?"},
      {5, 645, "插入位置 "}, {5, 73, "Undo last Change"}, {5, 75, "更改到:"},
      {5, 337, "If you click \"Yes\", the file will be stored without the affected characters."},
      {5, 975 + 97, "Georgic"},
      // Japanese
      {10, 1, "インフォメーション"}, {10, 8, "エラー"}, {10, 9, "エラー"}, {10, 4, "Show Warning"},
      {10, 197, "OK"}, {10, 75, "変更値"},
      // Serbian, Polish, Arabic, Korean, Bulgarian, Hungarian
      {11, 1, "Информација"}, {11, 957, "Ελληνικά (Грчки алфабет (или грчки језик))"},
      {12, 4, "Pokaż ostrzeżenie"}, {12, 5, "Uwaga"}, {12, 7, "Uwaga"}, {12, 214, "Import"},
      {13, 1, "التعليمات"}, {13, 437, "إستبدال علامات التشكيل / ä → ae"},
      {13, 657, "<Y> من <X> الصفحة"},
      {14, 1, "정보"}, {14, 2, "확인"}, {14, 197, "확인"}, {14, 9, "에러"}, {14, 4, "Show Warning"},
      {14, 958, "English"}, {14, 956, "Deutsch (German)"}, {14, 975, "Counter"},
      {15, 546, "[+]"}, {15, 8, "Грешка"}, {15, 956, "Deutsch (Немски)"},
      {16, 1, "Információk"}, {16, 9, "Errors"}, {16, 14, "Languages"}, {16, 956, "Deutsch (German)"},
      {16, 975, "Counter"},
  };
  for (const auto& c : cases) {
    SprSetLanguage(c.Id);
    EXPECT_EQ(SprRes(c.Index), c.Text) << "language " << c.Id << ", entry " << c.Index;
  }

  // Trailing and leading blanks, stored line breaks and colons.
  SprSetLanguage(1);
  EXPECT_EQ(SprRes(829).back(), ' ');
  EXPECT_EQ(SprRes(975 + 34).substr(SprRes(975 + 34).size() - 2), ": ");
  SprSetLanguage(12);
  EXPECT_NE(SprRes(344).find(".\n\n"), std::string::npos);
  SprSetLanguage(10);
  for (int32_t n : {175, 790}) EXPECT_TRUE(SprRes(n).ends_with("。")) << n;
  EXPECT_TRUE(SprRes(975 + 10).ends_with("："));
  SprSetLanguage(13);
  EXPECT_EQ(std::count(SprRes(975 + 34).begin(), SprRes(975 + 34).end(), '\n'), 2);
  EXPECT_TRUE(SprRes(975 + 34).ends_with(" "));
  EXPECT_EQ(SprRes(975 + 114).rfind("<a=" + SprMakerUrl(smuProgramEN) + ">", 0), 0u);
  SprSetLanguage(3);
  EXPECT_TRUE(SprRes(975 + 114).ends_with("</a>. "));
  // Program text 0 heads entries 120 and 121 even where entry 1 stays English.
  SprSetLanguage(8);
  EXPECT_EQ(SprRes(975 + 120), SprRes(975) + " " + SprRes(420));
  EXPECT_NE(SprRes(975), "Counter");
}

TEST_F(SprTranslations, LanguagePagesOfTheMaker) {
  const struct {
    SprLanguageId Id;
    TSprMakerUrl Contact, Support, Program;
  } cases[] = {
      {1, smuContactDE, smuSupportDE, smuProgramDE},
      {4, smuContactES, smuSupportES, smuProgramES},
      {6, smuContactFR, smuSupportFR, smuProgramFR},
      {7, smuContact, smuSupport, smuProgramEN},
      {9, smuContact, smuSupport, smuProgramEN},
  };
  for (const auto& c : cases) {
    SprSetLanguage(c.Id);
    const std::string contact = SprMakerUrl(c.Contact), support = SprMakerUrl(c.Support);
    EXPECT_TRUE(SprRes(877).ends_with("<a=" + contact + ">" + contact + "</a>.")) << c.Id;
    EXPECT_TRUE(SprRes(880).ends_with("<p2><a=" + support + ">" + support + "</a>")) << c.Id;
    const std::string program = SprMakerUrl(c.Program);
    EXPECT_NE(SprRes(975 + 114).find("<a=" + program + ">" + program + "</a>"), std::string::npos) << c.Id;
    // The author's name stays in Latin letters, except in Russian.
    EXPECT_NE(SprRes(877).find(c.Id == 7 ? "Квендрал" : "Quendral"), std::string::npos) << c.Id;
  }
  SprSetLanguage(1);
  EXPECT_NE(SprRes(878).find("<a=" + SprMakerUrl(smuPortalSoftwareDE) + ">" + SprMakerUrl(smuPortalDE) + "</a>"),
            std::string::npos);
  EXPECT_TRUE(SprRes(878).ends_with(" "));
  EXPECT_TRUE(SprRes(883).ends_with("\n" + SprMakerUrl(smuPortalZipHelpDE)));
  SprSetLanguage(4);  // Spanish keeps the English portal addresses
  EXPECT_NE(SprRes(878).find("<a=" + SprMakerUrl(smuPortalSoftware) + ">"), std::string::npos);
  EXPECT_TRUE(SprRes(883).ends_with("\n" + SprMakerUrl(smuPortalZipHelp)));
}

// Readers replace placeholders by name, so every translated entry must hold
// the placeholders, links and paragraph marks of its English entry.
std::multiset<std::string> Marks(const std::string& AText) {
  std::multiset<std::string> marks;
  for (const char* m : {"<X>", "<Y>", "<EXT>", "<E>", "<F>", "<C>", "<C1>", "<C2>", "%tab%", "<p2>", "<a=", "</a>"}) {
    for (size_t pos = AText.find(m); pos != std::string::npos; pos = AText.find(m, pos + 1)) marks.insert(m);
  }
  return marks;
}

TEST_F(SprTranslations, EveryTextKeepsTheMarksOfItsEnglishEntry) {
  SprSetLanguage(0);
  const std::vector<std::string> english = Snapshot();
  for (SprLanguageId id = 1; id <= 16; ++id) {
    SprSetLanguage(id);
    for (int32_t i = 1; i < SprResCount(); ++i) {
      const std::string& text = SprRes(i);
      EXPECT_FALSE(text.empty() && !english[i].empty()) << id << ": entry " << i;
      EXPECT_EQ(Marks(text), Marks(english[i])) << id << ": entry " << i;
      // Right-to-left text is stored without direction marks.
      for (const char* mark : {"\u200E", "\u200F", "\u061C", "\u202B", "\u202E", "\u2067"})
        EXPECT_EQ(text.find(mark), std::string::npos) << id << ": entry " << i;
    }
  }
}

// Korean and Hungarian have no program fill; Danish and four others leave the
// same 25 program texts English, Serbian 16 of them.
TEST_F(SprTranslations, ProgramTextsLeftEnglish) {
  SprSetLanguage(0);
  const std::vector<std::string> english = Snapshot();
  const std::vector<int32_t> setA = {3, 4, 5, 6, 7, 11, 12, 18, 19, 20, 22, 35, 36, 37, 38, 43, 47, 74, 75, 79, 80, 101, 107, 108, 109};
  for (SprLanguageId id : {2, 3, 5, 8, 13, 11}) {
    SprSetLanguage(id);
    int english_texts = 0;
    for (int32_t n = 0; n <= 114; ++n) english_texts += SprRes(975 + n) == english[975 + n];
    for (int32_t n : setA) {
      const bool leftInSerbian = n < 43 || n == 47;
      if (id != 11 || leftInSerbian) {
        EXPECT_EQ(SprRes(975 + n), english[975 + n]) << id << ": " << n;
      }
    }
    const int expected = id == 11 ? 16 : 25 + ((id == 3 || id == 5 || id == 8) ? 1 : 0);  // 97 or 1 stays English
    EXPECT_EQ(english_texts, expected) << id;
  }
  for (SprLanguageId id : {14, 16}) {
    SprSetLanguage(id);
    for (int32_t n = 0; n <= 114; ++n) EXPECT_EQ(SprRes(975 + n), english[975 + n]) << id << ": " << n;
  }
}

// The Counter's main button (entry 692) names the action in every language,
// in the same word the program's help text (program text 112) quotes; where a
// fill leaves the entry out it keeps the English verb.
TEST_F(SprTranslations, CountButtonIsTheActionTheHelpTextNames) {
  for (SprLanguageId id = 0; id <= 16; ++id) {
    SprSetLanguage(id);
    const std::string help = SprRes(975 + 112);
    const std::string caption = SprRes(692);
    const bool quoted = help.find("\"" + caption + "\"") != std::string::npos ||
                        help.find("「" + caption + "」") != std::string::npos;
    EXPECT_TRUE(quoted) << id << ": " << caption;
  }
}

// Words that were mistranslated: each row is a language, an entry and the
// text it must hold (program texts are 975 + their number).
TEST_F(SprTranslations, CorrectedWordings) {
  struct TRow {
    SprLanguageId Id;
    int32_t Index;
    const char* Text;
  };
  const TRow rows[] = {
      {1, 975 + 1, "Generator"},
      {4, 48, "Quitar"},
      {4, 55, "Quitar todos los archivos"},
      {4, 478, "Latino"},
      {4, 975 + 89, "Latino mayúsculas"},
      {4, 975 + 67, "Pares de 2 (bigramas)"},
      {7, 975 + 67, "Пары из 2 (биграммы)"},
      {7, 37, "Обновить"},
      {7, 401, "Среднее арифметическое"},
      {7, 850, "Зачем делать пожертвование?"},
      {13, 494, "مللي ثانية"},
      {10, 417, "文字"},
      {10, 819, "ありがとう"},
  };
  for (const TRow& r : rows) {
    SprSetLanguage(r.Id);
    EXPECT_EQ(SprRes(r.Index), r.Text) << r.Id << ": " << r.Index;
  }
  // Arabic "Notation" no longer repeats "Encoding".
  SprSetLanguage(13);
  EXPECT_EQ(SprRes(385).find(SprRes(314)), std::string::npos);
  // "Print" as an action (241) and as a thing (242) apart in every language
  // that tells them apart.
  const std::map<SprLanguageId, std::pair<std::string, std::string>> print = {
      {1, {"Drucken", "Druck"}},    {4, {"Imprimir", "Impresión"}}, {6, {"Imprimer", "Impression"}},
      {7, {"Печатать", "Печать"}}, {10, {"印刷する", "印刷"}},      {15, {"Отпечатай", "Печат"}},
  };
  for (const auto& [id, texts] : print) {
    SprSetLanguage(id);
    EXPECT_EQ(SprRes(241), texts.first) << id;
    EXPECT_EQ(SprRes(242), texts.second) << id;
  }
}

}  // namespace
