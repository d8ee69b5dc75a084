#pragma once
// The scan of the chosen logs, in sequence or on several threads. With
// threads, each log is cut into pieces at line ends that are summarised in
// parallel and folded on this thread in node order and piece order; the
// tallies, the screen and every failure are those of the scan in sequence.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/scan/audit_tallies.h"
#include "core/calendar_date.h"
#include "core/transfer_tallies.h"
#include "files/file_services.h"
#include "files/text_files.h"
#include "scan/activity_log_scan.h"
#include "scan/node_recorder.h"
#include "scan/scan_progress.h"

namespace baudstat {

inline constexpr size_t kPieceSize = size_t{1} << 20;
// How much of a piece a worker reads at a time. A few threads spend their
// time in the calls, and read more at a time; many threads contend for the
// memory the larger reads pass through, and read less (the measurements
// are in docs/performance.md).
inline constexpr size_t kChunkSize = size_t{64} << 10;
inline constexpr size_t kFewJobsChunkSize = size_t{256} << 10;
inline constexpr unsigned kFewJobs = 4;
constexpr size_t ChunkSizeFor(unsigned jobs) { return jobs <= kFewJobs ? kFewJobsChunkSize : kChunkSize; }
// How long the fold waits for a worker's piece before it reads the piece
// itself: about twice what a piece of kPieceSize takes on a busy core.
inline constexpr std::chrono::microseconds kPiecePatience{500};

// Logs of at least this size are scanned where the host holds them instead
// of being read: a large log is then never copied. For the logs of a few
// MiB that most boards keep, a mapping costs as much as the copy it saves.
inline constexpr uint64_t kViewedLogSize = uint64_t{64} << 20;

struct ScanSettings {
  unsigned jobs = 1;  // 1: the plain scan in sequence
  size_t pieceSize = kPieceSize;
  size_t chunkSize = kChunkSize;  // how much of a piece a worker reads at a time
  std::chrono::microseconds patience = kPiecePatience;
  uint64_t viewFrom = kViewedLogSize;
};

void ScanLogs(const std::vector<LogToScan>& logs, const ScanSettings& settings, FileServices& services,
              TextFiles& files, const ScanTarget& target, ScanProgress& progress);

}  // namespace baudstat
