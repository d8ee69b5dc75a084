#include "run/run_driver.h"

#include <string>

#include "run/activity_scanner.h"
#include "run/baudstat.h"
#include "run/node_selection.h"
#include "run/protocol_report.h"
#include "run/wildcat_config.h"

namespace baudstat {

namespace {
constexpr const char* kLocatingText = "Locating  log from node: ";

// Version 4 names logs after the bare node number, version 3 after three digits.
std::string LogExtensionFor(int32_t node, int16_t wildcatVersion) {
  std::string digits = std::to_string(node);
  if (wildcatVersion != 4 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

void WriteLocatingLine(Baudstat& program, int16_t foreground) {
  Console& console = program.console;
  console.Locate(8, 24);
  console.Colours(foreground, 0);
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
  WriteLocatingLine(program, 15);
  for (int32_t node = selection.StartNode; node <= selection.EndNode; ++node) {
    selection.NodeNumber = node;
    selection.LogExtension = LogExtensionFor(node, program.config.WildcatVersion);
    selection.LogFileName = "ACTIVITY." + selection.LogExtension;
    ScanActivityLog(program);
  }
  selection.NodeNumber = selection.EndNode;
  WriteLocatingLine(program, 7);
}
}  // namespace

void RunDriver(Baudstat& program) {
  Console& console = program.console;
  console.state.FrameTitle1 = kFrameTitle1;
  console.state.FrameTitle2 = kFrameTitle2;
  console.state.FrameTitle3.clear();
  console.DrawFrame();

  SelectNodes(program);
  console.state.BandFirstRow = 8;
  console.state.BandLastRow = 23;
  console.ClearBand();
  ReadWildcatConfig(program);
  ScanNodeRange(program);

  console.Locate(14, 22);
  console.Colours(15, 0);
  if (program.tallies.LogsRead == 0) {
    console.WriteLine("No ACTIVITY.* files found - nothing done.");
    console.failure.diagnostic = "no activity log found";
    console.ProgramExit(exit_status::kNoLogFound);
  }
  WriteProtocolReport(program);
  console.ProgramExit(exit_status::kDone);
}

int Baudstat::Run() {
  return console.RunTrapped([this] { RunDriver(*this); });
}

}  // namespace baudstat
