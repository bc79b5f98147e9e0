// Every file-information reader given the files that show whether a reader
// reads what it can and says so when it cannot (VxOddFiles.h): a /proc file
// whose stated size is 0 but that holds data, a pipe without a writer (the
// read returns at once), a folder, a file that may not be read and a link out
// of its folder. Each family is given them under each of its extensions, so
// that every format's reader gets them; none of them is a picture, a sound,
// a video or a document, so each reader refuses them (false, an error or an
// exception) and never reports what it did not read. The readers of any file
// (the text information, the stream under every reader, a shortcut's target)
// read the data of the /proc file and through the link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QNKAttributeInfo.h"
#include "QNKAudioInfo.h"
#include "QNKAudioInfoWAV.h"
#include "QNKDocumentInfo.h"
#include "QNKDocumentInfoPDF.h"
#include "QNKImageInfo.h"
#include "QNKMediaInfoASF.h"
#include "QNKMediaInfoBaseStreams.h"
#include "QNKTextInfo.h"
#include "QNKVideoInfo.h"
#include "VxHangGuard.h"
#include "VxOddFiles.h"

namespace {

// "read" when a family's reader reports success.
template <class T>
std::string ReadInfo(const std::string& APath) {
  T info;
  return info.ReadFromFile(APath) ? "read" : "";
}

struct TFamily {
  const char* Name;
  std::function<std::string(const std::string&)> Read;
  std::vector<const char*> Exts;
};

}  // namespace

TEST(FileInfoReaders, OddFilesUnderEveryExtensionAreRefused) {
  VxHangGuard guard(300);
  const std::vector<TFamily> families = {
      {"TImageInfo", ReadInfo<TImageInfo>,
       {"jpg", "png", "mng", "jng", "bmp", "gif", "tif", "dng", "ico", "cur", "psd", "pbm", "pgm", "ppm", "pam", "pfm",
        "webp", "icns", "tga", "jp2", "jxl", "xbm", "xpm", "heic", "avif", "cr3"}},
      {"TAudioInfo", ReadInfo<TAudioInfo>,
       {"mp3", "flac", "ogg", "opus", "spx", "wma", "wav", "ape", "wv", "mid", "mka", "m4a", "ra", "aac", "ac3"}},
      {"TVideoInfo", ReadInfo<TVideoInfo>, {"avi", "mp4", "mov", "flv", "mkv", "wmv", "ogv", "rm", "mpg", "webm"}},
      {"TDocumentInfo", ReadInfo<TDocumentInfo>, {"pdf", "rtf", "docx", "odt", "doc", "html", "epub"}},
      {"TDocumentInfoPDF", ReadInfo<TDocumentInfoPDF>, {"pdf"}},
      {"TWAVTag", ReadInfo<TWAVTag>, {"wav"}},
      {"TMediaInfoASF", ReadInfo<TMediaInfoASF>, {"wma"}},
      {"DetectImageFormat", [](const std::string& p) { return DetectImageFormat(p) == iifUnknow ? "" : "known"; },
       {""}},
      {"DetectAudioFormat", [](const std::string& p) { return DetectAudioFormat(p) == aifUnknow ? "" : "known"; },
       {""}},
      {"DetectVideoFormat", [](const std::string& p) { return DetectVideoFormat(p) == vifUnknown ? "" : "known"; },
       {""}},
      {"DetectDocumentFormat",
       [](const std::string& p) { return DetectDocumentFormat(p) == difUnknow ? "" : "known"; }, {""}},
  };
  for (const TFamily& family : families) {
    for (const char* ext : family.Exts) {
      const std::string dotExt = *ext ? std::string(".") + ext : std::string();
      VxOddFiles odd(std::string("fileinfo_") + ext, dotExt);
      const VxReaderCase c{family.Name, family.Read, "", ""};
      for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "") << dotExt;
    }
  }
}

TEST(FileInfoReaders, ReadersOfAnyFileReadTheOddFilesThatHoldData) {
  VxHangGuard guard;
  const auto text = [](const std::string& p) {
    TTextInfo info;
    return info.ReadFromFile(p) ? info.FirstChars : std::string();
  };
  const auto stream = [](const std::string& p) {
    TFileStream s(p);
    std::string bytes(64, '\0');
    bytes.resize(static_cast<size_t>(s.Read(bytes.data(), 64)));
    return bytes;
  };
  const auto url = [](const std::string& p) { return GetUrlTarget(p); };
  const auto attributes = [](const std::string& p) {
    TAttributeInfo info;
    return info.ReadFromFile(p) ? info.Link : std::string();
  };
  {
    VxOddFiles odd("fileinfo_any", ".txt");
    for (const VxReaderCase& c : {VxReaderCase{"TTextInfo", text, "Name:", "outside"},
                                  VxReaderCase{"TFileStream", stream, "Name:", "outside"}})
      for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "");
  }
  // A shortcut: only the link holds one.
  VxOddFiles odd("fileinfo_url", ".url", "[InternetShortcut]\nURL=https://example.org/outside\n");
  for (const VxReaderCase& c : {VxReaderCase{"GetUrlTarget", url, "", "outside"},
                                VxReaderCase{"TAttributeInfo", attributes, "", "outside"}})
    for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "");
}

namespace {

// What an information object made with a file's name read: the object must
// hold what ReadFromFile leaves in a new object, and "read" when that read
// succeeds ("" when it refuses the file).
template <class T>
std::string MadeWith(const std::string& APath) {
  const T made(APath);
  T read;
  const bool ok = read.ReadFromFile(APath);
  if (!(made == read)) return "not what ReadFromFile holds";
  return ok ? "read" : "";
}

}  // namespace

// The readers run by the constructors that take a file's name (the file
// list's reader threads make them so) refuse the odd files as ReadFromFile
// does: nothing of them is kept. The text information and a shortcut's
// attributes read the data of the /proc file and through the link.
TEST(FileInfoReaders, ObjectsMadeWithAFileNameReadAsReadFromFile) {
  VxHangGuard guard(300);
  const std::vector<TFamily> families = {
      {"TImageInfo(name)", MadeWith<TImageInfo>, {"jpg", "png", "gif", "ico", "icns", "xpm", "tif"}},
      {"TAudioInfo(name)", MadeWith<TAudioInfo>, {"mp3", "flac", "ogg", "wma", "wav", "mid", "aac", "ac3"}},
      {"TVideoInfo(name)", MadeWith<TVideoInfo>, {"avi", "mp4", "flv", "mkv", "wmv", "mpg"}},
      {"TDocumentInfo(name)", MadeWith<TDocumentInfo>, {"pdf", "rtf", "docx", "odt", "doc", "html", "epub"}},
      {"TDocumentInfoPDF(name)",
       [](const std::string& p) {
         const TDocumentInfoPDF d(p);
         return d.PageCount > 0 || !d.PDFVersion.empty() ? std::string("read") : std::string();
       },
       {"pdf"}},
  };
  for (const TFamily& family : families) {
    for (const char* ext : family.Exts) {
      const std::string dotExt = std::string(".") + ext;
      VxOddFiles odd(std::string("fileinfo_made_") + ext, dotExt);
      const VxReaderCase c{family.Name, family.Read, "", ""};
      for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "") << dotExt;
    }
  }
  {
    VxOddFiles odd("fileinfo_made_text", ".txt");
    const VxReaderCase c{"TTextInfo(name)", [](const std::string& p) { return TTextInfo(p).FirstChars; }, "Name:",
                         "outside"};
    for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "");
  }
  VxOddFiles odd("fileinfo_made_url", ".url", "[InternetShortcut]\nURL=https://example.org/outside\n");
  const VxReaderCase c{"TAttributeInfo(name)", [](const std::string& p) { return TAttributeInfo(p).Link; }, "",
                       "outside"};
  for (const VxOddFile& f : odd.All()) EXPECT_EQ(VxReadOddFile(c, f), "");
}
