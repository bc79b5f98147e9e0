// The INI document: loading, saving, kept lines, lookups, escaping, arrays,
// deletion, files; python3's configparser reads what we write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "QNKBasic.h"
#include "QNKDocINI.h"

namespace fs = std::filesystem;

namespace {

std::string RoundTrip(const std::string& AText) {
  TDocINI d;
  d.LoadFromString(AText);
  return d.SaveToString();
}

fs::path TempDir(const std::string& AName) {
  fs::path p = fs::temp_directory_path() / ("vx_docini_" + AName + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

std::string ReadAll(const fs::path& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEST(DocINI, LoadAndSaveKeepsOtherLines) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      // the empty line goes, the comment stays under its header
      {"[a]\nx=1\n\n[b]\n#note\ny=2\n", "[a]\nx=1\n[b]\n#note\ny=2\n"},
      // one-byte lines and blank/control-only lines are dropped
      {"[a]\n#\nq\n \t \x01\nx=1\n", "[a]\nx=1\n"},
      // not headers: "[]", "[a]b]"; blanks around brackets; "=" in a header
      {"[]\n[s]\nk=v\n", "[]\n[s]\nk=v\n"},
      {"[s]\nk=v\n[a]b]\n", "[s]\nk=v\n[a]b]\n"},
      {"  [ x ]  \nk=v\n", "[ x ]\nk=v\n"},
      {"[a=b]\nk=v\n", "[a=b]\nk=v\n"},
      // "=" first is no entry; two "=": value holds the second; blanks kept
      {"[s]\n=v\nk=a=b\n k = v \n", "[s]\n=v\nk=a=b\n k = v \n"},
      // "#" lines are never entries, ";" lines are
      {"[s]\n#k=v\n;k=v\n", "[s]\n#k=v\n;k=v\n"},
      // entry-like lines before the first header are kept before it
      {"x=1\n[s]\nk=v\n", "x=1\n[s]\nk=v\n"},
      // a header without entries is not stored
      {"[empty]\n[s]\nk=v\n[tail]\n", "[s]\nk=v\n"},
      // CR LF in, LF out; a lone LF in a CR LF file stays in the value
      {"[s]\r\nk=a\nb\r\nj=2\r\n", "[s]\nk=a\nb\nj=2\n"},
      // comment lines only
      {"#one\n#two\n", "#one\n#two\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundTrip(c.in), c.out) << c.in;

  TDocINI d;
  EXPECT_FALSE(d.LoadFromString(""));
  EXPECT_TRUE(d.LoadFromString("#only\n"));
  EXPECT_EQ(d.Sections().size(), 0u);
  TDocINI e;
  e.LoadFromString("x=1\n[s]\nk=v\n");
  EXPECT_EQ(e.ReadString("", "x", "-"), "-");
  EXPECT_EQ(e.ReadString("s", "x", "-"), "-");
}

TEST(DocINI, DuplicateSectionsAndLookups) {
  TDocINI d;
  d.LoadFromString("[s]\nx=1\n[s]\nx=0\ny=2\n");
  ASSERT_EQ(d.Sections().size(), 2u);
  EXPECT_EQ(d.ReadString("s", "x", ""), "1");
  EXPECT_FALSE(d.ReadBool("s", "x", true));  // the last section holding x
  EXPECT_EQ(d.ReadString("s", "y", ""), "2");
  d.WriteString("s", "y", "3");
  EXPECT_EQ(d.SaveToString(), "[s]\nx=1\ny=3\n[s]\nx=0\ny=2\n");
  EXPECT_EQ(d.ReadString("s", "y", ""), "3");

  // Merge mode: a load into a document with sections replaces the entries of
  // the first section of a name and keeps the others.
  TDocINI m;
  m.LoadFromString("[a]\nk=1\nj=2\n[b]\nq=1\n");
  m.LoadFromString("[a]\nk=9\n");
  EXPECT_EQ(m.SaveToString(), "[a]\nk=9\n[b]\nq=1\n");
}

TEST(DocINI, TypedReadsAndWrites) {
  TDocINI d;
  d.WriteInteger("s", "neg", -5);
  d.WriteBool("s", "t", true);
  d.WriteString("s", "empty", "");
  d.WriteString("s", "mixed", "12a");
  d.WriteString("s", "two", "2");
  EXPECT_EQ(d.SaveToString(), "[s]\nneg=-5\nt=1\nempty=\nmixed=12a\ntwo=2\n");
  int32_t n = 7;
  EXPECT_TRUE(d.TryReadInteger("s", "neg", n));
  EXPECT_EQ(n, -5);
  for (const char* k : {"empty", "mixed", "missing"}) {
    n = 7;
    EXPECT_FALSE(d.TryReadInteger("s", k, n)) << k;
    EXPECT_EQ(n, 0);
  }
  EXPECT_TRUE(d.ReadBool("s", "two", true));
  EXPECT_FALSE(d.ReadBool("s", "two", false));
  bool b = true;
  EXPECT_TRUE(d.TryReadBool("s", "two", b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(d.TryReadBool("s", "missing", b));
  std::string v = "x";
  EXPECT_FALSE(d.TryReadString("nosection", "k", v));
  EXPECT_EQ(v, "");
  EXPECT_EQ(d.IndexOfKey("s", "t"), 1);
  EXPECT_EQ(d.IndexOfKey("s", "nope"), -1);
}

TEST(DocINI, EscapesLineBreaksAndBackslashes) {
  const struct {
    std::string value;
    std::string stored;
  } cases[] = {
      {"a\r\nb", "a\\r\\nb"},
      {"a\\nb", "a\\\\nb"},                   // backslash + n as two characters
      {"a\\\nb", "a\\ \\nb"},                  // backslash before a line break
      {"x \\\\\ny", "x \\\\ \\ny"},              // LaTeX "\\" at a line end
      {"a\\ \nb", "a\\  \\nb"},                 // backslash, blank, line break
      {"a \nb", "a \\nb"},                        // a blank alone gets none
      {"\\\\r", "\\\\\\r"},                   // two backslashes and r
      {"\\\\nas\\share", "\\\\\\nas\\share"},   // a share path: one backslash more
      {"\\\\\\n\n", "\\\\\\\\n\\n"},             // three backslashes and n, a break
      {"C:\\dir\\file", "C:\\dir\\file"},     // no escaping needed
      {"C:\\dir\nnext", "C:\\dir\\nnext"},    // other backslashes stay single
      {"end\\", "end\\"},
      {"end\\\r", "end\\ \\r"},
      {"", ""},
  };
  for (const auto& c : cases) {
    TDocINI d;
    d.WriteString("s", "k", c.value);
    EXPECT_EQ(d.Sections()[0].Entries[0].Value, c.stored);
    EXPECT_EQ(d.ReadString("s", "k", "?"), c.value);
    TDocINI back;
    back.LoadFromString(d.SaveToString());
    EXPECT_EQ(back.ReadString("s", "k", "?"), c.value);
  }
  // Values in the earlier escaped form read as before.
  const struct {
    std::string stored;
    std::string value;
  } old[] = {{"a\\r\\nb", "a\r\nb"},       {"a\\\\nb", "a\\nb"},
             {"p\\q\\nr", "p\\q\nr"},       {"\\\\server\\nx", "\\\\server\nx"},
             {"\\\\\\nas\\share", "\\\\nas\\share"}, {"\\\\\\\\r", "\\\\\\r"}};
  for (const auto& c : old) EXPECT_EQ(TDocINI::UnescapeValue(c.stored), c.value) << c.stored;
  // A share path read from a file and written back keeps its line.
  TDocINI f;
  f.LoadFromString("[s]\nt=\\\\\\nas\\share\n");
  EXPECT_EQ(f.ReadString("s", "t", ""), "\\\\nas\\share");
  f.WriteString("s", "t", f.ReadString("s", "t", ""));
  EXPECT_EQ(f.SaveToString(), "[s]\nt=\\\\\\nas\\share\n");
}

// The stored form is the long-standing one: the backslash of every "\r"/"\n"
// pair doubled, then CR and LF as "\r" and "\n"; reading splits at the
// escaped pairs and turns the others into line breaks. For every value
// without a backslash (and blanks) before a line break our writer gives that
// form and our reader reads that form back as that reader does; every value,
// those included, comes back as it was written.
TEST(DocINI, StoredFormIsTheLongStandingOne) {
  auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
    std::string out;
    size_t p = 0, q;
    while ((q = s.find(from, p)) != std::string::npos) {
      out.append(s, p, q - p);
      out += to;
      p = q + from.size();
    }
    return out + s.substr(p);
  };
  auto splitDecodeJoin = [&](const std::string& s, const std::string& esc, const std::string& one,
                             const std::string& raw) {
    std::string out;
    size_t p = 0, q;
    while ((q = s.find(esc, p)) != std::string::npos) {
      out += replaceAll(s.substr(p, q - p), one, raw) + one;
      p = q + esc.size();
    }
    return out + replaceAll(s.substr(p), one, raw);
  };
  auto longEscape = [&](std::string v) {
    if (v.find_first_of("\r\n") == std::string::npos && v.find("\\r") == std::string::npos &&
        v.find("\\n") == std::string::npos)
      return v;
    v = replaceAll(v, "\\r", "\\\\r");
    v = replaceAll(v, "\\n", "\\\\n");
    v = replaceAll(v, "\r", "\\r");
    return replaceAll(v, "\n", "\\n");
  };
  auto longUnescape = [&](const std::string& stored) {
    if (stored.find("\\r") == std::string::npos && stored.find("\\n") == std::string::npos) return stored;
    std::string v = splitDecodeJoin(stored, "\\\\r", "\\r", "\r");
    return stored.find("\\\\n") != std::string::npos ? splitDecodeJoin(v, "\\\\n", "\\n", "\n")
                                                     : replaceAll(v, "\\n", "\n");
  };
  auto backslashBeforeBreak = [](const std::string& v) {
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i] != '\r' && v[i] != '\n') continue;
      size_t p = i;
      while (p > 0 && v[p - 1] == ' ') --p;
      if (p > 0 && v[p - 1] == '\\') return true;
    }
    return false;
  };
  const char alphabet[] = {'\\', '\\', 'r', 'n', '\r', '\n', ' ', 'a'};
  uint32_t seed = 7;
  int compared = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string v;
    const int len = static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 9;
    for (int k = 0; k < len; ++k) v.push_back(alphabet[((seed = seed * 1103515245u + 12345u) >> 16) % 8]);
    const std::string stored = TDocINI::EscapeValue(v);
    ASSERT_EQ(TDocINI::UnescapeValue(stored), v) << testing::PrintToString(v);
    if (backslashBeforeBreak(v)) continue;
    ++compared;
    ASSERT_EQ(stored, longEscape(v)) << testing::PrintToString(v);
    ASSERT_EQ(TDocINI::UnescapeValue(longEscape(v)), longUnescape(longEscape(v))) << testing::PrintToString(v);
    ASSERT_EQ(longUnescape(longEscape(v)), v) << testing::PrintToString(v);
  }
  EXPECT_GT(compared, 10000);
}

TEST(DocINI, StringArrays) {
  TDocINI d;
  d.WriteStringArray2D("s", "t", {{"a", "b"}, {}, {"c"}});
  EXPECT_EQ(d.SaveToString(), "[s]\nt|0|0=a\nt|0|1=b\nt|2|0=c\n");
  TStrArray2D rows;
  EXPECT_TRUE(d.TryReadStringArray2D("s", "t", rows));
  EXPECT_EQ(rows, (TStrArray2D{{"a", "b"}}));  // row 1 missing: row 2 not reached
  d.WriteStringArray2D("s", "t", {{"x"}});
  EXPECT_EQ(d.SaveToString(), "[s]\nt|0|0=x\n");
  EXPECT_FALSE(d.TryReadStringArray2D("s", "u", rows));
  EXPECT_TRUE(rows.empty());
}

TEST(DocINI, DeletingKeepsLinesAndRenumbersLists) {
  TDocINI d;
  // Every comment keeps following the key it followed; the lines after a
  // deleted key stay where they stood.
  d.LoadFromString("[s]\n#head\na=1\n#after a\nb=2\n#after b\nc=3\n#after c\n[t]\nx=1\n#after x\n");
  EXPECT_TRUE(d.DeleteKey("s", "a"));
  EXPECT_FALSE(d.DeleteKey("s", "a"));
  EXPECT_FALSE(d.DeleteKey("u", "a"));
  EXPECT_EQ(d.SaveToString(), "[s]\n#head\n#after a\nb=2\n#after b\nc=3\n#after c\n[t]\nx=1\n#after x\n");
  EXPECT_TRUE(d.DeleteKey("s", "c"));
  EXPECT_EQ(d.SaveToString(), "[s]\n#head\n#after a\nb=2\n#after b\n#after c\n[t]\nx=1\n#after x\n");
  TDocINI k;
  k.LoadFromString("[s]\nl|0=a\n#after l0\nn=1\n#after n\nl|1=b\n#after l1\no=2\n#after o\n");
  EXPECT_TRUE(k.DeleteKeysStartingWith("s", "l|"));
  EXPECT_EQ(k.SaveToString(), "[s]\n#after l0\nn=1\n#after n\n#after l1\no=2\n#after o\n");

  TDocINI l;
  l.LoadFromString("[s]\nl|0=a\nl|1=b\nl|2=c\nm|5=x\ng|0|1=cell\n");
  EXPECT_TRUE(l.DeleteKey("s", "l|1"));
  EXPECT_EQ(l.SaveToString(), "[s]\nl|0=a\nl|1=c\nm|0=x\ng|0|1=cell\n");
  EXPECT_TRUE(l.DeleteKeysStartingWith("s", "l"));
  EXPECT_EQ(l.SaveToString(), "[s]\nm|0=x\ng|0|1=cell\n");
  EXPECT_FALSE(l.DeleteKeysStartingWith("none", "l"));
}

TEST(DocINI, SectionGroups) {
  TDocINI d;
  d.AddSection("col|1", false);
  d.AddSection("col|2", false);
  d.AddSection("col|1", true);
  ASSERT_EQ(d.IndexOfSectionGroup("col"), 0);
  EXPECT_EQ(d.SectionGroups()[0].SectionIndexes, (TIntArray{0, 1}));
  EXPECT_EQ(d.IndexOfSectionGroup("x"), -1);
}

TEST(DocINI, Files) {
  const fs::path dir = TempDir("files");
  const std::string nested = (dir / "a" / "b" / "c.ini").string();
  TDocINI d;
  d.WriteString("s", "k", "\xC3\xA4");
  ASSERT_TRUE(d.SaveToFile(nested));
  EXPECT_EQ(ReadAll(nested), "[s]\nk=\xC3\xA4\n");

  TDocINI empty;
  ASSERT_TRUE(empty.SaveToFile((dir / "empty.ini").string()));
  EXPECT_EQ(fs::file_size(dir / "empty.ini"), 0u);
  TDocINI e2;
  EXPECT_FALSE(e2.LoadFromFile((dir / "empty.ini").string()));
  EXPECT_FALSE(e2.LoadFromFile((dir / "missing.ini").string()));
  EXPECT_FALSE(e2.LoadFromFile(dir.string()));

  // A byte-order mark is skipped; no code-page detection.
  std::ofstream((dir / "bom.ini").string(), std::ios::binary) << "\xEF\xBB\xBF[s]\nk=\xE4\n";
  auto b = TDocINI::CreateFromFile((dir / "bom.ini").string());
  EXPECT_EQ(b->ReadString("s", "k", ""), "\xE4");

  // A folder that cannot be made: false and nothing written.
  std::ofstream((dir / "plain").string()) << "x";
  EXPECT_FALSE(d.SaveToFile((dir / "plain" / "x.ini").string()));
  fs::remove_all(dir);
}

// Any file that exists is read: a pipe whose writer sends a settings text
// (it used to be refused as a file that does not exist), and a device. The
// load does not wait for a writer (the odd-files case gives it a pipe that
// nobody writes to); it reads a writer that is there to its end.
TEST(DocINI, PipesAndDevicesAreRead) {
  const fs::path dir = TempDir("fifo");
  const std::string fifo = (dir / "settings.ini").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> loaded{false};
  std::atomic<bool> written{false};
  // The writer is there before the load: it opens the pipe for reading and
  // writing (which waits for no reader) and sends the text; once the load
  // has taken every byte (at most 30 s) it closes the pipe, the end of the
  // text.
  const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  const std::string text = "\xEF\xBB\xBF[s]\nk=v\xC3\xA4\n";
  written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  std::thread writer([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int left = 1;
    while (left > 0 && !loaded && std::chrono::steady_clock::now() < end) {
      if (::ioctl(fd, FIONREAD, &left) != 0) break;
      if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
  });
  TDocINI d;
  const bool ok = d.LoadFromFile(fifo);
  loaded = true;
  writer.join();
  EXPECT_TRUE(written);
  EXPECT_TRUE(ok) << d.LoadError();
  EXPECT_EQ(d.ReadString("s", "k", "-"), "v\xC3\xA4");
  // A device is read too: /dev/null is an empty file.
  TDocINI n;
  EXPECT_FALSE(n.LoadFromFile("/dev/null"));
  EXPECT_NE(n.LoadError().find("empty"), std::string::npos) << n.LoadError();
  fs::remove_all(dir);
}

// A settings file over the size limit is not loaded in part: the load fails
// and says why, and the document stays empty.
TEST(DocINI, FileOverTheLimitFailsAsAWhole) {
  const fs::path dir = TempDir("limit");
  const fs::path file = dir / "big.vxs";
  {
    std::ofstream f(file, std::ios::binary);
    f << "[a]\nk=1\n#";
    // A sparse stretch of zero bytes up to 257 MiB, inside a comment line.
    f.seekp((int64_t{257} << 20) - 12);
    f << "\n[z]\nlast=1\n";
  }
  ASSERT_GT(static_cast<int64_t>(fs::file_size(file)), TDocINI::MaxFileBytes);
  TDocINI d;
  EXPECT_FALSE(d.LoadFromFile(file.string()));
  EXPECT_NE(d.LoadError().find("larger than 256 MiB"), std::string::npos) << d.LoadError();
  EXPECT_TRUE(d.Sections().empty());
  bool last = true;
  EXPECT_FALSE(d.TryReadBool("z", "last", last));
  EXPECT_TRUE(TDocINI::CreateFromFile(file.string())->Sections().empty());
  // The same file within the limit loads whole, and the reason is cleared.
  fs::resize_file(file, 64);
  std::ofstream(file, std::ios::binary | std::ios::app) << "\n[z]\nlast=1\n";
  EXPECT_TRUE(d.LoadFromFile(file.string()));
  EXPECT_EQ(d.LoadError(), "");
  EXPECT_EQ(d.ReadString("z", "last", ""), "1");
  fs::remove_all(dir);
}

TEST(DocINI, DamagedInputLoadsWhatItCan) {
  std::string junk = "[ok]\nk=v\n";
  junk += std::string(1 << 20, 'x');  // a huge line
  junk += "\n";
  for (int i = 0; i < 256; ++i) junk.push_back(static_cast<char>(i));
  junk += "\n[later]\nq=1\n";
  TDocINI d;
  EXPECT_TRUE(d.LoadFromString(junk));
  EXPECT_EQ(d.ReadString("ok", "k", ""), "v");
  EXPECT_EQ(d.ReadString("later", "q", ""), "1");
  TDocINI none;
  EXPECT_TRUE(none.LoadFromString("k=v\nno sections at all\n"));
  EXPECT_TRUE(none.Sections().empty());
}

// python3's configparser (raw values, case kept, "=" only, "#" comments)
// reads our file to the same sections, keys and values.
TEST(DocINI, ConfigParserReadsOurFiles) {
  if (std::system("/usr/bin/python3 -c 'import configparser' >/dev/null 2>&1") != 0) GTEST_FAIL() << "python3 configparser missing";
  const fs::path dir = TempDir("configparser");
  TDocINI d;
  d.WriteString("general", "font", "DejaVu Sans Mono");
  d.WriteString("general", "CamelKey", "MixedCase");
  d.WriteString("creator", "readabilityrules", "A|E>B|C\nC>D");
  d.WriteString("creator", "latex", "a \\\\\nb");
  d.WriteString("creator", "path", "C:\\dir\\x");
  d.WriteString("creator", "percent", "50% of [x] = y; #no comment");
  d.WriteString("\xC3\xBCnicode", "k\xC3\xA9y", "v\xE2\x82\xAC");
  d.WriteString("empty", "e", "");
  d.WriteStringArray2D("list", "rows", {{"a", "b"}, {"c"}});
  const fs::path file = dir / "ours.ini";
  ASSERT_TRUE(d.SaveToFile(file.string()));
  const fs::path script = dir / "dump.py";
  std::ofstream(script) << "import configparser, sys\n"
                           "p = configparser.RawConfigParser(delimiters=('=',), comment_prefixes=('#',),\n"
                           "    inline_comment_prefixes=None, strict=True, interpolation=None,\n"
                           "    default_section='\\x00')\n"
                           "p.optionxform = str\n"
                           "p.read(sys.argv[1], encoding='utf-8')\n"
                           "with open(sys.argv[2], 'w', encoding='utf-8', newline='') as f:\n"
                           "    for s in p.sections():\n"
                           "        for k, v in p.items(s):\n"
                           "            f.write(s + '\\x1f' + k + '\\x1f' + v + '\\x1e')\n";
  const fs::path out = dir / "dump.txt";
  const std::string cmd = "/usr/bin/python3 " + script.string() + " " + file.string() + " " + out.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string expected;
  for (const auto& s : d.Sections())
    for (const auto& e : s.Entries) expected += s.Name + "\x1f" + e.Key + "\x1f" + e.Value + "\x1e";
  EXPECT_EQ(ReadAll(out), expected);
  fs::remove_all(dir);
}

// Sections, keys and values with characters of two, three and four bytes and
// a no-break space, beside brackets, the equals sign, escaped line breaks and
// backslashes: read, written and read again, each as with an ASCII letter in
// its place.
TEST(DocINI, ByteCutTableCharactersReadAsLettersDo) {
  const std::string text = "[q]\nq=q\nqq = q q \n[qq q]\nk=q\\nq\\\\nq\nq\\=q\n[q]]\nx=[q]\n";
  const struct {
    const char* Section;
    const char* Key;
  } reads[] = {{"q", "q"}, {"q", "qq"}, {"qq q", "k"}, {"qq q", "q\\"}, {"q]", "x"}, {"q", "none"}};
  TDocINI ascii;
  ASSERT_TRUE(ascii.LoadFromString(text));
  const char* kChars[] = {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"};
  for (const std::string X : kChars) {
    SCOPED_TRACE(X);
    auto q = [&](const std::string& s) { return StrReplace(s, "q", X); };
    TDocINI ini;
    ASSERT_TRUE(ini.LoadFromString(q(text)));
    for (const auto& r : reads)
      EXPECT_EQ(ini.ReadString(q(r.Section), q(r.Key), "-"), q(ascii.ReadString(r.Section, r.Key, "-")))
          << r.Section << " " << r.Key;
    ini.WriteString(X, X + X, X + "\n" + X + "\\");
    TDocINI again;
    ASSERT_TRUE(again.LoadFromString(ini.SaveToString()));
    EXPECT_EQ(again.ReadString(X, X + X, "-"), X + "\n" + X + "\\");
    EXPECT_EQ(again.ReadString(q("qq q"), "k", "-"), q(ascii.ReadString("qq q", "k", "-")));
  }
}
