// Helpers for the ZIP, CSV, XLSX and ODS tests: a temporary folder, file
// reading/writing, and running Debian's python as an outside checker.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <zip.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace docs_test {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vxdocsXXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    EXPECT_NE(p, nullptr);
    Path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string operator/(const std::string& AName) const { return Path + "/" + AName; }
  std::string Path;
};

inline void WriteFile(const std::string& AName, const std::string& AData) {
  std::filesystem::create_directories(std::filesystem::path(AName).parent_path());
  std::ofstream f(AName, std::ios::binary);
  f << AData;
}

inline std::string ReadFile(const std::string& AName) {
  std::ifstream f(AName, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs a python script (written to a file in ADir) with the arguments; the
// exit status goes to AStatus, stdout is returned.
inline std::string RunPython(const TempDir& ADir, const std::string& AScript, const std::string& AArgs,
                             int& AStatus) {
  const std::string script = ADir / "check.py";
  WriteFile(script, AScript);
  const std::string cmd = "/usr/bin/python3 -W ignore '" + script + "' " + AArgs + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    AStatus = -1;
    return out;
  }
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  AStatus = pclose(p);
  return out;
}

// The names of an archive's entries in archive order, as libzip lists them.
inline std::vector<std::string> ZipEntryNames(const std::string& AZip) {
  std::vector<std::string> names;
  int error = 0;
  zip_t* za = zip_open(AZip.c_str(), ZIP_RDONLY, &error);
  EXPECT_NE(za, nullptr) << AZip;
  if (!za) return names;
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
    names.push_back(name ? name : "");
  }
  zip_discard(za);
  return names;
}

inline std::string Quote(const std::string& AArg) { return "'" + AArg + "'"; }

}  // namespace docs_test
