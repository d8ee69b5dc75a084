#pragma once
// What every fuzz input must satisfy, shared by the libFuzzer targets and by
// the unit test that replays the kept inputs in every build. Each check
// gives an empty text when the input was handled, or what went wrong.
//
// A run that fails is fine (status 1 to 3 with its reason); a crash, an
// exception escaping the run, a status outside 0 to 3, a failed run without
// a reason, or a result that differs from a plain reference is not; nor is
// a scan on threads that leaves anything other than the scan in sequence.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/baudstat.h"
#include "files/log_line_reader.h"
#include "core/scan/audit_rules.h"
#include "core/scan/audit_sink.h"
#include "core/scan/log_line_rules.h"
#include "core/scan/protocol_index.h"
#include "core/scan/vector_scan.h"
#include "core/number_value.h"
#include "doubles/memory_platform.h"
#include "core/runtime_failure.h"
#include "files/text_files.h"

namespace baudstat::fuzz {

// ---------------------------------------------------------------- numbers

// A plain reading of the lenient number for comparison: the skipped
// characters dropped, the longest prefix that forms a number, then strtod.
inline double ReferenceNumberValue(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') kept += c;
  }
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string number;
  size_t i = 0;
  if (i < kept.size() && (kept[i] == '+' || kept[i] == '-')) number += kept[i++];
  bool anyDigit = false;
  bool point = false;
  for (; i < kept.size(); ++i) {
    if (digit(kept[i])) {
      anyDigit = true;
    } else if (kept[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += kept[i];
  }
  if (!anyDigit) return 0.0;
  if (i < kept.size() && std::strchr("EeDd", kept[i]) != nullptr && kept[i] != '\0') {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < kept.size() && (kept[j] == '+' || kept[j] == '-')) exponent += kept[j++];
    bool exponentDigit = false;
    for (; j < kept.size() && digit(kept[j]); ++j) {
      exponent += kept[j];
      exponentDigit = true;
    }
    number += exponentDigit ? exponent : std::string("e0");
  }
  return std::strtod(number.c_str(), nullptr);
}

inline std::string CheckNumberValue(std::string_view text) {
  const double value = NumberValue(text);
  const double expected = ReferenceNumberValue(text);
  if (std::isnan(value)) return "NumberValue gave NaN";
  // Below the smallest normal double the two may differ in whether they
  // keep a subnormal; either rounds to the whole number 0.
  if (std::fabs(value) < 1e-300 && std::fabs(expected) < 1e-300) return {};
  if (value != expected) {
    return "NumberValue gave " + std::to_string(value) + ", the reference " + std::to_string(expected);
  }
  return {};
}

// ---------------------------------------------------------------- boards

// A valid version 4 MAKEWILD.DAT image: version, name, file areas, conferences.
inline std::string ValidConfig() {
  std::string data(2048, '\0');
  const auto text = [&data](size_t offset, std::string_view value) {
    data[offset] = static_cast<char>(value.size());
    data.replace(offset + 1, value.size(), value);
  };
  text(0, "4.10");
  text(99, "FUZZ BOARD");
  data[1105] = 120;
  data[1107] = 40;
  return data;
}

inline std::string SmallLog() {
  return "10:15 JOHN SMITH connected at 14400 bps on Fri, 03/01/96\r\n"
         "10:17 DSZ.ZIP downloaded from area 3 via Zmodem (CPS = 1650)\r\n" +
         std::string(60, '-') + "\r\n";
}

// A board in /bbs: its configuration, its logs (name and bytes) and the
// command line that chooses among them.
struct FuzzBoard {
  std::string config;
  std::vector<std::pair<std::string, std::string>> logs;
  std::string commandLine = "7";
  ExportRequest exports;  // none: the plain run
};

struct BoardRun {
  MemoryPlatform mp;
  std::unique_ptr<Baudstat> program;
  int status = -1;
};

// Runs the program to its end on the board, its logs scanned as `settings`
// says (in sequence unless told otherwise) and viewed as `views` says.
inline std::string RunBoard(BoardRun& run, const FuzzBoard& board, const ScanSettings& settings = {},
                            MemoryFileSystem::Views views = MemoryFileSystem::Views::kNone) {
  run.mp.files.GiveViews(views);
  run.mp.files.SetCurrentDirectory("/bbs");
  run.mp.files.AddFile("/bbs/MAKEWILD.DAT", board.config);
  for (const auto& [name, bytes] : board.logs) run.mp.files.AddFile("/bbs/" + name, bytes);
  run.mp.platform.environment.commandLine = board.commandLine;
  run.program = std::make_unique<Baudstat>(run.mp.platform);
  run.program->scanSettings = settings;
  run.program->exports = board.exports;
  try {
    run.status = run.program->Run();
  } catch (const std::exception& escaped) {
    return std::string("an exception escaped the run: ") + escaped.what();
  } catch (...) {
    return "an exception escaped the run";
  }
  if (run.status < 0 || run.status > 3) return "exit status " + std::to_string(run.status) + " outside 0 to 3";
  if (run.status != 0 && run.program->console.failure.diagnostic.empty()) {
    return "a run with status " + std::to_string(run.status) + " ended without saying why";
  }
  if (run.mp.files.OpenCount() != 0) return "files left open at the end of the run";
  return {};
}

// The report of a finished run: present, and made of CR LF lines (unless a
// line holds bytes of the configuration's name, which may be anything).
inline std::string CheckReport(const BoardRun& run, bool strictLines) {
  // Named after the log's extension: BAUDSTAT.7, or BAUDSTAT.007 for version 3.
  const std::string path = "/bbs/" + run.program->record.reportName;
  if (!run.mp.files.Exists(path)) return "status 0 without a report";
  const std::string report = run.mp.files.Contents(path);
  if (report.size() < 2 || report.compare(report.size() - 2, 2, "\r\n") != 0) return "the report does not end in CR LF";
  if (!strictLines) return {};
  for (size_t i = 0; i < report.size(); ++i) {
    if (report[i] == '\r' && (i + 1 >= report.size() || report[i + 1] != '\n')) return "a lone CR in the report";
    if (report[i] == '\n' && (i == 0 || report[i - 1] != '\r')) return "a lone LF in the report";
  }
  return {};
}

// ---------------------------------------------------------------- logs

// The log cut into lines the plain way: CR LF, LF or CR end a line, Ctrl-Z
// ends the text, a last line without an end counts when not empty.
inline std::vector<std::string_view> ReferenceLines(std::string_view text) {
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

struct ReferenceScan {
  TransferTallies tallies;
  CallState call;
  int failure = 0;  // the run-time failure that ended the scan, if any
};

inline ReferenceScan ScanLines(const std::vector<std::string_view>& lines) {
  ReferenceScan scan;
  try {
    for (const std::string_view line : lines) ReadLogLine(line, scan.tallies, scan.call);
    ++scan.tallies.LogsRead;
  } catch (const RuntimeFailure& failure) {
    scan.failure = failure.number;
  }
  return scan;
}

inline std::string CompareTallies(const TransferTallies& got, const TransferTallies& want) {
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
  if (got.NegativeCpsCounted != want.NegativeCpsCounted) return "the note of a negative CPS value differs";
  return {};
}

// The audit's figures of two scans: every line holding "downloaded from",
// the reasons, and the downloads at other speeds, name by name in order.
inline std::string CompareAudits(const AuditTallies& got, const AuditTallies& want) {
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
  return {};
}

// The lines the reader gives with a small block, so that the input's lines
// cross block ends, compared with the plain cut.
inline std::string CheckLineReader(const std::string& bytes, const std::vector<std::string_view>& want) {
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
inline std::string CheckFastScanWith(ScanWidth width, const std::string& text, const ReferenceScan& reference) {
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

inline std::string CheckFastScan(const std::string& bytes) {
  const std::string text = bytes + "\r\n" + std::string(400, 'x');
  const ReferenceScan reference = ScanLines(ReferenceLines(std::string_view(text).substr(0, text.find('\x1a'))));
  for (const ScanWidth width : {ScanWidth::k16, ScanWidth::k32, ScanWidth::k64}) {
    if (!CpuRuns(width)) continue;
    if (std::string problem = CheckFastScanWith(width, text, reference); !problem.empty()) return problem;
  }
  return {};
}

// The audit line by line: ReadAuditLine over the lines of each log in turn,
// the call states running on from log to log, each log's figures apart.
struct ReferenceAudit {
  TransferTallies tallies;
  CallState call;
  OtherCall other;
  AuditTallies total;
  std::vector<AuditTallies> logs;
  int failure = 0;
};

inline ReferenceAudit AuditLines(const std::vector<std::string_view>& logs, const DateRange& range) {
  ReferenceAudit scan;
  try {
    for (const std::string_view log : logs) {
      AuditTallies& own = scan.logs.emplace_back();
      for (const std::string_view line : ReferenceLines(log)) {
        ReadAuditLine(line, range, AuditState{scan.tallies, scan.call, own, scan.other});
      }
      ++scan.tallies.LogsRead;
      scan.total.Add(own);
    }
  } catch (const RuntimeFailure& failure) {
    scan.failure = failure.number;
  }
  return scan;
}

// The fast scan with the audit's sink at every vector width the CPU runs,
// against the audit's rules line by line, with the same filler as above.
inline std::string CheckAuditedScan(const std::string& bytes, const DateRange& range) {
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
        got.other.open != want.other.open || got.other.bps != want.other.bps) {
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

inline RunOutcome OutcomeOf(const BoardRun& run) {
  RunOutcome outcome;
  outcome.status = run.status;
  outcome.errorNumber = run.program->console.failure.ErrorNumber;
  outcome.tallies = run.program->record.tallies;
  const std::string reportPath = "/bbs/" + run.program->record.reportName;
  if (!run.program->record.reportName.empty() && run.mp.files.Exists(reportPath)) {
    outcome.report = run.mp.files.Contents(reportPath);
  }
  outcome.diagnostic = run.program->console.failure.diagnostic;
  const std::optional<std::string>& json = run.program->exports.jsonPath;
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

inline std::string CompareOutcomes(const RunOutcome& got, const RunOutcome& want) {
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

// An audited run against the audit's rules line by line over its logs (in
// node order, each log's figures apart), or the same failure.
inline std::string CompareAuditWithReference(const BoardRun& run, const ReferenceAudit& reference) {
  if (reference.failure != 0) {
    if (run.status != 3) return "an audited failure " + std::to_string(reference.failure) + " was not a failed run";
    if (run.program->console.failure.ErrorNumber != reference.failure) return "the audited run failed with another number";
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

// The run of one log against the rules applied line by line.
inline std::string CompareWithReference(const BoardRun& run, const ReferenceScan& reference) {
  if (reference.failure != 0) {
    if (run.status != 3) return "a failure " + std::to_string(reference.failure) + " was not a failed run";
    if (run.program->console.failure.ErrorNumber != reference.failure) return "the run failed with another number";
    return {};
  }
  if (run.status != 0) return "status " + std::to_string(run.status) + " for a log that reads cleanly";
  if (std::string problem = CompareTallies(run.program->record.tallies, reference.tallies); !problem.empty()) return problem;
  return CheckReport(run, true);
}

inline std::string CompareScan(const FuzzBoard& board, const ScanSettings& settings, const RunOutcome& want,
                               MemoryFileSystem::Views views = MemoryFileSystem::Views::kNone) {
  BoardRun run;
  std::string problem = RunBoard(run, board, settings, views);
  if (problem.empty()) problem = CompareOutcomes(OutcomeOf(run), want);
  if (problem.empty()) return {};
  const char* audited = board.exports.AuditWanted() ? (board.exports.range.IsSet() ? ", with a date range" : ", with the JSON export") : "";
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
inline std::string CheckParallelScans(const FuzzBoard& board, const std::string& bytes, const RunOutcome& want) {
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
      board.config, {{"ACTIVITY.3", bytes.substr(0, cut)}, {"ACTIVITY.7", bytes.substr(cut)}}, "ALL", board.exports};
  BoardRun inSequence;
  if (std::string problem = RunBoard(inSequence, twoLogs); !problem.empty()) return problem + " (two logs)";
  return CompareScan(twoLogs, ScanSettings{3, smallPiece(13), 5}, OutcomeOf(inSequence));
}

// The audit asked for by a JSON export, and by a date range: the fast scan
// at every width, and the whole run in sequence, against the audit's rules
// line by line; every scan on threads and every view against the run in
// sequence, its JSON to the byte.
inline std::string CheckAudit(const std::string& bytes) {
  ExportRequest json;
  json.jsonPath = "/bbs/AUDIT.JSN";
  ExportRequest dated;
  dated.range.since = CalendarDate{1996, 3, 1};
  dated.range.until = CalendarDate{1999, 12, 31};
  for (const ExportRequest& exports : {json, dated}) {
    if (std::string problem = CheckAuditedScan(bytes, exports.range); !problem.empty()) return problem;
    const FuzzBoard board{ValidConfig(), {{"ACTIVITY.7", bytes}}, "7", exports};
    BoardRun run;
    if (std::string problem = RunBoard(run, board); !problem.empty()) return problem;
    if (std::string problem = CompareAuditWithReference(run, AuditLines({bytes}, exports.range)); !problem.empty()) {
      return problem + (exports.range.IsSet() ? " (with a date range)" : " (with the JSON export)");
    }
    if (std::string problem = CheckParallelScans(board, bytes, OutcomeOf(run)); !problem.empty()) return problem;
  }
  return {};
}

// Arbitrary bytes as ACTIVITY.7 of a valid board: the whole run gives the
// same tallies as the rules applied line by line, or the same failure, and
// the scan on threads gives the same run.
inline std::string CheckActivityLog(const std::string& bytes) {
  const std::vector<std::string_view> lines = ReferenceLines(bytes);
  if (std::string problem = CheckLineReader(bytes, lines); !problem.empty()) return problem;
  if (std::string problem = CheckFastScan(bytes); !problem.empty()) return problem;
  const ReferenceScan reference = ScanLines(lines);

  const FuzzBoard board{ValidConfig(), {{"ACTIVITY.7", bytes}}, "7", {}};
  BoardRun run;
  if (std::string problem = RunBoard(run, board); !problem.empty()) return problem;
  if (std::string problem = CompareWithReference(run, reference); !problem.empty()) return problem;
  if (std::string problem = CheckParallelScans(board, bytes, OutcomeOf(run)); !problem.empty()) return problem;
  return CheckAudit(bytes);
}

// ---------------------------------------------------------------- MAKEWILD.DAT

struct ConfigVerdict {
  int status = 0;
  std::string errorText;  // what row 20 shows on a refusal
  int16_t version = 0;
  std::string bbsName;
};

// The decoding of the first 1280 bytes, written out plainly.
inline ConfigVerdict ReferenceConfig(const std::string& bytes) {
  std::string buffer = bytes.substr(0, 1280);
  buffer.resize(1280, ' ');
  const auto text = [&buffer](size_t offset, size_t maximum) {
    const auto length = static_cast<uint8_t>(buffer[offset]);
    return length == 0 || length > maximum ? std::string() : buffer.substr(offset + 1, length);
  };
  const auto word = [&buffer](size_t offset) {
    return static_cast<uint8_t>(buffer[offset]) + 256 * static_cast<uint8_t>(buffer[offset + 1]);
  };
  ConfigVerdict verdict;
  struct Layout {
    size_t nameAt, areasAt, conferencesAt;
    int limit;
  };
  const std::string version = text(0, 5);
  Layout layout{99, 1105, 1107, 32760};
  if (!version.empty() && version[0] == '4') {
    verdict.version = 4;
  } else if (version.find("3.") != std::string::npos) {
    verdict.version = 3;
    layout = Layout{64, 801, 803, 1000};
  } else {
    return ConfigVerdict{3, "Unsupported MAKEWILD version: " + version, 0, {}};
  }
  const auto [nameAt, areasAt, conferencesAt, limit] = layout;
  const int areas = word(areasAt);
  const int conferences = word(conferencesAt);
  if (conferences == 0 || conferences > limit) {
    return ConfigVerdict{3, "Unable to determine maximum conference number.", 0, {}};
  }
  if (areas == 0 || areas > limit) return ConfigVerdict{3, "Unable to determine maximum file areas number.", 0, {}};
  verdict.bbsName = text(nameAt, 30);
  return verdict;
}

// Arbitrary bytes as MAKEWILD.DAT of a board with a small log: refused with
// the right message, or read with the right version and name.
inline std::string CheckMakewild(const std::string& bytes) {
  const ConfigVerdict want = ReferenceConfig(bytes);
  BoardRun run;
  // Both spellings of the log, so either version finds it.
  const FuzzBoard board{bytes, {{"ACTIVITY.7", SmallLog()}, {"ACTIVITY.007", SmallLog()}}, "7", {}};
  if (std::string problem = RunBoard(run, board); !problem.empty()) return problem;
  if (run.status != want.status) {
    return "status " + std::to_string(run.status) + ", expected " + std::to_string(want.status);
  }
  const Baudstat& program = *run.program;
  if (want.status != 0) {
    if (program.console.failure.ErrorText != want.errorText) return "the refusal's message differs";
    return {};
  }
  if (program.record.config.WildcatVersion != want.version) return "the version differs";
  if (program.record.config.BbsName != want.bbsName) return "the BBS name differs";
  if (program.record.tallies.DownloadsShown != 1) return "the small log was not counted";
  return CheckReport(run, false);
}

// ---------------------------------------------------------------- command line

// The status a command line gives on a board with ACTIVITY.7 alone, or -1
// when it leaves the node to the prompt.
inline int ReferenceCommandLineStatus(const std::string& commandLine) {
  std::string text = commandLine.substr(std::min(commandLine.find_first_not_of(' '), commandLine.size()));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (text.empty()) return -1;
  if (text == "*" || text == "ALL") return 0;
  const double node = std::floor(ReferenceNumberValue(text));
  if (!(node >= -2147483648.0 && node <= 2147483647.0)) return 3;  // failure 6
  if (node < 1 || node > 250) return 2;
  return node == 7 ? 0 : 1;
}

// Arbitrary bytes as the command line (up to the first LF) and the keys
// typed at the prompt after it (pairs of character and scan code).
inline std::string CheckCommandLine(const std::string& bytes) {
  const size_t end = std::min(bytes.find('\n'), bytes.size());
  const std::string commandLine = bytes.substr(0, end);
  BoardRun run;
  for (size_t i = end + 1; i + 1 < bytes.size(); i += 2) {
    run.mp.keyboard.Type(Key{static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1])});
  }
  run.mp.files.SetCurrentDirectory("/bbs");
  run.mp.files.AddFile("/bbs/MAKEWILD.DAT", ValidConfig());
  run.mp.files.AddFile("/bbs/ACTIVITY.7", SmallLog());
  run.mp.platform.environment.commandLine = commandLine;
  run.program = std::make_unique<Baudstat>(run.mp.platform);
  try {
    run.status = run.program->Run();
  } catch (...) {
    return "an exception escaped the run";
  }
  if (run.status != 0 && run.program->console.failure.diagnostic.empty()) return "a failed run without its reason";
  const int want = ReferenceCommandLineStatus(commandLine);
  if (want >= 0 && run.status != want) {
    return "status " + std::to_string(run.status) + ", expected " + std::to_string(want);
  }
  // At the prompt at most three digits are taken: refused, not found, done.
  if (want < 0 && (run.status < 0 || run.status > 2)) return "status " + std::to_string(run.status) + " from the prompt";
  if (run.status == 0 && run.program->record.tallies.LogsRead > 0) return CheckReport(run, true);
  return {};
}

// For the fuzz targets: a problem is a crash.
inline void Require(const std::string& problem) {
  if (problem.empty()) return;
  std::fprintf(stderr, "baudstat fuzz check failed: %s\n", problem.c_str());
  std::abort();
}

}  // namespace baudstat::fuzz
