// The report file goes out line by line, each with its CR LF; its status
// line stands on row 14 while it is written.
#include "run/protocol_report.h"

#include <string_view>

#include "console/screen_layout.h"
#include "core/number_text.h"

namespace baudstat {

namespace {
constexpr const char* kCombinedStatus = "Writing report for combined nodes.";
constexpr const char* kNodeStatus = "  Writing report for node: ";

class ReportFile : public ReportLineSink {
 public:
  ReportFile(TextFiles& files, const std::string& name, TextFiles::NameRule rule)
      : files_(files), number_(files.CreateOutput(name, rule)) {}

  void Emit(std::string_view text) override {
    line_.assign(text);
    line_ += "\r\n";
    files_.Write(number_, line_);
  }

 private:
  TextFiles& files_;
  int number_;
  std::string line_;
};

class ReportText : public ReportLineSink {
 public:
  void Emit(std::string_view text) override {
    text_.append(text);
    text_ += "\r\n";
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

std::string StatusLine(const ReportHeading& heading) {
  if (heading.CombinedReport) return kCombinedStatus;
  return kNodeStatus + ScreenNumber(heading.NodeNumber);
}
}  // namespace

std::string ReportFileName(bool combinedReport, const std::string& logExtension) {
  return "BAUDSTAT." + (combinedReport ? std::string("RPT") : logExtension);
}

std::string WriteProtocolReport(Console& console, TextFiles& files, const ReportDestination& destination,
                                const ReportHeading& heading, const TransferTallies& tallies) {
  const std::string status = StatusLine(heading);
  console.Write(status);
  std::string text;
  if (destination.fileName) {
    ReportFile report(files, *destination.fileName, destination.rule);
    WriteReportText(heading, tallies, report);
  } else {
    ReportText report;
    WriteReportText(heading, tallies, report);
    text = report.Take();
  }
  files.CloseAll();
  console.Locate(layout::kClosingRow, layout::kClosingColumn);
  console.Colours(layout::kNormal, layout::kBlack);
  console.Write(status);
  console.Pause(1);
  return text;
}

}  // namespace baudstat
