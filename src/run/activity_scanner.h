#pragma once
// Reading one node's activity log into the run's tallies.
#include <cstdint>
#include <string>

#include "core/transfer_tallies.h"
#include "files/file_services.h"
#include "files/text_files.h"
#include "run/scan_progress.h"

namespace baudstat {

struct LogToScan {
  int32_t node = 0;
  std::string fileName;  // "ACTIVITY.7"
};

// Reads the log if it exists; the call state runs on into the next log.
void ScanActivityLog(const LogToScan& log, FileServices& services, TextFiles& files, TransferTallies& tallies,
                     CallState& call, ScanProgress& progress);

}  // namespace baudstat
