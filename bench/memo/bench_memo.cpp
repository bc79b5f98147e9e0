// The memo with a large text: the time to open (set) a text of 1, 10 and 50
// MB and one line of 500,000 characters, to show it (the first paint), to
// scroll to its middle and paint, and for one keystroke there (the first
// after the text was set, then a typed character and a Return, each
// painted). Opening grows with the text; a keystroke does not.
//
// Usage (needs a display): xvfb-run -a bench_memo [Google Benchmark flags]
// Exits 1 when a keystroke (also the first) at 50 MB takes more than four
// times as long as at 1 MB and more than 10 ms, or opening 50 MB more than
// 100 times as long as 1 MB (linear is 50 times).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "AdvancedMemo.h"
#include "VxLineView.h"

namespace {

// A text of about AMegabytes MB in lines of words, or (0) one line of
// 500,000 characters.
std::string MakeText(int AMegabytes) {
  std::string t;
  if (AMegabytes == 0) {
    for (int i = 0; t.size() < 500000; ++i) t += "word" + std::to_string(i) + " ";
    return t;
  }
  t.reserve(static_cast<size_t>(AMegabytes) << 20);
  for (int i = 0; t.size() < (static_cast<size_t>(AMegabytes) << 20); ++i)
    t += "row " + std::to_string(i) + " of a text with some words in it\n";
  return t;
}

const std::string& Text(int AMegabytes) {
  static std::map<int, std::string> texts;
  auto it = texts.find(AMegabytes);
  if (it == texts.end()) it = texts.emplace(AMegabytes, MakeText(AMegabytes)).first;
  return it->second;
}

struct THost {
  wxFrame* Frame = nullptr;
  TAdvancedMemo* Memo = nullptr;
  THost() {
    Frame = new wxFrame(nullptr, wxID_ANY, "memo", wxPoint(0, 0), wxSize(700, 500));
    Memo = new TAdvancedMemo(nullptr, Frame);
    Memo->SetSize(0, 0, 680, 480);
    Memo->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
    Frame->Show();
    wxTheApp->Yield(true);
  }
  ~THost() {
    Frame->Destroy();
    wxTheApp->Yield(true);
  }
  TLineView* View() { return Memo->LargeTextView(); }
  void Paint() {
    View()->Refresh();
    View()->Update();
    wxTheApp->Yield(true);
  }
};

double Seconds(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

std::string Name(int AMegabytes) { return AMegabytes == 0 ? "line500k" : std::to_string(AMegabytes) + "MB"; }

// Each run in a new memo: a view keeps the widths of the pieces of long
// lines it has measured, which a text set again would find.
void Open(benchmark::State& AState, int AMegabytes) {
  const std::string& text = Text(AMegabytes);
  for (auto _ : AState) {
    THost host;
    const auto start = std::chrono::steady_clock::now();
    host.Memo->SetText(text);
    AState.SetIterationTime(Seconds(start));
  }
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(text.size()));
}

void Show(benchmark::State& AState, int AMegabytes) {
  const std::string& text = Text(AMegabytes);
  for (auto _ : AState) {
    THost host;
    host.Memo->SetText(text);
    const auto start = std::chrono::steady_clock::now();
    host.Paint();
    AState.SetIterationTime(Seconds(start));
  }
}

void Scroll(benchmark::State& AState, int AMegabytes) {
  THost host;
  host.Memo->SetText(Text(AMegabytes));
  host.Paint();
  TLineView* v = host.View();
  bool middle = false;
  for (auto _ : AState) {
    middle = !middle;
    const auto start = std::chrono::steady_clock::now();
    if (AMegabytes == 0)
      v->SetHorizontalOffset(middle ? 2000000 : 0);  // sideways along the line
    else
      v->SetTopRow(middle ? v->Lines().RowCount() / 2 : 0);
    host.Paint();
    AState.SetIterationTime(Seconds(start));
  }
}

// The first keystroke after the text was set (in the middle of it).
void FirstKeystroke(benchmark::State& AState, int AMegabytes) {
  THost host;
  for (auto _ : AState) {
    host.Memo->SetText(Text(AMegabytes));
    TLineView* v = host.View();
    const size_t middle = v->Lines().CharStart(v->Lines().Size() / 2);
    v->SetSelection(middle, middle);
    v->ScrollToCaret();
    host.Paint();
    const auto start = std::chrono::steady_clock::now();
    v->ReplaceSelection("x");
    host.Paint();
    AState.SetIterationTime(Seconds(start));
    host.Memo->SetText("");
  }
}

void Keystroke(benchmark::State& AState, int AMegabytes, const char* AKey) {
  THost host;
  host.Memo->SetText(Text(AMegabytes));
  TLineView* v = host.View();
  const size_t middle = v->Lines().CharStart(v->Lines().Size() / 2);
  v->SetSelection(middle, middle);
  v->ScrollToCaret();
  host.Paint();
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    v->ReplaceSelection(AKey);
    host.Paint();
    AState.SetIterationTime(Seconds(start));
  }
}

// Keeps each run's seconds per iteration, for the growth check.
class TReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Times;
  void ReportRuns(const std::vector<Run>& ARuns) override {
    for (const Run& r : ARuns)
      if (r.iterations > 0) Times[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    ConsoleReporter::ReportRuns(ARuns);
  }
};

}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInstance(new wxApp);
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) {
    std::fprintf(stderr, "bench_memo needs a display: run it as xvfb-run -a bench_memo\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  for (const int mb : {1, 10, 50, 0}) {
    const std::string n = Name(mb);
    // Opening and the first paint set the whole text anew for each run: a
    // few runs (setting 50 MB again takes longer than the paint itself).
    benchmark::RegisterBenchmark(("open/" + n).c_str(), Open, mb)
        ->UseManualTime()
        ->Iterations(mb >= 10 ? 5 : 50)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("show/" + n).c_str(), Show, mb)
        ->UseManualTime()
        ->Iterations(mb >= 10 ? 5 : 50)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("scroll/" + n).c_str(), Scroll, mb)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("firstkey/" + n).c_str(), FirstKeystroke, mb)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("key/" + n).c_str(), Keystroke, mb, "x")->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("return/" + n).c_str(), Keystroke, mb, "\n")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  TReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bool ok = true;
  // Seconds of the run AWhat at a size ("1MB"), whatever else its name holds.
  auto time = [&](const std::string& AWhat, const std::string& ASize) {
    for (const auto& [name, seconds] : reporter.Times)
      if (name.rfind(AWhat + "/" + ASize + "/", 0) == 0 && name.find("manual_time") != std::string::npos) return seconds;
    return -1.0;
  };
  // A keystroke under AFloor seconds counts as met whatever the ratio: the
  // times of a few milliseconds vary more than that on a loaded machine.
  auto check = [&](const std::string& AWhat, double AMax, double AFloor) {
    const double small = time(AWhat, "1MB"), large = time(AWhat, "50MB");
    if (small < 0 || large < 0) return;
    const double ratio = large / std::max(small, 1e-6);
    const bool met = ratio <= AMax || large < AFloor;
    ok = ok && met;
    std::printf("%-9s 50 MB / 1 MB: %7.2fx (at most %.0fx), %.2f ms at 50 MB%s\n", AWhat.c_str(), ratio, AMax,
                large * 1000, met ? "  ok" : "  <-- MISSED");
  };
  check("open", 100, 0);
  check("firstkey", 4, 0.010);
  check("key", 4, 0.010);
  check("return", 4, 0.010);
  check("scroll", 4, 0.010);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return ok ? 0 : 1;
}
