// Attribute information of a file or folder: its access, modification and
// status-change times, the target of an internet shortcut file and a rating
// (never found on this platform); and opening a file with the desktop's
// associated program.
#pragma once
#include <cstdint>
#include <string>

#include "QNKDateTime.h"

class TAttributeInfo {
 public:
  explicit TAttributeInfo(const std::string& AFileName = "");

  void Clear();
  // True for an existing file or folder. Errors of reading an internet
  // shortcut file pass to the caller.
  bool ReadFromFile(const std::string& AFileName);

  std::string FileName;
  int32_t Rating = 0;
  std::string Link;
  TDateTime DateModifiedUnix = 0;  // local date-times; 0 not read
  TDateTime DateAccessedUnix = 0;
  TDateTime DateAttrChangedUnix = 0;
  int32_t Tag = 0;

 private:
  void ReadRating();
};

// Hands the file to the toolkit's opening service, else starts the desktop's
// opener (xdg-open, else the desktop's own) with it as its one argument, and
// returns at once: the opener is never waited for. True when the service took
// the file or an opener was started.
bool OpenFileExternally(const std::string& AFileName);
// The "URL" key of section "InternetShortcut" of an internet shortcut file;
// empty when the file or the key is missing.
std::string GetUrlTarget(const std::string& AFileName);
// Shortcut files of another desktop are not resolved here: always empty.
std::string GetLnkTarget(const std::string& AFileName);
// Unix seconds to a local date-time (the time-zone offset of that moment).
TDateTime UnixToLocalDateTime(int64_t AUnixSeconds);
