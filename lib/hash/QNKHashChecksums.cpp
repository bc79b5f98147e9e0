// Adler-32 (RFC 1950) and the CRC classes: a parametrised CRC in the
// Rocksoft model and the zlib CRC-32 with sixteen bytes per step.
#include <bit>
#include <cstring>
#include <algorithm>
#include <array>

#include "QNKHash64Funcs.h"

// ---------------------------------------------------------------------------
// Adler-32
// ---------------------------------------------------------------------------

THashAdler32::THashAdler32() : THashBase(4, 1) {}

void THashAdler32::Restart() {
  FSumA = 1;
  FSumB = 0;
}

void THashAdler32::AddBytes(const uint8_t* AData, size_t ALength) {
  constexpr uint32_t kMod = 65521;
  // Reducing once per 3800 bytes keeps the second sum below 2^32.
  constexpr size_t kChunk = 3800;
  uint32_t a = FSumA, b = FSumB;
  while (ALength > 0) {
    const size_t n = ALength < kChunk ? ALength : kChunk;
    for (size_t i = 0; i < n; ++i) {
      a += AData[i];
      b += a;
    }
    a %= kMod;
    b %= kMod;
    AData += n;
    ALength -= n;
  }
  FSumA = a;
  FSumB = b;
}

IDigestResultPtr THashAdler32::Conclude() {
  auto result = std::make_shared<THashResult>(uint32_t((FSumB << 16) | FSumA));
  Restart();
  return result;
}

// ---------------------------------------------------------------------------
// Parametrised CRC
// ---------------------------------------------------------------------------

uint64_t ReflectBits(uint64_t AValue, int32_t AWidth) {
  if (AWidth <= 0) return 0;
  if (AWidth > 64) AWidth = 64;
  uint64_t r = 0;
  for (int32_t i = 0; i < AWidth; ++i) {
    r = (r << 1) | (AValue & 1);
    AValue >>= 1;
  }
  return r;
}

THashCRC::THashCRC(int32_t AWidth, uint64_t APolynomial, uint64_t AInitial, bool AReflectIn, bool AReflectOut,
                   uint64_t AOutputXor, uint64_t ACheckValue, bool AReverseResultBytes)
    : THashBase(-1, -1) {
  SetWidth(AWidth);
  if (!ValidWidth()) {
    // An unusable width: the object takes bytes and gives an empty digest.
    SetDigestLength(0);
    SetBlockLength(1);
    return;
  }
  SetDigestLength(AWidth <= 7 ? 1 : AWidth <= 16 ? 2 : AWidth <= 39 ? 4 : 8);
  SetBlockLength(1);
  SetPolynomial(APolynomial);
  SetInitValue(AInitial);
  SetReflectInput(AReflectIn);
  SetReflectOutput(AReflectOut);
  SetFinalXor(AOutputXor);
  SetCatalogueCheck(ACheckValue);
  FReverseDigest = AReverseResultBytes;
  FTableReady = false;
}

void THashCRC::GenerateTable() {
  for (uint64_t i = 0; i < 256; ++i) {
    uint64_t r = FReflectInput ? ReflectBits(i, 8) : i;
    r <<= (FWidth - 8);
    for (int k = 0; k < 8; ++k) r = (r & FHighBit) ? (r << 1) ^ FPolynomial : (r << 1);
    if (FReflectInput) r = ReflectBits(r, FWidth);
    FTable[i] = r & FMask;
  }
  FSlice.assign(8 * 256, 0);
  const int up = 64 - FWidth;
  for (size_t i = 0; i < 256; ++i) FSlice[i] = FReflectInput ? FTable[i] : FTable[i] << up;
  for (size_t j = 1; j < 8; ++j)
    for (size_t i = 0; i < 256; ++i) {
      const uint64_t prev = FSlice[(j - 1) * 256 + i];
      FSlice[j * 256 + i] = FReflectInput ? (prev >> 8) ^ FSlice[prev & 0xFF] : (prev << 8) ^ FSlice[prev >> 56];
    }
  FTableReady = true;
}

void THashCRC::Restart() {
  if (!ValidWidth()) return;
  FMask = (((uint64_t(1) << (FWidth - 1)) - 1) << 1) | 1;
  FHighBit = uint64_t(1) << (FWidth - 1);
  FRegister = FInitValue;
  if (FWidth >= 8) {
    if (!FTableReady) GenerateTable();
    if (FReflectInput) FRegister = ReflectBits(FRegister, FWidth);
  }
}

void THashCRC::AddBytes(const uint8_t* AData, size_t ALength) {
  if (!ValidWidth()) return;
  uint64_t reg = FRegister;
  if (FWidth >= 8) {
    // Eight bytes per step through the sliced tables, the rest one by one.
    const uint64_t* T = FSlice.data();
    size_t i = 0;
    if (FReflectInput) {
      reg &= FMask;
      for (; i + 8 <= ALength; i += 8) {
        uint64_t x;
        std::memcpy(&x, AData + i, 8);
        if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
        x ^= reg;
        reg = T[7 * 256 + (x & 0xFF)] ^ T[6 * 256 + ((x >> 8) & 0xFF)] ^ T[5 * 256 + ((x >> 16) & 0xFF)] ^
              T[4 * 256 + ((x >> 24) & 0xFF)] ^ T[3 * 256 + ((x >> 32) & 0xFF)] ^ T[2 * 256 + ((x >> 40) & 0xFF)] ^
              T[1 * 256 + ((x >> 48) & 0xFF)] ^ T[x >> 56];
      }
      for (; i < ALength; ++i) reg = (reg >> 8) ^ FTable[(AData[i] ^ reg) & 0xFF];
    } else {
      const int shift = FWidth - 8;
      if (ALength >= 8) {
        const int up = 64 - FWidth;
        uint64_t r = (reg & FMask) << up;
        for (; i + 8 <= ALength; i += 8) {
          uint64_t x;
          std::memcpy(&x, AData + i, 8);
          if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
          x ^= r;
          r = T[7 * 256 + (x >> 56)] ^ T[6 * 256 + ((x >> 48) & 0xFF)] ^ T[5 * 256 + ((x >> 40) & 0xFF)] ^
              T[4 * 256 + ((x >> 32) & 0xFF)] ^ T[3 * 256 + ((x >> 24) & 0xFF)] ^ T[2 * 256 + ((x >> 16) & 0xFF)] ^
              T[1 * 256 + ((x >> 8) & 0xFF)] ^ T[x & 0xFF];
        }
        reg = r >> up;
      }
      for (; i < ALength; ++i) reg = (reg << 8) ^ FTable[(AData[i] ^ (reg >> shift)) & 0xFF];
    }
  } else {
    for (size_t i = 0; i < ALength; ++i) {
      uint64_t c = AData[i];
      if (FReflectInput) c = ReflectBits(c, 8);
      for (uint64_t j = 0x80; j; j >>= 1) {
        uint64_t bit = reg & FHighBit;
        reg <<= 1;
        if (c & j) bit ^= FHighBit;
        if (bit) reg ^= FPolynomial;
      }
    }
  }
  FRegister = reg;
}

IDigestResultPtr THashCRC::Conclude() {
  if (!ValidWidth()) return std::make_shared<THashResult>(THashBytes());
  const bool reflect = FWidth >= 8 ? (FReflectInput != FReflectOutput) : FReflectOutput;
  if (reflect) FRegister = ReflectBits(FRegister, FWidth);
  FRegister = (FRegister ^ FFinalXor) & FMask;
  const size_t n = static_cast<size_t>(DigestLength());
  THashBytes digest(n);
  for (size_t i = 0; i < n; ++i) digest[i] = uint8_t(FRegister >> (8 * (n - 1 - i)));
  if (FReverseDigest) std::reverse(digest.begin(), digest.end());
  Restart();
  return std::make_shared<THashResult>(std::move(digest));
}

THashCRC32_BZIP2_REVERSED::THashCRC32_BZIP2_REVERSED()
    : THashCRC(32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0xFFFFFFFF, 0xFC891918, true) {}

// ---------------------------------------------------------------------------
// zlib CRC-32, sixteen bytes per step
// ---------------------------------------------------------------------------

namespace {
// T[0] is the ordinary byte table of the reflected polynomial; T[k][i] is the
// register after byte i followed by k zero bytes.
constexpr std::array<std::array<uint32_t, 256>, 16> MakeSlicingTable() {
  std::array<std::array<uint32_t, 256>, 16> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 16; ++k) {
      for (int j = 0; j < 8; ++j) c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0u);
      t[k][i] = c;
    }
  }
  return t;
}
constexpr auto kCRC32Table = MakeSlicingTable();
static_assert(kCRC32Table[0][1] == 0x77073096u);
}  // namespace

THashCRC32Fast::THashCRC32Fast() : THashBase(4, 1) {}

void THashCRC32Fast::Restart() { FRunningCRC = 0; }

IDigestResultPtr THashCRC32Fast::Conclude() {
  auto result = std::make_shared<THashResult>(FRunningCRC);
  Restart();
  return result;
}

void THashCRC32_PKZIP::AddBytes(const uint8_t* AData, size_t ALength) {
  const auto& T = kCRC32Table;
  uint32_t crc = ~FRunningCRC;
  const uint8_t* p = AData;
  while (ALength >= 16) {
    crc = T[15][p[0] ^ (crc & 0xFF)] ^ T[14][p[1] ^ ((crc >> 8) & 0xFF)] ^ T[13][p[2] ^ ((crc >> 16) & 0xFF)] ^
          T[12][p[3] ^ (crc >> 24)] ^ T[11][p[4]] ^ T[10][p[5]] ^ T[9][p[6]] ^ T[8][p[7]] ^ T[7][p[8]] ^
          T[6][p[9]] ^ T[5][p[10]] ^ T[4][p[11]] ^ T[3][p[12]] ^ T[2][p[13]] ^ T[1][p[14]] ^ T[0][p[15]];
    p += 16;
    ALength -= 16;
  }
  while (ALength--) crc = (crc >> 8) ^ T[0][*p++ ^ (crc & 0xFF)];
  FRunningCRC = ~crc;
}

IDigestResultPtr THashCRC32_PKZIP_REVERSED::Conclude() {
  auto result = std::make_shared<THashResult>(__builtin_bswap32(FRunningCRC));
  Restart();
  return result;
}
