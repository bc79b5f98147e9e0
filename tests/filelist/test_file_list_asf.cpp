// ASF durations in the file list: WMV files that ffmpeg makes of a whole
// number of seconds show exactly that number (play duration minus preroll,
// computed without rounding errors), as their duration cells and as the
// exact seconds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "FileListViewModel.h"
#include "filelist_test_util.h"

namespace {

using fltest::Shell;

TEST(FileListAsf, WholeSecondWmvFilesShowTheirExactDuration) {
  char Tmpl[] = "/tmp/vx_flasf_XXXXXX";
  const std::string Dir = mkdtemp(Tmpl);
  struct {
    int Seconds;
    const char* Cell;
  } Cases[] = {{1, "0:01"}, {2, "0:02"}, {7, "0:07"}, {61, "1:01"}};
  TFileListViewModel M;
  M.DisableThreads();
  M.ReadOutVideoInfo = true;
  for (const auto& C : Cases) {
    const std::string F = Dir + "/clip" + std::to_string(C.Seconds) + ".wmv";
    Shell("ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=25 -t " + std::to_string(C.Seconds) +
          " -c:v wmv2 '" + F + "'");
    const int32_t I = M.AddFile(F, true);
    ASSERT_GE(I, 0);
    const auto& It = M.Items()[I];
    ASSERT_GE(It.VideoInfoIndex, 0);
    EXPECT_EQ(M.VideoInfos()[It.VideoInfoIndex].DurationExact, static_cast<double>(C.Seconds)) << F;
    EXPECT_EQ(M.GetRowCellText(I, flvColVideoDuration), C.Cell) << F;
    EXPECT_EQ(M.GetRowCellText(I, flvColCombinedDuration), C.Cell) << F;
  }
  Shell("rm -rf '" + Dir + "'");
}

}  // namespace
