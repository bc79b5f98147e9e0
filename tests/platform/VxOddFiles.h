// The files that show whether a reader reads what it can and says so when it
// cannot: a file whose stated size is 0 but that holds data (a /proc file), a
// pipe without a writer, a folder, a file that may not be read (mode 000,
// read by the user "nobody", see VxUnprivileged.h) and a link that leads out
// of its folder to a file holding data.
//
//   VxOddFiles odd("docs", ".csv");
//   for (const VxOddFile& f : odd.All()) {
//     ...read f.Path; when f.Unprivileged, inside VxRunUnprivileged...
//   }
//
// A reader given the pipe must return at once: the case holds a VxHangGuard,
// which ends the program with the case's name when a read waits for a writer.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "VxUnprivileged.h"

enum class VxOdd { ProcFile, Pipe, Folder, Locked, LinkOut };

struct VxOddFile {
  VxOdd Kind;
  const char* Name;
  std::string Path;
  bool Unprivileged;  // read it as the user "nobody" (the super-user reads any file)
};

class VxOddFiles {
 public:
  // The files are named <kind><AExt> inside the folder "inside" of a
  // temporary folder; the link leads to ../outside<AExt>, which holds AOutside.
  explicit VxOddFiles(const std::string& ATag, const std::string& AExt = "",
                      const std::string& AOutside = "outside\n") {
    namespace fs = std::filesystem;
    Root = fs::temp_directory_path() / ("vx_odd_" + ATag + "_" + std::to_string(::getpid()));
    fs::remove_all(Root);
    Inside = Root / "inside";
    fs::create_directories(Inside);
    std::ofstream(Root / ("outside" + AExt), std::ios::binary) << AOutside;
    const std::string pipe = (Inside / ("pipe" + AExt)).string();
    ::mkfifo(pipe.c_str(), 0644);
    fs::create_directories(Inside / ("folder" + AExt) / "x");
    const fs::path locked = Inside / ("locked" + AExt);
    std::ofstream(locked, std::ios::binary) << AOutside;
    ::chmod(locked.c_str(), 0);
    fs::create_symlink(fs::path("..") / ("outside" + AExt), Inside / ("link" + AExt));
    VxOpenForOthers(Root);
    VxOpenForOthers(Inside);
    // With an extension (a reader that chooses its format by the name) the
    // /proc file is reached through a link of that name.
    std::string proc = "/proc/self/status";
    if (!AExt.empty()) {
      fs::create_symlink(proc, Inside / ("status" + AExt));
      proc = (Inside / ("status" + AExt)).string();
    }
    FAll = {{VxOdd::ProcFile, "a /proc file of stated size 0", proc, false},
            {VxOdd::Pipe, "a pipe without a writer", pipe, false},
            {VxOdd::Folder, "a folder", (Inside / ("folder" + AExt)).string(), false},
            {VxOdd::Locked, "a file that may not be read", locked.string(), true},
            {VxOdd::LinkOut, "a link out of its folder", (Inside / ("link" + AExt)).string(), false}};
  }
  ~VxOddFiles() {
    std::error_code ec;
    std::filesystem::remove_all(Root, ec);
  }
  VxOddFiles(const VxOddFiles&) = delete;
  VxOddFiles& operator=(const VxOddFiles&) = delete;

  const std::vector<VxOddFile>& All() const { return FAll; }

  std::filesystem::path Root, Inside;

 private:
  std::vector<VxOddFile> FAll;
};

// One reader of a table of cases: Read gives what it read of a file ("" when
// it read nothing or refused the file; an exception counts as a refusal, it
// says that the file could not be read). From the /proc file and through the
// link it reads data holding FromProc and FromLink; "" where it must refuse
// them (a reader of a format that a /proc file is not, a reader that stays in
// its folder). The pipe, the folder and the file that may not be read give
// nothing.
struct VxReaderCase {
  const char* Name;
  std::function<std::string(const std::string&)> Read;
  std::string FromProc;
  std::string FromLink;
};

// What went wrong when ACase read AFile: "" when it read what it should.
inline std::string VxReadOddFile(const VxReaderCase& ACase, const VxOddFile& AFile) {
  const std::string want = AFile.Kind == VxOdd::ProcFile ? ACase.FromProc
                           : AFile.Kind == VxOdd::LinkOut ? ACase.FromLink
                                                          : std::string();
  const auto check = [&](VxChildChecks& c) {
    std::string got;
    try {
      got = ACase.Read(AFile.Path);
    } catch (const std::exception&) {
      got.clear();
    }
    if (want.empty())
      c.Expect(got.empty(), std::string(ACase.Name) + " given " + AFile.Name + " reads nothing, not \"" +
                                got.substr(0, 80) + "\"");
    else
      c.Expect(got.find(want) != std::string::npos, std::string(ACase.Name) + " given " + AFile.Name +
                                                        " reads \"" + want + "\", not \"" + got.substr(0, 80) +
                                                        "\"");
  };
  if (AFile.Unprivileged) return VxRunUnprivileged(check);
  VxChildChecks checks;
  check(checks);
  return checks.Failures;
}
