// Every document reader given the files that show whether a reader reads what
// it can and says so when it cannot (VxOddFiles.h): a /proc file whose stated
// size is 0 but that holds data, a pipe without a writer (the read returns at
// once), a folder, a file that may not be read and a link out of its folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QNKDocCSV.h"
#include "QNKDocDOM.h"
#include "QNKDocINI.h"
#include "QNKDocImageSize.h"
#include "QNKDocODSMinimal.h"
#include "QNKDocXLSXMinimal.h"
#include "QNKZIPObjects.h"
#include "VxHangGuard.h"
#include "VxOddFiles.h"

namespace {

std::string Cells(const TStrArray2D& ARows) {
  std::string s;
  for (const auto& row : ARows)
    for (const auto& cell : row) s += cell + "\n";
  return s;
}

}  // namespace

TEST(DocReaders, OddFilesAreReadOrRefused) {
  VxHangGuard guard;
  VxOddFiles odd("docs", "", "[s]\nk=outside\n");
  const std::vector<VxReaderCase> cases = {
      {"TDocCSV::LoadFromFile",
       [](const std::string& p) {
         TDocCSV d;
         return d.LoadFromFile(p) ? Cells(d.Data()) : std::string();
       },
       "Name:", "k=outside"},
      {"TDocDOM::LoadFromFile",
       [](const std::string& p) {
         // A text without markup is a tree of its text: what it read is
         // told by the load's result.
         TDocDOM d;
         std::string text;
         if (!d.LoadFromFile(p)) return std::string();
         d.Document()->GetInnerHTML(text);
         return "loaded " + text;
       },
       "loaded", "loaded"},
      {"TDocINI::LoadFromFile",
       [](const std::string& p) {
         TDocINI d;
         return d.LoadFromFile(p) ? d.SaveToString() : std::string();
       },
       "Name:", "k=outside"},
      {"TDocINI::CreateFromFile", [](const std::string& p) { return TDocINI::CreateFromFile(p)->SaveToString(); },
       "Name:", "k=outside"},
      {"TDocODSMinimal::LoadFromFile",
       [](const std::string& p) {
         TDocODSMinimal d;
         return d.LoadFromFile(p) ? Cells(d.Data()) : std::string();
       },
       "", ""},
      {"TDocXLSXMinimal::LoadFromFile",
       [](const std::string& p) {
         TDocXLSXMinimal d;
         return d.LoadFromFile(p) ? Cells(d.Data()) : std::string();
       },
       "", ""},
      {"TZipFileExtractor", [](const std::string& p) { return TZipFileExtractor(p).GetFileContent("content.xml"); },
       "", ""},
      // The DOCX writer's size of a picture: none of these is a picture.
      {"ReadDocImageSize",
       [](const std::string& p) {
         int32_t w = 0, h = 0;
         return ReadDocImageSize(p, w, h) ? std::to_string(w) + "x" + std::to_string(h) : std::string();
       },
       "", ""},
  };
  for (const VxReaderCase& c : cases)
    for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "");
}

// The packer reads each file it packs: a file is packed with what it holds,
// the others are refused (false or an exception), and the pipe at once.
TEST(DocReaders, OddFilesArePackedOrRefused) {
  VxHangGuard guard;
  VxOddFiles odd("zip", "", "outside\n");
  const std::filesystem::path archives = odd.Root / "archives";
  std::filesystem::create_directories(archives);
  ::chmod(archives.c_str(), 0777);
  const VxReaderCase c{"TZipperFilelist::ZipFiles",
                       [&](const std::string& p) {
                         const std::string name = std::filesystem::path(p).filename().string();
                         const std::string zip = (archives / (name + ".zip")).string();
                         std::filesystem::remove(zip);
                         TZipperFilelist z({p}, zip);
                         if (!z.ZipFiles()) return std::string();
                         return TZipFileExtractor(zip).GetFileContent(name);
                       },
                       "Name:", "outside"};
  for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "");
}
