#include "checks/activity_log_checks.h"

#include <algorithm>
#include <optional>

#include "checks/board_run.h"
#include "core/runtime_failure.h"
#include "core/scan/audit_rules.h"
#include "core/scan/audit_sink.h"
#include "core/options/run_request.h"
#include "core/scan/call_figures.h"
#include "core/scan/log_line_rules.h"
#include "core/scan/protocol_index.h"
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

// The audit's figures of two scans: every line holding "downloaded from",
// the reasons, the downloads at other speeds, name by name in order, and
// the call figures.
std::string CompareAudits(const AuditTallies& got, const AuditTallies& want) {
  if (got.downloadLines != want.downloadLines) return "the number of download lines differs";
  for (size_t reason = 0; reason < kNotCountedReasons; ++reason) {
    if (got.notCounted[reason] != want.notCounted[reason]) {
      return std::string("the count of downloads not counted as ") + kNotCountedNames[reason] + " differs";
    }
  }
  if (got.otherSpeeds.size() != want.otherSpeeds.size()) return "the number of protocols at other speeds differs";
  for (size_t i = 0; i < got.otherSpeeds.size(); ++i) {
    const OtherSpeedProtocol& a = got.otherSpeeds[i];
    const OtherSpeedProtocol& b = want.otherSpeeds[i];
    if (a.name != b.name) return "protocol " + std::to_string(i) + " at other speeds differs";
    if (a.bySpeed.size() != b.bySpeed.size()) return "the other speeds of " + b.name + " differ";
    for (auto x = a.bySpeed.begin(), y = b.bySpeed.begin(); x != a.bySpeed.end(); ++x, ++y) {
      if (x->first != y->first || x->second.downloads != y->second.downloads ||
          x->second.cpsTotal != y->second.cpsTotal) {
        return "the downloads of " + b.name + " at other speeds differ";
      }
    }
  }
  if (!(got.calls == want.calls)) return "the call figures differ";
  return {};
}

// The audit line by line: ReadAuditLine over the lines of each log in turn,
// the call states running on from log to log, each log's figures apart.
ReferenceAudit AuditLines(const std::vector<std::string_view>& logs, const DateRange& range) {
  ReferenceAudit scan;
  try {
    for (const std::string_view log : logs) {
      // A call open as a log begins belongs, with its downloads, to the log
      // that holds its connect line.
      if ((scan.call.CallOpen || scan.other.open) && !scan.logs.empty()) {
        CarryCallIntoNextLog(scan.other.facts, scan.logs.size() - 1);
      }
      const size_t origin = scan.other.facts.origin;
      AuditTallies own;
      for (const std::string_view line : ReferenceLines(log)) {
        ReadAuditLine(line, range, AuditState{scan.tallies, scan.call, own, scan.other});
      }
      ++scan.tallies.LogsRead;
      scan.total.Add(own);
      scan.total.calls.carriedWithDownload.clear();
      if (!own.calls.carriedWithDownload.empty()) MoveCarriedCalls(own.calls, scan.logs[origin].calls);
      scan.logs.push_back(std::move(own));
    }
  } catch (const RuntimeFailure& failure) {
    scan.failure = failure.number;
  }
  return scan;
}

// An audited run against the audit's rules line by line over its logs (in
// node order, each log's figures apart), or the same failure.
std::string CompareAuditWithReference(const BoardRun& run, const ReferenceAudit& reference) {
  if (reference.failure != 0) {
    if (run.status != 3) return "an audited failure " + std::to_string(reference.failure) + " was not a failed run";
    if (run.program->console.failure.handled.number != reference.failure) {
      return "the audited run failed with another number";
    }
    return {};
  }
  if (run.status != 0) return "status " + std::to_string(run.status) + " for an audited log that reads cleanly";
  const std::optional<ScanAudit>& audit = run.program->record.audit;
  if (!audit) return "no audit counted";
  if (std::string problem = CompareTallies(run.program->record.tallies, reference.tallies); !problem.empty()) {
    return "audited: " + problem;
  }
  if (std::string problem = CompareAudits(audit->total, reference.total); !problem.empty()) return problem;
  if (audit->nodes.size() != reference.logs.size()) return "the number of logs audited differs";
  for (size_t i = 0; i < reference.logs.size(); ++i) {
    if (std::string problem = CompareAudits(audit->nodes[i].audit, reference.logs[i]); !problem.empty()) {
      return "log " + std::to_string(i + 1) + ": " + problem;
    }
  }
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

// The fast scan with the audit's sink at every vector width the CPU runs,
// against the audit's rules line by line, with the same filler as above.
std::string CheckAuditedScan(const std::string& bytes, const DateRange& range) {
  const std::string text = bytes + "\r\n" + std::string(400, 'x');
  const ReferenceAudit want = AuditLines({text}, range);
  for (const ScanWidth width : {ScanWidth::k16, ScanWidth::k32, ScanWidth::k64}) {
    if (!CpuRuns(width)) continue;
    const std::string scan = "the audited " + std::to_string(ScanWidthBytes(width)) + "-byte scan";
    ReferenceAudit got;
    size_t read = 0;
    try {
      ProtocolIndex protocols(got.tallies);
      read = ReadAuditedLinesWith(width, text, got.tallies, got.call, protocols,
                                  AuditSink(range, got.total, got.other));
      ++got.tallies.LogsRead;
    } catch (const RuntimeFailure& failure) {
      got.failure = failure.number;
    }
    if (got.failure != want.failure) return scan + " ended with another failure than the audit's rules";
    if (got.failure != 0) continue;
    if (read != std::min(text.find('\x1a'), text.size())) return scan + " did not end at the text's first Ctrl-Z";
    if (got.call.CallOpen != want.call.CallOpen || got.call.SpeedIndex != want.call.SpeedIndex ||
        got.other.open != want.other.open || got.other.bps != want.other.bps ||
        !(got.other.facts == want.other.facts)) {
      return scan + " left another call state than the audit's rules";
    }
    if (std::string problem = CompareTallies(got.tallies, want.tallies); !problem.empty()) return scan + ": " + problem;
    if (std::string problem = CompareAudits(got.total, want.total); !problem.empty()) return scan + ": " + problem;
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
  std::string json;  // the JSON export, when asked for a file
  std::optional<ScanAudit> audit;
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
  const std::optional<std::string>& json = run.program->request.exports.jsonPath;
  if (json && *json != "-" && run.mp.files.Exists(*json)) outcome.json = run.mp.files.Contents(*json);
  outcome.audit = run.program->record.audit;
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
  if (got.json != want.json) return "the JSON export differs";
  if (got.audit.has_value() != want.audit.has_value()) return "one run counted the audit, the other did not";
  if (got.audit && got.status == 0) {
    if (std::string problem = CompareAudits(got.audit->total, want.audit->total); !problem.empty()) return problem;
    if (got.audit->nodes.size() != want.audit->nodes.size()) return "the number of nodes audited differs";
    for (size_t i = 0; i < got.audit->nodes.size(); ++i) {
      if (std::string problem = CompareAudits(got.audit->nodes[i].audit, want.audit->nodes[i].audit); !problem.empty()) {
        return "node " + std::to_string(got.audit->nodes[i].node) + ": " + problem;
      }
    }
  }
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
  const char* audited = !board.Audited()        ? ""
                        : board.dates.IsSet() ? ", with a date range"
                                              : ", with the JSON export";
  const char* viewed = views == MemoryFileSystem::Views::kNone    ? ""
                       : views == MemoryFileSystem::Views::kWhole ? ", viewed"
                                                                  : ", viewed and every view damaged";
  return problem + " (" + std::to_string(settings.jobs) + " threads, pieces of " + std::to_string(settings.pieceSize) +
         " bytes read " + std::to_string(settings.chunkSize) + " at a time, command line " + board.commandLine +
         viewed + audited + ")";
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
      board.config,  {{"ACTIVITY.3", bytes.substr(0, cut)}, {"ACTIVITY.7", bytes.substr(cut)}}, "ALL",
      board.exports, board.dates};
  BoardRun inSequence;
  if (std::string problem = RunBoard(inSequence, twoLogs); !problem.empty()) return problem + " (two logs)";
  return CompareScan(twoLogs, ScanSettings{3, smallPiece(13), 5}, OutcomeOf(inSequence));
}

// The audit asked for by a JSON export, and by a date range: the fast scan
// at every width, and the whole run in sequence, against the audit's rules
// line by line; every scan on threads and every view against the run in
// sequence, its JSON to the byte.
std::string CheckAudit(const std::string& bytes) {
  ExportRequest json;
  json.jsonPath = "/bbs/AUDIT.JSN";
  DateRange range;
  range.since = CalendarDate{1996, 3, 1};
  range.until = CalendarDate{1999, 12, 31};
  for (const auto& [exports, dates] :
       {std::pair{json, DateRange{}}, std::pair{ExportRequest{}, range}, std::pair{json, range}}) {
    const DateRange audited = AuditRangeOf(dates, exports);
    if (std::string problem = CheckAuditedScan(bytes, audited); !problem.empty()) return problem;
    const FuzzBoard board{ValidConfig(), {{"ACTIVITY.7", bytes}}, "7", exports, dates};
    BoardRun run;
    if (std::string problem = RunBoard(run, board); !problem.empty()) return problem;
    if (std::string problem = CompareAuditWithReference(run, AuditLines({bytes}, audited)); !problem.empty()) {
      return problem + (dates.IsSet() ? " (with a date range" : " (") +
             (exports.AnyExport() ? " with the JSON export)" : ")");
    }
    if (std::string problem = CheckParallelScans(board, bytes, OutcomeOf(run)); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace

std::string CheckActivityLog(const std::string& bytes) {
  const std::vector<std::string_view> lines = ReferenceLines(bytes);
  if (std::string problem = CheckLineReader(bytes, lines); !problem.empty()) return problem;
  if (std::string problem = CheckFastScan(bytes); !problem.empty()) return problem;
  const ReferenceScan reference = ScanLines(lines);

  const FuzzBoard board{ValidConfig(), {{"ACTIVITY.7", bytes}}, "7", {}, {}};
  BoardRun run;
  if (std::string problem = RunBoard(run, board); !problem.empty()) return problem;
  if (std::string problem = CompareWithReference(run, reference); !problem.empty()) return problem;
  if (std::string problem = CheckParallelScans(board, bytes, OutcomeOf(run)); !problem.empty()) return problem;
  return CheckAudit(bytes);
}

}  // namespace baudstat::fuzz
