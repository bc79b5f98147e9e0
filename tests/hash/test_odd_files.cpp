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
  const VxReaderCase c{"GetFileHash",
                       [&](const std::string& p) {
                         const std::string h = GetFileHash(p, 5003);
                         if (h.empty()) return std::string();
                         if (h == emptyDigest) return std::string("the digest of nothing");
                         return h == outsideDigest ? std::string("outside's digest") : std::string("a digest");
                       },
                       "a digest", "outside's digest"};
  for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "");
  // Several digests from one read (the file list's checksum columns): each
  // digest as GetFileHash gives it, none where the file gives nothing.
  const std::string outsideSha1 = GetStringHash("outside\n", 7001);
  const VxReaderCase several{"GetFileHashes",
                             [&](const std::string& p) {
                               const std::vector<std::string> h = GetFileHashes(p, {5003, 7001});
                               if (h.size() != 2) return std::string("not two digests");
                               if (h[0].empty() != h[1].empty()) return std::string("one digest of two");
                               if (h[0].empty()) return std::string();
                               if (h[0] == emptyDigest) return std::string("the digest of nothing");
                               if (h[0] == outsideDigest && h[1] == outsideSha1) return std::string("outside's digests");
                               return std::string("digests");
                             },
                             "digests", "outside's digests"};
  for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(several, f), "");
}
