// Attribute and volume information: file dates, internet shortcut targets,
// link files and the volume of a path.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "QNKAttributeInfo.h"
#include "QNKVolumeInfo.h"
#include "test_video_bytes.h"

using namespace vtest;

namespace {
// An instant as a local date-time (days since 1899-12-30), computed here by
// the C library with the instant's own offset.
double local(time_t t) {
  struct tm tmv {};
  localtime_r(&t, &tmv);
  return 25569.0 + (static_cast<double>(t) + tmv.tm_gmtoff) / 86400.0;
}
}  // namespace

TEST(AttributeInfo, DatesOfFilesAndFolders) {
  TempDir dir;
  const std::string f = dir.Write("a.txt", "x");
  struct utimbuf times {};
  times.actime = 1000000000;   // 2001-09-09 01:46:40 UTC
  times.modtime = 1600000000;  // 2020-09-13 12:26:40 UTC
  ASSERT_EQ(utime(f.c_str(), &times), 0);
  TAttributeInfo ai(f);
  EXPECT_EQ(ai.FileName, f);
  EXPECT_NEAR(ai.DateAccessedUnix, local(1000000000), 1e-9);
  EXPECT_NEAR(ai.DateModifiedUnix, local(1600000000), 1e-9);
  EXPECT_GT(ai.DateAttrChangedUnix, local(1600000000));
  EXPECT_EQ(ai.Link, "");
  EXPECT_EQ(ai.Rating, 0);
  // A date after 2038 keeps its year (32-bit seconds would give 1901).
  times.actime = times.modtime = 2240000000;  // 2040-12-25 UTC
  ASSERT_EQ(utime(f.c_str(), &times), 0);
  ASSERT_TRUE(ai.ReadFromFile(f));
  EXPECT_NEAR(ai.DateModifiedUnix, local(2240000000), 1e-9);
  EXPECT_NEAR(ai.DateAccessedUnix, local(2240000000), 1e-9);

  TAttributeInfo folder;
  EXPECT_TRUE(folder.ReadFromFile(dir.Path));
  EXPECT_GT(folder.DateModifiedUnix, 0);

  TAttributeInfo missing;
  missing.Tag = 3;
  EXPECT_FALSE(missing.ReadFromFile(dir.Path + "/nope"));
  EXPECT_EQ(missing.FileName, dir.Path + "/nope");
  EXPECT_EQ(missing.DateModifiedUnix, 0);
  EXPECT_EQ(missing.Tag, 3);
}

// A named pipe, a device and a socket are files: each gives True and its
// dates, as stat gives them, and the read does not open them (a pipe without
// a writer would hold an open for ever). A .url pipe has no target to read.
// The pipe and the socket are the test's own and get fixed times, so their
// dates are matched exactly whenever the reads happen. /dev/null is
// everyone's: any program may write to it at any moment, so its dates are
// only checked to be there.
TEST(AttributeInfo, PipesDevicesAndSocketsGiveTheirDates) {
  TempDir dir;
  const std::string fifo = dir.Path + "/pipe.url";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string sock = dir.Path + "/s.sock";
  ASSERT_EQ(mknod(sock.c_str(), S_IFSOCK | 0600, 0), 0);
  struct utimbuf times {};
  times.actime = 1000000000;   // 2001-09-09 01:46:40 UTC
  times.modtime = 1600000000;  // 2020-09-13 12:26:40 UTC
  for (const std::string& own : {fifo, sock}) ASSERT_EQ(utime(own.c_str(), &times), 0) << own;
  for (const std::string& path : {fifo, sock, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    TAttributeInfo ai;
    EXPECT_TRUE(ai.ReadFromFile(path));
    if (path != "/dev/null") {
      EXPECT_NEAR(ai.DateModifiedUnix, local(1600000000), 1e-9);
      EXPECT_NEAR(ai.DateAccessedUnix, local(1000000000), 1e-9);
    } else {
      EXPECT_GT(ai.DateModifiedUnix, 0);
    }
    EXPECT_GT(ai.DateAccessedUnix, 0);
    EXPECT_GT(ai.DateAttrChangedUnix, 0);
    EXPECT_EQ(ai.Link, "");
  }
}

TEST(AttributeInfo, LinksAndRatings) {
  TempDir dir;
  TAttributeInfo ai;
  ASSERT_TRUE(ai.ReadFromFile(
      dir.Write("site.url", "[InternetShortcut]\r\nURL=https://example.org/page?a=1\r\nIconIndex=0\r\n")));
  EXPECT_EQ(ai.Link, "https://example.org/page?a=1");
  ASSERT_TRUE(ai.ReadFromFile(dir.Write("lower.URL", "[InternetShortcut]\nurl=https://example.org/\n")));
  EXPECT_EQ(ai.Link, "");
  ASSERT_TRUE(ai.ReadFromFile(dir.Write("x.lnk", "L\0\0\0")));
  EXPECT_EQ(ai.Link, "");
  ASSERT_TRUE(ai.ReadFromFile(dir.Write("p.jpg", "\xFF\xD8\xFF")));
  EXPECT_EQ(ai.Rating, 0);
  EXPECT_EQ(GetUrlTarget(dir.Path + "/none.url"), "");
  EXPECT_EQ(GetLnkTarget("/x.lnk"), "");
}

TEST(VolumeInfo, RootOfAbsolutePath) {
  TVolumeInfo vi;
  EXPECT_FALSE(vi.ReadFromFile("/home/user/file.txt"));
  EXPECT_EQ(vi.VolumeName, "/");
  EXPECT_FALSE(vi.ReadFromFile(""));
  EXPECT_EQ(vi.VolumeName, "/");
  TVolumeInfo made("/tmp");
  EXPECT_EQ(made.VolumeName, "/");
  EXPECT_EQ(made.Tag, 0);
}

namespace {

// The children of this process that have ended and were never reaped.
std::vector<std::string> ZombieChildren() {
  std::vector<std::string> found;
  const std::string self = std::to_string(getpid());
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    std::ifstream f(e.path() / "stat");
    std::string line;
    if (!std::getline(f, line)) continue;
    // "pid (name) state ppid ...": the name may hold blanks, so read after ")".
    size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == self && state == "Z") found.push_back(line);
  }
  return found;
}

bool WaitForFile(const std::string& APath, int AMillis) {
  for (int waited = 0; waited < AMillis; waited += 20) {
    if (access(APath.c_str(), F_OK) == 0) return true;
    usleep(20000);
  }
  return access(APath.c_str(), F_OK) == 0;
}

}  // namespace

// The opener is started and never waited for: a stand-in xdg-open that keeps
// running until the test lets it go must not hold the call, and it is left
// behind as no zombie of this process.
TEST(AttributeInfo, OpenFileExternallyReturnsWhileTheOpenerRuns) {
  TempDir dir;
  const std::string bin = dir.Path + "/bin";
  ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
  const std::string started = dir.Path + "/started", release = dir.Path + "/release", done = dir.Path + "/done";
  // It records its argument and its parent, waits for the release (at most
  // 20 s, so that a waiting call still comes back), then notes its end.
  dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"$PPID\" > '" + started +
                                "'\ni=0\nwhile [ ! -e '" + release + "' ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done\n" +
                                "touch '" + done + "'\n");
  ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
  const std::string file = dir.Write("a file with blanks.txt", "x");
  const char* old = getenv("PATH");
  const std::string saved = old ? old : "";
  setenv("PATH", (bin + ":" + saved).c_str(), 1);
  const bool opened = OpenFileExternally(file);
  // The call came back while the opener still waits for its release.
  const bool endedBeforeReturn = access(done.c_str(), F_OK) == 0;
  setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(endedBeforeReturn) << "OpenFileExternally waited for the opener to end";
  ASSERT_TRUE(WaitForFile(started, 30000)) << "the opener never ran";
  dir.Write("release", "");
  ASSERT_TRUE(WaitForFile(done, 30000));
  std::ifstream in(started);
  std::string arg, parent;
  std::getline(in, arg);
  std::getline(in, parent);
  EXPECT_EQ(arg, file);
  EXPECT_NE(parent, std::to_string(getpid())) << "the opener is a child of this process";
  EXPECT_EQ(ZombieChildren(), std::vector<std::string>{});
  // Without any opener on PATH nothing is started: false.
  setenv("PATH", dir.Path.c_str(), 1);
  EXPECT_FALSE(OpenFileExternally(file));
  setenv("PATH", saved.c_str(), 1);
}
