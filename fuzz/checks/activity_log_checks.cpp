#include "checks/activity_log_checks.h"

#include <algorithm>

#include "checks/board_run.h"
#include "core/runtime_failure.h"
#include "core/scan/log_line_rules.h"
#include "core/scan/vector_scan.h"
#include "files/log_line_reader.h"
#include "files/text_files.h"

namespace baudstat::fuzz {

std::vector<std::string_view> ReferenceLines(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string CompareTallies(const TransferTallies& got, const TransferTallies& want) {
  for (int slot = 0; slot < kProtocolSlots; ++slot) {
    if (got.ProtocolNames[slot] != want.ProtocolNames[slot]) return "protocol slot " + std::to_string(slot) + " differs";
    for (int speed = 0; speed < kSpeedCount; ++speed) {
      if (got.DownloadCount[slot][speed] != want.DownloadCount[slot][speed]) return "a download count differs";
      if (got.CpsTotal[slot][speed] != want.CpsTotal[slot][speed]) return "a CPS total differs";
    }
  }
  if (got.FirstDate != want.FirstDate || got.LastDate != want.LastDate) return "the date range differs";
  if (got.DownloadsShown != want.DownloadsShown) return "the live count differs";
  if (got.LogsRead != want.LogsRead) return "the number of logs read differs";
  if (got.negativeCpsCounted != want.negativeCpsCounted) return "the note of a negative CPS value differs";
  return {};
}

namespace {

struct ReferenceScan {
  TransferTallies tallies;
  CallState call;
  int failure = 0;  // the run-time failure that ended the scan, if any
};

ReferenceScan ScanLines(const std::vector<std::string_view>& lines) {
  ReferenceScan scan;
  try {
    for (const std::string_view line : lines) ReadLogLine(line, scan.tallies, scan.call);
    ++scan.tallies.LogsRead;
  } catch (const RuntimeFailure& failure) {
    scan.failure = failure.number;
  }
  return scan;
}

// The lines the reader gives with a small block, so that the input's lines
// cross block ends, compared with the plain cut.
std::string CheckLineReader(const std::string& bytes, const std::vector<std::string_view>& want) {
  const size_t blockSize = 1 + bytes.size() % 7;
  MemoryFileSystem files;
  files.AddFile("/LOG", bytes);
  TextFiles textFiles(files);
  const int number = textFiles.OpenInput("/LOG");
  LogLineReader reader(textFiles, number, blockSize);
  std::string_view line;
  size_t index = 0;
  while (reader.Next(line)) {
    if (index >= want.size()) return "the line reader gave more lines than the text holds";
    if (line != want[index]) return "line " + std::to_string(index + 1) + " differs with block size " +
                                   std::to_string(blockSize);
    ++index;
  }
  textFiles.Close(number);
  if (index != want.size()) return "the line reader gave fewer lines than the text holds";
  return {};
}

// The scan of runs of lines against the rules line by line, at every vector
// width the CPU runs, with a line of filler behind the input: the scan
// leaves the last bytes of a run to the rules, so without it a short input
// would hardly reach its fast path.
// The scan ends the text at a Ctrl-Z, as the rules are given it cut there.
std::string CheckFastScanWith(ScanWidth width, const std::string& text, const ReferenceScan& reference) {
  ReferenceScan fast;
  size_t read = 0;
  try {
    read = ReadLogLinesWith(width, text, fast.tallies, fast.call);
    ++fast.tallies.LogsRead;
  } catch (const RuntimeFailure& failure) {
    fast.failure = failure.number;
  }
  const std::string scan = "the " + std::to_string(ScanWidthBytes(width)) + "-byte scan";
  if (fast.failure == 0 && read != std::min(text.find('\x1a'), text.size())) {
    return scan + " did not end where the text's first Ctrl-Z stands";
  }
  if (fast.failure != reference.failure) return scan + " ended with another failure than the rules";
  if (fast.call.CallOpen != reference.call.CallOpen || fast.call.SpeedIndex != reference.call.SpeedIndex) {
    return scan + " left another call state than the rules";
  }
  if (std::string problem = CompareTallies(fast.tallies, reference.tallies); !problem.empty()) {
    return scan + " and the rules: " + problem;
  }
  return {};
}

std::string CheckFastScan(const std::string& bytes) {
  const std::string text = bytes + "\r\n" + std::string(400, 'x');
  const ReferenceScan reference = ScanLines(ReferenceLines(std::string_view(text).substr(0, text.find('\x1a'))));
  for (const ScanWidth width : {ScanWidth::k16, ScanWidth::k32, ScanWidth::k64}) {
    if (!CpuRuns(width)) continue;
    if (std::string problem = CheckFastScanWith(width, text, reference); !problem.empty()) return problem;
  }
  return {};
}

// Everything a finished run leaves that the scan on threads must leave the
// same: the status and failure, the tallies, the report's bytes, the
// diagnostic, and the whole screen (each cell's character and attribute,
// and the cursor).
struct RunOutcome {
  int status = -1;
  int errorNumber = 0;
  TransferTallies tallies;
  std::string report;
  std::string diagnostic;
  std::string screen;
};

RunOutcome OutcomeOf(const BoardRun& run) {
  RunOutcome outcome;
  outcome.status = run.status;
  outcome.errorNumber = run.program->console.failure.handled.number;
  outcome.tallies = run.program->record.tallies;
  const std::string reportPath = "/bbs/" + run.program->record.reportName;
  if (!run.program->record.reportName.empty() && run.mp.files.Exists(reportPath)) {
    outcome.report = run.mp.files.Contents(reportPath);
  }
  outcome.diagnostic = run.program->console.failure.diagnostic;
  const TextScreen& screen = run.mp.screen;
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen.Columns(); ++column) {
      outcome.screen += static_cast<char>(screen.At(row, column).character);
      outcome.screen += static_cast<char>(screen.At(row, column).attribute);
    }
  }
  outcome.screen += "cursor " + std::to_string(screen.CursorRow()) + "," + std::to_string(screen.CursorColumn());
  return outcome;
}

std::string CompareOutcomes(const RunOutcome& got, const RunOutcome& want) {
  if (got.status != want.status) {
    return "status " + std::to_string(got.status) + " where the scan in sequence gave " + std::to_string(want.status);
  }
  if (got.errorNumber != want.errorNumber) return "the failure's number differs";
  if (std::string problem = CompareTallies(got.tallies, want.tallies); !problem.empty()) return problem;
  if (got.report != want.report) return "the report differs";
  if (got.diagnostic != want.diagnostic) return "the diagnostic differs";
  if (got.screen != want.screen) return "the screen differs";
  return {};
}

// The run of one log against the rules applied line by line.
std::string CompareWithReference(const BoardRun& run, const ReferenceScan& reference) {
  if (reference.failure != 0) {
    if (run.status != 3) return "a failure " + std::to_string(reference.failure) + " was not a failed run";
    if (run.program->console.failure.handled.number != reference.failure) return "the run failed with another number";
    return {};
  }
  if (run.status != 0) return "status " + std::to_string(run.status) + " for a log that reads cleanly";
  if (std::string problem = CompareTallies(run.program->record.tallies, reference.tallies); !problem.empty()) return problem;
  return CheckReport(run, true);
}

std::string CompareScan(const FuzzBoard& board, const ScanSettings& settings, const RunOutcome& want,
                               MemoryFileSystem::Views views = MemoryFileSystem::Views::kNone) {
  BoardRun run;
  std::string problem = RunBoard(run, board, settings, views);
  if (problem.empty()) problem = CompareOutcomes(OutcomeOf(run), want);
  if (problem.empty()) return {};
  const char* viewed = views == MemoryFileSystem::Views::kNone    ? ""
                       : views == MemoryFileSystem::Views::kWhole ? ", viewed"
                                                                  : ", viewed and every view damaged";
  return problem + " (" + std::to_string(settings.jobs) + " threads, pieces of " + std::to_string(settings.pieceSize) +
         " bytes read " + std::to_string(settings.chunkSize) + " at a time, command line " + board.commandLine +
         viewed + ")";
}

// The scan on threads gives what the scan in sequence gives, at piece sizes
// that put the pieces' boundaries anywhere in a short input: on the board of
// one log, and, for one input in four, on a board where the input is cut into
// two logs, so that the call state, a Ctrl-Z or a failure crosses from one
// log to the next. Pieces are at most about 64 to a log and the run of all
// nodes is the dearest, so that an input costs a few milliseconds.
std::string CheckParallelScans(const FuzzBoard& board, const std::string& bytes, const RunOutcome& want) {
  const auto smallPiece = [&bytes](size_t spread) { return std::max(1 + bytes.size() % spread, bytes.size() / 64); };
  for (const ScanSettings& settings :
       {ScanSettings{2, smallPiece(61), 1 + bytes.size() % 29}, ScanSettings{3, 4096, 64}}) {
    if (std::string problem = CompareScan(board, settings, want); !problem.empty()) return problem;
  }
  // The log viewed where it lies instead of read, and with the view found
  // damaged, so that it is read anew: in sequence and on threads.
  for (const auto views : {MemoryFileSystem::Views::kWhole, MemoryFileSystem::Views::kDamaged}) {
    for (const ScanSettings& settings : {ScanSettings{1, kPieceSize, kChunkSize, kPiecePatience, 0},
                                         ScanSettings{2, smallPiece(61), 1 + bytes.size() % 29, kPiecePatience, 0}}) {
      if (std::string problem = CompareScan(board, settings, want, views); !problem.empty()) return problem;
    }
  }
  if (bytes.size() % 4 != 0) return {};
  const size_t cut = bytes.size() / 2;
  const FuzzBoard twoLogs{
      board.config, {{"ACTIVITY.3", bytes.substr(0, cut)}, {"ACTIVITY.7", bytes.substr(cut)}}, "ALL"};
  BoardRun inSequence;
  if (std::string problem = RunBoard(inSequence, twoLogs); !problem.empty()) return problem + " (two logs)";
  return CompareScan(twoLogs, ScanSettings{3, smallPiece(13), 5}, OutcomeOf(inSequence));
}

}  // namespace

std::string CheckActivityLog(const std::string& bytes) {
  const std::vector<std::string_view> lines = ReferenceLines(bytes);
  if (std::string problem = CheckLineReader(bytes, lines); !problem.empty()) return problem;
  if (std::string problem = CheckFastScan(bytes); !problem.empty()) return problem;
  const ReferenceScan reference = ScanLines(lines);

  const FuzzBoard board{ValidConfig(), {{"ACTIVITY.7", bytes}}};
  BoardRun run;
  if (std::string problem = RunBoard(run, board); !problem.empty()) return problem;
  if (std::string problem = CompareWithReference(run, reference); !problem.empty()) return problem;
  return CheckParallelScans(board, bytes, OutcomeOf(run));
}

}  // namespace baudstat::fuzz
