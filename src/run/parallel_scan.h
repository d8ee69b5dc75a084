#pragma once
// The scan of the chosen logs, in sequence or on several threads. With
// threads, each log is cut into pieces at line ends that are summarised in
// parallel and folded on this thread in node order and piece order; the
// tallies, the screen and every failure are those of the scan in sequence.
#include <cstddef>
#include <vector>

#include "core/transfer_tallies.h"
#include "files/file_services.h"
#include "files/text_files.h"
#include "run/activity_scanner.h"
#include "run/scan_progress.h"

namespace baudstat {

inline constexpr size_t kPieceSize = size_t{1} << 20;

struct ScanSettings {
  unsigned jobs = 1;  // 1: the plain scan in sequence
  size_t pieceSize = kPieceSize;
};

void ScanLogs(const std::vector<LogToScan>& logs, const ScanSettings& settings, FileServices& services,
              TextFiles& files, TransferTallies& tallies, CallState& call, ScanProgress& progress);

}  // namespace baudstat
