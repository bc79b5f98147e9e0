// MD2 (RFC 1319), MD4 (RFC 1320), MD5 (RFC 1321) and their shared
// Merkle-Damgard frame with a little-endian bit count.
#include <array>

#include "QNKHash64Funcs.h"
#include "QNKHashWords.h"

using namespace hashwords;

// ---------------------------------------------------------------------------
// THashMDBase
// ---------------------------------------------------------------------------

THashMDBase::THashMDBase(int32_t AStateLength, int32_t AHashSize)
    : TBlockHash(AHashSize, 64, -1), FChain(static_cast<size_t>(AStateLength), 0) {
  // Inside this constructor the call reaches THashMDBase's own Restart, which sets four words.
  // AStateLength must therefore be at least 4, and a derived class with a longer state has to fill
  // the extra words itself.
  Restart();
}

// Both MD4 and MD5 start from these four words. Seen as little-endian bytes they simply count up
// and down: 01 23 45 67, 89 AB CD EF, then FE DC BA 98, 76 54 32 10.
void THashMDBase::Restart() {
  FChain[0] = 0x67452301u;
  FChain[1] = 0xEFCDAB89u;
  FChain[2] = 0x98BADCFEu;
  FChain[3] = 0x10325476u;
  TBlockHash::Restart();
}

// Closes the message with a 0x80 byte, zeros and the 64-bit bit count, so that the fill ends
// exactly on a 64-byte boundary. The padding goes through AddBytes like message data, which
// compresses the last one or two blocks before StateDigest reads the chain.
void THashMDBase::PadFinal() {
  // Taken before any padding is fed, so the count covers the message alone. The product wraps
  // modulo 2^64, which is the length field MD4 and MD5 define.
  const uint64_t bits = FMessageBytes * 8;
  const int32_t pos = FBlockBuffer.FFill;
  // The count has to start at offset 56 of a block. With pos = 3 the padding is 53 bytes and 3 +
  // 53 + 8 = 64. With pos = 55 only the 0x80 byte fits. With pos = 56 there is no room for both
  // marker and count, so 64 bytes are added and 56 + 64 + 8 = 128 fills two blocks.
  const int32_t padLength = pos < 56 ? 56 - pos : 120 - pos;
  // The longest padding is 64 bytes plus the 8-byte count, so 72 of these bytes are the most ever
  // used. The zero fill supplies the bytes between marker and count.
  uint8_t pad[128] = {};
  pad[0] = 0x80;
  StoreLE64(pad + padLength, bits);
  AddBytes(pad, static_cast<size_t>(padLength) + 8);
}

// The digest length follows the number of state words, not the AHashSize given to the constructor,
// so the two must agree: four words give the 16 bytes that MD4 and MD5 declare.
THashBytes THashMDBase::StateDigest() {
  THashBytes out(FChain.size() * 4);
  for (size_t i = 0; i < FChain.size(); ++i) StoreLE32(out.data() + 4 * i, FChain[i]);
  return out;
}

// ---------------------------------------------------------------------------
// MD2
// ---------------------------------------------------------------------------

namespace {
// The substitution table of RFC 1319: a permutation of 0..255 from the
// digits of pi.
constexpr uint8_t kMD2S[256] = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,   243, 192, 199,
    115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212, 224, 22,  103, 66,  111, 24,
    138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160, 251, 245, 142, 187, 47,  238, 122, 169, 104,
    121, 145, 21,  178, 7,   63,  148, 194, 16,  137, 11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,
    53,  62,  204, 231, 191, 247, 151, 3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,
    170, 198, 79,  184, 56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,
    100, 113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246, 28,  70,
    97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249, 206, 186, 197, 234, 38,
    44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129, 77,  82,  106, 220, 55,  200, 108, 193,
    171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120, 136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254,
    59,  0,   29,  57,  242, 239, 183, 14,  102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,
    80,  180, 143, 237, 31,  26,  219, 153, 141, 51,  159, 17,  131, 20};

// With 256 entries and 256 possible byte values, the absence of a duplicate already proves that
// every value occurs. A mistyped entry that repeats another value stops the build; two swapped
// entries would still pass.
constexpr bool IsPermutation(const uint8_t* t) {
  bool seen[256] = {};
  for (int i = 0; i < 256; ++i) {
    if (seen[t[i]]) return false;
    seen[t[i]] = true;
  }
  return true;
}
static_assert(IsPermutation(kMD2S));
}  // namespace

THashMD2::THashMD2() : TBlockHash(16, 16, -1), FChain(16, 0), FCheckBytes(16, 0) { Restart(); }

// The checksum is carried from block to block just like the chain, so both must be zero before a
// new message or the digest would depend on the previous one.
void THashMD2::Restart() {
  std::fill(FChain.begin(), FChain.end(), uint8_t(0));
  std::fill(FCheckBytes.begin(), FCheckBytes.end(), uint8_t(0));
  TBlockHash::Restart();
}

// Mixes one 16-byte block into the chain and then updates the running checksum from the same
// block. The two results do not feed each other here; the checksum reaches the digest only as the
// extra block that PadFinal appends.
void THashMD2::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  const uint8_t* B = AData + AIndex;
  // Three 16-byte parts: the old chain, the block, and the XOR of both.
  uint8_t W[48];
  for (int i = 0; i < 16; ++i) {
    W[i] = FChain[i];
    W[16 + i] = B[i];
    W[32 + i] = FChain[i] ^ B[i];
  }
  uint32_t t = 0;
  for (uint32_t j = 0; j < 18; ++j) {
    // Each byte's new value selects the table entry for the next byte, so the order is fixed. With
    // chain and block all zero, W[0] becomes kMD2S[0] = 41 and W[1] becomes kMD2S[41] = 66.
    for (int k = 0; k < 48; ++k) {
      W[k] ^= kMD2S[t];
      t = W[k];
    }
    // t runs on into the next round, shifted by the round number. The mask keeps it a valid table
    // index: 255 + 17 = 272 becomes 16.
    t = (t + j) & 0xFF;
  }
  // Only the first third survives as the new chain; the other 32 bytes are dropped.
  for (int i = 0; i < 16; ++i) FChain[i] = W[i];
  // The checksum XORs the table value into each byte; the block is read
  // before the checksum byte is written (the final block is the checksum).
  uint8_t L = FCheckBytes[15];
  // L chains the bytes: each new checksum byte enters the lookup of the next, and the last byte of
  // the previous block starts the run.
  for (int i = 0; i < 16; ++i) {
    FCheckBytes[i] ^= kMD2S[B[i] ^ L];
    L = FCheckBytes[i];
  }
  Wipe(W, sizeof W);
}

// Padding is always added, n bytes of value n: 13 buffered bytes get three bytes of 3, and an
// empty buffer gets a full block of sixteen 16s. This must come before the checksum is read,
// because the padded block counts towards it.
void THashMD2::PadFinal() {
  const int32_t n = 16 - FBlockBuffer.FFill;
  uint8_t pad[16];
  std::fill(pad, pad + 16, static_cast<uint8_t>(n));
  AddBytes(pad, static_cast<size_t>(n));
  // The buffer is empty now, so the checksum goes straight to CompressBlock.
  const THashBytes check = FCheckBytes;
  AddBytes(check.data(), check.size());
}

// The chain is kept as bytes, so no byte order conversion is needed.
THashBytes THashMD2::StateDigest() { return FChain; }

// ---------------------------------------------------------------------------
// MD4
// ---------------------------------------------------------------------------

THashMD4::THashMD4() : THashMDBase(4, 16) {}

// Runs three rounds of 16 steps over the block and adds the result to the chain.
void THashMD4::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  uint32_t X[16];
  // Both branches give the same little-endian words. The copy also spares the code any demand on
  // the alignment of AData.
  if (LittleEndianMachine) std::memcpy(X, AData + AIndex, 64);
  else for (int i = 0; i < 16; ++i) X[i] = LoadLE32(AData + AIndex + 4 * i);
  uint32_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3];

// F takes the bit of y where x is 1 and the bit of z where x is 0; G is the majority of the three
// bits; H is their parity.
#define MD4_F(x, y, z) (((x) & (y)) | (~(x) & (z)))
#define MD4_G(x, y, z) (((x) & (y)) | ((x) & (z)) | ((y) & (z)))
#define MD4_H(x, y, z) ((x) ^ (y) ^ (z))
// Each step changes only its first argument. The calls rotate the argument order instead of moving
// values between variables, and after every four steps the names are back in place.
#define MD4_R1(a, b, c, d, k, s) a = rotl(a + MD4_F(b, c, d) + X[k], s)
#define MD4_R2(a, b, c, d, k, s) a = rotl(a + MD4_G(b, c, d) + X[k] + 0x5A827999u, s)
#define MD4_R3(a, b, c, d, k, s) a = rotl(a + MD4_H(b, c, d) + X[k] + 0x6ED9EBA1u, s)
  MD4_R1(a, b, c, d, 0, 3);  MD4_R1(d, a, b, c, 1, 7);  MD4_R1(c, d, a, b, 2, 11);  MD4_R1(b, c, d, a, 3, 19);
  MD4_R1(a, b, c, d, 4, 3);  MD4_R1(d, a, b, c, 5, 7);  MD4_R1(c, d, a, b, 6, 11);  MD4_R1(b, c, d, a, 7, 19);
  MD4_R1(a, b, c, d, 8, 3);  MD4_R1(d, a, b, c, 9, 7);  MD4_R1(c, d, a, b, 10, 11); MD4_R1(b, c, d, a, 11, 19);
  MD4_R1(a, b, c, d, 12, 3); MD4_R1(d, a, b, c, 13, 7); MD4_R1(c, d, a, b, 14, 11); MD4_R1(b, c, d, a, 15, 19);

  MD4_R2(a, b, c, d, 0, 3);  MD4_R2(d, a, b, c, 4, 5);  MD4_R2(c, d, a, b, 8, 9);   MD4_R2(b, c, d, a, 12, 13);
  MD4_R2(a, b, c, d, 1, 3);  MD4_R2(d, a, b, c, 5, 5);  MD4_R2(c, d, a, b, 9, 9);   MD4_R2(b, c, d, a, 13, 13);
  MD4_R2(a, b, c, d, 2, 3);  MD4_R2(d, a, b, c, 6, 5);  MD4_R2(c, d, a, b, 10, 9);  MD4_R2(b, c, d, a, 14, 13);
  MD4_R2(a, b, c, d, 3, 3);  MD4_R2(d, a, b, c, 7, 5);  MD4_R2(c, d, a, b, 11, 9);  MD4_R2(b, c, d, a, 15, 13);

  // The word order of this round is the step number with its four bits reversed: step 1 reads word
  // 8, step 3 reads word 12.
  MD4_R3(a, b, c, d, 0, 3);  MD4_R3(d, a, b, c, 8, 9);  MD4_R3(c, d, a, b, 4, 11);  MD4_R3(b, c, d, a, 12, 15);
  MD4_R3(a, b, c, d, 2, 3);  MD4_R3(d, a, b, c, 10, 9); MD4_R3(c, d, a, b, 6, 11);  MD4_R3(b, c, d, a, 14, 15);
  MD4_R3(a, b, c, d, 1, 3);  MD4_R3(d, a, b, c, 9, 9);  MD4_R3(c, d, a, b, 5, 11);  MD4_R3(b, c, d, a, 13, 15);
  MD4_R3(a, b, c, d, 3, 3);  MD4_R3(d, a, b, c, 11, 9); MD4_R3(c, d, a, b, 7, 11);  MD4_R3(b, c, d, a, 15, 15);
#undef MD4_F
#undef MD4_G
#undef MD4_H
#undef MD4_R1
#undef MD4_R2
#undef MD4_R3

  // Adding the old chain keeps the block function from being undone by running the steps
  // backwards.
  FChain[0] += a;
  FChain[1] += b;
  FChain[2] += c;
  FChain[3] += d;
  Wipe(X, sizeof X);
}

// ---------------------------------------------------------------------------
// MD5
// ---------------------------------------------------------------------------

THashMD5::THashMD5() : THashMDBase(4, 16) {}

// Has the same frame as the MD4 version, with four rounds and a separate constant for each of the
// 64 steps.
void THashMD5::CompressBlock(const uint8_t* AData, int32_t, size_t AIndex) {
  uint32_t X[16];
  if (LittleEndianMachine) std::memcpy(X, AData + AIndex, 64);
  else for (int i = 0; i < 16; ++i) X[i] = LoadLE32(AData + AIndex + 4 * i);
  uint32_t a = FChain[0], b = FChain[1], c = FChain[2], d = FChain[3];

// Selects y or z by x like MD4_F, with one operation fewer: x = 1, y = 1, z = 0 gives 0 ^ (1 & 1)
// = 1.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// The two terms have no bit in common, so "+" is their union; the part without
// x can be added before x is known.
#define MD5_G(x, y, z) (((x) & (z)) + ((y) & ~(z)))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Unlike in MD4, b is added after the rotation, so every step also depends directly on the result
// of the step before it.
#define MD5_STEP(f, a, b, c, d, k, t, s) a = b + rotl(a + f(b, c, d) + X[k] + t, s)
  MD5_STEP(MD5_F, a, b, c, d, 0, 0xD76AA478u, 7);   MD5_STEP(MD5_F, d, a, b, c, 1, 0xE8C7B756u, 12);
  MD5_STEP(MD5_F, c, d, a, b, 2, 0x242070DBu, 17);  MD5_STEP(MD5_F, b, c, d, a, 3, 0xC1BDCEEEu, 22);
  MD5_STEP(MD5_F, a, b, c, d, 4, 0xF57C0FAFu, 7);   MD5_STEP(MD5_F, d, a, b, c, 5, 0x4787C62Au, 12);
  MD5_STEP(MD5_F, c, d, a, b, 6, 0xA8304613u, 17);  MD5_STEP(MD5_F, b, c, d, a, 7, 0xFD469501u, 22);
  MD5_STEP(MD5_F, a, b, c, d, 8, 0x698098D8u, 7);   MD5_STEP(MD5_F, d, a, b, c, 9, 0x8B44F7AFu, 12);
  MD5_STEP(MD5_F, c, d, a, b, 10, 0xFFFF5BB1u, 17); MD5_STEP(MD5_F, b, c, d, a, 11, 0x895CD7BEu, 22);
  MD5_STEP(MD5_F, a, b, c, d, 12, 0x6B901122u, 7);  MD5_STEP(MD5_F, d, a, b, c, 13, 0xFD987193u, 12);
  MD5_STEP(MD5_F, c, d, a, b, 14, 0xA679438Eu, 17); MD5_STEP(MD5_F, b, c, d, a, 15, 0x49B40821u, 22);

  // Here step i of the round reads word (5i + 1) mod 16: 1, 6, 11, 0 and so on.
  MD5_STEP(MD5_G, a, b, c, d, 1, 0xF61E2562u, 5);   MD5_STEP(MD5_G, d, a, b, c, 6, 0xC040B340u, 9);
  MD5_STEP(MD5_G, c, d, a, b, 11, 0x265E5A51u, 14); MD5_STEP(MD5_G, b, c, d, a, 0, 0xE9B6C7AAu, 20);
  MD5_STEP(MD5_G, a, b, c, d, 5, 0xD62F105Du, 5);   MD5_STEP(MD5_G, d, a, b, c, 10, 0x02441453u, 9);
  MD5_STEP(MD5_G, c, d, a, b, 15, 0xD8A1E681u, 14); MD5_STEP(MD5_G, b, c, d, a, 4, 0xE7D3FBC8u, 20);
  MD5_STEP(MD5_G, a, b, c, d, 9, 0x21E1CDE6u, 5);   MD5_STEP(MD5_G, d, a, b, c, 14, 0xC33707D6u, 9);
  MD5_STEP(MD5_G, c, d, a, b, 3, 0xF4D50D87u, 14);  MD5_STEP(MD5_G, b, c, d, a, 8, 0x455A14EDu, 20);
  MD5_STEP(MD5_G, a, b, c, d, 13, 0xA9E3E905u, 5);  MD5_STEP(MD5_G, d, a, b, c, 2, 0xFCEFA3F8u, 9);
  MD5_STEP(MD5_G, c, d, a, b, 7, 0x676F02D9u, 14);  MD5_STEP(MD5_G, b, c, d, a, 12, 0x8D2A4C8Au, 20);

  // The word index is (3i + 5) mod 16, giving 5, 8, 11, 14, 1.
  MD5_STEP(MD5_H, a, b, c, d, 5, 0xFFFA3942u, 4);   MD5_STEP(MD5_H, d, a, b, c, 8, 0x8771F681u, 11);
  MD5_STEP(MD5_H, c, d, a, b, 11, 0x6D9D6122u, 16); MD5_STEP(MD5_H, b, c, d, a, 14, 0xFDE5380Cu, 23);
  MD5_STEP(MD5_H, a, b, c, d, 1, 0xA4BEEA44u, 4);   MD5_STEP(MD5_H, d, a, b, c, 4, 0x4BDECFA9u, 11);
  MD5_STEP(MD5_H, c, d, a, b, 7, 0xF6BB4B60u, 16);  MD5_STEP(MD5_H, b, c, d, a, 10, 0xBEBFBC70u, 23);
  MD5_STEP(MD5_H, a, b, c, d, 13, 0x289B7EC6u, 4);  MD5_STEP(MD5_H, d, a, b, c, 0, 0xEAA127FAu, 11);
  MD5_STEP(MD5_H, c, d, a, b, 3, 0xD4EF3085u, 16);  MD5_STEP(MD5_H, b, c, d, a, 6, 0x04881D05u, 23);
  MD5_STEP(MD5_H, a, b, c, d, 9, 0xD9D4D039u, 4);   MD5_STEP(MD5_H, d, a, b, c, 12, 0xE6DB99E5u, 11);
  MD5_STEP(MD5_H, c, d, a, b, 15, 0x1FA27CF8u, 16); MD5_STEP(MD5_H, b, c, d, a, 2, 0xC4AC5665u, 23);

  // The word index is 7i mod 16, giving 0, 7, 14, 5.
  MD5_STEP(MD5_I, a, b, c, d, 0, 0xF4292244u, 6);   MD5_STEP(MD5_I, d, a, b, c, 7, 0x432AFF97u, 10);
  MD5_STEP(MD5_I, c, d, a, b, 14, 0xAB9423A7u, 15); MD5_STEP(MD5_I, b, c, d, a, 5, 0xFC93A039u, 21);
  MD5_STEP(MD5_I, a, b, c, d, 12, 0x655B59C3u, 6);  MD5_STEP(MD5_I, d, a, b, c, 3, 0x8F0CCC92u, 10);
  MD5_STEP(MD5_I, c, d, a, b, 10, 0xFFEFF47Du, 15); MD5_STEP(MD5_I, b, c, d, a, 1, 0x85845DD1u, 21);
  MD5_STEP(MD5_I, a, b, c, d, 8, 0x6FA87E4Fu, 6);   MD5_STEP(MD5_I, d, a, b, c, 15, 0xFE2CE6E0u, 10);
  MD5_STEP(MD5_I, c, d, a, b, 6, 0xA3014314u, 15);  MD5_STEP(MD5_I, b, c, d, a, 13, 0x4E0811A1u, 21);
  MD5_STEP(MD5_I, a, b, c, d, 4, 0xF7537E82u, 6);   MD5_STEP(MD5_I, d, a, b, c, 11, 0xBD3AF235u, 10);
  MD5_STEP(MD5_I, c, d, a, b, 2, 0x2AD7D2BBu, 15);  MD5_STEP(MD5_I, b, c, d, a, 9, 0xEB86D391u, 21);
#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I
#undef MD5_STEP

  FChain[0] += a;
  FChain[1] += b;
  FChain[2] += c;
  FChain[3] += d;
  Wipe(X, sizeof X);
}
