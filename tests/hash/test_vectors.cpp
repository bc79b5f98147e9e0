// Published test vectors of every algorithm, the checksum presets, the
// frame's buffering and result object, and the front-end's edges.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "QNKHash64Funcs.h"
#include "QNKHashes.h"
#include "VxUnprivileged.h"

namespace {

struct TVector {
  int32_t id;
  std::string text;
  const char* hex;
};

// Published values: FIPS 180-4 / FIPS 202 examples, RFC 1319-1321 test
// suites, the ISO/IEC 10118-3 Whirlpool and RIPEMD examples, and the GOST
// R 34.11-94 test-parameter examples.
const TVector kVectors[] = {
    {5001, "", "8350E5A3E24C153DF2275C9F80692773"},
    {5001, "abc", "DA853B0D3F88D99B30283A69E6DED6BB"},
    {5001, "message digest", "AB4F496BFB2A530B219FF33031FE06B0"},
    {5001, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "D5976F79D83D3A0DC9806C3C66F3EFD8"},
    {5002, "", "31D6CFE0D16AE931B73C59D7E0C089C0"},
    {5002, "abc", "A448017AAF21D8525FC10AE87AA6729D"},
    {5002, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "E33B4DDC9C38F2199C3E7B164FCC0536"},
    {5003, "", "D41D8CD98F00B204E9800998ECF8427E"},
    {5003, "abc", "900150983CD24FB0D6963F7D28E17F72"},
    {5003, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
    {7001, "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
    {7001, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
    {7002, "abc", "23097D223405D8228642A477BDA255B32AADBCE4BDA0B3F7E36C9DA7"},
    {7003, "", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
    {7003, "abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
    {7003, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
    {7004, "abc",
     "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA134C825A7"},
    {7005, "abc",
     "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E"
     "2A9AC94FA54CA49F"},
    {7006, "", "6B4E03423667DBB73B6E15454F0EB1ABD4597F9A1B078E3F5B5A6BC7"},
    {7007, "", "A7FFC6F8BF1ED76651C14756A061D662F580FF4DE43B49FA82D80A4B80F8434A"},
    {7007, "abc", "3A985DA74FE225B2045C172D6BD390BD855F086E3E9D525B46BFE24511431532"},
    {7008, "", "0C63A75B845E4F7D01107D852E4C2485C51A50AAAA94FC61995E71BBEE983A2AC3713831264ADB47FB6BD1E058D5F004"},
    {7009, "",
     "A69F73CCA23A9AC5C8B567DC185A756E97C982164FE25859E0D1DCC1475C80A615B2123AF1F5F94C11E3E9402C3AC558F500199D95B6D3E3"
     "01758586281DCD26"},
    {6001, "", "CDF26213A150DC3ECB610F18F6B38B46"},
    {6001, "abc", "C14A12199C66E4BA84636B0F69144C77"},
    {6002, "", "9C1185A5C5E9FC54612808977EE8F548B2258D31"},
    {6002, "abc", "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
    {6002, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "9B752E45573D4B39F4DBD3323CAB82BF63326BFB"},
    {6003, "", "02BA4C4E5F8ECD1877FC52D64D30E37A2D9774FB1E5D026380AE0168E3C5522D"},
    {6003, "abc", "AFBD6E228B9D8CBBCEF5CA2D03E6DBA10AC0BC7DCBE4680E1E42D2E975459B65"},
    {6004, "", "22D65D5661536CDC75C1FDF5C6DE7B41B9F27325EBC61E8557177D705A0EC880151C3A32A00899B8"},
    {6004, "abc", "DE4C01B3054F8930A79D09AE738E92301E5A17085BEFFDC1B8D116713E74F82FA942D64CDBC4682D"},
    {1001, "",
     "19FA61D75522A4669B44E39C1D2E1726C530232130D407F89AFEE0964997F7A73E83BE698B288FEBCF88E3E03C4F0757EA8964E59B63D937"
     "08B138CC42A66EB3"},
    {1001, "abc",
     "4E2448A4C6F486BB16B6562C73B4020BF3043E3A731BCE721AE1B303D97E6D4C7181EEBDB6C57E277D0E34957114CBD6C797FC9D95D8B582"
     "D225292076D4EEF5"},
    {3001, "", "CE85B99CC46752FFFEE35CAB9A7B0278ABB4C2D2055CFF685AF4912C49490F8D"},
    {3001, "abc", "F3134348C44FB1B2A277729E2285EBB5CB5E0F29C975BC753B70497C06A4D51D"},
    {3001, "message digest", "AD4434ECB18F2C99B60CBE59EC3D2469582B65273F48DE72DB2FDE16A4889A4D"},
    {3001, std::string(64, '\xFF'), "13416C4EC74A63C3EC90CB1748FD462C7572C6C6B41844E48CC1184D1E916098"},
    {1000, "123456789", "091E01DE"},
    {1000, "", "00000001"},
    {1000, std::string(10000, '\xFF'), "B623EB2B"},
    {2001, "123456789", "181989FC"},
    {2002, "123456789", "CBF43926"},
    {2003, "123456789", "2639F4CB"},
    {2001, "", "00000000"},
    {2002, "", "00000000"},
    {2003, "", "00000000"},
};

}  // namespace

TEST(HashVectors, PublishedDigests) {
  for (const auto& v : kVectors) {
    // The front-end hashes well-formed text as its bytes; the 0xFF fixtures
    // go through a hash object directly.
    auto hash = CreateHashObject(v.id);
    ASSERT_NE(hash, nullptr) << v.id;
    THashBytes bytes(v.text.begin(), v.text.end());
    EXPECT_EQ(hash->HashBytes(bytes)->HexText(), v.hex) << "id " << v.id << " text size " << v.text.size();
  }
  EXPECT_EQ(GetStringHash("abc", 7001, 16), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(GetStringHash("", 5003, 16), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(HashVectors, MillionA) {
  // Long messages: many blocks, and a length that needs the high bits of
  // the byte count.
  const std::string a(1000000, 'a');
  EXPECT_EQ(GetStringHash(a, 7001), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
  EXPECT_EQ(GetStringHash(a, 7003), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0");
  EXPECT_EQ(GetStringHash(a, 6002), "52783243C1697BDBE16D37F97F68F08325DC1528");
  EXPECT_EQ(GetStringHash(a, 1001),
            "0C99005BEB57EFF50A7CF005560DDF5D29057FD86B20BFD62DECA0F1CCEA4AF51FC15490EDDC47AF32BB2B66C34FF9AD8C6008AD677F"
            "77126953B226E4ED8B01");
}

TEST(HashVectors, ShaInstructionsAndPortableCodeAgree) {
  // Detection agrees with what the kernel reports for this CPU.
  std::ifstream cpuinfo("/proc/cpuinfo");
  const std::string info((std::istreambuf_iterator<char>(cpuinfo)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(HashShaExtensionsAvailable(), info.find(" sha_ni") != std::string::npos);
  // Published digests and a million "a" on both paths; then every length up to
  // three blocks and a bit, path against path.
  const std::string million(1000000, 'a');
  std::mt19937 rng(5);
  THashBytes data(200);
  for (auto& b : data) b = uint8_t(rng());
  std::map<std::pair<int32_t, size_t>, std::string> first;
  for (bool allowed : {true, false}) {
    SetHashShaExtensionsAllowed(allowed);
    EXPECT_EQ(HashShaExtensionsInUse(), allowed && HashShaExtensionsAvailable());
    for (const auto& v : kVectors) {
      if (v.id < 7001 || v.id > 7003) continue;
      THashBytes bytes(v.text.begin(), v.text.end());
      EXPECT_EQ(CreateHashObject(v.id)->HashBytes(bytes)->HexText(), v.hex) << "id " << v.id << " hw " << allowed;
    }
    EXPECT_EQ(GetStringHash(million, 7001), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F") << allowed;
    EXPECT_EQ(GetStringHash(million, 7003), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0")
        << allowed;
    for (int32_t id : {7001, 7002, 7003}) {
      auto hash = CreateHashObject(id);
      for (size_t n = 0; n <= data.size(); ++n) {
        const std::string hex = hash->HashBytes(THashBytes(data.begin(), data.begin() + n))->HexText();
        auto [it, fresh] = first.emplace(std::make_pair(id, n), hex);
        if (!fresh) {
          EXPECT_EQ(hex, it->second) << "id " << id << " length " << n;
        }
      }
    }
  }
  SetHashShaExtensionsAllowed(true);
}

TEST(HashVectors, ShaZeroDiffersFromShaOne) {
  THashSHA0 sha0;
  THashSHA1 sha1;
  EXPECT_EQ(sha0.HashText("abc", hteUTF8)->HexText(), "0164B8A914CD2A5E74C4F7FF082C4D97F1EDF880");
  EXPECT_EQ(sha1.HashText("abc", hteUTF8)->HexText(), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(sha0.AlgorithmName(), "THashSHA0");
  EXPECT_EQ(sha1.AlgorithmName(), "THashSHA1");
}

TEST(HashVectors, VariantsAreNotTruncations) {
  const std::string m = "The quick brown fox";
  EXPECT_NE(GetStringHash(m, 7003).substr(0, 56), GetStringHash(m, 7002));
  EXPECT_NE(GetStringHash(m, 7005).substr(0, 96), GetStringHash(m, 7004));
  EXPECT_NE(GetStringHash(m, 6003).substr(0, 32), GetStringHash(m, 6001));
  EXPECT_NE(GetStringHash(m, 6004).substr(0, 40), GetStringHash(m, 6002));
}

TEST(HashChecksums, CatalogueParameterSets) {
  struct TCase {
    int32_t width;
    uint64_t poly, init;
    bool refIn, refOut;
    uint64_t xorOut, check;
  };
  const TCase cases[] = {
      {16, 0x1021, 0xFFFF, false, false, 0, 0x29B1},                                  // CRC-16/IBM-3740
      {5, 0x05, 0x1F, true, true, 0x1F, 0x19},                                         // CRC-5/USB, bitwise path
      {64, 0x42F0E1EBA9EA3693ULL, 0, false, false, 0, 0x6C40DF5F0B497347ULL},          // CRC-64/ECMA-182
      {32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF, 0xCBF43926},                // CRC-32/ISO-HDLC
      {32, 0x1EDC6F41, 0xFFFFFFFF, true, true, 0xFFFFFFFF, 0xE3069283},                // CRC-32C
      {8, 0x07, 0x00, false, false, 0x00, 0xF4},                                       // CRC-8/SMBUS
      {64, 0x42F0E1EBA9EA3693ULL, ~0ULL, true, true, ~0ULL, 0x995DC9BBDF1939FAULL},    // CRC-64/XZ
      {3, 0x3, 0x7, true, true, 0x0, 0x6},                                             // CRC-3/ROHC
      {12, 0x80F, 0x000, false, true, 0x000, 0xDAF},                                   // CRC-12/UMTS
  };
  for (const auto& c : cases) {
    THashCRC crc(c.width, c.poly, c.init, c.refIn, c.refOut, c.xorOut, c.check, false);
    const auto digest = crc.HashText("123456789", hteUTF8);
    uint64_t v = 0;
    for (uint8_t b : digest->DigestAsBytes()) v = (v << 8) | b;
    EXPECT_EQ(v, c.check) << "width " << c.width;
    // The same object again, byte by byte.
    crc.Restart();
    for (char ch : std::string("123456789")) crc.AddBytes(reinterpret_cast<const uint8_t*>(&ch), 1);
    EXPECT_TRUE(crc.Conclude()->SameDigest(digest)) << "width " << c.width;
  }
  THashCRC bad(2, 1, 0, false, false, 0, 0, false);
  EXPECT_EQ(bad.HashText("123456789", hteUTF8)->HexText(), "");
  EXPECT_EQ(ReflectBits(0b1101, 4), 0b1011u);
  EXPECT_EQ(ReflectBits(0xFF01, 8), 0x80u);
}

// The tables of a polynomial are built once and shared: objects made at the
// same time on several threads, and an object whose parameters change, each
// give the catalogue check value of their own parameters.
TEST(HashChecksums, SharedCrcTablesAcrossObjectsAndThreads) {
  struct TCase {
    int32_t width;
    uint64_t poly, init;
    bool refIn, refOut;
    uint64_t xorOut, check;
  };
  static const TCase cases[] = {
      {16, 0x1021, 0xFFFF, false, false, 0, 0x29B1},                                // CRC-16/IBM-3740
      {32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF, 0xCBF43926},              // CRC-32/ISO-HDLC
      {32, 0x1EDC6F41, 0xFFFFFFFF, true, true, 0xFFFFFFFF, 0xE3069283},              // CRC-32C
      {32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0xFFFFFFFF, 0xFC891918},            // CRC-32/BZIP2
      {64, 0x42F0E1EBA9EA3693ULL, ~0ULL, true, true, ~0ULL, 0x995DC9BBDF1939FAULL},  // CRC-64/XZ
  };
  auto value = [](THashCRC& ACrc) {
    const auto digest = ACrc.HashText("123456789", hteUTF8);
    uint64_t v = 0;
    for (uint8_t b : digest->DigestAsBytes()) v = (v << 8) | b;
    return v;
  };
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const TCase& c = cases[(i + t) % 5];
        THashCRC crc(c.width, c.poly, c.init, c.refIn, c.refOut, c.xorOut, c.check, false);
        if (value(crc) != c.check) ++wrong[t];
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;

  // CRC-32/ISO-HDLC turned into CRC-32C, then into CRC-32/BZIP2.
  THashCRC crc(32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF, 0, false);
  EXPECT_EQ(value(crc), 0xCBF43926u);
  crc.SetPolynomial(0x1EDC6F41);
  EXPECT_EQ(value(crc), 0xE3069283u);
  crc.SetPolynomial(0x04C11DB7);
  crc.SetReflectInput(false);
  crc.SetReflectOutput(false);
  EXPECT_EQ(value(crc), 0xFC891918u);
}

// A CRC given its parameters by setters, in any order of construction,
// setters and feeding, gives the digest of those parameters: an object made
// with an unusable width and then given one, a CRC-16 turned into CRC-32,
// setters between Conclude and the next bytes.
TEST(HashChecksums, CrcParametersGivenBySettersInAnyOrder) {
  const std::string data = "123456789";
  auto feed = [&](THashCRC& ACrc) {
    ACrc.AddBytes(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    return ACrc.Conclude()->HexText();
  };
  auto toCrc32 = [](THashCRC& ACrc) {
    ACrc.SetWidth(32);
    ACrc.SetPolynomial(0x04C11DB7);
    ACrc.SetInitValue(0xFFFFFFFF);
    ACrc.SetReflectInput(true);
    ACrc.SetReflectOutput(true);
    ACrc.SetFinalXor(0xFFFFFFFF);
  };
  {
    SCOPED_TRACE("unusable width first");
    THashCRC crc(2, 0, 0, false, false, 0, 0, false);
    toCrc32(crc);
    EXPECT_EQ(feed(crc), "CBF43926");
    EXPECT_EQ(feed(crc), "CBF43926");  // Conclude starts the next digest
  }
  {
    SCOPED_TRACE("CRC-16 turned into CRC-32, then fed");
    THashCRC crc(16, 0x1021, 0xFFFF, false, false, 0, 0x29B1, false);
    toCrc32(crc);
    EXPECT_EQ(feed(crc), "CBF43926");
  }
  {
    SCOPED_TRACE("width last, after the other parameters");
    THashCRC crc(0, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF, 0, false);
    EXPECT_EQ(feed(crc), "");
    crc.SetWidth(32);
    EXPECT_EQ(feed(crc), "CBF43926");
    crc.SetWidth(64);
    crc.SetPolynomial(0x42F0E1EBA9EA3693ULL);
    crc.SetInitValue(~0ULL);
    crc.SetFinalXor(~0ULL);
    EXPECT_EQ(feed(crc), "995DC9BBDF1939FA");  // CRC-64/XZ
    crc.SetWidth(5);  // below a byte: the bitwise path
    crc.SetPolynomial(0x05);
    crc.SetInitValue(0x1F);
    crc.SetFinalXor(0x1F);
    EXPECT_EQ(feed(crc), "19");  // CRC-5/USB
  }
}

TEST(HashChecksums, CrcSlicingPathsAgreeWithByteTable) {
  // 15, 16, 17 and 33 bytes take the sixteen-byte step 0, 1, 1 and 2 times.
  std::mt19937 rng(7);
  for (size_t n : {15u, 16u, 17u, 33u, 1000u}) {
    THashBytes data(n);
    for (auto& b : data) b = uint8_t(rng());
    THashCRC32_PKZIP fast;
    THashCRC model(32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF, 0, false);
    EXPECT_EQ(fast.HashBytes(data)->HexText(), model.HashBytes(data)->HexText()) << n;
  }
  // The parametrised CRC's eight-byte step against its one-byte step (pieces of
  // one byte never take the eight-byte step), for both bit orders and widths
  // that are and are not whole bytes.
  struct TCfg {
    int32_t width;
    uint64_t poly, init;
    bool refIn, refOut;
  };
  const TCfg cfgs[] = {{8, 0x07, 0, false, false},          {12, 0x80F, 0x5A5, false, true},
                       {16, 0x1021, 0xFFFF, false, false},  {16, 0x8005, 0, true, true},
                       {24, 0x864CFB, 0xB704CE, false, false}, {31, 0x04C11DB7, 0x7FFFFFFF, false, false},
                       {32, 0x04C11DB7, 0xFFFFFFFF, false, false}, {32, 0x1EDC6F41, 0xFFFFFFFF, true, true},
                       {40, 0x0004820009ULL, 0, false, false}, {64, 0x42F0E1EBA9EA3693ULL, ~0ULL, true, true},
                       {64, 0x42F0E1EBA9EA3693ULL, 0, false, false}};
  THashBytes data(1000);
  for (auto& b : data) b = uint8_t(rng());
  for (const auto& c : cfgs) {
    THashCRC crc(c.width, c.poly, c.init, c.refIn, c.refOut, 0x1234, 0, false);
    crc.Restart();
    for (uint8_t b : data) crc.AddBytes(&b, 1);
    const std::string bytewise = crc.Conclude()->HexText();
    for (size_t piece : {7u, 8u, 9u, 17u, 1000u}) {
      crc.Restart();
      for (size_t i = 0; i < data.size(); i += piece) crc.AddBytes(data.data() + i, std::min(piece, data.size() - i));
      EXPECT_EQ(crc.Conclude()->HexText(), bytewise) << "width " << c.width << " piece " << piece;
    }
  }
}

TEST(HashChecksums, CarrylessFoldingAgreesWithTheTables) {
  std::ifstream cpuinfo("/proc/cpuinfo");
  const std::string info((std::istreambuf_iterator<char>(cpuinfo)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(HashClmulAvailable(), info.find(" pclmulqdq") != std::string::npos);
  // 32-bit CRCs of both bit orders, with lengths around the folding steps
  // (the 256-byte threshold, 64-byte lanes, 16-byte rest, a tail of bytes),
  // whole and in pieces, with carry-less folding and with the tables alone.
  struct TCfg {
    uint32_t poly, init;
    bool refIn, refOut;
  };
  const TCfg cfgs[] = {{0x04C11DB7, 0xFFFFFFFF, false, false}, {0x04C11DB7, 0xFFFFFFFF, true, true},
                       {0x1EDC6F41, 0xFFFFFFFF, true, true},   {0x814141AB, 0, false, false},
                       {0xA833982B, 0xFFFFFFFF, true, false},  {0x000000AF, 0x12345678, false, true}};
  std::mt19937 rng(13);
  THashBytes data(5000);
  for (auto& b : data) b = uint8_t(rng());
  const size_t lengths[] = {0, 63, 64, 255, 256, 257, 271, 319, 320, 321, 383, 1000, 4096, 4995};
  for (const auto& c : cfgs) {
    THashCRC crc(32, c.poly, c.init, c.refIn, c.refOut, 0x0F0F0F0F, 0, false);
    for (size_t n : lengths) {
      std::string expected;
      for (bool allowed : {false, true}) {
        SetHashClmulAllowed(allowed);
        for (size_t piece : {n == 0 ? size_t(1) : n, size_t(300), size_t(1000)}) {
          crc.Restart();
          for (size_t i = 0; i < n; i += piece) crc.AddBytes(data.data() + 1 + i, std::min(piece, n - i));
          const std::string hex = crc.Conclude()->HexText();
          if (expected.empty()) expected = hex;
          EXPECT_EQ(hex, expected) << "poly " << c.poly << " length " << n << " piece " << piece << " fold "
                                   << allowed;
        }
      }
    }
  }
  // The zlib CRC-32 on both paths against the parametrised model.
  for (size_t n : lengths) {
    THashBytes part(data.begin() + 3, data.begin() + 3 + static_cast<std::ptrdiff_t>(n));
    THashCRC model(32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF, 0, false);
    SetHashClmulAllowed(false);
    const std::string expected = model.HashBytes(part)->HexText();
    for (bool allowed : {false, true}) {
      SetHashClmulAllowed(allowed);
      THashCRC32_PKZIP fast;
      EXPECT_EQ(fast.HashBytes(part)->HexText(), expected) << "length " << n << " fold " << allowed;
    }
  }
  SetHashClmulAllowed(true);
}

// ---------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------

TEST(HashFrame, PiecewiseFeedingAndByteCount) {
  std::mt19937 rng(11);
  THashBytes msg(1000);
  for (auto& b : msg) b = uint8_t(rng());
  for (int32_t id : HashAlgorithmIDs()) {
    auto hash = CreateHashObject(id);
    const std::string whole = hash->HashBytes(msg)->HexText();
    for (size_t piece : {1u, 3u, 63u, 64u, 65u, 1000u}) {
      hash->Restart();
      for (size_t i = 0; i < msg.size(); i += piece)
        hash->AddBytes(msg, static_cast<int32_t>(i), static_cast<int32_t>(piece));
      if (auto* block = dynamic_cast<TBlockHash*>(hash.get())) {
        EXPECT_EQ(block->MessageBytes(), msg.size());
      }
      EXPECT_EQ(hash->Conclude()->HexText(), whole) << "id " << id << " piece " << piece;
    }
    // After Conclude the object behaves as a fresh one.
    EXPECT_EQ(hash->HashBytes(msg)->HexText(), whole) << id;
    EXPECT_EQ(static_cast<int32_t>(hash->HashBytes(msg)->DigestAsBytes().size()), hash->DigestLength()) << id;
  }
}

// A new object is ready to hash: bytes fed straight after construction,
// without Restart, give the published digest (a CRC object used to crash on
// its first byte, the block hashes started from a zero chain).
TEST(HashFrame, FedStraightAfterConstruction) {
  for (int32_t id : HashAlgorithmIDs()) {
    auto fresh = CreateHashObject(id);
    fresh->AddBytes(reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(fresh->Conclude()->HexText(), GetStringHash("abc", id)) << id;
  }
  for (const auto& v : kVectors) {
    auto fresh = CreateHashObject(v.id);
    fresh->AddBytes(THashBytes(v.text.begin(), v.text.end()));
    EXPECT_EQ(fresh->Conclude()->HexText(), v.hex) << v.id << " " << v.text.substr(0, 20);
  }
  THashCRC32_BZIP2_REVERSED crc;
  crc.AddBytes(THashBytes{'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  EXPECT_EQ(crc.Conclude()->HexText(), "181989FC");
  THashCRC narrow(5, 0x05, 0x1F, true, true, 0x1F, 0x19, false);
  narrow.AddBytes(THashBytes{'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  EXPECT_EQ(narrow.Conclude()->DigestAsUInt8(), 0x19);
}

TEST(HashFrame, BlockBoundariesOfPadding) {
  // Lengths around each padding boundary, checked against the same bytes fed
  // one at a time (a different path through the buffer).
  for (int32_t id : HashAlgorithmIDs()) {
    auto a = CreateHashObject(id);
    auto b = CreateHashObject(id);
    for (size_t n : {0u, 15u, 16u, 31u, 32u, 33u, 55u, 56u, 63u, 64u, 71u, 72u, 103u, 104u, 111u, 112u, 127u, 128u,
                     135u, 136u, 143u, 144u}) {
      THashBytes msg(n, uint8_t(n));
      b->Restart();
      for (size_t i = 0; i < n; ++i) b->AddBytes(&msg[i], 1);
      EXPECT_EQ(a->HashBytes(msg)->HexText(), b->Conclude()->HexText()) << id << " " << n;
    }
  }
  THashSHA2_256 sha;
  sha.Restart();
  THashBytes block(128, 1);
  sha.AddBytes(block);
  EXPECT_EQ(sha.BufferFill(), 0);
  EXPECT_EQ(sha.MessageBytes(), 128u);
  sha.AddBytes(block, 0, 5);
  EXPECT_EQ(sha.BufferFill(), 5);
  // Ranges outside the array are clamped instead of read.
  sha.AddBytes(block, 120, 100);
  sha.AddBytes(block, 500, 1);
  sha.AddBytes(block, -1, 1);
  EXPECT_EQ(sha.MessageBytes(), 141u);
}

TEST(HashFrame, ResultObject) {
  THashResult four(THashBytes{1, 2, 3, 4});
  EXPECT_EQ(four.HexText(), "01020304");
  EXPECT_EQ(four.HexText(true), "01020304");
  EXPECT_EQ(four.DigestAsUInt32(), 0x01020304u);
  EXPECT_EQ(four.DigestAsInt32(), 0x01020304);
  EXPECT_EQ(four.DigestAsUInt64(), 0u);  // wrong length
  THashResult sixteen(THashBytes(16, 0xAB));
  EXPECT_EQ(sixteen.HexText(true), "ABABABAB-ABABABAB-ABABABAB-ABABABAB");
  EXPECT_EQ(sixteen.HexText(false), std::string(32, 'A').replace(1, 31, "BABABABABABABABABABABABABABABAB"));
  EXPECT_EQ(THashResult(uint16_t(0x0102)).DigestAsBytes(), (THashBytes{1, 2}));
  EXPECT_EQ(THashResult(uint16_t(0x0102)).HexText(true), "0102");
  EXPECT_EQ(THashResult(uint8_t(0xFE)).HexText(true), "FE");
  EXPECT_EQ(THashResult(uint64_t(0x0102030405060708ULL)).DigestAsUInt64(), 0x0102030405060708ULL);
  EXPECT_EQ(THashResult(uint32_t(0x80000001u)).DigestAsInt32(), static_cast<int32_t>(0x80000001u));

  auto a = std::make_shared<THashResult>(THashBytes{1, 2, 3});
  auto prefix = std::make_shared<THashResult>(THashBytes{1, 2});
  auto same = std::make_shared<THashResult>(THashBytes{1, 2, 3});
  auto other = std::make_shared<THashResult>(THashBytes{1, 2, 4});
  EXPECT_TRUE(a->SameDigest(same));
  EXPECT_FALSE(a->SameDigest(prefix));
  EXPECT_FALSE(prefix->SameDigest(a));
  EXPECT_FALSE(a->SameDigest(other));
  EXPECT_FALSE(a->SameDigest(nullptr));

  // The hash code folds the upper-cased Base64 text of the digest bytes:
  // "AQID" for 01 02 03.
  uint32_t h = 0;
  for (char c : std::string("AQID")) h = std::rotl(h, 5) ^ uint8_t(c);
  EXPECT_EQ(a->GetHashCode(), static_cast<int64_t>(h));
  EXPECT_GE(THashResult(THashBytes(64, 0xFF)).GetHashCode(), 0);
}

TEST(HashFrame, ModuleHelpers) {
  EXPECT_EQ(BytesToDashedHex(THashBytes{0x0A, 0xFF, 0x10}), "0A-FF-10");
  EXPECT_EQ(BytesToDashedHex(THashBytes{0x0A, 0xFF, 0x10}, 1, 5), "FF-10");
  EXPECT_EQ(BytesToDashedHex(THashBytes{}), "");
  EXPECT_EQ(SplitAtChar("a,,b,", ','), (THashLibStringArray{"a", "", "b", ""}));
  EXPECT_TRUE(SplitAtChar("", ',').empty());
  EXPECT_EQ(TextToBytes("a\xC3\xA4", hteUTF16LE), (THashBytes{'a', 0, 0xE4, 0}));
  EXPECT_EQ(TextToBytes("\xF0\x9F\x98\x80", hteUTF16BE), (THashBytes{0xD8, 0x3D, 0xDE, 0x00}));
  EXPECT_EQ(TextToBytes("x\xFFy", hteUTF8), (THashBytes{'x', 0xEF, 0xBF, 0xBD, 'y'}));
  EXPECT_TRUE(TextToBytes("abc", hteNone).empty());
  EXPECT_EQ(BytesToText(THashBytes{0x3D, 0xD8, 0x00, 0xDE}, hteUTF16LE), "\xF0\x9F\x98\x80");
  EXPECT_EQ(BytesToText(THashBytes{'a', 0xC3}, hteUTF8), "a\xEF\xBF\xBD");
  EXPECT_EQ(BytesToText(THashBytes{'a'}, hteNone), "");

  const uint8_t src[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  uint8_t dst[12] = {};
  CopySwapped32(src, 0, dst, 0, 8);
  EXPECT_EQ(THashBytes(dst, dst + 8), (THashBytes{4, 3, 2, 1, 8, 7, 6, 5}));
  CopySwapped64(src, 1, dst, 0, 8);
  EXPECT_EQ(THashBytes(dst, dst + 8), (THashBytes{9, 8, 7, 6, 5, 4, 3, 2}));
  CopyLittleEndian32(src, 0, dst, 2, 4);
  EXPECT_EQ(THashBytes(dst + 2, dst + 6), (THashBytes{1, 2, 3, 4}));
  CopyBigEndian32(src, 0, dst, 0, 4);
  EXPECT_EQ(THashBytes(dst, dst + 4), (THashBytes{4, 3, 2, 1}));
}

TEST(HashFrame, StreamFeeding) {
  std::string data(100, 'x');
  for (size_t i = 0; i < data.size(); ++i) data[i] = char('a' + i % 26);

  // A counted read of 10 bytes hashes the first 10 and reads one chunk.
  {
    std::istringstream s(data);
    THashMD5 md5;
    EXPECT_EQ(md5.HashStream(&s, 10)->HexText(), GetStringHash(data.substr(0, 10), 5003));
    EXPECT_EQ(static_cast<size_t>(s.tellg()), data.size());
  }
  // A counted read takes one chunk of 65,536 bytes: on a longer stream the
  // position stands behind that chunk.
  {
    std::string big(100000, 'y');
    std::istringstream s(big);
    THashMD5 md5;
    EXPECT_EQ(md5.HashStream(&s, 10)->HexText(), GetStringHash(big.substr(0, 10), 5003));
    EXPECT_EQ(static_cast<int64_t>(s.tellg()), 65536);
  }
  // A count beyond the end stops at the end instead of waiting.
  {
    std::istringstream s(data);
    THashMD5 md5;
    EXPECT_EQ(md5.HashStream(&s, 1000)->HexText(), GetStringHash(data, 5003));
  }
  // From the middle to the end; the position is left at the end.
  {
    std::istringstream s(data);
    s.seekg(40);
    EXPECT_EQ(GetStreamHash(s, 7003), GetStringHash(data.substr(40), 7003));
    EXPECT_TRUE(s.good());
    EXPECT_EQ(static_cast<size_t>(s.tellg()), data.size());
    // Standing at the end: the empty message.
    EXPECT_EQ(GetStreamHash(s, 7003), GetStringHash("", 7003));
  }
  // Exactly one chunk: read twice, digest of all of it.
  {
    const std::string chunk(65536, 'q');
    std::istringstream s(chunk);
    EXPECT_EQ(GetStreamHash(s, 2002), GetStringHash(chunk, 2002));
  }
  // A null stream is the empty message; a stream that asked for exceptions
  // still hashes to its end without one.
  {
    THashSHA1 sha;
    EXPECT_EQ(sha.HashStream(nullptr, -1)->HexText(), GetStringHash("", 7001));
    std::istringstream s(data);
    s.exceptions(std::ios::failbit | std::ios::badbit);
    EXPECT_NO_THROW(EXPECT_EQ(GetStreamHash(s, 7001), GetStringHash(data, 7001)));
  }
}

namespace {
// A stream buffer that fails after some bytes.
class TFailingBuf : public std::streambuf {
 public:
  explicit TFailingBuf(size_t n) : FLeft(n) {}

 protected:
  int_type underflow() override {
    if (FLeft == 0) throw std::runtime_error("device error");
    --FLeft;
    FChar = 'z';
    setg(&FChar, &FChar, &FChar + 1);
    return traits_type::to_int_type(FChar);
  }

 private:
  size_t FLeft;
  char FChar = 0;
};
}  // namespace

TEST(HashFrontEnd, FailedReadIsNoDigest) {
  TFailingBuf buf(70000);
  std::istream s(&buf);
  EXPECT_EQ(GetStreamHash(s, 5003), "");
}

TEST(HashFrontEnd, IdsBasesAndText) {
  EXPECT_EQ(GetStringHash("123456789", 2002, 10), "3421780262");
  EXPECT_EQ(GetStringHash("123456789", 1000, 10), "152961502");
  EXPECT_EQ(GetStringHash("", 2002, 10), "0");
  EXPECT_EQ(GetStringHash("", 1000, 2), "1");
  EXPECT_EQ(GetStringHash("abc", 5003, 10), "191415658344158766168031473277922803570");
  EXPECT_EQ(GetStringHash("abc", 5003, 36), "8IWZIK1BWCZWANVT8K8D8YLWY");
  EXPECT_EQ(GetStringHash("abc", 5003, 62), "4NjUkTaz87FZto8hbWIO6E");
  for (int32_t base : {2, 10, 16, 36, 62}) EXPECT_EQ(GetStringHash("x", 4000, base), "") << base;
  EXPECT_EQ(GetStringHash("abc", 7001, 1), "");
  EXPECT_EQ(GetStringHash("abc", 7001, 63), "");
  EXPECT_EQ(GetStringHash("abc", 7001, 266), "");
  // A letter with an umlaut is hashed as its two UTF-8 bytes.
  EXPECT_EQ(GetStringHash("\xC3\xA4", 5003), CreateHashObject(5003)->HashBytes(THashBytes{0xC3, 0xA4})->HexText());
  // Malformed UTF-8 is hashed as U+FFFD.
  EXPECT_EQ(GetStringHash("a\x80", 5003), GetStringHash("a\xEF\xBF\xBD", 5003));
  // Every id gives twice its digest length in hex digits.
  for (int32_t id : HashAlgorithmIDs()) {
    EXPECT_EQ(GetStringHash("abc", id).size(), 2u * CreateHashObject(id)->DigestLength()) << id;
    // The front end agrees with the object fed the three bytes directly, and
    // with the published digest where the table has one.
    EXPECT_EQ(GetStringHash("abc", id), CreateHashObject(id)->HashBytes(THashBytes{'a', 'b', 'c'})->HexText()) << id;
    for (const auto& v : kVectors) {
      if (v.id == id && v.text == "abc") {
        EXPECT_EQ(GetStringHash("abc", id), v.hex) << id;
      }
    }
  }
  EXPECT_EQ(CreateHashObject(5003)->AlgorithmName(), "THashMD5");
  EXPECT_EQ(CreateHashObject(2001)->AlgorithmName(), "THashCRC32_BZIP2_REVERSED");
}

TEST(HashFrontEnd, Files) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vx_hash_files_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string empty = (dir / "empty.bin").string();
  const std::string some = (dir / "some.bin").string();
  { std::ofstream(empty, std::ios::binary); }
  std::string content(200000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7 + 3);
  { std::ofstream(some, std::ios::binary).write(content.data(), std::streamsize(content.size())); }

  EXPECT_EQ(GetFileHash((dir / "missing").string(), 5003), "");
  EXPECT_EQ(GetFileHash(dir.string(), 5003), "");  // a folder is no file
  EXPECT_EQ(GetFileHash("/dev/zero", 5003), "");   // nor is an endless device
  EXPECT_EQ(GetFileHash(empty, 5003), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(GetFileHash(some, 7003), CreateHashObject(7003)->HashBytes(THashBytes(content.begin(), content.end()))->HexText());
  EXPECT_EQ(GetFileHash(some, 4000), "");
  // A file that exists but may not be read: the stream's error reaches the
  // caller (the super-user reads anyway, so the child gives up root).
  fs::permissions(some, fs::perms::owner_read | fs::perms::owner_write);
  VxOpenForOthers(dir);
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              c.ExpectThrow<std::ios_base::failure>([&] { GetFileHash(some, 5003); }, "an unreadable file throws");
              c.Expect(GetFileHash((dir / "missing").string(), 5003).empty(), "a missing file is still \"\"");
            }),
            "");
  fs::remove_all(dir);
}

// Several digests from one read of a file: each the same as GetFileHash
// gives, an unknown id "", and a read the caller stops after its first block
// gives no digest at all (never the digest of the bytes read so far).
TEST(HashFrontEnd, SeveralDigestsOfAFileFromOneReadThatCanBeStopped) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vx_hash_several_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string big = (dir / "big.bin").string();
  std::string content(3 * 300000 + 17, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 13 + 5);
  { std::ofstream(big, std::ios::binary).write(content.data(), std::streamsize(content.size())); }
  const std::vector<int32_t> ids = {5003, 7005, 4000, 7001, 2002};
  std::vector<int64_t> reads;
  const std::vector<std::string> all = GetFileHashes(big, ids, 16, [&](int64_t ARead) {
    reads.push_back(ARead);
    return true;
  });
  ASSERT_EQ(all.size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(all[i], GetFileHash(big, ids[i])) << ids[i];
  EXPECT_EQ(all[2], "");
  EXPECT_NE(all[0], "");
  ASSERT_GE(reads.size(), 2u) << "the file is read in more than one block";
  EXPECT_EQ(reads.back(), int64_t(content.size()));
  int asked = 0;
  const std::vector<std::string> stopped = GetFileHashes(big, ids, 16, [&](int64_t) { return ++asked < 2; });
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(stopped, std::vector<std::string>(ids.size()));
  EXPECT_EQ(GetFileHashes((dir / "missing").string(), ids), std::vector<std::string>(ids.size()));
  EXPECT_EQ(GetFileHashes("/dev/zero", ids), std::vector<std::string>(ids.size()));
  fs::remove_all(dir);
}

// A stream that has failed before the call holds nothing to hash: "", never
// the digest of the empty message.
TEST(HashFrontEnd, FailedStreamIsNoDigest) {
  std::ifstream unopened("/nonexistent/vx-no-such-file", std::ios::binary);
  ASSERT_FALSE(unopened.is_open());
  EXPECT_EQ(GetStreamHash(unopened, 5003), "");
  std::istringstream failed("abc");
  failed.setstate(std::ios::failbit);
  EXPECT_EQ(GetStreamHash(failed, 5003), "");
  // A healthy stream that stands at its end is the empty message.
  std::istringstream atEnd("abc");
  atEnd.seekg(0, std::ios::end);
  EXPECT_EQ(GetStreamHash(atEnd, 5003), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(HashFrontEnd, ConcurrentCalls) {
  const std::string msg(5000, 'm');
  const std::string expected = GetStringHash(msg, 1001);
  std::vector<std::thread> threads;
  std::vector<int> ok(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] { ok[t] = GetStringHash(msg, 1001) == expected && GetStringHash(msg, 3001) != ""; });
  for (auto& th : threads) th.join();
  for (int v : ok) EXPECT_EQ(v, 1);
}
