// A hang guard for a test case whose fault is a run without end (a
// quadratic or exponential walk over a large input): the case holds one
//
//   VxHangGuard guard;   // ends the program when the case runs past a minute
//
// and a run that does not end within the guard's bound ends the test program
// with a message naming the case, instead of running on into the test
// command's time-out of half an hour. The bound is far above any sound run
// of the case on a loaded machine; it measures nothing (how fast the code
// is belongs to bench/).
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class VxHangGuard {
 public:
  explicit VxHangGuard(int ASeconds = 60) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "the test";
    FThread = std::thread([this, name, ASeconds] {
      std::unique_lock<std::mutex> lock(FMutex);
      if (FCond.wait_for(lock, std::chrono::seconds(ASeconds), [this] { return FEnded; })) return;
      std::fprintf(stderr,
                   "hang guard: %s did not end within %d s, far above any sound run: it runs without end "
                   "(the program is ended here)\n",
                   name.c_str(), ASeconds);
      std::fflush(stderr);
      std::_Exit(1);
    });
  }
  ~VxHangGuard() {
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FEnded = true;
    }
    FCond.notify_all();
    FThread.join();
  }
  VxHangGuard(const VxHangGuard&) = delete;
  VxHangGuard& operator=(const VxHangGuard&) = delete;

 private:
  std::mutex FMutex;
  std::condition_variable FCond;
  bool FEnded = false;
  std::thread FThread;
};
