// Small helpers of the text-file tests: a scratch folder, raw file access and
// running outside decoders (iconv, Debian's python3).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace textfiles_test {

class TScratchDir {
 public:
  TScratchDir() {
    char tmpl[] = "/tmp/vx-textfiles-XXXXXX";
    const char* p = ::mkdtemp(tmpl);
    FPath = p ? p : "/tmp";
  }
  ~TScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  std::string Path(const std::string& AName) const { return FPath + "/" + AName; }
  const std::string& Root() const { return FPath; }

 private:
  std::string FPath;
};

inline void WriteRaw(const std::string& AFile, const std::string& ABytes) {
  std::ofstream f(AFile, std::ios::binary | std::ios::trunc);
  f.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
}

inline std::string ReadRaw(const std::string& AFile) {
  std::ifstream f(AFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline std::string Bytes(std::initializer_list<int> AValues) {
  std::string s;
  for (int v : AValues) s.push_back(static_cast<char>(v));
  return s;
}

// Runs a shell command; true when it exits with 0.
inline bool RunShell(const std::string& ACommand) { return std::system(ACommand.c_str()) == 0; }

// Decodes AFile from AEncoding to UTF-8 with iconv (strict: fails on any
// byte iconv cannot map). Returns false when iconv fails.
inline bool IconvToUTF8(const std::string& AFile, const std::string& AEncoding, std::string& AOut) {
  const std::string out = AFile + ".iconv";
  if (!RunShell("iconv -f " + AEncoding + " -t UTF-8 '" + AFile + "' > '" + out + "' 2>/dev/null"))
    return false;
  AOut = ReadRaw(out);
  ::unlink(out.c_str());
  return true;
}

// Decodes AFile with a codec of Debian's python3 (strict errors).
inline bool PythonToUTF8(const std::string& AFile, const std::string& ACodec, std::string& AOut) {
  const std::string out = AFile + ".py";
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; d=open(sys.argv[1],'rb').read().decode(sys.argv[2]); "
      "open(sys.argv[3],'wb').write(d.encode('utf-8','surrogatepass'))\" '" +
      AFile + "' " + ACodec + " '" + out + "' 2>/dev/null";
  if (!RunShell(cmd)) return false;
  AOut = ReadRaw(out);
  ::unlink(out.c_str());
  return true;
}

// Encodes the UTF-8 file AFile with a codec of python3 into AOut bytes;
// AErrors is python's error handler ("strict", or "ignore" to leave out what
// the codec cannot hold).
inline bool PythonFromUTF8(const std::string& AFile, const std::string& ACodec, std::string& AOut,
                           const std::string& AErrors = "strict") {
  const std::string out = AFile + ".pyenc";
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; d=open(sys.argv[1],'rb').read().decode('utf-8'); "
      "open(sys.argv[3],'wb').write(d.encode(sys.argv[2], sys.argv[4]))\" '" +
      AFile + "' " + ACodec + " '" + out + "' " + AErrors + " 2>/dev/null";
  if (!RunShell(cmd)) return false;
  AOut = ReadRaw(out);
  ::unlink(out.c_str());
  return true;
}

}  // namespace textfiles_test
