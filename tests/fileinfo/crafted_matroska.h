// A crafted Matroska file whose master elements claim to reach past their
// parents, shared by the reader's test and its benchmark (bench_fileinfo).
// Plain C++ only: the benchmark is built without the test framework.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace crafted_matroska {

// What the nested file holds once, and what a read should report of it.
constexpr int kPairs = 8;
constexpr double kDurationSeconds = 1.0;  // Duration 1000, no TimecodeScale (ms)
constexpr uint64_t kClusterSize = 1010;   // counted as 1,000 bytes
constexpr int32_t kBitrate = 8;           // 1,000 bytes in 1 s, kbit/s

// An element header: a 4-byte identifier and an 8-byte size.
inline std::string Header(uint32_t AId, uint64_t ASize) {
  std::string s;
  for (int i = 3; i >= 0; --i) s += static_cast<char>(AId >> (8 * i));
  s += '\x01';
  for (int i = 6; i >= 0; --i) s += static_cast<char>(ASize >> (8 * i));
  return s;
}

// "junk" (no signature), then kPairs pairs of a small Info whose data is just
// the header of a Segment that reaches to the end of the file; after the
// pairs an Info with the duration, one Cluster and ATailVoids empty Void
// elements of 2 bytes. Walked once, the file gives the duration and the
// cluster's bytes once; a walk that follows each Segment to the end of the
// file walks the rest of it again at every level, 2^kPairs times.
inline std::string NestedFile(size_t ATailVoids) {
  constexpr uint32_t kSegment = 0x18538067, kInfo = 0x1549A966, kCluster = 0x1F43B675;
  const std::string duration("\x44\x89\x84\x44\x7A\x00\x00", 7);  // Duration, float 1000
  std::string rest = Header(kInfo, duration.size()) + duration + Header(kCluster, kClusterSize) +
                     std::string(kClusterSize, '\0');
  rest.reserve(rest.size() + 2 * ATailVoids);
  for (size_t i = 0; i < ATailVoids; ++i) rest += "\xEC\x80";
  std::string body;
  for (int i = 0; i < kPairs; ++i) body = Header(kInfo, 12) + Header(kSegment, body.size() + rest.size()) + body;
  return "junk" + body + rest;
}

}  // namespace crafted_matroska
