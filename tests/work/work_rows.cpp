// Every control that shows rows (the classes tests/controls/row_controls.txt
// marks "case", filled as bench_rows fills them: bench/rows/row_fills.h),
// counted with 1, N and 4N rows: the fill, the layout, the first paint of
// the last rows and, for a box, its list opened and closed once. The rows'
// share of the work is the count less the count with one row; at 4N it is at
// most about four times the share at N for a control whose work is linear
// in its rows, sixteen times for one that does work for each row over all
// rows. The check fails above six times, and for a class marked "case"
// without a fill. The counts come from callgrind (work_count.h): the same on
// a loaded machine, where the benchmark's times are not.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "row_fills.h"
#include "work_count.h"

namespace {

constexpr int kN = 250;
const int kSizes[3] = {1, kN, 4 * kN};

// One fill, laid out and painted (a box's list opened and closed too).
void FillAndPaint(const TFill& AFill, int ARows) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "rows", wxPoint(0, 0), wxSize(500, 400));
  frame->Show();
  wxTheApp->Yield(true);
  wxWindow* w = AFill(frame, ARows);
  w->SetSize(0, 0, 480, 360);
  w->Refresh();
  w->Update();
  wxTheApp->Yield(true);
  if (wxComboBox* box = ComboBoxIn(w)) OpenAndCloseList(box);
  frame->Destroy();
  wxTheApp->Yield(true);
}

int Child(int argc, char** argv) {
  wxApp::SetInstance(new wxApp);
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) return 2;
  wxTheApp->CallOnInit();
  const auto cases = Cases();
  const std::string only = argc > 2 ? argv[2] : "";
  VxStartCounting();
  for (const std::string& name : ScannedCases(VX_SOURCE_DIR)) {
    const auto it = cases.find(name);
    if (it == cases.end() || (!only.empty() && name != only)) continue;
    // A first fill outside the counts: the toolkit's first use of a kind of
    // control loads what it keeps for all of them.
    FillAndPaint(it->second, 1);
    for (int k = 0; k < 3; ++k)
      VxCountWork(name + " " + std::to_string(k), [&] { FillAndPaint(it->second, kSizes[k]); });
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}

TEST(RowWork, EveryControlWorksInProportionToItsRows) {
  const auto found = ScannedCases(VX_SOURCE_DIR);
  ASSERT_FALSE(found.empty()) << "the scan of " << VX_SOURCE_DIR << " lists no control marked \"case\"";
  const auto cases = Cases();
  std::string error;
  const char* only = std::getenv("VX_WORK_CLASS");
  const auto counts = VxRunCounted(VxSelfPath(), std::string("--child ") + (only ? only : ""), error);
  ASSERT_TRUE(error.empty()) << error;
  std::printf("%-22s %14s %14s %14s %8s\n", "control", "1 row", "N rows", "4N rows", "growth");
  for (const std::string& name : found) {
    if (only && name != only) continue;
    if (!cases.count(name)) {
      ADD_FAILURE() << name << ": marked \"case\" in row_controls.txt, but row_fills.h has no fill";
      continue;
    }
    uint64_t c[3] = {0, 0, 0};
    bool all = true;
    for (int k = 0; k < 3; ++k) {
      const auto it = counts.find(name + " " + std::to_string(k));
      all = all && it != counts.end();
      if (it != counts.end()) c[k] = it->second;
    }
    EXPECT_TRUE(all) << name << ": no count for one of its fills";
    if (!all) continue;
    // The rows' share: the count less the one-row fill's. A share at 4N
    // below a hundredth of the one-row fill is the toolkit's noise around a
    // control whose work does not grow with its rows (it shows the rows
    // on the screen only).
    const double atN = double(c[1]) - double(c[0]), at4N = double(c[2]) - double(c[0]);
    const double growth = at4N / std::max(atN, 1.0);
    const bool flat = at4N < 0.01 * double(c[0]);
    std::printf("%-22s %14llu %14llu %14llu %7.2fx%s\n", name.c_str(), (unsigned long long)c[0],
                (unsigned long long)c[1], (unsigned long long)c[2], growth, flat ? " (no growth)" : "");
    EXPECT_TRUE(flat || growth <= 6.0) << name << ": the rows' work grew " << growth << " times from " << kN
                                       << " to " << 4 * kN << " rows (" << c[0] << ", " << c[1] << ", " << c[2]
                                       << " instructions with 1, N and 4N rows)";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--child") return Child(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
