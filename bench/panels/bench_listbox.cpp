// Scrolling a TVirtualListBox by a page and drawing what it then shows, for lists of a
// thousand to a million rows: the cost per scroll stays flat because the
// box draws only the visible lines. The "lines" counter is the number of
// lines drawn per scroll.
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" ./bench_panels_listbox
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/dcmemory.h>

#include <map>
#include <memory>
#include <string>

#include "VirtualListBox.h"
#include "VxApplication.h"
#include "VxLayout.h"

namespace {

struct TBox {
  wxFrame* Frame = nullptr;
  TVirtualListBox* List = nullptr;
};

// One filled box per row count, made once (filling ten million rows is not
// what is measured).
TBox& BoxFor(int64_t ARows) {
  static std::map<int64_t, TBox> boxes;
  TBox& b = boxes[ARows];
  if (b.List) return b;
  b.Frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(400, 500));
  b.List = new TVirtualListBox(nullptr, b.Frame);
  SetBounds(b.List, 0, 0, 380, 460);
  b.List->BeginUpdate();
  for (int64_t i = 0; i < ARows; ++i) b.List->AddItem("Row " + std::to_string(i), static_cast<int32_t>(i), "", true, 0);
  b.List->EndUpdate();
  b.Frame->Show();
  for (int i = 0; i < 20; ++i) ProcessMessages();
  return b;
}

void BM_ScrollPage(benchmark::State& AState) {
  const int64_t rows = AState.range(0);
  TBox& b = BoxFor(rows);
  TVirtualListBox* l = b.List;
  const size_t page = l->GetVisibleRowsEnd() - l->GetVisibleRowsBegin();
  size_t top = 0;
  wxBitmap bmp(l->GetClientSize().x, l->GetClientSize().y);
  wxMemoryDC dc(bmp);
  l->ResetDrawnLines();
  int64_t scrolls = 0;
  for (auto _ : AState) {
    // Pages spread over the whole list, so that the far end is reached.
    top = (top + page + static_cast<size_t>(rows / 97)) % static_cast<size_t>(rows - page);
    l->ScrollToRow(top);
    // The paint handler's work, into a bitmap: the toolkit itself paints
    // from its frame clock, which a loop cannot wait for exactly.
    l->PaintVisibleTo(dc);
    ++scrolls;
  }
  AState.counters["lines"] = static_cast<double>(l->DrawnLines()) / static_cast<double>(scrolls);
}
BENCHMARK(BM_ScrollPage)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInstance(new TApplication);
  int wxArgc = 1;
  char arg0[] = "bench_panels_listbox";
  char* wxArgv[] = {arg0, nullptr};
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    fprintf(stderr, "the toolkit could not start (is DISPLAY set?)\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
