#include "run/activity_scanner.h"

#include <string>
#include <string_view>

#include "run/baudstat.h"
#include "files/log_line_reader.h"
#include "core/log_text_scan.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
using namespace layout;

void WriteAt(Console& console, int row, int column, int foreground, std::string_view text) {
  console.Locate(row, column);
  console.Colours(foreground, kBlack);
  console.Write(text);
}

std::string NodeLine(const char* label, int32_t node) { return label + ScreenNumber(node); }

bool LogExists(Baudstat& program) {
  return program.fileServices.FileCount(program.selection.LogFileName) >= 1;
}

void ShowCount(Console& console, int32_t count) {
  console.Locate(kCountRow, kCountColumn);
  console.Write(NumberText(count));
}

void ReadLines(Baudstat& program, int fileNumber) {
  LogLineReader reader(program.platform.textFiles, fileNumber);
  Console& console = program.console;
  const int32_t& count = program.tallies.DownloadsShown;
  int32_t shown = count;
  std::string_view lines;
  try {
    while (reader.NextLines(lines)) {
      ReadLogLines(lines, program.tallies, program.call);
      // The live count goes on the screen once a run of lines is read, not
      // after each download: the display only looks at the screen between
      // runs, and it sees the same count there. A run without downloads
      // still gives the display its chance, so that a change it held back
      // shows without waiting for the next download.
      if (count == shown) {
        program.platform.display.Update();
        continue;
      }
      shown = count;
      ShowCount(console, count);
    }
  } catch (const RuntimeFailure&) {
    // A failure ends the run with the count of the downloads before it shown.
    if (count != shown) ShowCount(console, count);
    throw;
  }
}
}  // namespace

void ScanActivityLog(Baudstat& program) {
  Console& console = program.console;
  const int32_t node = program.selection.NodeNumber;
  WriteAt(console, kLocatingRow, kNodeColumn, kHighlighted, ScreenNumber(node));
  if (!LogExists(program)) return;

  WriteAt(console, kLocatingRow, kStatusColumn, kNormal, NodeLine("Locating  log from node: ", node));
  TextFiles& files = program.platform.textFiles;
  const int fileNumber = files.OpenInput(program.selection.LogFileName);
  WriteAt(console, kAnalyzingRow, kStatusColumn, kHighlighted, NodeLine("Analyzing log from node: ", node));
  WriteAt(console, kCountRow, kStatusColumn, kHighlighted, "Download activity shown: ");

  ReadLines(program, fileNumber);
  program.tallies.LogsRead = ToInt16(program.tallies.LogsRead + 1);
  files.Close(fileNumber);

  WriteAt(console, kAnalyzingRow, kStatusColumn, kNormal, NodeLine("Analyzing log from node: ", node));
  console.Locate(kCountRow, kStatusColumn);
  console.Write("Download activity shown:" + NumberText(program.tallies.DownloadsShown));
}

}  // namespace baudstat
