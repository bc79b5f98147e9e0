// ZIP packaging: entry names and order, the stored first entry, refusing to
// overwrite, and bounded extraction; python's zipfile checks our archives.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <map>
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
  // A folder under the target's name is no archive to keep: the packer
  // cannot create the archive there, and its error passes.
  std::filesystem::create_directory(d / "folder.ods");
  TZipperFilelist onFolder({base + "/content.xml"}, d / "folder.ods");
  EXPECT_THROW(onFolder.ZipFiles(), EZipError);
  EXPECT_TRUE(std::filesystem::is_directory(d / "folder.ods"));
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
  const TStrArray names = ZipEntryNames(d / "n.zip");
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

namespace {

// The length of AData deflated as the packer deflates an entry: a raw
// deflate stream at its default level (the best compression), the largest
// memory level and window.
size_t DeflatedSize(const std::string& AData) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, static_cast<uLong>(AData.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.data()));
  z.avail_in = static_cast<uInt>(AData.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  const size_t n = z.total_out;
  deflateEnd(&z);
  return n;
}

}  // namespace

// The edge of "would not be smaller": 20,000 random bytes followed by a run
// of zeros deflate to more, exactly as many or fewer bytes than they hold,
// depending on the run's length, which zlib finds here. An entry whose
// deflated form is as long as its data is stored, as is one a byte longer;
// one a byte shorter is deflated, to the very length zlib gives (so the
// packer deflates as zlib does here). The entries are larger than the block
// that libzip reads first (8 KiB), below which it stores such an entry
// itself: the decision is the wrapper's.
TEST(ZipperFilelist, AnEntryThatDeflatesToItsOwnLengthIsStored) {
  std::mt19937 gen(121);
  std::string noise(20000, '\0');
  for (char& c : noise) c = static_cast<char>(gen() & 0xFF);
  std::map<int, std::string> found;  // deflated length minus data length -> data
  for (size_t run = 0; run < 4000 && found.size() < 3; ++run) {
    const std::string data = noise + std::string(run, '\0');
    const int diff = static_cast<int>(DeflatedSize(data)) - static_cast<int>(data.size());
    if (diff >= -1 && diff <= 1) found.emplace(diff, data);
  }
  ASSERT_EQ(found.size(), 3u) << "no run length gives a deflated form one byte longer, as long, and one shorter";

  TempDir d;
  const std::string base = d / "E";
  WriteFile(base + "/longer", found[1]);
  WriteFile(base + "/same", found[0]);
  WriteFile(base + "/shorter", found[-1]);
  TZipperFilelist z({base + "/longer", base + "/same", base + "/shorter"}, d / "edge.zip");
  ASSERT_TRUE(z.ZipFiles());

  int status = 0;
  const std::string out = RunPython(d, R"(
import os, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
for i in z.infolist():
    with open(os.path.join(sys.argv[2], i.filename), "rb") as f:
        same = z.read(i.filename) == f.read()
    print(i.filename, i.compress_type, i.file_size, i.compress_size, same)
)", Quote(d / "edge.zip") + " " + Quote(base), status);
  ASSERT_EQ(status, 0) << out;
  auto line = [](const char* AName, int AMethod, size_t ASize, size_t AStored) {
    return std::string(AName) + " " + std::to_string(AMethod) + " " + std::to_string(ASize) + " " +
           std::to_string(AStored) + " True\n";
  };
  EXPECT_EQ(out, line("longer", 0, found[1].size(), found[1].size()) +
                     line("same", 0, found[0].size(), found[0].size()) +
                     line("shorter", 8, found[-1].size(), found[-1].size() - 1));
}
