#include "scan/activity_log_scan.h"

#include <memory>
#include <string_view>

#include "core/scan/protocol_index.h"
#include "core/runtime_failure.h"
#include "files/log_line_reader.h"
#include "scan/node_recorder.h"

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

// The work on a log in sequence: looked for and opened when its turn comes,
// read from a view of its file where there is one, else from the file.
class SequentialWork : public LogWork {
 public:
  SequentialWork(FileServices& services, TextFiles& files, ScanProgress& progress, const InPlaceReading* inPlace)
      : services_(services), files_(files), progress_(progress), inPlace_(inPlace) {}

  bool Exists(const LogToScan& log) override { return LogExists(services_, log.fileName); }
  int Open(const LogToScan& log) override { return files_.OpenInput(log.fileName); }
  TextRead ReadText(int fileNumber, const ScanRules& rules) override {
    const std::shared_ptr<const FileView> view =
        inPlace_ == nullptr ? nullptr : files_.ViewOf(fileNumber, inPlace_->minimumSize);
    if (view == nullptr) {
      ReadLogText(files_, fileNumber, rules, progress_);
      return TextRead::kWhole;
    }
    return ReadLogView(*view, rules, progress_) ? TextRead::kWhole : TextRead::kAgain;
  }
  void Restart(int32_t node) override { inPlace_->restart->Restart(progress_, node); }

 private:
  FileServices& services_;
  TextFiles& files_;
  ScanProgress& progress_;
  const InPlaceReading* inPlace_;
};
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

bool ScanLog(const LogToScan& log, LogWork& work, TextFiles& files, const ScanRules& rules, ScanProgress& progress) {
  TransferTallies& tallies = rules.tallies();
  progress.Looking(log.node);
  if (!work.Exists(log)) return false;
  progress.Found(log.node);
  const int fileNumber = work.Open(log);
  progress.Reading(log.node);
  if (work.ReadText(fileNumber, rules) == TextRead::kAgain) {
    work.Restart(log.node);
    ReadLogText(files, fileNumber, rules, progress);
  }
  tallies.LogsRead = ToInt16(tallies.LogsRead + 1);
  files.Close(fileNumber);
  progress.Read(log.node, tallies.DownloadsShown);
  return true;
}

bool ScanActivityLog(const LogToScan& log, FileServices& services, TextFiles& files, const ScanRules& rules,
                     ScanProgress& progress, const InPlaceReading* inPlace) {
  SequentialWork work(services, files, progress, inPlace);
  return ScanLog(log, work, files, rules, progress);
}

}  // namespace baudstat
