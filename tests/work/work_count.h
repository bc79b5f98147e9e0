// Work counted, not timed: a program measures a piece of work at several
// sizes by the instructions it runs, counted by valgrind's callgrind. The
// program runs itself under callgrind (its child mode), the child marks each
// measured piece with client requests (zero the counts, do the work, write
// them out under the piece's name), and the parent reads the counts back.
//
// Instructions counted this way do not depend on the machine's load or
// speed: the same work gives the same count on a busy machine (a few
// thousandths apart where the toolkit's event order varies), so a bound on
// how the count grows from N to 4N holds where a bound on a time does not.
// The count covers every instruction of the process in the piece (our code,
// the C++ library, the C library's searches and copies, the toolkit), which
// counters compiled into our own code would miss. Outside the measured
// pieces the child runs without instrumentation (--instr-atstart=no), about
// five times slower than natively, so a run takes seconds to minutes.
#pragma once
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <iterator>
#include <string>

#include <valgrind/callgrind.h>

// Child side: the work of ABody, counted under AName.
template <class F>
void VxCountWork(const std::string& AName, F&& ABody) {
  CALLGRIND_ZERO_STATS;
  ABody();
  CALLGRIND_DUMP_STATS_AT(AName.c_str());
}

inline void VxStartCounting() { CALLGRIND_START_INSTRUMENTATION; }

// True when the program runs under valgrind (the child).
inline bool VxCountingChild() { return RUNNING_ON_VALGRIND != 0; }

// The path of the running program, for running it again as the child.
inline std::string VxSelfPath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Parent side: runs AProgram with AArguments under callgrind and gives the
// instructions counted for every piece, by name; AError tells what went
// wrong when the run failed (valgrind missing, the child failing).
inline std::map<std::string, uint64_t> VxRunCounted(const std::string& AProgram, const std::string& AArguments,
                                                    std::string& AError) {
  std::map<std::string, uint64_t> counts;
  char dir[] = "/tmp/vx_work_XXXXXX";
  if (!::mkdtemp(dir)) {
    AError = "no temporary folder";
    return counts;
  }
  const std::string log = std::string(dir) + "/valgrind.log";
  const std::string command = "valgrind --tool=callgrind --instr-atstart=no --dump-instr=no --compress-strings=no "
                              "--callgrind-out-file=" + std::string(dir) + "/cg.%p --log-file=" + log + " '" +
                              AProgram + "' " + AArguments + " > " + std::string(dir) + "/child.out 2>&1";
  const int status = std::system(command.c_str());
  if (status != 0) {
    std::ifstream in(log), out(std::string(dir) + "/child.out");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string child((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    AError = "the counted run failed (status " + std::to_string(status) + "; is valgrind installed?):\n" +
             text.substr(text.size() > 3000 ? text.size() - 3000 : 0) + "\n" +
             child.substr(child.size() > 3000 ? child.size() - 3000 : 0);
  }
  // Each dump is a file of its own: its trigger names the piece, its
  // summary (or totals) line the instructions.
  if (DIR* d = ::opendir(dir)) {
    while (dirent* e = ::readdir(d)) {
      if (std::strncmp(e->d_name, "cg.", 3) != 0) continue;
      std::ifstream in(std::string(dir) + "/" + e->d_name);
      std::string line, name;
      uint64_t total = 0;
      bool have = false;
      const std::string trigger = "desc: Trigger: Client Request: ";
      while (std::getline(in, line)) {
        if (line.rfind(trigger, 0) == 0) name = line.substr(trigger.size());
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
          total = std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
          have = true;
        }
      }
      if (!name.empty() && have) counts[name] = total;
    }
    ::closedir(d);
  }
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
  return counts;
}
