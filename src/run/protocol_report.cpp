// The report file: a heading, the downloads and average CPS of every
// protocol by connect speed, and each protocol's share of all downloads.
// Its status line stands on row 14 while it is written.
#include "run/protocol_report.h"

#include <string>
#include <string_view>

#include "run/baudstat.h"
#include "core/report_lines.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
constexpr const char* kCombinedStatus = "Writing report for combined nodes.";
constexpr const char* kNodeStatus = "  Writing report for node: ";
constexpr const char* kColumnHeading = "              PROTOCOL         BAUD       COUNT    AVG. SPEED";
constexpr size_t kRuleIndent = 8;
constexpr size_t kRuleLength = 61;
constexpr char kRuleCharacter = static_cast<char>(205);

// The open report: each line is composed into `line` and goes out together
// with its CR LF in one write.
class ReportFile {
 public:
  ReportFile(TextFiles& files, const std::string& name) : files_(files), number_(files.CreateOutput(name)) {}

  void Emit() {
    line += "\r\n";
    files_.Write(number_, line);
  }
  void Emit(std::string_view text) {
    line.assign(text);
    Emit();
  }
  // Starts the next line with `blanks` blanks.
  std::string& Indent(size_t blanks) { return line.assign(blanks, ' '); }
  // A blank line is never empty: it holds one blank.
  void Blank() { Emit(" "); }
  void Rule() {
    Indent(kRuleIndent).append(kRuleLength, kRuleCharacter);
    Emit();
  }

  std::string line;

 private:
  TextFiles& files_;
  int number_;
};

std::string StatusLine(const RunSelection& selection) {
  if (selection.CombinedReport) return kCombinedStatus;
  return kNodeStatus + ScreenNumber(selection.NodeNumber);
}

void WriteHeading(const Baudstat& program, ReportFile& report) {
  const RunSelection& selection = program.selection;
  report.Blank();
  ComposeCentredName(report.line, program.config.BbsName);
  report.Emit();
  report.Blank();
  if (selection.CombinedReport) {
    report.Indent(21).append("PROTOCOL ANALYSIS FOR COMBINED NODES");
  } else {
    report.Indent(24).append("PROTOCOL ANALYSIS FOR NODE").append(NumberText(selection.NodeNumber));
  }
  report.Emit();
  report.Blank();
  const TransferTallies& tallies = program.tallies;
  report.Indent(23).append("Date range: ").append(tallies.FirstDate).append(" to ").append(tallies.LastDate);
  report.Emit();
  report.Blank();
  report.Emit(kColumnHeading);
  report.Rule();
}

int32_t ProtocolTotalOf(const TransferTallies& tallies, int slot) {
  int32_t ProtocolTotal = 0;
  for (int speed = 0; speed < kSpeedCount; ++speed) {
    ProtocolTotal = CheckedAdd(ProtocolTotal, tallies.DownloadCount[slot][speed]);
  }
  return ProtocolTotal;
}

// Over every slot, used or not.
int32_t GrandTotalOf(const TransferTallies& tallies) {
  int32_t GrandTotal = 0;
  for (const auto& counts : tallies.DownloadCount) {
    for (const int32_t count : counts) GrandTotal = CheckedAdd(GrandTotal, count);
  }
  return GrandTotal;
}

void WriteDetails(const TransferTallies& tallies, ReportFile& report) {
  for (int slot = 0; slot < kProtocolSlots; ++slot) {
    const std::string& name = tallies.ProtocolNames[slot];
    if (name.empty()) continue;
    for (int speed = 0; speed < kSpeedCount; ++speed) {
      const int32_t count = tallies.DownloadCount[slot][speed];
      if (count == 0) continue;
      ComposeDetailLine(report.line, name, BaudRates[speed], count, AverageCps(tallies.CpsTotal[slot][speed], count));
      report.Emit();
    }
    report.Blank();
  }
}

void WriteShares(const TransferTallies& tallies, int32_t GrandTotal, ReportFile& report) {
  for (int slot = 0; slot < kProtocolSlots; ++slot) {
    const std::string& name = tallies.ProtocolNames[slot];
    if (name.empty()) continue;
    int32_t shareTenths = ShareTenths(ProtocolTotalOf(tallies, slot), GrandTotal);
    if (shareTenths < 1) shareTenths = 1;
    ComposeShareLine(report.line, name, shareTenths);
    report.Emit();
  }
}

void WriteReportFile(Baudstat& program) {
  ReportFile report(program.platform.textFiles, "BAUDSTAT." + program.selection.LogExtension);
  WriteHeading(program, report);
  const int32_t GrandTotal = GrandTotalOf(program.tallies);
  WriteDetails(program.tallies, report);
  report.Rule();
  report.Indent(32).append("PERCENTAGES");
  report.Emit();
  report.Rule();
  report.Blank();
  WriteShares(program.tallies, GrandTotal, report);
  report.Blank();
  program.platform.textFiles.CloseAll();
}
}  // namespace

void WriteProtocolReport(Baudstat& program) {
  Console& console = program.console;
  if (program.selection.CombinedReport) program.selection.LogExtension = "RPT";
  const std::string status = StatusLine(program.selection);
  console.Write(status);
  WriteReportFile(program);
  console.Locate(layout::kClosingRow, layout::kClosingColumn);
  console.Colours(layout::kNormal, layout::kBlack);
  console.Write(status);
  console.Pause(1);
}

}  // namespace baudstat
