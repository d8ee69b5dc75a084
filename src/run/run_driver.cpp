#include "run/run_driver.h"

#include <string>
#include <vector>

#include "console/diagnostic.h"
#include "core/audit/audit_builder.h"
#include "core/iso_time.h"
#include "console/screen_layout.h"
#include "scan/activity_log_scan.h"
#include "scan/parallel_scan.h"
#include "run/baudstat.h"
#include "run/named_places.h"
#include "run/node_selection.h"
#include "run/protocol_report.h"
#include "run/progress_screen.h"
#include "run/makewild_lookup.h"

namespace baudstat {

namespace {
// Version 4 names logs after the bare node number, version 3 after three digits.
std::string LogExtensionFor(int32_t node, int16_t wildcatVersion) {
  // Node 7 gives "7" for version 4 and "007" for any other, while 250 is the same in both. The
  // size test also keeps the unsigned subtraction from wrapping.
  std::string digits = std::to_string(node);
  if (wildcatVersion != 4 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

std::string LogNameFor(int32_t node, int16_t wildcatVersion) { return "ACTIVITY." + LogExtensionFor(node, wildcatVersion); }

struct NodeRange {
  int32_t first;
  int32_t last;
};

NodeRange NodeRangeOf(const NodeChoice& choice) {
  // For a single node both ends are equal, so range.last later serves as that node's number in the
  // heading and the report name.
  if (choice.CombinedReport) return {kFirstNode, kLastNode};
  return {choice.NodeNumber, choice.NodeNumber};
}

void ScanNodeRange(Baudstat& program, const NodeRange& range, int16_t wildcatVersion, const std::string& directory) {
  RunRecord& record = program.record;
  ProgressScreen screen(program.console);
  screen.LocatingLine(range.first, true);
  std::vector<LogToScan> logs;
  std::vector<std::string> names;
  for (int32_t node = range.first; node <= range.last; ++node) {
    names.push_back(LogNameFor(node, wildcatVersion));
    logs.push_back(LogToScan{node, names.back()});
  }
  SubjectKeepingProgress progress(screen, record.subject, directory, std::move(names), range.first);
  ScanLogs(logs, program.scanSettings, program.fileServices, program.platform.textFiles,
           ScanTarget{record.tallies, record.call, record.audit ? &*record.audit : nullptr}, progress);
  screen.LocatingLine(range.last, false);
}

// The report's file, as the request places it; none for standard output.
ReportDestination ReportDestinationOf(const ReportTarget& target, const std::string& boardName) {
  if (target.place == ReportPlace::kFile) return {target.path, TextFiles::NameRule::kExact};
  if (target.place == ReportPlace::kOnStandardOutput) return {std::nullopt, TextFiles::NameRule::kExact};
  return {boardName, TextFiles::NameRule::kDos};
}

// Writes the report where the request places it; gives its text when it
// goes to standard output.
std::string WriteReport(Baudstat& program, const NodeRange& range, const std::string& directory) {
  RunRecord& record = program.record;
  const ReportTarget& target = program.request.report;
  if (target.place == ReportPlace::kNone) return {};
  const ReportHeading heading{record.config.BbsName, record.choice.CombinedReport, range.last};
  const ReportDestination destination = ReportDestinationOf(
      target, ReportFileName(record.choice.CombinedReport, LogExtensionFor(range.last, record.config.WildcatVersion)));
  record.reportName = destination.fileName.value_or("");
  record.subject = destination.fileName ? "writing the report " + InDirectory(*destination.fileName, directory)
                                        : "making the report for standard output";
  std::string text = WriteProtocolReport(program.console, program.platform.textFiles, destination, heading, record.tallies);
  record.subject.clear();
  return text;
}
}  // namespace

void RunDriver(Baudstat& program) {
  Console& console = program.console;
  RunRecord& record = program.record;
  const RunRequest& request = program.request;
  console.DrawFrame({kFrameTitle1, kFrameTitle2, ""});

  record.choice = SelectNodes(console, request.nodeText);
  console.ClearBand(layout::kWorkBandFirstRow, layout::kWorkBandLastRow);
  const std::string directory = program.platform.files.CurrentDirectory();
  record.subject = ConfigSearchNote(directory, program.platform.environment.path);
  record.config = ReadWildcatConfig(console, program.fileServices);
  record.subject.clear();
  if (request.AuditWanted()) record.audit = ScanAudit{AuditRangeOf(request.dates, request.exports), {}, {}, {}};
  const NodeRange range = NodeRangeOf(record.choice);
  ScanNodeRange(program, range, record.config.WildcatVersion, directory);
  record.subject.clear();

  console.Locate(layout::kClosingRow, layout::kClosingColumn);
  console.Colours(layout::kHighlighted, layout::kBlack);
  if (record.tallies.LogsRead == 0) {
    console.WriteLine("No ACTIVITY.* files found - nothing done.");
    AddToDiagnostic(console.failure.diagnostic,
                    NoLogFoundNote(LogNameFor(range.first, record.config.WildcatVersion),
                                   LogNameFor(range.last, record.config.WildcatVersion), directory,
                                   LogsIn(program.platform.files, directory)));
    console.ProgramExit(exit_status::kNoLogFound);
  }
  record.standardOutput = WriteReport(program, range, directory);
  if (request.exports.AnyExport()) {
    const AuditReport report =
        BuildAuditReport(AuditSource{record.config, record.choice.CombinedReport, range.last, record.tallies,
                                     *record.audit, ExportStamp{BAUDSTAT_VERSION, IsoTimeText(request.exportTime)}});
    record.standardOutput += WriteExports(request.exports, report, program.platform.textFiles);
  }
  console.ProgramExit(exit_status::kDone);
}

int Baudstat::Run() {
  const int status = console.RunTrapped([this] { RunDriver(*this); });
  // A failure names the file or directory it met, where there is one.
  if (status == exit_status::kFatalFailure) AddToDiagnostic(console.failure.diagnostic, record.subject);
  return status;
}

}  // namespace baudstat
