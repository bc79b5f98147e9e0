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

class SprTranslations : public testing::Test {
 protected:
  void SetUp() override {
    SprClearAddedTextDataFiles();
    ProgTextsInstallHook();
  }
  void TearDown() override { SprLanguageChangeHook = nullptr; }
};

// Per language: entries of its library file and of its program file, and the
// digest of the whole table (1098 entries) after switching to it. The files
// of the languages the program offers also hold 851 and 852.
struct TLanguageExpectation {
  SprLanguageId Id;
  const char* Code;
  int LibraryEntries;
  int ProgramEntries;
  const char* TableSha256;
};
const TLanguageExpectation kLanguages[] = {
    {1, "de", 877, 115, "0f96b3bd2177e7a530e07e6a0a26a4a5193a482b29eeae22c0676661b91b9254"},
    {2, "da", 514, 90, "3f9348291d6591aa0a7edf0d4ed416db4bfab7d6486f1f1905b440f69107de62"},
    {3, "ptbr", 649, 90, "6988b1eb353f22656e60dcdf52f0cce75f133dfabbc128f409c2e6c604b29a13"},
    {4, "es", 874, 115, "56a7f580dffd98d408a5ab7c2ce4aec9b5b2799d1f007d111993bc6ce39929d7"},
    {5, "zhsimp", 848, 90, "86d506a9b41c265d50afe7d0a6edd4ac9158c61538cb39f9bb578fcba755f482"},
    {6, "fr", 874, 115, "aec3cfd8f37d06c8ed927a7f554fe581d460fadd3f60c9ae8cf00009882b1766"},
    {7, "ru", 771, 115, "bff9035b4ffec54faa75d78a800cde9651fbde7bb50dc463f28b931f9c550538"},
    {8, "nl", 649, 90, "6e79ee2d991b19b15793a94bce45bbf82eb2e3e279aba9fc7030328715f497bb"},
    {9, "it", 751, 115, "39b4e2f330806e5b482f2183079999aeaba77ec0686589c14cf6ad9ccb660d2b"},
    {10, "ja", 759, 115, "868c14bf16038aa6c4be2a0d2c14c62d54aa2a6fcef3590aa5dc2c306d2a3254"},
    {11, "sr", 593, 99, "4dc906bee08a3c4e89fff7f0525c98162f8b33c1cb0cfcb490d3c80d71c2e6e8"},
    {12, "pl", 810, 115, "e73053e778acab108f6d7aadb9554ff6c37688e0d2adbb7d30bd5d580a9826e2"},
    {13, "ar", 724, 90, "e6a14713a12892834b431e3b49b0b3e7912de588ff7402bde5adc71c5b5cd4e7"},
    {14, "ko", 230, 0, "6c490ad0695e24f3c29f6f0bc20467dae20c037d004515d35647a750116bccbd"},
    {15, "bg", 612, 115, "bf8aaa1ca5a9558d81425af78d8ea1bb18ba325810c4bd7340a5d251cbb4c251"},
    {16, "hu", 386, 0, "8b772cdffe568f7992e093196078b39555e46e0c42c0f7ef25cb46adc2bea545"},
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

// Entry numbers written as in "4, 18-25, 46": each number or range of numbers.
std::vector<int32_t> Entries(const std::string& AList) {
  std::vector<int32_t> out;
  size_t i = 0;
  while (i < AList.size()) {
    if (AList[i] < '0' || AList[i] > '9') {
      ++i;
      continue;
    }
    size_t used = 0;
    const int32_t first = std::stoi(AList.substr(i), &used);
    i += used;
    int32_t last = first;
    if (i < AList.size() && AList[i] == '-') {
      last = std::stoi(AList.substr(i + 1), &used);
      i += 1 + used;
    }
    for (int32_t n = first; n <= last; ++n) out.push_back(n);
  }
  return out;
}

// Every text that a language's fill gives in so many words: the message
// captions, the entries whose blanks or punctuation differ from English, the
// language names the derived labels read, and the words each fill shares.
TEST_F(SprTranslations, QuotedTextsOfEachLanguage) {
  const struct {
    SprLanguageId Id;
    int32_t Index;
    std::string Text;
  } cases[] = {
      // German
      {1, 1, "Information"}, {1, 2, "Bestätigung"}, {1, 3, "Warnung"}, {1, 4, "Warnung anzeigen"}, {1, 5, "Hinweis"},
      {1, 6, "Benachrichtigung"}, {1, 7, "Achtung"}, {1, 8, "Fehler"}, {1, 9, "Fehler"},
      {1, 165, "Die Datei wurde nicht gefunden."}, {1, 709, "Ohne führende Nullen"},
      {1, 741, "Möchten Sie die Änderungen an der Aktionsliste speichern?"},
      {1, 742, "Möchten Sie die Aktionsliste speichern?"},
      {1, 825, "Lädt die gespeicherten Start-Einstellungen sofern vorhanden."},
      {1, 829, "Speichert die aktuellen Einstellungen als vom Programm verwaltetes Profil oder als externe Datei. "},
      // Spanish
      {4, 1, "Información"}, {4, 2, "Confirmación"}, {4, 3, "Advertencia"}, {4, 4, "Mostrar Advertencia"},
      {4, 5, "Nota"}, {4, 6, "Notificación"}, {4, 7, "Precaución"}, {4, 8, "Error"}, {4, 9, "Errores"},
      {4, 53, "Desactivar todo "}, {4, 165, "El archivo no se encontro."}, {4, 279, "Importar Lista de Archivos "},
      {4, 280, "Exportar Lista de Archivos "}, {4, 709, "Sin ceros a la izquierda"},
      {4, 741, "¿Quiere guardar los cambios en la Lista de Acciones?"},
      {4, 742, "¿Quiere guardar la Lista de Acciones?"},
      {4, 824, "Guarda la configuración actual como la configuración con la que el programa se inicia automáticamente. "},
      {4, 825, "Carga la configuración de inicio guardada si está disponible."},
      {4, 829, "Guarda la configuración actual como un perfil gestionado por el programa o como un archivo externo. "},
      {4, 968, "Eliminar espacios dobles "}, {4, 973, "Eliminar guiones bajos dobles "},
      // French
      {6, 1, "Information"}, {6, 2, "Confirmation"}, {6, 3, "Avertissement"}, {6, 4, "Afficher Avertissement"},
      {6, 5, "Note"}, {6, 6, "Notification"}, {6, 7, "Attention"}, {6, 8, "Erreur"}, {6, 9, "Erreurs"},
      {6, 165, "Le fichier n’a pas été trouvé."}, {6, 175, "Ce fichier n’a pas pu être créé"},
      {6, 176, "Ce répertoire n’a pas pu être créé"}, {6, 625, "Style de Police "}, {6, 709, "Sans zéros au début"},
      {6, 741, "Voulez-vous enregistrer les modifications sur la Liste d’Actions?"},
      {6, 742, "Voulez-vous enregistrer la Liste d’Actions?"},
      {6, 825, "Charge les paramètres de démarrage enregistrés si disponibles."},
      {6, 973, " Supprimer les soulignements doubles"},
      // Danish
      {2, 1, "Information"}, {2, 2, "Bekræftelse"}, {2, 3, "Advarsel"}, {2, 5, "Note"}, {2, 6, "Besked"},
      {2, 7, "OBS"}, {2, 8, "Fejl"}, {2, 9, "Fejlene"}, {2, 254, "Str."}, {2, 245, "Print dialog"},
      {2, 292, "Open Containing Folder"},
      {2, 825, "Indlæser de gemte opstartsindstillinger, hvis de er tilgængelige."},
      {2, 829, "Gemmer den aktuelle indstillinge som en profil, styret af programmet eller som en ekstern fil. "},
      // Brazilian Portuguese
      {3, 1, "Informação"}, {3, 2, "Confirmação"}, {3, 3, "Aviso"}, {3, 5, "Nota"}, {3, 6, "Notificação"},
      {3, 7, "Atenção"}, {3, 8, "Erro"}, {3, 9, "Erros"}, {3, 231, "Analisando..."}, {3, 709, "Sem zeros à esquerda"},
      {3, 825, "Carrega as configurações de inicialização salvas, se estiver disponível."},
      {3, 829, "Armazena as configurações atuais como um perfil gerido pelo programa arquivo externo. "},
      // Italian
      {9, 1, "Info"}, {9, 2, "Conferma"}, {9, 3, "Attenzione"}, {9, 5, "Nota"}, {9, 6, "Notifica"},
      {9, 7, "Attenzione"}, {9, 8, "Errore"}, {9, 9, "Errori"}, {9, 709, "Senza zeri iniziali"},
      {9, 804, "Impossibile modificare le impostazioni di avvio automatico.\nHai i permessi necessari?"},
      {9, 825, "Carica le impostazioni di avvio salvate, se disponibili."},
      // Dutch
      {8, 1, "Informatie"}, {8, 2, "Bevestiging"}, {8, 3, "Waarschuwing"}, {8, 5, "Aantekening"}, {8, 6, "Opmerking"},
      {8, 7, "Opgelet"}, {8, 8, "Fout"}, {8, 9, "Fouten"}, {8, 709, "Zonder voorloopnullen"},
      {8, 825, "Laadt de opgeslagen opstart-instellingen indien aanwezig."},
      // Russian
      {7, 1, "Информация"}, {7, 2, "Подтверждение"}, {7, 3, "Предупреждение"}, {7, 5, "Примечание"},
      {7, 6, "Уведомление"}, {7, 7, "Предостережение"}, {7, 8, "Ошибка"}, {7, 9, "Ошибки"},
      {7, 165, "Файл не найден."}, {7, 709, "Без ведущих нулей"},
      {7, 825, "Загружает сохраненные параметры при их наличии."},
      // Simplified Chinese
      {5, 1, "信息"}, {5, 2, "确认"}, {5, 3, "警告"}, {5, 4, "显示警告"}, {5, 5, "注意"}, {5, 6, "通知"}, {5, 7, "慎重"},
      {5, 8, "错误"}, {5, 9, "错误"}, {5, 645, "插入位置 "}, {5, 75, "更改到:"}, {5, 822, "帮助翻译本软件到您的语言:"},
      // Japanese
      {10, 1, "インフォメーション"}, {10, 2, "確認"}, {10, 3, "警告"}, {10, 5, "備考"}, {10, 6, "お知らせ"}, {10, 7, "注意"},
      {10, 8, "エラー"}, {10, 9, "エラー"}, {10, 75, "変更値"}, {10, 197, "OK"},
      // Serbian
      {11, 1, "Информација"}, {11, 2, "Потврда"}, {11, 3, "Упозорење"}, {11, 5, "Запис"}, {11, 8, "Грешка"},
      {11, 479, "Грчки алфабет (или грчки језик)"}, {11, 486, "Енглески"}, {11, 487, "Немачки"},
      {11, 488, "Француски"}, {11, 489, "Шпански"}, {11, 490, "Руски"},
      // Polish
      {12, 1, "Informacja"}, {12, 2, "Potwierdzenie"}, {12, 3, "Ostrzeżenie"}, {12, 5, "Uwaga"}, {12, 8, "Błąd"},
      {12, 479, "Greka"}, {12, 486, "Angielski"}, {12, 487, "Niemiecki"}, {12, 488, "Francuski"},
      {12, 489, "Hiszpański"}, {12, 490, "Rosyjski"},
      // Arabic
      {13, 1, "التعليمات"}, {13, 2, "تأكيد"}, {13, 3, "تحذير"}, {13, 5, "ملاحظة"}, {13, 8, "خطأ"},
      {13, 479, "اللغة اليونانية"}, {13, 486, "اللغة الإنجليزية"}, {13, 487, "اللغة الألمانية"},
      {13, 488, "اللغة الفرنسية"}, {13, 489, "اللغة الإسبانية"}, {13, 490, "اللغة الروسية"},
      // Korean
      {14, 1, "정보"}, {14, 2, "확인"}, {14, 3, "경고"}, {14, 5, "노트"}, {14, 8, "에러"},
      // Bulgarian
      {15, 1, "Информация"}, {15, 2, "Потвърждение"}, {15, 3, "Внимание"}, {15, 5, "Бележка"}, {15, 8, "Грешка"},
      {15, 479, "Гръцки"}, {15, 486, "Английски"}, {15, 487, "Немски"}, {15, 488, "Френски"}, {15, 489, "Испански"},
      {15, 490, "Руски"},
      // Hungarian
      {16, 1, "Információk"}, {16, 2, "Megerősítés"}, {16, 3, "Figyelmeztetés"}, {16, 5, "Jegyzet"}, {16, 8, "Hiba"},
      // More of the texts named one by one
      {5, 374, "要删除这些文件吗?"}, {9, 10, "File"}, {9, 11, "File"}, {12, 197, "OK"}, {12, 214, "Import"},
      {12, 7, "Uwaga"}, {13, 437, "إستبدال علامات التشكيل / ä → ae"}, {14, 9, "에러"}, {14, 197, "확인"},
      {15, 546, "[+]"}, {10, 4, "Show Warning"}, {2, 4, "Show Warning"}, {3, 4, "Show Warning"},
      {7, 777, "Associations with Files and Folders"}, {1, 318, "Trailing Path Delimiter"},
      {4, 128, "Customized"}, {4, 318, "Trailing Path Delimiter"}, {4, 328, "Drive"}, {4, 366, "Executables"},
      {6, 128, "Customized"}, {6, 318, "Trailing Path Delimiter"}, {6, 328, "Drive"}, {6, 366, "Executables"},
      {1, 197, "OK"}, {2, 14, "Languages"}, {3, 18, "Refresh Preview"}, {8, 46, "Prepend"}, {8, 52, "Activate all"},
      {8, 53, "Deactivate all"}, {8, 96, "Filter"}, {8, 97, "Filter"}, {9, 4, "Show Warning"}, {7, 4, "Show Warning"},
      {12, 4, "Pokaż ostrzeżenie"}, {14, 4, "Show Warning"}, {16, 9, "Errors"}, {16, 14, "Languages"},
      {10, 723, "任意の文字に加えて、フィールド<X>では[これらのプレースホルダー]も使用できます。"},
      {10, 724, "任意の文字に加えて、フィールド<X>と<Y>では[これらのプレースホルダー]も使用できます。"},
      // Derived labels: the native name alone where the interface language's
      // name equals it, else with that name in parentheses; suffixes as in English.
      {1, 956, "Deutsch"}, {1, 958, "English (Englisch)"}, {1, 512, "Ziffern (0-9)"},
      {4, 959, "Español"}, {4, 956, "Deutsch (Alemán)"}, {4, 512, "Dígitos (0-9)"},
      {6, 956, "Deutsch (Allemand)"}, {2, 550, "Configure Columns..."}, {2, 956, "Deutsch (German)"},
      {2, 958, "English"}, {3, 956, "Deutsch (German)"}, {3, 958, "English"}, {9, 956, "Deutsch (Tedesco)"},
      {8, 956, "Deutsch (Duits)"}, {7, 961, "Русский"}, {7, 956, "Deutsch (Немецкий)"},
      {11, 957, "Ελληνικά (Грчки алфабет (или грчки језик))"}, {14, 958, "English"}, {14, 956, "Deutsch (German)"},
      {15, 956, "Deutsch (Немски)"}, {16, 956, "Deutsch (German)"},
      // Program texts (975 + n) that stay English
      {8, 975 + 1, "Creator"}, {3, 975 + 97, "Georgic"}, {5, 975 + 97, "Georgic"}, {14, 975, "Counter"},
      {16, 975, "Counter"},
  };
  for (const auto& c : cases) {
    SprSetLanguage(c.Id);
    EXPECT_EQ(SprRes(c.Index), c.Text) << "language " << c.Id << ", entry " << c.Index;
  }

  // Forms given without the whole text.
  SprSetLanguage(12);
  EXPECT_NE(SprRes(344).find(".\n\n"), std::string::npos);
  SprSetLanguage(15);
  for (int32_t n : {372, 540, 545, 547}) EXPECT_NE(SprRes(n).find("[+]"), std::string::npos) << n;
  SprSetLanguage(5);
  for (int32_t n : {158, 169, 172, 175, 176, 178, 179, 180, 181, 183, 718, 790}) {
    EXPECT_TRUE(SprRes(n).ends_with("：")) << n;
  }
  for (int32_t n : {165, 709, 741, 742, 825}) EXPECT_FALSE(SprRes(n).ends_with(" ")) << n;
  SprSetLanguage(10);
  for (int32_t n : {169, 172, 822}) EXPECT_TRUE(SprRes(n).ends_with("：")) << n;
  for (int32_t n : {175, 176, 178, 179, 180, 181, 183, 718, 790}) {
    EXPECT_TRUE(SprRes(n).ends_with("。")) << n;
    EXPECT_EQ(SprRes(n).find(':'), std::string::npos) << n;
    EXPECT_EQ(SprRes(n).find("："), std::string::npos) << n;
  }
  for (int32_t n : {165, 709, 825}) EXPECT_FALSE(SprRes(n).ends_with(" ")) << n;
  SprSetLanguage(8);
  // Dutch 883: a blank before each run of line breaks, the second and third
  // paragraphs begin with one, the address line does not.
  EXPECT_EQ(LineBreakRuns(SprRes(883)), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(SprRes(883).find(" \n\n "), SprRes(883).find("\n\n") - 1);
  EXPECT_NE(SprRes(883).rfind(" \n\n "), SprRes(883).find(" \n\n "));
  EXPECT_NE(SprRes(883).find(" \n" + SprMakerUrl(smuPortalZipHelp)), std::string::npos);
  for (int32_t n : {709, 825}) EXPECT_FALSE(SprRes(n).ends_with(" ")) << n;
  SprSetLanguage(9);
  EXPECT_EQ(LineBreakRuns(SprRes(880)), (std::vector<int>{1, 1}));
  EXPECT_EQ(LineBreakRuns(SprRes(881)), (std::vector<int>{1}));
  EXPECT_EQ(LineBreakRuns(SprRes(882)), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(LineBreakRuns(SprRes(883)), (std::vector<int>{1, 2, 2, 1}));
  EXPECT_NE(SprRes(880).find(" <p2>"), std::string::npos);
  EXPECT_NE(SprRes(882).find(":<p2>"), std::string::npos);
}

// The entries a fill writes with its English text, and those it leaves to
// the English base, read English in that language.
TEST_F(SprTranslations, EnglishTextsWhereALanguageKeepsThem) {
  const struct {
    SprLanguageId Id;
    const char* Entries;
  } cases[] = {
      // Written with the English text unchanged
      {1, "1, 25, 96, 197, 214, 217, 249, 255, 313, 331, 351, 460, 485, 498, 525, 593, 601, 602, 610, 611, 644, 684, "
          "686, 747, 752, 758, 759, 762, 764, 769, 770, 775, 776, 815, 816, 818"},
      {4, "8, 15, 25, 197, 199, 390, 460, 635, 680, 696, 752, 815, 849"},
      {6, "1, 2, 5, 6, 25, 27, 29, 74, 120, 197, 226, 250, 313, 317, 350, 385, 389, 390, 396, 402, 404, 405, 460, 498, "
          "499, 608, 609, 612, 613, 614, 615, 624, 644, 654, 655, 660, 661, 667, 726, 727, 752, 758, 762, 814"},
      {2, "1, 5, 96, 116, 197, 241, 242, 243, 250, 255, 313, 365, 390, 391, 619, 638, 639, 644, 651, 684, 686, 758, "
          "762, 769, 770, 775, 776, 799, 801, 815, 818"},
      {3, "197, 255, 331, 390, 416, 476-480, 486-490, 493, 601, 602, 626, 684, 705, 706, 719, 720, 815, 818, 849"},
      {9, "10, 197, 199, 331, 619, 686, 687, 752, 758, 769, 815, 818"},
      {8, "96, 97, 130, 197, 214, 217, 243, 250, 255, 399, 417, 418, 504, 511, 608, 619, 680, 758, 762, 769, 770, 792, "
          "815, 818"},
      {7, "197, 777"},
      {5, "337, 338"},
      {10, "197"},
      // Left English
      {1, "318"},
      {4, "128, 318, 328, 366"},
      {6, "128, 318, 328, 366"},
      {2, "4, 14, 18-26, 35, 46, 50, 52-53, 55, 57-58, 60-66, 70, 72-74, 76-84, 89-90, 94-95, 98, 101-102, 104-111, "
          "117-119, 122-125, 128, 133, 138-162, 165, 168, 170, 196, 202-204, 206, 208, 211-212, 214-216, 221, 223-225, "
          "228-229, 234, 247-248, 251-252, 256, 258-262, 264, 270-273, 275-280, 289-290, 293-304, 306-310, 312, 315, "
          "318-328, 331-346, 349-351, 359, 361, 363, 366-367, 373-374, 377-378, 385, 389, 396, 411, 415-416, 421-423, "
          "426, 446-453, 456-462, 464-466, 476-493, 510-511, 525, 530-534, 549, 551, 561-568, 577-580, 596-597, "
          "601-602, 623, 625, 646, 658, 663, 666-667, 671, 674-680, 683, 694-699, 701, 705-709, 715-716, 719-724, "
          "726-751, 760, 763-767, 771-774, 794-796, 807-808, 816, 826, 836, 855, 858, 864, 866-868, 871-875, 964-974"},
      {3, "4, 18-25, 46, 52-53, 60-63, 70, 72-73, 78-84, 89-90, 95, 98, 101, 104-109, 117-119, 124-125, 128, 133, 141, "
          "143, 145-156, 158, 162, 165, 170, 196, 206, 212, 216, 223-225, 229, 234, 251-252, 258-262, 270-273, "
          "275-280, 303-304, 306-307, 312, 318, 321, 326-328, 332-346, 349, 351, 359, 361, 363, 366, 377-378, 389, "
          "411, 422-423, 426, 446-453, 456-462, 464-466, 481-485, 491, 510, 531, 534, 561, 563-564, 577, 579-580, "
          "597, 623, 625, 646, 683, 694-699, 708, 715-716, 722-724, 726, 728-751, 760, 794, 807-808, 816, 836, 855, "
          "858, 864, 866-868, 871-875, 964-974"},
      {9, "4, 18-25, 62-63, 70, 78-84, 89-90, 94-95, 104-109, 117, 128, 133, 141, 143, 145-156, 158, 162, 165, 196, "
          "216, 229, 234, 258-259, 262, 271, 341-346, 351, 377-378, 389, 446-450, 456-462, 481-485, 491, 534, 579, "
          "602, 623, 646, 683, 715-716, 726, 728-751, 816, 836, 964-967, 969-971"},
      {8, "4, 18-25, 46, 52-53, 60-63, 70, 72-73, 78-84, 89-90, 95, 98, 101, 104-109, 117-119, 124-125, 128, 133, 141, "
          "143, 145-156, 158, 162, 165, 170, 196, 206, 212, 216, 223-225, 229, 234, 251-252, 258-262, 270-273, "
          "275-280, 303-304, 306-307, 312, 318, 321, 326-328, 332-346, 349, 351, 359, 361, 363, 366, 377-378, 389, "
          "411, 422-423, 426, 446-453, 456-462, 464-466, 481-485, 491, 510, 531, 534, 561, 563-564, 577, 579-580, "
          "597, 623, 625, 646, 683, 694-699, 708, 715-716, 722-724, 726, 728-751, 760, 794, 807-808, 816, 836, 855, "
          "858, 864, 866-868, 871-875, 964-974"},
      {7, "4, 18-25, 46, 62-63, 70, 78-84, 98, 107-109, 117-119, 128, 141, 143, 146-156, 158, 206, 216, 223-225, 234, "
          "262, 272, 341-346, 351, 389, 426, 451-453, 456-462, 481, 483-485, 491, 531, 579, 597, 623, 646, 683, "
          "694-699, 715-716, 723-724, 728, 732, 735, 737-742, 816, 836, 855, 966-967, 969-971"},
      {5, "73, 78, 84, 98, 105, 107, 119, 212, 224-225, 234, 262, 272, 318, 351, 411, 426, 597, 694-699, 723-724, 836, "
          "855, 972-973"},
      {10, "4, 18-25, 46, 62-63, 70, 78-84, 89-90, 98, 104, 106-109, 117-119, 128, 141, 143, 146-156, 158, 162, 206, "
           "216, 223-225, 234, 262, 272, 341-346, 351, 377-378, 389, 426, 446-453, 456-462, 481, 483-485, 491, 531, "
           "579, 597, 623, 646, 683, 694-699, 715-716, 728, 732, 735-742, 816, 836, 964-967, 969-971"},
      {12, "18-24, 62-63, 70, 79-84, 95, 105, 107-109, 117, 128, 141, 143, 158, 165, 216, 234, 271, 346, 481-485, 491, "
           "579, 623, 646, 683, 715-716, 728, 732, 735, 737-743, 747-751, 816, 836, 969-971"},
      {13, "4, 18-24, 52-53, 61-63, 72-73, 79-84, 95, 98, 101, 108-109, 117-119, 124-125, 128, 141, 146-156, 158, 165, "
           "170, 196, 212, 223-225, 229, 234, 251-252, 258-259, 271-272, 277-278, 303-304, 312, 321, 332-346, 349, "
           "411, 422-423, 426, 451-453, 456-462, 482-485, 491, 531, 534, 563-564, 577, 579-580, 597, 623, 625, 646, "
           "683, 694-699, 708, 723-724, 728, 732, 735-743, 747-751, 794, 816, 836, 855, 858, 860, 866-867, 874-875, "
           "971"},
  };
  SprSetLanguage(0);
  const std::vector<std::string> english = Snapshot();
  int checked = 0;
  for (const auto& c : cases) {
    SprSetLanguage(c.Id);
    for (int32_t n : Entries(c.Entries)) {
      EXPECT_EQ(SprRes(n), english[static_cast<size_t>(n)]) << "language " << c.Id << ", entry " << n;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 1618);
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

// The languages' own fills by name, in the order of their numbers: the
// library fill over the English base gives the library entries the switch to
// that number gives, and the program fill writes exactly the program texts
// its language translates (all 115, set A or set B; Korean and Hungarian
// have none).
TEST_F(SprTranslations, EachLanguagesNamedFillsGiveItsTable) {
  std::set<int32_t> all, setA, setB;
  for (int32_t n = 0; n <= 114; ++n) all.insert(n);
  const std::vector<std::pair<int32_t, int32_t>> rangesA = {{0, 2},   {8, 10},  {13, 17},  {21, 21},   {23, 34},
                                                            {39, 42}, {44, 46}, {48, 73},  {76, 78},   {81, 100},
                                                            {102, 106}, {110, 114}};
  const std::vector<std::pair<int32_t, int32_t>> rangesB = {{0, 2},   {8, 10},  {13, 17}, {21, 21},
                                                            {23, 34}, {39, 46}, {48, 114}};
  for (auto [a, b] : rangesA)
    for (int32_t n = a; n <= b; ++n) setA.insert(n);
  for (auto [a, b] : rangesB)
    for (int32_t n = a; n <= b; ++n) setB.insert(n);
  ASSERT_EQ(setA.size(), 90u);
  ASSERT_EQ(setB.size(), 99u);

  const struct {
    SprLanguageId Id;
    void (*Library)();
    void (*Program)(int32_t);
    const std::set<int32_t>* Written;
  } rows[] = {
      {1, SprResFillDE, ProgTextsFillDE, &all},        {2, SprResFillDA, ProgTextsFillDA, &setA},
      {3, SprResFillPTBR, ProgTextsFillPTBR, &setA},    {4, SprResFillES, ProgTextsFillES, &all},
      {5, SprResFillZHSIMP, ProgTextsFillZHSIMP, &setA}, {6, SprResFillFR, ProgTextsFillFR, &all},
      {7, SprResFillRU, ProgTextsFillRU, &all},        {8, SprResFillNL, ProgTextsFillNL, &setA},
      {9, SprResFillIT, ProgTextsFillIT, &all},        {10, SprResFillJA, ProgTextsFillJA, &all},
      {11, SprResFillSR, ProgTextsFillSR, &setB},      {12, SprResFillPL, ProgTextsFillPL, &all},
      {13, SprResFillAR, ProgTextsFillAR, &setA},      {14, SprResFillKO, nullptr, nullptr},
      {15, SprResFillBG, ProgTextsFillBG, &all},       {16, SprResFillHU, nullptr, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Id);
    SprSetLanguage(r.Id);
    const std::vector<std::string> switched = Snapshot();
    SprSetLanguage(0);
    r.Library();
    SprResFillDerived();
    for (int32_t i = 0; i < SprResLibraryCount; ++i) EXPECT_EQ(SprRes(i), switched[size_t(i)]) << i;
    if (!r.Program) continue;
    for (int32_t n = 0; n <= 114; ++n) SprResSet(SprResProgBase + n, "");
    r.Program(SprResProgBase);
    std::set<int32_t> written;
    for (int32_t n = 0; n <= 114; ++n)
      if (!SprRes(SprResProgBase + n).empty()) {
        written.insert(n);
        EXPECT_EQ(SprRes(SprResProgBase + n), switched[size_t(SprResProgBase + n)]) << n;
      }
    EXPECT_EQ(written, *r.Written);
  }
  SprSetLanguage(0);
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
      // Third reading: meanings.
      {13, 37, "تحديث"},
      {13, 204, "السؤال"},
      {13, 215, "استيراد"},
      {13, 218, "تصدير"},
      {13, 510, "عرض المللي ثانية"},
      {13, 565, "عدد الملفات المحددة حالياً في قائمة الملفات: <X>."},
      {6, 446, "Supprimer les espaces"},
      {1, 231, "Analyse läuft"},
      {1, 768, "<X> wird ausgelesen"},
      {7, 354, "Последний доступ"},
      {7, 975 + 31, "Используемые слоги"},
      {7, 975 + 97, "Грузинские буквы"},
      {10, 48, "リストから削除"},
      {10, 975 + 1, "ジェネレーター"},
      {10, 975 + 31, "使用する音節"},
      {12, 692, "Policz"},
      // Arabic page and character-range texts name <X> before <Y> in reading
      // order ("page 1 of 5"), so that a reader that replaces them by name
      // does not show "page 5 of 1".
      {13, 657, "الصفحة <X> من <Y>"},
      {13, 974, "الأحرف من <X> إلى <Y>"},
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
  // the program offers. The table has no entries for file-type captions of
  // its own (885-888 stay empty): the file list names playlists and source
  // code in one wording for every language.
  SprSetLanguage(0);
  const std::string licence = SprRes(851), licenceShort = SprRes(852);
  for (SprLanguageId id = 0; id <= 16; ++id) {
    SprSetLanguage(id);
    if (id != 0 && id != 14 && id != 16) {
      EXPECT_NE(SprRes(851), licence) << id;
      EXPECT_NE(SprRes(852), licenceShort) << id;
    }
    for (int32_t n = 885; n <= 888; ++n) EXPECT_EQ(SprRes(n), "") << id << ": " << n;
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

// The program texts in the forms each translation gives them: where a
// colon, a blank or a paragraph break differs from the English text, and
// the entries built from other entries.
TEST_F(SprTranslations, ProgramTextFormsOfEachLanguage) {
  enum TCheck { cEndsWith, cNotEndsWith, cStartsWith, cContains, cLacks };
  const struct {
    SprLanguageId Id;
    int32_t Text;  // program text number
    TCheck Check;
    std::string Arg;
  } cases[] = {
      // 10: Arabic without the colon, Japanese with the full-width colon
      {13, 10, cNotEndsWith, ":"}, {10, 10, cEndsWith, "："},
      // 32 and 33: Arabic begins and ends with a blank; French and Dutch set
      // the paragraph break off by a blank on each side; Japanese 33 has a
      // blank before it.
      {13, 32, cStartsWith, " "}, {13, 32, cEndsWith, " "}, {13, 33, cStartsWith, " "}, {13, 33, cEndsWith, " "},
      {6, 32, cContains, " \n\n "}, {8, 32, cContains, " \n\n "}, {6, 33, cContains, " \n\n "},
      {8, 33, cContains, " \n\n "}, {10, 33, cContains, "。 \n\n"},
      // 34: German, Spanish and Chinese end like English ("…: "); nine
      // languages end with the colon and no blank, Japanese with "："; the
      // Arabic text has two paragraphs and no closing label.
      {1, 34, cEndsWith, ": "}, {4, 34, cEndsWith, ": "}, {5, 34, cEndsWith, ": "},
      {6, 34, cEndsWith, "s:"}, {2, 34, cEndsWith, "r:"}, {3, 34, cEndsWith, "s:"}, {9, 34, cEndsWith, "i:"},
      {8, 34, cEndsWith, "s:"}, {7, 34, cEndsWith, "и:"}, {11, 34, cEndsWith, "у:"}, {12, 34, cEndsWith, "e:"},
      {15, 34, cEndsWith, "и:"}, {10, 34, cEndsWith, "置："}, {13, 34, cEndsWith, ". "}, {13, 34, cLacks, ":"},
      {6, 34, cContains, ".\n\n A"}, {8, 34, cContains, " \n\n Voeg"}, {8, 34, cContains, " \n\n Ontbrekende"},
      {10, 34, cContains, "。 \n\n"},
      // 64, 83, 84: Japanese ends with the full stop "。", Arabic without a colon
      {10, 64, cEndsWith, "。"}, {10, 83, cEndsWith, "。"}, {10, 84, cEndsWith, "。"},
      {13, 64, cNotEndsWith, ":"}, {13, 83, cNotEndsWith, ":"}, {13, 84, cNotEndsWith, ":"},
      {13, 85, cNotEndsWith, ":"},
      // 103: Spanish begins with a blank; 112: German ends with one
      {4, 103, cStartsWith, " "}, {1, 112, cEndsWith, " "},
      // 110: the maker's name in Latin letters; 111: Chinese breaks the line
      // before the English form of a syllable-list line
      {7, 110, cContains, "Quendral"}, {10, 110, cContains, "Quendral"}, {13, 110, cContains, "Quendral"},
      {5, 111, cContains, "<br>"}, {5, 111, cContains, "\"frequency - space - syllable\""},
      // 114: Simplified Chinese closes with "。", Brazilian Portuguese with a blank
      {5, 114, cEndsWith, "</a>。"}, {3, 114, cEndsWith, "</a>. "}, {13, 114, cStartsWith, "<a="},
      {10, 114, cNotEndsWith, "</a>。"}, {1, 114, cEndsWith, "</a>."},
  };
  for (const auto& c : cases) {
    SprSetLanguage(c.Id);
    const std::string& t = SprRes(SprResProgBase + c.Text);
    SCOPED_TRACE(testing::Message() << "language " << c.Id << ", program text " << c.Text << ": " << t);
    switch (c.Check) {
      case cEndsWith: EXPECT_TRUE(t.ends_with(c.Arg)); break;
      case cNotEndsWith: EXPECT_FALSE(t.ends_with(c.Arg)); break;
      case cStartsWith: EXPECT_TRUE(t.starts_with(c.Arg)); break;
      case cContains: EXPECT_NE(t.find(c.Arg), std::string::npos); break;
      case cLacks: EXPECT_EQ(t.find(c.Arg), std::string::npos); break;
    }
  }
  // The Arabic 34 has one paragraph break; the others keep English's two.
  SprSetLanguage(13);
  EXPECT_EQ(LineBreakRuns(SprRes(SprResProgBase + 34)), (std::vector<int>{2}));
  // 113 ends without the English closing blank in every translation.
  for (SprLanguageId id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}) {
    SprSetLanguage(id);
    EXPECT_FALSE(SprRes(SprResProgBase + 113).ends_with(" ")) << id;
  }

  // Derived: program text 0 and a library word joined by one blank in every
  // language (Chinese and Japanese too), and the help line with ": ".
  SprSetLanguage(10);
  EXPECT_EQ(SprRes(SprResProgBase + 120), "カウンター 文字");
  for (SprLanguageId id = 0; id <= 16; ++id) {
    SprSetLanguage(id);
    SCOPED_TRACE(id);
    const std::string counter = SprRes(SprResProgBase);
    EXPECT_EQ(SprRes(SprResProgBase + 120), counter + " " + SprRes(420));
    EXPECT_EQ(SprRes(SprResProgBase + 121), counter + " " + SprRes(687));
    EXPECT_EQ(SprRes(SprResProgBase + 116), SprRes(418) + ", " + SprRes(408));
    const std::string& help = SprRes(SprResProgBase + 122);
    EXPECT_EQ(help.rfind(SprRes(853) + ": ", 0), 0u) << help;
  }
  // Dutch translates program text 0 although entry 1 stays English.
  SprSetLanguage(8);
  EXPECT_NE(SprRes(SprResProgBase), "Counter");
  EXPECT_EQ(SprRes(SprResProgBase + 121), SprRes(SprResProgBase) + " " + SprRes(687));
}

// Every language keeps the line breaks of each English entry, the order in
// which its placeholders are read, the colon that introduces what follows and
// the blank after it where a value is appended, and puts no blank at a line
// break or at the start where English has none, except where a language's
// own form is given below. French sets no blank before ":" or "?".
TEST_F(SprTranslations, EveryTextKeepsTheFormOfItsEnglishEntryInItsOwnLanguage) {
  enum TForm { fOrder, fBreaks, fBlankAtBreak, fLeadingBlank, fEnding };
  const int32_t P = SprResProgBase;
  const struct {
    SprLanguageId Id;
    int32_t Index;
    TForm Form;
  } own[] = {
      {5, 170, fOrder},  // Chinese names the folder <Y> before the file <X>
      // Italian breaks these long texts into shorter lines
      {9, 804, fBreaks}, {9, 880, fBreaks}, {9, 881, fBreaks}, {9, 882, fBreaks}, {9, 883, fBreaks},
      // Dutch sets the paragraph breaks of 883 off by blanks
      {8, 883, fBlankAtBreak},
      // French 973 and Arabic program texts 32 and 33 begin with a blank, the
      // Spanish program text 103 too
      {6, 973, fLeadingBlank}, {13, P + 32, fLeadingBlank}, {13, P + 33, fLeadingBlank}, {4, P + 103, fLeadingBlank},
      // Blanks at the paragraph breaks of program texts 32-34
      {6, P + 32, fBlankAtBreak}, {6, P + 33, fBlankAtBreak}, {6, P + 34, fBlankAtBreak},
      {8, P + 32, fBlankAtBreak}, {8, P + 33, fBlankAtBreak}, {8, P + 34, fBlankAtBreak},
      {10, P + 33, fBlankAtBreak}, {10, P + 34, fBlankAtBreak},
      // Arabic 34: one paragraph break, no closing label
      {13, P + 34, fBreaks}, {13, P + 34, fEnding},
      // Texts without the closing colon of English
      {6, 175, fEnding}, {6, 176, fEnding}, {10, 75, fEnding},
      {13, P + 10, fEnding}, {13, P + 64, fEnding}, {13, P + 83, fEnding}, {13, P + 84, fEnding}, {13, P + 85, fEnding},
      // Program text 34 ends with the colon and no blank
      {6, P + 34, fEnding}, {2, P + 34, fEnding}, {3, P + 34, fEnding}, {9, P + 34, fEnding}, {8, P + 34, fEnding},
      {7, P + 34, fEnding}, {11, P + 34, fEnding}, {12, P + 34, fEnding}, {15, P + 34, fEnding},
  };
  auto isOwn = [&own](SprLanguageId AId, int32_t AIndex, TForm AForm) {
    for (const auto& o : own)
      if (o.Id == AId && o.Index == AIndex && o.Form == AForm) return true;
    return false;
  };
  SprSetLanguage(0);
  const std::vector<std::string> english = Snapshot();
  int checked = 0;
  for (SprLanguageId id = 1; id <= 16; ++id) {
    SprSetLanguage(id);
    // The colon that ends a text in this language: Chinese and Japanese
    // write the full-width colon, and Japanese may end an introducing
    // sentence with its full stop.
    std::vector<std::string> colon = {":"};
    if (id == 5) colon = {":", "："};
    if (id == 10) colon = {"：", "。"};
    for (int32_t i = 1; i < SprResCount(); ++i) {
      const std::string& text = SprRes(i);
      const std::string& en = english[i];
      if (id == 6) {
        // French: no blank and no no-break space before ":" or "?".
        for (const char* mark : {" :", " ?", "\u00A0:", "\u00A0?", "\u202F:", "\u202F?"})
          EXPECT_EQ(text.find(mark), std::string::npos) << "entry " << i << ": " << text;
      }
      if (text == en) continue;
      ++checked;
      SCOPED_TRACE(testing::Message() << "language " << id << ", entry " << i << ": " << text);
      if (!isOwn(id, i, fBreaks)) {
        EXPECT_EQ(LineBreakRuns(text), LineBreakRuns(en));
      }
      if (!isOwn(id, i, fOrder)) {
        EXPECT_EQ(OrderedPlaceholders(text), OrderedPlaceholders(en));
      }
      if (!isOwn(id, i, fBlankAtBreak)) {
        EXPECT_EQ(text.find(" \n"), std::string::npos);
        EXPECT_EQ(text.find("\n "), std::string::npos);
      }
      if (!en.starts_with(" ") && !isOwn(id, i, fLeadingBlank)) {
        EXPECT_FALSE(text.starts_with(" "));
      }
      if (!isOwn(id, i, fEnding)) {
        if (en.ends_with(":")) {
          EXPECT_TRUE(EndsWithAny(text, colon));
        }
        // A value is appended after ": " (the missing positions, a file name).
        if (en.ends_with(": ")) {
          EXPECT_TRUE(text.ends_with(": ") || text.ends_with("："));
        }
      }
    }
  }
  EXPECT_GT(checked, 9000);
}
