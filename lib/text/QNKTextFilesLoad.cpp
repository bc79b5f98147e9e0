// Loading text files: code-page detection (byte-order marks, zero-byte
// statistics, UTF-8 walk, and for other 8-bit texts ICU's charset detector on
// a window of the sample) and decoding to UTF-8, plus the UTF-16 / UTF-7
// helpers that reading and writing share.
//
// Files are read once, in chunks of 1 MiB. Detecting and loading a whole file
// go together: the detection walk keeps the bytes it reads (for UTF-8 and ASCII
// they are the text, so nothing is decoded or copied again), or decodes them as
// UTF-16 at once when the first chunk looks like UTF-16; a single-byte text is
// decoded from the bytes in memory (holding the bytes and the text for a
// moment). A missing file gives "" (detection 0). A file that exists but
// cannot be opened or read raises EFOpenError or EStreamError (QNKFileFuncs.h)
// with the system's reason, so that a caller can tell it from an empty file;
// a folder, pipe, socket or device is refused the same way before anything is
// read from it (a pipe would block, a device might never end). A file that
// shrinks while being read gives the bytes that could be read; one whose
// stated size is 0 (files of /proc) is read to its end.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "QNKBasic.h"
#include "QNKCodePageTables.h"
#include "QNKFileFuncs.h"
#include "QNKTextFilesCharsetDetect.h"
#include "QNKTextFiles.h"
#include "QNKTextFilesIntern.h"

namespace vx_textfiles {

const uint16_t* SingleByteTable(int ACodePage) {
  switch (ACodePage) {
    case 437:
      return vx_cptables::kCP437;
    case 1250:
      return vx_cptables::kCP1250;
    case 1251:
      return vx_cptables::kCP1251;
    case 1252:
      return vx_cptables::kCP1252;
    case 1253:
      return vx_cptables::kCP1253;
    case 88591:
      return vx_cptables::kCP88591;
    case 88592:
      return vx_cptables::kCP88592;
    default:
      return nullptr;
  }
}

}  // namespace vx_textfiles

using namespace vx_textfiles;

namespace {

constexpr size_t kChunk = 1 << 20;

// Reserves room for ABytes more bytes of AText. A large text gets transparent
// huge pages where the system offers them on request: filling hundreds of
// megabytes page by page costs more in page faults than the decoding itself.
void ReserveText(std::string& AText, size_t ABytes) {
  const size_t want = AText.size() + ABytes;
  if (AText.capacity() >= want) return;
  AText.reserve(want);
#ifdef MADV_HUGEPAGE
  constexpr size_t kHuge = size_t{2} << 20;
  if (AText.capacity() >= 2 * kHuge) {
    const auto begin = reinterpret_cast<uintptr_t>(AText.data() + AText.size());
    const auto end = reinterpret_cast<uintptr_t>(AText.data() + AText.capacity());
    const uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1), to = end & ~(kHuge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
#endif
}

// Random-access byte source: a file or a seekable stream.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual int64_t Size() const = 0;
  // Reads up to AN bytes at AOffset; fewer (0 at the end or on an error).
  virtual size_t ReadAt(int64_t AOffset, char* ABuf, size_t AN) = 0;
};

[[noreturn]] void RaiseOpenError(const std::string& AFileName, const std::string& AReason) {
  throw EFOpenError("Unable to open file \"" + AFileName + "\": " + AReason);
}

// An open file of the loaders and of detection; the constructor raises
// EFOpenError when the file cannot be opened or is no regular file.
class TFileSource : public TByteSource {
 public:
  explicit TFileSource(const std::string& AFileName) : FFileName(AFileName) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer (it is refused below).
    FFd = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (FFd < 0) RaiseOpenError(AFileName, std::strerror(errno));
    struct stat st {};
    const int statError = ::fstat(FFd, &st) != 0 ? errno : 0;
    if (statError != 0 || !S_ISREG(st.st_mode)) {
      ::close(FFd);
      FFd = -1;
      RaiseOpenError(AFileName, statError != 0       ? std::strerror(statError)
                                : S_ISDIR(st.st_mode) ? std::strerror(EISDIR)
                                                      : "Not a regular file");
    }
    FSize = st.st_size;
    // A file whose stated size is 0 may still hold data (the files of /proc
    // and /sys state 0 and are made as they are read): it is read to its end
    // once, and served from memory. It used to load as an empty text.
    if (FSize == 0) {
      FHeld = true;
      const int e = ReadToEnd(FFd, [this](const char* ABytes, size_t ACount) {
        if (FBytes.size() >= kHeldCap) return false;
        FBytes.append(ABytes, ACount);
        return true;
      });
      if (e != 0) {
        ::close(FFd);
        FFd = -1;
        throw EStreamError("Read error in file \"" + FFileName + "\": " + std::strerror(e));
      }
      FSize = static_cast<int64_t>(FBytes.size());
    }
  }
  ~TFileSource() override {
    if (FFd >= 0) ::close(FFd);
  }
  int64_t Size() const override { return FSize; }
  size_t ReadAt(int64_t AOffset, char* ABuf, size_t AN) override {
    if (FHeld) {
      if (AOffset < 0 || AOffset >= FSize) return 0;
      const size_t n = std::min(AN, FBytes.size() - static_cast<size_t>(AOffset));
      std::memcpy(ABuf, FBytes.data() + AOffset, n);
      return n;
    }
    size_t got = 0;
    while (got < AN) {
      const ssize_t r = ::pread(FFd, ABuf + got, AN - got, static_cast<off_t>(AOffset + got));
      if (r < 0) {
        if (errno == EINTR) continue;
        throw EStreamError("Read error in file \"" + FFileName + "\": " + std::strerror(errno));
      }
      if (r == 0) break;
      got += static_cast<size_t>(r);
    }
    return got;
  }

 private:
  // Files without a stated size are held up to this many bytes.
  static constexpr size_t kHeldCap = size_t{1} << 30;
  std::string FFileName;
  int FFd = -1;
  int64_t FSize = 0;
  bool FHeld = false;
  std::string FBytes;
};

class TStreamSource : public TByteSource {
 public:
  explicit TStreamSource(std::istream& AStream) : FStream(AStream) {
    FStream.clear();
    FStream.seekg(0, std::ios::end);
    const auto end = FStream.tellg();
    FSize = end < 0 ? 0 : static_cast<int64_t>(end);
    FStream.clear();
    FStream.seekg(0, std::ios::beg);
  }
  int64_t Size() const override { return FSize; }
  size_t ReadAt(int64_t AOffset, char* ABuf, size_t AN) override {
    FStream.clear();
    FStream.seekg(AOffset, std::ios::beg);
    if (!FStream) return 0;
    FStream.read(ABuf, static_cast<std::streamsize>(AN));
    const auto got = FStream.gcount();
    FStream.clear();
    return got < 0 ? 0 : static_cast<size_t>(got);
  }

 private:
  std::istream& FStream;
  int64_t FSize = 0;
};

class TBufferSource : public TByteSource {
 public:
  explicit TBufferSource(const std::string& ABytes) : FBytes(ABytes) {}
  int64_t Size() const override { return static_cast<int64_t>(FBytes.size()); }
  size_t ReadAt(int64_t AOffset, char* ABuf, size_t AN) override {
    if (AOffset < 0 || AOffset >= Size()) return 0;
    const size_t n = std::min(AN, FBytes.size() - static_cast<size_t>(AOffset));
    std::memcpy(ABuf, FBytes.data() + AOffset, n);
    return n;
  }

 private:
  const std::string& FBytes;
};

// ---------------------------------------------------------------------------
// Detection
// ---------------------------------------------------------------------------

int DetectBOM(const unsigned char* p, int64_t ASize) {
  if (p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return 65001;
  if (p[0] == 0x2B && p[1] == 0x2F && p[2] == 0x76 &&
      (p[3] == 0x38 || p[3] == 0x39 || p[3] == 0x2B || p[3] == 0x2F))
    return 65000;
  if (p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0 && ASize >= 4) return 12000;
  if (p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF) return 12001;
  if (p[0] == 0xFF && p[1] == 0xFE) return 1200;
  if (p[0] == 0xFE && p[1] == 0xFF) return 1201;
  if (p[0] == 0xF7 && p[1] == 0x64 && p[2] == 0x4C) return 100;
  if (p[0] == 0x0E && p[1] == 0xFE && p[2] == 0xFF) return 101;
  if (p[0] == 0xFB && p[1] == 0xEE && p[2] == 0x28) return 102;
  if (p[0] == 0xDD && p[1] == 0x73 && p[2] == 0x66 && p[3] == 0x73) return 103;
  if (p[0] == 0x84 && p[1] == 0x31 && p[2] == 0x95 && p[3] == 0x33) return 54936;
  return -1;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The statistics of the detection walk over the sample: zero bytes per offset
// modulo 4, whether any byte has the high bit, and whether the bytes have the
// shape of UTF-8 (lead bytes C0-DF, E0-EF, F0-F7 followed by one, two or three
// continuation bytes 80-BF; nothing else above 7F). The bytes are fed in
// pieces; every piece but the last starts at a multiple of 16.
class TDetectWalk {
 public:
  void Feed(const unsigned char* s, size_t n, int64_t AOffset) {
    const bool highBefore = FHighBit;
    size_t i = 0;
#if defined(__SSE2__)
    if ((AOffset & 15) == 0) i = FeedBlocks(s, n);
#endif
    FeedBytes(s, i, n, AOffset);
    if (!highBefore && FHighBit) FFirstHighPiece = AOffset;
    // Keep the last 16 bytes: the next piece's blocks look back up to three.
    if (n >= 16) {
      std::memcpy(FTail, s + n - 16, 16);
    } else {
      std::memmove(FTail, FTail + n, 16 - n);
      std::memcpy(FTail + 16 - n, s, n);
    }
  }

  // The code page the statistics so far point to.
  int Result() const {
    const bool utf8 = FUtf8Ok && FPending == 0;
    const int64_t c0 = FZeros[0], c1 = FZeros[1], c2 = FZeros[2], c3 = FZeros[3];
    if (c0 == 0 && c1 > 0 && c2 == 0 && c3 > 0) return 1200;
    if (c0 > 0 && c1 == 0 && c2 > 0 && c3 == 0) return 1201;
    if (c0 == 0 && c1 > 0 && c2 > 0 && c3 > 0) return 12000;
    if (c0 > 0 && c1 > 0 && c2 > 0 && c3 == 0) return 12001;
    if (!FHighBit) return 0;
    return utf8 ? 65001 : 88591;
  }
  // Offset of the piece that held the first byte with the high bit.
  int64_t FirstHighPiece() const { return FFirstHighPiece; }

 private:
  // Continuation bytes a lead byte asks for (0 for any other byte).
  static int Needs(unsigned char b) {
    if (b >= 0xC0 && b <= 0xDF) return 1;
    if (b >= 0xE0 && b <= 0xEF) return 2;
    if (b >= 0xF0 && b <= 0xF7) return 3;
    return 0;
  }

#if defined(__SSE2__)
  // Sixteen bytes at a time. A byte must be a continuation byte exactly when
  // one of the three bytes before it is a lead byte that reaches it (C0+ one
  // back, E0+ two back, F0+ three back); that, and no byte from F8 on, is the
  // UTF-8 walk without its per-byte state. Returns the bytes walked.
  size_t FeedBlocks(const unsigned char* s, size_t n) {
    const size_t blocks = n / 16;
    if (blocks == 0) return 0;
    auto ge = [](__m128i x, int t) {  // unsigned x >= t, per byte
      return _mm_cmpeq_epi8(_mm_max_epu8(x, _mm_set1_epi8(static_cast<char>(t))), x);
    };
    const __m128i zero = _mm_setzero_si128();
    const __m128i contTop = _mm_set1_epi8(static_cast<char>(0xC0));
    __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FTail));
    __m128i high = zero, bad = zero, zacc = zero;
    int zrounds = 0;
    auto flushZeros = [&] {
      alignas(16) unsigned char c[16];
      _mm_store_si128(reinterpret_cast<__m128i*>(c), zacc);
      for (int k = 0; k < 16; ++k) FZeros[k & 3] += c[k];
      zacc = zero;
      zrounds = 0;
    };
    const bool checkUtf8 = FUtf8Ok;
    for (size_t b = 0; b < blocks; ++b) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * b));
      zacc = _mm_sub_epi8(zacc, _mm_cmpeq_epi8(v, zero));
      if (++zrounds == 255) flushZeros();
      high = _mm_or_si128(high, v);
      if (checkUtf8) {
        const __m128i p1 = _mm_or_si128(_mm_slli_si128(v, 1), _mm_srli_si128(prev, 15));
        const __m128i p2 = _mm_or_si128(_mm_slli_si128(v, 2), _mm_srli_si128(prev, 14));
        const __m128i p3 = _mm_or_si128(_mm_slli_si128(v, 3), _mm_srli_si128(prev, 13));
        const __m128i must = _mm_or_si128(_mm_or_si128(ge(p1, 0xC0), ge(p2, 0xE0)), ge(p3, 0xF0));
        const __m128i cont = _mm_cmplt_epi8(v, contTop);  // signed: 80-BF
        bad = _mm_or_si128(bad, _mm_or_si128(_mm_xor_si128(must, cont), ge(v, 0xF8)));
      }
      prev = v;
    }
    flushZeros();
    const size_t done = blocks * 16;
    if (_mm_movemask_epi8(high) != 0) FHighBit = true;
    if (checkUtf8) {
      if (_mm_movemask_epi8(bad) != 0) {
        FUtf8Ok = false;
      } else {
        // Continuation bytes still owed by the last three lead bytes.
        FPending = 0;
        for (int d = 1; d <= 3; ++d) {
          const int need = Needs(s[done - d]);
          if (need >= d) FPending = need - d + 1;
        }
      }
    }
    return done;
  }
#endif

  // One byte at a time (eight at a time through ASCII runs).
  void FeedBytes(const unsigned char* s, size_t i, size_t got, int64_t off) {
    int64_t* zeros = FZeros;
    while (i < got) {
      // Fast path, eight bytes at a time from a 4-aligned offset: the zero
      // bytes are counted per lane; bytes with the high bit go through the
      // UTF-8 walk below as long as it has not failed.
      if (kLittleEndian && FPending == 0 && ((off + static_cast<int64_t>(i)) & 3) == 0) {
        // Per byte lane a counter of zero bytes, flushed before it can overflow.
        uint64_t lanes = 0;
        int laneWords = 0;
        auto flush = [&] {
          for (int k = 0; k < 8; ++k) zeros[k & 3] += static_cast<int64_t>((lanes >> (8 * k)) & 0xFF);
          lanes = 0;
          laneWords = 0;
        };
        while (i + 8 <= got) {
          uint64_t v;
          std::memcpy(&v, s + i, 8);
          const uint64_t high = v & 0x8080808080808080ULL;
          if (high != 0 && FUtf8Ok) break;
          if (high != 0) FHighBit = true;
          const uint64_t zm =
              ~(((v & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | v) & 0x8080808080808080ULL;
          lanes += zm >> 7;
          if (++laneWords == 255) flush();
          i += 8;
        }
        flush();
        if (i >= got) break;
      }
      const unsigned char b = s[i];
      if (b == 0) ++zeros[(off + static_cast<int64_t>(i)) & 3];
      if (b >= 0x80) FHighBit = true;
      if (FUtf8Ok) {
        if (FPending > 0) {
          if ((b & 0xC0) == 0x80)
            --FPending;
          else
            FUtf8Ok = false;
        } else if (b >= 0x80) {
          FPending = Needs(b);
          if (FPending == 0) FUtf8Ok = false;
        }
      }
      ++i;
    }
  }

  int64_t FZeros[4] = {0, 0, 0, 0};
  bool FHighBit = false;
  bool FUtf8Ok = true;
  int FPending = 0;              // continuation bytes still expected
  int64_t FFirstHighPiece = 0;
  unsigned char FTail[16] = {};  // the last bytes fed (zeros before the first)
};

// An 8-bit text that is not UTF-8 is Latin-1 unless ICU's charset detector
// names the Cyrillic or the Greek page with enough confidence and the bytes
// form words of that script (GuessSingleByteCharset). It looks at
// a window of the sample that starts shortly before the first byte with the
// high bit, which is searched from AFrom on.
int RefineSingleByte(TByteSource& ASrc, int64_t ASample, int64_t AFrom) {
  constexpr size_t kWindow = kCharsetWindowBytes;
  constexpr int64_t kLead = kCharsetWindowLead;
  const size_t bufSize = static_cast<size_t>(std::min<int64_t>(ASample, kWindow));
  if (bufSize == 0) return 88591;
  std::unique_ptr<char[]> window(new char[bufSize]);
  int64_t high = -1;
  for (int64_t off = AFrom; off < ASample && high < 0;) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(ASample - off, bufSize));
    const size_t got = ASrc.ReadAt(off, window.get(), want);
    if (got == 0) break;
    for (size_t i = 0; i < got; ++i)
      if (static_cast<unsigned char>(window[i]) >= 0x80) {
        high = off + static_cast<int64_t>(i);
        break;
      }
    off += static_cast<int64_t>(got);
  }
  if (high < 0) return 88591;
  const int64_t start = std::max<int64_t>(0, high - kLead);
  const size_t want = static_cast<size_t>(std::min<int64_t>(ASample - start, bufSize));
  const size_t got = ASrc.ReadAt(start, window.get(), want);
  return GuessSingleByteCharset(window.get(), got).CodePage;
}

// Walks the sample of the source for detection.
int DetectSource(TByteSource& ASrc, bool AFlagBOM, int64_t AMaxBytes) {
  const int64_t size = ASrc.Size();
  if (size <= 1) return 0;
  unsigned char probe[5] = {0, 0, 0, 0, 0};
  ASrc.ReadAt(0, reinterpret_cast<char*>(probe), 5);
  const int bom = DetectBOM(probe, size);
  if (bom >= 0) return AFlagBOM ? bom + 100000 : bom;

  int64_t sample = size;
  if (AMaxBytes > 0 && AMaxBytes < sample) sample = AMaxBytes;

  TDetectWalk walk;
  const size_t bufSize = static_cast<size_t>(std::min<int64_t>(sample, kChunk));
  std::unique_ptr<char[]> buf(new char[bufSize]);
  int64_t off = 0;
  while (off < sample) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(sample - off, kChunk));
    const size_t got = ASrc.ReadAt(off, buf.get(), want);
    if (got == 0) break;
    walk.Feed(reinterpret_cast<const unsigned char*>(buf.get()), got, off);
    off += static_cast<int64_t>(got);
    if (got < want) break;  // the source ended early
  }
  const int cp = walk.Result();
  return cp == 88591 ? RefineSingleByte(ASrc, off, walk.FirstHighPiece()) : cp;
}

// ---------------------------------------------------------------------------
// Decoding
// ---------------------------------------------------------------------------

// Collects UTF-16 units and writes them as UTF-8, joining surrogate pairs; a
// lone surrogate becomes U+FFFD.
class TUtf16Sink {
 public:
  explicit TUtf16Sink(std::string& AOut) : FOut(AOut) {}
  void Put(uint16_t u) {
    if (FHigh != 0) {
      if (u >= 0xDC00 && u <= 0xDFFF) {
        const uint32_t cp = 0x10000 + ((static_cast<uint32_t>(FHigh) - 0xD800) << 10) + (u - 0xDC00);
        FHigh = 0;
        AppendUTF8(FOut, cp);
        return;
      }
      FHigh = 0;
      AppendUTF8(FOut, 0xFFFD);
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      FHigh = u;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      AppendUTF8(FOut, 0xFFFD);
    } else if (u < 0x80) {
      FOut.push_back(static_cast<char>(u));
    } else {
      AppendUTF8(FOut, u);
    }
  }
  bool Pending() const { return FHigh != 0; }
  void Finish() {
    if (FHigh != 0) AppendUTF8(FOut, 0xFFFD);
    FHigh = 0;
  }

 private:
  std::string& FOut;
  uint16_t FHigh = 0;
};

// Grows AOut ahead of appending, from the output/input ratio seen so far, so
// that the text is not reallocated to far more than it needs.
void ReserveAhead(std::string& AOut, int64_t AInDone, int64_t AInLeft, size_t AChunkMax) {
  if (AOut.capacity() >= AOut.size() + AChunkMax) return;
  const double ratio = AInDone > 0 ? static_cast<double>(AOut.size()) / static_cast<double>(AInDone) : 1.0;
  const double want = static_cast<double>(AOut.size()) + static_cast<double>(AInLeft) * ratio * 1.05 +
                      static_cast<double>(AChunkMax);
  AOut.reserve(static_cast<size_t>(want));
}

// Decodes UTF-16 bytes fed in pieces of any length to UTF-8: surrogate pairs
// are joined, a lone surrogate becomes U+FFFD, an odd last byte is ignored.
class TUtf16Decoder {
 public:
  explicit TUtf16Decoder(bool ABigEndian) : FBig(ABigEndian) {}
  // Writes the UTF-8 of the N bytes at S to D (room for 3 bytes per unit plus
  // 4); returns the bytes written.
  size_t Feed(const unsigned char* s, size_t n, char* const AOut) {
    char* d = AOut;
    const bool big = FBig;
    size_t i = 0;
    if (FCarry >= 0 && n > 0) {
      const unsigned b0 = static_cast<unsigned>(FCarry), b1 = s[0];
      Put(d, big ? (b0 << 8) | b1 : (b1 << 8) | b0);
      FCarry = -1;
      i = 1;
    }
    for (;;) {
      // Four ASCII units at a time.
      if (kLittleEndian && FHigh == 0) {
        const uint64_t mask = big ? 0x80FF80FF80FF80FFULL : 0xFF80FF80FF80FF80ULL;
        while (i + 8 <= n) {
          uint64_t v;
          std::memcpy(&v, s + i, 8);
          if ((v & mask) != 0) break;
          const int sh = big ? 8 : 0;
          d[0] = static_cast<char>(v >> sh);
          d[1] = static_cast<char>(v >> (16 + sh));
          d[2] = static_cast<char>(v >> (32 + sh));
          d[3] = static_cast<char>(v >> (48 + sh));
          d += 4;
          i += 8;
        }
      }
      if (i + 1 >= n) break;
      const unsigned u = big ? (static_cast<unsigned>(s[i]) << 8) | s[i + 1]
                             : (static_cast<unsigned>(s[i + 1]) << 8) | s[i];
      Put(d, u);
      i += 2;
    }
    if (i < n) FCarry = s[i];
    return static_cast<size_t>(d - AOut);
  }
  void Finish(std::string& AOut) {
    if (FHigh != 0) AppendUTF8(AOut, 0xFFFD);
    FHigh = 0;
    FCarry = -1;
  }

 private:
  void Put(char*& d, uint32_t u) {
    if (FHigh != 0) {
      if (u >= 0xDC00 && u <= 0xDFFF) {
        d += PutUTF8(d, 0x10000 + ((FHigh - 0xD800) << 10) + (u - 0xDC00));
        FHigh = 0;
        return;
      }
      FHigh = 0;
      d += PutUTF8(d, 0xFFFD);
    }
    if (u < 0x80)
      *d++ = static_cast<char>(u);
    else if (u < 0xD800 || u > 0xDFFF)
      d += PutUTF8(d, u);
    else if (u <= 0xDBFF)
      FHigh = u;
    else
      d += PutUTF8(d, 0xFFFD);
  }

  bool FBig;
  uint32_t FHigh = 0;  // a high surrogate waiting for its low half
  int FCarry = -1;     // a byte left over from the previous piece
};

// Before appending AMade bytes decoded from the input up to AInDone (this
// piece included), reserves room for the rest of the text at the ratio seen so
// far, so that the text is neither copied again and again nor much too large.
void ReserveGrowth(std::string& AOut, size_t AMade, int64_t AInDone, int64_t AInLeft) {
  if (AOut.capacity() >= AOut.size() + AMade) return;
  const double made = static_cast<double>(AOut.size() + AMade);
  const double ratio = AInDone > 0 ? made / static_cast<double>(AInDone) : 1.0;
  ReserveText(AOut, static_cast<size_t>(static_cast<double>(AMade) + static_cast<double>(AInLeft) * ratio * 1.05) + 16);
}

// The stateful UTF-7 decoder: units go to a callback.
class TUtf7Decoder {
 public:
  template <class F>
  void Feed(const unsigned char* s, size_t n, F&& put);
  template <class F>
  void Finish(F&&) {
    FInRun = false;
    FBits = 0;
    FNBits = 0;
  }

 private:
  bool FInRun = false;
  bool FJustOpened = false;
  uint32_t FBits = 0;
  int FNBits = 0;
};

// The base64 value of each ASCII code (-1: none), from the UTF-7 tables.
const int8_t* UTF7Base64Table();

template <class F>
void TUtf7Decoder::Feed(const unsigned char* s, size_t n, F&& put) {
  const int8_t* base64 = UTF7Base64Table();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = s[i];
    if (FInRun) {
      const int8_t v = b < 128 ? base64[b] : -1;
      if (v >= 0) {
        FBits = (FBits << 6) | static_cast<uint32_t>(v);
        FNBits += 6;
        if (FNBits >= 16) {
          FNBits -= 16;
          put(static_cast<uint16_t>((FBits >> FNBits) & 0xFFFF));
        }
        FBits &= (1u << FNBits) - 1;
        FJustOpened = false;
        continue;
      }
      // Any other byte closes the run; leftover bits are dropped.
      const bool justOpened = FJustOpened;
      FInRun = false;
      FJustOpened = false;
      FBits = 0;
      FNBits = 0;
      if (b == '-') {
        if (justOpened) put(static_cast<uint16_t>('+'));
        continue;
      }
    }
    if (b == '+') {
      FInRun = true;
      FJustOpened = true;
      FBits = 0;
      FNBits = 0;
    } else {
      put(static_cast<uint16_t>(b));
    }
  }
}

// Decodes the bytes [APos, AEnd) of ASrc in the code page into AOut.
void DecodeRange(TByteSource& ASrc, int ACodePage, int64_t APos, int64_t AEnd, std::string& AOut) {
  if (APos >= AEnd) return;
  const int64_t total = AEnd - APos;

  if (ACodePage == 65001 || ACodePage == 65002 ||
      !(ACodePage == 0 || ACodePage == 1200 || ACodePage == 1201 || ACodePage == 12000 ||
        ACodePage == 12001 || ACodePage == 64999 || ACodePage == 65000 ||
        SingleByteTable(ACodePage) != nullptr)) {
    // The bytes are the text: appended piece by piece, never zero-filled first.
    ReserveText(AOut, static_cast<size_t>(total));
    const size_t bufSize = static_cast<size_t>(std::min<int64_t>(total, kChunk));
    std::unique_ptr<char[]> buf(new char[bufSize]);
    for (int64_t off = APos; off < AEnd;) {
      const size_t want = static_cast<size_t>(std::min<int64_t>(AEnd - off, kChunk));
      const size_t got = ASrc.ReadAt(off, buf.get(), want);
      AOut.append(buf.get(), got);
      off += static_cast<int64_t>(got);
      if (got < want) break;
    }
    return;
  }

  const size_t bufSize = static_cast<size_t>(std::min<int64_t>(total, kChunk));
  std::unique_ptr<char[]> buf(new char[bufSize]);
  auto forEachChunk = [&](auto&& fn) {
    int64_t off = APos;
    while (off < AEnd) {
      const size_t want = static_cast<size_t>(std::min<int64_t>(AEnd - off, kChunk));
      const size_t got = ASrc.ReadAt(off, buf.get(), want);
      if (got == 0) break;
      fn(reinterpret_cast<const unsigned char*>(buf.get()), got, off - APos, AEnd - off - got);
      off += static_cast<int64_t>(got);
      if (got < want) break;
    }
  };
  // Decoded pieces are written here and appended to AOut: at most four bytes
  // of UTF-8 per input byte, plus a few left over from the piece before.
  std::unique_ptr<char[]> out;
  auto outBuf = [&]() {
    if (!out) out.reset(new char[bufSize * 4 + 16]);
    return out.get();
  };

  if (ACodePage == 0) {
    forEachChunk([&](const unsigned char* s, size_t n, int64_t, int64_t) {
      char* d = outBuf();
      for (size_t i = 0; i < n; ++i) d[i] = s[i] >= 0x80 ? ' ' : static_cast<char>(s[i]);
      AOut.append(d, n);
    });
    return;
  }

  if (const uint16_t* table = SingleByteTable(ACodePage)) {
    // Pre-encoded UTF-8 of every byte, appended piece by piece; the text is
    // reserved ahead from the growth seen so far.
    char enc[256][4] = {};
    uint8_t len[256];
    for (int b = 0; b < 256; ++b) len[b] = static_cast<uint8_t>(PutUTF8(enc[b], table[b]));
    forEachChunk([&](const unsigned char* s, size_t n, int64_t done, int64_t left) {
      char* const start = outBuf();
      char* d = start;
      for (size_t i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        std::memcpy(d, enc[b], 4);
        d += len[b];
      }
      const size_t need = static_cast<size_t>(d - start);
      ReserveGrowth(AOut, need, done + static_cast<int64_t>(n), left);
      AOut.append(start, need);
    });
    return;
  }

  if (ACodePage == 1200 || ACodePage == 1201) {
    if (total < 2) return;
    TUtf16Decoder dec(ACodePage == 1201);
    forEachChunk([&](const unsigned char* s, size_t n, int64_t done, int64_t left) {
      char* const start = outBuf();
      const size_t made = dec.Feed(s, n, start);
      ReserveGrowth(AOut, made, done + static_cast<int64_t>(n), left);
      AOut.append(start, made);
    });
    dec.Finish(AOut);
    return;
  }

  if (ACodePage == 12000 || ACodePage == 12001) {
    const bool big = ACodePage == 12001;
    unsigned char part[4];
    int partLen = 0;
    auto put = [&](uint32_t cp) {
      if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        AOut.push_back('?');
      else
        AppendUTF8(AOut, cp);
    };
    forEachChunk([&](const unsigned char* s, size_t n, int64_t done, int64_t left) {
      ReserveAhead(AOut, done, left, n + 8);
      for (size_t i = 0; i < n; ++i) {
        part[partLen++] = s[i];
        if (partLen == 4) {
          const uint32_t cp =
              big ? (uint32_t(part[0]) << 24) | (uint32_t(part[1]) << 16) | (uint32_t(part[2]) << 8) | part[3]
                  : (uint32_t(part[3]) << 24) | (uint32_t(part[2]) << 16) | (uint32_t(part[1]) << 8) |
                        part[0];
          partLen = 0;
          put(cp);
        }
      }
    });
    return;  // bytes that do not fill a last group are ignored
  }

  // UTF-7 (64999, 65000)
  TUtf7Decoder dec;
  TUtf16Sink sink(AOut);
  forEachChunk([&](const unsigned char* s, size_t n, int64_t done, int64_t left) {
    ReserveAhead(AOut, done, left, n * 2 + 8);
    dec.Feed(s, n, [&](uint16_t u) { sink.Put(u); });
  });
  dec.Finish([&](uint16_t u) { sink.Put(u); });
  sink.Finish();
}

void LoadSource(TByteSource& ASrc, std::string& AText, int ACodePage, int64_t AStartPos, int64_t AMaxBytes) {
  AText.clear();
  const int64_t size = ASrc.Size();
  if (AStartPos < 0) AStartPos = 0;
  int64_t end = size;
  if (AMaxBytes > 0 && AMaxBytes < end) end = AMaxBytes;
  unsigned char probe[5] = {0, 0, 0, 0, 0};
  if (AStartPos < size) ASrc.ReadAt(AStartPos, reinterpret_cast<char*>(probe), 5);
  int64_t pos = AStartPos;
  switch (ACodePage) {
    case 1200:
      if (probe[0] == 0xFF && probe[1] == 0xFE) pos += 2;
      break;
    case 1201:
      if (probe[0] == 0xFE && probe[1] == 0xFF) pos += 2;
      break;
    case 12000:
      if (probe[0] == 0xFF && probe[1] == 0xFE && probe[2] == 0 && probe[3] == 0 && size >= 4) pos += 4;
      break;
    case 12001:
      if (probe[0] == 0 && probe[1] == 0 && probe[2] == 0xFE && probe[3] == 0xFF) pos += 4;
      break;
    case 64999:
    case 65000:
      if (std::memcmp(probe, "+/v8-", 5) == 0) pos += 5;
      break;
    case 65001:
    case 65002:
      if (probe[0] == 0xEF && probe[1] == 0xBB && probe[2] == 0xBF) pos += 3;
      break;
    default:
      break;
  }
  DecodeRange(ASrc, ACodePage, pos, end, AText);
}

// Decodes the single-byte text ABytes into AText, whose exact length a first
// pass over the bytes in memory gives.
void DecodeSingleByteFrom(const std::string& ABytes, const uint16_t* ATable, std::string& AText) {
  char enc[256][4] = {};
  uint8_t len[256];
  for (int b = 0; b < 256; ++b) len[b] = static_cast<uint8_t>(PutUTF8(enc[b], ATable[b]));
  const auto* s = reinterpret_cast<const unsigned char*>(ABytes.data());
  const size_t n = ABytes.size();
  size_t outLen = 0;
  for (size_t i = 0; i < n; ++i) outLen += len[s[i]];
  ReserveText(AText, outLen);
  // Up to four bytes per input byte, in pieces of at most 64 Ki input bytes:
  // a short text gets a buffer of its own size.
  constexpr size_t kPiece = 1 << 16;
  std::unique_ptr<char[]> buf(new char[std::min(n, kPiece) * 4 + 4]);
  char* const piece = buf.get();
  for (size_t at = 0; at < n; at += kPiece) {
    const size_t end = std::min(n, at + kPiece);
    char* d = piece;
    for (size_t i = at; i < end; ++i) {
      std::memcpy(d, enc[s[i]], 4);
      d += len[s[i]];
    }
    AText.append(piece, static_cast<size_t>(d - piece));
  }
}

// Detects the code page of the file's sample and loads [AStartPos, AMaxBytes).
// When the load starts at the beginning and the sample covers it, the walk
// over the sample keeps the bytes: UTF-8 and ASCII are then the text as read,
// and the other results are decoded from memory, so the file is read once.
void DetectAndLoad(TByteSource& ASrc, std::string& AText, int64_t AStartPos, int64_t AMaxBytes,
                   int64_t ADetectMaxBytes) {
  const int64_t size = ASrc.Size();
  const int64_t sample = ADetectMaxBytes > 0 && ADetectMaxBytes < size ? ADetectMaxBytes : size;
  const int64_t loadEnd = AMaxBytes > 0 && AMaxBytes < size ? AMaxBytes : size;
  if (AStartPos > 0 || loadEnd > sample || size <= 1) {
    const int cp = DetectSource(ASrc, false, ADetectMaxBytes);
    LoadSource(ASrc, AText, cp, AStartPos, AMaxBytes);
    return;
  }
  unsigned char probe[5] = {0, 0, 0, 0, 0};
  ASrc.ReadAt(0, reinterpret_cast<char*>(probe), 5);
  const int bom = DetectBOM(probe, size);
  if (bom >= 0) {  // no walk: the text is read once by the decoder
    LoadSource(ASrc, AText, bom, 0, AMaxBytes);
    return;
  }
  // The first read decides how the bytes are kept on the way: a text that
  // looks like UTF-16 from its zero bytes is decoded as it is read; anything
  // else keeps its bytes (the text itself for UTF-8 and ASCII). Should the
  // whole sample say otherwise, the file is read again in its code page.
  TDetectWalk walk;
  const size_t bufSize = static_cast<size_t>(std::min<int64_t>(sample, kChunk));
  std::unique_ptr<char[]> buf(new char[bufSize]);
  std::unique_ptr<char[]> decoded;
  std::string raw;
  int plan = -1;
  TUtf16Decoder dec(false);
  int64_t off = 0;
  while (off < sample) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(sample - off, kChunk));
    const size_t got = ASrc.ReadAt(off, buf.get(), want);
    if (got == 0) break;
    const auto* s = reinterpret_cast<const unsigned char*>(buf.get());
    walk.Feed(s, got, off);
    if (plan < 0) {
      const int guess = walk.Result();
      plan = guess == 1200 || guess == 1201 ? guess : 0;
      if (plan == 0) {
        ReserveText(raw, static_cast<size_t>(loadEnd));
      } else {
        dec = TUtf16Decoder(plan == 1201);
        decoded.reset(new char[bufSize * 2 + 16]);
      }
    }
    if (off < loadEnd) {
      const size_t take = static_cast<size_t>(std::min<int64_t>(loadEnd - off, static_cast<int64_t>(got)));
      if (plan == 0) {
        raw.append(buf.get(), take);
      } else {
        const size_t made = dec.Feed(s, take, decoded.get());
        ReserveGrowth(AText, made, off + static_cast<int64_t>(take), loadEnd - off - static_cast<int64_t>(take));
        AText.append(decoded.get(), made);
      }
    }
    off += static_cast<int64_t>(got);
    if (got < want) break;  // the source ended early
  }
  int cp = walk.Result();
  if (cp == 88591) cp = RefineSingleByte(ASrc, off, walk.FirstHighPiece());
  if (plan > 0) {
    if (cp == plan) {
      dec.Finish(AText);
    } else {
      AText.clear();
      LoadSource(ASrc, AText, cp, 0, AMaxBytes);
    }
  } else if (cp == 0 || cp == 65001) {
    // No byte-order mark (the walk runs only without one) and, for ASCII, no
    // byte with the high bit: the bytes are the text.
    AText = std::move(raw);
  } else if (const uint16_t* table = SingleByteTable(cp)) {
    DecodeSingleByteFrom(raw, table, AText);
  } else {
    TBufferSource src(raw);
    LoadSource(src, AText, cp, 0, 0);
  }
}

bool FileExists(const std::string& AFileName) {
  struct stat st {};
  return !AFileName.empty() && ::stat(AFileName.c_str(), &st) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------

int DetectStreamCodePage(std::istream& AStream, bool AFlagBOM, int64_t AMaxBytes) {
  TStreamSource src(AStream);
  const int r = DetectSource(src, AFlagBOM, AMaxBytes);
  AStream.clear();
  AStream.seekg(0, std::ios::beg);
  return r;
}

int DetectBufferCodePage(const std::string& ABytes, bool AFlagBOM, int64_t AMaxBytes) {
  TBufferSource src(ABytes);
  return DetectSource(src, AFlagBOM, AMaxBytes);
}

int DetectFileCodePage(const std::string& AFileName, bool AFlagBOM, int64_t AMaxBytes) {
  if (!FileExists(AFileName)) return 0;
  TFileSource src(AFileName);
  return DetectSource(src, AFlagBOM, AMaxBytes);
}

bool DetectCodePageAndBOM(const std::string& AFileName, int& ACodePage, bool& AHasBOM) {
  const int v = DetectFileCodePage(AFileName, true, 0);
  if (v > 100000) {
    ACodePage = v - 100000;
    AHasBOM = true;
  } else {
    ACodePage = v;
    AHasBOM = false;
  }
  return true;
}

void LoadTextFileInCodePage(std::string& AText, const std::string& AFileName, int ACodePage,
                            int64_t AStartPos, int64_t AMaxBytes) {
  AText.clear();
  if (!FileExists(AFileName)) return;
  TFileSource src(AFileName);
  LoadSource(src, AText, ACodePage, AStartPos, AMaxBytes);
}

std::string TextBytesToUTF8(const std::string& ABytes, int ACodePage) {
  TBufferSource src(ABytes);
  std::string text;
  LoadSource(src, text, ACodePage, 0, 0);
  return text;
}

void LoadTextFilePart(std::string& AText, const std::string& AFileName, int64_t AStartPos, int64_t AMaxBytes,
                      int64_t ADetectMaxBytes) {
  AText.clear();
  if (!FileExists(AFileName)) return;
  TFileSource src(AFileName);
  DetectAndLoad(src, AText, AStartPos, AMaxBytes, ADetectMaxBytes > 0 ? ADetectMaxBytes : 0);
}

std::string LoadTextFile(const std::string& AFileName) {
  std::string text;
  LoadTextFilePart(text, AFileName, 0, 0, 0);
  return text;
}

bool IsBinaryFile(const std::string& AFileName, int64_t AMaxBytes, int64_t ADetectMaxBytes) {
  if (!FileExists(AFileName)) return false;
  std::string text;
  // A file that exists but cannot be read raises its read error, as the
  // loaders do. The test used to catch it and answer "not binary", so a file
  // list's "only text files" filter admitted every unreadable file as text.
  //
  // With a byte limit the code page is found from those bytes only: the test
  // reads at most AMaxBytes of the file (a larger detection sample was read
  // whole and then cut to the limit).
  if (AMaxBytes == 0)
    text = LoadTextFile(AFileName);
  else
    LoadTextFilePart(text, AFileName, 0, AMaxBytes,
                     ADetectMaxBytes > 0 ? std::min(ADetectMaxBytes, AMaxBytes) : AMaxBytes);
  size_t n = text.size();
  if (AMaxBytes > 0 && n > 1000) n -= 10;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 && b != 9 && b != 10 && b != 11 && b != 12 && b != 13 && b != 21 && b != 26) return true;
  }
  return false;
}

void CP1252BufferToUTF8(std::string& AText, const void* ABuffer, int ALastIndex) {
  AText.clear();
  if (ALastIndex < 0 || ABuffer == nullptr) return;
  const auto* s = static_cast<const unsigned char*>(ABuffer);
  for (int i = 0; i <= ALastIndex; ++i) {
    const uint32_t cp = vx_cptables::kCP1252[s[i]];
    if (cp != 0) AppendUTF8(AText, cp);
  }
}

void SwapUTF16ByteOrder(std::u16string& AText) {
  for (auto& u : AText) u = static_cast<char16_t>(((u & 0xFF) << 8) | ((u >> 8) & 0xFF));
}

std::u16string CodePointToUTF16(uint32_t ACodePoint) {
  if (ACodePoint > 0x10FFFF || (ACodePoint >= 0xD800 && ACodePoint <= 0xDFFF)) return u"?";
  if (ACodePoint >= 0x10000) {
    const uint32_t v = ACodePoint - 0x10000;
    return std::u16string{static_cast<char16_t>(0xD800 + (v >> 10)),
                          static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
  }
  return std::u16string(1, static_cast<char16_t>(ACodePoint));
}

// UTF-7 alphabets of RFC 2152.
namespace {
const char* const kUTF7Base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char* const kUTF7SetD = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'(),-./:?";
const char* const kUTF7SetO = "!\"#$%&*;<=>@[]^_`{|}";
const char* const kUTF7Blanks = "\t\r\n ";

// Per ASCII code: must it be encoded (safe variant: Set D and the blanks go
// directly; optional variant: Set O too), and its base64 value (-1: none).
struct TUTF7Tables {
  bool MustEncodeSafe[128];
  bool MustEncodeOptional[128];
  int8_t Base64[128];
};
TUTF7Tables gUTF7Tables;
bool UTF7TablesPending = true;
std::once_flag gUTF7TablesOnce;

void InitUTF7Tables() {
  TUTF7Tables& t = gUTF7Tables;
  for (int i = 0; i < 128; ++i) {
    t.MustEncodeSafe[i] = true;
    t.MustEncodeOptional[i] = true;
    t.Base64[i] = -1;
  }
  for (const char* p = kUTF7SetD; *p; ++p)
    t.MustEncodeSafe[(unsigned char)*p] = t.MustEncodeOptional[(unsigned char)*p] = false;
  for (const char* p = kUTF7Blanks; *p; ++p)
    t.MustEncodeSafe[(unsigned char)*p] = t.MustEncodeOptional[(unsigned char)*p] = false;
  for (const char* p = kUTF7SetO; *p; ++p) t.MustEncodeOptional[(unsigned char)*p] = false;
  for (int i = 0; kUTF7Base64[i]; ++i) t.Base64[(unsigned char)kUTF7Base64[i]] = static_cast<int8_t>(i);
  UTF7TablesPending = false;
}

// Built on first use, read-only afterwards.
const TUTF7Tables& UTF7Tables() {
  std::call_once(gUTF7TablesOnce, InitUTF7Tables);
  return gUTF7Tables;
}
}  // namespace

namespace {
const int8_t* UTF7Base64Table() { return UTF7Tables().Base64; }
}  // namespace

std::string EncodeUTF7(const std::u16string& AText) {
  const TUTF7Tables& t = UTF7Tables();
  std::string out;
  out.reserve(AText.size() + AText.size() / 2 + 8);
  bool inRun = false;
  uint32_t bits = 0;
  int nbits = 0;
  auto closeRun = [&](int ANext) {
    if (nbits > 0) {
      out.push_back(kUTF7Base64[(bits << (6 - nbits)) & 0x3F]);
      bits = 0;
      nbits = 0;
    }
    if (ANext >= 0 && ANext < 128 && (t.Base64[ANext] >= 0 || ANext == '-')) out.push_back('-');
    inRun = false;
  };
  for (const char16_t u : AText) {
    const bool direct = u < 128 && (!t.MustEncodeOptional[u] || u == '+');
    if (direct) {
      if (inRun) closeRun(u);
      if (u == '+')
        out += "+-";
      else
        out.push_back(static_cast<char>(u));
      continue;
    }
    if (!inRun) {
      out.push_back('+');
      inRun = true;
    }
    bits = (bits << 16) | u;
    nbits += 16;
    while (nbits >= 6) {
      nbits -= 6;
      out.push_back(kUTF7Base64[(bits >> nbits) & 0x3F]);
    }
    bits &= (1u << nbits) - 1;
  }
  if (inRun) closeRun(-1);
  return out;
}

std::u16string DecodeUTF7(const std::string& ABytes) {
  std::u16string out;
  out.reserve(ABytes.size());
  TUtf7Decoder dec;
  auto put = [&](uint16_t u) { out.push_back(static_cast<char16_t>(u)); };
  dec.Feed(reinterpret_cast<const unsigned char*>(ABytes.data()), ABytes.size(), put);
  dec.Finish(put);
  return out;
}
