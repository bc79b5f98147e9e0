// Command line and batch keys, web links, version strings and instance
// channel names.
#include "QNKCommandLine.h"
#include "QNKInstanceManager.h"
#include "QNKWebLinks.h"
#include "SprResGlobal.h"
#include "test_progobj_util.h"

// ---------------------------------------------------------------------------
// Sorting the arguments

TEST_F(ProgObjTest, SortsArgumentsInOrder) {
  WriteFileText(root / "a.txt", "x");
  WriteFileText(root / "text1.txt", "first line\n");
  WriteFileText(root / "empty.txt", "");
  fs::create_directories(root / "dir");
  TStrArray loaded;
  // Each call of load takes one answer from the front, so this list must hold as many answers as
  // there are settings files among the arguments. With a third one, front() would be called on an
  // empty vector.
  std::vector<bool> answers{true, false};
  auto load = [&](const std::string& f) {
    loaded.push_back(f);
    const bool ok = answers.front();
    answers.erase(answers.begin());
    return ok;
  };
  TCommandLineSort r;
  // "-batch" and "-cl" are consumed and do not show up in Parameters. "plain" has no "=" and names
  // no existing file or folder, so it stays a parameter beside "-hide".
  SortCommandLineParams({"one.vxs", (root / "a.txt").string(), (root / "dir").string() + "/", "-batch", "-cl",
                         "name=", "a=b=c", "a1=x", "a2=y", "ab=z", "al=" + (root / "text1.txt").string(),
                         "al2=" + (root / "empty.txt").string(), "al3=" + (root / "missing.txt").string(),
                         "save=1", "save=2", "-hide", "plain", "TWO.VxS"},
                        "vxs", BatchKeyDefaults(), load, r);
  EXPECT_EQ(loaded, (TStrArray{"one.vxs", "TWO.VxS"}));  // extension without dot, any case
  EXPECT_FALSE(r.SettingsLoaded);                        // the last file decides
  EXPECT_EQ(r.Files, (TStrArray{(root / "a.txt").string()}));
  // The folder was given with a "/" at its end and comes back without it.
  EXPECT_EQ(r.Folders, (TStrArray{(root / "dir").string()}));
  EXPECT_EQ(r.Parameters, (TStrArray{"-hide", "plain"}));
  // Only the first "=" splits key from value, so "a=b=c" adds the line "b=c". "ab=z" adds nothing,
  // because "b" is no number after "a". The al keys name files, and the content of the file is
  // added, not its path.
  EXPECT_EQ(r.BatchText, "b=c\nx\ny\nfirst line\n\n");
  EXPECT_EQ(r.KeyValues.GetValue("name", "?"), "");
  EXPECT_EQ(r.KeyValues.GetValue("a", ""), "b=c");
  EXPECT_EQ(r.KeyValues.GetValue("save", ""), "2");  // the last value
  EXPECT_EQ(r.GivenKeys.GetValue("save", ""), "12");  // the given values joined
  EXPECT_EQ(r.KeyValues.GetKeyAt(0), "save");         // defaults keep their place
  // The 8 new keys are name, a, a1, a2, ab, al, al2 and al3. "save" is one of the 17 defaults and
  // reuses its entry, so giving it twice adds nothing to the count.
  EXPECT_EQ(r.KeyValues.Count(), 17 + 8);
  // A default never enters GivenKeys, which is how BatchSaveOptions can later tell a value typed
  // by the user from one that was merely preset.
  EXPECT_FALSE(r.GivenKeys.HasKey("search-subdirs"));
}

TEST(BatchKeys, DefaultsAndTargets) {
  const TKeyValueArrayObj d = BatchKeyDefaults();
  ASSERT_EQ(d.Count(), 17);
  EXPECT_EQ(d.GetKeyAt(0), "save");
  EXPECT_EQ(d.GetKeyAt(16), "delfile");
  EXPECT_EQ(d.GetValue("search-subdirs", ""), "1");
  EXPECT_EQ(d.GetValue("save-format", ""), "keep");

  TCommandLineSort s;
  s.KeyValues = d;
  s.KeyValues.AddOrSet("save-ext", "txt");
  s.KeyValues.AddOrSet("save-folder", " out ");
  s.KeyValues.AddOrSet("date", "keep");
  s.KeyValues.AddOrSet("filter-ext", "txt;csv/doc-x");
  s.KeyValues.AddOrSet("filter-name-regex", "1");
  s.KeyValues.AddOrSet("save", " /tmp/out ");
  TBatchSaveOptions o = BatchSaveOptions(s);
  // No settings file is loaded yet, so the defaults count as well: SetName is true although no
  // save-name was set, and the name is then "<keep>".
  EXPECT_TRUE(o.SetFolder && o.SetName && o.SetFormat && o.SetKeepDate && o.SetOpenFile);
  // Blanks around a value are cut off: " out " gives "out", and " /tmp/out " below gives
  // "/tmp/out".
  EXPECT_EQ(o.Folder, "out");
  EXPECT_EQ(o.Name, "<keep>");
  EXPECT_EQ(o.Format, "txt");  // a kept format takes the extension
  EXPECT_TRUE(o.KeepDate);
  EXPECT_EQ(o.Target, "/tmp/out");
  // After a settings file loaded, only the keys given on the command line count.
  s.SettingsLoaded = true;
  s.GivenKeys.Add("save-name", "n");
  o = BatchSaveOptions(s);
  EXPECT_TRUE(o.SetName);
  // KeyValues still holds the save-folder, save-ext, date and save entries from above. They are
  // passed over because GivenKeys has only save-name, so what the settings file has set is not
  // overwritten by defaults.
  EXPECT_FALSE(o.SetFolder || o.SetFormat || o.SetKeepDate || o.SetOpenFile || o.SetDeleteFile || o.SetKeepSubDirs);
  EXPECT_EQ(o.Target, "");

  // This function gets the key values alone, so neither SettingsLoaded nor GivenKeys has a say in
  // the file list options.
  const TBatchFileListOptions f = BatchFileListOptions(s.KeyValues);
  // Semicolon, slash and hyphen all separate extensions and become commas, so "doc-x" turns into
  // the two extensions "doc" and "x".
  EXPECT_EQ(f.FilterExt, "txt,csv,doc,x");
  EXPECT_TRUE(f.FilterStrIsRegex);
  EXPECT_TRUE(f.SearchSubDirectories);
  EXPECT_FALSE(f.SaveBaseDir);

  EXPECT_TRUE(IsNumberedTextKey("al12", "al"));
  EXPECT_FALSE(IsNumberedTextKey("alx", "al"));
  EXPECT_FALSE(IsNumberedTextKey("ab", "a"));
}

TEST_F(ProgObjTest, BatchRunFillsAttachedTargets) {
  struct List : IBatchFileList {
    std::vector<std::string> log;
    void PrepareForBatch() override { log.push_back("prepare"); }
    void DisableThreads() override { log.push_back("nothreads"); }
    // Only the last part of the path is logged, which keeps the expected log independent of the
    // temporary folder.
    void AddFile(const std::string& f) override { log.push_back("file " + fs::path(f).filename().string()); }
    void AddFolder(const std::string& f) override { log.push_back("folder " + fs::path(f).filename().string()); }
    void ApplyOptions(const TBatchFileListOptions& o) override { log.push_back("options " + o.FilterName); }
  } list;
  struct Save : IBatchSaveContainer {
    TBatchSaveOptions got;
    void ApplyOptions(const TBatchSaveOptions& o) override { got = o; }
  } save;
  WriteFileText(root / "in.txt", "x");
  fs::create_directories(root / "d");
  Args({"-batch", (root / "in.txt").string(), (root / "d").string(), "filter-name=*.txt", "a=hello"});
  TestProgObj p;
  p.EnableBatchProcessor = true;
  // The program object is handed the addresses of list and save. Both are declared before p and so
  // are destroyed after it.
  p.AttachBatchTargets(&list, &save);
  // A batch run does its whole work inside Initialize, which then returns false; a normal start
  // returns true, as the information dialog test below expects.
  EXPECT_FALSE(p.Initialize());
  // The order matters here: threads are off before the list is prepared, and the options arrive
  // before the folder, so the name filter is already in place when the folder is added. The file
  // named directly is added ahead of the filter.
  EXPECT_EQ(list.log, (std::vector<std::string>{"nothreads", "prepare", "file in.txt", "options *.txt", "folder d"}));
  EXPECT_EQ(save.got.Folder, "<keep>");
  EXPECT_EQ(p.BatchText(), "hello\n");
}

// ---------------------------------------------------------------------------
// Web links and version

TEST(WebLinks, VersionFromBuildDate) {
  // The version drops the century and the leading zeros, so month "08" becomes "8". The YYMMDD
  // form keeps two digits for each part.
  EXPECT_EQ(ProgVersionFromDate("2024/08/12"), "24.8.12");
  EXPECT_EQ(ProgVersionYYMMDDFromDate("2024/08/12"), "240812");
  EXPECT_EQ(ProgVersionFromDate("12.08.2024"), "24.8.12");
  EXPECT_EQ(ProgVersionYYMMDDFromDate("12.08.2024"), "240812");
  EXPECT_EQ(ProgVersionFromDate("2024/8/12"), "2024/8/12");  // length 9
  EXPECT_EQ(ProgVersionYYMMDDFromDate("2024/8/12"), "2024/8/12");
  EXPECT_EQ(ProgVersionFromDate("yesterday!"), "yesterday!");
  EXPECT_EQ(ProgCompilationYearFromDate("2024/08/12"), "2024");
  EXPECT_EQ(ProgCompilationYearFromDate("12.08.2024"), "2024");
  EXPECT_EQ(ProgCompilationYearFromDate("2024/"), "");
  EXPECT_EQ(ProgCompilationYearFromDate("ab.cd.efgh"), "");
  // Ten characters is the length of both accepted date layouts; a shorter build date would come
  // back unconverted as the version.
  EXPECT_EQ(QNDBuildDate().size(), 10u);
}

// Characters of two, three and four bytes and a no-break space in place of
// each digit and separator of a build date, both layouts: the text is no
// date and comes back as it was, whole; no part is read off a shifted place.
TEST(WebLinks, ByteCutTableCharactersInEveryPlaceOfADate) {
  for (const std::string x : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"}) {
    for (const std::string date : {"2024/08/12", "12.08.2024"}) {
      for (size_t at = 0; at < date.size(); ++at) {
        std::string d = date;
        // One byte is replaced by two to four, so the text grows to 11 to 13 bytes and everything
        // behind the place moves.
        d.replace(at, 1, x);
        SCOPED_TRACE(d);
        const std::string v = ProgVersionFromDate(d);
        const std::string yymmdd = ProgVersionYYMMDDFromDate(d);
        const std::string year = ProgCompilationYearFromDate(d);
        EXPECT_EQ(v, d);
        EXPECT_EQ(yymmdd, d);
        // The year may still be found when the damage lies elsewhere, for example in the month of
        // "2024/08/12". It must then be the unbroken "2024" of the text.
        EXPECT_TRUE(year.empty() || (year == "2024" && d.find("2024") != std::string::npos)) << year;
      }
    }
  }
}

TEST(WebLinks, ReferrerAndCompletion) {
  // The parts are the first argument in small letters, the page letter, "l", the language code and
  // the date: "vx", "m", "l", "en", "240812". A language number without a code, such as 99, gives
  // "xx".
  EXPECT_EQ(MakeURLRef("VX", "m", 0, "240812"), "&rf=vxmlen240812");
  EXPECT_EQ(MakeURLRef("VX", "h", 3, "240812"), "&rf=vxhlpt240812");
  EXPECT_EQ(MakeURLRef("VX", "e", 99, "240812"), "&rf=vxelxx240812");
  const std::string ref = "&rf=vxmlen240812";
  struct Case {
    const char* in;
    const char* ref;
    const char* out;
  } cases[] = {
      {"www.example.org/page - Description", "", "https://www.example.org/page"},
      {"www.example.org/page - Description", "R", "https://www.example.org/pageR"},
      {"example.org/page", "R", "https://www.example.org/pageR"},
      {"www.example.org", "R", "https://www.example.org/R"},  // a bare host gets its "/"
      {"https://example.org/x", "R", "https://example.org/xR"},
      {"http://www.example.org/x", "", "https://www.example.org/x"},  // the maker's pages only over https
      {"www.example.org/x#part", "R", "https://www.example.org/x#part"},
      {"&www.exa&&mple.org/x", "R", "https://www.example.org/xR"},  // accelerator marks vanish
      {"www.other.de", "R", "http://www.other.de"},                  // no referrer for a foreign site
      {"fr.other.com/x", "", "http://fr.other.com/x"},
      {"https://other.net/a", "R", "https://other.net/a"},
      {"other.net", "", "http://www.other.net"},
  };
  // The order of the steps shows in the results: the description from " - " on is cut before the
  // referrer is appended, otherwise "R" would land behind the description. An address with a "#"
  // part gets no referrer.
  for (const Case& c : cases) EXPECT_EQ(CompleteURL(c.in, c.ref), c.out) << c.in;

  for (const char* ok : {"http://www.example.org", "https://a.b/c?d=e&f"}) EXPECT_TRUE(IsOpenableWebURL(ok)) << ok;
  // Besides other schemes, the list has web addresses with an empty host, with a blank or with a
  // line break, and a word that begins like a command line option.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "http://", "https:///x", "http://a b",
                          "http://a\nb", "--help", "mailto:x@y"})
    EXPECT_FALSE(IsOpenableWebURL(bad)) << bad;
}

TEST(WebLinks, LinkTableByLanguage) {
  const TProgWebsites w{"www.example.org/en/p", "www.example.org/de/p", "es.example.org/p", "fr.example.org/p"};
  EXPECT_EQ(GetWebLinkAddress(1, 0, w), w.EN);
  EXPECT_EQ(GetWebLinkAddress(1, 1, w), w.DE);
  EXPECT_EQ(GetWebLinkAddress(1, 9, w), w.EN);  // Italian reads English
  EXPECT_EQ(GetWebLinkAddress(2, 4, w), w.ES + "-descarga");
  EXPECT_EQ(GetWebLinkAddress(4, 1, w), w.DE + "-hilfe");
  EXPECT_EQ(GetWebLinkAddress(7, 6, w), w.FR + "-modifications");
  EXPECT_EQ(GetWebLinkAddress(8, 4, w), w.ES + "-soporte");
  EXPECT_EQ(GetWebLinkAddress(12, 4, w), GetWebLinkAddress(12, 0, w));  // no Spanish or French variant
  EXPECT_EQ(GetWebLinkAddress(12, 6, w), GetWebLinkAddress(12, 0, w));
  EXPECT_NE(GetWebLinkAddress(12, 1, w), GetWebLinkAddress(12, 0, w));
  for (int kind : {0, 9, 10, 11, 13, 14})
    for (SprLanguageId l : {0, 1, 4, 6}) {
      const std::string a = GetWebLinkAddress(kind, l, w);
      EXPECT_NE(a.find(MakerDomainName), std::string::npos) << kind << "/" << l;
      // CompleteURL adds the scheme when a link is opened, so a table entry must not bring its
      // own.
      EXPECT_EQ(a.find("://"), std::string::npos);  // stored without scheme
    }
  EXPECT_EQ(GetWebLinkAddress(3, 0, w), "");
  EXPECT_EQ(GetWebLinkAddress(99, 0, w), "");
}

// The version and the year of the build date reach the information dialog,
// in both layouts of the date.
TEST_F(ProgObjTest, VersionAndCompilationYearReachTheInformationDialog) {
  // The third date is too short for a version and is passed through unchanged, yet its year is
  // still read from the first four digits.
  const struct {
    const char* Date;
    const char* Version;
    const char* Year;
  } cases[] = {{"2024/08/12", "24.8.12", "2024"}, {"03.11.2023", "23.11.3", "2023"}, {"2024/8/1", "2024/8/1", "2024"}};
  for (const auto& c : cases) {
    TestProgObj p;
    Configure(p);
    p.SetProgCompilationDate(c.Date);
    EXPECT_EQ(p.GetProgVersion(), c.Version) << c.Date;
    EXPECT_EQ(p.GetProgCompilationYear(), c.Year) << c.Date;
    ASSERT_TRUE(p.Initialize());
    EXPECT_EQ(p.Info.ProgVersion, c.Version) << c.Date;
    EXPECT_EQ(p.Info.ProgCompilationYear, c.Year) << c.Date;
  }
}

TEST_F(ProgObjTest, OpenURLCompletesAndOpensOnlyWebAddresses) {
  TestProgObj p;
  Configure(p);
  p.SetProgCompilationDate("2024/08/12");
  p.SetLanguage(0);
  EXPECT_EQ(p.GetURLRef("m"), "&rf=vxmlen240812");
  EXPECT_TRUE(p.OpenURL("www.example.org/vorlix - Vorlix", "m"));
  EXPECT_TRUE(p.DonateLabelClick());
  EXPECT_FALSE(p.OpenURL("http://a b", ""));
  // The address with a blank was refused before opening, so only the first call and the donate
  // label left an entry.
  ASSERT_EQ(p.Opened.size(), 2u);
  EXPECT_EQ(p.Opened[0], "https://www.example.org/vorlix&rf=vxmlen240812");
  EXPECT_EQ(p.Opened[1], "https://" + p.GetWebLink(0) + "&rf=vxslen240812");
  p.SetLanguage(1);
  EXPECT_EQ(p.GetURLRef("w"), "&rf=vxwlde240812");
  EXPECT_EQ(p.DonateLabelCaption(), p.GetWebLink(0) + " - " + SprRes(819));
  // SprRes is called without an object, so its language is shared with the tests that run later.
  // The checks above are EXPECTs, which go on after a failure, so this reset is still reached.
  p.SetLanguage(0);
}

// ---------------------------------------------------------------------------
// Instance manager

TEST(InstanceManager, ChannelNamesAndNoOtherInstance) {
  const std::string id = InstanceChannelIdentifier;
  ASSERT_EQ(id.size(), 19u);
  for (char c : id) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
  EXPECT_EQ(InstanceChannelName("VX", true), "QNMVXM" + id);
  // Small letters become capitals and everything but A to Z and 0 to 9 is dropped, both bytes of
  // the "ü" included: "v-x.ü9" leaves "VX9". The letter after it is "F" for false and "M" for
  // true.
  EXPECT_EQ(InstanceChannelName("v-x.ü9", false), "QNMVX9F" + id);
  TInstanceManager a("VX", 1), b("VX", 2);
  EXPECT_FALSE(a.IsAnotherInstanceRunning());
  EXPECT_FALSE(b.IsAnotherInstanceRunning());
  EXPECT_FALSE(b.BringFirstInstanceToFront());
  EXPECT_EQ(CurrentInstanceReceiver(), &b);  // the later manager receives
  int got = 0;
  // One number carries both arguments: 2 parameters plus 10 for the batch flag make 12.
  b.OnNewInstanceParams = [&](const TStrArray& p, bool batch) { got = static_cast<int>(p.size()) + (batch ? 10 : 0); };
  b.RelayNewInstanceParams({"x", "y"}, true);
  EXPECT_EQ(got, 12);
  b.RelayNewInstanceNotification();  // unassigned: nothing
}
