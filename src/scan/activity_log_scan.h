#pragma once
// Reading one node's activity log into the run's tallies, in sequence.
#include <cstdint>
#include <functional>
#include <string>

#include "core/scan/whole_lines.h"
#include "files/file_services.h"
#include "files/text_files.h"
#include "scan/scan_progress.h"

namespace baudstat {

struct LogToScan {
  int32_t node = 0;
  std::string fileName;  // "ACTIVITY.7"
};

// Whether the log is there to be read.
bool LogExists(FileServices& services, const std::string& fileName);

// Reads an open log from where its file stands to the end of its text.
void ReadLogText(TextFiles& files, int fileNumber, const ScanRules& rules, ScanProgress& progress);
// Reads a log's text from a view of its file; false when the view turned
// out damaged, and what was read is not the log.
bool ReadLogView(const FileView& view, const ScanRules& rules, ScanProgress& progress);

// Which logs are read where the host holds them, without being copied:
// those of at least `minimumSize` bytes. `restart` takes the tallies, the
// call state and the screen back to where the log began, for a view found
// damaged; the log is then read from its file.
struct InPlaceReading {
  uint64_t minimumSize = 0;
  std::function<void()> restart;
};

// Reads the log if it exists; the call state runs on into the next log.
// True when it was read.
bool ScanActivityLog(const LogToScan& log, FileServices& services, TextFiles& files, const ScanRules& rules,
                     ScanProgress& progress, const InPlaceReading* inPlace = nullptr);

}  // namespace baudstat
