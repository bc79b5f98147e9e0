// Measures, each case in a forked child (peak resident size from getrusage):
// - the HTML save of a counter table of 1,000,000 rows (word, count,
//   percentage), as the program saves its counter result: memory per row
//   beyond the table the caller holds, and time;
// - the ODS and XLSX readers on small crafted parts whose repeat counts and
//   cell positions ask for millions of cells, on sparse sheets that reach
//   the last row or column, and on parts of a few KB packed that cost time
//   or memory out of proportion: 4,000,000 bare "&" in a cell, 22,000,000
//   unclosed start tags, 16,777,216 empty shared strings. Peak memory and
//   time; a read that fails does so before it makes its grid, a sparse
//   sheet reads whole;
// - the ODS reader on 990 unclosed start tags followed by 2,000,000 end
//   tags that match none of them: time and memory linear in the input;
// - a read table and the file list's import: an XLSX file of three cells in
//   the last row (1,048,576 rows of 15 cells), read by the document alone and
//   imported by the file list, which reads the rows where the document holds
//   them. The table is held once: each peak stays within the reader's own (a
//   copy doubled it, 1,047 MiB against 527).
// - selector searches over the node tree: 2,000 nested elements searched with
//   "x a a b", 300 siblings with "x ~ p ~ p ~ p" (each step of a selector in
//   time linear in the tree; they took 77 s and 22 s).
// Usage: bench_docs [rows]. Exits 1 when a figure misses its target (300
// bytes per row beyond the texts and 2 MiB; per crafted read its case's time and
// memory: 1 s and 64 MiB, 2 s for the reads of 1,048,576 rows and 160 MiB
// for the ODS ones, 2 s and 96 MiB for the shared strings; 0.5 s and 64 MiB for the
// unmatched tags; 600 MiB for the hand-over of the table of 15.7 million
// cells, and the import within a tenth of the reader's own peak; 0.5 s per
// selector search), or when a
// read does not end as its case says.
// bench_docs --test: the run of the test command (a ctest entry of its own),
// a few seconds long: 100,000 rows for the HTML save, the shared-string part
// at a quarter of its strings, the hand-over at row 262,144 (its target
// scaled to its rows). It checks every result and memory target (in a build
// with sanitizers or without optimisation each memory target twice as
// large) and shows the times without checking them.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "FileListViewModel.h"
#include "QNKDocDOM.h"
#include "QNKDocHTML.h"
#include "QNKDocODSMinimal.h"
#include "QNKDocXLSXMinimal.h"
#include "QNKZIPObjects.h"
#include "crafted_sheets.h"

namespace {

struct TMeasure {
  long PeakGrowthKiB = 0;
  double Seconds = 0;
  long Extra = 0;  // what the case reports (bytes written, rows read)
};

long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// APrepare runs in the child before the baseline; ARun is measured.
TMeasure InChild(const std::function<void()>& APrepare, const std::function<long()>& ARun) {
  int fd[2];
  if (pipe(fd) != 0) std::exit(2);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    APrepare();
    TMeasure m;
    const long before = PeakKiB();
    const auto start = std::chrono::steady_clock::now();
    m.Extra = ARun();
    m.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.PeakGrowthKiB = PeakKiB() - before;
    if (write(fd[1], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(2);
    _exit(0);
  }
  close(fd[1]);
  TMeasure m;
  if (read(fd[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) std::exit(2);
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const bool test = argc > 1 && std::string(argv[1]) == "--test";
  const long rows = test ? 100000 : argc > 1 ? std::atol(argv[1]) : 1000000;
  // The test command's run checks results and memory, never a time: a time
  // taken on a loaded machine can miss any target, and a test must not fail
  // by chance. Times are shown; the benchmark's own runs check them.
  const double timeFactor = test ? std::numeric_limits<double>::infinity() : 1;
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
  const long memoryFactor = test ? 2 : 1;
#else
  const long memoryFactor = 1;
#endif
  bool ok = true;
  // A figure that misses its target is marked.
  auto check = [&ok](bool AMet) {
    if (!AMet) ok = false;
    return AMet ? "" : "  <-- MISSED";
  };

  // The counter table the program holds before it saves (not measured).
  static TStrArray2D table;
  static long textBytes = 0;
  auto prepare = [rows] {
    table.reserve(static_cast<size_t>(rows));
    for (long i = 0; i < rows; ++i) {
      table.push_back({"word" + std::to_string(i), std::to_string(1000000 - i),
                       std::to_string((1000000 - i) % 100) + ".0123 %"});
      for (const auto& c : table.back()) textBytes += static_cast<long>(c.size());
    }
  };
  const std::string file = "/tmp/vx_bench_docs_" + std::to_string(getpid()) + ".html";
  const TMeasure h = InChild(prepare, [&] {
    TDocHTML doc;
    doc.DocumentTitle = "Vorlix";
    doc.Page().Tables().AddTable(table);
    if (!doc.SaveToFile(file)) return -1L;
    FILE* f = std::fopen(file.c_str(), "rb");
    long size = -1;
    if (f) {
      std::fseek(f, 0, SEEK_END);
      size = std::ftell(f);
      std::fclose(f);
    }
    return size;
  });
  std::remove(file.c_str());
  // The page itself is text the save must hold once; the table's copy in the
  // document holds the cell texts again. Per row beyond both (after 2 MiB
  // that a save holds whatever the table, which weigh on a short run):
  const double perRow = h.PeakGrowthKiB * 1024.0 / static_cast<double>(rows);
  const double pagePerRow = static_cast<double>(h.Extra) / static_cast<double>(rows);
  const double beyond = perRow - pagePerRow;
  std::printf("html_save rows %ld: %.2f s, peak +%.1f MiB, %.0f bytes/row (page %.0f bytes/row, %.0f beyond it)%s\n",
              rows, h.Seconds, h.PeakGrowthKiB / 1024.0, perRow, pagePerRow, beyond,
              check(h.Extra > 0 && beyond <= (300 + 2.0 * 1048576 / static_cast<double>(rows)) * memoryFactor));

  for (const crafted_sheets::TCrafted& c : crafted_sheets::CraftedSheets(!test)) {
    const TMeasure m = InChild([] {}, [&c] {
      auto read = [&c](TDocBaseSpreadsheetMinimal& ADoc, auto&& ALoad) {
        if (c.Budget > 0) ADoc.MinReadMemoryBudget = c.Budget;
        // The rows read, -1 for a failed read.
        return ALoad() ? static_cast<long>(ADoc.Data().size()) : -1L;
      };
      if (c.Ods) {
        TDocODSMinimal doc;
        return read(doc, [&] { return doc.LoadFromContentXML(c.Content); });
      }
      TDocXLSXMinimal doc;
      return read(doc, [&] { return doc.LoadFromParts(c.Content, c.Shared); });
    });
    std::printf("%-28s %8zu bytes of XML: %.3f s, peak +%.1f MiB, %s%s\n", c.Name, c.Content.size() + c.Shared.size(),
                m.Seconds, m.PeakGrowthKiB / 1024.0,
                m.Extra < 0 ? "failed" : (std::to_string(m.Extra) + " rows").c_str(),
                check(m.Seconds <= c.Seconds * timeFactor && m.PeakGrowthKiB <= c.PeakMiB * 1024 * memoryFactor &&
                      m.Extra == c.Rows));
  }

  // 990 unclosed <a> and 2,000,000 </b> in a cell's paragraph: each end tag
  // is dropped at once, not looked up through every open element.
  {
    std::string deep;
    for (int i = 0; i < 990; ++i) deep += "<a>";
    for (int i = 0; i < 2000000; ++i) deep += "</b>";
    const std::string content = crafted_sheets::OdsContent(
        "<table:table-row><table:table-cell><text:p>x" + deep +
        "</text:p></table:table-cell></table:table-row><table:table-row><table:table-cell><text:p>y</text:p>"
        "</table:table-cell></table:table-row>");
    const TMeasure m = InChild([] {}, [&content] {
      TDocODSMinimal doc;
      return doc.LoadFromContentXML(content) && doc.Data() == TStrArray2D{{"x"}, {"y"}} ? 2L : -1L;
    });
    std::printf("%-28s %8zu bytes of XML: %.3f s, peak +%.1f MiB, %s%s\n", "ods_unmatched_end_tags", content.size(),
                m.Seconds, m.PeakGrowthKiB / 1024.0, m.Extra < 0 ? "wrong result" : "2 rows",
                check(m.Seconds <= 0.5 * timeFactor && m.PeakGrowthKiB <= 64 * 1024 * memoryFactor && m.Extra == 2));
  }

  // Selector searches whose chains used to be tested again for every
  // candidate relative.
  {
    // No x: every chain is tried to its end and fails.
    std::string nested;
    for (int i = 0; i < 2000; ++i) nested += "<a>";
    nested += "<b/>";
    std::string siblings;
    for (int i = 0; i < 300; ++i) siblings += "<p>" + std::to_string(i) + "</p>";
    const struct {
      const char* Name;
      std::string Text, Selector;
    } searches[] = {{"selector_nested_2000", nested, "x a a b"}, {"selector_siblings_300", siblings, "x ~ p ~ p ~ p"}};
    for (const auto& c : searches) {
      TDocDOM dom;
      dom.LoadFromString(c.Text);
      const auto start = std::chrono::steady_clock::now();
      const bool found = dom.FindNodeBySelector(c.Selector) != nullptr;
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const bool right = !found;
      std::printf("%-28s %.3f s, %s%s\n", c.Name, seconds, right ? "as expected" : "wrong result",
                  check(right && seconds <= 0.5 * timeFactor));
    }
  }

  // The table a reader hands over to the file list's import: three cells in
  // the last row give every one of the 1,048,576 rows 15 cells (about 500
  // MiB). The import reads the rows where the document holds them, so the
  // table is held once.
  const long lastRow = test ? 262144 : 1048576;
  const std::string last = std::to_string(lastRow);
  const std::string folder = "/tmp/vx_bench_docs_" + std::to_string(getpid());
  const std::string xlsx = folder + ".xlsx";
  {
    std::filesystem::create_directories(folder + "/xl/worksheets");
    std::ofstream(folder + "/xl/worksheets/sheet1.xml")
        << crafted_sheets::XlsxSheet("<row r=\"" + last + "\">" + crafted_sheets::XlsxCell("A" + last, "a") +
                                     crafted_sheets::XlsxCell("B" + last, "b") +
                                     crafted_sheets::XlsxCell("O" + last, "/c") + "</row>");
    std::remove(xlsx.c_str());
    TZipperFilelist zip({folder + "/xl/worksheets/sheet1.xml"}, xlsx);
    zip.SetBaseFolder(folder);
    if (!zip.ZipFiles()) ok = false;
  }
  const long handOverMiB = 600 * lastRow / 1048576 * memoryFactor;
  // The reader alone: the rows are counted where the document holds them
  // (GetData would copy them).
  const TMeasure alone = InChild([] {}, [&] {
    TDocXLSXMinimal doc;
    if (!doc.LoadFromFile(xlsx)) return -1L;
    return static_cast<long>(doc.Data().size());
  });
  const TMeasure import = InChild([] {}, [&] {
    TFileListViewModel model;
    return model.ImportXLSXFileList(xlsx, false, false) ? 1L : -1L;
  });
  std::printf("%-28s %.3f s, peak +%.1f MiB, %ld rows (target %ld MiB)%s\n", "xlsx_last_row_handed_over", alone.Seconds,
              alone.PeakGrowthKiB / 1024.0, alone.Extra, handOverMiB,
              check(alone.Extra == lastRow && alone.PeakGrowthKiB <= handOverMiB * 1024));
  // The import holds the table once: within a tenth of the reader's peak.
  const long importKiB = std::min(handOverMiB * 1024, alone.PeakGrowthKiB + alone.PeakGrowthKiB / 10);
  std::printf("%-28s %.3f s, peak +%.1f MiB, %s (target %.1f MiB)%s\n", "xlsx_last_row_file_list", import.Seconds,
              import.PeakGrowthKiB / 1024.0, import.Extra > 0 ? "imported" : "failed", importKiB / 1024.0,
              check(import.Extra == 1 && import.PeakGrowthKiB <= importKiB));
  std::filesystem::remove_all(folder);
  std::remove(xlsx.c_str());
  return ok ? 0 : 1;
}
