// Helpers of the image reader tests: a temporary folder, byte builders and
// ImageMagick as fixture writer and outside check.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace imgtest {

class TTempDir {
 public:
  TTempDir() {
    char tmpl[] = "/tmp/vx_imgtest_XXXXXX";
    const char* p = ::mkdtemp(tmpl);
    Path = p ? p : "/tmp";
  }
  ~TTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string File(const std::string& AName) const { return Path + "/" + AName; }
  std::string Path;
};

inline void WriteFile(const std::string& AName, const std::string& AData) {
  std::ofstream f(AName, std::ios::binary | std::ios::trunc);
  f.write(AData.data(), static_cast<std::streamsize>(AData.size()));
}

inline std::string ReadFile(const std::string& AName) {
  std::ifstream f(AName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Byte builder.
struct TBytes {
  std::string S;
  TBytes& Str(const std::string& A) { S += A; return *this; }
  TBytes& U8(uint32_t v) { S += char(v & 0xFF); return *this; }
  TBytes& LE16(uint32_t v) { return U8(v).U8(v >> 8); }
  TBytes& LE32(uint32_t v) { return LE16(v).LE16(v >> 16); }
  TBytes& BE16(uint32_t v) { return U8(v >> 8).U8(v); }
  TBytes& BE32(uint32_t v) { return BE16(v >> 16).BE16(v); }
  TBytes& BE64(uint64_t v) { return BE32(uint32_t(v >> 32)).BE32(uint32_t(v)); }
  TBytes& Zeros(size_t n) { S.append(n, '\0'); return *this; }
  size_t Size() const { return S.size(); }
};

// An ISO base media box (32-bit size) around AContent.
inline std::string Box(const std::string& AType, const std::string& AContent) {
  TBytes b;
  b.BE32(uint32_t(AContent.size() + 8)).Str(AType).Str(AContent);
  return b.S;
}

// Runs a shell command; its standard output.
inline std::string Shell(const std::string& ACommand) {
  std::string out;
  FILE* p = ::popen(ACommand.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

// True when `convert` and `identify` are ImageMagick's: another program named
// convert would make the comparisons below compare nothing.
inline bool HaveConvert() {
  return Shell("convert -version 2>/dev/null").find("ImageMagick") != std::string::npos &&
         Shell("identify -version 2>/dev/null").find("ImageMagick") != std::string::npos;
}

}  // namespace imgtest
