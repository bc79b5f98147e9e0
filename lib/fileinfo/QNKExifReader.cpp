#include "QNKExifReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>

#include "QNKBasic.h"

namespace {

// Texts longer than this are not taken over (an Exif block of a JPEG is at
// most 64 KB; other callers may pass any stream).
constexpr uint32_t kMaxTextBytes = 1u << 20;
// A directory chain longer than this is not followed further.
constexpr size_t kMaxDirectories = 10000;

uint16_t Swap16(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }
uint32_t Swap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// The default float format of the run-time library: up to 15 significant
// digits, no trailing zeros.
std::string FloatToStrDefault(double AValue) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", AValue);
  return buf;
}

}  // namespace

uint32_t ExifTypeSize(uint16_t ADataType) {
  switch (ADataType) {
    case 3:
    case 8:
      return 2;
    case 4:
    case 9:
    case 11:
      return 4;
    case 5:
    case 10:
    case 12:
      return 8;
    default:
      return 1;
  }
}

TExifReader::TExifReader() { Clear(); }

void TExifReader::Clear() {
  Items.clear();
  Directories.clear();
  ImageDescription.clear();
  ImageWidth = 0;
  ImageLength = 0;
  Make.clear();
  Model.clear();
  XResolution = 0;
  YResolution = 0;
  ResolutionUnit = 0;
  DateTime.clear();
  Software.clear();
  Copyright.clear();
  Artist.clear();
  Orientation = 0;
  UnhandledTags.clear();
}

std::string TExifReader::ResolutionUnitAsString() const { return ResolutionUnit == 3 ? "dpc" : "dpi"; }

TResolutionUnit TExifReader::ResolutionUnitAsTResolutionUnit() const {
  return ResolutionUnit == 3 ? resolutionUnitCentimeter : resolutionUnitInch;
}

void TExifReader::AddItem(int64_t AEntryPosition, uint16_t ATag, uint16_t AType, uint32_t ACount,
                          uint32_t AValue, uint32_t ADirectory) {
  TExifItem item;
  item.EntryPosition = AEntryPosition;
  item.Tag = ATag;
  item.DataType = AType;
  item.Count = ACount;
  item.ValueField = AValue;
  item.DataSize = static_cast<uint32_t>(uint64_t(ACount) * ExifTypeSize(AType));
  item.Directory = ADirectory;
  Items.push_back(std::move(item));
}

bool TExifReader::ReadFromStream(TStream& AStream, int64_t APosition) {
  AStream.SetPosition(APosition);
  if (AStream.GetPosition() != APosition) return false;
  if (!SkipExifHeader) {
    if (AStream.Remaining() < 6) return false;
    char hdr[6];
    if (!AStream.ReadExact(hdr, 6) || std::memcmp(hdr, "Exif\0\0", 6) != 0) return false;
  }
  if (!SkipTiffHeader) {
    if (AStream.Remaining() < 8) return false;
    uint8_t hdr[8];
    if (!AStream.ReadExact(hdr, 8)) return false;
    static const uint8_t le[8] = {0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00};
    static const uint8_t be[8] = {0x4D, 0x4D, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08};
    if (std::memcmp(hdr, le, 8) == 0)
      SwapBytes = false;
    else if (std::memcmp(hdr, be, 8) == 0)
      SwapBytes = true;
    else
      return false;
  }

  // The byte ranges of the directories read (start to end): a chain that
  // leads back to a directory, or into one, ends there. Checking only that a
  // directory was not met before let directories overlap: 65,535 entries
  // each, placed 6 bytes apart so that each next offset fell in a later
  // entry, gave a million items from a block of 786 KB and hundreds of
  // megabytes of memory. Directories that do not overlap bound the entries
  // by what the block holds (12 bytes each).
  std::map<int64_t, int64_t> ranges;
  for (;;) {
    if (AStream.Remaining() < 2) return false;
    const int64_t dirPos = AStream.GetPosition();
    if (Directories.size() >= kMaxDirectories) break;
    TDirectoryItem dir;
    dir.Position = dirPos;
    uint16_t count = AStream.ReadWordLE();
    if (SwapBytes) count = Swap16(count);
    const int64_t dirEnd = dirPos + int64_t(count) * 12 + 6;
    if (!Directories.empty()) {
      auto after = ranges.lower_bound(dirPos);
      if (after != ranges.end() && after->first < dirEnd) break;
      if (after != ranges.begin() && std::prev(after)->second > dirPos) break;
    }
    ranges[dirPos] = dirEnd;
    dir.EntryCount = count;
    dir.Size = uint32_t(count) * 12 + 6;
    Directories.push_back(dir);
    const uint32_t dirIndex = static_cast<uint32_t>(Directories.size() - 1);
    if (AStream.Remaining() < int64_t(count) * 12) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const int64_t entryPos = AStream.GetPosition();
      uint8_t e[12];
      if (!AStream.ReadExact(e, 12)) return false;
      uint16_t tag = GetWordLE(e), type = GetWordLE(e + 2);
      uint32_t cnt = GetDWordLE(e + 4), val = GetDWordLE(e + 8);
      if (SwapBytes) {
        tag = Swap16(tag);
        type = Swap16(type);
        cnt = Swap32(cnt);
        val = Swap32(val);
      }
      AddItem(entryPos, tag, type, cnt, val, dirIndex);
    }
    if (ReadOnlyFirstIFD) break;
    uint32_t next = AStream.ReadDWordLE();
    if (SwapBytes) next = Swap32(next);
    Directories.back().NextOffset = next;
    if (next == 0 || int64_t(next) > AStream.GetSize()) break;
    const int64_t target = APosition + int64_t(next) + 6;
    AStream.SetPosition(target);
    if (AStream.GetPosition() != target) break;
  }
  InterpretItems(AStream, APosition);
  return !Items.empty() && !Directories.empty();
}

void TExifReader::InterpretItems(TStream& AStream, int64_t APosition) {
  const int64_t streamSize = AStream.GetSize();
  // Texts taken in all, at most what the block holds: entries of one block
  // may all point at the same long text, and each copy took its full size
  // (a few thousand entries on a 64 KB text asked for hundreds of
  // megabytes). A text beyond that is not taken, as one beyond the end of
  // the stream is not.
  int64_t textBudget = std::max<int64_t>(streamSize - APosition, 0);
  for (TExifItem& item : Items) {
    int64_t dataPos;
    if (item.DataSize <= 4) {
      dataPos = item.EntryPosition + 8;
    } else {
      dataPos = DataValueOffsetsRelativeToIFD ? APosition + int64_t(item.ValueField) : int64_t(item.ValueField);
      if (!SkipExifHeader) dataPos += 6;
    }
    item.DataPosition = static_cast<uint32_t>(dataPos);
    const uint64_t fullSize = uint64_t(item.Count) * ExifTypeSize(item.DataType);
    const bool dataInStream = dataPos >= 0 && uint64_t(dataPos) + fullSize <= uint64_t(streamSize);
    bool taken = true;
    switch (item.DataType) {
      case 1:
      case 4:
        item.IntegerValue = item.ValueField;
        item.Text = std::to_string(item.IntegerValue);
        break;
      case 3:
        item.IntegerValue = SwapBytes ? ((item.ValueField >> 16) | (item.ValueField << 16)) : item.ValueField;
        item.Text = std::to_string(item.IntegerValue);
        break;
      case 2: {
        if (!dataInStream || fullSize > kMaxTextBytes || int64_t(fullSize) > textBudget) {
          taken = false;
          break;
        }
        textBudget -= int64_t(fullSize);
        AStream.SetPosition(dataPos);
        std::string raw = AStream.ReadStr(static_cast<int64_t>(fullSize));
        item.Text = TrimCharSet(raw, CharSetControlAndBlank());
        break;
      }
      case 5:
      case 10: {
        if (!dataInStream) {
          taken = false;
          break;
        }
        AStream.SetPosition(dataPos);
        uint32_t num = AStream.ReadDWordLE(), den = AStream.ReadDWordLE();
        if (SwapBytes) {
          num = Swap32(num);
          den = Swap32(den);
        }
        if (den != 0) {
          if (item.DataType == 5)
            item.FloatValue = double(num) / double(den);
          else
            item.FloatValue = double(static_cast<int32_t>(num)) / double(static_cast<int32_t>(den));
        }
        item.Text = FloatToStrDefault(item.FloatValue);
        break;
      }
      default:
        item.Text = "UNKNOWN_DATA_TYPE:" + std::to_string(item.DataType);
        break;
    }
    if (!taken) continue;
    switch (item.Tag) {
      case 256: ImageWidth = static_cast<int32_t>(item.IntegerValue); break;
      case 257: ImageLength = static_cast<int32_t>(item.IntegerValue); break;
      case 270: ImageDescription = item.Text; break;
      case 271: Make = item.Text; break;
      case 272: Model = item.Text; break;
      case 274: Orientation = static_cast<int32_t>(item.IntegerValue); break;
      case 282: XResolution = item.FloatValue; break;
      case 283: YResolution = item.FloatValue; break;
      case 296: ResolutionUnit = static_cast<int32_t>(item.IntegerValue); break;
      case 305: Software = item.Text; break;
      case 306: DateTime = item.Text; break;
      case 315: Artist = item.Text; break;
      case 33432: Copyright = item.Text; break;
      default: UnhandledTags += std::to_string(item.Tag) + " "; break;
    }
  }
}
