#include "QNKLaunch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

extern char** environ;

namespace {

std::mutex& ServiceMutex() {
  static std::mutex m;
  return m;
}

TOpenDocumentService& Service() {
  static TOpenDocumentService s;
  return s;
}

bool IsExecutableFile(const std::string& APath) {
  struct stat st {};
  return ::stat(APath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(APath.c_str(), X_OK) == 0;
}

// The program's full path: a name with a "/" as it stands, else the first
// executable of that name in a folder of PATH (an empty entry is the current
// folder). Empty when none is found. Looked up before forking, so that the
// child does nothing but fork and exec.
std::string FindProgram(const std::string& AName) {
  if (AName.empty()) return "";
  if (AName.find('/') != std::string::npos) return IsExecutableFile(AName) ? AName : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string full = (dir.empty() ? "." : dir) + "/" + AName;
    if (IsExecutableFile(full)) return full;
    start = end + 1;
  }
  return "";
}

}  // namespace

bool StartProgramDetached(const std::vector<std::string>& AArgv) {
  if (AArgv.empty()) return false;
  const std::string prog = FindProgram(AArgv[0]);
  if (prog.empty()) return false;
  std::vector<std::string> args = AArgv;  // stable storage for argv
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The grandchild reports a failed exec through this pipe; a successful
  // exec closes it (close-on-exec), so the parent reads end of file.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t helper = ::fork();
  if (helper < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (helper == 0) {
    // Helper: start the program as its own child and end at once, so the
    // program is adopted by the system and never waited for here.
    ::close(fds[0]);
    ::setsid();
    pid_t child = ::fork();
    if (child < 0) {
      int err = errno;
      (void)!::write(fds[1], &err, sizeof err);
      ::_exit(1);
    }
    if (child == 0) {
      ::execve(prog.c_str(), argv.data(), environ);
      int err = errno;
      (void)!::write(fds[1], &err, sizeof err);
      ::_exit(127);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  // The helper ends right after its fork: reaping it takes no time.
  int status = 0;
  while (::waitpid(helper, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t got;
  do {
    got = ::read(fds[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  ::close(fds[0]);
  return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SetOpenDocumentService(TOpenDocumentService AService) {
  std::lock_guard<std::mutex> lock(ServiceMutex());
  Service() = std::move(AService);
}

bool CallOpenDocumentService(const std::string& APath) {
  TOpenDocumentService s;
  {
    std::lock_guard<std::mutex> lock(ServiceMutex());
    s = Service();
  }
  return s && s(APath);
}
