#include "run/parallel_scan.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <string>

#include "core/log_text_scan.h"
#include "core/runtime_failure.h"
#include "run/piece_workers.h"

namespace baudstat {

namespace {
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
  std::vector<std::shared_ptr<PieceJob>> pieces;
  uint64_t nextRegion = 0;
  bool cut = false;  // every piece handed to the workers
};

class ParallelScan {
 public:
  ParallelScan(const std::vector<LogToScan>& logs, const ScanSettings& settings, FileServices& services,
               TextFiles& files, ScanProgress& progress)
      : logs_(logs),
        workers_(settings.jobs, settings.pieceSize),
        pieceSize_(settings.pieceSize),
        maxOutstanding_(4 * settings.jobs),
        maxLogsAhead_(2 * settings.jobs + 2),
        services_(services),
        files_(files),
        progress_(progress) {}

  void Run(TransferTallies& tallies, CallState& call) {
    for (size_t index = 0; index < logs_.size(); ++index) {
      TopUp();
      FoldLog(ready_.front(), tallies, call);
      ready_.pop_front();
    }
  }

 private:
  // Makes logs ready and hands pieces to the workers, in order, keeping a
  // bounded number of them ahead of the fold.
  void TopUp() {
    while (outstanding_ < maxOutstanding_) {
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
      if (nextLog_ == logs_.size() || ready_.size() >= maxLogsAhead_) return;
      ready_.push_back(Prepare(logs_[nextLog_++]));
    }
  }

  ReadyLog Prepare(const LogToScan& log) {
    ReadyLog ready;
    ready.log = log;
    ready.cut = true;
    try {
      ready.exists = LogExists(services_, log.fileName);
    } catch (const RuntimeFailure&) {
      ready.lookFailure = std::current_exception();
      return ready;
    }
    if (!ready.exists) return ready;
    try {
      ready.fileNumber = files_.OpenInput(log.fileName);
    } catch (const RuntimeFailure&) {
      ready.openFailure = std::current_exception();
      return ready;
    }
    ready.reader = files_.PositionalReaderFor(ready.fileNumber);
    ready.cut = ready.reader == nullptr || ready.reader->Size() == 0;
    return ready;
  }

  void SubmitPiece(ReadyLog& log) {
    auto job = std::make_shared<PieceJob>();
    job->reader = log.reader;
    job->regionStart = log.nextRegion;
    job->regionEnd = log.nextRegion + pieceSize_;
    log.nextRegion = job->regionEnd;
    log.cut = log.nextRegion >= log.reader->Size();
    log.pieces.push_back(job);
    ++outstanding_;
    workers_.Submit(std::move(job));
  }

  void FoldLog(ReadyLog& log, TransferTallies& tallies, CallState& call) {
    const int32_t node = log.log.node;
    progress_.Looking(node);
    if (log.lookFailure) std::rethrow_exception(log.lookFailure);
    if (!log.exists) return;
    progress_.Found(node);
    if (log.openFailure) std::rethrow_exception(log.openFailure);
    progress_.Reading(node);
    const TransferTallies before = tallies;
    const CallState callBefore = call;
    if (!FoldPieces(log, tallies, call)) {
      // Read in sequence from the start, from the state the log began with.
      tallies = before;
      call = callBefore;
      ReadLogText(files_, log.fileNumber, tallies, call, progress_);
    }
    outstanding_ -= log.pieces.size() - folded_;
    folded_ = 0;
    tallies.LogsRead = ToInt16(tallies.LogsRead + 1);
    files_.Close(log.fileNumber);
    progress_.Read(node, tallies.DownloadsShown);
  }

  // False when a piece cannot be folded exactly; the log is then read in
  // sequence.
  bool FoldPieces(ReadyLog& log, TransferTallies& tallies, CallState& call) {
    if (log.reader == nullptr) return false;
    int32_t shown = tallies.DownloadsShown;
    for (size_t index = 0;; ++index) {
      while (index >= log.pieces.size() && !log.cut) TopUpFor(log);
      if (index >= log.pieces.size()) return true;
      const PieceJob& piece = *log.pieces[index];
      PieceWorkers::Wait(piece);
      ++folded_;
      --outstanding_;
      if (piece.readFailed) return false;
      if (!ReadPrefix(log, piece, tallies, call, shown)) return false;
      if (!FoldBody(piece.summary, tallies, call)) return false;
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

  bool ReadPrefix(const ReadyLog& log, const PieceJob& piece, TransferTallies& tallies, CallState& call,
                  int32_t shown) {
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
      ReadLogLines(prefix, tallies, call);
    } catch (const RuntimeFailure&) {
      // A failure ends the run with the count of the downloads before it shown.
      if (tallies.DownloadsShown != shown) progress_.Counted(tallies.DownloadsShown);
      throw;
    }
    return true;
  }

  const std::vector<LogToScan>& logs_;
  PieceWorkers workers_;
  size_t pieceSize_;
  size_t maxOutstanding_;
  size_t maxLogsAhead_;
  FileServices& services_;
  TextFiles& files_;
  ScanProgress& progress_;
  std::deque<ReadyLog> ready_;
  size_t nextLog_ = 0;
  size_t outstanding_ = 0;  // pieces handed out and not yet folded
  size_t folded_ = 0;       // pieces of the log being folded that are done with
  std::string prefixBuffer_;
};
}  // namespace

void ScanLogs(const std::vector<LogToScan>& logs, const ScanSettings& settings, FileServices& services,
              TextFiles& files, TransferTallies& tallies, CallState& call, ScanProgress& progress) {
  if (settings.jobs <= 1) {
    for (const LogToScan& log : logs) ScanActivityLog(log, services, files, tallies, call, progress);
    return;
  }
  ParallelScan(logs, settings, services, files, progress).Run(tallies, call);
}

}  // namespace baudstat
