// Hashing strings, streams and files by numeric algorithm id; the digest
// comes back as upper-case hexadecimal text or as the same number written in
// another base (2 to 62).
//
// Ids: 1000 Adler-32, 1001 Whirlpool, 2001 CRC-32/BZIP2 (bytes reversed),
// 2002 CRC-32 (zlib), 2003 CRC-32 (zlib, bytes reversed), 3001 GOST R
// 34.11-94, 5001 MD2, 5002 MD4, 5003 MD5, 6000 RIPEMD, 6001 RIPEMD-128,
// 6002 RIPEMD-160, 6003 RIPEMD-256, 6004 RIPEMD-320, 7001 SHA-1,
// 7002 SHA-224, 7003 SHA-256, 7004 SHA-384, 7005 SHA-512, 7006 SHA3-224,
// 7007 SHA3-256, 7008 SHA3-384, 7009 SHA3-512.
//
// The functions keep no state: calls may run on several threads at once.
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "QNKHash64Funcs.h"

// A new hash object for the id; null for an id outside the table.
std::unique_ptr<THashBase> CreateHashObject(int32_t AAlgorithmID);
// Every known id, in ascending order.
std::vector<int32_t> HashAlgorithmIDs();

// The digest of the text's UTF-8 bytes (malformed sequences are hashed as
// U+FFFD). "" for an unknown id.
std::string GetStringHash(const std::string& AText, int32_t AAlgorithmID, int32_t ABase = 16);
// The digest of the stream from its current position to its end; the
// position is left at the end. "" for an unknown id, a stream that has
// failed already (not open, fail bit set) or when a read fails.
std::string GetStreamHash(std::istream& AStream, int32_t AAlgorithmID, int32_t ABase = 16);
// The digest of the file's content. "" for an unknown id or a name that is
// no regular file (missing, a folder, a device). A file that exists but
// cannot be opened or read throws std::ios_base::failure with the reason.
std::string GetFileHash(const std::string& AFileName, int32_t AAlgorithmID, int32_t ABase = 16);
// The digests of the file's content for each id of AAlgorithmIDs, in that
// order, from one read of the file. AContinue (when given) is asked after
// every block read, with the bytes read so far: false stops the reading at
// once, and every digest is "" (a hash of a large file can be given up
// while it runs, not only before or after it). "" for an unknown id; every
// digest "" for a name that is no regular file. A file that exists but
// cannot be opened or read throws std::ios_base::failure with the reason.
std::vector<std::string> GetFileHashes(const std::string& AFileName, const std::vector<int32_t>& AAlgorithmIDs,
                                       int32_t ABase = 16,
                                       const std::function<bool(int64_t ABytesRead)>& AContinue = nullptr);
