// The ODS and XLSX readers on small crafted parts that ask for millions of
// cells and on sparse sheets that reach far rows and columns: each read, in a
// forked child, either keeps every cell with content - the sparse sheets
// read whole - or fails with its reason and keeps nothing; a read that fails
// does so before it makes its grid. Peak resident size stays bounded; a read
// that does not end is ended by its guard.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "QNKDocODSMinimal.h"
#include "QNKDocXLSXMinimal.h"
#include "crafted_sheets.h"

using namespace crafted_sheets;

namespace {

struct TChildResult {
  long PeakGrowthKiB = -1;
  long Rows = -1;
  long Cells = -1;
  bool Loaded = false;
  long LastRow = -1;        // the last row with content
  long LastRowCells = -1;   // its cells
  char LastText[100] = {};  // its cells with content, joined
  char Reason[200] = {};    // the reason of a failed read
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
    // A read that runs into a quadratic or worse cost (a run through billions
    // of cells) is ended here, and the case fails, instead of holding the
    // test without end. The bound is far above any sound read: the largest
    // case (a million rows, four million cells) takes seconds on an idle
    // machine and many times that beside a loaded test run.
    alarm(300);
    TChildResult r;
    const long before = PeakKiB();
    // The reader is measured on its own; its table is looked at in place.
    auto measure = [&](TDocBaseSpreadsheetMinimal& ADoc, auto&& ARead) {
      if (ACase.Budget > 0) ADoc.MinReadMemoryBudget = ACase.Budget;
      r.Loaded = ARead();
      r.PeakGrowthKiB = PeakKiB() - before;
      std::snprintf(r.Reason, sizeof r.Reason, "%s", ADoc.ReadError().c_str());
      const TStrArray2D& data = ADoc.Data();
      r.Rows = static_cast<long>(data.size());
      r.Cells = 0;
      for (size_t i = 0; i < data.size(); ++i) {
        r.Cells += static_cast<long>(data[i].size());
        std::string text;
        for (const auto& c : data[i]) text += c;
        if (text.empty()) continue;
        r.LastRow = static_cast<long>(i);
        r.LastRowCells = static_cast<long>(data[i].size());
        std::snprintf(r.LastText, sizeof r.LastText, "%s", text.c_str());
      }
    };
    if (ACase.Ods) {
      TDocODSMinimal doc;
      measure(doc, [&] { return doc.LoadFromContentXML(ACase.Content); });
    } else {
      TDocXLSXMinimal doc;
      measure(doc, [&] { return doc.LoadFromParts(ACase.Content, ACase.Shared); });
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
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? "the read did not end within its guard of 300 s"
                                                              : "the reading child failed");
  return r;
}

}  // namespace

TEST(SheetReadLimits, EveryCellWithContentIsKeptOrTheReadFailsEarly) {
  for (const TCrafted& c : CraftedSheets(false)) {
    SCOPED_TRACE(c.Name);
    if (!c.Large) {
      EXPECT_LT(c.Content.size() + c.Shared.size(), c.Ods ? 1000u : 300000u);
    }
    const TChildResult r = ReadInChild(c);
    EXPECT_GE(r.PeakGrowthKiB, 0);
    EXPECT_LT(r.PeakGrowthKiB, c.PeakMiB * 1024);
    if (c.Rows < 0) {
      EXPECT_FALSE(r.Loaded);
      EXPECT_EQ(r.Rows, 0);
      EXPECT_NE(std::string(r.Reason).find(c.Reason), std::string::npos) << r.Reason;
    } else {
      EXPECT_TRUE(r.Loaded) << r.Reason;
      EXPECT_STREQ(r.Reason, "");
      EXPECT_EQ(r.Rows, c.Rows);
      EXPECT_EQ(r.LastRow, c.LastRow);
      EXPECT_EQ(r.LastRowCells, c.LastRowCells);
      EXPECT_STREQ(r.LastText, c.LastText);
    }
    RecordProperty(std::string(c.Name) + "_peak_kib", std::to_string(r.PeakGrowthKiB));
    std::printf("%-28s rows %8ld cells %9ld peak +%6ld KiB %s\n", c.Name, r.Rows, r.Cells, r.PeakGrowthKiB, r.Reason);
  }
}
