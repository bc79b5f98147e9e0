// Every way of opening a file to read that the reader check must find
// (functions named Member...), beside opens that read nothing (Clean...).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <wx/file.h>
#include <wx/image.h>
#include <wx/mstream.h>

using TInFile = std::basic_ifstream<char>;
#define OPEN_TO_READ(p) open((p), O_RDONLY)

bool MemberGlobalOpen(const std::string& p) {
  char b[16];
  const int fd = ::open(p.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const ssize_t n = read(fd, b, sizeof b);
  close(fd);
  return n > 0;
}

int MemberOpenWithoutColons(const char* p) { return open(p, O_RDONLY | O_CLOEXEC); }

bool MemberFstreamIn(const std::string& p) {
  std::fstream f(p, std::ios::in);
  return f.good();
}

bool MemberAliasedStream(const std::string& p) {
  TInFile f(p);
  return f.is_open();
}

bool MemberStreamOpenedLater(const std::string& p) {
  std::ifstream f;
  f.open(p, std::ios::binary);
  return f.is_open();
}

bool MemberMacroOpen(const char* p) { return OPEN_TO_READ(p) >= 0; }

FILE* MemberFopen(const char* p) { return std::fopen(p, "rb"); }

bool MemberWxFile(const wxString& p) {
  wxFile f;
  return f.Open(p);
}

// A helper that opens, and its caller: the caller reads through it.
static std::string ReadAll(const std::string& APath) {
  std::ifstream f(APath);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
std::string MemberCallsAHelper(const std::string& p) { return ReadAll(p + ".txt"); }

bool CleanWriteOnly(const char* p) { return open(p, O_WRONLY | O_CREAT | O_TRUNC, 0644) >= 0; }

bool CleanOutStream(const std::string& p) {
  std::ofstream f(p);
  return f.good();
}

bool CleanFopenToWrite(const char* p) { return std::fopen(p, "w") != nullptr; }

bool CleanFolderToFlush(const char* p) {
  const int fd = open(p, O_RDONLY | O_DIRECTORY);
  return fd >= 0 && fsync(fd) == 0;
}

bool CleanNoFile(const std::string& s) { return s.empty(); }

// A picture loaded from a file by its name reads the file; one loaded from a
// stream over memory (a picture built into the program) opens none.
bool MemberPictureFromAFile(const wxString& p) {
  wxImage img;
  return img.LoadFile(p, wxBITMAP_TYPE_ANY);
}

bool MemberPictureMadeFromAName(const std::string& p) { return wxImage(wxString(p)).IsOk(); }

bool CleanPictureFromMemory(const unsigned char* AData, size_t ASize) {
  wxMemoryInputStream in(AData, ASize);
  wxImage img;
  return img.LoadFile(in, wxBITMAP_TYPE_ANY);
}

bool CleanPictureOfASize() { return wxImage(16, 16).IsOk(); }

// A file opened only to flush what was written to it reads nothing; one
// whose descriptor is read from does.
bool CleanOpenedToFlush(const char* p, bool AFolder) {
  const int fd = open(p, (AFolder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

bool MemberOpenedToFlushAndRead(const char* p) {
  const int fd = open(p, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char c = 0;
  const bool ok = fsync(fd) == 0 && read(fd, &c, 1) == 1;
  return close(fd) == 0 && ok;
}
