// The frame shared by every hash class: result object, module helpers,
// stream feeding and block buffering.
#include "QNKHash64Funcs.h"

#include "QNKBasic.h"

#include <algorithm>
#include <cstring>
#include <memory>

// ---------------------------------------------------------------------------
// UTF-8 helpers
// ---------------------------------------------------------------------------

namespace {

// Length of the well-formed UTF-8 sequence at AText[i], or 0 when the bytes
// there do not start one. Follows the table of well-formed byte sequences
// of the Unicode standard (no overlongs, no surrogates, at most U+10FFFF).
size_t WellFormedLength(const uint8_t* s, size_t i, size_t n) {
  const uint8_t b = s[i];
  if (b < 0x80) return 1;
  auto cont = [&](size_t k, uint8_t lo, uint8_t hi) {
    return i + k < n && s[i + k] >= lo && s[i + k] <= hi;
  };
  if (b >= 0xC2 && b <= 0xDF) return cont(1, 0x80, 0xBF) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    const uint8_t lo = b == 0xE0 ? 0xA0 : 0x80;
    const uint8_t hi = b == 0xED ? 0x9F : 0xBF;
    return cont(1, lo, hi) && cont(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    const uint8_t lo = b == 0xF0 ? 0x90 : 0x80;
    const uint8_t hi = b == 0xF4 ? 0x8F : 0xBF;
    return cont(1, lo, hi) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// Length of the maximal prefix of a well-formed sequence at s[i] (at least 1):
// the bytes one U+FFFD replaces.
size_t MaximalSubpart(const uint8_t* s, size_t i, size_t n) {
  const uint8_t b = s[i];
  uint8_t lo = 0x80, hi = 0xBF;
  size_t need;
  if (b >= 0xC2 && b <= 0xDF) need = 1;
  else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else
    return 1;
  size_t k = 1;
  if (i + k < n && s[i + k] >= lo && s[i + k] <= hi) {
    ++k;
    while (k <= need && i + k < n && s[i + k] >= 0x80 && s[i + k] <= 0xBF) ++k;
  }
  return k;
}


uint32_t DecodeWellFormed(const uint8_t* s, size_t len) {
  switch (len) {
    case 1: return s[0];
    case 2: return (uint32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    case 3: return (uint32_t(s[0] & 0x0F) << 12) | (uint32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    default:
      return (uint32_t(s[0] & 0x07) << 18) | (uint32_t(s[1] & 0x3F) << 12) | (uint32_t(s[2] & 0x3F) << 6) |
             (s[3] & 0x3F);
  }
}

// Decodes UTF-8 into code points, replacing malformed sequences by U+FFFD.
template <typename F>
void ForEachCodePoint(const std::string& AText, F f) {
  const auto* s = reinterpret_cast<const uint8_t*>(AText.data());
  const size_t n = AText.size();
  size_t i = 0;
  while (i < n) {
    const size_t len = WellFormedLength(s, i, n);
    if (len) {
      f(DecodeWellFormed(s + i, len));
      i += len;
    } else {
      f(0xFFFDu);
      i += MaximalSubpart(s, i, n);
    }
  }
}

void AppendUTF16(THashBytes& out, uint32_t cp, bool bigEndian) {
  auto unit = [&](uint16_t u) {
    if (bigEndian) {
      out.push_back(uint8_t(u >> 8));
      out.push_back(uint8_t(u));
    } else {
      out.push_back(uint8_t(u));
      out.push_back(uint8_t(u >> 8));
    }
  };
  if (cp >= 0x10000) {
    cp -= 0x10000;
    unit(uint16_t(0xD800 + (cp >> 10)));
    unit(uint16_t(0xDC00 + (cp & 0x3FF)));
  } else {
    unit(uint16_t(cp));
  }
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

bool IsWellFormedUTF8(const char* AText, size_t ALength) {
  const auto* s = reinterpret_cast<const uint8_t*>(AText);
  size_t i = 0;
  while (i < ALength) {
    // Runs of ASCII are the common case.
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const size_t len = WellFormedLength(s, i, ALength);
    if (!len) return false;
    i += len;
  }
  return true;
}

std::string SanitizeUTF8(const std::string& AText) {
  if (IsWellFormedUTF8(AText.data(), AText.size())) return AText;
  std::string out;
  out.reserve(AText.size() + 8);
  ForEachCodePoint(AText, [&](uint32_t cp) { AppendUTF8(out, cp); });
  return out;
}

THashBytes TextToBytes(const std::string& AText, THashTextEncoding AEncoding) {
  THashBytes out;
  switch (AEncoding) {
    case hteNone:
      break;
    case hteUTF8: {
      const std::string clean = SanitizeUTF8(AText);
      out.assign(clean.begin(), clean.end());
      break;
    }
    case hteUTF16LE:
    case hteUTF16BE:
      out.reserve(AText.size() * 2);
      ForEachCodePoint(AText, [&](uint32_t cp) { AppendUTF16(out, cp, AEncoding == hteUTF16BE); });
      break;
  }
  return out;
}

std::string BytesToText(const THashBytes& AData, THashTextEncoding AEncoding) {
  switch (AEncoding) {
    case hteNone:
      return std::string();
    case hteUTF8:
      return SanitizeUTF8(std::string(AData.begin(), AData.end()));
    case hteUTF16LE:
    case hteUTF16BE: {
      std::string out;
      const bool be = AEncoding == hteUTF16BE;
      const size_t units = AData.size() / 2;
      auto unit = [&](size_t k) -> uint32_t {
        return be ? (uint32_t(AData[2 * k]) << 8) | AData[2 * k + 1] : (uint32_t(AData[2 * k + 1]) << 8) | AData[2 * k];
      };
      for (size_t k = 0; k < units; ++k) {
        const uint32_t u = unit(k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
          const uint32_t v = unit(k + 1);
          if (v >= 0xDC00 && v <= 0xDFFF) {
            AppendUTF8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
            ++k;
            continue;
          }
        }
        AppendUTF8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFDu : u);
      }
      if (AData.size() % 2) AppendUTF8(out, 0xFFFDu);  // a dangling odd byte
      return out;
    }
  }
  return std::string();
}

std::string BytesToDashedHex(const THashBytes& AData) {
  return BytesToDashedHex(AData, 0, static_cast<int32_t>(std::min<size_t>(AData.size(), INT32_MAX)));
}

std::string BytesToDashedHex(const THashBytes& AData, int32_t AIndex, int32_t ACount) {
  std::string out;
  if (AIndex < 0 || ACount <= 0 || static_cast<size_t>(AIndex) >= AData.size()) return out;
  const size_t end = std::min(AData.size(), static_cast<size_t>(AIndex) + static_cast<size_t>(ACount));
  out.reserve((end - AIndex) * 3);
  for (size_t i = AIndex; i < end; ++i) {
    if (i != static_cast<size_t>(AIndex)) out += '-';
    out += kHexDigits[AData[i] >> 4];
    out += kHexDigits[AData[i] & 15];
  }
  return out;
}

THashLibStringArray SplitAtChar(const std::string& AText, char ASeparator) {
  THashLibStringArray out;
  if (AText.empty()) return out;
  size_t start = 0;
  for (;;) {
    const size_t p = AText.find(ASeparator, start);
    if (p == std::string::npos) {
      out.push_back(AText.substr(start));
      break;
    }
    out.push_back(AText.substr(start, p - start));
    start = p + 1;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Byte-order copies
// ---------------------------------------------------------------------------

namespace {
template <int W>
void CopySwapped(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength) {
  if (ALength <= 0) return;
  const auto* src = static_cast<const uint8_t*>(ASource) + ASourceIndex;
  auto* dst = static_cast<uint8_t*>(ADest) + ADestIndex;
  int32_t i = 0;
  for (; i + W <= ALength; i += W) {
    if constexpr (W == 4) {
      uint32_t v;
      std::memcpy(&v, src + i, 4);
      v = __builtin_bswap32(v);
      std::memcpy(dst + i, &v, 4);
    } else {
      uint64_t v;
      std::memcpy(&v, src + i, 8);
      v = __builtin_bswap64(v);
      std::memcpy(dst + i, &v, 8);
    }
  }
  const int32_t rest = ALength - i;
  for (int32_t k = 0; k < rest; ++k) dst[i + k] = src[i + rest - 1 - k];
}
void CopyPlain(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength) {
  if (ALength <= 0) return;
  std::memmove(static_cast<uint8_t*>(ADest) + ADestIndex, static_cast<const uint8_t*>(ASource) + ASourceIndex,
               static_cast<size_t>(ALength));
}
}  // namespace

void CopySwapped32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength) {
  CopySwapped<4>(ASource, ASourceIndex, ADest, ADestIndex, ALength);
}
void CopySwapped64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength) {
  CopySwapped<8>(ASource, ASourceIndex, ADest, ADestIndex, ALength);
}
void CopyBigEndian32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength) {
  if (LittleEndianMachine) CopySwapped32(ASource, ASourceIndex, ADest, ADestIndex, ALength);
  else CopyPlain(ASource, ASourceIndex, ADest, ADestIndex, ALength);
}
void CopyBigEndian64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength) {
  if (LittleEndianMachine) CopySwapped64(ASource, ASourceIndex, ADest, ADestIndex, ALength);
  else CopyPlain(ASource, ASourceIndex, ADest, ADestIndex, ALength);
}
void CopyLittleEndian32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength) {
  if (LittleEndianMachine) CopyPlain(ASource, ASourceIndex, ADest, ADestIndex, ALength);
  else CopySwapped32(ASource, ASourceIndex, ADest, ADestIndex, ALength);
}
void CopyLittleEndian64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ALength) {
  if (LittleEndianMachine) CopyPlain(ASource, ASourceIndex, ADest, ADestIndex, ALength);
  else CopySwapped64(ASource, ASourceIndex, ADest, ADestIndex, ALength);
}

// ---------------------------------------------------------------------------
// THashResult
// ---------------------------------------------------------------------------

THashResult::THashResult(THashBytes AHash) : FDigest(std::move(AHash)) {}
THashResult::THashResult(uint8_t AHash) : FDigest{AHash} {}
THashResult::THashResult(uint16_t AHash) : FDigest{uint8_t(AHash >> 8), uint8_t(AHash)} {}
THashResult::THashResult(uint32_t AHash)
    : FDigest{uint8_t(AHash >> 24), uint8_t(AHash >> 16), uint8_t(AHash >> 8), uint8_t(AHash)} {}
THashResult::THashResult(uint64_t AHash) : FDigest(8) {
  for (int i = 0; i < 8; ++i) FDigest[i] = uint8_t(AHash >> (56 - 8 * i));
}

uint64_t THashResult::ReadBigEndian(size_t ACount) const {
  if (FDigest.size() != ACount) return 0;
  uint64_t v = 0;
  for (size_t i = 0; i < ACount; ++i) v = (v << 8) | FDigest[i];
  return v;
}
uint8_t THashResult::DigestAsUInt8() const { return uint8_t(ReadBigEndian(1)); }
uint16_t THashResult::DigestAsUInt16() const { return uint16_t(ReadBigEndian(2)); }
uint32_t THashResult::DigestAsUInt32() const { return uint32_t(ReadBigEndian(4)); }
int32_t THashResult::DigestAsInt32() const { return static_cast<int32_t>(uint32_t(ReadBigEndian(4))); }
uint64_t THashResult::DigestAsUInt64() const { return ReadBigEndian(8); }

std::string THashResult::HexText() const {
  std::string out;
  out.reserve(FDigest.size() * 2);
  for (uint8_t b : FDigest) {
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 15];
  }
  return out;
}

std::string THashResult::HexText(bool AGroup) const {
  // One and two bytes read the same grouped or not.
  if (!AGroup || FDigest.size() <= 2) return HexText();
  const std::string plain = HexText();
  std::string out;
  out.reserve(plain.size() + plain.size() / 8);
  // Groups of four bytes; a trailing group of fewer bytes stays as its own group.
  for (size_t i = 0; i < plain.size(); i += 8) {
    if (i) out += '-';
    out += plain.substr(i, 8);
  }
  return out;
}

bool THashResult::SameDigest(const IDigestResultPtr& AOther) const {
  if (!AOther) return false;
  const THashBytes& a = FDigest;
  const THashBytes& b = AOther->DigestAsBytes();
  uint32_t d = static_cast<uint32_t>(a.size() ^ b.size());
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) d |= static_cast<uint32_t>(a[i] ^ b[i]);
  return d == 0;
}

int64_t THashResult::GetHashCode() const {
  // The digest read as UTF-8 text (malformed bytes become U+FFFD), that
  // text's bytes in Base64, upper-cased, folded by rotate-and-xor.
  const std::string text = SanitizeUTF8(std::string(FDigest.begin(), FDigest.end()));
  static constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  size_t i = 0;
  for (; i + 3 <= text.size(); i += 3) {
    const uint32_t v = (uint32_t(s[i]) << 16) | (uint32_t(s[i + 1]) << 8) | s[i + 2];
    b64 += kB64[v >> 18];
    b64 += kB64[(v >> 12) & 63];
    b64 += kB64[(v >> 6) & 63];
    b64 += kB64[v & 63];
  }
  if (text.size() - i == 1) {
    const uint32_t v = uint32_t(s[i]) << 16;
    b64 += kB64[v >> 18];
    b64 += kB64[(v >> 12) & 63];
    b64 += "==";
  } else if (text.size() - i == 2) {
    const uint32_t v = (uint32_t(s[i]) << 16) | (uint32_t(s[i + 1]) << 8);
    b64 += kB64[v >> 18];
    b64 += kB64[(v >> 12) & 63];
    b64 += kB64[(v >> 6) & 63];
    b64 += '=';
  }
  uint32_t h = 0;
  for (char c : b64) {
    const char u = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    h = std::rotl(h, 5) ^ static_cast<uint8_t>(u);
  }
  return static_cast<int64_t>(h);
}

// ---------------------------------------------------------------------------
// THashBase
// ---------------------------------------------------------------------------

// Streams are read 65,536 bytes at a time: the read buffer and the page-cache
// pages being copied stay in the CPU's second-level cache, so the hash reads
// its input from there.
THashBase::THashBase(int32_t AHashSize, int32_t ABlockSize)
    : FStreamChunk(65536), FBlockLength(ABlockSize), FDigestLength(AHashSize) {}

IDigestResultPtr THashBase::HashText(const std::string& AText, THashTextEncoding AEncoding) {
  // Well-formed UTF-8 is hashed in place: its UTF-8 bytes are its own bytes.
  if (AEncoding == hteUTF8 && IsWellFormedUTF8(AText.data(), AText.size()))
    return HashBytes(reinterpret_cast<const uint8_t*>(AText.data()), AText.size());
  const THashBytes bytes = TextToBytes(AText, AEncoding);
  return HashBytes(bytes);
}

IDigestResultPtr THashBase::HashBytes(const THashBytes& AData) { return HashBytes(AData.data(), AData.size()); }

IDigestResultPtr THashBase::HashBytes(const uint8_t* AData, size_t ALength) {
  Restart();
  if (ALength) AddBytes(AData, ALength);
  return Conclude();
}

IDigestResultPtr THashBase::HashStream(std::istream* AStream, int64_t ALength) {
  Restart();
  AddStream(AStream, ALength);
  return Conclude();
}

void THashBase::AddBytes(const THashBytes& AData) {
  if (!AData.empty()) AddBytes(AData.data(), AData.size());
}

void THashBase::AddBytes(const THashBytes& AData, int32_t AIndex, int32_t ALength) {
  if (AIndex < 0 || ALength <= 0 || static_cast<size_t>(AIndex) >= AData.size()) return;
  const size_t n = std::min(static_cast<size_t>(ALength), AData.size() - static_cast<size_t>(AIndex));
  AddBytes(AData.data() + AIndex, n);
}

namespace {
// Runs reads with the stream's exception mask lifted, so that the short read
// at the end of the data does not throw; restores the mask afterwards, which
// raises the stream's own exception when a read really failed and the
// caller asked for exceptions.
class TStreamReadGuard {
 public:
  explicit TStreamReadGuard(std::istream& s) : FStream(s), FMask(s.exceptions()) {
    FStream.exceptions(std::ios::goodbit);
  }
  ~TStreamReadGuard() noexcept(false) {
    Finish();
  }
  void Finish() {
    if (FDone) return;
    FDone = true;
    // A short read at the end leaves eof and fail set: the stream itself is
    // fine and its position stands at the end.
    if (!FStream.bad()) FStream.clear();
    if (std::uncaught_exceptions() == 0) FStream.exceptions(FMask);
  }

 private:
  std::istream& FStream;
  std::ios::iostate FMask;
  bool FDone = false;
};
}  // namespace

void THashBase::AddStream(std::istream* AStream, int64_t ALength) {
  if (!AStream || !AStream->good()) return;
  std::istream& s = *AStream;
  TStreamReadGuard guard(s);

  // Nothing to do when the position already stands at the end (streams that
  // cannot tell their size are simply read).
  const std::streampos pos = s.tellg();
  uint64_t remaining = UINT64_MAX;  // unknown
  if (pos != std::streampos(-1)) {
    s.seekg(0, std::ios::end);
    const std::streampos size = s.tellg();
    s.seekg(pos);
    if (!s.good()) {
      s.clear();
      s.seekg(pos);
    } else if (size != std::streampos(-1)) {
      if (pos >= size) {
        guard.Finish();
        return;
      }
      remaining = static_cast<uint64_t>(size - pos);
    }
  }

  // The read buffer is not zero-filled and is no larger than the data (a file
  // of a few bytes must not pay for touching a megabyte of fresh pages: in a
  // short-lived process that costs more than hashing a few megabytes). One
  // byte more than the known size lets the first read see the end at once.
  size_t chunk = FStreamChunk > 0 ? static_cast<size_t>(FStreamChunk) : 65536;
  if (remaining < chunk) chunk = static_cast<size_t>(remaining) + 1;
  const std::unique_ptr<char[]> buffer(new char[chunk]);
  const auto* data = reinterpret_cast<const uint8_t*>(buffer.get());
  if (ALength < 0) {
    for (;;) {
      s.read(buffer.get(), static_cast<std::streamsize>(chunk));
      const size_t n = static_cast<size_t>(s.gcount());
      if (n) AddBytes(data, n);
      if (n < chunk) break;
    }
  } else {
    uint64_t total = 0;
    const uint64_t want = static_cast<uint64_t>(ALength);
    for (;;) {
      s.read(buffer.get(), static_cast<std::streamsize>(chunk));
      const size_t n = static_cast<size_t>(s.gcount());
      if (total + n >= want) {
        if (want > total) AddBytes(data, static_cast<size_t>(want - total));
        break;
      }
      if (n) AddBytes(data, n);
      total += n;
      // A short read means the data has ended: never wait for more.
      if (n < chunk) break;
    }
  }
  guard.Finish();
}

// ---------------------------------------------------------------------------
// THashBuffer, TBlockHash
// ---------------------------------------------------------------------------

void THashBuffer::Restart() {
  FFill = 0;
  std::fill(FBytes.begin(), FBytes.end(), uint8_t(0));
}

bool THashBuffer::Fill(const uint8_t* AData, size_t ADataLength, size_t& AIndex, size_t& ALength,
                       uint64_t& AProcessedBytes) {
  if (ADataLength == 0 || ALength == 0) return false;
  const size_t room = FBytes.size() - static_cast<size_t>(FFill);
  const size_t n = std::min(ALength, room);
  std::memcpy(FBytes.data() + FFill, AData + AIndex, n);
  FFill += static_cast<int32_t>(n);
  AIndex += n;
  ALength -= n;
  AProcessedBytes += n;
  return static_cast<size_t>(FFill) == FBytes.size();
}

THashBytes& THashBuffer::TakeBytes() {
  FFill = 0;
  return FBytes;
}

TBlockHash::TBlockHash(int32_t AHashSize, int32_t ABlockSize, int32_t ABufferSize)
    : THashBase(AHashSize, ABlockSize) {
  // At least one byte, so that feeding always makes progress.
  const int32_t size = ABufferSize == -1 ? ABlockSize : ABufferSize;
  FBlockBuffer.FBytes.assign(static_cast<size_t>(size > 0 ? size : 1), 0);
}

void TBlockHash::AddBytes(const uint8_t* AData, size_t ALength) {
  size_t index = 0;
  size_t length = ALength;
  if (FBlockBuffer.FFill != 0) {
    if (FBlockBuffer.Fill(AData, ALength, index, length, FMessageBytes)) {
      THashBytes& block = FBlockBuffer.TakeBytes();
      CompressBlock(block.data(), static_cast<int32_t>(block.size()), 0);
    }
  }
  const size_t blockLength = FBlockBuffer.FBytes.size();
  while (length >= blockLength) {
    FMessageBytes += blockLength;
    CompressBlock(AData, static_cast<int32_t>(blockLength), index);
    index += blockLength;
    length -= blockLength;
  }
  if (length > 0) FBlockBuffer.Fill(AData, ALength, index, length, FMessageBytes);
}

void TBlockHash::Restart() {
  FBlockBuffer.Restart();
  FMessageBytes = 0;
}

IDigestResultPtr TBlockHash::Conclude() {
  PadFinal();
  THashBytes bytes = StateDigest();
  Restart();
  return std::make_shared<THashResult>(std::move(bytes));
}
