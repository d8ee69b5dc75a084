#include "scan/piece_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "core/scan/piece_summary.h"
#include "doubles/memory_file_system.h"
#include "scan/job_ring.h"

namespace baudstat {
namespace {

TEST(ParallelJobRing, GivesItemsInOrderAndRefusesThemWhenFull) {
  JobRing<std::unique_ptr<int>> ring(3);  // room for four
  // Several laps round the ring, filled to the top each time.
  for (int lap = 0; lap < 3; ++lap) {
    for (int i = 0; i < 4; ++i) {
      auto item = std::make_unique<int>(10 * lap + i);
      ASSERT_TRUE(ring.Push(item)) << "lap " << lap << ", item " << i;
      EXPECT_EQ(item, nullptr);
    }
    auto extra = std::make_unique<int>(99);
    EXPECT_FALSE(ring.Push(extra));
    ASSERT_NE(extra, nullptr) << "a refused item stays with the caller";
    EXPECT_EQ(*extra, 99);
    EXPECT_EQ(ring.Size(), 4u);
    for (int i = 0; i < 4; ++i) {
      std::unique_ptr<int> got;
      ASSERT_TRUE(ring.Pop(got));
      EXPECT_EQ(*got, 10 * lap + i);
    }
    std::unique_ptr<int> none;
    EXPECT_FALSE(ring.Pop(none));
    EXPECT_EQ(ring.Size(), 0u);
  }
}

TEST(ParallelJobRing, ManyTakersTakeEveryItemOnce) {
  constexpr int kItems = 200000;
  constexpr int kTakers = 6;
  JobRing<int> ring(64);
  std::vector<std::atomic<int>> taken(kItems);
  std::atomic<bool> allPut = false;
  std::vector<std::jthread> takers;
  for (int t = 0; t < kTakers; ++t) {
    takers.emplace_back([&] {
      for (int item = 0;;) {
        // Once all are put, a ring found empty stays empty.
        const bool last = allPut.load(std::memory_order_acquire);
        if (ring.Pop(item)) {
          taken[static_cast<size_t>(item)].fetch_add(1, std::memory_order_relaxed);
        } else if (last) {
          return;
        } else {
          // Spinning without a pause would starve the putter on a host with
          // fewer cores than takers.
          std::this_thread::yield();
        }
      }
    });
  }
  // A ring that loses or doubles items would keep the putter waiting for
  // ever: it gives up after a while instead.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const auto waitFor = [&](const auto& done) {
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  };
  bool inTime = true;
  for (int item = 0; item < kItems && inTime; ++item) {
    int value = item;
    inTime = waitFor([&] { return ring.Push(value); });
    // Every so often one item alone, for all the takers to race for.
    if (inTime && item % 4 == 0) inTime = waitFor([&] { return ring.Size() == 0; });
  }
  allPut.store(true, std::memory_order_release);
  EXPECT_TRUE(inTime) << "the takers stopped taking";
  takers.clear();
  for (int item = 0; item < kItems; ++item) {
    ASSERT_EQ(taken[static_cast<size_t>(item)].load(), 1) << "item " << item;
  }
}

// With no worker to drain the queue, the jobs beyond its room are done by
// the thread that submits them, at once; the others when awaited.
TEST(ParallelPieceWorkers, AJobBeyondTheQueuesRoomIsSummarisedWhereItIsSubmitted) {
  const std::string text =
      "------\r\n"
      "10:00 ANN connected at 2400 bps on Mon, 01/01/96\r\n"
      "10:01 F.ZIP downloaded from area 1 via Zmodem (CPS = 230)\r\n"
      "------\r\n";
  const PieceSummary want = SummarisePiece(text);
  ASSERT_EQ(want.body.DownloadsShown, 1);
  auto reader = std::make_shared<const MemoryPositionalReader>(text);
  PieceWorkers workers(0, PieceCut{1 << 20, 64}, Patience{0}, 2);
  std::vector<std::shared_ptr<PieceJob>> jobs;
  for (int i = 0; i < 5; ++i) {
    auto job = std::make_shared<PieceJob>();
    job->region.reader = reader;
    job->region.end = text.size();
    jobs.push_back(job);
    workers.Submit(job);
  }
  EXPECT_FALSE(jobs[0]->done.load());
  EXPECT_FALSE(jobs[1]->done.load());
  for (size_t i = 2; i < jobs.size(); ++i) EXPECT_TRUE(jobs[i]->done.load()) << "job " << i;
  workers.Close();
  for (size_t i = 0; i < jobs.size(); ++i) {
    const std::shared_ptr<const PieceJob> done = workers.Await(jobs[i]);
    EXPECT_FALSE(done->readFailed) << "job " << i;
    EXPECT_EQ(done->summary.prefixLength, want.prefixLength) << "job " << i;
    EXPECT_EQ(done->summary.body.DownloadsShown, want.body.DownloadsShown) << "job " << i;
    EXPECT_EQ(done->summary.body.ProtocolNames, want.body.ProtocolNames) << "job " << i;
  }
}

// A Ctrl-Z in a line that runs on past what a worker has read ends the
// piece's text there: the worker does not read on through what follows it,
// longer here than a piece, which would fail the piece.
TEST(ParallelPieceWorkers, ACtrlZInALineThatRunsOnEndsThePiece) {
  const std::string text = "10:00 ANN connected at 2400 bps on Mon, 01/01/96\r\nso\x1a" + std::string(5000, 'x');
  auto reader = std::make_shared<const MemoryPositionalReader>(text);
  PieceJob job;
  job.region.reader = reader;
  job.region.end = text.size();
  ChunkBuffer buffer;
  SummariseJob(job, PieceCut{1024, 64}, buffer);
  EXPECT_FALSE(job.readFailed);
  EXPECT_TRUE(job.endsText);
  EXPECT_EQ(job.summary.prefixLength, text.find('\x1a'));
}

// A reader whose reads each take a while; and one whose reads wait until
// the first has begun a number of reads, and then take a while too.
class SlowReader : public PositionalReader {
 public:
  SlowReader(std::string text, std::chrono::milliseconds delay) : text_(std::move(text)), delay_(delay) {}
  uint64_t Size() const override { return text_.Size(); }
  HostError ReadAt(uint64_t offset, char* buffer, size_t wanted, size_t& got) const override {
    reads_.fetch_add(1);
    std::this_thread::sleep_for(delay_);
    return text_.ReadAt(offset, buffer, wanted, got);
  }
  int Reads() const { return reads_.load(); }

 private:
  MemoryPositionalReader text_;
  std::chrono::milliseconds delay_;
  mutable std::atomic<int> reads_ = 0;
};

class GatedReader : public PositionalReader {
 public:
  GatedReader(std::string text, const SlowReader& gate, int opensAfter, std::chrono::milliseconds delay)
      : text_(std::move(text)), gate_(gate), opensAfter_(opensAfter), delay_(delay) {}
  uint64_t Size() const override { return text_.Size(); }
  HostError ReadAt(uint64_t offset, char* buffer, size_t wanted, size_t& got) const override {
    entered_.store(true);
    while (gate_.Reads() < opensAfter_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(delay_);
    return text_.ReadAt(offset, buffer, wanted, got);
  }
  bool Entered() const { return entered_.load(); }

 private:
  MemoryPositionalReader text_;
  const SlowReader& gate_;
  int opensAfter_;
  std::chrono::milliseconds delay_;
  mutable std::atomic<bool> entered_ = false;
};

// The fold's patience with a worker counts only the time it waits: when it
// has summarised other pieces for longer than its patience, the worker that
// has the awaited piece is not taken for held up, and the piece is not read
// a second time (Await would then hand back a job of its own).
TEST(ParallelPieceWorkers, TimeTheFoldSpendsOnOtherPiecesIsNoWait) {
  const std::string text =
      "10:00 ANN connected at 2400 bps on Mon, 01/01/96\r\n"
      "10:01 F.ZIP downloaded from area 1 via Zmodem (CPS = 230)\r\n";
  // The fold reads three other pieces, 100 ms each, with a patience of
  // 250 ms; the worker's piece is done 150 ms after the third of them
  // begins, 50 ms after the fold is back.
  constexpr auto kRead = std::chrono::milliseconds(100);
  constexpr int kOthersFolded = 3;
  auto slow = std::make_shared<const SlowReader>(text, kRead);
  auto gated = std::make_shared<const GatedReader>(text, *slow, kOthersFolded, std::chrono::milliseconds(150));
  PieceWorkers workers(1, PieceCut{1 << 20, 1 << 10}, std::chrono::milliseconds(250), 8);
  workers.Start();
  const auto jobFor = [](std::shared_ptr<const PositionalReader> reader) {
    auto job = std::make_shared<PieceJob>();
    job->region.end = reader->Size();
    job->region.reader = std::move(reader);
    return job;
  };
  const std::shared_ptr<PieceJob> held = jobFor(gated);
  workers.Submit(held);
  // The worker is on the gated piece before the others are queued.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!gated->Entered() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(gated->Entered()) << "no worker took the first job";
  // One more than the fold reads: it leaves the last to the worker.
  std::vector<std::shared_ptr<PieceJob>> others;
  for (int i = 0; i <= kOthersFolded; ++i) {
    others.push_back(jobFor(slow));
    workers.Submit(others.back());
  }
  const std::shared_ptr<const PieceJob> done = workers.Await(held);
  EXPECT_EQ(done.get(), held.get()) << "the fold read the worker's piece again";
  EXPECT_EQ(done->summary.prefixLength, text.size());
  workers.Close();
  for (const auto& other : others) EXPECT_EQ(workers.Await(other)->summary.prefixLength, text.size());
}

// Workers that have given up spinning and gone to sleep are woken by the
// next job: the fold, patient for seconds, never has to read the piece
// itself (Await would then hand back a job of its own).
TEST(ParallelPieceWorkers, SleepingWorkersAreWokenByTheNextJob) {
  const std::string text =
      "10:00 ANN connected at 2400 bps on Mon, 01/01/96\r\n"
      "10:01 F.ZIP downloaded from area 1 via Zmodem (CPS = 230)\r\n";
  auto reader = std::make_shared<const MemoryPositionalReader>(text);
  PieceWorkers workers(2, PieceCut{1 << 20, 64}, std::chrono::seconds(5), 8);
  workers.Start();
  for (int round = 0; round < 3; ++round) {
    // Long enough for both workers to spin out and sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto job = std::make_shared<PieceJob>();
    job->region.reader = reader;
    job->region.end = text.size();
    workers.Submit(job);
    const std::shared_ptr<const PieceJob> done = workers.Await(job);
    EXPECT_EQ(done.get(), job.get()) << "round " << round << ": no worker took the job";
    EXPECT_EQ(done->summary.prefixLength, text.size()) << "round " << round;
  }
  workers.Close();
}

// A reader whose every read finds no memory, as a worker's buffer or
// summary would under a limit.
class OutOfMemoryReader : public PositionalReader {
 public:
  uint64_t Size() const override { return 1 << 20; }
  HostError ReadAt(uint64_t, char*, size_t, size_t&) const override { throw std::bad_alloc(); }
};

// The worker's failure is the fold's to raise: the job comes back marked,
// where a thread ending on it would end the process.
TEST(ParallelPieceWorkers, MemoryThatRunsOutInAWorkerIsHandedToTheFold) {
  auto reader = std::make_shared<const OutOfMemoryReader>();
  PieceWorkers workers(2, PieceCut{1 << 20, 64}, std::chrono::seconds(30), 8);
  std::vector<std::shared_ptr<PieceJob>> jobs;
  for (int i = 0; i < 4; ++i) {
    auto job = std::make_shared<PieceJob>();
    job->region.reader = reader;
    job->region.start = static_cast<uint64_t>(i) * 1000;
    job->region.end = job->region.start + 1000;
    jobs.push_back(job);
    workers.Submit(job);
  }
  workers.Start();
  // Taken by the workers before the fold looks, so that none is left to it.
  for (const auto& job : jobs) job->done.wait(false);
  for (const auto& job : jobs) {
    const std::shared_ptr<const PieceJob> done = workers.Await(job);
    EXPECT_TRUE(done->outOfMemory);
  }
  workers.Close();
}

}  // namespace
}  // namespace baudstat
