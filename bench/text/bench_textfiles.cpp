// Loading large text files with code-page detection, beside iconv.
//
//   bench_textfiles [google-benchmark flags]
//   VX_BENCH_MB=100 (default) sets the file size in MB; VX_BENCH_DIR the
//   folder for the generated files (default $TMPDIR or /tmp).
//
// Three files of the same mixed Cyrillic/Latin text are generated: UTF-8,
// Windows-1251 and UTF-16LE without byte-order mark (so detection walks the
// whole file: zero-byte statistics for UTF-16, the UTF-8 walk for the others).
// The Google Benchmark part times LoadTextFile (detection + decoding) and
// LoadTextFileInCodePage; afterwards a table prints, per file, the median of
// paired runs (VX_BENCH_RUNS, default 5) of LoadTextFile beside
//   iconv -f X -t UTF-8 file > /dev/null
// and the ratio of the medians. Target: within 1.5x of iconv. Build in Release
// (build/release/bench/text/bench_textfiles); sanitizer builds are not
// meaningful for timing.
//
// Windows-1251 bytes are told from Latin-1 by ICU's charset detector, which
// sees a window of 8 KiB of the file. The SmallFile rows time whole loads
// of small files (a file list previews many): 10 bytes of Latin-1 (too few
// bytes above 7F to ask the detector) and 2 KB of Windows-1251 prose (asked).
//
// The AppendLines row appends five lines of 60 bytes to the UTF-8 file (100
// MB) with SaveTextFile, as a log is extended. Target: the time of the lines
// and their flush to disk, the same at VX_BENCH_MB=10 and 100 (some 20 ms for
// the five; writing the whole file anew for every line took 12 s and 100 MB
// of free space each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QNKTextFiles.h"

namespace {

struct TBenchFile {
  const char* Name;
  int CodePage;
  const char* Iconv;
  std::string Path;
};

std::vector<TBenchFile>& Files() {
  static std::vector<TBenchFile> files = {{"UTF-8", 65001, "UTF-8", ""},
                                          {"Windows-1251", 1251, "CP1251", ""},
                                          {"UTF-16LE", 1200, "UTF-16LE", ""}};
  return files;
}

std::string MakeText(size_t ABytes) {
  const std::string line =
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80! Hello world, "
      "\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 \xE2\x84\x96 42; plain ASCII words follow here.\r\n";
  std::string text;
  text.reserve(ABytes + line.size());
  while (text.size() < ABytes) text += line;
  return text;
}

double Seconds(const std::chrono::steady_clock::time_point& AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

void BM_LoadTextFile(benchmark::State& AState, const TBenchFile* AFile) {
  for (auto _ : AState) {
    std::string text = LoadTextFile(AFile->Path);
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_LoadSmallFile(benchmark::State& AState, const std::string* APath) {
  for (auto _ : AState) {
    std::string text = LoadTextFile(*APath);
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_LoadInCodePage(benchmark::State& AState, const TBenchFile* AFile) {
  for (auto _ : AState) {
    std::string text;
    LoadTextFileInCodePage(text, AFile->Path, AFile->CodePage, 0, 0);
    benchmark::DoNotOptimize(text.data());
  }
}

}  // namespace

void BM_AppendLines(benchmark::State& AState, const TBenchFile* AFile) {
  const std::string line = "appended line \xC3\xA4\xE2\x82\xAC with a few words of text, 60 bytes\n";
  for (auto _ : AState)
    for (int i = 0; i < 5; ++i)
      if (!SaveTextFile(line, AFile->Path, 65001, false, true)) AState.SkipWithError("the append failed");
}

int main(int argc, char** argv) {
  const char* mbEnv = std::getenv("VX_BENCH_MB");
  const size_t mb = mbEnv ? static_cast<size_t>(std::atol(mbEnv)) : 100;
  const char* dirEnv = std::getenv("VX_BENCH_DIR");
  const char* tmpEnv = std::getenv("TMPDIR");
  const std::string dir = dirEnv ? dirEnv : tmpEnv ? tmpEnv : "/tmp";

  {
    const std::string text = MakeText(mb * 1000 * 1000);
    for (auto& f : Files()) {
      f.Path = dir + "/vx-bench-" + f.Iconv + ".txt";
      if (!SaveTextFile(text, f.Path, f.CodePage, false, false)) {
        std::fprintf(stderr, "cannot write %s\n", f.Path.c_str());
        return 1;
      }
    }
  }

  for (auto& f : Files()) {
    benchmark::RegisterBenchmark((std::string("LoadTextFile/") + f.Name).c_str(), BM_LoadTextFile, &f)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((std::string("LoadTextFileInCodePage/") + f.Name).c_str(), BM_LoadInCodePage,
                                 &f)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  static const std::string smallLatin1 = dir + "/vx-bench-small-latin1.txt",
                           small1251 = dir + "/vx-bench-small-1251.txt";
  {
    std::string prose;
    while (prose.size() < 2000)
      prose += "\xD3\xF2\xF0\xEE\xEC \xEC\xFB \xE2\xFB\xF8\xEB\xE8 \xE8\xE7 \xE4\xEE\xEC\xE0 "
               "\xF0\xE0\xED\xEE, \xEA\xEE\xE3\xE4\xE0 \xED\xE0 \xF3\xEB\xE8\xF6\xE0\xF5 "
               "\xE5\xF9\xB8 \xED\xE8\xEA\xEE\xE3\xEE \xED\xE5 \xE1\xFB\xEB\xEE.\n";
    FILE* a = std::fopen(smallLatin1.c_str(), "wb");
    FILE* b = std::fopen(small1251.c_str(), "wb");
    if (!a || !b) return 1;
    std::fputs("Caf\xE9 cr\xE8me", a);
    std::fwrite(prose.data(), 1, prose.size(), b);
    std::fclose(a);
    std::fclose(b);
  }
  benchmark::RegisterBenchmark("LoadSmallFile/Latin-1 10 bytes", BM_LoadSmallFile, &smallLatin1)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("LoadSmallFile/Windows-1251 2 KB", BM_LoadSmallFile, &small1251)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("AppendLines/5 lines to the UTF-8 file", BM_AppendLines, &Files()[0])
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const char* runsEnv = std::getenv("VX_BENCH_RUNS");
  const int runs = runsEnv ? std::max(1, std::atoi(runsEnv)) : 5;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
  };
  std::printf("\n%-14s %10s %10s %8s   (%zu MB of text, medians of %d paired runs)\n", "file", "ours ms",
              "iconv ms", "ratio", mb, runs);
  for (const auto& f : Files()) {
    std::vector<double> ours, iconv;
    for (int i = 0; i < runs; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      std::string text = LoadTextFile(f.Path);
      benchmark::DoNotOptimize(text.data());
      ours.push_back(Seconds(t0));
      const std::string cmd = std::string("iconv -f ") + f.Iconv + " -t UTF-8 '" + f.Path + "' > /dev/null";
      t0 = std::chrono::steady_clock::now();
      if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "iconv failed on %s\n", f.Path.c_str());
      iconv.push_back(Seconds(t0));
    }
    const double mo = median(ours), mi = median(iconv);
    std::printf("%-14s %10.1f %10.1f %8.2f\n", f.Name, mo * 1000, mi * 1000, mo / mi);
  }
  for (const auto& f : Files()) std::remove(f.Path.c_str());
  std::remove(smallLatin1.c_str());
  std::remove(small1251.c_str());
  return 0;
}
