// Runs a piece of a test as an unprivileged user.
//
// The super-user reads and writes files whatever their permission bits say,
// and the test command runs as root. A test that checks how the program
// treats a file it may not read or a folder it may not write therefore runs
// that part in a forked child which, when it is root, first gives up root for
// the user "nobody". The child reports what failed back to the test through a
// pipe; gtest's own checks would be lost in the child's copy of the process.
//
//   EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
//     c.Expect(!ReadSomething(path), "the read was refused");
//   }), "");
//
// Everything the child must reach has to be open to "nobody": a folder the
// test made (often mode 0700) needs the execute bit for others (see
// VxOpenForOthers).
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

// Collects the failed checks of the child; each one a line of the result.
struct VxChildChecks {
  std::string Failures;
  // Records `what` as failed when `ok` is false; returns `ok`.
  bool Expect(bool ok, const std::string& what) {
    if (!ok) Failures += "failed: " + what + "\n";
    return ok;
  }
  // Records a failure unless `body` throws an exception of type E.
  template <class E, class F>
  bool ExpectThrow(F&& body, const std::string& what) {
    try {
      body();
    } catch (const E&) {
      return true;
    } catch (const std::exception& e) {
      return Expect(false, what + " (threw another exception: " + e.what() + ")");
    } catch (...) {
      return Expect(false, what + " (threw another exception)");
    }
    return Expect(false, what + " (threw nothing)");
  }
};

// The user and group id of "nobody" on Debian and most other systems.
inline constexpr uid_t kVxNobodyId = 65534;

// Lets every user pass through the folder `path` (a test's own temporary
// folder, made with mode 0700), so that "nobody" can reach what lies below;
// its read and write bits stay as they are.
inline void VxOpenForOthers(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    ::chmod(path.c_str(), (st.st_mode & 07777) | S_IXUSR | S_IXGRP | S_IXOTH);
}

// In a forked child: gives up root for the user "nobody" (nothing to do when
// the process is not root). False when the switch failed.
inline bool VxBecomeNobody() {
  if (::geteuid() != 0) return true;
  const gid_t group = kVxNobodyId;
  return ::setgroups(1, &group) == 0 && ::setgid(kVxNobodyId) == 0 && ::setuid(kVxNobodyId) == 0 &&
         ::geteuid() != 0;
}

// Runs `body` in a forked child; as root the child first becomes "nobody".
// Returns "" when every check of the child held, otherwise the failed checks
// or why the child could not run them (no fork, no user switch, a signal or
// an exception that escaped).
inline std::string VxRunUnprivileged(const std::function<void(VxChildChecks&)>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe to the child";
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return "fork failed";
  }
  if (pid == 0) {
    ::close(fds[0]);
    VxChildChecks checks;
    if (!VxBecomeNobody()) checks.Failures = "could not give up root for the user nobody\n";
    if (checks.Failures.empty()) {
      try {
        body(checks);
      } catch (const std::exception& e) {
        checks.Failures += std::string("exception escaped: ") + e.what() + "\n";
      } catch (...) {
        checks.Failures += "exception escaped\n";
      }
    }
    const char* p = checks.Failures.data();
    std::size_t left = checks.Failures.size();
    while (left > 0) {
      const ssize_t n = ::write(fds[1], p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ::_exit(3);
      p += n;
      left -= std::size_t(n);
    }
    // _exit: the child must not run the test program's exit handlers (the
    // leak check, gtest's own) on its copy of the parent's state.
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[512];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, std::size_t(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return out + "waitpid failed\n";
  }
  if (WIFSIGNALED(status)) return out + "the child ended by signal " + std::to_string(WTERMSIG(status)) + "\n";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return out + "the child ended with code " + std::to_string(WEXITSTATUS(status)) + "\n";
  return out;
}
