// File names, paths, the program folder and command-line switches.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>

#include "QNKBasic.h"

namespace {

inline bool IsFolderSep(char c) { return c == '/' || c == '\\'; }

size_t LastFolderSep(const std::string& s) { return s.find_last_of("/\\"); }

std::string NamePart(const std::string& AFileName) {
  const size_t p = LastFolderSep(AFileName);
  return p == std::string::npos ? AFileName : AFileName.substr(p + 1);
}

// Extension by the platform rule: from the last "." of the name part on, dot
// included; a name part whose only "." is its first byte has none.
std::string PlatformExt(const std::string& AFileName) {
  const std::string name = NamePart(AFileName);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::string();
  return name.substr(dot);
}

std::string NormaliseExt(const std::string& AExt) {
  std::string r;
  for (char c : AExt) {
    if (c == '.') continue;
    r.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return r;
}

std::string RemoveTrailingSep(const std::string& s) {
  if (!s.empty() && IsFolderSep(s.back())) return s.substr(0, s.size() - 1);
  return s;
}

const char* const kInvalidFileNameChars[] = {"/", "\\", ":", "*", "?", "\"", ">", "<", "|"};

struct CommandLine {
  std::mutex lock;
  bool loaded = false;
  TStrArray args;
};

CommandLine& TheCommandLine() {
  static CommandLine cl;
  return cl;
}

// Reads the process's own command line once: entry 0 the full path of the
// program file, then the arguments.
void LoadCommandLine(CommandLine& cl) {
  if (cl.loaded) return;
  cl.loaded = true;
  cl.args.clear();
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TStrArray parts;
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] == '\0') {
      parts.push_back(all.substr(start, i - start));
      start = i + 1;
    }
  }
  if (start < all.size()) parts.push_back(all.substr(start));
  std::string exe;
  char buf[4096];
  const ssize_t len = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (len > 0) exe.assign(buf, static_cast<size_t>(len));
  else if (!parts.empty()) exe = parts[0];
  cl.args.push_back(exe);
  for (size_t i = 1; i < parts.size(); ++i) cl.args.push_back(parts[i]);
}

}  // namespace

void SetCommandLineArgs(const TStrArray& AArgs) {
  CommandLine& cl = TheCommandLine();
  std::lock_guard<std::mutex> g(cl.lock);
  cl.loaded = true;
  cl.args = AArgs;
  if (cl.args.empty()) cl.args.emplace_back();
}

int ParamCount() {
  CommandLine& cl = TheCommandLine();
  std::lock_guard<std::mutex> g(cl.lock);
  LoadCommandLine(cl);
  return static_cast<int>(cl.args.size()) - 1;
}

std::string ParamStr(int AIndex) {
  CommandLine& cl = TheCommandLine();
  std::lock_guard<std::mutex> g(cl.lock);
  LoadCommandLine(cl);
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= cl.args.size()) return std::string();
  return cl.args[static_cast<size_t>(AIndex)];
}

bool FileExtIs(const std::string& AFileName, const std::string& AExt) {
  return NormaliseExt(PlatformExt(AFileName)) == NormaliseExt(AExt);
}

bool FileExtIsOneOf2(const std::string& AFileName, const std::string& AExt1, const std::string& AExt2) {
  return FileExtIs(AFileName, AExt1) || FileExtIs(AFileName, AExt2);
}

bool FileExtIsOneOf4(const std::string& AFileName, const std::string& AExt1, const std::string& AExt2,
                     const std::string& AExt3, const std::string& AExt4) {
  return FileExtIsOneOf2(AFileName, AExt1, AExt2) || FileExtIsOneOf2(AFileName, AExt3, AExt4);
}

std::string GetFileExtension(const std::string& AFileName) {
  const size_t dot = AFileName.rfind('.');
  if (dot == std::string::npos) return std::string();
  const size_t sep = LastFolderSep(AFileName);
  if (sep != std::string::npos && sep > dot) return std::string();
  return AFileName.substr(dot + 1);
}

std::string GetFileNameWithoutExt(const std::string& AFileName) {
  const std::string name = NamePart(AFileName);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  return name.substr(0, dot);
}

std::string GetFileNameWithoutAnyExt(const std::string& AFileName) {
  const std::string name = GetFileNameWithoutExt(AFileName);
  return name.substr(0, name.find('.'));
}

std::string GetFolderNameAt(const std::string& AFileName, int AIndex) {
  std::string folder = RemoveTrailingSep(AFileName);
  const size_t sep = LastFolderSep(folder);
  folder = sep == std::string::npos ? std::string() : folder.substr(0, sep + 1);
  folder = RemoveTrailingSep(folder);
  TStrArray pieces;
  Explode(pieces, "/", folder);
  const int n = static_cast<int>(pieces.size());
  const int i = AIndex >= 0 ? AIndex : n + AIndex;
  if (i < 0 || i >= n) return std::string();
  return pieces[static_cast<size_t>(i)];
}

int CountPathLevels(const std::string& APath) {
  const int slashes = static_cast<int>(std::count(APath.begin(), APath.end(), '/'));
  return slashes > 1 ? slashes - 1 : 0;
}

std::string GetProgramFolder() {
  std::string path = ParamStr(0);
  const size_t sep = LastFolderSep(path);
  path = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

std::string GetApplicationFolder() { return GetProgramFolder(); }

bool IsRunningFromZipFolder() {
  const std::string folder = UTF8UpperCase(GetProgramFolder());
  const std::string tail = ".ZIP/";
  return folder.size() >= tail.size() && folder.compare(folder.size() - tail.size(), tail.size(), tail) == 0;
}

bool HasCommandLineSwitch(const std::string& ASwitch) {
  const int count = ParamCount();
  for (int i = 1; i <= count; ++i)
    if (ParamStr(i) == ASwitch) return true;
  return false;
}

bool SplitFileNameExt(const std::string& AFileName, std::string& APathAndName, std::string& AExt) {
  const size_t dot = AFileName.rfind('.');
  if (dot != std::string::npos && AFileName.find('/', dot) == std::string::npos)
    APathAndName = AFileName.substr(0, dot);
  else
    APathAndName = AFileName;
  AExt = GetFileExtension(AFileName);
  return !AExt.empty();
}

bool SplitFilePath(const std::string& AFileName, std::string& AFolder, std::string& AName, std::string& AExt) {
  AFolder.clear();
  AName.clear();
  AExt.clear();
  const size_t dot = AFileName.rfind('.');
  if (dot != std::string::npos) {
    AExt = AFileName.substr(dot + 1);
    const std::string front = AFileName.substr(0, dot);
    const size_t slash = front.rfind('/');
    if (slash != std::string::npos) {
      AFolder = front.substr(0, slash);
      AName = front.substr(slash + 1);
      return true;
    }
    AName = front;
    return false;
  }
  const size_t slash = AFileName.rfind('/');
  if (slash != std::string::npos) {
    AFolder = AFileName.substr(0, slash);
    AName = AFileName.substr(slash + 1);
    return false;
  }
  AName = AFileName;
  return false;
}

void FillInvalidFileNameChars(TStrArray& AArr) {
  AArr.assign(std::begin(kInvalidFileNameChars), std::end(kInvalidFileNameChars));
}

std::string InvalidFileNameCharsStr(const std::string& ASeparator) {
  TStrArray chars;
  FillInvalidFileNameChars(chars);
  return Implode(chars, ASeparator);
}

bool IsValidFileName(const std::string& AName) {
  return AName.find_first_of("/\\:*?\"><|") == std::string::npos;
}

bool IsFolder(const std::string& APath) {
  if (APath.empty() || APath.find('\0') != std::string::npos) return false;
  std::string path = RemoveTrailingSep(APath);
  // The root folder "/" loses its only byte to the trailing separator; it is
  // still a folder.
  if (path.empty()) path = APath;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode);
}
