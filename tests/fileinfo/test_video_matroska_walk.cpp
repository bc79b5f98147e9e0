// The Matroska reader's walk of nested master elements: a child that claims
// to reach past the end of its parent is walked only up to that end, so a
// file whose elements nest that way costs time in proportion to its size
// (a fuzz finding: 3.5 KB that took 10 s, each level walking the same bytes
// again).
#include <gtest/gtest.h>

#include <chrono>

#include "QNKMediaInfoMatroska.h"
#include "test_image_util.h"

using namespace imgtest;

namespace {

// An element header: a 4-byte identifier and an 8-byte size.
std::string Header(uint32_t AId, uint64_t ASize) {
  TBytes b;
  b.BE32(AId).U8(0x01);
  for (int i = 6; i >= 0; --i) b.U8(static_cast<uint8_t>(ASize >> (8 * i)));
  return b.S;
}

}  // namespace

TEST(MatroskaWalk, ChildrenReachingPastTheirParentAreWalkedOnce) {
  constexpr uint32_t kSegment = 0x18538067, kInfo = 0x1549A966;
  constexpr int kPairs = 8;
  constexpr size_t kTail = 20000;  // empty Void elements of 2 bytes
  // Pairs of a small Info whose data is just the header of a Segment that
  // reaches to the end of the file; after the pairs an Info with a duration
  // and the tail.
  TBytes info;
  info.U8(0x44).U8(0x89).U8(0x84).BE32(0x447A0000);  // Duration, float 1000
  const size_t tailBytes = info.S.size() + 2 * kTail;
  std::string body;
  for (int i = kPairs - 1; i >= 0; --i) {
    const uint64_t rest = body.size() + tailBytes;
    body = Header(kInfo, 12) + Header(kSegment, rest) + body;
  }
  std::string tail;
  for (size_t i = 0; i < kTail; ++i) tail += "\xEC\x80";
  const std::string file = "junk" + body + Header(kInfo, info.S.size()) + info.S + tail;

  TTempDir dir;
  WriteFile(dir.File("nested.mkv"), file);
  const auto start = std::chrono::steady_clock::now();
  TMediaInfoMatroska m;
  EXPECT_TRUE(m.ReadFromFile(dir.File("nested.mkv")));
  const auto took = std::chrono::steady_clock::now() - start;
  // A bound far above one pass over 40 KB (the old walk took each byte 2^8
  // times, half a minute in the sanitizer build).
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 3000);
}
