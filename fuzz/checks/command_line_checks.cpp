#include "checks/command_line_checks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "checks/board_run.h"
#include "checks/number_checks.h"
#include "console/keyboard.h"

namespace baudstat::fuzz {

int ReferenceCommandLineStatus(const std::string& commandLine) {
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

std::string CheckCommandLine(const std::string& bytes) {
  const size_t end = std::min(bytes.find('\n'), bytes.size());
  const std::string commandLine = bytes.substr(0, end);
  BoardRun run;
  for (size_t i = end + 1; i + 1 < bytes.size(); i += 2) {
    run.mp.keyboard.Type(Key{static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1])});
  }
  run.mp.files.SetCurrentDirectory("/bbs");
  run.mp.files.AddFile("/bbs/MAKEWILD.DAT", ValidConfig());
  run.mp.files.AddFile("/bbs/ACTIVITY.7", SmallLog());
  run.program = std::make_unique<Baudstat>(run.mp.platform);
  run.program->request.nodeText = commandLine;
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

}  // namespace baudstat::fuzz
