// Removing half of N rows and all of them (N up to 200,000), half also with
// the row filter on and a deletion handler assigned;
// adding and naturally sorting N real files, and `sort -V` over the same names
// for comparison; reading the image information of 3,000 copies of a PNG, and
// the image, audio and video information of 3,000 mixed media files through
// the reader threads, beside `mediainfo --Output=JSON` and `exiftool -json
// -fast` over the same folder (peak memory as counters); importing an HTML
// list of millions of bare "&". The files are made once in temporary
// folders. Run by hand on a release build.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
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
  for (const auto& D : TempDirs())
    (void)!system(("rm -rf '" + D + "' '" + D + ".list' '" + D + ".rss' '" + D + ".out'").c_str());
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

// The two halves apart: adding alone, and sorting an added list (by name,
// alternately ascending and descending, so that each sort has work to do).
void BM_AddOnly(benchmark::State& S) {
  const auto& P = Files(S.range(0));
  for (auto _ : S) {
    TFileListViewModel M;
    M.AddFiles(P, true);
    benchmark::DoNotOptimize(M.ItemCount());
  }
}
BENCHMARK(BM_AddOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortOnlyNatural(benchmark::State& S) {
  const auto& P = Files(S.range(0));
  TFileListViewModel M;
  M.AddFiles(P, true);
  bool Down = false;
  for (auto _ : S) {
    M.Sort(flvColName, 0, Down);
    Down = !Down;
  }
}
BENCHMARK(BM_SortOnlyNatural)->Arg(100000)->Unit(benchmark::kMillisecond);

// Removing every second row, and removing all rows, of N rows (the first N of
// 200,000 files): one pass each, so the time grows with N, not with N².
void RemoveBench(benchmark::State& S, bool AAll) {
  const auto& All = Files(200000);
  const TStrArray P(All.begin(), All.begin() + S.range(0));
  for (auto _ : S) {
    S.PauseTiming();
    TFileListViewModel M;
    M.AllowDublicates = false;  // the duplicate map is kept up to date too
    M.AddFiles(P, true);
    TIntArray Every2nd;
    for (int32_t I = 0; I < M.ItemCount(); I += 2) Every2nd.push_back(I);
    S.ResumeTiming();
    if (AAll) M.RemoveAll();
    else M.RemoveItems(Every2nd);
    benchmark::DoNotOptimize(M.ItemCount());
  }
}
// Removing every second row of N with the row filter on (every row shown)
// and a handler assigned: the handler hears each item's row, which the
// removal finds once for all items (target: 200,000 rows in at most 0.3 s).
void BM_RemoveHalfFilteredWithHandler(benchmark::State& S) {
  const auto& All = Files(200000);
  const TStrArray P(All.begin(), All.begin() + S.range(0));
  int64_t Asked = 0;
  for (auto _ : S) {
    S.PauseTiming();
    TFileListViewModel M;
    M.AddFiles(P, true);
    M.Filters = {{flvColPath, ".txt", 1, false, 0}};
    M.SetFilterOn(true);
    M.OnDeleteItem = [&](int32_t ARow, int32_t, int32_t, bool& ACanDelete) {
      Asked += ARow >= 0;
      ACanDelete = true;
    };
    TIntArray Every2nd;
    for (int32_t I = 0; I < M.ItemCount(); I += 2) Every2nd.push_back(I);
    S.ResumeTiming();
    M.RemoveItems(Every2nd);
    benchmark::DoNotOptimize(M.RowCount());
  }
  S.counters["asked"] = static_cast<double>(Asked) / static_cast<double>(S.iterations());
}
BENCHMARK(BM_RemoveHalfFilteredWithHandler)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RemoveHalf(benchmark::State& S) { RemoveBench(S, false); }
void BM_RemoveAll(benchmark::State& S) { RemoveBench(S, true); }
BENCHMARK(BM_RemoveHalf)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RemoveAll)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Importing an HTML list whose first element text is "/" and N bare "&",
// the second the path of one real file: character references are looked
// for only as far as one can reach, so the import takes time linear in N (a
// search to the end of the text for each "&" took minutes). Target: 2,000,000
// in at most 0.5 s (Release). The list's one name must be the file's.
void BM_ImportBareAmpersands(benchmark::State& S) {
  static const std::string D = MakeTempDir("vx_bench_amps");
  const std::string File = D + "/plain.txt";
  const std::string Html = D + "/amps" + std::to_string(S.range(0)) + ".html";
  if (!std::filesystem::exists(Html)) {
    std::ofstream(File) << "plain";
    std::ofstream F(Html);
    F << "<html><body><p>/" << std::string(static_cast<size_t>(S.range(0)), '&') << "</p><p>" << File
      << "</p></body></html>";
  }
  for (auto _ : S) {
    TFileListViewModel M;
    const bool Read = M.ImportFileList(Html, false, true);
    if (!Read || M.ItemCount() != 1 || M.Items()[0].FilePath != File) {
      S.SkipWithError("the import did not give the one name");
      break;
    }
  }
  S.SetItemsProcessed(S.iterations() * S.range(0));
}
BENCHMARK(BM_ImportBareAmpersands)->Arg(500000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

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

// 3,000 mixed media files: PNG and JPEG images, MP3, WAV and FLAC audio, MP4
// and MKV video (600 of each of five sources made by the tools, copied).
const std::string& MixedFolder() {
  static std::string D;
  if (!D.empty()) return D;
  D = MakeTempDir("vx_bench_mixed");
  std::string Src = D + "/src";
  (void)!system(("mkdir -p '" + Src + "' && cd '" + Src +
                 "' && convert -size 640x480 plasma: a.png 2>/dev/null && convert -size 800x600 gradient:red-blue b.jpg"
                 " && sox -n -r 44100 -c 2 t.wav synth 3 sine 440 && lame --quiet -b 128 t.wav c.mp3"
                 " && flac --silent -o d.flac t.wav"
                 " && ffmpeg -v error -f lavfi -i testsrc=size=320x240:rate=25 -t 2 -pix_fmt yuv420p e.mp4"
                 " && ffmpeg -v error -i e.mp4 -c copy f.mkv")
                    .c_str());
  const char* Names[] = {"a.png", "b.jpg", "c.mp3", "t.wav", "d.flac", "e.mp4", "f.mkv"};
  // Names without numbers: mediainfo would take numbered names for one image
  // or audio sequence and describe them as a single file.
  int Made = 0;
  for (int I = 0; Made < 3000; ++I) {
    std::string Tag;
    for (int V = I; Tag.size() < 3; V /= 26) Tag += static_cast<char>('a' + V % 26);
    for (const char* N : Names) {
      if (Made >= 3000) break;
      std::filesystem::copy_file(Src + "/" + N, D + "/" + Tag + "-" + N);
      ++Made;
    }
  }
  std::filesystem::remove_all(Src);
  return D;
}

TStrArray MixedFiles() {
  TStrArray R;
  const std::string& D = MixedFolder();
  FILE* P = popen(("ls '" + D + "'").c_str(), "r");
  char Buf[4096];
  while (P && fgets(Buf, sizeof Buf, P)) {
    std::string L = Buf;
    while (!L.empty() && L.back() == '\n') L.pop_back();
    R.push_back(D + "/" + L);
  }
  if (P) pclose(P);
  return R;
}

long MaxRssKiB(int AWho) {
  struct rusage U {};
  getrusage(AWho, &U);
  return U.ru_maxrss;
}

// Image, audio and video information of the 3,000 files through the reader
// threads (adding included); the process's peak memory is reported.
void BM_ReadMixedThreaded(benchmark::State& S) {
  TStrArray Files = MixedFiles();
  for (auto _ : S) {
    TQueue Q;
    TFileListViewModel M(&Q);
    M.ReadOutImageInfo = S.range(0) & 1;
    M.ReadOutAudioInfo = S.range(0) & 2;
    M.ReadOutVideoInfo = S.range(0) & 4;
    bool Done = false;
    M.OnReadingOutDone = [&] { Done = !M.IsReading(); };
    M.AddFiles(Files, true);
    while (!Done) {
      Q.Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    benchmark::DoNotOptimize(M.ItemCount());
  }
  S.counters["files"] = static_cast<double>(Files.size());
  S.counters["peak_rss_MiB"] = MaxRssKiB(RUSAGE_SELF) / 1024.0;
}
// Argument: the kinds read (1 image, 2 audio, 4 video; 7 all three).
BENCHMARK(BM_ReadMixedThreaded)->Arg(7)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);

// The peers over the same folder; the peak memory of the largest child.
void RunPeer(benchmark::State& S, const std::string& ACmd) {
  const std::string& D = MixedFolder();
  const std::string Mem = D + ".rss";
  for (auto _ : S) {
    int Rc = system(("cd '" + D + "' && /usr/bin/time -f %M -o '" + Mem + "' " + ACmd + " > '" + D + ".out' 2>/dev/null").c_str());
    benchmark::DoNotOptimize(Rc);
  }
  // The peer's peak memory, and how many files its report describes.
  std::ifstream R(Mem);
  double KiB = 0;
  R >> KiB;
  S.counters["peak_rss_MiB"] = KiB / 1024.0;
  FILE* P = popen(("grep -o '\"@ref\"\\|\"SourceFile\"' '" + D + ".out' | wc -l").c_str(), "r");
  int Files = 0;
  if (P && fscanf(P, "%d", &Files) != 1) Files = 0;
  if (P) pclose(P);
  S.counters["files"] = Files;
}
void BM_MediaInfoJson(benchmark::State& S) { RunPeer(S, "mediainfo --Output=JSON ."); }
BENCHMARK(BM_MediaInfoJson)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_ExifToolJsonFast(benchmark::State& S) { RunPeer(S, "exiftool -json -fast -q ."); }
BENCHMARK(BM_ExifToolJsonFast)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
