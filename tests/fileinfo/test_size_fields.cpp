// Every size, count, offset and length a reader takes from a file, against
// the bytes that remain. Each reader gets a small sample built here byte for
// byte, with the place of each such field recorded while it is built. In a
// copy of the sample each field is set to 0, to its largest value and to a
// value past the end of the file (and, for some, to a further hostile value);
// the read runs in a child process, which must end within a long bound, and
// the heap it uses at its peak must stay within a small multiple of the
// file's size. What the reader keeps from before the bad field must stay as
// the unchanged sample gave it, and no result may be impossible (a negative
// or saturated bit rate, a negative or endless duration).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "QNKAudioInfo.h"
#include "QNKAudioInfoAPE.h"
#include "QNKAudioInfoFLAC.h"
#include "QNKDocumentInfo.h"
#include "QNKExifReader.h"
#include "QNKImageInfo.h"
#include "QNKMediaInfoBaseStreams.h"
#include "QNKVideoInfo.h"
#include "audio_fixtures.h"
#include "test_pdf_build.h"
#include "test_video_bytes.h"

#if defined(__SANITIZE_ADDRESS__)
#define VX_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_HEAP_HOOKS 1
#endif
#endif

#ifdef VX_HEAP_HOOKS
// The allocator interface of the sanitizer run-time (its header is not
// installed with every compiler).
extern "C" {
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}
#else
#include <malloc.h>
#endif

namespace {

// ---------------------------------------------------------------------------
// Heap use: the bytes allocated and not yet freed, and their peak since the
// last reset. Under AddressSanitizer its allocator reports every allocation
// and release through hooks; elsewhere the global operator new and delete
// below count.

std::atomic<int64_t> gHeapNow{0};
std::atomic<int64_t> gHeapPeak{0};

void NoteAlloc(int64_t ASize) {
  const int64_t now = gHeapNow.fetch_add(ASize) + ASize;
  int64_t peak = gHeapPeak.load();
  while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
  }
}

#ifdef VX_HEAP_HOOKS
void MallocHook(const volatile void*, size_t ASize) { NoteAlloc(static_cast<int64_t>(ASize)); }
void FreeHook(const volatile void* APtr) {
  if (APtr) gHeapNow.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(APtr)));
}
void StartHeapCount() { __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook); }
#else
void StartHeapCount() {}
#endif

void ResetHeapPeak() { gHeapPeak.store(gHeapNow.load()); }

}  // namespace

#ifndef VX_HEAP_HOOKS
// Kept out of line: inlined into a caller, the release of a block from
// operator new would show as a call of free() on it, which GCC reports as a
// mismatched pair (-Wmismatched-new-delete) in an optimised build.
__attribute__((noinline)) void* operator new(size_t ASize) {
  void* p = std::malloc(ASize ? ASize : 1);
  if (!p) throw std::bad_alloc();
  NoteAlloc(static_cast<int64_t>(malloc_usable_size(p)));
  return p;
}
__attribute__((noinline)) void operator delete(void* APtr) noexcept {
  if (!APtr) return;
  gHeapNow.fetch_sub(static_cast<int64_t>(malloc_usable_size(APtr)));
  std::free(APtr);
}
__attribute__((noinline)) void operator delete(void* APtr, size_t) noexcept { operator delete(APtr); }
__attribute__((noinline)) void* operator new[](size_t ASize) { return operator new(ASize); }
__attribute__((noinline)) void operator delete[](void* APtr) noexcept { operator delete(APtr); }
__attribute__((noinline)) void operator delete[](void* APtr, size_t) noexcept { operator delete(APtr); }
#endif

namespace {

using audiofix::BE16;
using audiofix::BE24;
using audiofix::BE32;
using audiofix::LE16;
using audiofix::LE32;
using audiofix::LE64;
using audiofix::Zeros;

// ---------------------------------------------------------------------------
// Samples with their fields

enum TEnc { eLE, eBE, eSyncSafe, eVInt8, eFlac36, eDec10 };

using TFacts = std::map<std::string, std::string>;

struct TField {
  std::string Name;
  size_t Offset = 0;
  int Width = 4;  // bytes (eVInt8: 8, eFlac36: 5)
  TEnc Enc = eLE;
  // Results that every value of this field leaves as the unchanged sample
  // gave them.
  std::vector<std::string> Keeps;
  // Further values tried besides 0, the largest value and a value past the
  // end of the file.
  std::vector<uint64_t> Extra;
  // For a length: where the structure that holds the text ends (an Ogg
  // packet inside its pages), when that is before the end of the file. A
  // length that runs past it names no text either.
  size_t TextEnd = 0;
  // Results the value itself decides (when set): the reader must read the
  // field whole.
  std::function<TFacts(uint64_t)> Reads;
};

uint64_t MaxOf(const TField& F) {
  switch (F.Enc) {
    case eSyncSafe: return 0x0FFFFFFFu;
    case eVInt8: return (uint64_t(1) << 56) - 1;
    case eFlac36: return (uint64_t(1) << 36) - 1;
    case eDec10: return 9999999999ull;
    default: return F.Width >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * F.Width)) - 1;
  }
}

void Put(std::string& S, const TField& F, uint64_t V) {
  char* p = S.data() + F.Offset;
  switch (F.Enc) {
    case eLE:
      for (int i = 0; i < F.Width; ++i) p[i] = char((V >> (8 * i)) & 0xFF);
      break;
    case eBE:
      for (int i = 0; i < F.Width; ++i) p[i] = char((V >> (8 * (F.Width - 1 - i))) & 0xFF);
      break;
    case eSyncSafe:
      for (int i = 0; i < 4; ++i) p[i] = char((V >> (7 * (3 - i))) & 0x7F);
      break;
    case eVInt8:
      p[0] = 0x01;
      for (int i = 1; i < 8; ++i) p[i] = char((V >> (8 * (7 - i))) & 0xFF);
      break;
    case eDec10: {
      // Ten decimal digits (PDF numbers with leading zeros).
      char d[16];
      std::snprintf(d, sizeof d, "%010llu", static_cast<unsigned long long>(V));
      std::memcpy(p, d, 10);
      break;
    }
    case eFlac36:
      // The low 4 bits of the first byte, then 4 bytes big-endian.
      p[0] = char((p[0] & 0xF0) | ((V >> 32) & 0x0F));
      for (int i = 1; i < 5; ++i) p[i] = char((V >> (8 * (4 - i))) & 0xFF);
      break;
  }
}

struct TSample {
  std::string Bytes;
  std::vector<TField> Fields;

  TSample& Raw(const std::string& AData) {
    Bytes += AData;
    return *this;
  }
  // Appends a field with its value; returns its index for a later Fill.
  size_t Add(const std::string& AName, TEnc AEnc, int AWidth, uint64_t AValue, std::vector<std::string> AKeeps = {}) {
    TField f;
    f.Name = AName;
    f.Offset = Bytes.size();
    f.Width = AWidth;
    f.Enc = AEnc;
    f.Keeps = std::move(AKeeps);
    Bytes.append(size_t(AEnc == eVInt8 ? 8 : AEnc == eDec10 ? 10 : AWidth), '\0');
    Put(Bytes, f, AValue);
    Fields.push_back(std::move(f));
    return Fields.size() - 1;
  }
  // A field over bytes already written (AOffset), without changing them.
  TField& Mark(const std::string& AName, size_t AOffset, TEnc AEnc, int AWidth, std::vector<std::string> AKeeps = {}) {
    TField f;
    f.Name = AName;
    f.Offset = AOffset;
    f.Width = AWidth;
    f.Enc = AEnc;
    f.Keeps = std::move(AKeeps);
    Fields.push_back(std::move(f));
    return Fields.back();
  }
  void Fill(size_t AIndex, uint64_t AValue) { Put(Bytes, Fields[AIndex], AValue); }
  size_t Size() const { return Bytes.size(); }
};

// A reader: the extension the sample is named with, the sample, what the
// unchanged sample must give, and the read itself (its results as texts).
struct TReaderCase {
  std::string Reader;
  std::string Extension;
  std::function<TSample()> Build;
  TFacts Expected;
  std::function<TFacts(const std::string&)> Read;
};

std::string Num(double AValue, const char* AFormat = "%.2f") {
  char b[64];
  std::snprintf(b, sizeof b, AFormat, AValue);
  return b;
}

// The smallest bit rate in kbit/s that no reader may report: its bits per
// second do not fit in 32 bits (2^31 / 1024; a rate saturated at 2^31 - 1
// bit/s and shown in kbit/s is exactly this).
constexpr long long kImpossibleKbit = 2097152;

// Results that no file may give, whatever its sizes say.
std::string Impossible(const TFacts& AFacts) {
  std::string why;
  for (const char* key : {"bitrate"}) {
    auto it = AFacts.find(key);
    if (it == AFacts.end()) continue;
    const long long v = std::atoll(it->second.c_str());
    if (v < 0 || v >= kImpossibleKbit) why += std::string(key) + "=" + it->second + " ";
  }
  // Counts and measures (a sample rate, a picture size, a page count): an
  // unsigned field of the file that does not fit the signed result must not
  // show as a negative number.
  for (const char* key : {"rate", "width", "height", "depth", "resx", "images", "pages", "count", "dirs"}) {
    auto it = AFacts.find(key);
    if (it == AFacts.end()) continue;
    if (std::atoll(it->second.c_str()) < 0) why += std::string(key) + "=" + it->second + " ";
  }
  for (const char* key : {"duration"}) {
    auto it = AFacts.find(key);
    if (it == AFacts.end()) continue;
    const double v = std::atof(it->second.c_str());
    if (!std::isfinite(v) || v < 0) why += std::string(key) + "=" + it->second + " ";
  }
  return why;
}

// ---------------------------------------------------------------------------
// The readers' results

TFacts AudioFacts(const std::string& AFile) {
  TAudioInfo a;
  a.ReadFromFile(AFile);
  return {{"format", std::to_string(int(a.Format))}, {"duration", Num(a.DurationExact)},
          {"rate", std::to_string(a.SampleRate)},     {"bitrate", std::to_string(a.BitRate)},
          {"channels", std::to_string(int(a.Channels))}, {"title", a.Title},
          {"artist", a.Artist}};
}

TFacts ImageFacts(const std::string& AFile) {
  TImageInfo i;
  i.ReadFromFile(AFile);
  return {{"format", std::to_string(int(i.Format))}, {"width", std::to_string(i.Width)},
          {"height", std::to_string(i.Height)},       {"depth", std::to_string(i.ColorDepth)},
          {"resx", std::to_string(i.ResolutionX)},    {"images", std::to_string(i.ImageCount)}};
}

// The Exif reader over the whole directory chain, as the image fuzz target
// runs it.
TFacts ExifFacts(const std::string& AFile) {
  TFileStream fs(AFile);
  TExifReader e;
  e.ReadOnlyFirstIFD = false;
  const bool ok = e.ReadFromStream(fs, 0);
  return {{"ok", ok ? "1" : "0"},
          {"make", e.Make},
          {"model", e.Model},
          {"xres", Num(e.XResolution)},
          {"dirs", std::to_string(e.DirectoryCount())},
          {"count", std::to_string(e.Count())}};
}

TFacts VideoFacts(const std::string& AFile) {
  TVideoInfo v;
  v.ReadFromFile(AFile);
  return {{"format", std::to_string(int(v.Format))}, {"width", std::to_string(v.Width)},
          {"height", std::to_string(v.Height)},       {"duration", Num(v.DurationExact)},
          {"fps", Num(v.FramesPerSecond)}};
}

TFacts DocumentFacts(const std::string& AFile) {
  TDocumentInfo d;
  d.ReadFromFile(AFile);
  return {{"format", std::to_string(int(d.Format))}, {"title", d.MetaTitle}, {"author", d.MetaAuthor},
          {"pages", std::to_string(d.PageCount)}};
}

// ---------------------------------------------------------------------------
// The samples

const std::vector<std::string> kStream = {"format", "duration", "rate", "channels", "bitrate"};
std::vector<std::string> Plus(std::vector<std::string> A, const std::vector<std::string>& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// MP3: an ID3v2.3 tag (title, artist, padding), 20 frames at 128 kbit/s.
TSample Mp3Sample() {
  TSample s;
  s.Raw("ID3\x03");
  s.Raw(std::string("\0\0", 2));
  const size_t tagSize = s.Add("ID3v2 tag size", eSyncSafe, 4, 0, kStream);
  const std::string title = std::string("\0", 1) + "Song";
  s.Raw("TIT2");
  s.Add("ID3v2 title frame size", eBE, 4, title.size(), kStream);
  s.Raw(Zeros(2) + title);
  const std::string artist = std::string("\0", 1) + "Band";
  s.Raw("TPE1");
  s.Add("ID3v2 artist frame size", eBE, 4, artist.size(), Plus(kStream, {"title"}));
  s.Raw(Zeros(2) + artist + Zeros(40));
  s.Fill(tagSize, s.Size() - 10);
  // The first frame carries a Xing header with the frame count.
  std::string frames = audiofix::Mp3Frames(20);
  const size_t xing = s.Size() + 36;
  frames.replace(36, 8, "Xing" + BE32(1));
  s.Raw(frames);
  s.Mark("Xing frame count", xing + 8, eBE, 4, {"format", "rate", "channels", "title", "artist"});
  Put(s.Bytes, s.Fields.back(), 20);
  return s;
}

// WAV: a format chunk, a LIST INFO chunk with a title, the data chunk.
TSample WavSample() {
  TSample s;
  s.Raw("RIFF");
  const size_t riff = s.Add("RIFF size", eLE, 4, 0, kStream);
  s.Raw("WAVE");
  s.Raw("fmt ");
  // Without its data chunk a WAV file gives nothing but its texts: the
  // fields before the data chunk keep nothing.
  s.Add("format chunk size", eLE, 4, 16, {});
  s.Raw(LE16(1) + LE16(2) + LE32(8000));
  auto& br = s.Fields[s.Add("byte rate", eLE, 4, 32000, {"rate", "channels", "format"})];
  br.Extra = {300000000u};
  s.Raw(LE16(4) + LE16(16));
  s.Raw("LIST");
  const size_t list = s.Add("LIST chunk size", eLE, 4, 0, {});
  const size_t listStart = s.Size();
  s.Raw("INFO");
  s.Raw("INAM");
  s.Add("INFO value size", eLE, 4, 5, {});
  s.Raw(std::string("Tune\0", 5) + '\0');
  s.Fill(list, s.Size() - listStart);
  s.Raw("data");
  s.Add("data chunk size", eLE, 4, 32000, {"rate", "channels", "bitrate", "title"});
  s.Raw(std::string(32000, '\x10'));
  s.Fill(riff, s.Size() - 8);
  return s;
}

std::string FlacStreamInfo(uint32_t ARate, int AChannels, int ABits) {
  std::string b = BE16(4096) + BE16(4096) + BE24(0) + BE24(0);
  b += char(ARate >> 12);
  b += char((ARate >> 4) & 0xFF);
  b += char(((ARate & 0xF) << 4) | ((AChannels - 1) << 1) | ((ABits - 1) >> 4));
  b += char(((ABits - 1) & 0xF) << 4);  // the high 4 bits of the sample count follow
  b += Zeros(4) + Zeros(16);
  return b;
}

// FLAC: stream information, a comment block, an application block, padding,
// then audio bytes.
TSample FlacSample() {
  TSample s;
  s.Raw("fLaC");
  s.Raw(std::string(1, '\0'));
  s.Add("stream information length", eBE, 3, 34, kStream);
  const size_t info = s.Size();
  s.Raw(FlacStreamInfo(44100, 2, 16));
  // A sample count of 0 makes the stream information not valid: nothing is
  // kept, so the count itself decides what is read.
  TField& samples = s.Mark("sample count", info + 13, eFlac36, 5, {});
  samples.Reads = [](uint64_t v) -> TFacts {
    if (v == 0) return {};
    return {{"duration", Num(double(v) / 44100.0)}};
  };
  Put(s.Bytes, samples, 441000);
  s.Raw(std::string(1, '\x04'));
  const size_t commentLen = s.Add("comment block length", eBE, 3, 0, {"format", "duration", "rate", "channels"});
  const size_t commentStart = s.Size();
  s.Add("vendor length", eLE, 4, 3, kStream);
  s.Raw("vnd");
  s.Add("comment field count", eLE, 4, 2, kStream);
  s.Add("first comment field length", eLE, 4, 10, kStream);
  s.Raw("TITLE=Song");
  s.Add("second comment field length", eLE, 4, 11, Plus(kStream, {"title"}));
  s.Raw("ARTIST=Band");
  s.Fill(commentLen, s.Size() - commentStart);
  s.Raw(std::string(1, '\x02'));
  // The block lengths decide where the audio starts, hence the bit rate.
  s.Add("application block length", eBE, 3, 8, {"format", "duration", "rate", "channels", "title", "artist"});
  s.Raw("appl1234");
  s.Raw(std::string(1, '\x81'));
  s.Add("padding length", eBE, 3, 16, {"format", "duration", "rate", "channels", "title", "artist"});
  s.Raw(Zeros(16));
  s.Raw(std::string(20000, 'A'));
  return s;
}

std::string ApeItems(TSample& s, std::vector<std::string> AKeeps) {
  // Two text items and the footer; the fields are recorded in s.
  const size_t start = s.Size();
  s.Add("APE first item value size", eLE, 4, 4, AKeeps);
  s.Raw(LE32(0) + "Title" + std::string(1, '\0') + "Tune");
  s.Add("APE second item value size", eLE, 4, 4, AKeeps);
  s.Raw(LE32(0) + "Artist" + std::string(1, '\0') + "Band");
  const size_t items = s.Size() - start;
  s.Raw("APETAGEX" + LE32(2000));
  s.Add("APE tag size", eLE, 4, items + 32, AKeeps);
  s.Add("APE item count", eLE, 4, 2, AKeeps);
  s.Raw(LE32(0) + Zeros(8));
  return {};
}

// WavPack 3: a WAVE file whose data chunk starts with a WavPack block header;
// 88,200 samples at 44,100 Hz.
TSample WavPack3Sample() {
  TSample s;
  s.Raw("RIFF");
  const size_t riff = s.Add("RIFF size", eLE, 4, 0, {});
  s.Raw("WAVEfmt ");
  s.Add("format chunk size", eLE, 4, 16, {});
  s.Raw(LE16(1) + LE16(2) + LE32(44100));
  s.Add("byte rate", eLE, 4, 176400, {"format", "rate", "channels", "duration"});
  s.Raw(LE16(4) + LE16(16));
  s.Raw("data");
  // A size of 0 ends the chunk walk: the file is then a plain WAVE file.
  s.Add("data chunk size", eLE, 4, 36 + 4000, {});
  s.Raw("wvpk");
  TField& block = s.Fields[s.Add("block size", eLE, 4, 28 + 4000, {"format", "rate", "channels", "duration"})];
  block.Extra = {0xFFFFFFF0u};
  s.Raw(LE16(3) + LE16(0) + LE16(0x10) + LE16(0));
  s.Add("total samples", eLE, 4, 88200, {"format", "rate", "channels"});
  s.Raw(Zeros(16) + std::string(4000, '\x11'));
  s.Fill(riff, s.Size() - 8);
  return s;
}

// WavPack 4: two blocks of 44,100 samples each, then an APE tag.
TSample WavPackSample() {
  TSample s;
  const uint32_t flags = 1 | (9u << 23);  // stereo, 16-bit, 44100 Hz
  for (int i = 0; i < 2; ++i) {
    s.Raw("wvpk");
    s.Add(i == 0 ? "first block size" : "second block size", eLE, 4, 24 + 1000, Plus(kStream, {"title"}));
    s.Raw(LE16(0x410) + LE16(0));
    if (i == 0)
      s.Fields[s.Add("total samples", eLE, 4, 88200, {"rate", "channels", "title"})].Extra = {1};
    else
      s.Raw(LE32(88200));
    s.Raw(LE32(0));
    s.Add(i == 0 ? "first block samples" : "second block samples", eLE, 4, 44100, Plus(kStream, {"title"}));
    s.Raw(LE32(flags) + LE32(0) + std::string(1000, '\x11'));
  }
  ApeItems(s, kStream);
  return s;
}

// Monkey's Audio 3.99: descriptor, header, frames, APE tag.
TSample MonkeySample() {
  TSample s;
  s.Raw("MAC " + LE16(3990) + LE16(0));
  s.Add("descriptor size", eLE, 4, 52, {});
  s.Add("header size", eLE, 4, 24, {});
  s.Raw(Zeros(36));
  s.Raw(LE16(2000) + LE16(0));
  s.Add("blocks per frame", eLE, 4, 73728, {"rate", "channels", "title"});
  s.Add("final frame blocks", eLE, 4, 1000, {"rate", "channels", "title"});
  // No samples, no stream data: the file is not read (nothing kept).
  s.Add("total frames", eLE, 4, 3, {});
  s.Raw(LE16(16) + LE16(2));
  // A rate of 0 makes the stream unreadable; the largest one gives no bit rate.
  s.Add("sample rate", eLE, 4, 44100, {});
  s.Raw(std::string(3000, '\x22'));
  ApeItems(s, kStream);
  return s;
}

// The lengths inside an Ogg comment packet end at the packet (APacketEnd in
// the file), not at the end of the file: each is also tried with a value
// that lands in the audio page behind the packet (a field of 11 bytes
// declared as 40 read "Band", the framing byte and 28 bytes of audio as the
// artist).
void PacketLengths(TField& AField, size_t APacketEnd) {
  if (AField.Name.find("length") == std::string::npos) return;
  AField.TextEnd = APacketEnd;
  AField.Extra.push_back(APacketEnd - AField.Offset - 4 + 28);
}

// Ogg Vorbis: identification header, comment header, one audio page.
TSample OggSample() {
  TSample s;
  const std::string ident = std::string("\x01vorbis", 7) + LE32(0) + std::string(1, '\x02') + LE32(44100) + LE32(0) +
                            LE32(128000) + LE32(0) + std::string(1, '\xB8') + std::string(1, '\x01');
  s.Raw(audiofix::OggPage(ident, 0, 0, 2));
  s.Mark("first page segment count", 26, eLE, 1, {});
  s.Mark("first page lacing value", 27, eLE, 1, {});
  // The comment page, written by hand to mark its fields.
  TSample c;
  c.Raw(std::string("\x03vorbis", 7));
  c.Add("vendor length", eLE, 4, 3, kStream);
  c.Raw("vnd");
  c.Add("comment field count", eLE, 4, 2, kStream);
  c.Add("first comment field length", eLE, 4, 10, kStream);
  c.Raw("TITLE=Song");
  c.Add("second comment field length", eLE, 4, 11, Plus(kStream, {"title"}));
  c.Raw("ARTIST=Band");
  c.Raw(std::string(1, '\x01'));
  const std::string page = audiofix::OggPage(c.Bytes, 0, 1);
  const size_t at = s.Size() + (page.size() - c.Bytes.size());
  s.Mark("comment page segment count", s.Size() + 26, eLE, 1, {});
  s.Mark("comment page lacing value", s.Size() + 27, eLE, 1, {});
  s.Raw(page);
  for (TField f : c.Fields) {
    f.Offset += at;
    PacketLengths(f, at + c.Size());
    s.Fields.push_back(f);
  }
  s.Raw(audiofix::OggPage(std::string(4000, 'a'), 441000, 2, 4));
  return s;
}

// Ogg Opus: identification header, comment header (its fields marked), one
// audio page.
TSample OpusSample() {
  TSample s;
  const std::string head = "OpusHead" + std::string(1, '\x01') + char(2) + LE16(312) + LE32(48000) + LE16(0) + char(0);
  s.Raw(audiofix::OggPage(head, 0, 0, 2));
  TSample c;
  c.Raw("OpusTags");
  c.Add("vendor length", eLE, 4, 3, kStream);
  c.Raw("vnd");
  c.Add("comment field count", eLE, 4, 2, kStream);
  c.Add("first comment field length", eLE, 4, 10, kStream);
  c.Raw("TITLE=Song");
  c.Add("second comment field length", eLE, 4, 11, Plus(kStream, {"title"}));
  c.Raw("ARTIST=Band");
  const std::string page = audiofix::OggPage(c.Bytes, 0, 1);
  const size_t at = s.Size() + (page.size() - c.Bytes.size());
  s.Raw(page);
  for (TField f : c.Fields) {
    f.Offset += at;
    PacketLengths(f, at + c.Size());
    s.Fields.push_back(f);
  }
  s.Raw(audiofix::OggPage(std::string(4000, 'a'), 480000 + 312, 2, 4));
  return s;
}

// An Exif block: TIFF header, a first directory with make, model and
// resolution, a second directory, the data.
TSample ExifSample() {
  TSample s;
  s.Raw(std::string("Exif\0\0", 6) + "II" + LE16(42) + LE32(8));
  // Offsets count from the TIFF header (6 bytes in).
  const uint32_t dir0 = 8, n0 = 3;
  const uint32_t data = dir0 + 2 + n0 * 12 + 4;   // make, model, rational
  s.Add("first directory entry count", eLE, 2, n0, {});
  s.Raw(LE16(271) + LE16(2));
  s.Add("make count", eLE, 4, 8, {});
  s.Add("make offset", eLE, 4, data, {});
  s.Raw(LE16(272) + LE16(2));
  s.Add("model count", eLE, 4, 8, {"make"});
  s.Add("model offset", eLE, 4, data + 8, {"make"});
  s.Raw(LE16(282) + LE16(5));
  s.Add("resolution count", eLE, 4, 1, {"make", "model"});
  s.Add("resolution offset", eLE, 4, data + 16, {"make", "model"});
  const size_t next = s.Add("next directory offset", eLE, 4, 0, {"make", "model", "xres"});
  s.Raw("MakerCo" + std::string(1, '\0') + "ModelXY" + std::string(1, '\0') + LE32(300) + LE32(1));
  s.Fill(next, s.Size() - 6);
  // A directory with more entries than bytes fails the whole read.
  s.Add("second directory entry count", eLE, 2, 1, {});
  s.Raw(LE16(305) + LE16(2) + LE32(4) + "Soft");
  s.Raw(LE32(0));
  s.Raw(Zeros(64));
  return s;
}

// Directories placed 6 bytes apart, each next offset falling in a later
// entry: every directory overlaps the one before. Built whole, as no single
// field of a sound block can make it.
TSample ExifOverlapSample() {
  const uint32_t entries = 600, cells = 1800;  // 6-byte cells after the TIFF header
  TSample s;
  s.Raw(std::string("Exif\0\0", 6) + "II" + LE16(42) + LE32(8));
  for (uint32_t m = 0; m < cells; ++m) {
    const uint32_t next = m >= 2 * entries ? 8 + 6 * (m - 2 * entries + 1) : 0x01020304u;
    s.Raw(LE16(entries) + LE32(next));
  }
  s.Mark("overlapping directories", 6 + 8, eLE, 2, {});
  s.Fields.back().Extra = {entries};
  return s;
}

// One directory whose text entries all point at the same long text: each
// copy counts against what the block holds.
TSample ExifSharedTextSample() {
  const uint32_t entries = 800, text = 8000;
  TSample s;
  s.Raw(std::string("Exif\0\0", 6) + "II" + LE16(42) + LE32(8));
  const uint32_t data = 8 + 2 + entries * 12 + 4;
  s.Raw(LE16(entries));
  for (uint32_t i = 0; i < entries; ++i) {
    s.Raw(LE16(i == 0 ? 271 : 270) + LE16(2) + LE32(text));
    if (i == 0)
      s.Fields[s.Add("make offset, shared by every entry", eLE, 4, data, {})].Extra = {data};
    else
      s.Raw(LE32(data));
  }
  s.Raw(LE32(0) + std::string(text - 1, 'T') + std::string(1, '\0'));
  return s;
}

// JPEG: an APP0 (JFIF) segment, an APP1 Exif segment, the frame header.
TSample JpegSample() {
  TSample s;
  s.Raw(std::string("\xFF\xD8\xFF\xE0", 4));
  s.Add("JFIF segment length", eBE, 2, 16, {});
  s.Raw(std::string("JFIF\0\x01\x01\x00", 8) + BE16(1) + BE16(1) + Zeros(2));
  s.Raw(std::string("\xFF\xE1", 2));
  const size_t app1 = s.Add("Exif segment length", eBE, 2, 0, {});
  const size_t app1Start = s.Size() - 2;
  TSample e = ExifSample();
  const size_t at = s.Size();
  s.Raw(e.Bytes);
  for (TField f : e.Fields) {
    f.Offset += at;
    f.Keeps.clear();
    s.Fields.push_back(f);
  }
  s.Fill(app1, s.Size() - app1Start);
  s.Raw(std::string("\xFF\xDB", 2));
  s.Add("quantisation segment length", eBE, 2, 67, {});
  s.Raw(Zeros(65));
  s.Raw(std::string("\xFF\xC0", 2));
  s.Raw(BE16(17) + std::string(1, '\x08') + BE16(48) + BE16(64) + std::string(1, '\x03') + Zeros(9));
  s.Raw(std::string("\xFF\xD9", 2));
  s.Raw(Zeros(2000));
  return s;
}

// PNG: header chunk, a physical-size chunk, a text chunk, data, end.
TSample PngSample() {
  TSample s;
  s.Raw(std::string("\x89PNG\r\n\x1A\n", 8));
  s.Add("header chunk length", eBE, 4, 13, {});
  s.Raw("IHDR" + BE32(64) + BE32(48) + std::string("\x08\x02\0\0\0", 5) + Zeros(4));
  s.Add("text chunk length", eBE, 4, 9, {"width", "height", "format", "depth"});
  s.Raw("tEXt" + std::string("Title\0abc", 9) + Zeros(4));
  s.Add("physical chunk length", eBE, 4, 9, {"width", "height", "format", "depth"});
  s.Raw("pHYs" + BE32(2835) + BE32(2835) + std::string(1, '\x01') + Zeros(4));
  s.Add("data chunk length", eBE, 4, 1000, {"width", "height", "format", "depth"});
  s.Raw("IDAT" + std::string(1000, '\x33') + Zeros(4));
  s.Raw(Zeros(4) + "IEND" + Zeros(4));
  return s;
}

// TIFF: a directory with width, height, bits, resolution.
TSample TiffSample() {
  TSample s;
  s.Raw("II" + LE16(42));
  s.Add("first directory offset", eLE, 4, 8, {});
  const uint32_t n = 5, data = 8 + 2 + n * 12 + 4;
  s.Add("entry count", eLE, 2, n, {});
  s.Raw(LE16(256) + LE16(3) + LE32(1) + LE32(64));
  s.Raw(LE16(257) + LE16(3) + LE32(1) + LE32(48));
  s.Raw(LE16(258) + LE16(3));
  s.Add("bits per sample count", eLE, 4, 3, {});
  s.Add("bits per sample offset", eLE, 4, data, {});
  s.Raw(LE16(277) + LE16(3) + LE32(1) + LE32(3));
  s.Raw(LE16(282) + LE16(5));
  s.Add("resolution count", eLE, 4, 1, {});
  s.Add("resolution offset", eLE, 4, data + 6, {});
  s.Add("next directory offset", eLE, 4, 0, {});
  s.Raw(LE16(8) + LE16(8) + LE16(8) + LE32(72) + LE32(1));
  s.Raw(std::string(3000, '\x44'));
  return s;
}

// WEBP: a lossy frame inside RIFF.
TSample WebpSample() {
  TSample s;
  s.Raw("RIFF");
  const size_t riff = s.Add("RIFF size", eLE, 4, 0, {});
  s.Raw("WEBP");
  s.Raw("VP8 ");
  s.Add("frame chunk size", eLE, 4, 2000, {});
  s.Raw(std::string("\x10\x02\x00\x9D\x01\x2A", 6) + LE16(64) + LE16(48) + std::string(1990, '\x55'));
  s.Fill(riff, s.Size() - 8);
  return s;
}

// GIF: screen descriptor, a comment extension, an image.
TSample GifSample() {
  TSample s;
  s.Raw("GIF89a" + LE16(64) + LE16(48) + std::string("\x80\0\0", 3) + Zeros(6));
  s.Raw(std::string("\x21\xFE", 2));
  s.Add("comment sub-block length", eLE, 1, 5, {"width", "height", "format"});
  s.Raw("hello" + std::string(1, '\0'));
  s.Raw(std::string(1, '\x2C') + LE16(0) + LE16(0) + LE16(64) + LE16(48) + std::string(1, '\0') + std::string(1, '\x02'));
  s.Add("image data sub-block length", eLE, 1, 200, {"width", "height", "format"});
  s.Raw(std::string(200, '\x01') + std::string(1, '\0') + ";");
  return s;
}

// BMP: file header, information header, pixels.
TSample BmpSample() {
  TSample s;
  s.Raw("BM");
  s.Add("file size", eLE, 4, 0, {"width", "height", "format", "depth"});
  s.Raw(LE32(0));
  s.Add("pixel offset", eLE, 4, 54, {"width", "height", "format", "depth"});
  s.Add("information header size", eLE, 4, 40, {});
  s.Raw(LE32(64) + LE32(48) + LE16(1) + LE16(24) + LE32(0) + LE32(64 * 48 * 3) + LE32(2835) + LE32(2835) + LE32(0) +
        LE32(0));
  s.Raw(std::string(64 * 48 * 3, '\x66'));
  s.Fill(0, s.Size());
  return s;
}


const std::vector<std::string> kPicture = {"format", "width", "height", "fps"};

// AVI: the header list with the main header and an OpenDML list.
TSample AviSample() {
  TSample s;
  s.Raw("RIFF");
  const size_t riff = s.Add("RIFF size", eLE, 4, 0, {"format", "width", "height", "fps", "duration"});
  s.Raw("AVI LIST");
  const size_t hdrl = s.Add("header list size", eLE, 4, 0, kPicture);
  const size_t hdrlStart = s.Size();
  s.Raw("hdrlavih");
  s.Add("main header size", eLE, 4, 56, kPicture);
  s.Raw(LE32(40000) + LE32(0) + LE32(0) + LE32(0));
  s.Add("total frames", eLE, 4, 250, kPicture);
  s.Raw(LE32(0) + LE32(1) + LE32(0) + LE32(640) + LE32(480) + Zeros(16));
  s.Raw("LIST");
  s.Add("OpenDML list size", eLE, 4, 4 + 12, kPicture);
  s.Raw("odmldmlh" + LE32(4));
  s.Add("extended frame count", eLE, 4, 500, kPicture);
  s.Fill(hdrl, s.Size() - hdrlStart);
  s.Raw("LIST" + LE32(4 + 1000) + "movi" + std::string(1000, '\x01'));
  s.Fill(riff, s.Size() - 8);
  return s;
}

// FLV: header, a script tag with the metadata array, a video tag.
TSample FlvSample() {
  TSample s;
  s.Raw("FLV" + std::string(1, '\x01') + std::string(1, '\x05'));
  s.Add("header size", eBE, 4, 9, {});
  s.Raw(BE32(0) + std::string(1, '\x12'));
  const size_t tag = s.Add("script tag data size", eBE, 3, 0, {});
  s.Raw(BE24(0) + std::string(1, '\0') + BE24(0));
  const size_t start = s.Size();
  s.Raw(std::string(1, '\x02'));
  s.Add("event name length", eBE, 2, 10, {});
  s.Raw("onMetaData" + std::string(1, '\x08'));
  s.Add("metadata array count", eBE, 4, 4, {});
  auto prop = [&](const std::string& AName, double AValue, std::vector<std::string> AKeeps) {
    s.Add(AName + " name length", eBE, 2, AName.size(), AKeeps);
    s.Raw(AName + std::string(1, '\0') + vtest::BEDouble(AValue));
  };
  prop("duration", 62.5, {});
  prop("width", 1280, {"duration"});
  prop("height", 720, {"duration", "width"});
  prop("framerate", 25, {"duration", "width", "height"});
  s.Raw(std::string("\x00\x00\x09", 3));
  s.Fill(tag, s.Size() - start);
  s.Raw(BE32(s.Size() - start + 11) + std::string(1, '\x09') + BE24(100) + BE24(0) + std::string(1, '\0') + BE24(0) +
        std::string(100, '\x17') + BE32(111));
  return s;
}

// MP4: file type, movie box with its header and a track header, free box.
TSample Mp4Sample() {
  TSample s;
  s.Add("file type box size", eBE, 4, 24, {});
  s.Raw("ftypisom" + BE32(512) + "isomiso2");
  const size_t moov = s.Add("movie box size", eBE, 4, 0, {});
  const size_t moovStart = s.Size() - 4;
  s.Raw("moov");
  s.Add("movie header box size", eBE, 4, 108, {});
  s.Raw("mvhd" + BE32(0) + BE32(0) + BE32(0) + BE32(1000) + BE32(5000) + BE32(0x00010000) + BE16(0x0100) + Zeros(10) +
        Zeros(36) + Zeros(24) + BE32(2));
  const size_t trak = s.Add("track box size", eBE, 4, 0, {"duration"});
  const size_t trakStart = s.Size() - 4;
  s.Raw("trak");
  s.Add("track header box size", eBE, 4, 92, {"duration"});
  s.Raw("tkhd" + BE32(7) + BE32(0) + BE32(0) + BE32(1) + BE32(0) + BE32(5000) + Zeros(8) + BE16(0) + BE16(0) +
        BE16(0) + BE16(0) + Zeros(36) + BE32(320u << 16) + BE32(240u << 16));
  s.Fill(trak, s.Size() - trakStart);
  s.Fill(moov, s.Size() - moovStart);
  s.Add("free box size", eBE, 4, 8 + 2000, {"format", "duration", "width", "height"});
  s.Raw("free" + std::string(2000, '\0'));
  return s;
}

// Matroska: every element size written as an 8-byte number.
TSample MkvSample() {
  TSample s;
  auto open = [&](const std::string& AId, const std::string& AName, std::vector<std::string> AKeeps) {
    s.Raw(AId);
    return s.Add(AName + " size", eVInt8, 8, 0, std::move(AKeeps));
  };
  auto close = [&](size_t AField) { s.Fill(AField, s.Size() - (s.Fields[AField].Offset + 8)); };
  const size_t ebml = open(vtest::Bytes({0x1A, 0x45, 0xDF, 0xA3}), "EBML header", {});
  s.Raw(vtest::Bytes({0x42, 0x82, 0x84}) + "webm");
  close(ebml);
  const size_t seg = open(vtest::Bytes({0x18, 0x53, 0x80, 0x67}), "segment", {});
  const size_t info = open(vtest::Bytes({0x15, 0x49, 0xA9, 0x66}), "information", {});
  s.Raw(vtest::Bytes({0x2A, 0xD7, 0xB1, 0x83, 0x0F, 0x42, 0x40}));
  s.Raw(vtest::Bytes({0x44, 0x89, 0x88}) + vtest::BEDouble(12345.0));
  close(info);
  const size_t tracks = open(vtest::Bytes({0x16, 0x54, 0xAE, 0x6B}), "track list", {"duration"});
  const size_t entry = open(vtest::Bytes({0xAE}), "track entry", {"duration"});
  s.Raw(vtest::Bytes({0x83, 0x81, 0x01}));
  const size_t video = open(vtest::Bytes({0xE0}), "video settings", {"duration"});
  s.Raw(vtest::Bytes({0xB0, 0x82, 0x02, 0x80, 0xBA, 0x82, 0x01, 0xE0}));
  close(video);
  close(entry);
  close(tracks);
  const size_t cluster = open(vtest::Bytes({0x1F, 0x43, 0xB6, 0x75}), "cluster", {"format", "duration", "width", "height"});
  const size_t block = open(vtest::Bytes({0xA3}), "block", {"format", "duration", "width", "height"});
  s.Raw(std::string(500, '\x05'));
  close(block);
  close(cluster);
  close(seg);
  return s;
}

// ASF (a .wmv): header object with file properties, a video and an audio
// stream, a content description.
TSample AsfSample() {
  const std::string header = vtest::Bytes({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA,
                                           0x00, 0x62, 0xCE, 0x6C});
  const std::string fileProps = vtest::Bytes({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00,
                                              0xC0, 0x0C, 0x20, 0x53, 0x65});
  const std::string streamProps = vtest::Bytes({0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00,
                                                0xC0, 0x0C, 0x20, 0x53, 0x65});
  const std::string audio = vtest::Bytes({0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80,
                                          0x5F, 0x5C, 0x44, 0x2B});
  const std::string video = vtest::Bytes({0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80,
                                          0x5F, 0x5C, 0x44, 0x2B});
  const std::string content = vtest::Bytes({0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA,
                                            0x00, 0x62, 0xCE, 0x6C});
  TSample s;
  s.Raw(header);
  const size_t hsize = s.Add("header object size", eLE, 8, 0, {"format", "width", "height", "duration"});
  s.Add("header object count", eLE, 4, 4, {});
  s.Raw(std::string("\x01\x02", 2));
  auto object = [&](const std::string& AGuid, const std::string& AName, const std::string& ABody,
                    std::vector<std::string> AKeeps) {
    s.Raw(AGuid);
    s.Add(AName + " size", eLE, 8, 24 + ABody.size(), std::move(AKeeps));
    s.Raw(ABody);
  };
  object(fileProps, "file properties object",
         Zeros(40) + LE64(100000000) + LE64(0) + LE64(0) + Zeros(24), {});
  object(streamProps, "video stream object",
         video + Zeros(16) + LE64(0) + LE32(11) + LE32(0) + LE16(2) + LE32(0) + LE32(640) + LE32(480) + Zeros(3), {});
  object(streamProps, "audio stream object",
         audio + Zeros(16) + LE64(0) + LE32(18) + LE32(0) + LE16(1) + LE32(0) + LE16(0x161) + LE16(2) + LE32(44100) +
             LE32(16000) + LE16(0) + LE16(16) + LE16(0),
         {});
  s.Raw(content);
  s.Add("content description object size", eLE, 8, 24 + 10 + 10, {"format", "width", "height", "duration"});
  s.Add("title length", eLE, 2, 10, {});
  s.Raw(LE16(0) + LE16(0) + LE16(0) + LE16(0) + vtest::U16("Clip") + LE16(0));
  s.Fill(hsize, s.Size());
  s.Raw(std::string(2000, '\0'));
  return s;
}

// The same ASF file read by the audio reader, for its texts (the title of
// the content description): what the video facts keep does not apply.
TSample AsfAudioSample() {
  TSample s = AsfSample();
  for (TField& f : s.Fields) f.Keeps.clear();
  return s;
}

// RealMedia: file header, properties, a video stream, a content description.
TSample RmSample() {
  TSample s;
  s.Raw(".RMF");
  s.Add("file header size", eBE, 4, 18, {});
  s.Raw(BE16(0) + BE32(0) + BE32(3));
  s.Raw("PROP");
  s.Add("properties chunk size", eBE, 4, 50, {});
  s.Raw(BE16(0) + BE32(0) + BE32(300000) + BE32(0) + BE32(0) + BE32(0) + BE32(8000) + BE32(0) + BE32(0) + BE32(0) +
        BE16(1) + BE16(0));
  const std::string mime = "video/x-pn-realvideo";
  const std::string typeData = std::string("VIDORV40", 8) + BE32(0) + BE16(320) + BE16(240) + BE16(24) + BE16(0) +
                               BE16(0) + BE16(25) + BE16(0x8000) + Zeros(4);
  s.Raw("MDPR");
  s.Add("media properties chunk size", eBE, 4, 10 + 2 + 28 + 1 + 4 + 1 + mime.size() + 4 + typeData.size(),
        {"duration"});
  s.Raw(BE16(0) + BE16(0) + Zeros(28) + std::string(1, '\x04') + "Name");
  s.Add("MIME type length", eBE, 1, mime.size(), {"duration"});
  s.Raw(mime);
  s.Add("type-specific length", eBE, 4, typeData.size(), {"duration"});
  s.Raw(typeData);
  s.Raw("CONT");
  s.Add("content chunk size", eBE, 4, 10 + 8 + 4, {"duration", "width", "height", "fps"});
  s.Raw(BE16(0));
  s.Add("content title length", eBE, 2, 4, {"duration", "width", "height", "fps"});
  s.Raw("Clip" + BE16(0) + BE16(0) + BE16(0));
  s.Raw("DATA" + BE32(10 + 1000) + BE16(0) + std::string(1000, '\0'));
  return s;
}

// PDF: a catalog, a page tree with one page, an information dictionary, a
// content stream, the classic cross-reference table.
TSample PdfSample() {
  TSample s;
  s.Raw("%PDF-1.4\n");
  std::vector<size_t> offsets;
  auto obj = [&](const std::string& ABody) {
    offsets.push_back(s.Size());
    s.Raw(std::to_string(offsets.size()) + " 0 obj\n" + ABody + "\nendobj\n");
  };
  obj("<< /Type /Catalog /Pages 2 0 R >>");
  offsets.push_back(s.Size());
  s.Raw("2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count ");
  s.Add("page count", eDec10, 10, 1, {"format"});
  s.Raw(" >>\nendobj\n");
  obj("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R >>");
  obj("<< /Title (Der Titel) /Author (Me) >>");
  offsets.push_back(s.Size());
  s.Raw("5 0 obj\n<< /Length ");
  s.Add("stream length", eDec10, 10, 40, {});
  s.Raw(" >>\nstream\n" + std::string(40, 'x') + "\nendstream\nendobj\n");
  const size_t xref = s.Size();
  s.Raw("xref\n0 6\n0000000000 65535 f \n");
  for (size_t i = 0; i < offsets.size(); ++i) {
    s.Add("offset of object " + std::to_string(i + 1), eDec10, 10, offsets[i], {});
    s.Raw(" 00000 n \n");
  }
  s.Raw("trailer\n<< /Size 6 /Root 1 0 R /Info 4 0 R >>\nstartxref\n");
  s.Add("cross-reference offset", eDec10, 10, xref, {});
  s.Raw("\n%%EOF\n");
  return s;
}

// A word-processing document in a ZIP archive: core properties, stored.
TSample DocxSample() {
  const std::string core =
      "<?xml version=\"1.0\"?><cp:coreProperties "
      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Der Titel</dc:title><dc:creator>Me</dc:creator>"
      "</cp:coreProperties>";
  const std::string types =
      "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Override PartName=\"/word/document.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
  const std::string doc = "<?xml version=\"1.0\"?><w:document/>";
  struct TEntry {
    std::string Name, Data;
    size_t At = 0;
  };
  std::vector<TEntry> entries = {{"[Content_Types].xml", types}, {"word/document.xml", doc}, {"docProps/core.xml", core}};
  TSample s;
  for (auto& e : entries) {
    e.At = s.Size();
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.Data.data()), uInt(e.Data.size())));
    s.Raw(LE32(0x04034b50) + LE16(20) + LE16(0) + LE16(0) + LE16(0) + LE16(0) + LE32(crc));
    s.Add(e.Name + ": local compressed size", eLE, 4, e.Data.size(), {});
    s.Add(e.Name + ": local size", eLE, 4, e.Data.size(), {});
    s.Add(e.Name + ": local name length", eLE, 2, e.Name.size(), {});
    s.Add(e.Name + ": local extra length", eLE, 2, 0, {});
    s.Raw(e.Name + e.Data);
  }
  const size_t cd = s.Size();
  for (auto& e : entries) {
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.Data.data()), uInt(e.Data.size())));
    s.Raw(LE32(0x02014b50) + LE16(20) + LE16(20) + LE16(0) + LE16(0) + LE16(0) + LE16(0) + LE32(crc));
    s.Add(e.Name + ": compressed size", eLE, 4, e.Data.size(), {});
    s.Add(e.Name + ": size", eLE, 4, e.Data.size(), {});
    s.Add(e.Name + ": name length", eLE, 2, e.Name.size(), {});
    s.Add(e.Name + ": extra length", eLE, 2, 0, {});
    s.Add(e.Name + ": comment length", eLE, 2, 0, {});
    s.Raw(LE16(0) + LE16(0) + LE32(0));
    s.Add(e.Name + ": local header offset", eLE, 4, e.At, {});
    s.Raw(e.Name);
  }
  const size_t cdSize = s.Size() - cd;
  s.Raw(LE32(0x06054b50) + LE16(0) + LE16(0));
  s.Add("entries on this disk", eLE, 2, entries.size(), {});
  s.Add("entries", eLE, 2, entries.size(), {});
  s.Add("central directory size", eLE, 4, cdSize, {});
  s.Add("central directory offset", eLE, 4, cd, {});
  s.Add("archive comment length", eLE, 2, 0, {});
  return s;
}

// RTF: an information group, a binary run, text.
TSample RtfSample() {
  TSample s;
  s.Raw("{\\rtf1\\ansi{\\info{\\title Der Titel}{\\author Me}}{\\*\\pict\\bin");
  s.Add("binary run length", eDec10, 10, 8, {"format", "title", "author"});
  s.Raw(" " + std::string(8, '\x01') + "}Text\\par}");
  return s;
}


// ISO base media boxes: Open writes the size field and the type, Close
// fills the size.
struct TBoxes {
  TSample& S;
  size_t Open(const std::string& AType, std::vector<std::string> AKeeps) {
    const size_t f = S.Add(AType + " box size", eBE, 4, 0, std::move(AKeeps));
    S.Raw(AType);
    return f;
  }
  void Close(size_t AField) { S.Fill(AField, S.Size() - S.Fields[AField].Offset); }
};

// M4A: file type, movie with an audio track and an item list, media data.
TSample M4aSample() {
  TSample s;
  TBoxes b{s};
  const std::vector<std::string> kRead = {"format", "duration", "rate", "channels"};
  size_t f = b.Open("ftyp", {});
  s.Raw("M4A " + BE32(0) + "M4A mp42isom");
  b.Close(f);
  const size_t moov = b.Open("moov", {});
  f = b.Open("mvhd", {});
  s.Raw(BE32(0) + BE32(0) + BE32(0) + BE32(1000) + BE32(3000) + BE32(0x00010000) + BE16(0x0100) + Zeros(10) +
        Zeros(36) + Zeros(24) + BE32(2));
  b.Close(f);
  const size_t trak = b.Open("trak", {"duration"});
  f = b.Open("tkhd", {"duration"});
  s.Raw(BE32(7) + BE32(0) + BE32(0) + BE32(1) + BE32(0) + BE32(3000) + Zeros(8) + BE16(0) + BE16(0) + BE16(0x0100) +
        BE16(0) + Zeros(36) + BE32(0) + BE32(0));
  b.Close(f);
  const size_t mdia = b.Open("mdia", {"duration"});
  const size_t minf = b.Open("minf", {"duration"});
  const size_t stbl = b.Open("stbl", {"duration"});
  f = b.Open("stsd", {"duration"});
  s.Raw(BE32(0) + BE32(1) + BE32(36) + "mp4a" + Zeros(6) + BE16(1) + BE16(0) + BE16(0) + BE32(0) + BE16(2) + BE16(16) +
        BE16(0) + BE16(0) + BE16(44100) + BE16(0));
  b.Close(f);
  f = b.Open("stsz", {"duration", "rate", "channels"});
  s.Raw(BE32(0) + BE32(0) + BE32(130));
  b.Close(f);
  b.Close(stbl);
  b.Close(minf);
  b.Close(mdia);
  b.Close(trak);
  const size_t udta = b.Open("udta", kRead);
  const size_t meta = b.Open("meta", kRead);
  s.Raw(BE32(0));
  f = b.Open("hdlr", kRead);
  s.Raw(BE32(0) + BE32(0) + "mdirappl" + Zeros(9));
  b.Close(f);
  const size_t ilst = b.Open("ilst", kRead);
  const std::string title = "Song";
  s.Add("title item size", eBE, 4, 24 + title.size(), kRead);
  s.Raw("\xA9nam");
  s.Add("title data box size", eBE, 4, 16 + title.size(), kRead);
  s.Raw("data" + BE32(1) + BE32(0) + title);
  b.Close(ilst);
  b.Close(meta);
  b.Close(udta);
  b.Close(moov);
  f = b.Open("mdat", Plus(kRead, {"title"}));
  s.Raw(std::string(4000, '\x21'));
  b.Close(f);
  return s;
}

// HEIF: file type, a meta box with the item properties (size, pixels).
TSample HeifSample() {
  TSample s;
  TBoxes b{s};
  size_t f = b.Open("ftyp", {});
  s.Raw("mif1" + BE32(0) + "mif1heic");
  b.Close(f);
  const size_t meta = b.Open("meta", {});
  s.Raw(BE32(0));
  f = b.Open("hdlr", {});
  s.Raw(BE32(0) + BE32(0) + "pict" + Zeros(13));
  b.Close(f);
  const size_t iprp = b.Open("iprp", {});
  const size_t ipco = b.Open("ipco", {});
  f = b.Open("ispe", {});
  s.Raw(BE32(0) + BE32(640) + BE32(480));
  b.Close(f);
  f = b.Open("pixi", {"width", "height"});
  s.Raw(BE32(0));
  s.Add("pixi channel count", eBE, 1, 3, {"width", "height"});
  s.Raw(std::string("\x08\x08\x08", 3));
  b.Close(f);
  b.Close(ipco);
  b.Close(iprp);
  b.Close(meta);
  f = b.Open("mdat", {"width", "height", "depth", "format"});
  s.Raw(std::string(2000, '\x31'));
  b.Close(f);
  return s;
}

// MPEG program stream: a pack, a system header, padding, a video packet with
// a time stamp and the sequence header, a later pack and packet.
std::string Pts(uint64_t APts) {
  std::string p;
  p += char(0x21 | ((APts >> 29) & 0x0E));
  p += char((APts >> 22) & 0xFF);
  p += char(((APts >> 14) & 0xFE) | 1);
  p += char((APts >> 7) & 0xFF);
  p += char(((APts << 1) & 0xFE) | 1);
  return p;
}
TSample MpegSample() {
  TSample s;
  // MPEG-1 packs: the walk takes every pack as 8 bytes long.
  const std::string pack = std::string("\x00\x00\x01\xBA\x21\x00\x01\x00\x01\x80\x1B\x91", 12);
  s.Raw(pack);
  s.Raw(std::string("\x00\x00\x01\xBB", 4));
  // Until the sequence header is found the walk decides the frame rate,
  // and with it the frame the duration adds.
  s.Add("system header length", eBE, 2, 12, {});
  s.Raw(std::string("\x80\x01\x89\x04\xE1\xFF\xE0\xE0\xE8\xC0\xC0\x20", 12));
  s.Raw(std::string("\x00\x00\x01\xBE", 4));
  s.Add("padding packet length", eBE, 2, 20, {});
  s.Raw(std::string(20, '\xFF'));
  // The packet header the walk steps over: its length and two time stamps
  // (12 bytes with the length), then the sequence header.
  const std::string payload = Pts(90000) + Pts(90000) +
                              std::string("\x00\x00\x01\xB3\x16\x01\x20\x13\xFF\xFF\xE0\x18", 12) + Zeros(100);
  s.Raw(std::string("\x00\x00\x01\xE0", 4));
  s.Add("first video packet length", eBE, 2, payload.size(), {"duration"});
  s.Raw(payload);
  s.Raw(Zeros(3000));
  s.Raw(pack);
  const std::string later = std::string("\x81\x80\x05", 3) + Pts(90000 + 180000) + Zeros(100);
  s.Raw(std::string("\x00\x00\x01\xE0", 4));
  s.Add("last video packet length", eBE, 2, later.size(), {"duration", "width", "height", "fps"});
  s.Raw(later);
  s.Raw(std::string("\x00\x00\x01\xB9", 4));
  return s;
}

// ICO: a directory of two images, a bitmap and a PNG.
TSample IcoSample() {
  TSample s;
  s.Raw(LE16(0) + LE16(1));
  s.Add("image count", eLE, 2, 2, {});
  const uint32_t first = 6 + 2 * 16, bmpSize = 40 + 16 * 16 * 4 + 64, pngSize = 33 + 12;
  s.Raw(std::string("\x10\x10\x00\x00", 4) + LE16(1) + LE16(32));
  s.Add("first image size", eLE, 4, bmpSize, {});
  s.Add("first image offset", eLE, 4, first, {});
  s.Raw(std::string("\x20\x20\x00\x00", 4) + LE16(1) + LE16(32));
  s.Add("second image size", eLE, 4, pngSize, {});
  s.Add("second image offset", eLE, 4, first + bmpSize, {});
  s.Raw(LE32(40) + LE32(16) + LE32(32) + LE16(1) + LE16(32) + Zeros(24) + std::string(16 * 16 * 4 + 64, '\x7F'));
  s.Raw(std::string("\x89PNG\r\n\x1A\n", 8) + BE32(13) + "IHDR" + BE32(32) + BE32(32) +
        std::string("\x08\x06\0\0\0", 5) + Zeros(4) + Zeros(12));
  return s;
}

// ICNS: a table of contents, then two elements.
TSample IcnsSample() {
  TSample s;
  s.Raw("icns");
  s.Add("file length", eBE, 4, 0, {});
  s.Raw("TOC ");
  s.Add("table of contents length", eBE, 4, 8 + 16, {});
  s.Raw("is32");
  s.Add("table entry 1 length", eBE, 4, 8 + 100, {});
  s.Raw("il32");
  s.Add("table entry 2 length", eBE, 4, 8 + 200, {});
  s.Raw("is32");
  s.Add("element 1 length", eBE, 4, 8 + 100, {});
  s.Raw(std::string(100, '\x01'));
  s.Raw("il32");
  s.Add("element 2 length", eBE, 4, 8 + 200, {});
  s.Raw(std::string(200, '\x02'));
  s.Fill(0, s.Size());
  return s;
}

// JPEG 2000: signature, file type, header box with the image header and a
// resolution box, code stream.
TSample Jp2Sample() {
  TSample s;
  TBoxes b{s};
  s.Raw(std::string("\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A", 12));
  size_t f = b.Open("ftyp", {});
  s.Raw("jp2 " + BE32(0) + "jp2 ");
  b.Close(f);
  const size_t jp2h = b.Open("jp2h", {});
  f = b.Open("ihdr", {});
  s.Raw(BE32(48) + BE32(64) + BE16(3) + std::string("\x07\x07\x00\x00", 4));
  b.Close(f);
  const size_t res = b.Open("res ", {"width", "height", "depth"});
  f = b.Open("resc", {"width", "height", "depth"});
  s.Raw(BE16(2835) + BE16(1) + BE16(2835) + BE16(1) + std::string("\x00\x00", 2));
  b.Close(f);
  b.Close(res);
  b.Close(jp2h);
  f = b.Open("jp2c", {"width", "height", "depth", "resx"});
  s.Raw(std::string("\xFF\x4F\xFF\x51", 4) + std::string(1000, '\x09'));
  b.Close(f);
  return s;
}

// MIDI: the header chunk and two tracks.
TSample MidiSample() {
  TSample s;
  s.Raw("MThd");
  s.Add("header length", eBE, 4, 6, {});
  s.Raw(BE16(1) + BE16(2) + BE16(96));
  s.Raw("MTrk");
  s.Add("first track length", eBE, 4, 100, {"format"});
  s.Raw(std::string(100, '\x00'));
  s.Raw("MTrk");
  s.Add("second track length", eBE, 4, 100, {"format"});
  s.Raw(std::string(100, '\x00'));
  return s;
}

// FLAC in Ogg: the mapping's first packet, the comment block in the second
// page, audio.
TSample OggFlacSample() {
  TSample s;
  const std::string info = FlacStreamInfo(48000, 2, 16);
  std::string head = std::string("\x7F" "FLAC\x01\x00", 7) + BE16(1) + "fLaC" + std::string(1, '\0') + BE24(34) + info;
  s.Raw(audiofix::OggPage(head, 0, 0, 2));
  // The sample count sits in the stream information of the first page.
  const size_t infoAt = 28 + 17;
  Put(s.Bytes, TField{"", infoAt + 13, 5, eFlac36, {}, {}, {}, 0}, 96000);
  TSample c;
  c.Raw(std::string(1, '\x84'));
  const size_t len = c.Add("comment block length", eBE, 3, 0, {"format", "duration", "rate", "channels"});
  const size_t start = c.Size();
  c.Add("vendor length", eLE, 4, 1, {"format", "duration", "rate", "channels"});
  c.Raw("v");
  c.Add("comment field count", eLE, 4, 1, {"format", "duration", "rate", "channels"});
  c.Add("comment field length", eLE, 4, 10, {"format", "duration", "rate", "channels"});
  c.Raw("TITLE=Song");
  c.Fill(len, c.Size() - start);
  const std::string page = audiofix::OggPage(c.Bytes, 0, 1);
  const size_t at = s.Size() + (page.size() - c.Bytes.size());
  s.Raw(page);
  for (TField fld : c.Fields) {
    fld.Offset += at;
    s.Fields.push_back(fld);
  }
  s.Raw(audiofix::OggPage(std::string(3000, 'a'), 96000, 2, 4));
  return s;
}


// JPEG XL in its box container: signature box, file type, code stream.
TSample JxlSample() {
  TSample s;
  TBoxes b{s};
  size_t f = b.Open("JXL ", {});
  s.Raw(std::string("\x0D\x0A\x87\x0A", 4));
  b.Close(f);
  f = b.Open("ftyp", {});
  s.Raw("jxl " + BE32(0) + "jxl ");
  b.Close(f);
  f = b.Open("jxlc", {"width", "height", "format"});
  // Signature, then the small size header: 48 high, 64 wide.
  s.Raw(std::string("\xFF\x0A\x0B\x0E", 4) + std::string(500, '\x00'));
  b.Close(f);
  return s;
}

// ---------------------------------------------------------------------------
// Running one read in a child process

struct TOutcome {
  bool Ended = false;     // the child ended by itself
  int Status = 0;         // its wait status
  int64_t Peak = 0;       // heap bytes at the peak of the read
  TFacts Facts;
};

TOutcome RunRead(const std::function<TFacts(const std::string&)>& ARead, const std::string& AFile) {
  TOutcome out;
  int fds[2];
  if (pipe(fds) != 0) return out;
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    StartHeapCount();
    ResetHeapPeak();
    const int64_t base = gHeapNow.load();
    TFacts facts = ARead(AFile);
    std::string msg = "peak=" + std::to_string(gHeapPeak.load() - base) + "\n";
    for (const auto& [k, v] : facts) {
      std::string val = v;
      for (char& ch : val)
        if (ch == '\n' || ch == '\0') ch = ' ';
      msg += k + "=" + val + "\n";
    }
    size_t done = 0;
    while (done < msg.size()) {
      const ssize_t n = write(fds[1], msg.data() + done, msg.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, int(left.count())) <= 0) break;
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) {
      out.Ended = true;
      break;
    }
    text.append(buf, size_t(n));
  }
  close(fds[0]);
  if (!out.Ended) kill(pid, SIGKILL);
  waitpid(pid, &out.Status, 0);
  if (out.Ended && !(WIFEXITED(out.Status) && WEXITSTATUS(out.Status) == 0)) out.Ended = false;
  size_t at = 0;
  while (at < text.size()) {
    const size_t nl = text.find('\n', at);
    const std::string line = text.substr(at, nl - at);
    at = nl == std::string::npos ? text.size() : nl + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (line.compare(0, eq, "peak") == 0)
      out.Peak = std::atoll(line.c_str() + eq + 1);
    else
      out.Facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}


std::vector<TReaderCase> Readers() {
  return {
      {"MP3 with ID3v2", "mp3", Mp3Sample,
       {{"format", "1"}, {"rate", "44100"}, {"title", "Song"}, {"artist", "Band"}}, AudioFacts},
      {"WAV", "wav", WavSample, {{"format", std::to_string(int(aifWAV))}, {"rate", "8000"}, {"duration", "1.00"}, {"title", "Tune"}},
       AudioFacts},
      {"FLAC", "flac", FlacSample,
       {{"format", std::to_string(int(aifFLAC))}, {"rate", "44100"}, {"duration", "10.00"}, {"title", "Song"}, {"artist", "Band"}},
       AudioFacts},
      {"WavPack with APE tag", "wv", WavPackSample,
       {{"format", std::to_string(int(aifWV))}, {"rate", "44100"}, {"duration", "2.00"}, {"title", "Tune"}}, AudioFacts},
      {"WavPack 3", "wv", WavPack3Sample,
       {{"format", std::to_string(int(aifWV))}, {"rate", "44100"}, {"duration", "2.00"}, {"channels", "1"}}, AudioFacts},
      {"Monkey's Audio with APE tag", "ape", MonkeySample,
       {{"format", std::to_string(int(aifAPE))}, {"rate", "44100"}, {"title", "Tune"}, {"artist", "Band"}}, AudioFacts},
      {"Ogg Vorbis", "ogg", OggSample,
       {{"format", std::to_string(int(aifOGG))}, {"rate", "44100"}, {"duration", "10.00"}, {"title", "Song"}}, AudioFacts},
      {"Ogg Opus", "opus", OpusSample,
       {{"format", std::to_string(int(aifOGG))}, {"duration", "10.01"}, {"title", "Song"}, {"artist", "Band"}}, AudioFacts},
      {"Exif, every directory", "exif", ExifSample,
       {{"ok", "1"}, {"make", "MakerCo"}, {"model", "ModelXY"}, {"xres", "300.00"}, {"dirs", "2"}, {"count", "4"}},
       ExifFacts},
      {"Exif, overlapping directories", "exif", ExifOverlapSample, {}, ExifFacts},
      {"Exif, entries sharing one text", "exif", ExifSharedTextSample, {{"ok", "1"}, {"count", "800"}}, ExifFacts},
      {"JPEG with Exif", "jpg", JpegSample,
       {{"format", std::to_string(int(iifJPG))}, {"width", "64"}, {"height", "48"}}, ImageFacts},
      {"PNG", "png", PngSample,
       {{"format", std::to_string(int(iifPNG))}, {"width", "64"}, {"height", "48"}, {"resx", "72"}}, ImageFacts},
      {"TIFF", "tif", TiffSample,
       {{"format", std::to_string(int(iifTIFF))}, {"width", "64"}, {"height", "48"}, {"depth", "24"}}, ImageFacts},
      {"WEBP", "webp", WebpSample,
       {{"format", std::to_string(int(iifWEBP))}, {"width", "64"}, {"height", "48"}}, ImageFacts},
      {"GIF", "gif", GifSample, {{"format", std::to_string(int(iifGIF))}, {"width", "64"}, {"height", "48"}},
       ImageFacts},
      {"BMP", "bmp", BmpSample,
       {{"format", std::to_string(int(iifBMP))}, {"width", "64"}, {"height", "48"}, {"depth", "24"}}, ImageFacts},
      {"AVI", "avi", AviSample,
       {{"format", std::to_string(int(vifAVI))}, {"width", "640"}, {"height", "480"}, {"duration", "20.00"}},
       VideoFacts},
      {"FLV", "flv", FlvSample,
       {{"format", std::to_string(int(vifFLV))}, {"width", "1280"}, {"height", "720"}, {"duration", "62.50"}},
       VideoFacts},
      {"MP4", "mp4", Mp4Sample,
       {{"format", std::to_string(int(vifMP4))}, {"width", "320"}, {"height", "240"}, {"duration", "5.00"}},
       VideoFacts},
      {"Matroska", "mkv", MkvSample,
       {{"format", std::to_string(int(vifMKV))}, {"width", "640"}, {"height", "480"}, {"duration", "12.35"}},
       VideoFacts},
      {"ASF", "wmv", AsfSample,
       {{"format", std::to_string(int(vifWMV))}, {"width", "640"}, {"height", "480"}, {"duration", "10.00"}},
       VideoFacts},
      {"ASF audio with a title", "wma", AsfAudioSample,
       {{"format", std::to_string(int(aifWMA))}, {"rate", "44100"}, {"title", "Clip"}}, AudioFacts},
      {"RealMedia", "rm", RmSample,
       {{"format", std::to_string(int(vifRM))}, {"width", "320"}, {"height", "240"}, {"duration", "8.00"}},
       VideoFacts},
      {"M4A", "m4a", M4aSample,
       {{"format", std::to_string(int(aifM4A))}, {"rate", "44100"}, {"duration", "3.00"}, {"title", "Song"}},
       AudioFacts},
      {"Ogg FLAC", "flac", OggFlacSample,
       {{"format", std::to_string(int(aifFLAC))}, {"rate", "48000"}, {"duration", "2.00"}, {"title", "Song"}},
       AudioFacts},
      {"MIDI", "mid", MidiSample, {{"format", std::to_string(int(aifMIDI))}}, AudioFacts},
      {"HEIF", "heic", HeifSample,
       {{"format", std::to_string(int(iifHEIC))}, {"width", "640"}, {"height", "480"}, {"depth", "24"}}, ImageFacts},
      {"ICO", "ico", IcoSample, {{"format", std::to_string(int(iifICO))}, {"width", "32"}, {"images", "2"}},
       ImageFacts},
      {"ICNS", "icns", IcnsSample, {{"format", std::to_string(int(iifICNS))}, {"width", "32"}, {"images", "2"}},
       ImageFacts},
      {"JPEG 2000", "jp2", Jp2Sample,
       {{"format", std::to_string(int(iifJ2K))}, {"width", "64"}, {"height", "48"}, {"resx", "72"}}, ImageFacts},
      {"JPEG XL", "jxl", JxlSample,
       {{"format", std::to_string(int(iifJXL))}, {"width", "64"}, {"height", "48"}}, ImageFacts},
      {"MPEG", "mpg", MpegSample,
       {{"format", std::to_string(int(vifMPG))}, {"width", "352"}, {"height", "288"}, {"duration", "0.00"}},
       VideoFacts},
      {"PDF", "pdf", PdfSample,
       {{"format", std::to_string(int(difPDF))}, {"title", "Der Titel"}, {"pages", "1"}}, DocumentFacts},
      {"DOCX (ZIP)", "docx", DocxSample, {{"format", std::to_string(int(difDOCX))}, {"title", "Der Titel"}},
       DocumentFacts},
      {"RTF", "rtf", RtfSample, {{"format", std::to_string(int(difRTF))}, {"title", "Der Titel"}}, DocumentFacts},
  };
}

// The texts every reader reports.
const std::vector<const char*> kTextFacts = {"title", "artist", "author", "make", "model"};

// The heap a read may use: a small multiple of the file's size, plus the
// fixed buffers of the readers.
int64_t HeapBound(size_t AFileSize) { return int64_t(AFileSize) * 16 + (1 << 20); }

}  // namespace

TEST(SizeFields, EverySizeAgainstTheBytesThatRemain) {
  audiofix::TTempDir dir;
  for (const TReaderCase& rc : Readers()) {
    SCOPED_TRACE(rc.Reader);
    const TSample sample = rc.Build();
    ASSERT_FALSE(sample.Fields.empty());
    const std::string base = dir.Write("base." + rc.Extension, sample.Bytes);
    const TOutcome baseline = RunRead(rc.Read, base);
    ASSERT_TRUE(baseline.Ended) << "the unchanged sample does not read";
    for (const auto& [k, v] : rc.Expected) EXPECT_EQ(baseline.Facts.at(k), v) << "unchanged sample, " << k;

    std::vector<std::string> faults;
    for (const TField& field : sample.Fields) {
      std::vector<uint64_t> values = {0, MaxOf(field), std::min<uint64_t>(MaxOf(field), sample.Size() + 100)};
      values.insert(values.end(), field.Extra.begin(), field.Extra.end());
      for (uint64_t v : values) {
        std::string bytes = sample.Bytes;
        Put(bytes, field, v);
        const std::string file = dir.Write("case." + rc.Extension, bytes);
        TOutcome o = RunRead(rc.Read, file);
        const std::string what = field.Name + " = " + std::to_string(v) + ": ";
        if (!o.Ended) {
          faults.push_back(what + "the read did not end by itself (wait status " + std::to_string(o.Status) + ")");
          continue;
        }
        if (o.Peak > HeapBound(bytes.size()))
          faults.push_back(what + "heap at the peak " + std::to_string(o.Peak) + " bytes for a file of " +
                           std::to_string(bytes.size()));
        for (const std::string& k : field.Keeps)
          if (o.Facts[k] != baseline.Facts.at(k))
            faults.push_back(what + k + " lost (" + o.Facts[k] + " for " + baseline.Facts.at(k) + ")");
        if (field.Reads) {
          for (const auto& [k, want] : field.Reads(v))
            if (o.Facts[k] != want) faults.push_back(what + k + " " + o.Facts[k] + " for " + want);
        }
        const std::string bad = Impossible(o.Facts);
        if (!bad.empty()) faults.push_back(what + "impossible results " + bad);
        // A text is read whole or not at all: a text whose length or place
        // lies past the end of the file is dropped (or, where the tag is
        // refused, the name "case" of the file stands in); any other value
        // is bytes the reader took for text.
        const bool pastText =
            v > bytes.size() || (field.TextEnd != 0 && field.Offset + size_t(field.Width) + v > field.TextEnd);
        for (const char* k : pastText ? kTextFacts : std::vector<const char*>{}) {
          const auto b = baseline.Facts.find(k);
          if (b == baseline.Facts.end()) continue;
          const std::string& got = o.Facts[k];
          if (got != b->second && !got.empty() && got != "case")
            faults.push_back(what + k + " holds " + std::to_string(got.size()) + " bytes that are not the text (" +
                             got.substr(0, 24) + (got.size() > 24 ? "..." : "") + ")");
        }
      }
    }
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << rc.Reader << ":" << all;
  }
}

// The FLAC stream information's 36-bit sample count and a bit rate no stream
// can have: the count read whole, the rate that does not fit dropped.
TEST(SizeFields, FlacSampleCountAndImpossibleBitRate) {
  struct TCase {
    uint32_t Rate;
    uint64_t Samples;
    size_t FileSize;
    double Duration;
    int32_t BitRate;
  };
  const TCase cases[] = {
      {192000, (uint64_t(1) << 32) + 11520000, 1000000, 22429.6, 0},  // 8e6 bits over 22,429.6 s: 0.36 kbit/s
      {1048575, 1, 1000000, 1.0 / 1048575, 0},                         // 8.4e9 kbit/s does not fit
      {44100, 441000, 1000000, 10.0, 800},                             // an ordinary stream
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rate);
    std::string info = FlacStreamInfo(c.Rate, 2, 16);
    info[13] = char(info[13] | char((c.Samples >> 32) & 0x0F));
    info.replace(14, 4, BE32(uint32_t(c.Samples)));
    std::string file = "fLaC" + std::string(1, '\0') + BE24(34) + info + std::string(1, '\x81') + BE24(4) + Zeros(4);
    file += std::string(c.FileSize - file.size(), 'A');
    TMemoryStream m(file);
    TFlacTag t;
    ASSERT_EQ(t.ReadFromStream(m, true, true), 0);
    EXPECT_EQ(t.Samples, int64_t(c.Samples));
    EXPECT_NEAR(t.Duration(), c.Duration, 0.05);
    EXPECT_EQ(t.BitRate, c.BitRate);
  }
}

// The sizes the faults were met with: a tag that does not fit is skipped and
// the stream is read; an MP3 tag's frames read before its end still count.
TEST(SizeFields, TagsThatDoNotFit) {
  audiofix::TTempDir dir;
  TSample mp3 = Mp3Sample();
  Put(mp3.Bytes, mp3.Fields[0], 0x0FFFFFFF);
  TAudioInfo a;
  ASSERT_TRUE(a.ReadFromFile(dir.Write("t.mp3", mp3.Bytes)));
  EXPECT_EQ(a.Format, aifMP3);
  EXPECT_EQ(a.SampleRate, 44100);
  EXPECT_EQ(a.Title, "Song");
  EXPECT_EQ(a.Artist, "Band");
  EXPECT_GT(a.DurationExact, 0.5);

  const TSample wv = WavPackSample();
  size_t tagSize = 0;
  for (size_t i = 0; i < wv.Fields.size(); ++i)
    if (wv.Fields[i].Name == "APE tag size") tagSize = i;
  for (uint64_t v : {uint64_t(0x7FFFFF00), uint64_t(wv.Size() + 100)}) {
    SCOPED_TRACE(v);
    std::string bytes = wv.Bytes;
    Put(bytes, wv.Fields[tagSize], v);
    TAudioInfo w;
    ASSERT_TRUE(w.ReadFromFile(dir.Write("t.wv", bytes)));
    EXPECT_EQ(w.Format, aifWV);
    EXPECT_DOUBLE_EQ(w.DurationExact, 2.0);
    EXPECT_EQ(w.SampleRate, 44100);
    EXPECT_EQ(w.Title, "t");  // no tag: the title from the file name
  }
}

// Bit rates whose bits per second do not fit in 32 bits, as the faults were
// met: a WavPack 3 block larger than the file (the rate came out negative),
// a WavPack 4 file of one sample in 100 KB and a Monkey's Audio file with a
// sample rate of 0xFFFFFFFF (both came out saturated). Every reader's rate
// passes one bound: no rate, 0, for each; the stream values stay.
TEST(SizeFields, BitRatesThatDoNotFit) {
  audiofix::TTempDir dir;
  struct TCase {
    std::string Name;
    std::string Bytes;
    TAudioInfoFormat Format;
  };
  std::vector<TCase> cases;
  {
    TSample wv3 = WavPack3Sample();
    for (size_t i = 0; i < wv3.Fields.size(); ++i)
      if (wv3.Fields[i].Name == "block size") Put(wv3.Bytes, wv3.Fields[i], 0xFFFFFFF0u);
    cases.push_back({"v3.wv", wv3.Bytes, aifWV});
  }
  {
    const uint32_t flags = 1 | (9u << 23);
    std::string wv4 = "wvpk" + LE32(100000 - 8) + LE16(0x410) + LE16(0) + LE32(1) + LE32(0) + LE32(1) + LE32(flags) + LE32(0);
    wv4 += std::string(100000 - wv4.size(), '\x11');
    cases.push_back({"v4.wv", wv4, aifWV});
  }
  {
    TSample ape = MonkeySample();
    for (size_t i = 0; i < ape.Fields.size(); ++i)
      if (ape.Fields[i].Name == "sample rate") Put(ape.Bytes, ape.Fields[i], 0xFFFFFFFFu);
    ape.Bytes.insert(100, std::string(100000, '\x22'));  // inside the frames, before the tag
    cases.push_back({"big.ape", ape.Bytes, aifAPE});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TAudioInfo a;
    a.ReadFromFile(dir.Write(c.Name, c.Bytes));
    EXPECT_EQ(a.Format, c.Format);
    EXPECT_EQ(a.BitRate, 0);
  }
  // The bound itself: the largest rate that fits, and the first that does not.
  EXPECT_EQ(MediaBitRate(2147483647.0, 1), 2147483647);
  EXPECT_EQ(MediaBitRate(2147483648.0, 1), 0);
  EXPECT_EQ(MediaBitRate(2097151.0, 1024), 2097151);
  EXPECT_EQ(MediaBitRate(2097152.0, 1024), 0);
  EXPECT_EQ(MediaBitRate(2097152.0, 1000), 0);
  EXPECT_EQ(MediaBitRate(128.0, 1000), 128);
  EXPECT_EQ(MediaBitRate(-1.0, 1000), 0);
  EXPECT_EQ(MediaBitRate(std::nan(""), 1000), 0);
}

// The APE tag's own size decides alone: a size that cannot hold the footer
// or reaches before the start of the file makes the tag no tag (result 1, as
// for a file without one), whatever the bytes the size would point to. A
// reader that followed such a size read items from the footer, from behind
// it or from before the file, and failed on them (65535) or, with no items
// counted, took an empty tag for a good one (0). The file's tag as it is
// reads as a control.
TEST(SizeFields, ApeTagSizeThatCannotHoldTheTagIsNoTag) {
  const TSample wv = WavPackSample();
  size_t tagSize = 0, itemCount = 0;
  for (size_t i = 0; i < wv.Fields.size(); ++i) {
    if (wv.Fields[i].Name == "APE tag size") tagSize = i;
    if (wv.Fields[i].Name == "APE item count") itemCount = i;
  }
  {
    TMemoryStream s(wv.Bytes);
    TAPEv2Tag t;
    ASSERT_EQ(t.ReadFromStream(s), APE_RESULT_OK);
    EXPECT_EQ(t.Title, "Tune");
  }
  for (const uint32_t count : {2u, 0u})
    for (const uint64_t size : {uint64_t(0), uint64_t(16), uint64_t(31), uint64_t(wv.Size() + 1),
                                uint64_t(wv.Size() + 100), uint64_t(0x7FFFFF00), uint64_t(0xFFFFFFFF)}) {
      SCOPED_TRACE("size " + std::to_string(size) + ", items " + std::to_string(count));
      std::string bytes = wv.Bytes;
      Put(bytes, wv.Fields[tagSize], size);
      Put(bytes, wv.Fields[itemCount], count);
      TMemoryStream s(bytes);
      s.SetPosition(5);
      TAPEv2Tag t;
      EXPECT_EQ(t.ReadFromStream(s), APE_RESULT_NO_TAG);
      EXPECT_FALSE(t.Exists);
      EXPECT_EQ(t.FrameCount(), 0);
      EXPECT_EQ(t.Title, "");
      EXPECT_EQ(s.GetPosition(), 5);
    }
}
