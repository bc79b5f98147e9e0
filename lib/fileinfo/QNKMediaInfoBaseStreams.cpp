#include "QNKMediaInfoBaseStreams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

#include "QNKZIPObjects.h"

// Only a regular file exists for the readers: a folder, a pipe, a device or a
// socket counts as missing. Opened and read, a pipe or a terminal would block
// the reader (and a reader thread with it) until someone writes to it, and a
// device could be read without end.
bool MediaFileExists(const std::string& AFileName) {
  struct stat st {};
  return !AFileName.empty() && stat(AFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string MediaExceptionClassName(const std::exception& AException) {
  if (dynamic_cast<const EFOpenError*>(&AException)) return "EFOpenError";
  if (dynamic_cast<const EZipError*>(&AException)) return "EZipError";
  if (dynamic_cast<const EReadError*>(&AException)) return "EReadError";
  if (dynamic_cast<const EStreamError*>(&AException)) return "EStreamError";
  if (dynamic_cast<const std::bad_alloc*>(&AException)) return "EOutOfMemory";
  if (dynamic_cast<const std::length_error*>(&AException)) return "EOutOfMemory";
  return "Exception";
}

std::string MediaExceptionErrorText(const std::exception& AException) {
  return "Error [" + MediaExceptionClassName(AException) + "]: " + AException.what();
}

void TStream::ReadBuffer(void* ABuffer, int64_t ACount) {
  if (ACount < 0 || Read(ABuffer, ACount) != ACount) throw EReadError("Stream read error");
}

int64_t TStream::CopyFrom(TStream& ASource, int64_t ACount) {
  int64_t done = 0;
  char buf[8192];
  while (done < ACount) {
    int64_t want = std::min<int64_t>(ACount - done, sizeof buf);
    int64_t got = ASource.Read(buf, want);
    if (got <= 0) break;
    int64_t put = Write(buf, got);
    done += put;
    if (put < got) break;
  }
  return done;
}

std::string TStream::ReadStr(int64_t ACount) {
  ACount = std::min(ACount, Remaining());
  if (ACount <= 0) return {};
  std::string s(static_cast<size_t>(ACount), '\0');
  s.resize(static_cast<size_t>(Read(s.data(), ACount)));
  return s;
}

uint8_t TStream::ReadByte() {
  uint8_t b[1] = {0};
  Read(b, 1);
  return b[0];
}
uint16_t TStream::ReadWordLE() {
  uint8_t b[2] = {0, 0};
  Read(b, 2);
  return GetWordLE(b);
}
uint16_t TStream::ReadWordBE() {
  uint8_t b[2] = {0, 0};
  Read(b, 2);
  return GetWordBE(b);
}
uint32_t TStream::ReadDWordLE() {
  uint8_t b[4] = {0, 0, 0, 0};
  Read(b, 4);
  return GetDWordLE(b);
}
uint32_t TStream::ReadDWordBE() {
  uint8_t b[4] = {0, 0, 0, 0};
  Read(b, 4);
  return GetDWordBE(b);
}
uint64_t TStream::ReadQWordLE() {
  uint8_t b[8] = {};
  Read(b, 8);
  return GetQWordLE(b);
}
uint64_t TStream::ReadQWordBE() {
  uint8_t b[8] = {};
  Read(b, 8);
  return GetQWordBE(b);
}

TFileStream::TFileStream(const std::string& AFileName) {
  // Non-blocking so that a pipe or device given by name cannot stall the
  // open; anything but a regular file is refused below.
  FHandle = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (FHandle < 0) throw EFOpenError("Unable to open file \"" + AFileName + "\": " + std::strerror(errno));
  struct stat st {};
  if (fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    throw EFOpenError("Unable to open file \"" + AFileName + "\"");
  }
  FSize = st.st_size;
  if (FSize == 0) {
    // A file whose stated size is 0 may still hold data (a /proc or /sys
    // file: the system states no size for it); it read as empty, so every
    // reader found nothing in it. Its bytes are read here, to its end, and
    // the stream reads them from memory.
    bool tooLarge = false;
    const int err = ReadToEnd(FHandle, [&](const char* ABytes, size_t ACount) {
      if (FHeld.size() + ACount > kMaxUnstatedSize) {
        tooLarge = true;
        return false;
      }
      FHeld.append(ABytes, ACount);
      return true;
    });
    if (err != 0 || tooLarge) {
      ::close(FHandle);
      FHandle = -1;
      throw EReadError(err != 0 ? "Read error in file \"" + AFileName + "\": " + std::strerror(err)
                                : "File \"" + AFileName + "\" states no size and holds more than 64 MiB");
    }
    FSize = static_cast<int64_t>(FHeld.size());
    FHeldInMemory = true;
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::unique_ptr<TFileStream> OpenMediaFile(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return nullptr;
  try {
    return std::make_unique<TFileStream>(AFileName);
  } catch (const EStreamError&) {
    return nullptr;
  }
}

int64_t TFileStream::Read(void* ABuffer, int64_t ACount) {
  if (ACount <= 0 || FPosition >= FSize) return 0;
  ACount = std::min(ACount, FSize - FPosition);
  if (FHeldInMemory) {
    std::memcpy(ABuffer, FHeld.data() + FPosition, static_cast<size_t>(ACount));
    FPosition += ACount;
    return ACount;
  }
  int64_t done = 0;
  auto* p = static_cast<char*>(ABuffer);
  while (done < ACount) {
    ssize_t r = ::pread(FHandle, p + done, static_cast<size_t>(ACount - done), FPosition + done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += r;
  }
  FPosition += done;
  return done;
}

static int64_t SeekTarget(int64_t AOffset, TSeekOrigin AOrigin, int64_t APos, int64_t ASize) {
  int64_t base = AOrigin == soFromBeginning ? 0 : AOrigin == soFromCurrent ? APos : ASize;
  // Saturating add: offsets from outside input may be anything.
  int64_t t;
  if (__builtin_add_overflow(base, AOffset, &t)) t = AOffset < 0 ? 0 : ASize;
  return std::clamp<int64_t>(t, 0, ASize);
}

int64_t TFileStream::Seek(int64_t AOffset, TSeekOrigin AOrigin) {
  FPosition = SeekTarget(AOffset, AOrigin, FPosition, FSize);
  return FPosition;
}

int64_t TMemoryStream::Read(void* ABuffer, int64_t ACount) {
  int64_t size = GetSize();
  if (ACount <= 0 || FPosition >= size) return 0;
  ACount = std::min(ACount, size - FPosition);
  std::memcpy(ABuffer, FData.data() + FPosition, static_cast<size_t>(ACount));
  FPosition += ACount;
  return ACount;
}

int64_t TMemoryStream::Seek(int64_t AOffset, TSeekOrigin AOrigin) {
  FPosition = SeekTarget(AOffset, AOrigin, FPosition, GetSize());
  return FPosition;
}

int64_t TMemoryStream::Write(const void* ABuffer, int64_t ACount) {
  if (ACount <= 0) return 0;
  size_t end = static_cast<size_t>(FPosition + ACount);
  if (end > FData.size()) FData.resize(end);
  std::memcpy(FData.data() + FPosition, ABuffer, static_cast<size_t>(ACount));
  FPosition += ACount;
  return ACount;
}

void TMemoryStream::SetSize(int64_t ASize) {
  FData.resize(static_cast<size_t>(std::max<int64_t>(ASize, 0)));
  if (FPosition > GetSize()) FPosition = GetSize();
}

int32_t MediaBitRate(double AValue, double AUnitBits) {
  if (!std::isfinite(AValue) || AValue < 0 || !(AUnitBits >= 1)) return 0;
  const double rounded = std::nearbyint(AValue);
  const double unit = AUnitBits >= 1000 ? std::max(AUnitBits, 1024.0) : AUnitBits;
  if (rounded * unit > 2147483647.0) return 0;
  return static_cast<int32_t>(rounded);
}

int32_t MediaFitInt32(uint64_t AValue) { return AValue > uint64_t(INT32_MAX) ? 0 : static_cast<int32_t>(AValue); }

int32_t MediaRoundToInt32(double AValue) {
  if (!(AValue == AValue)) return 0;
  double r = std::nearbyint(AValue);
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(r);
}
