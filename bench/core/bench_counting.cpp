// Counting 10 million strings (100,000 distinct) into a TIntStrArrayObj with
// 32971 buckets, beside std::unordered_map<std::string, int> doing the same.
// Prints both times and their ratio (target: at most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "QNKArrayObjects.h"

namespace {

constexpr int kDistinct = 100000;
constexpr int kTotal = 10000000;
constexpr int kBuckets = 32971;

struct TInput {
  std::vector<std::string> Words;
  std::vector<int32_t> Sequence;  // indices into Words
};

// Word-like strings of 2 to 12 letters; the sequence draws them with a skew
// like that of natural text (a few words very often, most rarely).
const TInput& Input() {
  static const TInput input = [] {
    TInput in;
    std::mt19937 rng(12345);
    std::unordered_map<std::string, int> seen;
    while (static_cast<int>(in.Words.size()) < kDistinct) {
      std::string w;
      int len = 2 + static_cast<int>(rng() % 11);
      for (int i = 0; i < len; ++i) w += static_cast<char>('a' + rng() % 26);
      if (seen.emplace(w, 0).second) in.Words.push_back(w);
    }
    in.Sequence.reserve(kTotal);
    for (int i = 0; i < kDistinct; ++i) in.Sequence.push_back(i);  // every word at least once
    std::uniform_real_distribution<double> u(0.0, 1.0);
    while (static_cast<int>(in.Sequence.size()) < kTotal) {
      double x = u(rng);
      in.Sequence.push_back(static_cast<int32_t>(kDistinct * x * x * x) % kDistinct);
    }
    std::shuffle(in.Sequence.begin(), in.Sequence.end(), rng);
    return in;
  }();
  return input;
}

void BM_IntStrArrayObj(benchmark::State& state) {
  const TInput& in = Input();
  for (auto _ : state) {
    TIntStrArrayObj list(kBuckets);
    for (int32_t i : in.Sequence) list.AddOrInc(in.Words[static_cast<size_t>(i)], 1);
    if (list.GetCount() != kDistinct || list.GetSum() != kTotal) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(list.Items.data());
  }
  state.SetItemsProcessed(state.iterations() * kTotal);
}

void BM_UnorderedMap(benchmark::State& state) {
  const TInput& in = Input();
  for (auto _ : state) {
    std::unordered_map<std::string, int> map;
    for (int32_t i : in.Sequence) ++map[in.Words[static_cast<size_t>(i)]];
    if (static_cast<int>(map.size()) != kDistinct) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * kTotal);
}

BENCHMARK(BM_IntStrArrayObj)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnorderedMap)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps the real time of every single run (not the aggregates that
// --benchmark_repetitions adds: mean, median, stddev, cv) so that main can
// print the ratio of the medians.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) Times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  double Median(const std::string& AName) const {
    auto it = Times.find(AName);
    if (it == Times.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  std::map<std::string, std::vector<double>> Times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Input();  // built before timing
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Median("BM_IntStrArrayObj");
  const double theirs = reporter.Median("BM_UnorderedMap");
  if (ours > 0 && theirs > 0)
    std::printf("TIntStrArrayObj (%d buckets): %.1f ms, std::unordered_map: %.1f ms (medians), ratio %.2f (target <= 2)\n",
                kBuckets, ours, theirs, ours / theirs);
  benchmark::Shutdown();
  return 0;
}
