// Every algorithm against outside implementations: coreutils' *sum
// programs, openssl dgst (with its legacy provider where needed), PHP's
// hash() and Python's zlib, over random inputs of 0 to 1025 bytes and one
// of 1 MiB, fed to our objects in random chunk sizes. The first RIPEMD,
// which no outside program offers, is checked against a plain reference
// written here from the published round tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "QNKHash64Funcs.h"
#include "QNKHashes.h"

namespace fs = std::filesystem;

namespace {

std::string RunCommand(const std::string& ACommand) {
  std::string out;
  FILE* p = ::popen(ACommand.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

bool HaveProgram(const std::string& AName) {
  return RunCommand("command -v " + AName + " >/dev/null 2>&1 && echo yes") == "yes\n";
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

}  // namespace

// The inputs: files "in0000" .. "in1025" holding that many random bytes, and
// "big" holding 1 MiB.
class HashDifferential : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Dir = fs::temp_directory_path() / ("vx_hash_diff_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    std::mt19937_64 rng(20261214);
    auto write = [&](const std::string& name, size_t n) {
      std::string data(n, '\0');
      for (auto& c : data) c = static_cast<char>(rng());
      std::ofstream(Dir / name, std::ios::binary).write(data.data(), static_cast<std::streamsize>(n));
      Names.push_back(name);
      Data[name] = std::move(data);
    };
    for (size_t n = 0; n <= 1025; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "in%04zu", n);
      write(name, n);
    }
    write("big", 1 << 20);
    std::ofstream list(Dir / "list.txt");
    for (const auto& n : Names) list << n << "\n";
  }
  static void TearDownTestSuite() {
    fs::remove_all(Dir);
    Names.clear();
    Data.clear();
    OursCache.clear();
  }

  // Our digest of one input, fed in random chunk sizes to an object straight
  // from its constructor (no Restart first: a new object is ready to hash).
  static std::string Ours(int32_t AId, const std::string& AData, std::mt19937& ARng) {
    auto hash = CreateHashObject(AId);
    const auto* p = reinterpret_cast<const uint8_t*>(AData.data());
    size_t i = 0;
    while (i < AData.size()) {
      size_t n = ARng() % 4 == 0 ? ARng() % 5000 : ARng() % 200;
      n = std::min(n + 1, AData.size() - i);
      hash->AddBytes(p + i, n);
      i += n;
    }
    return hash->Conclude()->HexText();
  }

  // Compares our digests of every input with a map name -> outside digest.
  // Our digests are computed once per algorithm (and reused when several
  // outside programs offer it).
  static void Compare(int32_t AId, const std::map<std::string, std::string>& ATheirs, const std::string& AWho) {
    ASSERT_EQ(ATheirs.size(), Names.size()) << AWho << " gave too few digests for " << AId;
    auto& ours = OursCache[AId];
    if (ours.empty()) {
      std::mt19937 rng(static_cast<uint32_t>(AId));
      for (const auto& name : Names) ours[name] = Ours(AId, Data[name], rng);
      // The front-end's file path on the large input.
      ours["big (file)"] = GetFileHash((Dir / "big").string(), AId);
    }
    int failures = 0;
    for (const auto& name : Names) {
      const auto it = ATheirs.find(name);
      if (it == ATheirs.end() || Upper(it->second) != ours[name]) {
        if (++failures <= 3) ADD_FAILURE() << AWho << " id " << AId << " input " << name;
      }
    }
    EXPECT_EQ(failures, 0) << AWho << " id " << AId;
    EXPECT_EQ(ours["big (file)"], Upper(ATheirs.at("big"))) << AWho << " id " << AId;
  }

  // Output lines "hex name" (coreutils, openssl -r; a leading "*" on the
  // name marks binary mode).
  static std::map<std::string, std::string> ParseSumLines(const std::string& AOut) {
    std::map<std::string, std::string> m;
    std::istringstream in(AOut);
    std::string hex, name;
    while (in >> hex >> name) {
      if (!name.empty() && name[0] == '*') name.erase(0, 1);
      m[name] = hex;
    }
    return m;
  }

  static std::string FileArgs() {
    std::string args;
    for (const auto& n : Names) args += " " + n;
    return args;
  }

  static inline fs::path Dir;
  static inline std::vector<std::string> Names;
  static inline std::map<std::string, std::string> Data;
  static inline std::map<int32_t, std::map<std::string, std::string>> OursCache;
};

TEST_F(HashDifferential, Coreutils) {
  const std::pair<int32_t, const char*> tools[] = {{5003, "md5sum"},    {7001, "sha1sum"},   {7002, "sha224sum"},
                                                   {7003, "sha256sum"}, {7004, "sha384sum"}, {7005, "sha512sum"}};
  for (const auto& [id, tool] : tools) {
    if (!HaveProgram(tool)) {
      ADD_FAILURE() << tool << " missing";
      continue;
    }
    Compare(id, ParseSumLines(RunCommand("cd " + Dir.string() + " && " + tool + FileArgs())), tool);
  }
}

TEST_F(HashDifferential, OpenSSL) {
  if (!HaveProgram("openssl")) GTEST_FAIL() << "openssl missing";
  const std::pair<int32_t, const char*> algos[] = {{5002, "md4"},          {6002, "ripemd160"},
                                                   {1001, "whirlpool"},    {7006, "sha3-224"},
                                                   {7007, "sha3-256"},     {7008, "sha3-384"},
                                                   {7009, "sha3-512"},     {5003, "md5"}};
  int compared = 0;
  for (const auto& [id, algo] : algos) {
    const std::string cmd = "cd " + Dir.string() + " && openssl dgst -provider legacy -provider default -r -" +
                            algo + FileArgs() + " 2>/dev/null";
    const auto theirs = ParseSumLines(RunCommand(cmd));
    if (theirs.empty()) continue;  // not offered by this openssl build
    Compare(id, theirs, std::string("openssl ") + algo);
    ++compared;
  }
  EXPECT_GE(compared, 5);
}

TEST_F(HashDifferential, Php) {
  if (!HaveProgram("php")) GTEST_FAIL() << "php missing";
  // One PHP run prints "algo name hex" for every algorithm and input.
  const char* script =
      "<?php\n$algos = ['md2','md4','md5','sha1','sha224','sha256','sha384','sha512','sha3-224','sha3-256',"
      "'sha3-384','sha3-512','ripemd128','ripemd160','ripemd256','ripemd320','whirlpool','gost','adler32','crc32',"
      "'crc32b'];\nforeach (file('list.txt', FILE_IGNORE_NEW_LINES) as $f) { $d = file_get_contents($f);\n"
      " foreach ($algos as $a) echo $a, ' ', $f, ' ', hash($a, $d), \"\\n\"; }\n";
  std::ofstream(Dir / "h.php") << script;
  const std::string out = RunCommand("cd " + Dir.string() + " && php h.php");
  std::map<std::string, std::map<std::string, std::string>> byAlgo;
  std::istringstream in(out);
  std::string algo, name, hex;
  while (in >> algo >> name >> hex) byAlgo[algo][name] = hex;

  const std::pair<int32_t, const char*> algos[] = {
      {5001, "md2"},       {5002, "md4"},        {5003, "md5"},       {7001, "sha1"},      {7002, "sha224"},
      {7003, "sha256"},    {7004, "sha384"},     {7005, "sha512"},    {7006, "sha3-224"},  {7007, "sha3-256"},
      {7008, "sha3-384"},  {7009, "sha3-512"},   {6001, "ripemd128"}, {6002, "ripemd160"}, {6003, "ripemd256"},
      {6004, "ripemd320"}, {1001, "whirlpool"},  {3001, "gost"},      {1000, "adler32"},   {2001, "crc32"},
      {2002, "crc32b"}};
  for (const auto& [id, a] : algos) Compare(id, byAlgo[a], std::string("php ") + a);

  // The byte-reversed zlib CRC is PHP's crc32b read backwards.
  std::map<std::string, std::string> reversed;
  for (const auto& [n, h] : byAlgo["crc32b"]) reversed[n] = h.size() == 8 ? h.substr(6, 2) + h.substr(4, 2) + h.substr(2, 2) + h.substr(0, 2) : h;
  Compare(2003, reversed, "php crc32b reversed");
}

TEST_F(HashDifferential, PythonZlib) {
  const std::string py = "/usr/bin/python3";
  if (!fs::exists(py)) GTEST_FAIL() << "python3 missing";
  const std::string script =
      "import zlib\n"
      "for f in open('list.txt').read().split():\n"
      "    d = open(f, 'rb').read()\n"
      "    c = zlib.crc32(d)\n"
      "    print('crc', f, '%08X' % c)\n"
      "    print('crcrev', f, (c).to_bytes(4, 'little').hex())\n"
      "    print('adler', f, '%08X' % zlib.adler32(d))\n";
  std::ofstream(Dir / "zl.py") << script;
  const std::string out = RunCommand("cd " + Dir.string() + " && " + py + " zl.py");
  std::map<std::string, std::map<std::string, std::string>> byKind;
  std::istringstream in(out);
  std::string kind, name, hex;
  while (in >> kind >> name >> hex) byKind[kind][name] = hex;
  Compare(2002, byKind["crc"], "zlib crc32");
  Compare(2003, byKind["crcrev"], "zlib crc32 reversed");
  Compare(1000, byKind["adler"], "zlib adler32");
}

// ---------------------------------------------------------------------------
// The first RIPEMD, written plainly from its published description.
// ---------------------------------------------------------------------------

namespace {

uint32_t Rol(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

std::string ReferenceRipemd1992(const std::string& AMessage) {
  // Padding: 0x80, zeros to 56 mod 64, the bit length as 64-bit little endian.
  std::vector<uint8_t> m(AMessage.begin(), AMessage.end());
  const uint64_t bits = uint64_t(AMessage.size()) * 8;
  m.push_back(0x80);
  while (m.size() % 64 != 56) m.push_back(0);
  for (int i = 0; i < 8; ++i) m.push_back(uint8_t(bits >> (8 * i)));

  static const int order[3][16] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                   {7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 14, 2, 11, 8},
                                   {3, 10, 2, 4, 9, 15, 8, 1, 14, 7, 0, 6, 11, 13, 5, 12}};
  static const int shift[3][16] = {{11, 14, 15, 12, 5, 8, 7, 9, 11, 13, 14, 15, 6, 7, 9, 8},
                                   {7, 6, 8, 13, 11, 9, 7, 15, 7, 12, 15, 9, 7, 11, 13, 12},
                                   {11, 13, 14, 7, 14, 9, 13, 15, 6, 8, 13, 6, 12, 5, 7, 5}};
  static const uint32_t kLeft[3] = {0, 0x5A827999, 0x6ED9EBA1};
  static const uint32_t kRight[3] = {0x50A28BE6, 0, 0x5C4DD124};
  auto fn = [](int round, uint32_t x, uint32_t y, uint32_t z) -> uint32_t {
    if (round == 0) return (x & y) | (~x & z);
    if (round == 1) return (x & y) | (x & z) | (y & z);
    return x ^ y ^ z;
  };

  uint32_t h[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  for (size_t off = 0; off < m.size(); off += 64) {
    uint32_t X[16];
    for (int i = 0; i < 16; ++i)
      X[i] = uint32_t(m[off + 4 * i]) | uint32_t(m[off + 4 * i + 1]) << 8 | uint32_t(m[off + 4 * i + 2]) << 16 |
             uint32_t(m[off + 4 * i + 3]) << 24;
    uint32_t L[4] = {h[0], h[1], h[2], h[3]};
    uint32_t R[4] = {h[0], h[1], h[2], h[3]};
    for (int round = 0; round < 3; ++round) {
      for (int j = 0; j < 16; ++j) {
        uint32_t t = Rol(L[0] + fn(round, L[1], L[2], L[3]) + X[order[round][j]] + kLeft[round], shift[round][j]);
        L[0] = L[3]; L[3] = L[2]; L[2] = L[1]; L[1] = t;
        t = Rol(R[0] + fn(round, R[1], R[2], R[3]) + X[order[round][j]] + kRight[round], shift[round][j]);
        R[0] = R[3]; R[3] = R[2]; R[2] = R[1]; R[1] = t;
      }
    }
    const uint32_t t = h[1] + L[2] + R[3];
    h[1] = h[2] + L[3] + R[0];
    h[2] = h[3] + L[0] + R[1];
    h[3] = h[0] + L[1] + R[2];
    h[0] = t;
  }
  std::string hex;
  char buf[3];
  for (uint32_t w : h)
    for (int i = 0; i < 4; ++i) {
      std::snprintf(buf, sizeof buf, "%02X", unsigned((w >> (8 * i)) & 0xFF));
      hex += buf;
    }
  return hex;
}

}  // namespace

TEST_F(HashDifferential, FirstRipemdAgainstReference) {
  std::map<std::string, std::string> theirs;
  for (const auto& name : Names) theirs[name] = ReferenceRipemd1992(Data[name]);
  Compare(6000, theirs, "reference RIPEMD");
  EXPECT_NE(GetStringHash("abc", 6000), GetStringHash("abc", 6001));
}
