// The sort of the list views (the owner-data list view and the file list
// view): a quicksort of item indexes by one key, ascending or descending,
// and the step that makes it stable.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Sorts APerm[ALo..AHi] (item indexes) by ACompare(a, b) (negative, 0 or
// positive for items a and b), ascending or, with ADescending, descending.
// The pivot's key is that of the item in the middle of the range; the scans
// move while an item compares less (i) or greater (j) than the pivot, two
// items are exchanged where the scans stop (also equal ones, not the same
// place), and the two parts are sorted alike. The order is that of the
// classic quicksort, and so not stable; ListRestoreEqualRuns makes it so.
// The smaller part is sorted by recursion and the larger by the loop (the
// parts are independent, so the order is the same either way): a badly
// split list cannot overflow the stack. The scans are bounded by the range,
// so a comparison that is not consistent (a locale's collation, say) cannot
// read outside it.
template <class Compare>
void ListQuickSort(std::vector<int32_t>& APerm, int32_t ALo, int32_t AHi, Compare ACompare, bool ADescending) {
  const int32_t dir = ADescending ? -1 : 1;
  while (ALo < AHi) {
    const int32_t pivot = APerm[static_cast<size_t>(ALo + (AHi - ALo) / 2)];
    int32_t i = ALo, j = AHi;
    do {
      while (i < AHi && ACompare(APerm[static_cast<size_t>(i)], pivot) * dir < 0) ++i;
      while (j > ALo && ACompare(APerm[static_cast<size_t>(j)], pivot) * dir > 0) --j;
      if (i <= j) {
        if (i != j) std::swap(APerm[static_cast<size_t>(i)], APerm[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - ALo < AHi - i) {
      if (ALo < j) ListQuickSort(APerm, ALo, j, ACompare, ADescending);
      ALo = i;
    } else {
      if (i < AHi) ListQuickSort(APerm, i, AHi, ACompare, ADescending);
      AHi = j;
    }
  }
}

// The stable step: every run of neighbours in APerm[0..ALast] whose keys are
// equal (AEqual(a, b)) is sorted ascending by AOrder(a, b), the items' former
// places (negative, 0 or positive).
template <class Equal, class Order>
void ListRestoreEqualRuns(std::vector<int32_t>& APerm, int32_t ALast, Equal AEqual, Order AOrder) {
  for (int32_t s = 0; s < ALast;) {
    int32_t e = s;
    while (e < ALast && AEqual(APerm[static_cast<size_t>(s)], APerm[static_cast<size_t>(e + 1)])) ++e;
    if (e > s) ListQuickSort(APerm, s, e, AOrder, false);
    s = e + 1;
  }
}
