// The files of the repetition check of the file-information readers: for
// every format of the readers (the format enumerations of the image, audio,
// video and document readers, taken from their headers when the build is
// configured: reader_registry.inc) and the text and attribute readers, a
// file in which the structure the reader walks is repeated N times; and
// files that repeat the structures a reader searches for by a marker. Shared
// by the benchmark that times the reads (bench_fileinfo_repeat) and the test
// that counts their work (tests/work/work_fileinfo.cpp).
#pragma once
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QNKAttributeInfo.h"
#include "QNKAudioInfo.h"
#include "QNKDocumentInfo.h"
#include "QNKImageInfo.h"
#include "QNKTextInfo.h"
#include "QNKVideoInfo.h"
#include "audio_fixtures.h"

namespace {

using audiofix::BE16;
using audiofix::BE24;
using audiofix::BE32;
using audiofix::LE16;
using audiofix::LE32;
using audiofix::LE64;
using audiofix::Zeros;

// One format under test. The name is the key under which Cases() stores the file builder, and the
// family is the word ReadOnce() compares to pick a reader, so both have to match those functions
// letter for letter.
struct TRegistered {
  const char* Name;
  // The value of the family's format enumeration as an int. The text and attribute rows below
  // carry 0, which is also what ReadOnce() returns for a successful read of those two, so one
  // comparison serves every family.
  int Format;
  const char* Family;
};

// The include is expanded inside this initializer, so the generated text has to be a run of brace
// entries, each with a name, a number and a family and each followed by a comma.
const TRegistered kRegistry[] = {
#include "reader_registry.inc"
    {"text", 0, "text"},
    {"attribute", 0, "attribute"},
};

// The size every file is padded to: the same for the N and the 4N file of
// the first comparison, four times as large for the 4N file of the second.
size_t kFileSize = 1u << 20;

// Returns the bytes still missing when AHave bytes are already accounted for: with kFileSize at
// 1048576 and AHave at 300 that is 1048276. Once AHave reaches kFileSize the result is empty
// rather than a wrapped length, so a file with very many repeated structures simply grows past the
// common size. kFileSize is read at the call, so a change to it affects the files built
// afterwards.
std::string Fill(size_t AHave, char AByte = '\x55') { return std::string(AHave < kFileSize ? kFileSize - AHave : 0, AByte); }

// The 32-bit size counts its own four bytes and the four of the type as well as the data: a box
// with 8 data bytes states 16. AType must be exactly four characters for that sum to hold.
std::string Box(const std::string& AType, const std::string& AData) { return BE32(uint32_t(8 + AData.size())) + AType + AData; }
// Unlike Box, the length field counts the data alone, while the checksum runs over type and data
// together; hence the joined copy. A chunk costs 12 bytes beyond its data, the figure the IDAT
// allowances further down are made of.
std::string PngChunk(const std::string& AType, const std::string& AData) {
  const std::string td = AType + AData;
  return BE32(uint32_t(AData.size())) + td + BE32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(td.data()), uInt(td.size()))));
}
std::string Riff(const std::string& AId, const std::string& AData) {
  std::string c = AId + LE32(uint32_t(AData.size())) + AData;
  // RIFF chunks start on even offsets. The pad byte is left out of the size field above, so a
  // reader has to round an odd size up before it steps to the next chunk.
  if (AData.size() % 2) c += '\0';
  return c;
}
// Takes ints so that values above 0x7F can stand in a brace list without a narrowing error; each
// is cut to one byte.
std::string Bytes(std::initializer_list<int> ABytes) {
  std::string s;
  for (int b : ABytes) s += char(b);
  return s;
}

// EBML: an element with its size written in eight bytes.
std::string El(const std::string& AId, const std::string& AData) {
  // The leading 01 announces a size field of eight bytes, and the other seven hold the size with
  // the highest byte first: 300 becomes 01 00 00 00 00 00 01 2C. The width never varies, so an
  // element costs its identifier plus 8 bytes whatever its length, which keeps the sizes in
  // Matroska() easy to work out.
  std::string size(8, '\0');
  size[0] = 1;
  for (int i = 1; i < 8; ++i) size[size_t(i)] = char((uint64_t(AData.size()) >> (8 * (7 - i))) & 0xFF);
  return AId + size + AData;
}
// The bits are copied rather than cast, then written high word first, which gives the big-endian
// form whatever the byte order of the machine.
std::string BEDouble(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  return BE32(uint32_t(u >> 32)) + BE32(uint32_t(u));
}

// A ZIP archive of stored entries.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& AEntries) {
  // Two buffers grow side by side: out takes the local headers with the data, cd the central
  // directory, which may only follow once the last entry is written.
  std::string out, cd;
  for (const auto& [name, data] : AEntries) {
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    // Taken before the entry is appended, because the directory must point at the start of the
    // local header and not behind it.
    const uint32_t at = uint32_t(out.size());
    // Method 0 means stored, so the compressed and the uncompressed size are the same number. The
    // fixed part of this header is 30 bytes.
    out += LE32(0x04034b50) + LE16(20) + LE16(0) + LE16(0) + LE16(0) + LE16(0) + LE32(crc) + LE32(uint32_t(data.size())) +
           LE32(uint32_t(data.size())) + LE16(uint16_t(name.size())) + LE16(0) + name + data;
    cd += LE32(0x02014b50) + LE16(20) + LE16(20) + LE16(0) + LE16(0) + LE16(0) + LE16(0) + LE32(crc) +
          LE32(uint32_t(data.size())) + LE32(uint32_t(data.size())) + LE16(uint16_t(name.size())) + LE16(0) + LE16(0) +
          LE16(0) + LE16(0) + LE32(0) + LE32(at) + name;
  }
  // The directory starts where the entries end; the end record below needs both this offset and
  // the directory's length, and it is through that record that a reader finds the entries.
  const uint32_t cdAt = uint32_t(out.size());
  // The end record keeps the number of entries in 16 bits, once for this disk and once in total,
  // so the count is exact up to 65535 entries.
  out += cd + LE32(0x06054b50) + LE16(0) + LE16(0) + LE16(uint16_t(AEntries.size())) +
         LE16(uint16_t(AEntries.size())) + LE32(uint32_t(cd.size())) + LE32(cdAt) + LE16(0);
  return out;
}
// Entries of a ZIP archive: the ones a reader needs, N others, and one
// stored filler that brings the archive to the common size.
std::string ZipWith(std::vector<std::pair<std::string, std::string>> AEntries, size_t AN) {
  // The needed entries stay in front and the extra ones follow, with distinct names so that no
  // entry stands in for another.
  for (size_t i = 0; i < AN; ++i) AEntries.emplace_back("extra/e" + std::to_string(i) + ".xml", "<x/>");
  // The archive is built once without the filler just to learn its size.
  const size_t base = Zip(AEntries).size();
  // The 100 covers what the filler entry adds besides its data: a local header of 30, a directory
  // record of 46 and the ten-character name in both, 96 in all. The finished archive therefore
  // ends 4 bytes short of kFileSize, as long as the other entries leave room.
  AEntries.emplace_back("filler.bin", Fill(base + 100, 'f'));
  return Zip(AEntries);
}

// ASF objects.
const std::string kAsfHeader = Bytes({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
const std::string kAsfFileProps = Bytes({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
const std::string kAsfStream = Bytes({0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
const std::string kAsfAudio = Bytes({0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B});
const std::string kAsfVideo = Bytes({0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B});
const std::string kAsfPadding = Bytes({0x74, 0xD4, 0x06, 0x18, 0xDF, 0xCA, 0x09, 0x45, 0xA4, 0xBA, 0x9A, 0xAB, 0xCB, 0x96, 0xAA, 0xE8});
// The size covers the identifier (16), the size field itself (8) and the body, so a padding object
// with 8 zero bytes states 32.
std::string AsfObject(const std::string& AGuid, const std::string& ABody) { return AGuid + LE64(24 + ABody.size()) + ABody; }
std::string Asf(bool AVideo, size_t AN) {
  std::string objs = AsfObject(kAsfFileProps, Zeros(40) + LE64(100000000) + LE64(0) + LE64(0) + Zeros(24));
  // The video variant has a video stream and the audio stream behind it; the audio variant has the
  // audio stream alone. In both, the length written ahead of the format data (11 here, 18 below)
  // is exactly the number of bytes that end the object.
  if (AVideo)
    objs += AsfObject(kAsfStream, kAsfVideo + Zeros(16) + LE64(0) + LE32(11) + LE32(0) + LE16(2) + LE32(0) + LE32(640) +
                                      LE32(480) + Zeros(3));
  objs += AsfObject(kAsfStream, kAsfAudio + Zeros(16) + LE64(0) + LE32(18) + LE32(0) + LE16(1) + LE32(0) + LE16(0x161) +
                                    LE16(2) + LE32(44100) + LE32(16000) + LE16(0) + LE16(16) + LE16(0));
  // The padding objects lie inside the header object, so they enlarge its size and its object
  // count, and a reader going through the header meets every one of them.
  for (size_t i = 0; i < AN; ++i) objs += AsfObject(kAsfPadding, Zeros(8));
  // File properties and audio stream make two, the video stream a third. With AVideo and 1000
  // padding objects the header states 1003.
  const uint32_t count = uint32_t((AVideo ? 3 : 2) + AN);
  // The 30 is the header object's own fixed part: identifier 16, size 8, object count 4 and two
  // closing bytes.
  std::string h = kAsfHeader + LE64(30 + objs.size()) + LE32(count) + Bytes({1, 2}) + objs;
  return h + Fill(h.size(), '\0');
}

// ISO base media: a movie of 5 s with one track, N free boxes, media data.
std::string IsoMovie(const std::string& ABrand, bool AAudio, size_t AN) {
  std::string f = Box("ftyp", ABrand + BE32(0) + ABrand + "isom");
  // The time scale of 1000 units a second and the duration of 5000 units give the 5 s.
  const std::string mvhd = Box("mvhd", BE32(0) + BE32(0) + BE32(0) + BE32(1000) + BE32(5000) + BE32(0x00010000) +
                                           BE16(0x0100) + Zeros(10) + Zeros(36) + Zeros(24) + BE32(2));
  // Width and height are 16.16 fixed point, hence the shift by 16. An audio track has zero for
  // both and a volume of 0x0100, which is 1.0; a video track has them the other way round.
  const std::string tkhd = Box("tkhd", BE32(7) + BE32(0) + BE32(0) + BE32(1) + BE32(0) + BE32(5000) + Zeros(8) + BE16(0) +
                                           BE16(0) + BE16(AAudio ? 0x0100 : 0) + BE16(0) + Zeros(36) +
                                           BE32(AAudio ? 0 : 320u << 16) + BE32(AAudio ? 0 : 240u << 16));
  std::string trak = tkhd;
  if (AAudio) {
    // The sample entry states 36 bytes, its own size field and type included. The rate is 16.16
    // fixed point too, written as 44100 and a zero fraction. Only the audio movie gets this
    // branch; the video track consists of its track header alone.
    const std::string stsd = Box("stsd", BE32(0) + BE32(1) + BE32(36) + "mp4a" + Zeros(6) + BE16(1) + BE16(0) + BE16(0) +
                                             BE32(0) + BE16(2) + BE16(16) + BE16(0) + BE16(0) + BE16(44100) + BE16(0));
    trak += Box("mdia", Box("minf", Box("stbl", stsd)));
  }
  f += Box("moov", mvhd + Box("trak", trak));
  for (size_t i = 0; i < AN; ++i) f += Box("free", Zeros(8));
  const std::string head = f;
  // The box states kFileSize less everything before it, and Fill is told of 8 bytes more for the
  // box's own header, so size field and file end agree. The subtraction is unsigned: the boxes
  // before it must stay below kFileSize, and at 16 bytes for each free box that limits AN to
  // somewhat under 65536 for 1 MiB.
  return head + BE32(uint32_t(kFileSize - head.size())) + "mdat" + Fill(head.size() + 8, '\x21');
}

// An ISO image (HEIF family): the properties, N free boxes, the data.
std::string IsoImage(const std::string& ABrand, size_t AN) {
  std::string f = Box("ftyp", ABrand + BE32(0) + ABrand + "mif1");
  // The meta box carries a version field before its children, unlike the plain containers iprp and
  // ipco inside it. The picture size (ispe) and the channel depths (pixi) sit there, ahead of the
  // free boxes.
  f += Box("meta", BE32(0) + Box("hdlr", BE32(0) + BE32(0) + "pict" + Zeros(13)) +
                       Box("iprp", Box("ipco", Box("ispe", BE32(0) + BE32(640) + BE32(480)) +
                                                   Box("pixi", BE32(0) + Bytes({3, 8, 8, 8})))));
  for (size_t i = 0; i < AN; ++i) f += Box("free", Zeros(8));
  // Same arithmetic as in IsoMovie(): the stated size and the filler both reach exactly to
  // kFileSize, provided the boxes before leave at least 8 bytes.
  return f + BE32(uint32_t(kFileSize - f.size())) + "mdat" + Fill(f.size() + 8, '\x31');
}

// AN comment fields after a title.
std::vector<std::string> CommentFields(size_t AN) {
  // The title comes first, so the list has AN + 1 entries, and the keys K0, K1 and so on are
  // distinct: a reader that stores fields by name cannot fold them into one.
  std::vector<std::string> f = {"TITLE=Song"};
  for (size_t i = 0; i < AN; ++i) f.push_back("K" + std::to_string(i) + "=v");
  return f;
}

// Ogg pages: the header packets, then AN audio pages sharing the filler.
std::string OggStream(const std::string& AIdent, const std::string& AComments, size_t AN, uint32_t ARate) {
  std::string f = audiofix::OggPage(AIdent, 0, 0, 2);
  // The comment packet over as many pages as it needs (the reader joins the
  // pages' payloads).
  uint32_t seq = 1;
  // A page carries at most 255 lacing values of up to 255 bytes each. Using 254 of them, 64770
  // bytes, leaves one free for the value that ends a packet whose length is a multiple of 255. A
  // comment packet of 100000 bytes thus takes two pages, with 64770 and 35230 bytes.
  for (size_t at = 0; at < AComments.size(); at += 255 * 254) {
    if (at + 255 * 254 < AComments.size()) {
      // A page the packet goes on behind: 254 lacing values of 255, none
      // below (which would end the packet here).
      f += std::string("OggS") + '\0' + char(at > 0 ? 1 : 0) + LE64(0) + LE32(1234) + LE32(seq++) + LE32(0) +
           char(254) + std::string(254, '\xFF') + AComments.substr(at, 255 * 254);
    } else {
      // The last or only piece. The flag 1 marks a page that continues a packet from the page
      // before, so it is set just when something was written already.
      f += audiofix::OggPage(AComments.substr(at), 0, seq++, at > 0 ? 1 : 0);
    }
  }
  // The header pages come out of the budget first, and what is left is shared evenly. They have to
  // leave AN pages of room, because the subtraction is unsigned and the share must exceed the page
  // header.
  const size_t per = (kFileSize - f.size()) / AN;
  // A page costs 27 bytes of header and one lacing byte for each 255 bytes of payload, plus one to
  // close the packet. For a share of 1048 bytes the payload is 1048 - 27 - 4 - 1 = 1016. With few
  // pages the cap of 64770 applies and the file stays smaller than kFileSize.
  const size_t each = std::min<size_t>(255 * 254, per - 27 - per / 255 - 1);
  for (size_t i = 0; i < AN; ++i) {
    std::string payload(each, 'a');
    // The position climbs evenly to ten seconds' worth of ARate: at 44100 and four pages it is
    // 110250, 220500, 330750, 441000. The product is taken in 64 bits before the division, so no
    // precision is lost on the way. The flag 4, end of stream, goes on the last page only.
    f += audiofix::OggPage(payload, int64_t(ARate) * 10 * int64_t(i + 1) / int64_t(AN), seq++, i + 1 == AN ? 4 : 0);
  }
  return f;
}

std::string FlacStreamInfo(uint32_t ARate, int AChannels, int ABits, uint32_t ASamples) {
  std::string b = BE16(4096) + BE16(4096) + BE24(0) + BE24(0);
  // Four bytes hold 20 bits of rate, 3 bits of channels less one, 5 bits of sample width less one,
  // and the top 4 bits of the sample count, which stay zero. For 44100 Hz (0xAC44), 2 channels and
  // 16 bits they are 0A C4 42 F0.
  b += char(ARate >> 12);
  b += char((ARate >> 4) & 0xFF);
  b += char(((ARate & 0xF) << 4) | ((AChannels - 1) << 1) | ((ABits - 1) >> 4));
  b += char(((ABits - 1) & 0xF) << 4);
  // The low 32 bits of the sample count, then 16 zero bytes for the checksum of the audio. That
  // completes the 34 bytes which the caller states as the block's length.
  b += BE32(ASamples) + Zeros(16);
  return b;
}

// RealMedia: header, properties, a media stream, N data chunks.
std::string RealMedia(bool AVideo, size_t AN) {
  // The last number counts the chunks that follow: PROP, MDPR, CONT and the AN data chunks.
  std::string s = ".RMF" + BE32(18) + BE16(0) + BE32(0) + BE32(uint32_t(3 + AN));
  s += "PROP" + BE32(50) + BE16(0) + BE32(0) + BE32(300000) + BE32(0) + BE32(0) + BE32(0) + BE32(8000) + BE32(0) +
       BE32(0) + BE32(0) + BE16(1) + BE16(0);
  const std::string mime = AVideo ? "video/x-pn-realvideo" : "audio/x-pn-realaudio";
  const std::string typeData = AVideo ? std::string("VIDORV40", 8) + BE32(0) + BE16(320) + BE16(240) + BE16(24) +
                                            BE16(0) + BE16(0) + BE16(25) + BE16(0x8000) + Zeros(4)
                                      : std::string(".ra\xFD", 4) + BE16(4) + Zeros(42) + BE16(44100) + Zeros(4) +
                                            BE16(2) + Zeros(20);
  // The size is summed field by field in the order written: 10 for identifier, size and version, 2
  // for the stream number, 28 zeros, then the name and the type each behind a one-byte length,
  // then the type data behind a four-byte one. A change to any field has to be repeated in the
  // sum, or a reader steps to the wrong place for the next chunk.
  s += "MDPR" + BE32(uint32_t(10 + 2 + 28 + 1 + 4 + 1 + mime.size() + 4 + typeData.size())) + BE16(0) + BE16(0) +
       Zeros(28) + std::string(1, '\x04') + "Name" + char(mime.size()) + mime + BE32(uint32_t(typeData.size())) + typeData;
  // The 8 stands for four 16-bit lengths and the 4 for the text "Clip"; the other three strings
  // are empty.
  s += "CONT" + BE32(10 + 8 + 4) + BE16(0) + BE16(4) + "Clip" + BE16(0) + BE16(0) + BE16(0);
  const size_t each = (kFileSize - s.size()) / AN;
  // The stated size includes the 10 bytes of identifier, size and version, so the body is that
  // much shorter. AN has to leave a share of at least 10 bytes.
  for (size_t i = 0; i < AN; ++i) s += "DATA" + BE32(uint32_t(each)) + BE16(0) + std::string(each - 10, '\0');
  return s;
}

// Matroska: header, segment with information and a track, N clusters.
std::string Matroska(bool AVideo, size_t AN) {
  std::string tracks = El(Bytes({0xAE}), Bytes({0x83, 0x81, AVideo ? 0x01 : 0x02}) +
                                             (AVideo ? El(Bytes({0xE0}), Bytes({0xB0, 0x82, 0x02, 0x80, 0xBA, 0x82, 0x01, 0xE0}))
                                                     : El(Bytes({0xE1}), Bytes({0xB5, 0x88}) + BEDouble(44100) +
                                                                             Bytes({0x9F, 0x81, 0x02}))));
  std::string body = El(Bytes({0x15, 0x49, 0xA9, 0x66}),
                        Bytes({0x2A, 0xD7, 0xB1, 0x83, 0x0F, 0x42, 0x40, 0x44, 0x89, 0x88}) + BEDouble(10000.0)) +
                     El(Bytes({0x16, 0x54, 0xAE, 0x6B}), tracks);
  // The 40 allows for what is put around the body at the end: 19 bytes of file header and 12 for
  // the segment's identifier and size.
  const size_t head = 40 + body.size();
  const size_t each = (kFileSize - head) / AN;
  // A cluster and the block in it cost 21 bytes of identifiers and sizes (4 + 8 and 1 + 8), so a
  // payload of each - 30 keeps a cluster within its share. Shares of 40 bytes or less get a single
  // payload byte, and the file may then exceed kFileSize.
  for (size_t i = 0; i < AN; ++i)
    body += El(Bytes({0x1F, 0x43, 0xB6, 0x75}), El(Bytes({0xA3}), std::string(each > 40 ? each - 30 : 1, '\x05')));
  // The segment's size is written in full, so it has to be wrapped around the body after the last
  // cluster has been added.
  return El(Bytes({0x1A, 0x45, 0xDF, 0xA3}), Bytes({0x42, 0x82, 0x84}) + "webm") + El(Bytes({0x18, 0x53, 0x80, 0x67}), body);
}

std::string WavPackBlocks(size_t AN) {
  std::string s;
  const uint32_t flags = 1 | (9u << 23);
  const size_t each = (kFileSize - 100) / AN;
  // The size field leaves out the first 8 bytes of the block, while the header takes 32 in total,
  // hence the two different subtractions; the share must be at least 32. The total written in
  // every block is 441 * AN, the sum of the 441 samples that each block states, so the length of
  // the recording grows with AN: 100 blocks give 44100 samples.
  for (size_t i = 0; i < AN; ++i)
    s += "wvpk" + LE32(uint32_t(each - 8)) + LE16(0x410) + LE16(0) + LE32(uint32_t(441 * AN)) + LE32(0) + LE32(441) +
         LE32(flags) + LE32(0) + std::string(each - 32, '\x11');
  return s;
}

std::string ApeTagOf(size_t AN) {
  // One title plus AN items with distinct keys, AN + 1 in all.
  std::vector<audiofix::TApeItem> items = {{"Title", "Tune"}};
  for (size_t i = 0; i < AN; ++i) items.push_back({"X" + std::to_string(i), "v"});
  return audiofix::ApeTag(items);
}

// The cases, by the registry's names: the extension, what is repeated, and
// the file with that structure repeated AN times.
struct TCase {
  // The file name extension, without a dot.
  std::string Ext;
  // Words for a person who reads the results; no builder depends on them.
  std::string Structure;
  // Takes the number of repetitions and returns the whole file as bytes. The formats without a
  // repeated structure ignore the number and return the same file each time.
  std::function<std::string(size_t)> Build;
  int Reads = -1;  // the format member the read reports; -1: the registered one
};

// Nothing is built here, only the map of builders. They look at kFileSize when they are called, so
// it can be changed between two calls without fetching the map again. What a builder needs from
// this function is captured by value, because the builders outlive it.
std::map<std::string, TCase> Cases() {
  std::map<std::string, TCase> c;
  // --- images
  c["iifJPG"] = {"jpg", "APP15 segments", [](size_t n) {
                   std::string s = "\xFF\xD8";
                   // The length counts its own two bytes, so 16 goes with 14 bytes of content and
                   // a segment takes 18 bytes.
                   for (size_t i = 0; i < n; ++i) s += "\xFF\xEF" + BE16(16) + std::string(14, 'x');
                   // The frame header with the picture size comes after the repeated segments, so
                   // a reader has to step over all n to reach it. The filler behind the scan
                   // header contains no 0xFF and cannot be taken for a marker.
                   s += "\xFF\xC0" + BE16(17) + char(8) + BE16(48) + BE16(64) + char(3) + Zeros(9) + "\xFF\xDA" + BE16(8) + Zeros(6);
                   return s + Fill(s.size(), '\x12') + "\xFF\xD9";
                 }};
  c["iifPNG"] = {"png", "ancillary chunks", [](size_t n) {
                   std::string s = "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", BE32(64) + BE32(48) + Bytes({8, 2, 0, 0, 0}));
                   // The small first letter marks the chunk as ancillary, so a reader that does
                   // not know it may skip it. With four data bytes each takes 16 bytes.
                   for (size_t i = 0; i < n; ++i) s += PngChunk("zzZz", "abcd");
                   // Placed behind the repeated chunks, so the resolution is found only after
                   // passing them. 2835 pixels per metre are about 72 per inch.
                   s += PngChunk("pHYs", BE32(2835) + BE32(2835) + char(1));
                   // The 24 is the overhead of two chunks at 12 bytes, this one and the closing
                   // one, which makes the file exactly kFileSize long.
                   s += PngChunk("IDAT", Fill(s.size() + 24, '\x33'));
                   return s + PngChunk("IEND", "");
                 }};
  c["iifMNG"] = {"mng", "chunks", [](size_t n) {
                   std::string s = "\x8AMNG\r\n\x1A\n" + PngChunk("MHDR", BE32(64) + BE32(48) + Zeros(20));
                   for (size_t i = 0; i < n; ++i) s += PngChunk("zzZz", "abcd");
                   s += PngChunk("IHDR", BE32(64) + BE32(48) + Bytes({8, 2, 0, 0, 0}));
                   // Three chunks are still to be paid for here, this one, IEND and MEND, so the
                   // allowance is 36.
                   s += PngChunk("IDAT", Fill(s.size() + 36, '\x33'));
                   return s + PngChunk("IEND", "") + PngChunk("MEND", "");
                 }};
  c["iifJNG"] = {"jng", "chunks", [](size_t n) {
                   std::string s = "\x8BJNG\r\n\x1A\n" + PngChunk("JHDR", BE32(64) + BE32(48) + Bytes({10, 8, 8, 0, 8, 0, 0, 0}));
                   for (size_t i = 0; i < n; ++i) s += PngChunk("zzZz", "abcd");
                   s += PngChunk("JDAT", Fill(s.size() + 24, '\x33'));
                   return s + PngChunk("IEND", "");
                 }};
  c["iifBMP"] = {"bmp", "pixel rows (no structure is walked)", [](size_t) {
                   // The pixel offset 54 is the file header of 14 bytes plus the information
                   // header of 40. The stated file size agrees with the padded length.
                   std::string s = "BM" + LE32(uint32_t(kFileSize)) + LE32(0) + LE32(54) + LE32(40) + LE32(1024) + LE32(1000) +
                                   LE16(1) + LE16(24) + LE32(0) + LE32(0) + LE32(2835) + LE32(2835) + LE32(0) + LE32(0);
                   return s + Fill(s.size(), '\x66');
                 }};
  c["iifGIF"] = {"gif", "frames (control extension, image, data)", [](size_t n) {
                   std::string s = "GIF89a" + LE16(64) + LE16(48) + Bytes({0x80, 0, 0}) + Zeros(6);
                   const size_t each = (kFileSize - 100) / n;
                   // A data block is a length byte and 255 bytes, 256 together, and a frame needs
                   // 20 bytes besides. For n = 1000 the share is 1048 bytes, which gives 3 blocks
                   // and a frame of 788 bytes. At least one block is written, so shares under 276
                   // bytes make the file longer than kFileSize; a share has to be 30 bytes or
                   // more, as the subtraction is unsigned.
                   const size_t blocks = std::max<size_t>(1, (each - 30) / 256);
                   for (size_t i = 0; i < n; ++i) {
                     s += Bytes({0x21, 0xF9, 4, 0, 10, 0, 0, 0});
                     s += char(0x2C) + LE16(0) + LE16(0) + LE16(64) + LE16(48) + char(0) + char(2);
                     for (size_t b = 0; b < blocks; ++b) s += char(255) + std::string(255, '\x01');
                     // The empty block ends the image data; without it the next frame would be
                     // read as more data.
                     s += char(0);
                   }
                   return s + ";";
                 }};
  c["iifTIFF"] = {"tif", "directories in the chain", [](size_t n) {
                    std::string s = "II" + LE16(42) + LE32(8);
                    for (size_t i = 0; i < n; ++i) {
                      // Worked out before the directory is appended, as the offset right behind
                      // it: 2 bytes of count, three entries of 12 and 4 for this link. The first
                      // directory is at 8, so the second is at 50. The last one gets 0, which ends
                      // the chain.
                      const uint32_t next = i + 1 < n ? uint32_t(s.size() + 2 + 3 * 12 + 4) : 0;
                      s += LE16(3) + LE16(256) + LE16(3) + LE32(1) + LE32(64) + LE16(257) + LE16(3) + LE32(1) + LE32(48) +
                           LE16(277) + LE16(3) + LE32(1) + LE32(3) + LE32(next);
                    }
                    return s + Fill(s.size(), '\x44');
                  }};
  auto icon = [](int AType) {
    return [AType](size_t n) {
      // The directory states its entry count in 16 bits, so n is capped to keep the count and the
      // entries written in step. Beyond 65535 the file stops growing with n.
      n = std::min<size_t>(n, 65535);
      std::string s = LE16(0) + LE16(uint16_t(AType)) + LE16(uint16_t(n));
      // Every entry points at the same single image, which begins behind the directory: 6 bytes of
      // header and 16 for each entry. Its size is a 40-byte header, 16 x 16 pixels of 4 bytes and
      // a mask of 64 bytes, 1128 in all.
      const uint32_t data = uint32_t(6 + 16 * n), size = 40 + 16 * 16 * 4 + 64;
      for (size_t i = 0; i < n; ++i) s += Bytes({16, 16, 0, 0}) + LE16(1) + LE16(32) + LE32(size) + LE32(data);
      // The height is given as 32 for a 16-pixel icon because it counts the colour rows and the
      // mask rows together.
      s += LE32(40) + LE32(16) + LE32(32) + LE16(1) + LE16(32) + Zeros(24) + std::string(16 * 16 * 4 + 64, '\x7F');
      return s + Fill(s.size(), '\0');
    };
  };
  c["iifICO"] = {"ico", "directory entries", icon(1)};
  c["iifCUR"] = {"cur", "directory entries", icon(2)};
  c["iifPSD"] = {"psd", "image resources", [](size_t n) {
                   std::string res;
                   // A resource with an empty name, which still takes two bytes, and four bytes of
                   // data: 16 bytes in all, already even, so none needs padding.
                   for (size_t i = 0; i < n; ++i) res += "8BIM" + BE16(4000) + BE16(0) + BE32(4) + "abcd";
                   // Height comes before width in this header. The section length in front of the
                   // resources has to be their exact total, since the next section begins behind
                   // it.
                   std::string s = "8BPS" + BE16(1) + Zeros(6) + BE16(3) + BE32(48) + BE32(64) + BE16(8) + BE16(3) + BE32(0) +
                                   BE32(uint32_t(res.size())) + res;
                   return s + Fill(s.size(), '\0');
                 }};
  c["iifTGA"] = {"tga", "pixels (no structure is walked)", [](size_t) {
                   std::string s = Bytes({0, 0, 2}) + Zeros(9) + LE16(1024) + LE16(1000) + Bytes({24, 0});
                   return s + Fill(s.size(), '\x10');
                 }};
  c["iifWEBP"] = {"webp", "RIFF chunks", [](size_t n) {
                    std::string body = Riff("VP8X", Bytes({0, 0, 0, 0}) + BE24(0) + std::string("\x3F\x00\x00\x2F\x00\x00", 6));
                    for (size_t i = 0; i < n; ++i) body += Riff("XYZW", "abcd");
                    // This chunk closes the file. The allowance of 40 exceeds the 30 bytes of
                    // headers around the filler, so the file ends 10 bytes under kFileSize.
                    body += Riff("VP8 ", std::string("\x10\x02\x00\x9D\x01\x2A", 6) + LE16(64) + LE16(48) +
                                             Fill(body.size() + 40, '\x55'));
                    return "RIFF" + LE32(uint32_t(4 + body.size())) + "WEBP" + body;
                  }};
  auto pnm = [](const std::string& AMagic, const std::string& ATail) {
    return [AMagic, ATail](size_t n) {
      std::string s = AMagic + "\n";
      // The comments stand between the magic number and the dimensions, where a header parser has
      // to skip them before it can read a size.
      for (size_t i = 0; i < n; ++i) s += "# comment line\n";
      s += "64 48\n" + ATail;
      return s + Fill(s.size(), '\x01');
    };
  };
  c["iifPBM"] = {"pbm", "comment lines", pnm("P4", "")};
  c["iifPGM"] = {"pgm", "comment lines", pnm("P5", "255\n")};
  c["iifPPM"] = {"ppm", "comment lines", pnm("P6", "255\n")};
  c["iifPFM"] = {"pfm", "comment lines", pnm("PF", "-1.0\n")};
  c["iifPAM"] = {"pam", "comment lines", [](size_t n) {
                   std::string s = "P7\n";
                   for (size_t i = 0; i < n; ++i) s += "# comment line\n";
                   s += "WIDTH 64\nHEIGHT 48\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
                   return s + Fill(s.size(), '\x01');
                 }};
  c["iifICNS"] = {"icns", "elements", [](size_t n) {
                    std::string body;
                    for (size_t i = 0; i < n; ++i) body += "is32" + BE32(8 + 8) + std::string(8, '\x01');
                    // Both uses of body.size() see the length before this element is added. The
                    // element states kFileSize - body - 8, which is its 8-byte header plus a
                    // filler of kFileSize - body - 16; with the 8 bytes of the file header the
                    // total is kFileSize.
                    body += "il32" + BE32(uint32_t(kFileSize - body.size() - 8)) + Fill(body.size() + 16, '\x02');
                    return "icns" + BE32(uint32_t(8 + body.size())) + body;
                  }};
  c["iifJ2K"] = {"jp2", "boxes", [](size_t n) {
                   // The explicit length 12 is needed because the literal begins with zero bytes,
                   // at which a plain conversion would stop.
                   std::string s = std::string("\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A", 12) + Box("ftyp", "jp2 " + BE32(0) + "jp2 ");
                   for (size_t i = 0; i < n; ++i) s += Box("xml ", "<a/>");
                   // The header box with the picture size follows the repeated boxes, so these are
                   // passed on the way to it. The height is written first.
                   s += Box("jp2h", Box("ihdr", BE32(48) + BE32(64) + BE16(3) + Bytes({7, 7, 0, 0})));
                   // The 12 covers the box header and the four bytes that begin the data.
                   return s + Box("jp2c", "\xFF\x4F\xFF\x51" + Fill(s.size() + 12, '\x09'));
                 }};
  c["iifJXL"] = {"jxl", "boxes", [](size_t n) {
                   std::string s = Box("JXL ", "\x0D\x0A\x87\x0A") + Box("ftyp", "jxl " + BE32(0) + "jxl ");
                   for (size_t i = 0; i < n; ++i) s += Box("xml ", "<a/>");
                   return s + Box("jxlc", "\xFF\x0A\x0B\x0E" + Fill(s.size() + 12, '\0'));
                 }};
  c["iifXPM"] = {"xpm", "colour lines", [](size_t n) {
                   std::string s = "/* XPM */\nstatic char *x[] = {\n\"64 48 " + std::to_string(n) + " 2\",\n";
                   for (size_t i = 0; i < n; ++i) {
                     // The key is the colour number in base 90, lowest digit first, with '!' as
                     // the digit zero: colour 185 is "&#". Two digits tell 8100 colours apart;
                     // after that the keys repeat. The third character ends the C string.
                     char key[3] = {char('!' + i % 90), char('!' + (i / 90) % 90), 0};
                     s += std::string("\"") + key + " c #000000\",\n";
                   }
                   // 64 pixels at two characters each make the 128, and every pixel uses the first
                   // colour, "!!".
                   const std::string row = "\"" + std::string(128, '!') + "\",\n";
                   while (s.size() + row.size() < kFileSize) s += row;
                   return s + "};\n";
                 }};
  c["iifXBM"] = {"xbm", "data values", [](size_t n) {
                   std::string s = "#define x_width 64\n#define x_height 48\n";
                   // The repeated lines stand between the size definitions and the array; the
                   // values in the array only bring the file up to its size.
                   for (size_t i = 0; i < n; ++i) s += "/* c */\n";
                   s += "static char x_bits[] = {\n";
                   while (s.size() < kFileSize) s += "0x00, ";
                   return s + "0x00};\n";
                 }};
  c["iifAVIF"] = {"avif", "boxes", [](size_t n) { return IsoImage("avif", n); }};
  c["iifHEIC"] = {"heic", "boxes", [](size_t n) { return IsoImage("mif1", n); }};
  c["iifHEIF"] = {"heif", "boxes", [](size_t n) { return IsoImage("heic", n); }};
  c["iifCR3"] = {"cr3", "boxes", [](size_t n) { return IsoImage("crx ", n); }};
  // --- audio
  c["aifMP3"] = {"mp3", "ID3v2 frames", [](size_t n) {
                   std::string frames = audiofix::ID3Frame(3, "TIT2", std::string(1, '\0') + "Song");
                   // The content is an encoding byte, a description, a zero byte and the value, so
                   // every frame is well formed and differs from the title frame only in kind.
                   for (size_t i = 0; i < n; ++i) frames += audiofix::ID3Frame(3, "TXXX", std::string(1, '\0') + "k" + std::string(1, '\0') + "v");
                   std::string s = audiofix::ID3v2(3, frames);
                   // The number of 418-byte frames that fit behind the tag. The division rounds
                   // down, and the tag has to be shorter than kFileSize.
                   const size_t count = (kFileSize - s.size()) / 418;
                   return s + audiofix::Mp3Frames(int(count));
                 }};
  c["aifFLAC"] = {"flac", "metadata blocks", [](size_t n) {
                    std::string s = "fLaC" + std::string(1, '\0') + BE24(34) + FlacStreamInfo(44100, 2, 16, 441000);
                    // Block type 2 with 8 bytes of content, 12 bytes with its header. The high bit
                    // is clear, which says that more blocks follow.
                    for (size_t i = 0; i < n; ++i) s += char(2) + BE24(8) + "appl1234";
                    const std::string vc = audiofix::VorbisComments("v", {"TITLE=Song"});
                    // 0x84 is type 4, the comments, with the high bit set for the last metadata
                    // block. The title therefore lies behind all n blocks.
                    s += char(0x84) + BE24(uint32_t(vc.size())) + vc;
                    return s + Fill(s.size(), 'A');
                  }};
  const std::string vorbisIdent = std::string("\x01vorbis", 7) + LE32(0) + char(2) + LE32(44100) + LE32(0) + LE32(128000) +
                                  LE32(0) + char(0xB8) + char(1);
  // Here n counts twice, as the number of extra comment fields and as the number of audio pages.
  c["aifOGG"] = {"ogg", "comment fields, pages", [vorbisIdent](size_t n) {
                   return OggStream(vorbisIdent, "\x03vorbis" + audiofix::VorbisComments("v", CommentFields(n)) + char(1), n, 44100);
                 }};
  // Every Ogg stream is stored as aifOGG: the Opus and Speex members are
  // never reported.
  c["aifOPUS"] = {"opus", "comment fields, pages", [](size_t n) {
                    const std::string head = "OpusHead" + std::string(1, '\x01') + char(2) + LE16(312) + LE32(48000) + LE16(0) + char(0);
                    return OggStream(head, "OpusTags" + audiofix::VorbisComments("v", CommentFields(n)), n, 48000);
                  }, int(aifOGG)};
  c["aifSPX"] = {"spx", "comment fields, pages", [](size_t n) {
                   std::string head = "Speex   " + std::string("1.2", 3) + Zeros(17) + LE32(1) + LE32(80) + LE32(16000) +
                                      LE32(1) + LE32(4) + LE32(1) + LE32(0xFFFFFFFF) + LE32(320) + LE32(0) + LE32(0) + LE32(0) + LE32(0);
                   // The fields written above come to 76 bytes, while the header states a length
                   // of 80; the rest is zeros.
                   head.resize(80, '\0');
                   return OggStream(head, audiofix::VorbisComments("v", CommentFields(n)), n, 16000);
                 }, int(aifOGG)};
  c["aifWMA"] = {"wma", "header objects", [](size_t n) { return Asf(false, n); }};
  c["aifWAV"] = {"wav", "RIFF chunks", [](size_t n) {
                   std::string body = "WAVE" + Riff("fmt ", LE16(1) + LE16(2) + LE32(44100) + LE32(176400) + LE16(4) + LE16(16));
                   for (size_t i = 0; i < n; ++i) body += Riff("junk", "abcd");
                   // Size and filler must agree: with b bytes in body before this line the size is
                   // kFileSize - b - 16. The line adds 8 bytes, so the next one asks Fill for b +
                   // 16 and gets the same number.
                   body += "data" + LE32(uint32_t(kFileSize - body.size() - 16));
                   body += Fill(body.size() + 8, '\x10');
                   return "RIFF" + LE32(uint32_t(body.size())) + body;
                 }};
  c["aifAPE"] = {"ape", "APE tag items", [](size_t n) {
                   std::string s = "MAC " + LE16(3990) + LE16(0) + LE32(52) + LE32(24) + Zeros(36) + LE16(2000) + LE16(0) +
                                   LE32(73728) + LE32(1000) + LE32(3) + LE16(16) + LE16(2) + LE32(44100);
                   // The tag is built first because its length has to be known for the filler: it
                   // belongs at the very end of the file, where a reader looks for it.
                   const std::string tag = ApeTagOf(n);
                   return s + Fill(s.size() + tag.size(), '\x22') + tag;
                 }};
  c["aifWV"] = {"wv", "blocks", [](size_t n) { return WavPackBlocks(n); }};
  c["aifMIDI"] = {"mid", "tracks", [](size_t n) {
                    // The header holds the track count in 16 bits, so it is capped; the loop still
                    // writes n tracks.
                    std::string s = "MThd" + BE32(6) + BE16(1) + BE16(uint16_t(std::min<size_t>(n, 65535))) + BE16(96);
                    const size_t each = (kFileSize - s.size()) / n;
                    for (size_t i = 0; i < n; ++i) s += "MTrk" + BE32(uint32_t(each - 8)) + std::string(each - 8, '\0');
                    return s;
                  }};
  c["aifMKA"] = {"mka", "clusters", [](size_t n) { return Matroska(false, n); }};
  c["aifM4A"] = {"m4a", "boxes", [](size_t n) { return IsoMovie("M4A ", true, n); }};
  c["aifAAC"] = {"aac", "ADTS frames", [](size_t n) {
                   std::string s;
                   // The frame length field has 13 bits, so 8191 is the longest frame. With fewer
                   // than 129 frames the cap applies and the file stays below kFileSize: 16 frames
                   // make 131056 bytes.
                   const size_t len = std::min<size_t>(8191, kFileSize / n);
                   for (size_t i = 0; i < n; ++i) {
                     // The length, which includes these 7 header bytes, is spread over three of
                     // them: 2 bits, 8 bits and 3 bits. A frame of 1048 bytes gives 0x80, 0x83 and
                     // 0x1F; one of 8191 gives 0x83, 0xFF and 0xFF.
                     s += Bytes({0xFF, 0xF1, 0x50, int(0x80 | ((len >> 11) & 3)), int((len >> 3) & 0xFF), int(((len & 7) << 5) | 0x1F), 0xFC});
                     s += std::string(len - 7, '\0');
                   }
                   return s;
                 }};
  c["aifRM"] = {"ra", "data chunks", [](size_t n) { return RealMedia(false, n); }};
  c["aifAC3"] = {"ac3", "frames (only the first is read)", [](size_t) {
                   std::string s = Bytes({0x0B, 0x77, 0, 0, 0x14, 0x40, 0x40});
                   return s + Fill(s.size(), '\0');
                 }};
  // --- video
  c["vifAVI"] = {"avi", "RIFF chunks in the header list", [](size_t n) {
                   // 40000 microseconds a frame and 250 frames make a duration of 10 s.
                   std::string hdrl = "hdrl" + Riff("avih", LE32(40000) + LE32(0) + LE32(0) + LE32(0) + LE32(250) + LE32(0) +
                                                            LE32(1) + LE32(0) + LE32(640) + LE32(480) + Zeros(16));
                   // Added to the header list itself, not behind it, so the chunks lie on the path
                   // of a reader that walks this list.
                   for (size_t i = 0; i < n; ++i) hdrl += Riff("JUNK", "abcd");
                   std::string body = "AVI " + Riff("LIST", hdrl);
                   // The 20 is made up of the RIFF header (8), this list's header (8) and its type
                   // (4).
                   body += Riff("LIST", "movi" + Fill(body.size() + 20, '\x01'));
                   return "RIFF" + LE32(uint32_t(body.size())) + body;
                 }};
  c["vifMP4"] = {"mp4", "boxes", [](size_t n) { return IsoMovie("isom", false, n); }};
  c["vifFLV"] = {"flv", "tags", [](size_t n) {
                   std::string s = "FLV" + Bytes({1, 5}) + BE32(9) + BE32(0);
                   std::string meta = char(2) + BE16(10) + "onMetaData" + char(8) + BE32(3);
                   // Property names are written without a type byte, since a name is always a
                   // string here; the zero after it announces a number.
                   for (const auto& [k, v] : std::vector<std::pair<std::string, double>>{{"duration", 62.5}, {"width", 1280}, {"height", 720}})
                     meta += BE16(uint16_t(k.size())) + k + char(0) + BEDouble(v);
                   meta += Bytes({0, 0, 9});
                   // A tag is 11 bytes of header and its data, and behind it stands its whole
                   // length once more, which is why 11 is added.
                   s += char(0x12) + BE24(uint32_t(meta.size())) + BE24(0) + char(0) + BE24(0) + meta + BE32(uint32_t(meta.size() + 11));
                   const size_t each = (kFileSize - s.size()) / n;
                   // A tag with its trailing length takes 15 bytes besides the data, so it fills
                   // its share exactly and the length behind it is each - 4. The loop index serves
                   // as the time stamp.
                   for (size_t i = 0; i < n; ++i)
                     s += char(9) + BE24(uint32_t(each - 15)) + BE24(uint32_t(i)) + char(0) + BE24(0) + std::string(each - 15, '\x17') +
                          BE32(uint32_t(each - 4));
                   return s;
                 }};
  c["vifMKV"] = {"mkv", "clusters", [](size_t n) { return Matroska(true, n); }};
  c["vifWMV"] = {"wmv", "header objects", [](size_t n) { return Asf(true, n); }};
  c["vifOGV"] = {"ogv", "pages", [](size_t n) {
                   // The frame size appears twice, in macroblocks of 16 pixels (40 x 30) and in
                   // pixels (640 x 480), and the two have to agree.
                   std::string th = std::string("\x80theora", 7) + Bytes({3, 2, 1}) + BE16(40) + BE16(30) + BE24(640) + BE24(480) +
                                    Bytes({0, 0}) + BE32(25) + BE32(1) + BE24(1) + BE24(1) + Bytes({0, 0, 0, 0, 0, 0});
                   return OggStream(th, std::string("\x81theora", 7) + audiofix::VorbisComments("v", {}), n, 25);
                 }};
  c["vifRM"] = {"rm", "data chunks", [](size_t n) { return RealMedia(true, n); }};
  c["vifMPG"] = {"mpg", "packs", [](size_t n) {
                   const std::string pack = std::string("\x00\x00\x01\xBA\x21\x00\x01\x00\x01\x80\x1B\x91", 12);
                   std::string s;
                   // The length of the padding packet has 16 bits, hence the cap. The 200 bytes
                   // held back leave room for the sequence header after the packs.
                   const size_t each = std::min<size_t>(65000, (kFileSize - 200) / n);
                   // The 18 is the pack header (12), the packet's start code (4) and its length
                   // (2). The content is 0xFF, which cannot form a start code by chance.
                   for (size_t i = 0; i < n; ++i) s += pack + std::string("\x00\x00\x01\xBE", 4) + BE16(uint16_t(each - 18)) + std::string(each - 18, '\xFF');
                   s += std::string("\x00\x00\x01\xB3\x16\x01\x20\x13\xFF\xFF\xE0\x18", 12);
                   return s + Fill(s.size(), '\0');
                 }};
  // --- documents
  c["difPDF"] = {"pdf", "cross-reference sections chained by Prev", [](size_t n) {
                   std::string s = "%PDF-1.4\n";
                   long prev = 0;
                   for (size_t i = 0; i < n; ++i) {
                     const long at = long(s.size());
                     s += "xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 1";
                     // The first section has no Prev and so ends the chain. The others name the
                     // offset of the section before them; the first lies at 9, behind the version
                     // line.
                     if (i > 0) s += " /Prev " + std::to_string(prev);
                     s += " >>\n";
                     prev = at;
                   }
                   s += "%" + Fill(s.size() + 40, 'x') + "\n";
                   // The file points at the section written last, from which a reader has to go
                   // back through all n.
                   return s + "startxref\n" + std::to_string(prev) + "\n%%EOF\n";
                 }};
  c["difRTF"] = {"rtf", "groups", [](size_t n) {
                   std::string s = "{\\rtf1\\ansi{\\info{\\title Der Titel}{\\author Me}}";
                   for (size_t i = 0; i < n; ++i) s += "{\\b x}";
                   while (s.size() < kFileSize) s += "Text text text text text text\\par\n";
                   return s + "}";
                 }};
  const std::string core = "<?xml version=\"1.0\"?><cp:coreProperties xmlns:cp=\"c\" xmlns:dc=\"d\"><dc:title>T</dc:title></cp:coreProperties>";
  c["difDOCX"] = {"docx", "archive entries", [core](size_t n) {
                    // The title is in docProps/core.xml, one of the entries in front of the n
                    // extra ones.
                    return ZipWith({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w:document/>"}, {"docProps/core.xml", core}}, n);
                  }};
  c["difODT"] = {"odt", "archive entries", [](size_t n) {
                   return ZipWith({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                   {"meta.xml", "<office:document-meta><office:meta><dc:title>T</dc:title></office:meta></office:document-meta>"}},
                                  n);
                 }};
  c["difEPUB"] = {"epub", "archive entries", [](size_t n) {
                    // The title is reached in two steps: the container names c.opf, and that file
                    // holds the metadata.
                    return ZipWith({{"mimetype", "application/epub+zip"},
                                    {"META-INF/container.xml", "<container><rootfiles><rootfile full-path=\"c.opf\"/></rootfiles></container>"},
                                    {"c.opf", "<package><metadata><dc:title>T</dc:title></metadata></package>"}},
                                   n);
                  }};
  c["difDOC"] = {"doc", "nothing (the signature alone is read)", [](size_t) {
                   std::string s = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
                   return s + Fill(s.size(), '\0');
                 }};
  c["difHTML"] = {"html", "meta elements", [](size_t n) {
                    std::string s = "<!DOCTYPE html><html lang=\"en\"><head><title>T</title>";
                    for (size_t i = 0; i < n; ++i) s += "<meta name=\"x" + std::to_string(i) + "\" content=\"v\">";
                    s += "</head><body>";
                    while (s.size() < kFileSize) s += "<p>Text text text text text text</p>\n";
                    return s + "</body></html>";
                  }};
  c["text"] = {"txt", "lines", [](size_t n) {
                 std::string s;
                 // The newline is part of the share, so the length is n times the rounded-down
                 // quotient. n must not exceed kFileSize, or the share is 0 and the subtraction
                 // below wraps.
                 const size_t each = kFileSize / n;
                 for (size_t i = 0; i < n; ++i) s += std::string(each - 1, 'w') + "\n";
                 return s;
               }};
  c["attribute"] = {"url", "lines of an internet shortcut", [](size_t n) {
                      // The link is the first key, and ReadOnce() counts the read as successful
                      // only if it was found. The file is not padded, so its size follows n.
                      std::string s = "[InternetShortcut]\nURL=https://example.org/\n";
                      for (size_t i = 0; i < n; ++i) s += "K" + std::to_string(i) + "=v\n";
                      return s;
                    }};
  return c;
}

// Structures a reader searches for by a marker, beyond the one each format's
// case above repeats: each with the family and format the file must read as.
struct TStructureCase {
  std::string Family;
  // The value ReadOnce() should return for the file, as in TRegistered.
  int Format;
  TCase Case;
};

std::string PdfOffset(size_t AAt) {
  // A cross-reference entry is 20 bytes long: ten digits, five digits, a letter, the blanks and
  // the newline. Readers may rely on that to step from entry to entry. The buffer holds even the
  // longest 64-bit offset, which takes 30 characters and the final zero.
  char b[32];
  std::snprintf(b, sizeof b, "%010zu 00000 n \n", AAt);
  return b;
}

// The keys are names for the reports, not names from the registry, so the family and the format
// come with each entry.
std::map<std::string, TStructureCase> Structures() {
  std::map<std::string, TStructureCase> c;
  c["pdf-objstm"] = {"document", int(difPDF), {"pdf", "object streams without endobj and endstream", [](size_t n) {
                       std::string s = "%PDF-1.5\n";
                       // With no end marker anywhere, a search for one that starts at any of these
                       // runs through the rest of the file.
                       for (size_t i = 0; i < n; ++i) s += "/ObjStm stream\nx\n";
                       return s + "%" + Fill(s.size() + 2, 'x') + "\n";
                     }}};
  c["pdf-pages"] = {"document", int(difPDF), {"pdf", "page objects", [](size_t n) {
                      std::string s = "%PDF-1.4\n";
                      // The file has no cross-reference table, so the pages can be found only by
                      // searching the text.
                      for (size_t i = 0; i < n; ++i) s += std::to_string(i + 1) + " 0 obj << /Type /Page >> endobj\n";
                      return s + "%" + Fill(s.size() + 2, 'x') + "\n";
                    }}};
  // The information dictionary (N keys), the catalog and the metadata
  // stream, read by number; none has its "endobj" or "endstream", so each
  // is read on to the end of the file.
  c["pdf-objects"] = {"document", int(difPDF), {"pdf", "dictionary keys, objects without endobj", [](size_t n) {
                        std::string s = "%PDF-1.4\n";
                        // The offsets are noted just before each object is written; the table at
                        // the end is made from them, and a wrong one would send the reader to the
                        // wrong place.
                        const size_t o1 = s.size();
                        s += "1 0 obj\n<< /Title (T)";
                        for (size_t i = 0; i < n; ++i) s += " /K" + std::to_string(i) + " (v)";
                        s += " >>\n";
                        const size_t o2 = s.size();
                        s += "2 0 obj\n<< /Type /Catalog /Pages 4 0 R /Metadata 3 0 R >>\n";
                        const size_t o3 = s.size();
                        s += "3 0 obj\n<< /Length 60 >>\nstream\n<x:xmpmeta><dc:title>T</dc:title></x:xmpmeta>\n";
                        // The 240 leaves ample room for the table, the trailer and the last lines,
                        // so the file stays a little under kFileSize.
                        s += "%" + Fill(s.size() + 240, 'x') + "\n";
                        const size_t xref = s.size();
                        s += "xref\n0 4\n0000000000 65535 f \n" + PdfOffset(o1) + PdfOffset(o2) + PdfOffset(o3) +
                             "trailer\n<< /Size 4 /Info 1 0 R /Root 2 0 R >>\nstartxref\n" + std::to_string(xref) +
                             "\n%%EOF\n";
                        return s;
                      }}};
  // Entries of the information group whose closing brace is escaped: each is
  // a "}}" that does not end the group.
  c["rtf-info"] = {"document", int(difRTF), {"rtf", "information entries with escaped braces", [](size_t n) {
                     std::string s = "{\\rtf1\\ansi\\ansicpg1252{\\info{\\title Der Titel}";
                     for (size_t i = 0; i < n; ++i) s += "{\\comment a\\}}";
                     // The author stands behind the repeated entries, and the second brace here is
                     // the one that really closes the information group.
                     s += "{\\author Me}}";
                     while (s.size() < kFileSize) s += "Text text text text text text\\par\n";
                     return s + "}";
                   }}};
  c["html-entities"] = {"document", int(difHTML), {"html", "character references in a meta value", [](size_t n) {
                          std::string s = "<!DOCTYPE html><html><head><title>T</title><meta name=\"description\" content=\"";
                          // One complete reference and one bare ampersand, which starts like a
                          // reference but has no semicolon of its own.
                          for (size_t i = 0; i < n; ++i) s += "&amp; & ";
                          s += "\"></head><body>";
                          while (s.size() < kFileSize) s += "<p>Text text text text text text</p>\n";
                          return s + "</body></html>";
                        }}};
  return c;
}

// One read of AFile by the family's reader: its format member (or, for the
// text and attribute readers, whether the read succeeded).
int ReadOnce(const std::string& AFamily, const std::string& AFile) {
  // A new reader object is made for every call, so no state passes from one read to the next. For
  // the four families with formats the result of the read call is not looked at: the format member
  // alone decides.
  if (AFamily == "image") {
    TImageInfo i;
    i.ReadFromFile(AFile);
    return int(i.Format);
  }
  if (AFamily == "audio") {
    TAudioInfo a;
    a.ReadFromFile(AFile);
    return int(a.Format);
  }
  if (AFamily == "video") {
    TVideoInfo v;
    v.ReadFromFile(AFile);
    return int(v.Format);
  }
  if (AFamily == "document") {
    TDocumentInfo d;
    d.ReadFromFile(AFile);
    return int(d.Format);
  }
  if (AFamily == "text") {
    TTextInfo t;
    return t.ReadFromFile(AFile) ? 0 : -1;
  }
  // Any family not named above ends up here. A read that succeeds but finds no link counts as
  // failed, so a file whose URL line was missed cannot pass.
  TAttributeInfo at;
  return at.ReadFromFile(AFile) && !at.Link.empty() ? 0 : -1;
}

}  // namespace
