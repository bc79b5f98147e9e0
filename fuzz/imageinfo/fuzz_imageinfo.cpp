// Feeds arbitrary bytes to the image readers. The first byte chooses the
// file extension (and so the first reader; the signature detection then
// tries another); the rest is written to a temporary file and read by the
// image reader, the ISO base media reader and, as an in-memory block with
// switches from the first byte, by the Exif reader. The file is written once
// and seen under every extension (hard links made once). Nothing may crash, hang
// or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "QNKExifReader.h"
#include "QNKImageInfo.h"
#include "QNKMediaInfoMP4.h"
#include "../fuzz_file_names.h"

namespace {

const char* const kExtensions[] = {"jpg", "png",  "mng", "jng", "bmp", "gif", "tif", "ico", "cur",
                                   "psd", "pnm",  "webp", "icns", "tga", "jp2", "jpm", "jxl", "xbm",
                                   "xpm", "heic", "avif", "cr3", "dib", "bin"};
constexpr size_t kExtensionCount = sizeof(kExtensions) / sizeof(kExtensions[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const TFuzzFileNames files("vx_fuzz_imageinfo_", [] {
    std::vector<std::string> names;
    for (const char* e : kExtensions) names.push_back(std::string("in.") + e);
    return names;
  }());
  const uint8_t mode = data[0];
  files.Write(data + 1, size - 1);
  const std::string& name = files.Path(mode % kExtensionCount);
  {
    TImageInfo info(name);
    TMediaInfoMP4 mp4;
    mp4.ReadFromFile(name);
  }
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  TMemoryStream s(body);
  TExifReader exif;
  exif.SkipExifHeader = mode & 1;
  exif.ReadOnlyFirstIFD = (mode & 2) != 0;
  exif.DataValueOffsetsRelativeToIFD = (mode & 4) != 0;
  exif.ReadFromStream(s, 0);
  return 0;
}
