// GOST R 34.11-94 with the test parameter set of its S-boxes, and the final
// Whirlpool (ISO/IEC 10118-3:2004).
#include <algorithm>
#include <array>

#include "QNKHash64Funcs.h"
#include "QNKHashWords.h"

using namespace hashwords;

// ---------------------------------------------------------------------------
// GOST R 34.11-94
// ---------------------------------------------------------------------------

namespace {

// S-boxes S1 to S8 of the test parameter set (id-GostR3411-94-TestParamSet).
constexpr uint8_t kGostS[8][16] = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
    {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
    {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
    {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
    {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

// Four tables that join two neighbouring S-boxes with the 11-bit rotation of
// the cipher's round function: f(x) = T[0][x0] ^ T[1][x1] ^ T[2][x2] ^ T[3][x3].
constexpr std::array<std::array<uint32_t, 256>, 4> MakeGostTables() {
  std::array<std::array<uint32_t, 256>, 4> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t a = i >> 4, b = i & 15;
    t[0][i] = (uint32_t(kGostS[1][a]) << 15) | (uint32_t(kGostS[0][b]) << 11);
    t[1][i] = (uint32_t(kGostS[3][a]) << 23) | (uint32_t(kGostS[2][b]) << 19);
    t[2][i] = std::rotl(uint32_t(kGostS[5][a]), 31) | (uint32_t(kGostS[4][b]) << 27);
    t[3][i] = (uint32_t(kGostS[7][a]) << 7) | (uint32_t(kGostS[6][b]) << 3);
  }
  return t;
}
constexpr auto kGostT = MakeGostTables();

inline uint32_t GostF(uint32_t x) {
  return kGostT[0][x & 0xFF] ^ kGostT[1][(x >> 8) & 0xFF] ^ kGostT[2][(x >> 16) & 0xFF] ^ kGostT[3][x >> 24];
}

// GOST 28147-89 in simple substitution mode on one 64-bit block (two words,
// the low word first) with eight key words.
inline void GostEncrypt(const uint32_t* k, const uint32_t* in, uint32_t* out) {
  uint32_t n1 = in[0], n2 = in[1];
  for (int r = 0; r < 3; ++r) {
#pragma GCC unroll 8
    for (int j = 0; j < 8; j += 2) {
      n2 ^= GostF(n1 + k[j]);
      n1 ^= GostF(n2 + k[j + 1]);
    }
  }
#pragma GCC unroll 8
  for (int j = 7; j > 0; j -= 2) {
    n2 ^= GostF(n1 + k[j]);
    n1 ^= GostF(n2 + k[j - 1]);
  }
  out[0] = n2;
  out[1] = n1;
}

// Transformation A: (y4 | y3 | y2 | y1) -> (y1 ^ y2 | y4 | y3 | y2) on 64-bit parts.
inline void GostA(uint32_t* y) {
  const uint32_t l0 = y[0] ^ y[2], l1 = y[1] ^ y[3];
  y[0] = y[2];
  y[1] = y[3];
  y[2] = y[4];
  y[3] = y[5];
  y[4] = y[6];
  y[5] = y[7];
  y[6] = l0;
  y[7] = l1;
}

// Transformation P: byte i + 4k of the result is byte 8i + k of the input.
inline void GostP(const uint32_t* w, uint32_t* key) {
  uint8_t in[32], out[32];
  for (int i = 0; i < 8; ++i) StoreLE32(in + 4 * i, w[i]);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 8; ++k) out[i + 4 * k] = in[8 * i + k];
  for (int i = 0; i < 8; ++i) key[i] = LoadLE32(out + 4 * i);
  Wipe(in, sizeof in);
  Wipe(out, sizeof out);
}

// psi^n on sixteen 16-bit words (y1 the least significant): each psi shifts
// right by one word and puts y1 ^ y2 ^ y3 ^ y4 ^ y13 ^ y16 on top. The
// sequence is extended by that recurrence and read from position n.
inline void GostPsi(uint16_t* y, int n) {
  uint16_t buf[16 + 64];
  std::copy(y, y + 16, buf);
  for (int k = 0; k < n; ++k)
    buf[16 + k] = buf[k] ^ buf[k + 1] ^ buf[k + 2] ^ buf[k + 3] ^ buf[k + 12] ^ buf[k + 15];
  std::copy(buf + n, buf + n + 16, y);
  Wipe(buf, sizeof buf);
}

inline void WordsTo16(const uint32_t* w, uint16_t* y) {
  for (int i = 0; i < 8; ++i) {
    y[2 * i] = uint16_t(w[i]);
    y[2 * i + 1] = uint16_t(w[i] >> 16);
  }
}

constexpr uint32_t kGostC3[8] = {0xFF00FF00u, 0xFF00FF00u, 0x00FF00FFu, 0x00FF00FFu,
                                 0x00FFFF00u, 0xFF0000FFu, 0x000000FFu, 0xFF00FFFFu};

}  // namespace

THashGost::THashGost() : TBlockHash(32, 32, -1), FSum(8, 0), FChain(8, 0) { Restart(); }

void THashGost::Restart() {
  std::fill(FSum.begin(), FSum.end(), 0u);
  std::fill(FChain.begin(), FChain.end(), 0u);
  TBlockHash::Restart();
}

// The step function: H := step(H, M).
void THashGost::Step(const uint32_t* AM) {
  uint32_t* H = FChain.data();
  uint32_t U[8], V[8], W[8], K[4][8], S[8];
  std::copy(H, H + 8, U);
  std::copy(AM, AM + 8, V);
  for (int i = 0; i < 8; ++i) W[i] = U[i] ^ V[i];
  GostP(W, K[0]);
  for (int j = 1; j < 4; ++j) {
    GostA(U);
    if (j == 2)
      for (int i = 0; i < 8; ++i) U[i] ^= kGostC3[i];
    GostA(V);
    GostA(V);
    for (int i = 0; i < 8; ++i) W[i] = U[i] ^ V[i];
    GostP(W, K[j]);
  }
  for (int i = 0; i < 4; ++i) GostEncrypt(K[i], H + 2 * i, S + 2 * i);

  uint16_t y[16], m[16], h[16];
  WordsTo16(S, y);
  WordsTo16(AM, m);
  WordsTo16(H, h);
  GostPsi(y, 12);
  for (int i = 0; i < 16; ++i) y[i] ^= m[i];
  GostPsi(y, 1);
  for (int i = 0; i < 16; ++i) y[i] ^= h[i];
  GostPsi(y, 61);
  for (int i = 0; i < 8; ++i) H[i] = uint32_t(y[2 * i]) | (uint32_t(y[2 * i + 1]) << 16);

  Wipe(U, sizeof U);
  Wipe(V, sizeof V);
  Wipe(W, sizeof W);
  Wipe(K, sizeof K);
  Wipe(S, sizeof S);
  Wipe(y, sizeof y);
  Wipe(m, sizeof m);
  Wipe(h, sizeof h);
}

void THashGost::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  uint32_t M[8];
  const uint8_t* p = AData + AIndex;
  for (int i = 0; i < 8; ++i) M[i] = LoadLE32(p + 4 * i);
  // The control sum: the 256-bit sum of all blocks, carried through all words.
  uint64_t carry = 0;
  for (int i = 0; i < 8; ++i) {
    const uint64_t sum = uint64_t(M[i]) + FSum[i] + carry;
    FSum[i] = uint32_t(sum);
    carry = sum >> 32;
  }
  Step(M);
  Wipe(M, sizeof M);
}

void THashGost::PadFinal() {
  const uint64_t L = FMessageBytes;
  if (FBlockBuffer.FFill != 0) {
    uint8_t zeros[32] = {};
    AddBytes(zeros, static_cast<size_t>(32 - FBlockBuffer.FFill));
  }
  uint32_t lengthBlock[8] = {uint32_t(L << 3), uint32_t(L >> 29), 0, 0, 0, 0, 0, 0};
  Step(lengthBlock);
  uint32_t sum[8];
  std::copy(FSum.begin(), FSum.end(), sum);
  Step(sum);
}

THashBytes THashGost::StateDigest() {
  THashBytes out(32);
  for (int i = 0; i < 8; ++i) StoreLE32(out.data() + 4 * i, FChain[i]);
  return out;
}

// ---------------------------------------------------------------------------
// Whirlpool
// ---------------------------------------------------------------------------

namespace {

// The S-box built from the mini-boxes E, E^-1 and R of the Whirlpool design.
constexpr std::array<uint8_t, 256> MakeWhirlpoolSBox() {
  constexpr uint8_t E[16] = {0x1, 0xB, 0x9, 0xC, 0xD, 0x6, 0xF, 0x3, 0xE, 0x8, 0x7, 0x4, 0xA, 0x2, 0x5, 0x0};
  constexpr uint8_t R[16] = {0x7, 0xC, 0xB, 0xD, 0xE, 0x4, 0x9, 0xF, 0x6, 0x3, 0x8, 0xA, 0x2, 0x5, 0x1, 0x0};
  uint8_t Einv[16] = {};
  for (int i = 0; i < 16; ++i) Einv[E[i]] = uint8_t(i);
  std::array<uint8_t, 256> s{};
  for (int u = 0; u < 256; ++u) {
    const uint8_t a = E[u >> 4];
    const uint8_t b = Einv[u & 15];
    const uint8_t r = R[a ^ b];
    s[u] = uint8_t((E[a ^ r] << 4) | Einv[b ^ r]);
  }
  return s;
}
constexpr auto kWhirlSBox = MakeWhirlpoolSBox();
static_assert(kWhirlSBox[0] == 0x18 && kWhirlSBox[1] == 0x23 && kWhirlSBox[2] == 0xC6 && kWhirlSBox[3] == 0xE8 &&
              kWhirlSBox[4] == 0x87 && kWhirlSBox[5] == 0xB8 && kWhirlSBox[6] == 0x01 && kWhirlSBox[7] == 0x4F);

constexpr uint8_t GfDouble(uint8_t x) {
  const uint32_t v = uint32_t(x) << 1;
  return uint8_t(v >= 0x100 ? v ^ 0x11D : v);
}

struct TWhirlTables {
  uint64_t C[8][256];
  uint64_t RC[11];
};

// C0[x] holds, most significant byte first, S, S, 4S, S, 8S, 5S, 2S, 9S
// (one column of the circulant matrix 1, 1, 4, 1, 8, 5, 2, 9 applied to the
// S-box value); Ck is C0 rotated right by k bytes. rc[r] is the eight S-box
// values S[8(r-1)] .. S[8(r-1)+7] in the top row.
constexpr TWhirlTables MakeWhirlpoolTables() {
  TWhirlTables t{};
  for (int i = 0; i < 256; ++i) {
    const uint8_t x = kWhirlSBox[i];
    const uint8_t x2 = GfDouble(x), x4 = GfDouble(x2), x8 = GfDouble(x4);
    const uint8_t x5 = x ^ x4, x9 = x ^ x8;
    const uint8_t bytes[8] = {x, x, x4, x, x8, x5, x2, x9};
    uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v = (v << 8) | bytes[k];
    for (int k = 0; k < 8; ++k) t.C[k][i] = k == 0 ? v : ((v >> (8 * k)) | (v << (64 - 8 * k)));
  }
  t.RC[0] = 0;
  for (int r = 1; r <= 10; ++r) {
    uint64_t v = 0;
    for (int j = 0; j < 8; ++j) v |= t.C[j][8 * (r - 1) + j] & (uint64_t(0xFF) << (56 - 8 * j));
    t.RC[r] = v;
  }
  return t;
}
constexpr TWhirlTables kWhirl = MakeWhirlpoolTables();
static_assert(kWhirl.RC[1] == 0x1823C6E887B8014FULL);

// rho: substitution, cyclic column shift and diffusion in one table step.
inline void WhirlRho(const uint64_t* in, uint64_t* out) {
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    out[i] = kWhirl.C[0][in[i] >> 56] ^ kWhirl.C[1][(in[(i + 7) & 7] >> 48) & 0xFF] ^
             kWhirl.C[2][(in[(i + 6) & 7] >> 40) & 0xFF] ^ kWhirl.C[3][(in[(i + 5) & 7] >> 32) & 0xFF] ^
             kWhirl.C[4][(in[(i + 4) & 7] >> 24) & 0xFF] ^ kWhirl.C[5][(in[(i + 3) & 7] >> 16) & 0xFF] ^
             kWhirl.C[6][(in[(i + 2) & 7] >> 8) & 0xFF] ^ kWhirl.C[7][in[(i + 1) & 7] & 0xFF];
  }
}

}  // namespace

THashWhirlPool::THashWhirlPool() : TBlockHash(64, 64, -1), FChain(8, 0) { Restart(); }

void THashWhirlPool::Restart() {
  std::fill(FChain.begin(), FChain.end(), uint64_t(0));
  TBlockHash::Restart();
}

void THashWhirlPool::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  uint64_t M[8], K[8], S[8], T[8];
  const uint8_t* p = AData + AIndex;
  for (int i = 0; i < 8; ++i) {
    M[i] = LoadBE64(p + 8 * i);
    K[i] = FChain[i];
    S[i] = M[i] ^ K[i];
  }
  for (int r = 1; r <= 10; ++r) {
    WhirlRho(K, T);
    T[0] ^= kWhirl.RC[r];
    std::copy(T, T + 8, K);
    WhirlRho(S, T);
    for (int i = 0; i < 8; ++i) S[i] = T[i] ^ K[i];
  }
  for (int i = 0; i < 8; ++i) FChain[i] ^= S[i] ^ M[i];
  Wipe(M, sizeof M);
  Wipe(K, sizeof K);
  Wipe(S, sizeof S);
  Wipe(T, sizeof T);
}

void THashWhirlPool::PadFinal() {
  const uint64_t bits = FMessageBytes * 8;
  const int32_t pos = FBlockBuffer.FFill;
  const int32_t padLength = pos <= 31 ? 56 - pos : 120 - pos;
  uint8_t pad[128] = {};
  pad[0] = 0x80;
  StoreBE64(pad + padLength, bits);
  AddBytes(pad, static_cast<size_t>(padLength) + 8);
}

THashBytes THashWhirlPool::StateDigest() {
  THashBytes out(64);
  for (int i = 0; i < 8; ++i) StoreBE64(out.data() + 8 * i, FChain[i]);
  return out;
}
