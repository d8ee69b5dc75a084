#pragma once
// Reading one node's activity log into the run's tallies, in sequence.
#include <cstdint>
#include <string>

#include "core/scan_rules.h"
#include "files/file_services.h"
#include "files/text_files.h"
#include "run/scan_progress.h"

namespace baudstat {

struct LogToScan {
  int32_t node = 0;
  std::string fileName;  // "ACTIVITY.7"
};

// Whether the log is there to be read.
bool LogExists(FileServices& services, const std::string& fileName);

// Reads an open log from where its file stands to the end of its text.
void ReadLogText(TextFiles& files, int fileNumber, const ScanRules& rules, ScanProgress& progress);

// Reads the log if it exists; the call state runs on into the next log.
// True when it was read.
bool ScanActivityLog(const LogToScan& log, FileServices& services, TextFiles& files, const ScanRules& rules,
                     ScanProgress& progress);

}  // namespace baudstat
