#include "QNKAttributeInfo.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <vector>

#include "QNKBasic.h"
#include "QNKDocINI.h"
#include "QNKLaunch.h"
#include "QNKVideoInfoCommon.h"

TDateTime UnixToLocalDateTime(int64_t AUnixSeconds) {
  time_t t = static_cast<time_t>(AUnixSeconds);
  struct tm local {};
  int64_t offset = 0;
  if (localtime_r(&t, &local)) offset = local.tm_gmtoff;
  return 25569.0 + static_cast<double>(AUnixSeconds + offset) / 86400.0;
}

TAttributeInfo::TAttributeInfo(const std::string& AFileName) {
  Tag = 0;
  Clear();
  if (!AFileName.empty()) ReadFromFile(AFileName);
}

void TAttributeInfo::Clear() {
  FileName.clear();
  Link.clear();
  Rating = 0;
  DateModifiedUnix = DateAccessedUnix = DateAttrChangedUnix = 0;
}

// Ratings are stored in formats whose readers this platform does not have;
// the rating stays 0.
void TAttributeInfo::ReadRating() {}

bool TAttributeInfo::ReadFromFile(const std::string& AFileName) {
  Clear();
  FileName = AFileName;
  // Any existing path counts: a named pipe, a device or a socket is a file
  // too and gives its dates (only regular files and folders did, and a pipe
  // the INI reader reads gave False and no dates). Nothing here opens the
  // path, so a pipe without a writer cannot hold the read.
  struct stat st {};
  if (AFileName.empty() || stat(AFileName.c_str(), &st) != 0) return false;
  {
    // Full 64-bit seconds: a 32-bit number would turn dates after 2038
    // into dates of 1901.
    DateAccessedUnix = UnixToLocalDateTime(static_cast<int64_t>(st.st_atime));
    DateModifiedUnix = UnixToLocalDateTime(static_cast<int64_t>(st.st_mtime));
    DateAttrChangedUnix = UnixToLocalDateTime(static_cast<int64_t>(st.st_ctime));
  }
  std::string ext = GetFileExtension(AFileName);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (ext == "WMV" || ext == "WMA") ReadRating();
  else if (ext == "URL") Link = GetUrlTarget(AFileName);
  else if (ext == "TIFF" || ext == "TIF" || ext == "MP4" || ext == "MP3" || ext == "MOV" || ext == "M4B" ||
           ext == "M4A")
    ReadRating();
  else if (ext == "LNK") Link = GetLnkTarget(AFileName);
  else if (ext == "JPG" || ext == "JFIF" || ext == "AVI") ReadRating();
  return true;
}

std::string GetUrlTarget(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return "";
  std::unique_ptr<TDocINI> ini = TDocINI::CreateFromFile(AFileName);
  if (!ini) return "";
  return ini->ReadString("InternetShortcut", "URL", "");
}

std::string GetLnkTarget(const std::string& /*AFileName*/) { return ""; }

bool OpenFileExternally(const std::string& AFileName) {
  if (AFileName.empty()) return false;
  // The path is the opener's one argument, never a shell string; a leading
  // "-" would read as an option, so such a relative path is written "./-...".
  std::string path = AFileName[0] == '-' ? "./" + AFileName : AFileName;
  // Nothing here waits for the opener: on a desktop without its own opening
  // service xdg-open runs the document's program in the foreground, and
  // waiting for it held the calling window until that program ended. The
  // toolkit's opening service comes first; without a toolkit, or when it
  // fails, the desktop's opener is started detached: xdg-open, else the
  // opener of the desktop itself.
  if (CallOpenDocumentService(path)) return true;
  static const std::vector<std::vector<std::string>> openers = {
      {"xdg-open"}, {"gio", "open"}, {"kde-open5"}, {"kde-open"}, {"exo-open"}};
  for (std::vector<std::string> argv : openers) {
    argv.push_back(path);
    if (StartProgramDetached(argv)) return true;
  }
  return false;
}
