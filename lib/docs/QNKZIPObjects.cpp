#include "QNKZIPObjects.h"

#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

bool FileExists(const std::string& AName) {
  struct stat st {};
  return !AName.empty() && ::stat(AName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file in the wide sense: anything but a folder.
bool NonFolderExists(const std::string& AName) {
  struct stat st {};
  return !AName.empty() && ::stat(AName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ErrorText(int AErrorCode) {
  zip_error_t err;
  zip_error_init_with_code(&err, AErrorCode);
  std::string s = zip_error_strerror(&err);
  zip_error_fini(&err);
  return s;
}

std::string ArchiveErrorText(zip_t* za) {
  const char* s = zip_strerror(za);
  return s ? std::string(s) : std::string("unknown error");
}

bool EqualIgnoreAsciiCase(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] != '\0'; ++i) {
    if (i >= b.size()) return false;
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return i == b.size();
}

struct ZipCloser {
  void operator()(zip_t* za) const {
    if (za) zip_discard(za);
  }
};
struct ZipFileCloser {
  void operator()(zip_file_t* zf) const {
    if (zf) zip_fclose(zf);
  }
};

std::unique_ptr<zip_t, ZipCloser> OpenForReading(const std::string& AFileName) {
  int errorp = 0;
  zip_t* za = zip_open(AFileName.c_str(), ZIP_RDONLY, &errorp);
  if (!za) throw EZipError("Cannot open ZIP archive \"" + AFileName + "\": " + ErrorText(errorp));
  return std::unique_ptr<zip_t, ZipCloser>(za);
}

// libzip deflates every entry of 8 KiB or more that it is not told to store,
// also one whose deflated form is no smaller than its data (an already
// compressed picture, random bytes), which then takes more room than the
// data itself; only smaller entries it stores by itself. Such
// entries of the archive just written are set to be stored and the archive is
// written once more; the entries that shrank are copied as they are.
void StoreEntriesThatDoNotShrink(const std::string& AFileName) {
  std::vector<zip_uint64_t> grown;
  {
    auto za = OpenForReading(AFileName);
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      const auto index = static_cast<zip_uint64_t>(i);
      const zip_uint64_t need = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
      if (zip_stat_index(za.get(), index, 0, &st) == 0 && (st.valid & need) == need &&
          st.comp_method != ZIP_CM_STORE && st.comp_size >= st.size)
        grown.push_back(index);
    }
  }
  if (grown.empty()) return;
  int errorp = 0;
  zip_t* raw = zip_open(AFileName.c_str(), 0, &errorp);
  if (!raw) throw EZipError("Cannot open ZIP archive \"" + AFileName + "\": " + ErrorText(errorp));
  std::unique_ptr<zip_t, ZipCloser> za(raw);
  for (const zip_uint64_t index : grown)
    if (zip_set_file_compression(za.get(), index, ZIP_CM_STORE, 0) != 0)
      throw EZipError("Cannot store ZIP entry: " + ArchiveErrorText(za.get()));
  if (zip_close(za.get()) != 0) {
    const std::string msg = ArchiveErrorText(za.get());
    throw EZipError("Cannot write ZIP archive \"" + AFileName + "\": " + msg);
  }
  za.release();
}

}  // namespace

// ---------------------------------------------------------------------------
// TZipperFilelist

TZipperFilelist::TZipperFilelist(const TStrArray& AFiles, const std::string& AZipFileName)
    : Files(AFiles), ZipFileName(AZipFileName) {
  if (!AFiles.empty()) {
    const std::string& first = AFiles.front();
    const size_t p = first.rfind('/');
    SetBaseFolder(p == std::string::npos ? std::string() : first.substr(0, p + 1));
  }
}

void TZipperFilelist::SetBaseFolder(const std::string& AFolder) {
  if (AFolder == BaseFolder) return;
  BaseFolder = AFolder;
  if (BaseFolder.empty() || BaseFolder.back() != '/') BaseFolder += '/';
}

bool TZipperFilelist::ZipFiles() {
  // An existing file is never overwritten; a folder of that name is left to
  // the packer, which cannot create the archive there and says so.
  if (NonFolderExists(ZipFileName)) return false;
  int errorp = 0;
  zip_t* raw = zip_open(ZipFileName.c_str(), ZIP_CREATE | ZIP_EXCL, &errorp);
  if (!raw) throw EZipError("Cannot create ZIP archive \"" + ZipFileName + "\": " + ErrorText(errorp));
  std::unique_ptr<zip_t, ZipCloser> za(raw);

  zip_int64_t firstIndex = -1;
  for (const std::string& file : Files) {
    if (!FileExists(file)) continue;
    std::string entry = file;
    if (!BaseFolder.empty()) {
      const size_t p = entry.find(BaseFolder);
      if (p != std::string::npos) entry.erase(p, BaseFolder.size());
    }
    zip_source_t* src = zip_source_file(za.get(), file.c_str(), 0, 0);
    if (!src) throw EZipError("Cannot read file \"" + file + "\": " + ArchiveErrorText(za.get()));
    const zip_int64_t idx = zip_file_add(za.get(), entry.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
      zip_source_free(src);
      throw EZipError("Cannot add \"" + entry + "\" to ZIP archive: " + ArchiveErrorText(za.get()));
    }
    if (firstIndex < 0) firstIndex = idx;
  }
  if (StoreFirstEntryUncompressed && firstIndex >= 0) {
    if (zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(firstIndex), ZIP_CM_STORE, 0) != 0)
      throw EZipError("Cannot store first ZIP entry: " + ArchiveErrorText(za.get()));
  }
  // libzip writes to a temporary file and renames it over the target, so a
  // failed write leaves no half-written archive behind.
  if (zip_close(za.get()) != 0) {
    const std::string msg = ArchiveErrorText(za.get());
    throw EZipError("Cannot write ZIP archive \"" + ZipFileName + "\": " + msg);
  }
  za.release();
  try {
    StoreEntriesThatDoNotShrink(ZipFileName);
  } catch (...) {
    ::unlink(ZipFileName.c_str());
    throw;
  }
  return FileExists(ZipFileName);
}

// ---------------------------------------------------------------------------
// TZipFileExtractor

TZipFileExtractor::TZipFileExtractor(const std::string& AZipFileName) : ZipFileName(AZipFileName) {}

TZipEntryStream::TZipEntryStream(uint64_t ARoom) : FRoom(ARoom) {
  FData.reserve(static_cast<size_t>(ARoom));
}

bool TZipEntryStream::Write(const char* AData, size_t ALength) {
  if (ALength > FRoom - FData.size()) return false;
  FData.append(AData, ALength);
  return true;
}

TZipEntryStream& TZipFileExtractor::DoCreateStream(uint64_t ASize) {
  FStream = std::make_unique<TZipEntryStream>(ASize);
  return *FStream;
}

void TZipFileExtractor::DoDoneStream() {
  FContent.clear();
  if (FStream) FContent.swap(FStream->Data());
  FStream.reset();
}

namespace {

// Inflates entry AIndex in pieces of 64 KiB and hands each to ASink; stops
// early when the sink returns false. The number of bytes handed over, the
// refused piece included.
template <class TSink>
uint64_t InflateEntry(zip_t* AArchive, zip_uint64_t AIndex, const std::string& AEntryName, TSink&& ASink) {
  zip_file_t* rawFile = zip_fopen_index(AArchive, AIndex, 0);
  if (!rawFile) throw EZipError("Cannot open ZIP entry \"" + AEntryName + "\": " + ArchiveErrorText(AArchive));
  std::unique_ptr<zip_file_t, ZipFileCloser> zf(rawFile);
  std::unique_ptr<char[]> piece(new char[64 * 1024]);
  uint64_t total = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(zf.get(), piece.get(), 64 * 1024);
    if (got < 0) {
      const char* e = zip_file_strerror(zf.get());
      throw EZipError("Cannot read ZIP entry \"" + AEntryName + "\": " + (e ? e : "unknown error"));
    }
    if (got == 0) return total;
    total += static_cast<uint64_t>(got);
    if (!ASink(piece.get(), static_cast<size_t>(got))) return total;
  }
}

}  // namespace

std::string TZipFileExtractor::GetFileContent(const std::string& AEntryName) {
  FContent.clear();
  FStream.reset();
  auto za = OpenForReading(ZipFileName);
  const zip_int64_t n = zip_get_num_entries(za.get(), 0);
  zip_int64_t found = -1;
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), 0);
    if (name && EqualIgnoreAsciiCase(name, AEntryName)) found = i;  // the last match wins
  }
  if (found < 0) return std::string();
  const auto index = static_cast<zip_uint64_t>(found);
  auto tooLarge = [&] {
    return EZipError("ZIP entry \"" + AEntryName + "\" is larger than " + std::to_string(MaxEntrySize) + " bytes");
  };

  // The header's size is a hint only. An entry that keeps to it is inflated
  // once into a stream of that size; one that passes it (or that has no size
  // within the cap) is first inflated without keeping anything, counting its
  // bytes and stopping as soon as it passes the cap, and then into a stream
  // of exactly the size counted.
  zip_stat_t st;
  zip_stat_init(&st);
  bool fits = false;
  if (zip_stat_index(za.get(), index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size <= MaxEntrySize) {
    TZipEntryStream& stream = DoCreateStream(st.size);
    fits = true;
    InflateEntry(za.get(), index, AEntryName, [&](const char* AData, size_t ALength) {
      return fits = stream.Write(AData, ALength);
    });
  }
  if (!fits) {
    FStream.reset();
    uint64_t seen = 0;
    const uint64_t counted = InflateEntry(za.get(), index, AEntryName, [&](const char*, size_t ALength) {
      seen += ALength;
      return seen <= MaxEntrySize;
    });
    if (counted > MaxEntrySize) throw tooLarge();
    TZipEntryStream& stream = DoCreateStream(counted);
    bool kept = true;
    InflateEntry(za.get(), index, AEntryName, [&](const char* AData, size_t ALength) {
      return kept = stream.Write(AData, ALength);
    });
    if (!kept) throw EZipError("ZIP entry \"" + AEntryName + "\" changed while it was read");
  }
  DoDoneStream();
  std::string result;
  result.swap(FContent);
  return result;
}
