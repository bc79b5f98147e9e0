// The file list model on files made at test time by Debian's tools: text in
// several encodings (iconv) counted against wc, checksums against the
// coreutils sums and Python's zlib, attributes against stat, PDF documents
// against pdfinfo after exiftool wrote their metadata, image depth and
// resolution against identify, folder searches and folder statistics against
// find, list-file import with lists that list themselves, export, the adding
// filters, opening files through a recording stand-in opener, and automatic
// sorting after adding and after reading.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "FileListViewModel.h"
#include "filelist_test_util.h"
#include "../platform/VxUnprivileged.h"
#include "QNKAttributeInfo.h"
#include "QNKBasic.h"
#include "QNKFileFilterObjects.h"
#include "QNKNaturalSort.h"

namespace {

using fltest::Shell;
using fltest::TQueueCallAfter;

std::string Upper(std::string A) {
  for (auto& C : A) C = static_cast<char>(toupper(static_cast<unsigned char>(C)));
  return A;
}

// The first word of a tool's output (the sum before the file name).
std::string FirstWord(const std::string& AText) { return AText.substr(0, AText.find(' ')); }

class FileListReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char Tmpl[] = "/tmp/vx_flreaders_XXXXXX";
    Dir = mkdtemp(Tmpl);
    // One text, saved in several encodings: words separated by single blanks,
    // every line ending in LF, so that wc's counts and the list's agree.
    std::ofstream(Dir + "/src.txt") << "Grüße aus Köln und Zürich\nzweite Zeile mit Wörtern\nletzte\n";
    Shell("mkdir -p '" + Dir + "/text'");
    Shell("cp '" + Dir + "/src.txt' '" + Dir + "/text/utf8.txt'");
    Shell("iconv -f UTF-8 -t ISO-8859-1 '" + Dir + "/src.txt' > '" + Dir + "/text/latin1.txt'");
    Shell("iconv -f UTF-8 -t UTF-16 '" + Dir + "/src.txt' > '" + Dir + "/text/utf16.txt'");  // with BOM
    Shell("printf '\\357\\273\\277' > '" + Dir + "/text/utf8bom.txt' && cat '" + Dir + "/src.txt' >> '" + Dir +
          "/text/utf8bom.txt'");
    Shell("printf 'ab\\000cd' > '" + Dir + "/text/binary.dat'");
    // Sized files for checksums (listed large first, so the small-first order shows).
    Shell("mkdir -p '" + Dir + "/sums' && head -c 1500000 /dev/urandom > '" + Dir + "/sums/big.bin' && head -c 150000 /dev/urandom > '" +
          Dir + "/sums/mid.bin' && printf 'fifty bytes of data, more or less, for the test..' > '" + Dir +
          "/sums/small.bin'");
    // Documents: a three-page PDF with metadata written by exiftool.
    // Three pages written without a cross-reference table; qpdf rebuilds the
    // file (exit status 3: repaired with warnings).
    Shell("mkdir -p '" + Dir + "/docs'");
    std::ofstream(Dir + "/docs/raw.pdf")
        << "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >> endobj\n"
           "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >> endobj\n"
           "4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >> endobj\n"
           "5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >> endobj\n"
           "trailer << /Root 1 0 R /Size 6 >>\n%%EOF\n";
    Shell("cd '" + Dir + "/docs' && { qpdf raw.pdf three.pdf 2>/dev/null; test -s three.pdf; } && rm raw.pdf && "
          "exiftool -q -overwrite_original -Author='Ada Lovelace' -Title='Notes on the Engine' three.pdf");
    // Images with depth and resolution.
    Shell("mkdir -p '" + Dir + "/img' && convert -size 300x150 xc:red -units PixelsPerInch -density 300 -depth 8 'PNG24:" + Dir +
          "/img/dpi300.png' && convert -size 40x40 xc:white -units PixelsPerCentimeter -density 50 -type Bilevel '" + Dir +
          "/img/mono.png'");
    // A folder tree for the search and the folder statistics.
    Shell("mkdir -p '" + Dir + "/tree/a/b/c' '" + Dir + "/tree/d' && printf 12345 > '" + Dir +
          "/tree/one.txt' && printf 1234567 > '" + Dir + "/tree/two.dat' && printf xx > '" + Dir +
          "/tree/a/three.txt' && printf yyy > '" + Dir + "/tree/a/b/four.txt' && printf z > '" + Dir +
          "/tree/a/b/c/five.log' && printf h > '" + Dir + "/tree/.hidden.txt' && printf q > '" + Dir +
          "/tree/d/six.txt'");
  }
  static void TearDownTestSuite() { Shell("rm -rf '" + Dir + "'"); }
  static std::string P(const std::string& AName) { return Dir + "/" + AName; }
  static std::string Dir;
};
std::string FileListReaders::Dir;

int32_t IndexOf(const TFileListViewModel& AM, const std::string& APath) {
  for (int32_t I = 0; I < AM.ItemCount(); ++I)
    if (AM.Items()[I].FilePath == APath) return I;
  return -1;
}

// ---------------------------------------------------------------- text

TEST_F(FileListReaders, TextInfoOfEveryEncodingMatchesWc) {
  for (bool Threads : {true, false}) {
    TQueueCallAfter Q;
    TFileListViewModel M(&Q);
    M.UseThreads = Threads;
    M.ReadOutTextInfo = true;
    bool Done = false;
    M.OnReadingOutDone = [&] { Done = true; };
    M.AddFile(P("text"), true);  // a folder: its files are searched and added
    ASSERT_EQ(M.ItemCount(), 5);
    if (Threads) {
      ASSERT_TRUE(Q.DrainUntil([&] { return Done; }));
    }
    // wc on the UTF-8 original: lines end in LF, so the list counts the empty
    // line after the last break; words and characters are the same.
    const std::string Src = P("src.txt");
    int32_t WcLines = std::stoi(Shell("wc -l < '" + Src + "'"));
    int32_t WcWords = std::stoi(Shell("wc -w < '" + Src + "'"));
    int32_t WcChars = std::stoi(Shell("LC_ALL=C.UTF-8 wc -m < '" + Src + "'"));
    struct TCase {
      const char* Name;
      const char* Encoding;
      const char* BOM;
    };
    const TCase Cases[] = {{"utf8.txt", "UTF-8", "No"},
                           {"utf8bom.txt", "UTF-8", "Yes"},
                           {"latin1.txt", nullptr, "No"},
                           {"utf16.txt", "UTF-16LE", "Yes"}};
    for (const auto& C : Cases) {
      int32_t I = IndexOf(M, P(std::string("text/") + C.Name));
      ASSERT_GE(I, 0) << C.Name;
      EXPECT_EQ(M.GetRowCellText(I, flvColTextLineCount), std::to_string(WcLines + 1)) << C.Name;
      EXPECT_EQ(M.GetRowCellText(I, flvColTextWordCount), std::to_string(WcWords)) << C.Name;
      EXPECT_EQ(M.GetRowCellText(I, flvColTextCharCount), std::to_string(WcChars)) << C.Name;
      EXPECT_EQ(M.GetRowCellText(I, flvColTextLineBreakType), "LF") << C.Name;
      EXPECT_EQ(M.GetRowCellText(I, flvColTextBOM), C.BOM) << C.Name;
      if (C.Encoding) {
        EXPECT_EQ(M.GetRowCellText(I, flvColTextEncoding), C.Encoding) << C.Name;
      } else {
        // A single-byte code page, whichever Western one the detection names.
        std::string E = M.GetRowCellText(I, flvColTextEncoding);
        EXPECT_TRUE(E.find("1252") != std::string::npos || E.find("8859") != std::string::npos) << E;
      }
      EXPECT_EQ(M.GetRowCellText(I, flvColTextEncodingWithBOM),
                std::string(M.GetRowCellText(I, flvColTextEncoding)) + (std::string(C.BOM) == "Yes" ? " BOM" : ""));
      // The first characters: white space collapsed, the mark not included.
      const std::string Start = "Grüße aus Köln und Zürich zweite";
      EXPECT_EQ(M.GetRowCellText(I, flvColTextFirstChars).substr(0, Start.size()), Start) << C.Name;
    }
    M.FormatInfo.TextFirstCharsCount = 5;
    EXPECT_EQ(M.GetRowCellText(IndexOf(M, P("text/utf16.txt")), flvColTextFirstChars), "Grüße");
    int32_t B = IndexOf(M, P("text/binary.dat"));
    EXPECT_EQ(M.GetRowCellText(B, flvColTextEncoding), "BINARY");
    EXPECT_EQ(M.GetRowCellText(B, flvColTextLineBreakType), "BINARY");
    EXPECT_EQ(M.GetRowCellText(B, flvColTextCharCount), "0");
    // Sorting by characters puts the binary file (0) first, by encoding too.
    M.SortAscending(flvColTextCharCount, 0);
    EXPECT_EQ(M.Items()[0].FilePath, P("text/binary.dat"));
  }
}

TEST_F(FileListReaders, ItemsWithoutRecordsShowTheRowDefaults) {
  TFileListViewModel M;
  M.AddFile(P("src.txt"), true);
  struct TCase {
    TFileListViewColumnType Type;
    const char* Row;
    const char* Single;
  };
  const TCase Cases[] = {{flvColTextEncoding, "BINARY", "?"}, {flvColTextBOM, "0", "?"},
                         {flvColTextLineBreakType, "UNKNOWN", "?"}, {flvColTextLineCount, "0", "?"},
                         {flvColTextFirstChars, " ", "?"}, {flvColImageWidth, " ", "?"},
                         {flvColAudioArtist, " ", ""}, {flvColVolumeName, " ", ""},
                         {flvColDateModified, " ", "?"}, {flvColCheckSumMD5, " ", "?"},
                         {flvColFileCountAll, " ", "?"}, {flvColCombinedDuration, " ", "?"},
                         {flvColCustomDynamicContent, "?", "?"}};
  for (const auto& C : Cases) {
    EXPECT_EQ(M.GetRowCellText(0, C.Type), C.Row) << C.Type;
    EXPECT_EQ(M.GetCellText(0, C.Type), C.Single) << C.Type;
  }
  // A dynamic column asks the host; a handler that leaves the text gives "".
  M.OnFetchDynamicColumnContent = [](int32_t AIndex, int32_t AFetchID, const std::string& AFileName, int32_t&,
                                     std::string& AContent) {
    if (AFetchID == 7) AContent = std::to_string(AIndex) + ":" + AFileName.substr(AFileName.rfind('/') + 1);
  };
  EXPECT_EQ(M.GetRowCellText(0, flvColCustomDynamicContent, 7), "0:src.txt");
  EXPECT_EQ(M.GetRowCellText(0, flvColCustomDynamicContent, 8), "");
}

// ---------------------------------------------------------------- checksums

TEST_F(FileListReaders, CheckSumsMatchTheCoreutilsAndAreComputedOnce) {
  TQueueCallAfter Q;
  TFileListViewModel M(&Q);
  M.ReadOutCheckSums = true;
  M.SetShownColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_256});
  bool Done = false;
  M.OnReadingOutDone = [&] { Done = true; };
  std::vector<std::pair<int32_t, int32_t>> Progress;
  M.OnReadingOutStatus = [&](int32_t ACur, int32_t ACount, const std::vector<TFileListViewReadingOutStatusInfoRec>& ARecs) {
    Progress.emplace_back(ACur, ACount);
    EXPECT_EQ(ARecs.size(), 1u);
    EXPECT_EQ(ARecs[0].Caption, "Check Sums");
  };
  M.AddFiles({P("sums/big.bin"), P("sums/mid.bin"), P("sums/small.bin")}, true);
  ASSERT_TRUE(Q.DrainUntil([&] { return Done; }));
  ASSERT_FALSE(Progress.empty());
  EXPECT_EQ(Progress.back(), std::make_pair(3, 3));
  // The records were made small files first.
  EXPECT_EQ(M.Items()[2].CheckSumInfoIndex, 0);
  EXPECT_EQ(M.Items()[1].CheckSumInfoIndex, 1);
  EXPECT_EQ(M.Items()[0].CheckSumInfoIndex, 2);
  for (int32_t I = 0; I < 3; ++I) {
    const std::string F = M.Items()[I].FilePath;
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumMD5), Upper(FirstWord(Shell("md5sum '" + F + "'")))) << F;
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumSHA2_256), Upper(FirstWord(Shell("sha256sum '" + F + "'")))) << F;
    // Only the shown checksums were computed.
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumSHA1), "");
  }
  // Showing more columns computes only the new ones, and keeps the known.
  Done = false;
  M.SetShownColumns({flvColCheckSumMD5, flvColCheckSumCRC32B, flvColCheckSumSHA1, flvColCheckSumSHA2_224,
                     flvColCheckSumSHA2_384, flvColCheckSumSHA2_512});
  ASSERT_TRUE(Q.DrainUntil([&] { return Done; }));
  for (int32_t I = 0; I < 3; ++I) {
    const std::string F = M.Items()[I].FilePath;
    EXPECT_FALSE(M.GetRowCellText(I, flvColCheckSumSHA2_256).empty());
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumSHA1), Upper(FirstWord(Shell("sha1sum '" + F + "'"))));
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumSHA2_224), Upper(FirstWord(Shell("sha224sum '" + F + "'"))));
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumSHA2_384), Upper(FirstWord(Shell("sha384sum '" + F + "'"))));
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumSHA2_512), Upper(FirstWord(Shell("sha512sum '" + F + "'"))));
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumCRC32B),
              Shell("/usr/bin/python3 -c \"import zlib,sys; print('%08X' % zlib.crc32(open(sys.argv[1],'rb').read()))\" '" +
                    F + "'"));
  }
  // Sorting by a checksum text sorts like sort(1) on the same sums.
  M.SortType = flvSortTypeAlphabetical;
  M.SortAscending(flvColCheckSumMD5, 0);
  std::string Sorted = Shell("md5sum '" + P("sums/big.bin") + "' '" + P("sums/mid.bin") + "' '" + P("sums/small.bin") +
                             "' | LC_ALL=C sort | cut -d' ' -f1 | tr a-f A-F | paste -sd,");
  EXPECT_EQ(M.GetRowCellText(0, flvColCheckSumMD5) + "," + M.GetRowCellText(1, flvColCheckSumMD5) + "," +
                M.GetRowCellText(2, flvColCheckSumMD5),
            Sorted);
}

// ---------------------------------------------------------------- attributes, volume, documents, images

TEST_F(FileListReaders, AttributesVolumeDocumentsAndImagesMatchTheTools) {
  const std::vector<std::string> Files = {P("docs/three.pdf"), P("img/dpi300.png"), P("img/mono.png")};
  // The file dates are times the test sets, read by a list that opens none
  // of the files: the attribute and volume readers only ask for the file
  // status. A read of a file may move its access time (under relatime every
  // read of a file modified after its last access does, under strictatime
  // every read), so a list whose other readers open the file would record
  // whatever second its attribute reader happened to run in.
  Shell("touch -m -d '2041-03-04 05:06:07' '" + P("img/mono.png") + "'");  // after 2038: must not wrap
  for (const auto& F : Files) Shell("touch -a -d '2040-07-08 09:10:11' '" + F + "'");
  // Adds the files and waits until the list's readers are done.
  auto ReadAll = [&](TQueueCallAfter& AQ, TFileListViewModel& AM) {
    bool Done = false;
    AM.OnReadingOutDone = [&] { Done = true; };
    AM.AddFiles(Files, true);
    return AQ.DrainUntil([&] { return Done; });
  };
  {
    TQueueCallAfter Q;
    TFileListViewModel M(&Q);
    M.ReadOutAttributes = M.ReadOutVolumeInfo = true;
    ASSERT_TRUE(ReadAll(Q, M));
    M.DateFormat = "yyyy-mm-dd hh:nn:ss";
    for (int32_t I = 0; I < 3; ++I) {
      const std::string F = M.Items()[I].FilePath;
      // Dates from stat (nothing has read the files since they were set).
      const std::vector<std::pair<TFileListViewColumnType, const char*>> Dates = {
          {flvColDateModified, "%Y"}, {flvColDateAccessed, "%X"}, {flvColDateAttrChanged, "%Z"}};
      for (const auto& [Col, Fmt] : Dates)
        EXPECT_EQ(M.GetRowCellText(I, Col),
                  Shell(std::string("date -d @$(stat -c ") + Fmt + " '" + F + "') '+%Y-%m-%d %H:%M:%S'"))
            << F << " " << Fmt;
      EXPECT_EQ(M.GetRowCellText(I, flvColDateAccessed), "2040-07-08 09:10:11") << F;
      EXPECT_EQ(M.GetRowCellText(I, flvColVolumeName, 0, false), "/");
      EXPECT_EQ(M.GetRowCellText(I, flvColVolumeName, 0, true), "/ ");
      EXPECT_EQ(M.GetRowCellText(I, flvColAttributeLink, 0, true), " ");
    }
    EXPECT_EQ(M.GetRowCellText(2, flvColDateModified), "2041-03-04 05:06:07");
  }
  // Documents and images, read by their readers side by side.
  TQueueCallAfter Q;
  TFileListViewModel M(&Q);
  M.ReadOutDocumentInfo = M.ReadOutImageInfo = true;
  ASSERT_TRUE(ReadAll(Q, M));
  // The PDF against pdfinfo.
  const std::string Pdf = P("docs/three.pdf");
  EXPECT_EQ(M.GetRowCellText(0, flvColDocumentPageCount), Shell("pdfinfo '" + Pdf + "' | sed -n 's/^Pages: *//p'"));
  EXPECT_EQ(M.GetRowCellText(0, flvColDocumentAuthor), Shell("pdfinfo '" + Pdf + "' | sed -n 's/^Author: *//p'"));
  EXPECT_EQ(M.GetRowCellText(0, flvColDocumentTitle), Shell("pdfinfo '" + Pdf + "' | sed -n 's/^Title: *//p'"));
  EXPECT_EQ(Shell("qpdf --check '" + Pdf + "' >/dev/null && echo ok"), "ok");
  // Images against identify: size, depth and resolution in every mode.
  const std::string Png = P("img/dpi300.png");
  EXPECT_EQ(M.GetRowCellText(1, flvColImageWidth) + "x" + M.GetRowCellText(1, flvColImageHeight),
            Shell("identify -format '%wx%h' '" + Png + "'"));
  // Bits per pixel from exiftool: bits per sample times the RGB samples.
  ASSERT_EQ(Shell("exiftool -s3 -ColorType '" + Png + "'"), "RGB");
  int32_t Bits = std::stoi(Shell("exiftool -s3 -BitDepth '" + Png + "'")) * 3;
  EXPECT_EQ(M.GetRowCellText(1, flvColImageColorDepth), std::to_string(Bits));
  std::string Res = Shell("identify -units PixelsPerInch -format '%x' '" + Png + "'");
  EXPECT_EQ(M.GetRowCellText(1, flvColImageResHoriz), std::to_string(std::lround(std::stod(Res))));
  struct TMode {
    int32_t Mode;
    bool Unit;
    const char* Text;
  };
  // 300 dpi over 300 x 150 pixels: 118 per centimetre, 1.00 by 0.50 inch, 2.54 by 1.27 cm.
  const TMode Modes[] = {{0, true, "300 dpi"}, {1, false, "300"}, {2, false, "118"}, {2, true, "118 dpc"},
                         {3, true, "1.00 in"}, {4, true, "2.54 cm"}, {9, true, ""}};
  for (const auto& Md : Modes) {
    M.FormatInfo.ImageResHorizMode = Md.Mode;
    M.FormatInfo.ImageResHorizAddUnit = Md.Unit;
    EXPECT_EQ(M.GetRowCellText(1, flvColImageResHoriz), Md.Text) << Md.Mode;
  }
  M.FormatInfo.ImageResVertMode = 4;
  EXPECT_EQ(M.GetRowCellText(1, flvColImageResVert), "1.27");
  // The sizes in inches and centimetres use the decimal separator of the
  // number format, as the size cells do.
  DefaultFormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(M.GetRowCellText(1, flvColImageResVert), "1,27");
  DefaultFormatSettings().DecimalSeparator = '.';
  // 50 per centimetre stored: 127 per inch in mode 1.
  M.FormatInfo.ImageResHorizMode = 1;
  M.FormatInfo.ImageResHorizAddUnit = true;
  EXPECT_EQ(M.GetRowCellText(2, flvColImageResHoriz), "127 dpi");
  // Colour depth modes on the bilevel image (1 bit) and the RGB one.
  struct TDepth {
    int32_t Mode;
    bool Unit;
    int32_t Item;
    std::string Text;
  };
  const TDepth Depths[] = {{0, true, 1, std::to_string(Bits) + " bit"}, {2, false, 1, Bits == 24 ? "True Color" : ""},
                           {1, true, 2, "2 Colors"}, {2, false, 2, "Monochrom"}};
  ASSERT_EQ(Shell("exiftool -s3 -BitDepth '" + P("img/mono.png") + "'"), "1");
  for (const auto& D : Depths) {
    M.FormatInfo.ImageColorDepthMode = D.Mode;
    M.FormatInfo.ImageColorDepthAddUnit = D.Unit;
    if (!D.Text.empty()) {
      EXPECT_EQ(M.GetRowCellText(D.Item, flvColImageColorDepth), D.Text);
    }
  }
}

// ---------------------------------------------------------------- folders

TEST_F(FileListReaders, FolderSearchAndFolderStatisticsMatchFind) {
  const std::string T = P("tree");
  TFileListViewModel M;
  M.OptAddFolders = true;
  int32_t Done = 0;
  M.OnAddingDone = [&](const TIntArray&) { ++Done; };
  // The folder row itself, then what the search finds below it.
  int32_t Row = M.AddFile(T, true);
  EXPECT_EQ(Row, 0);
  EXPECT_EQ(Done, 1);
  std::string Found = Shell("cd '" + T + "' && find . -mindepth 1 -not -name '.*' | wc -l");
  EXPECT_EQ(M.ItemCount(), 1 + std::stoi(Found));
  // The statistics of every folder row against find and stat.
  for (int32_t I = 0; I < M.ItemCount(); ++I) {
    const auto& It = M.Items()[I];
    if (!It.IsFolder) continue;
    const std::string F = It.FilePath;
    auto Count = [&](const std::string& AArgs) {
      return Shell("find '" + F + "' -mindepth 1 " + AArgs + " -not -path '*/.*' | wc -l");
    };
    EXPECT_EQ(M.GetRowCellText(I, flvColFileCountAll), Count("-type f")) << F;
    EXPECT_EQ(M.GetRowCellText(I, flvColFileCountDirect), Count("-maxdepth 1 -type f")) << F;
    EXPECT_EQ(M.GetRowCellText(I, flvColFolderCountAll), Count("-type d")) << F;
    EXPECT_EQ(M.GetRowCellText(I, flvColFolderCountDirect), Count("-maxdepth 1 -type d")) << F;
    int64_t SizeAll = std::stoll(Shell("find '" + F + "' -type f -not -path '*/.*' -printf '%s\\n' | awk '{s+=$1} END {print s+0}'"));
    EXPECT_EQ(It.Size, SizeAll) << F;
    M.FileSizeType = sizeTypeByte;
    M.FileSizeIncludeUnit = false;
    EXPECT_EQ(M.GetRowCellText(I, flvColFolderSizeDirect),
              Shell("find '" + F + "' -maxdepth 1 -type f -not -path '*/.*' -printf '%s\\n' | awk '{s+=$1} END {print s+0}'"));
    EXPECT_EQ(M.GetCellText(I, flvColSize), " ");  // no single-cell size for folders
  }
  EXPECT_EQ(M.GetRowCellText(0, flvColFolderDeepness), "3");  // a/b/c below the tree
  // Without folder statistics the rows have none until they are switched on.
  TFileListViewModel N;
  N.OptAddFolders = true;
  N.ReadOutFolderInfo = false;
  N.AddFilesFromFolders = false;
  N.AddFile(T, true);
  ASSERT_EQ(N.ItemCount(), 1);
  EXPECT_EQ(N.Items()[0].FolderInfoIndex, -2);
  EXPECT_EQ(N.GetRowCellText(0, flvColFileCountAll), " ");
  N.SetReadOutFolderInfo(true);
  EXPECT_EQ(N.GetRowCellText(0, flvColFileCountAll), Shell("find '" + T + "' -type f -not -path '*/.*' | wc -l"));
  // The folder column names the folder that holds the file, or the level asked.
  M.OptAddFolders = false;
  int32_t Five = IndexOf(M, T + "/a/b/c/five.log");
  ASSERT_GE(Five, 0);
  EXPECT_EQ(M.GetRowCellText(Five, flvColFolder), "c");
  EXPECT_EQ(M.GetContainingFolder(Five), T + "/a/b/c/");
  EXPECT_EQ(M.GetContainingFolder(IndexOf(M, T + "/a")), T + "/");
}

TEST_F(FileListReaders, FolderSearchHonoursFiltersHiddenAndCancel) {
  const std::string T = P("tree");
  struct TCase {
    const char* Name;
    std::function<void(TFileListViewModel&)> Setup;
    const char* FindArgs;  // the same selection made by find
  };
  const TCase Cases[] = {
      {"all files", [](TFileListViewModel&) {}, "-type f -not -path '*/.*'"},
      {"hidden too", [](TFileListViewModel& AM) { AM.AddHiddenFiles = true; }, "-type f"},
      {"top level", [](TFileListViewModel& AM) { AM.SearchSubDirectories = false; },
       "-maxdepth 1 -type f -not -path '*/.*'"},
      {"extension", [](TFileListViewModel& AM) { AM.FileExtensionFilter().SetFilterExtensions("TXT"); },
       "-type f -name '*.txt' -not -path '*/.*'"},
      {"excluded extension", [](TFileListViewModel& AM) { AM.FileExtensionFilter().SetFilterExtensions("-txt"); },
       "-type f -not -name '*.txt' -not -path '*/.*'"},
  };
  for (const auto& C : Cases) {
    TFileListViewModel M;
    C.Setup(M);
    M.AddFolder(T);
    std::string Want = Shell("find '" + T + "' " + C.FindArgs + " | sort");
    std::vector<std::string> Got;
    for (const auto& It : M.Items()) Got.push_back(It.FilePath);
    std::sort(Got.begin(), Got.end());
    std::string GotText;
    for (const auto& G : Got) GotText += (GotText.empty() ? "" : "\n") + G;
    EXPECT_EQ(GotText, Want) << C.Name;
  }
  // SaveBaseDir remembers the searched folder; a cancelled search keeps what it found.
  TFileListViewModel M;
  M.SaveBaseDir = true;
  int32_t Calls = 0;
  M.OnSearchProgress = [&](const std::string&, int32_t, int32_t, bool& ACancel) { ACancel = ++Calls >= 6; };
  int32_t Finished = 0;
  M.OnAddingDone = [&](const TIntArray&) { ++Finished; };
  EXPECT_FALSE(M.AddFilesFromFolder(T, true, true));
  EXPECT_EQ(Finished, 1);
  EXPECT_GT(M.ItemCount(), 0);
  EXPECT_LT(M.ItemCount(), 6);
  for (const auto& It : M.Items()) EXPECT_EQ(It.BaseDir, T);
  EXPECT_FALSE(M.AddFilesFromFolder(P("no such folder"), true, false));
}

TEST_F(FileListReaders, AddingFiltersForSingleFiles) {
  const std::string T = P("tree");
  const TStrArray All = {T + "/one.txt", T + "/two.dat", T + "/a/three.txt", P("text/binary.dat"), P("text/utf8.txt")};
  struct TCase {
    const char* Name;
    std::function<void(TFileListViewModel&)> Setup;
    std::vector<std::string> Want;  // file names admitted
  };
  const TCase Cases[] = {
      {"no filter", [](TFileListViewModel&) {}, {"one.txt", "two.dat", "three.txt", "binary.dat", "utf8.txt"}},
      {"size filter ignored for single files", [](TFileListViewModel& AM) { AM.SetFileSizeFilter(5, 7); },
       {"one.txt", "two.dat", "three.txt", "binary.dat", "utf8.txt"}},
      {"size 5 to 7",
       [](TFileListViewModel& AM) {
         AM.ApplyFilterForSingleFiles = true;
         AM.SetFileSizeFilter(5, 7);
       },
       {"one.txt", "two.dat", "binary.dat"}},
      {"name term",
       [](TFileListViewModel& AM) {
         AM.ApplyFilterForSingleFiles = true;
         AM.FileNameFilter().SetFilter("t", false, true, false);
       },
       {"two.dat", "three.txt", "utf8.txt"}},
      {"current extensions",
       [](TFileListViewModel& AM) {
         AM.ApplyFilterForSingleFiles = true;
         AM.FileExtensionFilter().SetFilterExtensions("DAT");
       },
       {"two.dat", "binary.dat"}},
      {"only text", [](TFileListViewModel& AM) { AM.AddOnlyTextFiles = true; },
       {"one.txt", "two.dat", "three.txt", "utf8.txt"}},
      {"only binary", [](TFileListViewModel& AM) { AM.AddOnlyBinaryFiles = true; }, {"binary.dat"}},
  };
  for (const auto& C : Cases) {
    TFileListViewModel M;
    C.Setup(M);
    M.AddFiles(All, true);
    std::vector<std::string> Got;
    for (const auto& It : M.Items()) Got.push_back(It.FileName);
    EXPECT_EQ(Got, C.Want) << C.Name;
  }
}

// ---------------------------------------------------------------- list files

TEST_F(FileListReaders, ImportStopsAtListsThatListThemselvesOrEachOther) {
  const std::string T = P("tree");
  Shell("mkdir -p '" + P("lists") + "'");
  const std::string A = P("lists/a.filelist"), B = P("lists/b.filelist");
  std::ofstream(A) << T << "/one.txt\n" << A << "\n" << B << "\n  " << T << "/two.dat  \n/no/such/file\n";
  std::ofstream(B) << "\xEF\xBB\xBF" << A << "\r\n" << T << "/a/three.txt\r\n" << B << "\r\n";
  TFileListViewModel M;
  M.AllowDublicates = false;
  int32_t Done = 0;
  M.OnAddingDone = [&](const TIntArray&) { ++Done; };
  EXPECT_TRUE(M.ImportFileList(A, false, true));
  EXPECT_EQ(Done, 1);
  std::vector<std::string> Got;
  for (const auto& It : M.Items()) Got.push_back(It.FilePath);
  // Each list is read once and also added as a row of its own.
  std::vector<std::string> Want = {T + "/one.txt", A, T + "/a/three.txt", B, T + "/two.dat"};
  EXPECT_EQ(Got, Want);
  // Adding a list file imports it; several lists stop at the first missing one.
  TFileListViewModel N;
  N.AllowDublicates = false;
  N.AddFile(B, true);
  EXPECT_EQ(N.ItemCount(), 5);
  TFileListViewModel O;
  EXPECT_FALSE(O.ImportFileLists({P("lists/missing.filelist"), A}, false, true));
  EXPECT_EQ(O.ItemCount(), 0);
  // A host reader takes the other formats; text lines stay the model's.
  std::vector<std::string> Asked;
  O.OnImportFileListFormat = [&](const std::string& AFile, const std::string& AExt, bool) {
    Asked.push_back(AExt);
    O.AddFile(AFile, false);
    return true;
  };
  std::ofstream(P("lists/c.m3u")) << T << "/one.txt\n";
  EXPECT_TRUE(O.ImportFileLists({P("lists/c.m3u"), A}, false, true));
  EXPECT_EQ(Asked, std::vector<std::string>{"M3U"});
}

TEST_F(FileListReaders, ExportWritesOnePathPerLine) {
  const std::string T = P("tree");
  TFileListViewModel M;
  M.AddFiles({T + "/two.dat", T + "/one.txt", T + "/a/three.txt"}, true);
  M.SortAscending(flvColName, 0);
  const std::string Out = P("lists2/out.filelist");
  Shell("mkdir -p '" + P("lists2") + "'");
  ASSERT_TRUE(M.ExportFileList(Out));
  EXPECT_EQ(Shell("head -c1 '" + Out + "' | od -An -tx1 | tr -d ' '"), "2f");  // "/": no byte-order mark
  EXPECT_EQ(Shell("cat '" + Out + "'"), T + "/one.txt\n" + T + "/a/three.txt\n" + T + "/two.dat");
  EXPECT_EQ(Shell("tail -c1 '" + Out + "' | od -An -tx1 | tr -d ' '"), "0a");
  // Read back it gives the same rows.
  TFileListViewModel N;
  N.ImportFileList(Out, false, true);
  ASSERT_EQ(N.ItemCount(), 3);
  for (int32_t I = 0; I < 3; ++I) EXPECT_EQ(N.Items()[I].FilePath, M.Items()[I].FilePath);
  // A target folder that cannot be written is a failure, and nothing is left behind.
  EXPECT_FALSE(M.ExportFileList("/proc/no/such/folder/x.filelist"));
}

// ---------------------------------------------------------------- opening

TEST_F(FileListReaders, FilesOpenThroughTheDesktopOpenerWithOneArgument) {
  // A stand-in xdg-open first on PATH records its arguments as one line,
  // written at once: the openers are not waited for, so they run side by side.
  const std::string Bin = P("bin"), Log = P("opened.log");
  Shell("mkdir -p '" + Bin + "'");
  std::ofstream(Bin + "/xdg-open") << "#!/bin/sh\nl=''\nfor a in \"$@\"; do l=\"$l$a|\"; done\nprintf '%s\\n' \"$l\" >> '"
                                   << Log << "'\n";
  Shell("chmod +x '" + Bin + "/xdg-open'");
  const char* OldPath = getenv("PATH");
  std::string SavedPath = OldPath ? OldPath : "";
  setenv("PATH", (Bin + ":" + SavedPath).c_str(), 1);
  // Names a shell would split or run.
  const std::string Odd = P("odd $(touch pwned) 'q' `x`; name.txt");
  std::ofstream(Odd) << "x";
  TFileListViewModel M;
  M.AddFiles({Odd, P("tree/one.txt"), P("tree/a/three.txt")}, true);
  M.OpenFiles({0, 1, 7});
  M.OpenContainingFolders({0, 1, 2});
  // A relative name starting with "-" is no option to the opener.
  char Cwd[4096];
  ASSERT_TRUE(getcwd(Cwd, sizeof Cwd));
  ASSERT_EQ(chdir(Dir.c_str()), 0);
  std::ofstream("-rf") << "x";
  EXPECT_TRUE(OpenFileExternally("-rf"));
  ASSERT_EQ(chdir(Cwd), 0);
  setenv("PATH", SavedPath.c_str(), 1);
  // Each opener ran once with its one argument, in whatever order they ended.
  std::vector<std::string> Expected = {Odd + "|", P("tree/one.txt") + "|", Dir + "/|", P("tree/") + "|",
                                       P("tree/a/") + "|", "./-rf|"};
  std::vector<std::string> Lines;
  for (int Waited = 0; Waited < 30000; Waited += 20) {
    Lines.clear();
    std::ifstream In(Log);
    for (std::string L; std::getline(In, L);) Lines.push_back(L);
    if (Lines.size() >= Expected.size()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::sort(Expected.begin(), Expected.end());
  std::sort(Lines.begin(), Lines.end());
  EXPECT_EQ(Lines, Expected);
  struct stat St {};
  EXPECT_NE(stat(P("pwned").c_str(), &St), 0);
  // Without an opener on PATH the result is false, nothing raises.
  setenv("PATH", Bin.c_str(), 1);
  unlink((Bin + "/xdg-open").c_str());
  EXPECT_FALSE(OpenFileExternally(P("tree/one.txt")));
  setenv("PATH", SavedPath.c_str(), 1);
}

// ---------------------------------------------------------------- automatic sorting and switches

TEST_F(FileListReaders, AutoSortAfterAddingAndAfterReading) {
  TQueueCallAfter Q;
  TFileListViewModel M(&Q);
  M.AutoSortColumn = flvColSize;
  M.AutoSortOrder = soDescending;
  int32_t Sorted = 0;
  M.OnSortingDone = [&] { ++Sorted; };
  M.AddFiles({P("tree/one.txt"), P("tree/two.dat"), P("tree/a/three.txt")}, true);
  EXPECT_EQ(Sorted, 1);
  EXPECT_EQ(M.Items()[0].FileName, "two.dat");
  EXPECT_EQ(M.Items()[2].FileName, "three.txt");
  // A column of the readers sorts again when the readers are done; a base
  // column does not.
  bool Done = false;
  M.OnReadingOutDone = [&] { Done = true; };
  M.ReadOutTextInfo = true;
  M.AutoSortColumn = flvColTextCharCount;
  M.AutoSortOrder = soAscending;
  Sorted = 0;
  M.AddFile(P("text/utf8.txt"), true);
  ASSERT_TRUE(Q.DrainUntil([&] { return Done; }));
  EXPECT_EQ(Sorted, 2);  // after adding and after reading
  EXPECT_EQ(M.Items()[0].FileName, "three.txt");
  EXPECT_EQ(M.Items()[3].FileName, "utf8.txt");
  M.AutoSortColumn = flvColName;
  Sorted = 0;
  Done = false;
  M.SetReadOut(flrAttributes, true);
  ASSERT_TRUE(Q.DrainUntil([&] { return Done; }));
  EXPECT_EQ(Sorted, 0);
}

// A read that fails still gives the list what the reader holds, with
// threads and without: the audio reader's artist and title taken from the
// name of a file it cannot parse, its error text for a file it cannot open,
// the colour model "Unknown" and the size a picture reader found before it
// gave up. Each item counts as read and is not read again.
TEST_F(FileListReaders, FailedReadsKeepWhatTheReaderHolds) {
  const std::string D = P("failed");
  Shell("mkdir -p '" + D + "' && head -c 3000 /dev/zero | tr '\\000' 'x' > '" + D + "/Band - Song.mp3'" +
        " && head -c 3000 /dev/zero | tr '\\000' 'y' > '" + D + "/Solo.ogg'" +
        " && head -c 3000 /dev/zero | tr '\\000' 'z' > '" + D + "/noise.png'" +
        " && convert -size 40x30 xc:blue '" + D + "/full.bmp' && head -c 60 '" + D + "/full.bmp' > '" + D +
        "/cut.bmp'");
  // What the tools say of the cut picture: ImageMagick cannot read it.
  EXPECT_EQ(Shell("identify '" + D + "/cut.bmp' >/dev/null 2>&1 || echo unreadable"), "unreadable");
  for (bool Threads : {false, true}) {
    SCOPED_TRACE(Threads ? "threads on" : "threads off");
    TQueueCallAfter Q;
    TFileListViewModel M(&Q);
    M.UseThreads = Threads;
    M.ReadOutAudioInfo = M.ReadOutImageInfo = true;
    bool Done = false;
    M.OnReadingOutDone = [&] { Done = true; };
    // Without threads the files are read while they are added.
    auto Wait = [&] { return Q.DrainUntil([&] { return Done || !Threads; }); };
    M.AddFiles({D + "/Band - Song.mp3", D + "/Solo.ogg", D + "/noise.png", D + "/cut.bmp"}, true);
    ASSERT_TRUE(Wait());
    for (const auto& A : M.AudioInfos()) EXPECT_TRUE(A.Read) << A.FileName;
    for (const auto& I : M.ImageInfos()) EXPECT_TRUE(I.Read) << I.FileName;
    EXPECT_EQ(M.GetRowCellText(0, flvColAudioArtist), "Band");
    EXPECT_EQ(M.GetRowCellText(0, flvColAudioTitle), "Song");
    EXPECT_EQ(M.GetRowCellText(0, flvColAudioChannels), "Unknown");
    EXPECT_EQ(M.GetRowCellText(1, flvColAudioArtist), "");
    EXPECT_EQ(M.GetRowCellText(1, flvColAudioTitle), "Solo");
    EXPECT_EQ(M.GetRowCellText(2, flvColImageColorSpace), "Unknown");
    EXPECT_EQ(M.GetRowCellText(2, flvColImageImgCount), "0");
    // The BMP header names the size and one image before the file ends in
    // its extended header.
    EXPECT_EQ(M.GetRowCellText(3, flvColImageWidth) + "x" + M.GetRowCellText(3, flvColImageHeight), "40x30");
    EXPECT_EQ(M.GetRowCellText(3, flvColImageImgCount), "1");
    EXPECT_EQ(M.GetRowCellText(3, flvColImageColorSpace), "Unknown");
    // Read once: switching the reader on again reads nothing.
    const int64_t Before = M.ReaderFilesRead(flrAudio);
    Done = false;
    M.SetReadOut(flrAudio, false);
    M.SetReadOut(flrAudio, true);
    ASSERT_TRUE(Wait());
    EXPECT_EQ(M.ReaderFilesRead(flrAudio), Before);
  }
  // A file the reader cannot open: its error text in artist, title and album.
  Shell("chmod 000 '" + D + "/Band - Song.mp3'");
  VxOpenForOthers(Dir);
  VxOpenForOthers(D);
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              for (bool Threads : {false, true}) {
                const std::string How = Threads ? " (threads on)" : " (threads off)";
                TQueueCallAfter Q;
                TFileListViewModel M(&Q);
                M.UseThreads = Threads;
                M.ReadOutAudioInfo = true;
                bool Done = false;
                M.OnReadingOutDone = [&] { Done = true; };
                M.AddFile(D + "/Band - Song.mp3", true);
                if (!c.Expect(Q.DrainUntil([&] { return Done || !Threads; }), "reading ended" + How)) continue;
                const std::string Artist = M.GetRowCellText(0, flvColAudioArtist);
                c.Expect(Artist.rfind("Error [", 0) == 0, "the error text is the artist" + How + ": " + Artist);
                c.Expect(M.GetRowCellText(0, flvColAudioTitle) == Artist, "the error text is the title" + How);
                c.Expect(M.GetRowCellText(0, flvColAudioAlbum) == Artist, "the error text is the album" + How);
              }
            }),
            "");
  Shell("rm -rf '" + D + "'");
}

// A film named as a picture (an MP4 named x.heic) is no image: its image
// cells stay as an unread picture's, with threads and without. The HEIF
// reader took the film's size, an inch and 4:3 before it refused the file,
// and the list showed them.
TEST_F(FileListReaders, AFilmNamedAsAPictureShowsNoPictureValues) {
  const std::string D = P("film");
  Shell("mkdir -p '" + D + "' && ffmpeg -v error -f lavfi -i testsrc=size=320x240:rate=10 -t 0.5 -pix_fmt yuv420p '" +
        D + "/film.mp4' && cp '" + D + "/film.mp4' '" + D + "/film.heic'");
  for (const bool Threads : {false, true}) {
    SCOPED_TRACE(Threads ? "threads on" : "threads off");
    TQueueCallAfter Q;
    TFileListViewModel M(&Q);
    M.UseThreads = Threads;
    M.ReadOutImageInfo = true;
    bool Done = false;
    M.OnReadingOutDone = [&] { Done = true; };
    M.AddFile(D + "/film.heic", true);
    ASSERT_TRUE(Q.DrainUntil([&] { return Done || !Threads; }));
    ASSERT_EQ(M.ImageInfos().size(), 1u);
    const auto& I = M.ImageInfos()[0];
    EXPECT_TRUE(I.Read);
    EXPECT_EQ(I.Width, 0);
    EXPECT_EQ(I.Height, 0);
    EXPECT_EQ(I.AspectRatioFactor, 0);
    EXPECT_EQ(I.ResolutionUnit, 0);
    EXPECT_EQ(I.ImageCount, 0);
  }
  Shell("rm -rf '" + D + "'");
}

// An audio item added while audio reading was off, whose extension is one
// the audio list does not name (MIDI, AIFF), is read when reading is
// switched on, with threads and without: it gets a record, read, with the
// title its name gives. It used to become "not read" (-1) with blank cells.
TEST_F(FileListReaders, AudioAddedWhileReadingWasOffIsReadWhenSwitchedOn) {
  const std::string D = P("late");
  Shell("mkdir -p '" + D + "' && printf 'MThd' > '" + D + "/tune.mid' && printf 'FORM' > '" + D + "/Band - Song.aiff'");
  for (const bool Threads : {false, true}) {
    SCOPED_TRACE(Threads ? "threads on" : "threads off");
    TQueueCallAfter Q;
    TFileListViewModel M(&Q);
    M.UseThreads = Threads;
    M.ReadOutAudioInfo = false;
    M.AddFiles({D + "/tune.mid", D + "/Band - Song.aiff"}, true);
    ASSERT_EQ(M.ItemCount(), 2);
    for (const auto& It : M.Items()) EXPECT_EQ(It.AudioInfoIndex, -2) << It.FileName;
    bool Done = false;
    M.OnReadingOutDone = [&] { Done = true; };
    M.SetReadOut(flrAudio, true);
    ASSERT_TRUE(Q.DrainUntil([&] { return Done; }));
    for (const auto& It : M.Items()) {
      ASSERT_GE(It.AudioInfoIndex, 0) << It.FileName;
      EXPECT_TRUE(M.AudioInfos()[static_cast<size_t>(It.AudioInfoIndex)].Read) << It.FileName;
    }
    EXPECT_EQ(M.GetRowCellText(0, flvColAudioTitle), "tune");
    EXPECT_EQ(M.GetRowCellText(1, flvColAudioArtist), "Band");
    EXPECT_EQ(M.GetRowCellText(1, flvColAudioTitle), "Song");
  }
  Shell("rm -rf '" + D + "'");
}

// The list's two walks over folders linked to each other: a folder search
// adds each file and each real folder once, and a folder row counts each
// file once. They walked every order of links and found a file three times.
TEST_F(FileListReaders, LinkedFoldersGiveEachFileAndFolderOnce) {
  const std::string D = P("linked");
  const int N = 5;
  for (int I = 0; I < N; ++I) Shell("mkdir -p '" + D + "/f" + std::to_string(I) + "' && printf abc > '" + D + "/f" +
                                    std::to_string(I) + "/x.txt'");
  for (int I = 0; I < N; ++I)
    for (int J = 0; J < N; ++J)
      if (I != J) Shell("ln -s '" + D + "/f" + std::to_string(J) + "' '" + D + "/f" + std::to_string(I) + "/to" + std::to_string(J) + "'");
  TFileListViewModel M;
  M.UseThreads = false;
  M.OptAddFolders = true;
  M.ReadOutFolderInfo = true;
  M.AddFilesFromFolder(D, true, true);
  int32_t Files = 0, Folders = 0;
  for (const auto& It : M.Items()) (It.IsFolder ? Folders : Files) += 1;
  EXPECT_EQ(Files, N);
  EXPECT_EQ(Folders, N);
  TFileListViewModel R;
  R.UseThreads = false;
  R.OptAddFolders = true;
  R.AddFilesFromFolders = false;
  R.ReadOutFolderInfo = true;
  ASSERT_EQ(R.AddFile(D, true), 0);
  const int32_t F = R.Items()[0].FolderInfoIndex;
  ASSERT_GE(F, 0);
  EXPECT_EQ(R.FolderInfos()[static_cast<size_t>(F)].FileCountAll, N);
  EXPECT_EQ(R.FolderInfos()[static_cast<size_t>(F)].FolderCountAll, N);
  EXPECT_EQ(R.Items()[0].Size, 3 * N);
  Shell("rm -rf '" + D + "'");
}

TEST_F(FileListReaders, ShownColumnsSwitchTheReadersOn) {
  TFileListViewModel M;
  for (int K = 0; K <= flrKindCount; ++K) M.ReadOutDefaults[K] = false;
  M.ReadOutDefaults[flrAudio] = true;
  M.SetShownColumns({flvColName, flvColSize, flvColAttributeHidden});
  M.UpdateReadOutFromColumns();
  EXPECT_TRUE(M.ReadOutAudioInfo);  // the host's fixed choice stays
  EXPECT_FALSE(M.ReadOutVideoInfo || M.ReadOutAttributes || M.ReadOutFolderInfo || M.ReadOutTextInfo);
  M.SetShownColumns({flvColCombinedDuration, flvColAttributeLink, flvColTextBOM, flvColFolderDeepness});
  M.UpdateReadOutFromColumns();
  EXPECT_TRUE(M.ReadOutVideoInfo && M.ReadOutAttributes && M.ReadOutTextInfo && M.ReadOutFolderInfo);
  EXPECT_FALSE(M.ReadOutImageInfo || M.ReadOutCheckSums || M.ReadOutVolumeInfo);
}

}  // namespace

namespace {

// The list's natural order is the one NaturalCompareStr gives, also for names
// with blanks, leading zeros, long digit runs and non-ASCII letters, both ways.
TEST(FileListNaturalSort, OrderEqualsNaturalCompareStr) {
  char Tmpl[] = "/tmp/vx_flnatural_XXXXXX";
  const std::string D = mkdtemp(Tmpl);
  const char* Pieces[] = {"a", "A", "b", " ", "0", "00", "1", "9", "10", "007", "x y", "ä", "Z", "-", ".",
                          "12345678901234567890", "2", " 3"};
  srand(11);
  std::vector<std::string> Names;
  for (int I = 0; I < 400; ++I) {
    std::string N;
    int Parts = 1 + rand() % 5;
    for (int K = 0; K < Parts; ++K) N += Pieces[rand() % (sizeof Pieces / sizeof Pieces[0])];
    if (N == "." || N.find_first_not_of(' ') == std::string::npos) N = "n" + N;
    N += "_" + std::to_string(I % 7);  // some names differ only in what follows
    if (std::find(Names.begin(), Names.end(), N) != Names.end()) continue;
    Names.push_back(N);
    std::ofstream(D + "/" + N) << "x";
  }
  TFileListViewModel M;
  M.SortIgnoreCase = false;
  for (const auto& N : Names) M.AddFile(D + "/" + N, false);
  M.FinishAdding();
  for (bool Down : {false, true, false}) {
    std::vector<std::string> Before;
    for (const auto& It : M.Items()) Before.push_back(It.FileName);
    M.Sort(flvColName, 0, Down);
    std::vector<std::string> Got;
    for (const auto& It : M.Items()) Got.push_back(It.FileName);
    // Every neighbour pair is in order by the comparison (names that compare
    // equal but differ in bytes stay where the quicksort puts them), and no
    // name is lost or doubled.
    for (size_t I = 1; I < Got.size(); ++I) {
      const int C = NaturalCompareStr(Got[I - 1], Got[I], false, false);
      EXPECT_TRUE(Down ? C >= 0 : C <= 0) << Got[I - 1] << " / " << Got[I] << (Down ? " descending" : " ascending");
    }
    std::sort(Got.begin(), Got.end());
    std::sort(Before.begin(), Before.end());
    EXPECT_EQ(Got, Before);
  }
  Shell("rm -rf '" + D + "'");
}

}  // namespace

namespace {

// A long list read by its kind's worker: every file is read once,
// the progress reaches the count, the done step comes once, and emptying the
// list while they run drops their results.
TEST(FileListReaderThread, ManyFilesReadOnceByTheWorkerOfTheirKind) {
  char Tmpl[] = "/tmp/vx_flpool_XXXXXX";
  const std::string D = mkdtemp(Tmpl);
  TStrArray Files;
  for (int I = 0; I < 300; ++I) {
    Files.push_back(D + "/f" + std::to_string(I) + ".txt");
    std::ofstream(Files.back()) << std::string(I % 17, 'w') << " end\n";
  }
  TQueueCallAfter Q;
  TFileListViewModel M(&Q);
  M.ReadOutTextInfo = true;
  M.BatchIntervalMs = 0;  // a batch after every file: many posts
  int32_t DoneCalls = 0, LastCur = 0, LastCount = 0;
  M.OnReadingOutDone = [&] { ++DoneCalls; };
  M.OnReadingOutStatus = [&](int32_t ACur, int32_t ACount, const std::vector<TFileListViewReadingOutStatusInfoRec>&) {
    EXPECT_GE(ACur, LastCur);  // progress never goes back
    LastCur = ACur;
    LastCount = ACount;
  };
  M.AddFiles(Files, true);
  ASSERT_TRUE(Q.DrainUntil([&] { return DoneCalls > 0; }));
  Q.Drain();
  EXPECT_EQ(DoneCalls, 1);
  EXPECT_EQ(LastCur, 300);
  EXPECT_EQ(LastCount, 300);
  for (int32_t I = 0; I < M.ItemCount(); ++I) {
    int N = std::stoi(M.Items()[I].FileName.substr(1));
    EXPECT_EQ(M.GetRowCellText(I, flvColTextCharCount), std::to_string(N % 17 + 5)) << N;
  }
  // Emptied while the worker runs: nothing of theirs arrives afterwards.
  M.OnReadingOutStatus = nullptr;
  M.Clear();
  M.AddFiles(Files, true);
  M.Clear();
  Q.Drain();
  M.AddFiles({Files[0]}, true);
  ASSERT_TRUE(Q.DrainUntil([&] { return !M.IsReading(); }));
  Q.Drain();
  EXPECT_EQ(M.TextInfos().size(), 1u);
  EXPECT_EQ(M.GetRowCellText(0, flvColTextCharCount), "5");
  Shell("rm -rf '" + D + "'");
}

}  // namespace
