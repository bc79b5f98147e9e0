// Feeds arbitrary bytes to the video reader and the container readers behind
// it (AVI, FLV, MPEG, Matroska, ASF, RealMedia, Ogg): the bytes are written to a
// file under several extensions, so that every reader runs directly and
// through the format detection. They must never crash, hang or allocate
// beyond what the file holds.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "QNKMediaInfoASF.h"
#include "QNKMediaInfoMatroska.h"
#include "QNKMediaInfoRM.h"
#include "QNKVideoInfo.h"

namespace {

// The per-process folder of the input files, removed when the process ends.
std::string* gFolder = nullptr;

const std::string& Folder() {
  if (!gFolder) {
    char tmpl[] = "/tmp/vx_fuzz_video_XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (!d) abort();
    gFolder = new std::string(d);
    std::atexit([] { std::error_code ec; std::filesystem::remove_all(*gFolder, ec); });
  }
  return *gFolder;
}

std::string WriteAs(const std::string& AName, const uint8_t* AData, size_t ASize) {
  const std::string f = Folder() + "/" + AName;
  if (FILE* fp = fopen(f.c_str(), "wb")) {
    if (ASize) fwrite(AData, 1, ASize, fp);
    fclose(fp);
  }
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  static const char* const kNames[] = {"v.avi", "v.flv", "v.mpg", "v.webm", "v.wmv", "v.rm", "v.ogv", "v.bin"};
  for (const char* name : kNames) {
    const std::string f = WriteAs(name, AData, ASize);
    TVideoInfo vi;
    vi.ReadFramesPerSecondMKV = true;
    vi.ReadFromFile(f);
    if (vi.Width == 0 && !vi.AspectRatioStr.empty()) abort();
  }
  const std::string f = Folder() + "/v.bin";
  TMediaInfoASF asf;
  asf.ReadFromFile(f);
  TMediaInfoRM rm;
  rm.ReadFromFile(f);
  TMediaInfoMatroska mkv;
  mkv.ReadFromFile(f);
  return 0;
}
