// Classifying every installed font family, as the font selection dialog does
// when it opens: each family's "D" is drawn at 50 points and measured.
// Target: under one second for all families of the set-up's fonts.
//
//   xvfb-run -a bench_fonts_classify            Google Benchmark run
//   xvfb-run -a bench_fonts_classify --list     one pass: every family with
//                                               its class, then the seconds
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <wx/app.h>
#include <wx/init.h>

#include "QNKFontManager.h"
#include "VxServices.h"

namespace {

void ClassifyAll(benchmark::State& state) {
  const TStrArray& fonts = ScreenFonts();
  for (auto _ : state) {
    int fixed = 0;
    for (const std::string& f : fonts) fixed += ClassifyFontSample(RenderFontSample(f)).FixedPitch ? 1 : 0;
    benchmark::DoNotOptimize(fixed);
  }
  state.counters["families"] = static_cast<double>(fonts.size());
}
BENCHMARK(ClassifyAll)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The dialog's way: the manager loads the screen's list and classifies
// each family (the classification cache emptied first).
void LoadManager(benchmark::State& state) {
  for (auto _ : state) {
    ClearFontClassificationCache();
    TFontManager m;
    m.LoadSystemFonts();
    benchmark::DoNotOptimize(m.FontCountAll());
  }
}
BENCHMARK(LoadManager)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int ListOnce() {
  const char* cls[] = {"serif", "sans", "other"};
  const char* stroke[] = {"thin", "average", "thick"};
  const auto start = std::chrono::steady_clock::now();
  const TStrArray& fonts = ScreenFonts();
  for (const std::string& f : fonts) {
    const TFontClassification c = ClassifyFontSample(RenderFontSample(f));
    std::printf("%s\t%s\t%s\t%s\t%d\n", f.c_str(), c.FixedPitch ? "fixed" : "variable", cls[c.FontClass],
                stroke[c.StrokeWidth], c.DarkPixels);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu families in %.3f s\n", fonts.size(), s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInstance(new wxApp);
  // The toolkit sees only the program name; the options are ours.
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the toolkit could not start (is DISPLAY set?)\n");
    return 1;
  }
  int rc = 0;
  if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
    rc = ListOnce();
  } else {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
