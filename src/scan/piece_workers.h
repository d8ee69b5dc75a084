#pragma once
// Threads that summarise pieces of logs while the run folds them in order.
// Each piece's summary is made in memory of its own and handed over whole.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

#include "core/scan/piece_summary.h"
#include "files/file_system.h"
#include "scan/job_ring.h"

namespace baudstat {

// One piece: the lines that start in [start, end) of a file, the line
// running across start belonging to the piece before.
struct PieceRegion {
  std::shared_ptr<const PositionalReader> reader;
  uint64_t start = 0;
  uint64_t end = 0;
  const DateRange* auditRange = nullptr;  // read with the audit when given
  std::shared_ptr<const FileView> view;   // the file's bytes where they lie, read instead when given
};

struct PieceJob {
  PieceRegion region;  // what is to be read; not changed once submitted

  // The outcome, valid once `done` is true.
  uint64_t textStart = 0;   // where the piece's first line starts in the file
  bool readFailed = false;  // a host error, or a line too long to take whole
  bool outOfMemory = false;  // the worker's memory ran out: the run fails as it would on one thread
  bool endsText = false;    // a Ctrl-Z ends the log's text in this piece
  std::string prefix;       // the summary's prefix, when short enough to keep
  bool prefixKept = false;
  PieceSummary summary;
  std::atomic<bool> done = false;
};

// How logs are cut: pieces of `pieceSize` bytes, each read and summarised
// `chunkSize` bytes at a time, so that what the rules read is still in the
// core's cache from the copy. A line longer than a piece makes its piece
// fail, to be read in sequence.
struct PieceCut {
  size_t pieceSize = 0;
  size_t chunkSize = 0;
};

// How long the folding thread waits for a piece that a worker has.
using Patience = std::chrono::microseconds;

// A worker's buffer for the chunks it reads: made once, as large as a chunk
// and the line that runs on past one, and never cleared byte by byte,
// holding what the reads gave less what was passed over.
class ChunkBuffer {
 public:
  // Reads up to `length` bytes from `from`; false on a read error.
  bool Read(const PositionalReader& reader, uint64_t from, size_t length);
  // Reads up to `length` bytes from `from` behind the bytes it holds, which
  // move to its start; `got` is how many came.
  bool Append(const PositionalReader& reader, uint64_t from, size_t length, size_t& got);
  std::string_view Bytes() const { return {storage_.get() + begin_, end_ - begin_}; }
  void Drop(size_t count) { begin_ += count; }
  void Clear() { begin_ = end_ = 0; }

 private:
  std::unique_ptr<char[]> storage_;
  size_t capacity_ = 0;
  size_t begin_ = 0;
  size_t end_ = 0;
};

class PieceWorkers {
 public:
  // `room`: the jobs that may wait at once; a job submitted beyond it is
  // summarised by the thread that submits it. The threads are started by
  // Start, so that jobs can be queued for them first.
  PieceWorkers(unsigned threads, const PieceCut& cut, Patience patience, size_t room);
  ~PieceWorkers();
  PieceWorkers(const PieceWorkers&) = delete;
  PieceWorkers& operator=(const PieceWorkers&) = delete;

  // Starts the threads; once is enough, and without it the jobs are left to
  // the thread that awaits them.
  void Start();
  void Submit(std::shared_ptr<PieceJob> job);
  // No job follows those submitted: each worker ends once it finds the
  // queue empty, so that the workers are gone by the time the fold ends
  // instead of waiting there to be stopped.
  void Close();
  const PieceCut& Cut() const { return cut_; }
  // The job done: waits for it, summarising other pieces meanwhile, as the
  // thread that folds is one of the scan's threads too. A job still not
  // done after the patience (counted from the last time this thread had
  // other work) is summarised here, into a job of its own, and that one is
  // given: a worker held up (the host taking its core, say) would otherwise
  // hold up the fold, and with it, once the pieces ahead are done, every
  // other worker. The summary is the same either way; the held up worker's
  // is not looked at.
  std::shared_ptr<const PieceJob> Await(const std::shared_ptr<PieceJob>& job);

 private:
  void Work(const std::stop_token& stop);
  std::shared_ptr<PieceJob> Take(const std::stop_token& stop);
  std::shared_ptr<PieceJob> TryTake();
  // Wakes the workers asleep in Take, one or all.
  void Signal(bool all);
  static void Finish(PieceJob& job);

  // Summarises a copy of the job on this thread.
  std::shared_ptr<const PieceJob> SummariseHere(const PieceJob& held);

  PieceCut cut_;
  Patience patience_;
  unsigned threadsWanted_;
  std::atomic<size_t> started_ = 0;  // workers running
  JobRing<std::shared_ptr<PieceJob>> queue_;
  std::atomic<int> sleepers_ = 0;     // workers asleep, or about to be, in Take
  std::atomic<uint32_t> signal_ = 0;  // moved on to wake them
  std::atomic<bool> closed_ = false;
  std::vector<std::jthread> threads_;  // only the starter touches it until it is joined
  ChunkBuffer foldBuffer_;  // the folding thread's, for the pieces it summarises
  std::jthread starter_;
};

// Cuts, reads and summarises one piece into its job; `buffer` is the
// worker's own.
void SummariseJob(PieceJob& job, const PieceCut& cut, ChunkBuffer& buffer);

}  // namespace baudstat
