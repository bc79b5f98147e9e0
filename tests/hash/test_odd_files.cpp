// The hash of a file given by name, given the files that show whether a
// reader reads what it can and says so when it cannot (VxOddFiles.h): a
// /proc file whose stated size is 0 but that holds data, a pipe without a
// writer (the read returns at once), a folder, a file that may not be read
// and a link out of its folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QNKHashes.h"
#include "VxHangGuard.h"
#include "VxOddFiles.h"

TEST(HashFrontEnd, OddFilesAreHashedOrRefused) {
  VxHangGuard guard;
  VxOddFiles odd("hash", "", "outside\n");
  const std::string emptyDigest = GetStringHash("", 5003);
  const std::string outsideDigest = GetStringHash("outside\n", 5003);
  // The /proc file's data differ from read to read: its digest is no
  // digest of nothing.
  const auto described = [&](const std::string& h) {
    if (h.empty()) return std::string();
    if (h == emptyDigest) return std::string("the digest of nothing");
    return h == outsideDigest ? std::string("outside's digest") : std::string("a digest");
  };
  // One digest, and several from one read of the file.
  const VxReaderCase cases[] = {
      {"GetFileHash", [&](const std::string& p) { return described(GetFileHash(p, 5003)); }, "a digest",
       "outside's digest"},
      {"GetFileHashes",
       [&](const std::string& p) {
         const std::vector<std::string> h = GetFileHashes(p, {5003, 7005});
         return h.size() == 2 ? described(h[0]) : std::string("no list of two digests");
       },
       "a digest", "outside's digest"},
  };
  for (const VxReaderCase& c : cases)
    for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "") << c.Name;
}
