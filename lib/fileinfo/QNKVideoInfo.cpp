#include "QNKVideoInfo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "QNKBasic.h"
#include "QNKEBML.h"
#include "QNKFormats.h"
#include "QNKMediaInfoASF.h"
#include "QNKMediaInfoMP4.h"
#include "QNKMediaInfoOGG.h"
#include "QNKMediaInfoRM.h"
#include "QNKVideoInfoCommon.h"

namespace {

int32_t GetIntLE(const uint8_t* p) { return static_cast<int32_t>(GetDWordLE(p)); }

double GetDoubleBE(const uint8_t* p) {
  uint64_t bits = GetQWordBE(p);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

bool SameBytes(const uint8_t* p, const char* s, size_t n) { return std::memcmp(p, s, n) == 0; }


// Blocks of a Matroska file counted by their track numbers (the first few
// distinct tracks; real files have a handful).
struct TBlockCounts {
  static constexpr size_t kMaxTracks = 64;
  std::vector<std::pair<uint64_t, int64_t>> PerTrack;
  int64_t Total = 0;
  void Add(uint64_t ATrack) {
    ++Total;
    for (auto& t : PerTrack)
      if (t.first == ATrack) {
        ++t.second;
        return;
      }
    if (PerTrack.size() < kMaxTracks) PerTrack.emplace_back(ATrack, 1);
  }
  int64_t Of(uint64_t ATrack) const {
    for (const auto& t : PerTrack)
      if (t.first == ATrack) return t.second;
    return 0;
  }
};

// Counts the SimpleBlock and BlockGroup children of one cluster by the track
// number at the start of their block data.
void CountClusterBlocks(TStream& f, int64_t AStart, int64_t AEnd, int64_t ASize, TBlockCounts& ACounts) {
  int64_t cpos = AStart;
  while (cpos < AEnd && cpos < ASize) {
    f.Seek(cpos, soFromBeginning);
    const uint64_t cid = EBMLReadID(f);
    const uint64_t csize = EBMLReadVInt(f);
    const int64_t dataStart = f.GetPosition();
    const int64_t dataEnd = EBMLAddSize(dataStart, csize);
    if (cid == ebmlIdCluster) {
      // A cluster of unknown size (all ones, as live recordings write every
      // cluster) ends where the next cluster starts. Its size taken as it
      // stands ran to the end of the file, and the next cluster, met as a
      // child, was stepped over by its own size: only the first cluster's
      // blocks were counted (a fifth of the frame rate for five clusters).
      // The next cluster's blocks are counted here instead.
      cpos = dataStart;
      continue;
    }
    if (cid == ebmlIdSimpleBlock) {
      ACounts.Add(EBMLReadVInt(f));
    } else if (cid == ebmlIdBlockGroup) {
      // The Block inside the group holds the track number.
      uint64_t track = 0;
      int64_t gpos = dataStart;
      while (gpos < dataEnd && gpos < ASize) {
        f.Seek(gpos, soFromBeginning);
        const uint64_t gid = EBMLReadID(f);
        const uint64_t gz = EBMLReadVInt(f);
        if (gid == ebmlIdBlock) {
          track = EBMLReadVInt(f);
          break;
        }
        gpos = EBMLAddSize(f.GetPosition(), gz);
      }
      ACounts.Add(track);
    }
    cpos = dataEnd;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
TVideoInfoFormat DetectVideoFormat(const std::string& AFileName) {
  TFileStream f(AFileName);
  if (f.GetSize() < 20) return vifUnknown;
  uint8_t b[16];
  ReadAtZeroFilled(f, 0, b, 16);
  switch (b[0]) {
    case 0x1A:
      return SameBytes(b, "\x1A\x45\xDF\xA3", 4) ? vifMKV : vifUnknown;
    case 0x2E:
      return SameBytes(b, ".RMF", 4) ? vifRM : vifUnknown;
    case 0x30: {
      static const uint8_t asf[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                      0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
      for (int i = 0; i < 16; ++i) {
        if (i == 10 || i == 12) continue;
        if (b[i] != asf[i]) return vifUnknown;
      }
      return vifWMV;
    }
    case 0x46:
      return SameBytes(b, "FLV", 3) ? vifFLV : vifUnknown;
    case 0x4F:
      return SameBytes(b, "OggS", 4) ? vifOGV : vifUnknown;
    case 0x52:
      return (SameBytes(b, "RIFF", 4) && SameBytes(b + 8, "AVI ", 4)) ? vifAVI : vifUnknown;
    case 0x00: {
      TVideoInfoFormat result = vifUnknown;
      if (b[4] == 'f') {
        const char* brand = nullptr;
        switch (b[9]) {
          case 'S': brand = "MSNV"; break;
          case 's': brand = "iso"; break;
          case 'p': brand = "mp4"; break;
          case 't': brand = "qt  "; break;
          case '4': brand = "M4V"; break;
          case 'g': brand = "3g"; break;
          default: break;
        }
        if (brand) {
          if (!SameBytes(b + 4, "ftyp", 4) || !SameBytes(b + 8, brand, std::strlen(brand))) return vifUnknown;
          result = vifMP4;
        }
      }
      if (b[2] == 0x01) result = vifMPG;
      return result;
    }
    default:
      return vifUnknown;
  }
}

// ---------------------------------------------------------------------------
TVideoInfo::TVideoInfo(const std::string& AFileName) {
  Tag = 0;
  ReadFramesPerSecondMKV = false;
  Clear();
  if (!AFileName.empty()) ReadFromFile(AFileName);
}

void TVideoInfo::Clear() {
  Format = vifUnknown;
  Width = Height = Duration = 0;
  DurationExact = FramesPerSecond = AspectRatioFactor = 0;
  Bitrate = 0;
  AspectRatioStr.clear();
  Error.clear();
}

bool TVideoInfo::ReadByFormat(TVideoInfoFormat AFormat, const std::string& AFileName) {
  switch (AFormat) {
    case vifAVI: return ReadAVI(AFileName);
    case vifMP4: return ReadMP4(AFileName);
    case vifFLV: return ReadFLV(AFileName);
    case vifMKV: return ReadMKV(AFileName);
    case vifWMV: return ReadWMV(AFileName);
    case vifOGV: return ReadOGV(AFileName);
    case vifRM: return ReadRM(AFileName);
    case vifMPG: return ReadMPEG(AFileName);
    default: return false;
  }
}

bool TVideoInfo::ReadFromFile(const std::string& AFileName) {
  Clear();
  std::string ext = GetFileExtension(AFileName);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (!MediaFileExists(AFileName)) return false;
  bool result = false;
  try {
    TVideoInfoFormat byExt = vifUnknown;
    if (ext == "WMV") byExt = vifWMV;
    else if (ext == "WEBM") byExt = vifMKV;
    else if (ext == "RV" || ext == "RMVB" || ext == "RM") byExt = vifRM;
    else if (ext == "OGV") byExt = vifOGV;
    else if (ext == "MPG" || ext == "MPEG") byExt = vifMPG;
    else if (ext == "MP4V" || ext == "MP4" || ext == "MOV") byExt = vifMP4;
    else if (ext == "MKV") byExt = vifMKV;
    else if (ext == "M4V") byExt = vifMP4;
    else if (ext == "FLV") byExt = vifFLV;
    else if (ext == "F4V" || ext == "DIVX") byExt = vifMP4;
    else if (ext == "AVI") byExt = vifAVI;
    else if (ext == "3GPP" || ext == "3GP" || ext == "3G2") byExt = vifMP4;
    if (byExt != vifUnknown) result = ReadByFormat(byExt, AFileName);
    if (!result) {
      TVideoInfoFormat detected = DetectVideoFormat(AFileName);
      if (detected != vifUnknown) result = ReadByFormat(detected, AFileName);
    }
    // A file no reader recognised keeps nothing a reader copied before it
    // refused the file.
    if (!result && Format == vifUnknown) Clear();
    if (Width > 0 && Height > 0) {
      AspectRatioFactor = static_cast<double>(std::max(Width, Height)) / static_cast<double>(std::min(Width, Height));
      AspectRatioStr = FormatAspectRatio(Width, Height, 2, false, ":");
    }
    if (DurationExact > 0) {
      double size = static_cast<double>(InfoFileSize(AFileName));
      Bitrate = MediaBitRate(size * (1.0 / 1024.0) / DurationExact * 8.0, 1024);
    }
  } catch (const std::exception& e) {
    Error = MediaExceptionErrorText(e);
  }
  return result;
}

// ---------------------------------------------------------------------------
bool TVideoInfo::ReadAVI(const std::string& AFileName) {
  TFileStream f(AFileName);
  const int64_t size = f.GetSize();
  if (size < 100) return false;
  uint8_t b[52];
  ReadAtZeroFilled(f, 0, b, 12);
  if (!SameBytes(b, "RIFF", 4) || !SameBytes(b + 8, "AVI ", 4)) return false;
  ReadAtZeroFilled(f, 12, b, 12);
  if (!SameBytes(b, "LIST", 4) || !SameBytes(b + 8, "hdrl", 4)) return false;
  const int64_t listEnd = 20 + static_cast<int64_t>(GetIntLE(b + 4));
  ReadAtZeroFilled(f, 24, b, 52);
  if (!SameBytes(b, "avih", 4)) return false;
  const int32_t chunkSize = GetIntLE(b + 4);
  const int32_t usPerFrame = GetIntLE(b + 8);
  const int32_t totalFrames = GetIntLE(b + 24);
  const int32_t width = MediaFitInt32(GetDWordLE(b + 40));
  const int32_t height = MediaFitInt32(GetDWordLE(b + 44));

  int64_t pos = 32 + static_cast<int64_t>(chunkSize);
  int32_t extFrames = 0;
  while (pos < listEnd) {
    uint8_t h[12];
    ReadAtZeroFilled(f, pos, h, 12);
    if (!SameBytes(h, "LIST", 4)) break;
    const int64_t z = GetIntLE(h + 4);
    const int64_t after = pos + 12;
    if (!SameBytes(h + 8, "odml", 4)) {
      // The next list starts where this one ends; a size that leads back to
      // this list or an earlier one would walk in a circle.
      if (size >= after + z && after + z - 4 > pos) {
        pos = after + z - 4;
        continue;
      }
      break;
    }
    uint8_t d[12];
    ReadAtZeroFilled(f, after, d, 12);
    extFrames = SameBytes(d, "dmlh", 4) ? GetIntLE(d + 8) : 0;
    break;
  }

  double fps = usPerFrame > 0 ? 1000000.0 / usPerFrame : 0;
  double duration = 0;
  if (fps > 0) {
    if (extFrames > 0) duration = extFrames / fps;
    else if (totalFrames > 0) duration = totalFrames / fps;
  }
  DurationExact = duration;
  Duration = RoundHalfEvenInt32(duration);
  Width = width;
  Height = height;
  FramesPerSecond = fps;
  Format = vifAVI;
  return true;
}

// ---------------------------------------------------------------------------
bool TVideoInfo::ReadFLV(const std::string& AFileName) {
  TFileStream f(AFileName);
  const int64_t size = f.GetSize();
  if (size < 30) return false;
  uint8_t h[5];
  ReadAtZeroFilled(f, 0, h, 5);
  if (!SameBytes(h, "FLV\x01", 4)) return false;
  if (h[4] != 0x05 && h[4] != 0x04 && h[4] != 0x01) return false;
  uint8_t d[3];
  ReadAtZeroFilled(f, 14, d, 3);
  const int64_t n = ((int64_t{d[0]} << 16) | (int64_t{d[1]} << 8) | d[2]) + 24;
  if (size < n + 48) return false;
  std::vector<uint8_t> buf(static_cast<size_t>(n));
  ReadAtZeroFilled(f, 24, buf.data(), n);
  const uint8_t* p = buf.data();
  for (int64_t i = 0; i <= n - 20; ++i) {
    if (SameBytes(p + i, "duration", 8)) {
      DurationExact = GetDoubleBE(p + i + 9);
      Duration = RoundHalfEvenInt32(DurationExact);
    } else if (SameBytes(p + i, "width", 5)) {
      Width = RoundHalfEvenInt32(GetDoubleBE(p + i + 6));
    } else if (SameBytes(p + i, "height", 6)) {
      Height = RoundHalfEvenInt32(GetDoubleBE(p + i + 7));
    } else if (SameBytes(p + i, "framerate", 9)) {
      FramesPerSecond = GetDoubleBE(p + i + 10);
    }
    if (i > 125 && Duration > 0 && Width > 0 && Height > 0 && FramesPerSecond > 0) break;
  }
  Format = vifFLV;
  return true;
}

// ---------------------------------------------------------------------------
bool TVideoInfo::ReadMPEG(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TFileStream f(AFileName);
  const int64_t size = f.GetSize();
  // A walk over the start codes of the program stream from its first byte.
  // Each step moves on by at least four bytes, so the walk is linear in the
  // file. A pack header is taken as an MPEG-1 pack (8 bytes): the 10 bytes
  // and stuffing of an MPEG-2 pack are not followed, and such a stream ends
  // its walk after its first pack, without a picture size. The reader gives
  // no duration (and so no bit rate): time stamps are not read.
  // A read that meets no start code of the walk fails: any file used to read
  // as MPEG (an AVI, an MP4, a text file or random bytes named .mpg gave
  // True, MPG, 0 x 0), and an icon, whose first bytes the detection takes for
  // MPEG, was reported as MPEG video under every name.
  bool startCodeFound = false;
  int64_t pos = 0;
  for (;;) {
    if (size - pos < 4) break;
    uint8_t c[4];
    ReadAtZeroFilled(f, pos, c, 4);
    pos += 4;
    const int64_t remain = size - pos;
    if (c[0] != 0 || c[1] != 0 || c[2] != 1) break;
    const uint8_t code = c[3];
    if (code == 0xB3) {
      startCodeFound = true;
      if (remain < 6) return false;
      uint8_t s[6];
      ReadAtZeroFilled(f, pos, s, 6);
      Width = s[0] * 16 + (s[1] >> 4);
      Height = (s[1] & 0x0F) * 256 + s[2];
      switch (s[3] & 0x0F) {
        case 1: FramesPerSecond = 23.976024; break;
        case 2: FramesPerSecond = 24; break;
        case 3: FramesPerSecond = 25; break;
        case 4: FramesPerSecond = 29.97003; break;
        case 5: FramesPerSecond = 30; break;
        case 6: FramesPerSecond = 50; break;
        case 7: FramesPerSecond = 59.94; break;
        case 8: FramesPerSecond = 60; break;
        default: break;
      }
      pos += 6;
    } else if (code == 0xBA) {
      startCodeFound = true;
      if (remain < 12) break;
      pos += 8;
    } else if (code == 0xBB || code == 0xBD || code == 0xBE || code == 0xBF || code == 0xC0) {
      startCodeFound = true;
      if (remain < 2) break;
      uint8_t l[2];
      ReadAtZeroFilled(f, pos, l, 2);
      pos += 2;
      const int64_t k = GetWordBE(l);
      if (size - pos < k + 4) break;
      pos += k;
    } else if (code == 0xE0) {
      // The first video stream's packet: its header is stepped over so that
      // a sequence header at the start of the payload is met next.
      startCodeFound = true;
      if (remain < 16) break;
      pos += 12;
    } else {
      break;  // any other code, 0xBC included
    }
  }
  if (!startCodeFound) return false;
  Format = vifMPG;
  return true;
}

// ---------------------------------------------------------------------------
bool TVideoInfo::ReadMKV(const std::string& AFileName) {
  TFileStream f(AFileName);
  const int64_t size = f.GetSize();
  if (size < 10) return false;
  uint8_t sig[4];
  ReadAtZeroFilled(f, 0, sig, 4);
  if (!SameBytes(sig, "\x1A\x45\xDF\xA3", 4)) return false;
  f.Seek(4, soFromBeginning);
  const uint64_t headerSize = EBMLReadVInt(f);
  const int64_t next = EBMLAddSize(f.GetPosition(), headerSize);
  if (next > INT64_MAX - 16 || size < next + 16) return false;
  ReadAtZeroFilled(f, next, sig, 4);
  if (!SameBytes(sig, "\x18\x53\x80\x67", 4)) return false;
  f.Seek(next + 4, soFromBeginning);
  const uint64_t segSize = EBMLReadVInt(f);
  const int64_t segStart = f.GetPosition();
  const int64_t segEnd = EBMLAddSize(segStart, segSize);

  int64_t seekHeadStart = -1, seekHeadDataStart = -1, seekHeadDataEnd = -1;
  int64_t infoStart = -1, infoEnd = -1, tracksStart = -1, tracksEnd = -1;
  TBlockCounts blocks;
  double rawDuration = 0;
  int32_t timecodeScale = 0;

  int64_t pos = segStart;
  for (;;) {
    f.Seek(pos, soFromBeginning);
    const uint64_t id = EBMLReadID(f);
    const uint64_t z = EBMLReadVInt(f);
    const int64_t dataStart = f.GetPosition();
    const int64_t dataEnd = EBMLAddSize(dataStart, z);
    if (id == ebmlIdSeekHead) {
      seekHeadStart = pos;
      seekHeadDataStart = dataStart;
      seekHeadDataEnd = dataEnd;
    } else if (id == ebmlIdInfo) {
      infoStart = dataStart;
      infoEnd = dataEnd;
    } else if (id == ebmlIdTracks) {
      tracksStart = dataStart;
      tracksEnd = dataEnd;
    } else if (id == ebmlIdCluster && ReadFramesPerSecondMKV) {
      CountClusterBlocks(f, dataStart, dataEnd, size, blocks);
    }
    if (!ReadFramesPerSecondMKV && seekHeadStart >= 0 && infoStart >= 0 && tracksStart >= 0) break;
    pos = dataEnd;
    if (pos > INT64_MAX - 8 || size <= pos + 8 || pos >= segEnd) break;
  }

  if (seekHeadStart >= 0 && (infoStart < 0 || tracksStart < 0)) {
    pos = seekHeadDataStart;
    while (pos < seekHeadDataEnd && pos < size) {
      const int64_t entryStart = pos;
      int64_t entryEnd = entryStart + 2;
      uint8_t two[2];
      ReadAtZeroFilled(f, pos, two, 2);
      f.Seek(pos + 2, soFromBeginning);
      if (two[0] == 0x4D && two[1] == 0xBB) {
        const uint64_t entrySize = EBMLReadVInt(f);
        entryEnd = EBMLAddSize(f.GetPosition(), entrySize);
        bool matched = false;
        uint64_t target = 0, offset = 0;
        int64_t p2 = f.GetPosition();
        ReadAtZeroFilled(f, p2, two, 2);
        f.Seek(p2 + 2, soFromBeginning);
        if (two[0] == 0x53 && two[1] == 0xAB) {
          target = EBMLDataToUInt(EBMLReadSmallData(f, EBMLReadVInt(f)));
          p2 = f.GetPosition();
          ReadAtZeroFilled(f, p2, two, 2);
          f.Seek(p2 + 2, soFromBeginning);
          if (two[0] == 0x53 && two[1] == 0xAC) {
            offset = EBMLDataToUInt(EBMLReadSmallData(f, EBMLReadVInt(f)));
            matched = true;
          }
        }
        if (matched && (target == ebmlIdInfo || target == ebmlIdTracks)) {
          const bool isInfo = target == ebmlIdInfo;
          if ((isInfo && infoStart < 0) || (!isInfo && tracksStart < 0)) {
            const int64_t at = EBMLAddSize(segStart, offset);
            f.Seek(EBMLAddSize(at, 4), soFromBeginning);
            const uint64_t z = EBMLReadVInt(f);
            const int64_t ds = f.GetPosition();
            if (isInfo) {
              infoStart = ds;
              infoEnd = EBMLAddSize(ds, z);
            } else {
              tracksStart = ds;
              tracksEnd = EBMLAddSize(ds, z);
            }
          }
        }
      }
      pos = entryEnd;
    }
  }

  // The tracks: every child of Tracks is stepped over by its size (CRC-32,
  // Void and unknown elements among them); the first TrackEntry with a
  // picture size gives the size and the track whose blocks make frames.
  // Reading only a first child that is a TrackEntry gave 0 x 0 for every
  // file that ffmpeg writes (a CRC-32 element comes first) and for every
  // file whose first track is audio.
  uint64_t videoTrack = 0, videoFrameNs = 0;
  if (tracksStart >= 0) {
    pos = tracksStart;
    while (pos < tracksEnd && pos < size && Width == 0 && Height == 0) {
      f.Seek(pos, soFromBeginning);
      const uint64_t id = EBMLReadID(f);
      const uint64_t z = EBMLReadVInt(f);
      const int64_t entryEnd = EBMLAddSize(f.GetPosition(), z);
      if (id == ebmlIdTrackEntry) {
        int32_t w = 0, h = 0;
        uint64_t number = 0, frameNs = 0;
        int64_t epos = f.GetPosition();
        while (epos < entryEnd && epos < size) {
          f.Seek(epos, soFromBeginning);
          const uint64_t cid = EBMLReadID(f);
          const uint64_t cz = EBMLReadVInt(f);
          const int64_t childEnd = EBMLAddSize(f.GetPosition(), cz);
          if (cid == ebmlIdTrackNumber) {
            number = EBMLDataToUInt(EBMLReadSmallData(f, cz));
          } else if (cid == ebmlIdDefaultDuration) {
            frameNs = EBMLDataToUInt(EBMLReadSmallData(f, cz));
          } else if (cid == ebmlIdVideo) {
            int64_t vpos = f.GetPosition();
            while (vpos < childEnd && vpos < size) {
              f.Seek(vpos, soFromBeginning);
              const uint64_t vid = EBMLReadID(f);
              const uint64_t vz = EBMLReadVInt(f);
              const int64_t vEnd = EBMLAddSize(f.GetPosition(), vz);
              if (vid == ebmlIdPixelWidth)
                w = MediaFitInt32(EBMLDataToUInt(EBMLReadSmallData(f, vz)));
              else if (vid == ebmlIdPixelHeight)
                h = MediaFitInt32(EBMLDataToUInt(EBMLReadSmallData(f, vz)));
              vpos = vEnd;
            }
          }
          epos = childEnd;
        }
        if (w > 0 && h > 0) {
          Width = w;
          Height = h;
          videoTrack = number;
          videoFrameNs = frameNs;
        }
      }
      pos = entryEnd;
    }
  }

  if (infoStart >= 0) {
    timecodeScale = 1000000;
    pos = infoStart;
    while (pos < infoEnd && pos < size) {
      f.Seek(pos, soFromBeginning);
      const uint64_t id = EBMLReadID(f);
      const uint64_t z = EBMLReadVInt(f);
      const int64_t childEnd = EBMLAddSize(f.GetPosition(), z);
      if (id == ebmlIdDuration)
        rawDuration = EBMLDataToFloat(EBMLReadSmallData(f, z));
      else if (id == ebmlIdTimecodeScale)
        timecodeScale = MediaFitInt32(EBMLDataToUInt(EBMLReadSmallData(f, z)));
      pos = childEnd;
    }
  }

  if (rawDuration > 0) {
    DurationExact = timecodeScale >= 1 ? rawDuration * timecodeScale / 1000000000.0 : rawDuration / 1000.0;
    Duration = RoundHalfEvenInt32(DurationExact);
  }
  // Frames are the blocks of the video track (the blocks of every track put
  // the audio blocks into the frame rate); a file whose tracks were not
  // found counts every block.
  const int64_t blockCount = videoTrack > 0 ? blocks.Of(videoTrack) : blocks.Total;
  if (blockCount > 0 && Duration > 0) FramesPerSecond = static_cast<double>(blockCount) / DurationExact;
  // The video track's default frame duration (nanoseconds) states the frame
  // rate exactly; the block count only estimates it (a longer audio track
  // stretches the duration). A frame rate is given only when asked for
  // (ReadFramesPerSecondMKV), as without the option no frames are counted.
  if (ReadFramesPerSecondMKV && videoFrameNs > 0) FramesPerSecond = 1e9 / static_cast<double>(videoFrameNs);
  Format = vifMKV;
  return true;
}

// ---------------------------------------------------------------------------
bool TVideoInfo::ReadWMV(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TMediaInfoASF asf;
  if (!asf.ReadFromFile(AFileName)) return false;
  // A video without an audio stream arrives here valid, with its picture
  // size and duration (kept on purpose: see TMediaInfoASF::ReadFromFile).
  DurationExact = asf.DurationExact;
  Duration = RoundHalfEvenInt32(DurationExact);
  Width = asf.Width;
  Height = asf.Height;
  // The header gives no frame rate, and the data packets are not read.
  Format = vifWMV;
  return true;
}

bool TVideoInfo::ReadRM(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TMediaInfoRM rm;
  rm.ReadMetaData = false;
  if (!rm.ReadFromFile(AFileName)) return false;
  DurationExact = rm.DurationExact;
  Duration = RoundHalfEvenInt32(DurationExact);
  Width = rm.Width;
  Height = rm.Height;
  FramesPerSecond = rm.VideoFramesPerSecond;
  Format = vifRM;
  return true;
}

bool TVideoInfo::ReadMP4(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TMediaInfoMP4 mp4;
  mp4.ReadMetaData = false;
  if (!mp4.ReadFromFile(AFileName)) return false;
  // An image of the family (HEIF, HEIC, AVIF, CR3) holds no video: an AVIF
  // named x.mp4 was reported as MP4 video.
  if (mp4.MediaKind == 2) return false;
  DurationExact = mp4.DurationExact;
  Duration = RoundHalfEvenInt32(DurationExact);
  Width = mp4.Width;
  Height = mp4.Height;
  FramesPerSecond = mp4.VideoFramesPerSecond;
  Format = vifMP4;
  return true;
}

bool TVideoInfo::ReadOGV(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TMediaInfoOGG ogg;
  if (!ogg.ReadFromFile(AFileName)) return false;
  DurationExact = ogg.Duration();
  Duration = RoundHalfEvenInt32(DurationExact);
  Width = ogg.Width();
  Height = ogg.Height();
  FramesPerSecond = ogg.FramesPerSecond();
  Format = vifOGV;
  return true;
}
