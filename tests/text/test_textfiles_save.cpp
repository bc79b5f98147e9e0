// Saving text files: bytes per code page, replacement of characters a page
// cannot hold, the safe replacement of the target, and round trips checked by
// our loader and by iconv / python3.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"
#include "test_textfiles_util.h"
#include "VxUnprivileged.h"

using namespace textfiles_test;

namespace {

const std::string kEuro = "\xE2\x82\xAC";
const std::string kSharpS = "\xC3\x9F";
const std::string kEAcute = "\xC3\xA9";
const std::string kEmoji = "\xF0\x9F\x98\x80";

TEST(TextFilesSave, BytesPerCodePage) {
  TScratchDir dir;
  const std::string f = dir.Path("out.txt");
  struct TCase {
    std::string Text;
    int CodePage;
    bool BOM;
    std::string Replacement;
    std::string Expected;
  };
  const std::string ng = NotGivenStr();
  const std::vector<TCase> cases = {
      {"abc", 65001, true, ng,
       "\xEF\xBB\xBF"
       "abc"},
      {"abc", 65002, false, ng, "abc"},
      {"abc", 1200, true, ng, Bytes({0xFF, 0xFE, 'a', 0, 'b', 0, 'c', 0})},
      {"abc", 1201, false, ng, Bytes({0, 'a', 0, 'b', 0, 'c'})},
      {"abc", 12001, true, ng, Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a', 0, 0, 0, 'b', 0, 0, 0, 'c'})},
      {"a" + kEmoji, 12000, true, ng, Bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0, 0x00, 0xF6, 0x01, 0})},
      {"a" + kEmoji, 1200, false, ng, Bytes({'a', 0, 0x3D, 0xD8, 0x00, 0xDE})},
      {"", 65001, true, ng, "\xEF\xBB\xBF"},
      {"", 65001, false, ng, ""},
      {kEAcute, 0, true, ng, "??"},
      {kEAcute, 0, false, "_", "_"},
      {kEuro, 1252, false, ng, "\x80"},
      {"a" + kSharpS + "b", 1251, false, ng, "ab"},  // no byte in a Windows page: left out
      {kSharpS, 1251, false, "?", "?"},
      {kSharpS + "x", 1251, false, "<>", "<>x"},
      {"\xC2\x81\xC2\x98", 1250, false, ng, "\x81\x98"},
      {"\xCE\xA2\xCF\x8F\xC2\xAA", 1253, false, ng, "\xD2\xFF\xAA"},
      {kEAcute + kEuro, 88591, false, ng, "\xE9?"},
      {kEAcute + kEuro, 88591, false, "E",
       "\xE9"
       "E"},
      {"\xE2\x94\x80", 437, false, ng, "\xC4"},
      {std::string("a\0b", 3), 12000, false, ng, Bytes({'a', 0, 0, 0, 0, 0, 0, 0, 'b', 0, 0, 0})},
      // A lone byte is the code point of its value.
      {"a\xC3", 12000, false, ng, Bytes({'a', 0, 0, 0, 0xC3, 0, 0, 0})},
      {"\xE9z", 12001, false, ng, Bytes({0, 0, 0, 0xE9, 0, 0, 0, 'z'})},
      {"a" + kEmoji, 65000, false, ng, "a?"},
      {"a" + kEmoji, 64999, true, ng, "a+2D3eAA"},
      {"abc", 65000, true, ng, "+/v8-abc"},
      {kEAcute, 65000, true, ng, "+/v8A6Q"},
      {"x" + kEAcute, 54936, true, ng, "x" + kEAcute},  // unknown to the writer: bytes as they are
      {"a\xFF"
       "b",
       1252, false, ng, "a\xFF" "b"},  // the lone byte as U+00FF, which the page holds
      {"x" + kEmoji + "\xE4\xB8\xAD" + "y", 1250, false, ng, "xy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.CodePage) + " " + c.Text);
    ASSERT_TRUE(SaveTextFile(c.Text, f, c.CodePage, c.BOM, false, c.Replacement));
    EXPECT_EQ(ReadRaw(f), c.Expected);
  }
}

TEST(TextFilesSave, AppendFoldersAndFailures) {
  TScratchDir dir;
  const std::string f = dir.Path("a.txt");
  ASSERT_TRUE(SaveTextFile("old", f, 65001, false, false));
  ASSERT_TRUE(SaveTextFile("new", f, 65001, true, true));
  EXPECT_EQ(ReadRaw(f), "old\xEF\xBB\xBFnew");  // the BOM lands where the append starts
  ASSERT_TRUE(SaveTextFile("x", f, 65001, false, false));
  EXPECT_EQ(ReadRaw(f), "x");
  // Appending to a file that does not exist creates it.
  ASSERT_TRUE(SaveTextFile("y", dir.Path("fresh.txt"), 65001, false, true));
  EXPECT_EQ(ReadRaw(dir.Path("fresh.txt")), "y");

  const std::string deep = dir.Path("one/two/three/d.txt");
  ASSERT_TRUE(SaveTextFile("deep", deep, 65001, false, false));
  EXPECT_EQ(ReadRaw(deep), "deep");

  // A folder below a plain file cannot be created: false and no file.
  const std::string blocked = dir.Path("a.txt/sub/b.txt");
  EXPECT_FALSE(SaveTextFile("z", blocked, 65001, false, false));
  EXPECT_FALSE(std::filesystem::exists(blocked));
  // A folder as target.
  EXPECT_FALSE(SaveTextFile("z", dir.Path("one"), 65001, false, false));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("one")));
  EXPECT_FALSE(SaveTextFile("z", "", 65001, false, false));
  // No temporary files are left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Root())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 3);  // a.txt, fresh.txt, one
}

// An append writes only the new bytes behind the old ones, into the file
// itself: a file of 100 MiB that is one hole (no block on disk) gets five
// lines, keeps its inode, its mode and its second name (a hard link), and
// still takes almost no space. Appending used to write the whole file anew
// for every line, which took the time and the free space of all of it. A
// failed append (a file-size limit, as a full disk) leaves the file as it
// was, without a part of the new bytes.
TEST(TextFilesSave, AppendWritesOnlyTheNewBytesInPlace) {
  TScratchDir dir;
  const std::string f = dir.Path("log.txt"), second = dir.Path("second-name.txt");
  constexpr off_t kSize = 100 << 20;
  {
    const int fd = ::open(f.c_str(), O_CREAT | O_WRONLY, 0640);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kSize), 0);
    ::close(fd);
  }
  ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
  ASSERT_EQ(::link(f.c_str(), second.c_str()), 0);
  struct stat before {};
  ASSERT_EQ(::stat(f.c_str(), &before), 0);
  std::string lines;
  for (int i = 1; i <= 5; ++i) {
    const std::string line = "line " + std::to_string(i) + " \xC3\xA4\n";
    ASSERT_TRUE(SaveTextFile(line, f, 65001, false, true)) << i;
    lines += line;
  }
  struct stat after {};
  ASSERT_EQ(::stat(f.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_size, kSize + static_cast<off_t>(lines.size()));
  EXPECT_LT(static_cast<int64_t>(after.st_blocks) * 512, 1 << 20) << "the old content was written again";
  const auto tail = [&](const std::string& AFile, size_t ACount) {
    std::ifstream in(AFile, std::ios::binary);
    in.seekg(-static_cast<std::streamoff>(ACount), std::ios::end);
    std::string t(ACount, '\0');
    in.read(t.data(), static_cast<std::streamsize>(ACount));
    return t;
  };
  EXPECT_EQ(tail(second, lines.size() + 1), std::string(1, '\0') + lines);

  // A file-size limit below the new end: the append fails with the system's
  // reason and the file keeps its size. The limit is set in a child.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = static_cast<rlim_t>(after.st_size) + 2;
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(90);
    ClearFileSaveError();
    if (SaveTextFile("a longer line than the limit allows\n", f, 65001, false, true)) ::_exit(91);
    ::_exit(LastFileSaveError() == EFBIG ? 0 : 92);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "90: no limit; 91: the append claimed success; 92: another reason";
  struct stat failed {};
  ASSERT_EQ(::stat(f.c_str(), &failed), 0);
  EXPECT_EQ(failed.st_size, after.st_size);
  EXPECT_EQ(tail(f, lines.size()), lines);
}

TEST(TextFilesSave, LongestFileNameIsSaved) {
  // The temporary file must not lengthen the name beyond what the folder allows.
  TScratchDir dir;
  const std::string f = dir.Path(std::string(255, 'n'));
  ASSERT_TRUE(SaveTextFile("long", f, 65001, false, false));
  EXPECT_EQ(ReadRaw(f), "long");
  ASSERT_TRUE(SaveTextFile("er", f, 65001, false, true));
  EXPECT_EQ(ReadRaw(f), "longer");
  EXPECT_FALSE(SaveTextFile("x", dir.Path(std::string(256, 'n')), 65001, false, false));
}

TEST(TextFilesSave, FailedSaveKeepsOldFileEvenForRoot) {
  // A regular file in a folder where no file can be created (also not by
  // root): the save fails, and the file keeps its content.
  const std::string f = "/proc/version";
  const std::string before = ReadRaw(f);
  if (before.empty()) GTEST_FAIL() << "no /proc";
  EXPECT_FALSE(SaveTextFile("replacement", f, 65001, false, false));
  EXPECT_FALSE(SaveTextFile("more", f, 65001, false, true));
  EXPECT_EQ(ReadRaw(f), before);
}

TEST(TextFilesSave, FailedSaveKeepsOldFile) {
  // Root writes into read-only folders, so the saves run in a child that is
  // an unprivileged user.
  TScratchDir dir;
  const std::string sub = dir.Path("ro");
  const std::string open = dir.Path("open");
  std::filesystem::create_directory(sub);
  std::filesystem::create_directory(open);
  const std::string f = sub + "/keep.txt";
  const std::string w = sub + "/writable.txt";
  ASSERT_TRUE(SaveTextFile("precious", f, 65001, false, false));
  ASSERT_TRUE(SaveTextFile("mine", w, 65001, false, false));
  // A file the user may not write, and one the user may write, in a folder
  // the user may not write to: no temporary file can be made beside them.
  // The first is refused with the system's reason and not touched; the
  // second is written in place.
  ::chmod(f.c_str(), 0444);
  ::chmod(w.c_str(), 0666);
  ::chmod(sub.c_str(), 0555);
  ::chmod(open.c_str(), 0777);
  VxOpenForOthers(dir.Root());
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              c.Expect(SaveTextFile("control", open + "/new.txt", 65001, false, false),
                       "a save into a writable folder works");
              ClearFileSaveError();
              c.Expect(!SaveTextFile("replacement", f, 65001, false, false), "the save of a read-only file fails");
              c.Expect(LastFileSaveError() == EACCES, "the failure says why (permission denied)");
              c.Expect(!SaveTextFile("more", f, 65001, false, true), "the append to a read-only file fails");
              // The writable file is written in place (it used to fail with
              // "Permission denied"), then appended to in place.
              c.Expect(SaveTextFile("mine, saved", w, 65001, false, false),
                       "the save of a writable file in a read-only folder works");
              c.Expect(SaveTextFile(" more", w, 65001, false, true),
                       "the append to a writable file in a read-only folder works");
            }),
            "");
  ::chmod(sub.c_str(), 0755);
  EXPECT_EQ(ReadRaw(open + "/new.txt"), "control");
  EXPECT_EQ(ReadRaw(f), "precious");
  EXPECT_EQ(ReadRaw(w), "mine, saved more");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(sub)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 2);  // no temporary file is left
}

TEST(TextFilesSave, KeepsModeAndSymlink) {
  TScratchDir dir;
  const std::string f = dir.Path("m.txt");
  ASSERT_TRUE(SaveTextFile("1", f, 65001, false, false));
  ::chmod(f.c_str(), 0640);
  ASSERT_TRUE(SaveTextFile("2", f, 65001, false, false));
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  const std::string link = dir.Path("link.txt");
  ASSERT_EQ(::symlink(f.c_str(), link.c_str()), 0);
  ASSERT_TRUE(SaveTextFile("3", link, 65001, false, false));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadRaw(f), "3");
  // A link whose file does not exist yet: the save makes that file and the
  // link stays (it used to be replaced by the new file); an append as well.
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append);
    const std::string named = dir.Path(append ? "named2.txt" : "named.txt");
    const std::string dangling = dir.Path(append ? "dangling2.txt" : "dangling.txt");
    ASSERT_EQ(::symlink(append ? "named2.txt" : "named.txt", dangling.c_str()), 0);
    ASSERT_TRUE(SaveTextFile("4", dangling, 65001, false, append));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(ReadRaw(named), "4");
  }
}

TEST(TextFilesSave, FindUnencodableChars) {
  TStrArray chars;
  const std::string aeoe = "a\xC3\xA4\xC3\xB6\xC3\xA4";  // aäöä
  EXPECT_FALSE(FindUnencodableChars(0, aeoe, chars, -1));
  EXPECT_EQ(chars, (TStrArray{"\xC3\xA4", "\xC3\xB6"}));
  EXPECT_FALSE(FindUnencodableChars(0, aeoe, chars, 1));
  EXPECT_EQ(chars, (TStrArray{"\xC3\xA4"}));
  // AMaxCount 0 only answers the question: false, and no entry.
  chars = {"stale"};
  EXPECT_FALSE(FindUnencodableChars(0, aeoe, chars, 0));
  EXPECT_TRUE(chars.empty());
  EXPECT_FALSE(FindUnencodableChars(1252, "ok " + kEmoji, chars, 0));
  EXPECT_TRUE(chars.empty());
  EXPECT_TRUE(FindUnencodableChars(0, "abc", chars, 0));
  EXPECT_TRUE(FindUnencodableChars(88591, aeoe, chars, -1));
  EXPECT_TRUE(chars.empty());
  EXPECT_TRUE(FindUnencodableChars(1200, kEmoji, chars, -1));
  EXPECT_FALSE(FindUnencodableChars(65000, "x" + kEmoji, chars, -1));
  EXPECT_EQ(chars, (TStrArray{kEmoji}));
  // Pages the check does not know: false with an empty list.
  for (int id : {2, 3, 5, 100, 54936, 64999, 7}) {
    chars = {"stale"};
    EXPECT_FALSE(FindUnencodableChars(id, "abc", chars, -1));
    EXPECT_TRUE(chars.empty());
  }
  // Table pages with their extra positions.
  struct TCase {
    int Id;
    std::string Char;
    bool Encodable;
  };
  const std::vector<TCase> cases = {
      {1250, "\xC2\x83", true},      {1250, "\xC2\x81", true},  {1250, "\xC2\x84", false},
      {1251, "\xC2\x98", true},      {1251, kSharpS, false},    {1252, "\xC2\x9D", true},
      {1252, kEuro, true},           {1253, "\xCE\xA2", true},  {1253, "\xCF\x8F", true},
      {1253, "\xC2\xAA", false},     {1253, "\xC2\x9F", true},  {437, "\xC2\x81", false},
      {437, "\xE2\x94\x80", true},   {88592, "\xC5\x91", true}, {88592, kEAcute, true},
      {88592, "\xC3\xA0", false},    {0, "\x7F", true},         {88591, "\xC3\xBF", true},
      {65000, "\xEF\xBF\xBF", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Id) + " " + c.Char);
    EXPECT_EQ(FindUnencodableChars(c.Id, "a" + c.Char, chars, -1), c.Encodable);
  }
  // A lone byte counts as the character of its value; the whole text is examined.
  EXPECT_TRUE(FindUnencodableChars(88591, "\xE9", chars, -1));
  EXPECT_FALSE(FindUnencodableChars(0, std::string("a\0", 2) + kEAcute, chars, -1));
}

TEST(TextFilesSave, CodePageIsUnicode) {
  for (int id : {1200, 1201, 12000, 12001, 65001, 65002}) {
    EXPECT_TRUE(CodePageIsUnicode(id, false));
    EXPECT_TRUE(CodePageIsUnicode(id, true));
  }
  EXPECT_TRUE(CodePageIsUnicode(65000, false));
  EXPECT_FALSE(CodePageIsUnicode(65000, true));
  for (int id : {0, 2, 437, 1252, 64999, 88591, 54936, -1}) EXPECT_FALSE(CodePageIsUnicode(id, false));
}

// A text each offered page can hold, chosen per page.
std::string SampleFor(int AId) {
  const std::string ascii = "Line one, \"quoted\" + plus ~ tilde\\\r\nLine two\ttab\n";
  switch (AId) {
    case 0:
      return ascii;
    case 88591:
      return ascii + "caf\xC3\xA9 \xC3\xBF \xC2\xA0\xC2\xBF";
    case 88592:
      return ascii + "\xC5\x91 \xC5\xB1 \xC4\x8D \xC5\x82";
    case 1250:
      return ascii + kEuro + " \xC5\x91 \xC4\x8D \xE2\x80\x9E";
    case 1251:
      return ascii + "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 " + kEuro;
    case 1252:
      return ascii + kEuro + " \xC5\x93 caf\xC3\xA9 \xE2\x84\xA2";
    case 1253:
      return ascii + "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 " + kEuro;
    case 437:
      return ascii + "\xE2\x94\x80\xE2\x95\x94 \xC3\xA9 \xCF\x80";
    case 65000:
      return ascii + kEAcute + " \xE4\xB8\xAD -x- +y+";
    // No emoji here: its low surrogate ends in a zero byte, which would hide
    // UTF-16 without BOM from the zero-byte statistics.
    default:
      return ascii + kEAcute + " \xE4\xB8\xAD " + kEuro;
  }
}

TEST(TextFilesSave, RoundTripsForEveryOfferedPage) {
  TScratchDir dir;
  TIntArray pages;
  GetSupportedCodePages(pages);
  const std::string f = dir.Path("rt.txt");
  for (int id : pages) {
    for (bool bom : {false, true}) {
      SCOPED_TRACE(std::to_string(id) + (bom ? " with BOM" : " without BOM"));
      const std::string text = SampleFor(id);
      ASSERT_TRUE(SaveTextFile(text, f, id, bom, false));
      std::string back;
      LoadTextFileInCodePage(back, f, id, 0, 0);
      EXPECT_EQ(back, text);
      // Detection finds the page where the bytes identify it.
      int expected = -1;
      switch (id) {
        case 0:
        case 88591:
        case 65001:
        case 1200:
        case 1201:
        case 12000:
        case 12001:
          expected = id;
          break;
        case 65000:
          if (bom) expected = 65000;
          break;
        default:
          break;
      }
      if (expected >= 0) {
        EXPECT_EQ(DetectFileCodePage(f, false, 0), expected);
        EXPECT_EQ(LoadTextFile(f), text);
      }
    }
  }
}

TEST(TextFilesSave, OutsideDecodersReadOurBytes) {
  TScratchDir dir;
  struct TPage {
    int Id;
    const char* Iconv;  // nullptr: python3 codec below
    const char* Python;
  };
  const TPage pages[] = {
      {0, "ASCII", nullptr},        {88591, "ISO-8859-1", nullptr}, {88592, "ISO-8859-2", nullptr},
      {1250, "CP1250", nullptr},    {1251, "CP1251", nullptr},      {1252, "CP1252", nullptr},
      {1253, "CP1253", nullptr},    {437, "CP437", nullptr},        {65001, "UTF-8", nullptr},
      {1200, "UTF-16LE", nullptr},  {1201, "UTF-16BE", nullptr},    {12000, "UTF-32LE", nullptr},
      {12001, "UTF-32BE", nullptr}, {65000, nullptr, "utf-7"},      {64999, nullptr, "utf-7"},
  };
  const std::string f = dir.Path("x.txt");
  for (const auto& p : pages) {
    SCOPED_TRACE(p.Id);
    const std::string text = SampleFor(p.Id);
    ASSERT_TRUE(SaveTextFile(text, f, p.Id, false, false));
    std::string decoded;
    if (p.Iconv != nullptr) {
      ASSERT_TRUE(IconvToUTF8(f, p.Iconv, decoded));
    } else {
      ASSERT_TRUE(PythonToUTF8(f, p.Python, decoded));
    }
    EXPECT_EQ(decoded, text);
  }
}

TEST(TextFilesSave, WindowsPagesLeaveOutWhatTheyCannotHoldAsPythonDoes) {
  // python3's codecs with errors="ignore" leave out a character the page has
  // no byte for; our writer must give the same bytes, and FindUnencodableChars
  // names exactly the characters left out.
  TScratchDir dir;
  const std::string in = dir.Path("in.txt"), f = dir.Path("out.txt");
  const std::string mixed = "A\xC3\xA9\xC3\x9F \xD0\x96\xCE\xA9 \xC5\x91\xC4\x8D " + kEuro + " \xE4\xB8\xAD" + kEmoji +
                            " \xE2\x80\x9E\xE2\x84\xA2 z";  // Latin, Cyrillic, Greek, CE, CJK, emoji
  struct TPage {
    int Id;
    const char* Codec;
  };
  for (const TPage& p : {TPage{1250, "cp1250"}, TPage{1251, "cp1251"}, TPage{1252, "cp1252"}, TPage{1253, "cp1253"}}) {
    SCOPED_TRACE(p.Codec);
    WriteRaw(in, mixed);
    std::string expected;
    ASSERT_TRUE(PythonFromUTF8(in, p.Codec, expected, "ignore"));
    ASSERT_TRUE(SaveTextFile(mixed, f, p.Id, false, false));
    EXPECT_EQ(ReadRaw(f), expected);
    EXPECT_LT(expected.size(), mixed.size());
    // Writing the text without the reported characters gives the same bytes.
    TStrArray chars;
    EXPECT_FALSE(FindUnencodableChars(p.Id, mixed, chars, -1));
    std::string kept = mixed;
    for (const std::string& c : chars)
      for (size_t at = kept.find(c); at != std::string::npos; at = kept.find(c)) kept.erase(at, c.size());
    std::string expectedKept;
    WriteRaw(in, kept);
    ASSERT_TRUE(PythonFromUTF8(in, p.Codec, expectedKept));  // strict: all of it fits now
    EXPECT_EQ(expectedKept, expected);
  }
}

TEST(TextFilesSave, LargeRoundTripAcrossReadChunks) {
  // Texts over several read chunks whose multi-byte units straddle chunk
  // edges at every alignment; each page decodes back to the same text.
  TScratchDir dir;
  std::string text;
  const char* pieces[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\r\n", "+", "-"};
  uint32_t x = 12345;
  while (text.size() < 2500000) {
    x = x * 1103515245u + 12345u;
    text += pieces[(x >> 16) % 7];
  }
  const std::string f = dir.Path("big.txt");
  for (int id : {1200, 1201, 12000, 12001, 64999, 65001}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(SaveTextFile(text, f, id, true, false));
    if (id != 64999) {
      EXPECT_EQ(LoadTextFile(f), text);  // 64999 is written without BOM
    }
    std::string back;
    LoadTextFileInCodePage(back, f, id, 0, 0);
    EXPECT_EQ(back, text);
  }
}

}  // namespace
