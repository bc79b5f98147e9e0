// Adding and naturally sorting N real files, and `sort -V` over the same names
// for comparison; reading the image information of N copies of a PNG through
// the reader threads. The files are made once in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FileListViewModel.h"

namespace {

// Temporary folders made by the benchmarks, removed at exit.
std::vector<std::string>& TempDirs() {
  static std::vector<std::string> Dirs;
  return Dirs;
}
void RemoveTempDirs() {
  for (const auto& D : TempDirs()) (void)!system(("rm -rf '" + D + "' '" + D + ".list'").c_str());
}

std::string MakeTempDir(const char* APrefix) {
  std::string Tmpl = std::string("/tmp/") + APrefix + "_XXXXXX";
  std::string D = mkdtemp(Tmpl.data());
  if (TempDirs().empty()) atexit(RemoveTempDirs);
  TempDirs().push_back(D);
  return D;
}

class TQueue : public TFileListCallAfter {
 public:
  void Post(std::function<void()> AFunc) override {
    std::lock_guard<std::mutex> L(M);
    Q.push_back(std::move(AFunc));
  }
  void Drain() {
    for (;;) {
      std::function<void()> F;
      {
        std::lock_guard<std::mutex> L(M);
        if (Q.empty()) return;
        F = std::move(Q.front());
        Q.pop_front();
      }
      F();
    }
  }
  std::mutex M;
  std::deque<std::function<void()>> Q;
};

std::string GListPath;  // the names, one a line, for sort -V

// A folder with AN one-byte files named "track<random number> part<i>.txt".
const TStrArray& Files(int64_t AN) {
  static std::string Dir;
  static TStrArray Paths;
  if (static_cast<int64_t>(Paths.size()) == AN) return Paths;
  if (!Dir.empty()) (void)!system(("rm -rf '" + Dir + "'").c_str());
  Dir = MakeTempDir("vx_bench_filelist");
  Paths.clear();
  srand(7);
  for (int64_t I = 0; I < AN; ++I) {
    std::string P = Dir + "/track" + std::to_string(rand() % 100000) + " part" + std::to_string(I) + ".txt";
    std::ofstream(P).put('x');
    Paths.push_back(P);
  }
  GListPath = Dir + ".list";
  std::ofstream L(GListPath);
  for (const auto& P : Paths) L << P << '\n';
  return Paths;
}

void BM_AddAndSortNatural(benchmark::State& S) {
  const auto& P = Files(S.range(0));
  for (auto _ : S) {
    TFileListViewModel M;
    M.AddFiles(P, true);
    M.SortAscending(flvColName, 0);
    benchmark::DoNotOptimize(M.ItemCount());
  }
}
BENCHMARK(BM_AddAndSortNatural)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference: `sort -V` over the same names (process start included).
void BM_SortV(benchmark::State& S) {
  Files(S.range(0));
  for (auto _ : S) {
    int Rc = system(("sort -V '" + GListPath + "' > /dev/null").c_str());
    benchmark::DoNotOptimize(Rc);
  }
}
BENCHMARK(BM_SortV)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadImagesThreaded(benchmark::State& S) {
  static TStrArray Images;
  if (Images.empty()) {
    std::string D = MakeTempDir("vx_bench_images");
    (void)!system(("convert -size 64x48 xc:red '" + D + "/0.png'").c_str());
    for (int I = 0; I < 3000; ++I) {
      std::string P = D + "/" + std::to_string(I) + ".png";
      if (I) (void)!system(("cp '" + D + "/0.png' '" + P + "'").c_str());
      Images.push_back(P);
    }
  }
  for (auto _ : S) {
    TQueue Q;
    TFileListViewModel M(&Q);
    M.ReadOutImageInfo = true;
    bool Done = false;
    M.OnReadingOutDone = [&] { Done = true; };
    M.AddFiles(Images, true);
    while (!Done) {
      Q.Drain();
      std::this_thread::yield();
    }
  }
}
BENCHMARK(BM_ReadImagesThreaded)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
