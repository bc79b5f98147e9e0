// The main window's file commands under Xvfb: loading into the memo of the
// active tab, dropped files, the save dialog's filter, index, title and last
// folder, saves through the menu items, the clipboard table, a cancelled
// dialog and a failed save that shows a message and loses nothing.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "../platform/VxDialogDriver.h"
#include "../platform/VxGuiTestMain.h"
#include "gui_program_fixture.h"
#include "QNDProgObj.h"
#include "VxDialogs.h"
#include "VxLineView.h"
#include "VxLayout.h"
#include "VxServices.h"
#include "u_prog.h"
#include "u_prog_files.h"

namespace fs = std::filesystem;

namespace {

fs::path TempRoot() { return VxProgramTempRoot(); }

void WriteBytes(const fs::path& AFile, const std::string& ABytes) {
  std::ofstream out(AFile, std::ios::binary);
  out << ABytes;
}

// Answers the file dialogs: records what each was given and picks AFile
// (cancels when AFile is empty).
class TFileAnswer {
 public:
  explicit TFileAnswer(fs::path AFile) : FFile(std::move(AFile)) {
    FPrevious = SetFileDialogHandler([this](TFileDialog& d) {
      ++Shown;
      Title = d.Title;
      Filter = d.Filter;
      FilterIndex = d.FilterIndex;
      InitialDir = d.InitialDir;
      if (FFile.empty()) return false;
      d.FileName = FFile.string();
      return true;
    });
  }
  ~TFileAnswer() { SetFileDialogHandler(std::move(FPrevious)); }
  int Shown = 0;
  std::string Title, Filter, InitialDir;
  int FilterIndex = 0;

 private:
  fs::path FFile;
  TFileDialogHandler FPrevious;
};

class FilesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = TempRoot() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(Dir);
    ASSERT_NE(VxStartProgram(), nullptr);
  }
  void TearDown() override { VxEndProgram(); }
  // The user's way to a tab: a click on it (the menus follow the tab).
  static void Tab(int AIndex) {
    if (prog->pc->ActivePageIndex() != AIndex) {
      EXPECT_TRUE(VxClickTab(prog->pc, AIndex));
    }
    VxRunPendingEvents();
  }
  fs::path Dir;
};

}  // namespace

TEST_F(FilesWindow, LoadFillsTheMemoOfTheActiveTab) {
  // UTF-16 with its mark and Windows-1252 (read by the Latin-1 table).
  WriteBytes(Dir / "u16.txt", std::string("\xFF\xFE" "0\0" "5\0" "7\0" "0\0" " \0" "\xC4\0" "B\0", 16));
  WriteBytes(Dir / "w1252.txt", "Stra\xDF" "e caf\xE9");
  {
    TFileAnswer answer(Dir / "u16.txt");
    Tab(0);
    ASSERT_TRUE(VxChooseProgramMenuItem("m_load_general"));
    EXPECT_EQ(answer.Shown, 1);
    EXPECT_EQ(prog->m_silben->Text(), "0570 ÄB");
  }
  {
    TFileAnswer answer(Dir / "w1252.txt");
    Tab(1);
    ASSERT_TRUE(VxChooseProgramMenuItem("m_load_general"));
    EXPECT_EQ(prog->m_counter_in->Text(), "Straße café");
    // The syllable list's own item fills the list whatever the tab.
    ASSERT_TRUE(VxChooseProgramMenuItem("pm_silben_load"));
    EXPECT_EQ(prog->m_silben->Text(), "Straße café");
  }
  // A cancelled dialog and an unreadable choice change nothing.
  {
    TFileAnswer cancel{fs::path()};
    ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_in_load"));
    EXPECT_EQ(cancel.Shown, 1);
    EXPECT_EQ(prog->m_counter_in->Text(), "Straße café");
  }
  {
    VxMessageBoxAnswerer boxes;
    TFileAnswer folder(Dir);
    ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_in_load"));
    EXPECT_EQ(prog->m_counter_in->Text(), "Straße café");
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtError);
  }
}

TEST_F(FilesWindow, DroppedFilesReplaceTheMemoOfTheActiveTab) {
  WriteBytes(Dir / "a.txt", "A\n");
  WriteBytes(Dir / "b.txt", "B");
  Tab(1);
  ASSERT_TRUE(SimulateDropFiles(prog, {(Dir / "a.txt").string(), (Dir / "b.txt").string()}));
  EXPECT_EQ(prog->m_counter_in->Text(), "A\nB");
  Tab(0);
  const std::string list = prog->m_counter_in->Text();
  ASSERT_TRUE(SimulateDropFiles(prog, {(Dir / "a.txt").string()}));
  EXPECT_EQ(prog->m_silben->Text(), "A\n");
  EXPECT_EQ(prog->m_counter_in->Text(), list);
  // A drop on a memo is a drop on the window (the memo does not insert the
  // file's address as text).
  ASSERT_TRUE(SimulateDropFiles(prog->m_creator_out, {(Dir / "b.txt").string()}));
  EXPECT_EQ(prog->m_silben->Text(), "B");
}

TEST_F(FilesWindow, SaveDialogAndTheLastFolder) {
  prog->m_creator_out->SetText("Alpha\nBeta\n");
  const std::string before = prog->InitialDir();
  {
    TFileAnswer answer(Dir / "words");  // no extension: the chosen filter's ".odt" is added
    ASSERT_TRUE(VxChooseProgramMenuItem("pm_creator_out_save_odt"));
    EXPECT_EQ(answer.Title, "Result");
    EXPECT_EQ(answer.FilterIndex, 3);
    EXPECT_EQ(answer.InitialDir, before);
    EXPECT_EQ(answer.Filter,
              "Text File (*.txt)|*.txt|Word Document (*.docx)|*.docx|Open Document Text (*.odt)|*.odt|"
              "RTF Document (*.rtf)|*.rtf");
  }
  EXPECT_FALSE(fs::exists(Dir / "words.txt"));
  EXPECT_EQ(VxReadFileBytes(Dir / "words.odt").substr(0, 2), "PK");
  EXPECT_EQ(prog->InitialDir(), Dir.string() + "/");

  // The syllable list keeps the index the dialog had; TXT whatever the name.
  prog->m_silben->SetText("0001 A\n0002 B");
  {
    TFileAnswer answer(Dir / "sub" / "list.rtf");
    ASSERT_TRUE(VxChooseProgramMenuItem("m_silbenliste_save"));
    EXPECT_EQ(answer.Title, "Syllable List");
    EXPECT_EQ(answer.FilterIndex, 3);
    EXPECT_EQ(answer.Filter, "Text File (*.txt)|*.txt");
    EXPECT_EQ(answer.InitialDir, Dir.string() + "/");
  }
  EXPECT_EQ(VxReadFileBytes(Dir / "sub" / "list.rtf"), "0001 A\n0002 B");
  EXPECT_EQ(prog->InitialDir(), (Dir / "sub").string() + "/");

  // A name that fits no format writes nothing and says so, naming the
  // extensions; its folder is the last folder all the same; a cancelled
  // dialog changes nothing.
  {
    VxMessageBoxAnswerer boxes;
    TFileAnswer answer(Dir / "w.pdf");
    ASSERT_TRUE(VxChooseProgramMenuItem("m_save_result_general"));
    EXPECT_EQ(answer.FilterIndex, 1);
    VxWaitFor([&] { return !boxes.Requests.empty(); });
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtError);
    EXPECT_NE(boxes.Requests[0].Text.find((Dir / "w.pdf").string()), std::string::npos);
    EXPECT_NE(boxes.Requests[0].Text.find(".txt, .docx, .odt, .rtf"), std::string::npos) << boxes.Requests[0].Text;
    EXPECT_FALSE(fs::exists(Dir / "w.pdf"));
    EXPECT_EQ(prog->InitialDir(), Dir.string() + "/");
    TFileAnswer cancel{fs::path()};
    ASSERT_TRUE(VxChooseProgramMenuItem("pm_silben_save"));
    EXPECT_EQ(prog->InitialDir(), Dir.string() + "/");
  }
}

TEST_F(FilesWindow, FailedSaveShowsAMessageAndLosesNothing) {
  WriteBytes(Dir / "blocker", "keep");
  prog->m_creator_out->SetText("Alpha\nBeta\n");
  VxMessageBoxAnswerer boxes;
  TFileAnswer answer(Dir / "blocker" / "words.txt");
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_creator_out_save_txt"));
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Kind, mtError);
  EXPECT_EQ(boxes.Requests[0].Caption, "Error");
  EXPECT_NE(boxes.Requests[0].Text.find((Dir / "blocker" / "words.txt").string()), std::string::npos);
  EXPECT_EQ(prog->m_creator_out->Text(), "Alpha\nBeta\n");
  EXPECT_EQ(VxReadFileBytes(Dir / "blocker"), "keep");
}

TEST_F(FilesWindow, ClipboardTextsAndTheCounterTable) {
  Tab(1);
  ASSERT_TRUE(VxReplaceTextIn(prog->m_counter_in, "AAAB"));
  ASSERT_TRUE(VxClickOn(prog->bt_count));
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_out_clipboard_table"));
  EXPECT_EQ(ClipboardGetText(), "A\t3\t75.00%\nB\t1\t25.00%");
  // Clearing the shown table keeps the result for the table forms.
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_out_clear"));
  ClipboardSetText("x");
  ASSERT_TRUE(VxChooseProgramMenuItem("m_copy_result_to_clipboard_table"));
  EXPECT_EQ(ClipboardGetText(), "A\t3\t75.00%\nB\t1\t25.00%");
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_in_clipboard"));
  EXPECT_EQ(ClipboardGetText(), "AAAB");
  prog->m_silben->SetText("0001 Ka\n0002 Lo");
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_silben_clipboard"));
  EXPECT_EQ(ClipboardGetText(), "0001 Ka\n0002 Lo");
  // After the reset the table is empty.
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_resetcounter"));
  ClipboardSetText("x");
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_out_clipboard_table"));
  EXPECT_EQ(ClipboardGetText(), "");
}

TEST_F(FilesWindow, CounterExportsThroughTheMenu) {
  Tab(1);
  ASSERT_TRUE(VxReplaceTextIn(prog->m_counter_in, "AAAB"));
  ASSERT_TRUE(VxClickOn(prog->bt_count));
  // Clearing the shown table still exports the last result.
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_out_clear"));
  {
    TFileAnswer answer(Dir / "r.csv");
    ASSERT_TRUE(VxChooseProgramMenuItem("m_counter_out_save_csv"));
    EXPECT_EQ(answer.FilterIndex, 2);
    EXPECT_EQ(answer.Title, "Result");
    EXPECT_EQ(answer.Filter,
              "Text File (*.txt)|*.txt|CSV Table (*.csv)|*.csv|Spreadsheet (*.xlsx)|*.xlsx|Spreadsheet (*.ods)|*.ods|"
              "Data Interchange Format (*.dif)|*.dif|HTML Web Page (*.html)|*.html");
  }
  const std::string cmd = "/usr/bin/python3 -c \"import csv,sys; print(';'.join('|'.join(r) for r in "
                          "csv.reader(open(sys.argv[1], newline=''))))\" '" +
                          (Dir / "r.csv").string() + "'";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    std::array<char, 256> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  EXPECT_EQ(out, "A|3|75.00%;B|1|25.00%\n");
  // The format follows the chosen name, not the item.
  {
    TFileAnswer answer(Dir / "r.HTML");
    ASSERT_TRUE(VxChooseProgramMenuItem("pm_counter_out_save_csv"));
  }
  EXPECT_EQ(VxReadFileBytes(Dir / "r.HTML").substr(0, 15), "<!DOCTYPE html>");
}

// ---- The real file dialogs, driven with real key presses ----------------------------

namespace {

std::string RunCommand(const std::string& ACommand) {
  std::string out;
  if (FILE* p = popen(ACommand.c_str(), "r")) {
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

// Reads a saved file back with an outside reader and prints its cells or
// paragraphs as "a|b;c|d" (rows joined by ";", cells by "|").
std::string ReadBack(const fs::path& AFile, const fs::path& AWorkDir) {
  const std::string ext = AFile.extension().string();
  const std::string q = "'" + AFile.string() + "'";
  std::string script;
  if (ext == ".csv") {
    script = "import csv,sys; print(';'.join('|'.join(r) for r in csv.reader(open(sys.argv[1], newline=''))))";
  } else if (ext == ".xlsx") {
    script = "import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
             "print(';'.join('|'.join('' if c is None else (format(c,'.2%') if isinstance(c,float) else str(c)) "
             "for c in r) for r in ws.iter_rows(values_only=True)))";
  } else if (ext == ".ods") {
    // Numbers are read from the cells' values, text from their paragraphs.
    script = "import sys; from odf.opendocument import load; from odf import table, teletype; d=load(sys.argv[1]); "
             "v=lambda c: format(float(c.getAttribute('value')),'.2%') if c.getAttribute('valuetype')=='percentage' "
             "else (c.getAttribute('value') if c.getAttribute('valuetype')=='float' else teletype.extractText(c)); "
             "print(';'.join('|'.join(v(c) for c in r.getElementsByType(table.TableCell)) "
             "for r in d.spreadsheet.getElementsByType(table.TableRow)))";
  } else if (ext == ".html") {
    script = "import sys, lxml.html; t=lxml.html.parse(sys.argv[1]); "
             "print(';'.join('|'.join(c.text_content().strip() for c in r.xpath('td|th')) for r in t.xpath('//tr')))";
  } else if (ext == ".docx") {
    script = "import docx,sys; print(';'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs))";
  } else if (ext == ".odt") {
    script = "import sys; from odf.opendocument import load; from odf import text, teletype; "
             "print(';'.join(teletype.extractText(p) for p in load(sys.argv[1]).text.getElementsByType(text.P)))";
  } else if (ext == ".rtf" || ext == ".dif") {
    // LibreOffice converts to text or CSV; its reading is the check.
    const fs::path outDir = AWorkDir / "converted";
    const std::string target = ext == ".rtf" ? "txt:Text" : "csv";
    RunCommand("cd '" + AWorkDir.string() + "' && soffice --headless -env:UserInstallation=file://" +
               (AWorkDir / "lo-profile").string() + " --convert-to " + target + " --outdir '" + outDir.string() +
               "' " + q + " >/dev/null 2>&1");
    const fs::path converted = outDir / (AFile.stem().string() + (ext == ".rtf" ? ".txt" : ".csv"));
    if (!fs::exists(converted)) return "(LibreOffice could not convert " + AFile.string() + ")";
    script = ext == ".rtf" ? "import sys; print(';'.join(l.strip('\\ufeff') for l in open(sys.argv[1]).read().splitlines()))"
                           : "import csv,sys; print(';'.join('|'.join(r) for r in csv.reader(open(sys.argv[1]))))";
    return RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + converted.string() + "'");
  } else {
    return VxReadFileBytes(AFile);
  }
  return RunCommand("/usr/bin/python3 -W ignore -c \"" + script + "\" " + q);
}

}  // namespace

TEST_F(FilesWindow, RealLoadDialogOpensAFileWithoutExtension) {
  const fs::path file = Dir / "GPL-3";
  WriteBytes(file, "GNU GENERAL PUBLIC LICENSE\nVersion 3\n");
  VxMessageBoxAnswerer boxes;
  Tab(1);
  VxDialogDriver drive("Load File", VxDialogDriver::TypeLocation(file.string()));
  ASSERT_TRUE(VxChooseProgramMenuItem("m_load_general"));
  EXPECT_TRUE(drive.Join());
  EXPECT_TRUE(boxes.Requests.empty());
  EXPECT_EQ(prog->m_counter_in->Text(), "GNU GENERAL PUBLIC LICENSE\nVersion 3\n");
}

TEST_F(FilesWindow, RealSaveDialogWritesTheFormatOfThePreselectedFilter) {
  VxMessageBoxAnswerer boxes;
  prog->m_creator_out->SetText("Alpha\nBeta");
  Tab(1);
  ASSERT_TRUE(VxReplaceTextIn(prog->m_counter_in, "AAAB"));
  ASSERT_TRUE(VxClickOn(prog->bt_count));
  const std::string table = "A|3|75.00%;B|1|25.00%\n";
  struct Case {
    int tab;
    const char* item;
    const char* typed;
    const char* written;
    std::string content;
  } cases[] = {
      {0, "pm_creator_out_save_txt", "c_txt", "c_txt.txt", "Alpha\nBeta"},
      {0, "m_creator_out_save_docx", "c_docx", "c_docx.docx", "Alpha;Beta\n"},
      {0, "m_creator_out_save_odt", "c_odt", "c_odt.odt", "Alpha;Beta\n"},
      {0, "m_creator_out_save_rtf", "c_rtf", "c_rtf.rtf", "Alpha;Beta\n"},
      {1, "m_counter_out_save_csv", "t_csv", "t_csv.csv", table},
      {1, "m_counter_out_save_xlsx", "t_xlsx", "t_xlsx.xlsx", table},
      {1, "m_counter_out_save_ods", "t_ods", "t_ods.ods", table},
      {1, "m_counter_out_save_dif", "t_dif", "t_dif.dif", table},
      {1, "m_counter_out_save_html", "t_html", "t_html.html", table},
      // A typed extension decides over the filter.
      {1, "m_counter_out_save_csv", "t_typed.html", "t_typed.html", table},
  };
  for (const Case& c : cases) {
    Tab(c.tab);
    VxDialogDriver drive("Result", VxDialogDriver::TypeSaveName((Dir / c.typed).string()));
    ASSERT_TRUE(VxChooseProgramMenuItem(c.item));
    EXPECT_TRUE(drive.Join()) << c.item;
    ASSERT_TRUE(fs::exists(Dir / c.written)) << c.item << ": " << c.written;
    EXPECT_EQ(ReadBack(Dir / c.written, Dir), c.content) << c.item;
    // Nothing else was written beside it (no "name.txt" holding the table).
    if (fs::path(c.written).extension() != ".txt") {
      EXPECT_FALSE(fs::exists(Dir / (std::string(c.typed) + ".txt")));
    }
  }
  EXPECT_TRUE(boxes.Requests.empty());
}

TEST_F(FilesWindow, RealDialogsOpenAndSaveTwentyTimesWithoutAssertion) {
  // Loads typed with Ctrl+L, and saves that switch between the result's four
  // filters and the syllable list's single one (which keeps the index the
  // dialog had before).
  const int before = VxToolkitAssertions;
  prog->m_creator_out->SetText("Alpha");
  struct Save {
    const char* item;
    const char* title;
    const char* ext;
  } saves[] = {{"m_creator_out_save_docx", "Result", ".docx"}, {"m_silbenliste_save", "Syllable List", ".txt"},
               {"m_creator_out_save_rtf", "Result", ".rtf"},   {"pm_silben_save", "Syllable List", ".txt"},
               {"pm_creator_out_save_txt", "Result", ".txt"}};
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    const fs::path in = Dir / ("in" + n);
    WriteBytes(in, "0001 K" + n);
    {
      VxDialogDriver drive("Load File", VxDialogDriver::TypeLocation(in.string()));
      ASSERT_TRUE(VxChooseProgramMenuItem("pm_silben_load"));
      EXPECT_TRUE(drive.Join()) << i;
    }
    EXPECT_EQ(prog->m_silben->Text(), "0001 K" + n);
    const Save& save = saves[i % 5];
    {
      VxDialogDriver drive(save.title, VxDialogDriver::TypeSaveName((Dir / ("out" + n)).string()));
      ASSERT_TRUE(VxChooseProgramMenuItem(save.item));
      EXPECT_TRUE(drive.Join()) << i;
    }
    EXPECT_TRUE(fs::exists(Dir / ("out" + n + save.ext))) << i << " " << save.item;
  }
  EXPECT_EQ(VxToolkitAssertions, before);
}

TEST_F(FilesWindow, ZeroCharactersOfALoadedFileAreShownAsReplacementCharacters) {
  // A copy of a program: the memo shows its text with every NUL replaced,
  // and the message names their number.
  const fs::path binary = Dir / "ls-copy";
  fs::copy_file("/bin/ls", binary);
  std::string expected;
  ASSERT_TRUE(ReadTextFileForMemo(binary.string(), expected));
  const size_t zeros = static_cast<size_t>(std::count(expected.begin(), expected.end(), '\0'));
  ASSERT_GT(zeros, 0u);
  {
    VxMessageBoxAnswerer boxes;
    Tab(1);
    VxDialogDriver drive("Load File", VxDialogDriver::TypeLocation(binary.string()));
    ASSERT_TRUE(VxChooseProgramMenuItem("m_load_general"));
    EXPECT_TRUE(drive.Join());
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, mtWarning);
    EXPECT_NE(boxes.Requests[0].Text.find("Zero characters (NUL) in the text: " + std::to_string(zeros) + "."), std::string::npos)
        << boxes.Requests[0].Text;
    EXPECT_NE(boxes.Requests[0].Text.find(binary.string()), std::string::npos);
  }
  const std::string shown = prog->m_counter_in->Text();
  EXPECT_EQ(shown.find('\0'), std::string::npos);
  // Nothing else is lost: the text read from the file with each NUL replaced.
  size_t n = 0;
  EXPECT_EQ(shown, TAdvancedMemo::ReplaceZeroCharacters(expected, n));
  EXPECT_EQ(n, zeros);

  // A small text with two NULs, dropped on the window.
  WriteBytes(Dir / "nul.txt", std::string("first line\0second line\n\0end", 27));
  VxMessageBoxAnswerer boxes;
  ASSERT_TRUE(SimulateDropFiles(prog, {(Dir / "nul.txt").string()}));
  EXPECT_EQ(prog->m_counter_in->Text(), "first line\xEF\xBF\xBDsecond line\n\xEF\xBF\xBD" "end");
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_NE(boxes.Requests[0].Text.find("Zero characters (NUL) in the text: 2."), std::string::npos)
      << boxes.Requests[0].Text;

  // The message follows the interface language (German, Japanese; Korean
  // has its own text although its other program texts are English).
  const struct {
    int Language;
    const char* Start;
  } languages[] = {{1, "Nullzeichen (NUL) im Text: 2."}, {10, "テキスト内のヌル文字 (NUL)：2。"},
                   {14, "텍스트의 널 문자(NUL): 2."}};
  for (const auto& l : languages) {
    prog->KQ->SettingsLanguageChange(l.Language);
    VxMessageBoxAnswerer more;
    ASSERT_TRUE(SimulateDropFiles(prog, {(Dir / "nul.txt").string()}));
    ASSERT_EQ(more.Requests.size(), 1u) << l.Language;
    EXPECT_EQ(more.Requests[0].Text.rfind(l.Start, 0), 0u) << more.Requests[0].Text;
    EXPECT_NE(more.Requests[0].Text.find("U+FFFD"), std::string::npos);
  }
  prog->KQ->SettingsLanguageChange(0);
}

namespace {

// The colour on screen at a client point of a window, as "#RRGGBB", read
// from the X server by ImageMagick's import.
std::string ScreenColourAt(wxWindow* AWindow, wxPoint AAt) {
  VxRunPendingEvents();
  const wxPoint p = AWindow->ClientToScreen(AAt);
  const std::string cmd = "import -window root -crop 1x1+" + std::to_string(p.x) + "+" + std::to_string(p.y) +
                          " -depth 8 txt:- 2>/dev/null";
  std::string out;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, f)) out += buf;
    pclose(f);
  }
  // The first line is ImageMagick's header; the pixel line holds "#RRGGBB".
  const size_t hash = out.find('#', out.find('\n'));
  return hash == std::string::npos ? "import failed: " + out : out.substr(hash, 7);
}

// Whether the line view is drawn: the space after the third row on screen
// (no text there) shows the view's background, not the toolkit's black or
// grey of a window that was never painted.
void ExpectDrawn(TLineView* AView) {
  const size_t row = AView->TopRow() + 2;
  const wxPoint end = AView->PointOf(AView->Lines().RowEnd(row));
  const wxPoint blank(end.x + 8, end.y + AView->RowHeight() / 2);
  ASSERT_LT(blank.x, AView->GetClientSize().x - 20);
  // Drawn without a click: the toolkit gets a moment to show what was painted.
  const std::string background = AView->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
  std::string seen;
  VxWaitFor([&] { return (seen = ScreenColourAt(AView, blank)) == background; }, 30000);
  EXPECT_EQ(seen, background);
}

TEST_F(FilesWindow, LargeResultsAndInputsKeepEveryMemoCommand) {
  VxMessageBoxAnswerer boxes;
  // Creating 200,000 words: the result goes to the line view, which shows its end.
  Tab(0);
  ASSERT_TRUE(VxReplaceTextIn(prog->cb_anzahl, "200000"));
  ASSERT_TRUE(VxClickOn(prog->bt_create));
  TAdvancedMemo* out = prog->m_creator_out;
  VxWaitFor([&] { return out->IsLargeText() && out->LargeTextView()->IsShownOnScreen(); });
  ASSERT_TRUE(out->IsLargeText());
  TLineView* view = out->LargeTextView();
  EXPECT_TRUE(view->IsShownOnScreen());
  EXPECT_FALSE(out->IsShown());
  const std::string words = out->Text();
  EXPECT_EQ(out->Lines().size(), 200000u);
  EXPECT_EQ(out->SelStart(), static_cast<int>(MemoCharCount(words)));
  EXPECT_GE(view->TopRow() + view->VisibleRows(), view->Lines().RowCount());
  ExpectDrawn(view);

  // Another run adds its words behind the first ones.
  ASSERT_TRUE(VxChooseProgramMenuItem("m_create_count"));
  EXPECT_EQ(out->Lines().size(), 400000u);
  EXPECT_EQ(out->Text().substr(0, words.size()), words);

  // Save as text, copy to the clipboard, drop a file on the view, clear.
  {
    TFileAnswer answer(Dir / "words.txt");
    ASSERT_TRUE(VxChooseProgramMenuItem("pm_creator_out_save_txt"));
  }
  EXPECT_EQ(VxReadFileBytes(Dir / "words.txt"), out->Text());
  ClipboardSetText("");
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_creator_out_clipboard"));
  EXPECT_EQ(ClipboardGetText(), out->Text());
  WriteBytes(Dir / "list.txt", "0001 ab\n0002 cd\n");
  ASSERT_TRUE(SimulateDropFiles(view, {(Dir / "list.txt").string()}));
  EXPECT_EQ(prog->m_silben->Text(), "0001 ab\n0002 cd\n");
  ASSERT_TRUE(VxChooseProgramMenuItem("pm_creator_out_clear"));
  EXPECT_EQ(out->Text(), "");
  EXPECT_FALSE(out->IsLargeText());
  EXPECT_TRUE(out->IsShownOnScreen());
  EXPECT_FALSE(view->IsShown());

  // A 3 MB input loaded on the Counter tab: shown at once and counted.
  std::string input;
  for (int i = 0; input.size() < 3000000; ++i) input += "box " + std::to_string(i) + "\n";
  WriteBytes(Dir / "input.txt", input);
  Tab(1);
  {
    TFileAnswer answer(Dir / "input.txt");
    ASSERT_TRUE(VxChooseProgramMenuItem("m_load_general"));
  }
  TAdvancedMemo* in = prog->m_counter_in;
  ASSERT_TRUE(in->IsLargeText());
  EXPECT_EQ(in->Text(), input);
  TLineView* inView = in->LargeTextView();
  EXPECT_EQ(inView->TopRow(), 0u);
  ExpectDrawn(inView);
  ASSERT_TRUE(VxChooseProgramMenuItem("m_create_count"));
  VxWaitFor([&] { return ("\n" + prog->m_counter_out->Text()).find("\nX ") != std::string::npos; });
  // Every line holds one B, O and X (letters are counted without case).
  const size_t lines = static_cast<size_t>(std::count(input.begin(), input.end(), '\n'));
  const std::string table = "\n" + prog->m_counter_out->Text();
  for (const char* letter : {"\nB ", "\nO ", "\nX "}) {
    const size_t at = table.find(letter);
    ASSERT_NE(at, std::string::npos) << letter << table.substr(0, 400);
    EXPECT_EQ(std::stoull(table.substr(at + 3)), lines) << letter;
  }
  EXPECT_TRUE(boxes.Requests.empty()) << boxes.Requests[0].Text;
}

}  // namespace
