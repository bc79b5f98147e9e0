// The MIME database's files, given as the files that show whether a reader
// reads what it can and says so when it cannot (VxOddFiles.h): the glob list
// of a database folder is a /proc file whose stated size is 0 (read: a
// database without the glob, whose types get the default icon), a pipe
// without a writer (the database is made at once), a folder or a file that
// may not be read (these count as missing: the fixed table answers), or a
// link out of its folder to a glob list (the system's database is often such
// a link), which is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "QNKMimeTypeFinder.h"
#include "VxHangGuard.h"
#include "VxOddFiles.h"

TEST(MimeFinderReaders, OddGlobFilesAreReadOrCountAsMissing) {
  VxHangGuard guard;
  namespace fs = std::filesystem;
  VxOddFiles odd("mime", "", "50:text/x-outside:*.outside\n");
  const VxReaderCase c{"TMimeTypeFinder",
                       [&](const std::string& p) {
                         // A database folder whose globs2 leads to the file.
                         const fs::path db = odd.Root / ("db_" + fs::path(p).filename().string());
                         fs::create_directories(db);
                         fs::create_symlink(p, db / "globs2");
                         std::ofstream(db / "generic-icons") << "text/x-outside:outside-icon\n";
                         TMimeTypeFinder f(db.string());
                         std::string icon;
                         f.GetIconName(icon, "outside");
                         return f.UseFallback ? std::string() : icon;
                       },
                       "text-x-generic", "outside-icon"};
  // The unprivileged child makes its folders in a folder open to it.
  ::chmod(odd.Root.c_str(), 0777);
  for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "");
}
