// Feeds arbitrary bytes to the video reader and the container readers behind
// it (AVI, FLV, MPEG, Matroska, ASF, RealMedia, Ogg): the bytes are seen
// under a neutral name and under one of the readers' extensions, so that
// every reader runs directly and through the format detection. They must never crash, hang or allocate beyond what
// the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "QNKMediaInfoASF.h"
#include "QNKMediaInfoMatroska.h"
#include "QNKMediaInfoRM.h"
#include "QNKVideoInfo.h"
#include "../fuzz_file_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  static const TFuzzFileNames files("vx_fuzz_video_",
                                    {"v.bin", "v.avi", "v.flv", "v.mpg", "v.webm", "v.wmv", "v.rm", "v.ogv"});
  files.Write(AData, ASize);
  // The video reader under the neutral name (format detection only) and
  // under one extension chosen by the input's length, so that each input
  // stays quick; over the inputs every extension's reader runs first.
  const size_t kinds = files.Paths().size();
  for (const size_t k : {size_t{0}, 1 + ASize % (kinds - 1)}) {
    const std::string& f = files.Path(k);
    TVideoInfo vi;
    vi.ReadFramesPerSecondMKV = true;
    vi.ReadFromFile(f);
    if (vi.Width == 0 && !vi.AspectRatioStr.empty()) abort();
  }
  const std::string& f = files.Paths()[0];
  TMediaInfoASF asf;
  asf.ReadFromFile(f);
  TMediaInfoRM rm;
  rm.ReadFromFile(f);
  TMediaInfoMatroska mkv;
  mkv.ReadFromFile(f);
  return 0;
}
