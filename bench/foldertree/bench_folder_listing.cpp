// The listing under one tree node: 10,000 sub-folders read, sorted and each
// looked into for sub-folders of its own. Target with the tree's work:
// under 1 s (see bench_foldertree_expand).
#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "view/QNKFolderListing.h"

static void BM_ListTenThousandFolders(benchmark::State& state) {
  const std::string folder = ManyFoldersRoot() + "/many";
  const TFolderIds above = FolderIdsOfPath(folder);
  for (auto _ : state) {
    TTreeFolderRecArr list = ListTreeSubFolders(folder, above, false);
    if (list.size() != 10000) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_ListTenThousandFolders)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  RemoveManyFoldersRoot();
  benchmark::Shutdown();
  return 0;
}
