// Every way of writing, renaming or removing a file that the writer check
// must find (functions named Member...), beside code that writes no file
// (Clean...).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/wfstream.h>

using TOutFile = std::basic_ofstream<char>;

bool MemberFopenToWrite(const char* p) {
  FILE* f = std::fopen(p, "w");
  return f && std::fclose(f) == 0;
}

bool MemberWxFileCreate(const wxString& p) {
  wxFile f;
  return f.Create(p, true);
}

bool MemberWxFileOpenToWrite(const wxString& p) {
  wxFile f(p, wxFile::write);
  return f.IsOpened();
}

bool MemberAliasedStream(const std::string& p) {
  TOutFile f(p, std::ios::binary);
  return f.good();
}

bool MemberOpenCreate(const char* p) { return open(p, O_WRONLY | O_CREAT | O_TRUNC, 0600) >= 0; }

bool MemberRename(const char* a, const char* b) { return rename(a, b) == 0; }

bool MemberRemove(const char* p) { return std::remove(p) == 0; }

bool MemberRemoveAll(const std::filesystem::path& p) { return std::filesystem::remove_all(p) > 0; }

bool MemberChmod(const char* p) { return chmod(p, 0644) == 0; }

bool MemberOutputStream(const wxString& p) {
  wxFileOutputStream s(p);
  return s.IsOk();
}

static bool WriteAll(const std::string& APath, const std::string& AText) {
  std::ofstream f(APath);
  f << AText;
  return f.good();
}
bool MemberCallsAHelper(const std::string& p) { return WriteAll(p, "x"); }

bool CleanReadOnly(const char* p) { return open(p, O_RDONLY) >= 0; }

bool CleanInStream(const std::string& p) {
  std::ifstream f(p);
  return f.good();
}

bool CleanFopenToRead(const char* p) { return std::fopen(p, "rb") != nullptr; }

// The algorithm of the same name as the C library's remove moves elements.
std::string CleanRemoveAlgorithm(std::string e) {
  e.erase(std::remove(e.begin(), e.end(), '.'), e.end());
  return e;
}

// Flags chosen by a condition: a folder or a file opened only to flush it,
// beside a choice that writes.
bool CleanOpenedToFlush(const char* p, bool AFolder) {
  const int fd = open(p, (AFolder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  return fd >= 0 && close(fd) == 0;
}

bool MemberOpenedToAppendOrRead(const char* p, bool AAppend) { return open(p, AAppend ? O_WRONLY | O_APPEND : O_RDONLY) >= 0; }

// A call through an interface reaches the overrides in the classes derived
// from it, not a method of the same name in an unrelated class.
struct IFolderSink {
  virtual ~IFolderSink() = default;
  virtual bool AddFolder(const std::string& AName) = 0;
};
struct TFolderMaker : IFolderSink {
  bool AddFolder(const std::string& AName) override { return WriteAll(AName + "/.made", "x"); }
};
struct TPackage {
  virtual ~TPackage() = default;
  virtual bool AddFolder(const std::string& AName) { return WriteAll(AName + "/.part", "x"); }
};
struct IFileSink {
  virtual ~IFileSink() = default;
  virtual bool AddFolder(const std::string& AName) = 0;
};
struct TLister : IFileSink {
  bool AddFolder(const std::string& AName) override { return !AName.empty(); }
};

bool MemberThroughAnInterface(IFolderSink& ASink, const std::string& p) { return ASink.AddFolder(p); }

bool CleanSameNameUnrelated(IFileSink& ASink, const std::string& p) { return ASink.AddFolder(p); }
