// The file functions that read a file given by name, each given the files
// that show whether a reader reads what it can and says so when it cannot
// (VxOddFiles.h): a /proc file whose stated size is 0 but that holds data, a
// pipe without a writer (the read returns at once), a folder, a file that
// may not be read and a link out of its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QNKFileFuncs.h"
#include "VxHangGuard.h"
#include "VxOddFiles.h"

namespace {

std::string ReadAll(const std::filesystem::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(FileFuncsReaders, OddFilesAreReadOrRefused) {
  VxHangGuard guard;
  VxOddFiles odd("core");
  // The copies go to a folder that the user "nobody" may write too.
  const std::filesystem::path copies = odd.Root / "copies";
  std::filesystem::create_directories(copies);
  ::chmod(copies.c_str(), 0777);
  const auto copy = [&](bool ARaise) {
    return [&copies, ARaise](const std::string& p) {
      const std::filesystem::path target = copies / (std::filesystem::path(p).filename().string() + ".copy");
      std::filesystem::remove(target);
      const bool ok = CopyFileWithFlags(p, target.string(), ARaise, cfOverwrite);
      const std::string got = std::filesystem::exists(target) ? ReadAll(target) : std::string();
      // A copy that reports success holds what the source held.
      return ok ? "copied " + got : std::string();
    };
  };
  const std::vector<VxReaderCase> cases = {
      {"CopyFileWithFlags", copy(false), "copied Name:", "copied outside"},
      {"CopyFileWithFlags raising", copy(true), "copied Name:", "copied outside"},
      {"FileReadError", [](const std::string& p) { return FileReadError(p) == 0 ? "readable" : ""; }, "readable",
       "readable"},
  };
  for (const VxReaderCase& c : cases)
    for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "");
}
