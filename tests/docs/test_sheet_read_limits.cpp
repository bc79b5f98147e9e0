// The ODS and XLSX readers on small crafted parts that ask for millions of
// cells: each read, in a forked child, stays within a bound of memory (peak
// resident size) and ends soon. The XLSX reader keeps what it read before its
// budget ended; the ODS reader, which cannot keep every row with content,
// fails with its reason and keeps nothing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "QNKDocODSMinimal.h"
#include "QNKDocXLSXMinimal.h"
#include "crafted_sheets.h"

using namespace crafted_sheets;

namespace {

struct TChildResult {
  long PeakGrowthKiB = -1;
  long Millis = -1;
  long Rows = -1;
  long Cells = -1;
  bool Loaded = false;
  bool RowsAlike = false;  // every row with text holds the same cells
  char Reason[200] = {};   // the ODS reader's reason for a failed read
};

long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Reads ACase in a forked child and returns what it measured.
TChildResult ReadInChild(const TCrafted& ACase) {
  int fd[2];
  EXPECT_EQ(pipe(fd), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    TChildResult r;
    const long before = PeakKiB();
    const auto start = std::chrono::steady_clock::now();
    TStrArray2D data;
    if (ACase.Ods) {
      TDocODSMinimal doc;
      r.Loaded = doc.LoadFromContentXML(ACase.Content);
      data = doc.Data();
      std::snprintf(r.Reason, sizeof r.Reason, "%s", doc.ReadError().c_str());
    } else {
      TDocXLSXMinimal doc;
      r.Loaded = doc.LoadFromParts(ACase.Content, ACase.Shared);
      data = doc.Data();
    }
    r.Millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    r.PeakGrowthKiB = PeakKiB() - before;
    r.Rows = static_cast<long>(data.size());
    r.Cells = 0;
    r.RowsAlike = true;
    const TStrArray* first = nullptr;
    for (const auto& row : data) {
      r.Cells += static_cast<long>(row.size());
      bool text = false;
      for (const auto& c : row) text = text || !c.empty();
      if (!text) continue;
      if (!first) first = &row;
      r.RowsAlike = r.RowsAlike && row == *first;
    }
    if (write(fd[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(2);
    _exit(0);
  }
  close(fd[1]);
  TChildResult r;
  EXPECT_EQ(read(fd[0], &r, sizeof r), static_cast<ssize_t>(sizeof r));
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return r;
}

}  // namespace

TEST(SheetReadLimits, CraftedRepeatsStayWithinMemoryBound) {
  for (const TCrafted& c : CraftedSheets()) {
    SCOPED_TRACE(c.Name);
    EXPECT_LT(c.Content.size() + c.Shared.size(), c.Ods ? 1000u : 200000u);
    const TChildResult r = ReadInChild(c);
    // 64 MiB of peak growth (the sanitizer build's own overhead included);
    // before the budget these reads took 0.5 to 1 GiB.
    EXPECT_GE(r.PeakGrowthKiB, 0);
    EXPECT_LT(r.PeakGrowthKiB, 64 * 1024);
    // A bound that catches a run through millions of cells, not a timing.
    EXPECT_LT(r.Millis, 10000);
    if (c.Ods) {
      // Every case asks for more rows with content than fit: no table, and
      // the reason.
      EXPECT_FALSE(r.Loaded);
      EXPECT_EQ(r.Rows, 0);
      EXPECT_NE(std::string(r.Reason).find("bytes of memory"), std::string::npos) << r.Reason;
    } else {
      // The table read up to the budget is kept, and every row with text is
      // whole: the budget ends the table between rows.
      EXPECT_TRUE(r.Loaded);
      EXPECT_GE(r.Rows, 1);
      EXPECT_TRUE(r.RowsAlike);
    }
    RecordProperty(std::string(c.Name) + "_peak_kib", std::to_string(r.PeakGrowthKiB));
    std::printf("%-28s rows %8ld cells %9ld peak +%6ld KiB %5ld ms\n", c.Name, r.Rows, r.Cells, r.PeakGrowthKiB,
                r.Millis);
  }
}
