// How a time grows with the size of the work, for the benchmarks that run the
// same work at N and at 4N: a step linear in N takes about four times as long
// at 4N, one that does work for each item over all items sixteen times.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

// Runs each of the K sizes of a work in turn, ARounds times, and keeps each
// size's best time: ARun(k) does the work at size k and gives its seconds.
// Taking the sizes in turn, a pause of the machine slows one run of each
// size rather than all runs of one. The rounds stop early once the best time
// of the last (largest) size is above AEnough seconds: a work that grows
// badly would take minutes a round.
template <size_t K, class TRun>
std::array<double, K> BestOfRounds(int ARounds, double AEnough, TRun&& ARun) {
  std::array<double, K> best;
  best.fill(1e9);
  for (int round = 0; round < ARounds; ++round) {
    for (size_t k = 0; k < K; ++k) best[k] = std::min(best[k], ARun(k));
    if (best[K - 1] > AEnough) break;
  }
  return best;
}

// How many times as long ALarger took as ASmaller (seconds); a time too
// small to measure counts as a microsecond.
inline double Growth(double ASmaller, double ALarger) { return ALarger / std::max(ASmaller, 1e-6); }

// Whether the larger work met its target: it grew at most AMaxGrowth times,
// or took less than AFloor seconds (a fixed cost that does not grow).
inline bool GrowthMet(double ASmaller, double ALarger, double AMaxGrowth, double AFloor) {
  return Growth(ASmaller, ALarger) <= AMaxGrowth || ALarger < AFloor;
}
