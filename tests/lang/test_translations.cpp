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
// digest of the whole table (1098 entries) after switching to it. Every
// library file holds the file-type captions 885-888; the files of the
// languages the program offers also hold 851 and 852.
struct TLanguageExpectation {
  SprLanguageId Id;
  const char* Code;
  int LibraryEntries;
  int ProgramEntries;
  const char* TableSha256;
};
const TLanguageExpectation kLanguages[] = {
    {1, "de", 881, 115, "dd2a0a9824e1a20099586ed569fce6abbae6eca59db6d510c0b1cc562bb2f278"},
    {2, "da", 518, 90, "1ae6d1d65cb335cc5515ea9647aab58b167c80e0bd886c91d85516da0f089f46"},
    {3, "ptbr", 653, 90, "6b00e41c08ab3c15427d2934605835fb9c6e7ab3fcba1cb11a6fa9d1284b36eb"},
    {4, "es", 878, 115, "af248be4aab59446b676c9f4efe842d737d7c22a224e0b1a51af6ac8b3897d28"},
    {5, "zhsimp", 852, 90, "ae0bb8c50eff359961bc017fc2fb3ed7b35553656a968cd0ff13489618b15835"},
    {6, "fr", 878, 115, "477d912d4765e6f5ed184fd3dd449123e3b1e182551bf3227079dc033c3a8758"},
    {7, "ru", 775, 115, "738177d2d5c60c1c61d0a31a42175ea3606079b68d68afd2f908567db333c916"},
    {8, "nl", 653, 90, "9a815768f330a27ca7258cdbbd7affd4f9550bc8697393f9d45956bbede2a8d5"},
    {9, "it", 755, 115, "820c7631475694464436af0eee5d49775620b6c76903536dd4589afcb5fcf055"},
    {10, "ja", 763, 115, "6bab0d113a67026c04b60e8679ced62396f0f2cb4753296495524165a4f6049c"},
    {11, "sr", 597, 99, "220bd8339a8bf4325b6c6134d7eb7e81035f218698f4558492b93dead8e9b83d"},
    {12, "pl", 814, 115, "a6322265f5f748016e83be6d938cc580f08f3d39695172d4b0dc81d32b472e09"},
    {13, "ar", 728, 90, "66495adbb0cf7e30579de35ff3ef8858874b8a933b7239373cc174be76206c44"},
    {14, "ko", 234, 0, "f4ec6468cdb79bacab39140b7795dbee6108d68134c421ecd74298500cd72a28"},
    {15, "bg", 616, 115, "e722534785ae7ee2fdcffb107d72e04a9ae474e2127c7101c50cb0d444459033"},
    {16, "hu", 390, 0, "810423e3368101ceef052428d142b58b08026d34e2c3b31842736e1b4dc4dc66"},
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
      {4, 53, "Desactivar todo"}, {4, 279, "Importar lista de archivos"},
      // French
      {6, 3, "Avertissement"}, {6, 8, "Erreur"}, {6, 625, "Style de police"},
      {6, 973, "Supprimer les soulignements doubles"}, {6, 175, "Ce fichier n’a pas pu être créé\u00A0:"},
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
      {7, 777, "Ассоциации с файлами и папками"}, {7, 961, "Русский"},
      {7, 956, "Deutsch (Немецкий)"},
      // Simplified Chinese
      {5, 1, "信息"}, {5, 8, "错误"}, {5, 9, "错误"}, {5, 374, "要删除这些文件吗?"},
      {5, 645, "插入位置 "}, {5, 73, "Undo last Change"}, {5, 75, "更改到:"},
      {5, 337, "If you click \"Yes\", the file will be stored without the affected characters."},
      {5, 975 + 97, "Georgic"},
      // Japanese
      {10, 1, "情報"}, {10, 8, "エラー"}, {10, 9, "エラー"}, {10, 4, "Show Warning"},
      {10, 197, "OK"}, {10, 75, "変更後："},
      // Serbian, Polish, Arabic, Korean, Bulgarian, Hungarian
      {11, 1, "Информација"}, {11, 957, "Ελληνικά (Грчки алфабет (или грчки језик))"},
      {12, 4, "Pokaż ostrzeżenie"}, {12, 5, "Uwaga"}, {12, 7, "Uwaga"}, {12, 214, "Import"},
      {13, 1, "معلومات"}, {13, 437, "استبدال علامات التشكيل / ä → ae"},
      {13, 657, "الصفحة <X> من <Y>"}, {13, 974, "الأحرف من <X> إلى <Y>"},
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
  EXPECT_EQ(std::count(SprRes(975 + 34).begin(), SprRes(975 + 34).end(), '\n'), 4);
  EXPECT_TRUE(SprRes(975 + 34).ends_with(" "));
  EXPECT_EQ(SprRes(975 + 114).rfind("<a=" + SprMakerUrl(smuProgramEN) + ">", 0), 0u);
  SprSetLanguage(3);
  EXPECT_TRUE(SprRes(975 + 114).ends_with("</a>. "));
  // Program text 0 heads entries 120 and 121 even where entry 1 stays English.
  SprSetLanguage(8);
  EXPECT_EQ(SprRes(975 + 120), SprRes(975) + " " + SprRes(420));
  EXPECT_NE(SprRes(975), "Counter");
  // Chinese and Japanese join them without a blank.
  SprSetLanguage(10);
  EXPECT_EQ(SprRes(975 + 120), "カウンター文字");
  SprSetLanguage(5);
  EXPECT_EQ(SprRes(975 + 121), SprRes(975) + SprRes(687));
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
                        help.find("「" + caption + "」") != std::string::npos ||
                        help.find("«" + caption + "»") != std::string::npos;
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
      // Third reading: meanings, forms and words left English.
      {13, 37, "تحديث"},
      {13, 204, "السؤال"},
      {13, 215, "استيراد"},
      {13, 218, "تصدير"},
      {13, 510, "عرض المللي ثانية"},
      {13, 565, "عدد الملفات المحددة حالياً في قائمة الملفات: <X>."},
      {6, 405, "Corrélation"},
      {6, 446, "Supprimer les espaces"},
      {6, 729, "Liste d’actions"},
      {1, 686, "Eingabe"},
      {1, 610, "Tabelle"},
      {1, 764, "Abtastrate"},
      {1, 775, "Systemintegration"},
      {1, 231, "Analyse läuft"},
      {1, 768, "<X> wird ausgelesen"},
      {4, 165, "No se encontró el archivo."},
      {4, 729, "Lista de acciones"},
      {7, 354, "Последний доступ"},
      {7, 975 + 31, "Используемые слоги"},
      {7, 975 + 97, "Грузинские буквы"},
      {10, 48, "リストから削除"},
      {10, 975 + 1, "ジェネレーター"},
      {10, 975 + 31, "使用する音節"},
      {10, 723, "任意の文字に加えて、フィールド「<X>」では[これらのプレースホルダー]も使用できます。"},
      {12, 692, "Policz"},
  };
  for (const TRow& r : rows) {
    SprSetLanguage(r.Id);
    EXPECT_EQ(SprRes(r.Index), r.Text) << r.Id << ": " << r.Index;
  }
  // German names the Creator's page by its tab, "Generator", everywhere.
  SprSetLanguage(1);
  for (int32_t n : {32, 33, 111}) {
    EXPECT_NE(SprRes(975 + n).find("Generator\""), std::string::npos) << n;
    EXPECT_EQ(SprRes(975 + n).find("Ersteller"), std::string::npos) << n;
  }
  // The information dialog's page (851/852) is translated in every language
  // the program offers; the file-type captions 885-888 exist in every one.
  SprSetLanguage(0);
  const std::string licence = SprRes(851), licenceShort = SprRes(852);
  for (SprLanguageId id = 1; id <= 16; ++id) {
    SprSetLanguage(id);
    if (id != 14 && id != 16) {
      EXPECT_NE(SprRes(851), licence) << id;
      EXPECT_NE(SprRes(852), licenceShort) << id;
    }
    for (int32_t n = 885; n <= 888; ++n) EXPECT_FALSE(SprRes(n).empty()) << id << ": " << n;
  }
  SprSetLanguage(0);
  EXPECT_EQ(SprRes(885), "Playlist");
  EXPECT_EQ(SprRes(888), "Source Codes");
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

namespace {

// The runs of line feeds of a text: "a\n\nb\nc" gives {2, 1}.
std::vector<int> LineBreakRuns(const std::string& AText) {
  std::vector<int> runs;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != '\n') continue;
    if (i == 0 || AText[i - 1] != '\n') runs.push_back(0);
    ++runs.back();
  }
  return runs;
}

// The placeholders whose order carries meaning, in the order of the stored
// text. Stored text is in reading order for every script, right-to-left
// Arabic included, so "<X>" before "<Y>" is what a reader meets first.
std::vector<std::string> OrderedPlaceholders(const std::string& AText) {
  std::vector<std::pair<size_t, std::string>> found;
  for (const char* m : {"<X>", "<Y>", "<C1>", "<C2>"})
    for (size_t pos = AText.find(m); pos != std::string::npos; pos = AText.find(m, pos + 1)) found.emplace_back(pos, m);
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (const auto& f : found) names.push_back(f.second);
  return names;
}

bool EndsWithAny(const std::string& AText, const std::vector<std::string>& AEnds) {
  for (const std::string& e : AEnds)
    if (AText.ends_with(e)) return true;
  return false;
}

}  // namespace

// Every language keeps the line breaks of each English entry, the order in
// which its placeholders are read, the colon that introduces what follows and
// the blank after it where a value is appended, and puts no blank at a line
// break or at the start where English has none. The table lists the entries
// whose own form differs from English and reads right in its language.
TEST_F(SprTranslations, EveryTextKeepsTheFormOfItsEnglishEntryInItsOwnLanguage) {
  enum TForm { fOrder, fBreaks };
  const struct {
    SprLanguageId Id;
    int32_t Index;
    TForm Form;
  } own[] = {
      {5, 170, fOrder},  // Chinese names the folder <Y> before the file <X>
      // Italian breaks these long texts into shorter lines
      {9, 804, fBreaks}, {9, 880, fBreaks}, {9, 881, fBreaks}, {9, 882, fBreaks}, {9, 883, fBreaks},
  };
  auto isOwn = [&own](SprLanguageId AId, int32_t AIndex, TForm AForm) {
    for (const auto& o : own)
      if (o.Id == AId && o.Index == AIndex && o.Form == AForm) return true;
    return false;
  };
  const std::string nbsp = "\u00A0";
  SprSetLanguage(0);
  const std::vector<std::string> english = Snapshot();
  int checked = 0;
  for (SprLanguageId id = 1; id <= 16; ++id) {
    SprSetLanguage(id);
    // The colon that ends a text in this language: French sets it off by a
    // non-breaking space, Chinese and Japanese write the full-width colon, and
    // Japanese may end an introducing sentence with its full stop.
    std::vector<std::string> colon = {":"};
    if (id == 6) colon = {"\u00A0:"};
    if (id == 5) colon = {":", "："};
    if (id == 10) colon = {"：", "。"};
    for (int32_t i = 1; i < SprResCount(); ++i) {
      const std::string& text = SprRes(i);
      const std::string& en = english[i];
      if (text == en) continue;
      ++checked;
      SCOPED_TRACE(testing::Message() << "language " << id << ", entry " << i << ": " << text);
      if (!isOwn(id, i, fBreaks)) {
        EXPECT_EQ(LineBreakRuns(text), LineBreakRuns(en));
      }
      if (!isOwn(id, i, fOrder)) {
        EXPECT_EQ(OrderedPlaceholders(text), OrderedPlaceholders(en));
      }
      EXPECT_EQ(text.find(" \n"), std::string::npos);
      EXPECT_EQ(text.find("\n "), std::string::npos);
      if (!en.starts_with(" ")) {
        EXPECT_FALSE(text.starts_with(" "));
      }
      if (en.ends_with(":")) {
        EXPECT_TRUE(EndsWithAny(text, colon));
      }
      // A value is appended after ": " (the missing positions, a file name).
      if (en.ends_with(": ")) {
        EXPECT_TRUE(text.ends_with(": ") || text.ends_with("："));
      }
      if (id == 6) {
        // French: a (non-breaking) space before ":", "?" and "!".
        for (size_t p = text.find_first_of(":?!"); p != std::string::npos; p = text.find_first_of(":?!", p + 1)) {
          const bool ends = p + 1 == text.size() || text[p + 1] == ' ' || text[p + 1] == '\n' || text[p + 1] == '"';
          if (ends) {
            EXPECT_TRUE(p >= 2 && text.substr(p - 2, 2) == nbsp) << "at " << p;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 9000);
}
