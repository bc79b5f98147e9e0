// Measures the Matroska reader on crafted files whose eight nested pairs of
// Info and Segment elements each claim to reach to the end of the file,
// followed by a tail of 20,000 and 200,000 empty Void elements (40 KB and
// 400 KB). A walk that ends each child where its parent ends reads every
// element once, in time linear in the tail; one that followed each Segment
// to the end of the file walked the tail again at every level, 256 times
// (half a minute for the 40 KB file in a sanitizer build).
// Each read is made up to three times, the fastest counts. Usage:
// bench_fileinfo. Exits 1 when a read misses its target or does not report
// the file's duration and bit rate. Target (Release): 15 us per element of
// the tail and 5 ms besides, that is 305 ms and 3.005 s (a read costs about
// 4.5 us per element, the reader's stream asking the system for each
// element's few bytes; the walk of every level again costs 256 times that);
// 20 times the target in a build with sanitizers or without optimisation.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "QNKMediaInfoMatroska.h"
#include "crafted_matroska.h"
#include "../bench_time_factor.h"

int main() {
  const double timeFactor = kBenchTimeFactor;
  namespace cm = crafted_matroska;
  bool ok = true;
  const std::string file = "/tmp/vx_bench_fileinfo_" + std::to_string(getpid()) + ".mkv";
  for (const size_t voids : {20000u, 200000u}) {
    const std::string data = cm::NestedFile(voids);
    {
      std::ofstream f(file, std::ios::binary | std::ios::trunc);
      f.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    const double target = (0.005 + 15e-6 * static_cast<double>(voids)) * timeFactor;
    double best = 0;
    bool right = true;
    // A run beyond the target ends the repeats: the target is missed.
    for (int run = 0; run < 3 && (run == 0 || best <= target); ++run) {
      const auto start = std::chrono::steady_clock::now();
      TMediaInfoMatroska m;
      const bool read = m.ReadFromFile(file);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      best = run == 0 ? took : std::min(best, took);
      right = right && read && m.DurationExact == cm::kDurationSeconds && m.Bitrate == cm::kBitrate;
    }
    const bool met = right && best <= target;
    ok = ok && met;
    std::printf("matroska_nested_past_parent %7zu voids, %8zu bytes: %8.1f ms (%6.0f ns/element), target %.0f ms%s%s\n",
                voids, data.size(), best * 1000, best * 1e9 / static_cast<double>(voids), target * 1000,
                right ? "" : ", wrong duration or bit rate", met ? "  ok" : "  <-- MISSED");
  }
  std::filesystem::remove(file);
  return ok ? 0 : 1;
}
