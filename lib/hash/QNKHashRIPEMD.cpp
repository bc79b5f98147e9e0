// The RIPEMD family: the first RIPEMD (1992), RIPEMD-128 and RIPEMD-160
// (ISO/IEC 10118-3) and the double-width RIPEMD-256 and RIPEMD-320.
#include "QNKHash64Funcs.h"
#include "QNKHashWords.h"

using namespace hashwords;

namespace {

// Message word order and shift amounts of the five rounds, left and right
// line (RIPEMD-128 uses the first four rounds).
constexpr uint8_t kRL[80] = {
    0, 1, 2,  3,  4,  5,  6,  7,  8, 9, 10, 11, 12, 13, 14, 15,  //
    7, 4, 13, 1,  10, 6,  15, 3,  12, 0, 9, 5,  2,  14, 11, 8,   //
    3, 10, 14, 4, 9,  15, 8,  1,  2,  7, 0, 6,  13, 11, 5,  12,  //
    1, 9, 11, 10, 0,  8,  12, 4,  13, 3, 7, 15, 14, 5,  6,  2,   //
    4, 0, 5,  9,  7,  12, 2,  10, 14, 1, 3, 8,  11, 6,  15, 13};
// Each row of 16 in kRL and kRR is a permutation of 0 to 15, so every round uses each message word
// exactly once. Swapping two entries would still compile and run, but the digests would change.
constexpr uint8_t kRR[80] = {
    5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12,  //
    6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,   //
    15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13,  //
    8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14,  //
    12, 15, 10, 4, 1, 5,  8,  7,  6,  2,  13, 14, 0,  3,  9,  11};
// Shifts are indexed by step, not by message word: entry j belongs to the word named by entry j of
// the order table. They all lie between 5 and 15, so no rotation is by 0 or 32.
constexpr uint8_t kSL[80] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,   //
    7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,  //
    11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,   //
    11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12,  //
    9,  15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
constexpr uint8_t kSR[80] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,   //
    9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,  //
    9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,   //
    15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8,   //
    8,  5,  12, 9,  12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};

// The four-word variants take the first four entries of kKL, the five-word variants all five.
constexpr uint32_t kKL[5] = {0x00000000u, 0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xA953FD4Eu};
constexpr uint32_t kKR160[5] = {0x50A28BE6u, 0x5C4DD124u, 0x6D703EF3u, 0x7A6D76E9u, 0x00000000u};
// Not a prefix of kKR160: the right line ends on a zero constant, so after four rounds the fourth
// entry must be zero where kKR160 has 0x7A6D76E9.
constexpr uint32_t kKR128[4] = {0x50A28BE6u, 0x5C4DD124u, 0x6D703EF3u, 0x00000000u};

// J is picked at compile time, so the step loops carry no branch. The left line uses the functions
// in rising order and the right line in falling order. J == 1 takes y where x has a one bit and z
// elsewhere; J == 3 uses z as the selector between x and y.
template <int J>
inline uint32_t Fn(uint32_t x, uint32_t y, uint32_t z) {
  if constexpr (J == 0) return x ^ y ^ z;
  else if constexpr (J == 1) return (x & y) | (~x & z);
  else if constexpr (J == 2) return (x | ~y) ^ z;
  else if constexpr (J == 3) return (x & z) | (y & ~z);
  else return x ^ (y | ~z);
}

// One round of 16 steps on four working words (RIPEMD-128 style).
template <int F>
inline void Round4(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* X, const uint8_t* r,
                   const uint8_t* s, uint32_t k) {
#pragma GCC unroll 16
  for (int j = 0; j < 16; ++j) {
    // Needs the old a, b, c and d, so it is computed before the words move along.
    const uint32_t t = rotl(a + Fn<F>(b, c, d) + X[r[j]] + k, s[j]);
    // The moves run from the oldest word to the newest, so each value is read before it is
    // overwritten. In any other order one word would be copied twice and another lost.
    a = d;
    d = c;
    c = b;
    b = t;
  }
}

// One round of 16 steps on five working words (RIPEMD-160 style).
template <int F>
inline void Round5(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, const uint32_t* X,
                   const uint8_t* r, const uint8_t* s, uint32_t k) {
#pragma GCC unroll 16
  for (int j = 0; j < 16; ++j) {
    // Unlike Round4, e is added after the rotation, so it enters the new word unrotated.
    const uint32_t t = rotl(a + Fn<F>(b, c, d) + X[r[j]] + k, s[j]) + e;
    a = e;
    e = d;
    // The extra rotation by 10 is applied as c moves to d. The words really move, so the names
    // keep their roles although 16 is not a multiple of 5, and the next round can be called with
    // the same argument order.
    d = rotl(c, 10);
    c = b;
    b = t;
  }
}

// Reads exactly 64 bytes into 16 little-endian words. Both branches accept an unaligned p; the
// memcpy works only where the machine's byte order already matches.
inline void LoadBlock(uint32_t* X, const uint8_t* p) {
  if (LittleEndianMachine) std::memcpy(X, p, 64);
  else for (int i = 0; i < 16; ++i) X[i] = LoadLE32(p + 4 * i);
}

// The first RIPEMD: three rounds, the same order and shifts on both lines.
constexpr uint8_t kR0Order[48] = {
    0, 1,  2, 3, 4, 5,  6, 7, 8,  9, 10, 11, 12, 13, 14, 15,  //
    7, 4,  13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 14, 2, 11, 8,   //
    3, 10, 2, 4, 9, 15, 8, 1, 14, 7, 0,  6,  11, 13, 5,  12};
// Close to kRL and kSL but not interchangeable with them: the second row of the order table ends
// 14, 2, 11, 8 where kRL has 2, 14, 11, 8, and the shifts differ there and in the third row as
// well.
constexpr uint8_t kR0Shift[48] = {
    11, 14, 15, 12, 5,  8, 7, 9,  11, 13, 14, 15, 6,  7,  9,  8,   //
    7,  6,  8,  13, 11, 9, 7, 15, 7,  12, 15, 9,  7,  11, 13, 12,  //
    11, 13, 14, 7,  14, 9, 13, 15, 6, 8,  13, 6,  12, 5,  7,  5};

inline uint32_t R0F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
// Bitwise majority, the one function here without a counterpart in Fn. R0F and R0H compute the
// same as Fn<1> and Fn<0>.
inline uint32_t R0G(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (x & z) | (y & z); }
inline uint32_t R0H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }

template <uint32_t (*Fn0)(uint32_t, uint32_t, uint32_t)>
inline void Round0(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* X, const uint8_t* r,
                   const uint8_t* s, uint32_t k) {
#pragma GCC unroll 16
  // The same step as in Round4; only the way the Boolean function is supplied differs.
  for (int j = 0; j < 16; ++j) {
    const uint32_t t = rotl(a + Fn0(b, c, d) + X[r[j]] + k, s[j]);
    a = d;
    d = c;
    c = b;
    b = t;
  }
}

}  // namespace

// ---------------------------------------------------------------------------

THashRIPEMD::THashRIPEMD() : THashMDBase(4, 16) {}

// Runs two independent lines of three rounds from the same chaining value over the same block and
// then folds both into FChain. The unnamed length is ignored, since a block is always 64 bytes.
void THashRIPEMD::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  uint32_t X[16];
  LoadBlock(X, AData + AIndex);
  uint32_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3];
  uint32_t aa = a, bb = b, cc = c, dd = d;
  Round0<R0F>(a, b, c, d, X, kR0Order, kR0Shift, 0x00000000u);
  Round0<R0G>(a, b, c, d, X, kR0Order + 16, kR0Shift + 16, 0x5A827999u);
  Round0<R0H>(a, b, c, d, X, kR0Order + 32, kR0Shift + 32, 0x6ED9EBA1u);
  // The second line repeats the order, shifts and functions of the first. Only the round constants
  // set the two apart; with equal constants both would give identical results.
  Round0<R0F>(aa, bb, cc, dd, X, kR0Order, kR0Shift, 0x50A28BE6u);
  Round0<R0G>(aa, bb, cc, dd, X, kR0Order + 16, kR0Shift + 16, 0x00000000u);
  Round0<R0H>(aa, bb, cc, dd, X, kR0Order + 32, kR0Shift + 32, 0x5C4DD124u);
  // Each new chaining word adds one old chaining word, one left word and one right word, each from
  // a different position. The new word 0 waits in t because the old FChain[0] is still needed for
  // FChain[3].
  const uint32_t t = FChain[1] + c + dd;
  FChain[1] = FChain[2] + d + aa;
  FChain[2] = FChain[3] + a + bb;
  FChain[3] = FChain[0] + b + cc;
  FChain[0] = t;
  // X is a copy of message data, so it goes to Wipe before the stack frame is released.
  Wipe(X, sizeof X);
}

// ---------------------------------------------------------------------------

THashRIPEMD128::THashRIPEMD128() : THashMDBase(4, 16) {}

void THashRIPEMD128::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  uint32_t X[16];
  LoadBlock(X, AData + AIndex);
  uint32_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3];
  uint32_t aa = a, bb = b, cc = c, dd = d;
  Round4<0>(a, b, c, d, X, kRL, kSL, kKL[0]);
  Round4<1>(a, b, c, d, X, kRL + 16, kSL + 16, kKL[1]);
  Round4<2>(a, b, c, d, X, kRL + 32, kSL + 32, kKL[2]);
  Round4<3>(a, b, c, d, X, kRL + 48, kSL + 48, kKL[3]);
  // The right line applies the functions in reverse, 3 down to 0, with its own order, shifts and
  // constants.
  Round4<3>(aa, bb, cc, dd, X, kRR, kSR, kKR128[0]);
  Round4<2>(aa, bb, cc, dd, X, kRR + 16, kSR + 16, kKR128[1]);
  Round4<1>(aa, bb, cc, dd, X, kRR + 32, kSR + 32, kKR128[2]);
  Round4<0>(aa, bb, cc, dd, X, kRR + 48, kSR + 48, kKR128[3]);
  const uint32_t t = FChain[1] + c + dd;
  FChain[1] = FChain[2] + d + aa;
  FChain[2] = FChain[3] + a + bb;
  FChain[3] = FChain[0] + b + cc;
  FChain[0] = t;
  Wipe(X, sizeof X);
}

// ---------------------------------------------------------------------------

THashRIPEMD160::THashRIPEMD160() : THashMDBase(5, 20) { Restart(); }

// Sets the fifth chaining word and leaves words 0 to 3 to the base call. The constructor calls
// this itself because a virtual call made while the base is being constructed would not reach this
// override.
void THashRIPEMD160::Restart() {
  FChain[4] = 0xC3D2E1F0u;
  THashMDBase::Restart();
}

void THashRIPEMD160::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  uint32_t X[16];
  LoadBlock(X, AData + AIndex);
  uint32_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3], e = FChain[4];
  uint32_t aa = a, bb = b, cc = c, dd = d, ee = e;
  Round5<0>(a, b, c, d, e, X, kRL, kSL, kKL[0]);
  Round5<1>(a, b, c, d, e, X, kRL + 16, kSL + 16, kKL[1]);
  Round5<2>(a, b, c, d, e, X, kRL + 32, kSL + 32, kKL[2]);
  Round5<3>(a, b, c, d, e, X, kRL + 48, kSL + 48, kKL[3]);
  Round5<4>(a, b, c, d, e, X, kRL + 64, kSL + 64, kKL[4]);
  // The function index runs from 4 down to 0 while the table offsets still rise by 16, so in each
  // round the two lines use different functions except in the third, where both use Fn<2>.
  Round5<4>(aa, bb, cc, dd, ee, X, kRR, kSR, kKR160[0]);
  Round5<3>(aa, bb, cc, dd, ee, X, kRR + 16, kSR + 16, kKR160[1]);
  Round5<2>(aa, bb, cc, dd, ee, X, kRR + 32, kSR + 32, kKR160[2]);
  Round5<1>(aa, bb, cc, dd, ee, X, kRR + 48, kSR + 48, kKR160[3]);
  Round5<0>(aa, bb, cc, dd, ee, X, kRR + 64, kSR + 64, kKR160[4]);
  // The same rotated sum as in the four-word variants, over five words. The assignments must stay
  // in this order, as each one reads the next chaining word before that word is replaced.
  const uint32_t t = FChain[1] + c + dd;
  FChain[1] = FChain[2] + d + ee;
  FChain[2] = FChain[3] + e + aa;
  FChain[3] = FChain[4] + a + bb;
  FChain[4] = FChain[0] + b + cc;
  FChain[0] = t;
  Wipe(X, sizeof X);
}

// ---------------------------------------------------------------------------

THashRIPEMD256::THashRIPEMD256() : THashMDBase(8, 32) { Restart(); }

void THashRIPEMD256::Restart() {
  // Words 4 to 7 are the start of the right line, which has its own half of the chaining value
  // here.
  FChain[4] = 0x76543210u;
  FChain[5] = 0xFEDCBA98u;
  FChain[6] = 0x89ABCDEFu;
  FChain[7] = 0x01234567u;
  THashMDBase::Restart();
}

// The two lines start from separate halves of FChain and are never summed together. The swap of
// one word after each round is all that ties them, so the rounds must alternate as written; within
// a pair, left and right could trade places.
void THashRIPEMD256::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  uint32_t X[16];
  LoadBlock(X, AData + AIndex);
  uint32_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3];
  uint32_t aa = FChain[4], bb = FChain[5], cc = FChain[6], dd = FChain[7];
  Round4<0>(a, b, c, d, X, kRL, kSL, kKL[0]);
  Round4<3>(aa, bb, cc, dd, X, kRR, kSR, kKR128[0]);
  std::swap(a, aa);
  Round4<1>(a, b, c, d, X, kRL + 16, kSL + 16, kKL[1]);
  Round4<2>(aa, bb, cc, dd, X, kRR + 16, kSR + 16, kKR128[1]);
  std::swap(b, bb);
  Round4<2>(a, b, c, d, X, kRL + 32, kSL + 32, kKL[2]);
  Round4<1>(aa, bb, cc, dd, X, kRR + 32, kSR + 32, kKR128[2]);
  std::swap(c, cc);
  Round4<3>(a, b, c, d, X, kRL + 48, kSL + 48, kKL[3]);
  Round4<0>(aa, bb, cc, dd, X, kRR + 48, kSR + 48, kKR128[3]);
  std::swap(d, dd);
  FChain[0] += a;
  FChain[1] += b;
  FChain[2] += c;
  FChain[3] += d;
  FChain[4] += aa;
  FChain[5] += bb;
  FChain[6] += cc;
  FChain[7] += dd;
  Wipe(X, sizeof X);
}

// ---------------------------------------------------------------------------

THashRIPEMD320::THashRIPEMD320() : THashMDBase(10, 40) { Restart(); }

void THashRIPEMD320::Restart() {
  // Word 4 completes the left line and words 5 to 9 start the right one.
  FChain[4] = 0xC3D2E1F0u;
  FChain[5] = 0x76543210u;
  FChain[6] = 0xFEDCBA98u;
  FChain[7] = 0x89ABCDEFu;
  FChain[8] = 0x01234567u;
  FChain[9] = 0x3C2D1E0Fu;
  THashMDBase::Restart();
}

void THashRIPEMD320::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  uint32_t X[16];
  LoadBlock(X, AData + AIndex);
  uint32_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3], e = FChain[4];
  uint32_t aa = FChain[5], bb = FChain[6], cc = FChain[7], dd = FChain[8], ee = FChain[9];
  Round5<0>(a, b, c, d, e, X, kRL, kSL, kKL[0]);
  Round5<4>(aa, bb, cc, dd, ee, X, kRR, kSR, kKR160[0]);
  // The words are exchanged in the order b, d, a, c, e, one per round, not alphabetically as in
  // the 256-bit variant. The order is part of the algorithm.
  std::swap(b, bb);
  Round5<1>(a, b, c, d, e, X, kRL + 16, kSL + 16, kKL[1]);
  Round5<3>(aa, bb, cc, dd, ee, X, kRR + 16, kSR + 16, kKR160[1]);
  std::swap(d, dd);
  Round5<2>(a, b, c, d, e, X, kRL + 32, kSL + 32, kKL[2]);
  Round5<2>(aa, bb, cc, dd, ee, X, kRR + 32, kSR + 32, kKR160[2]);
  std::swap(a, aa);
  Round5<3>(a, b, c, d, e, X, kRL + 48, kSL + 48, kKL[3]);
  Round5<1>(aa, bb, cc, dd, ee, X, kRR + 48, kSR + 48, kKR160[3]);
  std::swap(c, cc);
  Round5<4>(a, b, c, d, e, X, kRL + 64, kSL + 64, kKL[4]);
  Round5<0>(aa, bb, cc, dd, ee, X, kRR + 64, kSR + 64, kKR160[4]);
  std::swap(e, ee);
  // Words 0 to 4 take the left variables and 5 to 9 the right ones, after the last swap. Each
  // addition touches only its own chaining word, so no temporary is needed.
  FChain[0] += a;
  FChain[1] += b;
  FChain[2] += c;
  FChain[3] += d;
  FChain[4] += e;
  FChain[5] += aa;
  FChain[6] += bb;
  FChain[7] += cc;
  FChain[8] += dd;
  FChain[9] += ee;
  Wipe(X, sizeof X);
}
