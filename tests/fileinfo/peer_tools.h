// Helpers of the tests that make media with Debian's tools (ffmpeg, mkvmerge,
// lame, wavpack, flac, sox, qpdf, ImageMagick) and hold the readers' answers
// next to those of ffprobe, mediainfo, exiftool and pdfinfo.
//
// A missing tool fails the test: a comparison that cannot run must not pass.
#pragma once
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace peer {

// Runs a shell command; its standard output (standard error is dropped
// unless the command redirects it).
inline std::string Run(const std::string& ACommand, int* AStatus = nullptr) {
  std::string out;
  FILE* p = ::popen(ACommand.c_str(), "r");
  if (!p) {
    if (AStatus) *AStatus = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  if (AStatus) *AStatus = status;
  return out;
}

// True when every program of the blank-separated list is on the PATH.
inline bool HaveTools(const std::string& ANames, std::string& AMissing) {
  AMissing.clear();
  size_t i = 0;
  while (i < ANames.size()) {
    size_t j = ANames.find(' ', i);
    if (j == std::string::npos) j = ANames.size();
    const std::string name = ANames.substr(i, j - i);
    if (!name.empty() && Run("command -v " + name + " 2>/dev/null").empty()) AMissing += name + " ";
    i = j + 1;
  }
  return AMissing.empty();
}

#define PEER_REQUIRE_TOOLS(names)                                                    \
  do {                                                                               \
    std::string missing_;                                                            \
    ASSERT_TRUE(::peer::HaveTools(names, missing_)) << "missing programs: " << missing_; \
  } while (0)

class TTempDir {
 public:
  TTempDir() {
    char tmpl[] = "/tmp/vx_peer_XXXXXX";
    const char* d = mkdtemp(tmpl);
    Path = d ? d : "/tmp";
  }
  ~TTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string File(const std::string& AName) const { return Path + "/" + AName; }
  std::string Path;
};

// Runs a script of commands in the folder; fails the test with the script's
// messages when it does not end with status 0.
inline bool Make(const TTempDir& ADir, const std::string& AScript) {
  int status = 0;
  const std::string out = Run("cd '" + ADir.Path + "' && ( set -e; " + AScript + " ) 2>&1", &status);
  EXPECT_EQ(status, 0) << AScript << "\n" << out;
  return status == 0;
}

// Runs the scripts side by side (each in a subshell of its own, in the
// folder); the result tells for each whether it ended with status 0, and the
// test fails with the messages of those that did not.
inline std::vector<bool> MakeAll(const TTempDir& ADir, const std::vector<std::string>& AScripts) {
  std::string all;
  for (size_t i = 0; i < AScripts.size(); ++i) {
    const std::string n = std::to_string(i);
    all += "( set -e; " + AScripts[i] + " ) > make" + n + ".log 2>&1 && touch make" + n + ".ok &\n";
  }
  Run("cd '" + ADir.Path + "' && {\n" + all + "wait; }");
  std::vector<bool> ok;
  for (size_t i = 0; i < AScripts.size(); ++i) {
    const std::string n = std::to_string(i);
    ok.push_back(std::filesystem::exists(ADir.File("make" + n + ".ok")));
    EXPECT_TRUE(ok.back()) << AScripts[i] << "\n" << Run("cat '" + ADir.File("make" + n + ".log") + "'");
  }
  return ok;
}

// "key=value" lines as printed by ffprobe -of default=nw=1 and similar.
inline std::map<std::string, std::string> KeyValues(const std::string& AText) {
  std::map<std::string, std::string> m;
  size_t i = 0;
  while (i < AText.size()) {
    size_t j = AText.find('\n', i);
    if (j == std::string::npos) j = AText.size();
    const std::string line = AText.substr(i, j - i);
    const size_t eq = line.find('=');
    if (eq != std::string::npos && !m.count(line.substr(0, eq))) m[line.substr(0, eq)] = line.substr(eq + 1);
    i = j + 1;
  }
  return m;
}

// ffprobe's entries of the format and of the first stream of AStream ("v" or
// "a"), keys prefixed "format." and "stream.".
inline std::map<std::string, std::string> Probe(const std::string& AFile, const std::string& AStream) {
  std::map<std::string, std::string> m;
  const std::string out = Run("ffprobe -v error -select_streams " + AStream +
                              ":0 -show_entries format=duration,bit_rate:format_tags=title:stream=width,height,"
                              "r_frame_rate,sample_rate,channels -of flat '" + AFile + "'");
  // Lines such as format.duration="2.000000" and streams.stream.0.width=320.
  for (const auto& [key, value] : KeyValues(out)) {
    std::string k = key, v = value;
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (k.rfind("streams.stream.0.", 0) == 0) k = "stream." + k.substr(17);
    if (k.rfind("format.tags.", 0) == 0) k = "format." + k.substr(12);
    m[k] = v;
  }
  return m;
}

inline double Num(const std::map<std::string, std::string>& AMap, const std::string& AKey) {
  auto it = AMap.find(AKey);
  if (it == AMap.end() || it->second.empty() || it->second == "N/A") return NAN;
  const std::string& s = it->second;
  const size_t slash = s.find('/');
  if (slash != std::string::npos) {
    const double den = std::atof(s.c_str() + slash + 1);
    return den != 0 ? std::atof(s.substr(0, slash).c_str()) / den : NAN;
  }
  return std::atof(s.c_str());
}

// Durations agree within 1 % or 50 ms, whichever is larger.
inline void ExpectDuration(double AOurs, double APeer, const std::string& AWhat) {
  ASSERT_FALSE(std::isnan(APeer)) << AWhat << ": the peer gave no duration";
  EXPECT_NEAR(AOurs, APeer, std::max(0.01 * APeer, 0.05)) << AWhat << ": duration";
}

// Bit rates (bits per second) agree within 5 %, or within one unit of the
// reader's field (its kbit/s are whole numbers).
inline void ExpectBitRate(double AOurs, double APeer, double AUnit, const std::string& AWhat) {
  ASSERT_FALSE(std::isnan(APeer)) << AWhat << ": the peer gave no bit rate";
  EXPECT_NEAR(AOurs, APeer, std::max(0.05 * APeer, AUnit)) << AWhat << ": bit rate";
}

}  // namespace peer
