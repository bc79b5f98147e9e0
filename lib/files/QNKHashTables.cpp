#include "QNKHashTables.h"

#include <algorithm>

#include "QNKArrayObjects.h"

namespace {
uint32_t BucketOf(const std::string& AKey, uint32_t ACount) { return MurmurHash2(AKey) % ACount; }
}  // namespace

// A bucket count (or filter size) of 0 is taken as 1: the modulo that places
// a key would otherwise divide by zero.
TStrIntHashTable::TStrIntHashTable(uint32_t ABucketCount)
    : FBucketCount(ABucketCount == 0 ? 1 : ABucketCount), FBuckets(FBucketCount) {}

const TStrIntHashTable::TPair* TStrIntHashTable::Find(const std::string& AKey) const {
  for (const TPair& p : FBuckets[BucketOf(AKey, FBucketCount)])
    if (p.Key == AKey) return &p;
  return nullptr;
}

void TStrIntHashTable::SetValue(const std::string& AKey, int32_t AValue) {
  auto& bucket = FBuckets[BucketOf(AKey, FBucketCount)];
  for (TPair& p : bucket)
    if (p.Key == AKey) {
      p.Value = AValue;
      return;
    }
  bucket.push_back({AKey, AValue});
}

int32_t TStrIntHashTable::GetValue(const std::string& AKey, int32_t ADefault) const {
  const TPair* p = Find(AKey);
  return p ? p->Value : ADefault;
}

bool TStrIntHashTable::TryGetValue(const std::string& AKey, int32_t& AValue) const {
  const TPair* p = Find(AKey);
  if (!p) return false;
  AValue = p->Value;
  return true;
}

bool TStrIntHashTable::ContainsKey(const std::string& AKey) const { return Find(AKey) != nullptr; }

void TStrIntHashTable::Clear() {
  for (auto& b : FBuckets) b.clear();
}

int32_t TStrIntHashTable::Count() const {
  int64_t n = 0;
  for (const auto& b : FBuckets) n += static_cast<int64_t>(b.size());
  return static_cast<int32_t>(n);
}

bool TStrIntHashTable::ContainsItems() const {
  for (const auto& b : FBuckets)
    if (!b.empty()) return true;
  return false;
}

TStrStrHashTable::TStrStrHashTable(uint32_t ABucketCount)
    : FBucketCount(ABucketCount == 0 ? 1 : ABucketCount), FBuckets(FBucketCount) {}

void TStrStrHashTable::SetValue(const std::string& AKey, const std::string& AValue) {
  auto& bucket = FBuckets[BucketOf(AKey, FBucketCount)];
  for (TPair& p : bucket)
    if (p.Key == AKey) {
      p.Value = AValue;
      return;
    }
  bucket.push_back({AKey, AValue});
}

bool TStrStrHashTable::TryGetValue(const std::string& AKey, std::string& AValue) const {
  AValue.clear();
  for (const TPair& p : FBuckets[BucketOf(AKey, FBucketCount)])
    if (p.Key == AKey) {
      AValue = p.Value;
      return true;
    }
  return false;
}

int32_t TStrStrHashTable::Count() const {
  int64_t n = 0;
  for (const auto& b : FBuckets) n += static_cast<int64_t>(b.size());
  return static_cast<int32_t>(n);
}

bool TStrStrHashTable::ContainsItems() const {
  for (const auto& b : FBuckets)
    if (!b.empty()) return true;
  return false;
}

TBloomFilter::TBloomFilter(uint32_t AFilterSize)
    : FFilterSize(AFilterSize == 0 ? 1 : AFilterSize),
      FByteCount(static_cast<int32_t>((static_cast<uint64_t>(FFilterSize) + 7) / 8)),
      FData(static_cast<size_t>(FByteCount)) {
  Clear();
}

void TBloomFilter::Add(const std::string& AKey) {
  const uint32_t bit = MurmurHash2(AKey) % FFilterSize;
  FData[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
  ++FCountItemsAdded;
}

bool TBloomFilter::MayContain(const std::string& AKey) const {
  const uint32_t bit = MurmurHash2(AKey) % FFilterSize;
  return (FData[bit / 8] >> (bit % 8)) & 1;
}

void TBloomFilter::Clear() {
  std::fill(FData.begin(), FData.end(), 0);
  FCountItemsAdded = 0;
}
