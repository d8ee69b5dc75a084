#include "checks/board_run.h"

#include <exception>
#include <string_view>

namespace baudstat::fuzz {

std::string ValidConfig() {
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

std::string SmallLog() {
  return "10:15 JOHN SMITH connected at 14400 bps on Fri, 03/01/96\r\n"
         "10:17 DSZ.ZIP downloaded from area 3 via Zmodem (CPS = 1650)\r\n" +
         std::string(60, '-') + "\r\n";
}

std::string RunBoard(BoardRun& run, const FuzzBoard& board, const ScanSettings& settings,
                            MemoryFileSystem::Views views) {
  run.mp.files.GiveViews(views);
  run.mp.files.SetCurrentDirectory("/bbs");
  run.mp.files.AddFile("/bbs/MAKEWILD.DAT", board.config);
  for (const auto& [name, bytes] : board.logs) run.mp.files.AddFile("/bbs/" + name, bytes);
  run.program = std::make_unique<Baudstat>(run.mp.platform);
  run.program->request.nodeText = board.commandLine;
  run.program->request.exports = board.exports;
  run.program->request.dates = board.dates;
  run.program->scanSettings = settings;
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

std::string CheckReport(const BoardRun& run, bool strictLines) {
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

}  // namespace baudstat::fuzz
