// The file list model on a folder of real files made at test time: adding and
// its duplicate rules, cell texts checked against stat/date/identify/ffprobe,
// sorting checked against ls, the row filter, rearranging, and the reader
// threads with a call-after queue drained by the test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "FileListViewModel.h"
#include "QNKRegExprFuncs.h"
#include "filelist_test_util.h"

namespace {

using fltest::Shell;
using fltest::TQueueCallAfter;

void WriteFile(const std::string& APath, size_t ASize) {
  std::ofstream F(APath, std::ios::binary);
  for (size_t I = 0; I < ASize; ++I) F.put(static_cast<char>('a' + I % 26));
}

class FileListModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char Tmpl[] = "/tmp/vx_filelist_XXXXXX";
    Dir = mkdtemp(Tmpl);
    // Distinct sizes and modification times, names that sort differently by
    // bytes and by numbers.
    const char* Names[] = {"file1.txt", "file10.txt", "file2.txt", "Alpha.txt", "alpha.txt"};
    const size_t Sizes[] = {10, 1023, 1024, 333, 5};
    const char* Dates[] = {"2001-02-03 04:05:06", "2040-05-06 07:08:09", "1999-12-31 23:59:59",
                           "2020-01-01 00:00:00", "2010-06-15 12:30:00"};
    for (int I = 0; I < 5; ++I) {
      WriteFile(Dir + "/" + Names[I], Sizes[I]);
      Shell("touch -d '" + std::string(Dates[I]) + "' '" + Dir + "/" + Names[I] + "'");
    }
    mkdir((Dir + "/sub").c_str(), 0755);
    WriteFile(Dir + "/sub/e\xCC\x81.txt", 3);  // e + combining acute accent
    WriteFile(Dir + "/.hidden.txt", 1);
    Shell("convert -size 37x23 xc:red '" + Dir + "/red.png'");
    Shell("convert -size 640x480 xc:blue '" + Dir + "/blue.jpg'");
    Shell("sox -n -r 22050 -c 1 '" + Dir + "/tone.wav' synth 0.5 sine 440");
    Shell("sox -n -r 44100 -c 2 '" + Dir + "/mp3src.wav' synth 1 sine 440 && lame --quiet -b 128 '" + Dir +
          "/mp3src.wav' '" + Dir + "/tone.mp3' && rm '" + Dir + "/mp3src.wav'");
    Shell("ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -t 1 -pix_fmt yuv420p '" + Dir + "/clip.mp4'");
    std::ofstream(Dir + "/broken.png") << "not a png at all";
  }
  static void TearDownTestSuite() { Shell("rm -rf '" + Dir + "'"); }
  static std::string P(const std::string& AName) { return Dir + "/" + AName; }
  // A folder ASub of one-byte files named ANames, all added to AModel, the
  // filter switched on.
  template <size_t N>
  static void AddNewFiles(TFileListViewModel& AModel, const std::string& ASub, const char* const (&ANames)[N]) {
    const std::string Sub = Dir + "/" + ASub;
    mkdir(Sub.c_str(), 0755);
    for (const char* Name : ANames) {
      WriteFile(Sub + "/" + Name, 1);
      AModel.AddFile(Sub + "/" + Name, false);
    }
    AModel.FinishAdding();
    AModel.SetFilterOn(true);
  }
  // The file names of the rows shown, sorted by bytes.
  static std::vector<std::string> ShownNames(const TFileListViewModel& AModel) {
    std::vector<std::string> R;
    for (int32_t Row = 0; Row < AModel.RowCount(); ++Row)
      R.push_back(AModel.Items()[AModel.ItemIndexOfRow(Row)].FileName);
    std::sort(R.begin(), R.end());
    return R;
  }
  static std::string Dir;
};
std::string FileListModel::Dir;

TStrArray TextFiles() {
  return {"file1.txt", "file10.txt", "file2.txt", "Alpha.txt", "alpha.txt"};
}

TEST_F(FileListModel, AddingAdmitsEachPathOnceAndReportsTheAdded) {
  TFileListViewModel M;
  M.AllowDublicates = false;
  TIntArray Done;
  int DoneCalls = 0;
  M.OnAddingDone = [&](const TIntArray& A) { Done = A; ++DoneCalls; };
  TStrArray Paths;
  for (auto& N : TextFiles()) Paths.push_back(P(N));
  M.AddFiles(Paths, true);
  EXPECT_EQ(M.ItemCount(), 5);  // "Alpha.txt" and "alpha.txt" differ in case: both added
  EXPECT_EQ(Done, (TIntArray{0, 1, 2, 3, 4}));
  EXPECT_EQ(M.AddFile(P("file1.txt"), true), -1);  // exact duplicate
  EXPECT_EQ(DoneCalls, 2);                          // finishing runs even when nothing was added
  EXPECT_TRUE(Done.empty());
  EXPECT_EQ(M.AddFile(P("missing.txt"), false), -1);
  EXPECT_EQ(M.AddFile(P(".hidden.txt"), false), -1);
  EXPECT_EQ(M.AddFile(Dir + "/sub", false), -1);  // folders are not rows by default
  M.AddFiles({}, true);
  EXPECT_EQ(DoneCalls, 2);  // an empty list does nothing at all
  M.OptAddFolders = true;
  M.AddHiddenFiles = true;
  int32_t F = M.AddFile(Dir + "/sub", false);
  ASSERT_GE(F, 0);
  EXPECT_EQ(M.Items()[F].Extension, "DIR");
  EXPECT_TRUE(M.Items()[F].IsFolder);
  EXPECT_GE(M.AddFile(P(".hidden.txt"), false), 0);
  M.AllowDublicates = true;
  EXPECT_GE(M.AddFile(P("file1.txt"), false), 0);
  // One of two rows of a path removed: the path is still in the list.
  ASSERT_TRUE(M.RemoveItem(0));
  M.AllowDublicates = false;
  EXPECT_EQ(M.AddFile(P("file1.txt"), false), -1);

  // Removing an item makes its path addable again.
  TFileListViewModel R;
  R.AddFile(P("file1.txt"), true);
  ASSERT_TRUE(R.RemoveItem(0));
  EXPECT_EQ(R.AddFile(P("file1.txt"), true), 0);

  // A host veto sees the index the row would get.
  TFileListViewModel V;
  V.OnCanAdd = [](const std::string& AName, int32_t AExpected, bool, bool& ACanAdd) {
    ACanAdd = AName.find("file2") == std::string::npos;
    EXPECT_EQ(AExpected, 0);
  };
  EXPECT_EQ(V.AddFile(P("file2.txt"), false), -1);
  EXPECT_EQ(V.AddFile(P("file1.txt"), false), 0);
}

// The single-file size filter judges a folder given by path by its entry's
// size, as it judges a folder that a search reports.
TEST_F(FileListModel, SizeFilterJudgesAFolderPathByItsEntrySize) {
  struct stat St {};
  ASSERT_EQ(stat((Dir + "/sub").c_str(), &St), 0);
  ASSERT_GT(St.st_size, 0);
  struct TCase {
    int64_t MinSize;
    bool Added;
  } Cases[] = {{St.st_size, true}, {St.st_size + 1, false}};
  for (const auto& C : Cases) {
    TFileListViewModel M;
    M.OptAddFolders = true;
    M.ApplyFilterForSingleFiles = true;
    M.SetFileSizeFilter(C.MinSize, St.st_size * 10);
    EXPECT_EQ(M.AddFile(Dir + "/sub", true) >= 0, C.Added) << C.MinSize;
  }
}

TEST_F(FileListModel, FileLimitRefusesOrDropsTheOldest) {
  for (bool Remove : {false, true}) {
    TFileListViewModel M;
    M.FileLimit = 2;
    M.RemoveFilesToEnsureFileLimit = Remove;
    int Deleted = 0;
    M.OnDeletionDone = [&] { ++Deleted; };
    M.AddFile(P("file1.txt"), false);
    M.AddFile(P("file2.txt"), false);
    int32_t R = M.AddFile(P("file10.txt"), true);
    ASSERT_EQ(M.ItemCount(), 2);
    if (Remove) {
      EXPECT_EQ(R, 1);
      EXPECT_EQ(Deleted, 1);
      EXPECT_EQ(M.Items()[0].FileName, "file2.txt");
      EXPECT_EQ(M.Items()[1].FileName, "file10.txt");
    } else {
      EXPECT_EQ(R, -1);
      EXPECT_EQ(M.Items()[1].FileName, "file2.txt");
    }
  }
}

TEST_F(FileListModel, CellTextsMatchStatAndDate) {
  TFileListViewModel M;
  for (auto& N : TextFiles()) M.AddFile(P(N), false);
  M.AddFile(Dir + "/sub/e\xCC\x81.txt", true);
  for (const char* Fmt : {"dd.mm.yyyy hh:nn:ss", "yyyy-mm-dd hh:nn"}) {
    M.DateFormat = Fmt;
    std::string DateFmt = std::string(Fmt) == "yyyy-mm-dd hh:nn" ? "+%Y-%m-%d %H:%M" : "+%d.%m.%Y %H:%M:%S";
    for (int32_t I = 0; I < M.ItemCount(); ++I) {
      const std::string Path = M.Items()[I].FilePath;
      // Dates beyond 2038 must not wrap.
      EXPECT_EQ(M.GetRowCellText(I, flvColDate, 0, false),
                Shell("date -d @$(stat -c %Y '" + Path + "') '" + DateFmt + "'"))
          << Path;
      // The single-cell value is the platform's date and time, whatever DateFormat says.
      EXPECT_EQ(M.GetCellText(I, flvColDate), Shell("date -d @$(stat -c %Y '" + Path + "') '+%x %X'")) << Path;
    }
  }
  for (int32_t I = 0; I < M.ItemCount(); ++I) {
    const std::string Path = M.Items()[I].FilePath;
    int64_t Size = std::stoll(Shell("stat -c %s '" + Path + "'"));
    if (Size < 1000) {
      EXPECT_EQ(M.GetCellText(I, flvColSize), std::to_string(Size) + " Byte") << Path;
    }
    EXPECT_EQ(M.GetCellText(I, flvColName), Shell("basename '" + Path + "'"));
    EXPECT_EQ(M.GetCellText(I, flvColPath), Path);
    EXPECT_EQ(M.GetCellText(I, flvColNumbering), std::to_string(I + 1));
    EXPECT_EQ(M.GetCellText(I, flvColStatus), "New");
  }
  // 1024 bytes are the first size in KB.
  EXPECT_EQ(M.GetCellText(2, flvColSize), "1.000 KB");
  EXPECT_EQ(M.GetCellText(0, flvColExt), "TXT");
  // The combining accent after "e" counts with it; wc -m counts it alone.
  int32_t Last = M.ItemCount() - 1;
  int32_t Chars = std::stoi(Shell("printf %s '" + M.Items()[Last].FilePath + "' | LC_ALL=C.UTF-8 wc -m"));
  EXPECT_EQ(M.GetCellText(Last, flvColPathLength), std::to_string(Chars - 1));
  EXPECT_EQ(M.GetCellText(Last, flvColFolderLevel),
            std::to_string(std::count(M.Items()[Last].FilePath.begin(), M.Items()[Last].FilePath.end(), '/') - 1));
  EXPECT_EQ(M.GetCellText(-1, flvColName), "");
  EXPECT_EQ(M.GetCellText(99, flvColName), "");
  EXPECT_EQ(M.GetCellText(0, flvColImageWidth), "?");  // no image record
  EXPECT_EQ(M.GetCellText(0, flvColAudioArtist), "");  // audio texts are empty without a record
  EXPECT_EQ(M.GetRowCellText(0, flvColAttributeHidden), "No");
  EXPECT_EQ(M.GetCellText(0, flvColAttributeHidden), "?");  // no single-cell value
}

TEST_F(FileListModel, CustomNumbersShowInTheirColumnFormat) {
  TFileListViewModel M;
  M.DateFormat = "dd.mm.yyyy hh:nn:ss";
  M.CustomIntColumnCount = 1;
  M.AddFile(P("file1.txt"), true);
  const int32_t Col = M.GetColumnInfoIndex(flvColCustomInt, 0, true);
  ASSERT_GE(Col, 0);
  M.ColumnInfos()[Col].Options = {"zero", "one"};
  struct Case {
    TFileListViewFormatType Format;
    int64_t Value;
    std::string Expected;
  };
  const std::vector<Case> Cases = {
      {flvFormatDefault, 2240000000, "2240000000"},
      {flvFormatShowOption, 1, "one"},
      {flvFormatShowOption, 5, "5"},
      {flvFormatLeadingZeros3, 7, "007"},
      {flvFormatPercentFromInt, 42, "42 %"},
      // A file date is a 32-bit value shown with the platform's date and time
      // (not with DateFormat); a larger number counts by its low 32 bits.
      {flvFormatFileDate, 1700000000, Shell("date -d @1700000000 '+%x %X'")},
      {flvFormatFileDate, 2240000000, Shell("date -d @" + std::to_string(2240000000LL - (1LL << 32)) + " '+%x %X'")},
  };
  for (const auto& C : Cases) {
    M.ColumnInfos()[Col].FormatType = C.Format;
    M.ItemAt(0)->CustomInts[0] = C.Value;
    EXPECT_EQ(M.GetRowCellText(0, flvColCustomInt, 0), C.Expected) << C.Format;
    // The single-cell text is the plain number an editor starts with.
    EXPECT_EQ(M.GetCellText(0, flvColCustomInt, 0), std::to_string(C.Value));
  }
}

std::vector<std::string> Names(const TFileListViewModel& AM) {
  std::vector<std::string> R;
  for (const auto& It : AM.Items()) R.push_back(It.FileName);
  return R;
}

std::vector<std::string> Lines(const std::string& AText) {
  std::vector<std::string> R;
  size_t S = 0;
  while (S <= AText.size()) {
    size_t E = AText.find('\n', S);
    if (E == std::string::npos) E = AText.size();
    if (E > S) R.push_back(AText.substr(S, E - S));
    S = E + 1;
  }
  return R;
}

TEST_F(FileListModel, SortingByEveryKindOfKeyBothWays) {
  TFileListViewModel M;
  for (auto& N : TextFiles()) M.AddFile(P(N), false);
  M.FinishAdding();
  const std::string Ls = "cd '" + Dir + "' && ls -1 ";
  const std::string Files = " file1.txt file10.txt file2.txt Alpha.txt alpha.txt";
  // Sizes and dates are distinct, so ls gives the only right order.
  M.SortDescending(flvColSize, 0);
  EXPECT_EQ(Names(M), Lines(Shell(Ls + "-S" + Files)));
  M.SortAscending(flvColSize, 0);
  EXPECT_EQ(Names(M), Lines(Shell(Ls + "-Sr" + Files)));
  M.SortAscending(flvColDate, 0);
  EXPECT_EQ(Names(M), Lines(Shell(Ls + "-tr" + Files)));
  M.SortDescending(flvColDate, 0);
  EXPECT_EQ(Names(M), Lines(Shell(Ls + "-t" + Files)));

  // Natural order ignoring case keeps the equal keys "Alpha"/"alpha" in their
  // previous order, in both directions.
  M.SortAscending(flvColSize, 0);  // alpha.txt (5) before Alpha.txt (333)
  M.SortAscending(flvColName, 0);
  EXPECT_EQ(Names(M), (std::vector<std::string>{"alpha.txt", "Alpha.txt", "file1.txt", "file2.txt", "file10.txt"}));
  M.SortDescending(flvColName, 0);
  EXPECT_EQ(Names(M), (std::vector<std::string>{"file10.txt", "file2.txt", "file1.txt", "alpha.txt", "Alpha.txt"}));
  // Byte order, case kept: upper case first, "10" before "2".
  M.SortType = flvSortTypeAlphabetical;
  M.SortIgnoreCase = false;
  M.SortAscending(flvColName, 0);
  EXPECT_EQ(Names(M), Lines(Shell("printf '%s\\n' " + Files + " | LC_ALL=C sort")));
  // Equal keys everywhere (the extension): nothing moves.
  auto Before = Names(M);
  M.SortDescending(flvColExt, 0);
  EXPECT_EQ(Names(M), Before);
  // Without SortStable, equal keys stay where the quicksort (middle pivot)
  // leaves them: five equal items end as 3 4 2 0 1, in both directions.
  M.SortStable = false;
  for (bool Down : {false, true}) {
    M.Sort(flvColExt, 0, Down);
    EXPECT_EQ(Names(M), (std::vector<std::string>{Before[3], Before[4], Before[2], Before[0], Before[1]})) << Down;
    Before = Names(M);
  }
  M.SortStable = true;
  // Random order keeps every item and ignores the column: the host is not
  // asked for dynamic content.
  M.SortType = flvSortTypeRandom;
  int Fetches = 0;
  M.OnFetchDynamicColumnContent = [&](int32_t, int32_t, const std::string&, int32_t&, std::string&) { ++Fetches; };
  M.SortAscending(flvColCustomDynamicContent, 0);
  EXPECT_EQ(Fetches, 0);
  M.SortAscending(flvColName, 0);
  auto R = Names(M);
  std::sort(R.begin(), R.end());
  std::sort(Before.begin(), Before.end());
  EXPECT_EQ(R, Before);
}

// A host whose dynamic column adds a file while the sort asks for the keys:
// the sort goes on with the items as they are (it held a reference into the
// item array across the handler, freed when the array grew) and every file,
// the added one too, ends in the order of its key.
TEST_F(FileListModel, ADynamicColumnThatAddsFilesWhileSortingKeepsEveryFile) {
  TFileListViewModel M;
  M.UseThreads = false;
  TStrArray Files;
  for (const char* N : {"c.dyn", "a.dyn", "b.dyn"}) {
    Files.push_back(Dir + "/" + N);
    std::ofstream(Files.back()) << N;
  }
  const std::string Extra = Dir + "/0.dyn";
  std::ofstream(Extra) << "0";
  M.AddFiles(Files, true);
  bool Added = false;
  M.OnFetchDynamicColumnContent = [&](int32_t, int32_t, const std::string& AFileName, int32_t&, std::string& AContent) {
    AContent = AFileName.substr(AFileName.rfind('/') + 1);
    if (!Added) {
      Added = true;
      M.AddFile(Extra, true);
    }
  };
  M.SortAscending(flvColCustomDynamicContent, 0);
  TStrArray Order;
  for (const auto& It : M.Items()) Order.push_back(It.FileName);
  EXPECT_EQ(Order, (TStrArray{"0.dyn", "a.dyn", "b.dyn", "c.dyn"}));
}

TEST_F(FileListModel, RowFilterShowsItemsSomeFilterAccepts) {
  TFileListViewModel M;
  for (auto& N : TextFiles()) M.AddFile(P(N), false);
  M.FinishAdding();
  int32_t LastCount = -1;
  M.OnItemCountChanged = [&](int32_t N) { LastCount = N; };
  struct Case {
    TFileListViewFilterRec F;
    std::vector<std::string> Expected;
  };
  const std::string D = Dir + "/";
  std::vector<Case> Cases = {
      {{flvColPath, D + "file2.txt", 0, false, 0}, {"file2.txt"}},
      {{flvColPath, "ALPHA", 1, false, 0}, {}},
      {{flvColPath, "ALPHA", 1, true, 0}, {"Alpha.txt", "alpha.txt"}},
      {{flvColPath, D + "file1", 2, false, 0}, {"file1.txt", "file10.txt"}},
      {{flvColPath, ".*/file[0-9]+\\.txt", 3, false, 0}, {"file1.txt", "file10.txt", "file2.txt"}},
      {{flvColPath, "file[0-9]", 3, false, 0}, {}},  // the pattern must match the whole path
      {{flvColPath, "txt", 1, false, 1}, {}},        // other kinds never match
      {{flvColAudioArtist, "", 1, false, 0}, {}},    // no audio record, no match
  };
  M.SetFilterOn(true);
  for (const auto& C : Cases) {
    M.Filters = {C.F};
    M.ApplyFilter();
    std::vector<std::string> Shown;
    for (int32_t R = 0; R < M.RowCount(); ++R) Shown.push_back(M.Items()[M.ItemIndexOfRow(R)].FileName);
    EXPECT_EQ(Shown, C.Expected) << C.F.Value;
    EXPECT_EQ(LastCount, static_cast<int32_t>(C.Expected.size()));
  }
  // Several filters: an item any of them accepts is shown once.
  M.Filters = {Cases[0].F, Cases[3].F};
  M.ApplyFilter();
  EXPECT_EQ(M.RowCount(), 3);
  // Sorting keeps the filter applied to the new order.
  M.SortDescending(flvColName, 0);
  EXPECT_EQ(M.Items()[M.ItemIndexOfRow(0)].FileName, "file10.txt");
  M.Filters.clear();
  M.ApplyFilter();
  EXPECT_EQ(M.RowCount(), 0);
  M.SetFilterOn(false);
  EXPECT_EQ(M.RowCount(), 5);
  EXPECT_EQ(LastCount, 5);
}

// A regular-expression filter that ignores case matches the pattern as
// written without regard to case: escapes keep their meaning (the pattern
// used to be upper-cased, so "\\d" became "\\D"), letters beyond ASCII fold
// too, and a search that runs out of steps shows its item and says so.
TEST_F(FileListModel, RegexRowFilterIgnoringCaseKeepsThePatternAndReportsARunOut) {
  const char* const Names[] = {"a1.txt", "ab.txt", "a b.txt", "\xC3\xA4.txt", "\xC3\x84.txt", "AB.txt"};
  TFileListViewModel M;
  AddNewFiles(M, "rx", Names);
  auto shown = [&] { return ShownNames(M); };
  using V = std::vector<std::string>;
  struct Case {
    std::string Pattern;
    V IgnoringCase;  // sorted by bytes
  };
  const Case Cases[] = {
      {".*/a\\d\\.txt", {"a1.txt"}},
      {".*/a\\w\\.txt", {"AB.txt", "a1.txt", "ab.txt"}},
      {".*/a\\s\\w\\.txt", {"a b.txt"}},
      {".*/\\ba\\b.*", {"a b.txt"}},
      {".*/\\x{e4}\\.txt", {"\xC3\x84.txt", "\xC3\xA4.txt"}},
      {".*/\xC3\x84\\.txt", {"\xC3\x84.txt", "\xC3\xA4.txt"}},
      {".*/(a|AB)\\.txt", {"AB.txt", "ab.txt"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Pattern);
    M.Filters = {{flvColPath, C.Pattern, 3, true, 0}};
    M.ApplyFilter();
    EXPECT_EQ(shown(), C.IgnoringCase);
    EXPECT_EQ(M.FilterError(), "");
    // Turning case on never shows an item that ignoring case hides.
    M.Filters = {{flvColPath, C.Pattern, 3, false, 0}};
    M.ApplyFilter();
    for (const std::string& N : shown())
      EXPECT_NE(std::find(C.IgnoringCase.begin(), C.IgnoringCase.end(), N), C.IgnoringCase.end()) << N;
  }
  // A pattern whose search runs out of steps on every path: the items are
  // shown, as they could not be tested, and the event tells the host.
  std::string Message, EngineText;
  int Calls = 0;
  M.OnFilterError = [&](const std::string& AMessage, const std::string& AEngine) {
    Message = AMessage;
    EngineText = AEngine;
    ++Calls;
  };
  SetRegExCallStepBudget(20000);
  for (bool IgnoreCase : {false, true}) {
    SCOPED_TRACE(IgnoreCase);
    Calls = 0;
    M.Filters = {{flvColPath, "(.|..)*[!#]", 3, IgnoreCase, 0}};
    M.ApplyFilter();
    EXPECT_EQ(M.RowCount(), 6);
    EXPECT_EQ(M.FilterError(), M.StrFilterRegexStopped);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(Message, M.StrFilterRegexStopped);
    EXPECT_EQ(EngineText, "Search Stopped: Too Many Steps");
  }
  SetRegExCallStepBudget(0);
  // A filter that runs to its end clears the report.
  M.Filters = {{flvColPath, ".*", 3, true, 0}};
  M.ApplyFilter();
  EXPECT_EQ(M.FilterError(), "");
}

// Ignore Case changes case and nothing else: the pattern runs on the same
// engine either way, where "\\w", "." and "\\D" take whole characters ("ä",
// "😀"). Without Ignore Case the plain pattern used to run on the byte
// engine, so that "a_.txt" and "aä.txt" showed only with Ignore Case. A
// pattern the byte engine runs ("[-/_\\w]*a\\w\\.txt": no ".", no negated
// class) shows the same rows either way: there "\\w" is an ASCII letter or
// digit, with case counted or not; the case-free test used to run on the
// UTF-16 engine, whose "\\w" also takes "_" and "ä".
TEST_F(FileListModel, RegexRowFilterIgnoreCaseChangesOnlyCase) {
  const char* const Names[] = {"a_.txt", "a\xC3\xA4.txt", "A_.txt", "ab.txt", "a1.txt", "a\xF0\x9F\x98\x80.txt"};
  TFileListViewModel M;
  AddNewFiles(M, "chars", Names);
  auto shown = [&](const std::string& APattern, bool AIgnoreCase) {
    M.Filters = {{flvColPath, APattern, 3, AIgnoreCase, 0}};
    M.ApplyFilter();
    return ShownNames(M);
  };
  using V = std::vector<std::string>;
  const struct {
    const char* Pattern;
    V WithCase;  // sorted by bytes
    bool TakesUpperA_;  // ignoring case adds "A_.txt"
  } Cases[] = {
      {".*/a\\w\\.txt", {"a1.txt", "a_.txt", "ab.txt", "a\xC3\xA4.txt"}, true},
      {".*/a.\\.txt", {"a1.txt", "a_.txt", "ab.txt", "a\xC3\xA4.txt", "a\xF0\x9F\x98\x80.txt"}, true},
      {".*/a\\D\\.txt", {"a_.txt", "ab.txt", "a\xC3\xA4.txt", "a\xF0\x9F\x98\x80.txt"}, true},
      // The folder's path holds "_" (mkdtemp's name), which the class names.
      {"[-/_\\w]*a\\w\\.txt", {"a1.txt", "ab.txt"}, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Pattern);
    EXPECT_EQ(shown(C.Pattern, false), C.WithCase);
    V Ignoring = C.WithCase;
    if (C.TakesUpperA_) Ignoring.insert(Ignoring.begin(), "A_.txt");
    EXPECT_EQ(shown(C.Pattern, true), Ignoring);
  }
}

TEST(FileListRearrange, MovedBlockLandsWhereTheDropRuleSays) {
  struct Case {
    TIntArray Moved;
    int32_t Target;
    std::string Expected;
  };
  const std::vector<Case> Cases = {
      {{0}, 3, "BCDAE"},      // one moved from above: P = T
      {{0, 1}, 4, "CDEAB"},   // two from above: P = T - B + 1
      {{3, 4}, 1, "ADEBC"},   // from below
      {{1, 3}, -1, "ACEBD"},  // no row under the drop point: to the end
      {{}, 2, "ABCDE"},       // nothing selected
      {{4, 0}, 2, "BCAED"},   // order of the selection does not matter
      // A block dropped on one of its own rows stays where it is (it used to
      // move below the item after it).
      {{1, 2}, 2, "ABCDE"},
      {{1, 2, 3}, 3, "ABCDE"},
      {{1, 2, 3}, 2, "ABCDE"},
      {{0, 1}, 1, "ABCDE"},
      {{2}, 2, "ABCDE"},
  };
  for (const auto& C : Cases) {
    TFileListViewModel M;
    // Items built without files on disk: the rule moves records only.
    char Tmpl[] = "/tmp/vx_filelist_mv_XXXXXX";
    std::string D = mkdtemp(Tmpl);
    for (char Ch : std::string("ABCDE")) {
      WriteFile(D + "/" + Ch, 1);
      M.AddFile(D + "/" + Ch, false);
    }
    int Done = 0;
    M.OnRearrangingDone = [&] { ++Done; };
    M.MoveItems(C.Moved, C.Target);
    std::string Got;
    for (const auto& It : M.Items()) Got += It.FileName;
    EXPECT_EQ(Got, C.Expected);
    EXPECT_EQ(Done, C.Moved.empty() ? 0 : 1);
    Shell("rm -rf '" + D + "'");
  }
}

TEST_F(FileListModel, ReaderThreadsFillResultsThroughTheQueue) {
  TQueueCallAfter Q;
  TFileListViewModel M(&Q);
  M.ReadOutAudioInfo = M.ReadOutImageInfo = M.ReadOutVideoInfo = true;
  bool Done = false;
  M.OnReadingOutDone = [&] { Done = true; };
  M.AddFiles({P("red.png"), P("blue.jpg"), P("tone.wav"), P("tone.mp3"), P("broken.png"), P("file1.txt"),
              P("clip.mp4")},
             true);
  ASSERT_TRUE(Q.DrainUntil([&] { return Done; }));
  EXPECT_FALSE(M.IsReading());
  for (int32_t I = 0; I < M.ItemCount(); ++I) {
    const auto& It = M.Items()[I];
    if (It.FileName == "red.png" || It.FileName == "blue.jpg") {
      ASSERT_GE(It.ImageInfoIndex, 0);
      EXPECT_TRUE(M.ImageInfos()[It.ImageInfoIndex].Read);
      // A read record still gives no single-cell value for an information column.
      EXPECT_EQ(M.GetCellText(I, flvColImageWidth), "?");
      EXPECT_EQ(M.GetRowCellText(I, flvColImageWidth) + " " + M.GetRowCellText(I, flvColImageHeight),
                Shell("identify -format '%w %h' '" + It.FilePath + "'"));
    } else if (It.FileName == "broken.png") {
      // A file the reader cannot read is marked read with no information.
      ASSERT_GE(It.ImageInfoIndex, 0);
      EXPECT_TRUE(M.ImageInfos()[It.ImageInfoIndex].Read);
      EXPECT_EQ(M.GetRowCellText(I, flvColImageWidth), "0");
    } else if (It.FileName.rfind("tone", 0) == 0) {
      ASSERT_GE(It.AudioInfoIndex, 0);
      EXPECT_TRUE(M.AudioInfos()[It.AudioInfoIndex].Read);
      const std::string Ch = Shell("ffprobe -v error -select_streams a:0 -show_entries stream=channels -of default=nw=1:nk=1 '" + It.FilePath + "'");
      EXPECT_EQ(M.GetRowCellText(I, flvColAudioChannels), Ch == "1" ? "Mono" : Ch == "2" ? "Stereo" : "MultiChannel");
      EXPECT_EQ(M.GetRowCellText(I, flvColAudioSampleRate), Shell("ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of default=nw=1:nk=1 '" + It.FilePath + "'") + " Hz");
    } else if (It.FileName == "clip.mp4") {
      ASSERT_GE(It.VideoInfoIndex, 0);
      EXPECT_EQ(M.GetRowCellText(I, flvColVideoWidth) + "x" + M.GetRowCellText(I, flvColVideoHeight),
                Shell("ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 '" + It.FilePath + "'"));
      EXPECT_EQ(M.GetRowCellText(I, flvColVideoFPS), "10");
      EXPECT_EQ(M.GetRowCellText(I, flvColCombinedWidth), "64");
    } else {
      EXPECT_EQ(It.ImageInfoIndex, -1);
      EXPECT_EQ(It.AudioInfoIndex, -1);
    }
  }
  // Switched off, the kind is marked as not read (-2).
  TFileListViewModel Off(&Q);
  Off.AddFile(P("red.png"), true);
  EXPECT_EQ(Off.Items()[0].ImageInfoIndex, -2);
  // Without threads the information is there when AddFile returns.
  TFileListViewModel Sync;
  Sync.UseThreads = false;
  Sync.ReadOutImageInfo = true;
  Sync.AddFile(P("red.png"), false);
  EXPECT_EQ(Sync.GetRowCellText(0, flvColImageWidth), "37");
}

// The reading operations make the entry of a file in a kind's results, or
// make the entry they are given afresh: a placeholder for the kind's reader
// while threads are on, read at once without threads when the kind is on.
TEST_F(FileListModel, ReadingOperationsMakeOrRenewAnEntryOfTheirKind) {
  TQueueCallAfter Q;
  TFileListViewModel M(&Q);
  ASSERT_EQ(M.ReadImageInfo(P("red.png")), 0);
  ASSERT_EQ(M.ReadImageInfo(P("blue.jpg")), 1);
  const auto& Image = M.ImageInfos();
  EXPECT_FALSE(Image[0].Read);
  EXPECT_EQ(Image[0].ColorSpace, "Unknown");
  EXPECT_EQ(Image[0].ImageCount, 1);
  EXPECT_EQ(Image[1].FileName, P("blue.jpg"));
  EXPECT_EQ(M.ReadAudioInfo("/music/Band - Song.mp3"), 0);
  EXPECT_EQ(M.AudioInfos()[0].Artist, "Band");
  EXPECT_EQ(M.AudioInfos()[0].Title, "Song");
  EXPECT_EQ(M.ReadAudioInfo("/music/07 - Intro.mp3", 0), 0) << "the entry is renewed";
  EXPECT_EQ(M.AudioInfos().size(), 1u);
  EXPECT_EQ(M.AudioInfos()[0].Artist, "");
  EXPECT_EQ(M.AudioInfos()[0].Title, "07 - Intro");
  EXPECT_EQ(M.ReadTextInfo(P("file1.txt"), 5), 0) << "an index beyond the entries appends one";
  // Without threads and with the kind on, read at once; with the kind off, a placeholder.
  M.UseThreads = false;
  M.ReadOutImageInfo = true;
  EXPECT_EQ(M.ReadImageInfo(P("red.png"), 1), 1);
  EXPECT_TRUE(Image[1].Read);
  EXPECT_EQ(Image[1].Width, 37);
  EXPECT_EQ(Image[1].FileName, P("red.png"));
  EXPECT_EQ(M.ReadVideoInfo(P("clip.mp4")), 0);
  EXPECT_FALSE(M.VideoInfos()[0].Read);
  EXPECT_EQ(M.ReadDocumentInfo(P("file2.txt")), 0);
  EXPECT_EQ(M.ReadAttributeInfo(P("file2.txt")), 0);
  EXPECT_EQ(M.ReadVolumeInfo(P("file2.txt")), 0);
  // A video waiting for its reader: its frame rate of 0 shows as "#.##" does,
  // with no digit.
  TFileListViewModel W(&Q);
  W.ReadOutVideoInfo = true;
  ASSERT_EQ(W.AddFile(P("clip.mp4"), false), 0);
  ASSERT_GE(W.Items()[0].VideoInfoIndex, 0);
  EXPECT_EQ(W.GetRowCellText(0, flvColVideoWidth), "0");
  EXPECT_EQ(W.GetRowCellText(0, flvColVideoFPS), "");
}

TEST_F(FileListModel, ClearingOrDestroyingWhileReadingIsSafe) {
  TQueueCallAfter Q;
  TStrArray Many;
  for (int I = 0; I < 30; ++I) {
    std::string Name = P("copy" + std::to_string(I) + ".png");
    Shell("cp '" + P("red.png") + "' '" + Name + "'");
    Many.push_back(Name);
  }
  {
    TFileListViewModel M(&Q);
    M.ReadOutImageInfo = true;
    M.AddFiles(Many, true);
    M.Clear();  // cancels without waiting; late batches belong to an old generation
    EXPECT_EQ(M.ItemCount(), 0);
    EXPECT_TRUE(M.ImageInfos().empty());
    ASSERT_TRUE(Q.DrainUntil([&] { return !M.IsReading(); }));
    EXPECT_TRUE(M.ImageInfos().empty());
    // Refilled after clearing, the new run completes with the new results.
    bool Done = false;
    M.OnReadingOutDone = [&] { Done = true; };
    M.AddFiles({P("blue.jpg")}, true);
    ASSERT_TRUE(Q.DrainUntil([&] { return Done; }));
    EXPECT_EQ(M.GetRowCellText(0, flvColImageWidth), "640");
  }
  {
    TFileListViewModel M(&Q);
    M.ReadOutImageInfo = true;
    M.BatchIntervalMs = 0;  // a batch per file: many calls on their way
    M.AddFiles(Many, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }  // destroyed while reading: the destructor cancels and joins
  Q.Drain();  // batches of the destroyed model are dropped
  for (const auto& N : Many) std::remove(N.c_str());
}

}  // namespace
