// Fixtures of the document writer tests: a fresh temporary folder per test,
// running a command (an outside checker) for its output, and running a
// python script on a saved file.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace doc_fixtures {

namespace fs = std::filesystem;

// An empty folder vx_<AKind>_<pid>_<AName> in the temporary folder.
inline fs::path TempDir(const std::string& AKind, const std::string& AName) {
  fs::path p = fs::temp_directory_path() / ("vx_" + AKind + "_" + std::to_string(getpid()) + "_" + AName);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// The command's standard output.
inline std::string RunCommand(const std::string& ACommand) {
  std::string out;
  if (FILE* p = popen(ACommand.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Writes AScript to ADir/check.py and runs it with Debian's python on AArg;
// standard output and errors.
inline std::string Python(const fs::path& ADir, const std::string& AScript, const std::string& AArg) {
  std::ofstream(ADir / "check.py") << AScript;
  return RunCommand("/usr/bin/python3 " + (ADir / "check.py").string() + " '" + AArg + "' 2>&1");
}

inline std::string ReadFile(const fs::path& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace doc_fixtures
