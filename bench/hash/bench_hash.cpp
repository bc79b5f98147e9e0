// Throughput of every hash algorithm over in-memory buffers.
//   build/<dir>/bench/hash/bench_hash [--benchmark_filter=...]
// Build with -DCMAKE_BUILD_TYPE=Release -DVX_BENCH=ON for meaningful numbers.
#include <benchmark/benchmark.h>

#include <random>

#include "QNKHashes.h"

namespace {

void BM_Hash(benchmark::State& state) {
  const auto id = static_cast<int32_t>(state.range(0));
  const auto size = static_cast<size_t>(state.range(1));
  THashBytes data(size);
  std::mt19937 rng(1);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  auto hash = CreateHashObject(id);
  state.SetLabel(hash->AlgorithmName());
  for (auto _ : state) {
    auto digest = hash->HashBytes(data);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void AllAlgorithms(benchmark::internal::Benchmark* b) {
  for (int32_t id : HashAlgorithmIDs()) {
    b->Args({id, 64});
    b->Args({id, 1 << 20});
  }
}

// Many small files, as the file list's checksum columns hash them: a new
// object per input of 256 bytes, so the cost of making an object (a CRC's
// tables) counts.
void BM_NewObjectPerSmallInput(benchmark::State& state) {
  const auto id = static_cast<int32_t>(state.range(0));
  THashBytes data(256);
  std::mt19937 rng(2);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  state.SetLabel(CreateHashObject(id)->AlgorithmName());
  for (auto _ : state) {
    auto hash = CreateHashObject(id);
    auto digest = hash->HashBytes(data);
    benchmark::DoNotOptimize(digest);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void AllAlgorithmIDs(benchmark::internal::Benchmark* b) {
  for (int32_t id : HashAlgorithmIDs()) b->Arg(id);
}

void BM_StringHashFrontEnd(benchmark::State& state) {
  const std::string text(1 << 20, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(GetStringHash(text, 7003));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}

}  // namespace

BENCHMARK(BM_Hash)->Apply(AllAlgorithms);
BENCHMARK(BM_NewObjectPerSmallInput)->Apply(AllAlgorithmIDs);
BENCHMARK(BM_StringHashFrontEnd);
BENCHMARK_MAIN();
