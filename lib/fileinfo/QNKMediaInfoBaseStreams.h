// Byte streams for the media readers: an abstract stream with positioned
// reads, a read-only file stream and a memory stream. Reads never go past the
// end; a short read returns what was there.
#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "QNKFileFuncs.h"

// A read that could not be completed (ReadBuffer).
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// True when AFileName names an existing regular file (symbolic links followed).
bool MediaFileExists(const std::string& AFileName);
// The class name of an exception for error texts: "EFOpenError", "EReadError",
// "EStreamError", "EOutOfMemory" or "Exception".
std::string MediaExceptionClassName(const std::exception& AException);
// "Error [" + class name + "]: " + message.
std::string MediaExceptionErrorText(const std::exception& AException);

enum TSeekOrigin { soFromBeginning, soFromCurrent, soFromEnd };

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to ACount bytes into ABuffer; result the number of bytes read.
  virtual int64_t Read(void* ABuffer, int64_t ACount) = 0;
  // Moves the position (clamped to 0 .. Size); result the new position.
  virtual int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) = 0;
  virtual int64_t GetSize() = 0;
  // Writes ABuffer; result the number of bytes taken (0 for read-only streams).
  virtual int64_t Write(const void* /*ABuffer*/, int64_t /*ACount*/) { return 0; }
  // Changes the size; read-only streams ignore it.
  virtual void SetSize(int64_t /*ASize*/) {}
  // Reads exactly ACount bytes or raises EReadError.
  void ReadBuffer(void* ABuffer, int64_t ACount);
  // Copies up to ACount bytes from ASource at its position; result the count.
  int64_t CopyFrom(TStream& ASource, int64_t ACount);
  int64_t GetPosition() { return Seek(0, soFromCurrent); }
  void SetPosition(int64_t APosition) { Seek(APosition, soFromBeginning); }
  int64_t Remaining() {
    int64_t r = GetSize() - GetPosition();
    return r < 0 ? 0 : r;
  }
  // True when exactly ACount bytes could be read.
  bool ReadExact(void* ABuffer, int64_t ACount) { return ACount >= 0 && Read(ABuffer, ACount) == ACount; }
  // Reads up to ACount bytes (capped at what remains) into a byte string.
  std::string ReadStr(int64_t ACount);
  // Typed reads at the current position; 0 when the stream ends first.
  uint8_t ReadByte();
  uint16_t ReadWordLE();
  uint16_t ReadWordBE();
  uint32_t ReadDWordLE();
  uint32_t ReadDWordBE();
  uint64_t ReadQWordLE();
  uint64_t ReadQWordBE();
};

// A file opened read-only by its UTF-8 name. The constructor raises
// EFOpenError (lib/core/QNKFileFuncs.h) when the file cannot be opened. A
// file whose stated size is 0 (a /proc file) is read to its end at once and
// held in memory (EReadError when that read fails or passes 64 MiB).
class TFileStream : public TStream {
 public:
  explicit TFileStream(const std::string& AFileName);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override;
  int64_t GetSize() override { return FSize; }

 private:
  static constexpr size_t kMaxUnstatedSize = 64u << 20;
  int FHandle = -1;
  int64_t FSize = 0;
  int64_t FPosition = 0;
  std::string FHeld;  // the bytes of a file whose stated size is 0
  bool FHeldInMemory = false;
};

// The file opened for reading, or nullptr when it is no regular file or
// cannot be opened.
std::unique_ptr<TFileStream> OpenMediaFile(const std::string& AFileName);

// A stream over bytes held in memory (a copy of the bytes given).
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string AData) : FData(std::move(AData)) {}
  TMemoryStream(const void* AData, size_t ASize) : FData(static_cast<const char*>(AData), ASize) {}
  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  void SetSize(int64_t ASize) override;
  const std::string& Data() const { return FData; }
  void Clear() { FData.clear(); FPosition = 0; }

 private:
  std::string FData;
  int64_t FPosition = 0;
};

// Little/big-endian reads from a byte buffer at an offset; the caller checks
// the bounds.
inline uint16_t GetWordLE(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint16_t GetWordBE(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t GetDWordLE(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint32_t GetDWordBE(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint64_t GetQWordLE(const uint8_t* p) { return uint64_t(GetDWordLE(p)) | (uint64_t(GetDWordLE(p + 4)) << 32); }
inline uint64_t GetQWordBE(const uint8_t* p) { return (uint64_t(GetDWordBE(p)) << 32) | uint64_t(GetDWordBE(p + 4)); }

// Rounds to the nearest integer, halves to the even neighbour; values outside
// the 32-bit range are capped and NaN gives 0.
int32_t MediaRoundToInt32(double AValue);

// An unsigned field of a file (a sample rate, a size, a count) as the signed
// 32-bit number the readers show. A value that does not fit (above
// 2,147,483,647) is no value a file can mean and gives 0, what a missing
// value gives, as the bit-rate bound below does: converted as it stands, a
// sample rate of 0xFFFFFFFF showed as -1.
int32_t MediaFitInt32(uint64_t AValue);

// The one bound on every reader's bit rate. AValue is the rate in units of
// AUnitBits bits per second (1 for bit/s, 1000 or 1024 for kbit/s); the
// result is AValue rounded (halves to the even neighbour). A rate that is not
// a number, negative, or whose bits per second do not fit in 32 bits is no
// rate a file can have, and gives 0, "not known". For kilobit units the
// bound is counted in kilobits of 1024 bits: the largest rate is then
// 2,097,151 kbit/s whichever kilobit the format uses, so that no reader shows
// a saturated 2,097,152 (2^31 / 1024) or 2,147,483,647 kbit/s.
int32_t MediaBitRate(double AValue, double AUnitBits);
