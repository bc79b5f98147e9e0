// The row store of the list view.
//
//   bench_listview_rows [google-benchmark flags]
//
// BM_AddRowsInOneUpdate: 1,000,000 rows (two string cells, one integer cell)
// added between BeginUpdate and EndUpdate. Target: under 1 s.
// BM_AddRowsInOneUpdate/counted: the same, the caller announcing the number
// of rows with ReserveItems first (as a caller that knows it does).
// Nearly all of the time is the first touch of fresh memory (about 260 bytes
// a row); on virtual machines that cost varies with the host's load, so
// compare medians of several runs (--benchmark_repetitions=5).
// BM_SortFileNamesNaturally: 100,000 generated file names sorted in natural
// order (case ignored, the default). Afterwards a table prints the best of
// three sorts beside the best of three runs of
//   sort -V names.txt > /dev/null
// on the same lines, and their ratio. Target: at most 2x `sort -V`.
// Build in Release (sanitizer builds are not meaningful for timing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "VirtualListViewRows.h"

namespace {

std::vector<std::string> FileNames(int ACount) {
  std::mt19937 gen(42);
  const char* stems[] = {"IMG_", "Report ", "file", "Track ", "scan-", "Beleg ", "photo", "Übersicht ", "data_v"};
  const char* exts[] = {".jpg", ".txt", ".pdf", ".mp3", ".odt", ".png"};
  std::vector<std::string> r;
  r.reserve(static_cast<size_t>(ACount));
  for (int i = 0; i < ACount; ++i) {
    std::string s = stems[gen() % 9];
    s += std::to_string(gen() % 20000);
    if (gen() % 3 == 0) s += " (" + std::to_string(gen() % 12) + ")";
    if (gen() % 4 == 0) s += "." + std::to_string(gen() % 30);
    s += exts[gen() % 6];
    r.push_back(std::move(s));
  }
  return r;
}

void Fill(TVirtualListViewRows& L, const std::vector<std::string>& ANames) {
  L.AddColumn(vlvColCustomStr, 0, "Name", 200, 0);
  L.BeginUpdate();
  for (size_t i = 0; i < ANames.size(); ++i) L.AddItem(static_cast<int32_t>(i), {ANames[i]}, {});
  L.EndUpdate();
}

void BM_AddRowsInOneUpdate(benchmark::State& state) {
  const bool counted = state.range(0) != 0;
  for (auto _ : state) {
    TVirtualListViewRows L;
    L.AddColumn(vlvColCustomStr, 0, "Name", 200, 0);
    L.AddColumn(vlvColCustomStr, 1, "Kind", 100, 1);
    L.AddColumn(vlvColCustomInt, 0, "Size", 100, 2);
    L.BeginUpdate();
    if (counted) L.ReserveItems(1000000);
    for (int i = 0; i < 1000000; ++i) L.AddItem(i, {"name", "kind"}, {i});
    L.EndUpdate();
    benchmark::DoNotOptimize(L.RowCount());
  }
}
BENCHMARK(BM_AddRowsInOneUpdate)->ArgName("counted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SortFileNamesNaturally(benchmark::State& state) {
  const std::vector<std::string> names = FileNames(100000);
  for (auto _ : state) {
    state.PauseTiming();
    TVirtualListViewRows L;
    Fill(L, names);
    state.ResumeTiming();
    L.SortAscending(vlvColCustomStr, 0);
  }
}
BENCHMARK(BM_SortFileNamesNaturally)->Unit(benchmark::kMillisecond);

double Seconds(const std::chrono::steady_clock::time_point& AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

void CompareWithSortV() {
  const std::vector<std::string> names = FileNames(100000);
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp ? tmp : "/tmp") + "/vx_bench_names.txt";
  {
    std::ofstream f(path);
    for (const std::string& n : names) f << n << '\n';
  }
  double ours = 1e9, peer = 1e9;
  for (int run = 0; run < 3; ++run) {
    TVirtualListViewRows L;
    Fill(L, names);
    auto t = std::chrono::steady_clock::now();
    L.SortAscending(vlvColCustomStr, 0);
    ours = std::min(ours, Seconds(t));
    t = std::chrono::steady_clock::now();
    const std::string cmd = "LC_ALL=C.UTF-8 sort -V " + path + " > /dev/null";
    if (std::system(cmd.c_str()) != 0) std::printf("sort -V failed\n");
    peer = std::min(peer, Seconds(t));
  }
  std::remove(path.c_str());
  std::printf("\n%-36s %10s %10s %7s\n", "100,000 file names", "ours (s)", "sort -V", "ratio");
  std::printf("%-36s %10.3f %10.3f %7.2f\n", "natural order, case ignored", ours, peer, ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CompareWithSortV();
  return 0;
}
