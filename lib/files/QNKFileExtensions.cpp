#include "QNKFileExtensions.h"

#include "QNKBasic.h"

namespace {

struct TCategory {
  const char* Key;
  const char* Caption;
  const char* Plural;
};

constexpr TCategory kCategories[fileTypeCount] = {
    {"folder", "Folder", "Folders"},
    {"text", "Text", "Text Files"},
    {"image", "Image", "Images"},
    {"audio", "Audio", "Audio Files"},
    {"video", "Video", "Videos"},
    {"document", "Document", "Documents"},
    {"spreadsheet", "Spreadsheet", "Spreadsheets"},
    {"website", "Website", "Websites"},
    {"font", "Font", "Fonts"},
    {"executable", "Executable", "Executables"},
    {"archive", "Archive", "Archives"},
    {"playlist", "Playlist", "Playlists"},
    {"sourcecode", "Source Code", "Source Codes"},
    {"other", "Other", "Others"},
};

struct TExtList {
  int32_t Number;
  std::initializer_list<const char*> Extensions;
};

const TExtList kCategoryExtensions[] = {
    {fileTypeText, {"TXT"}},
    {fileTypeImage, {"ARW", "AVIF", "BMP", "CR2", "CR3", "CUR", "DIB", "DNG", "GIF", "HEIC", "HEIF", "ICNS",
                     "ICO", "J2C", "J2K", "JFIF", "JIF", "JNG", "JP2", "JPC", "JPE", "JPEG", "JPF", "JPG",
                     "JPG2", "JPM", "JPX", "JXL", "MNG", "NEF", "PAM", "PBM", "PDD", "PGM", "PNG", "PNM",
                     "PPM", "PSD", "SR2", "SRF", "SVG", "TGA", "TIF", "TIFF", "WEBP", "XBM", "XCF", "XPM"}},
    {fileTypeAudio, {"AAC", "AC3", "AIFF", "AMR", "APE", "AU", "BWF", "DFF", "DSD", "DSF", "DTS", "FLAC",
                     "M4A", "M4B", "MID", "MKA", "MP2", "MP3", "OGA", "OGG", "OPUS", "RA", "SND", "SPEEX",
                     "SPX", "VOC", "WAV", "WAVE", "WMA", "WV"}},
    {fileTypeVideo, {"3G2", "3GP", "3GPP", "ASF", "AVI", "DIVX", "F4V", "FLV", "M2TS", "M4V", "MKV", "MOV",
                     "MP4", "MP4V", "MPEG", "MPG", "OGV", "QT", "RM", "RMVB", "RV", "TS", "VOB", "WEBM",
                     "WMV"}},
    {fileTypeDocument, {"AZW3", "DOC", "DOCX", "EPUB", "ODP", "ODT", "PDF", "PPT", "PPTX", "RTF"}},
    {fileTypeSpreadsheet, {"CSV", "ODS", "XLS", "XLSM", "XLSX"}},
    {fileTypeWebsite, {"HTM", "HTML"}},
    {fileTypeFont, {"AFM", "DFONT", "FNT", "FON", "FOT", "MMM", "OTF", "PFA", "PFB", "PFM", "TTC", "TTF",
                    "WOFF"}},
    {fileTypeExecutable, {"APK", "APP", "BAT", "CMD", "COMMAND", "DLL", "EXE", "JAR", "SH", "VBS"}},
    {fileTypeArchive, {"7Z", "ACE", "ARC", "CAB", "DEB", "DMG", "GZ", "ISO", "LHA", "LZH", "RAR", "RPM",
                       "TAR", "ZIP"}},
    {fileTypePlaylist, {"ASX", "EMP", "M3U", "M3U8", "PLS", "WPL", "XSPF"}},
    {fileTypeSourceCode, {"C", "CPP", "CS", "DPR", "GO", "JAVA", "JS", "LFM", "LPI", "LPR", "PAS", "PHP",
                          "PHP4", "PHP5", "PL", "PY", "R", "RB", "SWIFT"}},
};

const TExtList kDialogGroups[] = {
    {0, {"TXT"}},
    {1, {"BMP", "GIF", "ICNS", "ICO", "JPEG", "JPG", "PNG", "PSD", "SVG", "TIF", "TIFF"}},
    {2, {"FLAC", "M4A", "MP3", "OGA", "OGG", "RA", "WAV", "WMA"}},
    {3, {"3GP", "AVI", "DIVX", "FLV", "MKV", "MOV", "MP4", "MPEG", "OGV", "RM", "RMVB", "RV", "WEBM", "WMV"}},
    {4, {"DOC", "DOCX", "ODT", "RTF"}},
    {5, {"ODS", "XLS", "XLSX"}},
    {6, {"HTM", "HTML"}},
    {7, {"AFM", "DFONT", "FNT", "FON", "FOT", "MMM", "OTF", "PFA", "PFB", "PFM", "TTC", "TTF"}},
};

template <size_t N>
int32_t LookUp(const TExtList (&ATable)[N], const std::string& AExtension, int32_t ADefault) {
  const std::string e = AsciiUpperCase(AExtension);
  for (const TExtList& l : ATable)
    for (const char* x : l.Extensions)
      if (e == x) return l.Number;
  return ADefault;
}

bool IsTrimmed(unsigned char c) { return c <= 32; }

}  // namespace

int32_t GetFileTypeOfExtension(const std::string& AExtension) {
  return LookUp(kCategoryExtensions, AExtension, fileTypeOther);
}

std::string FileTypeToCaption(int32_t AFileType, bool APlural) {
  if (AFileType < 0 || AFileType >= fileTypeCount) return std::string();
  return APlural ? kCategories[AFileType].Plural : kCategories[AFileType].Caption;
}

std::string FileTypeToKey(int32_t AFileType) {
  if (AFileType < 0 || AFileType >= fileTypeCount) return std::string();
  return kCategories[AFileType].Key;
}

int32_t FileTypeKeyToInt(const std::string& AKey) {
  for (int32_t i = 0; i < fileTypeCount; ++i)
    if (AKey == kCategories[i].Key) return i;
  return -1;
}

void FileTypeKeysToInts(TIntArray& AResult, const std::string& AKeys, char ASeparator) {
  AResult.clear();
  if (AKeys.empty()) return;
  TStrArray pieces;
  ExplodeByChar(pieces, ASeparator, AKeys);
  for (const std::string& p : pieces) {
    size_t a = 0, b = p.size();
    while (a < b && IsTrimmed(static_cast<unsigned char>(p[a]))) ++a;
    while (b > a && IsTrimmed(static_cast<unsigned char>(p[b - 1]))) --b;
    const int32_t n = FileTypeKeyToInt(p.substr(a, b - a));
    if (n >= 0) AResult.push_back(n);
  }
}

int32_t GetExtensionGroup(const std::string& AExtension) { return LookUp(kDialogGroups, AExtension, 8); }

void GroupExtensions(TFileExtensionFileTypeRecArr& AGroups, const TStrArray& AExtensions) {
  AGroups.clear();
  for (const std::string& e : AExtensions) {
    const int32_t g = GetExtensionGroup(e);
    TFileExtensionFileTypeRec* rec = nullptr;
    for (auto& r : AGroups)
      if (r.FileType == g) {
        rec = &r;
        break;
      }
    if (!rec) {
      AGroups.push_back({g, {}});
      rec = &AGroups.back();
    }
    rec->Extensions.push_back(e);
  }
}

std::string MakeDialogFilterEntry(const std::string& ACaption, const TStrArray& AExtensions) {
  if (AExtensions.empty()) return ACaption + " (*.*)|*.*";
  std::string patterns;
  for (size_t i = 0; i < AExtensions.size(); ++i) {
    if (i) patterns += ';';
    patterns += "*." + UTF8LowerCase(AExtensions[i]);
  }
  return ACaption + " (" + patterns + ")|" + patterns;
}

TStrArray GetExtensionsOfFileType(int32_t AFileType) {
  TStrArray r;
  for (const TExtList& l : kCategoryExtensions)
    if (l.Number == AFileType)
      for (const char* x : l.Extensions) r.emplace_back(x);
  return r;
}
