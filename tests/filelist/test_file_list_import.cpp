// List files of the file list model: every export format read back gives the
// same paths for names with &, quotes, colons, angle brackets, blanks and
// non-ASCII letters (the tables also checked by Python's csv module and
// openpyxl, the page by Python's HTML parser); playlists in direct mode carry
// artist, title and duration.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "FileListViewModel.h"
#include "QNKDocODSMinimal.h"
#include "QNKDocXLSXMinimal.h"
#include "QNKFileFuncs.h"
#include "VxUnprivileged.h"
#include "filelist_test_util.h"

namespace {

using fltest::Shell;

// Runs ABody in a forked child that may use ASeconds and AMegabytes of
// resident memory; the child is killed when it goes beyond either. Returns
// what ABody returned (empty when every check held), or why the child did
// not finish. (The memory is watched from outside: an address-space limit
// would also stop the sanitizers' own reservations.)
std::string RunBounded(const std::function<std::string()>& ABody, int ASeconds, long AMegabytes) {
  int Fds[2];
  if (pipe(Fds) != 0) return "no pipe to the child";
  const pid_t Child = fork();
  if (Child < 0) return "fork failed";
  if (Child == 0) {
    close(Fds[0]);
    std::string Out;
    try {
      Out = ABody();
    } catch (...) {
      Out = "an exception escaped";
    }
    const char* P = Out.data();
    size_t Left = Out.size();
    while (Left > 0) {
      const ssize_t N = write(Fds[1], P, Left);
      if (N <= 0) _exit(3);
      P += N;
      Left -= size_t(N);
    }
    _exit(0);
  }
  close(Fds[1]);
  const long Page = sysconf(_SC_PAGESIZE);
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(ASeconds);
  std::string Why;
  int Status = 0;
  while (waitpid(Child, &Status, WNOHANG) == 0) {
    long Size = 0, Resident = 0;
    if (FILE* F = fopen(("/proc/" + std::to_string(Child) + "/statm").c_str(), "r")) {
      if (fscanf(F, "%ld %ld", &Size, &Resident) != 2) Resident = 0;
      fclose(F);
    }
    if (Resident * Page > AMegabytes * 1024 * 1024)
      Why = "the child used more than " + std::to_string(AMegabytes) + " MB";
    else if (std::chrono::steady_clock::now() > End)
      Why = "the child took more than " + std::to_string(ASeconds) + " s";
    if (!Why.empty()) {
      kill(Child, SIGKILL);
      waitpid(Child, &Status, 0);
      close(Fds[0]);
      return Why;
    }
    usleep(10000);
  }
  std::string Out;
  char Buf[512];
  for (ssize_t N; (N = read(Fds[0], Buf, sizeof Buf)) > 0;) Out.append(Buf, size_t(N));
  close(Fds[0]);
  if (WIFSIGNALED(Status))
    Out += "the child ended by signal " + std::to_string(WTERMSIG(Status));
  else if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
    Out += "the child ended with code " + std::to_string(WEXITSTATUS(Status));
  return Out;
}

class FileListImport : public ::testing::Test {
 protected:
  void SetUp() override {
    char Tmpl[] = "/tmp/vx_flimport_XXXXXX";
    Dir = mkdtemp(Tmpl);
    Shell("mkdir -p '" + Dir + "/files' '" + Dir + "/lists'");
    for (const char* N : {"a&b&amp;.txt", "say \"hi\".txt", "x:y.txt", "<tag> & >.txt", "two  blanks here.txt",
                          "Gr\xC3\xBC\xC3\x9F" "e \xC3\x84\xC3\x96 \xE6\x97\xA5\xE6\x9C\xAC.txt", "it's.txt",
                          "semi;colon,comma.txt", "plain.txt"}) {
      std::ofstream(Dir + "/files/" + N) << N;
      Paths.push_back(Dir + "/files/" + N);
    }
  }
  void TearDown() override { Shell("rm -rf '" + Dir + "'"); }
  std::string Dir;
  TStrArray Paths;
};

TEST_F(FileListImport, EveryExportFormatReadsBackTheSameNames) {
  TFileListViewModel M;
  M.AddFiles(Paths, true);
  ASSERT_EQ(M.ItemCount(), static_cast<int32_t>(Paths.size()));
  for (const char* Ext : {"filelist", "txt", "csv", "tsv", "xlsx", "ods", "dif", "html", "htm", "m3u", "m3u8"}) {
    const std::string Out = Dir + "/lists/out." + Ext;
    ASSERT_TRUE(M.ExportFileListAs(Out, {{flvColName, 0}, {flvColSize, 0}, {flvColPath, 0}}, "Files & \"more\""))
        << Ext;
    TFileListViewModel N;
    EXPECT_TRUE(N.ImportFileList(Out, false, true)) << Ext;
    TStrArray Back;
    for (const auto& It : N.Items()) Back.push_back(It.FilePath);
    EXPECT_EQ(Back, Paths) << Ext;
  }
  // The table readers by name, each finishing once when asked; a missing
  // file gives false and adds nothing, a broken one raises its error.
  using TReader = bool (TFileListViewModel::*)(const std::string&, bool, bool);
  const std::pair<const char*, TReader> Readers[] = {{"csv", &TFileListViewModel::ImportCSVFileList},
                                                    {"tsv", &TFileListViewModel::ImportCSVFileList},
                                                    {"xlsx", &TFileListViewModel::ImportXLSXFileList},
                                                    {"ods", &TFileListViewModel::ImportODSFileList}};
  std::ofstream(Dir + "/lists/broken.xlsx") << "PK\x03\x04 no spreadsheet";
  std::ofstream(Dir + "/lists/broken.ods") << std::string(64, '\0');
  for (const auto& [Ext, Read] : Readers) {
    TFileListViewModel N;
    int Done = 0;
    N.OnAddingDone = [&](const TIntArray&) { ++Done; };
    EXPECT_TRUE((N.*Read)(Dir + "/lists/out." + Ext, false, true)) << Ext;
    EXPECT_EQ(Done, 1) << Ext;
    TStrArray Back;
    for (const auto& It : N.Items()) Back.push_back(It.FilePath);
    EXPECT_EQ(Back, Paths) << Ext;
    TFileListViewModel Empty;
    EXPECT_FALSE((Empty.*Read)(Dir + "/lists/missing." + Ext, true, false)) << Ext;
    if (std::string(Ext) == "xlsx" || std::string(Ext) == "ods") {
      // The document's own error reaches the caller, of the reader as of
      // the import.
      EXPECT_THROW((Empty.*Read)(Dir + "/lists/broken." + Ext, false, false), std::exception) << Ext;
      EXPECT_THROW(Empty.ImportFileList(Dir + "/lists/broken." + Ext, false, false), std::exception) << Ext;
    }
    EXPECT_EQ(Empty.ItemCount(), 0);
  }
  {
    TFileListViewModel Empty;
    EXPECT_FALSE(Empty.ImportHTMLFileList(Dir + "/lists/missing.html", false, true));
    EXPECT_FALSE(Empty.ImportDIFFileList(Dir + "/lists/missing.dif", false, true));
    EXPECT_FALSE(Empty.ImportM3UFileList(Dir + "/lists/missing.m3u", true, true));
    EXPECT_FALSE(Empty.ImportEMPFileList(Dir + "/lists/missing.emp", true, true));
    int Done = 0;
    Empty.OnAddingDone = [&](const TIntArray&) { ++Done; };
    EXPECT_TRUE(Empty.ImportHTMLFileList(Dir + "/lists/out.html", false, true));
    EXPECT_EQ(Done, 1);
    EXPECT_EQ(Empty.ItemCount(), static_cast<int32_t>(Paths.size()));
  }
  // The written files as other programs read them: the path column of each
  // table, one path a row after the caption row. The page keeps runs of
  // blanks visible as no-break spaces, which a reader shows as blanks.
  std::string Want;
  for (const auto& P : Paths) Want += P + "\n";
  Want.pop_back();
  const std::string Py = "/usr/bin/python3 -c ";
  EXPECT_EQ(Shell(Py + "\"import csv,sys; r=list(csv.reader(open(sys.argv[1],encoding='utf-8'))); "
                       "print('\\n'.join(x[2] for x in r[1:]))\" '" + Dir + "/lists/out.csv'"),
            Want);
  EXPECT_EQ(Shell(Py + "\"import csv,sys; r=list(csv.reader(open(sys.argv[1],encoding='utf-8'),delimiter='\\t')); "
                       "print('\\n'.join(x[2] for x in r[1:]))\" '" + Dir + "/lists/out.tsv'"),
            Want);
  EXPECT_EQ(Shell(Py + "\"import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
                       "print('\\n'.join(str(r[2].value) for r in list(ws.iter_rows())[1:]))\" '" + Dir +
                  "/lists/out.xlsx'"),
            Want);
  EXPECT_EQ(Shell(Py + "\"import sys; from html.parser import HTMLParser\n"
                       "class P(HTMLParser):\n"
                       "  def __init__(s): super().__init__(); s.t=[]\n"
                       "  def handle_data(s,d):\n"
                       "    if d.startswith('/'): s.t.append(d.replace(chr(160), ' '))\n"
                       "p=P(); p.feed(open(sys.argv[1],encoding='utf-8').read()); print('\\n'.join(p.t))\" '" +
                  Dir + "/lists/out.html'"),
            Want);
}

TEST_F(FileListImport, HtmlReferencesAreDecoded) {
  // Written by hand as other programs write them: numeric references. (DIF
  // lists written by hand are in ListsBetweenOthersGiveTheirPathsOrRaiseTheirError.)
  const std::string Html = Dir + "/lists/hand.html";
  std::ofstream(Html) << "<html><body><p>" << Dir << "/files/a&amp;b&amp;amp;.txt</p><td>" << Dir
                      << "/files/say &#34;hi&#x22;.txt</td><a href=\"" << Dir << "/files/plain.txt\">link</a>"
                      << "<td>" << Dir << "/files/&lt;tag&gt; &amp; &gt;.txt</td><td>/no/such/file</td></body></html>";
  TFileListViewModel M;
  EXPECT_TRUE(M.ImportFileList(Html, false, true));
  ASSERT_EQ(M.ItemCount(), 3);  // the link target inside a tag is no element text
  EXPECT_EQ(M.Items()[0].FilePath, Paths[0]);
  EXPECT_EQ(M.Items()[1].FilePath, Paths[1]);
  EXPECT_EQ(M.Items()[2].FilePath, Paths[3]);
}

TEST_F(FileListImport, PlaylistsInDirectModeCarryArtistTitleAndDuration) {
  const std::string M3u = Dir + "/lists/list.m3u";
  std::ofstream(M3u) << "#EXTM3U\n"
                     << "#EXTINF:123,Some Band - A Song\n/music/one.mp3\n"
                     << "#EXTINF:-1,No dash here\n/music/two.ogg\n"
                     << "#EXTINF:abc,X - Y\n/music/three.flac\n"
                     << "#EXTINF:77 no comma\n   \n/music/four.mp3\n"
                     << "#EXTINF:9,Z - W\n" << Paths[8] << "\n";
  struct TWant {
    const char* Path;
    const char* Artist;
    const char* Title;
    double Duration;
    const char* DurationCell;
  } Want[] = {{"/music/one.mp3", "Some Band", "A Song", 123, "2:03"},
              {"/music/two.ogg", "", "", -1, ""},
              {"/music/three.flac", "X", "Y", 0, "0:00"},
              {"/music/four.mp3", "", "", 0, "0:00"}};
  TFileListViewModel M;
  int AddingDone = 0;
  M.OnAddingDone = [&](const TIntArray&) { ++AddingDone; };
  EXPECT_TRUE(M.ImportFileList(M3u, true, true));
  EXPECT_EQ(AddingDone, 2);  // once when the lock is released, once for the finish
  ASSERT_EQ(M.ItemCount(), 5);
  for (int32_t I = 0; I < 4; ++I) {
    const auto& It = M.Items()[I];
    EXPECT_EQ(It.FilePath, Want[I].Path);
    ASSERT_GE(It.AudioInfoIndex, 0);
    const auto& A = M.AudioInfos()[It.AudioInfoIndex];
    EXPECT_EQ(A.Artist, Want[I].Artist) << I;
    EXPECT_EQ(A.Title, Want[I].Title) << I;
    EXPECT_EQ(A.DurationExact, Want[I].Duration) << I;
    EXPECT_EQ(M.GetCellText(I, flvColAudioArtist), Want[I].Artist);
    EXPECT_EQ(M.GetCellText(I, flvColAudioTitle), Want[I].Title);
    if (Want[I].Duration >= 0) {
      EXPECT_EQ(M.GetRowCellText(I, flvColAudioDuration), Want[I].DurationCell) << I;
    }
  }
  EXPECT_EQ(M.Items()[4].FilePath, Paths[8]);
  EXPECT_EQ(M.AudioInfos()[M.Items()[4].AudioInfoIndex].Title, "W");
  // Not direct: only files that exist, through the admission checks.
  TFileListViewModel N;
  EXPECT_TRUE(N.ImportFileList(M3u, false, true));
  ASSERT_EQ(N.ItemCount(), 1);
  EXPECT_EQ(N.Items()[0].FilePath, Paths[8]);
  EXPECT_EQ(N.Items()[0].AudioInfoIndex, -1);

  const std::string Emp = Dir + "/lists/list.emp";
  std::ofstream(Emp) << "Art|Tit|3:25|Alb|7|1999|Rock|/music/e1.mp3\n"
                     << "short|line|1:00|a|1|2000|/music/seven.mp3\n"
                     << "|Only Title|1:02:03||||Jazz|/music/e2.mp3|extra\n";
  TFileListViewModel E;
  EXPECT_TRUE(E.ImportFileList(Emp, true, true));
  ASSERT_EQ(E.ItemCount(), 2);
  const auto& A1 = E.AudioInfos()[E.Items()[0].AudioInfoIndex];
  EXPECT_EQ(E.Items()[0].FilePath, "/music/e1.mp3");
  EXPECT_EQ(A1.Artist, "Art");
  EXPECT_EQ(A1.Title, "Tit");
  EXPECT_EQ(A1.DurationExact, 205);
  EXPECT_EQ(A1.Album, "Alb");
  EXPECT_EQ(A1.Track, "7");
  EXPECT_EQ(A1.Year, "1999");
  EXPECT_EQ(A1.Genre, "Rock");
  const auto& A2 = E.AudioInfos()[E.Items()[1].AudioInfoIndex];
  EXPECT_EQ(A2.Artist, "");
  EXPECT_EQ(A2.Title, "Only Title");
  EXPECT_EQ(A2.DurationExact, 3723);
  EXPECT_EQ(A2.Genre, "Jazz");
}

// Each entry of a direct import gets its audio record as adding gives one:
// artist and title from the file name, unread, so the audio reader takes it
// when audio reading is on. The EMP fields that are empty keep those; the
// M3U information line sets artist and title (empty without one).
TEST_F(FileListImport, DirectEntriesKeepTheNamePlaceholderForTheAudioReader) {
  const std::string Emp = Dir + "/lists/names.emp";
  std::ofstream(Emp) << "||0:42||||Pop|/music/Band - Song.mp3\n"
                     << "Given||1:00|||||/music/Other - Piece.mp3\n"
                     << "||2:00|||||/music/07 - Intro.mp3\n";
  struct TWant {
    const char* Artist;
    const char* Title;
  };
  const TWant EmpWant[] = {{"Band", "Song"}, {"Given", "Piece"}, {"", "07 - Intro"}};
  const std::string M3u = Dir + "/lists/names.m3u";
  std::ofstream(M3u) << "#EXTM3U\n/music/Band - Song.mp3\n#EXTINF:5,A - B\n/music/Other - Piece.mp3\n";
  const TWant M3uWant[] = {{"", ""}, {"A", "B"}};
  fltest::TQueueCallAfter Q;
  for (const bool Playlist : {false, true}) {
    SCOPED_TRACE(Playlist ? "m3u" : "emp");
    TFileListViewModel M(&Q);
    M.ReadOutAudioInfo = true;
    EXPECT_TRUE(M.ImportFileList(Playlist ? M3u : Emp, true, true));
    const TWant* Want = Playlist ? M3uWant : EmpWant;
    ASSERT_EQ(M.ItemCount(), Playlist ? 2 : 3);
    for (int32_t I = 0; I < M.ItemCount(); ++I) {
      const auto& A = M.AudioInfos()[static_cast<size_t>(M.Items()[static_cast<size_t>(I)].AudioInfoIndex)];
      EXPECT_EQ(A.Artist, Want[I].Artist) << I;
      EXPECT_EQ(A.Title, Want[I].Title) << I;
      EXPECT_FALSE(A.Read) << I;
      EXPECT_EQ(A.Channels, 3) << I;
    }
    // The unread entries are the audio reader's work.
    EXPECT_TRUE(M.IsReaderRunning(flrAudio));
    ASSERT_TRUE(Q.DrainUntil([&] { return !M.IsReading(); }));
  }
}

}  // namespace

namespace {

// Writes AText as it is (NUL bytes included).
void WriteBytes(const std::string& AFile, const std::string& AText) {
  std::ofstream(AFile, std::ios::binary).write(AText.data(), static_cast<std::streamsize>(AText.size()));
}

TStrArray PathsOf(const TFileListViewModel& AModel) {
  TStrArray R;
  for (const auto& It : AModel.Items()) R.push_back(It.FilePath);
  return R;
}

// A path with a NUL byte names another file to the system (everything before
// the NUL): it never becomes a row, whichever way it comes in.
TEST_F(FileListImport, APathWithANulByteIsRefusedWhereverItEntersTheList) {
  const std::string Real = Paths[8];                       // .../files/plain.txt, which exists
  const std::string Nul = Real + std::string(1, '\0') + "evil";
  const std::string Other = Paths[6];                      // .../files/it's.txt, read beside it
  const std::string Dif1 = "TABLE\n0,1\n\"\"\nVECTORS\n0,1\n\"\"\nTUPLES\n0,2\n\"\"\nDATA\n0,0\n\"\"\n-1,0\n";
  struct TCase {
    const char* Name;
    const char* Ext;
    std::string Text;
    bool Direct;
  } Cases[] = {
      {"text", "txt", Nul + "\n" + Other + "\n", false},
      {"own list", "filelist", Nul + "\n" + Other + "\n", false},
      {"csv", "csv", "\"" + Nul + "\";x\n\"" + Other + "\";y\n", false},
      {"tsv", "tsv", Nul + "\tx\n" + Other + "\ty\n", false},
      {"dif", "dif", Dif1 + "BOT\n1,0\n\"" + Nul + "\"\n-1,0\nBOT\n1,0\n\"" + Other + "\"\n-1,0\nEOD\n", false},
      {"html", "html", "<html><body><p>" + Nul + "</p><p>" + Other + "</p></body></html>", false},
      {"m3u", "m3u", "#EXTM3U\n" + Nul + "\n" + Other + "\n", false},
      {"m3u direct", "m3u8", "#EXTM3U\n#EXTINF:5,A - B\n" + Nul + "\n" + Other + "\n", true},
      {"emp", "emp", "a|b|1:00||||x|" + Nul + "\na|b|1:00||||x|" + Other + "\n", false},
      {"emp direct", "emp", "a|b|1:00||||x|" + Nul + "\na|b|1:00||||x|" + Other + "\n", true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string List = Dir + "/lists/nul." + C.Ext;
    WriteBytes(List, C.Text);
    TFileListViewModel M;
    EXPECT_TRUE(M.ImportFileList(List, C.Direct, true));
    EXPECT_EQ(PathsOf(M), TStrArray{Other});
    if (C.Direct && M.ItemCount() == 1) {
      // The information line before the refused entry does not move on to
      // the next one.
      EXPECT_EQ(M.AudioInfos()[M.Items()[0].AudioInfoIndex].Title, C.Ext == std::string("emp") ? "b" : "");
    }
  }
  // Straight in: adding, adding a folder, a list file's own name, renaming.
  TFileListViewModel M;
  EXPECT_EQ(M.AddFile(Nul, true), -1);
  M.AddFiles({Nul, Dir + "/files" + std::string(1, '\0') + "x"}, true);
  M.AddFolder(Dir + "/files" + std::string(1, '\0'));
  EXPECT_FALSE(M.AddFilesFromFolder(Dir + std::string(1, '\0') + "/files", true, true));
  const std::string List = Dir + "/lists/plain.txt";
  WriteBytes(List, Other + "\n");
  EXPECT_FALSE(M.ImportFileList(List + std::string(1, '\0') + "x", false, true));
  EXPECT_FALSE(M.ImportFileLists({List + std::string(1, '\0')}, false, true));
  EXPECT_EQ(M.ItemCount(), 0);
  ASSERT_GE(M.AddFile(Other, true), 0);
  EXPECT_FALSE(M.RenameItem(0, Nul));
  EXPECT_EQ(PathsOf(M), TStrArray{Other});
}

// A list named between two text lists, as the import dialog hands several:
// what it gives, and whether the import goes on to the next list or the
// error raised while loading it reaches the caller (the rows of the list
// before it still counted and announced). A DIF file is not read as DIF:
// every quoted string in its whole text (a quote inside written doubled)
// that starts with "/" is a path, trimmed, when it exists. A spreadsheet
// package that holds no sheet is a list of no paths.
TEST_F(FileListImport, ListsBetweenOthersGiveTheirPathsOrRaiseTheirError) {
  const std::string L = Dir + "/lists/";
  WriteBytes(L + "before.txt", Paths[0] + "\n");
  WriteBytes(L + "after.txt", Paths[8] + "\n");
  // Packages that zip opens, one part each and no sheet in either.
  for (const auto& [File, Part] : {std::pair<std::string, std::string>{"nosheet.xlsx", "[Content_Types].xml"},
                                   std::pair<std::string, std::string>{"nosheet.ods", "mimetype"}})
    Shell("/usr/bin/python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
          "z.writestr(sys.argv[2],'<x/>'); z.close()\" '" + L + File + "' '" + Part + "'");
  const std::string Table = "TABLE\n0,1\n\"" + Paths[5] + "\"\nVECTORS\n0,1\n\"\"\nTUPLES\n0,6\n\"\"\nDATA\n0,0\n\"\"\n"
                            "-1,0\nBOT\n1,0\n\"" + Paths[6] + " \t\"\n1,0\n\"C:\\x\"\n1,0\n\"/\"\n"
                            "1,0\n\"" + Dir + "/files/say \"\"hi\"\".txt\"\n1,0\n\"" + Paths[2] + "\"\n"
                            "1,0\n\"/no/such/file\"\n-1,0\nEOD\n";
  struct TCase {
    const char* Name;
    std::string File;
    std::string Text;  // empty: the file was made above
    bool Raises;
    TStrArray Found;
  } Cases[] = {
      {"a DIF whose only line is a quoted path", "only.dif", "\"" + Paths[4] + "\"\n", false, {Paths[4]}},
      // The title's path too, and a doubled quote or a colon in a string;
      // not: a drive letter, "/" alone, a missing file.
      {"a DIF table", "table.dif", Table, false, {Paths[5], Paths[6], Paths[1], Paths[2]}},
      {"an XLSX package without a sheet", "nosheet.xlsx", "", false, {}},
      {"an ODS package without content", "nosheet.ods", "", false, {}},
      {"an XLSX that is no package", "broken.xlsx", "PK\x03\x04 no spreadsheet", true, {}},
      {"an ODS that is no package", "broken.ods", std::string(64, '\0'), true, {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (!C.Text.empty()) WriteBytes(L + C.File, C.Text);
    TFileListViewModel M;
    M.UseThreads = false;
    M.OptAddFolders = true;  // "/" alone would be the root folder
    M.AddFilesFromFolders = false;
    std::vector<int32_t> Done;  // the row count at each adding-done step
    M.OnAddingDone = [&](const TIntArray&) { Done.push_back(M.ItemCount()); };
    const TStrArray Lists{L + "before.txt", L + C.File, L + "after.txt"};
    TStrArray Want{Paths[0]};
    if (C.Raises) {
      EXPECT_THROW(M.ImportFileLists(Lists, false, true), std::exception);
    } else {
      EXPECT_TRUE(M.ImportFileLists(Lists, false, true));
      Want.insert(Want.end(), C.Found.begin(), C.Found.end());
      Want.push_back(Paths[8]);
    }
    EXPECT_EQ(PathsOf(M), Want);
    EXPECT_EQ(Done, std::vector<int32_t>{static_cast<int32_t>(Want.size())});
  }
}

// What cannot be read reaches the caller with its reason instead of passing
// in silence (run as the user nobody, as root reads everything): a text list
// (it gave false with no reason, and a run of lists stopped without a word),
// a file the "only text files" test cannot read (it was added as text), a
// folder that cannot be listed (it was an add that succeeded), and, with
// threads off, a text or attribute reader's error (the row showed
// "0 | US-ASCII").
TEST_F(FileListImport, WhatCannotBeReadIsReportedWithItsReason) {
  const std::string L = Dir + "/lists/";
  WriteBytes(L + "before.txt", Paths[0] + "\n");
  WriteBytes(L + "after.txt", Paths[8] + "\n");
  Shell("mkdir '" + Dir + "/closed' '" + Dir + "/mixed' '" + Dir + "/url'");
  WriteBytes(Dir + "/mixed/a.txt", "text");
  WriteBytes(Dir + "/mixed/locked.txt", "text");
  for (const char* List : {"locked.txt", "locked.filelist"}) WriteBytes(L + List, Paths[2] + "\n");
  WriteBytes(L + "locked.dif", "\"" + Paths[2] + "\"\n");
  WriteBytes(Dir + "/url/link.url", "[InternetShortcut]\nURL=http://example.org/\n");
  for (const std::string& N : {L + "locked.txt", L + "locked.filelist", L + "locked.dif",
                               Dir + "/mixed/locked.txt", Dir + "/url/link.url", Dir + "/closed", Paths[1]})
    chmod(N.c_str(), 0);
  VxOpenForOthers(Dir);
  auto Denied = [](const std::exception& AError, const std::string& AName) {
    const std::string W = AError.what();
    return W.find("Permission denied") != std::string::npos && W.find(AName) != std::string::npos;
  };
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& C) {
              for (const char* List : {"locked.txt", "locked.filelist", "locked.dif"}) {
                TFileListViewModel M;
                M.UseThreads = false;
                try {
                  M.ImportFileList(L + List, false, true);
                  C.Expect(false, std::string(List) + ": the import raised nothing");
                } catch (const std::exception& E) {
                  C.Expect(Denied(E, List), std::string(List) + ": the reason is given: " + E.what());
                }
                TFileListViewModel Run;
                Run.UseThreads = false;
                C.ExpectThrow<EFOpenError>(
                    [&] { Run.ImportFileLists({L + "before.txt", L + List, L + "after.txt"}, false, true); },
                    std::string(List) + ": a run of lists raises");
                C.Expect(PathsOf(Run) == TStrArray{Paths[0]}, std::string(List) + ": the list before it is kept");
              }
              struct TFolderCase {
                const char* Name;
                std::string Folder;
                bool OnlyText, OnlyBinary;
                const char* Culprit;
              } Folders[] = {
                  {"only text files", Dir + "/mixed", true, false, "locked.txt"},
                  {"only binary files", Dir + "/mixed", false, true, "locked.txt"},
                  {"a closed folder", Dir + "/closed", false, false, "closed"},
              };
              for (const auto& F : Folders) {
                TFileListViewModel M;
                M.UseThreads = false;
                M.AddOnlyTextFiles = F.OnlyText;
                M.AddOnlyBinaryFiles = F.OnlyBinary;
                try {
                  const bool Ok = M.AddFilesFromFolder(F.Folder, true, true);
                  C.Expect(false, std::string(F.Name) + ": the add raised nothing, result " + (Ok ? "true" : "false"));
                } catch (const EFOpenError& E) {
                  C.Expect(Denied(E, F.Culprit), std::string(F.Name) + ": the reason is given: " + E.what());
                }
                for (const auto& P : PathsOf(M))
                  C.Expect(P.find("locked") == std::string::npos, std::string(F.Name) + ": the locked file was added");
                // A single file added by hand meets the same test.
                if (F.OnlyText || F.OnlyBinary)
                  C.ExpectThrow<EFOpenError>([&] { M.AddFile(Dir + "/mixed/locked.txt", true); },
                                             std::string(F.Name) + ": a single file raises");
              }
              for (const bool Text : {true, false}) {
                const std::string What = Text ? "the text reader" : "the attribute reader";
                TFileListViewModel M;
                M.UseThreads = false;
                M.ReadOutTextInfo = Text;
                M.ReadOutAttributes = !Text;
                const std::string File = Text ? Paths[1] : Dir + "/url/link.url";
                try {
                  M.AddFile(File, true);
                  C.Expect(false, What + ": raised nothing");
                } catch (const EFOpenError& E) {
                  C.Expect(Denied(E, Text ? "say" : "link.url"), What + ": the reason is given: " + E.what());
                }
                auto Read = [&](size_t AAt) {
                  return Text ? M.TextInfos().size() > AAt && M.TextInfos()[AAt].Read
                              : M.AttributeInfos().size() > AAt && M.AttributeInfos()[AAt].Read;
                };
                C.Expect(M.ItemCount() == 1, What + ": the row is there");
                C.Expect(!Read(0), What + ": the entry stays unread");
                // The list goes on working: another file is read.
                M.AddFile(Paths[0], true);
                C.Expect(M.ItemCount() == 2 && Read(1), What + ": the next file is read");
              }
            }),
            "");
  chmod((Dir + "/closed").c_str(), 0755);
}

// With threads off, every starter of a reader reads on the caller's thread
// and lets the text or attribute reader's error reach the caller, the item
// left unread (read again by the next start) and the other items read: a
// reading switch turned on, the shown columns, and a starter called by name.
// They used to mark the unreadable file read with "US-ASCII" (or no dates)
// and never read it again. Run as the user nobody (root reads everything).
TEST_F(FileListImport, EveryStarterWithThreadsOffRaisesAReadErrorAndLeavesTheItemUnread) {
  Shell("mkdir '" + Dir + "/url'");
  WriteBytes(Dir + "/url/link.url", "[InternetShortcut]\nURL=http://example.org/\n");
  for (const std::string& N : {Dir + "/url/link.url", Paths[1]}) chmod(N.c_str(), 0);
  VxOpenForOthers(Dir);
  struct TStarter {
    const char* Name;
    std::function<void(TFileListViewModel&, bool)> Start;  // the bool: the text reader, else attributes
  } const Starters[] = {
      {"SetReadOut", [](TFileListViewModel& AM, bool AText) { AM.SetReadOut(AText ? flrText : flrAttributes, true); }},
      {"UpdateReadOutFromColumns with columns",
       [](TFileListViewModel& AM, bool AText) {
         AM.UpdateReadOutFromColumns({flvColName, AText ? flvColTextEncoding : flvColDateModified});
       }},
      {"SetShownColumns, then UpdateReadOutFromColumns",
       [](TFileListViewModel& AM, bool AText) {
         AM.SetShownColumns({flvColName, AText ? flvColTextLineBreakType : flvColAttributeLink});
         AM.UpdateReadOutFromColumns();
       }},
      {"the starter by name",
       [](TFileListViewModel& AM, bool AText) {
         if (AText) {
           AM.ReadOutTextInfo = true;
           AM.StartTextInfoReaderThread(true);
         } else {
           AM.ReadOutAttributes = true;
           AM.StartAttributeReaderThread(true);
         }
       }},
  };
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& C) {
              for (const auto& S : Starters) {
                for (const bool Text : {true, false}) {
                  const std::string What =
                      std::string(S.Name) + (Text ? ", the text reader" : ", the attribute reader");
                  const std::string Locked = Text ? Paths[1] : Dir + "/url/link.url";
                  TFileListViewModel M;
                  M.UseThreads = false;
                  for (int K = 0; K <= flrKindCount; ++K) M.ReadOutDefaults[K] = false;
                  int Done = 0;
                  M.OnReadingOutDone = [&] { ++Done; };
                  M.AddFiles({Paths[0], Locked, Paths[2]}, true);
                  auto Read = [&](int32_t ARow) {
                    const auto& It = M.Items()[static_cast<size_t>(ARow)];
                    const int32_t E = Text ? It.TextInfoIndex : It.AttributeInfoIndex;
                    if (E < 0) return false;
                    return Text ? M.TextInfos()[static_cast<size_t>(E)].Read
                                : M.AttributeInfos()[static_cast<size_t>(E)].Read;
                  };
                  try {
                    S.Start(M, Text);
                    C.Expect(false, What + ": raised nothing");
                  } catch (const EFOpenError& E) {
                    C.Expect(std::string(E.what()).find("Permission denied") != std::string::npos,
                             What + ": the reason is given: " + E.what());
                  }
                  C.Expect(!Read(1), What + ": the unreadable item stays unread");
                  C.Expect(Read(0) && Read(2), What + ": the items around it are read");
                  C.Expect(Done == 1, What + ": the reading run ends once, it ended " + std::to_string(Done) + " times");
                  // The next start tries it again.
                  const int64_t Before = M.ReaderFilesRead(Text ? flrText : flrAttributes);
                  C.ExpectThrow<EFOpenError>([&] { M.StartReader(Text ? flrText : flrAttributes, true); },
                                             What + ": the next start reads it again");
                  C.Expect(M.ReaderFilesRead(Text ? flrText : flrAttributes) == Before,
                           What + ": the items read are not read again");
                }
              }
            }),
            "");
}

// An add that raises announces the rows it added and tries every name after
// the one that raised: an unreadable file among others with threads off and
// text reading on, and a folder that cannot be listed after a list file.
// The add used to stop at the error, neither OnAddingDone nor
// OnItemCountChanged fired and the names after it never tried.
TEST_F(FileListImport, AnAddThatRaisesAnnouncesItsRowsAndTriesEveryName) {
  Shell("mkdir '" + Dir + "/closed'");
  WriteBytes(Dir + "/lists/list.txt", Paths[0] + "\n");
  for (const std::string& N : {Dir + "/closed", Paths[1]}) chmod(N.c_str(), 0);
  VxOpenForOthers(Dir);
  struct TCase {
    const char* Name;
    std::function<void(TFileListViewModel&)> Setup;
    TStrArray Add;
    TStrArray Want;  // the rows after the add
  } const Cases[] = {
      {"an unreadable file between others, text reading on",
       [](TFileListViewModel& AM) { AM.ReadOutTextInfo = true; },
       {Paths[0], Paths[1], Paths[2], Paths[3]},
       {Paths[0], Paths[1], Paths[2], Paths[3]}},
      {"an unreadable file between others, only text files",
       [](TFileListViewModel& AM) { AM.AddOnlyTextFiles = true; },
       {Paths[0], Paths[1], Paths[2]},
       {Paths[0], Paths[2]}},
      {"a list file, then a folder that cannot be listed, then a file",
       [](TFileListViewModel&) {},
       {Dir + "/lists/list.txt", Dir + "/closed", Paths[4]},
       {Dir + "/lists/list.txt", Dir + "/closed", Paths[4]}},
  };
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& C) {
              for (const auto& K : Cases) {
                for (const bool One : {false, true}) {
                  const std::string What = std::string(K.Name) + (One ? " (one name at a time)" : "");
                  TFileListViewModel M;
                  M.UseThreads = false;
                  M.OptAddFolders = true;
                  K.Setup(M);
                  std::vector<int32_t> Done, Counts;
                  M.OnAddingDone = [&](const TIntArray& AAdded) { Done.push_back(static_cast<int32_t>(AAdded.size())); };
                  M.OnItemCountChanged = [&](int32_t ACount) { Counts.push_back(ACount); };
                  bool Raised = false;
                  if (One) {
                    for (const auto& P : K.Add) {
                      try {
                        M.AddFile(P, true);
                      } catch (const EFOpenError&) {
                        Raised = true;
                        C.Expect(Done.size() == Counts.size() && !Done.empty() &&
                                     Counts.back() == M.ItemCount(),
                                 What + ": the add that raised was announced");
                      }
                    }
                  } else {
                    try {
                      M.AddFiles(K.Add, true);
                    } catch (const EFOpenError&) {
                      Raised = true;
                    }
                    C.Expect(Done.size() == 1 && Counts.size() == 1, What + ": announced once");
                    C.Expect(!Done.empty() && Done[0] == M.ItemCount(), What + ": every added row announced");
                    C.Expect(!Counts.empty() && Counts[0] == M.ItemCount(), What + ": the count told");
                  }
                  C.Expect(Raised, What + ": the error reached the caller");
                  std::string Got;
                  for (const auto& P : PathsOf(M)) Got += " " + P.substr(Dir.size());
                  C.Expect(PathsOf(M) == K.Want, What + ": every name after the error was tried:" + Got);
                }
              }
            }),
            "");
  chmod((Dir + "/closed").c_str(), 0755);
}

// A table of one column gives back its names whatever separator characters
// they hold: the reader detects the separator, and a one-column export of
// names holding "|" was read as two columns, the part after "|" lost.
TEST_F(FileListImport, OneColumnTablesGiveBackNamesHoldingSeparatorCharacters) {
  TStrArray Names;
  for (const char* N : {"pipe|name.txt", "semi;colon.txt", "comma,name.txt", "tab\tname.txt", "colon:name.txt",
                        "all |;,\t: of them.txt"}) {
    Names.push_back(Dir + "/files/" + N);
    std::ofstream(Names.back()) << "x";
  }
  for (const char* Ext : {"csv", "tsv"}) {
    for (const auto& Name : Names) {
      SCOPED_TRACE(std::string(Ext) + ": " + Name);
      TFileListViewModel M;
      ASSERT_GE(M.AddFile(Name, true), 0);
      const std::string Out = Dir + "/lists/one." + Ext;
      ASSERT_TRUE(M.ExportFileListAs(Out, {{flvColPath, 0}}, "One"));
      TFileListViewModel N;
      EXPECT_TRUE(N.ImportFileList(Out, false, true));
      EXPECT_EQ(PathsOf(N), TStrArray{Name});
    }
    // All of them in one list.
    TFileListViewModel M;
    M.AddFiles(Names, true);
    const std::string Out = Dir + "/lists/all." + Ext;
    ASSERT_TRUE(M.ExportFileListAs(Out, {{flvColPath, 0}}, "All"));
    TFileListViewModel N;
    EXPECT_TRUE(N.ImportFileList(Out, false, true));
    EXPECT_EQ(PathsOf(N), Names) << Ext;
  }
}

// Names with line breaks (Linux allows them) come back whole from every
// table format the export writes.
TEST_F(FileListImport, NamesWithLineBreaksSurviveEveryTableFormat) {
  TStrArray Names;
  for (const char* N : {"two\nlines.txt", "three\nline\nname.txt", "cr\r\nlf.txt", "quote\"\nand \"\" more.txt",
                        "plain name.txt"}) {
    Names.push_back(Dir + "/files/" + N);
    std::ofstream(Names.back()) << "x";
  }
  TFileListViewModel M;
  M.AddFiles(Names, true);
  ASSERT_EQ(PathsOf(M), Names);
  for (const char* Ext : {"dif", "csv", "tsv", "html", "htm", "xlsx", "ods"}) {
    SCOPED_TRACE(Ext);
    const std::string Out = Dir + "/lists/breaks." + Ext;
    ASSERT_TRUE(M.ExportFileListAs(Out, {{flvColName, 0}, {flvColPath, 0}}, "Breaks"));
    TFileListViewModel N;
    EXPECT_TRUE(N.ImportFileList(Out, false, true));
    EXPECT_EQ(PathsOf(N), Names);
  }
}

// A sheet LibreOffice saved: it writes a cell with line breaks as one
// paragraph per line, which the import takes as one name (the lines joined
// by line breaks), never as a row for each line.
TEST_F(FileListImport, CellsOfSeveralParagraphsFromLibreOfficeAreOneName) {
  TStrArray Names;
  for (const char* N : {"two\nlines.txt", "three\nline\nname.txt", "plain name.txt"}) {
    Names.push_back(Dir + "/files/" + N);
    std::ofstream(Names.back()) << "x";
  }
  const std::string Profile = Dir + "/lo_profile", Conv = Dir + "/lo";
  Shell("mkdir -p '" + Conv + "'");
  const std::string Csv = Dir + "/lists/lo.csv";
  TFileListViewModel L;
  L.AddFiles(Names, true);
  ASSERT_TRUE(L.ExportFileListAs(Csv, {{flvColPath, 0}}, "LO"));
  Shell("soffice -env:UserInstallation=file://" + Profile + " --headless --infilter=CSV:44,34,76,1 --convert-to ods --outdir '" +
        Conv + "' '" + Csv + "' >/dev/null");
  ASSERT_NE(Shell("unzip -p '" + Conv + "/lo.ods' content.xml").find("two</text:p><text:p>lines.txt"), std::string::npos)
      << "LibreOffice writes the two lines as two paragraphs";
  TFileListViewModel O;
  EXPECT_TRUE(O.ImportFileList(Conv + "/lo.ods", false, true));
  EXPECT_EQ(PathsOf(O), Names);
}

// The spreadsheet documents hand a copy of their rows and keep them; the
// import reads the rows where the document holds them (Data()), so a table
// is held once. The peak memory of the import of a large sheet is
// bench_docs' to bound.
TEST_F(FileListImport, TheSpreadsheetDocumentsKeepTheirRows) {
  TFileListViewModel M;
  M.AddFiles(Paths, true);
  for (const char* Ext : {"xlsx", "ods"}) {
    SCOPED_TRACE(Ext);
    const std::string Out = Dir + "/lists/rows." + Ext;
    ASSERT_TRUE(M.ExportFileListAs(Out, {{flvColPath, 0}}, "Rows"));
    auto HandOver = [&](TDocBaseSpreadsheetMinimal& ADoc, bool ALoaded) {
      ASSERT_TRUE(ALoaded);
      ASSERT_EQ(ADoc.Data().size(), Paths.size() + 1);
      TStrArray2D Rows;
      ADoc.GetData(Rows);
      EXPECT_EQ(ADoc.Data(), Rows);
      ASSERT_EQ(Rows.size(), Paths.size() + 1);
      for (size_t I = 0; I < Paths.size(); ++I) EXPECT_EQ(Rows[I + 1], TStrArray{Paths[I]});
    };
    if (std::string(Ext) == "xlsx") {
      TDocXLSXMinimal Doc;
      HandOver(Doc, Doc.LoadFromFile(Out));
    } else {
      TDocODSMinimal Doc;
      HandOver(Doc, Doc.LoadFromFile(Out));
    }
  }
}

// Lists that name lists: each list file is read once per import, however it
// is named (itself, another list, a hard link, a symbolic link, another
// spelling of its path); a list named again adds nothing more. Read again,
// lists naming each other grew the list without bound.
TEST_F(FileListImport, EachListIsReadOncePerImportWhateverItsName) {
  const std::string L = Dir + "/lists/";
  const std::string A = Paths.back();  // plain.txt
  const auto Write = [](const std::string& AFile, const TStrArray& ALines) {
    std::ofstream F(AFile);
    for (const auto& Line : ALines) F << Line << "\n";
  };
  // Five lists, each naming the file and all five lists.
  TStrArray Five;
  for (int I = 0; I < 5; ++I) Five.push_back(L + "all" + std::to_string(I) + ".filelist");
  for (const auto& F : Five) {
    TStrArray Lines{A};
    Lines.insert(Lines.end(), Five.begin(), Five.end());
    Write(F, Lines);
  }
  // A chain of ten lists, each naming the next twice, the last the file.
  for (int I = 0; I < 10; ++I)
    Write(L + "chain" + std::to_string(I) + ".filelist",
          I < 9 ? TStrArray(2, L + "chain" + std::to_string(I + 1) + ".filelist") : TStrArray{A});
  // A list naming the file, then itself under other names 400 times.
  const std::string Self = L + "self.filelist";
  TStrArray SelfLines{A};
  for (int I = 0; I < 100; ++I)
    for (const std::string& N : {L + "hard.filelist", L + "soft.filelist", L + "./self.filelist", L + "../lists/self.filelist"})
      SelfLines.push_back(N);
  Write(Self, SelfLines);
  ASSERT_EQ(link(Self.c_str(), (L + "hard.filelist").c_str()), 0);
  ASSERT_EQ(symlink(Self.c_str(), (L + "soft.filelist").c_str()), 0);
  ASSERT_EQ(link(Self.c_str(), (L + "hard.txt").c_str()), 0);
  struct TCase {
    const char* Name;
    std::function<bool(TFileListViewModel&)> Import;
    int32_t Rows;  // rows of plain.txt (duplicates allowed: one per reading of a list)
  };
  const TCase Cases[] = {
      {"five lists naming each other", [&](TFileListViewModel& M) { return M.ImportFileList(Five[0], false, true); }, 5},
      {"all five named by the caller", [&](TFileListViewModel& M) { return M.ImportFileLists(Five, false, true); }, 5},
      {"a list added by a user", [&](TFileListViewModel& M) { return M.AddFile(Five[2], true) >= 0; }, 5},
      {"a chain doubling at each step", [&](TFileListViewModel& M) { return M.ImportFileList(L + "chain0.filelist", false, true); }, 1},
      {"a list naming itself by other names", [&](TFileListViewModel& M) { return M.ImportFileList(Self, false, true); }, 1},
      {"the text reader on a hard link", [&](TFileListViewModel& M) { return M.ImportTextFileList(L + "hard.txt", true); }, 1},
      {"the same list twice by the caller",
       [&](TFileListViewModel& M) { return M.ImportFileLists({Self, L + "hard.filelist", Self}, false, true); }, 1},
  };
  // Each case runs in a child bounded in time and memory: a list read again
  // and again grows without bound, and would otherwise take the test
  // program's memory and run to the test command's time-out.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(RunBounded(
                  [&] {
                    TFileListViewModel M;
                    M.UseThreads = false;
                    M.AllowDublicates = true;
                    const auto Rows = [&] {
                      return std::count_if(M.Items().begin(), M.Items().end(),
                                           [&](const TFileListViewItem& It) { return It.FilePath == A; });
                    };
                    std::string Out;
                    if (!C.Import(M)) Out += "the first import failed; ";
                    if (Rows() != C.Rows) Out += "first import: " + std::to_string(Rows()) + " rows; ";
                    // A new import reads the lists again.
                    if (!C.Import(M)) Out += "the second import failed; ";
                    if (Rows() != 2 * C.Rows) Out += "second import: " + std::to_string(Rows()) + " rows; ";
                    return Out;
                  },
                  30, 600),
              "")
        << "expected " << C.Rows << " rows, then " << 2 * C.Rows;
  }
}

// Character references are looked for only as far as one can reach: an HTML
// list of one element text of two million bare "&" is read, and its one
// name found. The read runs in a child that a hang ends after ten minutes;
// its speed is measured by bench_filelist_model, not here (on a busy machine
// a sound read under the sanitizers takes many seconds).
TEST_F(FileListImport, BareAmpersandsInAnHtmlListLeaveItsNameReadable) {
  const std::string Html = Dir + "/lists/amps.html";
  {
    std::ofstream F(Html);
    F << "<html><body><p>/" << std::string(2000000, '&') << "</p><p>" << Paths.back() << "</p></body></html>";
  }
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    alarm(600);
    TFileListViewModel M;
    const bool Ok = M.ImportFileList(Html, false, true) && M.ItemCount() == 1 && M.Items()[0].FilePath == Paths.back();
    _exit(Ok ? 0 : 1);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  ASSERT_FALSE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGALRM) << "the import hung";
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0) << "the import did not find the one name";
}

}  // namespace

// Odd names through every format the list exports, exported and imported
// back: a name that is no UTF-8, one holding a character of the range that
// stands for such bytes, names ending in a blank or a tab, and one starting
// with a blank. Each comes back as itself; a file of the folder whose name
// differs only where the odd name holds its odd bytes ("caf .txt" beside
// "caf\xE9.txt") is not added in its place. Spreadsheets and pages wrote a
// blank for each byte that is no UTF-8, so the name was dropped or named
// the other file; every format but M3U trimmed the names it read, dropping
// those that end in a blank or a tab, and reported success.
TEST_F(FileListImport, EveryExportFormatGivesBackOddNames) {
  TStrArray Odd;
  for (const char* N : {"caf\xE9.txt", "caf\xEE\xBE\xA9-escape-range.txt", "ends in a blank ", "ends in a tab\t",
                        " starts with a blank", "two blanks at the end  ", "plain.txt"}) {
    Odd.push_back(Dir + "/files/" + N);
    std::ofstream(Odd.back()) << "x";
  }
  const std::string Other = Dir + "/files/caf .txt";  // not in the list
  std::ofstream(Other) << "other";
  TFileListViewModel M;
  M.AddFiles(Odd, true);
  ASSERT_EQ(PathsOf(M), Odd);
  for (const char* Ext : {"filelist", "txt", "csv", "tsv", "xlsx", "ods", "dif", "html", "htm", "m3u", "m3u8"}) {
    for (const bool PathOnly : {true, false}) {
      SCOPED_TRACE(std::string(Ext) + (PathOnly ? ", the path column alone" : ", name, size and path"));
      const std::string Out = Dir + "/lists/odd." + Ext;
      ASSERT_TRUE(M.ExportFileListAs(Out,
                                     PathOnly ? std::vector<std::pair<TFileListViewColumnType, int32_t>>{{flvColPath, 0}}
                                              : std::vector<std::pair<TFileListViewColumnType, int32_t>>{
                                                    {flvColName, 0}, {flvColSize, 0}, {flvColPath, 0}},
                                     "Odd"));
      TFileListViewModel N;
      EXPECT_TRUE(N.ImportFileList(Out, false, true));
      EXPECT_EQ(PathsOf(N), Odd);
    }
  }
}

// The program's own exports give back every name as it was written, whatever
// one name holds: a name that is no UTF-8 (Latin-1 bytes) made the whole
// list count as another code page, and every accented UTF-8 name came back
// as other characters (11 of 16 from a TXT list); a DIF list lost the names
// holding < > | : ? or a quote. A list another program wrote in Latin-1
// still gives the names it means.
TEST_F(FileListImport, OwnExportsGiveBackEveryNameWhateverOneNameHolds) {
  TStrArray Names;
  for (const char* N : {"caf\xC3\xA9-utf8.txt", "no\xC2\xA0" "break.txt", "caf\xE9-latin1.txt", "colon:name.txt",
                        "question?.txt", "pipe|name.txt", "quote\"name.txt", "less<than.txt", "greater>than.txt",
                        "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC.txt", "a&b.txt", "semi;colon,comma.txt",
                        "it's.txt", "\xC3\xB1" "and\xC3\xBA.txt", "\xE2\x82\xAC" "uro.txt", "plain.txt"}) {
    Names.push_back(Dir + "/files/" + N);
    std::ofstream(Names.back()) << "x";
  }
  ASSERT_EQ(Names.size(), 16u);
  for (const bool WithLatin1 : {true, false}) {
    TStrArray Want = Names;
    if (!WithLatin1) std::erase(Want, Names[2]);
    TFileListViewModel M;
    M.AddFiles(Want, true);
    ASSERT_EQ(PathsOf(M), Want);
    for (const char* Ext : {"filelist", "txt", "csv", "tsv", "xlsx", "ods", "dif", "html", "htm", "m3u", "m3u8"}) {
      SCOPED_TRACE(std::string(Ext) + (WithLatin1 ? " with" : " without") + " the Latin-1 name");
      const std::string Out = Dir + "/lists/own." + Ext;
      ASSERT_TRUE(M.ExportFileListAs(Out, {{flvColName, 0}, {flvColPath, 0}}, "Own"));
      TFileListViewModel N;
      EXPECT_TRUE(N.ImportFileList(Out, false, true));
      // Spreadsheets and pages, which hold their texts as UTF-8 only, give
      // back the name that is no UTF-8 too.
      EXPECT_EQ(PathsOf(N), Want);
    }
    // The playlists in direct mode take the names as written too.
    for (const char* Ext : {"m3u", "m3u8"}) {
      SCOPED_TRACE(std::string(Ext) + " direct");
      TFileListViewModel N;
      EXPECT_TRUE(N.ImportFileList(Dir + "/lists/own." + Ext, true, true));
      EXPECT_EQ(PathsOf(N), Want);
    }
  }
  // A list in Latin-1 written by another program: its names mean the files
  // whose UTF-8 names hold those letters.
  const std::string Foreign = Dir + "/lists/foreign.txt";
  std::ofstream(Foreign, std::ios::binary) << Dir << "/files/caf\xE9-utf8.txt\n" << Dir << "/files/\xF1" "and\xFA.txt\n";
  TFileListViewModel F;
  EXPECT_TRUE(F.ImportFileList(Foreign, false, true));
  EXPECT_EQ(PathsOf(F), (TStrArray{Names[0], Names[13]}));
}
