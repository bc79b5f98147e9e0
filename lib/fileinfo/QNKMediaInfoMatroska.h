// Matroska / WebM reader (MKV, MKA, WEBM) into the common media results:
// duration, bit rate from the summed cluster sizes, audio channels and sample
// rate, picture size, the kinds of tracks and the tag texts. Unlike the video
// reader's quick path, this reader walks the whole element tree, entering the
// master elements it knows and skipping all others by their sizes.
#pragma once
#include <cstdint>
#include <string>

#include "QNKMediaInfoBaseClass.h"

class TMediaInfoMatroska : public TMediaInfoBaseClass {
 public:
  TMediaInfoMatroska() = default;

  // Clear, Open; False when the file does not exist or holds 23 bytes or
  // fewer; else the walk and the results, True. The file stays open until
  // Clear or destruction. Errors of opening pass to the caller.
  bool ReadFromFile(const std::string& AFileName);

  // Master elements nest only a few levels deep in real files; deeper nesting
  // in a damaged file is skipped rather than followed.
  static constexpr int MaxDepth = 16;

 private:
  struct TContext {
    double RawDuration = 0;
    int32_t TimecodeScale = 0;
    int32_t TargetTypeValue = 0;
    std::string TagName;
    int64_t ClusterBytes = 0;
    // A cluster whose size is unknown or runs past the end of the file.
    bool ClusterSizeUnknown = false;
    int64_t Elements = 0;
  };
  void Walk(TContext& ACtx, int64_t AEnd, int ADepth);
  void StoreTag(const TContext& ACtx, const std::string& AValue);
};
