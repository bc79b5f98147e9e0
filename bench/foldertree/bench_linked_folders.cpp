// Searches a folder holding n folders, each with one file and a link to every
// other folder (n * (n - 1) links), for n = 8, 16 and 64. A search that
// enters each real folder once stats every link once: time grows with the
// number of links. One that stopped only at a folder of the current path
// walked every order of links: 8 folders meant 109,601 folders entered
// (11 s), 16 would never end.
// Each search runs up to three times, the fastest counts. Usage:
// bench_foldertree_linked. Exits 1 when a search misses its target or does
// not find each file exactly once. Target (Release): 20 us per link and
// 5 ms besides; 20 times that in a build with sanitizers or without
// optimisation.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "QNKFileFinderObjects.h"
#include "../bench_time_factor.h"

int main() {
  const double timeFactor = kBenchTimeFactor;
  namespace fs = std::filesystem;
  bool ok = true;
  const fs::path base = fs::temp_directory_path() / ("vx_bench_linked_" + std::to_string(getpid()));
  for (const int n : {8, 16, 64}) {
    const fs::path top = base / std::to_string(n);
    for (int i = 0; i < n; ++i) {
      fs::create_directories(top / ("f" + std::to_string(i)));
      std::ofstream(top / ("f" + std::to_string(i)) / "x.txt") << "x";
    }
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (i != j)
          fs::create_directory_symlink(top / ("f" + std::to_string(j)),
                                       top / ("f" + std::to_string(i)) / ("to" + std::to_string(j)));
    const double links = double(n) * (n - 1);
    const double target = (0.005 + 20e-6 * links) * timeFactor;
    double best = 0;
    bool right = true;
    for (int run = 0; run < 3 && (run == 0 || best <= target); ++run) {
      const auto start = std::chrono::steady_clock::now();
      TFileFinderObj f(top.string(), true);
      const bool found = f.Search();
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      best = run == 0 ? took : std::min(best, took);
      right = right && found && f.FoundFiles.size() == size_t(n) && f.TotalSize == n;
      if (!right) std::printf("found %zu files, %lld bytes\n", f.FoundFiles.size(), (long long)f.TotalSize);
    }
    const bool met = right && best <= target;
    ok = ok && met;
    std::printf("linked_folders %3d folders, %5.0f links: %8.2f ms, target %.1f ms%s%s\n", n, links, best * 1000,
                target * 1000, right ? "" : ", a file found more or less than once", met ? "  ok" : "  <-- MISSED");
  }
  fs::remove_all(base);
  return ok ? 0 : 1;
}
