/*
 * Merges selection comparisons requested during a running round or while one is posted, and diffs
 * two sorted row lists by binary search.
 */
#include "ListSelectionSync.h"

#include <algorithm>

#include <wx/event.h>

void TListSelectionSync::Run(const std::function<void()>& ARound, const std::function<void()>& AFirst) {
  if (FRunning) {
    FAgain = true;
    return;
  }
  if (AFirst) AFirst();
  FRunning = true;
  // Clears FRunning even when ARound throws; otherwise later calls would only set FAgain and
  // return.
  struct TReset {
    bool& F;
    ~TReset() { F = false; }
  } reset{FRunning};
  do {
    FAgain = false;
    ARound();
  } while (FAgain);
}

void TListSelectionSync::RunLater(wxEvtHandler& AOwner, const std::weak_ptr<bool>& AAlive, std::function<void()> ASync) {
  if (FPosted) return;
  FPosted = true;
  AOwner.CallAfter([this, AAlive, ASync = std::move(ASync)] {
    if (AAlive.expired()) return;
    // Cleared before ASync runs, so a request made inside it is posted anew.
    FPosted = false;
    ASync();
  });
}

std::vector<std::pair<int32_t, bool>> ListSelectionChanges(const std::vector<int32_t>& AOld,
                                                           const std::vector<int32_t>& ANew) {
  std::vector<std::pair<int32_t, bool>> changes;
  // From {1, 2} to {2, 3}: (1, false), then (3, true).
  for (const int32_t r : AOld)
    if (!std::binary_search(ANew.begin(), ANew.end(), r)) changes.emplace_back(r, false);
  for (const int32_t r : ANew)
    if (!std::binary_search(AOld.begin(), AOld.end(), r)) changes.emplace_back(r, true);
  return changes;
}
