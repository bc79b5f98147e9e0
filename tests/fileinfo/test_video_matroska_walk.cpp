// The Matroska reader's walk of nested master elements: a child that claims
// to reach past the end of its parent is walked only up to that end, so each
// element of a file whose elements nest that way is read once (a fuzz
// finding: 3.5 KB that took 10 s, each level walking the same bytes again).
// How fast such a file is read is measured by bench_fileinfo.
#include <gtest/gtest.h>

#include "QNKMediaInfoMatroska.h"
#include "crafted_matroska.h"
#include "test_image_util.h"

using namespace imgtest;

TEST(MatroskaWalk, ChildrenReachingPastTheirParentAreWalkedOnce) {
  namespace cm = crafted_matroska;
  TTempDir dir;
  WriteFile(dir.File("nested.mkv"), cm::NestedFile(20000));
  TMediaInfoMatroska m;
  ASSERT_TRUE(m.ReadFromFile(dir.File("nested.mkv")));
  EXPECT_DOUBLE_EQ(m.DurationExact, cm::kDurationSeconds);
  EXPECT_EQ(m.Duration, 1);
  // The cluster's bytes are counted once: a walk that went over the rest of
  // the file again at every level counted them 2^8 times.
  EXPECT_EQ(m.Bitrate, cm::kBitrate);
}
