// ZIP packaging: entry names and order, the stored first entry, refusing to
// overwrite, and bounded extraction; python's zipfile checks our archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "QNKZIPObjects.h"
#include "test_zip_helpers.h"

using namespace docs_test;

namespace {

const char* const kListScript = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
if bad is not None:
    print("BAD", bad); sys.exit(1)
for i in z.infolist():
    print(i.filename, i.compress_type, i.file_size)
)";

}  // namespace

TEST(ZipperFilelist, PacksInOrderWithStoredFirstEntry) {
  TempDir d;
  const std::string base = d / "T";
  WriteFile(base + "/mimetype", "application/vnd.oasis.opendocument.spreadsheet");
  WriteFile(base + "/content.xml", std::string(5000, 'x'));
  WriteFile(base + "/META-INF/manifest.xml", "<m>" + std::string(3000, 'y') + "</m>");
  TStrArray files{base + "/mimetype", base + "/content.xml", base + "/missing.xml", base + "/META-INF/manifest.xml"};
  TZipperFilelist z(files, d / "out.ods");
  EXPECT_EQ(z.BaseFolder, base + "/");
  z.SetBaseFolder(base);  // adds the "/" once
  EXPECT_EQ(z.BaseFolder, base + "/");
  z.SetBaseFolder(base + "/");
  EXPECT_EQ(z.BaseFolder, base + "/");
  z.StoreFirstEntryUncompressed = true;
  ASSERT_TRUE(z.ZipFiles());

  int status = 0;
  const std::string out = RunPython(d, kListScript, Quote(d / "out.ods"), status);
  EXPECT_EQ(status, 0) << out;
  // mimetype stored (0), the rest deflated (8); the missing file left out.
  EXPECT_EQ(out,
            "mimetype 0 46\n"
            "content.xml 8 5000\n"
            "META-INF/manifest.xml 8 3007\n");
  // The stored mimetype must begin at byte 30 + 8 so ODF readers find it.
  EXPECT_EQ(ReadFile(d / "out.ods").substr(30, 8), "mimetype");

  // An existing target is never overwritten.
  const std::string before = ReadFile(d / "out.ods");
  TZipperFilelist again({base + "/content.xml"}, d / "out.ods");
  EXPECT_FALSE(again.ZipFiles());
  EXPECT_EQ(ReadFile(d / "out.ods"), before);
}

TEST(ZipperFilelist, EntryNamesAgainstBaseFolder) {
  TempDir d;
  WriteFile(d / "a/x.txt", "1");
  WriteFile(d / "b/a/y.txt", "2");
  TZipperFilelist z({d / "a/x.txt", d / "b/a/y.txt"}, d / "n.zip");
  z.SetBaseFolder(d / "a");
  ASSERT_TRUE(z.ZipFiles());
  TZipFileExtractor ex(d / "n.zip");
  // The second file does not begin with the base folder: it keeps its full
  // name (minus a leading "/", which a ZIP entry name cannot carry).
  const TStrArray names = ex.GetEntryNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "x.txt");
  EXPECT_NE(names[1].find("b/a/y.txt"), std::string::npos);
  EXPECT_EQ(ex.GetFileContent("x.txt"), "1");
}

TEST(ZipFileExtractor, ReadsEntriesWhole) {
  TempDir d;
  int status = 0;
  // Duplicate names, differing case, an empty entry and a large entry.
  const std::string out = RunPython(d, R"(
import sys, zipfile, warnings
warnings.simplefilter("ignore")
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Doc.xml", "first")
    z.writestr("empty", "")
    z.writestr("big.bin", bytes(range(256)) * 40)
    z.writestr("doc.XML", "second")
)", Quote(d / "t.zip"), status);
  ASSERT_EQ(status, 0) << out;
  TZipFileExtractor ex(d / "t.zip");
  EXPECT_EQ(ex.GetFileContent("doc.xml"), "second");  // case-insensitive, last wins
  EXPECT_EQ(ex.GetFileContent("empty"), "");
  EXPECT_EQ(ex.GetFileContent("nothere"), "");
  std::string big;
  for (int i = 0; i < 40; ++i)
    for (int b = 0; b < 256; ++b) big += static_cast<char>(b);
  EXPECT_EQ(ex.GetFileContent("big.bin"), big);
}

TEST(ZipFileExtractor, RefusesBombsAndNonArchives) {
  TempDir d;
  int status = 0;
  // 64 MiB of zeros deflate to about 64 KiB.
  const std::string out = RunPython(d, R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("bomb", bytes(64 * 1024 * 1024))
)", Quote(d / "bomb.zip"), status);
  ASSERT_EQ(status, 0) << out;
  TZipFileExtractor ex(d / "bomb.zip");
  ex.MaxEntrySize = 1024 * 1024;
  EXPECT_THROW(ex.GetFileContent("bomb"), EZipError);

  WriteFile(d / "not.zip", "this is not a zip archive at all");
  TZipFileExtractor bad(d / "not.zip");
  EXPECT_THROW(bad.GetFileContent("x"), EZipError);
  TZipFileExtractor missing(d / "missing.zip");
  EXPECT_THROW(missing.GetFileContent("x"), EZipError);
}

// An entry whose deflated form would be no smaller than its data is stored;
// python's zipfile reads each entry's method and sizes and the data back.
TEST(ZipperFilelist, EntriesThatDoNotShrinkAreStored) {
  TempDir d;
  const std::string base = d / "P";
  std::mt19937 gen(50);
  std::string noise(20000, '\0');
  for (char& c : noise) c = static_cast<char>(gen() & 0xFF);
  WriteFile(base + "/noise.bin", noise);
  WriteFile(base + "/text.xml", "<t>" + std::string(5000, 'x') + "</t>");
  WriteFile(base + "/abc", "abc");
  WriteFile(base + "/empty", "");
  WriteFile(base + "/sub/more.xml", "<m>" + std::string(3000, 'y') + "</m>");
  TZipperFilelist z({base + "/noise.bin", base + "/text.xml", base + "/abc", base + "/empty", base + "/sub/more.xml"},
                    d / "out.zip");
  ASSERT_TRUE(z.ZipFiles());

  int status = 0;
  const std::string out = RunPython(d, R"(
import os, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
if z.testzip() is not None:
    sys.exit("damaged entry")
for i in z.infolist():
    with open(os.path.join(sys.argv[2], i.filename), "rb") as f:
        same = z.read(i.filename) == f.read()
    print(i.filename, i.compress_type, i.file_size, "smaller" if i.compress_size < i.file_size else "not-smaller", same)
)", Quote(d / "out.zip") + " " + Quote(base), status);
  ASSERT_EQ(status, 0) << out;
  // Stored (0) entries keep their size; deflated (8) ones shrank; all read
  // back, in list order.
  EXPECT_EQ(out,
            "noise.bin 0 20000 not-smaller True\n"
            "text.xml 8 5007 smaller True\n"
            "abc 0 3 not-smaller True\n"
            "empty 0 0 not-smaller True\n"
            "sub/more.xml 8 3007 smaller True\n");
  // Our own reader reads the stored entry back too.
  TZipFileExtractor ex(d / "out.zip");
  EXPECT_EQ(ex.GetFileContent("noise.bin"), noise);
  // Written a second time, the archive keeps the permissions a new file gets.
  TZipperFilelist plain({base + "/text.xml"}, d / "plain.zip");
  ASSERT_TRUE(plain.ZipFiles());
  EXPECT_EQ(std::filesystem::status(d / "out.zip").permissions(),
            std::filesystem::status(d / "plain.zip").permissions());
}
