// The reader workers of the file list model seen from the user-interface
// thread: adding and removing while a big file is hashed never makes that
// thread wait (each call returns while the worker is held at a gate inside its
// run), the big file is hashed once, and every checksum cell ends equal to
// md5sum and sha256sum.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "FileListViewModel.h"
#include "filelist_test_util.h"

namespace {

using fltest::Shell;
using fltest::TQueueCallAfter;

std::string Upper(std::string A) {
  for (auto& C : A) C = static_cast<char>(toupper(static_cast<unsigned char>(C)));
  return A;
}

class FileListThreads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char Tmpl[] = "/tmp/vx_flthreads_XXXXXX";
    Dir = mkdtemp(Tmpl);
    // The big file: its reader is held at a gate while the test works, so
    // its size does not matter; 8 MiB of varied bytes give a checksum that
    // a stray read of part of it would not.
    Shell("head -c 8M /dev/urandom > '" + Dir + "/big.bin'");
    for (int I = 0; I < 40; ++I)
      std::ofstream(Dir + "/small" + std::to_string(I) + ".txt") << "line " << I << "\nand another " << I * 7 << "\n";
  }
  static void TearDownTestSuite() { Shell("rm -rf '" + Dir + "'"); }
  static std::string P(const std::string& AName) { return Dir + "/" + AName; }
  static std::string Dir;
};
std::string FileListThreads::Dir;

// A call of the user-interface thread returned while the reader stayed
// held at the gate: it did not wait for the reader.
void ExpectReturnedWhileHeld(const fltest::TReaderGate& AGate, const std::string& ACall) {
  EXPECT_TRUE(AGate.StillHeld()) << ACall << " returned only after the reader held at the big file was let go"
                                 << (AGate.OpenedByGuard() ? " by the hang guard" : "")
                                 << ": the user-interface thread waited for the reader";
}

TEST_F(FileListThreads, AddingAndRemovingWhileABigFileIsHashedNeverWaits) {
  TQueueCallAfter Q;
  TFileListViewModel M(&Q);
  // Destroyed before the model: the gate is open when the model waits for
  // its workers.
  fltest::TReaderGate Gate(P("big.bin"));
  M.OnWorkerReadsFile = Gate.Handler();
  M.ReadOutCheckSums = true;
  M.SetShownColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_256});
  int DoneCount = 0;
  M.OnReadingOutDone = [&] { ++DoneCount; };
  M.AddFiles({P("big.bin")}, true);
  ASSERT_TRUE(M.IsReaderRunning(flrCheckSums));
  ASSERT_TRUE(Gate.WaitHeld()) << "the checksum reader never began the big file";

  TStrArray FirstHalf, SecondHalf;
  for (int I = 0; I < 40; ++I) (I < 20 ? FirstHalf : SecondHalf).push_back(P("small" + std::to_string(I) + ".txt"));
  // While the big file is being hashed: add, add again (pending twice), then
  // remove some rows (restart); the queue is drained between the calls as
  // the user-interface thread does.
  M.AddFiles(FirstHalf, true);
  ExpectReturnedWhileHeld(Gate, "the first adding");
  Q.Drain();
  M.AddFiles(SecondHalf, true);
  ExpectReturnedWhileHeld(Gate, "the second adding");
  Q.Drain();
  M.RemoveItems({1, 2, 3});  // small0 to small2
  ExpectReturnedWhileHeld(Gate, "the removal");
  EXPECT_TRUE(M.IsReaderRunning(flrCheckSums));
  EXPECT_EQ(DoneCount, 0);
  Gate.Open();
  ASSERT_TRUE(Q.DrainUntil([&] { return DoneCount > 0 && !M.IsReading(); }));
  Q.Drain();
  EXPECT_EQ(DoneCount, 1);  // the done step of the interrupted run restarted the kind
  // Every file hashed once: the big one was finished by the first run and
  // never started again; the small ones by the restarted run.
  EXPECT_EQ(M.ReaderFilesRead(flrCheckSums), 1 + 37);
  ASSERT_EQ(M.ItemCount(), 38);
  for (int32_t I = 0; I < M.ItemCount(); ++I) {
    const std::string Path = M.Items()[I].FilePath;
    const std::string Md5 = Shell("md5sum '" + Path + "'"), Sha = Shell("sha256sum '" + Path + "'");
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumMD5), Upper(Md5.substr(0, 32))) << Path;
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumSHA2_256), Upper(Sha.substr(0, 64))) << Path;
  }
}

// Deleting a list while one of its files is hashed for three checksums: the
// hash is given up before its next block, and the deletion returns with the
// file not read to its end. A worker looked at its cancel flag only between
// files, so deleting a list while a 2 GiB file was hashed took as long as the
// whole file (18 s). The worker is held inside the read, after its first
// block, until the deletion stops it; then the bytes it read are counted.
TEST_F(FileListThreads, DeletingTheListStopsAHashInProgress) {
  const std::string Big = P("sparse.bin");
  const int64_t Size = int64_t(256) << 20;
  Shell("truncate -s " + std::to_string(Size) + " '" + Big + "'");
  struct TGate {
    std::mutex Mutex;
    std::condition_variable Cond;
    bool Held = false, LetGoByStop = false;
    int64_t LastRead = 0;
  };
  auto G = std::make_shared<TGate>();
  TQueueCallAfter Q;
  auto M = std::make_unique<TFileListViewModel>(&Q);
  M->OnWorkerReadsBlock = [G](TFileListReaderKind, const std::string&, int64_t ARead, const std::atomic<bool>& AStop) {
    std::unique_lock<std::mutex> L(G->Mutex);
    G->LastRead = ARead;
    if (G->Held) return;
    G->Held = true;
    G->Cond.notify_all();
    // Held until the list's deletion stops the worker (a minute at most, so
    // that a deletion that never stops it ends the test with a failure).
    for (int I = 0; I < 12000 && !AStop.load(); ++I) {
      L.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      L.lock();
    }
    G->LetGoByStop = AStop.load();
  };
  M->ReadOutCheckSums = true;
  M->SetShownColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_512, flvColCheckSumSHA1});
  M->AddFiles({Big}, true);
  ASSERT_TRUE(M->IsReaderRunning(flrCheckSums));
  {
    std::unique_lock<std::mutex> L(G->Mutex);
    ASSERT_TRUE(G->Cond.wait_for(L, std::chrono::seconds(30), [&] { return G->Held; }))
        << "the checksum worker never read a block of the file";
  }
  M.reset();  // waits for its workers
  std::lock_guard<std::mutex> L(G->Mutex);
  EXPECT_TRUE(G->LetGoByStop) << "the deletion did not stop the worker";
  EXPECT_LT(G->LastRead, Size) << "the deletion returned only after the whole file was hashed";
}

// Emptying the list while the big file is hashed: its result never reaches
// the records of the files added afterwards, nothing waits, and the new files
// are read by the run the done step starts.
TEST_F(FileListThreads, EmptyingTheListDropsTheOldRunsResults) {
  TQueueCallAfter Q;
  TFileListViewModel M(&Q);
  fltest::TReaderGate Gate(P("big.bin"));
  M.OnWorkerReadsFile = Gate.Handler();
  M.ReadOutCheckSums = true;
  M.SetShownColumns({flvColName, flvColCheckSumMD5});
  int DoneCount = 0;
  M.OnReadingOutDone = [&] { ++DoneCount; };
  M.AddFiles({P("big.bin")}, true);
  ASSERT_TRUE(Gate.WaitHeld()) << "the checksum reader never began the big file";
  M.RemoveAll();
  ExpectReturnedWhileHeld(Gate, "emptying the list");
  Q.Drain();
  EXPECT_TRUE(M.IsReaderRunning(flrCheckSums));
  M.AddFiles({P("small0.txt"), P("small1.txt")}, true);
  ExpectReturnedWhileHeld(Gate, "the adding after emptying");
  Gate.Open();
  ASSERT_TRUE(Q.DrainUntil([&] { return DoneCount > 0 && !M.IsReading(); }));
  Q.Drain();
  ASSERT_EQ(M.ItemCount(), 2);
  ASSERT_EQ(M.CheckSumInfos().size(), 2u);  // no record for the big file's late result
  for (int32_t I = 0; I < 2; ++I)
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumMD5), Upper(Shell("md5sum '" + M.Items()[I].FilePath + "'").substr(0, 32)));
}

// Columns shown after the files were added switch their readers on and fill
// every cell: checksums against md5sum and sha256sum, line counts against
// wc -l (plus the empty last line the list counts), image widths against ImageMagick's identify.
TEST_F(FileListThreads, ShownColumnsSwitchTheirReadersOnAndFillEveryCell) {
  const std::string D = Dir + "/mixed";
  Shell("mkdir -p '" + D + "'");
  TStrArray Files;
  for (int I = 0; I < 60; ++I) {
    std::string F = D + "/t" + std::to_string(I) + ".txt";
    std::ofstream Out(F);
    for (int L = 0; L < I % 7; ++L) Out << "line " << L << " of " << I << "\n";
    Files.push_back(F);
  }
  for (int I = 0; I < 6; ++I) {
    std::string F = D + "/i" + std::to_string(I) + ".png";
    Shell("convert -size " + std::to_string(10 + I * 13) + "x7 xc:green '" + F + "'");
    Files.push_back(F);
  }
  TQueueCallAfter Q;
  TFileListViewModel M(&Q);
  M.Loaded();  // every reading switch off by default
  bool Done = false;
  M.OnReadingOutDone = [&] { Done = true; };
  M.AddFiles(Files, true);
  EXPECT_FALSE(M.IsReading());
  M.SetShownColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_256, flvColTextLineCount, flvColImageWidth});
  M.UpdateReadOutFromColumns();
  EXPECT_TRUE(M.ReadOutCheckSums);
  EXPECT_TRUE(M.ReadOutTextInfo);
  EXPECT_TRUE(M.ReadOutImageInfo);
  ASSERT_TRUE(Q.DrainUntil([&] { return Done && !M.IsReading(); }));
  for (int32_t I = 0; I < M.ItemCount(); ++I) {
    const std::string F = M.Items()[I].FilePath;
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumMD5), Upper(Shell("md5sum '" + F + "'").substr(0, 32))) << F;
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumSHA2_256), Upper(Shell("sha256sum '" + F + "'").substr(0, 64))) << F;
    if (M.Items()[I].Extension == "TXT") {
      // Every line ends in LF: the list also counts the empty line after the
      // last break; an empty file has no line.
      const int Wc = std::stoi(Shell("wc -l < '" + F + "'"));
      EXPECT_EQ(M.GetRowCellText(I, flvColTextLineCount), std::to_string(Wc == 0 ? 0 : Wc + 1)) << F;
    } else {
      EXPECT_EQ(M.GetRowCellText(I, flvColImageWidth), Shell("identify -format %w '" + F + "'")) << F;
    }
  }
  // A checksum column shown later computes only its own sums.
  const int64_t Before = M.ReaderFilesRead(flrCheckSums);
  Done = false;
  M.SetShownColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_256, flvColCheckSumSHA1});
  M.UpdateReadOutFromColumns();
  ASSERT_TRUE(Q.DrainUntil([&] { return Done && !M.IsReading(); }));
  EXPECT_EQ(M.ReaderFilesRead(flrCheckSums), Before + M.ItemCount());
  for (int32_t I = 0; I < M.ItemCount(); ++I)
    EXPECT_EQ(M.GetRowCellText(I, flvColCheckSumSHA1),
              Upper(Shell("sha1sum '" + M.Items()[I].FilePath + "'").substr(0, 40)));
}

}  // namespace

namespace {

// Holds the worker inside each of its first two hand-overs (after the
// results are queued) until the test lets it go.
class TGatedCallAfter : public TQueueCallAfter {
 public:
  void Post(std::function<void()> AFunc) override {
    TQueueCallAfter::Post(std::move(AFunc));
    std::unique_lock<std::mutex> L(FMutex);
    if (FHeld >= 2) return;
    const int N = ++FHeld;
    FCond.notify_all();
    FCond.wait(L, [&] { return FReleased >= N; });
  }
  // The worker is held in its hand-over N; false after 30 s.
  bool WaitHeld(int N) {
    std::unique_lock<std::mutex> L(FMutex);
    return FCond.wait_for(L, std::chrono::seconds(30), [&] { return FHeld >= N; });
  }
  void Release(int N) {
    std::lock_guard<std::mutex> L(FMutex);
    FReleased = std::max(FReleased, N);
    FCond.notify_all();
  }

 private:
  std::mutex FMutex;
  std::condition_variable FCond;
  int FHeld = 0, FReleased = 0;
};

// Removing items while a worker reads between two hand-overs does not stop
// it at once: it reads on to its next hand-over, whose results are still
// copied, and stops there; the run its done step starts reads what is left
// unread. Six text files, a hand-over after every second one: the row is
// removed after the first hand-over has been copied, while the worker waits
// to read its third file.
TEST_F(FileListThreads, RemovingItemsStopsTheWorkerAtItsNextHandOver) {
  TGatedCallAfter Q;
  TFileListViewModel M(&Q);
  struct TLetGo {
    TGatedCallAfter& G;
    ~TLetGo() { G.Release(2); }  // a failed assertion never leaves the worker held
  } LetGo{Q};
  M.BatchIntervalMs = 0;
  M.ReadOutTextInfo = true;
  std::vector<std::pair<int32_t, int32_t>> Reports;  // position and file count of each status report
  M.OnReadingOutStatus = [&](int32_t ACur, int32_t ACount, const std::vector<TFileListViewReadingOutStatusInfoRec>&) {
    Reports.emplace_back(ACur, ACount);
  };
  bool Done = false;
  M.OnReadingOutDone = [&] { Done = true; };
  TStrArray Files;
  for (int I = 0; I < 6; ++I) Files.push_back(P("small" + std::to_string(I) + ".txt"));
  M.AddFiles(Files, true);
  ASSERT_TRUE(Q.WaitHeld(1));
  Q.Drain();  // the first hand-over: files 1 and 2 copied
  M.RemoveItems({5});
  Q.Release(1);
  ASSERT_TRUE(Q.WaitHeld(2));
  Q.Drain();  // the next hand-over after the removal
  Q.Release(2);
  ASSERT_TRUE(Q.DrainUntil([&] { return Done && !M.IsReading(); }));
  Q.Drain();
  // Files 3 and 4 were still read and copied by the first run; the second
  // run read the fifth.
  EXPECT_EQ(Reports, (std::vector<std::pair<int32_t, int32_t>>{{2, 6}, {4, 6}, {1, 1}}));
  EXPECT_EQ(M.ReaderFilesRead(flrText), 5);
  ASSERT_EQ(M.ItemCount(), 5);
  // Every row holds what a reading without threads gives.
  TFileListViewModel S;
  S.UseThreads = false;
  S.ReadOutTextInfo = true;
  S.AddFiles(TStrArray(Files.begin(), Files.begin() + 5), true);
  for (int32_t I = 0; I < 5; ++I) {
    EXPECT_EQ(M.GetRowCellText(I, flvColTextLineCount), S.GetRowCellText(I, flvColTextLineCount)) << I;
    EXPECT_NE(M.GetRowCellText(I, flvColTextLineCount), "") << I;
  }
}

// A worker hands its results over after every second file (after every file
// for checksums), and at the end only when results remain (checksums: always).
// The interval is 0 here, so every such point is a hand-over.
TEST_F(FileListThreads, HandOversFollowEverySecondFileAndEveryChecksum) {
  struct Case {
    bool CheckSums;
    int Files;
    std::vector<int32_t> Positions;  // of the status reports, in order
  };
  const Case Cases[] = {
      {false, 5, {2, 4, 5}},
      {false, 4, {2, 4}},
      {false, 1, {1}},
      {true, 3, {1, 2, 3, 3}},
  };
  for (const Case& C : Cases) {
    TQueueCallAfter Q;
    TFileListViewModel M(&Q);
    M.BatchIntervalMs = 0;
    if (C.CheckSums) {
      M.SetShownColumns({flvColName, flvColCheckSumMD5});
      M.ReadOutCheckSums = true;
    } else {
      M.ReadOutTextInfo = true;
    }
    std::vector<int32_t> Positions;
    bool Done = false;
    M.OnReadingOutStatus = [&](int32_t ACur, int32_t ACount, const std::vector<TFileListViewReadingOutStatusInfoRec>&) {
      EXPECT_EQ(ACount, C.Files);
      Positions.push_back(ACur);
    };
    M.OnReadingOutDone = [&] { Done = true; };
    TStrArray Files;
    for (int I = 0; I < C.Files; ++I) Files.push_back(Dir + "/small" + std::to_string(I) + ".txt");
    M.AddFiles(Files, true);
    ASSERT_TRUE(Q.DrainUntil([&] { return Done && !M.IsReading(); }));
    Q.Drain();
    EXPECT_EQ(Positions, C.Positions) << C.Files << (C.CheckSums ? " checksums" : " texts");
  }
}

}  // namespace
