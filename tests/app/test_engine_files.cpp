// The main window's file commands without the window: which content and
// dialog filter a menu item stands for, the format of a chosen name, writing
// text files and documents (read back by python-docx, odfpy, openpyxl and
// python's csv module), reading files in other code pages, dropped files,
// the clipboard table and failed saves.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <vector>
#include <optional>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "QNKBasic.h"
#include "QNKTextFiles.h"
#include "engine_test_util.h"
#include "u_prog_files.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& AFile, const std::string& ABytes) {
  std::ofstream out(AFile, std::ios::binary);
  out << ABytes;
}

// Runs Debian's python on a script file with one argument; its standard
// output, or "ERROR <status>" when it failed.
std::string Python(const fs::path& ADir, const std::string& AScript, const fs::path& AArg) {
  const fs::path script = ADir / "check.py";
  WriteBytes(script, AScript);
  const std::string cmd = "/usr/bin/python3 '" + script.string() + "' '" + AArg.string() + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "ERROR popen";
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int status = pclose(p);
  return status == 0 ? out : "ERROR " + std::to_string(status) + ": " + out;
}

}  // namespace

class FilesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string tmpl = (fs::temp_directory_path() / "vx-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    Dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(Dir / "ro", fs::perms::owner_all, ec);
    fs::remove_all(Dir, ec);
  }
  // The counter's result "A" 3, "B" 1.
  void CountAB() {
    Engine.GlobalErg = TIntStrArrayObj::Create();
    ASSERT_TRUE(Engine.RunCount("AAAB", Settings).Ran);
  }
  TSaveOutcome Save(TProgFileContent AContent, const fs::path& AFile, const std::string& AMemo = "") {
    return SaveProgFile(AContent, AFile.string(), AMemo, Engine, Settings);
  }
  fs::path Dir;
};

TEST_F(FilesTest, SendersChooseContentFilterAndTitle) {
  const std::string txt = "Text File (*.txt)|*.txt";
  const std::string creator =
      txt + "|Word Document (*.docx)|*.docx|Open Document Text (*.odt)|*.odt|RTF Document (*.rtf)|*.rtf";
  const std::string counter = txt +
                              "|CSV Table (*.csv)|*.csv|Spreadsheet (*.xlsx)|*.xlsx|Spreadsheet (*.ods)|*.ods|"
                              "Data Interchange Format (*.dif)|*.dif|HTML Web Page (*.html)|*.html";
  struct Row {
    const char* Name;
    bool CreatorTab;
    TProgFileContent Content;
    int32_t Index;
  };
  const Row rows[] = {
      {"pm_silben_save", true, pfcSyllableList, 0},          {"m_silbenliste_save", false, pfcSyllableList, 0},
      {"pm_creator_out_save_txt", false, pfcCreatorResult, 1}, {"m_creator_out_save_docx", true, pfcCreatorResult, 2},
      {"pm_creator_out_save_odt", true, pfcCreatorResult, 3},  {"m_creator_out_save_rtf", true, pfcCreatorResult, 4},
      {"m_save_result_general", true, pfcCreatorResult, 1},    {"m_save_result_general", false, pfcCounterResult, 1},
      {"pm_counter_out_save_txt", true, pfcCounterResult, 1},  {"m_counter_out_save_csv", false, pfcCounterResult, 2},
      {"pm_counter_out_save_xlsx", false, pfcCounterResult, 3}, {"m_counter_out_save_ods", false, pfcCounterResult, 4},
      {"pm_counter_out_save_dif", false, pfcCounterResult, 5}, {"m_counter_out_save_html", false, pfcCounterResult, 6},
      {"pm_counter_out_save_HTML", false, pfcNone, 0},         {"m_save", false, pfcNone, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    const TSaveDialogSetup s = SaveDialogSetupForSender(r.Name, r.CreatorTab);
    EXPECT_EQ(s.Content, r.Content);
    EXPECT_EQ(s.FilterIndex, r.Index);
    const std::string filter = r.Content == pfcSyllableList    ? txt
                               : r.Content == pfcCreatorResult ? creator
                               : r.Content == pfcCounterResult ? counter
                                                               : "";
    EXPECT_EQ(s.Filter, filter);
    EXPECT_EQ(s.Title, r.Content == pfcNone ? "" : r.Content == pfcSyllableList ? "Syllable List" : "Result");
  }
}

TEST_F(FilesTest, FormatFollowsTheExtension) {
  struct Row {
    TProgFileContent Content;
    const char* Name;
    TProgFileFormat Format;
  };
  const Row rows[] = {
      {pfcSyllableList, "/t/list.docx", pffTXT},  {pfcSyllableList, "/t/list", pffTXT},
      {pfcCreatorResult, "/t/w.TXT", pffTXT},     {pfcCreatorResult, "/t/w.Docx", pffDOCX},
      {pfcCreatorResult, "/t/w.odt", pffODT},     {pfcCreatorResult, "/t/w.rtf", pffRTF},
      {pfcCreatorResult, "/t/w.csv", pffNone},    {pfcCreatorResult, "/t/w.html", pffNone},
      {pfcCounterResult, "/t/r.csv", pffCSV},     {pfcCounterResult, "/t/r.xlsx", pffXLSX},
      {pfcCounterResult, "/t/r.ods", pffODS},     {pfcCounterResult, "/t/r.dif", pffDIF},
      {pfcCounterResult, "/t/r.html", pffHTML},   {pfcCounterResult, "/t/r.HTML", pffHTML},
      {pfcCounterResult, "/t/r.htm", pffNone},    {pfcCounterResult, "/t/r.pdf", pffNone},
      {pfcCounterResult, "/t/r.docx", pffNone},   {pfcCounterResult, "/t/r.txt", pffTXT},
  };
  for (const Row& r : rows) EXPECT_EQ(SaveFormatOf(r.Content, r.Name), r.Format) << r.Name;
  EXPECT_EQ(FolderOfFileName("/home/u/out/words.docx"), "/home/u/out/");
  EXPECT_EQ(FolderOfFileName("words.docx"), "");
}

// Every save command that writes nothing says so and why: a name whose
// extension fits none of its formats (the dialog adds none to a name with a
// dot), a target that is a folder, a target in a folder that does not exist
// (under a file, where no folder can be made). Nothing is written anywhere.
TEST_F(FilesTest, EverySaveThatWritesNothingSaysSo) {
  CountAB();
  fs::create_directory(Dir / "folder.txt");
  WriteBytes(Dir / "file", "keep");
  const std::pair<TProgFileContent, const char*> contents[] = {
      {pfcSyllableList, ".txt"},
      {pfcCreatorResult, ".txt, .docx, .odt, .rtf"},
      {pfcCounterResult, ".txt, .csv, .xlsx, .ods, .dif, .html"}};
  for (const auto& [content, extensions] : contents) {
    std::vector<std::pair<fs::path, bool>> targets = {{Dir / "folder.txt", false},
                                                      {Dir / "file" / "sub" / "w.txt", false}};
    // The syllable list is written as text whatever the name.
    if (content != pfcSyllableList)
      for (const char* name : {"words.v2", "Liste 17.12.2024", "w.report", "t.pdf"})
        targets.push_back({Dir / name, true});
    for (const auto& [target, badName] : targets) {
      SCOPED_TRACE(target.string() + " as content " + std::to_string(content));
      const TSaveOutcome r = Save(content, target, "Alpha\nBeta");
      EXPECT_FALSE(r.Written);
      ASSERT_EQ(r.Messages.size(), 1u);
      EXPECT_EQ(r.Messages[0].Kind, pmkError);
      EXPECT_EQ(r.Messages[0].Text.rfind("This file could not be created:\n" + target.string() + "\n\n", 0), 0u)
          << r.Messages[0].Text;
      if (badName) {
        EXPECT_NE(r.Messages[0].Text.find("Nothing was written: the name ends in no extension of the formats this "
                                          "command saves. End it in one of these: " +
                                          std::string(extensions) + "."),
                  std::string::npos)
            << r.Messages[0].Text;
        EXPECT_FALSE(fs::exists(target));
      }
    }
  }
  EXPECT_TRUE(fs::is_directory(Dir / "folder.txt"));
  EXPECT_TRUE(fs::is_empty(Dir / "folder.txt"));
  EXPECT_EQ(ReadBytes(Dir / "file"), "keep");
}

TEST_F(FilesTest, TextFilesUseCodePageAndByteOrderMark) {
  const std::string text = "Ärger\nüber\n\nxyz";
  // Default: UTF-8 without byte-order mark, the memo text as it is.
  ASSERT_TRUE(Save(pfcSyllableList, Dir / "list.docx", text).Written);
  EXPECT_EQ(ReadBytes(Dir / "list.docx"), text);
  // UTF-16 LE with its mark, decoded by python.
  Settings.SetInt(psiFileEncoding, 1200);
  Settings.SetBool(psiFileBOM, true);
  ASSERT_TRUE(Save(pfcCreatorResult, Dir / "w.txt", text).Written);
  const std::string bytes = ReadBytes(Dir / "w.txt");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(Python(Dir,
                   "import sys\n"
                   "sys.stdout.buffer.write(open(sys.argv[1],'rb').read().decode('utf-16').encode('utf-8'))",
                   Dir / "w.txt"),
            text);
  // Windows-1252 for the counter's shown table.
  Settings.SetInt(psiFileEncoding, 1252);
  Settings.SetBool(psiFileBOM, false);
  ASSERT_TRUE(Save(pfcCounterResult, Dir / "r.TXT", "Ä  3\n").Written);
  EXPECT_EQ(ReadBytes(Dir / "r.TXT"), "\xC4  3\n");
}

// A text saved in a code page that cannot hold all of it is written as the
// code page allows (python's decoder reads back what the file holds), and
// every save that writes text in the chosen code page says how many
// characters were lost and which code page holds them all.
TEST_F(FilesTest, TextTheCodePageCannotHoldIsNamed) {
  CountAB();
  Engine.GlobalErg->Add(2, "\u10D0\u10D1");  // a Georgian element in the table
  const std::string georgian = "\u10D0\u10D1\u10D2\n\u10D3\u10D4\n";  // 5 letters
  const std::string russian = "\u0416\u0443\u043A \u00E4\n";         // 3 letters and ä
  struct {
    TProgFileContent Content;
    const char* File;
    std::string Memo;
    int32_t CodePage;
    int64_t Lost;
    const char* Holding;  // the code page named as holding the whole text
    const char* Python;   // the file as python decodes it (nullptr: not read)
  } const cases[] = {
      {pfcSyllableList, "list.txt", georgian, 1251, 5, "UTF-8", "\n\n"},
      {pfcCreatorResult, "w.txt", georgian, 1252, 5, "UTF-8", "\n\n"},
      {pfcCounterResult, "c.txt", russian, 1252, 3, "UTF-8", " \u00E4\n"},
      {pfcCreatorResult, "r.txt", "\u0416\u0443\u043A\n", 1252, 3, "WINDOWS-1251 (Cyrillic)", "\n"},
      {pfcCounterResult, "c.csv", "", 1251, 2, "UTF-8", nullptr},
      {pfcCounterResult, "c.dif", "", 1252, 2, "UTF-8", nullptr},
      {pfcCreatorResult, "ok.txt", russian, 65001, 0, "", nullptr},
      {pfcCounterResult, "ok.html", "", 1251, 0, "", nullptr},
  };
  const std::map<int32_t, std::string> codecs = {{1251, "cp1251"}, {1252, "cp1252"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    Settings.SetInt(psiFileEncoding, c.CodePage);
    Settings.SetBool(psiFileBOM, false);
    const TSaveOutcome r = Save(c.Content, Dir / c.File, c.Memo);
    EXPECT_TRUE(r.Written);
    EXPECT_EQ(r.LostChars, c.Lost);
    if (c.Lost == 0) {
      EXPECT_TRUE(r.Messages.empty());
      continue;
    }
    ASSERT_EQ(r.Messages.size(), 1u);
    EXPECT_EQ(r.Messages[0].Kind, pmkWarning);
    EXPECT_EQ(r.Messages[0].Caption, SprRes(3));
    EXPECT_EQ(r.Messages[0].Text, std::to_string(c.Lost) +
                                      " characters of the text cannot be written in the code page " +
                                      CodePageDisplayNameLocalized(c.CodePage, true) +
                                      ": the file was saved without them. The code page " + c.Holding +
                                      " holds the whole text.");
    if (c.Python) {
      EXPECT_EQ(Python(Dir,
                       "import sys\n"
                       "sys.stdout.buffer.write(open(sys.argv[1],'rb').read().decode('" +
                           codecs.at(c.CodePage) + "').encode('utf-8'))",
                       Dir / c.File),
                c.Python);
    }
  }
}

// Every code page the settings offer, given a text with characters most of
// them cannot hold: the warning says what the file holds, as python's
// decoder reads the file: question marks in the characters' place where the
// page writes "?" (ASCII, 437, the ISO pages, UTF-7 beyond U+FFFF), the
// characters left out where it writes nothing (the Windows pages). It said
// "saved without them" for every page.
TEST_F(FilesTest, TheCodePageWarningSaysWhatTheFileHolds) {
  const std::string text = "a\u20AC\u00E4\U0001F600\u0416\u03A9\u0151\n";
  const std::map<int32_t, std::string> codecs = {
      {0, "ascii"},         {437, "cp437"},       {88591, "latin-1"},   {88592, "iso8859-2"}, {1250, "cp1250"},
      {1251, "cp1251"},     {1252, "cp1252"},     {1253, "cp1253"},     {65000, "utf-7"},     {65001, "utf-8"},
      {1200, "utf-16-le"},  {1201, "utf-16-be"},  {12000, "utf-32-le"}, {12001, "utf-32-be"}};
  TIntArray pages;
  GetSupportedCodePages(pages);
  int warned = 0;
  for (const int32_t cp : pages) {
    SCOPED_TRACE(cp);
    ASSERT_TRUE(codecs.count(cp)) << "a code page without a decoder in this test";
    Settings.SetInt(psiFileEncoding, cp);
    Settings.SetBool(psiFileBOM, false);
    const TSaveOutcome r = Save(pfcCreatorResult, Dir / "w.txt", text);
    ASSERT_TRUE(r.Written);
    const std::string held = Python(Dir,
                                    "import sys\n"
                                    "sys.stdout.buffer.write(open(sys.argv[1],'rb').read().decode('" +
                                        codecs.at(cp) + "').encode('utf-8'))",
                                    Dir / "w.txt");
    if (held == text) {
      EXPECT_TRUE(r.Messages.empty());
      continue;
    }
    ++warned;
    ASSERT_EQ(r.Messages.size(), 1u) << held;
    const bool questionMarks = held.find('?') != std::string::npos;
    const std::string what =
        questionMarks ? ": the file holds question marks (\"?\") in their place." : ": the file was saved without them.";
    EXPECT_NE(r.Messages[0].Text.find(what), std::string::npos) << r.Messages[0].Text << "\nthe file: " << held;
    EXPECT_EQ(r.Messages[0].Text.rfind(std::to_string(r.LostChars) + " characters of the text cannot be written", 0),
              0u);
  }
  EXPECT_EQ(warned, 9);  // every single-byte page and UTF-7
}

TEST_F(FilesTest, FilesInOtherCodePagesAreReadAsUTF8) {
  // Written by python in UTF-16 (with its mark) and in Windows-1252 (a text
  // that is not UTF-8 is read by the Latin-1 table, which agrees with
  // Windows-1252 outside 0x80..0x9F).
  const std::string script =
      "import sys\n"
      "open(sys.argv[1]+'/u16.txt','wb').write('\\u00c4ra \\u00e7a\\r\\n\\u0153uvre \\u20ac \\u4e2d'.encode('utf-16'))\n"
      "open(sys.argv[1]+'/w1252.txt','wb').write('\\u00c4ra \\u00e7a\\r\\nStra\\u00dfe \\u00bd'.encode('cp1252'))\n";
  ASSERT_EQ(Python(Dir, script, Dir), "");
  std::string got = "old";
  EXPECT_TRUE(ReadTextFileForMemo((Dir / "u16.txt").string(), got));
  EXPECT_EQ(got, "Ära ça\r\nœuvre € 中");
  EXPECT_TRUE(ReadTextFileForMemo((Dir / "w1252.txt").string(), got));
  EXPECT_EQ(got, "Ära ça\r\nStraße ½");
  // An empty file is read as empty text; a folder or a missing file fails.
  WriteBytes(Dir / "empty.txt", "");
  got = "old";
  EXPECT_TRUE(ReadTextFileForMemo((Dir / "empty.txt").string(), got));
  EXPECT_EQ(got, "");
  EXPECT_FALSE(ReadTextFileForMemo(Dir.string(), got));
  EXPECT_FALSE(ReadTextFileForMemo((Dir / "missing.txt").string(), got));
  // A pipe fails at once; a link is read where it leads; a file whose stated
  // size is 0 but that holds data (a file of /proc) is read to its end (it
  // was read as an empty text).
  ASSERT_EQ(::mkfifo((Dir / "pipe.txt").c_str(), 0600), 0);
  EXPECT_FALSE(ReadTextFileForMemo((Dir / "pipe.txt").string(), got));
  fs::create_symlink(Dir / "w1252.txt", Dir / "link.txt");
  EXPECT_TRUE(ReadTextFileForMemo((Dir / "link.txt").string(), got));
  EXPECT_EQ(got, "Ära ça\r\nStraße ½");
  EXPECT_TRUE(ReadTextFileForMemo("/proc/self/status", got));
  EXPECT_EQ(got.rfind("Name:", 0), 0u) << got;
  const TProgMessage m = LoadFailedMessage("/x/missing.txt");
  EXPECT_EQ(m.Caption, "Error");
  EXPECT_EQ(m.Text, "Loading Failed\n\n/x/missing.txt\n\n" + std::string(strerror(ENOENT)) + ".");
  // A folder says so.
  EXPECT_EQ(LoadFailedMessage(Dir.string()).Text,
            "Loading Failed\n\n" + Dir.string() + "\n\n" + std::string(strerror(EISDIR)) + ".");
}

TEST_F(FilesTest, LoadTargetsBySender) {
  EXPECT_EQ(LoadTargetForSender("pm_silben_load", false), pmSilben);
  EXPECT_EQ(LoadTargetForSender("m_silbenliste_load", false), pmSilben);
  EXPECT_EQ(LoadTargetForSender("pm_counter_in_load", true), pmCounterIn);
  EXPECT_EQ(LoadTargetForSender("m_load_general", true), pmSilben);
  EXPECT_EQ(LoadTargetForSender("m_load_general", false), pmCounterIn);
  EXPECT_EQ(LoadTargetForSender("m_load", true), pmNone);
}

TEST_F(FilesTest, DroppedFiles) {
  WriteBytes(Dir / "a.txt", "A\n");
  WriteBytes(Dir / "b.txt", "B");
  WriteBytes(Dir / "c.txt", " \tC c \r\n\n");
  std::string text, failed;
  // One file is taken as it is; several are trimmed and joined by LF.
  ASSERT_TRUE(DroppedFilesText({(Dir / "c.txt").string()}, text, failed));
  EXPECT_EQ(text, " \tC c \r\n\n");
  ASSERT_TRUE(DroppedFilesText({(Dir / "a.txt").string(), (Dir / "b.txt").string()}, text, failed));
  EXPECT_EQ(text, "A\nB");
  ASSERT_TRUE(
      DroppedFilesText({(Dir / "b.txt").string(), (Dir / "c.txt").string(), (Dir / "a.txt").string()}, text, failed));
  EXPECT_EQ(text, "B\nC c\nA");
  // A file that cannot be read is named and nothing is taken.
  EXPECT_FALSE(DroppedFilesText({(Dir / "a.txt").string(), (Dir / "gone.txt").string()}, text, failed));
  EXPECT_EQ(failed, (Dir / "gone.txt").string());
  EXPECT_FALSE(DroppedFilesText({}, text, failed));
}

TEST_F(FilesTest, ClipboardSourcesAndTable) {
  EXPECT_EQ(ClipboardSourceForSender("pm_silben_clipboard").Memo, pmSilben);
  EXPECT_EQ(ClipboardSourceForSender("pm_creator_out_clipboard").Memo, pmCreatorOut);
  EXPECT_EQ(ClipboardSourceForSender("pm_counter_out_clipboard_text").Memo, pmCounterOut);
  EXPECT_EQ(ClipboardSourceForSender("pm_counter_in_clipboard").Memo, pmCounterIn);
  EXPECT_TRUE(ClipboardSourceForSender("pm_counter_out_clipboard_table").Table);
  EXPECT_TRUE(ClipboardSourceForSender("m_copy_result_to_clipboard_table").Table);
  const TClipboardSource none = ClipboardSourceForSender("m_copy_result_to_clipboard_text");
  EXPECT_FALSE(none.Table);
  EXPECT_EQ(none.Memo, pmNone);

  CountAB();
  EXPECT_EQ(CounterClipboardTable(Engine, Settings), "A\t3\t75.00%\nB\t1\t25.00%");
  Settings.SetBool(psiShowNumber, false);
  EXPECT_EQ(CounterClipboardTable(Engine, Settings), "A\t75.00%\nB\t25.00%");
  Engine.pm_counter_resetcounterClick();
  EXPECT_EQ(CounterClipboardTable(Engine, Settings), "");
}

TEST_F(FilesTest, FailedSaveReportsAndKeepsTheOldFile) {
  // A folder that cannot be created (a file stands in its place).
  WriteBytes(Dir / "blocker", "keep");
  const fs::path target = Dir / "blocker" / "list.txt";
  TSaveOutcome r = Save(pfcSyllableList, target, "new");
  EXPECT_FALSE(r.Written);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Kind, pmkError);
  EXPECT_EQ(r.Messages[0].Caption, "Error");
  // The system's reason: a file stands where the folder should be.
  EXPECT_EQ(r.Messages[0].Text, "This file could not be created:\n" + target.string() + "\n\n" +
                                    std::string(strerror(ENOTDIR)) + ".");
  EXPECT_EQ(ReadBytes(Dir / "blocker"), "keep");
  // The documents and spreadsheets report the same way.
  CountAB();
  for (const auto& [content, name] : {std::pair{pfcCreatorResult, "w.docx"}, std::pair{pfcCreatorResult, "w.odt"},
                                      std::pair{pfcCreatorResult, "w.rtf"}, std::pair{pfcCounterResult, "r.csv"},
                                      std::pair{pfcCounterResult, "r.xlsx"}, std::pair{pfcCounterResult, "r.ods"},
                                      std::pair{pfcCounterResult, "r.dif"}, std::pair{pfcCounterResult, "r.html"}}) {
    r = Save(content, Dir / "blocker" / name, "Alpha\nBeta");
    EXPECT_FALSE(r.Written) << name;
    EXPECT_EQ(r.Messages.size(), 1u) << name;
  }
  EXPECT_EQ(ReadBytes(Dir / "blocker"), "keep");

  // A folder without write access keeps its old file (not for root, who may
  // write anywhere).
  if (geteuid() != 0) {
    fs::create_directory(Dir / "ro");
    WriteBytes(Dir / "ro" / "old.txt", "old");
    fs::permissions(Dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    r = Save(pfcCreatorResult, Dir / "ro" / "old.txt", "new");
    EXPECT_FALSE(r.Written);
    EXPECT_EQ(r.Messages.size(), 1u);
    EXPECT_EQ(ReadBytes(Dir / "ro" / "old.txt"), "old");
  }
}
// The creator's words, one paragraph per line (the empty ones and the one
// after the last line break included), read back by outside readers.
TEST_F(FilesTest, CreatorDocumentsHoldOneParagraphPerLine) {
  const std::string words = "Kalomo\n\nÜber{x}\\ & <b>\nZe\n";
  const std::string expected = "Kalomo||Über{x}\\ & <b>|Ze|";
  struct Row {
    const char* File;
    const char* Script;
  };
  const Row rows[] = {
      {"w.docx",
       "import sys, docx\n"
       "sys.stdout.buffer.write('|'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs).encode())"},
      {"w.odt",
       "import sys\nfrom odf.opendocument import load\nfrom odf import text, teletype\n"
       "ps = load(sys.argv[1]).text.getElementsByType(text.P)\n"
       "sys.stdout.buffer.write('|'.join(teletype.extractText(p) for p in ps).encode())"},
      {"w.rtf",
       // Paragraph groups of the body; \uN? escapes, escaped braces and backslashes.
       "import sys, re\n"
       "s = open(sys.argv[1], encoding='ascii').read()\n"
       "ps = re.findall(r'\\{\\\\pard ?((?:\\\\.|[^\\\\{}])*)\\\\par\\}', s)\n"
       "def dec(t):\n"
       "  t = re.sub(r'\\\\u(-?\\d+)\\?', lambda m: chr(int(m.group(1)) % 65536), t)\n"
       "  return re.sub(r'\\\\([\\\\{}])', r'\\1', t)\n"
       "sys.stdout.buffer.write('|'.join(dec(p) for p in ps).encode())"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.File);
    const TSaveOutcome out = Save(pfcCreatorResult, Dir / r.File, words);
    ASSERT_TRUE(out.Written);
    EXPECT_TRUE(out.Messages.empty());
    EXPECT_EQ(Python(Dir, r.Script, Dir / r.File), expected);
  }
}

// The counter's table (no total row) as a web page, read by python's parser.
TEST_F(FilesTest, CounterTableAsWebPage) {
  CountAB();
  Settings.SetInt(psiFileEncoding, 1252);
  ASSERT_TRUE(Save(pfcCounterResult, Dir / "r.HTML").Written);
  const std::string script =
      "import sys\nfrom html.parser import HTMLParser\n"
      "class P(HTMLParser):\n"
      "  rows=[]; cell=None; title=''; intitle=False\n"
      "  def handle_starttag(self, t, a):\n"
      "    if t=='tr': self.rows.append([])\n"
      "    if t=='td': self.cell=''\n"
      "    if t=='title': self.intitle=True\n"
      "  def handle_endtag(self, t):\n"
      "    if t=='td': self.rows[-1].append(self.cell); self.cell=None\n"
      "    if t=='title': self.intitle=False\n"
      "  def handle_data(self, d):\n"
      "    if self.cell is not None: self.cell+=d\n"
      "    if self.intitle: self.title+=d\n"
      "p=P(); p.feed(open(sys.argv[1], encoding='cp1252').read())\n"
      "print(p.title); print(';'.join(','.join(r) for r in p.rows))\n";
  EXPECT_EQ(Python(Dir, script, Dir / "r.HTML"), "Vorlix\nA,3,75.00%;B,1,25.00%\n");
}

// The counter's table through the CSV document and its hand-over to the
// spreadsheet writers, read back by python (csv, openpyxl, odfpy).
TEST_F(FilesTest, CounterTableAsCSVAndSpreadsheets) {
  CountAB();
  struct Row {
    const char* File;
    const char* Script;
    const char* Expected;
  };
  const Row rows[] = {
      {"r.csv",
       "import sys, csv\n"
       "print(';'.join('|'.join(r) for r in csv.reader(open(sys.argv[1], newline='', encoding='utf-8'))))",
       "A|3|75.00%;B|1|25.00%\n"},
      {"r.xlsx",
       "import sys, warnings, openpyxl\n"
       "warnings.simplefilter('ignore')\n"
       "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
       "print(';'.join('|'.join(repr(c.value) + ('' if c.number_format == 'General' else ' ' + c.number_format)"
       " for c in r) for r in ws.iter_rows()))",
       "'A'|3|0.75 0.00%;'B'|1|0.25 0.00%\n"},
      {"r.ods",
       "import sys\nfrom odf.opendocument import load\nfrom odf import table\n"
       "rows = load(sys.argv[1]).spreadsheet.getElementsByType(table.TableRow)\n"
       "def cell(c):\n"
       "  t = c.getAttribute('valuetype')\n"
       "  return (c.getAttribute('stringvalue') if t == 'string' else c.getAttribute('value')) + ' ' + t\n"
       "print(';'.join('|'.join(cell(c) for c in r.getElementsByType(table.TableCell)) for r in rows))",
       "A string|3 float|0.75 percentage;B string|1 float|0.25 percentage\n"},
      // DIF: a header of topic, number and value lines; then after DATA one
      // BOT per row and a type/value pair per cell (1 string, 0 number).
      {"r.dif",
       "import sys\n"
       "l = open(sys.argv[1]).read().split('\\n'); i = l.index('DATA') + 3; rows = []\n"
       "while i < len(l) and l[i] != 'EOD':\n"
       "  if l[i] == '-1,0': i += 1; rows.append([]) if l[i] == 'BOT' else None; i += 1; continue\n"
       "  t, v = l[i].split(','); s = l[i + 1]; i += 2\n"
       "  rows[-1].append(s.strip('\"') if t == '1' else v)\n"
       "print(';'.join('|'.join(r) for r in rows))",
       "A|3|75.00%;B|1|25.00%\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.File);
    const TSaveOutcome out = Save(pfcCounterResult, Dir / r.File);
    ASSERT_TRUE(out.Written);
    EXPECT_EQ(Python(Dir, r.Script, Dir / r.File), r.Expected);
  }
}

// The storage-format settings reach the CSV document; the column types
// follow the columns shown; a reset result gives tables without rows.
TEST_F(FilesTest, CSVSettingsColumnsAndEmptyResult) {
  Engine.GlobalErg = TIntStrArrayObj::Create();
  ASSERT_TRUE(Engine.RunCount("ÄÄB", Settings).Ran);
  Settings.SetInt(psiFileEncoding, 1252);
  Settings.Set(psiFileFieldSeparator, "%tab%");
  Settings.Set(psiFileQuoteCharacter, "'");
  Settings.SetBool(psiFileQuoteOnlyIfNecessary, false);
  ASSERT_TRUE(Save(pfcCounterResult, Dir / "r.csv").Written);
  EXPECT_EQ(ReadBytes(Dir / "r.csv").substr(0, 11), "'B'\t'1'\t'33");
  EXPECT_EQ(Python(Dir,
                   "import sys, csv\n"
                   "r = csv.reader(open(sys.argv[1], newline='', encoding='cp1252'), delimiter='\\t', quotechar=\"'\")\n"
                   "sys.stdout.buffer.write(';'.join('|'.join(x) for x in r).encode())",
                   Dir / "r.csv"),
            "B|1|33.33%;Ä|2|66.67%");

  // Without the count column the percentage is the second column.
  Settings.SetBool(psiShowNumber, false);
  ASSERT_TRUE(Save(pfcCounterResult, Dir / "r.xlsx").Written);
  const std::string xlsx =
      "import sys, warnings, openpyxl\nwarnings.simplefilter('ignore')\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "sys.stdout.buffer.write(repr([[c.value, c.number_format] for r in ws.iter_rows() for c in r]).encode())";
  EXPECT_EQ(Python(Dir, xlsx, Dir / "r.xlsx"),
            "[['B', 'General'], [0.3333, '0.00%'], ['Ä', 'General'], [0.6667, '0.00%']]");

  Engine.pm_counter_resetcounterClick();
  ASSERT_TRUE(Save(pfcCounterResult, Dir / "empty.csv").Written);
  EXPECT_EQ(ReadBytes(Dir / "empty.csv"), "");
  ASSERT_TRUE(Save(pfcCounterResult, Dir / "empty.xlsx").Written);
  EXPECT_EQ(Python(Dir, xlsx, Dir / "empty.xlsx"), "[]");
}

namespace {

// The locale of the environment for a while: LANG set, LC_ALL and
// LC_NUMERIC taken away (they come before LANG); all restored afterwards.
class TLocaleEnvironment {
 public:
  explicit TLocaleEnvironment(const char* ALang) {
    for (const char* name : {"LANG", "LC_ALL", "LC_NUMERIC"}) {
      const char* v = std::getenv(name);
      FSaved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_NUMERIC");
    ::setenv("LANG", ALang, 1);
  }
  ~TLocaleEnvironment() {
    for (const auto& [name, v] : FSaved) {
      if (v)
        ::setenv(name.c_str(), v->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

}  // namespace

// A fresh start on a system whose decimal separator is a comma
// (LANG=de_DE.UTF-8) takes the defaults that follow it: the minimum
// frequency "0,00" and the CSV field separator ";"; in C they are "0.00" and
// ",". They were the C ones in every locale (the system's separator was never
// read). The table's numbers keep their point in both, and a minimum
// frequency typed with either separator filters the same in either locale.
TEST_F(FilesTest, DefaultsFollowTheSystemsDecimalSeparator) {
  const struct {
    const char* Lang;
    char Separator;
    const char* MinFrequency;
    const char* Csv;
  } cases[] = {
      {"de_DE.UTF-8", ',', "0,00", "A;3;75.00%\nB;1;25.00%"},
      {"C", '.', "0.00", "A,3,75.00%\nB,1,25.00%"},
      {"en_US.UTF-8", '.', "0.00", "A,3,75.00%\nB,1,25.00%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lang);
    TLocaleEnvironment locale(c.Lang);
    EXPECT_EQ(SystemDecimalSeparator(), c.Separator);
    Settings.Values.clear();
    Settings.LoadDeclaredDefaults();
    Settings.SetInt(psiSorting, 3);
    EXPECT_EQ(Settings.GetSettingsItemValueStr(psiMinFrequence, ""), c.MinFrequency);
    EXPECT_EQ(Settings.GetSettingsItemValueFloat(psiMinFrequence, -1), 0.0);
    CountAB();
    ASSERT_TRUE(Save(pfcCounterResult, Dir / "r.csv").Written);
    EXPECT_EQ(ReadBytes(Dir / "r.csv"), c.Csv);
    // 30.5 % typed either way leaves only A (75 %), in every locale.
    for (const char* typed : {"30,5", "30.5"}) {
      Settings.Set(psiMinFrequence, typed);
      CountAB();
      ASSERT_TRUE(Save(pfcCounterResult, Dir / "r.csv").Written);
      EXPECT_EQ(ReadBytes(Dir / "r.csv"), std::string(c.Csv).substr(0, 10)) << typed;
    }
  }
}
