// SHA-0 and SHA-1 (FIPS 180 / 180-4), SHA-224/256/384/512 (FIPS 180-4) and
// the SHA-3 sponge over Keccak-f[1600] (FIPS 202).
#include <algorithm>
#include <array>

#include "QNKHash64Funcs.h"
#include "QNKHashWords.h"

using namespace hashwords;

// ---------------------------------------------------------------------------
// SHA instructions (x86): one 64-byte block per call on the chaining state
// ---------------------------------------------------------------------------

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

#include <atomic>

namespace {

// Reads CPUID leaf 1 for SSSE3 (ECX bit 9) and SSE4.1 (ECX bit 19), and leaf 7 for the SHA
// extensions (EBX bit 29). All three are required because the block functions also use byte
// shuffles, blends and extracts. A processor without either leaf reports false.
bool DetectShaExtensions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  // Must be taken out before the next query, which overwrites c.
  const bool ssse3 = (c >> 9) & 1, sse41 = (c >> 19) & 1;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return ssse3 && sse41 && ((b >> 29) & 1);
}

// Computed once during start-up. Until this initialiser has run the constant reads as false, so a
// hash computed by an earlier static initialiser takes the scalar path.
const bool kShaExtensions = DetectShaExtensions();
// Relaxed ordering is enough for a lone flag that guards no other data. Both paths keep FChain in
// the same layout, so a change between two blocks of one message does not affect the digest.
std::atomic<bool> gShaAllowed{true};

// The round selector of the instruction must be an immediate, so it is passed as a template
// argument rather than as a run-time value.
template <int F>
__attribute__((target("sha,sse4.1"))) inline __m128i Sha1Rounds4(__m128i abcd, __m128i e) {
  return _mm_sha1rnds4_epu32(abcd, e, F);
}

// Updates five state words from one 64-byte block. Neither pointer has to be aligned, as all loads
// and stores are the unaligned kind.
__attribute__((target("sha,sse4.1"))) void Sha1BlockHw(uint32_t* state, const uint8_t* data) {
  // Reverses all 16 bytes, which both converts the big-endian words and puts the first word in the
  // highest lane, where the SHA-1 instructions expect it.
  const __m128i mask = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  // 0x1B reverses the four lanes so that a sits on top; the same shuffle restores memory order at
  // the end.
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0), e1;
  const __m128i abcdSave = abcd, eSave = e0;
  __m128i m[4];
  for (int i = 0; i < 4; ++i)
    m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), mask);
  // Twenty groups of four rounds; the schedule is completed in the ring m
  // a few groups ahead of its use.
#pragma GCC unroll 20
  for (int g = 0; g < 20; ++g) {
    // Group g uses words 4g to 4g+3, held in slot g mod 4.
    __m128i& w = m[g & 3];
    __m128i& eIn = (g & 1) ? e1 : e0;
    __m128i& eOut = (g & 1) ? e0 : e1;
    // Group 0 adds the real e to the words. Later groups have no stored e: the instruction takes a
    // from four rounds earlier, rotates it left by 30 and adds the words, since that is what e has
    // become.
    eIn = g == 0 ? _mm_add_epi32(e0, w) : _mm_sha1nexte_epu32(eIn, w);
    // Saved before the rounds change abcd; the next group derives its e from this copy. e0 and e1
    // alternate so that the value in use is not overwritten.
    eOut = abcd;
    // Last of three steps that build the words of a later group. Group 4, for example, starts from
    // words 0 to 3 in slot 0: msg1 at g = 1, the XOR at g = 2 and msg2 here at g = 3, just in
    // time. The bounds 3 to 18 cover the target groups 4 to 19.
    if (g >= 3 && g <= 18) m[(g + 1) & 3] = _mm_sha1msg2_epu32(m[(g + 1) & 3], w);
    // Each function serves 20 rounds, which is five groups of four.
    switch (g / 5) {
      case 0: abcd = Sha1Rounds4<0>(abcd, eIn); break;
      case 1: abcd = Sha1Rounds4<1>(abcd, eIn); break;
      case 2: abcd = Sha1Rounds4<2>(abcd, eIn); break;
      default: abcd = Sha1Rounds4<3>(abcd, eIn); break;
    }
    // Overwrites the slot of group g - 1, whose rounds are already done, to begin the words of
    // group g + 3.
    if (g >= 1 && g <= 16) m[(g + 3) & 3] = _mm_sha1msg1_epu32(m[(g + 3) & 3], w);
    if (g >= 2 && g <= 17) m[(g + 2) & 3] = _mm_xor_si128(m[(g + 2) & 3], w);
  }
  // The last group, g = 19, is odd, so e0 holds abcd from before it. Rotating its a by 30 gives
  // the final e, to which the saved e is added in the same instruction.
  e0 = _mm_sha1nexte_epu32(e0, eSave);
  abcd = _mm_add_epi32(abcd, abcdSave);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
  state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

__attribute__((target("sha,sse4.1"))) void Sha256BlockHw(uint32_t* state, const uint8_t* data, const uint32_t* K) {
  // Reverses the bytes within each 32-bit lane only, so the first word stays in the lowest lane,
  // unlike the SHA-1 mask.
  const __m128i mask = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);  // CDAB
  __m128i s1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);  // EFGH
  // The round instruction wants the state split as ABEF and CDGH, not as the two halves stored in
  // memory.
  __m128i s0 = _mm_alignr_epi8(tmp, s1, 8);     // ABEF
  s1 = _mm_blend_epi16(s1, tmp, 0xF0);          // CDGH
  const __m128i s0Save = s0, s1Save = s1;
  __m128i m[4];
  for (int i = 0; i < 4; ++i)
    m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), mask);
#pragma GCC unroll 16
  for (int g = 0; g < 16; ++g) {
    if (g >= 4) {
      // Words 4g .. 4g+3 from the four groups before.
      __m128i& w = m[g & 3];
      // The slot holds the words from 16 back; this adds the small sigma of the words from 15
      // back. The highest lane needs the first word of the following slot.
      w = _mm_sha256msg1_epu32(w, m[(g + 1) & 3]);
      // Shifting the two newest groups by one word selects the words from 7 back. For g = 4, which
      // makes words 16 to 19, these are words 9 to 12.
      w = _mm_add_epi32(w, _mm_alignr_epi8(m[(g + 3) & 3], m[(g + 2) & 3], 4));
      // Adds the other sigma, of the words from 2 back. The upper two lanes depend on the two
      // words being produced, which the instruction handles itself, so this step must come last.
      w = _mm_sha256msg2_epu32(w, m[(g + 3) & 3]);
    }
    __m128i k = _mm_add_epi32(m[g & 3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(K + 4 * g)));
    // Does two rounds with the two low lanes of k. The result is the new ABEF and the old s0
    // becomes CDGH, so the registers trade roles instead of being copied.
    s1 = _mm_sha256rnds2_epu32(s1, s0, k);
    // 0x0E brings the two upper lanes of k down for the next two rounds. This second trade puts s0
    // and s1 back in their roles.
    s0 = _mm_sha256rnds2_epu32(s0, s1, _mm_shuffle_epi32(k, 0x0E));
  }
  // The saved copies are in the same split layout, so they are added before the state is put back
  // in memory order.
  s0 = _mm_add_epi32(s0, s0Save);
  s1 = _mm_add_epi32(s1, s1Save);
  tmp = _mm_shuffle_epi32(s0, 0x1B);            // FEBA
  s1 = _mm_shuffle_epi32(s1, 0xB1);             // DCHG
  s0 = _mm_blend_epi16(tmp, s1, 0xF0);          // DCBA
  s1 = _mm_alignr_epi8(s1, tmp, 8);             // HGFE
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), s0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), s1);
}

}  // namespace

bool HashShaExtensionsAvailable() { return kShaExtensions; }
void SetHashShaExtensionsAllowed(bool AAllowed) { gShaAllowed.store(AAllowed, std::memory_order_relaxed); }
// Combines the fixed processor check with the adjustable permission, so allowing the extensions on
// a processor without them still gives false.
bool HashShaExtensionsInUse() { return kShaExtensions && gShaAllowed.load(std::memory_order_relaxed); }
#define VX_SHA_HW 1
#else
bool HashShaExtensionsAvailable() { return false; }
// Without x86 there is nothing to switch, so the request is ignored. VX_SHA_HW also stays
// undefined, which removes the hardware branches from the CompressBlock methods.
void SetHashShaExtensionsAllowed(bool) {}
bool HashShaExtensionsInUse() { return false; }
#endif

// ---------------------------------------------------------------------------
// SHA-0, SHA-1
// ---------------------------------------------------------------------------

THashSHA0::THashSHA0() : TBlockHash(20, 64, -1), FChain(5, 0) { Restart(); }

void THashSHA0::Restart() {
  FChain[0] = 0x67452301u;
  FChain[1] = 0xEFCDAB89u;
  FChain[2] = 0x98BADCFEu;
  FChain[3] = 0x10325476u;
  FChain[4] = 0xC3D2E1F0u;
  TBlockHash::Restart();
}

namespace {
// The 64-byte-block padding with a big-endian 64-bit bit count.
void PadBigEndian64(TBlockHash& AHash, uint64_t AMessageBytes, int32_t AFill) {
  // Leaves room for the 8-byte length at the end of a 64-byte block. With 3 bytes buffered the
  // padding is 53, and 3 + 53 + 8 = 64. With 56 buffered the length no longer fits, so the padding
  // is 64 and the total 128, two blocks. The result is 1 to 64, so there is always room for the
  // 0x80 byte.
  const int32_t padLength = AFill < 56 ? 56 - AFill : 120 - AFill;
  uint8_t pad[128] = {};
  pad[0] = 0x80;
  // The byte count came in by value, so feeding the padding through AddBytes cannot alter the
  // length written here. The product is taken modulo 2^64.
  StoreBE64(pad + padLength, AMessageBytes * 8);
  AHash.AddBytes(pad, static_cast<size_t>(padLength) + 8);
}
}  // namespace

void THashSHA0::PadFinal() { PadBigEndian64(*this, FMessageBytes, FBlockBuffer.FFill); }

// The schedule recurrence reads words written one to three steps before;
// vectorising it makes the loads wait for the stores, several times slower
// than plain scalar code.
#if defined(__GNUC__) && !defined(__clang__)
#define VX_SCALAR_LOOP __attribute__((optimize("no-tree-vectorize")))
#else
#define VX_SCALAR_LOOP
#endif

// W must have room for 80 words with the first 16 loaded. The lack of a rotation is what
// distinguishes this schedule from that of SHA-1.
VX_SCALAR_LOOP void THashSHA0::ExpandWords(uint32_t* W) {
  for (int t = 16; t < 80; ++t) W[t] = W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16];
}

VX_SCALAR_LOOP void THashSHA1::ExpandWords(uint32_t* W) {
  for (int t = 16; t < 80; ++t) W[t] = rotl(W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16], 1);
}

void THashSHA0::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  uint32_t W[80];
  const uint8_t* p = AData + AIndex;
  for (int i = 0; i < 16; ++i) W[i] = LoadBE32(p + 4 * i);
  ExpandWords(W);
  uint32_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3], e = FChain[4];

// Selects y where x is one and z where it is zero, with one operation fewer than the textbook
// form.
#define SHA1_CH(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define SHA1_PAR(x, y, z) ((x) ^ (y) ^ (z))
#define SHA1_MAJ(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
// Updates e and b in place. No words are shifted along; instead the caller permutes the names from
// step to step.
#define SHA1_STEP(a, b, c, d, e, F, K, t) \
  e += rotl(a, 5) + F(b, c, d) + K + W[t];  \
  b = rotl(b, 30)
// Each line moves the names one place to the right. After five steps every variable is back in its
// own role, so the macro can be repeated with the same names, and 16 uses make the 80 steps.
#define SHA1_FIVE(F, K, t)                 \
  SHA1_STEP(a, b, c, d, e, F, K, t);       \
  SHA1_STEP(e, a, b, c, d, F, K, t + 1);   \
  SHA1_STEP(d, e, a, b, c, F, K, t + 2);   \
  SHA1_STEP(c, d, e, a, b, F, K, t + 3);   \
  SHA1_STEP(b, c, d, e, a, F, K, t + 4)
  SHA1_FIVE(SHA1_CH, 0x5A827999u, 0);
  SHA1_FIVE(SHA1_CH, 0x5A827999u, 5);
  SHA1_FIVE(SHA1_CH, 0x5A827999u, 10);
  SHA1_FIVE(SHA1_CH, 0x5A827999u, 15);
  SHA1_FIVE(SHA1_PAR, 0x6ED9EBA1u, 20);
  SHA1_FIVE(SHA1_PAR, 0x6ED9EBA1u, 25);
  SHA1_FIVE(SHA1_PAR, 0x6ED9EBA1u, 30);
  SHA1_FIVE(SHA1_PAR, 0x6ED9EBA1u, 35);
  SHA1_FIVE(SHA1_MAJ, 0x8F1BBCDCu, 40);
  SHA1_FIVE(SHA1_MAJ, 0x8F1BBCDCu, 45);
  SHA1_FIVE(SHA1_MAJ, 0x8F1BBCDCu, 50);
  SHA1_FIVE(SHA1_MAJ, 0x8F1BBCDCu, 55);
  SHA1_FIVE(SHA1_PAR, 0xCA62C1D6u, 60);
  SHA1_FIVE(SHA1_PAR, 0xCA62C1D6u, 65);
  SHA1_FIVE(SHA1_PAR, 0xCA62C1D6u, 70);
  SHA1_FIVE(SHA1_PAR, 0xCA62C1D6u, 75);
#undef SHA1_CH
#undef SHA1_PAR
#undef SHA1_MAJ
#undef SHA1_STEP
#undef SHA1_FIVE

  // Adding the old chaining value makes the step hard to run backwards; the rounds alone could be
  // inverted.
  FChain[0] += a;
  FChain[1] += b;
  FChain[2] += c;
  FChain[3] += d;
  FChain[4] += e;
  Wipe(W, sizeof W);
}

void THashSHA1::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
#ifdef VX_SHA_HW
  // Tested for every block, so a change of the permission takes effect from the next one. The
  // hardware function updates FChain itself, and nothing below may run after it.
  if (HashShaExtensionsInUse()) {
    Sha1BlockHw(FChain.data(), AData + AIndex);
    return;
  }
#endif
  // Only 16 words are kept, since the recurrence reaches back no further than that.
  uint32_t W[16];
  const uint8_t* p = AData + AIndex;
  for (int i = 0; i < 16; ++i) W[i] = LoadBE32(p + 4 * i);
  uint32_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3], e = FChain[4];

#define SHA1_CH(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define SHA1_PAR(x, y, z) ((x) ^ (y) ^ (z))
#define SHA1_MAJ(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
// From t = 16 on, slot t mod 16 still holds word t - 16 and is overwritten with word t; t = 16
// reads slots 13, 8, 2 and 0 and writes slot 0. Because the macro assigns, it must be expanded
// exactly once per step and in rising order of t.
#define SHA1_W(t) ((t) < 16 ? W[(t) & 15] : (W[(t) & 15] = rotl(W[((t) - 3) & 15] ^ W[((t) - 8) & 15] ^ W[((t) - 14) & 15] ^ W[(t) & 15], 1)))
#define SHA1_STEP(a, b, c, d, e, F, K, t) \
  e += rotl(a, 5) + F(b, c, d) + K + SHA1_W(t);  \
  b = rotl(b, 30)
#define SHA1_FIVE(F, K, t)                 \
  SHA1_STEP(a, b, c, d, e, F, K, t);       \
  SHA1_STEP(e, a, b, c, d, F, K, t + 1);   \
  SHA1_STEP(d, e, a, b, c, F, K, t + 2);   \
  SHA1_STEP(c, d, e, a, b, F, K, t + 3);   \
  SHA1_STEP(b, c, d, e, a, F, K, t + 4)
  SHA1_FIVE(SHA1_CH, 0x5A827999u, 0);
  SHA1_FIVE(SHA1_CH, 0x5A827999u, 5);
  SHA1_FIVE(SHA1_CH, 0x5A827999u, 10);
  SHA1_FIVE(SHA1_CH, 0x5A827999u, 15);
  SHA1_FIVE(SHA1_PAR, 0x6ED9EBA1u, 20);
  SHA1_FIVE(SHA1_PAR, 0x6ED9EBA1u, 25);
  SHA1_FIVE(SHA1_PAR, 0x6ED9EBA1u, 30);
  SHA1_FIVE(SHA1_PAR, 0x6ED9EBA1u, 35);
  SHA1_FIVE(SHA1_MAJ, 0x8F1BBCDCu, 40);
  SHA1_FIVE(SHA1_MAJ, 0x8F1BBCDCu, 45);
  SHA1_FIVE(SHA1_MAJ, 0x8F1BBCDCu, 50);
  SHA1_FIVE(SHA1_MAJ, 0x8F1BBCDCu, 55);
  SHA1_FIVE(SHA1_PAR, 0xCA62C1D6u, 60);
  SHA1_FIVE(SHA1_PAR, 0xCA62C1D6u, 65);
  SHA1_FIVE(SHA1_PAR, 0xCA62C1D6u, 70);
  SHA1_FIVE(SHA1_PAR, 0xCA62C1D6u, 75);
#undef SHA1_CH
#undef SHA1_PAR
#undef SHA1_MAJ
#undef SHA1_W
#undef SHA1_STEP
#undef SHA1_FIVE

  FChain[0] += a;
  FChain[1] += b;
  FChain[2] += c;
  FChain[3] += d;
  FChain[4] += e;
  Wipe(W, sizeof W);
}

// Writes the five words big-endian without changing the state.
THashBytes THashSHA0::StateDigest() {
  THashBytes out(20);
  for (int i = 0; i < 5; ++i) StoreBE32(out.data() + 4 * i, FChain[i]);
  return out;
}

// ---------------------------------------------------------------------------
// SHA-224, SHA-256
// ---------------------------------------------------------------------------

namespace {
// First 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr uint32_t kK256[64] = {
    0x428A2F98u, 0x71374491u, 0xB5C0FBCFu, 0xE9B5DBA5u, 0x3956C25Bu, 0x59F111F1u, 0x923F82A4u, 0xAB1C5ED5u,
    0xD807AA98u, 0x12835B01u, 0x243185BEu, 0x550C7DC3u, 0x72BE5D74u, 0x80DEB1FEu, 0x9BDC06A7u, 0xC19BF174u,
    0xE49B69C1u, 0xEFBE4786u, 0x0FC19DC6u, 0x240CA1CCu, 0x2DE92C6Fu, 0x4A7484AAu, 0x5CB0A9DCu, 0x76F988DAu,
    0x983E5152u, 0xA831C66Du, 0xB00327C8u, 0xBF597FC7u, 0xC6E00BF3u, 0xD5A79147u, 0x06CA6351u, 0x14292967u,
    0x27B70A85u, 0x2E1B2138u, 0x4D2C6DFCu, 0x53380D13u, 0x650A7354u, 0x766A0ABBu, 0x81C2C92Eu, 0x92722C85u,
    0xA2BFE8A1u, 0xA81A664Bu, 0xC24B8B70u, 0xC76C51A3u, 0xD192E819u, 0xD6990624u, 0xF40E3585u, 0x106AA070u,
    0x19A4C116u, 0x1E376C08u, 0x2748774Cu, 0x34B0BCB5u, 0x391C0CB3u, 0x4ED8AA4Au, 0x5B9CCA4Fu, 0x682E6FF3u,
    0x748F82EEu, 0x78A5636Fu, 0x84C87814u, 0x8CC70208u, 0x90BEFFFAu, 0xA4506CEBu, 0xBEF9A3F7u, 0xC67178F2u,
};

// First 64 bits of the fractional parts of the cube roots of the first 80 primes.
constexpr uint64_t kK512[80] = {
    0x428A2F98D728AE22ULL, 0x7137449123EF65CDULL, 0xB5C0FBCFEC4D3B2FULL, 0xE9B5DBA58189DBBCULL,
    0x3956C25BF348B538ULL, 0x59F111F1B605D019ULL, 0x923F82A4AF194F9BULL, 0xAB1C5ED5DA6D8118ULL,
    0xD807AA98A3030242ULL, 0x12835B0145706FBEULL, 0x243185BE4EE4B28CULL, 0x550C7DC3D5FFB4E2ULL,
    0x72BE5D74F27B896FULL, 0x80DEB1FE3B1696B1ULL, 0x9BDC06A725C71235ULL, 0xC19BF174CF692694ULL,
    0xE49B69C19EF14AD2ULL, 0xEFBE4786384F25E3ULL, 0x0FC19DC68B8CD5B5ULL, 0x240CA1CC77AC9C65ULL,
    0x2DE92C6F592B0275ULL, 0x4A7484AA6EA6E483ULL, 0x5CB0A9DCBD41FBD4ULL, 0x76F988DA831153B5ULL,
    0x983E5152EE66DFABULL, 0xA831C66D2DB43210ULL, 0xB00327C898FB213FULL, 0xBF597FC7BEEF0EE4ULL,
    0xC6E00BF33DA88FC2ULL, 0xD5A79147930AA725ULL, 0x06CA6351E003826FULL, 0x142929670A0E6E70ULL,
    0x27B70A8546D22FFCULL, 0x2E1B21385C26C926ULL, 0x4D2C6DFC5AC42AEDULL, 0x53380D139D95B3DFULL,
    0x650A73548BAF63DEULL, 0x766A0ABB3C77B2A8ULL, 0x81C2C92E47EDAEE6ULL, 0x92722C851482353BULL,
    0xA2BFE8A14CF10364ULL, 0xA81A664BBC423001ULL, 0xC24B8B70D0F89791ULL, 0xC76C51A30654BE30ULL,
    0xD192E819D6EF5218ULL, 0xD69906245565A910ULL, 0xF40E35855771202AULL, 0x106AA07032BBD1B8ULL,
    0x19A4C116B8D2D0C8ULL, 0x1E376C085141AB53ULL, 0x2748774CDF8EEB99ULL, 0x34B0BCB5E19B48A8ULL,
    0x391C0CB3C5C95A63ULL, 0x4ED8AA4AE3418ACBULL, 0x5B9CCA4F7763E373ULL, 0x682E6FF3D6B2B8A3ULL,
    0x748F82EE5DEFB2FCULL, 0x78A5636F43172F60ULL, 0x84C87814A1F0AB72ULL, 0x8CC702081A6439ECULL,
    0x90BEFFFA23631E28ULL, 0xA4506CEBDE82BDE9ULL, 0xBEF9A3F7B2C67915ULL, 0xC67178F2E372532BULL,
    0xCA273ECEEA26619CULL, 0xD186B8C721C0C207ULL, 0xEADA7DD6CDE0EB1EULL, 0xF57D4F7FEE6ED178ULL,
    0x06F067AA72176FBAULL, 0x0A637DC5A2C898A6ULL, 0x113F9804BEF90DAEULL, 0x1B710B35131C471BULL,
    0x28DB77F523047D84ULL, 0x32CAAB7B40C72493ULL, 0x3C9EBE0A15C9BEBCULL, 0x431D67C49C100D4CULL,
    0x4CC5D4BECB3E42B6ULL, 0x597F299CFC657E2AULL, 0x5FCB6FAB3AD6FAECULL, 0x6C44198C4A475817ULL,
};
}  // namespace

// The chaining value starts as zeros; the real initial values differ between the variants and are
// set by their Restart methods, which must run before any data is compressed.
THashSHA2_256Base::THashSHA2_256Base(int32_t AHashSize) : TBlockHash(AHashSize, 64, -1), FChain(8, 0) {}

// The same block size and length field as SHA-0, hence the shared padding.
void THashSHA2_256Base::PadFinal() { PadBigEndian64(*this, FMessageBytes, FBlockBuffer.FFill); }

void THashSHA2_256Base::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
#ifdef VX_SHA_HW
  if (HashShaExtensionsInUse()) {
    // The constants are passed in because the hardware function stands above the table. It loads
    // them four at a time in round order.
    Sha256BlockHw(FChain.data(), AData + AIndex, kK256);
    return;
  }
#endif
  // The schedule runs in a ring of 16 words, one step ahead of the rounds
  // that use it: word t is computed right before round t.
  uint32_t W[16];
  const uint8_t* p = AData + AIndex;
  for (int i = 0; i < 16; ++i) W[i] = LoadBE32(p + 4 * i);
  uint32_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3];
  uint32_t e = FChain[4], f = FChain[5], g = FChain[6], h = FChain[7];

// The slot already holds word t - 16, so += supplies that term. For t = 16 the macro adds terms
// from slots 14, 9 and 1 to slot 0. It has a side effect and must be evaluated once per t, in
// order.
#define SHA256_SCHEDULE(t)                                                                         \
  (W[(t) & 15] += (rotr(W[((t) - 2) & 15], 17) ^ rotr(W[((t) - 2) & 15], 19) ^ (W[((t) - 2) & 15] >> 10)) + \
                  W[((t) - 7) & 15] +                                                              \
                  (rotr(W[((t) - 15) & 15], 7) ^ rotr(W[((t) - 15) & 15], 18) ^ (W[((t) - 15) & 15] >> 3)))
  // Maj(a, b, c) = b ^ ((a ^ b) & (b ^ c)); a ^ b of one round is b ^ c of
  // the next, so x and y take turns holding the two.
  uint32_t x, y = b ^ c;
// Reads w once, which the schedule macro relies on. ab has to be assigned before t2 uses it, and
// it is what the next round receives as bc. The new a is left in h and the new e in d, to be
// renamed by the next call.
#define SHA256_ROUND(a, b, c, d, e, f, g, h, t, w, ab, bc)                                      \
  do {                                                                                      \
    const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((g) ^ ((e) & ((f) ^ (g)))) + \
                        kK256[t] + (w);                                                     \
    ab = (a) ^ (b);                                                                         \
    const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((b) ^ (ab & bc));       \
    d += t1;                                                                                \
    h = t1 + t2;                                                                            \
  } while (0)
// Each round moves the names one place and exchanges x and y. Eight is a multiple of both cycles,
// so the next use starts with every name in its own role and with b ^ c in y again.
#define SHA256_EIGHT(t, W0, W1, W2, W3, W4, W5, W6, W7)   \
  SHA256_ROUND(a, b, c, d, e, f, g, h, t, W0, x, y);      \
  SHA256_ROUND(h, a, b, c, d, e, f, g, t + 1, W1, y, x);  \
  SHA256_ROUND(g, h, a, b, c, d, e, f, t + 2, W2, x, y);  \
  SHA256_ROUND(f, g, h, a, b, c, d, e, t + 3, W3, y, x);  \
  SHA256_ROUND(e, f, g, h, a, b, c, d, t + 4, W4, x, y);  \
  SHA256_ROUND(d, e, f, g, h, a, b, c, t + 5, W5, y, x);  \
  SHA256_ROUND(c, d, e, f, g, h, a, b, t + 6, W6, x, y);  \
  SHA256_ROUND(b, c, d, e, f, g, h, a, t + 7, W7, y, x)
  // The first 16 rounds take the loaded words directly; the schedule starts at word 16.
  SHA256_EIGHT(0, W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7]);
  SHA256_EIGHT(8, W[8], W[9], W[10], W[11], W[12], W[13], W[14], W[15]);
// The schedule expressions are pasted into the rounds as text, so each word is computed inside the
// round that uses it, not all eight beforehand.
#define SHA256_EIGHT_S(t)                                                                              \
  SHA256_EIGHT(t, SHA256_SCHEDULE(t), SHA256_SCHEDULE(t + 1), SHA256_SCHEDULE(t + 2), SHA256_SCHEDULE(t + 3), \
               SHA256_SCHEDULE(t + 4), SHA256_SCHEDULE(t + 5), SHA256_SCHEDULE(t + 6), SHA256_SCHEDULE(t + 7))
  SHA256_EIGHT_S(16);
  SHA256_EIGHT_S(24);
  SHA256_EIGHT_S(32);
  SHA256_EIGHT_S(40);
  SHA256_EIGHT_S(48);
  SHA256_EIGHT_S(56);
#undef SHA256_EIGHT_S
#undef SHA256_EIGHT
#undef SHA256_ROUND
#undef SHA256_SCHEDULE

  FChain[0] += a;
  FChain[1] += b;
  FChain[2] += c;
  FChain[3] += d;
  FChain[4] += e;
  FChain[5] += f;
  FChain[6] += g;
  FChain[7] += h;
  Wipe(W, sizeof W);
}

THashBytes THashSHA2_256Base::StateDigest() {
  const size_t n = static_cast<size_t>(DigestLength());
  // All eight words are written out and the result is then cut to the digest length, so a 28-byte
  // digest simply drops the last word. The limit of 32 keeps the copy within the buffer.
  uint8_t all[32];
  for (int i = 0; i < 8; ++i) StoreBE32(all + 4 * i, FChain[i]);
  return THashBytes(all, all + std::min<size_t>(n, 32));
}

void THashSHA2_224::Restart() {
  // These are the low halves of the SHA-384 initial values further down, which gives a quick way
  // to check either table.
  static constexpr uint32_t kIV[8] = {0xC1059ED8u, 0x367CD507u, 0x3070DD17u, 0xF70E5939u,
                                      0xFFC00B31u, 0x68581511u, 0x64F98FA7u, 0xBEFA4FA4u};
  std::copy(kIV, kIV + 8, FChain.begin());
  TBlockHash::Restart();
}

void THashSHA2_256::Restart() {
  // These equal the high halves of the SHA-512 initial values below.
  static constexpr uint32_t kIV[8] = {0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
                                      0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};
  std::copy(kIV, kIV + 8, FChain.begin());
  TBlockHash::Restart();
}

// ---------------------------------------------------------------------------
// SHA-384, SHA-512
// ---------------------------------------------------------------------------

THashSHA2_512Base::THashSHA2_512Base(int32_t AHashSize) : TBlockHash(AHashSize, 128, -1), FChain(8, 0) {}

void THashSHA2_512Base::PadFinal() {
  // Read before AddBytes feeds the padding through the hash, so the recorded length is that of the
  // message alone.
  const uint64_t n = FMessageBytes;
  // The length field is 128 bits wide. Multiplying by 8 pushes the top three bits of the byte
  // count into the high word; a count of 2^61 gives high = 1 and low = 0.
  const uint64_t high = n >> 61;
  const uint64_t low = n << 3;
  const int32_t pos = FBlockBuffer.FFill;
  // The 16-byte length must end a 128-byte block. 111 buffered bytes need 1 byte of padding; 112
  // need 128, which makes 112 + 128 + 16 = 256, or two blocks. At most 144 bytes of pad are used.
  const int32_t padLength = pos < 112 ? 112 - pos : 240 - pos;
  uint8_t pad[256] = {};
  pad[0] = 0x80;
  StoreBE64(pad + padLength, high);
  StoreBE64(pad + padLength + 8, low);
  AddBytes(pad, static_cast<size_t>(padLength) + 16);
}

void THashSHA2_512Base::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  // As for SHA-256: the schedule runs in a ring of 16 words, one word ahead
  // of the rounds; the 80 rounds are 10 passes of 8 in which the working
  // words change roles instead of moving.
  uint64_t W[16];
  const uint8_t* p = AData + AIndex;
  for (int i = 0; i < 16; ++i) W[i] = LoadBE64(p + 8 * i);
  uint64_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3];
  uint64_t e = FChain[4], f = FChain[5], g = FChain[6], h = FChain[7];

// The same recurrence as for SHA-256 with other rotation and shift amounts, and the same rule: one
// evaluation per t, in rising order.
#define SHA512_SCHEDULE(t)                                                                         \
  (W[(t) & 15] += (rotr(W[((t) - 2) & 15], 19) ^ rotr(W[((t) - 2) & 15], 61) ^ (W[((t) - 2) & 15] >> 6)) + \
                  W[((t) - 7) & 15] +                                                              \
                  (rotr(W[((t) - 15) & 15], 1) ^ rotr(W[((t) - 15) & 15], 8) ^ (W[((t) - 15) & 15] >> 7)))
  uint64_t x, y = b ^ c;  // Maj shares a ^ b with the next round, as for SHA-256
#define SHA512_ROUND(a, b, c, d, e, f, g, h, t, w, ab, bc)                                       \
  do {                                                                                       \
    const uint64_t t1 = h + (rotr(e, 14) ^ rotr(e, 18) ^ rotr(e, 41)) + ((g) ^ ((e) & ((f) ^ (g)))) + \
                        kK512[t] + (w);                                                      \
    ab = (a) ^ (b);                                                                          \
    const uint64_t t2 = (rotr(a, 28) ^ rotr(a, 34) ^ rotr(a, 39)) + ((b) ^ (ab & bc));       \
    d += t1;                                                                                 \
    h = t1 + t2;                                                                             \
  } while (0)
#define SHA512_EIGHT(t, W0, W1, W2, W3, W4, W5, W6, W7)   \
  SHA512_ROUND(a, b, c, d, e, f, g, h, t, W0, x, y);      \
  SHA512_ROUND(h, a, b, c, d, e, f, g, t + 1, W1, y, x);  \
  SHA512_ROUND(g, h, a, b, c, d, e, f, t + 2, W2, x, y);  \
  SHA512_ROUND(f, g, h, a, b, c, d, e, t + 3, W3, y, x);  \
  SHA512_ROUND(e, f, g, h, a, b, c, d, t + 4, W4, x, y);  \
  SHA512_ROUND(d, e, f, g, h, a, b, c, t + 5, W5, y, x);  \
  SHA512_ROUND(c, d, e, f, g, h, a, b, t + 6, W6, x, y);  \
  SHA512_ROUND(b, c, d, e, f, g, h, a, t + 7, W7, y, x)
#define SHA512_EIGHT_S(t)                                                                              \
  SHA512_EIGHT(t, SHA512_SCHEDULE(t), SHA512_SCHEDULE(t + 1), SHA512_SCHEDULE(t + 2), SHA512_SCHEDULE(t + 3), \
               SHA512_SCHEDULE(t + 4), SHA512_SCHEDULE(t + 5), SHA512_SCHEDULE(t + 6), SHA512_SCHEDULE(t + 7))
  // Two passes on the loaded words and eight on scheduled ones make the 80 rounds.
  SHA512_EIGHT(0, W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7]);
  SHA512_EIGHT(8, W[8], W[9], W[10], W[11], W[12], W[13], W[14], W[15]);
  SHA512_EIGHT_S(16);
  SHA512_EIGHT_S(24);
  SHA512_EIGHT_S(32);
  SHA512_EIGHT_S(40);
  SHA512_EIGHT_S(48);
  SHA512_EIGHT_S(56);
  SHA512_EIGHT_S(64);
  SHA512_EIGHT_S(72);
#undef SHA512_EIGHT_S
#undef SHA512_EIGHT
#undef SHA512_ROUND
#undef SHA512_SCHEDULE

  FChain[0] += a;
  FChain[1] += b;
  FChain[2] += c;
  FChain[3] += d;
  FChain[4] += e;
  FChain[5] += f;
  FChain[6] += g;
  FChain[7] += h;
  Wipe(W, sizeof W);
}

THashBytes THashSHA2_512Base::StateDigest() {
  // A 48-byte digest keeps the first six of the eight words.
  const size_t n = static_cast<size_t>(DigestLength());
  uint8_t all[64];
  for (int i = 0; i < 8; ++i) StoreBE64(all + 8 * i, FChain[i]);
  return THashBytes(all, all + std::min<size_t>(n, 64));
}

void THashSHA2_384::Restart() {
  static constexpr uint64_t kIV[8] = {0xCBBB9D5DC1059ED8ULL, 0x629A292A367CD507ULL, 0x9159015A3070DD17ULL,
                                      0x152FECD8F70E5939ULL, 0x67332667FFC00B31ULL, 0x8EB44A8768581511ULL,
                                      0xDB0C2E0D64F98FA7ULL, 0x47B5481DBEFA4FA4ULL};
  std::copy(kIV, kIV + 8, FChain.begin());
  TBlockHash::Restart();
}

void THashSHA2_512::Restart() {
  static constexpr uint64_t kIV[8] = {0x6A09E667F3BCC908ULL, 0xBB67AE8584CAA73BULL, 0x3C6EF372FE94F82BULL,
                                      0xA54FF53A5F1D36F1ULL, 0x510E527FADE682D1ULL, 0x9B05688C2B3E6C1FULL,
                                      0x1F83D9ABFB41BD6BULL, 0x5BE0CD19137E2179ULL};
  std::copy(kIV, kIV + 8, FChain.begin());
  TBlockHash::Restart();
}

// ---------------------------------------------------------------------------
// SHA-3
// ---------------------------------------------------------------------------

namespace {
// Round constants from the linear feedback shift register rc(t) of FIPS 202:
// bit 2^j - 1 of RC[ir] is rc(j + 7 ir).
constexpr std::array<uint64_t, 24> MakeKeccakRoundConstants() {
  std::array<uint64_t, 24> rc{};
  uint32_t r = 1;
  for (int ir = 0; ir < 24; ++ir) {
    for (int j = 0; j < 7; ++j) {
      // The seven outputs of a round land on bits 0, 1, 3, 7, 15, 31 and 63; the other bits of the
      // constant stay zero.
      if (r & 1) rc[ir] |= uint64_t(1) << ((1 << j) - 1);
      r <<= 1;
      // Clears the bit shifted out of the 8-bit register and feeds it back as 0x71. The register
      // runs on across rounds. In round 1 it passes through 0x80, 0x71, 0xE2, 0xB5, 0x1B, 0x36 and
      // 0x6C; the odd values at j = 1, 3 and 4 set bits 1, 7 and 15, giving 0x8082.
      if (r & 0x100) r ^= 0x171;
    }
  }
  return rc;
}
// Rotation offsets of the rho step, lane index x + 5y.
constexpr std::array<int, 25> MakeKeccakRotations() {
  std::array<int, 25> rot{};
  int x = 1, y = 0;
  for (int t = 0; t < 24; ++t) {
    // The walk starts at lane (1, 0) with offset 1, goes on to (0, 2) with 3 and to (2, 1) with 6.
    // It visits the 24 lanes other than (0, 0), whose offset stays 0.
    rot[x + 5 * y] = ((t + 1) * (t + 2) / 2) % 64;
    const int nx = y;
    // Uses the old x, so both new coordinates are computed before either is stored.
    const int ny = (2 * x + 3 * y) % 5;
    x = nx;
    y = ny;
  }
  return rot;
}
// Destination of each lane under the pi step: (x, y) goes to (y, 2x + 3y).
constexpr std::array<int, 25> MakeKeccakPi() {
  std::array<int, 25> pi{};
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) pi[x + 5 * y] = y + 5 * ((2 * x + 3 * y) % 5);
  return pi;
}
constexpr auto kKeccakRC = MakeKeccakRoundConstants();
constexpr auto kKeccakRot = MakeKeccakRotations();
constexpr auto kKeccakPi = MakeKeccakPi();
// The written-out rounds below place lane (x, y) at (y, 2x + 3y); spot checks.
static_assert(kKeccakPi[6] == 1 && kKeccakPi[3] == 5 && kKeccakPi[1] == 10 && kKeccakPi[21] == 24);
// A slip in the generators stops the build here instead of producing wrong digests.
static_assert(kKeccakRC[0] == 1 && kKeccakRC[1] == 0x8082 && kKeccakRC[23] == 0x8000000080008008ULL);
static_assert(kKeccakRot[1] == 1 && kKeccakRot[2] == 62 && kKeccakRot[24] == 14);
}  // namespace

void KeccakF1600(uint64_t* A) {
  // The 25 lanes live in locals for the 24 rounds; theta, rho, pi, chi and
  // iota are written out lane by lane (bN is lane N after rho and pi).
  uint64_t a0 = A[0], a1 = A[1], a2 = A[2], a3 = A[3], a4 = A[4], a5 = A[5], a6 = A[6], a7 = A[7], a8 = A[8],
           a9 = A[9], a10 = A[10], a11 = A[11], a12 = A[12], a13 = A[13], a14 = A[14], a15 = A[15], a16 = A[16],
           a17 = A[17], a18 = A[18], a19 = A[19], a20 = A[20], a21 = A[21], a22 = A[22], a23 = A[23], a24 = A[24];
  for (int round = 0; round < 24; ++round) {
    // Parity of each of the five columns. All five are taken before any lane changes.
    const uint64_t c0 = a0 ^ a5 ^ a10 ^ a15 ^ a20, c1 = a1 ^ a6 ^ a11 ^ a16 ^ a21,
                   c2 = a2 ^ a7 ^ a12 ^ a17 ^ a22, c3 = a3 ^ a8 ^ a13 ^ a18 ^ a23,
                   c4 = a4 ^ a9 ^ a14 ^ a19 ^ a24;
    // What theta adds to a column: the parity of the column before it and that of the one after it
    // rotated by one, with indices wrapping modulo 5.
    const uint64_t d0 = c4 ^ rotl(c1, 1), d1 = c0 ^ rotl(c2, 1), d2 = c1 ^ rotl(c3, 1),
                   d3 = c2 ^ rotl(c4, 1), d4 = c3 ^ rotl(c0, 1);
    // Each line joins theta, rho and pi. The source lane N takes dX with X = N mod 5 and its own
    // offset. Lane 6 is (1, 1) and moves to (1, 0), so it takes d1 and becomes b1. Lane 0 neither
    // moves nor rotates.
    const uint64_t b0 = (a0 ^ d0), b1 = rotl(a6 ^ d1, kKeccakRot[6]), b2 = rotl(a12 ^ d2, kKeccakRot[12]);
    const uint64_t b3 = rotl(a18 ^ d3, kKeccakRot[18]), b4 = rotl(a24 ^ d4, kKeccakRot[24]), b5 = rotl(a3 ^ d3, kKeccakRot[3]);
    const uint64_t b6 = rotl(a9 ^ d4, kKeccakRot[9]), b7 = rotl(a10 ^ d0, kKeccakRot[10]), b8 = rotl(a16 ^ d1, kKeccakRot[16]);
    const uint64_t b9 = rotl(a22 ^ d2, kKeccakRot[22]), b10 = rotl(a1 ^ d1, kKeccakRot[1]), b11 = rotl(a7 ^ d2, kKeccakRot[7]);
    const uint64_t b12 = rotl(a13 ^ d3, kKeccakRot[13]), b13 = rotl(a19 ^ d4, kKeccakRot[19]), b14 = rotl(a20 ^ d0, kKeccakRot[20]);
    const uint64_t b15 = rotl(a4 ^ d4, kKeccakRot[4]), b16 = rotl(a5 ^ d0, kKeccakRot[5]), b17 = rotl(a11 ^ d1, kKeccakRot[11]);
    const uint64_t b18 = rotl(a17 ^ d2, kKeccakRot[17]), b19 = rotl(a23 ^ d3, kKeccakRot[23]), b20 = rotl(a2 ^ d2, kKeccakRot[2]);
    const uint64_t b21 = rotl(a8 ^ d3, kKeccakRot[8]), b22 = rotl(a14 ^ d4, kKeccakRot[14]), b23 = rotl(a15 ^ d0, kKeccakRot[15]);
    const uint64_t b24 = rotl(a21 ^ d1, kKeccakRot[21]);
    // Chi combines each lane with the next two in its row of five, wrapping at the end, as in a3
    // and a4. It reads only the b values, so overwriting the a lanes one after another does no
    // harm.
    a0 = b0 ^ (~b1 & b2);
    a1 = b1 ^ (~b2 & b3);
    a2 = b2 ^ (~b3 & b4);
    a3 = b3 ^ (~b4 & b0);
    a4 = b4 ^ (~b0 & b1);
    a5 = b5 ^ (~b6 & b7);
    a6 = b6 ^ (~b7 & b8);
    a7 = b7 ^ (~b8 & b9);
    a8 = b8 ^ (~b9 & b5);
    a9 = b9 ^ (~b5 & b6);
    a10 = b10 ^ (~b11 & b12);
    a11 = b11 ^ (~b12 & b13);
    a12 = b12 ^ (~b13 & b14);
    a13 = b13 ^ (~b14 & b10);
    a14 = b14 ^ (~b10 & b11);
    a15 = b15 ^ (~b16 & b17);
    a16 = b16 ^ (~b17 & b18);
    a17 = b17 ^ (~b18 & b19);
    a18 = b18 ^ (~b19 & b15);
    a19 = b19 ^ (~b15 & b16);
    a20 = b20 ^ (~b21 & b22);
    a21 = b21 ^ (~b22 & b23);
    a22 = b22 ^ (~b23 & b24);
    a23 = b23 ^ (~b24 & b20);
    a24 = b24 ^ (~b20 & b21);
    // Without this constant all 24 rounds would be identical.
    a0 ^= kKeccakRC[round];
  }
  A[0] = a0; A[1] = a1; A[2] = a2; A[3] = a3; A[4] = a4; A[5] = a5; A[6] = a6; A[7] = a7; A[8] = a8;
  A[9] = a9; A[10] = a10; A[11] = a11; A[12] = a12; A[13] = a13; A[14] = a14; A[15] = a15; A[16] = a16;
  A[17] = a17; A[18] = a18; A[19] = a19; A[20] = a20; A[21] = a21; A[22] = a22; A[23] = a23; A[24] = a24;
}

namespace {
// Keeps the rate 200 - 2 * size positive: the largest size, 99, leaves 2 bytes and the smallest,
// 1, leaves 198. A requested size of 0 becomes 1.
int32_t ClampSHA3Size(uint8_t AHashSize) { return std::clamp<int32_t>(AHashSize, 1, 99); }
}  // namespace

THashSHA3::THashSHA3(uint8_t AHashSize)
    : TBlockHash(ClampSHA3Size(AHashSize), 200 - 2 * ClampSHA3Size(AHashSize), -1), FChain(25, 0) {
  // Both are taken from the base after clamping, so they agree with the buffer layout. A 32-byte
  // digest gives a rate of 136 bytes, a 64-byte digest one of 72.
  FDigestSize = DigestLength();
  FRate = BlockLength();
  Restart();
}

void THashSHA3::Restart() {
  // The sponge starts from an all-zero state for every digest size; no initial values are
  // involved.
  std::fill(FChain.begin(), FChain.end(), uint64_t(0));
  TBlockHash::Restart();
}

void THashSHA3::CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) {
  const uint8_t* p = AData + AIndex;
  // The length matters here, unlike in the other hashes of this family, because the rate depends
  // on the digest size. Size 32 gives 136 / 8 = 17 whole lanes; size 1 gives a rate of 198, which
  // is 24 lanes and 6 loose bytes.
  const int32_t lanes = ADataLength / 8;
  // Input is XORed into the first lanes only. The remaining lanes are reached by the permutation
  // alone.
  for (int32_t i = 0; i < lanes; ++i) FChain[i] ^= LoadLE64(p + 8 * i);
  // A rate that is not a whole number of lanes ends inside a lane.
  for (int32_t k = lanes * 8; k < ADataLength; ++k) FChain[k / 8] ^= uint64_t(p[k]) << (8 * (k % 8));
  KeccakF1600(FChain.data());
}

void THashSHA3::PadFinal() {
  THashBytes& block = FBlockBuffer.FBytes;
  // Saved before FFill is reset below. It must be less than the rate, as the domain byte is
  // written at this position.
  const int32_t pos = FBlockBuffer.FFill;
  // Clears what an earlier block left behind the current bytes; stale data would otherwise be
  // absorbed as padding.
  std::fill(block.begin() + pos, block.end(), uint8_t(0));
  FBlockBuffer.FFill = 0;
  block[pos] = FDomainByte;
  // XOR, not assignment: when only one byte of the block is free, pos equals FRate - 1 and this
  // byte also holds the domain byte, which has to survive.
  block[FRate - 1] ^= 0x80;
  // Absorbs the block directly instead of through AddBytes, since it is already padded to exactly
  // one rate.
  CompressBlock(block.data(), FRate, 0);
}

THashBytes THashSHA3::StateDigest() {
  THashBytes out(static_cast<size_t>(FDigestSize));
  // Lanes are read out little-endian: byte 9 of the digest is bits 8 to 15 of lane 1. The state is
  // not permuted again, so the whole digest comes from a single output block.
  for (int32_t k = 0; k < FDigestSize; ++k) out[k] = uint8_t(FChain[k / 8] >> (8 * (k % 8)));
  return out;
}
