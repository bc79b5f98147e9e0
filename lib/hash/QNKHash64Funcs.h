// Hash and checksum classes: one frame (result object, block buffering,
// stream feeding, final protocol) and one class per algorithm.
//
// A hash object is used by one thread at a time; the constant tables are
// compile-time constants, so separate objects may hash on separate threads.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

using THashBytes = std::vector<uint8_t>;
using THashLibUInt32Array = std::vector<uint32_t>;
using THashLibUInt64Array = std::vector<uint64_t>;
using THashLibStringArray = std::vector<std::string>;
using THashLibCharArray = std::vector<char>;
using THashLibMatrixUInt32Array = std::vector<THashLibUInt32Array>;

// Text encodings for HashText / TextToBytes / BytesToText. hteNone stands
// for an absent encoding: it gives no bytes (the empty message).
enum THashTextEncoding { hteNone, hteUTF8, hteUTF16LE, hteUTF16BE };

// True on a machine that stores the least significant byte of a word first.
inline constexpr bool LittleEndianMachine = std::endian::native == std::endian::little;

// ---------------------------------------------------------------------------
// Result object
// ---------------------------------------------------------------------------

class IDigestResult {
 public:
  virtual ~IDigestResult() = default;
  virtual const THashBytes& DigestAsBytes() const = 0;
  // The digest read as an integer, most significant byte first, when it has
  // exactly that many bytes; 0 otherwise.
  virtual uint8_t DigestAsUInt8() const = 0;
  virtual uint16_t DigestAsUInt16() const = 0;
  virtual uint32_t DigestAsUInt32() const = 0;
  virtual int32_t DigestAsInt32() const = 0;
  virtual uint64_t DigestAsUInt64() const = 0;
  virtual std::string HexText(bool AGroup) const = 0;
  virtual std::string HexText() const = 0;
  virtual bool SameDigest(const std::shared_ptr<IDigestResult>& AOther) const = 0;
  virtual int64_t GetHashCode() const = 0;
};
using IDigestResultPtr = std::shared_ptr<IDigestResult>;

class THashResult : public IDigestResult {
 public:
  explicit THashResult(THashBytes AHash);
  explicit THashResult(uint8_t AHash);
  explicit THashResult(uint16_t AHash);
  explicit THashResult(uint32_t AHash);
  explicit THashResult(uint64_t AHash);

  const THashBytes& DigestAsBytes() const override { return FDigest; }
  uint8_t DigestAsUInt8() const override;
  uint16_t DigestAsUInt16() const override;
  uint32_t DigestAsUInt32() const override;
  int32_t DigestAsInt32() const override;
  uint64_t DigestAsUInt64() const override;
  std::string HexText(bool AGroup) const override;
  std::string HexText() const override;
  bool SameDigest(const IDigestResultPtr& AOther) const override;
  int64_t GetHashCode() const override;

 private:
  uint64_t ReadBigEndian(size_t ACount) const;
  THashBytes FDigest;
};

// ---------------------------------------------------------------------------
// Module functions
// ---------------------------------------------------------------------------

// Each byte as two upper-case hexadecimal digits, bytes separated by "-".
// The ranged form is clamped to the array.
std::string BytesToDashedHex(const THashBytes& AData);
std::string BytesToDashedHex(const THashBytes& AData, int32_t AIndex, int32_t ACount);
// The pieces between the separators, empty pieces kept; "" gives no piece.
THashLibStringArray SplitAtChar(const std::string& AText, char ASeparator);
// The bytes of a UTF-8 text in AEncoding; malformed UTF-8 sequences become
// U+FFFD. Empty for hteNone.
THashBytes TextToBytes(const std::string& AText, THashTextEncoding AEncoding);
// The UTF-8 text of bytes in AEncoding; malformed sequences become U+FFFD.
std::string BytesToText(const THashBytes& AData, THashTextEncoding AEncoding);
// True when AText is well-formed UTF-8 (no overlongs, surrogates or code
// points above U+10FFFF).
bool IsWellFormedUTF8(const char* AText, size_t ALength);
// AText with every malformed UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUTF8(const std::string& AText);

// Byte-order copies: ALength bytes from ASource + ASourceIndex to
// ADest + ADestIndex. The swapped forms reverse the bytes inside every
// group of 4 (8) bytes counted from the start of the copy; a trailing
// partial group is reversed within itself.
void CopySwapped32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength);
void CopySwapped64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength);
void CopyBigEndian32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength);
void CopyBigEndian64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength);
void CopyLittleEndian32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength);
void CopyLittleEndian64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength);

// ---------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------

#define VX_HASH_NAME(T) \
  std::string AlgorithmName() const override { return #T; }

class THashBase {
 public:
  THashBase(int32_t AHashSize, int32_t ABlockSize);
  virtual ~THashBase() = default;
  THashBase(const THashBase&) = delete;
  THashBase& operator=(const THashBase&) = delete;

  virtual int32_t BlockLength() const { return FBlockLength; }
  virtual void SetBlockLength(int32_t AValue) { FBlockLength = AValue; }
  virtual int32_t DigestLength() const { return FDigestLength; }
  virtual void SetDigestLength(int32_t AValue) { FDigestLength = AValue; }
  virtual std::string AlgorithmName() const { return "THashBase"; }

  // One-call compute operations: Restart, feed, Conclude.
  virtual IDigestResultPtr HashText(const std::string& AText, THashTextEncoding AEncoding);
  virtual IDigestResultPtr HashBytes(const THashBytes& AData);
  IDigestResultPtr HashBytes(const uint8_t* AData, size_t ALength);
  // ALength < 0: up to the end of the stream. A null stream is the empty message.
  IDigestResultPtr HashStream(std::istream* AStream, int64_t ALength);

  void AddStream(std::istream* AStream, int64_t ALength);
  void AddBytes(const THashBytes& AData);
  // Feeds ALength bytes from AData[AIndex]; the range is clamped to the array.
  void AddBytes(const THashBytes& AData, int32_t AIndex, int32_t ALength);
  virtual void AddBytes(const uint8_t* AData, size_t ALength) = 0;
  virtual void Restart() = 0;
  virtual IDigestResultPtr Conclude() = 0;

 protected:
  int32_t FStreamChunk;
  int32_t FBlockLength;
  int32_t FDigestLength;
};

struct THashBuffer {
  THashBytes FBytes;
  int32_t FFill = 0;

  void Restart();
  // Copies up to the free room of the buffer from AData[AIndex], advancing
  // AIndex, shrinking ALength and counting AProcessedBytes. True when the
  // buffer is now full.
  bool Fill(const uint8_t* AData, size_t ADataLength, size_t& AIndex, size_t& ALength,
            uint64_t& AProcessedBytes);
  // Marks the buffer empty and hands out its bytes (not copied).
  THashBytes& TakeBytes();
};

class TBlockHash : public THashBase {
 public:
  TBlockHash(int32_t AHashSize, int32_t ABlockSize, int32_t ABufferSize = -1);
  VX_HASH_NAME(TBlockHash)
  using THashBase::AddBytes;
  void AddBytes(const uint8_t* AData, size_t ALength) override;
  void Restart() override;
  IDigestResultPtr Conclude() override;

  // Inspection: message bytes taken in so far, bytes waiting in the buffer.
  uint64_t MessageBytes() const { return FMessageBytes; }
  int32_t BufferFill() const { return FBlockBuffer.FFill; }

 protected:
  virtual void PadFinal() = 0;
  // Compresses the block of ADataLength bytes (always the block size) that
  // starts at AData[AIndex].
  virtual void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) = 0;
  virtual THashBytes StateDigest() = 0;

  THashBuffer FBlockBuffer;
  uint64_t FMessageBytes = 0;
};

// ---------------------------------------------------------------------------
// Checksums
// ---------------------------------------------------------------------------

class THashAdler32 : public THashBase {
 public:
  THashAdler32();
  VX_HASH_NAME(THashAdler32)
  using THashBase::AddBytes;
  void AddBytes(const uint8_t* AData, size_t ALength) override;
  void Restart() override;
  IDigestResultPtr Conclude() override;

 private:
  uint32_t FSumA = 1;
  uint32_t FSumB = 0;
};

// The low AWidth bits of AValue in reverse order; higher bits dropped.
uint64_t ReflectBits(uint64_t AValue, int32_t AWidth);

// 32-bit CRCs fold long runs with carry-less multiplication (PCLMULQDQ) when
// the CPU has it (checked once at run time), with the tables otherwise.
// Clearing the switch forces the tables, so that both can be checked on the
// same data.
bool HashClmulAvailable();
void SetHashClmulAllowed(bool AAllowed);
bool HashClmulInUse();
// Runs shorter than this take the tables alone.
constexpr size_t kClmulMinLength = 256;
// The folding constants of a 32-bit polynomial (without its x^32 term) for
// FoldCrc32Clmul.
void MakeClmulCrc32Keys(uint32_t APoly, bool AReflected, uint64_t AKeys[4]);
// Folds the longest prefix of AData that is a multiple of 16 bytes (at least
// 64; nothing and 0 for shorter data) with ARegister as the CRC register at
// the start. AFolded receives 16 bytes whose CRC from register 0 equals the
// register after the prefix. Returns the prefix length.
size_t FoldCrc32Clmul(const uint8_t* AData, size_t ALength, uint32_t ARegister, bool AReflected,
                      const uint64_t AKeys[4], uint8_t AFolded[16]);

// A CRC of 3 to 64 bits in the Rocksoft model. Another width makes an
// object that takes any bytes and gives an empty digest.
class THashCRC : public THashBase {
 public:
  THashCRC(int32_t AWidth, uint64_t APolynomial, uint64_t AInitial, bool AReflectIn, bool AReflectOut,
           uint64_t AOutputXor, uint64_t ACheckValue, bool AReverseResultBytes);
  VX_HASH_NAME(THashCRC)
  using THashBase::AddBytes;
  void AddBytes(const uint8_t* AData, size_t ALength) override;
  void Restart() override;
  IDigestResultPtr Conclude() override;

  int32_t Width() const { return FWidth; }
  uint64_t Polynomial() const { return FPolynomial; }
  uint64_t InitValue() const { return FInitValue; }
  uint64_t FinalXor() const { return FFinalXor; }
  bool ReflectInput() const { return FReflectInput; }
  bool ReflectOutput() const { return FReflectOutput; }
  // A change of the width, polynomial, initial value or input reflection
  // starts the CRC afresh with the new parameters at the next bytes fed (or
  // at the next Conclude), whatever was fed before.
  void SetWidth(int32_t AValue);
  void SetPolynomial(uint64_t AValue) { FPolynomial = AValue; FTableReady = FStarted = false; }
  void SetInitValue(uint64_t AValue) { FInitValue = AValue; FStarted = false; }
  void SetFinalXor(uint64_t AValue) { FFinalXor = AValue; }
  void SetReflectInput(bool AValue) { FReflectInput = AValue; FTableReady = FStarted = false; }
  void SetReflectOutput(bool AValue) { FReflectOutput = AValue; }
  void SetCatalogueCheck(uint64_t AValue) { FCatalogueCheck = AValue; }

 private:
  bool ValidWidth() const { return FWidth >= 3 && FWidth <= 64; }
  void GenerateTable();
  // The register after ALength bytes from register reg, through the tables.
  uint64_t TableStep(uint64_t reg, const uint8_t* AData, size_t ALength) const;

  int32_t FWidth = 0;
  uint64_t FPolynomial = 0, FInitValue = 0, FFinalXor = 0, FCatalogueCheck = 0;
  uint64_t FMask = 0, FHighBit = 0, FRegister = 0;
  bool FReflectInput = false, FReflectOutput = false, FTableReady = false, FReverseDigest = false;
  // The register was started (by Restart) with the parameters as they are.
  bool FStarted = false;
  // The tables of this width, polynomial and reflection (widths from 8 on),
  // built once per process and shared by every object that uses them.
  std::shared_ptr<const struct TCRCTables> FTables;
};

class THashCRC32_BZIP2_REVERSED : public THashCRC {
 public:
  THashCRC32_BZIP2_REVERSED();
  VX_HASH_NAME(THashCRC32_BZIP2_REVERSED)
};

class THashCRC32Fast : public THashBase {
 public:
  THashCRC32Fast();
  VX_HASH_NAME(THashCRC32Fast)
  using THashBase::AddBytes;
  void Restart() override;
  IDigestResultPtr Conclude() override;

 protected:
  uint32_t FRunningCRC = 0;
};

class THashCRC32_PKZIP : public THashCRC32Fast {
 public:
  THashCRC32_PKZIP() = default;
  VX_HASH_NAME(THashCRC32_PKZIP)
  using THashBase::AddBytes;
  void AddBytes(const uint8_t* AData, size_t ALength) override;

 private:
  static uint32_t TableStep(uint32_t crc, const uint8_t* AData, size_t ALength);
};

class THashCRC32_PKZIP_REVERSED : public THashCRC32_PKZIP {
 public:
  THashCRC32_PKZIP_REVERSED() = default;
  VX_HASH_NAME(THashCRC32_PKZIP_REVERSED)
  IDigestResultPtr Conclude() override;
};

// ---------------------------------------------------------------------------
// GOST R 34.11-94 (test parameter set) and Whirlpool
// ---------------------------------------------------------------------------

class THashGost : public TBlockHash {
 public:
  THashGost();
  VX_HASH_NAME(THashGost)
  void Restart() override;

 protected:
  void PadFinal() override;
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
  THashBytes StateDigest() override;

 private:
  void Step(const uint32_t* AM);
  THashLibUInt32Array FSum;
  THashLibUInt32Array FChain;
};

class THashWhirlPool : public TBlockHash {
 public:
  THashWhirlPool();
  VX_HASH_NAME(THashWhirlPool)
  void Restart() override;

 protected:
  void PadFinal() override;
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
  THashBytes StateDigest() override;

 private:
  THashLibUInt64Array FChain;
};

// ---------------------------------------------------------------------------
// MD family and RIPEMD family
// ---------------------------------------------------------------------------

// 64-byte blocks, padding ending in a little-endian bit count, little-endian
// digest of the state words.
class THashMDBase : public TBlockHash {
 public:
  THashMDBase(int32_t AStateLength, int32_t AHashSize);
  VX_HASH_NAME(THashMDBase)
  void Restart() override;

 protected:
  void PadFinal() override;
  THashBytes StateDigest() override;
  THashLibUInt32Array FChain;
};

class THashMD2 : public TBlockHash {
 public:
  THashMD2();
  VX_HASH_NAME(THashMD2)
  void Restart() override;

 protected:
  void PadFinal() override;
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
  THashBytes StateDigest() override;

 private:
  THashBytes FChain;
  THashBytes FCheckBytes;
};

class THashMD4 : public THashMDBase {
 public:
  THashMD4();
  VX_HASH_NAME(THashMD4)
 protected:
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
};

class THashMD5 : public THashMDBase {
 public:
  THashMD5();
  VX_HASH_NAME(THashMD5)
 protected:
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
};

class THashRIPEMD : public THashMDBase {
 public:
  THashRIPEMD();
  VX_HASH_NAME(THashRIPEMD)
 protected:
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
};

class THashRIPEMD128 : public THashMDBase {
 public:
  THashRIPEMD128();
  VX_HASH_NAME(THashRIPEMD128)
 protected:
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
};

class THashRIPEMD160 : public THashMDBase {
 public:
  THashRIPEMD160();
  VX_HASH_NAME(THashRIPEMD160)
  void Restart() override;
 protected:
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
};

class THashRIPEMD256 : public THashMDBase {
 public:
  THashRIPEMD256();
  VX_HASH_NAME(THashRIPEMD256)
  void Restart() override;
 protected:
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
};

class THashRIPEMD320 : public THashMDBase {
 public:
  THashRIPEMD320();
  VX_HASH_NAME(THashRIPEMD320)
  void Restart() override;
 protected:
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
};

// ---------------------------------------------------------------------------
// SHA-0, SHA-1, SHA-2, SHA-3
// ---------------------------------------------------------------------------

// SHA-1 and SHA-256 run on the CPU's SHA instructions when it has them (checked
// once at run time), on portable code otherwise. Clearing the switch forces the
// portable code, so that both can be checked on the same vectors.
bool HashShaExtensionsAvailable();
void SetHashShaExtensionsAllowed(bool AAllowed);
bool HashShaExtensionsInUse();

class THashSHA0 : public TBlockHash {
 public:
  THashSHA0();
  VX_HASH_NAME(THashSHA0)
  void Restart() override;

 protected:
  void PadFinal() override;
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
  THashBytes StateDigest() override;
  // Fills words 16 to 79 of the message schedule from words 0 to 15.
  virtual void ExpandWords(uint32_t* AWords);

  THashLibUInt32Array FChain;
};

// SHA-1 differs from SHA-0 only in the rotation of the schedule words. Its
// compression computes each schedule word right before the step that uses
// it (a ring of 16 words), which is much faster than expanding all 80 first.
class THashSHA1 : public THashSHA0 {
 public:
  THashSHA1() = default;
  VX_HASH_NAME(THashSHA1)
 protected:
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
  void ExpandWords(uint32_t* AWords) override;
};

class THashSHA2_256Base : public TBlockHash {
 public:
  explicit THashSHA2_256Base(int32_t AHashSize);
  VX_HASH_NAME(THashSHA2_256Base)

 protected:
  void PadFinal() override;
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
  THashBytes StateDigest() override;
  THashLibUInt32Array FChain;
};

class THashSHA2_224 : public THashSHA2_256Base {
 public:
  THashSHA2_224() : THashSHA2_256Base(28) { Restart(); }
  VX_HASH_NAME(THashSHA2_224)
  void Restart() override;
};

class THashSHA2_256 : public THashSHA2_256Base {
 public:
  THashSHA2_256() : THashSHA2_256Base(32) { Restart(); }
  VX_HASH_NAME(THashSHA2_256)
  void Restart() override;
};

class THashSHA2_512Base : public TBlockHash {
 public:
  explicit THashSHA2_512Base(int32_t AHashSize);
  VX_HASH_NAME(THashSHA2_512Base)

 protected:
  void PadFinal() override;
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
  THashBytes StateDigest() override;
  THashLibUInt64Array FChain;
};

class THashSHA2_384 : public THashSHA2_512Base {
 public:
  THashSHA2_384() : THashSHA2_512Base(48) { Restart(); }
  VX_HASH_NAME(THashSHA2_384)
  void Restart() override;
};

class THashSHA2_512 : public THashSHA2_512Base {
 public:
  THashSHA2_512() : THashSHA2_512Base(64) { Restart(); }
  VX_HASH_NAME(THashSHA2_512)
  void Restart() override;
};

class THashSHA3 : public TBlockHash {
 public:
  // AHashSize 1 to 99 bytes; the rate is 200 - 2 * AHashSize.
  explicit THashSHA3(uint8_t AHashSize);
  VX_HASH_NAME(THashSHA3)
  void Restart() override;

 protected:
  void PadFinal() override;
  void CompressBlock(const uint8_t* AData, int32_t ADataLength, size_t AIndex) override;
  THashBytes StateDigest() override;

  THashLibUInt64Array FChain;
  int32_t FDigestSize;
  int32_t FRate;
  uint8_t FDomainByte = 0;
};

class THashSHA3_224 : public THashSHA3 {
 public:
  THashSHA3_224() : THashSHA3(28) { FDomainByte = 6; }
  VX_HASH_NAME(THashSHA3_224)
};
class THashSHA3_256 : public THashSHA3 {
 public:
  THashSHA3_256() : THashSHA3(32) { FDomainByte = 6; }
  VX_HASH_NAME(THashSHA3_256)
};
class THashSHA3_384 : public THashSHA3 {
 public:
  THashSHA3_384() : THashSHA3(48) { FDomainByte = 6; }
  VX_HASH_NAME(THashSHA3_384)
};
class THashSHA3_512 : public THashSHA3 {
 public:
  THashSHA3_512() : THashSHA3(64) { FDomainByte = 6; }
  VX_HASH_NAME(THashSHA3_512)
};

// The Keccak-f[1600] permutation on 25 lanes (lane i = x + 5y).
void KeccakF1600(uint64_t* AState);
