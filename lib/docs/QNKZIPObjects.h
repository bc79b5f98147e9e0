// ZIP packaging for the office documents (on libzip):
//  - TZipperFilelist packs files that a writer has written into a temporary
//    folder, naming each entry by its path relative to that folder, in list
//    order, optionally storing the first entry (an ODF "mimetype") without
//    compression.
//  - TZipFileExtractor reads one entry of an archive into memory.
//
// Errors of the archive layer (a target that cannot be created, a file that
// cannot be read, a file that is not a ZIP archive, an entry over the size
// cap, a damaged entry) are thrown as EZipError; callers catch them.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "QNKTypes.h"

class EZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TZipperFilelist {
 public:
  // Copies AFiles; when not empty, the base folder becomes the folder part of
  // the first file (up to and including its last "/").
  TZipperFilelist(const TStrArray& AFiles, const std::string& AZipFileName);

  // Folder prefix cut off file names to form entry names; ends with "/" once
  // set.
  std::string BaseFolder;
  // Disk files to pack, in archive order.
  TStrArray Files;
  // The archive to create.
  std::string ZipFileName;
  // True: the first entry is stored (method 0) instead of deflated.
  bool StoreFirstEntryUncompressed = false;

  // A different AFolder becomes BaseFolder, with "/" added unless it already
  // ends with one.
  void SetBaseFolder(const std::string& AFolder);
  // Writes the archive. False at once when a file named ZipFileName already
  // exists (an archive is never overwritten or extended; a folder of that
  // name makes the packer fail with EZipError); files in the list that do not
  // exist are left out. Entries are deflated, except the first one when asked
  // and every entry whose deflated form would be no smaller than its data:
  // those are stored. True when the archive exists afterwards. A partial
  // archive is removed when writing fails (and EZipError is thrown).
  bool ZipFiles();
};

// The in-memory stream one entry is extracted into. It is made with room for
// the bytes the entry is expected to hold and takes no byte beyond that room,
// so that what it holds is never more than was allowed for.
class TZipEntryStream {
 public:
  explicit TZipEntryStream(uint64_t ARoom);
  // Appends ALength bytes; false, taking nothing, when they do not fit into
  // the room.
  bool Write(const char* AData, size_t ALength);
  uint64_t Room() const { return FRoom; }
  std::string& Data() { return FData; }

 private:
  uint64_t FRoom;
  std::string FData;
};

class TZipFileExtractor {
 public:
  explicit TZipFileExtractor(const std::string& AZipFileName);

  // The archive to read.
  std::string ZipFileName;
  // Largest decompressed entry accepted, in bytes; a larger one (whatever its
  // header claims) raises EZipError as soon as inflating passes this size,
  // without holding more than it. Protects against zip bombs.
  uint64_t MaxEntrySize = 256ull * 1024 * 1024;

  // The bytes of the entry named AEntryName (compared without regard to ASCII
  // letter case; the last matching entry of the archive wins), unchanged; ""
  // when the archive holds no such entry or the entry is empty. Throws
  // EZipError when the archive cannot be opened or read, or the entry exceeds
  // MaxEntrySize.
  std::string GetFileContent(const std::string& AEntryName);

  // Called for the entry being extracted: a new empty in-memory stream with
  // room for ASize bytes, which the entry's inflated bytes are written into.
  TZipEntryStream& DoCreateStream(uint64_t ASize);
  // Called when the entry is complete: the stream's bytes become the content
  // buffer (a later entry replaces them) and the stream is freed.
  void DoDoneStream();

 private:
  std::string FContent;
  std::unique_ptr<TZipEntryStream> FStream;
};
