#include "QNKDocumentInfoPDF.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "QNKBasic.h"
#include "QNKByteArrays.h"
#include "QNKDocDOM.h"
#include "QNKVideoInfoCommon.h"

namespace {

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

int64_t FirstNumber(const std::string& AText) {
  int64_t v = 0;
  const std::string digits = ExtractFirstNumber(AText);
  if (digits.empty() || !TryStrToInt64(digits, v)) return 0;
  return v;
}

std::string FromPos(const std::string& s, size_t APos1) {  // 1-based position
  return APos1 - 1 < s.size() ? s.substr(APos1 - 1) : std::string();
}

TIntArray IntList(const std::string& AText) {
  TIntArray arr;
  const std::string inner = TrimCharSet(AText, TCharSet("\n\r []"));
  ExplodeToIntArray(arr, " ", inner);
  return arr;
}

// The PDF document encoding: ISO-8859-1 but for the accents at 0x18-0x1F and
// the punctuation, ligatures and letters at 0x80-0xA0 (0x9F stays as it is).
std::string PDFDocToUTF8(const std::string& AText) {
  static const uint16_t kLow[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
  static const uint16_t kHigh[33] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039,
                                     0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A,
                                     0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D, 0x0131,
                                     0x0142, 0x0153, 0x0161, 0x017E, 0x009F, 0x20AC};
  std::string out;
  out.reserve(AText.size());
  for (unsigned char c : AText) {
    if (c >= 0x18 && c <= 0x1F) AppendUTF8(out, kLow[c - 0x18]);
    else if (c >= 0x80 && c <= 0xA0) AppendUTF8(out, kHigh[c - 0x80]);
    else AppendUTF8(out, c);
  }
  return out;
}

// Text bytes of a string value: UTF-16 with its byte-order mark, else the
// PDF document encoding, which is what PDF text strings without a mark are
// written in. That holds for hexadecimal strings too: their bytes taken as
// they stand would be no UTF-8 for any letter beyond ASCII (a hexadecimal
// "<E9>" would be a broken byte, not "é"). The mark itself is no part of the
// text (kept, it showed as a stray character before every title written in
// UTF-16). Literal strings are tested for the mark too: taken as one-byte
// text, a UTF-16 title came out as "þÿ" followed by letters with zero bytes
// between them.
std::string PDFTextToUTF8(const std::string& ABytes) {
  if (ABytes.size() >= 2 && ((ABytes[0] == '\xFE' && ABytes[1] == '\xFF') || (ABytes[0] == '\xFF' && ABytes[1] == '\xFE'))) {
    TByteArr bytes(ABytes.begin(), ABytes.end());
    std::string text = BytesToUTF8Str(bytes);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
  }
  if (ABytes.rfind("\xEF\xBB\xBF", 0) == 0) return ABytes.substr(3);  // UTF-8 with its mark (PDF 2.0)
  return PDFDocToUTF8(ABytes);
}

// The escapes of a literal string: \n \r \t \b \f \( \) \\, one to three
// octal digits, and a backslash before a line end (the line goes on).
// Decoding only \( and \) showed the other escapes raw, and an accented
// letter written in octal as a backslash and three digits.
std::string UnescapePDFLiteral(const std::string& AText) {
  std::string out;
  out.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c != '\\' || i + 1 >= AText.size()) {
      out += c;
      continue;
    }
    const char e = AText[++i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case '\r':
        if (i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
        break;
      case '\n': break;
      default:
        if (e >= '0' && e <= '7') {
          int v = e - '0';
          for (int k = 0; k < 2 && i + 1 < AText.size() && AText[i + 1] >= '0' && AText[i + 1] <= '7'; ++k)
            v = v * 8 + (AText[++i] - '0');
          out += static_cast<char>(v & 0xFF);
        } else {
          out += e;  // \( \) \\ and an unknown escape: the character itself
        }
    }
  }
  return out;
}

std::string DecodePDFValue(const std::string& AValue) {
  if (AValue.size() >= 2 && AValue.front() == '<' && AValue.back() == '>') {
    // White space between the digits is allowed in hexadecimal strings;
    // kept, it shifted the digit pairs and garbled the value.
    std::string hex;
    for (char c : AValue.substr(1, AValue.size() - 2))
      if (!(c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f')) hex += c;
    if (hex.size() % 2) hex += "0";
    TByteArr bytes;
    HexStrToBytes(bytes, hex);
    return PDFTextToUTF8(std::string(bytes.begin(), bytes.end()));
  }
  if (AValue.size() >= 2 && AValue.front() == '(' && AValue.back() == ')')
    return PDFTextToUTF8(UnescapePDFLiteral(AValue.substr(1, AValue.size() - 2)));
  return AValue;
}

// Pieces of raw text searched for a marker while chunks are appended: only
// the new part (with an overlap of the marker's length) is searched.
bool FindFrom(const std::string& AText, const std::string& AMarker, size_t AFrom) {
  const size_t start = AFrom > AMarker.size() ? AFrom - AMarker.size() : 0;
  return AText.find(AMarker, start) != std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------------------
TXRefTrailer ParsePDFDictionary(const std::string& AText) {
  TXRefTrailer t;
  TStrArray pieces;
  Explode(pieces, "/", AText);
  for (const std::string& raw : pieces) {
    const std::string p = Trim(raw);
    if (StartsWith(p, "Info ")) t.Info = static_cast<int32_t>(FirstNumber(FromPos(p, 5)));
    else if (StartsWith(p, "Prev ")) t.Prev = FirstNumber(FromPos(p, 5));
    else if (StartsWith(p, "Size ")) t.Size = static_cast<int32_t>(FirstNumber(FromPos(p, 5)));
    else if (StartsWith(p, "Root ")) t.Root = static_cast<int32_t>(FirstNumber(FromPos(p, 5)));
    else if (StartsWith(p, "Length ")) t.Length = static_cast<int32_t>(FirstNumber(FromPos(p, 7)));
    else if (StartsWith(p, "Columns ")) t.Columns = static_cast<int32_t>(FirstNumber(FromPos(p, 8)));
    else if (StartsWith(p, "Predictor ")) t.Predictor = static_cast<int32_t>(FirstNumber(FromPos(p, 10)));
    else if (StartsWith(p, "W[") || StartsWith(p, "W [")) t.W = IntList(FromPos(p, 2));
    else if (StartsWith(p, "Index[") || StartsWith(p, "Index [")) t.Index = IntList(FromPos(p, 6));
  }
  return t;
}

std::string FormatPDFDate(const std::string& AText) {
  std::string s = AText;
  if (StartsWith(s, "D:")) s = s.substr(2);
  s = s.substr(0, 14);
  for (char c : s)
    if (c < '0' || c > '9') return "";
  return CompactStrToDisplayStr(s);
}

int32_t CountPDFPages(const std::string& ABytes) {
  int32_t count = 0;
  size_t from = 0;
  for (;;) {
    const size_t i = ABytes.find("/Page", from);  // 0-based
    if (i == std::string::npos) break;
    from = i + 1;
    if (ABytes.size() < i + 6) continue;  // no character after it
    const unsigned char next = static_cast<unsigned char>(ABytes[i + 5]);
    if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z')) continue;
    const size_t start = i >= 8 ? i - 8 : 0;
    const std::string before = Trim(ABytes.substr(start, i - start));
    if (before.size() >= 5 && before.compare(before.size() - 5, 5, "/Type") == 0) ++count;
  }
  return count;
}

bool InflatePDFStream(const std::string& APacked, int64_t AMax, std::string& AData) {
  AData.clear();
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(APacked.data()));
  zs.avail_in = static_cast<uInt>(std::min<size_t>(APacked.size(), UINT32_MAX));
  unsigned char out[4096];
  bool ok = true;
  for (;;) {
    zs.next_out = out;
    zs.avail_out = sizeof out;
    const int r = inflate(&zs, Z_NO_FLUSH);
    AData.append(reinterpret_cast<char*>(out), sizeof out - zs.avail_out);
    if (r == Z_STREAM_END) break;
    if (r != Z_OK || static_cast<int64_t>(AData.size()) > AMax) {
      ok = false;
      break;
    }
    if (zs.avail_in == 0 && zs.avail_out != 0) {  // input ended early
      ok = false;
      break;
    }
  }
  inflateEnd(&zs);
  if (!ok) AData.clear();
  return ok;
}

namespace {

// The data of the stream whose keyword "stream" is at AKeyword in AText: from
// after the keyword's line end up to "endstream" (or the end of the text).
std::string StreamDataAt(const std::string& AText, size_t AKeyword) {
  size_t start = AKeyword + 6;
  if (start < AText.size() && AText[start] == '\r') ++start;
  if (start < AText.size() && AText[start] == '\n') ++start;
  if (start > AText.size()) return "";
  const size_t end = AText.find("endstream", start);
  return AText.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// The page objects of a file that keeps its objects in compressed object
// streams are counted there too: a scan of the raw bytes alone gave 0 pages
// for every such file.
//
// The work is linear in the file's size: every search below moves forward
// only. The next "endobj" and "endstream" are remembered and searched for
// again only once the walk has passed them, and a stream's data end at its
// "endstream" or at the next object stream's marker, whichever comes first.
// Searched from each object stream to the end of the file, and copied to
// there, a file of object streams without "endobj" or "endstream" took time
// with the square of its size (a 2 MB file 92 s).
int32_t CountPDFPagesWithObjectStreams(const std::string& ABytes, int64_t AMaxInflated) {
  int32_t count = CountPDFPages(ABytes);
  int64_t budget = AMaxInflated;
  const std::string_view bytes(ABytes);
  // The first occurrence of AMarker at or after AFrom, kept in ACache: a
  // remembered hit at or after AFrom is still the first one.
  auto nextOf = [&](std::string_view AMarker, size_t AFrom, size_t& ACache, bool& AKnown) {
    if (!AKnown || (ACache != std::string::npos && ACache < AFrom)) {
      ACache = bytes.find(AMarker, AFrom);
      AKnown = true;
    }
    return ACache;
  };
  size_t endobjAt = 0, endstreamAt = 0;
  bool endobjKnown = false, endstreamKnown = false;
  size_t at = bytes.find("/ObjStm");
  while (at != std::string::npos && budget > 0) {
    const size_t kw = bytes.find("stream", at);
    if (kw == std::string::npos) break;
    const size_t next = bytes.find("/ObjStm", kw + 6);
    // The dictionary of an object stream ends before its data; a "/ObjStm"
    // that is far from any stream keyword belongs to something else.
    if (nextOf("endobj", at, endobjAt, endobjKnown) < kw) {
      at = next;
      continue;
    }
    size_t start = kw + 6;
    if (start < bytes.size() && bytes[start] == '\r') ++start;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
    const size_t end = std::min({nextOf("endstream", start, endstreamAt, endstreamKnown), next, bytes.size()});
    std::string data;
    if (start < end && InflatePDFStream(ABytes.substr(start, end - start), budget, data)) {
      budget -= static_cast<int64_t>(data.size());
      count += CountPDFPages(data);
    }
    at = next;
  }
  return count;
}

// ---------------------------------------------------------------------------
TDocumentInfoPDF::TDocumentInfoPDF(const std::string& AFileName, bool AReadOutMetaInfo) {
  Tag = 0;
  ReadOutMetaInfo = AReadOutMetaInfo;
  Clear();
  if (!AFileName.empty()) ReadFromFile(AFileName);
}

TDocumentInfoPDF::~TDocumentInfoPDF() { FTable.clear(); }

void TDocumentInfoPDF::Clear() {
  FTable.clear();
  PageCount = 0;
  MetaTitle.clear();
  MetaAuthor.clear();
  MetaSubject.clear();
  MetaKeywords.clear();
  MetaCreated.clear();
  MetaModified.clear();
  MetaApplication.clear();
  MetaCreatedWith.clear();
  PDFVersion.clear();
  FInfoObj = FRootObj = FMetadataObj = FPagesObj = 0;
}

TDateTime TDocumentInfoPDF::MetaCreatedAsDateTime() const { return ISOStrToDateTime(MetaCreated); }
TDateTime TDocumentInfoPDF::MetaModifiedAsDateTime() const { return ISOStrToDateTime(MetaModified); }

bool TDocumentInfoPDF::ReadFromFile(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  FileName = AFileName;
  TFileStream stream(AFileName);
  FStream = &stream;
  FFileSize = stream.GetSize();
  struct TReset {
    TStream*& S;
    ~TReset() { S = nullptr; }
  } reset{FStream};

  // A file without the header "%PDF-" (in its first 1024 bytes, where
  // readers of the format look for it) is no PDF and fails. Any file used to
  // read as a PDF: an RTF, a text file or random bytes named x.pdf gave True
  // with nothing read, so the document reader never tried its detection, and
  // a film named x.pdf was loaded whole to count its pages.
  {
    std::string head(static_cast<size_t>(std::min<int64_t>(FFileSize, 1024)), '\0');
    head.resize(static_cast<size_t>(ReadAtZeroFilled(stream, 0, head.data(), static_cast<int64_t>(head.size()))));
    if (head.find("%PDF-") == std::string::npos) return false;
  }

  {
    std::string bytes(static_cast<size_t>(FFileSize), '\0');
    bytes.resize(static_cast<size_t>(ReadAtZeroFilled(stream, 0, bytes.data(), FFileSize)));
    PageCount = CountPDFPagesWithObjectStreams(bytes, MaxInflatedBytes);
  }
  if (!ReadOutMetaInfo) return true;
  if (FFileSize < 35) return true;

  char head[9];
  ReadAtZeroFilled(stream, 0, head, 9);
  if (std::memcmp(head, "%PDF-", 5) == 0) PDFVersion = Trim(std::string(head + 5, 4));

  std::string tail(34, '\0');
  ReadAtZeroFilled(stream, FFileSize - 34, tail.data(), 34);
  const size_t sx = tail.find("startxref");
  if (sx == std::string::npos) return true;
  const std::string after = tail.substr(sx + 9);
  const size_t eof = after.find("%%EOF");
  if (eof == std::string::npos) return true;
  int64_t offset = 0;
  if (!TryStrToInt64(Trim(after.substr(0, eof)), offset)) return true;
  ReadSectionChain(offset);

  if (FInfoObj > 0) ReadInfo();
  if (FRootObj > 0) ReadCatalog();
  if (FMetadataObj > 0) ReadXMP();
  return true;
}

// Sections are read newest first along their Prev links. A link back to a
// section already read (a damaged file) ends the chain.
// The chain reads each section only as far as that section goes, and all
// its sections together read at most twice the file and 1 MB: a section used
// to be read from its offset to the file's only "startxref", so N sections
// chained before a long tail read the tail N times (4,096 sections before
// 2 MB of filler took minutes). Sections of a sound file do not overlap, so
// the budget is never reached by one.
void TDocumentInfoPDF::ReadSectionChain(int64_t AOffset) {
  FSectionBudget = 2 * FFileSize + (1 << 20);
  std::set<int64_t> visited;
  int64_t offset = AOffset;
  while (offset >= 0 && offset < FFileSize && static_cast<int>(visited.size()) < MaxSections && FSectionBudget > 0 &&
         visited.insert(offset).second) {
    const int64_t prev = ReadSection(offset);
    if (prev <= 0) break;
    offset = prev;
  }
}

std::string TDocumentInfoPDF::ReadChunksUntil(int64_t AOffset, const std::string& AMarker, bool& AFound) {
  std::string text;
  AFound = false;
  int64_t pos = AOffset;
  char buf[1000];
  for (;;) {
    int64_t want = std::min<int64_t>(1000, FFileSize - pos);
    int64_t got = want > 0 ? ReadAtZeroFilled(*FStream, pos, buf, want) : 0;
    const size_t before = text.size();
    text.append(buf, static_cast<size_t>(got));
    pos += got;
    if (FindFrom(text, AMarker, before)) {
      AFound = true;
      break;
    }
    if (got <= 9) break;
  }
  return text;
}

std::string TDocumentInfoPDF::ReadSectionText(int64_t AOffset, int64_t ALimit, bool& AFoundStartXRef, bool& AEnded) {
  static const std::string kStartXRef = "startxref";
  std::string text;
  AFoundStartXRef = AEnded = false;
  int64_t pos = AOffset;
  char buf[1000];
  // The state of the walk over the trailer dictionary, carried from chunk to
  // chunk so that every byte is looked at once.
  size_t tr = std::string::npos, scan = 0, lead = 0;
  int depth = 0;
  bool started = false;
  int kind = 0;  // 0 not known yet, 1 classic table, 2 cross-reference stream
  while (static_cast<int64_t>(text.size()) < ALimit) {
    const int64_t want = std::min<int64_t>({1000, FFileSize - pos, ALimit - static_cast<int64_t>(text.size())});
    const int64_t got = want > 0 ? ReadAtZeroFilled(*FStream, pos, buf, want) : 0;
    const size_t before = text.size();
    text.append(buf, static_cast<size_t>(got));
    pos += got;
    if (FindFrom(text, kStartXRef, before)) {
      AFoundStartXRef = true;
      break;
    }
    while (lead < text.size() && (text[lead] == ' ' || text[lead] == '\r' || text[lead] == '\n' || text[lead] == '\t'))
      ++lead;
    if (kind == 0 && text.size() >= lead + 4) kind = text.compare(lead, 4, "xref") == 0 ? 1 : 2;
    if (kind == 2 && FindFrom(text, "stream", before)) {
      AEnded = true;
      break;
    }
    if (kind == 1) {
      if (tr == std::string::npos) {
        tr = text.find("trailer", before > 7 ? before - 7 : 0);
        scan = tr;
      }
      if (tr != std::string::npos) {
        for (; scan + 1 < text.size(); ++scan) {
          if (text[scan] == '<' && text[scan + 1] == '<') {
            if (depth == 0 && !started) started = true;
            ++depth;
            ++scan;
          } else if (text[scan] == '>' && text[scan + 1] == '>') {
            if (depth == 1 && started) {
              AEnded = true;
              break;
            }
            --depth;
            ++scan;
          }
        }
        if (AEnded) break;
      }
    }
    if (got <= 9) break;
  }
  return text;
}

int64_t TDocumentInfoPDF::ReadSection(int64_t AOffset) {
  bool found = false, ended = false;
  std::string text = ReadSectionText(AOffset, FSectionBudget, found, ended);
  FSectionBudget -= static_cast<int64_t>(text.size());
  if (found) text = Trim(text.substr(0, text.find("startxref")));
  else if (ended) text = Trim(text);
  const size_t tr = text.find("trailer");
  if (tr != std::string::npos && text.find(">>", tr) != std::string::npos) {
    int depth = 0;
    bool started = false;
    for (size_t i = tr; i + 1 < text.size(); ++i) {
      if (text[i] == '<' && text[i + 1] == '<') {
        if (depth == 0 && !started) started = true;
        ++depth;
        ++i;
      } else if (text[i] == '>' && text[i + 1] == '>') {
        if (depth == 1 && started) {
          text.resize(i + 2);
          break;
        }
        --depth;
        ++i;
      }
    }
  }
  if (StartsWith(text, "xref")) return ReadClassicTable(text);
  return ReadXRefStream(text, AOffset);
}

int64_t TDocumentInfoPDF::ReadClassicTable(const std::string& AText) {
  const std::string body = Trim(AText.substr(4));
  std::string table = body, trailer;
  const size_t tr = body.find("trailer");
  if (tr != std::string::npos) {
    table = Trim(body.substr(0, tr));
    trailer = Trim(body.substr(tr + 7));
  }
  TStrArray lines;
  ExplodeLines(lines, table);
  int64_t number = 0;
  for (const std::string& raw : lines) {
    const std::string line = Trim(raw);
    if (line.size() <= 14) {
      const size_t blank = line.find(' ');
      int64_t first = 0;
      if (blank != std::string::npos && TryStrToInt64(Trim(line.substr(0, blank)), first)) number = first;
      continue;
    }
    const size_t b1 = line.find(' ');
    const size_t b2 = b1 == std::string::npos ? std::string::npos : line.find(' ', b1 + 1);
    if (b2 == std::string::npos) continue;
    int64_t offset = 0, generation = 0;
    if (!TryStrToInt64(Trim(line.substr(0, b1)), offset) ||
        !TryStrToInt64(Trim(line.substr(b1 + 1, b2 - b1 - 1)), generation))
      continue;
    const std::string type = Trim(line.substr(b2 + 1));
    AddEntry(number, offset, generation, type.empty() ? 0 : type[0]);
    ++number;
  }
  const TXRefTrailer t = ParsePDFDictionary(trailer);
  if (FInfoObj == 0) FInfoObj = t.Info;
  if (FRootObj == 0) FRootObj = t.Root;
  return t.Prev;
}

int64_t TDocumentInfoPDF::ReadXRefStream(const std::string& AText, int64_t AOffset) {
  int64_t own = 0;
  const std::string digits = ExtractFirstNumber(AText);
  if (!digits.empty() && TryStrToInt64(digits, own)) AddEntry(own, AOffset, 0, 'n');

  const size_t lt = AText.find("<<");
  const size_t st = AText.find("stream");
  if (lt == std::string::npos || st == std::string::npos) return 0;
  std::string dict;
  if (st >= lt + 3) dict = AText.substr(lt + 2, st - lt - 3);
  dict = TrimCharSet(dict, TCharSet("\n\r<>"));
  const TXRefTrailer t = ParsePDFDictionary(dict);
  if (FInfoObj == 0) FInfoObj = t.Info;
  if (FRootObj == 0) FRootObj = t.Root;
  if (t.Length <= 0) return t.Prev;

  // The data begin after the "stream" keyword and its line end.
  int64_t dataPos = AOffset + static_cast<int64_t>(st) + 6;
  uint8_t eol[2] = {0, 0};
  ReadAtZeroFilled(*FStream, dataPos, eol, 2);
  dataPos += (eol[0] == '\r' && eol[1] == '\n') ? 2 : 1;
  const int64_t available = std::max<int64_t>(0, FFileSize - dataPos);
  const int64_t length = std::min<int64_t>(t.Length, available);
  std::string packed(static_cast<size_t>(length), '\0');
  ReadAtZeroFilled(*FStream, dataPos, packed.data(), length);

  // A stream without a filter holds its rows as they are (qpdf --qdf writes
  // such streams; inflating them failed and the metadata was lost).
  std::string data;
  if (dict.find("/Filter") == std::string::npos) data = packed;
  else if (!InflatePDFStream(packed, MaxInflatedBytes, data)) return t.Prev;

  // PNG predictors (10 and up) put a filter-type byte before every row; no
  // predictor (absent, or 1) leaves the rows plain. Reading rows only for
  // the Up filter of predictor 12 lost the metadata of every file whose
  // writer chose no predictor or another row filter.
  const int32_t predictor = t.Predictor == 0 ? 1 : t.Predictor;
  if (predictor != 1 && (predictor < 10 || predictor > 15)) return t.Prev;
  const int64_t tag = predictor >= 10 ? 1 : 0;
  int64_t rowLen = tag;
  for (int32_t w : t.W) {
    if (w < 0 || w > 1024) return t.Prev;
    rowLen += w;
  }
  const int64_t dataLen = static_cast<int64_t>(data.size());
  if (rowLen <= 0 || dataLen == 0 || dataLen % rowLen != 0) return t.Prev;
  const int64_t rows = dataLen / rowLen;
  uint8_t* d = reinterpret_cast<uint8_t*>(data.data());
  if (tag) {
    // PNG reconstruction, one byte per pixel: 0 None, 1 Sub, 2 Up,
    // 3 Average, 4 Paeth; the row above the first is zeros.
    for (int64_t r = 0; r < rows; ++r) {
      uint8_t* row = d + r * rowLen + 1;
      const uint8_t* up = r > 0 ? d + (r - 1) * rowLen + 1 : nullptr;
      const int type = row[-1];
      for (int64_t k = 0; k < rowLen - 1; ++k) {
        const int a = k > 0 ? row[k - 1] : 0, b = up ? up[k] : 0, c = (k > 0 && up) ? up[k - 1] : 0;
        int add = 0;
        if (type == 1) add = a;
        else if (type == 2) add = b;
        else if (type == 3) add = (a + b) / 2;
        else if (type == 4) {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          add = (pa <= pb && pa <= pc) ? a : pb <= pc ? b : c;
        }
        row[k] = static_cast<uint8_t>(row[k] + add);
      }
    }
  }

  bool explicitList = false;
  std::vector<int64_t> numbers;
  int64_t running = 0;
  if (t.Index.size() == 2) {
    running = t.Index[0];
  } else if (t.Index.size() > 2 && t.Index.size() % 2 == 0) {
    explicitList = true;
    for (size_t i = 0; i + 1 < t.Index.size() && static_cast<int64_t>(numbers.size()) < rows; i += 2)
      for (int64_t k = 0; k < t.Index[i + 1] && static_cast<int64_t>(numbers.size()) < rows; ++k)
        numbers.push_back(static_cast<int64_t>(t.Index[i]) + k);
  }

  auto width = [&](size_t k) -> int32_t { return k < t.W.size() ? t.W[k] : 0; };
  for (int64_t r = 0; r < rows; ++r) {
    const uint8_t* row = d + r * rowLen;
    // A row with an unknown filter type cannot be decoded.
    if (tag && row[0] > 4) continue;
    int64_t number = running;
    if (explicitList) {
      if (r >= static_cast<int64_t>(numbers.size())) continue;
      number = numbers[static_cast<size_t>(r)];
    }
    int64_t fields[3] = {0, 0, 0};
    int64_t at = tag;
    for (size_t k = 0; k < 3; ++k) {
      const int32_t w = width(k);
      if (w >= 1 && w <= 4) {
        int64_t v = 0;
        for (int32_t b = 0; b < w; ++b) v = (v << 8) | row[at + b];
        fields[k] = v;
      }
      at += w;
    }
    if (fields[0] == 1) AddEntry(number, fields[1], fields[2], 'x');
    // Type 2: the object lies inside an object stream (field 2 its number,
    // field 3 its place there). Without these the information dictionary of
    // a file with object streams was never found and its metadata stayed empty.
    else if (fields[0] == 2) AddCompressedEntry(number, fields[1], fields[2]);
    ++running;
  }
  return t.Prev;
}

void TDocumentInfoPDF::AddEntry(int64_t ANumber, int64_t AOffset, int64_t AGeneration, char AType) {
  if (AOffset < 0 || AOffset > FFileSize) return;
  // Object numbers far beyond what the file can hold would only cost memory.
  if (ANumber < 0 || ANumber > MaxObjectNumber || ANumber > std::max<int64_t>(FFileSize, 65536)) return;
  if (static_cast<int64_t>(FTable.size()) <= ANumber) FTable.resize(static_cast<size_t>(ANumber) + 1);
  TXRefEntry& e = FTable[static_cast<size_t>(ANumber)];
  if (e.Defined) return;
  e.Offset = AOffset;
  e.Generation = static_cast<int32_t>(AGeneration);
  e.EntryType = AType;
  e.Defined = true;
}

void TDocumentInfoPDF::AddCompressedEntry(int64_t ANumber, int64_t AStream, int64_t AIndex) {
  if (AStream <= 0 || AStream > MaxObjectNumber || AStream == ANumber) return;
  if (ANumber < 0 || ANumber > MaxObjectNumber || ANumber > std::max<int64_t>(FFileSize, 65536)) return;
  if (static_cast<int64_t>(FTable.size()) <= ANumber) FTable.resize(static_cast<size_t>(ANumber) + 1);
  TXRefEntry& e = FTable[static_cast<size_t>(ANumber)];
  if (e.Defined) return;
  e.EntryType = 'c';
  e.ObjectStream = static_cast<int32_t>(AStream);
  e.StreamIndex = static_cast<int32_t>(std::min<int64_t>(AIndex, INT32_MAX));
  e.Defined = true;
}

// An object inside an object stream: the stream's header holds pairs of
// object number and offset (from /First on); the object's text runs to the
// next object's offset.
std::string TDocumentInfoPDF::ReadCompressedObjectText(const TXRefEntry& AEntry, int32_t ANumber) {
  const int32_t streamNo = AEntry.ObjectStream;
  if (streamNo <= 0 || streamNo >= static_cast<int32_t>(FTable.size())) return "";
  // The object stream itself must be a plain object: no stream lies inside
  // another one.
  if (FTable[static_cast<size_t>(streamNo)].EntryType == 'c') return "";
  const std::string text = ReadObjectText(streamNo);
  const size_t kw = text.find("stream");
  const size_t lt = text.find("<<");
  if (kw == std::string::npos || lt == std::string::npos || lt > kw) return "";
  int64_t n = 0, first = -1;
  TStrArray pieces;
  Explode(pieces, "/", text.substr(lt + 2, kw - lt - 2));
  for (const std::string& raw : pieces) {
    const std::string p = Trim(raw);
    if (StartsWith(p, "N ")) n = FirstNumber(p.substr(2));
    else if (StartsWith(p, "First ")) first = FirstNumber(p.substr(6));
  }
  std::string data;
  if (first < 0 || n <= 0) return "";
  if (text.find("/Filter") > kw) data = StreamDataAt(text, kw);  // stored without a filter
  else if (!InflatePDFStream(StreamDataAt(text, kw), MaxInflatedBytes, data)) return "";
  if (first > static_cast<int64_t>(data.size())) return "";
  // The header: N pairs of numbers.
  std::vector<std::pair<int64_t, int64_t>> pairs;
  {
    const std::string header = data.substr(0, static_cast<size_t>(first));
    size_t i = 0;
    auto number = [&](int64_t& AValue) {
      while (i < header.size() && (header[i] < '0' || header[i] > '9')) ++i;
      if (i >= header.size()) return false;
      AValue = 0;
      while (i < header.size() && header[i] >= '0' && header[i] <= '9' && AValue < INT64_MAX / 10)
        AValue = AValue * 10 + (header[i++] - '0');
      return true;
    };
    int64_t obj = 0, off = 0;
    while (static_cast<int64_t>(pairs.size()) < n && number(obj) && number(off))
      pairs.emplace_back(obj, std::min<int64_t>(off, INT32_MAX));
  }
  // The entry's index names the object's place; the number must match it,
  // else the object is looked up by its number.
  size_t k = static_cast<size_t>(AEntry.StreamIndex);
  if (k >= pairs.size() || pairs[k].first != ANumber) {
    k = pairs.size();
    for (size_t j = 0; j < pairs.size(); ++j)
      if (pairs[j].first == ANumber) {
        k = j;
        break;
      }
    if (k == pairs.size()) return "";
  }
  const int64_t dataSize = static_cast<int64_t>(data.size());
  const int64_t start = first + pairs[k].second;
  int64_t end = dataSize;
  for (const auto& pr : pairs)
    if (first + pr.second > start && first + pr.second < end) end = first + pr.second;
  if (start < first || start > dataSize) return "";
  return Trim(data.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

std::string TDocumentInfoPDF::ReadObjectText(int32_t ANumber) {
  if (ANumber <= 0 || ANumber >= static_cast<int32_t>(FTable.size())) return "";
  const TXRefEntry& e = FTable[static_cast<size_t>(ANumber)];
  if (!e.Defined) return "";
  if (e.EntryType == 'c') return ReadCompressedObjectText(e, ANumber);
  bool found = false;
  const std::string text = ReadChunksUntil(e.Offset, "endobj", found);
  if (!found) return text;
  const size_t end = text.find("endobj");
  const size_t obj = text.find("obj");
  if (obj == std::string::npos || obj + 3 > end) return "";
  return Trim(text.substr(obj + 3, end - obj - 3));
}

void TDocumentInfoPDF::ReadDictionaryObject(TKeyValueArrayObj& APairs, int32_t ANumber) {
  std::string text = ReadObjectText(ANumber);
  if (text.empty()) return;
  size_t start = 0;
  while (start < text.size() && (text[start] == '<' || text[start] == ' ' || text[start] == '\r' || text[start] == '\n'))
    ++start;
  text = text.substr(start);
  std::string key, value;
  bool inValue = false;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (!inValue) {
      if (c == '(' || c == '<') {
        inValue = true;
        value = c;
      } else {
        key += c;
      }
      continue;
    }
    value += c;
    if ((c == ')' || c == '>') && text[i - 1] != '\\') {
      const std::string k = TrimCharSet(key, TCharSet("\n\r /"));
      if (!k.empty()) APairs.Add(k, DecodePDFValue(value));
      key.clear();
      value.clear();
      inValue = false;
    }
  }
}

void TDocumentInfoPDF::ReadInfo() {
  TKeyValueArrayObj pairs;
  ReadDictionaryObject(pairs, FInfoObj);
  if (pairs.GetCount() == 0) return;
  MetaTitle = pairs.GetValue("Title", "");
  MetaAuthor = pairs.GetValue("Author", "");
  MetaSubject = pairs.GetValue("Subject", "");
  MetaKeywords = pairs.GetValue("Keywords", "");
  MetaApplication = pairs.GetValue("Creator", "");
  MetaCreatedWith = pairs.GetValue("Producer", "");
  MetaCreated = FormatPDFDate(pairs.GetValue("CreationDate", ""));
  MetaModified = FormatPDFDate(pairs.GetValue("ModDate", ""));
}

void TDocumentInfoPDF::ReadCatalog() {
  TStrArray pieces;
  Explode(pieces, "/", ReadObjectText(FRootObj));
  for (const std::string& raw : pieces) {
    const std::string p = Trim(raw);
    if (StartsWith(p, "Pages ")) {
      const int64_t n = FirstNumber(FromPos(p, 6));
      if (n > 0 && n <= INT32_MAX) FPagesObj = static_cast<int32_t>(n);
    } else if (StartsWith(p, "Metadata ")) {
      const int64_t n = FirstNumber(FromPos(p, 9));
      if (n > 0 && n <= INT32_MAX) FMetadataObj = static_cast<int32_t>(n);
    }
  }
}

void TDocumentInfoPDF::ReadXMP() {
  const std::string text = ReadObjectText(FMetadataObj);
  const size_t st = text.find("stream");
  if (st == std::string::npos) return;
  const size_t es = text.find("endstream");
  std::string xml;
  if (st + 6 <= text.size()) xml = text.substr(st + 6, es == std::string::npos || es < st + 6 ? std::string::npos : es - st - 6);
  xml = Trim(xml);
  TDocDOM dom;
  dom.LoadFromString(xml);
  auto value = [&](const char* ATag) {
    TDOMNode* n = dom.FindNodeByTagName(ATag);
    if (!n) return std::string();
    std::string s;
    n->GetText(s, " ");
    return Trim(s);
  };
  // An XMP date is ASCII: its first 19 bytes are date and time. A value with
  // a byte beyond ASCII is no date; cutting it at 19 bytes showed a
  // character as part of a date, or split one into an invalid half.
  auto dateValue = [&](const char* ATag) {
    const std::string v = value(ATag);
    for (char c : v)
      if (static_cast<unsigned char>(c) >= 0x80) return std::string();
    return StrReplace(v.substr(0, 19), "T", " ");
  };
  if (MetaTitle.empty()) MetaTitle = value("dc:title");
  if (MetaAuthor.empty()) MetaAuthor = value("dc:creator");
  if (MetaSubject.empty()) MetaSubject = value("dc:subject");
  if (MetaKeywords.empty()) MetaKeywords = value("pdf:Keywords");
  if (MetaApplication.empty()) MetaApplication = value("xmp:CreatorTool");
  if (MetaCreatedWith.empty()) MetaCreatedWith = value("pdf:Producer");
  if (MetaCreated.empty() || MetaCreated == "0000-00-00 00:00:00") MetaCreated = dateValue("xmp:CreateDate");
  if (MetaModified.empty() || MetaModified == "0000-00-00 00:00:00") MetaModified = dateValue("xmp:ModifyDate");
}
