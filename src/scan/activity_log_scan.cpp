#include "scan/activity_log_scan.h"

#include <memory>
#include <string_view>

#include "core/scan/protocol_index.h"
#include "core/runtime_failure.h"
#include "files/log_line_reader.h"

namespace baudstat {

bool LogExists(FileServices& services, const std::string& fileName) {
  return services.FileCount(fileName) >= 1;
}

namespace {
void ReadLines(LogLineReader& reader, const ScanRules& logRules, ScanProgress& progress) {
  // Only the scan changes the tallies while the log is read: one index of
  // their protocol names serves every block.
  ProtocolIndex protocols(logRules.tallies());
  const ScanRules rules = logRules.KeepingIndex(protocols);
  const int32_t& count = rules.tallies().DownloadsShown;
  int32_t shown = count;
  std::string_view lines;
  try {
    for (bool ended = false; !ended && reader.NextLines(lines);) {
      ended = rules.Read(lines) < lines.size();
      // The live count is told once a run of lines is read, not after each
      // download: the display only looks at the screen between runs, and it
      // sees the same count there. A run without downloads still gives the
      // display its chance, so that a change it held back shows without
      // waiting for the next download.
      if (count == shown) {
        progress.Idle();
        continue;
      }
      shown = count;
      progress.Counted(count);
    }
  } catch (const RuntimeFailure&) {
    // A failure ends the run with the count of the downloads before it shown.
    if (count != shown) progress.Counted(count);
    throw;
  }
}

// True when the log was read from a view of its file; false when it is to
// be read from the file, the tallies being as they were before it.
bool ReadInPlace(TextFiles& files, int fileNumber, const ScanRules& rules, ScanProgress& progress,
                 const InPlaceReading* inPlace) {
  if (inPlace == nullptr) return false;
  const std::shared_ptr<const FileView> view = files.ViewOf(fileNumber, inPlace->minimumSize);
  if (view == nullptr) return false;
  if (ReadLogView(*view, rules, progress)) return true;
  inPlace->restart();
  return false;
}
}  // namespace

void ReadLogText(TextFiles& files, int fileNumber, const ScanRules& rules, ScanProgress& progress) {
  // The scan looks for the Ctrl-Z that ends the text as it reads.
  LogLineReader reader(files, fileNumber, kLogBlockSize, CtrlZ::kCallerEnds);
  ReadLines(reader, rules, progress);
}

bool ReadLogView(const FileView& view, const ScanRules& rules, ScanProgress& progress) {
  LogLineReader reader(view, kLogBlockSize, CtrlZ::kCallerEnds);
  try {
    ReadLines(reader, rules, progress);
  } catch (const RuntimeFailure&) {
    // A failure met in zeros is none of the log's.
    if (!view.Damaged()) throw;
  }
  return !view.Damaged();
}

bool ScanActivityLog(const LogToScan& log, FileServices& services, TextFiles& files, const ScanRules& rules,
                     ScanProgress& progress, const InPlaceReading* inPlace) {
  TransferTallies& tallies = rules.tallies();
  progress.Looking(log.node);
  if (!LogExists(services, log.fileName)) return false;
  progress.Found(log.node);

  const int fileNumber = files.OpenInput(log.fileName);
  progress.Reading(log.node);
  if (!ReadInPlace(files, fileNumber, rules, progress, inPlace)) ReadLogText(files, fileNumber, rules, progress);
  tallies.LogsRead = ToInt16(tallies.LogsRead + 1);
  files.Close(fileNumber);
  progress.Read(log.node, tallies.DownloadsShown);
  return true;
}

}  // namespace baudstat
