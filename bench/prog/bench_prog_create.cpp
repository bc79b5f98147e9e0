// Word creation: 100,000 words of 3 to 6 syllables from the English list with
// the default readability rules (target: under 1 s), and a list that cannot
// form a second syllable under its rules (target: fails in under 1 s).
// Long words, at N and 4N syllables: the position check of a list that
// fills only the first and the last position (its time does not grow with
// the length), and one word from the English list (its time grows as the
// length: 4N takes about four times N).
// The largest number range (Syllable Lists > Random List Numbers, 2,149,633
// numbers): making its list, and Create's checks and five words on it, in a
// new engine and once more in the same one (target: each under 1 s, a
// repeated Create well under; Create took 4.8 s on this list before its
// lines were walked in place, and some 18 s on the 10,000,000 numbers the
// range then allowed, only to refuse them). A first Create's time is mostly
// the first touch of its 137 MB syllable array.
//   build/<dir>/bench/prog/bench_prog_create
// Build with -DCMAKE_BUILD_TYPE=Release -DVX_BENCH=ON for meaningful numbers;
// bench/prog/compare_peers.sh runs it together with the counting benchmark.
#include <benchmark/benchmark.h>

#include "QNKBasic.h"
#include "QNKRandom.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "u_prog_engine.h"
#include "u_syllables.h"

namespace {

void Setup() {
  static bool done = false;
  if (done) return;
  ProgTextsInstallHook();
  SprSetLanguage(0);
  done = true;
}

void BM_Create100kEnglish(benchmark::State& state) {
  Setup();
  TMapProgSettings settings;
  settings.LoadDeclaredDefaults();
  const std::string list = Implode(GetSyllableListByCode("en", true, false, false), "\n");
  RandSeed(1);
  for (auto _ : state) {
    TProgEngine engine;
    TCreateResult r = engine.RunCreate("3-6", "100000", list, "", settings);
    if (!r.Success || r.WordsCreated != 100000) state.SkipWithError("creation failed");
    benchmark::DoNotOptimize(r.OutputText.data());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Create100kEnglish)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CreateHopeless(benchmark::State& state) {
  Setup();
  TMapProgSettings settings;
  settings.LoadDeclaredDefaults();
  settings.Set(psiReadabilityRules, "A|B>X");
  settings.SetBool(psiReadableIfNoRule, false);
  for (auto _ : state) {
    TProgEngine engine;
    TCreateResult r = engine.RunCreate("3-6", "100000", "0010 A\n0010 B", "", settings);
    if (r.Success) state.SkipWithError("a hopeless list succeeded");
    benchmark::DoNotOptimize(r.Messages.data());
  }
}
BENCHMARK(BM_CreateHopeless)->Unit(benchmark::kMillisecond);

void BM_PositionCheckLongWord(benchmark::State& state) {
  Setup();
  TMapProgSettings settings;
  settings.LoadDeclaredDefaults();
  const std::string length = std::to_string(state.range(0));
  for (auto _ : state) {
    TProgEngine engine;
    TCreateResult r = engine.RunCreate(length, "1", "10B BA\n10E AB", "", settings);
    if (r.Success || r.Messages.size() != 1 || r.Messages[0].Text.size() > 2000)
      state.SkipWithError("no short message of the missing positions");
    benchmark::DoNotOptimize(r.Messages.data());
  }
}
BENCHMARK(BM_PositionCheckLongWord)->Unit(benchmark::kMicrosecond)->Arg(1000000)->Arg(4000000)->Arg(2147483647);

void BM_CreateLongWordEnglish(benchmark::State& state) {
  Setup();
  TMapProgSettings settings;
  settings.LoadDeclaredDefaults();
  const std::string list = Implode(GetSyllableListByCode("en", true, false, false), "\n");
  const std::string length = std::to_string(state.range(0));
  RandSeed(1);
  for (auto _ : state) {
    TProgEngine engine;
    TCreateResult r = engine.RunCreate(length, "1", list, "", settings);
    if (!r.Success || r.WordsCreated != 1) state.SkipWithError("creation failed");
    benchmark::DoNotOptimize(r.OutputText.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateLongWordEnglish)->Unit(benchmark::kMillisecond)->Arg(250000)->Arg(1000000);

const std::string& LargestNumberRange() {
  static const std::string list = [] {
    Setup();
    TMapProgSettings settings;
    settings.LoadDeclaredDefaults();
    TProgEngine engine;
    return engine.m_setlist("m_silbenliste_zufall_zahlen", 0, true, "1-" + std::to_string(cMaxNumberRangeLines),
                            "", settings)
        .MemoText;
  }();
  return list;
}

void BM_NumberRangeList(benchmark::State& state) {
  Setup();
  TMapProgSettings settings;
  settings.LoadDeclaredDefaults();
  for (auto _ : state) {
    TProgEngine engine;
    TSetListResult r = engine.m_setlist("m_silbenliste_zufall_zahlen", 0, true,
                                        "1-" + std::to_string(cMaxNumberRangeLines), "", settings);
    if (!r.Write) state.SkipWithError("the range was refused");
    benchmark::DoNotOptimize(r.MemoText.data());
  }
}
BENCHMARK(BM_NumberRangeList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CreateFromTheLargestNumberRange(benchmark::State& state) {
  const std::string& list = LargestNumberRange();
  TMapProgSettings settings;
  settings.LoadDeclaredDefaults();
  RandSeed(1);
  for (auto _ : state) {
    TProgEngine engine;
    TCreateResult r = engine.RunCreate("3-6", "5", list, "", settings);
    if (!r.Success || r.WordsCreated != 5) state.SkipWithError("creation failed");
    benchmark::DoNotOptimize(r.OutputText.data());
  }
}
BENCHMARK(BM_CreateFromTheLargestNumberRange)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same Create clicked again in one window: the engine keeps the memory
// of its syllable array from the first run.
void BM_CreateAgainFromTheLargestNumberRange(benchmark::State& state) {
  const std::string& list = LargestNumberRange();
  TMapProgSettings settings;
  settings.LoadDeclaredDefaults();
  RandSeed(1);
  TProgEngine engine;
  engine.RunCreate("3-6", "5", list, "", settings);
  for (auto _ : state) {
    TCreateResult r = engine.RunCreate("3-6", "5", list, "", settings);
    if (!r.Success || r.WordsCreated != 5) state.SkipWithError("creation failed");
    benchmark::DoNotOptimize(r.OutputText.data());
  }
}
BENCHMARK(BM_CreateAgainFromTheLargestNumberRange)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
