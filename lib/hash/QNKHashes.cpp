// The hash front-end: algorithm ids, one-call hashing of strings, streams
// and files, and the text form of the digest.
#include "QNKHashes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "QNKBigNum.h"

namespace {

// Hexadecimal digest text in base 16, or the same number in ABase. Bases
// outside 2..62 give "".
std::string DigestText(const IDigestResultPtr& ADigest, int32_t ABase) {
  const std::string hex = ADigest->HexText(false);
  if (ABase == 16) return hex;
  if (ABase < 2 || ABase > 62) return std::string();
  return ConvertBase(hex, 16, static_cast<uint8_t>(ABase));
}

bool IsRegularFile(const std::string& AFileName) {
  struct stat st {};
  if (AFileName.empty() || ::stat(AFileName.c_str(), &st) != 0) return false;
  // Regular files only: a folder has no content, and a pipe or device could
  // block or never end.
  return S_ISREG(st.st_mode);
}

}  // namespace

std::unique_ptr<THashBase> CreateHashObject(int32_t AAlgorithmID) {
  switch (AAlgorithmID) {
    case 1000: return std::make_unique<THashAdler32>();
    case 1001: return std::make_unique<THashWhirlPool>();
    case 2001: return std::make_unique<THashCRC32_BZIP2_REVERSED>();
    case 2002: return std::make_unique<THashCRC32_PKZIP>();
    case 2003: return std::make_unique<THashCRC32_PKZIP_REVERSED>();
    case 3001: return std::make_unique<THashGost>();
    case 5001: return std::make_unique<THashMD2>();
    case 5002: return std::make_unique<THashMD4>();
    case 5003: return std::make_unique<THashMD5>();
    case 6000: return std::make_unique<THashRIPEMD>();
    case 6001: return std::make_unique<THashRIPEMD128>();
    case 6002: return std::make_unique<THashRIPEMD160>();
    case 6003: return std::make_unique<THashRIPEMD256>();
    case 6004: return std::make_unique<THashRIPEMD320>();
    case 7001: return std::make_unique<THashSHA1>();
    case 7002: return std::make_unique<THashSHA2_224>();
    case 7003: return std::make_unique<THashSHA2_256>();
    case 7004: return std::make_unique<THashSHA2_384>();
    case 7005: return std::make_unique<THashSHA2_512>();
    case 7006: return std::make_unique<THashSHA3_224>();
    case 7007: return std::make_unique<THashSHA3_256>();
    case 7008: return std::make_unique<THashSHA3_384>();
    case 7009: return std::make_unique<THashSHA3_512>();
    default: return nullptr;
  }
}

std::vector<int32_t> HashAlgorithmIDs() {
  return {1000, 1001, 2001, 2002, 2003, 3001, 5001, 5002, 5003, 6000, 6001, 6002,
          6003, 6004, 7001, 7002, 7003, 7004, 7005, 7006, 7007, 7008, 7009};
}

std::string GetStringHash(const std::string& AText, int32_t AAlgorithmID, int32_t ABase) {
  const auto hash = CreateHashObject(AAlgorithmID);
  if (!hash) return std::string();
  return DigestText(hash->HashText(AText, hteUTF8), ABase);
}

std::string GetStreamHash(std::istream& AStream, int32_t AAlgorithmID, int32_t ABase) {
  const auto hash = CreateHashObject(AAlgorithmID);
  if (!hash) return std::string();
  // A stream that failed before the call (never opened, or its fail bit set
  // by an earlier read) holds nothing to hash: it used to give the digest of
  // the empty message, as if it had been read whole.
  if (AStream.fail()) return std::string();
  const IDigestResultPtr digest = hash->HashStream(&AStream, -1);
  // A failed read must not pass for the digest of the bytes read before it.
  if (AStream.bad()) return std::string();
  return DigestText(digest, ABase);
}

// Opens a file for reading its bytes. A file that exists but cannot be
// opened is an error of the stream that reaches the caller, with its reason;
// it used to give "" as a missing file does, so that the caller could not
// tell the two apart.
static void OpenForHashing(std::ifstream& AFile, const std::string& AFileName) {
  AFile.exceptions(std::ios::badbit);
  AFile.open(AFileName, std::ios::in | std::ios::binary);
  if (!AFile.is_open()) {
    const int err = errno;
    throw std::ios_base::failure("cannot open \"" + AFileName + "\": " + std::strerror(err),
                                 std::error_code(err, std::generic_category()));
  }
}

std::string GetFileHash(const std::string& AFileName, int32_t AAlgorithmID, int32_t ABase) {
  if (!CreateHashObject(AAlgorithmID)) return std::string();
  if (!IsRegularFile(AFileName)) return std::string();
  std::ifstream file;
  OpenForHashing(file, AFileName);
  return GetStreamHash(file, AAlgorithmID, ABase);
}

std::vector<std::string> GetFileHashes(const std::string& AFileName, const std::vector<int32_t>& AAlgorithmIDs,
                                       int32_t ABase, const std::function<bool(int64_t ABytesRead)>& AContinue) {
  std::vector<std::string> digests(AAlgorithmIDs.size());
  std::vector<std::unique_ptr<THashBase>> hashes;
  for (const int32_t id : AAlgorithmIDs) hashes.push_back(CreateHashObject(id));
  if (!IsRegularFile(AFileName)) return digests;
  std::ifstream file;
  OpenForHashing(file, AFileName);
  for (const auto& h : hashes)
    if (h) h->Restart();
  // One read feeds every hash; between two blocks the caller may stop it.
  std::vector<char> block(1 << 18);
  int64_t read = 0;
  while (file) {
    file.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::streamsize n = file.gcount();
    if (n <= 0) break;
    read += n;
    for (const auto& h : hashes)
      if (h) h->AddBytes(reinterpret_cast<const uint8_t*>(block.data()), static_cast<size_t>(n));
    if (AContinue && !AContinue(read)) return std::vector<std::string>(AAlgorithmIDs.size());
  }
  for (size_t i = 0; i < hashes.size(); ++i)
    if (hashes[i]) digests[i] = DigestText(hashes[i]->Conclude(), ABase);
  return digests;
}
