#include "core/report/report_text.h"

#include "core/number_text.h"
#include "core/report/report_lines.h"
#include "core/report/report_numbers.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
constexpr const char* kColumnHeading = "              PROTOCOL         BAUD       COUNT    AVG. SPEED";
constexpr size_t kRuleIndent = 8;
constexpr size_t kRuleLength = 61;
constexpr char kRuleCharacter = static_cast<char>(205);

// Each line is composed into `line`, reused from line to line.
class ReportWriter {
 public:
  explicit ReportWriter(ReportLineSink& sink) : sink_(sink) {}

  void Emit() { sink_.Emit(line); }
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
  ReportLineSink& sink_;
};

void WriteHeading(const ReportHeading& heading, const TransferTallies& tallies, ReportWriter& report) {
  report.Blank();
  ComposeCentredName(report.line, heading.BbsName);
  report.Emit();
  report.Blank();
  if (heading.CombinedReport) {
    report.Indent(21).append("PROTOCOL ANALYSIS FOR COMBINED NODES");
  } else {
    report.Indent(24).append("PROTOCOL ANALYSIS FOR NODE").append(NumberText(heading.NodeNumber));
  }
  report.Emit();
  report.Blank();
  report.Indent(23).append("Date range: ").append(tallies.FirstDate).append(" to ").append(tallies.LastDate);
  report.Emit();
  report.Blank();
  report.Emit(kColumnHeading);
  report.Rule();
}

void WriteDetails(const TransferTallies& tallies, ReportWriter& report) {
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

void WriteShares(const TransferTallies& tallies, int32_t grandTotal, ReportWriter& report) {
  for (int slot = 0; slot < kProtocolSlots; ++slot) {
    const std::string& name = tallies.ProtocolNames[slot];
    if (name.empty()) continue;
    ComposeShareLine(report.line, name, ShownShareTenths(tallies, slot, grandTotal));
    report.Emit();
  }
}
}  // namespace

int32_t ProtocolTotalOf(const TransferTallies& tallies, int slot) {
  int32_t protocolTotal = 0;
  for (int speed = 0; speed < kSpeedCount; ++speed) {
    protocolTotal = CheckedAdd(protocolTotal, tallies.DownloadCount[slot][speed]);
  }
  return protocolTotal;
}

int32_t GrandTotalOf(const TransferTallies& tallies) {
  int32_t grandTotal = 0;
  for (const auto& counts : tallies.DownloadCount) {
    for (const int32_t count : counts) grandTotal = CheckedAdd(grandTotal, count);
  }
  return grandTotal;
}

int32_t ShownShareTenths(const TransferTallies& tallies, int slot, int32_t grandTotal) {
  const int32_t shareTenths = ShareTenths(ProtocolTotalOf(tallies, slot), grandTotal);
  return shareTenths < 1 ? 1 : shareTenths;
}

void WriteReportText(const ReportHeading& heading, const TransferTallies& tallies, ReportLineSink& sink) {
  ReportWriter report(sink);
  WriteHeading(heading, tallies, report);
  const int32_t grandTotal = GrandTotalOf(tallies);
  WriteDetails(tallies, report);
  report.Rule();
  report.Indent(32).append("PERCENTAGES");
  report.Emit();
  report.Rule();
  report.Blank();
  WriteShares(tallies, grandTotal, report);
  report.Blank();
}

}  // namespace baudstat
