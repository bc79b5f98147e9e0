// The small services of the file list model: option texts of option columns,
// renaming with the duplicate map, the removal veto and the collected paths,
// custom values of new items, distinct extensions and file types, the adding
// lock, the reading defaults taken when loaded, the file limit setter and the
// date format built from the locale.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <string>

#include "FileListViewModel.h"
#include "QNKAttributeInfo.h"
#include "QNKBasic.h"
#include "filelist_test_util.h"

namespace {

using fltest::Shell;

class FileListServices : public ::testing::Test {
 protected:
  void SetUp() override {
    char Tmpl[] = "/tmp/vx_flservices_XXXXXX";
    Dir = mkdtemp(Tmpl);
    for (const char* N : {"a.txt", "b.TXT", "c.png", "d.mp3", "e.xyz", "f.txt"}) std::ofstream(P(N)) << N;
  }
  void TearDown() override { Shell("rm -rf '" + Dir + "'"); }
  std::string P(const std::string& AName) const { return Dir + "/" + AName; }
  TStrArray All() const { return {P("a.txt"), P("b.TXT"), P("c.png"), P("d.mp3"), P("e.xyz"), P("f.txt")}; }
  std::string Dir;
};

TEST_F(FileListServices, OptionTextsAndOptionNumbers) {
  TFileListViewModel M;
  const int32_t Col = M.AddColumn(flvColCustomInt, 0, "Rating", 80, 7, flvAlignLeft, flvEditDropDownList,
                                  flvFormatShowOption, {"bad", "good", "Good", "best"}, true, true);
  struct {
    int64_t Value;
    const char* Text;
  } Texts[] = {{0, "bad"}, {1, "good"}, {2, "Good"}, {3, "best"}, {4, "4"}, {-1, "-1"}, {1LL << 40, "1099511627776"}};
  for (const auto& T : Texts) EXPECT_EQ(M.GetOptionText(T.Value, Col), T.Text) << T.Value;
  EXPECT_EQ(M.GetOptionText(1, -1), "1");  // no column record
  EXPECT_EQ(M.GetOptionText(1, 100000), "1");
  struct {
    const char* Text;
    int32_t Number;
  } Finds[] = {{"bad", 0}, {"good", 1}, {"Good", 2}, {"best", 3}, {"GOOD", -1}, {"", -1}, {"good ", -1}};
  for (const auto& F : Finds) EXPECT_EQ(M.FindOption(F.Text, Col), F.Number) << F.Text;
  EXPECT_EQ(M.FindOption("bad", -1), -1);
  // What the editor stores is the option's number, shown again as its text.
  M.CustomIntColumnCount = 1;
  M.AddFile(P("a.txt"), true);
  M.ItemAt(0)->CustomInts[0] = M.FindOption("best", Col);
  EXPECT_EQ(M.GetRowCellText(0, flvColCustomInt, 0), "best");
  EXPECT_EQ(M.GetCellText(0, flvColCustomInt, 0), "3");  // the editor starts from the number
}

TEST_F(FileListServices, RenameKeepsTheDuplicateMapAndTheDerivedFields) {
  TFileListViewModel M;
  M.AllowDublicates = false;
  ASSERT_EQ(M.AddFile(P("a.txt"), true), 0);
  // The file is renamed on disk, then in the list: a name with a combining
  // mark, a blank and an audio extension.
  const std::string New = P("Tr\xC3\xA4" "ck e\xCC\x81.MP3");
  ASSERT_EQ(std::rename(P("a.txt").c_str(), New.c_str()), 0);
  ASSERT_TRUE(M.RenameItem(0, New));
  EXPECT_FALSE(M.RenameItem(1, New));
  const auto& It = M.Items()[0];
  EXPECT_EQ(It.FilePath, New);
  EXPECT_EQ(It.FileName, "Tr\xC3\xA4" "ck e\xCC\x81.MP3");
  EXPECT_EQ(It.Extension, "MP3");
  EXPECT_EQ(It.FileType, 3);
  // Characters as Python counts them: code points, a mark after another
  // character not counted.
  const std::string Count = Shell("/usr/bin/python3 -c \"import sys,unicodedata as u; s=sys.argv[1]; print(sum(1 for i,c in enumerate(s) if not (i>0 and u.category(c).startswith('M'))))\" '" + New + "'");
  EXPECT_EQ(std::to_string(It.PathLength), Count);
  EXPECT_EQ(M.GetCellText(0, flvColPathLength), Count);
  EXPECT_EQ(It.FolderLevel, CountPathLevels(New));
  EXPECT_EQ(M.GetCellText(0, flvColName), "Tr\xC3\xA4" "ck e\xCC\x81.MP3");
  // The old name may be added again; the new one is a duplicate.
  std::ofstream(P("a.txt")) << "again";
  EXPECT_FALSE(M.IsInList(P("a.txt")));
  EXPECT_TRUE(M.IsInList(New));
  EXPECT_EQ(M.AddFile(P("a.txt"), true), 1);
  EXPECT_EQ(M.AddFile(New, true), -1);
  EXPECT_EQ(M.ItemCount(), 2);
}

TEST_F(FileListServices, VetoKeepsRowsAndTheRemovedPathsAreCollected) {
  TFileListViewModel M;
  M.AutoItemIDs = true;
  M.AddFiles(All(), true);
  M.CollectFilesRemoved = true;
  std::vector<std::pair<int32_t, int32_t>> Asked;
  M.OnDeleteItem = [&](int32_t ARow, int32_t AIndex, int32_t AID, bool& ACanDelete) {
    EXPECT_EQ(ARow, AIndex) << "without a filter each item is its own row";
    Asked.emplace_back(AIndex, AID);
    ACanDelete = M.Items()[AIndex].Extension != "PNG";
  };
  TStrArray Seen;
  int Done = 0;
  M.OnDeletionDone = [&] {
    ++Done;
    Seen = M.FilesRemoved();
  };
  // Rows 0, 2 and 4 asked; the image stays.
  EXPECT_EQ(M.RemoveItems({4, 2, 0, 2, 99, -1}), 2);
  EXPECT_EQ(Asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 3}, {4, 5}}));
  EXPECT_EQ(Seen, (TStrArray{P("a.txt"), P("e.xyz")}));
  EXPECT_TRUE(M.FilesRemoved().empty());
  EXPECT_EQ(Done, 1);
  ASSERT_EQ(M.ItemCount(), 4);
  const char* Kept[] = {"b.TXT", "c.png", "d.mp3", "f.txt"};
  for (int I = 0; I < 4; ++I) EXPECT_EQ(M.Items()[I].FileName, Kept[I]);
  EXPECT_FALSE(M.IsInList(P("a.txt")));
  EXPECT_TRUE(M.IsInList(P("c.png")));
  // One row: vetoed, then allowed.
  EXPECT_FALSE(M.RemoveItem(1));
  EXPECT_EQ(M.ItemCount(), 4);
  EXPECT_TRUE(M.RemoveItem(0));
  EXPECT_EQ(Seen, TStrArray{P("b.TXT")});
  // By status and by predicate: the same tail.
  M.ItemAt(1)->Status = 4;
  M.RemoveFilesByStatus(4, true);
  EXPECT_EQ(Seen, TStrArray{P("d.mp3")});
  // Everything, without asking.
  Asked.clear();
  M.RemoveAll();
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Seen, (TStrArray{P("c.png"), P("f.txt")}));
  EXPECT_EQ(M.ItemCount(), 0);
  EXPECT_EQ(Done, 4);  // the vetoed single removal ran no tail
  // Nothing binary: no removal at all, not even its event.
  M.AddFiles(All(), true);
  M.RemoveBinaryFiles();
  EXPECT_EQ(Done, 4);
  // The file limit cuts to the first items and collects the rest.
  M.SetFileLimit(2);
  EXPECT_EQ(M.ItemCount(), 2);
  EXPECT_EQ(Seen, (TStrArray{P("c.png"), P("d.mp3"), P("e.xyz"), P("f.txt")}));
  // At the limit with removal: the vetoed first row stays, the file comes in.
  M.RemoveFilesToEnsureFileLimit = true;
  M.OnDeleteItem = [](int32_t, int32_t, int32_t, bool& ACanDelete) { ACanDelete = false; };
  EXPECT_EQ(M.AddFile(P("c.png"), true), 2);
  EXPECT_EQ(M.ItemCount(), 3);
}

// With the row filter on, the handler hears the row that shows each item
// (-1 for a hidden one); the rows are found once for the whole removal.
TEST_F(FileListServices, FilteredRemovalNamesTheRowOfEachItem) {
  TFileListViewModel M;
  M.AddFiles(All(), true);
  M.Filters = {{flvColPath, "txt", 1, true, 0}};  // a.txt, b.TXT, f.txt
  M.SetFilterOn(true);
  ASSERT_EQ(M.RowCount(), 3);
  std::vector<std::pair<int32_t, int32_t>> Asked;  // (row, item)
  M.OnDeleteItem = [&](int32_t ARow, int32_t AIndex, int32_t, bool& ACanDelete) {
    Asked.emplace_back(ARow, AIndex);
    ACanDelete = AIndex != 5;
  };
  EXPECT_EQ(M.RemoveItems({5, 2, 1}), 2);
  EXPECT_EQ(Asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {-1, 2}, {2, 5}}));
  ASSERT_EQ(M.RowCount(), 2);
  EXPECT_EQ(M.Items()[M.ItemIndexOfRow(1)].FileName, "f.txt");
  // One item: its row too.
  Asked.clear();
  EXPECT_TRUE(M.RemoveItem(3));  // f.txt, shown in row 1
  EXPECT_EQ(Asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
}

// The appending helpers, the duration pattern of totals by the shown
// columns, and the starters of the eight reader kinds (read here: no way
// back to a user-interface thread), after which every reader is idle.
TEST_F(FileListServices, SmallServicesAndTheStartersOfEachKind) {
  TIntArray Ints;
  EXPECT_EQ(AddIntToArray(Ints, 7), 0);
  EXPECT_EQ(AddIntToArray(Ints, 9), 1);
  EXPECT_EQ(Ints, (TIntArray{7, 9}));
  TFileListViewThreadFileList Work;
  EXPECT_EQ(AddThreadFile(Work, "/a", 4), 0);
  EXPECT_EQ(AddThreadFile(Work, "/b", 2), 1);
  ASSERT_EQ(Work.size(), 2u);
  EXPECT_EQ(Work[1].Path, "/b");
  EXPECT_EQ(Work[1].Index, 2);

  TFileListViewModel M;
  M.FormatInfo.AudioDurationPattern = "A";
  M.FormatInfo.VideoDurationPattern = "V";
  M.FormatInfo.CombinedDurationPattern = "C";
  struct {
    std::vector<TFileListViewColumnType> Shown;
    const char* Want;
  } Patterns[] = {{{flvColName}, "C"},
                  {{flvColAudioDuration}, "A"},
                  {{flvColVideoDuration, flvColName}, "V"},
                  {{flvColAudioDuration, flvColVideoDuration}, "C"},
                  {{flvColAudioDuration, flvColCombinedDuration}, "C"}};
  for (const auto& C : Patterns) {
    M.SetShownColumns(C.Shown);
    std::string Pattern;
    M.GetDurationPattern(Pattern);
    EXPECT_EQ(Pattern, C.Want) << C.Shown.size();
  }

  for (const char* N : {"g.mp4", "h.pdf"}) std::ofstream(P(N)) << N;
  M.AddFiles(All(), false);
  M.AddFiles({P("g.mp4"), P("h.pdf")}, true);
  M.SetShownColumns({flvColCheckSumMD5});
  int Done = 0;
  M.OnReadingOutDone = [&] { ++Done; };
  using TStarter = void (TFileListViewModel::*)(bool);
  const std::pair<TStarter, TFileListReaderKind> Starters[] = {
      {&TFileListViewModel::StartAudioReaderThread, flrAudio},
      {&TFileListViewModel::StartVideoInfoReaderThread, flrVideo},
      {&TFileListViewModel::StartImageInfoReaderThread, flrImage},
      {&TFileListViewModel::StartDocumentInfoReaderThread, flrDocument},
      {&TFileListViewModel::StartTextInfoReaderThread, flrText},
      {&TFileListViewModel::StartAttributeReaderThread, flrAttributes},
      {&TFileListViewModel::StartVolumeInfoReaderThread, flrVolume},
      {&TFileListViewModel::StartCheckSumReaderThread, flrCheckSums}};
  // Files of each kind: one audio, video, image and document file, eight in all.
  const int64_t Want[] = {1, 1, 1, 1, 8, 8, 8, 8};
  for (size_t K = 0; K < 8; ++K) {
    (M.*Starters[K].first)(true);
    EXPECT_EQ(M.ReaderFilesRead(Starters[K].second), Want[K]) << K;
    EXPECT_TRUE(M.AllReadersIdle());
  }
  EXPECT_EQ(Done, 8);
  EXPECT_EQ(M.GetRowCellText(0, flvColTextLineCount), "1");
  EXPECT_EQ(M.GetRowCellText(0, flvColCheckSumMD5), Shell("printf a.txt | md5sum | tr a-f A-F | cut -c1-32"));
}

TEST_F(FileListServices, CustomValuesDistinctValuesAndTheAddingLock) {
  TFileListViewModel M;
  M.AutoItemIDs = true;
  M.CustomStrColumnCount = 1;
  M.CustomIntColumnCount = 2;
  M.OnFetchCustomColumnContent = [&](int32_t AIndex, const std::string& AFileName, int32_t& AID, TStrArray& AStr,
                                     TInt64Array& AInt) {
    ASSERT_EQ(AStr.size(), 1u);
    ASSERT_EQ(AInt.size(), 2u);
    AStr[0] = AFileName.substr(AFileName.find_last_of('/') + 1);
    AInt[0] = AIndex;
    AInt[1] = AID;
    AID += 100;
    // The new item is in the list, with its name, type and path set.
    ASSERT_EQ(M.ItemCount(), AIndex + 1);
    EXPECT_EQ(M.Items()[AIndex].FilePath, AFileName);
    EXPECT_EQ(M.GetCellText(AIndex, flvColExt), M.Items()[AIndex].Extension);
    EXPECT_FALSE(M.Items()[AIndex].Extension.empty());
  };
  TIntArray AddedNotice;
  int AddingDone = 0;
  M.OnAddingDone = [&](const TIntArray& A) {
    ++AddingDone;
    AddedNotice = A;
  };
  M.BeginAddingLock();
  for (const auto& F : All()) M.AddFile(F, true);
  EXPECT_EQ(AddingDone, 0);
  M.EndAddingLock();
  EXPECT_EQ(AddingDone, 1);
  EXPECT_EQ(AddedNotice, (TIntArray{0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(M.ItemCount(), 6);
  for (int32_t I = 0; I < 6; ++I) {
    EXPECT_EQ(M.Items()[I].CustomStrings[0], M.Items()[I].FileName);
    EXPECT_EQ(M.Items()[I].CustomInts[0], I);
    EXPECT_EQ(M.Items()[I].CustomInts[1], I + 1);
    EXPECT_EQ(M.Items()[I].ID, I + 101);
  }
  TStrArray Exts;
  M.GetDistinctExtensions(Exts, false);
  EXPECT_EQ(Exts, (TStrArray{"TXT", "PNG", "MP3", "XYZ"}));
  M.GetDistinctExtensions(Exts, true);
  EXPECT_EQ(Exts, (TStrArray{"MP3", "PNG", "TXT", "XYZ"}));
  TIntStrArray Types;
  M.GetDistinctFileTypes(Types, false);
  ASSERT_EQ(Types.size(), 4u);
  EXPECT_EQ(Types[0].IntValue, 1);
  EXPECT_EQ(Types[1].IntValue, 2);
  EXPECT_EQ(Types[2].IntValue, 3);
  EXPECT_EQ(Types[3].IntValue, 13);
  for (const auto& T : Types) EXPECT_EQ(T.StrValue, M.GetFileTypeName(T.IntValue, true));
  M.GetDistinctFileTypes(Types, true);  // by caption, the other files last
  ASSERT_EQ(Types.size(), 4u);
  EXPECT_EQ(Types[0].StrValue, "Audio Files");
  EXPECT_EQ(Types[1].StrValue, "Images");
  EXPECT_EQ(Types[2].StrValue, "Text Files");
  EXPECT_EQ(Types[3].IntValue, 13);
  // Translated captions, where the window gave them, name and order the types.
  M.FileTypeCaptionsPlural.assign(14, "");
  M.FileTypeCaptionsPlural[1] = "Textdateien";
  M.FileTypeCaptionsPlural[2] = "Bilder";
  M.FileTypeCaptions.assign(14, "");
  M.FileTypeCaptions[2] = "Bild";
  M.GetDistinctFileTypes(Types, true);
  ASSERT_EQ(Types.size(), 4u);
  EXPECT_EQ(Types[0].StrValue, "Audio Files");
  EXPECT_EQ(Types[1].StrValue, "Bilder");
  EXPECT_EQ(Types[2].StrValue, "Textdateien");
  EXPECT_EQ(M.GetCellText(2, flvColType), "Bild");
  EXPECT_EQ(M.GetCellText(0, flvColType), M.GetFileTypeName(1, false));
}

TEST_F(FileListServices, ColumnsAddToTheLoadedReadingDefaults) {
  TFileListViewModel M;
  M.ReadOutAudioInfo = true;
  M.Loaded();
  M.AddFiles(All(), true);
  M.SetShownColumns({flvColName, flvColCheckSumMD5, flvColImageWidth});
  M.UpdateReadOutFromColumns();
  EXPECT_TRUE(M.ReadOutAudioInfo);
  EXPECT_TRUE(M.ReadOutCheckSums);
  EXPECT_TRUE(M.ReadOutImageInfo);
  EXPECT_FALSE(M.ReadOutTextInfo);
  M.SetShownColumns({flvColName, flvColAttributeHidden});
  M.UpdateReadOutFromColumns();
  EXPECT_TRUE(M.ReadOutAudioInfo);  // the host's choice stays
  EXPECT_FALSE(M.ReadOutCheckSums);
  EXPECT_FALSE(M.ReadOutImageInfo);
  EXPECT_FALSE(M.ReadOutAttributes);
  // Without threads (no call-after seam needed) reading happens while adding.
  TFileListViewModel S;
  S.DisableThreads();
  EXPECT_FALSE(S.UseThreads);
  S.ReadOutTextInfo = true;
  S.AddFile(P("a.txt"), false);
  EXPECT_EQ(S.GetRowCellText(0, flvColTextLineCount), "1");  // one line without a line break
  S.ReadOutDates = true;  // stored only
  EXPECT_TRUE(S.ReadOutDates);
}

TEST_F(FileListServices, DateFormatFromThePlatformsFormats) {
  struct {
    const char* Short;
    const char* Time;
    const char* Want;
  } Cases[] = {{"d.m.yy", "hh:nn:ss", "dd.mm.yyyy hh:nn:ss"},
               {"DD.MM.YYYY", "HH:NN:SS", "dd.mm.yyyy hh:nn:ss"},
               {"m/d/y", "h:nn", "mm/dd/yyyy h:nn"},
               {"yyyy-mm-dd", "hh:nn", "yyyy-mm-dd hh:nn"},
               {"d/mm/yy", "hh:nn:ss", "dd/mm/yyyy hh:nn:ss"}};
  for (const auto& C : Cases) EXPECT_EQ(TFileListViewModel::DateFormatFrom(C.Short, C.Time), C.Want) << C.Short;
  // This program runs in the C locale for dates: %m/%d/%y and %H:%M:%S.
  EXPECT_EQ(TFileListViewModel::DefaultDateFormat(), "mm/dd/yyyy hh:nn:ss");
  TFileListViewModel M;
  EXPECT_EQ(M.DateFormat, TFileListViewModel::DefaultDateFormat());
  EXPECT_EQ(M.InitialDir, GetProgramFolder());  // the test program does not run from /usr/bin/
}

// The locale's date and time formats, composite conversions (%r, %T, %D ...)
// and the AM/PM marker included, give a date and a time in every locale:
// what `date '+%x %X'` shows there, with a two-digit year widened to four
// digits (the rule widens "yy"). DateTimeToStr is the locale's "%x %X" as it
// stands.
TEST(FileListDateFormat, EveryLocaleShowsDateAndTimeAsDateDoes) {
  const std::string Saved = setlocale(LC_ALL, nullptr);
  // 2023-11-14 at 09:05:07 and at 21:45:59 local time: one morning, one evening.
  const std::string Morning = Shell("date -d '2023-11-14 09:05:07' +%s");
  const std::string Evening = Shell("date -d '2023-11-14 21:45:59' +%s");
  for (const char* L : {"de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8", "C"}) {
    ASSERT_NE(setlocale(LC_ALL, L), nullptr) << "the locale " << L << " is missing";
    const std::string Format = TFileListViewModel::DefaultDateFormat();
    EXPECT_EQ(TFileListViewModel().DateFormat, Format) << L;
    for (const std::string& T : {Morning, Evening}) {
      const TDateTime When = UnixToLocalDateTime(std::stoll(T));
      const std::string Date = Shell(std::string("LC_ALL=") + L + " date -d @" + T + " '+%x %X'");
      ASSERT_FALSE(Date.empty()) << L;
      EXPECT_EQ(DateTimeToStr(When), Date) << L;
      // The year as %x shows it, widened where it has two digits.
      std::string Want = Date;
      if (Want.find("2023") == std::string::npos) {
        const size_t P = Want.find("/23");
        ASSERT_NE(P, std::string::npos) << Want;
        Want.replace(P, 3, "/2023");
      }
      EXPECT_EQ(FormatDateTimeSimple(Format, When), Want) << L << ": " << Format;
    }
  }
  // The en_US time holds the hour of the half day and the marker.
  setlocale(LC_ALL, "en_US.UTF-8");
  EXPECT_EQ(TFileListViewModel::DefaultDateFormat(), "mm/dd/yyyy hh:nn:ss ampm");
  setlocale(LC_ALL, Saved.c_str());
}

// Date cells follow the whole of the date format rules, in every locale, as
// date(1) writes the same fields: names of days and months, "m" after an
// hour as minutes, the 12-hour clock with its markers, milliseconds, quoted
// text and the locale's own date and time forms. The date column of a list
// shows the same text.
TEST(FileListDateFormat, DateCellsFollowTheWholeFormat) {
  const std::string Saved = setlocale(LC_ALL, nullptr);
  struct TCase {
    const char* Format;
    const char* Date;    // date(1)'s format of the same text
    const char* Suffix;  // appended to date(1)'s text: the marker of "am/pm" and "a/p" by the half of the day
  };
  const TCase Cases[] = {
      {"dd.mm.yyyy hh:mm", "%d.%m.%Y %H:%M", ""},
      {"hh:mm:ss mm", "%H:%M:%S %m", ""},
      {"ddd dd mmm yyyy", "%a %d %b %Y", ""},
      {"dddd, d. mmmm yy", "%A, %-d. %B %y", ""},
      // "/" is the locale's date separator ("|" here stands for the
      // separator that date(1) shows in the locale's own date).
      {"m/d/y h:n:s", "%-m|%-d|%y %-H:%-M:%-S", ""},
      {"dd/mm/yyyy", "%d|%m|%Y", ""},
      // The long date: weekday, day, month name and year.
      {"dddddd", "%A, %d %B %Y", ""},
      {"hh:nn am/pm", "%I:%M ", "am|pm"},
      {"h:nn AM/PM", "%-I:%M ", "AM|PM"},
      {"hh:nn a/p", "%I:%M ", "a|p"},
      {"hh:nn ampm", "%I:%M %p", ""},
      {"yyyy-mm-dd\"T\"hh:nn:ss.zzz", "%Y-%m-%dT%H:%M:%S.%3N", ""},
      {"'day' d 'of' mmmm", "day %-d of %B", ""},
      {"ddddd", "%x", ""},
      {"c", "%x %X", ""},
      {"tt", "%X", ""},
  };
  struct TWhen {
    const char* Text;
    int32_t H, N, S, Z;
  };
  const TWhen Whens[] = {{"2024-03-07 14:45:09.250", 14, 45, 9, 250}, {"2024-03-07 02:05:09.007", 2, 5, 9, 7}};
  for (const char* L : {"C", "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    ASSERT_NE(setlocale(LC_ALL, L), nullptr) << "the locale " << L << " is missing";
    const std::string LocaleDate = Shell(std::string("LC_ALL=") + L + " date -d 2024-03-07 +%x");
    const size_t SepAt = LocaleDate.find_first_not_of("0123456789");
    ASSERT_NE(SepAt, std::string::npos) << LocaleDate;
    const char Sep = LocaleDate[SepAt];
    for (const auto& W : Whens) {
      const TDateTime V = EncodeDateTime(2024, 3, 7, W.H, W.N, W.S, W.Z);
      for (const auto& C : Cases) {
        std::string Want = Shell(std::string("LC_ALL=") + L + " date -d '" + W.Text + "' '+" + C.Date + "'");
        for (char& Ch : Want)
          if (Ch == '|') Ch = Sep;
        const std::string Suffix = C.Suffix;
        if (!Suffix.empty()) {
          const size_t Bar = Suffix.find('|');
          Want += W.H >= 12 ? Suffix.substr(Bar + 1) : Suffix.substr(0, Bar);
        }
        EXPECT_EQ(FormatDateTimeSimple(C.Format, V), Want) << L << ": " << C.Format << " at " << W.Text;
      }
    }
  }
  setlocale(LC_ALL, Saved.c_str());
  // The list's date column with such a format.
  char Tmpl[] = "/tmp/vx_fldate_XXXXXX";
  const std::string D = mkdtemp(Tmpl);
  const std::string F = D + "/dated.txt";
  std::ofstream(F) << "x";
  Shell("touch -d '2024-03-07 14:45:09' '" + F + "'");
  TFileListViewModel M;
  M.DateFormat = "ddd dd.mm.yyyy hh:mm a/p";
  M.AddFile(F, true);
  setlocale(LC_ALL, "C");
  EXPECT_EQ(M.GetRowCellText(0, flvColDate), Shell("LC_ALL=C date -d '2024-03-07 14:45:09' '+%a %d.%m.%Y %I:%M'") + " p");
  setlocale(LC_ALL, Saved.c_str());
  Shell("rm -rf '" + D + "'");
}

// Numbers with decimals in cells round a half in the last place away from
// zero, as the platform's formatting does: sizes, aspect ratios and the
// printed sizes of images. (The C library rounds an exact half to even:
// 1088 bytes would show 1.062 KB.)
TEST(FileListNumberCells, HalvesRoundAwayFromZero) {
  char Tmpl[] = "/tmp/vx_flround_XXXXXX";
  const std::string D = mkdtemp(Tmpl);
  const std::string Img = D + "/nine.png";
  Shell("convert -size 9x8 xc:red -units PixelsPerInch -density 8 '" + Img + "'");
  struct TSize {
    int64_t Bytes;
    int32_t Decimals;
    const char* Want;
  };
  const TSize Sizes[] = {{1088, 3, "1.063 KB"}, {2560, 0, "3 KB"}, {1536, 0, "2 KB"}, {1023, 3, "1,023 Byte"},
                         {1024, 3, "1.000 KB"}, {1152, 2, "1.13 KB"}, {3 * 1048576 + 524288, 0, "4 MB"}};
  for (const auto& C : Sizes) {
    const std::string F = D + "/s" + std::to_string(C.Bytes);
    Shell("truncate -s " + std::to_string(C.Bytes) + " '" + F + "'");
    TFileListViewModel M;
    M.FileSizeDecimalPlaces = C.Decimals;
    M.AddFile(F, true);
    EXPECT_EQ(M.GetRowCellText(0, flvColSize), C.Want) << C.Bytes << " with " << C.Decimals;
  }
  TFileListViewModel M;
  M.UseThreads = false;
  M.ReadOutImageInfo = true;
  M.AddFile(Img, true);
  ASSERT_EQ(M.GetRowCellText(0, flvColImageWidth) + "x" + M.GetRowCellText(0, flvColImageHeight),
            Shell("identify -format '%wx%h' '" + Img + "'"));
  ASSERT_EQ(M.GetRowCellText(0, flvColImageResHoriz), "8");
  M.FormatInfo.ImageAspectRatioMode = 1;
  EXPECT_EQ(M.GetRowCellText(0, flvColImageAspectRatio), "1.13");  // 9 / 8 = 1.125
  M.FormatInfo.ImageResHorizMode = 3;
  M.FormatInfo.ImageResHorizAddUnit = true;
  EXPECT_EQ(M.GetRowCellText(0, flvColImageResHoriz), "1.13 in");  // 9 pixels at 8 per inch
  Shell("rm -rf '" + D + "'");
}

}  // namespace

// The printed size of an image side without pixels is "0", with or without
// the unit option; a side with pixels carries the unit when asked.
TEST(FileListImageCells, PrintedSizeOfASideWithoutPixelsIsZero) {
  char Tmpl[] = "/tmp/vx_flres_XXXXXX";
  const std::string D = mkdtemp(Tmpl);
  // A PNG header of 0 x 5 pixels at 300 pixels per inch (11811 per metre).
  const std::string Img = D + "/zero-wide.png";
  Shell("/usr/bin/python3 -c \"import struct,zlib,sys\n"
        "def c(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d)&0xffffffff)\n"
        "open(sys.argv[1],'wb').write(b'\\x89PNG\\r\\n\\x1a\\n'+c(b'IHDR',struct.pack('>IIBBBBB',0,5,8,2,0,0,0))"
        "+c(b'pHYs',struct.pack('>IIB',11811,11811,1))+c(b'IDAT',zlib.compress(b''))+c(b'IEND',b''))\" '" +
        Img + "'");
  ASSERT_EQ(Shell("exiftool -s3 -ImageWidth -ImageHeight '" + Img + "' | tr '\\n' ' '"), "0 5 ");
  TFileListViewModel M;
  M.UseThreads = false;
  M.ReadOutImageInfo = true;
  M.AddFile(Img, true);
  ASSERT_EQ(M.GetRowCellText(0, flvColImageWidth) + "x" + M.GetRowCellText(0, flvColImageHeight), "0x5");
  ASSERT_EQ(M.GetRowCellText(0, flvColImageResHoriz), "300");
  struct TCase {
    int32_t Mode;
    bool Unit;
    const char* Horizontal;  // 0 pixels wide
    const char* Vertical;    // 5 pixels high
  };
  const TCase Cases[] = {{3, false, "0", "0.02"}, {3, true, "0", "0.02 in"}, {4, false, "0", "0.04"},
                         {4, true, "0", "0.04 cm"}, {0, true, "300 dpi", "300 dpi"}};
  for (const auto& C : Cases) {
    M.FormatInfo.ImageResHorizMode = M.FormatInfo.ImageResVertMode = C.Mode;
    M.FormatInfo.ImageResHorizAddUnit = M.FormatInfo.ImageResVertAddUnit = C.Unit;
    EXPECT_EQ(M.GetRowCellText(0, flvColImageResHoriz), C.Horizontal) << C.Mode << " " << C.Unit;
    EXPECT_EQ(M.GetRowCellText(0, flvColImageResVert), C.Vertical) << C.Mode << " " << C.Unit;
  }
  Shell("rm -rf '" + D + "'");
}

// The cell rules by format option, each value and option run through the
// model: sizes in every unit, decimals and unit flag; durations by pattern;
// the audio numbers with and without their units; custom numbers in every
// format.
TEST(FileListCellRules, SizesDurationsAndNumbersByOption) {
  char Tmpl[] = "/tmp/vx_flrules_XXXXXX";
  const std::string D = mkdtemp(Tmpl);
  // Sizes: sparse files of the given lengths.
  const int64_t Lengths[] = {0, 1023, 1024, 1048575, 1048576, 1073741824, 1099511627776LL};
  TFileListViewModel M;
  M.UseThreads = false;
  for (int64_t L : Lengths) {
    const std::string F = D + "/s" + std::to_string(L);
    Shell("truncate -s " + std::to_string(L) + " '" + F + "'");
    M.AddFile(F, true);
  }
  ASSERT_EQ(M.ItemCount(), 7);
  struct TSizeCase {
    TSizeType Type;
    int32_t Decimals;
    bool Unit;
    std::vector<std::string> Texts;  // one per length
  };
  const TSizeCase Sizes[] = {
      {sizeTypeBestUnit, 3, true,
       {"0 Byte", "1,023 Byte", "1.000 KB", "1,023.999 KB", "1.000 MB", "1.000 GB", "1.000 TB"}},
      {sizeTypeBestUnit, 0, false, {"0", "1,023", "1", "1,024", "1", "1", "1"}},
      {sizeTypeByte, 2, true,
       {"0 Byte", "1,023 Byte", "1,024 Byte", "1,048,575 Byte", "1,048,576 Byte", "1,073,741,824 Byte",
        "1,099,511,627,776 Byte"}},
      {sizeTypeKB, 1, true,
       {"0.0 KB", "1.0 KB", "1.0 KB", "1,024.0 KB", "1,024.0 KB", "1,048,576.0 KB", "1,073,741,824.0 KB"}},
      {sizeTypeMB, 2, true, {"0.00 MB", "0.00 MB", "0.00 MB", "1.00 MB", "1.00 MB", "1,024.00 MB", "1,048,576.00 MB"}},
      {sizeTypeGB, 0, true, {"0 GB", "0 GB", "0 GB", "0 GB", "0 GB", "1 GB", "1,024 GB"}},
      {sizeTypeTB, 3, false, {"0.000", "0.000", "0.000", "0.000", "0.000", "0.001", "1.000"}},
      {static_cast<TSizeType>(6), 3, true, {"", "", "", "", "", "", ""}},
  };
  for (const auto& C : Sizes) {
    M.FileSizeType = C.Type;
    M.FileSizeDecimalPlaces = C.Decimals;
    M.FileSizeIncludeUnit = C.Unit;
    for (int32_t I = 0; I < 7; ++I)
      EXPECT_EQ(M.GetRowCellText(I, flvColSize), C.Texts[static_cast<size_t>(I)])
          << "type " << C.Type << ", " << C.Decimals << " decimals, unit " << C.Unit << ", " << Lengths[I];
  }
  M.FileSizeType = sizeTypeBestUnit;
  M.FileSizeDecimalPlaces = 3;
  M.FileSizeIncludeUnit = true;
  // A folder row: its size cell and its direct size by the size rule; the
  // single-cell size of a folder is a blank.
  {
    Shell("mkdir -p '" + D + "/dir/sub' && truncate -s 2048 '" + D + "/dir/a' && truncate -s 1024 '" + D +
          "/dir/sub/b'");
    TFileListViewModel F;
    F.UseThreads = false;
    F.OptAddFolders = true;
    F.AddFilesFromFolders = false;
    F.AddFile(D + "/dir", true);
    ASSERT_EQ(F.ItemCount(), 1);
    EXPECT_EQ(F.GetRowCellText(0, flvColFolderSizeDirect), "2.000 KB");
    EXPECT_EQ(F.GetRowCellText(0, flvColSize), "3.000 KB");
    EXPECT_EQ(F.GetCellText(0, flvColSize), " ");
  }
  // Durations, sample and bit rates of audio records, from an M3U list read
  // directly (duration from the information line, rates 0, channels unknown).
  {
    const std::string List = D + "/list.m3u";
    std::ofstream(List) << "#EXTM3U\n#EXTINF:3725,A - T\n/x/a.mp3\n#EXTINF:307,B - U\n/x/b.mp3\n"
                           "#EXTINF:5,C - V\n/x/c.mp3\n#EXTINF:360000,D - W\n/x/d.mp3\n";
    TFileListViewModel A;
    A.UseThreads = false;
    ASSERT_TRUE(A.ImportM3UFileList(List, true, true));
    ASSERT_EQ(A.ItemCount(), 4);
    struct TDuration {
      const char* Pattern;
      std::vector<std::string> Texts;
    };
    const TDuration Durations[] = {{"H:Mm:ss", {"1:02:05", "5:07", "0:05", "100:00:00"}},
                                   {"H:mm:ss", {"1:02:05", "05:07", "00:05", "100:00:00"}}};
    for (const auto& C : Durations) {
      A.FormatInfo.AudioDurationPattern = A.FormatInfo.CombinedDurationPattern = C.Pattern;
      for (int32_t I = 0; I < 4; ++I) {
        const std::string& Want = C.Texts[static_cast<size_t>(I)];
        EXPECT_EQ(A.GetRowCellText(I, flvColAudioDuration), Want) << C.Pattern << " " << I;
        EXPECT_EQ(A.GetRowCellText(I, flvColCombinedDuration), Want) << C.Pattern << " " << I;
      }
    }
    EXPECT_EQ(A.GetRowCellText(0, flvColAudioSampleRate), "0 Hz");
    EXPECT_EQ(A.GetRowCellText(0, flvColAudioBitRate), "0 kb/s");
    EXPECT_EQ(A.GetRowCellText(0, flvColAudioChannels), "Unknown");
    A.FormatInfo.AudioSampleRateAddUnit = A.FormatInfo.AudioBitRateAddUnit = false;
    EXPECT_EQ(A.GetRowCellText(0, flvColAudioSampleRate), "0");
    EXPECT_EQ(A.GetRowCellText(0, flvColAudioBitRate), "0");
    EXPECT_EQ(A.GetCellText(0, flvColAudioDuration), "?");
  }
  // Custom numbers in every format.
  {
    TFileListViewModel C;
    C.UseThreads = false;
    C.CustomIntColumnCount = 1;
    C.AddFile(D + "/s0", true);
    struct TNumber {
      TFileListViewFormatType Format;
      int64_t Value;
      const char* Text;
    };
    const TNumber Numbers[] = {{flvFormatDefault, 3725, "3725"},       {flvFormatDefault, -42, "-42"},
                               {flvFormatShowOption, 1, "b"},          {flvFormatShowOption, 2, "2"},
                               {flvFormatShowOption, -1, "-1"},        {flvFormatShowOption, 4294967297LL, "1"},
                               {flvFormatSecToHMS, 3723, "01:02:03"},  {flvFormatSecToHMS, 360000, "100:00:00"},
                               {flvFormatSecToMSorHMS, 125, "02:05"},  {flvFormatSecToMSorHMS, 3723, "01:02:03"},
                               {flvFormatBytesToBestUnit, 1536, "1.500 KB"},
                               {flvFormatLeadingZeros2, 5, "05"},      {flvFormatLeadingZeros2, 123, "123"},
                               {flvFormatLeadingZeros3, 5, "005"},     {flvFormatLeadingZeros4, 42, "0042"},
                               {flvFormatLeadingZeros4, -5, "00-5"},   {flvFormatPercentFromInt, 42, "42 %"}};
    for (const auto& N : Numbers) {
      C.AddColumn(flvColCustomInt, 0, "n", 80, 0, flvAlignRight, flvEditNone, N.Format, {"a", "b"}, false, false);
      C.ItemAt(0)->CustomInts[0] = N.Value;
      EXPECT_EQ(C.GetRowCellText(0, flvColCustomInt, 0), N.Text) << N.Format << " " << N.Value;
      EXPECT_EQ(C.GetCellText(0, flvColCustomInt, 0), std::to_string(N.Value)) << "the single cell is the number";
    }
  }
  Shell("rm -rf '" + D + "'");
}

// A resolution stored per centimetre shown per inch is rounded to the
// nearest integer, a half to the even neighbour: 25 per cm is 63.5 per inch
// (64), 75 per cm is 190.5 (190), 50 per cm is 127.
TEST(FileListImageCells, PerInchFromPerCentimetreRoundsHalvesToEven) {
  char Tmpl[] = "/tmp/vx_flres2_XXXXXX";
  const std::string D = mkdtemp(Tmpl);
  TFileListViewModel M;
  M.UseThreads = false;
  M.ReadOutImageInfo = true;
  struct TCase {
    int PerCentimetre;
    const char* PerInch;
  };
  const TCase Cases[] = {{25, "63.5"}, {75, "190.5"}, {50, "127"}};
  for (const auto& C : Cases) {
    const std::string Img = D + "/r" + std::to_string(C.PerCentimetre) + ".tif";
    Shell("convert -size 4x4 xc:red -units PixelsPerCentimeter -density " + std::to_string(C.PerCentimetre) + " '" +
          Img + "'");
    ASSERT_EQ(Shell("exiftool -s3 -n -XResolution -ResolutionUnit '" + Img + "' | tr '\\n' ' '"),
              std::to_string(C.PerCentimetre) + " 3 ");
    M.AddFile(Img, true);
    // What the rule rounds, computed by an outside calculator.
    ASSERT_EQ(Shell("echo '" + std::to_string(C.PerCentimetre) + " * 2.54' | bc | sed 's/0*$//; s/\\.$//'"),
              C.PerInch);
  }
  M.FormatInfo.ImageResHorizMode = 1;
  M.FormatInfo.ImageResHorizAddUnit = true;
  const char* const Want[] = {"64 dpi", "190 dpi", "127 dpi"};
  for (int32_t I = 0; I < 3; ++I)
    EXPECT_EQ(M.GetRowCellText(I, flvColImageResHoriz), Want[I]) << Cases[I].PerCentimetre;
  M.FormatInfo.ImageResHorizMode = 0;
  EXPECT_EQ(M.GetRowCellText(0, flvColImageResHoriz), "25 dpc");
  Shell("rm -rf '" + D + "'");
}
