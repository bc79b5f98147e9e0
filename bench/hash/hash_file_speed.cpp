// Hashes one file per algorithm through GetFileHash and prints, per id, the
// throughput in MB/s (10^6 bytes per second) and the digest:
//   hash_file_speed <file> [id ...]        (no ids: every algorithm)
// With VX_HASH_PORTABLE=1 in the environment SHA-1 and SHA-256 leave the CPU's
// SHA instructions unused (the portable code, for a before/after comparison).
// Used by compare_peers.sh to set our numbers beside coreutils and openssl.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QNKHash64Funcs.h"
#include "QNKHashes.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <file> [id ...]\n", argv[0]);
    return 2;
  }
  const std::string file = argv[1];
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    std::fprintf(stderr, "cannot stat %s\n", file.c_str());
    return 1;
  }
  if (const char* portable = std::getenv("VX_HASH_PORTABLE"); portable && *portable == '1')
    SetHashShaExtensionsAllowed(false);
  std::vector<int32_t> ids;
  for (int i = 2; i < argc; ++i) ids.push_back(static_cast<int32_t>(std::atoi(argv[i])));
  if (ids.empty()) ids = HashAlgorithmIDs();
  for (int32_t id : ids) {
    const auto start = std::chrono::steady_clock::now();
    const std::string hex = GetFileHash(file, id, 16);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double mbs = secs > 0 ? static_cast<double>(st.st_size) / 1e6 / secs : 0.0;
    auto hash = CreateHashObject(id);
    std::printf("%d %s %.1f %s\n", id, hash ? hash->AlgorithmName().c_str() : "?", mbs, hex.c_str());
    std::fflush(stdout);
  }
  return 0;
}
