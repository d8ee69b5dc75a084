#include "scan/piece_workers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>

#include "core/scan/log_markers.h"
#include "core/scan/marker_search.h"
#include "core/scan/piece_summariser.h"

namespace baudstat {

namespace {
// A prefix longer than this is read again by the fold rather than kept.
constexpr size_t kKeptPrefix = 16 * 1024;
// How far past its region a piece reads at first for the end of its last
// line, as a share of a chunk (4 KiB of 64); a longer line is read on a
// chunk at a time.
constexpr uint64_t kLastLineReachShare = 16;

// A spinning thread's breath: it lets the core's other thread run.
void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// The first offset in [from, limit) that follows a line end, `limit` when
// none does; false on a read error. The buffer is left holding the file
// from that offset to the end of what was read.
bool NextLineStart(const PositionalReader& reader, uint64_t from, uint64_t limit, size_t chunkSize,
                   ChunkBuffer& buffer, uint64_t& start) {
  for (uint64_t at = from; at < limit;) {
    if (!buffer.Read(reader, at, static_cast<size_t>(std::min<uint64_t>(limit, at + chunkSize) - at))) return false;
    const std::string_view bytes = buffer.Bytes();
    if (bytes.empty()) break;
    if (const size_t lineEnd = LineEndOf(bytes, 0); lineEnd != bytes.size()) {
      const size_t used = lineEnd + 1;
      start = at + used;
      buffer.Drop(used);
      return true;
    }
    at += bytes.size();
  }
  start = limit;
  buffer.Clear();
  return true;
}
}  // namespace

bool ChunkBuffer::Read(const PositionalReader& reader, uint64_t from, size_t length) {
  Clear();
  size_t got = 0;
  return Append(reader, from, length, got);
}

bool ChunkBuffer::Append(const PositionalReader& reader, uint64_t from, size_t length, size_t& got) {
  const size_t kept = end_ - begin_;
  if (kept + length > capacity_) {
    // With room for a line running past a read, and at least twice as
    // large, so that lines a little longer each time do not make it grow
    // again and again, each time leaving the old room behind. Grown
    // without being filled first: the read writes over it.
    const size_t capacity = std::max(kept + length + (kept + length) / 16, 2 * capacity_);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (kept > 0) std::memcpy(grown.get(), storage_.get() + begin_, kept);
    storage_ = std::move(grown);
    capacity_ = capacity;
  } else if (begin_ > 0 && kept > 0) {
    std::memmove(storage_.get(), storage_.get() + begin_, kept);
  }
  begin_ = 0;
  end_ = kept;
  got = 0;
  if (reader.ReadAt(from, storage_.get() + end_, length, got) != 0) return false;
  end_ += got;
  return true;
}

namespace {
// The summary of a piece from a view of its file, fed a chunk at a time
// where the bytes lie; its lines are cut as SummariseJob cuts them. A view
// found damaged afterwards leaves the piece to the read in sequence.
void SummariseView(PieceJob& job, const PieceCut& cut, const FileView& view) {
  const PieceRegion& region = job.region;
  const std::string_view bytes = view.Bytes();
  const size_t regionEnd = static_cast<size_t>(std::min<uint64_t>(region.end, bytes.size()));
  size_t start = 0;
  if (region.start > 0) {
    const size_t from = static_cast<size_t>(std::min<uint64_t>(region.start - 1, regionEnd));
    const size_t lineEnd = LineEndOf(bytes.substr(0, regionEnd), from);
    start = lineEnd < regionEnd ? lineEnd + 1 : regionEnd;
  }
  job.textStart = start;
  if (start >= regionEnd) return;
  const size_t lastEnd = LineEndOf(bytes, regionEnd - 1);
  const size_t end = lastEnd < bytes.size() ? lastEnd + 1 : bytes.size();
  PieceSummariser summariser(region.auditRange, kKeptPrefix);
  for (size_t at = start; at < end && !summariser.EndsText();) {
    // Each chunk ends at a line end, so that the summariser holds no line
    // back: a line longer than a chunk goes whole.
    size_t next = std::min(end, at + cut.chunkSize);
    if (next < end) {
      const size_t lineStart = LineStartOf(bytes, at, next);
      next = lineStart > at ? lineStart : std::min(end, LineEndOf(bytes, next) + 1);
    }
    summariser.Feed(bytes.substr(at, next - at), next == end);
    at = next;
  }
  job.endsText = summariser.EndsText();
  job.summary = summariser.summary();
  job.prefixKept = summariser.PrefixKept();
  if (job.prefixKept) job.prefix = summariser.prefix();
  // What zeros in place of the file's bytes gave is no summary of it.
  job.readFailed = view.Damaged();
}
}  // namespace

void SummariseJob(PieceJob& job, const PieceCut& cut, ChunkBuffer& buffer) {
  const PieceRegion& region = job.region;
  if (region.view != nullptr) {
    SummariseView(job, cut, *region.view);
    return;
  }
  const PositionalReader& reader = *region.reader;
  const uint64_t size = reader.Size();
  const uint64_t regionEnd = std::min(region.end, size);
  // The piece's first line starts at the region's start or after the first
  // line end from the byte before it on.
  uint64_t start = 0;
  buffer.Clear();
  if (region.start > 0 && !NextLineStart(reader, region.start - 1, regionEnd, cut.chunkSize, buffer, start)) {
    job.readFailed = true;
    return;
  }
  job.textStart = start;
  if (start >= regionEnd) return;  // the region lies inside a line of an earlier piece
  // Its last line is the one that holds the region's last byte. What the
  // search for the first line start read is not read again. The buffer
  // holds the file from `at`: first the line still running when whole lines
  // were last fed, then the bytes of the last read. So the summariser is fed
  // whole lines, where they stand; it, and the scan, stop at a Ctrl-Z.
  PieceSummariser summariser(region.auditRange, kKeptPrefix);
  const uint64_t lastLineReach = cut.chunkSize / kLastLineReachShare;
  uint64_t at = start;
  size_t running = 0;  // bytes of the line still running
  size_t clear = 0;    // of those, the ones known to hold no Ctrl-Z
  bool ended = false;  // the file's end has been read
  for (;;) {
    if (buffer.Bytes().size() == running && !ended) {
      // Past the region only as far as its last line is likely to run: the
      // next piece reads what follows.
      const uint64_t from = at + running;
      const uint64_t reach =
          from < regionEnd ? std::min(from + cut.chunkSize, regionEnd + lastLineReach) : from + cut.chunkSize;
      const size_t wanted = static_cast<size_t>(std::min<uint64_t>(size, reach) - from);
      size_t got = 0;
      if (!buffer.Append(reader, from, wanted, got)) {
        job.readFailed = true;
        return;
      }
      ended = got < wanted || from + got >= size;
    }
    std::string_view text = buffer.Bytes();
    bool last = ended;
    if (at + text.size() >= regionEnd) {
      const size_t from = regionEnd - 1 > at ? static_cast<size_t>(regionEnd - 1 - at) : 0;
      if (const size_t lineEnd = LineEndOf(text, from); lineEnd != text.size()) {
        text = text.substr(0, lineEnd + 1);
        last = true;
      }
    }
    const size_t whole = last ? 0 : LineStartOf(text, 0, text.size());
    if (!last && whole == 0) {
      // A Ctrl-Z in a line that runs on past what was read ends the text:
      // looked for here, so that the buffer never grows past one.
      last = std::memchr(text.data() + clear, markers::kEndOfText, text.size() - clear) != nullptr;
      clear = text.size();
    }
    if (last) {
      summariser.Feed(text, true);
      break;
    }
    if (whole > 0) {
      summariser.Feed(text.substr(0, whole), false);
      if (summariser.EndsText()) break;
      buffer.Drop(whole);
      at += whole;
      clear = 0;
    }
    running = text.size() - whole;
    // A line longer than a piece is left to the read in sequence.
    if (running + summariser.Pending() > cut.pieceSize) {
      job.readFailed = true;
      return;
    }
  }
  job.endsText = summariser.EndsText();
  job.summary = summariser.summary();
  job.prefixKept = summariser.PrefixKept();
  if (job.prefixKept) job.prefix = summariser.prefix();
}

std::shared_ptr<const PieceJob> PieceWorkers::Await(const std::shared_ptr<PieceJob>& job) {
  constexpr int kSpins = 4000;
  auto deadline = std::chrono::steady_clock::now() + patience_;
  while (!job->done.load(std::memory_order_acquire)) {
    if (std::chrono::steady_clock::now() >= deadline) return SummariseHere(*job);
    // Only from a queue long enough that the workers are not left waiting
    // while the fold is busy with a piece and hands out no more.
    const bool plenty = queue_.Size() > started_.load(std::memory_order_acquire);
    if (const std::shared_ptr<PieceJob> other = plenty ? TryTake() : nullptr) {
      SummariseJob(*other, cut_, foldBuffer_);
      Finish(*other);
      // Patience runs out only while the fold waits: a worker that was busy
      // on the job all the while the fold was busy too is not held up.
      deadline = std::chrono::steady_clock::now() + patience_;
      continue;
    }
    for (int spin = 0; spin < kSpins; ++spin) {
      if (job->done.load(std::memory_order_acquire)) return job;
      Pause();
    }
  }
  return job;
}

std::shared_ptr<const PieceJob> PieceWorkers::SummariseHere(const PieceJob& held) {
  // The region is not changed once the job is queued, so it may be read
  // while its worker reads it too.
  auto own = std::make_shared<PieceJob>();
  own->region = held.region;
  SummariseJob(*own, cut_, foldBuffer_);
  return own;
}

std::shared_ptr<PieceJob> PieceWorkers::TryTake() {
  std::shared_ptr<PieceJob> job;
  return queue_.Pop(job) ? job : nullptr;
}

void PieceWorkers::Finish(PieceJob& job) {
  job.done.store(true, std::memory_order_release);
  job.done.notify_all();
}

PieceWorkers::PieceWorkers(unsigned threads, const PieceCut& cut, Patience patience, size_t room)
    : cut_(cut), patience_(patience), threadsWanted_(threads), queue_(room) {}

// The workers are started by a thread of their own, so that the fold can
// go on meanwhile; each starts work as soon as it is up.
void PieceWorkers::Start() {
  if (starter_.joinable()) return;
  // A thread the host does not give means fewer workers, down to none:
  // the jobs are then summarised by the thread that awaits them.
  try {
    starter_ = std::jthread([this](const std::stop_token& stop) {
      for (unsigned i = 0; i < threadsWanted_ && !stop.stop_requested(); ++i) {
        try {
          threads_.emplace_back([this](const std::stop_token& working) { Work(working); });
        } catch (const std::system_error&) {
          return;  // the host gives no more threads: those there are do the work
        } catch (const std::bad_alloc&) {
          return;
        }
        started_.fetch_add(1, std::memory_order_release);
      }
    });
  } catch (const std::system_error&) {
  }
}

PieceWorkers::~PieceWorkers() {
  if (starter_.joinable()) {
    starter_.request_stop();
    starter_.join();
  }
  for (auto& thread : threads_) thread.request_stop();
  Signal(true);
}

void PieceWorkers::Submit(std::shared_ptr<PieceJob> job) {
  if (!queue_.Push(job)) {
    // No room: the caller keeps more jobs waiting than it said it would.
    SummariseJob(*job, cut_, foldBuffer_);
    Finish(*job);
    return;
  }
  // Either this thread sees a worker going to sleep, or that worker sees
  // the job: the fences order each one's store before its load.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // A worker that is busy takes the job when it is done; waking one costs
  // the fold a system call, so only a sleeping one is woken.
  if (sleepers_.load(std::memory_order_relaxed) > 0) Signal(false);
}

void PieceWorkers::Signal(bool all) {
  signal_.fetch_add(1, std::memory_order_release);
  if (all) {
    signal_.notify_all();
  } else {
    signal_.notify_one();
  }
}

// The next job: taken at once when one waits, else after a short spin, as
// the fold hands out the next piece soon after it takes one; only then does
// the worker sleep, and cost the fold a system call to wake it. Null when
// the workers are closed and nothing waits, or when stopped: the run is
// then ending, and what is queued is left.
std::shared_ptr<PieceJob> PieceWorkers::Take(const std::stop_token& stop) {
  constexpr int kSpins = 20000;
  for (int spin = 0; spin < kSpins && !stop.stop_requested(); ++spin) {
    if (std::shared_ptr<PieceJob> job = TryTake()) return job;
    if (closed_.load(std::memory_order_acquire)) return TryTake();
    Pause();
  }
  while (!stop.stop_requested()) {
    const uint32_t seen = signal_.load(std::memory_order_acquire);
    sleepers_.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    std::shared_ptr<PieceJob> job = TryTake();
    const bool closed = closed_.load(std::memory_order_acquire);
    if (job == nullptr && !closed && !stop.stop_requested()) signal_.wait(seen, std::memory_order_acquire);
    sleepers_.fetch_sub(1, std::memory_order_relaxed);
    if (job != nullptr) return job;
    if (closed) return TryTake();
  }
  return nullptr;
}

void PieceWorkers::Close() {
  closed_.store(true, std::memory_order_release);
  Signal(true);
}

void PieceWorkers::Work(const std::stop_token& stop) {
  ChunkBuffer buffer;
  while (const std::shared_ptr<PieceJob> job = Take(stop)) {
    try {
      SummariseJob(*job, cut_, buffer);
    } catch (const std::bad_alloc&) {
      // Carried to the fold, which fails the run there; the thread must not
      // end the process.
      job->outOfMemory = true;
    }
    Finish(*job);
  }
}

}  // namespace baudstat
