#include "run/run_driver.h"

#include <string>
#include <vector>

#include "console/diagnostic.h"
#include "core/audit/audit_builder.h"
#include "console/screen_layout.h"
#include "scan/activity_log_scan.h"
#include "scan/parallel_scan.h"
#include "run/baudstat.h"
#include "run/node_selection.h"
#include "run/protocol_report.h"
#include "run/progress_screen.h"
#include "run/makewild_lookup.h"

namespace baudstat {

namespace {
// Version 4 names logs after the bare node number, version 3 after three digits.
std::string LogExtensionFor(int32_t node, int16_t wildcatVersion) {
  std::string digits = std::to_string(node);
  if (wildcatVersion != 4 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

struct NodeRange {
  int32_t first;
  int32_t last;
};

NodeRange NodeRangeOf(const NodeChoice& choice) {
  if (choice.CombinedReport) return {kFirstNode, kLastNode};
  return {choice.NodeNumber, choice.NodeNumber};
}

void ScanNodeRange(Baudstat& program, const NodeRange& range, int16_t wildcatVersion) {
  RunRecord& record = program.record;
  ProgressScreen screen(program.console);
  screen.LocatingLine(range.first, true);
  std::vector<LogToScan> logs;
  for (int32_t node = range.first; node <= range.last; ++node) {
    logs.push_back(LogToScan{node, "ACTIVITY." + LogExtensionFor(node, wildcatVersion)});
  }
  ScanLogs(logs, program.scanSettings, program.fileServices, program.platform.textFiles,
           ScanTarget{record.tallies, record.call, record.audit ? &*record.audit : nullptr}, screen);
  screen.LocatingLine(range.last, false);
}
}  // namespace

void RunDriver(Baudstat& program) {
  Console& console = program.console;
  RunRecord& record = program.record;
  console.DrawFrame({kFrameTitle1, kFrameTitle2, ""});

  record.choice = SelectNodes(console, program.platform.environment.commandLine);
  console.ClearBand(layout::kWorkBandFirstRow, layout::kWorkBandLastRow);
  record.config = ReadWildcatConfig(console, program.fileServices);
  if (program.exports.AuditWanted()) record.audit = ScanAudit{program.exports.range, {}, {}, {}};
  const NodeRange range = NodeRangeOf(record.choice);
  ScanNodeRange(program, range, record.config.WildcatVersion);

  console.Locate(layout::kClosingRow, layout::kClosingColumn);
  console.Colours(layout::kHighlighted, layout::kBlack);
  if (record.tallies.LogsRead == 0) {
    console.WriteLine("No ACTIVITY.* files found - nothing done.");
    AddToDiagnostic(console.failure.diagnostic, "no activity log found");
    console.ProgramExit(exit_status::kNoLogFound);
  }
  const ReportHeading heading{record.config.BbsName, record.choice.CombinedReport, range.last};
  record.reportName =
      ReportFileName(record.choice.CombinedReport, LogExtensionFor(range.last, record.config.WildcatVersion));
  WriteProtocolReport(console, program.platform.textFiles, record.reportName, heading, record.tallies);
  if (program.exports.AnyExport()) {
    const AuditReport report =
        BuildAuditReport(AuditSource{record.config, record.choice.CombinedReport, range.last, record.tallies, *record.audit});
    record.standardOutput =
        WriteExports(program.exports, report, program.platform.textFiles, console.failure.ErrorText);
  }
  console.ProgramExit(exit_status::kDone);
}

int Baudstat::Run() {
  return console.RunTrapped([this] { RunDriver(*this); });
}

}  // namespace baudstat
