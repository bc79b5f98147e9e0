// How much memory extracting a ZIP entry holds: an entry that inflates past
// the size cap (a bomb, with an honest header or one claiming 100 bytes) is
// refused without holding much more than the cap, and an entry within the cap
// is read holding not much more than its own size, whatever its header says.
// The program's allocations are counted by replacing the global operator new.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "QNKZIPObjects.h"
#include "test_zip_helpers.h"

namespace {
std::atomic<size_t> gHeld{0};
std::atomic<size_t> gPeak{0};

void* Counted(size_t ASize) {
  void* p = std::malloc(ASize ? ASize : 1);
  if (!p) throw std::bad_alloc();
  const size_t now = gHeld += malloc_usable_size(p);
  size_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void Uncounted(void* p) {
  if (!p) return;
  gHeld -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(size_t ASize) { return Counted(ASize); }
void* operator new[](size_t ASize) { return Counted(ASize); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

using namespace docs_test;

namespace {

constexpr size_t kMiB = 1024 * 1024;

// Archives of one deflated entry "sheet1.xml": AReal MiB of zeros, and the
// size in its headers overwritten with AClaim unless it is negative.
void MakeArchive(const TempDir& ADir, const std::string& AName, int AReal, long AClaim) {
  int status = 0;
  const std::string out = RunPython(ADir, R"(
import sys, zipfile, struct
name, real, claim = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("sheet1.xml", "w") as f:
        for i in range(real):
            f.write(bytes(1 << 20))
if claim >= 0:
    d = bytearray(open(name, "rb").read())
    struct.pack_into("<I", d, 22, claim)  # the local header's size
    cd = d.rfind(b"PK\x01\x02")
    struct.pack_into("<I", d, cd + 24, claim)  # the central record's size
    open(name, "wb").write(d)
)", Quote(ADir / AName) + " " + std::to_string(AReal) + " " + std::to_string(AClaim), status);
  ASSERT_EQ(status, 0) << out;
}

struct Extracted {
  bool Refused = false;
  size_t Size = 0;
  size_t Peak = 0;  // the most held at once during the call, above what was held before
};

Extracted Extract(const std::string& AArchive, uint64_t ACap) {
  TZipFileExtractor ex(AArchive);
  ex.MaxEntrySize = ACap;
  Extracted r;
  const size_t before = gHeld.load();
  gPeak = before;
  try {
    const std::string s = ex.GetFileContent("sheet1.xml");
    r.Size = s.size();
    if (s.find_first_not_of('\0') != std::string::npos) r.Size = SIZE_MAX;
  } catch (const EZipError&) {
    r.Refused = true;
  }
  r.Peak = gPeak.load() - before;
  std::printf("%-40s cap %9llu: %s, peak +%zu KiB\n", AArchive.substr(AArchive.rfind('/') + 1).c_str(),
              static_cast<unsigned long long>(ACap), r.Refused ? "refused" : "read", r.Peak / 1024);
  return r;
}

}  // namespace

TEST(ZipEntryMemory, BombsAreRefusedHoldingNoMoreThanTheCap) {
  TempDir d;
  // 300 MiB of zeros against the default cap of 256 MiB; with a true header
  // and with one that claims 100 bytes.
  MakeArchive(d, "honest.zip", 300, -1);
  MakeArchive(d, "claims100.zip", 300, 100);
  for (const char* name : {"honest.zip", "claims100.zip"}) {
    const Extracted r = Extract(d / name, 256 * kMiB);
    EXPECT_TRUE(r.Refused) << name;
    EXPECT_LT(r.Peak, 2 * kMiB) << name;  // refused while counting, nothing kept
  }
}

TEST(ZipEntryMemory, EntriesWithinTheCapAreHeldOnce) {
  TempDir d;
  MakeArchive(d, "honest.zip", 24, -1);
  MakeArchive(d, "claims100.zip", 24, 100);
  MakeArchive(d, "claimsmore.zip", 24, 200 * kMiB);  // a header that claims too much
  for (const char* name : {"honest.zip", "claims100.zip", "claimsmore.zip"}) {
    const Extracted r = Extract(d / name, 32 * kMiB);
    EXPECT_FALSE(r.Refused) << name;
    EXPECT_EQ(r.Size, 24 * kMiB) << name;
    EXPECT_LT(r.Peak, 25 * kMiB) << name;
  }
  // Just over the cap, whatever the header says.
  for (const char* name : {"honest.zip", "claims100.zip", "claimsmore.zip"}) {
    const Extracted r = Extract(d / name, 24 * kMiB - 1);
    EXPECT_TRUE(r.Refused) << name;
    EXPECT_LT(r.Peak, 2 * kMiB) << name;
  }
}
