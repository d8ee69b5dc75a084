#include "scan/parallel_scan.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <string>

#include "core/runtime_failure.h"
#include "scan/node_recorder.h"
#include "scan/piece_workers.h"

namespace baudstat {

namespace {
// Logs open ahead of the fold at the most, well below any limit on open files.
constexpr size_t kMostLogsAhead = 64;
// Threads at the most, whatever was asked: more only wait on each other.
constexpr unsigned kMostJobs = 256;
// Each log open ahead holds two descriptors (its own and its reader's); the
// run's other files take a few more.
constexpr size_t kOpenFilesToReserve = 2 * kMostLogsAhead + 32;
// Pieces handed out and not yet folded, at the most, before the fold has to
// have one more: enough that no worker runs out while the fold is busy.
size_t MostOutstanding(unsigned jobs) { return 16 * size_t{std::min(jobs, kMostJobs)}; }
// Pieces handed out before the workers start: two for each, so that each
// finds one as it comes up, and another after it.
size_t FirstPieces(unsigned jobs) { return 2 * size_t{std::min(jobs, kMostJobs)}; }
// Threads at the most for which logs are viewed rather than read: the copy
// a view saves is shared out among the threads, while its faults and its
// unmapping are not, so past a few threads reading costs less (the
// measurements are in docs/performance.md).
constexpr unsigned kMostJobsViewing = 4;
constexpr uint64_t kNoViews = UINT64_MAX;
// Logs told to the host ahead of the one read on a single thread, so that
// on a cold page cache the disk brings them in while earlier ones are read.
// The one about to be read gains nothing: the host reads ahead in it anyway.
constexpr size_t kLogsHinted = 4;

// The length of each of a log's pieces: as many as its size holds pieces
// of `pieceSize`, to the nearest, shared out equally, so that a log a
// little over a whole number of pieces leaves no small piece at its end,
// whose reading and folding cost as much as a whole one's.
uint64_t PieceLengthOf(uint64_t size, size_t pieceSize) {
  const uint64_t pieces = std::max<uint64_t>(1, (size + pieceSize / 2) / pieceSize);
  return std::max<uint64_t>(1, (size + pieces - 1) / pieces);
}

// A log made ready ahead of the fold: looked for, opened and cut into
// pieces. A failure on the way is kept, to be raised where the scan in
// sequence would meet it.
struct ReadyLog {
  LogToScan log;
  std::exception_ptr lookFailure;
  bool exists = false;
  std::exception_ptr openFailure;
  int fileNumber = 0;
  std::shared_ptr<const PositionalReader> reader;
  std::shared_ptr<const FileView> view;  // for the pieces to be read in, when there is one
  size_t released = 0;                   // the view's bytes before this are released
  std::vector<std::shared_ptr<PieceJob>> pieces;
  uint64_t nextRegion = 0;
  size_t folded = 0;   // pieces the fold is done with
  bool cut = false;    // every piece handed to the workers
  bool again = false;  // to be made ready again when the fold reaches it
};

class ParallelScan {
 public:
  ParallelScan(const std::vector<LogToScan>& logs, const ScanSettings& settings, FileServices& services,
               TextFiles& files, const ScanTarget& target, ScanProgress& progress)
      : logs_(logs),
        target_(target),
        // The folding thread summarises pieces too: it is one of the jobs.
        workers_(std::min(settings.jobs, kMostJobs) - 1, PieceCut{settings.pieceSize, settings.chunkSize},
                 settings.patience, MostOutstanding(settings.jobs) + 1),
        pieceSize_(settings.pieceSize),
        viewFrom_(settings.jobs <= kMostJobsViewing ? settings.viewFrom : kNoViews),
        maxOutstanding_(MostOutstanding(settings.jobs)),
        firstPieces_(FirstPieces(settings.jobs)),
        maxLogsAhead_(std::min<size_t>(8 * std::min(settings.jobs, kMostJobs) + 2, kMostLogsAhead)),
        services_(services),
        files_(files),
        progress_(progress) {}

  void Run() {
    // A first few pieces are handed out before the workers start. While a
    // thread starts another, this one's next steps wait on it for a while
    // (each new thread's stack is mapped into the process), and workers up
    // meanwhile would find nothing to do.
    TopUp(firstPieces_);
    workers_.Start();
    for (size_t index = 0; index < logs_.size(); ++index) {
      TopUp();
      FoldLog(ready_.front());
      ready_.pop_front();
    }
  }

 private:
  // Makes logs ready and hands pieces to the workers, in order, keeping a
  // bounded number of them ahead of the fold.
  void TopUp() { TopUp(maxOutstanding_); }
  void TopUp(size_t most) {
    while (outstanding_ < most) {
      ReadyLog* cutting = nullptr;
      for (ReadyLog& log : ready_) {
        if (!log.cut) {
          cutting = &log;
          break;
        }
      }
      if (cutting != nullptr) {
        SubmitPiece(*cutting);
        continue;
      }
      if (nextLog_ == logs_.size()) {
        CloseWorkersWhenDone();
        return;
      }
      if (ready_.size() >= maxLogsAhead_) return;
      if (!ready_.empty() && ready_.back().again) return;
      ready_.push_back(Prepare(logs_[nextLog_++]));
    }
  }

  // Every log made ready and cut: unless one is to be made ready again,
  // which may hand out pieces, the workers take no more jobs.
  void CloseWorkersWhenDone() {
    if (workersClosed_ || std::any_of(ready_.begin(), ready_.end(), [](const ReadyLog& log) { return log.again; })) {
      return;
    }
    workers_.Close();
    workersClosed_ = true;
  }

  // Too many files open, while looking ahead, is a failure of looking
  // ahead, not of the log: nothing more is made ready, and the log is looked
  // for and opened again once the logs before it are closed.
  ReadyLog Prepare(const LogToScan& log, bool ahead = true) {
    ReadyLog ready;
    ready.log = log;
    ready.cut = true;
    try {
      ready.exists = LogExists(services_, log.fileName);
    } catch (const RuntimeFailure& failed) {
      ready.again = ahead && failed.number == failure::kTooManyFiles;
      if (!ready.again) ready.lookFailure = std::current_exception();
      return ready;
    }
    if (!ready.exists) return ready;
    try {
      ready.fileNumber = files_.OpenInput(log.fileName);
    } catch (const RuntimeFailure& failed) {
      ready.again = ahead && failed.number == failure::kTooManyFiles;
      if (!ready.again) ready.openFailure = std::current_exception();
      return ready;
    }
    // Named to the kernel as it is opened, ahead of the fold, so that a cold
    // page cache is filled while the logs before it are read.
    files_.WillRead(ready.fileNumber);
    ready.reader = files_.PositionalReaderFor(ready.fileNumber);
    // A log much smaller than a piece is read faster here, in sequence,
    // than handed to a worker and waited for.
    if (ready.reader != nullptr && ready.reader->Size() < pieceSize_ / 8) ready.reader = nullptr;
    ready.cut = ready.reader == nullptr || ready.reader->Size() == 0;
    // A log too small to be viewed is not asked for a view, which would
    // look up its size once more.
    if (!ready.cut && ready.reader->Size() >= viewFrom_) ready.view = files_.ViewOf(ready.fileNumber, viewFrom_);
    // The pieces are cut to the reader's size: a view of another (the file
    // grew between the two) is not used.
    if (ready.view != nullptr && ready.view->Bytes().size() != ready.reader->Size()) ready.view = nullptr;
    return ready;
  }

  void SubmitPiece(ReadyLog& log) {
    auto job = std::make_shared<PieceJob>();
    job->region = {log.reader, log.nextRegion, log.nextRegion + PieceLengthOf(log.reader->Size(), pieceSize_),
                   target_.audit == nullptr ? nullptr : &target_.audit->range, log.view};
    log.nextRegion = job->region.end;
    log.cut = log.nextRegion >= log.reader->Size();
    log.pieces.push_back(job);
    ++outstanding_;
    workers_.Submit(std::move(job));
  }

  // The work on a log in the fold: looked for and opened ahead (a failure
  // on the way raised here, where the scan in sequence would meet it), its
  // text from the pieces, read again in sequence when they cannot be folded.
  class FoldWork : public LogWork {
   public:
    FoldWork(ParallelScan& scan, ReadyLog& log, NodeRecorder& recorder) : scan_(scan), log_(log), recorder_(recorder) {}
    bool Exists(const LogToScan&) override {
      if (log_.lookFailure) std::rethrow_exception(log_.lookFailure);
      return log_.exists;
    }
    int Open(const LogToScan&) override {
      if (log_.openFailure) std::rethrow_exception(log_.openFailure);
      return log_.fileNumber;
    }
    TextRead ReadText(int, const ScanRules& rules) override {
      return scan_.FoldPieces(log_, rules) ? TextRead::kWhole : TextRead::kAgain;
    }
    void Restart(int32_t node) override { recorder_.Restart(scan_.progress_, node); }

   private:
    ParallelScan& scan_;
    ReadyLog& log_;
    NodeRecorder& recorder_;
  };

  void FoldLog(ReadyLog& log) {
    if (log.again) log = Prepare(log.log, false);
    NodeRecorder nodeRecorder(target_);
    FoldWork work(*this, log, nodeRecorder);
    if (!ScanLog(log.log, work, files_, nodeRecorder.Rules(), progress_)) return;
    outstanding_ -= log.pieces.size() - log.folded;
    nodeRecorder.Read(log.log);
  }

  // False when a piece cannot be folded exactly; the log is then read in
  // sequence.
  bool FoldPieces(ReadyLog& log, const ScanRules& rules) {
    const TransferTallies& tallies = rules.tallies();
    if (log.reader == nullptr) return false;
    int32_t shown = tallies.DownloadsShown;
    for (size_t index = 0;; ++index) {
      while (index >= log.pieces.size() && !log.cut) TopUpFor(log);
      if (index >= log.pieces.size()) return true;
      const std::shared_ptr<const PieceJob> done = workers_.Await(log.pieces[index]);
      const PieceJob& piece = *done;
      ++log.folded;
      --outstanding_;
      if (piece.outOfMemory) throw RuntimeFailure(failure::kOutOfMemory);
      if (piece.readFailed) return false;
      // No piece to come reads before this one's region: what the view
      // holds before it is done with.
      if (log.view != nullptr) log.released = log.view->Release(log.released, piece.region.start);
      if (!ReadPrefix(log, piece, rules, shown)) return false;
      if (!FoldBody(piece.summary, rules)) return false;
      if (tallies.DownloadsShown != shown) {
        shown = tallies.DownloadsShown;
        progress_.Counted(shown);
      } else {
        progress_.Idle();
      }
      if (piece.endsText) return true;
      TopUp();
    }
  }

  // Hands out the next piece of `log` even when the workers are busy, so
  // that the fold never waits on a piece nobody has.
  void TopUpFor(ReadyLog& log) {
    TopUp();
    if (!log.cut) SubmitPiece(log);
  }

  bool ReadPrefix(const ReadyLog& log, const PieceJob& piece, const ScanRules& rules, int32_t shown) {
    const TransferTallies& tallies = rules.tallies();
    std::string_view prefix = piece.prefix;
    if (!piece.prefixKept) {
      prefixBuffer_.resize(piece.summary.prefixLength);
      size_t got = 0;
      if (log.reader->ReadAt(piece.textStart, prefixBuffer_.data(), prefixBuffer_.size(), got) != 0 ||
          got != prefixBuffer_.size()) {
        return false;
      }
      prefix = prefixBuffer_;
    }
    try {
      rules.Read(prefix);
    } catch (const RuntimeFailure&) {
      // A failure ends the run with the count of the downloads before it shown.
      if (tallies.DownloadsShown != shown) progress_.Counted(tallies.DownloadsShown);
      throw;
    }
    return true;
  }

  const std::vector<LogToScan>& logs_;
  const ScanTarget& target_;
  PieceWorkers workers_;
  size_t pieceSize_;
  uint64_t viewFrom_;
  size_t maxOutstanding_;
  size_t firstPieces_;
  size_t maxLogsAhead_;
  FileServices& services_;
  TextFiles& files_;
  ScanProgress& progress_;
  std::deque<ReadyLog> ready_;
  size_t nextLog_ = 0;
  size_t outstanding_ = 0;  // pieces handed out and not yet folded
  bool workersClosed_ = false;
  std::string prefixBuffer_;
};
}  // namespace

void ScanLogs(const std::vector<LogToScan>& logs, const ScanSettings& settings, FileServices& services,
              TextFiles& files, const ScanTarget& target, ScanProgress& progress) {
  if (settings.jobs <= 1) {
    for (size_t index = 0, hinted = 1; index < logs.size(); ++index) {
      for (; hinted < std::min(logs.size(), index + 1 + kLogsHinted); ++hinted) files.WillRead(logs[hinted].fileName);
      const LogToScan& log = logs[index];
      NodeRecorder nodeRecorder(target);
      const InPlaceReading inPlace{settings.viewFrom, &nodeRecorder};
      if (ScanActivityLog(log, services, files, nodeRecorder.Rules(), progress, &inPlace)) nodeRecorder.Read(log);
    }
    return;
  }
  // Before the workers start.
  files.ReserveOpenFiles(kOpenFilesToReserve);
  ParallelScan(logs, settings, services, files, target, progress).Run();
}

}  // namespace baudstat
