// Painting the list view over 1,000,000 rows (needs a display: run it under
// xvfb-run).
//
//   bench_listview_paint [google-benchmark flags]
//
// BM_RepaintMillionRows times one full repaint of a 1,000,000-row list and
// reports, as the counter "texts", how many cell texts the repaint asked for;
// with three columns it must stay near three times the rows shown (the
// "shown" counter), whatever the number of rows.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "VirtualListView.h"

namespace {

void BM_RepaintMillionRows(benchmark::State& state) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(600, 500));
  auto* list = new TVirtualListView(nullptr, frame);
  list->AddColumn(vlvColCustomStr, 0, "Name", 200, 0);
  list->AddColumn(vlvColCustomInt, 0, "Size", 100, 1, vlvAlignRight, vlvEditNone, vlvFormatFileSize);
  list->AddColumn(vlvColCustomInt, 1, "Done", 100, 2, vlvAlignRight, vlvEditNone, vlvFormat100To1Percent);
  list->BeginUpdate();
  for (int i = 0; i < 1000000; ++i) list->AddItem(i, {"file" + std::to_string(i)}, {i * 1000, i % 10000});
  list->EndUpdate();
  frame->Show();
  for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
  long texts = 0;
  for (auto _ : state) {
    list->ResetTextRequests();
    list->Refresh();
    list->Update();
    texts = list->TextRequests();
  }
  state.counters["texts"] = static_cast<double>(texts);
  state.counters["shown"] = static_cast<double>(list->GetCountPerPage());
  frame->Destroy();
  wxTheApp->Yield(true);
}
BENCHMARK(BM_RepaintMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  wxTheApp->CallOnInit();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
