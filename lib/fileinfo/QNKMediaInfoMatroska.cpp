#include "QNKMediaInfoMatroska.h"

#include <algorithm>
#include <cstring>

#include "QNKEBML.h"
#include "QNKVideoInfoCommon.h"

namespace {

// Upper bound of element headers one read visits (the format sets none):
// far above any real file (a cluster lasts seconds), it only stops a crafted
// file of tiny elements from keeping the reader busy. The walk ends there and
// what was read up to then stands.
constexpr int64_t kMaxElements = 50'000'000;

// Strings of tags are short; a larger tag name or tag string (the format
// sets no limit) is read only up to this size and the walk goes on behind the
// whole element, so a crafted size cannot make the reader allocate gigabytes.
constexpr uint64_t kMaxStringBytes = 1 << 20;

std::string ReadStringData(TStream& AStream, uint64_t ASize) {
  const int64_t start = AStream.GetPosition();
  int64_t n = static_cast<int64_t>(ASize > kMaxStringBytes ? kMaxStringBytes : ASize);
  if (n > AStream.GetSize() - start) n = AStream.GetSize() - start;
  std::string s;
  if (n > 0) {
    s.assign(static_cast<size_t>(n), '\0');
    s.resize(static_cast<size_t>(AStream.Read(s.data(), n)));
  }
  AStream.Seek(EBMLAddSize(start, ASize), soFromBeginning);
  return s;
}

}  // namespace

bool TMediaInfoMatroska::ReadFromFile(const std::string& AFileName) {
  Clear();
  if (!Open(AFileName)) return false;
  TStream& s = *Stream;
  uint8_t sig[4] = {0, 0, 0, 0};
  s.Seek(0, soFromBeginning);
  s.Read(sig, 4);
  const bool signature = std::memcmp(sig, "\x1A\x45\xDF\xA3", 4) == 0;
  if (signature) s.Seek(0, soFromBeginning);
  TContext ctx;
  Walk(ctx, s.GetSize(), 0);
  // A file without the EBML signature whose walk found no track and no
  // duration is no Matroska file: that is a failure, so that a caller's
  // detection by content runs (an MP3 named x.mka was reported as an empty
  // Matroska file, and its own reader never ran).
  if (!signature && !HasAudio && !HasVideo && ctx.RawDuration <= 0) return false;

  SetMediaKind();
  if (ctx.RawDuration > 0) {
    DurationExact = ctx.TimecodeScale > 0 ? static_cast<double>(ctx.TimecodeScale) * ctx.RawDuration / 1000000000.0
                                          : ctx.RawDuration / 1000.0;
    Duration = RoundHalfEvenInt32(DurationExact);
  }
  // A cluster of unknown size (all ones, as live recordings write it) or one
  // that runs past the end of the file has no size to count: summed as it
  // stands it gave bit rates such as 2,147,483,647 kbit/s. The sizes then
  // give no bit rate at all.
  if (DurationExact > 0 && !ctx.ClusterSizeUnknown)
    Bitrate = MediaBitRate(static_cast<double>(ctx.ClusterBytes) * 8.0 / (DurationExact * 1000.0), 1000);
  else
    Bitrate = 0;
  return true;
}

void TMediaInfoMatroska::StoreTag(const TContext& ACtx, const std::string& AValue) {
  const std::string& n = ACtx.TagName;
  if (n == "TITLE") {
    if (ACtx.TargetTypeValue == 30) Title = AValue;
    else if (ACtx.TargetTypeValue == 50) Album = AValue;
  } else if (n == "PART_NUMBER") {
    if (ACtx.TargetTypeValue == 30) Track = AValue;
    else if (ACtx.TargetTypeValue == 50) DiscNumber = AValue;
  } else if (n == "GENRE") {
    Genre = AValue;
  } else if (n == "DATE_RECORDED") {
    Year = AValue;
  } else if (n == "COMMENT") {
    Comment = AValue;
  } else if (n == "ARTIST") {
    Artist = AValue;
  }
}

void TMediaInfoMatroska::Walk(TContext& ACtx, int64_t AEnd, int ADepth) {
  TStream& s = *Stream;
  const int64_t size = s.GetSize();
  for (;;) {
    if (++ACtx.Elements > kMaxElements) return;
    const uint64_t id = EBMLReadID(s);
    const int64_t sizeStart = s.GetPosition();
    const uint64_t z = EBMLReadVInt(s);
    const int64_t dataStart = s.GetPosition();
    const int64_t dataEnd = EBMLAddSize(dataStart, z);
    bool enter = false;
    switch (id) {
      case ebmlIdHeader:
      case ebmlIdSegment:
      case ebmlIdInfo:
      case ebmlIdTracks:
      case ebmlIdTrackEntry:
      case ebmlIdVideo:
      case ebmlIdAudio:
      case ebmlIdTargets:
        enter = true;
        break;
      case ebmlIdTags:
        enter = ReadMetaData;
        break;
      case ebmlIdTag:
        ACtx.TargetTypeValue = 0;
        enter = true;
        break;
      case ebmlIdSimpleTag:
        ACtx.TagName.clear();
        enter = true;
        break;
      case ebmlIdTimecodeScale:
        ACtx.TimecodeScale = MediaFitInt32(EBMLDataToUInt(EBMLReadSmallData(s, z)));
        break;
      case ebmlIdDuration:
        ACtx.RawDuration = EBMLDataToFloat(EBMLReadSmallData(s, z));
        break;
      case ebmlIdTrackType: {
        const uint64_t t = EBMLDataToUInt(EBMLReadSmallData(s, z));
        if (t == 1) HasVideo = true;
        else if (t == 2) HasAudio = true;
        break;
      }
      case ebmlIdPixelWidth:
        Width = MediaFitInt32(EBMLDataToUInt(EBMLReadSmallData(s, z)));
        break;
      case ebmlIdPixelHeight:
        Height = MediaFitInt32(EBMLDataToUInt(EBMLReadSmallData(s, z)));
        break;
      case ebmlIdChannels:
        AudioChannels = ChannelCountToAudioChannels(
            MediaFitInt32(EBMLDataToUInt(EBMLReadSmallData(s, z))));
        break;
      case ebmlIdSamplingFrequency:
        AudioSampleRate = RoundHalfEvenInt32(EBMLDataToFloat(EBMLReadSmallData(s, z)));
        break;
      case ebmlIdCluster: {
        // The size field's length L gives the unknown-size marker: L bytes of
        // all ones, that is 2^(7L) - 1 once the length bit is cleared.
        const int64_t len = dataStart - sizeStart;
        const bool unknown = len >= 1 && len <= 8 && z == (uint64_t(1) << (7 * len)) - 1;
        if (unknown || dataEnd > size) ACtx.ClusterSizeUnknown = true;
        // Unsigned arithmetic: an open-ended cluster size must not overflow.
        ACtx.ClusterBytes = static_cast<int64_t>(static_cast<uint64_t>(ACtx.ClusterBytes) + z - 10);
        break;
      }
      case ebmlIdTargetTypeValue:
        ACtx.TargetTypeValue = MediaFitInt32(EBMLDataToUInt(EBMLReadSmallData(s, z)));
        break;
      case ebmlIdTagName:
        ACtx.TagName = ReadStringData(s, z);
        break;
      case ebmlIdTagString:
        StoreTag(ACtx, ReadStringData(s, z));
        break;
      default:
        break;
    }
    if (enter && ADepth < MaxDepth) {
      // The walk of the data ends at the end of this walk too: a child that
      // claims to reach past its parent would otherwise be walked at its own
      // level and again at every level above it, twice the bytes per level.
      s.Seek(dataStart, soFromBeginning);
      Walk(ACtx, std::min(dataEnd, AEnd), ADepth + 1);
    }
    if (ACtx.Elements > kMaxElements) return;
    if (dataEnd > INT64_MAX - 8 || size < dataEnd + 4) return;
    s.Seek(dataEnd, soFromBeginning);
    if (dataEnd + 8 >= size) return;
    if (dataEnd >= AEnd) return;
  }
}
