// The input of a file-reading fuzz target under several names: the bytes are
// written once per input to one file in a per-process folder, and the other
// names are hard links to it made once, so every reader sees the same input
// under its own extension without a write per name. The folder lies in
// memory (/dev/shm) where there is one: a disk file system would write back
// every file that is cut short and rewritten. It is removed when the process
// ends, or by the next process when this one was ended by a crash.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class TFuzzFileNames {
 public:
  // APrefix names the folder (APrefix + XXXXXX); ANames are the file names,
  // the first of which is the one written.
  TFuzzFileNames(const char* APrefix, const std::vector<std::string>& ANames) {
    std::error_code ec;
    const char* base = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
    RemoveFoldersOfEndedProcesses(base, APrefix);
    std::string tmpl = std::string(base) + APrefix + std::to_string(::getpid()) + "_XXXXXX";
    if (!mkdtemp(tmpl.data())) abort();
    Folder() = tmpl;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    for (const std::string& n : ANames) FPaths.push_back(Folder() + "/" + n);
    Write(nullptr, 0);
    for (size_t i = 1; i < FPaths.size(); ++i)
      if (::link(FPaths[0].c_str(), FPaths[i].c_str()) != 0) abort();
  }

  // Replaces the content seen under every name.
  void Write(const uint8_t* AData, size_t ASize) const {
    FILE* f = std::fopen(FPaths[0].c_str(), "wb");
    if (!f) abort();
    if (ASize) std::fwrite(AData, 1, ASize, f);
    std::fclose(f);
  }

  const std::vector<std::string>& Paths() const { return FPaths; }
  const std::string& Path(size_t AIndex) const { return FPaths[AIndex]; }

 private:
  // A process that ends by a crash or a time-out leaves its folder (libFuzzer
  // ends it without exit handlers): the folders named after processes that
  // no longer run are removed when the next one starts.
  static void RemoveFoldersOfEndedProcesses(const std::string& ABase, const std::string& APrefix) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ABase, ec)) {
      const std::string name = e.path().filename().string();
      if (name.compare(0, APrefix.size(), APrefix) != 0) continue;
      const std::string rest = name.substr(APrefix.size());
      const size_t cut = rest.find('_');
      if (cut == 0 || cut == std::string::npos || rest.find_first_not_of("0123456789") != cut) continue;
      const long pid = std::strtol(rest.c_str(), nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove_all(e.path(), ec);
    }
  }

  static std::string& Folder() {
    static std::string* folder = new std::string;  // still there for atexit
    return *folder;
  }
  std::vector<std::string> FPaths;
};
