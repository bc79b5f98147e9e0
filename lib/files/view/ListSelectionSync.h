// Reporting the selection of a report list row by row. The toolkit's list
// tells of single rows only (a range that Shift+click, Shift+arrows or
// Ctrl+A select, and the rows a click clears, come without an event), so a
// list compares its selection with the one it last reported. What the lists
// do alike lives here: one comparison at a time, a comparison asked for
// once the input in hand has been handled, and the rows that changed
// between two selections.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class wxEvtHandler;

class TListSelectionSync {
 public:
  // Runs ARound, and again as long as a round asked for one more (a handler
  // it called changed the selection and asked for a comparison: that is
  // merged into the running one). AFirst runs once before the first round.
  void Run(const std::function<void()>& ARound, const std::function<void()>& AFirst = nullptr);
  // Runs ASync once the events in hand have been handled (AOwner, the
  // list, carries the call); requests made meanwhile are one. Nothing runs
  // when AAlive has expired by then.
  void RunLater(wxEvtHandler& AOwner, const std::weak_ptr<bool>& AAlive, std::function<void()> ASync);
  // A comparison asked for later has not run yet.
  bool Posted() const { return FPosted; }

 private:
  bool FRunning = false, FAgain = false, FPosted = false;
};

// The rows of AOld (sorted) missing in ANew (sorted), each with false, then
// those of ANew missing in AOld, each with true; both in row order.
std::vector<std::pair<int32_t, bool>> ListSelectionChanges(const std::vector<int32_t>& AOld,
                                                           const std::vector<int32_t>& ANew);
