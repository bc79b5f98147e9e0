#include "QNKMimeTypeFinder.h"

#include <sys/stat.h>

#include "QNKBasic.h"
#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"
#include "QNKTypes.h"

namespace {

// Only a regular file of a sane size counts as present: a pipe or device in
// its place would block the reading or never end, and a huge file would be
// read whole into memory at every start.
bool IsReadableFile(const std::string& APath) {
  struct stat st {};
  return ::stat(APath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= TMimeTypeFinder::kMaxFileSize;
}

// The file's text, or the "not given" marker when it is missing or cannot
// be read. A file that exists but cannot be read counts as missing: its read
// error used to escape the constructor, so every folder tree and file list
// that builds the system icon list failed on a database it may not read.
std::string ReadOrNotGiven(const std::string& APath) {
  if (!IsReadableFile(APath)) return NotGivenStr();
  std::string text;
  try {
    LoadTextFilePart(text, APath, 0, TMimeTypeFinder::kMaxFileSize, 0);
  } catch (const EStreamError&) {
    return NotGivenStr();
  }
  return text;
}

void SplitLines(TStrArray& ALines, const std::string& AText) {
  ALines.clear();
  ExplodeByDetectedLineBreak(ALines, AText);
}

struct TFallback {
  const char* IconName;
  std::initializer_list<const char*> Extensions;
};
const TFallback kFallback[] = {
    {"image-x-generic", {"XPM", "TIFF", "PNG", "JPG", "JPEG", "ICO", "ICNS", "GIF", "BMP"}},
    {"audio-x-generic", {"WMA", "WAV", "OGG", "MP3", "FLAC"}},
    {"video-x-generic", {"MPEG", "MP4", "AVI"}},
    {"x-office-document", {"ODT", "DOCX", "DOC"}},
    {"x-office-spreadsheet", {"XLSX", "XLS"}},
    {"x-office-presentation", {"PPTX", "PPT", "ODP"}},
    {"package-x-generic", {"ZIP", "RAR"}},
    {"font-x-generic", {"TTF", "OTF"}},
    {"text-x-script", {"SH", "BAT"}},
    {"text-html", {"HTML", "HTM"}},
    {"text-x-generic", {"TXT"}},
};

}  // namespace

void GetFallbackIconName(std::string& AIconName, const std::string& AExtension, const std::string& ADefault) {
  const std::string e = AsciiUpperCase(AExtension);
  for (const TFallback& f : kFallback)
    for (const char* x : f.Extensions)
      if (e == x) {
        AIconName = f.IconName;
        return;
      }
  AIconName = ADefault;
}

TMimeTypeFinder::TMimeTypeFinder(const std::string& AMimeFolder) {
  LoadDatabase(AMimeFolder);
  DefaultMimeType = "application/octet-stream";
}

TMimeTypeFinder::~TMimeTypeFinder() = default;

void TMimeTypeFinder::LoadDatabase(const std::string& AMimeFolder) {
  UseFallback = true;
  const std::string dir = (!AMimeFolder.empty() && AMimeFolder.back() == '/') ? AMimeFolder : AMimeFolder + "/";
  const bool hasGlobs2 = IsReadableFile(dir + "globs2");
  const bool hasGlobs = IsReadableFile(dir + "globs");
  if (!((hasGlobs2 || hasGlobs) && IsReadableFile(dir + "generic-icons"))) return;
  // Whether a file is there is decided by reading it (see ReadOrNotGiven);
  // the texts are then checked for presence once more.
  const std::string icons = ReadOrNotGiven(dir + "generic-icons");
  if (IsNotGiven(icons)) return;
  LoadDatabaseFromTexts(ReadOrNotGiven(dir + "globs2"), ReadOrNotGiven(dir + "globs"), icons);
}

void TMimeTypeFinder::LoadDatabaseFromTexts(const std::string& AGlobs2, const std::string& AGlobs,
                                            const std::string& AGenericIcons) {
  UseFallback = true;
  if (!((!IsNotGiven(AGlobs2) || !IsNotGiven(AGlobs)) && !IsNotGiven(AGenericIcons))) return;
  TStrArray lines;
  if (!IsNotGiven(AGlobs2)) {
    SplitLines(lines, AGlobs2);
    for (const std::string& line : lines) {
      if (line.empty() || line[0] == '#') continue;
      const size_t c1 = line.find(':');
      if (c1 == std::string::npos) continue;
      const size_t c2 = line.find(':', c1 + 1);
      if (c2 == std::string::npos) continue;
      AddGlobPattern(Trim(line.substr(c2 + 1)), Trim(line.substr(c1 + 1, c2 - c1 - 1)));
    }
  }
  if (!IsNotGiven(AGlobs)) {
    SplitLines(lines, AGlobs);
    for (const std::string& line : lines) {
      if (line.empty() || line[0] == '#') continue;
      const size_t c1 = line.find(':');
      if (c1 == std::string::npos) continue;
      AddGlobPattern(Trim(line.substr(c1 + 1)), Trim(line.substr(0, c1)));
    }
  }
  TStrStrHashTable icons(513);
  SplitLines(lines, AGenericIcons);
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    const size_t c1 = line.find(':');
    if (c1 == std::string::npos) continue;
    icons.SetValue(Trim(line.substr(0, c1)), Trim(line.substr(c1 + 1)));
  }
  for (TMimeTypeRec& r : Records) {
    std::string icon;
    if (icons.TryGetValue(r.MimeType, icon))
      r.IconName = icon;
    else {
      // The media type before the first "/"; a type without "/" has none.
      const size_t slash = r.MimeType.find('/');
      r.IconName = (slash == std::string::npos ? std::string() : r.MimeType.substr(0, slash)) + "-x-generic";
    }
  }
  UseFallback = false;
}

void TMimeTypeFinder::AddGlobPattern(const std::string& APattern, const std::string& AMimeType) {
  if (APattern.size() < 2 || APattern[0] != '*' || APattern[1] != '.') return;
  const std::string e = UTF8UpperCase(APattern.substr(2));
  if (ExtensionLookup.ContainsKey(e)) return;
  Records.push_back({e, AMimeType, std::string()});
  ExtensionLookup.SetValue(e, static_cast<int32_t>(Records.size() - 1));
}

void TMimeTypeFinder::GetIconName(std::string& AIconName, const std::string& AExtension) const {
  // Upper-cased as the patterns were stored (every letter, not only ASCII):
  // with ASCII letters only, an extension with a lower-case letter beyond
  // ASCII ("x.\u00E4bc" for the pattern "*.\u00E4bc") never found its record.
  const std::string e = UTF8UpperCase(AExtension);
  if (UseFallback) {
    GetFallbackIconName(AIconName, e, DefaultIconName);
    return;
  }
  int32_t index = -1;
  if (ExtensionLookup.TryGetValue(e, index) && index >= 0 && static_cast<size_t>(index) < Records.size())
    AIconName = Records[static_cast<size_t>(index)].IconName;
  else
    AIconName = DefaultIconName;
}
