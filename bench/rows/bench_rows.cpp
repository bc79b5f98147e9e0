// Every control that shows rows, filled with N rows (10,000 by default) and
// with 4N: the time from creating the control to the first paint of its
// last rows (for a combo box, to its list opened and closed once), the best
// of three fills. A control whose work is linear in its
// rows takes about four times as long at 4N; one that does work for each row
// over all rows takes sixteen times.
//
// The fills are in row_fills.h. The controls come from tests/controls/scan_row_controls.py, which lists
// every window class of the library and the program and checks each against
// tests/controls/row_controls.txt: "case" when it is filled here, or the
// reason it has no rows of its own to fill (that check is a test of its
// own). The benchmark fills every class marked "case"; one without a fill
// below is a miss, so a control added to the library is measured once
// someone writes its case.
//
// Usage (needs a display): xvfb-run -a bench_rows [N [class]]
// Exits 1 when a control takes more than 8 times as long at 4N as at N, or
// when a control marked "case" has no fill. Times below 20 ms at 4N count
// as met (the fixed cost of a window).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "../bench_growth.h"
#include "row_fills.h"

namespace {

// One fill and paint (for a combo box also the opening and closing of its
// list); seconds.
double FillOnce(const TFill& AFill, int ARows) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "rows", wxPoint(0, 0), wxSize(500, 400));
  frame->Show();
  wxTheApp->Yield(true);
  const auto start = std::chrono::steady_clock::now();
  wxWindow* w = AFill(frame, ARows);
  w->SetSize(0, 0, 480, 360);
  w->Refresh();
  w->Update();
  wxTheApp->Yield(true);
  if (wxComboBox* box = ComboBoxIn(w)) OpenAndCloseList(box);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  frame->Destroy();
  wxTheApp->Yield(true);
  return s;
}

int Run(int argc, char** argv) {
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const std::string only = argc > 2 ? argv[2] : "";
  const auto cases = Cases();
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const auto found = ScannedCases(VX_SOURCE_DIR);
  bool ok = true;
  if (found.empty()) {
    std::printf("no control found: the scan of %s reads nothing  <-- MISSED\n", VX_SOURCE_DIR);
    ok = false;
  }
  std::printf("%zu controls that show rows in the library's sources; N = %d\n", found.size(), n);
  std::printf("%-28s %10s %10s %7s\n", "control", "N", "4N", "ratio");
  for (const std::string& name : found) {
    if (!only.empty() && name != only) continue;
    const auto it = cases.find(name);
    if (it == cases.end()) {
      std::printf("%-28s no fill for this control  <-- MISSED\n", name.c_str());
      ok = false;
      continue;
    }
    // Three rounds, or one when a fill is slow already (a control whose
    // fill grows with the square of its rows takes minutes at 4N).
    const auto t = BestOfRounds<2>(3, 2.0, [&](size_t k) { return FillOnce(it->second, k == 0 ? n : 4 * n); });
    const double ratio = Growth(t[0], t[1]);
    const bool met = GrowthMet(t[0], t[1], 8.0, 0.02);
    ok = ok && met;
    std::printf("%-28s %8.1f ms %8.1f ms %6.2fx%s\n", name.c_str(), t[0] * 1000, t[1] * 1000, ratio,
                met ? "  ok" : "  <-- MISSED");
    std::fflush(stdout);
  }
  for (const auto& [name, fill] : cases)
    if (std::find(found.begin(), found.end(), name) == found.end()) {
      std::printf("%-28s has a fill but is not marked \"case\" in the list  <-- MISSED\n", name.c_str());
      ok = false;
    }
  std::error_code ec;
  fs::remove_all(Scratch(), ec);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInstance(new wxApp);
  // The toolkit sees the program's name alone: the arguments are the
  // benchmark's.
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) {
    std::fprintf(stderr, "bench_rows needs a display: run it as xvfb-run -a bench_rows\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  const int r = Run(argc, argv);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return r;
}
