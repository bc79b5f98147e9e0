// PDF metadata: the version, the page count (a text scan for page objects)
// and the document information dictionary, completed from the XMP metadata
// stream. The cross-reference data is found from the "startxref" pointer at
// the end of the file and followed through its chain of classic tables and
// compressed cross-reference streams; only the information dictionary, the
// catalog and the metadata stream are read, by their byte offsets.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "QNKArrayObjects.h"
#include "QNKDateTime.h"
#include "QNKMediaInfoBaseStreams.h"
#include "QNKTypes.h"

struct TXRefEntry {
  int64_t Offset = 0;
  int32_t Generation = 0;
  // 'n', 'f' as written in a classic table; 'x' from a stream; 'c' for an
  // object stored inside an object stream
  char EntryType = 0;
  bool Defined = false;
  int32_t ObjectStream = 0;  // 'c': the number of the object stream
  int32_t StreamIndex = 0;   // 'c': the object's place in it
};
using TXRefTable = std::vector<TXRefEntry>;

struct TXRefTrailer {
  int64_t Prev = 0;
  int32_t Info = 0;
  int32_t Size = 0;
  int32_t Length = 0;
  int32_t Root = 0;
  int32_t Columns = 0;
  int32_t Predictor = 0;
  TIntArray W;
  TIntArray Index;
};

// The pieces of a dictionary text split at "/" (see the reader for the rules).
TXRefTrailer ParsePDFDictionary(const std::string& AText);
// "D:20240131120000+01'00'" -> "2024-01-31 12:00:00"; "" when not digits.
std::string FormatPDFDate(const std::string& AText);
// Counts "/Page" objects ("/Type /Page", "/Type/Page") in raw file bytes.
int32_t CountPDFPages(const std::string& ABytes);
// The same count over the whole file: the raw bytes and the inflated data of
// every object stream ("/Type /ObjStm"), where PDF 1.5 writers put the page
// objects. At most AMaxInflated bytes are inflated in all.
int32_t CountPDFPagesWithObjectStreams(const std::string& ABytes, int64_t AMaxInflated);
// Inflates zlib data; false when they are damaged or inflate beyond AMax
// bytes. Data that end before the stream's end count as damaged; bytes after
// the end are ignored.
bool InflatePDFStream(const std::string& APacked, int64_t AMax, std::string& AData);

class TDocumentInfoPDF {
 public:
  explicit TDocumentInfoPDF(const std::string& AFileName = "", bool AReadOutMetaInfo = true);
  ~TDocumentInfoPDF();

  void Clear();
  // False when the file does not exist or has no "%PDF-" header in its first
  // 1024 bytes; otherwise True. Errors of opening and reading the file pass
  // to the caller.
  bool ReadFromFile(const std::string& AFileName);

  TDateTime MetaCreatedAsDateTime() const;
  TDateTime MetaModifiedAsDateTime() const;

  int32_t PageCount = 0;
  std::string FileName;  // the file read last (kept by Clear)
  std::string MetaTitle, MetaAuthor, MetaSubject, MetaKeywords, MetaCreated, MetaModified;
  std::string MetaApplication, MetaCreatedWith;
  std::string PDFVersion;
  bool ReadOutMetaInfo = true;
  int32_t Tag = 0;

  // Limits that keep a damaged file from costing unbounded memory or time.
  static constexpr int32_t MaxObjectNumber = 8'000'000;
  static constexpr int64_t MaxInflatedBytes = 64ll << 20;
  static constexpr int MaxSections = 4096;

  // Read-only view for tests.
  const TXRefTable& XRefTable() const { return FTable; }

 private:
  void ReadSectionChain(int64_t AOffset);
  int64_t ReadSection(int64_t AOffset);  // result: Prev
  int64_t ReadClassicTable(const std::string& AText);
  int64_t ReadXRefStream(const std::string& AText, int64_t AOffset);
  void AddEntry(int64_t ANumber, int64_t AOffset, int64_t AGeneration, char AType);
  void AddCompressedEntry(int64_t ANumber, int64_t AStream, int64_t AIndex);
  std::string ReadCompressedObjectText(const TXRefEntry& AEntry, int32_t ANumber);
  std::string ReadChunksUntil(int64_t AOffset, const std::string& AMarker, bool& AFound);
  // The text of one cross-reference section: up to "startxref", or as far as
  // the section's own end (a classic table's trailer dictionary closed, a
  // stream's "stream" keyword), at most ALimit bytes. AEnded: either end seen.
  std::string ReadSectionText(int64_t AOffset, int64_t ALimit, bool& AFoundStartXRef, bool& AEnded);
  std::string ReadObjectText(int32_t ANumber);
  void ReadDictionaryObject(TKeyValueArrayObj& APairs, int32_t ANumber);
  void ReadInfo();
  void ReadCatalog();
  void ReadXMP();

  TXRefTable FTable;
  int32_t FInfoObj = 0, FRootObj = 0, FMetadataObj = 0, FPagesObj = 0;
  TStream* FStream = nullptr;  // while reading
  int64_t FFileSize = 0;
  int64_t FSectionBudget = 0;  // bytes the section chain may still read
};
