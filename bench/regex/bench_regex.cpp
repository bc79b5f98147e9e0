// Finds all matches of three patterns in a 10 MB text with our engines and
// with PCRE2, interpreted and JIT-compiled, and prints the ratios of the
// medians of paired runs. Targets: the ten-word alternation within 2x of
// PCRE2 with JIT; the other patterns within 1x of PCRE2 without JIT.
//
//   bench_regex [--benchmark_filter=...]   VX_BENCH_RUNS=n paired runs (default 7)
#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "QNKRegExprA.h"
#include "QNKRegExprFuncs.h"
#include "QNKRegExprUtf.h"
#include "QNKRegExprW.h"

namespace {

const char* const kPatterns[] = {
    "\\w+",
    "[A-Z][a-z]+ing",
    "which|there|their|about|would|these|other|words|could|write",
};

// A deterministic English-like text of about 10 MB: lower-case words, some
// capitalised, some ending in "ing", the alternation's words among them.
const std::string& Text() {
  static const std::string text = [] {
    static const char* const kWords[] = {
        "the", "of", "and", "to", "in", "is", "you", "that", "it", "he", "was", "for", "on", "are",
        "as", "with", "his", "they", "at", "be", "this", "have", "from", "or", "one", "had", "by",
        "word", "but", "not", "what", "all", "were", "we", "when", "your", "can", "said", "which",
        "there", "their", "about", "would", "these", "other", "words", "could", "write", "making",
        "going", "thing", "reading", "number", "people", "water", "sound", "little", "place"};
    std::mt19937 rng(42);
    std::string t;
    t.reserve(10 * 1024 * 1024 + 64);
    while (t.size() < 10u * 1024 * 1024) {
      std::string w = kWords[rng() % (sizeof kWords / sizeof kWords[0])];
      if (rng() % 8 == 0) w[0] = static_cast<char>(w[0] - 32);
      t += w;
      t += (rng() % 12 == 0) ? ". " : " ";
    }
    return t;
  }();
  return text;
}

size_t OursA(const std::string& pattern, const std::string& text) {
  TRegExprA re;
  re.SetExpression(pattern);
  size_t n = 0;
  if (re.Exec(text)) do ++n; while (re.ExecNext());
  return n;
}

size_t OursW(const std::string& pattern, const std::u16string& text) {
  TRegExprW re;
  re.SetExpression(qnkre::Utf8ToUtf16(pattern));
  size_t n = 0;
  if (re.Exec(text)) do ++n; while (re.ExecNext());
  return n;
}

size_t Pcre(const std::string& pattern, const std::string& text) {
  int err = 0;
  PCRE2_SIZE off = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(),
                                   PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY, &err, &off, nullptr);
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  size_t n = 0;
  PCRE2_SIZE start = 0;
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  while (start <= text.size()) {
    int rc = pcre2_match(code, subject, text.size(), start, 0, md, nullptr);
    if (rc < 0) break;
    ++n;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
  }
  pcre2_match_data_free(md);
  pcre2_code_free(code);
  return n;
}

// The same find-all with PCRE2's JIT compiler (nullopt when PCRE2 has no JIT).
size_t PcreJit(const std::string& pattern, const std::string& text) {
  int err = 0;
  PCRE2_SIZE off = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(),
                                   PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY, &err, &off, nullptr);
  if (pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) {
    std::fprintf(stderr, "PCRE2 JIT is not available\n");
    std::exit(1);
  }
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  size_t n = 0;
  PCRE2_SIZE start = 0;
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  while (start <= text.size()) {
    int rc = pcre2_jit_match(code, subject, text.size(), start, 0, md, nullptr);
    if (rc < 0) break;
    ++n;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
  }
  pcre2_match_data_free(md);
  pcre2_code_free(code);
  return n;
}

void BM_OursA(benchmark::State& st) {
  const std::string p = kPatterns[st.range(0)];
  size_t n = 0;
  for (auto _ : st) benchmark::DoNotOptimize(n = OursA(p, Text()));
  st.counters["matches"] = static_cast<double>(n);
  st.SetLabel(p);
}
void BM_OursW(benchmark::State& st) {
  const std::string p = kPatterns[st.range(0)];
  static const std::u16string text16 = qnkre::Utf8ToUtf16(Text());
  size_t n = 0;
  for (auto _ : st) benchmark::DoNotOptimize(n = OursW(p, text16));
  st.counters["matches"] = static_cast<double>(n);
  st.SetLabel(p);
}
void BM_FindAll(benchmark::State& st) {
  const std::string p = kPatterns[st.range(0)];
  std::vector<std::string> v;
  for (auto _ : st) RegExFindAll(v, Text(), p);
  st.counters["matches"] = static_cast<double>(v.size());
  st.SetLabel(p);
}
void BM_Pcre2(benchmark::State& st) {
  const std::string p = kPatterns[st.range(0)];
  size_t n = 0;
  for (auto _ : st) benchmark::DoNotOptimize(n = Pcre(p, Text()));
  st.counters["matches"] = static_cast<double>(n);
  st.SetLabel(p);
}
void BM_Pcre2Jit(benchmark::State& st) {
  const std::string p = kPatterns[st.range(0)];
  size_t n = 0;
  for (auto _ : st) benchmark::DoNotOptimize(n = PcreJit(p, Text()));
  st.counters["matches"] = static_cast<double>(n);
  st.SetLabel(p);
}
BENCHMARK(BM_OursA)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OursW)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindAll)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Pcre2)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Pcre2Jit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// One line per pattern: our byte engine beside PCRE2 and PCRE2-JIT, medians
// of paired runs (the three run one after the other in each round), and the
// ratios of the medians.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void PrintRatios() {
  using clock = std::chrono::steady_clock;
  const char* runsEnv = std::getenv("VX_BENCH_RUNS");
  const int runs = runsEnv ? std::max(1, std::atoi(runsEnv)) : 7;
  std::printf("%-62s %9s %9s %9s %8s %8s %s\n", "pattern", "ours ms", "pcre2 ms", "jit ms", "/pcre2", "/jit",
              "matches");
  for (const char* p : kPatterns) {
    std::vector<double> ours, pcre, jit;
    size_t nOurs = 0, nPcre = 0, nJit = 0;
    auto time = [&](std::vector<double>& AInto, size_t& ACount, auto fn) {
      auto t0 = clock::now();
      ACount = fn();
      AInto.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    };
    for (int r = 0; r < runs; ++r) {
      time(ours, nOurs, [&] { return OursA(p, Text()); });
      time(pcre, nPcre, [&] { return Pcre(p, Text()); });
      time(jit, nJit, [&] { return PcreJit(p, Text()); });
    }
    const double mo = Median(ours), mp = Median(pcre), mj = Median(jit);
    std::printf("%-62s %9.1f %9.1f %9.1f %8.2f %8.2f %zu%s\n", p, mo, mp, mj, mo / mp, mo / mj, nOurs,
                nOurs == nPcre && nOurs == nJit ? "" : " (PCRE2 differs!)");
  }
  std::printf("(medians of %d paired runs)\n", runs);
}

// A plain search through a long text: "(a|b)c" over 10,000,000 "a" and then
// "ac", as the counter's pre-filter runs it (one call, its step budget) and
// with the byte engine alone. Its work is linear in the text, so it must find
// its match and not run out of steps; target: within 3x of PCRE2 without JIT.
bool CheckLongPlainSearch() {
  using clock = std::chrono::steady_clock;
  const std::string text = std::string(10000000, 'a') + "ac";
  const std::string pattern = "(a|b)c";
  auto ms = [](clock::time_point t0) { return std::chrono::duration<double, std::milli>(clock::now() - t0).count(); };
  auto t0 = clock::now();
  const int64_t pos = RegExPos(text, pattern);
  const double call = ms(t0);
  const bool ranOut = RegExLastCallRanOut();
  t0 = clock::now();
  TRegExprA re;
  re.SetExpression(pattern);
  const bool found = re.Exec(text) && re.GetMatchPos(0) == 10000001;
  const double engine = ms(t0);
  t0 = clock::now();
  const size_t pcre = Pcre(pattern, text);
  const double pcreMs = ms(t0);
  const bool ok = pos == 10000001 && !ranOut && found && call <= 3 * pcreMs && engine <= 3 * pcreMs;
  std::printf("(a|b)c over 10 MB: one call %.1f ms (match at %lld%s), engine %.1f ms (%s), PCRE2 %.1f ms (%zu)  %s\n",
              call, static_cast<long long>(pos), ranOut ? ", ran out of steps" : "", engine,
              found ? "found" : "not found", pcreMs, pcre, ok ? "ok" : "MISSED");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const bool longSearch = CheckLongPlainSearch();
  PrintRatios();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return longSearch ? 0 : 1;
}
