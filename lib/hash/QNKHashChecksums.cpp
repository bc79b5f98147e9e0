// Adler-32 (RFC 1950) and the CRC classes: a parametrised CRC in the
// Rocksoft model and the zlib CRC-32 with sixteen bytes per step. Long runs of
// 32-bit CRCs are folded with carry-less multiplication where the CPU has it.
#include <bit>
#include <cstring>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "QNKHash64Funcs.h"

// ---------------------------------------------------------------------------
// Carry-less multiplication (x86 PCLMULQDQ) for 32-bit CRCs
// ---------------------------------------------------------------------------
//
// A CRC without initial value and final XOR is linear: the CRC of a message
// equals the CRC of any shorter message that is congruent to it modulo the
// polynomial P, bit positions kept. Folding replaces a 128-bit chunk A at the
// front by A * x^D mod P added onto the chunk D bits further on; the 64-bit
// halves are multiplied by the constants x^(D+64) mod P and x^D mod P, so each
// product stays below 96 bits and fits the later chunk. Four lanes fold by 512
// bits, then the lanes fold into one, then the rest by 128 bits. The last
// 16-byte value is handed back as bytes: the table code computes its CRC
// (register 0) and goes on with the remaining bytes. The initial register is
// XORed into the first four bytes of the message before folding.
//
// Without reflection a chunk is loaded with its bytes reversed, so that bit i
// is the coefficient of x^i. With reflection a chunk is loaded as it is: bit i
// is the coefficient of x^(127-i), the product of two such values comes out
// one bit lower, and the constants are x^(D+63) and x^(D-1) mod P, reflected.

namespace {

// x^AExp modulo x^32 + APoly, as a 32-bit value (bit j: coefficient of x^j).
uint32_t XPowModPoly32(uint32_t APoly, unsigned AExp) {
  uint32_t r = 1;
  for (unsigned i = 0; i < AExp; ++i) r = (r << 1) ^ ((r & 0x80000000u) ? APoly : 0u);
  return r;
}

}  // namespace

void MakeClmulCrc32Keys(uint32_t APoly, bool AReflected, uint64_t AKeys[4]) {
  // AKeys: 512-bit fold (low and high qword of the constant vector), then
  // 128-bit fold. The vector's low qword multiplies the register's low qword.
  if (AReflected) {
    auto k = [&](unsigned e) { return uint64_t(ReflectBits(XPowModPoly32(APoly, e), 32)) << 32; };
    AKeys[0] = k(512 + 63);  // the low qword holds the higher-degree half
    AKeys[1] = k(512 - 1);
    AKeys[2] = k(128 + 63);
    AKeys[3] = k(128 - 1);
  } else {
    AKeys[0] = XPowModPoly32(APoly, 512);
    AKeys[1] = XPowModPoly32(APoly, 512 + 64);
    AKeys[2] = XPowModPoly32(APoly, 128);
    AKeys[3] = XPowModPoly32(APoly, 128 + 64);
  }
}

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

#include <atomic>

namespace {

bool DetectClmul() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  return ((c >> 1) & 1) && ((c >> 9) & 1);  // PCLMULQDQ, SSSE3
}

const bool kClmul = DetectClmul();
std::atomic<bool> gClmulAllowed{true};

// 16 bytes as a polynomial chunk: as they are with reflection, reversed without.
__attribute__((target("pclmul,ssse3"))) inline __m128i LoadChunk(const uint8_t* AData, bool AReflected,
                                                                 __m128i ASwap) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AData));
  return AReflected ? v : _mm_shuffle_epi8(v, ASwap);
}

__attribute__((target("pclmul,ssse3"))) inline __m128i Fold(__m128i AValue, __m128i AKeys) {
  return _mm_xor_si128(_mm_clmulepi64_si128(AValue, AKeys, 0x00), _mm_clmulepi64_si128(AValue, AKeys, 0x11));
}

}  // namespace

bool HashClmulAvailable() { return kClmul; }
void SetHashClmulAllowed(bool AAllowed) { gClmulAllowed.store(AAllowed, std::memory_order_relaxed); }
bool HashClmulInUse() { return kClmul && gClmulAllowed.load(std::memory_order_relaxed); }

__attribute__((target("pclmul,ssse3"))) size_t FoldCrc32Clmul(const uint8_t* AData, size_t ALength,
                                                               uint32_t ARegister, bool AReflected,
                                                               const uint64_t AKeys[4], uint8_t AFolded[16]) {
  if (ALength < 64) return 0;
  const __m128i swap = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i k512 = _mm_set_epi64x(static_cast<long long>(AKeys[1]), static_cast<long long>(AKeys[0]));
  const __m128i k128 = _mm_set_epi64x(static_cast<long long>(AKeys[3]), static_cast<long long>(AKeys[2]));
  const uint8_t* p = AData;
  size_t n = ALength;
  __m128i x0 = LoadChunk(p, AReflected, swap), x1 = LoadChunk(p + 16, AReflected, swap), x2 = LoadChunk(p + 32, AReflected, swap), x3 = LoadChunk(p + 48, AReflected, swap);
  x0 = _mm_xor_si128(x0, AReflected ? _mm_cvtsi32_si128(static_cast<int>(ARegister))
                                    : _mm_set_epi64x(static_cast<long long>(uint64_t(ARegister) << 32), 0));
  p += 64;
  n -= 64;
  for (; n >= 64; p += 64, n -= 64) {
    x0 = _mm_xor_si128(Fold(x0, k512), LoadChunk(p, AReflected, swap));
    x1 = _mm_xor_si128(Fold(x1, k512), LoadChunk(p + 16, AReflected, swap));
    x2 = _mm_xor_si128(Fold(x2, k512), LoadChunk(p + 32, AReflected, swap));
    x3 = _mm_xor_si128(Fold(x3, k512), LoadChunk(p + 48, AReflected, swap));
  }
  __m128i x = _mm_xor_si128(Fold(x0, k128), x1);
  x = _mm_xor_si128(Fold(x, k128), x2);
  x = _mm_xor_si128(Fold(x, k128), x3);
  for (; n >= 16; p += 16, n -= 16) x = _mm_xor_si128(Fold(x, k128), LoadChunk(p, AReflected, swap));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(AFolded), AReflected ? x : _mm_shuffle_epi8(x, swap));
  return static_cast<size_t>(p - AData);
}
#else
bool HashClmulAvailable() { return false; }
void SetHashClmulAllowed(bool) {}
bool HashClmulInUse() { return false; }
size_t FoldCrc32Clmul(const uint8_t*, size_t, uint32_t, bool, const uint64_t[4], uint8_t[16]) { return 0; }
#endif

// ---------------------------------------------------------------------------
// Adler-32
// ---------------------------------------------------------------------------

// Every constructor leaves its object initialised as Restart does, so that
// bytes fed straight after construction hash correctly: an object used to
// start with an empty state (a CRC without its tables crashed on its first
// byte, the block hashes started from a zero chain).
THashAdler32::THashAdler32() : THashBase(4, 1) { Restart(); }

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
  // Every parameter is kept, also with an unusable width: a width set later
  // makes a working CRC of the parameters given here.
  SetBlockLength(1);
  SetWidth(AWidth);
  SetPolynomial(APolynomial);
  SetInitValue(AInitial);
  SetReflectInput(AReflectIn);
  SetReflectOutput(AReflectOut);
  SetFinalXor(AOutputXor);
  SetCatalogueCheck(ACheckValue);
  FReverseDigest = AReverseResultBytes;
  Restart();
}

void THashCRC::SetWidth(int32_t AValue) {
  FWidth = AValue;
  FTableReady = FStarted = false;
  // An unusable width takes bytes and gives an empty digest.
  SetDigestLength(!ValidWidth() ? 0 : AValue <= 7 ? 1 : AValue <= 16 ? 2 : AValue <= 39 ? 4 : 8);
}

// The byte table of one CRC and eight sliced tables for eight bytes per step:
// slice j gives the effect of a byte followed by j zero bytes. Non-reflected
// CRCs keep their register (and the slices) aligned to bit 63.
struct TCRCTables {
  uint64_t Table[256];
  uint64_t Slice[8 * 256];
  uint64_t ClmulKeys[4];
};

namespace {

std::shared_ptr<const TCRCTables> BuildCRCTables(int32_t AWidth, uint64_t APolynomial, bool AReflect) {
  auto t = std::make_shared<TCRCTables>();
  const uint64_t highBit = uint64_t(1) << (AWidth - 1);
  const uint64_t mask = ((highBit - 1) << 1) | 1;
  for (uint64_t i = 0; i < 256; ++i) {
    uint64_t r = AReflect ? ReflectBits(i, 8) : i;
    r <<= (AWidth - 8);
    for (int k = 0; k < 8; ++k) r = (r & highBit) ? (r << 1) ^ APolynomial : (r << 1);
    if (AReflect) r = ReflectBits(r, AWidth);
    t->Table[i] = r & mask;
  }
  const int up = 64 - AWidth;
  for (size_t i = 0; i < 256; ++i) t->Slice[i] = AReflect ? t->Table[i] : t->Table[i] << up;
  for (size_t j = 1; j < 8; ++j)
    for (size_t i = 0; i < 256; ++i) {
      const uint64_t prev = t->Slice[(j - 1) * 256 + i];
      t->Slice[j * 256 + i] = AReflect ? (prev >> 8) ^ t->Slice[prev & 0xFF] : (prev << 8) ^ t->Slice[prev >> 56];
    }
  std::fill(std::begin(t->ClmulKeys), std::end(t->ClmulKeys), 0);
  if (AWidth == 32) MakeClmulCrc32Keys(static_cast<uint32_t>(APolynomial), AReflect, t->ClmulKeys);
  return t;
}

}  // namespace

void THashCRC::GenerateTable() {
  // Hashing many small files makes one object per file: the tables of a
  // polynomial are built once and shared (under a lock, so that threads
  // hashing at once get the same tables). Past a few hundred kinds an
  // object builds its own, so that odd parameters cannot grow the cache.
  static std::mutex lock;
  static std::map<std::tuple<int32_t, uint64_t, bool>, std::shared_ptr<const TCRCTables>> cache;
  const auto key = std::make_tuple(FWidth, FPolynomial & FMask, FReflectInput);
  {
    std::lock_guard<std::mutex> guard(lock);
    const auto it = cache.find(key);
    if (it != cache.end()) {
      FTables = it->second;
      FTableReady = true;
      return;
    }
  }
  auto built = BuildCRCTables(FWidth, FPolynomial & FMask, FReflectInput);
  {
    std::lock_guard<std::mutex> guard(lock);
    if (cache.size() < 256) built = cache.emplace(key, built).first->second;
  }
  FTables = std::move(built);
  FTableReady = true;
}

// Every way into the register goes through here: the constructor, Restart
// after Conclude, and the first bytes (or Conclude) after a parameter changed,
// so the tables and the mask always belong to the parameters in force.
void THashCRC::Restart() {
  FStarted = true;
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
  if (!FStarted) Restart();
  if (!ValidWidth()) return;
  if (FWidth == 32 && ALength >= kClmulMinLength && HashClmulInUse()) {
    // Long runs: fold with carry-less multiplication down to 16 bytes whose
    // CRC (register 0) stands for everything folded.
    uint8_t folded[16];
    const size_t used = FoldCrc32Clmul(AData, ALength, static_cast<uint32_t>(FRegister & FMask), FReflectInput,
                                       FTables->ClmulKeys, folded);
    if (used > 0) {
      FRegister = TableStep(0, folded, sizeof folded);
      AData += used;
      ALength -= used;
    }
  }
  FRegister = TableStep(FRegister, AData, ALength);
}

uint64_t THashCRC::TableStep(uint64_t reg, const uint8_t* AData, size_t ALength) const {
  if (FWidth >= 8) {
    // Eight bytes per step through the sliced tables, the rest one by one.
    const uint64_t* T = FTables->Slice;
    const uint64_t* table = FTables->Table;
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
      for (; i < ALength; ++i) reg = (reg >> 8) ^ table[(AData[i] ^ reg) & 0xFF];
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
      for (; i < ALength; ++i) reg = (reg << 8) ^ table[(AData[i] ^ (reg >> shift)) & 0xFF];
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
  return reg;
}

IDigestResultPtr THashCRC::Conclude() {
  if (!FStarted) Restart();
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

THashCRC32Fast::THashCRC32Fast() : THashBase(4, 1) { Restart(); }

void THashCRC32Fast::Restart() { FRunningCRC = 0; }

IDigestResultPtr THashCRC32Fast::Conclude() {
  auto result = std::make_shared<THashResult>(FRunningCRC);
  Restart();
  return result;
}

void THashCRC32_PKZIP::AddBytes(const uint8_t* AData, size_t ALength) {
  uint32_t crc = ~FRunningCRC;
  if (ALength >= kClmulMinLength && HashClmulInUse()) {
    static const auto keys = [] {
      std::array<uint64_t, 4> k{};
      MakeClmulCrc32Keys(0x04C11DB7u, true, k.data());
      return k;
    }();
    uint8_t folded[16];
    const size_t used = FoldCrc32Clmul(AData, ALength, crc, true, keys.data(), folded);
    if (used > 0) {
      crc = TableStep(0, folded, sizeof folded);
      AData += used;
      ALength -= used;
    }
  }
  FRunningCRC = ~TableStep(crc, AData, ALength);
}

uint32_t THashCRC32_PKZIP::TableStep(uint32_t crc, const uint8_t* AData, size_t ALength) {
  const auto& T = kCRC32Table;
  const uint8_t* p = AData;
  while (ALength >= 16) {
    crc = T[15][p[0] ^ (crc & 0xFF)] ^ T[14][p[1] ^ ((crc >> 8) & 0xFF)] ^ T[13][p[2] ^ ((crc >> 16) & 0xFF)] ^
          T[12][p[3] ^ (crc >> 24)] ^ T[11][p[4]] ^ T[10][p[5]] ^ T[9][p[6]] ^ T[8][p[7]] ^ T[7][p[8]] ^
          T[6][p[9]] ^ T[5][p[10]] ^ T[4][p[11]] ^ T[3][p[12]] ^ T[2][p[13]] ^ T[1][p[14]] ^ T[0][p[15]];
    p += 16;
    ALength -= 16;
  }
  while (ALength--) crc = (crc >> 8) ^ T[0][*p++ ^ (crc & 0xFF)];
  return crc;
}

IDigestResultPtr THashCRC32_PKZIP_REVERSED::Conclude() {
  auto result = std::make_shared<THashResult>(__builtin_bswap32(FRunningCRC));
  Restart();
  return result;
}
