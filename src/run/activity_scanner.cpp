#include "run/activity_scanner.h"

#include <string_view>

#include "core/protocol_index.h"
#include "core/runtime_failure.h"
#include "files/log_line_reader.h"

namespace baudstat {

bool LogExists(FileServices& services, const std::string& fileName) {
  return services.FileCount(fileName) >= 1;
}

void ReadLogText(TextFiles& files, int fileNumber, const ScanRules& logRules, ScanProgress& progress) {
  // The scan looks for the Ctrl-Z that ends the text as it reads.
  LogLineReader reader(files, fileNumber, kLogBlockSize, CtrlZ::kCallerEnds);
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

bool ScanActivityLog(const LogToScan& log, FileServices& services, TextFiles& files, const ScanRules& rules,
                     ScanProgress& progress) {
  TransferTallies& tallies = rules.tallies();
  progress.Looking(log.node);
  if (!LogExists(services, log.fileName)) return false;
  progress.Found(log.node);

  const int fileNumber = files.OpenInput(log.fileName);
  progress.Reading(log.node);
  ReadLogText(files, fileNumber, rules, progress);
  tallies.LogsRead = ToInt16(tallies.LogsRead + 1);
  files.Close(fileNumber);
  progress.Read(log.node, tallies.DownloadsShown);
  return true;
}

}  // namespace baudstat
