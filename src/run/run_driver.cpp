#include "run/run_driver.h"

#include <string>

#include "run/activity_scanner.h"
#include "run/baudstat.h"
#include "run/node_selection.h"
#include "run/protocol_report.h"
#include "run/wildcat_config.h"
#include "console/diagnostic.h"

namespace baudstat {

namespace {
constexpr const char* kLocatingText = "Locating  log from node: ";

// Version 4 names logs after the bare node number, version 3 after three digits.
std::string LogExtensionFor(int32_t node, int16_t wildcatVersion) {
  std::string digits = std::to_string(node);
  if (wildcatVersion != 4 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

void WriteLocatingLine(Baudstat& program, int foreground) {
  Console& console = program.console;
  console.Locate(layout::kLocatingRow, layout::kStatusColumn);
  console.Colours(foreground, layout::kBlack);
  console.Write(kLocatingText + ScreenNumber(program.selection.NodeNumber));
}

void ScanNodeRange(Baudstat& program) {
  RunSelection& selection = program.selection;
  if (selection.NodeNumber > 0) {
    selection.StartNode = static_cast<int16_t>(selection.NodeNumber);
    selection.EndNode = static_cast<int16_t>(selection.NodeNumber);
  } else {
    selection.StartNode = kFirstNode;
    selection.EndNode = kLastNode;
  }
  WriteLocatingLine(program, layout::kHighlighted);
  for (int32_t node = selection.StartNode; node <= selection.EndNode; ++node) {
    selection.NodeNumber = node;
    selection.LogExtension = LogExtensionFor(node, program.config.WildcatVersion);
    selection.LogFileName = "ACTIVITY." + selection.LogExtension;
    ScanActivityLog(program);
  }
  selection.NodeNumber = selection.EndNode;
  WriteLocatingLine(program, layout::kNormal);
}
}  // namespace

void RunDriver(Baudstat& program) {
  Console& console = program.console;
  console.DrawFrame({kFrameTitle1, kFrameTitle2, ""});

  SelectNodes(program);
  console.ClearBand(layout::kWorkBandFirstRow, layout::kWorkBandLastRow);
  ReadWildcatConfig(program);
  ScanNodeRange(program);

  console.Locate(layout::kClosingRow, layout::kClosingColumn);
  console.Colours(layout::kHighlighted, layout::kBlack);
  if (program.tallies.LogsRead == 0) {
    console.WriteLine("No ACTIVITY.* files found - nothing done.");
    AddToDiagnostic(console.failure.diagnostic, "no activity log found");
    console.ProgramExit(exit_status::kNoLogFound);
  }
  WriteProtocolReport(program);
  console.ProgramExit(exit_status::kDone);
}

int Baudstat::Run() {
  return console.RunTrapped([this] { RunDriver(*this); });
}

}  // namespace baudstat
