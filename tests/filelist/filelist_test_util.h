// Helpers of the file list model tests: running an outside program, and the
// user-interface side of the call-after seam as a queue the test drains.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "FileListViewModel.h"

namespace fltest {

// Runs a shell command; a failing or missing program fails the test. The
// output without its last line breaks.
inline std::string Shell(const std::string& ACmd) {
  std::string Out;
  FILE* P = popen((ACmd + " 2>/dev/null").c_str(), "r");
  if (!P) {
    ADD_FAILURE() << "cannot run " << ACmd;
    return Out;
  }
  char Buf[4096];
  size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, P)) > 0) Out.append(Buf, N);
  int Rc = pclose(P);
  EXPECT_EQ(Rc, 0) << ACmd;
  while (!Out.empty() && (Out.back() == '\n' || Out.back() == '\r')) Out.pop_back();
  return Out;
}

class TQueueCallAfter : public TFileListCallAfter {
 public:
  void Post(std::function<void()> AFunc) override {
    std::lock_guard<std::mutex> L(FMutex);
    FQueue.push_back(std::move(AFunc));
  }
  void Drain() {
    for (;;) {
      std::function<void()> F;
      {
        std::lock_guard<std::mutex> L(FMutex);
        if (FQueue.empty()) return;
        F = std::move(FQueue.front());
        FQueue.pop_front();
      }
      F();
    }
  }
  // Drains until APred holds; false after 30 s (a generous bound for a
  // loaded machine; the test fails then).
  bool DrainUntil(const std::function<bool()>& APred) {
    auto End = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < End) {
      Drain();
      if (APred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

 private:
  std::mutex FMutex;
  std::deque<std::function<void()>> FQueue;
};

}  // namespace fltest
