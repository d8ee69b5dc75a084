#pragma once
// Reading one node's activity log into the run's tallies, in sequence.
#include <cstdint>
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

// How a log's text was read: whole, or to be read again from the file's
// start once the node is taken back to where it began.
enum class TextRead { kWhole, kAgain };

// What differs in the work on one log between the scan in sequence and the
// fold of pieces read ahead: how it is looked for and opened, how its text
// is read, and how the node is taken back to where it began.
class LogWork {
 public:
  virtual ~LogWork() = default;
  virtual bool Exists(const LogToScan& log) = 0;
  // Its file number.
  virtual int Open(const LogToScan& log) = 0;
  virtual TextRead ReadText(int fileNumber, const ScanRules& rules) = 0;
  // Back to where the node began, on the screen too.
  virtual void Restart(int32_t node) = 0;
};

// The one routine for the work on one log: told to the run as it goes,
// read if it exists (again from its start in sequence when the work says
// so), counted and closed; the call state runs on into the next log. True
// when it was read.
bool ScanLog(const LogToScan& log, LogWork& work, TextFiles& files, const ScanRules& rules, ScanProgress& progress);

// Logs of at least this many bytes are read where the host holds them,
// without being copied; `restart` takes the node back to where it began,
// for a view found damaged, whose log is then read from its file.
class NodeRecorder;
struct InPlaceReading {
  uint64_t minimumSize = 0;
  NodeRecorder* restart = nullptr;
};

// The log read in sequence.
bool ScanActivityLog(const LogToScan& log, FileServices& services, TextFiles& files, const ScanRules& rules,
                     ScanProgress& progress, const InPlaceReading* inPlace = nullptr);

}  // namespace baudstat
