#include "run/piece_workers.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace baudstat {

namespace {
constexpr char kCtrlZ = 0x1A;
// A prefix longer than this is read again by the fold rather than kept.
constexpr size_t kKeptPrefix = 16 * 1024;
// What is read past a region's end at a time to find the end of its last line.
constexpr size_t kReadOn = 64 * 1024;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Reads [from, to) of the file onto the end of `buffer`.
bool ReadRange(const PositionalReader& reader, uint64_t from, uint64_t to, std::vector<char>& buffer) {
  const size_t old = buffer.size();
  buffer.resize(old + static_cast<size_t>(to - from));
  size_t got = 0;
  if (reader.ReadAt(from, buffer.data() + old, static_cast<size_t>(to - from), got) != 0) return false;
  buffer.resize(old + got);
  return true;
}

// The first offset at or after `from` (an offset into `buffer`, which holds
// the file from `base`) that follows a line end, reading on as needed up to
// `limit` bytes past `from`; the file's size when no line end comes.
bool LineStartAfter(const PositionalReader& reader, uint64_t base, uint64_t from, uint64_t limit,
                    std::vector<char>& buffer, uint64_t& start) {
  const uint64_t size = reader.Size();
  uint64_t at = from;
  for (;;) {
    const uint64_t have = base + buffer.size();
    for (; at < have; ++at) {
      if (IsLineEnd(buffer[static_cast<size_t>(at - base)])) {
        start = at + 1;
        return true;
      }
    }
    if (have >= size) {
      start = size;
      return true;
    }
    if (have - from >= limit) return false;
    const uint64_t more = std::min<uint64_t>(size, have + kReadOn);
    if (!ReadRange(reader, have, more, buffer)) return false;
    if (base + buffer.size() == have) {
      start = have;
      return true;
    }
  }
}
}  // namespace

void SummariseJob(PieceJob& job, size_t pieceSize, std::vector<char>& buffer) {
  const PositionalReader& reader = *job.reader;
  const uint64_t size = reader.Size();
  const uint64_t regionEnd = std::min(job.regionEnd, size);
  // From the byte before the region, which tells whether a line starts at it.
  const uint64_t base = job.regionStart == 0 ? 0 : job.regionStart - 1;
  buffer.clear();
  // Room for the region and the usual end of its last line, so that the
  // buffer is not moved while it is read.
  buffer.reserve(pieceSize + 2 * kReadOn);
  if (!ReadRange(reader, base, regionEnd, buffer)) {
    job.readFailed = true;
    return;
  }
  uint64_t start = 0;
  if (job.regionStart > 0) {
    const auto lineEnd = std::find_if(buffer.begin(), buffer.end(), IsLineEnd);
    // No line starts in the region: it lies inside a line of an earlier piece.
    if (lineEnd == buffer.end()) return;
    start = base + static_cast<uint64_t>(lineEnd - buffer.begin()) + 1;
  }
  job.textStart = start;
  if (start >= regionEnd) return;
  uint64_t end = size;
  if (regionEnd < size && !LineStartAfter(reader, base, regionEnd - 1, pieceSize, buffer, end)) {
    job.readFailed = true;
    return;
  }
  std::string_view text(buffer.data() + (start - base), static_cast<size_t>(end - start));
  if (const void* ctrlZ = std::memchr(text.data(), kCtrlZ, text.size())) {
    text = text.substr(0, static_cast<size_t>(static_cast<const char*>(ctrlZ) - text.data()));
    job.endsText = true;
  }
  job.summary = SummarisePiece(text, job.auditRange);
  job.prefixKept = job.summary.prefixLength <= kKeptPrefix;
  if (job.prefixKept) job.prefix.assign(text.substr(0, job.summary.prefixLength));
}

void PieceWorkers::Wait(const PieceJob& job) {
  constexpr int kSpins = 4000;
  for (int spin = 0; spin < kSpins; ++spin) {
    if (job.done.load(std::memory_order_acquire)) return;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  job.done.wait(false);
}

PieceWorkers::PieceWorkers(unsigned threads, size_t pieceSize) : pieceSize_(pieceSize) {
  for (unsigned i = 0; i < threads; ++i) {
    threads_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
  }
}

PieceWorkers::~PieceWorkers() {
  for (auto& thread : threads_) thread.request_stop();
  ready_.notify_all();
}

void PieceWorkers::Submit(std::shared_ptr<PieceJob> job) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    wake = idle_ > 0;
  }
  // A worker that is busy takes the job when it is done; waking one costs
  // the fold a system call, so only an idle one is woken.
  if (wake) ready_.notify_one();
}

void PieceWorkers::Work(const std::stop_token& stop) {
  std::vector<char> buffer;
  for (;;) {
    std::shared_ptr<PieceJob> job;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      const bool given = ready_.wait(lock, stop, [this] { return !queue_.empty(); });
      --idle_;
      if (!given) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    SummariseJob(*job, pieceSize_, buffer);
    job->done = true;
    job->done.notify_all();
  }
}

}  // namespace baudstat
