// The built program started as a user starts it, in a child process: its own
// configuration folder (XDG_CONFIG_HOME and HOME), optionally as the user
// nobody with a readable copy of the display's key. Its output goes nowhere;
// its standard error goes to a file that VxEndRealProgram reads: a warning
// or critical of the toolkit there fails the test, as it fails a test
// program of its own (VxToolkitLog.h).
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxToolkitLog.h"
#include "../platform/VxUnprivileged.h"
#include "../platform/VxX11.h"

struct VxRealProgramStart {
  std::vector<std::string> Args;       // command-line arguments after the program's path
  std::filesystem::path Config;        // the configuration folder
  bool AsNobody = false;               // run as the user nobody (the test runs as root)
  std::string XAuthority;              // the display's key for that user ("" keeps the environment's)
};

// The file that holds the standard error of each started program, by its
// process id.
inline std::map<pid_t, std::string>& VxRealProgramErrorFiles() {
  static std::map<pid_t, std::string> files;
  return files;
}

// The child's process id; the child ends with 126 when it could not become
// nobody and with 127 when the program could not be started. AProgram names
// another copy of the executable ("" is the built program).
inline pid_t VxStartRealProgram(const VxRealProgramStart& AStart, const std::string& AProgram = "") {
  const std::string program = AProgram.empty() ? std::string(VX_BINARY_DIR) + "/app/vorlix" : AProgram;
  std::string errors = testing::TempDir() + "vx_real_program_stderr_XXXXXX";
  const int errorsFd = ::mkstemp(errors.data());
  if (errorsFd < 0) ADD_FAILURE() << "no file for the program's standard error";
  const pid_t pid = ::fork();
  if (pid != 0) {
    if (errorsFd >= 0) {
      ::close(errorsFd);
      if (pid > 0) VxRealProgramErrorFiles()[pid] = errors;
      else std::remove(errors.c_str());
    }
    return pid;
  }
  if (AStart.AsNobody && !VxBecomeNobody()) ::_exit(126);
  ::setenv("XDG_CONFIG_HOME", AStart.Config.c_str(), 1);
  ::setenv("HOME", AStart.Config.c_str(), 1);
  if (!AStart.XAuthority.empty()) ::setenv("XAUTHORITY", AStart.XAuthority.c_str(), 1);
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  std::freopen("/dev/null", "w", stdout);
  // (Opened before the child became nobody, the file stays writable.)
  if (errorsFd >= 0) {
    ::dup2(errorsFd, 2);
    ::close(errorsFd);
  } else {
    std::freopen("/dev/null", "w", stderr);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : AStart.Args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// Ends the program started by VxStartRealProgram and collects the child;
// fails the running test with every warning or critical of the toolkit that
// the program wrote to its standard error.
inline void VxEndRealProgram(pid_t APid) {
  ::kill(APid, SIGKILL);
  int status = 0;
  ::waitpid(APid, &status, 0);
  const auto file = VxRealProgramErrorFiles().find(APid);
  if (file == VxRealProgramErrorFiles().end()) return;
  std::stringstream text;
  text << std::ifstream(file->second, std::ios::binary).rdbuf();
  for (const std::string& m : VxToolkitMessagesIn(text.str()))
    ADD_FAILURE() << "the program (process " << APid << ") reported: " << m;
  std::remove(file->second.c_str());
  VxRealProgramErrorFiles().erase(file);
}

// Waits (the bound of a process start each) for the program's window and
// then for its frame to stand where AWanted says, and checks that it is
// still there half a second later.
// AWhere receives the frame's last place and size, for the test's message.
template <typename F>
bool VxRealProgramFrameSettles(pid_t APid, F AWanted, std::string& AWhere) {
  unsigned long window = 0;
  if (!VxWaitFor([&] { return (window = VxXFindWindowOfProcess(APid, "Vorlix")) != 0; },
                  kVxProcessStartWaitMs)) {
    AWhere = "the program's window did not appear";
    return false;
  }
  int x = 0, y = 0, w = 0, h = 0;
  auto there = [&] { return VxXWindowRect(VxXFrameOf(window), x, y, w, h) && w > 0 && h > 0 && AWanted(x, y, w, h); };
  auto where = [&] {
    AWhere = "the frame is at (" + std::to_string(x) + ", " + std::to_string(y) + ") " + std::to_string(w) + "x" +
             std::to_string(h);
  };
  if (!VxWaitFor(there, kVxProcessStartWaitMs)) return where(), false;
  VxRunPendingEvents(500);
  const bool stays = there();
  where();
  return stays;
}
