#include "QNKAudioInfoWAV.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "QNKBasic.h"
#include "QNKMediaInfoBaseStreams.h"
#include "QNKMediaInfoBaseText.h"

void SplitArtistTitleFromFileName(const std::string& AFileName, std::string& AArtist, std::string& ATitle) {
  std::string name = GetFileNameWithoutExt(AFileName);
  size_t p = name.find(" - ");
  if (p != std::string::npos) {
    AArtist = Trim(name.substr(0, p));
    ATitle = Trim(name.substr(p + 3));
  } else {
    AArtist.clear();
    ATitle = name;
  }
}

void TWAVTag::Clear() {
  ChannelCount = 0;
  SampleRate = 0;
  Duration = 0;
  BitRate = 0;
  Title.clear();
  Artist.clear();
  Album.clear();
  Track.clear();
  Year.clear();
  Genre.clear();
  Comment.clear();
}

TAudioInfoChannels TWAVTag::GetChannels() const { return ChannelCountToAudioChannels(ChannelCount); }

bool TWAVTag::SetInfoValue(const std::string& AID, const std::string& AValue) {
  std::string* t = AID == "IART"   ? &Artist
                   : AID == "INAM" ? &Title
                   : AID == "IPRD" ? &Album
                   : AID == "IPRT" ? &Track
                   : AID == "ICRD" ? &Year
                   : AID == "IGNR" ? &Genre
                   : AID == "ICMT" ? &Comment
                                   : nullptr;
  if (!t) return false;
  *t = AValue;
  return true;
}

namespace {
// Four bytes compared as text up to a zero byte.
bool IdIs(const uint8_t* p, const char* AId) {
  char s[5] = {0, 0, 0, 0, 0};
  std::memcpy(s, p, 4);
  return std::strcmp(s, AId) == 0;
}
}  // namespace

bool TWAVTag::ReadFromFile(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  SplitArtistTitleFromFileName(AFileName, Artist, Title);
  TFileStream fs(AFileName);
  const int64_t size = fs.GetSize();
  if (size < 36) return false;
  uint8_t h[12];
  if (fs.Read(h, 12) < 12 || !IdIs(h, "RIFF") || !IdIs(h + 8, "WAVE")) return false;
  bool haveFmt = false, haveData = false;
  uint8_t fmt[24] = {};
  uint32_t dataSize = 0;
  int64_t pos = 12;
  for (;;) {
    if (size - pos < 8) break;
    fs.SetPosition(pos);
    uint8_t ch[8];
    if (fs.Read(ch, 8) < 8) break;
    if (ch[0] == 0) break;  // an empty identifier
    uint32_t csize = GetDWordLE(ch + 4);
    if (IdIs(ch, "fmt ")) {
      fs.SetPosition(pos);
      fs.Read(fmt, 24);
      haveFmt = true;
    } else if (IdIs(ch, "data")) {
      // The duration counts the sound the file holds: a data size that runs
      // past the end of the file (0xFFFFFFFF from a recorder that streamed
      // the file and never came back to its header, or a recording cut
      // short) is taken as the bytes present. As it stood, a streamed
      // one-second file showed as several hours long.
      dataSize = static_cast<uint32_t>(std::min<int64_t>(csize, std::max<int64_t>(size - (pos + 8), 0)));
      haveData = true;
    } else if (IdIs(ch, "LIST")) {
      uint8_t type[4] = {};
      fs.Read(type, 4);
      if (!IdIs(type, "INFO")) break;
      int64_t listEnd = pos + 8 + int64_t(csize);
      int64_t sub = pos + 12;
      while (sub < listEnd && sub + 8 <= size) {
        fs.SetPosition(sub);
        uint8_t sh[8];
        if (fs.Read(sh, 8) < 8) break;
        uint32_t ssize = GetDWordLE(sh + 4);
        // The value is bounded by what the LIST chunk and the file hold.
        int64_t avail = std::min<int64_t>(listEnd - (sub + 8), size - (sub + 8));
        std::string value = fs.ReadStr(std::min<int64_t>(ssize, std::max<int64_t>(avail, 0)));
        char id[5] = {0, 0, 0, 0, 0};
        std::memcpy(id, sh, 4);
        SetInfoValue(id, MediaTrim(value));
        sub += 8 + int64_t(ssize) + (ssize & 1);
        if (sub > size) break;
      }
    }
    int64_t end = pos + 8 + int64_t(csize) + (csize & 1);
    if (csize == 0 || size < end) break;
    pos = end;
  }
  if (!(haveFmt && haveData)) return false;
  ChannelCount = GetWordLE(fmt + 10);
  SampleRate = MediaFitInt32(GetDWordLE(fmt + 12));
  uint32_t byteRate = GetDWordLE(fmt + 16);
  // Bits per second from the byte rate. A rate that does not fit in the
  // 32-bit field gives no bit rate: taken modulo 2^32, a byte rate of
  // 300,000,000 showed -1,894,967,296 bit/s (and 0xFFFFFFFF showed -8).
  const uint64_t bitsPerSecond = uint64_t(byteRate) * 8;
  BitRate = MediaBitRate(double(bitsPerSecond), 1);
  if (dataSize > 0 && byteRate > 0) Duration = double((uint64_t(dataSize) * 1000) / byteRate) / 1000.0;
  return true;
}
